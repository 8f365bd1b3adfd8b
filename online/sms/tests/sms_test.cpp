// Sending an SMS: the form fields of both gateway dialects, the post against a fake gateway, the
// member-card notice texts and the compose window's send path with the send hook.
#include "forms/FormsSetup.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "online/pay/tests/FakeGateway.h"
#include "online/sms/SmsGateway.h"
#include "online/sms/uEditSMSSendSmall.h"
#include "online/sms/uSetHttpSmsCenter.h"
#include "controls/grid/StringExGrid.h"
#include "tests/support/InProcessLogin.h"
#include "tests/support/ScopedHome.h"

#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QMainWindow>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

using namespace ycb::sms;
using paytest::FakeAnswer;
using paytest::FakeGateway;
using paytest::FakeRequest;

namespace {

// Both cases share one recipient pair and one text, so the two expected bodies differ just by
// dialect. The password p&w must arrive as p%26w and the comma in 139,138 as %2C, because a raw
// ampersand would end the form field early.
TEST(SmsDialects, FieldsOfEachDialect)
{
    TSmsSettings s;
    s.userId = QStringLiteral("E1");
    s.account = QStringLiteral("acc");
    s.password = QStringLiteral("p&w");
    // This marker picks the dialect. The first address has it in its path rather than as its host
    // name, so the match has to work on more than the host part. The second address holds just
    // sms-a, which is not the full marker, and must fall to the other dialect with its address
    // unchanged.
    s.dialectAHost = QStringLiteral("sms-a.example");
    struct Case {
        QString url, expectedUrl;
        // No signature is set on s, so the encoded prefix standing before hi in both bodies is the
        // one a fresh TSmsSettings leads to. The field order counts too, since the body is
        // compared as a whole.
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

// The gateway settings and its password are the server's; the server posts every request, and no
// reply the workstation receives holds the password.
class SmsGatewayTest : public testsupport::InProcessLogin {
protected:
    // Stores the gateway address, signature, password and timeout through the server call the real
    // program uses, so the tests exercise the server's own reading of them. The last value that
    // call 1214 returns is its result code, and 0 means stored.
    void SetUp() override
    {
        // A failed ASSERT inside a called function leaves that function alone, so the wrapper is
        // needed to stop this set-up when the login fails.
        ASSERT_NO_FATAL_FAILURE(startAndLogin(QStringLiteral("TovraQX0047"), QStringLiteral("短信")));
        // Parameters cached by an earlier test in the same process would otherwise hide the values
        // written below.
        ClearSysParamCache();
        for (const auto& [name, value] : {std::pair{QStringLiteral("HTTP_SMS_URL"), gw.url(QStringLiteral("/sms"))},
                                          std::pair{QStringLiteral("HTTP_SMS_SIGN"), QStringLiteral("【车宝】")},
                                          std::pair{QStringLiteral("HTTP_SMS_PWD"), QStringLiteral("s3cret")},
                                          std::pair{QStringLiteral("PAY_HttpTimeout"), QStringLiteral("1")}})
            ASSERT_EQ(CallServer(1214, {name, value, QString(), 0}).last().toInt(), 0);
        // The server has the timeout from the loop above; this puts the same value in the
        // workstation's own parameter cache, so both sides agree on it.
        SetSysParamEntry(0, QStringLiteral("PAY_HttpTimeout"), QStringLiteral("1"));
        repliesSent.clear(); // the set-up's own writes come back with what they sent
    }
    // The password check runs after each test of this fixture and of the fixtures derived from it,
    // so a new test gets it without asking. A test that legitimately provokes a reply holding the
    // text s3cret would fail here.
    void TearDown() override
    {
        EXPECT_FALSE(repliesSent.contains("s3cret")) << "the saved password reached the workstation";
        stopClient();
        ClearSysParamCache();
    }
    // SetUp needs the gateway's address, so it is a member, constructed before SetUp runs.
    // GoogleTest builds a new fixture object per test, which means the recorded requests start
    // empty.
    FakeGateway gw;
};

// Success here means that the gateway answered, not that it accepted the message: the reply "-4"
// still gives true and is handed back as it came. Just the silent gateway gives false, an empty
// reply and an error text.
TEST_F(SmsGatewayTest, ReplyComesBackUnparsedAndFailuresAreErrors)
{
    struct Case {
        const char* name;
        // An empty optional makes the fake gateway give no answer, which is how the failing case
        // is produced.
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
        // The handler refers to the loop's case, so it is replaced on each round before the next
        // post is made.
        gw.handler = [&](const FakeRequest&) { return c.answer; };
        // Declared inside the loop so that a reply or error left by the previous case cannot
        // satisfy the checks.
        QString reply, error;
        EXPECT_EQ(PostSmsToGateway(QStringLiteral("13900000000"), QStringLiteral("到货通知"), reply, error), c.ok);
        EXPECT_EQ(reply, c.reply);
        EXPECT_EQ(!error.isEmpty(), c.error);
    }
    // The three cases post the same number and text, so looking at the first request is enough to
    // check the form of the post.
    const FakeRequest& r = gw.requests.first();
    EXPECT_EQ(r.path, "/sms");
    EXPECT_EQ(r.headers.value("accept-charset"), "utf-8");
    EXPECT_TRUE(r.body.contains("content=" + QStringLiteral("【车宝】到货通知").toUtf8().toPercentEncoding()));
    EXPECT_TRUE(r.body.contains("&password=s3cret&")) << "the server posts with the saved password";
    // The counterpart of the check above: the password reaches the gateway, yet the settings as
    // loaded on the workstation come with that field empty.
    EXPECT_TRUE(LoadSmsSettings().password.isEmpty());
}

// Covers both ways to send, the raw post and SendSmsMessage. With no address stored, each has to
// return false with a text for the user, and the gateway must see nothing.
TEST_F(SmsGatewayTest, NoGatewayIsAnErrorWithoutARequest)
{
    // The row is deleted straight from the database because the setting has to be absent, which is
    // a different state from one stored with an empty value.
    ASSERT_TRUE(db->exec(QStringLiteral("DELETE FROM AAAAAFH WHERE SubName = 'HTTP_SMS_URL'")));
    QString reply, error;
    EXPECT_FALSE(PostSmsToGateway(QStringLiteral("139"), QStringLiteral("x"), reply, error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(SendSmsMessage(QStringLiteral("139"), QStringLiteral("x"), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(gw.requests.isEmpty());
}

// Checks the wording without a window, server or clock: the time is passed in as text. The amounts
// are chosen to be distinct (5 points amount, 20 money, 80 balance, 12 and 300 points), so a
// figure put in the wrong place shows up at once.
TEST(MemberCardSms, NoticeTextPerEvent)
{
    TMemberCardData card;
    card.cardNo = QStringLiteral("V001");
    card.holderName = QStringLiteral("张三");
    card.balance = 80;
    card.integralSumTo = 12;
    card.integralSumValue = 300;
    const QString t = QStringLiteral("2026-12-15 09:30:00");
    // The opening shared by the events that use the general wording; the event name follows
    // directly after the last bracket. Issue and recovery of a card have sentences of their own
    // and do not start with it.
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
    // Converting both sides to std::string makes a mismatch print as readable text, and the
    // trailing output names the pay kind and event that failed.
    for (const Case& c : cases)
        EXPECT_EQ(BuildMemberCardSmsText(c.payKind, c.event, card, t, 5, 20, c.gift, QStringLiteral("##公司")).toStdString(),
                  c.expected.toStdString())
            << c.payKind << ' ' << c.event;
}

// Drives SendMemberCardSms from the database row to the send itself. No gateway is involved: the
// send hook takes the message and notes it as "mobile|text", so a test can check the recipient and
// the wording in one string.
class MemberCardSmsTest : public testsupport::InProcessLogin {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startAndLogin(QStringLiteral("TovraQX0046"), QStringLiteral("短信")));
        InstallMessageForms();
        db->exec(QStringLiteral("INSERT INTO AAAAACW (CardNo, HolderName, HolderTel, BalanceMoney) VALUES ('V9', '李四', '13812345678', 55)"));
        // The database assigns the card's ID, so it is read back as the highest one straight after
        // the insert. Tests pass it on as text, the form SendMemberCardSms takes.
        cardId = scalar(QStringLiteral("SELECT MAX(CardID) FROM AAAAACW")).toString();
        // Returning true stands for a delivered message, which leads the window to its success
        // notice.
        SetSmsSendHook([this](const QString& mobile, const QString& text) {
            sent << mobile + QLatin1Char('|') + text;
            return true;
        });
    }
    void TearDown() override
    {
        // The hook captures this fixture object, so it has to be removed before the object is
        // destroyed. Option 159 goes back to off as well, because OptionOffSendsNothing relies on
        // that state without setting it.
        SetSmsSendHook({});
        SetSysOption(159, false);
        stopClient();
    }

    // Runs SendMemberCardSms with `act` working the compose window.
    bool run(const QString& card, const std::function<void(TfrmEditSMSSendSmall&)>& act)
    {
        // The hook works the window where a user would. It must be in place before
        // SendMemberCardSms is called, because the window is created and run inside that call.
        ScopedModalHook window([&](QDialog& d) {
            if (auto* w = qobject_cast<TfrmEditSMSSendSmall*>(&d))
                act(*w);
        });
        // Collects the message boxes shown during the call. The texts are copied out before this
        // object goes out of scope, since the checks happen after run has returned.
        ScopedMessageAnswers answers;
        // Pay kind 2 and event 2 make this a top-up, here of 100 with no gift. The event name also
        // forms the template key, which is why the tests below store their template under 会员卡充值短信.
        const bool result = SendMemberCardSms(2, card, 2, 0, 100, 0);
        messages = answers.texts();
        return result;
    }

    testsupport::ScopedHome home;
    QString cardId;
    QStringList sent, messages;
};

// With option 159 off the call has to end before a window is built, so both the window flag and
// the list of sent messages are checked.
TEST_F(MemberCardSmsTest, OptionOffSendsNothing)
{
    bool opened = false;
    EXPECT_FALSE(run(cardId, [&](TfrmEditSMSSendSmall&) { opened = true; }));
    EXPECT_FALSE(opened);
    EXPECT_TRUE(sent.isEmpty());
}

// A card that cannot be read ends the call with one message and no window. The second ID would
// match the inserted card if it were pasted into the statement as it stands; as a quoted value it
// matches no row, and the window callback reports a failure if it is reached.
TEST_F(MemberCardSmsTest, UnknownCardIsReported)
{
    SetSysOption(159, true);
    EXPECT_FALSE(run(QStringLiteral("9999"), [](TfrmEditSMSSendSmall&) { ADD_FAILURE() << "no window for a missing card"; }));
    EXPECT_EQ(messages, QStringList{QStringLiteral("读取会员卡信息出错，请检查该客户的会员卡资料！")});
    // A card ID is a value, never SQL.
    EXPECT_FALSE(run(QStringLiteral("0 OR 1=1"), [](TfrmEditSMSSendSmall&) { ADD_FAILURE() << "no window"; }));
}

// Follows a top-up notice from the stored template to the sent text. The card's balance of 55
// comes from the database row, the 100 from the call, and the closing words from the template.
TEST_F(MemberCardSmsTest, PrefilledNoticeGoesOutWithoutTheMarks)
{
    SetSysOption(159, true);
    // The key ends in 0_1: message mode 0 (SMS), template 1. Just the part from ## on is used as
    // the tail, so 模板 must not appear in the message, and the marks themselves are removed when
    // sending.
    WriteClientIni(QStringLiteral("会员卡充值短信0_1"), QStringLiteral("模板##车宝汽修 0591-1234"), QStringLiteral("SMSConfig"));
    QString phone, client;
    bool clientEnabled = true;
    // The window is a local variable of SendMemberCardSms and is gone once run returns, so what it
    // showed is copied out inside the callback.
    EXPECT_TRUE(run(cardId, [&](TfrmEditSMSSendSmall& w) {
        phone = w.edtMovePhone->text();
        client = w.edtClient->text();
        clientEnabled = w.edtClient->isEnabled();
        w.btnSend->click();
    }));
    EXPECT_EQ(phone, QStringLiteral("13812345678"));
    EXPECT_EQ(client, QStringLiteral("李四"));
    EXPECT_FALSE(clientEnabled);
    // Stops the test here if nothing was sent, because the next lines read the first element. The
    // start and the end are checked apart since the server's time stands between them and changes
    // from run to run.
    ASSERT_EQ(sent.size(), 1);
    EXPECT_TRUE(sent[0].startsWith(QStringLiteral("13812345678|尊敬的[李四]：您的卡号为[V9]的会员卡于[")));
    EXPECT_TRUE(sent[0].endsWith(QStringLiteral("发生[充值]，发生额为[100],余额为[55]，谢谢您的光临。车宝汽修 0591-1234")))
        << sent[0].toStdString();
    EXPECT_EQ(messages, QStringList{QStringLiteral("发送短信成功！")});
}

// A text of nothing but the marks is empty once they are removed. The refusal leaves the window
// open, which lets the same callback go on to try the templates, and run returns false because no
// send was made.
TEST_F(MemberCardSmsTest, WindowRefusesAnEmptyTextAndSwitchesTemplates)
{
    SetSysOption(159, true);
    QString emptied, restored;
    EXPECT_FALSE(run(cardId, [&](TfrmEditSMSSendSmall& w) {
        const QString notice = w.mMessage->toPlainText();
        w.mMessage->setPlainText(QStringLiteral("##"));
        w.btnSend->click();
        // Index 2 is template 3, and changing the index loads it into the message box at once. The
        // new text therefore has to be typed after the switch, or loading would overwrite it.
        w.cbxNumber->setCurrentIndex(2);
        w.mMessage->setPlainText(QStringLiteral("自定义"));
        w.btnSave->click();
        w.cbxNumber->setCurrentIndex(3);
        // Records the word default when the notice is back and the actual text otherwise, so a
        // failure shows what was loaded instead.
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

// ---- the settings dialog, the server's sends, the compose window's group and internal sends

namespace {

// Sets one system parameter through the server, as the settings dialog does.
void setParam(const QString& name, const QString& value)
{
    // The ASSERT ends just this helper when the server refuses the value. Callers wrap it in
    // ASSERT_NO_FATAL_FAILURE so that the test ends too.
    ASSERT_EQ(CallServer(1214, {name, value, QString(), 0}).last().toInt(), 0);
}

// Runs `open` with the settings dialog worked by `act`; messages shown are collected.
bool runSetup(const std::function<void(TfrmSetHttpSmsCenter&)>& act, QStringList* messages = nullptr)
{
    ScopedModalHook window([&](QDialog& d) {
        if (auto* w = qobject_cast<TfrmSetHttpSmsCenter*>(&d)) {
            act(*w);
            // Saving leaves the dialog open, so Cancel is what closes it after act is done. The
            // return value still tells whether something was saved on the way, as the tests below
            // rely on.
            w->btnCancel->click();
        }
    });
    ScopedMessageAnswers answers;
    const bool saved = ShowSmsGatewaySetup();
    if (messages)
        *messages = answers.texts();
    return saved;
}

} // namespace

// Works five steps in one dialog: a balance query with the saved address, a refused one, one for
// each dialect with a typed password, and a test send. Four requests must arrive, as the refused
// query does not reach the gateway.
TEST_F(SmsGatewayTest, SetupDialogQueriesAndTestsWithTheTypedValues)
{
    ASSERT_NO_FATAL_FAILURE(setParam(QStringLiteral("HTTP_SMS_A_HOST"), QStringLiteral("sms-a")));
    // The marker was changed on the server; reloading brings it into the workstation's copy of the
    // parameters before the dialog opens.
    LoadSysParams();
    // The two dialects ask for the balance at different addresses. Answering balance=88 for just
    // one of them lets the reply shown in the dialog prove which dialect was used.
    gw.handler = [](const FakeRequest& r) {
        return std::optional<FakeAnswer>(FakeAnswer{200, r.path.endsWith("searchNumber.do") ? "balance=88" : "ok"});
    };
    QString saved, refused, balanceA, balanceB, test;
    bool passwordShown = true;
    QStringList messages;
    EXPECT_FALSE(runSetup(
        [&](TfrmSetHttpSmsCenter& w) {
            passwordShown = !w.edtUserPwd->text().isEmpty();
            // The saved address: the server adds the saved password.
            w.btnBalance->click();
            saved = w.edtReturnError->toPlainText();
            // Another address goes only with a password typed for it.
            w.edtSmsURL->setEditText(gw.url(QStringLiteral("/sms-a/")));
            // The address now differs from the saved one and the password box is still empty, so
            // the query has to stop with a message.
            w.btnBalance->click();
            refused = w.edtReturnError->toPlainText();
            w.edtUserPwd->setText(QStringLiteral("typed"));
            w.btnBalance->click();
            balanceA = w.edtReturnError->toPlainText();
            // This address lacks the sms-a marker and so uses the other dialect. The password
            // typed for the previous address is still in the box and goes along.
            w.edtSmsURL->setEditText(gw.url(QStringLiteral("/b")));
            w.btnBalance->click();
            balanceB = w.edtReturnError->toPlainText();
            w.Edit1->setText(QStringLiteral("13900000001"));
            w.Memo1->setPlainText(QStringLiteral("测试"));
            w.btnTestSend->click();
            test = w.edtReturnError->toPlainText();
        },
        &messages));
    EXPECT_FALSE(passwordShown) << "the saved password never reaches the workstation";
    EXPECT_EQ(saved, QStringLiteral("ok"));
    EXPECT_EQ(refused, QStringLiteral("请输入用户密码！"));
    EXPECT_EQ(messages, QStringList{QStringLiteral("请输入用户密码！")});
    EXPECT_EQ(balanceA, QStringLiteral("balance=88"));
    EXPECT_EQ(balanceB, QStringLiteral("ok"));
    EXPECT_EQ(test, QStringLiteral("ok"));
    ASSERT_EQ(gw.requests.size(), 4);
    EXPECT_EQ(gw.requests[0].path, "/sms");
    // The user ID and account were not set up, so they go out as empty fields. The password is the
    // server's saved one, although the dialog had none to send.
    EXPECT_EQ(gw.requests[0].body, "action=overage&userid=&account=&password=s3cret");
    EXPECT_EQ(gw.requests[1].path, "/sms-a/searchNumber.do");
    EXPECT_EQ(gw.requests[1].body, "SpCode=&LoginName=&Password=typed");
    EXPECT_EQ(gw.requests[2].body, "action=overage&userid=&account=&password=typed");
    EXPECT_TRUE(gw.requests[3].body.contains("&password=typed&"));
    // The test send carries the saved signature before the typed text, so it shows the recipient
    // the same form as a real message.
    EXPECT_TRUE(gw.requests[3].body.contains("content=" + QStringLiteral("【车宝】测试").toUtf8().toPercentEncoding()));
    EXPECT_TRUE(gw.requests[3].body.contains("&mobile=13900000001&extno=&rt=json"));
}

// Saves three times: with the password box empty, with a new password, and in a fresh dialog with
// it empty again. The password must change on the second save alone.
TEST_F(SmsGatewayTest, SetupDialogSavesAndKeepsThePasswordSecret)
{
    QStringList messages;
    EXPECT_TRUE(runSetup(
        [&](TfrmSetHttpSmsCenter& w) {
            w.edtUserID->setText(QStringLiteral("E9"));
            w.cbxKHTZ->setChecked(true);
            w.btnOK->click();
            // Saved once, then a second save with a new password.
            w.edtUserPwd->setText(QStringLiteral("n3w"));
            w.btnOK->click();
        },
        &messages));
    // Builds a list of two equal texts, one for each press of the OK button.
    EXPECT_EQ(messages, QStringList(2, QStringLiteral("保存成功，若不测试请点取消退出！")));
    EXPECT_EQ(GetSysParam(QStringLiteral("HTTP_SMS_UID"), QString()), QStringLiteral("E9"));
    EXPECT_EQ(GetSysParam(QStringLiteral("HTTP_SMS_KHTZ"), QString()), QStringLiteral("1"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT Value FROM SRV_Secret WHERE Name = 'HTTP_SMS_PWD'")).toString(), QStringLiteral("n3w"));
    // An invalid result means that the query found no row: the password lives in the server's
    // secret table and not among the ordinary parameters that workstations load.
    EXPECT_FALSE(scalar(QStringLiteral("SELECT 1 FROM AAAAAFH WHERE SubName = 'HTTP_SMS_PWD'")).isValid());
    // Saving with the password left empty keeps it.
    runSetup([](TfrmSetHttpSmsCenter& w) { w.btnOK->click(); });
    EXPECT_EQ(scalar(QStringLiteral("SELECT Value FROM SRV_Secret WHERE Name = 'HTTP_SMS_PWD'")).toString(), QStringLiteral("n3w"));
}

// Sends a single message and then 1000 at once, and checks that the reply has one line per number
// in the order given. The group window colours its rows by that order, so a swapped or missing
// line would mark the wrong customers.
TEST_F(SmsGatewayTest, ServerModeSendsAndReportsPerNumber)
{
    ASSERT_NO_FATAL_FAILURE(setParam(QStringLiteral("SMS_SEND_MODE"), QStringLiteral("1")));
    LoadSysParams();
    // The gateway refuses every seventh number.
    gw.handler = [](const FakeRequest& r) {
        // Takes the 11 digits that follow the 7 characters of "mobile=". The number 13900000000
        // leaves 5 when divided by 7, so 13900000002 is the first one refused, then 13900000009
        // and so on; the single send to 13900000001 goes through.
        const QByteArray mobile = r.body.mid(r.body.indexOf("mobile=") + 7, 11);
        return std::optional<FakeAnswer>(FakeAnswer{mobile.toLongLong() % 7 == 0 ? 500 : 200, "0"});
    };
    EXPECT_TRUE(SendSmsMessage(QStringLiteral("13900000001"), QStringLiteral("单发")));
    ASSERT_EQ(gw.requests.size(), 1);
    // Drops the single send's request so that the count below covers the group alone.
    gw.requests.clear();

    QStringList numbers;
    for (int i = 0; i < 1000; ++i)
        numbers << QString::number(13900000000LL + i);
    QString reply;
    EXPECT_TRUE(SendGroupSmsMessage(numbers.join(QLatin1Char('\n')), QStringLiteral("群发"), reply));
    const QStringList lines = reply.split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 1000);
    EXPECT_EQ(gw.requests.size(), 1000);
    // ASSERT stops at the first wrong line; with EXPECT, a reply shifted by one line would report
    // hundreds of failures.
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(lines[i], (13900000000LL + i) % 7 == 0 ? QStringLiteral("0") : QStringLiteral("1")) << i;
    // Nothing to send is refused by the server without a request.
    gw.requests.clear();
    EXPECT_FALSE(SendGroupSmsMessage(QStringLiteral("139"), QStringLiteral("  "), reply));
    EXPECT_TRUE(gw.requests.isEmpty());
}

TEST_F(SmsGatewayTest, ThePlatformModeIsSentByTheServerToo)
{
    // Mode 0 ("短信平台") no longer has the workstation post: the server sends each number.
    QString reply = QStringLiteral("stale");
    // The input has three lines: 139, an empty one, and 138 with a trailing space. The empty line
    // causes no request but keeps its place as 0 in the reply, and the space is trimmed off before
    // the number is posted.
    EXPECT_TRUE(SendGroupSmsMessage(QStringLiteral("139\n\n138 "), QStringLiteral("x"), reply));
    EXPECT_EQ(reply, QStringLiteral("1\n0\n1"));
    ASSERT_EQ(gw.requests.size(), 2);
    EXPECT_TRUE(gw.requests[0].body.contains("&mobile=139&"));
    EXPECT_TRUE(gw.requests[1].body.contains("&mobile=138&"));
    EXPECT_TRUE(SendSmsMessage(QStringLiteral("137"), QStringLiteral("x")));
    EXPECT_EQ(gw.requests.size(), 3);
    // The settings window offers the server's sending in either mode.
    bool offered = false;
    runSetup([&](TfrmSetHttpSmsCenter& w) { offered = w.cbxSMSMode->findText(QStringLiteral("服务器发送")) >= 0; });
    EXPECT_TRUE(offered);
}

namespace {

// A list window's grid: a header row, then rows of name, telephone and mobile phone.
struct PhoneList {
    QWidget window;
    // The grid is a child of window, which is declared first because its address is needed here.
    // Walking up from the grid therefore ends at the titled window, whose caption names the
    // templates.
    TStringExGrid* grid = new TStringExGrid(&window);
    explicit PhoneList(const QList<QStringList>& rows)
    {
        window.setWindowTitle(QStringLiteral("往来单位"));
        grid->SetColCount(4);
        // One data row gives three grid rows: the header, the data and the empty last one. The
        // group send does not colour that last row, so without it the final customer would go
        // unmarked.
        grid->SetRowCount(int(rows.size()) + 2); // the last row is the grid's empty one
        grid->SetFixedRows(1);
        // Two headers contain 电话, which lets the tests show that the right-most of them supplies
        // the numbers.
        grid->SetRows(0, {QString(), QStringLiteral("名称"), QStringLiteral("电话"), QStringLiteral("移动电话")});
        for (int i = 0; i < rows.size(); ++i)
            grid->SetRows(i + 1, QStringList{QString()} + rows[i]);
    }
};

// Adds the compose window to the gateway fixture. No send hook is set here, so messages pass
// through the server to the fake gateway and can be checked as requests.
class ComposeSmsTest : public SmsGatewayTest {
protected:
    void SetUp() override
    {
        SmsGatewayTest::SetUp();
        InstallMessageForms();
    }
    void TearDown() override
    {
        SmsGatewayTest::TearDown();
    }
    // Opens the window through `open`, works it with `act`; true when a send was made.
    template <typename Open>
    bool run(Open open, const std::function<void(TfrmEditSMSSendSmall&)>& act)
    {
        // A dialog other than the compose window is rejected, so an unexpected one ends the call
        // instead of being left without an answer.
        ScopedModalHook window([&](QDialog& d) {
            if (auto* w = qobject_cast<TfrmEditSMSSendSmall*>(&d))
                act(*w);
            else
                d.reject();
        });
        ScopedMessageAnswers answers;
        const bool result = open();
        messages = answers.texts();
        return result;
    }
    testsupport::ScopedHome home;
    QStringList messages;
};

// The templates are kept per list: a list inside the main window's frame names them by its own
// caption, not the main window's.
TEST_F(ComposeSmsTest, TheTemplatesAreNamedAfterTheListNotTheMainWindow)
{
    QMainWindow main;
    main.setWindowTitle(QStringLiteral("主窗口"));
    auto* area = new QMdiArea(&main);
    main.setCentralWidget(area);
    // The list's window sits inside a sub-window frame, so it is no top-level window and the
    // search for a caption has to stop at it rather than go on to the main window.
    auto* list = new PhoneList({{QStringLiteral("甲"), QStringLiteral("0591-1"), QStringLiteral("13900000001")}});
    area->addSubWindow(&list->window)->show();
    QString prefix;
    run([&] { return ShowGroupSmsSend(list->grid); }, [&](TfrmEditSMSSendSmall& w) {
        prefix = w.TemplatePrefix;
        w.reject();
    });
    EXPECT_EQ(prefix, QStringLiteral("往来单位"));
    // The window is a member of list and not a heap object of its own, so the frame must not be
    // left to delete it. Taking it out of the frame first leaves its destruction to the delete
    // that follows.
    area->removeSubWindow(&list->window);
    delete list;
}

// Four rows, of which the third has no mobile phone, so three numbers are sent. The second answer
// is a failure and belongs to grid row 2; the third answer belongs to row 4, which proves that
// answers are matched to the remembered rows and not simply counted down the grid.
TEST_F(ComposeSmsTest, GroupSendColoursTheRowsTheServerCouldNotSend)
{
    ASSERT_NO_FATAL_FAILURE(setParam(QStringLiteral("SMS_SEND_MODE"), QStringLiteral("1")));
    LoadSysParams();
    gw.handler = [](const FakeRequest& r) {
        return std::optional<FakeAnswer>(FakeAnswer{r.body.contains("mobile=13900000002") ? 500 : 200, "0"});
    };
    PhoneList list({{QStringLiteral("甲"), QStringLiteral("0591-1"), QStringLiteral("13900000001")},
                    {QStringLiteral("乙"), QStringLiteral("0591-2"), QStringLiteral("13900000002")},
                    {QStringLiteral("丙"), QStringLiteral("0591-3"), QString()},
                    {QStringLiteral("丁"), QStringLiteral("0591-4"), QStringLiteral("13900000004")}});
    bool groupLayout = false;
    EXPECT_TRUE(run([&] { return ShowGroupSmsSend(list.grid); },
                    [&](TfrmEditSMSSendSmall& w) {
                        // isVisibleTo tells whether a control would show once its window does, so
                        // the check does not depend on the dialog being on screen.
                        groupLayout = w.cbxSendCount->isVisibleTo(&w) && !w.edtMovePhone->isVisibleTo(&w);
                        w.cbxSendCount->setCurrentIndex(1); // 群发所有行
                        w.mMessage->setPlainText(QStringLiteral("通知##车宝"));
                        w.btnSend->click();
                    }));
    EXPECT_TRUE(groupLayout);
    EXPECT_EQ(messages, QStringList{QStringLiteral("发送短信成功，表格中红色的行未发送成功！")});
    // The mobile-phone column is the right-most telephone column; the empty cell is skipped.
    ASSERT_EQ(gw.requests.size(), 3);
    EXPECT_TRUE(gw.requests[0].body.contains("content=" + QStringLiteral("【车宝】通知车宝").toUtf8().toPercentEncoding()));
    EXPECT_EQ(list.grid->GetRowColor(1), QColor(Qt::white));
    EXPECT_EQ(list.grid->GetRowColor(2), QColor(252, 160, 170));
    EXPECT_EQ(list.grid->GetRowColor(4), QColor(Qt::white));
}

// Both refusals come before anything is sent and leave the window open, which is why the callback
// has to reject it. The last part then sends from the same list after its row has been selected.
TEST_F(ComposeSmsTest, GroupSendRefusals)
{
    PhoneList list({{QStringLiteral("甲"), QStringLiteral("0591-1"), QStringLiteral("13900000001")}});
    PhoneList noPhone({{QStringLiteral("甲"), QString(), QString()}});
    // Replaces the headers with ones that do not contain 电话. The search goes by header text and
    // not by cell contents, so this alone takes the phone column away.
    noPhone.grid->SetRows(0, {QString(), QStringLiteral("名称"), QStringLiteral("地址"), QStringLiteral("备注")});
    struct Case {
        const char* name;
        PhoneList* list;
        int sendCount;
        QString expected;
    } cases[] = {
        {"no phone column", &noPhone, 1, QStringLiteral("在表格中没找到移动电话列，不能批量发送！")},
        {"selected rows but none selected", &list, 0, QStringLiteral("没选中正确的行，或者没有手机号可发送！")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(run([&] { return ShowGroupSmsSend(c.list->grid); },
                         [&](TfrmEditSMSSendSmall& w) {
                             w.cbxSendCount->setCurrentIndex(c.sendCount);
                             w.mMessage->setPlainText(QStringLiteral("x"));
                             w.btnSend->click();
                             w.reject();
                         }));
        EXPECT_EQ(messages, QStringList{c.expected});
    }
    EXPECT_TRUE(gw.requests.isEmpty());
    // In the platform mode too the server sends each number and the row shows it was sent.
    list.grid->SetRowSelected(1, true);
    list.grid->SetRows(1, {QString(), QStringLiteral("甲"), QString(), QStringLiteral("13900000001")});
    // The choice of rows is left untouched and starts at the selected ones, so the row selected
    // above is what goes out.
    EXPECT_TRUE(run([&] { return ShowGroupSmsSend(list.grid); },
                    [&](TfrmEditSMSSendSmall& w) {
                        w.mMessage->setPlainText(QStringLiteral("x"));
                        w.btnSend->click();
                    }));
    EXPECT_EQ(gw.requests.size(), 1);
    EXPECT_EQ(list.grid->GetRowColor(1), QColor(Qt::white));
}

// Covers what the window offers for a bill: the partner's name and phone by ID, text built from
// grid columns, and fields picked from the bill's header.
TEST_F(ComposeSmsTest, SingleSendBuildsTheTextFromTheRowAndTheBillHeader)
{
    db->exec(QStringLiteral("INSERT INTO AAAAABY (SelfID, ParentID, LongName, MovePhone) VALUES ('00077', '00000', '福州车行', '13800000077')"));
    PhoneList list({{QStringLiteral("机油"), QStringLiteral("0591-1"), QStringLiteral("13900000001")}});
    list.grid->SetRow(1);
    // The bill header: an edit with its label just left of it, a check box, an unlabelled edit.
    auto* label = new QLabel(QStringLiteral("单据编号"), &list.window);
    // The label ends at 10 + 60 = 70 and the edit starts at 72. That gap of 2 pixels on the same
    // height is close enough for the label to name the edit; the edit at 300, 300 has no label
    // near it and must be left out.
    label->setGeometry(10, 10, 60, 20);
    auto* number = new QLineEdit(QStringLiteral("XS-001"), &list.window);
    number->setGeometry(72, 10, 100, 20);
    auto* paid = new QCheckBox(QStringLiteral("已收款"), &list.window);
    paid->setChecked(true);
    paid->setGeometry(10, 40, 80, 20);
    (new QLineEdit(QStringLiteral("孤立"), &list.window))->setGeometry(300, 300, 50, 20);
    list.window.resize(400, 400);
    list.window.show();
    // This name appears in two places, the greeting at the top of the text and the 操作员 field at
    // the end of the header fields.
    LoginContext().UserName = QStringLiteral("小王");

    QString phone, client, text;
    QStringList fields;
    EXPECT_TRUE(run([&] { return ShowSmsSend(&list.window, list.grid, QStringLiteral("00077")); },
                    [&](TfrmEditSMSSendSmall& w) {
                        phone = w.edtMovePhone->text();
                        client = w.edtClient->text();
                        // Starts at 1 because entry 0 is the blank one that stands for no choice.
                        for (int i = 1; i < w.cbxGetBillMaster->count(); ++i)
                            fields << w.cbxGetBillMaster->itemText(i);
                        w.cbxColumn1->setCurrentIndex(1);
                        // Setting the index from code does not emit activated, which Qt keeps for
                        // a user's choice, so the test emits it to get the text rebuilt.
                        emit w.cbxColumn1->activated(1);
                        w.cbxColumn2->setCurrentIndex(3);
                        emit w.cbxColumn2->activated(3);
                        w.cbxGetBillMaster->setCurrentIndex(1);
                        emit w.cbxGetBillMaster->activated(1);
                        text = w.mMessage->toPlainText();
                        w.btnSend->click();
                    }));
    EXPECT_EQ(phone, QStringLiteral("13800000077"));
    EXPECT_EQ(client, QStringLiteral("福州车行"));
    EXPECT_EQ(fields, (QStringList{QStringLiteral("单据编号"), QStringLiteral("已收款"), QStringLiteral("操作员")}));
    // The two chosen columns each end with a line break, and the bill field is then appended after
    // a space, which gives the space at the start of the last line.
    EXPECT_EQ(text, QStringLiteral("小王发来信息\n名称:机油\n移动电话:13900000001\n 单据编号:XS-001"));
    EXPECT_EQ(messages, QStringList{QStringLiteral("发送短信成功！")});
    ASSERT_EQ(gw.requests.size(), 1);
    // The message goes to the partner's phone 13800000077 and not to the number in the grid's
    // current row.
    EXPECT_TRUE(gw.requests[0].body.contains("&mobile=13800000077&"));
}

// Sends one message to an employee on record and one to an employee marked as deleted. The second
// is refused, so the number of stored messages stays at 1 after both rounds, while the window
// closes and run returns true in either case.
TEST_F(ComposeSmsTest, InternalMessageGoesToTheEmployeesBox)
{
    db->exec(QStringLiteral("INSERT INTO AAAAADG (SelfID, ParentID, LongName) VALUES ('00031', '00000', '李师傅'), "
                            "('00032', '00000', '已删')"));
    db->exec(QStringLiteral("UPDATE AAAAADG SET deleted = 1 WHERE SelfID = '00032'"));
    struct Case {
        QString person, name, expected;
        int stored;
    } cases[] = {
        {QStringLiteral("00031"), QStringLiteral("李师傅"), QStringLiteral("发送成功，消息也成功发送到职员[李师傅]!"), 1},
        {QStringLiteral("00032"), QStringLiteral("已删"), QStringLiteral("发送失败，请检查该职员是否已经删除！"), 1},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(run([&] { return ShowSmsSend(nullptr, nullptr, QString()); },
                        [&](TfrmEditSMSSendSmall& w) {
                            // A click is needed here, since the window reacts to clicked and
                            // setChecked would not store the chosen mode.
                            w.rbInternal->click();
                            // Sets the ID directly in place of the employee picker. The send goes
                            // by this ID; the name in the edit is used for the notice.
                            w.PersonID = c.person;
                            w.edtPerson->setText(c.name);
                            w.mMessage->setPlainText(QStringLiteral("下午来取车"));
                            w.btnSend->click();
                        }));
        EXPECT_EQ(messages, QStringList{c.expected});
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAACGE")).toInt(), c.stored);
    }
    // Reads the single stored row as one string: the recipient's ID, the heading and the text.
    EXPECT_EQ(scalar(QStringLiteral("SELECT ToPersonID || '|' || Label_1 || '|' || TEXT_1 FROM AAAACGE")).toString(),
              QStringLiteral("00031|消息内容|下午来取车"));
    EXPECT_TRUE(gw.requests.isEmpty());
    // The mode chosen is kept for the window: the next one opens on internal messages.
    bool internal = false;
    // There is no grid to take a caption from, so these windows share the empty template prefix
    // and thus the same stored mode.
    run([&] { return ShowSmsSend(nullptr, nullptr, QString()); },
        [&](TfrmEditSMSSendSmall& w) {
            internal = w.rbInternal->isChecked() && !w.edtMovePhone->isVisibleTo(&w);
            w.reject();
        });
    EXPECT_TRUE(internal);
}

} // namespace
