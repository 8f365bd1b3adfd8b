#include "core/util/NumberUtils.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr int kStartDecimals[6] = {4, 4, 4, 2, 2, 2}; // index 0: any other kind
// Slot 0 keeps its 4 for good, because SetKindDecimals accepts kinds 1 to 5 alone. Each slot is
// atomic by itself, not the table as a whole.
std::atomic<int> g_decimals[6] = {4, 4, 4, 2, 2, 2};

// Maps a kind to its slot in g_decimals. Kind 6 shares slot 1, so a change to the quantity
// decimals moves the conversion rate with it; 0, 7 or a negative kind lands in slot 0.
int kindSlot(int kind)
{
    if (kind == dkConversionRate)
        return dkQuantity;
    return (kind >= 1 && kind <= 5) ? kind : 0;
}

// A decimal value 0.<digits> x 10^point; digits carry no leading or trailing zeros, and an empty
// digit string is zero.
struct Dec {
    bool neg = false;
    std::string digits;
    // Where the decimal point stands, counted from the front of the digits: 12.5 is "125" with
    // point 2, 0.05 is "5" with point -1, and 1200 is "12" with point 4.
    int point = 0;

    bool isZero() const { return digits.empty(); }
    // Must run after each change to the digits, since isZero looks for an empty string. Dropping
    // trailing zeros leaves point alone because the digits are a fraction. Clearing neg on zero is
    // what keeps "-0" out of the results.
    void trim()
    {
        while (!digits.empty() && digits.back() == '0')
            digits.pop_back();
        if (digits.empty()) {
            neg = false;
            point = 0;
        }
    }
};

// The value reduced to 15 significant digits. Parsed from a stack buffer: grids format one
// number per cell, so this runs hundreds of thousands of times per fill.
Dec toDec(double v)
{
    Dec r;
    if (!std::isfinite(v) || v == 0)
        return r;
    char buf[48];
    // Scientific form with 14 decimals gives 15 significant digits: 0.1 + 0.2 prints as
    // 3.00000000000000e-01, and the stray binary tail is gone. 1234.5 prints as
    // 1.23450000000000e+03 and ends up as digits "12345", point 4.
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 14);
    const char* p = buf;
    const char* const end = res.ptr;
    if (*p == '-') {
        r.neg = true;
        ++p;
    }
    for (; p < end && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            r.digits.push_back(*p);
    int exp = 0;
    // from_chars refuses a leading plus sign, so a "+" after the "e" is stepped over; a "-" is
    // left for it to read.
    if (p < end)
        std::from_chars(p + 1 + (p[1] == '+'), end, exp);
    // The printed form has one digit before its point and Dec has none, hence the extra 1.
    r.point = exp + 1;
    r.trim();
    return r;
}

// Keeps `keep` leading digits, rounding half away from zero.
void roundDigits(Dec& d, int keep)
{
    if (int(d.digits.size()) <= keep)
        return;
    // The value is below a tenth of the last kept place, so it cannot round up: 0.04 at 0 decimals
    // has point -1 and keep -1. A keep of 0 goes on, since 0.5 must still become 1.
    if (keep < 0) {
        d = Dec();
        return;
    }
    bool up = d.digits[size_t(keep)] >= '5';
    d.digits.resize(size_t(keep));
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[size_t(i)] == '9') {
            d.digits[size_t(i)] = '0';
            --i;
        }
        // The carry ran past the front, so a new leading 1 moves the point. 9.96 at 1 decimal is
        // "996" with keep 2: "99" turns to "00", then "100" with point 2, trimmed to "1", which is
        // 10. With keep 0 the loop has nothing to scan and 0.5 becomes "1" with point 1.
        if (i < 0) {
            d.digits.insert(d.digits.begin(), '1');
            ++d.point;
        } else {
            ++d.digits[size_t(i)];
        }
    }
    d.trim();
}

// Digits before the point plus decimals after it is the number of leading digits to keep. 1.005 at
// 2 decimals is "1005" with point 1, so 3 stay, the 5 rounds up and 1.01 results.
void roundAt(Dec& d, int decimals) { roundDigits(d, d.point + decimals); }

// Same count of kept digits as roundAt, but the rest is dropped, which moves both signs toward
// zero: -2.7 at 0 decimals gives -2, and -0.7 gives a zero without sign.
void truncAt(Dec& d, int decimals)
{
    int keep = d.point + decimals;
    if (keep < 0) {
        d = Dec();
        return;
    }
    if (int(d.digits.size()) > keep)
        d.digits.resize(size_t(keep));
    d.trim();
}

