// Money queries over the partners and the stock: the aging day groups kept per operator, company
// and kind (1153) and the amounts of one date section (1154); the partners' receivables and
// payables split around a period (30015); the partner analysis of a period (1071) and the credit
// limits per partner and company (1041). Amounts come from the posted journal (AAAAAAN) and the
// stock journal (SRV_StockMove) against the balance caches posting keeps; a section's movement
// is the net of its rows, so the sections and the opening add up to the balance at the cut-off.
// Conditions the client sends as text (ID lists, class conditions) are parsed and bound, never
// spliced into SQL.
#include "server/core/Log.h"
#include "server/core/Method.h"
#include "server/core/Session.h"
#include "server/methods/MasterDataCommon.h"
#include "server/posting/Posting.h"
#include "server/store/Db.h"
#include "server/store/PacketRows.h"

#include <QDate>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>
#include <sqlite3.h>

namespace server::moneyqueries {
namespace {

using wire::FieldType;

// The reports' rights: the aging of partners, the stock age, the partner transactions (and the
// invoicing statistics of the same menu right) and the partner analysis (whose limits are set
// from the window of right 437).
constexpr int kMqAgingRight = 447, kMqStockAgeRight = 421, kMqSectionsRight = 438, kMqAnalysisRight = 437;
// The settlement and the invoicing reports.
constexpr int kMqSettleRight = 539, kMqInvoiceRight = 498;
constexpr int kMqTitleMax = 50;

void mqRequireAnyRight(Call& c, std::initializer_list<int> rights)
{
    for (int r : rights)
        if (md::rightsTextGrants(c.userId(), c.rights(), r, 1))
            return;
    throw MethodError(QStringLiteral("the operator %1 lacks the right of this report").arg(c.userId()).toStdString());
}

// A report method's start: its arguments, the open set, the caller's own user, the provider it
// prepares on cleared, and one of the report's rights.
void mqStart(Call& c, int args, const char* name, const QString& provider, std::initializer_list<int> rights)
{
    md::requireArgs(c, args, name);
    md::requireDb(c);
    c.requireOwnUser(0);
    c.clearPrepared(provider);
    mqRequireAnyRight(c, rights);
}

// The rows on the query provider, their number the result.
void mqPrepareRows(Call& c, wire::Packet p)
{
    const qint64 n = p.rows.size();
    c.prepare(md::kQueryProvider, std::move(p));
    c.setResult(n);
}

QString mqAccount(sqlite3* h, const char* role, const char* fallback)
{
    const QString id = bills::systemAccount(h, QLatin1String(role));
    return id.isEmpty() ? QLatin1String(fallback) : id;
}

struct MqAccounts {
    QString receive, payable, preReceive, prePayable;
};
MqAccounts mqAccounts(sqlite3* h)
{
    return {mqAccount(h, "ACCOUNT_SHOULD_RECEIVE_ID", "0000100005"), mqAccount(h, "ACCOUNT_PAYOUT_ARREAR_ID", "0000200001"),
            mqAccount(h, "ACCOUNT_PREPARE_RECEIVE_ID", "0000200007"), mqAccount(h, "ACCOUNT_PREPARE_PAYOUT_ID", "0000100011")};
}

bool mqAllCompanies(const QString& company) { return company.isEmpty() || company == md::kRoot; }

QString mqDay(const QString& text) { return text.trimmed().left(10); }

bool mqValidDay(const QString& day) { return QDate::fromString(day, Qt::ISODate).isValid(); }

// YYYYMMDD of a text that starts with "YYYY-MM-DD" in digits, else -1. Against such a day,
// a text of ten or more bytes compares as its number: the first ten bytes decide, and a longer
// text with the same ten is the greater.
qint64 mqDayKey(QByteArrayView t)
{
    if (t.size() < 10 || t[4] != '-' || t[7] != '-')
        return -1;
    qint64 key = 0;
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9}) {
        if (t[i] < '0' || t[i] > '9')
            return -1;
        key = key * 10 + (t[i] - '0');
    }
    return key;
}

// The partner condition on a journal row `J`, its company bound as ?1 (empty: all companies).
const char* const kMqCompanyCond = "(?1 = '' OR ?1 = '00000' OR J.CompanyID = ?1)";

// One partner's amounts on the four partner accounts, by slot.
struct MqSums {
    double v[4] = {0, 0, 0, 0};
};

// The balance caches of every partner for the company (empty: summed over the companies).
QHash<QString, MqSums> mqCaches(sqlite3* h, const QString& company)
{
    QHash<QString, MqSums> out;
    const bool all = mqAllCompanies(company);
    store::Stmt q(h, all ? QStringLiteral("SELECT SelfID, IFNULL(ReceiveSumTo, 0), IFNULL(PayableSumTo, 0), IFNULL(PreReceiveSumTo, 0), "
                                          "IFNULL(PrePayableSumTo, 0) FROM AAAAABY WHERE IFNULL(NodeSum, 0) <= 0")
                         : QStringLiteral("SELECT ClientID, IFNULL(ReceiveSumTo, 0), IFNULL(PayableSumTo, 0), IFNULL(PreReceiveSumTo, 0), "
                                          "IFNULL(PrePayableSumTo, 0) FROM AAAAABW WHERE CompanyID = ?"));
    if (!all)
        q.bind(1, company);
    while (q.step()) {
        MqSums& s = out[q.text(0)];
        for (int i = 0; i < 4; ++i)
            s.v[i] += q.real(i + 1);
    }
    return out;
}

// The rows of one partner account and its children, read through the journal's account index.
const char* const kMqAccountRange = "J.AccountID >= ?2 AND J.AccountID < ?2 || char(127)";

// A text column's bytes as they stand in the row: sqlite3_column_text copies a text that is not
// terminated, and the rows' texts are not. A number is read as its text.
std::string_view mqColumnBytes(sqlite3_stmt* st, int col)
{
    const auto* z = static_cast<const char*>(sqlite3_column_blob(st, col));
    return z ? std::string_view(z, size_t(sqlite3_column_bytes(st, col))) : std::string_view();
}

// The partners of the journal rows a method reads, numbered as they are met. A partner's rows
// come together in the account index, so the one met last is asked first.
class MqPartners {
public:
    int of(sqlite3_stmt* st, int col)
    {
        const std::string_view id = mqColumnBytes(st, col);
        if (m_last >= 0 && id == m_lastId)
            return m_last;
        auto it = m_index.find(id);
        if (it == m_index.end()) {
            it = m_index.emplace(std::string(id), int(m_ids.size())).first;
            m_ids.push_back(QString::fromUtf8(id.data(), qsizetype(id.size())));
        }
        m_last = it->second;
        m_lastId = it->first;
        return m_last;
    }
    int count() const { return int(m_ids.size()); }
    const QString& id(int i) const { return m_ids[size_t(i)]; }

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, int, Hash, std::equal_to<>> m_index;
    std::vector<QString> m_ids;
    int m_last = -1;
    std::string_view m_lastId;
};

// The day of a journal row as substr(J.Date, 1, 10) gives it, against a day bound as text,
// compared the way SQLite compares them: texts by their bytes, a blob above every text, a null
// with nothing. The rows are summed as they are read: grouped in the statement, every row of
// the account went through the sorter and each CASE took the row's day anew.
class MqDay {
public:
    MqDay(sqlite3_stmt* st, int col) : m_type(sqlite3_column_type(st, col))
    {
        if (m_type == SQLITE_NULL || m_type == SQLITE_BLOB)
            return;
        // The first ten characters, a character being a lead byte and what continues it, up to
        // a NUL.
        const std::string_view all = mqColumnBytes(st, col);
        size_t at = 0;
        for (int chars = 0; chars < 10 && at < all.size() && all[at] != 0; ++chars)
            if (static_cast<unsigned char>(all[at++]) >= 0xc0)
                while (at < all.size() && (static_cast<unsigned char>(all[at]) & 0xc0) == 0x80)
                    ++at;
        m_text = all.substr(0, at);
    }
    bool lt(std::string_view day) const { return known() && cmp(day) < 0; }
    bool le(std::string_view day) const { return known() && cmp(day) <= 0; }
    bool gt(std::string_view day) const { return known() && cmp(day) > 0; }
    bool ge(std::string_view day) const { return known() && cmp(day) >= 0; }

private:
    bool known() const { return m_type != SQLITE_NULL; }
    int cmp(std::string_view day) const { return m_type == SQLITE_BLOB ? 1 : m_text.compare(day); }
    int m_type;
    std::string_view m_text;
};

// The partner rows of one partner account and its children: the partner, the day and the amount,
// then `more` columns.
store::Stmt mqPartnerRows(sqlite3* h, const char* more = "")
{
    return store::Stmt(h, QStringLiteral("SELECT J.ClientID, J.Date, J.SumTo%3 FROM AAAAAAN J WHERE %1 AND J.ClientID <> '' AND %2")
                              .arg(QLatin1String(kMqAccountRange), QLatin1String(kMqCompanyCond), QLatin1String(more)));
}

void mqRequireRead(const store::Stmt& q)
{
    if (!q.error().isEmpty())
        throw MethodError(q.error().toStdString());
}

// Sums of the partner rows of the journal by partner and slot: before `from` (exclusive), within
// [from, to], after `to`; with empty dates everything lands in `within`.
struct MqSplit {
    MqSums before, within, after;
};
QHash<QString, MqSplit> mqJournalSplit(sqlite3* h, const MqAccounts& a, const QString& company, const QString& from, const QString& to)
{
    QHash<QString, MqSplit> out;
    const QString accounts[] = {a.receive, a.payable, a.preReceive, a.prePayable};
    const std::string lo = from.toStdString(), hi = to.toStdString();
    store::Stmt q = mqPartnerRows(h);
    sqlite3_stmt* st = q.handle();
    for (int slot = 0; slot < 4; ++slot) {
        q.reset();
        q.bindAll({company, accounts[slot]});
        MqPartners partners;
        struct Sums {
            double before = 0, after = 0, all = 0;
        };
        std::vector<Sums> sums;
        while (q.step()) {
            const int p = partners.of(st, 0);
            if (p == int(sums.size()))
                sums.emplace_back();
            const MqDay day(st, 1);
            const double v = sqlite3_column_double(st, 2);
            Sums& m = sums[size_t(p)];
            if (!lo.empty() && day.lt(lo))
                m.before += v;
            if (!hi.empty() && day.gt(hi))
                m.after += v;
            m.all += v;
        }
        mqRequireRead(q);
        for (int p = 0; p < partners.count(); ++p) {
            MqSplit& s = out[partners.id(p)];
            const Sums& m = sums[size_t(p)];
            s.before.v[slot] += m.before;
            s.after.v[slot] += m.after;
            s.within.v[slot] += m.all - m.before - m.after;
        }
    }
    return out;
}

// ---- 1153: the aging day groups

// (user, company, kind, title, day count, operation, var result). 'S' lists the groups in their
// order (-1 when none are kept, so the dialog offers its defaults); 'D' drops them all and answers
// 1; 'A' appends one. A title must be 1 to 50 characters and a day count 0 or more.
void agingGroups(Call& c)
{
    md::requireArgs(c, 7, "SrvAgingGroups");
    store::Db& db = md::requireDb(c);
    const QString user = c.requireOwnUser(0);
    mqRequireAnyRight(c, {kMqAgingRight, kMqStockAgeRight});
    const QString company = c.text(1).trimmed();
    const qint64 kind = c.integer(2);
    const QString op = c.text(5).trimmed().toUpper();
    if (kind != 101 && kind != 102 && kind != 103)
        return c.setResult(-1);
    sqlite3* h = db.handle();
    if (op == QLatin1String("S")) {
        const int n = md::prepareRows(c, md::kQueryProvider, h,
                                      QStringLiteral("SELECT Title AS \"Title\", Day AS \"Day\" FROM SRV_AgingGroup WHERE UserID = ? "
                                                     "AND CompanyID = ? AND Kind = ? ORDER BY Seq"),
                                      {user, company, kind}, "aging groups");
        return c.setResult(n > 0 ? n : -1);
    }
    if (op == QLatin1String("D")) {
        const bool ok = md::run("aging groups", db, QStringLiteral("DELETE FROM SRV_AgingGroup WHERE UserID = ? AND CompanyID = ? AND Kind = ?"),
                                {user, company, kind});
        return c.setResult(ok ? 1 : -1);
    }
    if (op == QLatin1String("A")) {
        const QString title = c.text(3).trimmed();
        const QVariant dayArg = c.arg(4);
        bool isInt = false;
        const qint64 day = dayArg.toLongLong(&isInt);
        if (title.isEmpty() || title.size() > kMqTitleMax || !isInt || day < 0 || day > std::numeric_limits<int>::max())
            return c.setResult(-1);
        const bool ok = md::run("aging groups", db,
                                QStringLiteral("INSERT INTO SRV_AgingGroup(UserID, CompanyID, Kind, Seq, Title, Day) VALUES(?1, ?2, ?3, "
                                               "(SELECT IFNULL(MAX(Seq), 0) + 1 FROM SRV_AgingGroup WHERE UserID = ?1 AND CompanyID = ?2 "
                                               "AND Kind = ?3), ?4, ?5)"),
                                {user, company, kind, title, day});
        return c.setResult(ok ? 0 : -1);
    }
    c.setResult(-1);
}

