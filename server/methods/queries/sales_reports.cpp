// The trade journals and the period, distribution, profit and single-record reports: the posted
// lines one per row (sales, purchases) or the stored order lines, the business summary of a
// year, month or day, the sold quantities per way out, the results per partner, employee or
// deliverer, and one goods' prices or one partner's bills. Each report's right is decided here,
// costs, profits and purchase prices stay back without the cost right 529, the operator filter
// follows right 558; only schema names reach SQL text, every value is bound.
#include "server/core/Method.h"
#include "server/core/Session.h"
#include "server/methods/MasterDataCommon.h"
#include "server/methods/queries/IdSums.h"
#include "server/methods/queries/SalesStatSql.h"
#include "server/posting/Posting.h"
#include "server/schema/Schema.h"
#include "server/store/Db.h"
#include "server/store/PacketRows.h"

#include <QDate>
#include <QHash>
#include <QSet>

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace server {
namespace salesreports {

using salestatsmore::salesStatCond;
using salestatsmore::salesStatDate;
using salestatsmore::salesStatDayAfter;
using salestatsmore::salesStatLines;
using salestatsmore::salesStatPrefix;

constexpr int kCostRight = 529;
const char* const kPurchaseTypes = "112, 113, 119, 122, 150, 156, 163, 224, 225";
const char* const kOrderTypes = "105, 106, 107, 111, 114";

// ---- 1256 SrvTradeJournal

struct JournalKind {
    const char* letter;
    int right;
    const char* master;
    const char* lines;
    const char* types;
    const char* state;  // the bills listed
    const char* goods;  // the goods lines of them
    int sign;           // sales lines are stored with the stock sign: shown as sold
};

const JournalKind kJournals[] = {
    {"S", 431, "AAAAABG", "AAAAABB", "115, 116, 120, 121, 152, 166, 226, 227", "M.Draft = 2",
     "(L.Orientation = 1001 OR (L.Orientation = 1002 AND M.BillType = 120))", -1},
    {"B", 432, "AAAAABG", "AAAAAAP", "112, 113, 119, 122, 150, 156, 163, 224, 225", "M.Draft = 2",
     "(L.Orientation = 1001 OR (L.Orientation = 1002 AND M.BillType = 119))", 1},
    {"O", 497, "AAAAABJ", "AAAAAAX", "105, 106, 107, 111, 114", "M.Draft = 0", "L.Orientation IN (0, 1001)", 1},
};

// 1 user, 2 company, 3 grid mode, 4 kind 'S' / 'B' / 'O', 5 first day, 6 last day, 7 partner,
// 8 employee, 9 warehouse, 10 department, 11 bill type (0 all of the journal's), 12 business
// mode index of the goods (0 or -1 all), 13 "nored" or "All", 14 operator ("00000" all, held only
// with right 558), [15 first rows], var result. 0 with one row per goods line on QueryProvider, in
// bill order; -1 for a malformed request. A reversed bill and its red copy carry OldAbolish "T".
// First rows above 0 prepare those alone, with the whole list's rows and sums beside them.
void tradeJournal(Call& c)
{
    md::requireArgs(c, 15, "SrvTradeJournal");
    store::Db& db = md::requireDb(c);
    const QString user = c.requireOwnUser(0);
    const QString letter = c.text(3).trimmed().toUpper();
    const JournalKind* k = nullptr;
    for (const JournalKind& j : kJournals)
        if (letter == QLatin1String(j.letter))
            k = &j;
    const int billType = int(c.integer(10));
    const qint64 firstRows = c.count() >= 16 ? c.integer(14) : 0;
    if (!k || firstRows < 0 || !salesStatDate(c.text(4)) || !salesStatDate(c.text(5))
        || (billType != 0 && !QString::fromLatin1(k->types).split(QStringLiteral(", ")).contains(QString::number(billType)))) {
        c.clearPrepared(md::kQueryProvider);
        return c.setResult(-1);
    }
    md::requireRight(c, k->right, 1);
    const bool seesCost = md::holdsRight(c, kCostRight, 1);
    // The bills are read once in their order with their partner, people and type, and each bill's
    // lines after it: a bill's joins are sought once, not once per line. `hw` holds the conditions
    // on the bill, `lw` those on the line (the bill's type reaches them as ?2).
    // The type and stage are kept off the indexes: the bills come along the date index in the
    // list's order, and a first part stops early.
    store::Sql hw(QStringLiteral("%1 AND +M.StageID IS NULL AND M.Date >= ? AND M.Date < ?").arg(QLatin1String(k->state)),
                  c.text(4).trimmed().left(10), salesStatDayAfter(c.text(5)));
    hw += billType != 0 ? QStringLiteral(" AND +M.BillType = %1").arg(billType) : QStringLiteral(" AND +M.BillType IN (%1)").arg(QLatin1String(k->types));
    store::Sql lw(QStringLiteral(" AND IFNULL(L.WareID, '') <> '' AND %1").arg(QString::fromLatin1(k->goods).replace(QLatin1String("M.BillType"), QLatin1String("?2"))));
    hw += salesStatPrefix("M.CompanyID", c.text(1));
    hw += salesStatPrefix("M.ClientID", c.text(6));
    hw += salesStatPrefix("M.PersonID", c.text(7));
    lw += salesStatPrefix("L.StockID", c.text(8));
    hw += salesStatPrefix("M.BranchID", c.text(9));
    if (const qint64 mode = c.integer(11); mode > 0 && md::hasColumnCached(db, QStringLiteral("AAAAAFT"), QStringLiteral("FareType")))
        lw += store::Sql(QStringLiteral(" AND W.FareType = ?"), mode);
    if (c.text(12).trimmed().compare(QLatin1String("nored"), Qt::CaseInsensitive) == 0)
        hw += QStringLiteral(" AND IFNULL(M.OldAbolish, 'F') NOT IN ('T', '1') AND IFNULL(M.Abolish, 'F') NOT IN ('T', '1')");
    // Every operator's bills only with right 558, whatever the client sends.
    QString op = c.text(13).trimmed();
    if (op.isEmpty() || (op == md::kAdmin && !md::holdsRight(c, 558, 1)))
        op = user;
    if (op != md::kAdmin)
        hw += store::Sql(QStringLiteral(" AND M.AuditingMan = ?"), op);
    const QString s = QString::number(k->sign);
    const auto money = [&](const char* col) { return QStringLiteral("%1 * IFNULL(L.%2, 0)").arg(s, QLatin1String(col)); };
    // A line holds its quantity and prices in its own unit: the journal's quantity and prices are
    // the base unit's, its unit columns (多单位) the line's own.
    const QString unitRate = md::lineRate("L");
    const auto perBase = [&](const char* col) { return QStringLiteral("IFNULL(L.%1, 0) / %2").arg(QLatin1String(col), unitRate); };
    // Prices and amounts of purchases and orders go out only with the cost right; so do costs
    // and profits of sales.
    const bool pricesOut = seesCost || letter == QLatin1String("S");
    const auto price = [&](const QString& e) { return pricesOut ? e : QStringLiteral("0.0"); };
    const QString amount = money("DiscountSumTo"), cost = money("CostSumTo");
    const QString profit = QStringLiteral("(%1 - %2)").arg(amount, cost);
    // The handler's commission rate, the bill's: ?3.
    const QString rate = QStringLiteral("?3");
    const QString withCost = letter == QLatin1String("B") || !seesCost ? QStringLiteral("0.0") : QString();
    const auto costly = [&](const QString& e) { return withCost.isEmpty() ? e : withCost; };
    // The packet's columns in order, each the bill's (true) or the line's.
    const std::pair<bool, QString> columns[] = {
        {true, QStringLiteral("IFNULL(M.Number, '') AS Number")},
        {true, QStringLiteral("substr(M.Date, 1, 10) AS Date")},
        {true, QStringLiteral("IFNULL(M.DateTimes, M.Date) AS DateTimes")},
        {true, QStringLiteral("IFNULL(Y.LongName, '') AS BillTypeName")},
        {false, QStringLiteral("IFNULL(K.LongName, '') AS StockName")},
        {true, QStringLiteral("IFNULL(E.LongName, '') AS PersonName")},
        {true, QStringLiteral("IFNULL(D.LongName, '') AS BranchName")},
        {true, QStringLiteral("IFNULL(P.CodeName, '') AS ClientCode")},
        {true, QStringLiteral("IFNULL(P.LongName, '') AS ClientName")},
        {true, QStringLiteral("IFNULL(P.Telephone, '') AS Telephone")},
        {true, QStringLiteral("IFNULL(P.MovePhone, '') AS MovePhone")},
        {true, QStringLiteral("IFNULL(P.Linkman, '') AS Linkman")},
        {true, QStringLiteral("IFNULL(P.Address, '') AS Address")},
        {true, QStringLiteral("IFNULL(AR.LongName, IFNULL(P.AreaName, '')) AS AreaName")},
        {true, QStringLiteral("IFNULL(PY.CodeName, '') AS PayeeCode")},
        {true, QStringLiteral("IFNULL(PY.LongName, '') AS PayeeName")},
        {false, QStringLiteral("IFNULL(W.CodeName, '') AS CodeName")},
        {false, QStringLiteral("IFNULL(W.LongName, '') AS LongName")},
        {false, QStringLiteral("IFNULL(W.Standard, '') AS Standard")},
        {false, QStringLiteral("IFNULL(W.WareType, '') AS WareType")},
        {false, QStringLiteral("IFNULL(W.BarCode, '') AS BarCode")},
        {false, QStringLiteral("IFNULL(SP.LongName, '') AS SupplierName")},
        {false, QStringLiteral("IFNULL(W.BrandName, '') AS BrandName")},
        {false, md::baseUnitName("W") + QStringLiteral(" AS UnitName0")},
        {false, QStringLiteral("%1 * %2 AS Quantity").arg(money("Quantity"), unitRate)},
        {false, QStringLiteral("'' AS ChUnitQuantity")},
        {false, QStringLiteral("IFNULL(L.ReferUnitRate, 0) AS ReferUnitRate")},
        {false, money("ReferQuantity") + QStringLiteral(" AS ReferQuantity")},
        {false, price(perBase("Price")) + QStringLiteral(" AS Price")},
        {false, price(money("SumTo")) + QStringLiteral(" AS SumTo")},
        {false, QStringLiteral("IFNULL(L.Discount, 0) AS Discount")},
        {false, price(perBase("DiscountPrice")) + QStringLiteral(" AS DiscountPrice")},
        {false, price(amount) + QStringLiteral(" AS DiscountSumTo")},
        {false, QStringLiteral("IFNULL(L.Tax, 0) AS Tax")},
        {false, price(perBase("TaxPrice")) + QStringLiteral(" AS TaxPrice")},
        {false, price(money("TaxSumTo")) + QStringLiteral(" AS TaxSumTo")},
        {false, perBase("RetailPrice") + QStringLiteral(" AS PriceRetail")},
        {false, QStringLiteral("IFNULL(L.RetailPrice, 0) * %1 AS RetailSumTo").arg(money("Quantity"))},
        {false, md::lineUnitName("L", "W") + QStringLiteral(" AS UnitName")},
        {false, money("Quantity") + QStringLiteral(" AS UnitQuantity")},
        {false, price(QStringLiteral("IFNULL(L.Price, 0)")) + QStringLiteral(" AS UnitPrice")},
        {false, price(QStringLiteral("IFNULL(L.DiscountPrice, 0)")) + QStringLiteral(" AS UnitDiscountPrice")},
        {false, price(QStringLiteral("IFNULL(L.TaxPrice, 0)")) + QStringLiteral(" AS UnitTaxPrice")},
        {false, QStringLiteral("IFNULL(L.RetailPrice, 0) AS UnitRetailPrice")},
        {false, costly(cost) + QStringLiteral(" AS CostSumTo")},
        {false, costly(profit) + QStringLiteral(" AS Profit")},
        {false, costly(QStringLiteral("CASE WHEN (%1) = 0 THEN 0.0 ELSE %2 * 100.0 / (%1) END").arg(amount, profit)) + QStringLiteral(" AS ProfitRate")},
        {false, costly(QStringLiteral("%1 * %2").arg(profit, rate)) + QStringLiteral(" AS ProfitSumBounty")},
        {false, QStringLiteral("%1 * %2 AS SaleSumBounty").arg(amount, rate)},
        {false, price(money("TaxSumTo")) + QStringLiteral(" AS ReceiveSumTo")},
        {false, price(money("TaxSumTo")) + QStringLiteral(" AS PayableSumTo")},
        {false, QStringLiteral("IFNULL(substr(L.ProduceDate, 1, 10), '') AS ProduceDate")},
        {false, QStringLiteral("IFNULL(substr(L.OverdueDate, 1, 10), '') AS OverdueDate")},
        {false, QStringLiteral("IFNULL(L.BlockNumber, '') AS BlockNumber")},
        {false, QStringLiteral("IFNULL(L.GermNumber, '') AS GermNumber")},
        {false, QStringLiteral("IFNULL(L.InspectNO, '') AS InspectNO")},
        {true, QStringLiteral("IFNULL(F.LongName, '') AS FreightName")},
        {true, QStringLiteral("IFNULL(M.summary, '') AS SUMMARY")},
        {true, QStringLiteral("IFNULL(M.Memo, '') AS MainMemo")},
        {false, QStringLiteral("IFNULL(L.Memo, '') AS RowMemo")},
        {false, QStringLiteral("IFNULL(L.FigureLength, 0) AS FigureLength")},
        {false, QStringLiteral("IFNULL(L.FigureWidth, 0) AS FigureWidth")},
        {false, QStringLiteral("IFNULL(L.FigureHeight, 0) AS FigureHeight")},
        {false, QStringLiteral("IFNULL(L.FigureColor, '') AS FigureColor")},
        {false, QStringLiteral("IFNULL(L.FigureCustom1, '') AS FigureCustom1")},
        {false, QStringLiteral("IFNULL(L.FigureCustom2, '') AS FigureCustom2")},
        {false, QStringLiteral("IFNULL(L.MemoField1, '') AS MemoField1")},
        {false, QStringLiteral("IFNULL(L.MemoField2, '') AS MemoField2")},
        {false, QStringLiteral("IFNULL(L.MemoField3, '') AS MemoField3")},
        {false, QStringLiteral("IFNULL(L.MemoField4, '') AS MemoField4")},
        {false, QStringLiteral("IFNULL(L.MemoField5, '') AS MemoField5")},
        {false, QStringLiteral("IFNULL(L.MemoField6, '') AS MemoField6")},
        {false, QStringLiteral("IFNULL(L.MemoField7, '') AS MemoField7")},
        {false, QStringLiteral("IFNULL(L.MemoField8, '') AS MemoField8")},
        {false, QStringLiteral("IFNULL(L.MemoField9, '') AS MemoField9")},
        {false, QStringLiteral("IFNULL(L.MemoField10, '') AS MemoField10")},
        {false, QStringLiteral("L.WareID AS SelfID")},
        {false, QStringLiteral("IFNULL(W.IndexID, 0) AS IndexID")},
        {true, QStringLiteral("M.BillID AS BillID")},
        {true, QStringLiteral("M.BillType AS BillType")},
        {true, QStringLiteral("CASE WHEN IFNULL(M.OldAbolish, 'F') IN ('T', '1') OR IFNULL(M.Abolish, 'F') IN ('T', '1') THEN 'T' ELSE 'F' END AS OldAbolish")},
    };
    store::NestedQuery q;
    // Heads 0 to 2: what the lines take, the bill, its type and its handler's rate.
    QStringList heads{QStringLiteral("M.BillID"), QStringLiteral("M.BillType"), QStringLiteral("IFNULL(E.SaleBounty, 0) / 100.0")}, lines;
    for (const auto& [head, e] : columns) {
        q.layout.push_back(head ? int(heads.size()) : -1 - int(lines.size()));
        (head ? heads : lines) << e;
    }
    const store::Sql headSql = store::Sql::fill(
        QStringLiteral("SELECT %1 FROM %2 M LEFT JOIN AAAAABY P ON P.SelfID = M.ClientID LEFT JOIN AAAAABY PY ON PY.SelfID = M.PayeeID "
                       "LEFT JOIN AAAAAAJ AR ON AR.SelfID = P.AreaID LEFT JOIN AAAAABY F ON F.SelfID = M.FreightID "
                       "LEFT JOIN AAAAADG E ON E.SelfID = M.PersonID LEFT JOIN AAAAABS D ON D.SelfID = M.BranchID "
                       "LEFT JOIN AAAAABQ Y ON Y.BillType = M.BillType WHERE %3 ORDER BY M.Date, M.BillID"),
        heads.join(QStringLiteral(", ")), QLatin1String(k->master), hw);
    q.heads = headSql.text();
    q.headBinds = headSql.values();
    const store::Sql lineSql = store::Sql::fill(
        QStringLiteral("SELECT %1 FROM %2 L LEFT JOIN AAAAAFT W ON W.SelfID = L.WareID LEFT JOIN AAAAABY SP ON SP.SelfID = W.ClientID "
                       "LEFT JOIN AAAAAEO K ON K.SelfID = L.StockID WHERE L.BillID = ?1%3 ORDER BY L.BillDetailID"),
        lines.join(QStringLiteral(", ")), QLatin1String(k->lines), lw);
    q.lines = lineSql.text();
    q.lineBinds = lineSql.values();
    q.linesFromHead = {0, 1, 2};
    if (firstRows == 0) {
        md::prepareNestedOrThrow(c, md::kQueryProvider, db.handle(), q);
        return c.setResult(0);
    }
    // A first part: the whole list's count and sums come from one pass over the bills and their
    // lines, without the names; the heads after the first rows are not read.
    wire::Packet p;
    QString error;
    q.firstRows = firstRows;
    q.count = QStringLiteral("SELECT ?");
    q.countBinds = {0};
    if (!store::queryNestedPacket(db.handle(), q, &p, &error))
        throw MethodError(error.toStdString());
    if (p.encodedRows >= firstRows) {
        // The journal totals its quantities and amounts; sums of its prices, rates and keys are
        // never shown, and cost a column read each per line.
        static const QSet<QString> kTotalled{QStringLiteral("Quantity"),      QStringLiteral("ReferUnitRate"),  QStringLiteral("ReferQuantity"),
                                             QStringLiteral("UnitQuantity"),  QStringLiteral("SumTo"),          QStringLiteral("DiscountSumTo"),
                                             QStringLiteral("TaxSumTo"),      QStringLiteral("RetailSumTo"),    QStringLiteral("CostSumTo"),
                                             QStringLiteral("Profit"),        QStringLiteral("ProfitSumBounty"), QStringLiteral("SaleSumBounty")};
        QStringList summed;
        std::vector<int> at;
        for (int i = 0; i < p.fields.size(); ++i)
            if ((p.fields[i].type == wire::FieldType::Integer || p.fields[i].type == wire::FieldType::Float) && kTotalled.contains(p.fields[i].name)) {
                const int l = q.layout[size_t(i)];
                QString e = (l >= 0 ? heads[l] : lines[-1 - l]);
                e.truncate(e.lastIndexOf(QLatin1String(" AS ")));
                summed << QStringLiteral("SUM(%1)").arg(e);
                at.push_back(i);
            }
        // The lines' ?1 to ?3 are their bill's: here the bill itself.
        const store::Sql lineWhere(QString(lw.text()).replace(QLatin1String("?2"), QLatin1String("M.BillType")), lw.values());
        // The handler is sought once a bill (the rate, ?3, only in the sums), the goods only for a
        // condition on them. Read in ranges of the bills, the bills come along their IDs (type and
        // stage off the indexes).
        const QString sumList = summed.isEmpty() ? QString() : QStringLiteral(", ") + summed.join(QStringLiteral(", "));
        const auto sums = [&](const store::Sql& bills) {
            return store::Sql::fill(QStringLiteral("SELECT COUNT(*)%1 FROM %2 M LEFT JOIN AAAAADG E ON E.SelfID = M.PersonID CROSS JOIN %3 L ON L.BillID = M.BillID "
                                                   "%4WHERE %5%6"),
                                    QString(sumList).replace(QLatin1String("?3"), QLatin1String("(IFNULL(E.SaleBounty, 0) / 100.0)")),
                                    QLatin1String(k->master), QLatin1String(k->lines),
                                    lineWhere.text().contains(QLatin1String("W.")) ? QStringLiteral("LEFT JOIN AAAAAFT W ON W.SelfID = L.WareID ") : QString(),
                                    bills, lineWhere);
        };
        const store::Sql whole = sums(store::Sql(QString(hw.text()).replace(QLatin1String("+M."), QLatin1String("M.")), hw.values()));
        const store::Sql ranged = sums(hw);
        const std::vector<double> total = md::sumOverBills(c, k->master, whole.text(), ranged.text() + QStringLiteral(" AND M.BillID >= ? AND M.BillID < ?"),
                                                           whole.values(), int(at.size()) + 1);
        p.wholeRows = qint64(total[0]);
        p.wholeSums = QVariantList(p.fields.size());
        for (size_t j = 0; j < at.size(); ++j)
            p.wholeSums[at[j]] = total[j + 1];
    }
    c.prepare(md::kQueryProvider, std::move(p));
    c.setResult(0);
}

// ---- 1203 SrvSalePeriodAnalyse

// The first and the last day of a report period: the fiscal year ('Y'), its month ('M', the
// periods are the calendar months of the fiscal year the posting keeps bills in) or one day
// ('D'); false for anything else.
bool periodBounds(const QString& kind, int year, int month, const QString& day, QString* begin, QString* end)
{
    if (kind == QLatin1String("Y") && year >= 1900 && year <= 9999) {
        *begin = QDate(year, 1, 1).toString(Qt::ISODate);
        *end = QDate(year, 12, 31).toString(Qt::ISODate);
    } else if (kind == QLatin1String("M") && year >= 1900 && year <= 9999 && month >= 1 && month <= 12) {
        const QDate first(year, month, 1);
        *begin = first.toString(Qt::ISODate);
        *end = first.addMonths(1).addDays(-1).toString(Qt::ISODate);
    } else if (kind == QLatin1String("D") && salesStatDate(day)) {
        *begin = *end = day.trimmed().left(10);
    } else {
        return false;
    }
    return true;
}

// `rows` rows of `columns` bound values each as the rows of a statement.
QString valuesRows(int rows, int columns)
{
    if (rows == 0)
        return QStringLiteral("SELECT %1 WHERE 0").arg(QStringList(columns, QStringLiteral("NULL")).join(QStringLiteral(", ")));
    const QString row = QStringLiteral("(%1)").arg(QStringList(columns, QStringLiteral("?")).join(QStringLiteral(", ")));
    return QStringLiteral("VALUES ") + QStringList(rows, row).join(QStringLiteral(", "));
}

// The passing sales bills of a month or a year, each with its period (by `key` on bill `M`) and
// type, read in ranges of their IDs at once: each range numbers the periods it meets on its own,
// join() then numbers them all.
struct PeriodBills {
    struct Bill {
        int period = -1, type = 0;
    };
    struct Range {
        QVariant from, to; // null: unbounded
        QHash<QString, int> slot;
        std::vector<QVariant> keys;
        std::unordered_map<qint64, Bill> other;
    };
    // Per bill ID (they count up from 1) its period and type; IDs out of range in a map.
    std::vector<Bill> bills;
    std::unordered_map<qint64, Bill> other;
    std::vector<QVariant> keys; // per period

    explicit PeriodBills(qint64 lastId) : bills(size_t(qBound<qint64>(0, lastId + 1, kMostIds))) {}

    const Bill* at(qint64 id) const
    {
        if (id >= 0 && id < qint64(bills.size()))
            return bills[size_t(id)].period >= 0 ? &bills[size_t(id)] : nullptr;
        const auto it = other.find(id);
        return it == other.end() ? nullptr : &it->second;
    }

    // The bills of `r`: those in the ID array written there, apart from every other range's.
    void read(sqlite3* h, const salestatsmore::SalesStatSides& w, const QString& key, Range& r)
    {
        const store::Sql range = salestatsmore::rangeCondition("M.BillID", r.from, r.to);
        const store::Sql sql = store::Sql::fill(QStringLiteral("SELECT M.BillID, M.BillType, %1 FROM AAAAABG M WHERE %2%3"), key, w.bills, range);
        store::Stmt q(h, sql.text());
        if (!q.ok())
            throw MethodError(q.error().toStdString());
        q.bindAll(sql.values());
        sqlite3_stmt* st = q.handle();
        // The bills come by type and date: the key is sought only when it changes.
        std::string last;
        bool started = false;
        int slot = -1;
        while (q.step()) {
            const char* kp = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
            const std::string_view kv(kp ? kp : "", kp ? size_t(sqlite3_column_bytes(st, 2)) : 0);
            if (!started || kv != last) {
                started = true;
                last.assign(kv);
                const QVariant k = q.value(2);
                const QString text = k.isNull() ? QString() : k.toString();
                auto it = r.slot.find(text);
                if (it == r.slot.end()) {
                    it = r.slot.insert(text, int(r.keys.size()));
                    r.keys.push_back(k);
                }
                slot = *it;
            }
            const qint64 id = sqlite3_column_int64(st, 0);
            const Bill b{slot, sqlite3_column_int(st, 1)};
            if (id >= 0 && id < qint64(bills.size()))
                bills[size_t(id)] = b;
            else
                r.other[id] = b;
        }
        if (!q.done())
            throw MethodError(q.error().toStdString());
    }

    // Numbers the periods of all ranges, in the ranges' order.
    void join(std::vector<Range>& ranges)
    {
        QHash<QString, int> slot;
        for (Range& r : ranges) {
            std::vector<int> to(r.keys.size());
            for (auto it = r.slot.cbegin(); it != r.slot.cend(); ++it) {
                auto g = slot.find(it.key());
                if (g == slot.end()) {
                    g = slot.insert(it.key(), int(keys.size()));
                    keys.push_back(r.keys[size_t(*it)]);
                }
                to[size_t(*it)] = *g;
            }
            const qint64 from = r.from.isNull() ? 0 : qBound<qint64>(0, r.from.toLongLong(), qint64(bills.size()));
            const qint64 end = r.to.isNull() ? qint64(bills.size()) : qBound<qint64>(0, r.to.toLongLong(), qint64(bills.size()));
            for (qint64 id = from; id < end; ++id)
                if (Bill& b = bills[size_t(id)]; b.period >= 0)
                    b.period = to[size_t(b.period)];
            for (auto& [id, b] : r.other)
                other[id] = {to[size_t(b.period)], b.type};
        }
    }

    // Bills of higher IDs go into the map: an array for a few of them would take much room.
    static constexpr qint64 kMostIds = qint64(1) << 24;
};

// The sales of the goods from `wareFrom` up to (without) `wareTo` (a null one: no bound) per
// period of their bills: what the grouped query with the bill and the goods joined to each line
// summed and counted. The lines come in the goods index's order, so a goods' run counts once per
// period and finds its class once.
struct PeriodSales {
    struct Period {
        double sum[3] = {0, 0, 0};
        bool summed[3] = {false, false, false};
        qint64 wares = 0, lastRun = -1;
        QSet<QString> classes;
    };
    std::vector<Period> periods;
    // The bills that have lines here.
    std::vector<char> counted;
    std::unordered_set<qint64> otherCounted;

    void read(sqlite3* h, const PeriodBills& bills, const salestatsmore::SalesStatSides& w, const QVariant& wareFrom, const QVariant& wareTo)
    {
        periods.assign(bills.keys.size(), Period());
        counted.assign(bills.bills.size(), 0);
        // Each goods' class as a number here, the classes' IDs kept once: the periods mark the
        // numbers and take the IDs at the end. The goods are put in their IDs' order and found by
        // stepping on beside the lines' runs, which come in that order. A text and a variant of
        // every goods' IDs in a hash, and one more text for every run of lines, cost more than the
        // lines.
        struct Goods {
            size_t at, size;
            int cls;
        };
        std::string ids;
        std::vector<Goods> goods;
        std::vector<QString> classIds;
        {
            std::unordered_map<QString, int> numberOf;
            store::Stmt q(h, QStringLiteral("SELECT SelfID, ParentID FROM AAAAAFT"));
            sqlite3_stmt* st = q.handle();
            while (q.step()) {
                const char* self = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
                Goods g{ids.size(), self ? size_t(sqlite3_column_bytes(st, 0)) : 0, -1}; // no class counts none
                if (self)
                    ids.append(self, g.size);
                if (sqlite3_column_type(st, 1) != SQLITE_NULL) {
                    const QString parent = q.text(1);
                    const auto [it, fresh] = numberOf.try_emplace(parent, int(classIds.size()));
                    if (fresh)
                        classIds.push_back(parent);
                    g.cls = it->second;
                }
                goods.push_back(g);
            }
        }
        const auto idOf = [&](const Goods& g) { return std::string_view(ids.data() + g.at, g.size); };
        // Of an ID read twice the last row counts, as the hash of the texts kept it.
        std::stable_sort(goods.begin(), goods.end(), [&](const Goods& a, const Goods& b) { return idOf(a) < idOf(b); });
        size_t next = 0;
        std::vector<char> marked(periods.size() * classIds.size(), 0);
        const store::Sql range = salestatsmore::rangeCondition("L.WareID", wareFrom, wareTo);
        const store::Sql sql = store::Sql::fill(QStringLiteral("SELECT L.WareID, L.BillID, L.Orientation, L.TaxSumTo, L.DiscountSumTo, L.CostSumTo FROM AAAAABB L "
                                                               "WHERE IFNULL(L.WareID, '') <> '' AND L.WareID > '' AND L.Orientation IN (1001, 1002) AND %1%2 "
                                                               "ORDER BY L.WareID"),
                                                w.lines, range);
        store::Stmt q(h, sql.text());
        if (!q.ok())
            throw MethodError(q.error().toStdString());
        q.bindAll(sql.values());
        sqlite3_stmt* st = q.handle();
        std::string ware;
        qint64 run = -1;
        int cls = -1;
        while (q.step()) {
            const qint64 id = sqlite3_column_int64(st, 1);
            const PeriodBills::Bill* bill = bills.at(id);
            if (!bill || (sqlite3_column_int(st, 2) == 1002 && bill->type != 120))
                continue;
            const char* wp = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            const size_t wn = size_t(sqlite3_column_bytes(st, 0));
            if (run < 0 || ware.size() != wn || std::memcmp(ware.data(), wp, wn) != 0) {
                ware.assign(wp, wn);
                ++run;
                while (next < goods.size() && idOf(goods[next]) < std::string_view(ware))
                    ++next;
                while (next + 1 < goods.size() && idOf(goods[next + 1]) == std::string_view(ware))
                    ++next;
                cls = next < goods.size() && idOf(goods[next]) == std::string_view(ware) ? goods[next].cls : -1;
            }
            Period& p = periods[size_t(bill->period)];
            for (int i = 0; i < 3; ++i)
                if (sqlite3_column_type(st, 3 + i) != SQLITE_NULL) {
                    p.sum[i] += 0.0 - sqlite3_column_double(st, 3 + i);
                    p.summed[i] = true;
                }
            if (id >= 0 && id < qint64(counted.size()))
                counted[size_t(id)] = 1;
            else
                otherCounted.insert(id);
            if (p.lastRun != run) {
                p.lastRun = run;
                ++p.wares;
                if (cls >= 0)
                    marked[size_t(bill->period) * classIds.size() + size_t(cls)] = 1;
            }
        }
        if (!q.done())
            throw MethodError(q.error().toStdString());
        for (size_t k = 0; k < periods.size(); ++k)
            for (size_t c = 0; c < classIds.size(); ++c)
                if (marked[k * classIds.size() + c])
                    periods[k].classes.insert(classIds[c]);
    }

    // The parts' sums per period as rows of a VALUES list with their values: k, tax, net, cost,
    // bills, cls, wares; a bill with lines in several parts counts once.
    static store::Sql values(const PeriodBills& bills, std::vector<PeriodSales>& parts)
    {
        PeriodSales& all = parts[0];
        std::vector<qint64> billCount(bills.keys.size(), 0);
        for (size_t i = 1; i < parts.size(); ++i) {
            const PeriodSales& o = parts[i];
            for (size_t k = 0; k < all.periods.size(); ++k) {
                Period& p = all.periods[k];
                for (int j = 0; j < 3; ++j) {
                    p.sum[j] += o.periods[k].sum[j];
                    p.summed[j] = p.summed[j] || o.periods[k].summed[j];
                }
                p.wares += o.periods[k].wares;
                p.classes.unite(o.periods[k].classes);
            }
            for (size_t id = 0; id < all.counted.size(); ++id)
                all.counted[id] |= o.counted[id];
            all.otherCounted.insert(o.otherCounted.cbegin(), o.otherCounted.cend());
        }
        for (size_t id = 0; id < all.counted.size(); ++id)
            if (all.counted[id])
                ++billCount[size_t(bills.bills[id].period)];
        for (const qint64 id : all.otherCounted)
            ++billCount[size_t(bills.at(id)->period)];
        QVariantList values;
        int rows = 0;
        for (size_t k = 0; k < all.periods.size(); ++k) {
            if (billCount[k] == 0)
                continue;
            const Period& p = all.periods[k];
            ++rows;
            values << bills.keys[k];
            for (int i = 0; i < 3; ++i)
                values << (p.summed[i] ? QVariant(0.0 + p.sum[i]) : QVariant());
            values << billCount[k] << qint64(p.classes.size()) << p.wares;
        }
        return store::Sql(valuesRows(rows, 7), values);
    }
};

// The rows of `sql` read on `h`, as valuesRows with their values.
store::Sql rowsAsValues(sqlite3* h, const store::Sql& sql, int columns)
{
    store::Stmt q(h, sql.text());
    if (!q.ok())
        throw MethodError(q.error().toStdString());
    q.bindAll(sql.values());
    QVariantList values;
    int rows = 0;
    for (; q.step(); ++rows)
        for (int i = 0; i < columns; ++i)
            values << q.value(i);
    if (!q.done())
        throw MethodError(q.error().toStdString());
    return store::Sql(valuesRows(rows, columns), values);
}

// 1 user, 2 company, 3 kind 'Y' / 'M' / 'D', 4 fiscal year, 5 month, 6 date text ("YYYY-MM-DD"
// for 'D'), 7 partner, 8 employee, 9 warehouse, var result: the number of rows on QueryProvider,
// one per month with business ('Y'), per day ('M') or per sales bill of the day ('D'), its label
// first. Sales: TaxSumTo, SumTo (net), CostSumTo, ProfitSumTo (costs 0 without the cost right),
// SellGathering (money received on the sales bills), ClientCount (bills), ClassCount (goods
// classes), WareCount (goods); money: Gathering (sales receipts and receipt bills 171, 229),
// BuyCostSumTo (net purchases), BuyPayment (paid on purchase bills), Payment (that and payment
// bills 172, 228), SellFee (expense bills 173, 174), Earning (other income 175), PayOut (payments
// and expenses). The warehouse narrows the goods lines, partner and employee every bill. -1 for
// a malformed request.
void salePeriodAnalyse(Call& c)
{
    md::requireArgs(c, 10, "SrvSalePeriodAnalyse");
    store::Db& db = md::requireDb(c);
    c.requireOwnUser(0);
    const QString kind = c.text(2).trimmed().toUpper();
    QString begin, end;
    if (!periodBounds(kind, int(c.integer(3)), int(c.integer(4)), c.text(5), &begin, &end)) {
        c.clearPrepared(md::kQueryProvider);
        return c.setResult(-1);
    }
    md::requireRight(c, 469, 1);
    const bool seesCost = md::holdsRight(c, kCostRight, 1);
    // The period key of a bill `M`: its month, its day or its number.
    const QString key = kind == QLatin1String("Y")   ? QStringLiteral("CAST(substr(M.Date, 6, 2) AS INTEGER)")
                        : kind == QLatin1String("M") ? QStringLiteral("substr(M.Date, 1, 10)")
                                                     : QStringLiteral("M.BillID");
    // Purchase lines are many: summed per bill first, then the bills chosen.
    store::Sql buyLines(QStringLiteral("IFNULL(L.WareID, '') <> '' AND L.Orientation IN (1001, 1002)"));
    buyLines += salesStatPrefix("L.StockID", c.text(8));
    store::Sql buys(QStringLiteral("M.Draft = 2 AND M.StageID IS NULL AND IFNULL(M.OldAbolish, 'F') NOT IN ('T', '1') AND M.BillType IN (%1) "
                                   "AND M.Date >= ? AND M.Date < ?")
                        .arg(QLatin1String(kPurchaseTypes)),
                    begin, salesStatDayAfter(end));
    buys += salesStatPrefix("M.CompanyID", c.text(1));
    buys += salesStatPrefix("M.ClientID", c.text(6));
    buys += salesStatPrefix("M.PersonID", c.text(7));
    const store::Sql buySql = store::Sql::fill(QStringLiteral("SELECT %1 AS k, 0.0 + SUM(P.s) AS buy FROM (SELECT L.BillID AS bill, SUM(L.DiscountSumTo) AS s "
                                                              "FROM AAAAAAP L WHERE %2 GROUP BY L.BillID) P CROSS JOIN AAAAABG M ON M.BillID = P.bill WHERE %3 GROUP BY 1"),
                                               key, buyLines, buys);
    store::Sql money(QStringLiteral("M.Draft = 2 AND M.StageID IS NULL AND IFNULL(M.OldAbolish, 'F') NOT IN ('T', '1') "
                                    "AND M.Date >= ? AND M.Date < ?"),
                     begin, salesStatDayAfter(end));
    money += salesStatPrefix("M.CompanyID", c.text(1));
    money += salesStatPrefix("M.ClientID", c.text(6));
    money += salesStatPrefix("M.PersonID", c.text(7));
    const store::Sql moneySql = store::Sql::fill(
        QStringLiteral("SELECT %1 AS k, "
                       "0.0 + SUM(CASE WHEN N.Orientation = 1010 AND M.BillType IN (%2) THEN N.SumTo ELSE 0 END) AS sg, "
                       "0.0 + SUM(CASE WHEN N.Orientation = 1001 AND M.BillType IN (171, 229) THEN N.SumTo ELSE 0 END) AS rc, "
                       "0.0 + SUM(CASE WHEN N.Orientation = 1010 AND M.BillType IN (%3) THEN 0.0 - N.SumTo ELSE 0 END) AS bp, "
                       "0.0 + SUM(CASE WHEN N.Orientation = 1001 AND M.BillType IN (172, 228) THEN 0.0 - N.SumTo ELSE 0 END) AS pm, "
                       "0.0 + SUM(CASE WHEN N.Orientation = 1001 AND M.BillType IN (173, 174) THEN N.SumTo ELSE 0 END) AS fee, "
                       "0.0 + SUM(CASE WHEN N.Orientation = 1001 AND M.BillType = 175 THEN N.SumTo ELSE 0 END) AS inc "
                       "FROM %5 WHERE %4 AND N.Orientation IN (1001, 1010)"),
        key, QLatin1String(salestatsmore::kSalesStatTypes), QLatin1String(kPurchaseTypes), money,
        // A year holds most bills: the journal's money rows (a few of each bill's) come from
        // its bill index, which carries the kind and the sum, and only their bills are read,
        // in the index's order.
        kind == QLatin1String("Y") ? QStringLiteral("AAAAAAN N INDEXED BY ix_AAAAAAN_BillSums CROSS JOIN AAAAABG M ON M.BillID = N.BillID")
                                   : QStringLiteral("AAAAAAN N CROSS JOIN AAAAABG M ON M.BillID = N.BillID"));
    store::Sql s, p = buySql, n = moneySql + QStringLiteral(" GROUP BY 1");
    if (kind == QLatin1String("D")) {
        // A day's few bills: their lines with the bill and the goods joined to each.
        store::Sql sales = salesStatLines(c.text(1), begin, end);
        sales += salesStatPrefix("M.ClientID", c.text(6));
        sales += salesStatPrefix("M.PersonID", c.text(7));
        sales += salesStatPrefix("L.StockID", c.text(8));
        s = store::Sql::fill(QStringLiteral("SELECT %1 AS k, 0.0 + SUM(0.0 - L.TaxSumTo) AS tax, 0.0 + SUM(0.0 - L.DiscountSumTo) AS net, "
                                            "0.0 + SUM(0.0 - L.CostSumTo) AS cost, COUNT(DISTINCT M.BillID) AS bills, COUNT(DISTINCT W.ParentID) AS cls, "
                                            "COUNT(DISTINCT L.WareID) AS wares "
                                            "FROM AAAAABB L CROSS JOIN AAAAABG M ON M.BillID = L.BillID LEFT JOIN AAAAAFT W ON W.SelfID = L.WareID "
                                            "WHERE %2 GROUP BY 1"),
                             key, sales);
    } else {
        salestatsmore::SalesStatSides w = salestatsmore::salesStatSides(c.text(1), begin, end);
        w.bills += salesStatPrefix("M.ClientID", c.text(6));
        w.bills += salesStatPrefix("M.PersonID", c.text(7));
        w.lines += salesStatPrefix("L.StockID", c.text(8));
        // Where the bills are many, the sales bills (in ranges of their IDs), then the sales lines
        // (in ranges of the goods), the purchases and the money (in ranges of the bills) are read
        // at once on spare connections, all from one moment of the books; else one after the
        // other here. Only their few rows per period go into the statement that adds them up, the
        // money's ranges there too. The ranges' first and last are unbounded, so that any split
        // reads every bill once.
        const md::IdSpan billSpan = md::idSpan(db.handle(), QStringLiteral("AAAAABG"));
        constexpr int kSalesParts = 3, kMoneyParts = 2;
        const bool many = md::coresToRunOn() > 1 && billSpan.size() >= md::billRangesFrom();
        const md::SpareReads reads(c, many ? kSalesParts + 1 + kMoneyParts : 0);
        const int salesParts = reads.ok() ? kSalesParts : 1, moneyParts = reads.ok() ? kMoneyParts : 1;
        // The goods' ranges split the goods in about equal numbers, from one read of them.
        const auto billBound = [&](int i, int parts) { return salestatsmore::rangeBound(billSpan, i, parts); };
        std::vector<QVariant> wares(size_t(salesParts) + 1);
        if (salesParts > 1) {
            QStringList ids;
            store::Stmt q(reads.handle(0), QStringLiteral("SELECT SelfID FROM AAAAAFT WHERE SelfID > '' ORDER BY SelfID"));
            while (q.step())
                ids << q.text(0);
            for (int i = 1; i < salesParts; ++i)
                wares[size_t(i)] = ids.isEmpty() ? QStringLiteral("") : ids[ids.size() * i / salesParts];
        }
        PeriodBills bills(billSpan.last);
        std::vector<PeriodBills::Range> billRanges(static_cast<size_t>(salesParts));
        for (int i = 0; i < salesParts; ++i) {
            billRanges[size_t(i)].from = billBound(i, salesParts);
            billRanges[size_t(i)].to = billBound(i + 1, salesParts);
        }
        if (reads.ok())
            reads.run([&](int part) {
                if (part < salesParts)
                    bills.read(reads.handle(part), w, key, billRanges[size_t(part)]);
            });
        else
            bills.read(db.handle(), w, key, billRanges[0]);
        bills.join(billRanges);
        std::vector<PeriodSales> sales(static_cast<size_t>(salesParts));
        std::vector<store::Sql> money(static_cast<size_t>(moneyParts));
        const auto sum = [&](int part, sqlite3* h) {
            if (part < salesParts) {
                sales[size_t(part)].read(h, bills, w, wares[size_t(part)], wares[size_t(part) + 1]);
            } else if (part == salesParts) {
                p = rowsAsValues(h, buySql, 2);
            } else {
                const int m = part - salesParts - 1;
                const store::Sql range = salestatsmore::rangeCondition("N.BillID", billBound(m, moneyParts), billBound(m + 1, moneyParts));
                money[size_t(m)] = rowsAsValues(h, moneySql + range + QStringLiteral(" GROUP BY 1"), 7);
            }
        };
        if (reads.ok())
            reads.run([&](int part) { sum(part, reads.handle(part)); });
        else
            for (int part = 0; part < salesParts + 1 + moneyParts; ++part)
                sum(part, db.handle());
        s = PeriodSales::values(bills, sales);
        n = store::Sql();
        for (size_t m = 0; m < money.size(); ++m)
            n += (m ? QStringLiteral(" UNION ALL SELECT * FROM (") : QStringLiteral("SELECT * FROM (")) + money[m] + QStringLiteral(")");
    }
    const QString cost = seesCost ? QStringLiteral("SUM(x.cost)") : QStringLiteral("0.0");
    const QString label = kind == QLatin1String("D") ? QStringLiteral("IFNULL((SELECT Number FROM AAAAABG WHERE BillID = x.k), '')")
                                                     : QStringLiteral("x.k");
    // Each part summed by period on its own, the goods counts with the sales lines; only their
    // few rows are then added up per period (each part's rows carry nil for the others' figures).
    const store::Sql sql = store::Sql::fill(
        QStringLiteral(
            "WITH s(k, tax, net, cost, bills, cls, wares) AS (%1), p(k, buy) AS (%2), n(k, sg, rc, bp, pm, fee, inc) AS (%3), "
            "x AS (SELECT k, tax, net, cost, bills, cls, wares, 0.0 AS buy, 0.0 AS sg, 0.0 AS rc, 0.0 AS bp, 0.0 AS pm, 0.0 AS fee, "
            "0.0 AS inc FROM s "
            "UNION ALL SELECT k, 0.0, 0.0, 0.0, 0, 0, 0, buy, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0 FROM p "
            "UNION ALL SELECT k, 0.0, 0.0, 0.0, 0, 0, 0, 0.0, sg, rc, bp, pm, fee, inc FROM n) "
            "SELECT %4 AS Period, 0.0 + SUM(x.tax) AS TaxSumTo, 0.0 + SUM(x.net) AS SumTo, %5 AS CostSumTo, "
            "0.0 + SUM(x.net) - %5 AS ProfitSumTo, 0.0 + SUM(x.sg) AS SellGathering, 0.0 + SUM(x.sg) + SUM(x.rc) AS Gathering, "
            "SUM(x.bills) AS ClientCount, SUM(x.cls) AS ClassCount, SUM(x.wares) AS WareCount, "
            "0.0 + SUM(x.buy) AS BuyCostSumTo, 0.0 + SUM(x.bp) AS BuyPayment, 0.0 + SUM(x.bp) + SUM(x.pm) AS Payment, "
            "0.0 + SUM(x.fee) AS SellFee, 0.0 + SUM(x.inc) AS Earning, 0.0 + SUM(x.bp) + SUM(x.pm) + SUM(x.fee) AS PayOut "
            "FROM x %6 GROUP BY x.k ORDER BY x.k"),
        s, p, n, label, cost,
        // A day lists its sales bills only.
        kind == QLatin1String("D") ? QStringLiteral("WHERE x.k IN (SELECT k FROM s)") : QString());
    c.setResult(md::prepareRowsOrThrow(c, md::kQueryProvider, db.handle(), sql.text(), sql.values()));
}

// ---- 1136 SrvSaleDistribute

// 1 user, 2 company, 3 grid mode, 4 first day, 5 last day, var result: one row per goods sold in
// the period on QueryProvider: IndexID, the lent goods turned into sales (166) and the
// consignment sales (152) as jzxQuantity, jzxReferQuantity, wdQuantity, wdReferQuantity, then
// a quantity and reference pair Q1, R1, Q2, R2 ... per warehouse the operator may see that is a
// leaf, not deleted nor stopped, by SelfID (the client's list). -100 without sales in the period.
void saleDistribute(Call& c)
{
    md::requireArgs(c, 6, "SrvSaleDistribute");
    store::Db& db = md::requireDb(c);
    const QString user = c.requireOwnUser(0);
    if (!salesStatDate(c.text(3)) || !salesStatDate(c.text(4))) {
        c.clearPrepared(md::kQueryProvider);
        return c.setResult(-1);
    }
    md::requireRight(c, 495, 1);
    QStringList stocks;
    {
        store::Stmt q(db.handle(), QStringLiteral("SELECT SelfID FROM (%1) WHERE deleted = 0 AND NodeSum = 0 AND isStop = 0 ORDER BY SelfID")
                                       .arg(schema::tableFunctionSql(QStringLiteral("AAAAANN"), user)));
        while (q.step())
            stocks << q.text(0);
    }
    // Each passing bill's type read once, the lines then in the goods index's order, each goods'
    // run added up as it goes; the goods' IndexIDs group them (what the grouped query with the
    // bill and the goods joined to each line summed, a column at a time). The goods come along
    // their SelfID index beside the runs, so that each run finds its goods by stepping on: a
    // hash of every goods' ID cost more than the lines.
    const salestatsmore::SalesStatSides w = salestatsmore::salesStatSides(c.text(1), c.text(3), c.text(4));
    const md::BillSet types(db.handle(), QStringLiteral("SELECT M.BillID, M.BillType FROM AAAAABG M WHERE ") + w.bills.text(), w.bills.values());
    std::vector<std::string> stockIds;
    std::unordered_map<std::string_view, size_t> stockColumn;
    stockIds.reserve(size_t(stocks.size()));
    for (const QString& id : stocks)
        stockIds.push_back(id.toStdString());
    for (size_t i = 0; i < stockIds.size(); ++i)
        stockColumn.emplace(stockIds[i], i);
    store::Stmt goods(db.handle(), QStringLiteral("SELECT SelfID, IndexID FROM AAAAAFT WHERE SelfID > '' ORDER BY SelfID"));
    if (!goods.ok())
        throw MethodError(goods.error().toStdString());
    std::string goodsId; // the goods the cursor stands on; empty before the first and after the last
    qint64 goodsIndex = 0;
    bool goodsLeft = true;
    const auto stepGoods = [&] {
        goodsLeft = goods.step();
        if (!goodsLeft) {
            if (!goods.done())
                throw MethodError(goods.error().toStdString());
            goodsId.clear();
            return;
        }
        const char* id = reinterpret_cast<const char*>(sqlite3_column_text(goods.handle(), 0));
        goodsId.assign(id ? id : "", id ? size_t(sqlite3_column_bytes(goods.handle(), 0)) : 0);
        goodsIndex = sqlite3_column_int64(goods.handle(), 1);
    };
    stepGoods();
    // Per goods sold: its IndexID and where its sums start; 166 and 152 quantity and reference,
    // then a pair per warehouse.
    const size_t width = 4 + 2 * stockIds.size();
    std::vector<std::pair<qint64, size_t>> sold;
    std::vector<double> sums;
    store::Stmt q(db.handle(), QStringLiteral("SELECT L.WareID, L.StockID, L.BillID, L.Orientation, L.Quantity, L.ReferQuantity FROM AAAAABB L "
                                              "WHERE ycb_bill_in(L.BillID) AND IFNULL(L.WareID, '') <> '' AND L.WareID > '' "
                                              "AND L.Orientation IN (1001, 1002) ORDER BY L.WareID"));
    if (!q.ok())
        throw MethodError(q.error().toStdString());
    sqlite3_stmt* s = q.handle();
    std::string run;
    double* kept = nullptr;
    bool started = false;
    while (q.step()) {
        const int type = types.mark(sqlite3_column_int64(s, 2));
        if (sqlite3_column_int(s, 3) == 1002 && type != 120)
            continue;
        const char* ware = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        const size_t n = size_t(sqlite3_column_bytes(s, 0));
        const std::string_view id(ware, n);
        if (!started || run != id) {
            started = true;
            run.assign(id);
            // Both sides in BINARY order: the goods before this run hold no line of the set.
            while (goodsLeft && std::string_view(goodsId) < id)
                stepGoods();
            kept = nullptr;
            if (goodsLeft && std::string_view(goodsId) == id) {
                sold.emplace_back(goodsIndex, sums.size());
                sums.resize(sums.size() + width, 0.0);
                kept = sums.data() + sold.back().second;
            }
        }
        if (!kept)
            continue;
        const double qty = sqlite3_column_double(s, 4), refer = sqlite3_column_double(s, 5);
        if (type == 166 || type == 152) {
            const size_t at = type == 166 ? 0 : 2;
            kept[at] += qty;
            kept[at + 1] += refer;
            continue;
        }
        const char* stock = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
        if (!stock)
            continue;
        if (const auto col = stockColumn.find(std::string_view(stock, size_t(sqlite3_column_bytes(s, 1)))); col != stockColumn.end()) {
            kept[4 + 2 * col->second] += qty;
            kept[5 + 2 * col->second] += refer;
        }
    }
    if (!q.done())
        throw MethodError(q.error().toStdString());
    wire::Packet packet;
    packet.fields.append({QStringLiteral("IndexID"), wire::FieldType::Integer, 0});
    for (const char* f : {"jzxQuantity", "jzxReferQuantity", "wdQuantity", "wdReferQuantity"})
        packet.fields.append({QLatin1String(f), wire::FieldType::Float, 0});
    for (int i = 0; i < stocks.size(); ++i) {
        packet.fields.append({QStringLiteral("Q%1").arg(i + 1), wire::FieldType::Float, 0});
        packet.fields.append({QStringLiteral("R%1").arg(i + 1), wire::FieldType::Float, 0});
    }
    // In IndexID order, each sum sent as sold (the lines hold the stock's sign).
    std::sort(sold.begin(), sold.end());
    store::PacketRows out(packet.fields);
    out.reserve(qsizetype(sold.size()) * qsizetype(10 + 9 * width));
    std::vector<double> row(width);
    for (const auto& [index, at] : sold) {
        for (size_t k = 0; k < width; ++k)
            row[k] = 0.0 - sums[at + k];
        out.row();
        out.integer(index);
        out.reals(row.data(), int(width));
    }
    const int n = int(sold.size());
    out.finish(&packet);
    c.prepare(md::kQueryProvider, std::move(packet));
    c.setResult(n > 0 ? n : -100);
}

// ---- 1116 SrvBusinessResult

// 1 user, 2 company, 3 class (unused), 4 first day, 5 last day, 6 mode 'B' partners, 'E'
// employees (handlers), 'M' / 'N' deliverers, var result: rows on QueryProvider. 'B' / 'E': per
// partner or employee IndexID, Sell (net sales), xscb (their cost), hkSumTo (received on the
// sales bills and receipt bills 171), qtsr (other income 175), fyhj (expenses 173, 174); 'E'
// adds the commissions at the employee's SaleBounty percentage of the profit, the sales and the
// receipts. 'M' / 'N': the same values per sales bill that names deliverers (MemoOne, names
// separated by ","), with BillID, BillType, Date, Number and the commissions at the bill
// handler's rate. Costs, profits and the profit commission stay 0 without the cost right; the
// sales and receipt commissions show no cost and are sent.
void businessResult(Call& c)
{
    md::requireArgs(c, 7, "SrvBusinessResult");
    store::Db& db = md::requireDb(c);
    c.requireOwnUser(0);
    const QString mode = c.text(5).trimmed().toUpper();
    if ((mode != QLatin1String("B") && mode != QLatin1String("E") && mode != QLatin1String("M") && mode != QLatin1String("N"))
        || !salesStatDate(c.text(3)) || !salesStatDate(c.text(4))) {
        c.clearPrepared(md::kQueryProvider);
        return c.setResult(-1);
    }
    md::requireRight(c, 433, 1);
    const bool seesCost = md::holdsRight(c, kCostRight, 1);
    // Each sales bill's lines summed in the bill index's order, then the bills.
    const salestatsmore::SalesStatSides sales = salestatsmore::salesStatSides(c.text(1), c.text(3), c.text(4));
    store::Sql money(QStringLiteral("M.Draft = 2 AND M.StageID IS NULL AND IFNULL(M.OldAbolish, 'F') NOT IN ('T', '1') "
                                    "AND M.Date >= ? AND M.Date < ?"),
                     c.text(3).trimmed().left(10), salesStatDayAfter(c.text(4)));
    money += salesStatPrefix("M.CompanyID", c.text(1));
    const store::Sql salesBills =
        salestatsmore::salesStatBillSums(sales, QStringLiteral("SUM(L.DiscountSumTo) AS net, SUM(L.CostSumTo) AS cost"), "S") + QStringLiteral(" WHERE ") +
        sales.bills;
    const bool deliverers = mode == QLatin1String("M") || mode == QLatin1String("N");
    const QString who = mode == QLatin1String("B") ? QStringLiteral("M.ClientID") : deliverers ? QStringLiteral("M.BillID") : QStringLiteral("M.PersonID");
    const QString cost = seesCost ? QStringLiteral("SUM(x.cost)") : QStringLiteral("0.0");
    const QString rate = QStringLiteral("IFNULL(E.SaleBounty, 0) / 100.0");
    const QString commissions =
        QStringLiteral("(0.0 + SUM(x.net) - %1) * %2 AS ProfitSumBounty, 0.0 + SUM(x.net) * %2 AS SaleSumBounty, "
                       "0.0 + SUM(x.hk) * %2 AS HkSumBounty")
            .arg(seesCost ? cost : QStringLiteral("SUM(x.net)"), rate);
    const store::Sql with = store::Sql::fill(
        QStringLiteral("WITH x AS (SELECT %1 AS k, 0.0 - S.net AS net, 0.0 - S.cost AS cost, 0.0 AS hk, 0.0 AS inc, 0.0 AS fee "
                       "FROM %2 "
                       "UNION ALL SELECT %1, 0, 0, CASE WHEN (N.Orientation = 1010 AND M.BillType IN (%3)) OR "
                       "(N.Orientation = 1001 AND M.BillType = 171) THEN N.SumTo ELSE 0 END, "
                       "CASE WHEN N.Orientation = 1001 AND M.BillType = 175 THEN N.SumTo ELSE 0 END, "
                       "CASE WHEN N.Orientation = 1001 AND M.BillType IN (173, 174) THEN N.SumTo ELSE 0 END "
                       "FROM AAAAAAN N CROSS JOIN AAAAABG M ON M.BillID = N.BillID WHERE %4 AND N.Orientation IN (1001, 1010) "
                       "AND M.BillType IN (%3%5)) "),
        who, salesBills, QLatin1String(salestatsmore::kSalesStatTypes), money, deliverers ? QString() : QStringLiteral(", 171, 173, 174, 175"));
    const QString sums = QStringLiteral("0.0 + SUM(x.net) AS Sell, 0.0 + SUM(x.inc) AS qtsr, 0.0 + SUM(x.fee) AS fyhj, %1 AS xscb, "
                                        "0.0 + SUM(x.hk) AS hkSumTo").arg(cost);
    if (!deliverers) {
        // Per partner or employee: the sales bills and the money rows are added up here per
        // object as they come, without the union's sorts; the few objects then read their sums.
        // The sales bills and the money rows are read at once on spare connections, from one
        // moment of the books, where they are to be had.
        IdSums perObject(db.handle(), 5);
        const store::Sql salesRows = store::Sql::fill(QStringLiteral("SELECT %1, 0.0 - S.net, 0.0 - S.cost, 0, 0, 0 FROM %2"), who, salesBills);
        const store::Sql moneyRows = store::Sql::fill(
            QStringLiteral("SELECT %1, 0, 0, CASE WHEN (N.Orientation = 1010 AND M.BillType IN (%2)) OR "
                           "(N.Orientation = 1001 AND M.BillType = 171) THEN N.SumTo ELSE 0 END, "
                           "CASE WHEN N.Orientation = 1001 AND M.BillType = 175 THEN N.SumTo ELSE 0 END, "
                           "CASE WHEN N.Orientation = 1001 AND M.BillType IN (173, 174) THEN N.SumTo ELSE 0 END "
                           "FROM AAAAAAN N CROSS JOIN AAAAABG M ON M.BillID = N.BillID WHERE %3 AND N.Orientation IN (1001, 1010) "
                           "AND M.BillType IN (%2, 171, 173, 174, 175)"),
            who, QLatin1String(salestatsmore::kSalesStatTypes), money);
        perObject.addInParts(c, 2, [&](int part, IdSums& into) {
            const store::Sql& rows = part == 0 ? salesRows : moneyRows;
            into.add(rows.text(), rows.values(), false);
        });
        const QString o = mode == QLatin1String("B") ? QStringLiteral("P") : QStringLiteral("E");
        const QString term = QStringLiteral("ycb_id_sum(%1.SelfID, %2)").arg(o);
        const QString net = term.arg(0), costSum = seesCost ? term.arg(1) : QStringLiteral("0.0"), hk = term.arg(2);
        QString values = QStringLiteral("%1 AS Sell, %2 AS qtsr, %3 AS fyhj, %4 AS xscb, %5 AS hkSumTo")
                             .arg(net, term.arg(3), term.arg(4), costSum, hk);
        if (mode == QLatin1String("E"))
            values += QStringLiteral(", ") +
                      (seesCost ? QStringLiteral("(%1 - %2) * %4 AS ProfitSumBounty, %1 * %4 AS SaleSumBounty, %3 * %4 AS HkSumBounty")
                                      .arg(net, costSum, hk, rate)
                                : QStringLiteral("0.0 AS ProfitSumBounty, %1 * %3 AS SaleSumBounty, %2 * %3 AS HkSumBounty")
                                      .arg(net, hk, rate));
        const QString sql = QStringLiteral("SELECT %1.IndexID AS IndexID, %2 FROM %3 %1 WHERE %1.NodeSum = 0 AND ycb_id_has(%1.SelfID) ORDER BY %1.IndexID")
                                .arg(o, values, mode == QLatin1String("B") ? QStringLiteral("AAAAABY") : QStringLiteral("AAAAADG"));
        return c.setResult(md::prepareRowsOrThrow(c, md::kQueryProvider, db.handle(), sql, {}));
    }
    const store::Sql sql = with + QStringLiteral("SELECT TRIM(M.MemoOne) AS MemoOne, %1, %2, M.BillID AS BillID, M.BillType AS BillType, "
                                    "substr(M.Date, 1, 10) AS Date, IFNULL(M.Number, '') AS Number FROM x CROSS JOIN AAAAABG M ON M.BillID = x.k "
                                    "LEFT JOIN AAAAADG E ON E.SelfID = M.PersonID WHERE TRIM(IFNULL(M.MemoOne, '')) <> '' "
                                    "AND M.BillType IN (%3) GROUP BY M.BillID ORDER BY M.Date, M.BillID")
                         .arg(sums, commissions, QLatin1String(salestatsmore::kSalesStatTypes));
    c.setResult(md::prepareRowsOrThrow(c, md::kQueryProvider, db.handle(), sql.text(), sql.values()));
}

// ---- 1187 SrvSingleWareLookup, 1185 SrvSingleClientLookup

// 1 user, 2 company, 3 grid mode, 4 goods, var 5 stock quantity, var result: 0 for a goods (not a
// class, not deleted) with its stock in the company's warehouses and its price history on
// QueryProvider: the sales lines first (jglx "售价"), then the purchase lines ("进价"; price and
// amount 0 without the cost right), newest first: Discountprice, date, number, summary,
// AuditingName1 (who posted), SumTo. -1 for no such goods.
void singleWareLookup(Call& c)
{
    md::requireArgs(c, 6, "SrvSingleWareLookup");
    store::Db& db = md::requireDb(c);
    c.requireOwnUser(0);
    md::requireRight(c, 453, 1);
    const QString ware = c.text(3).trimmed();
    if (ware.isEmpty() || md::value(db, QStringLiteral("SELECT COUNT(*) FROM AAAAAFT WHERE SelfID = ? AND NodeSum = 0 AND IFNULL(deleted, 0) = 0"),
                                    {ware}).toInt() == 0) {
        c.clearPrepared(md::kQueryProvider);
        return c.setResult(-1);
    }
    const store::Sql stockWhere = store::Sql(QStringLiteral("WareID = ?"), ware) + salesStatPrefix("CompanyID", c.text(1));
    c.set(4, md::value(db, QStringLiteral("SELECT 0.0 + IFNULL(SUM(Quantity), 0) FROM AAAAAEY WHERE ") + stockWhere.text(), stockWhere.values()).toDouble());
    const bool seesCost = md::holdsRight(c, kCostRight, 1);
    const auto part = [&](const char* word, const char* lines, const char* types, bool masked, int order) {
        const store::Sql w =
            store::Sql(QStringLiteral("M.Draft = 2 AND M.StageID IS NULL AND M.BillType IN (%1) AND L.WareID = ? AND L.Orientation IN (1001, 1002)")
                           .arg(QLatin1String(types)),
                       ware) +
            salesStatPrefix("M.CompanyID", c.text(1));
        return store::Sql::fill(QStringLiteral("SELECT '%1' AS jglx, %2 AS Discountprice, substr(M.Date, 1, 10) AS date, IFNULL(M.Number, '') AS number, "
                                               "IFNULL(M.summary, '') AS summary, IFNULL(A.LongName, '') AS AuditingName1, %3 AS SumTo, %4 AS part, "
                                               "M.Date AS d, L.BillDetailID AS o FROM %5 L CROSS JOIN AAAAABG M ON M.BillID = L.BillID "
                                               "LEFT JOIN AAAAADG A ON A.SelfID = M.AuditingMan WHERE %6"),
                                QString::fromUtf8(word), masked ? QStringLiteral("0.0") : QStringLiteral("IFNULL(L.DiscountPrice, 0)"),
                                masked ? QStringLiteral("0.0") : QStringLiteral("IFNULL(L.DiscountSumTo, 0)"), QString::number(order), QLatin1String(lines), w);
    };
    const store::Sql sales = part("售价", "AAAAABB", salestatsmore::kSalesStatTypes, false, 0);
    const store::Sql buys = part("进价", "AAAAAAP", kPurchaseTypes, !seesCost, 1);
    const store::Sql sql = store::Sql::fill(QStringLiteral("SELECT jglx, Discountprice, date, number, summary, AuditingName1, SumTo FROM (%1 UNION ALL %2) "
                                                           "ORDER BY part, d DESC, o DESC"),
                                            sales, buys);
    md::prepareRowsOrThrow(c, md::kQueryProvider, db.handle(), sql.text(), sql.values());
    c.setResult(0);
}

// 1 user, 2 company, 3 partner, 4 (unused), var 5 payable flag, var 6 balance, var result: 0 for
// a partner (not a class, not deleted): a supplier (isClient 2) has flag 1 and its payable,
// another partner flag 0 and its receivable, of the company (all companies for an empty one);
// its posted bills newest first on QueryProvider: date, number, BillName, summary,
// AuditingName1, SumTo, BillType, BillID (purchase amounts 0 without the cost right). -1 for no
// such partner.
void singleClientLookup(Call& c)
{
    md::requireArgs(c, 7, "SrvSingleClientLookup");
    store::Db& db = md::requireDb(c);
    c.requireOwnUser(0);
    md::requireRight(c, 453, 1);
    const QString partner = c.text(2).trimmed();
    const QVariant kind = partner.isEmpty() ? QVariant()
                                            : md::value(db, QStringLiteral("SELECT IFNULL(isClient, 0) FROM AAAAABY WHERE SelfID = ? AND NodeSum = 0 "
                                                                           "AND IFNULL(deleted, 0) = 0"), {partner});
    if (!kind.isValid() || kind.isNull()) {
        c.clearPrepared(md::kQueryProvider);
        return c.setResult(-1);
    }
    const bool payable = kind.toInt() == 2;
    const store::Sql bw = store::Sql(QStringLiteral("ClientID = ?"), partner) + salesStatPrefix("CompanyID", c.text(1));
    c.set(4, payable ? 1 : 0);
    c.set(5, md::value(db, QStringLiteral("SELECT 0.0 + IFNULL(SUM(%1), 0) FROM AAAAABW WHERE %2")
                               .arg(payable ? QStringLiteral("PayableSumTo") : QStringLiteral("ReceiveSumTo"), bw.text()), bw.values()).toDouble());
    const store::Sql w = store::Sql(QStringLiteral("M.Draft = 2 AND M.StageID IS NULL AND M.ClientID = ?"), partner) + salesStatPrefix("M.CompanyID", c.text(1));
    const QString amount = md::holdsRight(c, kCostRight, 1) ? QStringLiteral("IFNULL(M.SumTo, 0)")
                                                            : QStringLiteral("CASE WHEN M.BillType IN (112, 113, 119, 122) THEN 0.0 ELSE IFNULL(M.SumTo, 0) END");
    const QString sql = QStringLiteral("SELECT substr(M.Date, 1, 10) AS date, IFNULL(M.Number, '') AS number, IFNULL(Y.LongName, '') AS BillName, "
                                       "IFNULL(M.summary, '') AS summary, IFNULL(A.LongName, '') AS AuditingName1, %1 AS SumTo, "
                                       "M.BillType AS BillType, M.BillID AS BillID FROM AAAAABG M LEFT JOIN AAAAABQ Y ON Y.BillType = M.BillType "
                                       "LEFT JOIN AAAAADG A ON A.SelfID = M.AuditingMan WHERE %2 ORDER BY M.Date DESC, M.BillID DESC")
                            .arg(amount, w.text());
    md::prepareRowsOrThrow(c, md::kQueryProvider, db.handle(), sql, w.values());
    c.setResult(0);
}

} // namespace salesreports

void registerSalesReportMethods()
{
    Registry& r = Registry::instance();
    r.add({1256, QStringLiteral("SrvTradeJournal"), Access::Operator, Tx::None, salesreports::tradeJournal});
    r.add({1203, QStringLiteral("SrvSalePeriodAnalyse"), Access::Operator, Tx::None, salesreports::salePeriodAnalyse});
    r.add({1136, QStringLiteral("SrvSaleDistribute"), Access::Operator, Tx::None, salesreports::saleDistribute});
    r.add({1116, QStringLiteral("SrvBusinessResult"), Access::Operator, Tx::None, salesreports::businessResult});
    r.add({1187, QStringLiteral("SrvSingleWareLookup"), Access::Operator, Tx::None, salesreports::singleWareLookup});
    r.add({1185, QStringLiteral("SrvSingleClientLookup"), Access::Operator, Tx::None, salesreports::singleClientLookup});
}

} // namespace server
