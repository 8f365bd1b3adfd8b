// The journal's methods over in-process connections: the posted bills listed by their conditions,
// a posted bill reversed by its red copy with stock and balances back where they were, the pair
// deleted with the books unchanged, a posted bill copied into a draft, and the header corrected.
#include "server/posting/tests/Ledger.h"
#include "server/posting/tests/PostingFixture.h"
#include "server/store/Password.h"

#include "MethodsFixture.h"
#include "online/pay/tests/FakeGateway.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>

namespace {

using namespace posttest;

const QString kJClerk = QStringLiteral("J0001");
const QString kJPassword = QStringLiteral("pw");

class Journal : public PostingFixture {
protected:
    void SetUp() override
    {
        startServer(2);
        if (HasFatalFailure())
            return;
        ASSERT_EQ(client->sendBill(112, md.supplier, md.warehouse, {{md.goods[0], 10, 5, 50}}, 0, &buyId).code, 0);
    }

    // 1114 with the posted state; the rows as (BillID, BillType, OldAbolish, Abolish, Class).
    QList<QVariantList> list(BillClient& who, const QString& user, const QString& red = QStringLiteral("All"),
                             int billType = 0, const QString& number = QString(), const QString& op = kAdmin,
                             qint64* code = nullptr, const QString& account = QString(), const QString& ware = QString(),
                             const QList<const char*>& fields = {"BillID", "BillType", "OldAbolish", "Abolish", "Class"})
    {
        const QString today = QDate::currentDate().toString(Qt::ISODate);
        QVariantList a{user,     kCompany, QString(), account, today,     today,     QString(), QString(),
                       QString(), ware,      QString(), QString(), QString(), QString(), QString(), number,
                       QStringLiteral("BillID"), billType, 0, red, op, 0};
        const QVariantList r = who.call(1114, a);
        if (code)
            *code = r.last().toLongLong();
        wire::Request q;
        q.kind = wire::Request::Kind::Pull;
        q.provider = QStringLiteral("QueryProvider");
        const wire::Packet p = who.channel().call(q).packet.value_or(wire::Packet{});
        QList<QVariantList> rows;
        if (r.last().toLongLong() != 0)
            return rows;
        for (const QVariantList& row : p.rows) {
            QVariantList out;
            for (const char* f : fields)
                out << row.value(p.fieldIndex(QString::fromLatin1(f)));
            rows << out;
        }
        return rows;
    }

    std::unique_ptr<BillClient> clerk(const QList<QPair<int, int>>& grants)
    {
        store::Stmt s(db->handle(), QStringLiteral("INSERT OR REPLACE INTO AAAAACV(PersonID, PassWord, \"Limit\") VALUES(?, ?, ?)"));
        s.bindAll({kJClerk, store::hashPassword(kJPassword), methodtest::rightsText(grants)});
        s.step();
        store::Stmt e(db->handle(), QStringLiteral("INSERT OR IGNORE INTO AAAAADG(SelfID, ParentID, CodeName, LongName) "
                                                    "VALUES(?, '00000', ?, '文员')"));
        e.bindAll({kJClerk, kJClerk});
        e.step();
        auto c = std::make_unique<BillClient>(std::make_unique<wire::InProcessChannel>(server->openInProcessSession()));
        EXPECT_TRUE(c->login(kJClerk, kJPassword));
        return c;
    }

