#pragma once
// The link to the accounting package 澄鉴账, whose chart lives in the same database: each account
// of this system mapped to a package account (设置会计科目对应关系, with the interface switch), and
// per bill type and business account the package account and direction (单据财务科目设置).
#include "forms/BaseQueryForm.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;

class TfrmQueryFinancePortSetup : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmQueryFinancePortSetup(QWidget* parent = nullptr);

    QString Kind;
    QCheckBox* cbxStartCW;

    void SetupQueryGrid() override;
    bool LoadData() override;
    void RefreshMessage() override;
    void tbEditClick();
    void tbDelClick();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void writeMapping(const QString& packageId);
};

class TfrmQueryAccountLinkOpposite : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmQueryAccountLinkOpposite(QWidget* parent = nullptr);

    static constexpr int linkBillType = 19, linkAccount = 20, linkPackage = 21;
    int ChosenID = 0;
    int ChosenLevel = 0;

    void DefineColumns() override;
    bool LoadData() override;
    void AfterFillRow(int row, const QString& unitName, double rate) override;
    void AfterFillGrid() override;
    void ApplyGridFilter() override;
    void tbAddClick();
    void tbEditClick();
    void tbDelClick();
    void UpdateButtons();

private:
    bool readOnly() const;
};

class TfrmEditAccountLinkOpposite : public QDialog {
    Q_OBJECT
public:
    explicit TfrmEditAccountLinkOpposite(QWidget* parent = nullptr);

    QLineEdit *BillTypeEdit, *AccountEdit, *CWAccountEdit;
    QComboBox* DirectionCmb;
    QPushButton *bbSave, *bbCancel;
    QChar Mode = QLatin1Char('A');
    QString BillType, AccountID, CWAccountID;
    int IndexID = 0;
    bool Saved = false;

    void PickClick(int tag);
    void bbSaveClick();
};

// 设置会计科目对应关系 (kind "B").
TfrmQueryFinancePortSetup* ShowFinancePortSetup(const QString& kind);
// 单据财务科目设置; null when the package is not installed.
TfrmQueryAccountLinkOpposite* ShowBillAccountLink(int rightNo);
// The edit dialog over the list's dataset (the mapping of `indexId` when modifying); true when saved.
bool EditBillAccountLink(QChar mode, int indexId, TClientDataSet& dataSet);
