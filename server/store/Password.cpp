/*
 * Turns a password into a salted PBKDF2-SHA256 text and checks a password against such a text.
 * Both ways go through derive(), so hashing and checking compute the same thing. Salt and
 * iteration count travel inside the stored text, so verifyPassword() reads them from there and
 * does not depend on the current setting for new hashes.
 */
#include "server/store/Password.h"

#include <QByteArray>
#include <QStringList>
#include <QtGlobal>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace store {

namespace {

constexpr int kDefaultIterations = 100000;
constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32;
// Refuses stored texts that would make one login cost minutes.
constexpr int kMaxIterations = 10000000;

// *out is resized before OpenSSL runs, so after a false result it holds 32 bytes that are no hash;
// callers must go by the result.
bool derive(const QString& password, const QByteArray& salt, int iterations, QByteArray* out)
{
    const QByteArray pw = password.toUtf8();
    out->resize(kHashBytes);
    return PKCS5_PBKDF2_HMAC(pw.constData(), int(pw.size()),
                             reinterpret_cast<const unsigned char*>(salt.constData()), int(salt.size()),
                             iterations, EVP_sha256(), kHashBytes,
                             reinterpret_cast<unsigned char*>(out->data()))
        == 1;
}

// The work factor of new hashes. YCB_PASSWORD_ITERATIONS lowers or raises it (the test suite
// lowers it: thousands of logins would otherwise cost minutes of CPU); stored hashes keep theirs.
int iterationsForNewHashes()
{
    // Read once, at the first hash: a later change of the variable has no effect in this process.
    // A value that is unset, not a number, below 1 or above the limit gives 100000.
    static const int n = [] {
        bool ok = false;
        const int v = qEnvironmentVariableIntValue("YCB_PASSWORD_ITERATIONS", &ok);
        return ok && v >= 1 && v <= kMaxIterations ? v : kDefaultIterations;
    }();
    return n;
}

} // namespace

QString hashPassword(const QString& password)
{
    QByteArray salt(kSaltBytes, '\0');
    // The empty text reports the failure. It cannot pass as a hash later: split at '$' it has one
    // part, not four.
    if (RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), kSaltBytes) != 1)
        return {};
    QByteArray hash;
    const int iterations = iterationsForNewHashes();
    if (!derive(password, salt, iterations, &hash))
        return {};
    return QStringLiteral("pbkdf2-sha256$%1$%2$%3")
        .arg(iterations)
        .arg(QString::fromLatin1(salt.toHex()), QString::fromLatin1(hash.toHex()));
}

bool verifyPassword(const QString& password, const QString& stored)
{
    const QStringList parts = stored.split(QLatin1Char('$'));
    if (parts.size() != 4 || parts[0] != QLatin1String("pbkdf2-sha256"))
        return false;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    if (!ok || iterations < 1 || iterations > kMaxIterations)
        return false;
    const QByteArray salt = QByteArray::fromHex(parts[2].toLatin1());
    const QByteArray expected = QByteArray::fromHex(parts[3].toLatin1());
    // fromHex() skips characters that are no hex digits, so damaged hex shows as a wrong length.
    // The check also keeps the comparison of 32 bytes inside the buffer.
    if (salt.isEmpty() || expected.size() != kHashBytes)
        return false;
    QByteArray actual;
    if (!derive(password, salt, iterations, &actual))
        return false;
    return CRYPTO_memcmp(actual.constData(), expected.constData(), size_t(kHashBytes)) == 0;
}

} // namespace store
