// Orders, plans, quotations, requisitions and their templates: the master (1006 with Draft 0 or
// 8) and lines (1007, states 7, 8 and 5) of the order types are stored in AAAAABJ / AAAAAAX and
// move no stock or money; clearing an order's lines (1060), ending a store (30571), completing
// an order by hand (1047) and bringing the delivered state up to date for the order list (1050).
// Every other bill keeps the handlers registered before these.
#include "server/posting/Posting.h"

#include "server/core/Method.h"
#include "server/core/Log.h"
#include "server/core/Session.h"
#include "server/methods/MasterDataCommon.h"
#include "server/posting/Numbers.h"
#include "server/store/Db.h"

#include <QDataStream>
#include <QIODevice>
#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QUuid>
#include <mutex>
#include <utility>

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

// ---- storing an order -----------------------------------------------------------------------
// The client sends an order as several calls: the master (1006), the clearing of the stored
// lines (1060; a template's comes before its master), the lines (1007) and the bill's extras,
// and then ends the store (30571). Until that call the store is open and belongs to its session:
// the stored lines are set aside under the negated bill ID (where no load or list looks),
// copies of the memo-grid rows and pictures under the negated type, and the stored master values
// here and on record (SRV_OrderStores, where it survives a server that stops). A refused line,
// an end that abandons the store, the session ending or the next store of that order put the
// stored version back whole (a new order goes); so does the next order call of a server that
// finds a store on record that no running server holds. A store that ends purges what it set
// aside.
struct OrderStore {
    const Session* session = nullptr;
    int type = 0;
    bool isNew = false;
    bool masterSent = false;
    bool linesSetAside = false;
    QStringList columns; // the master row as it was
    QVariantList values;
};

// Held by every call that opens, continues or closes a store, so that one store's calls never
// interleave with another's putting its order back.
std::recursive_mutex& storeMutex()
{
    static std::recursive_mutex m;
    return m;
}

QHash<QString, OrderStore>& openStores()
{
    static QHash<QString, OrderStore> r;
    return r;
}

QString storeKey(const store::Db& db, qint64 id) { return db.path() + QLatin1Char('#') + QString::number(id); }

const char* const kOrderLineTables[] = {"AAAAAAY", "AAAAABO", "AAAAAAX"};
// The extras of a bill that name it by ID and type: memo-grid rows, pictures, and the lines'
// pictures (which the window moves to the new line IDs as it stores the lines). Their copies
// are set aside under the negated type: negative IDs there are a new bill's edit-lock keys.
const char* const kOrderExtrasTables[] = {"SRV_BillMemoRows", "SRV_BillPictures", "AAAACIC"};
const QString kSetAsideTypeList = QStringLiteral("-105, -106, -107, -111, -114, -220, -221, -300");

// The running server: names the stores it holds on record.
const QString& thisServer()
{
    static const QString token = QUuid::createUuid().toString(QUuid::WithoutBraces);
    return token;
}

bool keepsStoreRecords(sqlite3* h) { return !md::columnsOf(h, QStringLiteral("SRV_OrderStores")).isEmpty(); }

// Puts the store of `id` on record (or brings its record up to date).
bool recordStore(sqlite3* h, qint64 id, const OrderStore& r)
{
    if (!keepsStoreRecords(h))
        return true;
    QByteArray master;
    QDataStream out(&master, QIODevice::WriteOnly);
    out << r.columns << r.values;
    return md::runQuiet(h,
                        QStringLiteral("INSERT OR REPLACE INTO SRV_OrderStores(BillID, BillType, IsNew, LinesSetAside, Master, Server) "
                                       "VALUES(?, ?, ?, ?, ?, ?)"),
                        {id, r.type, r.isNew ? 1 : 0, r.linesSetAside ? 1 : 0, master, thisServer()});
}

bool forgetStoreRecord(sqlite3* h, qint64 id)
{
    return !keepsStoreRecords(h) || md::runQuiet(h, QStringLiteral("DELETE FROM SRV_OrderStores WHERE BillID = ?"), {id});
}

