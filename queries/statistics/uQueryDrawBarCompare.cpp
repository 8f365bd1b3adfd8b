/*
 * Compares the twelve months of a fiscal year for an account, goods item or partner, with the
 * months running across the visible grid. Kind decides the row captions, the titles and which
 * object is named above the grid. LoadMonths fetches the year into QueryDataSet; FillMonths writes
 * it to the hidden GridTemp with the months downward, then copies it turned into MainGrid. The
 * chart is drawn from GridTemp. SetupGrids has to run before FillMonths, since it lays out both
 * grids.
 */
#include "queries/statistics/uQueryDrawBarCompare.h"

#include "controls/grid/StringExGrid.h"
#include "core/login/LoginContext.h"
#include "core/login/Settings.h"
#include "core/lookup/BillLookups.h"
#include "core/lookup/RecordLookups.h"
#include "core/util/NumberUtils.h"
#include "queries/statistics/StatisticsCommon.h"
#include "queries/statistics/uQueryYearChart.h"
#include "queries/stock/StockReportCommon.h"

#include <QtCore/QPointer>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>

namespace {

constexpr int kSrvMonthlyCompare = 1140;
const char* const kBarMonths[] = {"一月", "二月", "三月", "四月", "五月", "六月", "七月", "八月", "九月", "十月", "十一月", "十二月"};

// An ID that is blank or 00000 stands for no restriction, and OpenCompare then shows a fixed text
// in place of the name.
bool barIsAll(const QString& id) { return id.trimmed().isEmpty() || id.trimmed() == QLatin1String("00000"); }

// The row captions of a kind: purchases or sales, one row for an account.
QStringList barRowCaptions(QChar kind)
{
    // The number of captions must match the rows FillMonths writes: one for A, two for the others.
    switch (kind.toLatin1()) {
    case 'A': return {QStringLiteral("发生金额")};
    case 'B': case 'I': case 'J': return {QStringLiteral("进货数量"), QStringLiteral("进货金额")};
    default: return {QStringLiteral("销售数量"), QStringLiteral("销售金额")};
    }
}

} // namespace

TfrmQueryDrawBarCompare::TfrmQueryDrawBarCompare(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    setObjectName(QStringLiteral("frmQueryDrawBarCompare"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("图形界面比较框"));
    QueryOptions = 0;
    UseToolItems(*this, {{"tbGraph", "图形比较", [this] { tbGraphClick(); }},
                         {"tbRefresh", "刷新", [this] { PostRefresh(); }},
                         {"tbExit", "退出", [this] { close(); }}});
    for (const char* name : {"tbFind", "tbFiltrate", "tbSetup", "tbSmall"})
        ToolItem(QLatin1String(name))->setVisible(false);
    auto* title = qobject_cast<QHBoxLayout*>(pnlTitle->layout());
    lblFiscalYear = new QLabel(QStringLiteral("年　度："), pnlTitle);
    cbxFiscalYear = new QComboBox(pnlTitle);
    cbxFiscalYear->setObjectName(QStringLiteral("cbxFiscalYear"));
    WareInfo_Label = new QLabel(pnlTitle);
    WareInfo_Label->setObjectName(QStringLiteral("WareInfo_Label"));
    if (title) {
        title->insertWidget(1, lblFiscalYear);
        title->insertWidget(2, cbxFiscalYear);
        title->insertWidget(3, WareInfo_Label);
    }
    // As a child of the form it is deleted by Qt along with the window; it stays hidden and serves
    // as the chart's data.
    GridTemp = new TStringExGrid(this);
    GridTemp->setVisible(false);
    connect(cbxFiscalYear, &QComboBox::activated, this, [this] { PostRefresh(); });
    MainGrid->OnSelectCell = [this](QObject*, int, int row, bool&) {
        // MainGrid is padded to 28 rows while GridTemp usually has fewer, so the bound keeps the
        // selection off rows that GridTemp lacks.
        if (row < GridTemp->RowCount())
            GridTemp->SetRow(row);
    };
    // Enter and Esc do nothing here; F5 still refreshes.
    MainGrid->OnKeyDown = [this](QObject*, int& key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape)
            key = 0;
        else if (key == Qt::Key_F5)
            MainGridKeyDown(key);
    };
    MainGrid->OnDblClick = [](QObject*) {};
}

