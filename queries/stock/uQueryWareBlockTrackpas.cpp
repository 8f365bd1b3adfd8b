/*
 * Lists the bills of a goods batch within a period and opens the chosen one. The period and the
 * batch filter are asked first and kept in members, which LoadData sends to the server. The base
 * form fills the grid from the column definitions; AfterFillGrid then writes the computed cells,
 * tints the rows and sets the warehouse labels. The link grid holds the bill id, bill type and
 * warehouse id of each row for opening bills and looking up stock. A failed load shows up only as
 * an inactive or empty QueryDataSet, which callers test to tell the operator.
 */
#include "queries/stock/uQueryWareBlockTrackpas.h"

#include "bills/framework/BillOpener.h"
#include "controls/grid/StringExGrid.h"
#include "forms/DateRangeDialog.h"
#include "forms/MessageForm.h"
#include "core/login/LoginContext.h"
#include "core/login/Rights.h"
#include "core/login/SysParams.h"
#include "core/server/Calls.h"
#include "core/util/NumberUtils.h"
#include "masterdata/select/uSelectBasic.h"
#include "queries/stock/StockPickers.h"
#include "queries/stock/uEditWareBatTrack.h"

#include <QtCore/QPointer>
#include <QtGui/QColor>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMdiArea>
#include <cmath>

namespace {

// Columns of the link grid; DefineColumns assigns a field to each, and blLinkCount must stay last
// as it gives their number.
enum : int { blBillID = 0, blBillType = 1, blStockID = 2, blLinkCount = 3 };
// Positions in Columns and in the grid alike. bcColCount must stay last, and a new column also
// needs its entry in the table of DefineColumns.
enum : int { bcRowNo = 0, bcDate, bcNumber, bcSummary, bcPerson, bcClient, bcQuantity, bcAmount, bcMaker, bcProduce, bcBatch, bcOverdue,
             bcGerm, bcInspect, bcFigure1, bcFigure2, bcFigure3, bcFigure4, bcStock, bcStandard, bcWareType, bcUnit, bcLinkman, bcColCount };
constexpr int kBatchCostRight = 529;

void batchInfo(const QString& text)
{
    // The message call needs a place for the answer, but with a plain notice it is not looked at.
    QString answer;
    ShowMessageForm(QStringLiteral("提示"), text, QStringLiteral("myok"), answer, QStringLiteral("information"));
}

// Only the headings follow the mode; the fields beneath stay FigureLength to FigureColor. Each
// branch must give four captions, because DefineColumns reads indexes 0 to 3 unchecked.
QStringList batchFigureCaptions(int mode)
{
    switch (mode) {
    case 2: return {QStringLiteral("毛重"), QStringLiteral("皮重"), QStringLiteral("扣率％"), QStringLiteral("扣重")};
    case 3: return {QStringLiteral("材料数量"), QStringLiteral("损耗I"), QStringLiteral("损耗II"), QStringLiteral("颜色　")};
    case 4: return {QStringLiteral("长度"), QStringLiteral("宽度"), QStringLiteral("高度"), QStringLiteral("份数")};
    default: return {QStringLiteral("长度"), QStringLiteral("宽度"), QStringLiteral("高度"), QStringLiteral("颜色　")};
    }
}

// The tint of a row by its bill type, and whether its amount is a cost the operator may need 529 for.
QColor batchRowTint(int type, bool* costly)
{
    *costly = false;
    // Unlisted types return an invalid colour, which the caller takes as "leave the row as it is".
    // The $00 values are in blue-green-red order: $00ABE9E2 is red E2, green E9, blue AB.
    switch (type) {
    case 112: case 122: case 224: *costly = true; return QColor(0xFF, 0xFF, 0xE1); // clInfoBk
    case 113: case 225: *costly = true; return QColor(0xE2, 0xE9, 0xAB);            // $00ABE9E2
    case 115: case 121: case 226: return QColor(0xE8, 0xE7, 0xDB);                  // $00DBE7E8
    case 116: case 227: return QColor(0xDA, 0xE4, 0xD3);                            // $00D3E4DA
    default: return QColor();
    }
}

} // namespace

