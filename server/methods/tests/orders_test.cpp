// Orders and templates stored over in-process connections: where masters and lines go, what
// storing again does to an order with deliveries, a store that ends, is refused or is cut off,
// the rights of each save, completing an order by hand and the delivered state the order list
// reads.
#include "MethodsFixture.h"
#include "server/store/Password.h"

#include <cstdlib>
#include <limits>

namespace {

const QString kOrdersClerk = QStringLiteral("00001");
const QString kOrdersPassword = QStringLiteral("pw");
const QString kWare = QStringLiteral("W0001");

using methodtest::rightsText;

class Orders : public methodtest::SessionTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startServer(QStringLiteral("ord")));
        admin = login(QStringLiteral("00000"), QString());
        exec(QStringLiteral("INSERT INTO AAAAAFT(SelfID, ParentID, CodeName, LongName, NodeSum, deleted) VALUES(?, '00000', 'G1', '螺丝', 0, 0)"),
             {kWare});
    }

    void exec(const QString& sql, const QVariantList& binds = {})
    {
        store::Stmt s(db->handle(), sql);
        s.bindAll(binds);
        s.step();
        ASSERT_TRUE(s.error().isEmpty()) << s.error().toStdString() << " in " << sql.toStdString();
    }

    std::unique_ptr<wire::Channel> clerk(const QList<QPair<int, int>>& grants)
    {
        exec(QStringLiteral("INSERT OR REPLACE INTO AAAAACV(PersonID, PassWord, \"Limit\") VALUES(?, ?, ?)"),
             {kOrdersClerk, store::hashPassword(kOrdersPassword), rightsText(grants)});
        exec(QStringLiteral("INSERT OR IGNORE INTO AAAAADG(SelfID, ParentID, CodeName, LongName) VALUES(?, '00000', ?, '文员')"),
             {kOrdersClerk, kOrdersClerk});
        return login(kOrdersClerk, kOrdersPassword);
    }

    // The 60 master values as the order form sends them.
    static QVariantList master(int type, int draft, qint64 replaceId, const QString& done = QStringLiteral("0"))
    {
        QVariantList a(60, 0);
        a[0] = QString();
        a[1] = QStringLiteral("00001");
        a[2] = replaceId;
        a[3] = QStringLiteral("2026-12-10");
        a[4] = QStringLiteral("DD-001");
        a[6] = type;
        a[7] = QStringLiteral("摘要");
        a[8] = QStringLiteral("说明");
        a[9] = QStringLiteral("B0001");
        a[11] = QStringLiteral("E0001");
        a[12] = QStringLiteral("K0001");
        a[14] = done;
        a[19] = draft;
        a[20] = draft == 8 ? QStringLiteral("O") : QStringLiteral("F");
        a[23] = QStringLiteral("2026-12-15");
        a[35] = 120.0;
        a[48] = QStringLiteral("备注一");
        a[59] = QVariant();
        return a;
    }

    // One goods line (kind 1001) of `quantity` at 10, or a money line of `orientation`.
    static QVariantList line(qint64 billId, double quantity, int orientation = 1001, int state = 7, const QString& ware = kWare)
    {
        QVariantList a(72, 0);
        a[0] = QString();
        a[1] = QStringLiteral("00001");
        a[2] = billId;
        a[3] = QStringLiteral("0000100001");
        a[4] = QStringLiteral("B0001");
        a[6] = QStringLiteral("K0001");
        a[8] = orientation == 1001 ? ware : QString();
        a[11] = quantity;
        a[20] = 10.0;
        a[21] = quantity * 10;
        a[29] = QStringLiteral("2026-12-10");
        a[30] = orientation;
        a[31] = 1;
        a[32] = quantity * 10;
        a[35] = QString();
        a[36] = state;
        a[37] = 114;
        a[41] = 1.0;
        a[70] = QVariant();
        a[71] = QVariant();
        return a;
    }

    // Ends the open store of `id`: it stands, or it is abandoned.
    qint64 endStore(wire::Channel& ch, qint64 id, bool stands = true)
    {
        return code(call(ch, 30571, {QString(), QStringLiteral("00001"), id, stands ? 1 : 0, QVariant()}));
    }

    // A memo-grid call of an order of type 114 ("D" drops its rows, "I" adds one).
    void memoRow(wire::Channel& ch, qint64 id, const char* op, const QString& text)
    {
        QVariantList a{QString(), QStringLiteral("00001"), QString::fromLatin1(op), id, 114};
        for (int i = 0; i < 10; ++i)
            a << text;
        EXPECT_EQ(code(call(ch, 3080, a << 0)), 0);
    }

    // The first picture of an order of type 114, captioned.
    void pictureOf(wire::Channel& ch, qint64 id, const QString& caption)
    {
        QVariantList a{QString(), QStringLiteral("00001"), id, 114, caption, QString(), QString(), QString(), QString(),
                       caption.toUtf8(), QByteArray(), QByteArray(), QByteArray(), QByteArray(), 0};
        EXPECT_EQ(code(call(ch, 3058, a)), 0);
    }

    // What the memo grid and the pictures hold for order `id` of type 114; for -id, what a store
    // of it keeps aside (under the negated type).
    QString extrasOf(qint64 id)
    {
        return scalar(QStringLiteral("SELECT IFNULL((SELECT GROUP_CONCAT(Col1, ',') FROM (SELECT Col1 FROM SRV_BillMemoRows WHERE BillID = ?1 "
                                     "AND BillType = ?2 ORDER BY IndexID)), '') || '|' || IFNULL((SELECT PicCaption1 FROM SRV_BillPictures "
                                     "WHERE BillID = ?1 AND BillType = ?2), '')"),
                      {std::abs(id), id < 0 ? -114 : 114})
            .toString();
    }

    // The order form's store: master, clearing (when stored again), lines and, when `end`, its end.
    qint64 storeOrder(wire::Channel& ch, int type, const QList<double>& quantities, qint64 replaceId = 0, int draft = 0, bool end = true)
    {
        const qint64 id = code(call(ch, 1006, master(type, draft, replaceId)));
        EXPECT_GT(id, 0);
        if (replaceId > 0)
            EXPECT_EQ(code(call(ch, 1060, {QString(), QStringLiteral("00001"), QStringLiteral("AAAAAAX"), id, QVariant()})), 0);
        for (double q : quantities) {
            const wire::Reply r = call(ch, 1007, line(id, q, 1001, draft == 8 ? 8 : 7));
            EXPECT_EQ(code(r), 0);
            EXPECT_GT(r.args.value(70).toLongLong(), 0);
        }
        if (end)
            EXPECT_EQ(endStore(ch, id), 0);
        return id;
    }

    qint64 count(const QString& sql, const QVariantList& binds = {}) { return scalar(sql, binds).toLongLong(); }

    std::unique_ptr<wire::Channel> admin;
};