// The open store of `id` when it is `session`'s.
OrderStore* storeOf(store::Db& db, qint64 id, const Session* session)
{
    const auto it = openStores().find(storeKey(db, id));
    return it == openStores().end() || it->session != session ? nullptr : &*it;
}

// The rows of order `id` of `type`; under -id, what a store of it set aside.
bool deleteOrderRows(sqlite3* h, qint64 id, int type)
{
    for (const char* t : kOrderLineTables)
        if (!md::runQuiet(h, QStringLiteral("DELETE FROM %1 WHERE BillID = ?").arg(QLatin1String(t)), {id}))
            return false;
    for (const char* t : kOrderExtrasTables)
        if (!md::columnsOf(h, QLatin1String(t)).isEmpty()
            && !md::runQuiet(h, QStringLiteral("DELETE FROM %1 WHERE BillID = ? AND BillType = ?").arg(QLatin1String(t)),
                             {std::abs(id), id < 0 ? -type : type}))
            return false;
    return true;
}

// Copies of the extras of `id` under -id, where the store keeps them until it ends.
bool copyExtrasAside(sqlite3* h, qint64 id, int type)
{
    for (const char* t : kOrderExtrasTables) {
        const QString table = QLatin1String(t);
        QStringList cols;
        for (const QString& col : md::columnsOf(h, table))
            if (col.compare(QLatin1String("IndexID"), Qt::CaseInsensitive) != 0)
                cols << col;
        if (cols.isEmpty())
            continue;
        QStringList from = cols;
        for (QString& col : from)
            col = col.compare(QLatin1String("BillType"), Qt::CaseInsensitive) == 0 ? QStringLiteral("-BillType") : md::quoteIdent(col);
        QStringList into;
        for (const QString& col : cols)
            into << md::quoteIdent(col);
        if (!md::runQuiet(h, QStringLiteral("DELETE FROM %1 WHERE BillID = ? AND BillType = ?").arg(table), {id, -type})
            || !md::runQuiet(h, QStringLiteral("INSERT INTO %1(%2) SELECT %3 FROM %1 WHERE BillID = ? AND BillType = ? ORDER BY rowid")
                                    .arg(table, into.join(u','), from.join(u',')),
                             {id, type}))
            return false;
    }
    return true;
}

// The set-aside version of `id` (lines when `lines`, extras always) back in place of the new.
bool putBackSetAside(sqlite3* h, qint64 id, int type, bool lines)
{
    if (lines)
        for (const char* t : kOrderLineTables) {
            const QString table = QLatin1String(t);
            if (!md::runQuiet(h, QStringLiteral("DELETE FROM %1 WHERE BillID = ?").arg(table), {id})
                || !md::runQuiet(h, QStringLiteral("UPDATE %1 SET BillID = ? WHERE BillID = ?").arg(table), {id, -id}))
                return false;
        }
    for (const char* t : kOrderExtrasTables) {
        const QString table = QLatin1String(t);
        if (md::columnsOf(h, table).isEmpty())
            continue;
        if (!md::runQuiet(h, QStringLiteral("DELETE FROM %1 WHERE BillID = ? AND BillType = ?").arg(table), {id, type})
            || !md::runQuiet(h, QStringLiteral("UPDATE %1 SET BillType = ? WHERE BillID = ? AND BillType = ?").arg(table), {type, id, -type}))
            return false;
    }
    return true;
}

// The store of `id` stands: what it set aside goes for good.
void endStore(store::Db& db, qint64 id)
{
    std::lock_guard<std::recursive_mutex> lock(storeMutex());
    const auto it = openStores().constFind(storeKey(db, id));
    if (it == openStores().constEnd())
        return;
    const int type = it->type;
    openStores().erase(it);
    store::Transaction tx(db);
    if (!deleteOrderRows(db.handle(), -id, type) || !forgetStoreRecord(db.handle(), id) || !tx.commit())
        logLine(QStringLiteral("order %1: what its store set aside is left for the order list").arg(id));
}

