// Orders, plans, quotations, requisitions and their templates: the master (1006 with Draft 0 or
// 8) and lines (1007, states 7, 8 and 5) of the order types are stored in AAAAABJ / AAAAAAX and
// move no stock or money; clearing an order's lines (1060), completing an order by hand (1047)
// and bringing the delivered state up to date for the order list (1050). Every other bill keeps
// the handlers registered before these.
#include "server/posting/Posting.h"

#include "server/core/Method.h"
#include "server/core/Session.h"
#include "server/methods/MasterDataCommon.h"
#include "server/store/Db.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <mutex>

namespace server::orders {

namespace {

using bills::cachedStmt;

bool isOrderType(int t)
{
    switch (t) {
    case 105: case 106: case 107: case 111: case 114: case 220: case 221: case 300:
        return true;
    default:
        return false;
    }
}

// Draft markers of the order master.
constexpr int kStoredOrder = 0;
constexpr int kTemplate = 8;

struct OrderColumn {
    int pos; // 1-based call position
    const char* column;
};

// Master columns of AAAAABJ by the master call's positions; 15 is the completion flag of the
// order form ("1" ticked), kept as UserOver; 32 carries the order's auditor.
const OrderColumn kOrderMasterMap[] = {
    {2, "CompanyID"},  {4, "Date"},       {5, "Number"},      {7, "BillType"},    {8, "summary"},
    {32, "AuditingMan1"}, {47, "DefDiscount"}, {48, "DefTaxRate"},
    {9, "Memo"},       {10, "ClientID"},  {11, "PayeeID"},    {12, "PersonID"},   {13, "StockID"},
    {14, "StockID2"},  {24, "ToDate"},    {26, "projectid"},  {27, "VipCardID"},  {29, "VipSaveFlag"},
    {36, "SumTo"},     {37, "FreightID"}, {44, "IsMobileBill"}, {49, "MemoOne"},  {50, "MemoTwo"},
    {52, "ShopID"},    {53, "BillNumberPrefix"}, {54, "MethodPay"}, {55, "NetPayNumber"},
    {56, "WXCouponNumber"}, {57, "WXCouponTotal"}, {59, "SizeGridMode"},
};

QSet<QString> tableColumns(sqlite3* h, const QString& table)
{
    QSet<QString> out;
    for (const QString& c : md::columnsOf(h, table))
        out.insert(c.toLower());
    return out;
}

QVariant plainValue(QVariant v)
{
    if (v.typeId() == QMetaType::Bool)
        v = v.toBool() ? 1 : 0;
    return v;
}

struct OrderRow {
    bool found = false;
    int type = 0;
    int draft = 0;
    QString maker;
};

OrderRow readOrder(sqlite3* h, qint64 id)
{
    OrderRow o;
    store::Stmt q(h, QStringLiteral("SELECT BillType, Draft, AuditingMan FROM AAAAABJ WHERE BillID = ? AND StageID IS NULL"));
    q.bind(1, id);
    if (q.step()) {
        o.found = true;
        o.type = int(q.integer(0));
        o.draft = int(q.integer(1));
        o.maker = q.text(2);
    }
    return o;
}

bool hasDeliveries(sqlite3* h, qint64 id)
{
    return store::scalar(h, QStringLiteral("SELECT 1 FROM AAAAAAX WHERE BillID = ? AND ABS(IFNULL(ToQuantity, 0)) > 0.0000001 LIMIT 1"),
                         {id})
        .isValid();
}

// ---- storing an order again -----------------------------------------------------------------
// The client sends an order as many calls and rolls nothing back. While an order or template is
// being stored again its old lines are only set aside (under the negated bill ID, where no load
// or list looks), and its old master values are kept here: a line the server refuses puts the
// old version back whole; the set-aside rows are purged once the new version stands (the next
// store of that order, its deletion, or the order list's preparation).
struct OrderRewrite {
    QString owner;
    QStringList columns;  // the master row as it was
    QVariantList values;
    bool linesSetAside = false;
    qint64 touchedMs = 0; // the store's last call
};

// A store without a call for this long has ended, as a stage without member calls does.
constexpr qint64 kRewriteIdleMs = 30000;

std::mutex& rewriteMutex()
{
    static std::mutex m;
    return m;
}

QHash<QString, OrderRewrite>& rewrites()
{
    static QHash<QString, OrderRewrite> r;
    return r;
}

QString rewriteKey(const store::Db& db, qint64 id) { return db.path() + QLatin1Char('#') + QString::number(id); }

const char* const kOrderLineTables[] = {"AAAAAAY", "AAAAABO", "AAAAAAX"};

// The rows set aside for `id` are dropped for good.
bool purgeSetAside(sqlite3* h, qint64 id)
{
    for (const char* t : kOrderLineTables)
        if (!md::runQuiet(h, QStringLiteral("DELETE FROM %1 WHERE BillID = ?").arg(QLatin1String(t)), {-id}))
            return false;
    return true;
}

// The stored version of `id` stands: nothing to put back any more.
void settleRewrite(store::Db& db, qint64 id)
{
    {
        std::lock_guard<std::mutex> lock(rewriteMutex());
        rewrites().remove(rewriteKey(db, id));
    }
    purgeSetAside(db.handle(), id);
}

// Opens the record of a new store of `id` by `owner` (an earlier one of `id` settles first);
// false when the master cannot be read.
bool beginRewrite(store::Db& db, qint64 id, const QString& owner)
{
    settleRewrite(db, id);
    store::Stmt q(db.handle(), QStringLiteral("SELECT * FROM AAAAABJ WHERE BillID = ?"));
    q.bind(1, id);
    if (!q.step())
        return false;
    OrderRewrite r;
    r.owner = owner;
    r.touchedMs = QDateTime::currentMSecsSinceEpoch();
    for (const QString& col : md::columnsOf(db.handle(), QStringLiteral("AAAAABJ"))) {
        if (col.compare(QLatin1String("BillID"), Qt::CaseInsensitive) == 0)
            continue;
        r.columns << col;
    }
    const QStringList all = md::columnsOf(db.handle(), QStringLiteral("AAAAABJ"));
    for (int i = 0; i < all.size(); ++i)
        if (all[i].compare(QLatin1String("BillID"), Qt::CaseInsensitive) != 0)
            r.values << q.value(i);
    std::lock_guard<std::mutex> lock(rewriteMutex());
    rewrites().insert(rewriteKey(db, id), r);
    return true;
}

// Whether `owner` is storing `id` again; the call counts as one of that store.
bool rewriteOf(store::Db& db, qint64 id, const QString& owner)
{
    std::lock_guard<std::mutex> lock(rewriteMutex());
    const auto it = rewrites().find(rewriteKey(db, id));
    if (it == rewrites().end() || it->owner != owner)
        return false;
    it->touchedMs = QDateTime::currentMSecsSinceEpoch();
    return true;
}

// Stores that have ended settle: those idle too long, and `owner`'s others (an operator begins
// a new save only after the last one).
void settleEnded(store::Db& db, const QString& owner, qint64 exceptId)
{
    const QString prefix = db.path() + QLatin1Char('#');
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    QList<qint64> ended;
    {
        std::lock_guard<std::mutex> lock(rewriteMutex());
        for (auto it = rewrites().cbegin(); it != rewrites().cend(); ++it) {
            if (!it.key().startsWith(prefix))
                continue;
            const qint64 id = it.key().mid(prefix.size()).toLongLong();
            if (id != exceptId && ((!owner.isEmpty() && it->owner == owner) || now - it->touchedMs > kRewriteIdleMs))
                ended << id;
        }
    }
    for (qint64 id : ended)
        settleRewrite(db, id);
}

// A refused line: the new lines go, the set-aside ones and the old master values come back.
void undoRewrite(store::Db& db, qint64 id)
{
    OrderRewrite r;
    {
        std::lock_guard<std::mutex> lock(rewriteMutex());
        const auto it = rewrites().constFind(rewriteKey(db, id));
        if (it == rewrites().constEnd())
            return;
        r = *it;
        rewrites().remove(rewriteKey(db, id));
    }
    sqlite3* h = db.handle();
    store::Transaction tx(db);
    bool ok = tx.active();
    if (r.linesSetAside)
        for (const char* t : kOrderLineTables) {
            const QString table = QLatin1String(t);
            ok = ok && md::runQuiet(h, QStringLiteral("DELETE FROM %1 WHERE BillID = ?").arg(table), {id})
                 && md::runQuiet(h, QStringLiteral("UPDATE %1 SET BillID = ? WHERE BillID = ?").arg(table), {id, -id});
        }
    QStringList sets;
    for (const QString& col : r.columns)
        sets << md::quoteIdent(col) + QStringLiteral(" = ?");
    QVariantList binds = r.values;
    binds << id;
    ok = ok && md::runQuiet(h, QStringLiteral("UPDATE AAAAABJ SET %1 WHERE BillID = ?").arg(sets.join(u',')), binds);
    if (ok)
        tx.commit();
}

// Storing an order needs the entry right of its type; a template the draft right and the draft
// list's view right, as the form asks them.
void requireStoreRights(Call& c, int type, int draft)
{
    if (draft == kTemplate) {
        md::requireBillRight(c, type, 4);
        md::requireBillRight(c, 401, 1);
    } else {
        md::requireBillRight(c, type, 2);
    }
}

// (1006) for the order types with Draft 0 or 8: the stored order's ID. Position 3 names the
// order or template being stored again: -1 when it is gone, of another type or has deliveries.
void saveOrderMaster(Call& c)
{
    const QString user = c.requireOwnUser(0);
    const int type = int(c.integer(6));
    const int draft = int(c.integer(19));
    const qint64 replaceId = c.integer(2);
    requireStoreRights(c, type, draft);
    store::Db& db = *c.db();
    sqlite3* h = db.handle();
    const QSet<QString> have = tableColumns(h, QStringLiteral("AAAAABJ"));
    QStringList cols;
    QVariantList vals;
    for (const OrderColumn& m : kOrderMasterMap) {
        if (!have.contains(QString::fromLatin1(m.column).toLower()))
            continue;
        cols << md::quoteIdent(QString::fromLatin1(m.column));
        vals << plainValue(c.arg(m.pos - 1));
    }
    cols << QStringLiteral("\"Draft\"") << QStringLiteral("\"AuditingMan\"") << QStringLiteral("\"DateTimes\"")
         << QStringLiteral("\"UserOver\"");
    vals << draft << user << QDateTime::currentDateTime().toString(Qt::ISODate)
         << (draft == kStoredOrder && c.text(14).trimmed() == QLatin1String("1") ? 1 : 0);

    settleEnded(db, user, replaceId);
    store::Transaction tx(db);
    if (!tx.active())
        throw MethodError("the account set is busy");
    qint64 id = 0;
    if (replaceId > 0) {
        const OrderRow o = readOrder(h, replaceId);
        if (!o.found || o.type != type || (o.draft != kStoredOrder && o.draft != kTemplate)) {
            c.setResult(-1);
            return;
        }
        if (o.maker != user && !o.maker.isEmpty())
            md::requireBillRight(c, 558, 1);
        // A delivered order is history of the bills drawn from it.
        if (o.draft == kStoredOrder && hasDeliveries(h, replaceId)) {
            c.setResult(-1);
            return;
        }
        // A template clears its lines first (1060), an order after its master: either opens the record.
        if (!rewriteOf(db, replaceId, user) && !beginRewrite(db, replaceId, user)) {
            c.setResult(-1);
            return;
        }
        QStringList sets;
        for (const QString& col : cols)
            sets << col + QStringLiteral(" = ?");
        store::Stmt up(h, QStringLiteral("UPDATE AAAAABJ SET %1, SaveTimes = IFNULL(SaveTimes, 0) + 1 WHERE BillID = ?").arg(sets.join(u',')));
        up.bindAll(vals);
        up.bind(int(vals.size()) + 1, replaceId);
        up.step();
        if (!up.error().isEmpty())
            throw MethodError(up.error().toStdString());
        id = replaceId;
    } else {
        QStringList marks;
        for (int i = 0; i < cols.size(); ++i)
            marks << QStringLiteral("?");
        store::Stmt ins(h, QStringLiteral("INSERT INTO AAAAABJ(%1) VALUES(%2)").arg(cols.join(u','), marks.join(u',')));
        ins.bindAll(vals);
        ins.step();
        if (!ins.error().isEmpty())
            throw MethodError(ins.error().toStdString());
        id = db.lastInsertRowId();
    }
    if (!tx.commit())
        throw MethodError("commit failed");
    c.setResult(id);
}

bool wareUsable(sqlite3* h, const QString& wareId)
{
    store::Stmt q(h, QStringLiteral("SELECT NodeSum, deleted FROM AAAAAFT WHERE SelfID = ?"));
    q.bind(1, wareId);
    return q.step() && q.integer(0) == 0 && q.integer(1) == 0;
}

bool accountUsable(sqlite3* h, const QString& accountId)
{
    store::Stmt q(h, QStringLiteral("SELECT NodeSum, deleted FROM AAAAAAC WHERE SelfID = ?"));
    q.bind(1, accountId);
    return q.step() && q.integer(0) == 0 && q.integer(1) == 0;
}

// (1007) a line of a stored order or template (states 7, 8, 5): the line ID in position 71.
void saveOrderLine(Call& c, const OrderRow& o, qint64 billId)
{
    const QString user = c.requireOwnUser(0);
    if (o.maker != user && user != md::kAdmin) {
        c.setResult(-1);
        return;
    }
    store::Db& db = *c.db();
    sqlite3* h = db.handle();
    rewriteOf(db, billId, user);
    const QString ware = c.text(8);
    if (!ware.isEmpty() && !wareUsable(h, ware)) {
        undoRewrite(db, billId);
        c.set(70, 0);
        c.setResult(-132);
        return;
    }
    // A money line names an account that can be booked (a carriage line may name none).
    const QString account = c.text(3);
    if (ware.isEmpty() && !account.isEmpty() && !accountUsable(h, account)) {
        undoRewrite(db, billId);
        c.set(70, 0);
        c.setResult(-1);
        return;
    }
    const QSet<QString> have = tableColumns(h, QStringLiteral("AAAAAAX"));
    const QStringList& names = bills::lineColumns();
    const std::vector<int>& pos = bills::linePositions();
    QStringList cols{QStringLiteral("\"BillID\"")};
    QVariantList vals{billId};
    for (int i = 0; i < names.size(); ++i) {
        if (!have.contains(names[i].toLower()))
            continue;
        cols << md::quoteIdent(names[i]);
        vals << plainValue(c.arg(pos[size_t(i)] - 1));
    }
    QStringList marks;
    for (int i = 0; i < cols.size(); ++i)
        marks << QStringLiteral("?");
    store::Transaction tx(db);
    if (!tx.active())
        throw MethodError("the account set is busy");
    store::Stmt ins(h, QStringLiteral("INSERT INTO AAAAAAX(%1) VALUES(%2)").arg(cols.join(u','), marks.join(u',')));
    ins.bindAll(vals);
    ins.step();
    if (!ins.error().isEmpty()) {
        tx.rollback();
        undoRewrite(db, billId);
        c.set(70, 0);
        c.setResult(-1);
        return;
    }
    const qint64 lineId = db.lastInsertRowId();
    // Serial numbers of a goods line, one per serial-memo pair of the serial text.
    const QStringList parts = c.text(35).split(QLatin1Char('\r'));
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString serial = parts[i].trimmed();
        if (serial.isEmpty())
            continue;
        if (!md::runQuiet(h, QStringLiteral("INSERT INTO AAAAABO(BillID, LineNumber, SerialNo, Memo, Tag) VALUES(?, ?, ?, ?, 0)"),
                          {billId, lineId, serial, parts[i + 1]})) {
            c.set(70, 0);
            c.setResult(-1);
            return;
        }
    }
    if (!tx.commit()) {
        c.set(70, 0);
        c.setResult(-1);
        return;
    }
    c.set(70, lineId);
    c.setResult(0);
}

// (1060) on an order or template: its lines go, with their colour/size and serial rows, unless
// goods were delivered against them.
void deleteOrderLines(Call& c, const OrderRow& o, qint64 billId)
{
    const QString user = c.requireOwnUser(0);
    requireStoreRights(c, o.type, o.draft);
    if (o.maker != user && !o.maker.isEmpty())
        md::requireBillRight(c, 558, 1);
    store::Db& db = *c.db();
    sqlite3* h = db.handle();
    settleEnded(db, user, billId);
    store::Transaction tx(db);
    if (!tx.active())
        throw MethodError("the account set is busy");
    if (hasDeliveries(h, billId)) {
        c.setResult(-1);
        return;
    }
    tx.commit();
    if (!rewriteOf(db, billId, user) && !beginRewrite(db, billId, user)) {
        c.setResult(-1);
        return;
    }
    store::Transaction aside(db);
    if (!aside.active())
        throw MethodError("the account set is busy");
    bool ok = purgeSetAside(h, billId);
    for (const char* t : kOrderLineTables)
        ok = ok && md::runQuiet(h, QStringLiteral("UPDATE %1 SET BillID = ? WHERE BillID = ?").arg(QLatin1String(t)), {-billId, billId});
    if (!ok || !aside.commit()) {
        aside.rollback();
        undoRewrite(db, billId);
        c.setResult(-1);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(rewriteMutex());
        auto it = rewrites().find(rewriteKey(db, billId));
        if (it != rewrites().end())
            it->linesSetAside = true;
    }
    c.setResult(0);
}

// (1047) user, company, order ID, -1, 1 complete / 0 reopen, var result.
void completeOrder(Call& c)
{
    md::requireArgs(c, 6);
    const QString user = c.requireOwnUser(0);
    qint64 id = c.integer(2);
    id = id < 0 ? -id : id;
    store::Db& db = *c.db();
    sqlite3* h = db.handle();
    const OrderRow o = readOrder(h, id);
    if (!o.found || o.draft != kStoredOrder) {
        c.setResult(-1);
        return;
    }
    md::requireBillRight(c, o.type, 2);
    if (o.maker != user && !o.maker.isEmpty())
        md::requireBillRight(c, 558, 1);
    const int over = c.integer(4) == 0 ? 0 : 1;
    c.setResult(md::runQuiet(h, QStringLiteral("UPDATE AAAAABJ SET UserOver = ? WHERE BillID = ?"), {over, id}) ? 0 : -1);
}

// (1050) user, company filter, 0, bill type, var result: OrderOver of the type's stored orders
// from their lines, as the order list reads it.
void prepareOrderList(Call& c)
{
    md::requireArgs(c, 5);
    c.requireOwnUser(0);
    const int type = int(c.integer(3));
    QString company = c.text(1).trimmed();
    if (company.isEmpty() || company == md::kRoot)
        company.clear();
    // Rows set aside by stores that have ended: the stores of this set still open keep theirs.
    store::Db& db = *c.db();
    settleEnded(db, QString(), 0);
    QSet<qint64> open;
    {
        std::lock_guard<std::mutex> lock(rewriteMutex());
        const QString prefix = db.path() + QLatin1Char('#');
        for (auto it = rewrites().cbegin(); it != rewrites().cend(); ++it)
            if (it.key().startsWith(prefix))
                open.insert(it.key().mid(prefix.size()).toLongLong());
    }
    store::Stmt aside(db.handle(), QStringLiteral("SELECT DISTINCT -BillID FROM AAAAAAX WHERE BillID < 0"));
    QList<qint64> ended;
    while (aside.step())
        if (!open.contains(aside.integer(0)))
            ended << aside.integer(0);
    for (qint64 id : ended)
        purgeSetAside(db.handle(), id);
    const bool ok = md::runQuiet(
        c.handle(),
        QStringLiteral("UPDATE AAAAABJ SET OrderOver = CASE WHEN EXISTS (SELECT 1 FROM AAAAAAX x WHERE x.BillID = AAAAABJ.BillID "
                       "AND IFNULL(x.WareID, '') <> '') AND NOT EXISTS (SELECT 1 FROM AAAAAAX x WHERE x.BillID = AAAAABJ.BillID "
                       "AND IFNULL(x.WareID, '') <> '' AND ABS(x.Quantity) - ABS(IFNULL(x.ToQuantity, 0)) > 0.0000001) "
                       "THEN 1 ELSE 0 END WHERE Draft = 0 AND StageID IS NULL AND (? = 0 OR BillType = ?) "
                       "AND CompanyID LIKE ? || '%'"),
        {type, type, company});
    c.setResult(ok ? 0 : -1);
}

// The order a line or clearing call names, when it is one (stored, not a stage of a trade bill).
bool orderOfCall(Call& c, qint64 billId, OrderRow* out)
{
    if (billId <= 0 || !c.db())
        return false;
    *out = readOrder(c.handle(), billId);
    return out->found && isOrderType(out->type);
}

Handler previousHandler(int disp)
{
    const MethodInfo* m = Registry::instance().byDisp(disp);
    return m ? m->handler : Handler{};
}

void callPrevious(const Handler& h, Call& c)
{
    if (!h)
        throw MethodError("method not available");
    h(c);
}

} // namespace

