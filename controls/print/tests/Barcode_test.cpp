/*
 * Checks the barcode code by reading symbols back the way a scanner would and comparing the text
 * with what went in. Small decoders for Code 128 and EAN-13 work on symbol values and module rows
 * and return an empty string for anything that does not fit, so a refused input and a bad symbol
 * look alike to them. QR codes are checked by shape alone: size and finder patterns. The last test
 * draws into an image and measures the bars pixel by pixel, which ties the painted result to the
 * module widths.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "controls/print/Barcode.h"
#include "controls/print/Code128.h"

namespace {

// Reads the text back out of Code 128 symbol values (start, data, check, stop), as a scanner
// would; empty when the start, the check or a value does not fit.
QString readCode128(const std::vector<int>& s)
{
    if (s.size() < 3 || s.back() != 106)
        return {};
    int check = s[0];
    // The bound leaves out the check and stop symbols. For "AB" in set B the sum is 104 + 1 * 33 +
    // 2 * 34 = 205, and 205 % 103 gives a check value of 102.
    for (size_t k = 1; k + 2 < s.size(); ++k)
        check += int(k) * s[k];
    if (check % 103 != s[s.size() - 2])
        return {};
    char set = s[0] == 103 ? 'A' : s[0] == 104 ? 'B' : s[0] == 105 ? 'C' : 0;
    if (!set)
        return {};
    QString text;
    for (size_t k = 1; k + 2 < s.size(); ++k) {
        const int v = s[k];
        // This test must come first: in set C the value 99 is the digit pair "99", while in sets A
        // and B it switches to C. The padding keeps leading zeros, so 5 reads as "05".
        if (set == 'C' && v < 100)
            text += QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
        else if (v == 99 && set != 'C')
            set = 'C';
        else if (v == 100 && set != 'B')
            set = 'B';
        else if (v == 101 && set != 'A')
            set = 'A';
        else if (set == 'B' && v < 96)
            text += QChar(v + 32);
        else if (set == 'A' && v < 64)
            text += QChar(v + 32);
        else
            return {};
    }
    return text;
}

// EAN-13 digit codes: L (odd parity), G (even), R, each 7 modules, 1 dark.
const char* const kEanL[10] = {"0001101", "0011001", "0010011", "0111101", "0100011",
                               "0110001", "0101111", "0111011", "0110111", "0001011"};
// The first digit has no modules of its own; the L and G pattern of the six left digits carries
// it. A number starting with 5 shows as LGGLLG.
const char* const kEanParity[10] = {"LLLLLL", "LLGLGG", "LLGGLG", "LLGGGL", "LGLLGG",
                                    "LGGLLG", "LGGGLL", "LGLGLG", "LGLGGL", "LGGLGL"};

QString modulesText(const std::vector<bool>& row, int from, int count)
{
    QString t;
    for (int i = from; i < from + count; ++i)
        t += row[size_t(i)] ? QLatin1Char('1') : QLatin1Char('0');
    return t;
}

// The 13 digits of an EAN-13 module row (guards, six left digits of L or G parity, the centre,
// six right digits), empty when the row is not one.
QString readEan13(const TBarcodeModules& symbol)
{
    // 95 modules are 3 for the guard, 42 for six digits, 5 for the centre, 42 for six digits and 3
    // for the guard.
    if (symbol.width != 95 || symbol.rows.empty())
        return {};
    const std::vector<bool>& row = symbol.rows.front();
    if (modulesText(row, 0, 3) != QLatin1String("101") || modulesText(row, 45, 5) != QLatin1String("01010")
        || modulesText(row, 92, 3) != QLatin1String("101"))
        return {};
    QString digits, parity;
    for (int d = 0; d < 12; ++d) {
        // The left digits start at 3 and the right ones at 50, just past the centre guard at 45 to
        // 49. The last digit starts at 85 and ends at 91, next to the closing guard.
        const int at = d < 6 ? 3 + 7 * d : 50 + 7 * (d - 6);
        const QString code = modulesText(row, at, 7);
        int found = -1;
        char kind = 0;
        for (int v = 0; v < 10 && found < 0; ++v) {
            QString l = QString::fromLatin1(kEanL[v]), r, g;
            // One table serves all three codes: R is L with its bits flipped, and G is R read
            // backwards. For 0, L is 0001101, R is 1110010 and G is 0100111.
            for (QChar c : l)
                r += c == QLatin1Char('1') ? QLatin1Char('0') : QLatin1Char('1');
            for (int i = 6; i >= 0; --i)
                g += r[i];
            if (d < 6 && code == l)
                found = v, kind = 'L';
            else if (d < 6 && code == g)
                found = v, kind = 'G';
            else if (d >= 6 && code == r)
                found = v, kind = 'R';
        }
        if (found < 0)
            return {};
        digits += QChar('0' + found);
        if (d < 6)
            parity += QLatin1Char(kind);
    }
    for (int first = 0; first < 10; ++first)
        if (parity == QLatin1String(kEanParity[first]))
            return QChar('0' + first) + digits;
    return {};
}

// A QR finder pattern at (row, col): a dark 7 x 7 ring, a light ring, a dark 3 x 3 core.
bool finderAt(const TBarcodeModules& q, int row, int col)
{
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 7; ++c) {
            // The larger of the two distances from the centre numbers the square rings: 0 and 1
            // are the core, 2 the light ring, 3 the dark border.
            const int ring = std::max(std::abs(r - 3), std::abs(c - 3));
            if (q.rows[size_t(row + r)][size_t(col + c)] != (ring != 2))
                return false;
        }
    return true;
}

} // namespace

TEST(Barcode, Code128ScansBackToItsText)
{
    const char* const texts[] = {"1234", "AB", "A1234", "6900000000001", "69000000000012", "Hello, World!",
                                 "X-12345678-Y", "0", "~ {}|", "12345"};
    for (const char* t : texts) {
        const QString text = QString::fromLatin1(t);
        const std::vector<int> symbols = Code128Symbols(text);
        EXPECT_EQ(readCode128(symbols), text) << t;
        int modules = 0;
        for (int m : Code128Modules(text))
            modules += m;
        // A symbol is 11 modules wide except the stop, which has 13; five symbols therefore make
        // 57.
        EXPECT_EQ(modules, int(symbols.size()) * 11 + 2) << t;
    }
    // What the cells never encoded stays unencoded.
    for (const QString& t : {QString(), QStringLiteral("条码"), QStringLiteral("a\tb"), QStringLiteral("é")}) {
        EXPECT_TRUE(Code128Modules(t).empty()) << t.toStdString();
        EXPECT_TRUE(Code128Symbols(t).empty()) << t.toStdString();
    }
}

TEST(Barcode, Ean13CarriesItsDigitsAndCheck)
{
    struct Case {
        const char* text;
        const char* scanned; // empty: refused
    } cases[] = {
        {"5901234123457", "5901234123457"},
        {"590123412345", "5901234123457"},  // the check digit added
        {"6901234567892", "6901234567892"},
        {"5901234123458", ""},              // wrong check digit
        {"59012341234A", ""},
        {"12345", ""},                      // not an EAN-13 number
    };
    for (const Case& c : cases)
        EXPECT_EQ(readEan13(BarcodeModules(TBarcodeKind::Ean13, QString::fromLatin1(c.text))), QString::fromLatin1(c.scanned))
            << c.text;
}

TEST(Barcode, QrCodeIsSquareWithThreeFinders)
{
    for (const QString& text : {QStringLiteral("https://pay.example.com/q?id=20261217001"), QStringLiteral("微信支付 12.50 元")}) {
        const TBarcodeModules q = BarcodeModules(TBarcodeKind::QrCode, text);
        ASSERT_FALSE(q.empty()) << text.toStdString();
        const int n = q.width;
        // finderAt indexes the rows without bounds checks, so the symbol must be known to be
        // square before it is called.
        ASSERT_EQ(int(q.rows.size()), n);
        EXPECT_EQ((n - 17) % 4, 0) << n; // versions 1 to 40: 21, 25, ... modules
        EXPECT_TRUE(finderAt(q, 0, 0));
        EXPECT_TRUE(finderAt(q, 0, n - 7));
        EXPECT_TRUE(finderAt(q, n - 7, 0));
        EXPECT_FALSE(finderAt(q, n - 7, n - 7));
    }
    EXPECT_TRUE(BarcodeModules(TBarcodeKind::QrCode, QString()).empty());
}

TEST(Barcode, DrawnBarsFollowTheModules)
{
    // 1 pixel a module: the bars read off one scan line are the module widths.
    const QString text = QStringLiteral("A1234");
    const std::vector<int> widths = Code128Modules(text);
    // Ten light modules on each side of the bars, the quiet zone.
    int total = 20;
    for (int m : widths)
        total += m;
    QImage img(total, 10, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        // The inner scope ends the painter before the image's pixels are read.
        QPainter p(&img);
        ASSERT_TRUE(DrawCode128(p, QRectF(0, 0, total, 10), text));
    }
    std::vector<int> read;
    bool dark = true;
    int run = 0;
    // Starts at the first module after the quiet zone, which must be dark. If it were light, a run
    // of length 0 would be stored first and the comparison would fail.
    for (int x = 10; x < total - 10; ++x) {
        const bool d = qGray(img.pixel(x, 5)) < 128;
        if (d == dark) {
            ++run;
        } else {
            read.push_back(run);
            dark = d;
            run = 1;
        }
    }
    // The loop stores a run when the colour changes, so the last bar has to be added here.
    read.push_back(run);
    EXPECT_EQ(read, widths);
    for (int x : {0, 9, total - 10, total - 1})
        EXPECT_GT(qGray(img.pixel(x, 5)), 128) << "quiet zone at " << x;
    QPainter p(&img);
    EXPECT_FALSE(DrawBarcode(p, QRectF(0, 0, 10, 10), TBarcodeKind::Ean13, QStringLiteral("123")));
}
