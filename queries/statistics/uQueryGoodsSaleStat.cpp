/*
 * Shows sales income, cost and gross profit as one grid row per month, per day or per bill,
 * depending on Kind. Two dialogs supply the state: one the date and the zero-row choice, the other
 * the partner, employee, stock and goods filter. SetupQueryGrid must have built the columns for
 * the current Kind before ShowQueryData fills them. ShowQueryData asks the server, places each
 * record in its row and then derives rates, shares and the average from the cells it has written.
 * Columns are addressed by fixed numbers throughout, so inserting one shifts the filling, the
 * totals and the masking.
 */
#include "queries/statistics/uQueryGoodsSaleStat.h"

#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/gridutil/GridFunctions.h"
#include "core/login/LoginContext.h"
#include "core/login/Rights.h"
#include "core/login/WorkLog.h"
#include "core/lookup/RecordLookups.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/util/DateUtils.h"
#include "core/util/NumberUtils.h"
#include "queries/statistics/SalesReportsCommon.h"
#include "queries/statistics/StatisticsCommon.h"
#include "queries/statistics/uQueryYMDsale.h"
#include "queries/statistics/uSelectGoodsSaleStat.h"
#include "queries/stock/StockReportCommon.h"
#include "queries/stock/uFilterSelectType.h"

#include <QtCore/QPointer>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

namespace {
constexpr int kSrvGoodsSaleStat = 1192;
}