void registerOrderMethods()
{
    Registry& r = Registry::instance();
    // The trade, stock and money families keep their own handlers for everything else.
    const Handler master = previousHandler(1006);
    r.add({1006, QStringLiteral("SrvSaveBillMaster"), Access::Operator, Tx::None, [master](Call& c) {
               if (c.count() >= 60 && isOrderType(int(c.integer(6))) &&
                   (c.integer(19) == kStoredOrder || c.integer(19) == kTemplate))
                   saveOrderMaster(c);
               else
                   callPrevious(master, c);
           }});
    const Handler line = previousHandler(1007);
    r.add({1007, QStringLiteral("SrvSaveBillLine"), Access::Operator, Tx::None, [line](Call& c) {
               OrderRow o;
               if (c.count() >= 72 && orderOfCall(c, c.integer(2), &o))
                   saveOrderLine(c, o, c.integer(2));
               else
                   callPrevious(line, c);
           }});
    const Handler clear = previousHandler(1060);
    r.add({1060, QStringLiteral("SrvDeleteBillLines"), Access::Operator, Tx::None, [clear](Call& c) {
               OrderRow o;
               if (c.count() >= 5 && orderOfCall(c, c.integer(3), &o))
                   deleteOrderLines(c, o, c.integer(3));
               else
                   callPrevious(clear, c);
           }});
    const Handler discard = previousHandler(1062);
    r.add({1062, QStringLiteral("SrvDeleteOrderBill"), Access::Operator, Tx::None, [discard](Call& c) {
               // A deleted order takes the lines a store of it set aside.
               if (c.count() >= 3 && c.db())
                   settleRewrite(*c.db(), std::abs(c.integer(2)));
               callPrevious(discard, c);
           }});
    r.add({1047, QStringLiteral("SrvCompleteOrder"), Access::Operator, Tx::None, completeOrder});
    r.add({1050, QStringLiteral("SrvPrepareOrderList"), Access::Operator, Tx::None, prepareOrderList});
}

} // namespace server::orders
