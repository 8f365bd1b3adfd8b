/*
 * Asks for a card number or password and hands it back only after OK has accepted it. The
 * constructor turns the general input box into the card variant, with look-ups that replace a
 * phone, identity or plate number in the edit by a card number. OK runs accept, which takes the
 * text as typed in mode 2 and otherwise lets checkInput decide. checkInput fills m_taken; a
 * refusal empties it again and keeps the box open. ShowMemberInputBox wraps this in one modal call
 * and reads the result afterwards.
 */
#include "masterdata/cards/MemberInputBox.h"

#include "masterdata/cards/CardSettings.h"
#include "masterdata/cards/IdentityCard.h"
#include "masterdata/cards/MemberCardData.h"

#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/AppInfo.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "core/server/ClientDataSet.h"
#include "core/util/TextUtils.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QRegularExpressionValidator>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

namespace ycb::members {

namespace {

void sayOnInputBox(const QString& caption, const QString& text)
{
    QString answer;
    ShowMessageForm(caption, text, QStringLiteral("myok"), answer);
}

} // namespace

// The base class gets only modes 1, 2 and 3, so card entry (4) and digits (5) look like plain text
// (2) to it. m_mode keeps the caller's value for the tests in eventFilter and accept.
TfrmEditInputBox_Member::TfrmEditInputBox_Member(int mode, int cardKind, const QString& caption, const QString& prompt,
                                                 const QString& text, QWidget* parent)
    : TfrmEditInputBox(mode == 3 ? 3 : mode == 1 ? 1 : 2, caption, prompt, text, false, parent), m_mode(mode), m_cardKind(cardKind)
{
    setObjectName(QStringLiteral("frmEditInputBox_Member"));
    // The button positions below are absolute and fit this size: the cancel button ends at 324 +
    // 80 = 404 of 420.
    setFixedSize(420, 150);
    Edit1->setObjectName(QStringLiteral("edtContent"));
    Edit1->setToolTip(QStringLiteral("录入电话双击可转卡号"));
    ok_button->setObjectName(QStringLiteral("btnOK"));
    ok_button->setText(QStringLiteral("确认(&Y)"));
    cancel_button->setObjectName(QStringLiteral("btnCancel"));
    cancel_button->setText(QStringLiteral("取消(&C)"));
    ok_button->setGeometry(236, 110, 80, 25);
    cancel_button->setGeometry(324, 110, 80, 25);
    bbTelToNo = new QPushButton(QStringLiteral("电话转卡号(&T)"), this);
    bbTelToNo->setObjectName(QStringLiteral("bbTelToNo"));
    bbTelToNo->setGeometry(16, 72, 110, 25);
    bbCarIDToNo = new QPushButton(QStringLiteral("车牌转卡号(&Z)"), this);
    bbCarIDToNo->setObjectName(QStringLiteral("bbCarIDToNo"));
    bbCarIDToNo->setGeometry(134, 72, 110, 25);
    bbCarIDToNo->setVisible(AppInfo().IndustryCode == QLatin1String("QX"));
    bbGetIdentity = new QPushButton(QStringLiteral("身份证"), this);
    bbGetIdentity->setObjectName(QStringLiteral("bbGetIdentity"));
    bbGetIdentity->setGeometry(252, 72, 80, 25);
    if (mode == 5)
        Edit1->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), Edit1));
    // Takes effect in mode 4 only, where eventFilter then swallows the keys.
    m_noKeyboard = TextToBool(GetSysParam(QStringLiteral("NoInputMemberCardNo"), QStringLiteral("False")));
    // Option 184: numbers come only from the reader or the look-ups.
    const bool locked = SysOption(184);
    Edit1->setEnabled(!locked);
    // The phone look-up goes off together with typing; the plate look-up and the identity card
    // button stay enabled.
    bbTelToNo->setEnabled(!locked);
    Edit1->installEventFilter(this);
    // Drops the connections from Enter to this box, so Enter can't confirm directly; eventFilter
    // moves the focus to the OK button instead.
    disconnect(Edit1, &QLineEdit::returnPressed, this, nullptr);
    connect(bbTelToNo, &QPushButton::clicked, this, &TfrmEditInputBox_Member::holderToNumber);
    connect(bbCarIDToNo, &QPushButton::clicked, this, &TfrmEditInputBox_Member::carToNumber);
    connect(bbGetIdentity, &QPushButton::clicked, this, [this] {
        TIdentityRecord card;
        // Fills in the identity number, not a card number. FindCardNoByHolder also matches
        // identity numbers, so the phone look-up can convert it afterwards.
        if (ReadIdentityCard(1001, card))
            Edit1->setText(card.identityNumber);
    });
}

