// The card reader of this workstation and the site's stored-value card parameters. The server
// lets only the administrator write the site's card parameters; the dialogs check what the user
// typed before anything is written.
#include "members/manage/CardSetupDialogs.h"

#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/AppInfo.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "core/server/DataModule.h"

#include <QtCore/QDateTime>
#include <functional>
#include <stdexcept>
#include <tuple>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace ycb::members {

namespace {

// Section of the client settings shared by LoadSettings and Save of the reader dialog; both must
// use the same one to find each other's values.
const QString kSection = QStringLiteral("ClientConfig");
// The key most makers' IC and RF cards leave the factory with.
const QString kCommonFactoryKey = QStringLiteral("FFFFFFFFFFFF");

void say(const QString& text)
{
    QString answer;
    ShowMessageForm(QStringLiteral("提示"), text, QStringLiteral("myok"), answer);
}

// A missing, empty or non-numeric parameter gives the fallback. A stored number is returned
// unchecked, so callers have to test its range themselves.
int paramNumber(const char* key, int fallback)
{
    bool ok = false;
    const int v = GetSysParam(QLatin1String(key), QString()).trimmed().toInt(&ok);
    return ok ? v : fallback;
}

// Saving is for a workstation working online with the server of its own set.
bool settingsWritable()
{
    // The pointer is tested first, so the dialogs can also be built without a data module; saving
    // is then off.
    return DataModule1 && DataModule1->IsOnline && AppInfo().DeployMode != QLatin1Char('m');
}

// The dialog's body above 保存 and 退出; 保存 closes the dialog when `save` wrote the settings,
// and is off where nothing may be written.
void addSaveAndExit(QDialog* dialog, QWidget* body, QPushButton*& ok, QPushButton*& cancel, const std::function<bool()>& save)
{
    // The buttons are handed back through the reference parameters, which are the members of the
    // calling dialog.
    ok = new QPushButton(QStringLiteral("保存"), dialog);
    ok->setObjectName(QStringLiteral("btnOK"));
    cancel = new QPushButton(QStringLiteral("退出"), dialog);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    auto* v = new QVBoxLayout(dialog);
    v->addWidget(body);
    v->addLayout(row);
    // `save` is captured by value, since the parameter is gone by the time the button is clicked.
    // When it returns false the dialog stays open with the user's input.
    QObject::connect(ok, &QPushButton::clicked, dialog, [dialog, save] {
        if (save())
            dialog->accept();
    });
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    // Evaluated once, while the dialog is being built; a connection that changes later does not
    // switch the button.
    ok->setEnabled(settingsWritable());
}

// Ties the wait cursor to a block, so it is taken back on each way out, also by an exception. Qt
// stacks override cursors, so each set needs its restore.
class WaitCursor {
public:
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
};

} // namespace

QString CardCompanyMarkAt(const QDateTime& when)
{
    // Gives 17 digits down to the millisecond: 2024-05-06 07:08:09.010 becomes 20240506070809010.
    // That fits the 20 characters the 发卡单位 field allows.
    return when.toString(QStringLiteral("yyyyMMddhhmmsszzz"));
}

// ---- the card reader ------------------------------------------------------------------------------

