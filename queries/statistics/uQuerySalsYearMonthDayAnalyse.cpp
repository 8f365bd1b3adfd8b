/*
 * Pulls one server report of sales and cash figures and fills a grid with a row per record, worded
 * for a year, a month or a day by Kind. ShowSalePeriodAnalyse makes the window, asks the
 * condition, then calls LoadData, SetupQueryGrid and ShowQueryData before the window appears;
 * RefreshMessage repeats the load and the fill. QueryDataSet carries the rows between LoadData and
 * ShowQueryData, which closes it after copying them, so a new fill needs a new load first.
 */
#include "queries/statistics/uQuerySalsYearMonthDayAnalyse.h"

#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "core/login/LoginContext.h"
#include "core/server/ClientDataSet.h"
#include "core/util/NumberUtils.h"
#include "queries/statistics/SalesReportsCommon.h"
#include "queries/statistics/uFilterWorkReportClause.h"
#include "queries/statistics/uFilterWorkReportCol.h"
#include "queries/statistics/uQueryWorkReportChart.h"
#include "queries/stock/StockReportCommon.h"

#include <QtCore/QPointer>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

namespace {

constexpr int kSrvSalePeriodAnalyse = 1203;
constexpr int kAnalyseCols = 21;

// Design columns 2 to 20 but the two rates: caption, field (empty: computed), type.
struct AnalyseCol {
    int col;
    const char* caption;
    const char* field;
};
// The constructor appends these captions in table order after its own two, while the fill writes
// by col, so the entries must stay sorted by col without a gap. Columns 6, 7, 11 and 14 have no
// field: the copy loop skips them and ShowQueryData works them out.
const AnalyseCol kAnalyseColumns[] = {
    {2, "销售数据|总销售", "TaxSumTo"},      {3, "销售数据|销售收入", "SumTo"},     {4, "销售数据|销售成本", "CostSumTo"},
    {5, "销售数据|销售毛利", "ProfitSumTo"}, {6, "销售数据|毛利率", ""},           {7, "销售数据|毛利占比率", ""},
    {8, "销售数据|销售收款", "SellGathering"}, {9, "销售数据|销售费用", "SellFee"}, {10, "销售数据|客单数", "ClientCount"},
    {11, "销售数据|单均金额", ""},           {12, "销售数据|品种数", "ClassCount"}, {13, "销售数据|品项数", "WareCount"},
    {14, "销售数据|单均项数", ""},           {15, "收款付款|总收款", "Gathering"},  {16, "收款付款|总进货", "BuyCostSumTo"},
    {17, "收款付款|进货付款", "BuyPayment"}, {18, "收款付款|总付款", "Payment"},    {19, "收款付款|总收入", "Earning"},
    {20, "收款付款|总支出", "PayOut"},
};

} // namespace

TfrmQuerySalsYearMonthDayAnalyse::TfrmQuerySalsYearMonthDayAnalyse(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    setObjectName(QStringLiteral("frmQuerySalsYearMonthDayAnalyse"));
    // Closing deletes the window, which is why code coming back from a dialog tests a QPointer
    // before it touches a member.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("销售年月日分析"));
    QueryOptions = 0;
    UseToolItems(*this, {{"tbQuery", "查询条件", [this] { tbQueryClick(); }},
                         {"tbGraph", "图形", [this] { tbGraphClick(); }},
                         {"tbRefresh", nullptr, [this] { PostRefresh(); }},
                         {"tbExit", "退出", [this] { close(); }}});
    auto* title = qobject_cast<QHBoxLayout*>(pnlTitle->layout());
    lblDate = new QLabel(QStringLiteral("日期"), pnlTitle);
    lblDate->setObjectName(QStringLiteral("lblDate"));
    edt_Date = new QLineEdit(pnlTitle);
    edt_Date->setObjectName(QStringLiteral("edt_Date"));
    edt_Date->setReadOnly(true);
    if (title) {
        // Inserting at count - 1 puts each widget before the layout's last item, so the label and
        // then the edit keep their order.
        title->insertWidget(title->count() - 1, lblDate);
        title->insertWidget(title->count() - 1, edt_Date);
    }
    cbxFiscalYear = AddFiscalYearList(*this, lblFiscalYear);
    LoadCompanySelector(QString());
    connect(cbxFiscalYear, &QComboBox::activated, this, [this] { PostRefresh(); });
    // Connected after LoadCompanySelector, so an index change while the list is loaded posts no
    // refresh. Unlike activated above, this signal also fires when code changes the index.
    connect(cbxCompany, &QComboBox::currentIndexChanged, this, [this] { PostRefresh(); });
    QStringList caps{QStringLiteral("行号"), QStringLiteral("月份")}, names;
    for (const AnalyseCol& c : kAnalyseColumns)
        caps << QString::fromUtf8(c.caption);
    for (int i = 0; i < kAnalyseCols; ++i)
        names << QStringLiteral("C%1").arg(i);
    MainGrid->SetupGridCols(kAnalyseCols, names, caps, {}, {}, {}, {}, {});
    MainGrid->SetHeaderHeight(36);
    // Columns 6 and 7 hold finished texts with a percent sign and get no currency type; column 10
    // is a count and is given a quantity type below.
    for (int c = 2; c < kAnalyseCols; ++c)
        if (c != 6 && c != 7)
            MainGrid->GridCol(MainGrid->GetColByColIndex(c))->SetControlType(c == 10 ? ctDefault : ctCurrency);
    MainGrid->GridCol(MainGrid->GetColByColIndex(10))->SetDataTypePro(dpQuantity);
    MainGrid->SetDrawFooter(true);
}

