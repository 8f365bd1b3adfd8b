#pragma once
// TfrmQueryPersonnelReceiveDetail (职员回款详情): the partners one employee collected money from
// in a period, with the amounts; a row opens the employee collections ledger of that partner.
#include "forms/BaseQueryForm.h"

class QLabel;

class TfrmQueryPersonnelReceiveDetail : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmQueryPersonnelReceiveDetail(QWidget* parent = nullptr);

    QString EmployeeID, DateFrom, DateTo, CompanyID;
    QLabel* LB_Recorder;

    bool LoadData() override;
    void RefreshMessage() override;
    void tbDetailClick();
};

TfrmQueryPersonnelReceiveDetail* ShowPersonnelReceiveDetail(int rightNo, const QString& employeeId, const QString& dateFrom,
                                                            const QString& dateTo, const QString& companyId);
