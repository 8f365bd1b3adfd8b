// The off-book stock held for others: goods received for collection on behalf of a partner, one
// stock per collection type (AAAAADM), moved by the off-book receipts (139) and issues (140), and
// the low-value consumables (pseudo type "9999999995"), moved by the tools' returns (232, in) and
// lendings (231, out). Every figure is the committed opening (AAAAAEU) plus the journal rows of
// those bills: the stock per goods with its class rows (1168), the ledger of a goods in a period
// with the balance before it (1169), and the stock-check list (1170). Right 448 is decided here.
#include "server/methods/MasterDataCommon.h"

#include "server/core/Log.h"
#include "server/core/Method.h"
#include "server/core/Session.h"
#include "server/store/Db.h"
#include "server/store/PacketRows.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QVariantList>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <sqlite3.h>

namespace server::offbookstock {

namespace {

constexpr int kOffBookRight = 448;
constexpr int kOffBookJournalKind = 2;
const QString kConsumables = QStringLiteral("9999999995");

void requireOffBookCaller(Call& c, int count, const char* method)
{
    md::requireArgs(c, count, method);
    c.requireOwnUser(0);
    md::requireClientRight(c, kOffBookRight, 1);
}

QString companyPattern(const QString& company)
{
    return company.trimmed() + QLatin1Char('%');
}

QString partnerOrAll(const QString& partner)
{
    const QString p = partner.trimmed();
    return p.isEmpty() || p == md::kRoot ? QStringLiteral("%") : p;
}

QString likePrefix(const QString& id)
{
    const QString t = id.trimmed();
    return t.endsWith(QLatin1Char('%')) ? t : t + QLatin1Char('%');
}

// Every quantity of the off-book stock of a type as rows (WareID, ClientID, BillType, Date, q, r,
// BillID, IndexID): the committed openings with type 0 and no date, then the journal moves, signed
// as they moved. A collection type takes the off-book bills whose stock is the type; the consumables
// the tools' bills, whose lending takes goods out of the store. Binds: ?1 type, ?2 company
// pattern, ?3 partner or '%'.
const QString kOffBookFlows = QStringLiteral(
    "flows AS (SELECT WareID, ClientID, 0 AS BillType, '' AS Date, IFNULL(Quantity, 0) AS q, IFNULL(ReferQuantity, 0) AS r, "
    "0 AS BillID, 0 AS IndexID FROM AAAAAEU WHERE StockType = ?1 AND IFNULL(SaveTag, '') = '' AND CompanyID LIKE ?2 "
    "AND (?3 = '%' OR ClientID = ?3) "
    "UNION ALL SELECT m.WareID, m.ClientID, m.BillType, substr(m.Date, 1, 10), "
    "m.Quantity, IFNULL(m.ReferQuantity, 0), m.BillID, m.IndexID "
    "FROM SRV_StockMove m WHERE m.StockKind = 2 AND m.CompanyID LIKE ?2 AND (?3 = '%' OR m.ClientID = ?3) "
    "AND (?1 = '9999999995' AND m.BillType IN (231, 232) OR ?1 <> '9999999995' AND m.BillType IN (139, 140) AND m.StockID = ?1))");

int prepare(Call& c, const QString& sql, const QVariantList& binds, const char* what)
{
    return md::prepareRows(c, md::kQueryProvider, md::requireDb(c).handle(), sql, binds, what);
}

const QString kGoodsUnit = md::baseUnitName("g");

} // namespace

namespace {

using T = wire::FieldType;

// The held figures of one goods: the openings' and the moves' quantities summed in the order the
// flows give them.
struct Held {
    QByteArray id;
    double q = 0, r = 0;
};

// SQLite's own ROUND(x, 6), asked once for each distinct figure: its decimal conversion is not
// the C library's, and most goods hold the same few figures.
class Rounded6 {
public:
    explicit Rounded6(sqlite3* h) : st_(h, QStringLiteral("SELECT ROUND(?1, 6)")) {}
    double operator()(double v)
    {
        quint64 bits;
        memcpy(&bits, &v, sizeof bits);
        if (const auto it = done_.find(bits); it != done_.end())
            return it->second;
        sqlite3_stmt* s = st_.handle();
        sqlite3_reset(s);
        sqlite3_bind_double(s, 1, v);
        const double out = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_double(s, 0) : v;
        done_.emplace(bits, out);
        return out;
    }

private:
    store::Stmt st_;
    std::unordered_map<quint64, double> done_;
};

// The first n characters of a UTF-8 text, as substr counts them; false when it is shorter.
bool charPrefix(std::string_view id, int n, std::string_view* out)
{
    size_t at = 0;
    for (int k = 0; k < n; ++k) {
        if (at >= id.size())
            return false;
        ++at;
        while (at < id.size() && (uchar(id[at]) & 0xC0) == 0x80)
            ++at;
    }
    *out = id.substr(0, at);
    return true;
}

} // namespace

// (1168) user, company, grid mode, partner, type, var result: per goods the quantity held, and
// one row per goods class above them with its sums. The row count; -1 a failed read.
void offBookStock(Call& c)
{
    requireOffBookCaller(c, 6, "SrvOffBookStock");
    sqlite3* h = md::requireDb(c).handle();
    const auto failed = [&](const QString& error) {
        logLine(QStringLiteral("%1: off-book stock failed: %2").arg(c.session().peer(), error));
        c.clearPrepared(md::kQueryProvider);
        c.setResult(-1);
    };
    // The flows summed per goods here and the goods read once in ID order: a grouping of the
    // flows, a look-up of every goods held and a sort of those rows cost the statement three
    // passes over every goods.
    store::Stmt flows(h, QStringLiteral("WITH ") + kOffBookFlows + QStringLiteral(" SELECT WareID, q, r FROM flows"));
    if (!flows.ok())
        return failed(flows.error());
    flows.bindAll({c.text(4).trimmed(), companyPattern(c.text(1)), partnerOrAll(c.text(3))});
    std::vector<Held> held;
    std::unordered_map<std::string_view, size_t> heldOf;
    while (flows.step()) {
        sqlite3_stmt* s = flows.handle();
        if (sqlite3_column_type(s, 0) == SQLITE_NULL)
            continue; // joins no goods
        const QByteArray id(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), sqlite3_column_bytes(s, 0));
        auto it = heldOf.find(std::string_view(id.constData(), size_t(id.size())));
        if (it == heldOf.end()) {
            held.push_back({id, 0, 0});
            it = heldOf.emplace(std::string_view(held.back().id.constData(), size_t(id.size())), held.size() - 1).first;
        }
        held[it->second].q += sqlite3_column_double(s, 1);
        held[it->second].r += sqlite3_column_double(s, 2);
    }
    if (!flows.error().isEmpty())
        return failed(flows.error());
    const auto kept = [](const Held& g) { return std::abs(g.q) > 0.0000001 || std::abs(g.r) > 0.0000001; };
    // The goods by their IDs' bytes, as the grouping gave them.
    std::vector<const Held*> byId;
    for (const Held& g : held)
        if (kept(g))
            byId.push_back(&g);
    std::sort(byId.begin(), byId.end(), [](const Held* a, const Held* b) {
        return std::string_view(a->id.constData(), size_t(a->id.size())) < std::string_view(b->id.constData(), size_t(b->id.size()));
    });
    heldOf.clear();
    for (size_t i = 0; i < byId.size(); ++i)
        heldOf.emplace(std::string_view(byId[i]->id.constData(), size_t(byId[i]->id.size())), i);

