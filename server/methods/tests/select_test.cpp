// The selection reads on the server: the stock listing's stock kinds and filters, and the rules
// on the user argument and the operator's record rights that every list call keeps.
#include "server/methods/tests/MethodsFixture.h"
#include "server/schema/Schema.h"
#include "server/store/Password.h"

#include <QMap>

namespace {

using methodtest::SessionTest;

const QString kAdmin = QStringLiteral("00000");
const QString kCompany = QStringLiteral("00001");

// List calls work in two steps: the call prepares rows on a provider and a separate pull fetches
// them. rows() and listed() do the second step, so tests pass them the reply of the call just
// made.
class SelectMethods : public SessionTest {
protected:
    // Parents are added before their children because add() returns the id the next row hangs on.
    // The result is class tools, holding class jacks (with jack in it) and the goods wrench, plus
    // two warehouses and two partners.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startServer(QStringLiteral("SelectSet")));
        admin = login(kAdmin, QString());
        tools = add(QStringLiteral("AAAAAFT"), QStringLiteral("00000"), {{"CodeName", "01"}, {"LongName", "工具"}});
        jacks = add(QStringLiteral("AAAAAFT"), tools, {{"CodeName", "0101"}, {"LongName", "千斤顶类"}});
        jack = add(QStringLiteral("AAAAAFT"), jacks, {{"CodeName", "T1"}, {"LongName", "液压千斤顶"}});
        // The wrench is the one goods marked as special price, which the stock listing can be
        // asked to leave out.
        wrench = add(QStringLiteral("AAAAAFT"), tools, {{"CodeName", "T2"}, {"LongName", "扭力扳手"}, {"SpecialPrice", 1}});
        main = add(QStringLiteral("AAAAAEO"), QStringLiteral("00000"), {{"LongName", "总仓"}});
        hidden = add(QStringLiteral("AAAAAEO"), QStringLiteral("00000"), {{"LongName", "保税仓"}});
        partnerA = add(QStringLiteral("AAAAABY"), QStringLiteral("00000"), {{"LongName", "甲"}});
        partnerB = add(QStringLiteral("AAAAABY"), QStringLiteral("00000"), {{"LongName", "乙"}});
    }

    // gtest's ASSERT macros work only in functions returning void, so a failed insert is recorded
    // with EXPECT and the test goes on with whatever id was set.
    QString add(const QString& table, const QString& parent, const QVariantMap& values)
    {
        QString id, error;
        EXPECT_GT(schema::insertTreeRow(*db, table, parent, values, &id, &error), 0) << error.toStdString();
        return id;
    }
    // Being void, it may use ASSERT, but a failure leaves only this helper and not the test that
    // called it.
    void exec(const QString& sql)
    {
        QString error;
        ASSERT_TRUE(db->exec(sql, &error)) << error.toStdString();
    }

    // 1129 as the dialog sends it; the filter slots default to empty.
    static QVariantList stockArgs(const QString& user, const QString& kind, const QString& parent, int searchFlag,
                                  int filterMode, const QString& linkId, int specialPrice = 0, const QString& quick = {})
    {
        // Twenty values in all: seven here, six blanks from the loop and seven more at the end.
        // The quick-search text is the first of the filter slots, which is why the loop starts at
        // 1. The order is fixed, as the method reads its arguments by position.
        QVariantList a{user, kCompany, kind, parent, QString(), QString(), quick};
        for (int i = 1; i < 7; ++i)
            a << QString();
        a << 115 << searchFlag << filterMode << linkId << specialPrice << 0 << 0;
        return a;
    }
    // SelfID -> Quantity of the rows prepared on BasicProvider by `r`.
    QMap<QString, double> rows(wire::Channel& ch, const wire::Reply& r)
    {
        // A QMap sorts by key, so keys() gives SelfIDs in ascending order whatever order the
        // server used, and a repeated SelfID would show once. Use listed() where order matters.
        QMap<QString, double> out;
        // A refused call and an empty list both end as an empty map, so a test that expects rows
        // has to look for them by id.
        if (code(r) < 0)
            return out;
        // The call has already run by now, since its reply is the argument r. The pull has to go
        // over the same channel, as the rows were prepared for that session.
        wire::Request pull;
        pull.kind = wire::Request::Kind::Pull;
        pull.provider = QStringLiteral("BasicProvider");
        const wire::Reply p = ch.call(pull);
        if (!p.packet)
            return out;
        const int id = p.packet->fieldIndex(QStringLiteral("SelfID"));
        // Lists without stock, such as partners, may have no Quantity field; their rows are kept
        // with 0, so keys() still works for them.
        const int qty = p.packet->fieldIndex(QStringLiteral("Quantity"));
        for (const QVariantList& row : p.packet->rows)
            out.insert(row[id].toString(), qty >= 0 ? row[qty].toDouble() : 0);
        return out;
    }

