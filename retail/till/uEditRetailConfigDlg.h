#pragma once
// 零售单配置: every setting of the till in its four stores — the workstation's RetailConfig and
// "Retail"+account-set sections and device sections of the client ini, and the account set's
// parameters and option switches 101 to 130 on the server.
#include "forms/BaseForm.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class TExEdit;

class TfrmEditRetailConfigDlg : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TfrmEditRetailConfigDlg(QWidget* parent = nullptr);

    QTabWidget* PageControl1 = nullptr;
    QListWidget* clbCFG = nullptr;
    TExEdit *edtClient = nullptr, *edtStock = nullptr, *EditA = nullptr, *edtBranch = nullptr;
    QButtonGroup *rgSaveoption = nullptr, *rgpRasureMode = nullptr, *rgpSearchMode = nullptr, *rgSortGroupMode = nullptr,
                 *rdgPrinterType = nullptr;
    QComboBox *cbxRasureDec = nullptr, *cbxDataStandard = nullptr, *cbxLedPort = nullptr, *cbxLedType = nullptr,
              *cbxLineParity = nullptr, *cbxCashBoxPort = nullptr, *cbxPosPrinterPort = nullptr;
    QCheckBox* chkNoLed = nullptr;
    QLineEdit *edtRasureHint = nullptr, *edtBarLength = nullptr, *edtWeightLength = nullptr, *edtTotalLength = nullptr,
              *edtBarEle = nullptr, *edtCheck = nullptr, *edtDecimals = nullptr, *edtPrintDeal = nullptr,
              *edtSumFullZero = nullptr, *edtLedBaud = nullptr, *edtPrice = nullptr, *edtDiscount = nullptr;
    QLabel *lblRasureDec = nullptr, *lblPrinterPort = nullptr;
    QPushButton *OKBtn = nullptr, *CancelBtn = nullptr, *bbPosSetup = nullptr;

    // The chosen defaults' SelfIDs.
    QString ClientID, StockID, AccountID, BranchID;

    void LoadConfig();
    void SaveConfig();
    void PickDefault(int tag);
    // The barcode layout check when one of its fields is left; false put the focus back.
    bool CheckBarLayout(QLineEdit* left);
    void NoLedClick();
    void DataStandardChange(int index);
    void SaveOptionClick(int index);
    void OKBtnClick();
    void bbPosSetupClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int m_lastSaveOption = 0;
    bool m_checking = false;
};

// 修改零售配置 and the till's 零售配置: true when the user saved.
bool ShowRetailConfig();
