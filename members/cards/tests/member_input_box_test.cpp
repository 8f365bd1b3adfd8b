// The member input box: what each mode and card kind takes on OK, the refusals that keep the
// box open with their message, and the keyboard lock of card entry.
#include "MemberCardsFixture.h"

#include "masterdata/cards/MemberInputBox.h"

#include "forms/MessageForm.h"
#include "forms/ModalHook.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace membercardstest;

namespace {

using MemberInputBox = MemberCards;

TEST_F(MemberInputBox, OkTakesTheTextByModeAndChecksTheCardKind)
{
    struct Case {
        const char* name;
        // Mode 2 takes free text, 3 a password and 4 a card number. In mode 4 the kind decides the
        // check: 0 accepts V001 as a member card, 1 asks for a stored-value card.
        int mode, kind;
        const char* typed;
        bool confirmed;
        const char* taken;
        const char* message; // shown on OK; the box then stays open and is cancelled
    };
    // V002 exists, but its type holds no stored value, so kind 1 answers it with another message
    // than the unknown V999. Blanks around the typed text are dropped, and empty free text is a
    // valid answer.
    const Case cases[] = {
        {"free text, empty", 2, 0, "", true, "", ""},
        {"free text, trimmed", 2, 0, "  V999 ", true, "V999", ""},
        {"member card", 4, 0, " V001", true, "V001", ""},
        {"unknown member card", 4, 0, "V999", false, "", "输入的卡号不存在或者已经挂失，请重试!"},
        {"stored-value card", 4, 1, "V001", true, "V001", ""},
        {"unknown stored-value card", 4, 1, "V999", false, "", "此会员不存在或者已挂失，请重试!"},
        {"member card of no stored value", 4, 1, "V002", false, "", "输入的卡号不存在或者不是所属卡类型，请重试!"},
        {"password", 3, 3, "abc", true, "abc", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool stayedOpen = false;
        ScopedModalHook hook([&](QDialog& d) {
            auto* box = qobject_cast<ycb::members::TfrmEditInputBox_Member*>(&d);
            ASSERT_TRUE(box);
            box->Edit1->setText(QString::fromUtf8(c.typed));
            box->ok_button->click();
            // An accepted dialog hides at once, so its visibility right after the click tells
            // whether OK was refused.
            stayedOpen = box->isVisible();
        });
        ScopedMessageAnswers answers({QStringLiteral("myok")});
        // Starts non-empty to show that a cancelled box clears the caller's text: the refused rows
        // expect an empty result, not "old".
        QString text = QStringLiteral("old");
        EXPECT_EQ(members::ShowMemberInputBox(c.mode, c.kind, QStringLiteral("会员卡号录入"), QStringLiteral("请输入会员卡号："), text),
                  c.confirmed);
        EXPECT_EQ(text, QString::fromUtf8(c.taken));
        EXPECT_EQ(stayedOpen, !c.confirmed);
        // The count is asserted before shown()[0] is read, which would be out of range without a
        // message.
        ASSERT_EQ(answers.shown().size(), *c.message ? 1 : 0);
        if (*c.message) {
            EXPECT_EQ(answers.shown()[0].text, QString::fromUtf8(c.message));
            EXPECT_EQ(answers.shown()[0].caption, QStringLiteral("提示"));
        }
    }
}

TEST_F(MemberInputBox, CardEntryWithoutKeyboardSwallowsTypingButEscapeCloses)
{
    setParam("NoInputMemberCardNo", QStringLiteral("True"));
    // Mode 2 is the control: the parameter bars typing in card entry alone, so there the same keys
    // must arrive.
    for (int mode : {4, 2}) {
        SCOPED_TRACE(mode);
        QString seen;
        ScopedModalHook hook([&](QDialog& d) {
            auto* box = qobject_cast<ycb::members::TfrmEditInputBox_Member*>(&d);
            ASSERT_TRUE(box);
            QTest::keyClicks(box->Edit1, QStringLiteral("V001"));
            QTest::keyClick(box->Edit1, Qt::Key_Return);
            // Read before Escape closes the box; in mode 4 it must still be empty after four
            // letters and Return.
            seen = box->Edit1->text();
            QTest::keyClick(box->Edit1, Qt::Key_Escape);
            EXPECT_FALSE(box->isVisible());
        });
        QString text;
        EXPECT_FALSE(members::ShowMemberInputBox(mode, 0, QStringLiteral("会员卡号录入"), QStringLiteral("请输入会员卡号："), text));
        EXPECT_EQ(seen, mode == 4 ? QString() : QStringLiteral("V001"));
        EXPECT_TRUE(text.isEmpty());
    }
}

TEST_F(MemberInputBox, AHolderPhoneLooksUpTheCardNumberOrSaysNoneWasFound)
{
    // Gives card 2 the phone number typed by the first case; the second case types one that is to
    // match no holder.
    ASSERT_TRUE(db->exec(QStringLiteral("UPDATE AAAAACW SET HolderTel = '13800000001' WHERE CardID = 2")));
    struct Case {
        const char* typed;
        const char* after;
        int messages;
    };
    // A hit replaces the phone number with the card's number and shows no message. A miss leaves
    // the typed number standing and tells so once.
    const Case cases[] = {{"13800000001", "V002", 0}, {"13999999999", "13999999999", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        QString after;
        ScopedModalHook hook([&](QDialog& d) {
            auto* box = qobject_cast<ycb::members::TfrmEditInputBox_Member*>(&d);
            // Dialogs other than the input box are left alone; without this test the null pointer
            // would be used below.
            if (!box)
                return;
            box->Edit1->setText(QString::fromUtf8(c.typed));
            box->bbTelToNo->click();
            // Taken inside the hook, because OK is not pressed and `text` is not relied on to
            // carry the number.
            after = box->Edit1->text();
        });
        ScopedMessageAnswers answers({QStringLiteral("myok")});
        QString text;
        members::ShowMemberInputBox(4, 0, QStringLiteral("会员卡号录入"), QStringLiteral("请输入会员卡号："), text);
        EXPECT_EQ(after.trimmed(), QString::fromUtf8(c.after));
        EXPECT_EQ(answers.shown().size(), c.messages);
    }
}

} // namespace
