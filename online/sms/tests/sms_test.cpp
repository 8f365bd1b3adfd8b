// Sending an SMS: the form fields of both gateway dialects, the post against a fake gateway, the
// member-card notice texts and the compose window's send path with the send hook.
#include "core/forms/FormsSetup.h"
#include "core/forms/MessageForm.h"
#include "core/forms/ModalHook.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "online/pay/tests/FakeGateway.h"
#include "online/sms/SmsGateway.h"
#include "online/sms/uEditSMSSendSmall.h"
#include "tests/support/InProcessLogin.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

using namespace ycb::sms;
using paytest::FakeAnswer;
using paytest::FakeGateway;
using paytest::FakeRequest;

namespace {

TEST(SmsDialects, FieldsOfEachDialect)
{
    TSmsSettings s;
    s.userId = QStringLiteral("E1");
    s.account = QStringLiteral("acc");
    s.password = QStringLiteral("p&w");
    s.dialectAHost = QStringLiteral("sms-a.example");
    struct Case {
        QString url, expectedUrl;
        QByteArray body;
    } cases[] = {
        {QStringLiteral("http://gw/sms-a.example/"), QStringLiteral("http://gw/sms-a.example/Send.do"),
         "SpCode=E1&LoginName=acc&Password=p%26w&MessageContent=%E3%80%90%E5%85%AC%E5%8F%B8%E7%AE%80%E7%A7%B0%E3%80%91hi"
         "&UserNumber=139%2C138"},
        {QStringLiteral("http://other.example/sms-a"), QStringLiteral("http://other.example/sms-a"),
         "action=send&userid=E1&account=acc&password=p%26w&content=%E3%80%90%E5%85%AC%E5%8F%B8%E7%AE%80%E7%A7%B0%E3%80%91hi"
         "&mobile=139%2C138&extno=&rt=json"},
    };
    for (const Case& c : cases) {
        s.url = c.url;
        const TSmsRequest r = BuildSmsSendRequest(s, QStringLiteral("139,138"), QStringLiteral("hi"));
        EXPECT_EQ(r.url.toString(), c.expectedUrl);
        EXPECT_EQ(r.body, c.body) << r.body.toStdString();
    }
}

// The gateway settings and its password are the server's; the server builds the request.
class SmsGatewayTest : public testsupport::InProcessLogin {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startAndLogin(QStringLiteral("TovraQX0047"), QStringLiteral("短信")));
        ClearSysParamCache();
        for (const auto& [name, value] : {std::pair{QStringLiteral("HTTP_SMS_URL"), gw.url(QStringLiteral("/sms"))},
                                          std::pair{QStringLiteral("HTTP_SMS_SIGN"), QStringLiteral("【车宝】")},
                                          std::pair{QStringLiteral("HTTP_SMS_PWD"), QStringLiteral("s3cret")}})
            ASSERT_EQ(CallServer(1214, {name, value, QString(), 0}).last().toInt(), 0);
        SetSysParamEntry(0, QStringLiteral("PAY_HttpTimeout"), QStringLiteral("1"));
    }
    void TearDown() override
    {
        stopClient();
        ClearSysParamCache();
    }
    FakeGateway gw;
};

