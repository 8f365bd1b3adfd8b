// Opening stock lines over an in-process connection (1032) and the clearing of a goods' opening
// batches before the batch list sends them again (1094 'W'): a weighted-average line replaces the
// goods' opening, batch lines add lots with their serials, and the books take them when opened;
// each refusal stores nothing; the right, the operator and the opened books are decided here.
#include "MethodsFixture.h"
#include "server/posting/tests/BillClient.h"
#include "server/store/Password.h"

namespace {

// Both the login identity in SetUp and the default operator sent in the calls, so a call made
// without naming a user acts for the operator who is logged in.
const QString kOpenStockAdmin = QStringLiteral("00000");
const QString kOpenStockCompany = QStringLiteral("00001");
const QString kGoods = QStringLiteral("0000900001");
const QString kWarehouse = QStringLiteral("00009");

// The defaults describe a line on the fixture's own goods and warehouse, with a costing mode equal
// to the CostingMode 3 that SetUp gives the goods. Tests change only the fields they are about.
struct OpeningLine {
    int costing = 3;
    QString goods = kGoods, stock = kWarehouse, position;
    double qty = 0, referQty = 0, price = 0, amount = 0;
    // The serials text is a run of pairs, serial then memo, each value ended by a carriage return.
    // An empty memo still needs its own return, hence the doubled one after a bare serial.
    QString block, produced, expires, serials;
    QString account = QStringLiteral("0000100001");
};

class OpeningStock : public methodtest::SessionTest {
protected:
    // The order matters: the login needs a running server, and the inserts need the account set it
    // opened. The warehouse and goods must exist before a line can name them.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startServer(posttest::kSet));
        admin = login(kOpenStockAdmin, QString());
        exec(QStringLiteral("INSERT INTO AAAAAEO(SelfID, ParentID, CodeName, LongName) VALUES(?, '00000', 'K9', '总仓')"), {kWarehouse});
        // NodeSum 1 marks this row as a class rather than a warehouse, which the refusal cases
        // rely on.
        exec(QStringLiteral("INSERT INTO AAAAAEO(SelfID, ParentID, CodeName, LongName, NodeSum) VALUES('00008', '00000', 'K8', '仓库类', 1)"));
        // A second real warehouse, so that a serial clash across warehouses can be told apart from
        // an unknown warehouse.
        exec(QStringLiteral("INSERT INTO AAAAAEO(SelfID, ParentID, CodeName, LongName) VALUES('00007', '00000', 'K7', '分仓')"));
        exec(QStringLiteral("INSERT INTO AAAAAFT(SelfID, ParentID, CodeName, LongName, CostingMode) VALUES(?, '00009', 'P9', '机油', 3)"),
             {kGoods});
        exec(QStringLiteral("INSERT INTO AAAAAFT(SelfID, ParentID, CodeName, LongName, deleted) VALUES('0000900002', '00009', 'P8', '旧货', 1)"));
    }

    // A failed ASSERT here ends only this helper, not the calling test. The failure is still
    // recorded, with the SQL that caused it.
    void exec(const QString& sql, const QVariantList& binds = {})
    {
        store::Stmt s(db->handle(), sql);
        s.bindAll(binds);
        s.step();
        ASSERT_TRUE(s.error().isEmpty()) << s.error().toStdString() << " in " << sql.toStdString();
    }

    // The user is passed separately from the channel, so a test can send an operator other than
    // the one logged in. The values are positional: moving one changes the meaning of those after
    // it.
    wire::Reply save(wire::Channel& ch, const OpeningLine& l, const QString& user = kOpenStockAdmin)
    {
        return call(ch, 1032,
                    {user, kOpenStockCompany, 0, l.costing, l.account, l.goods, QString(), QString(), l.stock, l.position,
                     QStringLiteral("00"), l.qty, l.referQty, l.price, l.amount, l.block, l.produced, l.expires,
                     QString(), QString(), 0, QString(), l.serials, 0.0, 0});
    }
    // A positive result is the IndexID of the stored row, 0 means the opening was cleared, and a
    // negative one is a refusal code.
    qint64 saved(const OpeningLine& l) { return code(save(*admin, l)); }
    qint64 clearBatches(wire::Channel& ch, const QString& user = kOpenStockAdmin)
    {
        return code(call(ch, 1094, {user, kOpenStockCompany, QStringLiteral("W"), QStringLiteral("AAAAAFB"), kGoods, QString(),
                                    kWarehouse, QString(), QString(), 0}));
    }
    // The opening rows of the goods as "order:block:qty:amount", and its opening serials.
    QStringList rows()
    {
        QStringList out;
        store::Stmt s(db->handle(), QStringLiteral("SELECT WareOrder, BlockNumber, Quantity, SumTo FROM AAAAAFB "
                                                   "WHERE WareID = ? ORDER BY IndexID"));
        s.bindAll({kGoods});
        while (s.step())
            out << QStringLiteral("%1:%2:%3:%4").arg(s.value(0).toString(), s.value(1).toString(), s.value(2).toString(),
                                                     s.value(3).toString());
        return out;
    }
    // Reads the whole table without a goods filter, so a serial left under any goods shows up. A
    // NULL memo would turn the whole concatenation NULL, so "A2/" also shows that the memo was
    // stored as empty text.
    QStringList serials()
    {
        QStringList out;
        store::Stmt s(db->handle(), QStringLiteral("SELECT SerialNo || '/' || Memo FROM AAAAAEX ORDER BY IndexID"));
        while (s.step())
            out << s.value(0).toString();
        return out;
    }
};

