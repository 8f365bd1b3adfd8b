// The online mall's master data over an in-process connection: notices, columns with their
// goods and stores; what each save checks beyond the common tree save, and that a refusal
// stores nothing.
#include "MethodsFixture.h"
#include "server/store/Password.h"

#include <limits>

namespace malltest {
namespace {

// Drives the mall's save and list calls through logged-in channels and then reads the tables
// directly, so a refusal is judged by its answer and also by what was stored. Mall seeds the
// goods, units, employee and clerk that the tests refer to, and its argument builders return
// complete lists that a case alters by position. Refused values come back as a negative code in
// the reply's arguments, while a missing right or a foreign table comes back as a reply error. The
// ID of a new record is taken from the returned arguments and feeds the later calls.
const QString kAdmin = QStringLiteral("00000");
const QString kClerk = QStringLiteral("00001");
const QString kPassword = QStringLiteral("pw");

// IDs are separate for each table: 00001 is at once the clerk's login, an employee and a goods
// item here, and a partner in the tests that add partners. Read an ID together with the slot it is
// sent in.
class Mall : public methodtest::SessionTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startServer(QStringLiteral("mall")));
        // The clerk may only look at columns.
        store::Stmt ins(db->handle(), QStringLiteral("INSERT INTO AAAAACV(PersonID, PassWord, \"Limit\") VALUES(?, ?, ?)"));
        // The password is stored hashed, because login() is later given the plain text. The single
        // rights entry is all the clerk has, which is why the clerk's writes below are refused.
        // Limit is quoted in the statement because it is an SQL keyword.
        ins.bindAll({kClerk, store::hashPassword(kPassword), methodtest::rightsText({{1002, 1}})});
        ins.step();
        // The outcome of step() is not looked at, so a failed insert is noticed only through
        // error().
        ASSERT_TRUE(ins.error().isEmpty());
        admin = login(kAdmin, QString());
        exec(QStringLiteral("INSERT INTO AAAAADG(SelfID, ParentID, CodeName, LongName) VALUES('00001', '00000', 'E1', '张三')"));
        exec(QStringLiteral("INSERT INTO AAAAAFT(SelfID, ParentID, CodeName, LongName) VALUES('00001', '00000', 'P1', '苹果')"));
        exec(QStringLiteral("INSERT INTO AAAAAFT(SelfID, ParentID, CodeName, LongName) VALUES('00002', '00000', 'P2', '香蕉')"));
        // Goods 00001 has units U1 and U2, while 00002 has only U1. The case with a unit of other
        // goods depends on this difference.
        exec(QStringLiteral("INSERT INTO AAAAADK(WareID, UnitID, UnitName) VALUES('00001', 'U1', '个'), ('00001', 'U2', '箱'), "
                            "('00002', 'U1', '个')"));
    }

    // The assertion leaves only this helper. After a failing statement the caller carries on, with
    // the test already marked as failed.
    void exec(const QString& sql)
    {
        QString err;
        ASSERT_TRUE(db->exec(sql, &err)) << err.toStdString();
    }

    // The root row 00000 is left out, so a tree without records counts 0. The table name is pasted
    // into the SQL, since an identifier cannot be bound.
    int count(const char* table)
    {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE SelfID <> '00000'").arg(QLatin1String(table))).toInt();
    }

    // Builds a notice that is accepted as it stands. Slot 4 is the parent when adding and the
    // record itself when modify is 1, the title goes into both slots 6 and 8, and the new ID
    // returns in slot 21.
    static QVariantList noticeArgs(const QMap<int, QVariant>& set = {}, int modify = 0, const QString& working = QStringLiteral("00000"))
    {
        QVariantList a{kAdmin, QStringLiteral("00001"), QStringLiteral("QX"), modify, working, QStringLiteral("AAAACHG"),
                       QStringLiteral("春节放假通知"), QString(), QStringLiteral("春节放假通知"), QStringLiteral("3"),
                       QStringLiteral("2026-01-20 08:00:00"), QStringLiteral("2026-02-10 18:30:00"), 1, QStringLiteral("正月初八开工"),
                       0, QStringLiteral("http://oss.example/n1.jpg"), 1, 0, QStringLiteral("备注"), QStringLiteral("CJFJTZ"), 0,
                       QString(), 0};
        // Keys are positions in the list above and must lie within it, because operator[] does not
        // extend the list.
        for (auto it = set.begin(); it != set.end(); ++it)
            a[it.key()] = it.value();
        return a;
    }

    // The title fills slots 6 and 8, the salesman's ID goes into slot 21, and the new ID returns
    // in slot 24. The slot after the salesman stays empty, so a stored name cannot have come from
    // the caller.
    static QVariantList columnArgs(const QString& name, const QString& person, int modify = 0,
                                   const QString& working = QStringLiteral("00000"))
    {
        return {kAdmin, QStringLiteral("00001"), QStringLiteral("QX"), modify, working, QStringLiteral("AAAACHI"), name, QString(),
                name, QStringLiteral("2"), QStringLiteral("5"), QStringLiteral("2026-03-01 00:00:00"),
                QStringLiteral("2026-03-31 23:59:59"), 1, 0, 1, QString(), QStringLiteral("http://mall.example/c"), 1, 1,
                QString(), person, QString(), 0, QString(), 0};
    }

    // With op "I" the call adds one goods row to the column. With "D" it clears the column, and
    // the tests then send empty goods and unit and zero numbers.
    static QVariantList wareArgs(const QString& op, const QString& column, const QString& ware, const QString& unit,
                                 const QVariant& qty, const QVariant& price, int rowNo, const QString& who = kAdmin)
    {
        return {who, QStringLiteral("00001"), op, column, ware, unit, qty, price, 0.0, QStringLiteral("行备注"), rowNo, 0};
    }

    // The default linked shop in slot 6 is partner 00002, which SetUp does not create, so a test
    // must insert it before saving. The slots for names stay empty, and the new ID returns in slot
    // 20.
    static QVariantList storeArgs(const QMap<int, QVariant>& set = {})
    {
        QVariantList a{kAdmin, QStringLiteral("00001"), 0, QStringLiteral("00000"), QStringLiteral("城东店"), QString(),
                       QStringLiteral("00002"), QString(), QString(), QString(), QStringLiteral("00001"), QString(), 1,
                       QString(), QStringLiteral("36"), -1, QString(), QString(), QStringLiteral("CDD"), 0, QString(), 0};
        for (auto it = set.begin(); it != set.end(); ++it)
            a[it.key()] = it.value();
        return a;
    }
};

