// Receivables, reconciliation and account statements: the partners' four balances with their
// class totals (1110), the partner openings of the opening receivables window (the partner form
// of 1032), the lines of a partner's reconciliation statement (1141) with the marks, groups and
// invoiced amounts kept per line (1015, 1044), the statements over the account tree (1104), the
// accounting periods and the monthly books (1045, 1145, 1115). Balances are read from the caches
// posting keeps and from the journal, never from client text; every value is bound.
#include "server/core/Log.h"
#include "server/core/Method.h"
#include "server/core/Session.h"
#include "server/methods/MasterDataCommon.h"
#include "server/methods/queries/BillAnswers.h"
#include "server/posting/Posting.h"
#include "server/store/Db.h"
#include "server/store/PacketRows.h"

#include <QDate>
#include <QHash>
#include <QMap>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <sqlite3.h>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace server::receivables {
namespace {

const QString kRcvSubProvider = QStringLiteral("SubProvider");
// The windows' rights: the receivables queries, the opening receivables, the reconciliation
// statement, the statements and the monthly books.
constexpr int kRcvQueryRights[] = {438, 407, 470, 471};
constexpr int kRcvOpeningRight = 407;
constexpr int kRcvCollateRight = 437;
constexpr int kRcvMonthBookRight = 458;
const char* const kRcvPosted = "M.Draft = 2 AND M.StageID IS NULL";

void requireAnyRight(Call& c, std::initializer_list<int> rights)
{
    for (int r : rights)
        if (md::holdsRight(c, r, 1))
            return;
    throw MethodError(QStringLiteral("the operator %1 lacks the right of this report").arg(c.userId()).toStdString());
}

QString rcvAccount(sqlite3* h, const char* role, const char* fallback)
{
    const QString id = bills::systemAccount(h, QLatin1String(role));
    return id.isEmpty() ? QLatin1String(fallback) : id;
}

// The four partner-linked accounts with the balance column each feeds.
struct RcvPartnerAccount {
    QString account;
    const char* column;
};
std::vector<RcvPartnerAccount> rcvPartnerAccounts(sqlite3* h)
{
    return {{rcvAccount(h, "ACCOUNT_SHOULD_RECEIVE_ID", "0000100005"), "ReceiveSumTo"},
            {rcvAccount(h, "ACCOUNT_PAYOUT_ARREAR_ID", "0000200001"), "PayableSumTo"},
            {rcvAccount(h, "ACCOUNT_PREPARE_RECEIVE_ID", "0000200007"), "PreReceiveSumTo"},
            {rcvAccount(h, "ACCOUNT_PREPARE_PAYOUT_ID", "0000100011"), "PrePayableSumTo"}};
}

bool rcvPrepare(Call& c, const QString& provider, const QString& sql, const QVariantList& binds, const char* what)
{
    wire::Packet packet;
    QString error;
    // Only sent: the rows go from the statement straight into the packet's bytes.
    if (!store::queryEncodedPacket(c.handle(), sql, binds, &packet, &error)) {
        logLine(QStringLiteral("%1: %2 failed: %3").arg(c.session().peer(), QLatin1String(what), error));
        c.clearPrepared(provider);
        return false;
    }
    c.prepare(provider, std::move(packet));
    return true;
}

// Text keys found by the bytes a statement holds, without a copy per row.
struct RcvTextHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
template <class V>
using RcvTextMap = std::unordered_map<std::string, V, RcvTextHash, std::equal_to<>>;

std::string_view rcvColumnText(sqlite3_stmt* s, int col)
{
    const unsigned char* p = sqlite3_column_text(s, col);
    return p ? std::string_view(reinterpret_cast<const char*>(p), size_t(sqlite3_column_bytes(s, col))) : std::string_view();
}

// ---- 1110: the partners and their classes with the four balances and the openings

const char* const kRcvAmountCols[] = {"ReceiveSumTo", "PayableSumTo", "PreReceiveSumTo", "PrePayableSumTo",
                                      "InitReceiveSumTo", "InitPayableSumTo", "InitPreReceiveSumTo", "InitPrePayableSumTo"};

// (user, company, var result). A class row carries the sums of the partners below it, at any
// depth, so the class rows always add up to their partners.
void partnerBalances(Call& c)
{
    md::requireArgs(c, 3, "SrvPartnerBalances");
    md::requireDb(c);
    c.requireOwnUser(0);
    requireAnyRight(c, {kRcvQueryRights[0], kRcvQueryRights[1], kRcvQueryRights[2], kRcvQueryRights[3]});
    const QString company = c.text(1).trimmed();
    // The live balances: summed over the companies on the partner, or one company's row.
    QString live;
    store::Sql join;
    if (company.isEmpty() || company == md::kRoot) {
        live = QStringLiteral("t.ReceiveSumTo, t.PayableSumTo, t.PreReceiveSumTo, t.PrePayableSumTo");
    } else {
        live = QStringLiteral("IFNULL(w.ReceiveSumTo, 0), IFNULL(w.PayableSumTo, 0), IFNULL(w.PreReceiveSumTo, 0), "
                              "IFNULL(w.PrePayableSumTo, 0)");
        join = store::Sql(QStringLiteral(" LEFT JOIN AAAAABW w ON w.ClientID = t.SelfID AND w.CompanyID = ?"), company);
    }
    store::Where where;
    where.add(QStringLiteral("IFNULL(t.deleted, 0) = 0 AND t.SelfID <> '00000'"));
    where.add(md::visibleWhere(c, QStringLiteral("AAAAABY")));
    const store::Sql sql = store::Sql(QStringLiteral("SELECT t.SelfID, t.ParentID, IFNULL(t.AreaID, ''), t.NodeSum, t.CodeName, t.LongName, "
                                                     "IFNULL(t.Telephone, ''), IFNULL(t.MovePhone, ''), IFNULL(t.Address, ''), "
                                                     "IFNULL(t.BankACount, ''), %1, IFNULL(t.InitReceiveSumTo, 0), IFNULL(t.InitPayableSumTo, 0), "
                                                     "IFNULL(t.InitPreReceiveSumTo, 0), IFNULL(t.InitPrePayableSumTo, 0) FROM AAAAABY t")
                                          .arg(live))
                           + join + QStringLiteral(" WHERE ") + where + QStringLiteral(" ORDER BY t.SelfID");
    store::Stmt q(c.handle(), sql.text());
    q.bindAll(sql.values());
    struct Row {
        QVariantList v;
        bool isClass = false;
    };
    std::vector<Row> rows;
    QHash<QString, int> at;
    while (q.step()) {
        Row r;
        for (int i = 0; i < 18; ++i)
            r.v << q.value(i);
        r.isClass = q.value(3).toInt() > 0;
        if (r.isClass)
            for (int i = 10; i < 18; ++i)
                r.v[i] = 0.0;
        at.insert(r.v[0].toString(), int(rows.size()));
        rows.push_back(std::move(r));
    }
    if (!q.error().isEmpty()) {
        logLine(QStringLiteral("%1: partner balances failed: %2").arg(c.session().peer(), q.error()));
        c.clearPrepared(md::kQueryProvider);
        return c.setResult(-1);
    }
    // Each partner's amounts go to every class on its path.
    for (const Row& r : rows) {
        if (r.isClass)
            continue;
        const QString id = r.v[0].toString();
        for (int len = 5; len < id.size(); len += 5) {
            const auto it = at.constFind(id.left(len));
            if (it == at.constEnd() || !rows[*it].isClass)
                continue;
            for (int i = 10; i < 18; ++i)
                rows[*it].v[i] = rows[*it].v[i].toDouble() + r.v[i].toDouble();
        }
    }
    wire::Packet packet;
    static const char* const names[] = {"SelfID", "ParentID", "AreaID", "NodeSum", "CodeName", "LongName", "Telephone", "MovePhone",
                                        "Address", "BankACount"};
    for (const char* n : names)
        packet.fields.push_back({QLatin1String(n), qstrcmp(n, "NodeSum") == 0 ? wire::FieldType::Integer : wire::FieldType::Text, 0});
    for (const char* n : kRcvAmountCols)
        packet.fields.push_back({QLatin1String(n), wire::FieldType::Float, 0});
    for (Row& r : rows)
        packet.rows.push_back(std::move(r.v));
    c.prepare(md::kQueryProvider, std::move(packet));
    c.setResult(qint64(rows.size()));
}

// ---- 1032, partner form: one opening amount of one partner on one partner-linked account

// (user, company, 0, 0, account, '', partner, '', '', '', '00', amount, 0, 0, amount, '' x5, 0, '',
// wide '', var float, var result). The opening of the partner replaces the one kept, and the
// account's opening moves by the difference, so the accounts' openings stay the partners' sum.
// -100 the books are opened, -200 the partner is a class, -201 no such partner, -3 a negative
// amount, -42 the write failed.
void savePartnerOpening(Call& c, const QString& column)
{
    c.requireOwnUser(0);
    md::requireClientRight(c, kRcvOpeningRight, 1);
    store::Db& db = md::requireDb(c);
    sqlite3* h = db.handle();
    c.set(23, 0.0);
    if (bills::booksOpen(h))
        return c.setResult(-100);
    const QString partner = c.text(6).trimmed();
    const QString account = c.text(4).trimmed();
    const QString company = c.text(1).trimmed();
    const double amount = bills::roundTo(c.real(11), bills::Decimals::read(h).sum);
    if (!std::isfinite(amount) || amount < 0)
        return c.setResult(-3);
    const QVariant node = md::value(db, QStringLiteral("SELECT NodeSum FROM AAAAABY WHERE SelfID = ? AND IFNULL(deleted, 0) = 0"), {partner});
    if (!node.isValid() || partner.isEmpty())
        return c.setResult(-201);
    if (node.toInt() > 0)
        return c.setResult(-200);
    const double before = md::value(db, QStringLiteral("SELECT IFNULL(Init%1, 0) FROM AAAAABY WHERE SelfID = ?").arg(column), {partner}).toDouble();
    const double delta = amount - before;
    bool ok = md::run("partner opening", db, QStringLiteral("UPDATE AAAAABY SET Init%1 = ? WHERE SelfID = ?").arg(column), {amount, partner});
    if (ok && std::fabs(delta) > 1e-9) {
        // The chart keeps a class's opening as the sum of its subjects'.
        ok = md::run("partner opening", db,
                     QStringLiteral("UPDATE AAAAAAC SET SumTo00 = IFNULL(SumTo00, 0) + ? WHERE SelfID <> '00000' "
                                    "AND substr(?, 1, length(SelfID)) = SelfID"),
                     {delta, account});
        if (ok && !company.isEmpty() && company != md::kRoot) {
            ok = md::run("partner opening", db,
                         QStringLiteral("UPDATE AAAAAAA SET SumTo00 = IFNULL(SumTo00, 0) + ? WHERE AccountID = ? AND CompanyID = ?"),
                         {delta, account, company});
            if (ok && sqlite3_changes(h) == 0)
                ok = md::run("partner opening", db, QStringLiteral("INSERT INTO AAAAAAA(CompanyID, AccountID, SumTo00) VALUES(?, ?, ?)"),
                             {company, account, delta});
        }
    }
    c.setResult(ok ? 0 : -42);
}

// ---- 1141: the lines of the reconciliation statement

// The types whose lines can be invoiced and marked, as the statement's own list.
const QList<int> kRcvInvoiceable{112, 113, 115, 116, 119, 120, 121, 122, 152, 156, 163, 166, 171, 172, 177, 178, 180,
                                 224, 225, 226, 227, 228, 229};

const char* const kRcvGoodsTables[] = {"AAAAABB", "AAAAAAP", "AAAAAAT"};

// The columns of a statement line, in the order they are sent: from the bill `M` (with its
// partner `b`, payee `pb`, employee `e`, warehouse `s` and type `y`), or from the line `L` (with
// its mark row `K`, account `a` and, on a goods line, goods `g`). A line column gives the goods
// tables' expression and the money lines'.
struct RcvColumn {
    const char* name;
    bool line;
    const char* goods;
    const char* money;
};
const RcvColumn kRcvColumns[] = {
    {"DATE", false, "substr(M.Date, 1, 10)", nullptr},
    {"NUMBER", false, "M.Number", nullptr},
    {"BillTypeName", false, "IFNULL(y.LongName, '')", nullptr},
    {"BILLTYPE", false, "M.BillType", nullptr},
    {"BillID", false, "M.BillID", nullptr},
    {"BillDetailID", true, "L.BillDetailID", "L.IndexID"},
    {"table", true, "'@TABLE@'", "'AAAAAAN'"},
    {"CurrentAccount", true, "IFNULL(K.GroupNo, 0)", "IFNULL(K.GroupNo, 0)"},
    {"Memo", true, "IFNULL(K.Memo, '')", "IFNULL(K.Memo, '')"},
    {"BillSumTo", false, "IFNULL(M.SumTo, 0)", nullptr},
    {"eLongName", false, "IFNULL(e.LongName, '')", nullptr},
    {"bCodeName", false, "IFNULL(b.CodeName, '')", nullptr},
    {"bLongName", false, "IFNULL(b.LongName, '')", nullptr},
    {"PayeeCode", false, "IFNULL(pb.CodeName, '')", nullptr},
    {"PayeeName", false, "IFNULL(pb.LongName, '')", nullptr},
    {"FreightName", false, "''", nullptr},
    {"StockName", false, "IFNULL(s.LongName, '')", nullptr},
    {"InvoiceType", false, "''", nullptr},
    {"InvoiceNo", false, "''", nullptr},
    {"dInvoiceTag", true, "IFNULL(K.InvoiceTag, 0)", "IFNULL(K.InvoiceTag, 0)"},
    {"Summary", false, "IFNULL(M.Memo, '')", nullptr},
    {"PCodeName", true, "IFNULL(g.CodeName, '')", "''"},
    {"PLongName", true, "IFNULL(g.LongName, '')", "''"},
    {"Standard", true, "IFNULL(g.Standard, '')", "''"},
    {"WareType", true, "IFNULL(g.WareType, '')", "''"},
    {"BarCode", true, "IFNULL(g.BarCode, '')", "''"},
    {"Quantity", true, "L.Quantity", "0"},
    // A line shows its quantity and price in its own unit.
    {"UnitName", true, "@UNIT@", "''"},
    {"TaxPrice", true, "L.TaxPrice", "0"},
    {"TaxSumTo", true, "L.TaxSumTo", "L.SumTo"},
    {"PRICE", true, "L.Price", "0"},
    {"FigureLength", true, "L.FigureLength", "0"},
    {"FigureWidth", true, "L.FigureWidth", "0"},
    {"FigureHeight", true, "L.FigureHeight", "0"},
    {"FigureColor", true, "L.FigureColor", "''"},
    {"FigureCustom1", true, "L.FigureCustom1", "''"},
    {"FigureCustom2", true, "L.FigureCustom2", "''"},
    {"ALongName", true, "IFNULL(a.LongName, '')", "IFNULL(a.LongName, '')"},
    // A goods line stands on the stock goods account where it names none.
    {"AccountID", true, "IFNULL(NULLIF(L.AccountID, ''), ?)", "L.AccountID"},
    {"InvoiceSumTo", true, "IFNULL(K.InvoiceSumTo, 0)", "IFNULL(K.InvoiceSumTo, 0)"},
    {"CanCheck", false, "CASE WHEN M.BillType IN (@INVOICEABLE@) AND IFNULL(M.OldAbolish, 'F') NOT IN ('T', '1') THEN 1 ELSE 0 END", nullptr},
    {"ClientID", false, "M.ClientID", nullptr},
    {"Orientation", true, "L.Orientation", "L.Orientation"},
    {"OldAbolish", false, "CASE WHEN IFNULL(M.OldAbolish, 'F') IN ('T', '1') THEN 'T' ELSE 'F' END", nullptr},
};

QString rcvInvoiceableList()
{
    QStringList t;
    for (int v : kRcvInvoiceable)
        t << QString::number(v);
    return t.join(QLatin1Char(','));
}

// The statement lines' packet, each cell as the single statement over the four line tables
// (UNION ALL, sorted) sent it: a column takes the kind of the first goods table's declared
// type, else that of its first value that is not null; a text column without a declared width
// reports its widest value.
class RcvLinePacket {
public:
    enum Kind { Unknown, Integer, Float, Text, Blob };

