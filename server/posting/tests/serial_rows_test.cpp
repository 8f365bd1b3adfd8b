// Serial numbers through saving and posting: a post moves the live serials of its lines and
// writes the bill's serial rows, a refused post stores none of it, a red reversal gives back
// exactly what the post moved, and a draft keeps its lines' serials until it is rewritten or
// removed. After every step the live serials of a strict-serial goods in a warehouse number its
// stock quantity.
#include "BillClient.h"

#include "server/core/Log.h"
#include "server/posting/Posting.h"
#include "tests/support/NewSetCopy.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace posttest;

namespace {

// A serial text as the bill window sends it: serial, CR, memo, CR for each.
QString serialText(const QList<std::pair<QString, QString>>& serials)
{
    QString t;
    for (const auto& [s, m] : serials)
        t += s + QLatin1Char('\r') + m + QLatin1Char('\r');
    return t;
}

QString plain(const QStringList& serials)
{
    QList<std::pair<QString, QString>> l;
    for (const QString& s : serials)
        l.append({s, QString()});
    return serialText(l);
}

class SerialRows : public ::testing::Test {
protected:
    void SetUp() override
    {
        server::setLogEnabled(false);
        QString err;
        db = testsupport::CopyNewSet(tmp.filePath(QStringLiteral("data")), kSet, kSet, &err);
        ASSERT_TRUE(db) << err.toStdString();
        server = std::make_unique<server::Server>(tmp.filePath(QStringLiteral("data")));
        ASSERT_TRUE(server->ok());
        md = seedAccountSet(*db, 2);
        strictWare = md.goods[0];
        looseWare = md.goods[1];
        db->exec(QStringLiteral("UPDATE AAAAAFT SET StrictSerial = 1 WHERE SelfID = '%1'").arg(strictWare));
        client = std::make_unique<BillClient>(std::make_unique<wire::InProcessChannel>(server->openInProcessSession()));
        ASSERT_TRUE(client->login());
    }

    // One goods line of `qty` carrying `serials`, staged and posted.
    PostResult post(int type, const QString& ware, double qty, const QString& serials, qint64* billId = nullptr,
                    qint64* detailId = nullptr)
    {
        const QString partner = type == 112 || type == 113 ? md.supplier : md.customer;
        const qint64 id = client->saveMaster(type, 3, partner, md.warehouse, qty * 10);
        if (billId)
            *billId = id;
        QVariantList a = client->goodsLineArgs(id, type, partner, md.warehouse, GoodsLine{ware, qty, 10, qty * 10, 0, 8});
        a[35] = serials;
        const QVariantList r = client->call(1007, a);
        if (detailId)
            *detailId = r.value(70).toLongLong();
        if (r.value(71).toLongLong() < 0)
            return {r.value(71).toLongLong()};
        return client->post(id, type);
    }

    QStringList liveSerials(const QString& ware)
    {
        QStringList out;
        store::Stmt q(db->handle(), QStringLiteral("SELECT SerialNo || '/' || Memo FROM AAAAAEW WHERE WareID = ? AND StockID = ? "
                                                   "ORDER BY SerialNo"));
        q.bindAll({ware, md.warehouse});
        while (q.step())
            out << q.text(0);
        return out;
    }

    // SerialNo/Memo@line of a bill's serial rows in AAAAABN.
    QStringList billSerials(qint64 billId)
    {
        QStringList out;
        store::Stmt q(db->handle(), QStringLiteral("SELECT SerialNo || '/' || Memo || '@' || LineNumber FROM AAAAABN "
                                                   "WHERE BillID = ? AND Tag = 0 ORDER BY ID"));
        q.bind(1, billId);
        while (q.step())
            out << q.text(0);
        return out;
    }

    qint64 count(const QString& sql)
    {
        return store::scalar(db->handle(), sql).toLongLong();
    }

    // Every table a post writes, counted: a refused post changes none of them.
    QList<qint64> footprint()
    {
        QList<qint64> f;
        for (const char* t : {"AAAAAEW", "AAAAABN", "AAAAABP", "SRV_StockMove", "AAAAAAN", "AAAAABB", "AAAAAAP"})
            f << count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(t)));
        f << count(QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE Draft = 2"));
        return f;
    }

    void expectInvariant(const char* when)
    {
        const double stock = store::scalar(db->handle(),
                                           QStringLiteral("SELECT IFNULL(SUM(Quantity), 0) FROM AAAAAEY WHERE WareID = ? AND StockID = ?"),
                                           {strictWare, md.warehouse})
                                 .toDouble();
        EXPECT_EQ(double(liveSerials(strictWare).size()), stock) << when;
    }

