/*
 * Pins down two layers that depend on the bill type number: the lookups (name, family, predicates,
 * draft sign, line table) and the opener that decides whether a bill window may open. The lookups
 * are compared with tables of literal expectations. The opener works through global hooks and one
 * registered opener per family, so its fixture installs recording versions and puts the hooks back
 * afterwards. A request passes the store, right and ownership checks, has its state and mode
 * letters normalised, and then reaches the opener of its family.
 */
#include "bills/framework/BillOpener.h"
#include "bills/framework/BillTypeFamilies.h"
#include "core/lookup/BillTypes.h"

#include <gtest/gtest.h>

#include <QtCore/QStringList>

using namespace ycb;
using namespace ycb::bills;
using F = BillFamily;

namespace {

// The flags are listed per type because they do not follow from the family: 117 and 118 are both
// Retail but just 117 is trade, and 243 has no family yet is a stock type. `outgoing` leaves out
// the types whose answer depends on the grid number.
struct TypeCase {
    int type;
    const char* name;
    BillFamily family;
    bool trade, stock, money, sale, outgoing;
};

// Every bill type: its name, family and what the predicates say (option 55 off, grid 1).
const TypeCase kTypes[] = {
    {105, "进货询价单", F::Order, 0, 0, 0, 0, 0},
    {106, "进货计划单", F::Order, 0, 0, 0, 0, 0},
    {107, "销售报价单", F::Order, 0, 0, 0, 0, 1},
    {111, "进货订货单", F::Order, 0, 0, 0, 0, 0},
    {112, "进货入库单", F::Trade, 1, 0, 0, 0, 0},
    {113, "进货退货单", F::Trade, 1, 0, 0, 0, 1},
    {114, "销售订货单", F::Order, 0, 0, 0, 0, 1},
    {115, "销售出库单", F::Trade, 1, 0, 0, 1, 1},
    {116, "销售退货单", F::Trade, 1, 0, 0, 1, 0},
    {117, "零售(POS)单", F::Retail, 1, 0, 0, 1, 1},
    {118, "零售退货单", F::Retail, 0, 0, 0, 1, 0},
    {119, "进货换货单", F::Production, 1, 0, 0, 0, 0},
    {120, "销售换货单", F::Production, 1, 0, 0, 0, 0},
    {121, "销售组合单", F::Trade, 1, 0, 0, 1, 1},
    {122, "估价入库单", F::Trade, 1, 0, 0, 0, 0},
    {131, "获 赠 单", F::StockChange, 0, 1, 0, 0, 0},
    {132, "赠 送 单", F::StockChange, 0, 1, 0, 0, 1},
    {133, "报 损 单", F::StockChange, 0, 1, 0, 0, 1},
    {134, "报 溢 单", F::StockChange, 0, 1, 0, 0, 0},
    {135, "生产组装单", F::Production, 0, 0, 0, 0, 0},
    {136, "同价调拨", F::StockChange, 0, 1, 0, 0, 1},
    {137, "变价调拨单", F::Trade, 1, 0, 0, 0, 1},
    {138, "商品调价单", F::Trade, 1, 0, 0, 0, 1},
    {139, "账外入库单", F::StockChange, 0, 1, 0, 0, 0},
    {140, "账外出库单", F::StockChange, 0, 1, 0, 0, 1},
    {141, "领料单", F::StockChange, 0, 1, 0, 0, 1},
    {142, "退料单", F::StockChange, 0, 1, 0, 0, 0},
    {143, "货位调拨单", F::StockChange, 0, 1, 0, 0, 1},
    {144, "其它入库单", F::StockChange, 0, 1, 0, 0, 0},
    {145, "其它出库单", F::StockChange, 0, 1, 0, 0, 1},
    {146, "低值易耗领用单", F::StockChange, 0, 1, 0, 0, 1},
    {147, "低值易耗退还单", F::StockChange, 0, 1, 0, 0, 0},
    {148, "低值易耗赔偿单", F::StockChange, 0, 1, 0, 0, 0},
    {149, "低值易耗报损单", F::StockChange, 0, 1, 0, 0, 1},
    {150, "费用分摊单", F::Trade, 1, 0, 0, 0, 1},
    {151, "委托发货单", F::Trade, 1, 0, 0, 0, 1},
    {152, "委托发货结算单", F::Trade, 1, 0, 0, 0, 0},
    {153, "委托代销退货单", F::Trade, 1, 0, 0, 0, 0},
    {154, "委托调价", F::StockChange, 0, 1, 0, 0, 0},
    {155, "受托收货单", F::Trade, 1, 0, 0, 0, 0},
    {156, "受托收货结算单", F::Trade, 1, 0, 0, 0, 0},
    {157, "受托代销退货单", F::Trade, 1, 0, 0, 0, 1},
    {158, "受托调价", F::StockChange, 0, 1, 0, 0, 0},
    {161, "借进单", F::StockChange, 0, 1, 0, 0, 0},
    {162, "借进还回单", F::StockChange, 0, 1, 0, 0, 1},
    {163, "借转进货单", F::Trade, 1, 0, 0, 0, 1},
    {164, "借出单", F::StockChange, 0, 1, 0, 0, 1},
    {165, "借出还回单", F::StockChange, 0, 1, 0, 0, 0},
    {166, "借转销售单", F::Trade, 1, 0, 0, 0, 1},
    {167, "维修品入库单", F::StockChange, 0, 1, 0, 0, 0},
    {168, "维修品出库单", F::StockChange, 0, 1, 0, 0, 1},
    {169, "维修品返厂单", F::StockChange, 0, 1, 0, 0, 1},
    {170, "厂商维修返回单", F::StockChange, 0, 1, 0, 0, 0},
    {171, "收款单", F::Money, 0, 0, 1, 0, 0},
    {172, "付款单", F::Money, 0, 0, 1, 0, 0},
    {173, "现金费用单", F::Money, 0, 0, 1, 0, 0},
    {174, "一般费用单", F::Money, 0, 0, 1, 0, 0},
    {175, "其它收入单", F::Money, 0, 0, 1, 0, 0},
    {176, "银行存取款单", F::Money, 0, 0, 1, 0, 0},
    {177, "职员借款单", F::Money, 0, 0, 1, 0, 0},
    {178, "职员还款单", F::Money, 0, 0, 1, 0, 0},
    {179, "上门服务单", F::Service, 0, 0, 0, 0, 0},
    {180, "代收货款单", F::Money, 0, 0, 1, 0, 0},
    {181, "会计凭证", F::Voucher, 0, 0, 1, 0, 0},
    {182, "固定资产增加", F::Money, 0, 0, 1, 0, 0},
    {183, "固定资产减少", F::Money, 0, 0, 1, 0, 0},
    {184, "固定资产折旧", F::Money, 0, 0, 1, 0, 0},
    {185, "待摊费用发生", F::Money, 0, 0, 1, 0, 0},
    {186, "待摊费用摊销", F::Money, 0, 0, 1, 0, 0},
    {187, "调账:应收款增加", F::Money, 0, 0, 1, 0, 0},
    {188, "调账:应收款减少", F::Money, 0, 0, 1, 0, 0},
    {189, "调账:应付款增加", F::Money, 0, 0, 1, 0, 0},
    {190, "调账:应付款减少", F::Money, 0, 0, 1, 0, 0},
    {191, "调账:资金增加", F::Money, 0, 0, 1, 0, 0},
    {192, "调账:资金减少", F::Money, 0, 0, 1, 0, 0},
    {193, "工资支付", F::Money, 0, 0, 1, 0, 0},
    {194, "工资费用分配", F::Money, 0, 0, 1, 0, 0},
    {195, "批号修改单", F::StockChange, 0, 1, 0, 0, 1},
    {196, "", F::Money, 0, 0, 1, 0, 0},
    {197, "", F::Money, 0, 0, 1, 0, 0},
    {219, "退货申请单", F::None, 0, 0, 0, 0, 0},
    {220, "配送计划单", F::Order, 0, 0, 0, 0, 1},
    {221, "要货申请单", F::Order, 0, 0, 0, 0, 1},
    {222, "自营店同价配送单", F::StockChange, 0, 1, 0, 0, 1},
    {223, "自营店变价配送单", F::Trade, 1, 0, 0, 0, 1},
    {224, "配送入库单", F::Trade, 1, 0, 0, 0, 0},
    {225, "配送入库退货单", F::Trade, 1, 0, 0, 0, 1},
    {226, "配送出库单", F::Trade, 1, 0, 0, 1, 1},
    {227, "配送出库退货单", F::Trade, 1, 0, 0, 1, 0},
    {228, "配送付款单", F::Money, 0, 0, 1, 0, 0},
    {229, "配送收款单", F::Money, 0, 0, 1, 0, 0},
    {231, "工具借出单", F::StockChange, 0, 1, 0, 0, 0},
    {232, "工具归还单", F::StockChange, 0, 1, 0, 0, 0},
    {240, "MRP分析单", F::None, 0, 0, 0, 0, 0},
    {241, "生产计划单", F::None, 0, 0, 0, 0, 1},
    {242, "生产任务单", F::None, 0, 0, 0, 0, 1},
    {243, "生产领料单", F::None, 0, 1, 0, 0, 1},
    {244, "生产退料单", F::None, 0, 1, 0, 0, 0},
    {245, "完工验收单", F::None, 1, 0, 0, 0, 0},
    {246, "费用分配单", F::None, 0, 0, 1, 0, 0},
    {247, "生产报损单", F::None, 0, 1, 0, 0, 1},
    {248, "生产报溢单", F::None, 0, 1, 0, 0, 0},
    {249, "委外生产计划单", F::None, 0, 0, 0, 0, 1},
    {250, "委外生产加工单", F::None, 0, 0, 0, 0, 1},
    {251, "委外领料单", F::None, 0, 1, 0, 0, 1},
    {252, "委外退料单", F::None, 0, 1, 0, 0, 0},
    {253, "委外完工验收单", F::None, 1, 0, 0, 0, 0},
    {254, "委外加工费用单", F::None, 0, 0, 1, 0, 0},
    {255, "委外费用结算单", F::None, 0, 0, 1, 0, 0},
    {256, "委外费用分配单", F::None, 0, 0, 0, 0, 0},
    {300, "新版盘点单", F::Order, 0, 0, 0, 0, 1},
};

TEST(BillTypeFamilies, EveryTypeHasItsNameFamilyAndPredicates)
{
    for (const TypeCase& c : kTypes) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(GetBillTypeName(c.type), QString::fromUtf8(c.name));
        EXPECT_EQ(GetBillFamily(c.type), c.family);
        // A form class exists exactly where there is a family, so a new family without one fails
        // here.
        EXPECT_EQ(BillFamilyFormClass(c.family).isEmpty(), c.family == F::None);
        EXPECT_EQ(IsTradeBillType(c.type), c.trade);
        EXPECT_EQ(IsStockBillType(c.type), c.stock);
        EXPECT_EQ(IsMoneyBillType(c.type), c.money);
        EXPECT_EQ(IsSaleBillType(c.type), c.sale);
        // Production types 119 and 135 take goods out in their first grid only.
        const bool firstGridOut = c.outgoing || c.type == 119 || c.type == 135;
        EXPECT_EQ(IsBillTypeInGroup(c.type, 1, false), firstGridOut);
        // Type 120 is the mirror of 119: it takes goods out in the second grid, not in the first.
        EXPECT_EQ(IsBillTypeInGroup(c.type, 2, false), c.outgoing || c.type == 120);
    }
}

