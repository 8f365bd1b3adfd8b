/*
 * Serves the drop-down cells of the order grids from one table that ties a grid kind and column to
 * a lookup list. Set-up turns the table's entries for a kind into cell editors, loading finds the
 * entry of the current column and fills the combo, and applying a choice writes the paired column
 * and moves on. These steps read the same table, so a cell added there is registered, filled and
 * applied alike.
 */
#include "repair/order/RepairGridHelper_QX.h"

#include "controls/edit/ExComboBox.h"
#include "controls/edit/GridHelper.h"
#include "controls/grid/StringExGrid.h"
#include "repair/SysPublic_QX.h"
#include "repair/order/RepairGridLayout_QX.h"

namespace repairhelper {

// Columns are design indexes, with 0 the row number. Pairs run both ways: in the check-in grid a
// choice in column 1 writes 检测名称 into column 2, and a choice in column 2 writes 检测代码 into column
// 1.
struct TDropCell {
    int kind, col;
    const char* list;
    const char* textField;
    const char* valueField; // null: nothing else is written
    int pairedCol;
};

const TDropCell kDropCells[] = {
    {rgCheckIn, 1, "CheckInInfo", "检测代码", "检测名称", 2},
    {rgCheckIn, 2, "CheckInInfo", "检测名称", "检测代码", 1},
    {rgRepairItems, 5, "WorkTypeInfo", "工种名称", nullptr, 0},
    {rgRepairItems, 14, "RepairStepInfo", "进程名称", nullptr, 0},
    {rgRepairItems, 21, "GroupInfo", "班组名称", nullptr, 0},
    {rgFreeItems, 8, "WorkTypeInfo", "工种名称", nullptr, 0},
    {rgFreeItems, 9, "RepairStepInfo", "进程名称", nullptr, 0},
    {rgFreeItems, 13, "GroupInfo", "班组名称", nullptr, 0},
    {rgPlusItems, 16, "GroupInfo", "班组名称", nullptr, 0},
    {rgAccessories, 1, "AdjunctInfo", "附件代码", "附件名称", 2},
    {rgAccessories, 2, "AdjunctInfo", "附件名称", "附件代码", 1},
    {rgCompletion, 1, "CheckOverInfo", "检测代码", "检测名称", 2},
    {rgCompletion, 2, "CheckOverInfo", "检测名称", "检测代码", 1},
};

const TDropCell* dropCell(int kind, int col)
{
    for (const TDropCell& d : kDropCells)
        if (d.kind == kind && d.col == col)
            return &d;
    return nullptr;
}

// The combo's own view of the shared lookup dataset, owned by the combo.
class TDropDataHolder : public QObject {
public:
    explicit TDropDataHolder(QObject* parent) : QObject(parent) { setObjectName(QStringLiteral("repairDropData")); }
    TRepairDropDataSet data;
};

} // namespace repairhelper

void InitGridHelper_QX(TGridHelper* helper, int, int gridKind)
{
    using namespace repairhelper;
    if (!helper)
        return;
    for (const TDropCell& d : kDropCells)
        if (d.kind == gridKind)
            helper->AddCellEditor(d.col, -1, TGridHelper::ekGrid, true, 1);
}

bool LoadGridHelperData_QX(TStringExGrid* grid, TExComboBox* combo, int, int gridKind)
{
    using namespace repairhelper;
    if (!grid || !combo)
        return false;
    const TDropCell* d = dropCell(gridKind, grid->GetCurColIndex());
    if (!d)
        return false;
    combo->ColText = QString::fromUtf8(d->textField);
    // Emptied for a list without a pair, as the combo may still carry the field of the cell it
    // served before.
    combo->ColValue = d->valueField ? QString::fromUtf8(d->valueField) : QString();
    SetComboLookupData_QX(combo, LoadBasicInfo_QX(QString::fromLatin1(d->list), QLatin1Char('C')));
    return true;
}

void ApplyGridHelperSelection_QX(TStringExGrid* grid, TExComboBox* combo, int, int gridKind)
{
    using namespace repairhelper;
    if (!grid || !combo)
        return;
    // Has to come before the move, because the current column decides which pair applies.
    if (const TDropCell* d = dropCell(gridKind, grid->GetCurColIndex()); d && d->valueField)
        grid->SetGridCell(d->pairedCol, grid->Row(), combo->GetSelectedValue());
    MoveToNextGridCell_QX(grid);
}

void MoveToNextGridCell_QX(TStringExGrid* grid)
{
    if (!grid)
        return;
    if (grid->Col() < grid->ColCount() - 1) {
        grid->SetCol(grid->Col() + 1);
    } else if (grid->Row() < grid->RowCount() - 1) {
        grid->SetRow(grid->Row() + 1);
        grid->SetCol(grid->FixedCols());
    }
}

void SetComboLookupData_QX(TExComboBox* combo, TClientDataSet* data)
{
    using namespace repairhelper;
    // The cast is unchecked, so no other direct child of the combo may bear this object name. A
    // later call finds the same holder and refills it.
    auto* holder = static_cast<TDropDataHolder*>(combo->findChild<QObject*>(QStringLiteral("repairDropData"),
                                                                           Qt::FindDirectChildrenOnly));
    if (!holder)
        holder = new TDropDataHolder(combo);
    holder->data.SetData(data);
    combo->SetDataSet(&holder->data);
}
