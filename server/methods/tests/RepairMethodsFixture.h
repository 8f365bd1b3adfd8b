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

    // A list asked for its first rows (how many and a place for the count after `values`) gives
    // the whole list's first rows, cell for cell, in its fields, with the count of the whole; none
    // asked (0), or more than there are, gives all of it.
    void expectFirstRowsOfWhole(wire::Channel& on, int disp, const QVariantList& values, const QString& user, const QString& company)
    {
        const wire::Packet whole = runStat(on, disp, values, user, company);
        const qsizetype n = whole.rows.size();
        ASSERT_GT(n, 0) << disp;
        for (const qsizetype first : {qsizetype(0), qsizetype(1), n - 1, n, n + 5}) {
            QVariantList args = values;
            args.prepend(company);
            args.prepend(user);
            args << qint64(first) << 0 << 0;
            const wire::Reply r = call(on, disp, args);
            ASSERT_TRUE(r.error.isEmpty()) << disp << " " << r.error.toStdString();
            const wire::Packet part = pulled(on, QStringLiteral("QueryProvider"));
            ASSERT_EQ(part.fields.size(), whole.fields.size()) << disp;
            for (qsizetype i = 0; i < part.fields.size(); ++i) {
                EXPECT_EQ(part.fields[i].name, whole.fields[i].name) << disp;
                EXPECT_EQ(part.fields[i].type, whole.fields[i].type) << disp << " " << whole.fields[i].name.toStdString();
            }
            EXPECT_EQ(part.rows, whole.rows.mid(0, first > 0 ? first : n)) << disp << " first " << first;
            EXPECT_EQ(r.args.value(args.size() - 2).toLongLong(), n) << disp << " first " << first;
        }
    }
};

} // namespace repairmethodtest
