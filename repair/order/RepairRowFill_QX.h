#pragma once
// A picked record written into a repair-order grid row: a repair item with its hours and price
// for the order's car class and the row's payer, a part with its price, an additional item with
// its costs, a member free item with its counts; the customer account class where the row has
// none. Then the amounts follow.
#include <QString>

class TStringExGrid;
namespace ycb { struct TBaseRecord; }
struct TBaseRecord_QX;
struct TBillMasterRecord;

// `col` is the column the pick came from; `partId` the part of a required-parts row. False when
// the kind takes no record.
bool FillRowFromSelection_QX(TStringExGrid* grid, int billType, int gridKind, int row, int col,
                             const TBaseRecord_QX& record, const QString& partId, const TBillMasterRecord* master);
// A repair-item row without a sequence number takes the largest of the grid plus 1; lines of
// required parts refer to it.
void AssignItemSequence_QX(TStringExGrid* grid, int row);
// A freely typed name on a new repair-item line takes the default repair item (system parameter
// REPAIR_DEFAULT_ID) with the typed name; false when there is none or it is not found.
bool PickDefaultRepairItem_QX(TStringExGrid* grid, int billType, int row, const QString& typedName,
                              const TBillMasterRecord* master);
// The parts picker of the issued-parts grid for the row's warehouse (else the default one): the
// chosen parts fill the current row and the next empty rows. `searchMode` '0' lists all, '1' and
// '2' search the code or name `search`. True when something was picked.
bool PickIssuedParts_QX(TStringExGrid* grid, int billId, int billType, const TBillMasterRecord* master, QChar searchMode,
                        const QString& search);
// One picked part into an issued-parts row: its names and units, the name of its default shelf
// position and its attributes, the bill type's account class (else the picker), the row's
// warehouse (else the default one, else the picker), then its price and discount.
void FillPartRowFromWare_QX(TStringExGrid* grid, int billId, int billType, const ycb::TBaseRecord& ware, int row,
                            const TBillMasterRecord* master);
// A part priced by batch in a row with a warehouse chooses its stock batch; the batch, its dates,
// code and cost go into the row.
void PickPartStockBatch_QX(TStringExGrid* grid, int row);