    explicit RcvLinePacket(const QList<wire::Field>& fields) : m_fields(fields), m_kinds(size_t(fields.size()), Unknown), m_sized(m_kinds.size(), false), m_rows(fields) {}

    void declare(int col, const char* decl)
    {
        if (!decl || !*decl)
            return;
        const QByteArray d = QByteArray(decl).toUpper();
        // The line tables declare INTEGER, REAL and TEXT only; a width in brackets would be kept.
        m_kinds[size_t(col)] = d.contains("INT") ? Integer : (d.contains("REAL") || d.contains("FLOA") || d.contains("DOUB")) ? Float : Text;
        const int open = d.indexOf('('), close = d.indexOf(')');
        if (open >= 0 && close > open)
            if (const int n = d.mid(open + 1, close - open - 1).trimmed().toInt(); n > 0) {
                m_fields[col].size = n;
                m_sized[size_t(col)] = true;
            }
    }
    // False for a declared type this packet does not write as the statement did.
    static bool plainDecl(const char* decl)
    {
        if (!decl || !*decl)
            return true;
        const QByteArray d = QByteArray(decl).toUpper();
        return !(d.contains("BOOL") || d.startsWith("BIT") || d.contains("DATE") || d.contains("TIME") || d.contains("NUMERIC")
                 || d.contains("MONEY") || d.contains("DECIMAL") || d.contains("BLOB") || d.contains("IMAGE") || d.contains("BINARY"));
    }

