#pragma once
// A goods looked up by id, code or barcode as a selection record for a bill row, in the unit the
// bill type uses by default.
#include <QtCore/QList>
#include <QtCore/QString>

#include "bills/framework/BillRowOps.h"

class TClientDataSet;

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

// The quantity (in the unit of `unitRowNumber`) spelt in the goods' units as the server writes
// it, e.g. 1箱2盒5瓶; empty when the server does not answer with 0.
QString GetAuxQuantityText(const QString& wareId, int unitRowNumber, double quantity);

// Unit n (0 base, 1-3 further units) of the unit-list row `units` holds: true when it has a
// rate and a name; a rate of 0 then counts as 1.
bool GetWareUnitNameAndRate(const TClientDataSet& units, int n, QString& name, double& rate);
// The goods' units from the largest down, e.g. 1箱=10盒=100瓶; empty when the server refuses.
QString GetWareUnitRelationText(const QString& wareId);

// What the partner owes (receivable less payable) and has paid in advance, over the login
// company and its sub-companies (every company for the head office "00000").
bool GetClientBalances(const QString& clientId, double& receivable, double& advance);

// With system option 40: whether every audit level the bill type has (1 to 5) is signed on the
// bill. Without the option, and for 0 or more than 5 levels, true.
bool BillAuditLevelsSigned(const QString& companyId, int billType, int billId);

// The stock batch line `row` draws on, found by serial number ('S'), batch number ('B') or batch
// number and dates ('U') in `stockId` (blank: every warehouse), into the line's record (order,
// dates, batch, cost price) and cells. Only for goods costed by manual batch (costing mode 3).
// With option 164 a batch found by number also gives the line its quantity, returned in
// `quantity`. False, and nothing changed, when no batch is found.
bool LoadStockBatchIntoRow(QChar by, const QString& stockId, const QString& wareId, double& quantity, BillRows& rows,
                           BillRowGrid& grid, int row, const QString& overdueDate, const QString& produceDate,
                           const QString& number);

} // namespace ycb::bills
