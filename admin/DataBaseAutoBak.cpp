/*
 * Makes backups of the open account set without asking for a name: on a schedule, on request, or
 * before period work. The scheduled and the requested path first remove files past their age
 * limit, then run a small progress dialog that makes the server call, and record the business date
 * when it succeeds. Period work skips the cleanup, the dialog and the record, and makes the call
 * directly. The finance profile keeps its parameters in another store, so reads and writes go
 * through helpers that choose the store.
 */
#include "admin/DataBaseAutoBak.h"

#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/AppInfo.h"
#include "core/login/LoginContext.h"
#include "core/login/Settings.h"
#include "core/login/WorkLog.h"
#include "core/server/Calls.h"
#include "core/server/Connection.h"
#include "core/server/DataModule.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QTimer>
#include <QtGui/QCursor>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QVBoxLayout>

namespace {

constexpr int kMismatch = -201;
constexpr int kExists = -1;
// Sent where a backup call carries the database name, which turns it into the removal of a file.
const QString kDeleteCommand = QStringLiteral("[#Delete#]");
const QString kLastBackupDate = QStringLiteral("LastBakupDate");

TBackupClock& backupClock()
{
    static TBackupClock c;
    return c;
}

// Uses the clock set through SetBackupClock when there is one, else the system time. File names,
// the earliest time and the age of backups follow it; the backup interval follows the business
// date.
QDateTime now() { return backupClock() ? backupClock()() : QDateTime::currentDateTime(); }

// The folder the menu backup and its removal use for the whole run; only the automatic backup
// applies the deployment rule to it. No virtual directory is deployed here, so the rule gives
// "Backup" as well.
QString& runFolder()
{
    static QString folder = QStringLiteral("Backup");
    return folder;
}

QString folderByRule() { return QStringLiteral("Backup"); }

bool financeProfile() { return AppInfo().IndustryCode == QLatin1String("CW"); }

QString cachedParam(const QString& name, const QString& def)
{
    // The finance store takes no default, so def is not applied there; intParam makes up for it
    // when the text returned is not a number.
    return financeProfile() ? GetAccSysParam(name) : GetSysParam(name, def);
}

int intParam(const QString& name, int def)
{
    bool ok = false;
    const int v = cachedParam(name, QString::number(def)).trimmed().toInt(&ok);
    // Missing or unreadable text gives the default, while a readable 0 or negative number is kept,
    // because callers use those to switch a function off. " 7 " gives 7, "x" gives def.
    return ok ? v : def;
}

QString lastBackupDate()
{
    if (financeProfile())
        return GetAccSysParam(kLastBackupDate).trimmed();
    return FetchSysParam(kLastBackupDate).toString().trimmed();
}

void storeLastBackupDate()
{
    // Stores the business date, not the clock's date, because RunAutoBackup measures the interval
    // against the business date. The format must match the one parsed there.
    const QString date = GetBusinessDate().toString(QStringLiteral("yyyy-MM-dd"));
    if (financeProfile())
        SetAccSysParam(kLastBackupDate, date, QStringLiteral("上次备份时间"));
    else
        SetSysParam(kLastBackupDate, date, QStringLiteral("上次备份时间"));
}

void message(const QString& caption, const QString& text, const QString& icon = {})
{
    QString answer;
    ShowMessageForm(caption, text, QStringLiteral("myok"), answer, icon);
}

// 1216; a refused or failed call counts as an unexpected failure.
int backupCall(const QString& database, const QString& fileName, const QString& folder)
{
    try {
        return ResultCode(CallServer(1216, {AppInfo().IndustryCode, database, fileName, folder, QString(), 0}));
    } catch (const ServerError&) {
        return -100;
    }
}

// Shows the progress dialog, which runs the backup on its first tick.
bool backUpWithDialog()
{
    // The minutes in the name let several backups be made on one day: "Main" at 09:05 on 31
    // January 2024 gives "Main202401310905.DB".
    const QString fileName = GetAccountDBCaption() + now().toString(QStringLiteral("yyyyMMddhhmm")) + QStringLiteral(".DB");
    TfrmDatabaseAutoBackup dialog(fileName, runFolder(), QApplication::activeWindow());
    ExecModal(dialog);
    // A hook that closed the dialog before its tick still gets the backup run.
    dialog.RunOnce();
    return dialog.Done();
}

} // namespace

