#pragma once
// Around the incoming-call manager: the settings dialog 电话盒设置 (answer mode, recording and
// black-list switch on the server; this PC's lines in the client ini), the black list 黑名单设置
// with its entry dialog, and the call counts 来电查询 per client and per day.
#include "forms/BaseForm.h"
#include "forms/BaseQueryForm.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

class TfrmIncomingConfig : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TfrmIncomingConfig(QWidget* parent = nullptr);
    QRadioButton *rbAutoAnswer, *rbPopup;
    QCheckBox *chkAutoRecord, *chkBlackList;
    QPushButton *btnSave, *btnClose, *btnSaveLines, *btnCloseLines, *btnSerial;
    QTableWidget* LineGrid; // 行号, 设备线路, serial, 对应电话
    QAction *miAddLine, *miDeleteLine;

    qint64 IndexID = 0;
    int AnswerMode = 1, Record = 0, BlackList = 0;

    void Load();
    void btnSaveClick();
    void btnSaveLinesClick();
    void btnSerialClick();
    void LineChosen(int row);

private:
    void addLineRow(const QString& line, const QString& serial, const QString& telephone);
};

class TfrmQueryBlackList : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmQueryBlackList(QWidget* parent = nullptr);
    void DefineColumns() override;
    bool LoadData() override;
    bool ShowQueryData() override;
    int FillGrid() override { return ShowQueryData() ? 1 : 0; }
    void OpenRowDetail() override;
    void tbAddClick();
    void tbEditClick();
    void tbDelClick();
};

class TfrmEditBlacklist : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TfrmEditBlacklist(QWidget* parent = nullptr);
    QRadioButton *rbFormal, *rbSorted;
    QLineEdit* edtClient;
    QPushButton *btnClient, *btnSave, *btnCancel;
    QPlainTextEdit* mmRemark;
    QString Operation = QStringLiteral("A");
    qint64 IndexID = 0;
    int ClientType = 0;
    QString ClientID;
    void btnClientClick();
    void btnSaveClick();
};

class TfrmIncomingTelegramStat : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmIncomingTelegramStat(QWidget* parent = nullptr);
    QTableWidget* DateStatGrid;
    void DefineColumns() override;
    // Asks the period and loads both grids; false when cancelled or the first load failed.
    bool Query();
};

void ShowIncomingCallSetup();
TfrmQueryBlackList* ShowCallBlackList(int rightNo);
int ShowBlacklistEditor(int rightNo, const QString& operation, qint64 indexId, int clientType, const QString& clientId,
                        const QString& clientName, const QString& remark);
TfrmIncomingTelegramStat* ShowIncomingCallQuery(int rightNo);