TEST_F(Orders, AStoredOrderKeepsItsMasterAndLinesAndMovesNothing)
{
    const qint64 id = storeOrder(*admin, 114, {3, 2}, 0, 0, false);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAABJ WHERE BillID = ? AND Draft = 0 AND BillType = 114 "
                                   "AND ClientID = 'B0001' AND ToDate = '2026-12-15' AND UserOver = 0"),
                    {id}),
              1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE BillID = ?"), {id}), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAAAX WHERE BillID = ? AND WareID = ?"), {id, kWare}), 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT SUM(Quantity) FROM AAAAAAX WHERE BillID = ?"), {id}).toDouble(), 5.0);
    // A prepaid line is only a line of the order: no account or partner moves.
    EXPECT_EQ(code(call(*admin, 1007, line(id, 0, 1010))), 0);
    EXPECT_EQ(endStore(*admin, id), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAAAN")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAAAR")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SRV_StockMove")), 0);

    // The order form loads it back by the negated ID, the lines by the order tag.
    EXPECT_EQ(code(call(*admin, 1092, {QString(), QStringLiteral("00001"), -id, QVariant()})), 0);
    EXPECT_EQ(code(call(*admin, 1093, {QString(), QStringLiteral("00001"), QStringLiteral("<BILL_ORDER>"), id, QVariant()})), 0);
}

