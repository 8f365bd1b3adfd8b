#pragma once
// A goods looked up by id, code or barcode as a selection record for a bill row, in the unit the
// bill type uses by default.
#include <QtCore/QList>
#include <QtCore/QString>

namespace ycb {
struct TBaseRecord;
}

namespace ycb::bills {

// Lookup modes: kWareById takes `wareId`; every other mode takes `code` as a code or barcode
// (a serial number or a stock batch number of the goods also finds it and is kept in the
// record). True when found; `records` then holds the one record.
inline constexpr int kWareById = 5;
bool LoadWareIntoRow(int billType, const QString& wareId, const QString& code, const QString& stockId, int mode,
                     QList<ycb::TBaseRecord>& records);

// The unit the goods' unit list marks as the default for the bill type's side, with its prices;
// the record keeps its own unit when none is marked.
void GetBillDefaultUnit(int billType, const QString& wareId, ycb::TBaseRecord& record);

// With system option 172: the goods' stock in `stockId` (empty: every warehouse) and what is
// available after drafts and open orders, both in the unit of `unitRate` (0 counts as 1). False,
// with both 0, when the option is off or the server refuses.
bool GetWareStockQuantities(const QString& wareId, const QString& stockId, const QString& extra, int a, int b, int c,
                            double unitRate, double& stockQty, double& availableQty);

} // namespace ycb::bills
