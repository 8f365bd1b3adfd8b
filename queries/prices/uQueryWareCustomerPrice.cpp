/*
 * Lists the tracked prices, discounts, quantities and dates of goods per partner and unit, and
 * writes changes back one row at a time. AskQueryCondition sets the three filter ids,
 * LoadPriceTrack asks the server for the matching rows and writeRow puts each into the grid, with
 * its keys in the link grid at the same row index. Edit, mark and delete read those keys back
 * through linkCell, send them by callPriceTrack and touch the grid only after the server has
 * accepted. A row counts as used when column 0 holds a number; the rest is padding.
 */
#include "queries/prices/uQueryWareCustomerPrice.h"

#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "forms/gridutil/GridFunctions.h"
#include "core/login/LoginContext.h"
#include "core/login/Rights.h"
#include "core/lookup/RecordLookups.h"
#include "core/lookup/WareUtils.h"
#include "core/server/Calls.h"
#include "core/server/DataModule.h"
#include "core/util/NumberUtils.h"
#include "core/util/XlsxSheet.h"
#include "masterdata/select/uSelectBasic.h"
#include "queries/prices/PriceDialogs.h"
#include "queries/stock/StockReportCommon.h"

#include <QtCore/QPointer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolBar>

namespace {

// 1064 serves four modes here: R lists, W writes, PR sets or clears the mark, D deletes. An
// addition takes two calls, 1204 for the rows to show and then 1031 to carry it out.
enum : int { kSrvPriceTrack = 1064, kSrvPreparePriceTrackRows = 1204, kSrvAddPriceTrackRows = 1031 };
constexpr int kTrackCostRight = 529;
// The mark stands outside kTrackColumns because it is no plain field text: it comes from IsPrint
// and shows 是 or nothing.
constexpr int kMarkCol = 16;

// One grid column with the field that feeds it. Two field names are needed because the listing and
// an addition spell some of them differently, such as COSTPRICE and CostPrice. A kind other than 0
// is handed to RoundByKindText as it stands.
struct TrackColumn {
    int col;
    const char* caption;
    const char* field;
    const char* addedField; // the field's name in the rows of an addition
    int kind;               // 0 text, 2 price, 4 discount decimals
};
// EditPriceTrackRow reads and rewrites columns 10 to 13 by number and LoadPriceTrack masks column
// 10, so renumbering an entry here means changing those places too.
const TrackColumn kTrackColumns[] = {
    {1, "单位编号", "BCodeName", "BCodeName", 0},
    {2, "单位全名", "BLongName", "BLongName", 0},
    {3, "商品编号", "PCodeName", "PCodeName", 0},
    {4, "商品名称", "PLongName", "PLongName", 0},
    {5, "多单位", "ULongName", "ULongName", 0},
    {6, "规格", "Standard", "Standard", 0},
    {7, "型号", "WareType", "WareType", 0},
    {8, "最近数量|最近进货数量", "BuyQty", "BuyQty", 2},
    {9, "最近数量|最近销售数量", "SellQty", "SellQty", 2},
    {10, "最近使用价格|最近进价", "COSTPRICE", "CostPrice", 2},
    {11, "最近使用价格|最近售价", "SellPRICE", "SellPrice", 2},
    {12, "最近使用折扣|最近进货折扣", "buyDiscount", "BuyDiscount", 4},
    {13, "最近使用折扣|最近销售折扣", "SellDiscount", "SellDiscount", 4},
    {14, "最近使用时间|最近进货时间", "BuyDate", "BuyDate", 0},
    {15, "最近使用时间|最近销售时间", "SellDate", "SellDate", 0},
};

void trackSay(const QString& caption, const QString& text, const QString& icon = QString())
{
    QString answer;
    ShowMessageForm(caption, text, QStringLiteral("myok"), answer, icon);
}

// True only for the answer "myok"; whatever else the dialog leaves in the answer counts as no.
bool trackAsk(const QString& caption, const QString& text)
{
    QString answer;
    ShowMessageForm(caption, text, QStringLiteral("myyesno"), answer, QStringLiteral("question"));
    return answer == QLatin1String("myok");
}

// 1064 with the row keys and the four values; the result code (-1 when the call failed).
int callPriceTrack(const QString& mode, const QString& ware, const QString& client, const QString& unit, double buy = 0,
                   double sell = 0, double buyDiscount = 0, double sellDiscount = 0, int mark = 0)
{
    try {
        // The 16 arguments go by position, with the mark as the 15th. LoadPriceTrack builds the
        // same 16 for mode R itself, so a change of the layout has to be made in both places.
        return ResultCode(CallServer(kSrvPriceTrack, {GetUserID(), GetCompanyID(), mode, ware, client, unit, buy, sell,
                                                      buyDiscount, sellDiscount, QString(), QString(), 0, 0, mark, 0}));
    } catch (const std::exception&) {
        // An exception becomes a plain code, so callers test one number. They differ in what they
        // accept: writing takes anything from 0 up, marking and deleting take 0 alone.
        return -1;
    }
}

// Only -103 reads as a failed write; each other code, -1 from an exception included, gets the
// query text.
QString trackFailureText(int code)
{
    return code == -103 ? QStringLiteral("数据库写入数据失败，请再试一次！") : QStringLiteral("数据库查询数据失败，请再试一次！");
}

} // namespace

