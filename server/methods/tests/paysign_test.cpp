// The gateway secrets stay on the server: the parameter load and client SQL never show them,
// only an operator who takes payments gets a signature, and what the server signs verifies
// with the merchant's key on the gateway's side.
#include "gateway/AliSign.h"
#include "gateway/GatewaySign.h"
#include "gateway/WebPublic.h"
#include "server/methods/tests/MethodsFixture.h"
#include "server/schema/Schema.h"
#include "server/store/Password.h"

#include <openssl/evp.h>
#include <openssl/pem.h>

using methodtest::rightsText;
using namespace ycb::pay;

namespace {

// Operators made by addOperator share this password. The table gets its hash, while login is given
// the plain text.
const QString kPassword = QStringLiteral("pw");
const QString kCashier = QStringLiteral("00011"); // enters receipts (171)
const QString kPayer = QStringLiteral("00012");   // enters payments (172)
const QString kClerk = QStringLiteral("00013");   // neither

// Fixture for the signing methods: a running server, an administrator's connection, three
// operators with different rights, and two RSA key pairs, one playing the merchant and one the
// gateway. The key pairs live for the whole suite, while the server and the stored parameters are
// set up anew for each test.
class PaySignTest : public methodtest::SessionTest {
protected:
    // The order counts: the server must run before anyone can log in or be added, and the PEM
    // texts must exist before they are saved as parameters.
    void SetUp() override
    {
        // A fatal assertion inside a helper leaves that helper alone, so the wrapper is what stops
        // SetUp here when the server did not start.
        ASSERT_NO_FATAL_FAILURE(startServer(QStringLiteral("TovraQX0701")));
        admin = login(QStringLiteral("00000"), QString());
        addOperator(kCashier, {{171, 2}});
        addOperator(kPayer, {{172, 2}});
        // The clerk holds right 171 too, but with 1 where the cashier has 2. A refusal of the
        // clerk therefore shows that the number beside the right counts, not just its presence.
        addOperator(kClerk, {{171, 1}, {115, 2}});
        // The merchant's text is the private half, which the server signs with. The gateway's is
        // the public half of the other pair, which the server checks answers with.
        pem = pemOf(key, false);
        gatewayPublic = pemOf(gatewayKey, true);
        // The private key is saved under a lower-case name, yet the AliPay signature must still
        // verify, so the lookup may not depend on case. For KanLin just the key of mode 1 is
        // stored; UnsetSecretsAndMalformedFields relies on mode 0 having none.
        const QList<QPair<QString, QString>> params{
            {QStringLiteral("PAY_WeiXinAppID"), QStringLiteral("wx0001")},
            {QStringLiteral("PAY_WeiXinKeyID"), QStringLiteral("merchant-key")},
            {QStringLiteral("PAY_KanLinAppKey1"), QStringLiteral("kl-key-1")},
            {QStringLiteral("PAY_QingKaSignKey"), QStringLiteral("654321")},
            {QStringLiteral("PAY_QingKaUserSecret"), QStringLiteral("fedcba")},
            {QStringLiteral("pay_alibaprivatekey"), pem},
            {QStringLiteral("PAY_AliBaPublicKey"), gatewayPublic},
            {QStringLiteral("HTTP_SMS_URL"), QStringLiteral("http://sms.example/api")},
            {QStringLiteral("HTTP_SMS_PWD"), QStringLiteral("sms-pass")},
        };
        // Saving goes through method 1214 and not through SQL, so the server itself decides which
        // names land in SRV_Secret and which in the ordinary parameter table.
        for (const auto& [name, value] : params)
            ASSERT_EQ(code(call(*admin, 1214, {name, value, QString(), 0})), 0) << name.toStdString();
    }
    // The merchant's and the gateway's key pairs, made once: a 2048-bit key takes a tenth of a
    // second or more to make, and no test changes one.
    static void SetUpTestSuite()
    {
        key = EVP_RSA_gen(2048);
        gatewayKey = EVP_RSA_gen(2048);
    }
    // Runs once after the suite's last test. EVP_PKEY_free accepts null, so a failed key
    // generation does no harm here.
    static void TearDownTestSuite()
    {
        EVP_PKEY_free(key);
        EVP_PKEY_free(gatewayKey);
        key = gatewayKey = nullptr;
    }