    // SelfIDs of the rows prepared on BasicProvider by `r`, in the order the server listed them.
    QStringList listed(wire::Channel& ch, const wire::Reply& r)
    {
        // Unlike rows(), it keeps the server's order and any repeats, which comparing the first n
        // rows needs.
        QStringList out;
        if (!r.error.isEmpty() || code(r) < 0)
            return out;
        wire::Request pull;
        pull.kind = wire::Request::Kind::Pull;
        pull.provider = QStringLiteral("BasicProvider");
        const wire::Reply p = ch.call(pull);
        if (!p.packet)
            return out;
        const int id = p.packet->fieldIndex(QStringLiteral("SelfID"));
        for (const QVariantList& row : p.packet->rows)
            out << row[id].toString();
        return out;
    }
    // 1137 over the goods with the quick-search slot filled.
    static QVariantList searchArgs(const QString& quick)
    {
        // Seventeen values; the table to search stands at index 9 and the partner mode at index
        // 10, as the partner test shows by filling both.
        return {kAdmin, kCompany, quick, QString(), QString(), QString(), QString(), QString(), QString(),
                QStringLiteral("AAAAAFT"), 0, QString(), QString(), QString(), 0, 0, 0};
    }
    // The same call asking for the first `rows` rows only (the optional argument before the result).
    static QVariantList limited(QVariantList args, int rows)
    {
        // Inserting at size - 1 keeps the result slot last: twenty stock arguments become
        // twenty-one with the row limit at index 19. The list is taken by value, so the caller's
        // copy stays as it was.
        args.insert(args.size() - 1, rows);
        return args;
    }

    QString tools, jacks, jack, wrench, main, hidden, partnerA, partnerB;
};

// The same jack has three different quantities: 3 - 1 = 2 lent out, 6 off-book and 9 in the
// warehouse. Because they differ, a listing that read the wrong stock, or added two of them, would
// show a wrong number.
TEST_F(SelectMethods, GoodsStockFollowsTheStockKindAndThePartnerOfTheBill)
{
    // Lent to partner A (pseudo warehouse of goods lent out), off-book with partner B, and an
    // own lot: each stock kind reads only its own stock.
    exec(QStringLiteral("INSERT INTO SRV_StockMove(BillID, BillType, CompanyID, StockID, ClientID, WareID, Quantity) VALUES"
                        "(1, 164, '00001', '9999999999', '%1', '%2', 3), (2, 165, '00001', '9999999999', '%1', '%2', -1)")
             .arg(partnerA, jack));
    // The off-book lot belongs to partner B while the lent goods belong to partner A, so filtering
    // lent goods by B must give 0 and not 6.
    exec(QStringLiteral("INSERT INTO AAAAAEQ(WareID, ReplaceType, ClientID, CompanyID, Quantity) VALUES('%1', 1, '%2', '00001', 6)")
             .arg(jack, partnerB));
    exec(QStringLiteral("INSERT INTO AAAAAEY(WareID, StockID, CompanyID, Quantity, SumTo) VALUES('%1', '%2', '00001', 9, 90)")
             .arg(jack, main));
    // The class quantity equals the goods' quantity in each case because the jack is the only
    // goods in its class.
    struct Case {
        int stockKind;
        QString partner;
        double jackQty, classQty;
    } cases[] = {
        {0, QString(), 9, 9},
        {2, QString(), 2, 2},  // lent out: 3 lent, 1 back
        {2, partnerA, 2, 2},
        {2, partnerB, 0, 0},
        {5, QString(), 6, 6},  // off-book
        {1, QString(), 0, 0},  // nothing borrowed in
    };
    for (const Case& c : cases) {
        // Listing jacks shows the goods itself; listing tools one level higher shows jacks as a
        // single row carrying the sum of what lies below it.
        const QMap<QString, double> level = rows(*admin, call(*admin, 1129, stockArgs(kAdmin, "P", jacks, 0, c.stockKind, c.partner)));
        const QMap<QString, double> top = rows(*admin, call(*admin, 1129, stockArgs(kAdmin, "P", tools, 0, c.stockKind, c.partner)));
        // The default of -1 tells a missing row from a quantity of 0: goods without stock of the
        // asked kind must still be listed.
        EXPECT_DOUBLE_EQ(level.value(jack, -1), c.jackQty) << c.stockKind << " " << c.partner.toStdString();
        EXPECT_DOUBLE_EQ(top.value(jacks, -1), c.classQty) << c.stockKind << " " << c.partner.toStdString();
    }
}

