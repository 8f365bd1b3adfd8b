#pragma once
// The choice box shown when a changed bill is closed: post or save, save as draft, discard and
// leave, or cancel.
#include <QtWidgets/QDialog>

class QLabel;
class QPushButton;

class TfrmBillMessageBox : public QDialog {
    Q_OBJECT
public:
    explicit TfrmBillMessageBox(QChar mode, QWidget* parent = nullptr);

    QLabel* Label1;
    QPushButton* bbSaveBill;
    QPushButton* bbSaveDraft;
    QPushButton* bbExit;
    QPushButton* bbCancel;
    // 0 cancelled, 1 save or post, 2 save as draft, 3 discard and leave.
    int Choice() const { return m_choice; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    int m_choice = 0;
};

// Mode 'O' orders, 'Z' vouchers, 'E' order execution, any other letter bills.
int AskBillSaveAction(QChar mode);