TfrmSetupCardHardware::TfrmSetupCardHardware(QWidget* parent) : TfrmBaseForm(parent)
{
    setObjectName(QStringLiteral("frmSetupCardHardware"));
    setWindowTitle(QStringLiteral("设置读卡器参数"));
    auto* group = new QGroupBox(QStringLiteral("读卡器硬件参数"), this);
    auto* form = new QFormLayout(group);
    const auto combo = [this, form](const char* name, const char* label) {
        auto* c = new QComboBox(this);
        c->setObjectName(QLatin1String(name));
        // Editable, so a value outside the list can be typed; Save reads the text and not just the
        // selected entry.
        c->setEditable(true);
        form->addRow(QString::fromUtf8(label), c);
        return c;
    };
    cbxFixAndType = combo("cbxFixAndType", "设备型号");
    cbxFixAndType->setEditText(QStringLiteral("LK60X_MAG"));
    cbxFixPort = combo("cbxFixPort", "设备端口");
    cbxFixPort->addItem(QStringLiteral("USB"));
    // USB is entry 0, so COMn sits at index n. Save stores this index as the port, which means
    // that reordering the entries would change the meaning of settings already stored.
    for (int i = 1; i <= 20; ++i)
        cbxFixPort->addItem(QStringLiteral("COM%1").arg(i));
    cbxFixBaud = combo("cbxFixBaud", "波特率");
    cbxFixBaud->setEditText(QStringLiteral("9600"));
    cbxStartCardHardware = new QCheckBox(QStringLiteral("启动硬件读卡器(单据启动报错请关闭该项)"), this);
    cbxStartCardHardware->setObjectName(QStringLiteral("cbxStartCardHardware"));
    cbxStartCardHardware->setChecked(true);
    form->addRow(cbxStartCardHardware);
    // The receipt and payment item codes are carried through unchanged.
    edtGathgingItem = new QLineEdit(this);
    edtGathgingItem->setObjectName(QStringLiteral("edtGathgingItem"));
    edtGathgingItem->setVisible(false);
    edtPaymentItem = new QLineEdit(this);
    edtPaymentItem->setObjectName(QStringLiteral("edtPaymentItem"));
    edtPaymentItem->setVisible(false);
    addSaveAndExit(this, group, btnOK, btnCancel, [this] { return Save(); });
    // textActivated comes from the user's choice and not from setCurrentIndex, so loading a stored
    // kind does not overwrite the stored baud rate with a suggested one.
    connect(cbxFixAndType, &QComboBox::textActivated, this, &TfrmSetupCardHardware::KindChosen);
    // Called last, when all the controls exist.
    FormCreate();
}

void TfrmSetupCardHardware::FillKinds()
{
    // The site's card medium decides which readers are offered; the numbers are the positions of
    // 设备类型 in the other dialog, from 0 for 射频卡 to 3 for 磁卡. Another number keeps the constructor's
    // entry.
    switch (paramNumber("MemberCardUseIC", 3)) {
    case 0:
        cbxFixAndType->clear();
        cbxFixAndType->addItems({QStringLiteral("明华读卡器_MW_RF_EYE"), QStringLiteral("明华读卡器_MW_RF_35"), QStringLiteral("达华读卡器_DH_MF_800")});
        cbxFixAndType->setCurrentIndex(0);
        break;
    case 1:
        cbxFixAndType->clear();
        cbxFixAndType->addItems({QStringLiteral("DC_4428"), QStringLiteral("MW_4428"), QStringLiteral("LK481_4428"),
                                 QStringLiteral("DC_4442"), QStringLiteral("MW_4442"), QStringLiteral("LK481_4442")});
        cbxFixAndType->setCurrentIndex(0);
        break;
    case 2:
        cbxFixAndType->clear();
        // No readers are listed for medium 2, so the name has to be typed; Save refuses an empty
        // one.
        cbxFixAndType->setEditText(QString());
        break;
    case 3:
        cbxFixAndType->clear();
        cbxFixAndType->addItem(QStringLiteral("LK60X_MAG"));
        cbxFixAndType->setCurrentIndex(0);
        break;
    default:
        break;
    }
}

void TfrmSetupCardHardware::LoadSettings()
{
    // Searches the list, so FillKinds has to run first. A stored name that is not offered for the
    // current medium leaves the first entry selected.
    const int kind = cbxFixAndType->findText(ReadClientIni(QStringLiteral("CardDeviceType"), QStringLiteral("DC_4428"), kSection));
    if (kind >= 0)
        cbxFixAndType->setCurrentIndex(kind);
    const QString baud = ReadClientIni(QStringLiteral("MemberCardBaud"), QStringLiteral("9600"), kSection);
    if (!baud.isEmpty())
        cbxFixBaud->setEditText(baud);
    const QString port = ReadClientIni(QStringLiteral("MemberCardPort"), QStringLiteral("0"), kSection);
    if (!port.isEmpty()) {
        // The stored port is a list index: "3" selects COM3. Text that is no number reads as 0,
        // thus USB, and an index outside the list changes nothing.
        const int index = port.trimmed().toInt();
        if (index >= 0 && index < cbxFixPort->count())
            cbxFixPort->setCurrentIndex(index);
    }
    edtGathgingItem->setText(ReadClientIni(QStringLiteral("MemberCardGatheringItem"), QStringLiteral("016"), kSection));
    edtPaymentItem->setText(ReadClientIni(QStringLiteral("MemberCardPaymentItem"), QStringLiteral("021"), kSection));
    // Exactly "True" switches the reader on; a missing setting counts as "True", any other text as
    // off.
    cbxStartCardHardware->setChecked(ReadClientIni(QStringLiteral("MemberCardStartCard"), QStringLiteral("True"), kSection)
                                     == QLatin1String("True"));
}

