/*
 * Lists the sales quantity limits per goods and customer for the chosen bill kind, and lets the
 * user add, edit, delete and import them. Visible cells hold names and limits, while the link grid
 * beside them holds the goods and customer IDs that server calls need. LoadList fills both grids;
 * a filled row has a number in column 0, and the blank rows below are padding. Adding and
 * importing reload the list, whereas editing and deleting change the grid in place once the server
 * has agreed.
 */
#include "queries/statistics/uQueryWareSaleQtyLimit.h"

#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "core/login/LoginContext.h"
#include "core/lookup/RecordLookups.h"
#include "core/lookup/WareUtils.h"
#include "core/server/Calls.h"
#include "core/server/DataModule.h"
#include "core/util/NumberUtils.h"
#include "core/util/TextUtils.h"
#include "masterdata/select/uSelectBasic.h"
#include "queries/prices/PriceDialogs.h"
#include "queries/statistics/SalesReportsCommon.h"
#include "queries/statistics/uEditWareSaleQtyLimit.h"
#include "queries/statistics/uSelectWareSaleQtyLimit.h"
#include "queries/stock/StockReportCommon.h"

#include <QtCore/QPointer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolBar>

namespace {

// One server function serves the whole form; the operation letter in its third argument picks read
// (R), write (W), insert (I) or delete (D).
constexpr int kSrvWareSaleQtyLimit = 30044;
// LoadList uses link columns 1 and 2, so 4, the last of the five that LinkColCount allows, is free
// for the marks.
constexpr int kMarkCol = 4; // of the link grid, during a delete

struct LimitColumn {
    int col;
    const char* caption;
    const char* field;
};
// The numbers are a contract with tbEditClick, which reads and writes columns 10 to 15 by number
// and takes the names from 2 and 4. Moving a column means changing those places and the check
// column in DefineColumns.
const LimitColumn kLimitColumns[] = {
    {1, "单位编号", "BCodeName"},
    {2, "单位全名", "BLongName"},
    {3, "商品信息|商品编号", "PCodeName"},
    {4, "商品信息|商品全名", "PLongName"},
    {5, "商品信息|基本单位", "UnitName0"},
    {6, "商品信息|条码", "BarCode"},
    {7, "商品信息|规格", "Standard"},
    {8, "商品信息|型号", "WareType"},
    {9, "商品信息|产地", "ProducingArea"},
    {10, "销售限量|每单限量", "BillLimitQty"},
    {11, "销售限量|每日限量", "DayLimitQty"},
    {12, "销售限量|实名天数", "RealNameDay"},
    {13, "销售限量|实名限量", "RealNameQty"},
    {14, "销售限量|特价限量", "SpecPriceQty"},
    {15, "销售限量|使用实名限制", "UseRealName"},
};

// Insert and delete call callLimit without a Limits, so these defaults are what the server
// receives then: zeros and a false flag.
struct Limits {
    double bill = 0, day = 0, realName = 0, special = 0;
    int days = 0;
    bool flag = false;
};

// 30044; the result code (-1 when the call itself failed).
int callLimit(const char* op, int kind, const QString& ware, const QString& client, const Limits& v = {})
{
    // The arguments are positional: bill, day, days, realName, special, flag, which is not the
    // field order of Limits. A call that throws becomes -1, so callers can treat it like any
    // negative result code.
    try {
        return ResultCode(CallServer(kSrvWareSaleQtyLimit, {GetUserID(), GetCompanyID(), QString::fromLatin1(op), kind, ware, client, v.bill,
                                                            v.day, v.days, v.realName, v.special, v.flag, 0}));
    } catch (const std::exception&) {
        return -1;
    }
}

void say(const QString& caption, const QString& text, const QString& icon = QString())
{
    QString answer;
    ShowMessageForm(caption, text, QStringLiteral("myok"), answer, icon);
}

bool ask(const QString& caption, const QString& text)
{
    QString answer;
    ShowMessageForm(caption, text, QStringLiteral("myyesno"), answer, QStringLiteral("question"));
    return answer == QLatin1String("myok");
}

// -101 selects the query text; every other code, including the -1 of a call that threw, gets the
// write text.
QString failureText(int code)
{
    return code == -101 ? QStringLiteral("数据库查询数据失败，请再试一次！") : QStringLiteral("数据库写入数据失败，请再试一次！");
}

QString orNone(const QString& s)
{
    return s.isEmpty() ? QStringLiteral("无") : s;
}

} // namespace

