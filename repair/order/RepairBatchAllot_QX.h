#pragma once
// 维修派工 / 批量派工: the work type, work group, progress, main and assistant repairers and
// their commissions of one repair-item row or of every filled row, written into the grid's cells;
// the order is saved later by its window. A work group chosen for one row proposes the repairers
// and commissions of a dispatch ratio.
#include "repair/SysPublic_QX.h"

#include <QDialog>
#include <array>

class QComboBox;
class QLineEdit;
class TExComboBox;
class TExEdit;
class TStringExGrid;
struct TBillMasterRecord;

class TfrmBatchAllot_QX : public QDialog {
    Q_OBJECT
public:
    TfrmBatchAllot_QX(TStringExGrid* grid, int row, int gridKind, QWidget* parent = nullptr);

    TExComboBox *edtWorkType = nullptr, *edtGroup = nullptr, *edtRepairStep = nullptr;
    std::array<TExEdit*, 4> edtWork{};
    std::array<QLineEdit*, 4> edtWorkQuantity{};
    std::array<QString, 4> WorkID;
    bool Confirmed = false;

    // The dispatch ratio of the chosen work group, for the given row only.
    void GroupChosen();
    void PickRepairer(int n);
    void Confirm();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void preset();
    void writeRow(int row);

    TStringExGrid* m_grid;
    int m_row;
    int m_kind;
    std::array<QString, 4> m_entryText;
    std::array<TRepairDropDataSet, 3> m_lists;
};

// True when confirmed; false at once for a given row without a row id.
bool ShowBatchAllot(TStringExGrid* grid, int row, int billId, int billType, int gridKind, const TBillMasterRecord& master);
