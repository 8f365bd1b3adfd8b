#pragma once
// TfrmQueryPersonnelPayDetail (职员应收款详情): the partners whose receivables one employee
// carries in a period, with their phones and amounts.
#include "forms/BaseQueryForm.h"

class TfrmQueryPersonnelPayDetail : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmQueryPersonnelPayDetail(QWidget* parent = nullptr);

    QString EmployeeID, EmployeeName, CompanyID, DateFrom, DateTo;

    // Asks the period and loads; false (the window closed) when cancelled or refused.
    bool AskAndLoad();
    bool LoadData() override;
    void RefreshMessage() override;
    void ClassUp() override;
};

TfrmQueryPersonnelPayDetail* ShowPersonnelPayDetail(int rightNo, const QString& employeeId, const QString& employeeName,
                                                    const QString& companyId);
