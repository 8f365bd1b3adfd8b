// The account-set upgrade and the backup dialog through the real server: which scripts run, the versions that decide
// success, the backup offered first, a step that fails leaving the set as it was, and the
// progress bar the thread moves meanwhile.
#include "admin/DataBackup.h"
#include "admin/DataBaseUpdate.h"
#include "forms/FormsSetup.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/AppInfo.h"
#include "core/login/AppTitle.h"
#include "core/login/LoginContext.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "server/schema/Schema.h"
#include "core/server/WindowMessage.h"
#include "server/core/Server.h"
#include "server/store/Password.h"
#include "shell/Entry.h"
#include "shell/MainWindow_QX.h"
#include "shell/uLogin.h"
#include "tests/support/InProcessLogin.h"
#include "tests/support/ScopedHome.h"

#include <QAction>
#include <QTableWidget>
#include <QTemporaryDir>

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTimer>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

namespace {

// The account set that UpgradeTest logs in to, and the one makeBackup names as the source of its
// backups.
const QString kUpgradeSet = QStringLiteral("TovraQX0001");

// Answers the program's message boxes with `answers` in turn ("myok" once they run out) and the
// system boxes with `question` (OK where the box has no such button), recording each.
struct BoxAnswers {
    // Taken from the front, one for each program message box. System boxes take nothing from this
    // list, so the entries count program boxes alone.
    QStringList answers;
    // One value stands for every system box of a run, since it is not used up. Set it to No to
    // decline the upgrade question.
    QMessageBox::StandardButton question = QMessageBox::Yes;
    // Recorded before the button is pressed, so a box is listed even when its answer ends the
    // dialog behind it. A box without a caption gives an entry that starts with "|", as in
    // kSuccess.
    QStringList shown; // caption "|" text of every box, in order

    // Returns true when the dialog was a box and has been answered. False means it is some other
    // dialog, which the calling hook must drive itself; hooks therefore call this first and stop
    // on true.
    bool handle(QDialog& d)
    {
        if (auto* m = qobject_cast<TfrmMessageForm*>(&d)) {
            shown << m->windowTitle() + QLatin1Char('|') + m->Text();
            // The answer is taken off the list here, so the next box gets the next one. Any word
            // other than "myok" presses the cancel button.
            const QString a = answers.isEmpty() ? QStringLiteral("myok") : answers.takeFirst();
            (a == QLatin1String("myok") ? m->OkBtn : m->CancelBtn)->click();
            return true;
        }
        if (auto* b = qobject_cast<QMessageBox*>(&d)) {
            shown << b->windowTitle() + QLatin1Char('|') + b->text();
            // button() gives null when the box was built without the asked button; the next line
            // then presses OK. A notice with OK alone can thus be passed while question is Yes or
            // No.
            QAbstractButton* button = b->button(question);
            (button ? button : b->button(QMessageBox::Ok))->click();
            return true;
        }
        return false;
    }
};

// Drives the upgrade dialog: presses the start button once and leaves it.
struct UpgradeDriver : BoxAnswers {
    // Stays at -1 when the upgrade dialog never came, which no real bar position in these tests
    // equals.
    int barAfter = -1;
    // Whether the dialog was still visible right after the press. The tests expect it open after a
    // failed or declined upgrade and closed after a successful one.
    bool openAfter = false;

    // Returns what ShowDataBaseUpdate reports. The boxes raised by the start button reach the same
    // hook while click() is still running, so they are answered and recorded before barAfter and
    // openAfter are read.
    bool run(int mode)
    {
        // The hook must outlive the ShowDataBaseUpdate call below. As a local it is removed after
        // the return value has been worked out.
        ScopedModalHook hook([this](QDialog& d) {
            if (handle(d))
                return;
            if (auto* f = qobject_cast<TfrmDataBaseUpdate*>(&d)) {
                f->bbUpgrade->click();
                barAfter = f->UpdateProgress->value();
                openAfter = f->isVisible();
            }
        });
        return ShowDataBaseUpdate(mode);
    }
};

// A program box, so it takes the first entry of answers: "mycancel" goes on without a backup,
// "myok" makes one.
const QString kBackupQuestion =
    QStringLiteral("提示|在做帐套升级之前，确定是否需要做帐套备份？\r确定开始备份，取消忽略此步！");
// A system box, answered through question and not through answers. The question about forcing a
// current set is a program box and takes the second entry of answers instead.
const QString kUpgradeQuestion = QStringLiteral("升级|您确定要升级数据库吗？");
const QString kSuccess = QStringLiteral("|恭喜！数据库升级成功！");

// Gives each test a logged-in set whose two version parameters can be put back to an older state
// and read again straight from the database. BackupDialogTest builds on it for the backup folder.
class UpgradeTest : public testsupport::InProcessLogin {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startAndLogin(kUpgradeSet, QStringLiteral("汽修一店")));
        // The backup names expected further down begin with this caption, followed by the date.
        SetAccountDBCaption(QStringLiteral("汽修一店"));
        // Parameters cached by an earlier test in the same process would otherwise be mixed with
        // those of this set.
        ClearSysParamCache();
    }
    void TearDown() override
    {
        ClearSysParamCache();
        stopClient();
    }
    // Writes through the server's own handle, so neither the client nor its checks are involved.
    // UPDATE adds no row: both parameters must exist in the set already. A failed ASSERT leaves
    // this helper alone, so callers wrap it in ASSERT_NO_FATAL_FAILURE.
    void setVersions(const QString& tab, const QString& pro)
    {
        for (const auto& [name, value] : {std::pair{"TabVersion", tab}, std::pair{"ProVersion", pro}}) {
            store::Stmt s(db->handle(), QStringLiteral("UPDATE AAAAAFH SET SubValue = ? WHERE SubName = ?"));
            s.bindAll({value, QString::fromLatin1(name)});
            s.step();
            ASSERT_TRUE(s.error().isEmpty()) << s.error().toStdString();
        }
    }
    // Reads the stored row and not the client's cached parameter, so it shows what the upgrade
    // really left in the set.
    QString version(const char* name)
    {
        return store::scalar(db->handle(), QStringLiteral("SELECT SubValue FROM AAAAAFH WHERE SubName = ?"),
                             {QString::fromLatin1(name)})
            .toString();
    }
    // File names sorted by name. A folder that does not exist yet gives an empty list, so no check
    // is needed before the first backup.
    QStringList backups() const
    {
        return QDir(dir.filePath(QStringLiteral("Backup"))).entryList(QDir::Files, QDir::Name);
    }
};

