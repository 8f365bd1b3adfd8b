// Links of posted lines to the lines they were taken from: an order line or an earlier posted
// line named by a line's order or source positions delivers that much, so its ToQuantity grows
// and the source picker offers only what is still open; a red reversal gives it back.
#include "server/posting/Posting.h"

#include "server/store/Db.h"

#include <QSet>
#include <cmath>
#include <vector>
#include <sqlite3.h>

namespace server::bills {

namespace {

bool isOrderBillType(int t)
{
    switch (t) {
    case 105: case 106: case 107: case 111: case 114: case 220: case 221: case 300:
    case 241: case 242: case 249: case 250:
        return true;
    default:
        return false;
    }
}

struct SourceLine {
    QString table;
    qint64 billId = 0;
    double quantity = 0, toQuantity = 0, unitRate = 1;
};

// The line with that ID: an order line, or a posted goods line of any family (one line-ID
// sequence serves every line table).
bool findSourceLine(sqlite3* h, int sourceType, qint64 detailId, SourceLine* out)
{
    static const QStringList posted{QStringLiteral("AAAAABB"), QStringLiteral("AAAAAAP"), QStringLiteral("AAAAAAT")};
    const QStringList tables = isOrderBillType(sourceType) ? QStringList{QStringLiteral("AAAAAAX")} : posted;
    for (const QString& t : tables) {
        store::Stmt& q = cachedStmt(h, QStringLiteral("SELECT BillID, Quantity, IFNULL(ToQuantity, 0), UnitRate FROM %1 "
                                                      "WHERE BillDetailID = ? AND IFNULL(WareID, '') <> ''")
                                           .arg(t));
        q.bind(1, detailId);
        if (q.step()) {
            out->table = t;
            out->billId = q.integer(0);
            out->quantity = q.real(1);
            out->toQuantity = q.real(2);
            out->unitRate = std::fabs(q.real(3)) < 1e-12 ? 1.0 : std::fabs(q.real(3));
            q.reset();
            return true;
        }
        q.reset();
    }
    return false;
}

} // namespace

int applySourceLinks(sqlite3* h, const Stage& stage)
{
    const int ware = lineColumnIndex(QStringLiteral("WareID"));
    const int quantity = lineColumnIndex(QStringLiteral("Quantity"));
    const int unitRate = lineColumnIndex(QStringLiteral("UnitRate"));
    const int links[2][2] = {{lineColumnIndex(QStringLiteral("OrderBillType")), lineColumnIndex(QStringLiteral("OrderDetailID"))},
                             {lineColumnIndex(QStringLiteral("SourceBillType")), lineColumnIndex(QStringLiteral("SourceDetailID"))}};
    // Most bills name no source: they cost nothing here.
    bool linked = false;
    for (const Line& l : stage.lines)
        linked = linked || (!l.text(ware).isEmpty() && (l.num(links[0][1]) > 0 || l.num(links[1][1]) > 0));
    if (!linked)
        return 0;
    const Decimals dec = Decimals::read(h);
    // Option 57: a delivery may not exceed what its order still has open.
    const bool capOrders = option(h, 57);
    QSet<qint64> orders;
    for (const Line& l : stage.lines) {
        if (l.text(ware).isEmpty())
            continue;
        const double rate = std::fabs(l.num(unitRate)) < 1e-12 ? 1.0 : std::fabs(l.num(unitRate));
        const double base = std::fabs(l.num(quantity)) * rate;
        qint64 done = 0;
        for (const auto& link : links) {
            const int sourceType = int(l.num(link[0]));
            const qint64 detailId = qint64(l.num(link[1]));
            if (detailId <= 0 || detailId == done)
                continue;
            done = detailId;
            SourceLine src;
            if (!findSourceLine(h, sourceType, detailId, &src))
                continue; // a source that is gone links nothing
            // The source's ToQuantity is kept in the source line's own unit.
            const double delta = roundTo(base / src.unitRate, dec.qty);
            const bool order = src.table == QLatin1String("AAAAAAX");
            if (order && capOrders && std::fabs(src.toQuantity) + delta > std::fabs(src.quantity) + 1e-9)
                return -58;
            store::Stmt& up = cachedStmt(h, QStringLiteral("UPDATE %1 SET ToQuantity = ROUND(ABS(IFNULL(ToQuantity, 0)) + ?, %2) "
                                                           "WHERE BillDetailID = ?")
                                                .arg(src.table)
                                                .arg(dec.qty));
            up.bindAll({delta, detailId});
            up.step();
            if (!up.error().isEmpty())
                return -2;
            if (order)
                orders.insert(src.billId);
        }
    }
    // An order is over once none of its goods lines has anything left to deliver.
    for (qint64 id : orders) {
        store::Stmt& over = cachedStmt(h, QStringLiteral(
            "UPDATE AAAAABJ SET OrderOver = CASE WHEN EXISTS (SELECT 1 FROM AAAAAAX WHERE BillID = ?1 AND IFNULL(WareID, '') <> '' "
            "AND ABS(Quantity) - ABS(IFNULL(ToQuantity, 0)) > 0.0000001) THEN 0 ELSE 1 END WHERE BillID = ?1"));
        over.bind(1, id);
        over.step();
        if (!over.error().isEmpty())
            return -2;
    }
    return 0;
}

int undoSourceLinks(sqlite3* h, qint64 billId)
{
    static const QStringList posted{QStringLiteral("AAAAABB"), QStringLiteral("AAAAAAP"), QStringLiteral("AAAAAAT")};
    struct Taken {
        int orderType, sourceType;
        qint64 orderDetail, sourceDetail;
        double base;
    };
    std::vector<Taken> taken;
    for (const QString& t : posted) {
        store::Stmt& q = cachedStmt(h, QStringLiteral("SELECT ABS(IFNULL(ToQuantity, 0)), ABS(Quantity), UnitRate, OrderBillType, "
                                                      "OrderDetailID, SourceBillType, SourceDetailID FROM %1 "
                                                      "WHERE BillID = ? AND IFNULL(WareID, '') <> ''")
                                           .arg(t));
        q.bind(1, billId);
        while (q.step()) {
            // A line later bills took over cannot be undone under them.
            if (q.real(0) > 1e-7) {
                q.reset();
                return -101;
            }
            const double rate = std::fabs(q.real(2)) < 1e-12 ? 1.0 : std::fabs(q.real(2));
            taken.push_back({int(q.integer(3)), int(q.integer(5)), q.integer(4), q.integer(6), q.real(1) * rate});
        }
        q.reset();
    }
    const Decimals dec = Decimals::read(h);
    QSet<qint64> orders;
    for (const Taken& t : taken) {
        const std::pair<int, qint64> links[2] = {{t.orderType, t.orderDetail}, {t.sourceType, t.sourceDetail}};
        qint64 done = 0;
        for (const auto& [type, detailId] : links) {
            if (detailId <= 0 || detailId == done)
                continue;
            done = detailId;
            SourceLine src;
            if (!findSourceLine(h, type, detailId, &src))
                continue;
            const double delta = roundTo(t.base / src.unitRate, dec.qty);
            store::Stmt& up = cachedStmt(h, QStringLiteral("UPDATE %1 SET ToQuantity = MAX(0, ROUND(ABS(IFNULL(ToQuantity, 0)) - ?, %2)) "
                                                           "WHERE BillDetailID = ?")
                                                .arg(src.table)
                                                .arg(dec.qty));
            up.bindAll({delta, detailId});
            up.step();
            if (!up.error().isEmpty())
                return -2;
            if (src.table == QLatin1String("AAAAAAX"))
                orders.insert(src.billId);
        }
    }
    for (qint64 id : orders) {
        store::Stmt& open = cachedStmt(h, QStringLiteral("UPDATE AAAAABJ SET OrderOver = 0 WHERE BillID = ?"));
        open.bind(1, id);
        open.step();
        if (!open.error().isEmpty())
            return -2;
    }
    return 0;
}

} // namespace server::bills
