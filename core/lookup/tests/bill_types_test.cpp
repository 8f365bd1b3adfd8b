#include "core/lookup/BillTypes.h"

#include <gtest/gtest.h>

using namespace ycb;

namespace {

struct TypeRow {
    int type;
    const char* name;
    bool shop;
    bool buy;
    int serialMode;
    const char* postedTag;
    const char* draftTag;
};

// Every listed bill type with what each table says of it.
const TypeRow kTypes[] = {
    {105, "进货询价单", true, true, 1, "<BILL_ORDER>", "<BILL_ORDER>"},
    {106, "进货计划单", true, true, 1, "<BILL_ORDER>", "<BILL_ORDER>"},
    {107, "销售报价单", true, false, 2, "<BILL_ORDER>", "<BILL_ORDER>"},
    {111, "进货订货单", true, true, 1, "<BILL_ORDER>", "<BILL_ORDER>"},
    {112, "进货入库单", true, true, 1, "<BILL_BUY>", "<BILL_DRAFT>"},
    {113, "进货退货单", true, true, 2, "<BILL_BUY>", "<BILL_DRAFT>"},
    {114, "销售订货单", true, false, 2, "<BILL_ORDER>", "<BILL_ORDER>"},
    {115, "销售出库单", true, false, 2, "<BILL_SALE>", "<BILL_DRAFT>"},
    {116, "销售退货单", true, false, 1, "<BILL_SALE>", "<BILL_DRAFT>"},
    {117, "零售(POS)单", true, false, 2, "<BILL_RETAIL>", "<BILL_RETAIL>"},
    {118, "零售退货单", true, false, 1, "<BILL_RETAIL>", "<BILL_RETAIL>"},
    {119, "进货换货单", true, true, 3, "<BILL_BUY>", "<BILL_DRAFT>"},
    {120, "销售换货单", true, false, 3, "<BILL_SALE>", "<BILL_DRAFT>"},
    {121, "销售组合单", true, false, 2, "<BILL_SALE>", "<BILL_DRAFT>"},
    {122, "估价入库单", true, true, 1, "<BILL_BUY>", "<BILL_DRAFT>"},
    {131, "获 赠 单", true, false, 1, "<BILL_STOCK>", "<BILL_DRAFT>"},
    {132, "赠 送 单", true, false, 3, "<BILL_STOCK>", "<BILL_DRAFT>"},
    {133, "报 损 单", true, false, 3, "<BILL_STOCK>", "<BILL_DRAFT>"},
    {134, "报 溢 单", true, false, 1, "<BILL_STOCK>", "<BILL_DRAFT>"},
    {135, "生产组装单", true, false, 3, "<BILL_STOCK>", "<BILL_DRAFT>"},
    {136, "同价调拨", true, false, 3, "<BILL_STOCK>", "<BILL_DRAFT>"},
    {137, "变价调拨单", true, false, 3, "<BILL_STOCK>", "<BILL_DRAFT>"},
    {138, "商品调价单", false, false, 3, "<BILL_STOCK>", "<BILL_DRAFT>"},
    {139, "账外入库单", false, false, 4, "<BILL_STOCK>", "<BILL_DRAFT>"},
    {140, "账外出库单", false, false, 4, "<BILL_STOCK>", "<BILL_DRAFT>"},
    {141, "领料单", true, false, 2, "<BILL_STOCK>", "<BILL_DRAFT>"},
    {142, "退料单", true, false, 1, "<BILL_STOCK>", "<BILL_DRAFT>"},
    {143, "货位调拨单", true, false, 3, "<BILL_STOCK>", "<BILL_DRAFT>"},
    {144, "其它入库单", true, false, 1, "<BILL_STOCK>", "<BILL_DRAFT>"},
    {145, "其它出库单", true, false, 2, "<BILL_STOCK>", "<BILL_DRAFT>"},
    {146, "低值易耗领用单", true, false, 2, "<BILL_STOCK>", "<BILL_DRAFT>"},
    {147, "低值易耗退还单", true, false, 1, "<BILL_STOCK>", "<BILL_DRAFT>"},
    {148, "低值易耗赔偿单", true, false, 1, "<BILL_STOCK>", "<BILL_DRAFT>"},
    {149, "低值易耗报损单", true, false, 2, "<BILL_STOCK>", "<BILL_DRAFT>"},
    {150, "费用分摊单", true, false, 3, "<BILL_BUY>", "<BILL_DRAFT>"},
    {151, "委托发货单", true, false, 2, "<BILL_STOCK>", "<BILL_DRAFT>"},
    {152, "委托发货结算单", true, false, 2, "<BILL_SALE>", "<BILL_DRAFT>"},
    {153, "委托代销退货单", true, false, 1, "<BILL_STOCK>", "<BILL_DRAFT>"},
    {154, "委托调价", true, false, 4, "<BILL_STOCK>", "<BILL_DRAFT>"},
    {155, "受托收货单", false, true, 1, "<BILL_STOCK>", "<BILL_DRAFT>"},
    {156, "受托收货结算单", false, true, 1, "<BILL_BUY>", "<BILL_DRAFT>"},
    {157, "受托代销退货单", false, true, 2, "<BILL_STOCK>", "<BILL_DRAFT>"},
    {158, "受托调价", false, false, 4, "<BILL_STOCK>", "<BILL_DRAFT>"},
    {161, "借进单", false, false, 1, "<BILL_STOCK>", "<BILL_DRAFT>"},
    {162, "借进还回单", false, false, 2, "<BILL_STOCK>", "<BILL_DRAFT>"},
    {163, "借转进货单", false, true, 1, "<BILL_BUY>", "<BILL_DRAFT>"},
    {164, "借出单", false, false, 2, "<BILL_STOCK>", "<BILL_DRAFT>"},
    {165, "借出还回单", false, false, 1, "<BILL_STOCK>", "<BILL_DRAFT>"},
    {166, "借转销售单", false, false, 2, "<BILL_SALE>", "<BILL_DRAFT>"},
    {167, "维修品入库单", false, false, 1, "<BILL_STOCK>", "<BILL_DRAFT>"},
    {168, "维修品出库单", false, false, 2, "<BILL_STOCK>", "<BILL_DRAFT>"},
    {169, "维修品返厂单", false, false, 2, "<BILL_STOCK>", "<BILL_DRAFT>"},
    {170, "厂商维修返回单", false, false, 1, "<BILL_STOCK>", "<BILL_DRAFT>"},
    {171, "收款单", true, false, 4, "<BILL_ACC>", "<BILL_DRAFT>"},
    {172, "付款单", true, false, 4, "<BILL_ACC>", "<BILL_DRAFT>"},
    {173, "现金费用单", false, false, 4, "<BILL_ACC>", "<BILL_DRAFT>"},
    {174, "一般费用单", true, false, 4, "<BILL_ACC>", "<BILL_DRAFT>"},
    {175, "其它收入单", true, false, 4, "<BILL_ACC>", "<BILL_DRAFT>"},
    {176, "银行存取款单", true, false, 4, "<BILL_ACC>", "<BILL_DRAFT>"},
    {177, "职员借款单", false, false, 4, "<BILL_ACC>", "<BILL_DRAFT>"},
    {178, "职员还款单", false, false, 4, "<BILL_ACC>", "<BILL_DRAFT>"},
    {179, "上门服务单", false, false, 4, "<BILL_STOCK>", "<BILL_DRAFT>"},
    {180, "代收货款单", true, false, 4, "<BILL_ACC>", "<BILL_DRAFT>"},
    {181, "会计凭证", false, false, 4, "<BILL_ACC>", "<BILL_DRAFT>"},
    {182, "固定资产增加", false, false, 4, "<BILL_ACC>", "<BILL_DRAFT>"},
    {183, "固定资产减少", false, false, 4, "<BILL_ACC>", "<BILL_DRAFT>"},
    {184, "固定资产折旧", false, false, 4, "<BILL_ACC>", "<BILL_DRAFT>"},
    {185, "待摊费用发生", false, false, 4, "<BILL_ACC>", "<BILL_DRAFT>"},
    {186, "待摊费用摊销", false, false, 4, "<BILL_ACC>", "<BILL_DRAFT>"},
    {187, "调账:应收款增加", false, false, 4, "<BILL_ACC>", "<BILL_DRAFT>"},
    {188, "调账:应收款减少", false, false, 4, "<BILL_ACC>", "<BILL_DRAFT>"},
    {189, "调账:应付款增加", false, false, 4, "<BILL_ACC>", "<BILL_DRAFT>"},
    {190, "调账:应付款减少", false, false, 4, "<BILL_ACC>", "<BILL_DRAFT>"},
    {191, "调账:资金增加", false, false, 4, "<BILL_ACC>", "<BILL_DRAFT>"},
    {192, "调账:资金减少", false, false, 4, "<BILL_ACC>", "<BILL_DRAFT>"},
    {193, "工资支付", false, false, 4, "<BILL_ACC>", "<BILL_DRAFT>"},
    {194, "工资费用分配", false, false, 4, "<BILL_ACC>", "<BILL_DRAFT>"},
    {195, "批号修改单", true, false, 3, "<BILL_STOCK>", "<BILL_DRAFT>"},
    {219, "退货申请单", false, false, 2, "<BILL_ALL>", "<BILL_DRAFT>"},
    {220, "配送计划单", true, false, 2, "<BILL_ORDER>", "<BILL_ORDER>"},
    {221, "要货申请单", true, false, 1, "<BILL_ORDER>", "<BILL_ORDER>"},
    {222, "自营店同价配送单", true, false, 3, "<BILL_STOCK>", "<BILL_DRAFT>"},
    {223, "自营店变价配送单", true, false, 3, "<BILL_STOCK>", "<BILL_DRAFT>"},
    {224, "配送入库单", true, true, 1, "<BILL_BUY>", "<BILL_DRAFT>"},
    {225, "配送入库退货单", true, true, 2, "<BILL_BUY>", "<BILL_DRAFT>"},
    {226, "配送出库单", true, false, 2, "<BILL_SALE>", "<BILL_DRAFT>"},
    {227, "配送出库退货单", true, false, 1, "<BILL_SALE>", "<BILL_DRAFT>"},
    {228, "配送付款单", true, false, 2, "<BILL_ACC>", "<BILL_DRAFT>"},
    {229, "配送收款单", true, false, 2, "<BILL_ACC>", "<BILL_DRAFT>"},
    {231, "工具借出单", false, false, 4, "<BILL_STOCK>", "<BILL_DRAFT>"},
    {232, "工具归还单", false, false, 4, "<BILL_STOCK>", "<BILL_DRAFT>"},
    {240, "MRP分析单", false, false, 2, "<BILL_ALL>", "<BILL_DRAFT>"},
    {241, "生产计划单", false, false, 2, "<BILL_ORDER>", "<BILL_DRAFT>"},
    {242, "生产任务单", false, false, 2, "<BILL_ORDER>", "<BILL_DRAFT>"},
    {243, "生产领料单", false, false, 2, "<BILL_STOCK>", "<BILL_DRAFT>"},
    {244, "生产退料单", false, false, 2, "<BILL_STOCK>", "<BILL_DRAFT>"},
    {245, "完工验收单", false, false, 2, "<BILL_STOCK>", "<BILL_DRAFT>"},
    {246, "费用分配单", false, false, 2, "<BILL_ACC>", "<BILL_DRAFT>"},
    {247, "生产报损单", false, false, 2, "<BILL_STOCK>", "<BILL_DRAFT>"},
    {248, "生产报溢单", false, false, 2, "<BILL_STOCK>", "<BILL_DRAFT>"},
    {249, "委外生产计划单", false, false, 2, "<BILL_ORDER>", "<BILL_DRAFT>"},
    {250, "委外生产加工单", false, false, 2, "<BILL_ORDER>", "<BILL_DRAFT>"},
    {251, "委外领料单", false, false, 2, "<BILL_STOCK>", "<BILL_DRAFT>"},
    {252, "委外退料单", false, false, 2, "<BILL_STOCK>", "<BILL_DRAFT>"},
    {253, "委外完工验收单", false, false, 2, "<BILL_BUY>", "<BILL_DRAFT>"},
    {254, "委外加工费用单", false, false, 2, "<BILL_ACC>", "<BILL_DRAFT>"},
    {255, "委外费用结算单", false, false, 2, "<BILL_ACC>", "<BILL_DRAFT>"},
    {256, "委外费用分配单", false, false, 2, "<BILL_ACC>", "<BILL_DRAFT>"},
    {300, "新版盘点单", true, false, 2, "<BILL_ORDER>", "<BILL_ORDER>"},
};

} // namespace