// The store of `id` did not end: the stored version comes back whole, a new order goes. When
// the account set refuses the writes, the store stays on record, owned by no session, and the
// next store or deletion of that order puts it back.
void undoStore(store::Db& db, qint64 id)
{
    std::lock_guard<std::recursive_mutex> lock(storeMutex());
    const auto it = openStores().constFind(storeKey(db, id));
    if (it == openStores().constEnd())
        return;
    const OrderStore r = *it;
    openStores().erase(it);
    sqlite3* h = db.handle();
    store::Transaction tx(db);
    bool ok = tx.active();
    ok = ok && forgetStoreRecord(h, id);
    if (r.isNew) {
        ok = ok && deleteOrderRows(h, id, r.type) && md::runQuiet(h, QStringLiteral("DELETE FROM AAAAABJ WHERE BillID = ?"), {id});
    } else {
        ok = ok && putBackSetAside(h, id, r.type, r.linesSetAside);
        QStringList sets;
        for (const QString& col : r.columns)
            sets << md::quoteIdent(col) + QStringLiteral(" = ?");
        QVariantList binds = r.values;
        binds << id;
        ok = ok && md::runQuiet(h, QStringLiteral("UPDATE AAAAABJ SET %1 WHERE BillID = ?").arg(sets.join(u',')), binds);
    }
    if (ok && tx.commit())
        return;
    tx.rollback();
    logLine(QStringLiteral("order %1: the stored version could not be put back yet").arg(id));
    OrderStore kept = r;
    kept.session = nullptr;
    openStores().insert(storeKey(db, id), kept);
}

// The stores `session` left open on this account set.
QList<qint64> sessionStores(store::Db& db, const Session* session)
{
    const QString prefix = db.path() + QLatin1Char('#');
    QList<qint64> out;
    for (auto it = openStores().cbegin(); it != openStores().cend(); ++it)
        if (it->session == session && it.key().startsWith(prefix))
            out << it.key().mid(prefix.size()).toLongLong();
    return out;
}

// A session leaving its account set: its stores were cut off before they ended.
void undoSessionStores(Session& s)
{
    store::Db* db = s.db();
    if (!db)
        return;
    std::lock_guard<std::recursive_mutex> lock(storeMutex());
    for (qint64 id : sessionStores(*db, &s))
        undoStore(*db, id);
}

// Opens a store of `id` for the calling session. An open store of `id` (this session's earlier
// one, or another's) did not end: it puts the order back first. The stored version of an
// existing order is kept: its master values, copies of its extras. False when the master
// cannot be read.
bool beginStore(Call& c, qint64 id, int type, bool isNew)
{
    store::Db& db = *c.db();
    std::lock_guard<std::recursive_mutex> lock(storeMutex());
    OrderStore r;
    r.session = &c.session();
    r.type = type;
    r.isNew = isNew;
    if (!isNew) {
        undoStore(db, id);
        if (openStores().contains(storeKey(db, id)))
            return false; // the earlier store is not put back yet
        sqlite3* h = db.handle();
        {
            store::Stmt q(h, QStringLiteral("SELECT * FROM AAAAABJ WHERE BillID = ?"));
            q.bind(1, id);
            if (!q.step())
                return false;
            const QStringList all = md::columnsOf(h, QStringLiteral("AAAAABJ"));
            for (int i = 0; i < all.size(); ++i)
                if (all[i].compare(QLatin1String("BillID"), Qt::CaseInsensitive) != 0) {
                    r.columns << all[i];
                    r.values << q.value(i);
                }
        }
        store::Transaction tx(db);
        if (!tx.active() || !deleteOrderRows(h, -id, type) || !copyExtrasAside(h, id, type) || !recordStore(h, id, r) || !tx.commit())
            return false;
    } else if (!recordStore(db.handle(), id, r)) {
        return false;
    }
    openStores().insert(storeKey(db, id), r);
    return true;
}

