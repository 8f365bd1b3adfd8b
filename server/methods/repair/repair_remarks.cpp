// Changes to a saved repair order outside its edit state: the remarks of a reception order or the
// driver and accident data of an insurance order, and the master-car link (the other car of an
// accident, its order and its insured person). Bound values only; the bill type's right decides.
#include "server/core/Method.h"
#include "server/methods/MasterDataCommon.h"
#include "server/store/Db.h"
#include "server/store/Sql.h"

#include <QDateTime>

namespace server {

namespace repairremarks {
namespace {

constexpr int kTextLimit = 2600;
constexpr int kBadInput = -103, kWrongStep = -102, kNoOrder = -1;

struct OrderRow {
    int billType = 0;
    int step = 0;
    bool found = false;
};

OrderRow orderOf(sqlite3* h, qint64 billId)
{
    store::Stmt q(h, QStringLiteral("SELECT B.BillType, IFNULL(Y.BillStep, 0) FROM AAAAABG B JOIN AAAABYW Y ON Y.STBillID = B.BillID "
                                    "WHERE B.BillID = ? AND B.BillType BETWEEN 251 AND 255"));
    q.bind(1, billId);
    OrderRow r;
    if (q.step()) {
        r.billType = int(q.integer(0));
        r.step = int(q.integer(1));
        r.found = true;
    }
    return r;
}

// The call's order, after its argument count, the caller's own user id and the order type's
// right; false (result -1) when there is no such order.
bool openOrder(Call& c, int args, const char* method, OrderRow* order)
{
    md::requireArgs(c, args, method);
    c.requireOwnUser(0);
    *order = orderOf(c.handle(), c.integer(2));
    if (!order->found) {
        c.setResult(kNoOrder);
        return false;
    }
    md::requireBillRight(c, order->billType, 1);
    return true;
}

// SrvSaveRepairRemarks: user, company, bill id, PlanOverDate, SenderName, SenderMovePhone,
// GuestMemo, DriverName, DriverMovephone, InsureAdventAddress, BreakSite, InsureOddsReason, Memo,
// var result: 0, -1 no such order, -103 a text over the limit or a planned date that is none.
// A reception order takes the first four, an insurance order the next five; both the memo.
void saveRemarks(Call& c)
{
    OrderRow order;
    if (!openOrder(c, 14, "SrvSaveRepairRemarks", &order))
        return;
    sqlite3* h = c.handle();
    const qint64 billId = c.integer(2);
    for (int i = 3; i <= 12; ++i)
        if (c.text(i).size() > kTextLimit) {
            c.setResult(kBadInput);
            return;
        }
    store::Sql sets;
    if (order.billType == 251) {
        const QDateTime plan = QDateTime::fromString(c.text(3), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (!c.text(3).isEmpty() && !plan.isValid()) {
            c.setResult(kBadInput);
            return;
        }
        sets = store::Sql(QStringLiteral("PlanOverDate = ?, SenderName = ?, SenderMovePhone = ?, GuestMemo = ?"),
                          c.text(3).isEmpty() ? QVariant() : QVariant(c.text(3)), c.text(4), c.text(5), c.text(6));
    } else if (order.billType == 254) {
        sets = store::Sql(QStringLiteral("DriverName = ?, DriverMovephone = ?, InsureAdventAddress = ?, BreakSite = ?, InsureOddsReason = ?"),
                          c.text(7), c.text(8), c.text(9), c.text(10), c.text(11));
    }
    const store::Sql update = QStringLiteral("UPDATE AAAABYW SET ") + sets + store::Sql(QStringLiteral(" WHERE STBillID = ?"), billId);
    if (!sets.isEmpty() && !md::runQuiet(h, update.text(), update.values()))
        throw MethodError("SrvSaveRepairRemarks: the order could not be written");
    if (!md::runQuiet(h, QStringLiteral("UPDATE AAAAABG SET Memo = ? WHERE BillID = ?"), {c.text(12), billId}))
        throw MethodError("SrvSaveRepairRemarks: the order could not be written");
    c.setResult(0);
}

// SrvRepairMasterLink: user, company, bill id, then var step, master car id, its plate, its
// identification number, master order id, its number, insured person id, its name, var result
// (0, or -1 without such an order).
void masterLink(Call& c)
{
    OrderRow order;
    if (!openOrder(c, 12, "SrvRepairMasterLink", &order))
        return;
    sqlite3* h = c.handle();
    const qint64 billId = c.integer(2);
    store::Stmt q(h, QStringLiteral(
        "SELECT IFNULL(Y.BillStep, 0), IFNULL(Y.MasterCarID, 0), IFNULL(C.LongName, ''), IFNULL(C.VINNumber, ''), "
        "IFNULL(Y.MasterBillID, 0), IFNULL(B.Number, ''), IFNULL(Y.MasterInsureID, ''), IFNULL(D.LongName, '') "
        "FROM AAAABYW Y LEFT JOIN AAAABZI C ON C.IndexID = Y.MasterCarID LEFT JOIN AAAAABY D ON D.SelfID = Y.MasterInsureID "
        "LEFT JOIN AAAAABG B ON B.BillID = Y.MasterBillID WHERE Y.STBillID = ?"));
    q.bind(1, billId);
    if (!q.step()) {
        c.setResult(kNoOrder);
        return;
    }
    for (int i = 0; i < 8; ++i)
        c.set(3 + i, (i == 0 || i == 1 || i == 4) ? QVariant(q.integer(i)) : QVariant(q.text(i)));
    c.setResult(0);
}

// SrvSaveRepairMasterLink: user, company, bill id, master car id, master order id, insured
// person id, var result: 0, -1 no such order, -102 the order is past check-in, -103 a car, order
// or person that does not exist. An insurance order also takes its insurer from the master order,
// else from the master car's record, else keeps its own.
void saveMasterLink(Call& c)
{
    OrderRow order;
    if (!openOrder(c, 7, "SrvSaveRepairMasterLink", &order))
        return;
    sqlite3* h = c.handle();
    const qint64 billId = c.integer(2);
    if (order.step > 2) {
        c.setResult(kWrongStep);
        return;
    }
    const qint64 car = c.integer(3), masterBill = c.integer(4);
    const QString person = c.text(5).trimmed();
    const auto exists = [h](const char* sql, const QVariant& key) { return store::scalar(h, QLatin1String(sql), {key}).isValid(); };
    if ((car != 0 && !exists("SELECT 1 FROM AAAABZI WHERE IndexID = ?", car)) ||
        (masterBill != 0 && !exists("SELECT 1 FROM AAAABYW WHERE STBillID = ?", masterBill)) ||
        (!person.isEmpty() && !exists("SELECT 1 FROM AAAAABY WHERE SelfID = ?", person)) || masterBill == billId) {
        c.setResult(kBadInput);
        return;
    }
    store::Sql sets(QStringLiteral("MasterCarID = ?, MasterBillID = ?, MasterInsureID = ?"), car, masterBill, person);
    if (order.billType == 254) {
        QString insurer = masterBill != 0
                              ? store::scalar(h, QStringLiteral("SELECT IFNULL(PClientID, '') FROM AAAABYW WHERE STBillID = ?"), {masterBill})
                                    .toString()
                              : QString();
        if (insurer.trimmed().isEmpty() && car != 0)
            insurer = store::scalar(h, QStringLiteral("SELECT IFNULL(InsureID, '') FROM AAAABZI WHERE IndexID = ?"), {car}).toString();
        if (!insurer.trimmed().isEmpty())
            sets += store::Sql(QStringLiteral(", PClientID = ?"), insurer);
    }
    const store::Sql update = QStringLiteral("UPDATE AAAABYW SET ") + sets + store::Sql(QStringLiteral(" WHERE STBillID = ?"), billId);
    if (!md::runQuiet(h, update.text(), update.values()))
        throw MethodError("SrvSaveRepairMasterLink: the order could not be written");
    c.setResult(0);
}

} // namespace
} // namespace repairremarks

void registerRepairRemarkMethods()
{
    using namespace repairremarks;
    Registry& r = Registry::instance();
    r.add({0, QStringLiteral("SrvSaveRepairRemarks"), Access::Operator, Tx::Write, saveRemarks});
    r.add({0, QStringLiteral("SrvRepairMasterLink"), Access::Operator, Tx::None, masterLink});
    r.add({0, QStringLiteral("SrvSaveRepairMasterLink"), Access::Operator, Tx::Write, saveMasterLink});
}

} // namespace server
