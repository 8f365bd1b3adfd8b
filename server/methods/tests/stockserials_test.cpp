// The serial numbers read back after real postings of strict-serial goods: the serials in stock
// per goods and warehouse equal the stock after every step, the tracking by the four flags and
// the goods inquiry by direction, the hand-entered serials with their refusals, the deletion of
// past tracking rows, the supervision codes and their marks; the batch tracking and the stock per
// warehouse; the off-book stock with its ledger and check list; the user reports that the server
// runs read-only; and the rights the server decides.
#include "MethodsFixture.h"
#include "server/methods/MasterDataCommon.h"
#include "server/posting/tests/BillClient.h"
#include "server/schema/Schema.h"
#include "server/store/Password.h"

#include <QDate>
#include <QVariantMap>

namespace stockserialstest {

using methodtest::rightsText;
using posttest::BillClient;
using posttest::GoodsLine;
using posttest::kAdmin;
using posttest::kCompany;

// The conditions of 1262: warehouse, goods, partner, employee, serial, period, the four flags,
// the upload state and (mode 3) the direction.
struct Query {
    // Text conditions left empty narrow nothing, so Query{} asks for the last 31 days with today
    // included, and a test names just the conditions it is about. Positional use such as
    // Query{QString(), serialGoods} depends on the order of these fields: warehouse first, goods
    // second.
    QString stock, goods, partner, person, serial;
    QString start = QDate::currentDate().addDays(-31).toString(Qt::ISODate);
    QString end = QDate::currentDate().toString(Qt::ISODate);
    // With the four flags all 0 the tracking gives rows of every status, not none. The upload
    // state is read by the supervision codes: 0 gives rows not yet uploaded, 1 the uploaded ones,
    // 2 both. Direction is passed on in mode 3 alone.
    int opening = 0, red = 0, in = 0, out = 0, upload = 0, direction = 0;
};

// Each test gets a server with an account set seeded anew, so counts such as "five rows" can be
// exact. Bills go in through `client`, which has its own session; the queries go through a channel
// that the test opens with login(), so a test can ask as another operator while the postings stay
// the administrator's. Some tests also write to `db` directly to make states that no posting
// makes.
class StockSerialMethods : public methodtest::SessionTest {
protected:
    void SetUp() override
    {
        // The order matters: the server must run before its database can be seeded, the goods must
        // be strict before the first posting, and the client logs in last. The wrapper stops SetUp
        // when startServer fails, since a fatal assertion inside a helper leaves only that helper.
        ASSERT_NO_FATAL_FAILURE(startServer(posttest::kSet));
        md = posttest::seedAccountSet(*db, 2);
        serialGoods = md.goods[0];
        // Only goods[0] becomes strict. goods[1] stays without the serial rule, which is why the
        // batch and off-book tests can send its lines without serials.
        db->exec(QStringLiteral("UPDATE AAAAAFT SET StrictSerial = 1 WHERE SelfID = '%1'").arg(serialGoods));
        QString err;
        // The new warehouse's ID comes back in `second`; a negative result means the row was not
        // stored.
        ASSERT_GE(schema::insertTreeRow(*db, QStringLiteral("AAAAAEO"), QStringLiteral("00000"), {{QStringLiteral("LongName"), QStringLiteral("分仓")}},
                                        &second, &err),
                  0);
        // The bill client takes a session of its own on the same server, in the same process. It
        // is not the channel the tests query on.
        client = std::make_unique<BillClient>(std::make_unique<wire::InProcessChannel>(server->openInProcessSession()));
        ASSERT_TRUE(client->login());
    }

    // One goods line of the serials' count, posted; the bill's ID.
    qint64 post(int type, const QString& stock, const QStringList& serials, qint64 result = 0)
    {
        // Types 112 and 113 are booked with the supplier, any other type with the customer. A new
        // purchase-side type used here has to be added to this test.
        const QString partner = type == 112 || type == 113 ? md.supplier : md.customer;
        // The quantity is taken from the serials, so the two cannot disagree: three serials give
        // quantity 3 at price 10 and an amount of 30. An empty list would make a line of quantity
        // 0.
        const double qty = serials.size();
        const qint64 id = client->saveMaster(type, 3, partner, stock, qty * 10);
        QVariantList a = client->goodsLineArgs(id, type, partner, stock, GoodsLine{serialGoods, qty, 10, qty * 10, 0, 8});
        QString text;
        for (const QString& s : serials)
            text += s + QStringLiteral("\r\r");
        // The serials travel as one text in slot 35 of the line's arguments, each followed by two
        // carriage returns, the last one too: A1 and A2 go as "A1\r\rA2\r\r".
        a[35] = text;
        // Slot 71 brings back the line's result, negative when the line was not saved. As an
        // EXPECT it reports the failure and still goes on to the posting, whose code is then
        // compared with the one the caller expects.
        EXPECT_GE(client->call(1007, a).value(71).toLongLong(), 0);
        EXPECT_EQ(client->post(id, type).code, result);
        return id;
    }

    // Fetches the rows that belong to a reply already received, so it must be called on the same
    // channel as the call itself. Methods that answer through another provider, such as the user
    // reports, need its name passed here.
    QList<QVariantMap> rows(wire::Channel& ch, const wire::Reply& r, qint64* result = nullptr,
                            const QString& provider = QStringLiteral("QueryProvider"))
    {
        return pulledRows(ch, r, result, provider);
    }

    // Builds the 17 arguments in the order the method reads them, with the result slot last at
    // index 16. Outside mode 3 the direction slot holds -1. Tests that insert further arguments
    // count on these positions, so a slot added here shifts them.
    static QVariantList serialArgs(int mode, const Query& q, const QString& user = kAdmin)
    {
        return {user, kCompany, mode, q.stock, q.goods, q.partner, q.person, q.serial, q.start, q.end,
                mode == 3 ? q.direction : -1, q.opening, q.red, q.in, q.out, q.upload, 0};
    }
    // The `user` argument only fills the first slot of the call; the session is that of `ch`. Both
    // have to name the same operator for a query that is meant to succeed.
    QList<QVariantMap> serialQuery(wire::Channel& ch, int mode, const Query& q = {}, const QString& user = kAdmin)
    {
        return rows(ch, call(ch, 1262, serialArgs(mode, q, user)));
    }
    // Keeps the order of the rows, so a comparison also checks the sorting unless the caller sorts
    // first. A field the row lacks gives an empty text, not an error, so a misspelt field name
    // shows up as blanks in the failure message.
    static QStringList column(const QList<QVariantMap>& list, const char* field)
    {
        QStringList out;
        for (const QVariantMap& m : list)
            out << m.value(QString::fromLatin1(field)).toString();
        return out;
    }
    // The grants are pairs of a right's number and its value, put into the text form the Limit
    // column holds. The password is stored as a hash, and "pw" is what the tests log in with
    // afterwards. Limit is quoted because it is an SQL keyword.
    void addOperator(const QString& id, const QList<QPair<int, int>>& grants)
    {
        store::Stmt ins(db->handle(), QStringLiteral("INSERT INTO AAAAACV(PersonID, PassWord, \"Limit\") VALUES(?, ?, ?)"));
        ins.bindAll({id, store::hashPassword(QStringLiteral("pw")), rightsText(grants)});
        ins.step();
    }
    // The table name is pasted in because SQL cannot bind an identifier; pass only names written
    // in the tests.
    qint64 count(const QString& table) { return scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toLongLong(); }