// Stores on record that no running server holds (a server stopped mid-store): each puts its
// stored version back before an order is stored, cleared, listed or deleted.
void recoverStores(store::Db& db)
{
    sqlite3* h = db.handle();
    if (!keepsStoreRecords(h))
        return;
    std::lock_guard<std::recursive_mutex> lock(storeMutex());
    QList<std::pair<qint64, OrderStore>> left;
    {
        store::Stmt q(h, QStringLiteral("SELECT BillID, BillType, IsNew, LinesSetAside, Master FROM SRV_OrderStores WHERE Server <> ?"));
        q.bind(1, thisServer());
        while (q.step()) {
            OrderStore r;
            r.type = int(q.integer(1));
            r.isNew = q.integer(2) != 0;
            r.linesSetAside = q.integer(3) != 0;
            QDataStream in(q.value(4).toByteArray());
            in >> r.columns >> r.values;
            if (r.isNew || (r.columns.size() == r.values.size() && !r.columns.isEmpty()))
                left.push_back({q.integer(0), r});
        }
    }
    for (const auto& [id, r] : left) {
        openStores().insert(storeKey(db, id), r);
        undoStore(db, id);
    }
}

// An open store of `id` by the calling session is refused: its order comes back. True when that
// put an order stored before back as it was.
bool refuseStore(Call& c, qint64 id)
{
    std::lock_guard<std::recursive_mutex> lock(storeMutex());
    const OrderStore* open = storeOf(*c.db(), id, &c.session());
    if (!open)
        return false;
    const bool stored = !open->isNew;
    undoStore(*c.db(), id);
    return stored && !openStores().contains(storeKey(*c.db(), id));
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

    std::lock_guard<std::recursive_mutex> lock(storeMutex());
    recoverStores(db);
    qint64 id = 0;
    if (replaceId > 0) {
        const OrderRow o = readOrder(h, replaceId);
        // A delivered order is history of the bills drawn from it.
        if (!o.found || o.type != type || (o.draft != kStoredOrder && o.draft != kTemplate)
            || (o.draft == kStoredOrder && hasDeliveries(h, replaceId))) {
            refuseStore(c, replaceId);
            c.setResult(-1);
            return;
        }
        if (o.maker != user && !o.maker.isEmpty())
            md::requireBillRight(c, 558, 1);
        // A template clears its lines first (1060), which opened the store; an order's opens here.
        OrderStore* open = storeOf(db, replaceId, &c.session());
        if (!open || open->masterSent) {
            if (!beginStore(c, replaceId, type, false)) {
                c.setResult(-1);
                return;
            }
            open = storeOf(db, replaceId, &c.session());
        }
        open->masterSent = true;
        store::Transaction tx(db);
        if (!tx.active())
            throw MethodError("the account set is busy");
        QStringList sets;
        for (const QString& col : cols)
            sets << col + QStringLiteral(" = ?");
        store::Stmt up(h, QStringLiteral("UPDATE AAAAABJ SET %1, SaveTimes = IFNULL(SaveTimes, 0) + 1 WHERE BillID = ?").arg(sets.join(u',')));
        up.bindAll(vals);
        up.bind(int(vals.size()) + 1, replaceId);
        up.step();
        if (!up.error().isEmpty() || !tx.commit()) {
            tx.rollback();
            undoStore(db, replaceId);
            throw MethodError(up.error().isEmpty() ? "commit failed" : up.error().toStdString());
        }
        id = replaceId;
    } else {
        store::Transaction tx(db);
        if (!tx.active())
            throw MethodError("the account set is busy");
        QStringList marks;
        for (int i = 0; i < cols.size(); ++i)
            marks << QStringLiteral("?");
        store::Stmt ins(h, QStringLiteral("INSERT INTO AAAAABJ(%1) VALUES(%2)").arg(cols.join(u','), marks.join(u',')));
        ins.bindAll(vals);
        ins.step();
        if (!ins.error().isEmpty())
            throw MethodError(ins.error().toStdString());
        id = db.lastInsertRowId();
        // On record with the order itself: a server that stops before the store ends removes it.
        OrderStore fresh;
        fresh.type = type;
        fresh.isNew = true;
        if (!recordStore(h, id, fresh) || !tx.commit())
            throw MethodError("commit failed");
        beginStore(c, id, type, true);
        storeOf(db, id, &c.session())->masterSent = true;
    }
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

// (1007) a line of a stored order or template (states 7, 8, 5), within the session's open store
// of it: the line ID in position 71. A refused line puts the stored version back; a line of a
// store that was put back already (a client carrying on after its connection broke) is refused.
void saveOrderLine(Call& c, const OrderRow& o, qint64 billId)
{
    const QString user = c.requireOwnUser(0);
    store::Db& db = *c.db();
    sqlite3* h = db.handle();
    std::lock_guard<std::recursive_mutex> lock(storeMutex());
    // The reason (when given) and, for an order stored before, that it stands as it was.
    const auto refuse = [&](int code, const QString& why = QString()) {
        QString said = why;
        if (refuseStore(c, billId))
            said += (said.isEmpty() ? QString() : QStringLiteral("；")) + QStringLiteral("已存的单据没有改变");
        c.set(70, 0);
        if (said.isEmpty())
            c.setResult(code);
        else
            c.refuse(code, said);
    };
    if (!storeOf(db, billId, &c.session()) || (o.maker != user && user != md::kAdmin))
        return refuse(-1);
    const QString ware = c.text(8);
    if (!ware.isEmpty() && !wareUsable(h, ware))
        return refuse(-132);
    const QStringList& names = bills::lineColumns();
    const std::vector<int>& pos = bills::linePositions();
    QVariantList values;
    values.reserve(names.size());
    for (int i = 0; i < names.size(); ++i)
        values << plainValue(c.arg(pos[size_t(i)] - 1));
    // Every number as a bill line's, rounded; what is delivered against the line, and a
    // stock-taking sheet's count, go by quantity × rate, so the rate must be the line's unit's.
    // The message names the line as the window sends them, one after another.
    const int lineNo = int(store::scalar(h, QStringLiteral("SELECT COUNT(*) FROM AAAAAAX WHERE BillID = ?"), {billId}).toLongLong()) + 1;
    if (const QString why = numbers::checkBillLine(h, o.type, false, lineNo, values, bills::Decimals::read(h)); !why.isEmpty())
        return refuse(-1, why);
    // A money line names an account that can be booked (a carriage line may name none).
    const QString account = c.text(3);
    if (ware.isEmpty() && !account.isEmpty() && !accountUsable(h, account))
        return refuse(-1);
    const QSet<QString> have = tableColumns(h, QStringLiteral("AAAAAAX"));
    QStringList cols{QStringLiteral("\"BillID\"")};
    QVariantList vals{billId};
    for (int i = 0; i < names.size(); ++i) {
        if (!have.contains(names[i].toLower()))
            continue;
        cols << md::quoteIdent(names[i]);
        vals << values[i];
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
        return refuse(-1);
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
            tx.rollback();
            return refuse(-1);
        }
    }
    if (!tx.commit())
        return refuse(-1);
    c.set(70, lineId);
    c.setResult(0);
}

