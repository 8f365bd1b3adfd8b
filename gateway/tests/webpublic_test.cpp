// The request helpers the gateways' signatures depend on: a wrong order, a stray empty value or
// a misquoted number changes the signed text and the gateway refuses the payment.
#include "gateway/AliSign.h"
#include "gateway/WebPublic.h"

#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

using namespace ycb::pay;

namespace {

TPayParams params(std::initializer_list<std::pair<const char*, const char*>> entries)
{
    TPayParams p;
    for (const auto& [n, v] : entries)
        p.Set(QString::fromUtf8(n), QString::fromUtf8(v));
    return p;
}

} // namespace

TEST(PayParams, EmptyValueRemovesAndReplacementKeepsPlace)
{
    TPayParams p = params({{"a", "1"}, {"b", "2"}, {"c", "3"}});
    p.Set(QStringLiteral("a"), QStringLiteral("9"));
    p.Set(QStringLiteral("b"), QString());
    EXPECT_EQ(BuildSignString(p), QStringLiteral("a=9&c=3"));
    EXPECT_EQ(BuildJsonText(p), QStringLiteral(R"({"a":"9","c":"3"})"));
    EXPECT_EQ(BuildWeChatXml(p), QStringLiteral("<xml> <a>9</a><c>3</c></xml>"));
}

TEST(PayParams, EmptyListForms)
{
    TPayParams p;
    EXPECT_EQ(BuildSignString(p), QString());
    EXPECT_EQ(BuildJsonText(p), QStringLiteral("{}"));
    EXPECT_EQ(BuildWeChatXml(p), QStringLiteral("<xml> </xml>"));
}

TEST(PayParams, SortOrdersAndEntriesSetAfterTheSort)
{
    struct Case {
        TPayParams::Order order;
        QString expected;
    } cases[] = {
        {TPayParams::Order::Plain, QStringLiteral("payableAmount=1&payCode=2&Zeta=3&key=k&Sign=s")},
        {TPayParams::Order::Ordinal, QStringLiteral("Zeta=3&payCode=2&payableAmount=1&key=k&Sign=s")},
    };
    for (const Case& c : cases) {
        TPayParams p = params({{"payableAmount", "1"}, {"Zeta", "3"}, {"payCode", "2"}});
        p.Sort(c.order);
        p.Set(QStringLiteral("key"), QStringLiteral("k"));
        p.Set(QStringLiteral("Sign"), QStringLiteral("s"));
        EXPECT_EQ(BuildSignString(p), c.expected);
    }
}

TEST(PayParams, JsonEmbedsObjectsAndBareNumbers)
{
    const TPayParams p = params({{"obj", R"({"x":1})"}, {"num", "$12.5"}, {"raw", "{a"}, {"text", "说\"明\\"}});
    EXPECT_EQ(BuildJsonText(p), QString::fromUtf8(R"({"obj":{"x":1},"num":12.5,"raw":{a,"text":"说\"明\\"})"));
}

TEST(PayParams, WeChatXmlCdataByNameIgnoringCase)
{
    const TPayParams p = params({{"Sign", "S"}, {"BODY", "B"}, {"attach", "A"}, {"attachment", "X"}, {"appid", "1"}});
    EXPECT_EQ(BuildWeChatXml(p), QStringLiteral("<xml> <Sign><![CDATA[S]]></Sign><BODY><![CDATA[B]]></BODY>"
                                                "<attach><![CDATA[A]]></attach><attachment>X</attachment>"
                                                "<appid>1</appid></xml>"));
}

