// The numbering set-up store: a bill type's style written as it was typed, the counters set by
// hand or reset for one type or all, the refusals and the right.
#include "MethodsFixture.h"
#include "server/posting/tests/BillClient.h"
#include "server/store/Password.h"

namespace {

using posttest::kAdmin;
using posttest::kCompany;

// Each test starts from three counters chosen to show how far a change reaches: two types share
// prefix 01, and type 112 appears under two prefixes.
class BillNumbering : public methodtest::SessionTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startServer(posttest::kSet));
        admin = login(kAdmin, QString());
        ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO AAAACEH(MachineNum, BillType, CountMax) VALUES('01', 112, 7), ('01', 115, 8), "
                                            "('02', 112, 9)")));
    }
    qint64 byName(const char* name, const QVariantList& args) { return code(named(*admin, QLatin1String(name), args)); }
    // A missing row reads as 0 too, so a result of 0 does not tell a reset counter from one that
    // was deleted.
    int counter(const char* machine, int type)
    {
        return scalar(QStringLiteral("SELECT CountMax FROM AAAACEH WHERE MachineNum = ? AND BillType = ?"), {QLatin1String(machine), type})
            .toInt();
    }
};

// A new account set numbers its bills: the option of automatic numbers is on, the bill types
// the first week posts have their styles, and the first number drawn is the first of the series.
TEST_F(BillNumbering, ANewAccountSetNumbersItsBillsByTheirStyles)
{
    EXPECT_EQ(scalar(QStringLiteral("SELECT STATS FROM AAAAAFQ WHERE \"Order\" = 13")).toInt(), 1);
    for (int type : {112, 115, 117, 133, 171, 172})
        EXPECT_FALSE(scalar(QStringLiteral("SELECT IFNULL(SNFormat, '') FROM AAAAABQ WHERE BillType = ?"), {type})
                         .toString()
                         .trimmed()
                         .isEmpty())
            << type;
    // SetUp stores no counter for prefix 03, so this series starts from nothing.
    const wire::Reply first = call(*admin, 1084, {kAdmin, kCompany, QStringLiteral("03"), 2, 112, QString(), QString(), 0});
    EXPECT_EQ(first.args.last().toInt(), 0) << "the client shows counter + 1: the first number";
    const wire::Reply next = call(*admin, 1084, {kAdmin, kCompany, QStringLiteral("03"), 2, 112, QString(), QString(), 0});
    EXPECT_EQ(next.args.last().toInt(), 1) << "a number once drawn is used up under the default rule";
}

TEST_F(BillNumbering, AStyleIsStoredAsTypedAndRefusedWhenTooLongOrForNoBillType)
{
    // The style mixes both kinds of quotes, a statement separator and carriage returns. It can
    // come back equal only if it was stored as data, with nothing escaped, trimmed or run as SQL.
    const QString style = QStringLiteral("\"JH'; DROP TABLE AAAAABQ; --\"\r-\ryyyy\r[0000]");
    ASSERT_EQ(byName("SrvSaveBillNumberStyle", {kAdmin, kCompany, 112, style, 0}), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT SNFormat FROM AAAAABQ WHERE BillType = 112")).toString(), style);
    EXPECT_EQ(byName("SrvSaveBillNumberStyle", {kAdmin, kCompany, 9999, style, 0}), -1);
    // 256 characters are too many and answer -2, apart from the -1 for an unknown bill type. The
    // check below makes sure that the long text was not stored all the same.
    EXPECT_EQ(byName("SrvSaveBillNumberStyle", {kAdmin, kCompany, 115, QString(256, QLatin1Char('y')), 0}), -2);
    EXPECT_NE(scalar(QStringLiteral("SELECT SNFormat FROM AAAAABQ WHERE BillType = 115")).toString().size(), 256);
}

TEST_F(BillNumbering, CountersAreSetByHandOrResetForOneTypeOrAll)
{
    // The caller names the next number and the counter keeps the one before it: 100 is stored as
    // 99, and the next draw shows 99 + 1.
    ASSERT_EQ(byName("SrvSetBillCounter", {kAdmin, kCompany, QStringLiteral("01"), 112, 100, 0}), 0);
    EXPECT_EQ(counter("01", 112), 99) << "the next bill gets 100";
    ASSERT_EQ(byName("SrvSetBillCounter", {kAdmin, kCompany, QStringLiteral("03"), 116, 5, 0}), 0);
    EXPECT_EQ(counter("03", 116), 4) << "a counter not yet kept is made";
    EXPECT_EQ(byName("SrvSetBillCounter", {kAdmin, kCompany, QStringLiteral("01"), 112, -3, 0}), -1);
    // Type 0 stands for all types and goes only with number 0, the reset; any other number is
    // refused and changes nothing.
    EXPECT_EQ(byName("SrvSetBillCounter", {kAdmin, kCompany, QStringLiteral("01"), 0, 5, 0}), -1) << "no type, no number";
    EXPECT_EQ(counter("01", 112), 99);

    // Number 0 is a reset and is stored as 0, not as one less.
    ASSERT_EQ(byName("SrvSetBillCounter", {kAdmin, kCompany, QStringLiteral("01"), 112, 0, 0}), 0);
    EXPECT_EQ(counter("01", 112), 0);
    EXPECT_EQ(counter("01", 115), 8) << "only that type of that prefix";
    EXPECT_EQ(counter("02", 112), 9);
    // With type 0 the prefix no longer limits the reset: the call names 01, and the counter of 02
    // goes to 0 as well, together with the shared series kept as a parameter.
    ASSERT_EQ(byName("SrvSetBillCounter", {kAdmin, kCompany, QStringLiteral("01"), 0, 0, 0}), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT SUM(CountMax) FROM AAAACEH")).toInt(), 0) << "type 0 resets every counter";
    EXPECT_EQ(scalar(QStringLiteral("SELECT SubValue FROM AAAAAFH WHERE SubName = 'BillNumberMaxInc'")).toString(), QStringLiteral("0"));
}

TEST_F(BillNumbering, OnlyAnOperatorWithRight538ChangesNumbering)
{
    store::Stmt add(db->handle(), QStringLiteral("INSERT INTO AAAAACV(PersonID, PassWord, \"Limit\") VALUES('00099', ?, ?)"));
    // Right 537 is given and 538 is not, so the refusals show that the neighbouring right is not
    // enough.
    add.bindAll({store::hashPassword(QStringLiteral("pw")), methodtest::rightsText({{537, 1}})});
    add.step();
    auto clerk = login(QStringLiteral("00099"), QStringLiteral("pw"));
    const QString id = QStringLiteral("00099");
    // The clerk passes his own ID, so the refusal cannot come from naming another operator. Type 0
    // with number 0 would reset every counter, which the last check rules out by finding the 7
    // from SetUp.
    EXPECT_FALSE(named(*clerk, QStringLiteral("SrvSetBillCounter"), {id, kCompany, QStringLiteral("01"), 0, 0, 0}).error.isEmpty());
    EXPECT_FALSE(named(*clerk, QStringLiteral("SrvSaveBillNumberStyle"), {id, kCompany, 112, QStringLiteral("x"), 0}).error.isEmpty());
    EXPECT_EQ(counter("01", 112), 7);
}

} // namespace
