// The 移动支付 items of the trading bill: each books the paid amount on the payment account of
// its kind and notes the payment number, only when its gateway confirmed the payment; the
// barcode refund works on new, draft and abolished bills only and clears the stored number.
#include "bills/framework/BillPayNumber.h"
#include "bills/trade/tests/TradeFixture.h"
#include "core/login/Settings.h"
#include "core/lookup/OutsideLibraries.h"
#include "core/server/Calls.h"
#include "online/pay/tests/FakeGateway.h"
#include "online/pay/uEditAliBaPay.h"
#include "online/pay/uEditKanLinPay.h"
#include "online/pay/uEditQingKaPay.h"
#include "online/pay/uEditWeiXinPay.h"
#include "gateway/GatewaySign.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <openssl/evp.h>
#include <openssl/pem.h>

using namespace tradetest;
using namespace ycb::pay;
using paytest::FakeAnswer;
using paytest::FakeGateway;
using paytest::FakeRequest;

namespace {

constexpr int kFirstParam = 185; // cache entries the login leaves free

// Returns a fresh 2048-bit RSA private key as unencrypted PEM text. The key object is freed before
// the return, so the text is its only surviving copy.
QString newKeyPem()
{
    EVP_PKEY* key = EVP_RSA_gen(2048);
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr);
    char* data = nullptr;
    // The memory BIO hands out a pointer into its own buffer, without a terminating zero. The
    // length n is therefore needed, and the text must be copied into the QString before BIO_free.
    const long n = BIO_get_mem_data(bio, &data);
    const QString pem = QString::fromLatin1(data, int(n));
    BIO_free(bio);
    EVP_PKEY_free(key);
    return pem;
}