// Writes digits and exponent as one number, so "12345" with point 4 becomes "12345e-1", and lets
// from_chars find the nearest double.
double toDouble(const Dec& d)
{
    if (d.isZero())
        return 0.0;
    // Integer mantissa and exponent: correctly rounded and free of any locale's decimal point.
    std::string s = (d.neg ? "-" : "") + d.digits + "e" + std::to_string(d.point - int(d.digits.size()));
    double v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}

// Integer and fraction digit texts of a decimal (integer part without leading zeros).
void splitDec(const Dec& d, std::string& intPart, std::string& frac)
{
    intPart.clear();
    frac.clear();
    if (d.isZero())
        return;
    int n = int(d.digits.size());
    if (d.point <= 0) {
        // Zeros between the decimal point and the first digit: 0.05 has point -1 and gives "05".
        frac.assign(size_t(-d.point), '0');
        frac += d.digits;
    } else if (d.point >= n) {
        intPart = d.digits + std::string(size_t(d.point - n), '0');
    } else {
        intPart = d.digits.substr(0, size_t(d.point));
        frac = d.digits.substr(size_t(d.point));
    }
}

struct Token {
    enum Kind { Literal, Digit0, DigitHash, Point, Exponent } kind;
    QString text; // literal text, or the exponent sign ("+" or "-")
    // Number of zeros after the exponent sign, at most 4; it is the least width of the printed
    // exponent.
    int expDigits = 0;
};

struct FormatSection {
    std::vector<Token> tokens;
    bool thousands = false;
    bool scientific = false;
    // The Places fields count the placeholders on each side of the point, the Min fields the
    // digits that are shown even when zero. "#,##0.0#" has intPlaces 4, intMin 1, fracPlaces 2 and
    // fracMin 1.
    int intPlaces = 0, intMin = 0, fracPlaces = 0, fracMin = 0;
};

// Reads one section from left to right into tokens and counts. Characters that have no meaning
// where they stand become literals, among them a second point, a comma after the point, an "E"
// without a sign and digits after the exponent.
FormatSection parseSection(const QString& pat)
{
    FormatSection s;
    bool seenPoint = false;
    int firstIntZero = -1;
    for (qsizetype i = 0; i < pat.size(); ++i) {
        QChar c = pat[i];
        if (c == '"' || c == '\'') {
            qsizetype end = pat.indexOf(c, i + 1);
            // An unclosed quote takes the rest of the section as literal text.
            if (end < 0)
                end = pat.size();
            s.tokens.push_back({Token::Literal, pat.mid(i + 1, end - i - 1)});
            i = end;
        } else if ((c == '0' || c == '#') && !s.scientific) {
            bool zero = c == '0';
            s.tokens.push_back({zero ? Token::Digit0 : Token::DigitHash, {}});
            if (seenPoint) {
                ++s.fracPlaces;
                if (zero)
                    s.fracMin = s.fracPlaces;
            } else {
                if (zero && firstIntZero < 0)
                    firstIntZero = s.intPlaces;
                ++s.intPlaces;
            }
        } else if (c == '.' && !seenPoint && !s.scientific) {
            seenPoint = true;
            s.tokens.push_back({Token::Point, {}});
        } else if (c == ',' && !seenPoint && !s.scientific) {
            s.thousands = true;
        } else if ((c == 'E' || c == 'e') && !s.scientific && i + 1 < pat.size()
                   && (pat[i + 1] == '+' || pat[i + 1] == '-')) {
            Token t{Token::Exponent, QString(c) + pat[i + 1]};
            i += 2;
            while (i < pat.size() && pat[i] == '0' && t.expDigits < 4) {
                ++t.expDigits;
                ++i;
            }
            // The loop above stops one past the last zero it took, and the for loop steps on
            // again.
            --i;
            s.scientific = true;
            s.tokens.push_back(t);
        } else {
            s.tokens.push_back({Token::Literal, QString(c)});
        }
    }
    // Everything from the first "0" to the point is required: in "#0##" it stands at place 1 of 4,
    // so intMin is 3.
    s.intMin = firstIntZero < 0 ? 0 : s.intPlaces - firstIntZero;
    return s;
}

