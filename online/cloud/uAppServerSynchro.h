#pragma once
// TfrmAppServerSynchro (手机APP数据同步, APP数据同步, right 596): the mobile-app cloud's company
// name and key, the automatic synchronisation switch, interval and person, and the manual runs
// (upload, download, full synchronisation, clearing the cloud, repairing master-data names).
// The company key is kept by the server and never shown: the field stays empty, a typed key
// replaces the stored one. A manual run goes on the module's worker while the dialog answers,
// and 取消 stops it at its next step.
#include <QtWidgets/QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class TPickerField;

namespace ycb::cloud {

class TDataSynchroServer;

// The brand variant: 1 the program's own, 2 the OEM build (which hides upload and download).
inline int OemKind = 1;

class TfrmAppServerSynchro : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAppServerSynchro(TDataSynchroServer& module, QWidget* parent = nullptr);
    ~TfrmAppServerSynchro() override;

    QComboBox *edtCompanyCDB, *edtInterval;
    QLineEdit* edtCompanyKey;
    QPushButton *sbCheckCompanyKey, *sbUploading, *sbDownload, *sbAllSynchro, *btRepairBasic, *btSystemClearAll, *btCancelRun;
    QCheckBox *cbxAutoSynchro, *cbxAutoBillTransfer, *cbxSkipClientPriceTracker, *cbxUpdateUser;
    QLabel *lblAutoMode, *lblInterval, *lblIntervalMin;
    TPickerField* edtSynchroPerson;
    QDateEdit *dtpStartDate, *dtpEndDate;
    QProgressBar* ProgressBar1;

    // True while a manual run is on the worker.
    bool Running() const { return m_running; }

    void sbCheckCompanyKeyClick();
    void sbUploadingClick();
    void sbDownloadClick();
    void sbAllSynchroClick();
    void btSystemClearAllClick();
    void btRepairBasicClick();
    void cbxAutoSynchroClick();
    void edtIntervalExit();
    void lblIntervalMinDblClick();

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    bool checkKey();
    // Runs `job` on the module's worker and waits, the dialog answering meanwhile; false when
    // the run was cancelled.
    bool run(const std::function<void()>& job);
    void say(const QString& text, const QString& caption = QStringLiteral("提示"));
    bool ask(const QString& text);
    void saveSettings();

    TDataSynchroServer& m_module;
    QString m_storedCompany;
    bool m_running = false;
    bool m_saved = false;
};

// The main menu's APP数据同步.
void ShowAppServerSynchro();

} // namespace ycb::cloud
