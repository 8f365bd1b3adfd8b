/*
 * Runs the account-set upgrade dialog: the user may take a backup, then the table scripts and the
 * procedure scripts go to the server one call at a time. The mode decides which of the two steps
 * run, and the edition code decides the script names and their order. UpgradeOK carries the
 * outcome between the steps: a step clears it on entry and sets it again after its last script
 * answers 0 and the version check passes. While the calls block, TProgressThread counts positions
 * in its own thread and posts them to the bar, under a generation counter that makes old posts
 * void.
 */
#include "admin/DataBaseUpdate.h"

#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/AppInfo.h"
#include "core/login/AppTitle.h"
#include "core/login/LoginContext.h"
#include "core/login/Settings.h"
#include "core/server/Calls.h"
#include "core/server/Connection.h"

#include <QtCore/QDate>
#include <QtCore/QEvent>
#include <QtCore/QMutexLocker>
#include <QtGui/QCursor>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace dbupdate {

// With a range of 800 the thread stops at 790, so at 30 ms a step the creep lasts about 24
// seconds; the jump to the end is left to runStep.
constexpr int kBarMaximum = 800;
constexpr int kStepMs = 30;

void say(const QString& caption, const QString& text, const QString& icon = {})
{
    QString answer;
    ShowMessageForm(caption, text, QStringLiteral("myok"), answer, icon);
}

// A plain system box (the upgrade's own questions and results), answered through the modal hook.
QMessageBox::StandardButton systemBox(QMessageBox::Icon icon, const QString& caption, const QString& text,
                                      QMessageBox::StandardButtons buttons = QMessageBox::Ok)
{
    QMessageBox box(icon, caption, text, buttons, QApplication::activeWindow());
    const int r = ExecModal(box);
    if (QAbstractButton* clicked = box.clickedButton())
        return box.standardButton(clicked);
    // Reached when the box ended without a clicked button. Anything but Accepted becomes NoButton,
    // so a question that is merely closed never counts as Yes.
    return r == QDialog::Accepted ? QMessageBox::Ok : QMessageBox::NoButton;
}

bool financeEdition() { return AppInfo().IndustryCode == QLatin1String("CW"); }

// Read live from the set, not from the parameter cache: the scripts have just changed it.
QString setVersion(const QString& name)
{
    // The finance edition reads its version through a different call. Trimming and upper case make
    // the result comparable with ProgramVersion.toUpper(), so " v2b " and "V2B" match.
    const QString v = financeEdition() ? GetAccSysParam(name) : FetchSysParam(name).toString();
    return v.trimmed().toUpper();
}

// 1040; answers the result code and reports what the user is to see.
int runScript(const QString& script)
{
    // Positions 4 and 5 of the argument list, sent as 0 and an empty string, are where the answer
    // brings back the result code and the message text.
    int code = -1;
    QString text;
    try {
        const QVariantList out = CallServer(1040, {AppInfo().IndustryCode, QStringLiteral("Data"), script,
                                                   QStringLiteral("ZIP"), 0, QVariant(QString())});
        code = out.value(4).toInt();
        text = out.value(5).toString();
    } catch (const ServerError& e) {
        // A refusal (an operator without the right) or a lost link is a failure the user must see.
        code = -104;
        text = QString::fromUtf8(e.what());
    }
    switch (code) {
    case -201:
    case -104:
        systemBox(QMessageBox::Critical, QStringLiteral("错误"), text);
        break;
    case -101:
        systemBox(QMessageBox::Critical, QStringLiteral("错误"), QStringLiteral("SQL Server 注册表错误！"));
        break;
    case -100:
        systemBox(QMessageBox::Critical, QStringLiteral("错误"),
                  QStringLiteral("升级的SQL文件") + script + QStringLiteral(".ZIP不存在！"));
        break;
    // Other codes show no box here. They are still returned, and runStep looks at the code of the
    // last script.
    default:
        break;
    }
    return code;
}

struct EditionScripts {
    const char* edition;
    QStringList suffixes; // the edition's own scripts after the common one, in order
};

// The edition codes' own scripts; any code not listed runs the common script alone.
const QList<EditionScripts>& editionScripts()
{
    // Order matters: an edition built on another lists the base first. "QP" therefore runs the
    // common script, then the QX one, then the QP one, while "MY" reuses the FZ script and has
    // none of its own.
    static const QList<EditionScripts> list{
        {"QX", {"QX"}},       {"QP", {"QX", "QP"}}, {"CY", {"CY"}},       {"CL", {"CY", "CL"}},
        {"YY", {"YY"}},       {"YX", {"YY", "YX"}}, {"FZ", {"FZ"}},       {"MY", {"FZ"}},
        {"SP", {"SP"}},       {"NZ", {"SP", "NZ"}}, {"IT", {"IT"}},       {"SC", {"SC"}},
        {"CM", {"CW", "CM"}},
    };
    return list;
}

