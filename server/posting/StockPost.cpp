// Posting of the stock adjustment bills: gifts, losses and gains, issues and returns of
// material and consumables, same-price transfers, position transfers, batch changes, lending
// and borrowing, repair goods, off-book and tool stock, consignment price changes. Own stock
// moves through the lots and the stock journal as the trade bills do; the goods out on loan,
// borrowed or in repair sit in the partner stock (AAAAAED), off-book and tool stock in AAAAAEQ,
// each move with its journal row (stock kind 1 and 2), so that the red reversal undoes them.
#include "server/posting/Cost.h"
#include "server/posting/Ledger.h"
#include "server/posting/Posting.h"

#include "server/store/Db.h"

#include <QDateTime>
#include <cmath>
#include <initializer_list>
#include <sqlite3.h>

namespace server::bills {

namespace {
bool oneOf(int t, std::initializer_list<int> types)
{
    for (int x : types)
        if (x == t)
            return true;
    return false;
}
} // namespace


namespace stockpost {
namespace {

const QString kLent = QLatin1String(kLentStock);
const QString kBorrowed = QLatin1String(kBorrowedStock);
const QString kRepair = QStringLiteral("9999999996");
const QString kFactory = QStringLiteral("9999999997");

enum StockKind : int { OwnStock = 0, PartnerStock = kPartnerStockKind, OffBookStock = 2, ConsignStock = kConsignStockKind };

// The table of a held stock kind; the off-book stock is keyed by its type instead of a pseudo stock.
QString heldTable(int kind)
{
    return kind == PartnerStock ? QStringLiteral("AAAAAED") : kind == ConsignStock ? QStringLiteral("AAAAAEK") : QStringLiteral("AAAAAEQ");
}

bool run(sqlite3* h, const QString& sql, const QVariantList& binds)
{
    return Ledger::run(h, sql, binds);
}

// What a line does to the own warehouses: +1 in, -1 out, 0 nothing; transfers move both ways.
int ownDirection(int t)
{
    if (oneOf(t, {131, 134, 142, 144, 147, 148, 161, 165}))
        return 1;
    if (oneOf(t, {132, 133, 141, 145, 146, 149, 162, 164}))
        return -1;
    return 0;
}
bool isTransfer(int t) { return t == 136 || t == 222; }
bool isValueOnly(int t) { return t == 154 || t == 158; }
// Goods that leave a stock carry negative lines.
int lineSign(int t)
{
    return oneOf(t, {132, 133, 136, 140, 141, 143, 145, 146, 149, 162, 164, 168, 169, 195, 222, 231}) ? -1 : 1;
}

struct PartnerEffect {
    QString stock; // the pseudo warehouse
    int dir;
    bool customerOfSource; // keyed by the customer of the repair goods, not the bill's partner
};
std::vector<PartnerEffect> partnerEffects(int t)
{
    switch (t) {
    case 161: return {{kBorrowed, 1, false}};
    case 162: return {{kBorrowed, -1, false}};
    case 164: return {{kLent, 1, false}};
    case 165: return {{kLent, -1, false}};
    case 167: return {{kRepair, 1, false}};
    case 168: return {{kRepair, -1, false}};
    case 169: return {{kRepair, -1, true}, {kFactory, 1, false}};
    case 170: return {{kFactory, -1, false}, {kRepair, 1, true}};
    default: return {};
    }
}
// A tool lending takes the tools out of the tool stock; their return brings them back.
int offBookDirection(int t)
{
    if (t == 139 || t == 232)
        return 1;
    if (t == 140 || t == 231)
        return -1;
    return 0;
}

struct Head {
    qint64 billId = 0;
    int type = 0;
    bool staged = false;
    QString date, company, client, payee, person, stock, stock2, ifCheck;
};

bool readHead(sqlite3* h, qint64 billId, Head* m)
{
    store::Stmt& q = cachedStmt(h, QStringLiteral("SELECT BillType, StageID IS NOT NULL, Date, CompanyID, ClientID, PayeeID, PersonID, "
                                                  "StockID, StockID2, IfCheck FROM AAAAABG WHERE BillID = ?"));
    q.bind(1, billId);
    if (!q.step())
        return false;
    m->billId = billId;
    m->type = int(q.integer(0));
    m->staged = q.integer(1) != 0;
    m->date = q.text(2);
    m->company = q.text(3);
    m->client = q.text(4);
    m->payee = q.text(5);
    m->person = q.text(6);
    m->stock = q.text(7);
    m->stock2 = q.text(8);
    m->ifCheck = q.text(9);
    q.reset();
    return true;
}

// One row of the partner, off-book or consignment stock.
using Holding = HeldStock;

Holding readHolding(sqlite3* h, int kind, const QString& company, const QString& where, const QString& client, const QString& ware)
{
    const bool offBook = kind == OffBookStock;
    store::Stmt& q = cachedStmt(h, QStringLiteral("SELECT IndexID, Quantity, SumTo FROM %1 WHERE CompanyID = ? AND %2 = ? "
                                                  "AND ClientID = ? AND WareID = ? ORDER BY IndexID LIMIT 1")
                                       .arg(heldTable(kind), offBook ? QStringLiteral("ReplaceType") : QStringLiteral("StockID")));
    q.bindAll({company, offBook ? QVariant(where.toLongLong()) : QVariant(where), client, ware});
    Holding r;
    if (q.step())
        r = {q.integer(0), q.real(1), q.real(2)};
    q.reset();
    return r;
}

// The value of `q` taken out of a holding: all of it when the holding empties.
double carriedValue(const Holding& r, double q, const Decimals& dec)
{
    if (r.qty <= kEps)
        return 0;
    return std::fabs(q - r.qty) <= kEps ? roundTo(r.sum, dec.sum) : roundTo(q * r.sum / r.qty, dec.sum);
}

const QString kJournalInsert = QStringLiteral(
    "INSERT INTO SRV_StockMove(BillID, BillDetailID, BillType, Date, CompanyID, StockID, PositionID, ClientID, StockKind, "
    "WareID, LotID, Quantity, SumTo) VALUES(?,?,?,?,?,?,'',?,?,?,?,?,?)");

// Moves a holding by (dq, ds) and writes the journal row; the holding is made on first use.
bool moveHolding(sqlite3* h, int kind, qint64 billId, qint64 detailId, int type, const QString& date, const QString& company,
                 const QString& where, const QString& client, const QString& ware, Holding r, double dq, double ds,
                 const Decimals& dec)
{
    dq = roundTo(dq, dec.qty + 2);
    ds = roundTo(ds, dec.sum);
    if (r.id == 0) {
        const bool ok = kind != OffBookStock
                            ? run(h, QStringLiteral("INSERT INTO %1(CompanyID, StockID, ClientID, WareID, Quantity, SumTo) VALUES(?,?,?,?,?,?)")
                                         .arg(heldTable(kind)),
                                  {company, where, client, ware, dq, ds})
                            : run(h, QStringLiteral("INSERT INTO AAAAAEQ(CompanyID, ReplaceType, ClientID, WareID, Quantity, SumTo, Price) "
                                                    "VALUES(?,?,?,?,?,?,0)"),
                                  {company, where.toLongLong(), client, ware, dq, ds});
        if (!ok)
            return false;
        r.id = sqlite3_last_insert_rowid(h);
    } else {
        const QString table = heldTable(kind);
        if (!run(h, QStringLiteral("UPDATE %1 SET Quantity = ROUND(IFNULL(Quantity, 0) + ?, %2), SumTo = ROUND(IFNULL(SumTo, 0) + ?, %3) "
                                   "WHERE IndexID = ?")
                        .arg(table)
                        .arg(dec.qty + 2)
                        .arg(dec.sum),
                 {dq, ds, r.id}))
            return false;
    }
    return run(h, kJournalInsert, {billId, detailId, type, date, company, where, client, kind, ware, r.id, dq, ds});
}

// The customer whose repair goods a line moves: the partner of its source bill, else the bill's.
QString repairCustomer(sqlite3* h, const Line& l, const QString& partner)
{
    const qint64 source = qint64(l.num(QStringLiteral("SourceMasterID")));
    if (source > 0) {
        const QString c = store::scalar(h, QStringLiteral("SELECT ClientID FROM AAAAABG WHERE BillID = ?"), {source}).toString();
        if (!c.isEmpty())
            return c;
    }
    return partner;
}

} // namespace
} // namespace stockpost

Outcome postStockStaged(store::Db& db, const Stage& stage, const QString& userId)
{
    using namespace stockpost;
    sqlite3* h = db.handle();
    StatementScope scope(db);
    Head m;
    if (!readHead(h, stage.billId, &m) || !m.staged || m.type != stage.billType || !isStockAdjustType(m.type))
        return Outcome::fail(-102);
    const int type = m.type;
    if (const int period = checkPostingPeriod(h, m.date); period < 0)
        return Outcome::fail(period);

    const QString partner = m.payee.isEmpty() ? m.client : m.payee;
    const std::vector<PartnerEffect> partnerFx = partnerEffects(type);
    const int offBook = offBookDirection(type);
    const bool needsPartner = !partnerFx.empty() || offBook != 0;
    if ((needsPartner && partner.isEmpty()) || (!partner.isEmpty() && !leafExists(h, QStringLiteral("AAAAABY"), partner)))
        return Outcome::fail(-133, {}, partner);
    if (isTransfer(type)) {
        if (m.stock2.isEmpty() || !leafExists(h, QStringLiteral("AAAAAEO"), m.stock2))
            return Outcome::fail(-135, {}, {}, {}, m.stock2);
        if (m.stock2 == m.stock)
            return Outcome::fail(-1099, {}, {}, QStringLiteral("出入的仓库相同，请重新选择！"));
    }
    const bool movesOwn = ownDirection(type) != 0 || isTransfer(type) || type == 143 || type == 195;

    const LineCols& lc = lineCols();
    QHash<QString, GoodsInfo> goodsCache;
    if (const Outcome checked = checkStagedGoods(h, stage, movesOwn, !isValueOnly(type), &goodsCache); checked.code < 0)
        return checked;

    if (const Outcome sn = postStagedSerials(h, stage, m.company, partner, m.person, m.date); sn.code < 0) return sn;

    const Decimals dec = Decimals::read(h);
    const bool allowNegative = option(h, 83);
    const QString accStock = systemAccount(h, QStringLiteral("ACCOUNT_STOCK_GOODS_ID"));
    const QString accCost = systemAccount(h, QStringLiteral("ACCOUNT_SELL_COST_ID"));
    // The bill's own difference account is looked up once; the default items only without one.
    const QString named = differenceAccount(h, m.ifCheck, QString());
    const QString gainCounter = named.isEmpty() ? otherGainAccount(h) : named;
    const QString lossCounter = named.isEmpty() ? otherExpenseAccount(h) : named;
    const QString accLent = systemAccount(h, QStringLiteral("ACCOUNT_LENDOUT_GOODS_ID"));
    const QString accBorrowed = systemAccount(h, QStringLiteral("ACCOUNT_BORROWIN_GOODS_ID"));
    const QString accEntrustOut = systemAccount(h, QStringLiteral("ACCOUNT_ENTRUST_OUT_ID"));
    const QString accEntrustIn = systemAccount(h, QStringLiteral("ACCOUNT_ENTRUST_IN_ID"));
    Ledger ledger(h, dec);
    std::vector<Ledger::Row> rows;
    auto account = [&](qint64 detailId, const QString& acc, double amount, const QString& stock, const QString& ware, double qty) {
        if (acc.isEmpty() || std::fabs(amount) < kEps)
            return;
        Ledger::Row r;
        r.billId = m.billId;
        r.detailId = detailId;
        r.billType = type;
        r.date = m.date;
        r.company = m.company;
        r.account = acc;
        r.client = ledger.partnerColumn(acc).isEmpty() ? QString() : partner;
        r.person = m.person;
        r.stock = stock;
        r.ware = ware;
        r.quantity = qty;
        r.sumTo = roundTo(amount, dec.sum);
        rows.push_back(r);
    };
    // The stock account moves by `delta`; the counter account takes the balancing amount.
    auto balanced = [&](qint64 detailId, const QString& counter, double delta, const QString& stock, const QString& ware, double qty) {
        account(detailId, accStock, delta, stock, ware, qty);
        account(detailId, counter, -Ledger::sign(counter) * delta, stock, ware, 0);
    };

    QString err;
    StockWriter stockWriter(h, dec);
    std::vector<QVariantList> lineRows;
    std::vector<QString> lineWares;
    const int sign = lineSign(type);
    for (const Line& l : stage.lines) {
        const QString ware = l.text(lc.ware);
        if (ware.isEmpty())
            continue; // the stock bills carry goods lines only
        const GoodsInfo& g = goodsCache[ware];
        const QString stock = l.text(lc.stock);
        const double unitRate = std::fabs(l.num(lc.unitRate)) < kEps ? 1.0 : l.num(lc.unitRate);
        const double qtyLine = std::fabs(l.num(lc.quantity));
        const double q = roundTo(qtyLine * unitRate, dec.qty);
        const bool zeroConfirmed = l.num(lc.zeroCost) != 0;
        // The value the line states: its amount, else its cost amount, else its cost price.
        double stated = roundTo(std::fabs(l.num(lc.sumTo)), dec.sum);
        if (stated < kEps)
            stated = roundTo(std::fabs(l.num(lc.costSumTo)), dec.sum);
        if (stated < kEps)
            stated = roundTo(std::fabs(l.num(lc.costPrice)) * qtyLine, dec.sum);

        const LotKey key = lineLotKey(l, m.company);

        // An issue from own stock at its cost.
        auto issue = [&](LotKey k, int mode, double* cost) -> Outcome {
            OutPlan plan;
            if (planOut(h, k, mode, q, allowNegative && mode == 0, dec, &plan) == -1)
                return Outcome::fail(-1, ware, {}, {}, k.stock);
            double c = plan.cost;
            if (plan.noBasis) {
                c = g.intoPrice > kEps ? roundTo(q * g.intoPrice, dec.sum) : stated;
                if (c < kEps && !zeroConfirmed)
                    return Outcome::fail(-54, ware, {}, {}, k.stock);
                plan.setCostOfNegative(c);
            }
            if (!stockWriter.apply(m.billId, l.detailId, type, m.date, k, plan.takes, -1, &err))
                return Outcome::fail(-2, ware, {}, {}, k.stock);
            *cost = c;
            return {};
        };
        auto receive = [&](const LotKey& k, double value) -> Outcome {
            if (!stockWriter.apply(m.billId, l.detailId, type, m.date, k, planIn(h, k, g.costingMode, q, value), 1, &err))
                return Outcome::fail(-2, ware, {}, {}, k.stock);
            return {};
        };

        double c = 0; // the value that moved
        const int own = ownDirection(type);
        // Partner stock that goods leave comes first: its carried value is what comes back in.
        struct Held {
            Holding row;
            QString partner;
            double carried = 0; // the value that leaves it
        };
        std::vector<Held> partnerRows; // one per partner effect
        for (const PartnerEffect& e : partnerFx) {
            const QString who = e.customerOfSource ? repairCustomer(h, l, partner) : partner;
            const Holding r = readHolding(h, PartnerStock, m.company, e.stock, who, ware);
            double carried = 0;
            if (e.dir < 0) {
                if (r.qty < q - kEps)
                    return Outcome::fail(-1, ware, who, {}, e.stock);
                carried = c = carriedValue(r, q, dec);
            }
            partnerRows.push_back({r, who, carried});
        }

        if (own < 0) {
            if (const Outcome o = issue(key, g.costingMode, &c); o.code < 0)
                return o;
        } else if (own > 0) {
            if (partnerFx.empty() || partnerFx.front().dir > 0) {
                // Found, returned or borrowed goods: the value the line states, else the current cost.
                c = incomingValue(h, key, stated, q, g.intoPrice, dec);
                if (c < kEps && !zeroConfirmed)
                    return Outcome::fail(-5, ware, {}, {}, stock);
            }
            if (const Outcome o = receive(key, c); o.code < 0)
                return o;
        } else if (isTransfer(type) || type == 143) {
            LotKey from = key;
            LotKey to = key;
            if (isTransfer(type))
                from.stock = m.stock2;
            else
                to.position = l.text(lc.position2);
            if (const Outcome o = issue(from, g.costingMode, &c); o.code < 0)
                return o;
            if (const Outcome o = receive(to, c); o.code < 0)
                return o;
        } else if (type == 195) {
            // The batch being changed is the lot the line names; the goods come back under the new batch.
            LotKey from = key;
            from.wareNumber = int(l.num(lc.promote));
            from.block = l.text(lc.oldBlock);
            if (const Outcome o = issue(from, from.wareNumber > 0 ? 3 : g.costingMode, &c); o.code < 0)
                return o;
            LotKey to = key;
            to.wareNumber = 0;
            if (!stockWriter.apply(m.billId, l.detailId, type, m.date, to, {{0, q, c}}, 1, &err))
                return Outcome::fail(-2, ware, {}, {}, stock);
        } else if (offBook != 0) {
            const Holding r = readHolding(h, OffBookStock, m.company, m.stock, partner, ware);
            if (offBook < 0 && r.qty < q - kEps)
                return Outcome::fail(-1, ware, partner, {}, m.stock);
            c = offBook < 0 ? carriedValue(r, q, dec) : stated;
            if (!moveHolding(h, OffBookStock, m.billId, l.detailId, type, m.date, m.company, m.stock, partner, ware, r, offBook * q,
                             offBook * c, dec))
                return Outcome::fail(-2, ware);
        } else if (isValueOnly(type)) {
            c = roundTo(l.num(lc.sumTo), dec.sum);
        }

        for (size_t i = 0; i < partnerFx.size(); ++i) {
            const PartnerEffect& e = partnerFx[i];
            // Repair goods carry no value; lent and borrowed goods carry what moved.
            const double value = (type >= 167 && type <= 170) ? 0.0 : e.dir < 0 ? partnerRows[i].carried : c;
            if (!moveHolding(h, PartnerStock, m.billId, l.detailId, type, m.date, m.company, e.stock, partnerRows[i].partner, ware,
                             partnerRows[i].row, e.dir * q, e.dir * value, dec))
                return Outcome::fail(-2, ware);
        }

        // The stored line, signed by the direction of its goods; its cost is the magnitude of what moved.
        QVariantList v = postedLineRow(l, m.billId, type, m.company, sign, std::fabs(c), dec);
        if (isValueOnly(type))
            v[2 + lc.sumTo] = c;
        lineRows.push_back(std::move(v));
        lineWares.push_back(ware);

        // Account rows, natural signs.
        switch (type) {
        case 131: case 134: case 142: case 144: case 147: case 148:
            balanced(l.detailId, gainCounter, c, stock, ware, q);
            break;
        case 132: case 133: case 141: case 145: case 146: case 149:
            balanced(l.detailId, lossCounter, -c, stock, ware, -q);
            break;
        case 164: case 165:
            balanced(l.detailId, accLent, type == 164 ? -c : c, stock, ware, type == 164 ? -q : q);
            break;
        case 161:
            balanced(l.detailId, accBorrowed, c, stock, ware, q);
            break;
        case 162: {
            const double carried = partnerRows.front().carried;
            account(l.detailId, accStock, -c, stock, ware, -q);
            account(l.detailId, accBorrowed, -carried, stock, ware, 0);
            account(l.detailId, accCost, c - carried, stock, ware, 0);
            break;
        }
        case 154:
            account(l.detailId, accEntrustOut, c, {}, ware, 0);
            account(l.detailId, accCost, -c, {}, ware, 0);
            break;
        case 158:
            account(l.detailId, accEntrustIn, c, {}, ware, 0);
            account(l.detailId, accCost, c, {}, ware, 0);
            break;
        default: break;
        }
    }

    if (const Outcome written = writePostedLines(h, stage, QStringLiteral("AAAAAAT"), lineRows, lineWares, stockWriter);
        written.code < 0)
        return written;
    if (!ledger.writeAll(rows, &err))
        return ledger.failure(m.billId);
    if (const Outcome repair = applyRepairIssue(h, m.billId, type); repair.code < 0)
        return repair;
    if (!run(h, QStringLiteral("UPDATE AAAAABG SET Draft = 2, StageID = NULL, AuditingMan = ?, SaveTimes = ? WHERE BillID = ?"),
             {userId, QDateTime::currentSecsSinceEpoch(), m.billId}))
        return Outcome::fail(-2);
    return {};
}

HeldStock readHeldStock(sqlite3* h, int stockKind, const QString& company, const QString& pseudo, const QString& partner,
                        const QString& ware)
{
    return stockpost::readHolding(h, stockKind, company, pseudo, partner, ware);
}

double heldValueOf(const HeldStock& held, double q, const Decimals& dec)
{
    return stockpost::carriedValue(held, q, dec);
}

bool moveHeldStock(sqlite3* h, int stockKind, qint64 billId, qint64 detailId, int billType, const QString& date,
                   const QString& company, const QString& pseudo, const QString& partner, const QString& ware,
                   const HeldStock& held, double dq, double ds, const Decimals& dec)
{
    return stockpost::moveHolding(h, stockKind, billId, detailId, billType, date, company, pseudo, partner, ware, held, dq, ds,
                                  dec);
}

int undoPartnerStockMove(sqlite3* h, qint64 redId, qint64 detailId, int billType, const QString& date, int stockKind,
                         qint64 rowId, double qty, double sum, const Decimals& dec)
{
    using namespace stockpost;
    store::Stmt& q = cachedStmt(h, stockKind != OffBookStock
                                       ? QStringLiteral("SELECT Quantity, CompanyID, StockID, ClientID, WareID FROM %1 WHERE IndexID = ?")
                                             .arg(heldTable(stockKind))
                                       : QStringLiteral("SELECT Quantity, CompanyID, printf('%05d', ReplaceType), ClientID, WareID "
                                                        "FROM AAAAAEQ WHERE IndexID = ?"));
    q.bind(1, rowId);
    if (!q.step())
        return -1;
    Holding r{rowId, q.real(0), 0};
    const QString company = q.text(1), where = q.text(2), client = q.text(3), ware = q.text(4);
    q.reset();
    // What came in must still be there to go back.
    if (qty > kEps && r.qty - qty < -kEps)
        return -1;
    return moveHolding(h, stockKind, redId, detailId, billType, date, company, where, client, ware, r, -qty, -sum, dec) ? 0 : -2;
}

} // namespace server::bills
