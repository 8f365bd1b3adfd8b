// The smaller sales reports: the last purchase or sale prices of each goods and partner (1200),
// the sales below cost per goods class (1329), the colour and size ranking of the sales (30013)
// and the colour/size sales per warehouse (3081). They read the posted, unreversed lines of the
// sales types (stored with the stock sign, so the sums are negated), decide their report rights
// here and keep costs and purchase prices back without the cost right 529. Only schema names
// reach SQL text; every value is bound.
#include "server/core/Method.h"
#include "server/core/Session.h"
#include "server/methods/MasterDataCommon.h"
#include "server/methods/queries/SalesStatSql.h"
#include "server/schema/Schema.h"
#include "server/store/Db.h"
#include "server/store/PacketRows.h"

#include <sqlite3.h>

#include <QDate>
#include <QHash>

#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace server {
namespace saleswavelosssize {

using salestatsmore::salesStatCond;
using salestatsmore::salesStatDate;
using salestatsmore::salesStatLines;
using salestatsmore::salesStatPrefix;

constexpr int kCostRight = 529;

// The department of a line: its own, else the master call's (kept in projectid), else the bill's.
const char* const kLineDepartment = "COALESCE(NULLIF(TRIM(L.BranchID), ''), NULLIF(TRIM(M.projectid), ''), TRIM(IFNULL(M.BranchID, '')))";

// The goods rows of one level with the sums of `S` (one row per goods `S.w`, the columns
// `sums`) of the goods at or under each: the children of `classId` (the root when it means all)
// or, as a list, every goods under it; only rows with lines.
store::Sql goodsLevelSql(Call& c, const QString& classId, bool list, const QStringList& sums)
{
    const QString cls = salesStatCond(classId);
    QString summed, picked;
    for (const QString& f : sums) {
        summed += QStringLiteral(", SUM(S.%1) AS %1").arg(f);
        picked += QStringLiteral(", K.%1 AS %1").arg(f);
    }
    store::Sql from;
    store::Where w;
    w.add(QStringLiteral("t.SelfID <> '00000' AND IFNULL(t.deleted, 0) = 0"));
    if (list) {
        from = store::Sql(QStringLiteral("S K JOIN AAAAAFT t ON t.SelfID = K.w"));
        w.add(QStringLiteral("IFNULL(t.NodeSum, 0) = 0"));
        if (!cls.isEmpty())
            w.add(QStringLiteral("substr(t.SelfID, 1, length(?)) = ?"), cls, cls);
    } else {
        // The children's IDs are the class's and five characters more: the goods are summed
        // under that prefix, then matched.
        from = store::Sql(QStringLiteral("(SELECT substr(S.w, 1, ?) AS w%1 FROM S GROUP BY 1) K JOIN AAAAAFT t ON t.SelfID = K.w").arg(summed),
                          (cls.isEmpty() ? 0 : int(cls.size())) + 5); // the root's children have five
        w.add(QStringLiteral("t.ParentID = ?"), cls.isEmpty() ? md::kRoot : cls);
    }
    w.add(md::visibleWhere(c, QStringLiteral("AAAAAFT")));
    return store::Sql::fill(QStringLiteral("SELECT t.SelfID AS SelfID, t.IndexID AS IndexID, IFNULL(t.NodeSum, 0) AS NodeSum, IFNULL(t.CodeName, '') AS CodeName, "
                          "IFNULL(t.LongName, '') AS LongName, IFNULL(t.Standard, '') AS Standard, IFNULL(t.WareType, '') AS WareType, "
                          "IFNULL(t.ProducingArea, '') AS ProducingArea, IFNULL(t.UnitName0, '') AS UnitName, IFNULL(t.unit2, '') AS Unit2, "
                          "IFNULL(t.unitRate1, 0) AS UnitRate1%1 FROM %2 WHERE %3"),
                            picked, from, w.sql());
}

// ---- 1329 SrvSaleLossReport

// user, company, goods class, partner, employee, department, warehouse, first day, last day, var
// result. The goods lines sold (out of stock) in the period whose cost exceeds their price-and-
// tax total, summed per goods and goods class of the class's level in tree order; a return is
// no sale below cost. Rows on QueryProvider: SelfID, CodeName, LongName, STANDARD, WareTYPE,
// ProducingArea, UNITname, UNIT2, UNITRATE1, Quantity, ReferQuantity, SumTo, NodeSum, TaxAtion,
// TaxSumTo, CostSumTo (0 without the cost right).
void saleLossReport(Call& c)
{
    md::requireArgs(c, 10, "SrvSaleLossReport");
    store::Db& db = md::requireDb(c);
    c.requireOwnUser(0);
    if (!salesStatDate(c.text(7)) || !salesStatDate(c.text(8))) {
        c.clearPrepared(md::kQueryProvider);
        return c.setResult(-1);
    }
    md::requireRight(c, 484, 1);
    const bool seesCost = md::holdsRight(c, kCostRight, 1);
    store::Sql lines = salesStatLines(c.text(1), c.text(7), c.text(8));
    lines += salesStatPrefix("L.WareID", c.text(2));
    lines += salesStatPrefix("M.ClientID", c.text(3));
    lines += salesStatPrefix("M.PersonID", c.text(4));
    lines += salesStatPrefix(kLineDepartment, c.text(5));
    lines += salesStatPrefix("L.StockID", c.text(6));
    // Both amounts are stored negative on a sale: a cost beyond the total is the smaller number.
    lines += QStringLiteral(" AND L.Quantity < 0 AND ROUND(L.CostSumTo - L.TaxSumTo, 6) < 0");
    const store::Sql with = store::Sql::fill(QStringLiteral("WITH S AS (SELECT L.WareID AS w, 0.0 - SUM(L.Quantity * ") + md::lineRate("L") + QStringLiteral(") AS q, 0.0 - SUM(L.ReferQuantity) AS rq, "
                                                            "0.0 - SUM(L.DiscountSumTo) AS s, 0.0 - SUM(L.TaxAtion) AS t, 0.0 - SUM(L.TaxSumTo) AS ts, "
                                                            "0.0 - SUM(L.CostSumTo) AS cs FROM AAAAABB L CROSS JOIN AAAAABG M ON M.BillID = L.BillID "
                                                            "WHERE %1 GROUP BY L.WareID) "),
                                             lines);
    const store::Sql level = goodsLevelSql(c, c.text(2), false,
                                           {QStringLiteral("q"), QStringLiteral("rq"), QStringLiteral("s"), QStringLiteral("t"),
                                            QStringLiteral("ts"), QStringLiteral("cs")});
    const store::Sql sql = with + store::Sql::fill(QStringLiteral("SELECT SelfID, CodeName, LongName, Standard AS STANDARD, WareType AS WareTYPE, ProducingArea, "
                                                                  "UnitName AS UNITname, Unit2 AS UNIT2, UnitRate1 AS UNITRATE1, q AS Quantity, rq AS ReferQuantity, "
                                                                  "s AS SumTo, NodeSum, t AS TaxAtion, ts AS TaxSumTo, %1 AS CostSumTo FROM (%2) ORDER BY IndexID"),
                                                   seesCost ? QStringLiteral("cs") : QStringLiteral("0.0"), level);
    c.setResult(md::prepareRowsOrThrow(c, md::kQueryProvider, db.handle(), sql.text(), sql.values()));
}

// ---- 1200 SrvWarePriceWave

// user, company, kind 'B' purchase / 'S' sale prices, goods pattern, partner pattern (an ID
// followed by "%", or "%" for all), var result. Per goods and partner with posted receipts
// ('B') or sales ('S'), the prices of the last seven lines (P1 the latest, 0 where there are
// fewer) and the lowest, highest and average of them. Purchase prices stay 0 without the cost
// right. Rows on QueryProvider: PCode, WareInfoName, Standard, WareType, BCode, ClientName,
// Telephone, P1..P7, PMin, PMax, PAvg, WareId, ClientID.
void warePriceWave(Call& c)
{
    md::requireArgs(c, 6, "SrvWarePriceWave");
    store::Db& db = md::requireDb(c);
    c.requireOwnUser(0);
    const QString kind = c.text(2).trimmed().toUpper();
    const QString goods = c.text(3).trimmed(), partner = c.text(4).trimmed();
    const auto pattern = [](const QString& p) { return p.endsWith(QLatin1Char('%')) && !p.left(p.size() - 1).contains(QLatin1Char('%')); };
    if ((kind != QLatin1String("B") && kind != QLatin1String("S")) || !pattern(goods) || !pattern(partner)) {
        c.clearPrepared(md::kQueryProvider);
        return c.setResult(-1);
    }
    md::requireRight(c, 461, 1);
    const bool buy = kind == QLatin1String("B");
    const bool seesPrice = !buy || md::holdsRight(c, kCostRight, 1);
    const QString goodsPrefix = goods.left(goods.size() - 1), partnerPrefix = partner.left(partner.size() - 1);
    // The bills first (their partner and date), then their lines from the covering index alone:
    // a seek into the bills per line and the bills' conditions tested on every line cost more
    // than the rest of the report.
    store::Sql w(QStringLiteral("M.Draft = 2 AND M.StageID IS NULL AND IFNULL(M.OldAbolish, 'F') NOT IN ('T', '1') AND M.BillType IN (%1) "
                                "AND substr(IFNULL(M.ClientID, ''), 1, length(?)) = ?")
                     .arg(buy ? QStringLiteral("112, 122, 163, 224") : QStringLiteral("115, 121, 166, 226")),
                 partnerPrefix, partnerPrefix);
    w += salesStatPrefix("M.CompanyID", c.text(1));
    // Each bill's rank among them by date, then ID: the order of "newer" of its lines.
    struct Bill {
        qint64 id = 0;
        std::string date;
        int partner = 0;
    };
    std::vector<Bill> bills;
    std::vector<QString> partnerIds;
    {
        QHash<QString, int> partnerIndex;
        store::Stmt s(db.handle(), QStringLiteral("SELECT M.BillID, IFNULL(M.ClientID, ''), IFNULL(M.Date, '') FROM AAAAABG M WHERE %1").arg(w.text()));
        s.bindAll(w.values());
        while (s.step()) {
            const QString who = s.text(1);
            auto it = partnerIndex.constFind(who);
            if (it == partnerIndex.constEnd()) {
                it = partnerIndex.insert(who, int(partnerIds.size()));
                partnerIds.push_back(who);
            }
            bills.push_back({s.integer(0), s.text(2).toStdString(), *it});
        }
        if (!s.error().isEmpty())
            throw MethodError(s.error().toStdString());
    }
    std::sort(bills.begin(), bills.end(), [](const Bill& x, const Bill& y) { return x.date != y.date ? x.date < y.date : x.id < y.id; });
    std::unordered_map<qint64, int> billRank; // bill ID -> rank
    billRank.reserve(bills.size());
    for (size_t i = 0; i < bills.size(); ++i)
        billRank.emplace(bills[i].id, int(i));

    // The latest seven lines of each goods and partner, newest first. A window function over
    // the lines spends most of its time opening a partition per pair; one unsorted read kept
    // here in small arrays does not. The line terms are those of the receipts' covering index.
    struct Line {
        int rank = 0;
        qint64 detail = 0;
        double price = 0;
    };
    struct Pair {
        QString ware, partner;
        Line last[7];
        int n = 0;
        const QStringList *wareNames = nullptr, *partnerNames = nullptr;
    };
    std::vector<Pair> pairs;
    {
        // The pairs of the goods being read, by partner: the lines come in goods order from the
        // index, so a goods seen before is looked up in `wareAt` only when the order is another.
        std::unordered_map<std::string, std::unordered_map<int, int>> wareAt;
        std::unordered_map<int, int>* current = nullptr;
        std::string currentWare;
        // All goods (an empty prefix) need no test of the prefix on every line.
        store::Stmt s(db.handle(), QStringLiteral("SELECT L.WareID, L.BillID, L.BillDetailID, "
                                                  "CASE WHEN IFNULL(L.DiscountPrice, 0) <> 0 THEN L.DiscountPrice ELSE IFNULL(L.Price, 0) END "
                                                  "FROM %1 L WHERE L.WareID > '' AND L.Orientation IN (1001, 1002) AND L.Orientation = 1001%2")
                                       .arg(buy ? QStringLiteral("AAAAAAP") : QStringLiteral("AAAAABB"),
                                            goodsPrefix.isEmpty() ? QString() : QStringLiteral(" AND substr(L.WareID, 1, length(?)) = ?")));
        if (!goodsPrefix.isEmpty())
            s.bindAll({goodsPrefix, goodsPrefix});
        sqlite3_stmt* h = s.handle();
        while (s.step()) {
            const auto bill = billRank.find(sqlite3_column_int64(h, 1));
            if (bill == billRank.end())
                continue;
            const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(h, 0));
            const std::string_view ware(p ? p : "", size_t(sqlite3_column_bytes(h, 0)));
            if (!current || ware != currentWare) {
                currentWare.assign(ware);
                current = &wareAt[currentWare];
            }
            const int rank = bill->second;
            auto it = current->find(bills[size_t(rank)].partner);
            if (it == current->end()) {
                it = current->emplace(bills[size_t(rank)].partner, int(pairs.size())).first;
                pairs.push_back({QString::fromUtf8(ware.data(), qsizetype(ware.size())), partnerIds[size_t(bills[size_t(rank)].partner)], {}, 0});
            }
            // A line of a pair already full and newer than none of its seven makes nothing.
            Pair& pr = pairs[size_t(it->second)];
            const qint64 detail = sqlite3_column_int64(h, 2);
            int at = pr.n;
            while (at > 0 && (rank != pr.last[at - 1].rank ? rank > pr.last[at - 1].rank : detail > pr.last[at - 1].detail))
                --at;
            if (at >= 7)
                continue;
            for (int i = std::min(pr.n, 6); i > at; --i)
                pr.last[i] = pr.last[i - 1];
            pr.last[at] = {rank, detail, seesPrice ? sqlite3_column_double(h, 3) : 0.0};
            pr.n = std::min(pr.n + 1, 7);
        }
        if (!s.error().isEmpty())
            throw MethodError(s.error().toStdString());
    }
    if (pairs.empty()) {
        c.clearPrepared(md::kQueryProvider);
        return c.setResult(-1);
    }

