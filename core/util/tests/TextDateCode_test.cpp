/*
 * Pins down the text, date and code helpers, mostly through tables of inputs and expected results
 * that a loop runs through. The tables carry the edge cases callers rely on: blank items,
 * double-byte characters at a cut, unreadable dates, and codes whose digits overflow. Failure
 * messages print the input, so a failing row can be found without a debugger. The tests share no
 * state beyond the u() conversion and can run in any order.
 */
#include "core/util/CodeUtils.h"
#include "core/util/DateUtils.h"
#include "core/util/TextUtils.h"

#include <QtCore/QBuffer>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// The literals hold Chinese text as UTF-8, so they are converted explicitly.
QString u(const char* s) { return QString::fromUtf8(s); }

TEST(TextItems, NonBlankItemsBetweenSeparators)
{
    // Items count from 1, and number 0 or one past the end gives an empty text. Blank items are
    // skipped: in " , a ,b" the first piece is a lone space, so item 1 is " a ", with its own
    // spaces kept.
    const struct { const char* text; int count; int n; const char* item; } cases[] = {
        {"a,,b,", 2, 2, "b"}, {"", 0, 1, ""}, {"a,b", 2, 0, ""}, {" , a ,b", 2, 1, " a "},
        {"x", 1, 2, ""}, {"甲,乙", 2, 2, "乙"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CountTextItems(u(c.text), ','), c.count) << c.text;
        EXPECT_EQ(GetTextItem(u(c.text), c.n, ','), u(c.item)) << c.text << " #" << c.n;
    }
}

