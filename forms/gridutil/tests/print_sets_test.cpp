// Print data sets against a seeded account set: a partner's receivables, the shop, carrier and
// licence sets from the master record, the accounts of a payment grid and a member card type.
#include "controls/grid/StringExGrid.h"
#include "controls/print/PrintTypes.h"
#include "forms/gridutil/PrintDataSets.h"
#include "core/login/AppInfo.h"
#include "core/lookup/tests/LookupFixture.h"

#include <gtest/gtest.h>

using namespace ycb;

namespace {

// Gives the names in field order, so the comparisons below check the order as well as the names.
QStringList fieldNames(const TPrintTable& t)
{
    QStringList names;
    for (const TPrintField& f : t.Fields())
        names << f.Name;
    return names;
}

class PrintSets : public lookuptest::LookupTest {
protected:
    void SetUp() override
    {
        // The seeding below needs the base fixture's account set. A failed ASSERT only leaves the
        // function it stands in, so this wrapper is what stops the set-up here.
        ASSERT_NO_FATAL_FAILURE(LookupTest::SetUp());
        const QString area = treeRow(QStringLiteral("AAAAAAJ"), QStringLiteral("00000"), {{QStringLiteral("LongName"), QStringLiteral("浦东")}});
        // The partner has 500 to receive and 200 to pay, a net of 300 on which the shop set and
        // the receivables test both rely.
        partner = treeRow(QStringLiteral("AAAAABY"), QStringLiteral("00000"),
                          {{QStringLiteral("CodeName"), QStringLiteral("B01")}, {QStringLiteral("LongName"), QStringLiteral("华联汽修")},
                           {QStringLiteral("AreaID"), area}, {QStringLiteral("Telephone"), QStringLiteral("021-1")},
                           {QStringLiteral("ReceiveSumTo"), 500.0}, {QStringLiteral("PayableSumTo"), 200.0},
                           {QStringLiteral("GSPBookNumber"), QStringLiteral("GSP-9")},
                           {QStringLiteral("GSPBookDate"), QStringLiteral("2027-03-01 00:00:00")}});
        noPayable = treeRow(QStringLiteral("AAAAABY"), QStringLiteral("00000"),
                            {{QStringLiteral("LongName"), QStringLiteral("散客")}, {QStringLiteral("ReceiveSumTo"), 80.0}});
        // The payable is set to NULL by a statement of its own, so that it is truly missing and
        // not 0; the partner keeps a receivable of 80.
        exec(QStringLiteral("UPDATE AAAAABY SET PayableSumTo = NULL WHERE SelfID = ?"), {noPayable});
        carrier = treeRow(QStringLiteral("AAAAACL"), QStringLiteral("00000"),
                          {{QStringLiteral("CodeName"), QStringLiteral("F1")}, {QStringLiteral("LongName"), QStringLiteral("顺路物流")},
                           {QStringLiteral("MovePhone"), QStringLiteral("13800000000")}});
    }
    QString partner, noPayable, carrier;
};

TEST_F(PrintSets, ShopSetWithBalances)
{
    auto t = CreateClientPrintSet(partner);
    ASSERT_TRUE(t);
    EXPECT_EQ(fieldNames(*t), QStringList({"单位编号", "单位全名", "单位简名", "联系人", "单位电话", "单位传真", "单位邮编", "地区", "税号",
                                           "电子邮件", "主页", "开户行及账号", "单位地址", "单位备注", "应收款", "应付款", "应收应付"}));
    ASSERT_EQ(t->RecordCount(), 1);
    EXPECT_EQ(t->Value(0, QStringLiteral("单位编号")).toString(), QStringLiteral("B01"));
    // The master record holds the id of the area, while the table must show the area's name.
    EXPECT_EQ(t->Value(0, QStringLiteral("地区")).toString(), QStringLiteral("浦东"));
    EXPECT_DOUBLE_EQ(t->Value(0, QStringLiteral("应收款")).toDouble(), 500);
    EXPECT_DOUBLE_EQ(t->Value(0, QStringLiteral("应付款")).toDouble(), 200);
    // Receivable less payable: 500 - 200 = 300.
    EXPECT_DOUBLE_EQ(t->Value(0, QStringLiteral("应收应付")).toDouble(), 300);

    auto open = CreateClientPrintSet(noPayable);
    ASSERT_EQ(open->RecordCount(), 1);
    EXPECT_DOUBLE_EQ(open->Value(0, QStringLiteral("应收款")).toDouble(), 80);
    // A missing payable stays null and makes the net null too. It is not taken as 0, which would
    // have given a net of 80.
    EXPECT_TRUE(open->Value(0, QStringLiteral("应付款")).isNull());
    EXPECT_TRUE(open->Value(0, QStringLiteral("应收应付")).isNull());

    // An unknown partner still gives a table, just without a row, so the caller can use the result
    // without a null test.
    EXPECT_EQ(CreateClientPrintSet(QStringLiteral("nobody"))->RecordCount(), 0);
}

TEST_F(PrintSets, CarrierAndLicenceSets)
{
    auto c = CreateClientContactPrintSet(carrier);
    // Compared with the shop set, the carrier has a mobile number, but no area, tax number or
    // balances: 13 fields against 17.
    EXPECT_EQ(fieldNames(*c), QStringList({"单位编号", "单位全名", "单位简名", "联系人", "单位电话", "单位传真", "单位邮编", "移动电话",
                                           "电子邮件", "主页", "开户行及账号", "单位地址", "单位备注"}));
    ASSERT_EQ(c->RecordCount(), 1);
    EXPECT_EQ(c->Value(0, QStringLiteral("移动电话")).toString(), QStringLiteral("13800000000"));
    EXPECT_EQ(c->Value(0, QStringLiteral("单位全名")).toString(), QStringLiteral("顺路物流"));

    auto l = CreateClientLicencePrintSet(partner);
    EXPECT_EQ(l->FieldCount(), 24);
    ASSERT_EQ(l->RecordCount(), 1);
    EXPECT_EQ(l->Value(0, QStringLiteral("单位名称")).toString(), QStringLiteral("华联汽修"));
    EXPECT_EQ(l->Value(0, QStringLiteral("GSP证书编号")).toString(), QStringLiteral("GSP-9"));
    // The record holds a date with a time of 00:00:00, and the table shows the date part only.
    EXPECT_EQ(l->Value(0, QStringLiteral("GSP证书有效期")).toString(), QStringLiteral("2027-03-01"));
    // A licence number that was never entered comes out as an empty text.
    EXPECT_EQ(l->Value(0, QStringLiteral("许可证编号")).toString(), QString());
}

TEST_F(PrintSets, Receivables)
{
    // The bill has a receivable of 120, of which 100 is still open; the two amounts go into the
    // first two fields unchanged.
    auto t = CreateReceivablePrintSet(partner, 115, 0, 120, 100);
    EXPECT_EQ(fieldNames(*t), QStringList({"本单应收", "本单余额", "此前应收", "总应收款", "前单应收", "前单回款", "前单退货", "预计收款"}));
    ASSERT_EQ(t->RecordCount(), 1);
    EXPECT_DOUBLE_EQ(t->Value(0, QStringLiteral("本单应收")).toDouble(), 120);
    EXPECT_DOUBLE_EQ(t->Value(0, QStringLiteral("本单余额")).toDouble(), 100);
    // The earlier debt is the partner's net, 500 - 200 = 300. The total adds the open balance of
    // the bill and not its full receivable: 300 + 100 = 400.
    EXPECT_DOUBLE_EQ(t->Value(0, QStringLiteral("此前应收")).toDouble(), 300);
    EXPECT_DOUBLE_EQ(t->Value(0, QStringLiteral("总应收款")).toDouble(), 400);
    EXPECT_DOUBLE_EQ(t->Value(0, QStringLiteral("预计收款")).toDouble(), 400);
    EXPECT_DOUBLE_EQ(t->Value(0, QStringLiteral("前单应收")).toDouble(), 0);

    // An unknown partner makes the server call fail. The eight fields are there all the same, but
    // no row, even though both bill amounts were given.
    auto failed = CreateReceivablePrintSet(QStringLiteral("nobody"), 115, 0, 1, 1);
    EXPECT_EQ(failed->FieldCount(), 8);
    EXPECT_EQ(failed->RecordCount(), 0);
}

// Needs no account set, as everything is read from the grid.
TEST(AccountPrintSet, OnlyLinesWithAccountAndAmount)
{
    TStringExGrid g;
    g.SetColCount(4);
    g.SetRowCount(4);
    // Only the first line has both an account and an amount. The second fails on its amount of 0,
    // the third on its empty account, although it has an amount and a name.
    const char16_t* rows[][3] = {
        {u"0000100003", u"120.12345", u"现金"},
        {u"0000100004", u"0", u"银行"},
        {u"", u"50", u"无账户"},
    };
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            g.SetCells(c + 1, r + 1, QString::fromUtf16(rows[r][c]));
    auto t = CreateAccountPrintSet(g);
    EXPECT_EQ(fieldNames(*t), QStringList({"账户名称", "账户金额"}));
    ASSERT_EQ(t->RecordCount(), 1);
    EXPECT_EQ(t->Value(0, 0).toString(), QStringLiteral("现金"));
    // The amount is rounded to four decimals: 120.12345 becomes 120.1235.
    EXPECT_DOUBLE_EQ(t->Value(0, 1).toDouble(), 120.1235);
}

TEST_F(PrintSets, CardTypeTermsByProfile)
{
    // The codes stored here come out as words: period 2 as 每季, the flags set to 1 as 是 and the one
    // set to 0 as 否.
    exec(QStringLiteral("INSERT INTO AAAAACZ(MemberTypeID, MemberTypeName, Discount, AutoDiscount, Extend, LimitSumTo, LimitCount, "
                        "LimitPeriodTime, LimitUserBegin, LimitUserEnd, IsSaveCard, Memo, MemberPreferentialName) "
                        "VALUES(3, '金卡', 88, 1, '1', 5000, 12, 2, 101, 1231, 0, '年卡', '保养套餐')"));
    exec(QStringLiteral("INSERT INTO AAAAACZ(MemberTypeID, MemberTypeName, LimitPeriodTime, Extend) VALUES(4, '银卡', 7, '0')"));
    // The industry code is shared by the whole process, so it is saved here and put back at the
    // end.
    const QString saved = AppInfo().IndustryCode;
    AppInfo().IndustryCode = QStringLiteral("QX");
    auto t = CreateCardTypePrintSet(3);
    // The QX profile has the 11 general fields and the three package names, which makes 14.
    EXPECT_EQ(t->FieldCount(), 14);
    ASSERT_EQ(t->RecordCount(), 1);
    // Amounts and counts are expected as floats, but the start of the period as the text 101, with
    // no date made of it.
    const struct {
        const char16_t* field;
        QVariant value;
    } cases[] = {
        {u"卡类型全名", QStringLiteral("金卡")}, {u"折扣比率", 88.0},        {u"自动折扣", QStringLiteral("是")},
        {u"扩展设置", QStringLiteral("是")},     {u"最高消费额", 5000.0},    {u"最多使用次数", 12.0},
        {u"自定义时段", QStringLiteral("每季")}, {u"自定义时段起", QStringLiteral("101")},
        {u"使用储值卡", QStringLiteral("否")},   {u"备注", QStringLiteral("年卡")}, {u"会员套餐", QStringLiteral("保养套餐")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(t->Value(0, QString::fromUtf16(c.field)), c.value) << QString::fromUtf16(c.field).toStdString();
    auto silver = CreateCardTypePrintSet(4);
    ASSERT_EQ(silver->RecordCount(), 1);
    EXPECT_EQ(silver->Value(0, QStringLiteral("自定义时段")).toString(), QString()); // 7 is no period
    EXPECT_EQ(silver->Value(0, QStringLiteral("扩展设置")).toString(), QStringLiteral("否"));

    AppInfo().IndustryCode = QStringLiteral("FZ");
    // The same card type under a profile other than auto repair: the three package fields are not
    // even created, so 11 remain.
    EXPECT_EQ(CreateCardTypePrintSet(3)->FieldCount(), 11);
    EXPECT_EQ(CreateCardTypePrintSet(99)->RecordCount(), 0);
    AppInfo().IndustryCode = saved;
}

} // namespace
