// Conditions that carry their values: whichever part is added or built first, each `?` of the
// text gets its own value, checked against a table where a value in the wrong place matches
// nothing.
#include "server/store/Db.h"
#include "server/store/Sql.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

using store::Sql;
using store::Where;

namespace {

// Each test runs on its own five-lot table. The quantities sum to 53, and a sum tells which lots
// were kept: 16 is 5 + 11, 24 is 11 + 13. The last lot has a ware number as its company and a
// company number as its ware, so it turns up when values slip to another column.
class SqlParts : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString err;
        db = store::Db::open(dir.filePath(QStringLiteral("t.db")), &err);
        ASSERT_TRUE(db) << err.toStdString();
        ASSERT_TRUE(db->exec(QStringLiteral("CREATE TABLE Lot(Company TEXT, Stock TEXT, Ware TEXT, Qty REAL);"
                                            "INSERT INTO Lot VALUES('01', '0001', '00003', 5), ('01', '0001', '00004', 7),"
                                            "('01', '0002', '00003', 11), ('02', '0001', '00003', 13),"
                                            "('00003', '00003', '01', 17)"),
                             &err))
            << err.toStdString();
    }

    // The summed quantity of the lots the condition keeps; -1 when the statement fails.
    double sum(const Sql& where)
    {
        // The text goes straight after WHERE, so even an empty condition has to yield a complete
        // expression. IFNULL turns the sum over no lots into 0, which keeps "nothing matched"
        // apart from the -1 of a failure.
        store::Stmt st(db->handle(), QStringLiteral("SELECT IFNULL(SUM(Qty), 0) FROM Lot WHERE ") + where.text());
        if (!st.ok())
            return -1;
        st.bindAll(where.values());
        return st.step() ? st.real(0) : -1;
    }

    // Declared before db, so it is destroyed after it: the database is closed before its folder is
    // removed.
    QTemporaryDir dir;
    std::unique_ptr<store::Db> db;
};

// Three parts with none, one and two values; the values of one would match another's column.
Sql part(int i)
{
    switch (i) {
    case 0:
        return Sql(QStringLiteral("Qty > 0"));
    case 1:
        return Sql(QStringLiteral("Company = ?"), QStringLiteral("01"));
    default:
        // '~' sorts after the digits, so the range keeps the wares that begin with 00003: '00003'
        // lies below '00003~', while '00004' lies above it.
        return Sql(QStringLiteral("Ware >= ? AND Ware < ? || '~'"), QStringLiteral("00003"), QStringLiteral("00003"));
    }
}

} // namespace

TEST_F(SqlParts, EveryOrderOfAddingKeepsEachValueWithItsText)
{
    // Has to start sorted: next_permutation returns false once it wraps round to the sorted order,
    // so a later start would skip some of the six orders.
    std::array<int, 3> order{0, 1, 2};
    do {
        SCOPED_TRACE(::testing::PrintToString(order));
        Where where;
        for (int i : order)
            where.add(part(i));
        EXPECT_EQ(where.values().size(), 3);
        // Company 01 with ware 00003 keeps the lots of 5 and 11.
        EXPECT_DOUBLE_EQ(sum(where), 16) << where.text().toStdString();
    } while (std::next_permutation(order.begin(), order.end()));
}

TEST_F(SqlParts, PartsBuiltInEitherOrderJoinTheSame)
{
    // The one-expression form `a() + b()` whichever call the compiler runs first.
    const Sql companyFirst = part(1);
    const Sql wareAfter = part(2);
    const Sql wareFirst = part(2);
    const Sql companyAfter = part(1);
    // With the values in the order 00003, 00003, 01 this text would keep only the last lot and
    // give 17.
    EXPECT_DOUBLE_EQ(sum(companyFirst + QStringLiteral(" AND ") + wareAfter), 16);
    EXPECT_DOUBLE_EQ(sum(companyAfter + QStringLiteral(" AND ") + wareFirst), 16);
    // Here the ware's two marks come first; a leading 01 would ask for Ware >= '01' and Ware <
    // '00003~', which no lot meets, giving 0.
    EXPECT_DOUBLE_EQ(sum(wareFirst + QStringLiteral(" AND ") + companyAfter), 16);

    // Not a whole condition until the ware part is appended; the two together keep 5 + 13.
    Sql built(QStringLiteral("Stock = ? AND "), QStringLiteral("0001"));
    built += part(2);
    EXPECT_DOUBLE_EQ(sum(built), 18);
}

TEST_F(SqlParts, AlternativesAreBracketedAndEmptyConditionsKeepAllOrNothing)
{
    struct Case {
        const char* what;
        Where where;
        double expected;
    };
    // The parts are joined by OR: no lot has both stock 0002 and company 02, so AND would give 0
    // instead of 11 + 13.
    Where either = Where::any();
    either.add(QStringLiteral("Stock = ?"), QStringLiteral("0002")).add(QStringLiteral("Company = ?"), QStringLiteral("02"));
    Where narrowed;
    narrowed.add(QStringLiteral("Ware = ?"), QStringLiteral("00003")).add(either);
    Where emptyInside;
    // Neither the empty Where nor the empty Sql may leave a dangling AND or change the result, so
    // company 01 alone decides: 5 + 7 + 11.
    emptyInside.add(QStringLiteral("Company = ?"), QStringLiteral("01")).add(Where()).add(Sql());
    const QList<Case> cases{
        {"nothing asked keeps every lot", Where(), 53},
        {"no alternative keeps none", Where::any(), 0},
        {"alternatives", either, 24},
        {"alternatives in brackets", narrowed, 24},
        {"an empty inner condition adds nothing", emptyInside, 23},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_DOUBLE_EQ(sum(c.where), c.expected) << c.where.text().toStdString();
    }
    // The values of the nested condition follow the ware's, as their marks do in the text.
    EXPECT_EQ(narrowed.values(), (QVariantList{QStringLiteral("00003"), QStringLiteral("0002"), QStringLiteral("02")}));
}

TEST_F(SqlParts, AFilledPatternTakesTheValuesInTheOrderOfItsText)
{
    const Sql company = part(1), ware = part(2);
    struct Case {
        const char* what;
        Sql sql;
        double expected;
    };
    // Values follow the places of the marks, not the argument order, and a part marked twice
    // brings its values twice: the fourth case binds 01 and then 00003 four times, for 16 + 13.
    const QList<Case> cases{
        {"marks in order", Sql::fill(QStringLiteral("%1 AND %2"), company, ware), 16},
        {"marks against the parts' order", Sql::fill(QStringLiteral("%2 AND %1"), company, ware), 16},
        {"a part without values between", Sql::fill(QStringLiteral("%3 AND %1 AND %2"), ware, QStringLiteral("Qty > 5"), company), 11},
        {"a part marked twice", Sql::fill(QStringLiteral("(%2 AND %1) OR (Company = '02' AND %1)"), ware, company), 29},
        // A mark in a part's text is not filled again.
        {"a part's own mark", Sql::fill(QStringLiteral("%1 AND %2"), Sql(QStringLiteral("Stock <> '%2'")), company), 23},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_DOUBLE_EQ(sum(c.sql), c.expected) << c.sql.text().toStdString();
    }
}