// ---- 1154: the amounts of one aging section

// The ID list ("12,40") and the class condition ("A.ParentID LIKE '00001%' OR ...") as the
// dialog writes them; false for anything else.
bool mqParseChoice(const QString& idList, const QString& classCond, QSet<qint64>* ids, QStringList* prefixes)
{
    for (const QString& part : idList.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint64 id = part.trimmed().toLongLong(&ok);
        if (!ok)
            return false;
        ids->insert(id);
    }
    static const QRegularExpression re(QStringLiteral("^\\s*A\\.ParentID\\s+LIKE\\s+'([0-9A-Za-z]+)%'\\s*$"),
                                       QRegularExpression::CaseInsensitiveOption);
    if (classCond.trimmed().isEmpty())
        return true;
    for (const QString& part : classCond.split(QRegularExpression(QStringLiteral("\\s+OR\\s+"), QRegularExpression::CaseInsensitiveOption))) {
        const auto m = re.match(part);
        if (!m.hasMatch())
            return false;
        *prefixes << m.captured(1);
    }
    return true;
}

struct MqRecord {
    qint64 index = 0;
    QString selfId, parentId, code, name;
};

// The leaf records of `table` the operator may see, in SelfID order, narrowed to the chosen ones
// (their own IndexID, or below a chosen class) when a choice is made.
std::vector<MqRecord> mqChosen(Call& c, const QString& table, const QSet<qint64>& ids, const QStringList& prefixes)
{
    const store::Sql visible = md::visibleWhere(c, table);
    store::Stmt q(c.handle(), QStringLiteral("SELECT t.IndexID, t.SelfID, t.ParentID, IFNULL(t.CodeName, ''), IFNULL(t.LongName, '') FROM %1 t "
                                             "WHERE IFNULL(t.NodeSum, 0) <= 0 AND IFNULL(t.deleted, 0) = 0 AND t.SelfID <> '00000' AND %2 "
                                             "ORDER BY t.SelfID")
                                  .arg(table, visible.text()));
    q.bindAll(visible.values());
    std::vector<MqRecord> out;
    const bool any = !ids.isEmpty() || !prefixes.isEmpty();
    while (q.step()) {
        MqRecord r{q.integer(0), q.text(1), q.text(2), q.text(3), q.text(4)};
        if (any) {
            bool hit = ids.contains(r.index);
            for (const QString& p : prefixes)
                hit = hit || r.parentId.startsWith(p);
            if (!hit)
                continue;
        }
        out.push_back(std::move(r));
    }
    return out;
}

// Partners: the rows of the partner account (receivable for mode 1, payable for mode 2) in the
// section (from, to], or the opening for "INIT": the cache less every journal row, which is what
// the books started from. A partner is listed when its account ever moved or holds a balance, so
// every call of one load lists the same partners.
void agingPartners(Call& c, int mode, const QString& op, const QString& from, const QString& to, const std::vector<MqRecord>& chosen)
{
    sqlite3* h = c.handle();
    const QString company = c.text(1).trimmed();
    const MqAccounts a = mqAccounts(h);
    const int slot = mode == 1 ? 0 : 1;
    const QHash<QString, MqSums> caches = mqCaches(h, company);
    const QString account = slot == 0 ? a.receive : a.payable;
    QHash<QString, double> total, section;
    store::Stmt q(h, QStringLiteral("SELECT J.ClientID, SUM(J.SumTo), SUM(CASE WHEN substr(J.Date, 1, 10) > ?3 AND substr(J.Date, 1, 10) <= ?4 "
                                    "THEN J.SumTo ELSE 0 END) FROM AAAAAAN J WHERE %1 AND J.ClientID <> '' AND %2 GROUP BY J.ClientID")
                         .arg(QLatin1String(kMqAccountRange), QLatin1String(kMqCompanyCond)));
    q.bindAll({company, account, from, to});
    while (q.step()) {
        total.insert(q.text(0), q.real(1));
        section.insert(q.text(0), q.real(2));
    }
    const int dec = bills::Decimals::read(h).sum;
    wire::Packet p;
    p.fields = {{QStringLiteral("CodeName"), FieldType::Text, 0}, {QStringLiteral("LongName"), FieldType::Text, 0},
                {QStringLiteral("SumTo"), FieldType::Float, 0}};
    for (const MqRecord& r : chosen) {
        const double cache = caches.value(r.selfId).v[slot];
        const bool moved = total.contains(r.selfId);
        if (!moved && std::fabs(cache) < 1e-9)
            continue;
        const double amount = op == QLatin1String("INIT") ? cache - total.value(r.selfId) : section.value(r.selfId);
        p.rows.push_back({r.code, r.name, bills::roundTo(amount, dec)});
    }
    mqPrepareRows(c, std::move(p));
}

// The from-dates of the sections ("from0,from1,..."), each section (from k, to k] with to 0 the
// cut-off and to k the from-date of section k - 1; false when a date is not a day or the
// sections do not run back from the cut-off.
bool mqAgeFroms(const QString& froms, const QString& cutOff, QStringList* from)
{
    if (!mqValidDay(cutOff))
        return false;
    if (!froms.trimmed().isEmpty())
        for (const QString& f : froms.split(QLatin1Char(',')))
            *from << mqDay(f);
    QString to = cutOff;
    for (const QString& f : *from) {
        if (!mqValidDay(f) || f > to)
            return false;
        to = f;
    }
    return true;
}

// Every section and the opening of the partners at once ("AGES"): one pass over the partner
// account's journal, where a call per section read all of it again. Per partner, in the order
// and with the rule of "DATE" and "INIT": SumTo0 ... (the sections, newest first) and SumTo (the
// opening), each the amount those calls give.
bool agingPartnersAges(Call& c, int mode, const QString& froms, const QString& cutOff, const std::vector<MqRecord>& chosen)
{
    QStringList from;
    if (!mqAgeFroms(froms, cutOff, &from))
        return false;
    sqlite3* h = c.handle();
    const QString company = c.text(1).trimmed();
    const MqAccounts a = mqAccounts(h);
    const int slot = mode == 1 ? 0 : 1;
    const QHash<QString, MqSums> caches = mqCaches(h, company);
    const int n = int(from.size());
    // Section k is (lower k, upper k]: the newest ends at the cut-off, each older one where the
    // one after it starts.
    std::vector<std::string> lower, upper;
    for (int k = 0; k < n; ++k) {
        upper.push_back((k == 0 ? cutOff : from[k - 1]).toStdString());
        lower.push_back(from[k].toStdString());
    }
    store::Stmt q = mqPartnerRows(h);
    q.bindAll({company, slot == 0 ? a.receive : a.payable});
    sqlite3_stmt* st = q.handle();
    MqPartners partners;
    std::vector<std::vector<double>> sums; // the total, then the sections
    while (q.step()) {
        const int p = partners.of(st, 0);
        if (p == int(sums.size()))
            sums.emplace_back(size_t(n) + 1, 0.0);
        const MqDay day(st, 1);
        const double v = sqlite3_column_double(st, 2);
        std::vector<double>& m = sums[size_t(p)];
        m[0] += v;
        for (int k = 0; k < n; ++k)
            if (day.gt(lower[size_t(k)]) && day.le(upper[size_t(k)]))
                m[size_t(k) + 1] += v;
    }
    mqRequireRead(q);
    QHash<QString, std::vector<double>> moved; // the total, then the sections
    for (int p = 0; p < partners.count(); ++p) {
        std::vector<double>& v = moved[partners.id(p)];
        if (v.empty())
            v.assign(size_t(n) + 1, 0.0);
        for (int k = 0; k <= n; ++k)
            v[size_t(k)] += sums[size_t(p)][size_t(k)];
    }
    const int dec = bills::Decimals::read(h).sum;
    wire::Packet p;
    p.fields = {{QStringLiteral("CodeName"), FieldType::Text, 0}, {QStringLiteral("LongName"), FieldType::Text, 0}};
    for (int k = 0; k < n; ++k)
        p.fields.push_back({QStringLiteral("SumTo%1").arg(k), FieldType::Float, 0});
    p.fields.push_back({QStringLiteral("SumTo"), FieldType::Float, 0});
    const std::vector<double> none(size_t(n) + 1, 0.0);
    for (const MqRecord& r : chosen) {
        const double cache = caches.value(r.selfId).v[slot];
        const auto it = moved.constFind(r.selfId);
        if (it == moved.constEnd() && std::fabs(cache) < 1e-9)
            continue;
        const std::vector<double>& v = it == moved.constEnd() ? none : *it;
        QVariantList row{r.code, r.name};
        for (int k = 0; k < n; ++k)
            row << bills::roundTo(v[size_t(k) + 1], dec);
        row << bills::roundTo(cache - v[0], dec);
        p.rows.push_back(row);
    }
    mqPrepareRows(c, std::move(p));
    return true;
}

// The goods that ever moved in the own warehouses of the company (one warehouse or all). The
// stock journal only grows, so the list is kept per account set, company and warehouse until a
// new movement is written: the stock age asks for it once per date section.
QStringList mqMovedGoods(Call& c, const QString& company, const QString& warehouse)
{
    struct Entry {
        qint64 lastMove = -1;
        QStringList goods;
    };
    static std::mutex lock;
    static QHash<QString, Entry> cache;
    sqlite3* h = c.handle();
    const qint64 lastMove = store::scalar(h, QStringLiteral("SELECT IFNULL(MAX(IndexID), 0) FROM SRV_StockMove")).toLongLong();
    const QString key = c.db()->path() + QLatin1Char('|') + company + QLatin1Char('|') + warehouse;
    {
        std::lock_guard<std::mutex> g(lock);
        const auto it = cache.constFind(key);
        if (it != cache.constEnd() && it->lastMove == lastMove)
            return it->goods;
    }
    Entry e;
    e.lastMove = lastMove;
    store::Stmt moved(h, QStringLiteral("SELECT DISTINCT J.WareID FROM SRV_StockMove J WHERE J.StockKind = 0 AND %1 AND (?2 = '' OR J.StockID = ?2)")
                             .arg(QLatin1String(kMqCompanyCond)));
    moved.bindAll({company, warehouse});
    while (moved.step())
        e.goods << moved.text(0);
    std::lock_guard<std::mutex> g(lock);
    cache.insert(key, e);
    return e.goods;
}

// The goods' class names by SelfID: a goods row shows its top class as 商品大类 and its own class
// as 商品分类.
QHash<QString, QString> mqGoodsClassNames(sqlite3* h)
{
    QHash<QString, QString> out;
    store::Stmt cls(h, QStringLiteral("SELECT SelfID, IFNULL(LongName, '') FROM AAAAAFT WHERE IFNULL(NodeSum, 0) > 0"));
    while (cls.step())
        out.insert(cls.text(0), cls.text(1));
    return out;
}

// The fields that lead a goods row: the two classes, the code, the name and the SelfID.
QList<wire::Field> mqGoodsFields()
{
    QList<wire::Field> out;
    for (const char* f : {"WareClass2", "WareClass1", "CodeName", "LongName", "SelfID"})
        out.push_back({QLatin1String(f), FieldType::Text, 0});
    return out;
}

