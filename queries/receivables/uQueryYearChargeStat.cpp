/*
 * Shows a year's expenses per account, with a column for each month and one for the year. LoadData
 * fetches the records of the chosen fiscal year; FillGrid copies them into Info, lets Sum work out
 * the totals and writes the grid. ShowYearChargeStat creates Info and the grid columns, and both
 * must exist before FillGrid runs. Choosing another year reloads directly, while choosing another
 * company goes through PostRefresh.
 */
#include "queries/receivables/uQueryYearChargeStat.h"

#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "core/login/LoginContext.h"
#include "core/login/ResultCode.h"
#include "core/login/Settings.h"
#include "core/lookup/BillLookups.h"
#include "core/server/Calls.h"
#include "core/util/NumberUtils.h"
#include "queries/receivables/ReceivableLinks.h"
#include "queries/stock/StockReportCommon.h"

#include <QtCore/QPointer>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>

namespace {
constexpr int kSrvYearCharges = 1179;

// Only an exact zero gives an empty cell: 1234.5 becomes "1234.50", and 0.001 still shows as
// "0.00".
QString monthCell(double v) { return v == 0 ? QString() : QString::asprintf("%10.2f", v).trimmed(); }
} // namespace

// Total and each row's Year are reset before adding, so calling this again on the same rows gives
// the same result.
void TDisp_Info::Sum()
{
    Total = TBody_Content{};
    Total.Code = QStringLiteral(" ");
    Total.Name = QStringLiteral("合　　　计");
    for (TBody_Content& r : Rows) {
        r.Year = 0;
        for (double m : r.Months)
            r.Year += m;
        // Only leaf rows enter Total. If a class row of 300 stands above leaves of 100 and 200,
        // adding all three would give 600 instead of 300.
        if (!r.Leaf)
            continue;
        for (size_t m = 0; m < 12; ++m)
            Total.Months[m] += r.Months[m];
        Total.Year += r.Year;
    }
}

TfrmQueryYearChargeStat::TfrmQueryYearChargeStat(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    setObjectName(QStringLiteral("frmQueryYearChargeStat"));
    setAttribute(Qt::WA_DeleteOnClose);
    QueryOptions = 0;
    QueryTitle = QStringLiteral("年度费用统计");
    setWindowTitle(QueryTitle);
    lblCaption->setText(QueryTitle);
    auto* yearCaption = new QLabel(QStringLiteral("年　度："), pnlTitle);
    cbxFiscalYear = new QComboBox(pnlTitle);
    cbxFiscalYear->setObjectName(QStringLiteral("cbxFiscalYear"));
    if (auto* row = qobject_cast<QBoxLayout*>(pnlTitle->layout())) {
        row->addWidget(yearCaption);
        row->addWidget(cbxFiscalYear);
    }
    UseToolItems(*this, {{"tbRefresh", nullptr, {}}, {"tbExit", "退出", [this] { close(); }}});
    CloseOnEscape(this);
    LoadCompanySelector(QString());
    connect(cbxCompany, qOverload<int>(&QComboBox::activated), this, [this] { PostRefresh(); });
    // activated fires only on a user's choice, so filling the box from ShowYearChargeStat does not
    // start a load while Info is still null.
    connect(cbxFiscalYear, qOverload<int>(&QComboBox::activated), this, [this] {
        if (LoadData())
            FillGrid();
    });
}

void TfrmQueryYearChargeStat::SetupQueryGrid()
{
    TfrmBaseQueryForm::SetupQueryGrid();
    QStringList captions{QStringLiteral("行号"), QStringLiteral("科目编号"), QStringLiteral("科目全名")};
    for (const char* m : {"一月", "二月", "三月", "四月", "五月", "六月", "七月", "八月", "九月", "十月", "十一月", "十二月"})
        captions << QString::fromUtf8(m);
    captions << QStringLiteral("合计");
    QStringList names;
    for (int i = 0; i < captions.size(); ++i)
        names << QStringLiteral("C%1").arg(i);
    MainGrid->SetupGridCols(int(captions.size()), names, captions, {}, {}, {}, {}, {});
    // Three leading columns and twelve months take indexes 0 to 14, which puts the yearly sum at
    // 15.
    MainGrid->GridCol(15)->SetControlType(ctCurrency);
}

