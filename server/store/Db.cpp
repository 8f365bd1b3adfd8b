#include "server/store/Db.h"
#include "server/store/LogVfs.h"
#include "server/store/PacketRows.h"
#include "server/store/TextKey.h"
#include "wire/Value.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QScopeGuard>
#include <QRandomGenerator>
#include <QTimeZone>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <time.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <unordered_map>
#include <vector>

namespace store {

namespace {

constexpr int kBusyTimeoutMs = 10000;
// VM steps between two looks at the clock: a fraction of a millisecond.
constexpr int kProgressSteps = 4096;
constexpr qint64 kInterruptCheckEveryNs = 100'000'000;

std::atomic<int> g_statementLimitMs{30000};

// What watches the statement running on this thread; SQLite calls onProgress() on the thread
// that steps.
struct Watch {
    qint64 deadlineNs = 0; // 0: no limit
    enum class Stop { None, Time, Check } stopped = Stop::None;
    std::function<bool()> check;
    qint64 nextCheckNs = 0;
};
thread_local Watch t_watch;
thread_local int t_unlimited = 0;

// The monotonic clock at its tick (a few milliseconds): a statement's time is read around every
// step, and the precise clock costs a tenth of a step where a row takes little. Summed over
// many steps, the ticks that fall inside them still add up to the time spent there.
qint64 nowNs()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

int onProgress(void*)
{
    Watch& w = t_watch;
    if (w.deadlineNs == 0 && !w.check)
        return 0;
    const qint64 now = nowNs();
    if (w.deadlineNs != 0 && now >= w.deadlineNs) {
        w.stopped = Watch::Stop::Time;
        return 1;
    }
    if (w.check && now >= w.nextCheckNs) {
        w.nextCheckNs = now + kInterruptCheckEveryNs;
        if (w.check()) {
            w.stopped = Watch::Stop::Check;
            return 1;
        }
    }
    return 0;
}

// One step (or exec) against what is left of its statement's time; nests.
class Timed {
public:
    explicit Timed(qint64* ranNs) : m_ran(ranNs), m_prevDeadline(t_watch.deadlineNs), m_start(nowNs())
    {
        const qint64 limitNs = t_unlimited > 0 ? 0 : qint64(g_statementLimitMs.load()) * 1000000;
        t_watch.deadlineNs = limitNs > 0 ? std::max<qint64>(1, m_start + limitNs - (ranNs ? *ranNs : 0)) : 0;
        t_watch.stopped = Watch::Stop::None;
    }
    ~Timed()
    {
        if (m_ran)
            *m_ran += nowNs() - m_start;
        t_watch.deadlineNs = m_prevDeadline;
    }
    Timed(const Timed&) = delete;
    Timed& operator=(const Timed&) = delete;

private:
    qint64* m_ran;
    qint64 m_prevDeadline;
    qint64 m_start;
};

// The error of a failed step: an interruption says why it came.
QString stepError(sqlite3* db, int rc)
{
    if ((rc & 0xff) == SQLITE_INTERRUPT) {
        if (t_watch.stopped == Watch::Stop::Time)
            return QStringLiteral("the statement was stopped: it ran longer than the limit of %1 s")
                .arg(g_statementLimitMs.load() / 1000.0);
        if (t_watch.stopped == Watch::Stop::Check)
            return QStringLiteral("the statement was stopped: its connection closed or the server is stopping");
    }
    return QString::fromUtf8(sqlite3_errmsg(db));
}

QString errorOf(sqlite3* db)
{
    return QString::fromUtf8(sqlite3_errmsg(db));
}

// Dates are stored as text in the one layout that sorts and compares correctly in SQL.
QByteArray dateTimeText(const QDateTime& dt)
{
    return dt.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")).toUtf8();
}

inline int digit(const char* p, int n)
{
    int v = 0;
    for (int i = 0; i < n; ++i) {
        if (p[i] < '0' || p[i] > '9')
            return -1;
        v = v * 10 + (p[i] - '0');
    }
    return v;
}

// A stored wall-clock time as a date-time with the local offset of that moment. Asking the
// system time zone costs a file check per value, which dominates reading many rows, so the
// offset is kept per hour; an hour whose offset differs from the next one's (a change of
// daylight-saving time) is asked for each value.
QDateTime localDateTime(const QDate& date, const QTime& time)
{
    thread_local QHash<qint64, int> offsets; // hour since the epoch of the day -> offset, or kVaries
    constexpr int kVaries = std::numeric_limits<int>::min();
    const qint64 key = date.toJulianDay() * 24 + time.hour();
    auto it = offsets.constFind(key);
    if (it == offsets.constEnd()) {
        const QDateTime start(date, QTime(time.hour(), 0));
        const QDateTime next = start.addSecs(3600);
        const int off = start.offsetFromUtc();
        if (offsets.size() > 100000)
            offsets.clear();
        it = offsets.insert(key, next.offsetFromUtc() == off && start.isValid() ? off : kVaries);
    }
    if (*it == kVaries)
        return QDateTime(date, time);
    return QDateTime(date, time, Qt::OffsetFromUTC, *it);
}

// Parses "yyyy-MM-dd[ hh:mm[:ss[.zzz]]]" (also with 'T') without the cost of a format string.
bool parseDateTime(const char* p, int len, QDateTime* out)
{
    if (len < 10 || p[4] != '-' || p[7] != '-')
        return false;
    const int y = digit(p, 4), mo = digit(p + 5, 2), d = digit(p + 8, 2);
    if (y < 0 || mo < 0 || d < 0)
        return false;
    int h = 0, mi = 0, s = 0, ms = 0;
    if (len > 10) {
        if ((p[10] != ' ' && p[10] != 'T') || len < 16 || p[13] != ':')
            return false;
        h = digit(p + 11, 2);
        mi = digit(p + 14, 2);
        if (h < 0 || mi < 0)
            return false;
        int pos = 16;
        if (len > pos) {
            if (p[pos] != ':' || len < pos + 3)
                return false;
            s = digit(p + pos + 1, 2);
            if (s < 0)
                return false;
            pos += 3;
            if (len > pos) {
                if (p[pos] != '.')
                    return false;
                int frac = 0, digits = 0;
                for (int i = pos + 1; i < len; ++i) {
                    if (p[i] < '0' || p[i] > '9')
                        return false;
                    if (digits < 3) {
                        frac = frac * 10 + (p[i] - '0');
                        ++digits;
                    }
                }
                while (digits > 0 && digits < 3) {
                    frac *= 10;
                    ++digits;
                }
                ms = frac;
            }
        }
    }
    const QDate date(y, mo, d);
    const QTime time(h, mi, s, ms);
    if (!date.isValid() || !time.isValid())
        return false;
    *out = localDateTime(date, time);
    return true;
}

enum class Kind { Unknown, Text, Integer, Float, Boolean, DateTime, Blob };

// The field type a declared column type stands for, tested in the order SQLite's own affinity
// rules would read "DATETIME" or "BIT" wrongly.
Kind kindOfDeclared(const char* decl, int* size)
{
    *size = 0;
    if (!decl || !*decl)
        return Kind::Unknown;
    const QByteArray d = QByteArray(decl).toUpper();
    const int open = d.indexOf('(');
    if (open >= 0) {
        bool ok = false;
        const int close = d.indexOf(')', open);
        const int comma = d.indexOf(',', open);
        const int end = comma > open && comma < close ? comma : close;
        const int n = d.mid(open + 1, end - open - 1).trimmed().toInt(&ok);
        if (ok && n > 0)
            *size = n;
    }
    if (d.contains("INT"))
        return Kind::Integer;
    if (d.contains("BOOL") || d.startsWith("BIT"))
        return Kind::Boolean;
    if (d.contains("DATE") || d.contains("TIME"))
        return Kind::DateTime;
    if (d.contains("REAL") || d.contains("FLOA") || d.contains("DOUB") || d.contains("NUMERIC")
        || d.contains("MONEY") || d.contains("DECIMAL"))
        return Kind::Float;
    if (d.contains("BLOB") || d.contains("IMAGE") || d.contains("BINARY"))
        return Kind::Blob;
    return Kind::Text;
}

wire::FieldType fieldTypeOf(Kind k)
{
    switch (k) {
    case Kind::Integer: return wire::FieldType::Integer;
    case Kind::Float: return wire::FieldType::Float;
    case Kind::Boolean: return wire::FieldType::Boolean;
    case Kind::DateTime: return wire::FieldType::DateTime;
    case Kind::Blob: return wire::FieldType::Blob;
    default: return wire::FieldType::Text;
    }
}

Kind kindOfStorage(int type)
{
    switch (type) {
    case SQLITE_INTEGER: return Kind::Integer;
    case SQLITE_FLOAT: return Kind::Float;
    case SQLITE_BLOB: return Kind::Blob;
    case SQLITE_TEXT: return Kind::Text;
    default: return Kind::Unknown;
    }
}

// Column i of storage class t (sqlite3_column_type, read once by the caller).
QVariant rawValueOf(sqlite3_stmt* s, int i, int t)
{
    switch (t) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(s, i)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(s, i));
    case SQLITE_TEXT: {
        const char* p = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
        return QVariant(QString::fromUtf8(p, sqlite3_column_bytes(s, i)));
    }
    case SQLITE_BLOB: {
        const char* p = static_cast<const char*>(sqlite3_column_blob(s, i));
        return QVariant(QByteArray(p, sqlite3_column_bytes(s, i)));
    }
    default:
        return QVariant();
    }
}