    QTemporaryDir tmp;
    std::unique_ptr<server::Server> server;
    std::unique_ptr<store::Db> db;
    std::unique_ptr<BillClient> client;
    MasterData md;
    QString strictWare, looseWare;
};

TEST_F(SerialRows, ReceiptThenSaleMovesLiveSerialsAndWritesTheBillsRows)
{
    qint64 inId = 0, inLine = 0, outId = 0, outLine = 0;
    ASSERT_EQ(post(112, strictWare, 3, serialText({{"SN001", "蓝色"}, {"SN002", ""}, {"SN003", "样机"}}), &inId, &inLine).code, 0);
    EXPECT_EQ(liveSerials(strictWare), (QStringList{"SN001/蓝色", "SN002/", "SN003/样机"}));
    const QString at = QStringLiteral("@%1").arg(inLine);
    EXPECT_EQ(billSerials(inId), (QStringList{"SN001/蓝色" + at, "SN002/" + at, "SN003/样机" + at}));
    expectInvariant("after the receipt");

    ASSERT_EQ(post(115, strictWare, 2, plain({"SN001", "SN003"}), &outId, &outLine).code, 0);
    EXPECT_EQ(liveSerials(strictWare), QStringList{"SN002/"});
    const QString outAt = QStringLiteral("@%1").arg(outLine);
    EXPECT_EQ(billSerials(outId), (QStringList{"SN001/" + outAt, "SN003/" + outAt}));
    // The movements name the bill, its type and partner: in 1, out 2.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAABP WHERE BillID = %1 AND Tag = 1 AND BillType = 112").arg(inId)), 3);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAABP WHERE BillID = %1 AND Tag = 2 AND ClientID = '%2'")
                        .arg(outId)
                        .arg(md.customer)),
              2);
    expectInvariant("after the sale");
}

TEST_F(SerialRows, RefusedPostStoresNothing)
{
    ASSERT_EQ(post(112, strictWare, 2, plain({"A1", "A2"})).code, 0);
    struct Case {
        const char* name;
        int type;
        QString ware;
        double qty;
        QString serials;
        qint64 code;
        QString named; // the serial the refusal names
    };
    const Case cases[] = {
        {"sale of a serial not in stock", 115, strictWare, 1, plain({"ZZ9"}), -51, "ZZ9"},
        {"sale of one serial twice", 115, strictWare, 2, plain({"A1", "A1"}), -51, "A1"},
        {"purchase return of a serial not in stock", 113, strictWare, 1, plain({"ZZ9"}), -51, "ZZ9"},
        {"receipt of a serial already there", 112, strictWare, 2, plain({"A2", "A3"}), -52, "A2"},
        {"sales return of a serial in stock", 116, strictWare, 1, plain({"A1"}), -52, "A1"},
        {"fewer serials than the quantity", 112, strictWare, 3, plain({"B1", "B2"}), -53},
        {"more serials than the quantity", 115, strictWare, 1, plain({"A1", "A2"}), -53},
        {"no serials on strict goods", 115, strictWare, 1, QString(), -53},
        {"loose goods sold with a serial not in stock", 115, looseWare, 1, plain({"L1"}), -51, "L1"},
    };
    for (const Case& c : cases) {
        const QList<qint64> before = footprint();
        const PostResult r = post(c.type, c.ware, c.qty, c.serials);
        EXPECT_EQ(r.code, c.code) << c.name;
        EXPECT_EQ(r.goods, c.ware) << c.name;
        EXPECT_EQ(r.partner, c.named) << c.name;
        EXPECT_EQ(footprint(), before) << c.name;
    }
    EXPECT_EQ(liveSerials(strictWare), (QStringList{"A1/", "A2/"}));
    // Loose goods need no serials, and those they carry move like any other.
    ASSERT_EQ(post(112, looseWare, 5, plain({"L1"})).code, 0);
    EXPECT_EQ(liveSerials(looseWare), QStringList{"L1/"});
}

