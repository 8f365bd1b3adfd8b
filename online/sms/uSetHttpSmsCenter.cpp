#include "online/sms/uSetHttpSmsCenter.h"

#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "online/sms/SmsGateway.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace ycb::sms {

namespace {

struct SmsParamField {
    const char* name;
    const char* caption;
};

QLineEdit* smsLineEdit(QWidget* parent, const char* name, const QString& text)
{
    auto* e = new QLineEdit(text, parent);
    e->setObjectName(QLatin1String(name));
    return e;
}

QString smsSysParam(const char* name, const QString& def = QString())
{
    return GetSysParam(QString::fromLatin1(name), def);
}

} // namespace

QStringList SmsGatewayPresets()
{
    const QString presets = ReadClientIni(QStringLiteral("Presets"),
                                          QStringLiteral("https://sms1.example.com/sms.aspx|https://sms2.example.com/|"
                                                         "https://sms3.example.com/sms/"),
                                          QStringLiteral("SMSConfig"));
    QStringList list;
    for (const QString& p : presets.split(QLatin1Char('|')))
        if (!p.trimmed().isEmpty())
            list << p.trimmed();
    return list;
}

TfrmSetHttpSmsCenter::TfrmSetHttpSmsCenter(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSetHttpSmsCenter"));
    setWindowTitle(QStringLiteral("短信平台参数设置"));
    edtSmsURL = new QComboBox(this);
    edtSmsURL->setObjectName(QStringLiteral("edtSmsURL"));
    edtSmsURL->setEditable(true);
    edtSmsURL->addItems(SmsGatewayPresets());
    edtSmsURL->setEditText(smsSysParam("HTTP_SMS_URL"));
    edtUserID = smsLineEdit(this, "edtUserID", smsSysParam("HTTP_SMS_UID"));
    edtUserAccount = smsLineEdit(this, "edtUserAccount", smsSysParam("HTTP_SMS_USER"));
    // The saved password stays on the server; typing one replaces it.
    edtUserPwd = smsLineEdit(this, "edtUserPwd", QString());
    edtUserPwd->setEchoMode(QLineEdit::Password);
    edtUserPwd->setPlaceholderText(QStringLiteral("不修改请留空"));
    edtUserSign = smsLineEdit(this, "edtUserSign", smsSysParam("HTTP_SMS_SIGN", QStringLiteral("【公司简称】")));
    edtShopSign = smsLineEdit(this, "edtShopSign", smsSysParam("HTTP_SMS_SHOP_SIGN", QStringLiteral("【公司简称】")));
    edtExtno = smsLineEdit(this, "edtExtno", smsSysParam("HTTP_SMS_EXTNO"));
    cbxSMSMode = new QComboBox(this);
    cbxSMSMode->setObjectName(QStringLiteral("cbxSMSMode"));
    cbxSMSMode->addItem(QStringLiteral("短信平台"), QStringLiteral("0"));
    const QString mode = smsSysParam("SMS_SEND_MODE", QStringLiteral("0")).trimmed();
    cbxSMSMode->addItem(QStringLiteral("服务器发送"), mode == QLatin1String("0") ? QStringLiteral("1") : mode);
    cbxSMSMode->setCurrentIndex(mode == QLatin1String("0") ? 0 : 1);
    cbxKHTZ = new QCheckBox(QStringLiteral("速采铺开户通知"), this);
    cbxKHTZ->setObjectName(QStringLiteral("cbxKHTZ"));
    cbxKHTZ->setChecked(smsSysParam("HTTP_SMS_KHTZ", QStringLiteral("0")).trimmed() == QLatin1String("1"));
    cbxCZPW = new QCheckBox(QStringLiteral("速采铺重置密码"), this);
    cbxCZPW->setObjectName(QStringLiteral("cbxCZPW"));
    cbxCZPW->setChecked(smsSysParam("HTTP_SMS_CZPW", QStringLiteral("0")).trimmed() == QLatin1String("1"));
    Edit1 = smsLineEdit(this, "Edit1", QStringLiteral("输入手机号码"));
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    edtReturnError = new QPlainTextEdit(this);
    edtReturnError->setObjectName(QStringLiteral("edtReturnError"));
    edtReturnError->setReadOnly(true);
    btnOK = new QPushButton(QStringLiteral("确定"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("取消"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnBalance = new QPushButton(QStringLiteral("查询余额"), this);
    btnBalance->setObjectName(QStringLiteral("btnBalance"));
    btnTestSend = new QPushButton(QStringLiteral("测试发送"), this);
    btnTestSend->setObjectName(QStringLiteral("btnTestSend"));
    btnTestSend->setToolTip(QStringLiteral("测试未保存参数"));
    btnSend = new QPushButton(QStringLiteral("发送短信"), this);
    btnSend->setObjectName(QStringLiteral("btnSend"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("短信平台"), edtSmsURL);
    form->addRow(QStringLiteral("企业编号"), edtUserID);
    form->addRow(QStringLiteral("用户帐号"), edtUserAccount);
    form->addRow(QStringLiteral("用户密码"), edtUserPwd);
    form->addRow(QStringLiteral("短信签名"), edtUserSign);
    form->addRow(QStringLiteral("商城签名"), edtShopSign);
    form->addRow(QStringLiteral("接入号"), edtExtno);
    form->addRow(QStringLiteral("发送短信模式"), cbxSMSMode);
    auto* switches = new QHBoxLayout;
    switches->addWidget(cbxKHTZ);
    switches->addWidget(cbxCZPW);
    form->addRow(switches);
    form->addRow(QStringLiteral("手机号码："), Edit1);
    form->addRow(QStringLiteral("短信内容："), Memo1);
    form->addRow(QStringLiteral("返回信息："), edtReturnError);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {btnBalance, btnTestSend, btnSend})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* top = new QVBoxLayout(this);
    top->addLayout(form);
    top->addLayout(buttons);

    connect(cbxSMSMode, &QComboBox::activated, this, [this] {
        SetSysParam(QStringLiteral("SMS_SEND_MODE"), cbxSMSMode->currentData().toString(), QStringLiteral("发送短信模式"));
        LoadSysParams();
    });
    connect(btnOK, &QPushButton::clicked, this, [this] { SaveClick(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnBalance, &QPushButton::clicked, this, [this] { BalanceClick(); });
    connect(btnTestSend, &QPushButton::clicked, this, [this] { TestSendClick(); });
    connect(btnSend, &QPushButton::clicked, this, [this] { SendClick(); });
}

void TfrmSetHttpSmsCenter::SaveClick()
{
    const SmsParamField fields[] = {
        {"HTTP_SMS_URL", "短信平台"},   {"HTTP_SMS_UID", "企业编号"},  {"HTTP_SMS_USER", "用户帐号"},
        {"HTTP_SMS_SIGN", "短信签名"},  {"HTTP_SMS_SHOP_SIGN", "商城签名"}, {"HTTP_SMS_EXTNO", "接入号"},
        {"HTTP_SMS_KHTZ", "速采铺开户通知"}, {"HTTP_SMS_CZPW", "速采铺重置密码通知"},
    };
    const QString values[] = {edtSmsURL->currentText().trimmed(), edtUserID->text(), edtUserAccount->text(),
                              edtUserSign->text(), edtShopSign->text(), edtExtno->text(),
                              cbxKHTZ->isChecked() ? QStringLiteral("1") : QStringLiteral("0"),
                              cbxCZPW->isChecked() ? QStringLiteral("1") : QStringLiteral("0")};
    bool ok = true;
    for (size_t i = 0; i < std::size(fields); ++i)
        ok = SetSysParam(QString::fromLatin1(fields[i].name), values[i], QString::fromUtf8(fields[i].caption)) >= 0 && ok;
    if (!edtUserPwd->text().isEmpty())
        ok = SetSysParam(QStringLiteral("HTTP_SMS_PWD"), edtUserPwd->text(), QStringLiteral("用户密码")) >= 0 && ok;
    LoadSysParams();
    QString answer;
    if (!ok) {
        ShowMessageForm(QStringLiteral("错误"), QStringLiteral("保存失败！"), QStringLiteral("myok"), answer, QStringLiteral("stop"));
        return;
    }
    Saved = true;
    ShowMessageForm(QStringLiteral("提示"), QStringLiteral("保存成功，若不测试请点取消退出！"), QStringLiteral("myok"), answer,
                    QStringLiteral("info"));
}

TSmsTypedSettings TfrmSetHttpSmsCenter::typed() const
{
    return {edtSmsURL->currentText().trimmed(), edtUserID->text(), edtUserAccount->text(), edtUserPwd->text(),
            edtExtno->text()};
}

void TfrmSetHttpSmsCenter::showReply(bool ok, const QString& reply, const QString& error)
{
    edtReturnError->setPlainText(ok ? reply : error);
    if (!ok) {
        QString answer;
        ShowMessageForm(QStringLiteral("错误"), error, QStringLiteral("myok"), answer, QStringLiteral("stop"));
    }
}

void TfrmSetHttpSmsCenter::BalanceClick()
{
    QString reply, error;
    const bool ok = PostTypedSmsRequest(typed(), true, QString(), QString(), reply, error);
    showReply(ok, reply, error);
}

void TfrmSetHttpSmsCenter::TestSendClick()
{
    QString reply, error;
    const bool ok = PostTypedSmsRequest(typed(), false, Edit1->text().trimmed(), Memo1->toPlainText(), reply, error);
    showReply(ok, reply, error);
}

void TfrmSetHttpSmsCenter::SendClick()
{
    QString reply, error;
    const bool ok = PostSmsToGateway(Edit1->text().trimmed(), Memo1->toPlainText(), reply, error);
    showReply(ok, reply, error);
}

} // namespace ycb::sms

bool ShowSmsGatewaySetup()
{
    ycb::sms::TfrmSetHttpSmsCenter dlg;
    ExecModal(dlg);
    return dlg.Saved;
}