    // The serials the stock query lists per warehouse equal the goods' stock there.
    void expectSerialsMatchStock(wire::Channel& ch, const char* step)
    {
        SCOPED_TRACE(step);
        QHash<QString, int> serials;
        // Mode 1 gives one row per serial, so counting the rows per StockID gives the number of
        // serials in each warehouse.
        for (const QVariantMap& m : serialQuery(ch, 1, Query{QString(), serialGoods}))
            ++serials[m.value(QStringLiteral("StockID")).toString()];
        QHash<QString, double> stock;
        // The other side of the comparison comes from a different method, the stock per warehouse,
        // so an error in one of the two cannot hide in both.
        for (const QVariantMap& m : rows(ch, call(ch, 1175, {kAdmin, kCompany, 0, serialGoods, 0})))
            stock[m.value(QStringLiteral("StockID")).toString()] = m.value(QStringLiteral("Quantity")).toDouble();
        // A warehouse missing from either answer counts as 0, so an empty warehouse matches
        // whether or not it is listed. After the second posting the pairs are 3 and 3, then 2 and
        // 2. Only the fixture's two warehouses are compared.
        for (const QString& w : {md.warehouse, second})
            EXPECT_DOUBLE_EQ(serials.value(w), stock.value(w)) << w.toStdString();
    }

    // Adds one named row below `parent` and hands back its ID. The assertion leaves only this
    // helper when it fails, so callers wrap the call in ASSERT_NO_FATAL_FAILURE; without it they
    // would go on with an empty ID.
    void addTreeRow(const char* table, const QString& parent, const char* name, QString* id)
    {
        QString err;
        ASSERT_GE(schema::insertTreeRow(*db, QLatin1String(table), parent, {{QStringLiteral("LongName"), QString::fromUtf8(name)}}, id, &err),
                  0)
            << err.toStdString();
    }
    // A collection type, and goods class `top` holding class `sub` (with goods `deep`) and goods `shallow`.
    void addOffBookTree(QString* type, QString* top, QString* sub, QString* deep, QString* shallow)
    {
        // Parents come before children, because each call needs the ID that the earlier one filled
        // in: `top` for `sub`, and `sub` for `deep`. The collection type goes into another table
        // than the goods. "00000" is the root of both trees.
        ASSERT_NO_FATAL_FAILURE(addTreeRow("AAAAADM", QStringLiteral("00000"), "代收货款", type));
        ASSERT_NO_FATAL_FAILURE(addTreeRow("AAAAAFT", QStringLiteral("00000"), "大类", top));
        ASSERT_NO_FATAL_FAILURE(addTreeRow("AAAAAFT", *top, "小类", sub));
        ASSERT_NO_FATAL_FAILURE(addTreeRow("AAAAAFT", *sub, "深处的货", deep));
        ASSERT_NO_FATAL_FAILURE(addTreeRow("AAAAAFT", *top, "浅处的货", shallow));
    }