    store::Stmt goods(h, QStringLiteral("SELECT g.SelfID, g.CodeName, g.LongName, IFNULL(g.NodeSum, 0) > 0 AND g.SelfID <> '00000', "
                                        "g.ParentID, IFNULL(g.Standard, ''), IFNULL(g.WareType, ''), IFNULL(g.ProducingArea, ''), %1, g.NodeSum "
                                        "FROM AAAAAFT g ORDER BY g.SelfID")
                             .arg(kGoodsUnit));
    if (!goods.ok())
        return failed(goods.error());
    wire::Packet packet;
    packet.fields = {{"SelfID", T::Text, 0},       {"CodeName", T::Text, 0}, {"LongName", T::Text, 0},      {"NodeSum", T::Integer, 0},
                     {"ParentID", T::Text, 0},     {"数量", T::Float, 0},     {"Standard", T::Text, 0},      {"WareType", T::Text, 0},
                     {"ProducingArea", T::Text, 0}, {"UnitName", T::Text, 0}, {"参考数量", T::Float, 0}};
    const auto noteWidth = [&](int field, sqlite3_stmt* s, int col) {
        if (sqlite3_column_type(s, col) == SQLITE_TEXT)
            packet.fields[field].size = std::max(packet.fields[field].size, sqlite3_column_bytes(s, col));
    };
    // A class row waits for its sums, which need every goods below it.
    struct ClassRow {
        QByteArray id;
        QVariantList cells;
        double q = 0, r = 0;
        bool holds = false;
    };
    std::vector<ClassRow> classes;
    std::set<int> classLengths;
    store::PacketRows goodsRows(packet.fields);
    Rounded6 round6(h);
    while (goods.step()) {
        sqlite3_stmt* s = goods.handle();
        const std::string_view id(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), size_t(sqlite3_column_bytes(s, 0)));
        if (sqlite3_column_int(s, 3) != 0) {
            ClassRow& k = classes.emplace_back();
            k.id = QByteArray(id.data(), qsizetype(id.size()));
            for (int i : {0, 1, 2, 9, 4, 5, 6, 7})
                k.cells << goods.value(i);
            classLengths.insert(int(QString::fromUtf8(k.id).size()));
        }
        const auto at = heldOf.find(id);
        if (at == heldOf.end() || sqlite3_column_type(s, 0) == SQLITE_NULL)
            continue;
        const Held& g = *byId[at->second];
        goodsRows.row();
        for (int i : {0, 1, 2}) {
            goodsRows.column(goods, i);
            noteWidth(i, s, i);
        }
        goodsRows.integer(0);
        goodsRows.column(goods, 4);
        noteWidth(4, s, 4);
        goodsRows.real(round6(g.q));
        for (int i : {5, 6, 7}) {
            goodsRows.column(goods, i);
            noteWidth(i + 1, s, i);
        }
        goodsRows.column(goods, 8);
        noteWidth(9, s, 8);
        goodsRows.real(round6(g.r));
    }
    if (!goods.error().isEmpty())
        return failed(goods.error());
    // Each goods adds to the classes its ID begins with, in ID order.
    std::unordered_map<std::string_view, size_t> classOf;
    for (size_t i = 0; i < classes.size(); ++i)
        classOf.emplace(std::string_view(classes[i].id.constData(), size_t(classes[i].id.size())), i);
    for (const Held* g : byId) {
        const std::string_view id(g->id.constData(), size_t(g->id.size()));
        for (const int n : classLengths) {
            std::string_view prefix;
            if (!charPrefix(id, n, &prefix))
                break;
            if (const auto k = classOf.find(prefix); k != classOf.end()) {
                ClassRow& row = classes[k->second];
                row.q += g->q;
                row.r += g->r;
                row.holds = true;
            }
        }
    }
    store::PacketRows out(packet.fields);
    for (const ClassRow& k : classes) {
        if (!k.holds)
            continue;
        out.row();
        for (int i = 0; i < 5; ++i)
            out.value(k.cells[i]);
        out.real(round6(k.q));
        for (int i = 5; i < 8; ++i)
            out.value(k.cells[i]);
        out.text(QStringView());
        out.real(round6(k.r));
        for (int f : {0, 1, 2, 4, 6, 7, 8})
            if (const QVariant& v = k.cells[f <= 4 ? f : f - 1]; v.typeId() == QMetaType::QString)
                packet.fields[f].size = std::max(packet.fields[f].size, int(v.toString().toUtf8().size()));
    }
    out.append(goodsRows);
    const int n = int(out.rowCount());
    out.finish(&packet);
    c.prepare(md::kQueryProvider, std::move(packet));
    c.setResult(n);
}

