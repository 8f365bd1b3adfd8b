#pragma once
// The dialog that deletes an account set from the server after backing it up as "DEL_...".
#include <QtWidgets/QDialog>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// Deletes the account set `id` (its ID in the server's list) whose database is `databaseName`.
void ShowDeleteDataBase(int id, const QString& databaseName);

class TfrmDeleteDataBase : public QDialog {
    Q_OBJECT
public:
    TfrmDeleteDataBase(int id, const QString& databaseName, QWidget* parent = nullptr);

    QLineEdit* UserName_Edit;
    QLineEdit* Pass_Edit;
    QPlainTextEdit* Memo1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

    void BitBtn1Click();
    // The backup's name: "DEL_" + database + "_" + the date as yyyymmdd.
    static QString BackupName(const QString& databaseName, const QDate& day);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    int m_id;
    QString m_databaseName;
};
