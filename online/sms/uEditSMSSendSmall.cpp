#include "online/sms/uEditSMSSendSmall.h"

#include "core/forms/MessageForm.h"
#include "core/forms/ModalHook.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "core/login/WorkLog.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/server/DataModule.h"
#include "core/util/NumberUtils.h"
#include "core/util/TextUtils.h"
#include "online/sms/SmsGateway.h"

#include <QtCore/QDateTime>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace ycb::sms {

namespace {
const QString kSection = QStringLiteral("SMSConfig");
constexpr int kAmountKind = 3;

void say(const QString& text, bool failure)
{
    QString answer;
    ShowMessageForm(QStringLiteral("错误"), text, QStringLiteral("myok"), answer,
                    failure ? QStringLiteral("stop") : QStringLiteral("info"));
}

QString money(double v)
{
    return RoundByKindText(kAmountKind, v);
}
} // namespace

TfrmEditSMSSendSmall::TfrmEditSMSSendSmall(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmEditSMSSendSmall"));
    setWindowTitle(QStringLiteral("手机短信发送窗口"));
    edtClient = new QLineEdit(this);
    edtClient->setObjectName(QStringLiteral("edtClient"));
    edtMovePhone = new QLineEdit(this);
    edtMovePhone->setObjectName(QStringLiteral("edtMovePhone"));
    auto* group = new QGroupBox(QStringLiteral("短信息内容"), this);
    mMessage = new QPlainTextEdit(group);
    mMessage->setObjectName(QStringLiteral("mMessage"));
    (new QVBoxLayout(group))->addWidget(mMessage);
    lblVipHint = new QLabel(QStringLiteral("提示:##后面可定制信息,如公司和电话,发送后##不会显示!"), this);
    lblVipHint->hide();
    cbxNumber = new QComboBox(this);
    for (int i = 1; i <= 10; ++i)
        cbxNumber->addItem(QString::number(i));
    btnSend = new QPushButton(QStringLiteral("发送"), this);
    btnSend->setObjectName(QStringLiteral("btnSend"));
    btnCancel = new QPushButton(QStringLiteral("取消"), this);
    btnSave = new QPushButton(QStringLiteral("保存"), this);
    btnSave->setObjectName(QStringLiteral("btnSave"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("往来单位"), edtClient);
    form->addRow(QStringLiteral("手机号码"), edtMovePhone);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(new QLabel(QStringLiteral("模板"), this));
    buttons->addWidget(cbxNumber);
    buttons->addWidget(btnSave);
    buttons->addStretch();
    buttons->addWidget(btnSend);
    buttons->addWidget(btnCancel);
    auto* top = new QVBoxLayout(this);
    top->addLayout(form);
    top->addWidget(group);
    top->addWidget(lblVipHint);
    top->addLayout(buttons);

    connect(cbxNumber, &QComboBox::currentIndexChanged, this, [this](int i) { LoadTemplate(i + 1); });
    connect(btnSave, &QPushButton::clicked, this, [this] { SaveTemplate(); });
    connect(btnSend, &QPushButton::clicked, this, [this] { SendClick(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Only SMS is sent from here, so the message mode part of the key is always 0.
QString TfrmEditSMSSendSmall::TemplateKey(int number) const
{
    return TemplatePrefix + QStringLiteral("0_") + QString::number(number);
}

void TfrmEditSMSSendSmall::LoadTemplate(int number)
{
    mMessage->setPlainText(ReadClientIni(TemplateKey(number), DefaultMessage, kSection));
}

void TfrmEditSMSSendSmall::SaveTemplate()
{
    WriteClientIni(TemplateKey(cbxNumber->currentIndex() + 1), mMessage->toPlainText(), kSection);
}

void TfrmEditSMSSendSmall::SendClick()
{
    // Text after "##" is the template's own tail (company, telephone): sent without the marks.
    QString text = mMessage->toPlainText();
    text.remove(QStringLiteral("##"));
    if (text.trimmed().isEmpty()) {
        say(QStringLiteral("发送内容不能为空，请重新填写！"), true);
        return;
    }
    QString error;
    const bool ok = SendSmsMessage(edtMovePhone->text().trimmed(), text, &error);
    if (!error.isEmpty()) {
        QString answer;
        ShowMessageForm(QStringLiteral("错误"), error, QStringLiteral("myok"), answer, QStringLiteral("stop"));
        return;
    }
    say(ok ? QStringLiteral("发送短信成功！") : QStringLiteral("发送短信失败！"), !ok);
    Sent = true;
    accept();
}

QString MemberCardEventName(int payKind, int event)
{
    switch (event) {
    case 1: return payKind == 2 ? QStringLiteral("储值消费") : QStringLiteral("积分消费");
    case 2: return QStringLiteral("充值");
    case 3: return QStringLiteral("取款");
    case 4: return QStringLiteral("发卡");
    case 5: return QStringLiteral("回收");
    case 6: return QStringLiteral("积分增加");
    case 7: return QStringLiteral("积分减少");
    default: return {};
    }
}

QString BuildMemberCardSmsText(int payKind, int event, const TMemberCardData& c, const QString& time,
                               double pointsAmount, double amount, double giftAmount, const QString& tail)
{
    const QString name = MemberCardEventName(payKind, event);
    const QString gift = giftAmount > 0 ? QStringLiteral(",赠送金额为[") + money(giftAmount) + QLatin1Char(']') : QString();
    const QString head = QStringLiteral("尊敬的[") + c.holderName + QStringLiteral("]：您的卡号为[") + c.cardNo
        + QStringLiteral("]的会员卡于[") + time + QStringLiteral("]发生[") + name + QStringLiteral("]，");
    const QString thanks = QStringLiteral("，谢谢您的光临。");
    switch (event) {
    case 4:
        return QStringLiteral("尊敬的[") + c.holderName + QStringLiteral("]会员，欢迎您成为我公司尊贵的VIP客户，您的卡号是[")
            + c.cardNo + QStringLiteral("]，本次充值金额为[") + money(amount) + QStringLiteral("],卡上余额为[")
            + money(c.balance) + QStringLiteral("],祝您用卡愉快！") + tail;
    case 5:
        return QStringLiteral("尊敬的[") + c.holderName + QStringLiteral("]会员，您的卡号为[") + c.cardNo
            + QStringLiteral("]的VIP卡已经回收，谢谢！") + tail;
    case 6:
    case 7:
        return head + QStringLiteral("发生额为[") + money(amount) + QLatin1Char(']') + gift + QStringLiteral(",剩余积分为[")
            + money(c.integralSumValue) + QLatin1Char(']') + thanks + tail;
    case 1:
        if (payKind != 2)
            return head + QStringLiteral("发生额为[") + money(pointsAmount) + QLatin1Char(']') + gift
                + QStringLiteral(",本单积分[") + money(c.integralSumTo) + QStringLiteral("],剩余积分为[")
                + money(c.integralSumValue) + QLatin1Char(']') + thanks + tail;
        [[fallthrough]];
    default:
        return head + QStringLiteral("发生额为[") + money(amount) + QLatin1Char(']') + gift + QStringLiteral(",余额为[")
            + money(c.balance) + QLatin1Char(']') + thanks + tail;
    }
}

} // namespace ycb::sms

bool SendMemberCardSms(int payKind, const QString& cardId, int event, double pointsAmount, double amount,
                       double giftAmount)
{
    using namespace ycb::sms;
    if (!SysOption(159))
        return false;
    TClientDataSet ds;
    const int code = PrepareSQLInto(ds, QStringLiteral("SELECT CardNo, HolderTel, HolderName, BalanceMoney, IntegralSumTo, "
                                                       "(IntegralFirst + IntegralIncSumTo + IntegralDecSumTo) As IntegralSumValue "
                                                       "FROM AAAAACW WHERE CardID = ")
                                            + QuotedSql(cardId));
    if (code < 0 || ds.RecordCount() == 0) {
        QString answer;
        ShowMessageForm(QStringLiteral("错误"), QStringLiteral("读取会员卡信息出错，请检查该客户的会员卡资料！"),
                        QStringLiteral("myok"), answer, QStringLiteral("stop"));
        return false;
    }
    TMemberCardData card;
    card.cardNo = ds.FieldByName(QStringLiteral("CardNo")).AsString();
    card.holderTel = ds.FieldByName(QStringLiteral("HolderTel")).AsString();
    card.holderName = ds.FieldByName(QStringLiteral("HolderName")).AsString();
    card.balance = ds.FieldByName(QStringLiteral("BalanceMoney")).AsFloat();
    card.integralSumTo = ds.FieldByName(QStringLiteral("IntegralSumTo")).AsFloat();
    card.integralSumValue = ds.FieldByName(QStringLiteral("IntegralSumValue")).AsFloat();

    const QString prefix = QStringLiteral("会员卡") + MemberCardEventName(payKind, event) + QStringLiteral("短信");
    QString tail = ReadClientIni(prefix + QStringLiteral("0_1"), QStringLiteral("##公司名称"), QStringLiteral("SMSConfig"));
    const int marks = tail.indexOf(QStringLiteral("##"));
    if (marks > 0)
        tail = tail.mid(marks);
    const QString time = GetServerTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    const QString text = BuildMemberCardSmsText(payKind, event, card, time, pointsAmount, amount, giftAmount, tail);

    TfrmEditSMSSendSmall dlg;
    dlg.TemplatePrefix = prefix;
    dlg.DefaultMessage = text;
    dlg.mMessage->setPlainText(text);
    dlg.edtClient->setText(card.holderName);
    dlg.edtClient->setEnabled(false);
    dlg.edtMovePhone->setText(card.holderTel);
    dlg.lblVipHint->show();
    ExecModal(dlg);
    return dlg.Sent;
}
