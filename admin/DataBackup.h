#pragma once
// Backups of account sets kept on the server: the list of its backup folder, a backup of the
// open set under a chosen name, a restore as a new account set, deleting backup files, and the
// demo sets restored from the server's demo folder.
#include "forms/BaseForm.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTabWidget;
class QWidget;

class TfrmDataBackup : public TfrmBaseForm {
    Q_OBJECT
public:
    // `mode`: "B" backup page first, "R" restore page first, "B1" backup only, "R1" restore
    // only, "DEMO" the demo folder, restore only, no deleting.
    explicit TfrmDataBackup(const QString& mode, QWidget* parent = nullptr);

    QTableWidget* MainGrid;
    QTabWidget* PageControl1;
    QWidget* TabSheet1;
    QWidget* TabSheet2;
    QLineEdit* edtBackupFile;
    QLineEdit* edtRestoreZT;
    QLineEdit* edtDataRestoreDB;
    QLineEdit* UserName_Edit;
    QLineEdit* Pass_Edit;
    QPushButton* bbYes;
    QPushButton* bbCancel;
    QPushButton* bbDelete;
    QPushButton* bbDirection;

    const QString& Mode() const { return m_mode; }
    const QString& ListFolder() const { return m_folder; }
    int Result() const { return m_result; }
    // Fills the list from the server; false when server and client do not belong together.
    bool FillList();

    void FormShow() override;
    void PageControl1Change();
    void MainGridClick();
    void bbYesClick();
    void bbDeleteClick();
    void bbDirectionClick();

private:
    void backUp();
    void restore();
    bool restorePage() const;
    QString selectedFile() const;
    QString m_mode, m_folder;
    int m_result = 0;
    int m_dbNameLimit = 50;
};

// The dialog in `mode`; its result (1 when its last backup or restore succeeded). 0 without
// showing it when the list cannot be read.
int ShowDataBackup(const QString& mode);