TfrmQueryWareCustomerPrice::TfrmQueryWareCustomerPrice(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    setObjectName(QStringLiteral("frmQueryWareCustomerPrice"));
    // Closing frees the window, which is why ShowWareCustomerPrice holds it in a QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    FormStyle = fsMDIChild;
    QueryOptions = qoAskCondition | qoCloseOnLoadFail;
    UseToolItems(*this, {{"tbAdd", "增加", [this] { tbAddClick(); }},
                         {"tbEdit", "修改", [this] { EditPriceTrackRow(); }},
                         {"tbClear", "清空标记", [this] { tbClearClick(); }},
                         {"tbCommit", "导入", [this] { tbCommitClick(); }},
                         {"tbRefresh", "刷新", [this] { LoadPriceTrack(); }}});
    // The menu belongs to the delete button. Clicking the button itself does the same as 当前选择行,
    // while the other two entries ask for a goods or a partner first.
    pmDelete = new QMenu(this);
    nSelectWare = pmDelete->addAction(QStringLiteral("指定商品"), this, [this] { nSelectWareClick(); });
    nSelectClient = pmDelete->addAction(QStringLiteral("指定客户"), this, [this] { nSelectClientClick(); });
    nSelectRow = pmDelete->addAction(QStringLiteral("当前选择行"), this, [this] { DeleteSelectedRows(); });
    tbDeletePrice = new QAction(QStringLiteral("删除"), this);
    tbDeletePrice->setObjectName(QStringLiteral("tbDeletePrice"));
    tbDeletePrice->setMenu(pmDelete);
    TBToolbar1->insertAction(ToolItem(QStringLiteral("tbClear")), tbDeletePrice);
    connect(tbDeletePrice, &QAction::triggered, this, [this] { DeleteSelectedRows(); });
    // The null test comes first, so a missing data module counts as offline and is not
    // dereferenced.
    const bool offline = !DataModule1 || !DataModule1->IsOnline;
    for (QAction* a : {ToolItem(QStringLiteral("tbAdd")), ToolItem(QStringLiteral("tbEdit")), ToolItem(QStringLiteral("tbDel")),
                       tbDeletePrice, ToolItem(QStringLiteral("tbClear"))})
        if (a)
            a->setEnabled(!offline);
}

// Link columns: 1 goods, 2 partner, 3 unit, 4 the deletion mark set by DeleteSelectedRows. Without
// a link grid the result is an empty text.
QString TfrmQueryWareCustomerPrice::linkCell(int col, int row) const
{
    const TStringExGrid* link = MainGrid->LinkGrid();
    return link ? link->Cells(col, row).trimmed() : QString();
}