// The lists are compared with their order. The general script comes first and the edition's own
// last: NZ runs UpgradeTab, UpgradeTabSP, UpgradeTabNZ. CW leaves out the general ones, mode 5
// swaps its upgrade scripts for the create scripts, and ZZ gets the same lists as BZ. UpgradeApp
// closes every procedure list.
TEST(UpgradeScripts, RunInTheOrderOfTheEdition)
{
    const struct {
        const char* edition;
        int mode;
        QStringList tables, procedures;
    } cases[] = {
        {"QX", 1, {"UpgradeTab", "UpgradeTabQX"}, {"UpgradePro", "UpgradeProQX", "UpgradeApp"}},
        {"QP", 1, {"UpgradeTab", "UpgradeTabQX", "UpgradeTabQP"}, {"UpgradePro", "UpgradeProQX", "UpgradeProQP", "UpgradeApp"}},
        {"BZ", 1, {"UpgradeTab"}, {"UpgradePro", "UpgradeApp"}},
        {"ZZ", 1, {"UpgradeTab"}, {"UpgradePro", "UpgradeApp"}},
        {"MY", 1, {"UpgradeTab", "UpgradeTabFZ"}, {"UpgradePro", "UpgradeProFZ", "UpgradeApp"}},
        {"NZ", 1, {"UpgradeTab", "UpgradeTabSP", "UpgradeTabNZ"}, {"UpgradePro", "UpgradeProSP", "UpgradeProNZ", "UpgradeApp"}},
        {"CM", 1, {"UpgradeTab", "UpgradeTabCW", "UpgradeTabCM"}, {"UpgradePro", "UpgradeProCW", "UpgradeProCM", "UpgradeApp"}},
        {"CW", 1, {"UpgradeTabCW"}, {"UpgradeProCW", "UpgradeApp"}},
        {"CW", 5, {"CreateTabCW"}, {"CreateProCW", "UpgradeApp"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.edition) + " mode " + std::to_string(c.mode));
        EXPECT_EQ(UpgradeTableScripts(QString::fromLatin1(c.edition), c.mode), c.tables);
        EXPECT_EQ(UpgradeProcedureScripts(QString::fromLatin1(c.edition), c.mode), c.procedures);
    }
}