// A notice keeps its moments, flags and texts and the moment of its save; a refused value
// stores nothing.
TEST_F(Mall, NoticesKeepTheirMomentsAndFlagsAndRefuseMalformedValues)
{
    const wire::Reply saved = call(*admin, 3082, noticeArgs());
    ASSERT_EQ(code(saved), 0) << saved.error.toStdString();
    const QString id = saved.args[21].toString();
    // IDs grow by five characters per level, so a record directly under the root has five, as
    // 00003 does, and its child 0000300001 has ten.
    ASSERT_EQ(id.size(), 5);
    // Joining the columns checks them all in one comparison. In SQL a NULL in any of them makes
    // the whole string NULL, so a column left unset fails too. The flags sent as 1, 0, 1, 0 read
    // back as 1010.
    EXPECT_EQ(scalar(QStringLiteral("SELECT LongName || '|' || CodeName || '|' || NoticeSort || '|' || StartTime || '|' || EndTime "
                                    "|| '|' || IsExhibition || IsPicture || IsShopping || IsOrderGoods || '|' || TextContent || '|' "
                                    "|| OssPicUrl || '|' || Bopomofo FROM AAAACHG WHERE SelfID = ?"),
                     {id})
                  .toString(),
              QStringLiteral("春节放假通知|春节放假通知|3|2026-01-20 08:00:00|2026-02-10 18:30:00|1010|正月初八开工|"
                             "http://oss.example/n1.jpg|CJFJTZ"));
    // The save's own moment cannot be predicted, so the test asks only that one was stored.
    EXPECT_FALSE(scalar(QStringLiteral("SELECT NoticeTime FROM AAAACHG WHERE SelfID = ?"), {id}).toString().isEmpty());

    const int before = count("AAAACHG");
    struct Case {
        const char* what;
        QMap<int, QVariant> set;
        qint64 expected;
    };
    // -4 refuses the title, -1 another value and -3 the parent. "The same title again" needs the
    // notice saved above. The value cases each bring a title of their own, so the duplicate check
    // cannot answer in their place. The lengths 101, 257 and 201 are each one past the limit, and
    // 2026-13-01 has the shape of a date but no such month.
    const QList<Case> cases{
        {"blank title", {{6, QStringLiteral("  ")}, {8, QStringLiteral("  ")}}, -4},
        {"the reserved name", {{6, QStringLiteral(" 全部仓库 ")}, {8, QStringLiteral("全部仓库")}}, -4},
        {"the same title again", {}, -4},
        {"title over 100", {{6, QString(101, QLatin1Char('t'))}, {8, QString(101, QLatin1Char('t'))}}, -4},
        {"content over 256", {{6, QStringLiteral("甲")}, {8, QStringLiteral("甲")}, {13, QString(257, QLatin1Char('c'))}}, -1},
        {"address over 200", {{6, QStringLiteral("乙")}, {8, QStringLiteral("乙")}, {15, QString(201, QLatin1Char('u'))}}, -1},
        {"no date-time", {{6, QStringLiteral("丙")}, {8, QStringLiteral("丙")}, {10, QStringLiteral("2026-13-01 00:00:00")}}, -1},
        {"a word for a time", {{6, QStringLiteral("丁")}, {8, QStringLiteral("丁")}, {11, QStringLiteral("明天")}}, -1},
        {"sort not a number", {{6, QStringLiteral("戊")}, {8, QStringLiteral("戊")}, {9, QStringLiteral("1a")}}, -1},
        {"negative sort", {{6, QStringLiteral("己")}, {8, QStringLiteral("己")}, {9, QStringLiteral("-1")}}, -1},
        {"a flag of 2", {{6, QStringLiteral("庚")}, {8, QStringLiteral("庚")}, {12, 2}}, -1},
        {"a parent that is not there", {{4, QStringLiteral("99999")}, {6, QStringLiteral("辛")}, {8, QStringLiteral("辛")}}, -3},
    };
    for (const Case& k : cases)
        EXPECT_EQ(code(call(*admin, 3082, noticeArgs(k.set))), k.expected) << k.what;
    // One count after the loop covers all the refusals, since EXPECT_EQ lets the loop run on after
    // a mismatch.
    EXPECT_EQ(count("AAAACHG"), before);

    // Modify rewrites the record in place; a notice of another table is no save of this method.
    ASSERT_EQ(code(call(*admin, 3082, noticeArgs({{9, QStringLiteral("7")}, {15, QString()}}, 1, id))), 0);
    // The emptied address is stored as empty, not skipped. The title was sent unchanged, so a
    // record does not count as a duplicate of itself.
    EXPECT_EQ(scalar(QStringLiteral("SELECT NoticeSort || '|' || OssPicUrl FROM AAAACHG WHERE SelfID = ?"), {id}).toString(),
              QStringLiteral("7|"));
    EXPECT_FALSE(call(*admin, 3082, noticeArgs({{5, QStringLiteral("AAAAACV")}})).error.isEmpty());
    EXPECT_EQ(count("AAAACHG"), before);
}

