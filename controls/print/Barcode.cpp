/*
 * Turns a text into barcode modules with zint and paints them with QPainter. BarcodeModules
 * encodes the text into rows of dark and light modules, and an empty result means that it could
 * not. DrawBarcode paints a QR code module by module, but sends the linear kinds through BarWidths
 * to paint whole bars.
 */
#include "controls/print/Barcode.h"

#include <QPainter>
#include <zint.h>

#include <algorithm>
#include <memory>

TBarcodeModules BarcodeModules(TBarcodeKind kind, const QString& text)
{
    TBarcodeModules out;
    if (text.isEmpty())
        return out;
    const std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> s(ZBarcode_Create(), ZBarcode_Delete);
    if (!s)
        return out;
    switch (kind) {
    case TBarcodeKind::Code128: s->symbology = BARCODE_CODE128; break;
    case TBarcodeKind::Ean13: s->symbology = BARCODE_EANX; break;
    case TBarcodeKind::QrCode: s->symbology = BARCODE_QRCODE; break;
    }
    s->input_mode = UNICODE_MODE;
    const QByteArray utf8 = text.toUtf8();
    // Codes below ZINT_ERROR are warnings, and the symbol is still usable then.
    if (ZBarcode_Encode(s.get(), reinterpret_cast<const unsigned char*>(utf8.constData()), int(utf8.size())) >= ZINT_ERROR)
        return out;
    // EAN-13 takes 12 digits and adds the check digit, or 13 with a right one; fewer are padded
    // by zint into other EAN sizes, which a goods number is not.
    if (kind == TBarcodeKind::Ean13 && s->width != 95)
        return out;
    out.width = s->width;
    for (int r = 0; r < s->rows; ++r) {
        // zint packs eight modules to a byte, lowest bit first: module 10 is bit 2 of byte 1.
        std::vector<bool> row(size_t(s->width));
        for (int c = 0; c < s->width; ++c)
            row[size_t(c)] = (s->encoded_data[r][c >> 3] >> (c & 7)) & 1;
        out.rows.push_back(std::move(row));
    }
    return out;
}

std::vector<int> BarWidths(const TBarcodeModules& symbol)
{
    std::vector<int> widths;
    if (symbol.empty())
        return widths;
    // Runs alternate starting with a bar, so 1 1 0 1 gives 2, 1, 1. A row that began light would
    // get a leading 0, which keeps the alternation right.
    bool dark = true;
    int run = 0;
    for (bool m : symbol.rows.front()) {
        if (m == dark) {
            ++run;
            continue;
        }
        widths.push_back(run);
        dark = m;
        run = 1;
    }
    widths.push_back(run);
    return widths;
}

bool DrawBarcode(QPainter& painter, const QRectF& rect, TBarcodeKind kind, const QString& text)
{
    const TBarcodeModules symbol = BarcodeModules(kind, text);
    if (symbol.empty())
        return false;
    if (kind == TBarcodeKind::QrCode) {
        // Four light modules are kept free on each side: a symbol of 21 modules takes 29 units of
        // the shorter side.
        const int n = symbol.width + 8;
        const qreal unit = std::min(rect.width(), rect.height()) / n;
        const QPointF origin(rect.center().x() - unit * n / 2 + 4 * unit, rect.center().y() - unit * n / 2 + 4 * unit);
        for (size_t r = 0; r < symbol.rows.size(); ++r)
            for (int c = 0; c < symbol.width; ++c)
                if (symbol.rows[r][size_t(c)])
                    painter.fillRect(QRectF(origin.x() + c * unit, origin.y() + int(r) * unit, unit, unit), Qt::black);
        return true;
    }
    // The light margins are counted in modules too: an EAN-13 takes 11 + 95 + 7 = 113 units of the
    // width.
    const int left = kind == TBarcodeKind::Ean13 ? 11 : 10, right = kind == TBarcodeKind::Ean13 ? 7 : 10;
    const qreal unit = rect.width() / (symbol.width + left + right);
    qreal x = rect.left() + left * unit;
    bool bar = true;
    for (int m : BarWidths(symbol)) {
        if (bar)
            painter.fillRect(QRectF(x, rect.top(), m * unit, rect.height()), Qt::black);
        x += m * unit;
        bar = !bar;
    }
    return true;
}
