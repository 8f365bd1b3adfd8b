#pragma once
// The repair-order filter "请输入查询条件：": owner, reception clerk, plate, VIN, own and order
// number, car progress, order step, service and repair type and the in-workshop period, kept in
// a TFilterRecord_QX for the order query and the workshop board.
#include "forms/BaseForm.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class TExComboBox;

struct TFilterRecord_QX {
    int BillType = 0;
    int CarID = 0;
    QString ClientID, PersonID, FromDate, ToDate, VINNumber, RegisterNo, BillNumber, OwnNumber, RepairStep;
    int BillStep = 0;
    QString ServiceType, RepairType;
};

class TFnostrum_QX : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TFnostrum_QX(QWidget* parent = nullptr);

    QLineEdit *edtClient, *edtPerson, *edtRegisterNo, *edtVinNumber, *edtOwnNumber, *edtBillNumber;
    QComboBox *cbRepairStep, *cbServiceType, *cbRepairType;
    TExComboBox* cbBillStep;
    QDateEdit *dtpFrom, *dtpTo;
    QPushButton *btnOk, *btnCancel;
    QString ClientID, PersonID;
    int BillType = 0;

    // 车主 ('B') and 接车员 ('E') through the standard picker.
    void PickClient();
    void PickPerson();
    // The confirmed values into `filter`.
    void StoreInto(TFilterRecord_QX& filter) const;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
};

// True when confirmed; the filter is unchanged otherwise.
bool ShowRepairBillFilter(TFilterRecord_QX& filter, bool stepEditable);