// A column names its salesman by a live employee and keeps the name read from the record; its
// goods are a live goods item with one of its units, once each, with sound numbers; they list
// back in row order with the goods' and units' names.
TEST_F(Mall, ColumnsAndTheirGoods)
{
    // No employee 00009 exists, so the column is refused outright and not saved without a
    // salesman.
    EXPECT_EQ(code(call(*admin, 3083, columnArgs(QStringLiteral("新品推荐"), QStringLiteral("00009")))), -1);
    EXPECT_EQ(count("AAAACHI"), 0);
    const wire::Reply saved = call(*admin, 3083, columnArgs(QStringLiteral("新品推荐"), QStringLiteral("00001")));
    ASSERT_EQ(code(saved), 0) << saved.error.toStdString();
    const QString column = saved.args[24].toString();
    // The name 张三 was never sent, only the ID 00001, so it must have been read from the employee's
    // record. The five flags were sent as 1, 0, 1, 1, 1.
    EXPECT_EQ(scalar(QStringLiteral("SELECT PersonName || '|' || TitleType || '|' || ColumnSort || '|' || IsDisplay || IsPicture "
                                    "|| IsSpecial || IsShopping || IsOrderGoods || '|' || ColumnUrl FROM AAAACHI WHERE SelfID = ?"),
                     {column})
                  .toString(),
              QStringLiteral("张三|2|5|10111|http://mall.example/c"));

    // The rows are added with the numbers 3, 1 and 2, so a listing in order of insertion would not
    // match the expected one.
    ASSERT_EQ(code(call(*admin, 3085, wareArgs("I", column, "00002", "U1", 2.0, 3.5, 3))), 0);
    ASSERT_EQ(code(call(*admin, 3085, wareArgs("I", column, "00001", "U2", 1.0, 20.0, 1))), 0);
    ASSERT_EQ(code(call(*admin, 3085, wareArgs("I", column, "00001", "U1", 6.0, 4.0, 2))), 0);
    struct Case {
        const char* what;
        QString ware, unit;
        QVariant qty, price;
        qint64 expected;
    };
    // Goods 00002 with U1 is already in the column, and repeating it with sound numbers gives -4.
    // The price cases send the same pair and expect -1, so the numbers have to be checked before
    // the duplicate. NaN needs a check of its own, because every ordered comparison with it is
    // false and a plain range test can let it through.
    const QList<Case> cases{
        {"the same goods and unit again", "00002", "U1", 1.0, 1.0, -4},
        {"goods that are not there", "00009", "U1", 1.0, 1.0, -1},
        {"a unit of other goods", "00002", "U2", 1.0, 1.0, -1},
        {"a negative quantity", "00002", "U9", -1.0, 1.0, -1},
        {"a price that is no number", "00002", "U1", 1.0, std::numeric_limits<double>::quiet_NaN(), -1},
        {"an infinite price", "00002", "U1", 1.0, std::numeric_limits<double>::infinity(), -1},
        {"a price over the range", "00002", "U1", 1.0, 1e12, -1},
    };
    for (const Case& k : cases)
        EXPECT_EQ(code(call(*admin, 3085, wareArgs("I", column, k.ware, k.unit, k.qty, k.price, 9))), k.expected) << k.what;
    EXPECT_EQ(code(call(*admin, 3085, wareArgs("I", QStringLiteral("00009"), "00002", "U2", 1.0, 1.0, 9))), -1);

    // The inner call runs first because its reply is an argument; withRows then gets that reply
    // together with the provider to read from.
    const Rows listed = withRows(*admin, call(*admin, 3084, {kAdmin, QStringLiteral("00001"), column, 0}), QStringLiteral("BasicProvider"));
    ASSERT_EQ(listed.code, 0) << listed.error.toStdString();
    QStringList rows;
    // Flattens each row to code/name/unit/quantity. QString::number writes 2.0 as 2, hence the
    // whole numbers in the expected list.
    for (const QVariantMap& r : listed.rows)
        rows << r.value(QStringLiteral("PCodeName")).toString() + QLatin1Char('/') + r.value(QStringLiteral("PLongName")).toString()
                    + QLatin1Char('/') + r.value(QStringLiteral("UnitName")).toString() + QLatin1Char('/')
                    + QString::number(r.value(QStringLiteral("Quantity")).toDouble());
    // Row 1 is goods 00001 in U2, row 2 the same goods in U1, and row 3 goods 00002, which is the
    // order of the row numbers.
    EXPECT_EQ(rows, (QStringList{"P1/苹果/箱/1", "P1/苹果/个/6", "P2/香蕉/个/2"}));

    // The clerk may look but not write; D removes the column's goods only.
    auto clerk = login(kClerk, kPassword);
    EXPECT_EQ(withRows(*clerk, call(*clerk, 3084, {kClerk, QStringLiteral("00001"), column, 0}), QStringLiteral("BasicProvider")).rows.size(), 3);
    // A missing right shows as a reply error, not as a negative code, so the error text is what
    // gets tested.
    EXPECT_FALSE(call(*clerk, 3085, wareArgs("D", column, QString(), QString(), 0.0, 0.0, 0, kClerk)).error.isEmpty());
    // columnArgs always names the administrator as operator, so the list is changed to name the
    // clerk before it is sent.
    EXPECT_FALSE(call(*clerk, 3083, [&] {
                     QVariantList a = columnArgs(QStringLiteral("清仓"), QString());
                     a[0] = kClerk;
                     return a;
                 }()).error.isEmpty());
    ASSERT_EQ(code(call(*admin, 3085, wareArgs("D", column, QString(), QString(), 0.0, 0.0, 0))), 0);
    // The count needs no filter by column, because all three rows were added to this one.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM SRV_ColumnGoods")).toInt(), 0);
}