TEST(PayRandom, NonceOfDraws)
{
    struct Case {
        int a, b;
        QString expected;
    } cases[] = {
        {3, 10, QStringLiteral("cdefghi")},
        {0, 35, QStringLiteral("abcdefghijklmnopqrstuvwxyz012345")},
        {34, 34, QStringLiteral("3456789")},
        {2, 2, QStringLiteral("bcdefghijklmnopqrstuvwxyz0123456")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MakeNonceFrom(c.a, c.b), c.expected) << c.a << ' ' << c.b;
    for (int a = 0; a < 36; ++a)
        for (int b = 0; b < 36; ++b) {
            const QString n = MakeNonceFrom(a, b);
            EXPECT_GE(n.size(), 1);
            EXPECT_LE(n.size(), 32);
        }
}

TEST(PayRandom, RandomTextAndRequestNumber)
{
    const QRegularExpression sixteen(QStringLiteral("^[a-z0-9]{16}$"));
    const QRegularExpression number(QStringLiteral("^XF-2004-03-26-001-(1[0-9][0-9])$"));
    for (int i = 0; i < 200; ++i) {
        EXPECT_TRUE(sixteen.match(MakeRandomText16()).hasMatch());
        const auto m = number.match(QStringLiteral("XF-2004-03-26-001") + QString::number(MakeRequestNoSuffix()));
        ASSERT_TRUE(m.hasMatch());
        EXPECT_LE(m.captured(1).toInt(), 198);
    }
}

TEST(PayDigests, KnownValues)
{
    EXPECT_EQ(Md5Hex(QStringLiteral("abc")), QStringLiteral("900150983CD24FB0D6963F7D28E17F72"));
    EXPECT_EQ(Md5HexUtf8(QStringLiteral("abc")), QStringLiteral("900150983cd24fb0d6963f7d28e17f72"));
    EXPECT_EQ(Md5Hex(QStringLiteral("支付")).toLower(), Md5HexUtf8(QStringLiteral("支付")));
    EXPECT_EQ(Sha1HexLower(QStringLiteral("abc")), QStringLiteral("a9993e364706816aba3e25717850c26c9cd0d89d"));
    EXPECT_EQ(HmacSha256Hex(QStringLiteral("The quick brown fox jumps over the lazy dog"), QStringLiteral("key")),
              QStringLiteral("F7BC83F430538424B13298E6AA6FB143EF4D59A14946175997479DBC2D1A3CD8"));
    EXPECT_EQ(Base64Text(QStringLiteral("ab")), QStringLiteral("YWI="));
}

TEST(PayAmounts, FenAreCutNotRounded)
{
    struct Case {
        double yuan;
        qint64 fen;
        QString text;
    } cases[] = {
        {19.99, 1999, QStringLiteral("19.99")}, {0.01, 1, QStringLiteral("0.01")},
        {12.345, 1234, QStringLiteral("12.34")}, {12.50, 1250, QStringLiteral("12.5")},
        {100, 10000, QStringLiteral("100")},     {0.1 + 0.2, 30, QStringLiteral("0.3")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AmountToFen(c.yuan), c.fen) << c.yuan;
        EXPECT_EQ(FenToYuanText(AmountToFen(c.yuan)), c.text) << c.yuan;
    }
}

namespace {
// A fresh 2048-bit key as PEM, unencrypted or under a pass phrase.
QByteArray newKeyPem(bool encrypted, EVP_PKEY** keep = nullptr)
{
    EVP_PKEY* key = EVP_RSA_gen(2048);
    BIO* bio = BIO_new(BIO_s_mem());
    if (encrypted)
        PEM_write_bio_PrivateKey(bio, key, EVP_aes_128_cbc(), nullptr, 0, nullptr, const_cast<char*>("secret"));
    else
        PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr);
    char* data = nullptr;
    const long n = BIO_get_mem_data(bio, &data);
    QByteArray pem(data, int(n));
    BIO_free(bio);
    if (keep)
        *keep = key;
    else
        EVP_PKEY_free(key);
    return pem;
}
} // namespace

TEST(PayRsa, SignsDeterministicallyAndVerifies)
{
    QTemporaryDir dir;
    EVP_PKEY* key = nullptr;
    const QString file = dir.filePath(QStringLiteral("k.pem"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(newKeyPem(false, &key));
    f.close();

    QString error;
    const QByteArray data = QByteArrayLiteral("app_id=1&biz_content={}");
    const QByteArray a = RsaSha256Sign(data, file, &error);
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(a.size(), 256);
    EXPECT_EQ(RsaSha256Sign(data, file, &error), a);

    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    ASSERT_EQ(EVP_DigestVerifyInit(ctx, nullptr, EVP_sha256(), nullptr, key), 1);
    EXPECT_EQ(EVP_DigestVerify(ctx, reinterpret_cast<const unsigned char*>(a.constData()), size_t(a.size()),
                               reinterpret_cast<const unsigned char*>(data.constData()), size_t(data.size())),
              1);
    EVP_MD_CTX_free(ctx);
    EVP_PKEY_free(key);
}

TEST(PayRsa, MissingEncryptedAndBrokenKeys)
{
    QTemporaryDir dir;
    QString error;
    EXPECT_TRUE(RsaSha256Sign("x", dir.filePath(QStringLiteral("none.pem")), &error).isEmpty());
    EXPECT_TRUE(error.isEmpty());

    const struct {
        const char* name;
        QByteArray pem;
    } bad[] = {{"encrypted.pem", newKeyPem(true)}, {"broken.pem", QByteArrayLiteral("-----BEGIN PRIVATE KEY-----\nxx\n")}};
    for (const auto& b : bad) {
        const QString file = dir.filePath(QString::fromLatin1(b.name));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(b.pem);
        f.close();
        EXPECT_TRUE(RsaSha256Sign("x", file, &error).isEmpty()) << b.name;
        EXPECT_TRUE(error.startsWith(QStringLiteral("Unable to read private key. "))) << b.name << error.toStdString();
    }
}