QVariant rawValue(sqlite3_stmt* s, int i)
{
    return rawValueOf(s, i, sqlite3_column_type(s, i));
}

// Reads column i for a field of kind k. Values that do not fit the field's type (a text in an
// INTEGER column) keep their own type rather than be lost.
QVariant typedValue(sqlite3_stmt* s, int i, Kind k, int t)
{
    if (t == SQLITE_NULL)
        return QVariant();
    switch (k) {
    case Kind::Float:
        if (t == SQLITE_INTEGER || t == SQLITE_FLOAT)
            return QVariant(sqlite3_column_double(s, i));
        break;
    case Kind::Boolean:
        if (t == SQLITE_INTEGER || t == SQLITE_FLOAT)
            return QVariant(sqlite3_column_double(s, i) != 0);
        if (t == SQLITE_TEXT) {
            const QByteArray b = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(s, i)),
                                            sqlite3_column_bytes(s, i)).trimmed().toLower();
            if (b == "true" || b == "1")
                return QVariant(true);
            if (b == "false" || b == "0")
                return QVariant(false);
        }
        break;
    case Kind::DateTime:
        if (t == SQLITE_TEXT) {
            QDateTime dt;
            if (parseDateTime(reinterpret_cast<const char*>(sqlite3_column_text(s, i)),
                              sqlite3_column_bytes(s, i), &dt))
                return QVariant(dt);
        }
        break;
    default:
        break;
    }
    return rawValueOf(s, i, t);
}


// Column i of storage class t for a field of kind k, as writeValue writes typedValue's result:
// numbers, plain texts and blobs straight from SQLite's bytes, the rest through the variant.
// A cell read through its value: one call for the value, then plain reads of it, where the
// statement's column calls check the statement and its connection again for every read.
void writeCell(wire::CborOut& w, sqlite3_stmt* s, int i, sqlite3_value* v, Kind k, int t)
{
    switch (t) {
    case SQLITE_NULL:
        w.null();
        return;
    case SQLITE_INTEGER:
        if (k == Kind::Float)
            w.real(sqlite3_value_double(v));
        else if (k == Kind::Boolean)
            w.boolean(sqlite3_value_double(v) != 0);
        else
            w.integer(sqlite3_value_int64(v));
        return;
    case SQLITE_FLOAT:
        if (k == Kind::Boolean)
            w.boolean(sqlite3_value_double(v) != 0);
        else
            w.real(sqlite3_value_double(v));
        return;
    case SQLITE_BLOB: {
        const char* p = static_cast<const char*>(sqlite3_value_blob(v));
        const int n = sqlite3_value_bytes(v);
        w.head(2, quint64(n));
        w.raw(p, n);
        return;
    }
    case SQLITE_TEXT:
        if (k != Kind::Boolean && k != Kind::DateTime) {
            const uchar* p = sqlite3_value_text(v);
            const int n = sqlite3_value_bytes(v);
            if (plainUtf8(p, n)) {
                w.head(3, quint64(n));
                w.raw(reinterpret_cast<const char*>(p), n);
                return;
            }
        }
        break;
    default:
        break;
    }
    wire::writeValue(w, typedValue(s, i, k, t));
}

} // namespace

void PacketRows::column(const Stmt& st, int i)
{
    sqlite3_stmt* s = st.handle();
    sqlite3_value* v = sqlite3_column_value(s, i);
    writeCell(m_out, s, i, v, Kind::Unknown, sqlite3_value_type(v));
}

namespace {

// The field list of a statement about to be stepped, with the kind each column's declared
// type gives (Unknown: decided by the first value that is not null).
struct PacketColumns {
    QList<wire::Field> fields;
    std::vector<Kind> kinds;
    std::vector<bool> declaredSize;

    explicit PacketColumns(sqlite3_stmt* s)
    {
        const int n = sqlite3_column_count(s);
        kinds.assign(size_t(n), Kind::Unknown);
        declaredSize.assign(size_t(n), false);
        fields.reserve(n);
        for (int i = 0; i < n; ++i) {
            wire::Field f;
            f.name = QString::fromUtf8(sqlite3_column_name(s, i));
            int size = 0;
            kinds[size_t(i)] = kindOfDeclared(sqlite3_column_decltype(s, i), &size);
            f.size = size;
            declaredSize[size_t(i)] = size > 0;
            fields.append(f);
        }
    }

    // The kind of column i, once it holds a value of storage class t.
    Kind& kindOf(int i, int t)
    {
        Kind& k = kinds[size_t(i)];
        if (k == Kind::Unknown)
            k = kindOfStorage(t); // stays Unknown while values are null
        return k;
    }

    // Texts without a declared width report the widest value, for the client's columns.
    void noteWidth(sqlite3_stmt* s, int i, Kind k) { noteWidth(sqlite3_column_value(s, i), i, k); }
    void noteWidth(sqlite3_value* v, int i, Kind k)
    {
        if (k == Kind::Text && !declaredSize[size_t(i)]) {
            const int len = sqlite3_value_bytes(v);
            if (len > fields[i].size)
                fields[i].size = len;
        }
    }

    void finish()
    {
        for (int i = 0; i < fields.size(); ++i)
            fields[i].type = fieldTypeOf(kinds[size_t(i)]);
    }
};

} // namespace

void setStatementTimeLimit(int ms)
{
    g_statementLimitMs = std::max(0, ms);
}

NoStatementTimeLimit::NoStatementTimeLimit() { ++t_unlimited; }
NoStatementTimeLimit::~NoStatementTimeLimit() { --t_unlimited; }