// A store is linked to a live shop; every other ID names a live record of its kind (the member
// class a class) and the names kept beside the IDs are read from those records.
TEST_F(Mall, StoresLinkALiveShopAndKeepTheNamesOfTheirDefaults)
{
    // NodeSum tells a class from an entry: 00003 has one child and may serve as the member class,
    // while 0000300001 has none and may not. Of the partners without children, 00002 with isClient
    // 4 is accepted as the linked shop and 00001 with isClient 1 is refused.
    exec(QStringLiteral("INSERT INTO AAAAABY(SelfID, ParentID, CodeName, LongName, isClient, NodeSum) VALUES "
                        "('00001', '00000', 'C1', '零售客户', 1, 0), ('00002', '00000', 'S1', '城东门店', 4, 0), "
                        "('00003', '00000', 'G1', '微信会员', 0, 1), ('0000300001', '00003', 'G11', '会员甲', 1, 0)"));
    // No ID is given, so the table numbers the card type itself. The save below refers to it as 1,
    // which relies on this being the first row.
    exec(QStringLiteral("INSERT INTO AAAAACZ(MemberTypeName) VALUES('金卡')"));
    const wire::Reply saved = call(*admin, 3400, storeArgs({{13, QStringLiteral("1")}, {16, QStringLiteral("00003")}}));
    ASSERT_EQ(code(saved), 0) << saved.error.toStdString();
    const QString id = saved.args[20].toString();
    // The linked name 城东门店 comes from the partner and differs from the store's own 城东店, so a
    // mix-up of the two would show. No code was sent either, so the save itself supplies 01.
    EXPECT_EQ(scalar(QStringLiteral("SELECT LinkShopName || '|' || PersonName || '|' || ClientClassName || '|' || DefSaveType || '|' "
                                    "|| MemberTypeID || '|' || ValidMonth || '|' || CardStatus || '|' || CodeName FROM AAAACIM "
                                    "WHERE SelfID = ?"),
                     {id})
                  .toString(),
              QStringLiteral("城东门店|张三|微信会员|1|1|36|-1|01"));

    struct Case {
        const char* what;
        QMap<int, QVariant> set;
        qint64 expected;
    };
    // Each case spoils one slot of an otherwise valid store. The last one replaces the name itself
    // and is the only one that expects -4.
    const QList<Case> cases{
        {"no linked shop", {{6, QString()}}, -1},
        {"a customer for the shop", {{6, QStringLiteral("00001")}}, -1},
        {"a shop that is not there", {{6, QStringLiteral("00009")}}, -1},
        {"a plain partner for the class", {{16, QStringLiteral("0000300001")}}, -1},
        {"an unknown warehouse", {{9, QStringLiteral("00007")}}, -1},
        {"an unknown card type", {{13, QStringLiteral("8")}}, -1},
        {"a posting option of 2", {{12, 2}}, -1},
        {"a card state of 3", {{15, 3}}, -1},
        {"months that are no number", {{14, QStringLiteral("三年")}}, -1},
        {"blank name", {{4, QStringLiteral(" ")}}, -4},
    };
    for (const Case& k : cases) {
        QMap<int, QVariant> set = k.set;
        // The store saved above already bears the default name 城东店. Giving the cases another name
        // keeps a refusal of the name from hiding the check they are about.
        if (!set.contains(4))
            set.insert(4, QStringLiteral("城西店"));
        EXPECT_EQ(code(call(*admin, 3400, storeArgs(set))), k.expected) << k.what;
    }
    // The one store is the first one saved, so none of the refused calls left a row.
    EXPECT_EQ(count("AAAACIM"), 1);
}