TEST_F(SerialRows, RedReversalRestoresTheSerialsExactly)
{
    qint64 inId = 0, outId = 0;
    ASSERT_EQ(post(112, strictWare, 3, serialText({{"R1", "一"}, {"R2", "二"}, {"R3", "三"}}), &inId).code, 0);
    ASSERT_EQ(post(112, strictWare, 2, plain({"R4", "R5"})).code, 0);
    // Sold with the memos the picker shows, not the stock's: the reversal brings back the stock's.
    ASSERT_EQ(post(115, strictWare, 2, serialText({{"R1", "售出"}, {"R3", ""}}), &outId).code, 0);

    // The first receipt cannot be undone while two of its serials are sold, though the quantity is there.
    const QList<qint64> before = footprint();
    const PostResult refused = client->reverse(inId);
    EXPECT_EQ(refused.code, -51);
    EXPECT_EQ(refused.partner, QStringLiteral("R3"));
    EXPECT_EQ(footprint(), before);

    ASSERT_EQ(client->reverse(outId).code, 0);
    EXPECT_EQ(liveSerials(strictWare), (QStringList{"R1/一", "R2/二", "R3/三", "R4/", "R5/"}));
    const qint64 redOut = count(QStringLiteral("SELECT BillID FROM AAAAABG WHERE RedOfBillID = %1").arg(outId));
    ASSERT_GT(redOut, 0);
    // The red copy shows the serials on its own lines.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAABN n JOIN AAAAABB l ON l.BillDetailID = n.LineNumber "
                                   "WHERE n.BillID = %1 AND l.BillID = %1")
                        .arg(redOut)),
              2);
    expectInvariant("after the sale's reversal");

    ASSERT_EQ(client->reverse(inId).code, 0);
    EXPECT_EQ(liveSerials(strictWare), (QStringList{"R4/", "R5/"}));
    expectInvariant("after the receipt's reversal");
}

TEST_F(SerialRows, LiveSerialsMatchTheStockAfterAMixedSequence)
{
    struct Step {
        int type;
        QStringList serials;
    };
    const Step steps[] = {
        {112, {"M1", "M2", "M3", "M4"}}, {115, {"M2"}},        {116, {"M2"}},  {113, {"M1", "M4"}},
        {122, {"M5"}},                   {226, {"M2", "M3"}},  {227, {"M3"}},  {115, {"M3", "M5"}},
    };
    QList<qint64> ids;
    for (const Step& s : steps) {
        qint64 id = 0;
        ASSERT_EQ(post(s.type, strictWare, s.serials.size(), plain(s.serials), &id).code, 0) << s.type;
        ids << id;
        expectInvariant(qPrintable(QStringLiteral("after type %1").arg(s.type)));
    }
    EXPECT_TRUE(liveSerials(strictWare).isEmpty());
    // Reversing the last sale brings back its two serials, and the invariant still holds.
    ASSERT_EQ(client->reverse(ids.last()).code, 0);
    EXPECT_EQ(liveSerials(strictWare), (QStringList{"M3/", "M5/"}));
    expectInvariant("after a reversal");
}

// The partner stocks are moved by the bill types that lend, borrow or consign: lending takes the
// serial out of the warehouse into the lent-out stock of the partner, and its reversal brings it back.
TEST_F(SerialRows, LendingMovesTheSerialIntoThePartnersLentStock)
{
    ASSERT_EQ(post(112, strictWare, 2, plain({"K1", "K2"})).code, 0);
    server::bills::Stage s;
    s.billId = 900001;
    s.billType = 164;
    server::bills::Line l;
    l.detailId = 910001;
    l.values.resize(server::bills::lineColumns().size());
    l.values[server::bills::lineColumnIndex(QStringLiteral("WareID"))] = strictWare;
    l.values[server::bills::lineColumnIndex(QStringLiteral("StockID"))] = md.warehouse;
    l.values[server::bills::lineColumnIndex(QStringLiteral("Quantity"))] = 1.0;
    s.lines.push_back(l);
    s.serials.push_back({l.detailId, QStringLiteral("K2"), QStringLiteral("借给客户")});
    auto lent = [&] {
        return count(QStringLiteral("SELECT COUNT(*) FROM AAAACDT WHERE SerialNo = 'K2' AND StockID = '9999999999' AND ClientID = '%1'")
                         .arg(md.customer));
    };
    {
        store::Transaction tx(*db);
        ASSERT_EQ(server::bills::postStagedSerials(db->handle(), s, kCompany, md.customer, kAdmin, QStringLiteral("2026-01-01")).code, 0);
        ASSERT_TRUE(tx.commit());
    }
    EXPECT_EQ(liveSerials(strictWare), QStringList{"K1/"});
    EXPECT_EQ(lent(), 1);
    // Lending it again finds it neither in the warehouse nor free to enter the lent stock.
    {
        store::Transaction tx(*db);
        EXPECT_EQ(server::bills::postStagedSerials(db->handle(), s, kCompany, md.customer, kAdmin, QStringLiteral("2026-01-01")).code, -51);
    }
    {
        store::Transaction tx(*db);
        ASSERT_EQ(server::bills::reverseSerials(db->handle(), s.billId, 900002, {{l.detailId, 910002}}).code, 0);
        ASSERT_TRUE(tx.commit());
    }
    EXPECT_EQ(liveSerials(strictWare), (QStringList{"K1/", "K2/"}));
    EXPECT_EQ(lent(), 0);
}

