/*
 * Looks up one goods or one partner and shows its figures and history. Mode, set before
 * SetupQueryGrid, decides the columns, the server call and the buttons shown. Control starts in
 * the name field: edtWareButtonClick puts the picked record's id in RecordID, LoadData uses that
 * id to fill QueryDataSet, and ShowQueryData copies the rows to MainGrid. In partner mode the link
 * grid keeps the type and id of the bill behind each row for tbEditBillClick. The detail and
 * distribution buttons reuse RecordID and do nothing while it is blank.
 */
#include "queries/statistics/uQuerySingleWareClient.h"

#include "bills/framework/BillOpener.h"
#include "controls/edit/ExEdit.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "core/login/LoginContext.h"
#include "core/login/Rights.h"
#include "core/lookup/BaseRecord.h"
#include "core/lookup/RecordLookups.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/util/NumberUtils.h"
#include "masterdata/RecordEdit.h"
#include "masterdata/select/uSelectBasic.h"
#include "queries/ledgers/uQueryDetailAccountBook.h"
#include "queries/statistics/SalesReportsCommon.h"
#include "queries/stock/StockReportCommon.h"
#include "queries/stock/uQueryStockWareInfoEquip.h"

#include <QtCore/QPointer>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>

namespace {
// The two calls answer differently: for goods, reply item 4 is the stock quantity; for a partner,
// item 4 picks the caption and item 5 is the balance.
constexpr int kSrvSingleWareLookup = 1187;
constexpr int kSrvSingleClientLookup = 1185;
}