// Builds names from kind and edition. For "Tab" and "NZ" the result is UpgradeTab, UpgradeTabSP,
// UpgradeTabNZ. The finance edition skips the common script and gets a single name, CreateTabCW in
// mode 5 and UpgradeTabCW otherwise.
QStringList scriptsOf(const QString& kind, const QString& edition, int mode)
{
    if (edition == QLatin1String("CW"))
        return {(mode == 5 ? QStringLiteral("Create") : QStringLiteral("Upgrade")) + kind + QStringLiteral("CW")};
    const QString common = QStringLiteral("Upgrade") + kind;
    QStringList out{common};
    for (const EditionScripts& e : editionScripts())
        if (edition == QLatin1String(e.edition))
            for (const QString& s : e.suffixes)
                out << common + s;
    return out;
}

} // namespace dbupdate

QStringList UpgradeTableScripts(const QString& edition, int mode)
{
    return dbupdate::scriptsOf(QStringLiteral("Tab"), edition, mode);
}

QStringList UpgradeProcedureScripts(const QString& edition, int mode)
{
    // UpgradeApp is appended for the finance edition too. Being last, it is the script whose code
    // decides the whole procedure step.
    return dbupdate::scriptsOf(QStringLiteral("Pro"), edition, mode) << QStringLiteral("UpgradeApp");
}

// ---- progress thread ----------------------------------------------------------------------------

TProgressThread::TProgressThread(QDialog* dialog, QProgressBar* bar, bool repaint)
    : m_dialog(dialog), m_bar(bar), m_repaint(repaint), m_minimum(bar->minimum()), m_maximum(bar->maximum()),
      m_position(bar->minimum()), m_generation(std::make_shared<std::atomic<int>>(0))
{
    // The thread starts at once but waits on m_wake, because m_paused is initially true; the first
    // Resume sets it moving.
    start();
}

TProgressThread::~TProgressThread()
{
    {
        // The wake-up releases a paused thread so that it can see m_end. The lock must be given up
        // before wait(), since run() needs the mutex to read the flag; holding it here would
        // deadlock.
        QMutexLocker lock(&m_mutex);
        m_end = true;
        m_wake.wakeAll();
    }
    wait();
}

void TProgressThread::Resume()
{
    // Bumping the generation first voids steps still queued from an earlier run, which would
    // otherwise pull the bar forward again after it is reset. The bar is touched directly, so this
    // belongs to the UI thread.
    ++*m_generation;
    m_position = m_minimum;
    if (m_bar) {
        m_bar->setValue(m_minimum);
        m_bar->show();
    }
    QMutexLocker lock(&m_mutex);
    m_paused = false;
    m_wake.wakeAll();
}

void TProgressThread::Suspend()
{
    // Steps already in the event queue carry the old number and are dropped when delivered. The
    // call does not wait for the thread, which may be asleep between two steps.
    ++*m_generation;
    QMutexLocker lock(&m_mutex);
    m_paused = true;
}

bool TProgressThread::Running() const
{
    QMutexLocker lock(&m_mutex);
    return !m_paused && !m_end;
}

void TProgressThread::run()
{
    for (;;) {
        {
            // The mutex guards just the two flags and is released before the step, so Suspend and
            // the destructor are not held up by the sleep. The loop around wait() covers wake-ups
            // that leave the thread paused.
            QMutexLocker lock(&m_mutex);
            while (m_paused && !m_end)
                m_wake.wait(&m_mutex);
            if (m_end)
                return;
        }
        // With a maximum of 800, position 789 still advances to 790; from then on the same 790 is
        // posted again each round.
        int p = m_position.load();
        if (p < m_maximum - 10)
            m_position = ++p;
        // Queued to the bar's own thread; dropped when the bar is gone by then.
        // A step posted before the last pause or start is stale: the UI thread may have set the
        // bar to its end meanwhile.
        if (QProgressBar* bar = m_bar.data()) {
            // The lambda may run after this object is gone, so it captures copies: a guarded
            // pointer to the dialog and shared ownership of the counter, not `this`.
            QPointer<QDialog> dialog = m_dialog;
            const bool repaint = m_repaint;
            const std::shared_ptr<std::atomic<int>> generation = m_generation;
            const int posted = generation->load();
            QMetaObject::invokeMethod(bar, [bar, dialog, repaint, p, generation, posted] {
                    if (generation->load() != posted)
                        return;
                    bar->setValue(p);
                    if (repaint && dialog)
                        dialog->update();
                }, Qt::QueuedConnection);
        }
        msleep(dbupdate::kStepMs);
    }
}