// Fixture for the payment items. Google Test builds a new object for each test, so gw, params and
// messages start fresh, while the parameter entries and the barcode library are set through global
// functions and have to be reset in TearDown.
class SellBuyOnlinePayTest : public TradeFixture {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(startTrade(QStringLiteral("TovraQX0045"))); }
    void TearDown() override
    {
        // Blanks the whole range up to the end of the cache, not just the entries counted in
        // params, so no gateway setting reaches the next test.
        for (int i = kFirstParam; i < kSysParamCacheSize; ++i)
            SetSysParamEntry(i, QString(), QString());
        ycb::SetBarcodePayLibrary(nullptr);
        // Still null in tests that never call configureGateways.
        if (gatewayKey)
            EVP_PKEY_free(gatewayKey);
        TradeFixture::TearDown();
    }

    // The signing keys go to the server, which signs; the workstation never holds them.
    void param(const QString& name, const QString& value)
    {
        // Secret names go to the server through call 1214, whose last reply value is 0 on success.
        // Other names take the next free cache entry, so params counts only those.
        if (IsSecretParam(name))
            ASSERT_EQ(CallServer(1214, {name, value, QString(), 0}).last().toInt(), 0);
        else
            SetSysParamEntry(kFirstParam + params++, name, value);
    }

    // Points all four gateways at the one FakeGateway, where the path of a request tells them
    // apart. The paths set here and the branches of a test's handler must be changed together.
    void configureGateways()
    {
        param(QStringLiteral("PAY_HttpTimeout"), QStringLiteral("2"));
        param(QStringLiteral("PAY_AliBaAppID"), QStringLiteral("2016000000000001"));
        param(QStringLiteral("PAY_AliBaGateway"), gw.url(QStringLiteral("/gateway.do")));
        param(QStringLiteral("PAY_AliBaPrivateKey"), newKeyPem());
        // This is the gateway's own key pair, separate from the private key stored just above. Its
        // public half becomes a parameter for checking answers, and its private half stays in the
        // fixture so that the handler can sign them.
        gatewayKey = EVP_RSA_gen(2048);
        BIO* pub = BIO_new(BIO_s_mem());
        PEM_write_bio_PUBKEY(pub, gatewayKey);
        char* data = nullptr;
        const long n = BIO_get_mem_data(pub, &data);
        // Copies the text out of the BIO's buffer, so it has to come before BIO_free.
        param(QStringLiteral("PAY_AliBaPublicKey"), QString::fromLatin1(data, int(n)));
        BIO_free(pub);
        param(QStringLiteral("PAY_WeiXinAppID"), QStringLiteral("wx1"));
        param(QStringLiteral("PAY_WeiXinMchID"), QStringLiteral("m1"));
        param(QStringLiteral("PAY_WeiXinKeyID"), QStringLiteral("k1"));
        param(QStringLiteral("PAY_WeiXinApiUrl"), gw.url());
        param(QStringLiteral("PAY_KanLinUrl0"), gw.url(QStringLiteral("/kl/api/v1/")));
        param(QStringLiteral("PAY_KanLinAppID0"), QStringLiteral("1"));
        param(QStringLiteral("PAY_KanLinAppKey0"), QStringLiteral("k2"));
        param(QStringLiteral("PAY_QingKaPayUrl0"), gw.url(QStringLiteral("/qcard_api/")));
        param(QStringLiteral("PAY_QingKaAppCode"), QStringLiteral("ab12cd"));
        param(QStringLiteral("PAY_QingKaAppID"), QStringLiteral("A1"));
        param(QStringLiteral("PAY_QingKaSignKey"), QStringLiteral("654321"));
        // The last entry written is kFirstParam + params - 1, so the sum may equal the cache size
        // but not exceed it.
        ASSERT_LE(kFirstParam + params, kSysParamCacheSize);
    }

    // A sale of 120 with 20 off: 100 to pay.
    TfrmBillSellBuy* sale()
    {
        // Null when the form did not open, which is why callers assert the result before using it.
        TfrmBillSellBuy* f = open(112);
        if (!f)
            return nullptr;
        // The KanLin payment number is built from this bill number: XS-2026-001 gives the expected
        // XS-2026-001-1.
        f->edtBillNumber->setText(QStringLiteral("XS-2026-001"));
        f->TotalWithTax = 120;
        f->IncomeTotal = 0;
        f->Preferential_Edit->setText(QStringLiteral("20"));
        return f;
    }

    // Runs a menu item with the payment dialogs answered like a cashier: scan, pay, wait.
    void runItem(QAction* item)
    {
        // The hook must be in place before the item is triggered, because a modal dialog keeps
        // trigger() from returning until it is closed. The type of the dialog decides which code
        // is entered.
        ScopedModalHook cashier([&](QDialog& d) {
            if (auto* a = qobject_cast<TfrmEditAliBaPay*>(&d)) {
                a->edtAuthCode->setText(QStringLiteral("2801"));
                a->btnPay->click();
            } else if (auto* w = qobject_cast<TfrmEditWeiXinPay*>(&d)) {
                w->edtAuthCode->setText(QStringLiteral("1301"));
                w->btnPay->click();
            } else if (auto* k = qobject_cast<TfrmEditKanLinPay*>(&d)) {
                // KanLin is charged first and then queried on a timer. An interval of 5 ms lets
                // several queries fit into the wait below.
                k->TimeGetState->setInterval(5);
                k->edtAuthCode->setText(QStringLiteral("2801"));
                k->btnPay->click();
                // Runs the event loop so that the timer can fire, for at most 500 ms. The result
                // is ignored because a refused payment need not close the dialog; the tests judge
                // by the bill.
                QTest::qWaitFor([k] { return !k->isVisible(); }, 500);
            } else if (auto* q = qobject_cast<TfrmEditQingKaPay*>(&d)) {
                q->edtCardNumber->setText(QStringLiteral("62000001"));
                q->btnPay->click();
            } else if (cashier.previous()) {
                // Dialogs of other kinds go to the hook that was installed before this one, if
                // there was one.
                cashier.previous()(d);
            }
        });
        ScopedMessageAnswers answers;
        item->trigger();
        // Replaces the texts of the previous run, so messages holds only what the latest item
        // showed.
        messages = answers.texts();
    }

    FakeGateway gw;
    // Owned by the fixture: created in configureGateways, freed in TearDown.
    EVP_PKEY* gatewayKey = nullptr;
    // Number of cache entries used so far: the first plain parameter lands in entry 185, the next
    // in 186.
    int params = 0;
    QStringList messages;
};

// What the bill's fields should show after an item has run. A default Booked has only empty
// strings and so stands for "nothing booked".
struct Booked {
    QString account, accountName, money, comment, memoOne, memoTwo, invoiceNo;
};

