// Bill methods of the trade bills: posting (1033), red reversal (1037) with what it would take out
// of stock (SrvReversalStockOut), and the deletion of a
// reversed bill with its red copy (reached through 1054), the partner's credit figures (1073), the
// cost an issue would take (1083) and the last trade prices (1112). Saving masters, lines and
// drafts is in bill_stage.cpp, the posting rules in bill_post.cpp.
#include "server/posting/Cost.h"
#include "server/posting/Numbers.h"
#include "server/posting/Posting.h"

#include "server/core/Log.h"
#include "server/core/Method.h"
#include "server/core/Session.h"
#include "server/methods/MasterDataCommon.h"
#include "server/store/Db.h"

#include <cmath>

namespace server::bills {

void registerSaveMethods();

namespace {

using md::requireBillRight;

void setOutcome(Call& c, int resultIndex, const Outcome& o)
{
    c.set(resultIndex, o.code);
    c.set(resultIndex + 1, o.goods);
    c.set(resultIndex + 2, o.partner);
    c.set(resultIndex + 3, o.account);
    c.set(resultIndex + 4, o.warehouse);
}

// Removes a stage whose post was refused: the client always sends a new bill afterwards.
void discardStagedMaster(store::Db& db, qint64 billId)
{
    store::Transaction tx(db);
    store::Stmt del(db.handle(), QStringLiteral("DELETE FROM AAAAABG WHERE BillID = ? AND StageID IS NOT NULL"));
    del.bind(1, billId);
    del.step();
    // The note of the draft it was copied from goes with it.
    store::Stmt origin(db.handle(), QStringLiteral("DELETE FROM SRV_BillOrigins WHERE BillID = ?1 AND NOT EXISTS "
                                                   "(SELECT 1 FROM AAAAABG WHERE BillID = ?1)"));
    origin.bind(1, billId);
    origin.step();
    tx.commit();
}

// (1033) user, company, profile, bill ID, bill type, right flag, IsMobileBill, var result,
// var goods, var partner, var account, var warehouse.
void postBill(Call& c)
{
    if (c.count() < 8)
        throw MethodError("malformed arguments: bill ID, type and result expected");
    const QString user = c.requireOwnUser(0);
    const qint64 billId = c.integer(3);
    const int billType = int(c.integer(4));
    store::Db& db = *c.db();
    const int resultAt = 7;

    Stage stage;
    if (!stages::take(db.path(), billId, &stage)) {
        requireBillRight(c, billType, 3);
        requireBillRight(c, 404, 1);
        // A repeated post of a bill this operator has posted answers 0 and does nothing.
        store::Stmt q(db.handle(), QStringLiteral("SELECT Draft, AuditingMan, StageID IS NULL, Abolish FROM AAAAABG WHERE BillID = ?"));
        q.bind(1, billId);
        const bool posted = q.step() && q.integer(0) == 2 && q.text(1) == user && q.integer(2) == 1 && q.text(3) != QLatin1String("T");
        setOutcome(c, resultAt, posted ? Outcome{} : Outcome::fail(-102));
        return;
    }
    // A card dialog's money bill posts under the card right it was staged under.
    const bool allowed = stage.cardRight > 0 ? holdsRight(user, c.rights(), stage.cardRight, 1)
                                             : holdsRight(user, c.rights(), billType, 3) && holdsRight(user, c.rights(), 404, 1);
    if (!allowed) {
        stages::open(stage);
        if (stage.cardRight > 0)
            md::requireRight(c, stage.cardRight, 1);
        requireBillRight(c, billType, 3);
        requireBillRight(c, 404, 1);
    }
    if (stage.owner != user) {
        stages::open(stage);
        setOutcome(c, resultAt, Outcome::fail(-102));
        return;
    }
    if (stage.failed) {
        discardStagedMaster(db, billId);
        setOutcome(c, resultAt, Outcome::fail(-102));
        return;
    }
    // A card's top-up or withdrawal of nothing is no bill.
    if (const QString refused = stage.cardRight > 0 && (billType == 171 || billType == 172) ? numbers::checkCardMoney(stage.lines)
                                                                                             : QString();
        !refused.isEmpty()) {
        discardStagedMaster(db, billId);
        setOutcome(c, resultAt, Outcome::fail(-1));
        c.setMessage(refused);
        return;
    }
    // Read before the file's write turn: the operator's rights are no part of the books.
    const bool writesPrice = holdsRight(user, c.rights(), 590, 1);
    Outcome o;
    QString err;
    const store::GroupWrite written = store::writeInGroup(db, [&](store::Db& writer) {
        try {
            o = postStaged(writer, stage, user, writesPrice);
        } catch (const std::exception& e) {
            logLine(QStringLiteral("post of bill %1 failed: %2").arg(billId).arg(QString::fromUtf8(e.what())));
            o = Outcome::fail(-1090);
        }
        return o.code >= 0;
    }, &err);
    if (written == store::GroupWrite::Busy) {
        stages::open(stage);
        throw MethodError("the account set is busy");
    }
    if (written == store::GroupWrite::Failed && o.code >= 0) {
        logLine(QStringLiteral("post of bill %1: commit failed: %2").arg(billId).arg(err));
        o = Outcome::fail(-2);
    }
    if (o.code < 0)
        discardStagedMaster(db, billId);
    setOutcome(c, resultAt, o);
}

// (1037) user, company, bill ID, four var values, var result.
void redReverseBill(Call& c)
{
    if (c.count() < 8)
        throw MethodError("malformed arguments");
    const QString user = c.requireOwnUser(0);
    const qint64 billId = c.integer(2);
    store::Db& db = *c.db();
    const int billType = store::scalar(db.handle(), QStringLiteral("SELECT BillType FROM AAAAABG WHERE BillID = ?"), {billId}).toInt();
    requireBillRight(c, 551, 1);
    requireBillRight(c, billType, 3);
    Outcome o;
    store::Transaction tx(db);
    if (!tx.active())
        throw MethodError("the account set is busy");
    try {
        o = redReverse(db, billId, user);
        if (const int undone = o.code >= 0 ? undoSourceLinks(db.handle(), billId) : 0; undone < 0) o = Outcome::fail(undone);
        if (const Outcome card = o.code >= 0 ? reverseCardEffects(db, billId, user) : Outcome{}; card.code < 0) o = card;
    } catch (const std::exception& e) {
        logLine(QStringLiteral("reversal of bill %1 failed: %2").arg(billId).arg(QString::fromUtf8(e.what())));
        o = Outcome::fail(-109);
    }
    if (o.code >= 0 && !tx.commit())
        o = Outcome::fail(-109);
    if (o.code < 0)
        tx.rollback();
    c.set(3, o.goods);
    c.set(4, o.partner);
    c.set(5, o.account);
    c.set(6, o.warehouse);
    c.set(7, o.code);
}

// (SrvReversalStockOut) user, company, bill ID, var lines, var result: what the red reversal of
// the bill would take back out of own stock, net per goods and warehouse, one line each of goods,
// warehouse, base quantity, costing mode, code and name joined by tabs; the count of lines. The
// client asks the negative-stock question over them before 1037, which decides.
void reversalStockOut(Call& c)
{
    if (c.count() < 5)
        throw MethodError("malformed arguments");
    c.requireOwnUser(0);
    requireBillRight(c, 551, 1);
    store::Stmt q(c.handle(), QStringLiteral("SELECT m.WareID, m.StockID, SUM(m.Quantity), IFNULL(w.CostingMode, 0), "
                                             "IFNULL(w.CodeName, ''), IFNULL(w.LongName, '') FROM SRV_StockMove m "
                                             "LEFT JOIN AAAAAFT w ON w.SelfID = m.WareID WHERE m.BillID = ? AND m.StockKind = 0 "
                                             "GROUP BY m.WareID, m.StockID HAVING SUM(m.Quantity) > 0 ORDER BY MIN(m.IndexID)"));
    q.bind(1, c.integer(2));
    QStringList lines;
    while (q.step())
        lines << QStringList{q.text(0), q.text(1), QString::number(q.real(2), 'g', 15), QString::number(q.integer(3)), q.text(4),
                             q.text(5)}
                     .join(QLatin1Char('\t'));
    c.set(3, lines.join(QLatin1Char('\n')));
    c.setResult(int(lines.size()));
}

// The reversed bill `billId` and its red copy, or the copy and the bill it reverses; false for a
// posted bill not reversed. `voucher` tells whether a voucher was made from either.
bool reversedPair(sqlite3* h, qint64 billId, qint64 pair[2], bool* voucher)
{
    store::Stmt q(h, QStringLiteral("SELECT IFNULL(OldAbolish, 'F') IN ('T', '1'), IFNULL(Abolish, 'F') IN ('T', '1'), "
                                    "IFNULL(RedOfBillID, 0) FROM AAAAABG WHERE BillID = ? AND Draft = 2 AND StageID IS NULL"));
    q.bind(1, billId);
    if (!q.step() || q.integer(0) == 0)
        return false;
    const qint64 original = q.integer(1) != 0 ? q.integer(2) : billId;
    store::Stmt red(h, QStringLiteral("SELECT BillID FROM AAAAABG WHERE RedOfBillID = ? AND IFNULL(Abolish, 'F') IN ('T', '1')"));
    red.bind(1, original);
    if (original == 0 || !red.step())
        return false;
    pair[0] = original;
    pair[1] = red.integer(0);
    store::Stmt v(h, QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE BillID IN (?, ?) AND (IFNULL(cwFlag, 0) <> 0 OR "
                                    "IFNULL(ABillID, 0) <> 0)"));
    v.bindAll({pair[0], pair[1]});
    *voucher = v.step() && v.integer(0) > 0;
    return true;
}

// (1073) user, company, partner, var limit, var balance, var second balance, side 'R'/'P', var result.
void creditLimit(Call& c)
{
    if (c.count() < 8)
        throw MethodError("malformed arguments");
    c.requireOwnUser(0);
    const bool receive = c.text(6).trimmed().toUpper() != QLatin1String("P");
    store::Stmt q(c.handle(), QStringLiteral("SELECT w.%1, w.%2, y.ReceiveLimit, y.%2 FROM AAAAABY y "
                                             "LEFT JOIN AAAAABW w ON w.ClientID = y.SelfID AND w.CompanyID = ? WHERE y.SelfID = ?")
                                  .arg(receive ? QStringLiteral("ReceiveLimit") : QStringLiteral("PayableLimit"),
                                       receive ? QStringLiteral("ReceiveSumTo") : QStringLiteral("PayableSumTo")));
    q.bindAll({c.text(1), c.text(2)});
    if (!q.step()) {
        c.set(3, 0.0);
        c.set(4, 0.0);
        c.set(5, 0.0);
        c.setResult(-1);
        return;
    }
    double limit = q.real(0);
    if (limit <= 0 && receive)
        limit = q.real(2);
    c.set(3, limit);
    c.set(4, q.isNull(1) ? 0.0 : q.real(1));
    c.set(5, 0.0);
    c.setResult(0);
}

// (1083) user, company, goods, warehouse, position, quantity (negative for an issue), goods
// number, batch, marker, three texts, costing mode, var cost per base unit, var result.
void calcOutCost(Call& c)
{
    if (c.count() < 15)
        throw MethodError("malformed arguments");
    c.requireOwnUser(0);
    sqlite3* h = c.handle();
    StatementScope scope(h);
    const Decimals dec = Decimals::read(h);
    LotKey key;
    key.company = c.text(1);
    key.ware = c.text(2);
    key.stock = c.text(3);
    key.position = c.text(4);
    key.block = c.text(7);
    key.wareNumber = int(c.integer(6));
    const double q = std::fabs(c.real(5)) < 1e-9 ? 1.0 : std::fabs(c.real(5));
    const QString marker = c.text(8);
    GoodsInfo g;
    readGoods(h, key.ware, &g);
    OutPlan plan;
    const int code = planOut(h, key, g.costingMode, q, true, dec, &plan);
    double unitCost = plan.noBasis || code < 0 ? g.intoPrice : plan.cost / q;
    if (marker == QLatin1String("9999999999") && c.real(5) < 0 && plan.stockBefore + c.real(5) < -1e-9) {
        c.set(13, plan.stockBefore);
        c.setResult(-1);
        return;
    }
    unitCost = roundTo(unitCost, dec.price + 2);
    if (marker == QLatin1String("9999999998") && g.intoPrice > 1e-9) {
        const double rate = param(h, QStringLiteral("CostAbnormalRate"), QStringLiteral("0.5")).toDouble();
        if (std::fabs(unitCost - g.intoPrice) > rate * g.intoPrice) {
            c.set(13, unitCost);
            c.setResult(-2);
            return;
        }
    }
    c.set(13, unitCost);
    c.setResult(0);
}

// (1112) user, company, goods, partner, unit, var purchase price, var sale price, var purchase
// discount, var sale discount.
void lastTradePrice(Call& c)
{
    if (c.count() < 9)
        throw MethodError("malformed arguments");
    store::Stmt q(c.handle(), QStringLiteral("SELECT Side, Price, Discount FROM SRV_PriceTrack WHERE WareID = ? AND ClientID = ? AND UnitID = ?"));
    q.bindAll({c.text(2), c.text(3), c.text(4)});
    double buy = 0, sell = 0, buyDisc = 0, sellDisc = 0;
    while (q.step()) {
        if (q.integer(0) == 1) {
            buy = q.real(1);
            buyDisc = q.real(2);
        } else if (q.integer(0) == 2) {
            sell = q.real(1);
            sellDisc = q.real(2);
        }
    }
    c.set(5, buy);
    c.set(6, sell);
    c.set(7, buyDisc);
    c.set(8, sellDisc);
}

} // namespace

// A reversed bill and its red copy go together: the copy's journal, stock and serial rows cancel
// the bill's, so removing both leaves every stock, lot, balance and card as it is. -2 when a
// voucher was made from either, -1 for a posted bill not reversed or a database failure.
void deleteReversedBill(Call& c, qint64 billId)
{
    c.requireOwnUser(0);
    requireBillRight(c, 574, 1);
    store::Db& db = *c.db();
    store::Transaction tx(db);
    if (!tx.active())
        throw MethodError("the account set is busy");
    qint64 pair[2] = {0, 0};
    bool voucher = false;
    if (!reversedPair(db.handle(), billId, pair, &voucher)) {
        c.setResult(-1);
        return;
    }
    const int billType = store::scalar(db.handle(), QStringLiteral("SELECT BillType FROM AAAAABG WHERE BillID = ?"), {pair[0]}).toInt();
    requireBillRight(c, billType, 3);
    if (voucher) {
        c.setResult(-2);
        return;
    }
    // Bill IDs are unique over the masters, so each table is cleared by ID whatever the type.
    static const char* const kPairRows[] = {
        "DELETE FROM AAAAAAQ WHERE BillID IN (?1, ?2)", "DELETE FROM AAAAABC WHERE BillID IN (?1, ?2)",
        "DELETE FROM AAAAAAU WHERE BillID IN (?1, ?2)", "DELETE FROM AAAAAAP WHERE BillID IN (?1, ?2)",
        "DELETE FROM AAAAABB WHERE BillID IN (?1, ?2)", "DELETE FROM AAAAAAT WHERE BillID IN (?1, ?2)",
        "DELETE FROM AAAAABN WHERE BillID IN (?1, ?2)", "DELETE FROM AAAAABP WHERE BillID IN (?1, ?2)",
        "DELETE FROM AAAAAAN WHERE BillID IN (?1, ?2)", "DELETE FROM SRV_StockMove WHERE BillID IN (?1, ?2)",
        "DELETE FROM AAAAADT WHERE ServiceID IN (?1, ?2)", "DELETE FROM AAAAABG WHERE BillID IN (?1, ?2)",
    };
    for (const char* sql : kPairRows) {
        store::Stmt del(db.handle(), QString::fromLatin1(sql));
        del.bindAll({pair[0], pair[1]});
        del.step();
        if (!del.error().isEmpty()) {
            logLine(QStringLiteral("deletion of reversed bill %1: %2").arg(billId).arg(del.error()));
            c.setResult(-1);
            return;
        }
    }
    c.setResult(tx.commit() ? 0 : -1);
}

} // namespace server::bills

namespace server {

void registerBillMethods()
{
    bills::registerSaveMethods();
    Registry& r = Registry::instance();
    r.add({1033, QStringLiteral("SrvPostBill"), Access::Operator, Tx::None, bills::postBill});
    r.add({1037, QStringLiteral("SrvRedReverseBill"), Access::Operator, Tx::None, bills::redReverseBill});
    r.add({0, QStringLiteral("SrvReversalStockOut"), Access::Operator, Tx::None, bills::reversalStockOut});
    r.add({1073, QStringLiteral("SrvCheckCreditLimit"), Access::Operator, Tx::None, bills::creditLimit});
    r.add({1083, QStringLiteral("SrvCalcOutCost"), Access::Operator, Tx::None, bills::calcOutCost});
    r.add({1112, QStringLiteral("SrvGetLastTradePrice"), Access::Operator, Tx::None, bills::lastTradePrice});
}

} // namespace server
