/*
 * Runs three stock alarm windows: one sets the upper and lower limits, one lists goods beyond them
 * and turns the list into a draft bill, one lists stock by shelf life. A Show function builds each
 * window, sets its fields, defines the columns, builds the grid, loads and only then fills.
 * Loading pulls a server result into QueryDataSet; filling copies it to MainGrid and writes the
 * goods id of each row to column 1 of the link grid. The toolbar handlers find the goods through
 * that id, so both grids must keep the same row numbers.
 */
#include "queries/alarms/StockAlarmWindows.h"

#include "bills/framework/BillFrameCalls.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "forms/gridutil/GridFunctions.h"
#include "core/login/AppInfo.h"
#include "core/login/LoginContext.h"
#include "core/login/Rights.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "core/login/WorkLog.h"
#include "core/lookup/BillTypes.h"
#include "core/server/Calls.h"
#include "core/server/DataModule.h"
#include "core/util/NumberUtils.h"
#include "masterdata/select/uSelectBasic.h"
#include "queries/alarms/AlarmDialogs.h"
#include "queries/alarms/AlarmMethods.h"
#include "queries/stock/StockReportCommon.h"
#include "queries/stock/uBasicInfoSearch.h"
#include "queries/stock/uQuerySingleWareAnaly.h"

#include <QtCore/QDateTime>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QColor>
#include <QtWidgets/QApplication>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QTreeWidget>

namespace {

using namespace alarmmethods;

// The form needs a variable for its answer, but with a single button there is nothing to decide,
// so the answer is dropped.
void stockAlarmSay(const QString& caption, const QString& text, const QString& icon = QString())
{
    QString answer;
    ShowMessageForm(caption, text, QStringLiteral("myok"), answer, icon);
}

// Only the answer "myok" counts as yes. Any other text, or an answer left empty, is a no, so the
// callers stop without changing anything.
bool stockAlarmAsk(const QString& text)
{
    QString answer;
    ShowMessageForm(QStringLiteral("提示"), text, QStringLiteral("myyesno"), answer, QStringLiteral("question"));
    return answer == QLatin1String("myok");
}

// Prepares with `call` and pulls into `ds`; the result code, -1 when the call failed.
int pullInto(TClientDataSet& ds, const QString& provider, const std::function<int()>& call)
{
    // An exception becomes -1 so that callers can treat a broken connection as one more result
    // code. What the other codes mean differs by method: the tree load wants 0, while the limit
    // alarm wants a positive code.
    try {
        return PullPrepared(AttachToServer(ds), provider, call);
    } catch (const std::exception&) {
        return -1;
    }
}

QString fieldText(const TClientDataSet& ds, const char* name)
{
    // A field that is absent from the result or null gives an empty text, so the grids show a
    // blank cell instead of failing.
    const TField* f = ds.FindField(QString::fromLatin1(name));
    return f && !f->IsNull() ? f->AsString() : QString();
}

double fieldNumber(const TClientDataSet& ds, const char* name)
{
    // A missing field counts as 0, which then takes part in the sums and roundings like a real
    // quantity.
    const TField* f = ds.FindField(QString::fromLatin1(name));
    return f ? f->AsFloat() : 0.0;
}

// A warehouse chosen from the list: its SelfID and name, or false.
bool pickWarehouse(QString& id, QString& name)
{
    // The outputs are written only after a successful choice, so a caller's values survive a
    // cancelled or empty selection.
    ycb::TBaseArray picks;
    if (!SelectBasic(QLatin1Char('K'), QLatin1Char('0'), QString(), QStringLiteral("00000"), QString(), 0, 16, picks)
        || picks.isEmpty())
        return false;
    id = picks.first().SelfID;
    name = picks.first().LongName;
    return true;
}

// 1011 with the limits; false after the message when the server refused them.
bool storeWarnLimits(const QString& goods, const QString& stock, double up, double down)
{
    // Starts as a failure, and only a code of exactly 0 reports success. Callers must not show the
    // new limits before this returns true. Goods and stock may also be "%", which tbAddClick uses
    // to address all of them at once.
    int code = -1;
    try {
        code = ResultCode(CallServer(kSrvSetWarnLimits, {GetUserID(), GetCompanyID(), goods, stock, up, down, 0}));
    } catch (const std::exception&) {
        code = -1;
    }
    if (code != 0)
        stockAlarmSay(QStringLiteral("错误"), QStringLiteral("不能进行数据库操作,请检查一下再试!"));
    return code == 0;
}

void setColumns(TfrmBaseQueryForm& w, const QString& title, std::initializer_list<std::pair<const char*, TDataTypePro>> columns,
                int linkColumns)
{
    // Columns are numbered from 1, because column 0 holds the row number. The counter ends one
    // past the last column, so DefColCount is the number of captions plus one: eight captions give
    // 9. Code that hides a trailing column has to reckon with this.
    w.QueryTitle = title;
    int i = 1;
    for (const auto& [caption, type] : columns) {
        w.ClearColumnDef(i);
        w.Columns[size_t(i)].ColCaption = QString::fromUtf8(caption);
        w.Columns[size_t(i)].ColDataType = type;
        ++i;
    }
    w.DefColCount = i;
    w.LinkColCount = linkColumns;
}

} // namespace