// Runs the four gateways through the three kinds of answer, twelve cases in all, each on a bill of
// its own.
TEST_F(SellBuyOnlinePayTest, ItemsBookWhatTheGatewayConfirmed)
{
    configureGateways();
    // How each gateway answers: a signed success, a refusal, or a success under a forged
    // signature (a wrong key), which must book nothing either.
    enum class Answer { Paid, Refused, Forged } answer = Answer::Paid;
    // The handler captures answer by reference, so the loop below changes the gateway's behaviour
    // by assigning the variable.
    gw.handler = [&](const FakeRequest& r) -> std::optional<FakeAnswer> {
        const bool refused = answer == Answer::Refused;
        const bool forged = answer == Answer::Forged;
        if (r.path == "/gateway.do") {
            if (refused)
                return FakeAnswer{200, R"({"alipay_trade_pay_response":{"code":"40004","sub_msg":"no"}})"};
            // Only a forged answer gets a key of its own; otherwise stranger is null, gatewayKey
            // signs, and freeing null does nothing. gatewayKey must survive here because later
            // cases sign with it.
            EVP_PKEY* stranger = forged ? EVP_RSA_gen(2048) : nullptr;
            const QByteArray body = paytest::aliPaySigned(QStringLiteral("alipay_trade_pay_response"),
                                                          QStringLiteral(R"({"code":"10000"})"), stranger ? stranger : gatewayKey);
            EVP_PKEY_free(stranger);
            return FakeAnswer{200, body};
        }
        // The refusal carries a valid signature made with k1, so it has to be recognised by its
        // result code. The forged success is signed with another key and differs from the real one
        // only in that.
        if (r.path == "/pay/micropay")
            return FakeAnswer{200, refused ? paytest::weChatSigned(QStringLiteral("<result_code>FAIL</result_code><err_code>X</err_code>"
                                                                                  "<err_code_des>no</err_code_des>"),
                                                                   QStringLiteral("k1"))
                                           : paytest::weChatSigned(QStringLiteral("<result_code>SUCCESS</result_code>"),
                                                                   forged ? QStringLiteral("guess") : QStringLiteral("k1")),
                              "text/xml"};
        // A forged KanLin case still gets a plain success here; its wrong signature comes with the
        // query that follows.
        if (r.path.endsWith("/Charge"))
            return FakeAnswer{200, refused ? R"({"ResCode":"9","ResMsg":"no","Args":{}})"
                                           : R"({"ResCode":"0","ResMsg":"ok","Args":{"ResNo":"T1"}})"};
        // The query reports T77 while the charge reported T1. The expected invoice number is T77,
        // so the bill must take it from the query.
        if (r.path.endsWith("/Query"))
            return FakeAnswer{200, paytest::kanLinSigned(R"({"ResCode":"0","ResMsg":"ok","Args":{"ResNo":"T77","State":"3"}})",
                                                         forged ? QStringLiteral("guess") : QStringLiteral("k2"))};
        if (r.path == "/qcard_api/pay/pay/order")
            return FakeAnswer{200, refused ? QByteArray(R"({"code":"1","msg":"no"})")
                                           : paytest::qingKaSigned(R"({"code":"0000","msg":"ok"})",
                                                                   forged ? QStringLiteral("111111") : QStringLiteral("654321"))};
        // A request to any other path gets a 404, so a wrongly built address cannot pass as a
        // payment.
        return FakeAnswer{404, ""};
    };
    struct Case {
        const char* name;
        // A pointer to member, so one table serves every newly opened form: f->*c.item picks the
        // action, and the pointer is also compared to spot the QingKa and KanLin cases.
        QAction* TfrmBillSellBuy::*item;
        Answer answer;
        Booked expected; // memoOne: a prefix of the expected text
    } cases[] = {
        {"Alipay", &TfrmBillSellBuy::tbALiBaPay, Answer::Paid,
         {QStringLiteral("000010000400501"), QStringLiteral("支付宝"), QStringLiteral("100"), QString(), QString(), QString(), QString()}},
        {"WeChat Pay", &TfrmBillSellBuy::tbWeiXinPay, Answer::Paid,
         {QStringLiteral("000010000400502"), QStringLiteral("微信支付"), QStringLiteral("100"), QString(), QString(), QString(), QString()}},
        {"KanLin", &TfrmBillSellBuy::tbKanLinPay, Answer::Paid,
         {QStringLiteral("000010000400506"), QStringLiteral("聚合支付"), QStringLiteral("100"),
          QStringLiteral("支付单号：XS-2026-001-1"), QStringLiteral("XS-2026-001-1"), QString(), QStringLiteral("T77")}},
        {"QingKa", &TfrmBillSellBuy::tbQinKaPay, Answer::Paid,
         {QStringLiteral("000010000400507"), QStringLiteral("轻卡支付"), QStringLiteral("100"),
          QStringLiteral("支付单号：M1 青卡卡号：62000001"), QStringLiteral("M1"), QStringLiteral("62000001"), QString()}},
        {"Alipay refused", &TfrmBillSellBuy::tbALiBaPay, Answer::Refused, {}},
        {"WeChat Pay refused", &TfrmBillSellBuy::tbWeiXinPay, Answer::Refused, {}},
        {"KanLin refused", &TfrmBillSellBuy::tbKanLinPay, Answer::Refused, {}},
        {"QingKa refused", &TfrmBillSellBuy::tbQinKaPay, Answer::Refused, {QString(), QString(), QString(), QString(), QStringLiteral("M1")}},
        {"Alipay forged", &TfrmBillSellBuy::tbALiBaPay, Answer::Forged, {}},
        {"WeChat Pay forged", &TfrmBillSellBuy::tbWeiXinPay, Answer::Forged, {}},
        {"KanLin forged", &TfrmBillSellBuy::tbKanLinPay, Answer::Forged, {}},
        {"QingKa forged", &TfrmBillSellBuy::tbQinKaPay, Answer::Forged, {QString(), QString(), QString(), QString(), QStringLiteral("M1")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TfrmBillSellBuy* f = sale();
        ASSERT_TRUE(f);
        // The QingKa payment number is what stands in this field beforehand. That is why M1
        // appears in the expected comment, and why it is still expected after a refused or forged
        // answer.
        if (c.item == &TfrmBillSellBuy::tbQinKaPay)
            f->edt_MemoOne->setText(QStringLiteral("M1"));
        answer = c.answer;
        runItem(f->*c.item);
        EXPECT_EQ(f->AccountID, c.expected.account);
        EXPECT_EQ(f->Account_edit->text(), c.expected.accountName);
        EXPECT_EQ(f->Money_edit->text(), c.expected.money);
        // The full KanLin number has a part after the prefix that the test does not fix, so only
        // both ends of the comment are compared. It ends with the card label and no card number.
        if (c.item == &TfrmBillSellBuy::tbKanLinPay && c.answer == Answer::Paid) {
            EXPECT_TRUE(f->comment_edit->text().startsWith(c.expected.comment)) << f->comment_edit->text().toStdString();
            EXPECT_TRUE(f->comment_edit->text().endsWith(QStringLiteral(" 青卡卡号：")));
        } else {
            EXPECT_EQ(f->comment_edit->text(), c.expected.comment);
        }
        // Every text starts with an empty prefix, so this check says something only where memoOne
        // is filled: KanLin paid and the three QingKa cases.
        EXPECT_TRUE(f->edt_MemoOne->text().startsWith(c.expected.memoOne)) << f->edt_MemoOne->text().toStdString();
        EXPECT_EQ(f->edt_MemoTwo->text(), c.expected.memoTwo);
        EXPECT_EQ(f->edtInvoiceNo->text(), c.expected.invoiceNo);
        f->BillChanged = false;
        f->close();
    }
}

// The user's whole way: goods received, a sale entered, paid by WeChat at the gateway and posted;
// the sale's money stands on the WeChat account. Under a forged answer the sale is posted unpaid
// and the customer owes it.
TEST_F(SellBuyOnlinePayTest, ASalePaidByWeChatPostsItsMoneyOnTheWeChatAccount)
{
    configureGateways();
    // Captured by reference and set anew for each case, before the payment is run.
    QString signingKey;
    gw.handler = [&](const FakeRequest&) -> std::optional<FakeAnswer> {
        return FakeAnswer{200, paytest::weChatSigned(QStringLiteral("<result_code>SUCCESS</result_code>"), signingKey), "text/xml"};
    };
    const QString weixin = QStringLiteral("000010000400502");
    // Sums everything booked on the account so far, so the expected figures build up from case to
    // case. IFNULL turns the sum over no rows into 0.
    const auto journal = [&](const QString& account) {
        return scalar(QStringLiteral("SELECT IFNULL(SUM(SumTo), 0) FROM AAAAAAN WHERE AccountID = '%1'").arg(account)).toDouble();
    };
    const auto owes = [&] {
        return scalar(QStringLiteral("SELECT IFNULL(ReceiveSumTo, 0) FROM AAAAABY WHERE SelfID = '%1'").arg(customer)).toDouble();
    };
    {
        // Receives 10 pieces first, enough for the two sales of 3 below.
        TfrmBillSellBuy* receipt = open(112);
        ASSERT_TRUE(receipt);
        header(*receipt, QStringLiteral("S01"));
        goodsRow(*receipt, 1, goodsCode(0), QStringLiteral("10"), QStringLiteral("20"));
        ScopedMessageAnswers answers({QStringLiteral("mycancel")});
        receipt->tbSave->trigger();
    }
    // The order of the cases matters because the balances accumulate. The forged sale of 3 at 30
    // leaves 0 on the WeChat account and 90 owed; the signed one then adds 90 to the account, and
    // the debt stays at the 90 of the first sale.
    const struct {
        const char* what;
        QString key;
        double onWeiXin, owed;
    } cases[] = {
        {"forged answer", QStringLiteral("guess"), 0, 90},
        {"signed answer", QStringLiteral("k1"), 90, 90},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        signingKey = c.key;
        TfrmBillSellBuy* f = open(115);
        ASSERT_TRUE(f);
        header(*f, QStringLiteral("C01"));
        goodsRow(*f, 1, goodsCode(0), QStringLiteral("3"), QStringLiteral("30"));
        // Payment comes before saving: the item fills in the bill, and posting then writes the
        // money to the journal.
        runItem(f->tbWeiXinPay);
        ScopedMessageAnswers answers({QStringLiteral("mycancel")});
        f->tbSave->trigger();
        // Both sales are posted whatever the gateway answered, so the count is 1 after the first
        // case and 2 after the second.
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE BillType = 115 AND Draft = 2")).toInt(),
                  &c == &cases[0] ? 1 : 2);
        EXPECT_DOUBLE_EQ(journal(weixin), c.onWeiXin);
        EXPECT_DOUBLE_EQ(owes(), c.owed);
    }
}

// configureGateways is deliberately not called, so every item has to stop with its message before
// any request goes out.
TEST_F(SellBuyOnlinePayTest, NoGatewayConfiguredPaysNothing)
{
    TfrmBillSellBuy* f = sale();
    ASSERT_TRUE(f);
    // The 7 differs from the 100 to pay, so an item that filled in the amount anyway would show.
    f->Money_edit->setText(QStringLiteral("7"));
    for (QAction* item : {f->tbALiBaPay, f->tbWeiXinPay, f->tbKanLinPay, f->tbQinKaPay}) {
        runItem(item);
        // Asserted rather than expected, because the next line reads messages[0].
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].contains(QStringLiteral("未设置支付网关")));
        EXPECT_TRUE(f->AccountID.isEmpty());
        EXPECT_EQ(f->Money_edit->text(), QStringLiteral("7"));
    }
    EXPECT_TRUE(gw.requests.isEmpty());
}