// (1169) user, company, goods + "%", type, partner, first date, last date, "REPLACE" or
// "EASY_USE", var opening quantity, var opening reference quantity, var result: the moves of the
// period in date order (receipts positive, issues negative) and the balance before the first
// date. The row count; 0 none.
void offBookWareLedger(Call& c)
{
    requireOffBookCaller(c, 11, "SrvOffBookWareLedger");
    const bool consumables = c.text(7).trimmed() == QLatin1String("EASY_USE");
    const QString type = consumables ? kConsumables : c.text(3).trimmed();
    const QVariantList binds{type, companyPattern(c.text(1)), partnerOrAll(c.text(4)), likePrefix(c.text(2)),
                             c.text(5).trimmed().left(10), c.text(6).trimmed().left(10)};
    sqlite3* h = md::requireDb(c).handle();
    store::Stmt before(h, QStringLiteral("WITH ") + kOffBookFlows + QStringLiteral(
        " SELECT IFNULL(SUM(q), 0), IFNULL(SUM(r), 0) FROM flows WHERE WareID LIKE ?4 AND Date < ?5"));
    before.bindAll(binds.mid(0, 5));
    if (!before.step())
        return c.setResult(-1);
    c.set(8, before.real(0));
    c.set(9, before.real(1));
    const QString sql = QStringLiteral("WITH ") + kOffBookFlows + QStringLiteral(
        " SELECT g.CodeName, g.LongName AS pName, IFNULL(p.LongName, '') AS bName, IFNULL(b.Number, '') AS Number, "
        "f.q AS Quantity, f.r AS ReferQuantity, f.BillType, f.WareID AS WareId, f.ClientID, IFNULL(b.StockID, '') AS StockID, f.BillID, f.Date "
        "FROM flows f JOIN AAAAAFT g ON g.SelfID = f.WareID LEFT JOIN AAAAABG b ON b.BillID = f.BillID LEFT JOIN AAAAABY p ON p.SelfID = f.ClientID "
        "WHERE f.BillType <> 0 AND f.WareID LIKE ?4 AND f.Date BETWEEN ?5 AND ?6 ORDER BY f.Date, f.IndexID");
    const int n = prepare(c, sql, binds, "off-book ledger");
    c.setResult(n < 0 ? -1 : n);
}

