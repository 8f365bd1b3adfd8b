// The administrator's tools on the server: who may read and clear the work log and run console
// text, what the console may change, where a system account may point, the bill mappings and the
// removal of empty stock rows.
#include "server/methods/tests/MethodsFixture.h"
#include "server/store/Store.h"

namespace {

// Each test runs on a fixture object of its own, with its own folder and account set, so rows one
// test inserts never reach another. Setup goes through db directly, while the calls under test go
// through a channel, and a refusal shows either as a wire error or as a negative code.
class AdminTools : public methodtest::SessionTest {
protected:
    void SetUp() override
    {
        // A failed ASSERT inside startServer leaves only that function; the wrapper makes SetUp
        // return too, before login would use a null server.
        ASSERT_NO_FATAL_FAILURE(startServer(QStringLiteral("TovraQX0001")));
        admin = login(QStringLiteral("00000"), QString());
    }
    // Hides the base's scalar, so a call with bound values needs the SessionTest:: qualifier here.
    QVariant scalar(const QString& sql) { return store::scalar(db->handle(), sql); }
    // The letter picks the action, Q to read and D to clear. The second value is the ID loginClerk
    // logs in with, the dates span the row the test inserts, and the closing 0 holds the result's
    // place.
    static QVariantList workLog(const char* letter)
    {
        return {QStringLiteral("00000"), QStringLiteral("00001"), QLatin1String(letter), QString(), QString(), QString(),
                QString(), QString(), QString(), QStringLiteral("2026-01-01"), QStringLiteral("2026-12-31"), 0};
    }
    // Hides the base's member of the same name, which stays null. Being in the derived class, it
    // is destroyed before the base's server.
    std::unique_ptr<wire::Channel> admin;
};

TEST_F(AdminTools, TheWorkLogIsReadAndClearedByItsRights)
{
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO SRV_WorkLog(Operator, LoginDate, WorkContent) VALUES('00000', '2026-06-01', '打开')")));
    struct Case {
        QList<QPair<int, int>> rights;
        bool reads, clears;
    };
    // A pair (f, k) sets character f * 7 + k - 1 of the rights text: (568, 1) sets 3976, (568, 3)
    // sets 3978 and (574, 1) sets 4018. The one case that clears must stay last, because the
    // single log row is inserted once and the earlier cases expect to find it.
    const Case cases[] = {
        {{}, false, false},
        {{{568, 1}}, true, false},
        {{{568, 1}, {568, 3}}, true, false},  // the window's delete kind alone is not enough
        {{{568, 1}, {574, 1}}, true, false},
        {{{568, 1}, {568, 3}, {574, 1}}, true, true},
    };
    for (const Case& c : cases) {
        // Replaces operator 00001, so no right carries over from the previous case.
        auto clerk = loginClerk(c.rights);
        const wire::Reply q = call(*clerk, 1324, workLog("Q"));
        EXPECT_EQ(q.error.isEmpty(), c.reads) << c.rights.size();
        const wire::Reply d = call(*clerk, 1324, workLog("D"));
        EXPECT_EQ(d.error.isEmpty(), c.clears) << c.rights.size();
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM SRV_WorkLog")).toInt(), c.clears ? 0 : 1);
    }
}

TEST_F(AdminTools, TheConsoleIsTheSuperUsersAndLeavesTheBooksAlone)
{
    auto clerk = loginClerk({{568, 1}});
    // The text touches no table, so the refusal can only concern who is asking.
    EXPECT_FALSE(call(*clerk, 1225, {QStringLiteral("SELECT 1 AS X"), true, 0}).error.isEmpty());

    Rows rows = withRows(*admin, call(*admin, 1225, {QStringLiteral("SELECT LongName FROM AAAAAAC WHERE SelfID = '00001'"), true, 0}),
                         QStringLiteral("dspExecSQL"));
    EXPECT_EQ(rows.code, 0);
    ASSERT_EQ(rows.rows.size(), 1);
    EXPECT_FALSE(rows.rows[0].value(QStringLiteral("LongName")).toString().isEmpty());
    // A query that finds nothing still gives its (empty) grid; a command gives 100.
    EXPECT_EQ(withRows(*admin, call(*admin, 1225, {QStringLiteral("SELECT LongName FROM AAAAAAC WHERE 1 = 0"), true, 0}),
                       QStringLiteral("dspExecSQL")).code, 0);
    wire::Reply r = call(*admin, 1225, {QStringLiteral("UPDATE AAAAAAC SET Memo = 'x' WHERE SelfID = '00001'"), false, 0});
    ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    EXPECT_EQ(r.args.last().toInt(), 100);
    // Read through the test's own database handle, so the change is seen in the stored data and
    // not just in the reply.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Memo FROM AAAAAAC WHERE SelfID = '00001'")).toString(), QStringLiteral("x"));
    // The journal and the system accounts stay the posting's: refused with the reason.
    for (const char* text : {"DELETE FROM AAAAAAN", "UPDATE AAAAAAF SET AccountID = ''", "SELECT * FROM nowhere"}) {
        r = call(*admin, 1225, {QLatin1String(text), false, 0});
        EXPECT_FALSE(r.error.isEmpty()) << text;
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAAAF WHERE AccountID = ''")).toInt(), 0);
}

TEST_F(AdminTools, ASystemAccountMovesOnlyToALeafOfItsOwnClass)
{
    const QString cash = scalar(QStringLiteral("SELECT AccountID FROM AAAAAAF WHERE LongName = 'ACCOUNT_CASH_MONEY_ID'")).toString();
    ASSERT_EQ(cash.size(), 10);
    // IDs grow by five characters a level, so the first five of a ten-character ID name its
    // parent.
    const QString parent = cash.left(5);
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO AAAAAAC(SelfID, ParentID, CodeName, LongName, NodeSum) VALUES('%1%2', '%1', '1099', '备用金', 0)")
                             .arg(parent, QStringLiteral("99999"))));
    // Five underscores match exactly five characters, which keeps the search to accounts one level
    // below 00003; NodeSum = 0 keeps it to leaves.
    const QString other = scalar(QStringLiteral("SELECT SelfID FROM AAAAAAC WHERE SelfID LIKE '00003_____' AND NodeSum = 0 LIMIT 1")).toString();
    ASSERT_FALSE(other.isEmpty());
    struct Case {
        QString role, account;
        qint64 code;
    };
    // NO_SUCH_ROLE comes with the account the last case accepts, so only the role can be at fault.
    // The accepted move stands last, and the stored value is checked after it.
    const Case cases[] = {
        {QStringLiteral("ACCOUNT_CASH_MONEY_ID"), other, -1},            // an income account
        {QStringLiteral("ACCOUNT_CASH_MONEY_ID"), parent, -1},           // a class
        {QStringLiteral("ACCOUNT_CASH_MONEY_ID"), QStringLiteral("0000199998"), -1}, // none
        {QStringLiteral("NO_SUCH_ROLE"), parent + QStringLiteral("99999"), -1},
        {QStringLiteral("ACCOUNT_CASH_MONEY_ID"), parent + QStringLiteral("99999"), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(call(*admin, 30660, {QStringLiteral("00000"), c.role, c.account, 0}).args.last().toLongLong(), c.code)
            << c.account.toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT AccountID FROM AAAAAAF WHERE LongName = 'ACCOUNT_CASH_MONEY_ID'")).toString(),
              parent + QStringLiteral("99999"));
    auto clerk = loginClerk({{568, 1}});
    // The target is the account the role held at first, a ten-character leaf of the right class,
    // so it is the clerk who is refused and not the account.
    EXPECT_FALSE(call(*clerk, 30660, {QStringLiteral("00001"), QStringLiteral("ACCOUNT_CASH_MONEY_ID"), cash, 0}).error.isEmpty());
}

TEST_F(AdminTools, BillMappingsAreSavedWithTheirNamesAndChecked)
{
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO AAAAAGE(SelfID, ParentID, CodeName, LongName) VALUES('0000100001', '00001', '1001', '库存现金')")));
    const QString account = scalar(QStringLiteral("SELECT AccountID FROM AAAAAAF WHERE LongName = 'ACCOUNT_CASH_MONEY_ID'")).toString();
    // Index 0 adds a mapping; another index addresses an existing one.
    auto save = [&](qint64 index, const QString& type, const QString& acc, const QString& pkg, int dir) {
        return call(*admin, 1336, {QStringLiteral("00000"), QStringLiteral("00001"), index, type, acc, pkg, dir, 0}).args.last().toLongLong();
    };
    EXPECT_EQ(save(0, QStringLiteral("115"), account, QStringLiteral("0000100001"), 1), 0);
    // Each refused save carries a different bad value: type 99999, a pkg without a row, direction
    // 5, then index 77, which no mapping has.
    EXPECT_EQ(save(0, QStringLiteral("99999"), account, QStringLiteral("0000100001"), 0), -2);
    EXPECT_EQ(save(0, QStringLiteral("115"), account, QStringLiteral("0000199999"), 0), -2);
    EXPECT_EQ(save(0, QStringLiteral("115"), account, QStringLiteral("0000100001"), 5), -2);
    EXPECT_EQ(save(77, QStringLiteral("115"), account, QStringLiteral("0000100001"), 0), -2);
    qint64 code = 0;
    // The starting 0 cannot pass the check by itself: pulledRows overwrites it, with -999 when the
    // reply has no arguments.
    const QList<QVariantMap> rows = pulledRows(*admin, call(*admin, 1335, {QStringLiteral("00000"), QStringLiteral("00001"), 0}), &code);
    EXPECT_EQ(code, 0);
    // One row means the four refused saves stored nothing.
    ASSERT_EQ(rows.size(), 1);
    // The save sent only the ID 0000100001; the name comes from the row inserted above.
    EXPECT_EQ(rows[0].value(QStringLiteral("CWAccountName")).toString(), QStringLiteral("库存现金"));
    EXPECT_EQ(rows[0].value(QStringLiteral("Direction")).toInt(), 1);
    EXPECT_FALSE(rows[0].value(QStringLiteral("LongName")).toString().isEmpty());
    auto clerk = loginClerk({{579, 1}});
    EXPECT_FALSE(call(*clerk, 1336, {QStringLiteral("00001"), QStringLiteral("00001"), 0, QStringLiteral("115"), account,
                                     QStringLiteral("0000100001"), 0, 0}).error.isEmpty());
}

TEST_F(AdminTools, OnlyStockRowsOfNothingAreRemoved)
{
    // Only 901 is empty throughout. 902 still has a sum of 0.5, 903 has a quantity, and 904 is
    // zero itself but has a colour and size row of quantity 1 under its IndexID.
    ASSERT_TRUE(db->exec(QStringLiteral(
        "INSERT INTO AAAAAEY(IndexID, WareID, StockID, Quantity, SumTo) VALUES(901, 'a', 'k', 0, 0), (902, 'b', 'k', 0, 0.5), "
        "(903, 'c', 'k', 2, 10), (904, 'd', 'k', 0, 0); INSERT INTO AAAAAFA(IndexID, ColorID, SizeID, Quantity) VALUES(904, 'r', 'l', 1)")));
    const wire::Reply r = call(*admin, 30662, {QStringLiteral("00000"), 0});
    ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    // The inner query orders the rows before they are joined into one text, and the bound of 900
    // keeps other stock rows out of the comparison.
    EXPECT_EQ(scalar(QStringLiteral("SELECT group_concat(IndexID) FROM (SELECT IndexID FROM AAAAAEY WHERE IndexID > 900 ORDER BY IndexID)")).toString(),
              QStringLiteral("902,903,904"));
    auto clerk = loginClerk({{568, 1}});
    EXPECT_FALSE(call(*clerk, 30662, {QStringLiteral("00001"), 0}).error.isEmpty());
}

} // namespace
