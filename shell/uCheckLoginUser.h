#pragma once
// TfrmEditCheckLoginUser ("用户密码输入"): an operator and his password after the login, for the
// operator switch, another operator's signature and the screen lock. The server checks every
// password; the client never sees one.
#include "forms/BaseForm.h"
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TClientDataSet;

class TfrmEditCheckLoginUser : public TfrmBaseForm {
    Q_OBJECT
public:
    enum TUse { SwitchUser = 0, Signature = 1, ConfirmCurrent = 2 };
    explicit TfrmEditCheckLoginUser(TUse use, QWidget* parent = nullptr);
    ~TfrmEditCheckLoginUser() override;

    QLabel* Label1;
    QComboBox* cbxUser;
    QLineEdit* edtPersonID;
    QLineEdit* edtPersonName;
    QLineEdit* edtPassword;
    QLabel* lblJobTitle;
    QToolButton* sbModeChange;
    QPushButton* bbYes;
    QPushButton* bbCancel;

    QString PersonID; // in and out for the signature and the screen lock

    // Loads the operators and fills the list; false when they cannot be loaded.
    bool Prepare();
    void sbModeChangeClick();
    void bbYesClick();
    bool nameMode() const;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    bool findTypedCode();
    void showJobTitle(int position);
    TUse m_use;
    std::unique_ptr<TClientDataSet> m_rows;
    bool m_shownOnce = false;
};

// The main menu's "更换用户": true when an operator confirmed his password and the login context
// holds him; a cancelled or refused switch keeps the operator who was logged in.
bool SwitchLoginUser();
// Any operator signs with his password; `personId` then holds the signer.
bool AskOperatorSignature(QString& personId);
// The current operator types his password again (the till's screen lock).
bool ConfirmUserPassword();
