// The four payment dialogs against a fake gateway on loopback, with the merchants' keys on an
// in-process server that signs: the gateway checks each request's signature with the merchant's
// key (or the public half of the RSA key), and each dialog must report paid only on the
// gateway's success; a refusal, a time-out or an unreadable reply is a message and nothing paid.
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/Settings.h"
#include "online/pay/PaySignCalls.h"
#include "gateway/GatewaySign.h"
#include "gateway/WebPublic.h"
#include "online/pay/tests/FakeGateway.h"
#include "online/pay/uEditAliBaPay.h"
#include "online/pay/uEditKanLinPay.h"
#include "online/pay/uEditQingKaPay.h"
#include "online/pay/uEditWeiXinPay.h"
#include "server/store/Password.h"
#include "tests/support/InProcessLogin.h"

#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QStringDecoder>
#include <QtCore/QStringEncoder>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

#include <openssl/evp.h>
#include <openssl/pem.h>

using namespace ycb::pay;
using paytest::FakeAnswer;
using paytest::FakeGateway;
using paytest::FakeRequest;

namespace {

// Only a fragment of the time-out message, because the checks look for it with contains(); the
// wording around it may change without breaking them. The time-out rows of all four gateways rely
// on it.
const QString kTimeoutText = QStringLiteral("规定时间");

// Shared base of the four gateways' fixtures. gtest builds a fresh object for each test, so each
// one gets its own gateway port, temporary home and login. A test sets gw.handler, opens a dialog
// through run(), then reads `messages`, gw.requests and the values the Show... function gave back.
class PayClientsTest : public testsupport::InProcessLogin {
protected:
    void SetUp() override
    {
        // The old value has to be read before the next line overwrites it, as TearDown puts it
        // back. The switch comes before the login, so the login already runs with the temporary
        // home.
        saved = qgetenv("YCB_HOME");
        qputenv("YCB_HOME", home.path().toUtf8());
        // A fatal assertion inside a helper only leaves that helper. The macro makes SetUp stop
        // here too, so nothing below runs without a login.
        ASSERT_NO_FATAL_FAILURE(startAndLogin(QStringLiteral("TovraQX0801"), QStringLiteral("支付")));
        // Drops what the login or an earlier test left in the cache.
        // NoGatewayConfiguredPaysNothing depends on this: after this call the time-out is the one
        // parameter put in.
        ClearSysParamCache();
        // Kept small because each row without an answer really waits this time-out out.
        param(QStringLiteral("PAY_HttpTimeout"), QStringLiteral("1"));
    }
    void TearDown() override
    {
        // The client is stopped while YCB_HOME still points to the temporary directory; the
        // variable is restored last.
        stopClient();
        ClearSysParamCache();
        // qgetenv gives an empty array both for an unset and for an empty variable. In either case
        // YCB_HOME falls back to YCB_TEST_HOME and is not left on a directory about to be deleted.
        if (saved.isEmpty())
            qputenv("YCB_HOME", qgetenv("YCB_TEST_HOME"));
        else
            qputenv("YCB_HOME", saved);
    }

    // A secret goes to the server (as the administrator sets it), any other parameter into the
    // workstation's cache as the login load would bring it.
    void param(const QString& name, const QString& value)
    {
        // The last value of the server's reply is the result code, and 0 means stored. ASSERT_EQ
        // needs a function returning void and leaves only param(), so the calling SetUp would go
        // on after a failure here.
        if (IsSecretParam(name))
            ASSERT_EQ(CallServer(1214, {name, value, QString(), 0}).last().toInt(), 0);
        else
            SetSysParamEntry(nextParam++, name, value);
    }

    // Runs `show` with `act` answering the payment dialog of type T; message boxes are recorded.
    template <class T>
    void run(const std::function<void()>& show, const std::function<void(T&)>& act)
    {
        // The hook runs while `show` blocks in the dialog. The lambda may name `dialogs` inside
        // its own initialiser because it is called later, once the object exists. With T = QDialog
        // the first branch takes every dialog.
        ScopedModalHook dialogs([&](QDialog& d) {
            if (auto* t = qobject_cast<T*>(&d)) {
                act(*t);
                // Gives a dialog that closes itself after a success up to 200 ms to do so. One
                // that stays open after a failure costs the full 200 ms and is then left to the
                // hook's caller.
                QTest::qWaitFor([&] { return !t->isVisible(); }, 200);
            } else if (dialogs.previous()) {
                // A dialog of another type goes to the hook installed before this one. The refund
                // tests use this: their outer hook types the reason while this one handles the
                // payment dialog.
                dialogs.previous()(d);
            } else {
                // No hook wanted the dialog, so its title is kept. The list is not cleared between
                // runs, so a single check after a loop covers all its cases.
                unexpected << d.windowTitle();
            }
        });
        // Has to be in place before `show`, which may open message boxes at once, and has to be
        // read before it goes out of scope. `messages` is replaced on each run, so a case sees its
        // own texts and not those of the case before.
        ScopedMessageAnswers answers(messageAnswers);
        show();
        messages = answers.texts();
    }

    // Searches the message boxes of the latest run() for a part of the text. Without any message
    // the result is false.
    bool shown(const QString& part) const
    {
        for (const QString& m : messages)
            if (m.contains(part))
                return true;
        return false;
    }

    // The directory is removed together with the fixture object, which happens after TearDown has
    // moved YCB_HOME elsewhere.
    QTemporaryDir home;
    QByteArray saved;
    int nextParam = 0;
    // Lives in the test's own thread, so it answers while an event loop runs, for example the one
    // the client spins while it waits for the reply.
    FakeGateway gw;
    QStringList messages, unexpected, messageAnswers;
};

// Status 200 with a body sent exactly as given and no signature added. It returns the optional
// type the handler needs, so it fits both a case table and a handler's return.
std::optional<FakeAnswer> json(const QByteArray& body)
{
    return FakeAnswer{200, body, "application/json"};
}

// ---------------------------------------------------------------- Alipay

class AliPayTest : public PayClientsTest {
protected:
    // The base SetUp comes first, because param() sends secrets to the server and needs the login.
    // The merchant's private key and the gateway's public key come from different pairs: the first
    // signs the requests, the second checks the answers.
    void SetUp() override
    {
        PayClientsTest::SetUp();
        BIO* bio = BIO_new(BIO_s_mem());
        PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr);
        char* data = nullptr;
        // `data` points into the memory the BIO owns and is not a copy. The QString therefore has
        // to be built before BIO_free.
        const long n = BIO_get_mem_data(bio, &data);
        const QString pem = QString::fromLatin1(data, n);
        BIO_free(bio);
        param(QStringLiteral("PAY_AliBaPrivateKey"), pem);
        param(QStringLiteral("PAY_AliBaAppID"), QStringLiteral("2016000000000001"));
        // The port is chosen by the system when the fake gateway starts listening, so the address
        // can be written only now, for each test anew.
        param(QStringLiteral("PAY_AliBaGateway"), gw.url(QStringLiteral("/gateway.do")));
        BIO* pub = BIO_new(BIO_s_mem());
        // Writes the public half alone. Were it taken from `key`, the answers signed with
        // gatewayKey would be refused and those forged with `key` accepted.
        PEM_write_bio_PUBKEY(pub, gatewayKey);
        char* pubData = nullptr;
        const long pubSize = BIO_get_mem_data(pub, &pubData);
        param(QStringLiteral("PAY_AliBaPublicKey"), QString::fromLatin1(pubData, pubSize));
        BIO_free(pub);
    }
    // The merchant's key pair and the gateway's own, whose public half checks the answers: made
    // once, as a 2048-bit key takes a tenth of a second or more to make and no test changes one.
    static void SetUpTestSuite()
    {
        key = EVP_RSA_gen(2048);
        gatewayKey = EVP_RSA_gen(2048);
    }
    static void TearDownTestSuite()
    {
        EVP_PKEY_free(key);
        EVP_PKEY_free(gatewayKey);
        // The pointers are static and outlive the suite, so they must not keep pointing at freed
        // keys.
        key = gatewayKey = nullptr;
    }

