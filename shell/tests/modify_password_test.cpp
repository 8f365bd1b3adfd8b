// The system menu's 修改密码 against a server hosted in this process: an operator types his old
// and new passwords, the server stores the new one, and the operator switch then accepts only it.
#include "admin/rights/ModifyPassword.h"
#include "forms/FormsSetup.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "server/store/Password.h"
#include "shell/Entry.h"
#include "shell/MainWindow_QX.h"
#include "shell/uCheckLoginUser.h"
#include "tests/support/InProcessLogin.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

const QString kSet = QStringLiteral("TovraQX0001");
const QString kClerk = QStringLiteral("00007");
const QString kOld = QStringLiteral("pw");
const QString kNew = QStringLiteral("New-pw9");

// What one opening of the dialog types, key by key, before 确认 (or 退出 when `exit`).
struct Typing {
    // Typed in this order; a wrong attempt is expected to leave the dialog open for the next
    // entry.
    QString oldPassword, newPassword, confirmation;
    bool exit = false;
};

// Fixture with a hosted server, one clerk whose password is known, and a main window opened for
// that clerk. Each test starts from the same stored password.
class ModifyPasswordFlow : public testsupport::InProcessLogin {
protected:
    void SetUp() override
    {
        // Set before the server and program start, so whatever reads it on the way sees the test's
        // own directory.
        qputenv("YCB_HOME", dir.path().toUtf8());
        // A fatal failure inside a helper leaves just that helper; the wrapper makes SetUp stop as
        // well.
        ASSERT_NO_FATAL_FAILURE(startAndLogin(kSet, QStringLiteral("汽修一店")));
        ASSERT_TRUE(PrepareProgram({}));
        InstallMessageForms();
        exec(QStringLiteral("INSERT INTO AAAAADG(SelfID, ParentID, CodeName, LongName) VALUES(?, '00000', ?, '小王')"),
             {kClerk, kClerk});
        // The clerk's name and credentials sit in two tables linked by the same identifier. The
        // password goes in as a hash, the form the login checks against.
        exec(QStringLiteral("INSERT INTO AAAAACV(PersonID, PassWord, \"Limit\", SysID) VALUES(?, ?, '', '')"),
             {kClerk, store::hashPassword(kOld)});
        // Proves that the prepared account works before any test changes it, so a later refusal
        // cannot come from bad test data.
        ASSERT_EQ(LoginOperator(kClerk, kOld), 0);
        LoginContext().UserID = kClerk;
        window = std::make_unique<TfrmMainWindow_QX>();
        window->FormCreate();
    }
    void TearDown() override
    {
        // The window goes first, while the client it works with is still running.
        window.reset();
        stopClient();
    }

    void exec(const QString& sql, const QVariantList& binds)
    {
        // The function returns void because ASSERT_TRUE leaves with a plain return.
        store::Stmt s(db->handle(), sql);
        s.bindAll(binds);
        s.step();
        ASSERT_TRUE(s.error().isEmpty()) << s.error().toStdString();
    }

