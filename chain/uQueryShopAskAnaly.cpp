/*
 * Shows open request, return or customer-order lines in an editable grid, from which the
 * generation buttons make bills. OpenAnalysis runs the opening order: set up the grid, ask for the
 * conditions, set up again, load, then show. LoadData fills QueryDataSet from the server, and
 * ShowQueryData writes it out again, with the shown values in MainGrid and the IDs behind them in
 * its link grid, row for row. Kind(), taken from RightNo, decides captions, columns and buttons,
 * so RightNo must be set before the first SetupQueryGrid. Ticks, quantities, prices and suppliers
 * changed by the user live in the grids alone until tbJobClick reads them.
 */
#include "chain/uQueryShopAskAnaly.h"

#include "chain/ChainCalls.h"
#include "chain/uFilterSelectShopAsk.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "core/lookup/RecordLookups.h"
#include "core/server/DataModule.h"
#include "core/util/NumberUtils.h"
#include "core/util/TextUtils.h"
#include "masterdata/select/uSelectBasic.h"
#include "queries/stock/StockReportCommon.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtCore/QSet>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>

using namespace shopask;

namespace {

// Both filters compare fields of one record: a BalanceQuantity of 8 against a StockQuantity of 5
// leaves 3 and passes, while 8 against 8 leaves 0 and is dropped.
const QString kOpenFilter = QStringLiteral("BalanceQuantity-StockQuantity > 0");
const QString kTransitFilter = QStringLiteral("TransQuantity-StockQuantity > 0");

// "", the root and a name: the title label's text.
QString nameOr(const QString& table, const QString& id, const QString& all)
{
    return IsBlank(id) || id == QLatin1String("00000") ? all : ycb::GetLongNameByID(table, id);
}

} // namespace

// Builds the parts that do not depend on the kind, because RightNo gets its value only after
// construction; whatever differs by kind waits for SetupQueryGrid.
TfrmQueryShopAskAnaly::TfrmQueryShopAskAnaly(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    setObjectName(QStringLiteral("frmQueryShopAskAnaly"));
    setAttribute(Qt::WA_DeleteOnClose);
    QueryOptions = 0;
    FilterDataSet = &QueryDataSet;
    auto* row = new QHBoxLayout;
    const auto label = [this, row](const char* name) {
        auto* l = new QLabel(pnlTitle);
        l->setObjectName(QLatin1String(name));
        row->addWidget(l);
        return l;
    };
    lblTitle = label("lblTitle");
    lblShop = label("lblShop");
    lblStock = label("lblStock");
    lblClient = label("lblClient");
    lblWare = label("lblWare");
    lblFilter = label("lblFilter");
    lblFilter->setText(QStringLiteral("过　滤："));
    cbxFilter = new QComboBox(pnlTitle);
    cbxFilter->setObjectName(QStringLiteral("cbxFilter"));
    cbxFilter->addItems({QStringLiteral("显示所有"), QStringLiteral("未生成采购订单"), QStringLiteral("未生成采购入库")});
    row->addWidget(cbxFilter);
    chkOrder = new QCheckBox(QStringLiteral("进货计算在途"), pnlTitle);
    chkOrder->setObjectName(QStringLiteral("chkOrder"));
    chkOrder->setChecked(true);
    row->addWidget(chkOrder);
    lblOrderBillType = label("lblOrderBillType");
    lblOrderBillType->setText(QStringLiteral("采购类型："));
    cbxOrderBillType = new QComboBox(pnlTitle);
    cbxOrderBillType->setObjectName(QStringLiteral("cbxOrderBillType"));
    cbxOrderBillType->addItems({QStringLiteral("询价单"), QStringLiteral("计划单"), QStringLiteral("订货单")});
    cbxOrderBillType->setCurrentIndex(2);
    row->addWidget(cbxOrderBillType);
    if (auto* title = qobject_cast<QHBoxLayout*>(pnlTitle->layout()))
        title->insertLayout(1, row);
    // These two actions are fetched first so that their handlers can pass them on: tbSelectClick
    // tells its two uses apart by the action it receives.
    QAction* all = ToolItem(QStringLiteral("tbAll"));
    QAction* select = ToolItem(QStringLiteral("tbSelect"));
    UseToolItems(*this, {{"tbStock", "指定仓库", [this] { tbStockClick(); }},
                         {"tbQuery", "统计条件", [this] { tbQueryClick(); }},
                         {"tbAll", "全选择", [this, all] { tbSelectClick(all); }},
                         {"tbSelect", "全协配", [this, select] { tbSelectClick(select); }},
                         {"tbLog", "生成采购", {}},
                         {"tbJob", "直配", {}},
                         {"tbCheck", "协配", {}},
                         {"tbAnalyse", "退货", {}},
                         {"tbRefresh", "刷新", {}}});
    for (const char* name : {"tbLog", "tbJob", "tbCheck", "tbAnalyse"}) {
        QAction* a = ToolItem(QLatin1String(name));
        // Drops the connections from this action to the form before adding its own, so that one
        // click starts one generation. A second connection would run tbJobClick twice and could
        // make the bills twice.
        disconnect(a, &QAction::triggered, this, nullptr);
        connect(a, &QAction::triggered, this, [this, a] { tbJobClick(a); });
    }
    // QComboBox emits activated for a choice by the user, not for setCurrentIndex, so OpenAnalysis
    // can preset the combo without showing the data an extra time.
    connect(cbxFilter, &QComboBox::activated, this, [this] { cbxFilterChange(); });
    // Enter or Space on the grid is the double click.
    MainGrid->OnKeyDown = [this](QObject*, int& key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
            OpenRow();
            key = 0;
        }
    };
    LoadCompanySelector(QString());
}

