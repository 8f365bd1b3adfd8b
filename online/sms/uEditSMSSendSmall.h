#pragma once
// TfrmEditSMSSendSmall (手机短信发送窗口): composes one SMS to a partner's mobile number, with
// ten stored templates per window, and sends it. SendMemberCardSms opens it prefilled with the
// notice of a member-card transaction.
#include <QtWidgets/QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace ycb::sms {

class TfrmEditSMSSendSmall : public QDialog {
    Q_OBJECT
public:
    explicit TfrmEditSMSSendSmall(QWidget* parent = nullptr);

    QLineEdit *edtClient, *edtMovePhone;
    QPlainTextEdit* mMessage;
    QLabel* lblVipHint;
    QComboBox* cbxNumber;
    QPushButton *btnSend, *btnCancel, *btnSave;

    // The ini key prefix of the templates (the caller's caption, or the member-card notice's).
    QString TemplatePrefix;
    // Stands for a missing template.
    QString DefaultMessage;
    bool Sent = false;

    QString TemplateKey(int number) const;
    void LoadTemplate(int number);
    void SaveTemplate();
    void SendClick();
};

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

// False when option 159 is off or the card cannot be read; otherwise true when a send was made.
bool SendMemberCardSms(int payKind, const QString& cardId, int event, double pointsAmount, double amount,
                       double giftAmount);