void TfrmQueryWareCustomerPrice::DefineColumns()
{
    QueryTitle = QStringLiteral("商品价格折扣跟踪");
    for (int i = 1; i <= kMarkCol; ++i)
        ClearColumnDef(i);
    for (const TrackColumn& c : kTrackColumns)
        Columns[size_t(c.col)].ColCaption = QString::fromUtf8(c.caption);
    Columns[kMarkCol].ColCaption = QStringLiteral("标记");
    // The count includes column 0 with the row number, so 16 columns give 17. The five link
    // columns are likewise 0 to 4.
    DefColCount = kMarkCol + 1;
    LinkColCount = 5;
    TfrmBaseQueryForm::DefineColumns();
}

// ShowWareCustomerPrice may have set the goods and partner ids already; their names are looked up
// so that the dialog can start from them. The dialog changes the three id members directly, and
// they stay the filter for each later refresh.
bool TfrmQueryWareCustomerPrice::AskQueryCondition()
{
    MainGrid->SetOptions(MainGrid->Options() + goRowSelect);
    QString wareName = WareID.isEmpty() ? QString() : ycb::GetLongNameByID(QStringLiteral("AAAAAFT"), WareID);
    QString clientName = ClientID.isEmpty() ? QString() : ycb::GetLongNameByID(QStringLiteral("AAAAABY"), ClientID);
    QString unitName;
    return SelectCustomerPrice(WareID, ClientID, UnitID, wareName, clientName, unitName, 1);
}

// LoadPriceTrack shows its own message when reading fails and returns nothing, so the result here
// is true either way.
bool TfrmQueryWareCustomerPrice::LoadData()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    LoadPriceTrack();
    QApplication::restoreOverrideCursor();
    return true;
}

// LoadData has already written the rows, so nothing is left but to report how many there are.
int TfrmQueryWareCustomerPrice::FillGrid()
{
    return RowTotal();
}

// RowCount cannot serve as the count because the grid is padded: with 3 records it has 28 rows,
// and this returns 3.
int TfrmQueryWareCustomerPrice::RowTotal() const
{
    int n = 0;
    for (int r = 1; r < MainGrid->RowCount(); ++r)
        if (!MainGrid->Cells(0, r).isEmpty())
            ++n;
    return n;
}

void TfrmQueryWareCustomerPrice::writeRow(int row, const TClientDataSet& ds)
{
    // The data set tells by its spelling where it comes from: CostPrice present and COSTPRICE
    // absent means an addition, and then the whole row is read by the addedField names.
    const bool added = ds.FindField(QStringLiteral("CostPrice")) && !ds.FindField(QStringLiteral("COSTPRICE"));
    const auto value = [&](const char* field, const char* addedField) {
        return ds.FindField(QString::fromLatin1(added ? addedField : field));
    };
    MainGrid->SetCells(0, row, QString::number(row));
    for (const TrackColumn& c : kTrackColumns) {
        const TField* f = value(c.field, c.addedField);
        const QString text = f && !f->IsNull() ? f->AsString().trimmed() : QString();
        // A missing field shows as an empty text in a text column and as a rounded 0 in a numeric
        // one.
        MainGrid->SetGridCell(c.col, row, c.kind == 0 ? text : RoundByKindText(c.kind, f ? f->AsFloat() : 0.0));
    }
    const TField* mark = ds.FindField(QStringLiteral("IsPrint"));
    MainGrid->SetGridCell(kMarkCol, row, mark && mark->AsInteger() != 0 ? QStringLiteral("是") : QString());
    if (TStringExGrid* link = MainGrid->LinkGrid()) {
        // These three keys identify the row in each later server call, so they must sit at the
        // same index as the visible row.
        for (const auto& [col, field] : {std::pair{1, "WareId"}, std::pair{2, "ClientID"}, std::pair{3, "UnitID"}}) {
            const TField* f = ds.FindField(QString::fromLatin1(field));
            link->SetCells(col, row, f ? f->AsString().trimmed() : QString());
        }
    }
}