// (1060) on an order or template: its lines go, with their colour/size and serial rows, unless
// goods were delivered against them. They are set aside until the store ends; a template's
// clearing opens its store, an order's comes within the store its master opened.
void deleteOrderLines(Call& c, const OrderRow& o, qint64 billId)
{
    const QString user = c.requireOwnUser(0);
    requireStoreRights(c, o.type, o.draft);
    if (o.maker != user && !o.maker.isEmpty())
        md::requireBillRight(c, 558, 1);
    store::Db& db = *c.db();
    sqlite3* h = db.handle();
    std::lock_guard<std::recursive_mutex> lock(storeMutex());
    recoverStores(db);
    if (hasDeliveries(h, billId)) {
        refuseStore(c, billId);
        c.setResult(-1);
        return;
    }
    OrderStore* open = storeOf(db, billId, &c.session());
    if (!open || open->linesSetAside) {
        if (!beginStore(c, billId, o.type, false)) {
            c.setResult(-1);
            return;
        }
        open = storeOf(db, billId, &c.session());
    }
    store::Transaction aside(db);
    if (!aside.active())
        throw MethodError("the account set is busy");
    bool ok = true;
    for (const char* t : kOrderLineTables)
        ok = ok && md::runQuiet(h, QStringLiteral("UPDATE %1 SET BillID = ? WHERE BillID = ?").arg(QLatin1String(t)), {-billId, billId});
    open->linesSetAside = true;
    ok = ok && recordStore(h, billId, *open);
    if (!ok || !aside.commit()) {
        aside.rollback();
        open->linesSetAside = false;
        undoStore(db, billId);
        c.setResult(-1);
        return;
    }
    c.setResult(0);
}