void TfrmSetupCardHardware::KindChosen(const QString& kind)
{
    // Each reader is matched by its bare name and by the longer one shown in the list, since the
    // field can also be typed in. Kinds not named here leave port and baud rate as they are.
    if (kind == QLatin1String("DH_MF_800") || kind == QStringLiteral("达华读卡器_DH_MF_800")) {
        cbxFixBaud->setEditText(QStringLiteral("9600"));
    } else if (kind == QLatin1String("MW_RF_EYE") || kind == QStringLiteral("明华读卡器_MW_RF_EYE")) {
        // Entry 0 is USB; of the kinds handled here, this is the one that also sets the port.
        cbxFixPort->setCurrentIndex(0);
        cbxFixBaud->setEditText(QStringLiteral("115200"));
    } else if (kind == QLatin1String("MW_RF_35") || kind == QStringLiteral("明华读卡器_MW_RF_35")) {
        cbxFixBaud->setEditText(QStringLiteral("115200"));
    }
}

bool TfrmSetupCardHardware::Save()
{
    // The three checks come before the first write, so a refused form leaves the settings
    // untouched.
    const QString kind = cbxFixAndType->currentText();
    if (kind.isEmpty()) {
        say(QStringLiteral("设备类型不能空！"));
        cbxFixAndType->setFocus();
        return false;
    }
    if (cbxFixPort->currentText().isEmpty()) {
        say(QStringLiteral("IC卡设备端口输入不正确！"));
        return false;
    }
    if (cbxFixBaud->currentText().isEmpty()) {
        say(QStringLiteral("IC卡设备波特率输入不正确！"));
        return false;
    }
    {
        // The block ends the wait cursor before the success message opens.
        WaitCursor wait;
        WriteClientIni(QStringLiteral("CardDeviceType"), kind, kSection);
        // Four kinds also set MemberCardType, for example DC_4442 stores "16". With any other kind
        // the earlier MemberCardType stays as it was.
        static const QList<QPair<QString, QString>> chips{{QStringLiteral("DC_4428"), QStringLiteral("4")},
                                                          {QStringLiteral("DC_4442"), QStringLiteral("16")},
                                                          {QStringLiteral("LK481_4428"), QStringLiteral("64")},
                                                          {QStringLiteral("LK481_4442"), QStringLiteral("32")}};
        for (const auto& [name, chip] : chips)
            if (kind == name)
                WriteClientIni(QStringLiteral("MemberCardType"), chip, kSection);
        // Stores the position and not the text, as LoadSettings expects: COM3 is written as 3.
        WriteClientIni(QStringLiteral("MemberCardPort"), QString::number(cbxFixPort->findText(cbxFixPort->currentText())), kSection);
        WriteClientIni(QStringLiteral("MemberCardBaud"), cbxFixBaud->currentText(), kSection);
        // The hidden fields hold what LoadSettings read. Without that call first, their empty
        // texts would be written over the stored codes.
        WriteClientIni(QStringLiteral("MemberCardGatheringItem"), edtGathgingItem->text(), kSection);
        WriteClientIni(QStringLiteral("MemberCardPaymentItem"), edtPaymentItem->text(), kSection);
        WriteClientIni(QStringLiteral("MemberCardStartCard"), cbxStartCardHardware->isChecked() ? QStringLiteral("True") : QStringLiteral("False"),
                       kSection);
    }
    say(QStringLiteral("储值卡设置成功！"));
    return true;
}

void ShowCardReaderSetup()
{
    TfrmSetupCardHardware dialog(QApplication::activeWindow());
    // The order matters: LoadSettings looks for the stored kind in the list that FillKinds puts
    // in.
    dialog.FillKinds();
    dialog.LoadSettings();
    ExecModal(dialog);
}

// ---- the stored-value card parameters -------------------------------------------------------------

