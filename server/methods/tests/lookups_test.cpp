// The core's lookup methods over an in-process session: a record's name by kind, the names and
// node counts of filter IDs, the highest IndexID of a table, the account of a role key, and a
// partner's receivables around real posted bills.
#include "server/core/Log.h"
#include "server/posting/tests/PostingFixture.h"
#include "server/store/Db.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace posttest;

namespace {

// Checks each lookup by its call number: the argument list goes out with placeholder slots, comes
// back with those slots filled, and carries the result code last. Methods that answer with rows
// leave them under a provider name, so pulled() has to follow the call it belongs to, and field()
// then picks a value out of the packet by column name. Expected values are literals or are read
// straight from the server's database through scalar(). SetUp adds a partner class and one partner
// under it, and the tests rely on that nesting.
class LookupMethods : public PostingFixture {
protected:
    void SetUp() override
    {
        startServer(2);
        // A fatal assertion inside startServer() returns only from that function, so without this
        // check the inserts below would run on a server that never came up.
        if (HasFatalFailure())
            return;
        // The new row's ID is written to partnerClass, and the next insert uses it as the parent,
        // so the order is fixed.
        schema::insertTreeRow(*db, QStringLiteral("AAAAABY"), QStringLiteral("00000"),
                              {{QStringLiteral("LongName"), QStringLiteral("华东区")}}, &partnerClass);
        // The apostrophes in name and code would end an SQL string literal early if a lookup
        // pasted them into its statement unescaped.
        schema::insertTreeRow(*db, QStringLiteral("AAAAABY"), partnerClass,
                              {{QStringLiteral("LongName"), QStringLiteral("O'Neil")}, {QStringLiteral("CodeName"), QStringLiteral("B'1")}},
                              &quoted);
    }

    // A reply without a packet becomes an empty Packet, so a failed pull shows up as a wrong row
    // count or as field()'s "no field" failure.
    wire::Packet pulled(const QString& provider)
    {
        wire::Request q;
        q.kind = wire::Request::Kind::Pull;
        q.provider = provider;
        const wire::Reply r = client->channel().call(q);
        return r.packet ? *r.packet : wire::Packet{};
    }

    // A missing column fails the test, but a missing row only yields an invalid QVariant, which
    // reads as "" or 0. Assert the row count first where such a value is expected.
    static QVariant field(const wire::Packet& p, const QString& name, int row = 0)
    {
        for (int i = 0; i < p.fields.size(); ++i)
            if (p.fields[i].name == name)
                return row < p.rows.size() ? p.rows[row][i] : QVariant();
        ADD_FAILURE() << "no field " << name.toStdString();
        return {};
    }

    QVariant scalar(const QString& sql) { return store::scalar(db->handle(), sql); }