bool TfrmQueryYearChargeStat::LoadData()
{
    TfrmBaseQueryForm::LoadData();
    TStockWaitCursor wait;
    bool ok = false;
    int year = cbxFiscalYear->currentText().trimmed().toInt(&ok);
    // When the box holds no number, for example because the year list is empty, the system's
    // current fiscal year is used.
    if (!ok)
        year = GetSysParam(QStringLiteral("FiscalYear"), QString()).toInt();
    QueryDataSet.Close();
    int r = -1;
    try {
        const QVariantList args{GetUserID(), GetSelectedCompanyID(), QStringLiteral("YEAR"), QStringLiteral("00000"), QString(), QString(), year, 0};
        r = PullPrepared(QueryDataSet, QStringLiteral("QueryProvider"), [&] { return ResultCode(CallServer(kSrvYearCharges, args)); });
    } catch (const std::exception&) {
        r = -1;
    }
    return ShowResultCodeMessage(r) && QueryDataSet.Active();
}

// Returns the number of account rows written; a closed dataset gives 0 and an empty grid.
int TfrmQueryYearChargeStat::FillGrid()
{
    ApplyGridFilter();
    Info->Rows.clear();
    if (QueryDataSet.Active()) {
        TCachedFields f(QueryDataSet);
        std::array<TField*, 12> months{};
        // Month fields are named with two digits: m = 0 gives SumTo01 and m = 11 gives SumTo12. A
        // missing field counts as 0.0 in every row.
        for (int m = 0; m < 12; ++m)
            months[size_t(m)] = QueryDataSet.FindField(QStringLiteral("SumTo%1").arg(m + 1, 2, 10, QLatin1Char('0')));
        int no = 0;
        for (QueryDataSet.First(); !QueryDataSet.Eof(); QueryDataSet.Next()) {
            TBody_Content r;
            r.RowNo = ++no;
            r.Code = f.text("CodeName");
            // Rows with a NodeIndex above 2 are indented by four spaces, the same step however
            // deep they lie.
            r.Name = (f.real("NodeIndex") > 2 ? QStringLiteral("    ") : QString()) + f.text("LongName");
            for (int m = 0; m < 12; ++m)
                r.Months[size_t(m)] = months[size_t(m)] ? months[size_t(m)]->AsFloat() : 0.0;
            r.Leaf = f.real("NodeSum") == 0 ? 1 : 0;
            Info->Rows.push_back(r);
        }
    }
    // Sum fills in each row's Year, so it has to run before column 15 is written below.
    Info->Sum();
    MainGrid->ClearAllRows();
    const int n = int(Info->Rows.size());
    // One row is added for the header: 27 accounts still fit the minimum of 28 rows, 30 give 31.
    MainGrid->SetRowCount(qMax(28, n + 1));
    for (int i = 0; i < n; ++i) {
        const TBody_Content& r = Info->Rows[size_t(i)];
        MainGrid->SetGridCell(0, i + 1, QString::number(r.RowNo));
        MainGrid->SetGridCell(1, i + 1, r.Code);
        MainGrid->SetGridCell(2, i + 1, r.Name);
        for (int m = 0; m < 12; ++m)
            MainGrid->SetGridCell(3 + m, i + 1, monthCell(r.Months[size_t(m)]));
        MainGrid->SetGridCell(15, i + 1, monthCell(r.Year));
    }
    MainGrid->InvalidateTotals();
    return n;
}

void TfrmQueryYearChargeStat::RefreshMessage()
{
    if (LoadData())
        FillGrid();
}

TfrmQueryYearChargeStat* ShowYearChargeStat(int rightNo, const QString& focusId)
{
    QPointer<TfrmQueryYearChargeStat> w = new TfrmQueryYearChargeStat;
    w->RightNo = rightNo;
    w->FilterField = QStringLiteral("SelfID");
    w->FilterValue = focusId;
    w->FilterDataSet = &w->QueryDataSet;
    const QStringList years = ycb::GetFiscalYearList().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // The years go in before LoadData, which reads the selected one from this box.
    w->cbxFiscalYear->addItems(years);
    // If the system's year is not in the list, the box keeps its current entry, the first year
    // added.
    w->cbxFiscalYear->setCurrentText(GetSysParam(QStringLiteral("FiscalYear"), QString()));
    w->Info = std::make_unique<TDisp_Info>();
    if (!w->LoadData()) {
        w->close();
        return nullptr;
    }
    // The column settings and FillGrid both address the sixteen columns, so these are set up
    // first.
    w->SetupQueryGrid();
    w->MainGrid->LoadColCustom();
    w->FillGrid();
    w->ShowForm();
    return w;
}