TEST_F(SelectMethods, StockListingOfAClassOrASearchBelowIt)
{
    // The ids are written in ascending SelfID order because they are compared with the sorted
    // keys(). With the search flag at 0 only the direct children of tools appear; with 1 the
    // listing goes down to the jack and drops the class between.
    struct Case {
        int searchFlag, specialPrice;
        const char* quick;
        QStringList ids;
    } cases[] = {
        {0, 0, "", {jacks, wrench}},       // the class level, classes included
        {1, 0, "", {jack, wrench}},        // every goods below the class
        {1, 1, "", {jack}},                // special-price goods left out
        {1, 0, "扳手", {wrench}},
        {1, 0, "100%", {}},
    };
    for (const Case& c : cases) {
        const QMap<QString, double> got =
            rows(*admin, call(*admin, 1129, stockArgs(kAdmin, "P", tools, c.searchFlag, 0, {}, c.specialPrice, QString::fromUtf8(c.quick))));
        EXPECT_EQ(got.keys(), c.ids) << c.searchFlag << c.specialPrice << c.quick;
    }
}

TEST_F(SelectMethods, QuickSearchMatchesTheTypedTextLiterallyAndLettersInEitherCase)
{
    // The goods come in near pairs, so that a loose match would find one too many. As a wildcard,
    // "50%" would also hit W500, and "a_b" would also hit axb. X1234 and x12345 differ in the case
    // of their letter.
    const QString plug = add(QStringLiteral("AAAAAFT"), tools, {{"CodeName", "X1234"}, {"LongName", "火花塞 X1234"}});
    const QString plug2 = add(QStringLiteral("AAAAAFT"), tools, {{"CodeName", "x12345"}, {"LongName", "铱金火花塞"}});
    const QString sale = add(QStringLiteral("AAAAAFT"), tools, {{"CodeName", "W50%"}, {"LongName", "折扣装"}});
    const QString under = add(QStringLiteral("AAAAAFT"), tools, {{"CodeName", "W500"}, {"LongName", "a_b"}});
    add(QStringLiteral("AAAAAFT"), tools, {{"CodeName", "W5"}, {"LongName", "axb"}}); // "a_b" must not find it
    // "火花塞X" finds nothing because the name has a space before X1234: the typed text has to occur
    // as one unbroken piece.
    struct Case {
        const char* text;
        QStringList ids;
    } cases[] = {
        {"火花塞", {plug, plug2}},  // no letters: matched exactly
        {"x1234", {plug, plug2}},   // letters in either case
        {"X1234", {plug, plug2}},
        {"1234", {plug, plug2}},
        {"50%", {sale}},            // a wildcard is a literal character
        {"a_b", {under}},
        {"500", {under}},
        {"千斤", {jack}},
        {"火花塞X", {}},
    };
    for (const Case& c : cases) {
        QStringList got = listed(*admin, call(*admin, 1137, searchArgs(QString::fromUtf8(c.text))));
        QStringList expected = c.ids;
        // Only the set of goods found matters here, so both sides are sorted before comparing.
        got.sort();
        expected.sort();
        EXPECT_EQ(got, expected) << c.text;
    }
}