bool TfrmEditInputBox_Member::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Edit1 && event->type() == QEvent::MouseButtonDblClick) {
        holderToNumber();
        return true;
    }
    if (watched == Edit1 && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Tested before the keyboard lock, so Escape still closes a box that takes no typing.
        if (key->key() == Qt::Key_Escape) {
            reject();
            return true;
        }
        // Enter is swallowed here as well, because this test comes before the one for Enter.
        if (m_noKeyboard && m_mode == 4)
            return true;
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            ok_button->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    return TfrmEditInputBox::eventFilter(watched, event);
}

void TfrmEditInputBox_Member::holderToNumber()
{
    QString cardNo;
    // A blank text or a failed query leaves cardNo empty, so both end in the same message as a
    // holder without a card.
    FindCardNoByHolder(Edit1->text(), cardNo);
    if (cardNo.isEmpty())
        sayOnInputBox(QStringLiteral("提示"), QStringLiteral("会员数据库中没有搜索到此电话或证件号！"));
    else
        Edit1->setText(cardNo);
}

void TfrmEditInputBox_Member::carToNumber()
{
    QString cardNo;
    FindCardNoByCar(Edit1->text(), cardNo);
    if (cardNo.isEmpty())
        sayOnInputBox(QStringLiteral("提示"), QStringLiteral("会员数据库中没有搜索到此车牌号！"));
    else
        Edit1->setText(cardNo);
}

// Works in two stages: first the number is taken from the text or from a swiped track, then
// cardKind decides whether the card must exist. m_taken is set before the second stage, which is
// why accept clears it after a refusal.
bool TfrmEditInputBox_Member::checkInput()
{
    const QString refused = QStringLiteral("不是有效的卡号，请重试!");
    if (!IsMagCardCheckEnabled()) {
        m_taken = Edit1->text().trimmed();
    } else {
        QString cardNo, check, password, rowCheck, cardPassword, issuePassword;
        TClientDataSet ds;
        // The order matters: the split yields the card number with which the stored codes are
        // fetched, and only then can check code and password be compared. Each failure gives the
        // same message.
        if (!SplitMagCardTrack(StripCardMarks(Edit1->text().trimmed()), cardNo, check, password) ||
            !GetCardCheckCode(ds, cardNo, rowCheck, cardPassword, issuePassword) || check != rowCheck || password != issuePassword) {
            sayOnInputBox(QStringLiteral("提示"), refused);
            return false;
        }
        m_taken = cardNo;
    }
    if (m_cardKind != 0 && m_cardKind != 1)
        return true;
    // The server answers a lookup without rows as a failed one, so only an empty number passes
    // unlooked; an unknown number is refused.
    TClientDataSet ds;
    // found starts as true for the empty number, which skips the look-up and passes for kind 0.
    bool found = true, storedValue = false;
    if (!m_taken.isEmpty()) {
        found = LoadMemberCard(ds, m_taken) && ds.RecordCount() > 0;
        storedValue = found && ds.FieldByName(QStringLiteral("IsSaveCard")).AsInteger() == 1;
    }
    if (!found) {
        sayOnInputBox(QStringLiteral("提示"), m_cardKind == 0 ? QStringLiteral("输入的卡号不存在或者已经挂失，请重试!")
                                                               : QStringLiteral("此会员不存在或者已挂失，请重试!"));
        return false;
    }
    // An empty number arrives here with storedValue false, so kind 1 refuses it although kind 0
    // lets it through.
    if (m_cardKind == 1 && !storedValue) {
        sayOnInputBox(QStringLiteral("提示"), QStringLiteral("输入的卡号不存在或者不是所属卡类型，请重试!"));
        return false;
    }
    return true;
}

void TfrmEditInputBox_Member::accept()
{
    if (m_mode == 2) {
        m_taken = Edit1->text().trimmed();
    } else if (!checkInput()) {
        m_taken.clear();
        Edit1->setFocus(Qt::OtherFocusReason);
        return;
    }
    m_confirmed = true;
    TfrmEditInputBox::accept();
}

// text is overwritten on cancel too: nothing was taken then, so the caller gets an empty string
// and has to go by the return value.
bool ShowMemberInputBox(int mode, int cardKind, const QString& caption, const QString& prompt, QString& text)
{
    TfrmEditInputBox_Member box(mode, cardKind, caption, prompt, text, QApplication::activeWindow());
    ExecModal(box);
    text = box.TakenText();
    return box.Confirmed();
}

} // namespace ycb::members
