#pragma once
// Option 52: the unit a bill type trades goods in by default, asked of the server when goods go
// into a line.
#include <QtCore/QString>

namespace ycb {
struct TBaseRecord;
}

namespace ycb::bills {

struct BillRow;

// The default unit of the goods of `r` for the bill type, its handler, warehouse and partner
// (30037): the unit into `r` with its name and barcode; unless it is the base unit its prices
// replace those of `w`. False leaves the goods' own unit.
bool ReadDefaultTradeUnit(int billType, const QString& personId, const QString& stockId, const QString& clientId,
                          BillRow& r, ycb::TBaseRecord& w, QString& unitName, QString& barcode);

} // namespace ycb::bills