TEST(BillTypes, EveryListedType)
{
    for (const TypeRow& r : kTypes) {
        EXPECT_EQ(GetBillTypeName(r.type), QString::fromUtf8(r.name)) << r.type;
        EXPECT_EQ(IsShopBillType(r.type), r.shop) << r.type;
        EXPECT_EQ(IsBuyBillType(r.type), r.buy) << r.type;
        EXPECT_EQ(GetSerialNoMode(r.type), r.serialMode) << r.type;
        EXPECT_EQ(GetBillTableTag(QStringLiteral("D"), r.type), QLatin1String(r.postedTag)) << r.type;
        EXPECT_EQ(GetBillTableTag(QStringLiteral("C"), r.type), QLatin1String(r.draftTag)) << r.type;
    }
}

// Types between and around the listed ones: no name, in no set, the fall-back mode and tags.
// Some unnamed types still belong to a family by their number range (196..199 take no serial
// numbers; 253 posted is a purchase bill).
TEST(BillTypes, UnlistedTypes)
{
    const struct {
        int type;
        int serialMode;
        const char* postedTag;
    } cases[] = {
        {0, 2, "<BILL_ALL>"},    {104, 2, "<BILL_ALL>"},  {108, 2, "<BILL_ALL>"},
        {110, 2, "<BILL_ALL>"},  {123, 2, "<BILL_ALL>"},  {130, 2, "<BILL_ALL>"},
        {159, 2, "<BILL_ALL>"},  {160, 2, "<BILL_ALL>"},  {196, 4, "<BILL_ALL>"},
        {199, 4, "<BILL_ALL>"},  {200, 2, "<BILL_ALL>"},  {218, 2, "<BILL_ALL>"},
        {230, 2, "<BILL_ALL>"},  {233, 2, "<BILL_ALL>"},  {257, 2, "<BILL_ALL>"},
        {299, 2, "<BILL_ALL>"},  {301, 2, "<BILL_ALL>"},  {-1, 2, "<BILL_ALL>"},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(GetBillTypeName(c.type).isEmpty()) << c.type;
        EXPECT_FALSE(IsShopBillType(c.type)) << c.type;
        EXPECT_FALSE(IsBuyBillType(c.type)) << c.type;
        EXPECT_EQ(GetSerialNoMode(c.type), c.serialMode) << c.type;
        EXPECT_EQ(GetBillTableTag(QStringLiteral("D"), c.type), QLatin1String(c.postedTag)) << c.type;
        EXPECT_EQ(GetBillTableTag(QStringLiteral("C"), c.type), QLatin1String("<BILL_DRAFT>"))
            << c.type;
    }
}