TfrmSetupCardPassword::TfrmSetupCardPassword(QWidget* parent) : TfrmBaseForm(parent)
{
    setObjectName(QStringLiteral("frmSetupCardPassword"));
    setWindowTitle(QStringLiteral("初始化储值卡参数(只允许管理员操作)"));
    auto* group = new QGroupBox(QStringLiteral("初始密码设置"), this);
    auto* v = new QVBoxLayout(group);
    for (const char* note : {"提示：请牢记发卡密码，密码及以上参数发卡后都不建议修改！", "发卡密码更改，会使已发的卡不能使用，请谨慎更改发卡密码。"}) {
        auto* l = new QLabel(QString::fromUtf8(note), this);
        l->setWordWrap(true);
        v->addWidget(l);
    }
    auto* form = new QFormLayout;
    v->addLayout(form);
    const auto edit = [this, form](const char* name, const char* label) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        form->addRow(QString::fromUtf8(label), e);
        return e;
    };
    const auto combo = [this, form](const char* name, const char* label, const QStringList& items) {
        auto* c = new QComboBox(this);
        c->setObjectName(QLatin1String(name));
        c->addItems(items);
        // Adding items to an empty box selects the first one; -1 takes that back, so an unset
        // parameter shows as no choice.
        c->setCurrentIndex(-1);
        form->addRow(QString::fromUtf8(label), c);
        return c;
    };
    edtCorpId = edit("edtCorpId", "发卡单位");
    edtCorpId->setMaxLength(20);
    // The position is the value stored as MemberCardUseIC and switched on in ApplyMedium, Save and
    // FillKinds, so entries can't be moved without changing all of these.
    cbxCardMedium = combo("cbxCardMedium", "设备类型", {QStringLiteral("射频卡"), QStringLiteral("IC卡"), QStringLiteral("ID卡"), QStringLiteral("磁卡")});
    // The position is stored as WriteData2Card: 0 for read only, 1 for reading and writing.
    chkWriteCard = combo("chkWriteCard", "读写方式", {QStringLiteral("只读"), QStringLiteral("读写")});
    edtWriteCardPassword = edit("edtWriteCardPassword", "发卡密码");
    edtWriteCardPassword->setToolTip(QStringLiteral("发卡的时候，会把IC卡的密码修改成这个密码"));
    edtWriteCardPasswordAgin = edit("edtWriteCardPasswordAgin", "确认发卡密码");
    edtFactoryPassWord = edit("edtFactoryPassWord", "出厂密码");
    edtFactoryPassWord->setToolTip(QStringLiteral("IC卡，生产出来就会有一个密码"));
    edtFactoryPassWordAgin = edit("edtFactoryPassWordAgin", "确认出厂密码");
    // All four start disabled; ApplyMedium or CheckCodeClicked enables those the chosen medium
    // needs.
    for (QLineEdit* e : {edtWriteCardPassword, edtWriteCardPasswordAgin, edtFactoryPassWord, edtFactoryPassWordAgin}) {
        e->setEchoMode(QLineEdit::Password);
        e->setEnabled(false);
    }
    const auto check = [this, v](const char* name, const char* caption) {
        auto* c = new QCheckBox(QString::fromUtf8(caption), this);
        c->setObjectName(QLatin1String(name));
        v->addWidget(c);
        return c;
    };
    chkLockCard = check("chkLockCard", "储值卡金额不符就锁卡");
    chkMAGCheck = check("chkMAGCheck", "需要磁卡校验位");
    // Ticked means that typing is barred, the reverse of what the member's name suggests: it is
    // stored as NoInputMemberCardNo.
    cbxCanInputCardNo = check("cbxCanInputCardNo", "会员卡号不允许键盘录入");
    cbxCanInputCardNo->setChecked(true);
    auto* keyRow = new QHBoxLayout;
    keyRow->addWidget(new QLabel(QStringLiteral("大部份IC卡和射频卡的出厂密码默认为"), this));
    edtFactoryKey = new QLineEdit(kCommonFactoryKey, this);
    edtFactoryKey->setObjectName(QStringLiteral("edtFactoryKey"));
    edtFactoryKey->setReadOnly(true);
    edtFactoryKey->setFrame(false);
    // A double click selects the key for copying: it is a single word.
    keyRow->addWidget(edtFactoryKey);
    v->addLayout(keyRow);
    addSaveAndExit(this, group, btnOK, btnCancel, [this] { return Save(); });
    // Both signals come from the user alone. Setting the medium or the tick in code does not emit
    // them, which is why LoadSettings calls the two handlers itself.
    connect(cbxCardMedium, &QComboBox::activated, this, &TfrmSetupCardPassword::ApplyMedium);
    connect(chkMAGCheck, &QCheckBox::clicked, this, &TfrmSetupCardPassword::CheckCodeClicked);
    FormCreate();
}