void setInterruptCheck(std::function<bool()> check)
{
    t_watch.check = std::move(check);
    t_watch.nextCheckNs = 0;
}

std::function<bool()> interruptCheck() { return t_watch.check; }

namespace {
int onWalCommit(void* db, sqlite3*, const char*, int frames);
void attachCheckpoints(const QString& path);
void detachCheckpoints(const QString& path);
void closeWriterIfAlone(const QString& path);
} // namespace

// ---- Db ---------------------------------------------------------------------------------------

bool clearWayFor(const QString& path, bool folder)
{
    const QFileInfo fi(path);
    if (!fi.exists() && !fi.isSymLink())
        return true;
    if (!fi.isSymLink() && (folder ? fi.isDir() : fi.isFile()))
        return true;
    for (int n = 1; n < 1000; ++n) {
        const QString aside = path + QStringLiteral(".aside-%1").arg(n);
        if (!QFileInfo::exists(aside) && !QFileInfo(aside).isSymLink())
            return QFile::rename(path, aside);
    }
    return false;
}

std::unique_ptr<Db> Db::open(const QString& path, QString* error)
{
    // No memory statistics: they take a global lock around every allocation of every
    // connection. Takes effect only before SQLite's first use, which this usually is.
    static const bool configured = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK;
    (void)configured;
    installLogVfs();
    // A folder or link named as the file's journal or log would make SQLite fail on it.
    for (const char* companion : {"-journal", "-wal", "-shm"})
        clearWayFor(path + QLatin1String(companion), false);
    sqlite3* h = nullptr;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &h,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                   nullptr);
    if (rc != SQLITE_OK) {
        if (error)
            *error = h ? errorOf(h) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close_v2(h);
        return nullptr;
    }
    sqlite3_busy_timeout(h, kBusyTimeoutMs);
    sqlite3_progress_handler(h, kProgressSteps, onProgress, nullptr);
    // A double-quoted name that matches no column must fail, not turn into a text literal.
    sqlite3_db_config(h, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(h, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    sqlite3_extended_result_codes(h, 1);
    std::unique_ptr<Db> db(new Db(h, path));
    QString err;
    // journal_mode answers with a row; exec() ignores it.
    // Searches scan whole master tables: reading them through a memory map spares a copy of every
    // page from the OS cache into SQLite's small page cache.
    // synchronous=NORMAL: a commit is in the log once it returns, which survives a crash of the
    // process; the log reaches the disk at the next checkpoint, which runs within a second (see
    // Checkpointer). FULL would wait for the disk in every commit, while the writer holds the
    // file's only write lock.
    if (!db->exec(QStringLiteral("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON; "
                                 "PRAGMA mmap_size=268435456;"),
                  &err)) {
        if (error)
            *error = err;
        return nullptr;
    }
    // Replaces SQLite's automatic checkpoint, which runs inside the commit that crosses its mark.
    sqlite3_wal_hook(h, onWalCommit, db.get());
    return db;
}

bool Db::beginImmediateNoWait()
{
    sqlite3_busy_timeout(m_db, 0);
    const bool ok = sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_busy_timeout(m_db, kBusyTimeoutMs);
    return ok;
}

size_t TextHash::operator()(const QString& s) const noexcept
{
    static const quint64 seed = QRandomGenerator::system()->generate64() | 1;
    const auto* p = reinterpret_cast<const unsigned char*>(s.constData());
    size_t n = size_t(s.size()) * sizeof(QChar);
    quint64 h = seed ^ (quint64(n) * 0x9e3779b97f4a7c15ull);
    auto mix = [&h](quint64 w) {
        h ^= w * 0xff51afd7ed558ccdull;
        h = (h << 31 | h >> 33) * 0xc4ceb9fe1a85ec53ull;
    };
    for (; n >= 8; p += 8, n -= 8) {
        quint64 w;
        std::memcpy(&w, p, 8);
        mix(w);
    }
    if (n) {
        quint64 w = 0;
        std::memcpy(&w, p, n);
        mix(w);
    }
    h ^= h >> 29;
    h *= 0xbf58476d1ce4e5b9ull;
    return size_t(h ^ (h >> 32));
}

bool TextEqual::operator()(const QString& a, const QString& b) const noexcept
{
    return a.size() == b.size() && std::memcmp(a.constData(), b.constData(), size_t(a.size()) * sizeof(QChar)) == 0;
}


struct Db::Cache {
    struct Entry {
        std::shared_ptr<Stmt> stmt;
        bool out = false; // handed out since the last resetCached()
    };
    std::unordered_map<QString, Entry, TextHash, TextEqual> stmts;
    std::vector<Entry*> out; // entries are stable: an unordered_map never moves its nodes
};

Db::Db(sqlite3* db, QString path) : m_db(db), m_path(std::move(path))
{
    attachCheckpoints(m_path);
}

Db::~Db()
{
    m_cache.reset(); // statements first, so that the connection closes at once
    sqlite3_close_v2(m_db);
    detachCheckpoints(m_path);
    closeWriterIfAlone(m_path);
}

namespace {
// A kept statement would hold the values bound to it (a text of megabytes) until its next use.
void releaseValues(Stmt& s)
{
    if (s.handle())
        sqlite3_clear_bindings(s.handle());
}
} // namespace

Stmt& Db::cached(const QString& sql)
{
    if (!m_cache)
        m_cache = std::make_unique<Cache>();
    Cache::Entry& e = m_cache->stmts[sql];
    if (e.stmt && e.stmt->ok()) {
        e.stmt->reset();
        sqlite3_clear_bindings(e.stmt->handle());
    } else {
        // A text that failed to prepare (a table not there yet) is tried again next time.
        e.stmt = std::make_shared<Stmt>(m_db, sql);
    }
    if (!e.out) {
        e.out = true;
        m_cache->out.push_back(&e);
    }
    return *e.stmt;
}

Stmt* Db::cachedWithin(const QString& sql, std::size_t limit)
{
    if (m_cache && m_cache->stmts.size() >= limit && m_cache->stmts.find(sql) == m_cache->stmts.end())
        return nullptr;
    return &cached(sql);
}

// A kept statement while the cache has room for its text, else one of its own in `own`.
Stmt& Db::keptOrOwn(const QString& sql, std::size_t limit, std::unique_ptr<Stmt>& own)
{
    if (Stmt* s = cachedWithin(sql, limit))
        return *s;
    own = std::make_unique<Stmt>(m_db, sql);
    return *own;
}

bool Db::runKept(const QString& sql, const QVariantList& binds, QString* error, std::size_t limit)
{
    std::unique_ptr<Stmt> own;
    Stmt& s = keptOrOwn(sql, limit, own);
    s.bindAll(binds);
    s.step();
    const QString failed = s.error();
    s.reset();
    releaseValues(s);
    if (failed.isEmpty())
        return true;
    if (error)
        *error = failed;
    return false;
}

QVariant Db::scalarKept(const QString& sql, const QVariantList& binds, std::size_t limit)
{
    std::unique_ptr<Stmt> own;
    Stmt& s = keptOrOwn(sql, limit, own);
    s.bindAll(binds);
    const QVariant v = s.step() ? s.value(0) : QVariant();
    s.reset();
    releaseValues(s);
    return v;
}

void Db::resetCached()
{
    if (!m_cache)
        return;
    // Only what was handed out since the last time: a connection keeps many statements.
    for (Cache::Entry* e : m_cache->out) {
        e->stmt->reset();
        releaseValues(*e->stmt);
        e->out = false;
    }
    m_cache->out.clear();
}

bool Db::exec(const QString& sql, QString* error)
{
    char* msg = nullptr;
    Timed timed(nullptr);
    const int rc = sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &msg);
    if (rc != SQLITE_OK) {
        if (error)
            *error = (rc & 0xff) == SQLITE_INTERRUPT || !msg ? stepError(m_db, rc) : QString::fromUtf8(msg);
        sqlite3_free(msg);
        return false;
    }
    return true;
}