// Splits at semicolons outside quotes. The quote characters stay in the pieces, because
// parseSection needs them to tell literals from placeholders. The result has one to three entries;
// a third semicolon ends the scan and drops what follows.
std::vector<QString> splitSections(const QString& pattern)
{
    std::vector<QString> out(1);
    QChar quote;
    for (QChar c : pattern) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == ';') {
            if (out.size() == 3)
                break;
            out.emplace_back();
            continue;
        }
        out.back() += c;
    }
    return out;
}

Dec roundForSection(const FormatSection& s, Dec d)
{
    // The scientific form keeps a number of significant digits, whatever the size of the value;
    // the fixed form keeps a number of decimals. "0.00E+00" keeps 3 digits, so 12345 becomes 123
    // with point 5.
    if (s.scientific)
        roundDigits(d, std::max(1, s.intPlaces) + s.fracPlaces);
    else
        roundAt(d, s.fracPlaces);
    return d;
}

// Expects d already rounded by roundForSection for the same section, so that the fraction fits in
// fracPlaces and the resize below only adds zeros. The sign comes from minus and not from d.neg.
QString renderSection(const FormatSection& s, const Dec& d, bool minus)
{
    std::string intDigits, frac;
    int exponent = 0;
    if (s.scientific) {
        int ip = std::max(1, s.intPlaces);
        std::string all = d.digits;
        all.resize(size_t(ip + s.fracPlaces), '0');
        intDigits = all.substr(0, size_t(ip));
        frac = all.substr(size_t(ip));
        // The digits are split after ip places, which makes the exponent point - ip: 12345 under
        // "0.00E+00" has point 5 and ip 1, giving 1.23E+04.
        exponent = d.isZero() ? 0 : d.point - ip;
        while (intDigits.size() > 1 && intDigits[0] == '0')
            intDigits.erase(0, 1);
    } else {
        splitDec(d, intDigits, frac);
    }
    frac.resize(size_t(s.fracPlaces), '0');
    // Looks from the right for the last fraction digit that is not zero, but never goes below the
    // required ones. Under "0.0##" 1.25 has the fraction "250" and shows 2 digits, while 1 shows
    // "1.0".
    int fracShown = s.fracMin;
    for (int i = s.fracPlaces - 1; i >= fracShown; --i)
        if (frac[size_t(i)] != '0') {
            fracShown = i + 1;
            break;
        }
    // Padding comes before the commas, so the added zeros are grouped as well: 7 under "0,000"
    // gives "0,007".
    if (int(intDigits.size()) < s.intMin)
        intDigits.insert(0, size_t(s.intMin - int(intDigits.size())), '0');
    QString intText = QString::fromLatin1(intDigits.data(), qsizetype(intDigits.size()));
    if (s.thousands)
        for (qsizetype k = intText.size() - 3; k > 0; k -= 3)
            intText.insert(k, ',');

    QString out;
    int intSeen = 0, fracSeen = 0;
    bool afterPoint = false;
    const int L = int(intText.size());
    const int N = s.intPlaces;
    for (const Token& t : s.tokens) {
        switch (t.kind) {
        case Token::Literal:
            out += t.text;
            break;
        case Token::Point:
            afterPoint = true;
            // With no placeholder before the point, the integer part is written here: 12.5 under
            // ".00" gives "12.50".
            if (N == 0)
                out += intText;
            // The point disappears when no decimals are shown, so 3 under "0.##" is "3" and not
            // "3.".
            if (fracShown > 0)
                out += '.';
            break;
        case Token::Digit0:
        case Token::DigitHash:
            if (afterPoint) {
                if (fracSeen < fracShown)
                    out += QChar(frac[size_t(fracSeen)]);
                ++fracSeen;
            } else if (s.thousands) {
                // Grouped text no longer matches the placeholders one to one, so the first
                // placeholder writes all of it and the others nothing.
                if (intSeen == 0)
                    out += intText;
                ++intSeen;
            } else {
                // Right-aligned: extra leading digits go to the first placeholder.
                int from = (intSeen == 0) ? 0 : L - (N - intSeen);
                // Literals may stand between the digits. 12345 under "00-00" has L 5 and N 4: the
                // first placeholder takes "12", the next "3", then the dash, then "4" and "5",
                // giving "123-45". With fewer digits than placeholders, the leading ones write
                // nothing.
                int to = L - (N - intSeen - 1);
                if (from < 0)
                    from = 0;
                if (to > from)
                    out += intText.mid(from, to - from);
                ++intSeen;
            }
            break;
        case Token::Exponent: {
            QString e = t.text.left(1);
            // A negative exponent shows its sign under both forms; a plus sign appears only if the
            // pattern has "E+".
            if (exponent < 0)
                e += '-';
            else if (t.text[1] == '+')
                e += '+';
            e += QString::number(std::abs(exponent)).rightJustified(t.expDigits, '0');
            out += e;
            break;
        }
        }
    }
    if (N == 0 && !afterPoint)
        out += intText;
    // The sign goes before the literals too, so -5 under "$0" gives "-$5".
    if (minus)
        out.prepend('-');
    return out;
}

} // namespace