// Mode 1 moves both versions, mode 2 TabVersion alone, mode 3 ProVersion alone and without the
// upgrade question. The forced case shows that the table version decides whether a set counts as
// current: "qx9.55" matches in spite of its case although ProVersion is still QX9.53, and it is
// stored as QX9.55 afterwards.
TEST_F(UpgradeTest, OlderSetsAreUpgradedByModeAndAnswer)
{
    const struct {
        const char* what;
        int mode;
        QString tab, pro;
        QStringList answers;
        QMessageBox::StandardButton question;
        bool ok;
        QString tabAfter, proAfter;
        // An empty list means the boxes of this case are not compared, not that none are expected.
        QStringList shown;
    } cases[] = {
        {"older set, no backup", 1, "QX9.50", "QX9.50", {"mycancel"}, QMessageBox::Yes, true, "QX9.55", "QX9.55",
         {kBackupQuestion, kUpgradeQuestion, kSuccess}},
        {"question declined", 1, "QX9.50", "QX9.50", {"mycancel"}, QMessageBox::No, false, "QX9.50", "QX9.50",
         {kBackupQuestion, kUpgradeQuestion}},
        {"current set in lower case, forced", 1, "qx9.55", "QX9.53", {"mycancel", "myok"}, QMessageBox::Yes, true,
         "QX9.55", "QX9.55",
         {kBackupQuestion,
          QStringLiteral("升级|您的数据库系统版本已经是") + GetBuildText()
              + QStringLiteral("，不用再升级！\r您确定要强制再次升级数据库吗？"),
          kSuccess}},
        {"current set, force declined", 1, "QX9.55", "QX9.53", {"mycancel", "mycancel"}, QMessageBox::Yes, false,
         "QX9.55", "QX9.53", {}},
        {"tables only", 2, "QX9.50", "QX9.50", {"mycancel"}, QMessageBox::Yes, true, "QX9.55", "QX9.50",
         {kBackupQuestion, kUpgradeQuestion, kSuccess}},
        {"procedures only, no question", 3, "QX9.50", "QX9.50", {"mycancel"}, QMessageBox::No, true, "QX9.50", "QX9.55",
         {kBackupQuestion, kSuccess}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one account set, so both versions are written anew before each of them.
        ASSERT_NO_FATAL_FAILURE(setVersions(c.tab, c.pro));
        UpgradeDriver d;
        d.answers = c.answers;
        d.question = c.question;
        EXPECT_EQ(d.run(c.mode), c.ok);
        EXPECT_EQ(version("TabVersion"), c.tabAfter);
        EXPECT_EQ(version("ProVersion"), c.proAfter);
        if (!c.shown.isEmpty())
            EXPECT_EQ(d.shown, c.shown);
        EXPECT_EQ(d.openAfter, !c.ok);
        // 800 is where the bar stands once an upgrade has succeeded; its position after a failure
        // is left unchecked.
        if (c.ok)
            EXPECT_EQ(d.barAfter, 800);
        // Every case answers the backup question with "mycancel", so the folder must stay empty.
        EXPECT_TRUE(backups().isEmpty());
    }
}

// Makes one migration fail inside the server and checks that the client stops after the table
// scripts, with the versions and the migration level as they were.
TEST_F(UpgradeTest, AFailingScriptLeavesTheOldVersionAndSkipsTheProcedures)
{
    // The set lacks its steps from the last one that adds a column, which is there already:
    // running that step again fails.
    ASSERT_NO_FATAL_FAILURE(setVersions(QStringLiteral("QX9.53"), QStringLiteral("QX9.53")));
    // Each match overwrites the one before, so the loop ends with the last migration that adds a
    // column. It stays 0 when there is none, and the assertion after the loop stops the test then.
    int level = 0;
    for (const schema::Migration& m : schema::migrations())
        if (m.sql.contains(QLatin1String("ADD COLUMN")))
            level = m.number;
    ASSERT_GT(level, 0);
    // Puts the set one step behind while its columns stay. The server then finds that step still
    // to be done and runs ADD COLUMN for a column that exists, which SQLite refuses.
    ASSERT_TRUE(db->exec(QStringLiteral("PRAGMA user_version = %1").arg(level - 1)));
    UpgradeDriver d;
    d.answers = {"mycancel"};
    EXPECT_FALSE(d.run(1));
    // Two questions and one error for each table script of the QX edition in mode 1, UpgradeTab
    // and UpgradeTabQX. The second script is tried although the first has failed.
    ASSERT_EQ(d.shown.size(), 4) << d.shown.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(d.shown.mid(0, 2), QStringList({kBackupQuestion, kUpgradeQuestion}));
    // Both table scripts report the server's reason; no failure summary, no procedure step.
    for (const QString& s : d.shown.mid(2)) {
        EXPECT_TRUE(s.startsWith(QStringLiteral("错误|migration"))) << s.toStdString();
    }
    EXPECT_TRUE(d.openAfter);
    EXPECT_EQ(version("TabVersion"), QStringLiteral("QX9.53"));
    EXPECT_EQ(version("ProVersion"), QStringLiteral("QX9.53"));
    // The failed step must not be counted as done, otherwise a later upgrade would pass it over.
    EXPECT_EQ(scalar(QStringLiteral("PRAGMA user_version")).toLongLong(), level - 1);
}

// The first run accepts the backup and goes on to the upgrade. The second runs into the file of
// the first, and the refusal must end the run before the upgrade question.
TEST_F(UpgradeTest, BackupFirstAndARefusedBackupUpgradesNothing)
{
    ASSERT_NO_FATAL_FAILURE(setVersions(QStringLiteral("QX9.50"), QStringLiteral("QX9.50")));
    // The automatic backup is named by caption and day without an extension, whereas the name
    // proposed by the backup dialog ends in ".DB".
    const QString name = QStringLiteral("汽修一店") + QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    UpgradeDriver first;
    // One answer is enough: the notice of the finished backup that follows takes the default
    // "myok".
    first.answers = {"myok"};
    EXPECT_TRUE(first.run(1));
    EXPECT_EQ(first.shown,
              QStringList({kBackupQuestion, QStringLiteral("提示|数据库备份成功！"), kUpgradeQuestion, kSuccess}));
    EXPECT_EQ(backups(), QStringList{name});
    EXPECT_EQ(version("TabVersion"), QStringLiteral("QX9.55"));

    // The same name on the same day: the server refuses it and nothing is upgraded.
    ASSERT_NO_FATAL_FAILURE(setVersions(QStringLiteral("QX9.50"), QStringLiteral("QX9.50")));
    UpgradeDriver second;
    second.answers = {"myok"};
    EXPECT_FALSE(second.run(1));
    // kUpgradeQuestion is absent here, which shows that the run ended at the backup.
    EXPECT_EQ(second.shown,
              QStringList({kBackupQuestion,
                           QStringLiteral("提示信息|服务器上存在同名的备份文件！\n\r请对原备份文件更名或删除该备份文件！"),
                           QStringLiteral("提示信息|账套备份失败，请确定退出自动备份！")}));
    EXPECT_TRUE(second.openAfter);
    EXPECT_EQ(version("TabVersion"), QStringLiteral("QX9.50"));
    // Still the one file of the first run; the refused attempt added none.
    EXPECT_EQ(backups(), QStringList{name});
}

// Creates a second operator, logs in as that operator and runs the upgrade. Both questions still
// appear, so the refusal comes from the server when the scripts are asked for.
TEST_F(UpgradeTest, AnOperatorWithoutTheAdministratorsRightUpgradesNothing)
{
    ASSERT_NO_FATAL_FAILURE(setVersions(QStringLiteral("QX9.50"), QStringLiteral("QX9.50")));
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO AAAAADG(SelfID, ParentID, CodeName, LongName) "
                                        "VALUES('00001', '00000', '00001', '接车员')")));
    // Limit is quoted because LIMIT is a keyword of SQL and would not be read as a column name
    // otherwise.
    store::Stmt op(db->handle(), QStringLiteral("INSERT INTO AAAAACV(PersonID, PassWord, \"Limit\", SysID) VALUES('00001', ?, ?, '')"));
    // The password goes in hashed, so that the login below can match the plain "p" against it.
    op.bindAll({store::hashPassword(QStringLiteral("p")), QString(10500, QLatin1Char('0'))});
    op.step();
    ASSERT_TRUE(op.error().isEmpty());
    // 0 means the login was accepted. Without it the session would keep the operator from SetUp
    // and the scripts would be allowed.
    ASSERT_EQ(LoginOperator(QStringLiteral("00001"), QStringLiteral("p")), 0);
    // The client's context is set by hand here, to name the same operator as the login above.
    LoginContext().UserID = QStringLiteral("00001");
    UpgradeDriver d;
    d.answers = {"mycancel"};
    EXPECT_FALSE(d.run(1));
    // Each table script is refused by the server, and the user sees it.
    ASSERT_EQ(d.shown.size(), 4) << d.shown.join(QLatin1Char('\n')).toStdString();
    // The first two entries are the backup and upgrade questions; the rest are the errors, one for
    // each table script.
    for (const QString& s : d.shown.mid(2))
        EXPECT_TRUE(s.startsWith(QStringLiteral("错误|"))) << s.toStdString();
    EXPECT_EQ(version("TabVersion"), QStringLiteral("QX9.50"));
    EXPECT_EQ(version("ProVersion"), QStringLiteral("QX9.50"));
}