// Goods: "ALLOUT" the outflow up to the cut-off (negative), "DATE" the inflow of (from, to],
// "INIT" the stock now; own warehouses, one or all. A goods is listed when it ever moved there.
void agingGoods(Call& c, const QString& op, const QString& from, const QString& to, const QString& warehouse,
                const std::vector<MqRecord>& chosen)
{
    sqlite3* h = c.handle();
    const QString company = c.text(1).trimmed();
    const bool allStocks = warehouse.isEmpty() || warehouse == md::kRoot || warehouse == QLatin1String("%");
    // Day bounds as texts the stock journal's day index compares: (from, to] is [from + 1, to + 1).
    const auto nextDay = [](const QString& day) {
        return QDate::fromString(day, Qt::ISODate).addDays(1).toString(QStringLiteral("yyyy-MM-dd"));
    };
    QString cond;
    QVariantList binds{company, allStocks ? QString() : warehouse};
    if (op == QLatin1String("ALLOUT")) {
        cond = QStringLiteral(" AND J.Date < ?3 AND J.Quantity < 0");
        binds << nextDay(to);
    } else if (op == QLatin1String("DATE")) {
        cond = QStringLiteral(" AND J.Date >= ?3 AND J.Date < ?4 AND J.Quantity > 0");
        binds << nextDay(from) << nextDay(to);
    }
    store::Stmt q(h, QStringLiteral("SELECT J.WareID, SUM(J.Quantity), SUM(J.SumTo) FROM SRV_StockMove J WHERE J.StockKind = 0%1 AND %2 "
                                    "AND (?2 = '' OR J.StockID = ?2) GROUP BY J.WareID")
                         .arg(cond, QLatin1String(kMqCompanyCond)));
    q.bindAll(binds);
    QHash<QString, std::pair<double, double>> sums;
    // Every goods that ever moved there gets a row, so each call of a load lists the same.
    for (const QString& ware : mqMovedGoods(c, binds[0].toString(), binds[1].toString()))
        sums.insert(ware, {0.0, 0.0});
    while (q.step())
        sums.insert(q.text(0), {q.real(1), q.real(2)});
    const QHash<QString, QString> classNames = mqGoodsClassNames(h);
    const bills::Decimals dec = bills::Decimals::read(h);
    wire::Packet p;
    p.fields = mqGoodsFields();
    p.fields.push_back({QStringLiteral("Quantity"), FieldType::Float, 0});
    p.fields.push_back({QStringLiteral("SumTo"), FieldType::Float, 0});
    for (const MqRecord& r : chosen) {
        const auto it = sums.constFind(r.selfId);
        if (it == sums.constEnd())
            continue;
        p.rows.push_back({classNames.value(r.selfId.left(5)), classNames.value(r.parentId), r.code, r.name, r.selfId,
                          bills::roundTo(it->first, dec.qty), bills::roundTo(it->second, dec.sum)});
    }
    mqPrepareRows(c, std::move(p));
}

// Goods, "AGES": the stock age of a whole load in one pass. Date from holds the sections'
// from-dates, newest first, joined with ","; date to the cut-off; section k is (from k, to k]
// with to 0 the cut-off and to k the from-date of section k - 1. The journal is summed once by
// goods and band (the outflow up to the cut-off, each section's inflow, the rest), and the
// outflow taken from the oldest inflow first, on the amounts "ALLOUT", "DATE" and "INIT" would
// round to, as the window would take it. Per goods, in the order of the other operations: what
// each section keeps (Quantity0, SumTo0, ...), their sums (KeptQuantity, KeptSumTo), the outflow
// left untaken (LeftQuantity, LeftSumTo) and the stock now (Quantity, SumTo). False when a date
// is not a day or the sections do not run back from the cut-off.
bool agingGoodsAges(Call& c, const QString& froms, const QString& cutOff, const QString& warehouse, const std::vector<MqRecord>& chosen)
{
    QStringList from;
    if (!mqAgeFroms(froms, cutOff, &from))
        return false;
    const auto nextDay = [](const QString& day) {
        return QDate::fromString(day, Qt::ISODate).addDays(1).toString(QStringLiteral("yyyy-MM-dd"));
    };
    const int n = int(from.size());
    sqlite3* h = c.handle();
    const QString company = c.text(1).trimmed();
    const bool allStocks = warehouse.isEmpty() || warehouse == md::kRoot || warehouse == QLatin1String("%");
    // The day bounds: (from, to] is [from + 1, to + 1), the newest section's upper bound the day
    // after the cut-off; the lower bounds fall from the newest section on.
    const QByteArray cut = nextDay(cutOff).toUtf8();
    std::vector<QByteArray> lower;
    for (const QString& f : from)
        lower.push_back(nextDay(f).toUtf8());
    const qint64 cutKey = mqDayKey(cut);
    std::vector<qint64> lowerKeys;
    for (const QByteArray& l : lower)
        lowerKeys.push_back(mqDayKey(l));
    // The rows are read once and their days compared here as the statement would compare them
    // (a text day by its bytes, a number below every text day, a null or a blob never): SQLite
    // compares the DATETIME column with a text anew on every row, which costs more than reading
    // them, and a grouping by goods and band costs a sort of every row.
    store::Where where;
    where.add(QStringLiteral("J.StockKind = 0"));
    if (!mqAllCompanies(company))
        where.add(QStringLiteral("J.CompanyID = ?"), company);
    if (!allStocks)
        where.add(QStringLiteral("J.StockID = ?"), warehouse);
    store::Stmt q(h, QStringLiteral("SELECT J.WareID, J.Date, J.Quantity, J.SumTo FROM SRV_StockMove J WHERE ") + where.text());
    q.bindAll(where.values());
    // Band -1: the outflow up to the cut-off; k: the inflow of section k; -2: anything else.
    const auto bandOf = [&](sqlite3_stmt* st) -> int {
        const int type = sqlite3_column_type(st, 1);
        if (type == SQLITE_NULL || type == SQLITE_BLOB)
            return -2;
        const double qty = sqlite3_column_double(st, 2);
        if (sqlite3_column_type(st, 2) == SQLITE_NULL || qty == 0)
            return -2;
        if (type != SQLITE_TEXT)
            return qty < 0 ? -1 : -2;
        const QByteArrayView day(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)), sqlite3_column_bytes(st, 1));
        // A day that starts "YYYY-MM-DD" compares with the bounds as its number does.
        const qint64 key = mqDayKey(day);
        const auto atOrAfter = [&](const QByteArray& bound, qint64 boundKey) {
            return key >= 0 && boundKey >= 0 ? key >= boundKey : day.compare(bound) >= 0;
        };
        if (atOrAfter(cut, cutKey))
            return -2;
        if (qty < 0)
            return -1;
        for (int k = 0; k < n; ++k)
            if (atOrAfter(lower[size_t(k)], lowerKeys[size_t(k)]))
                return k;
        return -2;
    };
    // Per chosen goods: whether it moved there, the outflow up to the cut-off, the inflow of each
    // section and every movement. The rows' goods are found by their bytes.
    struct Ages {
        bool moved = false;
        double outQty = 0, outSum = 0, allQty = 0, allSum = 0;
        std::vector<double> qty, sum;
    };
    std::vector<Ages> ages(chosen.size());
    std::vector<QByteArray> ids;
    ids.reserve(chosen.size());
    QHash<QByteArrayView, int> indexOf;
    indexOf.reserve(qsizetype(chosen.size()));
    for (const MqRecord& r : chosen) {
        ids.push_back(r.selfId.toUtf8());
        indexOf.insert(QByteArrayView(ids.back()), int(ids.size()) - 1);
    }
    sqlite3_stmt* st = q.handle();
    while (q.step()) {
        if (sqlite3_column_type(st, 0) == SQLITE_NULL)
            continue;
        const auto it = indexOf.constFind(QByteArrayView(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), sqlite3_column_bytes(st, 0)));
        if (it == indexOf.constEnd())
            continue;
        Ages& a = ages[size_t(*it)];
        if (!a.moved) {
            a.moved = true;
            a.qty.assign(size_t(n), 0.0);
            a.sum.assign(size_t(n), 0.0);
        }
        const int band = bandOf(st);
        const double qty = sqlite3_column_double(st, 2), sum = sqlite3_column_double(st, 3);
        a.allQty += qty;
        a.allSum += sum;
        if (band == -1) {
            a.outQty += qty;
            a.outSum += sum;
        } else if (band >= 0) {
            a.qty[size_t(band)] += qty;
            a.sum[size_t(band)] += sum;
        }
    }
    if (!q.error().isEmpty())
        throw MethodError(q.error().toStdString());
    const QHash<QString, QString> classNames = mqGoodsClassNames(h);
    const bills::Decimals dec = bills::Decimals::read(h);
    wire::Packet p;
    p.fields = mqGoodsFields();
    for (int k = 0; k < n; ++k) {
        p.fields.push_back({QStringLiteral("Quantity%1").arg(k), FieldType::Float, 0});
        p.fields.push_back({QStringLiteral("SumTo%1").arg(k), FieldType::Float, 0});
    }
    for (const char* f : {"KeptQuantity", "KeptSumTo", "LeftQuantity", "LeftSumTo", "Quantity", "SumTo"})
        p.fields.push_back({QLatin1String(f), FieldType::Float, 0});
    store::PacketRows rows(p.fields);
    std::vector<double> numbers(size_t(2 * n + 6));
    for (size_t i = 0; i < chosen.size(); ++i) {
        const MqRecord& r = chosen[i];
        const Ages* it = &ages[i];
        if (!it->moved)
            continue;
        rows.row();
        rows.text(classNames.value(r.selfId.left(5)));
        rows.text(classNames.value(r.parentId));
        for (const QString* t : {&r.code, &r.name, &r.selfId})
            rows.text(*t);
        double leftQty = -bills::roundTo(it->outQty, dec.qty), leftSum = -bills::roundTo(it->outSum, dec.sum);
        double keptQty = 0, keptSum = 0;
        for (int k = n - 1; k >= 0; --k) {
            const double q = bills::roundTo(it->qty[size_t(k)], dec.qty), s = bills::roundTo(it->sum[size_t(k)], dec.sum);
            const double takenQty = std::min(leftQty, q), takenSum = std::min(leftSum, s);
            leftQty -= takenQty;
            leftSum -= takenSum;
            keptQty += q - takenQty;
            keptSum += s - takenSum;
            numbers[size_t(2 * k)] = q - takenQty;
            numbers[size_t(2 * k + 1)] = s - takenSum;
        }
        const double tail[] = {keptQty, keptSum, leftQty, leftSum, bills::roundTo(it->allQty, dec.qty), bills::roundTo(it->allSum, dec.sum)};
        std::copy(std::begin(tail), std::end(tail), numbers.begin() + 2 * n);
        rows.reals(numbers.data(), int(numbers.size()));
    }
    const qint64 count = rows.rowCount();
    rows.finish(&p);
    c.prepare(md::kQueryProvider, std::move(p));
    c.setResult(count);
    return true;
}

// (user, company, kind, operation, date from, date to, ID list, class condition, mode, warehouse,
// var result).
void agingAmounts(Call& c)
{
    md::requireArgs(c, 11, "SrvAgingAmounts");
    md::requireDb(c);
    c.requireOwnUser(0);
    c.clearPrepared(md::kQueryProvider);
    const qint64 kind = c.integer(2);
    mqRequireAnyRight(c, {kind == 103 ? kMqStockAgeRight : kMqAgingRight});
    const QString op = c.text(3).trimmed().toUpper();
    const QString from = mqDay(c.text(4)), to = mqDay(c.text(5));
    const int mode = int(c.integer(8));
    QSet<qint64> ids;
    QStringList prefixes;
    const bool datesNeeded = op == QLatin1String("DATE") || op == QLatin1String("ALLOUT");
    const bool ages = op == QLatin1String("AGES");
    if ((kind != 101 && kind != 102 && kind != 103)
        || (op != QLatin1String("DATE") && op != QLatin1String("INIT") && op != QLatin1String("ALLOUT") && !ages)
        || (datesNeeded && (!mqValidDay(to) || (op == QLatin1String("DATE") && !mqValidDay(from))))
        || !mqParseChoice(c.text(6), c.text(7), &ids, &prefixes))
        return c.setResult(-1);
    if (ages && kind == 103) {
        if (!agingGoodsAges(c, c.text(4), to, c.text(9).trimmed(), mqChosen(c, QStringLiteral("AAAAAFT"), ids, prefixes)))
            c.setResult(-1);
        return;
    }
    if (kind == 103) {
        agingGoods(c, op, from, to, c.text(9).trimmed(), mqChosen(c, QStringLiteral("AAAAAFT"), ids, prefixes));
        return;
    }
    if (op == QLatin1String("ALLOUT") || (mode != 1 && mode != 2))
        return c.setResult(-1);
    if (ages) {
        if (!agingPartnersAges(c, mode, c.text(4), to, mqChosen(c, QStringLiteral("AAAAABY"), ids, prefixes)))
            c.setResult(-1);
        return;
    }
    agingPartners(c, mode, op, from, to, mqChosen(c, QStringLiteral("AAAAABY"), ids, prefixes));
}