TEST_F(Orders, StoringAgainReplacesTheLinesUnlessGoodsWereDelivered)
{
    const qint64 id = storeOrder(*admin, 111, {4});
    EXPECT_EQ(storeOrder(*admin, 111, {1, 1, 1}, id), id);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAAAX WHERE BillID = ?"), {id}), 3);
    EXPECT_EQ(count(QStringLiteral("SELECT SaveTimes FROM AAAAABJ WHERE BillID = ?"), {id}), 1);

    // A delivery against a line: the order is history now.
    exec(QStringLiteral("UPDATE AAAAAAX SET ToQuantity = 1 WHERE BillDetailID = (SELECT MIN(BillDetailID) FROM AAAAAAX WHERE BillID = ?)"),
         {id});
    EXPECT_EQ(code(call(*admin, 1006, master(111, 0, id))), -1);
    EXPECT_EQ(code(call(*admin, 1060, {QString(), QStringLiteral("00001"), QStringLiteral("AAAAAAX"), id, QVariant()})), -1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAAAX WHERE BillID = ?"), {id}), 3);

    // Another type's ID, or one that is gone, is not stored over.
    const qint64 other = storeOrder(*admin, 107, {1});
    EXPECT_EQ(code(call(*admin, 1006, master(111, 0, other))), -1);
    EXPECT_EQ(code(call(*admin, 1006, master(111, 0, 999999))), -1);
}

TEST_F(Orders, ARefusedLineOfAnOrderStoredAgainPutsTheStoredVersionBack)
{
    struct Case {
        const char* what;
        int draft;
        bool linesFirst; // a template clears its lines before its master
        bool goodsLine;  // the refused line: goods of no record, else a money line of no account
    };
    for (const Case& t : {Case{"order, goods line", 0, false, true}, Case{"order, money line", 0, false, false},
                          Case{"template, goods line", 8, true, true}}) {
        SCOPED_TRACE(t.what);
        const qint64 id = storeOrder(*admin, 114, {3, 2}, 0, t.draft);
        memoRow(*admin, id, "I", QStringLiteral("旧备注"));
        pictureOf(*admin, id, QStringLiteral("旧图"));
        const QString before = scalar(QStringLiteral("SELECT GROUP_CONCAT(BillDetailID || ':' || Quantity, ',') FROM AAAAAAX WHERE BillID = ?"),
                                      {id})
                                   .toString();
        // A picture of the first line, which the window moves to the line's new ID as it stores it.
        const qint64 firstLine = count(QStringLiteral("SELECT MIN(BillDetailID) FROM AAAAAAX WHERE BillID = ?"), {id});
        exec(QStringLiteral("INSERT INTO AAAACIC(BillID, BillType, BillDetailID, PictureName) VALUES(?, 114, ?, '行图')"), {id, firstLine});
        const QString linePicture = QStringLiteral("SELECT GROUP_CONCAT(BillID || ':' || BillDetailID) FROM AAAACIC WHERE PictureName = '行图'");
        auto clear = [&] { return code(call(*admin, 1060, {QString(), QStringLiteral("00001"), QStringLiteral("AAAAAAX"), id, QVariant()})); };
        QVariantList m = master(114, t.draft, id);
        m[7] = QStringLiteral("改过的摘要");
        if (t.linesFirst)
            EXPECT_EQ(clear(), 0);
        EXPECT_EQ(code(call(*admin, 1006, m)), id);
        pictureOf(*admin, id, QStringLiteral("新图"));
        if (!t.linesFirst)
            EXPECT_EQ(clear(), 0);
        const wire::Reply stored = call(*admin, 1007, line(id, 9, 1001, t.draft == 8 ? 8 : 7));
        EXPECT_EQ(code(stored), 0);
        exec(QStringLiteral("UPDATE AAAACIC SET BillDetailID = ? WHERE BillID = ? AND BillType = 114 AND BillDetailID = ?"),
             {stored.args.value(70), id, firstLine});
        // The memo grid goes after the goods lines, before the money lines.
        memoRow(*admin, id, "D", QString());
        memoRow(*admin, id, "I", QStringLiteral("新备注"));
        if (t.goodsLine) {
            EXPECT_EQ(code(call(*admin, 1007, line(id, 1, 1001, 7, QStringLiteral("NOPE")))), -132);
        } else {
            QVariantList money = line(id, 0, 1010);
            money[3] = QStringLiteral("9999999");
            EXPECT_EQ(code(call(*admin, 1007, money)), -1);
        }
        // The stored version, whole: master values, lines with their IDs, memo rows, pictures, nothing set aside.
        EXPECT_EQ(scalar(QStringLiteral("SELECT summary FROM AAAAABJ WHERE BillID = ?"), {id}).toString(), QStringLiteral("摘要"));
        EXPECT_EQ(scalar(QStringLiteral("SELECT GROUP_CONCAT(BillDetailID || ':' || Quantity, ',') FROM AAAAAAX WHERE BillID = ?"), {id})
                      .toString(),
                  before);
        EXPECT_EQ(extrasOf(id), QStringLiteral("旧备注|旧图"));
        EXPECT_EQ(extrasOf(-id), QStringLiteral("|"));
        EXPECT_EQ(scalar(linePicture).toString(), QStringLiteral("%1:%2").arg(id).arg(firstLine));
        exec(QStringLiteral("DELETE FROM AAAACIC"));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAAAX WHERE BillID < 0")), 0);
        // The rest of that store is refused, and it cannot be ended as stored.
        EXPECT_EQ(code(call(*admin, 1007, line(id, 4, 1001, t.draft == 8 ? 8 : 7))), -1);
        EXPECT_EQ(endStore(*admin, id), -1);
        EXPECT_EQ(scalar(QStringLiteral("SELECT GROUP_CONCAT(BillDetailID || ':' || Quantity, ',') FROM AAAAAAX WHERE BillID = ?"), {id})
                      .toString(),
                  before);
    }

    // A new order refused at a line leaves nothing.
    const qint64 masters = count(QStringLiteral("SELECT COUNT(*) FROM AAAAABJ"));
    const qint64 fresh = code(call(*admin, 1006, master(114, 0, 0)));
    ASSERT_GT(fresh, 0);
    EXPECT_EQ(code(call(*admin, 1007, line(fresh, 2))), 0);
    memoRow(*admin, fresh, "I", QStringLiteral("新备注"));
    EXPECT_EQ(code(call(*admin, 1007, line(fresh, 1, 1001, 7, QStringLiteral("NOPE")))), -132);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAABJ")), masters);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAAAX WHERE BillID = ?"), {fresh}), 0);
    EXPECT_EQ(extrasOf(fresh), QStringLiteral("|"));
    // The client's deletion of it (1062) finds nothing left.
    EXPECT_EQ(code(call(*admin, 1062, {QString(), QStringLiteral("00001"), fresh, QVariant()})), -1);
}