// ---- 商品数量报警设置 ---------------------------------------------------------------------------

TfrmQueryWareNumberWarnSetup::TfrmQueryWareNumberWarnSetup(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    setObjectName(QStringLiteral("frmQueryWareNumberWarnSetup"));
    // Closing the window also deletes it, so no pointer to it may be used after close() has taken
    // effect.
    setAttribute(Qt::WA_DeleteOnClose);
    FormStyle = fsMDIChild;
    QueryOptions = 0;
    // This hidden grid holds the whole loaded tree with its limits. Moving between classes only
    // copies rows from it to MainGrid and needs no further server call.
    GridTemp = new TStringExGrid(this);
    GridTemp->hide();
    lblStock = new QLabel(QStringLiteral("___________"), pnlTitle);
    lblStock->setObjectName(QStringLiteral("lblStock"));
    if (auto* l = qobject_cast<QBoxLayout*>(pnlTitle->layout())) {
        l->addWidget(new QLabel(QStringLiteral("当前仓库："), pnlTitle));
        l->addWidget(lblStock);
    }
    auto* select = new QAction(this);
    select->setObjectName(QStringLiteral("tbSelect"));
    // The new action is placed in front of tbEdit, and it is connected by hand below because it is
    // not among the items given to UseToolItems.
    TBToolbar1->insertAction(ToolItem(QStringLiteral("tbEdit")), select);
    UseToolItems(*this, {{"tbAdd", "统一设置", [this] { tbAddClick(); }},
                         {"tbEdit", "修改设置", [this] { tbEditClick(true); }},
                         {"tbStock", nullptr, [this] { tbStockClick(); }},
                         {"tbQuery", nullptr, [this] { tbQueryClick(); }}});
    select->setText(QStringLiteral("打开"));
    connect(select, &QAction::triggered, this, [this] { tbSelectClick(); });
    // Offline the limits are not the workstation's to change.
    const bool offline = !DataModule1 || !DataModule1->IsOnline;
    for (const char* name : {"tbAdd", "tbEdit", "tbDel"})
        if (QAction* a = ToolItem(QLatin1String(name)))
            a->setEnabled(!offline);
    // The tree may have no current item when the timer fires, so the selection is tested before
    // its record is read.
    connect(TimerTree, &QTimer::timeout, this, [this] {
        if (TreeView->currentItem())
            ShowClass(TreeRecord(TreeView->currentItem()).SelfID);
    });
    setColumns(*this, QStringLiteral("商品数量报警设置"),
               {{"商品编号", dpString}, {"商品名称", dpString}, {"库存上限", dpQuantity}, {"库存下限", dpQuantity},
                {"规格", dpString}, {"型号", dpString}, {"产地", dpString}, {"生产企业", dpString}},
               2);
}

TfrmQueryWareNumberWarnSetup::~TfrmQueryWareNumberWarnSetup() = default;

QString TfrmQueryWareNumberWarnSetup::linkSelf(int row) const
{
    // Filler rows below the goods have no id in the link grid and give an empty text, which the
    // handlers take as "no goods on this row".
    const TStringExGrid* link = MainGrid->LinkGrid();
    return link ? link->Cells(1, row).trimmed() : QString();
}

int TfrmQueryWareNumberWarnSetup::tempRowOf(const QString& selfId) const
{
    // Row 0 is the header, so the search starts at 1 and a hit is always positive. Callers test
    // for a value above 0, which also rules out the -1 of a miss.
    for (int r = 1; r < GridTemp->RowCount(); ++r)
        if (GridTemp->Cells(3, r) == selfId)
            return r;
    return -1;
}

bool TfrmQueryWareNumberWarnSetup::LoadWarehouse(const QString& pattern)
{
    TClientDataSet tree;
    // The arguments are positional: the eight search texts stand between the fixed values and
    // FocusID. They are empty until a search is made and then stay in force for later loads,
    // including those after a change of warehouse.
    QVariantList args{GetUserID(), GetCompanyID(), QStringLiteral("00000"), QStringLiteral("AAAAAFT"), 0};
    for (const QString& s : Search)
        args << s;
    args << FocusID << 0;
    if (pullInto(tree, QStringLiteral("BasicProvider"), [&] { return ResultCode(CallServer(kSrvLoadBasicTreeList, args)); }) != 0) {
        stockAlarmSay(QStringLiteral("错误"), QStringLiteral("系统提取数据失败，可能是服务器连接上的问题！"), QStringLiteral("stop"));
        return false;
    }
    // The old filter and rows are dropped before the pull, so that nothing from the previous
    // warehouse mixes with the new limits.
    QueryDataSet.SetFilter(QString());
    QueryDataSet.Close();
    if (pullInto(QueryDataSet, QStringLiteral("QueryProvider"), [&] {
            return ResultCode(CallServer(kSrvLoadWarnLimits, {GetUserID(), GetCompanyID(), QStringLiteral("00000"), pattern, 0}));
        })
        > 0) {
        stockAlarmSay(QStringLiteral("错误"), QStringLiteral("对不起，系统提取数据失败！"), QStringLiteral("stop"));
        return false;
    }
    // Joins the goods tree with the limits into GridTemp. ShowClass later reads the upper limit
    // from column 18 and the lower one from column 19, so the order of the two field names
    // matters.
    ycb::FillBasicTreeGrid(QLatin1Char('P'), tree, QueryDataSet, *GridTemp, 2,
                           {QStringLiteral("WarningUp"), QStringLiteral("WarningDown")}, 0, false);
    // Only the label for all warehouses is set here, as the pattern carries no name. For a single
    // warehouse the caller sets the label after the load.
    if (pattern == QLatin1String("%%") || pattern == QLatin1String("%"))
        lblStock->setText(QStringLiteral("全部仓库"));
    return true;
}

