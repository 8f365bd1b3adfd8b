#include "core/lookup/Des.h"

#include <gtest/gtest.h>

#include <openssl/evp.h>

#include <QtCore/QRandomGenerator>
#include <QtCore/QStringEncoder>

#include <stdexcept>

using namespace ycb;

namespace {

// Single DES through OpenSSL's default provider: triple DES with three equal keys is single DES.
QByteArray opensslEncrypt(const QByteArray& plain, const QByteArray& key8)
{
    const QByteArray key = key8 + key8 + key8;
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    EVP_EncryptInit_ex(ctx, EVP_des_ede3_ecb(), nullptr,
                       reinterpret_cast<const unsigned char*>(key.constData()), nullptr);
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    QByteArray out(plain.size() + 8, '\0');
    int n = 0;
    int tail = 0;
    EVP_EncryptUpdate(ctx, reinterpret_cast<unsigned char*>(out.data()), &n,
                      reinterpret_cast<const unsigned char*>(plain.constData()), int(plain.size()));
    EVP_EncryptFinal_ex(ctx, reinterpret_cast<unsigned char*>(out.data()) + n, &tail);
    EVP_CIPHER_CTX_free(ctx);
    out.resize(n + tail);
    return out;
}

QByteArray gbk(const QString& text)
{
    QStringEncoder enc("GBK");
    return enc.encode(text);
}

QString hexOf(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toHex().toUpper());
}

} // namespace

// Known answers of the standard's validation literature.
TEST(DesHex, PublishedVectors)
{
    const struct {
        const char* key;
        const char* cipher;
        const char* plain;
    } vectors[] = {
        {"133457799BBCDFF1", "85E813540F0AB405", "0123456789ABCDEF"},
        {"0123456789ABCDEF", "3FA40E8A984D4815", "4E6F772069732074"},
        {"0123456789ABCDEF", "6A271787AB8883F9", "68652074696D6520"},
        {"0123456789ABCDEF", "893D51EC4B563B53", "666F7220616C6C20"},
        {"0101010101010101", "95F8A5E5DD31D900", "8000000000000000"},
        {"0101010101010101", "DD7F121CA5015619", "4000000000000000"},
        {"0101010101010101", "2E8653104F3834EA", "2000000000000000"},
        // parity bits take no part
        {"0000000000000000", "8CA64DE9C1B123A7", "0000000000000000"},
        {"0101010101010101", "8CA64DE9C1B123A7", "0000000000000000"},
    };
    for (const auto& v : vectors) {
        const QByteArray key = QByteArray::fromHex(v.key);
        QByteArray expected = QByteArray::fromHex(v.plain);
        while (!expected.isEmpty() && expected.back() == '\0')
            expected.chop(1);
        EXPECT_EQ(DecryptDesHexBytes(QString::fromLatin1(v.cipher), key).toHex(), expected.toHex())
            << v.cipher;
    }
}

TEST(DesHex, AgreesWithOpenSslOnRandomKeysAndBlocks)
{
    QRandomGenerator rng(4603);
    for (int round = 0; round < 200; ++round) {
        QByteArray key(8, '\0');
        for (char& b : key)
            b = char(rng.bounded(256));
        // Printable ASCII plain text, so the text result maps one to one onto its bytes.
        const int blocks = 1 + rng.bounded(4);
        QByteArray plain(blocks * 8, '\0');
        for (char& b : plain)
            b = char(0x21 + rng.bounded(0x5E));
        const QString cipher = hexOf(opensslEncrypt(plain, key));
        ASSERT_EQ(DecryptDesHexBytes(cipher, key), plain) << round;
    }
}

TEST(DesHex, HexInputRules)
{
    const QByteArray key = "k3y!text";
    const QString cipher = hexOf(opensslEncrypt("password", key));
    ASSERT_EQ(DecryptDesHex(cipher, QString::fromLatin1(key)), QLatin1String("password"));

    const struct {
        QString hex;
        const char* expected;
    } cases[] = {
        {cipher.toLower(), "password"},
        {cipher.left(8) + cipher.mid(8).toLower(), "password"},
        {cipher + u'7', "password"},                     // odd last digit ignored
        {cipher + QStringLiteral("00112233"), "password"}, // short trailing group dropped
        {cipher.left(14), ""},                           // less than one block
        {QString(), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecryptDesHex(c.hex, QString::fromLatin1(key)), QLatin1String(c.expected))
            << c.hex.toStdString();
}

TEST(DesHex, NonHexDigitRaises)
{
    const QString bad[] = {QStringLiteral("0G00000000000000"), QStringLiteral("00 0000000000000"),
                           QStringLiteral("-000000000000000"), QStringLiteral("0000000000000x00"),
                           QStringLiteral("00000000000000中0")};
    for (const QString& hex : bad) {
        try {
            DecryptDesHex(hex, QStringLiteral("key"));
            ADD_FAILURE() << hex.toStdString();
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "Error: not a Hex String");
        }
    }
}

TEST(DesHex, KeyTextIsCutOrZeroPaddedToEightBytes)
{
    const QByteArray plain = "secret!!";
    const QString longKeyCipher = hexOf(opensslEncrypt(plain, "12345678"));
    EXPECT_EQ(DecryptDesHex(longKeyCipher, QStringLiteral("12345678")), QString::fromLatin1(plain));
    EXPECT_EQ(DecryptDesHex(longKeyCipher, QStringLiteral("12345678ABCDEF")),
              QString::fromLatin1(plain));
    const QString shortKeyCipher = hexOf(opensslEncrypt(plain, QByteArray("abc\0\0\0\0\0", 8)));
    EXPECT_EQ(DecryptDesHex(shortKeyCipher, QStringLiteral("abc")), QString::fromLatin1(plain));
    EXPECT_NE(DecryptDesHex(shortKeyCipher, QStringLiteral("abd")), QString::fromLatin1(plain));
    // a Chinese key counts its GBK bytes: two characters of two bytes each, then zero padding
    const QByteArray zhKey = gbk(QStringLiteral("密钥")) + QByteArray(4, '\0');
    EXPECT_EQ(DecryptDesHex(hexOf(opensslEncrypt(plain, zhKey)), QStringLiteral("密钥")),
              QString::fromLatin1(plain));
}

TEST(DesHex, TrailingZeroBytesAreRemovedAndGbkTextComesBack)
{
    const QByteArray key = "barcode1";
    EXPECT_EQ(DecryptDesHexBytes(hexOf(opensslEncrypt(QByteArray("ab\0\0\0\0\0\0", 8), key)),
                                 key),
              QByteArray("ab"));
    // zeros inside the text stay; only the end is cleaned
    EXPECT_EQ(DecryptDesHexBytes(hexOf(opensslEncrypt(QByteArray("a\0b\0\0\0\0\0", 8), key)),
                                 key),
              QByteArray("a\0b", 3));
    QByteArray zh = gbk(QStringLiteral("条码库密码1"));
    zh.append(QByteArray((8 - zh.size() % 8) % 8, '\0'));
    EXPECT_EQ(DecryptDesHex(hexOf(opensslEncrypt(zh, key)), QString::fromLatin1(key)),
              QStringLiteral("条码库密码1"));
}
