// Money reports over the account journal: the money collected per partner or employee and the
// receivables an employee carries (1117, 1118, 1121, 1184), the cash and bank daily report with
// its adjustments (1180), the receipt and payment journal (30035), the cashiers' collections
// (1316, 1317, 1146) and the expenses per employee and per month (1178, 1179). Every figure is
// read from the journal lines of posted bills; every value from the client is bound, and the
// one write (the adjustments) is checked for its company, account, period and amounts.
#include "server/core/Log.h"
#include "server/core/Method.h"
#include "server/core/Session.h"
#include "server/methods/MasterDataCommon.h"
#include "server/methods/queries/BillAnswers.h"
#include "server/methods/queries/ShortKeys.h"
#include "server/posting/Posting.h"
#include "server/store/Db.h"
#include "server/store/PacketRows.h"

#include <QDate>
#include <QHash>
#include <QMap>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>
#include <sqlite3.h>

namespace server::moneyreports {
namespace {

using T = wire::FieldType;
using store::Sql;
using store::Where;

constexpr int kRightCollections = 433;
constexpr int kRightAllCashiers = 456;
constexpr int kRightCashReport = 442;
constexpr int kRightReceiptJournal = 429;
constexpr int kRightPaymentJournal = 428;
constexpr int kRightCharges = 428;
constexpr int kRightYearCharges = 441;
// An adjustment beyond this is a typing slip, not an amount.
constexpr double kAdjustLimit = 1e12;

// The posted masters of both families (bills and till bills share one BillID sequence). A till
// bill is settled (-100) once a sales bill took it over, else open (3); other bills carry 0.
const char* const kPostedMasters =
    "(SELECT BillID, BillType, Number, Date, DateTimes, CompanyID, ClientID, PersonID, StockID, BranchID, AuditingMan, "
    "summary, SumTo, IFNULL(OldAbolish, 'F') AS OldAbolish, IFNULL(RedOfBillID, 0) AS RedOf, IFNULL(VipCardID, 0) AS CardID, "
    "0 AS Settled FROM AAAAABG WHERE Draft = 2 AND StageID IS NULL "
    "UNION ALL SELECT BillID, BillType, Number, Date, DateTimes, CompanyID, ClientID, PersonID, StockID, BranchID, AuditingMan, "
    "summary, SumTo, IFNULL(OldAbolish, 'F'), IFNULL(RedOfBillID, 0), IFNULL(VipCardID, 0), "
    "CASE WHEN IFNULL(BakBillID, 0) = 0 THEN 3 ELSE -100 END FROM AAAAABK WHERE Draft = 3 AND StageID IS NULL)";
// The same with what the cashiers' sums read alone: the wide list above is worked out for every
// bill of the period, its texts included.
const char* const kPostedMasterSums =
    "(SELECT BillID, BillType, Date, CompanyID, AuditingMan, SumTo, IFNULL(VipCardID, 0) AS CardID, 0 AS Settled "
    "FROM AAAAABG WHERE Draft = 2 AND StageID IS NULL "
    "UNION ALL SELECT BillID, BillType, Date, CompanyID, AuditingMan, SumTo, IFNULL(VipCardID, 0), "
    "CASE WHEN IFNULL(BakBillID, 0) = 0 THEN 3 ELSE -100 END FROM AAAAABK WHERE Draft = 3 AND StageID IS NULL)";

// Whether line L's bill meets the condition on PB of its family: each line's bill is sought by its
// key, so the cost follows the lines selected; a list of the bills that meet it was built from
// every bill of the books, whatever the period.
QString lineBill(const char* billCond, const char* tillCond)
{
    return QStringLiteral("(EXISTS (SELECT 1 FROM AAAAABG PB WHERE PB.BillID = L.BillID AND %1) "
                          "OR EXISTS (SELECT 1 FROM AAAAABK PB WHERE PB.BillID = L.BillID AND %2))")
        .arg(QLatin1String(billCond), QLatin1String(tillCond));
}
// A line's bill header, from whichever family holds it (each a key lookup).
const char* const kLineMasters = "LEFT JOIN AAAAABG G ON G.BillID = L.BillID LEFT JOIN AAAAABK K ON K.BillID = L.BillID";

// A money line is a receipt when it raises its account, or when it is the red copy of a payment;
// so a reversed receipt stays among the receipts, netting to nothing. Both a reversed bill's
// lines and its red copy's are marked 'T'.
QString receiptSide()
{
    // The red copies are sought only for a line marked reversed: an AND in a value is not cut short.
    // (A line without a bill gets 0 here, not NULL; every caller drops it by asking for a posted bill.)
    static const QString red = lineBill("IFNULL(PB.RedOfBillID, 0) > 0", "IFNULL(PB.RedOfBillID, 0) > 0");
    return QStringLiteral("((L.SumTo > 0) <> (CASE WHEN IFNULL(L.OldAbolish, 'F') = 'T' THEN %1 ELSE 0 END))").arg(red);
}
// Whether line L's bill is posted: with `inSet`, among the posted bills of the period (a
// postedBills() alive while the statement runs), else, for a line dated apart from its bill or of
// a bill not posted, its bill looked up by its key. Sought by key for every line, a year's lines
// cost their bills' lookups more than their own reading; where a filter leaves few of the
// period's lines (one employee's, the payments), reading the period's bills costs more.
QString postedLine(bool inSet)
{
    static const QString sought = lineBill("PB.Draft = 2 AND PB.StageID IS NULL", "PB.Draft = 3 AND PB.StageID IS NULL");
    static const QString posted = QStringLiteral("(ycb_bill_in(L.BillID) OR %1)").arg(sought);
    return inSet ? posted : sought;
}

// The posted bills of both families dated from `from` (empty: the start) to the day `to`, read
// from their date indexes alone (a bill's date may carry a time, which "~" sorts after).
QString postedBillsSql()
{
    return QStringLiteral("SELECT BillID FROM AAAAABG WHERE Date >= ?1 AND Date < ?2 AND Draft = 2 AND StageID IS NULL "
                          "UNION ALL SELECT BillID FROM AAAAABK WHERE Date >= ?1 AND Date < ?2 AND Draft = 3 AND StageID IS NULL");
}
QVariantList postedBillsBinds(const QString& from, const QString& to) { return {from, to + QLatin1Char('~')}; }
md::BillSet postedBills(sqlite3* h, const QString& from, const QString& to)
{
    return md::BillSet(h, postedBillsSql(), postedBillsBinds(from, to));
}

// The bills whose money counts as collected from partners.
const char* const kCollectionTypes = "115, 116, 117, 118, 121, 171, 179, 180, 226, 227, 229, 251, 252, 253, 254, 255";

bool isDay(const QString& t)
{
    return t.size() == 10 && QDate::fromString(t, Qt::ISODate).isValid();
}

// "YYYY-MM-DD" or that with a time of day: the day, or empty when it is neither.
QString dayOf(const QString& text)
{
    const QString t = text.trimmed();
    const QString day = t.left(10);
    if (!isDay(day))
        return QString();
    return t.size() == 10 || t.at(10) == QLatin1Char(' ') || t.at(10) == QLatin1Char('T') ? day : QString();
}

// The records of a branch as a range of IDs, so that an index on the column serves it.
Sql prefixCond(const QString& column, const QString& prefix)
{
    return Sql(QStringLiteral("(%1 >= ? AND %1 < ?)").arg(column), prefix, prefix + QChar(0xFFFF));
}

Where companyCond(const QString& column, const QString& company)
{
    const QString c = company.trimmed();
    Where where;
    if (!c.isEmpty() && c != md::kRoot)
        where.add(column + QStringLiteral(" = ?"), c);
    return where;
}

QString account(sqlite3* h, const char* role, const char* fallback)
{
    const QString id = bills::systemAccount(h, QLatin1String(role));
    return id.isEmpty() ? QLatin1String(fallback) : id;
}

// The cash and bank branches: the money accounts.
Sql moneyCond(sqlite3* h, const QString& column)
{
    const QString cash = account(h, "ACCOUNT_CASH_MONEY_ID", "0000100003");
    const QString bank = account(h, "ACCOUNT_CASH_BANK_ID", "0000100004");
    Where either = Where::any();
    either.add(prefixCond(column, cash)).add(prefixCond(column, bank));
    return Sql(QStringLiteral("(")) + either + QStringLiteral(")");
}

// The same for journal lines: one range over both branches first, so that the account index
// reads them in one pass instead of fetching each line of two ranges from the table.
Sql moneyBranches(sqlite3* h, const QString& column)
{
    const QString cash = account(h, "ACCOUNT_CASH_MONEY_ID", "0000100003");
    const QString bank = account(h, "ACCOUNT_CASH_BANK_ID", "0000100004");
    Where both;
    both.add(Sql(QStringLiteral("(%1 >= ? AND %1 < ?)").arg(column), qMin(cash, bank), qMax(cash, bank) + QChar(0xFFFF)));
    both.add(moneyCond(h, column));
    return both;
}

// The rows of `sql` prepared on `provider`, written straight into the packet's bytes; their
// number, or -1 (logged, nothing prepared) when the read fails.
qint64 prepareSqlRows(Call& c, const QString& provider, const QString& sql, const QVariantList& binds, const char* what)
{
    wire::Packet packet;
    QString error;
    if (!store::queryEncodedPacket(c.handle(), sql, binds, &packet, &error)) {
        logLine(QStringLiteral("%1: %2 failed: %3").arg(c.session().peer(), QLatin1String(what), error));
        c.clearPrepared(provider);
        return -1;
    }
    const qint64 n = packet.encodedRows;
    c.prepare(provider, std::move(packet));
    return n;
}

bool prepareSql(Call& c, const QString& provider, const QString& sql, const QVariantList& binds, const char* what)
{
    return prepareSqlRows(c, provider, sql, binds, what) >= 0;
}

// Declared types, so that an empty result still has its fields.
void prepareTyped(Call& c, const QString& provider, const QList<wire::Field>& fields, QList<QVariantList> rows)
{
    wire::Packet p;
    p.fields = fields;
    p.rows = std::move(rows);
    c.prepare(provider, std::move(p));
}

void refuse(Call& c, const QString& provider, qint64 code)
{
    c.clearPrepared(provider);
    c.setResult(code);
}

// The entry of `per` keyed by text column `col` of a statement's row, sought again only when the
// key differs from the row before's: rows of one key often come in runs.
template <class V>
class RunEntry {
public:
    explicit RunEntry(QHash<QString, V>& per) : m_per(per) {}
    V& of(sqlite3_stmt* s, int col)
    {
        const char* key = reinterpret_cast<const char*>(sqlite3_column_text(s, col));
        const size_t n = size_t(sqlite3_column_bytes(s, col));
        if (!m_kept || m_run.size() != n || std::memcmp(m_run.data(), key, n) != 0) {
            m_run.assign(key ? key : "", n);
            m_kept = &m_per[QString::fromUtf8(m_run.data(), qsizetype(m_run.size()))]; // earlier entries may move
        }
        return *m_kept;
    }

private:
    QHash<QString, V>& m_per;
    std::string m_run;
    V* m_kept = nullptr;
};

// ---- 1117, 1118, 1121, 1184: collections and employee receivables

// The money lines of the collections' kinds in a period.
Where collectionPeriod(sqlite3* h, const QString& company, const QString& from, const QString& to)
{
    Where where;
    where.add(moneyBranches(h, QStringLiteral("L.AccountID")));
    where.add(QStringLiteral("substr(L.Date, 1, 10) BETWEEN ? AND ?"), from, to);
    where.add(companyCond(QStringLiteral("L.CompanyID"), company));
    return where;
}

// The money lines of collections in a period: bill, partner, handler and amount.
Sql collectionLines(sqlite3* h, const QString& company, const QString& from, const QString& to, bool inSet)
{
    Where where = collectionPeriod(h, company, from, to);
    where.add(QStringLiteral("L.BillType IN (%1) AND %2 AND COALESCE(G.ClientID, K.ClientID, '') <> ''")
                  .arg(QLatin1String(kCollectionTypes), postedLine(inSet)));
    return Sql(QStringLiteral("SELECT L.SumTo AS SumTo, COALESCE(G.ClientID, K.ClientID, '') AS ClientID, IFNULL(L.PersonID, '') AS PersonID "
                              "FROM AAAAAAN L %1 WHERE ")
                   .arg(QLatin1String(kLineMasters)))
           + where;
}

// The bills of the period with a partner, for the collections per employee, which need to know of
// a line's bill only that: read from the posted bills' and the partners' indexes, where each line
// sought its bill's row, in both families, for the partner. Marks: 1 posted, 2 with a partner
// (+Date keeps the date indexes out: the partners' index holds the day). The till bills are
// not read: their lines seek theirs, as does a line of a bill dated outside the period.
md::BillSet partnerBills(sqlite3* h, const QString& from, const QString& to)
{
    return md::BillSet(h,
                       QStringLiteral("SELECT BillID, 1 FROM AAAAABG WHERE Date >= ?1 AND Date < ?2 AND Draft = 2 AND StageID IS NULL "
                                      "UNION ALL SELECT BillID, 2 FROM AAAAABG WHERE ClientID > '' AND +Date >= ?1 AND +Date < ?2"),
                       postedBillsBinds(from, to));
}

// The collection lines of a period with their handler and amount, while a partnerBills() lives.
Sql employeeCollectionLines(sqlite3* h, const QString& company, const QString& from, const QString& to)
{
    static const QString sought = lineBill("PB.Draft = 2 AND PB.StageID IS NULL AND IFNULL(PB.ClientID, '') <> ''",
                                           "PB.Draft = 3 AND PB.StageID IS NULL AND IFNULL(PB.ClientID, '') <> ''");
    Where where = collectionPeriod(h, company, from, to);
    where.add(QStringLiteral("L.BillType IN (%1) AND CASE ycb_bill_in(L.BillID) WHEN 3 THEN 1 WHEN 0 THEN %2 ELSE 0 END")
                  .arg(QLatin1String(kCollectionTypes), sought));
    return Sql(QStringLiteral("SELECT L.SumTo AS SumTo, IFNULL(L.PersonID, '') AS PersonID FROM AAAAAAN L WHERE ")) + where;
}

// The receivable lines of partners in a period, with the employee who handled the bill.
Sql receivableLines(sqlite3* h, const QString& company, const QString& from, const QString& to, bool inSet)
{
    Where where;
    where.add(prefixCond(QStringLiteral("L.AccountID"), account(h, "ACCOUNT_SHOULD_RECEIVE_ID", "0000100005")));
    where.add(QStringLiteral("substr(L.Date, 1, 10) BETWEEN ? AND ?"), from, to);
    where.add(companyCond(QStringLiteral("L.CompanyID"), company));
    where.add(QStringLiteral("IFNULL(L.ClientID, '') <> '' AND %1").arg(postedLine(inSet)));
    return Sql(QStringLiteral("SELECT L.SumTo AS SumTo, L.ClientID AS ClientID, IFNULL(L.PersonID, '') AS PersonID FROM AAAAAAN L WHERE "))
           + where;
}

// 1117 'E': the lines summed per employee here as they are read, each employee's in the lines'
// order; grouped in SQL, the period's lines went through the sorter. The employees' rows then
// take their sums in IndexID order, as the join did (a line counts for every row of its ID).
void employeeCollectionTotals(Call& c, const QString& from, const QString& to)
{
    sqlite3* h = c.handle();
    const Sql lines = employeeCollectionLines(h, c.text(1), from, to);
    const md::BillSet posted = partnerBills(h, from, to);
    const auto failed = [&](const store::Stmt& q) {
        logLine(QStringLiteral("%1: collection totals failed: %2").arg(c.session().peer(), q.error()));
        refuse(c, md::kQueryProvider, -1);
    };
    struct Sum {
        double v = 0;
        bool any = false; // SUM of nulls alone is null
    };
    QHash<QString, Sum> per;
    {
        store::Stmt q(h, lines.text());
        q.bindAll(lines.values());
        RunEntry<Sum> entry(per);
        while (q.step()) {
            Sum& s = entry.of(q.handle(), 1);
            if (!q.isNull(0)) {
                s.v += q.real(0);
                s.any = true;
            }
        }
        if (!q.done())
            return failed(q);
    }
    QList<QVariantList> rows;
    store::Stmt e(h, QStringLiteral("SELECT IndexID, SelfID FROM AAAAADG ORDER BY IndexID"));
    while (e.step()) {
        const auto it = per.constFind(e.text(1));
        if (it != per.constEnd())
            rows.append({e.integer(0), it->any ? QVariant(it->v) : QVariant()});
    }
    if (!e.done())
        return failed(e);
    prepareTyped(c, md::kQueryProvider, {{QStringLiteral("IndexID"), T::Integer, 0}, {QStringLiteral("SumTo"), T::Float, 0}}, std::move(rows));
    c.setResult(0);
}

bool periodArgs(Call& c, int fromArg, QString* from, QString* to)
{
    *from = c.text(fromArg).trimmed();
    *to = c.text(fromArg + 1).trimmed();
    return isDay(*from) && isDay(*to) && *from <= *to;
}

// (1117) user, company, root, date from, date to, kind 'B' (per partner) or 'E' (per employee),
// var result: IndexID and SumTo of every record that collected money.
void collectionTotals(Call& c)
{
    md::requireArgs(c, 7, "SrvCollectionTotals");
    md::requireDb(c);
    c.requireOwnUser(0);
    md::requireClientRight(c, kRightCollections, 1);
    QString from, to;
    const QString kind = c.text(5).trimmed().toUpper();
    if (!periodArgs(c, 3, &from, &to) || (kind != QLatin1String("B") && kind != QLatin1String("E")))
        return refuse(c, md::kQueryProvider, -1);
    if (kind == QLatin1String("E"))
        return employeeCollectionTotals(c, from, to);
    const Sql lines = collectionLines(c.handle(), c.text(1), from, to, true);
    const md::BillSet posted = postedBills(c.handle(), from, to);
    const QString sql = QStringLiteral("SELECT R.IndexID AS IndexID, SUM(X.SumTo) AS SumTo FROM (%1) X JOIN AAAAABY R ON R.SelfID = X.ClientID "
                                       "GROUP BY R.IndexID ORDER BY R.IndexID")
                            .arg(lines.text());
    c.setResult(prepareSql(c, md::kQueryProvider, sql, lines.values(), "collection totals") ? 0 : -1);
}

// (1118) user, company, root, date from, date to, var result: IndexID and SumTo per employee of
// the partners' receivables booked by the bills the employee handled.
void employeeReceivableTotals(Call& c)
{
    md::requireArgs(c, 6, "SrvEmployeeReceivableTotals");
    md::requireDb(c);
    c.requireOwnUser(0);
    md::requireClientRight(c, kRightCollections, 1);
    QString from, to;
    if (!periodArgs(c, 3, &from, &to))
        return refuse(c, md::kQueryProvider, -1);
    const Sql lines = receivableLines(c.handle(), c.text(1), from, to, true);
    const md::BillSet posted = postedBills(c.handle(), from, to);
    const QString sql = QStringLiteral("SELECT E.IndexID AS IndexID, SUM(X.SumTo) AS SumTo FROM (%1) X JOIN AAAAADG E ON E.SelfID = X.PersonID "
                                       "GROUP BY E.IndexID ORDER BY E.IndexID")
                            .arg(lines.text());
    c.setResult(prepareSql(c, md::kQueryProvider, sql, lines.values(), "employee receivables") ? 0 : -1);
}

// The partner rows of one employee: `lines` grouped by partner, amounts as `valueField`.
void employeePartners(Call& c, const char* method, bool receivables)
{
    md::requireArgs(c, 6, method);
    md::requireDb(c);
    c.requireOwnUser(0);
    md::requireClientRight(c, kRightCollections, 1);
    QString from, to;
    const QString employee = c.text(2).trimmed();
    if (employee.isEmpty() || !periodArgs(c, 3, &from, &to))
        return refuse(c, md::kQueryProvider, -1);
    // One employee's lines: each one's bill sought.
    const Sql lines = receivables ? receivableLines(c.handle(), c.text(1), from, to, false) : collectionLines(c.handle(), c.text(1), from, to, false);
    const QString value = receivables ? QStringLiteral("IFNULL(NULLIF(P.Telephone, ''), IFNULL(P.MovePhone, '')) AS Address, "
                                                       "SUM(X.SumTo) AS SumTo")
                                      : QStringLiteral("printf('%.2f', SUM(X.SumTo)) AS s");
    const QString sql = QStringLiteral("SELECT P.SelfID AS SelfID, P.CodeName AS CodeName, P.LongName AS LongName, %1 FROM (%2) X "
                                       "JOIN AAAAABY P ON P.SelfID = X.ClientID WHERE X.PersonID = ? GROUP BY P.SelfID ORDER BY P.SelfID")
                            .arg(value, lines.text());
    const qint64 n = prepareSqlRows(c, md::kQueryProvider, sql, lines.values() + QVariantList{employee}, method);
    // An employee without receivables is told so rather than shown an empty list.
    c.setResult(n < 0 ? -1 : n == 0 && receivables ? -2 : 0);
}

// (1121) user, company, employee, date from, date to, var result: SelfID, CodeName, LongName,
// Address (the partner's phone) and SumTo; -2 when the employee carries none.
void employeeReceivableDetail(Call& c) { employeePartners(c, "SrvEmployeeReceivableDetail", true); }

// (1184) user, company, employee, date from, date to, var result: SelfID, CodeName, LongName and
// s (the amount as text) of every partner the employee collected from.
void employeeCollectionDetail(Call& c) { employeePartners(c, "SrvEmployeeCollectionDetail", false); }

// ---- 1180: cash and bank daily report

// The login company of an operator, as the client finds it: the employee's company, else the
// head office.
QString loginCompany(sqlite3* h, const QString& user)
{
    const QString own = store::scalar(h, QStringLiteral("SELECT D.SelfID FROM AAAAACD D JOIN AAAAADG E ON E.CompanyID = D.SelfID "
                                                        "WHERE E.SelfID = ?"),
                                      {user})
                            .toString();
    if (!own.isEmpty())
        return own;
    return store::scalar(h, QStringLiteral("SELECT SelfID FROM AAAAACD WHERE IsHeadQuarter = 1 ORDER BY SelfID LIMIT 1")).toString();
}

struct CashRow {
    QString id, parent, code, name;
    qint64 children = 0;
    double ini = 0, debitBegin = 0, lendBegin = 0, debitEnd = 0, lendEnd = 0, receive = 0, payable = 0;
};

void cashRead(Call& c)
{
    sqlite3* h = c.handle();
    const QString company = c.text(1).trimmed();
    const QString root = c.text(3).trimmed();
    QString from, to;
    const QString red = c.text(8).trimmed().toUpper();
    if (root.isEmpty() || !periodArgs(c, 6, &from, &to) || (!red.isEmpty() && red != QLatin1String("F") && red != QLatin1String("T")))
        return refuse(c, md::kQueryProvider, -1);
    const bool allCompanies = company.isEmpty() || company == md::kRoot;
    Where accounts;
    accounts.add(QStringLiteral("IFNULL(A.deleted, 0) = 0"));
    accounts.add(moneyCond(h, QStringLiteral("A.SelfID")));
    accounts.add(prefixCond(QStringLiteral("A.SelfID"), root));
    accounts.add(QStringLiteral("A.SelfID <> ?"), root);
    std::vector<CashRow> rows;
    QHash<QString, int> at;
    {
        store::Stmt q(h, QStringLiteral("SELECT A.SelfID, A.ParentID, A.CodeName, A.LongName, IFNULL(A.SumTo00, 0), "
                                        "(SELECT COUNT(*) FROM AAAAAAC K WHERE K.ParentID = A.SelfID AND IFNULL(K.deleted, 0) = 0) "
                                        "FROM AAAAAAC A WHERE %1 ORDER BY A.SelfID")
                             .arg(accounts.text()));
        q.bindAll(accounts.values());
        while (q.step()) {
            CashRow r;
            r.id = q.text(0);
            r.parent = q.text(1);
            r.code = q.text(2);
            r.name = q.text(3);
            r.ini = allCompanies ? q.real(4) : 0;
            r.children = q.integer(5);
            at.insert(r.id, int(rows.size()));
            rows.push_back(r);
        }
        if (!q.done())
            return refuse(c, md::kQueryProvider, -1);
    }
    // Each account's own figures first; a class then carries its branch.
    const auto own = [&](const QString& id) -> CashRow* {
        const auto it = at.constFind(id);
        return it == at.constEnd() ? nullptr : &rows[size_t(*it)];
    };
    if (!allCompanies) {
        store::Stmt q(h, QStringLiteral("SELECT AccountID, SUM(IFNULL(SumTo00, 0)) FROM AAAAAAA WHERE CompanyID = ? GROUP BY AccountID"));
        q.bind(1, company);
        while (q.step())
            if (CashRow* r = own(q.text(0)))
                r->ini = q.real(1);
    }
    {
        const md::BillSet posted = postedBills(h, QString(), to);
        Where lines;
        lines.add(moneyBranches(h, QStringLiteral("L.AccountID")));
        lines.add(postedLine(true));
        lines.add(QStringLiteral("substr(L.Date, 1, 10) <= ?"), to);
        lines.add(companyCond(QStringLiteral("L.CompanyID"), company));
        if (red == QLatin1String("F"))
            lines.add(QStringLiteral("IFNULL(L.OldAbolish, 'F') <> 'T'"));
        else if (red == QLatin1String("T"))
            lines.add(QStringLiteral("IFNULL(L.OldAbolish, 'F') = 'T'"));
        lines.add(QStringLiteral("L.SumTo <> 0"));
        // Summed here: each line's side is worked out once.
        const Sql sql = Sql(QStringLiteral("SELECT L.AccountID, substr(L.Date, 1, 10) < ?, %1, L.SumTo FROM AAAAAAN L WHERE ").arg(receiptSide()),
                            from)
                        + lines;
        store::Stmt q(h, sql.text());
        q.bindAll(sql.values());
        QString lastId;
        CashRow* last = nullptr;
        while (q.step()) {
            const QString id = q.text(0);
            if (!last || id != lastId) {
                lastId = id;
                last = own(id);
            }
            if (!last)
                continue;
            const bool before = q.integer(1) != 0, receipt = q.integer(2) != 0;
            const double v = q.real(3);
            double& end = receipt ? last->debitEnd : last->lendEnd;
            end += receipt ? v : -v;
            if (before)
                (receipt ? last->debitBegin : last->lendBegin) += receipt ? v : -v;
        }
        if (!q.done()) {
            logLine(QStringLiteral("%1: cash report lines failed: %2").arg(c.session().peer(), q.error()));
            return refuse(c, md::kQueryProvider, -1);
        }
    }
    {
        Where adjusted;
        adjusted.add(QStringLiteral("DateFrom = ? AND DateTo = ?"), from, to).add(companyCond(QStringLiteral("CompanyID"), company));
        store::Stmt q(h, QStringLiteral("SELECT AccountID, SUM(ReceiveSumTo), SUM(PayableSumTo) FROM SRV_CashAdjust WHERE %1 GROUP BY AccountID")
                             .arg(adjusted.text()));
        q.bindAll(adjusted.values());
        while (q.step())
            if (CashRow* r = own(q.text(0))) {
                r->receive = q.real(1);
                r->payable = q.real(2);
            }
    }
    // Class rows: their own figures and those of every account below them.
    std::vector<CashRow> base = rows;
    for (CashRow& r : rows) {
        if (r.children == 0)
            continue;
        for (const CashRow& b : base) {
            if (b.id == r.id || !b.id.startsWith(r.id))
                continue;
            r.ini += b.ini;
            r.debitBegin += b.debitBegin;
            r.lendBegin += b.lendBegin;
            r.debitEnd += b.debitEnd;
            r.lendEnd += b.lendEnd;
            r.receive += b.receive;
            r.payable += b.payable;
        }
    }
    QList<QVariantList> out;
    for (const CashRow& r : rows)
        out.append({r.id, r.parent, r.children, r.code, r.name, r.ini, r.debitBegin, r.lendBegin, r.debitEnd, r.lendEnd, r.receive,
                    r.payable});
    prepareTyped(c, md::kQueryProvider,
                 {{QStringLiteral("SelfID"), T::Text, 25},
                  {QStringLiteral("ParentID"), T::Text, 25},
                  {QStringLiteral("NodeSum"), T::Integer, 0},
                  {QStringLiteral("CodeName"), T::Text, 50},
                  {QStringLiteral("LongName"), T::Text, 250},
                  {QStringLiteral("INISumTo"), T::Float, 0},
                  {QStringLiteral("DEBITBEGIN"), T::Float, 0},
                  {QStringLiteral("LENDBEGIN"), T::Float, 0},
                  {QStringLiteral("DEBITEND"), T::Float, 0},
                  {QStringLiteral("LENDEND"), T::Float, 0},
                  {QStringLiteral("ReceiveSumTo"), T::Float, 0},
                  {QStringLiteral("PayableSumTo"), T::Float, 0}},
                 std::move(out));
    c.setResult(qint64(rows.size()));
}

// Stores the two adjustments of a money account that has no accounts below it, for one company
// and period; both 0 removes them.
void cashWrite(Call& c)
{
    sqlite3* h = c.handle();
    const QString company = c.text(1).trimmed();
    const QString id = c.text(3).trimmed();
    QString from, to;
    if (!periodArgs(c, 6, &from, &to))
        return c.setResult(-1);
    // The adjustments belong to one company: all companies together cannot hold them, and an
    // operator other than the administrator keeps only his own company's.
    if (company.isEmpty() || store::scalar(h, QStringLiteral("SELECT COUNT(*) FROM AAAAACD WHERE SelfID = ?"), {company}).toLongLong() == 0)
        return c.setResult(-1);
    if (!c.isAdmin() && company != loginCompany(h, c.userId()))
        throw MethodError(QStringLiteral("the operator %1 may not change the figures of company %2").arg(c.userId(), company).toStdString());
    for (int i : {4, 5}) {
        bool ok = false;
        const double v = c.arg(i).toDouble(&ok);
        if (!ok || !std::isfinite(v) || std::abs(v) > kAdjustLimit)
            return c.setResult(-1);
    }
    const Sql money = moneyCond(h, QStringLiteral("A.SelfID"));
    const qint64 leaf = store::scalar(h, QStringLiteral("SELECT COUNT(*) FROM AAAAAAC A WHERE IFNULL(A.deleted, 0) = 0 AND %1 AND A.SelfID = ? "
                                                        "AND NOT EXISTS (SELECT 1 FROM AAAAAAC K WHERE K.ParentID = A.SelfID AND IFNULL(K.deleted, 0) = 0)")
                                            .arg(money.text()),
                                        money.values() + QVariantList{id})
                            .toLongLong();
    if (leaf == 0)
        return c.setResult(-1);
    const int dec = bills::Decimals::read(h).sum;
    const double receive = bills::roundTo(c.real(4), dec), payable = bills::roundTo(c.real(5), dec);
    const bool ok = receive == 0 && payable == 0
                        ? md::runQuiet(h, QStringLiteral("DELETE FROM SRV_CashAdjust WHERE AccountID = ? AND CompanyID = ? AND DateFrom = ? AND DateTo = ?"),
                                       {id, company, from, to})
                        : md::runQuiet(h, QStringLiteral("INSERT INTO SRV_CashAdjust(AccountID, CompanyID, DateFrom, DateTo, ReceiveSumTo, PayableSumTo) "
                                                         "VALUES(?, ?, ?, ?, ?, ?) ON CONFLICT(AccountID, CompanyID, DateFrom, DateTo) DO UPDATE SET "
                                                         "ReceiveSumTo = excluded.ReceiveSumTo, PayableSumTo = excluded.PayableSumTo"),
                                       {id, company, from, to, receive, payable});
    c.setResult(ok ? 0 : -1);
}

// (1180) user, company, 'R' or 'W', account, receivable adjustment, payable adjustment, date
// from, date to, red mode ('' all, 'F' without red bills, 'T' only them), var result.
void cashDailyReport(Call& c)
{
    md::requireArgs(c, 10, "SrvCashDailyReport");
    md::requireDb(c);
    c.requireOwnUser(0);
    md::requireClientRight(c, kRightCashReport, 1);
    const QString op = c.text(2).trimmed().toUpper();
    if (op == QLatin1String("R"))
        return cashRead(c);
    if (op == QLatin1String("W"))
        return cashWrite(c);
    refuse(c, md::kQueryProvider, -1);
}

// ---- 30035: receipt and payment journal

// (30035) user, company, kind 'S' or 'F', date from, date to, partner, employee, warehouse,
// department, red mode ('All' or 'nored'), var result. A caller that passes two more values
// before the result (the first rows wanted, 0 for all; var the rows of the whole list) gets the
// first rows alone with the count of the whole list, and pulls the whole list later when it
// needs it.
void moneyJournal(Call& c)
{
    md::requireArgs(c, 11, "SrvMoneyJournal");
    const bool parted = c.count() >= 13;
    const qint64 first = parted ? c.integer(10) : 0;
    if (first < 0)
        throw MethodError("malformed arguments: the first rows must not be negative");
    md::requireDb(c);
    c.requireOwnUser(0);
    const QString kind = c.text(2).trimmed().toUpper();
    if (kind != QLatin1String("S") && kind != QLatin1String("F"))
        return refuse(c, md::kQueryProvider, -1);
    const bool receipts = kind == QLatin1String("S");
    md::requireClientRight(c, receipts ? kRightReceiptJournal : kRightPaymentJournal, 1);
    QString from, to;
    const QString red = c.text(9).trimmed().toLower();
    if (!periodArgs(c, 3, &from, &to) || (red != QLatin1String("all") && red != QLatin1String("nored")))
        return refuse(c, md::kQueryProvider, -1);
    sqlite3* h = c.handle();
    // The period's posted bills are read for the receipts of every partner, employee, warehouse
    // and department: the lines tested are then most of the period's money lines.
    bool narrowed = false;
    for (int arg = 5; arg <= 8; ++arg)
        narrowed = narrowed || (!c.text(arg).trimmed().isEmpty() && c.text(arg).trimmed() != md::kRoot);
    std::optional<md::BillSet> posted;
    if (receipts && !narrowed)
        posted.emplace(h, postedBillsSql(), postedBillsBinds(from, to));
    // Else each line's bill is asked once whether it is posted, as the lines are read: a subquery
    // per line sought the bill again for each of its lines, most of the read for the payments.
    std::optional<BillAnswers> postedBill;
    if (!posted)
        postedBill.emplace(h, QStringLiteral("SELECT 1 FROM AAAAABG WHERE BillID = ?1 AND Draft = 2 AND StageID IS NULL "
                                             "UNION ALL SELECT 1 FROM AAAAABK WHERE BillID = ?1 AND Draft = 3 AND StageID IS NULL"));
    const auto postedAt = [&postedBill](sqlite3_stmt* s) { return !postedBill || postedBill->of(s, 1); };
    Where where;
    where.add(moneyBranches(h, QStringLiteral("L.AccountID")));
    where.add(QStringLiteral("substr(L.Date, 1, 10) BETWEEN ? AND ? AND L.SumTo <> 0"), from, to);
    where.add((receipts ? QString() : QStringLiteral("NOT ")) + receiptSide());
    if (posted)
        where.add(postedLine(true));
    where.add(companyCond(QStringLiteral("L.CompanyID"), c.text(1)));
    // Partner and warehouse are the bill's: each line's bill is looked up by its key for them.
    for (const auto& [arg, column] : {std::pair<int, const char*>{5, "ClientID"}, std::pair<int, const char*>{7, "StockID"}}) {
        const QString id = c.text(arg).trimmed();
        if (id.isEmpty() || id == md::kRoot)
            continue;
        const Sql under = prefixCond(QStringLiteral("IFNULL(PB.%1, '')").arg(QLatin1String(column)), id);
        Sql billOf(QStringLiteral("(EXISTS (SELECT 1 FROM AAAAABG PB WHERE PB.BillID = L.BillID AND "));
        billOf += under;
        billOf += QStringLiteral(") OR EXISTS (SELECT 1 FROM AAAAABK PB WHERE PB.BillID = L.BillID AND ");
        billOf += under;
        billOf += QStringLiteral("))");
        where.add(billOf);
    }
    for (const auto& [arg, column] : {std::pair<int, const char*>{6, "IFNULL(L.PersonID, '')"}, std::pair<int, const char*>{8, "IFNULL(L.BranchID, '')"}}) {
        const QString id = c.text(arg).trimmed();
        if (!id.isEmpty() && id != md::kRoot)
            where.add(prefixCond(QLatin1String(column), id));
    }
    if (red == QLatin1String("nored"))
        where.add(QStringLiteral("IFNULL(L.OldAbolish, 'F') <> 'T'"));
    // The names are read once each and kept as the packet's cells, and each bill's header is read
    // once for its lines, where joins looked every one of them up again for every line.
    const auto names = [&](const QString& table, const QString& key, const QString& value) {
        QHash<QString, QByteArray> out;
        store::Stmt q(h, QStringLiteral("SELECT %1, %2 FROM %3").arg(key, value, table));
        while (q.step())
            out.insert(q.text(0), store::PacketRows::encodeTexts({q.text(1)}));
        return out;
    };
    const QHash<QString, QByteArray> typeNames = names(QStringLiteral("AAAAABQ"), QStringLiteral("CAST(BillType AS TEXT)"), QStringLiteral("LongName"));
    const QHash<QString, QByteArray> accountCells = names(QStringLiteral("AAAAAAC"), QStringLiteral("SelfID"),
                                                          QStringLiteral("CodeName"));
    const QHash<QString, QByteArray> accountNames = names(QStringLiteral("AAAAAAC"), QStringLiteral("SelfID"), QStringLiteral("LongName"));
    const QHash<QString, QByteArray> partners = names(QStringLiteral("AAAAABY"), QStringLiteral("SelfID"), QStringLiteral("LongName"));
    const QHash<QString, QByteArray> stocks = names(QStringLiteral("AAAAAEO"), QStringLiteral("SelfID"), QStringLiteral("LongName"));
    const QHash<QString, QByteArray> people = names(QStringLiteral("AAAAADG"), QStringLiteral("SelfID"), QStringLiteral("LongName"));
    const QHash<QString, QByteArray> branches = names(QStringLiteral("AAAAABS"), QStringLiteral("SelfID"), QStringLiteral("LongName"));
    const QByteArray empty = store::PacketRows::encodeTexts({QString()});
    const auto cell = [&](const QHash<QString, QByteArray>& map, const QString& key) {
        const auto it = map.constFind(key);
        return it == map.constEnd() ? empty : *it;
    };
    const QList<wire::Field> fields{{QStringLiteral("Number"), T::Text, 50},      {QStringLiteral("Date"), T::Text, 10},
                                    {QStringLiteral("BillTypeName"), T::Text, 50}, {QStringLiteral("ClientName"), T::Text, 250},
                                    {QStringLiteral("StockName"), T::Text, 250},   {QStringLiteral("PersonName"), T::Text, 250},
                                    {QStringLiteral("BranchName"), T::Text, 250},  {QStringLiteral("CodeName"), T::Text, 50},
                                    {QStringLiteral("LongName"), T::Text, 250},    {QStringLiteral("SumTo"), T::Float, 0},
                                    {QStringLiteral("SelfID"), T::Text, 25},       {QStringLiteral("BillID"), T::Integer, 0},
                                    {QStringLiteral("BillType"), T::Integer, 0},   {QStringLiteral("OldAbolish"), T::Text, 1}};
    store::PacketRows rows(fields);
    store::Stmt head(h, QStringLiteral("SELECT Number, IFNULL(ClientID, ''), IFNULL(StockID, '') FROM AAAAABG WHERE BillID = ?1 "
                                       "UNION ALL SELECT Number, IFNULL(ClientID, ''), IFNULL(StockID, '') FROM AAAAABK WHERE BillID = ?1"));
    qint64 lastBill = -1;
    QByteArray number = empty, client = empty, stock = empty;
    const QString columns = QStringLiteral("SELECT substr(L.Date, 1, 10), L.BillID, L.BillType, L.AccountID, L.SumTo, "
                                           "IFNULL(L.OldAbolish, 'F'), IFNULL(L.PersonID, ''), IFNULL(L.BranchID, '') FROM AAAAAAN L ");
    const auto writeRow = [&](store::Stmt& q) {
        const qint64 bill = q.integer(1);
        if (bill != lastBill) {
            lastBill = bill;
            number = client = stock = empty;
            head.reset();
            head.bind(1, bill);
            if (head.step()) {
                number = store::PacketRows::encodeTexts({head.text(0)});
                client = cell(partners, head.text(1));
                stock = cell(stocks, head.text(2));
            }
        }
        const QString account = q.text(3);
        rows.row();
        rows.cells(number);
        rows.column(q, 0);
        rows.cells(cell(typeNames, q.text(2)));
        rows.cells(client);
        rows.cells(stock);
        rows.cells(cell(people, q.text(6)));
        rows.cells(cell(branches, q.text(7)));
        rows.cells(cell(accountCells, account));
        rows.cells(cell(accountNames, account));
        rows.real(receipts ? q.real(4) : -q.real(4));
        rows.column(q, 3);
        rows.integer(bill);
        rows.integer(q.integer(2));
        rows.column(q, 5);
    };
    const auto failed = [&](const store::Stmt& q) {
        logLine(QStringLiteral("%1: money journal failed: %2").arg(c.session().peer(), q.error()));
        refuse(c, md::kQueryProvider, -1);
    };
    qint64 listed = 0;
    if (first > 0) {
        // The first rows alone: the lines' keys are read and sorted here, which costs a fraction
        // of sorting the whole rows, and only the first rows are read whole, by their key.
        struct Key {
            std::string day;
            qint64 bill, index;
        };
        std::vector<Key> keys;
        store::Stmt k(h, QStringLiteral("SELECT substr(L.Date, 1, 10), L.BillID, L.IndexID FROM AAAAAAN L WHERE %1").arg(where.text()));
        k.bindAll(where.values());
        while (k.step()) {
            sqlite3_stmt* ks = k.handle();
            if (!postedAt(ks))
                continue;
            const char* day = reinterpret_cast<const char*>(sqlite3_column_text(ks, 0));
            keys.push_back({std::string(day ? day : "", size_t(sqlite3_column_bytes(ks, 0))), sqlite3_column_int64(ks, 1),
                            sqlite3_column_int64(ks, 2)});
        }
        if (!k.done())
            return failed(k);
        listed = qint64(keys.size());
        const auto before = [](const Key& x, const Key& y) {
            const int d = x.day.compare(y.day);
            return d != 0 ? d < 0 : x.bill != y.bill ? x.bill < y.bill : x.index < y.index;
        };
        const size_t n = size_t(qMin<qint64>(first, listed));
        std::partial_sort(keys.begin(), keys.begin() + qsizetype(n), keys.end(), before);
        store::Stmt q(h, columns + QStringLiteral("WHERE L.IndexID = ?"));
        for (size_t i = 0; i < n; ++i) {
            q.reset();
            q.bind(1, keys[i].index);
            if (q.step())
                writeRow(q);
            else if (!q.done())
                return failed(q);
        }
    } else {
        store::Stmt q(h, columns + QStringLiteral("WHERE %1 ORDER BY substr(L.Date, 1, 10), L.BillID, L.IndexID").arg(where.text()));
        q.bindAll(where.values());
        while (q.step())
            if (postedAt(q.handle()))
                writeRow(q);
        if (!q.done())
            return failed(q);
    }
    wire::Packet packet;
    packet.fields = fields;
    rows.finish(&packet);
    const qint64 whole = first > 0 ? listed : qint64(packet.encodedRows);
    c.prepare(md::kQueryProvider, std::move(packet));
    if (parted)
        c.set(11, whole);
    c.setResult(0);
}

// ---- 1316, 1146, 1317: cashiers' collections

// The bills of a cash-collection kind ('R' retail, 'S' sales, 'X' repair).
QString cashBillTypes(const QString& kind)
{
    if (kind == QLatin1String("R"))
        return QStringLiteral("117, 118");
    if (kind == QLatin1String("S"))
        return QStringLiteral("115, 116, 121, 171");
    if (kind == QLatin1String("X"))
        return QStringLiteral("251, 252, 253, 254, 255");
    return QString();
}

// The money each bill took on the four collection accounts (cash, bank, preferential, stored
// value), read once along the journal's account index; the report's statement reads it as
// ycb_bill_money(BillID, k) (0 for a bill without such lines) while this lives. Looking up
// every bill's lines four times costs the full set's year seconds. Kept by bill ID (they count up
// from 1), where a hash map of a year's bills cost as much to fill and to ask as the lines'
// reading.
class BillMoney {
public:
    static constexpr int kAccounts = 4;
    BillMoney(sqlite3* h, const QString (&accounts)[kAccounts]) : m_function(h, this, {{"ycb_bill_money", 2, moneyFunction}})
    {
        // Every ID starting with the account: the range keeps to the index, whatever follows.
        store::Stmt q(h, QStringLiteral("SELECT BillID, SumTo FROM AAAAAAN WHERE AccountID >= ? AND AccountID < ? || char(1114111)"));
        for (int k = 0; k < kAccounts; ++k) {
            q.reset();
            q.bindAll({accounts[k], accounts[k]});
            while (q.step())
                at(q.integer(0))[size_t(k)] += q.real(1);
            if (!q.done())
                throw MethodError(q.error().toStdString());
        }
        if (!m_function.ok())
            throw MethodError("the report's function cannot be registered");
    }
    BillMoney(const BillMoney&) = delete;
    BillMoney& operator=(const BillMoney&) = delete;