class SerialDrafts : public SerialRows {
protected:
    qint64 saveDraftLine(qint64 draftId, const QString& serials, qint64* lineId)
    {
        QVariantList a = client->goodsLineArgs(draftId, 115, md.customer, md.warehouse, GoodsLine{strictWare, 2, 10, 20}, 1);
        a[35] = serials;
        const QVariantList r = client->call(1007, a);
        *lineId = r.value(70).toLongLong();
        return r.value(71).toLongLong();
    }

    // The line serial texts 1093 returns for a bill, by line ID.
    QHash<qint64, QString> loadedSerials(const QString& tag, qint64 billId)
    {
        client->call(1093, {kAdmin, kCompany, tag, billId, 0});
        wire::Request q;
        q.kind = wire::Request::Kind::Pull;
        q.provider = QStringLiteral("VchProvider");
        const wire::Reply r = client->channel().call(q);
        QHash<qint64, QString> out;
        if (!r.packet)
            return out;
        const int id = r.packet->fieldIndex(QStringLiteral("BillDetailID"));
        const int serials = r.packet->fieldIndex(QStringLiteral("SerialList"));
        if (id < 0 || serials < 0)
            return out;
        for (const QVariantList& row : r.packet->rows)
            out.insert(row.value(id).toLongLong(), row.value(serials).toString());
        return out;
    }
};

TEST_F(SerialDrafts, ResaveReplacesTheSerialsAndDeletionRemovesThem)
{
    const qint64 draft = client->saveMaster(115, 1, md.customer, md.warehouse, 20);
    ASSERT_GT(draft, 0);
    qint64 line = 0;
    ASSERT_EQ(saveDraftLine(draft, serialText({{"D1", "备注"}, {"D2", ""}}), &line), 0);
    EXPECT_EQ(billSerials(draft), (QStringList{QStringLiteral("D1/备注@%1").arg(line), QStringLiteral("D2/@%1").arg(line)}));
    EXPECT_EQ(loadedSerials(QStringLiteral("<BILL_DRAFT>"), draft).value(line), QStringLiteral("D1\r备注\rD2\r\r"));
    // A draft moves no stock.
    EXPECT_TRUE(liveSerials(strictWare).isEmpty());

    // Resaved as the window does: the master over the draft, its lines cleared, the lines again.
    ASSERT_EQ(client->saveMaster(115, 1, md.customer, md.warehouse, 20, draft), draft);
    ASSERT_EQ(client->call(1060, {kAdmin, kCompany, QStringLiteral("AAAAAAR"), draft, 0}).last().toLongLong(), 0);
    qint64 line2 = 0;
    ASSERT_EQ(saveDraftLine(draft, plain({"D3", "D4"}), &line2), 0);
    EXPECT_EQ(billSerials(draft), (QStringList{QStringLiteral("D3/@%1").arg(line2), QStringLiteral("D4/@%1").arg(line2)}));

    EXPECT_EQ(client->deleteDraft(draft, 115), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAABN WHERE BillID = %1").arg(draft)), 0);
}

TEST_F(SerialDrafts, LoadingAPostedBillGivesEachLineItsSerials)
{
    qint64 inId = 0, inLine = 0, outId = 0, outLine = 0;
    ASSERT_EQ(post(112, strictWare, 2, serialText({{"P1", "甲"}, {"P2", ""}}), &inId, &inLine).code, 0);
    ASSERT_EQ(post(115, strictWare, 1, serialText({{"P2", "乙"}}), &outId, &outLine).code, 0);
    EXPECT_EQ(loadedSerials(QStringLiteral("<BILL_BUY>"), inId).value(inLine), QStringLiteral("P1\r甲\rP2\r\r"));
    EXPECT_EQ(loadedSerials(QStringLiteral("<BILL_SALE>"), outId).value(outLine), QStringLiteral("P2\r乙\r"));
}

} // namespace
