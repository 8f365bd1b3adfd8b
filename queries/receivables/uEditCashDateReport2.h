#pragma once
// TfrmEditCashDateReport2 (请录入调整金额): the receivable and payable adjustments of one money
// account in the cash and bank daily report.
#include <QtWidgets/QDialog>

class QLineEdit;
class QPushButton;

class TfrmEditCashDateReport2 : public QDialog {
    Q_OBJECT
public:
    explicit TfrmEditCashDateReport2(QWidget* parent = nullptr);

    QLineEdit* Ar_Edit;
    QLineEdit* Ap_Edit;
    QPushButton* OkAction;
    QPushButton* CloseAction;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Shows both values rounded as amounts; 确定 writes the typed values back and answers true.
bool EditCashAdjustments(double& receivableAdjustment, double& payableAdjustment);
