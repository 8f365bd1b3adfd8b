// Stock-taking on the server: counted rows saved under an update tag and purged by it, so that
// a save replaces a count as a whole and two counters (or two tags) never overwrite each other;
// the refused rows store nothing; the stock lines a count starts from; the movements after a
// check date; and the loss and gain bills made from the differences bring the book stock to the
// counted stock when they post.
#include "MethodsFixture.h"
#include "server/posting/tests/BillClient.h"
#include "server/schema/Schema.h"
#include "server/store/Password.h"

#include <QDate>
#include <QMap>

#include <cmath>
#include <limits>

namespace {

using methodtest::rightsText;
using posttest::BillClient;
using posttest::GoodsLine;
using posttest::kAdmin;
using posttest::kCompany;

// Tests keep these two employees' counts apart: kCounter is the default person of a Count, kOther
// the one whose rows must survive what is done for kCounter.
const QString kCounter = QStringLiteral("00000");
const QString kOther = QStringLiteral("00002");

// Each test gets a server and account set of its own with known stock, so expected figures such as
// 10 and 50 come from the receipt in SetUp. Changing that receipt changes the expectations of
// nearly every test below, including those of SnapshotCheck, which derives from this class.
class Stocktake : public methodtest::SessionTest {
protected:
    // The steps depend on each other: the account set needs the running server's database, the
    // class and its member need the seeded tree, and the receipt needs a logged-in client. A fatal
    // check only leaves the function it stands in, which is why startServer is wrapped so that its
    // failure ends SetUp too.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startServer(posttest::kSet));
        // Three goods are seeded, so ware() takes 0, 1 or 2.
        md = posttest::seedAccountSet(*db, 3);
        QString err;
        // The new row's ID comes back in goodsClass and serves as the parent of the next insert,
        // so the two inserts cannot be swapped.
        ASSERT_GE(schema::insertTreeRow(*db, QStringLiteral("AAAAAFT"), QStringLiteral("00000"),
                                        {{QStringLiteral("LongName"), QStringLiteral("配件类")}}, &goodsClass, &err),
                  0);
        // This member gives goodsClass a child. Tests pass goodsClass to the save and to the
        // single-goods lookup to see a class refused where goods are expected.
        ASSERT_GE(schema::insertTreeRow(*db, QStringLiteral("AAAAAFT"), goodsClass, {{QStringLiteral("LongName"), QStringLiteral("类下商品")}},
                                        &classMember, &err),
                  0);
        client = std::make_unique<BillClient>(std::make_unique<wire::InProcessChannel>(server->openInProcessSession()));
        ASSERT_TRUE(client->login());
        // 10 of goods 0 at 5.00 and 4 of goods 1 at 2.50 in the warehouse; goods 2 never came in.
        ASSERT_EQ(client->sendBill(112, md.supplier, md.warehouse, {{ware(0), 10, 5, 50}, {ware(1), 4, 2.5, 10}}).code, 0);
    }

    QString ware(int i) const { return md.goods[i]; }

    // Tests fill this by position, so the order of the fields matters and a new one belongs at the
    // end. Leaving out trailing values keeps the defaults, but an explicit {} or QString() does
    // not: a person given as QString() is empty, not kCounter.
    struct Count {
        QString ware;
        double counted = 0;
        double book = 0;
        // Value of the book quantity, not of the counted one. The unit price read back is amount /
        // book, for example 50 / 10 = 5.
        double amount = 0;
        QString serials;
        QString person = kCounter;
        // Empty stands for the seeded warehouse; saveArgs puts it in, because md is not known to a
        // default value here.
        QString stock;
        QString date = QStringLiteral("2026-03-01");
        QString block;
    };
    // The arguments are positional. The first is the caller and the third the employee the count
    // belongs to, so the administrator can save rows for kOther. The tag is kept out of Count
    // because the same row is often saved under several tags.
    QVariantList saveArgs(const Count& r, qint64 tag) const
    {
        return {kAdmin, kCompany, r.person, r.stock.isEmpty() ? md.warehouse : r.stock, QString(), r.ware, r.counted, 0.0, 0, 0,
                r.date, r.book, 0.0, tag, r.block, QString(), QString(), QString(), QString(), r.amount, r.serials, 0};
    }
    // Gives the stored row's ID, above zero, or a negative code when the row is refused. Saving
    // the same goods again under the same tag gives the same ID.
    qint64 save(wire::Channel& ch, const Count& r, qint64 tag) { return code(call(ch, 1013, saveArgs(r, tag))); }
    // The sign of the tag chooses what goes, within the given employee and warehouse: a positive
    // tag keeps its own rows and removes the others, a negative one removes the rows of that tag,
    // and 0 removes them all. The result is the number of rows removed.
    qint64 purge(wire::Channel& ch, const QString& person, const QString& stock, qint64 tag)
    {
        return code(call(ch, 1039, {kAdmin, kCompany, person, stock, tag, 0}));
    }

