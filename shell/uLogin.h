#pragma once
// The login wizard: a server, one of its account sets, an operator with his password and the
// working date. Its controls are public so that tests and the operator dialog can drive them.
#include "core/login/LoginContext.h"
#include <QtWidgets/QDialog>
#include <functional>
#include <memory>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class QToolButton;
class QWidget;
class TClientDataSet;

// True when the wizard closed with OK; the login context is then set.
bool ShowLoginWizard();

class TfrmLogin : public QDialog {
    Q_OBJECT
public:
    explicit TfrmLogin(QWidget* parent = nullptr);
    ~TfrmLogin() override;

    enum Page { ServerPage = 0, AccountPage = 1, PasswordPage = 2 };
    int currentPage() const;

    // Server page.
    QComboBox* cbxServerName;
    QToolButton* sbClearLoginLog;
    QToolButton* sbLoginOffline;
    QWidget* pnlInfoServer;
    // Cloud mode: the member account and the member service's links.
    QWidget* pnlCloudLogin;
    QComboBox* cbxTelePhone;  // the phone box with its history
    QLineEdit* edtTelePhone;  // its text
    QToolButton* sbClearLoginPhone;
    QLineEdit* edtTelePassword;
    QLabel* lblSignUp;
    QLabel* lblPasswordPage;
    QLabel* lblUserCenter;
    QToolButton* sbDemoUser;
    QWidget* pnlYunServer; // the guide for a new cloud customer
    // Account-set page.
    QTableWidget* MainGrid;
    QPushButton* btnCreate;
    QPushButton* btnDelete;
    QPushButton* sbCreateDemo;
    QComboBox* cbxAccountLink; // the finance edition's link to another trade's account sets
    // Password page.
    QLabel* Label3;
    QComboBox* cbxUserList;
    QLineEdit* edtPersonID;
    QLineEdit* edtPersonName;
    QLabel* lblJobTitle;
    QLineEdit* edtPassword;
    QDateEdit* DateTimePicker1;
    QToolButton* sbModeChange;
    // The pharmacy edition's panel: the set's certification and the operator as pharmacist.
    QWidget* pnlMedISO;
    QLabel* lblMedISOCode;
    QLabel* lblMedISOName;
    QLabel* lblDoctorNumber;
    QLabel* lblDoctorName;
    QLabel* lblIsDoctor;
    // Below the pages.
    QStackedWidget* Login_Notebook;
    QLabel* lblErrMsg;
    QLabel* lblTechnical;
    QPushButton* btnPrior;
    QPushButton* btnNext;
    QPushButton* btnCancel;

    void btnNextClick();
    void btnPriorClick();
    void sbModeChangeClick();
    // 演示登陆: the demo server, number and password of the settings; nothing is sent yet.
    void sbDemoUserClick();
    bool nameMode() const;

    bool ConnectServer(const QString& serverText);
    // "LOCALHOST" or "127.0.0.1" with nothing listening on `port`: starts the server program
    // on the workstation's data folder and waits until it listens; says so when it cannot start.
    void StartLocalServer(const QString& serverText, int port);
    // The server program StartLocalServer starts: nubo-server beside this program.
    static QString& LocalServerProgram();
    // An upgrade the server offers is handed to the upgrader with these settings; without one
    // installed the offer stays the version mismatch it is.
    struct TUpgradeRequest {
        QString RestartParams; // "-first -mode -cloud"
        QString InfoUrl;       // http://server/AutoUpdate<brand>/Update<edition>.inf
        QString VersionDate;   // the program file's date, YYYY-MM-DD
    };
    static std::function<void(const TUpgradeRequest&)>& AutoUpgrader();
    bool LoadAccountSets(bool visible, const QString& shortcut);
    int OpenSelectedAccountSet();
    int OpenAccountSet(const QString& databaseName, const QString& caption);
    // Choosing a finance-link entry: the trade's sets when its product is installed here.
    void cbxAccountLinkChange();
    bool LoadOperators(const QString& operatorName);
    bool CheckOperatorPassword(int position);
    bool ReadServerDatingOption();
    // Fills the pharmacy panel for an operator (trade YY).
    void ShowPharmacyInfo(const QString& personId);
    // 离线: the password page of the offline copy named at the last online login.
    void sbLoginOfflineClick();
    // The local offline server on the copy, no operator logged in there yet.
    bool OpenOfflineCopy(const QString& databaseName, const QString& offlineName);
    void AddServerHistory(const QString& server);
    void ClearServerHistory();
    void AddPhoneHistory(const QString& phone);
    void ClearPhoneHistory();
    // Picks the operator whose code is typed (code mode); shows the name and job title.
    bool FindTypedCode();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;

private:
    void showPage(int page);
    void showPasswordPage();
    void showError(const QString& text);
    void applyUserSelection(int position);
    void fillGrid(TClientDataSet& rows);
    // The row of the set of `databaseName` made current, when listed.
    void selectAccountSet(const QString& databaseName);
    void btnCreateClick();
    // 删除: the selected set deleted after its backup, then the list again.
    void btnDeleteClick();
    // 演示账套: a demo set of the server restored as a new account set, then the list again.
    void sbCreateDemoClick();
    // The set just opened under a finance-link entry, joined to the accounting package: 0, -1, -2.
    int linkOpenedSet();

    std::unique_ptr<TClientDataSet> m_query; // account sets, then operators (QueryProvider)
    bool m_hadAccountSets = false;
    bool m_hiddenToggle = false;
    bool m_wroteMode = false;
    bool m_offline = false; // the password page is the offline copy's
    bool m_upgrading = false; // the last connection handed over to the upgrader
};