// (1170) user, company, class ID + "%" ("%" the whole stock), partner, type, var result: the goods
// held now, one row per goods. The row count.
void offBookStockCheck(Call& c)
{
    requireOffBookCaller(c, 6, "SrvOffBookStockCheck");
    const QString sql = QStringLiteral("WITH ") + kOffBookFlows + QStringLiteral(
        " SELECT g.CodeName, g.LongName, IFNULL(g.Standard, '') AS Standard, IFNULL(g.WareType, '') AS WareType, "
        "IFNULL(g.ProducingArea, '') AS ProducingArea, %1 AS Unit1, ROUND(SUM(f.q), 6) AS Quantity, ROUND(SUM(f.r), 6) AS ReferQuantity, g.SelfID "
        "FROM flows f JOIN AAAAAFT g ON g.SelfID = f.WareID WHERE f.WareID LIKE ?4 GROUP BY g.SelfID "
        "HAVING ABS(SUM(f.q)) > 0.0000001 ORDER BY g.SelfID")
                              .arg(kGoodsUnit);
    const int n = prepare(c, sql, {c.text(4).trimmed(), companyPattern(c.text(1)), partnerOrAll(c.text(3)), likePrefix(c.text(2))},
                          "off-book stock check");
    c.setResult(n < 0 ? -1 : n);
}

// ---- the tool stock maintenance (1304-1308) ----------------------------------------------------
// Tools are off-book lines of one stock type, changed by hand once the books are open; each change
// is also written to the change record. Right 581.