TfrmQueryWareBlockTrack::TfrmQueryWareBlockTrack(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    setObjectName(QStringLiteral("frmQueryWareBlockTrack"));
    // Closing the window also deletes it, so a pointer kept across a close must be a QPointer, as
    // in ShowWareBlockTrack.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("库存商品批次跟踪"));
    auto* labels = new QHBoxLayout;
    const auto label = [&](const QString& caption, const char* name) { return AddTitleLabel(labels, pnlTitle, caption, name); };
    lblWare = label(QStringLiteral("商品名称："), "lblWare");
    lblJobNumber = label(QStringLiteral("批号："), "lblJobNumber");
    lblStock = label(QStringLiteral("仓库："), "lblStock");
    lblQuantity = label(QStringLiteral("库存数量："), "lblQuantity");
    if (auto* title = qobject_cast<QHBoxLayout*>(pnlTitle->layout()))
        title->insertLayout(1, labels);
    tbEdit = ToolItem(QStringLiteral("tbEdit"));
    tbEdit->setText(QStringLiteral("查看"));
    tbStock = ToolItem(QStringLiteral("tbStock"));
    tbStock->setText(QStringLiteral("仓库"));
    tbQuery = ToolItem(QStringLiteral("tbQuery"));
    tbQuery->setText(QStringLiteral("查询条件"));
    for (QAction* a : {tbEdit, tbStock, tbQuery, ToolItem(QStringLiteral("tbRefresh"))})
        a->setVisible(true);
    connect(tbEdit, &QAction::triggered, this, &TfrmQueryWareBlockTrack::tbEditClick);
    connect(tbStock, &QAction::triggered, this, &TfrmQueryWareBlockTrack::tbStockClick);
    connect(tbQuery, &QAction::triggered, this, &TfrmQueryWareBlockTrack::tbQueryClick);
    // The list is filled before the signal is connected, so filling it does not start a refresh.
    LoadCompanySelector(QString());
    connect(cbxCompany, &QComboBox::currentIndexChanged, this, [this] { PostRefresh(); });
}

void TfrmQueryWareBlockTrack::DefineColumns()
{
    QueryOptions = qoAskCondition;
    QueryTitle = QStringLiteral("库存商品批次跟踪");
    lblCaption->setText(QStringLiteral("库存商品批次跟踪(销售、进货单据)"));
    const QStringList figures = batchFigureCaptions(SessionSettings().BillFigureMode);
    // An empty field name means no data field feeds the column. Summary, quantity and amount are
    // such columns, and AfterFillGrid writes them.
    const struct {
        int col;
        QString caption;
        const char* field;
        TDataTypePro type;
    } cols[] = {
        {bcRowNo, QStringLiteral("编号"), "", dpString},        {bcDate, QStringLiteral("日期"), "Date", dpString},
        {bcNumber, QStringLiteral("单据编号"), "Number", dpString}, {bcSummary, QStringLiteral("摘要"), "", dpString},
        {bcPerson, QStringLiteral("经手人"), "eLongName", dpString}, {bcClient, QStringLiteral("往来单位"), "bLongName", dpString},
        {bcQuantity, QStringLiteral("数量"), "", dpQuantity},   {bcAmount, QStringLiteral("金额"), "", dpCurrency},
        {bcMaker, QStringLiteral("生产企业"), "Manufacture", dpString}, {bcProduce, QStringLiteral("生产日期"), "ProduceDate", dpString},
        {bcBatch, QStringLiteral("批号"), "BlockNumber", dpString}, {bcOverdue, BatchCodeCaption(0), "OverdueDate", dpString},
        {bcGerm, BatchCodeCaption(1), "GermNumber", dpString},    {bcInspect, BatchCodeCaption(2), "InspectNO", dpString},
        {bcFigure1, figures[0], "FigureLength", dpString},       {bcFigure2, figures[1], "FigureWidth", dpString},
        {bcFigure3, figures[2], "FigureHeight", dpString},       {bcFigure4, figures[3], "FigureColor", dpString},
        {bcStock, QStringLiteral("仓库"), "kLongName", dpString}, {bcStandard, QStringLiteral("规格"), "Standard", dpString},
        {bcWareType, QStringLiteral("型号"), "WareType", dpString}, {bcUnit, QStringLiteral("基本单位"), "UnitName", dpString},
        {bcLinkman, QStringLiteral("单位联系人"), "Linkman", dpString},
    };
    DefColCount = bcColCount;
    for (const auto& c : cols) {
        // Each definition is cleared first, so nothing from an earlier run of DefineColumns
        // remains in it.
        ClearColumnDef(c.col);
        TQueryColumn& q = Columns[size_t(c.col)];
        q.ColCaption = c.caption;
        q.ColField = QString::fromLatin1(c.field);
        q.ColDataType = c.type;
        if (c.type == dpCurrency)
            q.ColControlType = ctCurrency;
    }
    LinkColCount = blLinkCount;
    LinkField[blBillID] = QStringLiteral("BillID");
    LinkField[blBillType] = QStringLiteral("BillType");
    LinkField[blStockID] = QStringLiteral("StockID");
    // AfterFillGrid overwrites cells and reads the warehouse name back from row 1, so it needs the
    // cells filled by then.
    LazyCells = false;
    TfrmBaseQueryForm::DefineColumns();
    lblStock->clear();
    lblQuantity->clear();
}