// Rebuilds MainGrid from GridTemp, so LoadWarehouse must have run first. With a class id it lists
// the direct children of that class, subclasses included; with an empty id it lists the goods of
// all classes in one flat list.
void TfrmQueryWareNumberWarnSetup::ShowClass(const QString& classId)
{
    MainGrid->ClearAllRows();
    TStringExGrid* link = MainGrid->LinkGrid();
    int n = 0;
    for (int r = 1; r < GridTemp->RowCount(); ++r) {
        const QString self = GridTemp->Cells(3, r);
        if (self.isEmpty())
            continue;
        const bool isClass = GridTemp->Cells(5, r).toInt() > 0;
        // Column 5 above 0 marks a class and column 6 holds the parent id. For "00001" only rows
        // with the parent "00001" stay; for an empty id the classes themselves are skipped and all
        // goods stay.
        if (classId.isEmpty() ? isClass : GridTemp->Cells(6, r) != classId)
            continue;
        // Grows the grid before the row is written and keeps one spare row. With 27 rows filled
        // and 28 present, 28 <= 29 holds, so the count becomes 30 and row 28 can be used.
        if (MainGrid->RowCount() <= n + 2)
            MainGrid->SetRowCount(n + 3);
        ++n;
        MainGrid->SetCells(0, n, QString::number(n) + (isClass ? QStringLiteral(" ↓") : QString()));
        // Each pair is a MainGrid column and the GridTemp column it is copied from; the limits in
        // columns 3 and 4 are left out because they need rounding.
        const std::pair<int, int> cells[] = {{1, 1}, {2, 2}, {5, 9}, {6, 10}, {7, 11}, {8, 12}};
        for (const auto& [col, temp] : cells)
            MainGrid->SetGridCell(col, n, GridTemp->Cells(temp, r));
        MainGrid->SetGridCell(3, n, RoundByKindText(1, ParseFloat(GridTemp->Cells(18, r))));
        MainGrid->SetGridCell(4, n, RoundByKindText(1, ParseFloat(GridTemp->Cells(19, r))));
        if (link)
            link->SetCells(1, n, self);
    }
    // Cuts the spare rows off again but keeps at least 28, so a short list still fills the window.
    MainGrid->SetRowCount(qMax(28, n + 1));
    // The flat list leaves CurClass alone, so a later reload or a step up still starts from the
    // last class that was opened.
    if (!classId.isEmpty()) {
        CurClass = classId;
        FindTreeNode(classId, QStringLiteral("SelfID"));
    }
}

void TfrmQueryWareNumberWarnSetup::tbSelectClick()
{
    const int row = MainGrid->Row();
    const QString self = linkSelf(row);
    if (self.isEmpty())
        return;
    // A class is opened and goods are edited. The false tells tbEditClick that the call did not
    // come from its button, which matters only for the question about whole classes.
    const int temp = tempRowOf(self);
    if (temp > 0 && GridTemp->Cells(5, temp).toInt() > 0)
        ShowClass(self);
    else
        tbEditClick(false);
}

void TfrmQueryWareNumberWarnSetup::OpenRow() { tbSelectClick(); }
void TfrmQueryWareNumberWarnSetup::ClassUp() { GoUp(); }

void TfrmQueryWareNumberWarnSetup::GoUp()
{
    if (CurClass.isEmpty() || CurClass == QLatin1String("00000")) {
        close();
        return;
    }
    // Ids grow by five characters per level, so cutting the last five gives the parent:
    // "0000100002" leads to "00001". An id of five characters leads to the root "00000", and going
    // up from the root closes the window.
    ShowClass(CurClass.size() <= 5 ? QStringLiteral("00000") : CurClass.left(CurClass.size() - 5));
}

void TfrmQueryWareNumberWarnSetup::tbEditClick(bool fromButton)
{
    tbWorkLogClick(ToolItem(QStringLiteral("tbEdit")));
    const int row = MainGrid->Row();
    const QString self = linkSelf(row);
    if (self.isEmpty())
        return;
    const int temp = tempRowOf(self);
    const bool isClass = temp > 0 && GridTemp->Cells(5, temp).toInt() > 0;
    // A class starts the dialog at 0 and 0, because it has no single pair of limits to propose;
    // goods start with the values of their row.
    double up = 0, down = 0;
    if (isClass) {
        if (fromButton && !stockAlarmAsk(QStringLiteral("是否对某类商品设置库存上下限？")))
            return;
    } else {
        up = ParseFloat(MainGrid->GetGridCell(3, row));
        down = ParseFloat(MainGrid->GetGridCell(4, row));
    }
    if (!EditUpperAndLower(lblStock->text() + QStringLiteral("报警设置"), up, down))
        return;
    // The grid is touched only after the server accepted the limits, so a refused change leaves
    // the old numbers visible.
    if (!storeWarnLimits(self, StockID, up, down))
        return;
    MainGrid->SetGridCell(3, row, RoundByKindText(1, up));
    MainGrid->SetGridCell(4, row, RoundByKindText(1, down));
}

