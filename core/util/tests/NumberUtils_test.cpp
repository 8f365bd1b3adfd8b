#include "core/util/NumberUtils.h"

#include <gtest/gtest.h>

namespace {

struct KindDecimalsGuard {
    KindDecimalsGuard() { ResetKindDecimals(); }
    ~KindDecimalsGuard() { ResetKindDecimals(); }
};

TEST(DecimalKinds, StartValuesAndPatterns)
{
    KindDecimalsGuard g;
    const struct { int kind; int decimals; const char* pattern; } cases[] = {
        {1, 4, "0.0000"}, {2, 4, "0.0000"}, {3, 2, "0.00"}, {4, 2, "0.00"},
        {5, 2, "0.00"},   {6, 4, "0.0000"}, {0, 4, "0.0000"}, {9, 4, "0.0000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetKindDecimals(c.kind), c.decimals) << c.kind;
        EXPECT_EQ(GetKindPattern(c.kind), c.pattern) << c.kind;
    }
}

TEST(DecimalKinds, ConversionRateFollowsQuantityAndBadCountsAreIgnored)
{
    KindDecimalsGuard g;
    SetKindDecimals(1, 0);
    EXPECT_EQ(GetKindPattern(1), "0.");
    EXPECT_EQ(GetKindDecimals(6), 0);
    SetKindDecimals(1, 9);  // out of range
    SetKindDecimals(6, 3);  // kind 6 has no count of its own
    SetKindDecimals(0, 1);  // nor the default kind
    EXPECT_EQ(GetKindDecimals(1), 0);
    EXPECT_EQ(GetKindDecimals(0), 4);
    EXPECT_DOUBLE_EQ(RoundByKind(6, 2.5), 3.0);
}

TEST(RoundByKind, HalvesGoAwayFromZeroOnTheDecimalValue)
{
    KindDecimalsGuard g;
    const struct { int kind; double in; double out; } cases[] = {
        {3, 2.675, 2.68}, {3, -2.675, -2.68}, {3, 2.665, 2.67}, {3, 0.005, 0.01},
        {3, 1.005, 1.01}, {3, -0.005, -0.01}, {3, 0.004999, 0.0}, {3, 1e9, 1e9},
        {3, 1e9 + 0.005, 1000000000.01}, {3, 1.015, 1.02}, {3, 8.345, 8.35},
        {1, 1.00005, 1.0001}, {1, 0.123449999, 0.1234}, {1, -1.00005, -1.0001},
        {2, 0.00005, 0.0001}, {9, 1.23456, 1.2346}, {0, 1.23455, 1.2346},
        {5, 16.995, 17.0}, {3, 0.0, 0.0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RoundByKind(c.kind, c.in), c.out) << c.kind << " " << c.in;
}

TEST(RoundByKind, ZeroDecimalsRoundHalvesOutward)
{
    KindDecimalsGuard g;
    SetKindDecimals(3, 0);
    const struct { double in; double out; } cases[] = {
        {2.5, 3}, {-2.5, -3}, {0.5, 1}, {-0.4, 0}, {1.49999, 1}, {9.5, 10}, {99.5, 100},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RoundByKind(3, c.in), c.out) << c.in;
    EXPECT_FALSE(std::signbit(RoundByKind(3, -0.4))) << "no negative zero";
}

TEST(RoundByKind, TextHasNoTrailingZeros)
{
    KindDecimalsGuard g;
    const struct { int kind; double in; const char* out; } cases[] = {
        {3, 2, "2"}, {2, 0.1, "0.1"}, {3, 2.675, "2.68"}, {1, 3.00001, "3"},
        {3, -0.001, "0"}, {3, 1e9, "1000000000"}, {3, 123456789.125, "123456789.13"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RoundByKindText(c.kind, c.in), c.out) << c.in;
}

// The rounded text is rendered straight from the rounded digits; it must read as the text of
// the rounded number, also at the edges of the general form (exponents, many digits, carries).
TEST(RoundByKind, TextIsTheGeneralFormOfTheRoundedValue)
{
    KindDecimalsGuard g;
    SetKindDecimals(1, 8);
    const double values[] = {0, 1e-5, 0.000049999, -0.00005, 9.99995, 99999.99995, 0.1 + 0.2,
                             123456789012345.6, 9.99999999999999e14, 1e16, -2.5e17, 1e-300,
                             1e300, 4503599627370497.0, 0.0001234567, 7.000000005};
    for (double v : values)
        for (int kind : {1, 2, 3}) {
            EXPECT_EQ(RoundByKindText(kind, v), FloatToStr(RoundByKind(kind, v))) << kind << " " << v;
            EXPECT_EQ(RoundByKindText(kind, -v), FloatToStr(RoundByKind(kind, -v))) << kind << " " << -v;
        }
}

TEST(TruncByKind, CutsTowardZero)
{
    KindDecimalsGuard g;
    const struct { int kind; double in; double out; } cases[] = {
        {3, 1.999, 1.99}, {3, -1.999, -1.99}, {3, 1.99, 1.99}, {3, 0.29, 0.29},
        {1, 1.23456, 1.2346}, // currency holds four decimals, kind 1 keeps them all
        {3, 1e9 + 0.999, 1000000000.99}, {3, -0.001, 0.0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TruncByKind(c.kind, c.in), c.out) << c.in;
}

TEST(RoundToDigits, OtherHelpers)
{
    EXPECT_EQ(RoundToDigits(2, 1.005), 1.01);
    EXPECT_EQ(RoundToDigits(0, 0.4), 0.0);
    EXPECT_EQ(RoundToDigits(3, -2.0005), -2.001);
    EXPECT_EQ(TruncFloat(2.9999999999999996), 3.0) << "15-digit reduction comes first";
    EXPECT_EQ(TruncFloat(-2.7), -2.0);
    EXPECT_EQ(GetIntPart(-2.7), -2);
    EXPECT_EQ(GetIntPart(12.5), 12);
    EXPECT_EQ(GetIntPart(7), 7);
    EXPECT_EQ(MaxInteger(-3, 2), 2);
    const struct { double a, b, out; } mins[] = {{0, 5, 5}, {5, 0, 5}, {3, 2, 2}, {-1, 2, -1}, {0, 0, 0}};
    for (const auto& m : mins)
        EXPECT_EQ(MinNonZero(m.a, m.b), m.out);
}

TEST(SumByKind, ManyRowsMatchTheExactDecimalTotal)
{
    KindDecimalsGuard g;
    // 10000 lines of 0.01 and 100000 of 1.1: a plain double sum drifts off the cent.
    QList<double> cents(10000, 0.01);
    EXPECT_EQ(SumByKind(3, cents), 100.0);
    QList<double> rows(100000, 1.1);
    EXPECT_EQ(SumByKind(3, rows), 110000.0);
    double naive = 0;
    for (double v : rows)
        naive += v;
    EXPECT_NE(naive, 110000.0) << "the fixture must show the drift it guards against";
    // Each line is rounded by its kind first: 3 x 0.005 -> 0.03, not 0.015 -> 0.02.
    EXPECT_EQ(SumByKind(3, {0.005, 0.005, 0.005}), 0.03);
    EXPECT_EQ(SumByKind(3, {1e9, -0.01, 0.335}), 1000000000.33);
    EXPECT_EQ(SumByKind(1, {1.23456, -1.23456}), 0.0);
    // Mixed signs and magnitudes against an exact total in cents.
    QList<double> mixed;
    long long cents100 = 0;
    for (int i = 0; i < 5000; ++i) {
        long long c = (i * 7919LL) % 200003 - 100000;
        mixed << double(c) / 100.0;
        cents100 += c;
    }
    EXPECT_EQ(SumByKind(3, mixed), RoundByKind(3, double(cents100) / 100.0));
}

TEST(FormatFloat, Pictures)
{
    const struct { const char* pattern; double in; const char* out; } cases[] = {
        {"0.00", 12.5, "12.50"}, {"0.##", 12.5, "12.5"}, {"0.##", 12.0, "12"},
        {"0.", 12.5, "13"}, {"0.", -2.5, "-3"}, {"0.00", 1.005, "1.01"},
        {"0.00", -0.001, "0.00"}, {"0.0000", 1e9, "1000000000.0000"},
        {"#.##", 0, ""}, {"#.##", 0.5, ".5"}, {"#.", 0.4, ""}, {"000", 7, "007"},
        {"#,##0.00", 1234567.891, "1,234,567.89"}, {"#,##0", -999, "-999"},
        {"0.00;(0.00)", -3.456, "(3.46)"}, {"0.00;(0.00);'nil'", 0.001, "nil"},
        {"'$'0.00' kg'", 2, "$2.00 kg"}, {"0.0#", 1.25, "1.25"}, {"0.0#", 1.2, "1.2"},
        {"0.00E+00", 12345, "1.23E+04"}, {"0.0E-0", 0.00012, "1.2E-4"},
        {"0.00", 0.125, "0.13"}, {"0.0", 0.95, "1.0"}, {"0", 99.5, "100"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatFloat(c.pattern, c.in), c.out) << c.pattern << " " << c.in;
}

TEST(FloatToStr, GeneralForm)
{
    const struct { double in; const char* out; } cases[] = {
        {0, "0"}, {2.68, "2.68"}, {-3, "-3"}, {0.1, "0.1"}, {1e9, "1000000000"},
        {0.0001, "0.0001"}, {0.00001, "1E-5"}, {1e20, "1E20"}, {-1.5e16, "-1.5E16"},
        {0.1 + 0.2, "0.3"}, {123456789012345.0, "123456789012345"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FloatToStr(c.in), c.out) << c.in;
}

TEST(ParseFloat, LeadingNumberOfTheText)
{
    const struct { const char* in; double out; } cases[] = {
        {"", 0}, {"   ", 0}, {"e5", 0}, {"-", 0}, {" -.5", -0.5}, {"  12.5kg", 12.5},
        {"1,234", 1}, {"-3e2x", -300}, {"abc", 0}, {"+5", 0}, {"12.5.3", 12.5},
        {"1e9", 1e9}, {"1000000000.005", 1000000000.005}, {"0.005", 0.005}, {"2.5E-1", 0.25},
        {"7e", 7}, {".", 0}, {"-.", 0}, {"1e+", 1}, {"5.", 5}, {"12 34", 12}, {"１２", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseFloat(QString::fromUtf8(c.in)), c.out) << c.in;
}

TEST(ParseInt, WholeTextOnly)
{
    const struct { const char* in; int out; } cases[] = {
        {"42", 42}, {"-7", -7}, {" 8", 8}, {"", 0}, {"12a", 0}, {"1.5", 0}, {"-", 0},
        {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1}, {"2147483648", 0},
        {"99999999999999", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseInt(c.in), c.out) << c.in;
        EXPECT_EQ(NormalizeIntText(c.in), QString::number(c.out)) << c.in;
    }
}

TEST(VariantToFloat, NullTextAndNumbers)
{
    EXPECT_EQ(VariantToFloat(QVariant()), 0.0);
    EXPECT_EQ(VariantToFloat(QVariant(QStringLiteral("3.5元"))), 3.5);
    EXPECT_EQ(VariantToFloat(QVariant(2.675)), 2.675);
    EXPECT_EQ(VariantToFloat(QVariant(1e20)), 1e20);
    EXPECT_EQ(VariantToFloat(QVariant(qint64(-12))), -12.0);
}

TEST(CalcExpression, PrecedenceWithoutBrackets)
{
    const struct { const char* in; double out; } cases[] = {
        {"2+3*4", 14}, {"10-6/2", 7}, {"10-2*3*2", -2}, {"8/2/2", 2}, {"2*-3", -3},
        {"-3+5", 2}, {"12.5", 12.5}, {"", 0}, {"1+2+3+4+5+6+7+8+9+10", 55},
    };
    for (const auto& c : cases) {
        bool ok = false;
        EXPECT_EQ(CalcExpression(c.in, &ok), c.out) << c.in;
        EXPECT_TRUE(ok) << c.in;
    }
    for (const char* bad : {"5/0", "1+2+3+4+5+6+7+8+9+10+11", "3/(2-2)"}) {
        bool ok = true;
        EXPECT_EQ(CalcExpression(bad, &ok), 0.0) << bad;
        EXPECT_FALSE(ok) << bad;
    }
}

TEST(CostingMethodName, KnownAndUnknown)
{
    EXPECT_EQ(GetCostingMethodName(0), QStringLiteral("加权平均法"));
    EXPECT_EQ(GetCostingMethodName(3), QStringLiteral("手工指定法"));
    EXPECT_EQ(GetCostingMethodName(4), QString());
    EXPECT_EQ(GetCostingMethodName(-1), QString());
}

} // namespace
