#include "controls/print/Code128.h"

#include <QPainter>

namespace {
// Bar and space widths of the 103 data symbols and the three start symbols; stop apart.
const char* const kPatterns[106] = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212",
    "221213", "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221",
    "223211", "221132", "221231", "213212", "223112", "312131", "311222", "321122", "321221",
    "312212", "322112", "322211", "212123", "212321", "232121", "111323", "131123", "131321",
    "112313", "132113", "132311", "211313", "231113", "231311", "112133", "112331", "132131",
    "113123", "113321", "133121", "313121", "211331", "231131", "213113", "213311", "213131",
    "311123", "311321", "331121", "312113", "312311", "332111", "314111", "221411", "431111",
    "111224", "111422", "121124", "121421", "141122", "141221", "112214", "112412", "122114",
    "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111", "111242",
    "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141",
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311",
    "113141", "114131", "311141", "411131", "211412", "211214", "211232"};
const char* const kStop = "2331112";
constexpr int kStartB = 104, kStartC = 105, kCodeB = 100, kCodeC = 99, kStopValue = 106;

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }
int digitRun(const QString& t, int from)
{
    int n = 0;
    while (from + n < t.size() && isDigit(t[from + n]))
        ++n;
    return n;
}
}

std::vector<int> Code128Symbols(const QString& text)
{
    if (text.isEmpty())
        return {};
    for (QChar c : text)
        if (c.unicode() < 32 || c.unicode() > 126)
            return {};
    std::vector<int> sym;
    int i = 0;
    bool setC = digitRun(text, 0) >= 4 && digitRun(text, 0) % 2 == 0;
    if (digitRun(text, 0) == text.size() && text.size() % 2 == 0 && text.size() >= 2)
        setC = true;
    sym.push_back(setC ? kStartC : kStartB);
    while (i < text.size()) {
        if (setC) {
            if (digitRun(text, i) >= 2) {
                sym.push_back((text[i].unicode() - '0') * 10 + (text[i + 1].unicode() - '0'));
                i += 2;
                continue;
            }
            sym.push_back(kCodeB);
            setC = false;
            continue;
        }
        const int run = digitRun(text, i);
        // Switching pays off for four digits at the end, or six and more inside.
        if ((run >= 4 && i + run == text.size() && run % 2 == 0) || run >= 6) {
            if (run % 2) {
                sym.push_back(text[i].unicode() - 32);
                ++i;
            }
            sym.push_back(kCodeC);
            setC = true;
            continue;
        }
        sym.push_back(text[i].unicode() - 32);
        ++i;
    }
    int check = sym[0];
    for (size_t k = 1; k < sym.size(); ++k)
        check += int(k) * sym[k];
    sym.push_back(check % 103);
    sym.push_back(kStopValue);
    return sym;
}

std::vector<int> Code128Modules(const QString& text)
{
    std::vector<int> out;
    for (int s : Code128Symbols(text)) {
        const char* p = s == kStopValue ? kStop : kPatterns[s];
        for (; *p; ++p)
            out.push_back(*p - '0');
    }
    return out;
}

bool DrawCode128(QPainter& painter, const QRectF& rect, const QString& text)
{
    const std::vector<int> modules = Code128Modules(text);
    if (modules.empty())
        return false;
    int total = 20;
    for (int m : modules)
        total += m;
    const qreal unit = rect.width() / total;
    qreal x = rect.left() + 10 * unit;
    bool bar = true;
    for (int m : modules) {
        if (bar)
            painter.fillRect(QRectF(x, rect.top(), m * unit, rect.height()), Qt::black);
        x += m * unit;
        bar = !bar;
    }
    return true;
}
