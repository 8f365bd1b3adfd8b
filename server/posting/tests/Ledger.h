#pragma once
// Reads of what posting wrote, and the identities that must hold after every step.
#include "server/store/Db.h"

#include <QCryptographicHash>
#include <QMap>
#include <QString>
#include <QStringList>
#include <cmath>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace posttest {

inline double cents(double v)
{
    return std::round(v * 100.0) / 100.0;
}

inline double num(store::Db& db, const QString& sql, const QVariantList& binds = {})
{
    return store::scalar(db.handle(), sql, binds).toDouble();
}

struct StockState {
    double qty = 0, sum = 0;
};

inline StockState stockOf(store::Db& db, const QString& ware, const QString& stock)
{
    store::Stmt q(db.handle(), QStringLiteral("SELECT IFNULL(SUM(Quantity), 0), IFNULL(SUM(SumTo), 0) FROM AAAAAEY WHERE WareID = ? AND StockID = ?"));
    q.bindAll({ware, stock});
    q.step();
    return {q.real(0), cents(q.real(1))};
}

inline double accountBalance(store::Db& db, const QString& account)
{
    return cents(num(db, QStringLiteral("SELECT SumTo FROM AAAAAAC WHERE SelfID = ?"), {account}));
}

inline double receivable(store::Db& db, const QString& partner)
{
    return cents(num(db, QStringLiteral("SELECT IFNULL(ReceiveSumTo, 0) FROM AAAAABY WHERE SelfID = ?"), {partner}));
}

inline double payable(store::Db& db, const QString& partner)
{
    return cents(num(db, QStringLiteral("SELECT IFNULL(PayableSumTo, 0) FROM AAAAABY WHERE SelfID = ?"), {partner}));
}

// The held stock (lent, borrowed and repair goods AAAAAED, consignment AAAAAEK) of a partner in a goods.
inline StockState heldStockOf(store::Db& db, const QString& heldTable, const QString& pseudo, const QString& partner, const QString& ware)
{
    store::Stmt q(db.handle(), QStringLiteral("SELECT IFNULL(SUM(Quantity), 0), IFNULL(SUM(SumTo), 0) FROM %1 "
                                              "WHERE StockID = ? AND ClientID = ? AND WareID = ?")
                                   .arg(heldTable));
    q.bindAll({pseudo, partner, ware});
    q.step();
    return {q.real(0), cents(q.real(1))};
}

// Every balance posting keeps, as one text for comparing states: own stock, the held stock of
// `heldTable` per partner, the accounts and the partners.
inline QString balanceFigures(store::Db& db, const QString& heldTable)
{
    QStringList parts;
    for (const char* sql :
         {"SELECT IFNULL(group_concat(k, ';'), '') FROM (SELECT WareID || '@' || StockID || '=' || ROUND(SUM(Quantity), 4) || '/' || "
          "ROUND(SUM(SumTo), 2) AS k FROM AAAAAEY GROUP BY WareID, StockID "
          "HAVING ROUND(SUM(Quantity), 4) <> 0 OR ROUND(SUM(SumTo), 2) <> 0 ORDER BY 1)",
          "SELECT IFNULL(group_concat(k, ';'), '') FROM (SELECT WareID || '@' || StockID || ':' || ClientID || '=' || "
          "ROUND(SUM(Quantity), 4) || '/' || ROUND(SUM(SumTo), 2) AS k FROM %1 GROUP BY WareID, StockID, ClientID "
          "HAVING ROUND(SUM(Quantity), 4) <> 0 OR ROUND(SUM(SumTo), 2) <> 0 ORDER BY 1)",
          "SELECT IFNULL(group_concat(k, ';'), '') FROM (SELECT SelfID || '=' || ROUND(SumTo, 2) AS k FROM AAAAAAC "
          "WHERE ROUND(IFNULL(SumTo, 0), 2) <> 0 ORDER BY 1)",
          "SELECT IFNULL(group_concat(k, ';'), '') FROM (SELECT SelfID || '=' || ROUND(IFNULL(ReceiveSumTo, 0), 2) || '/' || "
          "ROUND(IFNULL(PayableSumTo, 0), 2) AS k FROM AAAAABY ORDER BY 1)"})
        parts << store::scalar(db.handle(), QString::fromLatin1(sql).replace(QStringLiteral("%1"), heldTable)).toString();
    return parts.join(u'|');
}