TEST_F(OpeningStock, WeightedAverageLinesReplaceTheOpeningAndZeroClearsIt)
{
    OpeningLine l;
    // The goods record says 3, so the mode sent with the line is what gives the replacing
    // behaviour here.
    l.costing = 0;
    l.qty = 10, l.price = 2.5, l.amount = 25;
    // Reads as A1 with the memo 首台, then A2 with an empty memo.
    l.serials = QStringLiteral("A1\r首台\rA2\r\r");
    EXPECT_GT(saved(l), 0);
    // The price stays 2.5, so 4 makes 10. Adding to the first line instead would give 14 and 35.
    // Sending A2 again is no duplicate, because the opening that held it is being replaced.
    l.qty = 4, l.amount = 10;
    l.serials = QStringLiteral("A2\r\r");
    EXPECT_GT(saved(l), 0);
    // Order 0 and an empty block number: a weighted-average opening is one row without a batch.
    EXPECT_EQ(rows(), QStringList{QStringLiteral("0::4:10")});
    EXPECT_EQ(serials(), QStringList{QStringLiteral("A2/")});
    l.qty = 0, l.price = 0, l.amount = 0;
    EXPECT_EQ(saved(l), 0);
    EXPECT_EQ(rows(), QStringList());
    EXPECT_EQ(serials(), QStringList());
}

