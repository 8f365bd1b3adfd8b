/*
 * Shows sales and transfer figures in a tree of goods classes that the user walks up and down, or
 * as a flat list of the lowest entries. ShowSaleInquiryAnalyse builds the window, asks for day,
 * warehouse and bill type, turns the day into week and month bounds, loads the rows and shows the
 * top class. LoadData fetches one dataset, which ShowClass narrows to a class and copies to the
 * grid, so moving between classes needs no new request. The link grid carries the id and child
 * count of the same row, on which OpenRowClass and ClassLevelUp rely.
 */
#include "queries/statistics/uQuerySaleInquiryAnalyse.h"

#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/gridutil/GridFunctions.h"
#include "core/login/LoginContext.h"
#include "core/login/Rights.h"
#include "core/lookup/RecordLookups.h"
#include "core/util/NumberUtils.h"
#include "core/util/TextUtils.h"
#include "queries/statistics/SalesReportsCommon.h"
#include "queries/statistics/StatisticsCommon.h"
#include "queries/statistics/uFilterWeekSaleSelect.h"
#include "queries/stock/StockReportCommon.h"

#include <QtCore/QDate>
#include <QtCore/QPointer>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>

#include <algorithm>

namespace {
constexpr int kSrvSaleTransferAnalyse = 1148;
constexpr int kCols = 18;
}

TfrmQuerySaleInquiryAnalyse::TfrmQuerySaleInquiryAnalyse(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    setObjectName(QStringLiteral("frmQuerySaleInquiryAnalyse"));
    setWindowTitle(QStringLiteral("销售调拨分析"));
    setAttribute(Qt::WA_DeleteOnClose);
    QueryOptions = 0;
    UseToolItems(*this, {{"tbList", "列表", [this] { tbListClick(); }},
                         {"tbQuery", "查询条件", [this] { tbQueryClick(); }},
                         {"tbRefresh", nullptr, [this] { PostRefresh(); }},
                         {"tbExit", "退出", [this] { close(); }}});
    lab_ck = AddTitleLabel(*this, "lab_ck", "");
    lab_vt = AddTitleLabel(*this, "lab_vt", "");
    MainGrid->OnDblClick = [this](QObject*) { OpenRowClass(); };
    OnGridKeys(*MainGrid, [this] { OpenRowClass(); }, [this] { ClassLevelUp(); });
    MainGrid->OnMouseDown = [this](QObject*, Qt::MouseButton button, Qt::KeyboardModifiers, int, int y) {
        if (button == Qt::RightButton && y > MainGrid->GetRowHeights(0))
            ClassLevelUp();
    };
    // The selector is filled before the signal is connected, so filling it can't start a refresh
    // while no conditions have been chosen yet.
    LoadCompanySelector(QString());
    connect(cbxCompany, &QComboBox::currentIndexChanged, this, [this] { PostRefresh(); });
}

void TfrmQuerySaleInquiryAnalyse::SetupQueryGrid()
{
    TfrmBaseQueryForm::SetupQueryGrid();
    lblCaption->setText(QStringLiteral("销售调拨分析"));
    // The position in this list is the column index used by the format loops below and by the nums
    // table in ShowClass, so inserting a caption means renumbering both and raising kCols.
    const char* const captions[kCols] = {"行号",
                                         "商品编号",
                                         "商品名称",
                                         "商品规格",
                                         "商品型号",
                                         "销售数据|本周销售数量",
                                         "销售数据|本周销售金额",
                                         "销售数据|本月销售数量",
                                         "销售数据|本月销售金额",
                                         "销售数据|本年销售数量",
                                         "销售数据|本年销售金额",
                                         "最近价格|最近进价",
                                         "最近价格|最近售价",
                                         "库存数量",
                                         "调拨数据|本周调拨出库数量",
                                         "调拨数据|本周调拨出库金额",
                                         "调拨数据|本月调拨出库数量",
                                         "调拨数据|本月调拨出库金额"};
    QStringList names, caps;
    for (int i = 0; i < kCols; ++i) {
        names << QStringLiteral("C%1").arg(i);
        caps << QString::fromUtf8(captions[i]);
    }
    MainGrid->SetupGridCols(kCols, names, caps, {}, {}, {}, {}, {});
    MainGrid->SetHeaderHeight(36);
    for (int c : {5, 7, 9, 13, 14, 16})
        MainGrid->GridCol(c)->SetDataTypePro(dpQuantity);
    for (int c : {6, 8, 10, 15, 17})
        MainGrid->GridCol(c)->SetControlType(ctCurrency);
    for (int c : {11, 12})
        MainGrid->GridCol(c)->SetDataTypePro(dpPrice);
    if (TStringExGrid* link = MainGrid->LinkGrid()) {
        link->SetColCount(2);
        link->SetCells(0, 0, QStringLiteral("对应的ID号"));
        link->SetCells(1, 0, QStringLiteral("对应的儿子数"));
    }
}