// ---- 30015: the partners' amounts around a period

// (user, company, date from, date to, var result). Per partner and class: the typed openings;
// the balances before the period, the receivable and payable movements within it and the
// balances after it, so that before + within = after on each account; the balances now; the
// credit limit and what the receivable is over it (negative or zero when under). A class row
// carries the sums of the partners below it.
void partnerDateSections(Call& c)
{
    mqStart(c, 5, "SrvPartnerDateSections", md::kQueryProvider, {kMqSectionsRight});
    const QString company = c.text(1).trimmed();
    const QString from = mqDay(c.text(2)), to = mqDay(c.text(3));
    if (!mqValidDay(from) || !mqValidDay(to) || from > to)
        return c.setResult(-1);
    sqlite3* h = c.handle();
    const MqAccounts a = mqAccounts(h);
    const QHash<QString, MqSums> caches = mqCaches(h, company);
    const QHash<QString, MqSplit> split = mqJournalSplit(h, a, company, from, to);
    const int dec = bills::Decimals::read(h).sum;
    QHash<QString, double> limits;
    {
        store::Stmt q(h, mqAllCompanies(company)
                             ? QStringLiteral("SELECT y.SelfID, MAX(IFNULL(w.ReceiveLimit, 0), IFNULL(y.ReceiveLimit, 0)) FROM AAAAABY y "
                                              "LEFT JOIN AAAAABW w ON w.ClientID = y.SelfID")
                             : QStringLiteral("SELECT y.SelfID, CASE WHEN IFNULL(w.ReceiveLimit, 0) > 0 THEN w.ReceiveLimit ELSE "
                                              "IFNULL(y.ReceiveLimit, 0) END FROM AAAAABY y LEFT JOIN AAAAABW w ON w.ClientID = y.SelfID "
                                              "AND w.CompanyID = ?"));
        if (!mqAllCompanies(company))
            q.bind(1, company);
        while (q.step())
            limits.insert(q.text(0), std::max(limits.value(q.text(0)), q.real(1)));
    }
    const store::Sql visible = md::visibleWhere(c, QStringLiteral("AAAAABY"));
    store::Stmt q(h, QStringLiteral("SELECT t.SelfID, t.ParentID, IFNULL(t.NodeSum, 0), IFNULL(t.AreaID, ''), IFNULL(t.CodeName, ''), "
                                    "IFNULL(t.LongName, ''), IFNULL(t.Telephone, ''), IFNULL(t.MovePhone, ''), IFNULL(t.Address, ''), "
                                    "IFNULL(t.InitReceiveSumTo, 0), IFNULL(t.InitPayableSumTo, 0) FROM AAAAABY t WHERE IFNULL(t.deleted, 0) = 0 "
                                    "AND t.SelfID <> '00000' AND %1 ORDER BY t.SelfID")
                         .arg(visible.text()));
    q.bindAll(visible.values());
    enum { kInitR = 9, kInitP, kBeforeR, kBeforeP, kBillR, kBillP, kLaterR, kLaterP, kNowR, kNowP, kNowPreR, kNowPreP, kLimit, kOver, kCols };
    std::vector<QVariantList> rows;
    std::vector<bool> isClass;
    QHash<QString, int> at;
    while (q.step()) {
        QVariantList v;
        for (int i = 0; i < 11; ++i)
            v << q.value(i);
        v.resize(kCols);
        const QString id = v[0].toString();
        const bool cls = v[2].toLongLong() > 0;
        const MqSums now = caches.value(id);
        const MqSplit s = split.value(id);
        double n[kCols] = {};
        n[kInitR] = cls ? 0 : v[kInitR].toDouble();
        n[kInitP] = cls ? 0 : v[kInitP].toDouble();
        if (!cls) {
            for (int k = 0; k < 2; ++k) {
                // The books' starting point is the cache less every journal row.
                const double start = now.v[k] - s.before.v[k] - s.within.v[k] - s.after.v[k];
                n[kBeforeR + k] = start + s.before.v[k];
                n[kBillR + k] = s.within.v[k];
                n[kLaterR + k] = n[kBeforeR + k] + n[kBillR + k];
            }
            n[kNowR] = now.v[0];
            n[kNowP] = now.v[1];
            n[kNowPreR] = now.v[2];
            n[kNowPreP] = now.v[3];
            n[kLimit] = limits.value(id);
            // Without a limit nothing is over it.
            n[kOver] = n[kLimit] > 0 ? n[kNowR] - n[kLimit] : 0;
        }
        for (int i = kInitR; i < kCols; ++i)
            v[i] = bills::roundTo(n[i], dec);
        at.insert(id, int(rows.size()));
        rows.push_back(std::move(v));
        isClass.push_back(cls);
    }
    if (!q.error().isEmpty()) {
        logLine(QStringLiteral("%1: partner date sections failed: %2").arg(c.session().peer(), q.error()));
        return c.setResult(-1);
    }
    for (size_t r = 0; r < rows.size(); ++r) {
        if (isClass[r])
            continue;
        const QString id = rows[r][0].toString();
        for (int len = 5; len < id.size(); len += 5) {
            const auto it = at.constFind(id.left(len));
            if (it == at.constEnd() || !isClass[size_t(*it)])
                continue;
            QVariantList& up = rows[size_t(*it)];
            for (int i = kInitR; i < kCols; ++i)
                up[i] = bills::roundTo(up[i].toDouble() + rows[r][i].toDouble(), dec);
        }
    }
    wire::Packet p;
    static const char* const texts[] = {"SelfID", "ParentID", "NodeSum", "AreaID", "CodeName", "LongName", "Telephone", "MovePhone", "Address"};
    for (const char* t : texts)
        p.fields.push_back({QLatin1String(t), qstrcmp(t, "NodeSum") == 0 ? FieldType::Integer : FieldType::Text, 0});
    static const char* const amounts[] = {"InitReceiveSumTo", "InitPayableSumTo", "BeforeReceiveSumTo", "BeforePayableSumTo",
                                          "BillReceiveSumTo", "BillPayableSumTo", "LaterReceiveSumTo", "LaterPayableSumTo",
                                          "ReceiveSumTo", "PayableSumTo", "PreReceiveSumTo", "PrePayableSumTo", "ReceiveLimit",
                                          "OverReceiveSumTo"};
    for (const char* t : amounts)
        p.fields.push_back({QLatin1String(t), FieldType::Float, 0});
    for (QVariantList& v : rows)
        p.rows.push_back(std::move(v));
    mqPrepareRows(c, std::move(p));
}

// ---- 1071: the partner analysis of a period

// The bill types by what they do to a partner's account.
const QList<int> kMqSaleTypes{115, 116, 120, 121, 152, 166, 179, 226, 227, 251, 252, 253, 254, 255};
const QList<int> kMqIncomeTypes{175, 183, 187, 188};
const QList<int> kMqReceiptTypes{171, 180, 229};
const QList<int> kMqBuyTypes{112, 113, 119, 122, 150, 156, 163, 224, 225};
const QList<int> kMqExpenseTypes{174, 182, 189, 190};
const QList<int> kMqPayoutTypes{172, 228};

QString mqTypeList(const QList<int>& types)
{
    QStringList s;
    for (int t : types)
        s << QString::number(t);
    return s.join(QLatin1Char(','));
}

// (user, company, date from, date to, var result). Per partner: the receivable and payable at the
// start of the period; the period's sales, other income, receipts (less their discounts), the
// discounts, the other receivable moves and the advances received; the same for the purchase
// side; the balances now and the limits. Sell is the number of the period's sales bills.
void partnerAnalysis(Call& c)
{
    mqStart(c, 5, "SrvPartnerAnalysis", md::kQueryProvider, {kMqAnalysisRight});
    const QString company = c.text(1).trimmed();
    const QString from = mqDay(c.text(2)), to = mqDay(c.text(3));
    if (!mqValidDay(from) || !mqValidDay(to))
        return c.setResult(-1);
    sqlite3* h = c.handle();
    const MqAccounts a = mqAccounts(h);
    const QHash<QString, MqSums> caches = mqCaches(h, company);
    enum Kind { kSell, kIncome, kReceipt, kReceivePref, kReceiveOther, kBuy, kExpense, kPayout, kPayPref, kPayOther, kPreR, kPreP, kSellBills,
                kSinceR, kSinceP, kKinds };
    QHash<QString, std::array<double, kKinds>> period;
    {
        // The partner rows of the period by what their bill did; a receipt's or payment's
        // discount is its preferential lines (1011).
        // One read of each account: the period's rows by type, and what moved from its first day on.
        const std::string lo = from.toStdString(), hi = to.toStdString();
        struct Group {
            qint64 type = 0;
            double inPeriod = 0, since = 0;
            std::vector<qint64> bills; // of the period's rows, a repeat next to its like left out
        };
        store::Stmt q = mqPartnerRows(h, ", J.BillType, J.BillID");
        sqlite3_stmt* st = q.handle();
        const QString accounts[] = {a.receive, a.payable, a.preReceive, a.prePayable};
        for (int slot = 0; slot < 4; ++slot) {
            q.reset();
            q.bindAll({company, accounts[slot]});
            MqPartners partners;
            std::vector<std::vector<Group>> groups; // per partner, by bill type
            while (q.step()) {
                const int p = partners.of(st, 0);
                if (p == int(groups.size()))
                    groups.emplace_back();
                const qint64 type = sqlite3_column_int64(st, 3);
                std::vector<Group>& byType = groups[size_t(p)];
                auto g = std::find_if(byType.begin(), byType.end(), [type](const Group& x) { return x.type == type; });
                if (g == byType.end())
                    g = byType.insert(byType.end(), Group{type});
                const MqDay day(st, 1);
                const double v = sqlite3_column_double(st, 2);
                if (day.ge(lo)) {
                    g->since += v;
                    if (day.le(hi)) {
                        g->inPeriod += v;
                        // A bill's rows mostly come together: the bills are told apart at the end.
                        if (slot == 0 && sqlite3_column_type(st, 4) != SQLITE_NULL) {
                            const qint64 bill = sqlite3_column_int64(st, 4);
                            if (g->bills.empty() || g->bills.back() != bill)
                                g->bills.push_back(bill);
                        }
                    }
                }
            }
            mqRequireRead(q);
            for (int p = 0; p < partners.count(); ++p) {
                auto& k = period[partners.id(p)];
                for (Group& g : groups[size_t(p)]) {
                    const int type = int(g.type);
                    const double s = g.inPeriod;
                    if (slot < 2)
                        k[slot == 0 ? kSinceR : kSinceP] += g.since;
                    if (slot == 0) {
                        if (kMqSaleTypes.contains(type)) {
                            k[kSell] += s;
                            if (type != 116 && type != 227) {
                                std::sort(g.bills.begin(), g.bills.end());
                                k[kSellBills] += double(std::unique(g.bills.begin(), g.bills.end()) - g.bills.begin());
                            }
                        } else if (kMqIncomeTypes.contains(type)) {
                            k[kIncome] += s;
                        } else if (kMqReceiptTypes.contains(type)) {
                            k[kReceipt] -= s;
                        } else {
                            k[kReceiveOther] += s;
                        }
                    } else if (slot == 1) {
                        if (kMqBuyTypes.contains(type))
                            k[kBuy] += s;
                        else if (kMqExpenseTypes.contains(type))
                            k[kExpense] += s;
                        else if (kMqPayoutTypes.contains(type))
                            k[kPayout] -= s;
                        else
                            k[kPayOther] += s;
                    } else if (slot == 2) {
                        k[kPreR] += s;
                    } else if (slot == 3) {
                        k[kPreP] += s;
                    }
                }
            }
        }
        // From the period's receipts and payments to their lines, not the other way round.
        store::Stmt d(h, QStringLiteral("SELECT M.ClientID, M.BillType, SUM(ABS(J.SumTo)) FROM AAAAABG M CROSS JOIN AAAAAAN J ON J.BillID = M.BillID "
                                        "WHERE J.Orientation = 1011 AND M.BillType IN (%1) AND substr(M.Date, 1, 10) >= ?2 "
                                        "AND substr(M.Date, 1, 10) <= ?3 AND %2 GROUP BY M.ClientID, M.BillType")
                             .arg(mqTypeList(kMqReceiptTypes + kMqPayoutTypes), QLatin1String(kMqCompanyCond)));
        d.bindAll({company, from, to});
        while (d.step()) {
            auto& k = period[d.text(0)];
            const bool receipt = kMqReceiptTypes.contains(int(d.integer(1)));
            k[receipt ? kReceivePref : kPayPref] += d.real(2);
            k[receipt ? kReceipt : kPayout] -= d.real(2);
        }
    }
    QHash<QString, std::pair<double, double>> limits;
    {
        store::Stmt q(h, mqAllCompanies(company)
                             ? QStringLiteral("SELECT ClientID, MAX(IFNULL(ReceiveLimit, 0)), MAX(IFNULL(PayableLimit, 0)) FROM AAAAABW GROUP BY ClientID")
                             : QStringLiteral("SELECT ClientID, IFNULL(ReceiveLimit, 0), IFNULL(PayableLimit, 0) FROM AAAAABW WHERE CompanyID = ?"));
        if (!mqAllCompanies(company))
            q.bind(1, company);
        while (q.step())
            limits.insert(q.text(0), {q.real(1), q.real(2)});
    }
    const int dec = bills::Decimals::read(h).sum;
    const store::Sql visible = md::visibleWhere(c, QStringLiteral("AAAAABY"));
    store::Stmt q(h, QStringLiteral("SELECT t.SelfID, IFNULL(t.CodeName, ''), IFNULL(t.LongName, ''), IFNULL(t.ShortName, ''), "
                                    "IFNULL(t.BankACount, ''), IFNULL(t.Telephone, ''), IFNULL(t.Linkman, ''), IFNULL(t.Address, ''), "
                                    "IFNULL(t.Memo, '') FROM AAAAABY t WHERE IFNULL(t.NodeSum, 0) <= 0 AND IFNULL(t.deleted, 0) = 0 "
                                    "AND t.SelfID <> '00000' AND %1 ORDER BY t.SelfID")
                         .arg(visible.text()));
    q.bindAll(visible.values());
    wire::Packet p;
    static const char* const texts[] = {"SelfID", "CodeName", "LongName", "ShortName", "BankAcount", "Telephone", "Linkman", "Address", "Memo"};
    for (const char* t : texts)
        p.fields.push_back({QLatin1String(t), FieldType::Text, 0});
    static const char* const amounts[] = {"InitReceiveSumToD", "InitPayableSumToD", "SellSumTo", "OtherIncomeSumTo", "SellReceiveSumTo",
                                          "SellPreferentialSumTo", "ReceiveAddSumTo", "SellPreReceiveSumTo", "BuySumTo", "ExpenseSumTo",
                                          "BuyPayoutSumTo", "BuyPreferentialSumTo", "PayoutAddSumTo", "BuyPrePayableSumTo", "ReceiveSumTo",
                                          "PayableSumTo", "PreReceiveSumTo", "PrePayableSumTo", "ReceiveLimit", "PayableLimit", "Sell", "SumTo"};
    for (const char* t : amounts)
        p.fields.push_back({QLatin1String(t), FieldType::Float, 0});
    const auto r = [dec](double v) { return QVariant(bills::roundTo(v, dec)); };
    while (q.step()) {
        const QString id = q.text(0);
        QVariantList v;
        for (int i = 0; i < 9; ++i)
            v << q.text(i);
        const MqSums now = caches.value(id);
        const std::array<double, kKinds> k = period.value(id, std::array<double, kKinds>{});
        // The balance at the start: now less what moved from the period's first day on.
        const double initR = now.v[0] - k[kSinceR], initP = now.v[1] - k[kSinceP];
        v << r(initR) << r(initP) << r(k[kSell]) << r(k[kIncome]) << r(k[kReceipt]) << r(k[kReceivePref]) << r(k[kReceiveOther])
          << r(k[kPreR]) << r(k[kBuy]) << r(k[kExpense]) << r(k[kPayout]) << r(k[kPayPref]) << r(k[kPayOther]) << r(k[kPreP])
          << r(now.v[0]) << r(now.v[1]) << r(now.v[2]) << r(now.v[3]) << r(limits.value(id).first) << r(limits.value(id).second)
          << k[kSellBills] << r(k[kSell]);
        p.rows.push_back(std::move(v));
    }
    mqPrepareRows(c, std::move(p));
}