TEST_F(SellBuyOnlinePayTest, BarcodePaymentAndItsRefund)
{
    ycb::SetBarcodePayLibrary(ycb::CreateSimulatedBarcodePayLibrary());
    TfrmBillSellBuy* f = sale();
    ASSERT_TRUE(f);
    runItem(f->tbBstPay);
    // Copied now because the refund empties NetPayNumber, and the later texts are compared with
    // it.
    const QString number = f->NetPayNumber;
    ASSERT_TRUE(number.startsWith(QLatin1Char('W'))) << number.toStdString();
    EXPECT_EQ(f->AccountID, QStringLiteral("000010000400503"));
    EXPECT_EQ(f->Money_edit->text(), QStringLiteral("100"));
    EXPECT_EQ(f->comment_edit->text(), QStringLiteral("支付单号：") + number);
    // Account and amount are locked while the payment stands; the refund must unlock both.
    EXPECT_FALSE(f->Account_edit->isEnabled());
    EXPECT_FALSE(f->Money_edit->isEnabled());

    // The bill stands stored as a draft: the refund clears the number it was saved with.
    db->exec(QStringLiteral("INSERT INTO AAAAABG (BillType, Draft, NetPayNumber, Memo) VALUES (112, 1, '%1', 'x')").arg(number));
    // Ties the open form to the row just inserted, so that the refund finds a stored bill to
    // update.
    f->BillID = int(scalar(QStringLiteral("SELECT MAX(BillID) FROM AAAAABG")).toInt());
    runItem(f->tbBstRefund);
    EXPECT_EQ(f->comment_edit->text(), QStringLiteral("支付已退款，单号:") + number);
    EXPECT_TRUE(f->NetPayNumber.isEmpty());
    EXPECT_TRUE(f->AccountID.isEmpty());
    EXPECT_TRUE(f->Account_edit->text().isEmpty());
    EXPECT_TRUE(f->Money_edit->text().isEmpty());
    EXPECT_TRUE(f->Account_edit->isEnabled());
    EXPECT_TRUE(f->Money_edit->isEnabled());
    // Joins both columns so that one comparison covers them: nothing before the bar means the
    // number is cleared. A NULL in either column would make the whole result NULL and fail the
    // check.
    EXPECT_EQ(scalar(QStringLiteral("SELECT NetPayNumber || '|' || Memo FROM AAAAABG WHERE BillID = %1").arg(f->BillID)).toString(),
              QStringLiteral("|支付已退款，单号:") + number);
}