// The answers go into locals first and reach the members only after both dialogs were confirmed.
// Cancelling the second one thus drops the new period too, and a later refresh still uses the old
// conditions as a whole.
bool TfrmQueryWareBlockTrack::AskConditions()
{
    QString start = StartDateText, end = EndDateText;
    if (!SelectDateRange(QStringLiteral("商品批号跟踪"), start, end, false))
        return false;
    QString goods, produce, batch, germ, inspect, name;
    if (!ShowWareBatchFilter(goods, produce, batch, germ, inspect, name))
        return false;
    StartDateText = start;
    EndDateText = end;
    WareID = goods;
    ProduceDate = produce;
    BlockNumber = batch;
    GermNumber = germ;
    InspectNO = inspect;
    WareName = name;
    lblWare->setText(WareName);
    return true;
}

// Returns true even when the call failed, so FillGrid runs in any case and clears away earlier
// rows.
bool TfrmQueryWareBlockTrack::LoadData()
{
    TfrmBaseQueryForm::LoadData();
    lblJobNumber->clear();
    // Closed before the call, so a failure cannot leave the rows of earlier conditions on show.
    QueryDataSet.Close();
    // An exception from the call is dropped here; the operator sees the "nothing found" message
    // instead.
    try {
        // The result is not tested: the rows are shown whatever it says.
        PullPrepared(QueryDataSet, QStringLiteral("QueryProvider"), [&] {
            return ResultCode(CallServer(1165, {GetUserID(), GetSelectedCompanyID(), WareID, QString(), BlockNumber, GermNumber, InspectNO,
                                                StartDateText, EndDateText, 0}));
        });
    } catch (const std::exception&) {
    }
    if (QueryDataSet.Active() && QueryDataSet.RecordCount() > 0) {
        QueryDataSet.First();
        // Taken from the first row found, not from the filter, so a batch number shows even when
        // none was entered.
        lblJobNumber->setText(QueryDataSet.FieldByName(QStringLiteral("BlockNumber")).AsString());
    }
    return true;
}

void TfrmQueryWareBlockTrack::AfterFillGrid()
{
    TfrmBaseQueryForm::AfterFillGrid();
    // Must be the set the grid was filled from, as the loop pairs record n with grid row n.
    TClientDataSet& ds = FilterDataSet ? *FilterDataSet : QueryDataSet;
    if (!ds.Active())
        return;
    const bool costs = CheckRight(kBatchCostRight, 1, false);
    int row = 1;
    // Stops at the end of the records or of the grid, whichever comes first; row 0 is the heading.
    for (ds.First(); !ds.Eof() && row < MainGrid->RowCount(); ds.Next(), ++row) {
        // The sign is dropped, so -5 shows as 5; the amount below is treated the same way.
        const double q = std::fabs(ds.FieldByName(QStringLiteral("Quantity")).AsFloat());
        const QString qty = RoundByKindText(dkQuantity, q);
        // The summary is built from the detail text, two spaces, the quantity, a space and the
        // unit.
        MainGrid->SetGridCell(bcSummary, row, ds.FieldByName(QStringLiteral("DetailSummary")).AsString() + QStringLiteral("  ") + qty
                                                  + QLatin1Char(' ') + ds.FieldByName(QStringLiteral("Unit1")).AsString());
        MainGrid->SetGridCell(bcQuantity, row, qty);
        bool costly = false;
        const QColor tint = batchRowTint(int(ds.FieldByName(QStringLiteral("BillType")).AsInteger()), &costly);
        // Without right 529 a cost amount is left empty, but only for the types marked costly: a
        // row of type 112 goes blank while one of type 115 still shows its amount.
        MainGrid->SetGridCell(bcAmount, row,
                              costly && !costs ? QString() : RoundByKindText(dkAmount, std::fabs(ds.FieldByName(QStringLiteral("SumTo")).AsFloat())));
        if (tint.isValid())
            MainGrid->SetRowColor(row, tint);
    }
    // A bill id in row 1 proves that at least one bill was written. The labels follow the
    // warehouse of that first row, and its stock figure costs one more server call.
    if (MainGrid->LinkGrid() && !MainGrid->LinkGrid()->Cells(blBillID, 1).trimmed().isEmpty()) {
        lblStock->setText(MainGrid->GetGridCell(bcStock, 1));
        lblQuantity->setText(RoundByKindText(dkQuantity, StockIn(MainGrid->LinkGrid()->Cells(blStockID, 1).trimmed())));
    }
}