// Builds the toolbar, the delete menu and the bill kind combo. The combo's activated signal fires
// for user choices and not for setCurrentIndex, so preselecting the sales kind causes no load.
TfrmQueryWareSaleQtyLimit::TfrmQueryWareSaleQtyLimit(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    setObjectName(QStringLiteral("frmQueryWareSaleQtyLimit"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("商品销售限量设置"));
    FormStyle = fsMDIChild;
    QueryOptions = qoAskCondition;
    UseToolItems(*this, {{"tbAdd", "增加", [this] { tbAddClick(); }},
                         {"tbEdit", "修改", [this] { tbEditClick(); }},
                         {"tbCommit", "导入", [this] { tbCommitClick(); }},
                         {"tbRefresh", nullptr, [this] { LoadData(); }},
                         {"tbExit", "退出", [this] { close(); }}});
    pmDelete = new QMenu(this);
    nSelectWare = pmDelete->addAction(QStringLiteral("指定商品"), this, [this] { nSelectWareClick(); });
    nSelectWare->setObjectName(QStringLiteral("nSelectWare"));
    nSelectClient = pmDelete->addAction(QStringLiteral("指定客户"), this, [this] { nSelectClientClick(); });
    nSelectClient->setObjectName(QStringLiteral("nSelectClient"));
    nSelectRow = pmDelete->addAction(QStringLiteral("当前选择行"), this, [this] { nSelectRowClick(); });
    nSelectRow->setObjectName(QStringLiteral("nSelectRow"));
    tbDeletePrice = new QAction(QStringLiteral("删除"), this);
    tbDeletePrice->setObjectName(QStringLiteral("tbDeletePrice"));
    tbDeletePrice->setMenu(pmDelete);
    TBToolbar1->insertAction(ToolItem(QStringLiteral("tbCommit")), tbDeletePrice);
    // A click on the button itself deletes the selected rows; its menu offers the wider deletes by
    // goods or by customer.
    connect(tbDeletePrice, &QAction::triggered, this, [this] { nSelectRowClick(); });
    lblBillType = new QLabel(QStringLiteral("单据类型："), pnlTitle);
    lblBillType->setObjectName(QStringLiteral("lblBillType"));
    cbxBillType = new QComboBox(pnlTitle);
    cbxBillType->setObjectName(QStringLiteral("cbxBillType"));
    cbxBillType->addItems({QStringLiteral("零售类单据"), QStringLiteral("销售类单据"), QStringLiteral("配送调拨单")});
    cbxBillType->setCurrentIndex(1);
    AddTitleWidget(*this, lblBillType);
    AddTitleWidget(*this, cbxBillType);
    connect(cbxBillType, &QComboBox::activated, this, [this] { LoadData(); });
    MainGrid->OnDblClick = [this](QObject*) { tbEditClick(); };
    OnGridKeys(*MainGrid, [this] { tbEditClick(); }, [this] { close(); });
    // A missing data module counts as offline. The list below also names tbDel and tbClear, which
    // this form does not set up, hence the null test in the loop.
    const bool offline = !DataModule1 || !DataModule1->IsOnline;
    for (QAction* a : {ToolItem(QStringLiteral("tbAdd")), ToolItem(QStringLiteral("tbEdit")), tbDeletePrice, ToolItem(QStringLiteral("tbDel")),
                       ToolItem(QStringLiteral("tbClear"))})
        if (a)
            a->setEnabled(!offline);
}

int TfrmQueryWareSaleQtyLimit::BillKind() const
{
    // currentIndex is -1 when nothing is selected; kind 0 is used then.
    return qMax(0, cbxBillType->currentIndex());
}

QString TfrmQueryWareSaleQtyLimit::linkCell(int col, int row) const
{
    const TStringExGrid* link = MainGrid->LinkGrid();
    return link ? link->Cells(col, row).trimmed() : QString();
}

// The count of 16 is the fifteen table columns plus column 0 with the row number. The base method
// is called after the column table and both counts are set.
void TfrmQueryWareSaleQtyLimit::DefineColumns()
{
    QueryTitle = QStringLiteral("商品销售限量设置");
    for (const LimitColumn& c : kLimitColumns) {
        ClearColumnDef(c.col);
        Columns[size_t(c.col)].ColCaption = QString::fromUtf8(c.caption);
    }
    Columns[15].ColControlType = ctCheck;
    DefColCount = 16;
    LinkColCount = 5;
    TfrmBaseQueryForm::DefineColumns();
}

// There is no condition to ask. The hook is used to switch on whole-row selection and a taller
// header, and true lets the query go on.
bool TfrmQueryWareSaleQtyLimit::AskQueryCondition()
{
    MainGrid->SetOptions(MainGrid->Options() + goRowSelect);
    MainGrid->SetHeaderHeight(36);
    return true;
}

// Answers true even after a failed read, since LoadList deals with that itself. Qt stacks override
// cursors, so this pair nests inside the one in tbCommitClick, and each set needs its own restore.
bool TfrmQueryWareSaleQtyLimit::LoadData()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    LoadList();
    QApplication::restoreOverrideCursor();
    return true;
}