    void row() { m_rows.row(); }
    // Cells written once and copied into each row that shares them.
    void shared(const QByteArray& items) { m_rows.cells(items); }
    void cell(sqlite3_stmt* s, int i, int col) { cell(m_rows.cbor(), s, i, col); }
    void cell(wire::CborOut& w, sqlite3_stmt* s, int i, int col)
    {
        Kind& kind = m_kinds[size_t(col)];
        switch (sqlite3_column_type(s, i)) {
        case SQLITE_NULL:
            w.null();
            return;
        case SQLITE_INTEGER:
            if (kind == Unknown)
                kind = Integer;
            if (kind == Float)
                w.real(sqlite3_column_double(s, i));
            else
                w.integer(sqlite3_column_int64(s, i));
            break;
        case SQLITE_FLOAT:
            if (kind == Unknown)
                kind = Float;
            w.real(sqlite3_column_double(s, i));
            break;
        case SQLITE_BLOB: {
            if (kind == Unknown)
                kind = Blob;
            const int n = sqlite3_column_bytes(s, i);
            w.head(2, quint64(n));
            w.raw(static_cast<const char*>(sqlite3_column_blob(s, i)), n);
            break;
        }
        default: {
            if (kind == Unknown)
                kind = Text;
            const char* p = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
            const int n = sqlite3_column_bytes(s, i);
            bool ascii = true;
            for (int k = 0; k < n && ascii; ++k)
                ascii = uchar(p[k]) < 0x80;
            if (ascii) {
                w.head(3, quint64(n));
                w.raw(p, n);
            } else {
                w.text(QString::fromUtf8(p, n));
            }
        }
        }
        if (kind == Text && !m_sized[size_t(col)])
            m_fields[col].size = std::max(m_fields[col].size, sqlite3_column_bytes(s, i));
    }