    // Gives a key as PEM text by writing it into a memory BIO. The private half is written without
    // a cipher or passphrase, so the server can read the text as it stands.
    static QString pemOf(EVP_PKEY* k, bool publicHalf)
    {
        BIO* bio = BIO_new(BIO_s_mem());
        if (publicHalf)
            PEM_write_bio_PUBKEY(bio, k);
        else
            PEM_write_bio_PrivateKey(bio, k, nullptr, nullptr, 0, nullptr, nullptr);
        char* data = nullptr;
        // The pointer leads into the BIO's own buffer, which BIO_free releases; the text has to be
        // copied into the QString first.
        const long n = BIO_get_mem_data(bio, &data);
        const QString text = QString::fromLatin1(data, n);
        BIO_free(bio);
        return text;
    }

    // The gateway's signature of an answer's text in GBK, Base64.
    static QString gatewaySigns(const QString& text, EVP_PKEY* signer)
    {
        // The signer is a parameter so that the same helper can make a well-formed signature with
        // the wrong key, as the case of the merchant's own key needs.
        return QString::fromLatin1(RsaSha256SignPem(GbkBytes(text), pemOf(signer, false).toLatin1(), nullptr).toBase64());
    }

    // Writes the operator straight into the table, without the server's methods. Each grant is a
    // right's number with its value, packed into one text by rightsText.
    void addOperator(const QString& id, const QList<QPair<int, int>>& grants)
    {
        // Limit is an SQL keyword, so the column name has to stay in double quotes.
        store::Stmt ins(db->handle(), QStringLiteral("INSERT INTO AAAAACV(PersonID, PassWord, \"Limit\") VALUES(?, ?, ?)"));
        ins.bindAll({id, store::hashPassword(kPassword), rightsText(grants)});
        ins.step();
        ASSERT_TRUE(ins.error().isEmpty()) << ins.error().toStdString();
    }

    // Sends the fields as two parallel lists, in the order they were set, so a name and its value
    // share an index. The empty string at position 4 is where the tests read the signature from
    // the reply.
    static wire::Reply sign(wire::Channel& ch, const char* gateway, int mode, const TPayParams& p)
    {
        QVariantList names, values;
        for (int i = 0; i < p.Count(); ++i) {
            names << p.NameAt(i);
            values << p.ValueAt(i);
        }
        return named(ch, QStringLiteral("SrvPaySign"),
                     {QString::fromLatin1(gateway), mode, QVariant(names), QVariant(values), QString(), 0});
    }

    // Every text a client can see of the parameters: the login load and a plain SQL read.
    QStringList visibleParams(wire::Channel& ch)
    {
        QStringList out;
        // Both calls are made before the loop body first runs, because the braced list is built as
        // a whole. The two result sets are then told apart by their provider names.
        for (const wire::Reply& r : {call(ch, 1091, {QString(), QStringLiteral("00001"), QStringLiteral("[AAAAAFH]"), 0}),
                                     call(ch, 1223, {QStringLiteral("SELECT SubName, SubValue FROM AAAAAFH"), 0})}) {
            EXPECT_GE(code(r), 0);
            wire::Request pull;
            pull.kind = wire::Request::Kind::Pull;
            // The reply's argument count shows which call it belongs to: four arguments were sent
            // with 1091, two with 1223.
            pull.provider = r.args.size() == 4 ? QStringLiteral("BasicProvider") : QStringLiteral("QueryProvider2");
            const wire::Reply p = ch.call(pull);
            if (!p.packet)
                continue;
            // The cells of both columns go into one flat list, so a later contains() compares
            // against whole cells, names and values alike.
            for (const QVariantList& row : p.packet->rows)
                for (const QVariant& v : row)
                    out << v.toString();
        }
        return out;
    }