    // The pulled rows of QueryProvider after a call, by goods: the values of `fields`.
    QMap<QString, QVariantList> rows(wire::Channel& ch, int disp, const QVariantList& a, const QStringList& fields,
                                     qint64* result = nullptr)
    {
        // The call leaves its result set with the session and the pull below fetches it, so both
        // must go over the same channel with no other query between them.
        const qint64 rc = code(call(ch, disp, a));
        if (result)
            *result = rc;
        wire::Request pull;
        pull.kind = wire::Request::Kind::Pull;
        pull.provider = QStringLiteral("QueryProvider");
        const wire::Reply p = ch.call(pull);
        QMap<QString, QVariantList> out;
        // A refused call ends in an empty map, just like a list without rows. A test that must
        // tell the two apart passes result and checks the code.
        if (!p.packet || rc < 0)
            return out;
        // Rows by goods, or by bill for the stock-taking bill list.
        int self = p.packet->fieldIndex(QStringLiteral("SelfID"));
        if (self < 0)
            self = p.packet->fieldIndex(QStringLiteral("BillID"));
        EXPECT_GE(self, 0);
        // EXPECT_GE records the failure but goes on, so this return is what keeps row[self] from
        // being read at index -1.
        if (self < 0)
            return out;
        for (const QVariantList& row : p.packet->rows) {
            QVariantList v;
            for (const QString& f : fields) {
                const int i = p.packet->fieldIndex(f);
                // A missing column fails the test, and value(-1) then adds an invalid QVariant, so
                // the later values still stand at the positions of their names in fields.
                EXPECT_GE(i, 0) << f.toStdString();
                v << row.value(i);
            }
            // A second row with the same key replaces the first, so size() of the map tells how
            // many different goods or bills came back, not how many rows.
            out.insert(row[self].toString(), v);
        }
        return out;
    }
    // Reads back one employee's count of the seeded warehouse. Tests index the values by the order
    // of the names below: 0 counted quantity, 1 book quantity, 2 unit price, 3 date.
    QMap<QString, QVariantList> stored(wire::Channel& ch, const QString& person = kCounter, qint64* result = nullptr)
    {
        return rows(ch, 1134, {kAdmin, kCompany, 1, person, md.warehouse, QString(), 0},
                    {QStringLiteral("盘点数量"), QStringLiteral("库存量"), QStringLiteral("单价"), QStringLiteral("日期"),
                     QStringLiteral("GoodIndexID")},
                    result);
    }
    int count(const QString& sql) { return scalar(sql).toInt(); }
    // SUM over no rows is NULL, so IFNULL makes goods without a stock row read as 0.
    double stockOf(const QString& w)
    {
        return scalar(QStringLiteral("SELECT IFNULL(SUM(Quantity), 0) FROM AAAAAEY WHERE WareID = ? AND StockID = ?"), {w, md.warehouse})
            .toDouble();
    }

    posttest::MasterData md;
    QString goodsClass, classMember;
    // Posts bills over a session of its own, apart from the channels that the tests open with
    // login().
    std::unique_ptr<BillClient> client;
};

