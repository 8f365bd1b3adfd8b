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
#include <QSet>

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
// order form ("1" ticked), kept as UserOver.
const OrderColumn kOrderMasterMap[] = {
    {2, "CompanyID"},  {4, "Date"},       {5, "Number"},      {7, "BillType"},    {8, "summary"},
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
    const QString ware = c.text(8);
    if (!ware.isEmpty() && !wareUsable(h, ware)) {
        c.set(70, 0);
        c.setResult(-132);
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
    store::Transaction tx(db);
    if (!tx.active())
        throw MethodError("the account set is busy");
    if (hasDeliveries(h, billId)) {
        c.setResult(-1);
        return;
    }
    for (const char* sql : {"DELETE FROM AAAAAAY WHERE BillID = ?", "DELETE FROM AAAAABO WHERE BillID = ?",
                            "DELETE FROM AAAAAAX WHERE BillID = ?"}) {
        if (!md::runQuiet(h, QString::fromLatin1(sql), {billId})) {
            c.setResult(-1);
            return;
        }
    }
    c.setResult(tx.commit() ? 0 : -1);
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
    r.add({1047, QStringLiteral("SrvCompleteOrder"), Access::Operator, Tx::None, completeOrder});
    r.add({1050, QStringLiteral("SrvPrepareOrderList"), Access::Operator, Tx::None, prepareOrderList});
}

} // namespace server::orders