TEST(BillTypeFamilies, TypesOutsideTheListHaveNoFamily)
{
    // Picks numbers in the gaps of the list and just outside its ends, such as 104 below 105 and
    // 301 above 300, where a range test that is one too wide would answer.
    for (int t : {0, -1, 104, 108, 123, 130, 159, 198, 218, 230, 257, 299, 301})
        EXPECT_EQ(GetBillFamily(t), F::None) << t;
}

TEST(BillTypeFamilies, CounterStockInOnlyWhileOptionIsOn)
{
    // These types are not outgoing in the table above. The option alone adds them to the outgoing
    // group, so both functions have to change together.
    const int inTypes[] = {131, 134, 142, 144, 147, 148, 165, 244, 248, 252};
    for (int t : inTypes) {
        EXPECT_TRUE(IsStockInCounterBill(t, true)) << t;
        EXPECT_FALSE(IsStockInCounterBill(t, false)) << t;
        // Counted as taking goods out of stock only through the option.
        EXPECT_TRUE(IsBillTypeInGroup(t, 1, true)) << t;
        EXPECT_FALSE(IsBillTypeInGroup(t, 1, false)) << t;
    }
    // The option does not cover every stock type that is not outgoing: 139 and 161 stay outside
    // even while it is on.
    for (int t : {112, 132, 139, 143, 161})
        EXPECT_FALSE(IsStockInCounterBill(t, true)) << t;
}