TEST_F(OpeningStock, BatchLinesAddLotsThatTheOpenedBooksTakeOver)
{
    OpeningLine a;
    a.qty = 5, a.price = 8, a.amount = 40, a.block = QStringLiteral("B-1"), a.produced = QStringLiteral("2026-01-05"),
    a.expires = QStringLiteral("2027-01-05"), a.serials = QStringLiteral("S1\r\rS2\r\r");
    OpeningLine b;
    b.qty = 2, b.price = 9, b.amount = 18, b.block = QStringLiteral("B-2");
    const qint64 first = saved(a);
    EXPECT_GT(first, 0);
    // A larger ID than the first shows a new row was added, where the weighted-average line would
    // have replaced it.
    EXPECT_GT(saved(b), first);
    EXPECT_EQ(rows(), (QStringList{QStringLiteral("1:B-1:5:40"), QStringLiteral("2:B-2:2:18")}));
    EXPECT_EQ(scalar(QStringLiteral("SELECT ProduceDate || ' ' || OverdueDate FROM AAAAAFB WHERE IndexID = ?"), {first}).toString(),
              QStringLiteral("2026-01-05 2027-01-05"));

    // The batch list rewrites the batches: clear, then each batch again (the deleted one left
    // out) with its serials, which are not taken for another goods' or warehouse's.
    EXPECT_EQ(clearBatches(*admin), 0);
    EXPECT_EQ(rows(), QStringList());
    // S1 and S2 are sent again and must be accepted, which works only if the clearing removed them
    // with their batches. Two serials for a quantity of 6 are enough: the counts need not match.
    a.qty = 6, a.amount = 48;
    EXPECT_GT(saved(a), 0);
    // Batch numbering starts again at 1 after a clearing.
    EXPECT_EQ(rows(), QStringList{QStringLiteral("1:B-1:6:48")});
    EXPECT_EQ(serials(), (QStringList{QStringLiteral("S1/"), QStringLiteral("S2/")}));

    // Asserted rather than expected, since the checks below mean nothing unless the books were
    // opened.
    ASSERT_EQ(code(call(*admin, 1035, {kOpenStockAdmin, kOpenStockCompany, 2026, QStringLiteral("2026-03-01"), 1, 0})), 0);
    // SQLite joins the real numbers into text itself and writes 6.0, while rows() converts them
    // through QVariant and gives 6.
    EXPECT_EQ(scalar(QStringLiteral("SELECT BlockNumber || ':' || Quantity || ':' || SumTo FROM AAAAAEY WHERE WareID = ?"), {kGoods})
                  .toString(),
              QStringLiteral("B-1:6.0:48.0"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAAEW WHERE WareID = ?"), {kGoods}).toInt(), 2);
    // Opened books keep their openings.
    const QString before = rows().join(u'|');
    // The same line was accepted earlier in this test, so the refusal comes from the opened books
    // and not from its values.
    EXPECT_EQ(saved(b), -100);
    EXPECT_EQ(clearBatches(*admin), -100);
    EXPECT_EQ(rows().join(u'|'), before);
}

TEST_F(OpeningStock, RefusedLinesStoreNothing)
{
    OpeningLine kept;
    kept.qty = 1, kept.price = 3, kept.amount = 3, kept.block = QStringLiteral("B-0"), kept.serials = QStringLiteral("X1\r\r");
    // This row puts X1 on record for the clash case and gives the later comparisons something to
    // lose.
    ASSERT_GT(saved(kept), 0);
    const QStringList rowsBefore = rows(), serialsBefore = serials();
    OpeningLine base;
    base.qty = 2, base.price = 5, base.amount = 10, base.block = QStringLiteral("B-9");
    const struct {
        const char* name;
        std::function<void(OpeningLine&)> change;
        int code;
    } cases[] = {
        {"negative quantity", [](OpeningLine& l) { l.qty = -2; }, -3},
        {"negative amount", [](OpeningLine& l) { l.amount = -10; }, -3},
        {"a serial given twice", [](OpeningLine& l) { l.serials = QStringLiteral("Y1\r\rY1\r\r"); }, -52},
        {"a serial in another warehouse's opening", [](OpeningLine& l) {
             // X1 belongs to the opening in the other warehouse. Y2 comes first and is free, so
             // the check on serials() also proves that no part of a refused line is kept.
             l.stock = QStringLiteral("00007");
             l.serials = QStringLiteral("Y2\r\rX1\r\r");
         }, -52},
        {"a reference quantity the goods has not", [](OpeningLine& l) { l.referQty = 1; }, -130},
        {"deleted goods", [](OpeningLine& l) { l.goods = QStringLiteral("0000900002"); }, -200},
        {"a goods class", [](OpeningLine& l) { l.goods = QStringLiteral("00009"); }, -200},
        {"unknown goods", [](OpeningLine& l) { l.goods = QStringLiteral("0000999999"); }, -200},
        {"a warehouse class", [](OpeningLine& l) { l.stock = QStringLiteral("00008"); }, -201},
        {"no warehouse", [](OpeningLine& l) { l.stock.clear(); }, -201},
    };
    for (const auto& c : cases) {
        // A fresh copy for each case keeps one case's change from leaking into the next.
        OpeningLine l = base;
        c.change(l);
        EXPECT_EQ(saved(l), c.code) << c.name;
        EXPECT_EQ(rows(), rowsBefore) << c.name;
        EXPECT_EQ(serials(), serialsBefore) << c.name;
    }
}

TEST_F(OpeningStock, OnlyTheOpeningStockRightWritesAndOnlyForTheCallersOwnOperator)
{
    OpeningLine l;
    l.qty = 1, l.price = 1, l.amount = 1, l.block = QStringLiteral("B-1");
    // Right 533 alone is not enough for either call, while 407 alone allows both.
    const struct {
        const char* id;
        QList<QPair<int, int>> grants;
        bool allowed;
    } operators[] = {{"00001", {{533, 1}}, false}, {"00002", {{407, 1}}, true}};
    for (const auto& o : operators) {
        const QString id = QLatin1String(o.id);
        exec(QStringLiteral("INSERT INTO AAAAACV(PersonID, PassWord, \"Limit\") VALUES(?, ?, ?)"),
             {id, store::hashPassword(QStringLiteral("pw")), methodtest::rightsText(o.grants)});
        auto ch = login(id, QStringLiteral("pw"));
        const wire::Reply r = save(*ch, l, id);
        EXPECT_EQ(r.error.isEmpty(), o.allowed) << o.id << ' ' << r.error.toStdString();
        const wire::Reply w = call(*ch, 1094, {id, kOpenStockCompany, QStringLiteral("W"), QStringLiteral("AAAAAFB"), kGoods, QString(),
                                              kWarehouse, QString(), QString(), 0});
        EXPECT_EQ(w.error.isEmpty(), o.allowed) << o.id << ' ' << w.error.toStdString();
        // Holds for the operator with the right too: the operator named in the call must be the
        // one logged in.
        EXPECT_FALSE(save(*ch, l, kOpenStockAdmin).error.isEmpty()) << o.id << ": only for its own operator";
    }
    EXPECT_EQ(rows(), QStringList()) << "the allowed operator's line was cleared by its own 'W'";
    // Only the account differs from a line that operator 00002 could store, so the account alone
    // causes the refusal, even for the administrator.
    OpeningLine account = l;
    account.account = QStringLiteral("0000100005");
    EXPECT_FALSE(save(*admin, account).error.isEmpty()) << "a partner or account balance is not a stock line";
    EXPECT_FALSE(call(*admin, 1094, {kOpenStockAdmin, kOpenStockCompany, QStringLiteral("W"), QStringLiteral("AAAAAEY"), kGoods, QString(),
                                     kWarehouse, QString(), QString(), 0})
                     .error.isEmpty())
        << "the live lots are never cleared";
    EXPECT_EQ(rows(), QStringList());
}

} // namespace