    // The bill's money per account, nothing (or zeros) when it moved none.
    const std::array<double, kAccounts>* of(qint64 bill) const
    {
        if (bill >= 0 && bill < qint64(m_byId.size()))
            return &m_byId[size_t(bill)];
        const auto it = m_others.find(bill);
        return it == m_others.end() ? nullptr : &it->second;
    }

private:
    using Sums = std::array<double, kAccounts>;
    static constexpr qint64 kDenseIds = qint64(1) << 28;

    Sums& at(qint64 bill)
    {
        if (bill < 0 || bill >= kDenseIds)
            return m_others[bill];
        if (bill >= qint64(m_byId.size()))
            m_byId.resize(size_t(bill) + 1 + m_byId.size() / 2, Sums{});
        return m_byId[size_t(bill)];
    }
    static void moneyFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
    {
        const Sums* sums = static_cast<BillMoney*>(sqlite3_user_data(ctx))->of(sqlite3_value_int64(argv[0]));
        const int k = sqlite3_value_int(argv[1]);
        sqlite3_result_double(ctx, sums && k >= 0 && k < kAccounts ? (*sums)[size_t(k)] : 0.0);
    }

    md::ScopedSqlFunctions m_function;
    std::vector<Sums> m_byId;
    std::unordered_map<qint64, Sums> m_others; // IDs beyond the dense range
};

// Adds a bill's money to `sums` as the statistics split it: collected (cash, bank and card), cash,
// bank, preferential and card, the card's only for a bill paid by card. Taken from `money` here
// rather than through its function four times a bill.
void addBillMoney(const BillMoney& money, qint64 bill, bool card, double* sums)
{
    if (const auto* m = money.of(bill)) {
        const double split[] = {(*m)[0], (*m)[1], (*m)[2], card ? -(*m)[3] : 0.0};
        sums[0] += split[0] + split[1] + split[3];
        for (int k = 0; k < 4; ++k)
            sums[1 + k] += split[k];
    }
}

QString cashAccount(sqlite3* h, int k)
{
    static const char* const roles[][2] = {{"ACCOUNT_CASH_MONEY_ID", "0000100003"},
                                           {"ACCOUNT_CASH_BANK_ID", "0000100004"},
                                           {"ACCOUNT_PREFERENTIAL_ID", "000040000300006"},
                                           {"ACCOUNT_PREPARE_RECEIVE_ID", "0000200007"}};
    return account(h, roles[k][0], roles[k][1]);
}

// The money columns of the bills `alias` (of a BillMoney alive while the statement runs).
QString moneyColumns(const QString& alias)
{
    return QStringLiteral("ycb_bill_money(%1.BillID, 0) AS CashSumTo, ycb_bill_money(%1.BillID, 1) AS DepositSumTo, "
                          "ycb_bill_money(%1.BillID, 2) AS PreferSumTo, "
                          "CASE WHEN %1.CardID > 0 THEN -ycb_bill_money(%1.BillID, 3) ELSE 0.0 END AS BankCarSumTo")
        .arg(alias);
}

// What cashBills() lists of each bill: the BillID, Date, BillTotal, Cashier and CardID the sums
// and the order read, or the whole row the bill list shows, with or without its money.
enum class CashColumns { Sums, Row, RowWithMoney };

// Per bill of the kind in the period: cash, bank, preferential and stored-value money (where
// `columns` asks for it); the cashier is the operator who made the bill, for a repair order the
// cashier of its cashier step (its maker until then), and a repair order's amount is what its
// payers were charged, its master holding no total. The bills of each kind come in date order
// from their kind's date index, the period's alone (the date range holds every day the day test
// passes); an order's row is sought by its key.
Sql cashBills(const QString& types, int settle, const QString& cashier, const QString& company, const QString& from, const QString& to,
              CashColumns columns)
{
    const bool repair = types == cashBillTypes(QStringLiteral("X"));
    const QString cashierOf =
        repair ? QStringLiteral("IFNULL((SELECT NULLIF(R.AccounterID, '') FROM AAAABYW R WHERE R.STBillID = M.BillID), IFNULL(M.AuditingMan, ''))")
               : QStringLiteral("IFNULL(M.AuditingMan, '')");
    const QString totalOf = repair ? QStringLiteral("IFNULL((SELECT IFNULL(R.CSumTo, 0) + IFNULL(R.BookSumTo, 0) + IFNULL(R.ISumTo, 0) + "
                                                    "IFNULL(R.WSumTo, 0) + IFNULL(R.PSumTo, 0) FROM AAAABYW R WHERE R.STBillID = M.BillID), M.SumTo)")
                                   : QStringLiteral("M.SumTo");
    Where where;
    where.add(QStringLiteral("M.BillType IN (%1) AND M.Date >= ? AND M.Date < ? || char(1114111)").arg(types), from, to);
    where.add(QStringLiteral("substr(M.Date, 1, 10) BETWEEN ? AND ?"), from, to);
    where.add(companyCond(QStringLiteral("M.CompanyID"), company));
    if (settle != 0)
        where.add(QStringLiteral("M.Settled = ?"), settle);
    if (!cashier.isEmpty())
        where.add(cashierOf + QStringLiteral(" = ?"), cashier);
    const bool row = columns == CashColumns::Row || columns == CashColumns::RowWithMoney;
    const bool money = columns == CashColumns::RowWithMoney;
    const QString listed = row ? QStringLiteral("M.BillID AS BillID, M.BillType AS BillType, M.Number AS Number, substr(M.Date, 1, 10) AS Date, "
                                                "IFNULL(M.DateTimes, M.Date) AS DateTimes, %1 AS BillTotal, %2 AS Cashier, "
                                                "IFNULL(M.PersonID, '') AS PersonID, IFNULL(M.ClientID, '') AS ClientID, IFNULL(M.StockID, '') AS StockID, "
                                                "IFNULL(M.summary, '') AS Summary, M.Settled AS Draft, M.CardID AS CardID")
                                     .arg(totalOf, cashierOf)
                               : QStringLiteral("M.BillID AS BillID, substr(M.Date, 1, 10) AS Date, %1 AS BillTotal, %2 AS Cashier, M.CardID AS CardID")
                                     .arg(totalOf, cashierOf);
    return Sql(QStringLiteral("SELECT %1%2 FROM %3 M WHERE ")
                   .arg(listed, money ? QStringLiteral(", ") + moneyColumns(QStringLiteral("M")) : QString(),
                        QLatin1String(row ? kPostedMasters : kPostedMasterSums)))
           + where;
}

const QStringList& cashValueCaptions()
{
    static const QStringList captions{QStringLiteral("收款次数"), QStringLiteral("单据金额"), QStringLiteral("收款合计"),
                                      QStringLiteral("收款账户|现金"), QStringLiteral("收款账户|银行存款"),
                                      QStringLiteral("收款账户|优惠金额"), QStringLiteral("收款账户|卡消费额")};
    return captions;
}

// The cashier a query may ask for: anyone (or everyone) with right 456, else only oneself.
QString allowedCashier(Call& c, const QString& asked)
{
    if (md::holdsRight(c, kRightAllCashiers, 1))
        return asked;
    return c.userId();
}

// Rows per cashier: SelfID, CodeName, LongName and the value columns named by their captions.
void cashierRows(Call& c, const QString& types, int settle, const QString& cashier, const QString& from, const QString& to, int dataFilter)
{
    sqlite3* h = c.handle();
    const BillMoney money(h, {cashAccount(h, 0), cashAccount(h, 1), cashAccount(h, 2), cashAccount(h, 3)});
    const Sql bills = cashBills(types, settle, cashier, c.text(1), from, to, CashColumns::Sums);
    struct Sums {
        qint64 count = 0;
        double v[6] = {0, 0, 0, 0, 0, 0};
    };
    QHash<QString, Sums> per;
    {
        // Added up here in the bills' order, a cashier's run at a time: grouped in SQL, the period's
        // bills were sorted by cashier and each asked for its money four times.
        store::Stmt q(h, QStringLiteral("SELECT Cashier, BillID, BillTotal, CardID > 0 FROM (%1)").arg(bills.text()));
        q.bindAll(bills.values());
        RunEntry<Sums> entry(per);
        while (q.step()) {
            Sums* kept = &entry.of(q.handle(), 0);
            ++kept->count;
            kept->v[0] += q.real(2);
            addBillMoney(money, q.integer(1), q.integer(3) != 0, kept->v + 1);
        }
        if (!q.done()) {
            logLine(QStringLiteral("%1: cash collections failed: %2").arg(c.session().peer(), q.error()));
            return refuse(c, md::kQueryProvider, -1);
        }
    }
    QList<wire::Field> fields{{QStringLiteral("SelfID"), T::Text, 25}, {QStringLiteral("CodeName"), T::Text, 50},
                              {QStringLiteral("LongName"), T::Text, 250}};
    for (const QString& caption : cashValueCaptions())
        fields.append({caption, T::Float, 0});
    QList<QVariantList> rows;
    QVariantList eb;
    QString cond = QStringLiteral("(IFNULL(E.NodeSum, 0) = 0 OR E.SelfID = '00000') AND IFNULL(E.deleted, 0) = 0");
    if (!cashier.isEmpty()) {
        cond += QStringLiteral(" AND E.SelfID = ?");
        eb << cashier;
    }
    store::Stmt e(h, QStringLiteral("SELECT E.SelfID, E.CodeName, E.LongName FROM AAAAADG E WHERE %1 ORDER BY E.SelfID").arg(cond));
    e.bindAll(eb);
    while (e.step()) {
        const auto it = per.constFind(e.text(0));
        const bool has = it != per.constEnd() && it->count > 0;
        if ((dataFilter == 1 && !has) || (dataFilter == 2 && has))
            continue;
        QVariantList r{e.text(0), e.text(1), e.text(2)};
        r << double(has ? it->count : 0);
        for (int i = 0; i < 6; ++i)
            r << (has ? it->v[i] : 0.0);
        rows.append(r);
    }
    const qint64 n = rows.size();
    prepareTyped(c, md::kQueryProvider, fields, std::move(rows));
    c.setResult(n);
}

// (1316) user, company, kind letter, settle state (0, 3, -100), cashier, date from, date to,
// data filter (0 all, 1 with bills, 2 without), var result.
void cashCollectionStat(Call& c)
{
    md::requireArgs(c, 9, "SrvCashCollectionStat");
    md::requireDb(c);
    c.requireOwnUser(0);
    md::requireClientRight(c, kRightCollections, 1);
    const QString types = cashBillTypes(c.text(2).trimmed().toUpper());
    const qint64 settle = c.integer(3), filter = c.integer(7);
    const QString from = dayOf(c.text(5)), to = dayOf(c.text(6));
    if (types.isEmpty() || (settle != 0 && settle != 3 && settle != -100) || filter < 0 || filter > 2 || from.isEmpty() || to.isEmpty() ||
        from > to)
        return refuse(c, md::kQueryProvider, -1);
    cashierRows(c, types, int(settle), allowedCashier(c, c.text(4).trimmed()), from, to, int(filter));
}

// (1146) user, company, family 'S' (sales and receipts) or 'R' (retail), cashier, date from,
// date to, var result: as 1316.
void employeeCashStat(Call& c)
{
    md::requireArgs(c, 7, "SrvEmployeeCashStat");
    md::requireDb(c);
    c.requireOwnUser(0);
    md::requireClientRight(c, kRightCollections, 1);
    const QString family = c.text(2).trimmed().toUpper();
    const QString types = family == QLatin1String("S") || family == QLatin1String("R") ? cashBillTypes(family) : QString();
    const QString from = dayOf(c.text(4)), to = dayOf(c.text(5));
    if (types.isEmpty() || from.isEmpty() || to.isEmpty() || from > to)
        return refuse(c, md::kQueryProvider, -1);
    cashierRows(c, types, 0, allowedCashier(c, c.text(3).trimmed()), from, to, 0);
}

// (1317) user, company, kind letter, cashier (empty: all), date from, date to, [first rows], var
// result: the bills behind the statistics, with their money split as there. First rows above 0
// prepare those alone, with the whole list's rows and sums beside them. The bills are sorted
// before their six names are joined, the names then sought in the sorted order: a year's bills
// sorted with the names cost a third more.
void cashCollectionDetail(Call& c)
{
    md::requireArgs(c, 7, "SrvCashCollectionDetail");
    md::requireDb(c);
    c.requireOwnUser(0);
    md::requireClientRight(c, kRightCollections, 1);
    const QString types = cashBillTypes(c.text(2).trimmed().toUpper());
    const QString from = dayOf(c.text(4)), to = dayOf(c.text(5));
    const qint64 firstRows = c.count() >= 8 ? c.integer(6) : 0;
    if (types.isEmpty() || from.isEmpty() || to.isEmpty() || from > to || firstRows < 0)
        return refuse(c, md::kQueryProvider, -1);
    sqlite3* h = c.handle();
    const BillMoney money(h, {cashAccount(h, 0), cashAccount(h, 1), cashAccount(h, 2), cashAccount(h, 3)});
    const QString cashier = allowedCashier(c, c.text(3).trimmed());
    // The rows of `bills` in order with their names (the first rows' money read after the order
    // and the limit, for those rows alone).
    const auto listed = [&](const Sql& bills) {
        const QString ordered = firstRows > 0 ? QStringLiteral("SELECT B.*, %2 FROM (SELECT * FROM (%1) ORDER BY Date, BillID LIMIT ?) B")
                                                    .arg(bills.text(), moneyColumns(QStringLiteral("B")))
                                              : QStringLiteral("SELECT * FROM (%1) ORDER BY Date, BillID").arg(bills.text());
        return QStringLiteral("SELECT X.BillID, X.BillType, IFNULL(Q.LongName, '') AS BillTypeName, X.Date, X.DateTimes, X.Number, X.BillTotal, "
                              "X.CashSumTo + X.DepositSumTo + X.BankCarSumTo AS SumTo, X.CashSumTo, X.DepositSumTo, X.PreferSumTo, X.BankCarSumTo, "
                              "IFNULL(V.CardNo, '') AS CardNo, IFNULL(P.LongName, '') AS ClientName, IFNULL(S.LongName, X.Cashier) AS ShroffMan, "
                              "IFNULL(E.LongName, '') AS AuditingMan, IFNULL(W.LongName, '') AS Stock, X.Summary, X.Draft "
                              "FROM (%1) X LEFT JOIN AAAAABQ Q ON Q.BillType = X.BillType "
                              "LEFT JOIN AAAAABY P ON P.SelfID = X.ClientID LEFT JOIN AAAAADG S ON S.SelfID = X.Cashier "
                              "LEFT JOIN AAAAADG E ON E.SelfID = X.PersonID LEFT JOIN AAAAAEO W ON W.SelfID = X.StockID "
                              "LEFT JOIN AAAAACW V ON V.CardID = X.CardID AND X.CardID > 0 "
                              // The joins may take the rows in another order than the inner sort.
                              "ORDER BY X.Date, X.BillID")
            .arg(ordered);
    };
    if (firstRows == 0) {
        const Sql bills = cashBills(types, 0, cashier, c.text(1), from, to, CashColumns::RowWithMoney);
        return c.setResult(prepareSql(c, md::kQueryProvider, listed(bills), bills.values(), "cash collection detail") ? 0 : -1);
    }
    // A first part: one pass over the bills without their texts gives the whole list's count and
    // sums and each bill's place in the order (day, BillID); only the first rows are then read
    // whole, from the days up to the last of them, where every bill of the period was read whole
    // and sorted.
    const char* const summed[] = {"BillTotal", "SumTo", "CashSumTo", "DepositSumTo", "PreferSumTo", "BankCarSumTo"};
    double sums[std::size(summed)] = {};
    struct Key {
        std::string day;
        qint64 bill;
        bool operator<(const Key& o) const { return day != o.day ? day < o.day : bill < o.bill; }
    };
    std::vector<Key> keys;
    {
        const Sql whole = cashBills(types, 0, cashier, c.text(1), from, to, CashColumns::Sums);
        store::Stmt total(h, QStringLiteral("SELECT BillID, BillTotal, CardID > 0, Date FROM (%1)").arg(whole.text()));
        total.bindAll(whole.values());
        while (total.step()) {
            const char* day = reinterpret_cast<const char*>(sqlite3_column_text(total.handle(), 3));
            keys.push_back({std::string(day ? day : "", size_t(sqlite3_column_bytes(total.handle(), 3))), total.integer(0)});
            sums[0] += total.real(1);
            addBillMoney(money, total.integer(0), total.integer(2) != 0, sums + 1);
        }
        if (!total.done()) {
            logLine(QStringLiteral("%1: cash collection detail failed: %2").arg(c.session().peer(), total.error()));
            return refuse(c, md::kQueryProvider, -1);
        }
    }
    const qint64 count = qint64(keys.size());
    Sql bills;
    if (count > firstRows) {
        // The last of the first rows bounds the period and the order.
        const auto last = keys.begin() + (firstRows - 1);
        std::nth_element(keys.begin(), last, keys.end());
        const QString day = QString::fromStdString(last->day);
        bills = cashBills(types, 0, cashier, c.text(1), from, day, CashColumns::Row);
        bills += Sql(QStringLiteral(" AND (substr(M.Date, 1, 10) < ? OR M.BillID <= ?)"), day, last->bill);
    } else {
        bills = cashBills(types, 0, cashier, c.text(1), from, to, CashColumns::Row);
    }
    wire::Packet p;
    QString error;
    if (!store::queryEncodedPacket(h, listed(bills), bills.values() + QVariantList{firstRows}, &p, &error)) {
        logLine(QStringLiteral("%1: cash collection detail failed: %2").arg(c.session().peer(), error));
        return refuse(c, md::kQueryProvider, -1);
    }
    if (p.encodedRows >= firstRows) {
        p.wholeRows = count;
        p.wholeSums = QVariantList(p.fields.size());
        for (int i = 0; i < int(std::size(summed)); ++i)
            if (const int at = p.fieldIndex(QLatin1String(summed[i])); at >= 0)
                p.wholeSums[at] = sums[i];
    }
    c.prepare(md::kQueryProvider, std::move(p));
    c.setResult(0);
}

// ---- 1178, 1179: expenses

QString outlayRoot(sqlite3* h) { return account(h, "ACCOUNT_ROOT_OUTLAY_ID", "00004"); }

// (1178) user, company, 'EMP' or 'FEE', parent class, text 1, text 2, expense account, 'TREE' or
// 'FLAT', var result. EMP: the employees (classes) under the parent with what they spent on the
// expense account in the period text 1 to text 2; FEE: the expense accounts under the parent with
// what the employees of text 1 (IndexIDs, empty for all) spent on them.
void personnelCharges(Call& c)
{
    md::requireArgs(c, 9, "SrvPersonnelCharges");
    md::requireDb(c);
    c.requireOwnUser(0);
    md::requireClientRight(c, kRightCharges, 1);
    sqlite3* h = c.handle();
    const QString kind = c.text(2).trimmed().toUpper(), mode = c.text(7).trimmed().toUpper();
    QString parent = c.text(3).trimmed();
    const QString root = outlayRoot(h);
    const QString expense = c.text(6).trimmed().isEmpty() ? root : c.text(6).trimmed();
    const bool flat = mode == QLatin1String("FLAT");
    if ((kind != QLatin1String("EMP") && kind != QLatin1String("FEE")) || (!flat && mode != QLatin1String("TREE")) ||
        !expense.startsWith(root))
        return refuse(c, md::kQueryProvider, -1);
    if (parent.isEmpty())
        parent = kind == QLatin1String("EMP") ? md::kRoot : root;
    const bool byEmployee = kind == QLatin1String("EMP");
    // The lines: posted, on the expense branch, in the period (EMP) or of the chosen employees (FEE).
    Where lineWhere;
    lineWhere.add(prefixCond(QStringLiteral("L.AccountID"), byEmployee ? expense : root));
    lineWhere.add(companyCond(QStringLiteral("L.CompanyID"), c.text(1)));
    // The bills the lines may belong to: of the period, or of every day.
    QString from, to = QStringLiteral("9999-12-31");
    if (byEmployee) {
        if (!periodArgs(c, 4, &from, &to))
            return refuse(c, md::kQueryProvider, -1);
        lineWhere.add(QStringLiteral("substr(L.Date, 1, 10) BETWEEN ? AND ?"), from, to);
    } else if (!c.text(4).trimmed().isEmpty()) {
        QStringList marks;
        QVariantList ids;
        for (const QString& part : c.text(4).split(QLatin1Char(','))) {
            bool ok = false;
            const qint64 id = part.trimmed().toLongLong(&ok);
            if (!ok || marks.size() >= 1000)
                return refuse(c, md::kQueryProvider, -1);
            marks << QStringLiteral("?");
            ids << id;
        }
        lineWhere.add(QStringLiteral("L.PersonID IN (SELECT SelfID FROM AAAAADG WHERE IndexID IN (%1))").arg(marks.join(QLatin1Char(','))), ids);
    }
    // Amounts per leaf key (employee or account), summed into each listed record's branch. Each
    // key's lines are added up here as they are read: grouped by the statement, every line of the
    // branch (the cost of every sale among them) was sorted first.
    QHash<QString, double> sums;
    {
        const md::BillSet posted = postedBills(h, from, to);
        store::Stmt q(h, QStringLiteral("SELECT %1, L.SumTo FROM AAAAAAN L WHERE %2 AND %3")
                             .arg(byEmployee ? QStringLiteral("IFNULL(L.PersonID, '')") : QStringLiteral("L.AccountID"), lineWhere.text(),
                                  postedLine(true)));
        q.bindAll(lineWhere.values());
        ShortKeys keyOf;
        std::vector<QString> keys;
        std::vector<double> keySums;
        while (q.step()) {
            const auto bytes = reinterpret_cast<const char*>(sqlite3_column_text(q.handle(), 0));
            const ShortKey k = ShortKey::of(std::string_view(bytes ? bytes : "", size_t(sqlite3_column_bytes(q.handle(), 0))));
            int e = keyOf.find(k);
            if (e < 0 && !k.valid) {
                sums[q.text(0)] += q.real(1);
                continue;
            }
            if (e < 0) {
                e = int(keys.size());
                keys.push_back(q.text(0));
                keySums.push_back(0);
                keyOf.add(k, e);
            }
            keySums[size_t(e)] += q.real(1);
        }
        for (size_t i = 0; i < keys.size(); ++i)
            sums[keys[i]] += keySums[i];
        if (!q.done()) {
            logLine(QStringLiteral("%1: personnel charges failed: %2").arg(c.session().peer(), q.error()));
            return refuse(c, md::kQueryProvider, -1);
        }
    }
    const QString table = byEmployee ? QStringLiteral("AAAAADG") : QStringLiteral("AAAAAAC");
    Where where;
    where.add(QStringLiteral("IFNULL(t.deleted, 0) = 0 AND t.SelfID <> '00000'"));
    where.add(md::visibleWhere(c, table));
    if (flat) {
        // Every record below the parent; below the root that is every record.
        if (parent != md::kRoot) {
            where.add(QStringLiteral("t.SelfID <> ?"), parent);
            where.add(prefixCond(QStringLiteral("t.SelfID"), parent));
        }
        where.add(QStringLiteral("NOT EXISTS (SELECT 1 FROM %1 k WHERE k.ParentID = t.SelfID AND IFNULL(k.deleted, 0) = 0)").arg(table));
    } else {
        where.add(QStringLiteral("t.ParentID = ?"), parent);
    }
    store::Stmt q(h, QStringLiteral("SELECT t.CodeName, t.LongName, %1, t.SelfID, t.ParentID, "
                                    "(SELECT COUNT(*) FROM %2 k WHERE k.ParentID = t.SelfID AND IFNULL(k.deleted, 0) = 0) "
                                    "FROM %2 t WHERE %3 ORDER BY t.SelfID")
                         .arg(byEmployee ? QStringLiteral("IFNULL(t.BranchName, '')") : QStringLiteral("''"), table, where.text()));
    q.bindAll(where.values());
    const int dec = bills::Decimals::read(h).sum;
    QList<QVariantList> rows;
    while (q.step()) {
        const QString id = q.text(3);
        double s = 0;
        for (auto it = sums.constBegin(); it != sums.constEnd(); ++it)
            if (it.key().startsWith(id))
                s += it.value();
        rows.append({q.text(0), q.text(1), q.text(2), bills::roundTo(s, dec), id, q.text(4), qint64(id.size() / 5), q.integer(5)});
    }
    if (!q.done())
        return refuse(c, md::kQueryProvider, -1);
    const qint64 n = rows.size();
    prepareTyped(c, md::kQueryProvider,
                 {{QStringLiteral("CodeName"), T::Text, 50},
                  {QStringLiteral("LongName"), T::Text, 250},
                  {QStringLiteral("BranchName"), T::Text, 50},
                  {QStringLiteral("FYSumTo"), T::Float, 0},
                  {QStringLiteral("SelfID"), T::Text, 25},
                  {QStringLiteral("ParentID"), T::Text, 25},
                  {QStringLiteral("NodeIndex"), T::Integer, 0},
                  {QStringLiteral("NodeSum"), T::Integer, 0}},
                 std::move(rows));
    c.setResult(n);
}

// (1179) user, company, 'YEAR', '00000', '', '', fiscal year, var result: the expense accounts
// with the money booked on each branch per month of the year.
void yearCharges(Call& c)
{
    md::requireArgs(c, 8, "SrvYearCharges");
    md::requireDb(c);
    c.requireOwnUser(0);
    md::requireClientRight(c, kRightYearCharges, 1);
    sqlite3* h = c.handle();
    bool ok = false;
    const qint64 year = c.arg(6).toLongLong(&ok);
    if (!ok || year < 1900 || year > 9999 || c.text(2).trimmed().toUpper() != QLatin1String("YEAR"))
        return refuse(c, md::kQueryProvider, -1);
    const QString root = outlayRoot(h);
    Where lw;
    lw.add(prefixCond(QStringLiteral("L.AccountID"), root));
    lw.add(QStringLiteral("substr(L.Date, 1, 4) = ?"), QString::number(year));
    lw.add(companyCond(QStringLiteral("L.CompanyID"), c.text(1)));
    QHash<QString, std::array<double, 12>> months;
    {
        // The lines come in the journal's account order, so one account's run is summed without a
        // lookup per line.
        const md::BillSet posted = postedBills(h, QStringLiteral("%1-01-01").arg(year), QStringLiteral("%1-12-31").arg(year));
        store::Stmt q(h, QStringLiteral("SELECT L.AccountID, CAST(substr(L.Date, 6, 2) AS INTEGER), L.SumTo FROM AAAAAAN L "
                                        "WHERE %1 AND %2 ORDER BY L.AccountID")
                             .arg(lw.text(), postedLine(true)));
        q.bindAll(lw.values());
        sqlite3_stmt* st = q.handle();
        QByteArray last;
        std::array<double, 12>* sums = nullptr;
        while (q.step()) {
            const qint64 m = sqlite3_column_int64(st, 1);
            if (m < 1 || m > 12)
                continue;
            const char* id = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            const int size = sqlite3_column_bytes(st, 0);
            if (!sums || last.size() != size || memcmp(last.constData(), id, size_t(size)) != 0) {
                last = QByteArray(id ? id : "", size);
                sums = &months[QString::fromUtf8(last)];
            }
            (*sums)[size_t(m - 1)] += sqlite3_column_double(st, 2);
        }
        if (!q.done())
            return refuse(c, md::kQueryProvider, -1);
    }
    const Sql aw = prefixCond(QStringLiteral("t.SelfID"), root);
    store::Stmt q(h, QStringLiteral("SELECT t.CodeName, t.LongName, t.SelfID, (SELECT COUNT(*) FROM AAAAAAC k WHERE k.ParentID = t.SelfID "
                                    "AND IFNULL(k.deleted, 0) = 0) FROM AAAAAAC t WHERE IFNULL(t.deleted, 0) = 0 AND %1 ORDER BY t.SelfID")
                         .arg(aw.text()));
    q.bindAll(aw.values());
    const int dec = bills::Decimals::read(h).sum;
    QList<wire::Field> fields{{QStringLiteral("CodeName"), T::Text, 50}, {QStringLiteral("NodeIndex"), T::Integer, 0},
                              {QStringLiteral("LongName"), T::Text, 250}};
    for (int m = 1; m <= 12; ++m)
        fields.append({QStringLiteral("SumTo%1").arg(m, 2, 10, QLatin1Char('0')), T::Float, 0});
    fields.append({QStringLiteral("NodeSum"), T::Integer, 0});
    QList<QVariantList> rows;
    while (q.step()) {
        const QString id = q.text(2);
        std::array<double, 12> s{};
        for (auto it = months.constBegin(); it != months.constEnd(); ++it)
            if (it.key().startsWith(id))
                for (size_t m = 0; m < 12; ++m)
                    s[m] += it.value()[m];
        QVariantList r{q.text(0), qint64(id.size() / 5), q.text(1)};
        for (double v : s)
            r << bills::roundTo(v, dec);
        r << q.integer(3);
        rows.append(r);
    }
    const qint64 n = rows.size();
    prepareTyped(c, md::kQueryProvider, fields, std::move(rows));
    c.setResult(n);
}

} // namespace
} // namespace server::moneyreports