QString TfrmQueryShopAskAnaly::Title() const
{
    // Must stay in step with Kind(): 578 is kind 1, 583 is kind 2, and any other right counts as a
    // shop request, kind 0.
    switch (RightNo) {
    case 578: return QStringLiteral("门店退货分析");
    case 583: return QStringLiteral("采购需求分析");
    default: return QStringLiteral("门店请货分析");
    }
}

QString TfrmQueryShopAskAnaly::Cell(int col, int row) const { return MainGrid->GetGridCell(col, row); }

// Without a link grid this gives an empty string, the same as an unfilled cell, so callers that
// test for blank need no separate check. As in Cell, the column comes before the row.
QString TfrmQueryShopAskAnaly::Link(int col, int row) const
{
    const TStringExGrid* link = MainGrid->LinkGrid();
    return link ? link->Cells(col, row) : QString();
}

// Runs twice during opening, so it has to give the same result when repeated: rows are cleared and
// columns rebuilt before any caption, control type or hiding is applied. The dates appear in the
// window title only when both are filled.
void TfrmQueryShopAskAnaly::SetupQueryGrid()
{
    TfrmBaseQueryForm::SetupQueryGrid();
    QueryTitle = Title();
    lblTitle->setText(QueryTitle);
    lblCaption->setText(QueryTitle);
    setWindowTitle(!IsBlank(FromDate) && !IsBlank(ToDate)
                       ? QueryTitle + QStringLiteral("【日期:") + FromDate + QStringLiteral("至") + ToDate + QStringLiteral("】")
                       : QueryTitle);
    MainGrid->ClearAllRows();
    // The order must follow the column enum in the header, since captions and columns are matched
    // by position. A new column needs its caption at the same place in this list.
    QStringList captions;
    for (const char* c : {"行号", "选择", "协配", "单据编号", "往来单位编码", "往来单位名称", "仓库名称", "商品|编号", "商品|全名",
                          "商品|条码", "请货数量", "已配数量", "协配在配数量", "需配数量", "配货数量", "价格", "在途数量",
                          "库存数量", "进货时间", "商品供应商|编码　", "商品供应商|全名　"})
        captions << QString::fromUtf8(c);
    QStringList names;
    for (int i = 0; i < ColCount; ++i)
        names << QStringLiteral("Col%1").arg(i);
    // The set-up names the columns by position, and a second set-up (the dates chosen) finds the
    // columns hidden by the first moved to the end: it starts from fresh columns.
    MainGrid->ResetCols();
    MainGrid->SetupGridCols(ColCount, names, captions, {}, {}, {}, {}, {});
    MainGrid->SetCreateLinkGrid(true);
    // The link grid takes its width from the main grid's ColCount, 21, which just covers the last
    // link column, lMemo at 20. Another link column would need a larger count here.
    if (TStringExGrid* link = MainGrid->LinkGrid())
        link->SetColCount(ColCount);
    // Four columns accept input: the two ticks, the quantity to allot and the price. tbJobClick
    // reads them back from the grid, so what the user types there goes into the bills.
    for (int c = 0; c < ColCount; ++c)
        MainGrid->GridCol(c)->SetReadOnly(c != Chosen && c != Assist && c != Allot && c != Price);
    for (int c : {Chosen, Assist})
        MainGrid->GridCol(c)->SetControlType(ctCheck);
    MainGrid->GridCol(Allot)->SetDataTypePro(dpQuantity);
    MainGrid->GridCol(Price)->SetDataTypePro(dpPrice);
    const int kind = Kind();
    // Kind 0 offers purchase, direct delivery and assisted order, kind 1 only the return, and kind
    // 2 only the purchase. The Assist column goes with this, as only direct and assisted
    // generation look at its tick.
    ToolItem(QStringLiteral("tbLog"))->setVisible(kind != 1);
    ToolItem(QStringLiteral("tbJob"))->setVisible(kind == 0);
    ToolItem(QStringLiteral("tbCheck"))->setVisible(kind == 0);
    ToolItem(QStringLiteral("tbAnalyse"))->setVisible(kind == 1);
    ToolItem(QStringLiteral("tbSelect"))->setVisible(kind == 0);
    if (kind == 2) {
        // Hiding moves a column to the end and shifts the positions of others, so from here on
        // columns are reached by design index through DesignCol instead of GridCol.
        HideDesignCol(*MainGrid, Assist);
        DesignCol(*MainGrid, ShopCode)->SetCaption(QStringLiteral("购买单位编码"));
        DesignCol(*MainGrid, ShopName)->SetCaption(QStringLiteral("购买单位名称"));
    } else if (kind == 1) {
        for (QWidget* w : std::initializer_list<QWidget*>{lblFilter, cbxFilter, chkOrder})
            w->hide();
        DesignCol(*MainGrid, ShopCode)->SetCaption(QStringLiteral("门店编码"));
        DesignCol(*MainGrid, ShopName)->SetCaption(QStringLiteral("门店名称"));
        DesignCol(*MainGrid, Quantity)->SetCaption(QStringLiteral("退货数量"));
        DesignCol(*MainGrid, Allot)->SetCaption(QStringLiteral("需退数量"));
        for (int c : {OnRoad, Balance, TransQuantity, ToQuantity, Assist, BuyDate})
            HideDesignCol(*MainGrid, c);
    }
    MainGrid->SetRowCount(28);
}