void SetKindDecimals(int kind, int decimals)
{
    // Kind 6 is refused here as well; its count changes through kind 1.
    if (kind < 1 || kind > 5 || decimals < 0 || decimals > 8)
        return;
    g_decimals[kind].store(decimals);
}

int GetKindDecimals(int kind) { return g_decimals[kindSlot(kind)].load(); }

// With 0 decimals this is "0.", which FormatFloat still prints without a point.
QString GetKindPattern(int kind) { return "0." + QString(GetKindDecimals(kind), '0'); }

void ResetKindDecimals()
{
    // The slots are stored one by one, so a thread reading meanwhile may see old and new counts
    // side by side.
    for (int i = 0; i < 6; ++i)
        g_decimals[i].store(kStartDecimals[i]);
}

QString FormatFloat(const QString& pattern, double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    std::vector<QString> sections = splitSections(pattern);
    Dec d = toDec(value);
    FormatSection first = parseSection(sections[0]);
    Dec r = roundForSection(first, d);
    // The first section's rounding decides what counts as zero: 0.004 under "0.00;-0.00;none"
    // takes the third section. An empty third section falls back to the others.
    if (r.isZero() && sections.size() >= 3 && !sections[2].isEmpty()) {
        FormatSection z = parseSection(sections[2]);
        return renderSection(z, Dec(), false);
    }
    if (d.neg && sections.size() >= 2 && !sections[1].isEmpty()) {
        FormatSection n = parseSection(sections[1]);
        // Rounds the unrounded value again, because this section may have other decimals: -2.5
        // under "0.00;(0)" gives "(3)". No minus is added, as the section's own text marks the
        // sign.
        Dec rn = roundForSection(n, d);
        rn.neg = false;
        return renderSection(n, rn, false);
    }
    // Taken after rounding, when trim has already cleared the sign of a zero, so -0.001 under
    // "0.00" prints "0.00".
    bool minus = r.neg;
    r.neg = false;
    return renderSection(first, r, minus);
}

namespace {

// The general text of a finite decimal of at most 15 significant digits.
QString decText(const Dec& d)
{
    if (d.isZero())
        return QStringLiteral("0");
    // Large enough for the longest case by a wide margin: a sign, "0.", three zeros and 15 digits
    // in fixed form. It relies on the 15-digit limit of toDec.
    char buf[64];
    char* o = buf;
    if (d.neg)
        *o++ = '-';
    const int n = int(d.digits.size());
    // 0.0001 has point -3 and stays fixed; 0.00001 has point -4 and becomes "1E-5". At the other
    // end 999999999999999 has point 15 and stays fixed, while 10^15 becomes "1E15".
    if (d.point > 15 || d.point < -3) {
        *o++ = d.digits[0];
        if (n > 1) {
            *o++ = '.';
            o = std::copy(d.digits.begin() + 1, d.digits.end(), o);
        }
        *o++ = 'E';
        o = std::to_chars(o, buf + sizeof buf, d.point - 1).ptr;
    } else if (d.point <= 0) {
        *o++ = '0';
        *o++ = '.';
        o = std::fill_n(o, -d.point, '0');
        o = std::copy(d.digits.begin(), d.digits.end(), o);
    } else if (d.point >= n) {
        o = std::copy(d.digits.begin(), d.digits.end(), o);
        o = std::fill_n(o, d.point - n, '0');
    } else {
        o = std::copy(d.digits.begin(), d.digits.begin() + d.point, o);
        *o++ = '.';
        o = std::copy(d.digits.begin() + d.point, d.digits.end(), o);
    }
    return QString::fromLatin1(buf, qsizetype(o - buf));
}

} // namespace

QString FloatToStr(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    return decText(toDec(value));
}

double RoundByKind(int kind, double value)
{
    if (!std::isfinite(value))
        return value;
    Dec d = toDec(value);
    roundAt(d, GetKindDecimals(kind));
    return toDouble(d);
}