    // The IDs of the seeded warehouse, partners and goods; tests should use these and not literal
    // IDs.
    posttest::MasterData md;
    // The strict-serial goods, which is goods[0], and the added warehouse. Both are set in SetUp
    // and are IDs, not names.
    QString serialGoods, second;
    std::unique_ptr<BillClient> client;
};

// After every posting and the reversal, the serials listed in stock per warehouse number the
// goods' stock there; a refused sale of a serial not in stock changes neither.
TEST_F(StockSerialMethods, SerialsInStockNumberTheStockPerGoodsAndWarehouse)
{
    auto ch = login(kAdmin, QString());
    post(112, md.warehouse, {QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("A3")});
    expectSerialsMatchStock(*ch, "three in");
    post(112, second, {QStringLiteral("B1"), QStringLiteral("B2")});
    expectSerialsMatchStock(*ch, "two in the second warehouse");
    // Sells A2, the middle one of three, so that the list at the end can show it back between its
    // neighbours after the reversal.
    const qint64 sale = post(115, md.warehouse, {QStringLiteral("A2")});
    expectSerialsMatchStock(*ch, "one sold");
    // B1 is in stock, but in the second warehouse, so a sale from the first is refused with -51.
    // The bill stays saved without being posted, and the next check finds 2 and 2 as before.
    post(115, md.warehouse, {QStringLiteral("B1")}, -51);
    expectSerialsMatchStock(*ch, "a serial of the other warehouse refused");
    ASSERT_EQ(client->reverse(sale).code, 0);
    expectSerialsMatchStock(*ch, "the sale reversed");
    // Without a goods condition, the list of this warehouse must hold the three serials in order
    // and nothing else: the reversal put A2 back once and the refused sale left no trace of B1.
    EXPECT_EQ(column(serialQuery(*ch, 1, Query{md.warehouse}), "SerialNo"), (QStringList{"A1", "A2", "A3"}));
}

// The tracking rows by the four flags (none: all), and the goods inquiry by direction, with the
// red copy of the reversed sale and the serials entered by hand as opening rows.
TEST_F(StockSerialMethods, TrackingByFlagsAndTheInquiryByDirection)
{
    auto ch = login(kAdmin, QString());
    post(112, md.warehouse, {QStringLiteral("A1"), QStringLiteral("A2")});
    const qint64 sale = post(115, md.warehouse, {QStringLiteral("A1")});
    ASSERT_EQ(client->reverse(sale).code, 0);
    // Written straight to the table, with bill type and ID 0 and no BillDate. Such a row belongs
    // to no bill; the tracking gives it the opening status, and the default period does not leave
    // it out although it has no day.
    db->exec(QStringLiteral("INSERT INTO AAAAABP(SerialNo, BillType, BillID, WareID, StockID, Tag, CompanyID) "
                            "VALUES('M1', 0, 0, '%1', '%2', 2, '%3')")
                 .arg(serialGoods, md.warehouse, kCompany));
    // The history holds five rows: two receipts, one sale, its red copy and one opening row. Each
    // single flag picks its own kind, 2 + 1 + 1 + 1 = 5. Two flags together give the union of
    // their kinds, here 2 + 1 = 3, and no flag gives all five.
    const struct {
        int opening, red, in, out;
        QStringList statuses;
    } flags[] = {
        {0, 0, 1, 0, {"入库", "入库"}},
        {0, 0, 0, 1, {"出库"}},
        {0, 1, 0, 0, {"红冲"}},
        {1, 0, 0, 0, {"期初"}},
        {0, 0, 1, 1, {"入库", "入库", "出库"}},
        {0, 0, 0, 0, {"期初", "入库", "入库", "出库", "红冲"}},
    };
    for (const auto& f : flags) {
        Query q;
        q.opening = f.opening;
        q.red = f.red;
        q.in = f.in;
        q.out = f.out;
        QStringList got = column(serialQuery(*ch, 2, q), "Status");
        QStringList want = f.statuses;
        // Both sides are sorted because only the set of statuses, with their number, is the point
        // here. The order of the tracking is tested with the first rows of a list.
        got.sort();
        want.sort();
        EXPECT_EQ(got, want) << f.opening << f.red << f.in << f.out;
    }
    // Direction 1 finds the rows with Tag 2: the two receipts, the opening row and the red copy,
    // since taking back a sale brings the serial in again. Direction 2 finds the one sale with Tag
    // 3, and 0 finds all five.
    const struct {
        int direction;
        int rows;
    } directions[] = {{0, 5}, {1, 4}, {2, 1}};
    for (const auto& d : directions) {
        Query q;
        q.direction = d.direction;
        const QList<QVariantMap> list = serialQuery(*ch, 3, q);
        EXPECT_EQ(list.size(), d.rows) << d.direction;
        if (d.direction != 0)
            for (const QVariantMap& m : list)
                EXPECT_EQ(m.value(QStringLiteral("Tag")).toInt(), d.direction == 1 ? 2 : 3);
    }
    // A2 was received and never sold, so its inquiry has exactly one row; A1 would bring its sale
    // and the red copy as well.
    Query bySerial;
    bySerial.serial = QStringLiteral("A2");
    EXPECT_EQ(column(serialQuery(*ch, 3, bySerial), "SerialNo"), QStringList{"A2"});
}

// A list asked for its first rows comes with the count of the whole list, and those rows are the
// whole list's first in its order (the hand-entered serial without a day leads the tracking);
// none asked (0), or more than there are, gives all of it; a negative number is refused.
TEST_F(StockSerialMethods, FirstRowsOfAListWithTheCountOfTheWhole)
{
    auto ch = login(kAdmin, QString());
    post(112, md.warehouse, {QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("A3")});
    post(112, second, {QStringLiteral("B1"), QStringLiteral("B2")});
    // The inner post runs first and its ID goes straight to the reversal. A2 is in stock again
    // afterwards, but its sale and the red copy remain as two more rows of history.
    ASSERT_EQ(client->reverse(post(115, md.warehouse, {QStringLiteral("A2")})).code, 0);
    db->exec(QStringLiteral("INSERT INTO AAAAABP(SerialNo, BillType, BillID, WareID, StockID, Tag, CompanyID) "
                            "VALUES('M1', 0, 0, '%1', '%2', 2, '%3')")
                 .arg(serialGoods, md.warehouse, kCompany));
    // Where the counts come from: five serials are in stock, since the M1 row written below the
    // bills does not enter the stock list. Modes 2 and 3 give 5 receipts + 1 sale + 1 red copy +
    // M1 = 8. Mode 5 leaves out M1 and gives 7.
    const struct {
        int mode;
        qsizetype rows;
        const char* firstSerial;
    } lists[] = {{1, 5, "A1"}, {2, 8, "M1"}, {3, 8, "M1"}, {5, 7, "A1"}};
    for (const auto& l : lists) {
        SCOPED_TRACE(l.mode);
        Query q;
        // Only mode 5 gets the two flags. In mode 2 they would cut the list down to receipts and
        // sales, and M1 would no longer lead it.
        q.in = q.out = l.mode == 5;
        const QVariantList args = serialArgs(l.mode, q);
        const QList<QVariantMap> whole = rows(*ch, call(*ch, 1262, args));
        // Fatal on purpose: the next line reads the first row, which an empty list does not have.
        ASSERT_EQ(whole.size(), l.rows);
        EXPECT_EQ(whole[0].value(QStringLiteral("SerialNo")).toString(), QLatin1String(l.firstSerial));
        // For mode 2 with its 8 rows, asking for 0, 1, 3, 8 and 13 must give 8, 1, 3, 8 and 8
        // rows. The case of exactly the whole length is there because an error of one would show
        // at that edge.
        const struct {
            qint64 first;
            qsizetype rows;
        } parts[] = {{0, l.rows}, {1, 1}, {3, 3}, {l.rows, l.rows}, {l.rows + 5, l.rows}};
        for (const auto& p : parts) {
            QVariantList a = args;
            // The number of rows asked for goes in at 16 and the slot for the whole count at 17,
            // which moves the result slot from 16 to 18. The calls without these two slots
            // elsewhere in the tests show that the shorter form is accepted too.
            a.insert(16, p.first);
            a.insert(17, 0);
            const wire::Reply r = call(*ch, 1262, a);
            qint64 result = -1;
            // The part is compared row by row with the beginning of the whole list, so a part
            // sorted differently or picked before the sorting would fail even with the right
            // number of rows.
            EXPECT_EQ(rows(*ch, r, &result), whole.mid(0, p.rows)) << p.first;
            EXPECT_EQ(result, p.rows) << p.first;
            // The result counts the rows sent, slot 17 the rows there are: asking mode 2 for one
            // row gives 1 and 8.
            EXPECT_EQ(r.args.value(17).toLongLong(), l.rows) << p.first;
        }
        QVariantList negative = args;
        // A negative number is answered with an error on the reply, not with a result code, so the
        // test reads `error` here.
        negative.insert(16, -1);
        negative.insert(17, 0);
        EXPECT_FALSE(call(*ch, 1262, negative).error.isEmpty());
    }
}

// Serials entered by hand before the books are opened: a save stores a row the inquiry lists as
// in stock; each bad input gives its code and stores nothing; after the opening nothing is taken.
TEST_F(StockSerialMethods, HandEnteredSerialsAndTheirRefusals)
{
    // INIOVER at '0' stands for books not yet opened, the only state in which these serials may be
    // saved or deleted.
    db->exec(QStringLiteral("UPDATE AAAAAFH SET SubValue = '0' WHERE SubName = 'INIOVER'"));
    auto ch = login(kAdmin, QString());
    // Mode 1 adds and returns the new row's ID, mode 2 edits row `id` and returns 0; a refusal
    // gives a negative code in both. The partner may be left empty.
    const auto save = [&](int mode, qint64 id, const QString& goods, const QString& partner, const QString& stock, const QString& serial,
                          const QString& memo) {
        return code(named(*ch, QStringLiteral("SrvSaveManualSerial"), {kAdmin, kCompany, mode, id, goods, partner, stock, serial, memo, 1, 0}));
    };
    // The blanks around the serial must be gone when it is read back as "M-1", and the quote in
    // the note must arrive unchanged, which it would not if it ended the SQL text early.
    const qint64 id = save(1, 0, serialGoods, md.customer, md.warehouse, QStringLiteral(" M-1 "), QStringLiteral("客户's 退回"));
    ASSERT_GT(id, 0);
    const QList<QVariantMap> listed = serialQuery(*ch, 3);
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(listed[0].value(QStringLiteral("SerialNo")).toString(), QStringLiteral("M-1"));
    EXPECT_EQ(listed[0].value(QStringLiteral("Tag")).toInt(), 2);
    EXPECT_EQ(listed[0].value(QStringLiteral("Memo")).toString(), QStringLiteral("客户's 退回"));
    const qint64 before = count(QStringLiteral("AAAAABP"));
    // Each case spoils one input and keeps the others good, so its code can come from that input
    // alone. The repeated serial is given without the blanks of the first save, so it collides
    // only because the stored one was trimmed.
    const struct {
        const char* what;
        int mode;
        qint64 id;
        QString goods, partner, stock, serial, memo;
        qint64 code;
    } bad[] = {
        {"no goods", 1, 0, QString(), QString(), md.warehouse, QStringLiteral("X"), QString(), -2},
        {"a goods class", 1, 0, QStringLiteral("00000"), QString(), md.warehouse, QStringLiteral("X"), QString(), -2},
        {"unknown warehouse", 1, 0, serialGoods, QString(), QStringLiteral("99999"), QStringLiteral("X"), QString(), -3},
        {"unknown partner", 1, 0, serialGoods, QStringLiteral("99999"), md.warehouse, QStringLiteral("X"), QString(), -5},
        {"blank serial", 1, 0, serialGoods, QString(), md.warehouse, QStringLiteral("   "), QString(), -4},
        {"over-long serial", 1, 0, serialGoods, QString(), md.warehouse, QString(101, QLatin1Char('9')), QString(), -4},
        {"over-long note", 1, 0, serialGoods, QString(), md.warehouse, QStringLiteral("X"), QString(201, QLatin1Char('n')), -6},
        {"the same serial again", 1, 0, serialGoods, QString(), md.warehouse, QStringLiteral("M-1"), QString(), -7},
        {"editing no hand-entered row", 2, id + 1000, serialGoods, QString(), md.warehouse, QStringLiteral("X"), QString(), -1},
    };
    for (const auto& b : bad) {
        EXPECT_EQ(save(b.mode, b.id, b.goods, b.partner, b.stock, b.serial, b.memo), b.code) << b.what;
        // Checked after every case and not once at the end, so that a row stored by mistake is
        // reported with the case that stored it.
        EXPECT_EQ(count(QStringLiteral("AAAAABP")), before) << b.what;
    }
    // The count would not notice an existing row being overwritten, so the first serial is read
    // back as well before the valid edit.
    EXPECT_EQ(scalar(QStringLiteral("SELECT SerialNo FROM AAAAABP WHERE ID = ?"), {id}).toString(), QStringLiteral("M-1"));
    EXPECT_EQ(save(2, id, serialGoods, QString(), md.warehouse, QStringLiteral("M-2"), QString()), 0);
    const wire::Reply loaded = named(*ch, QStringLiteral("SrvLoadManualSerial"), {kAdmin, kCompany, id, 0});
    // The loaded row comes through the second query provider; asking the default one would not
    // fetch it. WareName below is not stored by the save but looked up from the goods.
    const QList<QVariantMap> one = rows(*ch, loaded, nullptr, QStringLiteral("QueryProvider2"));
    ASSERT_EQ(one.size(), 1);
    EXPECT_EQ(one[0].value(QStringLiteral("SerialNo")).toString(), QStringLiteral("M-2"));
    EXPECT_EQ(one[0].value(QStringLiteral("WareName")).toString(), QStringLiteral("商品1"));
    // Once the books are opened the hand-entered serials stay as they are.
    db->exec(QStringLiteral("UPDATE AAAAAFH SET SubValue = '1' WHERE SubName = 'INIOVER'"));
    // With the books opened, even valid input is refused with -100, for a save as for a deletion.
    EXPECT_EQ(save(1, 0, serialGoods, QString(), md.warehouse, QStringLiteral("M-3"), QString()), -100);
    EXPECT_EQ(code(named(*ch, QStringLiteral("SrvDeleteManualSerial"), {kAdmin, kCompany, id, 0})), -100);
    // The books are closed again to show that the refused deletion had left the row in place: now
    // the deletion gives 0, and the second one gives -1 because the row is gone.
    db->exec(QStringLiteral("UPDATE AAAAAFH SET SubValue = '0' WHERE SubName = 'INIOVER'"));
    EXPECT_EQ(code(named(*ch, QStringLiteral("SrvDeleteManualSerial"), {kAdmin, kCompany, id, 0})), 0);
    EXPECT_EQ(code(named(*ch, QStringLiteral("SrvDeleteManualSerial"), {kAdmin, kCompany, id, 0})), -1);
}

// A tracking row goes only when it is of a year before this one; client SQL never writes the
// serial rows.
TEST_F(StockSerialMethods, PastTrackingRowsOnlyAndNoClientSqlOnSerialRows)
{
    auto ch = login(kAdmin, QString());
    post(112, md.warehouse, {QStringLiteral("A1")});
    const qint64 posted = scalar(QStringLiteral("SELECT ID FROM AAAAABP WHERE SerialNo = 'A1'")).toLongLong();
    // The last day of last year is the latest date that may still be deleted, so it tests the edge
    // of the rule. The year is worked out from today to keep the test valid in any year; the
    // second arg() call fills %4 after the first has filled %1 to %3.
    db->exec(QStringLiteral("INSERT INTO AAAAABP(SerialNo, BillType, BillID, WareID, StockID, Tag, CompanyID, BillDate) "
                            "VALUES('OLD', 0, 0, '%1', '%2', 2, '%3', '%4-12-31')")
                 .arg(serialGoods, md.warehouse, kCompany)
                 .arg(QDate::currentDate().year() - 1));
    const qint64 old = scalar(QStringLiteral("SELECT ID FROM AAAAABP WHERE SerialNo = 'OLD'")).toLongLong();
    // The cases build on each other and must stay in this order: the row of this year is refused
    // with -3 and remains, the old one goes, and the same ID asked again gives -1.
    const struct {
        qint64 id;
        qint64 code;
        bool remains;
    } cases[] = {{posted, -3, true}, {old, 0, false}, {old, -1, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(code(named(*ch, QStringLiteral("SrvDeleteSerialTrack"), {kAdmin, kCompany, c.id, 0})), c.code) << c.id;
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAABP WHERE ID = ?"), {c.id}).toInt(), c.remains ? 1 : 0) << c.id;
    }
    const qint64 before = count(QStringLiteral("AAAAABP"));
    // One statement for each way of writing: delete, update and insert. The row count reveals the
    // first and the last; an update leaves the count alone, so the IsUpload value is read after
    // the loop.
    for (const QString& sql : {QStringLiteral("Delete From AAAAABP Where [ID]=%1").arg(posted),
                               QStringLiteral("UPDATE AAAAABP SET IsUpload=1 WHERE [ID]= %1").arg(posted),
                               QStringLiteral("INSERT INTO AAAAABP (SerialNo, WareID) VALUES ('Z', '%1')").arg(serialGoods)}) {
        EXPECT_EQ(code(call(*ch, 1223, {sql, 0})), -1) << sql.toStdString();
        EXPECT_EQ(count(QStringLiteral("AAAAABP")), before);
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT IsUpload FROM AAAAABP WHERE ID = ?"), {posted}).toInt(), 0);
}

// The supervision codes of a period by upload state, their export and upload marks, and one
// bill's codes.
TEST_F(StockSerialMethods, SupervisionCodesByUploadStateAndTheirMarks)
{
    auto ch = login(kAdmin, QString());
    const qint64 in = post(112, md.warehouse, {QStringLiteral("C1"), QStringLiteral("C2")});
    post(115, md.warehouse, {QStringLiteral("C1")});
    Query q;
    // The period is today alone, which shows that both its ends are included.
    q.start = q.end = QDate::currentDate().toString(Qt::ISODate);
    q.in = q.out = 1;
    const QList<QVariantMap> all = serialQuery(*ch, 5, q);
    // Two receipts and one sale. The checks below use fixed indexes, so the size has to hold
    // before they run, and the order of receipts before the sale is part of what is tested.
    ASSERT_EQ(all.size(), 3);
    EXPECT_EQ(column(all, "Status"), (QStringList{"入库", "入库", "出库"}));
    EXPECT_EQ(all[0].value(QStringLiteral("ClientName")).toString(), QStringLiteral("供应商乙"));
    QVariantList ids{all[0].value(QStringLiteral("ID")), all[1].value(QStringLiteral("ID"))};
    // Kind 1 marks rows as exported, kind 2 as uploaded, and the result is the number of rows
    // marked. Exporting both receipts but uploading only the first keeps the two marks apart in
    // the checks that follow.
    EXPECT_EQ(code(named(*ch, QStringLiteral("SrvMarkSupervisionRows"), {kAdmin, kCompany, 1, ids, 0})), 2);
    EXPECT_EQ(code(named(*ch, QStringLiteral("SrvMarkSupervisionRows"), {kAdmin, kCompany, 2, QVariantList{ids[0]}, 0})), 1);
    // One of the three rows is uploaded by now, so state 0 gives 2, state 1 gives 1 and state 2
    // gives 3. The last two cases keep state 2 and switch off one direction, which leaves the 2
    // receipts or the 1 sale.
    const struct {
        int upload, in, out;
        int rows;
    } states[] = {{0, 1, 1, 2}, {1, 1, 1, 1}, {2, 1, 1, 3}, {2, 1, 0, 2}, {2, 0, 1, 1}};
    for (const auto& s : states) {
        Query f = q;
        f.upload = s.upload;
        f.in = s.in;
        f.out = s.out;
        EXPECT_EQ(serialQuery(*ch, 5, f).size(), s.rows) << s.upload << s.in << s.out;
    }
    // The first row is uploaded, so the default state 0 would leave it out. State 2 brings it back
    // to the front, where its export count must be 1.
    q.upload = 2;
    EXPECT_EQ(serialQuery(*ch, 5, q)[0].value(QStringLiteral("ExportCount")).toInt(), 1);
    // Mode 6 reads two slots differently: bill type and bill ID stand where the direction and the
    // opening flag are in the other modes. That is why the arguments are written out here and not
    // built by serialArgs. The period stays empty.
    const QList<QVariantMap> bill = rows(*ch, call(*ch, 1262, {kAdmin, kCompany, 6, QString(), QString(), QString(), QString(), QString(),
                                                               QString(), QString(), 112, in, 0, 0, 0, 0, 0}));
    EXPECT_EQ(column(bill, "SerialNo"), (QStringList{"C1", "C2"}));
    EXPECT_EQ(code(named(*ch, QStringLiteral("SrvMarkBillSupervisionUploaded"), {kAdmin, kCompany, 112, in, 0})), 0);
    // The mark of a whole bill is read from another table than the tracking rows, so both tables
    // carry an IsUpload field.
    EXPECT_EQ(scalar(QStringLiteral("SELECT IsUpload FROM AAAAABG WHERE BillID = ?"), {in}).toInt(), 1);
    EXPECT_EQ(code(named(*ch, QStringLiteral("SrvMarkBillSupervisionUploaded"), {kAdmin, kCompany, 112, in + 999, 0})), -1);
}

// The purchase and sales lines of a goods in the period, an empty batch matching any, with the
// amounts only for the cost right; the stock per warehouse beside them.
TEST_F(StockSerialMethods, BatchTrackingOverThePurchaseAndSalesLines)
{
    auto ch = login(kAdmin, QString());
    // goods[1] has no strict serials, so its bills can be sent without any.
    const QString goods = md.goods[1];
    // Ten bought at 5 make 50 and four sold at 9 make 36; the stock read further down is 10 - 4 =
    // 6.
    ASSERT_EQ(client->sendBill(112, md.supplier, md.warehouse, {{goods, 10, 5, 50}}).code, 0);
    ASSERT_EQ(client->sendBill(115, md.customer, md.warehouse, {{goods, 4, 9, 36}}).code, 0);
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    // Asks for one goods over today, with only the batch and the operator varying. The channel is
    // passed in because the same question is put later by a clerk with fewer rights.
    const auto track = [&](wire::Channel& c, const QString& user, const QString& batch) {
        return rows(c, call(c, 1165, {user, kCompany, goods, QString(), batch, QString(), QString(), today, today, 0}));
    };
    const QList<QVariantMap> lines = track(*ch, kAdmin, QString());
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(column(lines, "DetailSummary"), (QStringList{"进货入库单", "销售出库单"}));
    EXPECT_DOUBLE_EQ(lines[0].value(QStringLiteral("SumTo")).toDouble(), 50);
    EXPECT_EQ(lines[1].value(QStringLiteral("bLongName")).toString(), QStringLiteral("客户甲"));
    // An unknown batch finds nothing, although both lines match when the batch is left empty; so
    // the condition is applied and not ignored.
    EXPECT_TRUE(track(*ch, kAdmin, QStringLiteral("NO-SUCH")).isEmpty());
    const QList<QVariantMap> stock = rows(*ch, call(*ch, 1175, {kAdmin, kCompany, 0, goods, 0}));
    ASSERT_EQ(stock.size(), 1);
    EXPECT_DOUBLE_EQ(stock[0].value(QStringLiteral("Quantity")).toDouble(), 6);
    // Right 440 opens the inquiry for this operator but does not include the cost right. The clerk
    // still gets both lines, and the purchase amount reads 0 where the administrator saw 50.
    addOperator(QStringLiteral("00007"), {{440, 1}});
    auto clerk = login(QStringLiteral("00007"), QStringLiteral("pw"));
    const QList<QVariantMap> masked = track(*clerk, QStringLiteral("00007"), QString());
    ASSERT_EQ(masked.size(), 2);
    EXPECT_DOUBLE_EQ(masked[0].value(QStringLiteral("SumTo")).toDouble(), 0);
}

// Each method refuses an operator without the right its window tests.
TEST_F(StockSerialMethods, RightsAreDecidedOnTheServer)
{
    // The operator holds one right, which is enough to log in but is not the one asked for by any
    // of the calls below.
    addOperator(QStringLiteral("00008"), {{421, 1}});
    auto ch = login(QStringLiteral("00008"), QStringLiteral("pw"));
    const QString u = QStringLiteral("00008");
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    // A `disp` other than 0 calls the method by its number, 0 calls it by its name. A new method
    // of this area needs a row here with arguments in its own order.
    const struct {
        const char* name;
        int disp;
        QVariantList args;
    } calls[] = {
        {"1262", 1262, {u, kCompany, 1, QString(), QString(), QString(), QString(), QString(), QString(), QString(), 0, 0, 0, 0, 0, 0, 0}},
        {"SrvSaveManualSerial", 0, {u, kCompany, 1, 0, serialGoods, QString(), md.warehouse, QStringLiteral("X"), QString(), 1, 0}},
        {"SrvDeleteSerialTrack", 0, {u, kCompany, 1, 0}},
        {"SrvMarkSupervisionRows", 0, {u, kCompany, 1, QVariantList{1}, 0}},
        {"1165", 1165, {u, kCompany, serialGoods, QString(), QString(), QString(), QString(), today, today, 0}},
        {"1168", 1168, {u, kCompany, 0, QString(), QStringLiteral("00001"), 0}},
        {"1169", 1169, {u, kCompany, QStringLiteral("%"), QStringLiteral("00001"), QString(), today, today, QStringLiteral("REPLACE"), 0.0, 0.0, 0}},
        {"1170", 1170, {u, kCompany, QStringLiteral("%"), QString(), QStringLiteral("00001"), 0}},
    };
    // An error on the reply alone does not prove that nothing was done, so the serial rows are
    // counted before and after the refused save and deletion.
    const qint64 before = count(QStringLiteral("AAAAABP"));
    for (const auto& c : calls) {
        const wire::Reply r = c.disp ? call(*ch, c.disp, c.args) : named(*ch, QString::fromLatin1(c.name), c.args);
        EXPECT_FALSE(r.error.isEmpty()) << c.name;
    }
    EXPECT_EQ(count(QStringLiteral("AAAAABP")), before);
}

// A user report's filter values go in as quoted texts; a report that would change the account
// set is refused and changes nothing.
TEST_F(StockSerialMethods, UserReportsRunReadOnly)
{
    auto ch = login(kAdmin, QString());
    // The doubled quote is SQL's way to write one, so the stored name is O'Neil, a value that
    // breaks a statement into which it is pasted without quoting.
    db->exec(QStringLiteral("UPDATE AAAAABY SET LongName = 'O''Neil' WHERE SelfID = '%1'").arg(md.customer));
    // Names and values belong together by position. `result` receives 0 for a report that ran and
    // -1 for one that was refused.
    const auto report = [&](const QString& sql, const QStringList& names, const QStringList& values, qint64* result) {
        return rows(*ch, named(*ch, QStringLiteral("SrvUserReportQuery"), {kAdmin, sql, names, values, 0}), result,
                    QStringLiteral("QueryProvider2"));
    };
    qint64 r = 0;
    // The report writes @Name without quotes of its own, and the value is passed with its single
    // quote as it is. The column alias is in Chinese, so names outside ASCII must pass too.
    const QList<QVariantMap> found = report(QStringLiteral("SELECT SelfID, LongName AS 单位 FROM AAAAABY WHERE LongName = @Name"), {"@Name"},
                                            {QStringLiteral("O'Neil")}, &r);
    EXPECT_EQ(r, 0);
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].value(QStringLiteral("SelfID")).toString(), md.customer);
    // A value is never SQL.
    EXPECT_TRUE(report(QStringLiteral("SELECT SelfID FROM AAAAABY WHERE LongName = @Name"), {"@Name"}, {QStringLiteral("x' OR '1'='1")}, &r)
                    .isEmpty());
    const qint64 partners = count(QStringLiteral("AAAAABY"));
    const QString name = scalar(QStringLiteral("SELECT LongName FROM AAAAAFT WHERE SelfID = ?"), {serialGoods}).toString();
    // The last statement begins with a harmless SELECT and hides the deletion behind it, so a look
    // at the first word is not enough to refuse it.
    for (const QString& sql : {QStringLiteral("UPDATE AAAAAFT SET LongName = 'x'"), QStringLiteral("DELETE FROM AAAAABY"),
                               QStringLiteral("INSERT INTO AAAAABY(SelfID, LongName) VALUES('77777', 'y')"),
                               QStringLiteral("SELECT 1 AS a; DELETE FROM AAAAABY")}) {
        report(sql, {}, {}, &r);
        // The partner count reveals a deletion or an insertion, and the goods name an update, so
        // each statement has a check that would notice it.
        EXPECT_EQ(r, -1) << sql.toStdString();
        EXPECT_EQ(count(QStringLiteral("AAAAABY")), partners) << sql.toStdString();
        EXPECT_EQ(scalar(QStringLiteral("SELECT LongName FROM AAAAAFT WHERE SelfID = ?"), {serialGoods}).toString(), name);
    }
    // One name and no value: the lists differ in length, and the call fails with an error before
    // any result code.
    EXPECT_FALSE(named(*ch, QStringLiteral("SrvUserReportQuery"), {kAdmin, QStringLiteral("SELECT 1"), QStringList{"@A"}, QStringList{}, 0})
                     .error.isEmpty());
}

// The off-book stock of a collection type from its receipts and issues: per goods with the
// class rows, the ledger with the balance before the period, and the check list; another type
// holds none of it.
TEST_F(StockSerialMethods, OffBookStockLedgerAndCheckList)
{
    auto ch = login(kAdmin, QString());
    QString type, otherType;
    ASSERT_GE(schema::insertTreeRow(*db, QStringLiteral("AAAAADM"), QStringLiteral("00000"), {{QStringLiteral("LongName"), QStringLiteral("代收货款")}},
                                    &type),
              0);
    ASSERT_GE(schema::insertTreeRow(*db, QStringLiteral("AAAAADM"), QStringLiteral("00000"), {{QStringLiteral("LongName"), QStringLiteral("代收押金")}},
                                    &otherType),
              0);
    const QString goods = md.goods[1];
    // For off-book bills the collection type takes the place of the warehouse. Type 139 adds and
    // type 140 takes away, so the balance is 10 - 3 = 7.
    ASSERT_EQ(client->sendBill(139, md.customer, type, {{goods, 10, 0, 0}}).code, 0);
    ASSERT_EQ(client->sendBill(140, md.customer, type, {{goods, 3, 0, 0}}).code, 0);
    const QList<QVariantMap> status = rows(*ch, call(*ch, 1168, {kAdmin, kCompany, 0, QString(), type, 0}));
    // Exactly one row, because the goods lies directly below the root and so has no class row
    // above it.
    ASSERT_EQ(status.size(), 1);
    EXPECT_EQ(status[0].value(QStringLiteral("SelfID")).toString(), goods);
    EXPECT_DOUBLE_EQ(status[0].value(QStringLiteral("数量")).toDouble(), 7);
    // The same question for the other type, and then for a partner with no movements, must find
    // nothing; this shows that both conditions narrow the stock.
    EXPECT_TRUE(rows(*ch, call(*ch, 1168, {kAdmin, kCompany, 0, QString(), otherType, 0})).isEmpty());
    EXPECT_TRUE(rows(*ch, call(*ch, 1168, {kAdmin, kCompany, 0, md.supplier, type, 0})).isEmpty());
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    // The goods is given as a pattern with "%" at its end. Slot 8 is sent as 0.0 and comes back
    // with the balance before the period, here still 0, as both bills are of today.
    const wire::Reply ledger = call(*ch, 1169, {kAdmin, kCompany, goods + QStringLiteral("%"), type, QString(), today, today,
                                                QStringLiteral("REPLACE"), 0.0, 0.0, 0});
    const QList<QVariantMap> moves = rows(*ch, ledger);
    ASSERT_EQ(moves.size(), 2);
    EXPECT_DOUBLE_EQ(moves[0].value(QStringLiteral("Quantity")).toDouble(), 10);
    // Issues are listed with a minus sign, so the movements added to the opening balance give the
    // closing one: 0 + 10 - 3 = 7.
    EXPECT_DOUBLE_EQ(moves[1].value(QStringLiteral("Quantity")).toDouble(), -3);
    EXPECT_EQ(moves[1].value(QStringLiteral("BillType")).toInt(), 140);
    EXPECT_DOUBLE_EQ(ledger.args.value(8).toDouble(), 0);
    const QString tomorrow = QDate::currentDate().addDays(1).toString(Qt::ISODate);
    // A period starting tomorrow has no movements, so the result is 0, and the whole balance of 7
    // has moved into the opening slot.
    const wire::Reply later = call(*ch, 1169, {kAdmin, kCompany, goods + QStringLiteral("%"), type, QString(), tomorrow, tomorrow,
                                               QStringLiteral("REPLACE"), 0.0, 0.0, 0});
    EXPECT_EQ(code(later), 0);
    EXPECT_DOUBLE_EQ(later.args.value(8).toDouble(), 7);
    const QList<QVariantMap> check = rows(*ch, call(*ch, 1170, {kAdmin, kCompany, QStringLiteral("%"), QString(), type, 0}));
    ASSERT_EQ(check.size(), 1);
    EXPECT_DOUBLE_EQ(check[0].value(QStringLiteral("Quantity")).toDouble(), 7);

    // The consumables: a tool return is a receipt, a lending an issue.
    const QString tools = QStringLiteral("9999999995");
    ASSERT_EQ(client->sendBill(232, md.customer, tools, {{goods, 5, 0, 0}}).code, 0);
    ASSERT_EQ(client->sendBill(231, md.customer, tools, {{goods, 2, 0, 0}}).code, 0);
    const QList<QVariantMap> held = rows(*ch, call(*ch, 1168, {kAdmin, kCompany, 0, QString(), tools, 0}));
    ASSERT_EQ(held.size(), 1);
    EXPECT_DOUBLE_EQ(held[0].value(QStringLiteral("数量")).toDouble(), 3);
    // The word in slot 7 differs from the ledger above: "EASY_USE" goes with the consumables,
    // "REPLACE" with a collection type.
    const QList<QVariantMap> toolMoves = rows(*ch, call(*ch, 1169, {kAdmin, kCompany, goods + QStringLiteral("%"), tools, QString(), today,
                                                                     today, QStringLiteral("EASY_USE"), 0.0, 0.0, 0}));
    ASSERT_EQ(toolMoves.size(), 2);
    EXPECT_DOUBLE_EQ(toolMoves[0].value(QStringLiteral("Quantity")).toDouble(), 5);
    EXPECT_DOUBLE_EQ(toolMoves[1].value(QStringLiteral("Quantity")).toDouble(), -2);
}

// The off-book stock lists a row for each class above the goods held, at every depth, summing
// the goods below it; a goods of the root has none above it.
TEST_F(StockSerialMethods, OffBookStockSumsEachClassAboveItsGoods)
{
    auto ch = login(kAdmin, QString());
    QString type, top, sub, deep, shallow;
    ASSERT_NO_FATAL_FAILURE(addOffBookTree(&type, &top, &sub, &deep, &shallow));
    // One bill with goods at three depths: `deep` two classes down, `shallow` one class down, and
    // goods[1] directly below the root.
    ASSERT_EQ(client->sendBill(139, md.customer, type, {{deep, 4, 0, 0}, {shallow, 6, 0, 0}, {md.goods[1], 2, 0, 0}}).code, 0);
    QHash<QString, double> held;
    for (const QVariantMap& m : rows(*ch, call(*ch, 1168, {kAdmin, kCompany, 0, QString(), type, 0})))
        held.insert(m.value(QStringLiteral("SelfID")).toString(), m.value(QStringLiteral("数量")).toDouble());
    // `top` sums what lies below it at any depth, 4 + 6 = 10, and counts `deep` once although that
    // also stands in `sub`. The 2 of goods[1] appear in no class.
    const QHash<QString, double> want{{top, 10}, {sub, 4}, {deep, 4}, {shallow, 6}, {md.goods[1], 2}};
    // The loop below looks only for the wanted rows; the size is what reveals an extra one, such
    // as a row for the root.
    EXPECT_EQ(held.size(), want.size()) << QStringList(held.keys()).join(u',').toStdString();
    // The default of -1 makes a missing row fail, with a value that none of the wanted quantities
    // has.
    for (auto it = want.begin(); it != want.end(); ++it)
        EXPECT_DOUBLE_EQ(held.value(it.key(), -1), it.value()) << it.key().toStdString();
}

// The off-book stock summed per goods and class in the method gives the rows and fields of the
// statement that grouped the flows, joined the goods and sorted them: openings beside receipts
// and issues, a goods whose holdings come to nothing, units named by their ID or the goods alone, two partners,
// and a class above a class.
TEST_F(StockSerialMethods, OffBookStockGivesTheRowsOfTheGroupingStatement)
{
    auto ch = login(kAdmin, QString());
    QString type, top, sub, deep, shallow, gone, err;
    ASSERT_NO_FATAL_FAILURE(addOffBookTree(&type, &top, &sub, &deep, &shallow));
    // This goods is received and issued in equal quantity further down, so it must vanish from the
    // list while its class stays.
    ASSERT_NO_FATAL_FAILURE(addTreeRow("AAAAAFT", top, "出清的货", &gone));
    // Makes the awkward cases: a unit named only by its ID, a unit named only on the goods, and a
    // missing Standard. The openings of `deep` are 1.1 and 0.7 for two partners; the third, of 9,
    // carries a SaveTag and must not be counted.
    for (const QString& sql : {
             QStringLiteral("INSERT INTO AAAAAFN(SelfID, LongName) VALUES('U9', '箱')"),
             QStringLiteral("UPDATE AAAAAFT SET UnitName = '', UnitID = 'U9', Standard = NULL WHERE SelfID = '%1'").arg(shallow),
             QStringLiteral("UPDATE AAAAAFT SET UnitName = '', UnitID = '', UnitName0 = '件' WHERE SelfID = '%1'").arg(deep),
             QStringLiteral("INSERT INTO AAAAAEU(WareID, ClientID, CompanyID, StockType, Quantity, ReferQuantity, SaveTag) VALUES"
                            "('%1', '%2', '%3', '%4', 1.1, 0.5, ''), "
                            "('%1', '%5', '%3', '%4', 0.7, 0, ''), ('%1', '%2', '%3', '%4', 9, 0, 'T')")
                 .arg(deep, md.customer, kCompany, type, md.supplier),
         })
        ASSERT_TRUE(db->exec(sql, &err)) << err.toStdString();
    // With the openings, `deep` comes to 1.1 + 0.7 + 4 = 5.8 and `top` to 11.8; for the customer
    // alone they are 5.1 and 11.1. Sums such as 0.3 - 0.1 are not exact in binary, so they also
    // test the rounding to six places.
    ASSERT_EQ(client->sendBill(139, md.customer, type, {{deep, 4, 0, 0}, {shallow, 6, 0, 0}, {gone, 2.2, 0, 0}, {md.goods[1], 0.3, 0, 0}}).code, 0);
    ASSERT_EQ(client->sendBill(140, md.customer, type, {{gone, 2.2, 0, 0}, {md.goods[1], 0.1, 0, 0}}).code, 0);
    // The reference result. `flows` joins openings and movements, and `held` sums them per goods
    // and drops those that come to nothing. A goods' ID begins with the IDs of its classes, so
    // cutting it at each length in `lengths` finds every class above it. Classes come first, then
    // goods, each by ID. Parameters are the type, the company pattern and the partner or '%'; only
    // %1, the unit's name, is filled by arg().
    const QString old = QStringLiteral(
        "WITH flows AS (SELECT WareID, ClientID, 0 AS BillType, '' AS Date, IFNULL(Quantity, 0) AS q, IFNULL(ReferQuantity, 0) AS r, "
        "0 AS BillID, 0 AS IndexID FROM AAAAAEU WHERE StockType = ?1 AND IFNULL(SaveTag, '') = '' AND CompanyID LIKE ?2 "
        "AND (?3 = '%' OR ClientID = ?3) "
        "UNION ALL SELECT m.WareID, m.ClientID, m.BillType, substr(m.Date, 1, 10), m.Quantity, IFNULL(m.ReferQuantity, 0), m.BillID, m.IndexID "
        "FROM SRV_StockMove m WHERE m.StockKind = 2 AND m.CompanyID LIKE ?2 AND (?3 = '%' OR m.ClientID = ?3) "
        "AND (?1 = '9999999995' AND m.BillType IN (231, 232) OR ?1 <> '9999999995' AND m.BillType IN (139, 140) AND m.StockID = ?1)), "
        "held AS MATERIALIZED (SELECT WareID, SUM(q) AS q, SUM(r) AS r FROM flows GROUP BY WareID "
        "HAVING ABS(SUM(q)) > 0.0000001 OR ABS(SUM(r)) > 0.0000001), "
        "lengths AS (SELECT DISTINCT length(SelfID) AS n FROM AAAAAFT WHERE IFNULL(NodeSum, 0) > 0 AND SelfID <> '00000') "
        "SELECT * FROM (SELECT g.SelfID, g.CodeName, g.LongName, g.NodeSum, g.ParentID, ROUND(SUM(h.q), 6) AS \"数量\", "
        "IFNULL(g.Standard, '') AS Standard, IFNULL(g.WareType, '') AS WareType, IFNULL(g.ProducingArea, '') AS ProducingArea, "
        "'' AS UnitName, ROUND(SUM(h.r), 6) AS \"参考数量\" FROM held h JOIN lengths l ON l.n <= length(h.WareID) "
        "JOIN AAAAAFT g ON g.SelfID = substr(h.WareID, 1, l.n) "
        "WHERE IFNULL(g.NodeSum, 0) > 0 AND g.SelfID <> '00000' GROUP BY g.SelfID ORDER BY g.SelfID) "
        "UNION ALL SELECT * FROM (SELECT g.SelfID, g.CodeName, g.LongName, 0, g.ParentID, ROUND(h.q, 6), IFNULL(g.Standard, ''), "
        "IFNULL(g.WareType, ''), IFNULL(g.ProducingArea, ''), "
        "%1, ROUND(h.r, 6) FROM held h JOIN AAAAAFT g ON g.SelfID = h.WareID ORDER BY g.SelfID)").arg(server::md::baseUnitName("g"));
    // Run once for all partners and once for one, because the partner condition acts on the
    // openings and on the movements separately: the supplier's 0.7 must drop out in the second
    // run.
    for (const QString& partner : {QString(), md.customer}) {
        SCOPED_TRACE(partner.isEmpty() ? "every partner" : "one partner");
        wire::Packet want;
        ASSERT_TRUE(store::queryPacket(db->handle(), old, {type, kCompany + QStringLiteral("%"), partner.isEmpty() ? QStringLiteral("%") : partner},
                                       &want, &err))
            << err.toStdString();
        // A fixed number keeps the comparison from passing on two empty results. The rows are
        // `top`, `sub`, `deep`, `shallow` and goods[1].
        ASSERT_EQ(want.rows.size(), 5) << "two classes and three goods";
        ASSERT_EQ(code(call(*ch, 1168, {kAdmin, kCompany, 0, partner, type, 0})), want.rows.size());
        // The packet itself is compared and not rows turned into maps, since maps would lose the
        // order, type and size of the fields that clients receive.
        const wire::Reply got = pull(*ch);
        ASSERT_TRUE(got.packet);
        // The number of fields, and later of rows, is asserted before the loops index into the
        // packet, so a shorter answer fails the test and does not read past its end.
        ASSERT_EQ(got.packet->fields.size(), want.fields.size());
        for (qsizetype f = 0; f < want.fields.size(); ++f) {
            EXPECT_EQ(got.packet->fields[f].name, want.fields[f].name);
            EXPECT_EQ(int(got.packet->fields[f].type), int(want.fields[f].type)) << want.fields[f].name.toStdString();
            EXPECT_EQ(got.packet->fields[f].size, want.fields[f].size) << want.fields[f].name.toStdString();
        }
        ASSERT_EQ(got.packet->rows.size(), want.rows.size());
        // Rows are compared by position, so the order of classes before goods and the sorting
        // within each part are checked with the values.
        for (qsizetype i = 0; i < want.rows.size(); ++i)
            EXPECT_EQ(got.packet->rows[i], want.rows[i]) << i;
    }
}

// The tool stock maintenance: a tool line added, scrapped in part and deleted, each change
// recorded; the refusals store nothing, and nothing changes before the books are opened.
TEST_F(StockSerialMethods, ToolLinesAddScrapDeleteAndTheirRecord)
{
    auto ch = login(kAdmin, QString());
    const QString tool = QStringLiteral("00002");
    // Returns the new line's ID, above 0, or the refusal code. Quantities are taken as QVariant so
    // that a case can send a text where a number belongs. The batch and the date are fixed here
    // and must agree with `key` below.
    const auto add = [&](const QString& goods, const QVariant& qty, const QVariant& refer) {
        return code(call(*ch, 1305, {kAdmin, kCompany, goods, md.customer, qty, refer, QStringLiteral("B1"), QStringLiteral("2026-01-05"),
                                     QString(), QString(), QString(), tool, 0}));
    };
    // Joins the quantities of the tool lines into one text, so a single comparison checks how many
    // lines there are and what they hold. With no line it is empty.
    const auto lines = [&] {
        return scalar(QStringLiteral("SELECT IFNULL(GROUP_CONCAT(Quantity, ','), '') FROM AAAAAEU WHERE StockType = '00002'")).toString();
    };
    struct Case {
        const char* what;
        QString goods;
        QVariant qty, refer;
        qint64 want;
    } refused[] = {
        {"a quantity of 0", md.goods[0], 0.0, 0.0, -2},
        {"a negative quantity", md.goods[0], -1.0, 0.0, -2},
        {"not a number", md.goods[0], QStringLiteral("x"), 0.0, -2},
        {"no such goods", QStringLiteral("99999"), 1.0, 0.0, -1},
        {"a reference quantity the goods has not", md.goods[0], 1.0, 2.0, -130},
    };
    for (const Case& k : refused)
        EXPECT_EQ(add(k.goods, k.qty, k.refer), k.want) << k.what;
    // Checked once after all five cases: none of the refusals left a line behind.
    EXPECT_EQ(lines(), QString());
    ASSERT_GT(add(md.goods[0], 5.0, 0.0), 0);

    const QList<QVariantMap> listed = rows(*ch, call(*ch, 1308, {kAdmin, kCompany, tool, 0}));
    ASSERT_EQ(listed.size(), 1);
    EXPECT_DOUBLE_EQ(listed[0].value(QStringLiteral("数量")).toDouble(), 5);
    EXPECT_EQ(listed[0].value(QStringLiteral("P_ID")).toString(), md.goods[0]);
    EXPECT_EQ(listed[0].value(QStringLiteral("negative")).toString(), QStringLiteral("0"));
    // The type is sent as the number 2 and not as the ID "00002", and is refused with -100.
    EXPECT_EQ(code(call(*ch, 1308, {kAdmin, kCompany, 2, 0})), -100);

    // There is no line ID in these calls. A line is found by partner, goods, type, date and batch
    // together, with the unused parts sent empty; the new quantity or just the result slot is
    // appended for each call.
    const QVariantList key{kAdmin, kCompany, md.customer, md.goods[0], tool, QStringLiteral("2026-01-05"), QString(), QString(), QString(),
                           QStringLiteral("B1")};
    EXPECT_EQ(code(call(*ch, 1307, key + QVariantList{-1.0, 0})), -2);
    // The argument is the quantity that remains, not the one scrapped: the line goes from 5 to 2,
    // where a subtraction would have left 3.
    EXPECT_EQ(code(call(*ch, 1307, key + QVariantList{2.0, 0})), 0);
    EXPECT_EQ(lines(), QStringLiteral("2.0"));
    // The record is a call of its own and takes the change, here 2 - 5 = -3, with the reason. It
    // does not touch the line, which the deletion below still finds.
    EXPECT_GT(code(call(*ch, 1306, {kAdmin, kCompany, 3, QStringLiteral("2026-02-01"), md.goods[0], kAdmin, -3.0, 0.0, QStringLiteral("B1"),
                                    QStringLiteral("2026-01-05"), QString(), QString(), QString(), QStringLiteral("摔坏"), tool, 0})),
              0);
    // The result is the number of lines deleted, 1 here; the same key again gives -1.
    EXPECT_EQ(code(call(*ch, 1304, key + QVariantList{0})), 1);
    EXPECT_EQ(lines(), QString());
    EXPECT_EQ(code(call(*ch, 1304, key + QVariantList{0})), -1) << "the line is gone";
    // One entry only: adding the line, changing its quantity and deleting it wrote nothing here by
    // themselves. A caller that wants a change on record has to make the recording call as well.
    EXPECT_EQ(scalar(QStringLiteral("SELECT GROUP_CONCAT(Kind || ':' || Quantity || ':' || Memo) FROM SRV_ToolStockLog")).toString(),
              QStringLiteral("3:-3.0:摔坏"));

    // Before the books are opened nothing changes.
    ASSERT_TRUE(db->exec(QStringLiteral("UPDATE AAAAAFH SET SubValue = '0' WHERE SubName = 'INIOVER'")));
    // The same kind of input that was accepted before now gives -101, and the recording call is
    // refused in the same way. The books are set back only at the end because the steps above need
    // them opened.
    EXPECT_EQ(add(md.goods[0], 1.0, 0.0), -101);
    EXPECT_EQ(code(call(*ch, 1306, {kAdmin, kCompany, 1, QStringLiteral("2026-02-01"), md.goods[0], kAdmin, 1.0, 0.0, QString(), QString(),
                                    QString(), QString(), QString(), QString(), tool, 0})),
              -101);
    EXPECT_EQ(lines(), QString());
}


} // namespace stockserialstest

