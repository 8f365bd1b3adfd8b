/*
 * Shows how the sold quantities of goods spread over kinds of sale and warehouses, one level of
 * the goods tree at a time. LoadData fetches the tree and the figures, merges them into the hidden
 * GridTemp and closes both data sets; from then on everything is read from GridTemp. FillLevel
 * shows the children of CurrentClass, OpenClass and ClassUp move through the tree, and Reload runs
 * reset, load and fill in that order. The same class also serves as a flat list window, which
 * FillList fills from the grids of another window without asking the server.
 */
#include "queries/statistics/uQuerySalsDistrbutStat.h"

#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/DateRangeDialog.h"
#include "forms/ModalHook.h"
#include "forms/gridutil/GridFunctions.h"
#include "core/login/LoginContext.h"
#include "core/login/SysParams.h"
#include "core/lookup/BaseRecord.h"
#include "core/lookup/RecordLookups.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/util/NumberUtils.h"
#include "core/util/TextUtils.h"
#include "masterdata/select/uSelectBasic.h"
#include "masterdata/uBasicInfoSearchBox.h"
#include "queries/ledgers/uQueryDetailAccountBook.h"
#include "queries/statistics/SalesReportsCommon.h"
#include "queries/statistics/uFilterRadioListType.h"
#include "queries/stock/StockReportCommon.h"

#include <QtCore/QPointer>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QRadioButton>

namespace {

constexpr int kSrvSaleDistribute = 1136;

void distributionMessage(const char* caption, const char* text, const char* icon)
{
    StockReportMessage(QString::fromUtf8(caption), QString::fromUtf8(text), QLatin1String(icon));
}

// The row's total quantity (value columns 5, 7, ...) and reference quantity (6, 8, ...).
void writeTotals(TStringExGrid& grid, int row, int valueCount)
{
    double q = 0, rq = 0;
    for (int k = 0; k < valueCount; ++k)
        (k % 2 == 0 ? q : rq) += ParseFloat(grid.GetGridCell(5 + k, row));
    grid.SetGridCell(3, row, RoundByKindText(dkAmount, q));
    grid.SetGridCell(4, row, RoundByKindText(dkAmount, rq));
}

} // namespace