    // An answer as the gateway sends it; `signer` other than the gateway's key forges it.
    std::optional<FakeAnswer> signedAnswer(const QString& member, const QString& content, EVP_PKEY* signer = nullptr)
    {
        // A null signer means the gateway's own key. Passing `key`, the merchant's pair, gives an
        // answer that is well formed and correctly signed, but by the wrong party.
        return FakeAnswer{200, paytest::aliPaySigned(member, content, signer ? signer : gatewayKey),
                          "application/json;charset=GBK"};
    }
    static inline EVP_PKEY* key = nullptr;
    static inline EVP_PKEY* gatewayKey = nullptr;

    // The signature over the other fields, as the gateway checks it.
    bool signatureValid(const FakeRequest& r)
    {
        const auto fields = paytest::formFields(r.body);
        // "sign" has to be the last field, since the loop below takes everything before the last
        // one as the signed text. An empty body gives one field with an empty name and fails here.
        if (fields.isEmpty() || fields.last().first != "sign")
            return false;
        QByteArray text;
        for (int i = 0; i + 1 < fields.size(); ++i)
            text += (i ? "&" : "") + fields[i].first + '=' + fields[i].second;
        const QByteArray sig = QByteArray::fromBase64(fields.last().second);
        EVP_MD_CTX* ctx = EVP_MD_CTX_new();
        // `key` holds the whole pair; verifying uses its public half, as the real gateway would
        // with the key the merchant registered.
        EVP_DigestVerifyInit(ctx, nullptr, EVP_sha256(), nullptr, key);
        const int ok = EVP_DigestVerify(ctx, reinterpret_cast<const unsigned char*>(sig.constData()), size_t(sig.size()),
                                        reinterpret_cast<const unsigned char*>(text.constData()), size_t(text.size()));
        EVP_MD_CTX_free(ctx);
        // EVP_DigestVerify gives 1 for a match, 0 for a mismatch and possibly a negative value for
        // an error, so a plain test for non-zero would let errors through.
        return ok == 1;
    }

    // The first field of that name, decoded from GBK. A field that was not sent gives an empty
    // string, so a comparison with an expected text fails instead of crashing.
    static QString field(const FakeRequest& r, const QByteArray& name)
    {
        for (const auto& [n, v] : paytest::formFields(r.body))
            if (n == name)
                return QStringDecoder("GBK").decode(v);
        return {};
    }
};