    qint64 buyId = 0;
};

TEST_F(Journal, PostThenReverseRestoresStockBalancesAndTheList)
{
    const StockState stockBefore = stockOf(*db, md.goods[0], md.warehouse);
    const double owedBefore = receivable(*db, md.customer);
    qint64 saleId = 0;
    ASSERT_EQ(client->sendBill(115, md.customer, md.warehouse, {{md.goods[0], 4, 10, 40}}, 0, &saleId).code, 0);
    ASSERT_NEAR(stockOf(*db, md.goods[0], md.warehouse).qty, stockBefore.qty - 4, 1e-9);
    ASSERT_NEAR(receivable(*db, md.customer), owedBefore + 40, 1e-6);

    ASSERT_GE(client->reverse(saleId).code, 0);
    EXPECT_NEAR(stockOf(*db, md.goods[0], md.warehouse).qty, stockBefore.qty, 1e-9);
    EXPECT_NEAR(stockOf(*db, md.goods[0], md.warehouse).sum, stockBefore.sum, 1e-6);
    EXPECT_NEAR(receivable(*db, md.customer), owedBefore, 1e-6);
    expectInvariants(*db);

    // The original is marked reversed, its red copy is the negative one; the red filter keeps or
    // drops both.
    const QList<QVariantList> all = list(*client, kAdmin);
    ASSERT_EQ(all.size(), 3);
    int reversed = 0, copies = 0;
    for (const QVariantList& r : all) {
        reversed += r[0].toLongLong() == saleId && r[2].toInt() == 1;
        copies += r[0].toLongLong() != saleId && r[1].toInt() == 115 && r[3].toInt() == 1;
    }
    EXPECT_EQ(reversed, 1);
    EXPECT_EQ(copies, 1);
    EXPECT_EQ(list(*client, kAdmin, QStringLiteral("red")).size(), 2);
    const QList<QVariantList> plain = list(*client, kAdmin, QStringLiteral("nored"));
    ASSERT_EQ(plain.size(), 1);
    EXPECT_EQ(plain[0][0].toLongLong(), buyId);
    // A second reversal of the same bill is refused and moves nothing.
    EXPECT_LT(client->reverse(saleId).code, 0);
    EXPECT_NEAR(stockOf(*db, md.goods[0], md.warehouse).qty, stockBefore.qty, 1e-9);
}

// Every cache a post moves, as text: stock lots, account balances, partner balances per company
// and in total.
std::string booksOf(store::Db& db)
{
    QStringList out;
    for (const char* sql : {"SELECT WareID || '|' || StockID || '|' || ROUND(Quantity, 6) || '|' || ROUND(SumTo, 2) FROM AAAAAEY ORDER BY 1",
                            "SELECT SelfID || '|' || ROUND(IFNULL(SumTo, 0), 2) FROM AAAAAAC ORDER BY 1",
                            "SELECT SelfID || '|' || ROUND(IFNULL(ReceiveSumTo, 0), 2) || '|' || ROUND(IFNULL(PayableSumTo, 0), 2) FROM AAAAABY ORDER BY 1",
                            // A partner's first bill in a company opens its row there at 0.
                            "SELECT ClientID || '|' || CompanyID || '|' || ROUND(IFNULL(ReceiveSumTo, 0), 2) FROM AAAAABW "
                            "WHERE ROUND(IFNULL(ReceiveSumTo, 0), 2) <> 0 ORDER BY 1"}) {
        store::Stmt q(db.handle(), QString::fromLatin1(sql));
        while (q.step())
            out << q.text(0);
    }
    return out.join(QLatin1Char('\n')).toStdString();
}

// A reversed bill is deleted together with its red copy, asked by either: both go with their
// lines, journal and stock rows, and every cache stays where the reversal left it, which is
// where it was before the post. A bill not reversed, a voucher made from the copy and a clerk
// without the deletion right delete nothing.
TEST_F(Journal, AReversedBillIsDeletedWithItsRedCopyAndTheBooksStayAsTheyWere)
{
    const std::string before = booksOf(*db);
    for (const bool byCopy : {false, true}) {
        SCOPED_TRACE(byCopy ? "by the red copy" : "by the bill");
        qint64 saleId = 0;
        ASSERT_EQ(client->sendBill(115, md.customer, md.warehouse, {{md.goods[0], 4, 10, 40}}, 15, &saleId).code, 0);
        ASSERT_NE(booksOf(*db), before);
        ASSERT_GE(client->reverse(saleId).code, 0);
        const qint64 redId = num(*db, QStringLiteral("SELECT BillID FROM AAAAABG WHERE RedOfBillID = ?"), {saleId});
        ASSERT_GT(redId, 0);
        EXPECT_EQ(booksOf(*db), before);
        EXPECT_EQ(client->deleteDraft(byCopy ? redId : saleId, 115), 0);
        for (const char* table : {"AAAAABG", "AAAAABB", "AAAAAAN", "SRV_StockMove"})
            EXPECT_EQ(num(*db, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE BillID IN (?, ?)").arg(QLatin1String(table)), {saleId, redId}), 0)
                << table;
        EXPECT_EQ(booksOf(*db), before);
        expectInvariants(*db);
        EXPECT_EQ(list(*client, kAdmin).size(), 1);
        // The pair is gone: asking again deletes nothing more.
        EXPECT_EQ(client->deleteDraft(byCopy ? saleId : redId, 115), -1);
    }

    // A posted bill not reversed stays.
    EXPECT_EQ(client->deleteDraft(buyId, 112), -1);
    EXPECT_EQ(num(*db, QStringLiteral("SELECT COUNT(*) FROM AAAAAAN WHERE BillID = ?"), {buyId}) > 0, true);

    qint64 saleId = 0;
    ASSERT_EQ(client->sendBill(115, md.customer, md.warehouse, {{md.goods[0], 2, 10, 20}}, 0, &saleId).code, 0);
    ASSERT_GE(client->reverse(saleId).code, 0);
    const qint64 redId = num(*db, QStringLiteral("SELECT BillID FROM AAAAABG WHERE RedOfBillID = ?"), {saleId});
    const auto pairRows = [&] {
        return num(*db, QStringLiteral("SELECT (SELECT COUNT(*) FROM AAAAABG WHERE BillID IN (?1, ?2)) + "
                                       "(SELECT COUNT(*) FROM AAAAAAN WHERE BillID IN (?1, ?2))"),
                   {saleId, redId});
    };
    const double rows = pairRows();
    // Without right 574 the server refuses.
    auto c = clerk({{115, 1}, {115, 3}, {115, 4}});
    EXPECT_THROW(c->call(1054, {kJClerk, kCompany, QStringLiteral("WS1"), 115, saleId, 0}), wire::Error);
    EXPECT_EQ(pairRows(), rows);
    // A voucher made from the red copy keeps both.
    db->exec(QStringLiteral("UPDATE AAAAABG SET cwFlag = 1 WHERE BillID = %1").arg(redId));
    EXPECT_EQ(client->deleteDraft(saleId, 115), -2);
    EXPECT_EQ(pairRows(), rows);
    EXPECT_EQ(booksOf(*db), before);
}

// The rows a call prepared on QueryProvider, each as the named fields joined by "|" (numbers in
// their shortest form), the rows by new lines.
std::string pulledRows(BillClient& who, const QStringList& fields)
{
    wire::Request q;
    q.kind = wire::Request::Kind::Pull;
    q.provider = QStringLiteral("QueryProvider");
    const wire::Packet p = who.channel().call(q).packet.value_or(wire::Packet{});
    QStringList rows;
    for (const QVariantList& row : p.rows) {
        QStringList out;
        for (const QString& f : fields) {
            const QVariant v = row.value(p.fieldIndex(f));
            out << (v.typeId() == QMetaType::Double ? QString::number(v.toDouble()) : v.toString());
        }
        rows << out.join(QLatin1Char('|'));
    }
    return rows.join(QLatin1Char('\n')).toStdString();
}

// The sales of chosen bills: a sale counts forward, a return back, a purchase not at all; drafts
// are counted from their own lines; only the bills named count; a list item that is no number
// and a clerk without right 431 get nothing.
TEST_F(Journal, ChosenBillsSumTheirSalesPerWarehouseAndGoods)
{
    qint64 sale = 0, back = 0, other = 0;
    ASSERT_EQ(client->sendBill(115, md.customer, md.warehouse, {{md.goods[0], 4, 10, 40}}, 0, &sale).code, 0);
    ASSERT_EQ(client->sendBill(116, md.customer, md.warehouse, {{md.goods[0], 1, 10, 10}}, 0, &back).code, 0);
    ASSERT_EQ(client->sendBill(115, md.customer, md.warehouse, {{md.goods[0], 2, 12, 24}}, 0, &other).code, 0);
    const qint64 draft = client->saveMaster(115, 1, md.customer, md.warehouse, 30);
    ASSERT_EQ(client->saveGoodsLine(draft, 115, md.customer, md.warehouse, {md.goods[0], 3, 10, 30}, nullptr, 1), 0);
    const QString name = store::scalar(db->handle(), QStringLiteral("SELECT LongName FROM AAAAAFT WHERE SelfID = ?"), {md.goods[0]}).toString();
    const QStringList fields{QStringLiteral("StockID"), QStringLiteral("SelfID"), QStringLiteral("LongName"), QStringLiteral("Quantity"),
                             QStringLiteral("SumTo"), QStringLiteral("Price")};
    const QString row = QStringLiteral("%1|%2|%3").arg(md.warehouse, md.goods[0], name);
    const auto id = [](qint64 v) { return QString::number(v); };
    const struct {
        const char* what;
        const char* kind;
        QString ids;
        QString rows;
    } cases[] = {
        {"a sale less its return, the purchase left out", "C", id(sale) + u',' + id(back) + u',' + id(buyId), row + QStringLiteral("|3|30|10")},
        {"one sale alone", "C", id(other), row + QStringLiteral("|2|24|12")},
        {"a draft from its lines", "D", id(draft), row + QStringLiteral("|3|30|10")},
        {"a draft is no posted bill", "C", id(draft), {}},
        {"no bill", "C", QString(), {}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        const QVariantList r = client->call(30034, {kAdmin, kCompany, 1, QString::fromLatin1(k.kind), k.ids, 0});
        ASSERT_EQ(r.last().toLongLong(), 0);
        EXPECT_EQ(pulledRows(*client, fields), k.rows.toStdString());
    }
    EXPECT_EQ(client->call(30034, {kAdmin, kCompany, 1, QStringLiteral("C"), id(sale) + QStringLiteral(",1 OR 1"), 0}).last().toLongLong(), -1);
    auto c = clerk({{115, 1}});
    EXPECT_THROW(c->call(30034, {kJClerk, kCompany, 1, QStringLiteral("C"), id(sale), 0}), wire::Error);
}

// Two bills' goods lines side by side: the first bill's quantity, the second's and the difference,
// wherever each bill lives; a missing bill counts nothing.
TEST_F(Journal, TwoBillsCompareTheirGoodsQuantities)
{
    qint64 sale = 0;
    ASSERT_EQ(client->sendBill(112, md.supplier, md.warehouse, {{md.goods[1], 5, 2, 10}}).code, 0);
    ASSERT_EQ(client->sendBill(115, md.customer, md.warehouse, {{md.goods[0], 4, 10, 40}, {md.goods[1], 2, 3, 6}}, 0, &sale).code, 0);
    const qint64 draft = client->saveMaster(115, 1, md.customer, md.warehouse, 40);
    ASSERT_EQ(client->saveGoodsLine(draft, 115, md.customer, md.warehouse, {md.goods[0], 4, 10, 40}, nullptr, 1), 0);
    const QStringList fields{QStringLiteral("WareID"), QStringLiteral("OriginalQty"), QStringLiteral("Quantity"), QStringLiteral("DifferQty")};
    const QString g0 = md.goods[0], g1 = md.goods[1];
    const struct {
        const char* what;
        qint64 first, second;
        int firstType, secondType;
        QString rows;
    } cases[] = {
        {"a purchase against a sale", buyId, sale, 112, 115, g0 + QStringLiteral("|10|4|-6\n") + g1 + QStringLiteral("|0|2|2")},
        {"a bill with itself", sale, sale, 115, 115, g0 + QStringLiteral("|4|4|0\n") + g1 + QStringLiteral("|2|2|0")},
        {"a draft against the posted sale", draft, sale, 115, 115, g0 + QStringLiteral("|4|4|0\n") + g1 + QStringLiteral("|0|2|2")},
        {"no second bill", buyId, 0, 112, 0, g0 + QStringLiteral("|10|0|-10")},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        client->call(3070, {kAdmin, kCompany, QString(), QStringLiteral("D"), QStringLiteral("D"), k.first, k.firstType, k.second,
                            k.secondType, 0});
        EXPECT_EQ(pulledRows(*client, fields), k.rows.toStdString());
    }
    // A line with colour/size cells compares by its cells.
    QString red, blue;
    schema::insertTreeRow(*db, QStringLiteral("AAAAACC"), QStringLiteral("00000"), {{QStringLiteral("LongName"), QStringLiteral("红")}}, &red);
    schema::insertTreeRow(*db, QStringLiteral("AAAAACC"), QStringLiteral("00000"), {{QStringLiteral("LongName"), QStringLiteral("蓝")}}, &blue);
    const qint64 lineId = num(*db, QStringLiteral("SELECT BillDetailID FROM AAAAAAR WHERE BillID = ?"), {draft});
    for (const auto& [colour, qty] : {std::pair{red, 1.0}, {blue, 3.0}})
        db->exec(QStringLiteral("INSERT INTO AAAAAAS(BillID, DetailID, ColorID, SizeID, Quantity) VALUES(%1, %2, '%3', '', %4)")
                     .arg(draft)
                     .arg(lineId)
                     .arg(colour)
                     .arg(qty));
    client->call(3070, {kAdmin, kCompany, QString(), QStringLiteral("B"), QStringLiteral("D"), draft, 115, sale, 115, 0});
    const QStringList colourFields{QStringLiteral("WareID"), QStringLiteral("ColorName"), QStringLiteral("OriginalQty"),
                                   QStringLiteral("Quantity"), QStringLiteral("DifferQty")};
    const QStringList byColour = QString::fromStdString(pulledRows(*client, colourFields)).split(QLatin1Char('\n'));
    EXPECT_EQ(byColour.size(), 4);
    for (const QString& row : {g0 + QStringLiteral("||0|4|4"), g0 + QStringLiteral("|红|1|0|-1"), g0 + QStringLiteral("|蓝|3|0|-3"),
                               g1 + QStringLiteral("||0|2|2")})
        EXPECT_TRUE(byColour.contains(row)) << row.toStdString();
    // The bills' types decide who may compare them.
    auto c = clerk({{115, 1}});
    EXPECT_THROW(c->call(3070, {kJClerk, kCompany, QString(), QStringLiteral("D"), QStringLiteral("D"), buyId, 112, sale, 115, 0}),
                 wire::Error);
}

TEST_F(Journal, ListConditionsAndTheOperatorsOwnBills)
{
    ASSERT_EQ(client->sendBill(115, md.customer, md.warehouse, {{md.goods[0], 1, 10, 10}}, 10).code, 0);
    const QString number = store::scalar(db->handle(), QStringLiteral("SELECT Number FROM AAAAABG WHERE BillID = ?"), {buyId}).toString();
    struct Case {
        const char* what;
        int billType;
        QString number;
        int rows;
    } cases[] = {
        {"every posted bill", 0, QString(), 2},
        {"one bill type", 112, QString(), 1},
        {"a type with none", 113, QString(), 0},
        {"the number", 0, number, number.isEmpty() ? 2 : 1},
    };
    for (const Case& k : cases) {
        qint64 code = 0;
        EXPECT_EQ(list(*client, kAdmin, QStringLiteral("All"), k.billType, k.number, kAdmin, &code).size(), k.rows) << k.what;
        EXPECT_EQ(code, k.rows ? 0 : -2) << k.what;
    }
    // The sale was paid in cash: an account condition keeps it alone.
    const QList<QVariantList> paid = list(*client, kAdmin, QStringLiteral("All"), 0, QString(), kAdmin, nullptr, kCash);
    ASSERT_EQ(paid.size(), 1);
    EXPECT_EQ(paid[0][1].toInt(), 115);
    // A goods condition keeps the bills with a line of that goods.
    for (const auto& [ware, rows] : {std::pair{md.goods[0], 2}, {md.goods[1], 0}})
        EXPECT_EQ(list(*client, kAdmin, QStringLiteral("All"), 0, QString(), kAdmin, nullptr, QString(), ware).size(), rows)
            << ware.toStdString();
    // Without right 558 a clerk asking for every operator's bills still gets only his own: none.
    auto c = clerk({{112, 1}, {115, 1}});
    qint64 code = 0;
    EXPECT_TRUE(list(*c, kJClerk, QStringLiteral("All"), 0, QString(), kAdmin, &code).isEmpty());
    EXPECT_EQ(code, -2);
    auto boss = clerk({{112, 1}, {115, 1}, {558, 1}});
    EXPECT_EQ(list(*boss, kJClerk, QStringLiteral("All"), 0, QString(), kAdmin).size(), 2);
}

TEST_F(Journal, CopyToDraftTakesHeaderAndLinesButNotARedCopy)
{
    qint64 saleId = 0;
    ASSERT_EQ(client->sendBill(115, md.customer, md.warehouse, {{md.goods[0], 1, 10, 10}, {md.goods[0], 1, 10, 10}}, 0, &saleId).code, 0);
    const StockState stock = stockOf(*db, md.goods[0], md.warehouse);
    const qint64 draft = client->call(1111, {kAdmin, kCompany, saleId, 0}).last().toLongLong();
    ASSERT_GT(draft, saleId);
    EXPECT_EQ(num(*db, QStringLiteral("SELECT Draft FROM AAAAABG WHERE BillID = ?"), {draft}), 1);
    EXPECT_EQ(num(*db, QStringLiteral("SELECT COUNT(*) FROM AAAAAAR WHERE BillID = ?"), {draft}),
              num(*db, QStringLiteral("SELECT COUNT(*) FROM AAAAAAR WHERE BillID = ?"), {saleId}));
    EXPECT_EQ(num(*db, QStringLiteral("SELECT ClientID = ? FROM AAAAABG WHERE BillID = ?"), {md.customer, draft}), 1);
    // A copy moves nothing; it is the user's draft in the draft list.
    EXPECT_NEAR(stockOf(*db, md.goods[0], md.warehouse).qty, stock.qty, 1e-9);
    const QVariantList drafts{kAdmin, kCompany, QString(), QString(), QString(), QString(), QString(), QString(),
                              QString(), QString(), QString(), QString(), QString(), QString(), QString(), QString(),
                              QStringLiteral("BillID"), 0, 1, QStringLiteral("nored"), kAdmin, 0};
    EXPECT_EQ(client->call(1114, drafts).last().toLongLong(), 0);
    EXPECT_EQ(num(*db, QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE Draft = 1 AND AuditingMan = ?"), {kAdmin}), 1);
    ASSERT_GE(client->reverse(saleId).code, 0);
    const qint64 red = num(*db, QStringLiteral("SELECT BillID FROM AAAAABG WHERE RedOfBillID = ?"), {saleId});
    ASSERT_GT(red, 0);
    const qint64 before = num(*db, QStringLiteral("SELECT COUNT(*) FROM AAAAABG"));
    EXPECT_EQ(client->call(1111, {kAdmin, kCompany, red, 0}).last().toLongLong(), -2);
    EXPECT_EQ(client->call(1111, {kAdmin, kCompany, 999999, 0}).last().toLongLong(), -1);
    EXPECT_EQ(num(*db, QStringLiteral("SELECT COUNT(*) FROM AAAAABG")), before);
}

TEST_F(Journal, HeaderEditNeedsRight526AndAPostedBill)
{
    auto args = [&](qint64 id, const QString& user, const QString& summary) {
        return QVariantList{user, kCompany, id, QString(), QString(), QStringLiteral("NO-1"), summary, QString(),
                            QStringLiteral("普通发票"), QStringLiteral("FP-9"), 12.5, QStringLiteral("2026-01-02"), QString(), QString(), 2, 0};
    };
    EXPECT_EQ(client->call(1036, args(buyId, kAdmin, QStringLiteral("改后摘要"))).last().toLongLong(), 0);
    EXPECT_EQ(store::scalar(db->handle(), QStringLiteral("SELECT summary || '|' || InvoiceNo || '|' || Number FROM AAAAABG WHERE BillID = ?"), {buyId}).toString(),
              QStringLiteral("改后摘要|FP-9|NO-1"));
    EXPECT_EQ(client->call(1036, args(999999, kAdmin, QStringLiteral("x"))).last().toLongLong(), -1);

    // The shipping layout's receive time is kept and shown in the journal's 收货日期 column.
    QVariantList shipping = args(buyId, kAdmin, QStringLiteral("改后摘要"));
    shipping[11] = QStringLiteral("2026-01-02 08:30:00");
    shipping[12] = QStringLiteral("2026-01-05 16:45:10");
    EXPECT_EQ(client->call(1036, shipping).last().toLongLong(), 0);
    const QList<QVariantList> rows =
        list(*client, kAdmin, QStringLiteral("All"), 0, QString(), kAdmin, nullptr, QString(), QString(), {"BillID", "InvoiceDate", "ReceivingDate"});
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_EQ(rows.first(), (QVariantList{buyId, QStringLiteral("2026-01-02"), QStringLiteral("2026-01-05 16:45:10")}));
    shipping[12] = QString();
    EXPECT_EQ(client->call(1036, shipping).last().toLongLong(), 0);
    EXPECT_EQ(list(*client, kAdmin, QStringLiteral("All"), 0, QString(), kAdmin, nullptr, QString(), QString(), {"ReceivingDate"}).first().first(),
              QString());
    EXPECT_EQ(client->call(1036, args(buyId, kAdmin, QString(300, QLatin1Char('x')))).last().toLongLong(), -2);

    auto c = clerk({{112, 1}});
    wire::Request q;
    q.kind = wire::Request::Kind::Call;
    q.disp = 1036;
    q.args = args(buyId, kJClerk, QStringLiteral("不许"));
    EXPECT_FALSE(c->channel().call(q).error.isEmpty());
    EXPECT_EQ(store::scalar(db->handle(), QStringLiteral("SELECT summary FROM AAAAABG WHERE BillID = ?"), {buyId}).toString(),
              QStringLiteral("改后摘要"));
}

// The draft list's batch post as the client runs it: per draft a staged copy (1021 with -99),
// its post (1033) and the draft's removal (1054). 100 drafts, one of them selling more than the
// stock: 99 post, the one refused is reported and stays a draft, and the books hold the 99.
TEST_F(Journal, BatchPostOfAHundredDraftsPostsNinetyNineAndReportsTheFailure)
{
    ASSERT_EQ(client->sendBill(112, md.supplier, md.warehouse, {{md.goods[1], 99, 2, 198}}).code, 0);
    // The warehouse may not go below zero.
    db->exec(QStringLiteral("UPDATE AAAAAFQ SET STATS = 0 WHERE \"Order\" = 83"));
    QList<qint64> drafts;
    for (int i = 0; i < 100; ++i) {
        const qint64 id = client->saveMaster(115, 1, md.customer, md.warehouse, 3);
        ASSERT_GT(id, 0);
        // Draft 57 asks for more than the warehouse holds.
        ASSERT_EQ(client->saveGoodsLine(id, 115, md.customer, md.warehouse, {md.goods[1], i == 57 ? 500.0 : 1.0, 3, 3}, nullptr, 1), 0);
        drafts << id;
    }
    const double owed = receivable(*db, md.customer);
    int posted = 0;
    QList<qint64> refused;
    for (qint64 d : drafts) {
        const qint64 copy = client->call(1021, {kAdmin, kCompany, d, -99, QString(), QString(), 0}).last().toLongLong();
        ASSERT_GT(copy, 0);
        const PostResult r = client->post(copy, 115);
        if (r.code < 0) {
            refused << d;
            EXPECT_EQ(r.code, -1) << "stock short";
            continue;
        }
        ++posted;
        EXPECT_EQ(client->deleteDraft(d, 115), 0);
    }
    EXPECT_EQ(posted, 99);
    EXPECT_EQ(refused, QList<qint64>{drafts[57]});
    EXPECT_NEAR(stockOf(*db, md.goods[1], md.warehouse).qty, 0, 1e-9);
    EXPECT_NEAR(receivable(*db, md.customer), owed + 99 * 3, 1e-6);
    EXPECT_EQ(num(*db, QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE Draft = 1")), 1);
    EXPECT_EQ(num(*db, QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE Draft = 2 AND BillType = 115")), 99);
    // The refused copy left nothing behind.
    EXPECT_EQ(num(*db, QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE StageID IS NOT NULL")), 0);
    expectInvariants(*db);
}

// A draft posted by the batch goes through a staged copy that carries the draft's serial numbers:
// the serials leave the stock with the post as a window's post takes them.
TEST_F(Journal, BatchPostOfADraftTakesItsSerialNumbersOutOfStock)
{
    const QString ware = md.goods[1];
    db->exec(QStringLiteral("UPDATE AAAAAFT SET StrictSerial = 1 WHERE SelfID = '%1'").arg(ware));
    const auto line = [&](qint64 id, int type, const QString& partner, double qty, const QString& serials, int state) {
        QVariantList a = client->goodsLineArgs(id, type, partner, md.warehouse, GoodsLine{ware, qty, 10, qty * 10, 0, 8}, state);
        a[35] = serials;
        return client->call(1007, a).value(71).toLongLong();
    };
    const qint64 buy = client->saveMaster(112, 3, md.supplier, md.warehouse, 20);
    ASSERT_EQ(line(buy, 112, md.supplier, 2, QStringLiteral("S1\r\rS2\r\r"), 3), 0);
    ASSERT_EQ(client->post(buy, 112).code, 0);
    const qint64 draft = client->saveMaster(115, 1, md.customer, md.warehouse, 10);
    ASSERT_EQ(line(draft, 115, md.customer, 1, QStringLiteral("S2\r\r"), 1), 0);

    const qint64 copy = client->call(1021, {kAdmin, kCompany, draft, -99, QString(), QString(), 0}).last().toLongLong();
    ASSERT_GT(copy, 0);
    ASSERT_EQ(client->post(copy, 115).code, 0);
    EXPECT_EQ(store::scalar(db->handle(), QStringLiteral("SELECT GROUP_CONCAT(SerialNo) FROM AAAAAEW WHERE WareID = ?"), {ware}).toString(),
              QStringLiteral("S1"));
    EXPECT_EQ(num(*db, QStringLiteral("SELECT COUNT(*) FROM AAAAABN WHERE BillID = ? AND SerialNo = 'S2'"), {copy}), 1);
    expectInvariants(*db);
}

TEST_F(Journal, DraftCopiesAndHandOver)
{
    const qint64 draft = client->saveMaster(115, 1, md.customer, md.warehouse, 10);
    ASSERT_EQ(client->saveGoodsLine(draft, 115, md.customer, md.warehouse, {md.goods[0], 1, 10, 10}, nullptr, 1), 0);
    // A copy into another type and company stays a draft with the lines.
    const qint64 copy = client->call(1021, {kAdmin, QStringLiteral("00002"), draft, 116, QString(), QStringLiteral("TH-1"), 0}).last().toLongLong();
    ASSERT_GT(copy, draft);
    EXPECT_EQ(store::scalar(db->handle(), QStringLiteral("SELECT BillType || '|' || Draft || '|' || CompanyID || '|' || Number FROM AAAAABG WHERE BillID = ?"), {copy}).toString(),
              QStringLiteral("116|1|00002|TH-1"));
    EXPECT_EQ(num(*db, QStringLiteral("SELECT COUNT(*) FROM AAAAAAR WHERE BillID = ? AND BillType = 116"), {copy}), 1);
    EXPECT_EQ(client->call(1021, {kAdmin, kCompany, buyId, -99, QString(), QString(), 0}).last().toLongLong(), -1) << "a posted bill";

    // Hand-over: a copy for the other operator, or the draft itself when the own copy goes.
    auto c = clerk({{115, 4}});
    EXPECT_EQ(client->call(1022, {kAdmin, kCompany, draft, kJClerk, false, 0}).last().toLongLong(), 0);
    EXPECT_EQ(num(*db, QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE Draft = 1 AND AuditingMan = ?"), {kJClerk}), 1);
    EXPECT_EQ(num(*db, QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE BillID = ? AND AuditingMan = ?"), {draft, kAdmin}), 1);
    EXPECT_EQ(client->call(1022, {kAdmin, kCompany, draft, kJClerk, true, 0}).last().toLongLong(), 0);
    EXPECT_EQ(num(*db, QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE Draft = 1 AND AuditingMan = ?"), {kJClerk}), 2);
    EXPECT_EQ(client->call(1022, {kAdmin, kCompany, draft, kJClerk, true, 0}).last().toLongLong(), -1) << "no longer the user's";
    EXPECT_EQ(client->call(1022, {kAdmin, kCompany, copy, QStringLiteral("NOBODY"), true, 0}).last().toLongLong(), -2);
}

// 转澄鉴账: a posted bill goes to the accounting package as a voucher of its journal per account
// and is marked; it is not sent twice; a refusal comes back with the package's text; a period
// sends the type's bills not sent yet. Without a package the call fails.
TEST_F(Journal, BillsGoToTheAccountingPackageOnceAndTheRefusalsSayWhy)
{
    qint64 saleId = 0, secondSale = 0;
    ASSERT_EQ(client->sendBill(115, md.customer, md.warehouse, {{md.goods[0], 2, 10, 20}}, 5, &saleId).code, 0);
    ASSERT_EQ(client->sendBill(115, md.customer, md.warehouse, {{md.goods[0], 1, 10, 10}}, 0, &secondSale).code, 0);
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    const auto transfer = [&](qint64 billId, QString* message = nullptr) {
        QVariantList r;
        try {
            r = client->call(1030, {kAdmin, kCompany, billId, QString(), 0});
        } catch (const wire::Error&) {
            return qint64(-9999);
        }
        if (message)
            *message = r.value(3).toString();
        return r.last().toLongLong();
    };
    const auto flag = [&](qint64 billId) { return num(*db, QStringLiteral("SELECT cwFlag FROM AAAAABG WHERE BillID = ?"), {billId}); };
    EXPECT_EQ(transfer(saleId), -9999) << "no package connected";

    paytest::FakeGateway package;
    int status = 200;
    package.handler = [&](const paytest::FakeRequest&) -> std::optional<paytest::FakeAnswer> {
        return paytest::FakeAnswer{status, status == 200 ? "{}" : "{\"message\":\"科目1001没有对应的会计科目\"}"};
    };
    {
        QSettings ini(tmp.filePath(QStringLiteral("data/accounting-package.ini")), QSettings::IniFormat);
        ini.setValue(QStringLiteral("Endpoint"), package.url(QStringLiteral("/cj/")));
        ini.setValue(QStringLiteral("Token"), QStringLiteral("k1"));
    }
    ASSERT_EQ(transfer(saleId), 0);
    EXPECT_EQ(flag(saleId), 1);
    ASSERT_EQ(package.requests.size(), 1);
    const paytest::FakeRequest& sent = package.requests.first();
    EXPECT_EQ(sent.path, QByteArray("/cj/vouchers"));
    EXPECT_EQ(sent.headers.value("authorization"), QByteArray("Bearer k1"));
    const QJsonObject voucher = QJsonDocument::fromJson(sent.body).object();
    EXPECT_EQ(voucher.value(QStringLiteral("billId")).toInteger(), saleId);
    EXPECT_EQ(voucher.value(QStringLiteral("billType")).toInt(), 115);
    EXPECT_EQ(voucher.value(QStringLiteral("date")).toString(), today);
    // The bill's journal per account, as the books keep it.
    QHash<QString, double> amounts;
    for (const QJsonValue& v : voucher.value(QStringLiteral("lines")).toArray())
        amounts.insert(v.toObject().value(QStringLiteral("account")).toString(), v.toObject().value(QStringLiteral("amount")).toDouble());
    store::Stmt books(db->handle(), QStringLiteral("SELECT AccountID, SUM(SumTo) FROM AAAAAAN WHERE BillID = ? GROUP BY AccountID "
                                                   "HAVING ABS(SUM(SumTo)) >= 0.005"));
    books.bind(1, saleId);
    int accounts = 0;
    while (books.step()) {
        ++accounts;
        EXPECT_NEAR(amounts.value(books.text(0)), books.real(1), 0.005) << books.text(0).toStdString();
    }
    EXPECT_EQ(amounts.size(), accounts);
    EXPECT_DOUBLE_EQ(amounts.value(kCash), 5) << "the money paid on the sale";
    QString message;
    EXPECT_EQ(transfer(saleId, &message), -2);
    EXPECT_FALSE(message.isEmpty());
    EXPECT_EQ(package.requests.size(), 1) << "a transferred bill is not sent again";

    status = 422;
    EXPECT_EQ(transfer(secondSale, &message), -5);
    EXPECT_EQ(message, QStringLiteral("科目1001没有对应的会计科目"));
    EXPECT_EQ(flag(secondSale), 0);
    EXPECT_EQ(transfer(999999, &message), -1) << "no such posted bill";

    // The period: the purchase and the second sale are left; only the sales are asked for.
    status = 200;
    const QVariantList period = client->call(1299, {kAdmin, kCompany, 115, today, today, QString(), 0});
    EXPECT_EQ(period.last().toLongLong(), 0) << period.value(5).toString().toStdString();
    EXPECT_EQ(flag(secondSale), 1);
    EXPECT_EQ(flag(buyId), 0);
    EXPECT_EQ(package.requests.size(), 3);
}

} // namespace