TEST_F(SellBuyOnlinePayTest, RefundOnAPostedBillInForceIsRefused)
{
    ycb::SetBarcodePayLibrary(ycb::CreateSimulatedBarcodePayLibrary());
    TfrmBillSellBuy* f = sale();
    ASSERT_TRUE(f);
    // The paid state is set by hand, with no payment run, since only the refusal is being tested.
    f->AccountID = QStringLiteral("000010000400503");
    f->NetPayNumber = QStringLiteral("W000000000000000001");
    f->Money_edit->setText(QStringLiteral("100"));
    f->BillID = 7;
    // With a bill id and state D the form counts as posted and not abolished, the one combination
    // that must be refused.
    f->BillState = QLatin1Char('D');
    runItem(f->tbBstRefund);
    // Compares the whole list, so the refusal must be the only message shown.
    EXPECT_EQ(messages, QStringList{QStringLiteral("只有新开单据和草稿才能退款，过账单据请红冲后再退款！")});
    EXPECT_EQ(f->NetPayNumber, QStringLiteral("W000000000000000001"));
    EXPECT_EQ(f->AccountID, QStringLiteral("000010000400503"));
}

// Calls ClearBillPayNumber directly: 0 means the number was cleared and the memo replaced, -2 that
// the bill did not qualify.
TEST_F(SellBuyOnlinePayTest, StoredPayNumberIsClearedOnlyOnDraftsAndAbolishedBills)
{
    struct Case {
        int draft;
        const char* abolish;
        int result;
        // Number and memo joined by a bar: "|退款" is a cleared row, "W1|old" an untouched one.
        const char* stored;
    } cases[] = {
        {1, "F", 0, "|退款"},
        {2, "T", 0, "|退款"},
        {2, "F", -2, "W1|old"},
    };
    for (const Case& c : cases) {
        db->exec(QStringLiteral("INSERT INTO AAAAABG (BillType, Draft, Abolish, NetPayNumber, Memo) VALUES (112, %1, '%2', 'W1', 'old')")
                     .arg(c.draft)
                     .arg(QString::fromLatin1(c.abolish)));
        const int id = scalar(QStringLiteral("SELECT MAX(BillID) FROM AAAAABG")).toInt();
        EXPECT_EQ(ClearBillPayNumber(id, 112, QStringLiteral("退款")), c.result) << c.draft << c.abolish;
        // The id exists but belongs to type 112, so the call must fail even for a draft: id and
        // type have to match together.
        EXPECT_EQ(ClearBillPayNumber(id, 111, QStringLiteral("退款")), -2) << "another bill type";
        // Read after both calls, so for the posted bill in force it shows that neither of them
        // changed the row.
        EXPECT_EQ(scalar(QStringLiteral("SELECT NetPayNumber || '|' || Memo FROM AAAAABG WHERE BillID = %1").arg(id)).toString(),
                  QString::fromUtf8(c.stored));
    }
}

} // namespace
