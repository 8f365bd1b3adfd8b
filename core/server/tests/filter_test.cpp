/*
 * Checks the filter language of TClientDataSet by the rows that each expression leaves visible.
 * The tables go through visibleIds, which opens a fresh dataset on the rows of balancePacket and
 * joins the visible ids into one text, so "AC" means that rows A and C passed. Another test
 * changes the filter on a dataset that is already open.
 */
#include "core/server/ClientDataSet.h"

#include <gtest/gtest.h>

namespace {

// Lines of a stock-balance query, with the field shapes that the windows' filters test.
wire::Packet balancePacket()
{
    using wire::FieldType;
    wire::Packet p;
    p.fields = {{QStringLiteral("SelfID"), FieldType::Text, 10},
                {QStringLiteral("ClientID"), FieldType::Text, 25},
                {QStringLiteral("BillType"), FieldType::Integer, 0},
                {QStringLiteral("SumTo"), FieldType::Float, 0},
                {QStringLiteral("BalanceQuantity"), FieldType::Float, 0},
                {QStringLiteral("StockQuantity"), FieldType::Float, 0},
                {QStringLiteral("OverTime"), FieldType::Text, 20},
                {QStringLiteral("发货总数量"), FieldType::Float, 0},
                {QStringLiteral("BillDate"), FieldType::DateTime, 0},
                {QStringLiteral("Name"), FieldType::Text, 40}};
    // d2 carries a time so that a comparison with the exact moment can be told from one with the
    // day.
    const QDateTime d1(QDate(2026, 1, 10), QTime(0, 0)), d2(QDate(2026, 2, 20), QTime(15, 0));
    p.rows = {
        {"A", "0001001", 11, 100.0, 5.0, 3.0, "", 2.0, d1, "O'Brien"},
        {"B", "0001002", 45, 0.0, 1.0, 1.0, "2026-01-12", 0.0, d2, "abcdef"},
        {"C", "0002001", 11, -20.5, 0.0, 4.0, QVariant(), QVariant(), QVariant(), "Abc"},
        {"D", "10001", 13, QVariant(), 2.5, 2.0, "x", 1.0, d2, QVariant()},
    };
    return p;
}

// Filter and Filtered are set before the data, so the expression is applied while the dataset
// opens. Errors in the text come out of this function as DataSetError.
QString visibleIds(const QString& filter)
{
    TClientDataSet ds;
    ds.SetFilter(filter);
    ds.SetFiltered(true);
    ds.SetData(balancePacket());
    QString ids;
    for (ds.First(); !ds.Eof(); ds.Next())
        ids += ds.FieldByName(QStringLiteral("SelfID")).AsString();
    return ids;
}

} // namespace

TEST(Filter, ExpressionsSelectTheRightRows)
{
    // A few rows need tracing. In the case without brackets, B has BillType 45 but SumTo 0, so the
    // "and" part fails, while A and C pass through BillType 11. ClientID > '0002' leaves out
    // "0001001" because texts compare by character; as numbers 1001 would be greater than 2. C has
    // a null BillDate and still passes the "<" test, so a null date sorts before real ones.
    const struct {
        const char16_t* filter;
        const char* ids;
    } cases[] = {
        {u"SumTo<>0", "AC"},                       // a null sum counts as 0
        {u"SumTo=0", "BD"},
        {u" BillType = 11 ", "AC"},
        {u"BalanceQuantity-StockQuantity > 0", "AD"},
        {u"BalanceQuantity - StockQuantity >= 0 and BillType <> 13", "AB"},
        {u"OverTime <> ''", "BD"},
        {u"OverTime = ''", "AC"},                  // empty and null alike
        {u"OverTime is null", "C"},
        {u"OverTime IS NOT NULL", "ABD"},
        {u"ClientID LIKE '0001%'", "AB"},
        {u"ClientID like '000_001'", "AC"},
        {u"ClientID NOT LIKE '0001%'", "CD"},
        {u"(BillType=11) or (BillType=45)", "ABC"},
        {u"BillType=11 or BillType=45 and SumTo>0", "AC"}, // and binds tighter than or
        {u"not (BillType=11)", "BD"},
        {u"BillType in (13, 45)", "BD"},
        {u"发货总数量>'0'", "AD"},                  // a quoted number compares as a number
        {u"[发货总数量] > 1", "A"},
        {u"BillDate >= '2026-02-01'", "BD"},
        {u"BillDate < '2026-02-20 15:00:00'", "AC"},
        {u"Name = 'O''Brien'", "A"},
        {u"Name = 'abc*'", "B"},                  // partial compare; case counts
        {u"Name = \"Abc\"", "C"},
        {u"SumTo * 2 + 1 > 100", "A"},
        {u"-SumTo > 0", "C"},
        {u"sumto > 50 AND clientid = '0001001'", "A"},
        {u"ClientID > '0002'", "CD"},             // texts compare as texts, not as numbers
        {u"", "ABCD"},
    };
    for (const auto& c : cases) {
        const QString filter = QString::fromUtf16(c.filter);
        EXPECT_EQ(visibleIds(filter), QLatin1String(c.ids)) << filter.toStdString();
    }
}

TEST(Filter, MalformedTextsAndUnknownFieldsAreRefused)
{
    // Covers an unknown field, a missing operand, an open quote, brackets that don't pair, LIKE
    // and IS followed by a number, and a character outside the language. Each must raise an error
    // rather than show all rows or none.
    for (const char16_t* filter : {u"Nope = 1", u"SumTo = ", u"SumTo = 'open", u"(SumTo = 1",
                                   u"SumTo = 1 )", u"SumTo LIKE 5", u"SumTo IS 5", u"SumTo # 1"}) {
        EXPECT_THROW(visibleIds(QString::fromUtf16(filter)), DataSetError)
            << QString::fromUtf16(filter).toStdString();
    }
}

TEST(Filter, ChangingTheTextWhileOpenReappliesIt)
{
    TClientDataSet ds;
    ds.SetData(balancePacket());
    ds.SetFiltered(true);
    ds.SetFilter(QStringLiteral("BillType = 11"));
    EXPECT_EQ(ds.RecordCount(), 2);
    // Row B was hidden by the filter before this one, so each new text must be tested against all
    // rows and not just the visible ones.
    ds.SetFilter(QStringLiteral("BillType = 45"));
    EXPECT_EQ(ds.RecordCount(), 1);
    // The cursor already stands on a visible record after the change, without a call to First.
    EXPECT_EQ(ds.FieldByName(QStringLiteral("SelfID")).AsString(), QLatin1String("B"));
    ds.SetFilter(QString());
    EXPECT_EQ(ds.RecordCount(), 4);
}
