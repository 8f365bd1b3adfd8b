// The option blocks and the one costing method: which options a block writes, the padding of the
// short block, the refusals, and the costing method fixed once the books are open.
#include "MethodsFixture.h"
#include "server/posting/tests/BillClient.h"
#include "server/store/Password.h"

namespace {

using posttest::kAdmin;
using posttest::kCompany;

// Sends methods 1008, 1009 and 1214 through logged-in sessions and then reads the tables directly,
// so a reply code alone never counts as proof that something was or was not written.
class SysOptionStore : public methodtest::SessionTest {
protected:
    void SetUp() override
    {
        // A fatal assertion inside startServer returns from that function only. The wrapper stops
        // SetUp as well, so no login is tried on a server that did not start.
        ASSERT_NO_FATAL_FAILURE(startServer(posttest::kSet));
        admin = login(kAdmin, QString());
    }
    // Builds the arguments of 1008: the block's name at index 3, thirty equal values at 4 to 33
    // and a closing 0 at 34. Thirty values are sent even for USEROPTION4, which stores ten.
    static QVariantList blockArgs(const QString& user, const char* block, int on)
    {
        QVariantList a{user, kCompany, QString(), QLatin1String(block)};
        for (int i = 0; i < 30; ++i)
            a << on;
        a << 0;
        return a;
    }
    // Gives the numbers of the options that are on, ascending and joined by commas, or an empty
    // string when none is on. Callers compare the whole text, so the sort order matters.
    QString onOptions()
    {
        QStringList out;
        store::Stmt q(db->handle(), QStringLiteral("SELECT \"Order\" FROM AAAAAFQ WHERE STATS = 1 ORDER BY \"Order\""));
        while (q.step())
            out << q.text(0);
        return out.join(u',');
    }
    QString param(const char* name)
    {
        return scalar(QStringLiteral("SELECT SubValue FROM AAAAAFH WHERE SubName = ?"), {QLatin1String(name)}).toString();
    }
    // The parameter hides the inherited code(), hence the qualified call.
    qint64 costing(int code) { return methodtest::SessionTest::code(call(*admin, 1009, {kAdmin, kCompany, code, 0})); }
};

TEST_F(SysOptionStore, EachBlockWritesItsOwnOptionsAndNoOthers)
{
    ASSERT_TRUE(db->exec(QStringLiteral("UPDATE AAAAAFQ SET STATS = 0")));
    struct Case {
        const char* block;
        int first, last;
    };
    // The ranges are not continuous: 191 to 200 belong to no block listed here, and USEROPTION4
    // covers only 91 to 100.
    const Case cases[] = {{"AAAAAFQ", 1, 30},         {"USEROPTION2", 31, 60},   {"USEROPTION3", 61, 90}, {"USEROPTION4", 91, 100},
                          {"USEROPTION10", 101, 130}, {"USEROPTION11", 131, 160}, {"USEROPTION12", 161, 190},
                          {"USEROPTION20", 201, 230}};
    for (const Case& k : cases) {
        ASSERT_TRUE(db->exec(QStringLiteral("UPDATE AAAAAFQ SET STATS = 0")));
        ASSERT_EQ(code(call(*admin, 1008, blockArgs(kAdmin, k.block, 1))), 0) << k.block;
        QStringList want;
        for (int n = k.first; n <= k.last; ++n)
            want << QString::number(n);
        // Comparing the full list catches a missing option as well as a stray one. For USEROPTION4
        // the text must end at 100, although twenty more values were sent.
        EXPECT_EQ(onOptions(), want.join(u',')) << k.block << ": the padding of the short block names no option";
        // The same block sent with zeros has to switch its options off again, so a method that
        // only ever sets them would fail here.
        ASSERT_EQ(code(call(*admin, 1008, blockArgs(kAdmin, k.block, 0))), 0);
        EXPECT_EQ(onOptions(), QString()) << k.block;
    }
}

TEST_F(SysOptionStore, BadBlocksAndMissingRightsWriteNothing)
{
    ASSERT_TRUE(db->exec(QStringLiteral("UPDATE AAAAAFQ SET STATS = 0")));
    EXPECT_LT(code(call(*admin, 1008, blockArgs(kAdmin, "USEROPTION5", 1))), 0) << "an unknown block";
    QVariantList shortArgs = blockArgs(kAdmin, "AAAAAFQ", 1);
    // Takes out indexes 10 to 14, which leaves 25 of the 30 values while the name and the leading
    // arguments stay in place.
    shortArgs.remove(10, 5);
    EXPECT_LT(code(call(*admin, 1008, shortArgs)), 0) << "fewer than 30 values";
    // With rows 31 to 60 gone, USEROPTION2 is still a known name but has nothing to update, which
    // gives exactly -1.
    ASSERT_TRUE(db->exec(QStringLiteral("DELETE FROM AAAAAFQ WHERE \"Order\" BETWEEN 31 AND 60")));
    EXPECT_EQ(code(call(*admin, 1008, blockArgs(kAdmin, "USEROPTION2", 1))), -1) << "a block without stored options";

    store::Stmt add(db->handle(), QStringLiteral("INSERT INTO AAAAACV(PersonID, PassWord, \"Limit\") VALUES('00099', ?, ?)"));
    add.bindAll({store::hashPassword(QStringLiteral("pw")), methodtest::rightsText({{407, 1}})});
    add.step();
    auto clerk = login(QStringLiteral("00099"), QStringLiteral("pw"));
    // A missing right is reported through the reply's error text, not through a negative code, so
    // these checks look at error.
    EXPECT_FALSE(call(*clerk, 1008, blockArgs(QStringLiteral("00099"), "AAAAAFQ", 1)).error.isEmpty()) << "options need right 576";
    EXPECT_FALSE(call(*clerk, 1009, {QStringLiteral("00099"), kCompany, 1, 0}).error.isEmpty()) << "so does the costing method";
    EXPECT_EQ(onOptions(), QString());
}

// The till's options and parameters belong to 修改零售配置 (right 410): its holder writes them and
// nothing of the options dialog; without it they stay as they were.
TEST_F(SysOptionStore, RetailConfigRightOwnsTheTillsOptionsAndParameters)
{
    ASSERT_TRUE(db->exec(QStringLiteral("UPDATE AAAAAFQ SET STATS = 0")));
    auto cashier = loginClerk({{410, 1}});
    EXPECT_EQ(code(call(*cashier, 1008, blockArgs(QStringLiteral("00001"), "USEROPTION10", 1))), 0);
    EXPECT_FALSE(call(*cashier, 1008, blockArgs(QStringLiteral("00001"), "AAAAAFQ", 1)).error.isEmpty()) << "the options dialog's block";
    for (const char* name : {"RETAIL_SAVE_OPTION", "RightCardForPricePassWord", "RightCardForDiscountPassWord"})
        EXPECT_EQ(code(call(*cashier, 1214, {QLatin1String(name), QStringLiteral("1"), QString(), 0})), 0) << name;
    EXPECT_FALSE(call(*cashier, 1214, {QStringLiteral("BillRowCount"), QStringLiteral("9"), QString(), 0}).error.isEmpty());
    EXPECT_EQ(param("RETAIL_SAVE_OPTION"), QStringLiteral("1"));
    // Thirty entries are the size of USEROPTION10 alone; had the refused AAAAAFQ block been
    // written too, there would be sixty.
    EXPECT_EQ(onOptions().split(u',').size(), 30);

    ASSERT_TRUE(db->exec(QStringLiteral("UPDATE AAAAAFQ SET STATS = 0")));
    auto clerk = loginClerk({{407, 1}});
    EXPECT_FALSE(call(*clerk, 1008, blockArgs(QStringLiteral("00001"), "USEROPTION10", 1)).error.isEmpty());
    // Sends 2 because 1 is already stored; repeating the 1 would hide a write that should have
    // been refused.
    EXPECT_FALSE(call(*clerk, 1214, {QStringLiteral("RETAIL_SAVE_OPTION"), QStringLiteral("2"), QString(), 0}).error.isEmpty());
    EXPECT_EQ(onOptions(), QString());
    EXPECT_EQ(param("RETAIL_SAVE_OPTION"), QStringLiteral("1"));
}

TEST_F(SysOptionStore, CostingMethodSetsEveryGoodsAndIsFixedOnceTheBooksAreOpen)
{
    // The two goods start with different modes, 0 and 3, so the later "1,1" shows that both were
    // overwritten.
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO AAAAAFT(SelfID, ParentID, CodeName, LongName, CostingMode) VALUES "
                                        "('0000100001', '00000', 'G1', '机油', 0), ('0000100002', '00000', 'G2', '滤芯', 3)")));
    ASSERT_TRUE(db->exec(QStringLiteral("UPDATE AAAAAFH SET SubValue = '0' WHERE SubName = 'INIOVER'")));
    EXPECT_EQ(costing(1), 0);
    EXPECT_EQ(param("SameCostingMode"), QStringLiteral("1"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT GROUP_CONCAT(CostingMode) FROM AAAAAFT WHERE SelfID LIKE '00001%'")).toString(), QStringLiteral("1,1"));
    // 255 stands for no common method and is stored as -1, yet -1 itself is refused as an argument
    // below.
    EXPECT_EQ(costing(255), 0);
    EXPECT_EQ(param("SameCostingMode"), QStringLiteral("-1"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT GROUP_CONCAT(CostingMode) FROM AAAAAFT WHERE SelfID LIKE '00001%'")).toString(), QStringLiteral("1,1"))
        << "no common method leaves each goods its own";
    EXPECT_LT(costing(4), 0);
    EXPECT_LT(costing(-1), 0);

    // The stored method is -1 at this point, so 255 changes nothing and passes, while 0 would be a
    // change and is refused.
    ASSERT_TRUE(db->exec(QStringLiteral("UPDATE AAAAAFH SET SubValue = '1' WHERE SubName = 'INIOVER'")));
    EXPECT_EQ(costing(255), 0) << "the unchanged method passes";
    EXPECT_LT(costing(0), 0) << "a change after the opening";
    EXPECT_EQ(param("SameCostingMode"), QStringLiteral("-1"));
}

} // namespace