// LoadList has already written the rows, so this reports their number and fills nothing.
int TfrmQueryWareSaleQtyLimit::FillGrid()
{
    return RowTotal();
}

// Counts rows with a number in column 0, leaving out padding: 10 records in a grid of 28 rows give
// 10.
int TfrmQueryWareSaleQtyLimit::RowTotal() const
{
    int n = 0;
    for (int r = 1; r < MainGrid->RowCount(); ++r)
        n += !MainGrid->Cells(0, r).isEmpty();
    return n;
}

void TfrmQueryWareSaleQtyLimit::LoadList()
{
    MainGrid->ClearAllRows();
    MainGrid->SetRowCount(28);
    int code = -1;
    try {
        code = PullPrepared(AttachToServer(QueryDataSet), QStringLiteral("QueryProvider"), [&] {
            return ResultCode(CallServer(kSrvWareSaleQtyLimit, {GetUserID(), GetCompanyID(), QStringLiteral("R"), BillKind(), WareID, QString(),
                                                                0, 0, 0, 0, 0, false, 0}));
        });
    } catch (const std::exception&) {
        code = -1;
    }
    // A failed read leaves the grid empty without a message.
    if (code < 0 || !QueryDataSet.Active())
        return;
    // Two more than the records covers the header and one blank row, with 28 as the floor: 10
    // records keep 28 rows, 40 records give 42.
    MainGrid->SetRowCount(qMax(28, QueryDataSet.RecordCount() + 2));
    TStringExGrid* link = MainGrid->LinkGrid();
    int row = 0;
    for (QueryDataSet.First(); !QueryDataSet.Eof(); QueryDataSet.Next()) {
        ++row;
        MainGrid->SetCells(0, row, QString::number(row));
        for (const LimitColumn& c : kLimitColumns) {
            const TField* f = QueryDataSet.FindField(QString::fromLatin1(c.field));
            MainGrid->SetGridCell(c.col, row, f ? f->AsString().trimmed() : QString());
        }
        // This text is for display; the link cell below keeps the customer ID as it was read, and
        // that ID goes back on edit and delete.
        if (MainGrid->GetGridCell(2, row).isEmpty())
            MainGrid->SetGridCell(2, row, QStringLiteral("所有客户"));
        if (link) {
            link->SetCells(1, row, QueryDataSet.FieldByName(QStringLiteral("WareId")).AsString().trimmed());
            link->SetCells(2, row, QueryDataSet.FieldByName(QStringLiteral("ClientID")).AsString().trimmed());
        }
    }
    QueryDataSet.Close();
}

void TfrmQueryWareSaleQtyLimit::OpenRow()
{
    tbEditClick();
}

// Takes the limits from the cells, lets the dialog change them, writes them and then updates the
// same row without a reload. The IDs come from the link cells, since the visible ones hold only
// codes and names.
void TfrmQueryWareSaleQtyLimit::tbEditClick()
{
    tbWorkLogClick(ToolItem(QStringLiteral("tbEdit")));
    const int row = MainGrid->Row();
    // Row 0 is the header, and a blank goods name in column 4 means a padding row.
    if (row < 1 || MainGrid->GetGridCell(4, row).trimmed().isEmpty()) {
        say(QStringLiteral("提示"), QStringLiteral("没有选择要编辑的条目！"));
        return;
    }
    const QString ware = linkCell(1, row), client = linkCell(2, row);
    Limits v;
    v.bill = ParseFloat(MainGrid->GetGridCell(10, row));
    v.day = ParseFloat(MainGrid->GetGridCell(11, row));
    v.days = ParseInt(MainGrid->GetGridCell(12, row));
    v.realName = ParseFloat(MainGrid->GetGridCell(13, row));
    v.special = ParseFloat(MainGrid->GetGridCell(14, row));
    v.flag = TextToBool(MainGrid->GetGridCell(15, row));
    if (!EditWareSaleQtyLimit(MainGrid->GetGridCell(2, row), MainGrid->GetGridCell(4, row), v.bill, v.day, v.days, v.realName, v.special,
                              v.flag))
        return;
    const int code = callLimit("W", BillKind(), ware, client, v);
    // Any refusal leaves the row as it was.
    if (code < 0) {
        say(QStringLiteral("提示信息"), failureText(code));
        return;
    }
    // The next edit reads its starting values from these cells, so they must hold text that
    // ParseFloat, ParseInt and TextToBool can read back.
    MainGrid->SetGridCell(10, row, RoundByKindText(3, v.bill));
    MainGrid->SetGridCell(11, row, RoundByKindText(3, v.day));
    MainGrid->SetGridCell(12, row, QString::number(v.days));
    MainGrid->SetGridCell(13, row, RoundByKindText(3, v.realName));
    MainGrid->SetGridCell(14, row, RoundByKindText(3, v.special));
    MainGrid->SetGridCell(15, row, BoolToText(v.flag));
}

