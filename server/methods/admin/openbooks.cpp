// Opening the books: the end of the opening period, when the opening tables become the live stock,
// account and partner balances, and its undo while no bill is posted. The opening capital check
// and its booking, and the repair of opening stock prices, belong to the same step.
// Every method here runs in one transaction and needs right 533.
#include "server/methods/MasterDataCommon.h"
#include "server/methods/queries/Openings.h"
#include "server/posting/Posting.h"

#include "server/core/Method.h"
#include "server/store/Db.h"

#include <QDate>
#include <QStringList>
#include <sqlite3.h>

namespace server::openbooks {

namespace {

constexpr int kOpenBooksRight = 533;
// Prices beyond this are typing errors (a code typed into the price), not prices.
constexpr double kMaxOpeningPrice = 1e9;

struct StockTables {
    const char* opening;
    const char* live;
    const char* openingCells; // colour/size cells by the row's IndexID; null when none
    const char* liveCells;
    bool journal; // own warehouses: lots with their stock-journal rows
    // The opening column the live value (SumTo) comes from, where not its own SumTo: the
    // consignment openings carry the goods at their cost, the value the entrust accounts open with.
    const char* valueFrom = nullptr;
};

// Opening table -> live table, for each kind of stock (the serial tables have no cells).
const StockTables kStockTables[] = {
    {"AAAAAFB", "AAAAAEY", "AAAAAFC", "AAAAAFA", true},  // own warehouses
    {"AAAAAEF", "AAAAAED", "AAAAAEG", "AAAAAEE", false}, // lent, borrowed and repair goods
    {"AAAAAEM", "AAAAAEK", "AAAAAEN", "AAAAAEL", false, "CostSumTo"}, // consignment
    {"AAAAAEU", "AAAAAEQ", "AAAAAEV", "AAAAAET", false}, // off-book stock and tools
    {"AAAAAEX", "AAAAAEW", nullptr, nullptr, false},     // serials of own stock
    {"AAAACDU", "AAAACDT", nullptr, nullptr, false},     // serials of the lent and borrowed goods
    {"AAAACDW", "AAAACDV", nullptr, nullptr, false},     // serials of consignment
};

// What every method here starts with: its arguments (user, company, ..., var result), the
// caller's own operator and the right.
void requireOpeningCaller(Call& c, int count)
{
    if (c.count() < count)
        throw MethodError("malformed arguments: user, company, ..., result expected");
    c.requireOwnUser(0);
    md::requireClientRight(c, kOpenBooksRight, 1);
}

using md::columnsOf;
using md::runQuiet;

bool exists(sqlite3* h, const QString& sql)
{
    return store::scalar(h, sql).isValid();
}

// Copies every row of the opening table into the live table (the columns both have, the
// generated key aside), with its colour/size cells; own-warehouse rows become lots of the
// opening with a stock-journal row each, dated the opening date.
bool copyStock(sqlite3* h, const StockTables& t, const QString& date)
{
    const QString from = QLatin1String(t.opening), to = QLatin1String(t.live);
    const QStringList liveCols = columnsOf(h, to);
    QStringList common, picked;
    for (const QString& c : columnsOf(h, from))
        if (c != QLatin1String("IndexID") && liveCols.contains(c)) {
            common << QLatin1Char('"') + c + QLatin1Char('"');
            const bool value = t.valueFrom && c == QLatin1String("SumTo");
            picked << QStringLiteral("\"%1\"").arg(value ? QString::fromLatin1(t.valueFrom) : c);
        }
    if (common.isEmpty())
        return false;
    QString insert = QStringLiteral("INSERT INTO %1(%2").arg(to, common.join(u','));
    QString values = QStringLiteral(") VALUES(") + QStringList(QList<QString>(common.size(), QStringLiteral("?"))).join(u',');
    if (t.journal) {
        insert += QStringLiteral(", \"InBillID\", \"InBillType\", \"InBillDetailID\"");
        values += QStringLiteral(", 0, 0, 0");
    }
    store::Stmt ins(h, insert + values + QLatin1Char(')'));
    store::Stmt rows(h, QStringLiteral("SELECT IndexID, %1 FROM %2 ORDER BY IndexID").arg(picked.join(u','), from));
    std::unique_ptr<store::Stmt> cells;
    if (t.openingCells)
        cells = std::make_unique<store::Stmt>(
            h, QStringLiteral("INSERT INTO %1(IndexID, ColorID, SizeID, Quantity) SELECT ?, ColorID, SizeID, Quantity FROM %2 "
                              "WHERE IndexID = ?")
                   .arg(QLatin1String(t.liveCells), QLatin1String(t.openingCells)));
    std::unique_ptr<store::Stmt> move;
    if (t.journal)
        move = std::make_unique<store::Stmt>(
            h, QStringLiteral("INSERT INTO SRV_StockMove(BillID, BillDetailID, BillType, Date, CompanyID, StockID, PositionID, "
                              "StockKind, WareID, LotID, Quantity, SumTo) SELECT 0, 0, 0, ?, CompanyID, StockID, PositionID, 0, "
                              "WareID, IndexID, Quantity, SumTo FROM AAAAAEY WHERE IndexID = ?"));
    while (rows.step()) {
        ins.reset();
        for (int i = 0; i < common.size(); ++i)
            ins.bind(i + 1, rows.value(i + 1));
        ins.step();
        if (!ins.error().isEmpty())
            return false;
        const qint64 liveId = sqlite3_last_insert_rowid(h);
        if (cells) {
            cells->reset();
            cells->bindAll({liveId, rows.integer(0)});
            cells->step();
            if (!cells->error().isEmpty())
                return false;
        }
        if (move) {
            move->reset();
            move->bindAll({date, liveId});
            move->step();
            if (!move->error().isEmpty())
                return false;
        }
    }
    return rows.error().isEmpty();
}

// The first faulty opening stock row decides the refusal, in the order the client handles them.
int openingStockFault(sqlite3* h)
{
    const bills::Decimals dec = bills::Decimals::read(h);
    double tolerance = 0.5;
    for (int i = 0; i < dec.sum; ++i)
        tolerance /= 10;
    // A row with an amount and no quantity carries value only; it has no price to agree with.
    if (store::scalar(h, QStringLiteral("SELECT 1 FROM AAAAAFB WHERE Quantity <> 0 AND ABS(Quantity * Price - SumTo) > ? "
                                        "LIMIT 1"),
                      {tolerance})
            .isValid())
        return -10;
    if (exists(h, QStringLiteral("SELECT 1 FROM AAAAAFB WHERE TRIM(IFNULL(StockID, '')) = '' LIMIT 1")))
        return -11;
    if (store::scalar(h, QStringLiteral("SELECT 1 FROM AAAAAFB WHERE Price < 0 OR Price > ? LIMIT 1"), {kMaxOpeningPrice})
            .isValid())
        return -12;
    return 0;
}

bool setParam(sqlite3* h, const QString& name, const QString& value)
{
    if (!runQuiet(h, QStringLiteral("UPDATE AAAAAFH SET SubValue = ? WHERE SubName = ?"), {value, name}))
        return false;
    if (sqlite3_changes(h) > 0)
        return true;
    return runQuiet(h, QStringLiteral("INSERT INTO AAAAAFH(SubName, SubValue) VALUES(?, ?)"), {name, value});
}

// The partners' balances restart from their openings, held for the login company. The per-company
// rows keep what else they hold (the credit limits).
bool openPartners(sqlite3* h, const QString& company)
{
    static const char* const kBalances[] = {"ReceiveSumTo", "PayableSumTo", "PreReceiveSumTo", "PrePayableSumTo"};
    QStringList total, perCompany, any;
    for (const char* b : kBalances) {
        const QString col = QLatin1String(b), init = QStringLiteral("Init") + col;
        total << QStringLiteral("%1 = IFNULL(%2, 0)").arg(col, init);
        perCompany << QStringLiteral("%1 = CASE WHEN CompanyID = ?1 THEN IFNULL((SELECT %2 FROM AAAAABY WHERE SelfID = ClientID), 0) "
                                     "ELSE 0 END")
                          .arg(col, init);
        any << QStringLiteral("IFNULL(%1, 0) <> 0").arg(init);
    }
    return runQuiet(h, QStringLiteral("UPDATE AAAAABY SET ") + total.join(QStringLiteral(", ")))
           && runQuiet(h, QStringLiteral("INSERT INTO AAAAABW(ClientID, CompanyID) SELECT SelfID, ?1 FROM AAAAABY P WHERE NodeSum = 0 "
                                     "AND (%1) AND NOT EXISTS (SELECT 1 FROM AAAAABW W WHERE W.ClientID = P.SelfID "
                                     "AND W.CompanyID = ?1)")
                              .arg(any.join(QStringLiteral(" OR "))),
                    {company})
           && runQuiet(h, QStringLiteral("UPDATE AAAAABW SET ") + perCompany.join(QStringLiteral(", ")), {company});
}

int open(Call& c, const QString& company, int year, const QString& date)
{
    sqlite3* h = c.handle();
    if (bills::booksOpen(h))
        return -2;
    if (const int fault = openingStockFault(h))
        return fault;
    if (!openings::DropUnboundLines(h))
        return -1;
    for (const StockTables& t : kStockTables)
        if (!copyStock(h, t, date))
            return -1;
    const bool ok = runQuiet(h, QStringLiteral("UPDATE AAAAAAC SET SumTo = IFNULL(SumTo00, 0)"))
                    && runQuiet(h, QStringLiteral("UPDATE AAAAAAA SET SumTo = IFNULL(SumTo00, 0)")) && openPartners(h, company)
                    && setParam(h, QStringLiteral("FiscalYear"), QString::number(year))
                    && setParam(h, QStringLiteral("StartDate"), date) && setParam(h, QStringLiteral("PERIOD"), QStringLiteral("1"))
                    && setParam(h, QStringLiteral("INIOVER"), QStringLiteral("1"));
    return ok ? 0 : -1;
}

// Back to the opening period: only while nothing was posted and no till bill completed, so that
// the live figures are still the openings' and can simply go.
int reopen(Call& c)
{
    sqlite3* h = c.handle();
    if (exists(h, QStringLiteral("SELECT 1 FROM AAAAABG WHERE Draft = 2 LIMIT 1"))
        || exists(h, QStringLiteral("SELECT 1 FROM AAAAABK WHERE Draft IN (3, -100) LIMIT 1"))
        || exists(h, QStringLiteral("SELECT 1 FROM SRV_StockMove WHERE BillType <> 0 LIMIT 1"))
        || exists(h, QStringLiteral("SELECT 1 FROM AAAAAAN LIMIT 1")))
        return -3;
    for (const StockTables& t : kStockTables) {
        if (!runQuiet(h, QStringLiteral("DELETE FROM %1").arg(QLatin1String(t.live))))
            return -1;
        if (t.liveCells && !runQuiet(h, QStringLiteral("DELETE FROM %1").arg(QLatin1String(t.liveCells))))
            return -1;
    }
    const bool ok = runQuiet(h, QStringLiteral("DELETE FROM SRV_StockMove"))
                    && runQuiet(h, QStringLiteral("UPDATE AAAAAAC SET SumTo = 0"))
                    && runQuiet(h, QStringLiteral("UPDATE AAAAAAA SET SumTo = 0"))
                    && runQuiet(h, QStringLiteral("UPDATE AAAAABY SET ReceiveSumTo = 0, PayableSumTo = 0, PreReceiveSumTo = 0, "
                                              "PrePayableSumTo = 0"))
                    && runQuiet(h, QStringLiteral("UPDATE AAAAABW SET ReceiveSumTo = 0, PayableSumTo = 0, PreReceiveSumTo = 0, "
                                              "PrePayableSumTo = 0"))
                    && setParam(h, QStringLiteral("INIOVER"), QStringLiteral("0"));
    return ok ? 0 : -1;
}

// (1035) user, company, fiscal year, opening date "YYYY-MM-DD", mode (1 open, 0 reopen), var result.
void openBooks(Call& c)
{
    requireOpeningCaller(c, 6);
    const qint64 mode = c.integer(4);
    if (mode == 0)
        return c.setResult(reopen(c));
    if (mode != 1)
        throw MethodError("malformed arguments: mode 1 opens, 0 reopens");
    const qint64 year = c.integer(2);
    const QDate date = QDate::fromString(c.text(3).left(10), Qt::ISODate);
    if (year < 1900 || year > 2100 || !date.isValid())
        throw MethodError("malformed arguments: a fiscal year from 1900 to 2100 and a date YYYY-MM-DD expected");
    c.setResult(open(c, c.text(1), int(year), date.toString(Qt::ISODate)));
}

// The sign of an account's balance in the opening's balance equation, by its root class.
const QString kSignedOpening = QStringLiteral(
    "SUM(CASE WHEN substr(SelfID, 1, 5) IN ('00001', '00004') THEN 1 ELSE -1 END * IFNULL(SumTo00, 0)) "
    "FROM AAAAAAC WHERE NodeSum = 0 AND IFNULL(deleted, 0) = 0 AND length(SelfID) > 5");

double openingDifference(sqlite3* h)
{
    return bills::roundTo(store::scalar(h, QStringLiteral("SELECT ") + kSignedOpening).toDouble(),
                          bills::Decimals::read(h).sum);
}

// (3064) user, company, var result: -1 when the openings do not balance.
void checkOpeningCapital(Call& c)
{
    requireOpeningCaller(c, 3);
    c.setResult(openingDifference(c.handle()) != 0 ? -1 : 0);
}

// The paid-in capital account: the equity leaf of that name, else the first equity leaf.
QString capitalAccount(sqlite3* h)
{
    const QString root = bills::systemAccount(h, QStringLiteral("ACCOUNT_ROOT_POWER_ID"));
    return store::scalar(h, QStringLiteral("SELECT SelfID FROM AAAAAAC WHERE ParentID = ? AND NodeSum = 0 AND "
                                           "IFNULL(deleted, 0) = 0 ORDER BY LongName <> '实收资本', SelfID LIMIT 1"),
                         {root.isEmpty() ? QStringLiteral("00005") : root})
        .toString();
}

// (3065) user, company, var result: books the difference of the openings to the paid-in capital,
// which then balances them.
void postCapitalDifference(Call& c)
{
    requireOpeningCaller(c, 3);
    sqlite3* h = c.handle();
    if (bills::booksOpen(h))
        return c.setResult(-100);
    const double diff = openingDifference(h);
    const QString account = capitalAccount(h);
    if (diff == 0)
        return c.setResult(0);
    if (account.isEmpty())
        return c.setResult(-1);
    // Equity counts negative in the equation: adding the difference to its opening balances it.
    // The leaf and its classes, whose codes are the leaf's prefixes.
    bool ok = runQuiet(h, QStringLiteral("UPDATE AAAAAAC SET SumTo00 = IFNULL(SumTo00, 0) + ? "
                                     "WHERE substr(?, 1, length(SelfID)) = SelfID"),
                   {diff, account});
    const QString company = c.text(1);
    if (ok && runQuiet(h, QStringLiteral("UPDATE AAAAAAA SET SumTo00 = IFNULL(SumTo00, 0) + ? WHERE AccountID = ? AND CompanyID = ?"),
                   {diff, account, company})
        && sqlite3_changes(h) == 0)
        ok = runQuiet(h, QStringLiteral("INSERT INTO AAAAAAA(CompanyID, AccountID, SumTo00) VALUES(?, ?, ?)"),
                  {company, account, diff});
    c.setResult(ok ? 0 : -1);
}

// (by name) user, company, var result: every opening stock row's price becomes amount / quantity
// (0 without a quantity), the repair offered when opening finds the two disagree.
void repairOpeningStockPrices(Call& c)
{
    requireOpeningCaller(c, 3);
    sqlite3* h = c.handle();
    if (bills::booksOpen(h))
        return c.setResult(-100);
    c.setResult(runQuiet(h, QStringLiteral("UPDATE AAAAAFB SET Price = CASE WHEN Quantity <> 0 THEN SumTo / Quantity ELSE 0 END"))
                    ? 0
                    : -1);
}

} // namespace

} // namespace server::openbooks

namespace server {

void registerOpenBooksMethods()
{
    Registry& r = Registry::instance();
    r.add({1035, QStringLiteral("SrvOpenBooks"), Access::Operator, Tx::Write, openbooks::openBooks});
    r.add({3064, QStringLiteral("SrvCheckOpeningCapital"), Access::Operator, Tx::None, openbooks::checkOpeningCapital});
    r.add({3065, QStringLiteral("SrvPostCapitalDifference"), Access::Operator, Tx::Write, openbooks::postCapitalDifference});
    r.add({0, QStringLiteral("SrvRepairOpeningStockPrices"), Access::Operator, Tx::Write,
           openbooks::repairOpeningStockPrices});
}

} // namespace server