    // Shared by the suite's tests and filled by SetUpTestSuite; a static inline member needs no
    // definition outside the class.
    static inline EVP_PKEY* key = nullptr;
    static inline EVP_PKEY* gatewayKey = nullptr;
    QString pem, gatewayPublic;
};

TEST_F(PaySignTest, ParameterLoadHoldsNoSecret)
{
    for (const QString& user : {kClerk, QStringLiteral("00000")}) {
        SCOPED_TRACE(user.toStdString());
        // On the second pass the administrator's connection is moved out of the fixture and ends
        // with that pass. Nothing after the loop may use admin, which is why the last check reads
        // the database directly.
        auto ch = user == kClerk ? login(kClerk, kPassword) : std::move(admin);
        const QStringList seen = visibleParams(*ch);
        // An ordinary name and value must be there; otherwise an empty list would pass the checks
        // for absent secrets below.
        EXPECT_TRUE(seen.contains(QStringLiteral("PAY_WeiXinAppID")));
        EXPECT_TRUE(seen.contains(QStringLiteral("http://sms.example/api")));
        // Compared without regard to case, since SetUp saved one of the secrets under a lower-case
        // name.
        for (const QString& name : SecretParamNames())
            EXPECT_FALSE(seen.contains(name, Qt::CaseInsensitive)) << name.toStdString();
        for (const QString& value : {QStringLiteral("merchant-key"), QStringLiteral("654321"), pem, QStringLiteral("sms-pass")})
            EXPECT_FALSE(seen.contains(value)) << value.toStdString();
        // Read back by name, the secret is as unknown as a parameter that does not exist.
        EXPECT_EQ(call(*ch, 1063, {QStringLiteral("PAY_WeiXinKeyID"), QStringLiteral("?")}).args.value(1).toString(),
                  QStringLiteral("?"));
        // Nor can client SQL read, change or rename the table behind them.
        for (const char* sql : {"SELECT Value FROM SRV_Secret", "SELECT * FROM SRV_Secret WHERE Name = 'HTTP_SMS_PWD'",
                                "UPDATE SRV_Secret SET Value = 'x'", "DELETE FROM SRV_Secret"})
            EXPECT_EQ(code(call(*ch, 1223, {QString::fromLatin1(sql), 0})), -1) << sql;
        // The load by table name is another way to the table beside SQL, and has to turn it down
        // as well.
        EXPECT_EQ(code(call(*ch, 1091, {QString(), QStringLiteral("00001"), QStringLiteral("SRV_Secret"), 0})), -1);
    }
    // Read past the client's methods: the secret is still stored with its old value, so the UPDATE
    // and DELETE tried above did nothing.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Value FROM SRV_Secret WHERE Name = 'PAY_WeiXinKeyID'")).toString(),
              QStringLiteral("merchant-key"));
}

// One request is sent by three operators, so a different outcome can come from their rights alone.
TEST_F(PaySignTest, OnlyOperatorsWhoTakePaymentsGetSignatures)
{
    TPayParams p;
    p.Set(QStringLiteral("appid"), QStringLiteral("wx0001"));
    p.Set(QStringLiteral("total_fee"), QStringLiteral("1999"));
    auto clerk = login(kClerk, kPassword);
    const wire::Reply refused = sign(*clerk, kSignWeiXin, 0, p);
    // The error's opening word is checked so that a failure for another reason, such as a bad
    // argument, does not pass for a refusal.
    EXPECT_TRUE(refused.error.startsWith(QStringLiteral("refused"))) << refused.error.toStdString();
    // Nor may the clerk set a secret.
    EXPECT_FALSE(call(*clerk, 1214, {QStringLiteral("PAY_WeiXinKeyID"), QStringLiteral("mine"), QString(), 0}).error.isEmpty());
    // An error alone would not prove that nothing was written, so the stored value is compared
    // too.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Value FROM SRV_Secret WHERE Name = 'PAY_WeiXinKeyID'")).toString(),
              QStringLiteral("merchant-key"));
    // Either right is enough: the cashier has 171 and no 172, the payer the reverse.
    for (const QString& user : {kCashier, kPayer}) {
        auto ch = login(user, kPassword);
        EXPECT_EQ(code(sign(*ch, kSignWeiXin, 0, p)), 0) << user.toStdString();
    }
}

