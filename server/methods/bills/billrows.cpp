// Methods behind the bill row helpers: a goods looked up for a bill row by id, code, barcode,
// serial or batch number or UDI code (1327), its unit list (30036), a quantity spelt in its units (1356), the
// audit levels and signers of a bill, its level signed and its signatures carried to the bill
// posted from it (1067, operations 1, 2, 4 and 5), and the few writes the row
// helpers make on a stored bill or the goods: print count, summary and default supplier.
#include "server/core/Method.h"
#include "server/posting/Posting.h"
#include "server/methods/bills/EntryChecks.h"
#include "server/methods/MasterDataCommon.h"
#include "server/store/Db.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>

namespace server::billrows {

namespace {

using md::kQueryProvider;

constexpr qint64 kBySerial = 999999979;
constexpr qint64 kByBatch = 999999956;
constexpr int kLookupById = 5;
constexpr int kLookupByUdi = 6;

// The goods row as the bill row takes it: its own (base) unit with the goods' prices.
const QString kWareRow = QStringLiteral(
    "SELECT t.SelfID, t.ParentID, t.BarCode, t.IndexID, t.LongName, t.CodeName, t.Standard, t.WareType, t.BrandName, "
    "t.UnitID, IFNULL(NULLIF(u.LongName, ''), t.UnitName0) AS UnitName, 1.0 AS UnitRate, 0 AS UnitRowNumber, "
    "t.ProducingArea, t.PriceRetail, t.prepPrice1 AS PrepPrice1, t.prepPrice2 AS PrepPrice2, t.prepPrice3 AS PrepPrice3, "
    "t.prepPrice4 AS PrepPrice4, t.prepPrice5 AS PrepPrice5, t.prepPrice6 AS PrepPrice6, t.AllotPrice, t.ShopPrice, "
    "t.CostingMode, t.IntoPrice, t.IntoPrice1, t.IntoPrice2, t.IntoPrice3, t.StandardPrice, t.BuyDiscount, "
    "t.SaleDiscount, t.ComeTaxRate, t.OutTaxRate, t.StrictSerial, t.SpecialPrice, t.IsServiceWare, t.StrictReferQty, "
    "t.ReferQtyRate, t.DefaultStockID, t.UsefulLifeDay, t.CustomField1, t.CustomField2, t.UDIBarCodeID "
    "FROM AAAAAFT t LEFT JOIN AAAAAFN u ON u.SelfID = t.UnitID "
    "WHERE IFNULL(t.deleted, 0) = 0 AND IFNULL(t.NodeSum, 0) = 0 AND ");

// The goods ids `sql` names for `text` (at most two: one is an answer, two are not).
QStringList waresFor(sqlite3* h, const QString& sql, const QVariantList& binds)
{
    QStringList ids;
    store::Stmt s(h, sql + QStringLiteral(" LIMIT 2"));
    s.bindAll(binds);
    while (s.step())
        if (!ids.contains(s.text(0)))
            ids.append(s.text(0));
    return ids;
}

// A colour/size barcode of the apparel profiles: the goods' barcode followed by the colour and
// size codes (BarCodeMode 0) or the size and colour codes (1). The colour and size with their
// column orders come back beside the goods row.
struct ColorSizeCode {
    QString ware, color, size;
    int sizeOrder = 0, colorOrder = 0;
};

QList<ColorSizeCode> colorSizeCodes(sqlite3* h, const QString& code)
{
    QList<ColorSizeCode> hits;
    store::Stmt s(h, QStringLiteral(
                         "SELECT w.SelfID, c.ColorID, z.SizeID, z.ColOrder, c.ColOrder FROM AAAAAFT w "
                         "JOIN AAAACIA c ON c.WareID = w.SelfID JOIN AAAAACC cc ON cc.SelfID = c.ColorID "
                         "JOIN AAAACHZ z ON z.WareID = w.SelfID JOIN AAAAAEC zz ON zz.SelfID = z.SizeID "
                         "WHERE IFNULL(w.deleted, 0) = 0 AND IFNULL(w.NodeSum, 0) = 0 AND IFNULL(w.BarCode, '') <> '' AND "
                         "?1 = CASE IFNULL(w.BarCodeMode, 0) WHEN 0 THEN w.BarCode || cc.CodeName || zz.CodeName "
                         "WHEN 1 THEN w.BarCode || zz.CodeName || cc.CodeName END LIMIT 2"));
    s.bindAll({code});
    while (s.step())
        hits.append({s.text(0), s.text(1), s.text(2), int(s.value(3).toInt()), int(s.value(4).toInt())});
    return hits;
}

// 1327: user, company, industry code, lookup mode, goods id, code, var result. 1 found by id,
// code or barcode (the goods' own or an extra code, in the apparel profiles also a colour/size
// barcode), 999999979 by one of its serial numbers, 999999956 by a stock batch number; -2
// nothing or more than one goods.
void lookupWare(Call& c)
{
    md::requireArgs(c, 7, "SrvLookupWare");
    store::Db& db = md::requireDb(c);
    c.requireOwnUser(0);
    c.clearPrepared(kQueryProvider);
    const int mode = int(c.integer(3));
    const QString id = c.text(4).trimmed(), code = c.text(5).trimmed();
    const store::Sql visible = md::visibleWhere(c, QStringLiteral("AAAAAFT"));
    auto prepareWare = [&](const QString& wareId, const ColorSizeCode* cs = nullptr) {
        QVariantList b;
        QString sql = kWareRow;
        if (cs) {
            sql.replace(QStringLiteral("SELECT t.SelfID, "),
                        QStringLiteral("SELECT ? AS ColorID, ? AS SizeID, ? AS S_ColOrder, ? AS C_ColOrder, t.SelfID, "));
            b << cs->color << cs->size << cs->sizeOrder << cs->colorOrder;
        }
        const store::Sql statement =
            store::Sql(sql, b) + store::Sql(QStringLiteral("t.SelfID = ? AND "), wareId) + visible;
        return md::prepareRows(c, kQueryProvider, db.handle(), statement, "SrvLookupWare");
    };
    const QString industry = c.text(2).trimmed().toUpper();
    const bool apparel = industry == QLatin1String("FZ") || industry == QLatin1String("MY");
    qint64 found = -2;
    if (mode == kLookupById || code.isEmpty()) {
        if (!id.isEmpty() && prepareWare(id) == 1)
            found = 1;
    } else if (mode == kLookupByUdi) {
        const QStringList ids = entrychecks::udiCodeWares(db.handle(), code);
        if (ids.size() == 1 && prepareWare(ids.first()) == 1)
            found = 1;
    } else {
        struct Via {
            const char* sql;
            qint64 code;
        };
        static const Via vias[] = {
            // The code is trimmed: the barcode's trimmed index finds it, and the exact test keeps
            // a barcode stored with blanks around it unmatched, as it always was.
            {"SELECT SelfID FROM AAAAAFT WHERE IFNULL(deleted, 0) = 0 AND IFNULL(NodeSum, 0) = 0 AND (CodeName = ?1 OR "
             "(TRIM(BarCode) = ?1 AND BarCode = ?1))",
             1},
            {"SELECT WareID FROM AAAAAFV WHERE MultiMode = 2 AND (BarCode = ?1 OR CodeName = ?1)", 1},
            {"SELECT WareID FROM AAAAAEW WHERE SerialNo = ?1", kBySerial},
            {"SELECT WareID FROM AAAAAEY WHERE BlockNumber = ?1 AND Quantity <> 0", kByBatch},
        };
        bool tried = false;
        for (const Via& via : vias) {
            const QStringList ids = waresFor(db.handle(), QLatin1String(via.sql), {code});
            if (ids.isEmpty())
                continue;
            tried = true;
            if (ids.size() == 1 && prepareWare(ids.first()) == 1)
                found = via.code;
            break;
        }
        if (!tried && apparel) {
            const QList<ColorSizeCode> hits = colorSizeCodes(db.handle(), code);
            if (hits.size() == 1 && prepareWare(hits.first().ware, &hits.first()) == 1)
                found = 1;
        }
    }
    if (found < 0)
        c.clearPrepared(kQueryProvider);
    c.setResult(found);
}

struct WareUnit {
    QString name;
    double rate = 1;
};

// The base unit, then the further units by row number 1-3, as the goods editor keeps them.
QList<WareUnit> wareUnits(sqlite3* h, const QString& wareId)
{
    QList<WareUnit> units{{store::scalar(h, QStringLiteral("SELECT IFNULL(NULLIF(u.LongName, ''), t.UnitName0) FROM AAAAAFT t "
                                                            "LEFT JOIN AAAAAFN u ON u.SelfID = t.UnitID WHERE t.SelfID = ?"),
                                          {wareId})
                               .toString(),
                           1.0}};
    for (int n = 1; n <= 3; ++n) {
        store::Stmt s(h, QStringLiteral("SELECT IFNULL(NULLIF(u.LongName, ''), x.UnitName), x.UnitRate FROM AAAAADK x "
                                        "LEFT JOIN AAAAAFN u ON u.SelfID = x.UnitID WHERE x.WareID = ? AND x.UnitRowNumber = ? "
                                        "ORDER BY x.IndexID LIMIT 1"));
        s.bindAll({wareId, n});
        units.append(s.step() ? WareUnit{s.text(0), s.value(1).toDouble()} : WareUnit{QString(), 0});
    }
    return units;
}

bool wareExists(sqlite3* h, const QString& wareId)
{
    return store::scalar(h, QStringLiteral("SELECT COUNT(*) FROM AAAAAFT WHERE SelfID = ? AND IFNULL(NodeSum, 0) = 0"), {wareId})
               .toInt()
           > 0;
}

// 30036: user, company, goods id, var result. One row UnitName0-3, UnitRate1-3.
void wareUnitList(Call& c)
{
    md::requireArgs(c, 4, "SrvWareUnitList");
    store::Db& db = md::requireDb(c);
    c.requireOwnUser(0);
    c.clearPrepared(kQueryProvider);
    const QString ware = c.text(2).trimmed();
    if (!wareExists(db.handle(), ware))
        return c.setResult(-2);
    const QList<WareUnit> units = wareUnits(db.handle(), ware);
    wire::Packet packet;
    QVariantList row;
    for (int n = 0; n <= 3; ++n) {
        packet.fields.append({QStringLiteral("UnitName%1").arg(n), wire::FieldType::Text, 50});
        row.append(units[n].name);
    }
    for (int n = 1; n <= 3; ++n) {
        packet.fields.append({QStringLiteral("UnitRate%1").arg(n), wire::FieldType::Float, 0});
        row.append(units[n].rate);
    }
    packet.rows.append(row);
    c.prepare(kQueryProvider, std::move(packet));
    c.setResult(0);
}

QString quantityNumber(double v)
{
    QString t = QString::number(v, 'f', 4);
    while (t.contains(QLatin1Char('.')) && (t.endsWith(QLatin1Char('0')) || t.endsWith(QLatin1Char('.'))))
        t.chop(1);
    return t;
}

// 1356: user, company, goods id, unit row number, quantity, var text, var result. The quantity
// (in the unit of that row) spelt from the largest unit down, e.g. 1箱2盒5瓶; whole units only,
// the rest in the base unit.
void wareQuantityText(Call& c)
{
    md::requireArgs(c, 7, "SrvWareQuantityText");
    store::Db& db = md::requireDb(c);
    c.requireOwnUser(0);
    const QString ware = c.text(2).trimmed();
    if (!wareExists(db.handle(), ware))
        return c.setResult(-2);
    const QList<WareUnit> units = wareUnits(db.handle(), ware);
    const int row = int(c.integer(3));
    const double rowRate = row >= 1 && row <= 3 && units[row].rate > 0 ? units[row].rate : 1.0;
    double rest = c.real(4) * rowRate;
    const bool negative = rest < 0;
    rest = std::abs(rest);
    QList<int> order; // largest rate first
    for (int n = 0; n <= 3; ++n)
        if (units[n].rate > 0 && !units[n].name.trimmed().isEmpty())
            order.append(n);
    std::sort(order.begin(), order.end(), [&](int a, int b) { return units[a].rate > units[b].rate; });
    QString text;
    for (int n : order) {
        const double rate = units[n].rate;
        const double whole = rate > 1 ? std::floor(rest / rate + 1e-9) : rest / rate;
        if (std::abs(whole) < 1e-9)
            continue;
        text += quantityNumber(whole) + units[n].name;
        rest -= whole * rate;
        if (rest < 1e-9)
            break;
    }
    if (text.isEmpty())
        text = QStringLiteral("0") + units[0].name;
    c.set(5, negative ? QLatin1Char('-') + text : text);
    c.setResult(0);
}

// A stored bill as the audit operations see it: in the bill index or the order index.
struct AuditedBill {
    QString table;
    qint64 id = 0;
    int type = 0;
    int draft = 0;
    bool staged = false;
    QString maker, company;
    QString higher[4]; // who signed levels 2 to 5
};

// The two index tables number their bills apart, so an order and a bill may share an id: with a
// type (not 0) only the bill of that type is found, in whichever table holds it.
bool findAuditedBill(sqlite3* h, qint64 id, int type, AuditedBill* out)
{
    for (const char* table : {"AAAAABG", "AAAAABJ"}) {
        store::Stmt s(h, QStringLiteral("SELECT BillType, Draft, StageID IS NOT NULL, IFNULL(AuditingMan, ''), IFNULL(CompanyID, ''), "
                                        "IFNULL(AuditingMan2, ''), IFNULL(AuditingMan3, ''), IFNULL(AuditingMan4, ''), "
                                        "IFNULL(AuditingMan5, '') FROM %1 WHERE BillID = ? AND (? = 0 OR BillType = ?)")
                             .arg(QLatin1String(table)));
        s.bindAll({id, type, type});
        if (!s.step())
            continue;
        *out = {QLatin1String(table), id, int(s.integer(0)), int(s.integer(1)), s.integer(2) != 0, s.text(3).trimmed(), s.text(4), {}};
        for (int i = 0; i < 4; ++i)
            out->higher[i] = s.text(5 + i).trimmed();
        return true;
    }
    return false;
}

constexpr int kAuditNotAllowed = -102;
constexpr int kPostedDraftState = 2;
constexpr int kDraftState = 1;
constexpr int kAuditNotTheSigner = -101;
constexpr int kAuditLevelBelowUnsigned = -103;

// The level count and level names of a bill type: its audit set-up where one is stored, else the
// levels the bill windows know (AAAAAAL) under the plain names.
int auditLevels(sqlite3* h, int type, QString names[5])
{
    static const char16_t* const kLevelCaptions[] = {u"一级审核", u"二级审核", u"三级审核", u"四级审核", u"五级审核"};
    for (int i = 0; i < 5; ++i)
        names[i] = QString::fromUtf16(kLevelCaptions[i]);
    store::Stmt q(h, QStringLiteral("SELECT LevelCount, Name1, Name2, Name3, Name4, Name5 FROM SRV_AuditSetup WHERE BillType = ?"));
    q.bind(1, qint64(type));
    if (q.step()) {
        for (int i = 0; i < 5; ++i)
            if (!q.text(1 + i).trimmed().isEmpty())
                names[i] = q.text(1 + i).trimmed();
        return std::clamp(int(q.integer(0)), 0, 5);
    }
    return std::clamp(store::scalar(h, QStringLiteral("SELECT IFNULL(MAX(Auditing), 0) FROM AAAAAAL WHERE BillType = ?"), {type}).toInt(), 0, 5);
}

bool isLevelAuditor(sqlite3* h, int type, int level, const QString& person)
{
    return store::scalar(h, QStringLiteral("SELECT 1 FROM SRV_Auditor WHERE BillType = ? AND Level = ? AND PersonID = ?"),
                         {type, level, person})
        .isValid();
}

// Operations 3 and 4 on levels 2 to 5: only the auditors the set-up names for the level sign it,
// and only once the level below is signed; only who signed a level takes the signature back. A
// posted bill takes neither.
int changeHigherLevel(store::Db& db, const AuditedBill& b, int level, const QString& who, bool sign)
{
    if (b.draft == kPostedDraftState)
        return kAuditNotAllowed;
    QString names[5];
    if (level > auditLevels(db.handle(), b.type, names))
        return kAuditNotAllowed;
    const QString& current = b.higher[level - 2];
    if (!sign) {
        if (current.isEmpty())
            return 0;
        if (current != who)
            return kAuditNotTheSigner;
    } else {
        if (!current.isEmpty())
            return current == who ? 0 : kAuditNotTheSigner;
        const QString& below = level == 2 ? b.maker : b.higher[level - 3];
        if (below.isEmpty())
            return kAuditLevelBelowUnsigned;
        if (!isLevelAuditor(db.handle(), b.type, level, who))
            return kAuditNotAllowed;
    }
    return md::runQuiet(db.handle(), QStringLiteral("UPDATE %1 SET AuditingMan%2 = ? WHERE BillID = ?").arg(b.table).arg(level),
                        {sign ? who : QString(), b.id})
               ? 0
               : -1;
}

// Operations 3 (withdraw) and 4 (sign): the operator in value 2 on level `value 1` of the bill.
// Level 1 is the maker's and is recorded by saving the bill; it is confirmed for the maker (or
// recorded for a bill that has none, with the draft right of its type) and refused for anyone
// else, and never withdrawn. Levels 2 to 5 follow the audit set-up (changeHigherLevel).
int signAuditLevel(Call& c, store::Db& db, int type, qint64 billId, bool sign)
{
    const int level = int(c.integer(5));
    const QString signer = c.requireOwnUser(6);
    AuditedBill b;
    if (level < 1 || level > 5)
        return -1;
    if (!findAuditedBill(db.handle(), billId, type, &b) || (b.staged && b.maker != c.userId()))
        return -2;
    if (level > 1)
        return changeHigherLevel(db, b, level, signer, sign);
    if (b.draft == kPostedDraftState || !sign)
        return kAuditNotAllowed;
    if (b.maker == signer)
        return 0;
    if (!b.maker.isEmpty() || !bills::holdsRight(c.userId(), c.rights(), type, 4))
        return kAuditNotAllowed;
    return md::runQuiet(db.handle(), QStringLiteral("UPDATE %1 SET AuditingMan = ? WHERE BillID = ?").arg(b.table), {signer, billId})
               ? 0
               : -1;
}

// Operation 5: the signatures of levels 2 to 5 go from the draft the bill was opened from to the
// bill just saved for posting. Only the operator's own unposted bill takes them, and only from a
// draft of the same type and company the operator may open; no draft (0) carries nothing.
int carryAuditLevels(Call& c, store::Db& db, qint64 fromId, qint64 toId)
{
    AuditedBill to, from;
    if (!findAuditedBill(db.handle(), toId, 0, &to) || to.draft == kPostedDraftState || to.maker != c.userId())
        return -1;
    if (fromId == 0)
        return 0;
    if (!findAuditedBill(db.handle(), fromId, to.type, &from) || from.table != to.table ||
        from.company != to.company || from.draft != kDraftState || from.staged)
        return -1;
    if (from.maker != c.userId() && !from.maker.isEmpty() && !bills::holdsRight(c.userId(), c.rights(), 558, 1))
        return kAuditNotAllowed;
    return md::runQuiet(db.handle(),
                        QStringLiteral("UPDATE %1 SET (AuditingMan2, AuditingMan3, AuditingMan4, AuditingMan5) = "
                                       "(SELECT AuditingMan2, AuditingMan3, AuditingMan4, AuditingMan5 FROM %1 WHERE BillID = ?) "
                                       "WHERE BillID = ?")
                            .arg(to.table),
                        {fromId, toId})
               ? 0
               : -1;
}

// 1067: user, company, operation, bill type, bill id, var value 1, var values 2-6, var result.
// Operation 1: value 1 the number of audit levels of the type, values 2-6 the level captions;
// operation 2: values 2-6 the names of the operators who signed levels 1-5 of the bill;
// operations 3 and 4: withdraw or sign a level (see signAuditLevel); operation 5 (previous bill ID in place of the
// type, the new bill's ID): carry the signatures over (see carryAuditLevels).
void billAudit(Call& c)
{
    md::requireArgs(c, 12, "SrvBillAudit");
    store::Db& db = md::requireDb(c);
    c.requireOwnUser(0);
    const int op = int(c.integer(2));
    const int type = int(c.integer(3));
    const qint64 billId = std::abs(c.integer(4));
    if (op == 1) {
        QString names[5];
        c.set(5, auditLevels(db.handle(), type, names));
        for (int i = 0; i < 5; ++i)
            c.set(6 + i, names[i]);
        return c.setResult(0);
    }
    if (op == 3 || op == 4)
        return c.setResult(signAuditLevel(c, db, type, billId, op == 4));
    if (op == 5)
        return c.setResult(carryAuditLevels(c, db, std::abs(c.integer(3)), billId));
    if (op != 2)
        throw MethodError("SrvBillAudit: only operations 1 to 5 are served");
    md::requireBillRight(c, type, 1);
    for (const char* table : {"AAAAABG", "AAAAABJ"}) {
        store::Stmt s(db.handle(),
                      QStringLiteral("SELECT g.AuditingMan, g.AuditingMan2, g.AuditingMan3, g.AuditingMan4, g.AuditingMan5 "
                                     "FROM %1 g WHERE g.BillID = ? AND g.BillType = ?")
                          .arg(QLatin1String(table)));
        s.bindAll({billId, type});
        if (!s.step())
            continue;
        for (int i = 0; i < 5; ++i) {
            const QString who = s.text(i).trimmed();
            const QString name = who.isEmpty() ? QString()
                                               : store::scalar(db.handle(),
                                                               QStringLiteral("SELECT LongName FROM AAAAADG WHERE SelfID = ?"), {who})
                                                     .toString();
            c.set(6 + i, name.isEmpty() ? who : name);
        }
        return c.setResult(0);
    }
    for (int i = 0; i < 5; ++i)
        c.set(6 + i, QString());
    c.setResult(-2);
}

// One column of a stored bill in both index tables (the bill is in one of them). A negative id
// names the same bill; 0 names none.
void setBillIndexColumn(Call& c, const char* method, const char* column, const QVariant& value)
{
    store::Db& db = md::requireDb(c);
    const qint64 id = std::abs(c.integer(0));
    const int type = int(c.integer(1));
    if (id == 0)
        return c.setResult(-2);
    md::requireBillRight(c, type, 1);
    int changed = 0;
    for (const char* table : {"AAAAABG", "AAAAABJ"}) {
        if (!md::run(method, db, QStringLiteral("UPDATE %1 SET %2 = ? WHERE BillID = ? AND BillType = ?")
                                     .arg(QLatin1String(table), QLatin1String(column)),
                     {value, id, type}))
            return c.setResult(-1);
        changed += sqlite3_changes(db.handle());
    }
    c.setResult(changed > 0 ? 0 : -2);
}

// SetBillPrintCount: bill id, bill type, count, var result.
void setBillPrintCount(Call& c)
{
    md::requireArgs(c, 4, "SetBillPrintCount");
    if (c.integer(2) < 0)
        throw MethodError("SetBillPrintCount: a print count is never negative");
    setBillIndexColumn(c, "SetBillPrintCount", "PrintCount", c.integer(2));
}

// SetBillSummary: bill id, bill type, text, var result.
void setBillSummary(Call& c)
{
    md::requireArgs(c, 4, "SetBillSummary");
    constexpr int kSummaryWidth = 200;
    if (c.text(2).size() > kSummaryWidth)
        return c.setResult(-3);
    setBillIndexColumn(c, "SetBillSummary", "summary", c.text(2));
}

// UpdateWareSupplier: supplier id, goods ids (one per line), var result. Each goods whose shelf
// position differs from the supplier's takes the supplier as its default supplier and the
// supplier's position; goods the operator may not modify are left alone. The number changed.
void updateWareSupplier(Call& c)
{
    md::requireArgs(c, 3, "UpdateWareSupplier");
    store::Db& db = md::requireDb(c);
    const QString supplier = c.text(0).trimmed();
    if (supplier.isEmpty()
        || store::scalar(db.handle(), QStringLiteral("SELECT COUNT(*) FROM AAAAABY WHERE SelfID = ?"), {supplier}).toInt() == 0)
        return c.setResult(-2);
    const QString position =
        store::scalar(db.handle(), QStringLiteral("SELECT IFNULL(PositionID, '') FROM AAAAABY WHERE SelfID = ?"), {supplier})
            .toString();
    int changed = 0;
    const QStringList wares = c.text(1).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& raw : wares) {
        const QString ware = raw.trimmed();
        if (ware.isEmpty() || !md::recordAllowed(c, db, QStringLiteral("AAAAAFT"), ware, 2))
            continue;
        if (!md::run("UpdateWareSupplier", db,
                     QStringLiteral("UPDATE AAAAAFT SET ClientID = ?, PositionID = ? WHERE SelfID = ? AND "
                                    "IFNULL(PositionID, '') <> ?"),
                     {supplier, position, ware, position}))
            return c.setResult(-1);
        changed += sqlite3_changes(db.handle());
    }
    c.setResult(changed);
}

} // namespace

