#pragma once
// What the repair statistics' handlers share: the live orders, the day an order came in and the
// conditions of a WHERE clause built from the client's values as bound values. An empty text or
// a zero id leaves its condition out; dates compare by as many characters as the condition has.
#include "server/core/Method.h"
#include "server/methods/MasterDataCommon.h"
#include "server/posting/Posting.h"
#include "server/store/Db.h"
#include "server/store/Sql.h"

#include <functional>

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace server::repairstat {

// The live orders: posted, not staged, neither deleted nor reversed.
inline const char* const kRepairLive = "B.BillType BETWEEN 251 AND 255 AND B.StageID IS NULL AND IFNULL(B.Abolish, 'F') <> 'T' "
                                         "AND IFNULL(B.OldAbolish, 'F') <> 'T'";
// The day an order came in: its in-date, else its bill date.
inline const char* const kRepairInDay = "COALESCE(NULLIF(Y.InDate, ''), B.Date)";

// A value a statistics method does not know (a mode, a kind, a way).
constexpr qint64 kRepairStatBadValue = -103;

// A statistics method's start: its values counted, the caller's own user, the window's right.
inline void beginRepairStat(Call& c, int args, const char* method, int right)
{
    md::requireArgs(c, args, method);
    c.requireOwnUser(0);
    md::requireClientRight(c, right, 1);
}

// Prepares the rows on QueryProvider and answers 0: a statistics succeeds with no rows too.
inline void prepareRepairStat(Call& c, const store::Sql& sql)
{
    md::prepareRowsOrThrow(c, QStringLiteral("QueryProvider"), md::requireDb(c).handle(), sql);
    c.setResult(0);
}

// Prepares `list(0)` (the whole list in its order) as prepareRepairStat does. Called with two
// arguments more than `args`, the one before the result (args - 1) asks for the first rows alone:
// `list(n)` gives the first n rows, and the whole list's rows, counted by `count`, are answered in
// argument `args` (0 asks for the whole list, its rows answered there too).
inline void prepareRepairList(Call& c, int args, const std::function<store::Sql(qint64 firstRows)>& list, const store::Sql& count)
{
    const bool parted = c.count() >= args + 2;
    const qint64 firstRows = parted ? c.integer(args - 1) : 0;
    if (firstRows < 0)
        throw MethodError("malformed arguments: the first rows must not be negative");
    if (firstRows == 0) {
        const int rows = md::prepareRowsOrThrow(c, QStringLiteral("QueryProvider"), md::requireDb(c).handle(), list(0));
        if (parted)
            c.set(args, rows);
        c.setResult(0);
        return;
    }
    c.set(args, md::value(md::requireDb(c), count.text(), count.values()).toLongLong());
    prepareRepairStat(c, list(firstRows));
}

// As above, the first rows those of `list` (in its order) up to a LIMIT.
inline void prepareRepairList(Call& c, int args, const store::Sql& list, const store::Sql& count)
{
    prepareRepairList(
        c, args,
        [&list](qint64 firstRows) {
            store::Sql sql = list;
            if (firstRows > 0)
                sql += store::Sql(QStringLiteral(" LIMIT ?"), firstRows);
            return sql;
        },
        count);
}

// Answers `code` with nothing prepared.
inline void refuseRepairStat(Call& c, qint64 code = kRepairStatBadValue)
{
    c.clearPrepared(QStringLiteral("QueryProvider"));
    c.setResult(code);
}

// " FROM ... WHERE ..." of the live orders passing `orders` (" AND ..." conditions on the order B,
// its header Y and its car CAR): the headers read in their table's order and each one's bill by
// its key (sought from the bills' type index, the orders lay scattered over the whole bill
// table); the car is joined by its key, where no condition names it not at all.
inline store::Sql ordersByHeader(const store::Sql& orders)
{
    return QStringLiteral(" FROM AAAABYW Y CROSS JOIN AAAAABG B ON B.BillID = Y.STBillID LEFT JOIN AAAABZI CAR ON "
                          "CAR.IndexID = CAST(Y.CarID AS INTEGER) WHERE ") +
           QLatin1String(kRepairLive) + orders;
}

// The first rows of a list of orders, each followed by its repair-item lines L passing `lines`,
// in `order`: the common table expression K of the first `firstRows` orders that have such a
// line, which hold the list's first rows, chosen from the orders alone (see ordersByHeader).
inline store::Sql firstOrdersWithLines(const store::Sql& orders, const store::Sql& lines, const QString& order, qint64 firstRows)
{
    store::Sql sql = QStringLiteral("WITH K AS MATERIALIZED (SELECT B.BillID AS BillID") + ordersByHeader(orders) +
                     QStringLiteral(" AND EXISTS (SELECT 1 FROM AAAABXQ L WHERE L.BillID = B.BillID AND ") + lines;
    sql += store::Sql(QStringLiteral(")") + order + QStringLiteral(" LIMIT ?) "), firstRows);
    return sql;
}

// The chosen orders K with their car, its owner M and the reception clerk AD.
inline const char* const kFirstOrdersFrom =
    " FROM K CROSS JOIN AAAAABG B ON B.BillID = K.BillID JOIN AAAABYW Y ON Y.STBillID = B.BillID "
    "LEFT JOIN AAAABZI CAR ON CAR.IndexID = CAST(Y.CarID AS INTEGER) LEFT JOIN AAAAABY M ON M.SelfID = CAR.ClientID "
    "LEFT JOIN AAAAADG AD ON AD.SelfID = B.PersonID";

// The count of the repair-item lines passing `lines` of the orders passing `orders`.
inline store::Sql linesOfOrders(const store::Sql& orders, const store::Sql& lines)
{
    return QStringLiteral("SELECT COUNT(*) FROM AAAABXQ L WHERE L.BillID IN (SELECT B.BillID") + ordersByHeader(orders) +
           QStringLiteral(") AND ") + lines;
}

// The history of every car in its live orders that pass `orderCondition` (" AND ..." or empty):
// the common table expressions O (the orders, newest first per car) and H (per car: Qty visits,
// Amount, FirstIn and LastIn days, the last visit's LastMileage and LastNumber).
inline store::Sql carHistoryCtes(const store::Sql& orderCondition)
{
    return QStringLiteral("O AS (SELECT CAST(Y.CarID AS INTEGER) AS CarID, IFNULL(B.SumTo, 0) AS SumTo, %1 AS InDay, "
                          "IFNULL(Y.InMileage, 0) AS InMileage, IFNULL(B.Number, '') AS Number, ROW_NUMBER() OVER "
                          "(PARTITION BY CAST(Y.CarID AS INTEGER) ORDER BY %1 DESC, B.BillID DESC) AS Rn "
                          "FROM AAAAABG B JOIN AAAABYW Y ON Y.STBillID = B.BillID WHERE %2 ")
               .arg(QLatin1String(kRepairInDay), QLatin1String(kRepairLive)) +
           orderCondition +
           QStringLiteral("), H AS (SELECT CarID, COUNT(*) AS Qty, SUM(SumTo) AS Amount, MIN(InDay) AS FirstIn, MAX(InDay) AS LastIn, "
                          "MAX(CASE WHEN Rn = 1 THEN InMileage END) AS LastMileage, MAX(CASE WHEN Rn = 1 THEN Number END) AS LastNumber "
                          "FROM O GROUP BY CarID)");
}

// Per payment account (the leaf cash, bank and advance-receipt accounts, as the client lists them
// for its columns): the amount the cashier took on the order B, under the account's name, as
// columns ", ... AS name" with their account ids.
inline store::Sql paymentAccountSums(sqlite3* h)
{
    store::Where roots = store::Where::any();
    for (const char* role : {"ACCOUNT_CASH_MONEY_ID", "ACCOUNT_CASH_BANK_ID", "ACCOUNT_PREPARE_RECEIVE_ID"}) {
        const QString id = bills::systemAccount(h, QLatin1String(role));
        if (!id.isEmpty())
            roots.add(QStringLiteral("substr(SelfID, 1, length(?)) = ?"), id, id);
    }
    if (roots.isEmpty())
        return {};
    store::Stmt q(h, QStringLiteral("SELECT SelfID, LongName FROM AAAAAAC WHERE (%1) AND IFNULL(NodeSum, 0) = 0 "
                                    "AND IFNULL(deleted, 0) = 0 ORDER BY SelfID")
                         .arg(roots.text()));
    q.bindAll(roots.values());
    store::Sql columns;
    QStringList names;
    while (q.step()) {
        const QString name = q.text(1);
        if (name.isEmpty() || names.contains(name, Qt::CaseInsensitive))
            continue;
        names << name;
        columns += store::Sql(QStringLiteral(", IFNULL((SELECT SUM(P.SumTo) FROM AAAABXI P WHERE P.BillID = B.BillID AND "
                                             "P.AccountID = ? AND P.Orientation = 9 AND IFNULL(P.OldAbolish, 'F') = 'F'), 0) AS ") +
                                  md::quoteIdent(name),
                              q.text(0));
    }
    return columns;
}

// Conditions as " AND ..." each, every one with its values.
struct RepairWhere {
    store::Sql sql;
    void add(const QString& cond, const QVariantList& values = {}) { sql += store::Sql(QStringLiteral(" AND ") + cond, values); }
    void text(const char* expr, const QString& value)
    {
        if (!value.trimmed().isEmpty())
            add(QStringLiteral("IFNULL(%1, '') = ?").arg(QLatin1String(expr)), {value.trimmed()});
    }
    void like(const char* expr, const QString& value)
    {
        if (!value.trimmed().isEmpty())
            add(QStringLiteral("IFNULL(%1, '') LIKE ?").arg(QLatin1String(expr)),
                {QStringLiteral("%") + value.trimmed() + QStringLiteral("%")});
    }
    void id(const char* expr, qint64 value)
    {
        if (value > 0)
            add(QStringLiteral("CAST(%1 AS INTEGER) = ?").arg(QLatin1String(expr)), {value});
    }
    // A date, month or year as typed ("2024/05/01" reads as 2024-05-01).
    void from(const QString& expr, const QString& value)
    {
        const QString d = normalDate(value);
        if (!d.isEmpty())
            add(QStringLiteral("substr(IFNULL(%1, ''), 1, %2) >= ?").arg(expr).arg(d.size()), {d});
    }
    void to(const QString& expr, const QString& value)
    {
        const QString d = normalDate(value);
        if (!d.isEmpty())
            add(QStringLiteral("substr(IFNULL(%1, ''), 1, %2) <= ?").arg(expr).arg(d.size()), {d});
    }
    void range(const QString& expr, const QString& from, const QString& to)
    {
        this->from(expr, from);
        this->to(expr, to);
    }
    void range(const char* expr, const QString& from, const QString& to) { range(QLatin1String(expr), from, to); }
    // The login company's orders; orders without a company belong to every one.
    void company(const QString& companyId)
    {
        const QString c = companyId.trimmed();
        if (!c.isEmpty() && c != md::kRoot)
            add(QStringLiteral("(IFNULL(B.CompanyID, '') IN ('', ?))"), {c});
    }
    static QString normalDate(const QString& value)
    {
        QString d = value.trimmed();
        d.replace(QLatin1Char('/'), QLatin1Char('-'));
        d.remove(QLatin1Char(' '));
        while (d.endsWith(QLatin1Char('-')))
            d.chop(1);
        return d.left(10);
    }
};

} // namespace server::repairstat
