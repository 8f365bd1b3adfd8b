/*
 * Runs the SQL text from schema::tableFunctionSql as the table of a query and compares the rows
 * that come back. The rights tests insert master data, then rights rows through limit, and read
 * the result through visibleIds as one operator after another. The colour and size test passes a
 * mode instead of an operator as the second argument. The last test needs no account set, since it
 * only looks up names.
 */
#include "TestDb.h"

namespace {

// Leaves out the root row 00000, so an expected list names only the rows a test inserted. The sort
// makes the order fixed: as text, 00001 comes before 0000100001, and that before 00002.
QStringList visibleIds(TestSet& set, const QString& function, const QString& user, const QString& column = "SelfID")
{
    const QString sql = schema::tableFunctionSql(function, user);
    EXPECT_FALSE(sql.isEmpty()) << function.toStdString();
    // The two-argument arg fills both places in one pass, so a percent sign with a digit inside
    // the generated SQL is not taken for a further place.
    return set.column(QStringLiteral("SELECT %1 FROM %2 T WHERE %1 <> '00000' ORDER BY %1").arg(column, sql));
}

// The query value goes into all four of CanQuery, CanAdd, CanModify and CanDelete; data goes into
// CanData alone and stays 1 unless a test is about stock figures.
void limit(TestSet& set, const QString& user, const QString& table, const QString& id, int query, int data = 1)
{
    set.exec(QStringLiteral("INSERT INTO AAAAAAM(PersonID, TableName, SelfID, CanQuery, CanAdd, CanModify, CanDelete, "
                            "CanData) VALUES('%1', '%2', '%3', %4, %4, %4, %4, %5)")
                 .arg(user, table, id)
                 .arg(query)
                 .arg(data));
}

} // namespace

TEST(TableFunctions, OperatorSeesOnlyTheRecordsHisRightsLeaveOpen)
{
    TestSet set;
    // Goods classes 00001 (with 0000100001, 0000100002) and 00002 (with 0000200001).
    set.exec(QStringLiteral("INSERT INTO AAAAAFT(SelfID, ParentID, LongName) VALUES('00001', '00000', 'A'), "
                            "('0000100001', '00001', 'A1'), ('0000100002', '00001', 'A2'), ('00002', '00000', 'B'), "
                            "('0000200001', '00002', 'B1')"));
    limit(set, QStringLiteral("00001"), QStringLiteral("AAAAAFT"), QStringLiteral("00001"), 0);
    // Already covered by the refused class 00001 above; the overlap of both rows must not change
    // the result.
    limit(set, QStringLiteral("00001"), QStringLiteral("AAAAAFT"), QStringLiteral("0000100002"), 0);
    // Refuses one record only, so its class 00002 has to stay in the list for this operator.
    limit(set, QStringLiteral("00002"), QStringLiteral("AAAAAFT"), QStringLiteral("0000200001"), 0);
    // A row that grants the view hides nothing; another table's row is no concern of the goods.
    limit(set, QStringLiteral("00002"), QStringLiteral("AAAAAFT"), QStringLiteral("00001"), 1);
    // Uses an ID that also exists among the goods: if the table name were ignored, class 00002
    // would vanish for operator 00002.
    limit(set, QStringLiteral("00002"), QStringLiteral("AAAAAEO"), QStringLiteral("00002"), 0);

    const QStringList all{QStringLiteral("00001"), QStringLiteral("0000100001"), QStringLiteral("0000100002"),
                          QStringLiteral("00002"), QStringLiteral("0000200001")};
    // The last user contains quote characters. The query must still run and give what an operator
    // without rights rows gets.
    const struct {
        const char* user;
        QStringList expected;
    } cases[] = {
        {"00000", all}, // the administrator sees every row
        {"00001", {QStringLiteral("00002"), QStringLiteral("0000200001")}}, // a hidden class hides its records
        {"00002", {QStringLiteral("00001"), QStringLiteral("0000100001"), QStringLiteral("0000100002"), QStringLiteral("00002")}},
        {"00003", all}, // no rows: every right
        {"x' OR '1'='1", all},
    };
    // The second function name is in lower case, so the lookup has to accept that spelling too.
    for (const auto& c : cases)
        for (const char* fn : {"AAAAANV", "aaaaanw"})
            EXPECT_EQ(visibleIds(set, QString::fromLatin1(fn), QString::fromUtf8(c.user)), c.expected) << c.user << " " << fn;

    // A refused root hides the whole table.
    limit(set, QStringLiteral("00004"), QStringLiteral("AAAAAFT"), QStringLiteral("00000"), 0);
    EXPECT_TRUE(visibleIds(set, QStringLiteral("AAAAANV"), QStringLiteral("00004")).isEmpty());
    // Counts without the filter in visibleIds, which drops 00000 and so could not show whether the
    // root row itself is gone.
    EXPECT_EQ(set.one(QStringLiteral("SELECT COUNT(*) FROM %1 T").arg(schema::tableFunctionSql(QStringLiteral("AAAAANV"),
                                                                                                QStringLiteral("00004"))))
                  .toInt(),
              0);
}