// Mode still has its default 'P' here, so whatever depends on it waits for SetupQueryGrid. The
// window deletes itself when it is closed.
TfrmQuerySingleWareClient::TfrmQuerySingleWareClient(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    setObjectName(QStringLiteral("frmQuerySingleWareClient"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("单品单位查询"));
    QueryOptions = 0;
    UseToolItems(*this, {{"tbEdit", "商品资料", [this] { tbEditClick(); }},
                         {"tbDistribution", "库存分布", [this] { tbDistributionClick(); }},
                         {"tbRefresh", nullptr, [this] { PostRefresh(); }},
                         {"tbExit", "退出", [this] { close(); }}});
    tbEditBill = AddReportToolItem(*this, "tbEditBill", "查看单据", [this] { tbEditBillClick(); });
    tbDetail1 = AddReportToolItem(*this, "tbDetail1", "进货明细", [this] { tbDetailClick(1); });
    tbDetail2 = AddReportToolItem(*this, "tbDetail2", "销售明细", [this] { tbDetailClick(2); });
    tbDetail3 = AddReportToolItem(*this, "tbDetail3", "库存明细", [this] { tbDetailClick(3); });
    auto* title = qobject_cast<QHBoxLayout*>(pnlTitle->layout());
    lblWare = new QLabel(QStringLiteral("商品名称："), pnlTitle);
    lblWare->setObjectName(QStringLiteral("lblWare"));
    edtWare = new TExEdit(pnlTitle);
    edtWare->setObjectName(QStringLiteral("edtWare"));
    edtWare->Button().SetVisible(true);
    edtWare->setMinimumWidth(200);
    lblStockCount = new QLabel(pnlTitle);
    lblStockCount->setObjectName(QStringLiteral("lblStockCount"));
    if (title) {
        title->insertWidget(1, lblWare);
        title->insertWidget(2, edtWare);
        title->insertWidget(3, lblStockCount);
    }
    edtWare->OnButtonClick = [this](QObject*) { edtWareButtonClick(); };
    connect(edtWare, &QLineEdit::returnPressed, this, [this] { edtWareButtonClick(); });
    // Return also raises editingFinished, normally with the focus still in the field. The focus
    // test leaves that case to edtWareButtonClick and reloads when the user has really left the
    // field.
    connect(edtWare, &QLineEdit::editingFinished, this, [this] {
        if (!edtWare->hasFocus())
            edtWareExit();
    });
    LoadCompanySelector(QString());
    connect(cbxCompany, &QComboBox::currentIndexChanged, this, [this] { PostRefresh(); });
    MainGrid->OnDblClick = [this](QObject*) {
        if (Mode == QLatin1Char('B'))
            tbEditBillClick();
    };
}

// ShowQueryData writes by column number, so the captions here and its cell arrays must keep the
// same order and length: eight for goods, seven for a partner.
void TfrmQuerySingleWareClient::SetupQueryGrid()
{
    TfrmBaseQueryForm::SetupQueryGrid();
    const bool goods = Mode == QLatin1Char('P');
    const QString caption = goods ? QStringLiteral("单个商品查找") : QStringLiteral("单个单位查找");
    setWindowTitle(caption);
    lblCaption->setText(caption);
    ToolItem(QStringLiteral("tbEdit"))->setText(goods ? QStringLiteral("商品资料") : QStringLiteral("单位资料"));
    lblWare->setText(goods ? QStringLiteral("商品名称：") : QStringLiteral("单位名称："));
    tbDetail3->setText(goods ? QStringLiteral("库存明细") : QStringLiteral("查看明细"));
    ToolItem(QStringLiteral("tbDistribution"))->setVisible(goods);
    tbEditBill->setVisible(!goods);
    const QStringList caps = goods ? QStringList{QStringLiteral("序号"), QStringLiteral("价格类型"), QStringLiteral("价格"), QStringLiteral("日期"),
                                                 QStringLiteral("单据编号"), QStringLiteral("摘要"), QStringLiteral("经手人"), QStringLiteral("金额")}
                                   : QStringList{QStringLiteral("序号"), QStringLiteral("日期"), QStringLiteral("单据编号"), QStringLiteral("单据类型"),
                                                 QStringLiteral("摘要"), QStringLiteral("经手人"), QStringLiteral("金额")};
    QStringList names;
    for (int i = 0; i < caps.size(); ++i)
        names << QStringLiteral("C%1").arg(i);
    MainGrid->SetupGridCols(int(caps.size()), names, caps, {}, {}, {}, {}, {});
    MainGrid->GridCol(MainGrid->GetColByColIndex(int(caps.size()) - 1))->SetControlType(ctCurrency);
    // Column 1 is for the bill type and column 2 for the bill id; ShowQueryData sets neither for
    // goods rows.
    if (TStringExGrid* link = MainGrid->LinkGrid())
        link->SetColCount(3);
    // With no record chosen, LoadData clears the grid and returns false until one is picked.
    RecordID.clear();
    LastName.clear();
}

// Text that differs from LastName is passed on with '2' as a search; unchanged text goes with '0'
// and no search text. After picking "Tea", pressing the button again sends '0' and an empty
// string, while "Tea2" sends '2' and "Tea2". A cancelled or empty selection leaves the current
// record as it was, and of several picks the first counts.
void TfrmQuerySingleWareClient::edtWareButtonClick()
{
    const QString typed = edtWare->text().trimmed();
    ycb::TBaseArray picks;
    const bool searched = typed != LastName;
    if (!SelectBasic(Mode, searched ? QLatin1Char('2') : QLatin1Char('0'), searched ? typed : QString(), QString(), QString(), 0, 0, picks)
        || picks.empty())
        return;
    RecordID = picks[0].SelfID;
    edtWare->setText(picks[0].LongName);
    LastName = edtWare->text().trimmed();
    if (LoadData())
        ShowQueryData();
}

// An emptied field drops the record, and LoadData then just clears the grid.
void TfrmQuerySingleWareClient::edtWareExit()
{
    if (edtWare->text().trimmed().isEmpty())
        RecordID.clear();
    if (LoadData())
        ShowQueryData();
}

// False means there is nothing to show, and callers then skip ShowQueryData. The grid is cleared
// first, so a blank id or a failed call leaves no rows of the previous record.
bool TfrmQuerySingleWareClient::LoadData()
{
    MainGrid->ClearAllRows();
    if (RecordID.trimmed().isEmpty())
        return false;
    QueryDataSet.Close();
    QueryDataSet.SetFilter(QString());
    QueryDataSet.Params.Clear();
    TStockWaitCursor wait;
    QVariantList reply;
    const auto warn = [](const char* text) { StockReportMessage(QStringLiteral("提示"), QString::fromUtf8(text), QStringLiteral("warning")); };
    if (Mode == QLatin1Char('P')) {
        const int r = PullReportRows(kSrvSingleWareLookup, {GetUserID(), GetSelectedCompanyID(), CSGridMode, RecordID, 0, 0}, QueryDataSet,
                                     QStringLiteral("QueryProvider"), &reply);
        if (r == -9999)
            return false;
        if (r != 0) {
            warn("未找你要查询的商品！");
            return false;
        }
        lblStockCount->setText(QStringLiteral("库存数量：") + reply.value(4).toString());
        return true;
    }
    const int r = PullReportRows(kSrvSingleClientLookup, {GetUserID(), GetSelectedCompanyID(), RecordID, 0, 0, 0, 0}, QueryDataSet,
                                 QStringLiteral("QueryProvider"), &reply);
    if (r == -9999)
        return false;
    if (r != 0) {
        warn("未找你要查询的单位！");
        return false;
    }
    const QString amount = RoundByKindText(dkAmount, reply.value(5).toDouble());
    // Item 4 chooses the caption and item 5 is only formatted: 1 and 250 give 应付款 with 250, 0 and
    // 250 give 应收款 with 250.
    lblStockCount->setText(GetIntPart(reply.value(4).toDouble()) != 0 ? QStringLiteral("应付款:") + amount : QStringLiteral("应收款:") + amount);
    return true;
}

// With a closed data set the grid stays untouched and the result is still true.
bool TfrmQuerySingleWareClient::ShowQueryData()
{
    if (!QueryDataSet.Active())
        return true;
    const bool seesCost = CheckRight(529, 1, false);
    const auto field = [this](const char* f) { return QueryDataSet.FieldByName(QLatin1String(f)).AsString(); };
    const auto num = [this](const char* f) { return QueryDataSet.FieldByName(QLatin1String(f)).AsFloat(); };
    const auto date = [&](const char* f) { return field(f).left(10); };
    TStringExGrid* link = MainGrid->LinkGrid();
    MainGrid->BeginUpdate();
    int n = 1;
    if (Mode == QLatin1Char('P')) {
        bool saleSeen = false, separated = false;
        MainGrid->SetRowCount(qMax(23, QueryDataSet.RecordCount() + 2));
        // The split relies on sale rows coming first. Two sales and one purchase fill rows 1 and
        // 2, a numbered blank row 3 and row 4; without a sale before them the purchases start at
        // row 1.
        for (QueryDataSet.First(); !QueryDataSet.Eof(); QueryDataSet.Next()) {
            const bool sale = field("jglx").trimmed() == QStringLiteral("售价");
            if (!sale && saleSeen && !separated) {
                // One row with only its number between the sale and the purchase prices.
                MainGrid->SetGridCell(0, n, QString::number(n));
                ++n;
                separated = true;
            }
            saleSeen = saleSeen || sale;
            if (n >= MainGrid->RowCount())
                MainGrid->SetRowCount(n + 1);
            const QString cells[8] = {QString::number(n), sale ? QStringLiteral("售价") : QStringLiteral("进价"),
                                      RoundByKindText(dkPrice, num("Discountprice")), date("date"), field("number"), field("summary"),
                                      field("AuditingName1"), RoundByKindText(dkAmount, std::abs(num("SumTo")))};
            for (int c = 0; c < 8; ++c)
                MainGrid->SetGridCell(c, n, cells[c]);
            // Purchase prices and amounts only with the cost right.
            if (!sale && !seesCost) {
                MainGrid->SetGridCell(2, n, QString());
                MainGrid->SetGridCell(7, n, QString());
            }
            ++n;
        }
        // n is one past the last filled row, which equals the row count with the heading: 30
        // filled rows leave n at 31. Short lists are padded to 23.
        MainGrid->SetRowCount(n - 1 < 23 ? 23 : n);
    } else {
        const int count = QueryDataSet.RecordCount();
        MainGrid->SetRowCount(count < 23 ? 23 : count + 1);
        for (QueryDataSet.First(); !QueryDataSet.Eof(); QueryDataSet.Next(), ++n) {
            const int type = int(num("BillType"));
            const QString cells[7] = {QString::number(n), date("date"), field("number"), field("BillName"), field("summary"),
                                      field("AuditingName1"), RoundByKindText(dkAmount, std::abs(num("SumTo")))};
            for (int c = 0; c < 7; ++c)
                MainGrid->SetGridCell(c, n, cells[c]);
            // For these bill types the amount is blanked without the cost right; the other columns
            // stay.
            if (!seesCost && (type == 112 || type == 113 || type == 119 || type == 122))
                MainGrid->SetGridCell(6, n, QString());
            if (link) {
                // tbEditBillClick reads these back by row, so they must be written under the same
                // n as the cells.
                link->SetCells(1, n, QString::number(type));
                link->SetCells(2, n, field("BillID"));
            }
        }
    }
    MainGrid->EndUpdate();
    return true;
}

void TfrmQuerySingleWareClient::RefreshMessage()
{
    if (LoadData())
        ShowQueryData();
}

void TfrmQuerySingleWareClient::tbEditClick()
{
    if (!RecordID.trimmed().isEmpty())
        OpenBasicInfoFromBill(this, Mode, RecordID, 0);
}

// The name and parent are only extra data for the distribution window: if the lookup finds no
// record, it opens with both empty.
void TfrmQuerySingleWareClient::tbDistributionClick()
{
    if (RecordID.trimmed().isEmpty())
        return;
    QString name, parent;
    SQLDataSet.Close();
    if (PrepareSQLInto(SQLDataSet, QStringLiteral("Select LongName, ParentID From AAAAANV('") + GetUserID() + QStringLiteral("') Where SelfID = '")
                                       + QString(RecordID).replace(QLatin1Char('\''), QStringLiteral("''")) + QStringLiteral("'")) >= 0
        && SQLDataSet.Active() && SQLDataSet.RecordCount() > 0) {
        name = SQLDataSet.FieldByName(QStringLiteral("LongName")).AsString();
        parent = SQLDataSet.FieldByName(QStringLiteral("ParentID")).AsString();
    }
    SQLDataSet.Close();
    ShowWareStockByWarehouse(RecordID, name, QString(), parent, GetSelectedCompanyID());
}

// User 00000 may open bills whichever company is selected; for other users the selected company
// must equal GetCompanyID().
void TfrmQuerySingleWareClient::tbEditBillClick()
{
    if (GetUserID() != QLatin1String("00000") && GetSelectedCompanyID() != GetCompanyID()) {
        QString answer;
        ShowMessageForm(QStringLiteral("提示信息"), QStringLiteral("不可以操作其他公司资料，请选择本公司再试！"), QStringLiteral("myok"), answer);
        return;
    }
    TStringExGrid* link = MainGrid->LinkGrid();
    const int row = MainGrid->Row();
    // Row 0 is the heading, and the padding rows below the last bill carry no bill id.
    if (!link || row < 1 || link->Cells(2, row).trimmed().isEmpty())
        return;
    ycb::bills::OpenBillByType(nullptr, ParseInt(link->Cells(1, row)), ParseInt(link->Cells(2, row)), QLatin1Char(' '), QLatin1Char('D'), 0, {});
}

void TfrmQuerySingleWareClient::tbDetailClick(int which)
{
    if (RecordID.trimmed().isEmpty())
        return;
    const bool goods = Mode == QLatin1Char('P');
    TLedgerRequest req;
    req.RightNo = RightNo;
    // Buttons 1 and 2 give 'I' and 'S' in both modes; button 3 gives 'P' for goods and 'B' for a
    // partner.
    req.Kind = QLatin1Char(which == 1 ? 'I' : which == 2 ? 'S' : goods ? 'P' : 'B');
    req.AccountID = ycb::SystemAccountID(goods ? QStringLiteral("ACCOUNT_STOCK_GOODS_ID") : QStringLiteral("ACCOUNT_PAYOUT_ARREAR_ID"));
    if (goods)
        req.GoodsID = RecordID;
    else
        req.PartnerID = RecordID;
    if (goods && which == 3)
        req.StockID = QStringLiteral("00000");
    req.Selector1.clear();
    req.Selector2.clear();
    req.CompanyID = GetSelectedCompanyID();
    ShowDetailAccountBook(req);
}

// Modes other than 'P' and 'B' give null. Mode has to be set before SetupQueryGrid, which builds
// the columns from it, and LoadColCustom follows once the columns exist. The window opens without
// rows, since no record is chosen yet, and the returned pointer is no longer valid after the
// window has closed.
TfrmQuerySingleWareClient* ShowSingleWareClient(int rightNo, QChar mode, const QString& focusId)
{
    if (mode != QLatin1Char('P') && mode != QLatin1Char('B'))
        return nullptr;
    auto* w = new TfrmQuerySingleWareClient;
    w->RightNo = rightNo;
    w->FilterValue = focusId;
    w->Mode = mode;
    w->SetupQueryGrid();
    w->MainGrid->LoadColCustom(QString());
    w->ShowForm();
    return w;
}