void TfrmQueryWareCustomerPrice::LoadPriceTrack()
{
    // The old rows go before the call, so a failed read cannot leave them standing as if they were
    // current.
    MainGrid->ClearAllRows();
    MainGrid->SetRowCount(2);
    int code = -1;
    try {
        code = PullPrepared(AttachToServer(QueryDataSet), QStringLiteral("QueryProvider"), [&] {
            return ResultCode(CallServer(kSrvPriceTrack, {GetUserID(), GetCompanyID(), QStringLiteral("R"), WareID, ClientID,
                                                          UnitID, 0, 0, 0, 0, QString(), QString(), 0, 0, 0, 0}));
        });
    } catch (const std::exception&) {
        code = -1;
    }
    int rows = 0;
    // -101 gives an empty listing without a message. Only 0 fills the grid; the remaining codes
    // are reported as a read error.
    if (code != 0 && code != -101) {
        trackSay(QStringLiteral("错误"), QStringLiteral("读取数据错误！"));
    } else if (code == 0 && QueryDataSet.Active()) {
        // Heading, records and one spare row, but at least 28: 30 records make 32 rows, 5 records
        // make 28.
        MainGrid->SetRowCount(qMax(28, QueryDataSet.RecordCount() + 2));
        for (QueryDataSet.First(); !QueryDataSet.Eof(); QueryDataSet.Next())
            writeRow(++rows, QueryDataSet);
    }
    MainGrid->SetRowCount(qMax(28, rows + 2));
    // Masking follows the filling because writeRow puts the real purchase price into column 10.
    if (!CheckRight(kTrackCostRight, 1, false))
        ycb::MaskGridColumn(*MainGrid, 10, 1);
}

void TfrmQueryWareCustomerPrice::OpenRow()
{
    const int row = MainGrid->Row();
    // Col() is a position on the screen and kMarkCol a design number, so the number is converted
    // before the two are compared.
    if (row >= 1 && MainGrid->Col() == MainGrid->GetColByColIndex(kMarkCol))
        TogglePriceTrackMark(row);
    else
        EditPriceTrackRow();
}

void TfrmQueryWareCustomerPrice::EditPriceTrackRow()
{
    const int row = MainGrid->Row();
    if (row < 1 || MainGrid->Cells(0, row).isEmpty()) {
        trackSay(QStringLiteral("注意"), QStringLiteral("没有选择要编辑的条目！"));
        return;
    }
    const QString ware = linkCell(1, row), client = linkCell(2, row);
    QString unit = linkCell(3, row);
    bool readable = true;
    // Returns the cell as a number, rounded unless kind is 0. A text that does not parse gives 0
    // and clears `readable`, which stays false whatever the later cells hold.
    const auto read = [&](int col, int kind) {
        bool ok = true;
        const double v = MainGrid->GetGridCell(col, row).trimmed().toDouble(&ok);
        readable = readable && ok;
        return kind ? RoundByKind(kind, ok ? v : 0.0) : (ok ? v : 0.0);
    };
    double buy = CheckRight(kTrackCostRight, 1, false) ? read(10, 2) : 0.0;
    double sell = read(11, 2);
    double buyDiscount = read(12, 0), sellDiscount = read(13, 0);
    if (!readable)
        trackSay(QStringLiteral("提示"), QStringLiteral("数据错误，不能编辑！"));
    if (!EditPriceTrackEntry(QLatin1Char('C'), unit, buy, sell, buyDiscount, sellDiscount))
        return;
    // Rounded before sending, so the server and the grid get the same discount.
    buyDiscount = RoundByKind(4, buyDiscount);
    sellDiscount = RoundByKind(4, sellDiscount);
    const int code = callPriceTrack(QStringLiteral("W"), ware, client, unit, buy, sell, buyDiscount, sellDiscount);
    if (code == -103 || code == -101 || code < 0) {
        trackSay(QStringLiteral("提示信息"), trackFailureText(code));
        return;
    }
    MainGrid->SetGridCell(10, row, RoundByKindText(2, buy));
    MainGrid->SetGridCell(11, row, RoundByKindText(2, sell));
    MainGrid->SetGridCell(12, row, RoundByKindText(4, buyDiscount));
    MainGrid->SetGridCell(13, row, RoundByKindText(4, sellDiscount));
    // The dialog may have changed the unit. The key has to follow, or the next edit, mark or
    // deletion of this row would go out with the former unit.
    if (TStringExGrid* link = MainGrid->LinkGrid())
        link->SetCells(3, row, unit);
    MainGrid->SetGridCell(5, row, unit.isEmpty() ? QString() : ycb::GetLongNameByID(QStringLiteral("AAAAAFN"), unit));
}