// The balances with the counts of posted bills, journal, line and held stock rows.
inline QString postedFigures(store::Db& db, const QString& heldTable)
{
    QStringList parts{balanceFigures(db, heldTable)};
    for (const char* sql : {"SELECT COUNT(*) FROM AAAAABG WHERE Draft = 2", "SELECT COUNT(*) FROM SRV_StockMove",
                            "SELECT COUNT(*) FROM AAAAAAN", "SELECT COUNT(*) FROM AAAAAAT", "SELECT COUNT(*) FROM AAAAABB",
                            "SELECT COUNT(*) FROM AAAAAAP", "SELECT COUNT(*) FROM %1"})
        parts << store::scalar(db.handle(), QString::fromLatin1(sql).replace(QStringLiteral("%1"), heldTable)).toString();
    return parts.join(u'|');
}

// The held stock of `heldTable` equals its stock-journal rows of `stockKind`, per goods, pseudo
// stock and partner.
inline void expectHeldFollowsTheJournal(store::Db& db, const QString& heldTable, int stockKind)
{
    store::Stmt s(db.handle(), QStringLiteral(
        "SELECT h.w, h.k, h.c, h.q, h.s, IFNULL(j.q, 0), IFNULL(j.s, 0) FROM "
        "(SELECT WareID w, StockID k, ClientID c, SUM(Quantity) q, SUM(SumTo) s FROM %1 GROUP BY 1, 2, 3) h LEFT JOIN "
        "(SELECT WareID w, StockID k, ClientID c, SUM(Quantity) q, SUM(SumTo) s FROM SRV_StockMove WHERE StockKind = %2 "
        "GROUP BY 1, 2, 3) j ON j.w = h.w AND j.k = h.k AND j.c = h.c")
                                   .arg(heldTable)
                                   .arg(stockKind));
    while (s.step()) {
        EXPECT_NEAR(s.real(3), s.real(5), 1e-6) << heldTable.toStdString() << " quantity of " << s.text(0).toStdString();
        EXPECT_DOUBLE_EQ(cents(s.real(4)), cents(s.real(6))) << heldTable.toStdString() << " value of " << s.text(0).toStdString();
    }
}

// Double entry: Σ sign × amount of each bill's journal rows is 0 (assets and expenses +, the
// other classes -), and no row holds a number that is none.
inline void expectBillsBalance(store::Db& db)
{
    store::Stmt b(db.handle(), QStringLiteral(
        "SELECT BillID, SUM(CASE WHEN substr(AccountID, 1, 5) IN ('00001', '00004', '00006') THEN SumTo ELSE -SumTo END), "
        "SUM(SumTo IS NULL OR typeof(SumTo) NOT IN ('real', 'integer')) FROM AAAAAAN GROUP BY BillID"));
    while (b.step()) {
        EXPECT_DOUBLE_EQ(cents(b.real(1)), 0.0) << "bill " << b.integer(0) << " does not balance";
        EXPECT_EQ(b.integer(2), 0) << "bill " << b.integer(0) << " has a journal row without an amount";
    }
}

// Every journal row names a leaf of the chart: an account that exists, is not deleted and has no
// sub-accounts.
inline void expectLeafAccounts(store::Db& db)
{
    store::Stmt s(db.handle(), QStringLiteral(
        "SELECT DISTINCT n.AccountID FROM AAAAAAN n LEFT JOIN AAAAAAC a ON a.SelfID = n.AccountID "
        "WHERE a.SelfID IS NULL OR IFNULL(a.NodeSum, 0) <> 0 OR IFNULL(a.deleted, 0) <> 0"));
    while (s.step())
        ADD_FAILURE() << "journal rows on " << s.text(0).toStdString() << ", which is no leaf of the chart";
}

// Everything a post may change, for comparing before and after a refusal: stock, held stock,
// account and partner balances, the journal, cards and their logs, and the row counts.
inline QString booksSnapshot(store::Db& db)
{
    QStringList parts{postedFigures(db, QStringLiteral("AAAAAED")), balanceFigures(db, QStringLiteral("AAAAAEK"))};
    for (const char* sql : {"SELECT COUNT(*) || '/' || IFNULL(ROUND(SUM(SumTo), 2), 0) FROM AAAAAAN", "SELECT COUNT(*) FROM AAAAABG",
                            "SELECT COUNT(*) FROM AAAAAEY", "SELECT COUNT(*) FROM AAAAADD", "SELECT COUNT(*) FROM AAAACDH",
                            "SELECT COUNT(*) FROM AAAAABV", "SELECT COUNT(*) FROM AAAAAAR",
                            "SELECT IFNULL(group_concat(CardID || '=' || ROUND(IFNULL(BalanceMoney, 0), 2), ';'), '') FROM AAAAACW"})
        parts << store::scalar(db.handle(), QString::fromLatin1(sql)).toString();
    return parts.join(u'|');
}