QString Db::lastError() const
{
    return errorOf(m_db);
}

qint64 Db::lastInsertRowId() const
{
    return sqlite3_last_insert_rowid(m_db);
}

int Db::changes() const
{
    return sqlite3_changes(m_db);
}

// ---- Stmt -------------------------------------------------------------------------------------

Stmt::Stmt(sqlite3* db, const QString& sql) : m_db(db)
{
    const QByteArray utf8 = sql.toUtf8();
    if (sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &m_stmt, nullptr) != SQLITE_OK) {
        m_error = errorOf(db);
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
    } else if (!m_stmt) {
        m_error = QStringLiteral("empty statement");
    }
}

Stmt::~Stmt()
{
    sqlite3_finalize(m_stmt);
}

Stmt& Stmt::bind(int index1, const QVariant& v)
{
    if (!m_stmt)
        return *this;
    int rc = SQLITE_OK;
    switch (v.typeId()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
        rc = sqlite3_bind_null(m_stmt, index1);
        break;
    case QMetaType::Bool:
        rc = sqlite3_bind_int(m_stmt, index1, v.toBool() ? 1 : 0);
        break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
    case QMetaType::ULong:
        rc = sqlite3_bind_int64(m_stmt, index1, v.toLongLong());
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        rc = sqlite3_bind_double(m_stmt, index1, v.toDouble());
        break;
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        if (!dt.isValid()) {
            rc = sqlite3_bind_null(m_stmt, index1);
        } else {
            const QByteArray t = dateTimeText(dt.toLocalTime());
            rc = sqlite3_bind_text(m_stmt, index1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        }
        break;
    }
    case QMetaType::QDate: {
        const QDate d = v.toDate();
        if (!d.isValid()) {
            rc = sqlite3_bind_null(m_stmt, index1);
        } else {
            const QByteArray t = dateTimeText(d.startOfDay());
            rc = sqlite3_bind_text(m_stmt, index1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        }
        break;
    }
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        rc = sqlite3_bind_blob64(m_stmt, index1, b.constData(), sqlite3_uint64(b.size()), SQLITE_TRANSIENT);
        break;
    }
    case QMetaType::QVariantList:
    case QMetaType::QVariantMap:
        m_error = QStringLiteral("an array cannot be bound to a statement parameter");
        return *this;
    default: {
        const QByteArray t = v.toString().toUtf8();
        rc = sqlite3_bind_text(m_stmt, index1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        break;
    }
    }
    if (rc != SQLITE_OK)
        m_error = errorOf(m_db);
    return *this;
}

Stmt& Stmt::bindAll(const QVariantList& values)
{
    for (int i = 0; i < values.size(); ++i)
        bind(i + 1, values[i]);
    return *this;
}

bool Stmt::step()
{
    if (!m_stmt || m_done || !m_error.isEmpty())
        return false;
    int rc;
    {
        Timed timed(&m_ranNs);
        rc = sqlite3_step(m_stmt);
    }
    if (rc == SQLITE_ROW)
        return true;
    m_done = true;
    if (rc != SQLITE_DONE)
        m_error = stepError(m_db, rc);
    return false;
}

void Stmt::reset()
{
    if (m_stmt)
        sqlite3_reset(m_stmt);
    m_done = false;
    m_error.clear();
    m_ranNs = 0;
}

int Stmt::columnCount() const
{
    return m_stmt ? sqlite3_column_count(m_stmt) : 0;
}

QString Stmt::columnName(int i) const
{
    return QString::fromUtf8(sqlite3_column_name(m_stmt, i));
}

QVariant Stmt::value(int i) const
{
    return rawValue(m_stmt, i);
}

QString Stmt::text(int i) const
{
    const char* p = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, i));
    return p ? QString::fromUtf8(p, sqlite3_column_bytes(m_stmt, i)) : QString();
}

qint64 Stmt::integer(int i) const
{
    return sqlite3_column_int64(m_stmt, i);
}

double Stmt::real(int i) const
{
    return sqlite3_column_double(m_stmt, i);
}

bool Stmt::isNull(int i) const
{
    return sqlite3_column_type(m_stmt, i) == SQLITE_NULL;
}

// ---- Transaction ------------------------------------------------------------------------------

class Transaction::WriterGate {
public:
    // The gate of the file at `path`, made on first use and kept for the process's life.
    static WriterGate& of(const QString& path)
    {
        // Never destroyed: the checkpoint thread may still ask while the process ends.
        static auto* guard = new std::mutex;
        static auto* gates = new QHash<QString, std::shared_ptr<WriterGate>>;
        std::lock_guard<std::mutex> lock(*guard);
        std::shared_ptr<WriterGate>& g = (*gates)[path];
        if (!g)
            g = std::make_shared<WriterGate>();
        return *g;
    }
    // Waits for the gate in the order the writers came (`first`: before all who wait); false
    // after `timeout`. Recursive: a transaction begun on another connection of the same thread
    // (which SQLite then refuses as before) must not wait for itself.
    bool lock(std::chrono::milliseconds timeout, bool first = false)
    {
        const std::thread::id self = std::this_thread::get_id();
        std::unique_lock<std::mutex> l(m_mutex);
        if (m_depth > 0 && m_owner == self) {
            ++m_depth;
            return true;
        }
        std::condition_variable turn;
        if (first)
            m_waiting.push_front(&turn);
        else
            m_waiting.push_back(&turn);
        const bool got = turn.wait_for(l, timeout, [&] { return m_depth == 0 && m_waiting.front() == &turn; });
        m_waiting.erase(std::find(m_waiting.begin(), m_waiting.end(), &turn));
        if (!got) {
            wakeNext(); // the next in line may be free to go now
            return false;
        }
        m_owner = self;
        m_depth = 1;
        return true;
    }
    void unlock()
    {
        std::lock_guard<std::mutex> l(m_mutex);
        if (--m_depth == 0)
            wakeNext();
    }

private:
    // m_mutex held. Only the first in line is woken, not every waiter to find out whose turn it is.
    void wakeNext()
    {
        if (m_depth == 0 && !m_waiting.empty())
            m_waiting.front()->notify_one();
    }

    // A plain mutex lets a writer that has just left take the file again before those who
    // waited, and under a steady load some wait for seconds.
    std::mutex m_mutex;
    std::deque<std::condition_variable*> m_waiting;
    std::thread::id m_owner;
    int m_depth = 0;
};

