#pragma once
// Account-set backups asked of the server: at exit when due, from the menu, and before a year
// close or a recalculation. The server writes the file; the client names it, picks the server
// folder and shows progress.
#include <QtCore/QDateTime>
#include <QtWidgets/QDialog>
#include <functional>

class QLabel;
class QProgressBar;
class QTimer;

// Backup at exit when `AutoBackupDay` says one is due; true when a backup ran and succeeded.
bool RunAutoBackup();
// Backup now (menu and exit with `AutoBackupDay` "0"); true when it succeeded.
bool RunBackup();
// Removes ".DB" backups older than `AutoDelBackupDay` days; false only when server and client
// do not belong together.
bool RemoveOldBackups();
// The backup before period work (named by the day, no extension). `recalculation` chooses the
// recalculation dialog's caption for the mismatch message.
bool BackupBeforePeriodWork(bool recalculation = false);

// The clock the rules read ("now" and the time of day); tests move it.
using TBackupClock = std::function<QDateTime()>;
void SetBackupClock(TBackupClock clock);

class TfrmDatabaseAutoBackup : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDatabaseAutoBackup(QString fileName, QString folder, QWidget* parent = nullptr);
    ~TfrmDatabaseAutoBackup() override;

    QLabel* Label1;
    QLabel* Label2;
    QProgressBar* BackupProgress;
    QTimer* Timer1;
    bool Done() const { return m_done; }
    // Runs the backup (the first timer tick does this when the dialog is shown).
    void RunOnce();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void stepBar();
    QString m_fileName, m_folder;
    QTimer* m_bar;
    bool m_done = false;
    bool m_ran = false;
};