// Every table's rows, each table as one digest, for comparing before and after a refusal; the
// counters of IDs handed out (sqlite_sequence) only `withIdCounters`: a call that reserves IDs
// and stores nothing leaves them raised.
inline QMap<QString, QByteArray> everyTable(store::Db& db, bool withIdCounters = false)
{
    QStringList tables;
    {
        store::Stmt q(db.handle(), QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND (? OR name <> 'sqlite_sequence') "
                                                  "ORDER BY name"));
        q.bind(1, withIdCounters ? 1 : 0);
        while (q.step())
            tables << q.text(0);
    }
    QMap<QString, QByteArray> out;
    for (const QString& t : tables) {
        QCryptographicHash hash(QCryptographicHash::Sha1);
        store::Stmt rows(db.handle(), QStringLiteral("SELECT * FROM \"%1\"").arg(t));
        while (rows.step()) {
            for (int i = 0; i < sqlite3_column_count(rows.handle()); ++i)
                hash.addData(rows.value(i).toString().toUtf8() + '\x1f');
            hash.addData("\x1e");
        }
        out.insert(t, hash.result());
    }
    return out;
}

// The tables whose rows differ between two snapshots of everyTable().
inline QStringList changedTables(const QMap<QString, QByteArray>& before, const QMap<QString, QByteArray>& after)
{
    QStringList changed;
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        if (before.value(it.key()) != it.value())
            changed << it.key();
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        if (!after.contains(it.key()))
            changed << it.key();
    return changed;
}

// Every cache equals the journal it is kept from, and every posted bill balances.
inline void expectInvariants(store::Db& db)
{
    // Stock: the lots of each goods and warehouse hold exactly the sum of the stock journal.
    store::Stmt s(db.handle(), QStringLiteral(
        "SELECT l.WareID, l.StockID, l.q, l.s, IFNULL(m.q, 0), IFNULL(m.s, 0) FROM "
        "(SELECT WareID, StockID, SUM(Quantity) q, SUM(SumTo) s FROM AAAAAEY GROUP BY WareID, StockID) l "
        "LEFT JOIN (SELECT WareID, StockID, SUM(Quantity) q, SUM(SumTo) s FROM SRV_StockMove GROUP BY WareID, StockID) m "
        "ON m.WareID = l.WareID AND m.StockID = l.StockID"));
    while (s.step()) {
        EXPECT_NEAR(s.real(2), s.real(4), 1e-6) << "stock quantity of " << s.text(0).toStdString();
        EXPECT_DOUBLE_EQ(cents(s.real(3)), cents(s.real(5))) << "stock value of " << s.text(0).toStdString();
    }
    expectBillsBalance(db);
    // Account caches: balance = opening + journal.
    store::Stmt a(db.handle(), QStringLiteral(
        "SELECT c.SelfID, IFNULL(c.SumTo, 0) - IFNULL(c.SumTo00, 0), j.s FROM AAAAAAC c "
        "JOIN (SELECT AccountID, SUM(SumTo) s FROM AAAAAAN GROUP BY AccountID) j ON j.AccountID = c.SelfID"));
    while (a.step())
        EXPECT_DOUBLE_EQ(cents(a.real(1)), cents(a.real(2))) << "account " << a.text(0).toStdString();
    // Partners: the receivable and payable caches per company and in total follow their journal rows.
    for (const auto& [column, account] : {std::pair{"ReceiveSumTo", "0000100005"}, std::pair{"PayableSumTo", "0000200001"}}) {
        store::Stmt p(db.handle(), QStringLiteral(
            "SELECT y.SelfID, IFNULL(y.%1, 0) - IFNULL(y.Init%1, 0), IFNULL((SELECT SUM(w.%1) FROM AAAAABW w WHERE w.ClientID = y.SelfID), 0), "
            "IFNULL((SELECT SUM(SumTo) FROM AAAAAAN n WHERE n.AccountID = '%2' AND n.ClientID = y.SelfID), 0) FROM AAAAABY y")
                                    .arg(QLatin1String(column), QLatin1String(account)));
        while (p.step()) {
            EXPECT_DOUBLE_EQ(cents(p.real(1)), cents(p.real(3))) << column << " of " << p.text(0).toStdString();
            EXPECT_DOUBLE_EQ(cents(p.real(2)), cents(p.real(3))) << column << " per company of " << p.text(0).toStdString();
        }
    }
}

} // namespace posttest