    // The goods' and partners' names, then the rows in the order of their codes.
    const auto names = [&](const QString& sql, const QString& prefix, int columns) {
        QHash<QString, QStringList> out;
        store::Stmt s(db.handle(), sql);
        s.bindAll({prefix, prefix});
        while (s.step()) {
            QStringList row;
            for (int i = 1; i <= columns; ++i)
                row << s.text(i);
            out.insert(s.text(0), row);
        }
        return out;
    };
    const QHash<QString, QStringList> wares =
        names(QStringLiteral("SELECT SelfID, IFNULL(CodeName, ''), IFNULL(LongName, ''), IFNULL(Standard, ''), IFNULL(WareType, '') FROM AAAAAFT "
                             "WHERE substr(SelfID, 1, length(?)) = ?"),
              goodsPrefix, 4);
    const QHash<QString, QStringList> partners = names(
        QStringLiteral("SELECT SelfID, IFNULL(CodeName, ''), IFNULL(LongName, ''), IFNULL(Telephone, '') FROM AAAAABY WHERE substr(SelfID, 1, length(?)) = ?"),
        partnerPrefix, 3);
    const QStringList noWare{QString(), QString(), QString(), QString()}, noPartner{QString(), QString(), QString()};
    std::vector<const Pair*> order;
    order.reserve(pairs.size());
    for (Pair& p : pairs) {
        const auto g = wares.find(p.ware);
        const auto who = partners.find(p.partner);
        p.wareNames = g == wares.end() ? &noWare : &*g;
        p.partnerNames = who == partners.end() ? &noPartner : &*who;
        order.push_back(&p);
    }
    std::sort(order.begin(), order.end(), [](const Pair* x, const Pair* y) {
        if (const int k = x->wareNames->at(0).compare(y->wareNames->at(0)))
            return k < 0;
        if (x->ware != y->ware)
            return x->ware < y->ware;
        if (const int k = x->partnerNames->at(0).compare(y->partnerNames->at(0)))
            return k < 0;
        return x->partner < y->partner;
    });

