// Methods of the bill framework: bill numbers (1084), stepping through stored bills (1075), the
// edit lock of a bill window with its line pictures (3392), loading a stored bill's master and
// lines (1092, 1093) and discarding order and retail bills (1062, 1059).
#include "server/posting/Posting.h"

#include "server/core/Method.h"
#include "server/core/Session.h"
#include "server/methods/MasterDataCommon.h"
#include "server/schema/Schema.h"
#include "server/store/Db.h"
#include "server/store/Sql.h"

#include <sqlite3.h>

#include <QDate>
#include <QHash>
#include <QSet>
#include <mutex>

namespace server::billframe {

namespace {

using bills::holdsRight;
using bills::param;
using md::kAdmin;
using md::requireArgs;
using md::requireBillRight;
using md::runQuiet;

QSet<QString> lowerColumns(sqlite3* h, const QString& table)
{
    QSet<QString> cols;
    for (const QString& name : md::columnsOf(h, table))
        cols.insert(name.toLower());
    return cols;
}

QString quoted(const QString& name)
{
    return QLatin1Char('"') + name + QLatin1Char('"');
}

QString operatorName(sqlite3* h, const QString& personId)
{
    return store::scalar(h, QStringLiteral("SELECT LongName FROM AAAAADG WHERE SelfID = ?"), {personId}).toString();
}

bool isOrderType(int t)
{
    switch (t) {
    case 105: case 106: case 107: case 111: case 114: case 220: case 221: case 241: case 242: case 249: case 250:
    case 300:
        return true;
    default:
        return false;
    }
}

// ---- stored bills -----------------------------------------------------------------------------

struct BillRef {
    QString table;
    qint64 id = 0;
    int type = 0;
    int draft = 0;
    bool staged = false;
    QString maker;
};

bool readBill(sqlite3* h, const QString& table, qint64 id, BillRef* out)
{
    store::Stmt q(h, QStringLiteral("SELECT BillType, Draft, StageID IS NOT NULL, AuditingMan FROM %1 WHERE BillID = ?").arg(table));
    q.bind(1, id);
    if (!q.step())
        return false;
    out->table = table;
    out->id = id;
    out->type = int(q.integer(0));
    out->draft = int(q.integer(1));
    out->staged = q.integer(2) != 0;
    out->maker = q.text(3);
    return true;
}

// A bill by the ID the client holds: orders come negated; the masters are searched in `order`.
bool findBill(sqlite3* h, qint64 id, const QStringList& order, BillRef* out)
{
    if (id < 0)
        return readBill(h, QStringLiteral("AAAAABJ"), -id, out);
    if (id == 0)
        return false;
    for (const QString& t : order)
        if (readBill(h, t, id, out))
            return true;
    return false;
}

const QStringList& masterOrder()
{
    static const QStringList order{QStringLiteral("AAAAABG"), QStringLiteral("AAAAABK"), QStringLiteral("AAAAABJ")};
    return order;
}

// Another operator's stage is invisible; another operator's stored bill needs right 558.
bool visibleTo(Call& c, const BillRef& b)
{
    const QString user = c.userId();
    if (b.staged && b.maker != user)
        return false;
    if (b.maker != user && !b.maker.isEmpty())
        requireBillRight(c, 558, 1);
    return true;
}

// ---- 1084 bill numbers ------------------------------------------------------------------------

// Numbers drawn under the rules "编号可以废弃" wait for their bill before they count. Two
// workstations of one prefix would otherwise be handed the same counter: a drawn number is
// reserved for its session until the bill is saved or posted (op 4), the session draws again, or
// it ends.
struct Reservation {
    const Session* holder = nullptr;
    qint64 number = 0;
    QString period; // the numbering period the number was drawn in
};

struct NumberBook {
    std::mutex mutex;
    QHash<QString, QList<Reservation>> bySeries; // series key -> reservations
};

// Never destroyed (also the lock book): sessions give their numbers and locks back when they
// close, and a session may close while the program exits, after this book was made.
NumberBook& numberBook()
{
    static NumberBook* b = new NumberBook;
    return *b;
}

struct Series {
    QString key;
    bool single = false; // one series for every bill (parameter BillNumberMaxInc)
    QString machine;
    int type = 0;
    int restart = 0;     // BillNumberIncrease: 0 numbers run through the year, 1 the month, 2 the day
};

Series seriesOf(sqlite3* h, const QString& dbPath, const QString& machine, int type)
{
    Series s;
    s.single = param(h, QStringLiteral("BillNumberSeries"), QStringLiteral("0")).toInt() == 1;
    s.machine = s.single ? QString() : machine;
    s.type = s.single ? 0 : type;
    s.restart = param(h, QStringLiteral("BillNumberIncrease"), QStringLiteral("0")).toInt();
    s.key = dbPath + QChar(0x1f) + s.machine + QChar(0x1f) + QString::number(s.type);
    return s;
}

QString periodOf(const Series& s, const QString& day)
{
    return day.left(s.restart == 2 ? 10 : s.restart == 1 ? 7 : 4);
}

bool setParam(sqlite3* h, const QString& name, const QString& value)
{
    if (!runQuiet(h, QStringLiteral("UPDATE AAAAAFH SET SubValue = ? WHERE SubName = ?"), {value, name}))
        return false;
    if (sqlite3_changes(h) > 0)
        return true;
    return runQuiet(h, QStringLiteral("INSERT INTO AAAAAFH(SubName, SubValue, Description) VALUES(?, ?, '')"), {name, value});
}

// The last counter of the series in the current period; a counter last moved in an earlier
// period starts again from 0.
qint64 readCounter(sqlite3* h, const Series& s, const QString& today)
{
    qint64 value = 0;
    QString day;
    if (s.single) {
        value = param(h, QStringLiteral("BillNumberMaxInc"), QStringLiteral("0")).toLongLong();
        day = param(h, QStringLiteral("BillNumberMaxIncDate"));
    } else {
        store::Stmt q(h, QStringLiteral("SELECT CountMax, IFNULL(CountDate, '') FROM AAAACEH WHERE MachineNum = ? AND BillType = ?"));
        q.bindAll({s.machine, s.type});
        if (q.step()) {
            value = q.integer(0);
            day = q.text(1);
        }
    }
    return !day.isEmpty() && periodOf(s, day) != periodOf(s, today) ? 0 : value;
}

bool writeCounter(sqlite3* h, const Series& s, qint64 value, const QString& today)
{
    if (s.single)
        return setParam(h, QStringLiteral("BillNumberMaxInc"), QString::number(value))
            && setParam(h, QStringLiteral("BillNumberMaxIncDate"), today);
    return runQuiet(h, QStringLiteral("INSERT INTO AAAACEH(MachineNum, BillType, CountMax, CountDate) VALUES(?, ?, ?, ?) "
                                 "ON CONFLICT(MachineNum, BillType) DO UPDATE SET CountMax = excluded.CountMax, "
                                 "CountDate = excluded.CountDate"),
               {s.machine, s.type, value, today});
}

// Under the book's lock.
Reservation takeReservation(QList<Reservation>& list, const Session* holder)
{
    for (int i = 0; i < list.size(); ++i) {
        if (list[i].holder == holder) {
            Reservation r = list[i];
            list.removeAt(i);
            return r;
        }
    }
    return {};
}

bool reservedByOther(const QList<Reservation>& list, const Session* holder, qint64 n, const QString& period)
{
    for (const Reservation& r : list)
        if (r.number == n && r.holder != holder && r.period == period)
            return true;
    return false;
}

void releaseNumbers(Session& s)
{
    NumberBook& book = numberBook();
    std::lock_guard<std::mutex> lock(book.mutex);
    const QString prefix = s.db()->path() + QChar(0x1f);
    for (auto it = book.bySeries.begin(); it != book.bySeries.end();) {
        if (it.key().startsWith(prefix)) {
            takeReservation(*it, &s);
            if (it->isEmpty()) {
                it = book.bySeries.erase(it);
                continue;
            }
        }
        ++it;
    }
}

QString lastPostingDate(sqlite3* h, int type)
{
    const QString sql = QStringLiteral("SELECT MAX(substr(Date, 1, 10)) FROM AAAAABG WHERE Draft = 2 AND StageID IS NULL%1")
                            .arg(type != 0 ? QStringLiteral(" AND BillType = ?") : QString());
    const QVariant v = store::scalar(h, sql, type != 0 ? QVariantList{type} : QVariantList{});
    return v.isNull() ? QString() : v.toString();
}

bool numberTaken(sqlite3* h, int type, const QString& number, bool draftToo)
{
    const QString table = isOrderType(type) ? QStringLiteral("AAAAABJ") : QStringLiteral("AAAAABG");
    const QString states = isOrderType(type) ? QStringLiteral("Draft IN (0, 2)")
                                             : draftToo ? QStringLiteral("Draft IN (1, 2)") : QStringLiteral("Draft = 2");
    return store::scalar(h, QStringLiteral("SELECT 1 FROM %1 WHERE Number = ? AND BillType = ? AND %2 AND StageID IS NULL LIMIT 1")
                                .arg(table, states),
                         {number, type})
        .isValid();
}

// (1084) user, company, number prefix, op, bill type, kind text ("B" a draft), number, var out.
// Op 1: "yes" when a stored bill of the type has the number; 2: the last counter (the client
// shows counter + 1); 3: the date of the last posting; 4: the drawn number takes effect.
void billNumber(Call& c)
{
    requireArgs(c, 7);
    c.requireOwnUser(0);
    const int op = int(c.integer(3));
    const int type = int(c.integer(4));
    const int out = qMax(7, c.count() - 1);
    sqlite3* h = c.handle();
    store::Db& db = *c.db();

    if (op == 1) {
        const bool draft = c.text(5).trimmed().compare(QLatin1String("B"), Qt::CaseInsensitive) == 0;
        const QString number = c.text(6).trimmed();
        c.set(out, !number.isEmpty() && numberTaken(h, type, number, draft) ? QStringLiteral("yes") : QStringLiteral("no"));
        return;
    }
    if (op == 3) {
        c.set(out, lastPostingDate(h, type));
        return;
    }
    if (op != 2 && op != 4)
        throw MethodError("unknown bill-number operation");

    const Series series = seriesOf(h, db.path(), c.text(2), type);
    const int effect = param(h, QStringLiteral("BillNumberEffect"), QStringLiteral("0")).toInt();
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    const QString period = periodOf(series, today);
    const Session* me = &c.session();
    NumberBook& book = numberBook();
    std::lock_guard<std::mutex> lock(book.mutex);
    store::Transaction tx(db);
    if (!tx.active())
        throw MethodError("the account set is busy");
    const qint64 base = readCounter(h, series, today);
    QList<Reservation>& list = book.bySeries[series.key];
    qint64 result = base;
    bool reserve = false;
    qint64 reserved = 0;
    if (op == 2) {
        takeReservation(list, me);
        qint64 n = base + 1;
        while (reservedByOther(list, me, n, period))
            ++n;
        if (effect == 0) {
            if (!writeCounter(h, series, n, today))
                throw MethodError("the counter cannot be written");
        } else {
            reserve = true;
            reserved = n;
        }
        result = n - 1;
    } else {
        const Reservation mine = takeReservation(list, me);
        qint64 value = base;
        if (mine.number > 0 && mine.period == period)
            value = qMax(base, mine.number);
        else if (mine.number == 0 && effect != 0)
            value = base + 1; // a number drawn by an earlier session of this operator
        // A number drawn in an earlier period belonged to that period's numbering.
        if (value != base && !writeCounter(h, series, value, today))
            throw MethodError("the counter cannot be written");
        result = value;
    }
    if (!tx.commit())
        throw MethodError("commit failed");
    if (reserve)
        list.append({me, reserved, period});
    if (list.isEmpty())
        book.bySeries.remove(series.key);
    c.set(out, result);
}

// ---- 1075 navigation --------------------------------------------------------------------------

// (1075) user, company, bill type, direction (0 next, 1 previous, 2 exactly), bill ID (99999999 for
// a new bill), operator filter, kind (1 drafts, 2 posted), out found ID, out result.
void findBillNav(Call& c)
{
    requireArgs(c, 8);
    const QString user = c.requireOwnUser(0);
    const QString company = c.text(1).trimmed();
    const int type = int(c.integer(2));
    const int direction = int(c.integer(3));
    const qint64 from = c.integer(4);
    const QString filter = c.text(5).trimmed();
    const int kind = int(c.integer(6));
    if (direction < 0 || direction > 2 || (kind != 1 && kind != 2))
        throw MethodError("malformed arguments: direction or kind");
    // Everyone's bills (or another operator's) need right 558.
    const bool everyone = filter.isEmpty() || filter == kAdmin || filter == QLatin1String("%");
    if (everyone || filter != user)
        requireBillRight(c, 558, 1);

    const bool order = isOrderType(type);
    const QString table = order ? QStringLiteral("AAAAABJ") : QStringLiteral("AAAAABG");
    const int draft = order ? (kind == 1 ? 1 : 0) : (kind == 1 ? 1 : 2);
    store::Sql sql(QStringLiteral("SELECT %1 FROM %2 WHERE BillType = ? AND Draft = ? AND StageID IS NULL")
                       .arg(direction == 0 ? QStringLiteral("MIN(BillID)") : direction == 1 ? QStringLiteral("MAX(BillID)")
                                                                                            : QStringLiteral("BillID"),
                            table),
                   type, draft);
    sql += store::Sql(direction == 0 ? QStringLiteral(" AND BillID > ?") : direction == 1 ? QStringLiteral(" AND BillID < ?")
                                                                                        : QStringLiteral(" AND BillID = ?"),
                      order && from < 0 ? -from : from);
    if (!everyone)
        sql += store::Sql(QStringLiteral(" AND AuditingMan = ?"), filter);
    if (!company.isEmpty())
        sql += store::Sql(QStringLiteral(" AND CompanyID = ?"), company);
    const QVariant found = store::scalar(c.handle(), sql.text(), sql.values());
    c.set(7, found.isNull() || !found.isValid() ? 0 : found.toLongLong());
    c.set(8, 0);
}

// ---- 3392 edit lock and line pictures ---------------------------------------------------------

// A bill window's edit lock: its temporary key (a negative number drawn by the window) and the
// stored bill it edits. Pictures recorded under a temporary key belong to the session that
// recorded them; they go when the window gives the key up or the session ends.
struct EditLock {
    const Session* holder = nullptr;
    QString userId;
    QString dbPath;
    qint64 lockId = 0;
    int billType = 0;
    qint64 billId = 0; // the stored bill edited, 0 for a new one
};

struct LockBook {
    std::mutex mutex;
    QList<EditLock> locks;
};

LockBook& lockBook()
{
    static LockBook* b = new LockBook;
    return *b;
}

// Under the book's lock; -1 when no window holds that key.
int lockIndex(const LockBook& b, const QString& dbPath, qint64 lockId)
{
    for (int i = 0; i < b.locks.size(); ++i)
        if (b.locks[i].dbPath == dbPath && b.locks[i].lockId == lockId)
            return i;
    return -1;
}

const EditLock* holderOfBill(const LockBook& b, const QString& dbPath, qint64 billId, const Session* except)
{
    for (const EditLock& l : b.locks)
        if (l.dbPath == dbPath && l.billId == billId && billId != 0 && l.holder != except)
            return &l;
    return nullptr;
}

void reportHolder(Call& c, const EditLock& l)
{
    c.set(6, l.userId);
    c.set(7, operatorName(c.handle(), l.userId));
}

bool deleteTemporaryPictures(sqlite3* h, qint64 lockId, int billType, bool anyType)
{
    if (lockId >= 0)
        return true;
    return anyType ? runQuiet(h, QStringLiteral("DELETE FROM AAAACIC WHERE BillID = ?"), {lockId})
                   : runQuiet(h, QStringLiteral("DELETE FROM AAAACIC WHERE BillID = ? AND BillType = ?"), {lockId, billType});
}

void releaseLocks(Session& s)
{
    QList<qint64> temporary;
    {
        LockBook& book = lockBook();
        std::lock_guard<std::mutex> lock(book.mutex);
        const QString path = s.db()->path();
        for (int i = book.locks.size() - 1; i >= 0; --i) {
            const EditLock& l = book.locks[i];
            if (l.holder != &s || l.dbPath != path)
                continue;
            if (l.lockId < 0)
                temporary << l.lockId;
            book.locks.removeAt(i);
        }
    }
    if (temporary.isEmpty())
        return;
    store::Transaction tx(*s.db());
    for (qint64 id : temporary)
        deleteTemporaryPictures(s.db()->handle(), id, 0, true);
    tx.commit();
}

// (3392) user, company, op, bill ID or lock ID, bill type, detail ID (for 'L' the stored bill
// edited), picture name, text, picture bytes, text, var result.
//   'L' take the edit lock: 0; -1 unknown bill; -2 held by another session, whose operator ID
//       and name come back in positions 7 and 8; -3 the lock ID is another session's.
//   'B' give the lock up and drop the pictures left under its temporary key.
//   'I' add one picture to a line; 'D' delete every picture of a line. -2 while another session
//       holds the edit lock of that bill, -3 on another session's temporary key.
void billEditLock(Call& c)
{
    requireArgs(c, 11);
    const QString user = c.requireOwnUser(0);
    const QString op = c.text(2).trimmed().toUpper();
    const qint64 key = c.integer(3);
    const int type = int(c.integer(4));
    const qint64 detail = c.integer(5);
    store::Db& db = *c.db();
    sqlite3* h = db.handle();
    const Session* me = &c.session();
    LockBook& book = lockBook();

    if (op == QLatin1String("L")) {
        requireBillRight(c, type, 1);
        if (detail > 0) {
            BillRef b;
            if (!findBill(h, detail, masterOrder(), &b) || !visibleTo(c, b)) {
                c.setResult(-1);
                return;
            }
        }
        std::lock_guard<std::mutex> lock(book.mutex);
        if (const EditLock* other = holderOfBill(book, db.path(), detail, me)) {
            reportHolder(c, *other);
            c.setResult(-2);
            return;
        }
        if (const int i = lockIndex(book, db.path(), key); i >= 0) {
            if (book.locks[i].holder != me) {
                c.setResult(-3);
                return;
            }
            book.locks[i].billType = type;
            book.locks[i].billId = detail;
        } else {
            book.locks.append({me, user, db.path(), key, type, detail});
        }
        c.setResult(0);
        return;
    }

    if (op == QLatin1String("B")) {
        {
            std::lock_guard<std::mutex> lock(book.mutex);
            if (const int i = lockIndex(book, db.path(), key); i >= 0) {
                if (book.locks[i].holder != me) {
                    c.setResult(-3);
                    return;
                }
                book.locks.removeAt(i);
            } else if (key > 0) {
                // A window that names its stored bill instead of its key.
                for (int i = book.locks.size() - 1; i >= 0; --i)
                    if (book.locks[i].holder == me && book.locks[i].billId == key && book.locks[i].dbPath == db.path())
                        book.locks.removeAt(i);
            }
        }
        store::Transaction tx(db);
        c.setResult(deleteTemporaryPictures(h, key, type, false) && tx.commit() ? 0 : -1);
        return;
    }

    if (op != QLatin1String("I") && op != QLatin1String("D")) {
        c.setResult(-1);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(book.mutex);
        if (key < 0) {
            const int i = lockIndex(book, db.path(), key);
            if (i >= 0 && book.locks[i].holder != me) {
                c.setResult(-3);
                return;
            }
            if (i < 0)
                book.locks.append({me, user, db.path(), key, type, 0});
        } else if (const EditLock* other = holderOfBill(book, db.path(), key, me)) {
            reportHolder(c, *other);
            c.setResult(-2);
            return;
        }
    }
    if (key > 0) {
        BillRef b;
        if (!findBill(h, key, masterOrder(), &b) || !visibleTo(c, b)) {
            c.setResult(-1);
            return;
        }
    }
    store::Transaction tx(db);
    bool ok = false;
    if (op == QLatin1String("D")) {
        ok = runQuiet(h, QStringLiteral("DELETE FROM AAAACIC WHERE BillID = ? AND BillType = ? AND BillDetailID = ?"), {key, type, detail});
    } else {
        QVariant bytes = c.arg(8);
        if (bytes.typeId() != QMetaType::QByteArray)
            bytes = bytes.isNull() ? QByteArray() : bytes.toByteArray();
        ok = runQuiet(h, QStringLiteral("INSERT INTO AAAACIC(BillID, BillType, BillDetailID, PictureName, PictureImg) VALUES(?, ?, ?, ?, ?)"),
                 {key, type, detail, c.text(6), bytes});
    }
    c.setResult(ok && tx.commit() ? 0 : -1);
}

// ---- 1092 / 1093 loading ----------------------------------------------------------------------

struct Column {
    const char* name;   // what the loaders read
    const char* source; // master column, when the table has it
    const char* fallback;
};

// Master columns the bill forms read, with what stands in where a master table lacks one.
const Column kMasterColumns[] = {
    {"BillID", "BillID", "0"},            {"BillType", "BillType", "0"},       {"Draft", "Draft", "0"},
    {"NUMBER", "Number", "''"},           {"DATE", "Date", "NULL"},            {"DateTimes", "DateTimes", "NULL"},
    {"GATHERINGDATE", "ToDate", "NULL"},  {"TODATE", "ToDate", "NULL"},        {"Summary", "summary", "''"},
    {"Memo", "Memo", "''"},               {"MemoOne", "MemoOne", "''"},        {"MemoTwo", "MemoTwo", "''"},
    {"CompanyID", "CompanyID", "''"},     {"ClientID", "ClientID", "''"},      {"PayeeID", "PayeeID", "''"},
    {"PersonID", "PersonID", "''"},       {"StockID", "StockID", "''"},        {"StockID2", "StockID2", "''"},
    {"BranchID", "BranchID", "''"},       {"FreightID", "FreightID", "''"},    {"ShopID", "ShopID", "''"},
    {"ifcheck", "IfCheck", "''"},         {"projectid", "projectid", "''"},    {"SumTo", "SumTo", "0"},
    {"AuditingMan", "AuditingMan", "''"}, {"AuditingMan1", "AuditingMan1", "''"}, {"AuditingMan2", "AuditingMan2", "''"},
    {"AuditingMan3", "AuditingMan3", "''"}, {"AuditingMan4", "AuditingMan4", "''"}, {"AuditingMan5", "AuditingMan5", "''"},
    {"PrintCount", "PrintCount", "0"},    {"NetPayNumber", "NetPayNumber", "''"}, {"MethodPay", "MethodPay", "''"},
    {"IsMobileBill", "IsMobileBill", "0"}, {"WXCouponNumber", "WXCouponNumber", "''"}, {"WXCouponTotal", "WXCouponTotal", "0"},
    {"InvoiceType", "InvoiceType", "0"},  {"InvoiceNo", "InvoiceNo", "''"},    {"InvoiceSumTo", "InvoiceSumTo", "0"},
    {"InvoiceDate", "InvoiceDate", "NULL"}, {"ServeRate", "ServeRate", "0"},   {"ServeTerm", "ServeTerm", "NULL"},
    {"ServeCount", "ServeCount", "0"},    {"ServeDone", "ServeDone", "0"},     {"VIPCardID", "VipCardID", "0"},
    {"VIPSaveFlag", "VipSaveFlag", "0"},  {"Abolish", "Abolish", "'F'"},       {"OldAbolish", "OldAbolish", "'F'"},
    {"BackBillID", "BackBillID", "0"},    {"BakBillID", "BakBillID", "0"},     {"userover", "UserOver", "0"},
    {"orderover", "OrderOver", "0"},      {"SizeGridMode", "SizeGridMode", "0"}, {"BalanceGridMode", "BalanceGridMode", "0"},
    {"SaveTimes", "SaveTimes", "0"},      {"BillNumberPrefix", "BillNumberPrefix", "''"},
    {"DefDiscount", "DefDiscount", "1"},  {"DefTaxRate", "DefTaxRate", "0"},   {"IsConveyBill", "IsConveyBill", "0"},
    // Received with the bill itself: its payment lines, staged or posted.
    {"LinkBillTotal", "LinkBillTotal",
     "IFNULL((SELECT SUM(ABS(SumTo)) FROM AAAAAAR WHERE BillID = m.BillID AND Orientation = 1010), 0) + "
     "IFNULL((SELECT SUM(ABS(SumTo)) FROM AAAAAAN WHERE BillID = m.BillID AND Orientation = 1010), 0)"}, {"NormalChange", "NormalChange", "0"}, {"IsPrepareBill", "IsPrepareBill", "0"},
    // 0 = editable (the trade, order and stock forms read it so).
    {"CanEditHead", "CanEditHead", "0"},  {"CanEditGrid", "CanEditGrid", "0"}, {"CanEditQty", "CanEditQty", "0"},
    {"CanEditPrice", "CanEditPrice", "0"}, {"CanEditPosition", "CanEditPosition", "0"},
    // Names shown beside the IDs.
    {"ClientName", nullptr, "(SELECT LongName FROM AAAAABY WHERE SelfID = m.ClientID)"},
    {"PayeeName", nullptr, "(SELECT LongName FROM AAAAABY WHERE SelfID = m.PayeeID)"},
    {"ClientPriceMode", nullptr, "IFNULL((SELECT ApplyPriceMode FROM AAAAABY WHERE SelfID = m.ClientID), 0)"},
    {"FreightName", nullptr, "(SELECT LongName FROM AAAAACL WHERE SelfID = m.FreightID)"},
    {"ETYPE", nullptr, "(SELECT LongName FROM AAAAADG WHERE SelfID = m.PersonID)"},
    {"KTYPE", nullptr, "(SELECT LongName FROM AAAAAEO WHERE SelfID = m.StockID)"},
    {"KTYPE2", nullptr, "(SELECT LongName FROM AAAAAEO WHERE SelfID = m.StockID2)"},
    {"AuditingManName", nullptr, "(SELECT LongName FROM AAAAADG WHERE SelfID = m.AuditingMan)"},
    {"VIPCardNO", nullptr, "(SELECT CardNo FROM AAAAACW WHERE CardID = m.VipCardID)"},
    {"VIPCardOdd", nullptr, "IFNULL((SELECT BalanceMoney FROM AAAAACW WHERE CardID = m.VipCardID), 0)"},
    {"VIPDisCount", "VIPDisCount",
     "IFNULL((SELECT t.Discount FROM AAAAACW w JOIN AAAAACZ t ON t.MemberTypeID = w.MemberTypeID WHERE w.CardID = m.VipCardID), 100)"},
    {"VIPDiscFlag", "VIPDiscFlag", "CASE WHEN m.VipCardID > 0 THEN 1 ELSE 0 END"},
};

QString masterSelect(sqlite3* h, const QString& table)
{
    const QSet<QString> cols = lowerColumns(h, table);
    QStringList parts;
    for (const Column& col : kMasterColumns) {
        const QString source = col.source ? QString::fromLatin1(col.source) : QString();
        if (!source.isEmpty() && cols.contains(source.toLower()))
            parts << QStringLiteral("m.%1 AS %2").arg(quoted(source), quoted(QLatin1String(col.name)));
        else
            parts << QStringLiteral("%1 AS %2").arg(QLatin1String(col.fallback), quoted(QLatin1String(col.name)));
    }
    if (cols.contains(QStringLiteral("auditingman1")))
        parts << QStringLiteral("(SELECT LongName FROM AAAAADG WHERE SelfID = m.AuditingMan1) AS \"AuditingMan1Name\"");
    else
        parts << QStringLiteral("'' AS \"AuditingMan1Name\"");
    return QStringLiteral("SELECT %1 FROM %2 m WHERE m.BillID = ?").arg(parts.join(QStringLiteral(", ")), table);
}

// (1092) user, company, bill ID (an order negated), var result: the master row on VchProvider;
// no row and -1 when the bill is gone or is another operator's unposted stage.
void loadBillMaster(Call& c)
{
    requireArgs(c, 4);
    c.requireOwnUser(0);
    sqlite3* h = c.handle();
    BillRef b;
    const bool found = findBill(h, c.integer(2), masterOrder(), &b) && visibleTo(c, b);
    const QString table = found ? b.table : QStringLiteral("AAAAABG");
    wire::Packet p;
    QString err;
    if (!store::queryPacket(h, masterSelect(h, table), {found ? b.id : qint64(0)}, &p, &err))
        throw MethodError(("the bill cannot be read: " + err).toStdString());
    c.prepare(QStringLiteral("VchProvider"), std::move(p));
    c.setResult(found ? 0 : -1);
}

struct Join {
    const char* key;   // line column
    const char* clause;
};

// Columns computed for the line loaders, each from a joined master-data table: (name, expression,
// the line column the join needs, the joined table's column, or null when none is needed).
struct Computed {
    const char* name;
    const char* expr;
    const char* needs;      // line column
    const char* goodsCol;   // goods column the expression reads (checked against AAAAAFT)
};

const Computed kLineComputed[] = {
    {"PCodeName", "g.CodeName", "WareID", "CodeName"},
    {"PLongName", "g.LongName", "WareID", "LongName"},
    {"PBARCODE", "g.BarCode", "WareID", "BarCode"},
    {"STANDARD", "g.Standard", "WareID", "Standard"},
    {"WareType", "g.WareType", "WareID", "WareType"},
    {"BrandName", "g.BrandName", "WareID", "BrandName"},
    {"ProducingArea", "g.ProducingArea", "WareID", "ProducingArea"},
    {"UsefulLifeDay", "g.UsefulLifeDay", "WareID", "UsefulLifeDay"},
    {"StrictSerial", "IFNULL(g.StrictSerial, 0)", "WareID", "StrictSerial"},
    {"StrictReferQty", "IFNULL(g.StrictReferQty, 0)", "WareID", "StrictReferQty"},
    {"SpecialPrice", "IFNULL(g.SpecialPrice, 0)", "WareID", "SpecialPrice"},
    {"IsServiceWare", "IFNULL(g.IsServiceWare, 0)", "WareID", "IsServiceWare"},
    {"ParentID", "g.ParentID", "WareID", "ParentID"},
    {"IndexID", "g.IndexID", "WareID", "IndexID"},
    {"uLongName", "COALESCE(u.LongName, gu.LongName, NULLIF(g.UnitName0, ''), '')", "WareID", "UnitName0"},
    {"KLongName", "k.LongName", "StockID", nullptr},
    {"KLongName2", "k2.LongName", "StockID2", nullptr},
    {"PositName", "p.LongName", "PositionID", nullptr},
    {"PositName2", "p2.LongName", "PositionID2", nullptr},
    {"ACodeName", "a.CodeName", "AccountID", nullptr},
    {"ALongName", "a.LongName", "AccountID", nullptr},
    {"BLongName", "b.LongName", "ClientID", nullptr},
    {"MinQuantity", "t.Quantity * (CASE WHEN t.UnitRate = 0 THEN 1 ELSE t.UnitRate END)", "UnitRate", nullptr},
    {"Abolish", "IFNULL((SELECT m.Abolish FROM AAAAABG m WHERE m.BillID = t.BillID), 'F')", nullptr, nullptr},
    {"MaxColorCount", "0", nullptr, nullptr},
    {"MaxSizeCount", "0", nullptr, nullptr},
};

const Join kLineJoins[] = {
    {"WareID", "LEFT JOIN AAAAAFT g ON g.SelfID = t.WareID AND t.WareID <> ''"},
    {"UnitID", "LEFT JOIN AAAAAFN u ON u.SelfID = t.UnitID AND t.UnitID <> ''"},
    {"WareID", "LEFT JOIN AAAAAFN gu ON gu.SelfID = g.UnitID AND g.UnitID <> ''"},
    {"StockID", "LEFT JOIN AAAAAEO k ON k.SelfID = t.StockID AND t.StockID <> ''"},
    {"StockID2", "LEFT JOIN AAAAAEO k2 ON k2.SelfID = t.StockID2 AND t.StockID2 <> ''"},
    {"PositionID", "LEFT JOIN AAAAADI p ON p.SelfID = t.PositionID AND t.PositionID <> ''"},
    {"PositionID2", "LEFT JOIN AAAAADI p2 ON p2.SelfID = t.PositionID2 AND t.PositionID2 <> ''"},
    {"AccountID", "LEFT JOIN AAAAAAC a ON a.SelfID = t.AccountID AND t.AccountID <> ''"},
    {"ClientID", "LEFT JOIN AAAAABY b ON b.SelfID = t.ClientID AND t.ClientID <> ''"},
};

QString linesSelect(sqlite3* h, const QString& table)
{
    const QSet<QString> cols = lowerColumns(h, table);
    const QSet<QString> goods = lowerColumns(h, QStringLiteral("AAAAAFT"));
    const bool hasUnit = cols.contains(QStringLiteral("unitid"));
    QStringList parts{QStringLiteral("t.*")};
    for (const Computed& cp : kLineComputed) {
        const QString name = QString::fromLatin1(cp.name);
        if (cols.contains(name.toLower()))
            continue;
        if (cp.needs && !cols.contains(QString::fromLatin1(cp.needs).toLower()))
            continue;
        if (cp.goodsCol && !goods.contains(QString::fromLatin1(cp.goodsCol).toLower()))
            continue;
        QString expr = QString::fromLatin1(cp.expr);
        if (!hasUnit)
            expr.replace(QStringLiteral("u.LongName, "), QString());
        parts << QStringLiteral("%1 AS %2").arg(expr, quoted(name));
    }
    // serials: each line's serial text (serial, CR, memo, CR per serial) from its line table's
    // serial table; the stock family keeps only its movement rows (Tag above 0).
    const QString serialTable = table == QLatin1String("AAAAAAX")   ? QStringLiteral("AAAAABO")
                                : table == QLatin1String("AAAAAAT") ? QStringLiteral("AAAAABP")
                                : table == QLatin1String("AAAAAAN") ? QString()
                                                                    : QStringLiteral("AAAAABN");
    if (!serialTable.isEmpty() && !cols.contains(QStringLiteral("seriallist")))
        parts << QStringLiteral("IFNULL((SELECT group_concat(s.SerialNo || char(13) || IFNULL(s.Memo, '') || char(13), '') "
                                "FROM %1 s WHERE s.BillID = t.BillID AND s.LineNumber = t.BillDetailID AND s.Tag %2 "
                                "AND s.SerialNo <> ''), '') AS \"SerialList\"")
                     .arg(serialTable, serialTable == QLatin1String("AAAAABP") ? QStringLiteral("> 0") : QStringLiteral("= 0"));
    QStringList joins;
    for (const Join& j : kLineJoins) {
        const QString key = QString::fromLatin1(j.key).toLower();
        if (cols.contains(key))
            joins << QString::fromLatin1(j.clause);
    }
    QString where = QStringLiteral("t.BillID = ?");
    // Rows the server generates when it posts (stock, cost, partner) are not the bill's own lines.
    if (table == QLatin1String("AAAAAAN"))
        where += QStringLiteral(" AND t.Orientation <> 0");
    return QStringLiteral("SELECT %1 FROM %2 t %3 WHERE %4 ORDER BY t.BillDetailID")
        .arg(parts.join(QStringLiteral(", ")), table, joins.join(QLatin1Char(' ')), where);
}

const QStringList& lineTables()
{
    static const QStringList t{QStringLiteral("AAAAAAR"), QStringLiteral("AAAAAAX"), QStringLiteral("AAAAABB"),
                               QStringLiteral("AAAAAAP"), QStringLiteral("AAAAAAT"), QStringLiteral("AAAAAAN"),
                               QStringLiteral("AAAAAAZ")};
    return t;
}

// (1093) user, company, line-table tag (<BILL_DRAFT>, a family tag, <BILL_ORDER>, <BILL_ACC>,
// <BILL_RETAIL>), bill ID, var result: the bill's own lines on VchProvider by BillDetailID.
void loadBillLines(Call& c)
{
    requireArgs(c, 5);
    c.requireOwnUser(0);
    sqlite3* h = c.handle();
    const QString tag = c.text(2).trimmed();
    QString table = tag.startsWith(QLatin1Char('<')) ? schema::billPlaceholderTable(tag.toUpper()) : tag.toUpper();
    if (!lineTables().contains(table)) {
        c.clearPrepared(QStringLiteral("VchProvider"));
        c.setResult(-1);
        return;
    }
    qint64 id = c.integer(3);
    QStringList order = masterOrder();
    if (table == QLatin1String("AAAAAAX")) {
        id = id < 0 ? -id : id;
        order = {QStringLiteral("AAAAABJ")};
    } else if (table == QLatin1String("AAAAAAZ")) {
        order = {QStringLiteral("AAAAABK"), QStringLiteral("AAAAABG")};
    }
    BillRef b;
    const bool found = id > 0 && findBill(h, id, order, &b) && visibleTo(c, b);
    wire::Packet p;
    QString err;
    if (!store::queryPacket(h, linesSelect(h, table), {found ? id : qint64(0)}, &p, &err))
        throw MethodError(("the lines cannot be read: " + err).toStdString());
    c.prepare(QStringLiteral("VchProvider"), std::move(p));
    c.setResult(found ? 0 : -1);
}

// ---- 1062 / 1059 discarding -------------------------------------------------------------------

bool deleteRows(sqlite3* h, const QStringList& sqls, qint64 id)
{
    for (const QString& sql : sqls)
        if (!runQuiet(h, sql, {id}))
            return false;
    return true;
}

// The caller's own unposted stage of this ID, dropped with its master row.
bool dropOwnStage(Call& c, qint64 id)
{
    store::Db& db = *c.db();
    bool mine = false;
    if (!bills::stages::with(db.path(), id, [&](bills::Stage& s) { mine = s.owner == c.userId(); }) || !mine)
        return false;
    store::Transaction tx(db);
    for (const QString& t : masterOrder())
        runQuiet(db.handle(), QStringLiteral("DELETE FROM %1 WHERE BillID = ? AND StageID IS NOT NULL").arg(t), {id});
    tx.commit();
    bills::stages::drop(db.path(), id);
    return true;
}

// (1062) user, company, order bill ID, var result: deletes a stored order or template with its
// lines; an order whose lines were delivered needs right 405.
void deleteOrderBill(Call& c)
{
    requireArgs(c, 4);
    const QString user = c.requireOwnUser(0);
    qint64 id = c.integer(2);
    id = id < 0 ? -id : id;
    if (dropOwnStage(c, id)) {
        c.setResult(0);
        return;
    }
    store::Db& db = *c.db();
    sqlite3* h = db.handle();
    store::Transaction tx(db);
    if (!tx.active())
        throw MethodError("the account set is busy");
    BillRef b;
    if (!readBill(h, QStringLiteral("AAAAABJ"), id, &b) || (b.staged && b.maker != user)) {
        c.setResult(-1);
        return;
    }
    requireBillRight(c, b.type, 4);
    if (b.maker != user && !b.maker.isEmpty())
        requireBillRight(c, 558, 1);
    const bool delivered =
        store::scalar(h, QStringLiteral("SELECT 1 FROM AAAAAAX WHERE BillID = ? AND ABS(ToQuantity) > 0.0000001 LIMIT 1"), {id}).isValid();
    if (delivered && !holdsRight(user, c.rights(), 405, 1)) {
        c.setResult(-1);
        return;
    }
    const QStringList sqls{
        QStringLiteral("DELETE FROM AAAAAAY WHERE BillID = ?1"),
        QStringLiteral("DELETE FROM AAAAABO WHERE BillID = ?1"),
        QStringLiteral("DELETE FROM AAAACIC WHERE BillID = ?1"),
        QStringLiteral("DELETE FROM AAAAAAX WHERE BillID = ?1"),
        QStringLiteral("DELETE FROM AAAAABJ WHERE BillID = ?1"),
    };
    c.setResult(deleteRows(h, sqls, id) && tx.commit() ? 0 : -1);
}

// (1059) user, company, retail bill ID, var result: discards a parked till bill, a retail copy or
// a completed one not yet settled into a sales bill.
void deleteRetailBill(Call& c)
{
    requireArgs(c, 3);
    const QString user = c.requireOwnUser(0);
    const qint64 id = c.integer(2);
    if (!holdsRight(user, c.rights(), 117, 3) && !holdsRight(user, c.rights(), 118, 3))
        throw MethodError("refused: right 117 (3) or 118 (3) is needed");
    if (dropOwnStage(c, id)) {
        c.setResult(0);
        return;
    }
    store::Db& db = *c.db();
    sqlite3* h = db.handle();
    store::Transaction tx(db);
    if (!tx.active())
        throw MethodError("the account set is busy");
    BillRef b;
    if (!readBill(h, QStringLiteral("AAAAABK"), id, &b) || (b.staged && b.maker != user)) {
        c.setResult(-1);
        return;
    }
    if (b.maker != user && !b.maker.isEmpty())
        requireBillRight(c, 558, 1);
    const bool settled = store::scalar(h, QStringLiteral("SELECT BakBillID FROM AAAAABK WHERE BillID = ?"), {id}).toLongLong() > 0;
    // Money the till booked for a completed bill is undone only by the posting engine's reversal.
    const bool booked = store::scalar(h, QStringLiteral("SELECT 1 FROM AAAAAAN WHERE BillID = ? LIMIT 1"), {id}).isValid();
    if (settled || booked) {
        c.setResult(-1);
        return;
    }
    const QStringList sqls{
        QStringLiteral("DELETE FROM AAAAABA WHERE BillID = ?1"),
        QStringLiteral("DELETE FROM AAAAABN WHERE BillID = ?1"),
        QStringLiteral("DELETE FROM AAAACIC WHERE BillID = ?1"),
        QStringLiteral("DELETE FROM AAAAAAZ WHERE BillID = ?1"),
        QStringLiteral("DELETE FROM AAAAABK WHERE BillID = ?1"),
    };
    c.setResult(deleteRows(h, sqls, id) && tx.commit() ? 0 : -1);
}

} // namespace

} // namespace server::billframe

namespace server {

void registerBillFrameMethods()
{
    static std::once_flag hooks;
    std::call_once(hooks, [] {
        Session::onLeaveAccountSet(billframe::releaseNumbers);
        Session::onLeaveAccountSet(billframe::releaseLocks);
    });
    Registry& r = Registry::instance();
    r.add({1084, QStringLiteral("SrvBillNumber"), Access::Operator, Tx::None, billframe::billNumber});
    r.add({1075, QStringLiteral("SrvFindBill"), Access::Operator, Tx::None, billframe::findBillNav});
    r.add({3392, QStringLiteral("SrvBillEditLock"), Access::Operator, Tx::None, billframe::billEditLock});
    r.add({1092, QStringLiteral("SrvLoadBillMaster"), Access::Operator, Tx::None, billframe::loadBillMaster});
    r.add({1093, QStringLiteral("SrvLoadBillLines"), Access::Operator, Tx::None, billframe::loadBillLines});
    r.add({1062, QStringLiteral("SrvDeleteOrderBill"), Access::Operator, Tx::None, billframe::deleteOrderBill});
    r.add({1059, QStringLiteral("SrvDeleteRetailBill"), Access::Operator, Tx::None, billframe::deleteRetailBill});
}

} // namespace server
