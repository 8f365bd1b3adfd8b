#pragma once
// Logins that outlive their connection: a client that reconnects presents the login tag it got
// from ChangeDataBase and continues as the operator it logged in as, until that operator signs off
// or kLifetimeMs after the login.
#include <QDateTime>
#include <QHash>
#include <QMutex>
#include <QString>

namespace server {

class Tokens {
public:
    static constexpr qint64 kLifetimeMs = 12LL * 3600 * 1000;
    struct Login {
        QString accountSet;
        QString userId;
    };
    // A new random tag, not yet bound to an operator.
    static QString newTag();
    void bind(const QString& tag, const Login& login);
    void drop(const QString& tag);
    bool find(const QString& tag, Login* out) const;

private:
    struct Entry {
        Login login;
        qint64 boundAt = 0; // ms since the epoch
    };
    mutable QMutex m_mutex;
    QHash<QString, Entry> m_logins;
};

} // namespace server