// ---- dialog ---------------------------------------------------------------------------------------

TfrmDataBaseUpdate::TfrmDataBaseUpdate(int mode, QWidget* parent) : TfrmBaseForm(parent), UpgradeMode(mode)
{
    setObjectName(QStringLiteral("frmDataBaseUpdate"));
    setWindowTitle(QStringLiteral("系统升级"));
    setWindowFlags(windowFlags() | Qt::MSWindowsFixedSizeDialogHint);
    lblContents = new QLabel(this);
    lblContents->setObjectName(QStringLiteral("lblContents"));
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setPlainText(QStringLiteral("您的数据库版本可能不正确，您必须升级才能正常工作。\n"
                                       "为了保证您的数据安全，进行升级前请关闭所有客户端！\n\n"
                                       "升级需要几分钟时间，请您耐心等待......"));
    // The filter hands focus on from the read-only text to the upgrade button.
    Memo1->installEventFilter(this);
    UpdateProgress = new QProgressBar(this);
    UpdateProgress->setObjectName(QStringLiteral("UpdateProgress"));
    UpdateProgress->setRange(0, dbupdate::kBarMaximum);
    UpdateProgress->setValue(0);
    bbUpgrade = new QPushButton(QStringLiteral("开始升级"), this);
    bbUpgrade->setObjectName(QStringLiteral("bbUpgrade"));
    bbExit = new QPushButton(QStringLiteral("取消"), this);
    bbExit->setObjectName(QStringLiteral("bbExit"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bbUpgrade);
    buttons->addWidget(bbExit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblContents);
    layout->addWidget(Memo1);
    layout->addWidget(UpdateProgress);
    layout->addLayout(buttons);
    connect(bbUpgrade, &QPushButton::clicked, this, &TfrmDataBaseUpdate::bbUpgradeClick);
    connect(bbExit, &QPushButton::clicked, this, &QDialog::reject);

    // Indexed by mode; the blanks at 0 and 4 keep the other texts at their own mode number.
    static const char* const labels[] = {"", "升级数据库及存储过程", "升级数据库", "升级存储过程", "",
                                         "创建财务接口数据库及存储过程"};
    if (mode >= 1 && mode <= 5)
        lblContents->setText(QString::fromUtf8(labels[mode]));
    // Must come after setRange, because the thread copies the bar's minimum and maximum once, in
    // its constructor.
    m_thread = std::make_unique<TProgressThread>(this, UpdateProgress, true);
    FormCreate();
}

// The thread ends (and is waited for) before the widgets it posts to go.
TfrmDataBaseUpdate::~TfrmDataBaseUpdate() { m_thread.reset(); }

bool TfrmDataBaseUpdate::eventFilter(QObject* watched, QEvent* event)
{
    // The focus change is queued so that it happens after the current focus-in event has been
    // fully handled, not in the middle of it.
    if (watched == Memo1 && event->type() == QEvent::FocusIn)
        QMetaObject::invokeMethod(bbUpgrade, qOverload<>(&QWidget::setFocus), Qt::QueuedConnection);
    return TfrmBaseForm::eventFilter(watched, event);
}

void TfrmDataBaseUpdate::bbUpgradeClick()
{
    QString answer;
    ShowMessageForm(QStringLiteral("提示"),
                    QStringLiteral("在做帐套升级之前，确定是否需要做帐套备份？\r确定开始备份，取消忽略此步！"),
                    QStringLiteral("myokcancel"), answer);
    // Cancelling the question skips the backup and goes on with the upgrade; a backup that was
    // asked for and failed stops everything before any script runs.
    if (answer == QLatin1String("myok") && !BackupBeforeUpgrade()) {
        dbupdate::say(QStringLiteral("提示信息"), QStringLiteral("账套备份失败，请确定退出自动备份！"));
        return;
    }
    // Starts as true so that mode 3, which has no table step, passes the test in front of the
    // procedures. In modes 1 and 5 a refused or failed table step leaves it false and the
    // procedures are skipped.
    UpgradeOK = true;
    if (UpgradeMode == 1 || UpgradeMode == 2 || UpgradeMode == 5)
        UpgradeTables();
    if (UpgradeOK && (UpgradeMode == 1 || UpgradeMode == 3 || UpgradeMode == 5))
        UpgradeProcedures();
    if (m_thread->Running())
        m_thread->Suspend();
    // The dialog stays open after a failure, so the user can start again or leave with the other
    // button.
    if (!UpgradeOK)
        return;
    dbupdate::systemBox(QMessageBox::Information, QString(), QStringLiteral("恭喜！数据库升级成功！"));
    accept();
}

bool TfrmDataBaseUpdate::BackupBeforeUpgrade()
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    QCoreApplication::processEvents();
    // The name is the set's caption plus the day as eight digits, so a second backup on the same
    // day asks for the same name and can meet the -1 answer below.
    const QString fileName = GetAccountDBCaption() + QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    int code;
    try {
        code = ResultCode(CallServer(1216, {AppInfo().IndustryCode, GetAccountDBName(), fileName,
                                            QStringLiteral("Backup"), QString(), 0}));
    } catch (const ServerError&) {
        // A lost or refused call falls into the default branch. The number shown there is the low
        // 16 bits, so -100 appears as 65436.
        code = -100;
    }
    QGuiApplication::restoreOverrideCursor();
    switch (code) {
    case 0:
        dbupdate::say(QStringLiteral("提示"), QStringLiteral("数据库备份成功！"));
        return true;
    case -1:
        dbupdate::say(QStringLiteral("提示信息"),
                      QStringLiteral("服务器上存在同名的备份文件！\n\r请对原备份文件更名或删除该备份文件！"));
        return false;
    case -201:
        dbupdate::say(QStringLiteral("提示信息"),
                      QStringLiteral("你当前连接的服务端和客户端不对应.请关闭所有服务端,再从新启动对应的服务端!"));
        return false;
    default:
        dbupdate::say(QStringLiteral("错误"),
                      QStringLiteral("备份账套时发生未知错误，错误号：%1, 请与开发商联系解决！").arg(quint16(code & 0xFFFF)),
                      QStringLiteral("stop"));
        return false;
    }
}

