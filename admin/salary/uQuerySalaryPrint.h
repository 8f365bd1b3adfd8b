#pragma once
// TfrmQuerySalaryPrint: saved salaries for printing and export: kind 1 the month's salary strips
// (打印工资条), kind 2 the payment sheet of a range of months (工资发放表), both per employee under
// the class tree with class sums; kind 3 the summary per department (工资汇总表).
#include "admin/salary/SalaryTree.h"

class QComboBox;
class QLabel;

class TfrmQuerySalaryPrint : public TfrmSalaryTreeQuery {
    Q_OBJECT
public:
    explicit TfrmQuerySalaryPrint(int kind, QWidget* parent = nullptr);

    const int Kind;
    QString Year, Month, EndYear, EndMonth;
    QLabel* lblShowType = nullptr;
    QComboBox* cbxShowType = nullptr; // 显示所有员工, 显示在职员工, 显示离职员工

    void BuildColumns();
    void LoadSalaries();

protected:
    void FillShownRow(int row, int poolRow) override;

private:
    int m_columns = 0;
};

// After the month dialog (one month for kind 1, a range for kinds 2 and 3); nothing opens when
// it is cancelled.
bool ShowSalaryPrint(int rightNo, int kind);