    wire::Packet finish()
    {
        for (int i = 0; i < m_fields.size(); ++i) {
            const Kind k = m_kinds[size_t(i)];
            m_fields[i].type = k == Integer ? wire::FieldType::Integer
                               : k == Float ? wire::FieldType::Float
                               : k == Blob  ? wire::FieldType::Blob
                                            : wire::FieldType::Text;
        }
        wire::Packet out;
        out.fields = m_fields;
        m_rows.finish(&out);
        return out;
    }

private:
    QList<wire::Field> m_fields;
    std::vector<Kind> m_kinds;
    std::vector<bool> m_sized;
    store::PacketRows m_rows;
};

// (user, company, partner ('00000' all), from, to, mark filter, var result): the goods lines and
// the money lines the operator sent of the posted bills of the partner in the period, in date
// and bill order (the lines still to invoice by partner first), on SubProvider. The bills are
// read once in that order and each one's lines after it from the four line tables, merged by
// line: a bill's columns are read once rather than joined to every line, and nothing is sorted
// but the bills.
void collateRows(Call& c)
{
    md::requireArgs(c, 7, "SrvCollateRows");
    md::requireDb(c);
    c.requireOwnUser(0);
    md::requireRight(c, kRcvCollateRight, 1);
    const QString company = c.text(1).trimmed();
    QString partner = c.text(2).trimmed();
    if (partner == QLatin1String("%"))
        partner = md::kRoot;
    const QString from = c.text(3).trimmed(), to = c.text(4).trimmed();
    const QString mark = c.text(5).trimmed();
    if (from.isEmpty() || to.isEmpty() || from > to) {
        c.clearPrepared(kRcvSubProvider);
        return c.setResult(-1);
    }
    store::Where bill;
    bill.add(QStringLiteral("%1 AND substr(M.Date, 1, 10) BETWEEN ? AND ?").arg(QLatin1String(kRcvPosted)), from, to);
    if (!company.isEmpty() && company != md::kRoot)
        bill.add(QStringLiteral("M.CompanyID = ?"), company);
    // A partner's bills (and those of the partners below a class) come from the partner index:
    // every ID that begins with the partner's lies below it followed by the highest character,
    // and the substr keeps those alone. The bill types are then kept off their index.
    const bool onePartner = !partner.isEmpty() && partner != md::kRoot;
    if (onePartner)
        bill.add(QStringLiteral("M.ClientID >= ? AND M.ClientID < ? || char(1114111) AND substr(M.ClientID, 1, length(?)) = ?"), partner, partner,
                 partner, partner);
    else
        bill.add(QStringLiteral("IFNULL(M.ClientID, '') <> ''"));
    QString lineWhere = QStringLiteral(" WHERE L.BillID = ?");
    if (mark == QLatin1String("0")) {
        lineWhere += QStringLiteral(" AND IFNULL(K.InvoiceTag, 0) = 0");
    } else if (mark == QLatin1String("1")) {
        lineWhere += QStringLiteral(" AND IFNULL(K.InvoiceTag, 0) = 1");
    } else if (mark == QLatin1String("3")) {
        bill.add(QStringLiteral("%1M.BillType IN (%2)").arg(onePartner ? QStringLiteral("+") : QString(), rcvInvoiceableList()));
        lineWhere += QStringLiteral(" AND abs(L.@AMOUNT@) - IFNULL(K.InvoiceSumTo, 0) > 0.00001");
    }
    const QString billWhere = QStringLiteral(" WHERE ") + bill.text();

    QStringList billCols, goodsCols, moneyCols;
    QList<wire::Field> fields;
    std::vector<int> source; // per packet column: its column in the bill (>= 0) or line (~i) statement
    for (const RcvColumn& col : kRcvColumns) {
        const QString name = QLatin1Char('"') + QLatin1String(col.name) + QLatin1Char('"');
        QString goods =
            QString::fromLatin1(col.goods).replace(QLatin1String("@INVOICEABLE@"), rcvInvoiceableList()).replace(QLatin1String("@UNIT@"), md::lineUnitName("L", "g"));
        if (col.line) {
            source.push_back(~int(goodsCols.size()));
            goodsCols << goods + QStringLiteral(" AS ") + name;
            moneyCols << QLatin1String(col.money) + QStringLiteral(" AS ") + name;
        } else {
            source.push_back(int(billCols.size()));
            billCols << goods + QStringLiteral(" AS ") + name;
        }
        fields.append({QLatin1String(col.name), wire::FieldType::Text, 0});
    }
    sqlite3* h = c.handle();
    const QString billOrder = mark == QLatin1String("3") ? QStringLiteral(" ORDER BY ClientID, DATE, BillID") : QStringLiteral(" ORDER BY DATE, BillID");
    store::Stmt bills(h, QStringLiteral("SELECT ") + billCols.join(QStringLiteral(", ")) +
                             QStringLiteral(" FROM AAAAABG M LEFT JOIN AAAAABY b ON b.SelfID = M.ClientID LEFT JOIN AAAAABY pb ON pb.SelfID = M.PayeeID "
                                            "LEFT JOIN AAAAADG e ON e.SelfID = M.PersonID LEFT JOIN AAAAAEO s ON s.SelfID = M.StockID "
                                            "LEFT JOIN AAAAABQ y ON y.BillType = M.BillType") +
                             billWhere + billOrder);
    // The four line tables, the goods tables first: a line's place among a bill's lines is its
    // ID, an equal ID goes to the earlier table.
    const QString stockGoods = rcvAccount(h, "ACCOUNT_STOCK_GOODS_ID", "0000100001");
    std::vector<std::unique_ptr<store::Stmt>> lines;
    for (const char* table : kRcvGoodsTables)
        lines.push_back(std::make_unique<store::Stmt>(
            h, QStringLiteral("SELECT ") + goodsCols.join(QStringLiteral(", ")).replace(QLatin1String("@TABLE@"), QLatin1String(table)) +
                   QStringLiteral(" FROM %1 L LEFT JOIN AAAAAAC a ON a.SelfID = L.AccountID LEFT JOIN AAAAAFT g ON g.SelfID = L.WareID "
                                  "LEFT JOIN SRV_CollateMark K ON K.TableName = '%1' AND K.BillDetailID = L.BillDetailID")
                       .arg(QLatin1String(table)) +
                   QString(lineWhere).replace(QLatin1String("@AMOUNT@"), QLatin1String("TaxSumTo")) + QStringLiteral(" ORDER BY L.BillDetailID")));
    // The money lines the operator entered (the generated journal rows have orientation 0).
    lines.push_back(std::make_unique<store::Stmt>(
        h, QStringLiteral("SELECT ") + moneyCols.join(QStringLiteral(", ")) +
               QStringLiteral(" FROM AAAAAAN L LEFT JOIN AAAAAAC a ON a.SelfID = L.AccountID "
                              "LEFT JOIN SRV_CollateMark K ON K.TableName = 'AAAAAAN' AND K.BillDetailID = L.IndexID") +
               QString(lineWhere).replace(QLatin1String("@AMOUNT@"), QLatin1String("SumTo")) +
               QStringLiteral(" AND L.Orientation <> 0 ORDER BY L.IndexID")));
    const auto fail = [&](const QString& error) {
        logLine(QStringLiteral("%1: reconciliation lines failed: %2").arg(c.session().peer(), error));
        c.clearPrepared(kRcvSubProvider);
        c.setResult(-1);
    };
    if (!bills.ok())
        return fail(bills.error());
    for (const auto& l : lines)
        if (!l->ok())
            return fail(l->error());
    bills.bindAll(bill.values());

    RcvLinePacket packet(fields);
    for (size_t col = 0; col < source.size(); ++col) {
        const char* decl = source[col] >= 0 ? sqlite3_column_decltype(bills.handle(), source[col])
                                            : sqlite3_column_decltype(lines.front()->handle(), ~source[col]);
        if (!RcvLinePacket::plainDecl(decl))
            return fail(QStringLiteral("column %1 of a declared type not written here").arg(QLatin1String(kRcvColumns[col].name)));
        packet.declare(int(col), decl);
    }
    // The packet's columns as runs of bill columns (encoded once per bill that has lines, then
    // copied into each of its lines) and of line columns.
    struct Run {
        bool bill;
        int first, count;
        QByteArray cells;
    };
    std::vector<Run> runs;
    for (int col = 0; col < int(source.size()); ++col) {
        const bool bill = source[size_t(col)] >= 0;
        if (runs.empty() || runs.back().bill != bill)
            runs.push_back({bill, col, 0, {}});
        ++runs.back().count;
    }
    sqlite3_stmt* b = bills.handle();
    while (bills.step()) {
        const qint64 bill = sqlite3_column_int64(b, source[4]);
        std::vector<bool> more(lines.size());
        for (size_t t = 0; t < lines.size(); ++t) {
            lines[t]->reset();
            if (t < std::size(kRcvGoodsTables))
                lines[t]->bindAll({stockGoods, bill});
            else
                lines[t]->bindAll({bill});
            more[t] = lines[t]->step();
        }
        bool billEncoded = false;
        for (;;) {
            // The next line of the bill: the lowest ID, the earlier table on a tie.
            int next = -1;
            qint64 best = 0;
            for (size_t t = 0; t < lines.size(); ++t) {
                if (!more[t])
                    continue;
                const qint64 id = sqlite3_column_int64(lines[t]->handle(), 0);
                if (next < 0 || id < best) {
                    next = int(t);
                    best = id;
                }
            }
            if (next < 0)
                break;
            if (!billEncoded) {
                for (Run& r : runs)
                    if (r.bill) {
                        r.cells.clear();
                        wire::CborOut w(&r.cells);
                        for (int col = r.first; col < r.first + r.count; ++col)
                            packet.cell(w, b, source[size_t(col)], col);
                    }
                billEncoded = true;
            }
            sqlite3_stmt* l = lines[size_t(next)]->handle();
            packet.row();
            for (const Run& r : runs) {
                if (r.bill)
                    packet.shared(r.cells);
                else
                    for (int col = r.first; col < r.first + r.count; ++col)
                        packet.cell(l, ~source[size_t(col)], col);
            }
            more[size_t(next)] = lines[size_t(next)]->step();
        }
        for (const auto& l : lines)
            if (!l->done())
                return fail(l->error());
    }
    if (!bills.done())
        return fail(bills.error());
    c.prepare(kRcvSubProvider, packet.finish());
    c.setResult(0);
}

// The line tables a mark may name, lower case as the client keeps them.
bool rcvLineExists(store::Db& db, QString* table, qint64 line)
{
    static const QStringList tables{QStringLiteral("AAAAABB"), QStringLiteral("AAAAAAP"), QStringLiteral("AAAAAAT"), QStringLiteral("AAAAAAN")};
    const QString t = table->trimmed().toUpper();
    if (!tables.contains(t))
        return false;
    *table = t;
    const QString key = t == QLatin1String("AAAAAAN") ? QStringLiteral("IndexID") : QStringLiteral("BillDetailID");
    return md::value(db, QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(t, key), {line}).isValid();
}

// (user, company, line ID, group number, memo, table, var result): -1 no such line.
void saveCollateGroup(Call& c)
{
    md::requireArgs(c, 7, "SrvSaveCollateGroup");
    store::Db& db = md::requireDb(c);
    c.requireOwnUser(0);
    md::requireRight(c, kRcvCollateRight, 1);
    QString table = c.text(5);
    const qint64 line = c.integer(2);
    if (!rcvLineExists(db, &table, line))
        return c.setResult(-1);
    const qint64 group = c.integer(3);
    if (group < 0)
        return c.setResult(-2);
    const bool ok = md::run("collate group", db,
                            QStringLiteral("INSERT INTO SRV_CollateMark(TableName, BillDetailID, GroupNo, Memo) VALUES(?1, ?2, ?3, ?4) "
                                           "ON CONFLICT(TableName, BillDetailID) DO UPDATE SET GroupNo = ?3, Memo = ?4"),
                            {table, line, group, c.text(4).left(200)});
    c.setResult(ok ? 0 : -42);
}

// (user, company, bill type, bill ID, line ID, invoiced amount, memo, mark, var result). The line
// is looked up among the lines of that bill; -1 when it is not one of them, -3 an invoiced amount
// below 0 or above the line.
void saveInvoiceMark(Call& c)
{
    md::requireArgs(c, 9, "SrvSaveInvoiceMark");
    store::Db& db = md::requireDb(c);
    c.requireOwnUser(0);
    md::requireRight(c, kRcvCollateRight, 1);
    const qint64 bill = c.integer(3), line = c.integer(4);
    QString table;
    double lineAmount = 0;
    for (const char* t : kRcvGoodsTables) {
        const QVariant v = md::value(db, QStringLiteral("SELECT abs(TaxSumTo) FROM %1 WHERE BillDetailID = ? AND BillID = ?").arg(QLatin1String(t)),
                                     {line, bill});
        if (v.isValid()) {
            table = QLatin1String(t);
            lineAmount = v.toDouble();
            break;
        }
    }
    if (table.isEmpty()) {
        const QVariant v = md::value(db, QStringLiteral("SELECT abs(SumTo) FROM AAAAAAN WHERE IndexID = ? AND BillID = ?"), {line, bill});
        if (!v.isValid())
            return c.setResult(-1);
        table = QStringLiteral("AAAAAAN");
        lineAmount = v.toDouble();
    }
    const double invoiced = c.real(5);
    if (!std::isfinite(invoiced) || invoiced < 0 || invoiced > lineAmount + 0.00001)
        return c.setResult(-3);
    const int markValue = c.integer(7) == 1 ? 1 : 0;
    const bool ok = md::run("invoice mark", db,
                            QStringLiteral("INSERT INTO SRV_CollateMark(TableName, BillDetailID, InvoiceTag, InvoiceSumTo, Memo) "
                                           "VALUES(?1, ?2, ?3, ?4, ?5) ON CONFLICT(TableName, BillDetailID) DO UPDATE SET "
                                           "InvoiceTag = ?3, InvoiceSumTo = ?4, Memo = ?5"),
                            {table, line, markValue, invoiced, c.text(6).left(200)});
    c.setResult(ok ? 0 : -42);
}

// ---- periods

// Period p of a fiscal year is its p-th calendar month; 13 the year-end close on the last day.
bool rcvPeriodDates(int year, int period, QString* start, QString* end)
{
    if (year < 1900 || period < 1 || period > 13)
        return false;
    if (period == 13) {
        *start = *end = QDate(year, 12, 31).toString(Qt::ISODate);
        return true;
    }
    const QDate first(year, period, 1);
    *start = first.toString(Qt::ISODate);
    *end = first.addMonths(1).addDays(-1).toString(Qt::ISODate);
    return true;
}

int rcvParamInt(sqlite3* h, const char* name)
{
    return bills::param(h, QLatin1String(name), QStringLiteral("0")).trimmed().toInt();
}

// The dates of a period of the current fiscal year as its month closes made them: the first
// accounting month begins with the books, each close ends one and the next begins the day it
// names, and the month not yet closed runs on to the latest posting. The months of the other
// years, and those not reached yet, are the calendar's.
bool rcvAccountingPeriodDates(sqlite3* h, int year, int period, QString* start, QString* end)
{
    if (!rcvPeriodDates(year, period, start, end))
        return false;
    if (period == 13 || year != rcvParamInt(h, "FiscalYear"))
        return true;
    const int current = std::max(1, rcvParamInt(h, "PERIOD"));
    if (period > current)
        return true;
    const auto close = [h, year](int p, const char* column) {
        const QVariant v = store::scalar(h, QStringLiteral("SELECT %1 FROM SRV_MonthClose WHERE FiscalYear = ? AND Period = ?")
                                                .arg(QLatin1String(column)),
                                        {year, p});
        return v.isValid() ? v.toString().left(10) : QString();
    };
    const QString opened = bills::param(h, QStringLiteral("StartDate")).left(10);
    const QString from = period == 1 ? (opened.left(4).toInt() == year ? opened : QString()) : close(period - 1, "NextStart");
    if (!from.isEmpty())
        *start = from;
    const QString to = close(period, "EndDate");
    if (!to.isEmpty())
        *end = to;
    else if (period == current)
        *end = QStringLiteral("9999-12-31");
    return true;
}

wire::Packet rcvPeriodPacket(const QStringList& names, const QList<QVariantList>& rows)
{
    wire::Packet p;
    for (const QString& n : names)
        p.fields.push_back({n, n == QLatin1String("PERIOD") || n.endsWith(QLatin1String("Count")) ? wire::FieldType::Integer : wire::FieldType::Text, 0});
    for (const QVariantList& r : rows)
        p.rows.push_back(r);
    return p;
}

// (user, company, fiscal year, period, start, end, operation 'S', var result): the twelve periods'
// dates on QueryProvider, as the statements read them (the first begins with the books); the
// month not yet closed shows up to the end of its calendar month. The number of periods.
void accountPeriods(Call& c)
{
    md::requireArgs(c, 8, "SrvAccountPeriods");
    md::requireDb(c);
    c.requireOwnUser(0);
    const int year = int(c.integer(2));
    if (c.text(6).trimmed().toUpper() != QLatin1String("S") || year < 1900 || year > 9999) {
        c.clearPrepared(md::kQueryProvider);
        return c.setResult(-1);
    }
    QList<QVariantList> rows;
    for (int p = 1; p <= 12; ++p) {
        QString s, e;
        rcvAccountingPeriodDates(c.handle(), year, p, &s, &e);
        if (e == QLatin1String("9999-12-31")) {
            const QDate first = QDate::fromString(s, Qt::ISODate);
            e = QDate(first.year(), first.month(), 1).addMonths(1).addDays(-1).toString(Qt::ISODate);
        }
        rows << QVariantList{p, s, e};
    }
    c.prepare(md::kQueryProvider, rcvPeriodPacket({QStringLiteral("PERIOD"), QStringLiteral("StartDate"), QStringLiteral("EndDate")}, rows));
    c.setResult(12);
}

QString rcvMonthName(int year, int period)
{
    return period == 13 ? QStringLiteral("%1年年结").arg(year) : QStringLiteral("%1年%2月").arg(year).arg(period);
}

// (user, company, fiscal year, var result): the closed months of the year on SubProvider. The
// months before the current period of the current year are closed, a past year's twelve and
// its year-end close; -1 when none. A month the user closed shows the name the close was given
// and the dates it covered; the others (a past year's, whose closes the year close removed) the
// calendar's.
void monthCloseList(Call& c)
{
    md::requireArgs(c, 4, "SrvMonthCloseList");
    md::requireDb(c);
    c.requireOwnUser(0);
    sqlite3* h = c.handle();
    const int year = int(c.integer(2));
    const int current = rcvParamInt(h, "FiscalYear"), period = rcvParamInt(h, "Period");
    int last = 0;
    if (year > 1900 && year < current)
        last = 13;
    else if (year == current)
        last = std::min(period - 1, 12);
    QList<QVariantList> rows;
    for (int p = 1; p <= last; ++p) {
        QString s, e;
        rcvPeriodDates(year, p, &s, &e);
        QString name = rcvMonthName(year, p);
        const QVariant kept = store::scalar(h, QStringLiteral("SELECT MonthName FROM SRV_MonthClose WHERE FiscalYear = ? AND Period = ?"),
                                            {year, p});
        if (kept.isValid() && !kept.toString().trimmed().isEmpty()) {
            name = kept.toString().trimmed();
            rcvAccountingPeriodDates(h, year, p, &s, &e);
        }
        rows << QVariantList{name, s, e, p};
    }
    if (rows.isEmpty()) {
        c.clearPrepared(kRcvSubProvider);
        return c.setResult(-1);
    }
    c.prepare(kRcvSubProvider, rcvPeriodPacket({QStringLiteral("MONTHNAME"), QStringLiteral("StartDate"), QStringLiteral("EndDate"),
                                                QStringLiteral("PERIOD")},
                                               rows));
    c.setResult(int(rows.size()));
}

// (user, company, fiscal year, var result): per month its dates, posted bills and journal lines
// on QueryProvider.
void monthBookInfo(Call& c)
{
    md::requireArgs(c, 4, "SrvMonthBookInfo");
    md::requireDb(c);
    c.requireOwnUser(0);
    md::requireRight(c, kRcvMonthBookRight, 1);
    sqlite3* h = c.handle();
    const int year = int(c.integer(2));
    if (year < 1900 || year > 9999) {
        c.clearPrepared(md::kQueryProvider);
        return c.setResult(-1);
    }
    const QString company = c.text(1).trimmed();
    const bool all = company.isEmpty() || company == md::kRoot;
    QString starts[12], ends[12];
    for (int p = 1; p <= 12; ++p)
        rcvPeriodDates(year, p, &starts[p - 1], &ends[p - 1]);
    // Each posted bill's month in one pass over the year's posted bills (their date index holds
    // the company: no bill row is read), then the journal rows counted per bill in one pass over
    // the journal's bill index from the year's first bill to its last, where every month read
    // both tables again. The date range holds every day the day test passes. The bills sorted by
    // ID meet the journal's counts in their order: a map of the year's bills, asked once per
    // bill, cost more than either pass on a large year.
    qint64 masters[12] = {}, details[12] = {};
    std::vector<std::pair<qint64, int>> monthOf;
    store::Stmt bills(h, QStringLiteral("SELECT M.BillID, substr(M.Date, 1, 10) FROM AAAAABG M WHERE M.Date >= ?1 AND M.Date < ?2 || char(1114111) "
                                        "AND %1 AND substr(M.Date, 1, 10) BETWEEN ?1 AND ?2%2")
                             .arg(QLatin1String(kRcvPosted), all ? QString() : QStringLiteral(" AND M.CompanyID = ?3")));
    bills.bindAll(all ? QVariantList{starts[0], ends[11]} : QVariantList{starts[0], ends[11], company});
    while (bills.step()) {
        const QString day = bills.text(1);
        for (int p = 0; p < 12; ++p)
            if (day >= starts[p] && day <= ends[p]) {
                ++masters[p];
                monthOf.emplace_back(bills.integer(0), p);
                break;
            }
    }
    std::sort(monthOf.begin(), monthOf.end());
    store::Stmt lines(h, QStringLiteral("SELECT BillID, COUNT(*) FROM AAAAAAN WHERE BillID BETWEEN ? AND ? GROUP BY BillID ORDER BY BillID"));
    lines.bindAll({monthOf.empty() ? 1 : monthOf.front().first, monthOf.empty() ? 0 : monthOf.back().first});
    auto next = monthOf.cbegin();
    while (lines.step()) {
        const qint64 id = lines.integer(0);
        while (next != monthOf.cend() && next->first < id)
            ++next;
        if (next != monthOf.cend() && next->first == id)
            details[next->second] += lines.integer(1);
    }
    QList<QVariantList> rows;
    for (int p = 0; p < 12; ++p)
        rows << QVariantList{rcvMonthName(year, p + 1), starts[p], ends[p], masters[p], details[p]};
    c.prepare(md::kQueryProvider, rcvPeriodPacket({QStringLiteral("MONTHNAME"), QStringLiteral("StartDate"), QStringLiteral("EndDate"),
                                                   QStringLiteral("MasterCount"), QStringLiteral("DetailCount")},
                                                  rows));
    c.setResult(0);
}

// ---- 1104: the statements over the account tree

struct RcvAcc {
    QString id, code, name;
    double opening = 0, now = 0, end = 0;
};

// The roots of a statement: the balance sheets take assets, liabilities and equity (the year's
// profit folded into the profit account), the profit statement income and outlay, the others one
// subtree each.
QStringList rcvStatementRoots(sqlite3* h, QChar letter)
{
    switch (letter.toLatin1()) {
    case 'A':
    case 'B':
    case 'T': return {QStringLiteral("00001"), QStringLiteral("00002"), QStringLiteral("00005")};
    case 'C': return {rcvAccount(h, "ACCOUNT_CASH_MONEY_ID", "0000100003"), rcvAccount(h, "ACCOUNT_CASH_BANK_ID", "0000100004")};
    case 'E': return {rcvAccount(h, "ACCOUNT_EXPENSE_SUM_ID", "0000400003")};
    case 'G': return {rcvAccount(h, "ACCOUNT_FIXED_ASSET_ID", "0000100002")};
    case 'O': return {rcvAccount(h, "ACCOUNT_OTHER_INCOME_ID", "0000300003")};
    case 'S': return {QStringLiteral("00003"), QStringLiteral("00004")};
    default: return {};
    }
}

// Σ per account of the posted journal up to `to` (closing) and, where `period` is given, in
// [from, to], each row on its bill's day; the posted bills of both families count, the till's
// retail bills with the rest. Each sum is read from the rows of the fewer bills: the bills in its
// range, or the account caches (every journal row, the openings aside) less the rows of the
// bills outside it and of unposted or undated ones. A statement from the books' start to this
// day so reads no rows, where a pass over the whole journal read them all.
void rcvJournalSums(sqlite3* h, const QString& company, const QString& from, const QString& to, QHash<QString, double>* closing,
                    QHash<QString, double>* period)
{
    const bool all = company.isEmpty();
    const QVariantList co = all ? QVariantList{} : QVariantList{company};
    // The bills of both families on the days `days` picks (?1, ?2: a day's date may carry a
    // time, which "~" sorts after): how many there are, posted or not, and the posted ones.
    const auto howMany = [h](const QString& days, const QVariantList& binds) {
        return store::scalar(h, QStringLiteral("SELECT (SELECT COUNT(*) FROM AAAAABG M WHERE %1) + (SELECT COUNT(*) FROM AAAAABK M WHERE %1)")
                                    .arg(days),
                             binds)
            .toLongLong();
    };
    const auto posted = [](const QString& days) {
        return QStringLiteral("SELECT BillID FROM AAAAABG M WHERE %1 AND M.Draft = 2 AND +M.StageID IS NULL "
                              "UNION ALL SELECT BillID FROM AAAAABK M WHERE %1 AND M.Draft = 3 AND +M.StageID IS NULL")
            .arg(days);
    };
    const auto rowsOf = [&](const QString& bills, const QVariantList& binds) {
        QHash<QString, double> out;
        store::Stmt q(h, QStringLiteral("SELECT L.AccountID, SUM(L.SumTo) FROM AAAAAAN L WHERE L.BillID IN (%1)%2 GROUP BY L.AccountID")
                             .arg(bills, all ? QString() : QStringLiteral(" AND L.CompanyID = ?")));
        q.bindAll(binds + co);
        while (q.step())
            out.insert(q.value(0).toString(), q.value(1).toDouble());
        return out;
    };
    const auto subtract = [](QHash<QString, double>* from, const QHash<QString, double>& rows) {
        for (auto it = rows.constBegin(); it != rows.constEnd(); ++it)
            (*from)[it.key()] -= it.value();
    };
    const QVariantList end{to + QLatin1Char('~')};
    const QString after = QStringLiteral("M.Date > ?1");
    if (const qint64 later = howMany(after, end); later == 0 || later <= howMany(QStringLiteral("M.Date <= ?1"), end)) {
        store::Stmt cache(h, all ? QStringLiteral("SELECT SelfID, IFNULL(SumTo, 0) - IFNULL(SumTo00, 0) FROM AAAAAAC WHERE IFNULL(NodeSum, 0) = 0")
                                 : QStringLiteral("SELECT AccountID, IFNULL(SumTo, 0) - IFNULL(SumTo00, 0) FROM AAAAAAA WHERE CompanyID = ?"));
        cache.bindAll(co);
        while (cache.step())
            closing->insert(cache.value(0).toString(), cache.value(1).toDouble());
        // The unposted and undated bills hold no journal rows in sound books.
        subtract(closing, rowsOf(QStringLiteral("SELECT BillID FROM AAAAABG M WHERE NOT (M.Draft = 2 AND M.StageID IS NULL) OR M.Date IS NULL "
                                                "UNION ALL SELECT BillID FROM AAAAABK M WHERE NOT (M.Draft = 3 AND M.StageID IS NULL) "
                                                "OR M.Date IS NULL"),
                                 {}));
        if (later > 0)
            subtract(closing, rowsOf(posted(after), end));
    } else {
        *closing = rowsOf(posted(QStringLiteral("M.Date <= ?1")), end);
    }
    if (!period)
        return;
    const QString before = QStringLiteral("M.Date < ?1"), within = QStringLiteral("M.Date >= ?1 AND M.Date <= ?2");
    const QVariantList range{from, end.first()};
    if (const qint64 earlier = howMany(before, {from}); earlier <= howMany(within, range)) {
        *period = *closing;
        if (earlier > 0)
            subtract(period, rowsOf(posted(before), {from}));
    } else {
        *period = rowsOf(posted(within), range);
    }
}

// Adds each account's amount to every class on its path and to itself.
void rcvRollUp(const QHash<QString, double>& leaf, QHash<QString, double>* into)
{
    for (auto it = leaf.constBegin(); it != leaf.constEnd(); ++it)
        for (int len = 5; len <= it.key().size(); len += 5)
            (*into)[it.key().left(len)] += it.value();
}

// (user, company, letter, depth, reserved, fiscal year, range mode, start period, end period,
// start date, end date, var result): the lines in tree order on QueryProvider.
void accountStatement(Call& c)
{
    md::requireArgs(c, 12, "SrvAccountStatement");
    md::requireDb(c);
    c.requireOwnUser(0);
    sqlite3* h = c.handle();
    const QString letterText = c.text(2).trimmed().toUpper();
    const QChar letter = letterText.size() == 1 ? letterText[0] : QChar();
    static const QHash<QChar, int> rights{{'A', 436}, {'B', 407}, {'C', 425}, {'E', 428}, {'G', 430}, {'O', 429}, {'S', 436}, {'T', 436}};
    if (!rights.contains(letter)) {
        c.clearPrepared(md::kQueryProvider);
        return c.setResult(-1);
    }
    md::requireClientRight(c, rights.value(letter), 1);
    if (letter != QLatin1Char('B') && !bills::booksOpen(h)) {
        c.clearPrepared(md::kQueryProvider);
        return c.setResult(-100);
    }
    QString company = c.text(1).trimmed();
    if (company == md::kRoot)
        company.clear();
    const int depth = std::clamp(int(c.integer(3)), 1, 5);
    const int year = c.text(5).trimmed().toInt();
    QString from, to;
    if (c.integer(6) == 1) {
        from = c.text(9).trimmed();
        to = c.text(10).trimmed();
        if (from == QStringLiteral("期初"))
            from.clear();
    } else {
        QString s, e, ignored;
        if (!rcvAccountingPeriodDates(h, year, int(c.integer(7)), &s, &ignored)
            || !rcvAccountingPeriodDates(h, year, int(c.integer(8)), &ignored, &e)) {
            c.clearPrepared(md::kQueryProvider);
            return c.setResult(-2);
        }
        from = s;
        to = e;
    }
    if (to.isEmpty())
        to = QStringLiteral("9999-12-31");
    if (!from.isEmpty() && from > to) {
        c.clearPrepared(md::kQueryProvider);
        return c.setResult(-2);
    }
    // Openings and journal sums per account, rolled up the tree.
    QHash<QString, double> opening, now, end;
    {
        QHash<QString, double> leaf;
        // Leaves only: a class's own opening is already the sum of its subjects'.
        store::Stmt q(h, company.isEmpty() ? QStringLiteral("SELECT SelfID, IFNULL(SumTo00, 0) FROM AAAAAAC WHERE IFNULL(NodeSum, 0) = 0")
                                           : QStringLiteral("SELECT AccountID, IFNULL(SumTo00, 0) FROM AAAAAAA WHERE CompanyID = ?"));
        if (!company.isEmpty())
            q.bindAll({company});
        while (q.step())
            leaf[q.value(0).toString()] += q.value(1).toDouble();
        QHash<QString, double> closing, period;
        rcvJournalSums(h, company, from, to, &closing, from.isEmpty() ? nullptr : &period);
        // From the start the period's movement is the whole journal up to the end.
        rcvRollUp(from.isEmpty() ? closing : period, &now);
        rcvRollUp(leaf, &opening);
        for (auto it = leaf.constBegin(); it != leaf.constEnd(); ++it)
            closing[it.key()] += it.value();
        rcvRollUp(closing, &end);
    }
    const QStringList roots = rcvStatementRoots(h, letter);
    const bool sheet = roots.contains(QStringLiteral("00005")) && roots.contains(QStringLiteral("00001"));
    if (sheet) {
        // The balance sheet balances only with the year's result in equity: income and cost less outlay.
        const QString profit = rcvAccount(h, "ACCOUNT_GAIN_MARGIN_ID", "0000500002");
        auto result = [](const QHash<QString, double>& m) {
            return m.value(QStringLiteral("00003")) + m.value(QStringLiteral("00006")) - m.value(QStringLiteral("00004"));
        };
        const double pOpen = result(opening), pNow = result(now), pEnd = result(end);
        for (int len = 5; len <= profit.size(); len += 5) {
            opening[profit.left(len)] += pOpen;
            now[profit.left(len)] += pNow;
            end[profit.left(len)] += pEnd;
        }
    }
    store::Where under = store::Where::any();
    for (const QString& r : roots)
        under.add(QStringLiteral("substr(SelfID, 1, length(?)) = ?"), r, r);
    store::Where where;
    where.add(QStringLiteral("IFNULL(deleted, 0) = 0")).add(under).add(QStringLiteral("length(SelfID) / 5 <= ?"), depth);
    store::Stmt q(h, QStringLiteral("SELECT SelfID, CodeName, LongName, NodeSum FROM AAAAAAC WHERE %1 ORDER BY SelfID").arg(where.text()));
    q.bindAll(where.values());
    wire::Packet packet;
    using FT = wire::FieldType;
    packet.fields = {{QStringLiteral("SelfID"), FT::Text, 0},   {QStringLiteral("NodeIndex"), FT::Integer, 0},
                     {QStringLiteral("CodeName"), FT::Text, 0}, {QStringLiteral("LongName"), FT::Text, 0},
                     {QStringLiteral("SumTo00"), FT::Float, 0}, {QStringLiteral("NowSumTo"), FT::Float, 0},
                     {QStringLiteral("EndSumTo"), FT::Float, 0}, {QStringLiteral("NodeSum"), FT::Integer, 0}};
    const int decimals = bills::Decimals::read(h).sum;
    while (q.step()) {
        const QString id = q.value(0).toString();
        packet.rows.push_back({id, int(id.size() / 5), q.value(1), q.value(2), bills::roundTo(opening.value(id), decimals),
                               bills::roundTo(now.value(id), decimals), bills::roundTo(end.value(id), decimals), q.value(3)});
    }
    c.prepare(md::kQueryProvider, std::move(packet));
    c.setResult(0);
}

// ---- the department tables

// (user, kind 'E' the expense accounts or 'O' the accounts of two roots, root A, root B, from,
// to, company, var result): the accounts on QueryProvider2 (SelfID, LongName), the departments
// the operator may see on BasicProvider (SelfID, LongName), and the money booked per account and
// department in the period on SubProvider (AccountID, BranchID, LongName of the department,
// feeSumTo; BranchID empty for money booked without a department). The values are bound, the
// client no longer sends these statements as text.
void departmentTable(Call& c)
{
    md::requireArgs(c, 8, "SrvDepartmentTable");
    md::requireDb(c);
    c.requireOwnUser(0);
    sqlite3* h = c.handle();
    const QString kind = c.text(1).trimmed().toUpper();
    md::requireClientRight(c, kind == QLatin1String("E") ? 452 : 436, 1);
    QStringList roots;
    if (kind == QLatin1String("E"))
        roots << rcvAccount(h, "ACCOUNT_EXPENSE_SUM_ID", "0000400003");
    else
        for (int i : {2, 3})
            if (!c.text(i).trimmed().isEmpty())
                roots << c.text(i).trimmed();
    const QString from = c.text(4).trimmed(), to = c.text(5).trimmed();
    QString company = c.text(6).trimmed();
    if (roots.isEmpty() || from.isEmpty() || to.isEmpty() || from > to) {
        for (const QString& p : {md::kQueryProvider2, md::kBasicProvider, kRcvSubProvider})
            c.clearPrepared(p);
        return c.setResult(-1);
    }
    // The accounts under any of the roots, as a condition on `column`.
    const auto underRoots = [&](const QString& column) {
        store::Where any = store::Where::any();
        for (const QString& r : roots)
            any.add(QStringLiteral("substr(%1, 1, length(?)) = ?").arg(column), r, r);
        return any;
    };
    const store::Where accounts = underRoots(QStringLiteral("SelfID"));
    if (!rcvPrepare(c, md::kQueryProvider2,
                    QStringLiteral("SELECT SelfID, LongName FROM AAAAAAC WHERE IFNULL(deleted, 0) = 0 AND (%1) ORDER BY SelfID").arg(accounts.text()),
                    accounts.values(), "department table accounts"))
        return c.setResult(-1);
    const store::Sql visible = md::visibleWhere(c, QStringLiteral("AAAAABS"));
    if (!rcvPrepare(c, md::kBasicProvider,
                    QStringLiteral("SELECT t.SelfID, t.LongName FROM AAAAABS t WHERE t.SelfID <> '00000' AND IFNULL(t.deleted, 0) = 0 "
                                   "AND %1 ORDER BY t.SelfID")
                        .arg(visible.text()),
                    visible.values(), "department table departments"))
        return c.setResult(-1);
    // The money per account and department: the lines of the accounts read by the account index
    // (a range per root) and each line's bill sought by its key once, summed in a map; the
    // departments' names looked up once each. A test on the account's first characters read the
    // whole journal, and a set of every posted bill was built whatever the period.
    // Roots that hold much of the journal (a whole class) are read in one pass over it instead:
    // seeking each of their lines from the index cost twice that pass. Their lines are counted
    // only as far as that choice needs.
    const qint64 lines = store::scalar(h, QStringLiteral("SELECT IFNULL(MAX(IndexID), 0) FROM AAAAAAN")).toLongLong();
    qint64 under = 0;
    for (const QString& r : roots)
        under += store::scalar(h, QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM AAAAAAN WHERE AccountID >= ? AND AccountID < ? LIMIT ?)"),
                               {r, r + QChar(0xFFFF), lines / 8 + 1})
                     .toLongLong();
    const bool seek = under * 8 <= lines;
    store::Where where;
    {
        store::Where any = store::Where::any();
        for (const QString& r : roots)
            any.add(QStringLiteral("(%1 >= ? AND %1 < ?)").arg(seek ? QStringLiteral("L.AccountID") : QStringLiteral("+L.AccountID")), r,
                    r + QChar(0xFFFF));
        where.add(any);
    }
    where.add(QStringLiteral("substr(L.Date, 1, 10) BETWEEN ? AND ? AND IFNULL(L.type, 0) <> 2"), from, to);
    if (!company.isEmpty() && company != md::kRoot)
        where.add(QStringLiteral("L.CompanyID = ?"), company);
    // Whether a line's bill is posted is asked once per bill: a seek per line cost a third of the
    // read.
    BillAnswers posted(h, QStringLiteral("SELECT 1 FROM AAAAABG M WHERE M.BillID = ? AND %1").arg(QLatin1String(kRcvPosted)));
    // Per account (in byte order) the sums per department ('' without one), each added up in the
    // order the lines were booked.
    std::map<std::string, std::map<std::string, double, std::less<>>> sums;
    {
        store::Stmt q(h, QStringLiteral("SELECT L.BillID, L.AccountID, IFNULL(L.BranchID, ''), L.SumTo FROM AAAAAAN L WHERE %1 ORDER BY L.IndexID")
                             .arg(where.text()));
        q.bindAll(where.values());
        sqlite3_stmt* s = q.handle();
        std::map<std::string, double, std::less<>>* last = nullptr;
        std::string lastAccount;
        while (q.step()) {
            if (!posted.of(s, 0))
                continue;
            const std::string_view account = rcvColumnText(s, 1);
            if (!last || account != lastAccount) {
                lastAccount.assign(account);
                last = &sums[lastAccount];
            }
            const std::string_view branch = rcvColumnText(s, 2);
            auto it = last->find(branch);
            if (it == last->end())
                it = last->emplace(std::string(branch), 0.0).first;
            it->second += sqlite3_column_double(s, 3);
        }
        if (!q.done()) {
            logLine(QStringLiteral("%1: department table amounts failed: %2").arg(c.session().peer(), q.error()));
            c.clearPrepared(kRcvSubProvider);
            return c.setResult(-1);
        }
    }
    RcvTextMap<QString> names;
    {
        store::Stmt q(h, QStringLiteral("SELECT SelfID, LongName FROM AAAAABS WHERE IFNULL(deleted, 0) = 0"));
        sqlite3_stmt* s = q.handle();
        while (q.step())
            names.try_emplace(std::string(rcvColumnText(s, 0)), q.text(1));
    }
    using FT = wire::FieldType;
    QList<wire::Field> fields{{QStringLiteral("AccountID"), FT::Text, 0},
                              {QStringLiteral("BranchID"), FT::Text, 0},
                              {QStringLiteral("LongName"), FT::Text, 0},
                              {QStringLiteral("feeSumTo"), sums.empty() ? FT::Text : FT::Float, 0}};
    store::PacketRows rows(fields);
    const auto widen = [&fields](int i, qsizetype bytes) { fields[i].size = std::max(fields[i].size, int(bytes)); };
    for (const auto& [account, branches] : sums)
        for (const auto& [branch, sum] : branches) {
            const auto name = branch.empty() ? names.end() : names.find(branch);
            const QString longName = name == names.end() ? QString() : name->second;
            rows.row();
            rows.text(QString::fromUtf8(account.data(), qsizetype(account.size())));
            rows.text(QString::fromUtf8(branch.data(), qsizetype(branch.size())));
            rows.text(longName);
            rows.real(sum);
            widen(0, qsizetype(account.size()));
            widen(1, qsizetype(branch.size()));
            widen(2, longName.toUtf8().size());
        }
    wire::Packet packet;
    packet.fields = fields;
    rows.finish(&packet);
    c.prepare(kRcvSubProvider, std::move(packet));
    c.setResult(0);
}