TEST(BillTypes, StateLetterOnlyPostedWhenExactlyD)
{
    for (const char* state : {"", "d", "C", "X", "DD", " D"})
        EXPECT_EQ(GetBillTableTag(QLatin1String(state), 115), QLatin1String("<BILL_DRAFT>")) << state;
    EXPECT_EQ(GetBillTableTag(QStringLiteral("D"), 115), QLatin1String("<BILL_SALE>"));
}

TEST(BillNumbers, Prefix)
{
    const struct {
        int frontNum;
        const char* machine;
        int octet;
        const char* prefix;
    } cases[] = {
        {0, "M01", 23, ""},   {1, "M01", 23, "M01"}, {1, "", 23, ""},      {2, "M01", 23, "023"},
        {2, "", 5, "005"},    {2, "", 0, "000"},     {2, "", 254, "254"}, {3, "M01", 23, ""},
        {-1, "M01", 23, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MakeBillNumberPrefix(c.frontNum, QLatin1String(c.machine), c.octet),
                  QLatin1String(c.prefix))
            << c.frontNum << " " << c.octet;
    }
}

TEST(BillNumbers, FormatWithPatternAndCounter)
{
    const QDateTime at(QDate(2024, 3, 7), QTime(9, 5, 8, 42));
    const QDateTime pm(QDate(2024, 12, 25), QTime(14, 30, 0));
    const struct {
        int counter;
        const char* pattern;
        QDateTime moment;
        const char* number;
    } cases[] = {
        {41, "\"XS\"yyyymmdd[0000]", at, "XS202403070042"},
        {12345, "\"XS\"yyyymmdd[0000]", at, "XS2024030712346"}, // never cuts digits
        {0, "\"XS\"yyyymmdd[0000]", at, "XS202403070001"},
        {-1, "\"XS\"yyyymmdd[0000]", at, "XS202403070000"},        // counter as unsigned
        {41, "\"XS\"yyyy\r\nmmdd[0000]\r", at, "XS2024\n03070042"}, // carriage returns removed
        {41, "\"023\"\"JH-\"yymmdd\"-\"[000]", at, "023JH-240307-042"},
        {41, "'JH'yyyy-mm-dd[00000]", at, "JH2024-03-0700042"},
        {7, "\"P\"yyyy/m/d[#]", at, "P2024-3-78"},           // "/" is the date separator
        {7, "\"T\"hhmmss[00]", at, "T09050808"},             // m after h is minutes
        {7, "\"T\"hh:mm:ss zzz[0]", at, "T09:05:08 0428"},
        {7, "\"T\"yyyymmddhhnn[0]", pm, "T2024122514308"},
        {7, "\"T\"h:nn am/pm[0]", pm, "T2:30 PM8"},
        {7, "YYYYMMDD[000]", at, "20240307008"},            // letters match without case
        {7, "\"A\"yyyymmdd", at, "A20240307"},              // no counter part
        {7, "\"A\"yyyy]mm[00", at, "A2024]03[00"},          // "]" before "[": date only
        {7, "\"A[0]\"", at, "A8"},                          // quoted brackets still count
        {7, "", at, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatBillNumberAt(c.counter, QString::fromUtf8(c.pattern), c.moment),
                  QString::fromUtf8(c.number))
            << c.pattern;
    }
}

TEST(BillNumbers, DateOfTheBusinessDayTimeOfNow)
{
    const QDateTime business(QDate(2023, 11, 30), QTime(23, 59, 59));
    const QString number = FormatBillNumber(0, QStringLiteral("\"X\"yyyymmdd[00]"), business);
    EXPECT_EQ(number, QStringLiteral("X2023113001"));
    const QString before = QTime::currentTime().toString(QStringLiteral("HHmm"));
    const QString withTime = FormatBillNumber(0, QStringLiteral("hhnn"), business);
    const QString after = QTime::currentTime().toString(QStringLiteral("HHmm"));
    EXPECT_TRUE(withTime == before || withTime == after) << withTime.toStdString();
}