void TfrmQueryWareNumberWarnSetup::tbAddClick()
{
    tbWorkLogClick(ToolItem(QStringLiteral("tbAdd")));
    if (!stockAlarmAsk(QStringLiteral("是否对所有仓库的所有商品设置统一的库存上下限，\r统一设置会覆盖所有的单个商品设置，请谨慎使用。\r是否继续设置？")))
        return;
    // The limits of the current row are merely the proposal in the dialog. What is stored applies
    // to all goods in all warehouses, whichever row was selected.
    const int row = MainGrid->Row();
    double up = ParseFloat(MainGrid->GetGridCell(3, row)), down = ParseFloat(MainGrid->GetGridCell(4, row));
    if (!EditUpperAndLower(lblStock->text() + QStringLiteral("报警设置"), up, down))
        return;
    if (!storeWarnLimits(QStringLiteral("%"), QStringLiteral("%"), up, down))
        return;
    // The change touches every row, so the data is loaded again instead of patching cells. An
    // empty StockID and the root "00000" both stand for all warehouses and become the pattern
    // "%%".
    if (LoadWarehouse(StockID.isEmpty() || StockID == QLatin1String("00000") ? QStringLiteral("%%") : StockID))
        ShowClass(CurClass);
}

void TfrmQueryWareNumberWarnSetup::tbStockClick()
{
    QString id, name;
    if (!pickWarehouse(id, name))
        return;
    const QString pattern = id == QLatin1String("00000") ? QStringLiteral("%%") : id;
    // StockID is replaced only after a successful load, so a failed one keeps the former warehouse
    // for later edits.
    if (!LoadWarehouse(pattern))
        return;
    ShowClass(CurClass);
    // Must follow LoadWarehouse, which overwrites the label when all warehouses are loaded.
    lblStock->setText(name);
    StockID = id;
}

void TfrmQueryWareNumberWarnSetup::tbQueryClick()
{
    // The search box receives the stored texts by reference, so it works directly on the values
    // that LoadWarehouse sends.
    std::array<QString, 8>& s = Search;
    if (!ShowStockSearchBox(QLatin1Char('P'), s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7], false))
        return;
    Searched = true;
    // Hits can lie in different classes, so the result is shown as the flat list of goods instead
    // of the current class.
    if (LoadWarehouse(StockID.isEmpty() || StockID == QLatin1String("00000") ? QStringLiteral("%%") : StockID))
        ShowClass(QString());
}

TfrmQueryWareNumberWarnSetup* ShowWareWarnSetup(int rightNo, const QString& focusId)
{
    // FocusID has to be set before LoadWarehouse, which sends it, and GridTemp has to be filled
    // before ShowClass reads it. If the load fails, the window is closed unseen and the caller
    // gets null.
    QPointer<TfrmQueryWareNumberWarnSetup> w = new TfrmQueryWareNumberWarnSetup;
    w->RightNo = rightNo;
    w->FocusID = focusId;
    w->DefineColumns();
    w->BuildGrid();
    w->LoadClassTree(QStringLiteral("00000"), QLatin1Char('P'), QString());
    if (!w->LoadWarehouse(QStringLiteral("%%"))) {
        w->close();
        return nullptr;
    }
    w->ShowClass(QStringLiteral("00000"));
    w->ShowForm();
    return w;
}

// ---- 库存商品上限/下限报警 -----------------------------------------------------------------------

TfrmQueryStockWarning::TfrmQueryStockWarning(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    setObjectName(QStringLiteral("frmQueryStockWarning"));
    setAttribute(Qt::WA_DeleteOnClose);
    FormStyle = fsMDIChild;
    QueryOptions = qoCloseOnLoadFail;
    lblStock = new QLabel(pnlTitle);
    lblStock->setObjectName(QStringLiteral("lblStock"));
    if (auto* l = qobject_cast<QBoxLayout*>(pnlTitle->layout())) {
        l->addWidget(new QLabel(QStringLiteral("当前仓库："), pnlTitle));
        l->addWidget(lblStock);
    }
    UseToolItems(*this, {{"tbEdit", "修改数量", [this] { tbEditClick(); }},
                         {"tbStock", nullptr, [this] { tbStockClick(); }},
                         {"tbDraft", "生成草稿", [this] { tbDraftClick(); }},
                         {"tbAnalyse", "单品分析", [this] { tbAnalyseClick(); }}});
    // A double click on a row changes the proposed quantity, the same as the toolbar button.
    MainGrid->OnDblClick = [this](QObject*) { tbEditClick(); };
}