// Writes the current conditions into the title labels and then queries the server into
// QueryDataSet. It leaves the grid alone; the caller goes on to ShowQueryData only after a true
// result.
bool TfrmQueryShopAskAnaly::LoadData()
{
    TfrmBaseQueryForm::LoadData();
    TStockWaitCursor cursor;
    lblShop->setText(nameOr(QStringLiteral("AAAAABY"), ShopID, QStringLiteral("全部门店")));
    lblStock->setText(nameOr(QStringLiteral("AAAAAEO"), StockID, QStringLiteral("全部仓库")));
    lblClient->setText(nameOr(QStringLiteral("AAAAABY"), ClientID, QStringLiteral("全部供应商")));
    lblWare->setText(nameOr(QStringLiteral("AAAAAFT"), WareID, QStringLiteral("全部商品")));
    int r = -1;
    try {
        r = ycb::chain::SrvShopAskAnalysis(GetSelectedCompanyID(), Kind(), DesignatedStockID, FromDate, ToDate, ShopID, StockID,
                                           ClientID, WareID, QueryDataSet);
    } catch (const std::exception&) {
        // An exception is turned into the same negative result the server call can give, so both
        // end in the one message below. Zero is not a failure and lets the caller show an empty
        // grid.
        r = -1;
    }
    if (r < 0) {
        StockReportMessage(QStringLiteral("提示信息"), QStringLiteral("数据库未能查询到符合条件的记录！"), QString());
        return false;
    }
    return true;
}