// Rights on a warehouse act on two levels: CanQuery decides whether the warehouse is listed,
// CanData whether its stock rows are. Cards can be refused singly or by their type.
TEST(TableFunctions, StockAndCardsFollowWarehouseAndCardRights)
{
    TestSet set;
    // The same ware lies in both warehouses, so StockID alone tells the two stock rows apart. Card
    // 10 has type 1, cards 11 and 12 have type 2.
    set.exec(QStringLiteral("INSERT INTO AAAAAEO(SelfID, ParentID, LongName, CodeName) VALUES('00001', '00000', 'W1', 'K1'), "
                            "('00002', '00000', 'W2', 'K2'); "
                            "INSERT INTO AAAAAFT(SelfID, ParentID, LongName) VALUES('00001', '00000', 'G'); "
                            "INSERT INTO AAAAAEY(WareID, StockID, Quantity) VALUES('00001', '00001', 5), ('00001', '00002', 7); "
                            "INSERT INTO AAAAACZ(MemberTypeID, MemberTypeName) VALUES(1, 'Gold'), (2, 'Silver'); "
                            "INSERT INTO AAAAACW(CardID, MemberTypeID, CardNo) VALUES(10, 1, 'c10'), (11, 2, 'c11'), (12, 2, 'c12')"));
    // Operator 00001 sees warehouse 2 but not its stock; operator 00002 sees neither of warehouse 1.
    limit(set, QStringLiteral("00001"), QStringLiteral("AAAAAEO"), QStringLiteral("00002"), 1, 0);
    limit(set, QStringLiteral("00002"), QStringLiteral("AAAAAEO"), QStringLiteral("00001"), 0, 0);
    // Cards: 00001 loses the whole type 2 (node 1000000002), 00002 one card.
    limit(set, QStringLiteral("00001"), QStringLiteral("AAAAACW"), QStringLiteral("1000000002"), 0);
    limit(set, QStringLiteral("00002"), QStringLiteral("AAAAACW"), QStringLiteral("10"), 0);

    // For operator 00001, warehouse 00002 has CanQuery 1 and CanData 0: it stays in the first list
    // and drops out of the second. Refusing type 2 takes cards 11 and 12 and leaves 10.
    const struct {
        const char* user;
        QStringList warehouses, stock, cards;
    } cases[] = {
        {"00000", {QStringLiteral("00001"), QStringLiteral("00002")}, {QStringLiteral("00001"), QStringLiteral("00002")},
         {QStringLiteral("10"), QStringLiteral("11"), QStringLiteral("12")}},
        {"00001", {QStringLiteral("00001"), QStringLiteral("00002")}, {QStringLiteral("00001")}, {QStringLiteral("10")}},
        {"00002", {QStringLiteral("00002")}, {QStringLiteral("00002")}, {QStringLiteral("11"), QStringLiteral("12")}},
    };
    for (const auto& c : cases) {
        const QString u = QString::fromLatin1(c.user);
        EXPECT_EQ(visibleIds(set, QStringLiteral("AAAAANN"), u), c.warehouses) << c.user;
        EXPECT_EQ(visibleIds(set, QStringLiteral("AAAACGL"), u, QStringLiteral("StockID")), c.stock) << c.user;
        // Both stock functions must follow the same rights, hence the shared expected list.
        EXPECT_EQ(visibleIds(set, QStringLiteral("AAAAANR"), u, QStringLiteral("StockID")), c.stock) << c.user;
        EXPECT_EQ(visibleIds(set, QStringLiteral("AAAACHV"), u, QStringLiteral("CardID")), c.cards) << c.user;
    }
    // Read without visibleIds, so the root row is included and its kCode comes first; the other
    // two are the CodeName values inserted above.
    EXPECT_EQ(set.column(QStringLiteral("SELECT kCode FROM %1 T ORDER BY SelfID")
                             .arg(schema::tableFunctionSql(QStringLiteral("AAAAANN"), QStringLiteral("00000")))),
              QStringList({QStringLiteral("00000"), QStringLiteral("K1"), QStringLiteral("K2")}));
}

