/*
 * Checks the one-line summary sentence of a bill. BillSummaryText() fills a sentence chosen by
 * bill type with names already known; BuildBillSummary() first gets the names for the ids from a
 * replaceable resolver and formats the amount.
 */
#include "bills/framework/BillSummary.h"

#include <gtest/gtest.h>

using namespace ycb::bills;

namespace {

TEST(BillSummary, SentenceByBillType)
{
    const BillSummaryNames n{QStringLiteral("现金"), QStringLiteral("轮胎"), QStringLiteral("张三车行"),
                             QStringLiteral("李四"), QStringLiteral("总仓")};
    // Types 115 and 121 share a sentence, while 240 and 0 have none and give an empty text.
    const struct {
        int billType;
        const char16_t* expected;
    } cases[] = {
        {115, u"销售【轮胎】等给【张三车行】:李四"},
        {121, u"销售【轮胎】等给【张三车行】:李四"},
        {112, u"从【张三车行】购进【轮胎】等:李四"},
        {116, u"【张三车行】销售退货【轮胎】等:李四"},
        {171, u"【现金】收到【张三车行】款100.00元:李四"},
        {172, u"【现金】付款给【张三车行】100.00元:李四"},
        {136, u"调拨【轮胎】等货到【总仓】: 李四"},
        {143, u"调整【总仓】的【轮胎】等商品的货位: 李四"},
        {300, u"盘点【总仓】仓库:李四"},
        {185, u"待摊::李四"},
        {188, u"调账::在【张三车行】的往来账上亏损100.00元:李四"},
        {240, u""},
        {0, u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BillSummaryText(c.billType, n, QStringLiteral("100.00")), QString::fromUtf16(c.expected))
            << c.billType;
}

TEST(BillSummary, NamesAreNotReadAsSlots)
{
    // A ware name that looks like a slot must come out as typed, so inserted names may not be
    // scanned again.
    const BillSummaryNames n{{}, QStringLiteral("{P}型"), QStringLiteral("甲"), QStringLiteral("乙"), {}};
    EXPECT_EQ(BillSummaryText(115, n, {}), QStringLiteral("销售【{P}型】等给【甲】:乙"));
}

TEST(BillSummary, BuildResolvesIdsAndFormatsTheAmount)
{
    QStringList asked;
    SetSummaryNameResolver([&](BillSummaryNames& n, const QString& account, const QString& ware,
                               const QString& partner, const QString& employee, const QString& stock) {
        asked = {account, ware, partner, employee, stock};
        n.account = QStringLiteral("银行");
        n.partner = QStringLiteral("客户甲");
        n.handler = QStringLiteral("王五");
    });
    QString text = QStringLiteral("old");
    BuildBillSummary(QStringLiteral("A1"), QStringLiteral("W1"), QStringLiteral("C1"), text, 100, 171,
                     QStringLiteral("S1"), QStringLiteral("E1"));
    // The resolver is global and refers to the local `asked`, so it has to be removed before this
    // test ends.
    SetSummaryNameResolver({});
    // The resolver gets the employee before the stock, the reverse of the order in the call above.
    EXPECT_EQ(asked, (QStringList{"A1", "W1", "C1", "E1", "S1"}));
    EXPECT_EQ(text, QStringLiteral("【银行】收到【客户甲】款100.00元:王五"));
    // The sentence from the previous call must be wiped, not kept, when a type has none.
    BuildBillSummary({}, {}, {}, text, 0, 240, {}, {});
    EXPECT_TRUE(text.isEmpty());
}

} // namespace