Handler rcvPrevious(int disp)
{
    const MethodInfo* m = Registry::instance().byDisp(disp);
    return m ? m->handler : Handler{};
}

} // namespace
} // namespace server::receivables

namespace server {

void registerReceivableMethods()
{
    using namespace receivables;
    Registry& r = Registry::instance();
    r.add({1110, QStringLiteral("SrvPartnerBalances"), Access::Operator, Tx::None, partnerBalances});
    // 1032 keeps the opening stock lines; a partner-linked account asks for a partner's opening.
    const Handler stock = rcvPrevious(1032);
    const MethodInfo* before = Registry::instance().byDisp(1032);
    const QString name = before ? before->name : QStringLiteral("SrvSaveOpeningEntry");
    r.add({1032, name, Access::Operator, Tx::Write, [stock](Call& c) {
               md::requireArgs(c, 25, "SrvSaveOpeningEntry");
               md::requireDb(c);
               const QString account = c.text(4).trimmed();
               for (const RcvPartnerAccount& p : rcvPartnerAccounts(c.handle()))
                   if (account == p.account && !c.text(6).trimmed().isEmpty())
                       return savePartnerOpening(c, QLatin1String(p.column));
               if (!stock)
                   throw MethodError("method not available");
               stock(c);
           }});
    r.add({1141, QStringLiteral("SrvCollateRows"), Access::Operator, Tx::None, collateRows});
    r.add({1015, QStringLiteral("SrvSaveCollateGroup"), Access::Operator, Tx::Write, saveCollateGroup});
    r.add({1044, QStringLiteral("SrvSaveInvoiceMark"), Access::Operator, Tx::Write, saveInvoiceMark});
    // 1104 keeps the opening accounts' form (the reserved argument "00000") where it is served.
    const Handler openings = rcvPrevious(1104);
    r.add({1104, QStringLiteral("SrvAccountStatement"), Access::Operator, Tx::None, [openings](Call& c) {
               md::requireArgs(c, 12, "SrvAccountStatement");
               if (openings && c.text(4).trimmed() == md::kRoot)
                   return openings(c);
               accountStatement(c);
           }});
    r.add({1045, QStringLiteral("SrvAccountPeriods"), Access::Operator, Tx::None, accountPeriods});
    r.add({1145, QStringLiteral("SrvMonthCloseList"), Access::Operator, Tx::None, monthCloseList});
    r.add({1115, QStringLiteral("SrvMonthBookInfo"), Access::Operator, Tx::None, monthBookInfo});
    r.add({0, QStringLiteral("SrvDepartmentTable"), Access::Operator, Tx::None, departmentTable});
}

} // namespace server