// Changes texts and visibility but not the columns, so it can run repeatedly.
// ShowSalePeriodAnalyse calls it once before the condition is asked and again after the load, when
// DateText has its value. A Kind other than D or M is worded as the year.
void TfrmQuerySalsYearMonthDayAnalyse::SetupQueryGrid()
{
    TfrmBaseQueryForm::SetupQueryGrid();
    QString caption, header;
    if (Kind == QLatin1Char('D')) {
        caption = QStringLiteral("业务日报分析");
        lblDate->setText(QStringLiteral("日期"));
        edt_Date->setText(DateText);
        lblFiscalYear->hide();
        cbxFiscalYear->hide();
        header = QStringLiteral("单据编号");
    } else if (Kind == QLatin1Char('M')) {
        caption = QStringLiteral("业务月报分析");
        lblDate->setText(QStringLiteral("月份"));
        // DateText "3" reads 3月.
        edt_Date->setText(DateText + QStringLiteral("月"));
        header = QStringLiteral("日期");
    } else {
        caption = QStringLiteral("业务年报分析");
        edt_Date->setText(QStringLiteral("全年"));
        header = QStringLiteral("月份");
    }
    setWindowTitle(caption);
    lblCaption->setText(caption);
    MainGrid->GridCol(MainGrid->GetColByColIndex(1))->SetCaption(header);
}

// True when PullReportRows gives a positive result; callers fill the grid on nothing less.
bool TfrmQuerySalsYearMonthDayAnalyse::LoadData()
{
    if (!TfrmBaseQueryForm::LoadData())
        return false;
    // For a month report DateText is the month number, so "3" sends 3; the other kinds send 1 and
    // leave the period to Kind, the fiscal year and DateText.
    MonthNo = Kind == QLatin1Char('M') ? ParseInt(DateText) : 1;
    TStockWaitCursor wait;
    const QVariantList args{GetUserID(), GetSelectedCompanyID(), QString(Kind), SelectedFiscalYear(cbxFiscalYear), MonthNo, DateText,
                            ClientID, EmployeeID, StockID, 0};
    const int r = PullReportRows(kSrvSalePeriodAnalyse, args, QueryDataSet);
    // This code ends the load without a message from here; other negative results and zero each
    // get their own text below.
    if (r == -9999)
        return false;
    if (r <= 0) {
        QString answer;
        ShowMessageForm(QStringLiteral("提示信息"), r < 0 ? QStringLiteral("系统出现错误，请重试！") : QStringLiteral("没有查询到符合条件的数据，请再试！"),
                        QStringLiteral("myok"), answer);
        return false;
    }
    return true;
}

