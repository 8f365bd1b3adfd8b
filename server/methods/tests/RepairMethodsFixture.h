#pragma once
// What the repair-order method tests share: an operator of their own rights, the tree rows
// (customers, employees, parts, stocks) the orders point at, and the packets the calls leave.
#include "MethodsFixture.h"
#include "repair/tests/RepairOrderSeed.h"
#include "server/posting/tests/Ledger.h"
#include "server/schema/Schema.h"
#include "server/store/Password.h"

namespace repairmethodtest {

class RepairMethodsTest : public methodtest::SessionTest {
protected:
    // Whatever the steps of a test booked, each order's journal balances.
    void TearDown() override
    {
        if (db)
            posttest::expectBillsBalance(*db);
    }

    // An operator with the password and only the given (function, kind) rights.
    void addOperator(const QString& id, const QString& password, const QList<QPair<int, int>>& grants)
    {
        store::Stmt ins(db->handle(), QStringLiteral("INSERT INTO AAAAACV(PersonID, PassWord, \"Limit\") VALUES(?, ?, ?)"));
        ins.bindAll({id, store::hashPassword(password), methodtest::rightsText(grants)});
        ins.step();
    }

    // A row below the root of a tree table; its SelfID.
    QString tree(const QString& table, const QString& code, const QString& name, QVariantMap more = {})
    {
        more.insert(QStringLiteral("CodeName"), code);
        more.insert(QStringLiteral("LongName"), name);
        QString self, err;
        EXPECT_GT(schema::insertTreeRow(*db, table, QStringLiteral("00000"), more, &self, &err), 0) << err.toStdString();
        return self;
    }

    // The packet the last call left with the provider.
    static wire::Packet pulled(wire::Channel& ch, const QString& provider = QStringLiteral("VchProvider"))
    {
        wire::Request q;
        q.kind = wire::Request::Kind::Pull;
        q.provider = provider;
        const wire::Reply r = ch.call(q);
        return r.packet ? *r.packet : wire::Packet{};
    }

    static QString cell(const wire::Packet& p, int row, const char* field)
    {
        const int i = p.fieldIndex(QString::fromUtf8(field));
        return i < 0 || row >= p.rows.size() ? QStringLiteral("<missing>") : p.rows[row][i].toString();
    }
    static QStringList column(const wire::Packet& p, const char* field)
    {
        QStringList out;
        for (int r = 0; r < p.rows.size(); ++r)
            out << cell(p, r, field);
        return out;
    }

    // Calls a statistics method on `on` with the user and company before `values` and the result
    // after them; the rows it left on QueryProvider. A refused call fails the test.
    wire::Packet runStat(wire::Channel& on, int disp, QVariantList values, const QString& user, const QString& company,
                         qint64* result = nullptr)
    {
        values.prepend(company);
        values.prepend(user);
        values << 0;
        const wire::Reply r = call(on, disp, values);
        EXPECT_TRUE(r.error.isEmpty()) << disp << " " << r.error.toStdString();
        if (result)
            *result = r.args.isEmpty() ? -999 : r.args.last().toLongLong();
        return pulled(on, QStringLiteral("QueryProvider"));
    }
};

} // namespace repairmethodtest
