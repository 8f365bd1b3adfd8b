#pragma once
// TfrmQueryInvoiceDetail (委托代销查询明细 / 受托收货查询明细): the consignment bill lines behind one
// goods or class of the settlement statistics; reversed bills in red and filtered out on request.
#include "forms/BaseQueryForm.h"

class QComboBox;

class TfrmQueryInvoiceDetail : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmQueryInvoiceDetail(QWidget* parent = nullptr);

    QString BeginDate, EndDate, PartnerID, EmployeeID, Code, WareID, CompanyID;
    int Mode = 1;
    bool SeesCost = false;
    QComboBox* ComboBoxSet;

    void SetupColumns();
    bool LoadLines();
    void FillLines();
    void RefreshMessage() override;
    void ComboBoxSetChange();
    void tbEditClick();
};

bool ShowConsignmentDetail(const QString& startDate, const QString& endDate, const QString& partnerId, const QString& employeeId,
                           const QString& code, const QString& wareId, int mode, const QString& companyId);
