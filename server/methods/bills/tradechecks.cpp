// Checks and look-ups the trade bills make while a bill is entered and before it is saved: the
// member card's limits (1072) and spending limits (1079), sales quantity limits and their settings (30045, 30044), the
// partner's own goods code and the valuation-receipt conversion (1074, 1509), and the unit a
// partner trades a goods in (30037).
#include "server/posting/Posting.h"

#include "server/core/Method.h"
#include "server/core/Session.h"
#include "server/methods/MasterDataCommon.h"
#include "server/store/Db.h"
#include "server/store/Sql.h"

#include <QDate>
#include <cmath>
#include <sqlite3.h>

namespace server::tradechecks {

namespace {

using bills::holdsRight;

constexpr double kEps = 1e-7;

using md::requireArgs;
using md::runQuiet;

bool isInteger(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::UInt: case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

QString today()
{
    return QDate::currentDate().toString(Qt::ISODate);
}

// ---- member cards -----------------------------------------------------------------------------

struct Card {
    bool usable = false; // found, in use and not expired
    double discount = 100;
    bool extend = false;
    double limitSum = 0;
    int limitCount = 0;
    int period = 0; // 0 per bill, 1 month, 2 quarter, 3 year, 4 in total, 5 own span
    QString spanBegin, spanEnd;
    double maxDiscount = 0;
    bool autoDiscount = false; // the rate comes from the band of the card's accumulated spending
    bool inBand = true;
};

Card readCard(sqlite3* h, qint64 cardId)
{
    Card c;
    store::Stmt q(h, QStringLiteral(
                         "SELECT w.CardState, substr(IFNULL(w.ValidDate, ''), 1, 10), IFNULL(t.Discount, 100), IFNULL(t.Extend, 'F'), "
                         "IFNULL(t.LimitSumTo, 0), IFNULL(t.LimitCount, 0), IFNULL(t.LimitPeriodTime, 0), "
                         "substr(IFNULL(t.LimitUserBegin, ''), 1, 10), substr(IFNULL(t.LimitUserEnd, ''), 1, 10), "
                         "IFNULL(t.MaxDiscountSum, 0), IFNULL(t.AutoDiscount, 0), "
                         "(SELECT b.DiscountRate FROM AAAAACY b WHERE b.MemberTypeID = w.MemberTypeID "
                         "AND b.DiscountBegin <= IFNULL(w.NowSumTo, 0) AND b.DiscountEnd >= IFNULL(w.NowSumTo, 0) "
                         "ORDER BY b.DiscountBegin DESC LIMIT 1) "
                         "FROM AAAAACW w LEFT JOIN AAAAACZ t ON t.MemberTypeID = w.MemberTypeID WHERE w.CardID = ?"));
    q.bind(1, cardId);
    if (!q.step())
        return c;
    const QString valid = q.text(1);
    c.usable = q.integer(0) == 0 && (valid.isEmpty() || valid >= today());
    c.discount = q.real(2) > kEps ? q.real(2) : 100;
    const QString ext = q.text(3).trimmed().toUpper();
    c.extend = ext == QLatin1String("T") || ext == QLatin1String("1");
    c.limitSum = q.real(4);
    c.limitCount = int(q.integer(5));
    c.period = int(q.integer(6));
    c.spanBegin = q.text(7);
    c.spanEnd = q.text(8);
    c.maxDiscount = q.real(9);
    c.autoDiscount = q.real(10) > 0.5;
    if (c.autoDiscount) {
        c.inBand = !q.isNull(11);
        c.discount = c.inBand && q.real(11) > kEps ? q.real(11) : 100;
    }
    return c;
}

// The first day the card's limit period counts from; empty for every bill since the card began.
QString periodStart(const Card& c)
{
    const QDate d = QDate::currentDate();
    switch (c.period) {
    case 1: return QDate(d.year(), d.month(), 1).toString(Qt::ISODate);
    case 2: return QDate(d.year(), (d.month() - 1) / 3 * 3 + 1, 1).toString(Qt::ISODate);
    case 3: return QDate(d.year(), 1, 1).toString(Qt::ISODate);
    case 5: return c.spanBegin;
    default: return QString();
    }
}

struct Usage {
    double spent = 0;
    double discounted = 0;
    int uses = 0;
};

// What the card bought since `since`: posted sales and returns (returns count against both
// figures) and completed till bills. A sales bill that merely settles till bills is left out, as
// its till bills already count; reversed bills and their red copies cancel out and are left out.
Usage cardUsage(sqlite3* h, qint64 cardId, const QString& since)
{
    Usage u;
    store::Stmt q(h, QStringLiteral(
                         "SELECT m.BillType, SUM(ABS(l.TaxSumTo)), SUM(ABS(l.SumTo) - ABS(l.DiscountSumTo)) "
                         "FROM AAAAABG m JOIN AAAAABB l ON l.BillID = m.BillID AND l.Orientation = 1001 "
                         "WHERE m.VipCardID = ?1 AND m.Draft = 2 AND m.StageID IS NULL "
                         "AND IFNULL(m.OldAbolish, 'F') NOT IN ('T', '1') AND substr(m.Date, 1, 10) >= ?2 "
                         "AND m.BillType IN (115, 116, 121, 226, 227) "
                         "AND NOT EXISTS (SELECT 1 FROM AAAAABK r WHERE r.BakBillID = m.BillID) GROUP BY m.BillID "
                         "UNION ALL "
                         "SELECT m.BillType, SUM(ABS(l.TaxSumTo)), SUM(ABS(l.SumTo) - ABS(l.DiscountSumTo)) "
                         "FROM AAAAABK m JOIN AAAAAAZ l ON l.BillID = m.BillID AND l.Orientation = 1001 "
                         "WHERE m.VipCardID = ?1 AND m.Draft = 3 AND m.StageID IS NULL AND m.BillType IN (117, 118) "
                         "AND substr(m.Date, 1, 10) >= ?2 GROUP BY m.BillID"));
    q.bindAll({cardId, since});
    while (q.step()) {
        const int type = int(q.integer(0));
        const bool back = type == 116 || type == 118 || type == 227;
        u.spent += back ? -q.real(1) : q.real(1);
        u.discounted += back ? -q.real(2) : q.real(2);
        if (!back)
            ++u.uses;
    }
    return u;
}

// The tens digit of a money-limit code names the period: 4 per bill, 5 month, 6 quarter, 7 year,
// 8 the card's own span (which also stands for "in total").
int periodDigit(int period)
{
    switch (period) {
    case 0: return 4;
    case 1: return 5;
    case 2: return 6;
    case 3: return 7;
    default: return 8;
    }
}

int useCountCode(int period)
{
    switch (period) {
    case 1: return -5;
    case 2: return -6;
    case 3: return -7;
    case 5: return -8;
    default: return -4;
    }
}

struct LimitCheck {
    int code = 0;
    double limit = 0;
};

LimitCheck checkLimits(sqlite3* h, qint64 cardId, const Card& card, double amount, double discount)
{
    if (!card.usable)
        return {-1, 0};
    if (!card.inBand)
        return {-2, 0};
    if (!card.extend)
        return {};
    if (card.period == 5) {
        const QString d = today();
        if ((!card.spanBegin.isEmpty() && d < card.spanBegin) || (!card.spanEnd.isEmpty() && d > card.spanEnd))
            return {-3, 0};
    }
    const bool perBill = card.period == 0;
    const Usage used = perBill ? Usage{} : cardUsage(h, cardId, periodStart(card));
    if (!perBill && card.limitCount > 0 && used.uses + 1 > card.limitCount)
        return {useCountCode(card.period), double(card.limitCount)};
    const int digit = periodDigit(card.period);
    if (card.limitSum > kEps && used.spent + amount > card.limitSum + kEps)
        return {-(digit * 10 + 1), card.limitSum};
    if (card.maxDiscount > kEps && used.discounted + discount > card.maxDiscount + kEps)
        return {-(digit * 10 + 2), card.maxDiscount};
    return {};
}

// (1072) user, company, card ID, bill total, discount given, var discount percent, var limit,
// var code. The repair forms send (user, company, amount, mode, card ID, ...). Codes: 0 the card
// applies; -1 missing, stopped or expired; -2 spending outside the automatic discount bands; -3 outside the card type's span; -4..-8 use counts;
// -41..-82 spending (x1) and discount (x2) limits per period, with the limit exceeded.
void checkBillLimits(Call& c)
{
    requireArgs(c, 8);
    c.requireOwnUser(0);
    const bool repairForm = !isInteger(c.arg(2)) && isInteger(c.arg(4));
    const qint64 cardId = repairForm ? c.integer(4) : c.integer(2);
    const double amount = repairForm ? c.real(2) : c.real(3);
    const double discount = repairForm ? 0.0 : std::fabs(c.real(4));
    sqlite3* h = c.handle();
    const Card card = readCard(h, cardId);
    const LimitCheck r = checkLimits(h, cardId, card, std::fabs(amount), discount);
    c.set(5, qint64(std::llround(card.usable ? card.discount : 100)));
    c.set(6, r.limit);
    c.set(7, r.code);
}

// (1079) user, company, card ID, net amount, discount, var spend limit, var spent, var discount
// limit, var discounted, var result: 0; -1 spending above the limit, -3 discounts above theirs
// (both asked); -2 the card cannot be used. The spent and discounted figures include this bill.
void checkCardSpend(Call& c)
{
    requireArgs(c, 10);
    c.requireOwnUser(0);
    const qint64 cardId = c.integer(2);
    const double amount = std::fabs(c.real(3));
    const double discount = std::fabs(c.real(4));
    sqlite3* h = c.handle();
    const Card card = readCard(h, cardId);
    if (!card.usable) {
        for (int i = 5; i <= 8; ++i)
            c.set(i, 0.0);
        c.setResult(-2);
        return;
    }
    const bool limited = card.extend;
    const Usage used = !limited || card.period == 0 ? Usage{} : cardUsage(h, cardId, periodStart(card));
    const double spent = used.spent + amount;
    const double discounted = used.discounted + discount;
    c.set(5, limited ? card.limitSum : 0.0);
    c.set(6, spent);
    c.set(7, limited ? card.maxDiscount : 0.0);
    c.set(8, discounted);
    if (limited && card.limitSum > kEps && spent > card.limitSum + kEps)
        c.setResult(-1);
    else if (limited && card.maxDiscount > kEps && discounted > card.maxDiscount + kEps)
        c.setResult(-3);
    else
        c.setResult(0);
}

// ---- 30045 sales quantity limits --------------------------------------------------------------

struct SaleLimit {
    double bill = 0, day = 0, realName = 0, special = 0;
    int realNameDays = 0;
    bool useRealName = false;
};

// The setting for the goods (or the nearest class above it) and the customer, else for every
// customer.
bool readSaleLimit(sqlite3* h, int kind, const QString& ware, const QString& client, SaleLimit* out)
{
    store::Stmt q(h, QStringLiteral("SELECT BillLimitQty, DayLimitQty, RealNameDay, RealNameQty, SpecPriceQty, UseRealName "
                                    "FROM SRV_SaleQtyLimit WHERE BillKind = ?1 AND WareID <> '' AND substr(?2, 1, length(WareID)) = WareID "
                                    "AND (ClientID = ?3 OR ClientID = '') "
                                    "ORDER BY length(WareID) DESC, (ClientID = ?3) DESC LIMIT 1"));
    q.bindAll({kind, ware, client});
    if (!q.step())
        return false;
    out->bill = q.real(0);
    out->day = q.real(1);
    out->realNameDays = int(q.integer(2));
    out->realName = q.real(3);
    out->special = q.real(4);
    out->useRealName = q.integer(5) != 0;
    return true;
}

// Posted base quantities of the goods sold by this kind of bill since `since`, by partner and by
// the buyer's certificate when given.
double soldSince(sqlite3* h, int kind, const QString& ware, const QString& client, const QString& certificate,
                 const QString& since)
{
    QString master = QStringLiteral("AAAAABG"), lines = QStringLiteral("AAAAABB"), types = QStringLiteral("115, 121, 226");
    QString state = QStringLiteral("m.Draft = 2");
    if (kind == 0) {
        master = QStringLiteral("AAAAABK");
        lines = QStringLiteral("AAAAAAZ");
        types = QStringLiteral("117");
        state = QStringLiteral("m.Draft = 3");
    } else if (kind == 2) {
        lines = QStringLiteral("AAAAAAT");
        types = QStringLiteral("222, 223");
    }
    store::Sql sql(QStringLiteral("SELECT IFNULL(SUM(ABS(l.Quantity) * (CASE WHEN l.UnitRate = 0 THEN 1 ELSE l.UnitRate END)), 0) "
                                  "FROM %1 m JOIN %2 l ON l.BillID = m.BillID WHERE %3 AND m.StageID IS NULL "
                                  "AND IFNULL(m.OldAbolish, 'F') NOT IN ('T', '1') AND m.BillType IN (%4) "
                                  "AND l.WareID = ? AND substr(m.Date, 1, 10) >= ?")
                       .arg(master, lines, state, types),
                   ware, since);
    if (!client.isEmpty())
        sql += store::Sql(QStringLiteral(" AND m.ClientID = ?"), client);
    if (!certificate.isEmpty())
        sql += store::Sql(QStringLiteral(" AND TRIM(l.MemoField2) = ?"), certificate);
    return store::scalar(h, sql.text(), sql.values()).toDouble();
}

// ---- 30044 the settings ------------------------------------------------------------------------

constexpr int kSaleLimitRight = 532;
// A quantity beyond this is a typing slip, not a limit.
constexpr double kMaxLimitQty = 1e9;
constexpr int kMaxRealNameDays = 3660;

bool limitQty(const QVariant& v, double* out)
{
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok || !std::isfinite(d) || d < 0 || d > kMaxLimitQty)
        return false;
    *out = d;
    return true;
}

// 'R': the settings of the bill kind, narrowed to the goods (or class) and the customer.
void readSaleLimits(Call& c, sqlite3* h, int kind, const QString& ware, const QString& client)
{
    QString sql = QStringLiteral(
        "SELECT s.WareID AS WareId, s.ClientID AS ClientID, IFNULL(b.CodeName, '') AS BCodeName, IFNULL(b.LongName, '') AS BLongName, "
        "IFNULL(g.CodeName, '') AS PCodeName, IFNULL(g.LongName, '') AS PLongName, IFNULL(g.UnitName0, '') AS UnitName0, "
        "IFNULL(g.BarCode, '') AS BarCode, IFNULL(g.Standard, '') AS Standard, IFNULL(g.WareType, '') AS WareType, "
        "IFNULL(g.ProducingArea, '') AS ProducingArea, s.BillLimitQty, s.DayLimitQty, s.RealNameDay, s.RealNameQty, s.SpecPriceQty, "
        "CASE WHEN s.UseRealName <> 0 THEN 'True' ELSE 'False' END AS UseRealName "
        "FROM SRV_SaleQtyLimit s LEFT JOIN AAAAAFT g ON g.SelfID = s.WareID LEFT JOIN AAAAABY b ON b.SelfID = s.ClientID AND s.ClientID <> '' "
        "WHERE s.BillKind = ?");
    QVariantList b{kind};
    if (!ware.isEmpty() && ware != md::kRoot) {
        sql += QStringLiteral(" AND substr(s.WareID, 1, length(?)) = ?");
        b << ware << ware;
    }
    if (!client.isEmpty()) {
        sql += QStringLiteral(" AND s.ClientID = ?");
        b << client;
    }
    sql += QStringLiteral(" ORDER BY s.ClientID, g.CodeName, s.WareID");
    if (md::prepareRows(c, md::kQueryProvider, h, sql, b, "sale limits") < 0)
        return c.setResult(-101);
    c.setResult(0);
}

// (30044) user, company, operation 'R' / 'I' / 'W' / 'D', bill kind 0-2, goods ID (a class for
// 'I'), customer ID ('' every customer; always '' for retail bills), bill limit, day limit,
// real-name days, real-name limit, special-price limit, real-name flag, var result. 'I' adds a
// setting with no limits for each goods of the class not yet set and answers how many; 'W'
// stores one goods' values (0 and more, within range); 'D' answers 0 when it deleted the
// setting, -2 when there was none; -101 a failed read, -103 a failed write, -1 a refused value.
void wareSaleQtyLimit(Call& c)
{
    requireArgs(c, 13, "SrvWareSaleQtyLimit");
    c.requireOwnUser(0);
    md::requireRight(c, kSaleLimitRight, 1);
    sqlite3* h = md::requireDb(c).handle();
    const QString op = c.text(2).trimmed().toUpper();
    const int kind = int(c.integer(3));
    const QString ware = c.text(4).trimmed();
    const QString client = kind == 0 ? QString() : c.text(5).trimmed();
    if (!isInteger(c.arg(3)) || kind < 0 || kind > 2)
        return c.refuse(-1, QStringLiteral("the bill kind must be 0, 1 or 2"));
    if (op == QLatin1String("R"))
        return readSaleLimits(c, h, kind, ware, client);
    if (ware.isEmpty())
        return c.refuse(-1, QStringLiteral("a goods is required"));
    if (op == QLatin1String("D")) {
        if (!runQuiet(h, QStringLiteral("DELETE FROM SRV_SaleQtyLimit WHERE BillKind = ? AND WareID = ? AND ClientID = ?"), {kind, ware, client}))
            return c.setResult(-103);
        return c.setResult(sqlite3_changes(h) > 0 ? 0 : -2);
    }
    if (!client.isEmpty() && store::scalar(h, QStringLiteral("SELECT COUNT(*) FROM AAAAABY WHERE SelfID = ?"), {client}).toInt() == 0)
        return c.refuse(-1, QStringLiteral("no such customer"));
    if (op == QLatin1String("I")) {
        // The goods itself, or every goods below the class.
        const QString sql = QStringLiteral(
            "INSERT OR IGNORE INTO SRV_SaleQtyLimit(BillKind, WareID, ClientID) SELECT ?, SelfID, ? FROM AAAAAFT "
            "WHERE IFNULL(deleted, 0) = 0 AND IFNULL(NodeSum, 0) = 0 AND SelfID <> '00000' AND substr(SelfID, 1, length(?)) = ?");
        if (!runQuiet(h, sql, {kind, client, ware, ware}))
            return c.setResult(-103);
        return c.setResult(sqlite3_changes(h));
    }
    if (op != QLatin1String("W"))
        return c.refuse(-1, QStringLiteral("unknown operation ") + op);
    double bill = 0, day = 0, realName = 0, special = 0;
    bool ok = false;
    const int days = c.arg(8).toInt(&ok);
    if (!limitQty(c.arg(6), &bill) || !limitQty(c.arg(7), &day) || !limitQty(c.arg(9), &realName) || !limitQty(c.arg(10), &special)
        || !ok || days < 0 || days > kMaxRealNameDays)
        return c.refuse(-1, QStringLiteral("a limit must be a number from 0 up"));
    if (store::scalar(h, QStringLiteral("SELECT COUNT(*) FROM AAAAAFT WHERE SelfID = ? AND IFNULL(NodeSum, 0) = 0"), {ware}).toInt() == 0)
        return c.refuse(-1, QStringLiteral("no such goods"));
    const QString sql = QStringLiteral(
        "INSERT INTO SRV_SaleQtyLimit(BillKind, WareID, ClientID, BillLimitQty, DayLimitQty, RealNameDay, RealNameQty, SpecPriceQty, UseRealName) "
        "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT(BillKind, WareID, ClientID) DO UPDATE SET BillLimitQty = excluded.BillLimitQty, "
        "DayLimitQty = excluded.DayLimitQty, RealNameDay = excluded.RealNameDay, RealNameQty = excluded.RealNameQty, "
        "SpecPriceQty = excluded.SpecPriceQty, UseRealName = excluded.UseRealName");
    if (!runQuiet(h, sql, {kind, ware, client, bill, day, days, realName, special, c.arg(11).toBool() ? 1 : 0}))
        return c.setResult(-103);
    c.setResult(0);
}

// (30045) user, company, bill kind (0 retail, 1 sales, 2 distribution), goods, partner,
// special-price flag, the goods' total quantity on the bill, buyer's certificate, var result:
// 0 allowed; -1 per-bill limit, -2 daily limit, -3 real-name limit, -4 special-price limit.
void checkSaleLimit(Call& c)
{
    requireArgs(c, 9);
    c.requireOwnUser(0);
    const int kind = int(c.integer(2));
    const QString ware = c.text(3).trimmed();
    const QString client = c.text(4).trimmed();
    const bool special = c.arg(5).toBool() || c.real(5) > kEps;
    const double qty = std::fabs(c.real(6));
    const QString certificate = c.text(7).trimmed();
    sqlite3* h = c.handle();
    SaleLimit l;
    if (!readSaleLimit(h, kind, ware, client, &l)) {
        c.setResult(0);
        return;
    }
    if (l.bill > kEps && qty > l.bill + kEps) {
        c.setResult(-1);
        return;
    }
    if (l.day > kEps && soldSince(h, kind, ware, client, QString(), today()) + qty > l.day + kEps) {
        c.setResult(-2);
        return;
    }
    if (l.useRealName && l.realName > kEps) {
        // Without a certificate a real-name sale cannot be counted, so it is refused.
        const QString since = QDate::currentDate().addDays(-qMax(0, l.realNameDays - 1)).toString(Qt::ISODate);
        if (certificate.isEmpty() || soldSince(h, kind, ware, QString(), certificate, since) + qty > l.realName + kEps) {
            c.setResult(-3);
            return;
        }
    }
    if (special && l.special > kEps && qty > l.special + kEps) {
        c.setResult(-4);
        return;
    }
    c.setResult(0);
}

// ---- 1074 / 1509 ------------------------------------------------------------------------------

// (user, company, partner, goods, var code, var result): the partner's own code of the goods;
// -1 and an empty code when it has none.
void clientWareCode(Call& c)
{
    const QVariant v = store::scalar(c.handle(),
                                     QStringLiteral("SELECT CodeName FROM AAAAAFV WHERE MultiMode = 1 AND ClientID = ? AND WareID = ? "
                                                    "AND TRIM(CodeName) <> '' ORDER BY IndexID DESC LIMIT 1"),
                                     {c.text(2).trimmed(), c.text(3).trimmed()});
    const QString code = v.isValid() ? v.toString().trimmed() : QString();
    c.set(4, code);
    c.setResult(code.isEmpty() ? -1 : 0);
}

bills::Line lineFromRow(store::Stmt& q)
{
    bills::Line line;
    const QStringList& cols = bills::lineColumns();
    line.values.resize(cols.size());
    for (int i = 0; i < q.columnCount(); ++i) {
        const QString name = q.columnName(i);
        if (name.compare(QLatin1String("BillDetailID"), Qt::CaseInsensitive) == 0)
            line.detailId = q.integer(i);
        const int at = bills::lineColumnIndex(name);
        if (at >= 0)
            line.values[at] = q.value(i);
    }
    return line;
}

// (user, company, purchase draft ID, valuation receipt ID, right-590 flag, var result): posts the
// draft copy as a purchase receipt and reverses the valuation receipt, both or neither.
// 0 done; -52 the receipt holds strict-serial goods; -2 a voucher was made from it; -1 bills that
// are not a stored purchase draft and a posted valuation receipt, or rights missing; posting and
// reversal refusals pass their own codes.
void estimateToPurchase(Call& c)
{
    const QString user = c.userId();
    const qint64 draftId = c.integer(2);
    const qint64 valuationId = c.integer(3);
    const QString rights = c.rights();
    store::Db& db = *c.db();
    sqlite3* h = db.handle();
    const int resultAt = 5;
    if (!holdsRight(user, rights, 112, 3) || !holdsRight(user, rights, 404, 1) || !holdsRight(user, rights, 551, 1)
        || !holdsRight(user, rights, 122, 3)) {
        c.set(resultAt, -1);
        return;
    }
    store::Transaction tx(db);
    if (!tx.active())
        throw MethodError("the account set is busy");
    store::Stmt v(h, QStringLiteral("SELECT BillType, Draft, IFNULL(OldAbolish, 'F'), cwFlag FROM AAAAABG WHERE BillID = ? AND StageID IS NULL"));
    v.bind(1, valuationId);
    if (!v.step() || v.integer(0) != 122 || v.integer(1) != 2 || v.text(2) == QLatin1String("T") || v.text(2) == QLatin1String("1")) {
        c.set(resultAt, -1);
        return;
    }
    if (v.integer(3) != 0) {
        c.set(resultAt, -2);
        return;
    }
    if (store::scalar(h, QStringLiteral("SELECT 1 FROM AAAAAAP l JOIN AAAAAFT g ON g.SelfID = l.WareID "
                                        "WHERE l.BillID = ? AND g.StrictSerial = 1 LIMIT 1"),
                      {valuationId})
            .isValid()) {
        c.set(resultAt, -52);
        return;
    }
    store::Stmt d(h, QStringLiteral("SELECT BillType, Draft, AuditingMan FROM AAAAABG WHERE BillID = ? AND StageID IS NULL"));
    d.bind(1, draftId);
    if (!d.step() || d.integer(0) != 112 || d.integer(1) != 1 || (d.text(2) != user && !c.isAdmin())) {
        c.set(resultAt, -1);
        return;
    }

    bills::Stage stage;
    stage.dbPath = db.path();
    stage.billId = draftId;
    stage.owner = user;
    stage.billType = 112;
    {
        store::Stmt lines(h, QStringLiteral("SELECT * FROM AAAAAAR WHERE BillID = ? ORDER BY BillDetailID"));
        lines.bind(1, draftId);
        while (lines.step())
            stage.lines.push_back(lineFromRow(lines));
    }
    if (!runQuiet(h, QStringLiteral("UPDATE AAAAABG SET Draft = 3, StageID = BillID WHERE BillID = ?"), {draftId})
        || !runQuiet(h, QStringLiteral("DELETE FROM AAAAAAR WHERE BillID = ?"), {draftId})) {
        c.set(resultAt, -1);
        return;
    }
    bills::Outcome o = bills::postStaged(db, stage, user, holdsRight(user, rights, 590, 1));
    if (o.code >= 0)
        o = bills::redReverse(db, valuationId, user);
    if (o.code < 0) {
        tx.rollback();
        c.set(resultAt, o.code);
        return;
    }
    c.set(resultAt, tx.commit() ? 0 : -1);
}

// 1074 and 1509 both carry the two forms; the partner code form sends IDs as texts, the
// conversion sends bill IDs as integers.
void clientCodeOrConversion(Call& c)
{
    requireArgs(c, 6);
    c.requireOwnUser(0);
    if (isInteger(c.arg(2)) && isInteger(c.arg(3)))
        estimateToPurchase(c);
    else
        clientWareCode(c);
}

// ---- 30037 the partner's unit of a goods ------------------------------------------------------

bool isPurchaseSide(int t)
{
    switch (t) {
    case 105: case 106: case 111: case 112: case 113: case 119: case 122: case 155: case 156: case 157: case 163:
    case 224: case 225:
        return true;
    default:
        return false;
    }
}

QString billDefaultCodes(int t)
{
    switch (t) {
    case 105: case 106: case 111: case 112: case 113: case 119:
        return QStringLiteral("1, 3");
    case 107: case 114: case 115: case 116: case 120:
        return QStringLiteral("1, 2");
    case 300:
        return QStringLiteral("1, 4");
    default:
        return QStringLiteral("1");
    }
}

QString unitPrices(const QString& alias)
{
    static const char* const names[] = {"PriceRetail", "PrepPrice1", "PrepPrice2", "PrepPrice3", "PrepPrice4",
                                        "PrepPrice5",  "PrepPrice6", "IntoPrice",  "IntoPrice1", "IntoPrice2",
                                        "IntoPrice3",  "AllotPrice", "StandardPrice"};
    QStringList l;
    for (const char* n : names)
        l << QStringLiteral("%1.%2 AS %2").arg(alias, QLatin1String(n));
    return l.join(QStringLiteral(", "));
}

// (30037) user, company, bill type, goods, handler, warehouse, partner, var result: one row on
// QueryProvider with the unit a line of this bill takes: the unit last traded with the partner on
// this side, else the unit marked as the bill default, else the base unit. -1 for unknown goods.
void clientWareUnit(Call& c)
{
    requireArgs(c, 8);
    c.requireOwnUser(0);
    const int type = int(c.integer(2));
    const QString ware = c.text(3).trimmed();
    const QString client = c.text(6).trimmed();
    sqlite3* h = c.handle();
    const QVariant baseUnit = store::scalar(h, QStringLiteral("SELECT UnitID FROM AAAAAFT WHERE SelfID = ? AND deleted = 0"), {ware});
    if (!baseUnit.isValid()) {
        c.clearPrepared(md::kQueryProvider);
        c.setResult(-1);
        return;
    }
    QString unit;
    if (!client.isEmpty())
        unit = store::scalar(h, QStringLiteral("SELECT UnitID FROM SRV_PriceTrack WHERE WareID = ? AND ClientID = ? AND Side = ? "
                                               "ORDER BY Date DESC, IndexID DESC LIMIT 1"),
                             {ware, client, isPurchaseSide(type) ? 1 : 2})
                   .toString();
    if (unit.isEmpty())
        unit = store::scalar(h, QStringLiteral("SELECT UnitID FROM AAAAADK WHERE WareID = ? AND BillDefault IN (%1) "
                                               "ORDER BY UnitRowNumber LIMIT 1")
                                    .arg(billDefaultCodes(type)),
                             {ware})
                   .toString();
    QString sql;
    QVariantList binds;
    if (!unit.isEmpty() && unit != baseUnit.toString()
        && store::scalar(h, QStringLiteral("SELECT 1 FROM AAAAADK WHERE WareID = ? AND UnitID = ?"), {ware, unit}).isValid()) {
        sql = QStringLiteral("SELECT k.UnitID, k.UnitRowNumber, k.UnitRowNumber AS UnitNo, k.UnitRate, "
                             "COALESCE(NULLIF(k.UnitName, ''), (SELECT LongName FROM AAAAAFN WHERE SelfID = k.UnitID), '') AS UnitName, "
                             "IFNULL(k.BarCode, '') AS BarCode, %1 FROM AAAAADK k WHERE k.WareID = ? AND k.UnitID = ?")
                  .arg(unitPrices(QStringLiteral("k")));
        binds = {ware, unit};
    } else {
        sql = QStringLiteral("SELECT g.UnitID, 0 AS UnitRowNumber, 0 AS UnitNo, 1.0 AS UnitRate, "
                             "COALESCE((SELECT LongName FROM AAAAAFN WHERE SelfID = g.UnitID AND g.UnitID <> ''), NULLIF(g.UnitName0, ''), '') AS UnitName, "
                             "IFNULL(g.BarCode, '') AS BarCode, %1 FROM AAAAAFT g WHERE g.SelfID = ?")
                  .arg(unitPrices(QStringLiteral("g")));
        binds = {ware};
    }
    wire::Packet p;
    QString err;
    if (!store::queryPacket(h, sql, binds, &p, &err))
        throw MethodError(("the unit cannot be read: " + err).toStdString());
    c.prepare(md::kQueryProvider, std::move(p));
    c.setResult(0);
}

} // namespace

} // namespace server::tradechecks

namespace server {

void registerTradeCheckMethods()
{
    Registry& r = Registry::instance();
    r.add({1072, QStringLiteral("SrvCheckBillLimits"), Access::Operator, Tx::None, tradechecks::checkBillLimits});
    r.add({1079, QStringLiteral("SrvCheckCardSpend"), Access::Operator, Tx::None, tradechecks::checkCardSpend});
    r.add({30044, QStringLiteral("SrvWareSaleQtyLimit"), Access::Operator, Tx::Write, tradechecks::wareSaleQtyLimit});
    r.add({30045, QStringLiteral("SrvCheckSaleQtyLimit"), Access::Operator, Tx::None, tradechecks::checkSaleLimit});
    r.add({1074, QStringLiteral("SrvClientWareCode"), Access::Operator, Tx::None, tradechecks::clientCodeOrConversion});
    r.add({1509, QStringLiteral("SrvEstimateToPurchase"), Access::Operator, Tx::None, tradechecks::clientCodeOrConversion});
    r.add({30037, QStringLiteral("SrvClientWareUnit"), Access::Operator, Tx::None, tradechecks::clientWareUnit});
}

} // namespace server