// A unit of a goods by its name, as a sheet row names it: user, goods, unit name, var unit ID,
// var rate, var unit row number, var unit name, var result (0 found, -1 none).
void findWareUnit(Call& c)
{
    md::requireArgs(c, 8, "SrvFindWareUnit");
    c.requireOwnUser(0);
    store::Db& db = md::requireDb(c);
    store::Stmt s(db.handle(), QStringLiteral("SELECT x.UnitID, x.UnitRate, IFNULL(u.LongName, ''), x.UnitRowNumber FROM AAAAAFX x "
                                              "JOIN AAAAAFN u ON u.SelfID = x.UnitID WHERE x.WareID = ? AND u.LongName = ? "
                                              "ORDER BY x.UnitRowNumber LIMIT 1"));
    s.bindAll({c.text(1).trimmed(), c.text(2)});
    if (!s.step())
        return c.setResult(-1);
    c.set(3, s.value(0).toString());
    c.set(4, s.value(1).toDouble());
    c.set(5, s.value(3).toLongLong());
    c.set(6, s.value(2).toString());
    c.setResult(0);
}

} // namespace server::billrows

namespace server {

void registerBillRowMethods()
{
    using namespace billrows;
    Registry& r = Registry::instance();
    r.add({1327, QStringLiteral("SrvLookupWare"), Access::Operator, Tx::None, lookupWare});
    r.add({30036, QStringLiteral("SrvWareUnitList"), Access::Operator, Tx::None, wareUnitList});
    r.add({1356, QStringLiteral("SrvWareQuantityText"), Access::Operator, Tx::None, wareQuantityText});
    r.add({0, QStringLiteral("SrvFindWareUnit"), Access::Operator, Tx::None, findWareUnit});
    r.add({1067, QStringLiteral("SrvBillAudit"), Access::Operator, Tx::None, billAudit});
    r.add({0, QStringLiteral("SetBillPrintCount"), Access::Operator, Tx::Write, setBillPrintCount});
    r.add({0, QStringLiteral("SetBillSummary"), Access::Operator, Tx::Write, setBillSummary});
    r.add({0, QStringLiteral("UpdateWareSupplier"), Access::Operator, Tx::Write, updateWareSupplier});
}

} // namespace server