// ---- 1041: a partner's credit limits for one company

// (user, company, partner, receivable limit, payable limit, var result). Limits are finite, from
// 0 (no limit) to 99999999.9999; the partner must be a partner, not a class; the company must be
// named. -1 refused, nothing stored.
void setPartnerLimits(Call& c)
{
    md::requireArgs(c, 6, "SrvSetPartnerLimits");
    store::Db& db = md::requireDb(c);
    c.requireOwnUser(0);
    mqRequireAnyRight(c, {kMqAnalysisRight});
    const QString company = c.text(1).trimmed(), partner = c.text(2).trimmed();
    bool okR = false, okP = false;
    const double receive = c.arg(3).toDouble(&okR), pay = c.arg(4).toDouble(&okP);
    const auto inRange = [](double v) { return std::isfinite(v) && v >= 0 && v <= 99999999.9999; };
    if (!okR || !okP || !inRange(receive) || !inRange(pay) || company.isEmpty() || partner.isEmpty())
        return c.setResult(-1);
    const QVariant node = md::value(db, QStringLiteral("SELECT IFNULL(NodeSum, 0) FROM AAAAABY WHERE SelfID = ? AND IFNULL(deleted, 0) = 0"),
                                    {partner});
    if (!node.isValid() || node.toInt() > 0)
        return c.setResult(-1);
    sqlite3* h = db.handle();
    const int dec = bills::Decimals::read(h).sum;
    const QVariantList binds{bills::roundTo(receive, dec), bills::roundTo(pay, dec), partner, company};
    bool ok = md::run("partner limits", db, QStringLiteral("UPDATE AAAAABW SET ReceiveLimit = ?1, PayableLimit = ?2 WHERE ClientID = ?3 AND CompanyID = ?4"),
                      binds);
    if (ok && sqlite3_changes(h) == 0)
        ok = md::run("partner limits", db,
                     QStringLiteral("INSERT INTO AAAAABW(ReceiveLimit, PayableLimit, ClientID, CompanyID) VALUES(?1, ?2, ?3, ?4)"), binds);
    c.setResult(ok ? 0 : -1);
}

// ---- the limit dialog's lookup

// (user, company, partner, var result): the partner's name and its limits for the company on the
// second query provider; -2 when there is no such partner.
void partnerLimits(Call& c)
{
    md::requireArgs(c, 4, "SrvPartnerLimits");
    md::requireDb(c);
    c.requireOwnUser(0);
    c.clearPrepared(md::kQueryProvider2);
    const int n = md::prepareRows(c, md::kQueryProvider2, c.handle(),
                                  QStringLiteral("SELECT A.SelfID AS \"SelfID\", A.LongName AS \"LongName\", IFNULL(B.ReceiveLimit, 0) AS "
                                                 "\"ReceiveLimit\", IFNULL(B.PayableLimit, 0) AS \"PayableLimit\" FROM AAAAABY A LEFT JOIN "
                                                 "AAAAABW B ON A.SelfID = B.ClientID AND B.CompanyID = ?2 WHERE A.SelfID = ?1 "
                                                 "AND IFNULL(A.deleted, 0) = 0"),
                                  {c.text(2).trimmed(), c.text(1).trimmed()}, "partner limits");
    c.setResult(n > 0 ? 0 : n == 0 ? -2 : -1);
}

// ---- 1149: the invoicing statistics

// Types whose amounts count negative in the reports: the returns.
const char* const kMqReturnTypes = "113, 116, 225, 227";