TEST_F(SelectMethods, ListCallsAskedForTheirFirstRowsGiveTheTopOfTheWholeList)
{
    // Five goods plus the jack make the six rows expected below. The class above them also has 千斤
    // in its name, so six proves as well that classes are left out of a search.
    for (int i = 0; i < 5; ++i)
        add(QStringLiteral("AAAAAFT"), jacks, {{"CodeName", QStringLiteral("J%1").arg(i)}, {"LongName", QStringLiteral("千斤顶%1").arg(i)}});
    const QVariantList search = searchArgs(QStringLiteral("千斤"));
    const QVariantList stock = stockArgs(kAdmin, "P", QString(), 1, 0, {}, 0, QStringLiteral("千斤"));
    struct Case {
        int method;
        QVariantList args;
    } cases[] = {{1137, search}, {1129, stock}};
    for (const Case& c : cases) {
        const QStringList all = listed(*admin, call(*admin, c.method, c.args));
        // Six rows make the limits meaningful: 1 and 3 cut the list, 6 matches it exactly and 10
        // exceeds it, where mid(0, 10) simply gives all six.
        ASSERT_EQ(all.size(), 6) << c.method;
        for (int n : {1, 3, 6, 10})
            EXPECT_EQ(listed(*admin, call(*admin, c.method, limited(c.args, n))), all.mid(0, n)) << c.method << " " << n;
        // 0 asks for every row; one argument more than that is refused.
        EXPECT_EQ(listed(*admin, call(*admin, c.method, limited(c.args, 0))), all) << c.method;
        // Limiting twice makes one argument too many, and the extra one must be refused, not
        // ignored.
        EXPECT_FALSE(call(*admin, c.method, limited(limited(c.args, 2), 2)).error.isEmpty()) << c.method;
    }
}

// Two calls offer partners, one by class level and one by search, and the same mode must let
// through the same partners in both.
TEST_F(SelectMethods, PartnerPickOffersThePartnersOfTheBillsSide)
{
    const QString group = add(QStringLiteral("AAAAABY"), QStringLiteral("00000"), {{"LongName", "华东"}});
    const QStringList names{"通用", "客户", "供应商", "直营店", "加盟店"};
    // Values of isClient, parallel to names; note the jump from 2 to 4. The codes K0 to K4 are
    // what the search for "K" hits, and the partners from SetUp have no such code.
    const int kinds[] = {0, 1, 2, 4, 5};
    QStringList ids;
    for (int i = 0; i < 5; ++i)
        ids << add(QStringLiteral("AAAAABY"), group, {{"LongName", names[i]}, {"CodeName", QStringLiteral("K%1").arg(i)},
                                                      {"isClient", kinds[i]}});
    // Indexes are given in ascending order so that the ids come out in the order keys() returns.
    auto idsOf = [&](std::initializer_list<int> which) {
        QStringList out;
        for (int i : which)
            out << ids[i];
        return out;
    };
    // Mode 1 drops only the supplier and mode 2 only the client. Mode 3 keeps isClient 4 and 5,
    // which are indexes 3 and 4, and modes 4 and 5 keep just the one kind. The general partner,
    // isClient 0, appears in modes 0 to 2.
    struct Case {
        int mode;
        QStringList expected;
    } cases[] = {
        {0, idsOf({0, 1, 2, 3, 4})},
        {1, idsOf({0, 1, 3, 4})},
        {2, idsOf({0, 2, 3, 4})},
        {3, idsOf({3, 4})},
        {4, idsOf({3})},
        {5, idsOf({4})},
    };
    for (const Case& c : cases) {
        const QVariantList level{kAdmin, kCompany, QStringLiteral("B"), group, c.mode, QString(), QString(), QString(), 115, 0, 0, 0};
        EXPECT_EQ(rows(*admin, call(*admin, 1182, level)).keys(), c.expected) << c.mode;
        QVariantList search{kAdmin, kCompany, QStringLiteral("K"), QString(), QString(), QString(), QString(), QString(), QString(),
                            QStringLiteral("AAAAABY"), c.mode, QString(), QString(), QString(), 0, 0, 0};
        EXPECT_EQ(rows(*admin, call(*admin, 1137, search)).keys(), c.expected) << c.mode;
    }
    // The class itself stays whatever the mode.
    const QVariantList top{kAdmin, kCompany, QStringLiteral("B"), QStringLiteral("00000"), 5, QString(), QString(), QString(), 115, 0, 0, 0};
    // The group has no partner kind of its own and mode 5 would drop it if classes were filtered
    // too, leaving no way down to the partners inside.
    EXPECT_TRUE(rows(*admin, call(*admin, 1182, top)).contains(group));
}