QString RoundByKindText(int kind, double value)
{
    if (!std::isfinite(value))
        return FloatToStr(value);
    // A decimal of at most 15 digits survives the trip through a double unchanged, so the
    // rounded digits are the text FloatToStr would give for RoundByKind's result.
    Dec d = toDec(value);
    roundAt(d, GetKindDecimals(kind));
    return decText(d);
}

double TruncByKind(int kind, double value)
{
    if (!std::isfinite(value))
        return value;
    Dec d = toDec(value);
    // Without this step 2.99999 at 2 decimals would be cut to 2.99; rounded first to 3.0000, it
    // stays 3.
    roundAt(d, 4); // the value arrives as a 4-decimal currency
    truncAt(d, GetKindDecimals(kind));
    return toDouble(d);
}

double RoundToDigits(int digits, double value)
{
    if (!std::isfinite(value))
        return value;
    Dec d = toDec(value);
    // A negative count is taken as 0, so this does not round to tens or hundreds.
    roundAt(d, std::max(0, digits));
    return toDouble(d);
}

// The reduction to 15 digits comes before the cut: 0.29 * 100 is stored as 28.999999999999996, yet
// gives 29.
double TruncFloat(double value)
{
    if (!std::isfinite(value))
        return value;
    Dec d = toDec(value);
    truncAt(d, 0);
    return toDouble(d);
}

// Goes through text: -12.7 becomes "-12.7", then "-12", then -12. ParseInt answers 0 for NAN and
// INF, and for an integer part too big for int, such as 3000000000.
int GetIntPart(double value)
{
    QString t = FloatToStr(value);
    qsizetype dot = t.indexOf('.');
    return ParseInt(dot < 0 ? t : t.left(dot));
}

int MaxInteger(int a, int b) { return a > b ? a : b; }

QString TooLargeForTheBooks(double value)
{
    if (std::isfinite(value) && std::fabs(value) <= kLargestBookNumber)
        return {};
    return QStringLiteral("超出允许的范围（绝对值不超过%1）").arg(QString::number(kLargestBookNumber, 'f', 0));
}

// Zero stands for "no value" here. The result is 0 when both are zero, and a negative number
// counts as the smaller one.
double MinNonZero(double a, double b)
{
    if (b == 0)
        return a;
    if (a == 0)
        return b;
    return a < b ? a : b;
}

double SumByKind(int kind, const QList<double>& values)
{
    // Read once, so the whole sum uses one count even if another thread changes it meanwhile.
    const int n = GetKindDecimals(kind);
    // Adds whole units of 10^-n, which makes the additions exact: at 2 decimals 0.1 and 0.2 are 10
    // and 20 units, and "30e-2" reads back as 0.3. 128 bits hold about 1.7 x 10^38 units, or some
    // 10^30 at 8 decimals.
    __int128 sum = 0;
    for (double v : values) {
        Dec d = toDec(v);
        roundAt(d, n);
        if (d.isZero())
            continue;
        __int128 units = 0;
        // digits x 10^(point + n - len) is the value in units of 10^-n; the exponent is >= 0
        // after rounding at n decimals.
        for (char c : d.digits)
            units = units * 10 + (c - '0');
        // 12.5 at 2 decimals is "125" with point 2: one factor of 10 is left, giving 1250 units.
        for (int k = d.point + n - int(d.digits.size()); k > 0; --k)
            units *= 10;
        sum += d.neg ? -units : units;
    }
    if (sum == 0)
        return 0.0;
    bool neg = sum < 0;
    if (neg)
        sum = -sum;
    std::string digits;
    while (sum > 0) {
        digits.insert(digits.begin(), char('0' + int(sum % 10)));
        sum /= 10;
    }
    std::string s = (neg ? "-" : "") + digits + "e-" + std::to_string(n);
    double v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}

