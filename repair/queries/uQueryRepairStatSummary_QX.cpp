/*
 * Builds two families of statistics on settled orders: period sums of profit, charges or payments,
 * and settlement summaries that set all orders beside the settled ones. The show functions at the
 * end choose kind and period, create the form, run SetupConditionPanel and then ShowQuery. An
 * analysis goes through LoadData, and StatArguments passes the period and account members to the
 * server query. In the period sums the account class also decides which columns exist, so the grid
 * is rebuilt after each read; the settlement summaries have one fixed layout by month and one by
 * day.
 */
#include "repair/queries/uQueryRepairStatSummary_QX.h"

#include "repair/RepairResult_QX.h"
#include "repair/queries/RepairQueryCalls.h"

#include <QtWidgets/QComboBox>

namespace statsummary {

// Indexed by period kind 1 to 3; the empty entry at 0 keeps the numbering aligned. Kind 2 gives 月
// and so the title 维修利润月统计.
const char* const kPeriodWords[] = {"", "日", "月", "年"};

// Column 1's caption of a period kind: 结算日期, 结算月份, 结算年份.
QString periodCaption(int periodKind)
{
    // Anything but 1 or 2 gets the yearly caption, whereas the tables indexed by the same kind
    // need a value within their bounds.
    return periodKind == 1 ? QStringLiteral("结算日期") : periodKind == 2 ? QStringLiteral("结算月份") : QStringLiteral("结算年份");
}

} // namespace statsummary

// m_periodKind is set only here and later indexes the title words and the query numbers, so it
// must be 1, 2 or 3.
TfrmQueryRepairStatPeriodSum_QX::TfrmQueryRepairStatPeriodSum_QX(char kind, int periodKind, QWidget* parent)
    : TfrmBaseSimpleQueryRepairStat_QX(parent), Kind(kind), m_periodKind(periodKind)
{
    static const char* const names[] = {"Profit", "Exes", "Payment"};
    // Any letter besides P and E counts as payments. StatMethod and the last branch of
    // DefineColumns fold it the same way, so a new letter has to be added in all three places.
    const int k = kind == 'P' ? 0 : kind == 'E' ? 1 : 2;
    static const char* const periods[] = {"", "Day", "Month", "Year"};
    // Kind P with period 2 gives frmQueryRepairStatProfitMonth_QX.
    setObjectName(QStringLiteral("frmQueryRepairStat%1%2_QX").arg(QLatin1String(names[k]), QLatin1String(periods[periodKind])));
}

void TfrmQueryRepairStatPeriodSum_QX::SetupConditionPanel()
{
    // Period and class are set ahead of the base call, so the base sets up its panel with this
    // form's period and class 0.
    PeriodKind = m_periodKind;
    AccountClass = 0;
    TfrmBaseSimpleQueryRepairStat_QX::SetupConditionPanel();
}

int TfrmQueryRepairStatPeriodSum_QX::StatMethod() const
{
    // Rows are profit, charges and payments, columns the period kind. Profit by month is row 0,
    // column 2, hence 10154. The payment row repeats one number, so there the period kind does not
    // change the call.
    static const int methods[3][4] = {{0, 10151, 10154, 10157}, {0, 10149, 10153, 10156}, {0, 10150, 10150, 10150}};
    return methods[Kind == 'P' ? 0 : Kind == 'E' ? 1 : 2][m_periodKind];
}

bool TfrmQueryRepairStatPeriodSum_QX::LoadData()
{
    // The result is kept instead of returned at once, because the grid is rebuilt after a failed
    // read too.
    const bool ok = TfrmBaseSimpleQueryRepairStat_QX::LoadData();
    // The rows carry the fields of the class just read, so the layout follows it.
    DefineColumns();
    // Must follow DefineColumns, or the grid would be built from the column definitions of the
    // previous class.
    BuildGrid();
    return ok;
}

