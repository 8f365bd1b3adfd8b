#pragma once
// Upgrading an older account set: the server runs its upgrade scripts one per call, in the
// order of the edition; the client checks the versions the set reports afterwards. A backup can
// be taken first. A small thread keeps the progress bar moving while each call blocks.
#include "forms/BaseForm.h"

#include <QtCore/QMutex>
#include <QtCore/QPointer>
#include <QtCore/QThread>
#include <QtCore/QWaitCondition>
#include <atomic>
#include <memory>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

// Creeps a progress bar towards its maximum less 10, one step every 30 ms, while it is let run.
// It never touches the widgets itself: each step is posted to the bar's thread, so the bar moves
// whenever that thread gets to its event loop. Created paused.
class TProgressThread : public QThread {
public:
    TProgressThread(QDialog* dialog, QProgressBar* bar, bool repaint);
    ~TProgressThread() override; // tells the thread to end and waits for it

    // Sets the bar to its minimum and lets the thread run.
    void Resume();
    // Pauses between two steps; the bar keeps its position.
    void Suspend();
    bool Running() const;
    // The position the thread has reached (the bar shows it once its thread gets to it).
    int Position() const { return m_position.load(); }

protected:
    void run() override;

private:
    QPointer<QDialog> m_dialog;
    QPointer<QProgressBar> m_bar;
    const bool m_repaint;
    const int m_minimum, m_maximum;
    std::atomic<int> m_position;
    std::shared_ptr<std::atomic<int>> m_generation; // bumped by every start and pause
    mutable QMutex m_mutex;
    QWaitCondition m_wake;
    bool m_paused = true;
    bool m_end = false;
};

// The scripts of one step, in order, for an edition code and a mode (5 creates the finance
// interface in the finance edition).
QStringList UpgradeTableScripts(const QString& edition, int mode);
QStringList UpgradeProcedureScripts(const QString& edition, int mode);

class TfrmDataBaseUpdate : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TfrmDataBaseUpdate(int mode, QWidget* parent = nullptr);
    ~TfrmDataBaseUpdate() override;

    QLabel* lblContents;
    QPlainTextEdit* Memo1;
    QProgressBar* UpdateProgress;
    QPushButton* bbUpgrade;
    QPushButton* bbExit;
    int UpgradeMode = 1;
    bool UpgradeOK = false;

    void bbUpgradeClick();
    bool BackupBeforeUpgrade();
    void UpgradeTables();
    void UpgradeProcedures();
    TProgressThread& ProgressThread() { return *m_thread; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void runStep(const QStringList& scripts, const QString& versionParam, const QString& failText,
                 const QString& failCaption);
    std::unique_ptr<TProgressThread> m_thread;
};

// The upgrade dialog in `mode` (1 tables and procedures, 2 tables, 3 procedures, 5 the finance
// interface); true when an upgrade succeeded. A mode outside 1..5 returns false at once.
bool ShowDataBaseUpdate(int mode);
