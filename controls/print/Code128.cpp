/*
 * Checks text, has the encoder in Barcode.h turn it into bars, and can read the resulting widths
 * back into symbol values. Measuring and drawing pass the same text test first, so neither takes a
 * text that the other's test refuses. The read-back works on the widths, six at a time, and keeps
 * nothing between calls.
 */
#include "controls/print/Code128.h"

#include "controls/print/Barcode.h"

#include <QPainter>

#include <algorithm>
#include <iterator>

namespace {
// Bar and space widths of the 103 data symbols and the three start symbols, to read the values
// back from the bars zint lays out; the stop symbol has seven.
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
constexpr int kStopValue = 106;

// The symbols take printable ASCII only, as the report cells always did.
bool code128Text(const QString& text)
{
    if (text.isEmpty())
        return false;
    // Both ends, 32 and 126, are allowed; a character outside the basic plane fails too, since its
    // surrogate halves lie far above 126.
    for (QChar c : text)
        if (c.unicode() < 32 || c.unicode() > 126)
            return false;
    return true;
}
}

std::vector<int> Code128Modules(const QString& text)
{
    if (!code128Text(text))
        return {};
    return BarWidths(BarcodeModules(TBarcodeKind::Code128, text));
}

std::vector<int> Code128Symbols(const QString& text)
{
    const std::vector<int> widths = Code128Modules(text);
    std::vector<int> symbols;
    // Start, data and check symbols have six widths each, the stop seven. For "A" that makes 3 * 6
    // + 7 = 25 widths: at 18 exactly seven remain, so the stop is noted and the loop ends.
    for (size_t at = 0; at + 6 <= widths.size(); at += 6) {
        if (widths.size() - at == 7) {
            symbols.push_back(kStopValue);
            break;
        }
        QByteArray pattern;
        for (size_t k = at; k < at + 6; ++k)
            pattern.append(char('0' + widths[k]));
        const auto* hit = std::find_if(std::begin(kPatterns), std::end(kPatterns),
                                       [&](const char* p) { return pattern == p; });
        // One unknown group voids the whole result, so a caller never gets a list with a gap.
        if (hit == std::end(kPatterns))
            return {};
        // The place in kPatterns is the symbol value, so the table's order must not change.
        symbols.push_back(int(hit - std::begin(kPatterns)));
    }
    return symbols;
}

bool DrawCode128(QPainter& painter, const QRectF& rect, const QString& text)
{
    return code128Text(text) && DrawBarcode(painter, rect, TBarcodeKind::Code128, text);
}