void TfrmQuerySaleInquiryAnalyse::ComputePeriods()
{
    const QDate d = QDate::fromString(DateText, Qt::ISODate).isValid() ? QDate::fromString(DateText, Qt::ISODate) : QDate::currentDate();
    // 1 Sunday .. 7 Saturday.
    const int w = d.dayOfWeek() % 7 + 1;
    // Qt counts Monday as 1 and Sunday as 7, so the modulo moves Sunday to the front. For
    // Wednesday the 15th w is 3 % 7 + 1 = 4: the week starts 3 days earlier, on Sunday the 12th,
    // and ends 3 days later, on Saturday the 18th.
    WeekFirst = d.addDays(-(w - 1)).toString(Qt::ISODate);
    WeekLast = d.addDays(7 - w).toString(Qt::ISODate);
    const QString ym = d.toString(QStringLiteral("yyyy-MM"));
    MonthFirst = ym + QStringLiteral("-01");
    MonthLast = ym + QStringLiteral("-31");
}

void TfrmQuerySaleInquiryAnalyse::ShowConditionLabels()
{
    lab_vt->setText(BillType == 137 ? QStringLiteral("单据类型：变价调拔单") : QStringLiteral("单据类型：同价调拔单"));
    // GetFilterNames works on local copies: stock goes in as the id and comes out as the name
    // shown below, while StockID keeps the id that LoadData sends.
    QString account = QStringLiteral("00000"), ware = QStringLiteral("00000"), client = QStringLiteral("00000");
    QString employee = QStringLiteral("0000"), branch = QStringLiteral("0000"), stock = StockID;
    ycb::GetFilterNames(account, ware, client, employee, branch, stock, QLatin1Char('N'));
    lab_ck->setText(!StockID.isEmpty() && StockID != QLatin1String("00000") ? QStringLiteral("仓库:") + stock
                                                                            : QStringLiteral("仓库: 所有仓库"));
}

bool TfrmQuerySaleInquiryAnalyse::LoadData()
{
    TfrmBaseQueryForm::LoadData();
    TStockWaitCursor wait;
    // The values go by position, and the four period texts must already be set: ComputePeriods has
    // to run after a change of DateText and before this call.
    return PullStatRows(kSrvSaleTransferAnalyse,
                        {GetUserID(), GetSelectedCompanyID(), CSGridMode, QString(), BillType, QStringLiteral("00000"),
                         QStringLiteral("00000"), QStringLiteral("00000"), StockID, WeekFirst, WeekLast, MonthFirst, MonthLast, 0},
                        QueryDataSet);
}

