// The parts of posting shared by the bill methods: line columns by call position, the stage
// registry, line IDs reserved in blocks, decimals, parameters, options and rights.
#include "server/posting/Posting.h"

#include "server/store/Db.h"

#include <sqlite3.h>

#include <QHash>
#include <cmath>
#include <condition_variable>
#include <iterator>
#include <mutex>
#include <unordered_map>

namespace server::bills {

// ---- line columns ------------------------------------------------------------------------------

namespace {

struct ColumnAt {
    int pos;
    const char* column;
};

const ColumnAt kLineMap[] = {
    {2, "CompanyID"},       {4, "AccountID"},       {5, "ClientID"},         {6, "PersonID"},
    {7, "StockID"},         {8, "StockID2"},        {9, "WareID"},           {10, "PositionID"},
    {11, "PositionID2"},    {12, "Quantity"},       {13, "ReferUnitRate"},   {14, "ReferQuantity"},
    {15, "Discount"},       {16, "DiscountPrice"},  {17, "CostSumTo"},       {18, "CostPrice"},
    {19, "BlockNumber"},    {20, "WareNumber"},     {21, "Price"},           {22, "SumTo"},
    {23, "ProduceDate"},    {24, "OverdueDate"},    {25, "GermNumber"},      {26, "InspectNO"},
    {27, "TaxPrice"},       {28, "TaxAtion"},       {29, "Memo"},            {30, "Date"},
    {31, "Orientation"},    {33, "TaxSumTo"},       {34, "Tax"},             {35, "DiscountSumTo"},
    {37, "LineState"},      {38, "BillType"},       {39, "CostingMode"},     {40, "UnitNo"},
    {41, "UnitID"},         {42, "UnitRate"},       {43, "OrderBillType"},   {44, "OrderMasterID"},
    {45, "OrderDetailID"},  {46, "SourceBillType"}, {47, "SourceMasterID"},  {48, "SourceDetailID"},
    {49, "InvoiceSumTo"},   {50, "TicketQuantity"}, {51, "TicketPrice"},     {52, "TicketSumTo"},
    {53, "FigureLength"},   {54, "FigureWidth"},    {55, "FigureHeight"},    {56, "FigureColor"},
    {57, "FigureCustom1"},  {58, "FigureCustom2"},  {59, "projectid"},       {60, "RetailPrice"},
    {61, "GiftFlag"},       {62, "VipCardID"},      {63, "IsCardFreeWare"},  {64, "PromotionIndex"},
    {65, "ZeroCostConfirmed"}, {66, "EligibleProve"}, {67, "WXCouponNumber"}, {68, "WXCouponTotal"},
    {69, "SamplingDate"},   {70, "IssuingDate"},
};

const QString kLineSeqTables = QStringLiteral(
    "'AAAAAAP','AAAAAAR','AAAAAAT','AAAAAAX','AAAAAAZ','AAAAABB','AAAABXM','AAAABXQ','AAAABXU',"
    "'AAAABXY','AAAABYC','AAAABYG','AAAABYK','AAAABYO','AAAABXI'");

} // namespace

const QStringList& lineColumns()
{
    static const QStringList cols = [] {
        QStringList l;
        for (const ColumnAt& c : kLineMap)
            l << QString::fromLatin1(c.column);
        return l;
    }();
    return cols;
}

const std::vector<int>& linePositions()
{
    static const std::vector<int> pos = [] {
        std::vector<int> v;
        for (const ColumnAt& c : kLineMap)
            v.push_back(c.pos);
        return v;
    }();
    return pos;
}

namespace {
// Posting looks line columns up by name many times a line; the names are the code's own, so a
// plain FNV-1a does (no client text is ever looked up here).
struct ColumnHash {
    size_t operator()(const QString& s) const noexcept
    {
        quint64 h = 0xcbf29ce484222325ull;
        for (QChar c : s)
            h = (h ^ c.unicode()) * 0x100000001b3ull;
        return size_t(h);
    }
};
} // namespace

int lineColumnIndex(const QString& column)
{
    static const std::unordered_map<QString, int, ColumnHash> index = [] {
        std::unordered_map<QString, int, ColumnHash> h;
        const QStringList& cols = lineColumns();
        for (int i = 0; i < cols.size(); ++i)
            h.emplace(cols[i], i);
        return h;
    }();
    const auto it = index.find(column);
    return it == index.end() ? -1 : it->second;
}

QVariant Line::get(const QString& column) const
{
    const int i = lineColumnIndex(column);
    return i >= 0 && i < values.size() ? values[i] : QVariant();
}

// ---- stages ------------------------------------------------------------------------------------

namespace {
std::mutex g_stageMutex;
QHash<QString, Stage>& stageMap()
{
    static QHash<QString, Stage> m;
    return m;
}
QString stageKey(const QString& dbPath, qint64 billId)
{
    return dbPath + QLatin1Char('#') + QString::number(billId);
}
} // namespace

namespace stages {
void open(const Stage& s)
{
    std::lock_guard<std::mutex> lock(g_stageMutex);
    stageMap().insert(stageKey(s.dbPath, s.billId), s);
}

void openNew(const QString& dbPath, qint64 billId, const QString& owner, int billType, int cardRight)
{
    Stage s;
    s.dbPath = dbPath;
    s.billId = billId;
    s.owner = owner;
    s.billType = billType;
    s.cardRight = cardRight;
    open(s);
}

bool with(const QString& dbPath, qint64 billId, const std::function<void(Stage&)>& fn)
{
    std::lock_guard<std::mutex> lock(g_stageMutex);
    auto it = stageMap().find(stageKey(dbPath, billId));
    if (it == stageMap().end())
        return false;
    fn(*it);
    return true;
}

bool take(const QString& dbPath, qint64 billId, Stage* out)
{
    std::lock_guard<std::mutex> lock(g_stageMutex);
    auto it = stageMap().find(stageKey(dbPath, billId));
    if (it == stageMap().end())
        return false;
    *out = std::move(*it);
    stageMap().erase(it);
    return true;
}

void drop(const QString& dbPath, qint64 billId)
{
    std::lock_guard<std::mutex> lock(g_stageMutex);
    stageMap().remove(stageKey(dbPath, billId));
}
} // namespace stages

// ---- line IDs ----------------------------------------------------------------------------------

namespace {
struct IdBlock {
    qint64 next = 0;
    qint64 end = 0;       // exclusive
    bool raising = false; // a session raises the next block; the others wait for it
};
std::mutex g_idMutex;
std::condition_variable g_idRaised;
QHash<QString, IdBlock>& idBlocks()
{
    static QHash<QString, IdBlock> m;
    return m;
}
constexpr qint64 kIdBlock = 1024;
} // namespace

namespace {
// The line tables' highest ID, and the statement that raises every one of their sequences.
qint64 lineSeqTop(store::Db& db)
{
    return store::scalar(db.handle(), QStringLiteral("SELECT MAX(seq) FROM sqlite_sequence WHERE name IN (%1)").arg(kLineSeqTables))
        .toLongLong();
}
bool raiseLineSeq(store::Db& db, qint64 to)
{
    store::Stmt up(db.handle(), QStringLiteral("UPDATE sqlite_sequence SET seq = ? WHERE name IN (%1)").arg(kLineSeqTables));
    up.bind(1, to);
    up.step();
    return up.error().isEmpty();
}
} // namespace

qint64 nextLineId(store::Db& db)
{
    std::unique_lock<std::mutex> lock(g_idMutex);
    for (;;) {
        // Looked up again after every wait: another file's block may have moved it.
        IdBlock& b = idBlocks()[db.path()];
        if (b.next < b.end)
            return b.next++;
        // Inside the caller's transaction (a settlement posting many lines) no block can be
        // kept: its rollback would take the raised sequence back while the block stays handed
        // out. One ID raised with the caller's writes stays with them, whichever way they end.
        // Nor can it wait for a raise, which needs the write turn the caller holds.
        if (!sqlite3_get_autocommit(db.handle())) {
            const qint64 id = lineSeqTop(db) + 1;
            return raiseLineSeq(db, id) ? id : -1;
        }
        if (!b.raising) {
            b.raising = true;
            break;
        }
        g_idRaised.wait(lock);
    }
    lock.unlock();
    // Raising every line table's sequence past the block keeps the ordinary inserts of other
    // methods clear of it. The raise goes with the posts of the other sessions: a write of its
    // own connection would empty the file's writer's cache. Not under the lock, which a post
    // in the same group may want.
    qint64 top = 0;
    bool raised = false;
    const store::GroupWrite written = store::writeInGroup(db, [&](store::Db& writer) {
        top = lineSeqTop(writer);
        raised = raiseLineSeq(writer, top + kIdBlock);
        return raised;
    });
    const bool ok = written == store::GroupWrite::Committed && raised;
    lock.lock();
    IdBlock& b = idBlocks()[db.path()];
    b.raising = false;
    if (ok) {
        b.next = top + 1;
        b.end = top + kIdBlock + 1;
    }
    g_idRaised.notify_all();
    return ok ? b.next++ : -1;
}

// ---- statements ------------------------------------------------------------------------------

struct StatementScope::Data {
    sqlite3* h = nullptr;
    store::Db* db = nullptr; // the connection's kept statements instead of the scope's own
    QHash<QString, std::shared_ptr<store::Stmt>> stmts;
    StatementScope* outer = nullptr;
};

namespace {
thread_local StatementScope* t_scope = nullptr;
thread_local StatementScope::Data* t_scopeData = nullptr;
thread_local std::unique_ptr<store::Stmt> t_loose;
} // namespace

StatementScope::StatementScope(sqlite3* h) : d(std::make_unique<Data>())
{
    d->h = h;
    d->outer = t_scope;
    t_scope = this;
    t_scopeData = d.get();
}

StatementScope::StatementScope(store::Db& db) : StatementScope(db.handle())
{
    d->db = &db;
}

StatementScope::~StatementScope()
{
    // Only the outermost scope on a connection resets its statements: an outer one may still
    // be reading rows.
    bool outermost = d->db != nullptr;
    for (StatementScope* o = d->outer; o && outermost; o = o->d->outer)
        outermost = o->d->db != d->db;
    if (outermost)
        d->db->resetCached();
    t_scope = d->outer;
    t_scopeData = nullptr;
    if (t_scope)
        t_scopeData = t_scope->d.get();
}

store::Stmt& cachedStmt(sqlite3* h, const QString& sql)
{
    if (t_scopeData && t_scopeData->h == h) {
        if (t_scopeData->db)
            return t_scopeData->db->cached(sql);
        std::shared_ptr<store::Stmt>& s = t_scopeData->stmts[sql];
        if (s)
            s->reset();
        else
            s = std::make_shared<store::Stmt>(h, sql);
        return *s;
    }
    t_loose = std::make_unique<store::Stmt>(h, sql);
    return *t_loose;
}

bool runCached(sqlite3* h, const QString& sql, const QVariantList& binds)
{
    store::Stmt& s = cachedStmt(h, sql);
    s.bindAll(binds);
    s.step();
    const bool ok = s.error().isEmpty();
    s.reset();
    return ok;
}

namespace {
// store::scalar through the scope's statements when one is open on `h`.
QVariant scopedScalar(sqlite3* h, const QString& sql, const QVariantList& binds)
{
    if (!t_scopeData || t_scopeData->h != h)
        return store::scalar(h, sql, binds);
    store::Stmt& s = cachedStmt(h, sql);
    s.bindAll(binds);
    QVariant v = s.step() ? s.value(0) : QVariant();
    s.reset();
    return v;
}
} // namespace

// ---- helpers -----------------------------------------------------------------------------------

namespace {
// How many of `left` rows the next multi-row statement takes: the largest power of two up to
// `chunk`, so that a connection keeps few distinct statements whatever the row counts.
size_t rowsPerStatement(size_t left, size_t chunk)
{
    size_t n = 1;
    while (n * 2 <= left && n * 2 <= chunk)
        n *= 2;
    return n;
}
} // namespace

bool insertRows(sqlite3* h, const QString& head, int columns, const std::vector<QVariantList>& rows, size_t chunk,
                QString* err, size_t* failedAt)
{
    QString one = QStringLiteral("(?");
    for (int i = 1; i < columns; ++i)
        one += QStringLiteral(",?");
    one += u')';
    for (size_t at = 0, n = 0; at < rows.size(); at += n) {
        n = rowsPerStatement(rows.size() - at, chunk);
        QString text = head;
        text.reserve(head.size() + qsizetype(n) * (one.size() + 1));
        for (size_t i = 0; i < n; ++i) {
            if (i)
                text += u',';
            text += one;
        }
        store::Stmt& ins = cachedStmt(h, text);
        int p = 1;
        for (size_t i = at; i < at + n; ++i) {
            if (rows[i].size() != columns) {
                // A short row would shift every value after it into the wrong column.
                *err = QStringLiteral("row %1 holds %2 values, %3 expected").arg(i).arg(rows[i].size()).arg(columns);
                if (failedAt)
                    *failedAt = at;
                return false;
            }
            for (const QVariant& v : rows[i])
                ins.bind(p++, v);
        }
        ins.step();
        if (!ins.error().isEmpty()) {
            *err = ins.error();
            if (failedAt)
                *failedAt = at;
            return false;
        }
    }
    return true;
}


double roundTo(double v, int decimals)
{
    // Powers of ten up to 1e22 are exact doubles: the same values std::pow gives, without its cost.
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                         1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const double p = decimals >= 0 && decimals < int(std::size(kPowers)) ? kPowers[decimals] : std::pow(10.0, decimals);
    const double x = v * p;
    // A nudge of a few ulps so that 2.675 (stored as 2.67499..) rounds as the decimal text does.
    const double r = std::round(x + (x >= 0 ? 1 : -1) * std::fabs(x) * 4e-15);
    const double out = r / p;
    return out == 0 ? 0.0 : out;
}

QString param(sqlite3* db, const QString& name, const QString& fallback)
{
    const QVariant v = scopedScalar(db, QStringLiteral("SELECT SubValue FROM AAAAAFH WHERE SubName = ?"), {name});
    return v.isValid() && !v.isNull() ? v.toString() : fallback;
}

bool noteDraftOrigin(sqlite3* db, qint64 billId, qint64 draftId)
{
    return runCached(db, QStringLiteral("INSERT OR REPLACE INTO SRV_BillOrigins (BillID, OriginID) "
                                        "VALUES (?1, IFNULL((SELECT OriginID FROM SRV_BillOrigins WHERE BillID = ?2), ?2))"),
                     {billId, draftId});
}

bool booksOpen(sqlite3* db) { return param(db, QStringLiteral("INIOVER"), QStringLiteral("0")).trimmed() == QLatin1String("1"); }

bool option(sqlite3* db, int order)
{
    return scopedScalar(db, QStringLiteral("SELECT STATS FROM AAAAAFQ WHERE \"Order\" = ?"), {order}).toInt() == 1;
}

QString systemAccount(sqlite3* db, const QString& role)
{
    return scopedScalar(db, QStringLiteral("SELECT AccountID FROM AAAAAAF WHERE LongName = ?"), {role}).toString();
}

QString otherExpenseAccount(sqlite3* db)
{
    const QString leaf = systemAccount(db, QStringLiteral("ACCOUNT_OTHER_EXPENSE_ID"));
    return leaf.isEmpty() ? systemAccount(db, QStringLiteral("ACCOUNT_EXPENSE_SUM_ID")) : leaf;
}

QString differenceAccount(sqlite3* db, const QString& ifCheck, const QString& fallback)
{
    const QString id = ifCheck.trimmed();
    if (id.isEmpty() || !scopedScalar(db, QStringLiteral("SELECT 1 FROM AAAAAAC WHERE SelfID = ?"), {id}).isValid())
        return fallback;
    return id;
}

QString otherGainAccount(sqlite3* db)
{
    const QString leaf = systemAccount(db, QStringLiteral("ACCOUNT_OTHER_GAIN_ID"));
    return leaf.isEmpty() ? systemAccount(db, QStringLiteral("ACCOUNT_OTHER_INCOME_ID")) : leaf;
}

Decimals Decimals::read(sqlite3* db)
{
    Decimals d;
    d.qty = param(db, QStringLiteral("Qty_CustomDecimal"), QStringLiteral("4")).toInt();
    d.price = param(db, QStringLiteral("Pri_CustomDecimal"), QStringLiteral("4")).toInt();
    d.sum = param(db, QStringLiteral("Sum_CustomDecimal"), QStringLiteral("2")).toInt();
    return d;
}

bool holdsRight(const QString& userId, const QString& rights, int function, int kind)
{
    if (userId == QLatin1String("00000") || function == -1)
        return true;
    const int pos = function * 7 + kind;
    return pos >= 1 && pos <= rights.size() && rights[pos - 1] == QLatin1Char('1');
}


} // namespace server::bills