// The drug-supervision number of a partner: stored as sent with bound values, on a live entry
// only, one line of at most 50 characters; the partners' modify right decides.
TEST_F(Mall, PartnersTakeTheirSupervisionNumberAsSent)
{
    // As elsewhere in the partner table, the NodeSum of 1 makes 00002 a class, which the first
    // case below relies on.
    exec(QStringLiteral("INSERT INTO AAAAABY(SelfID, ParentID, CodeName, LongName, NodeSum) VALUES ('00001', '00000', 'C1', '甲', 0), "
                        "('00002', '00000', 'G1', '分类', 1)"));
    // This call goes by method name instead of number. The lambda takes the channel and the
    // operator separately so that the clerk can use it too.
    const auto byName = [](wire::Channel& ch, const QString& who, const QString& partner, const QString& number) {
        return named(ch, QStringLiteral("SrvSetPartnerSuperviseID"), {who, QStringLiteral("00001"), partner, number, 0});
    };
    const wire::Reply ok = byName(*admin, kAdmin, QStringLiteral("00001"), QStringLiteral("10'02; DROP TABLE AAAAABY"));
    ASSERT_EQ(code(ok), 0) << ok.error.toStdString();
    // The text must come back character for character, with its apostrophe and semicolon. That the
    // table can still be read shows the text was not run as a statement.
    EXPECT_EQ(scalar(QStringLiteral("SELECT FromCorpID FROM AAAAABY WHERE SelfID = '00001'")).toString(),
              QStringLiteral("10'02; DROP TABLE AAAAABY"));
    struct Case {
        const char* what;
        QString partner, number;
    };
    // The last two cases aim at the valid partner 00001, so only the number can be the reason for
    // the refusal: 51 characters is one too many, and a line feed makes two lines.
    const QList<Case> cases{{"a class", "00002", "1"},
                            {"a partner that is not there", "00009", "1"},
                            {"over 50 characters", "00001", QString(51, QLatin1Char('9'))},
                            {"two lines", "00001", "1\n2"}};
    for (const Case& k : cases)
        EXPECT_EQ(code(byName(*admin, kAdmin, k.partner, k.number)), -1) << k.what;
    auto clerk = login(kClerk, kPassword);
    EXPECT_FALSE(byName(*clerk, kClerk, QStringLiteral("00001"), QStringLiteral("2")).error.isEmpty());
    // Repeats the first check after all the refusals, since some of the cases and the clerk's call
    // aim at this very partner and must have left its number as it was.
    EXPECT_EQ(scalar(QStringLiteral("SELECT FromCorpID FROM AAAAABY WHERE SelfID = '00001'")).toString(),
              QStringLiteral("10'02; DROP TABLE AAAAABY"));
}

} // namespace
} // namespace malltest
