// Timed promotions as the bills apply them: the promotion price of a goods, its buy-N-get-M
// rule and the whole-bill amount off. A scheme (AAAAAFM) is active when it is no template, its
// warehouse and partner are the bill's or empty, and the server's date and time lie inside its
// date range and daily window (both ends included; a window across midnight never matches).
// Ids are bound, never spliced into the text. The schemes themselves are written here too, by
// the scheme editor's save and the list's copy.
#include "server/methods/retail/promotions.h"

#include "server/core/Method.h"
#include "server/core/Session.h"
#include "server/methods/MasterDataCommon.h"
#include "server/posting/Posting.h"
#include "server/store/Db.h"

#include <QDate>
#include <QTime>
#include <iterator>
#include <sqlite3.h>

namespace server {

namespace promotions {

std::function<QDateTime()>& clockOverride()
{
    static std::function<QDateTime()> f;
    return f;
}

namespace {

QDateTime now()
{
    const auto& f = clockOverride();
    return f ? f() : QDateTime::currentDateTime();
}

// ?1 warehouse, ?2 partner, ?3 date "YYYY-MM-DD", ?4 time "HH:MM:SS". Stored dates may carry a
// time part and stored times a date part; only the part that matters is compared.
const char* const kActiveSchemes =
    "SELECT s.\"Index\" FROM AAAAAFM s WHERE IFNULL(s.IsTemplate, 0) = 0 "
    "AND (?1 = '' OR IFNULL(s.StockID, '') = ?1 OR IFNULL(s.StockID, '') = '') "
    "AND (?2 = '' OR IFNULL(s.ClientID, '') = ?2 OR IFNULL(s.ClientID, '') = '') "
    "AND ?3 BETWEEN substr(s.BeginDate, 1, 10) AND substr(s.EndDate, 1, 10) "
    "AND ?4 BETWEEN substr(s.BeginTime, -8) AND substr(s.EndTime, -8)";

struct Scope {
    QString stock, client, date, time;
    QVariantList binds() const { return {stock, client, date, time}; }
};

Scope scopeOf(const QString& stock, const QString& client)
{
    const QDateTime t = now();
    return {stock.trimmed(), client.trimmed(), t.date().toString(Qt::ISODate),
            t.time().toString(QStringLiteral("HH:mm:ss"))};
}

// Today's absolute quantities of the goods on the sales and till line tables, under the same
// warehouse and partner conditions as the scheme.
bool limitReached(sqlite3* h, const Scope& s, const QString& businessDate, const QString& ware, double limit)
{
    if (limit <= 0)
        return false;
    const QString part = QStringLiteral(
        "SELECT ABS(IFNULL(Quantity, 0)) AS q FROM %1 WHERE substr(Date, 1, 10) = ?5 AND WareID = ?6 "
        "AND (?1 = '' OR IFNULL(StockID, '') = ?1 OR IFNULL(StockID, '') = '') "
        "AND (?2 = '' OR IFNULL(ClientID, '') = ?2 OR IFNULL(ClientID, '') = '')");
    store::Stmt q(h, QStringLiteral("SELECT IFNULL(SUM(q), 0) FROM (") + part.arg(QStringLiteral("AAAAABB"))
                         + QStringLiteral(" UNION ALL ") + part.arg(QStringLiteral("AAAAAAZ")) + QStringLiteral(")"));
    QVariantList b = s.binds();
    b << businessDate.left(10) << ware;
    q.bindAll(b);
    if (!q.step())
        return false;
    return q.real(0) >= limit - 1e-9;
}

// Promotion price of a goods: 0 user, 1 company, 2 warehouse, 3 goods, 4 partner, 5 business
// date, var 6 Index, 7 SalePrice, 8 RetailPrice, 9 DisCount, 10 UnitID, 11 UnitName, 12 UnitNo,
// 13 UnitRate, 14 result: 0 found, -2 none or the day's limit reached, -1 failed. Of several
// active lines the one of the lowest scheme Index is taken, so the choice repeats.
void timePromotionPrice(Call& c)
{
    md::requireArgs(c, 15, "SrvTimePromotionPrice", md::ArgsText::Takes);
    c.requireOwnUser(0);
    sqlite3* h = c.handle();
    const Scope s = scopeOf(c.text(2), c.text(4));
    const QString ware = c.text(3).trimmed();
    store::Stmt q(h, QStringLiteral(
                         "SELECT a.\"Index\", IFNULL(a.SalePrice, 0), IFNULL(a.RetailPrice, 0), IFNULL(a.Discount, 0), "
                         "IFNULL(a.UnitID, ''), IFNULL(MAX(i.LongName), ''), IFNULL(a.UnitRate, 0), "
                         "IFNULL(MAX(u.UnitRowNumber), 0), IFNULL(MAX(a.FinityQuantity), 0) "
                         "FROM AAAAAFL a LEFT JOIN AAAAAFX u ON a.WareID = u.WareID AND a.UnitID = u.UnitID "
                         "LEFT JOIN AAAAAFN i ON a.UnitID = i.SelfID AND a.UnitID <> '' "
                         "WHERE a.WareID = ?5 AND a.\"Index\" IN (%1) "
                         "GROUP BY a.\"Index\", a.SalePrice, a.RetailPrice, a.Discount, a.UnitID, a.UnitRate "
                         "ORDER BY a.\"Index\" LIMIT 1")
                         .arg(QLatin1String(kActiveSchemes)));
    QVariantList b = s.binds();
    b << ware;
    q.bindAll(b);
    if (!q.ok())
        return c.setResult(-1);
    if (!q.step())
        return c.setResult(q.error().isEmpty() ? -2 : -1);
    const double limit = q.real(8);
    c.set(6, q.integer(0));
    c.set(7, q.real(1));
    c.set(8, q.real(2));
    c.set(9, q.real(3));
    c.set(10, q.text(4));
    c.set(11, q.text(5));
    c.set(12, q.integer(7));
    c.set(13, q.real(6));
    q.reset();
    if (limitReached(h, s, c.text(5), ware, limit))
        return c.setResult(-2);
    c.setResult(0);
}

// Buy-N-get-M rule of a goods: 0 user, 1 company, 2 warehouse, 3 goods, 4 partner, var 5
// BuyQuantity, 6 GiveQuantity, 7 IsGiveOne, 8 result (0; -1 failed). Each is the largest over
// the active lines, taken independently; all 0 when no line is active.
void timePromotionGift(Call& c)
{
    md::requireArgs(c, 9, "SrvTimePromotionGift", md::ArgsText::Takes);
    c.requireOwnUser(0);
    const Scope s = scopeOf(c.text(2), c.text(4));
    store::Stmt q(c.handle(), QStringLiteral("SELECT IFNULL(MAX(BuyQuantity), 0), IFNULL(MAX(GiveQuantity), 0), "
                                             "IFNULL(MAX(IsGiveOne), 0) FROM AAAAAFL WHERE WareID = ?5 AND \"Index\" IN (%1)")
                                  .arg(QLatin1String(kActiveSchemes)));
    QVariantList b = s.binds();
    b << c.text(3).trimmed();
    q.bindAll(b);
    if (!q.ok() || !q.step())
        return c.setResult(-1);
    c.set(5, q.real(0));
    c.set(6, q.real(1));
    c.set(7, q.integer(2));
    c.setResult(0);
}

// Whole-bill amount off: 0 user, 1 company, 2 warehouse, 3 partner, 4 goods ids and 5 their
// tax-inclusive amounts (two arrays, one entry per bill row), var 6 amount, 7 result: 0 when an
// amount above 0 applies, else -2. The rows whose goods an active scheme lists make the
// promoted total; the largest LargessSumTo of the active schemes whose ConsumeSumTo it reaches
// wins, whichever goods those schemes list.
void timePromotionAmountOff(Call& c)
{
    md::requireArgs(c, 8, "SrvTimePromotionAmountOff", md::ArgsText::Takes);
    c.requireOwnUser(0);
    sqlite3* h = c.handle();
    const Scope s = scopeOf(c.text(2), c.text(3));
    const QVariantList wares = c.list(4);
    const QVariantList amounts = c.list(5);
    if (wares.size() != amounts.size())
        throw MethodError("malformed arguments: SrvTimePromotionAmountOff takes one amount per goods");
    store::Stmt listed(h, QStringLiteral("SELECT 1 FROM AAAAAFL WHERE WareID = ?5 AND \"Index\" IN (%1) LIMIT 1")
                              .arg(QLatin1String(kActiveSchemes)));
    if (!listed.ok())
        return c.setResult(-1);
    double total = 0;
    for (int i = 0; i < wares.size(); ++i) {
        const QString ware = wares[i].toString().trimmed();
        if (ware.isEmpty())
            continue;
        listed.reset();
        QVariantList b = s.binds();
        b << ware;
        listed.bindAll(b);
        if (listed.step())
            total += amounts[i].toDouble();
    }
    listed.reset();
    QString sql = QLatin1String(kActiveSchemes);
    sql.replace(QStringLiteral("SELECT s.\"Index\""), QStringLiteral("SELECT IFNULL(MAX(s.LargessSumTo), 0)"));
    store::Stmt q(h, sql + QStringLiteral(" AND IFNULL(s.ConsumeSumTo, 0) <= ?5 + 0.000001"));
    QVariantList b = s.binds();
    b << total;
    q.bindAll(b);
    if (!q.ok() || !q.step())
        return c.setResult(-1);
    const double amount = q.real(0);
    c.set(6, amount > 0 ? amount : 0.0);
    c.setResult(amount > 0 ? 0 : -2);
}

// The scheme editor's and list's writes, with bound values: a scheme's header and lines are
// replaced together, so a save that fails half-way never leaves a scheme without its lines.
constexpr int kRightPromotions = 521;

const char* const kSchemeTexts[] = {"LongName", "RecordDate", "ClientID", "StockID", "HandID",
                                    "BeginDate", "EndDate", "BeginTime", "EndTime", "Memo"};
const char* const kSchemeNumbers[] = {"ConsumeSumTo", "LargessSumTo", "DefDiscount", "IsActivities", "IsWebShop",
                                      "IsExclusive", "IsNotSpecial", "IsPresentAdd", "OrderNo"};
const char* const kSchemeLineColumns[] = {"WareID", "SalePrice", "RetailPrice", "Discount", "BuyQuantity",
                                          "GiveQuantity", "IsGiveOne", "FinityQuantity", "UnitID", "UnitRate"};
constexpr int kSchemeTextLimit = 250;

bool schemeDate(const QString& t) { return QDate::fromString(t, Qt::ISODate).isValid(); }
bool schemeTime(const QString& t) { return QTime::fromString(t, QStringLiteral("HH:mm:ss")).isValid(); }

bool insertSchemeLines(sqlite3* h, qint64 index, const QVariantList& lines)
{
    QStringList cols{QStringLiteral("\"Index\"")};
    for (const char* c : kSchemeLineColumns)
        cols << QString::fromLatin1(c);
    const QString sql = QStringLiteral("INSERT INTO AAAAAFL(%1) VALUES(?,?,?,?,?,?,?,?,?,?,?)").arg(cols.join(u','));
    for (const QVariant& v : lines) {
        const QVariantList l = v.toList();
        if (l.size() != int(std::size(kSchemeLineColumns)) || l[0].toString().trimmed().isEmpty())
            return false;
        QVariantList b{index};
        for (int i = 0; i < l.size(); ++i)
            b << (i == 0 || i == 8 ? QVariant(l[i].toString().trimmed()) : i == 6 ? QVariant(l[i].toInt()) : QVariant(l[i].toDouble()));
        if (!md::runQuiet(h, sql, b))
            return false;
    }
    return true;
}

// 0 user, 1 company, 2 Index (0 a new scheme), 3 kind (0 scheme, 1 template), 4 the header
// texts (kSchemeTexts), 5 its numbers (kSchemeNumbers), 6 the lines (each kSchemeLineColumns),
// 7 result: the scheme's Index; -1 bad values (no employee, reversed dates, a malformed date,
// time or line, a text over its size), -2 the scheme is gone.
void saveTimePromotion(Call& c)
{
    md::requireArgs(c, 8, "SrvSaveTimePromotion", md::ArgsText::Takes);
    const QString user = c.requireOwnUser(0);
    md::requireClientRight(c, kRightPromotions, 1);
    sqlite3* h = c.handle();
    const qint64 index = c.integer(2);
    const int kind = c.integer(3) == 1 ? 1 : 0;
    const QVariantList texts = c.list(4);
    const QVariantList numbers = c.list(5);
    if (texts.size() != int(std::size(kSchemeTexts)) || numbers.size() != int(std::size(kSchemeNumbers)))
        throw MethodError("malformed arguments: SrvSaveTimePromotion takes the scheme's texts and numbers");
    QVariantList binds;
    for (const QVariant& t : texts) {
        const QString v = t.toString().trimmed();
        if (v.size() > kSchemeTextLimit)
            return c.setResult(-1);
        binds << v;
    }
    const QString hand = binds[4].toString(), begin = binds[5].toString(), end = binds[6].toString();
    if (hand.isEmpty() || !schemeDate(begin) || !schemeDate(end) || begin > end || !schemeTime(binds[7].toString())
        || !schemeTime(binds[8].toString()))
        return c.setResult(-1);
    for (const QVariant& n : numbers)
        binds << n.toDouble();
    binds[binds.size() - 1] = numbers.last().toLongLong(); // OrderNo
    binds << user << kind;
    QStringList cols;
    for (const char* t : kSchemeTexts)
        cols << QString::fromLatin1(t);
    for (const char* n : kSchemeNumbers)
        cols << QString::fromLatin1(n);
    cols << QStringLiteral("RecordID") << QStringLiteral("IsTemplate");
    qint64 id = index;
    if (index <= 0) {
        QStringList marks;
        for (int i = 0; i < cols.size(); ++i)
            marks << QStringLiteral("?");
        if (!md::runQuiet(h, QStringLiteral("INSERT INTO AAAAAFM(%1) VALUES(%2)").arg(cols.join(u','), marks.join(u',')), binds))
            return c.setResult(-1);
        id = sqlite3_last_insert_rowid(h);
    } else {
        if (store::scalar(h, QStringLiteral("SELECT COUNT(*) FROM AAAAAFM WHERE \"Index\" = ?"), {index}).toInt() == 0)
            return c.setResult(-2);
        QStringList sets;
        for (const QString& col : cols)
            sets << col + QStringLiteral(" = ?");
        binds << index;
        if (!md::runQuiet(h, QStringLiteral("UPDATE AAAAAFM SET %1 WHERE \"Index\" = ?").arg(sets.join(u',')), binds)
            || !md::runQuiet(h, QStringLiteral("DELETE FROM AAAAAFL WHERE \"Index\" = ?"), {index}))
            return c.setResult(-1);
    }
    if (!insertSchemeLines(h, id, c.list(6)))
        return c.setResult(-1);
    c.setResult(id);
}

// (1268) 0 user, 1 company, 2 source Index, 3 partner SelfID (empty: none), 4 kind of the copy
// (0 scheme, 1 template), 5 result: the new Index, -1 when the source is gone. The copy is
// entered today by the caller and keeps the source's name, rules and lines.
void copyTimePromotion(Call& c)
{
    md::requireArgs(c, 6, "SrvCopyTimePromotion", md::ArgsText::Takes);
    const QString user = c.requireOwnUser(0);
    md::requireClientRight(c, kRightPromotions, 1);
    sqlite3* h = c.handle();
    const qint64 source = c.integer(2);
    const QString partner = c.text(3).trimmed();
    const int kind = c.integer(4) == 1 ? 1 : 0;
    if (!partner.isEmpty() && !bills::leafExists(h, QStringLiteral("AAAAABY"), partner))
        return c.setResult(-1);
    QStringList keep;
    for (const QString& col : md::columnsOf(h, QStringLiteral("AAAAAFM")))
        if (col.compare(QLatin1String("Index"), Qt::CaseInsensitive) && col.compare(QLatin1String("ClientID"), Qt::CaseInsensitive)
            && col.compare(QLatin1String("RecordDate"), Qt::CaseInsensitive) && col.compare(QLatin1String("RecordID"), Qt::CaseInsensitive)
            && col.compare(QLatin1String("IsTemplate"), Qt::CaseInsensitive))
            keep << md::quoteIdent(col);
    const QString k = keep.join(u',');
    if (!md::runQuiet(h, QStringLiteral("INSERT INTO AAAAAFM(%1, ClientID, RecordDate, RecordID, IsTemplate) "
                                        "SELECT %1, ?, ?, ?, ? FROM AAAAAFM WHERE \"Index\" = ?").arg(k),
                      {partner, now().date().toString(Qt::ISODate), user, kind, source})
        || sqlite3_changes(h) != 1)
        return c.setResult(-1);
    const qint64 id = sqlite3_last_insert_rowid(h);
    QStringList lineCols;
    for (const char* col : kSchemeLineColumns)
        lineCols << QString::fromLatin1(col);
    const QString l = lineCols.join(u',');
    if (!md::runQuiet(h, QStringLiteral("INSERT INTO AAAAAFL(\"Index\", %1) SELECT ?, %1 FROM AAAAAFL WHERE \"Index\" = ? ORDER BY IndexID").arg(l),
                      {id, source}))
        return c.setResult(-1);
    c.setResult(id);
}

} // namespace

} // namespace promotions

void registerPromotionMethods()
{
    Registry& r = Registry::instance();
    r.add({0, QStringLiteral("SrvTimePromotionPrice"), Access::Operator, Tx::None, promotions::timePromotionPrice});
    r.add({0, QStringLiteral("SrvTimePromotionGift"), Access::Operator, Tx::None, promotions::timePromotionGift});
    r.add({0, QStringLiteral("SrvTimePromotionAmountOff"), Access::Operator, Tx::None, promotions::timePromotionAmountOff});
    r.add({0, QStringLiteral("SrvSaveTimePromotion"), Access::Operator, Tx::Write, promotions::saveTimePromotion});
    r.add({1268, QStringLiteral("SrvCopyTimePromotion"), Access::Operator, Tx::Write, promotions::copyTimePromotion});
}

} // namespace server