TEST_F(SelectMethods, ListCallsKeepTheSessionOperatorAndHisRecordRights)
{
    const QString clerk = QStringLiteral("00009");
    {
        // The inner block destroys the statement before the database is used again. Limit is
        // quoted because it is an SQL keyword.
        store::Stmt ins(db->handle(), QStringLiteral("INSERT INTO AAAAACV(PersonID, PassWord, \"Limit\") VALUES(?, ?, ?)"));
        ins.bindAll({clerk, store::hashPassword(QStringLiteral("pw")), methodtest::rightsText({})});
        ins.step();
    }
    // Only the second warehouse gets a rights row, with CanQuery at 0. The first has none and is
    // expected to stay visible, so a missing row does not hide a record.
    exec(QStringLiteral("INSERT INTO AAAAAAM(PersonID, TableName, SelfID, CanQuery, CanAdd, CanModify, CanDelete) "
                        "VALUES('%1', 'AAAAAEO', '%2', 0, 0, 0, 0)")
             .arg(clerk, hidden));
    auto ch = login(clerk, QStringLiteral("pw"));
    // "Every warehouse" names the administrator; the clerk still sees only what he may.
    QVariantList all{kAdmin, kCompany, QStringLiteral("K"), QStringLiteral("00000"), 0, QString(), QString(), QString(), 115, 0, 0, 0};
    // Naming the administrator widens nothing: the list is the same one the clerk gets under his
    // own number below.
    EXPECT_EQ(rows(*ch, call(*ch, 1182, all)).keys(), QStringList{main});
    QVariantList own = all;
    own[0] = clerk;
    EXPECT_EQ(rows(*ch, call(*ch, 1182, own)).keys(), QStringList{main});
    // Naming the administrator for goods, or another operator at all, is refused.
    QVariantList goods = all;
    // The same arguments that were accepted for warehouses are refused once the kind is goods.
    goods[2] = QStringLiteral("P");
    EXPECT_FALSE(call(*ch, 1182, goods).error.isEmpty());
    EXPECT_FALSE(call(*ch, 1129, stockArgs(kAdmin, "P", tools, 0, 0, {})).error.isEmpty());
    // Warehouses were the kind for which naming the administrator passed in 1182; a third
    // operator's number is refused here even for that kind.
    EXPECT_FALSE(call(*ch, 1129, stockArgs(QStringLiteral("00008"), "K", QStringLiteral("00000"), 0, 0, jack)).error.isEmpty());
    // Only goods, warehouses and positions have stock listings.
    EXPECT_FALSE(call(*admin, 1129, stockArgs(kAdmin, "B", QStringLiteral("00000"), 0, 0, {})).error.isEmpty());
    // Nineteen arguments are one too few. Together with the limit test this fixes the accepted
    // counts at twenty, or twenty-one with a row limit.
    QVariantList shortArgs = stockArgs(kAdmin, "P", tools, 0, 0, {});
    shortArgs.removeLast();
    EXPECT_FALSE(call(*admin, 1129, shortArgs).error.isEmpty());
}

} // namespace
