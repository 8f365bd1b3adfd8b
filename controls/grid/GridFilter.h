#pragma once
// The grid filter: the match of one condition, the engine that rebuilds a grid's rows from its
// snapshot under a list of and/or conditions, and the dialog "表格过滤" that edits the list.
#include "controls/grid/GridSnapshot.h"
#include "controls/grid/GridTypes.h"

#include <QDialog>
#include <vector>

class QPushButton;
class TStringExGrid;

// Compare value of a filter text in 1/10000: days for dates, the number for the rest; 0 for a
// blank or unreadable text.
qint64 FilterCompareValue(TDataTypePro type, const QString& text);
bool GridFilterMatch(TDataTypePro type, const QString& op, const QString& cell, const QString& value);

// Fills the grid (and its link grid) with the snapshot rows that meet the conditions.
void ApplyGridFilter(TStringExGrid& grid, const std::vector<TRowSnapshot>& snapshot,
                     const std::vector<TRowSnapshot>& linkSnapshot, const TFilterConditions& conditions);
// Puts every snapshot row back.
void RestoreGridRows(TStringExGrid& grid, const std::vector<TRowSnapshot>& snapshot,
                     const std::vector<TRowSnapshot>& linkSnapshot);
bool HasFilterValue(const TFilterConditions& conditions);

class TfrmGridFilter : public QDialog {
    Q_OBJECT
public:
    TfrmGridFilter(TStringExGrid* grid, std::vector<TRowSnapshot>& snapshot, std::vector<TRowSnapshot>& linkSnapshot,
                   TFilterConditions& conditions, QWidget* parent = nullptr);

    void ApplyFilter();
    void RestoreRows();
    void bbFilterClick();
    void ClearClick();

    TStringExGrid* ExGrid = nullptr;
    QPushButton* bbClear = nullptr;
    QPushButton* bbFilter = nullptr;
    QPushButton* bbCancel = nullptr;
    TFilterConditions Result;  // the conditions as they stood at "确定"

private:
    TStringExGrid* grid_;
    std::vector<TRowSnapshot>& snapshot_;
    std::vector<TRowSnapshot>& linkSnapshot_;
};

bool ShowGridFilterDialog(TStringExGrid* grid, bool direct, std::vector<TRowSnapshot>& snapshot,
                          std::vector<TRowSnapshot>& linkSnapshot, TFilterConditions& conditions);