namespace server {

void registerMoneyReportMethods()
{
    using namespace moneyreports;
    Registry& r = Registry::instance();
    r.add({1117, QStringLiteral("SrvCollectionTotals"), Access::Operator, Tx::None, collectionTotals});
    r.add({1118, QStringLiteral("SrvEmployeeReceivableTotals"), Access::Operator, Tx::None, employeeReceivableTotals});
    r.add({1121, QStringLiteral("SrvEmployeeReceivableDetail"), Access::Operator, Tx::None, employeeReceivableDetail});
    r.add({1184, QStringLiteral("SrvEmployeeCollectionDetail"), Access::Operator, Tx::None, employeeCollectionDetail});
    r.add({1180, QStringLiteral("SrvCashDailyReport"), Access::Operator, Tx::None, cashDailyReport});
    r.add({30035, QStringLiteral("SrvMoneyJournal"), Access::Operator, Tx::None, moneyJournal});
    r.add({1316, QStringLiteral("SrvCashCollectionStat"), Access::Operator, Tx::None, cashCollectionStat});
    r.add({1146, QStringLiteral("SrvEmployeeCashStat"), Access::Operator, Tx::None, employeeCashStat});
    r.add({1317, QStringLiteral("SrvCashCollectionDetail"), Access::Operator, Tx::None, cashCollectionDetail});
    r.add({1178, QStringLiteral("SrvPersonnelCharges"), Access::Operator, Tx::None, personnelCharges});
    r.add({1179, QStringLiteral("SrvYearCharges"), Access::Operator, Tx::None, yearCharges});
}

} // namespace server