// (user, company, grid mode, customer, date from, date to, red filter, side, [first rows], var
// result). One row per posted goods line of the side's trade bills in the period: the invoiced
// amount is the line's invoicing links plus its share of the bill's; the ticket amount the line's
// own. First rows above 0 prepare those alone, with the whole list's rows and sums beside them.
void invoiceStat(Call& c)
{
    mqStart(c, 9, "SrvInvoiceStat", md::kQueryProvider, {kMqSectionsRight});
    const QString company = c.text(1).trimmed(), customer = c.text(3).trimmed();
    const QString from = mqDay(c.text(4)), to = mqDay(c.text(5));
    const qint64 red = c.integer(6), side = c.integer(7);
    const qint64 firstRows = c.count() >= 10 ? c.integer(8) : 0;
    if ((side != 1 && side != 2) || red < 0 || red > 2 || firstRows < 0 || !mqValidDay(from) || !mqValidDay(to))
        return c.setResult(-1);
    const QString table = side == 1 ? QStringLiteral("AAAAABB") : QStringLiteral("AAAAAAP");
    const QString types = side == 1 ? QStringLiteral("115, 116, 121, 152, 166, 226, 227") : QStringLiteral("112, 113, 122, 150, 156, 163, 224, 225");
    const QString redCond = red == 1 ? QStringLiteral(" AND IFNULL(M.OldAbolish, 'F') NOT IN ('T', '1')")
                            : red == 2 ? QStringLiteral(" AND IFNULL(M.OldAbolish, 'F') IN ('T', '1')")
                                       : QString();
    const QString sign = QStringLiteral("(CASE WHEN M.BillType IN (%1) THEN -1 ELSE 1 END)").arg(QLatin1String(kMqReturnTypes));
    // The figures of a line, the same in its row and in the whole list's sums.
    const QString quantity = QStringLiteral("%1 * ABS(L.Quantity) AS \"Quantity\", %1 * ABS(L.ReferQuantity) AS \"ReferQuantity\"").arg(sign);
    const QString invoiced = QStringLiteral("ROUND(%1 * (IFNULL(k.Linked, 0) + CASE WHEN ABS(M.SumTo) > 0 THEN IFNULL(d.Linked, 0) * "
                                            "ABS(L.TaxSumTo) / ABS(M.SumTo) ELSE 0 END), ?5)").arg(sign);
    const QString sums = QStringLiteral("%1 * ABS(L.TaxSumTo) AS \"SumTo\", %2 AS \"InvoiceSumTo\"").arg(sign, invoiced);
    const QString ticket = QStringLiteral("%1 * ABS(IFNULL(L.TicketSumTo, 0)) AS \"TicketSumTo\"").arg(sign);
    const QString bill = QStringLiteral("M.BillType AS \"BillType\", M.BillID AS \"BillID\"");
    // `plus` keeps the bill's type and stage off the indexes, so that the rows come along the
    // date index in the list's order and a first part stops early.
    const QString links = QStringLiteral(
        "LEFT JOIN (SELECT BillDetailID, SUM(ABS(SumTo)) AS Linked FROM AAAACDH WHERE InvMode = 'I' GROUP BY BillDetailID) k "
        "ON k.BillDetailID = L.BillDetailID "
        "LEFT JOIN (SELECT BillID, SUM(ABS(SumTo)) AS Linked, MAX(GatheringBillID) AS Last FROM AAAAADD WHERE InvMode = 'I' "
        "GROUP BY BillID) d ON d.BillID = M.BillID LEFT JOIN AAAAABG I ON I.BillID = d.Last ");
    const auto where = [&](const QString& plus) {
        // The bound by the next day (?6) ends the walk of the date index with the period.
        return QStringLiteral("WHERE M.Draft = 2 AND %1M.StageID IS NULL AND %1M.BillType IN (%2) AND M.Date >= ?2 AND M.Date < ?6 "
                              "AND substr(M.Date, 1, 10) >= ?2 AND substr(M.Date, 1, 10) <= ?3 AND (?1 = '' OR ?1 = '00000' OR M.CompanyID = ?1) "
                              "AND (?4 = '' OR ?4 = '00000' OR M.ClientID = ?4)%3")
            .arg(plus, types, redCond);
    };
    const QString linesOf = QStringLiteral("FROM %1 L JOIN AAAAABG M ON M.BillID = L.BillID %2LEFT JOIN AAAAABY b ON b.SelfID = M.ClientID "
                                           "LEFT JOIN AAAAAFT p ON p.SelfID = L.WareID LEFT JOIN AAAAADG e ON e.SelfID = M.PersonID "
                                           "LEFT JOIN AAAAABQ y ON y.BillType = M.BillType %3")
                                .arg(table, links, where(QStringLiteral("+")));
    // UnInvoiceSumTo and UnTicketSumTo hold the places the pass over the rows below fills: the
    // amount less what is invoiced, less what is ticketed.
    QString sql = QStringLiteral(
        "SELECT IFNULL(b.CodeName, '') AS \"CodeName\", IFNULL(b.LongName, '') AS \"bLongName\", IFNULL(y.LongName, '') AS \"vLongName\", "
        "substr(M.Date, 1, 10) AS \"Date\", M.Number AS \"NUMBER\", IFNULL(I.InvoiceType, '') AS \"InvoiceType\", "
        "IFNULL(I.InvoiceNo, '') AS \"InvoiceNo\", IFNULL(I.SumTo, 0) AS \"InvoiceTotal\", IFNULL(p.CodeName, '') AS \"pCodeName\", "
        "IFNULL(p.LongName, '') AS \"pLongName\", IFNULL(p.Standard, '') AS \"pStandard\", IFNULL(p.WareType, '') AS \"pWareType\", "
        "%1, IFNULL(e.LongName, '') AS \"Handler\", %2, 0.0 AS \"UnInvoiceSumTo\", %3, 0.0 AS \"UnTicketSumTo\", %4, "
        "M.OldAbolish AS \"OldAbolish\" %5 ORDER BY M.Date, M.BillID, L.BillDetailID")
                      .arg(quantity, sums, ticket, bill, linesOf);
    if (firstRows > 0)
        sql += QStringLiteral(" LIMIT %1").arg(firstRows);
    const QVariantList binds{company, from, to, customer, bills::Decimals::read(c.handle()).sum,
                             QDate::fromString(to, Qt::ISODate).addDays(1).toString(Qt::ISODate)};
    const int dec = binds[4].toInt();
    wire::Packet p;
    QString err;
    if (!store::queryPacket(c.handle(), sql, binds, &p, &err)) {
        logLine(QStringLiteral("%1: invoice statistics failed: %2").arg(c.session().peer(), err));
        return c.setResult(-1);
    }
    const auto at = [&p](const char* name) {
        for (int i = 0; i < p.fields.size(); ++i)
            if (p.fields[i].name == QLatin1String(name))
                return i;
        return -1;
    };
    const int sumAt = at("SumTo"), invAt = at("InvoiceSumTo"), unInvAt = at("UnInvoiceSumTo"), ticketAt = at("TicketSumTo"),
              unTicketAt = at("UnTicketSumTo");
    for (QVariantList& row : p.rows) {
        const double sum = row[sumAt].toDouble();
        row[unInvAt] = bills::roundTo(sum - row[invAt].toDouble(), dec);
        row[unTicketAt] = bills::roundTo(sum - row[ticketAt].toDouble(), dec);
    }
    if (firstRows > 0 && p.rows.size() >= firstRows) {
        // The whole list's count and sums from the lines and their bills alone, as the rows
        // compute them; a line's invoicing links, which few lines have, are read for those
        // alone. Summing the rows' expressions in SQL cost four times this pass.
        enum { Total, Quantity, ReferQuantity, SumTo, Invoiced, UnInvoiced, Ticket, UnTicket, BillType, BillID, Count };
        static const char* const kSummed[Count] = {"InvoiceTotal", "Quantity", "ReferQuantity", "SumTo", "InvoiceSumTo",
                                                   "UnInvoiceSumTo", "TicketSumTo", "UnTicketSumTo", "BillType", "BillID"};
        double total[Count] = {};
        const QString figures = QStringLiteral("SELECT M.BillType, M.BillID, L.Quantity, L.ReferQuantity, L.TaxSumTo, IFNULL(L.TicketSumTo, 0)");
        // A line's sign (kMqReturnTypes count negative) and amount.
        struct Line {
            qint64 type;
            double sign, sum;
        };
        const auto line = [](const store::Stmt& s) {
            const qint64 type = s.integer(0);
            const double sign = (type == 113 || type == 116 || type == 225 || type == 227) ? -1 : 1;
            return Line{type, sign, sign * std::abs(s.real(4))};
        };
        store::Stmt all(c.handle(), QStringLiteral("%1 FROM %2 L JOIN AAAAABG M ON M.BillID = L.BillID %3").arg(figures, table, where(QString())));
        all.bindAll(binds);
        qint64 rows = 0;
        // Every line as if nothing of it were invoiced.
        for (; all.step(); ++rows) {
            const Line l = line(all);
            const double ticket = l.sign * std::abs(all.real(5));
            total[BillType] += double(l.type);
            total[BillID] += double(all.integer(1));
            total[Quantity] += l.sign * std::abs(all.real(2));
            total[ReferQuantity] += l.sign * std::abs(all.real(3));
            total[SumTo] += l.sum;
            total[UnInvoiced] += bills::roundTo(l.sum, dec);
            total[Ticket] += ticket;
            total[UnTicket] += bills::roundTo(l.sum - ticket, dec);
        }
        // Then each linked line once, by its own links or its bill's: what of it is invoiced.
        store::Stmt linked(c.handle(), QStringLiteral("WITH x(id) AS (SELECT BillDetailID FROM AAAACDH WHERE InvMode = 'I' UNION SELECT "
                                                      "X.BillDetailID FROM AAAAADD D CROSS JOIN %1 X ON X.BillID = D.BillID WHERE D.InvMode = 'I') "
                                                      "%2, IFNULL(I.SumTo, 0), %3 FROM x CROSS JOIN %1 L ON L.BillDetailID = x.id "
                                                      "JOIN AAAAABG M ON M.BillID = L.BillID %4%5")
                                           .arg(table, figures, invoiced, links, where(QString())));
        linked.bindAll(binds);
        while (all.error().isEmpty() && linked.step()) {
            const Line l = line(linked);
            const double inv = linked.real(7);
            total[Total] += linked.real(6);
            total[Invoiced] += inv;
            total[UnInvoiced] += bills::roundTo(l.sum - inv, dec) - bills::roundTo(l.sum, dec);
        }
        if (!all.error().isEmpty() || !linked.error().isEmpty()) {
            logLine(QStringLiteral("%1: invoice statistics failed: %2").arg(c.session().peer(), all.error() + linked.error()));
            return c.setResult(-1);
        }
        p.wholeRows = rows;
        for (const wire::Field& f : std::as_const(p.fields)) {
            QVariant sum;
            for (int i = 0; i < Count; ++i)
                if (f.name == QLatin1String(kSummed[i]) && (f.type == wire::FieldType::Integer || f.type == wire::FieldType::Float))
                    sum = total[i];
            p.wholeSums.append(sum);
        }
    }
    mqPrepareRows(c, std::move(p));
}

// ---- the settlement and invoice details

// (user, company, kind 'M'/'I', mode 'B'/'W', bill ID, bill type, date from, date to, var
// result): the settlement or invoicing links of whole bills ('B') or of goods lines ('W'), of one
// bill when its ID is above 0, else of the settling bills dated in the period, on the second
// query provider. A settling bill without an employee or partner is still listed.
void settlementDetails(Call& c)
{
    mqStart(c, 9, "SrvSettlementDetails", md::kQueryProvider2, {kMqSettleRight, kMqInvoiceRight});
    const QString kind = c.text(2).trimmed().toUpper(), mode = c.text(3).trimmed().toUpper();
    const qint64 billId = c.integer(4), billType = c.integer(5);
    const QString from = mqDay(c.text(6)), to = mqDay(c.text(7));
    if ((kind != QLatin1String("M") && kind != QLatin1String("I")) || (mode != QLatin1String("B") && mode != QLatin1String("W")) || billId < 0
        || (billId == 0 && (!mqValidDay(from) || !mqValidDay(to))))
        return c.setResult(-1);
    const QString cond = billId > 0 ? QStringLiteral(" AND ML.BillID = ?2 AND ML.BillType = ?3")
                                    : QStringLiteral(" AND substr(M2.Date, 1, 10) >= ?2 AND substr(M2.Date, 1, 10) <= ?3");
    const QString head = QStringLiteral(
        "SELECT substr(M1.Date, 1, 10) AS \"SaleDate\", M1.Number AS \"SaleNumber\", M1.BillID AS \"SaleBillID\", M1.BillType AS \"SaleBillType\", "
        "(CASE WHEN M1.BillType IN (113, 116, 225, 227) THEN -1 ELSE 1 END * M1.SumTo) AS \"SaleSumTo\", ");
    const QString tail = QStringLiteral(
        "ML.Memo AS \"InvoiceMemo\", CASE WHEN M2.BalanceGridMode = 1 THEN '单据商品开票' ELSE '按单据开发票' END AS \"InvoiceModeName\", "
        "E.CodeName AS \"ECodeName\", E.LongName AS \"ELongName\", B.CodeName AS \"BCodeName\", B.LongName AS \"BLongName\", "
        "M2.Number AS \"Number\", substr(M2.Date, 1, 10) AS \"Date\", IFNULL(M2.InvoiceNo, '') AS \"InvoiceNo\", "
        "IFNULL(substr(M2.InvoiceDate, 1, 10), '') AS \"InvoiceDate\", IFNULL(M2.InvoiceType, '') AS \"InvoiceType\", M2.BillID AS \"BillID\", "
        "M2.BillType AS \"BillType\"");
    QString sql;
    if (mode == QLatin1String("W"))
        sql = head + QStringLiteral(
                  "ML.Quantity AS \"YesQuantity\", ML.SumTo AS \"YesTotal\", (ML.NoSumTo - ML.SumTo) AS \"NoTotal\", ML.WareID AS \"WareID\", "
                  "W.CodeName AS \"WCodeName\", W.LongName AS \"WLongName\", %1 AS \"UnitName\", BD.BlockNumber AS \"BlockNumber\", "
                  "BD.ProduceDate AS \"ProduceDate\", BD.OverdueDate AS \"OverdueDate\", (CASE WHEN M1.BillType IN (113, 116, 225, 227) THEN -1 "
                  "ELSE 1 END * ABS(BD.Quantity)) AS \"SaleQuantity\", BD.TaxPrice AS \"SalePrice\", (CASE WHEN ABS(ML.Quantity) = 0 THEN 0 "
                  "ELSE ABS(ML.SumTo) / ABS(ML.Quantity) END) AS \"YesPrice\", ")
                  // A goods line's link names the line's unit: its quantities and price are the line's.
                  .arg(md::lineUnitName("BD", "W"))
              + tail
              + QStringLiteral(" FROM AAAACDH ML INNER JOIN AAAACAX BD ON BD.BillID = ML.BillID AND ML.BillDetailID = BD.BillDetailID "
                               "INNER JOIN AAAAABG M1 ON M1.BillID = ML.BillID INNER JOIN AAAAABG M2 ON M2.BillID = ML.GatheringBillID "
                               "LEFT JOIN AAAAADG E ON M2.PersonID = E.SelfID LEFT JOIN AAAAABY B ON M2.ClientID = B.SelfID "
                               "INNER JOIN AAAAAFT W ON ML.WareID = W.SelfID WHERE ML.InvMode = ?1");
    else
        sql = head + QStringLiteral(
                  "(CASE WHEN M1.BillType IN (112, 224, 227, 113) THEN -1 ELSE 1 END * ML.SumTo) AS \"YesTotal\", "
                  "(CASE WHEN M1.BillType IN (112, 224, 227, 113) THEN -1 ELSE 1 END) * (ML.NoSumTo - ML.SumTo) AS \"NoTotal\", ")
              + tail
              + QStringLiteral(" FROM AAAAADD ML INNER JOIN AAAAABG M1 ON M1.BillID = ML.BillID INNER JOIN AAAAABG M2 ON M2.BillID = "
                               "ML.GatheringBillID LEFT JOIN AAAAADG E ON M2.PersonID = E.SelfID LEFT JOIN AAAAABY B ON M2.ClientID = B.SelfID "
                               "WHERE ML.InvMode = ?1");
    sql += cond + QStringLiteral(" AND M2.StageID IS NULL ORDER BY M2.Date, ML.IndexID");
    const int n = md::prepareRows(c, md::kQueryProvider2, c.handle(), sql, billId > 0 ? QVariantList{kind, billId, billType} : QVariantList{kind, from, to},
                                  "settlement details");
    c.setResult(n > 0 ? 0 : n == 0 ? -2 : -1);
}


// ---- settlement by bill (1159 as the report sends it, 1163) and by goods (30019 as the report sends it)

