#pragma once
// Derived print data of the bill windows: the lines merged by one grid column, and barcode
// labels (one record per piece) filled from the grid, the row records and the goods. Each
// table is new and owned by the caller; the print framework and the label printing read them
// by their Chinese field names.
#include "bills/framework/BillRowOps.h"

#include <QtCore/QString>
#include <memory>

class TClientDataSet;
class TPrintTable;
class TStringExGrid;

namespace ycb::bills {

// The lines grouped by the column captioned `caption` (case ignored), with spec, model and
// unit of the group and the sums of quantity, amount, discounted and tax-inclusive amount;
// one record per key and unit. Null when no column has that caption.
std::unique_ptr<TPrintTable> BuildMergedPrintData(const TStringExGrid& grid, const QString& caption);

// A dataset's rows as a print table: number fields as numbers, the others as text; nulls stay.
std::unique_ptr<TPrintTable> PrintTableFromDataSet(TClientDataSet& data);

// Trunc(|quantity|) label records per used row (a return's -3 gives 3), the row's serials and
// their memos spread over its labels in order; goods prices, member prices and custom fields
// from the goods record; the nine drug fields in the pharmacy profile "YY".
std::unique_ptr<TPrintTable> BuildBarcodeLabelData(const TStringExGrid& grid, const BillRows& rows);

// Labels of the apparel profiles by grid mode: one per piece of every colour and size (modes 1
// and 4 from the row's colour x size matrix, modes 2 and 3 from the whole numbers of the size or
// colour columns), each with its colour/size barcode, colour and size.
std::unique_ptr<TPrintTable> BuildColorSizeLabelData(const TStringExGrid& grid, const BillRows& rows, int gridMode);

// The goods values of a label record (`record` of `table`); a failed query changes nothing.
void FillLabelWareFields(TPrintTable& table, int record, const QString& wareId);
void FillBarcodeLabelWareFields(TPrintTable& table, int record, const QString& wareId);
void FillDrugLabelFields(TPrintTable& table, int record, const QString& wareId);

} // namespace ycb::bills
