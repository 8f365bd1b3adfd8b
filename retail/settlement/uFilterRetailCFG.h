#pragma once
// TfrmFilterRetailCFG, "零售单过账选项": how the retail bills are settled into sales bills, kept
// per workstation in the client ini whether the dialog ends with OK or Cancel.
#include "forms/BaseForm.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QRadioButton;
class QButtonGroup;

class TfrmFilterRetailCFG : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TfrmFilterRetailCFG(QWidget* parent = nullptr);

    QButtonGroup *rgDateMode = nullptr, *rgStockMode = nullptr, *rgByOperator = nullptr, *rgSaveMode = nullptr;
    QDateEdit* dtpBillDate = nullptr;
    QLabel* lblTransMode = nullptr;
    QComboBox* cbxTransMode = nullptr;
    QWidget* pnlStockMode = nullptr;

    int DateMode() const;
    int StockMode() const;
    int TransMode() const;
    int MergeMode() const;
    int SaveMode() const;
    QString SetDate() const; // "YYYY-MM-DD"

protected:
    void done(int result) override;

private:
    void refreshEnabled();
};