// An insert stores the goods and customer pair with zero limits and the flag off; the limits are
// then entered through 修改. The reload brings in the codes, names and units of the new row.
void TfrmQueryWareSaleQtyLimit::tbAddClick()
{
    tbWorkLogClick(ToolItem(QStringLiteral("tbAdd")));
    QString ware, client, wareName, clientName;
    if (!SelectWareSaleQtyLimit(BillKind(), ware, client, wareName, clientName, false))
        return;
    if (callLimit("I", BillKind(), ware, client) < 0) {
        say(QStringLiteral("错误"), QStringLiteral("数据库操作失败，请与开发商联系！"), QStringLiteral("error"));
        return;
    }
    LoadData();
}

// The server is asked first, so a refused delete leaves the grid row in place. Any nonzero code
// answers false, which ends the walk in deleteRowsWhere.
bool TfrmQueryWareSaleQtyLimit::deleteRow(int row)
{
    const int code = callLimit("D", BillKind(), linkCell(1, row), linkCell(2, row));
    if (code == -101 || code == -103)
        say(QStringLiteral("错误"), failureText(code), QStringLiteral("error"));
    if (code != 0)
        return false;
    // The grid keeps its header and at least one row.
    if (RowTotal() <= 1 && MainGrid->RowCount() <= 2)
        MainGrid->SetRowCount(3);
    // The link grid's row goes with it.
    MainGrid->DeleteRow(row);
    if (MainGrid->RowCount() < 2)
        MainGrid->SetRowCount(2);
    return true;
}

// From the last row up: each numbered row that `marked` chooses is deleted on the server and from
// the grid; the first failure ends the walk, and only a completed walk renumbers.
bool TfrmQueryWareSaleQtyLimit::deleteRowsWhere(const std::function<bool(int row)>& marked)
{
    // The upward direction matters: deleting row 5 moves the rows from 6 on up by one, but those
    // have been visited, while rows 4 to 1 keep their places.
    for (int r = MainGrid->RowCount() - 1; r >= 1; --r) {
        if (MainGrid->Cells(0, r).isEmpty() || !marked(r))
            continue;
        if (!deleteRow(r))
            return false;
    }
    // A number in column 0 may carry this arrow. Renumbering keeps it: after row 3 is deleted, "7
    // ↓" becomes "6 ↓", and blank cells stay blank.
    const QString arrow = QStringLiteral(" ↓");
    for (int r = 1, n = 1; r < MainGrid->RowCount(); ++r) {
        const QString c = MainGrid->Cells(0, r);
        if (!c.isEmpty())
            MainGrid->SetCells(0, r, QString::number(n++) + (c.endsWith(arrow) ? arrow : QString()));
    }
    return true;
}

namespace {
// Takes the first pick. An empty ID is refused because the callers match by prefix, and an empty
// prefix would match every row.
bool pickToDelete(QChar kind, ycb::TBaseRecord& chosen)
{
    ycb::TBaseArray picks;
    if (!SelectBasic(kind, QLatin1Char('0'), QString(), QStringLiteral("00000"), QString(), 0, 9, picks) || picks.isEmpty())
        return false;
    chosen = picks.first();
    return !chosen.SelfID.isEmpty();
}
} // namespace

// The match is by prefix, so an ID of 00001 also takes rows of 0000100002. It covers the rows
// loaded in the grid, thus one bill kind.
void TfrmQueryWareSaleQtyLimit::nSelectWareClick()
{
    ycb::TBaseRecord g;
    if (!pickToDelete(QLatin1Char('P'), g))
        return;
    if (ask(QStringLiteral("询问"), QStringLiteral("确信要删除指定商品(编号:%1 全名:%2)的所有数据吗？").arg(orNone(g.CodeName), orNone(g.LongName))))
        deleteRowsWhere([&](int r) { return linkCell(1, r).startsWith(g.SelfID); });
}

