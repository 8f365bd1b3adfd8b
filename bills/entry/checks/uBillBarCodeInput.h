#pragma once
// The barcode entry box of a bill window (条码录入框): codes scanned or typed one after another,
// each looked up by fuzzy search, barcode or UDI code and handed to the bill as a line; an
// optional second scan carries the serial number of the goods just found.
#include "core/lookup/BaseRecord.h"

#include <QtWidgets/QDialog>

#include <functional>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TExEdit;
class TfrmBaseBillForm;

class TfrmBillBarCodeInput : public QDialog {
    Q_OBJECT
public:
    enum TCodeType { ctFuzzy = 0, ctBarCode = 1, ctUdi = 2 };

    TfrmBillBarCodeInput(TfrmBaseBillForm* form, int billType);

    TExEdit* edtQuantity = nullptr;
    QCheckBox* cbxLock = nullptr;
    QButtonGroup* rgCodeType = nullptr;
    QLineEdit* edtBarCode = nullptr;
    QLabel* lblBarCode = nullptr;
    QPushButton* sbWareSerial = nullptr;

    int CodeType() const;
    void SetCodeType(int type);
    bool WaitingForSerial() const { return waitingSerial_; }

    // Enter in the code box.
    void SubmitCode();
    // F4 or 序列号(F4): the text as a serial number of goods in stock.
    void sbWareSerialClick();

    void done(int result) override;

    // Plays a sound file of the program folder asynchronously.
    static std::function<void(const QString& file)>& SoundPlayer();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool findGoods(const QString& code);
    void waitForGoods();
    void notFound(bool sound);
    double quantity() const;

    TfrmBaseBillForm* form_;
    int billType_;
    bool waitingSerial_ = false;
    ycb::TBaseArray found_;
};

void ShowBillBarCodeInput(TfrmBaseBillForm* form, int billType);
