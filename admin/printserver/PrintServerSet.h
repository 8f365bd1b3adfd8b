#pragma once
// The automatic print server (自动打印服务器): its settings dialog also holds the 10-second timer
// that looks for unprinted bills of the chosen types and prints each through the bill windows.
// The form is created once and stays, hidden, for the rest of the run.
#include "forms/BaseEditForm.h"

#include <memory>

class QCheckBox;
class QGroupBox;
class QListWidget;
class QPushButton;
class QRadioButton;
class TClientDataSet;

class TfrmEditPrintServerSet : public TfrmBaseEditForm {
    Q_OBJECT
public:
    explicit TfrmEditPrintServerSet(QWidget* parent = nullptr);
    ~TfrmEditPrintServerSet() override;

    QListWidget* clbBillTypeList;
    QPushButton* SpeedButton1; // 全选
    QPushButton* SpeedButton2; // 全消
    QCheckBox* cbxStartPrintServer;
    QGroupBox* rgpPhoneBill;   // 所有系统, 电脑制单, 手机制单
    QGroupBox* rgpDraftBill;   // 所有单据, 过账单据, 草稿单据
    QPushButton* btnOK;
    QPushButton* btnCancel;
    QTimer* TimerAutoPrint;

    void FormCreate() override;
    void LoadBillTypes();
    // The controls from the saved settings (the bill types loaded first).
    void ReadSettings();
    void btnOKClick();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void TimerAutoPrintTimer();

    int phoneBillIndex() const;
    int draftBillIndex() const;
    void setPhoneBillIndex(int index);
    void setDraftBillIndex(int index);

private:
    std::unique_ptr<TClientDataSet> m_dataSet; // DataSetSQL on QueryProvider2
};

// Creates the form once; false: -1 at once (its timer runs as its settings say). True: shows the
// settings modally; -1 unless closed with 确定, else 0 printing on, 1 off.
int ShowPrintServerSetup(bool show);
// The form once created (tests drive its timer through it); null before.
TfrmEditPrintServerSet* PrintServerForm();
// The main window's print-server picture and login order reach the settings through this.
void InstallPrintServer();
// Ends the form (the program or a test is finishing).
void UninstallPrintServer();
