#pragma once
// TfrmEditConditionInput (条件录入): the conditions of the serial number query for its modes 1
// (stock serials), 2 (tracking) and 5 (supervision codes).
#include "forms/BaseEditForm.h"

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QPushButton;
class TExEdit;
class TRecordPicker;

struct TConditionInfo {
    QString StockID, StockName, WareID, WareName, ClientID, ClientName, PersonID, PersonName;
    QString SerialNo, StartDate, EndDate;
    int OpeningFlag = 0, RedFlag = 0, InFlag = 0, OutFlag = 0;
    bool Confirmed = false;
};

class TfrmEditConditionInput : public TfrmBaseEditForm {
    Q_OBJECT
public:
    explicit TfrmEditConditionInput(QWidget* parent = nullptr);

    QGroupBox *GB_Stock, *GB_Track;
    TExEdit *tx_Stock, *tx_ware, *tx_StockT, *tx_WareT, *tx_ClientT, *tx_OperatorT, *tx_SerialNoT;
    QLabel* Label7;
    QDateEdit *DT_Start, *DT_End;
    QCheckBox *cbIn, *cbOut, *cbOpening, *cbRed; // the items of CLB_BillType
    QPushButton *btnOK, *btnExit;
    TRecordPicker *StockPick, *WarePick, *StockPickT, *WarePickT, *ClientPickT, *PersonPickT;

    void Setup(int mode, const TConditionInfo& info);
    void Read(TConditionInfo& info) const;

private:
    int m_mode = 1;
};

// Asks the conditions for `mode`; `info` comes back with the dialog's values and Confirmed set
// to whether 确定 closed it.
void AskSerialNoCondition(int mode, TConditionInfo& info);