Transaction::Transaction(Db& db, bool immediate) : m_db(db)
{
    if (immediate) {
        WriterGate& gate = WriterGate::of(db.path());
        if (!gate.lock(std::chrono::milliseconds(kBusyTimeoutMs)))
            return;
        m_gate = &gate;
    }
    m_active = db.exec(immediate ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"));
    if (!m_active && m_gate) {
        m_gate->unlock();
        m_gate = nullptr;
    }
}

Transaction::~Transaction()
{
    if (m_active)
        rollback();
}

bool Transaction::commit(QString* error)
{
    if (!m_active) {
        if (error)
            *error = QStringLiteral("no transaction");
        return false;
    }
    if (!m_db.exec(QStringLiteral("COMMIT"), error)) {
        rollback();
        return false;
    }
    m_active = false;
    if (m_gate) {
        m_gate->unlock();
        m_gate = nullptr;
    }
    return true;
}

void Transaction::rollback()
{
    if (m_active && !sqlite3_get_autocommit(m_db.handle()))
        m_db.exec(QStringLiteral("ROLLBACK"));
    m_active = false;
    if (m_gate) {
        m_gate->unlock();
        m_gate = nullptr;
    }
}

// ---- checkpoints --------------------------------------------------------------------------------

namespace {

// Copies the log of every file the process writes back into the file, on a thread of its own: a
// file's log once it holds kCheckpointFrames pages or its oldest commit not yet copied is
// kCheckpointDelayMs old. SQLite's own checkpoint runs inside a commit, under the file's write
// lock, and on a large file (pages spread over it, then its sync) costs that commit many times
// the rest of it. The checkpoint syncs the log first, so a commit is on the disk within about
// the delay.
//
// A log starts again from its head only when a writer begins after all of it was copied, which
// under a steady stream of writes seldom happens. A log longer than kRestartFrames is therefore
// copied while the writers go on, then the few pages they added meanwhile with the writers held
// at the gate, and started again; that pass waits for the disk, so it comes rarely. A passive
// checkpoint waits for no reader: pages that readers still need stay in the log for the next one.
class Checkpointer {
public:
    // Never destroyed, its thread never stopped: a checkpoint cut short when the process ends
    // leaves the file as sound as a crash would.
    static Checkpointer& instance()
    {
        static auto* c = new Checkpointer;
        return *c;
    }

    // Every connection of the process to a file, from its open to its close: the thread opens a
    // file only while one of them is open, and the last to close waits for a checkpoint of the
    // file under way, so that the file can go at once.
    void attach(const QString& path)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_logs[path].connections;
    }
    void detach(const QString& path)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        const auto it = m_logs.find(path);
        if (it == m_logs.end())
            return;
        if (--it->second.connections > 0)
            return;
        m_done.wait(lock, [&] { return !it->second.running; });
        if (it->second.connections == 0)
            m_logs.erase(it);
    }

    // The process's connections to the file now open.
    int connections(const QString& path)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto it = m_logs.find(path);
        return it == m_logs.end() ? 0 : it->second.connections;
    }

    void note(const QString& path, int frames)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_started) {
            std::thread([this] { run(); }).detach();
            m_started = true;
        }
        Log& g = m_logs[path];
        if (frames < g.copied)
            g.copied = 0; // the log started again from its head
        if (!g.waiting) {
            g.waiting = true;
            g.since = std::chrono::steady_clock::now();
        }
        g.frames = frames;
        if (frames - g.copied >= kCheckpointFrames)
            m_wake.notify_one();
    }

private:
    static constexpr int kCheckpointFrames = 1000; // SQLite's own mark
    static constexpr int kCheckpointDelayMs = 1000;
    // A log this long is started again (see checkpoint()), with at most kGatedFrames pages left
    // to copy while the writers wait.
    // Each start holds the writers for the copy and sync of what came during the last pass and
    // for the readers still on the log (50-100 ms under fifty posting sessions): the longer the
    // log may grow, the rarer that is. The log's file keeps the size it reached, and a restart
    // after a crash reads all of it; the mark is only reached under a load without pauses, as a
    // pause lets the log be copied whole and start again on its own.
    static constexpr int kRestartFrames = 524288; // 2 GB of 4 KB pages
    static constexpr int kGatedFrames = 256;
    static constexpr int kRestartWaitMs = 20;

    // A file's log: its pages at the last commit, how many of them the last checkpoint copied,
    // and since when a commit waits for a checkpoint.
    struct Log {
        int frames = 0;
        int copied = 0;
        bool waiting = false;
        std::chrono::steady_clock::time_point since;
        int connections = 0;
        bool running = false; // a checkpoint of the file is under way
    };

    void run()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_wake.wait_for(lock, std::chrono::milliseconds(kCheckpointDelayMs / 4));
            const auto now = std::chrono::steady_clock::now();
            QStringList due;
            for (auto& [path, g] : m_logs)
                if (g.connections > 0 && g.waiting
                    && (g.frames - g.copied >= kCheckpointFrames || now - g.since >= std::chrono::milliseconds(kCheckpointDelayMs))) {
                    due << path;
                    g.waiting = false;
                }
            for (const QString& path : due) {
                // An entry goes in detach() (maybe while the one before ran), which waits while
                // this one runs.
                const auto it = m_logs.find(path);
                if (it == m_logs.end() || it->second.connections == 0)
                    continue;
                Log* g = &it->second;
                g->running = true;
                lock.unlock();
                const int copied = checkpoint(path);
                lock.lock();
                g->running = false;
                if (g->frames >= copied)
                    g->copied = copied;
                m_done.notify_all();
            }
        }
    }

    // On a connection of its own for the moment: one kept open would hold the file while the
    // account set is deleted or replaced. A file gone meanwhile is not made again. The pages of
    // the log copied into the file; 0 when nothing was.
    static int checkpoint(const QString& path)
    {
        sqlite3* h = nullptr;
        int log = 0, copied = 0;
        // A connection knows the file is in WAL mode once it has read it.
        bool ok = sqlite3_open_v2(path.toUtf8().constData(), &h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK
            && sqlite3_exec(h, "PRAGMA schema_version", nullptr, nullptr, nullptr) == SQLITE_OK
            && sqlite3_wal_checkpoint_v2(h, nullptr, SQLITE_CHECKPOINT_PASSIVE, &log, &copied) == SQLITE_OK;
        if (ok && log >= kRestartFrames) {
            // What the writers added meanwhile, while they go on: the pass with them held is short.
            for (int i = 0; ok && i < 4 && log - copied > kGatedFrames; ++i)
                ok = sqlite3_wal_checkpoint_v2(h, nullptr, SQLITE_CHECKPOINT_PASSIVE, &log, &copied) == SQLITE_OK;
            Transaction::WriterGate& gate = Transaction::WriterGate::of(path);
            if (gate.lock(std::chrono::milliseconds(kBusyTimeoutMs), true)) {
                // The readers of the log's pages get a moment to finish; else the next time.
                sqlite3_busy_timeout(h, kRestartWaitMs);
                const int rc = sqlite3_wal_checkpoint_v2(h, nullptr, SQLITE_CHECKPOINT_RESTART, &log, &copied);
                ok = rc == SQLITE_OK || (rc & 0xff) == SQLITE_BUSY;
                gate.unlock();
            }
        }
        sqlite3_close_v2(h);
        return ok ? std::max(0, copied) : 0;
    }

    std::mutex m_mutex;
    std::condition_variable m_wake, m_done;
    std::unordered_map<QString, Log, TextHash, TextEqual> m_logs;
    bool m_started = false;
};

int onWalCommit(void* db, sqlite3*, const char*, int frames)
{
    Checkpointer::instance().note(static_cast<Db*>(db)->path(), frames);
    return SQLITE_OK;
}

void attachCheckpoints(const QString& path)
{
    Checkpointer::instance().attach(path);
}

void detachCheckpoints(const QString& path)
{
    Checkpointer::instance().detach(path);
}

