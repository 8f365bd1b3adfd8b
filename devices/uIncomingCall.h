#pragma once
// The incoming-call manager 来电管理: while it is open it polls the caller-ID box, stores every
// call on the server, identifies the caller among partners, CRM customers and earlier calls,
// drops black-listed callers, answers at once or asks through the pop-up 来电提示, records
// conversations and dials back. Without a box it edits the call records only.
#include "forms/BaseQueryForm.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>
#include <functional>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimer;
class TfrmIncomingTelegramInfoForm;
struct TTelEvent;

// The pop-up of one channel; 接听 and 拒绝 tell its owner and close it.
class TfrmClueOnMsg : public QWidget {
    Q_OBJECT
public:
    TfrmClueOnMsg(TfrmIncomingTelegramInfoForm* owner, int channel);
    QLabel *lblTelephone, *lblLinkMan, *lblClientName, *lblClientType;
    QPushButton *btnAnswer, *btnRefuse;
    int Channel() const { return m_channel; }
    // Message 3072: WParam 1 closes the pop-up.
    void CloseMessage(int wParam);

private:
    QPointer<TfrmIncomingTelegramInfoForm> m_owner;
    int m_channel;
};

TfrmClueOnMsg* ShowIncomingCallPopup(TfrmIncomingTelegramInfoForm* owner, const QString& telephone, const QString& linkMan,
                                     const QString& clientName, const QString& typeText, int channel);

struct TCallerInfo {
    QString ClientID, ClientName, LinkMan;
    int ClientType = 0;
};

class TfrmIncomingTelegramInfoForm : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmIncomingTelegramInfoForm(QWidget* parent = nullptr);
    ~TfrmIncomingTelegramInfoForm() override;

    // Edit panel
    QLineEdit *edtTelephone, *edtLinkMan, *edtDateTimes, *edtPerson, *edtRemark, *edtClientName;
    QComboBox* edtIntend;
    QRadioButton *rbFormal, *rbPotential;
    QPushButton *UpdateBt, *DeleteBt, *btnClient, *btnPerson;
    QGroupBox* OtherOperate;
    QMenu* TelephoneMenu;
    QAction *miDialBack, *miStopDial, *miHangUp;
    QTimer* GetEventTimer;
    // Read-only client panel edits by their field (LongName, Telephone, ...).
    QLineEdit* ClientField(const QString& field) const;
    QPushButton* BusinessButton(const QString& name) const;

    void DefineColumns() override;
    bool LoadData() override;
    bool ShowQueryData() override;

    // Opening after the device checks; false when the window must not be shown.
    bool Prepare(int rightNo);
    void FormClose();
    void GetEventTimerTimer();
    void HandleEvent(const TTelEvent& event);
    void SaveIncomingCall(const QString& telephone, int channel);
    bool LookupCaller(const QString& telephone, TCallerInfo& out);
    void MainGridDblClick(int row);
    void GetClientInfo();
    void UpdateBtClick();
    void DeleteBtClick();
    void tbQueryClick();
    void tbSelectClick();
    void AnswerMessage(int wParam, int channel);
    void DialBackClick();
    void StopDialClick();
    void HangUpClick();
    void ChooseClient();
    void ChoosePerson();

    // State, as the window keeps it.
    qint64 CurrentRecordId = 0;
    QString CurrentTelephone, ClientID, ClientName, PersonID, PersonName;
    int ClientType = 0;
    int AnswerMode = 1;
    bool AutoRecord = false, BlackListOn = false;
    QString RecordRoot, DateFrom, DateTo;
    QStringList LineSerials, LineTelephones;
    QList<QPointer<TfrmClueOnMsg>> Popups;

    static bool& DeviceAvailable();
    QString LineLabel(int channel) const;

private:
    void loadIncomingConfig();
    void loadLineMap();
    void updateChannelRecording(int channel, bool startNew);
    void closePopup(int channel);
    bool saveEdited(bool quiet);
    void clearClientPanel();
    void updateBusinessButtons();
    void business(const QString& name);
    struct Private;
    Private* d;
};

// Opens the manager (rights 486 tested by the caller's menu).
TfrmIncomingTelegramInfoForm* ShowIncomingCallManager(int rightNo);

// What the manager reaches outside this library, set by the program: the master-data picker
// (kind 'B' partners, 'C' CRM customers, 'E' employees; true with the pick's SelfID and name) and
// the business windows of a partner (by button name, e.g. "ReceivePayBt").
std::function<bool(QChar kind, QString& selfId, QString& name)>& IncomingCallPicker();
std::function<void(const QString& button, const QString& clientId)>& IncomingCallBusiness();
// The waits of 1000 ms between line commands; tests make them instant.
std::function<void(int ms)>& IncomingCallWait();
