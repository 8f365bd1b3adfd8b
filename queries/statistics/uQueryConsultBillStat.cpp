/*
 * Compares the prices suppliers offered per goods and turns the ticked rows into draft plans or
 * orders, one for each chosen supplier. LoadData fetches the rows and the supplier count,
 * SetupQueryGrid lays out the grid and its link grid by that count, and ShowQueryData fills both,
 * so the three must run in this order. The link grid holds the working state of a row: ChooseOffer
 * writes the chosen supplier, price and quantity there, and GenerateDrafts reads them. Offer 0 is
 * the latest supplier and price, offers 1 to SupplierCount are the compared suppliers.
 */
#include "queries/statistics/uQueryConsultBillStat.h"

#include "bills/framework/BillFrameCalls.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "core/login/LoginContext.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "core/login/WorkLog.h"
#include "core/lookup/BillTypes.h"
#include "core/lookup/RecordLookups.h"
#include "core/server/Calls.h"
#include "core/util/NumberUtils.h"
#include "queries/statistics/uFilterSelectConsultBill.h"
#include "queries/statistics/SalesReportsCommon.h"
#include "queries/stock/StockReportCommon.h"

#include <QtCore/QPointer>
#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMessageBox>

namespace {


constexpr int kSrvInquiryPriceCompare = 1311;
constexpr int kSrvSaveDraftIndex = 1006;
constexpr int kSrvSaveDraftLine = 1007;

// Link columns of a row.
enum : int { lkDone = 0, lkWare = 1, lkSupplier = 2, lkPrice = 3, lkQty = 4, lkLatestID = 5, lkChecked = 7, lkAccord = 14,
             lkLatestName = 15, lkLatestPrice = 16, lkSelfID = 17 };
// Each supplier has four link columns after lkSelfID: supplier 1 uses 18 to 21, supplier 2 uses 22
// to 25. The column behind the last group, 4 * SupplierCount + 18, holds the row's chosen offer,
// so with 2 suppliers it is 26.
int groupName(int n) { return 4 * n + 14; }
int groupPrice(int n) { return 4 * n + 15; }
int groupID(int n) { return 4 * n + 16; }
int groupQty(int n) { return 4 * n + 17; }

// The order is bound to the link columns from lkChecked on: Checked goes to 7, AccordCount to 14
// (lkAccord), IntoPrice to 16 (lkLatestPrice) and SelfID to 17 (lkSelfID). Inserting a field would
// shift all that follow.
const char* const kFacts[] = {"Checked", "CodeName", "WareName", "Standard", "WareType", "ProducingArea", "UnitName0", "AccordCount",
                              "IntoClient", "IntoPrice", "SelfID"};

// An empty text or "0" means there is no offer; ActOnCell asks this of both the name and the
// price.
bool isPriceOrName(const QString& s)
{
    const QString t = s.trimmed();
    return !t.isEmpty() && t != QLatin1String("0");
}

void errorBox(const QString& text)
{
    QString answer;
    ShowMessageForm(QStringLiteral("错误"), text, QStringLiteral("myok"), answer, QStringLiteral("error"));
}

} // namespace

