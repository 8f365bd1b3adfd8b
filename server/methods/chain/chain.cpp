// Chain operation at the head office: the open lines of shop requests, shop returns and
// customers' orders for the request analysis (1315), the register of shops (1014) and the load
// of the shop bills waiting in the exchange tables (1278 by shop, 1279 after a file import).
#include "server/core/Method.h"
#include "server/core/Session.h"
#include "server/methods/MasterDataCommon.h"
#include "server/methods/chain/ChainBills.h"
#include "server/posting/Numbers.h"
#include "server/posting/Posting.h"
#include "server/store/Db.h"

#include <QDateTime>

#include <vector>

namespace server {
namespace chain {

namespace {

using md::kQueryProvider;
using md::kRoot;

constexpr int kRightReadShops = 530;
// The analysis kinds and the right each is opened with.
constexpr int kRightByKind[] = {565, 578, 583};
constexpr int kShopRequest = 221;
constexpr int kCustomerOrder = 114;
constexpr int kShopReturn = 227;
constexpr int kMaxName = 200;

QString key(const QString& id)
{
    const QString t = id.trimmed();
    return t == kRoot ? QString() : t;
}

// The fields every kind answers, in the order the window reads them; `L` is the line, `M` its
// master, `G` the goods. A row is its line's: the quantities on the way, in transit and in stock
// are told in the line's unit too.
QString analysisColumns(const QString& quantity, const QString& delivered, const QString& transit, const QString& shop,
                        const QString& buyDate, const QString& assist = QStringLiteral("0"))
{
    return QStringLiteral(
               "SELECT %6 AS IsAssist, M.Number, G.CodeName AS WareCode, G.LongName AS WareName, G.BarCode, "
               "%1 AS Quantity, %2 AS ToQuantity, %3 AS TransQuantity, "
               "IFNULL((SELECT SUM((O.Quantity - IFNULL(O.ToQuantity, 0)) * %7) "
               "FROM AAAAAAX O JOIN AAAAABJ P ON P.BillID = O.BillID "
               "WHERE O.WareID = L.WareID AND P.BillType = 111 AND P.Draft = 0 AND P.StageID IS NULL AND IFNULL(P.UserOver, 0) = 0 "
               "AND O.Quantity - IFNULL(O.ToQuantity, 0) > 0), 0) / %8 AS OnRoadQuantity, "
               "L.WareID, "
               "IFNULL((SELECT SUM(Y.Quantity) FROM AAAAAEY Y WHERE Y.WareID = L.WareID AND (?1 = '' OR Y.StockID LIKE ?1 || '%')), 0) "
               "/ %8 AS StockQuantity, "
               "%1 - %2 - %3 AS BalanceQuantity, "
               "CASE WHEN IFNULL(G.IntoPrice, 0) > 0 THEN G.IntoPrice ELSE L.Price END AS Price, "
               "S.CodeName AS ShopCode, S.LongName AS ShopName, V.CodeName AS ClientCode, V.LongName AS ClientName, "
               "K.LongName AS StockName, IFNULL(substr(%5, 1, 10), '') AS BuyDate, %4 AS ShopID, IFNULL(G.ClientID, '') AS ClientID, "
               "L.StockID, L.PositionID, M.BillType, M.BillID, L.BillDetailID, L.Price AS AskPrice, L.FigureLength, L.FigureWidth, "
               "L.FigureHeight, L.FigureColor, L.FigureCustom1, L.FigureCustom2, L.Memo ")
        .arg(quantity, delivered, transit, shop, buyDate, assist, md::lineRate("O"), md::lineRate("L"));
}

// A request line is assisted when an assisted-allotment record of its company matches its
// shop, its goods' supplier and its goods; an empty ID of the record matches everything and a
// class takes what lies under it.
const QString kAssisted = QStringLiteral(
    "CASE WHEN EXISTS (SELECT 1 FROM SRV_AllotAssist A WHERE IFNULL(A.CompanyID, '') IN ('', IFNULL(M.CompanyID, '')) "
    "AND substr(IFNULL(M.ClientID, ''), 1, length(IFNULL(A.ShopID, ''))) = IFNULL(A.ShopID, '') "
    "AND substr(IFNULL(G.ClientID, ''), 1, length(IFNULL(A.ClientID, ''))) = IFNULL(A.ClientID, '') "
    "AND substr(L.WareID, 1, length(IFNULL(A.WareID, ''))) = IFNULL(A.WareID, '')) THEN 1 ELSE 0 END");

// Conditions on the master's date and partner, the line's warehouse, the goods' supplier and the
// goods (a class takes its goods): ?2 .. ?7.
const QString kAnalysisWhere = QStringLiteral(
    " AND date(M.Date) BETWEEN date(?2) AND date(?3) AND (?4 = '' OR M.ClientID LIKE ?4 || '%') "
    "AND (?5 = '' OR L.StockID LIKE ?5 || '%') AND (?6 = '' OR IFNULL(G.ClientID, '') LIKE ?6 || '%') "
    "AND (?7 = '' OR L.WareID LIKE ?7 || '%') AND (?8 = '' OR M.CompanyID = ?8) ");

QString analysisSql(int kind)
{
    const QString joins = QStringLiteral(
        "JOIN AAAAAFT G ON G.SelfID = L.WareID LEFT JOIN AAAAABY S ON S.SelfID = M.ClientID "
        "LEFT JOIN AAAAABY V ON V.SelfID = G.ClientID LEFT JOIN AAAAAEO K ON K.SelfID = L.StockID ");
    if (kind == 1) {
        // What shops sent back on posted delivery returns.
        return analysisColumns(QStringLiteral("ABS(L.Quantity)"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("M.ClientID"),
                               QStringLiteral("NULL"))
               + QStringLiteral("FROM AAAAABB L JOIN AAAAABG M ON M.BillID = L.BillID ") + joins
               + QStringLiteral("WHERE M.BillType = %1 AND M.Draft = 2 AND IFNULL(M.Abolish, 'F') <> 'T' AND L.WareID <> '' ").arg(kShopReturn)
               + kAnalysisWhere + QStringLiteral("ORDER BY M.Date, M.BillID, L.BillDetailID");
    }
    // What is still open on each request (or customer's order) line, less what the assisted
    // orders made from it still have to bring.
    const QString transit = QStringLiteral(
        "IFNULL((SELECT SUM((T.Quantity - IFNULL(T.ToQuantity, 0)) * %1) "
        "FROM AAAAAAX T JOIN AAAAABJ A ON A.BillID = T.BillID "
        "WHERE A.AllotFlag = 1 AND A.Draft = 0 AND A.StageID IS NULL AND T.SourceMasterID = L.BillID "
        "AND T.SourceDetailID = L.BillDetailID AND T.Quantity - IFNULL(T.ToQuantity, 0) > 0), 0) "
        "/ %2")
                                .arg(md::lineRate("T"), md::lineRate("L"));
    return analysisColumns(QStringLiteral("L.Quantity"), QStringLiteral("IFNULL(L.ToQuantity, 0)"), transit, QStringLiteral("M.ClientID"),
                           QStringLiteral("L.BuyDate"), kind == 0 ? kAssisted : QStringLiteral("0"))
           + QStringLiteral("FROM AAAAAAX L JOIN AAAAABJ M ON M.BillID = L.BillID ") + joins
           + QStringLiteral("WHERE M.BillType = %1 AND M.Draft = 0 AND M.StageID IS NULL AND IFNULL(M.UserOver, 0) = 0 "
                            "AND L.WareID <> '' AND L.Quantity - IFNULL(L.ToQuantity, 0) > 0 ")
                 .arg(kind == 2 ? kCustomerOrder : kShopRequest)
           + kAnalysisWhere + QStringLiteral("ORDER BY M.Date, M.BillID, L.BillDetailID");
}

// (1315) user, company, kind 0 shop requests / 1 shop returns / 2 customers' orders, designated
// warehouse, from date, to date, shop, warehouse, supplier, goods, var result: the open lines on
// QueryProvider; -1 for a kind or date it does not know.
void shopAskAnalysis(Call& c)
{
    md::requireExactArgs(c, 11, "SrvShopAskAnalysis");
    c.requireOwnUser(0);
    const qint64 kind = c.integer(2);
    if (kind < 0 || kind > 2) {
        c.refuse(-1, QStringLiteral("unknown analysis kind %1").arg(kind));
        return;
    }
    md::requireRight(c, kRightByKind[kind], 1);
    const QDate from = QDate::fromString(c.text(4).left(10), Qt::ISODate);
    const QDate to = QDate::fromString(c.text(5).left(10), Qt::ISODate);
    if (!from.isValid() || !to.isValid()) {
        c.clearPrepared(kQueryProvider);
        c.refuse(-1, QStringLiteral("the dates are not dates"));
        return;
    }
    store::Db& db = md::requireDb(c);
    const int n = md::prepareRows(c, kQueryProvider, db.handle(), analysisSql(int(kind)),
                                  {key(c.text(3)), from.toString(Qt::ISODate), to.toString(Qt::ISODate), key(c.text(6)),
                                   key(c.text(7)), key(c.text(8)), key(c.text(9)), key(c.text(1))},
                                  "the shop request analysis");
    c.setResult(n < 0 ? -1 : 0);
}

// ---- the register of shops and their waiting bills -------------------------------------------

// The bills of a shop still waiting in the exchange tables: those not taken before.
const QString kWaiting = QStringLiteral(
    "FROM AAAAABM X WHERE X.ShopID = R.SelfID AND NOT EXISTS "
    "(SELECT 1 FROM SRV_ShopBillsTaken T WHERE T.ShopID = X.ShopID AND T.ShopBillID = X.BillID)");

// (1014) user, company, operation, shop name, partner or shop SelfID, parent class, spare, var
// result. 1 lists the shops with their waiting bills; 2 registers the partner as a shop (-1 when
// it has one, -2 for a partner that is not there or a name over 200 characters); 3 deletes one.
void shopRegister(Call& c)
{
    md::requireExactArgs(c, 8, "SrvShopRegister");
    const QString user = c.requireOwnUser(0);
    md::requireRight(c, kRightReadShops, 1);
    store::Db& db = md::requireDb(c);
    sqlite3* h = db.handle();
    switch (c.integer(2)) {
    case 1: {
        const int n = md::prepareRows(c, kQueryProvider, h,
                                      QStringLiteral("SELECT R.SelfID, R.LongName, (SELECT COUNT(*) %1) AS BillCount "
                                                     "FROM SRV_ShopRegister R ORDER BY R.IndexID")
                                          .arg(kWaiting),
                                      {}, "the register of shops");
        c.setResult(n < 0 ? -1 : 0);
        return;
    }
    case 2: {
        const QString partner = c.text(4).trimmed();
        const QString name = c.text(3);
        if (name.size() > kMaxName) {
            c.refuse(-2, QStringLiteral("the shop name is longer than %1 characters").arg(kMaxName));
            return;
        }
        if (partner.isEmpty() || partner == kRoot
            || !store::scalar(h, QStringLiteral("SELECT 1 FROM AAAAABY WHERE SelfID = ? AND IFNULL(deleted, 0) = 0"), {partner}).isValid()) {
            c.refuse(-2, QStringLiteral("no partner %1").arg(partner));
            return;
        }
        if (store::scalar(h, QStringLiteral("SELECT 1 FROM SRV_ShopRegister WHERE SelfID = ?"), {partner}).isValid()) {
            c.setResult(-1);
            return;
        }
        const QString parent = c.text(5).trimmed().isEmpty() ? kRoot : c.text(5).trimmed();
        c.setResult(md::runQuiet(h, QStringLiteral("INSERT INTO SRV_ShopRegister (SelfID, LongName, ParentID, UserID) VALUES (?, ?, ?, ?)"),
                                 {partner, name, parent, user})
                        ? 0
                        : -1);
        return;
    }
    case 3:
        c.setResult(md::runQuiet(h, QStringLiteral("DELETE FROM SRV_ShopRegister WHERE SelfID = ?"), {c.text(4).trimmed()}) ? 0 : -1);
        return;
    default:
        c.refuse(-1, QStringLiteral("unknown operation"));
    }
}

bool isOrderType(int t)
{
    return t == 105 || t == 106 || t == 107 || t == 111 || t == 114 || t == 220 || t == 221;
}

struct ShopBill {
    qint64 shopBillId = 0;
    int type = 0;
    QString number, date, client, person, stock, stock2, shop, summary, memo;
    QString lineStock; // the warehouse of every line, where the lines' own do not apply
};

// The numbers of a shop bill's line as a bill line holds them (quantity and price in the line's
// unit with its rate beside them: the post takes the base quantity from the two), checked and
// rounded by the one check of every bill.
bills::Line lineNumbers(const QString& ware, int unitNo, double rate, double qty, double price, double amount)
{
    bills::Line l;
    l.values = QVariantList(bills::lineColumns().size());
    const auto put = [&l](const char* column, const QVariant& v) { l.values[bills::lineColumnIndex(QLatin1String(column))] = v; };
    put("WareID", ware);
    put("Orientation", 1001);
    put("UnitNo", unitNo);
    put("UnitRate", rate);
    put("Quantity", qty);
    put("Discount", 1);
    for (const char* column : {"Price", "DiscountPrice", "TaxPrice"})
        put(column, price);
    for (const char* column : {"SumTo", "DiscountSumTo", "TaxSumTo"})
        put(column, amount);
    return l;
}

// One waiting bill into a head-office draft (or a stored order for the order types), with its
// lines; false, with `why`, for a bill whose values the books cannot take.
bool loadShopBill(store::Db& db, const QString& user, const QString& company, const ShopBill& b, QString* why)
{
    sqlite3* h = db.handle();
    struct LineIn {
        QString ware, stock, unit, memo;
        double rate, qty, price, amount;
        int unitNo = 0;
    };
    QList<LineIn> lines;
    std::vector<bills::Line> numbers;
    {
        store::Stmt q(h, QStringLiteral("SELECT WareID, StockID, UnitID, IFNULL(NULLIF(UnitRate, 0), 1), Quantity, Price, SumTo, Memo FROM AAAAABF "
                                        "WHERE BillID = ? AND ShopID = ? ORDER BY BillDetailID, IndexID"));
        q.bind(1, b.shopBillId);
        q.bind(2, b.shop);
        while (q.step()) {
            LineIn l{q.text(0), q.text(1), q.text(2), q.text(7), q.real(3), q.real(4), q.real(5), q.real(6)};
            if (!store::scalar(h, QStringLiteral("SELECT 1 FROM AAAAAFT WHERE SelfID = ? AND IFNULL(NodeSum, 0) = 0"), {l.ware}).isValid()) {
                *why = QStringLiteral("shop bill %1 names goods %2 the head office does not have").arg(b.shopBillId).arg(l.ware);
                return false;
            }
            // The package names a line's unit by its ID (or, without one, by its rate); the rate must be
            // that unit's here.
            l.unitNo = numbers::unitRowOf(h, l.ware, l.unit, l.rate);
            numbers.push_back(lineNumbers(l.ware, l.unitNo, l.rate, l.qty, l.price, l.amount));
            lines << l;
        }
    }
    const bills::Decimals dec = bills::Decimals::read(h);
    if (const QString refused = numbers::checkBill(h, b.type, false, numbers, dec); !refused.isEmpty()) {
        *why = QStringLiteral("shop bill %1: %2").arg(b.shopBillId).arg(refused);
        return false;
    }
    double total = 0;
    for (const bills::Line& n : numbers)
        total += n.num(QStringLiteral("SumTo"));
    const bool order = isOrderType(b.type);
    const QString master = order ? QStringLiteral("AAAAABJ") : QStringLiteral("AAAAABG");
    const QString lineTable = order ? QStringLiteral("AAAAAAX") : QStringLiteral("AAAAAAR");
    const QString now = QDateTime::currentDateTime().toString(Qt::ISODate);
    store::Stmt ins(h, QStringLiteral("INSERT INTO %1 (BillType, Draft, Number, Date, CompanyID, ClientID, PayeeID, PersonID, StockID, "
                                      "StockID2, ShopID, summary, Memo, SumTo, AuditingMan, DateTimes) "
                                      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                          .arg(master));
    ins.bindAll({b.type, order ? 0 : 1, b.number, b.date, company, b.client, b.client, b.person, b.stock, b.stock2, b.shop,
                 b.summary, b.memo, total, user, now});
    ins.step();
    if (!ins.error().isEmpty()) {
        *why = ins.error();
        return false;
    }
    const qint64 billId = db.lastInsertRowId();
    store::Stmt line(h, QStringLiteral("INSERT INTO %1 (BillID, BillType, Date, CompanyID, AccountID, ClientID, PersonID, StockID, StockID2, "
                                       "WareID, UnitNo, UnitID, UnitRate, Quantity, UnitQuantity, Price, UnitPrice, Discount, DiscountPrice, "
                                       "TaxPrice, SumTo, DiscountSumTo, TaxSumTo, Orientation, LineState, WareNumber, Memo) "
                                       "VALUES (?, ?, ?, ?, '0000100001', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?, ?, ?, ?, ?, 1001, ?, -9999, ?)")
                           .arg(lineTable));
    for (int i = 0; i < lines.size(); ++i) {
        const LineIn& l = lines[i];
        // The numbers as the check rounded them; the unit quantity at the quantities' decimals.
        const bills::Line& n = numbers[size_t(i)];
        const QString stock = !b.lineStock.isEmpty() ? b.lineStock : l.stock.isEmpty() ? b.stock : l.stock;
        const QVariant price = n.get(QStringLiteral("DiscountPrice")), amount = n.get(QStringLiteral("SumTo"));
        line.bindAll({billId, b.type, b.date, company, b.client, b.person, stock, b.stock2, l.ware, l.unitNo, l.unit, l.rate,
                      n.get(QStringLiteral("Quantity")), bills::roundTo(l.qty, dec.qty), n.get(QStringLiteral("Price")), price, price, price,
                      amount, amount, amount, order ? 7 : 1, l.memo});
        line.step();
        if (!line.error().isEmpty()) {
            *why = line.error();
            return false;
        }
        line.reset();
    }
    return md::runQuiet(h, QStringLiteral("INSERT INTO SRV_ShopBillsTaken (ShopID, ShopBillID, BillID, TakenAt) VALUES (?, ?, ?, ?)"),
                        {b.shop, b.shopBillId, billId, now});
}

// The waiting bills of one registered shop ("00000": of every registered shop) into head-office
// drafts and orders, all of them or none; 0 when they were loaded, -1 when one could not be.
qint64 loadShopBills(Call& c, const QString& shop)
{
    store::Db& db = md::requireDb(c);
    sqlite3* h = db.handle();
    const QString user = c.userId();
    const QString company = c.text(1).trimmed().isEmpty() ? QStringLiteral("00001") : c.text(1).trimmed();
    QList<ShopBill> bills;
    {
        store::Stmt q(h, QStringLiteral("SELECT X.BillID, X.BillType, X.Number, IFNULL(X.Date, ''), X.ClientID, X.PersonID, X.StockID, "
                                        "X.StockID2, X.ShopID, X.summary, X.Memo FROM AAAAABM X JOIN SRV_ShopRegister R "
                                        "ON R.SelfID = X.ShopID WHERE (?1 = '' OR X.ShopID = ?1) AND NOT EXISTS (SELECT 1 FROM "
                                        "SRV_ShopBillsTaken T WHERE T.ShopID = X.ShopID AND T.ShopBillID = X.BillID) ORDER BY X.IndexID"));
        q.bind(1, key(shop));
        while (q.step())
            bills << ShopBill{q.integer(0), int(q.integer(1)), q.text(2), q.text(3), q.text(4), q.text(5),
                              q.text(6), q.text(7), q.text(8), q.text(9), q.text(10)};
    }
    store::Transaction tx(db);
    if (!tx.active())
        throw MethodError("the account set is busy");
    for (const ShopBill& b : bills) {
        QString why;
        if (b.type <= 0 || !loadShopBill(db, user, company, b, &why)) {
            c.setMessage(why.isEmpty() ? QStringLiteral("shop bill %1 has no bill type").arg(b.shopBillId) : why);
            return -1;
        }
    }
    return tx.commit() ? 0 : -1;
}

} // namespace

bool takeDeliveries(store::Db& db, const QString& user, const QString& company, const QString& shop, QString* why)
{
    if (shop.isEmpty())
        return true;
    sqlite3* h = db.handle();
    // From the head office's partner, into the first warehouse of the shop's warehouse class.
    const QString center = store::scalar(h, QStringLiteral("SELECT TRIM(SubValue) FROM AAAAAFH WHERE SubName = 'CenterID'")).toString();
    const QString stockClass = store::scalar(h, QStringLiteral("SELECT IFNULL(StockID, '') FROM AAAAABY WHERE SelfID = ?"), {shop}).toString();
    const QString stock = stockClass.isEmpty()
                              ? QString()
                              : store::scalar(h, QStringLiteral("SELECT SelfID FROM AAAAAEO WHERE substr(SelfID, 1, length(?1)) = ?1 "
                                                                "AND IFNULL(NodeSum, 0) = 0 AND IFNULL(deleted, 0) = 0 ORDER BY SelfID LIMIT 1"),
                                              {stockClass})
                                    .toString();
    QList<ShopBill> bills;
    {
        store::Stmt q(h, QStringLiteral("SELECT X.BillID, X.BillType, X.Number, IFNULL(X.Date, ''), X.PersonID, X.StockID, X.StockID2, "
                                        "X.summary, X.Memo FROM AAAAABM X WHERE X.ShopID = ?1 AND X.BillType IN (226, 227) AND NOT EXISTS "
                                        "(SELECT 1 FROM SRV_ShopBillsTaken T WHERE T.ShopID = X.ShopID AND T.ShopBillID = X.BillID) "
                                        "ORDER BY X.IndexID"));
        q.bind(1, shop);
        while (q.step()) {
            ShopBill b{q.integer(0), q.integer(1) == 226 ? 224 : 225, q.text(2), q.text(3), center, q.text(4),
                       q.text(6).isEmpty() ? q.text(5) : q.text(6), QString(), shop, q.text(7), q.text(8), stock};
            if (!stock.isEmpty())
                b.stock = stock;
            bills << b;
        }
        if (!q.error().isEmpty()) {
            *why = q.error();
            return false;
        }
    }
    for (const ShopBill& b : bills)
        if (!loadShopBill(db, user, company.isEmpty() ? QStringLiteral("00001") : company, b, why))
            return false;
    return true;
}

namespace {

// (1278) user, company, empty, "z", shop SelfID or "00000", var result.
void loadShopData(Call& c)
{
    md::requireExactArgs(c, 6, "SrvLoadShopData");
    c.requireOwnUser(0);
    md::requireRight(c, kRightReadShops, 1);
    const QString shop = c.text(4).trimmed();
    if (shop.isEmpty()) {
        c.setResult(-1);
        return;
    }
    c.setResult(loadShopBills(c, shop));
}

// (1279) user, company, 0, var result: after a file import, every registered shop's waiting bills.
void loadImportedShopBills(Call& c)
{
    md::requireExactArgs(c, 4, "SrvLoadImportedShopBills");
    c.requireOwnUser(0);
    md::requireRight(c, kRightReadShops, 1);
    c.setResult(loadShopBills(c, kRoot));
}

} // namespace

} // namespace chain

void registerChainMethods()
{
    Registry& r = Registry::instance();
    r.add({1315, QStringLiteral("SrvShopAskAnalysis"), Access::Operator, Tx::None, chain::shopAskAnalysis});
    r.add({1014, QStringLiteral("SrvShopRegister"), Access::Operator, Tx::None, chain::shopRegister});
    r.add({1278, QStringLiteral("SrvLoadShopData"), Access::Operator, Tx::None, chain::loadShopData});
    r.add({1279, QStringLiteral("SrvLoadImportedShopBills"), Access::Operator, Tx::None, chain::loadImportedShopBills});
}

} // namespace server
