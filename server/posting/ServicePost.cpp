// Posting of the on-site service bill: the materials leave own stock at cost against the sales
// cost, the money taken goes to its accounts against the service income (the client takes the
// rest as a receivable), and every sales bill the visit is booked against counts one more
// service: a free one while it has free services left within its term, else a charged one.
// What the post did to each sales bill is kept on its link, so the red reversal gives back
// exactly that.
#include "server/posting/Cost.h"
#include "server/posting/Ledger.h"
#include "server/posting/Posting.h"

#include "server/store/Db.h"

#include <QDateTime>
#include <QSet>
#include <cmath>
#include <sqlite3.h>

namespace server::bills {


namespace servicepost {
namespace {

bool runStmt(sqlite3* h, const QString& sql, const QVariantList& binds)
{
    return Ledger::run(h, sql, binds);
}

// Read once before posting starts; the same values then fill the ledger rows, the posted lines and
// the check of the linked sales bills. staged only tells that StageID is set.
struct ServiceHead {
    qint64 billId = 0;
    int type = 0;
    bool staged = false;
    QString date, company, client, person, stock;
};

bool readServiceHead(sqlite3* h, qint64 billId, ServiceHead* m)
{
    store::Stmt& q = cachedStmt(h, QStringLiteral("SELECT BillType, StageID IS NOT NULL, Date, CompanyID, ClientID, PersonID, StockID "
                                                  "FROM AAAAABG WHERE BillID = ?"));
    q.bind(1, billId);
    if (!q.step())
        return false;
    m->billId = billId;
    m->type = int(q.integer(0));
    m->staged = q.integer(1) != 0;
    m->date = q.text(2);
    m->company = q.text(3);
    m->client = q.text(4);
    m->person = q.text(5);
    m->stock = q.text(6);
    q.reset();
    return true;
}

// The service counters of a sales bill as the post reads them.
struct SalesCounters {
    // Stays false when the sales bill has no row, so a missing bill and an unsuitable one are
    // refused by the same test.
    bool usable = false;
    int serveCount = 0, serveDone = 0, sumServeCount = 0;
    QString term;
};

// A posted, unreversed sales bill of the service bill's client and company.
SalesCounters readSalesCounters(sqlite3* h, qint64 sellId, const ServiceHead& m)
{
    store::Stmt& q = cachedStmt(h, QStringLiteral("SELECT BillType, Draft, StageID IS NULL, IFNULL(OldAbolish, 'F'), IFNULL(Abolish, 'F'), "
                                                  "ClientID, CompanyID, IFNULL(ServeCount, 0), IFNULL(ServeDone, 0), "
                                                  "IFNULL(SumServeCount, 0), IFNULL(ServeTerm, '') FROM AAAAABG WHERE BillID = ?"));
    q.bind(1, sellId);
    SalesCounters s;
    if (q.step()) {
        const auto reversed = [](const QString& f) { return f == QLatin1String("T") || f == QLatin1String("1"); };
        // Draft 2 with no StageID is the state postServiceStaged itself leaves on a finished bill.
        // Either reversal flag, written as T or 1, rules the sales bill out.
        s.usable = q.integer(0) == 115 && q.integer(1) == 2 && q.integer(2) == 1 && !reversed(q.text(3)) && !reversed(q.text(4)) &&
                   q.text(5) == m.client && q.text(6) == m.company;
        s.serveCount = int(q.integer(7));
        s.serveDone = int(q.integer(8));
        s.sumServeCount = int(q.integer(9));
        const QVariant term = q.value(10);
        // A term never set reads 0 in older rows: no free period.
        s.term = term.typeId() == QMetaType::QString ? term.toString().trimmed() : QString();
    }
    q.reset();
    return s;
}

// Books one service on each linked sales bill and keeps the links with what was done.
Outcome applyServiceLinks(sqlite3* h, const Stage& stage, const ServiceHead& m)
{
    // A sales bill named twice in the stage still counts one service and gets one link row.
    QSet<qint64> seen;
    // Only the first ten characters take part and they are compared as text, so the term check
    // relies on both dates being written year first with padded parts.
    const QString day = m.date.left(10);
    for (const Stage::ServiceLink& link : stage.serviceLinks) {
        if (seen.contains(link.sellId))
            continue;
        seen.insert(link.sellId);
        // Read before the UPDATE below, so the link row keeps the counters as they stood before
        // this service.
        const SalesCounters s = readSalesCounters(h, link.sellId, m);
        if (!s.usable)
            return Outcome::fail(-1099, {}, m.client, QStringLiteral("服务单关联的销售单不存在或已红冲，不能过账！"));
        // The last day of the term still counts. With ServeCount 3, ServeDone 2 and a term equal
        // to the bill's day, one service is left and this one is free; ServeDone then becomes 3
        // and the next visit is charged.
        const bool free = s.serveCount - s.serveDone > 0 && !s.term.isEmpty() && s.term.left(10) >= day;
        // SumServeCount grows either way, while just one of ServeDone and ServeCharge does.
        // UseKind records which, 1 for free and 2 for charged, and reverseServiceUse depends on
        // those values.
        if (!runStmt(h, QStringLiteral("UPDATE AAAAABG SET ServeDone = IFNULL(ServeDone, 0) + ?, SumServeCount = IFNULL(SumServeCount, 0) + 1, "
                                       "ServeCharge = IFNULL(ServeCharge, 0) + ? WHERE BillID = ?"),
                     {free ? 1 : 0, free ? 0 : 1, link.sellId}) ||
            !runStmt(h, QStringLiteral("INSERT INTO AAAAADT(ServiceID, SellID, ServiceCount, ServiceDone, SumServeCount, UseKind) "
                                       "VALUES(?,?,?,?,?,?)"),
                     {m.billId, link.sellId, s.serveCount, s.serveDone, s.sumServeCount, free ? 1 : 2}))
            return Outcome::fail(-2);
    }
    return {};
}

} // namespace
} // namespace servicepost

// Checks come first, then goods lines move stock while ledger rows are only collected; posted
// lines, ledger, memos, sales bill counters and the bill's own state follow. The function itself
// begins and rolls back no transaction, so a failure halfway leaves the earlier writes for the
// caller to undo.
Outcome postServiceStaged(store::Db& db, const Stage& stage, const QString& userId)
{
    using namespace servicepost;
    sqlite3* h = db.handle();
    // While this scope lives, cachedStmt serves the connection's kept statements. Without a scope
    // it holds a single loose statement per thread, and each call destroys the one before.
    StatementScope scope(db);
    ServiceHead m;
    // The stored bill must still be staged and agree with the stage on its type. Since a finished
    // post clears StageID, posting the same bill again ends here.
    if (!readServiceHead(h, stage.billId, &m) || !m.staged || m.type != stage.billType || !isServiceType(m.type))
        return Outcome::fail(-102);
    if (const int period = checkPostingPeriod(h, m.date); period < 0)
        return Outcome::fail(period);
    if (m.client.isEmpty() || !leafExists(h, QStringLiteral("AAAAABY"), m.client))
        return Outcome::fail(-133, {}, m.client);

    const LineCols& lc = lineCols();
    QHash<QString, GoodsInfo> goodsCache;
    if (const Outcome checked = checkStagedGoods(h, stage, true, true, &goodsCache); checked.code < 0)
        return checked;
    if (const Outcome sn = postStagedSerials(h, stage, m.company, m.client, m.person, m.date); sn.code < 0)
        return sn;

    const Decimals dec = Decimals::read(h);
    const bool allowNegative = option(h, 83);
    const QString accStock = systemAccount(h, QStringLiteral("ACCOUNT_STOCK_GOODS_ID"));
    const QString accCost = systemAccount(h, QStringLiteral("ACCOUNT_SELL_COST_ID"));
    const QString accIncome = systemAccount(h, QStringLiteral("ACCOUNT_SERVER_INCOME_ID"));
    Ledger ledger(h, dec);
    std::vector<Ledger::Row> rows;
    std::vector<std::pair<qint64, QString>> memos; // money lines' memos, by line
    // An empty account or an amount below kEps adds no row, and so has no part in the receivable
    // worked out from the rows later.
    auto account = [&](qint64 detailId, const QString& acc, double amount, int orientation, const QString& stock,
                       const QString& ware, double qty) {
        if (acc.isEmpty() || std::fabs(amount) < kEps)
            return;
        Ledger::Row r;
        r.billId = m.billId;
        r.detailId = detailId;
        r.billType = m.type;
        r.date = m.date;
        r.company = m.company;
        r.account = acc;
        r.client = ledger.partnerColumn(acc).isEmpty() ? QString() : m.client;
        r.person = m.person;
        r.stock = stock;
        r.ware = ware;
        r.quantity = qty;
        r.sumTo = roundTo(amount, dec.sum);
        r.orientation = orientation;
        rows.push_back(r);
    };

    QString err;
    StockWriter stockWriter(h, dec);
    std::vector<QVariantList> lineRows;
    std::vector<QString> lineWares;
    for (const Line& l : stage.lines) {
        const QString ware = l.text(lc.ware);
        const int orientation = int(l.num(lc.orientation));
        if (ware.isEmpty()) {
            const double a = roundTo(l.num(lc.sumTo), dec.sum);
            // Only an income line may leave its account empty; it then falls back to the service
            // income account.
            const QString acc = orientation == 1013 && l.text(lc.account).isEmpty() ? accIncome : l.text(lc.account);
            if (orientation == 1001) {
                // Money taken in is a debit of the account that received it.
                account(l.detailId, acc, a * Ledger::sign(acc), 1001, {}, {}, 0);
                // The memo is kept aside because the ledger row built here carries none; it is
                // written once the rows exist.
                const QString memo = l.text(QStringLiteral("Memo"));
                if (!memo.isEmpty() && std::fabs(a) >= kEps)
                    memos.emplace_back(l.detailId, memo);
            } else if (orientation == 1013) {
                // The service income is a credit.
                account(l.detailId, acc, a, 1013, {}, {}, 0);
            }
            continue; // the zero cash line (1010) moves nothing
        }
        const GoodsInfo& g = goodsCache[ware];
        const QString stock = l.text(lc.stock);
        const double unitRate = std::fabs(l.num(lc.unitRate)) < kEps ? 1.0 : l.num(lc.unitRate);
        const double qtyLine = std::fabs(l.num(lc.quantity));
        // Stock is counted in base units: a line quantity of 2 at a unit rate of 12 takes 24. The
        // line's sign is dropped, since the direction is given separately as -1.
        const double q = roundTo(qtyLine * unitRate, dec.qty);
        const LotKey key = lineLotKey(l, m.company);
        OutPlan plan;
        // Going below zero needs both option 83 and costing mode 0.
        if (planOut(h, key, g.costingMode, q, allowNegative && g.costingMode == 0, dec, &plan) == -1)
            return Outcome::fail(-1, ware, {}, {}, stock);
        double c = plan.cost;
        if (plan.noBasis) {
            // The two prices belong to different units. For quantity 2 at rate 12, an intoPrice of
            // 1.5 gives 24 * 1.5 = 36, while a line costPrice of 18 gives 18 * 2 = 36.
            c = g.intoPrice > kEps ? roundTo(q * g.intoPrice, dec.sum) : roundTo(std::fabs(l.num(lc.costPrice)) * qtyLine, dec.sum);
            // A zero cost is refused unless the line's zeroCost column is set.
            if (c < kEps && l.num(lc.zeroCost) == 0)
                return Outcome::fail(-54, ware, {}, {}, stock);
            // Must come before apply, which is handed the plan's takes.
            plan.setCostOfNegative(c);
        }
        if (!stockWriter.apply(m.billId, l.detailId, m.type, m.date, key, plan.takes, -1, &err))
            return Outcome::fail(-2, ware, {}, {}, stock);
        lineRows.push_back(postedLineRow(l, m.billId, m.type, m.company, -1, c, dec));
        lineWares.push_back(ware);
        // The quantity goes on the stock row alone and the cost row carries 0, so the goods are
        // counted once. The two amounts offset each other and leave the receivable untouched.
        account(l.detailId, accStock, -c, 0, stock, ware, -q);
        account(l.detailId, accCost, c, 0, stock, ware, 0);
    }

    // The client owes what the income exceeds the money taken by.
    double side = 0;
    // Multiplying by the account's sign brings every row to debit terms, so debits and credits can
    // be added up.
    for (const Ledger::Row& r : rows)
        side += Ledger::sign(r.account) * r.sumTo;
    const QString accReceive = ledger.receive();
    // Income of 500 with 300 taken gives side = 300 - 500 = -200, hence a receivable of 200. More
    // money than income makes rest negative and lowers what the client owes; rounding removes the
    // residue of summing doubles.
    const double rest = roundTo(-side / Ledger::sign(accReceive), dec.sum);
    if (std::fabs(rest) > kEps) {
        // No detailId is set, as this row balances the whole bill and not one line.
        Ledger::Row r;
        r.billId = m.billId;
        r.billType = m.type;
        r.date = m.date;
        r.company = m.company;
        r.account = accReceive;
        r.client = m.client;
        r.person = m.person;
        r.sumTo = rest;
        rows.push_back(r);
    }

    if (const Outcome written = writePostedLines(h, stage, QStringLiteral("AAAAAAT"), lineRows, lineWares, stockWriter);
        written.code < 0)
        return written;
    if (!ledger.writeAll(rows, &err))
        return ledger.failure(m.billId);
    // Has to follow writeAll: an UPDATE run before the rows exist would match nothing and still
    // succeed.
    for (const auto& [detailId, memo] : memos)
        if (!runStmt(h, QStringLiteral("UPDATE AAAAAAN SET Memo = ? WHERE BillID = ? AND BillDetailID = ?"), {memo, m.billId, detailId}))
            return Outcome::fail(-2);
    if (const Outcome linked = applyServiceLinks(h, stage, m); linked.code < 0)
        return linked;
    // The last write: it turns the bill from staged to posted, so it is reached only when every
    // step before it succeeded.
    if (!runStmt(h, QStringLiteral("UPDATE AAAAABG SET Draft = 2, StageID = NULL, AuditingMan = ?, SaveTimes = ? WHERE BillID = ?"),
                 {userId, QDateTime::currentSecsSinceEpoch(), m.billId}))
        return Outcome::fail(-2);
    return {};
}

// Goes by the UseKind stored at posting and doesn't decide free or charged again, because the
// counters and term may have changed since. Kind 1 takes one off ServeDone, any other positive
// kind one off ServeCharge, and both take one off SumServeCount.
int reverseServiceUse(sqlite3* h, qint64 billId)
{
    // The links are gathered before any update because the next cachedStmt call may replace the
    // statement being read, when no scope is open.
    std::vector<std::pair<qint64, int>> uses;
    {
        store::Stmt& q = cachedStmt(h, QStringLiteral("SELECT SellID, UseKind FROM AAAAADT WHERE ServiceID = ? AND UseKind > 0"));
        q.bind(1, billId);
        while (q.step())
            uses.emplace_back(q.integer(0), int(q.integer(1)));
        q.reset();
    }
    for (const auto& [sellId, kind] : uses) {
        const bool free = kind == 1;
        if (!servicepost::runStmt(h, QStringLiteral("UPDATE AAAAABG SET ServeDone = IFNULL(ServeDone, 0) - ?, "
                                                    "SumServeCount = IFNULL(SumServeCount, 0) - 1, ServeCharge = IFNULL(ServeCharge, 0) - ? "
                                                    "WHERE BillID = ?"),
                                  {free ? 1 : 0, free ? 0 : 1, sellId}))
            return -2;
    }
    // Zeroing UseKind keeps the link rows but hides them from the SELECT above, so a second call
    // takes nothing back twice. A bill without links also returns 0.
    return servicepost::runStmt(h, QStringLiteral("UPDATE AAAAADT SET UseKind = 0 WHERE ServiceID = ?"), {billId}) ? 0 : -2;
}

} // namespace server::bills