void TfrmQueryWareCustomerPrice::TogglePriceTrackMark(int row)
{
    if (MainGrid->Cells(0, row).isEmpty()) {
        trackSay(QStringLiteral("注意"), QStringLiteral("没有选择要编辑的条目！"));
        return;
    }
    // The new state is the opposite of what the cell shows: 是 sends 0, an empty cell sends 1. The
    // cell changes only when the server answers 0.
    const bool set = MainGrid->GetGridCell(kMarkCol, row) != QStringLiteral("是");
    if (callPriceTrack(QStringLiteral("PR"), linkCell(1, row), linkCell(2, row), linkCell(3, row), 0, 0, 0, 0, set ? 1 : 0) == 0)
        MainGrid->SetGridCell(kMarkCol, row, set ? QStringLiteral("是") : QString());
}

void TfrmQueryWareCustomerPrice::tbClearClick()
{
    // One call stands for all rows: empty goods and partner, % as the unit, and the mark left at
    // its default 0. The loop below then empties the column without reading the listing again.
    if (callPriceTrack(QStringLiteral("PR"), QString(), QString(), QStringLiteral("%")) != 0) {
        trackSay(QStringLiteral("错误"), QStringLiteral("清除标记错误，请重试！"), QStringLiteral("error"));
        return;
    }
    for (int r = 1; r < MainGrid->RowCount(); ++r)
        MainGrid->SetGridCell(kMarkCol, r, QString());
}

// Tells the user about -101 and -103 itself, so that deleteRowsWhere only has to stop on false.
bool TfrmQueryWareCustomerPrice::deletePriceTrackRow(int row)
{
    const int code = callPriceTrack(QStringLiteral("D"), linkCell(1, row), linkCell(2, row), linkCell(3, row));
    if (code == -101 || code == -103)
        trackSay(QStringLiteral("错误"), trackFailureText(code), QStringLiteral("error"));
    return code == 0;
}

void TfrmQueryWareCustomerPrice::removeGridRow(int row)
{
    // Heading and a single row are the least the grid keeps. Deleting from 2 rows would leave 1,
    // so a third is added first and 2 remain.
    if (RowTotal() <= 1 && MainGrid->RowCount() <= 2)
        MainGrid->SetRowCount(3);
    MainGrid->DeleteRow(row);
    // Both grids must lose the same index; otherwise each row below would carry the keys of its
    // neighbour, and the next deletion would hit the wrong record.
    if (TStringExGrid* link = MainGrid->LinkGrid())
        link->DeleteRow(row);
    if (MainGrid->RowCount() < 2)
        MainGrid->SetRowCount(2);
}

// The rows left after a completed deletion are numbered from 1 again.
void TfrmQueryWareCustomerPrice::renumberRows()
{
    // r visits each row while n advances only on a numbered one: 1, 3, 4 becomes 1, 2, 3, and
    // padding rows stay empty.
    for (int r = 1, n = 1; r < MainGrid->RowCount(); ++r)
        if (!MainGrid->Cells(0, r).isEmpty())
            MainGrid->SetCells(0, r, QString::number(n++));
}

// From the last row up: each numbered row `marked` chooses is deleted on the server and from the
// grid; the first failure ends the run. True when it ran to the end.
bool TfrmQueryWareCustomerPrice::deleteRowsWhere(const std::function<bool(int row)>& marked)
{
    // Deleting moves the rows below up by one. Going downwards, after row 2 is removed the old row
    // 3 would sit at 2 and be passed over; going upwards the rows still to visit keep their index.
    for (int r = MainGrid->RowCount() - 1; r >= 1; --r) {
        if (MainGrid->Cells(0, r).isEmpty() || !marked(r))
            continue;
        // The rows deleted so far are gone on the server and in the grid; the others keep their
        // old numbers, since renumbering is skipped.
        if (!deletePriceTrackRow(r))
            return false;
        removeGridRow(r);
    }
    renumberRows();
    return true;
}

