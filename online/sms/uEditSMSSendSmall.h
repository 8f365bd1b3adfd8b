#pragma once
// TfrmEditSMSSendSmall (手机短信发送窗口): composes a text for one partner or employee (from a
// bill or query window, with cells of the grid's current row and the bill's header fields), or
// for the phone numbers of a list's rows, with ten stored templates per window and message mode,
// and sends it as SMS or as an internal message. SendMemberCardSms opens it prefilled with the
// notice of a member-card transaction.
#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtWidgets/QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class TStringExGrid;

namespace ycb::sms {

class TfrmEditSMSSendSmall : public QDialog {
    Q_OBJECT
public:
    explicit TfrmEditSMSSendSmall(QWidget* parent = nullptr);

    QLabel *lblClient, *lblPerson, *lblMovePhone, *lblColumns;
    QLineEdit *edtClient, *edtPerson, *edtMovePhone;
    QPushButton *btnClient, *btnPerson;
    QPlainTextEdit* mMessage;
    QComboBox *cbxColumn1, *cbxColumn2, *cbxColumn3, *cbxColumn4, *cbxGetBillMaster, *cbxSendCount;
    QLabel* lblVipHint;
    QRadioButton *rbSms, *rbInternal; // rgMsgMode: 0 手机短信, 1 内网消息
    QComboBox* cbxNumber;
    QLabel* Animate1; // shown while a group send runs
    QPushButton *btnSend, *btnCancel, *btnSave;

    // 1 one recipient, 2 the rows of the grid.
    int Mode = 1;
    TStringExGrid* Grid = nullptr;
    // The calling bill window's header fields: caption, value; the last one is "操作员".
    QList<QPair<QString, QString>> BillHeader;
    // The ini key prefix of the templates (the caller's caption, or the member-card notice's).
    QString TemplatePrefix;
    // Stands for a missing template.
    QString DefaultMessage;
    // The employee who gets an internal message.
    QString PersonID;
    bool Sent = false;

    int MessageMode() const;
    QString TemplateKey(int number) const;
    void LoadTemplate(int number);
    void SaveTemplate();
    void SendClick();
    // The column pickers: the grid's header captions from column 1; the header-field picker.
    void FillColumnPickers();
    void SetupGroupLayout();
    // Restores the message mode saved for the prefix.
    void RestoreMessageMode();

private:
    void columnChosen();
    void billFieldChosen();
    void messageModeChosen();
    void pickClient();
    void pickPerson();
    void sendSingle(const QString& text);
    void sendGroup(const QString& text);
    void sendInternal(const QString& text);
};

// The header fields of a bill window as the compose window offers them: each shown data control
// with a caption (a check box's own, else the label just left of it), then "操作员".
QList<QPair<QString, QString>> BuildBillHeaderFields(QWidget* billWindow, const QString& userName);

// The member-card notice of an event (1 consumption, 2 top-up, 3 withdrawal, 4 issue, 5 recycle,
// 6 points added, 7 points taken) as the card and the amounts give it; `tail` is appended.
struct TMemberCardData {
    QString cardNo, holderName, holderTel;
    double balance = 0, integralSumTo = 0, integralSumValue = 0;
};
QString MemberCardEventName(int payKind, int event);
QString BuildMemberCardSmsText(int payKind, int event, const TMemberCardData& card, const QString& time,
                               double pointsAmount, double amount, double giftAmount, const QString& tail);

} // namespace ycb::sms

// From a bill or query window: one recipient; `billWindow` may be null, `partnerId` empty. True
// when a send was made, whatever its outcome.
bool ShowSmsSend(QWidget* billWindow, TStringExGrid* grid, const QString& partnerId);
// From a list: the phone numbers of its selected or all rows. True when a send was made.
bool ShowGroupSmsSend(TStringExGrid* grid);

// False when option 159 is off or the card cannot be read; otherwise true when a send was made.
bool SendMemberCardSms(int payKind, const QString& cardId, int event, double pointsAmount, double amount,
                       double giftAmount);