TfrmQueryConsultBillStat::TfrmQueryConsultBillStat(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    setObjectName(QStringLiteral("frmQueryConsultBillStat"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("询价单比价"));
    QueryOptions = 0;
    LazyCells = false;
    // Plan and order share GenerateDrafts and differ only in the bill type, 106 or 111.
    UseToolItems(*this, {{"tbQuery", "统计条件", [this] { tbQueryClick(); }},
                         {"tbJob", "生成计划单", [this] { GenerateDrafts(106); }},
                         {"tbCheck", "生成订货单", [this] { GenerateDrafts(111); }},
                         {"tbRefresh", nullptr, [this] { PostRefresh(); }},
                         {"tbExit", "退出", [this] { close(); }}});
    if (QAction* setup = ToolItem(QStringLiteral("tbSetup")))
        setup->setVisible(false);
    const auto label = [this](const char* name, const char* text) { return AddTitleLabel(*this, name, text); };
    ClientInfo_Label = label("ClientInfo_Label", "供应商：");
    BName_Label = label("BName_Label", "全部供应商");
    Ware_Label = label("Ware_Label", "商  品：");
    Pname_Label = label("Pname_Label", "全部商品");
    LoadCompanySelector(QString());
    MainGrid->OnDblClick = [this](QObject*) { ActOnCell(MainGrid->Col(), MainGrid->Row()); };
    MainGrid->OnKeyPress = [this](QObject*, QChar& key) {
        // Enter and the space bar do what a double click does; the key is then cleared to mark it
        // as used.
        if (key == QLatin1Char('\r') || key == QLatin1Char(' ')) {
            ActOnCell(MainGrid->Col(), MainGrid->Row());
            key = QChar();
        }
    };
    // The chosen offer's supplier and price in red.
    MainGrid->OnDrawCell = [this](QObject*, QPainter& p, int col, int row, const QRect& rect, TGridDrawState) {
        // m_drawing keeps the handler from entering itself while it paints. An empty column 0
        // marks a filler row, since ShowQueryData numbers only the rows that have data.
        if (m_drawing || row < 1 || col < 9 || MainGrid->Cells(0, row).isEmpty())
            return;
        // From column 9 on, the columns come in pairs of supplier and price: 9 and 10 give offer
        // 0, 11 and 12 offer 1, 13 and 14 offer 2.
        const int offer = (col - 9) / 2;
        if (offer != ChosenOffer(row))
            return;
        m_drawing = true;
        const QString text = MainGrid->Cells(col, row);
        p.save();
        // Filled first, so that nothing drawn before shows through the red text; the rim of one
        // pixel is left alone.
        p.fillRect(rect.adjusted(1, 1, -1, -1), MainGrid->palette().base());
        p.setPen(Qt::red);
        // Within a pair the second column is the price: column 12 gives (12 - 9) % 2 = 1 and is
        // aligned right.
        const bool price = (col - 9) % 2 == 1;
        p.drawText(rect.adjusted(2, 2, -2, 0), (price ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop, text);
        p.restore();
        m_drawing = false;
    };
}

// Without a link grid reading gives an empty text, and setLink does nothing.
QString TfrmQueryConsultBillStat::link(int col, int row) const
{
    const TStringExGrid* l = MainGrid->LinkGrid();
    return l ? l->Cells(col, row) : QString();
}

void TfrmQueryConsultBillStat::setLink(int col, int row, const QString& text)
{
    if (TStringExGrid* l = MainGrid->LinkGrid())
        l->SetCells(col, row, text);
}

// The layout depends on SupplierCount: 11 fixed columns plus two for each supplier, so 3 suppliers
// give 17. It also empties both grids, so ShowQueryData must follow whenever rows are to be seen.
void TfrmQueryConsultBillStat::SetupQueryGrid()
{
    TfrmBaseQueryForm::SetupQueryGrid();
    lblCaption->setText(QStringLiteral("询价单比价"));
    MainGrid->ClearAllRows();
    const int n = SupplierCount;
    QStringList caps{QStringLiteral("行号"), QStringLiteral("选择"), QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("规格"),
                     QStringLiteral("型号"), QStringLiteral("产地"), QStringLiteral("基本单位"), QStringLiteral("数量"), QStringLiteral("最近供应商"),
                     QStringLiteral("最近进价")};
    for (int i = 1; i <= n; ++i)
        caps << QStringLiteral("供应商%1").arg(i) << QStringLiteral("价格%1").arg(i);
    QStringList names;
    for (int i = 0; i < caps.size(); ++i)
        names << QStringLiteral("C%1").arg(i);
    MainGrid->SetupGridCols(int(caps.size()), names, caps, {}, {}, {}, {}, {});
    // The set-up leaves the fixed column's caption to the window.
    MainGrid->GridCol(0)->SetCaption(caps[0]);
    // Cells are chosen one by one: a supplier's cell picks its offer.
    MainGrid->SetOptions(MainGrid->Options() - goRowSelect + goRangeSelect + goColSizing);
    MainGrid->GridCol(MainGrid->GetColByColIndex(1))->SetControlType(ctCheck);
    MainGrid->GridCol(MainGrid->GetColByColIndex(10))->SetDataTypePro(dpPrice);
    // Supplier i has its price at index 2 * i + 10: 12 for the first, 14 for the second. The
    // latest price at 10 fits the same rule with i = 0.
    for (int i = 1; i <= n; ++i)
        MainGrid->GridCol(MainGrid->GetColByColIndex(2 * i + 10))->SetDataTypePro(dpPrice);
    if (TStringExGrid* l = MainGrid->LinkGrid()) {
        l->ClearAllRows();
        // Must reach beyond the chosen-offer column at 4 * n + 18.
        l->SetColCount(4 * n + 22);
    }
    MainGrid->LoadColCustom(QString());
}

bool TfrmQueryConsultBillStat::LoadData()
{
    const QString caption = lblCaption->text();
    setWindowTitle(!BeginDate.isEmpty() && !EndDate.isEmpty()
                       ? caption + QStringLiteral("【日期:") + BeginDate + QStringLiteral("至") + EndDate + QStringLiteral("】")
                       : caption);
    TStockWaitCursor wait;
    int n = 0;
    try {
        // Nothing found leaves the rows shown, and their supplier count, as they were.
        n = PullPrepared(SQLDataSet, QStringLiteral("QueryProvider"), [&] {
            // A positive result is the number of suppliers, not of rows; zero is turned into -1,
            // so finding nothing takes the same way as a failure.
            const int r = ResultCode(CallServer(kSrvInquiryPriceCompare,
                                                {GetUserID(), GetSelectedCompanyID(), WareID, ClientID, BeginDate, EndDate, BillNumber, 0}));
            return r > 0 ? r : -1;
        });
    } catch (const std::exception&) {
        // A failed call ends in the same message as an empty result, and no exception leaves
        // LoadData.
        n = -1;
    }
    if (n <= 0 || !SQLDataSet.Active()) {
        QString answer;
        ShowMessageForm(QStringLiteral("提示信息"), QStringLiteral("数据库未能查询到符合条件的记录！"), QStringLiteral("myok"), answer);
        return false;
    }
    // Changed only on success, because the count decides where the chosen offer is found. Going
    // from 2 to 3 with the old rows still shown would make ChosenOffer read column 30 instead of
    // 26, so the callers lay out and fill the grid right afterwards.
    SupplierCount = n;
    BName_Label->setText(ClientID.isEmpty() ? QStringLiteral("全部供应商") : ycb::GetLongNameByID(QStringLiteral("AAAAABY"), ClientID));
    Pname_Label->setText(WareID.isEmpty() ? QStringLiteral("全部商品") : ycb::GetLongNameByID(QStringLiteral("AAAAAFT"), WareID));
    return true;
}

bool TfrmQueryConsultBillStat::ShowQueryData()
{
    TStringExGrid* l = MainGrid->LinkGrid();
    if (!l || !SQLDataSet.Active())
        return false;
    const int n = SupplierCount;
    const int count = SQLDataSet.RecordCount();
    l->SetRowCount(count + 1);
    // The grid keeps at least 28 rows: 5 records give 6 link rows, header included, but 28 grid
    // rows. The surplus has an empty column 0, which the other methods use to skip it.
    MainGrid->SetRowCount(qMax(28, count + 1));
    l->SetColCount(4 * n + 22);
    const auto text = [this](const QString& field) {
        // A field the data set lacks reads as empty, so a row may come without some supplier's
        // values.
        const TField* f = SQLDataSet.FindField(field);
        return f ? f->AsString().trimmed() : QString();
    };
    int r = 0;
    for (SQLDataSet.First(); !SQLDataSet.Eof(); SQLDataSet.Next()) {
        ++r;
        for (int i = 0; i < int(std::size(kFacts)); ++i)
            setLink(lkChecked + i, r, text(QLatin1String(kFacts[i])));
        setLink(lkLatestID, r, text(QStringLiteral("IntoClientID")));
        for (int g = 1; g <= n; ++g) {
            const QString pre = QStringLiteral("C%1").arg(g);
            setLink(groupName(g), r, text(pre + QStringLiteral("ClientName")));
            setLink(groupPrice(g), r, text(pre + QStringLiteral("Price")));
            setLink(groupID(g), r, text(pre + QStringLiteral("ClientID")));
            setLink(groupQty(g), r, text(pre + QStringLiteral("Quantity")));
        }
        setLink(4 * n + 18, r, QStringLiteral("0"));
        // Preselects the cheapest offer. It has to follow the loop over the groups, since both
        // calls read the prices, ids and quantities just stored for this row. ChooseOffer also
        // replaces AccordCount with the quantity that belongs to the offer.
        ChooseOffer(r, LowestOffer(r));
    }
    for (int row = 1; row <= r; ++row) {
        MainGrid->SetCells(0, row, QString::number(row));
        // Grid columns 1 to 10 mirror link columns 7 to 16: the tick at 1 comes from 7, the latest
        // price at 10 from 16.
        for (int c = 1; c <= 10; ++c)
            MainGrid->SetGridCell(c, row, link(c + 6, row));
        MainGrid->SetGridCell(8, row, link(lkAccord, row));
        // GenerateDrafts takes the goods id of a draft line from lkWare.
        setLink(lkWare, row, link(lkSelfID, row));
        for (int g = 1; g <= n; ++g) {
            MainGrid->SetGridCell(2 * g + 9, row, link(groupName(g), row));
            MainGrid->SetGridCell(2 * g + 10, row, link(groupPrice(g), row));
        }
    }
    MainGrid->viewport()->update();
    return true;
}

// Offer 0, the latest price, competes with the suppliers. A zero price counts as no price, and on
// a tie the earlier offer stays: latest 12, then 10, 0 and 10 gives offer 1. If no price is found
// the result is 0.
int TfrmQueryConsultBillStat::LowestOffer(int row) const
{
    int best = 0;
    double lowest = 0;
    for (int i = 0; i <= SupplierCount; ++i) {
        const double price = ParseFloat(link(i == 0 ? lkLatestPrice : groupPrice(i), row));
        if (price == 0)
            continue;
        if (lowest == 0 || price < lowest) {
            lowest = price;
            best = i;
        }
    }
    return best;
}

int TfrmQueryConsultBillStat::ChosenOffer(int row) const
{
    return ParseInt(link(4 * SupplierCount + 18, row));
}

// Copies the offer into the link columns that GenerateDrafts reads. Offer 2 of 3 takes its price
// from link column 23, its supplier from 24 and its quantity from 25. An offer out of range counts
// as 0, the latest purchase; having no quantity of its own, that one takes the first supplier's.
void TfrmQueryConsultBillStat::ChooseOffer(int row, int offer)
{
    const bool latest = offer <= 0 || offer > SupplierCount;
    const QString qty = link(latest ? groupQty(1) : groupQty(offer), row);
    setLink(lkAccord, row, qty);
    MainGrid->SetGridCell(8, row, qty);
    setLink(lkSupplier, row, link(latest ? lkLatestID : groupID(offer), row));
    setLink(lkPrice, row, link(latest ? lkLatestPrice : groupPrice(offer), row));
    setLink(lkQty, row, qty);
    setLink(4 * SupplierCount + 18, row, latest ? QStringLiteral("0") : QString::number(offer));
}

void TfrmQueryConsultBillStat::ActOnCell(int col, int row)
{
    if (row < 1 || MainGrid->Cells(0, row).isEmpty())
        return;
    if (col >= 9) {
        const int offer = (col - 9) / 2;
        // An offer can be picked only if it has both a supplier and a price; otherwise the former
        // choice stays.
        if (offer <= SupplierCount && isPriceOrName(MainGrid->GetGridCell(2 * offer + 9, row))
            && isPriceOrName(MainGrid->GetGridCell(2 * offer + 10, row)))
            ChooseOffer(row, offer);
    } else if (col == 1) {
        // Anything but "1" becomes "1". Link and cell are set together, because GenerateDrafts
        // looks for the tick in the cell.
        setLink(lkChecked, row, link(lkChecked, row) == QLatin1String("1") ? QStringLiteral("0") : QStringLiteral("1"));
        MainGrid->SetGridCell(1, row, link(lkChecked, row));
    }
    MainGrid->viewport()->update();
}

void TfrmQueryConsultBillStat::RefreshMessage()
{
    // A failed load leaves the grid as it was, because the layout step would already empty it.
    if (LoadData()) {
        SetupQueryGrid();
        ShowQueryData();
    }
}

void TfrmQueryConsultBillStat::tbQueryClick()
{
    if (AskInquiryCondition(BeginDate, EndDate, ClientID, BillNumber, WareID))
        RefreshMessage();
}

// Makes one draft for each supplier: ticked rows with suppliers A, B, A give a draft for A with
// rows 1 and 3, then one for B, and row 3 is passed over as done. The first failure ends the run;
// the result counts the drafts whose index was saved, including one whose lines stopped halfway.
int TfrmQueryConsultBillStat::GenerateDrafts(int billType)
{
    const QString date = GetBusinessDate().toString(Qt::ISODate);
    const QString user = GetUserID();
    const QString handler = user == QLatin1String("00000") ? QString() : user;
    const int rows = MainGrid->RowCount();
    // The marks belong to one run; clearing them lets the same rows be used again, for instance
    // for an order after a plan.
    for (int r = 1; r < rows; ++r)
        setLink(lkDone, r, QString());
    const auto wanted = [&](int r) {
        return !MainGrid->Cells(0, r).isEmpty() && MainGrid->GetGridCell(1, r) == QLatin1String("1") && link(lkDone, r).isEmpty();
    };
    const bool numbered = SysOption(13);
    const int newBill = ParseInt(GetSysParam(QStringLiteral("BillNumberNewBill"), QStringLiteral("0")));
    const int effect = ParseInt(GetSysParam(QStringLiteral("BillNumberEffect"), QStringLiteral("0")));
    const QString prefix = ycb::bills::frame::BillNumberPrefix();
    int drafts = 0;
    for (int r = 1; r < rows; ++r) {
        const QString supplier = link(lkSupplier, r);
        if (!wanted(r) || supplier.isEmpty())
            continue;
        QString number;
        // The number stays empty when numbering is off, or when BillNumberNewBill is 1 together
        // with BillNumberEffect 2.
        if (numbered && !(newBill == 1 && effect == 2))
            number = ycb::FormatBillNumber(ycb::bills::frame::LastBillCounter(prefix, billType), ycb::bills::frame::BillNumberFormat(billType), QDateTime(GetBusinessDate(), QTime()));
        // Positions in the table below count from 1, so position 10, the supplier, lands in
        // index[9]. Positions not named stay empty texts, and one more value is appended, which
        // makes 60.
        QVariantList index(59, QString());
        const std::pair<int, QVariant> set[] = {
            {1, user}, {2, GetCompanyID()}, {3, 0}, {4, date}, {5, number}, {6, 0}, {7, billType}, {10, supplier}, {11, supplier},
            {12, handler}, {15, QStringLiteral("0")}, {17, 0}, {19, user}, {20, 0}, {21, QStringLiteral("F")}, {22, 0}, {23, 0}, {25, 0},
            {27, 0}, {28, false}, {29, false}, {30, 0}, {31, 0}, {35, 0}, {36, 0}, {38, 0}, {40, 0}, {41, 0}, {42, 0}, {43, 0}, {44, 0},
            {45, 0}, {46, 0}, {47, 1}, {48, 0}, {51, 0}, {52, GetShopID()}, {54, 0}, {57, 0}, {58, 0}, {59, 0}};
        for (const auto& [pos, v] : set)
            index[pos - 1] = v;
        index << 0;
        qint64 billId = -1;
        try {
            billId = ResultCode(CallServer(kSrvSaveDraftIndex, index));
        } catch (const std::exception&) {
            billId = -1;
        }
        // Only a negative result is a failure; 0 passes and is looked at again after the lines.
        if (billId < 0) {
            errorBox(QStringLiteral("生成单据索引失败，请检查网络是否正确连接。"));
            return drafts;
        }
        ++drafts;
        // Starting at r is enough: it is the first open row of this supplier, as earlier ones
        // would have been marked in their own pass.
        for (int k = r; k < rows; ++k) {
            if (!wanted(k) || link(lkSupplier, k) != supplier)
                continue;
            setLink(lkDone, k, QStringLiteral("1"));
            const double qty = ParseFloat(link(lkQty, k)), price = ParseFloat(link(lkPrice, k)), amount = qty * price;
            // Lines start from zeros, then the listed positions become empty texts and the table
            // fills in the real values, again counted from 1. With the two zeros appended the call
            // carries 72 values.
            QVariantList line(70, 0);
            for (int pos : {7, 8, 10, 11, 19, 23, 24, 25, 26, 29, 41, 56, 57, 58, 59, 67, 69, 70})
                line[pos - 1] = QString();
            // Price and amount each go to three positions: quantity 4 at price 2.5 puts 2.5 into
            // 16, 21 and 27 and the amount 10 into 22, 33 and 35.
            const std::pair<int, QVariant> put[] = {
                {1, user}, {2, GetCompanyID()}, {3, billId}, {4, ycb::SystemAccountID(QStringLiteral("ACCOUNT_STOCK_GOODS_ID"))}, {5, supplier},
                {6, handler}, {9, link(lkWare, k)}, {12, qty}, {15, 1}, {16, price}, {20, -9999}, {21, price}, {22, amount}, {27, price},
                {30, date}, {31, 1001}, {32, GetSysParam(QStringLiteral("period"), QString())}, {33, amount}, {35, amount}, {36, QString()},
                {37, 7}, {38, billType}, {42, 1}};
            for (const auto& [pos, v] : put)
                line[pos - 1] = v;
            line << 0 << 0;
            int code = -1;
            try {
                code = ResultCode(CallServer(kSrvSaveDraftLine, line));
            } catch (const std::exception&) {
                code = -1;
            }
            if (code < 0) {
                errorBox(QStringLiteral("生成单据明细失败，请检查网络是否正确连接。"));
                return drafts;
            }
        }
        // Reached only when every line of the draft was saved, and before the next draft asks for
        // LastBillCounter.
        if (numbered && (effect == 1 || (effect == 2 && billId == 0)))
            ycb::bills::frame::SrvBillNumber(prefix, 4, billType, QString(), QString());
    }
    QString answer;
    ShowMessageForm(QStringLiteral("生成成功"), (billType == 106 ? QStringLiteral("生成计划单") : QStringLiteral("生成订货单")) + QStringLiteral("成功！"),
                    QStringLiteral("myok"), answer, QStringLiteral("info"));
    return drafts;
}

// Does not go through ShowQuery but does its own steps. The first layout, with no suppliers, gives
// an 11-column grid; the second follows the count that LoadData found. If the condition is
// cancelled or nothing is found, the window is closed unseen and the caller gets nullptr.
TfrmQueryConsultBillStat* ShowInquiryPriceCompare(int rightNo, const QString& focusId)
{
    QPointer<TfrmQueryConsultBillStat> w = new TfrmQueryConsultBillStat;
    w->RightNo = rightNo;
    w->FilterValue = focusId;
    w->SupplierCount = 0;
    w->SetupQueryGrid();
    if (!AskInquiryCondition(w->BeginDate, w->EndDate, w->ClientID, w->BillNumber, w->WareID) || !w->LoadData()) {
        if (w)
            w->close();
        return nullptr;
    }
    w->SetupQueryGrid();
    w->ShowQueryData();
    w->ShowForm();
    return w;
}