TEST_F(Stocktake, ASaveUnderANewTagReplacesTheCountAndLeavesOtherCountersAlone)
{
    auto ch = login(kAdmin, QString());
    // The other employee's count of the same warehouse, under its own tag.
    ASSERT_GT(save(*ch, {ware(0), 3, 10, 50, {}, kOther}, 5), 0);
    // The only rows of this employee carry tag 5, the tag being kept, so nothing is removed.
    ASSERT_EQ(purge(*ch, kOther, md.warehouse, 5), 0);

    ASSERT_GT(save(*ch, {ware(0), 8, 10, 50}, 7), 0);
    ASSERT_GT(save(*ch, {ware(1), 5, 4, 10}, 7), 0);
    // The same line twice under one tag is one row, the second count standing.
    ASSERT_GT(save(*ch, {ware(1), 6, 4, 10}, 7), 0);
    // Three saves left two rows, both under tag 7, so there is nothing to purge. Had the repeated
    // line become a row of its own, got.size() below would be 3.
    EXPECT_EQ(purge(*ch, kCounter, md.warehouse, 7), 0);
    QMap<QString, QVariantList> got = stored(*ch);
    ASSERT_EQ(got.size(), 2);
    EXPECT_DOUBLE_EQ(got.value(ware(0))[0].toDouble(), 8);
    EXPECT_DOUBLE_EQ(got.value(ware(0))[1].toDouble(), 10);
    EXPECT_DOUBLE_EQ(got.value(ware(0))[2].toDouble(), 5) << "unit price = book amount / book quantity";
    EXPECT_EQ(got.value(ware(0))[3].toString(), QStringLiteral("2026-03-01"));
    EXPECT_DOUBLE_EQ(got.value(ware(1))[0].toDouble(), 6);

    // A later save under another tag keeps only its own rows once it purges.
    ASSERT_GT(save(*ch, {ware(0), 9, 10, 50}, 8), 0);
    // Two rows of tag 7 and the new one of tag 8. The goods saved under both tags has two rows at
    // this moment, one counted 8 and one counted 9.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAAEH WHERE PersonID = '00000'")), 3)
        << "until the purge both tags' rows are there";
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAAEH WHERE PersonID = '00000' AND UpdateTag = 7 AND CheckedNumber = 8")), 1)
        << "the other tag's row is not changed";
    // Both rows of tag 7 go, also that of goods 1, which the new save did not contain: a save
    // stands for the whole count and is not merged into the earlier one.
    EXPECT_EQ(purge(*ch, kCounter, md.warehouse, 8), 2);
    got = stored(*ch);
    ASSERT_EQ(got.size(), 1);
    EXPECT_DOUBLE_EQ(got.value(ware(0))[0].toDouble(), 9);

    const QMap<QString, QVariantList> other = stored(*ch, kOther);
    ASSERT_EQ(other.size(), 1);
    EXPECT_DOUBLE_EQ(other.value(ware(0))[0].toDouble(), 3);

    // A negative tag takes back the rows of that tag only.
    ASSERT_GT(save(*ch, {ware(1), 2, 4, 10}, 9), 0);
    // Only the row just saved under 9 is removed. The row of tag 8 stays, as the next line checks,
    // whereas purging with +9 would have removed that one instead.
    EXPECT_EQ(purge(*ch, kCounter, md.warehouse, -9), 1);
    EXPECT_EQ(stored(*ch).keys(), QStringList{ware(0)});

    // Tag 0 discards everything of the employee and warehouse; "%" every employee's.
    EXPECT_EQ(purge(*ch, kCounter, md.warehouse, 0), 1);
    EXPECT_EQ(stored(*ch).size(), 0);
    EXPECT_EQ(stored(*ch, kOther).size(), 1);
    // One row is left in the table by now, kOther's count of goods 0, so the wildcards for
    // employee and warehouse remove exactly 1.
    EXPECT_EQ(purge(*ch, QStringLiteral("%"), QStringLiteral("%"), 0), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAAEH")), 0);
}

TEST_F(Stocktake, EachSaveGetsATagOfItsOwnThatNoStoredRowCarries)
{
    auto ch = login(kAdmin, QString());
    auto other = login(kAdmin, QString());
    // The channel is a parameter so that tags can be drawn from two sessions and compared as one
    // sequence.
    const auto newTag = [this](wire::Channel& on) { return code(named(on, QStringLiteral("SrvNewCheckSaveTag"), {kAdmin, kCompany, 0})); };
    // Rows an older client stored under tags of its own making: tags 1 and 3 are taken.
    for (qint64 taken : {1, 3})
        ASSERT_GT(save(*ch, {ware(0), 2, 10, 50, {}, kOther}, taken), 0);
    QList<qint64> tags;
    // Even turns use ch and odd ones the other session. The sequence passes over 1, gives 2,
    // passes over 3 and goes on with 4, 5 and 6. Numbering kept per session would repeat a tag
    // here.
    for (int i = 0; i < 4; ++i)
        tags << newTag(i % 2 ? *other : *ch);
    EXPECT_EQ(tags, (QList<qint64>{2, 4, 5, 6})) << "from both sessions, in turn, past the tags rows carry";

    // Two saves one after the other: the first one stored, the second refused and taken back,
    // which leaves the first one's rows.
    const qint64 first = newTag(*ch), second = newTag(*ch);
    ASSERT_NE(first, second);
    ASSERT_GT(save(*ch, {ware(0), 8, 10, 50}, first), 0);
    ASSERT_GT(save(*ch, {ware(1), 5, 4, 10}, first), 0);
    // The first save completes with its purge. The second never reaches a purge with its positive
    // tag, which is what would have removed these two rows.
    EXPECT_EQ(purge(*ch, kCounter, md.warehouse, first), 0);
    ASSERT_GT(save(*ch, {ware(0), 7, 10, 50}, second), 0);
    // The line before stored one row under the second tag, and a refused line does not undo it.
    // The client has to take it back itself with the negative tag, which is why the purge below
    // reports 1.
    EXPECT_LT(save(*ch, {ware(1), -1, 4, 10}, second), 0);
    EXPECT_EQ(purge(*ch, kCounter, md.warehouse, -second), 1);
    const QMap<QString, QVariantList> got = stored(*ch);
    ASSERT_EQ(got.keys(), (QStringList{ware(0), ware(1)}));
    // Still 8 from the first save; the 7 of the second one went with its tag.
    EXPECT_DOUBLE_EQ(got.value(ware(0))[0].toDouble(), 8);

    // Without the stock check right there is no tag.
    store::Stmt ins(db->handle(), QStringLiteral("INSERT INTO AAAAACV(PersonID, PassWord, \"Limit\") VALUES(?, ?, ?)"));
    ins.bindAll({QStringLiteral("00001"), store::hashPassword(QStringLiteral("pw")), rightsText({{529, 1}})});
    ins.step();
    auto clerk = login(QStringLiteral("00001"), QStringLiteral("pw"));
    // A missing right comes back as the reply's error text, not as a negative result code, so
    // error is what has to be checked.
    EXPECT_FALSE(named(*clerk, QStringLiteral("SrvNewCheckSaveTag"), {QStringLiteral("00001"), kCompany, 0}).error.isEmpty());
}

TEST_F(Stocktake, SerialsAreKeptWithTheirRowAndGoWithIt)
{
    auto ch = login(kAdmin, QString());
    // Each serial takes three fields, every field closed by \r: the number, a text and a status.
    // SN2 has an empty text, which must still count as a field, or the fields after it would shift
    // and the number of rows would not be 3.
    const QString text = QStringLiteral("SN1\r甲\r0\rSN2\r\r1\rSN3\r丙\r2\r");
    const qint64 id = save(*ch, {ware(0), 10, 10, 50, text}, 3);
    ASSERT_GT(id, 0);
    // The ID returned by the save is what links the serial rows to their counted row.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAAEJ WHERE CheckedID = %1").arg(id)), 3);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Status FROM AAAAAEJ WHERE SerialNo = 'SN3'")).toString(), QStringLiteral("2"));
    // The sheet reads them back through the translator, as it does for a stored row.
    const wire::Reply r = call(*ch, 1223, {QStringLiteral("Select * from AAAAAEJ where CheckedID = %1 AND CompanyID = '%2'").arg(id).arg(kCompany), 0});
    EXPECT_EQ(code(r), 0);
    // Saved again under the same tag the serials are replaced, not added to.
    ASSERT_EQ(save(*ch, {ware(0), 10, 10, 50, QStringLiteral("SN9\r\r0\r")}, 3), id);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAAEJ")), 1);
    // The purge reports the counted row alone, 1, although its serial goes with it.
    EXPECT_EQ(purge(*ch, kCounter, md.warehouse, 0), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAAEJ")), 0);
}

TEST_F(Stocktake, RefusedRowsStoreNothing)
{
    auto ch = login(kAdmin, QString());
    // Pairs a row that must be refused with its code; what names the case in the failure message,
    // since all cases share one check.
    struct Case {
        const char* what;
        Count row;
        qint64 expected;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The codes tell the kinds of refusal apart: -1 for a warehouse, goods or employee that cannot
    // be used, -2 for the quantity, -3 for the date and -4 for a text that is too long. Each row
    // is wrong in one respect only, so its code cannot come from another check.
    const QList<Case> cases{
        {"unknown warehouse", {ware(0), 1, 10, 50, {}, kCounter, QStringLiteral("99999")}, -1},
        {"a goods class", {goodsClass, 1, 0, 0}, -1},
        {"unknown goods", {QStringLiteral("77777"), 1, 0, 0}, -1},
        {"no employee", {ware(0), 1, 10, 50, {}, QString()}, -1},
        {"negative count", {ware(0), -1, 10, 50}, -2},
        {"count not a number", {ware(0), nan, 10, 50}, -2},
        {"check date not a date", {ware(0), 1, 10, 50, {}, kCounter, {}, QStringLiteral("2026-13-45")}, -3},
        {"over-long batch code", {ware(0), 1, 10, 50, {}, kCounter, {}, QStringLiteral("2026-03-01"), QString(51, QLatin1Char('x'))}, -4},
        {"over-long employee", {ware(0), 1, 10, 50, {}, QString(26, QLatin1Char('1'))}, -4},
    };
    // EXPECT rather than ASSERT, so one wrong code does not hide the cases after it. The table is
    // counted once at the end, which covers them all.
    for (const Case& k : cases)
        EXPECT_EQ(save(*ch, k.row, 4), k.expected) << k.what;
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAAEH")), 0);
}

TEST_F(Stocktake, CountingNeedsTheStockCheckRight)
{
    store::Stmt ins(db->handle(), QStringLiteral("INSERT INTO AAAAACV(PersonID, PassWord, \"Limit\") VALUES(?, ?, ?)"));
    ins.bindAll({QStringLiteral("00001"), store::hashPassword(QStringLiteral("pw")), rightsText({{529, 1}})});
    ins.step();
    auto clerk = login(QStringLiteral("00001"), QStringLiteral("pw"));
    QVariantList a = saveArgs({ware(0), 1, 10, 50}, 4);
    // The caller must be the clerk who is logged in, while the employee counted for stays
    // kCounter. The call is then refused for the right and not for a caller that differs from the
    // session.
    a[0] = QStringLiteral("00001");
    // Saving, purging and listing are each refused on their own, so a user without the right can
    // neither change a count nor read one.
    for (const auto& [disp, args] : QList<std::pair<int, QVariantList>>{
             {1013, a},
             {1039, {QStringLiteral("00001"), kCompany, QStringLiteral("%"), QStringLiteral("%"), 0, 0}},
             {1134, {QStringLiteral("00001"), kCompany, 1, kCounter, md.warehouse, QString(), 0}}}) {
        const wire::Reply r = call(*clerk, disp, args);
        EXPECT_FALSE(r.error.isEmpty()) << disp;
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAAEH")), 0);
}

TEST_F(Stocktake, StockListsShowTheBookStockAndWhatIsCounted)
{
    auto ch = login(kAdmin, QString());
    // Saved for kOther and read by the administrator, which shows that the list's counted column
    // is not limited to the caller's own count.
    ASSERT_GT(save(*ch, {ware(0), 7, 10, 50, {}, kOther}, 1), 0);
    const QStringList fields{QStringLiteral("Quantity"), QStringLiteral("SumTo"), QStringLiteral("Price"), QStringLiteral("CheckedNumber")};
    QMap<QString, QVariantList> whole = rows(*ch, 1150, {kAdmin, kCompany, md.warehouse, QString(), 0, 0}, fields);
    ASSERT_EQ(whole.size(), 2) << "goods never received are no stock line";
    EXPECT_DOUBLE_EQ(whole.value(ware(0))[0].toDouble(), 10);
    EXPECT_DOUBLE_EQ(whole.value(ware(0))[1].toDouble(), 50);
    EXPECT_DOUBLE_EQ(whole.value(ware(0))[2].toDouble(), 5);
    EXPECT_DOUBLE_EQ(whole.value(ware(0))[3].toDouble(), 7) << "what any employee counted";
    EXPECT_DOUBLE_EQ(whole.value(ware(1))[3].toDouble(), 0);
    // The fifth argument is now 1 and leaves out goods already counted. Goods 0 drops out because
    // of kOther's count, so only goods 1 remains.
    const QMap<QString, QVariantList> uncounted = rows(*ch, 1150, {kAdmin, kCompany, md.warehouse, QString(), 1, 0}, fields);
    EXPECT_EQ(uncounted.keys(), QStringList{ware(1)});
    // The auto-parts goods columns come from the goods record.
    ASSERT_TRUE(db->exec(QStringLiteral("UPDATE AAAAAFT SET PartTypeName = '原厂件', CurrencyCode = 'TY-01', CurrencyCarType = '通用车型' "
                                        "WHERE SelfID = '%1'").arg(ware(0))));
    // The list is called again because the values come from the goods record as it stands at the
    // call; whole was read before the update.
    const QMap<QString, QVariantList> parts =
        rows(*ch, 1150, {kAdmin, kCompany, md.warehouse, QString(), 0, 0},
             {QStringLiteral("PartTypeName"), QStringLiteral("CurrencyCode"), QStringLiteral("CurrencyCarType")});
    EXPECT_EQ(parts.value(ware(0)), (QVariantList{QStringLiteral("原厂件"), QStringLiteral("TY-01"), QStringLiteral("通用车型")}));

    // One goods: its stock line, or one line at zero for a goods the warehouse does not hold.
    const QStringList wareFields{QStringLiteral("库存量"), QStringLiteral("金额"), QStringLiteral("WareOrder")};
    // Only the goods differs between the three lookups, so the other positional arguments are
    // fixed here.
    const auto wareArgs = [&](const QString& w) {
        return QVariantList{kAdmin, kCompany, 1, md.warehouse, QString(), w, 0, QString(), QString(), QString(), QString(), QString(), 0};
    };
    QMap<QString, QVariantList> one = rows(*ch, 1135, wareArgs(ware(1)), wareFields);
    ASSERT_EQ(one.size(), 1);
    EXPECT_DOUBLE_EQ(one.value(ware(1))[0].toDouble(), 4);
    EXPECT_DOUBLE_EQ(one.value(ware(1))[1].toDouble(), 10);
    one = rows(*ch, 1135, wareArgs(ware(2)), wareFields);
    ASSERT_EQ(one.size(), 1);
    EXPECT_DOUBLE_EQ(one.value(ware(2))[0].toDouble(), 0);
    qint64 rc = 0;
    // The map would be empty for a refusal and for no rows alike, so the code is taken through rc.
    rows(*ch, 1135, wareArgs(goodsClass), wareFields, &rc);
    EXPECT_LT(rc, 0) << "a class is no goods to count";
}

TEST_F(Stocktake, MovementsAfterTheCheckDateTakeTheBookBackToIt)
{
    auto ch = login(kAdmin, QString());
    // Today 3 of goods 0 go out.
    ASSERT_EQ(client->sendBill(115, md.customer, md.warehouse, {{ware(0), 3, 9, 27}}).code, 0);
    // The call travels as statement text. The first arg() fills %1 to %4 in one pass, so a percent
    // sign inside one of those values would not be taken for a place mark by the others.
    const wire::Reply r = call(*ch, 1223, {QStringLiteral("AAAAAWF '%1','%2','%3','%4',%5,'%6'")
                                               .arg(kAdmin, kCompany, md.warehouse, ware(0))
                                               .arg(0)
                                               .arg(QDate::currentDate().addDays(-2).toString(Qt::ISODate)),
                                           0});
    ASSERT_EQ(code(r), 0);
    wire::Request pull;
    pull.kind = wire::Request::Kind::Pull;
    // This result waits under QueryProvider2, while rows() pulls from QueryProvider, so the pull
    // is written out here.
    pull.provider = QStringLiteral("QueryProvider2");
    const wire::Reply p = ch->call(pull);
    ASSERT_TRUE(p.packet);
    ASSERT_EQ(p.packet->rows.size(), 1);
    // Both bills are booked after the day before yesterday: +10 in, -3 out.
    EXPECT_DOUBLE_EQ(p.packet->rows[0][0].toDouble(), 7);
    // 10 x 5 = 50 came in and 3 x 5 = 15 went out, which leaves 35. The sale counts at its cost of
    // 5; at its selling price of 9 the result would be 50 - 27 = 23.
    EXPECT_DOUBLE_EQ(p.packet->rows[0][2].toDouble(), 35);
    // Nothing booked after today: no row, so the book figures stand.
    const wire::Reply none = call(*ch, 1223, {QStringLiteral("AAAAAWF '%1','%2','%3','%4',0,'%5'")
                                                  .arg(kAdmin, kCompany, md.warehouse, ware(0), QDate::currentDate().toString(Qt::ISODate)),
                                              0});
    // Only movements after the check date count, not those of the day itself: both bills are from
    // today and today is the check date. Having no row is reported as -2, not as a row of zeros.
    EXPECT_EQ(code(none), -2);
}

// The differences of a count become a loss (133) and a gain (134) bill; once they post, the
// book stock is the counted stock.
TEST_F(Stocktake, LossAndGainOfTheDifferencesBringTheBookToTheCount)
{
    auto ch = login(kAdmin, QString());
    // Goods 0 is counted 3 below its book of 10 and goods 1 is counted 2 above its book of 4, so
    // one loss and one gain arise.
    ASSERT_GT(save(*ch, {ware(0), 7, 10, 50}, 2), 0);
    ASSERT_GT(save(*ch, {ware(1), 6, 4, 10}, 2), 0);
    const QMap<QString, QVariantList> got = stored(*ch);
    for (auto it = got.cbegin(); it != got.cend(); ++it) {
        const double diff = it.value()[0].toDouble() - it.value()[1].toDouble();
        // The bill type carries the direction, so the quantity is sent without its sign. Equal
        // quantities would fall to 134 with a quantity of 0, but neither goods here has that.
        const int type = diff < 0 ? 133 : 134;
        const double price = it.value()[2].toDouble();
        // With the unit price of the stored count, the loss is 3 x 5 = 15 and the gain 2 x 2.5 =
        // 5.
        ASSERT_EQ(client->sendBill(type, QString(), md.warehouse, {{it.key(), std::fabs(diff), price, std::fabs(diff) * price, 0, price}}).code, 0)
            << type;
    }
    EXPECT_DOUBLE_EQ(stockOf(ware(0)), 7);
    EXPECT_DOUBLE_EQ(stockOf(ware(1)), 6);
}

} // namespace

// The snapshot check: a warehouse's stock frozen, stock-taking bills (300) entered against it,
// their differences made into loss and overflow drafts that bring the book to the count.
class SnapshotCheck : public Stocktake {
protected:
    // Operation A takes the snapshot and D clears it. The result is 0 when done, -1 for an unknown
    // operation or warehouse, and -2 once a count has been entered against the snapshot.
    qint64 prepare(wire::Channel& ch, const QString& op, const QString& stock = QString())
    {
        return code(call(ch, 30009, {kAdmin, kCompany, op, QDate::currentDate().toString(Qt::ISODate),
                                     stock.isEmpty() ? md.warehouse : stock, 0}));
    }
    // A stock-taking bill as its form stores it: a master and one line per counted goods.
    qint64 enterCount(wire::Channel& ch, const QList<std::pair<QString, double>>& counted)
    {
        QVariantList m(60, 0);
        m[0] = kAdmin;
        m[1] = kCompany;
        m[2] = 0;
        m[3] = QDate::currentDate().toString(Qt::ISODate);
        m[6] = 300;
        m[12] = md.warehouse;
        m[19] = 0;
        m[20] = QStringLiteral("F");
        m[59] = QVariant();
        const qint64 id = code(call(ch, 1006, m));
        EXPECT_GT(id, 0);
        for (const auto& [w, q] : counted) {
            QVariantList a(72, 0);
            a[0] = kAdmin;
            a[1] = kCompany;
            a[2] = id;
            a[3] = QStringLiteral("0000100001");
            a[4] = QString();
            a[6] = md.warehouse;
            a[8] = w;
            a[11] = q;
            a[29] = QDate::currentDate().toString(Qt::ISODate);
            a[30] = 1001;
            a[35] = QString();
            a[36] = 7;
            a[37] = 300;
            a[41] = 1.0;
            a[70] = QVariant();
            a[71] = QVariant();
            EXPECT_EQ(code(call(ch, 1007, a)), 0);
        }
        return id;
    }
    // checkType 0 treats goods nobody counted as unchanged, 1 as counted at zero. The result is
    // the number of drafts made, -1 without a snapshot, or -2 when nothing differs. The 4 and 7
    // near the end come back as AdjunctCount on the loss draft and the gain draft, so tests can
    // tell which one was passed on.
    qint64 create(wire::Channel& ch, int checkType)
    {
        return code(call(ch, 30012, {kAdmin, kCompany, QString(), 1, QString(), md.warehouse, QDate::currentDate().toString(Qt::ISODate),
                                     checkType, 4, 7, 0}));
    }
    // A draft posts as the stock adjustment window posts it: its lines sent again as a bill to
    // post, the draft then removed.
    qint64 postDraft(qint64 draft, int type)
    {
        QList<GoodsLine> lines;
        // The draft's rows without a goods are left out, since they are no lines to post.
        store::Stmt q(db->handle(), QStringLiteral("SELECT WareID, Quantity, Price, SumTo FROM AAAAAAR WHERE BillID = ? AND WareID <> ''"));
        q.bind(1, draft);
        while (q.step())
            // A found goods without any cost is posted at zero, as the user confirms it.
            lines.append({q.text(0), q.real(1), q.real(2), q.real(3), 0, q.real(2), q.real(2) == 0 ? 1 : 0});
        EXPECT_FALSE(lines.isEmpty());
        const qint64 rc = client->sendBill(type, QString(), md.warehouse, lines).code;
        // The draft goes only after its bill has posted, so a failed posting leaves it in place.
        if (rc == 0)
            client->deleteDraft(draft, type);
        return rc;
    }
    // Mode 0 lists the bills still open and mode 1 the processed ones. The start in 1900 leaves
    // the period open towards the past. Values are indexed by the names below: 1 is the state, 2
    // the loss bill's tag and 3 the overflow bill's.
    QMap<QString, QVariantList> checkBills(wire::Channel& ch, int mode)
    {
        return rows(ch, 30010, {kAdmin, kCompany, QStringLiteral("1900-01-01"), QDate::currentDate().toString(Qt::ISODate), md.warehouse, mode,
                                QStringLiteral("00000"), 0},
                    {QStringLiteral("BillID"), QStringLiteral("CheckState"), QStringLiteral("LoseBillTag"), QStringLiteral("SpillBillTag")});
    }
};

TEST_F(SnapshotCheck, PreparedCountedAndItsDraftsPostTheBookToTheCount)
{
    auto ch = login(kAdmin, QString());
    EXPECT_EQ(create(*ch, 0), -1) << "no snapshot yet";
    ASSERT_EQ(prepare(*ch, QStringLiteral("A")), 0);
    // Goods 0 and 1 are in the warehouse; goods 2 never came in and so has no snapshot row.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SRV_CheckSnapshot WHERE WareID <> ''")), 2);
    const qint64 bill = enterCount(*ch, {{ware(0), 7}});
    ASSERT_GT(bill, 0);
    // Once counting has begun the snapshot stays as it was taken.
    EXPECT_EQ(prepare(*ch, QStringLiteral("A")), -2);
    EXPECT_EQ(prepare(*ch, QStringLiteral("D")), -2);

    // A full check: goods 1 was not counted and so is gone as well.
    EXPECT_EQ(create(*ch, 1), 1) << "one loss draft, no overflow";
    // Drafts and posted bills share the table, so Draft = 1 and the highest ID pick the draft that
    // was just made.
    const qint64 loss = scalar(QStringLiteral("SELECT MAX(BillID) FROM AAAAABG WHERE BillType = 133 AND Draft = 1")).toLongLong();
    ASSERT_GT(loss, 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT AdjunctCount FROM AAAAABG WHERE BillID = %1").arg(loss)).toInt(), 4);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SRV_CheckSnapshot")), 0) << "the snapshot is cleared";
    EXPECT_EQ(checkBills(*ch, 0).size(), 0);
    const QMap<QString, QVariantList> history = checkBills(*ch, 1);
    ASSERT_EQ(history.size(), 1);
    EXPECT_EQ(history.first()[1].toString(), QStringLiteral("已处理"));
    EXPECT_EQ(history.first()[2].toInt(), 4);
    // No overflow draft was made, so its tag stays 0 although 7 was passed in.
    EXPECT_EQ(history.first()[3].toInt(), 0);

    // Making the draft does not finish the check; the loss has to post before the book goes from
    // 10 to 7 and from 4 to 0.
    EXPECT_EQ(postDraft(loss, 133), 0);
    EXPECT_DOUBLE_EQ(stockOf(ware(0)), 7);
    EXPECT_DOUBLE_EQ(stockOf(ware(1)), 0);

    // Set back to unprocessed, the bill is open again.
    EXPECT_EQ(code(call(*ch, 1047, {kAdmin, kCompany, bill, 0, -1, 0})), 0);
    EXPECT_EQ(checkBills(*ch, 0).size(), 1);
}

TEST_F(SnapshotCheck, APartialCheckTouchesOnlyTheCountedGoods)
{
    auto ch = login(kAdmin, QString());
    ASSERT_EQ(prepare(*ch, QStringLiteral("A")), 0);
    enterCount(*ch, {{ware(0), 10}});
    // Goods 0 is counted 10 against a book of 10, and goods 1 does not matter with type 0. Because
    // the snapshot stays, counting can go on in a second bill.
    EXPECT_EQ(create(*ch, 0), -2) << "counted as the book: nothing to make, the snapshot stays";
    EXPECT_GT(count(QStringLiteral("SELECT COUNT(*) FROM SRV_CheckSnapshot")), 0);
    // The new bill adds to the first one: 10 + 2 = 12 for goods 0, a gain of 2. Had it replaced
    // the first, the count of 2 would have made a loss of 8.
    enterCount(*ch, {{ware(0), 2}, {ware(2), 3}});
    // Goods 0 counted 12 in two bills, goods 2 (never received) found 3; goods 1 not counted.
    EXPECT_EQ(create(*ch, 0), 1);
    const qint64 gain = scalar(QStringLiteral("SELECT MAX(BillID) FROM AAAAABG WHERE BillType = 134 AND Draft = 1")).toLongLong();
    ASSERT_GT(gain, 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT AdjunctCount FROM AAAAABG WHERE BillID = %1").arg(gain)).toInt(), 7);
    // Goods 2 was never received and so has no cost, which makes this the case that needs the
    // zero-price flag in postDraft.
    EXPECT_EQ(postDraft(gain, 134), 0);
    EXPECT_DOUBLE_EQ(stockOf(ware(0)), 12);
    EXPECT_DOUBLE_EQ(stockOf(ware(1)), 4);
    EXPECT_DOUBLE_EQ(stockOf(ware(2)), 3);
}

TEST_F(SnapshotCheck, ClearedSnapshotsAndRefusedCalls)
{
    auto ch = login(kAdmin, QString());
    ASSERT_EQ(prepare(*ch, QStringLiteral("A")), 0);
    // With no count entered yet the snapshot can be cleared, where the same call after a count
    // gives -2.
    EXPECT_EQ(prepare(*ch, QStringLiteral("D")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SRV_CheckSnapshot")), 0);
    EXPECT_EQ(prepare(*ch, QStringLiteral("X")), -1);
    // The operation is valid here, so the -1 comes from the warehouse alone.
    EXPECT_EQ(prepare(*ch, QStringLiteral("A"), QStringLiteral("99999")), -1);
    store::Stmt ins(db->handle(), QStringLiteral("INSERT INTO AAAAACV(PersonID, PassWord, \"Limit\") VALUES(?, ?, ?)"));
    ins.bindAll({QStringLiteral("00001"), store::hashPassword(QStringLiteral("pw")), rightsText({{424, 1}})});
    ins.step();
    auto clerk = login(QStringLiteral("00001"), QStringLiteral("pw"));
    // The arguments are otherwise in order, so the error text shows that holding right 424 does
    // not allow making the bills.
    EXPECT_FALSE(call(*clerk, 30012, {QStringLiteral("00001"), kCompany, QString(), 1, QString(), md.warehouse,
                                      QDate::currentDate().toString(Qt::ISODate), 0, 1, 1, 0})
                     .error.isEmpty())
        << "making the bills needs its own right";
}

// 盘点汇总统计: the counted goods of the period's stock-taking bills against the snapshot, with
// their values at the snapshot's cost; right 492.
TEST_F(SnapshotCheck, TheSummaryComparesTheCountWithTheRecordedStock)
{
    auto ch = login(kAdmin, QString());
    ASSERT_EQ(prepare(*ch, QStringLiteral("A")), 0);
    ASSERT_GT(enterCount(*ch, {{ware(0), 7}}), 0);
    // Goods 0 stands in both bills, which is what puts the adding up to the test: 7 + 1 = 8. Goods
    // 1 is in this one only.
    ASSERT_GT(enterCount(*ch, {{ware(0), 1}, {ware(1), 5}}), 0);
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    const QStringList fields{QStringLiteral("StockQuantity"), QStringLiteral("CheckQuantity"), QStringLiteral("YinKuiQty"),
                             QStringLiteral("CostPrice"), QStringLiteral("StockTotal"), QStringLiteral("YinKuiTotal")};
    qint64 rc = 0;
    const QMap<QString, QVariantList> got = rows(*ch, 30011, {kAdmin, kCompany, 1, QStringLiteral("A"), today, today, md.warehouse, 0}, fields, &rc);
    EXPECT_GE(rc, 0);
    ASSERT_EQ(got.size(), 2);
    // Turns the values into plain numbers so that a whole row can be compared at once, in the
    // order of fields.
    const auto numbers = [](const QVariantList& v) {
        QList<double> out;
        for (const QVariant& x : v)
            out << x.toDouble();
        return out;
    };
    // The difference is 8 - 10 = -2, the recorded value 10 x 5 = 50 and the value of the
    // difference -2 x 5 = -10, so a shortage is negative in quantity and in value.
    EXPECT_EQ(numbers(got[ware(0)]), (QList<double>{10, 8, -2, 5, 50, -10})) << "two bills' counts add up";
    EXPECT_EQ(numbers(got[ware(1)]), (QList<double>{4, 5, 1, 2.5, 10, 2.5}));
    // The snapshot still exists, but no stock-taking bill falls in this period, so there is
    // nothing to list.
    EXPECT_TRUE(rows(*ch, 30011, {kAdmin, kCompany, 1, QStringLiteral("A"), QStringLiteral("2001-01-01"), QStringLiteral("2001-01-31"),
                                  md.warehouse, 0},
                     fields)
                    .isEmpty());

    store::Stmt ins(db->handle(), QStringLiteral("INSERT INTO AAAAACV(PersonID, PassWord, \"Limit\") VALUES(?, ?, ?)"));
    ins.bindAll({QStringLiteral("00001"), store::hashPassword(QStringLiteral("pw")), rightsText({{424, 1}})});
    ins.step();
    auto clerk = login(QStringLiteral("00001"), QStringLiteral("pw"));
    EXPECT_FALSE(call(*clerk, 30011, {QStringLiteral("00001"), kCompany, 1, QStringLiteral("A"), today, today, md.warehouse, 0}).error.isEmpty());
}

// The stock-taking terminal: the goods of a warehouse with their stock, each counted line stored
// under the import's tag until the import finishes or is taken back, and the refusals.
TEST_F(SnapshotCheck, TerminalGoodsAndCountedLines)
{
    // The terminal names goods by barcode, not by ID, so two goods need distinct ones before any
    // line is sent.
    ASSERT_TRUE(db->exec(QStringLiteral("UPDATE AAAAAFT SET BarCode = 'B0' WHERE SelfID = '%1'; UPDATE AAAAAFT SET BarCode = 'B1' WHERE SelfID = '%2';")
                             .arg(ware(0), ware(1))));
    auto ch = login(kAdmin, QString());
    const QMap<QString, QVariantList> goods =
        rows(*ch, 1332, {kAdmin, kCompany, md.warehouse, 0}, {QStringLiteral("BarCode"), QStringLiteral("Stock"), QStringLiteral("Unit")});
    ASSERT_EQ(goods.size(), 2);
    EXPECT_EQ(goods[ware(0)].value(0).toString(), QStringLiteral("B0"));
    EXPECT_DOUBLE_EQ(goods[ware(0)].value(1).toDouble(), 10);
    EXPECT_DOUBLE_EQ(goods[ware(1)].value(1).toDouble(), 4);

    // The counted lines carry the warehouse's name and code name instead of its ID, so both are
    // read from its record.
    const QString name = scalar(QStringLiteral("SELECT LongName FROM AAAAAEO WHERE SelfID = ?"), {md.warehouse}).toString();
    const QString codeName = scalar(QStringLiteral("SELECT CodeName FROM AAAAAEO WHERE SelfID = ?"), {md.warehouse}).toString();
    // Quantity is a QVariant so that a text can be sent in its place, as one of the refused cases
    // does.
    const auto line = [&](const QString& stock, const QString& barcode, const QVariant& qty, qint64 tag) {
        return code(call(*ch, 1267, {kAdmin, kCompany, stock, codeName, barcode, qty, tag, 0}));
    };
    // The order matters: the second case is refused only because the first has stored the same
    // goods. The later cases use B1 or an unknown barcode, so they meet their own refusal and not
    // the one for goods counted already.
    struct Case {
        const char* what;
        QString stock, barcode;
        QVariant qty;
        qint64 want; // 1: stored
    } cases[] = {
        {"stored", name, QStringLiteral("B0"), 12.0, 1},
        {"the goods counted already", name, QStringLiteral("B0"), 3.0, -5},
        {"an unknown barcode", name, QStringLiteral("ZZ"), 3.0, -6},
        {"an unknown warehouse", QStringLiteral("别的仓"), QStringLiteral("B1"), 3.0, -4},
        {"a quantity that is no number", name, QStringLiteral("B1"), QStringLiteral("很多"), -2},
        {"a negative quantity", name, QStringLiteral("B1"), -1.0, -2},
    };
    for (const Case& k : cases) {
        const qint64 got = line(k.stock, k.barcode, k.qty, 77);
        // A stored line returns its row ID, which is not known beforehand, so any positive value
        // passes for want 1; refusals must match exactly.
        EXPECT_TRUE(k.want == 1 ? got > 0 : got == k.want) << k.what << ": " << got;
    }
    // One row in all, so none of the refused lines left anything behind. The 10 is the book
    // quantity, which the call does not carry: the server adds it from the stock.
    EXPECT_EQ(scalar(QStringLiteral("SELECT GROUP_CONCAT(CheckedNumber || '/' || Quantity || '/' || UpdateTag) FROM AAAAAEH")).toString(),
              QStringLiteral("12.0/10.0/77"));
    ASSERT_GT(line(name, QStringLiteral("B1"), 2.0, 77), 0);
    // A failed import takes its rows back; a finished one keeps them as ordinary counted rows.
    EXPECT_EQ(code(named(*ch, QStringLiteral("SrvFinishCheckTerminalImport"), {kAdmin, kCompany, 77, 0, 0})), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAAEH")), 0);
    // B1 was stored under tag 77 a moment ago. That it is accepted again shows that taking an
    // import back also frees its goods for counting.
    ASSERT_GT(line(name, QStringLiteral("B1"), 2.0, 78), 0);
    EXPECT_EQ(code(named(*ch, QStringLiteral("SrvFinishCheckTerminalImport"), {kAdmin, kCompany, 78, 1, 0})), 1);
    // The finished import's row loses its tag and carries 0. A second row would show up as a list
    // such as 0,0.
    EXPECT_EQ(scalar(QStringLiteral("SELECT GROUP_CONCAT(UpdateTag) FROM AAAAAEH")).toString(), QStringLiteral("0"));

    store::Stmt ins(db->handle(), QStringLiteral("INSERT INTO AAAAACV(PersonID, PassWord, \"Limit\") VALUES(?, ?, ?)"));
    ins.bindAll({QStringLiteral("00001"), store::hashPassword(QStringLiteral("pw")), rightsText({{424, 1}})});
    ins.step();
    auto clerk = login(QStringLiteral("00001"), QStringLiteral("pw"));
    EXPECT_FALSE(call(*clerk, 1332, {QStringLiteral("00001"), kCompany, md.warehouse, 0}).error.isEmpty()) << "the terminal needs 573";
    EXPECT_FALSE(call(*clerk, 1267, {QStringLiteral("00001"), kCompany, name, codeName, QStringLiteral("B1"), 1.0, 9, 0}).error.isEmpty());

    // The terminal's operator takes an import's tag from the sequence of the saves' tags.
    store::Stmt terminalUser(db->handle(), QStringLiteral("INSERT INTO AAAAACV(PersonID, PassWord, \"Limit\") VALUES(?, ?, ?)"));
    // This user holds 573 alone, yet gets a tag below, while the clerk with only 529 is refused
    // one in the earlier tag test.
    terminalUser.bindAll({kOther, store::hashPassword(QStringLiteral("pw")), rightsText({{573, 1}})});
    terminalUser.step();
    auto terminal = login(kOther, QStringLiteral("pw"));
    const qint64 saveTag = code(named(*ch, QStringLiteral("SrvNewCheckSaveTag"), {kAdmin, kCompany, 0}));
    // The number follows directly on the administrator's, so imports and saves draw from one
    // sequence and cannot end up purging each other's rows through an equal tag.
    EXPECT_EQ(code(named(*terminal, QStringLiteral("SrvNewCheckSaveTag"), {kOther, kCompany, 0})), saveTag + 1);
}
