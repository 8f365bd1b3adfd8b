#pragma once
// 用户配置: company information, the system parameters, the costing method and the numbered
// options of the account set, written on 确定(&Y) and read back into the client caches.
#include "forms/BaseForm.h"

#include <array>
#include <initializer_list>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QTabWidget;
class QTableWidget;
class TClientDataSet;

class TfrmSystemConfig : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TfrmSystemConfig(QWidget* parent = nullptr);
    ~TfrmSystemConfig() override;

    QTabWidget* ConBook;
    QWidget* tsCompany;
    QWidget* tsSystem;
    QWidget* tsDecimal;
    std::array<QTableWidget*, 3> OptionGrids{}; // Input_Grid, Query_Grid, Other_Grid (Tag 1..3)
    QTableWidget* SetupIDGrid;
    QPushButton* OK_Button;
    QPushButton* Close_Button;
    // Company page: one edit per company key (CO_CorpType is the combo).
    QList<QLineEdit*> CompanyEdits;
    QComboBox* CorpType_Box;
    // System page.
    QLineEdit* edtNetworkID;
    QLineEdit* edtBarCutRight;
    QLineEdit* edtBillRowCount;
    QComboBox* cbxMemoGridRowCount;
    QComboBox* CostMode_Box;
    QGroupBox* gbxGridInputMode;
    QComboBox* cbxGridInputMode;
    QComboBox* cbxSizeHeaderMode;
    // Pickers: the shown name in the edit, the chosen ID kept apart.
    QLineEdit* MenKtypeEdit;
    QLineEdit* edtCenter;
    QString MenStockID;
    QString CenterID;
    void MenKtypeEditButtonClick();
    void edtCenterButtonClick();
    QLineEdit* edtPhoneClientClass;
    QString PhoneCreateClientID;
    void edtPhoneClientClassButtonClick();
    // Payment page: the accounts the two payments post to.
    QLineEdit* edtAliBaAccount;
    QLineEdit* edtWeiXinAccount;
    QString AliBaAccountID;
    QString WeiXinAccountID;
    void edtAliBaAccountButtonClick();
    void edtWeiXinAccountButtonClick();
    QPushButton* Button1; // 微信支付测试
    QPushButton* Button2; // 支付宝支付测试
    void Button1Click();
    void Button2Click();
    // Decimals page: quantity, price, amount, discount, tax, each edit with its up-down.
    std::array<QLineEdit*, 5> DecimalEdits{};
    std::array<QSpinBox*, 5> DecimalUpDowns{};
    void UpDownClick(int index);
    std::array<QCheckBox*, 3> FixDecimalBoxes{};
    QButtonGroup* rgpBillRasureMode;
    QButtonGroup* rgpTareRasureMode;
    // Trade page: 通用行业, 科技行业, 钢材行业.
    QWidget* tsVocation;
    QButtonGroup* rgpVocation;
    QStackedWidget* PnlMemos; // PnlMemo0..PnlMemo3, the one of the chosen kind in front

    virtual void SetupGrids();
    virtual void LoadOptionGrids();
    virtual bool LoadSettings();
    virtual bool SaveSettings();
    virtual void Execute();

    void OK_ButtonClick();
    void Close_ButtonClick();
    // Double click or Enter on a row of an option grid.
    void ToggleOption(QTableWidget* grid, int row);
    // The options as the save would send them (1..300, index 0 unused).
    std::array<int, 301> OptionValues() const;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    TClientDataSet* m_options; // the option rows LoadSettings prepared
    // What the picker edits show for their IDs.
    QString m_menStockName, m_centerName, m_phoneClassName, m_aliBaAccountName, m_weiXinAccountName;
    void pickPayAccount(QString& id, QString& shown, QLineEdit* edit);
    int m_loadedVocation = 0;
    bool m_booksOpen = false;  // the costing and position set-up is fixed once the books are open
    bool checkField(QLineEdit* edit, int low, int high, bool blankPasses, const QString& message);
    void writeCompany();
    void writeParams();
    void writeFieldsNow(std::initializer_list<const char*> keys);
    bool m_gridLayoutChanged = false; // a column of an option grid was resized by hand
};

void ShowSystemConfig();
