// Parts issued to a repair order by its own issue (141) and return (142) bills: the posted lines
// become the order's issued parts, priced as the order prices them, so the completion, the
// settlement and the repair statistics charge them; the required parts' taken quantities follow
// what the order holds. The red reversal of such a bill takes its lines off the order again.
#include "server/posting/Posting.h"

#include "server/store/Db.h"

#include <QHash>
#include <cmath>
#include <vector>

namespace server::bills {

namespace {

bool isPartsBill(int billType)
{
    return billType == 141 || billType == 142;
}

qint64 orderOfPartsBill(sqlite3* h, qint64 billId)
{
    store::Stmt q(h, QStringLiteral("SELECT IFNULL(QXBillID, 0) FROM PartsBillExtra WHERE BillID = ?"));
    q.bind(1, billId);
    return q.step() ? q.integer(0) : 0;
}

struct PartsOrder {
    bool found = false;
    int billType = 0;
    int step = 0;
};

PartsOrder partsOrder(sqlite3* h, qint64 orderId)
{
    store::Stmt q(h, QStringLiteral("SELECT B.BillType, IFNULL(Y.BillStep, 0) FROM AAAAABG B JOIN AAAABYW Y ON Y.STBillID = B.BillID "
                                    "WHERE B.BillID = ? AND B.BillType BETWEEN 251 AND 255 AND B.StageID IS NULL AND "
                                    "IFNULL(B.Abolish, 'F') NOT IN ('T', '1') AND IFNULL(B.OldAbolish, 'F') NOT IN ('T', '1')"));
    q.bind(1, orderId);
    PartsOrder o;
    if (q.step()) {
        o.found = true;
        o.billType = int(q.integer(0));
        o.step = int(q.integer(1));
    }
    return o;
}

// Only an order still in the workshop takes parts or gives them back: from completion on its
// charges are summed and settled.
Outcome checkOrderOpen(const PartsOrder& o)
{
    if (!o.found)
        return Outcome::fail(-1099, {}, {}, QStringLiteral("请选择修车单！"));
    if (o.step > 2)
        return Outcome::fail(-1099, {}, {}, QStringLiteral("该修车单已完工，不能再领料或退料！"));
    return {};
}

struct PartPrice {
    bool found = false;
    double price = 0, discount = 1, discountPrice = 0;
    double unitRate = 1; // base units in the unit the prices are for
    qint64 accountType = 0, repairDetail = 0;
};

// A part takes the price the order already gave it: a return that of the issued line, an issue
// that of the order's required line of the part, else the part's retail price (per base unit)
// and discount; `unitRate` says which unit the prices are for.
PartPrice priceOnOrder(sqlite3* h, qint64 orderId, const QString& ware, bool back, const Decimals& dec)
{
    PartPrice p;
    const QString issued = QStringLiteral("SELECT Price, Discount, DiscountPrice, IFNULL(AccountTypeID, 0), IFNULL(RepairDetailID, 0), UnitRate "
                                          "FROM AAAABYC WHERE BillID = ? AND WareID = ? AND Quantity > 0 ORDER BY BillDetailID DESC LIMIT 1");
    const QString required = QStringLiteral("SELECT Price, Discount, DiscountPrice, IFNULL(AccountTypeID, 0), BillDetailID, UnitRate "
                                            "FROM AAAABXU WHERE BillID = ? AND WareID = ? ORDER BY BillDetailID LIMIT 1");
    for (const QString& sql : back ? QStringList{issued, required} : QStringList{required}) {
        store::Stmt& q = cachedStmt(h, sql);
        q.bindAll({orderId, ware});
        if (q.step()) {
            p.found = true;
            p.price = q.real(0);
            p.discount = q.real(1);
            p.discountPrice = q.real(2);
            p.accountType = q.integer(3);
            p.repairDetail = q.integer(4);
            p.unitRate = q.real(5) > kEps ? q.real(5) : 1.0;
            q.reset();
            break;
        }
        q.reset();
    }
    if (!p.found) {
        store::Stmt& g = cachedStmt(h, QStringLiteral("SELECT IFNULL(PriceRetail, 0), IFNULL(SaleDiscount, 0) FROM AAAAAFT WHERE SelfID = ?"));
        g.bind(1, ware);
        if (g.step()) {
            p.price = g.real(0);
            p.discount = g.real(1);
        }
        g.reset();
        p.discountPrice = 0;
    }
    if (std::fabs(p.discount) < kEps)
        p.discount = 1;
    if (std::fabs(p.discountPrice) < kEps)
        p.discountPrice = roundTo(p.price * p.discount, dec.price);
    return p;
}

} // namespace

int refreshTakenParts(sqlite3* h, qint64 orderId)
{
    // What the order holds of each part, spread over its required lines of that part in their
    // order, each up to its request; the last line of a part takes what is left over. Counted in
    // base units, each required line's taken quantity then in its own unit.
    return runCached(h,
                     QStringLiteral(
                         "WITH H AS (SELECT WareID, SUM(Quantity * (CASE WHEN IFNULL(UnitRate, 0) > 0 THEN UnitRate ELSE 1 END)) AS Held "
                         "FROM AAAABYC WHERE BillID = ?1 GROUP BY WareID), "
                         "Q AS (SELECT BillDetailID, WareID, CASE WHEN IFNULL(UnitRate, 0) > 0 THEN UnitRate ELSE 1 END AS Rate, "
                         "IFNULL(RequestQuantity, 0) * (CASE WHEN IFNULL(UnitRate, 0) > 0 THEN UnitRate ELSE 1 END) AS Want "
                         "FROM AAAABXU WHERE BillID = ?1), "
                         "R AS (SELECT BillDetailID, WareID, Rate, Want, "
                         "IFNULL(SUM(Want) OVER (PARTITION BY WareID ORDER BY BillDetailID ROWS BETWEEN "
                         "UNBOUNDED PRECEDING AND 1 PRECEDING), 0) AS Before, "
                         "ROW_NUMBER() OVER (PARTITION BY WareID ORDER BY BillDetailID DESC) = 1 AS Last FROM Q), "
                         "T AS (SELECT R.BillDetailID, MAX(0, CASE WHEN R.Last THEN IFNULL(H.Held, 0) - R.Before "
                         "ELSE MIN(R.Want, IFNULL(H.Held, 0) - R.Before) END) / R.Rate AS Taken FROM R LEFT JOIN H ON H.WareID = R.WareID) "
                         "UPDATE AAAABXU SET TakeQuantity = (SELECT Taken FROM T WHERE T.BillDetailID = AAAABXU.BillDetailID) "
                         "WHERE BillID = ?1"),
                     {orderId})
               ? 0
               : -2;
}

Outcome applyRepairIssue(sqlite3* h, qint64 billId, int billType)
{
    const qint64 orderId = isPartsBill(billType) ? orderOfPartsBill(h, billId) : 0;
    if (orderId == 0)
        return {};
    const PartsOrder order = partsOrder(h, orderId);
    if (const Outcome open = checkOrderOpen(order); open.code < 0)
        return open;
    const Decimals dec = Decimals::read(h);
    struct Posted {
        qint64 detailId;
        QString ware, stock, position, block, produceDate, unitId, company, date, memo;
        double quantity, unitRate, costPrice, costSum;
        qint64 unitNo, wareNumber, costingMode, accountType;
    };
    std::vector<Posted> lines;
    {
        store::Stmt q(h, QStringLiteral("SELECT L.BillDetailID, L.WareID, IFNULL(L.StockID, ''), IFNULL(L.PositionID, ''), "
                                        "IFNULL(L.BlockNumber, ''), IFNULL(L.ProduceDate, ''), IFNULL(L.UnitID, ''), "
                                        "IFNULL(L.CompanyID, ''), B.Date, IFNULL(L.Memo, ''), -L.Quantity, L.UnitRate, "
                                        "ABS(L.CostPrice), -L.CostSumTo, IFNULL(L.UnitNo, 0), IFNULL(L.WareNumber, 0), "
                                        "IFNULL(L.CostingMode, 0), IFNULL(A.AccountTypeID, 0) "
                                        "FROM AAAAAAT L JOIN AAAAABG B ON B.BillID = L.BillID "
                                        "LEFT JOIN SRV_BillLineAccountTypes A ON A.BillDetailID = L.BillDetailID "
                                        "WHERE L.BillID = ? AND IFNULL(L.WareID, '') <> '' ORDER BY L.BillDetailID"));
        q.bind(1, billId);
        while (q.step())
            lines.push_back({q.integer(0), q.text(1), q.text(2), q.text(3), q.text(4), q.text(5), q.text(6), q.text(7), q.text(8),
                             q.text(9), q.real(10), q.real(11), q.real(12), q.real(13), q.integer(14), q.integer(15),
                             q.integer(16), q.integer(17)});
        if (!q.error().isEmpty())
            return Outcome::fail(-2);
    }
    const QString insert = QStringLiteral(
        "INSERT INTO AAAABYC(BillID, BillType, Date, CompanyID, WareID, StockID, PositionID, BlockNumber, ProduceDate, UnitNo, "
        "UnitID, UnitRate, Quantity, Price, Discount, DiscountPrice, SumTo, DiscountSumTo, CostPrice, CostSumTo, CostingMode, "
        "WareNumber, AccountTypeID, RepairDetailID, STBillID, STBillDETAILID, Memo) "
        "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (const Posted& l : lines) {
        PartPrice p = priceOnOrder(h, orderId, l.ware, billType == 142, dec);
        // The order's line keeps the bill line's unit: its prices are for that unit too.
        const double rate = std::fabs(l.unitRate) > kEps ? std::fabs(l.unitRate) : 1.0;
        if (std::fabs(rate - p.unitRate) > kEps) {
            p.price = roundTo(p.price / p.unitRate * rate, dec.price);
            p.discountPrice = roundTo(p.discountPrice / p.unitRate * rate, dec.price);
        }
        const double sum = roundTo(l.quantity * p.price, dec.sum);
        const double discounted = roundTo(sum * p.discount, dec.sum);
        // The class the line was posted under is the payer; the order's own is the fallback.
        const qint64 accountType = l.accountType != 0 ? l.accountType : p.accountType;
        QVariantList binds;
        binds << orderId << order.billType << l.date << l.company << l.ware << l.stock << l.position << l.block;
        binds << l.produceDate << l.unitNo << l.unitId << l.unitRate << l.quantity << p.price << p.discount;
        binds << p.discountPrice << sum << discounted << l.costPrice << l.costSum << l.costingMode << l.wareNumber;
        binds << accountType << (billType == 141 ? p.repairDetail : 0) << billId << l.detailId << l.memo;
        if (!runCached(h, insert, binds))
            return Outcome::fail(-2, l.ware);
    }
    if (refreshTakenParts(h, orderId) < 0)
        return Outcome::fail(-2);
    return {};
}

Outcome undoRepairIssue(sqlite3* h, qint64 billId, int billType)
{
    const qint64 orderId = isPartsBill(billType) ? orderOfPartsBill(h, billId) : 0;
    const PartsOrder order = orderId != 0 ? partsOrder(h, orderId) : PartsOrder{};
    // An order reversed since keeps nothing to take off.
    if (!order.found)
        return {};
    if (const Outcome open = checkOrderOpen(order); open.code < 0)
        return open;
    if (!runCached(h, QStringLiteral("DELETE FROM AAAABYC WHERE BillID = ? AND STBillID = ?"), {orderId, billId}))
        return Outcome::fail(-2);
    if (refreshTakenParts(h, orderId) < 0)
        return Outcome::fail(-2);
    return {};
}

} // namespace server::bills