void SetBackupClock(TBackupClock c) { backupClock() = std::move(c); }

// Returns false only for the mismatch code, which stops the backup that would follow. A list that
// is missing, empty or unreadable just means there is nothing to remove.
bool RemoveOldBackups()
{
    const int days = intParam(QStringLiteral("AutoDelBackupDay"), 30);
    // Zero or a negative number of days turns the cleanup off, and the server is not asked for a
    // list.
    if (days <= 0)
        return true;
    QVariant list;
    try {
        list = CallServer(1082, {AppInfo().IndustryCode, GetServerBackupFolder(), QVariant()}).value(2);
    } catch (const ServerError&) {
        return true;
    }
    if (list.isNull())
        return true;
    if (list.typeId() != QMetaType::QByteArray) {
        if (list.toInt() == kMismatch) {
            message(QStringLiteral("提示信息"), QStringLiteral("你当前连接的服务端和客户端不对应，不能备份数据！"));
            return false;
        }
        return true;
    }
    const QString text = QString::fromUtf8(list.toByteArray());
    if (text.trimmed().isEmpty())
        return true;
    struct Entry {
        QString name;
        QDateTime when;
    };
    QList<Entry> entries;
    // Age is counted from the later of the present time and the newest backup, so the reference is
    // found in a first pass before anything is removed.
    QDateTime newest = now();
    for (const QString& line : text.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts)) {
        const int bar = line.indexOf(QLatin1Char('|'));
        // Without a bar there is no date, so the age is unknown and the file stays.
        if (bar < 0)
            continue;
        const QDateTime when = QDateTime::fromString(line.mid(bar + 1).trimmed(), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        entries.append({line.left(bar), when});
        if (when.isValid() && when > newest)
            newest = when;
    }
    for (const Entry& e : entries) {
        // Files with an unreadable date or another suffix are kept; the suffix is compared without
        // regard to case.
        if (!e.when.isValid() || !e.name.right(3).toUpper().endsWith(QLatin1String(".DB")))
            continue;
        // The limit is inclusive and counted in seconds: with 30 days and a reference of 31 March
        // 00:00, a file of 1 March 00:00 is removed and one of 00:01 stays. The wide type keeps a
        // large number of days from overflowing. A failed removal is ignored, so it does not hold
        // up the backup.
        if (e.when.secsTo(newest) >= qint64(days) * 86400)
            backupCall(kDeleteCommand, e.name, runFolder());
    }
    return true;
}

bool RunAutoBackup()
{
    runFolder() = folderByRule();
    const int every = intParam(QStringLiteral("AutoBackupDay"), -1);
    // The default of -1 means that without a setting no automatic backup is made.
    if (every <= 0)
        return false;
    const QString earliest = cachedParam(QStringLiteral("AutoBackupTime"), QString()).trimmed();
    // Times are compared as text, which works while both have two-digit hours: "09:30" is later
    // than "08:15", so it is too early and nothing happens. An empty setting allows any time.
    if (!earliest.isEmpty() && earliest > now().toString(QStringLiteral("hh:mm")))
        return false;
    // Runs before the interval is checked, so old files are removed even when no new backup is
    // due.
    if (!RemoveOldBackups())
        return false;
    const QDate last = QDate::fromString(lastBackupDate(), QStringLiteral("yyyy-MM-dd"));
    // With no readable date the interval cannot be measured, and a backup is made at once.
    if (last.isValid()) {
        const qint64 gap = last.daysTo(GetBusinessDate());
        // With an interval of 7 and a last backup on 1 May, business date 7 May gives a gap of 6
        // and no backup; 8 May gives 7 and runs it.
        if (gap < every) {
            // The stored date lies after the business date. Setting it back restarts the interval
            // from today; otherwise no backup would be due until the business date had passed the
            // stored one.
            if (gap < 0)
                storeLastBackupDate();
            return false;
        }
    }
    const bool ok = backUpWithDialog();
    if (ok)
        storeLastBackupDate();
    return ok;
}

// The requested backup ignores interval and earliest time, but its success moves the next
// automatic one, as both share the stored date.
bool RunBackup()
{
    if (!RemoveOldBackups())
        return false;
    const bool ok = backUpWithDialog();
    if (ok)
        storeLastBackupDate();
    return ok;
}