void TfrmSetupCardPassword::LoadSettings()
{
    const int medium = paramNumber("MemberCardUseIC", 3);
    // A number outside the list shows as no choice instead of a wrong medium.
    cbxCardMedium->setCurrentIndex(medium >= 0 && medium < cbxCardMedium->count() ? medium : -1);
    // Has to come before the stored tick and write mode are loaded: ApplyMedium clears the tick
    // and, for a magnetic card, sets the write mode to 0.
    ApplyMedium(cbxCardMedium->currentIndex());
    if (paramNumber("MemberMAGCardUseCheck", 0) == 1) {
        chkMAGCheck->setChecked(true);
        CheckCodeClicked();
    }
    chkLockCard->setChecked(paramNumber("MemberBalanceErrLockCard", 0) == 1);
    // Without the parameter the tick is taken off, although the constructor sets it.
    cbxCanInputCardNo->setChecked(GetSysParam(QStringLiteral("NoInputMemberCardNo"), QStringLiteral("False")) == QLatin1String("True"));
    const QString write = GetSysParam(QStringLiteral("WriteData2Card"), QString()).trimmed();
    // A stored "-1" is shown as read only, and so is an empty value, since toInt gives 0 for it.
    // Other numbers outside the list leave no choice.
    const int position = write == QLatin1String("-1") ? 0 : write.toInt();
    chkWriteCard->setCurrentIndex(position >= 0 && position < chkWriteCard->count() ? position : -1);
    // The same text goes into the entry and its confirmation, so saving an untouched form passes
    // the comparison and asks no question about the password.
    const QString issue = GetSysParam(QStringLiteral("MemberCardPassword"), QString());
    edtWriteCardPassword->setText(issue);
    edtWriteCardPasswordAgin->setText(issue);
    const QString factory = GetSysParam(QStringLiteral("FactoryCardPassword"), QString());
    edtFactoryPassWord->setText(factory);
    edtFactoryPassWordAgin->setText(factory);
    const QString mark = GetSysParam(QStringLiteral("MemberCardCompanyID"), QString());
    // Without a stored mark a new one is proposed from the current time. It takes effect when the
    // dialog is saved; a stored mark is kept, since cards already issued carry it.
    edtCorpId->setText(mark.isEmpty() ? CardCompanyMarkAt(QDateTime::currentDateTime()) : mark);
}

void TfrmSetupCardPassword::ApplyMedium(int medium)
{
    // setChecked does not emit clicked, so CheckCodeClicked does not run here and the fields are
    // set by the switch below.
    chkMAGCheck->setChecked(false);
    chkMAGCheck->setEnabled(false);
    const auto enable = [this](bool issue, bool factory) {
        edtWriteCardPassword->setEnabled(issue);
        edtWriteCardPasswordAgin->setEnabled(issue);
        edtFactoryPassWord->setEnabled(factory);
        edtFactoryPassWordAgin->setEnabled(factory);
    };
    // Contactless and IC cards need both passwords and ID cards neither. A magnetic card has an
    // issue password alone, may use the check code and is set to read only. With no medium chosen
    // the fields stay as they are.
    switch (medium) {
    case 0:
    case 1: enable(true, true); break;
    case 2: enable(false, false); break;
    case 3:
        chkMAGCheck->setEnabled(true);
        enable(true, false);
        chkWriteCard->setCurrentIndex(0);
        break;
    default: break;
    }
}

void TfrmSetupCardPassword::CheckCodeClicked()
{
    // Sets all four fields alike and so replaces what ApplyMedium chose for the medium.
    const bool on = chkMAGCheck->isChecked();
    for (QLineEdit* e : {edtWriteCardPassword, edtWriteCardPasswordAgin, edtFactoryPassWord, edtFactoryPassWordAgin})
        e->setEnabled(on);
}