namespace {

constexpr int kToolRight = 581;
constexpr int kOpeningPending = -101;

void requireToolCaller(Call& c, int count, const char* method)
{
    md::requireArgs(c, count, method);
    c.requireOwnUser(0);
    md::requireClientRight(c, kToolRight, 1);
}

bool booksOpen(sqlite3* h)
{
    return store::scalar(h, QStringLiteral("SELECT TRIM(IFNULL(SubValue, '')) FROM AAAAAFH WHERE SubName = 'INIOVER'")).toString() == QLatin1String("1");
}

bool negativeAllowed(sqlite3* h, const QString& type)
{
    return store::scalar(h, QStringLiteral("SELECT TRIM(IFNULL(NEGATIVE, '')) FROM AAAAADM WHERE SelfID = ?"), {type}).toString() == QLatin1String("1");
}

// A quantity sent by the window: a finite number within range; false otherwise.
bool toolQuantity(const QVariant& v, double* out)
{
    bool ok = false;
    const double q = v.toDouble(&ok);
    if (!ok || !std::isfinite(q) || std::fabs(q) > 1e9)
        return false;
    *out = q;
    return true;
}

QString dateOrEmpty(Call& c, int i)
{
    const QString t = c.text(i).trimmed().left(10);
    if (!t.isEmpty() && !QDate::fromString(t, Qt::ISODate).isValid())
        throw MethodError("malformed arguments: a date as YYYY-MM-DD expected");
    return t;
}

QString shortText(Call& c, int i, int most)
{
    const QString t = c.text(i).trimmed();
    if (t.size() > most)
        throw MethodError(QStringLiteral("malformed arguments: value %1 longer than %2 characters").arg(i + 1).arg(most).toStdString());
    return t;
}

// The key of a tool line: company, partner, goods, type, production date, batch.
const char* const kToolLine = "CompanyID = ? AND IFNULL(ClientID, '') = ? AND WareID = ? AND StockType = ? "
                              "AND IFNULL(substr(ProduceDate, 1, 10), '') = ? AND IFNULL(BlockNumber, '') = ? AND IFNULL(SaveTag, '') = ''";

} // namespace

// (1308) user, company, stock type, var result: the tool lines on QueryProvider; -100 a type that
// is not a text.
void prepareToolStock(Call& c)
{
    requireToolCaller(c, 4, "SrvPrepareToolStock");
    if (c.arg(2).typeId() != QMetaType::QString)
        return c.setResult(-100);
    const QString sql = QStringLiteral(
        "SELECT IFNULL(p.LongName, '') AS 单位名称, IFNULL(g.LongName, '') AS 商品名称, IFNULL(g.CodeName, '') AS 商品编号, "
        "IFNULL(substr(l.ProduceDate, 1, 10), '') AS 生产日期, IFNULL(l.BlockNumber, '') AS 批号, IFNULL(t.LongName, '') AS 库存类型, "
        "IFNULL(l.ReferQuantity, 0) AS 参考数量, IFNULL(l.Quantity, 0) AS 数量, IFNULL(p.IndexID, 0) AS BID, IFNULL(g.IndexID, 0) AS PID, "
        "IFNULL(t.IndexID, 0) AS RID, IFNULL(l.ClientID, '') AS B_ID, l.WareID AS P_ID, l.StockType AS R_ID, "
        "CASE WHEN TRIM(IFNULL(t.NEGATIVE, '')) = '1' THEN '1' ELSE '0' END AS negative "
        "FROM AAAAAEU l LEFT JOIN AAAAABY p ON p.SelfID = l.ClientID AND l.ClientID <> '' LEFT JOIN AAAAAFT g ON g.SelfID = l.WareID "
        "LEFT JOIN AAAAADM t ON t.SelfID = l.StockType WHERE l.StockType = ?1 AND IFNULL(l.SaveTag, '') = '' "
        "AND (?2 = '' OR l.CompanyID = ?2) ORDER BY l.IndexID");
    c.setResult(prepare(c, sql, {c.text(2).trimmed(), c.text(1).trimmed()}, "SrvPrepareToolStock") < 0 ? -1 : 0);
}

