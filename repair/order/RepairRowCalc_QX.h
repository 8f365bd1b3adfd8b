#pragma once
// A repair-order grid row after a cell was left: hours or quantities, prices, amounts and
// discounts recomputed from the edited cell, names that were erased unlinked, a row whose key
// name was erased deleted, and the working hours from the work times. Rows are removed with
// their saved line remembered for deletion.
#include <QString>
#include <QStringList>

class TStringExGrid;
struct TBillMasterRecord;

// What the row arithmetic needs of the order.
struct TRepairRowContext {
    // The order's member card discounts parts by itself; its rate (percent) for the current
    // parts sum, 0 when no band applies.
    bool AutoDiscount = false;
    int MemberPartRate = 0;
    // The order, for the rows filled from a picked record (car class, card); may be none.
    const TBillMasterRecord* Master = nullptr;
};

// The member card's discount percentage for parts at this parts sum: 0 without a card, when the
// card does not discount by itself, or when no band of its member type holds the sum.
int GetMemberPartDiscountRate_QX(int vipCardId, bool autoDiscount, double partsSum);

// Removes the row and records its saved line (link column 0) once in `deletedLines`; the later
// saved rows move up into the freed places. True unless the row does not exist.
bool DeleteGridRow_QX(TStringExGrid* grid, int gridKind, int row, QStringList& deletedLines);
// Removes the row when its key cells are empty; false when it stays.
bool DeleteEmptyGridRow_QX(TStringExGrid* grid, int gridKind, int row, QStringList& deletedLines);

// `before` is the cell's text when editing began.
void RecalcGridRow_QX(TStringExGrid* grid, int billType, int gridKind, int col, int row, const QString& before,
                      QStringList& deletedLines, const TRepairRowContext& context = {});
