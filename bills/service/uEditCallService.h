#pragma once
// TfrmEditCallService: a complaint feedback record ("C"); TfrmEditTestBug: a product problem
// record ("B"), the same dialog without the client, quantity, purchase, serial, opinion and
// satisfaction and with a required record time. Both save through 1283 and can be filled from
// an on-site service bill.
#include "bills/service/ServicePickers.h"
#include "forms/BaseEditForm.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TClientDataSet;
class TPrintButton;
class TStringExGrid;

class TfrmEditCallService : public TfrmBaseEditForm {
    Q_OBJECT
public:
    explicit TfrmEditCallService(QWidget* parent = nullptr, QChar kind = QLatin1Char('C'));
    ~TfrmEditCallService() override;

    const QChar Kind;
    int Mode = 1;
    bool Saved = false;
    qint64 IndexID = 0;
    qint64 ServerBillID = 0;

    QLineEdit *edtBillNumber = nullptr, *edtServiceBillID = nullptr, *edtClientName = nullptr;
    QLineEdit *AddressEdit = nullptr, *LinkManEdit = nullptr, *TelEdit = nullptr;
    QLineEdit *edtWareName = nullptr, *StandardEdit = nullptr, *TypeEdit = nullptr, *Qty_Edit = nullptr;
    QLineEdit *edtWareDate = nullptr, *edtWareSerial = nullptr, *edtServiceName = nullptr;
    QPlainTextEdit *memTrouble = nullptr, *memResolvent = nullptr, *memOpinion = nullptr, *memMemo = nullptr;
    QComboBox* cbxApprove = nullptr;
    ycb::service::TCheckedDateTime Answer, Over; // AnswerDate1/AnswerTime1, OverDate1/OverTime1
    QLabel* lblTestMan = nullptr;
    QPushButton *Ok_Button = nullptr, *Cancel_Button = nullptr;
    TPrintButton* PrintButton = nullptr;
    TStringExGrid* StringExGrid1 = nullptr; // handed to the bill picker
    ycb::service::TRecordPicker *ServicePicker = nullptr, *ClientPicker = nullptr, *WarePicker = nullptr;

    bool Complaint() const { return Kind == QLatin1Char('C'); }
    void LoadRecord(TClientDataSet& records);
    // The on-site service bill picker of edtServiceBillID.
    void PickServiceBill();
    void Ok_ButtonClick();

private:
    void fillContact(const QString& partnerId);
};

class TfrmEditTestBug : public TfrmEditCallService {
    Q_OBJECT
public:
    explicit TfrmEditTestBug(QWidget* parent = nullptr) : TfrmEditCallService(parent, QLatin1Char('B')) {}
};

// Mode 1 new, 2 edit (the dataset on the record); true after a successful save.
bool EditComplaintRecord(int mode, TClientDataSet& records);
bool EditProductProblemRecord(int mode, TClientDataSet& records);