// The writes of one file handed in by many threads (see writeInGroup). The first to come leads:
// it runs the work queued so far, commits, answers every thread of the group and hands the lead
// to the first that waits for the next. A leader whose own work came after a full group leads on
// until it is done.
class WriteGroup {
public:
    // The group of the file at `path`, made on first use when `make` and kept for the process's
    // life; null when not made.
    static WriteGroup* of(const QString& path, bool make)
    {
        static auto* guard = new std::mutex;
        static auto* groups = new QHash<QString, WriteGroup*>;
        std::lock_guard<std::mutex> lock(*guard);
        const auto it = groups->constFind(path);
        if (it != groups->constEnd())
            return *it;
        return make ? *groups->insert(path, new WriteGroup(path)) : nullptr;
    }

    GroupWrite run(Db& own, const std::function<bool(Db&)>& work, QString* error)
    {
        // A grouped write handed in from within one of the same file's group would wait for its
        // own leader for ever.
        if (t_running == this) {
            if (error)
                *error = QStringLiteral("a grouped write inside another");
            return GroupWrite::Failed;
        }
        Job job;
        job.work = &work;
        std::unique_lock<std::mutex> l(m_mutex);
        m_queue.push_back(&job);
        if (!m_leading)
            m_leading = job.lead = true;
        job.wake.wait(l, [&] { return job.done || job.lead; });
        while (!job.done) {
            const auto n = std::min<std::size_t>(m_queue.size(), kMostInGroup);
            std::vector<Job*> group(m_queue.begin(), m_queue.begin() + qsizetype(n));
            m_queue.erase(m_queue.begin(), m_queue.begin() + qsizetype(n));
            l.unlock();
            runGroup(own, group);
            l.lock();
            for (Job* j : group) {
                j->done = true;
                if (j != &job)
                    j->wake.notify_one();
            }
        }
        // Only a leader hands the lead on; the others of its group just leave.
        if (job.lead && m_queue.empty()) {
            m_leading = false;
        } else if (job.lead) {
            m_queue.front()->lead = true;
            m_queue.front()->wake.notify_one();
        }
        l.unlock();
        if (job.thrown)
            std::rethrow_exception(job.thrown);
        if (error)
            *error = job.error;
        return job.result;
    }

    // After a connection to the file closed: the writer alone would keep the file open (and its
    // WAL index, which marks the file in use) once every session has left it.
    void closeIfAlone()
    {
        std::unique_ptr<Db> writer;
        {
            std::lock_guard<std::mutex> l(m_mutex);
            if (m_leading || !m_writer || Checkpointer::instance().connections(m_path) > 1)
                return;
            writer = std::move(m_writer);
        }
        // Closed outside the lock: its own close comes back here.
    }

private:
    static constexpr std::size_t kMostInGroup = 64;
    // The pages a group changes and reads stay in the writer's cache from group to group; the
    // session connections keep SQLite's default.
    static constexpr int kWriterCacheKb = 64 * 1024;

    struct Job {
        const std::function<bool(Db&)>* work = nullptr;
        std::condition_variable wake;
        bool lead = false;
        bool done = false;
        GroupWrite result = GroupWrite::Failed;
        QString error;
        std::exception_ptr thrown;
    };

    explicit WriteGroup(QString path) : m_path(std::move(path)) {}

    static void settle(const std::vector<Job*>& jobs, GroupWrite result, const QString& error)
    {
        for (Job* j : jobs) {
            j->result = result;
            j->error = error;
        }
    }

    // The connection a group writes on. The file's writer serves groups: a leader's own connection
    // would come to each group with an empty cache, after the commits of others. A lone write
    // keeps to its own, whose cache holds what it read before, until the writer is open: its
    // commit would then empty the writer's cache.
    Db* connectionFor(Db& own, const std::vector<Job*>& group, QString* err)
    {
        if (group.size() == 1 && !m_writer)
            return &own;
        if (!m_writer) {
            m_writer = Db::open(m_path, err);
            if (m_writer && !m_writer->exec(QStringLiteral("PRAGMA cache_size=-%1").arg(kWriterCacheKb), err))
                m_writer.reset();
        }
        return m_writer.get();
    }

    // Only the leader runs this, m_mutex not held. The group's writes go in one transaction with
    // no savepoints: a savepoint copies every page it changes to a statement journal, which costs
    // a write as much again. A write refused or failed takes the transaction back with it, and
    // the others of the group run again without it.
    void runGroup(Db& own, std::vector<Job*> pending)
    {
        t_running = this;
        const auto done = qScopeGuard([] { t_running = nullptr; });
        Transaction::WriterGate& gate = Transaction::WriterGate::of(m_path);
        if (!gate.lock(std::chrono::milliseconds(kBusyTimeoutMs)))
            return settle(pending, GroupWrite::Busy, QStringLiteral("the account set is busy"));
        // The work is other clients' too: the leader's own going away must not stop it.
        const std::function<bool()> check = interruptCheck();
        setInterruptCheck({});
        QString err;
        Db* const w = connectionFor(own, pending, &err);
        if (!w)
            settle(pending, GroupWrite::Failed, err);
        while (w && !pending.empty()) {
            if (!w->exec(QStringLiteral("BEGIN IMMEDIATE"), &err)) {
                settle(pending, GroupWrite::Failed, err);
                break;
            }
            std::vector<Job*> ran; // in the open transaction
            Job* spoilt = nullptr;
            for (Job* j : pending) {
                bool keep = false;
                j->thrown = nullptr;
                try {
                    keep = (*j->work)(*w);
                } catch (...) {
                    j->thrown = std::current_exception();
                }
                if (sqlite3_get_autocommit(w->handle())) {
                    // An error (a full disk, an interrupted change) rolled the transaction back.
                    settle({j}, GroupWrite::Failed, QStringLiteral("the transaction was rolled back: ") + w->lastError());
                    spoilt = j;
                    break;
                }
                if (!keep || j->thrown) {
                    w->exec(QStringLiteral("ROLLBACK"));
                    settle({j}, GroupWrite::Committed, QString()); // refused: nothing of it is kept
                    spoilt = j;
                    break;
                }
                ran.push_back(j);
            }
            if (spoilt) {
                pending.erase(std::find(pending.begin(), pending.end(), spoilt));
                continue;
            }
            if (w->exec(QStringLiteral("COMMIT"), &err)) {
                settle(ran, GroupWrite::Committed, QString());
            } else {
                if (!sqlite3_get_autocommit(w->handle()))
                    w->exec(QStringLiteral("ROLLBACK"));
                settle(ran, GroupWrite::Failed, err);
            }
            break;
        }
        setInterruptCheck(check);
        gate.unlock();
    }

    static thread_local const WriteGroup* t_running; // the group this thread leads, while it runs

    const QString m_path;
    std::mutex m_mutex;
    std::deque<Job*> m_queue;
    bool m_leading = false;
    std::unique_ptr<Db> m_writer; // the leader's alone while it leads
};

thread_local const WriteGroup* WriteGroup::t_running = nullptr;

void closeWriterIfAlone(const QString& path)
{
    if (WriteGroup* g = WriteGroup::of(path, false))
        g->closeIfAlone();
}

} // namespace

GroupWrite writeInGroup(Db& own, const std::function<bool(Db&)>& work, QString* error)
{
    return WriteGroup::of(own.path(), true)->run(own, work, error);
}

// ---- packets ----------------------------------------------------------------------------------