// Fetches the stock rows of the goods and searches them for one warehouse. A failed call, a closed
// result and a warehouse without a row all give 0, so the caller cannot tell them apart.
double TfrmQueryWareBlockTrack::StockIn(const QString& stockId)
{
    TClientDataSet ds;
    try {
        PullPrepared(ds, QStringLiteral("QueryProvider"),
                     [&] { return ResultCode(CallServer(1175, {GetUserID(), GetSelectedCompanyID(), 0, WareID, 0})); });
    } catch (const std::exception&) {
        return 0;
    }
    // The total over all warehouses is asked for with "00000" but matched by a row with an empty
    // StockID.
    const QString wanted = stockId == QLatin1String("00000") ? QString() : stockId;
    // First and Eof are reached only on an active set; the conditional with void() lets an
    // inactive one skip the loop.
    for (ds.Active() ? ds.First() : void(); ds.Active() && !ds.Eof(); ds.Next())
        if (ds.FieldByName(QStringLiteral("StockID")).AsString().trimmed() == wanted)
            return ds.FieldByName(QStringLiteral("Quantity")).AsFloat();
    return 0;
}

// The message comes after the grid was refilled, so the operator sees it over an empty list rather
// than over old rows.
void TfrmQueryWareBlockTrack::loadAndSay()
{
    if (LoadData())
        FillGrid();
    if (!QueryDataSet.Active() || QueryDataSet.RecordCount() == 0)
        batchInfo(QStringLiteral("没有找到符合条件的单据！"));
}

void TfrmQueryWareBlockTrack::RefreshMessage() { loadAndSay(); }

void TfrmQueryWareBlockTrack::OpenRow() { tbEditClick(); }

void TfrmQueryWareBlockTrack::tbEditClick()
{
    TStringExGrid* link = MainGrid->LinkGrid();
    const int r = MainGrid->Row();
    // Blank text converts to 0, so the heading, an unused row and a missing link grid all end in
    // the same request to choose a bill.
    const int billId = link && r > 0 ? link->Cells(blBillID, r).trimmed().toInt() : 0;
    if (billId == 0) {
        batchInfo(QStringLiteral("请选择一张单据！"));
        return;
    }
    // OpenBillProc is a replaceable hook; while none is set, the click does nothing. The callback
    // passed is empty, so this list does not reload when the bill is changed.
    if (ycb::bills::OpenBillProc)
        ycb::bills::OpenBillProc(static_cast<QObject*>(MainMdiArea()), link->Cells(blBillType, r).toInt(), billId, QLatin1Char(' '),
                                 QLatin1Char('I'), 0, ycb::bills::BillChangeCallback{});
}

// Changes only the two labels, not the listed bills. The choice lasts until the next fill, when
// AfterFillGrid returns to the warehouse of row 1.
void TfrmQueryWareBlockTrack::tbStockClick()
{
    ycb::TBaseArray picks;
    if (!SelectBasic(QLatin1Char('K'), QLatin1Char('0'), QString(), QString(), QString(), 0, 1, picks) || picks.isEmpty())
        return;
    lblStock->setText(picks[0].LongName);
    lblQuantity->setText(RoundByKindText(dkQuantity, StockIn(picks[0].SelfID.trimmed())));
}

void TfrmQueryWareBlockTrack::tbQueryClick()
{
    // Cancelling either dialog leaves both the conditions and the rows as they were.
    if (AskConditions())
        loadAndSay();
}

void ShowWareBlockTrack(int rightNo, const QString& focusGoodsId)
{
    // The window deletes itself on closing, and the QPointer then turns null instead of dangling.
    QPointer<TfrmQueryWareBlockTrack> w = new TfrmQueryWareBlockTrack;
    w->FilterValue = focusGoodsId;
    // The period and the filter come first; cancelling either closes the window.
    w->DefineColumns();
    if (!w->AskConditions()) {
        w->close();
        return;
    }
    // With no focus goods the field name is passed empty as well, so value and field are either
    // both given or both empty.
    w->ShowQuery(rightNo, focusGoodsId, focusGoodsId.isEmpty() ? QString() : QStringLiteral("WareID"), QStringLiteral("00000"));
    // The window may be gone once ShowQuery returns, so `w` is tested before its data set is
    // touched.
    if (w && (!w->QueryDataSet.Active() || w->QueryDataSet.RecordCount() == 0))
        batchInfo(QStringLiteral("没有找到符合条件的单据！"));
}
