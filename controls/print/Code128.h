#pragma once
// Code 128 barcodes of the report and label cells, encoded by libzint (Barcode.h).
#include <QString>
#include <vector>

class QPainter;
class QRectF;

// Widths in modules, bar first, then space, alternating, start and stop symbols included. Empty
// when the text holds a character outside printable ASCII, or is empty.
std::vector<int> Code128Modules(const QString& text);
// The symbol values (start, data, check, stop) read back from those bars.
std::vector<int> Code128Symbols(const QString& text);
// Bars across the rectangle with a quiet zone of ten modules on each side; false when the text
// cannot be encoded (nothing drawn).
bool DrawCode128(QPainter& painter, const QRectF& rect, const QString& text);