namespace {
// What both packet builders share: the statement checked, its columns read, `row` called at
// each step, the step's error reported, the field types settled; `end` then finishes the packet.
template <class Row, class End>
bool stepPacket(Stmt& stmt, wire::Packet* out, QString* error, PacketColumns* cols, Row&& row, End&& end)
{
    while (stmt.step())
        if (!row())
            return false;
    if (!stmt.error().isEmpty()) {
        if (error)
            *error = stmt.error();
        *out = wire::Packet();
        return false;
    }
    cols->finish();
    out->fields = std::move(cols->fields);
    end();
    return true;
}

bool unprepared(Stmt& stmt, wire::Packet* out, QString* error)
{
    *out = wire::Packet();
    if (stmt.ok())
        return false;
    if (error)
        *error = stmt.error();
    return true;
}
} // namespace

bool stmtToPacket(Stmt& stmt, wire::Packet* out, QString* error, qint64 maxBytes, bool* tooLarge)
{
    if (tooLarge)
        *tooLarge = false;
    if (unprepared(stmt, out, error))
        return false;
    sqlite3_stmt* s = stmt.handle();
    PacketColumns cols(s);
    const int n = int(cols.fields.size());
    constexpr qint64 kValueBytes = qint64(sizeof(QVariant));
    qint64 used = 0;
    const bool ok = stepPacket(
        stmt, out, error, &cols,
        [&] {
            QVariantList row;
            row.reserve(n); // exactly: a resize from nothing rounds the block up
            row.resize(n);
            QVariant* cells = row.data();
            used += kValueBytes * (n + 1);
            for (int i = 0; i < n; ++i) {
                const int t = sqlite3_column_type(s, i);
                if (t == SQLITE_NULL)
                    continue;
                const Kind k = cols.kindOf(i, t);
                cells[i] = typedValue(s, i, k, t);
                cols.noteWidth(s, i, k);
                if (t == SQLITE_TEXT || t == SQLITE_BLOB)
                    used += qint64(sqlite3_column_bytes(s, i)) * (t == SQLITE_TEXT ? 2 : 1);
            }
            out->rows.append(std::move(row));
            return maxBytes <= 0 || used <= maxBytes;
        },
        [] {});
    if (!ok && maxBytes > 0 && used > maxBytes) {
        if (tooLarge)
            *tooLarge = true;
        if (error)
            *error = QStringLiteral("the rows would take more than %1 bytes").arg(maxBytes);
        *out = wire::Packet();
#if defined(__GLIBC__)
        // The rows given up were many small blocks: their pages go back to the system at once.
        ::malloc_trim(0);
#endif
    }
    return ok;
}

bool stmtToEncodedPacket(Stmt& stmt, wire::Packet* out, QString* error)
{
    if (unprepared(stmt, out, error))
        return false;
    sqlite3_stmt* s = stmt.handle();
    PacketColumns cols(s);
    const int n = int(cols.fields.size());
    PacketRows rows(cols.fields);
    wire::CborOut& w = rows.cbor();
    return stepPacket(
        stmt, out, error, &cols,
        [&] {
            rows.row();
            for (int i = 0; i < n; ++i) {
                sqlite3_value* v = sqlite3_column_value(s, i);
                const int t = sqlite3_value_type(v);
                const Kind k = t == SQLITE_NULL ? cols.kinds[size_t(i)] : cols.kindOf(i, t);
                writeCell(w, s, i, v, k, t);
                if (t != SQLITE_NULL)
                    cols.noteWidth(v, i, k);
            }
            return true;
        },
        [&] { rows.finish(out); });
}

namespace {
bool queryPacketWith(sqlite3* db, const QString& sql, const QVariantList& binds, wire::Packet* out,
                     QString* error, bool (*last)(Stmt&, wire::Packet*, QString*))
{
    // Earlier statements of a several-statement text run for their effect; the last one gives
    // the packet. Parameters are taken by the statements in order.
    const QByteArray utf8 = sql.toUtf8();
    const char* p = utf8.constData();
    const char* end = p + utf8.size();
    int nextBind = 0;
    *out = wire::Packet();
    bool any = false;
    while (p < end) {
        sqlite3_stmt* raw = nullptr;
        const char* tail = nullptr;
        if (sqlite3_prepare_v2(db, p, int(end - p), &raw, &tail) != SQLITE_OK) {
            if (error)
                *error = errorOf(db);
            return false;
        }
        if (!raw) {
            p = tail; // only white space or a comment
            continue;
        }
        const int params = sqlite3_bind_parameter_count(raw);
        sqlite3_finalize(raw);
        const char* begin = p;
        p = tail;
        Stmt stmt(db, QString::fromUtf8(begin, int(tail - begin)));
        for (int i = 1; i <= params && nextBind < binds.size(); ++i)
            stmt.bind(i, binds[nextBind++]);
        bool isLast = true;
        for (const char* q = p; q < end; ++q)
            if (!(*q == ' ' || *q == '\n' || *q == '\r' || *q == '\t' || *q == ';')) {
                isLast = false;
                break;
            }
        if (isLast)
            return last(stmt, out, error);
        while (stmt.step()) {
        }
        if (!stmt.error().isEmpty()) {
            if (error)
                *error = stmt.error();
            return false;
        }
        any = true;
    }
    if (!any && error)
        *error = QStringLiteral("empty statement");
    return any;
}
} // namespace

bool queryPacket(sqlite3* db, const QString& sql, const QVariantList& binds, wire::Packet* out,
                 QString* error)
{
    return queryPacketWith(db, sql, binds, out, error, [](Stmt& s, wire::Packet* p, QString* e) { return stmtToPacket(s, p, e); });
}

bool queryEncodedPacket(sqlite3* db, const QString& sql, const QVariantList& binds, wire::Packet* out,
                        QString* error)
{
    return queryPacketWith(db, sql, binds, out, error, &stmtToEncodedPacket);
}