TEST_F(Orders, TheSetAsideVersionGoesWhenTheStoreEnds)
{
    const qint64 id = storeOrder(*admin, 114, {4, 5});
    memoRow(*admin, id, "I", QStringLiteral("旧备注"));
    EXPECT_EQ(storeOrder(*admin, 114, {6}, id, 0, false), id);
    memoRow(*admin, id, "D", QString());
    memoRow(*admin, id, "I", QStringLiteral("新备注"));
    // While the store is open the old version is kept aside; loads see the new one only.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAAAX WHERE BillID = ?"), {-id}), 2);
    EXPECT_EQ(extrasOf(-id), QStringLiteral("旧备注|"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAAAX WHERE BillID = ?"), {id}), 1);
    EXPECT_EQ(code(call(*admin, 1093, {QString(), QStringLiteral("00001"), QStringLiteral("<BILL_ORDER>"), id, QVariant()})), 0);
    // The end: the new version stands and nothing is kept aside; a second end finds no store.
    EXPECT_EQ(endStore(*admin, id), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAAAX WHERE BillID < 0")), 0);
    EXPECT_EQ(extrasOf(-id), QStringLiteral("|"));
    EXPECT_EQ(extrasOf(id), QStringLiteral("新备注|"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT GROUP_CONCAT(Quantity) FROM AAAAAAX WHERE BillID = ?"), {id}).toString(), QStringLiteral("6.0"));
    EXPECT_EQ(endStore(*admin, id), -1);

    // An abandoned store puts the stored version back.
    EXPECT_EQ(storeOrder(*admin, 114, {7, 7, 7}, id, 0, false), id);
    EXPECT_EQ(endStore(*admin, id, false), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT GROUP_CONCAT(Quantity) FROM AAAAAAX WHERE BillID = ?"), {id}).toString(), QStringLiteral("6.0"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAAAX WHERE BillID < 0")), 0);

    // Deleting an order while a store of it is open takes what it set aside, and its extras.
    EXPECT_EQ(storeOrder(*admin, 114, {2, 2}, id, 0, false), id);
    ASSERT_GT(count(QStringLiteral("SELECT COUNT(*) FROM AAAAAAX WHERE BillID = ?"), {-id}), 0);
    EXPECT_EQ(code(call(*admin, 1062, {QString(), QStringLiteral("00001"), id, QVariant()})), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAAAX WHERE BillID IN (?, ?)"), {id, -id}), 0);
    EXPECT_EQ(extrasOf(id) + extrasOf(-id), QStringLiteral("||"));
    EXPECT_EQ(endStore(*admin, id), -1);

    // Rows left set aside by a server that stopped go with the next order list.
    exec(QStringLiteral("INSERT INTO AAAAAAX(BillID, WareID, Quantity, Orientation) VALUES(-777, ?, 1, 1001)"), {kWare});
    exec(QStringLiteral("INSERT INTO SRV_BillMemoRows(BillID, BillType, Col1) VALUES(778, -114, '留下的')"));
    exec(QStringLiteral("INSERT INTO SRV_BillMemoRows(BillID, BillType, Col1) VALUES(779, 115, '别的单据')"));
    // A new order's line picture, kept under its window's edit-lock key until it is stored, stays.
    exec(QStringLiteral("INSERT INTO AAAACIC(BillID, BillType, BillDetailID, PictureName) VALUES(-100123, 114, 1, '新单的')"));
    EXPECT_EQ(code(call(*admin, 1050, {QString(), QStringLiteral("00001"), 0, 111, QVariant()})), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAAAX WHERE BillID < 0")), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT GROUP_CONCAT(BillID) FROM SRV_BillMemoRows WHERE BillID IN (778, 779)")).toString(),
              QStringLiteral("779"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAACIC WHERE BillID = -100123")), 1);
}

TEST_F(Orders, AStoreCutOffByTheSessionEndingLeavesTheStoredVersion)
{
    const QString lines = QStringLiteral("SELECT IFNULL(GROUP_CONCAT(BillDetailID || ':' || Quantity, ','), '') FROM AAAAAAX WHERE BillID = ?");
    const qint64 order = storeOrder(*admin, 114, {3, 2});
    memoRow(*admin, order, "I", QStringLiteral("旧备注"));
    const qint64 tmpl = storeOrder(*admin, 114, {5}, 0, 8);
    const QString orderLines = scalar(lines, {order}).toString();
    const QString tmplLines = scalar(lines, {tmpl}).toString();
    const qint64 masters = count(QStringLiteral("SELECT COUNT(*) FROM AAAAABJ"));

    struct Case {
        const char* what;
        int draft;
        bool again;    // the stored one, else a new one
        int linesSent; // before the session goes
        bool memoGrid; // the memo grid stored after the lines
    };
    const Case cases[] = {
        {"order cut after the master", 0, true, 0, false},
        {"order cut after one line", 0, true, 1, false},
        {"order cut after its memo grid", 0, true, 2, true},
        {"template cut after its clearing", 8, true, -1, false},
        {"template cut after one line", 8, true, 1, false},
        {"new order cut after the master", 0, false, 0, false},
        {"new order cut after its memo grid", 0, false, 1, true},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        auto ch = login(QStringLiteral("00000"), QString());
        const qint64 replaced = t.again ? (t.draft == 8 ? tmpl : order) : 0;
        auto clear = [&](qint64 id) {
            EXPECT_EQ(code(call(*ch, 1060, {QString(), QStringLiteral("00001"), QStringLiteral("AAAAAAX"), id, QVariant()})), 0);
        };
        if (t.draft == 8)
            clear(replaced); // a template clears its lines before its master
        if (t.linesSent >= 0) {
            QVariantList m = master(114, t.draft, replaced);
            m[7] = QStringLiteral("改过的摘要");
            const qint64 stored = code(call(*ch, 1006, m));
            ASSERT_GT(stored, 0);
            if (t.again && t.draft == 0)
                clear(stored);
            for (int i = 0; i < t.linesSent; ++i)
                EXPECT_EQ(code(call(*ch, 1007, line(stored, 9, 1001, t.draft == 8 ? 8 : 7))), 0);
            if (t.memoGrid) {
                memoRow(*ch, stored, "D", QString());
                memoRow(*ch, stored, "I", QStringLiteral("新备注"));
            }
        }
        ch.reset();
        EXPECT_EQ(scalar(QStringLiteral("SELECT GROUP_CONCAT(BillID || ':' || Col1) FROM SRV_BillMemoRows")).toString(),
                  QStringLiteral("%1:旧备注").arg(order));
        for (qint64 id : {order, tmpl})
            EXPECT_EQ(scalar(QStringLiteral("SELECT summary FROM AAAAABJ WHERE BillID = ?"), {id}).toString(), QStringLiteral("摘要"));
        EXPECT_EQ(scalar(lines, {order}).toString(), orderLines);
        EXPECT_EQ(scalar(lines, {tmpl}).toString(), tmplLines);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAABJ")), masters);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAAAX WHERE BillID < 0 OR BillID NOT IN (SELECT BillID FROM AAAAABJ)")), 0);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SRV_OrderStores")), 0);
    }

    // A client that reconnects and carries on with the store put back is refused; its next store goes through.
    auto ch = login(QStringLiteral("00000"), QString());
    EXPECT_EQ(code(call(*ch, 1007, line(order, 9))), -1);
    EXPECT_EQ(endStore(*ch, order), -1);
    EXPECT_EQ(scalar(lines, {order}).toString(), orderLines);
    EXPECT_EQ(storeOrder(*ch, 114, {6}, order), order);
    ch.reset();
    EXPECT_EQ(scalar(QStringLiteral("SELECT GROUP_CONCAT(Quantity) FROM AAAAAAX WHERE BillID = ?"), {order}).toString(), QStringLiteral("6.0"));
}

TEST_F(Orders, AStoreThatEndedStandsWhenItsSessionGoes)
{
    const qint64 id = storeOrder(*admin, 114, {3, 2});
    memoRow(*admin, id, "I", QStringLiteral("旧备注"));
    auto ch = login(QStringLiteral("00000"), QString());
    EXPECT_EQ(storeOrder(*ch, 114, {7}, id, 0, false), id);
    memoRow(*ch, id, "D", QString());
    memoRow(*ch, id, "I", QStringLiteral("新备注"));
    EXPECT_EQ(endStore(*ch, id), 0);
    const qint64 fresh = storeOrder(*ch, 114, {4});
    ch.reset();
    EXPECT_EQ(scalar(QStringLiteral("SELECT GROUP_CONCAT(Quantity) FROM AAAAAAX WHERE BillID = ?"), {id}).toString(), QStringLiteral("7.0"));
    EXPECT_EQ(extrasOf(id), QStringLiteral("新备注|"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT GROUP_CONCAT(Quantity) FROM AAAAAAX WHERE BillID = ?"), {fresh}).toString(), QStringLiteral("4.0"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAAAX WHERE BillID < 0")), 0);
    EXPECT_EQ(extrasOf(-id), QStringLiteral("|"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SRV_OrderStores")), 0);
}

TEST_F(Orders, TheNextStoreOfAnOrderPutsBackOneThatDidNotEnd)
{
    const qint64 id = storeOrder(*admin, 114, {3, 2});
    // Another workstation's store of it that stopped after a line, its session still there.
    auto other = login(QStringLiteral("00000"), QString());
    QVariantList m = master(114, 0, id);
    m[7] = QStringLiteral("没存完的");
    EXPECT_EQ(code(call(*other, 1006, m)), id);
    EXPECT_EQ(code(call(*other, 1060, {QString(), QStringLiteral("00001"), QStringLiteral("AAAAAAX"), id, QVariant()})), 0);
    EXPECT_EQ(code(call(*other, 1007, line(id, 9))), 0);
    // This one's store begins from the stored version and stands.
    EXPECT_EQ(code(call(*admin, 1006, master(114, 0, id))), id);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAAAX WHERE BillID = ?"), {-id}), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT GROUP_CONCAT(Quantity) FROM AAAAAAX WHERE BillID = ?"), {id}).toString(), QStringLiteral("3.0,2.0"));
    EXPECT_EQ(code(call(*admin, 1060, {QString(), QStringLiteral("00001"), QStringLiteral("AAAAAAX"), id, QVariant()})), 0);
    EXPECT_EQ(code(call(*admin, 1007, line(id, 5))), 0);
    // The stopped store's rest is refused, before and after this one ends.
    EXPECT_EQ(code(call(*other, 1007, line(id, 8))), -1);
    EXPECT_EQ(endStore(*admin, id), 0);
    EXPECT_EQ(endStore(*other, id), -1);
    other.reset();
    EXPECT_EQ(scalar(QStringLiteral("SELECT GROUP_CONCAT(Quantity) FROM AAAAAAX WHERE BillID = ?"), {id}).toString(), QStringLiteral("5.0"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT summary FROM AAAAABJ WHERE BillID = ?"), {id}).toString(), QStringLiteral("摘要"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAAAX WHERE BillID < 0")), 0);
}