// Collects the leading characters that can belong to a number and lets from_chars read them, so
// the locale plays no part and words such as "INF" give 0. Spaces in front are skipped, tabs are
// not, and a leading "+" gives 0.
double ParseFloat(const QString& text)
{
    const qsizetype len = text.size();
    qsizetype i = 0;
    while (i < len && text[i] == ' ')
        ++i;
    std::string run;
    if (i < len && text[i] == '-') {
        run.push_back('-');
        ++i;
    }
    const size_t signLen = run.size();
    bool dot = false;
    while (i < len) {
        char16_t c = text[i].unicode();
        if (c >= '0' && c <= '9') {
            run.push_back(char(c));
        } else if (c == '.') {
            if (dot)
                break;
            dot = true;
            run.push_back('.');
        } else if (c == 'E' || c == 'e') {
            // An "e" counts only before a sign or digit, so "3em" reads as 3.
            if (i + 1 >= len)
                break;
            char16_t n = text[i + 1].unicode();
            if (n != '+' && n != '-' && !(n >= '0' && n <= '9'))
                break;
            run.push_back('e');
            run.push_back(char(n));
            ++i;
        } else {
            break;
        }
        ++i;
    }
    if (run.size() == signLen || run[signLen] == 'e')
        return 0.0;
    // A run that is not a well-formed number ("." or "1e+") yields its longest valid prefix, or 0.
    double v = 0;
    auto res = std::from_chars(run.data(), run.data() + run.size(), v);
    // A number outside the range of double, such as "1e999", ends here as 0.
    if (res.ec != std::errc())
        return 0.0;
    return v;
}

int ParseInt(const QString& text)
{
    qsizetype i = 0;
    const qsizetype len = text.size();
    while (i < len && text[i] == ' ')
        ++i;
    bool neg = false;
    if (i < len && (text[i] == '-' || text[i] == '+')) {
        neg = text[i] == '-';
        ++i;
    }
    if (i >= len)
        return 0;
    long long v = 0;
    for (; i < len; ++i) {
        char16_t c = text[i].unicode();
        if (c < '0' || c > '9')
            return 0;
        v = v * 10 + (c - '0');
        // Tested after each digit, so v cannot overflow however long the text is. The bound is one
        // above the largest int to let -2147483648 through; the same number without a minus is
        // refused below.
        if (v > 2147483648LL)
            return 0;
    }
    if (neg)
        v = -v;
    if (v > 2147483647LL)
        return 0;
    return int(v);
}

QString NormalizeIntText(const QString& text) { return QString::number(ParseInt(text)); }

double VariantToFloat(const QVariant& value)
{
    if (value.isNull())
        return 0.0;
    // The trip through text reduces the number to 15 digits, and turns NAN and INF into 0 because
    // ParseFloat finds no digits in them.
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
        return ParseFloat(FloatToStr(value.toDouble()));
    return ParseFloat(value.toString());
}

double CalcExpression(const QString& text, bool* ok)
{
    if (ok)
        *ok = true;
    std::vector<double> nums;
    std::vector<QChar> ops;
    qsizetype start = 0;
    // Starts at 1 so that a sign in front belongs to the first number: "-3+5" is -3 and 5. There
    // is one more number than there are operators.
    for (qsizetype i = 1; i < text.size(); ++i) {
        QChar c = text[i];
        if (c == '+' || c == '-' || c == '*' || c == '/') {
            nums.push_back(ParseFloat(text.mid(start, i - start)));
            ops.push_back(c);
            start = i + 1;
        }
    }
    nums.push_back(ParseFloat(text.mid(start)));
    auto fail = [ok] {
        if (ok)
            *ok = false;
        return 0.0;
    };
    if (nums.size() > 10)
        return fail();
    for (size_t k = 0; k < ops.size(); ++k) {
        if (ops[k] != '*' && ops[k] != '/')
            continue;
        if (ops[k] == '*') {
            nums[k + 1] = nums[k] * nums[k + 1];
        } else {
            // An operand that ParseFloat cannot read is 0, so "8/x" fails here too.
            if (nums[k + 1] == 0)
                return fail();
            nums[k + 1] = nums[k] / nums[k + 1];
        }
        // The result moves one place right and leaves a 0 joined by the operator before it.
        // "10-2*3" becomes 10 - 0 - 6 = 4, and in "10-2*3*4" the minus is handed on twice, giving
        // 10 - 0 - 0 - 24 = -14. The second loop then has just + and - to do, left to right.
        nums[k] = 0;
        ops[k] = k == 0 ? QChar('+') : ops[k - 1];
    }
    for (size_t k = 0; k < ops.size(); ++k)
        nums[k + 1] = ops[k] == '+' ? nums[k] + nums[k + 1] : nums[k] - nums[k + 1];
    return nums.back();
}

QString GetCostingMethodName(int method)
{
    switch (method) {
    case 0: return QStringLiteral("加权平均法");
    case 1: return QStringLiteral("先进先出法");
    case 2: return QStringLiteral("后进先出法");
    case 3: return QStringLiteral("手工指定法");
    default: return {};
    }
}