void TfrmQueryStockWarning::DefineColumns()
{
    // Side picks the title, 0 for the upper and 1 for the lower limit, so it must be set before
    // this runs.
    const bool pharmacy = AppInfo().IndustryCode == QLatin1String("YY") || AppInfo().IndustryCode == QLatin1String("YX");
    setColumns(*this, Side == 0 ? QStringLiteral("库存商品上限报警") : QStringLiteral("库存商品下限报警"),
               {{"商品编号", dpString}, {"商品名称", dpString}, {"数量|库存数量", dpQuantity}, {"数量|库存上限", dpQuantity},
                {"数量|库存下限", dpQuantity}, {"数量|调整数量", dpQuantity}, {"规格", dpString}, {"型号", dpString},
                {"产地", dpString}, {"批准文号", dpString}},
               2);
    // Ten captions give a DefColCount of 11; setting it to 10 drops the last column, the approval
    // number, outside the pharmacy trades. FillGrid tests for more than 10 to know whether the
    // column exists.
    if (!pharmacy)
        DefColCount = 10;
    TfrmBaseQueryForm::DefineColumns();
}

bool TfrmQueryStockWarning::LoadData()
{
    TfrmBaseQueryForm::LoadData();
    QueryDataSet.Close();
    QueryDataSet.Params.Clear();
    const int code = pullInto(QueryDataSet, QStringLiteral("QueryProvider"), [&] {
        return ResultCode(CallServer(kSrvStockLimitAlarm, {GetUserID(), GetCompanyID(), StockID, Side, 0}));
    });
    // Here a positive code means that there are rows. Both 0 and the -1 of a failed call end with
    // the same message and false, and callers must then not fill the grid.
    if (code <= 0) {
        stockAlarmSay(QStringLiteral("错误"), QStringLiteral("对不起，没有商品到达上下限！"), QStringLiteral("stop"));
        return false;
    }
    if (StockID.isEmpty() || StockID == QLatin1String("%"))
        lblStock->setText(QStringLiteral("全部仓库"));
    return true;
}

int TfrmQueryStockWarning::FillGrid()
{
    ApplyGridFilter();
    MainGrid->ClearAllRows();
    TStringExGrid* link = MainGrid->LinkGrid();
    int n = 0;
    if (QueryDataSet.Active())
        for (QueryDataSet.First(); !QueryDataSet.Eof(); QueryDataSet.Next()) {
            if (MainGrid->RowCount() <= n + 2)
                MainGrid->SetRowCount(n + 3);
            ++n;
            // These two numbers give the proposal in column 6. With an upper limit of 100, a stock
            // of 15 on the lower side proposes 100 - 15 = 85 to bring in, and a stock of 130 on
            // the upper side proposes 130 - 100 = 30 to move out.
            const double qty = fieldNumber(QueryDataSet, "Quantity"), up = fieldNumber(QueryDataSet, "WarningUp");
            MainGrid->SetCells(0, n, QString::number(n));
            MainGrid->SetGridCell(1, n, fieldText(QueryDataSet, "CodeName"));
            MainGrid->SetGridCell(2, n, fieldText(QueryDataSet, "LongName"));
            MainGrid->SetGridCell(3, n, RoundByKindText(1, qty));
            MainGrid->SetGridCell(4, n, RoundByKindText(1, up));
            MainGrid->SetGridCell(5, n, RoundByKindText(1, fieldNumber(QueryDataSet, "WarningDown")));
            // Below the lower limit the proposal fills up to the upper limit.
            MainGrid->SetGridCell(6, n, RoundByKindText(1, Side == 1 ? up - qty : qty - up));
            MainGrid->SetGridCell(7, n, fieldText(QueryDataSet, "Standard"));
            MainGrid->SetGridCell(8, n, fieldText(QueryDataSet, "Waretype"));
            MainGrid->SetGridCell(9, n, fieldText(QueryDataSet, "ProducingArea"));
            if (DefColCount > 10)
                MainGrid->SetGridCell(10, n, fieldText(QueryDataSet, "PermitCode"));
            if (link)
                link->SetCells(1, n, fieldText(QueryDataSet, "SelfID"));
        }
    MainGrid->SetRowCount(qMax(25, n + 1));
    // The analysis needs goods on the current row, so an empty id switches the button off.
    if (QAction* a = ToolItem(QStringLiteral("tbAnalyse")))
        a->setEnabled(!MainGrid->LinkGrid() || !MainGrid->LinkGrid()->Cells(1, MainGrid->Row()).isEmpty());
    return n;
}

void TfrmQueryStockWarning::tbEditClick()
{
    tbWorkLogClick(ToolItem(QStringLiteral("tbEdit")));
    const int row = MainGrid->Row();
    const TStringExGrid* link = MainGrid->LinkGrid();
    if (!link || link->Cells(1, row).isEmpty())
        return;
    // The new quantity lives only in the grid until tbDraftClick reads it from there; a reload
    // replaces it with the computed proposal.
    double q = ParseFloat(MainGrid->GetGridCell(6, row));
    if (EditAdjustQuantity(q))
        MainGrid->SetGridCell(6, row, RoundByKindText(1, q));
}