TfrmQuerySalsDistrbutStat::TfrmQuerySalsDistrbutStat(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    setObjectName(QStringLiteral("frmQuerySalsDistrbutStat"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("销售分布统计"));
    QueryOptions = 0;
    UseToolItems(*this, {{"tbDetail", "明细账", [this] { tbDetailClick(); }},
                         {"tbList", "列表", [this] { tbListClick(); }},
                         {"tbQuery", "查询条件", [this] { tbQueryClick(); }},
                         {"tbDate", "日期", [this] { tbDateClick(); }},
                         {"tbExit", "退出", [this] { close(); }}});
    // Holds the whole merged tree, while MainGrid shows just an extract of it. It is a child of
    // the window and is deleted with it.
    GridTemp = new TStringExGrid(this);
    GridTemp->setObjectName(QStringLiteral("GridTemp"));
    GridTemp->hide();
    BasicDataSet.RemoteServer = QueryDataSet.RemoteServer;
    FilterDataSet = &BasicDataSet;
    FilterField = QStringLiteral("SelfID");
    MainGrid->OnDblClick = [this](QObject*) { OpenClass(); };
    OnGridKeys(*MainGrid, [this] { OpenClass(); }, [this] { ClassUp(); });
    // Filled before the signal is connected; otherwise the filling itself could start a Reload
    // before a period has been chosen.
    LoadCompanySelector(QString());
    connect(cbxCompany, &QComboBox::currentIndexChanged, this, [this] { Reload(); });
}

TfrmQuerySalsDistrbutStat::~TfrmQuerySalsDistrbutStat() = default;

// Sets up only the five fixed columns, so the window has a grid before the first load. The value
// columns depend on the fields the server returns, and LoadData builds the full set.
void TfrmQuerySalsDistrbutStat::SetupQueryGrid()
{
    TfrmBaseQueryForm::SetupQueryGrid();
    const QStringList caps{QStringLiteral("行号"), QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("总销售数量"),
                           QStringLiteral("总销售数量（参考）")};
    MainGrid->SetupGridCols(5, {QStringLiteral("C0"), QStringLiteral("C1"), QStringLiteral("C2"), QStringLiteral("C3"), QStringLiteral("C4")}, caps,
                            {}, {}, {}, {}, {});
    for (int c : {3, 4})
        MainGrid->GridCol(MainGrid->GetColByColIndex(c))->SetDataTypePro(dpQuantity);
    // Link column 1 holds the number of the GridTemp row behind each shown row.
    if (TStringExGrid* link = MainGrid->LinkGrid())
        link->SetColCount(2);
    MainGrid->LoadColCustom(QString());
}

bool TfrmQuerySalsDistrbutStat::LoadData()
{
    TfrmBaseQueryForm::LoadData();
    TStockWaitCursor wait;
    bool ok = false;
    try {
        BasicDataSet.RemoteServer = QueryDataSet.RemoteServer;
        AttachToServer(BasicDataSet);
        // First the goods tree, narrowed by the search fields. Without a single tree row the sales
        // figures are not asked for, as there would be nothing to attach them to.
        const int t = PullReportRows(kSrvSearchWareTree,
                                     {GetUserID(), GetSelectedCompanyID(), QString(), QStringLiteral("AAAAAFT"), 0, AllField, CodeName, LongName,
                                      BarCode, Standard, WareType, SupplierID, Memo, FilterValue, 0},
                                     BasicDataSet, QStringLiteral("BasicProvider"));
        if (t >= 0 && BasicDataSet.Active() && BasicDataSet.RecordCount() > 0) {
            BasicDataSet.First();
            const int r = PullReportRows(kSrvSaleDistribute, {GetUserID(), GetSelectedCompanyID(), CSGridMode, BeginDate, EndDate, 0}, QueryDataSet);
            // -100 is the answer for a period without sales and gets its own message. -9999 passes
            // without a message here; other negative codes are reported as a connection error.
            if (r == -100)
                distributionMessage("提示", "在你所选择的日期范围内，无销售记录。", "warning");
            else if (r < 0 && r != -9999)
                distributionMessage("错误", "连接服务器出错。请检查网络！", "error");
            if (r >= 0 && QueryDataSet.Active() && QueryDataSet.RecordCount() > 0) {
                // Each field except IndexID becomes a value column, in the order the server sends
                // them. The quantity and reference pairs depend on that order.
                QStringList fields;
                for (int i = 0; i < QueryDataSet.FieldCount(); ++i)
                    if (QueryDataSet.Fields(i).FieldName().compare(QLatin1String("IndexID"), Qt::CaseInsensitive) != 0)
                        fields << QueryDataSet.Fields(i).FieldName();
                ValueColCount = int(fields.size());
                // The captions are matched to the fields by position alone: five fixed columns,
                // two pairs for the kinds of sale, then one pair for each warehouse. The warehouse
                // query must therefore give the same warehouses in the same order as the fields of
                // the sales answer.
                QStringList caps{QStringLiteral("行号"), QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("总销售数量"),
                                 QStringLiteral("总销售数量（参考）"), QStringLiteral("借转销售"), QStringLiteral("借转销售（参考）"),
                                 QStringLiteral("委托销售"), QStringLiteral("委托销售（参考）")};
                if (PrepareSQLInto(SQLDataSet, QStringLiteral("Select LongName from AAAAANN('") + GetUserID()
                                                   + QStringLiteral("') where deleted=0 and NodeSum=0  AND isStop = 0 order by SelfID")) >= 0
                    && SQLDataSet.Active())
                    for (SQLDataSet.First(); !SQLDataSet.Eof(); SQLDataSet.Next()) {
                        const QString name = SQLDataSet.FieldByName(QStringLiteral("LongName")).AsString().trimmed();
                        caps << QStringLiteral("仓库|") + name << QStringLiteral("仓库|") + name + QStringLiteral("（参考）");
                    }
                SQLDataSet.Close();
                // Brings the captions to exactly the number of columns. With three warehouses
                // there are 4 + 6 = 10 value fields and so 15 columns, C0 to C14; missing captions
                // stay blank and surplus ones are cut off.
                while (caps.size() < ValueColCount + 5)
                    caps << QString();
                caps = caps.mid(0, ValueColCount + 5);
                QStringList names;
                for (int i = 0; i < caps.size(); ++i)
                    names << QStringLiteral("C%1").arg(i);
                // The set-up names the columns by position, and a reload finds the hidden
                // reference columns moved to the end: it starts from fresh columns.
                MainGrid->ClearAllRows();
                MainGrid->ResetCols();
                MainGrid->SetupGridCols(int(caps.size()), names, caps, {}, {}, {}, {}, {});
                MainGrid->SetHeaderHeight(36);
                // Columns are looked up by their index, not by position, because a position
                // changes when columns are moved or hidden.
                for (int c = 3; c < caps.size(); ++c)
                    MainGrid->GridCol(MainGrid->GetColByColIndex(c))->SetDataTypePro(dpQuantity);
                if (TStringExGrid* link = MainGrid->LinkGrid())
                    link->SetColCount(2);
                ApplyGridFilter();
                // Merges both data sets into GridTemp. The code below relies on this layout:
                // column 0 the row's number, 1 and 2 code and name, 3 the id, 5 above zero for a
                // class with children, 6 the parent's id, and the values from column 18 on.
                // LevelParents receives the parent row of each tree row.
                ycb::FillBasicTreeGrid(QLatin1Char('P'), BasicDataSet, QueryDataSet, *GridTemp, ValueColCount, fields, 0, false, &LevelParents);
                // Reference quantities only with option 24; a saved layout cannot bring them back.
                if (!SysOption(24))
                    for (int c = 1; c < MainGrid->ColCount(); ++c) {
                        TGridCol* col = MainGrid->GridCol(c);
                        if (col && col->Caption().contains(QStringLiteral("参考"))) {
                            col->IsSystemID = true;
                            MainGrid->HideCol(c);
                        }
                    }
                MainGrid->AutoFitColWidths();
                ok = true;
            }
        }
    } catch (const std::exception&) {
        distributionMessage("错误", "连接服务器出错。请检查网络！", "error");
        ok = false;
    }
    // Closed on success and failure alike, since the grid is filled from GridTemp and the next
    // load fetches both anew.
    BasicDataSet.Close();
    QueryDataSet.Close();
    return ok;
}

void TfrmQuerySalsDistrbutStat::FillLevel()
{
    MainGrid->BeginUpdate();
    MainGrid->ClearAllRows();
    // CurrentClass is a row number in GridTemp, and 0 stands for the top, whose id is 00000.
    const QString classId = CurrentClass > 0 ? GridTemp->Cells(3, CurrentClass) : QStringLiteral("00000");
    // The level's rows by their parent rows from the load: a level shows a few hundred of tens of
    // thousands of rows, each of whose ParentID would be made as a text to be compared. A row
    // whose parent is not listed (the top, a class the search left out) compares its ParentID.
    std::vector<int> level;
    // The tree's rows from the load, then blank ones.
    const int known = int(LevelParents.size()) < GridTemp->RowCount() ? int(LevelParents.size()) : 0;
    for (int b = 1; b < GridTemp->RowCount(); ++b) {
        // With CurrentClass 12, a row whose parent row is 12 is kept without looking at its text.
        // A parent of 0 means unknown, and only then is column 6 compared with classId.
        const int parent = b < known ? LevelParents[size_t(b)] : 0;
        if (parent > 0 ? parent != CurrentClass : GridTemp->Cells(6, b) != classId)
            continue;
        // Blank rows at the end of GridTemp have no id and are left out.
        if (!GridTemp->Cells(3, b).isEmpty())
            level.push_back(b);
    }
    // Two rows more than needed and at least 28: a level of 40 gives 42 rows, a level of 5 gives
    // 28.
    MainGrid->SetRowCount(qMax(28, int(level.size()) + 2));
    TStringExGrid* link = MainGrid->LinkGrid();
    int i = 0;
    for (const int b : level) {
        ++i;
        // The arrow is more than decoration: OpenClass looks for it in column 0 to tell a class
        // from a single article.
        MainGrid->SetGridCell(0, i, QString::number(i) + (ParseInt(GridTemp->Cells(5, b)) > 0 ? QStringLiteral(" ↓") : QString()));
        MainGrid->SetGridCell(1, i, GridTemp->Cells(1, b));
        MainGrid->SetGridCell(2, i, GridTemp->Cells(2, b));
        // Value k moves from column 18 + k of GridTemp to column 5 + k here, behind the two
        // totals.
        for (int k = 0; k < ValueColCount; ++k)
            MainGrid->SetGridCell(5 + k, i, GridTemp->Cells(18 + k, b));
        writeTotals(*MainGrid, i, ValueColCount);
        // This number leads from the shown row back to GridTemp, for opening a class, for the
        // ledger and for the list.
        if (link)
            link->SetCells(1, i, GridTemp->Cells(0, b));
    }
    MainGrid->SetTopRow(1);
    MainGrid->SetRow(1);
    MainGrid->EndUpdate();
}

// CurrentClass and ClassStack hold row numbers of GridTemp, which mean nothing after a new load.
// The saved grid positions are dropped along with them.
void TfrmQuerySalsDistrbutStat::ResetDrill()
{
    CurrentClass = 0;
    ClassStack.clear();
    ycb::StackGridPosition(*MainGrid, QStringLiteral("INIT"));
}

void TfrmQuerySalsDistrbutStat::OpenClass()
{
    const int row = MainGrid->Row();
    TStringExGrid* link = MainGrid->LinkGrid();
    // Blank rows and articles without children have no arrow, so a double click on them does
    // nothing.
    if (!link || row < 1 || IsBlank(MainGrid->GetGridCell(0, row)) || !MainGrid->GetGridCell(0, row).contains(QStringLiteral(" ↓")))
        return;
    if (ClassStack.size() < 5)
        ClassStack << CurrentClass;
    CurrentClass = ParseInt(link->Cells(1, row));
    // The position has to be saved before FillLevel, which puts the grid back to row 1.
    ycb::StackGridPosition(*MainGrid, QStringLiteral("PUSH"));
    FillLevel();
}

void TfrmQuerySalsDistrbutStat::ClassUp()
{
    if (ClassStack.isEmpty())
        return;
    CurrentClass = ClassStack.takeLast();
    FillLevel();
    // Restored after FillLevel for the same reason: restored earlier, the position would be
    // overwritten by the jump to row 1.
    ycb::StackGridPosition(*MainGrid, QStringLiteral("POP"));
}

// On cancel the old period and title stay untouched. LoadData sends BeginDate and EndDate, so a
// period must be accepted before the first load.
bool TfrmQuerySalsDistrbutStat::AskPeriod()
{
    if (!SelectDateRange(QStringLiteral("请选择查询日期范围"), StartDateText, EndDateText, false))
        return false;
    BeginDate = StartDateText;
    EndDate = EndDateText;
    setWindowTitle(QStringLiteral("销售分布统计【日期:") + BeginDate + QStringLiteral("至") + EndDate + QStringLiteral("】"));
    return true;
}

void TfrmQuerySalsDistrbutStat::Reload()
{
    // Has to come before FillLevel, which would otherwise look up the old class number in the
    // newly filled GridTemp.
    ResetDrill();
    LoadData();
    FillLevel();
}

void TfrmQuerySalsDistrbutStat::tbDateClick()
{
    if (AskPeriod())
        Reload();
}

void TfrmQuerySalsDistrbutStat::tbQueryClick()
{
    // The dialog edits the search fields in place, and LoadData sends them with the tree request;
    // on cancel nothing is reloaded.
    if (ShowBasicInfoSearch(QLatin1Char('P'), AllField, CodeName, LongName, BarCode, Standard, WareType, SupplierID, Memo, false))
        Reload();
}

void TfrmQuerySalsDistrbutStat::tbDetailClick()
{
    const int row = MainGrid->Row();
    TStringExGrid* link = MainGrid->LinkGrid();
    if (!link || row < 1 || IsBlank(MainGrid->GetGridCell(0, row)))
        return;
    const int level = ParseInt(link->Cells(1, row));
    // A filled row without a link number has no GridTemp row behind it, and row 0 there is the
    // header.
    if (level < 1)
        return;
    ycb::TBaseArray picks;
    // The ledger is opened for one warehouse, so the user picks one first. Without a pick there is
    // no picks[0] to read.
    if (!SelectBasic(QLatin1Char('K'), QLatin1Char('0'), QString(), QString(), QString(), 0, 16, picks) || picks.empty())
        return;
    TLedgerRequest req;
    req.RightNo = RightNo;
    req.Kind = QLatin1Char('S');
    req.AccountID = ycb::SystemAccountID(QStringLiteral("ACCOUNT_SELL_INCOME_ID"));
    // The id comes from GridTemp because the grid shows code and name only. On a class row it is
    // the id of the class.
    req.GoodsID = GridTemp->Cells(3, level);
    req.StockID = picks[0].SelfID;
    req.Selector1.clear();
    req.Selector2.clear();
    req.CompanyID = GetSelectedCompanyID();
    ShowDetailAccountBook(req);
}

void TfrmQuerySalsDistrbutStat::tbListClick()
{
    TfrmBaseQueryForm::tbListClick();
    TfrmFilterRadioListType dlg;
    const int row = MainGrid->Row();
    dlg.SetCaption1(QStringLiteral("按全部商品列表"));
    dlg.SetCaption2(QStringLiteral("当前商品列表：") + MainGrid->GetGridCell(2, row));
    if (ExecModal(dlg) != QDialog::Accepted)
        return;
    // Choice 2 lists what lies under the current row; any other accepted choice falls through to
    // the whole tree, with 00000 as its root.
    if (dlg.Choice == 2) {
        TStringExGrid* link = MainGrid->LinkGrid();
        if (!link || IsBlank(MainGrid->GetGridCell(0, row)))
            return;
        const QString classId = GridTemp->Cells(3, ParseInt(link->Cells(1, row)));
        if (!classId.isEmpty())
            ShowSaleDistributeList(*GridTemp, classId, *MainGrid);
        return;
    }
    ShowSaleDistributeList(*GridTemp, QStringLiteral("00000"), *MainGrid);
}

void TfrmQuerySalsDistrbutStat::FillList(const TStringExGrid& level, const QString& classId, const TStringExGrid& source)
{
    ListWindow = true;
    setWindowTitle(QStringLiteral("商品销售分布列表"));
    lblCaption->setText(QStringLiteral("商品销售分布列表"));
    // The list keeps its own copy of the level data: it outlives the window it came from.
    GridTemp->SetColCount(level.ColCount());
    GridTemp->SetRowCount(level.RowCount());
    for (int r = 0; r < level.RowCount(); ++r)
        for (int c = 0; c < level.ColCount(); ++c)
            GridTemp->SetCells(c, r, level.Cells(c, r));
    // The source grid has the same five fixed columns in front of its values, so 15 columns mean
    // 10 values.
    ValueColCount = source.ColCount() - 5;
    QStringList names, caps;
    for (int c = 0; c < source.ColCount(); ++c) {
        names << QStringLiteral("C%1").arg(c);
        // Hidden reference columns sit at the end of the source grid, so captions are fetched by
        // column index and not by position. A column that is not found gets a blank caption.
        const int pos = source.GetColByColIndex(c);
        caps << (pos >= 0 ? const_cast<TStringExGrid&>(source).GridCol(pos)->Caption() : QString());
    }
    MainGrid->SetupGridCols(int(caps.size()), names, caps, {}, {}, {}, {}, {});
    MainGrid->SetHeaderHeight(36);
    MainGrid->ClearAllRows();
    // Room for the most rows the loop could write; the surplus is cut off at the end, when n is
    // known.
    MainGrid->SetRowCount(qMax(2, level.RowCount()));
    if (classId.size() < 5)
        return;
    int n = 0;
    for (int r = 1; r < level.RowCount(); ++r) {
        const QString self = level.Cells(3, r);
        // Classes are skipped, so the list holds articles only and no quantity appears a second
        // time in the sum of its class.
        if (ParseInt(level.Cells(5, r)) > 0 || self.isEmpty())
            continue;
        // The id of a child begins with the id of its parent: for class 00001 the article
        // 0000100003 is listed and 0000200001 is not. 00000 is the root and is no prefix of the
        // others, so it is let through separately.
        if (classId != QLatin1String("00000") && !self.startsWith(classId))
            continue;
        ++n;
        MainGrid->SetGridCell(0, n, QString::number(n));
        MainGrid->SetGridCell(1, n, level.Cells(1, r));
        MainGrid->SetGridCell(2, n, level.Cells(2, r));
        for (int k = 0; k < ValueColCount; ++k)
            MainGrid->SetGridCell(5 + k, n, level.Cells(18 + k, r));
        writeTotals(*MainGrid, n, ValueColCount);
    }
    // Set after the columns are built, from the first total to the last value column.
    for (int c = 3; c < MainGrid->ColCount(); ++c)
        MainGrid->GridCol(MainGrid->GetColByColIndex(c))->SetDataTypePro(dpQuantity);
    MainGrid->SetRowCount(qMax(n + 2, 28));
}

// Asks for neither period nor search: the figures are those the calling window has already loaded.
// Both grids are only read during the call, so the caller may close afterwards.
TfrmQuerySalsDistrbutStat* ShowSaleDistributeList(const TStringExGrid& level, const QString& classId, const TStringExGrid& source)
{
    auto* w = new TfrmQuerySalsDistrbutStat;
    w->FillList(level, classId, source);
    w->ShowForm();
    return w;
}

TfrmQuerySalsDistrbutStat* ShowSaleDistributeStat(int rightNo, const QString& focusId)
{
    QPointer<TfrmQuerySalsDistrbutStat> w = new TfrmQuerySalsDistrbutStat;
    w->RightNo = rightNo;
    w->FilterValue = focusId;
    w->SetupQueryGrid();
    // w is tested again after each dialog, because the window can be deleted while one is open.
    // The order of the conditions matters: the search dialog works on fields of w, so w has to be
    // known to exist first. A refusal of either dialog closes the window and gives null.
    if (!w->AskPeriod() || !w
        || !ShowBasicInfoSearch(QLatin1Char('P'), w->AllField, w->CodeName, w->LongName, w->BarCode, w->Standard, w->WareType, w->SupplierID,
                                w->Memo, false)
        || !w) {
        if (w)
            w->close();
        return nullptr;
    }
    w->ShowForm();
    // A failed load leaves the window open and empty.
    w->Reload();
    return w;
}
