#pragma once
// TfrmEditAfterSaleService: the after-sale service record ("S"), the sheet of a machine brought
// in for repair, from intake through repair and charges to its collection; saved through 1280.
#include "bills/service/ServicePickers.h"
#include "forms/BaseEditForm.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class TClientDataSet;
class TPrintButton;

class TfrmEditAfterSaleService : public TfrmBaseEditForm {
    Q_OBJECT
public:
    explicit TfrmEditAfterSaleService(QWidget* parent = nullptr);

    int Mode = 1;
    bool Saved = false;
    qint64 IndexID = 0;

    QLineEdit *edtNumber, *edtSender, *edtSenderTel, *edtClientName, *edtClientTel, *edtWare, *edtWareType, *edtSerialNo;
    QLineEdit *edtTroubleDescribe, *edtReparieDevice, *edtAddDescribe, *edtOwner, *edtOwnerTel, *edtReceiver;
    QLineEdit *edtCheckResult, *edtNewSerialNo, *edtRepaireList, *edtRepairer, *edtChangeDevice;
    QLineEdit *edtMaterialMoney, *edtManuallyMoney, *edtSumTo, *edtUser3, *edtMemo1;
    QLineEdit *edtGetRemark, *edtUser4, *edtMemo2, *edtGetMoney;
    QComboBox *cbxMachineStatus, *cbxGetMethod;
    QDateEdit *dtpSendDate, *dtpBuyDate, *dtpRepairDate, *dtpGetDate;
    QCheckBox *cbxServiceType1, *cbxServiceType2, *cbxServiceType3, *cbxServiceType4;
    QLabel* lbl_Comment;
    QPushButton *Ok_Button, *Cancel_Button;
    TPrintButton* PrintButton;
    ycb::service::TRecordPicker *SenderPicker, *OwnerPicker, *WarePicker, *ReceiverPicker, *RepairerPicker, *User3Picker, *User4Picker;

    // The number proposed for a new record and the machine states and collection methods of the
    // records before.
    void Prepare();
    void LoadRecord(TClientDataSet& records);
    void edtMaterialMoneyExit();
    void Ok_ButtonClick();
};

// Mode 1 new, 2 edit (the dataset on the record); true after a successful save.
bool EditAfterSaleRecord(int mode, TClientDataSet& records);