// The trade bills the settlement reports list; the returns count negative.
const char* const kMqSettledTypes = "115, 116, 122, 112, 113, 166, 163, 152, 156, 121, 224, 225, 226, 227, 251, 255";
const char* const kMqBillSign = "(CASE WHEN M.BillType IN (113, 116, 225, 227) THEN -1 ELSE 1 END)";
// A posted bill that no red copy reversed.
const char* const kMqLiveBill = "%1.Draft = 2 AND %1.StageID IS NULL AND IFNULL(%1.OldAbolish, 'F') NOT IN ('T', '1') "
                                "AND IFNULL(%1.Abolish, 'F') NOT IN ('T', '1')";
QString mqLive(const char* alias) { return QLatin1String(kMqLiveBill).arg(QLatin1String(alias)); }

// The links of whole bills and of goods lines by posted settling (or invoicing) bills of the kind.
QString mqLinks(const QString& kindBind)
{
    return QStringLiteral("(SELECT d.BillID, d.GatheringBillID, d.SumTo FROM (SELECT BillID, GatheringBillID, InvMode, SumTo FROM AAAAADD "
                          "UNION ALL SELECT BillID, GatheringBillID, InvMode, SumTo FROM AAAACDH) d JOIN AAAAABG G ON G.BillID = d.GatheringBillID "
                          "WHERE d.InvMode = %1 AND %2)")
        .arg(kindBind, mqLive("G"));
}

bool mqKindOf(Call& c, int at, QString* kind)
{
    *kind = c.text(at).trimmed().toUpper();
    if (*kind != QLatin1String("M") && *kind != QLatin1String("I"))
        return false;
    mqRequireAnyRight(c, {*kind == QLatin1String("M") ? kMqSettleRight : kMqInvoiceRight});
    return true;
}

// How the window turns a settling row under a bill: purchase-side types count negative, but a
// payment under a purchase return counts positive and a receipt under a sales return negative.
int SettleRowSign(int billType, int rowType)
{
    static const QSet<int> negative{112, 116, 122, 156, 163, 172, 177, 224, 227, 228};
    if ((billType == 113 || billType == 225) && rowType == 172)
        return 1;
    if ((billType == 116 || billType == 227) && (rowType == 171 || rowType == 180))
        return -1;
    return negative.contains(rowType) ? -1 : 1;
}

QString mqAllOr(const QString& id) { return id.trimmed() == md::kRoot ? QString() : id.trimmed(); }

// (user, company, partner, employee, date from, date to, 0, 0, 0, kind 'M'/'I', [first rows, var
// marks,] var result): one row per posted trade bill of the period with what posted settling (or
// invoicing) bills linked to it; empty or "00000" partner, employee or company mean all. First
// rows above 0 prepare those alone, with the whole list's rows and sums beside them, and `marks`
// gets one byte per bill of the whole list, 1 for a bill with settling rows.
void settleByBill(Call& c)
{
    mqStart(c, 11, "SrvLoadOpenBills", md::kQueryProvider, {kMqSettleRight, kMqInvoiceRight});
    QString kind;
    const QString from = mqDay(c.text(4)), to = mqDay(c.text(5));
    constexpr int kFirstRowsArg = 10, kMarksArg = 11;
    const qint64 firstRows = c.count() >= 13 ? c.integer(kFirstRowsArg) : 0;
    if (!mqKindOf(c, 9, &kind) || !mqValidDay(from) || !mqValidDay(to) || firstRows < 0)
        return c.setResult(-1);
    const int dec = bills::Decimals::read(c.handle()).sum;
    // The number fields, where they stand in the list: the whole list's sums add them up.
    const QString balance = QStringLiteral("ROUND(%1 * ABS(M.SumTo) - IFNULL(L.Linked, 0), ?6)").arg(QLatin1String(kMqBillSign));
    const std::pair<int, QString> numbers[] = {
        {0, QStringLiteral("M.BillID AS \"BillID\"")},
        {1, QStringLiteral("M.BillType AS \"BillType\"")},
        {10, QStringLiteral("ROUND(%1 * ABS(M.SumTo), ?6) AS \"VchSumTo\"").arg(QLatin1String(kMqBillSign))},
        // An amount a bill has none of is 0 without being rounded (most bills: rounding is a
        // formatting of text in SQLite).
        {11, QStringLiteral("IFNULL(ROUND(L.Linked, ?6), 0.0) AS \"GatheringSumTo\"")},
        // The bill's own preferential (discount) and carriage lines, as its post put them in the
        // journal, from the index of the bills' money lines alone.
        {12, QStringLiteral("IFNULL(ROUND((SELECT SUM(ABS(J.SumTo)) FROM AAAAAAN J WHERE J.BillID = M.BillID AND J.Orientation = 1011 "
                            "AND J.Orientation IN (1010, 1011, 1014)), ?6), 0.0) AS \"IgnoreSumTo\"")},
        {13, QStringLiteral("IFNULL(ROUND((SELECT SUM(ABS(J.SumTo)) FROM AAAAAAN J WHERE J.BillID = M.BillID AND J.Orientation = 1014 "
                            "AND J.Orientation IN (1010, 1011, 1014)), ?6), 0.0) AS \"ConveySumTo\"")},
        {14, balance + QStringLiteral(" AS \"BalanceSumTo\"")},
        {15, QStringLiteral("CASE WHEN ABS(%1) < 0.00001 THEN 1 ELSE 0 END AS \"IsFinished\"").arg(balance)},
        {16, QStringLiteral("IFNULL(L.Settlers, 0) AS \"SubCount\"")},
    };
    const auto number = [&](int field) {
        for (const auto& [at, e] : numbers)
            if (at == field)
                return e;
        return QString();
    };
    const QString fields =
        QStringList{number(0), number(1), QStringLiteral("IFNULL(Y.LongName, '') AS \"BillName\""), QStringLiteral("M.Number AS \"Number\""),
                    QStringLiteral("substr(M.Date, 1, 10) AS \"Date\""), QStringLiteral("IFNULL(B.LongName, '') AS \"ClientName\""),
                    QStringLiteral("IFNULL(A.LongName, '') AS \"AuditingManName\""), QStringLiteral("IFNULL(E.LongName, '') AS \"PersonName\""),
                    QStringLiteral("IFNULL(M.summary, '') AS \"Summary\""), QStringLiteral("IFNULL(M.Memo, '') AS \"Memo\""), number(10), number(11),
                    number(12), number(13), number(14), number(15), number(16),
                    // A repair order's settlement memo, written when it was settled.
                    QStringLiteral("IFNULL((SELECT RY.CheckOutMemo FROM AAAABYW RY WHERE RY.STBillID = M.BillID), '') AS \"CheckOutMemo\"")}
            .join(QStringLiteral(", "));
    // The bills come along the date index in the list's order (type and stage kept off the
    // indexes), so that a first part stops at its rows.
    QString live = mqLive("M");
    live.replace(QLatin1String("M.StageID IS NULL"), QLatin1String("+M.StageID IS NULL"));
    const QString body = QStringLiteral(
        "FROM AAAAABG M LEFT JOIN (SELECT BillID, SUM(SumTo) AS Linked, COUNT(DISTINCT GatheringBillID) AS Settlers FROM %1 GROUP BY BillID) L "
        "ON L.BillID = M.BillID%2 "
        "WHERE %3 AND +M.BillType IN (%4) AND M.Date >= ?2 AND M.Date < ?3 "
        "AND (?1 = '' OR M.CompanyID = ?1) AND (?4 = '' OR M.ClientID = ?4) AND (?5 = '' OR M.PersonID = ?5) "
        "ORDER BY M.Date, M.BillID")
                             .arg(mqLinks(QStringLiteral("?7")), QStringLiteral("%1"), live, QLatin1String(kMqSettledTypes));
    const QString names = QStringLiteral(" LEFT JOIN AAAAABQ Y ON Y.BillType = M.BillType LEFT JOIN AAAAABY B ON B.SelfID = M.ClientID "
                                         "LEFT JOIN AAAAADG A ON A.SelfID = M.AuditingMan LEFT JOIN AAAAADG E ON E.SelfID = M.PersonID");
    const QString sql = QStringLiteral("SELECT ") + fields + QLatin1Char(' ') + QString(body).arg(names);
    const QString nextDay = QDate::fromString(to, Qt::ISODate).addDays(1).toString(Qt::ISODate);
    QVariantList binds{mqAllOr(c.text(1)), from, nextDay, mqAllOr(c.text(2)), mqAllOr(c.text(3)), dec, kind};
    if (firstRows == 0) {
        const int n = md::prepareRows(c, md::kQueryProvider, c.handle(), sql, binds, "settlement by bill");
        return c.setResult(n >= 0 ? n : -1);
    }
    wire::Packet p;
    QString err;
    if (!store::queryEncodedPacket(c.handle(), sql + QStringLiteral(" LIMIT ?8"), QVariantList(binds) << firstRows, &p, &err)) {
        logLine(QStringLiteral("%1: settlement by bill failed: %2").arg(c.session().peer(), err));
        return c.setResult(-1);
    }
    if (p.encodedRows >= firstRows) {
        // The whole list's count, sums and marks from one pass over the bills without names. The
        // balance of a bill nothing settled is its rounded amount, and whether it is finished
        // follows from the balance: both are made here, the statement rounds only a settled
        // bill's balance.
        constexpr int kBalance = 6, kFinished = 7;
        // The discount and carriage come from the money lines of those two kinds, summed per bill
        // in one pass over their index (few bills have any): a look-up of each for every bill of
        // the list found nothing on most and cost what the rest of the pass costs.
        QStringList lean;
        for (const auto& [at, e] : numbers)
            if (at == 12 || at == 13)
                lean << (at == 12 ? QStringLiteral("IFNULL(K.Ignored, 0.0)") : QStringLiteral("IFNULL(K.Conveyed, 0.0)"));
            else if (at != 14 && at != 15)
                lean << e;
        lean.insert(kBalance, QStringLiteral("CASE WHEN L.Linked IS NULL THEN NULL ELSE ROUND(%1 * ABS(M.SumTo) - L.Linked, ?6) END")
                                  .arg(QLatin1String(kMqBillSign)));
        const QString kinds = QStringLiteral(
            " LEFT JOIN (SELECT BillID, ROUND(SUM(CASE WHEN Orientation = 1011 THEN ABS(SumTo) END), ?6) AS Ignored, "
            "ROUND(SUM(CASE WHEN Orientation = 1014 THEN ABS(SumTo) END), ?6) AS Conveyed FROM AAAAAAN "
            "WHERE Orientation IN (1011, 1014) AND Orientation IN (1010, 1011, 1014) GROUP BY BillID) K ON K.BillID = M.BillID");
        store::Stmt whole(c.handle(), QStringLiteral("SELECT ") + lean.join(QStringLiteral(", ")) + QLatin1Char(' ') + QString(body).arg(kinds));
        whole.bindAll(binds);
        std::vector<double> sums(std::size(numbers), 0.0);
        QByteArray marks;
        while (whole.step()) {
            for (int i = 0; i < kBalance; ++i)
                sums[size_t(i)] += whole.real(i);
            const double balance = whole.isNull(kBalance) ? whole.real(2) : whole.real(kBalance);
            sums[kBalance] += balance;
            sums[kFinished] += std::abs(balance) < 0.00001 ? 1 : 0;
            sums[kFinished + 1] += whole.real(kFinished);
            marks.append(whole.integer(kFinished) > 0 ? '\1' : '\0');
        }
        if (!whole.error().isEmpty()) {
            logLine(QStringLiteral("%1: settlement by bill failed: %2").arg(c.session().peer(), whole.error()));
            return c.setResult(-1);
        }
        p.wholeRows = marks.size();
        p.wholeSums = QVariantList(p.fields.size());
        for (size_t i = 0; i < sums.size(); ++i)
            if (numbers[i].first < p.wholeSums.size())
                p.wholeSums[numbers[i].first] = sums[i];
        c.set(kMarksArg, marks);
    }
    const qint64 n = p.wholeRows >= 0 ? p.wholeRows : p.encodedRows;
    c.prepare(md::kQueryProvider, std::move(p));
    c.setResult(n);
}