bool TfrmSetupCardPassword::Save()
{
    const int medium = cbxCardMedium->currentIndex();
    const QString issue = edtWriteCardPassword->text().trimmed();
    // ID cards and an unset medium skip the password checks.
    if (medium != 2 && medium >= 0) {
        // A magnetic card may go without an issue password as long as the check code is off;
        // contactless and IC cards may not.
        if (issue.isEmpty() && (medium == 0 || medium == 1 || (medium == 3 && chkMAGCheck->isChecked()))) {
            say(QStringLiteral("发卡密码不能为空，请输入！"));
            return false;
        }
        if (issue != edtWriteCardPasswordAgin->text().trimmed()) {
            say(QStringLiteral("【销售点码（POS CODE）】和【确认密码】不一致，请重新输入！"));
            return false;
        }
        // The check code of magnetic cards needs an issue password of exactly six characters;
        // other media have no length rule here.
        if (chkMAGCheck->isChecked() && medium == 3 && issue.size() != 6) {
            say(QStringLiteral("【发卡密码长度必须是6位数字】,请重新输入！"));
            return false;
        }
    }
    // Closing the box or cancelling counts as no; just "myok" goes on.
    const auto confirmed = [](const QString& text) {
        QString answer;
        ShowMessageForm(QStringLiteral("警告"), text, QStringLiteral("myokcancel"), answer);
        return answer == QLatin1String("myok");
    };
    const auto stored = [](const char* key) { return GetSysParam(QLatin1String(key), QString()); };
    // The question appears when the text differs from the stored password. A no returns before
    // anything is written and leaves the dialog open.
    if (stored("MemberCardPassword") != edtWriteCardPasswordAgin->text()
        && !confirmed(QStringLiteral("你修改了发卡密码，确定后以前所有已发卡，都不能再使用，请谨慎处理，\r[确定]继续强制修改，[取消]取消当前操作！")))
        return false;
    if (stored("FactoryCardPassword") != edtFactoryPassWord->text()
        && !confirmed(QStringLiteral("你修改了出厂密码，确定后发新卡可能出错，造成不能发新卡，请谨慎处理，\r[确定]继续强制修改，[取消]取消当前操作！")))
        return false;
    bool written = true;
    {
        WaitCursor wait;
        // Key, value and description of each parameter in the order of writing. Without a medium
        // "-1" is stored, which LoadSettings shows as no choice again; a missing write mode is
        // stored as 0.
        const QList<std::tuple<const char*, QVariant, const char*>> values{
            {"MemberMAGCardUseCheck", chkMAGCheck->isChecked() ? 1 : 0, "磁卡需要校验位"},
            {"MemberBalanceErrLockCard", chkLockCard->isChecked() ? 1 : 0, "储值卡金额不符,锁卡"},
            {"NoInputMemberCardNo", cbxCanInputCardNo->isChecked() ? QStringLiteral("True") : QStringLiteral("False"), "会员卡号不允许键盘录入"},
            {"MemberCardUseIC", QString::number(medium), "使用什么卡来保存会员数据"},
            {"WriteData2Card", QString::number(qMax(0, chkWriteCard->currentIndex())), "是否向卡里写数据"},
            {"MemberCardPassword", edtWriteCardPasswordAgin->text(), "IC写卡用的密码"},
            {"FactoryCardPassword", edtFactoryPassWord->text(), "IC写卡用的出厂密码"},
            {"MemberCardCompanyID", edtCorpId->text(), "发卡单位唯一标示"},
        };
        // The first failure, a negative return or an exception, sets `written` to false, and the
        // && then skips the remaining keys. Keys written before it are not taken back here.
        for (const auto& [key, value, description] : values)
            try {
                written = written && SetSysParam(QLatin1String(key), value, QString::fromUtf8(description)) >= 0;
            } catch (const std::runtime_error&) {
                written = false;
            }
        // Reloaded after a failure as well, since some keys may already have changed; the next
        // comparison with the stored passwords relies on current values.
        LoadSysParams();
    }
    // A refusal (another operator than the administrator, a lost connection) is told as such.
    if (!written) {
        say(QStringLiteral("储值卡初始参数设置失败！"));
        return false;
    }
    say(QStringLiteral("储值卡初始参数设置成功！"));
    return true;
}

void ShowCardPasswordSetup()
{
    TfrmSetupCardPassword dialog(QApplication::activeWindow());
    // Needed before the dialog is shown: the constructor leaves the choices empty and the password
    // fields disabled.
    dialog.LoadSettings();
    ExecModal(dialog);
}

} // namespace ycb::members
