#pragma once
#include <QVariantMap>
// A fixture for method tests: a server on a temporary folder with one new account set, its
// database opened beside the server, and the administrator logged in over an in-process
// connection.
#include "server/core/Log.h"
#include "server/core/Server.h"
#include "server/store/Db.h"
#include "server/store/Password.h"
#include "tests/support/NewSetCopy.h"
#include "wire/Channel.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace methodtest {

// A rights text granting the given (function, kind) pairs.
inline QString rightsText(const QList<QPair<int, int>>& grants)
{
    QString text(8000, QLatin1Char('0'));
    for (const auto& g : grants)
        text[g.first * 7 + g.second - 1] = QLatin1Char('1');
    return text;
}

class SessionTest : public ::testing::Test {
protected:
    // Creates the account set `set` (stored as `set`.db) and opens its database; call with
    // ASSERT_NO_FATAL_FAILURE.
    void startServer(const QString& set)
    {
        accountSet = set;
        server::setLogEnabled(false);
        QString err;
        db = testsupport::CopyNewSet(tmp.filePath(QStringLiteral("data")), set, QStringLiteral("测试"), &err);
        ASSERT_TRUE(db) << err.toStdString();
        server = std::make_unique<server::Server>(tmp.filePath(QStringLiteral("data")));
        ASSERT_TRUE(server->ok());
    }

    std::unique_ptr<wire::Channel> login(const QString& user, const QString& password)
    {
        auto ch = std::make_unique<wire::InProcessChannel>(server->openInProcessSession());
        EXPECT_EQ(named(*ch, QStringLiteral("ConnectDb"), {QStringLiteral("QX"), 0}).args.last().toInt(), 0);
        EXPECT_EQ(named(*ch, QStringLiteral("ChangeDataBase"), {accountSet, QString(), QString(), 0}).args.last().toInt(), 0);
        EXPECT_EQ(named(*ch, QStringLiteral("LoginOperator"), {user, password, 0}).args.last().toInt(), 0);
        return ch;
    }

    static wire::Reply named(wire::Channel& ch, const QString& name, const QVariantList& args)
    {
        wire::Request q;
        q.kind = wire::Request::Kind::CallByName;
        q.name = name;
        q.args = args;
        return ch.call(q);
    }

    static wire::Reply call(wire::Channel& ch, int disp, const QVariantList& args)
    {
        wire::Request q;
        q.kind = wire::Request::Kind::Call;
        q.disp = disp;
        q.args = args;
        return ch.call(q);
    }

    // A report method's answer: its result code (-999 without one), the error, the arguments
    // after the call and the rows it prepared on `provider` (none after an error or a negative
    // code).
    struct Rows {
        qint64 code = -999;
        QString error;
        QVariantList reply;
        QList<QVariantMap> rows;
    };
    static Rows withRows(wire::Channel& ch, const wire::Reply& r, const QString& provider)
    {
        Rows out;
        out.error = r.error;
        out.reply = r.args;
        out.code = r.args.isEmpty() ? -999 : r.args.last().toLongLong();
        if (!r.error.isEmpty() || out.code < 0)
            return out;
        const wire::Reply p = pull(ch, provider);
        if (!p.packet)
            return out;
        for (const QVariantList& row : p.packet->rows) {
            QVariantMap m;
            for (int i = 0; i < p.packet->fields.size(); ++i)
                m.insert(p.packet->fields[i].name, row.value(i));
            out.rows << m;
        }
        return out;
    }

    // The operator 00001 with only `rights` (set again on each call), logged in.
    std::unique_ptr<wire::Channel> loginClerk(const QList<QPair<int, int>>& rights)
    {
        store::Stmt del(db->handle(), QStringLiteral("DELETE FROM AAAAACV WHERE PersonID = '00001'"));
        del.step();
        store::Stmt ins(db->handle(), QStringLiteral("INSERT INTO AAAAACV(PersonID, PassWord, \"Limit\") VALUES(?, ?, ?)"));
        ins.bindAll({QStringLiteral("00001"), store::hashPassword(QStringLiteral("pw")), rightsText(rights)});
        ins.step();
        return login(QStringLiteral("00001"), QStringLiteral("pw"));
    }

public:
    // The rows prepared on a provider.
    static wire::Reply pull(wire::Channel& ch, const QString& provider = QStringLiteral("QueryProvider"))
    {
        wire::Request q;
        q.kind = wire::Request::Kind::Pull;
        q.provider = provider;
        return ch.call(q);
    }

    // The first `limit` rows prepared on `provider`, as a window showing its first rows alone
    // asks for them: with the whole list's count and sums beside them.
    static wire::Reply pullFirstPart(wire::Channel& ch, int limit, const QString& provider = QStringLiteral("QueryProvider"))
    {
        wire::Request q;
        q.kind = wire::Request::Kind::Pull;
        q.provider = provider;
        q.part = 0;
        q.limit = limit;
        return ch.call(q);
    }

    // The rows a call prepared on `provider`, as field maps; the call's result into `result`.
    static QList<QVariantMap> pulledRows(wire::Channel& ch, const wire::Reply& r, qint64* result = nullptr,
                                         const QString& provider = QStringLiteral("QueryProvider"))
    {
        EXPECT_TRUE(r.error.isEmpty()) << r.error.toStdString();
        if (result)
            *result = r.args.isEmpty() ? -999 : r.args.last().toLongLong();
        const wire::Reply p = pull(ch, provider);
        QList<QVariantMap> out;
        if (!p.packet)
            return out;
        for (const QVariantList& row : p.packet->rows) {
            QVariantMap m;
            for (int i = 0; i < p.packet->fields.size(); ++i)
                m.insert(p.packet->fields[i].name, row.value(i));
            out << m;
        }
        return out;
    }

protected:
    // The result code; fails the test on a wire error.
    static qint64 code(const wire::Reply& r)
    {
        EXPECT_TRUE(r.error.isEmpty()) << r.error.toStdString();
        return r.args.isEmpty() ? -999 : r.args.last().toLongLong();
    }

    QVariant scalar(const QString& sql, const QVariantList& binds = {})
    {
        return store::scalar(db->handle(), sql, binds);
    }

    QString accountSet;
    QTemporaryDir tmp;
    std::unique_ptr<server::Server> server;
    std::unique_ptr<store::Db> db;
    std::unique_ptr<wire::Channel> admin;
};

} // namespace methodtest