void TfrmQueryRepairStatPeriodSum_QX::DefineColumns()
{
    const QString period = statsummary::periodCaption(m_periodKind);
    const auto amount = [this](int c, const char* caption, const char* field) {
        SetColumn(c, QString::fromUtf8(caption), QLatin1String(field), dpString, ctCurrency);
    };
    const auto dec = [this](int c, const char* caption, const char* field) {
        SetColumn(c, QString::fromUtf8(caption), QLatin1String(field), dpDecimal);
    };
    if (Kind == 'P') {
        Title = QStringLiteral("维修利润%1统计").arg(QString::fromUtf8(statsummary::kPeriodWords[m_periodKind]));
        // For a class outside 0 to 4 only the title is renewed; the columns and ColumnCount stay
        // as they were.
        if (AccountClass > 4 || AccountClass < 0)
            return;
        SetColumn(1, period, QStringLiteral("CheckOutDate"));
        SetColumn(2, QStringLiteral("单数"), QStringLiteral("CheckOutCount"), dpInteger);
        // The order matters: the first six entries serve every class, while 杂费, 管理费 and 折让 at the
        // end are reached only for classes 0 and 1.
        static const char* const charges[][2] = {{"工时金额", "TimesAmount"}, {"配件金额", "PartsAmount"},   {"物料金额", "MaterielAmount"},
                                                 {"外购金额", "OutBuyAmount"}, {"外加工金额", "EntrusAmount"}, {"其他金额", "OtherAmount"},
                                                 {"杂费", "CIncAmount"},       {"管理费", "ManageAmount"},    {"折让", "Deductin"}};
        static const char* const costs[][2] = {{"附加项目成本", "PlusCost"}, {"附加项目利润", "PlusGain"}, {"配件成本", "PartsCost"},
                                               {"配件利润", "PartsGain"}};
        const bool customer = AccountClass <= 1;
        int c = 3;
        // Nine charges fill columns 3 to 11 and put 合计 at 12; six fill 3 to 8 and put it at 9.
        for (int i = 0; i < (customer ? 9 : 6); ++i)
            amount(c++, charges[i][0], charges[i][1]);
        amount(c++, "合计", "Amount");
        // The day window and the short layouts put the total profit before the costs.
        const bool gainFirst = !customer || m_periodKind == 1;
        // For class 0 by day the profit lands in 13 and the costs in 14 to 17; by month the costs
        // take 13 to 16 and the profit 17.
        if (gainFirst)
            amount(c++, "总利润", "TotalGain");
        for (const auto& cost : costs)
            amount(c++, cost[0], cost[1]);
        if (!gainFirst)
            amount(c++, "总利润", "TotalGain");
        // The count is one more than the last column number, as the numbering here starts at 1: 18
        // for the long layout, 15 for the short one.
        ColumnCount = c;
    } else if (Kind == 'E') {
        Title = QStringLiteral("维修费用分类%1统计").arg(QString::fromUtf8(statsummary::kPeriodWords[m_periodKind]));
        SetColumn(1, period, QStringLiteral("CheckOutDate"));
        // The yearly window lists material before outsourcing; the monthly and daily ones after.
        static const char* const yearly[][2] = {{"单数", "CheckOutCount"},   {"工时金额", "RepairSumTo"}, {"配件金额", "PartSumTo"},
                                                {"物料金额", "MaterialSumTo"}, {"外购金额", "OutBuySumTo"}, {"外加工金额", "EntrustSumTo"},
                                                {"其他金额", "OtherSumTo"},    {"杂费", "IncSumTo"},        {"管理费", "ManageSumTo"},
                                                {"折让", "DeductionSumTo"}};
        static const char* const others[][2] = {{"单数", "CheckOutCount"},   {"工时金额", "RepairSumTo"}, {"配件金额", "PartSumTo"},
                                                {"外加工金额", "EntrustSumTo"}, {"外购金额", "OutBuySumTo"}, {"物料金额", "MaterialSumTo"},
                                                {"其他金额", "OtherSumTo"},    {"杂费", "IncSumTo"},        {"管理费", "ManageSumTo"},
                                                {"折让", "DeductionSumTo"}};
        // The first six entries of both tables are the same set in a different order, so the short
        // layout differs by period only in sequence. It stops before 其他金额, which the short profit
        // layout does show.
        const auto& cols = m_periodKind == 3 ? yearly : others;
        const bool customer = AccountClass <= 1;
        int c = 2;
        // Ten entries fill columns 2 to 11, with 合计 at 12 and a count of 13; six fill 2 to 7, with
        // 合计 at 8 and a count of 9.
        for (int i = 0; i < (customer ? 10 : 6); ++i)
            dec(c++, cols[i][0], cols[i][1]);
        dec(c++, "合计", "SumTo");
        ColumnCount = c;
    } else {
        Title = QStringLiteral("支付方式日统计");
        if (AccountClass > 4 || AccountClass < 0)
            return;
        SetColumn(1, QStringLiteral("结算日期"), QStringLiteral("CheckOutDate"));
        dec(2, "单数", "CheckOutCount");
        int c = 3;
        // Class 2 has no cash column, so 合计 moves from 4 to 3 and the count drops from 5 to 4.
        if (AccountClass != 2)
            dec(c++, "现金", "Cash");
        dec(c++, "合计", "Amount");
        ColumnCount = c;
    }
}

