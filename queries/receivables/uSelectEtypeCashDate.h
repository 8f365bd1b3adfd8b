#pragma once
// TfrmSelectEtypeCashDate (选择): which family of bills the employee cash statistics count.
#include <QtWidgets/QDialog>

class QPushButton;
class QRadioButton;

class TfrmSelectEtypeCashDate : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSelectEtypeCashDate(QWidget* parent = nullptr);
    QRadioButton* rbSales;
    QRadioButton* rbRetail;
    QPushButton* btnOK;
    QPushButton* btnCancel;
};

// 1 sales, sales returns and receipts; 2 retail bills and their returns. False for 退出.
bool AskCashBillFamily(int& family);
