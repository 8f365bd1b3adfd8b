/*
 * Keeps a salted PBKDF2 hash per offline copy and operator and later checks a typed password
 * against it without the server. The ini section is the copy and the key the operator, so a newly
 * accepted password overwrites the old one. Both public functions refuse a blank copy or operator
 * and derive through the same helper. The stored text carries salt and iteration count, so a check
 * repeats the derivation that made the hash even after the configured work factor has changed.
 */
#include "core/login/OfflineLogin.h"

#include "core/util/IniFile.h"

#include <QRandomGenerator>

#include <algorithm>

#include <openssl/evp.h>

namespace {

constexpr int kOfflineLoginIterations = 60000;
constexpr int kOfflineLoginMinIterations = 10000;
constexpr int kOfflineLoginSaltBytes = 16;
constexpr int kOfflineLoginHashBytes = 32;
const QString kOfflineLoginScheme = QStringLiteral("pbkdf2-sha256");

QString offlineLoginFile() { return GetWorkstationFolder() + QStringLiteral("OfflineLogin.dat"); }

// The work factor of new hashes; YCB_PASSWORD_ITERATIONS changes it as it does the server's (the
// test suite lowers it, its logins being thousands).
int offlineLoginIterations()
{
    // Read once per process at first use, so a later change of the variable has no effect. A value
    // that is no number or lies outside 1 to 10000000 gives 60000.
    static const int n = [] {
        bool ok = false;
        const int v = qEnvironmentVariableIntValue("YCB_PASSWORD_ITERATIONS", &ok);
        return ok && v >= 1 && v <= 10000000 ? v : kOfflineLoginIterations;
    }();
    return n;
}

QByteArray offlineLoginDerive(const QString& password, const QByteArray& salt, int iterations)
{
    const QByteArray pw = password.toUtf8();
    QByteArray out(kOfflineLoginHashBytes, Qt::Uninitialized);
    // OpenSSL returns 1 on success. The empty array returned otherwise fails the size check of
    // either caller, so an unfilled buffer is not stored or compared.
    if (PKCS5_PBKDF2_HMAC(pw.constData(), int(pw.size()), reinterpret_cast<const unsigned char*>(salt.constData()),
                          int(salt.size()), iterations, EVP_sha256(), kOfflineLoginHashBytes,
                          reinterpret_cast<unsigned char*>(out.data()))
        != 1)
        return {};
    return out;
}

bool offlineLoginUsable(const QString& offlineDb, const QString& personId)
{
    return !offlineDb.trimmed().isEmpty() && !personId.trimmed().isEmpty();
}

} // namespace

bool RememberOfflinePassword(const QString& offlineDb, const QString& personId, const QString& password)
{
    if (!offlineLoginUsable(offlineDb, personId))
        return false;
    QByteArray salt(kOfflineLoginSaltBytes, Qt::Uninitialized);
    // fillRange counts 32-bit words, 4 for 16 bytes, so the salt size must stay a multiple of 4.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), kOfflineLoginSaltBytes / 4);
    const int iterations = offlineLoginIterations();
    const QByteArray hash = offlineLoginDerive(password, salt, iterations);
    if (hash.size() != kOfflineLoginHashBytes)
        return false;
    // Hex digits contain no '$', so the check can split the value back into exactly four parts.
    const QString value = QStringLiteral("%1$%2$%3$%4")
                              .arg(kOfflineLoginScheme)
                              .arg(iterations)
                              .arg(QString::fromLatin1(salt.toHex()), QString::fromLatin1(hash.toHex()));
    return TIniFile(offlineLoginFile()).WriteString(offlineDb, personId, value);
}

bool CheckOfflinePassword(const QString& offlineDb, const QString& personId, const QString& password)
{
    if (!offlineLoginUsable(offlineDb, personId))
        return false;
    const QStringList parts = TIniFile(offlineLoginFile()).ReadString(offlineDb, personId).split(u'$');
    if (parts.size() != 4 || parts[0] != kOfflineLoginScheme)
        return false;
    bool ok = false;
    // The floor is the lower of 10000 and the configured factor: 60000 gives 10000, but 1000 gives
    // 1000, so hashes made under a lowered factor still pass.
    const int iterations = parts[1].toInt(&ok);
    // A changed file cannot make the check cheap or endless.
    if (!ok || iterations < std::min(kOfflineLoginMinIterations, offlineLoginIterations()) || iterations > 10000000)
        return false;
    const QByteArray salt = QByteArray::fromHex(parts[2].toLatin1());
    const QByteArray expected = QByteArray::fromHex(parts[3].toLatin1());
    if (salt.size() < 8 || expected.size() != kOfflineLoginHashBytes)
        return false;
    const QByteArray got = offlineLoginDerive(password, salt, iterations);
    if (got.size() != expected.size())
        return false;
    // Gathers the differences of all 32 bytes instead of stopping at the first, so the time taken
    // does not tell where a mismatch lies.
    unsigned char diff = 0;
    for (qsizetype i = 0; i < got.size(); ++i)
        diff |= static_cast<unsigned char>(got[i] ^ expected[i]);
    return diff == 0;
}