void TfrmQuerySaleInquiryAnalyse::ApplyGridFilter()
{
    const QString c = CurrentClass;
    // Standard mode lists direct children. List mode lists entries without children at any depth
    // below the class, because a ParentID starts with the ids of the classes above it: for class
    // 00001 the pattern 00001% also matches parent 0000100002. The top class has its own branch,
    // as the ids below it don't start with 00000.
    if (ListMode == 0)
        BaseFilter = QStringLiteral("ParentID=") + QuotedSql(c);
    else if (c == QLatin1String("00000"))
        BaseFilter = QStringLiteral("NodeSum=0");
    else
        BaseFilter = QStringLiteral("ParentID LIKE ") + QuotedSql(c + QLatin1Char('%')) + QStringLiteral(" AND NodeSum=0");
    TfrmBaseQueryForm::ApplyGridFilter();
}

void TfrmQuerySaleInquiryAnalyse::ShowClass(const QString& classId)
{
    // ApplyGridFilter builds its filter from CurrentClass, so the class must be set before the
    // base call.
    CurrentClass = classId;
    TfrmBaseQueryForm::ShowQueryData();
    MainGrid->BeginUpdate();
    MainGrid->ClearAllRows();
    TStringExGrid* link = MainGrid->LinkGrid();
    int n = 1;
    if (QueryDataSet.Active()) {
        const auto field = [this](const char* name) { return &QueryDataSet.FieldByName(QLatin1String(name)); };
        TField* const fSelf = field("SelfID");
        TField* const fNode = field("NodeSum");
        TField* const texts[4] = {field("CodeName"), field("LongName"), field("Standard"), field("WareType")};
        struct Num {
            int col;
            const char* name;
            int kind; // 0: the plain text of the value
        };
        // Ties a grid column to a dataset field. A kind other than 0 sends the value through
        // RoundByKindText. The count 13 is repeated in numFields and both loops, so a new entry
        // means changing those too.
        const Num nums[] = {{5, "WEEKQUANTITY", dkQuantity},    {6, "WEEKSumTo", dkAmount},     {7, "MONTHQUANTITY", dkQuantity},
                            {8, "MONTHSumTo", dkAmount},        {9, "YearQuantity", 0},         {10, "YearSumTo", 0},
                            {11, "IntoPrice", 0},               {12, "PrepPrice1", 0},          {13, "Quantity", 0},
                            {14, "WEEKOUTQUANTITY", dkQuantity}, {15, "WEEKOUTSumTo", dkAmount}, {16, "MONTHOUTQUANTITY", dkQuantity},
                            {17, "MONTHOUTSumTo", dkAmount}};
        TField* numFields[13];
        for (int i = 0; i < 13; ++i)
            numFields[i] = field(nums[i].name);
        const auto put = [this](int col, int row, const QString& text) { MainGrid->SetCells(MainGrid->GetColByColIndex(col), row, text); };
        for (QueryDataSet.First(); !QueryDataSet.Eof(); QueryDataSet.Next()) {
            if (MainGrid->RowCount() <= n + 1)
                MainGrid->SetRowCount(n + 2);
            const int children = fNode->AsInteger();
            put(0, n, children >= 1 ? QString::number(n) + QStringLiteral(" ↓") : QString::number(n));
            for (int i = 0; i < 4; ++i)
                put(i + 1, n, texts[i]->AsString());
            for (int i = 0; i < 13; ++i)
                put(nums[i].col, n, nums[i].kind ? RoundByKindText(nums[i].kind, numFields[i]->AsFloat()) : numFields[i]->AsString());
            if (link) {
                link->SetCells(0, n, fSelf->AsString());
                link->SetCells(1, n, QString::number(children));
            }
            ++n;
        }
    }
    // n has ended one past the last data row, which is the row count including the heading: 40
    // entries give 41 rows, 3 entries are padded to 28.
    MainGrid->SetRowCount(std::max(28, n));
    // The price columns are masked after the fill, since the loop has just written the plain
    // values into them.
    if (!CheckRight(kStockCostRight, 1, false))
        for (int c : {11, 12})
            ycb::MaskGridColumn(*MainGrid, c, 1);
    MainGrid->EndUpdate();
}