bool BackupBeforePeriodWork(bool recalculation)
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // Lets the wait cursor appear before the call blocks this thread.
    QCoreApplication::processEvents();
    // The name holds only the day, so a second run on the same day sends the same name, and the
    // server may answer that it exists.
    const QString fileName = GetAccountDBCaption() + now().toString(QStringLiteral("yyyyMMdd"));
    const int code = backupCall(GetAccountDBName(), fileName, folderByRule());
    // Restored before any message is shown, so the user does not get a wait cursor over it.
    QGuiApplication::restoreOverrideCursor();
    if (code == 0)
        return true;
    if (code == kExists)
        message(QStringLiteral("提示信息"), QStringLiteral("服务器上存在同名的备份文件！\n\r请对原备份文件更名或删除该备份文件！"));
    else if (code == kMismatch)
        message(recalculation ? QStringLiteral("错误") : QStringLiteral("提示信息"),
                QStringLiteral("你当前连接的服务端和客户端不对应.请关闭所有服务端,再从新启动对应的服务端!"),
                recalculation ? QStringLiteral("stop") : QString());
    else
        message(QStringLiteral("错误"),
                QStringLiteral("备份账套时发生未知错误，错误号：%1, 请与开发商联系解决！").arg(code), QStringLiteral("stop"));
    return false;
}

TfrmDatabaseAutoBackup::TfrmDatabaseAutoBackup(QString fileName, QString folder, QWidget* parent)
    : QDialog(parent), m_fileName(std::move(fileName)), m_folder(std::move(folder))
{
    setObjectName(QStringLiteral("frmDatabaseAutoBackup"));
    setWindowTitle(QStringLiteral("账套自动备份"));
    auto* layout = new QVBoxLayout(this);
    Label1 = new QLabel(QStringLiteral("正在进行系统自动备份，可能要花半分钟到1分钟时间。"), this);
    Label2 = new QLabel(QStringLiteral("请等候..."), this);
    BackupProgress = new QProgressBar(this);
    BackupProgress->setRange(0, 100);
    BackupProgress->setTextVisible(false);
    layout->addWidget(Label1);
    layout->addWidget(Label2);
    layout->addWidget(BackupProgress);
    Timer1 = new QTimer(this);
    // The short delay lets the dialog open and enter its event loop before the long call starts;
    // the backup then runs and closes the dialog.
    Timer1->setInterval(1);
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, [this] {
        RunOnce();
        accept();
    });
    // The bar only shows that work goes on; it stops short of the end until the server answers.
    m_bar = new QTimer(this);
    m_bar->setInterval(30);
    connect(m_bar, &QTimer::timeout, this, &TfrmDatabaseAutoBackup::stepBar);
}

TfrmDatabaseAutoBackup::~TfrmDatabaseAutoBackup() { m_bar->stop(); }

void TfrmDatabaseAutoBackup::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A dialog shown again after its backup does not start another.
    if (!m_ran)
        Timer1->start();
}

void TfrmDatabaseAutoBackup::stepBar()
{
    // With a range of 0 to 100 the bar halts at 90; RunOnce fills it after success.
    if (BackupProgress->value() < BackupProgress->maximum() - 10)
        BackupProgress->setValue(BackupProgress->value() + 1);
}

void TfrmDatabaseAutoBackup::RunOnce()
{
    if (m_ran)
        return;
    // Set before the call, so a repeated entry while the call or a message is running cannot start
    // a second backup.
    m_ran = true;
    Timer1->stop();
    BackupProgress->setValue(BackupProgress->minimum());
    m_bar->start();
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const int code = backupCall(GetAccountDBName(), m_fileName, m_folder);
    QGuiApplication::restoreOverrideCursor();
    m_bar->stop();
    if (code == kExists)
        message(QStringLiteral("提示信息"),
                QStringLiteral("服务器上存在同名的备份文件！\n\r请更换备份文件名称或者在数据恢复功能中删除该备份文件！"));
    else if (code != 0 && code != kMismatch)
        message(QStringLiteral("提示"), QStringLiteral("备份账套时发生未知错误，请与开发商联系解决！"));
    else if (code == 0)
        BackupProgress->setValue(BackupProgress->maximum());
    m_done = code == 0;
}