TfrmQueryRepairStatCheckOut_QX::TfrmQueryRepairStatCheckOut_QX(bool monthly, QWidget* parent)
    : TfrmBaseSimpleQueryRepairStat_QX(parent), Monthly(monthly)
{
    setObjectName(monthly ? QStringLiteral("frmQueryRepairStatCheckOutMonth_QX") : QStringLiteral("frmQueryRepairStatCheckOutDay_QX"));
}

void TfrmQueryRepairStatCheckOut_QX::SetupConditionPanel()
{
    PeriodKind = Monthly ? 2 : 1;
    TfrmBaseSimpleQueryRepairStat_QX::SetupConditionPanel();
}

void TfrmQueryRepairStatCheckOut_QX::DefineColumns()
{
    Title = Monthly ? QStringLiteral("结算月统计") : QStringLiteral("结算日统计");
    int c = 1;
    // Holds c by reference, so each call takes the next free column and the order of the calls is
    // the order on screen.
    const auto col = [&](const QString& caption, const char* field, TDataTypePro type = dpString) {
        SetColumn(c++, caption, QLatin1String(field), type);
    };
    if (Monthly) {
        col(QStringLiteral("结算月份"), "InDate");
        col(QStringLiteral("天数"), "DayCount");
        col(QStringLiteral("结算单最多日"), "MaxCheckOutDate");
        col(QStringLiteral("当日结算单数"), "MaxCheckOutNum");
        col(QStringLiteral("进厂单数"), "AllNum", dpInteger);
        col(QStringLiteral("进厂单最多日"), "MaxInDate");
        col(QStringLiteral("当日进厂单数"), "MaxAllNum");
        col(QStringLiteral("日均结算单数"), "CheckOutAvg");
        col(QStringLiteral("日均进厂单数"), "AllNumAvg");
        col(QStringLiteral("日均结算金额"), "PartAmountAvg");
        col(QStringLiteral("结算单数"), "CheckOutNum", dpInteger);
        col(QStringLiteral("总计单数比率（％）"), "CheckOutRate");
    } else {
        col(QStringLiteral("结算日期"), "InDate");
        col(QStringLiteral("总计单数"), "AllNum", dpInteger);
        col(QStringLiteral("结算单数"), "CheckOutNum", dpInteger);
        col(QStringLiteral("总计单数比率（％）"), "CheckOutRate");
    }
    static const char* const charges[][2] = {{"工时金额", "TimesAmount"}, {"配件金额", "PartsAmount"}, {"外加工金额", "EntrusAmount"},
                                             {"外购金额", "OutBuyAmount"}, {"物料金额", "MaterielAmount"}, {"其他金额", "OtherAmount"},
                                             {"杂费", "IncSumTo"},        {"管理费", "ManageAmount"},  {"折让", "Deductin"},
                                             {"合计", "Amount"}};
    // Each charge becomes three columns: TimesAmount gives AllTimesAmount, PartTimesAmount and
    // TimesAmountRate. By month they follow twelve leading columns, so this first triple sits at
    // 13 to 15 and the last ends at 42; by day they run from 5 to 34.
    for (const auto& [caption, key] : charges) {
        const QString name = QString::fromUtf8(caption);
        const QString k = QLatin1String(key);
        SetColumn(c++, QStringLiteral("总计") + name, QStringLiteral("All") + k, dpDecimal);
        SetColumn(c++, QStringLiteral("结算") + name, QStringLiteral("Part") + k, dpDecimal);
        SetColumn(c++, QStringLiteral("总计") + name + QStringLiteral("比率（％）"), k + QStringLiteral("Rate"));
    }
    ColumnCount = c;
}