TEST_F(Orders, AStoreNotPutBackAtOnceIsPutBackByTheNextStoreOfItsOrder)
{
    const QString lines = QStringLiteral("SELECT IFNULL(GROUP_CONCAT(Quantity, ','), '') FROM (SELECT Quantity FROM AAAAAAX WHERE BillID = ? "
                                         "ORDER BY BillDetailID)");
    const qint64 id = storeOrder(*admin, 114, {3, 2});
    auto ch = login(QStringLiteral("00000"), QString());
    EXPECT_EQ(storeOrder(*ch, 114, {9}, id, 0, false), id);
    // The account set refuses the put-back when the session goes: nothing set aside is lost.
    exec(QStringLiteral("CREATE TRIGGER ordersTestHeld BEFORE UPDATE ON AAAAABJ BEGIN SELECT RAISE(ABORT, 'held'); END"));
    ch.reset();
    exec(QStringLiteral("DROP TRIGGER ordersTestHeld"));
    EXPECT_EQ(scalar(lines, {-id}).toString(), QStringLiteral("3.0,2.0"));
    EXPECT_EQ(code(call(*admin, 1050, {QString(), QStringLiteral("00001"), 0, 114, QVariant()})), 0);
    EXPECT_EQ(scalar(lines, {-id}).toString(), QStringLiteral("3.0,2.0")) << "the order list keeps what waits to be put back";
    // The next store puts the stored version back first and begins from it.
    EXPECT_EQ(storeOrder(*admin, 114, {4}, id, 0, false), id);
    EXPECT_EQ(scalar(lines, {id}).toString(), QStringLiteral("4.0"));
    EXPECT_EQ(endStore(*admin, id, false), 0);
    EXPECT_EQ(scalar(lines, {id}).toString(), QStringLiteral("3.0,2.0"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAAAX WHERE BillID < 0")), 0);
}

TEST_F(Orders, StoresLeftOnRecordByAServerThatStoppedArePutBackByTheNextOrderCall)
{
    const QString lines = QStringLiteral("SELECT IFNULL(GROUP_CONCAT(Quantity, ','), '') FROM (SELECT Quantity FROM AAAAAAX WHERE BillID = ? "
                                         "ORDER BY BillDetailID)");
    const qint64 id = storeOrder(*admin, 114, {3, 2});
    memoRow(*admin, id, "I", QStringLiteral("旧备注"));
    auto ch = login(QStringLiteral("00000"), QString());
    QVariantList m = master(114, 0, id);
    m[7] = QStringLiteral("改过的摘要");
    EXPECT_EQ(code(call(*ch, 1006, m)), id);
    EXPECT_EQ(code(call(*ch, 1060, {QString(), QStringLiteral("00001"), QStringLiteral("AAAAAAX"), id, QVariant()})), 0);
    EXPECT_EQ(code(call(*ch, 1007, line(id, 9))), 0);
    memoRow(*ch, id, "D", QString());
    memoRow(*ch, id, "I", QStringLiteral("新备注"));
    const qint64 fresh = storeOrder(*ch, 114, {4}, 0, 0, false);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SRV_OrderStores")), 2);
    // The server holding both stores stopped: no running server holds their records now.
    exec(QStringLiteral("UPDATE SRV_OrderStores SET Server = 'stopped'"));
    EXPECT_EQ(code(call(*admin, 1050, {QString(), QStringLiteral("00001"), 0, 114, QVariant()})), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT summary FROM AAAAABJ WHERE BillID = ?"), {id}).toString(), QStringLiteral("摘要"));
    EXPECT_EQ(scalar(lines, {id}).toString(), QStringLiteral("3.0,2.0"));
    EXPECT_EQ(extrasOf(id), QStringLiteral("旧备注|"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAABJ WHERE BillID = ?"), {fresh}), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAAAX WHERE BillID < 0 OR BillID = ?"), {fresh}), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SRV_OrderStores")), 0);
    // The rest of those stores is refused.
    EXPECT_EQ(code(call(*ch, 1007, line(id, 1))), -1);
    EXPECT_EQ(endStore(*ch, id), -1);
    ch.reset();
    EXPECT_EQ(scalar(lines, {id}).toString(), QStringLiteral("3.0,2.0"));
}

TEST_F(Orders, TemplatesAreStoredWithTheirMarker)
{
    const qint64 id = storeOrder(*admin, 106, {2}, 0, 8);
    EXPECT_EQ(count(QStringLiteral("SELECT Draft FROM AAAAABJ WHERE BillID = ?"), {id}), 8);
    EXPECT_EQ(count(QStringLiteral("SELECT LineState FROM AAAAAAX WHERE BillID = ?"), {id}), 8);
    // A template is a pattern, never completed.
    EXPECT_EQ(code(call(*admin, 1047, {QString(), QStringLiteral("00001"), id, -1, 1, QVariant()})), -1);
}

TEST_F(Orders, EachSaveNeedsItsRights)
{
    struct Case {
        const char* what;
        QList<QPair<int, int>> grants;
        int draft;
        bool stored;
    };
    const QList<Case> cases{
        {"order with the entry right", {{114, 1}, {114, 2}}, 0, true},
        {"order without it", {{114, 1}, {114, 4}, {401, 1}}, 0, false},
        {"template with the draft rights", {{114, 4}, {401, 1}}, 8, true},
        {"template without the draft list", {{114, 2}, {114, 4}}, 8, false},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        auto ch = clerk(t.grants);
        const wire::Reply r = call(*ch, 1006, master(114, t.draft, 0));
        if (t.stored) {
            EXPECT_GT(code(r), 0);
            EXPECT_EQ(endStore(*ch, code(r)), 0);
        } else {
            EXPECT_FALSE(r.error.isEmpty());
        }
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAABJ")), 2);

    // Another operator's order is stored over only with right 558.
    const qint64 mine = storeOrder(*admin, 114, {1});
    auto ch = clerk({{114, 1}, {114, 2}});
    EXPECT_FALSE(call(*ch, 1006, master(114, 0, mine)).error.isEmpty());
    EXPECT_EQ(code(call(*ch, 1007, line(mine, 1))), -1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAAAX WHERE BillID = ?"), {mine}), 1);
}

TEST_F(Orders, LinesOfDeletedGoodsAreRefused)
{
    exec(QStringLiteral("UPDATE AAAAAFT SET deleted = 1 WHERE SelfID = ?"), {kWare});
    // Money lines: a class or unknown account is refused; a carriage line may name none.
    const QString accountClass =
        scalar(QStringLiteral("SELECT SelfID FROM AAAAAAC WHERE NodeSum > 0 AND SelfID <> '00000' LIMIT 1")).toString();
    struct Case {
        QString what;
        int orientation;
        QString ware;
        QString account;
        qint64 result;
    };
    QList<Case> cases{
        {QStringLiteral("deleted goods"), 1001, kWare, QStringLiteral("0000100001"), -132},
        {QStringLiteral("goods of no record"), 1001, QStringLiteral("NOPE"), QStringLiteral("0000100001"), -132},
        {QStringLiteral("prepaid to an account"), 1010, QString(), QStringLiteral("0000100003"), 0},
        {QStringLiteral("carriage of no account"), 1014, QString(), QString(), 0},
        {QStringLiteral("unknown account"), 1010, QString(), QStringLiteral("9999999"), -1},
    };
    if (!accountClass.isEmpty())
        cases.append({QStringLiteral("a class of accounts"), 1010, QString(), accountClass, -1});
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what.toStdString());
        const qint64 id = storeOrder(*admin, 114, {}, 0, 0, false);
        QVariantList l = line(id, t.orientation == 1001 ? 1 : 0, t.orientation, 7, t.ware);
        l[3] = t.account;
        EXPECT_EQ(code(call(*admin, 1007, l)), t.result);
        // A refused line takes the new order with it; a kept one stands once the store ends.
        EXPECT_EQ(endStore(*admin, id), t.result == 0 ? 0 : -1);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAABJ WHERE BillID = ?"), {id}), t.result == 0 ? 1 : 0);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAAAX WHERE BillID = ?"), {id}), t.result == 0 ? 1 : 0);
    }
}

