#pragma once
// The department tables: one row per account of a subtree, one column per department the
// operator may see, the money booked on each in a period, rolled up the account tree with row
// totals. TfrmQueryDepartmentFareDetail (部门费用明细表) takes the expense accounts,
// TfrmQueryDeptManageList (部门经营情况表) two account roots and their difference as profit.
#include "forms/BaseQueryForm.h"

class TfrmQueryDeptTable : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    TfrmQueryDeptTable(bool operations, QWidget* parent = nullptr);

    const bool Operations;
    QString RootA, RootB, CompanyID;
    TClientDataSet Accounts, Departments, Amounts;
    // The table as last filled: rows 0..A+2, columns 0..D+5.
    QList<QStringList> Table;

    // Builds the table from the server's rows and copies it into the grid; false (message shown)
    // when there is no account or no department.
    bool FillTable();
    bool AskRange();
    void RefreshMessage() override;
};

class TfrmQueryDepartmentFareDetail : public TfrmQueryDeptTable {
    Q_OBJECT
public:
    explicit TfrmQueryDepartmentFareDetail(QWidget* parent = nullptr);
};

class TfrmQueryDeptManageList : public TfrmQueryDeptTable {
    Q_OBJECT
public:
    explicit TfrmQueryDeptManageList(QWidget* parent = nullptr);
};

TfrmQueryDepartmentFareDetail* ShowDepartmentFareDetail(int rightNo, const QString& focusDepartment);
TfrmQueryDeptManageList* ShowDeptManageList(const QString& rootA, const QString& rootB, const QString& title, const QString& companyId);
