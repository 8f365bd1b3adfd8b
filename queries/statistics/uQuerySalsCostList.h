#pragma once
// TfrmQuerySalsCostList (销售成本统计): the posted sales bills of a period with their sales amount,
// cost, discount and gross profit, narrowed on the server by goods, partner, employee, department
// and warehouse and in the window by bill type; reversed bills in red. A row opens its bill or
// its goods lines (销售成本统计明细账).
#include "forms/BaseQueryForm.h"

#include <QtCore/QList>

class QComboBox;
class QLabel;

class TfrmQuerySalsCostList : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmQuerySalsCostList(QWidget* parent = nullptr);

    QString BeginDate, EndDate;
    QString WareID, ClientID, EmployeeID, DepartmentID, StockID, StockID2;
    int BillTypeFilter = 0;
    QList<int> BillTypes; // parallel to cbBillType

    QLabel* Label2;
    QComboBox* cbBillType;
    QLabel *lab_dw, *lab_zy, *lab_ck, *lab_sp;

    void DefineColumns() override;
    bool AskQueryCondition() override;
    bool LoadData() override;
    void ApplyGridFilter() override;
    void AfterFillRow(int row, const QString& unitName, double rate) override;
    void AfterFetchWholeList(const wire::RowSet& rows, int from) override;
    void AfterFillGrid() override;
    void markRow(int row, double profit, bool reversed);
    void RefreshMessage() override;
    // Asks the server only when the rows are not held yet; false when it failed.
    bool Load();
    bool ShowFilterNames();
    void cbBillTypeChange();
    void tbQueryClick();
    void tbDetailClick();
    void tbEditClick();

private:
    bool askFilter();
    void loadFailed();
    bool rowBill(int& billType, int& billId) const;
};

// A refused period or filter closes the window and answers null.
TfrmQuerySalsCostList* ShowSaleCostStat(int rightNo, const QString& focusId);
