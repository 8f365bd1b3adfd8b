// Which accounts, partners and stock a bill's pickers offer, and the bill types that take goods
// lines or services: the cases where one bill family differs from its neighbour.
#include "masterdata/select/SelectRules.h"

#include <gtest/gtest.h>

namespace {

TEST(SelectRules, FilterModeOfAPickerFollowsTheKindAndTheBillType)
{
    struct Case {
        char kind;
        int billType, defaultMode, expected;
    } cases[] = {
        {'A', 171, 1, 0}, // a receipt offering cash and bank only
        {'A', 171, 0, 3},
        {'A', 172, 1, 0},
        {'A', 172, 0, 4},
        {'A', 111, 0, 2}, // purchase order: advance payments
        {'A', 114, 1, 1}, // sales order: advance receipts, the flag changes nothing
        {'A', 115, 0, 3},
        {'A', 112, 0, 4},
        {'A', 190, 0, 0},
        {'B', 115, 9, 1}, // customers
        {'B', 171, 9, 1},
        {'B', 112, 9, 2}, // suppliers
        {'B', 172, 9, 2},
        {'B', 224, 9, 3},
        {'B', 223, 9, 4},
        {'B', 229, 9, 5},
        {'B', 174, 9, 0},
        {'P', 115, 7, 7}, // other kinds keep the default
        {'P', 0, 2, 2},
        {'K', 171, 4, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetBillSelectFilter(QLatin1Char(c.kind), c.billType, c.defaultMode), c.expected)
            << c.kind << " " << c.billType << " default " << c.defaultMode;
    EXPECT_EQ(GetBillAccountFilter('B', 115, 0), 0);
}

TEST(SelectRules, GoodsPickerShowsTheStockTheBillMoves)
{
    struct Case {
        int billType, kind;
        const char* caption;
    } cases[] = {
        {115, 0, "库存余量"},
        {164, 0, "库存余量"},      // lending out takes the own stock
        {165, 2, "借出数量"},      // its return takes the lent-out stock
        {166, 2, "借出数量"},
        {162, 1, "借进数量"},
        {161, 0, "库存余量"},
        {153, 3, "委托库存余量"},
        {157, 4, "受托库存余量"},
        {140, 5, "账外库存余量"},
        {232, 5, "账外库存余量"},
        {168, 7, "维修品库存余量"},
        {170, 8, "待修品库存余量"},
        {169, 0, "库存余量"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetBillStockKind(c.billType), c.kind) << c.billType;
        EXPECT_EQ(StockColumnCaption(GetBillStockKind(c.billType)), QString::fromUtf8(c.caption)) << c.billType;
    }
}

TEST(SelectRules, GoodsBillTypesAndServiceBillTypes)
{
    struct Case {
        int billType;
        bool goods, service, directService;
    } cases[] = {
        {0, false, true, true},
        {107, false, true, true},    // sales quotation
        {112, true, false, false},   // purchase receipt
        {115, true, true, true},
        {117, false, true, true},
        {118, false, true, true},
        {119, false, false, false},
        {120, false, true, false},   // chosen in the window, never taken directly
        {131, true, false, false},
        {138, true, false, false},
        {139, false, false, false},
        {149, true, false, false},
        {150, false, false, false},
        {153, false, true, false},   // consignment return
        {166, false, true, false},
        {167, true, false, false},
        {170, true, false, false},
        {171, false, false, false},
        {195, true, false, false},
        {221, false, false, false},
        {226, true, false, false},   // delivery out
        {227, true, false, false},
        {228, false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsGoodsBillType(c.billType), c.goods) << c.billType;
        EXPECT_EQ(IsServiceGoodsBillType(c.billType), c.service) << c.billType;
        EXPECT_EQ(IsDirectServiceBillType(c.billType), c.directService) << c.billType;
    }
}

TEST(SelectRules, AccountClassConditionNamesTheClassesOfTheMode)
{
    TSelectAccountIDs ids;
    ids.CashMoney = QStringLiteral("C1");
    ids.CashBank = QStringLiteral("B2");
    ids.PrepareReceive = QStringLiteral("R3");
    ids.PreparePayout = QStringLiteral("P4");
    const QString cashBank = QStringLiteral("(left(SelfID,len('C1'))='C1' or left(SelfID,len('B2'))='B2')");
    struct Case {
        int mode;
        bool prepaid;
        QString expected;
    } cases[] = {
        {0, true, cashBank},
        {1, true, QStringLiteral("(left(SelfID,len('R3'))='R3')")},
        {2, false, QStringLiteral("(left(SelfID,len('P4'))='P4')")},
        {3, true, QStringLiteral("(left(SelfID,len('C1'))='C1' or left(SelfID,len('B2'))='B2' or left(SelfID,len('R3'))='R3')")},
        {4, true, QStringLiteral("(left(SelfID,len('C1'))='C1' or left(SelfID,len('B2'))='B2' or left(SelfID,len('P4'))='P4')")},
        {3, false, cashBank}, // without prepaid accounts on the bill: cash and bank
        {4, false, cashBank},
        {5, true, QString()},
        {-1, true, QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetSelectAccountFilter(c.mode, ids, c.prepaid), c.expected) << c.mode << " " << c.prepaid;
}

} // namespace