TEST(TextBytes, DoubleByteCharactersAreNeverCut)
{
    // A Chinese character takes two bytes: "ab中文" cut to 3 has one byte left after "ab", too few
    // for 中, while 4 bytes hold it.
    const struct { const char* text; int bytes; const char* out; } cases[] = {
        {"ab中文", 3, "ab"}, {"ab中文", 4, "ab中"}, {"中", 1, ""}, {"abc", 5, "abc"}, {"abc", 0, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CopyLeftBytes(u(c.text), c.bytes), u(c.out)) << c.text << " " << c.bytes;
    EXPECT_EQ(ByteLength(u("a中b")), 4);
    // The casts matter because char may be signed, which makes these bytes negative. 0xFF lies
    // just above the last GBK lead byte, 0xFE.
    EXPECT_TRUE(IsLeadByteChar(char(0xD6)));
    EXPECT_FALSE(IsLeadByteChar('A'));
    EXPECT_FALSE(IsLeadByteChar(char(0xFF)));
}

TEST(TextChecks, NamesMobilesBlanks)
{
    // Outer blanks do not count towards the length, so "  x " is a single character and fails. A
    // leading digit or underscore is refused too.
    const struct { const char* text; bool valid; } names[] = {
        {"ab", true}, {" 张三 ", true}, {"a", false}, {"1abc", false}, {"  x ", false}, {"_ab", false},
    };
    for (const auto& c : names)
        EXPECT_EQ(IsValidName(u(c.text)), c.valid) << c.text;
    // No trimming here: a leading blank fails even before eleven good digits. The prefix counts as
    // well, since 170 passes and 160 does not.
    const struct { const char* text; bool mobile; } mobiles[] = {
        {"13912345678", true}, {"17012345678", true}, {"16012345678", false}, {" 3912345678", false},
        {" 13912345678", false}, {"1391234567", false}, {"1391234567x", false}, {"139123456789", false},
    };
    for (const auto& c : mobiles)
        EXPECT_EQ(IsMobileNumber(u(c.text)), c.mobile) << c.text;
    EXPECT_TRUE(IsBlank(u(" \t\r\n")));
    EXPECT_FALSE(IsBlank(u(" x")));
    EXPECT_EQ(RemoveSpaces(u(" 1 2 3 ")), u("123"));
    EXPECT_EQ(CopyBefore(u("key=value=x"), u("=")), u("key"));
    EXPECT_EQ(CopyBefore(u("novalue"), u("=")), u("novalue"));
    EXPECT_EQ(StripEnclosing(u(" [abc] "), '[', ']'), u("abc"));
    // The two ends are stripped independently, so a closing bracket goes even without an opening
    // one.
    EXPECT_EQ(StripEnclosing(u("abc]"), '[', ']'), u("abc"));
    EXPECT_EQ(PadTwoDigits(7), u("07"));
    EXPECT_EQ(PadTwoDigits(12), u("12"));
    EXPECT_EQ(QuotedSql(u("O'Neil")), u("'O''Neil'"));
}

TEST(BooleanTexts, OnlyExactTrueIsTrue)
{
    // Just the spelling that BoolToText writes is read as true; case and a trailing blank both
    // matter.
    const struct { const char* text; bool value; } cases[] = {
        {"True", true}, {"true", false}, {"TRUE", false}, {"1", false}, {"", false}, {"True ", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextToBool(u(c.text)), c.value) << c.text;
    EXPECT_EQ(BoolToText(true), u("True"));
    EXPECT_EQ(BoolToText(false), u("False"));
    EXPECT_EQ(BoolToYesNo(true), u("是"));
    EXPECT_TRUE(IntToBool(1));
    // A non-zero number is not enough to be true.
    EXPECT_FALSE(IntToBool(2));
    EXPECT_EQ(BoolToInt(true), 1);
}

TEST(BinaryVariants, StreamRoundTrip)
{
    // The length is given because the first byte is zero; without it the constructor would stop
    // there and yield an empty array.
    const QByteArray bytes("\x00\x01\xFFpicture", 10);
    QBuffer stream;
    VariantToStream(QVariant(bytes), stream);
    EXPECT_EQ(stream.pos(), 0);
    EXPECT_EQ(stream.size(), 10);
    stream.seek(5);
    EXPECT_EQ(StreamToVariant(stream).toByteArray(), bytes) << "read from the first byte";
    EXPECT_EQ(StrToBytes(u("ab")), QByteArray("ab"));
}

TEST(Dates, TextToDayNumber)
{
    const int today = DateToDayNumber(QDate::currentDate());
    // The flag picks the result for unreadable text: today when true, day 1 when false. Day 1 is
    // 1899-12-31, so 1900-01-01 is 2; 1899-12-30 gives 1, not 0. Single-digit months and days are
    // read, slashes are not.
    const struct { const char* text; bool flag; int day; } cases[] = {
        {"", false, 1}, {"", true, today}, {"2024-13-40", true, today}, {"2024-13-40", false, 1},
        {"1899-12-31", false, 1}, {"1899-12-30", false, 1}, {"1900-01-01", false, 2},
        {"2024-05-17", false, 45429}, {"2024-5-7", false, 45419}, {"2024/05/17", false, 1},
        {"2023-02-29", true, today}, {"2024-02-29", false, 45351},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DateTextToDay(u(c.text), c.flag), c.day) << c.text;
    EXPECT_EQ(DayNumberToDate(45429), QDate(2024, 5, 17));
    EXPECT_EQ(DateToText(QDate(2024, 1, 5)), u("2024-01-05"));
    const QDateTime noon(QDate(2024, 5, 17), QTime(12, 0));
    // The fraction is the part of the day gone by, so noon adds 0.5.
    EXPECT_DOUBLE_EQ(DateTimeToDayValue(noon), 45429.5);
    EXPECT_EQ(DayValueToDateTime(45429.5), noon);
}

TEST(Dates, QuartersMonthsLeapYears)
{
    const struct { QDate in; QDate begin; QDate end; } quarters[] = {
        {{2024, 5, 17}, {2024, 4, 1}, {2024, 6, 30}}, {{2024, 11, 2}, {2024, 10, 1}, {2024, 12, 31}},
        {{2024, 1, 1}, {2024, 1, 1}, {2024, 3, 31}}, {{2023, 9, 30}, {2023, 7, 1}, {2023, 9, 30}},
    };
    for (const auto& q : quarters) {
        EXPECT_EQ(GetQuarterBeginDate(q.in), q.begin) << q.in.toString().toStdString();
        // The end is the last millisecond of the quarter: for 2024-05-17 it is 2024-06-30
        // 23:59:59.999, so a "not later than" comparison takes in the whole last day.
        EXPECT_EQ(GetQuarterEndDate(q.in), QDateTime(q.end, QTime(23, 59, 59, 999)));
    }
    // 1900 and 2000 cover the century rule: a year divisible by 100 is leap when 400 divides it
    // too.
    const struct { int year; bool leap; } years[] = {{2024, true}, {1900, false}, {2000, true}, {2023, false}};
    for (const auto& y : years) {
        EXPECT_EQ(IsLeapYearNumber(y.year), y.leap) << y.year;
        EXPECT_EQ(GetDaysPerMonth(y.year, 2), y.leap ? 29 : 28);
    }
    EXPECT_EQ(GetDaysPerMonth(2023, 4), 30);
    EXPECT_EQ(GetDaysPerMonth(2023, 12), 31);
    EXPECT_EQ(GetDaysInMonthText(u("2024"), u("2")), u("29"));
    EXPECT_EQ(GetDaysInMonthText(u("2023"), u("11")), u("30"));
    // Text that is no number throws instead of counting as zero.
    EXPECT_THROW(GetDaysInMonthText(u("20x4"), u("2")), std::invalid_argument);
    EXPECT_THROW(GetDaysInMonthText(u("2024"), u("")), std::invalid_argument);
}

TEST(Codes, IncrementCode)
{
    // The trailing digits go up by one and keep their zeros; a full run widens, "A999" to "A1000",
    // and a code without digits gets "01". At most eight digits take part, so "P99999999" wraps to
    // zeros, and in "123456789012" the last eight, 56789012, become 56789013 behind an untouched
    // "1234".
    const struct { const char* in; const char* out; } cases[] = {
        {"A001", "A002"}, {"A099", "A100"}, {"A999", "A1000"}, {"ABC", "ABC01"},
        {"P12345678", "P12345679"}, {"P99999999", "P00000000"}, {"", "01"}, {"12", "13"},
        {"X9", "X10"}, {"甲09", "甲10"}, {"123456789012", "123456789013"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IncrementCode(u(c.in)), u(c.out)) << c.in;
}

TEST(Codes, PaddingPrefixesTrailingDigits)
{
    EXPECT_EQ(PadZeroLeft(5, u("42")), u("00042"));
    // A text longer than the width loses its left end.
    EXPECT_EQ(PadZeroLeft(3, u("12345")), u("345"));
    EXPECT_EQ(PadZeroLeft(0, u("1")), u(""));
    EXPECT_EQ(GetCommonPrefix(u("ABCD"), u("ABXD")), u("AB"));
    EXPECT_EQ(GetCommonPrefix(u("AB"), u("")), u(""));
    EXPECT_EQ(GetCommonPrefix(u("AB"), u("ABC")), u("AB"));
    // Nine digits are there, but the count stops at eight, the same limit IncrementCode shows.
    EXPECT_EQ(CountTrailingDigits(u("A123456789")), 8);
    EXPECT_EQ(CountTrailingDigits(u("A12B")), 0);
    const QString folder = GetTempDownloadFolder();
    // A second call must give the same folder, so the name is stable within a run.
    EXPECT_EQ(folder, GetTempDownloadFolder());
    EXPECT_TRUE(folder.startsWith(u("NuboClientDesktop/")));
    // The prefix has 18 characters, slash included, followed by a six-character ending.
    EXPECT_EQ(folder.size(), 18 + 6);
}

} // namespace