// Three gateways are compared with the signature the library makes here from the same fields and
// the stored secret. For AliPay the signature is checked with the key instead.
TEST_F(PaySignTest, SignaturesVerifyWithTheMerchantsKeys)
{
    auto ch = login(kCashier, kPassword);
    TPayParams p;
    // The fields are set out of order, out_trade_no before appid, so a signer that did not sort
    // them would fail. The Chinese body makes the encoding matter too: its three characters are
    // six bytes in GBK and nine in UTF-8.
    p.Set(QStringLiteral("out_trade_no"), QStringLiteral("XS-001"));
    p.Set(QStringLiteral("appid"), QStringLiteral("wx0001"));
    p.Set(QStringLiteral("body"), QStringLiteral("销售单"));
    struct Case {
        const char* gateway;
        int mode;
        QString expected; // empty: checked below
    } cases[] = {
        {kSignWeiXin, 0, WeChatSign(p, QStringLiteral("merchant-key"))},
        {kSignKanLin, 1, KanLinSign(p, QStringLiteral("kl-key-1"))},
        {kSignQingKa, 0, QingKaSign(p, QStringLiteral("654321"))},
        {kSignAliPay, 0, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gateway);
        const wire::Reply r = sign(*ch, c.gateway, c.mode, p);
        ASSERT_EQ(code(r), 0);
        const QString s = r.args.value(4).toString();
        if (!c.expected.isEmpty()) {
            EXPECT_EQ(s, c.expected);
            continue;
        }
        // The gateway verifies over the sorted fields' GBK text with the public half of the key.
        TPayParams sorted = p;
        // Sorting must come before BuildSignString, since the verification needs byte for byte the
        // text that was signed.
        sorted.Sort(TPayParams::Order::Plain);
        const QByteArray text = GbkBytes(BuildSignString(sorted));
        const QByteArray sig = QByteArray::fromBase64(s.toLatin1());
        EVP_MD_CTX* ctx = EVP_MD_CTX_new();
        EVP_DigestVerifyInit(ctx, nullptr, EVP_sha256(), nullptr, key);
        // OpenSSL answers 1 for a match, 0 for a mismatch and possibly a negative number for an
        // error, so the result is compared with 1 and not just taken as true.
        EXPECT_EQ(EVP_DigestVerify(ctx, reinterpret_cast<const unsigned char*>(sig.constData()), size_t(sig.size()),
                                   reinterpret_cast<const unsigned char*>(text.constData()), size_t(text.size())),
                  1);
        // The check above is an EXPECT, so this line is reached even after a mismatch. The key
        // belongs to the suite and is not freed here.
        EVP_MD_CTX_free(ctx);
    }
    // This signature takes its own secret, PAY_QingKaUserSecret, and not the PAY_QingKaSignKey of
    // the case above. The two fields are looked up by name and passed to the signer separately.
    TPayParams user;
    user.Set(QStringLiteral("timestamp"), QStringLiteral("1765790000"));
    user.Set(QStringLiteral("randStr"), QStringLiteral("abcdefghijklmnop"));
    const wire::Reply u = sign(*ch, kSignQingKaUser, 0, user);
    EXPECT_EQ(u.args.value(4).toString(), QingKaUserSign(QStringLiteral("1765790000"), QStringLiteral("fedcba"),
                                                        QStringLiteral("abcdefghijklmnop")));
}