void TfrmDataBaseUpdate::UpgradeTables()
{
    // Cleared before the questions, so that each early return below counts as not upgraded.
    UpgradeOK = false;
    const QString current = dbupdate::setVersion(QStringLiteral("TabVersion"));
    // Equal versions lead to a question about forcing the upgrade once more; different versions
    // lead to a plain Yes or No. The scripts run after either consent.
    if (current == AppInfo().ProgramVersion.toUpper()) {
        QString answer;
        ShowMessageForm(QStringLiteral("升级"),
                        QStringLiteral("您的数据库系统版本已经是") + GetBuildText() + QStringLiteral("，不用再升级！")
                            + QStringLiteral("\r") + QStringLiteral("您确定要强制再次升级数据库吗？"),
                        QStringLiteral("myokcancel"), answer, QStringLiteral("info"));
        if (answer != QLatin1String("myok"))
            return;
    } else if (dbupdate::systemBox(QMessageBox::Question, QStringLiteral("升级"), QStringLiteral("您确定要升级数据库吗？"),
                                   QMessageBox::Yes | QMessageBox::No)
               != QMessageBox::Yes) {
        return;
    }
    runStep(UpgradeTableScripts(AppInfo().IndustryCode, UpgradeMode), QStringLiteral("TabVersion"),
            QStringLiteral("数据库升级失败！"), QStringLiteral("错误信息"));
}

void TfrmDataBaseUpdate::UpgradeProcedures()
{
    UpgradeOK = false;
    runStep(UpgradeProcedureScripts(AppInfo().IndustryCode, UpgradeMode), QStringLiteral("ProVersion"),
            QStringLiteral("数据库存储过程升级失败！"), QStringLiteral("错误"));
}

void TfrmDataBaseUpdate::runStep(const QStringList& scripts, const QString& versionParam, const QString& failText,
                                 const QString& failCaption)
{
    QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    m_thread->Resume();
    // An empty script list would leave -1 here and count as a failure.
    int last = -1;
    // Every script runs whatever the one before it answered; only the last one decides.
    for (const QString& script : scripts)
        last = dbupdate::runScript(script);
    if (last == 0) {
        const QString version = dbupdate::setVersion(versionParam);
        UpdateProgress->setValue(UpdateProgress->maximum());
        // Mode 5 is accepted on the result code alone. In the other modes the set must also report
        // the program's own version, so scripts that answer 0 without raising it still end in the
        // failure box.
        UpgradeOK = UpgradeMode == 5 || version == AppInfo().ProgramVersion.toUpper();
        if (!UpgradeOK)
            dbupdate::systemBox(QMessageBox::Critical, failCaption, failText);
    }
    m_thread->Suspend();
    QGuiApplication::restoreOverrideCursor();
}

bool ShowDataBaseUpdate(int mode)
{
    if (mode < 1 || mode > 5)
        return false;
    TfrmDataBaseUpdate dialog(mode, QApplication::activeWindow());
    ExecModal(dialog);
    return dialog.UpgradeOK;
}