TEST(BillTypeFamilies, DraftSignNegatesOnlyPaymentSideMoneyDrafts)
{
    // Both conditions are needed. Type 172 is negated in mode 'D' but not in 'E', and 171 keeps
    // its sign in 'D' as well.
    struct { char mode; int type; int sign; } cases[] = {
        {'D', 172, -1}, {'D', 177, -1}, {'D', 183, -1}, {'D', 184, -1}, {'D', 185, -1},
        {'D', 228, -1}, {'D', 171, 1},  {'D', 186, 1},  {'E', 172, 1},  {'I', 228, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetDraftAmountSign(QLatin1Char(c.mode), c.type), c.sign) << c.mode << c.type;
}

TEST(BillTypeFamilies, UploadedShopTypesAreCreatedOnlyInStoreMode)
{
    for (int t : {221, 227, 229}) {
        EXPECT_FALSE(CanCreateBillType(t, QLatin1Char('s'))) << t;
        // A null QChar stands for no deployment mode set and is refused for these types just like
        // 's'; an ordinary type such as 115 does not need a mode.
        EXPECT_FALSE(CanCreateBillType(t, QChar())) << t;
        EXPECT_TRUE(CanCreateBillType(t, QLatin1Char('m'))) << t;
    }
    EXPECT_TRUE(CanCreateBillType(115, QChar()));
}

TEST(BillTypeFamilies, LineTableOfEachPlaceholder)
{
    // Matching is exact, so the lower-case tag finds nothing. An empty table name is the answer
    // for a tag without a line table of its own.
    struct { const char* tag; const char* table; } cases[] = {
        {"<BILL_RETAIL>", "AAAAAAZ"}, {"<BILL_ORDER>", "AAAAAAX"}, {"<BILL_DRAFT>", "AAAAAAR"},
        {"<BILL_SALE>", "AAAAABB"},   {"<BILL_BUY>", "AAAAAAP"},   {"<BILL_STOCK>", "AAAAAAT"},
        {"<BILL_ACC>", ""},           {"<BILL_ALL>", ""},          {"<bill_sale>", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BillLineTableOfTag(QString::fromLatin1(c.tag)), QString::fromLatin1(c.table)) << c.tag;
}

// The opener with every hook recording what happened; rights and own bills granted unless a
// case says otherwise.
class BillOpenerTest : public ::testing::Test {
protected:
    // Null by default, meaning no special deployment. The hooks read this and the flags below at
    // call time, so a test can change them between two calls.
    QChar deployment;
    bool entryRight = true;
    bool viewRight = true;
    bool ownBill = true;
    QStringList messages;
    QList<BillOpenRequest> opened;
    QList<BillFamily> notBuilt;
    QList<bool> redraws;
    // Holds the bill ids asked about, which lets a test tell a skipped ownership check from one
    // that was granted.
    QList<int> ownChecks;

    void SetUp() override
    {
        // The copy has to come first: `h` refers to the global hooks, so each assignment below
        // changes them for the whole program.
        saved = OpenerHooks();
        BillOpenerHooks& h = OpenerHooks();
        h.deploymentMode = [this] { return deployment; };
        // Emptied explicitly because `h` still carries whatever was installed before.
        h.isShopBillType = nullptr;
        // Kind 2 asks for the entry right; any other kind is answered with the view right.
        h.checkBillRight = [this](int, int kind, bool) { return kind == 2 ? entryRight : viewRight; };
        h.isOwnBill = [this](int id) { ownChecks.append(id); return ownBill; };
        // Stored as caption|text, the reverse of the order in which the hook receives them.
        h.showMessage = [this](const QString& t, const QString& c) { messages.append(c + QLatin1Char('|') + t); };
        h.setClientRedraw = [this](bool on) { redraws.append(on); };
        h.familyNotBuilt = [this](BillFamily f, const BillOpenRequest&) { notBuilt.append(f); };
        // Trade and Retail are the two families given a window here. A test that needs another one
        // registers it itself, and a family without one ends up in `notBuilt`.
        RegisterFamilyOpener(F::Trade, [this](const BillOpenRequest& r) { opened.append(r); });
        RegisterFamilyOpener(F::Retail, [this](const BillOpenRequest& r) { opened.append(r); });
    }
    void TearDown() override
    {
        // The hooks and openers capture this fixture object, so they must be gone before it is
        // destroyed.
        OpenerHooks() = saved;
        RegisterFamilyOpener(F::Trade, nullptr);
        RegisterFamilyOpener(F::Retail, nullptr);
    }
    // Goes through the replaceable OpenBillProc and not straight to the standard opener, with no
    // parent and no change callback.
    bool open(int type, int id, char state, char mode, int variant = 0)
    {
        return OpenBillProc(nullptr, type, id, QLatin1Char(state), QLatin1Char(mode), variant, {});
    }

private:
    BillOpenerHooks saved;
};

TEST_F(BillOpenerTest, LettersAreNormalisedBeforeTheFamilyOpens)
{
    // A blank state is filled in by mode: 'E' and 'T' give 'B', 'I' and 'C' give 'D', and the
    // other modes leave it blank. A state that was given, such as 'X', is kept. For this family
    // mode 'C' arrives as 'I'.
    struct { char state, mode, wantState, wantMode; } cases[] = {
        {' ', 'E', 'B', 'E'}, {' ', 'T', 'B', 'T'}, {' ', 'I', 'D', 'I'}, {' ', 'C', 'D', 'I'},
        {' ', 'D', ' ', 'D'}, {' ', 'G', ' ', 'G'}, {' ', 'P', ' ', 'P'}, {'X', 'C', 'X', 'I'},
        {'D', 'E', 'D', 'E'},
    };
    for (const auto& c : cases) {
        opened.clear();
        ASSERT_TRUE(open(115, 7, c.state, c.mode)) << c.mode;
        ASSERT_EQ(opened.size(), 1);
        EXPECT_EQ(opened[0].state, QLatin1Char(c.wantState)) << c.state << c.mode;
        EXPECT_EQ(opened[0].mode, QLatin1Char(c.wantMode)) << c.state << c.mode;
        EXPECT_EQ(opened[0].billId, 7);
    }
    EXPECT_TRUE(messages.isEmpty());
}

// The order window copies a bill ('C': a template or an order entered again as a new one); the
// letter reaches it unchanged, with a blank state kept blank. Other families view the bill.
TEST_F(BillOpenerTest, CopyModeReachesTheOrderWindowOnly)
{
    // The fixture has no order window, so this test adds one and takes it out again at the end.
    RegisterFamilyOpener(F::Order, [this](const BillOpenRequest& r) { opened.append(r); });
    struct { int type; char state, wantState, wantMode; } cases[] = {
        {114, ' ', ' ', 'C'}, {105, ' ', ' ', 'C'}, {300, 'B', 'B', 'C'}, {115, ' ', 'D', 'I'}, {115, 'B', 'B', 'I'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        opened.clear();
        ASSERT_TRUE(open(c.type, 9, c.state, 'C'));
        ASSERT_EQ(opened.size(), 1);
        // For type 114 a blank state stays blank, while for 115 the same blank becomes 'D' because
        // the mode is turned into 'I' first or along with it.
        EXPECT_EQ(opened[0].state, QLatin1Char(c.wantState));
        EXPECT_EQ(opened[0].mode, QLatin1Char(c.wantMode));
    }
    RegisterFamilyOpener(F::Order, nullptr);
}

TEST_F(BillOpenerTest, RefusalsShowOneMessageAndOpenNothing)
{
    // The order of the checks shows in the first case: all three rights are missing, yet the store
    // message is the single one shown.
    struct Case {
        const char* what;
        QChar deployment;
        bool entry, view, own;
        int type;
        char mode;
        const char* message; // empty: the right check showed its own
    } cases[] = {
        {"head-office bill in a store", QLatin1Char('m'), false, false, false, 181, 'I',
         "提示|门店版，不能使用该单据，请在总店中使用！"},
        {"no entry right", QChar(), false, true, true, 115, 'E', "提示|你没有录入单据的权限，请与管理员联系！"},
        {"no view right", QChar(), true, false, true, 115, 'I', ""},
        {"another user's bill", QChar(), true, true, false, 115, 'I', "错误|您没有权限查看别人的单据，请与管理员联系！"},
    };
    for (const Case& c : cases) {
        deployment = c.deployment;
        entryRight = c.entry;
        viewRight = c.view;
        ownBill = c.own;
        messages.clear();
        opened.clear();
        redraws.clear();
        EXPECT_FALSE(open(c.type, 3, ' ', c.mode)) << c.what;
        EXPECT_TRUE(opened.isEmpty()) << c.what;
        // Painting has not been touched at this point, so a refusal cannot leave the main window
        // with its redraw switched off.
        EXPECT_TRUE(redraws.isEmpty()) << c.what;
        const QStringList want = *c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList{};
        EXPECT_EQ(messages, want) << c.what;
    }
}

TEST_F(BillOpenerTest, EntryRightIsTestedOnlyForEditMode)
{
    // Viewing in mode 'I' must work for a user who may look at bills but not enter them.
    entryRight = false;
    EXPECT_TRUE(open(115, 3, ' ', 'I'));
    EXPECT_EQ(opened.size(), 1);
}

TEST_F(BillOpenerTest, OtherUsersTestSkippedForNewEditsAndCounterTypes)
{
    // With every bill belonging to someone else, opening succeeds just where the question is never
    // asked: a new bill (id 0) in mode 'E', and the types 117 and 118 even with an existing id.
    ownBill = false;
    EXPECT_TRUE(open(115, 0, ' ', 'E'));
    EXPECT_TRUE(open(117, 9, ' ', 'I'));
    EXPECT_TRUE(open(118, 9, ' ', 'D'));
    EXPECT_TRUE(ownChecks.isEmpty());
    // Any other mode asks, also for a new bill.
    EXPECT_FALSE(open(115, 0, ' ', 'D'));
    // The id 0 was really passed to the check, so the refusal comes from the ownership answer and
    // not from another test.
    EXPECT_EQ(ownChecks, QList<int>{0});
}

TEST_F(BillOpenerTest, TillKeepsTheDesktopPainting)
{
    ASSERT_TRUE(open(117, 1, ' ', 'E'));
    // Painting goes off once and comes back on for both types, but type 117 switches it on one
    // extra time. The recorded order matters: the last call must leave it on.
    EXPECT_EQ(redraws, (QList<bool>{false, true, true}));
    redraws.clear();
    ASSERT_TRUE(open(115, 1, ' ', 'E'));
    EXPECT_EQ(redraws, (QList<bool>{false, true}));
}

TEST_F(BillOpenerTest, TypesWithoutWindowPassTheChecks)
{
    // These types have no family, so the result is true although no window appears. A caller
    // cannot read true as proof that something was opened.
    for (int t : {240, 256, 219}) {
        EXPECT_TRUE(open(t, 5, ' ', 'I')) << t;
    }
    EXPECT_TRUE(opened.isEmpty());
    // A type without a family is passed over silently; the not-built report is kept for a family
    // that exists but has no registered opener.
    EXPECT_TRUE(notBuilt.isEmpty());
    // A family whose window is not in the program yet says so instead of opening.
    EXPECT_TRUE(open(181, 5, ' ', 'I'));
    EXPECT_EQ(notBuilt, QList<BillFamily>{F::Voucher});
    // A variant flag leaves the window to the edition's own opener.
    EXPECT_TRUE(open(115, 5, ' ', 'I', 1));
    // Type 115 does have an opener in this fixture, so the empty list shows that the variant flag
    // alone kept it from being called.
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(BillOpenerTest, NewBillEntryOpensAnEmptyBillForEditing)
{
    // Zero and negative types are turned away before any check that could show a message.
    EXPECT_FALSE(NewBillProc(nullptr, 0, 0));
    EXPECT_FALSE(NewBillProc(nullptr, -5, 0));
    EXPECT_TRUE(messages.isEmpty());
    ASSERT_TRUE(NewBillProc(nullptr, 112, 0));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].billType, 112);
    EXPECT_EQ(opened[0].billId, 0);
    // State 'B' with mode 'E' is the same pair that a blank state in edit mode is normalised to,
    // and id 0 marks the bill as new.
    EXPECT_EQ(opened[0].state, QLatin1Char('B'));
    EXPECT_EQ(opened[0].mode, QLatin1Char('E'));
}

TEST_F(BillOpenerTest, MainWindowMayReplaceTheOpener)
{
    // OpenBillProc is a global callable, so the standard one is kept and put back before the
    // counts are checked; a replacement left behind would catch the calls of later tests and hold
    // a reference to a dead local.
    const OpenBillProcType standard = OpenBillProc;
    int calls = 0;
    OpenBillProc = [&](QObject*, int, int, QChar, QChar, int, const BillChangeCallback&) {
        ++calls;
        return true;
    };
    EXPECT_TRUE(open(115, 1, ' ', 'I'));
    OpenBillProc = standard;
    EXPECT_EQ(calls, 1);
    // An empty list proves that the replacement took the place of the standard opener and did not
    // run in addition to it.
    EXPECT_TRUE(opened.isEmpty());
}

TEST(BillOpenerDefaults, UnsetHooksRefuse)
{
    // Runs without the fixture so that no hook is set at all. Nothing can then grant a right, and
    // the answer must be a refusal, not a crash on an empty function.
    const BillOpenerHooks saved = OpenerHooks();
    OpenerHooks() = BillOpenerHooks();
    EXPECT_FALSE(OpenBillByType(nullptr, 115, 1, QLatin1Char(' '), QLatin1Char('I'), 0, {}));
    OpenerHooks() = saved;
}

} // namespace