void TfrmQueryStockWarning::tbStockClick()
{
    QString id, name;
    if (!pickWarehouse(id, name))
        return;
    // LoadData takes the warehouse from StockID, so the new id has to be in place before the call.
    // If nothing is found the old id returns, and the grid is emptied.
    const QString previous = StockID;
    StockID = id;
    if (!LoadData()) {
        StockID = previous;
        MainGrid->ClearAllRows();
        return;
    }
    FillGrid();
    lblStock->setText(name);
}

void TfrmQueryStockWarning::tbAnalyseClick()
{
    const TStringExGrid* link = MainGrid->LinkGrid();
    const QString self = link ? link->Cells(1, MainGrid->Row()) : QString();
    // The goods are tested first, so an empty row does not raise the question of rights.
    if (!self.isEmpty() && CheckRight(439, 1, true))
        ShowSingleWareAnalyse(439, self, GetCompanyID());
}

// Saves a draft bill from the grid, first the header and then a line per row. Returns the bill id,
// or 0 when the list is empty, the choice is cancelled or the header fails.
int TfrmQueryStockWarning::tbDraftClick()
{
    const TStringExGrid* link = MainGrid->LinkGrid();
    if (MainGrid->GetGridCell(2, 1).isEmpty() || !link)
        return 0;
    int kind = 0;
    if (!ChooseDraftKind(Side == 0 ? QStringLiteral("UP") : QStringLiteral("Down"), kind))
        return 0;
    // Kind 1, the purchase receipt, becomes bill type 112, and the transfer becomes 136.
    const int billType = kind == 1 ? 112 : 136;
    // All warehouses cannot be the place of a bill, so "00000" becomes empty. For the lower limit
    // the warehouse receives the goods, for the upper limit it gives them out; the opposite side
    // stays empty.
    const QString stock = StockID == QLatin1String("00000") ? QString() : StockID;
    const QString inStock = Side == 1 ? stock : QString(), outStock = Side == 0 ? stock : QString();
    const QString date = GetBusinessDate().toString(Qt::ISODate);
    QString number;
    // A number is made now only if option 13 is on and the two parameters are not 1 and 2
    // together. With 1 and 2, or with the option off, the draft is saved with an empty number.
    if (SysOption(13)
        && !(GetSysParam(QStringLiteral("BillNumberNewBill"), QStringLiteral("0")).toInt() == 1
             && GetSysParam(QStringLiteral("BillNumberEffect"), QStringLiteral("0")).toInt() == 2)) {
        const QString prefix = ycb::bills::frame::BillNumberPrefix();
        const int counter = ycb::bills::frame::LastBillCounter(prefix, billType);
        number = ycb::FormatBillNumber(counter, ycb::bills::frame::BillNumberFormat(billType), GetBusinessDate().startOfDay());
    }
    // The server reads these values by position, so a value must not be inserted, removed or moved
    // without changing the method on the other side.
    QVariantList m{GetUserID(), GetCompanyID(), 0, date, number, 0, billType, QString(), QStringLiteral("0"), QString(),
                   QString(), QString(), inStock, outStock, QStringLiteral("F"), QString(), 0, QString(), GetUserID(), 1,
                   QStringLiteral("F"), 0, 0, QString(), 0, QString(), 0, false, false, 0, 0, QString(), QString(), QString(),
                   0, 0, QString(), 0, QString(), 0, 0, 0, 0, 0, 0, 0, 0, 0, QString(), QString(), 0, GetShopID(),
                   QString(), 0, QString(), QString(), 0, 0, 0, 0};
    int billId = -1;
    try {
        billId = ResultCode(CallServer(kSrvSaveBillMaster, m));
    } catch (const std::exception&) {
        billId = -1;
    }
    // The lines need the id of the header, so nothing more is sent when it could not be saved.
    if (billId < 0) {
        stockAlarmSay(QStringLiteral("错误"), QStringLiteral("系统操作数据失败，可能是服务器连接上的问题！"), QStringLiteral("stop"));
        return 0;
    }
    // FillGrid packs the goods from row 1 without gaps, so the first row lacking a quantity or an
    // id ends the list.
    for (int r = 1; r < MainGrid->RowCount(); ++r) {
        const QString adjust = MainGrid->GetGridCell(6, r), ware = link->Cells(1, r);
        if (adjust.trimmed().isEmpty() || ware.isEmpty())
            break;
        // Again positional: these are values 1 to 12, with the goods at 9 and the quantity at 12.
        // The loops below count on in the same numbering, so 13 to 18 are zeros, the mixed runs
        // cover 19 to 42, and the last value is number 72.
        QVariantList l{GetUserID(), GetCompanyID(), billId, QString(), QString(), QString(), inStock, QStringLiteral("0"),
                       ware, QString(), QString(), ParseFloat(adjust)};
        for (int i = 13; i <= 18; ++i)
            l << 0;
        l << QString() << 0 << 0 << 0 << QString() << QString() << QString() << QString() << 0 << 0 << QString() << date
          << 1001 << 0 << 0 << 0 << 0 << QString() << 1 << billType << 0 << 0 << QString() << 1;
        for (int i = 43; i <= 55; ++i)
            l << 0;
        for (int i = 56; i <= 59; ++i)
            l << QString();
        for (int i = 60; i <= 66; ++i)
            l << 0;
        l << QString() << 0 << QString() << QString() << 0 << 0;
        int second = -1;
        try {
            // The outcome of a line is the last value of the reply, not the result code that the
            // header uses.
            const QVariantList out = CallServer(kSrvSaveBillLine, l);
            second = out.value(out.size() - 1).toInt();
        } catch (const std::exception&) {
            second = -1;
        }
        // A failed line is reported with its row number and the loop goes on, so the other goods
        // still reach the draft.
        if (second < 0)
            stockAlarmSay(QStringLiteral("错误"), QStringLiteral("系统添加商品信息时，在第") + QString::number(r) + QStringLiteral("行出错！"),
                          QStringLiteral("stop"));
    }
    stockAlarmSay(QStringLiteral("提示信息"), QStringLiteral("草稿单据已生成完毕，您可以到草稿\r中略作修改即可过账!"));
    return billId;
}