// (user, company, bill ID, [kind,] var result): the settling (or invoicing, kind 'I') bills of
// one bill, one row each, with what each linked to it. The linked amount is sent in the sign the
// window turns by the settling bill's type, so that the turned amount is in the bill's own sign.
void billSettlementRows(Call& c)
{
    const bool withKind = c.count() >= 5;
    mqStart(c, 4, "SrvBillSettlementRows", md::kQueryProvider, {kMqSettleRight, kMqInvoiceRight});
    QString kind = QStringLiteral("M");
    if (withKind && !mqKindOf(c, 3, &kind))
        return c.setResult(-1);
    if (!withKind)
        mqRequireAnyRight(c, {kMqSettleRight});
    const qint64 billId = c.integer(2);
    const QVariant type = store::scalar(c.handle(), QStringLiteral("SELECT BillType FROM AAAAABG WHERE BillID = ?"), {billId});
    if (billId <= 0 || !type.isValid())
        return c.setResult(-1);
    const int dec = bills::Decimals::read(c.handle()).sum;
    const QString sql = QStringLiteral(
        "SELECT G.BillID AS \"GatheringBillID\", G.BillType AS \"BillType\", IFNULL(Y.LongName, '') AS \"BillName\", G.Number AS \"Number\", "
        "substr(G.Date, 1, 10) AS \"Date\", IFNULL(B.LongName, '') AS \"ClientName\", IFNULL(A.LongName, '') AS \"AuditingManName\", "
        "IFNULL(E.LongName, '') AS \"PersonName\", IFNULL(G.summary, '') AS \"Summary\", IFNULL(G.Memo, '') AS \"Memo\", "
        "ROUND(L.Linked, ?3) AS \"GatheringSumTo\", G.SumTo AS \"SumTo\" "
        "FROM (SELECT GatheringBillID, SUM(SumTo) AS Linked FROM %1 WHERE BillID = ?1 GROUP BY GatheringBillID) L "
        "JOIN AAAAABG G ON G.BillID = L.GatheringBillID LEFT JOIN AAAAABQ Y ON Y.BillType = G.BillType "
        "LEFT JOIN AAAAABY B ON B.SelfID = G.ClientID LEFT JOIN AAAAADG A ON A.SelfID = G.AuditingMan "
        "LEFT JOIN AAAAADG E ON E.SelfID = G.PersonID ORDER BY G.Date, G.BillID")
                            .arg(mqLinks(QStringLiteral("?2")));
    wire::Packet p;
    QString err;
    if (!store::queryPacket(c.handle(), sql, {billId, kind, dec}, &p, &err)) {
        logLine(QStringLiteral("%1: settlement rows failed: %2").arg(c.session().peer(), err));
        return c.setResult(-1);
    }
    const int billType = type.toInt();
    for (QVariantList& row : p.rows)
        row[10] = row[10].toDouble() * SettleRowSign(billType, row[1].toInt());
    mqPrepareRows(c, std::move(p));
}

// (user, company, side 'Buy'/'Sell'/'%', 0, '', 0, 0, date from, date to, show mode 0 settled /
// 1 unsettled / 2 all, kind, var result): one row per posted goods line of the side's trade bills
// in the period with its settled (or invoiced) and open quantity and amount, the cost and profit
// of both parts (zero for an operator without the cost right) and the goods' stock now.
void settleByGoods(Call& c)
{
    mqStart(c, 12, "SrvLoadOpenBills", md::kQueryProvider, {kMqSettleRight, kMqInvoiceRight});
    QString kind;
    const QString side = c.text(2).trimmed();
    const QString from = mqDay(c.text(7)), to = mqDay(c.text(8));
    const qint64 show = c.integer(9);
    if (!mqKindOf(c, 10, &kind) || !mqValidDay(from) || !mqValidDay(to) || show < 0 || show > 2
        || (side != QLatin1String("Buy") && side != QLatin1String("Sell") && side != QLatin1String("%")))
        return c.setResult(-1);
    const bool cost = md::rightsTextGrants(c.userId(), c.rights(), 529, 1);
    const QString company = mqAllOr(c.text(1));
    const QString lines = QStringLiteral(
        "SELECT M.BillID, M.BillType, M.Number, M.Date, M.ClientID, M.PersonID, L.BillDetailID, L.WareID, L.BlockNumber, L.ProduceDate, "
        "L.OverdueDate, %1 * ABS(L.Quantity) AS Qty, %1 * (CASE WHEN IFNULL(L.TaxSumTo, 0) <> 0 THEN ABS(L.TaxSumTo) ELSE ABS(L.SumTo) END) "
        "AS Amount, %1 * ABS(IFNULL(L.CostSumTo, 0)) AS Cost FROM %2 L JOIN AAAAABG M ON M.BillID = L.BillID WHERE %3 AND M.BillType IN (%4) "
        "AND L.Orientation = 1001 AND IFNULL(L.WareID, '') <> '' AND substr(M.Date, 1, 10) >= ?2 AND substr(M.Date, 1, 10) <= ?3 "
        "AND (?1 = '' OR M.CompanyID = ?1)%5");
    // Settled lines only: read from the links, which are few beside the lines, each line then
    // by its key (the links first whatever the planner thinks: through the bills, every bill
    // was matched against every link).
    const QString links = show == 0 ? QStringLiteral("(SELECT DISTINCT BillDetailID FROM AAAACDH WHERE InvMode = ?5) H0 CROSS JOIN ")
                                    : QString();
    const QString linked = show == 0 ? QStringLiteral(" AND L.BillDetailID = H0.BillDetailID") : QString();
    const QString sell = lines.arg(QLatin1String(kMqBillSign), links + QStringLiteral("AAAAABB"), mqLive("M"),
                                   QStringLiteral("115, 116, 121, 152, 166, 226, 227, 251, 255"), linked);
    const QString buy = lines.arg(QLatin1String(kMqBillSign), links + QStringLiteral("AAAAAAP"), mqLive("M"),
                                  QStringLiteral("112, 113, 122, 156, 163, 224, 225"), linked);
    const QString from_ = side == QLatin1String("Sell") ? sell : side == QLatin1String("Buy") ? buy : sell + QStringLiteral(" UNION ALL ") + buy;
    const QString showCond = show == 0 ? QStringLiteral("AND ABS(IFNULL(K.Jie, 0)) > 0.00001")
                             : show == 1 ? QStringLiteral("AND ABS(T.Amount - IFNULL(K.Jie, 0)) > 0.00001")
                                         : QString();
    const QString sql = QStringLiteral(
        "SELECT T.Number AS \"Number\", substr(T.Date, 1, 10) AS \"Date\", IFNULL(B.LongName, '') AS \"ClientName\", "
        "IFNULL(E.LongName, '') AS \"PersonName\", IFNULL(K.FKNumber, '') AS \"FKNumber\", IFNULL(W.CodeName, '') AS \"WareCode\", "
        "IFNULL(W.LongName, '') AS \"WareName\", IFNULL(T.BlockNumber, '') AS \"BlockNumber\", IFNULL(T.ProduceDate, '') AS \"ProduceDate\", "
        "IFNULL(T.OverdueDate, '') AS \"OverdueDate\", (SELECT IFNULL(SUM(S.Quantity), 0) FROM SRV_StockMove S WHERE S.WareID = T.WareID AND S.StockKind = 0) AS \"StockQuantity\", T.Qty AS \"VchQuantity\", "
        "CASE WHEN T.Qty <> 0 THEN ROUND(T.Amount / T.Qty, 6) ELSE 0 END AS \"VchPrice\", ROUND(T.Amount, ?4) AS \"VchSumTo\", "
        "T.Qty - IFNULL(K.JieQty, 0) AS \"NoQuantity\", ROUND(T.Amount - IFNULL(K.Jie, 0), ?4) AS \"NoSumTo\", "
        "IFNULL(K.JieQty, 0) AS \"JieQuantity\", ROUND(IFNULL(K.Jie, 0), ?4) AS \"JieSumTo\", T.Cost AS \"CostSumTo\", T.Amount AS \"Amount\", "
        "T.Qty AS \"Qty\", T.BillID AS \"BillID\", T.BillType AS \"BillType\", T.WareID AS \"WareID\" "
        "FROM (%1) T LEFT JOIN AAAAABY B ON B.SelfID = T.ClientID LEFT JOIN AAAAADG E ON E.SelfID = T.PersonID "
        "LEFT JOIN AAAAAFT W ON W.SelfID = T.WareID "
        "LEFT JOIN (SELECT h.BillDetailID, SUM(h.SumTo) AS Jie, SUM(h.Quantity) AS JieQty, GROUP_CONCAT(DISTINCT G.Number) AS FKNumber "
        "FROM AAAACDH h JOIN AAAAABG G ON G.BillID = h.GatheringBillID WHERE h.InvMode = ?5 AND %2 GROUP BY h.BillDetailID) K "
        "ON K.BillDetailID = T.BillDetailID "
        "WHERE 1 = 1 %3 ORDER BY T.Date, T.BillID, T.BillDetailID")
                            .arg(from_, mqLive("G"), showCond);
    const int dec = bills::Decimals::read(c.handle()).sum;
    wire::Packet p;
    QString err;
    if (!store::queryPacket(c.handle(), sql, {company, from, to, dec, kind}, &p, &err)) {
        logLine(QStringLiteral("%1: settlement by goods failed: %2").arg(c.session().peer(), err));
        return c.setResult(-1);
    }
    // The cost of each part in proportion to its quantity, else to its amount; four columns of
    // cost and profit in place of the line's cost, its amount and its quantity.
    wire::Packet out;
    out.fields = p.fields.mid(0, 18);
    for (const char* f : {"CostSumTo1", "GainSumTo1", "CostSumTo2", "GainSumTo2"})
        out.fields.push_back({QLatin1String(f), FieldType::Float, 0});
    out.fields += p.fields.mid(21);
    for (const QVariantList& r : p.rows) {
        const double qty = r[20].toDouble(), amount = r[19].toDouble(), lineCost = r[18].toDouble();
        const double jie = r[17].toDouble(), jieQty = r[16].toDouble();
        const double share = std::fabs(qty) > 1e-9 ? jieQty / qty : std::fabs(amount) > 1e-9 ? jie / amount : 0;
        const double cost1 = cost ? bills::roundTo(lineCost * share, dec) : 0, cost2 = cost ? bills::roundTo(lineCost - cost1, dec) : 0;
        QVariantList v = r.mid(0, 18);
        v << cost1 << (cost ? bills::roundTo(jie - cost1, dec) : 0.0) << cost2 << (cost ? bills::roundTo(r[15].toDouble() - cost2, dec) : 0.0);
        v += r.mid(21);
        out.rows.push_back(std::move(v));
    }
    mqPrepareRows(c, std::move(out));
}

} // namespace
} // namespace server::moneyqueries

namespace server {

void registerMoneyQueryMethods()
{
    using namespace moneyqueries;
    auto& r = Registry::instance();
    r.add({1153, QStringLiteral("SrvAgingGroups"), Access::Operator, Tx::Write, agingGroups});
    r.add({1154, QStringLiteral("SrvAgingAmounts"), Access::Operator, Tx::None, agingAmounts});
    r.add({30015, QStringLiteral("SrvPartnerDateSections"), Access::Operator, Tx::None, partnerDateSections});
    r.add({1071, QStringLiteral("SrvPartnerAnalysis"), Access::Operator, Tx::None, partnerAnalysis});
    r.add({1041, QStringLiteral("SrvSetPartnerLimits"), Access::Operator, Tx::Write, setPartnerLimits});
    r.add({0, QStringLiteral("SrvPartnerLimits"), Access::Operator, Tx::None, partnerLimits});
    r.add({1149, QStringLiteral("SrvInvoiceStat"), Access::Operator, Tx::None, invoiceStat});
    r.add({0, QStringLiteral("SrvSettlementDetails"), Access::Operator, Tx::None, settlementDetails});
    // The money bills list a partner's open bills and goods lines by the same numbers; the
    // reports send a bill type of 0 where those send the money bill's.
    const auto shared = [&r](int disp, int typeAt, Handler report) {
        const MethodInfo* m = r.byDisp(disp);
        const Handler bills = m ? m->handler : Handler{};
        const QString name = m ? m->name : QStringLiteral("SrvLoadOpenBills");
        r.add({disp, name, Access::Operator, Tx::None, [bills, typeAt, report](Call& c) {
                   if (c.count() > typeAt && c.integer(typeAt) == 0)
                       return report(c);
                   if (!bills)
                       throw MethodError("method not available");
                   bills(c);
               }});
    };
    shared(1159, 6, settleByBill);
    shared(30019, 3, settleByGoods);
    r.add({1163, QStringLiteral("SrvBillSettlementRows"), Access::Operator, Tx::None, billSettlementRows});
}

} // namespace server