void TfrmQueryWareCustomerPrice::DeleteSelectedRows(bool ask)
{
    if (ask && !trackAsk(QStringLiteral("询问"), QStringLiteral("确信要删除所选择的价格跟踪吗？")))
        return;
    const QRect selection = MainGrid->Selection();
    TStringExGrid* link = MainGrid->LinkGrid();
    // The choice is stored per row before the first deletion, because the current row and the
    // selection can move as rows vanish, while link column 4 travels with its row. Padding rows
    // may be marked too, but deleteRowsWhere skips them.
    for (int r = 1; r < MainGrid->RowCount() && link; ++r) {
        const bool marked = MainGrid->GetRowSelected(r) || r == MainGrid->Row() || (r >= selection.top() && r <= selection.bottom());
        link->SetCells(4, r, marked ? QStringLiteral("True") : QStringLiteral("False"));
    }
    if (link)
        deleteRowsWhere([link](int r) { return link->Cells(4, r) == QLatin1String("True"); });
}

// Link column 1 matches goods, 2 partners. The match is on the beginning of the id, so 00001 also
// takes 0000100002. Only rows in the grid are reached; records the opening condition left out stay
// on the server.
void TfrmQueryWareCustomerPrice::DeleteRowsOf(int linkCol, const QString& idPrefix)
{
    deleteRowsWhere([&](int r) { return linkCell(linkCol, r).startsWith(idPrefix); });
}

namespace {
bool pickToDelete(QChar kind, ycb::TBaseRecord& chosen)
{
    ycb::TBaseArray picks;
    if (!SelectBasic(kind, QLatin1Char('0'), QString(), QStringLiteral("00000"), QString(), 0, 9, picks) || picks.isEmpty())
        return false;
    chosen = picks.first();
    // An empty id must not get through: every text starts with an empty one, so DeleteRowsOf would
    // delete the whole listing.
    return !chosen.SelfID.isEmpty();
}
QString orNone(const QString& s)
{
    return s.isEmpty() ? QStringLiteral("无") : s;
}
} // namespace

void TfrmQueryWareCustomerPrice::nSelectWareClick()
{
    ycb::TBaseRecord g;
    if (!pickToDelete(QLatin1Char('P'), g))
        return;
    // Both texts go into one arg call, which fills the places in a single pass, so a code that
    // happens to contain %2 is shown unchanged.
    if (trackAsk(QStringLiteral("询问"), QStringLiteral("确信要删除指定商品(编号:%1 全名:%2)的所有价格跟踪吗？")
                                         .arg(orNone(g.CodeName), orNone(g.LongName))))
        DeleteRowsOf(1, g.SelfID);
}

void TfrmQueryWareCustomerPrice::nSelectClientClick()
{
    ycb::TBaseRecord p;
    if (!pickToDelete(QLatin1Char('B'), p))
        return;
    if (trackAsk(QStringLiteral("询问"), QStringLiteral("确信要删除指定客户(编号:%1 全名:%2)的所有价格跟踪吗？")
                                         .arg(orNone(p.CodeName), orNone(p.LongName))))
        DeleteRowsOf(2, p.SelfID);
}