// (30571) user, company, order ID, 1 the store stands / 0 it is abandoned, var result: ends the
// session's open store of that order or template. 0 done; -1 when no store of it is open here
// (it was put back already, so the stored version stands and the client's store failed).
void endOrderStore(Call& c)
{
    md::requireArgs(c, 5);
    c.requireOwnUser(0);
    const qint64 id = std::abs(c.integer(2));
    store::Db& db = *c.db();
    std::lock_guard<std::recursive_mutex> lock(storeMutex());
    if (!storeOf(db, id, &c.session())) {
        c.setResult(-1);
        return;
    }
    if (c.integer(3) != 0)
        endStore(db, id);
    else
        undoStore(db, id);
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
    // Rows left set aside by a server that stopped during a store: the stores of this set still
    // open keep theirs.
    store::Db& db = *c.db();
    {
        std::lock_guard<std::recursive_mutex> lock(storeMutex());
        recoverStores(db);
        const QString prefix = db.path() + QLatin1Char('#');
        QSet<qint64> open;
        for (auto it = openStores().cbegin(); it != openStores().cend(); ++it)
            if (it.key().startsWith(prefix))
                open.insert(it.key().mid(prefix.size()).toLongLong());
        QString sql = QStringLiteral("SELECT -BillID, 0 FROM AAAAAAX WHERE BillID < 0");
        for (const char* t : kOrderExtrasTables)
            if (!md::columnsOf(db.handle(), QLatin1String(t)).isEmpty())
                sql += QStringLiteral(" UNION SELECT BillID, -BillType FROM %1 WHERE BillType IN (%2)")
                           .arg(QLatin1String(t), kSetAsideTypeList);
        store::Stmt aside(db.handle(), sql);
        QList<std::pair<qint64, int>> ended;
        while (aside.step())
            if (!open.contains(aside.integer(0)))
                ended.push_back({aside.integer(0), int(aside.integer(1))});
        for (const auto& [id, type] : ended)
            deleteOrderRows(db.handle(), -id, type);
    }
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
    static std::once_flag hooks;
    std::call_once(hooks, [] { Session::onLeaveAccountSet(undoSessionStores); });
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
               if (c.count() < 3 || !c.db())
                   return callPrevious(discard, c);
               // A deleted order takes what a store of it set aside, and its extras.
               const qint64 id = std::abs(c.integer(2));
               std::lock_guard<std::recursive_mutex> lock(storeMutex());
               recoverStores(*c.db());
               OrderRow o;
               const bool order = orderOfCall(c, id, &o);
               callPrevious(discard, c);
               if (!order || c.result() != 0)
                   return;
               endStore(*c.db(), id);
               deleteOrderRows(c.handle(), id, o.type);
           }});
    r.add({30571, QStringLiteral("SrvEndOrderStore"), Access::Operator, Tx::None, endOrderStore});
    r.add({1047, QStringLiteral("SrvCompleteOrder"), Access::Operator, Tx::None, completeOrder});
    r.add({1050, QStringLiteral("SrvPrepareOrderList"), Access::Operator, Tx::None, prepareOrderList});
}

} // namespace server::orders
