/*
 * Builds a profit table of partners, employees or deliverers for a date range. LoadData fetches
 * the record tree (not for deliverers) and the figures, and merges them in the hidden GridTemp;
 * FillProfitGrid then copies one tree level, or in list mode the rows without children, to
 * MainGrid. Moving between levels refills from GridTemp without calling LoadData. ClassID holds
 * the level on show, and Stack the grid positions to return to. Mode, ListMode and the dates must
 * be set before loading, as ShowClientProfitStat does.
 */
#include "queries/statistics/uQueryUnitFareInstanceNubo.h"

#include "bills/framework/BillOpener.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/DateRangeDialog.h"
#include "forms/MessageForm.h"
#include "forms/gridutil/GridFunctions.h"
#include "core/login/LoginContext.h"
#include "core/login/Rights.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/util/NumberUtils.h"
#include "core/util/TextUtils.h"
#include "queries/statistics/SalesReportsCommon.h"
#include "queries/stock/StockReportCommon.h"

#include <QtCore/QPointer>
#include <QtWidgets/QComboBox>

namespace {

constexpr int kSrvBusinessResult = 1116;

QString amountText(double v) { return RoundByKindText(dkAmount, v); }

// Each level adds five characters to the id, so the parent is the id without its last five:
// "0000100002" gives "00001". Ids of five characters or fewer, the empty one included, give the
// root "00000".
QString parentOf(const QString& classId)
{
    return classId.size() <= 5 ? QStringLiteral("00000") : classId.left(classId.size() - 5);
}

} // namespace

