#pragma once
// TfrmPopupSystemMessage: an unread system message of a person in a small window at the bottom
// right of the desktop: sender, time, up to five labelled lines and the bill it is about. It
// closes by itself after ten seconds and marks the message read when it closes.
#include "forms/BaseForm.h"
#include "core/server/ClientDataSet.h"

#include <functional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;

class TfrmPopupSystemMessage : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TfrmPopupSystemMessage(QWidget* parent = nullptr);

    QLineEdit* edtSoPersonName;
    QLineEdit* edtSendDateTime;
    QPlainTextEdit* mMsgContent;
    QPushButton* bbShowBill;
    QPushButton* bbExit;
    QTimer* TimerClose;
    TClientDataSet QueryDataSet; // QueryProvider

    QString PersonID;
    int IndexID = 0;
    int BillID = 0;
    int BillType = 0;

    void FormCreate() override;
    void FormShow() override;
    void LoadSystemMessage();
    void TimerCloseTimer();
    void bbExitClick();
    void bbShowBillClick();

protected:
    void closeEvent(QCloseEvent* event) override;
};

// True when `personId` has an unread message (the server then has it prepared).
bool HasSystemMessage(const QString& personId);
// Shows the person's oldest unread message, when there is one; returns the window (it frees
// itself when it closes) or null.
TfrmPopupSystemMessage* ShowSystemMessagePopup(const QString& personId);

// Opens a bill for the pop-up: (client, bill type, bill ID, flag, action letter, second action
// letter). The bill windows install it; without one the button does nothing.
using TPopupBillOpener = std::function<void(QObject*, int, int, int, QChar, QChar)>;
void SetPopupBillOpener(TPopupBillOpener opener);