// Numbers no order can hold, in any number of a goods line of every order family (orders, plans,
// quotations, requisitions, stock-taking sheets): the line is refused with the line and the field
// named, a new order leaves nothing and an order stored again keeps its stored lines.
TEST_F(Orders, LinesWithNumbersNoOrderCanHoldAreRefusedWithTheLineAndField)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // 0-based call positions of the goods line's numbers and their captions.
    const struct {
        int at;
        const char* field;
    } fields[] = {{11, "数量"},     {13, "辅助数量"}, {14, "折扣"},   {15, "折后单价"}, {17, "成本价"}, {20, "单价"},
                  {21, "金额"},     {26, "含税单价"}, {27, "税额"},   {32, "价税合计"}, {33, "税率"},   {34, "折后金额"},
                  {41, "换算率"},   {59, "零售价"}};
    const struct {
        const char* what;
        QVariant value;
    } hostile[] = {{"NaN", nan}, {"+inf", inf}, {"-inf", -inf}, {"1e300", 1e300}, {"1e18", 1e18}, {"a text", QStringLiteral("15元")},
                   {"negative", -5.0}};
    const QString lines = QStringLiteral("SELECT IFNULL(GROUP_CONCAT(BillDetailID || ':' || Quantity || ':' || Price, ','), '') FROM AAAAAAX "
                                         "WHERE BillID = ?");
    for (int type : {105, 106, 107, 111, 114, 220, 221, 300}) {
        const qint64 stored = storeOrder(*admin, type, {2});
        const QString storedLines = scalar(lines, {stored}).toString();
        for (const auto& f : fields)
            for (const auto& h : hostile) {
                SCOPED_TRACE(std::to_string(type) + " " + f.field + " " + h.what);
                const qint64 masters = count(QStringLiteral("SELECT COUNT(*) FROM AAAAABJ"));
                const qint64 all = count(QStringLiteral("SELECT COUNT(*) FROM AAAAAAX"));
                const qint64 id = storeOrder(*admin, type, {1}, 0, 0, false);
                QVariantList l = line(id, 3);
                l[f.at] = h.value;
                const wire::Reply r = call(*admin, 1007, l);
                EXPECT_EQ(code(r), -1);
                EXPECT_TRUE(r.message.startsWith(QStringLiteral("第2行 %1：").arg(QString::fromUtf8(f.field)))) << r.message.toStdString();
                EXPECT_EQ(endStore(*admin, id), -1);
                EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAABJ")), masters);
                EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAAAX")), all);
            }
        // Stored again with a refused first line: the stored line stays as it was.
        EXPECT_EQ(code(call(*admin, 1006, master(type, 0, stored))), stored);
        EXPECT_EQ(code(call(*admin, 1060, {QString(), QStringLiteral("00001"), QStringLiteral("AAAAAAX"), stored, QVariant()})), 0);
        QVariantList l = line(stored, 3);
        l[20] = nan;
        const wire::Reply r = call(*admin, 1007, l);
        EXPECT_EQ(code(r), -1) << type;
        EXPECT_TRUE(r.message.startsWith(QStringLiteral("第1行 单价："))) << r.message.toStdString();
        EXPECT_EQ(scalar(lines, {stored}).toString(), storedLines) << type;
    }
    // Real numbers are rounded to the set's decimals as they are stored.
    const qint64 id = storeOrder(*admin, 114, {}, 0, 0, false);
    QVariantList l = line(id, 1.234567);
    l[20] = 3.333333;
    l[21] = 4.115;
    EXPECT_EQ(code(call(*admin, 1007, l)), 0);
    EXPECT_EQ(endStore(*admin, id), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Quantity || '|' || Price || '|' || SumTo FROM AAAAAAX WHERE BillID = ?"), {id}).toString(),
              QStringLiteral("1.2346|3.3333|4.12"));
}