TfrmQueryUnitFareInstanceNubo::TfrmQueryUnitFareInstanceNubo(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    setObjectName(QStringLiteral("frmQueryUnitFareInstanceNubo"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("单位经营情况统计"));
    QueryOptions = 0;
    UseToolItems(*this, {{"tbEdit", "查看单据", [this] { tbEditClick(); }},
                         {"tbList", "列表", [this] { tbListClick(); }},
                         {"tbRefresh", nullptr, [this] { PostRefresh(); }},
                         {"tbExit", "退出", [this] { close(); }}});
    GridTemp = new TStringExGrid(this);
    GridTemp->setObjectName(QStringLiteral("GridTemp"));
    GridTemp->hide();
    FilterDataSet = &BasicDataSet;
    FilterField = QStringLiteral("SelfID");
    MainGrid->OnDblClick = [this](QObject*) { MainGridDblClick(); };
    OnGridKeys(*MainGrid, [this] { MainGridDblClick(); }, [this] { ClassUp(); });
    LoadCompanySelector(QString());
    connect(cbxCompany, &QComboBox::currentIndexChanged, this, [this] { PostRefresh(); });
}

// Columns 0 to 2 identify the row, 3 to 9 are the sales figures, 10 to 12 the commissions of
// employees and deliverers, and 13 the bill number of the deliverer list. That makes 10, 13 or 14
// columns, and FillProfitGrid writes to these numbers, so both must change together.
void TfrmQueryUnitFareInstanceNubo::SetupQueryGrid()
{
    TfrmBaseQueryForm::SetupQueryGrid();
    ToolItem(QStringLiteral("tbEdit"))->setVisible(false);
    const bool delivererList = Deliverers() && ListMode;
    QString title;
    QStringList caps{QStringLiteral("行号")};
    if (Mode == QLatin1Char('B')) {
        title = QStringLiteral("单位利润统计");
        caps << QStringLiteral("单位编号") << QStringLiteral("单位全名");
    } else if (Mode == QLatin1Char('E')) {
        title = QStringLiteral("职员销售统计");
        caps << QStringLiteral("职员编号") << QStringLiteral("职员全名");
    } else {
        title = delivererList ? QStringLiteral("送货员提成列表") : QStringLiteral("送货员提成统计表");
        caps << QStringLiteral("送货员人数") << QStringLiteral("送货员名称");
    }
    caps << QStringLiteral("销售数据|销售收入") << QStringLiteral("销售数据|销售成本") << QStringLiteral("销售数据|销售毛利")
         << QStringLiteral("销售数据|其它收入") << QStringLiteral("销售数据|费用合计") << QStringLiteral("销售数据|销售回款")
         << QStringLiteral("销售数据|本期利润");
    if (Mode == QLatin1Char('E'))
        caps << QStringLiteral("销售利润提成") << QStringLiteral("销售额提成") << QStringLiteral("销售回款提成");
    else if (Deliverers())
        caps << QStringLiteral("利润平均提成") << QStringLiteral("销售额平均提成") << QStringLiteral("回款平均提成");
    if (delivererList) {
        caps << QStringLiteral("单据编号");
        // Only the deliverer list has a bill behind each row, and it is already a list, so the two
        // buttons swap.
        ToolItem(QStringLiteral("tbEdit"))->setVisible(true);
        ToolItem(QStringLiteral("tbList"))->setVisible(false);
    }
    QStringList names;
    for (int i = 0; i < caps.size(); ++i)
        names << QStringLiteral("C%1").arg(i);
    MainGrid->SetupGridCols(int(caps.size()), names, caps, {}, {}, {}, {}, {});
    MainGrid->SetHeaderHeight(36);
    for (int c = 3; c < qMin(13, int(caps.size())); ++c)
        MainGrid->GridCol(MainGrid->GetColByColIndex(c))->SetControlType(ctCurrency);
    if (TStringExGrid* link = MainGrid->LinkGrid())
        link->SetColCount(4);
    setWindowTitle(title);
    lblCaption->setText(title);
    QueryTitle = title;
}

bool TfrmQueryUnitFareInstanceNubo::LoadData()
{
    if (!TfrmBaseQueryForm::LoadData())
        return false;
    BasicDataSet.Close();
    TStockWaitCursor wait;
    AttachToServer(BasicDataSet);
    if (!Deliverers()) {
        const int r = PullReportRows(kSrvSearchWareTree,
                                     {GetUserID(), GetSelectedCompanyID(), QStringLiteral("00000"),
                                      Mode == QLatin1Char('B') ? QStringLiteral("AAAAABY") : QStringLiteral("AAAAADG"), 0, QString(), QString(),
                                      QString(), QString(), QString(), QString(), QString(), QString(), FilterValue, 0},
                                     BasicDataSet, QStringLiteral("BasicProvider"));
        if (r != 0) {
            QString answer;
            ShowMessageForm(QStringLiteral("错误"), QStringLiteral("系统提取数据失败，可能是服务器连接上的问题！"), QStringLiteral("myok"), answer,
                            QStringLiteral("stop"));
            return false;
        }
    } else {
        // The server gets 'N' for the list and 'M' for the totals. The letter is overwritten in
        // Mode itself, which is why tbListClick turns 'N' back into 'M'.
        Mode = ListMode ? QLatin1Char('N') : QLatin1Char('M');
    }
    QueryDataSet.SetFilter(QString());
    QueryDataSet.Close();
    PullReportRows(kSrvBusinessResult, {GetUserID(), GetSelectedCompanyID(), QStringLiteral("00000"), BeginDate, EndDate, QString(Mode), 0},
                   QueryDataSet);
    ApplyGridFilter();
    // FillProfitGrid reads the figures from GridTemp by number: 18 sales, 19 other income, 20
    // expenses, 21 cost, 22 payments received, 23 to 25 commissions. The field order here and in
    // FillDelivererRows has to match those numbers.
    const QStringList values{QStringLiteral("Sell"), QStringLiteral("qtsr"), QStringLiteral("fyhj"), QStringLiteral("xscb"), QStringLiteral("hkSumTo")};
    if (Mode == QLatin1Char('B'))
        ycb::FillBasicTreeGrid(QLatin1Char('B'), BasicDataSet, QueryDataSet, *GridTemp, int(values.size()), values, 0, false);
    else if (Mode == QLatin1Char('E')) {
        QStringList v = values;
        v << QStringLiteral("ProfitSumBounty") << QStringLiteral("SaleSumBounty") << QStringLiteral("HkSumBounty");
        ycb::FillBasicTreeGrid(QLatin1Char('E'), BasicDataSet, QueryDataSet, *GridTemp, int(v.size()), v, 0, false);
    } else {
        FillDelivererRows(QueryDataSet, *GridTemp);
    }
    return true;
}

// MemoOne lists the deliverers of a record, separated by commas; each gets a row with an equal
// share of its figures. Sell 300 with "A,B" gives two rows of 150.000000. A count of 0 names gives
// no row and no division, since the inner loop does not run.
void TfrmQueryUnitFareInstanceNubo::FillDelivererRows(TClientDataSet& dataSet, TStringExGrid& grid)
{
    grid.SetColCount(31);
    grid.ClearAllRows();
    grid.SetRowCount(qMax(2, (dataSet.Active() ? dataSet.RecordCount() : 0) + 1));
    int r = 0;
    if (dataSet.Active()) {
        const char* const fields[] = {"Sell", "qtsr", "fyhj", "xscb", "hkSumTo", "ProfitSumBounty", "SaleSumBounty", "HkSumBounty", "HkSumBounty"};
        for (dataSet.First(); !dataSet.Eof(); dataSet.Next()) {
            const QString names = dataSet.FieldByName(QStringLiteral("MemoOne")).AsString();
            const int n = CountTextItems(names, QLatin1Char(','));
            if (r + n + 1 > grid.RowCount())
                grid.SetRowCount(r + n + 1);
            for (int i = 1; i <= n; ++i) {
                const int row = r + i;
                grid.SetCells(0, row, QString::number(row));
                grid.SetCells(1, row, QString::number(n));
                grid.SetCells(2, row, GetTextItem(names, i, QLatin1Char(',')).trimmed());
                // Columns 3, 5 and 6 imitate a tree record directly under the root and without
                // children, so FillProfitGrid can treat both sources alike.
                grid.SetCells(3, row, QStringLiteral("00000"));
                grid.SetCells(4, row, QStringLiteral("0"));
                grid.SetCells(5, row, QStringLiteral("0"));
                grid.SetCells(6, row, QStringLiteral("00000"));
                for (int k = 0; k < 9; ++k)
                    grid.SetCells(18 + k, row, QString::number(dataSet.FieldByName(QLatin1String(fields[k])).AsFloat() / n, 'f', 6));
                if (ListMode) {
                    grid.SetCells(27, row, dataSet.FieldByName(QStringLiteral("BillID")).AsString());
                    grid.SetCells(28, row, dataSet.FieldByName(QStringLiteral("BillType")).AsString());
                    grid.SetCells(29, row, dataSet.FieldByName(QStringLiteral("Date")).AsString());
                    grid.SetCells(30, row, dataSet.FieldByName(QStringLiteral("Number")).AsString());
                }
            }
            r += n;
        }
    }
    grid.SetRowCount(r + 1);
    dataSet.Close();
}

// Refills MainGrid with the direct children of classId and stores it in ClassID. In list mode
// classId does not select rows: those without children are taken from the whole of GridTemp.
void TfrmQueryUnitFareInstanceNubo::FillProfitGrid(const QString& classId)
{
    TfrmBaseQueryForm::ShowQueryData();
    MainGrid->BeginUpdate();
    MainGrid->ClearAllRows();
    MainGrid->SetRowCount(qMax(28, GridTemp->RowCount() + 2));
    // Equal names have to stand next to each other, because a row is merged only with the one just
    // written. The list keeps a row per bill and deliverer, so it needs no sorting.
    if (Mode == QLatin1Char('M'))
        GridTemp->SortByCol(2);
    TStringExGrid* link = MainGrid->LinkGrid();
    const auto v = [this](int col, int row) { return ParseFloat(GridTemp->Cells(col, row)); };
    const auto add = [this](int col, int row, double x) { MainGrid->SetGridCell(col, row, amountText(ParseFloat(MainGrid->GetGridCell(col, row)) + x)); };
    int i = 0;
    for (int a = 1; a < GridTemp->RowCount(); ++a) {
        if (GridTemp->Cells(3, a).isEmpty())
            continue;
        // GridTemp column 5 above 0 marks a record with children; column 6 holds the parent id.
        if (ListMode ? ParseInt(GridTemp->Cells(5, a)) > 0 : GridTemp->Cells(6, a) != classId)
            continue;
        // Sales 1000, cost 700, other income 50 and expenses 80 give a profit of 300 and a period
        // result of 270.
        const double profit = v(18, a) - v(21, a), period = profit + v(19, a) - v(20, a);
        // i is the last row written. A further row of the same deliverer is added to it: shares of
        // 150 and 100 show as one row of 250. Column 1 keeps the number from the first.
        if (Deliverers() && !ListMode && i > 0 && GridTemp->Cells(2, a) == MainGrid->GetGridCell(2, i)) {
            const std::pair<int, int> sums[] = {{3, 18}, {4, 21}, {6, 19}, {7, 20}, {8, 22}, {10, 23}, {11, 24}, {12, 25}};
            for (const auto& [to, from] : sums)
                add(to, i, v(from, a));
            add(5, i, profit);
            add(9, i, period);
            continue;
        }
        const int n = i + 1;
        // MainGridDblClick looks for this arrow to decide whether the row can be opened one level
        // down.
        MainGrid->SetGridCell(0, n, QString::number(n) + (!ListMode && ParseInt(GridTemp->Cells(5, a)) >= 1 ? QStringLiteral(" ↓") : QString()));
        MainGrid->SetGridCell(1, n, GridTemp->Cells(1, a));
        MainGrid->SetGridCell(2, n, GridTemp->Cells(2, a));
        MainGrid->SetGridCell(3, n, amountText(v(18, a)));
        MainGrid->SetGridCell(6, n, amountText(v(19, a)));
        MainGrid->SetGridCell(7, n, amountText(v(20, a)));
        MainGrid->SetGridCell(8, n, amountText(v(22, a)));
        // Deliverer costs are written regardless of CostRight and masked after the loop; the other
        // modes leave these cells empty without the right.
        if (Deliverers()) {
            MainGrid->SetGridCell(4, n, amountText(v(21, a)));
            MainGrid->SetGridCell(5, n, amountText(profit));
            MainGrid->SetGridCell(9, n, amountText(period));
            for (int k = 0; k < 3; ++k)
                MainGrid->SetGridCell(10 + k, n, amountText(v(23 + k, a)));
            if (ListMode) {
                MainGrid->SetGridCell(13, n, GridTemp->Cells(30, a));
                if (link) {
                    link->SetCells(1, n, GridTemp->Cells(3, a));
                    link->SetCells(2, n, GridTemp->Cells(27, a));
                    link->SetCells(3, n, GridTemp->Cells(28, a));
                }
            }
        } else {
            if (CostRight) {
                MainGrid->SetGridCell(4, n, amountText(v(21, a)));
                MainGrid->SetGridCell(5, n, amountText(profit));
                MainGrid->SetGridCell(9, n, amountText(period));
                if (Mode == QLatin1Char('E'))
                    for (int k = 0; k < 3; ++k)
                        MainGrid->SetGridCell(10 + k, n, GridTemp->Cells(23 + k, a));
            }
            if (link)
                link->SetCells(1, n, GridTemp->Cells(3, a));
        }
        i = n;
    }
    MainGrid->SetRowCount(qMax(28, i + 2));
    ClassID = classId;
    if (!CostRight)
        for (int c : {4, 5, 9})
            ycb::MaskGridColumn(*MainGrid, c, 1);
    MainGrid->EndUpdate();
}

// A row with the arrow opens its children, another row its bill if tbEdit is visible, as in the
// deliverer list. The position is stored before the refill, because the refill replaces the rows
// it refers to; Stack takes at most six.
void TfrmQueryUnitFareInstanceNubo::MainGridDblClick()
{
    TStringExGrid* link = MainGrid->LinkGrid();
    const int row = MainGrid->Row();
    if (!link || row < 1 || link->Cells(1, row).isEmpty())
        return;
    if (MainGrid->GetGridCell(0, row).contains(QStringLiteral(" ↓"))) {
        if (Stack.size() < 6)
            Stack << Position{row, MainGrid->TopRow()};
        FillProfitGrid(link->Cells(1, row));
        MainGrid->SetRow(1);
        return;
    }
    if (ToolItem(QStringLiteral("tbEdit"))->isVisible())
        tbEditClick();
}

// Does nothing at the root. A window opened below the root starts with an empty Stack, so going up
// then shows the parent without restoring a row. A stored row or top row beyond the new row count
// becomes 1.
void TfrmQueryUnitFareInstanceNubo::ClassUp()
{
    if (ClassID.isEmpty() || ClassID == QLatin1String("00000"))
        return;
    const Position p = Stack.isEmpty() ? Position{} : Stack.takeLast();
    FillProfitGrid(parentOf(ClassID));
    if (p.row != 0)
        MainGrid->SetRow(p.row < MainGrid->RowCount() ? p.row : 1);
    if (p.top != 0)
        MainGrid->SetTopRow(p.top < MainGrid->RowCount() ? p.top : 1);
}

void TfrmQueryUnitFareInstanceNubo::RefreshMessage()
{
    Stack.clear();
    if (LoadData())
        FillProfitGrid(QStringLiteral("00000"));
}

// The list is a second window, which asks for its own date range.
void TfrmQueryUnitFareInstanceNubo::tbListClick()
{
    TfrmBaseQueryForm::tbListClick();
    ShowClientProfitStat(RightNo, Mode == QLatin1Char('N') ? QLatin1Char('M') : Mode, QString(), parentOf(ClassID), true);
}

void TfrmQueryUnitFareInstanceNubo::tbEditClick()
{
    TStringExGrid* link = MainGrid->LinkGrid();
    const int row = MainGrid->Row();
    if (!link || row < 1 || link->Cells(2, row).trimmed().isEmpty())
        return;
    ycb::bills::OpenBillByType(nullptr, ParseInt(link->Cells(3, row)), ParseInt(link->Cells(2, row)), QLatin1Char(' '), QLatin1Char('I'), 0, {});
}

// Only 'B', 'E' and 'M' are accepted; 'N' arises in LoadData. Mode and ListMode must precede
// SetupQueryGrid, and CostRight must be known before FillProfitGrid. A refused date dialog or a
// failed load closes the window, which deletes it, and returns null.
TfrmQueryUnitFareInstanceNubo* ShowClientProfitStat(int rightNo, QChar mode, const QString& focusId, const QString& classId, bool list)
{
    if (mode != QLatin1Char('B') && mode != QLatin1Char('E') && mode != QLatin1Char('M'))
        return nullptr;
    // The window can be closed and deleted while the date dialog or the load runs; the QPointer
    // then turns null, which the checks below test.
    QPointer<TfrmQueryUnitFareInstanceNubo> w = new TfrmQueryUnitFareInstanceNubo;
    w->RightNo = rightNo;
    w->FilterValue = focusId;
    w->Mode = mode;
    w->ListMode = list;
    w->SetupQueryGrid();
    w->MainGrid->LoadColCustom(QString());
    w->CostRight = CheckRight(529, 1, false);
    if (!SelectDateRange(QStringLiteral("全部单据查询"), w->StartDateText, w->EndDateText, false) || !w) {
        if (w)
            w->close();
        return nullptr;
    }
    w->BeginDate = w->StartDateText;
    w->EndDate = w->EndDateText;
    if (!w->LoadData() || !w) {
        if (w)
            w->close();
        return nullptr;
    }
    w->setWindowTitle(w->QueryTitle + QStringLiteral("【日期:") + w->BeginDate + QStringLiteral("至") + w->EndDate + QStringLiteral("】"));
    w->FillProfitGrid(classId.isEmpty() ? QStringLiteral("00000") : classId);
    w->ShowForm();
    return w;
}
