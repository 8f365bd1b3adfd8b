#pragma once
// Work on all lines of a bill at once: the edited cells read back into the row records, lines
// of the same goods merged, every line's warehouse set, every quantity scaled and the lines
// sorted by goods. Columns are logical (BillColumn); the grid is the row operations' view.
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>

#include "bills/framework/BillRowOps.h"

namespace ycb::bills {

inline constexpr int kSerialTextLimit = 10000;
inline constexpr int kMergeRowLimit = 1000;

// The cell values of every used line into its record; with `pricesHidden` prices, discounts and
// taxes stay as they are. A hidden discount column gives what its cells hold (TakeRowDiscount), a
// hidden tax-rate column no tax.
void ReadGridIntoRows(int billType, const BillRowGrid& grid, BillRows& rows, bool pricesHidden);

// The first line of the target grid that is the same line as `row` of the source: same goods,
// warehouse, position, price, discount, tax and gift flag, and the same unit, price, discount,
// production date, batch and expiry texts; `ignoreColorSize` leaves the colour/size text out.
// -1 when none.
// The discount of a line whose price and amount are already in `r`, from the texts of its
// discount, discounted price and discounted amount cells. A hidden discount column still holds
// the discount the line was priced with (the whole-bill discount, the goods' own one) and the
// bill's total is summed from those cells, so the line carries it too; a hidden column whose
// cells were never priced means no discount.
void TakeRowDiscount(BillRow& r, const QString& discount, const QString& price, const QString& amount, bool hidden);

int FindSameBillRowIn(int row, const BillRowGrid& source, const BillRows& sourceRows, const BillRowGrid& target,
                      const BillRows& targetRows, bool ignoreColorSize = false);
int FindSameBillRow(int row, const BillRowGrid& grid, const BillRows& rows);

struct MergeSettings {
    bool dropZeroLines = false; // system option 173
    bool measureColumns = false; // BillFigureMode 2: gross, tare and deduction weights add up
};
// Every group of same lines becomes its first line: quantities, reference quantities (and the
// weights) add up, serial lists are joined, amounts follow the quantity. At most
// kMergeRowLimit lines take part; lines below stay where they are.
void MergeSameBillRows(BillRowGrid& grid, BillRows& rows, const MergeSettings& settings);
// `row` added into the first other same line and cleared; nothing when there is none.
void MergeIntoSameBillRow(BillRowGrid& grid, BillRows& rows, int row);

// A line's amount needs no check of its own: always true.
inline bool CheckRowAmount(const BillRowGrid&, int) { return true; }

// The warehouse of every used line. With the warehouse column shown (several warehouses on the
// bill) only after `confirm` agrees, and only when some line already has one.
void SetRowsStock(BillRowGrid& grid, BillRows& rows, int warehouseDesignColumn, const QString& stockId,
                  const QString& stockName, const std::function<bool()>& confirm);

// Every quantity times `factor` (> 0) or divided by -`factor` (< 0); 0 changes nothing.
void ScaleBillQuantities(BillRowGrid& grid, BillRows& rows, double factor);

// Neighbouring used lines ordered by goods id (text order), so that a class's goods stand
// together; empty rows stay in place and lines never pass them.
void SortBillRowsByGroup(BillRowGrid& grid, BillRows& rows);

// The names of the used lines whose goods' shelf position is not `position` (the supplier's),
// looked up through `warePosition`.
QStringList WaresOffSupplierPosition(const BillRowGrid& grid, const BillRows& rows, const QString& position,
                                     const std::function<QString(const QString& wareId)>& warePosition);

} // namespace ycb::bills