TEST_F(PaySignTest, UnsetSecretsAndMalformedFields)
{
    auto ch = login(kCashier, kPassword);
    TPayParams p;
    p.Set(QStringLiteral("a"), QStringLiteral("1"));
    // A field called key must make the whole request fail, so a caller cannot bring a key of his
    // own into the signed text.
    TPayParams withKey = p;
    withKey.Set(QStringLiteral("key"), QStringLiteral("guess"));
    // The results keep two causes apart: -2 is a valid request whose secret is not stored, -1 a
    // request that is itself wrong.
    struct Case {
        const char* name;
        const char* gateway;
        int mode;
        TPayParams fields;
        qint64 result;
    } cases[] = {
        {"KanLin mode without its key", kSignKanLin, 0, p, -2},
        {"unknown gateway", "Other", 0, p, -1},
        {"mode out of range", kSignKanLin, 3, p, -1},
        {"a key among the fields", kSignWeiXin, 0, withKey, -1},
        {"no fields", kSignWeiXin, 0, TPayParams(), -1},
    };
    for (const Case& c : cases) {
        const wire::Reply r = sign(*ch, c.gateway, c.mode, c.fields);
        EXPECT_EQ(code(r), c.result) << c.name;
        // A failed request must also leave the signature's place empty, not just return a negative
        // code.
        EXPECT_TRUE(r.args.value(4).toString().isEmpty()) << c.name;
    }
}

TEST_F(PaySignTest, AlipayAnswersAreCheckedWithTheGatewaysPublicKey)
{
    // The signature covers this exact text in GBK, including the Chinese character, so one changed
    // digit, 10000 to 10001, must make it invalid.
    const QString answer = QStringLiteral(R"({"code":"10000","msg":"Success","buyer_logon_id":"张**"})");
    const QString good = gatewaySigns(answer, gatewayKey);
    // The same key with its PEM header, footer and line breaks taken out, leaving one run of
    // Base64. The server has to accept both forms.
    QString bare = gatewayPublic;
    bare.remove(QStringLiteral("-----BEGIN PUBLIC KEY-----")).remove(QStringLiteral("-----END PUBLIC KEY-----"));
    bare.remove(QLatin1Char('\n'));
    // A signature that does not match, is empty or cannot be decoded gives -3, and so does a
    // stored key that cannot be read. The code -2 is left for no stored key at all.
    struct Case {
        const char* name;
        QString publicKey; // empty: as set up
        QString text, sign;
        qint64 result;
    } cases[] = {
        {"signed by the gateway", {}, answer, good, 0},
        {"the key as the platform's bare text", bare, answer, good, 0},
        {"an altered answer", {}, QString(answer).replace(QStringLiteral("10000"), QStringLiteral("10001")), good, -3},
        {"signed with the merchant's own key", {}, answer, gatewaySigns(answer, key), -3},
        {"no signature", {}, answer, QString(), -3},
        {"signature not Base64", {}, answer, QStringLiteral("@@@"), -3},
        {"unreadable public key", QStringLiteral("not a key"), answer, good, -3},
    };
    auto ch = login(kCashier, kPassword);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The key is saved again for each case, or the bare or unreadable key of one case would
        // carry over into the next. The cashier's open connection must see the change without a
        // new login.
        ASSERT_EQ(code(call(*admin, 1214, {QStringLiteral("PAY_AliBaPublicKey"),
                                           c.publicKey.isEmpty() ? gatewayPublic : c.publicKey, QString(), 0})),
                  0);
        EXPECT_EQ(code(named(*ch, QStringLiteral("SrvPayVerify"), {QString::fromLatin1(kSignAliPay), c.text, c.sign, 0})),
                  c.result);
    }
    EXPECT_EQ(code(named(*ch, QStringLiteral("SrvPayVerify"), {QStringLiteral("WeiXin"), answer, good, 0})), -1);

    // Without the public key no answer could be trusted: nothing is signed, so nothing is charged.
    ASSERT_EQ(code(call(*admin, 1214, {QStringLiteral("PAY_AliBaPublicKey"), QString(), QString(), 0})), 0);
    // Saving an empty value counts as having no key, so a correctly signed answer now gives -2 and
    // not -3.
    EXPECT_EQ(code(named(*ch, QStringLiteral("SrvPayVerify"), {QString::fromLatin1(kSignAliPay), answer, good, 0})), -2);
    TPayParams p;
    p.Set(QStringLiteral("app_id"), QStringLiteral("2016"));
    // The merchant's private key is still stored; signing stops just because the answer could not
    // be checked afterwards.
    EXPECT_EQ(code(sign(*ch, kSignAliPay, 0, p)), -2);

    auto clerk = login(kClerk, kPassword);
    // Checking an answer needs a payment right as well, although it hands out no signature.
    const wire::Reply refused = named(*clerk, QStringLiteral("SrvPayVerify"), {QString::fromLatin1(kSignAliPay), answer, good, 0});
    EXPECT_FALSE(refused.error.isEmpty());
}

