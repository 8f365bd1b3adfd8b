#pragma once
// TfrmSalaryTreeQuery: the salary windows over the employee class tree. A hidden pool holds
// every class and employee (0 row number, 1 CodeName, 2 LongName, 3 SelfID, 4 ParentIndexID,
// 5 NodeSum, 6 ParentID, then the window's own columns); the grid shows one class's rows or, in
// list mode, every employee, and walks the classes with a memory of six levels: double-click or
// Enter on a class row goes down, Esc goes up, a node of the tree view shows its children,
// "列表"/"标准" switches the list mode.
#include "forms/BaseQueryForm.h"

#include <array>

class TfrmSalaryTreeQuery : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmSalaryTreeQuery(QWidget* parent = nullptr);

    TStringExGrid* PoolGrid;
    QString ClassID = QStringLiteral("00000");
    bool ListMode = false;
    // Typed changes not saved yet: closing asks whether to save them.
    bool Modified = false;
    int Level = 0;
    std::array<int, 6> LevelRow{};
    std::array<int, 6> LevelTop{};

    // The rows of `classId` (every employee in list mode): number (with " ↓" for a class), the
    // window's cells, and the link columns 1 SelfID, 2 pool row, 3 NodeSum.
    void ShowClassRows(const QString& classId, bool listMode);
    void GoUpClass();
    // The pool row of a grid row; 0 for none.
    int PoolRow(int row) const;
    bool IsEmployeeRow(int row) const;
    void OpenRow() override;
    void ClassUp() override;

protected:
    // The window's cells of grid row `row` from pool row `poolRow`.
    virtual void FillShownRow(int row, int poolRow) = 0;
    // Saves the typed changes quietly, when the question at closing is answered 是.
    virtual void SaveOnClose() {}
    void closeEvent(QCloseEvent* e) override;
    void openClass(int row);
    // Set while the window refills or moves its own current row.
    bool m_refilling = false;
};