    wire::Packet packet;
    for (const char* f : {"PCode", "WareInfoName", "Standard", "WareType", "BCode", "ClientName", "Telephone"})
        packet.fields.append({QString::fromLatin1(f), wire::FieldType::Text, 0});
    for (const char* f : {"P1", "P2", "P3", "P4", "P5", "P6", "P7", "PMin", "PMax", "PAvg"})
        packet.fields.append({QString::fromLatin1(f), wire::FieldType::Float, 0});
    packet.fields.append({QStringLiteral("WareId"), wire::FieldType::Text, 0});
    packet.fields.append({QStringLiteral("ClientID"), wire::FieldType::Text, 0});
    store::PacketRows rows(packet.fields);
    for (const Pair* p : order) {
        const QStringList &g = *p->wareNames, &who = *p->partnerNames;
        rows.row();
        for (const QString& t : {g[0], g[1], g[2], g[3], who[0], who[1], who[2]})
            rows.text(t);
        double low = p->last[0].price, high = low, sum = 0;
        for (int i = 0; i < 7; ++i) {
            rows.real(i < p->n ? p->last[i].price : 0.0);
            if (i < p->n) {
                low = std::min(low, p->last[i].price);
                high = std::max(high, p->last[i].price);
                sum += p->last[i].price;
            }
        }
        rows.real(low);
        rows.real(high);
        rows.real(sum / p->n);
        rows.text(p->ware);
        rows.text(p->partner);
    }
    const int n = int(rows.rowCount());
    rows.finish(&packet);
    c.prepare(md::kQueryProvider, std::move(packet));
    c.setResult(n);
}