// The same walk on the customer ID. A row whose stored ClientID is empty does not match, because
// the chosen ID is not empty.
void TfrmQueryWareSaleQtyLimit::nSelectClientClick()
{
    ycb::TBaseRecord p;
    if (!pickToDelete(QLatin1Char('B'), p))
        return;
    if (ask(QStringLiteral("询问"), QStringLiteral("确信要删除指定客户(编号:%1 全名:%2)的所有数据吗？").arg(orNone(p.CodeName), orNone(p.LongName))))
        deleteRowsWhere([&](int r) { return linkCell(2, r).startsWith(p.SelfID); });
}

void TfrmQueryWareSaleQtyLimit::nSelectRowClick()
{
    if (!ask(QStringLiteral("询问"), QStringLiteral("确信要删除所选择的商品销售限量设置吗？")))
        return;
    TStringExGrid* link = MainGrid->LinkGrid();
    if (!link)
        return;
    // All marks are set before the first delete, because removing rows can move the current row
    // and the selection. The marks stay with their rows, as the link grid loses the same row.
    const QRect selection = MainGrid->Selection();
    for (int r = 1; r < MainGrid->RowCount(); ++r) {
        const bool marked = MainGrid->GetRowSelected(r) || r == MainGrid->Row() || (r >= selection.top() && r <= selection.bottom());
        // Unmarked rows are written too, which clears marks left by a delete that stopped halfway.
        link->SetCells(kMarkCol, r, BoolToText(marked));
    }
    deleteRowsWhere([link](int r) { return link->Cells(kMarkCol, r) == QLatin1String("True"); });
}

// Writes the sheet row by row. Unknown goods skip their row, while a negative server code stops
// the loop; rows written before that stay stored and are counted.
int TfrmQueryWareSaleQtyLimit::ImportLimitRows(const QList<QStringList>& rows)
{
    int written = 0;
    if (!rows.isEmpty()) {
        const QStringList header = rows.first();
        const auto cell = [&header](const QStringList& row, const char* name) { return ImportCell(header, row, name); };
        for (int i = 1; i < rows.size(); ++i) {
            const QStringList& row = rows[i];
            const QString ware = FindImportGoods(cell(row, "条码"), cell(row, "商品编号"), cell(row, "商品名称"));
            if (ware.isEmpty())
                continue;
            QString client;
            const QString code = cell(row, "单位编号"), name = cell(row, "单位全名");
            // The code is tried first, and the full name serves when the code is blank or unknown.
            // With both blank the client ID goes out empty.
            if (code.isEmpty() || !ycb::FindSelfIDByCode(QStringLiteral("AAAAABY"), code, QLatin1Char('1'), client))
                client = name.isEmpty() ? QString() : ycb::GetIDByLongName(QStringLiteral("AAAAABY"), name);
            Limits v;
            v.bill = ParseFloat(cell(row, "每单限量"));
            v.day = ParseFloat(cell(row, "每日限量"));
            v.days = ParseInt(cell(row, "实名天数"));
            v.realName = ParseFloat(cell(row, "实名限量"));
            v.special = ParseFloat(cell(row, "特价限量"));
            // The exact text True switches the flag on; any other text, a blank cell included,
            // switches it off.
            v.flag = cell(row, "使用实名限制") == QLatin1String("True");
            if (callLimit("W", BillKind(), ware, client, v) < 0)
                break;
            ++written;
        }
    }
    LoadData();
    return written;
}

void TfrmQueryWareSaleQtyLimit::tbCommitClick()
{
    QList<QStringList> rows;
    if (!AskImportWorkbook(this,
                           QStringLiteral("该操作会从Excel文件中导入新的限量设置到对应商品中，\r\n提示选择的Excel文件列头必须和当前表格中的列名相同。\r\n是否确定要执行该操作？"),
                           rows, QStringLiteral("Microsof Excel 文件(*.xls);;Microsof Excel 2013(*.xlsx)")))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ImportLimitRows(rows);
    QApplication::restoreOverrideCursor();
}

TfrmQueryWareSaleQtyLimit* ShowWareSaleLimit(int rightNo, const QString& goodsId)
{
    // WareID is set before ShowQuery because the list read passes it to the server. The form
    // deletes itself on close, so the QPointer turns null if that happens during ShowQuery, and
    // the caller gets null.
    QPointer<TfrmQueryWareSaleQtyLimit> w = new TfrmQueryWareSaleQtyLimit;
    w->WareID = goodsId.trimmed();
    w->ShowQuery(rightNo, goodsId, QString(), QStringLiteral("00000"));
    return w;
}