TEST_F(PaySignTest, NoRequestHoldingTheSmsPasswordIsHandedOut)
{
    // The server sends SMS itself; the request it once built for a workstation is gone, and the
    // settings dialog's request is the SMS platform window's (the administrator's) and answers
    // the gateway's reply only.
    auto ch = login(kClerk, kPassword);
    const wire::Reply r = named(*ch, QStringLiteral("SrvSmsSendRequest"),
                                {QStringLiteral("139"), QStringLiteral("到货"), QString(), QByteArray(), 0});
    EXPECT_FALSE(r.error.isEmpty());
    const wire::Reply typed = named(*ch, QStringLiteral("SrvSmsGatewayRequest"),
                                    {2, QStringLiteral("http://127.0.0.1:9/steal"), QString(), QString(), QString(), QString(), QString(),
                                     QString(), QString(), QString(), 0});
    EXPECT_FALSE(typed.error.isEmpty());
    // The administrator passes the check of rights that stopped the clerk, so this call gets as
    // far as comparing the address.
    const wire::Reply other = named(*admin, QStringLiteral("SrvSmsGatewayRequest"),
                                    {2, QStringLiteral("http://127.0.0.1:9/steal"), QString(), QString(), QString(), QString(), QString(),
                                     QString(), QString(), QString(), 0});
    EXPECT_EQ(code(other), -3) << "the saved password goes only to the saved gateway";
    // Each value is looked at both as text and as bytes, because a request could be carried in
    // either form.
    for (const wire::Reply* reply : {&r, &typed, &other})
        for (const QVariant& v : reply->args)
            EXPECT_FALSE(v.toString().contains(QStringLiteral("sms-pass")) || v.toByteArray().contains("sms-pass"));
}

TEST_F(PaySignTest, UpgradeMovesSecretsOutOfTheParameters)
{
    // An account set from before the secrets had their own table, its keys among the parameters.
    ASSERT_TRUE(db->exec(QStringLiteral("DROP TABLE SRV_Secret")));
    // With the version set back to 8 the upgrade sees step 9 as still to do; dropping the table
    // alone would not make it run.
    ASSERT_TRUE(db->exec(QStringLiteral("PRAGMA user_version = 8")));
    // The WeiXin key goes in under a lower-case name and must be found under PAY_WeiXinKeyID
    // afterwards. The conflict clause overwrites names the set already has.
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO AAAAAFH(SubName, SubValue) VALUES('pay_weixinkeyid', 'old-key'), "
                                        "('HTTP_SMS_PWD', 'old-pass'), ('PAY_WeiXinAppID', 'wx0002') "
                                        "ON CONFLICT(SubName) DO UPDATE SET SubValue = excluded.SubValue")));
    // Only the step that moves the keys: the later steps already stand in this file.
    QString error;
    ASSERT_TRUE(schema::applyMigrations(*db, schema::migrations(), 9, &error)) << error.toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT Value FROM SRV_Secret WHERE Name = 'PAY_WeiXinKeyID'")).toString(),
              QStringLiteral("old-key"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT Value FROM SRV_Secret WHERE Name = 'HTTP_SMS_PWD'")).toString(),
              QStringLiteral("old-pass"));
    // Copying is not enough: the old rows must be gone, or the parameter load would still send
    // them to clients.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAAFH WHERE SubName IN ('PAY_WeiXinKeyID', 'HTTP_SMS_PWD')")).toInt(), 0);
    // An ordinary parameter stays where it was, so the step moves by name and does not empty the
    // table.
    EXPECT_EQ(scalar(QStringLiteral("SELECT SubValue FROM AAAAAFH WHERE SubName = 'PAY_WeiXinAppID'")).toString(),
              QStringLiteral("wx0002"));
}

} // namespace