// ---- 30013 SrvColorSizeSaleRanking

struct RankBasis {
    const char* basis;
    const char* key;  // the grouping of the colour/size cells `X`
    const char* cols; // their fields
};

const RankBasis kRankBases[] = {
    {"C", "X.c", "IFNULL(co.LongName, X.c) AS ColorName"},
    {"S", "X.z", "IFNULL(sz.LongName, X.z) AS SizeName"},
    {"CS", "X.c, X.z", "IFNULL(co.LongName, X.c) AS ColorName, IFNULL(sz.LongName, X.z) AS SizeName"},
    {"PC", "X.w, X.c", "IFNULL(g.CodeName, '') AS CodeName, IFNULL(g.LongName, '') AS LongName, IFNULL(co.LongName, X.c) AS ColorName"},
    {"PS", "X.w, X.z", "IFNULL(g.CodeName, '') AS CodeName, IFNULL(g.LongName, '') AS LongName, IFNULL(sz.LongName, X.z) AS SizeName"},
    {"PCS", "X.w, X.c, X.z",
     "IFNULL(g.CodeName, '') AS CodeName, IFNULL(g.LongName, '') AS LongName, IFNULL(co.LongName, X.c) AS ColorName, "
     "IFNULL(sz.LongName, X.z) AS SizeName"},
};

