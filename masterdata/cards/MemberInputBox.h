#pragma once
// The box in which a member card number, a stored-value card number or a permission password
// is typed or swiped; on OK it checks the card the caller asks for.
#include "forms/EditInputBox.h"

class QPushButton;

namespace ycb::members {

class TfrmEditInputBox_Member : public TfrmEditInputBox {
    Q_OBJECT
public:
    // mode: 1 OK only, 2 the text as typed, 3 a masked password, 4 card entry, 5 digits and ".";
    // cardKind: 0 a member card that exists, 1 a stored-value card, other values no check.
    TfrmEditInputBox_Member(int mode, int cardKind, const QString& caption, const QString& prompt, const QString& text,
                            QWidget* parent = nullptr);

    QPushButton* bbTelToNo;
    QPushButton* bbCarIDToNo;
    QPushButton* bbGetIdentity;

    bool Confirmed() const { return m_confirmed; }
    // The card number or password handed back; empty until OK passed.
    QString TakenText() const { return m_taken; }

    // OK: takes and checks the input; a failed check keeps the box open.
    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool checkInput();
    void holderToNumber();
    void carToNumber();

    int m_mode, m_cardKind;
    bool m_noKeyboard = false;
    bool m_confirmed = false;
    QString m_taken;
};

// Shows the box modally; true when confirmed, with `text` the taken card number or password.
bool ShowMemberInputBox(int mode, int cardKind, const QString& caption, const QString& prompt, QString& text);

} // namespace ycb::members