TEST_F(AliPayTest, GatewayAnswersDecideThePayment)
{
    // `status` is the text left in the dialog, `message` a part of a message box; an empty
    // `message` is not checked. In the row with another text's signature, value(9) is the Base64
    // signature: splitting {"alipay_trade_pay_response":{"code":"40004"},"sign":"..."} at the
    // quotes puts the member name at 1, "code" at 3, "40004" at 5, "sign" at 7 and the signature
    // at 9. The refused row is unsigned and still shows the gateway's own reason: it is the claim
    // of a payment that needs the signature.
    struct Case {
        const char* name;
        std::optional<FakeAnswer> answer;
        bool paid;
        QString status, message;
    } cases[] = {
        {"paid", signedAnswer(QStringLiteral("alipay_trade_pay_response"), QStringLiteral(R"({"code":"10000","msg":"Success"})")),
         true, QStringLiteral("订单支付成功"), QStringLiteral("订单支付成功")},
        {"paid, under a stranger's key", signedAnswer(QStringLiteral("alipay_trade_pay_response"),
                                                      QStringLiteral(R"({"code":"10000","msg":"Success"})"), key),
         false, BadReplySignText(), BadReplySignText()},
        {"paid, unsigned", json(R"({"alipay_trade_pay_response":{"code":"10000","msg":"Success"}})"), false,
         BadReplySignText(), BadReplySignText()},
        {"paid, signature of another text",
         json(QByteArray(R"({"alipay_trade_pay_response":{"code":"10000","msg":"Success"},"sign":")")
              + signedAnswer(QStringLiteral("alipay_trade_pay_response"), QStringLiteral(R"({"code":"40004"})"))
                    ->body.split('"').value(9)
              + "\"}"),
         false, BadReplySignText(), BadReplySignText()},
        {"refused",
         FakeAnswer{200, QStringEncoder("GBK").encode(QStringLiteral(R"({"alipay_trade_pay_response":{"code":"40004","sub_msg":"支付码无效"}})")),
                    "application/json;charset=GBK"},
         false,
         QStringLiteral("支付码无效"), QString()},
        {"malformed", FakeAnswer{200, "<html>busy</html>", "text/html"}, false, QStringLiteral("正在支付中...."),
         QStringLiteral("无法识别")},
        {"server error", FakeAnswer{502, "", "text/plain"}, false, QStringLiteral("正在支付中...."),
         QStringLiteral("HTTP 502")},
        {"another method's answer", json(R"({"alipay_trade_query_response":{"code":"10000"}})"), false,
         QStringLiteral("正在支付中...."), QStringLiteral("无法识别")},
        {"timeout", std::nullopt, false, QStringLiteral("正在支付中...."), kTimeoutText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the count of one request below would include the requests of the earlier
        // rows.
        gw.requests.clear();
        bool signedOk = false;
        // Captures locals of this iteration by reference, so the handler is set again for each
        // row. The signature is checked here, but the answer is sent whatever the result;
        // `signedOk` is judged after the dialog has ended.
        gw.handler = [&](const FakeRequest& r) {
            signedOk = signatureValid(r);
            return c.answer;
        };
        // Three decimals on purpose: 12.345 has to become 12.34 both in the text sent to the
        // gateway and in the amount handed back to the caller, so that the two agree.
        double amount = 12.345;
        bool paid = false;
        QString status;
        run<TfrmEditAliBaPay>([&] { paid = ShowAliBaPay(QStringLiteral("XS-001"), amount); },
                              [&](TfrmEditAliBaPay& d) {
                                  EXPECT_FALSE(d.edtOrdNum->isEnabled());
                                  d.edtAuthCode->setText(QStringLiteral("281234567890"));
                                  d.btnPay->click();
                                  // Can be read straight after click(), because the click handler
                                  // returns once the exchange has ended, in the time-out row as
                                  // well.
                                  status = d.lbl_status->toPlainText();
                                  // Whatever the outcome, the cashier has to be able to try again
                                  // or to close the dialog. A path that returned early without
                                  // restoring the two would lock the till.
                                  EXPECT_TRUE(d.btnPay->isEnabled());
                                  EXPECT_TRUE(d.Closeable);
                              });
        EXPECT_EQ(paid, c.paid);
        EXPECT_EQ(status, c.status);
        if (!c.message.isEmpty())
            EXPECT_TRUE(shown(c.message)) << messages.join(QLatin1Char('|')).toStdString();
        // One request for each click, in the failing rows too. An automatic second try after a
        // time-out would show here, and it could charge a payment the gateway had already taken.
        // Being fatal, the check also protects the access to requests[0].
        ASSERT_EQ(gw.requests.size(), 1);
        EXPECT_TRUE(signedOk);
        const FakeRequest& r = gw.requests[0];
        EXPECT_EQ(r.path, "/gateway.do");
        EXPECT_EQ(field(r, "method"), QStringLiteral("alipay.trade.pay"));
        const QString biz = field(r, "biz_content");
        EXPECT_TRUE(biz.startsWith(QStringLiteral("{\"out_trade_no\":\"XS-001\""))) << biz.toStdString();
        EXPECT_TRUE(biz.contains(QStringLiteral("\"total_amount\":\"12.34\""))) << biz.toStdString();
        EXPECT_TRUE(biz.contains(QStringLiteral("\"subject\":\"零售单\"")));
        // The amount is compared just for a paid row; after a failure this test makes no demand on
        // it.
        if (c.paid)
            EXPECT_DOUBLE_EQ(amount, 12.34);
    }
    EXPECT_TRUE(unexpected.isEmpty());
}

// The typed amount may go down but not above the bill: 10.01 against 10 is stopped in the dialog,
// before anything is signed or sent. `paid` starts as true, so the false at the end has to come
// from ShowAliBaPay.
TEST_F(AliPayTest, AmountAboveTheBillIsRefusedBeforeSending)
{
    double amount = 10;
    bool paid = true;
    run<TfrmEditAliBaPay>([&] { paid = ShowAliBaPay(QStringLiteral("XS-002"), amount); },
                          [](TfrmEditAliBaPay& d) {
                              d.edtTotalFee->setText(QStringLiteral("10.01"));
                              d.btnPay->click();
                          });
    EXPECT_FALSE(paid);
    EXPECT_TRUE(shown(QStringLiteral("支付金额大于单据总额！")));
    EXPECT_TRUE(gw.requests.isEmpty());
}

TEST_F(AliPayTest, LoweredAmountIsWhatTheCallerBooks)
{
    gw.handler = [this](const FakeRequest&) {
        return signedAnswer(QStringLiteral("alipay_trade_pay_response"), QStringLiteral(R"({"code":"10000"})"));
    };
    double amount = 50;
    bool paid = false;
    run<TfrmEditAliBaPay>([&] { paid = ShowAliBaPay(QStringLiteral("XS-003"), amount); },
                          [](TfrmEditAliBaPay& d) {
                              d.edtTotalFee->setText(QStringLiteral("30.5"));
                              d.btnPay->click();
                          });
    EXPECT_TRUE(paid);
    EXPECT_DOUBLE_EQ(amount, 30.5);
    ASSERT_EQ(gw.requests.size(), 1);
    // The amount travels as JSON text without padding zeros, "30.5" and not "30.50".
    EXPECT_TRUE(field(gw.requests[0], "biz_content").contains(QStringLiteral("\"total_amount\":\"30.5\"")));
}

// Each entry point has to refuse by itself, before creating its dialog. The first two report that
// with false, the other two with -1.
TEST_F(PayClientsTest, NoGatewayConfiguredPaysNothing)
{
    // Only the time-out parameter is set: every gateway lacks its address and credentials.
    double amount = 50, paid = 0;
    QString number, transaction, card;
    int mode = 0;
    // With QDialog as the type, any dialog these calls open lands in the callback, which turns it
    // into a failure.
    run<QDialog>(
        [&] {
            EXPECT_FALSE(ShowAliBaPay(QStringLiteral("B1"), amount));
            EXPECT_FALSE(ShowWeiXinPay(QStringLiteral("B1"), paid, 50));
            EXPECT_EQ(ShowKanLinPay(QStringLiteral("B1"), false, amount, 50, number, transaction, mode), -1);
            EXPECT_EQ(ShowQingKaPay(QStringLiteral("B1"), false, amount, 50, card), -1);
        },
        [](QDialog&) { ADD_FAILURE() << "no payment dialog may open"; });
    // One message from each of the four calls; a call that failed silently would leave the count
    // short.
    EXPECT_EQ(messages.size(), 4);
    for (const QString& m : messages)
        EXPECT_TRUE(m.contains(QStringLiteral("未设置支付网关"))) << m.toStdString();
    EXPECT_TRUE(gw.requests.isEmpty());
}

// ---------------------------------------------------------------- WeChat Pay

class WeiXinPayTest : public PayClientsTest {
protected:
    // The key set here has to stay equal to the one written out in signatureValid() and in the
    // default of xml(), or the requests and answers no longer verify. The address has no path: the
    // client adds /pay/micropay or /pay/orderquery.
    void SetUp() override
    {
        PayClientsTest::SetUp();
        param(QStringLiteral("PAY_WeiXinAppID"), QStringLiteral("wx0001"));
        param(QStringLiteral("PAY_WeiXinMchID"), QStringLiteral("1900000109"));
        param(QStringLiteral("PAY_WeiXinKeyID"), QStringLiteral("merchant-key-for-tests"));
        param(QStringLiteral("PAY_WeiXinApiUrl"), gw.url());
    }

    // The gateway's check: MD5 over the sorted fields but sign, with the merchant key appended.
    static bool signatureValid(const FakeRequest& r)
    {
        // Requests and replies share the same flat XML form, so the reply parser serves to read a
        // request as well. A body it cannot read counts as unsigned.
        QHash<QString, QString> v;
        if (!ParseWeChatReply(QString::fromUtf8(r.body), v))
            return false;
        QStringList names = v.keys();
        names.removeAll(QStringLiteral("sign"));
        std::sort(names.begin(), names.end());
        QStringList pairs;
        for (const QString& n : names)
            pairs << n + QLatin1Char('=') + v.value(n);
        // Appended after the sorting and not sorted in with the fields: b=2 and a=1 give
        // "a=1&b=2&key=merchant-key-for-tests". A request without a sign element yields an empty
        // string, which cannot equal an MD5 text.
        pairs << QStringLiteral("key=merchant-key-for-tests");
        return v.value(QStringLiteral("sign")) == Md5Hex(pairs.join(QLatin1Char('&')));
    }

    // The helper puts return_code SUCCESS in front of `inner` and signs both. Another `key` gives
    // a forged answer that differs from a good one in nothing but its signature.
    static QByteArray xml(const QString& inner, const QString& key = QStringLiteral("merchant-key-for-tests"))
    {
        return paytest::weChatSigned(inner, key);
    }
    // The same envelope as xml() without the sign element, so a row using it fails for that reason
    // alone.
    static QByteArray unsignedXml(const QString& inner)
    {
        return (QStringLiteral("<xml><return_code><![CDATA[SUCCESS]]></return_code>") + inner + QStringLiteral("</xml>")).toUtf8();
    }
};

TEST_F(WeiXinPayTest, MicropayAndPolling)
{
    const QByteArray paid = xml(QStringLiteral("<result_code>SUCCESS</result_code>"));
    const QByteArray userPaying =
        xml(QStringLiteral("<result_code>FAIL</result_code><err_code>USERPAYING</err_code><err_code_des>需要用户输入支付密码</err_code_des>"));
    const QByteArray queryPaying = xml(QStringLiteral("<result_code>SUCCESS</result_code><trade_state>USERPAYING</trade_state>"));
    // The fee is in hundredths: 1999 is the bill of 19.99 used below.
    const QByteArray queryPaid =
        xml(QStringLiteral("<result_code>SUCCESS</result_code><trade_state>SUCCESS</trade_state><total_fee>1999</total_fee>"));
    const QByteArray queryClosed = xml(QStringLiteral("<result_code>SUCCESS</result_code><trade_state>CLOSED</trade_state>"));
    // `queries` holds the answers to the status queries in order, and an empty one means the
    // gateway stays silent. Its length is also the number of queries expected. An empty `status`
    // is not checked. In the row with the altered amount the fee is replaced after signing, so the
    // reply still reads SUCCESS but its signature no longer fits.
    struct Case {
        const char* name;
        std::optional<FakeAnswer> micropay;
        QList<QByteArray> queries;
        bool paid;
        QString status, message;
    } cases[] = {
        {"paid at once", FakeAnswer{200, paid, "text/xml"}, {}, true, QStringLiteral("支付成功"), QStringLiteral("订单支付成功")},
        {"confirmed on the second query", FakeAnswer{200, userPaying, "text/xml"}, {queryPaying, queryPaid}, true,
         QStringLiteral("支付成功"), QStringLiteral("订单支付成功")},
        {"three queries then give up", FakeAnswer{200, userPaying, "text/xml"}, {queryPaying, queryPaying, queryPaying},
         false, QStringLiteral("支付失败: 订单支付状态查询超时"), QStringLiteral("支付失败")},
        {"paid at once under another key", FakeAnswer{200, xml(QStringLiteral("<result_code>SUCCESS</result_code>"),
                                                                QStringLiteral("not-the-merchant-key")), "text/xml"},
         {}, false, QStringLiteral("支付失败 :") + BadReplySignText(), BadReplySignText()},
        {"paid at once unsigned", FakeAnswer{200, unsignedXml(QStringLiteral("<result_code>SUCCESS</result_code>")), "text/xml"},
         {}, false, QStringLiteral("支付失败 :") + BadReplySignText(), BadReplySignText()},
        {"confirmed by a query with an altered amount", FakeAnswer{200, userPaying, "text/xml"},
         {QByteArray(queryPaid).replace("<total_fee>1999</total_fee>", "<total_fee>1</total_fee>")}, false,
         QStringLiteral("支付失败 :") + BadReplySignText(), BadReplySignText()},
        {"query timed out while polling", FakeAnswer{200, userPaying, "text/xml"}, {QByteArray()}, false,
         QStringLiteral("订单支付状态查询中...."), kTimeoutText},
        {"closed while polling", FakeAnswer{200, userPaying, "text/xml"}, {queryClosed}, false,
         QStringLiteral("订单支付状态查询中...."), QStringLiteral("已关闭")},
        {"refused", FakeAnswer{200, xml(QStringLiteral("<result_code>FAIL</result_code><err_code>AUTHCODEEXPIRE</err_code>"
                                                       "<err_code_des>付款码已过期</err_code_des>")), "text/xml"},
         {}, false, QStringLiteral("支付失败 : 付款码已过期"), QStringLiteral("付款码已过期")},
        {"gateway down", FakeAnswer{200, "<xml><return_code>FAIL</return_code><return_msg>签名错误</return_msg></xml>", "text/xml"},
         {}, false, QStringLiteral("支付失败 :签名错误"), QStringLiteral("签名错误")},
        {"malformed", FakeAnswer{200, "not xml at all", "text/plain"}, {}, false,
         QStringLiteral("支付失败 :解析的数据有异常！"), QStringLiteral("解析的数据有异常！")},
        {"timeout", std::nullopt, {}, false, QString(), kTimeoutText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gw.requests.clear();
        int queries = 0;
        bool allSigned = true;
        gw.handler = [&](const FakeRequest& r) -> std::optional<FakeAnswer> {
            // Gathers the result over the payment and every query; once false it stays false, so a
            // later good signature cannot hide an earlier bad one.
            allSigned = allSigned && signatureValid(r);
            if (r.path == "/pay/micropay")
                return c.micropay;
            // value() gives an empty array past the end of the list. A query too many therefore
            // gets no answer and also raises the count compared below.
            const QByteArray answer = c.queries.value(queries++);
            if (answer.isEmpty())
                return std::nullopt; // no answer: the query runs into its time-out
            return FakeAnswer{200, answer, "text/xml"};
        };
        double amount = 0;
        bool ok = false;
        QString status;
        run<TfrmEditWeiXinPay>([&] { ok = ShowWeiXinPay(QStringLiteral("XS-009"), amount, 19.99); },
                               [&](TfrmEditWeiXinPay& d) {
                                   // Shortens the pause between two status queries and has to be
                                   // set before the click that may start the timer.
                                   d.TmrGet->setInterval(5);
                                   d.edtAuthCode->setText(QStringLiteral("134567890123456789"));
                                   d.btnPay->click();
                                   // Polling goes on after click() has returned, and the timer
                                   // stops once the outcome is known. In the rows without polling
                                   // it is not running, so the wait ends at once; 3000 ms is the
                                   // limit if it never stops.
                                   QTest::qWaitFor([&] { return !d.TmrGet->isActive(); }, 3000);
                                   status = d.lbl_status->toPlainText();
                               });
        EXPECT_EQ(ok, c.paid);
        if (!c.status.isEmpty())
            EXPECT_EQ(status, c.status);
        EXPECT_TRUE(shown(c.message)) << messages.join(QLatin1Char('|')).toStdString();
        // An exact count: the dialog has to stop at the first final answer, and after three
        // answers of USERPAYING it has to give up without a fourth query.
        EXPECT_EQ(queries, c.queries.size());
        EXPECT_TRUE(allSigned);
        ASSERT_FALSE(gw.requests.isEmpty());
        QHash<QString, QString> sent;
        ASSERT_TRUE(ParseWeChatReply(QString::fromUtf8(gw.requests[0].body), sent));
        // 19.99 * 100 is slightly below 1999 in a double, so cutting off the fraction would send
        // 1998. The check demands a rounded value.
        EXPECT_EQ(sent.value(QStringLiteral("total_fee")), QStringLiteral("1999"));
        // The merchant key is part of the signed text but must not be among the fields sent.
        EXPECT_FALSE(sent.contains(QStringLiteral("key")));
        if (c.paid)
            EXPECT_DOUBLE_EQ(amount, 19.99);
    }
}

TEST_F(WeiXinPayTest, WithoutTheServersSignatureNothingIsSent)
{
    // `arrange` spoils one condition before the dialog opens. The changes add up: the second row
    // runs with the key still deleted and yet expects the message about the missing right, so the
    // server has to check the operator before it looks for the key.
    struct Case {
        const char* name;
        std::function<void()> arrange;
        QString message;
    } cases[] = {
        {"merchant key not set on the server",
         [&] { ASSERT_TRUE(db->exec(QStringLiteral("DELETE FROM SRV_Secret WHERE Name = 'PAY_WeiXinKeyID'"))); },
         QStringLiteral("微信支付未设置支付网关或商户参数，不能支付！")},
        {"operator without the right to take payments",
         [&] {
             // Creates an operator whose rights string is all '0' and logs in as that person. The
             // password is stored hashed because the login checks it against a hash.
             store::Stmt ins(db->handle(), QStringLiteral("INSERT INTO AAAAACV(PersonID, PassWord, \"Limit\") VALUES(?, ?, ?)"));
             ins.bindAll({QStringLiteral("00021"), store::hashPassword(QStringLiteral("pw")), QString(8000, QLatin1Char('0'))});
             ins.step();
             ASSERT_EQ(LoginOperator(QStringLiteral("00021"), QStringLiteral("pw")), 0);
         },
         QStringLiteral("您没有使用此项功能的权限！")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An ASSERT inside the lambda leaves just the lambda; the macro carries the failure into
        // the test body.
        ASSERT_NO_FATAL_FAILURE(c.arrange());
        double amount = 0;
        bool ok = true;
        QString status;
        run<TfrmEditWeiXinPay>([&] { ok = ShowWeiXinPay(QStringLiteral("XS-011"), amount, 5); },
                               [&](TfrmEditWeiXinPay& d) {
                                   d.edtAuthCode->setText(QStringLiteral("134567890123456789"));
                                   d.btnPay->click();
                                   status = d.lbl_status->toPlainText();
                                   EXPECT_TRUE(d.btnPay->isEnabled());
                                   // A failed payment leaves the dialog open for another try, so
                                   // it is closed by hand. The status and the button are read
                                   // first.
                                   d.reject();
                               });
        EXPECT_FALSE(ok);
        EXPECT_EQ(status, QStringLiteral("支付失败 :") + c.message);
        EXPECT_TRUE(shown(c.message)) << messages.join(QLatin1Char('|')).toStdString();
        // The signature is fetched before the request to the gateway is made; without one there is
        // nothing that could be sent.
        EXPECT_TRUE(gw.requests.isEmpty());
    }
}

// The query button asks the gateway about the bill without paying. If the bill turns out to be
// paid already, the dialog shows the fee from the reply, and the cashier's answer decides whether
// that payment is taken over.
TEST_F(WeiXinPayTest, ManualQueryTakesOverAnAmountAlreadyPaid)
{
    gw.handler = [](const FakeRequest& r) -> std::optional<FakeAnswer> {
        EXPECT_EQ(r.path, "/pay/orderquery");
        return FakeAnswer{200, xml(QStringLiteral("<result_code>SUCCESS</result_code><trade_state>SUCCESS</trade_state>"
                                                  "<total_fee>1850</total_fee><transaction_id>42</transaction_id>")),
                          "text/xml"};
    };
    // The same reply is answered both ways. The amount field shows 18.50 in both, while the
    // function returns true just for "myok".
    for (const QString& answer : {QStringLiteral("mycancel"), QStringLiteral("myok")}) {
        SCOPED_TRACE(answer.toStdString());
        messageAnswers = {answer};
        double paid = 0;
        bool ok = false;
        QString fee;
        run<TfrmEditWeiXinPay>([&] { ok = ShowWeiXinPay(QStringLiteral("XS-010"), paid, 19.99); },
                               [&](TfrmEditWeiXinPay& d) {
                                   d.bbQueryBill->click();
                                   fee = d.edtTotalFee->text();
                               });
        // From total_fee 1850, in hundredths. The paid amount replaces the bill's 19.99 in the
        // field, so the two may differ.
        EXPECT_EQ(fee, QStringLiteral("18.50"));
        EXPECT_EQ(ok, answer == QLatin1String("myok"));
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].startsWith(QStringLiteral("该单据已经成功支付 18.50元，不需要重复支付！")));
    }
}

// Needs neither login nor gateway: it calls the parser on a dialog that is not shown, with replies
// given as text.
TEST(WeiXinOrderState, RepliesMapToStates)
{
    // Shows which level of the reply decides. No return_code counts as unreadable, just like
    // garbage. A failed return_code gives FAIL with the gateway's message, a failed result_code
    // gives its err_code, and otherwise trade_state counts. An unknown trade_state such as
    // PAYMENTX becomes PAYERROR, so a new code from the gateway does not pass as a payment.
    struct Case {
        QString reply, state, message;
        bool ok;
    } cases[] = {
        {QStringLiteral("<xml><x>1</x></xml>"), QStringLiteral("XMLERROR"), QStringLiteral("解析的数据有异常！"), false},
        {QStringLiteral("garbage"), QStringLiteral("XMLERROR"), QStringLiteral("解析的数据有异常！"), false},
        {QStringLiteral("<xml><return_code>FAIL</return_code><return_msg>m</return_msg></xml>"), QStringLiteral("FAIL"),
         QStringLiteral("m"), false},
        {QStringLiteral("<xml><return_code>SUCCESS</return_code><result_code>FAIL</result_code><err_code>E</err_code>"
                        "<err_code_des>d</err_code_des></xml>"),
         QStringLiteral("E"), QStringLiteral("d"), false},
        {QStringLiteral("<xml><return_code>SUCCESS</return_code><result_code>SUCCESS</result_code>"
                        "<trade_state><![CDATA[REVOKED]]></trade_state></xml>"),
         QStringLiteral("REVOKED"), QStringLiteral("已撤销"), false},
        {QStringLiteral("<xml><return_code>SUCCESS</return_code><result_code>SUCCESS</result_code>"
                        "<trade_state>PAYMENTX</trade_state></xml>"),
         QStringLiteral("PAYERROR"), QStringLiteral("支付失败"), false},
        {QStringLiteral("<xml><return_code>SUCCESS</return_code><result_code>SUCCESS</result_code>"
                        "<trade_state>USERPAYING</trade_state></xml>"),
         QStringLiteral("USERPAYING"), QStringLiteral("用户支付中"), true},
    };
    // One dialog serves all the replies, so each call has to overwrite StateCode and StateMessage;
    // a value left from the previous row would fail the next.
    TfrmEditWeiXinPay d;
    for (const Case& c : cases) {
        // USERPAYING returns true although nothing is paid yet. A caller has to read StateCode and
        // must not take the result for a payment.
        EXPECT_EQ(d.ParseOrderState(c.reply), c.ok) << c.reply.toStdString();
        EXPECT_EQ(d.StateCode, c.state);
        EXPECT_EQ(d.StateMessage, c.message);
    }
}

// ---------------------------------------------------------------- KanLin

class KanLinPayTest : public PayClientsTest {
protected:
    // The address ends in a slash, and the client adds the operation to it; the handlers below
    // tell the calls apart by the endings /Charge, /Query and /Refund. The app key has to match
    // the one in signatureValid() and signedJson().
    void SetUp() override
    {
        PayClientsTest::SetUp();
        param(QStringLiteral("PAY_KanLinUrl0"), gw.url(QStringLiteral("/unipay-service-core/api/v1/")));
        param(QStringLiteral("PAY_KanLinAppID0"), QStringLiteral("1234567890123456789"));
        param(QStringLiteral("PAY_KanLinAppKey0"), QStringLiteral("abcdEFGH12345678"));
    }

    // The service's check: the members but Sign, sorted, the app key appended, MD5 lower-case.
    static bool signatureValid(const FakeRequest& r)
    {
        const QJsonObject o = QJsonDocument::fromJson(r.body).object();
        if (o.contains(QStringLiteral("key")))
            return false; // the key must never travel
        // kanLinSignOf() leaves the Sign member out by itself, so the whole object can be passed.
        // A request without Sign gives an empty text and fails.
        return o.value(QStringLiteral("Sign")).toString() == paytest::kanLinSignOf(o, QStringLiteral("abcdEFGH12345678"));
    }

    static QByteArray signedJson(const QByteArray& body, const QString& key = QStringLiteral("abcdEFGH12345678"))
    {
        return paytest::kanLinSigned(body, key);
    }
};

// The charge is merely accepted at first; the dialog then queries until State is "3". The
// acceptance and the waiting answer are unsigned and still lead to the next query, whereas the
// final confirmation has to carry a valid signature before the payment counts.
TEST_F(KanLinPayTest, ChargeThenPollUntilTheServiceConfirms)
{
    const QByteArray accepted = R"({"ResCode":"3002","ResMsg":"等待用户付款","Args":{"ResNo":"T900"}})";
    const QByteArray waiting = R"({"ResCode":"0","ResMsg":"交易成功","Args":{"ResNo":"T900","State":"1"}})";
    // Its ResNo differs from the T900 of the earlier answers, so the check on `transaction` shows
    // that the number is taken from the confirming answer.
    const QByteArray done = signedJson(R"({"ResCode":"0","ResMsg":"交易成功","Args":{"ResNo":"T901","State":"3"}})");
    const QByteArray unsignedDone = R"({"ResCode":"0","ResMsg":"交易成功","Args":{"ResNo":"T901","State":"3"}})";
    const QByteArray forgedDone =
        signedJson(R"({"ResCode":"0","ResMsg":"交易成功","Args":{"ResNo":"T901","State":"3"}})", QStringLiteral("guessed"));
    // `result` is what ShowKanLinPay returns, 1 for paid and -1 for not paid. An empty `state`
    // marks the time-out row, where the label is searched for the time-out text instead of being
    // compared as a whole.
    struct Case {
        const char* name;
        std::optional<FakeAnswer> charge;
        QList<QByteArray> queries;
        int result;
        QString state;
    } cases[] = {
        {"paid after polling", json(accepted), {waiting, done}, 1, QStringLiteral("支付成功！")},
        {"confirmed unsigned", json(accepted), {unsignedDone}, -1, QStringLiteral("支付状态：") + BadReplySignText()},
        {"confirmed under a guessed key", json(accepted), {waiting, forgedDone}, -1,
         QStringLiteral("支付状态：") + BadReplySignText()},
        {"refused", json(R"({"ResCode":"1001","ResMsg":"余额不足","Args":{}})"), {}, -1, QStringLiteral("支付状态：余额不足")},
        {"malformed", FakeAnswer{200, "oops", "text/plain"}, {}, -1, QStringLiteral("支付状态：")},
        {"no Args", json(R"({"ResCode":"0","ResMsg":"ok"})"), {}, -1, QStringLiteral("支付状态：")},
        {"timeout", std::nullopt, {}, -1, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gw.requests.clear();
        int queries = 0;
        bool allSigned = true;
        QString waitingShown;
        gw.handler = [&](const FakeRequest& r) -> std::optional<FakeAnswer> {
            allSigned = allSigned && signatureValid(r);
            if (r.path.endsWith("/Charge"))
                return c.charge;
            EXPECT_TRUE(r.path.endsWith("/Query"));
            // Past the last answer the service keeps giving it.
            return json(c.queries.value(std::min<qsizetype>(queries++, c.queries.size() - 1)));
        };
        double amount = 0;
        QString number, transaction;
        int mode = 0;
        int result = 0;
        QString state;
        run<TfrmEditKanLinPay>(
            [&] { result = ShowKanLinPay(QStringLiteral("XS-100"), false, amount, 88.5, number, transaction, mode); },
            [&](TfrmEditKanLinPay& d) {
                d.TimeGetState->setInterval(5);
                d.edtAuthCode->setText(QStringLiteral("287654321"));
                d.btnPay->click();
                // `queries` rises when the gateway receives a query, which is before the dialog
                // has handled the answer. This wait therefore ends with the last scripted answer
                // on its way, and the next one gives the dialog 200 ms to act on it. Rows without
                // queries pass through at once.
                QTest::qWaitFor([&] { return !d.isVisible() || queries >= c.queries.size(); }, 3000);
                QTest::qWaitFor([&] { return !d.isVisible(); }, 200);
                state = d.lblPayState->text();
            });
        EXPECT_EQ(result, c.result);
        if (!c.state.isEmpty())
            EXPECT_EQ(state, c.state);
        else
            EXPECT_TRUE(state.contains(kTimeoutText)) << state.toStdString();
        // Checks both directions: the time-out row has to show the message, and no other row may.
        EXPECT_EQ(shown(kTimeoutText), c.state.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(allSigned);
        ASSERT_FALSE(gw.requests.isEmpty());
        const QJsonObject sent = QJsonDocument::fromJson(gw.requests[0].body).object();
        const QJsonObject args = sent.value(QStringLiteral("Args")).toObject();
        // The request number is the bill number with a suffix added by the client, so it is
        // compared by its beginning.
        EXPECT_TRUE(args.value(QStringLiteral("ReqNo")).toString().startsWith(QStringLiteral("XS-100-1")));
        EXPECT_EQ(args.value(QStringLiteral("Amount")).toString(), QStringLiteral("88.5"));
        EXPECT_EQ(sent.value(QStringLiteral("Mode")).toString(), QStringLiteral("28"));
        if (c.result == 1) {
            EXPECT_DOUBLE_EQ(amount, 88.5);
            // The caller gets the full request number and not the bill number. It has to keep it,
            // since a refund names the payment by this number.
            EXPECT_EQ(number, args.value(QStringLiteral("ReqNo")).toString());
            EXPECT_EQ(transaction, QStringLiteral("T901"));
            EXPECT_EQ(mode, 28);
            EXPECT_TRUE(shown(QStringLiteral("支付成功,确定退出！")));
        } else {
            // After a failure the caller's number stays empty, so it cannot store a reference to a
            // payment that was not confirmed.
            EXPECT_TRUE(number.isEmpty());
        }
    }
}

// The number, transaction and mode of the earlier payment are passed in. They are replaced by
// those of the refund when it succeeds, and `result` is then 2 instead of 1.
TEST_F(KanLinPayTest, RefundOfAnEarlierPayment)
{
    const QByteArray refunded = R"({"ResCode":"0","ResMsg":"ok","Args":{"ResNo":"R1"}})";
    // `transaction` is what the dialog holds afterwards. The refused row answers with ResNo R9
    // under a valid signature, and T901 has to stay: the number is taken over on success, not
    // merely from a genuine reply.
    struct Case {
        const char* name;
        QByteArray answer;
        int result;
        QString transaction, message;
    } cases[] = {
        {"refunded", signedJson(refunded), 2, QStringLiteral("R1"), QStringLiteral("退款成功！")},
        {"refunded under a guessed key", signedJson(refunded, QStringLiteral("guessed")), -1, QStringLiteral("T901"),
         QStringLiteral("退款失败：") + BadReplySignText()},
        {"refused", signedJson(R"({"ResCode":"7","ResMsg":"已退款","Args":{"ResNo":"R9"}})"), -1, QStringLiteral("T901"),
         QStringLiteral("退款失败：已退款")},
    };
    // Fills in the dialog that asks for the reason. It is installed before run() and outlives it,
    // because run() passes dialogs of other types on to the previous hook.
    ScopedModalHook input([](QDialog& d) {
        if (auto* e = d.findChild<QLineEdit*>()) {
            e->setText(QStringLiteral("顾客退货"));
            d.accept();
        }
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gw.requests.clear();
        gw.handler = [&](const FakeRequest& r) -> std::optional<FakeAnswer> {
            EXPECT_TRUE(r.path.endsWith("/Refund"));
            EXPECT_TRUE(signatureValid(r));
            return json(c.answer);
        };
        double amount = 0;
        QString number = QStringLiteral("XS-100-123"), transaction = QStringLiteral("T901");
        int mode = 3;
        int result = 0;
        bool payHidden = false;
        QString shownTransaction;
        run<TfrmEditKanLinPay>(
            [&] { result = ShowKanLinPay(QStringLiteral("XS-100"), true, amount, 88.5, number, transaction, mode); },
            [&](TfrmEditKanLinPay& d) {
                // isHidden() tells whether the button itself was hidden, whereas isVisible() would
                // also depend on its parents. A dialog opened for a refund must not offer to
                // charge.
                payHidden = d.btnPay->isHidden();
                EXPECT_EQ(d.edtBillNumber->text(), QStringLiteral("XS-100-123"));
                d.bbBreakPay->click();
                shownTransaction = d.ResNo;
            });
        EXPECT_EQ(result, c.result);
        EXPECT_TRUE(payHidden);
        EXPECT_EQ(shownTransaction, c.transaction);
        if (c.result == 2) {
            EXPECT_EQ(transaction, QStringLiteral("R1"));
            EXPECT_EQ(mode, 3); // 支付宝 chosen from the code passed in
        }
        // Compares the whole list, so a second message box would fail as well as a wrong text.
        EXPECT_EQ(messages, QStringList{c.message});
        ASSERT_EQ(gw.requests.size(), 1);
        const QJsonObject args = QJsonDocument::fromJson(gw.requests[0].body).object().value(QStringLiteral("Args")).toObject();
        // A refund sends the number unchanged, while a charge appends a suffix to the bill number.
        // With a new suffix the service could not find the payment.
        EXPECT_EQ(args.value(QStringLiteral("ReqNo")).toString(), QStringLiteral("XS-100-123"));
        EXPECT_EQ(args.value(QStringLiteral("Reason")).toString(), QStringLiteral("顾客退货"));
    }
}

// ---------------------------------------------------------------- QingKa

class QingKaPayTest : public PayClientsTest {
protected:
    // Two services with separate credentials: the payment address is signed for with
    // PAY_QingKaSignKey, the user centre with PAY_QingKaUserSecret. The sign key has to match the
    // one in signatureValid() and signedJson().
    void SetUp() override
    {
        PayClientsTest::SetUp();
        param(QStringLiteral("PAY_QingKaPayUrl0"), gw.url(QStringLiteral("/qcard_api/")));
        param(QStringLiteral("PAY_QingKaUserUrl0"), gw.url(QStringLiteral("/api/open-api/user-center/code/user-info")));
        param(QStringLiteral("PAY_QingKaAppCode"), QStringLiteral("ab12cd"));
        param(QStringLiteral("PAY_QingKaAppID"), QStringLiteral("A1234567890123456789"));
        param(QStringLiteral("PAY_QingKaSignKey"), QStringLiteral("654321"));
        param(QStringLiteral("PAY_QingKaUserAppKey"), QStringLiteral("0123456789abcdef0123456789abcdef"));
        param(QStringLiteral("PAY_QingKaUserSecret"), QStringLiteral("fedcba9876543210fedcba9876543210"));
    }

    // The service's check: HMAC-SHA256 over the envelope but signValue, lower-case hex, Base64.
    static bool signatureValid(const FakeRequest& r)
    {
        // take() returns signValue and removes it, so the rest is just what was signed.
        // QJsonObject writes its members sorted by name, so the text does not depend on the order
        // in which they arrived.
        QJsonObject o = QJsonDocument::fromJson(r.body).object();
        const QString sign = o.take(QStringLiteral("signValue")).toString();
        const QString text = QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
        // The hex text is what gets encoded, not the raw digest, so its case matters: upper-case
        // hex would give a different Base64 text.
        return !sign.isEmpty() && sign == Base64Text(HmacSha256Hex(text, QStringLiteral("654321")).toLower());
    }

    static std::optional<FakeAnswer> signedJson(const QByteArray& body, const QString& key = QStringLiteral("654321"))
    {
        return json(paytest::qingKaSigned(body, key));
    }
};

// QingKa decides in one exchange, without polling. The refused row is unsigned and shows the
// service's code and message joined, "1002卡余额不足"; a success without a valid signature is not
// accepted. The malformed row is valid JSON, but an array where an object is needed.
TEST_F(QingKaPayTest, OrdersAndRefusals)
{
    struct Case {
        const char* name;
        std::optional<FakeAnswer> answer;
        int result;
        QString state;
    } cases[] = {
        {"paid", signedJson(R"({"code":"0000","msg":"成功","data":{"balance":12.5,"tradeNo":"Q1"}})"), 1,
         QStringLiteral("支付状态：0000成功")},
        {"paid unsigned", json(R"({"code":"0000","msg":"成功"})"), -1, QStringLiteral("支付状态：") + BadReplySignText()},
        {"paid under a guessed key", signedJson(R"({"code":"0000","msg":"成功"})", QStringLiteral("123456")), -1,
         QStringLiteral("支付状态：") + BadReplySignText()},
        {"refused", json(R"({"code":"1002","msg":"卡余额不足"})"), -1, QStringLiteral("支付状态：1002卡余额不足")},
        {"malformed", FakeAnswer{200, "[1,2]", "application/json"}, -1, QStringLiteral("支付状态：")},
        {"timeout", std::nullopt, -1, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gw.requests.clear();
        bool signedOk = false;
        gw.handler = [&](const FakeRequest& r) {
            signedOk = signatureValid(r);
            return c.answer;
        };
        double amount = 0;
        QString card;
        int result = 0;
        QString state;
        run<TfrmEditQingKaPay>([&] { result = ShowQingKaPay(QStringLiteral("XS-200"), false, amount, 12.5, card); },
                               [&](TfrmEditQingKaPay& d) {
                                   d.edtCardNumber->setText(QStringLiteral("62000001"));
                                   d.btnPay->click();
                                   state = d.lblPayState->text();
                               });
        EXPECT_EQ(result, c.result);
        if (c.state.isEmpty())
            EXPECT_TRUE(state.contains(kTimeoutText)) << state.toStdString();
        else
            EXPECT_EQ(state, c.state);
        EXPECT_EQ(shown(kTimeoutText), c.state.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
        ASSERT_EQ(gw.requests.size(), 1);
        EXPECT_TRUE(signedOk);
        EXPECT_EQ(gw.requests[0].path, "/qcard_api/pay/pay/order");
        const QJsonObject body = QJsonDocument::fromJson(gw.requests[0].body).object().value(QStringLiteral("body")).toObject();
        // 12.5 is sent in hundredths and as a JSON number; the text "1250" would not be equal to
        // QJsonValue(1250).
        EXPECT_EQ(body.value(QStringLiteral("payableAmount")), QJsonValue(1250));
        EXPECT_EQ(body.value(QStringLiteral("cardNumber")).toString(), QStringLiteral("62000001"));
        EXPECT_EQ(body.value(QStringLiteral("businessOrderSn")).toString(), QStringLiteral("XS-200"));
        if (c.result == 1) {
            EXPECT_DOUBLE_EQ(amount, 12.5);
            EXPECT_EQ(card, QStringLiteral("62000001"));
        } else {
            // The card number was typed in, but it reaches the caller just for a confirmed
            // payment.
            EXPECT_TRUE(card.isEmpty());
        }
    }
}

// With CardForm set to 1 the text entered is treated as a code. The user centre turns it into a
// card number first, and the payment is then made with that number.
TEST_F(QingKaPayTest, QrCodeIsResolvedThroughTheUserCenter)
{
    WriteClientIni(QStringLiteral("CardForm"), QStringLiteral("1"), QStringLiteral("QingKaSetup"));
    WriteClientIni(QStringLiteral("TenantCode"), QStringLiteral("T01"), QStringLiteral("QingKaSetup"));
    bool headerSigned = false;
    gw.handler = [&](const FakeRequest& r) -> std::optional<FakeAnswer> {
        if (r.path.startsWith("/api/open-api/user-center")) {
            // The timestamp and the random text change with each call, so the expected signature
            // is computed from the values in the request's own headers. The names are in lower
            // case because FakeGateway stores them that way.
            headerSigned = r.headers.value("sign")
                == QingKaUserSign(QString::fromUtf8(r.headers.value("timestamp")),
                                  QStringLiteral("fedcba9876543210fedcba9876543210"),
                                  QString::fromUtf8(r.headers.value("randstr")))
                           .toUtf8();
            EXPECT_EQ(r.headers.value("appkey"), "0123456789abcdef0123456789abcdef");
            const auto fields = paytest::formFields(r.body);
            // Compared by position, so the order of the form fields is fixed as well: tenantCode
            // first, then code.
            EXPECT_EQ(fields.value(0), qMakePair(QByteArray("tenantCode"), QByteArray("T01")));
            EXPECT_EQ(fields.value(1), qMakePair(QByteArray("code"), QByteArray("QR-XYZ")));
            return json(R"({"code":"200","msg":"ok","data":{"one_card_number":"8888"}})");
        }
        // Any path outside the user centre is the payment and has to carry the signature of the
        // envelope.
        EXPECT_TRUE(signatureValid(r));
        return signedJson(R"({"code":"0000","msg":"成功"})");
    };
    double amount = 0;
    QString card;
    int result = 0;
    run<TfrmEditQingKaPay>([&] { result = ShowQingKaPay(QStringLiteral("XS-201"), false, amount, 3, card); },
                           [](TfrmEditQingKaPay& d) {
                               d.edtCardNumber->setText(QStringLiteral("QR-XYZ"));
                               d.btnPay->click();
                           });
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(headerSigned);
    // The caller gets back the code as it was entered, while the resolved 8888 goes into the
    // payment request.
    EXPECT_EQ(card, QStringLiteral("QR-XYZ"));
    ASSERT_EQ(gw.requests.size(), 2);
    // The lookup is request 0 and the payment request 1, as the payment needs the number the
    // lookup returns.
    const QJsonObject body = QJsonDocument::fromJson(gw.requests[1].body).object().value(QStringLiteral("body")).toObject();
    EXPECT_EQ(body.value(QStringLiteral("payCode")).toString(), QStringLiteral("8888"));
    // payCode takes the place of cardNumber; a body with both would name two sources for the same
    // payment.
    EXPECT_FALSE(body.contains(QStringLiteral("cardNumber")));
}

// A copied bill's refund comes with its sale's card: the dialog shows it and the refund
// hands it back, so the till keeps the card on the returned bill.
TEST_F(QingKaPayTest, ARefundOffersTheCardPassedIn)
{
    gw.handler = [&](const FakeRequest& r) {
        EXPECT_TRUE(r.path.endsWith("refund")) << r.path.toStdString();
        EXPECT_TRUE(signatureValid(r));
        return signedJson(R"({"code":"0000","msg":"成功"})");
    };
    // Supplies the reason for the refund; run() hands the input dialog on to this hook because it
    // is not a TfrmEditQingKaPay.
    ScopedModalHook input([](QDialog& d) {
        if (auto* e = d.findChild<QLineEdit*>()) {
            e->setText(QStringLiteral("顾客退货"));
            d.accept();
        }
    });
    double amount = 0;
    QString card = QStringLiteral("62000009");
    QString offered;
    int result = 0;
    run<TfrmEditQingKaPay>([&] { result = ShowQingKaPay(QStringLiteral("LS-300"), true, amount, 4, card); },
                           [&](TfrmEditQingKaPay& d) {
                               // Read before the click, so it is the number passed in and not
                               // something the refund has put there.
                               offered = d.edtCardNumber->text();
                               d.bbBreakPay->click();
                           });
    EXPECT_EQ(offered, QStringLiteral("62000009"));
    // 2 stands for a refund, as with KanLin; a charge gives 1.
    EXPECT_EQ(result, 2);
    EXPECT_EQ(card, QStringLiteral("62000009"));
    EXPECT_DOUBLE_EQ(amount, 4);
    ASSERT_EQ(gw.requests.size(), 1);
    const QJsonObject body = QJsonDocument::fromJson(gw.requests[0].body).object().value(QStringLiteral("body")).toObject();
    EXPECT_EQ(body.value(QStringLiteral("businessOrderSn")).toString(), QStringLiteral("LS-300"));
}

// Calls the functions that build and sign the body directly, with a fixed time, so the text can be
// compared character by character. The order matters because the signature is computed over this
// text.
TEST(QingKaBody, EnvelopeOrderAndRefundFields)
{
    TQingKaRequest r;
    r.BusinessOrderSn = QStringLiteral("XS-1");
    // The amount is already in hundredths and held as text, yet it has to appear in the JSON as a
    // bare number, "payableAmount":1250 without quotes.
    r.Amount = QStringLiteral("1250");
    r.SerialNumber = QStringLiteral("D1");
    r.TenantCode = QStringLiteral("T1");
    const QDateTime now(QDate(2026, 12, 15), QTime(9, 30));
    const TPayParams envelope = BuildQingKaEnvelope(QStringLiteral("ab12cd"), QStringLiteral("A1"), QStringLiteral("order"),
                                                    r, QStringLiteral("8888"), now);
    const QString order = QingKaBodyText(envelope, QingKaSign(envelope, QStringLiteral("k")));
    EXPECT_TRUE(order.startsWith(QStringLiteral("{\"appId\":\"A1\",\"body\":{\"appCode\":\"ab12cd\",\"businessOrderSn\":\"XS-1\","
                                                "\"consumeType\":2,\"isOffline\":2,\"orderTime\":\"2026-12-15 09:30:00\","
                                                "\"payCode\":\"8888\",\"payableAmount\":1250,")))
        << order.toStdString();
    // The other members of the envelope come in order of name, and signValue follows after
    // version: it is added once the rest has been signed and is no part of the signed text.
    EXPECT_TRUE(order.contains(QStringLiteral("},\"signType\":\"2\",\"timestamp\":\"2026-12-15 09:30:00\",\"version\":\"1.0\",\"signValue\":")));
    // The signature is a plain "s" here, as this part looks just at the fields of the body. With
    // an empty pay code and no card number in the request, neither field is written, not even as
    // an empty text. The amount moves from payableAmount to refundAmount.
    const QString refund = QingKaBodyText(
        BuildQingKaEnvelope(QStringLiteral("ab12cd"), QStringLiteral("A1"), QStringLiteral("refund"), r, QString(), now),
        QStringLiteral("s"));
    EXPECT_TRUE(refund.contains(QStringLiteral("\"refundAmount\":1250")));
    EXPECT_FALSE(refund.contains(QStringLiteral("payCode")));
    EXPECT_FALSE(refund.contains(QStringLiteral("cardNumber")));
    EXPECT_FALSE(refund.contains(QStringLiteral("payableAmount")));
}

} // namespace