// user, company, grid mode (unused), basis, goods, partner, employee, warehouse, first day, last
// day, two empty texts, tax mode (0 all, 1 lines with tax, 2 without), list flag, var result. The
// sold quantities by the most first. "P": per goods (or class of the goods ID's level; the list
// flag lists every goods under it) with amounts, tax, cost and profit (0 without the cost
// right), SelfID, IndexID and NodeSum; the colour and size bases: the quantities of the
// colour/size cells of the lines per colour, size and goods as the basis says.
void colorSizeSaleRanking(Call& c)
{
    md::requireArgs(c, 15, "SrvColorSizeSaleRanking");
    store::Db& db = md::requireDb(c);
    c.requireOwnUser(0);
    const QString basis = c.text(3).trimmed().toUpper();
    const int taxMode = int(c.integer(12));
    const RankBasis* cells = nullptr;
    for (const RankBasis& r : kRankBases)
        if (basis == QLatin1String(r.basis))
            cells = &r;
    if ((!cells && basis != QLatin1String("P")) || !salesStatDate(c.text(8)) || !salesStatDate(c.text(9)) || taxMode < 0 || taxMode > 2) {
        c.clearPrepared(md::kQueryProvider);
        return c.setResult(-1);
    }
    md::requireRight(c, 494, 1);
    const bool seesCost = md::holdsRight(c, kCostRight, 1);
    store::Sql lines = salesStatLines(c.text(1), c.text(8), c.text(9));
    if (cells)
        lines += salesStatPrefix("L.WareID", c.text(4));
    lines += salesStatPrefix("M.ClientID", c.text(5));
    lines += salesStatPrefix("M.PersonID", c.text(6));
    lines += salesStatPrefix("L.StockID", c.text(7));
    if (taxMode == 1)
        lines += QStringLiteral(" AND L.TaxAtion <> 0");
    else if (taxMode == 2)
        lines += QStringLiteral(" AND L.TaxAtion = 0");
    store::Sql sql;
    if (!cells) {
        const store::Sql with = store::Sql::fill(QStringLiteral("WITH S AS (SELECT L.WareID AS w, 0.0 - SUM(L.Quantity * ") + md::lineRate("L") + QStringLiteral(") AS q, 0.0 - SUM(L.DiscountSumTo) AS s, "
                                                                "0.0 - SUM(L.TaxSumTo) AS ts, 0.0 - SUM(L.CostSumTo) AS cs, 0.0 - SUM(L.TaxAtion) AS t "
                                                                "FROM AAAAABB L CROSS JOIN AAAAABG M ON M.BillID = L.BillID WHERE %1 GROUP BY L.WareID) "),
                                                 lines);
        const store::Sql level = goodsLevelSql(c, c.text(4), c.integer(13) != 0,
                                               {QStringLiteral("q"), QStringLiteral("s"), QStringLiteral("ts"), QStringLiteral("cs"),
                                                QStringLiteral("t")});
        const QString cost = seesCost ? QStringLiteral("cs") : QStringLiteral("0.0");
        sql = with + store::Sql::fill(QStringLiteral("SELECT SelfID, IndexID, NodeSum, CodeName, LongName, Standard, WareType, ProducingArea, UnitName AS UNITNAME, "
                                                     "Unit2 AS UNIT2, UnitRate1 AS UNITRATE1, q AS Quantity, s AS SumTo, ts AS TaxSumTo, %1 AS CostSumTo, "
                                                     "t AS TaxAtion, %2 AS ProfitSumTo FROM (%3) ORDER BY q DESC, IndexID"),
                                      cost, seesCost ? QStringLiteral("s - cs") : QStringLiteral("0.0"), level);
    } else {
        // A sale's cells hold the quantities sold as positive numbers, a return's and a red
        // copy's as negative ones: the line's sign says which.
        sql = store::Sql::fill(QStringLiteral("WITH X AS (SELECT L.WareID AS w, C.ColorID AS c, C.SizeID AS z, "
                             "CASE WHEN L.Quantity < 0 THEN ABS(C.Quantity) ELSE 0.0 - ABS(C.Quantity) END AS q "
                             "FROM AAAAABB L CROSS JOIN AAAAABG M ON M.BillID = L.BillID JOIN AAAAABC C ON C.BillID = L.BillID "
                             "AND C.DetailID = L.BillDetailID WHERE %1) "
                             "SELECT %2, 0.0 + SUM(X.q) AS Quantity FROM X LEFT JOIN AAAAAFT g ON g.SelfID = X.w "
                             "LEFT JOIN AAAAACC co ON co.SelfID = X.c LEFT JOIN AAAAAEC sz ON sz.SelfID = X.z "
                             "GROUP BY %3 ORDER BY Quantity DESC, %3"),
                               lines, QLatin1String(cells->cols), QLatin1String(cells->key));
    }
    c.setResult(md::prepareRowsOrThrow(c, md::kQueryProvider, db.handle(), sql.text(), sql.values()));
}

