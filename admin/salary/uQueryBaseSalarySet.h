#pragma once
// 基本工资录入: the employees on duty under the employee class tree with their personal data, and
// each one's base salary typed into the last column; saved employee by employee (1295).
#include "admin/salary/SalaryTree.h"

class TfrmQueryBaseSalarySet : public TfrmSalaryTreeQuery {
    Q_OBJECT
public:
    explicit TfrmQueryBaseSalarySet(QWidget* parent = nullptr);

    void LoadBaseSalaries();
    // Leaves the current cell for (col, row): a typed base salary goes into the pool.
    void LeaveCell(int col, int row);
    bool SaveBaseSalaries(bool pressed = true);

protected:
    void FillShownRow(int row, int poolRow) override;
    void SaveOnClose() override { SaveBaseSalaries(false); }
    void closeEvent(QCloseEvent* e) override;
};

bool ShowBaseSalarySet(int rightNo);