    // Triggers the menu item; each opening of the dialog is typed by the next entry. Returns the
    // texts of the message boxes shown (all answered with OK).
    QStringList openFromMenu(const QList<Typing>& typings)
    {
        QAction* item = window->FindItem(QStringLiteral("menu_bz_279"));
        EXPECT_TRUE(item && item->isEnabled());
        if (!item)
            return {};
        qsizetype next = 0;
        ScopedModalHook hook([&](QDialog& d) {
            // The hook may be handed other dialogs as well; those are left alone.
            auto* dlg = qobject_cast<TfrmEditModifyPassWord*>(&d);
            if (!dlg)
                return;
            EXPECT_EQ(dlg->windowTitle(), QStringLiteral("修改密码"));
            for (QLineEdit* e : {dlg->edtOldPassword, dlg->edtNewPassword, dlg->edtConfirmPassword})
                EXPECT_EQ(e->echoMode(), QLineEdit::Password);
            // One opening consumes entries for as long as the dialog stays visible. With a wrong
            // old password, a wrong confirmation and an exit, the loop runs three times and next
            // ends at 3.
            while (next < typings.size() && dlg->isVisible()) {
                const Typing& t = typings[next++];
                for (QLineEdit* e : {dlg->edtOldPassword, dlg->edtNewPassword, dlg->edtConfirmPassword})
                    e->clear();
                QTest::keyClicks(dlg->edtOldPassword, t.oldPassword);
                QTest::keyClick(dlg->edtOldPassword, Qt::Key_Return);
                EXPECT_EQ(dlg->focusWidget(), dlg->edtNewPassword) << "Enter moves on";
                QTest::keyClicks(dlg->edtNewPassword, t.newPassword);
                QTest::keyClicks(dlg->edtConfirmPassword, t.confirmation);
                QTest::mouseClick(t.exit ? dlg->btnExit : dlg->btnOK, Qt::LeftButton);
            }
        });
        // Must exist before the trigger, since the message boxes appear while trigger() is still
        // running.
        ScopedMessageAnswers answers;
        item->trigger();
        // Catches a dialog that accepts too early: if the first of three entries closed it, next
        // would be 1.
        EXPECT_EQ(next, typings.size()) << "the dialog closed before all typings";
        return answers.texts();
    }

    // The operator switch of the system menu with `password` for 小王; true when it logged him in.
    bool switchTo(const QString& password)
    {
        bool accepted = false;
        ScopedModalHook hook([&](QDialog& d) {
            if (auto* dlg = qobject_cast<TfrmEditCheckLoginUser*>(&d)) {
                // The dialog identifies the operator either by a name picked from a list or by a
                // typed number, and both forms are served.
                if (dlg->nameMode())
                    dlg->cbxUser->setCurrentIndex(dlg->cbxUser->findText(QStringLiteral("小王")));
                else
                    dlg->edtPersonID->setText(kClerk);
                QTest::keyClicks(dlg->edtPassword, password);
                dlg->bbYesClick();
                accepted = dlg->result() == QDialog::Accepted;
                // A refused dialog stays open, so it is cancelled here to let the menu command
                // return.
                if (!accepted)
                    dlg->bbCancel->click();
            }
        });
        ScopedMessageAnswers answers;
        window->RunItemCommand(QStringLiteral("menu_bz_30"));
        // The clerk is already the current operator from SetUp, so the identifier alone would
        // match even after a refusal; the dialog's own result has to count too.
        return accepted && GetUserID() == kClerk;
    }

    // The number in the query must stay equal to kClerk.
    QString storedHash() { return scalar(QStringLiteral("SELECT PassWord FROM AAAAACV WHERE PersonID = '00007'")).toString(); }

    std::unique_ptr<TfrmMainWindow_QX> window;
};

TEST_F(ModifyPasswordFlow, WrongOldOrConfirmationKeepsTheDialogAndStoresNothing)
{
    const QString before = storedHash();
    const QStringList shown = openFromMenu({
        {QStringLiteral("wrong"), kNew, kNew},
        {kOld, kNew, QStringLiteral("New-pw8")},
        {kOld, kNew, kNew, true},
    });
    // Exactly two messages, one for each refused attempt; leaving the dialog adds none.
    EXPECT_EQ(shown, (QStringList{QStringLiteral("旧密码输入错误，请重输！"), QStringLiteral("输入的确认密码不正确，请重新输入！")}));
    EXPECT_EQ(storedHash(), before);
    // The unchanged hash is backed by a real login with the old password.
    EXPECT_EQ(LoginOperator(kClerk, kOld), 0);
}

TEST_F(ModifyPasswordFlow, ANewPasswordIsStoredAndTheNextLoginTakesIt)
{
    const QStringList shown = openFromMenu({{kOld, kNew, kNew}});
    EXPECT_EQ(shown, QStringList{QStringLiteral("密码修改成功！")});
    EXPECT_TRUE(store::verifyPassword(kNew, storedHash()));

    EXPECT_FALSE(switchTo(kOld)) << "the old password no longer logs in";
    EXPECT_TRUE(switchTo(kNew));
}

} // namespace