// ---- 3081 SrvSaleColorSizeDistribution

// user, company, first day, last day, var result. Per goods, colour and size of the cells of the
// lines sold in the period: WareID, CodeName, LongName, CS_ColorName, CS_SizeName, what the
// lent goods turned into sales (166) and the consignment settlements (152) sold as jzxQuantity
// and wdQuantity, then one field "<warehouse>数量" per warehouse the operator may see that is a
// leaf, not deleted nor stopped, by SelfID (the client's list) with the other sales from it.
// -100 without such sales in the period.
void saleColorSizeDistribution(Call& c)
{
    md::requireArgs(c, 5, "SrvSaleColorSizeDistribution");
    store::Db& db = md::requireDb(c);
    const QString user = c.requireOwnUser(0);
    if (!salesStatDate(c.text(2)) || !salesStatDate(c.text(3))) {
        c.clearPrepared(md::kQueryProvider);
        return c.setResult(-1);
    }
    md::requireRight(c, 495, 1);
    QStringList ids, names;
    {
        store::Stmt q(db.handle(), QStringLiteral("SELECT SelfID, LongName FROM (%1) WHERE deleted = 0 AND NodeSum = 0 AND isStop = 0 ORDER BY SelfID")
                                       .arg(schema::tableFunctionSql(QStringLiteral("AAAAANN"), user)));
        while (q.step()) {
            ids << q.text(0);
            names << q.text(1);
        }
    }
    const store::Sql lines = salesStatLines(c.text(1), c.text(2), c.text(3));
    store::Sql cols;
    for (int i = 0; i < ids.size(); ++i) {
        // The field's name is a warehouse's, quoted as an identifier.
        QString name = names[i] + QStringLiteral("数量");
        name.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        cols += store::Sql(QStringLiteral(", 0.0 + SUM(CASE WHEN X.t NOT IN (152, 166) AND X.k = ? THEN X.q ELSE 0 END) AS \"%1\"").arg(name), ids[i]);
    }
    const store::Sql sql = store::Sql::fill(
        QStringLiteral("WITH X AS (SELECT L.WareID AS w, C.ColorID AS c, C.SizeID AS z, L.StockID AS k, M.BillType AS t, "
                       "CASE WHEN L.Quantity < 0 THEN ABS(C.Quantity) ELSE 0.0 - ABS(C.Quantity) END AS q "
                       "FROM AAAAABB L CROSS JOIN AAAAABG M ON M.BillID = L.BillID JOIN AAAAABC C ON C.BillID = L.BillID "
                       "AND C.DetailID = L.BillDetailID WHERE %2) "
                       "SELECT X.w AS WareID, IFNULL(g.CodeName, '') AS CodeName, IFNULL(g.LongName, '') AS LongName, "
                       "IFNULL(co.LongName, X.c) AS CS_ColorName, IFNULL(sz.LongName, X.z) AS CS_SizeName, "
                       "0.0 + SUM(CASE WHEN X.t = 166 THEN X.q ELSE 0 END) AS jzxQuantity, "
                       "0.0 + SUM(CASE WHEN X.t = 152 THEN X.q ELSE 0 END) AS wdQuantity%1 "
                       "FROM X LEFT JOIN AAAAAFT g ON g.SelfID = X.w LEFT JOIN AAAAACC co ON co.SelfID = X.c "
                       "LEFT JOIN AAAAAEC sz ON sz.SelfID = X.z GROUP BY X.w, X.c, X.z ORDER BY g.CodeName, X.w, co.IndexID, X.c, sz.IndexID, X.z"),
        cols, lines);
    const int n = md::prepareRowsOrThrow(c, md::kQueryProvider, db.handle(), sql.text(), sql.values());
    c.setResult(n > 0 ? n : -100);
}

} // namespace saleswavelosssize

void registerSalesWaveLossSizeMethods()
{
    Registry& r = Registry::instance();
    r.add({1200, QStringLiteral("SrvWarePriceWave"), Access::Operator, Tx::None, saleswavelosssize::warePriceWave});
    r.add({1329, QStringLiteral("SrvSaleLossReport"), Access::Operator, Tx::None, saleswavelosssize::saleLossReport});
    r.add({30013, QStringLiteral("SrvColorSizeSaleRanking"), Access::Operator, Tx::None, saleswavelosssize::colorSizeSaleRanking});
    r.add({3081, QStringLiteral("SrvSaleColorSizeDistribution"), Access::Operator, Tx::None, saleswavelosssize::saleColorSizeDistribution});
}

} // namespace server