// Values on both sides of the range and a negative one must return false before any dialog is
// made.
TEST_F(UpgradeTest, ModesOutsideTheRangeShowNothing)
{
    for (int mode : {0, 6, -1}) {
        int dialogs = 0;
        // Counts without answering anything, so even a message box would make the test fail.
        ScopedModalHook hook([&](QDialog&) { ++dialogs; });
        EXPECT_FALSE(ShowDataBaseUpdate(mode)) << mode;
        EXPECT_EQ(dialogs, 0) << mode;
    }
}

// With a range of 0 to 20 the bar must stop by itself at 20 - 10 = 10; the last ten are left for
// the caller to set. The test then checks pausing, late steps and the end of the thread.
TEST(ProgressThread, CreepsToTenBelowTheEndAndLetsTheEndStand)
{
    QDialog dialog;
    QProgressBar bar(&dialog);
    bar.setRange(0, 20);
    {
        // The last argument creates the thread paused, so Position must stay 0 until Resume is
        // called.
        TProgressThread thread(&dialog, &bar, true);
        EXPECT_FALSE(thread.Running());
        QTest::qWait(100);
        EXPECT_EQ(thread.Position(), 0); // created paused
        thread.Resume();
        EXPECT_TRUE(thread.Running());
        // Waiting this way keeps the event loop running, which the steps need to reach the bar.
        // The 20 seconds are an upper limit and not the expected time.
        EXPECT_TRUE(QTest::qWaitFor([&bar] { return bar.value() >= 10; }, 20000));
        // More time after reaching 10, in which a thread without a stop would move past it.
        QTest::qWait(200);
        EXPECT_EQ(bar.value(), 10);
        EXPECT_EQ(thread.Position(), 10);

        // Steps still queued when the caller sets the end and pauses must not pull the bar back.
        thread.Resume();
        // Blocks this thread without handling events, unlike qWait, so steps posted meanwhile stay
        // in the queue until after the end value is set.
        QThread::msleep(200);
        bar.setValue(bar.maximum());
        thread.Suspend();
        EXPECT_FALSE(thread.Running());
        // Now the queued steps are delivered. The bar must still show 20 afterwards, not the 10 or
        // less that an old step carries.
        QTest::qWait(100);
        EXPECT_EQ(bar.value(), 20);
        const int paused = thread.Position();
        QTest::qWait(150);
        EXPECT_EQ(thread.Position(), paused);
    }
    // The thread has ended with its owner; nothing is posted to the bar after that.
    bar.setValue(3);
    // Gives a step left in the queue the chance to arrive; it would replace the 3 just set.
    QTest::qWait(100);
    EXPECT_EQ(bar.value(), 3);
}

// ---- backup and restore dialog --------------------------------------------------------------------

class BackupDialogTest : public UpgradeTest {
protected:
    // Opens the dialog in `mode`, runs `script` on it and closes it; answers its boxes.
    int run(const QString& mode, const std::function<void(TfrmDataBackup&)>& script)
    {
        // Boxes opened by the script pass through this hook again and are answered there. The
        // script itself gets the backup dialog alone, by reference, and must not keep it after the
        // call.
        ScopedModalHook hook([&](QDialog& d) {
            if (boxes.handle(d))
                return;
            if (auto* f = qobject_cast<TfrmDataBackup*>(&d))
                script(*f);
        });
        // The tests expect 1 after a stored backup or a finished restore, and 0 when the dialog is
        // left without either.
        return ShowDataBackup(mode);
    }
    // A backup of the set as the server makes it, recording the set it came from.
    void makeBackup(const QString& name)
    {
        // Calls the server directly, so the name checks of the dialog and its boxes play no part.
        // The code 0 means the file was made.
        ASSERT_EQ(ResultCode(CallServer(1216, {QStringLiteral("QX"), kUpgradeSet, name, QStringLiteral("Backup"), QString(), 0})), 0);
    }
    // One entry per grid row. Cells without an item become empty strings, so an index in the
    // result is also a row number.
    static QStringList column(const TfrmDataBackup& f, int col)
    {
        QStringList out;
        for (int r = 0; r < f.MainGrid->rowCount(); ++r)
            out << (f.MainGrid->item(r, col) ? f.MainGrid->item(r, col)->text() : QString());
        return out;
    }
    // Setting the current cell is followed by a direct call of the click handler, because the
    // restore fields are filled from the chosen row there.
    static void select(TfrmDataBackup& f, int row)
    {
        f.MainGrid->setCurrentCell(row, 0);
        f.MainGridClick();
    }
    QStringList sets() { return srv->accountSets(); }
    // Kept between calls of run(), so a test with several cases must reset it before each one or
    // the recorded boxes add up.
    BoxAnswers boxes;
};