TfrmQueryStockWarning* ShowStockWarning(int rightNo, QChar warehouseMode, int side, const QString& goodsId)
{
    QPointer<TfrmQueryStockWarning> w = new TfrmQueryStockWarning;
    w->RightNo = rightNo;
    w->Side = side;
    // An empty goods id and "0" both mean no filter; otherwise the list is narrowed to that one
    // SelfID when the grid is filled.
    w->FilterField = goodsId.isEmpty() || goodsId == QLatin1String("0") ? QString() : QStringLiteral("SelfID");
    w->FilterValue = w->FilterField.isEmpty() ? QString() : goodsId;
    w->FilterDataSet = &w->QueryDataSet;
    w->DefineColumns();
    w->BuildGrid();
    // Mode 'C' asks for the warehouse before anything is loaded, and a cancel there closes the
    // window. In the other modes StockID stays as it is and the label names all warehouses.
    if (warehouseMode == QLatin1Char('C')) {
        QString id, name;
        if (!pickWarehouse(id, name)) {
            w->close();
            return nullptr;
        }
        w->StockID = id;
        w->lblStock->setText(name);
    } else {
        w->lblStock->setText(QStringLiteral("全部仓库"));
    }
    if (!w->LoadData()) {
        w->close();
        return nullptr;
    }
    w->FillGrid();
    w->ShowForm();
    return w;
}

// ---- 商品保质期查询 ----------------------------------------------------------------------------

TfrmQueryWareGoodMassDate::TfrmQueryWareGoodMassDate(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    setObjectName(QStringLiteral("frmQueryWareGoodMassDate"));
    setAttribute(Qt::WA_DeleteOnClose);
    FormStyle = fsMDIChild;
    QueryOptions = 0;
    Label3 = new QLabel(pnlTitle);
    Label4 = new QLabel(pnlTitle);
    Label4->hide();
    cbxShowMode = new QComboBox(pnlTitle);
    cbxShowMode->setObjectName(QStringLiteral("cbxShowMode"));
    // The index of the entry is sent to the server as the filter, so the order is part of the
    // call: 0 all, 1 near expiry, 2 expired.
    cbxShowMode->addItems({QStringLiteral("显示所有"), QStringLiteral("显示近效期"), QStringLiteral("显示已过期")});
    // Set before the signal is connected, so that the default does not start a load while the
    // window is still being built.
    cbxShowMode->setCurrentIndex(1);
    if (auto* l = qobject_cast<QBoxLayout*>(pnlTitle->layout())) {
        l->addWidget(new QLabel(QStringLiteral("仓库全名："), pnlTitle));
        l->addWidget(Label3);
        l->addWidget(Label4);
        l->addWidget(new QLabel(QStringLiteral("过滤："), pnlTitle));
        l->addWidget(cbxShowMode);
        // The legend repeats the row colours of FillGrid; a colour changed in one place must be
        // changed in the other.
        for (const auto& [color, text] : {std::pair{QColor(255, 0, 0), "已过期"}, std::pair{QColor(255, 203, 151), "近效期"},
                                          std::pair{QColor(209, 255, 164), "安全"}}) {
            auto* legend = new QLabel(QString::fromUtf8(text), pnlTitle);
            legend->setStyleSheet(QStringLiteral("background-color: %1").arg(color.name()));
            l->addWidget(legend);
        }
    }
    UseToolItems(*this, {{"tbSelect", "查询条件", [this] { tbSelectClick(); }}});
    // If the toolbar has no tbSelect after the call above, the action is created and placed in
    // front of tbExit, so the conditions can be reached either way.
    if (!ToolItem(QStringLiteral("tbSelect"))) {
        auto* select = new QAction(QStringLiteral("查询条件"), this);
        select->setObjectName(QStringLiteral("tbSelect"));
        TBToolbar1->insertAction(ToolItem(QStringLiteral("tbExit")), select);
        connect(select, &QAction::triggered, this, [this] { tbSelectClick(); });
    }
    connect(cbxShowMode, &QComboBox::currentIndexChanged, this, [this] {
        if (LoadData())
            FillGrid();
    });
}