QString TfrmQueryDrawBarCompare::ChartTitle() const
{
    switch (Kind.toLatin1()) {
    case 'A': return QStringLiteral("会计科目比较");
    case 'B': case 'I': case 'J': return QStringLiteral("月进货比较");
    default: return QStringLiteral("月销售比较");
    }
}

void TfrmQueryDrawBarCompare::SetupGrids()
{
    const QStringList rows = barRowCaptions(Kind);
    QStringList names{QStringLiteral("RowNo"), QStringLiteral("Item")}, captions{QStringLiteral("行号"), QStringLiteral("项目")};
    for (int m = 0; m < 12; ++m) {
        names << QStringLiteral("M%1").arg(m + 1);
        captions << QString::fromUtf8(kBarMonths[m]);
    }
    MainGrid->SetupGridCols(14, names, captions, {}, {}, {}, {}, {});
    MainGrid->ClearAllRows();
    MainGrid->SetRowCount(28);
    for (int r = 0; r < rows.size(); ++r)
        MainGrid->SetCells(1, r + 1, rows[r]);
    // value(1) gives an empty string where the kind has a single caption, so an account gets a
    // blank third heading instead of an access out of range.
    GridTemp->SetupGridCols(3, {QStringLiteral("Month"), QStringLiteral("Qty"), QStringLiteral("Sum")},
                            {QString(), rows.value(0), rows.value(1)}, {}, {}, {}, {}, {});
    GridTemp->ClearAllRows();
    GridTemp->SetRowCount(14);
    GridTemp->SetRow(1);
}

bool TfrmQueryDrawBarCompare::LoadMonths()
{
    // Closed before the request, so that the previous year's rows cannot pass for the new ones if
    // it fails.
    QueryDataSet.Close();
    const QString chosen = cbxFiscalYear->currentText().trimmed();
    const int year = ParseInt(chosen.isEmpty() ? GetSysParam(QStringLiteral("FiscalYear"), QString()).trimmed() : chosen);
    TStockWaitCursor wait;
    return PullStatRows(kSrvMonthlyCompare,
                        {GetUserID(), CompanyID, QString(Kind), AccountID, WareID, ClientID, EmployeeID, StockID, year, 0}, QueryDataSet);
}

void TfrmQueryDrawBarCompare::FillMonths()
{
    // Row 0 holds the headings and row 1 stays free, so January lands in row 2 and December in row
    // 13.
    int next = 2;
    for (QueryDataSet.First(); !QueryDataSet.Eof(); QueryDataSet.Next()) {
        for (int m = 1; m <= 12; ++m) {
            // The field names end in a two-digit month: March reads Quantity03 and SumTo03.
            const QString suffix = QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0'));
            const double q = QueryDataSet.FieldByName(QStringLiteral("Quantity") + suffix).AsFloat();
            const double s = QueryDataSet.FieldByName(QStringLiteral("SumTo") + suffix).AsFloat();
            if (next >= GridTemp->RowCount())
                GridTemp->SetRowCount(next + 1);
            GridTemp->SetCells(0, next, suffix);
            GridTemp->SetCells(2, next, RoundByKindText(dkAmount, s));
            GridTemp->SetCells(1, next, RoundByKindText(dkQuantity, q));
            ++next;
        }
    }
    GridTemp->SetRowCount(next + 1);
    const int rows = Kind == QLatin1Char('A') ? 1 : 2;
    // Turns the table: row r of the visible grid takes column r of GridTemp, and March (m = 2)
    // goes from row 4 to column 4. The copy reads twelve data rows, so a second record would not
    // appear in MainGrid.
    for (int r = 1; r <= rows; ++r) {
        MainGrid->SetCells(0, r, QString::number(r));
        for (int m = 0; m < 12; ++m)
            MainGrid->SetCells(2 + m, r, GridTemp->Cells(r, m + 2));
    }
    MainGrid->SetRowCount(qMax(28, rows + 1));
}

