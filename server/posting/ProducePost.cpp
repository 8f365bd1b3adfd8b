// Posting of the two-grid stock bills: production (materials out of the bill's first warehouse,
// products into its second, the material cost becoming the products' cost to the cent) and the
// purchase and sales exchanges (goods out at cost, goods in at their amounts, the margin to the
// partner's payable or receivable). Lots, the stock journal and the account journal move as the
// other posts move them, so the red reversal undoes a production or an exchange like any bill.
#include "server/posting/Cost.h"
#include "server/posting/Ledger.h"
#include "server/posting/Posting.h"

#include "server/store/Db.h"

#include <QDateTime>
#include <cmath>
#include <sqlite3.h>

namespace server::bills {


QString produceLineTable(int t)
{
    return t == 135 ? QStringLiteral("AAAAAAT") : t == 120 ? QStringLiteral("AAAAABB") : QStringLiteral("AAAAAAP");
}

namespace producepost {
namespace {

constexpr int kGridOne = 1001;
constexpr int kGridTwo = 1002;

// Which grid's goods leave stock: grid one of production and the purchase exchange, grid two
// of the sales exchange (grid one holds what the customer brings back).
bool gridLeaves(int type, int orientation)
{
    return type == 120 ? orientation == kGridTwo : orientation == kGridOne;
}

struct Head {
    bool staged = false;
    int type = 0;
    QString date, company, client, payee, person, stock, stock2, ifCheck;
};

bool readProduceHead(sqlite3* h, qint64 billId, Head* m)
{
    store::Stmt& q = cachedStmt(h, QStringLiteral("SELECT BillType, StageID IS NOT NULL, Date, CompanyID, ClientID, PayeeID, PersonID, "
                                                  "StockID, StockID2, IfCheck FROM AAAAABG WHERE BillID = ?"));
    q.bind(1, billId);
    if (!q.step())
        return false;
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

// The value a line states for what comes in: its discounted amount, else its amount.
double statedAmount(const Line& l, const LineCols& lc, const Decimals& dec)
{
    const double n = roundTo(std::fabs(l.num(lc.discountSumTo)), dec.sum);
    return n > kEps ? n : roundTo(std::fabs(l.num(lc.sumTo)), dec.sum);
}

} // namespace

// Splits `total` over the products by their weights; the last product takes what rounding
// leaves, so the shares add up to the total exactly.
std::vector<double> splitCost(double total, const std::vector<double>& weights, int sumDecimals)
{
    std::vector<double> shares(weights.size(), 0.0);
    if (weights.empty())
        return shares;
    double w = 0;
    for (double x : weights)
        w += x;
    double given = 0;
    for (size_t i = 0; i + 1 < weights.size(); ++i) {
        shares[i] = w > kEps ? roundTo(total * weights[i] / w, sumDecimals) : 0.0;
        given += shares[i];
    }
    shares.back() = roundTo(total - given, sumDecimals);
    return shares;
}

} // namespace producepost

Outcome postProduceStaged(store::Db& db, const Stage& stage, const QString& userId)
{
    using namespace producepost;
    sqlite3* h = db.handle();
    StatementScope scope(db);
    Head m;
    if (!readProduceHead(h, stage.billId, &m) || !m.staged || m.type != stage.billType || !isProduceType(m.type))
        return Outcome::fail(-102);
    const int type = m.type;
    if (const int period = checkPostingPeriod(h, m.date); period < 0)
        return Outcome::fail(period);

    const QString partner = m.payee.isEmpty() ? m.client : m.payee;
    if (type != 135 && (partner.isEmpty() || !leafExists(h, QStringLiteral("AAAAABY"), partner)))
        return Outcome::fail(-133, {}, partner);
    for (const QString& w : {m.stock, m.stock2})
        if (!w.isEmpty() && !leafExists(h, QStringLiteral("AAAAAEO"), w))
            return Outcome::fail(-135, {}, {}, {}, w);

    const LineCols& lc = lineCols();
    QHash<QString, GoodsInfo> goodsCache;
    if (const Outcome checked = checkStagedGoods(h, stage, true, true, &goodsCache); checked.code < 0)
        return checked;
    // Both grids hold goods: a production without materials or products moves no cost.
    bool hasOne = false, hasTwo = false;
    for (const Line& l : stage.lines) {
        if (l.text(lc.ware).isEmpty())
            continue;
        const int o = int(l.num(lc.orientation));
        hasOne = hasOne || o == kGridOne;
        hasTwo = hasTwo || o == kGridTwo;
    }
    if (!hasOne || !hasTwo)
        return Outcome::fail(-3);

    if (const Outcome sn = postStagedSerials(h, stage, m.company, partner, m.person, m.date); sn.code < 0) return sn;

    const Decimals dec = Decimals::read(h);
    const bool allowNegative = option(h, 83);
    const QString accStock = systemAccount(h, QStringLiteral("ACCOUNT_STOCK_GOODS_ID"));
    const QString accCost = systemAccount(h, QStringLiteral("ACCOUNT_SELL_COST_ID"));
    const QString accIncome = systemAccount(h, QStringLiteral("ACCOUNT_SELL_INCOME_ID"));
    const QString accPref = systemAccount(h, QStringLiteral("ACCOUNT_PREFERENTIAL_ID"));
    const QString accExpense = otherExpenseAccount(h);
    Ledger ledger(h, dec);
    std::vector<Ledger::Row> rows;
    auto account = [&](qint64 detailId, const QString& acc, double amount, int orientation, const QString& stock,
                       const QString& ware, double qty) {
        if (acc.isEmpty() || std::fabs(amount) < kEps)
            return;
        Ledger::Row r;
        r.billId = stage.billId;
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
        r.orientation = orientation;
        rows.push_back(r);
    };

    QString err;
    StockWriter stockWriter(h, dec);
    std::vector<QVariantList> lineRows;
    std::vector<QString> lineWares;
    auto baseQty = [&](const Line& l) {
        const double unitRate = std::fabs(l.num(lc.unitRate)) < kEps ? 1.0 : l.num(lc.unitRate);
        return roundTo(std::fabs(l.num(lc.quantity)) * unitRate, dec.qty);
    };

    // Goods that leave first: their cost is what the products of a production receive.
    double materialCost = 0;
    for (const Line& l : stage.lines) {
        const QString ware = l.text(lc.ware);
        const int orientation = int(l.num(lc.orientation));
        if (ware.isEmpty() || !gridLeaves(type, orientation))
            continue;
        const GoodsInfo& g = goodsCache[ware];
        const QString stock = l.text(lc.stock);
        const double q = baseQty(l);
        const LotKey key = lineLotKey(l, m.company);
        OutPlan plan;
        if (planOut(h, key, g.costingMode, q, allowNegative && g.costingMode == 0, dec, &plan) == -1)
            return Outcome::fail(-1, ware, {}, {}, stock);
        double c = plan.cost;
        if (plan.noBasis) {
            c = g.intoPrice > kEps ? roundTo(q * g.intoPrice, dec.sum)
                                   : roundTo(std::fabs(l.num(lc.costPrice)) * std::fabs(l.num(lc.quantity)), dec.sum);
            if (c < kEps && l.num(lc.zeroCost) == 0)
                return Outcome::fail(-54, ware, {}, {}, stock);
            plan.setCostOfNegative(c);
        }
        if (!stockWriter.apply(stage.billId, l.detailId, type, m.date, key, plan.takes, -1, &err))
            return Outcome::fail(-2, ware, {}, {}, stock);
        materialCost += c;
        lineRows.push_back(postedLineRow(l, stage.billId, type, m.company, -1, c, dec));
        lineWares.push_back(ware);
        account(l.detailId, accStock, -c, 0, stock, ware, -q);
        if (type == 119) {
            // Goods handed back to the supplier at their stated amount; the rest is cost of sales.
            account(l.detailId, accCost, c - statedAmount(l, lc, dec), 0, stock, ware, 0);
        } else if (type == 120) {
            account(l.detailId, accCost, c, 0, stock, ware, 0);
            account(l.detailId, accIncome, statedAmount(l, lc, dec), 0, stock, ware, 0);
        }
    }
    materialCost = roundTo(materialCost, dec.sum);

    // Goods that come in: products share the material cost, exchanged goods come in at their amounts.
    std::vector<const Line*> incoming;
    std::vector<double> weights;
    for (const Line& l : stage.lines)
        if (!l.text(lc.ware).isEmpty() && !gridLeaves(type, int(l.num(lc.orientation))))
            incoming.push_back(&l);
    if (type == 135) {
        // By the products' cost amounts, else their amounts, else their quantities.
        for (int pass = 0; pass < 3 && weights.empty(); ++pass) {
            double total = 0;
            std::vector<double> w;
            for (const Line* l : incoming) {
                const double x = pass == 0 ? std::fabs(l->num(lc.costSumTo)) : pass == 1 ? std::fabs(l->num(lc.sumTo)) : baseQty(*l);
                w.push_back(x);
                total += x;
            }
            if (total > kEps)
                weights = std::move(w);
        }
    }
    const std::vector<double> shares = type == 135 ? splitCost(materialCost, weights, dec.sum) : std::vector<double>();
    for (size_t i = 0; i < incoming.size(); ++i) {
        const Line& l = *incoming[i];
        const QString ware = l.text(lc.ware);
        const GoodsInfo& g = goodsCache[ware];
        const QString stock = l.text(lc.stock);
        const double q = baseQty(l);
        const LotKey key = lineLotKey(l, m.company);
        const double c = type == 135 ? shares[i] : statedAmount(l, lc, dec);
        if (type != 135 && c < kEps && l.num(lc.zeroCost) == 0)
            return Outcome::fail(-5, ware, {}, {}, stock);
        if (!stockWriter.apply(stage.billId, l.detailId, type, m.date, key, planIn(h, key, g.costingMode, q, c), 1, &err))
            return Outcome::fail(-2, ware, {}, {}, stock);
        lineRows.push_back(postedLineRow(l, stage.billId, type, m.company, 1, c, dec));
        lineWares.push_back(ware);
        account(l.detailId, accStock, c, 0, stock, ware, q);
        if (type == 120) {
            // Goods the customer brings back, as a sales return valued at their amount.
            account(l.detailId, accCost, -c, 0, stock, ware, 0);
            account(l.detailId, accIncome, -c, 0, stock, ware, 0);
        }
    }

    // Money lines: the payment leaves (production, purchase exchange) or arrives (sales
    // exchange) through its account, the discount goes to the preferential account.
    for (const Line& l : stage.lines) {
        if (!l.text(lc.ware).isEmpty())
            continue;
        const int orientation = int(l.num(lc.orientation));
        double a = l.num(lc.sumTo);
        if (std::fabs(a) < kEps)
            a = l.num(lc.discountSumTo);
        QString acc = l.text(lc.account);
        if (orientation == 1010)
            account(l.detailId, acc, (type == 120 ? a : -a) * Ledger::sign(acc), 1010, l.text(lc.stock), {}, 0);
        else if (orientation == 1011)
            account(l.detailId, acc.isEmpty() ? accPref : acc, type == 119 ? -a : a, 1011, l.text(lc.stock), {}, 0);
    }

    // What is left balances against the partner of an exchange, or the bill's difference
    // subject (else general expenses) of a production.
    double side = 0;
    for (const Ledger::Row& r : rows)
        side += Ledger::sign(r.account) * r.sumTo;
    const QString counter = type == 119 ? ledger.payable() : type == 120 ? ledger.receive() : differenceAccount(h, m.ifCheck, accExpense);
    if (const double rest = roundTo(-side / Ledger::sign(counter), dec.sum); std::fabs(rest) > kEps)
        account(0, counter, rest, 0, m.stock, {}, 0);

    if (const Outcome written = writePostedLines(h, stage, produceLineTable(type), lineRows, lineWares, stockWriter);
        written.code < 0)
        return written;
    if (!ledger.writeAll(rows, &err))
        return ledger.failure(stage.billId);
    if (!Ledger::run(h, QStringLiteral("UPDATE AAAAABG SET Draft = 2, StageID = NULL, AuditingMan = ?, SaveTimes = ? WHERE BillID = ?"),
                     {userId, QDateTime::currentSecsSinceEpoch(), stage.billId}))
        return Outcome::fail(-2);
    return {};
}

} // namespace server::bills