TEST(TableFunctions, LineFunctionsSplitByColourAndSizeOnlyInMode2)
{
    TestSet set;
    // The detail rows 1 and 2 add up to the line's quantity 3. They share colour and size, so a
    // query that grouped by these would return a single 3 in mode 2 and fail.
    set.exec(QStringLiteral("INSERT INTO AAAAABG(BillID, BillType, DateTimes) VALUES(1, 112, '2026-12-15 09:30:00'); "
                            "INSERT INTO AAAAAAP(BillDetailID, BillID, WareID, Quantity) VALUES(5, 1, 'g', 3); "
                            "INSERT INTO AAAAACC(SelfID, ParentID, LongName) VALUES('00001', '00000', '红'); "
                            "INSERT INTO AAAAAAQ(BillID, DetailID, ColorID, SizeID, Quantity) VALUES(1, 5, '00001', '', 1), "
                            "(1, 5, '00001', '', 2)"));
    // Mode 0 gives the bill line once with its own quantity, mode 2 one row for each detail row.
    // The texts end in .0 because the quantities come back as floating-point values.
    const struct {
        const char* mode;
        QStringList quantities;
    } cases[] = {{"0", {QStringLiteral("3.0")}}, {"2", {QStringLiteral("1.0"), QStringLiteral("2.0")}}};
    for (const auto& c : cases)
        EXPECT_EQ(set.column(QStringLiteral("SELECT CS_Quantity FROM %1 T ORDER BY CS_Quantity")
                                 .arg(schema::tableFunctionSql(QStringLiteral("AAAAAMK"), QString::fromLatin1(c.mode)))),
                  c.quantities)
            << c.mode;
}

TEST(TableFunctions, UnknownNamesAndBillPlaceholders)
{
    // AAAAABG is an existing table but not a table function, so the name must give an empty text,
    // just as a null name does.
    EXPECT_TRUE(schema::tableFunctionSql(QStringLiteral("AAAAABG"), QStringLiteral("00000")).isEmpty());
    EXPECT_TRUE(schema::tableFunctionSql(QString(), QStringLiteral("00000")).isEmpty());
    // The lower-case and the bracketless entries must resolve like the plain form; an unknown or
    // empty placeholder gives an empty table name.
    const struct {
        const char* placeholder;
        const char* table;
    } cases[] = {
        {"<BILL_SALE>", "AAAAABB"}, {"<BILL_BUY>", "AAAAAAP"},    {"<BILL_STOCK>", "AAAAAAT"},
        {"<BILL_ACC>", "AAAAAAN"},  {"<BILL_DRAFT>", "AAAAAAR"},  {"<BILL_ORDER>", "AAAAAAX"},
        {"<BILL_RETAIL>", "AAAAAAZ"}, {"<bill_all>", "SRV_BillAllLines"}, {"BILL_SALE", "AAAAABB"},
        {"<BILL_NONE>", ""},        {"", ""},
    };
    // Converting to std::string makes the comparison one of contents, not of pointers.
    for (const auto& c : cases)
        EXPECT_EQ(schema::billPlaceholderTable(QString::fromLatin1(c.placeholder)).toStdString(), c.table) << c.placeholder;
}
