// Lots and costs of stock movements.
#include "server/posting/Cost.h"

#include "server/store/Db.h"

#include <algorithm>
#include <sqlite3.h>
#include <cmath>

namespace server::bills {

namespace {

// Keeps stock lots and their values in the database: planning functions read lots and work out
// which ones a movement touches and at what value, and StockWriter then carries the plan out. The
// plan passes between them as LotTake entries, where lot id 0 means that a lot has yet to be
// created. Costing mode 0 pools every lot of a ware in a warehouse at one average, while the other
// modes value each lot by itself. Lot changes reach the database at once, but journal rows collect
// in memory until finish() inserts them, so it must follow the last apply() or undo().
struct Lot {
    qint64 id = 0;
    int order = 0;
    QString position, block;
    double qty = 0, sum = 0;
};

// Reads all lots of the ware in this company and warehouse, whatever their position or block,
// since averaging needs the full pool. The sort puts the lowest WareOrder first, which planOut
// relies on for first-in order.
std::vector<Lot> readLots(sqlite3* h, const LotKey& k)
{
    std::vector<Lot> lots;
    store::Stmt& q = cachedStmt(h, QStringLiteral("SELECT IndexID, WareOrder, PositionID, BlockNumber, Quantity, SumTo FROM AAAAAEY "
                                    "WHERE CompanyID = ? AND WareID = ? AND StockID = ? ORDER BY WareOrder, IndexID"));
    q.bindAll({k.company, k.ware, k.stock});
    while (q.step())
        lots.push_back({q.integer(0), int(q.integer(1)), q.text(2), q.text(3), q.real(4), q.real(5)});
    return lots;
}

const Lot* matchingLot(const std::vector<Lot>& lots, const LotKey& k)
{
    for (const Lot& l : lots)
        if (l.position == k.position && l.block == k.block)
            return &l;
    return nullptr;
}
} // namespace

// Returns false for an unknown ware and leaves `out` as it was.
bool readGoods(sqlite3* h, const QString& wareId, GoodsInfo* out)
{
    store::Stmt& q = cachedStmt(h, QStringLiteral("SELECT NodeSum, deleted, CostingMode, IntoPrice FROM AAAAAFT WHERE SelfID = ?"));
    q.bind(1, wareId);
    if (!q.step())
        return false;
    out->nodeSum = int(q.integer(0));
    out->deleted = q.integer(1) != 0;
    out->costingMode = int(q.integer(2));
    out->intoPrice = q.real(3);
    return true;
}

// With lots of 10 for 100 and 5 for 80, issuing 12 costs 12 * 180 / 15 = 144 in mode 0, 100 + 32 =
// 132 in mode 1, and 80 + 70 = 150 in mode 2. After -1 the plan may hold a partial issue and must
// not be used.
int planOut(sqlite3* h, const LotKey& key, int mode, double q, bool allowNegative, const Decimals& dec, OutPlan* plan)
{
    const std::vector<Lot> lots = readLots(h, key);
    double totalQty = 0, totalSum = 0;
    for (const Lot& l : lots) {
        totalQty += l.qty;
        totalSum += l.sum;
    }
    plan->stockBefore = totalQty;
    plan->takes.clear();
    plan->cost = 0;
    plan->noBasis = false;

    if (mode == 0) {
        // Pooled goods are checked against the total, so the one lot charged below may go negative
        // while the pool still covers the issue.
        if (q > totalQty + kEps && !allowNegative)
            return -1;
        const Lot* target = matchingLot(lots, key);
        // Without a lot at this position and block, the first lot carries the issue. With no lots
        // at all the id stays 0 and apply() creates one with a negative quantity.
        if (!target && !lots.empty())
            target = &lots.front();
        LotTake t;
        t.lotId = target ? target->id : 0;
        t.qty = q;
        if (totalQty > kEps) {
            // Issuing the whole stock takes its whole value, so no remainder is left behind.
            t.sum = std::fabs(q - totalQty) <= kEps ? roundTo(totalSum, dec.sum) : roundTo(q * totalSum / totalQty, dec.sum);
        } else {
            // There is no average to divide by, so the take keeps sum 0 until the caller sets a
            // cost through setCostOfNegative().
            plan->noBasis = true;
        }
        plan->cost = t.sum;
        plan->takes.push_back(t);
        return 0;
    }

    std::vector<Lot> usable;
    for (const Lot& l : lots) {
        if (l.qty <= kEps)
            continue;
        // An empty position in the key accepts lots from any position.
        if (!key.position.isEmpty() && l.position != key.position)
            continue;
        // In mode 3 a positive wareNumber restricts the issue to that WareOrder; with 0 the lots
        // are used in first-in order.
        if (mode == 3 && key.wareNumber > 0 && l.order != key.wareNumber)
            continue;
        usable.push_back(l);
    }
    if (mode == 2)
        std::reverse(usable.begin(), usable.end());
    double left = q;
    for (const Lot& l : usable) {
        if (left <= kEps)
            break;
        LotTake t;
        t.lotId = l.id;
        t.qty = std::min(left, l.qty);
        // An emptied lot gives up its exact remaining sum. From 3 units worth 10.00, taking 1
        // costs 3.33, and taking the other 2 later costs the remaining 6.67, so nothing stays on
        // an empty lot.
        t.sum = std::fabs(t.qty - l.qty) <= kEps ? l.sum : roundTo(t.qty * l.sum / l.qty, dec.sum);
        // Rounding at two digits beyond the quantity decimals keeps floating-point residue from
        // asking for another lot.
        left = roundTo(left - t.qty, dec.qty + 2);
        plan->cost += t.sum;
        plan->takes.push_back(t);
    }
    // Lot-costed goods cannot go negative: a shortage is refused here whatever allowNegative says.
    if (left > kEps)
        return -1;
    plan->cost = roundTo(plan->cost, dec.sum);
    return 0;
}

bool planOutOfSourceLot(sqlite3* h, const LotKey& key, int mode, qint64 sourceDetailId, double q, const Decimals& dec, OutPlan* plan)
{
    if (mode == 0 || sourceDetailId <= 0)
        return false;
    store::Stmt& lot = cachedStmt(h, QStringLiteral("SELECT IndexID, Quantity, SumTo FROM AAAAAEY WHERE InBillDetailID = ? AND CompanyID = ? "
                                                    "AND WareID = ? AND StockID = ? ORDER BY IndexID LIMIT 1"));
    lot.bindAll({sourceDetailId, key.company, key.ware, key.stock});
    // The lot must cover the whole of q by itself; a partly used lot that is too small is not
    // topped up from others.
    if (!lot.step() || lot.real(1) < q - kEps) {
        lot.reset();
        return false;
    }
    LotTake t;
    t.lotId = lot.integer(0);
    t.qty = q;
    t.sum = std::fabs(q - lot.real(1)) <= kEps ? lot.real(2) : roundTo(q * lot.real(2) / lot.real(1), dec.sum);
    lot.reset();
    // The plan is first written here, after every refusal, which is what leaves it untouched on
    // false.
    plan->stockBefore = currentStock(h, key);
    plan->takes = {t};
    plan->cost = roundTo(t.sum, dec.sum);
    plan->noBasis = false;
    return true;
}

// Mode 0 adds the receipt to the lot with the same position and block if there is one. Other modes
// keep id 0, so each receipt becomes a new lot with its own cost.
std::vector<LotTake> planIn(sqlite3* h, const LotKey& key, int mode, double q, double value)
{
    LotTake t;
    t.qty = q;
    t.sum = value;
    if (mode == 0) {
        const std::vector<Lot> lots = readLots(h, key);
        if (const Lot* l = matchingLot(lots, key))
            t.lotId = l->id;
    }
    return {t};
}

double sourceLineCost(sqlite3* h, qint64 sourceDetailId, double q, const Decimals& dec)
{
    if (sourceDetailId <= 0)
        return 0;
    // The sales line and the return may be in different units: both sides in base units.
    store::Stmt& s = cachedStmt(h, QStringLiteral("SELECT CostSumTo, Quantity, UnitRate FROM AAAAABB WHERE BillDetailID = ?"));
    s.bind(1, sourceDetailId);
    if (!s.step())
        return 0;
    // A zero or missing unit rate counts as 1. Signs are dropped because posted rows may be stored
    // negative. For 2 units at rate 12 with cost 48, the base quantity is 24, and returning 6
    // costs 48 / 24 * 6 = 12.
    const double rate = std::fabs(s.real(2)) < kEps ? 1.0 : std::fabs(s.real(2));
    const double sourceBase = std::fabs(s.real(1)) * rate;
    const double cost = std::fabs(s.real(0));
    s.reset();
    if (sourceBase < kEps)
        return 0;
    return std::fabs(q - sourceBase) <= kEps ? roundTo(cost, dec.sum) : roundTo(cost / sourceBase * q, dec.sum);
}

double currentAverage(sqlite3* h, const LotKey& key)
{
    store::Stmt& q = cachedStmt(h, QStringLiteral("SELECT SUM(Quantity), SUM(SumTo) FROM AAAAAEY WHERE CompanyID = ? AND WareID = ? AND StockID = ?"));
    q.bindAll({key.company, key.ware, key.stock});
    // Zero or negative stock gives 0 rather than a meaningless price, and incomingValue() takes
    // that as the cue to try the purchase price.
    if (!q.step() || q.real(0) <= kEps)
        return 0;
    return q.real(1) / q.real(0);
}

double currentStock(sqlite3* h, const LotKey& key)
{
    store::Stmt& q = cachedStmt(h, QStringLiteral("SELECT IFNULL(SUM(Quantity), 0) FROM AAAAAEY WHERE CompanyID = ? AND WareID = ? AND StockID = ?"));
    q.bindAll({key.company, key.ware, key.stock});
    const double held = q.step() ? q.real(0) : 0;
    q.reset();
    return held;
}

double incomingValue(sqlite3* h, const LotKey& key, double stated, double q, double intoPrice, const Decimals& dec)
{
    double c = stated;
    // Anything below kEps, negative values included, counts as not stated. For 4 units with no
    // average and a purchase price of 2.5, the result is 10.
    if (c < kEps)
        c = roundTo(q * currentAverage(h, key), dec.sum);
    if (c < kEps)
        c = roundTo(q * intoPrice, dec.sum);
    return c;
}

StockWriter::StockWriter(sqlite3* h, const Decimals& dec) : m_h(h), m_dec(dec) {}
StockWriter::~StockWriter() = default;

bool StockWriter::journal(qint64 billId, qint64 detailId, int billType, const QString& date, const QString& company,
                          const QString& ware, const QString& stock, const QString& position, qint64 lotId, double qty,
                          double sum, QString*)
{
    // The values must follow the column order of the INSERT in finish(); the literal 0 fills
    // StockKind.
    m_moves.push_back({billId, detailId, billType, date, company, stock, position, 0, ware, lotId, qty, sum});
    return true;
}

bool StockWriter::finish(QString* err)
{
    static const QString head = QStringLiteral("INSERT INTO SRV_StockMove(BillID, BillDetailID, BillType, Date, CompanyID, "
                                               "StockID, PositionID, StockKind, WareID, LotID, Quantity, SumTo) VALUES");
    // The rows are cleared only after a successful insert, so a second call does not write them
    // again.
    if (!insertRows(m_h, head, 12, m_moves, 32, err))
        return false;
    m_moves.clear();
    return true;
}

namespace {
// Numbers run per ware across all companies and warehouses, starting at 1.
int nextWareOrder(sqlite3* h, const QString& ware)
{
    store::Stmt& q = cachedStmt(h, QStringLiteral("SELECT IFNULL(MAX(WareOrder), 0) + 1 FROM AAAAAEY WHERE WareID = ?"));
    q.bind(1, ware);
    return q.step() ? int(q.integer(0)) : 1;
}

// Adds signed deltas to a lot and recalculates its price; a lot brought to zero quantity keeps its
// last price.
bool moveLot(sqlite3* h, qint64 lotId, double dq, double ds, const Decimals& dec, QString* err)
{
    // The text depends only on the decimals: made again only when they change, not per line.
    thread_local Decimals made{-1, -1, -1};
    thread_local QString sql;
    if (made.qty != dec.qty || made.sum != dec.sum || made.price != dec.price) {
        sql = QStringLiteral("UPDATE AAAAAEY SET Quantity = ROUND(Quantity + ?, %1), SumTo = ROUND(SumTo + ?, %2), "
                             "Price = CASE WHEN ABS(ROUND(Quantity + ?, %1)) > 1e-9 "
                             "THEN ROUND((SumTo + ?) / ROUND(Quantity + ?, %1), %3) ELSE Price END WHERE IndexID = ?")
                  .arg(dec.qty + 2)
                  .arg(dec.sum)
                  .arg(dec.price + 2);
        made = dec;
    }
    store::Stmt& up = cachedStmt(h, sql);
    // The deltas are bound repeatedly because SQL evaluates every SET expression on the row's old
    // values, so the price has to add them again itself.
    up.bindAll({dq, ds, dq, ds, dq, lotId});
    up.step();
    if (!up.error().isEmpty()) {
        *err = up.error();
        return false;
    }
    return true;
}
} // namespace

// Stops at the first failure without undoing earlier takes, so the caller has to roll back.
bool StockWriter::apply(qint64 billId, qint64 detailId, int billType, const QString& date, const LotKey& key,
                        const std::vector<LotTake>& takes, int dir, QString* err)
{
    for (const LotTake& t : takes) {
        // The sign comes from dir: an issue of 3 worth 12.5 becomes -3 and -12.5, both on the lot
        // and in the journal.
        const double dq = roundTo(dir * t.qty, m_dec.qty + 2);
        const double ds = roundTo(dir * t.sum, m_dec.sum);
        qint64 lotId = t.lotId;
        if (lotId == 0) {
            const int order = nextWareOrder(m_h, key.ware);
            store::Stmt& ins = cachedStmt(m_h, QStringLiteral("INSERT INTO AAAAAEY(WareOrder, WareID, StockID, PositionID, CompanyID, BlockNumber, "
                                                "Quantity, SumTo, Price, InBillID, InBillType, InBillDetailID) "
                                                "VALUES(?,?,?,?,?,?,?,?,?,?,?,?)"));
            ins.bindAll({order, key.ware, key.stock, key.position, key.company, key.block, dq, ds,
                         std::fabs(dq) > kEps ? roundTo(ds / dq, m_dec.price + 2) : 0.0, billId, billType, detailId});
            ins.step();
            if (!ins.error().isEmpty()) {
                *err = ins.error();
                return false;
            }
            // Must be read before any other insert on this connection, as the journal row needs
            // the new lot's id.
            lotId = sqlite3_last_insert_rowid(m_h);
        } else if (!moveLot(m_h, lotId, dq, ds, m_dec, err)) {
            return false;
        }
        if (!journal(billId, detailId, billType, date, key.company, key.ware, key.stock, key.position, lotId, dq, ds, err))
            return false;
    }
    return true;
}

// `qty` and `sum` are the signed values of the original journal row: positive for a receipt,
// negative for an issue. Returns 0 when done, -1 when the lot is gone or stock is too short, and
// -2 on a database error.
int StockWriter::undo(qint64 billId, qint64 detailId, int billType, const QString& date, const QString& company,
                      const QString& ware, const QString& stock, const QString& position, qint64 lotId, double qty,
                      double sum, int costingMode, bool allowNegative, QString* err)
{
    store::Stmt& lot = cachedStmt(m_h, QStringLiteral("SELECT Quantity FROM AAAAAEY WHERE IndexID = ?"));
    lot.bind(1, lotId);
    if (!lot.step())
        return -1;
    const double lotQty = lot.real(0);
    // Undoing an issue puts goods back, so only receipts need a stock check.
    if (qty > kEps) {
        // Undoing a receipt: the goods must still be there.
        if (costingMode != 0 && lotQty - qty < -kEps)
            return -1;
        // Pooled goods may have been issued through another lot, so the total decides. Undoing a
        // receipt of 5 passes with a lot at 2 if the warehouse holds 8.
        if (costingMode == 0 && !allowNegative) {
            const double total = store::scalar(m_h, QStringLiteral("SELECT SUM(Quantity) FROM AAAAAEY WHERE CompanyID = ? AND WareID = ? AND StockID = ?"),
                                               {company, ware, stock})
                                     .toDouble();
            if (total - qty < -kEps)
                return -1;
        }
    }
    if (!moveLot(m_h, lotId, -qty, -sum, m_dec, err))
        return -2;
    // The reversal is journalled as a further row with opposite signs, leaving the original row in
    // place.
    if (!journal(billId, detailId, billType, date, company, ware, stock, position, lotId, -qty, -sum, err))
        return -2;
    return 0;
}

} // namespace server::bills