void TfrmQueryWareCustomerPrice::tbAddClick()
{
    tbWorkLogClick(ToolItem(QStringLiteral("tbAdd")));
    // Local ids, so an addition leaves the window's own filter as it was.
    QString ware, client, unit, wareName, clientName, unitName;
    if (!SelectCustomerPrice(ware, client, unit, wareName, clientName, unitName, 0))
        return;
    TClientDataSet& ds = SQLDataSet;
    int code = -1;
    try {
        // The rows to show are fetched before anything is added: if this step fails, the second
        // call is never made.
        code = PullPrepared(AttachToServer(ds), QStringLiteral("QueryProvider"), [&] {
            return ResultCode(CallServer(kSrvPreparePriceTrackRows, {GetUserID(), GetCompanyID(), ware, client, unit, 0}));
        });
    } catch (const std::exception&) {
        code = -1;
    }
    if (code != 0) {
        trackSay(QStringLiteral("错误"), QStringLiteral("数据库操作失败，请与开发商联系！"), QStringLiteral("error"));
        return;
    }
    int added = -1;
    try {
        added = ResultCode(CallServer(kSrvAddPriceTrackRows, {GetUserID(), GetCompanyID(), ware, client, unit, 0}));
    } catch (const std::exception&) {
        added = -1;
    }
    // The second result is a count or a failure: below 0 is reported, 0 means there is nothing to
    // show, and above 0 the fetched rows are appended.
    if (added < 0) {
        trackSay(QStringLiteral("错误"), QStringLiteral("数据库操作失败，请与开发商联系！"), QStringLiteral("error"));
        return;
    }
    if (added == 0 || !ds.Active())
        return;
    // Appending starts after the last numbered row, inside the padding: with 3 rows listed the
    // first new one becomes row 4.
    int row = RowTotal();
    MainGrid->SetRowCount(qMax(MainGrid->RowCount(), row + ds.RecordCount() + 2));
    for (ds.First(); !ds.Eof(); ds.Next())
        writeRow(++row, ds);
    MainGrid->SetRowCount(qMax(28, row + 2));
}

// The first row holds the headings by which cells are found. Rows whose goods cannot be found are
// skipped and not counted; the result is the number of rows written.
int TfrmQueryWareCustomerPrice::ImportTrackRows(const QList<QStringList>& rows)
{
    if (rows.isEmpty())
        return 0;
    const QStringList header = rows.first();
    const auto cell = [&header](const QStringList& row, const char* name) { return ImportCell(header, row, name); };
    int written = 0;
    for (int i = 1; i < rows.size(); ++i) {
        const QStringList& row = rows[i];
        const QString ware = FindImportGoods(cell(row, "商品条码"), cell(row, "商品编号"), cell(row, "商品名称"));
        QString client;
        if (ware.isEmpty())
            continue;
        const QString pcode = cell(row, "单位编号"), pname = cell(row, "单位全名");
        // The code decides when it finds a partner; the full name is looked up only when the code
        // is empty or unknown.
        if (pcode.isEmpty() || !ycb::FindSelfIDByCode(QStringLiteral("AAAAABY"), pcode, QLatin1Char('1'), client))
            client = pname.isEmpty() ? QString() : ycb::GetIDByLongName(QStringLiteral("AAAAABY"), pname);
        // Each row is stored by its own call, so when one fails the import stops and the rows
        // before it stay written.
        if (callPriceTrack(QStringLiteral("W"), ware, client, QString(), ParseFloat(cell(row, "最近进价")),
                           ParseFloat(cell(row, "最近售价")), ParseFloat(cell(row, "最近进货折扣")),
                           ParseFloat(cell(row, "最近销售折扣")))
            < 0)
            break;
        ++written;
    }
    return written;
}

void TfrmQueryWareCustomerPrice::tbCommitClick()
{
    QList<QStringList> rows;
    if (!AskImportWorkbook(this,
                           QStringLiteral("该操作会从Excel文件中导入新的价格跟踪到对应商品中，\r\n提示选择的Excel文件列头必须和当前表格中的列名相同。\r\n是否确定要执行该操作？"),
                           rows))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ImportTrackRows(rows);
    QApplication::restoreOverrideCursor();
}

TfrmQueryWareCustomerPrice* ShowWareCustomerPrice(int rightNo, const QString& goodsId, const QString& partnerId)
{
    QPointer<TfrmQueryWareCustomerPrice> w = new TfrmQueryWareCustomerPrice;
    // The ids must be set before ShowQuery, since AskQueryCondition reads them while the window
    // opens.
    w->WareID = goodsId;
    w->ClientID = partnerId;
    w->ShowQuery(rightNo, QString(), QString(), QStringLiteral("00000"));
    // A cancelled opening leaves the window either already deleted, and then w is null, or merely
    // not shown, and then it is closed here. The caller gets null in both cases.
    if (w && !w->isVisible()) {
        w->close();
        return nullptr;
    }
    return w;
}
