#pragma once
// Barcodes encoded by libzint and drawn with QPainter: Code 128 of the report and label cells,
// EAN-13 of goods numbers and QR codes.
#include <QString>
#include <vector>

class QPainter;
class QRectF;

enum class TBarcodeKind { Code128, Ean13, QrCode };

// The symbol as zint lays it out, without quiet zones: `rows` rows of `width` modules, true a
// dark one (one row for the linear kinds). Empty (width 0) when zint refuses the text.
struct TBarcodeModules {
    int width = 0;
    std::vector<std::vector<bool>> rows;
    bool empty() const { return width == 0 || rows.empty(); }
};
TBarcodeModules BarcodeModules(TBarcodeKind kind, const QString& text);

// The widths of a linear symbol's bars and spaces in modules, bar first.
std::vector<int> BarWidths(const TBarcodeModules& symbol);

// The symbol across the rectangle with its quiet zones (10 modules each side for Code 128, 11
// and 7 for EAN-13, 4 around a QR code, whose modules stay square); false when the text cannot
// be encoded (nothing drawn).
bool DrawBarcode(QPainter& painter, const QRectF& rect, TBarcodeKind kind, const QString& text);