    QString partnerClass, quoted;
};

TEST_F(LookupMethods, BasicNameByKind)
{
    // The last three cases are refusals. An ID made of SQL text finds nothing, and a kind that is
    // unknown or empty gives -1 even though the ID exists.
    const struct {
        const char* kind;
        QString id;
        QString name;
        qint64 result;
    } cases[] = {
        {"B", quoted, QStringLiteral("O'Neil"), 0},
        {"X", partnerClass, QStringLiteral("华东区"), 0},
        {"P", md.goods[0], QStringLiteral("商品1"), 0},
        {"K", md.warehouse, QStringLiteral("总仓"), 0},
        {"B", QStringLiteral("' OR 1=1 --"), QString(), -1},
        {"5", quoted, QString(), -1},
        {"", quoted, QString(), -1},
    };
    for (const auto& c : cases) {
        // Slot 5 takes the name and slot 6 the result. value() tolerates a short list, yet a reply
        // without arguments cannot pass: the good cases expect a name and the refusals expect -1,
        // not 0.
        const QVariantList r = client->call(1076, {kAdmin, kCompany, QLatin1String(c.kind), QStringLiteral("F"), c.id, QString(), 0});
        EXPECT_EQ(r.value(5).toString(), c.name) << c.kind << c.id.toStdString();
        EXPECT_EQ(r.value(6).toLongLong(), c.result) << c.kind << c.id.toStdString();
    }
}

TEST_F(LookupMethods, FilterNamesAndNodeCounts)
{
    // In this table LongName holds the role key. The account's display name is in AAAAAAC, which
    // is queried below with the ID found here.
    const QString cash = scalar(QStringLiteral("SELECT AccountID FROM AAAAAAF WHERE LongName = 'ACCOUNT_CASH_MONEY_ID'")).toString();
    const QVariantList r = client->call(1095, {kAdmin, kCompany, cash, md.goods[1], partnerClass, QStringLiteral("%%"),
                                               QStringLiteral("%%"), md.warehouse, 0});
    ASSERT_EQ(r.last().toLongLong(), 0);
    const wire::Packet p = pulled(QStringLiteral("SubProvider"));
    ASSERT_EQ(p.rows.size(), 1);
    EXPECT_EQ(field(p, QStringLiteral("ALongName")).toString(),
              scalar(QStringLiteral("SELECT LongName FROM AAAAAAC WHERE SelfID = '%1'").arg(cash)).toString());
    EXPECT_EQ(field(p, QStringLiteral("PLongName")).toString(), QStringLiteral("商品2"));
    EXPECT_EQ(field(p, QStringLiteral("PCodeName")).toString(),
              scalar(QStringLiteral("SELECT CodeName FROM AAAAAFT WHERE SelfID = '%1'").arg(md.goods[1])).toString());
    EXPECT_EQ(field(p, QStringLiteral("BLongName")).toString(), QStringLiteral("华东区"));
    // The class counts 1 because SetUp put O'Neil under it, while the goods item is a leaf and
    // counts 0.
    EXPECT_EQ(field(p, QStringLiteral("BNodeSum")).toLongLong(), 1);
    EXPECT_EQ(field(p, QStringLiteral("PNodeSum")).toLongLong(), 0);
    EXPECT_EQ(field(p, QStringLiteral("ELongName")).toString(), QString()); // "%%" names nothing
    EXPECT_EQ(field(p, QStringLiteral("KLongName")).toString(), QStringLiteral("总仓"));
}

TEST_F(LookupMethods, HighestIndexAndRoleAccounts)
{
    const QVariantList top = client->call(1238, {kAdmin, kCompany, QStringLiteral("AAAAABY"), 0});
    EXPECT_EQ(top.last().toLongLong(), scalar(QStringLiteral("SELECT MAX(IndexID) FROM AAAAABY")).toLongLong());
    // MAX over no rows is NULL in SQL, so the emptied table shows that the method turns this into
    // 0 instead of failing.
    ASSERT_TRUE(db->exec(QStringLiteral("DELETE FROM AAAACDX")));
    EXPECT_EQ(client->call(1238, {kAdmin, kCompany, QStringLiteral("AAAACDX"), 0}).last().toLongLong(), 0); // empty table
    // A table name cannot be bound as an SQL parameter, so anything that is not a plain table name
    // must be turned down with -1.
    EXPECT_EQ(client->call(1238, {kAdmin, kCompany, QStringLiteral("AAAAABY; DROP TABLE AAAAABY"), 0}).last().toLongLong(), -1);

    const QVariantList cash = client->call(1300, {kAdmin, kCompany, QStringLiteral("ACCOUNT_CASH_MONEY_ID"), QString(), 0});
    EXPECT_EQ(cash.value(3).toString(), kCash);
    EXPECT_EQ(cash.last().toLongLong(), 0);
    // The account slot goes out holding "x" and must come back empty, so a caller cannot mistake a
    // leftover value for the answer to an unknown key.
    const QVariantList none = client->call(1300, {kAdmin, kCompany, QStringLiteral("ACCOUNT_NO_SUCH_ID"), QStringLiteral("x"), 0});
    EXPECT_EQ(none.value(3).toString(), QString());
    EXPECT_LT(none.last().toLongLong(), 0);
}

TEST_F(LookupMethods, ReceivablesAroundPostedBills)
{
    // Brings in 20 units first, which covers the 7 and 5 sold below.
    ASSERT_EQ(client->sendBill(112, md.supplier, md.warehouse, {{md.goods[0], 20, 5, 100}}).code, 0);
    qint64 first = 0, second = 0, back = 0;
    ASSERT_EQ(client->sendBill(115, md.customer, md.warehouse, {{md.goods[0], 7, 10, 70}}, 0, &first).code, 0);
    ASSERT_EQ(client->sendBill(116, md.customer, md.warehouse, {{md.goods[0], 1, 10, 10}}, 0, &back).code, 0);
    // Of the 50 sold, 20 is paid at once, so the partner's balance becomes 70 - 10 + 50 - 20 = 90.
    ASSERT_EQ(client->sendBill(115, md.customer, md.warehouse, {{md.goods[0], 5, 10, 50}}, 20, &second).code, 0);
    ASSERT_DOUBLE_EQ(scalar(QStringLiteral("SELECT ReceiveSumTo FROM AAAAABY WHERE SelfID = '%1'").arg(md.customer)).toDouble(), 90);

    // The second sale: 50 receivable of which 30 stay open.
    QVariantList a{kAdmin, kCompany, 115, second, md.customer, 50.0, 30.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0};
    // Slot 3 names the bill, slot 4 the partner, and slot 6 the part of the bill still open. The
    // same list is altered and sent again for the later cases.
    QVariantList r = client->call(1236, a);
    ASSERT_EQ(r.last().toLongLong(), 0);
    EXPECT_DOUBLE_EQ(r[5].toDouble(), 50);  // handed back as sent
    EXPECT_DOUBLE_EQ(r[6].toDouble(), 30);
    EXPECT_DOUBLE_EQ(r[7].toDouble(), 60);  // 70 - 10 returned
    EXPECT_DOUBLE_EQ(r[8].toDouble(), 90);
    EXPECT_DOUBLE_EQ(r[9].toDouble(), 90);
    EXPECT_DOUBLE_EQ(r[10].toDouble(), 70); // the first sale
    EXPECT_DOUBLE_EQ(r[11].toDouble(), 0);
    EXPECT_DOUBLE_EQ(r[12].toDouble(), 10);

    // A draft not yet posted (ID 0): everything posted is before it.
    a[3] = 0;
    a[6] = 40.0;
    r = client->call(1236, a);
    // An unposted bill is not yet in the balance, so the full 90 comes before it and 90 + 40 = 130
    // after it.
    EXPECT_DOUBLE_EQ(r[7].toDouble(), 90);
    EXPECT_DOUBLE_EQ(r[8].toDouble(), 130);
    // The 30 is the open part of the second sale, not its total of 50.
    EXPECT_DOUBLE_EQ(r[10].toDouble(), 30); // the second sale is the previous one now

    // The first sale has no earlier sale.
    a[3] = first;
    a[6] = 70.0;
    r = client->call(1236, a);
    // The balance before a posted bill is today's balance less its own open part: 90 - 70 = 20.
    // The later return and sale therefore count in it, although nothing was posted earlier.
    EXPECT_DOUBLE_EQ(r[7].toDouble(), 20);
    EXPECT_DOUBLE_EQ(r[10].toDouble(), 0);

    a[4] = QStringLiteral("nobody");
    EXPECT_LT(client->call(1236, a).last().toLongLong(), 0);
}

TEST_F(LookupMethods, DrugDatabaseAttachesWhenInstalled)
{
    // Nothing is installed yet, so the proper name fails too. A folder of ".." must fail as well.
    EXPECT_LT(client->call(3394, {QStringLiteral("DATA"), QStringLiteral("医保药品公布数据"), 0}).last().toLongLong(), 0);
    EXPECT_LT(client->call(3394, {QStringLiteral(".."), QStringLiteral("demo"), 0}).last().toLongLong(), 0);

    QDir(tmp.filePath(QStringLiteral("data"))).mkpath(QStringLiteral("DATA"));
    QString err;
    {
        // Folder and file name have to match the two arguments of call 3394, with .db added. The
        // block ends the life of drugs before the server is asked for the file.
        auto drugs = store::Db::open(tmp.filePath(QStringLiteral("data/DATA/医保药品公布数据.db")), &err);
        ASSERT_TRUE(drugs);
        ASSERT_TRUE(drugs->exec(QStringLiteral("CREATE TABLE DBVersion(Version TEXT); INSERT INTO DBVersion VALUES('2026.1');"), &err));
    }
    EXPECT_EQ(client->call(3394, {QStringLiteral("DATA"), QStringLiteral("医保药品公布数据"), 0}).last().toLongLong(), 0);
    // Asking again for a database that is already attached has to succeed as well.
    EXPECT_EQ(client->call(3394, {QStringLiteral("DATA"), QStringLiteral("医保药品公布数据"), 0}).last().toLongLong(), 0);
    // The query uses a three-part name, database, dbo and table, which must resolve to the table
    // in the attached file.
    const QVariantList r = client->call(1223, {QStringLiteral("SELECT Version FROM [医保药品公布数据].[dbo].[DBVersion]"), 0});
    EXPECT_EQ(r.last().toLongLong(), 0);
    EXPECT_EQ(field(pulled(QStringLiteral("QueryProvider2")), QStringLiteral("Version")).toString(), QStringLiteral("2026.1"));
}

} // namespace
