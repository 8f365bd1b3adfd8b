#pragma once
// Number texts of the grid and its editors: reading a text as a number and writing a number
// through a "0.00" / "0.##" picture.
#include <QString>
#include <QStringView>
#include <QVariant>
#include <cmath>

namespace gridnum {

// Nearest integer with halves to even, as the drawing positions are rounded.
inline int roundEven(double v) { return int(std::nearbyint(v)); }

// The text as a number with "." as decimal separator and no thousands separators
// (blanks around it allowed); false when it does not read.
bool textToFloat(QStringView text, double& value);
double textToFloatDef(QStringView text, double def);

// The value through the picture "0." + n times "0" (fixed) or "#" (optional), with the program's
// FormatFloat (half away from zero on 15 digits); empty for a non-finite value.
QString formatDecimals(double value, int decimals, bool fixed);

// A plain decimal text ("-12.50", " 3 ") as an exact count of 10^-8; false for anything else
// (exponents, more than 8 decimals, more than 28 digits, letters), which the callers read the
// slow way.
bool parseScaled(QStringView text, __int128& scaled);
inline constexpr long double kScaledUnit = 1e8L;

// The sum the grid footers show of number texts: plain decimal texts add up exactly in units of
// 10^-8, others through a long double.
struct DecimalSum {
    __int128 exact = 0;
    long double rest = 0;
    void add(QStringView text)
    {
        __int128 v = 0;
        if (parseScaled(text, v))
            exact += v;
        else
            rest += textToFloatDef(text, 0);
    }
    // The text added `times` times over.
    void add(QStringView text, qint64 times)
    {
        __int128 v = 0;
        if (parseScaled(text, v))
            exact += v * times;
        else
            for (qint64 i = 0; i < times; ++i)
                rest += textToFloatDef(text, 0);
    }
    // A whole number, as its text adds up.
    void addWhole(qint64 n) { exact += __int128(n) * qint64(kScaledUnit); }
    double value() const { return double((long double)exact / kScaledUnit + rest); }
};

// A data-set value as its text (the field's AsString): null empty, floats with 15 significant
// digits, booleans "True"/"False", dates "yyyy-MM-dd" (with " hh:mm:ss" when the time is set).
// The view points into buf, into hold or into the variant's own string.
QStringView variantTextView(const QVariant& value, char16_t (&buf)[48], QString& hold);
QString variantText(const QVariant& value);

// "0." followed by n characters, "0" with zero fill, else "#".
QString buildDecimalFormat(bool zeroFill, int n);

} // namespace gridnum