// (1305) user, company, goods, partner, quantity, reference quantity, batch, production date,
// three empty texts, stock type, var result: the new line's IndexID; -101 the books not yet open,
// -130 a reference quantity for goods without one, -1 no such goods or partner, -2 a quantity of
// 0, not a number or below 0 where the type does not allow it.
void addToolStock(Call& c)
{
    requireToolCaller(c, 13, "SrvAddToolStock");
    sqlite3* h = md::requireDb(c).handle();
    if (!booksOpen(h))
        return c.setResult(kOpeningPending);
    const QString company = c.text(1).trimmed(), ware = c.text(2).trimmed(), partner = c.text(3).trimmed();
    const QString type = shortText(c, 11, 20), batch = shortText(c, 6, 50), produced = dateOrEmpty(c, 7);
    double qty = 0, refer = 0;
    if (!toolQuantity(c.arg(4), &qty) || !toolQuantity(c.arg(5), &refer) || std::fabs(qty) < 1e-9
        || (qty < 0 && !negativeAllowed(h, type)))
        return c.refuse(-2, QStringLiteral("the tool quantity"));
    if (!store::scalar(h, QStringLiteral("SELECT 1 FROM AAAAAFT WHERE SelfID = ? AND IFNULL(NodeSum, 0) = 0"), {ware}).isValid()
        || (!partner.isEmpty() && !store::scalar(h, QStringLiteral("SELECT 1 FROM AAAAABY WHERE SelfID = ?"), {partner}).isValid()))
        return c.setResult(-1);
    if (std::fabs(refer) > 1e-9
        && store::scalar(h, QStringLiteral("SELECT IFNULL(ReferQtyRate, 0) FROM AAAAAFT WHERE SelfID = ?"), {ware}).toDouble() <= 0)
        return c.setResult(-130);
    if (!md::runQuiet(h, QStringLiteral("INSERT INTO AAAAAEU(CompanyID, StockType, ClientID, WareID, Quantity, ReferQuantity, BlockNumber, "
                                        "ProduceDate, SaveTag) VALUES(?, ?, ?, ?, ?, ?, ?, ?, '')"),
                      {company, type, partner, ware, qty, refer, batch, produced.isEmpty() ? QVariant() : QVariant(produced)}))
        throw MethodError("the tool line could not be stored");
    c.setResult(c.db()->lastInsertRowId());
}

// (1304) user, company, partner, goods, stock type, production date, three empty texts, batch,
// var result: the lines removed; -101 the books not yet open, -1 no such line.
void deleteToolStock(Call& c)
{
    requireToolCaller(c, 11, "SrvDeleteToolStock");
    sqlite3* h = md::requireDb(c).handle();
    if (!booksOpen(h))
        return c.setResult(kOpeningPending);
    const QVariantList key{c.text(1).trimmed(), c.text(2).trimmed(), c.text(3).trimmed(), c.text(4).trimmed(), dateOrEmpty(c, 5),
                           c.text(9).trimmed()};
    const qint64 lines = store::scalar(h, QStringLiteral("SELECT COUNT(*) FROM AAAAAEU WHERE ") + QLatin1String(kToolLine), key).toLongLong();
    if (lines == 0)
        return c.setResult(-1);
    if (!md::runQuiet(h, QStringLiteral("DELETE FROM AAAAAEU WHERE ") + QLatin1String(kToolLine), key))
        throw MethodError("the tool line could not be removed");
    c.setResult(lines);
}