// Fills in two passes: the profit share in column 7 needs the total profit, which is known after
// the last record.
bool TfrmQuerySalsYearMonthDayAnalyse::ShowQueryData()
{
    const bool result = TfrmBaseQueryForm::ShowQueryData();
    MainGrid->ClearAllRows();
    if (!QueryDataSet.Active())
        return result;
    MainGrid->BeginUpdate();
    double totalProfit = 0;
    int r = 0;
    const auto num = [this](const char* f) { return QueryDataSet.FieldByName(QLatin1String(f)).AsFloat(); };
    const auto text = [this](const char* f) { return QueryDataSet.FieldByName(QLatin1String(f)).AsString(); };
    // Row 0 is the header and records start at row 1: 5 records give the minimum of 28 rows, 40
    // records give 41.
    MainGrid->SetRowCount(qMax(28, QueryDataSet.RecordCount() + 1));
    for (QueryDataSet.First(); !QueryDataSet.Eof(); QueryDataSet.Next()) {
        ++r;
        MainGrid->SetGridCell(0, r, QString::number(r));
        // Read by position because the first field changes with the report; SetupQueryGrid sets
        // the matching header.
        MainGrid->SetGridCell(1, r, QueryDataSet.Fields(0).AsString());
        for (const AnalyseCol& c : kAnalyseColumns)
            if (*c.field)
                MainGrid->SetGridCell(c.col, r, text(c.field));
        // With SumTo 200, ProfitSumTo 50, ClientCount 4 and WareCount 10, column 6 shows 25.0000%,
        // column 11 works out 50 and column 14 works out 2.5. A zero divisor leaves 6 and 14 empty
        // but puts 0 in 11.
        const double sum = num("SumTo"), clients = num("ClientCount");
        if (sum != 0)
            MainGrid->SetGridCell(6, r, QString::asprintf("%.4f", num("ProfitSumTo") / sum * 100) + QLatin1Char('%'));
        MainGrid->SetGridCell(11, r, clients != 0 ? RoundByKindText(dkAmount, sum / clients) : QStringLiteral("0"));
        if (clients != 0)
            MainGrid->SetGridCell(14, r, RoundByKindText(dkAmount, num("WareCount") / clients));
        // Summed from the cell text that the second pass reads too, so the shares and their total
        // rest on the same figures.
        totalProfit += ParseFloat(MainGrid->GetGridCell(5, r));
    }
    QueryDataSet.Close();
    // Profits of 50 and 150 total 200 and give 25.00% and 75.00%. With a loss in the list, -50 and
    // 150 total 100 and give -50.00% and 150.00%. A total of zero leaves the column blank, which
    // avoids the division; spare rows are known by their empty column 1.
    if (totalProfit != 0)
        for (int row = 1; row < MainGrid->RowCount(); ++row)
            if (!MainGrid->GetGridCell(1, row).trimmed().isEmpty())
                MainGrid->SetGridCell(7, row, QString::asprintf("%.2f", ParseFloat(MainGrid->GetGridCell(5, row)) / totalProfit * 100) + QLatin1Char('%'));
    MainGrid->EndUpdate();
    return result;
}

// The texts are set after the fill, so the date box and title follow the new DateText. When the
// load fails, neither runs.
void TfrmQuerySalsYearMonthDayAnalyse::RefreshMessage()
{
    if (LoadData()) {
        ShowQueryData();
        SetupQueryGrid();
    }
}

// The dialog writes its answers straight into the members. The window may be closed while it is
// open, hence the test of self before the refresh.
void TfrmQuerySalsYearMonthDayAnalyse::tbQueryClick()
{
    QPointer<TfrmQuerySalsYearMonthDayAnalyse> self(this);
    if (!SelectSalePeriodCondition(Kind, DateText, ClientID, EmployeeID, StockID, ClientName, EmployeeName, StockName) || !self)
        return;
    RefreshMessage();
}

void TfrmQuerySalsYearMonthDayAnalyse::tbGraphClick()
{
    QString caption;
    int column = 0;
    if (SelectChartColumn(*MainGrid, caption, column))
        ShowWorkReportChart(Kind, *MainGrid, caption, column);
}

// Gives null for a kind other than Y, M or D, for a refused condition and for a load without rows.
// In the last two cases the window already exists and is closed, which also deletes it.
TfrmQuerySalsYearMonthDayAnalyse* ShowSalePeriodAnalyse(int rightNo, QChar kind, const QString& focusId)
{
    if (kind != QLatin1Char('Y') && kind != QLatin1Char('M') && kind != QLatin1Char('D'))
        return nullptr;
    QPointer<TfrmQuerySalsYearMonthDayAnalyse> w = new TfrmQuerySalsYearMonthDayAnalyse;
    w->RightNo = rightNo;
    w->FilterValue = focusId;
    w->Kind = kind;
    w->SetupQueryGrid();
    w->MainGrid->LoadColCustom(QString());
    // The answers go to locals first: references to members would dangle if the window were
    // deleted while the dialog is open.
    QString dateText, client, employee, stock, clientName, employeeName, stockName;
    if (!SelectSalePeriodCondition(kind, dateText, client, employee, stock, clientName, employeeName, stockName) || !w) {
        if (w)
            w->close();
        return nullptr;
    }
    w->DateText = dateText;
    w->ClientID = client;
    w->EmployeeID = employee;
    w->StockID = stock;
    w->ClientName = clientName;
    w->EmployeeName = employeeName;
    w->StockName = stockName;
    // LoadData can show a message and wait for the user, so w is tested again before it is closed.
    if (!w->LoadData()) {
        if (w)
            w->close();
        return nullptr;
    }
    w->SetupQueryGrid();
    w->ShowQueryData();
    w->ShowForm();
    return w;
}
