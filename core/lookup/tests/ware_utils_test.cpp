// Goods, price and input utilities that need no server: price columns by level, shelf-life
// dates, the resident ID card check, the range guards and the small interface tests.
#include "core/login/LoginContext.h"
#include "core/login/SysParams.h"
#include "core/login/WorkLog.h"
#include "core/lookup/WareUtils.h"
#include "core/server/Prompt.h"

#include <QObject>
#include <gtest/gtest.h>

using namespace ycb;

namespace {

TEST(PriceColumns, ByOperatorLevel)
{
    // Every column holds a different price, so the price returned reveals which column was read.
    TBaseRecord w;
    w.PriceRetail = 100;
    w.PrepPrice1 = 1;
    w.PrepPrice2 = 2;
    w.PrepPrice3 = 3;
    w.PrepPrice4 = 4;
    w.PrepPrice5 = 5;
    w.PrepPrice6 = 6;
    const struct {
        // Levels 1 to 7 are valid; 0 and 8 behave like 1. The retail column runs one step behind
        // the sale column: level 3 sells at PrepPrice3 and shows PrepPrice2 as retail. At level 7
        // the sale price wraps round to PriceRetail.
        int level;
        const char* retail;
        double retailPrice;
        const char* sale;
        double salePrice;
    } cases[] = {
        {0, "PriceRetail", 100, "PrepPrice1", 1}, {1, "PriceRetail", 100, "PrepPrice1", 1},
        {2, "PrepPrice1", 1, "PrepPrice2", 2},    {3, "PrepPrice2", 2, "PrepPrice3", 3},
        {4, "PrepPrice3", 3, "PrepPrice4", 4},    {5, "PrepPrice4", 4, "PrepPrice5", 5},
        {6, "PrepPrice5", 5, "PrepPrice6", 6},    {7, "PrepPrice6", 6, "PriceRetail", 100},
        {8, "PriceRetail", 100, "PrepPrice1", 1},
    };
    // Keeps a copy of the whole context, because the loop changes the shared one in place.
    const TLoginContext saved = LoginContext();
    for (const auto& c : cases) {
        LoginContext().RetailPriceLevel = c.level;
        LoginContext().SalePriceLevel = c.level;
        EXPECT_EQ(GetRetailPriceField(), QLatin1String(c.retail)) << c.level;
        EXPECT_EQ(GetSalePriceField(), QLatin1String(c.sale)) << c.level;
        EXPECT_EQ(GetRetailPrice(w), c.retailPrice) << c.level;
        EXPECT_EQ(GetSalePrice(w), c.salePrice) << c.level;
    }
    LoginContext() = saved;
}

TEST(ShelfLifeDates, ValidAndProduceDates)
{
    const struct {
        // Used as production date for the one function and as expiry date for the other. A month
        // without a day counts from its first day going forward and from its last going back:
        // 2023-01 plus 45 days is February 15, and January 31 less 45 days is December 17. An
        // empty date or 0 days gives an empty result.
        const char* from;
        int days;
        const char* valid;
        const char* produce;
    } cases[] = {
        {"2023-01", 45, "2023-02", "2022-12"},        // months stay months; back from January 31
        {"2023-01-31", 1, "2023-02-01", "2023-01-30"},
        {"2023-02", 28, "2023-03", "2023-01"},        // back from February 28
        {"2024-02", 1, "2024-02", "2024-02"},         // 2024-02-29 less one day
        {"2023-12-31", 365, "2024-12-30", "2022-12-31"},
        {"", 30, "", ""},
        {"2023-01-31", 0, "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CalcValidDate(QLatin1String(c.from), c.days), QLatin1String(c.valid)) << c.from << " " << c.days;
        EXPECT_EQ(CalcProduceDate(QLatin1String(c.from), c.days), QLatin1String(c.produce)) << c.from << " " << c.days;
    }
    // With option 151 the production date is the business date.
    SetLoginDate(QDate(2026, 3, 1));
    SetSysOption(151, true);
    // The date passed in is ignored: March 1 plus 10 days is March 11.
    EXPECT_EQ(CalcValidDate(QStringLiteral("2020-01-01"), 10), QStringLiteral("2026-03-11"));
    // Without the option an empty date gives an empty result; here it does not matter.
    EXPECT_EQ(CalcValidDate(QString(), 10), QStringLiteral("2026-03-11"));
    // Option and login date are shared by the whole process, so both are put back for later tests.
    SetSysOption(151, false);
    SetLoginDate(QDate());
}

TEST(IdCardNumbers, Faults)
{
    const struct {
        // Length is checked first, then the date parts, then the check character, and only one
        // fault is reported. February 29 therefore fails as a date in 1990, while in 2000 it
        // passes and the wrong last character is reported. A lower-case x is not accepted for X.
        const char* number;
        const char16_t* message;
    } cases[] = {
        {"11010519491231002X", u""},
        {"440304199002291230", u"身份证号码无效:日期无效,不能为零或超出当月最大值(29)"}, // 1990 is no leap year...
        {"110101200002291230", u"身份证号码无效:校验位(第18位)错:(110101200002291230)"},
        {"11010120000229123X", u""},                         // ...2000 is
        {"110101800101001", u""},                            // 15 digits: no check character
        {"11010519491231002x", u"身份证号码无效:校验位(第18位)错:(11010519491231002x)"},
        {"110105194912310021", u"身份证号码无效:校验位(第18位)错:(110105194912310021)"},
        {"1101051949123100", u"身份证号不是15位或18位(1101051949123100, 实际位数:16)"},
        {"", u"身份证号不是15位或18位(, 实际位数:0)"},
        {"110105214912310021", u"身份证号码无效:18位证号的年份前两位必须在18-20之间(21)"},
        {"110101801301001", u"身份证号码无效:月份必须在01-12之间(13)"},
        {"110101199013010010", u"身份证号码无效:月份必须在01-12之间(13)"},
        {"110101199004310010", u"身份证号码无效:日期无效,不能为零或超出当月最大值(31)"},
        {"110101199002290010", u"身份证号码无效:日期无效,不能为零或超出当月最大值(29)"},
        {"110101199001000010", u"身份证号码无效:日期无效,不能为零或超出当月最大值(00)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckIDCardNumber(QLatin1String(c.number)), QString::fromUtf16(c.message)) << c.number;
    // Takes the first 17 digits. Their weighted sum is 167, which leaves 2 when divided by 11, and
    // remainder 2 stands for X.
    EXPECT_EQ(IDCardCheckChar(QStringLiteral("11010519491231002")), QStringLiteral("X"));
    // Here the sum is 234, the remainder 3 and the character 9.
    EXPECT_EQ(IDCardCheckChar(QStringLiteral("32010219850315351")), QStringLiteral("9"));
    // A letter among the 17 gives an empty string instead of a character.
    EXPECT_EQ(IDCardCheckChar(QStringLiteral("3201021985031535A")), QString());
}

TEST(RangeGuards, LimitsAndMessages)
{
    QStringList shown;
    // Answers each message at once, so no dialog waits for a user. The handler keeps a reference
    // to shown, which is why shown is declared first and outlives it.
    ScopedMessagePrompt prompt([&](const QString& caption, const QString& text, const QString&, const QString& icon,
                                   const QString&) {
        shown << caption + QLatin1Char('|') + text + QLatin1Char('|') + icon;
        return QStringLiteral("myok");
    });
    EXPECT_FALSE(IsInputOutOfRange(99999999.9999, -99999999.9999));
    EXPECT_TRUE(IsInputOutOfRange(100000000, 0));
    // Either argument can trip the guard, and the sign does not matter.
    EXPECT_TRUE(IsInputOutOfRange(0, -100000000));
    EXPECT_FALSE(IsResultOutOfRange(9999999999.9999));
    EXPECT_TRUE(IsResultOutOfRange(-10000000000.0));
    // Three messages for the three calls that returned true; the calls within the limits showed
    // nothing.
    EXPECT_EQ(shown, QStringList({QStringLiteral("错误|输入的数据太大, 超出系统允许范围!|stop"),
                                  QStringLiteral("错误|输入的数据太大, 超出系统允许范围!|stop"),
                                  QStringLiteral("错误|运算结果太大, 超出系统允许范围!|stop")}));
}

TEST(InterfaceTests, AddressesSendersAndArrays)
{
    EXPECT_TRUE(IsIPAddress(QStringLiteral("192.168.1.5")));
    // Only the shape counts: four parts between dots, whatever they contain.
    EXPECT_TRUE(IsIPAddress(QStringLiteral("a.b.c.d")));
    EXPECT_FALSE(IsIPAddress(QStringLiteral("localhost")));
    EXPECT_FALSE(IsIPAddress(QStringLiteral("1.2.3.4.5")));

    QObject item, save, bottom, popup, stranger;
    // The other names are matched against this one: either with its tb replaced by bb, or with bb_
    // or PopMenu_ put in front of the full name.
    item.setObjectName(QStringLiteral("tbSave"));
    save.setObjectName(QStringLiteral("bbSave"));
    bottom.setObjectName(QStringLiteral("bb_tbSave"));
    popup.setObjectName(QStringLiteral("PopMenu_tbSave"));
    stranger.setObjectName(QStringLiteral("tbPrint"));
    EXPECT_TRUE(IsToolItemSender(&item, &item));
    EXPECT_TRUE(IsToolItemSender(&save, &item));
    EXPECT_TRUE(IsToolItemSender(&bottom, &item));
    EXPECT_TRUE(IsToolItemSender(&popup, &item));
    EXPECT_FALSE(IsToolItemSender(&stranger, &item));
    EXPECT_FALSE(IsToolItemSender(nullptr, &item));
    // A bb name fits only the item with the same remainder, and Save is not Print.
    EXPECT_FALSE(IsToolItemSender(&save, &stranger));

    TBaseArray items(3);
    for (int i = 0; i < 3; ++i)
        items[i].SelfID = QString::number(i);
    // One past the end and -1 are both ignored, leaving the array at its three items.
    DeleteBaseArrayItem(items, 3);
    DeleteBaseArrayItem(items, -1);
    ASSERT_EQ(items.size(), 3);
    DeleteBaseArrayItem(items, 1);
    // Fatal on purpose, since the lines below index the array. The item behind the deleted one has
    // moved up to index 1.
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0].SelfID, QStringLiteral("0"));
    EXPECT_EQ(items[1].SelfID, QStringLiteral("2"));
    EXPECT_TRUE(CanReorganizeBasicInfo());
    EXPECT_TRUE(ShowBillVoucher(nullptr));
}

} // namespace