TEST_F(Orders, CompletingByHandAndByDeliveries)
{
    const qint64 id = storeOrder(*admin, 114, {2, 3});
    auto over = [&](const char* col) { return count(QStringLiteral("SELECT %1 FROM AAAAABJ WHERE BillID = ?").arg(QLatin1String(col)), {id}); };
    EXPECT_EQ(code(call(*admin, 1047, {QString(), QStringLiteral("00001"), id, -1, 1, QVariant()})), 0);
    EXPECT_EQ(over("UserOver"), 1);
    EXPECT_EQ(code(call(*admin, 1047, {QString(), QStringLiteral("00001"), id, -1, 0, QVariant()})), 0);
    EXPECT_EQ(over("UserOver"), 0);
    EXPECT_EQ(code(call(*admin, 1047, {QString(), QStringLiteral("00001"), 999999, -1, 1, QVariant()})), -1);

    // The list brings OrderOver up to date from the delivered quantities.
    struct Case {
        double first, second;
        int over;
    };
    for (const Case& t : {Case{2, 2, 0}, Case{2, 3, 1}, Case{0, 0, 0}, Case{2, 4, 1}}) {
        exec(QStringLiteral("UPDATE AAAAAAX SET ToQuantity = CASE WHEN Quantity = 2 THEN ? ELSE ? END WHERE BillID = ?"),
             {t.first, t.second, id});
        EXPECT_EQ(code(call(*admin, 1050, {QString(), QStringLiteral("00001"), 0, 114, QVariant()})), 0);
        EXPECT_EQ(over("OrderOver"), t.over) << t.first << "/" << t.second;
    }
    // Another type's list leaves it alone.
    exec(QStringLiteral("UPDATE AAAAAAX SET ToQuantity = 0 WHERE BillID = ?"), {id});
    EXPECT_EQ(code(call(*admin, 1050, {QString(), QStringLiteral("00001"), 0, 111, QVariant()})), 0);
    EXPECT_EQ(over("OrderOver"), 1);

    // The order form's completion box is stored with the order.
    const qint64 ticked = code(call(*admin, 1006, master(111, 0, 0, QStringLiteral("1"))));
    EXPECT_EQ(count(QStringLiteral("SELECT UserOver FROM AAAAABJ WHERE BillID = ?"), {ticked}), 1);
}

TEST_F(Orders, OtherBillsKeepTheirOwnSaves)
{
    // A trade draft still goes to the bill index and its draft lines.
    QVariantList m = master(115, 1, 0);
    const qint64 id = code(call(*admin, 1006, m));
    ASSERT_GT(id, 0);
    EXPECT_EQ(count(QStringLiteral("SELECT Draft FROM AAAAABG WHERE BillID = ?"), {id}), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAABJ")), 0);
    QVariantList l = line(id, 1, 1001, 1);
    EXPECT_EQ(code(call(*admin, 1007, l)), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAAAR WHERE BillID = ?"), {id}), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAAAX")), 0);
}

} // namespace