TEST_F(SmsGatewayTest, ReplyComesBackUnparsedAndFailuresAreErrors)
{
    struct Case {
        const char* name;
        std::optional<FakeAnswer> answer;
        bool ok;
        QString reply;
        bool error;
    } cases[] = {
        {"answered", FakeAnswer{200, R"({"status":"0","balance":"12"})"}, true, QStringLiteral(R"({"status":"0","balance":"12"})"), false},
        {"gateway's own refusal", FakeAnswer{200, "-4"}, true, QStringLiteral("-4"), false},
        {"silent gateway", std::nullopt, false, QString(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gw.handler = [&](const FakeRequest&) { return c.answer; };
        QString reply, error;
        EXPECT_EQ(PostSmsToGateway(QStringLiteral("13900000000"), QStringLiteral("到货通知"), reply, error), c.ok);
        EXPECT_EQ(reply, c.reply);
        EXPECT_EQ(!error.isEmpty(), c.error);
    }
    const FakeRequest& r = gw.requests.first();
    EXPECT_EQ(r.path, "/sms");
    EXPECT_EQ(r.headers.value("accept-charset"), "utf-8");
    EXPECT_TRUE(r.body.contains("content=" + QStringLiteral("【车宝】到货通知").toUtf8().toPercentEncoding()));
    EXPECT_TRUE(r.body.contains("&password=s3cret&"));
    EXPECT_TRUE(LoadSmsSettings().password.isEmpty());
}

TEST_F(SmsGatewayTest, NoGatewayIsAnErrorWithoutARequest)
{
    ASSERT_TRUE(db->exec(QStringLiteral("DELETE FROM AAAAAFH WHERE SubName = 'HTTP_SMS_URL'")));
    QString reply, error;
    EXPECT_FALSE(PostSmsToGateway(QStringLiteral("139"), QStringLiteral("x"), reply, error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(SendSmsMessage(QStringLiteral("139"), QStringLiteral("x"), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(gw.requests.isEmpty());
}

TEST(MemberCardSms, NoticeTextPerEvent)
{
    TMemberCardData card;
    card.cardNo = QStringLiteral("V001");
    card.holderName = QStringLiteral("张三");
    card.balance = 80;
    card.integralSumTo = 12;
    card.integralSumValue = 300;
    const QString t = QStringLiteral("2026-12-15 09:30:00");
    const QString head = QStringLiteral("尊敬的[张三]：您的卡号为[V001]的会员卡于[2026-12-15 09:30:00]发生[");
    struct Case {
        int payKind, event;
        double gift;
        QString expected;
    } cases[] = {
        {2, 1, 0, head + QStringLiteral("储值消费]，发生额为[20],余额为[80]，谢谢您的光临。##公司")},
        {1, 1, 0, head + QStringLiteral("积分消费]，发生额为[5],本单积分[12],剩余积分为[300]，谢谢您的光临。##公司")},
        {2, 2, 10, head + QStringLiteral("充值]，发生额为[20],赠送金额为[10],余额为[80]，谢谢您的光临。##公司")},
        {2, 4, 0, QStringLiteral("尊敬的[张三]会员，欢迎您成为我公司尊贵的VIP客户，您的卡号是[V001]，本次充值金额为[20],卡上余额为[80],祝您用卡愉快！##公司")},
        {2, 5, 10, QStringLiteral("尊敬的[张三]会员，您的卡号为[V001]的VIP卡已经回收，谢谢！##公司")},
        {2, 6, 0, head + QStringLiteral("积分增加]，发生额为[20],剩余积分为[300]，谢谢您的光临。##公司")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BuildMemberCardSmsText(c.payKind, c.event, card, t, 5, 20, c.gift, QStringLiteral("##公司")).toStdString(),
                  c.expected.toStdString())
            << c.payKind << ' ' << c.event;
}

class MemberCardSmsTest : public testsupport::InProcessLogin {
protected:
    void SetUp() override
    {
        saved = qgetenv("YCB_HOME");
        qputenv("YCB_HOME", dir.path().toUtf8());
        ASSERT_NO_FATAL_FAILURE(startAndLogin(QStringLiteral("TovraQX0046"), QStringLiteral("短信")));
        InstallMessageForms();
        db->exec(QStringLiteral("INSERT INTO AAAAACW (CardNo, HolderName, HolderTel, BalanceMoney) VALUES ('V9', '李四', '13812345678', 55)"));
        cardId = scalar(QStringLiteral("SELECT MAX(CardID) FROM AAAAACW")).toString();
        SetSmsSendHook([this](const QString& mobile, const QString& text) {
            sent << mobile + QLatin1Char('|') + text;
            return true;
        });
    }
    void TearDown() override
    {
        SetSmsSendHook({});
        SetSysOption(159, false);
        stopClient();
        if (saved.isEmpty())
            qunsetenv("YCB_HOME");
        else
            qputenv("YCB_HOME", saved);
    }

    // Runs SendMemberCardSms with `act` working the compose window.
    bool run(const QString& card, const std::function<void(TfrmEditSMSSendSmall&)>& act)
    {
        ScopedModalHook window([&](QDialog& d) {
            if (auto* w = qobject_cast<TfrmEditSMSSendSmall*>(&d))
                act(*w);
        });
        ScopedMessageAnswers answers;
        const bool result = SendMemberCardSms(2, card, 2, 0, 100, 0);
        messages = answers.texts();
        return result;
    }

    QByteArray saved;
    QString cardId;
    QStringList sent, messages;
};

TEST_F(MemberCardSmsTest, OptionOffSendsNothing)
{
    bool opened = false;
    EXPECT_FALSE(run(cardId, [&](TfrmEditSMSSendSmall&) { opened = true; }));
    EXPECT_FALSE(opened);
    EXPECT_TRUE(sent.isEmpty());
}

TEST_F(MemberCardSmsTest, UnknownCardIsReported)
{
    SetSysOption(159, true);
    EXPECT_FALSE(run(QStringLiteral("9999"), [](TfrmEditSMSSendSmall&) { ADD_FAILURE() << "no window for a missing card"; }));
    EXPECT_EQ(messages, QStringList{QStringLiteral("读取会员卡信息出错，请检查该客户的会员卡资料！")});
    // A card ID is a value, never SQL.
    EXPECT_FALSE(run(QStringLiteral("0 OR 1=1"), [](TfrmEditSMSSendSmall&) { ADD_FAILURE() << "no window"; }));
}

TEST_F(MemberCardSmsTest, PrefilledNoticeGoesOutWithoutTheMarks)
{
    SetSysOption(159, true);
    WriteClientIni(QStringLiteral("会员卡充值短信0_1"), QStringLiteral("模板##车宝汽修 0591-1234"), QStringLiteral("SMSConfig"));
    QString phone, client;
    bool clientEnabled = true;
    EXPECT_TRUE(run(cardId, [&](TfrmEditSMSSendSmall& w) {
        phone = w.edtMovePhone->text();
        client = w.edtClient->text();
        clientEnabled = w.edtClient->isEnabled();
        w.btnSend->click();
    }));
    EXPECT_EQ(phone, QStringLiteral("13812345678"));
    EXPECT_EQ(client, QStringLiteral("李四"));
    EXPECT_FALSE(clientEnabled);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_TRUE(sent[0].startsWith(QStringLiteral("13812345678|尊敬的[李四]：您的卡号为[V9]的会员卡于[")));
    EXPECT_TRUE(sent[0].endsWith(QStringLiteral("发生[充值]，发生额为[100],余额为[55]，谢谢您的光临。车宝汽修 0591-1234")))
        << sent[0].toStdString();
    EXPECT_EQ(messages, QStringList{QStringLiteral("发送短信成功！")});
}

TEST_F(MemberCardSmsTest, WindowRefusesAnEmptyTextAndSwitchesTemplates)
{
    SetSysOption(159, true);
    QString emptied, restored;
    EXPECT_FALSE(run(cardId, [&](TfrmEditSMSSendSmall& w) {
        const QString notice = w.mMessage->toPlainText();
        w.mMessage->setPlainText(QStringLiteral("##"));
        w.btnSend->click();
        w.cbxNumber->setCurrentIndex(2);
        w.mMessage->setPlainText(QStringLiteral("自定义"));
        w.btnSave->click();
        w.cbxNumber->setCurrentIndex(3);
        restored = w.mMessage->toPlainText() == notice ? QStringLiteral("default") : w.mMessage->toPlainText();
        w.cbxNumber->setCurrentIndex(2);
        emptied = w.mMessage->toPlainText();
    }));
    EXPECT_EQ(messages, QStringList{QStringLiteral("发送内容不能为空，请重新填写！")});
    EXPECT_TRUE(sent.isEmpty());
    EXPECT_EQ(restored, QStringLiteral("default")); // no template 4: the notice stands in
    EXPECT_EQ(emptied, QStringLiteral("自定义"));
}

} // namespace
