#pragma once
// "请设置商品编码": the further codes and barcodes of a goods record, under which it is found as
// under its own. A barcode the database already knows is refused cell by cell.
#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QString>

// Edits (code, barcode) rows; true when confirmed, `codes` then holding the non-empty rows.
bool EditWareExtraCodes(QList<QPair<QString, QString>>& codes);
