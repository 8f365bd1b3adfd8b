#pragma once
// The dialog that creates an account set on the server.
#include <QtWidgets/QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QButtonGroup;
class QGroupBox;

// firstUse 1 shows the first-use note. The names prefill their edits. The database name of the
// set created; empty when none was.
QString ShowCreateDataBase(int firstUse, const QString& databaseName, const QString& caption);

class TfrmCreateDataBase : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCreateDataBase(QWidget* parent = nullptr);

    QLineEdit* UserName_Edit;
    QLineEdit* Pass_Edit;
    QLineEdit* ztname_Edit;
    QLineEdit* dbname_edit;
    QLabel* Label6;
    QLabel* lblPassHint; // what 管理员密码 is
    QGroupBox* rgpDemo;
    QButtonGroup* rgpDemoGroup;
    QPushButton* bbYes;
    QPushButton* bbCancel;

    void bbYesClick();
    void SetFirstUse(bool firstUse);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void CreateAccountSet();
    int m_maxBytes = 50;
    // The database name follows the display name until the user edits it himself.
    bool m_dbNameOwn = false;
};