void TfrmQuerySaleInquiryAnalyse::OpenRowClass()
{
    const int row = MainGrid->Row();
    TStringExGrid* link = MainGrid->LinkGrid();
    // Padding rows have a blank number cell and entries without children have a count of 0;
    // neither has a class to open.
    if (!link || row < 1 || MainGrid->GetGridCell(0, row).trimmed().isEmpty() || ParseInt(link->Cells(1, row)) == 0)
        return;
    // The position is pushed while the old rows are still in the grid; ClassLevelUp pops it after
    // its refill, so the two calls must stay paired.
    ycb::StackGridPosition(*MainGrid, QStringLiteral("PUSH"));
    ShowClass(link->Cells(0, row));
}

void TfrmQuerySaleInquiryAnalyse::ClassLevelUp()
{
    // The flat list mixes depths, so its first row says nothing about the level above.
    if (ListMode != 0)
        return;
    TStringExGrid* link = MainGrid->LinkGrid();
    if (!link)
        return;
    MainGrid->SetRow(1);
    // The level shown is read from the first row's id, five characters per level. 0000100002 is a
    // child of 00001, so up means 00000; 000010000200003 is listed under 0000100002, so cutting
    // ten characters gives 00001.
    const QString id = link->Cells(0, 1);
    // The top level: nothing above it, the window goes.
    if (id.size() == 5) {
        close();
        return;
    }
    // An empty level (nothing listed) goes back to the top.
    const QString parent = id.size() <= 10 ? QStringLiteral("00000") : id.left(id.size() - 10);
    ShowClass(parent);
    ycb::StackGridPosition(*MainGrid, QStringLiteral("POP"));
}

void TfrmQuerySaleInquiryAnalyse::tbListClick()
{
    tbWorkLogClick(ToolItem(QStringLiteral("tbList")));
    // Switching the mode changes the filter, not the data: ShowClass shows the loaded rows anew
    // for the same class. The button text names the mode the next click leads to.
    ListMode = ListMode == 0 ? 1 : 0;
    ToolItem(QStringLiteral("tbList"))->setText(ListMode ? QStringLiteral("标准") : QStringLiteral("列表"));
    TStockWaitCursor wait;
    ShowClass(CurrentClass);
}

void TfrmQuerySaleInquiryAnalyse::tbQueryClick()
{
    // The dialog works on copies, so cancelling leaves the conditions of the shown data intact.
    QString date = DateText, stock = StockID;
    int type = BillType;
    if (!SelectWeekSaleCondition(date, stock, type))
        return;
    DateText = date;
    StockID = stock;
    BillType = type;
    ShowConditionLabels();
    ComputePeriods();
    if (LoadData())
        ShowClass(QStringLiteral("00000"));
}

void TfrmQuerySaleInquiryAnalyse::RefreshMessage()
{
    if (LoadData())
        ShowClass(QStringLiteral("00000"));
}

TfrmQuerySaleInquiryAnalyse* ShowSaleInquiryAnalyse(int rightNo, const QString& focusId)
{
    // The window deletes itself on close, and processEvents below may let the user close it;
    // QPointer then turns null, and the check after it catches this before the next access.
    QPointer<TfrmQuerySaleInquiryAnalyse> w = new TfrmQuerySaleInquiryAnalyse;
    w->RightNo = rightNo;
    w->FilterValue = focusId;
    w->FilterField = QStringLiteral("SelfID");
    w->SetupQueryGrid();
    w->MainGrid->LoadColCustom(QString());
    QCoreApplication::processEvents();
    if (!w)
        return nullptr;
    if (!SelectWeekSaleCondition(w->DateText, w->StockID, w->BillType)) {
        w->close();
        return nullptr;
    }
    w->ShowConditionLabels();
    w->ComputePeriods();
    ycb::StackGridPosition(*w->MainGrid, QStringLiteral("INIT"));
    if (!w->LoadData()) {
        w->close();
        return nullptr;
    }
    w->ShowClass(QStringLiteral("00000"));
    w->ShowForm();
    return w;
}