// Each name leads to exactly one box. The blank and the padded name show that spaces around a name
// are dropped before it is checked: " 旧备份.DB " counts as the file listed already.
TEST_F(BackupDialogTest, BackupNamesAreCheckedBeforeTheServerIsAsked)
{
    ASSERT_NO_FATAL_FAILURE(makeBackup(QStringLiteral("旧备份.DB")));
    // The limit is counted in bytes with two for a Chinese character: 25 * 2 = 50 is stored, and
    // one more "x" makes 51 and is refused.
    const QString fifty = QString(25, QChar(0x6C7D)); // 25 Chinese characters: 50 bytes
    const struct {
        const char* what;
        QString name;
        QString message;
        bool stored;
    } cases[] = {
        {"blank", "  ", "提示信息|备份文件名不能为空，长度不能超过20！", false},
        {"51 bytes", fifty + "x", "提示信息|备份文件名不能为空，长度不能超过20！", false},
        {"leading digit", "1店", "提示|备份文件名称不能使用以数字开头的字符串，请重新输入！", false},
        {"listed already", " 旧备份.DB ", "提示|录入的备份文件名称重复，请重新输入！", false},
        {"50 bytes", fifty, "提示|数据库备份成功！", true},
        {"taken on the server meanwhile", "新备份", "提示信息|服务器上存在同名的备份文件！\n\r请更换备份文件名称或者在数据恢复功能中删除该备份文件！", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        boxes = {};
        // Picks the case by the start of its description, so rewording that text in the table
        // would change what the case does.
        const bool taken = QString::fromUtf8(c.what).startsWith(QStringLiteral("taken"));
        const QStringList before = backups();
        QStringList listed;
        const int result = run(QStringLiteral("B"), [&](TfrmDataBackup& f) {
            EXPECT_EQ(f.bbYes->text(), QStringLiteral("备份"));
            if (taken)
                makeBackup(c.name);
            // In the "taken" case the file was made just before this, after the dialog had read
            // its list. The dialog's own check for duplicates cannot see it, and the refusal has
            // to come from the server.
            f.edtBackupFile->setText(c.name);
            f.bbYesClick();
            listed = column(f, 0);
        });
        EXPECT_EQ(boxes.shown, QStringList{c.message});
        EXPECT_EQ(result, c.stored ? 1 : 0);
        // One file more in two situations: the dialog stored it, or the test made it itself in the
        // "taken" case.
        EXPECT_EQ(backups().size(), before.size() + (c.stored || taken ? 1 : 0));
        // The list shows what the folder holds after the attempt.
        for (const QString& b : backups())
            EXPECT_TRUE(listed.contains(b)) << b.toStdString();
    }
}

// Covers no file, fewer files than the six rows shown at least, and more: 0 and 3 files give 6
// rows, 10 files give 10.
TEST_F(BackupDialogTest, DefaultNameAndListRows)
{
    for (int files : {0, 3, 10}) {
        SCOPED_TRACE(files);
        // The files of the previous round must go first, since the row count is compared with this
        // round's number alone.
        QDir(dir.filePath(QStringLiteral("Backup"))).removeRecursively();
        for (int i = 0; i < files; ++i)
            ASSERT_NO_FATAL_FAILURE(makeBackup(QStringLiteral("b%1.DB").arg(i, 2, 10, QLatin1Char('0'))));
        run(QStringLiteral("B"), [&](TfrmDataBackup& f) {
            EXPECT_EQ(f.edtBackupFile->text(),
                      QStringLiteral("汽修一店") + QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".DB"));
            // Below the header: the files, then empty rows up to six.
            EXPECT_EQ(f.MainGrid->rowCount(), std::max(6, files));
            // The row after the last file must be empty. With 10 files there is no such row, and
            // value() then returns an empty string instead of reading past the end.
            EXPECT_EQ(column(f, 0).value(files), QString());
            // The numbers are padded to two digits, so sorting by name keeps their order and the
            // last file is files - 1, b02.DB for three files.
            if (files)
                EXPECT_EQ(column(f, 0).value(files - 1), QStringLiteral("b%1.DB").arg(files - 1, 2, 10, QLatin1Char('0')));
            // Column 1 holds the time of the file. A filler row has no item there, so the pointer
            // must be tested before its text is read.
            EXPECT_EQ(f.MainGrid->item(0, 1) != nullptr, files > 0);
            if (files)
                EXPECT_TRUE(QDateTime::fromString(f.MainGrid->item(0, 1)->text(), QStringLiteral("yyyy-MM-dd hh:mm:ss")).isValid());
        });
    }
}

