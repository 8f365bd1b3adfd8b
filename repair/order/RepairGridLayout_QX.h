#pragma once
// The column layouts of a repair order's grids, one per grid kind: captions, data types,
// editors, read-only flags (some by the user's rights), the columns a bill type never shows, the
// row count and the hidden link grid. The forms address cells by these design indexes.
class TStringExGrid;

enum TRepairGridKind {
    rgCheckIn = 1,
    rgRepairItems = 2,
    rgRequiredParts = 3,
    rgIssuedParts = 4,
    rgPlusItems = 5,
    rgAccessories = 6,
    rgCompletion = 7,
    rgOtherInfo = 8,
    rgCashier = 9,
    rgCharges = 10,
    rgFreeItems = 11,
    rgOrderList = 29,
};

// Lays the grid out for the bill type and grid kind and restores the user's saved layout; the
// grid keeps its kind in PositionTag. An unknown kind leaves the grid as it was.
void InitBillGridColumns_QX(TStringExGrid* grid, int billType, int gridKind);
