#pragma once
// The card settings dialogs: 设置读卡器参数 (this workstation's reader, in the client ini file) and
// 初始化储值卡参数 (the site's card medium, passwords, issuing mark and rules, system parameters
// that only the administrator writes). Both are read-only offline and in store mode.
#include "forms/BaseForm.h"

class QCheckBox;
class QDateTime;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace ycb::members {

class TfrmSetupCardHardware : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TfrmSetupCardHardware(QWidget* parent = nullptr);

    // The reader kinds of the site's card medium; then the workstation's settings.
    void FillKinds();
    void LoadSettings();
    // The speed and port a chosen kind proposes.
    void KindChosen(const QString& kind);
    // True when the settings were written.
    bool Save();

    QComboBox *cbxFixAndType, *cbxFixPort, *cbxFixBaud;
    QCheckBox* cbxStartCardHardware;
    QLineEdit *edtGathgingItem, *edtPaymentItem;
    QPushButton *btnOK, *btnCancel;
};

class TfrmSetupCardPassword : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TfrmSetupCardPassword(QWidget* parent = nullptr);

    void LoadSettings();
    // The controls a medium enables (0 RF, 1 IC, 2 ID, 3 magnetic).
    void ApplyMedium(int medium);
    void CheckCodeClicked();
    // True when the parameters were written.
    bool Save();

    QLineEdit *edtCorpId, *edtWriteCardPassword, *edtWriteCardPasswordAgin, *edtFactoryPassWord, *edtFactoryPassWordAgin;
    QLineEdit* edtFactoryKey;
    QComboBox *cbxCardMedium, *chkWriteCard;
    QCheckBox *chkLockCard, *chkMAGCheck, *cbxCanInputCardNo;
    QPushButton *btnOK, *btnCancel;
};

// The proposed issuing mark of a moment: its date and time as 17 digits.
QString CardCompanyMarkAt(const QDateTime& when);

void ShowCardReaderSetup();
void ShowCardPasswordSetup();

} // namespace ycb::members