// Rebuilds the rows from QueryDataSet, so every call discards the user's ticks, typed quantities
// and prices, and replaced suppliers, even when only the filter changed. New rows start out
// chosen.
bool TfrmQueryShopAskAnaly::ShowQueryData()
{
    if (!TfrmBaseQueryForm::ShowQueryData())
        return false;
    MainGrid->ClearAllRows();
    TStringExGrid* link = MainGrid->LinkGrid();
    int row = 0;
    if (QueryDataSet.Active() && link) {
        // Row 0 holds no data and one blank row follows the last record: 30 records give 32 rows.
        // Up to 26 records keep the minimum of 28.
        MainGrid->SetRowCount(qMax(28, QueryDataSet.RecordCount() + 2));
        // The head office's stock of a goods is set against the first open line of that goods.
        QSet<QString> stockShown;
        const auto text = [this](const char* f) {
            const TField* field = QueryDataSet.FindField(QLatin1String(f));
            return field ? field->AsString() : QString();
        };
        const auto number = [&text](const char* f) { return ParseFloat(text(f)); };
        const struct {
            int col;
            const char* field;
        } cells[] = {{Assist, "IsAssist"},          {Number, "Number"},       {ShopCode, "ShopCode"},   {ShopName, "ShopName"},
                     {StockName, "StockName"},      {WareCode, "WareCode"},   {WareName, "WareName"},   {BarCode, "BarCode"},
                     {Quantity, "Quantity"},        {ToQuantity, "ToQuantity"}, {TransQuantity, "TransQuantity"},
                     {OnRoad, "OnRoadQuantity"},    {BuyDate, "BuyDate"},     {ClientCode, "ClientCode"}, {ClientName, "ClientName"}};
        const struct {
            int col;
            const char* field;
        } links[] = {{lWareID, "WareID"},           {lClientID, "ClientID"},     {lStockID, "StockID"},
                     {lPositionID, "PositionID"},   {lShopID, "ShopID"},         {lBillType, "BillType"},
                     {lBillID, "BillID"},           {lBillDetailID, "BillDetailID"}, {lAskPrice, "AskPrice"},
                     {lFigureLength, "FigureLength"}, {lFigureWidth, "FigureWidth"}, {lFigureHeight, "FigureHeight"},
                     {lFigureColor, "FigureColor"}, {lFigureCustom1, "FigureCustom1"}, {lFigureCustom2, "FigureCustom2"},
                     {lMemo, "Memo"}};
        try {
            for (QueryDataSet.First(); !QueryDataSet.Eof(); QueryDataSet.Next()) {
                ++row;
                MainGrid->SetGridCell(RowNo, row, QString::number(row));
                MainGrid->SetGridCell(Chosen, row, QStringLiteral("1"));
                for (const auto& c : cells)
                    MainGrid->SetGridCell(c.col, row, text(c.field));
                for (const auto& l : links)
                    link->SetCells(l.col, row, text(l.field));
                // Emptied along with the other link cells, since tbJobClick skips a row whose
                // lTaken is filled.
                link->SetCells(lTaken, row, QString());
                const QString ware = text("WareID");
                const double qty = number("Quantity"), to = number("ToQuantity");
                const bool open = qty > to;
                double stock = 0;
                // Stock is counted once per goods; otherwise two lines for the same goods would
                // both be reduced by the same pieces. Lines already fully allotted (Quantity not
                // above ToQuantity) neither show it nor use up the goods' turn.
                if (!stockShown.contains(ware) && open) {
                    MainGrid->SetGridCell(Stock, row, text("StockQuantity"));
                    stock = number("StockQuantity");
                } else {
                    MainGrid->SetGridCell(Stock, row, QString());
                }
                MainGrid->SetGridCell(Balance, row, RoundByKindText(1, number("BalanceQuantity") - stock));
                // With 10 asked, 2 allotted, 3 in transit and 4 in stock, the first open line
                // proposes 10 - 2 - 3 - 4 = 1. A later line of that goods asking for 5, with
                // nothing allotted or in transit, proposes the full 5. The result may be zero or
                // negative, and tbJobClick then passes the line over.
                MainGrid->SetGridCell(Allot, row, RoundByKindText(1, qty - to - number("TransQuantity") - stock));
                MainGrid->SetGridCell(Price, row, text("Price"));
                if (open)
                    stockShown.insert(ware);
            }
        } catch (const std::exception&) {
            // What was written stays.
        }
    }
    // Sized again from the rows actually reached, because the loop may have stopped on an
    // exception before RecordCount was used up, or not run at all.
    MainGrid->SetRowCount(qMax(28, row + 2));
    return true;
}

void TfrmQueryShopAskAnaly::RefreshMessage()
{
    if (LoadData())
        ShowQueryData();
}

// Shows the records already loaded under the new filter, without calling LoadData. Index 0 clears
// the filter.
void TfrmQueryShopAskAnaly::cbxFilterChange()
{
    BaseFilter = cbxFilter->currentIndex() == 1 ? kOpenFilter : cbxFilter->currentIndex() == 2 ? kTransitFilter : QString();
    ShowQueryData();
}

