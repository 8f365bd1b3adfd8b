#include "core/login/OfflineLogin.h"

#include "core/util/IniFile.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>

namespace {

constexpr int kOfflineLoginIterations = 60000;
constexpr int kOfflineLoginSaltBytes = 16;
constexpr int kOfflineLoginHashBytes = 32;
const QString kOfflineLoginScheme = QStringLiteral("pbkdf2-sha256");

QString offlineLoginFile() { return GetWorkstationFolder() + QStringLiteral("OfflineLogin.dat"); }

QByteArray offlineLoginDerive(const QString& password, const QByteArray& salt, int iterations)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt, iterations,
                                              kOfflineLoginHashBytes);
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
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), kOfflineLoginSaltBytes / 4);
    const QByteArray hash = offlineLoginDerive(password, salt, kOfflineLoginIterations);
    if (hash.size() != kOfflineLoginHashBytes)
        return false;
    const QString value = QStringLiteral("%1$%2$%3$%4")
                              .arg(kOfflineLoginScheme)
                              .arg(kOfflineLoginIterations)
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
    const int iterations = parts[1].toInt(&ok);
    // A changed file cannot make the check cheap or endless.
    if (!ok || iterations < 10000 || iterations > 10000000)
        return false;
    const QByteArray salt = QByteArray::fromHex(parts[2].toLatin1());
    const QByteArray expected = QByteArray::fromHex(parts[3].toLatin1());
    if (salt.size() < 8 || expected.size() != kOfflineLoginHashBytes)
        return false;
    const QByteArray got = offlineLoginDerive(password, salt, iterations);
    if (got.size() != expected.size())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < got.size(); ++i)
        diff |= static_cast<unsigned char>(got[i] ^ expected[i]);
    return diff == 0;
}
