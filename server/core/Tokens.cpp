/*
 * Keeps a mutex-guarded map from random hex tags to logins, in which an entry holds for twelve
 * hours from its bind and a lookup does not extend it. bind sweeps out expired entries, so find
 * can stay const and just ignore them.
 */
#include "server/core/Tokens.h"

#include <QByteArray>
#include <openssl/rand.h>

namespace server {

QString Tokens::newTag()
{
    QByteArray b(16, '\0');
    // A failed generator gives an empty tag, which bind ignores and find refuses.
    if (RAND_bytes(reinterpret_cast<unsigned char*>(b.data()), int(b.size())) != 1)
        return {};
    return QString::fromLatin1(b.toHex());
}

void Tokens::bind(const QString& tag, const Login& login)
{
    if (tag.isEmpty())
        return;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    QMutexLocker lock(&m_mutex);
    for (auto it = m_logins.begin(); it != m_logins.end();)
        it = now - it->boundAt > kLifetimeMs ? m_logins.erase(it) : std::next(it);
    m_logins.insert(tag, Entry{login, now});
}

void Tokens::drop(const QString& tag)
{
    QMutexLocker lock(&m_mutex);
    m_logins.remove(tag);
}

bool Tokens::find(const QString& tag, Login* out) const
{
    if (tag.isEmpty())
        return false;
    QMutexLocker lock(&m_mutex);
    const auto it = m_logins.constFind(tag);
    if (it == m_logins.constEnd() || QDateTime::currentMSecsSinceEpoch() - it->boundAt > kLifetimeMs)
        return false;
    *out = it->login;
    return true;
}

} // namespace server