bool queryNestedPacket(sqlite3* db, const NestedQuery& q, wire::Packet* out, QString* error, qint64* listed)
{
    *out = wire::Packet();
    Stmt heads(db, q.heads), lines(db, q.lines);
    for (Stmt* st : {&heads, &lines})
        if (!st->ok()) {
            if (error)
                *error = st->error();
            return false;
        }
    heads.bindAll(q.headBinds);
    const int fromHead = int(q.linesFromHead.size());
    for (int k = 0; k < q.lineBinds.size(); ++k)
        lines.bind(fromHead + k + 1, q.lineBinds[k]);
    sqlite3_stmt* h = heads.handle();
    sqlite3_stmt* l = lines.handle();
    PacketColumns headCols(h), lineCols(l);
    const std::vector<char>& nullAs = q.lineNullAs;
    for (size_t i = 0; i < nullAs.size() && i < lineCols.kinds.size(); ++i)
        if (nullAs[i]) {
            lineCols.kinds[i] = Kind::Unknown;
            lineCols.declaredSize[i] = false;
            lineCols.fields[int(i)].size = 0;
        }
    // The line columns whose ids give their catalogue's names: text, as wide as the widest written.
    std::vector<const CatalogueNames*> names(lineCols.kinds.size(), nullptr);
    for (const auto& [col, map] : q.lineNames)
        if (col >= 0 && size_t(col) < names.size() && map) {
            names[size_t(col)] = map.get();
            lineCols.kinds[size_t(col)] = Kind::Text;
            lineCols.declaredSize[size_t(col)] = false;
            lineCols.fields[col].size = 0;
        }
    // Where each packet column comes from, and the fields as those columns name them.
    struct Source {
        sqlite3_stmt* s;
        PacketColumns* cols;
        int i;
    };
    std::vector<Source> sources;
    QList<wire::Field> fields;
    for (int c : q.layout) {
        Source src = c >= 0 ? Source{h, &headCols, c} : Source{l, &lineCols, -1 - c};
        if (src.i >= int(src.cols->fields.size())) {
            if (error)
                *error = QStringLiteral("no such column in the layout");
            return false;
        }
        sources.push_back(src);
        fields.append(src.cols->fields[src.i]);
    }
    PacketRows rows(fields);
    wire::CborOut& w = rows.cbor();
    const auto fail = [&](const Stmt& st) {
        if (error)
            *error = st.error();
        *out = wire::Packet();
        return false;
    };
    const auto cell = [&](wire::CborOut& out, const Source& src) {
        sqlite3_value* v = sqlite3_column_value(src.s, src.i);
        const int t = sqlite3_value_type(v);
        if (src.s == l && names[size_t(src.i)]) {
            // The join's match: an integer id, or a real of an integer's value.
            const double d = t == SQLITE_FLOAT ? sqlite3_value_double(v) : 0;
            const bool id = t == SQLITE_INTEGER || (t == SQLITE_FLOAT && d == std::floor(d) && std::fabs(d) < 9e15);
            const auto it = id ? names[size_t(src.i)]->constFind(t == SQLITE_INTEGER ? sqlite3_value_int64(v) : qint64(d))
                               : names[size_t(src.i)]->constEnd();
            if (it == names[size_t(src.i)]->constEnd()) {
                out.head(3, 0);
                return;
            }
            out.text(it->text);
            if (it->bytes > src.cols->fields[src.i].size)
                src.cols->fields[src.i].size = it->bytes;
            return;
        }
        if (t == SQLITE_NULL && src.s == l && size_t(src.i) < nullAs.size() && nullAs[size_t(src.i)]) {
            // What writeCell writes for the empty text or the integer the IFNULL would give.
            if (nullAs[size_t(src.i)] == 'e') {
                src.cols->kindOf(src.i, SQLITE_TEXT);
                out.head(3, 0);
                return;
            }
            const qint64 n = nullAs[size_t(src.i)] == '1' ? 1 : 0;
            const Kind k = src.cols->kindOf(src.i, SQLITE_INTEGER);
            if (k == Kind::Float)
                out.real(double(n));
            else if (k == Kind::Boolean)
                out.boolean(n != 0);
            else
                out.integer(n);
            // A number in a text column reports the width of its text.
            if (k == Kind::Text && src.cols->fields[src.i].size < 1)
                src.cols->fields[src.i].size = 1;
            return;
        }
        const Kind k = t == SQLITE_NULL ? src.cols->kinds[size_t(src.i)] : src.cols->kindOf(src.i, t);
        writeCell(out, src.s, src.i, v, k, t);
        if (t != SQLITE_NULL)
            src.cols->noteWidth(v, src.i, k);
    };
    // A head's cells are written once, at its first line, and copied into each of its lines: a
    // column's kind is settled by its first value, so the copies are what writing them would give.
    QByteArray headBytes;
    wire::CborOut hw(&headBytes);
    std::vector<std::pair<qsizetype, qsizetype>> headCells(sources.size());
    qint64 rowsSeen = 0;
    const bool counted = q.firstRows > 0 && !q.count.isEmpty();
    while ((!counted || rowsSeen < q.firstRows) && heads.step()) {
        if (q.oneLinePerHead && q.firstRows > 0 && rowsSeen >= q.firstRows) {
            ++rowsSeen;
            continue;
        }
        lines.reset();
        for (int k = 0; k < fromHead; ++k)
            sqlite3_bind_value(l, k + 1, sqlite3_column_value(h, q.linesFromHead[size_t(k)]));
        for (bool first = true; lines.step(); first = false) {
            // Past the first rows the lines are only counted.
            if (q.firstRows > 0 && rowsSeen++ >= q.firstRows)
                continue;
            if (first) {
                headBytes.clear();
                for (size_t c = 0; c < sources.size(); ++c)
                    if (sources[c].s == h) {
                        const qsizetype at = headBytes.size();
                        cell(hw, sources[c]);
                        headCells[c] = {at, headBytes.size() - at};
                    }
            }
            rows.row();
            for (size_t c = 0; c < sources.size(); ++c) {
                if (sources[c].s == h)
                    w.raw(headBytes.constData() + headCells[c].first, headCells[c].second);
                else
                    cell(w, sources[c]);
            }
        }
        if (!lines.error().isEmpty())
            return fail(lines);
    }
    if (!heads.error().isEmpty())
        return fail(heads);
    headCols.finish();
    lineCols.finish();
    for (int i = 0; i < fields.size(); ++i) {
        const wire::Field& f = sources[size_t(i)].cols->fields[sources[size_t(i)].i];
        fields[i].type = f.type;
        fields[i].size = f.size;
    }
    out->fields = fields;
    rows.finish(out);
    if (counted) {
        Stmt count(db, q.count);
        count.bindAll(q.countBinds);
        if (!count.step())
            return fail(count);
        rowsSeen = count.integer(0);
    }
    if (listed)
        *listed = q.firstRows > 0 ? rowsSeen : qint64(out->encodedRows);
    return true;
}

std::shared_ptr<const CatalogueNames> catalogueNames(sqlite3* db, const char* table, const char* id, const char* name)
{
    auto out = std::make_shared<CatalogueNames>();
    Stmt q(db, QStringLiteral("SELECT %1, IFNULL(%2, '') FROM %3 WHERE typeof(%1) = 'integer'")
                   .arg(QLatin1String(id), QLatin1String(name), QLatin1String(table)));
    while (q.step()) {
        const QString text = q.text(1);
        out->insert(q.integer(0), {text, int(text.toUtf8().size())});
    }
    if (!q.ok() || !q.error().isEmpty())
        return nullptr;
    return out;
}

QVariant scalar(sqlite3* db, const QString& sql, const QVariantList& binds)
{
    Stmt s(db, sql);
    s.bindAll(binds);
    if (!s.step())
        return QVariant();
    return s.value(0);
}

// Well-formed UTF-8 that Qt's decoder and encoder give back byte for byte. Anything else, and
// the rare characters from U+F000 on (byte order mark, non-characters), take the general path.
bool plainUtf8(const uchar* p, qsizetype n)
{
    qsizetype i = 0;
    while (i < n) {
        if (i + 8 <= n) {
            quint64 w;
            memcpy(&w, p + i, 8);
            if (!(w & 0x8080808080808080ull)) {
                i += 8;
                continue;
            }
        }
        const uchar b = p[i];
        if (b < 0x80) {
            ++i;
            continue;
        }
        int more = 0;
        uchar lo = 0x80, hi = 0xbf;
        if (b >= 0xc2 && b <= 0xdf) {
            more = 1;
        } else if (b >= 0xe0 && b <= 0xee) {
            more = 2;
            if (b == 0xe0)
                lo = 0xa0;
            else if (b == 0xed)
                hi = 0x9f;
        } else if (b >= 0xf0 && b <= 0xf4) {
            more = 3;
            if (b == 0xf0)
                lo = 0x90;
            else if (b == 0xf4)
                hi = 0x8f;
        } else {
            return false;
        }
        if (n - i <= more || p[i + 1] < lo || p[i + 1] > hi)
            return false;
        for (int k = 2; k <= more; ++k)
            if ((p[i + k] & 0xc0) != 0x80)
                return false;
        i += more + 1;
    }
    return true;
}

} // namespace store
