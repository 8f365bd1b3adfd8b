#pragma once
// 外设参数设置: the customer display, receipt printer and cash drawer sections of the client ini.
#include <QtWidgets/QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TfrmEditPosParamSet : public QDialog {
    Q_OBJECT
public:
    explicit TfrmEditPosParamSet(QWidget* parent = nullptr);

    QComboBox *cmbLedPort, *cmbLedType, *cmbLineParity;
    QLineEdit* edtLedBaud;
    QCheckBox* chbNoLed;
    QComboBox *cmbPrinterPort, *cmbPrinterType, *cmbPrintParity;
    QLineEdit* edtPrinterBaud;
    QCheckBox* chbNoPrinter;
    QComboBox *cmbCashBoxPort, *cmbCashBoxType;
    QPushButton *btOk, *btCancel;
    QLabel *lblLedBaud, *lblLedParity, *lblPrinterBaud, *lblPrinterParity;

    void InitData();
    void cmbLedPortChange();
    void cmbPrinterPortChange();
    void chbNoLedClick();
    void chbNoPrinterClick();
    void SetCmbCashBox();
    void btOkClick();
    void btCancelClick();
};

// Shows the dialog; 1 whatever the user chose, 0 when an error ended it.
int ShowPosParamSetDialog();