TfrmQueryGoodsSaleStat::TfrmQueryGoodsSaleStat(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    setObjectName(QStringLiteral("frmQueryGoodsSaleStat"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("商品销售统计"));
    QueryOptions = 0;
    UseToolItems(*this, {{"tbQuery", "查询条件", [this] { tbQueryClick(); }},
                         {"tbGraph", "图形", [this] { tbGraphClick(); }},
                         {"tbRefresh", nullptr, [this] { PostRefresh(); }},
                         {"tbExit", "退出", [this] { close(); }}});
    cbxFiscalYear = AddFiscalYearList(*this, lblFiscalYear);
    auto* title = qobject_cast<QHBoxLayout*>(pnlTitle->layout());
    const auto pair = [&](QLabel*& l, QLineEdit*& e, const char* ln, const char* en, const char* text) {
        l = new QLabel(QString::fromUtf8(text), pnlTitle);
        l->setObjectName(QLatin1String(ln));
        e = new QLineEdit(pnlTitle);
        e->setObjectName(QLatin1String(en));
        e->setReadOnly(true);
        if (title) {
            // Inserting at count() - 1 keeps the layout's last item at the end, with each label
            // directly before its field.
            title->insertWidget(title->count() - 1, l);
            title->insertWidget(title->count() - 1, e);
        }
    };
    pair(lblDate, edtDate, "lblDate", "edtDate", "日期");
    pair(lblAvgBillTotal, edtAvgBillTotal, "lblAvgBillTotal", "edtAvgBillTotal", "平均收入");
    AddStatLabelPair(*this, lab_dw, edtClient, "lab_dw", "edtClient", "单位");
    AddStatLabelPair(*this, lab_zy, edtPerson, "lab_zy", "edtPerson", "职员");
    AddStatLabelPair(*this, lab_ck, edtStock, "lab_ck", "edtStock", "仓库");
    AddStatLabelPair(*this, lab_sp, edtWare, "lab_sp", "edtWare", "商品");
    LoadCompanySelector(QString());
    connect(cbxFiscalYear, &QComboBox::activated, this, [this] { PostRefresh(); });
    // Connected after LoadCompanySelector, so filling the list does not trigger a refresh. The
    // fiscal year uses activated, which fires on a user's choice only.
    connect(cbxCompany, &QComboBox::currentIndexChanged, this, [this] { PostRefresh(); });
    // A row's drill-down is not offered: Enter and double click do nothing here.
    OnGridKeys(*MainGrid, [] {}, [this] { close(); });
}

// Any Kind other than 'Y' and 'M' is laid out as the day report. Columns 0 to 7 are common to all
// three; the day report appends 8 to 13 and hides the fiscal-year list, since a calendar date
// already fixes its range.
void TfrmQueryGoodsSaleStat::SetupQueryGrid()
{
    TfrmBaseQueryForm::SetupQueryGrid();
    MainGrid->ClearAllRows();
    const bool day = Kind == QLatin1Char('D');
    const QString caption = Kind == QLatin1Char('Y') ? QStringLiteral("商品年销售统计")
                            : Kind == QLatin1Char('M') ? QStringLiteral("商品月销售统计")
                                                       : QStringLiteral("商品日销售统计");
    setWindowTitle(caption);
    lblCaption->setText(caption);
    lblFiscalYear->setVisible(!day);
    cbxFiscalYear->setVisible(!day);
    QStringList caps{QStringLiteral("行号"), Kind == QLatin1Char('Y') ? QStringLiteral("月份") : Kind == QLatin1Char('M') ? QStringLiteral("日期") : QStringLiteral("单据编号"),
                     QStringLiteral("销售数据|回款"), QStringLiteral("销售数据|销售收入"), QStringLiteral("销售数据|商品成本"),
                     QStringLiteral("销售数据|毛利"), QStringLiteral("销售数据|毛利率"), QStringLiteral("销售数据|毛利占比率")};
    if (day)
        caps << QStringLiteral("单位|单位编号") << QStringLiteral("单位|单位名称") << QStringLiteral("回款账户|现金")
             << QStringLiteral("回款账户|银行") << QStringLiteral("开票|开票金额") << QStringLiteral("开票|未开票金额");
    QStringList names;
    for (int i = 0; i < caps.size(); ++i)
        names << QStringLiteral("C%1").arg(i);
    MainGrid->SetupGridCols(int(caps.size()), names, caps, {}, {}, {}, {}, {});
    MainGrid->SetHeaderHeight(36);
    // Columns 2 to 5 are receipts, income, cost and profit. The rate and share in 6 and 7 are
    // written as text with a percent sign and so get no currency format.
    for (int c = 2; c <= 5; ++c)
        MainGrid->GridCol(MainGrid->GetColByColIndex(c))->SetControlType(ctCurrency);
    if (day)
        for (int c = 10; c <= 13; ++c)
            MainGrid->GridCol(MainGrid->GetColByColIndex(c))->SetControlType(ctCurrency);
}

// Adds only the parts that Kind uses: 2024年 for a year, 2024年3月 for a month, 2024年3月5日 for a day.
void TfrmQueryGoodsSaleStat::WriteDateText()
{
    QString t = QString::number(Year) + QStringLiteral("年");
    if (Kind != QLatin1Char('Y'))
        t += QString::number(Month) + QStringLiteral("月");
    if (Kind == QLatin1Char('D'))
        t += QString::number(Day) + QStringLiteral("日");
    edtDate->setText(t);
}

// Turns the stored IDs into names for the title fields. The lookup takes the IDs in and hands the
// names back through the same variables, so it works on copies and the filter members keep their
// IDs. A blank ID shows the matching "all" text. If the lookup throws, the fields keep their
// former text and the answer is false.
bool TfrmQueryGoodsSaleStat::ShowFilterNames()
{
    for (QLabel* l : {lab_dw, edtClient, lab_zy, edtPerson, lab_ck, edtStock, lab_sp, edtWare})
        l->setVisible(true);
    QString account = AccountID, goods = WareID, partner = ClientID, employee = EmployeeID, department = DepartmentID, stock = StockID;
    try {
        ycb::GetFilterNames(account, goods, partner, employee, department, stock, QLatin1Char('N'));
    } catch (const std::exception&) {
        return false;
    }
    const auto orAll = [](const QString& id, const QString& name, const char* all) { return id.trimmed().isEmpty() ? QString::fromUtf8(all) : name; };
    edtClient->setText(orAll(ClientID, partner, "所有单位"));
    edtPerson->setText(orAll(EmployeeID, employee, "所有职员"));
    edtStock->setText(orAll(StockID, stock, "所有仓库"));
    edtWare->setText(orAll(WareID, goods, "所有商品"));
    return true;
}

// Takes the first and last bill date of the period from the database. A min/max query answers one
// row even when nothing matches, so blank texts, not a missing row, are what lead to the calendar
// month. For fiscal year 2024 and month 2 that gives 2024-02-01 to 2024-02-29.
void TfrmQueryGoodsSaleStat::GetPeriodDateRange(int month, QDate& first, QDate& last)
{
    const int year = SelectedFiscalYear(cbxFiscalYear);
    QString d1, d2;
    if (PrepareSQLInto(SQLDataSet, QStringLiteral("select min([date]) as date1,max([date]) as date2 from AAAAABG Where FiscalYear =")
                                       + QString::number(year) + QStringLiteral(" And period=") + QString::number(month)) >= 0
        && SQLDataSet.Active() && SQLDataSet.RecordCount() > 0) {
        d1 = SQLDataSet.FieldByName(QStringLiteral("date1")).AsString().left(10);
        d2 = SQLDataSet.FieldByName(QStringLiteral("date2")).AsString().left(10);
    }
    SQLDataSet.Close();
    // Bills posted here keep no period of their own: an accounting period is then the calendar
    // month of the fiscal year, as the server counts it.
    if (d1.trimmed().isEmpty() && d2.trimmed().isEmpty() && year >= 1900 && month >= 1 && month <= 12) {
        first = QDate(year, month, 1);
        last = first.addMonths(1).addDays(-1);
        return;
    }
    first = DayNumberToDate(DateTextToDay(d1, true));
    last = DayNumberToDate(DateTextToDay(d2, true));
}

// Rebuilds the grid in one pass over the records, followed by a second pass for the shares, which
// need the finished total. The answer is that of the base method; when the server call fails, the
// grid shows just its pre-filled rows, if there are any.
bool TfrmQueryGoodsSaleStat::ShowQueryData()
{
    MainGrid->ClearAllRows();
    const bool result = TfrmBaseQueryForm::ShowQueryData();
    TotalIncome = 0;
    // Pre-filling writes every month or day with zeros first, so periods without sales stay
    // visible. A day report lists bills, which cannot be known beforehand, and never pre-fills.
    const bool prefill = ZeroRows == 1 && Kind != QLatin1Char('D');
    if (prefill) {
        QStringList labels;
        if (Kind == QLatin1Char('Y')) {
            for (int m = 1; m <= 12; ++m)
                labels << QString::number(m);
        } else {
            QDate first, last;
            GetPeriodDateRange(Month, first, last);
            for (QDate d = first; d.isValid() && d <= last; d = d.addDays(1))
                labels << DateToText(d);
        }
        // One extra row is the header: twelve months need 13 rows, a 31-day period needs 32, and a
        // short period is still padded to 28.
        MainGrid->SetRowCount(qMax(int(labels.size()) + 1, Kind == QLatin1Char('Y') ? 13 : 28));
        for (int r = 1; r <= labels.size(); ++r) {
            MainGrid->SetGridCell(0, r, QString::number(r));
            MainGrid->SetGridCell(1, r, labels[r - 1]);
            for (int c = 2; c <= 5; ++c)
                MainGrid->SetGridCell(c, r, QStringLiteral("0"));
        }
    }
    if (Kind == QLatin1Char('M'))
        edtDate->setText(QString::number(Year) + QStringLiteral("年") + QString::number(Month) + QStringLiteral("月"));
    MainGrid->BeginUpdate();
    // The day report sends a full ISO date, the other two only the year, padded to four digits.
    const QString dateText = Kind == QLatin1Char('D') ? QDate(Year, Month, Day).toString(Qt::ISODate) : QString::number(Year).rightJustified(4, QLatin1Char('0'));
    TStockWaitCursor wait;
    const QVariantList args{GetUserID(), GetSelectedCompanyID(), CSGridMode, dateText, QString(Kind), SelectedFiscalYear(cbxFiscalYear), Month,
                            ClientID, EmployeeID, DepartmentID, StockID, 0};
    const int r = PullReportRows(kSrvGoodsSaleStat, args, QueryDataSet);
    // n is the grid row of the current record. Without pre-filling it counts up; with it, the
    // label search sets it. If the last record belongs to month 9 and the income totals 900, the
    // average becomes 900 / 9 = 100.
    int n = 0;
    double totalProfit = 0;
    if (r >= 0 && QueryDataSet.Active()) {
        const auto f = [this](const char* name) { return QueryDataSet.FindField(QLatin1String(name)); };
        TField* key = f(Kind == QLatin1Char('Y') ? "Month1" : Kind == QLatin1Char('M') ? "Date1" : "Number");
        TField *hk = f("HKSumTo"), *xs = f("XSSumTo"), *cb = f("CBSumTo");
        const auto text = [](TField* x) { return x ? x->AsString().trimmed() : QString(); };
        for (QueryDataSet.First(); !QueryDataSet.Eof(); QueryDataSet.Next()) {
            if (Kind == QLatin1Char('Y'))
                MainGrid->SetRowCount(13);
            else
                MainGrid->SetRowCount(qMax(28, MainGrid->RowCount() + 1));
            ++n;
            // The month goes through an integer so that its text equals the label: "03" becomes
            // "3".
            const QString k = Kind == QLatin1Char('Y') ? QString::number(key ? key->AsInteger() : 0) : text(key);
            if (prefill) {
                n = 0;
                for (int row = 0; row < MainGrid->RowCount(); ++row)
                    if (MainGrid->GetGridCell(1, row).trimmed() == k) {
                        n = row;
                        break;
                    }
            }
            // A record whose month or day matches no label is left out of the grid and of both
            // totals. Row 0 is the header, so finding nothing and finding row 0 end the same way.
            if (n == 0)
                continue;
            MainGrid->SetGridCell(0, n, QString::number(n));
            MainGrid->SetGridCell(1, n, k);
            MainGrid->SetGridCell(2, n, text(hk));
            MainGrid->SetGridCell(3, n, text(xs));
            MainGrid->SetGridCell(4, n, text(cb));
            const double income = xs ? xs->AsFloat() : 0, profit = income - (cb ? cb->AsFloat() : 0);
            MainGrid->SetGridCell(5, n, RoundByKindText(dkAmount, profit));
            TotalIncome += income;
            // The total adds up the rounded profits as shown, so the shares computed later refer
            // to the same figures the user sees.
            totalProfit += ParseFloat(MainGrid->GetGridCell(5, n));
            // Profit over income: 30 on 120 gives 25.0000%. With zero income the cell stays empty
            // instead of dividing by zero.
            if (ParseFloat(MainGrid->GetGridCell(3, n)) != 0)
                MainGrid->SetGridCell(6, n, QString::asprintf("%.4f", ParseFloat(MainGrid->GetGridCell(5, n)) / ParseFloat(MainGrid->GetGridCell(3, n)) * 100) + QLatin1Char('%'));
            if (Kind == QLatin1Char('D')) {
                MainGrid->SetGridCell(8, n, text(f("CodeName")));
                MainGrid->SetGridCell(9, n, text(f("LongName")));
                MainGrid->SetGridCell(10, n, text(f("XJHKSumTo")));
                MainGrid->SetGridCell(11, n, text(f("YHHKSumTo")));
                MainGrid->SetGridCell(12, n, text(f("InvoiceSumTo")));
                MainGrid->SetGridCell(13, n, RoundByKindText(dkQuantity, income - ParseFloat(text(f("InvoiceSumTo")))));
            }
        }
    }
    // Without pre-filled rows N is the number of rows, with them the row of the last record: the
    // average runs up to the last month or day with sales.
    if (n > 0)
        edtAvgBillTotal->setText(RoundByKindText(dkAmount, TotalIncome / n));
    // Each row's part of the total profit: 30 out of 120 gives 25.00%. A row with a loss gets a
    // share of the opposite sign to its neighbours with a profit. When profits and losses cancel
    // out to zero, no shares are written.
    if (totalProfit != 0)
        for (int row = 1; row < MainGrid->RowCount(); ++row)
            if (!MainGrid->GetGridCell(1, row).trimmed().isEmpty())
                MainGrid->SetGridCell(7, row, QString::asprintf("%.2f", ParseFloat(MainGrid->GetGridCell(5, row)) / totalProfit * 100) + QLatin1Char('%'));
    MainGrid->EndUpdate();
    // Masking has to come last, because the rate and share calculations above read the profit back
    // from the cells.
    if (!CheckRight(529, 1, false))
        for (int c : {4, 5, 7})
            ycb::MaskGridColumn(*MainGrid, c, 1);
    return result;
}

void TfrmQueryGoodsSaleStat::RefreshMessage() { ShowQueryData(); }

// Both dialogs must be confirmed and the names read before the grid is rebuilt. The window can be
// destroyed while a dialog is open, so self is tested after each one and before any further member
// is used.
void TfrmQueryGoodsSaleStat::tbQueryClick()
{
    QPointer<TfrmQueryGoodsSaleStat> self(this);
    if (!SelectGoodsSaleStatCondition(Kind, Year, Month, Day, ZeroRows) || !self)
        return;
    if (!SelectQueryFilter(QLatin1Char('P'), QLatin1Char('B'), WareID, ClientID, EmployeeID, DepartmentID, StockID, StockID2, 1) || !self
        || !ShowFilterNames())
        return;
    SetupQueryGrid();
    ShowQueryData();
    WriteDateText();
}

// The chart is drawn from the cells of the grid. An exception while drawing is swallowed and
// leaves the window as it was.
void TfrmQueryGoodsSaleStat::tbGraphClick()
{
    try {
        ShowYMDSaleChart(Kind, QLatin1Char('S'), *MainGrid);
    } catch (const std::exception&) {
    }
}

// Opens the report for 'Y', 'M' or 'D' and answers nullptr for any other kind. The business date
// is the preset of the first dialog; cancelling that dialog closes the window.
TfrmQueryGoodsSaleStat* ShowGoodsSaleStat(int rightNo, QChar kind, const QString& focusId)
{
    if (kind != QLatin1Char('Y') && kind != QLatin1Char('M') && kind != QLatin1Char('D'))
        return nullptr;
    QPointer<TfrmQueryGoodsSaleStat> w = new TfrmQueryGoodsSaleStat;
    w->RightNo = rightNo;
    w->FilterValue = focusId;
    w->Kind = kind;
    w->SetupQueryGrid();
    // Runs after SetupQueryGrid, because the saved column settings need the columns to exist.
    w->MainGrid->LoadColCustom(QString());
    const QDate today = GetBusinessDate();
    w->Year = today.year();
    w->Month = today.month();
    w->Day = today.day();
    w->ZeroRows = 1;
    if (!SelectGoodsSaleStatCondition(kind, w->Year, w->Month, w->Day, w->ZeroRows)) {
        if (w)
            w->close();
        return nullptr;
    }
    w->WriteDateText();
    // Shown before the filter is asked, so the second dialog appears over the open window. That
    // window may be closed meanwhile, hence the repeated test of w below.
    w->ShowForm();
    // A refused filter or unreadable names leave the window open and empty.
    if (w && SelectQueryFilter(QLatin1Char('P'), QLatin1Char('B'), w->WareID, w->ClientID, w->EmployeeID, w->DepartmentID, w->StockID,
                               w->StockID2, 1)
        && w && w->ShowFilterNames())
        w->ShowQueryData();
    return w;
}