// The button's own text is the state: while it shows the "on" wording a click sets 1 in the rows
// and changes the text to "off", and the next click does the reverse. The strings here must
// therefore equal the captions given in the constructor.
void TfrmQueryShopAskAnaly::tbSelectClick(QAction* item)
{
    const bool chosen = item == ToolItem(QStringLiteral("tbAll"));
    const QString on = chosen ? QStringLiteral("全选择") : QStringLiteral("全协配");
    const QString off = chosen ? QStringLiteral("全不选") : QStringLiteral("全直配");
    const bool set = item->text() == on;
    item->setText(set ? off : on);
    for (int r = 1; r < MainGrid->RowCount(); ++r)
        if (!IsBlank(Cell(RowNo, r)))
            MainGrid->SetGridCell(chosen ? Chosen : Assist, r, set ? QStringLiteral("1") : QStringLiteral("0"));
}

// On a tick column this flips the tick; on any other column it asks for a supplier. Rows without a
// row number are the blank filler at the bottom and are left alone.
void TfrmQueryShopAskAnaly::OpenRow()
{
    TfrmBaseQueryForm::OpenRow();
    const int row = MainGrid->Row();
    if (IsBlank(Cell(RowNo, row)))
        return;
    const int col = MainGrid->GetCurColIndex();
    if (col == Chosen || col == Assist) {
        MainGrid->SetGridCell(col, row, Cell(col, row) == QLatin1String("1") ? QStringLiteral("0") : QStringLiteral("1"));
        return;
    }
    // Another supplier for the line before it goes into a bill.
    ycb::TBaseArray picks;
    if (!SelectBasic(QLatin1Char('B'), QLatin1Char('0'), QString(), QStringLiteral("00000"), QString(), 0, 1, picks, 2) || picks.isEmpty())
        return;
    MainGrid->SetGridCell(ClientCode, row, picks.front().CodeName);
    MainGrid->SetGridCell(ClientName, row, picks.front().LongName);
    // The ID matters more than the two visible cells: generation groups and addresses bills by
    // lClientID, so changing only code and name would still buy from the old supplier.
    if (TStringExGrid* link = MainGrid->LinkGrid())
        link->SetCells(lClientID, row, picks.front().SelfID);
}

void TfrmQueryShopAskAnaly::tbQueryClick()
{
    if (SelectShopAskCondition(FromDate, ToDate, ShopID, StockID, ClientID, WareID))
        PostRefresh();
}

// The chosen warehouse goes to the server with the next LoadData and stays in force for later
// ones. A cancelled choice keeps the former one and causes no refresh.
void TfrmQueryShopAskAnaly::tbStockClick()
{
    ycb::TBaseArray picks;
    if (!SelectBasic(QLatin1Char('K'), QLatin1Char('0'), QString(), QStringLiteral("00000"), QString(), 0, 1, picks) || picks.isEmpty())
        return;
    DesignatedStockID = picks.front().SelfID;
    PostRefresh();
}

// The first set-up gives the window its columns before the condition dialog appears. ResetCols in
// the second discards them, which is why LoadColCustom is called once more at the end.
bool TfrmQueryShopAskAnaly::OpenAnalysis()
{
    SetupQueryGrid();
    MainGrid->LoadColCustom(QString());
    QCoreApplication::processEvents();
    if (!SelectShopAskCondition(FromDate, ToDate, ShopID, StockID, ClientID, WareID))
        return false;
    SetupQueryGrid(); // the caption carries the dates now
    if (!LoadData())
        return false;
    cbxFilter->setCurrentIndex(1);
    // The combo's new index does not set the filter by itself, so BaseFilter is assigned to match.
    // Returns (kind 1) have the combo hidden and are shown unfiltered.
    BaseFilter = Kind() == 1 ? QString() : kOpenFilter;
    ShowQueryData();
    MainGrid->LoadColCustom(QString());
    return true;
}

TfrmQueryShopAskAnaly* ShowShopAskAnalysis(int rightNo, const QString& parentClass)
{
    // The form deletes itself on closing, and events are processed while OpenAnalysis runs.
    // QPointer turns null if the form is gone by then, which the test before close() relies on.
    QPointer<TfrmQueryShopAskAnaly> w = new TfrmQueryShopAskAnaly;
    // Has to come before OpenAnalysis, whose captions, server query and button set are derived
    // from it.
    w->RightNo = rightNo;
    w->FilterValue = parentClass;
    // Offline, nothing is chosen or generated.
    if (DataModule1 && DataModule1->WorkingOffline)
        for (const char* name : {"tbAll", "tbSelect", "tbLog", "tbJob", "tbCheck", "tbAnalyse", "tbAdd", "tbEdit", "tbDel"})
            w->ToolItem(QLatin1String(name))->setEnabled(false);
    if (!w->OpenAnalysis()) {
        if (w)
            w->close();
        return nullptr;
    }
    w->ShowForm();
    return w;
}
