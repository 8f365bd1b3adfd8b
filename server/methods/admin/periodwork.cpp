// Period work on the books: month closes and their undo, the year close (carrying the year into
// the openings, or keeping the bills as a multi-year set), the system rebuild and the
// recalculation of the caches from the journals. Each write runs in one transaction (Tx::Write),
// so a refusal or a killed process leaves the account set as it was.
#include "server/methods/MasterDataCommon.h"
#include "server/posting/Ledger.h"
#include "server/posting/Posting.h"

#include "server/core/Method.h"
#include "server/schema/Schema.h"
#include "server/store/Db.h"

#include <QDate>
#include <QStringList>
#include <sqlite3.h>

namespace server::periodwork {

namespace {

constexpr int kMonthCloseRight = 524;
constexpr int kYearCloseRight = 525;
constexpr int kRecalcRight = 577;

using md::runQuiet;

void requirePeriodCaller(Call& c, int count, int right)
{
    if (c.count() < count)
        throw MethodError("malformed arguments: user, company, ..., result expected");
    c.requireOwnUser(0);
    if (right == 0) {
        if (!c.isAdmin())
            throw MethodError("refused: the system administrator only");
        return;
    }
    md::requireClientRight(c, right, 1);
}

int paramInt(sqlite3* h, const char* name, int fallback)
{
    bool ok = false;
    const int v = bills::param(h, QLatin1String(name)).trimmed().toInt(&ok);
    return ok ? v : fallback;
}

bool setParam(sqlite3* h, const QString& name, const QString& value)
{
    if (!runQuiet(h, QStringLiteral("UPDATE AAAAAFH SET SubValue = ? WHERE SubName = ?"), {value, name}))
        return false;
    if (sqlite3_changes(h) > 0)
        return true;
    return runQuiet(h, QStringLiteral("INSERT INTO AAAAAFH(SubName, SubValue) VALUES(?, ?)"), {name, value});
}

bool anyRow(sqlite3* h, const QString& sql, const QVariantList& binds = {})
{
    return store::scalar(h, sql, binds).isValid();
}

QDate isoDate(const QString& text)
{
    return QDate::fromString(text.trimmed().left(10), Qt::ISODate);
}

// The last month-close end date of the current year, else the start of the books.
QString lastCloseOrStart(sqlite3* h)
{
    const QVariant end = store::scalar(h, QStringLiteral("SELECT EndDate FROM SRV_MonthClose ORDER BY Period DESC LIMIT 1"));
    if (end.isValid() && !end.toString().isEmpty())
        return end.toString().left(10);
    return bills::param(h, QStringLiteral("StartDate")).left(10);
}

// (1070) user, company, var date, var result.
void monthBeginDate(Call& c)
{
    requirePeriodCaller(c, 4, kMonthCloseRight);
    c.set(2, lastCloseOrStart(c.handle()));
    c.setResult(0);
}

// (1034) user, company, month name, end date, first day of the next month, var result. The
// mark only: each account's balance at the end date goes to its month column, no balance moves.
void monthClose(Call& c)
{
    requirePeriodCaller(c, 6, kMonthCloseRight);
    sqlite3* h = c.handle();
    const QString name = c.text(2).trimmed();
    const QDate end = isoDate(c.text(3)), next = isoDate(c.text(4));
    if (name.isEmpty() || name.size() > 50 || !end.isValid() || !next.isValid() || next <= end)
        throw MethodError("malformed arguments: a month name, an end date and the next day YYYY-MM-DD expected");
    if (!bills::booksOpen(h))
        return c.setResult(-11);
    const int period = paramInt(h, "PERIOD", 1);
    if (period > 12)
        return c.setResult(-21);
    const QString endText = end.toString(Qt::ISODate);
    if (endText < lastCloseOrStart(h) && period > 1)
        return c.setResult(-23);
    if (anyRow(h, QStringLiteral("SELECT 1 FROM AAAAABG WHERE Draft = 2 AND substr(Date, 1, 10) > ? LIMIT 1"), {endText}))
        return c.setResult(-23);
    // A till sale of the month not yet settled into a sales bill would stay out of stock for good:
    // its settlement is dated in the month and the closed month takes no posting.
    if (anyRow(h, QStringLiteral("SELECT 1 FROM AAAAABK WHERE Draft = 3 AND StageID IS NULL AND IFNULL(BakBillID, 0) = 0 "
                                 "AND BillType IN (117, 118) AND substr(Date, 1, 10) <= ? LIMIT 1"),
               {endText}))
        return c.setResult(-24);
    const QString column = QStringLiteral("SumTo%1").arg(period, 2, 10, QLatin1Char('0'));
    const bool ok =
        runQuiet(h, QStringLiteral("INSERT INTO SRV_MonthClose(FiscalYear, Period, MonthName, EndDate, NextStart, CompanyID, UserID) "
                                   "VALUES(?, ?, ?, ?, ?, ?, ?)"),
                 {paramInt(h, "FiscalYear", end.year()), period, name, endText, next.toString(Qt::ISODate), c.text(1), c.text(0)})
        && runQuiet(h, QStringLiteral("UPDATE AAAAAAA SET %1 = ROUND(IFNULL(SumTo00, 0) + IFNULL((SELECT SUM(n.SumTo) FROM AAAAAAN n "
                                      "WHERE n.AccountID = AAAAAAA.AccountID AND n.CompanyID = AAAAAAA.CompanyID "
                                      "AND substr(n.Date, 1, 10) <= ?), 0), ?)")
                           .arg(column),
                    {endText, bills::Decimals::read(h).sum})
        && setParam(h, QStringLiteral("PERIOD"), QString::number(period + 1));
    c.setResult(ok ? 0 : -20);
}

// (SrvMonthCloseDrafts) user, company, end date, var drafts, var result: the drafts a close to
// the end date would leave unpostable for good, dated up to it, one line each of bill type, number
// and date separated by tabs, oldest first, at most `kListed` of them; the result is how many there
// are in all.
void monthCloseDrafts(Call& c)
{
    constexpr int kListed = 20;
    requirePeriodCaller(c, 5, kMonthCloseRight);
    const QDate end = isoDate(c.text(2));
    if (!end.isValid())
        throw MethodError("malformed arguments: an end date YYYY-MM-DD expected");
    sqlite3* h = c.handle();
    const QString endText = end.toString(Qt::ISODate);
    const QString where = QStringLiteral("FROM AAAAABG WHERE Draft = 1 AND StageID IS NULL AND substr(Date, 1, 10) <= ?");
    const int count = store::scalar(h, QStringLiteral("SELECT COUNT(*) ") + where, {endText}).toInt();
    store::Stmt q(h, QStringLiteral("SELECT BillType, IFNULL(Number, ''), substr(Date, 1, 10) ") + where
                         + QStringLiteral(" ORDER BY Date, BillID LIMIT %1").arg(kListed));
    q.bind(1, endText);
    QStringList lines;
    while (q.step())
        lines << QStringLiteral("%1\t%2\t%3").arg(q.integer(0)).arg(q.text(1), q.text(2));
    c.set(3, lines.join(u'\n'));
    c.setResult(count);
}

// (1266) user, company, var result: 1 when the latest mark went, 0 when there was none.
void undoMonthClose(Call& c)
{
    requirePeriodCaller(c, 3, kMonthCloseRight);
    sqlite3* h = c.handle();
    const QVariant latest = store::scalar(h, QStringLiteral("SELECT Period FROM SRV_MonthClose ORDER BY Period DESC LIMIT 1"));
    if (!bills::booksOpen(h) || !latest.isValid())
        return c.setResult(0);
    const int period = latest.toInt();
    const bool ok = runQuiet(h, QStringLiteral("DELETE FROM SRV_MonthClose WHERE Period = ?"), {period})
                    && runQuiet(h, QStringLiteral("UPDATE AAAAAAA SET SumTo%1 = 0").arg(period, 2, 10, QLatin1Char('0')))
                    && setParam(h, QStringLiteral("PERIOD"), QString::number(period));
    c.setResult(ok ? 1 : -20);
}

// -139 when any goods is costed other than by weighted average.
bool allWeightedAverage(sqlite3* h)
{
    return !anyRow(h, QStringLiteral("SELECT 1 FROM AAAAAFT WHERE NodeSum = 0 AND IFNULL(deleted, 0) = 0 "
                                     "AND IFNULL(CostingMode, 0) <> 0 LIMIT 1"));
}

// The caches rebuilt from their journals: each own-stock lot from its stock-journal rows, each
// account from its opening and its journal rows, each partner from its opening (held for
// `company`, as opening the books placed it) and its receivable, payable and advance rows. No
// cost is replayed from the bills: the journals hold the values the posts wrote.
bool recalculateCaches(sqlite3* h, const QString& company)
{
    const bills::Decimals d = bills::Decimals::read(h);
    bills::Ledger ledger(h, d);
    const QString q = QString::number(d.qty + 2), s = QString::number(d.sum), p = QString::number(d.price + 2);
    bool ok = runQuiet(h, QStringLiteral("UPDATE AAAAAEY SET Quantity = ROUND(IFNULL((SELECT SUM(m.Quantity) FROM SRV_StockMove m "
                                         "WHERE m.LotID = AAAAAEY.IndexID AND m.StockKind = 0), 0), %1), "
                                         "SumTo = ROUND(IFNULL((SELECT SUM(m.SumTo) FROM SRV_StockMove m "
                                         "WHERE m.LotID = AAAAAEY.IndexID AND m.StockKind = 0), 0), %2)")
                                      .arg(q, s))
              && runQuiet(h, QStringLiteral("UPDATE AAAAAEY SET Price = ROUND(SumTo / Quantity, %1) WHERE ABS(Quantity) > 1e-9").arg(p))
              && runQuiet(h, QStringLiteral("UPDATE AAAAAAC SET SumTo = ROUND(IFNULL(SumTo00, 0) + IFNULL((SELECT SUM(n.SumTo) "
                                            "FROM AAAAAAN n WHERE n.AccountID = AAAAAAC.SelfID), 0), %1)")
                                 .arg(s))
              && runQuiet(h, QStringLiteral("INSERT INTO AAAAAAA(CompanyID, AccountID, SumTo) SELECT DISTINCT n.CompanyID, n.AccountID, 0 "
                                            "FROM AAAAAAN n WHERE NOT EXISTS (SELECT 1 FROM AAAAAAA a WHERE a.CompanyID = n.CompanyID "
                                            "AND a.AccountID = n.AccountID)"))
              && runQuiet(h, QStringLiteral("UPDATE AAAAAAA SET SumTo = ROUND(IFNULL(SumTo00, 0) + IFNULL((SELECT SUM(n.SumTo) "
                                            "FROM AAAAAAN n WHERE n.AccountID = AAAAAAA.AccountID AND n.CompanyID = AAAAAAA.CompanyID), 0), %1)")
                                 .arg(s));
    for (const char* col : {"ReceiveSumTo", "PayableSumTo", "PreReceiveSumTo", "PrePayableSumTo"}) {
        if (!ok)
            break;
        const QString column = QLatin1String(col);
        QString account;
        for (const QString& a : {ledger.receive(), ledger.payable(), bills::systemAccount(h, QStringLiteral("ACCOUNT_PREPARE_RECEIVE_ID")),
                                 bills::systemAccount(h, QStringLiteral("ACCOUNT_PREPARE_PAYOUT_ID"))})
            if (!a.isEmpty() && ledger.partnerColumn(a) == column)
                account = a;
        // The partner's rows of the column's account (none when the set names no such account).
        auto journal = [&account](const char* partner, const char* company) {
            return account.isEmpty() ? QStringLiteral("0")
                                     : QStringLiteral("IFNULL((SELECT SUM(n.SumTo) FROM AAAAAAN n WHERE n.AccountID = ?1 "
                                                      "AND n.ClientID = %1%2), 0)")
                                           .arg(QLatin1String(partner), QLatin1String(company));
        };
        const QVariant bound = account.isEmpty() ? QVariant(QString()) : QVariant(account);
        ok = runQuiet(h, QStringLiteral("UPDATE AAAAABY SET %1 = ROUND(IFNULL(Init%1, 0) + %2, %3)")
                             .arg(column, journal("AAAAABY.SelfID", ""), s),
                      account.isEmpty() ? QVariantList{} : QVariantList{account})
             && runQuiet(h, QStringLiteral("UPDATE AAAAABW SET %1 = ROUND(CASE WHEN CompanyID = ?2 THEN IFNULL((SELECT y.Init%1 "
                                           "FROM AAAAABY y WHERE y.SelfID = AAAAABW.ClientID), 0) ELSE 0 END + %2, %3)")
                                .arg(column, journal("AAAAABW.ClientID", " AND n.CompanyID = AAAAABW.CompanyID"), s),
                         {bound, company}); // ?2 fixes the statement's two slots either way
    }
    return ok;
}

// The rows that hang off a bill of each bill master: its lines, colour/size cells, serials,
// attachments, memo grid, repair-order parts and the settlement links naming it on either side.
// The attachment and memo tables serve every master, so there the bill type must match too.
struct BillLink {
    const char* table;
    const char* column;
    bool typed;
};
const BillLink kTradeBillLinks[] = {
    {"AAAAAAP", "BillID", false},         {"AAAAAAQ", "BillID", false},          {"AAAAAAR", "BillID", false},
    {"AAAAAAS", "BillID", false},         {"AAAAAAT", "BillID", false},          {"AAAAAAU", "BillID", false},
    {"AAAAABB", "BillID", false},         {"AAAAABC", "BillID", false},          {"AAAAABN", "BillID", false},
    {"AAAAABP", "BillID", false},         {"AAAACEX", "BillID", false},          {"AAAACHW", "BillID", false},
    {"AAAAADD", "BillID", false},         {"AAAAADD", "GatheringBillID", false}, {"AAAACDH", "BillID", false},
    {"AAAACDH", "GatheringBillID", false}, {"PartsBillExtra", "BillID", false},  {"SRV_RepairCarMarks", "BillID", false},
    {"AAAABXF", "BillID", false},         {"AAAABXI", "BillID", false},          {"AAAABXM", "BillID", false},
    {"AAAABXQ", "BillID", false},         {"AAAABXU", "BillID", false},          {"AAAABXY", "BillID", false},
    {"AAAABYC", "BillID", false},         {"AAAABYG", "BillID", false},          {"AAAABYK", "BillID", false},
    {"AAAABYO", "BillID", false},         {"AAAABYS", "BillID", false},          {"AAAABYY", "BillID", false},
    {"AAAABYW", "STBillID", false},       {"AAAACIC", "BillID", true},           {"SRV_BillMemoRows", "BillID", true},
};
const BillLink kOrderBillLinks[] = {
    {"AAAAAAX", "BillID", false}, {"AAAAAAY", "BillID", false}, {"AAAAABO", "BillID", false},
    {"AAAACIC", "BillID", true},  {"SRV_BillMemoRows", "BillID", true},
};
const BillLink kRetailBillLinks[] = {
    {"AAAAAAZ", "BillID", false}, {"AAAAABA", "BillID", false}, {"AAAACIC", "BillID", true}, {"SRV_BillMemoRows", "BillID", true},
};

// Deletes the bills of `master` that `where` picks, with every row linked to them, so that no
// line, serial or link is left naming a bill that is gone.
template <std::size_t N>
bool deleteBillsWithLinks(sqlite3* h, const char* master, const BillLink (&links)[N], const QString& where, const QVariantList& binds = {})
{
    bool ok = runQuiet(h, QStringLiteral("DROP TABLE IF EXISTS temp.SRV_GoneBill"))
              && runQuiet(h, QStringLiteral("CREATE TEMP TABLE SRV_GoneBill AS SELECT BillID, BillType FROM %1 WHERE %2")
                                 .arg(QLatin1String(master), where),
                          binds);
    for (const BillLink& l : links) {
        if (!ok)
            break;
        const QString table = QLatin1String(l.table);
        if (md::columnsOf(h, table).isEmpty())
            continue;
        ok = runQuiet(h, l.typed ? QStringLiteral("DELETE FROM %1 WHERE EXISTS (SELECT 1 FROM temp.SRV_GoneBill g WHERE g.BillID = %1.%2 "
                                                  "AND g.BillType = %1.BillType)")
                                       .arg(table, QLatin1String(l.column))
                                 : QStringLiteral("DELETE FROM %1 WHERE %2 IN (SELECT BillID FROM temp.SRV_GoneBill)").arg(table, QLatin1String(l.column)));
    }
    return ok
           && runQuiet(h, QStringLiteral("DELETE FROM %1 WHERE BillID IN (SELECT BillID FROM temp.SRV_GoneBill)").arg(QLatin1String(master)))
           && runQuiet(h, QStringLiteral("DROP TABLE temp.SRV_GoneBill"));
}

// The till bills settled into the trade bills that `where` picks: they go with them. Parked and
// unsettled till bills stay.
QString settledInto(const QString& where)
{
    return QStringLiteral("IFNULL(BakBillID, 0) <> 0 AND BakBillID IN (SELECT BillID FROM AAAAABG WHERE %1)").arg(where);
}

// After a close to a date the month closes left are renumbered from 1 and their month columns
// move down with them, so that the next close and the undo find their periods where they expect.
bool renumberMonthCloses(sqlite3* h, int gone)
{
    if (gone <= 0)
        return true;
    QStringList shifted;
    for (int month = 1; month <= 12; ++month)
        shifted << (month + gone <= 12 ? QStringLiteral("SumTo%1 = SumTo%2").arg(month, 2, 10, QLatin1Char('0')).arg(month + gone, 2, 10, QLatin1Char('0'))
                                       : QStringLiteral("SumTo%1 = 0").arg(month, 2, 10, QLatin1Char('0')));
    // Two steps through negative numbers keep the unique (year, period) index satisfied row by row.
    return runQuiet(h, QStringLiteral("UPDATE SRV_MonthClose SET Period = -(Period - ?)"), {gone})
           && runQuiet(h, QStringLiteral("UPDATE SRV_MonthClose SET Period = -Period"))
           && runQuiet(h, QStringLiteral("UPDATE AAAAAAA SET %1").arg(shifted.join(QStringLiteral(", "))))
           && setParam(h, QStringLiteral("PERIOD"), QString::number(paramInt(h, "PERIOD", 1 + gone) - gone));
}

// Everything dated before `date` moves into the openings: each own-stock lot's journal before it
// becomes its opening row and one opening journal row on that day, the account and partner
// journal rows before it go into the opening balances, and the bills before it are deleted.
// Opening + journal stays what it was, so no cache moves.
bool carryToDate(sqlite3* h, const QString& date, bool drafts)
{
    const bills::Decimals d = bills::Decimals::read(h);
    bills::Ledger ledger(h, d);
    const QString s = QString::number(d.sum);
    const QString before = QStringLiteral("substr(Date, 1, 10) < ?1");
    const QString billsBefore = QStringLiteral("%1 AND Draft IN %2").arg(before, drafts ? QStringLiteral("(1, 2, 3)") : QStringLiteral("(2, 3)"));
    bool ok = runQuiet(h, QStringLiteral("DROP TABLE IF EXISTS temp.SRV_CarriedLot"))
              && runQuiet(h, QStringLiteral("CREATE TEMP TABLE SRV_CarriedLot AS SELECT LotID, SUM(Quantity) q, SUM(SumTo) s FROM "
                                            "SRV_StockMove WHERE StockKind = 0 AND %1 GROUP BY LotID")
                                 .arg(before),
                          {date})
              && runQuiet(h, QStringLiteral("DELETE FROM AAAAAFB"))
              && runQuiet(h, QStringLiteral("INSERT INTO AAAAAFB(IndexID, WareID, StockID, WareOrder, CompanyID, PositionID, BlockNumber, "
                                            "ProduceDate, OverdueDate, Quantity, SumTo, Price) SELECT l.IndexID, l.WareID, l.StockID, "
                                            "l.WareOrder, l.CompanyID, l.PositionID, l.BlockNumber, l.ProduceDate, l.OverdueDate, c.q, "
                                            "ROUND(c.s, %1), CASE WHEN c.q <> 0 THEN c.s / c.q ELSE 0 END FROM AAAAAEY l "
                                            "JOIN temp.SRV_CarriedLot c ON c.LotID = l.IndexID WHERE c.q <> 0 OR c.s <> 0")
                                 .arg(s))
              && runQuiet(h, QStringLiteral("DELETE FROM SRV_StockMove WHERE StockKind = 0 AND %1").arg(before), {date})
              && runQuiet(h, QStringLiteral("INSERT INTO SRV_StockMove(BillID, BillDetailID, BillType, Date, CompanyID, StockID, PositionID, "
                                            "StockKind, WareID, LotID, Quantity, SumTo) SELECT 0, 0, 0, ?1, l.CompanyID, l.StockID, "
                                            "l.PositionID, 0, l.WareID, l.IndexID, c.q, c.s FROM AAAAAEY l JOIN temp.SRV_CarriedLot c "
                                            "ON c.LotID = l.IndexID"),
                          {date})
              && runQuiet(h, QStringLiteral("DROP TABLE temp.SRV_CarriedLot"))
              && runQuiet(h, QStringLiteral("UPDATE AAAAAAC SET SumTo00 = ROUND(IFNULL(SumTo00, 0) + IFNULL((SELECT SUM(n.SumTo) FROM AAAAAAN n "
                                            "WHERE n.AccountID = AAAAAAC.SelfID AND substr(n.Date, 1, 10) < ?1), 0), %1)")
                                 .arg(s),
                          {date})
              && runQuiet(h, QStringLiteral("UPDATE AAAAAAA SET SumTo00 = ROUND(IFNULL(SumTo00, 0) + IFNULL((SELECT SUM(n.SumTo) FROM AAAAAAN n "
                                            "WHERE n.AccountID = AAAAAAA.AccountID AND n.CompanyID = AAAAAAA.CompanyID "
                                            "AND substr(n.Date, 1, 10) < ?1), 0), %1)")
                                 .arg(s),
                          {date});
    for (const QString& account : {ledger.receive(), ledger.payable(), bills::systemAccount(h, QStringLiteral("ACCOUNT_PREPARE_RECEIVE_ID")),
                                   bills::systemAccount(h, QStringLiteral("ACCOUNT_PREPARE_PAYOUT_ID"))}) {
        const QString column = account.isEmpty() ? QString() : ledger.partnerColumn(account);
        if (column.isEmpty())
            continue;
        ok = ok && runQuiet(h, QStringLiteral("UPDATE AAAAABY SET Init%1 = ROUND(IFNULL(Init%1, 0) + IFNULL((SELECT SUM(n.SumTo) FROM AAAAAAN n "
                                              "WHERE n.AccountID = ?2 AND n.ClientID = AAAAABY.SelfID AND substr(n.Date, 1, 10) < ?1), 0), %2)")
                                   .arg(column, s),
                            {date, account});
    }
    const int closesGone = store::scalar(h, QStringLiteral("SELECT COUNT(*) FROM SRV_MonthClose WHERE EndDate < ?"), {date}).toInt();
    return ok && runQuiet(h, QStringLiteral("DELETE FROM AAAAAAN WHERE %1").arg(before), {date})
           && deleteBillsWithLinks(h, "AAAAABK", kRetailBillLinks, settledInto(billsBefore), {date})
           && deleteBillsWithLinks(h, "AAAAABG", kTradeBillLinks, billsBefore, {date})
           && runQuiet(h, QStringLiteral("DELETE FROM SRV_MonthClose WHERE EndDate < ?"), {date}) && renumberMonthCloses(h, closesGone)
           && setParam(h, QStringLiteral("StartDate"), date);
}

// (1330) user, company, clear-drafts flag, 1, date ("" for the recalculation), var result.
void closeToDate(Call& c)
{
    requirePeriodCaller(c, 6, c.text(4).trimmed().isEmpty() ? kRecalcRight : kYearCloseRight);
    sqlite3* h = c.handle();
    if (!bills::booksOpen(h))
        return c.setResult(-11);
    if (!allWeightedAverage(h))
        return c.setResult(-139);
    const QString dateText = c.text(4).trimmed();
    if (dateText.isEmpty())
        return c.setResult(recalculateCaches(h, c.text(1)) ? 0 : -1);
    const QDate date = isoDate(dateText);
    if (!date.isValid())
        throw MethodError("malformed arguments: a date YYYY-MM-DD expected");
    c.setResult(carryToDate(h, date.toString(Qt::ISODate), c.integer(2) == 1) ? 0 : -1);
}

// (3078) user, company, var result: the month-end statements read the account balances, which
// are rebuilt here (with the other caches) from the journals; the super user's tool.
void recalcMonthReports(Call& c)
{
    requirePeriodCaller(c, 3, 0);
    c.setResult(recalculateCaches(c.handle(), c.text(1)) ? 0 : -1);
}

// Live stock -> opening tables, each kind with its colour/size cells; the opening row keeps the
// lot's key so that the cells follow it.
struct CarryTables {
    const char* live;
    const char* opening;
    const char* liveCells;
    const char* openingCells;
    // An opening column that also takes the live value (SumTo): the consignment openings keep
    // the goods' cost there, which opening the books carries back into the live value.
    const char* valueTo = nullptr;
};
const CarryTables kCarryTables[] = {
    {"AAAAAEY", "AAAAAFB", "AAAAAFA", "AAAAAFC"}, {"AAAAAED", "AAAAAEF", "AAAAAEE", "AAAAAEG"},
    {"AAAAAEK", "AAAAAEM", "AAAAAEL", "AAAAAEN", "CostSumTo"}, {"AAAAAEQ", "AAAAAEU", "AAAAAET", "AAAAAEV"},
    {"AAAAAEW", "AAAAAEX", nullptr, nullptr},    {"AAAACDT", "AAAACDU", nullptr, nullptr},
    {"AAAACDV", "AAAACDW", nullptr, nullptr},
};

bool carryStock(sqlite3* h, const CarryTables& t)
{
    const QString live = QLatin1String(t.live), opening = QLatin1String(t.opening);
    const QStringList liveCols = md::columnsOf(h, live);
    QStringList common{QStringLiteral("\"IndexID\"")};
    for (const QString& col : md::columnsOf(h, opening))
        if (col != QLatin1String("IndexID") && liveCols.contains(col))
            common << QLatin1Char('"') + col + QLatin1Char('"');
    QStringList into = common, picked = common;
    if (t.valueTo && liveCols.contains(QStringLiteral("SumTo"))) {
        into << QStringLiteral("\"%1\"").arg(QLatin1String(t.valueTo));
        picked << QStringLiteral("\"SumTo\"");
    }
    const QString held = liveCols.contains(QStringLiteral("SumTo")) ? QStringLiteral(" WHERE Quantity <> 0 OR SumTo <> 0")
                         : liveCols.contains(QStringLiteral("Quantity")) ? QStringLiteral(" WHERE Quantity <> 0")
                                                                         : QString();
    if (!runQuiet(h, QStringLiteral("DELETE FROM %1").arg(opening))
        || !runQuiet(h, QStringLiteral("INSERT INTO %1(%2) SELECT %3 FROM %4%5")
                            .arg(opening, into.join(u','), picked.join(u','), live, held)))
        return false;
    if (!t.liveCells)
        return true;
    const QString cells = QLatin1String(t.openingCells);
    return runQuiet(h, QStringLiteral("DELETE FROM %1").arg(cells))
           && runQuiet(h, QStringLiteral("INSERT INTO %1(IndexID, ColorID, SizeID, Quantity) SELECT IndexID, ColorID, SizeID, Quantity "
                                         "FROM %2 WHERE IndexID IN (SELECT IndexID FROM %3)")
                              .arg(cells, QLatin1String(t.liveCells), opening));
}

bool balanceSheetAccount(const QString& id)
{
    const QString root = id.left(5);
    return root == QLatin1String("00001") || root == QLatin1String("00002") || root == QLatin1String("00005");
}

// The year's profit account: the account of the profit role (利润), when it is a leaf of the
// chart; empty when the chart has none, and the close is refused.
QString profitAccount(sqlite3* h)
{
    const QString profit = bills::systemAccount(h, QStringLiteral("ACCOUNT_GAIN_MARGIN_ID"));
    return !profit.isEmpty() && bills::leafExists(h, QStringLiteral("AAAAAAC"), profit) ? profit : QString();
}

// The income and expense leaves, as closing rows that bring each to 0 against the profit account
// (one per company and account, then one per company for the profit).
std::vector<bills::Ledger::Row> closingRows(sqlite3* h, const QString& profit, const QString& date)
{
    std::vector<bills::Ledger::Row> rows;
    QHash<QString, double> profitOf;
    store::Stmt q(h, QStringLiteral("SELECT CompanyID, AccountID, SumTo FROM AAAAAAA WHERE ABS(IFNULL(SumTo, 0)) > 1e-9 "
                                    "ORDER BY CompanyID, AccountID"));
    while (q.step()) {
        const QString company = q.text(0), account = q.text(1);
        if (balanceSheetAccount(account))
            continue;
        const double balance = q.real(2);
        bills::Ledger::Row r;
        r.date = date;
        r.company = company;
        r.account = account;
        r.sumTo = -balance;
        rows.push_back(r);
        // Debit-natural accounts lower the profit, credit-natural ones raise it.
        profitOf[company] += -bills::Ledger::sign(account) * balance;
    }
    for (auto it = profitOf.cbegin(); it != profitOf.cend(); ++it) {
        bills::Ledger::Row r;
        r.date = date;
        r.company = it.key();
        r.account = profit;
        r.sumTo = it.value();
        rows.push_back(r);
    }
    return rows;
}

bool beginNewYear(sqlite3* h, int year)
{
    return runQuiet(h, QStringLiteral("DELETE FROM SRV_MonthClose"))
           && runQuiet(h, QStringLiteral("UPDATE AAAAAAA SET SumTo01 = 0, SumTo02 = 0, SumTo03 = 0, SumTo04 = 0, SumTo05 = 0, "
                                         "SumTo06 = 0, SumTo07 = 0, SumTo08 = 0, SumTo09 = 0, SumTo10 = 0, SumTo11 = 0, SumTo12 = 0"))
           && setParam(h, QStringLiteral("FiscalYear"), QString::number(year + 1))
           && setParam(h, QStringLiteral("StartDate"), QDate(year + 1, 1, 1).toString(Qt::ISODate))
           && setParam(h, QStringLiteral("PERIOD"), QStringLiteral("1"));
}

// Drafts (flag), completed orders (flag) and every posted bill with its lines, serial rows and
// stock and account journal rows.
bool deleteYearBills(sqlite3* h, bool drafts)
{
    const QString bills = drafts ? QStringLiteral("Draft IN (1, 2, 3)") : QStringLiteral("Draft IN (2, 3)");
    bool ok = deleteBillsWithLinks(h, "AAAAABK", kRetailBillLinks, settledInto(bills))
              && deleteBillsWithLinks(h, "AAAAABG", kTradeBillLinks, bills) && runQuiet(h, QStringLiteral("DELETE FROM AAAAAAN"))
              && runQuiet(h, QStringLiteral("DELETE FROM SRV_StockMove"));
    if (ok && drafts)
        ok = deleteBillsWithLinks(h, "AAAAABJ", kOrderBillLinks, QStringLiteral("IFNULL(OrderOver, 0) <> 0"));
    return ok;
}

// What both year closes start with: the income and expense accounts closed into the profit at
// the year end. 0 with the closed year, else the result code.
int closeIncomeIntoProfit(sqlite3* h, int* year)
{
    if (!bills::booksOpen(h))
        return -11;
    *year = paramInt(h, "FiscalYear", 0);
    if (*year < 1900)
        return -1;
    const QString profit = profitAccount(h);
    if (profit.isEmpty())
        return -134;
    bills::Ledger ledger(h, bills::Decimals::read(h));
    QString err;
    return ledger.writeAll(closingRows(h, profit, QDate(*year, 12, 31).toString(Qt::ISODate)), &err) ? 0 : -1;
}

// A refused close: the result code, and what a missing profit account means.
void refuseClose(Call& c, int code)
{
    if (code == -134)
        c.setMessage(QStringLiteral("会计科目中没有利润科目（ACCOUNT_GAIN_MARGIN_ID），不能年结存！"));
    c.setResult(code);
}

// (1215) user, company, clear-drafts flag, 1, var result. The year's end figures become the
// next year's openings, the income and expense accounts close into the profit, the year's bills go.
void yearCloseCarryForward(Call& c)
{
    requirePeriodCaller(c, 5, kYearCloseRight);
    sqlite3* h = c.handle();
    int year = 0;
    if (const int refused = closeIncomeIntoProfit(h, &year))
        return refuseClose(c, refused);
    bool ok = true;
    for (const CarryTables& t : kCarryTables)
        ok = ok && carryStock(h, t);
    const QString start = QDate(year + 1, 1, 1).toString(Qt::ISODate);
    ok = ok && deleteYearBills(h, c.integer(2) == 1)
         && runQuiet(h, QStringLiteral("INSERT INTO SRV_StockMove(BillID, BillDetailID, BillType, Date, CompanyID, StockID, PositionID, "
                                       "StockKind, WareID, LotID, Quantity, SumTo) SELECT 0, 0, 0, ?, CompanyID, StockID, PositionID, 0, "
                                       "WareID, IndexID, Quantity, SumTo FROM AAAAAEY"),
                     {start})
         && runQuiet(h, QStringLiteral("UPDATE AAAAAAC SET SumTo00 = IFNULL(SumTo, 0)"))
         && runQuiet(h, QStringLiteral("UPDATE AAAAAAA SET SumTo00 = IFNULL(SumTo, 0)"))
         && runQuiet(h, QStringLiteral("UPDATE AAAAABY SET InitReceiveSumTo = IFNULL(ReceiveSumTo, 0), InitPayableSumTo = "
                                       "IFNULL(PayableSumTo, 0), InitPreReceiveSumTo = IFNULL(PreReceiveSumTo, 0), "
                                       "InitPrePayableSumTo = IFNULL(PrePayableSumTo, 0)"))
         && beginNewYear(h, year);
    c.setResult(ok ? 0 : -1);
}

// (1248) user, company, var result: the bills stay; one balanced closing bill at the year end
// brings every income and expense account to 0 against the profit.
void yearCloseMultiYear(Call& c)
{
    requirePeriodCaller(c, 3, kYearCloseRight);
    sqlite3* h = c.handle();
    int year = 0;
    if (const int refused = closeIncomeIntoProfit(h, &year))
        return refuseClose(c, refused);
    c.setResult(beginNewYear(h, year) ? 0 : -1);
}

QStringList tablesOfSet(sqlite3* h)
{
    QStringList tables;
    store::Stmt q(h, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY name"));
    while (q.step())
        tables << q.text(0);
    return tables;
}

// The master records deleted by hand that nothing names any more: a deleted record keeps its row
// so that old bills still find it, and once the bills are gone the row can go as well.
bool purgeDeletedRecords(sqlite3* h)
{
    const QStringList tables = tablesOfSet(h);
    for (const QString& master : schema::masterTables()) {
        if (!md::columnsOf(h, master).contains(QStringLiteral("deleted"), Qt::CaseInsensitive))
            continue;
        QStringList unused{QStringLiteral("IFNULL(deleted, 0) <> 0 AND SelfID <> '00000'")};
        const QStringList refs = schema::referenceColumns(master);
        for (const QString& t : tables) {
            // The operators' own keys and the record rights are no uses of a record.
            if (t.compare(master, Qt::CaseInsensitive) == 0 || t == QLatin1String("AAAAACV") || t == QLatin1String("AAAAAAM"))
                continue;
            const QStringList cols = md::columnsOf(h, t);
            for (const QString& col : refs)
                if (cols.contains(col, Qt::CaseInsensitive))
                    unused << QStringLiteral("NOT EXISTS (SELECT 1 FROM \"%1\" r WHERE r.\"%2\" = %3.SelfID)").arg(t, col, master);
        }
        if (!runQuiet(h, QStringLiteral("DELETE FROM %1 WHERE %2").arg(master, unused.join(QStringLiteral(" AND ")))))
            return false;
    }
    return true;
}

// Every member card with what hangs off it (its log, spending, own free counts and extra free
// uses); the rows kept, such as cars and drafts, no longer name a card.
bool clearMemberCards(sqlite3* h)
{
    for (const char* sql : {"DELETE FROM AAAAABV", "DELETE FROM AAAAACQ", "DELETE FROM AAAACFG", "DELETE FROM AAAACDG", "DELETE FROM AAAAACW"})
        if (!runQuiet(h, QString::fromLatin1(sql)))
            return false;
    for (const QString& t : tablesOfSet(h))
        if (md::columnsOf(h, t).contains(QStringLiteral("VipCardID"), Qt::CaseInsensitive)
            && !runQuiet(h, QStringLiteral("UPDATE \"%1\" SET VipCardID = 0 WHERE IFNULL(VipCardID, 0) <> 0").arg(t)))
            return false;
    return true;
}

// (1213) user, company, six flags 1/-1 (openings, drafts, deleted master data, orders, member
// cards, price tracking), var result. Every bill with its rows, journal row and stock cache goes
// and the set returns to its opening period with the openings kept unless flag 1 clears them.
void systemRebuild(Call& c)
{
    requirePeriodCaller(c, 9, 0);
    sqlite3* h = c.handle();
    auto flag = [&c](int i) { return c.integer(1 + i) == 1; };
    const QString bills = flag(2) ? QStringLiteral("1 = 1") : QStringLiteral("Draft <> 1");
    bool ok = deleteBillsWithLinks(h, "AAAAABG", kTradeBillLinks, bills) && runQuiet(h, QStringLiteral("DELETE FROM AAAAABP"))
              && deleteBillsWithLinks(h, "AAAAABK", kRetailBillLinks, QStringLiteral("1 = 1")) && runQuiet(h, QStringLiteral("DELETE FROM AAAAAAN"))
              && runQuiet(h, QStringLiteral("DELETE FROM SRV_StockMove")) && runQuiet(h, QStringLiteral("DELETE FROM SRV_MonthClose"));
    for (const CarryTables& t : kCarryTables) {
        ok = ok && runQuiet(h, QStringLiteral("DELETE FROM %1").arg(QLatin1String(t.live)));
        if (t.liveCells)
            ok = ok && runQuiet(h, QStringLiteral("DELETE FROM %1").arg(QLatin1String(t.liveCells)));
        if (flag(1)) {
            ok = ok && runQuiet(h, QStringLiteral("DELETE FROM %1").arg(QLatin1String(t.opening)));
            if (t.openingCells)
                ok = ok && runQuiet(h, QStringLiteral("DELETE FROM %1").arg(QLatin1String(t.openingCells)));
        }
    }
    if (flag(1))
        ok = ok && runQuiet(h, QStringLiteral("UPDATE AAAAAAC SET SumTo00 = 0")) && runQuiet(h, QStringLiteral("UPDATE AAAAAAA SET SumTo00 = 0"))
             && runQuiet(h, QStringLiteral("UPDATE AAAAABY SET InitReceiveSumTo = 0, InitPayableSumTo = 0, InitPreReceiveSumTo = 0, "
                                           "InitPrePayableSumTo = 0"));
    if (flag(4))
        ok = ok && deleteBillsWithLinks(h, "AAAAABJ", kOrderBillLinks, QStringLiteral("Draft = 0"));
    if (flag(5))
        ok = ok && clearMemberCards(h);
    if (flag(6))
        ok = ok && runQuiet(h, QStringLiteral("DELETE FROM SRV_PriceTrack"));
    // Last: the bills that named a deleted record are gone by now.
    if (flag(3))
        ok = ok && purgeDeletedRecords(h);
    ok = ok && runQuiet(h, QStringLiteral("UPDATE AAAAAAC SET SumTo = 0")) && runQuiet(h, QStringLiteral("UPDATE AAAAAAA SET SumTo = 0"))
         && runQuiet(h, QStringLiteral("UPDATE AAAAABY SET ReceiveSumTo = 0, PayableSumTo = 0, PreReceiveSumTo = 0, PrePayableSumTo = 0"))
         && runQuiet(h, QStringLiteral("UPDATE AAAAABW SET ReceiveSumTo = 0, PayableSumTo = 0, PreReceiveSumTo = 0, PrePayableSumTo = 0"))
         && setParam(h, QStringLiteral("INIOVER"), QStringLiteral("0")) && setParam(h, QStringLiteral("PERIOD"), QStringLiteral("1"));
    c.setResult(ok ? 0 : -137);
}

} // namespace

} // namespace server::periodwork

namespace server {

void registerPeriodWorkMethods()
{
    using namespace periodwork;
    Registry& r = Registry::instance();
    r.add({1070, QStringLiteral("SrvMonthBeginDate"), Access::Operator, Tx::None, monthBeginDate});
    r.add({1034, QStringLiteral("SrvMonthClose"), Access::Operator, Tx::Write, monthClose});
    r.add({1266, QStringLiteral("SrvUndoMonthClose"), Access::Operator, Tx::Write, undoMonthClose});
    r.add({0, QStringLiteral("SrvMonthCloseDrafts"), Access::Operator, Tx::None, monthCloseDrafts});
    r.add({1330, QStringLiteral("SrvCloseToDate"), Access::Operator, Tx::Write, closeToDate});
    r.add({1215, QStringLiteral("SrvYearCloseCarryForward"), Access::Operator, Tx::Write, yearCloseCarryForward});
    r.add({1248, QStringLiteral("SrvYearCloseMultiYear"), Access::Operator, Tx::Write, yearCloseMultiYear});
    r.add({3078, QStringLiteral("SrvRecalcMonthReports"), Access::Operator, Tx::Write, recalcMonthReports});
    r.add({1213, QStringLiteral("SrvSystemRebuild"), Access::Operator, Tx::Write, systemRebuild});
}

} // namespace server