bool TfrmQueryDrawBarCompare::OpenCompare()
{
    cbxFiscalYear->clear();
    for (const QString& line : ycb::GetFiscalYearList().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        cbxFiscalYear->addItem(line.trimmed());
    // findText answers -1 for a year not in the list, which leaves the box without a selection;
    // LoadMonths then falls back to the same setting.
    cbxFiscalYear->setCurrentIndex(cbxFiscalYear->findText(GetSysParam(QStringLiteral("FiscalYear"), QString()).trimmed()));
    // GetFilterNames puts names in place of the IDs it is given, so it works on copies; the
    // members keep the IDs that the request needs.
    QString account = AccountID, goods = WareID, partner = ClientID, employee = EmployeeID, department = DepartmentID, stock = StockID;
    try {
        ycb::GetFilterNames(account, goods, partner, employee, department, stock, QLatin1Char('N'));
    } catch (const std::exception&) {
        // Failing to resolve the names ends the opening before the monthly figures are requested.
        return false;
    }
    const QString caption = Kind == QLatin1Char('B') || Kind == QLatin1Char('I') || Kind == QLatin1Char('J') ? QStringLiteral("图形比较-进货图形")
                            : Kind == QLatin1Char('A')                                                         ? QStringLiteral("图形比较-会计科目")
                                                                                                               : QStringLiteral("图形比较-销售图形");
    if (Kind == QLatin1Char('I') || Kind == QLatin1Char('O'))
        setWindowTitle(caption);
    else
        lblCaption->setText(caption);
    if (Kind == QLatin1Char('A'))
        WareInfo_Label->setText(QStringLiteral("会计科目 : ") + (barIsAll(AccountID) ? QStringLiteral("全部科目") : account));
    else if (Kind == QLatin1Char('I') || Kind == QLatin1Char('O'))
        WareInfo_Label->setText(QStringLiteral("单 位 : ") + (barIsAll(ClientID) ? QStringLiteral("全部单位") : partner));
    else
        WareInfo_Label->setText(QStringLiteral("商 品 : ") + (barIsAll(WareID) ? QStringLiteral("全部商品") : goods));
    SetupGrids();
    MainGrid->LoadColCustom(QString());
    if (!LoadMonths())
        return false;
    FillMonths();
    return true;
}

// The chart gets the texts FillMonths left in GridTemp, already rounded for display, and not the
// raw numbers of the data set.
void TfrmQueryDrawBarCompare::tbGraphClick() { ShowYearChart(*GridTemp, ChartTitle()); }

void TfrmQueryDrawBarCompare::RefreshMessage()
{
    // Both grids are cleared first, so a failed load leaves the row captions without figures
    // instead of those of another year.
    SetupGrids();
    if (LoadMonths())
        FillMonths();
}

TfrmQueryDrawBarCompare* ShowGraphCompare(QChar kind, const QString& accountId, const QString& goodsId, const QString& partnerId,
                                          const QString& employeeId, const QString& stockId, const QString& companyId)
{
    QPointer<TfrmQueryDrawBarCompare> w = new TfrmQueryDrawBarCompare;
    w->Kind = kind;
    w->AccountID = accountId;
    w->WareID = goodsId;
    w->ClientID = partnerId;
    w->EmployeeID = employeeId;
    w->StockID = stockId;
    w->CompanyID = companyId;
    if (!w->OpenCompare()) {
        // The window deletes itself on closing, so the QPointer is asked whether it still exists
        // before it is closed here.
        if (w)
            w->close();
        return nullptr;
    }
    w->ShowForm();
    return w;
}
