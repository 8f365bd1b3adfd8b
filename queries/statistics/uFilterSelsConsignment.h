#pragma once
// TfrmFilterSelsConsignment (委托代销查询选择 / 受托收货查询选择): the period, partner and handler
// of the consignment settlement statistics.
#include "forms/BaseForm.h"

class QDateEdit;
class QPushButton;
class TExEdit;

class TfrmFilterSelsConsignment : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TfrmFilterSelsConsignment(QWidget* parent = nullptr);

    QDateEdit *StartDate, *EndDate;
    TExEdit *EditClientName, *EditPersonName;
    QPushButton *cmdEnsure, *cmdCancel;
    QString PartnerID, EmployeeID;
    bool Confirmed = false;

    void EditClientNameButtonClick();
    void EditPersonNameButtonClick();
    void cmdEnsureClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* e) override;
    void FormShow() override;
};

// Mode 1 consigned out ("9999900002"), 2 consigned in ("9999900003"). With a preset partner no
// dialog is shown. True with the dates "YYYY-MM-DD", the IDs and the code; false leaves them.
bool SelectConsignmentCondition(QString& startDate, QString& endDate, QString& partnerId, QString& employeeId, QString& code, int mode,
                                const QString& presetPartner, const QString& presetEmployee, const QString& partnerName);