// (1307) user, company, partner, goods, stock type, production date, three empty texts, batch, new
// quantity, var result: 0; -101 the books not yet open, -1 no such line, -2 a quantity that is
// not a number or below 0 where the type does not allow it.
void setToolStockQuantity(Call& c)
{
    requireToolCaller(c, 12, "SrvSetToolStockQuantity");
    sqlite3* h = md::requireDb(c).handle();
    if (!booksOpen(h))
        return c.setResult(kOpeningPending);
    const QString type = c.text(4).trimmed();
    double qty = 0;
    if (!toolQuantity(c.arg(10), &qty) || (qty < 0 && !negativeAllowed(h, type)))
        return c.refuse(-2, QStringLiteral("the tool quantity"));
    const QVariantList key{c.text(1).trimmed(), c.text(2).trimmed(), c.text(3).trimmed(), type, dateOrEmpty(c, 5), c.text(9).trimmed()};
    const QVariant first = store::scalar(h, QStringLiteral("SELECT MIN(IndexID) FROM AAAAAEU WHERE ") + QLatin1String(kToolLine), key);
    if (first.isNull() || !first.isValid())
        return c.setResult(-1);
    // The line keeps one row with the new quantity.
    QVariantList others = key;
    others << first;
    if (!md::runQuiet(h, QStringLiteral("UPDATE AAAAAEU SET Quantity = ? WHERE IndexID = ?"), {qty, first})
        || !md::runQuiet(h, QStringLiteral("DELETE FROM AAAAAEU WHERE ") + QLatin1String(kToolLine) + QStringLiteral(" AND IndexID <> ?"), others))
        throw MethodError("the tool line could not be changed");
    c.setResult(0);
}

// (1306) user, company, change kind (1 add, 2 delete, 3 scrap, 4 loss), date, goods, person,
// quantity, reference quantity, batch, production date, three empty texts, memo, stock type, var
// result: the record's IndexID; -101 the books not yet open.
void logToolStockChange(Call& c)
{
    requireToolCaller(c, 16, "SrvLogToolStockChange");
    sqlite3* h = md::requireDb(c).handle();
    if (!booksOpen(h))
        return c.setResult(kOpeningPending);
    const qint64 kind = c.integer(2);
    if (kind < 1 || kind > 4)
        throw MethodError("malformed arguments: a change kind of 1 to 4 expected");
    double qty = 0, refer = 0;
    if (!toolQuantity(c.arg(6), &qty) || !toolQuantity(c.arg(7), &refer))
        return c.refuse(-2, QStringLiteral("the tool quantity"));
    const QVariantList values{c.text(1).trimmed(), kind, dateOrEmpty(c, 3), c.text(4).trimmed(), shortText(c, 5, 20), qty, refer,
                              shortText(c, 8, 50), dateOrEmpty(c, 9), shortText(c, 13, 200), shortText(c, 14, 20), c.userId(),
                              QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))};
    if (!md::runQuiet(h, QStringLiteral("INSERT INTO SRV_ToolStockLog(CompanyID, Kind, Date, WareID, PersonID, Quantity, ReferQuantity, "
                                        "BlockNumber, ProduceDate, Memo, StockType, Operator, LoggedAt) VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                      values))
        throw MethodError("the tool change could not be recorded");
    c.setResult(c.db()->lastInsertRowId());
}

} // namespace server::offbookstock

namespace server {

void registerOffBookStockMethods()
{
    Registry& r = Registry::instance();
    r.add({1168, QStringLiteral("SrvOffBookStock"), Access::Operator, Tx::None, offbookstock::offBookStock});
    r.add({1169, QStringLiteral("SrvOffBookWareLedger"), Access::Operator, Tx::None, offbookstock::offBookWareLedger});
    r.add({1170, QStringLiteral("SrvOffBookStockCheck"), Access::Operator, Tx::None, offbookstock::offBookStockCheck});
    r.add({1308, QStringLiteral("SrvPrepareToolStock"), Access::Operator, Tx::None, offbookstock::prepareToolStock});
    r.add({1305, QStringLiteral("SrvAddToolStock"), Access::Operator, Tx::Write, offbookstock::addToolStock});
    r.add({1304, QStringLiteral("SrvDeleteToolStock"), Access::Operator, Tx::Write, offbookstock::deleteToolStock});
    r.add({1307, QStringLiteral("SrvSetToolStockQuantity"), Access::Operator, Tx::Write, offbookstock::setToolStockQuantity});
    r.add({1306, QStringLiteral("SrvLogToolStockChange"), Access::Operator, Tx::Write, offbookstock::logToolStockChange});
}

} // namespace server