QVariantList TfrmQueryRepairStatCheckOut_QX::StatArguments() const
{
    // Relies on LoadData having just filled the letter and the dates. The leading M or D is what
    // tells the two forms apart, as both use the same query number.
    return {Monthly ? QStringLiteral("M") : QStringLiteral("D"), AccountLetter, PeriodFrom, PeriodTo};
}

// Replaces the base loading instead of extending it. The columns do not depend on the account
// class here, so no rebuild follows.
bool TfrmQueryRepairStatCheckOut_QX::LoadData()
{
    // Cleared first, so that a date the panel does not supply goes out empty and not with the
    // value of the previous query.
    PeriodFrom.clear();
    PeriodTo.clear();
    GetPanelConditions(PeriodFrom, PeriodTo);
    StartDateText = PeriodFrom;
    EndDateText = PeriodTo;
    // Matched against the text shown in the box, so these words must equal its items exactly;
    // without a match the earlier letter stays. 内部账 gives I.
    static const char* const letters[][2] = {{"全部", "A"}, {"客户账", "C"}, {"内部账", "I"}, {"索赔账", "W"}, {"保险账", "P"}};
    for (const auto& [text, letter] : letters)
        if (cbAccountType->currentText() == QString::fromUtf8(text))
            AccountLetter = QLatin1String(letter);
    return ShowBillResultMessageQX(CallRepairQuery(StatMethod(), StatArguments(), QueryDataSet));
}

namespace statsummary {
TfrmQueryRepairStatPeriodSum_QX* showPeriodSum(char kind, int periodKind, int rightNo)
{
    auto* w = new TfrmQueryRepairStatPeriodSum_QX(kind, periodKind);
    // Called on the finished object, since a virtual call made during the base constructor would
    // not reach this class's override.
    w->SetupConditionPanel();
    w->ShowQuery(rightNo);
    return w;
}
TfrmQueryRepairStatCheckOut_QX* showCheckOut(bool monthly, int rightNo)
{
    auto* w = new TfrmQueryRepairStatCheckOut_QX(monthly);
    w->SetupConditionPanel();
    w->ShowQuery(rightNo);
    return w;
}
} // namespace statsummary

TfrmQueryRepairStatPeriodSum_QX* ShowRepairStatProfitYear_QX(int rightNo) { return statsummary::showPeriodSum('P', 3, rightNo); }
TfrmQueryRepairStatPeriodSum_QX* ShowRepairStatProfitMonth_QX(int rightNo) { return statsummary::showPeriodSum('P', 2, rightNo); }
TfrmQueryRepairStatPeriodSum_QX* ShowRepairStatProfitDay_QX(int rightNo) { return statsummary::showPeriodSum('P', 1, rightNo); }
TfrmQueryRepairStatPeriodSum_QX* ShowRepairStatExesYear_QX(int rightNo) { return statsummary::showPeriodSum('E', 3, rightNo); }
TfrmQueryRepairStatPeriodSum_QX* ShowRepairStatExesMonth_QX(int rightNo) { return statsummary::showPeriodSum('E', 2, rightNo); }
TfrmQueryRepairStatPeriodSum_QX* ShowRepairStatExesDay_QX(int rightNo) { return statsummary::showPeriodSum('E', 1, rightNo); }
TfrmQueryRepairStatPeriodSum_QX* ShowRepairStatPaymentDay_QX(int rightNo) { return statsummary::showPeriodSum('M', 1, rightNo); }
TfrmQueryRepairStatCheckOut_QX* ShowRepairStatCheckOutMonth_QX(int rightNo) { return statsummary::showCheckOut(true, rightNo); }
TfrmQueryRepairStatCheckOut_QX* ShowRepairStatCheckOutDay_QX(int rightNo) { return statsummary::showCheckOut(false, rightNo); }