// The cases build on each other: "restored" creates QXBranch, and the last case needs it to exist
// in order to be refused. They cannot be reordered freely.
TEST_F(BackupDialogTest, RestoreMakesANewAccountSetOnlyWhenEverythingHolds)
{
    ASSERT_NO_FATAL_FAILURE(makeBackup(QStringLiteral("分店备份.DB")));
    const struct {
        const char* what;
        QString password, caption, database;
        QStringList answers;
        QStringList shown;
        // Also the number of account sets the case adds, since a restore that returns 1 creates
        // exactly one.
        int result;
    } cases[] = {
        {"wrong administrator password", "x", "分店", "QXBranch", {}, {"错误|SQL管理员密码不对,恢复账套失败!"}, 0},
        {"blank database name", "", "分店", " ", {}, {"提示|恢复账套名称和恢复数据库名称都不能为空！"}, 0},
        {"database name with a leading digit", "", "分店", "9Branch", {},
         {"提示|恢复数据库名称不能使用以数字开头的字符串，请重新输入！"}, 0},
        {"not confirmed", "", "分店", "QXBranch", {"mycancel"}, {"提示信息|请确定是否要恢复数据？"}, 0},
        {"restored", "", "分店", "QXBranch", {}, {"提示信息|请确定是否要恢复数据？", "提示信息|数据恢复成功，请确定退出！"}, 1},
        {"database name taken", "", "分店二", "QXBranch", {},
         {"提示信息|请确定是否要恢复数据？", "提示信息|恢复数据库名已存在，请重新录入！"}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        boxes = {};
        // An empty list confirms every box, because "myok" is the answer once the list has run
        // out.
        boxes.answers = c.answers;
        const QStringList before = sets();
        const int result = run(QStringLiteral("R"), [&](TfrmDataBackup& f) {
            EXPECT_EQ(f.bbYes->text(), QStringLiteral("恢复"));
            // Choosing the row fills both name fields with the file name without ".DB". The checks
            // that follow read these proposals before the case writes its own values over them.
            select(f, 0);
            EXPECT_EQ(f.edtRestoreZT->text(), QStringLiteral("分店备份"));
            EXPECT_EQ(f.edtDataRestoreDB->text(), QStringLiteral("分店备份"));
            EXPECT_EQ(f.UserName_Edit->text(), QStringLiteral("sa"));
            f.edtRestoreZT->setText(c.caption);
            f.edtDataRestoreDB->setText(c.database);
            f.Pass_Edit->setText(c.password);
            f.bbYesClick();
        });
        EXPECT_EQ(boxes.shown, c.shown);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(sets().size(), before.size() + c.result);
    }
    EXPECT_TRUE(sets().contains(QStringLiteral("QXBranch")));
}

// The caption keeps all 30 characters, while the database name is cut to 50 bytes: 50 / 2 = 25
// whole characters.
TEST_F(BackupDialogTest, ALongBackupNameGivesADatabaseNameCutOnAWholeCharacter)
{
    const QString caption = QString(30, QChar(0x6C7D)); // 60 bytes
    ASSERT_NO_FATAL_FAILURE(makeBackup(caption + QStringLiteral(".DB")));
    run(QStringLiteral("R"), [&](TfrmDataBackup& f) {
        select(f, 0);
        EXPECT_EQ(f.edtRestoreZT->text(), caption);
        EXPECT_EQ(f.edtDataRestoreDB->text(), caption.left(25));
    });
}

// No backup is made in this test, so every row of the list is a filler row without a file name.
TEST_F(BackupDialogTest, RestoreOfAMissingFileNamesThePath)
{
    run(QStringLiteral("R"), [&](TfrmDataBackup& f) {
        select(f, 2); // an empty row: the folder path alone
        f.edtRestoreZT->setText(QStringLiteral("分店"));
        f.edtDataRestoreDB->setText(QStringLiteral("QXBranch"));
        f.bbYesClick();
        // Entry 0 is the question whether to restore, so the file is looked for after the
        // confirmation. The path ends in a backslash because no name follows the folder.
        EXPECT_EQ(boxes.shown.value(1),
                  QStringLiteral("提示信息|备份文件名(%1)不存在！").arg(f.ListFolder() + QStringLiteral("\\")));
    });
    EXPECT_FALSE(sets().contains(QStringLiteral("QXBranch")));
}

// The first two cases must leave the file in place for the third, which deletes it. The list is
// read while the dialog is still open, so it has to be refreshed by the deletion itself.
TEST_F(BackupDialogTest, DeletingABackupNeedsThePasswordAndTheAnswer)
{
    ASSERT_NO_FATAL_FAILURE(makeBackup(QStringLiteral("甲.DB")));
    const struct {
        const char* what;
        QString password;
        QStringList answers;
        QStringList shown;
        bool gone;
    } cases[] = {
        {"wrong password", "x", {}, {"错误|SQL管理员密码不对,删除备份失败!"}, false},
        {"not confirmed", "", {"mycancel"}, {"提示|你确定要删除选中的备份文件吗？"}, false},
        {"deleted", "", {}, {"提示|你确定要删除选中的备份文件吗？", "提示|删除备份文件成功！"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        boxes = {};
        boxes.answers = c.answers;
        QStringList listed;
        run(QStringLiteral("B"), [&](TfrmDataBackup& f) {
            f.MainGrid->setCurrentCell(0, 0);
            f.Pass_Edit->setText(c.password);
            f.bbDeleteClick();
            listed = column(f, 0);
        });
        EXPECT_EQ(boxes.shown, c.shown);
        EXPECT_EQ(backups().contains(QStringLiteral("甲.DB")), !c.gone);
        EXPECT_EQ(listed.contains(QStringLiteral("甲.DB")), !c.gone);
    }
    // Nothing selected: nothing asked.
    boxes = {};
    run(QStringLiteral("B"), [&](TfrmDataBackup& f) {
        // Row 3 is a filler row, as the folder is empty by now. The click must return before it
        // checks a password or asks anything.
        f.MainGrid->setCurrentCell(3, 0);
        f.bbDeleteClick();
    });
    EXPECT_TRUE(boxes.shown.isEmpty());
}

// "B" and "R" offer both pages and differ in the one shown first; the forms with "1" hide the
// other page. "DEMO" restores from a folder of its own and has no delete button.
TEST_F(BackupDialogTest, ModesChooseThePagesTheFolderAndTheButtons)
{
    const struct {
        const char* mode;
        QString caption;
        bool backupPage, restorePage, deleting;
        // Page index, 0 for backup and 1 for restore. It also decides the caption expected on the
        // yes button.
        int current;
    } cases[] = {
        {"B", "备份与恢复账套", true, true, true, 0},
        {"R", "备份与恢复账套", true, true, true, 1},
        {"B1", "备份与恢复账套", true, false, true, 0},
        {"R1", "备份与恢复账套", false, true, true, 1},
        {"DEMO", "恢复演示账套", false, true, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        run(QString::fromLatin1(c.mode), [&](TfrmDataBackup& f) {
            EXPECT_EQ(f.windowTitle(), c.caption);
            EXPECT_EQ(f.PageControl1->isTabVisible(0), c.backupPage);
            EXPECT_EQ(f.PageControl1->isTabVisible(1), c.restorePage);
            EXPECT_EQ(f.PageControl1->currentIndex(), c.current);
            // Asks whether the button would show if the dialog did, so the result does not depend
            // on the dialog's own visibility.
            EXPECT_EQ(f.bbDelete->isVisibleTo(&f), c.deleting);
            EXPECT_EQ(f.bbYes->text(), c.current ? QStringLiteral("恢复") : QStringLiteral("备份"));
            // The demo case is the one without deleting, so that flag also tells which folder is
            // expected.
            EXPECT_EQ(f.ListFolder().endsWith(QStringLiteral("Demo")), !c.deleting);
        });
    }
}

// ---- start-up and menus ---------------------------------------------------------------------------

// The program started on an empty workstation folder against an in-process server whose one
// account set is of an older version; the operator logs in as the administrator.
class WorkstationStartUp : public ::testing::Test {
protected:
    // The order matters: the set is created and given its old versions before anything connects,
    // and the factory is installed before PrepareProgram and the data module, so that connections
    // made from then on find this server.
    void SetUp() override
    {
        server::setLogEnabled(false);
        const QString data = home.path() + QStringLiteral("/data");
        server = std::make_unique<server::Server>(data);
        ASSERT_TRUE(server->ok());
        QString error;
        ASSERT_TRUE(server->createAccountSet(QStringLiteral("QXOld"), QStringLiteral("老账套"), &error));
        auto set = store::Db::open(data + QStringLiteral("/QXOld.db"), &error);
        ASSERT_TRUE(set && set->exec(QStringLiteral("UPDATE AAAAAFH SET SubValue = 'QX9.50' "
                                                    "WHERE SubName IN ('TabVersion', 'ProVersion')")));
        // Closes this direct connection to the file before the program starts to work on the set
        // through the server.
        set.reset();
        setPath = data + QStringLiteral("/QXOld.db");
        // The function keeps a pointer to this fixture and uses its server, so TearDown has to
        // remove it before the server is destroyed.
        SetEmbeddedServerFactory([this] { return server->openInProcessSession(); });
        ASSERT_TRUE(PrepareProgram({}));
        InstallMessageForms();
        ClearLoginOperator();
        ClearSysOptions();
        dataModule = std::make_unique<TDataModule1>();
    }
    // Taken down from the user inwards: the window, the data module it works with, the factory
    // that refers to the server, then the server.
    void TearDown() override
    {
        window.reset();
        dataModule.reset();
        SetEmbeddedServerFactory({});
        server.reset();
        ClearSysParamCache();
    }
    // Starts the program; the wizard logs in, `upgrade` drives the upgrade dialog if it comes.
    void startUp(const std::function<void(TfrmDataBaseUpdate&)>& upgrade)
    {
        window = std::make_unique<TfrmMainWindow_QX>();
        window->FormCreate();
        window->TagHiddenMenuItems(99);
        // Stays in place until startUp returns, so it serves the login wizard, the upgrade dialog
        // and their boxes, whichever come.
        ScopedModalHook hook([&](QDialog& d) {
            if (boxes.handle(d))
                return;
            // Walks through the wizard: past the first page, choose the one account set in row 0,
            // go on, then enter the operator. The name mode is switched off first because "00000"
            // is a number and not a name.
            if (auto* w = qobject_cast<TfrmLogin*>(&d)) {
                w->btnNextClick();
                w->MainGrid->setCurrentCell(0, 1);
                w->btnNextClick();
                if (w->nameMode())
                    w->sbModeChangeClick();
                w->edtPersonID->setText(QStringLiteral("00000"));
                w->btnNextClick();
            } else if (auto* f = qobject_cast<TfrmDataBaseUpdate*>(&d)) {
                ++upgrades;
                upgrade(*f);
            }
        });
        // Runs the timer's handler directly instead of waiting for it. The login and, for an older
        // set, the upgrade dialog are shown from within this call.
        window->Timer1Timer();
        // Delivers what the start-up has posted, so the tests see the window in its settled state.
        QCoreApplication::processEvents();
    }
    // Opens the set's file on its own each time, so the result does not depend on the window or on
    // cached parameters.
    QString setVersion(const char* name)
    {
        QString error;
        auto set = store::Db::open(setPath, &error);
        return store::scalar(set->handle(), QStringLiteral("SELECT SubValue FROM AAAAAFH WHERE SubName = ?"),
                             {QString::fromLatin1(name)})
            .toString();
    }

    // Declared first and so destroyed last: the server's data lies below this folder.
    testsupport::ScopedHome home;
    QString setPath;
    std::unique_ptr<server::Server> server;
    std::unique_ptr<TDataModule1> dataModule;
    std::unique_ptr<TfrmMainWindow_QX> window;
    BoxAnswers boxes;
    int upgrades = 0;
};

TEST_F(WorkstationStartUp, AnOlderSetIsUpgradedAndTheWindowGoesOn)
{
    boxes.answers = {"mycancel"}; // no backup first
    startUp([](TfrmDataBaseUpdate& f) {
        EXPECT_EQ(f.lblContents->text(), QStringLiteral("升级数据库及存储过程"));
        f.bbUpgrade->click();
    });
    EXPECT_EQ(upgrades, 1);
    EXPECT_TRUE(boxes.shown.contains(kSuccess)) << boxes.shown.join(QLatin1Char('\n')).toStdString();
    // The other outcome is tested below, where an upgrade that was not done leaves this true.
    EXPECT_FALSE(window->SkipCloseQuery);
    EXPECT_EQ(setVersion("TabVersion"), QStringLiteral("QX9.55"));
    EXPECT_EQ(setVersion("ProVersion"), QStringLiteral("QX9.55"));
    // Read through the client's parameters, which must show the new version and not the one from
    // before the upgrade.
    EXPECT_EQ(GetSysParam(QStringLiteral("TabVersion"), QString()), QStringLiteral("QX9.55"));

    // The menu offers the upgrade again (forced now) and the backup dialog.
    int updates = 0, backupsShown = 0;
    {
        // Counts the dialogs without pressing anything in them. Each menu item must open exactly
        // one.
        ScopedModalHook hook([&](QDialog& d) {
            if (qobject_cast<TfrmDataBaseUpdate*>(&d))
                ++updates;
            else if (auto* b = qobject_cast<TfrmDataBackup*>(&d)) {
                ++backupsShown;
                EXPECT_EQ(b->PageControl1->currentIndex(), 0);
            }
        });
        for (const char* item : {"menu_bz_168", "menu_bz_174"}) {
            QAction* a = window->FindItem(QString::fromLatin1(item));
            ASSERT_TRUE(a) << item;
            a->trigger();
        }
    }
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(backupsShown, 1);
}

// Leaving the dialog untouched and declining its question must end alike: one dialog, the window
// marked to close without asking, and the stored version unchanged.
TEST_F(WorkstationStartUp, AnUpgradeNotDoneClosesTheWindowAndLeavesTheSet)
{
    const struct {
        const char* what;
        bool press;
    } cases[] = {{"cancelled at once", false}, {"question declined", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        boxes = {};
        boxes.answers = {"mycancel"};
        boxes.question = QMessageBox::No;
        upgrades = 0;
        startUp([&](TfrmDataBaseUpdate& f) {
            if (c.press)
                f.bbUpgrade->click();
        });
        EXPECT_EQ(upgrades, 1);
        EXPECT_TRUE(window->SkipCloseQuery);
        EXPECT_EQ(setVersion("TabVersion"), QStringLiteral("QX9.50"));
        // The next case starts from the beginning, with a new window and a new data module to log
        // in with.
        window.reset();
        dataModule = std::make_unique<TDataModule1>();
    }
}

// The cases run on one window and carry its state along: the failed connection leaves the online
// button unchecked, and "online again" has to recover from that.
TEST_F(WorkstationStartUp, TheOnlineOfflineSwitchKeepsTheWorkstationOnTheServer)
{
    boxes.answers = {"mycancel"};
    startUp([](TfrmDataBaseUpdate& f) { f.bbUpgrade->click(); });
    ASSERT_FALSE(window->SkipCloseQuery);
    // Mode, host and port are shared by the whole process. They are saved here and written back
    // below, so that later steps and tests find them unchanged.
    const QChar mode = AppInfo().DeployMode;
    const QString host = DataModule1->ServerHost;
    const auto port = DataModule1->ComConnect.Port;
    const struct {
        const char* what;
        char mode;
        bool offline;
        bool reachable;
        QStringList shown;
        bool onlineAfter;
    } cases[] = {
        {"offline without an offline copy", 'w', true, true, {"提示|本程序尚未提供离线工作，请检查网络或服务器，恢复后重新连接。"}, true},
        {"online while online", 'w', false, true, {}, true},
        {"online with the server unreachable", 'w', false, false, {"提示|连接服务器主机失败,不能进入在线模式！"}, false},
        {"online again", 'w', false, true, {}, true},
        {"standalone mode makes no reconnect", 'd', false, false, {}, true},
        {"offline refused in standalone mode too", 'd', true, true,
         {"提示|本程序尚未提供离线工作，请检查网络或服务器，恢复后重新连接。"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AppInfo().DeployMode = QLatin1Char(c.mode);
        DataModule1->ServerHost = c.reachable ? host : QStringLiteral("127.0.0.1");
        // Together with the local host this gives an address where the connection fails. In
        // standalone mode the same address must raise no box, which shows that no connection is
        // tried there.
        DataModule1->ComConnect.Port = c.reachable ? port : testsupport::refusedPort();
        boxes = {};
        ScopedModalHook hook([&](QDialog& d) { boxes.handle(d); });
        (c.offline ? window->rbOffline : window->rbOnline)->click();
        QCoreApplication::processEvents();
        EXPECT_EQ(boxes.shown, c.shown);
        EXPECT_EQ(window->rbOnline->isChecked(), c.onlineAfter);
        // With the address unreachable the parameter could not be fetched, so these checks are
        // left to the other cases.
        if (c.reachable) {
            // Still working on the server's account set.
            EXPECT_TRUE(window->OnlineMode);
            EXPECT_EQ(FetchSysParam(QStringLiteral("TabVersion")).toString(), QStringLiteral("QX9.55"));
        }
    }
    AppInfo().DeployMode = mode;

    // A click on the status bar itself runs the switch too.
    DataModule1->ServerHost = QStringLiteral("127.0.0.1");
    DataModule1->ComConnect.Port = testsupport::refusedPort();
    boxes = {};
    {
        ScopedModalHook hook([&](QDialog& d) { boxes.handle(d); });
        QTest::mouseClick(window->statusBar(), Qt::LeftButton);
    }
    EXPECT_EQ(boxes.shown, QStringList{QStringLiteral("提示|连接服务器主机失败,不能进入在线模式！")});
    DataModule1->ServerHost = host;
    DataModule1->ComConnect.Port = port;
    // Connects again with the restored address, since the failed attempt has left the button
    // unchecked and the next check starts from a checked one.
    window->rbOnline->click();
    EXPECT_TRUE(window->rbOnline->isChecked());

    // The catering edition keeps its buttons whatever the connection reports.
    const QString edition = AppInfo().IndustryCode;
    AppInfo().IndustryCode = QStringLiteral("CY");
    // The message reports a lost connection but is only posted, so it takes effect in
    // processEvents. For this edition the online button must stay checked in spite of it.
    PostWindowMessage(window.get(), kMsgOnlineState, 0);
    QCoreApplication::processEvents();
    EXPECT_TRUE(window->rbOnline->isChecked());
    AppInfo().IndustryCode = edition;
}

// The flag AllowAutoSynchro works as a lock between workstations: "True" stops a run before it
// begins, and a run holds it at "True" until it ends, with or without success.
TEST_F(WorkstationStartUp, AutomaticSynchronisationRunsOnceAcrossWorkstations)
{
    boxes.answers = {"mycancel"};
    startUp([](TfrmDataBaseUpdate& f) { f.bbUpgrade->click(); });
    ASSERT_FALSE(window->SkipCloseQuery);
    // 10 * 60000 milliseconds are ten minutes.
    EXPECT_EQ(window->AppSynchroTimer->interval(), 10 * 60000);
    EXPECT_FALSE(window->AppSynchroTimer->isActive()); // no cloud module installed
    const struct {
        const char* what;
        QString cid;
        QString loadedFlag; // AllowAutoSynchro as the last parameter load saw it
        bool failing;
        QStringList steps;
    } cases[] = {
        {"no company id of the cloud", "", "False", false, {}},
        {"another workstation runs one", "C1", "True", false, {}},
        {"runs both steps with the flag set", "C1", "False", false, {"download:True", "upload:True"}},
        {"a failing step still clears the flag", "C1", "False", true, {"download:True"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(SetSysParam(QStringLiteral("AllowAutoSynchro"), c.loadedFlag, QStringLiteral("自动同步进行中")), 0);
        // The cache is emptied and loaded again, so the window sees the flag just written and not
        // the value of the previous case.
        ClearSysParamCache();
        LoadSysParams();
        QStringList steps;
        // Fetches the value anew on each call, so a step records the flag as it stands while that
        // step runs.
        const auto flag = [] { return FetchSysParam(QStringLiteral("AllowAutoSynchro")).toString(); };
        // Three functions in order: the company id, the download and the upload. The two steps
        // note their name with the current flag, so one list shows both the order and the lock.
        TfrmMainWindow::AppSynchro() = {[&] { return c.cid; },
                                        [&] {
                                            steps << QStringLiteral("download:") + flag();
                                            // Thrown after the step has been noted, so the list
                                            // holds "download:True" and the missing upload shows
                                            // that the run was broken off.
                                            if (c.failing)
                                                throw std::runtime_error("cloud unreachable");
                                        },
                                        [&] { steps << QStringLiteral("upload:") + flag(); }};
        window->AppSynchroTimerTimer();
        EXPECT_EQ(steps, c.steps);
        // The flag ends as it began. A finished or failed run puts it back to "False", and the
        // "True" of another workstation is not cleared by this one.
        EXPECT_EQ(flag(), c.loadedFlag);
    }
    // The functions are shared by all windows and refer to variables of the loop above, so they
    // must be emptied before the test ends.
    TfrmMainWindow::AppSynchro() = {};
}

} // namespace