void TfrmQueryWareGoodMassDate::DefineColumns()
{
    // The business date is stored once and used both for the title and for the query. This
    // therefore has to run before LoadData.
    Today = GetBusinessDate().toString(Qt::ISODate);
    setColumns(*this, QStringLiteral("库存商品保质期查询【当前日期：") + Today + QStringLiteral("】"),
               {{"商品编号", dpString}, {"商品名称", dpString}, {"规格", dpString}, {"型号", dpString}, {"产地", dpString},
                {"仓库名称", dpString}, {"库存数量", dpQuantity}, {"成本单价", dpPrice}, {"保质天数", dpString},
                {"批号", dpString}, {"生产日期", dpString}, {"到期日期", dpString}},
               3);
    TfrmBaseQueryForm::DefineColumns();
}

bool TfrmQueryWareGoodMassDate::AskQueryCondition()
{
    // The dialog gets the members by reference and so opens with the current conditions. They are
    // used by the next LoadData; nothing is loaded here.
    if (!EditWarnDays(Mode, StockID, StockName, WarnDays))
        return false;
    Label3->setText(StockName);
    Label4->setText(QStringLiteral("提前报警天数：%1天").arg(WarnDays));
    return true;
}

bool TfrmQueryWareGoodMassDate::LoadData()
{
    TfrmBaseQueryForm::LoadData();
    QueryDataSet.Close();
    const int code = pullInto(QueryDataSet, QStringLiteral("QueryProvider"), [&] {
        return ResultCode(CallServer(kSrvShelfLifeStock, {GetUserID(), GetCompanyID(), cbxShowMode->currentIndex(), StockID,
                                                          QString(), WarnDays, Today, 0}));
    });
    // Unlike the limit alarm, only 0 means that nothing was found.
    if (code == 0) {
        QApplication::beep();
        stockAlarmSay(QStringLiteral("提示！"), QStringLiteral("没有找到符合条件的商品！"), QStringLiteral("stop"));
        return false;
    }
    return true;
}

int TfrmQueryWareGoodMassDate::FillGrid()
{
    ApplyGridFilter();
    MainGrid->ClearAllRows();
    // LoadData closes the dataset before its call, so it can still be closed here after a failed
    // pull; the grid then stays empty.
    if (!QueryDataSet.Active())
        return 0;
    // The count is known beforehand, so the rows are made at once: 40 records give 42 rows, for
    // the header and a spare one, while 10 records give the minimum of 28.
    MainGrid->SetRowCount(qMax(28, QueryDataSet.RecordCount() + 2));
    const bool oneStock = !StockID.isEmpty() && StockID != QLatin1String("00000");
    int n = 0;
    for (QueryDataSet.First(); !QueryDataSet.Eof(); QueryDataSet.Next()) {
        ++n;
        MainGrid->SetCells(0, n, QString::number(n));
        const std::pair<int, const char*> texts[] = {{1, "CodeName"}, {2, "LongName"}, {3, "Standard"}, {4, "WareType"},
                                                     {5, "ProducingArea"}, {9, "UsefulLifeDay"}, {10, "BlockNumber"},
                                                     {11, "ProduceDate"}, {12, "OverdueDate"}};
        for (const auto& [col, field] : texts)
            MainGrid->SetGridCell(col, n, fieldText(QueryDataSet, field));
        // With one warehouse chosen, its name from the dialog goes on each row; otherwise each
        // record brings its own warehouse name.
        MainGrid->SetGridCell(6, n, oneStock ? StockName : fieldText(QueryDataSet, "kLongName"));
        MainGrid->SetGridCell(7, n, RoundByKindText(1, fieldNumber(QueryDataSet, "Quantity")));
        MainGrid->SetGridCell(8, n, RoundByKindText(2, fieldNumber(QueryDataSet, "Price")));
        if (TStringExGrid* link = MainGrid->LinkGrid())
            link->SetCells(1, n, fieldText(QueryDataSet, "WareID"));
        // Status 2 is expired and red, 1 is near expiry and orange, and any other value, a missing
        // one included, is green.
        const int status = int(fieldNumber(QueryDataSet, "Status"));
        MainGrid->SetRowColor(n, status == 2 ? QColor(255, 0, 0) : status == 1 ? QColor(255, 203, 151) : QColor(209, 255, 164));
    }
    return n;
}

void TfrmQueryWareGoodMassDate::tbSelectClick()
{
    // A cancelled dialog or an empty result ends the chain early, and the rows on screen are left
    // as they were.
    if (AskQueryCondition() && LoadData())
        FillGrid();
}

TfrmQueryWareGoodMassDate* ShowWareShelfLife(int rightNo, const QString& goodsId, int mode)
{
    QPointer<TfrmQueryWareGoodMassDate> w = new TfrmQueryWareGoodMassDate;
    w->RightNo = rightNo;
    // Mode must be set before AskQueryCondition, which hands it to the dialog. A cancel there
    // closes the window and returns null.
    w->Mode = mode;
    w->FilterDataSet = &w->QueryDataSet;
    w->FilterField = goodsId.isEmpty() ? QString() : QStringLiteral("WareID");
    w->FilterValue = goodsId;
    w->DefineColumns();
    w->BuildGrid();
    if (!w->AskQueryCondition()) {
        w->close();
        return nullptr;
    }
    // Opened also when the load found nothing: the conditions can be changed there.
    if (w->LoadData())
        w->FillGrid();
    w->ShowForm();
    return w;
}
