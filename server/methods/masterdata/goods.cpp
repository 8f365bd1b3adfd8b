// Goods records: the master save (1002), the base unit's prices with the price formulas (1334),
// the extended attributes (1339), the auxiliary units (1343), the components of combo goods
// (3072/3073), the enhanced pictures (3393) and the safety-stock figures (1357). The master save keeps the
// class tree right through the schema's tree functions; every write is checked before anything
// is stored, so a refused call leaves the stored record as it was.
#include "server/core/Log.h"
#include "server/core/Method.h"
#include "server/core/Session.h"
#include "server/methods/MasterDataCommon.h"
#include "server/posting/Posting.h"
#include "server/schema/Schema.h"
#include "server/store/Db.h"

#include <QDate>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <algorithm>
#include <cmath>

namespace server {

namespace {

const QString kGoods = QStringLiteral("AAAAAFT");
const QString kUnits = QStringLiteral("AAAAADK");
const QString kMeasureUnits = QStringLiteral("AAAAAFN");

constexpr int kGoodsModule = 308;
constexpr int kPriceRight = 521;         // kind 1 see prices, kind 3 change them
constexpr int kPurchasePriceRight = 529; // kind 1 see purchase prices
constexpr double kMaxAmount = 99999999.9999;

// ---- helpers ------------------------------------------------------------------------------------

using md::holdsRight;
using md::kQueryProvider;
using md::kRoot;
using md::quoteIdent;
using md::requireArgs;
using md::requireDb;
using md::requireRight;
using md::value;

// Prices are written only by operators who may both see and change them.
void requirePriceRights(Call& c)
{
    requireRight(c, kPriceRight, 1);
    requireRight(c, kPriceRight, 3);
}

// Per-record rights of AAAAAAM on goods. opCode 1 add/classify, 2 modify.
void requireRecordRight(Call& c, store::Db& db, const QString& selfId, int opCode)
{
    md::requireRecordRight(c, db, kGoods, selfId, opCode);
}

struct Node {
    bool live = false;
    qint64 nodeSum = 0;
};

Node readGoods(store::Db& db, const QString& selfId)
{
    Node n;
    const QVariant deleted = db.scalarKept(QStringLiteral("SELECT IFNULL(deleted, 0) FROM AAAAAFT WHERE SelfID = ?"), {selfId});
    if (deleted.isValid()) {
        n.live = deleted.toLongLong() == 0;
        n.nodeSum = db.scalarKept(QStringLiteral("SELECT NodeSum FROM AAAAAFT WHERE SelfID = ?"), {selfId}).toLongLong();
    }
    return n;
}

// A goods entry, not a class and not the root.
bool isLiveGoods(store::Db& db, const QString& selfId)
{
    const Node n = readGoods(db, selfId);
    return selfId != kRoot && n.live && n.nodeSum == 0;
}

// Tables whose rows are bill lines: they name a bill and a goods record.
QStringList billLineTables(store::Db& db)
{
    QStringList out;
    store::Stmt s(db.handle(),
                  QStringLiteral("SELECT m.name FROM sqlite_master m WHERE m.type = 'table' "
                                 "AND EXISTS (SELECT 1 FROM pragma_table_info(m.name) WHERE lower(name) = 'wareid') "
                                 "AND EXISTS (SELECT 1 FROM pragma_table_info(m.name) WHERE lower(name) = 'billid') "
                                 "ORDER BY m.name"));
    while (s.step())
        out.append(s.text(0));
    return out;
}

bool usedByBills(store::Db& db, const QString& goodsId)
{
    for (const QString& t : billLineTables(db))
        if (value(db, QStringLiteral("SELECT 1 FROM %1 WHERE WareID = ? LIMIT 1").arg(quoteIdent(t)), {goodsId})
                .isValid())
            return true;
    return false;
}

bool hasStock(store::Db& db, const QString& goodsId)
{
    return value(db, QStringLiteral("SELECT 1 FROM AAAAAEY WHERE WareID = ? AND ABS(Quantity) > 1e-9 LIMIT 1"),
                 {goodsId})
        .isValid();
}

// A barcode another goods record (or one of its units) already carries.
bool barcodeTaken(store::Db& db, const QString& barcode, const QString& ownGoods)
{
    if (barcode.trimmed().isEmpty())
        return false;
    const QString code = barcode.trimmed();
    return value(db,
                 QStringLiteral("SELECT 1 FROM AAAAAFT WHERE TRIM(BarCode) = ?1 AND SelfID <> ?2 AND SelfID <> '00000' "
                                "AND IFNULL(deleted, 0) = 0 "
                                "UNION ALL SELECT 1 FROM AAAAADK K JOIN AAAAAFT G ON G.SelfID = K.WareID "
                                "WHERE TRIM(K.BarCode) = ?1 AND K.WareID <> ?2 AND IFNULL(G.deleted, 0) = 0 LIMIT 1"),
                 {code, ownGoods})
        .isValid();
}

QString liveUnitName(store::Db& db, const QString& unitId)
{
    const QVariant v = value(db, QStringLiteral("SELECT LongName FROM AAAAAFN WHERE SelfID = ? AND SelfID <> '00000' "
                                                "AND NodeSum = 0 AND IFNULL(Deleted, 0) = 0"),
                             {unitId});
    return v.isValid() ? v.toString() : QString();
}

// ---- reading call values ------------------------------------------------------------------------

enum class FieldKind { Text, Real, Price, Int, Bool, Bytes };

struct Field {
    int arg; // 0-based position in the call
    const char* column;
    FieldKind type;
    int maxLength = 0; // texts only
};

// The values of the listed fields; false on an over-long text or a number out of range
// (prices and amounts never negative).
bool readFields(Call& c, const QList<Field>& fields, QVariantMap* out)
{
    for (const Field& f : fields) {
        const QVariant v = c.arg(f.arg);
        const QString col = QLatin1String(f.column);
        const bool blank = v.isNull() || (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty());
        switch (f.type) {
        case FieldKind::Text: {
            const QString s = v.isNull() ? QString() : v.toString();
            if (f.maxLength > 0 && s.size() > f.maxLength)
                return false;
            out->insert(col, s);
            break;
        }
        case FieldKind::Real:
        case FieldKind::Price: {
            bool ok = true;
            const double d = blank ? 0.0 : v.toDouble(&ok);
            if (!ok || !std::isfinite(d) || std::fabs(d) > kMaxAmount || (f.type == FieldKind::Price && d < 0))
                return false;
            out->insert(col, d);
            break;
        }
        case FieldKind::Int: {
            bool ok = true;
            const qint64 n = blank ? 0 : v.toLongLong(&ok);
            if (!ok)
                return false;
            out->insert(col, n);
            break;
        }
        case FieldKind::Bool:
            out->insert(col, (v.toString() == QLatin1String("True") || v.toLongLong() != 0) ? 1 : 0);
            break;
        case FieldKind::Bytes:
            if (v.isNull() || (v.typeId() == QMetaType::QByteArray && v.toByteArray().isEmpty()))
                out->insert(col, QVariant());
            else if (v.typeId() == QMetaType::QByteArray)
                out->insert(col, v.toByteArray());
            else
                return false;
            break;
        }
    }
    return true;
}

bool inRange(const QVariantMap& v, const char* column, qint64 low, qint64 high)
{
    const qint64 n = v.value(QLatin1String(column)).toLongLong();
    return n >= low && n <= high;
}

bool updateGoods(store::Db& db, const QString& selfId, const QVariantMap& values)
{
    QStringList sets;
    QVariantList binds;
    for (auto it = values.begin(); it != values.end(); ++it) {
        sets.append(quoteIdent(it.key()) + QStringLiteral(" = ?"));
        binds.append(it.value());
    }
    binds.append(selfId);
    return md::run("goods", db, QStringLiteral("UPDATE AAAAAFT SET %1 WHERE SelfID = ?").arg(sets.join(QStringLiteral(", "))),
               binds);
}

// ---- 1002 ---------------------------------------------------------------------------------------

// 1002: 42 values, var saved SelfID, var result. Codes: -1 failure or bad value, -2 stock keeps
// the entry from becoming a class, -3 parent missing, -4 blank or repeated code or name, -5 the
// barcode belongs to other goods, -8 bills use the entry so it cannot become a class.
qint64 saveGoods(Call& c, QString* savedId)
{
    store::Db& db = requireDb(c);
    c.requireOwnUser(0);
    const bool modify = c.integer(3) == 1;
    QString working = c.text(4).trimmed();
    if (working.isEmpty())
        working = kRoot;
    if (c.text(5).trimmed().compare(kGoods, Qt::CaseInsensitive) != 0)
        throw MethodError("SrvSaveWare saves goods only");
    requireRight(c, kGoodsModule, modify ? 3 : 2);
    requireRecordRight(c, db, working, modify ? 2 : 1);

    static const QList<Field> fields{
        {6, "LongName", FieldKind::Text, 250},     {7, "ShortName", FieldKind::Text, 50},    {8, "CodeName", FieldKind::Text, 50},
        {9, "Standard", FieldKind::Text, 100},     {10, "WareType", FieldKind::Text, 100},   {11, "EnglishName", FieldKind::Text, 100},
        {12, "TrueCode", FieldKind::Text, 50},     {13, "CarType", FieldKind::Text, 100},    {14, "ProducingArea", FieldKind::Text, 100},
        {15, "UnitID", FieldKind::Text, 25},       {17, "BuyDiscount", FieldKind::Price},    {18, "SaleDiscount", FieldKind::Price},
        {19, "UsefulLifeMonth", FieldKind::Int},   {20, "UsefulLifeDay", FieldKind::Int},    {21, "AdjacentLifeDay", FieldKind::Int},
        {22, "CostingMode", FieldKind::Int},       {23, "Memo", FieldKind::Text, 1000},       {24, "Bopomofo", FieldKind::Text, 30},
        {25, "BarCode", FieldKind::Text, 120},      {26, "StrictSerial", FieldKind::Bool},    {27, "StrictReferQty", FieldKind::Real},
        {28, "SpecialPrice", FieldKind::Real},     {29, "IsWeighWare", FieldKind::Bool},     {30, "ReferQtyRate", FieldKind::Real},
        {31, "UserImage", FieldKind::Bytes},       {32, "OrderNo", FieldKind::Int},          {33, "isCyWare", FieldKind::Bool},
        {34, "InputQtyMode", FieldKind::Int},      {35, "BarCodeMode", FieldKind::Int},      {36, "ClientID", FieldKind::Text, 25},
        {37, "PositionID", FieldKind::Text, 25},   {38, "DeductRate", FieldKind::Real},      {39, "Manufacture", FieldKind::Text, 100},
        {40, "IsNotOnSale", FieldKind::Bool},      {41, "IsBatchPicture", FieldKind::Bool}};
    QVariantMap v;
    if (!readFields(c, fields, &v))
        return -1;
    if (!inRange(v, "CostingMode", 0, 3) || !inRange(v, "UsefulLifeMonth", 0, 9999)
        || !inRange(v, "UsefulLifeDay", 0, 999999) || !inRange(v, "AdjacentLifeDay", 0, 999999))
        return -1;

    const QString name = v.value(QStringLiteral("LongName")).toString().trimmed();
    QString code = v.value(QStringLiteral("CodeName")).toString().trimmed();
    if (name.isEmpty() || code.isEmpty())
        return md::refuseCodeOrName(c, name.isEmpty() ? QStringLiteral("全名") : QStringLiteral("编号"), QString());
    v.insert(QStringLiteral("LongName"), name);
    v.insert(QStringLiteral("CodeName"), code);
    v.insert(QStringLiteral("BarCode"), v.value(QStringLiteral("BarCode")).toString().trimmed());

    const Node target = readGoods(db, working);
    if (!target.live)
        return modify ? -1 : -3;
    if (modify && working == kRoot)
        return -1;

    const QString self = modify ? working : QString();
    if (const QStringList holder = md::holderOf(db, kGoods, QStringLiteral("CodeName"), code, self); !holder.isEmpty())
        return md::refuseCodeOrName(c, QStringLiteral("编号"), code, holder);
    if (const QStringList holder = md::holderOf(db, kGoods, QStringLiteral("LongName"), name, self); !holder.isEmpty())
        return md::refuseCodeOrName(c, QStringLiteral("全名"), name, holder);
    if (barcodeTaken(db, v.value(QStringLiteral("BarCode")).toString(), self))
        return -5;

    const QString unitId = v.value(QStringLiteral("UnitID")).toString().trimmed();
    v.insert(QStringLiteral("UnitID"), unitId);
    if (!unitId.isEmpty()) {
        const QString unitName = liveUnitName(db, unitId);
        if (unitName.isEmpty())
            return -1;
        // The reports name the base unit from UnitName0, as imported and older goods hold it.
        v.insert(QStringLiteral("UnitName"), unitName);
        v.insert(QStringLiteral("UnitName0"), unitName);
    } else {
        v.insert(QStringLiteral("UnitName"), QString());
    }

    if (modify) {
        // Bills were costed with the stored method: it stays while any bill line names the goods.
        if (usedByBills(db, working))
            v.remove(QStringLiteral("CostingMode"));
        if (!updateGoods(db, working, v))
            return -1;
        *savedId = working;
        return 0;
    }

    // An entry that gets a child becomes a class: only while nothing holds or uses it.
    if (working != kRoot && target.nodeSum == 0) {
        if (hasStock(db, working))
            return -2;
        if (usedByBills(db, working))
            return -8;
    }
    QString newId, error;
    if (schema::insertTreeRow(db, kGoods, working, v, &newId, &error) < 0) {
        logLine(QStringLiteral("%1: goods save failed: %2").arg(c.session().peer(), error));
        return -1;
    }
    *savedId = newId;
    return 0;
}

void saveWare(Call& c)
{
    requireArgs(c, 44, "SrvSaveWare");
    QString saved;
    const qint64 r = saveGoods(c, &saved);
    c.set(c.count() - 2, r >= 0 ? QVariant(saved) : QVariant(QString()));
    c.setResult(r);
}

// ---- 1334 ---------------------------------------------------------------------------------------

const char* const kFormulaPrefixes[12] = {"prepPrice1",   "prepPrice2",   "prepPrice3",   "PriceRetail",
                                          "minPrice",     "ShopPrice",    "AllotPrice",   "MemberPrice1",
                                          "MemberPrice2", "MemberPrice3", "MemberPrice4", "MemberPrice5"};

// 1334: user, company, goods, 0, the base unit's prices, the commission, twelve formula bases,
// operators and values, a picture address, var result.
void saveWarePrices(Call& c)
{
    requireArgs(c, 64, "SrvSaveWarePrices");
    store::Db& db = requireDb(c);
    c.requireOwnUser(0);
    requirePriceRights(c);
    const QString goods = c.text(2).trimmed();
    requireRecordRight(c, db, goods, 2);
    if (!isLiveGoods(db, goods))
        return c.setResult(-1);

    QList<Field> fields{
        {4, "PriceRetail", FieldKind::Price},  {5, "prepPrice1", FieldKind::Price},    {6, "prepPrice2", FieldKind::Price},
        {7, "prepPrice3", FieldKind::Price},   {8, "prepPrice4", FieldKind::Price},    {9, "prepPrice5", FieldKind::Price},
        {10, "prepPrice6", FieldKind::Price},  {11, "InLimitPrice", FieldKind::Price}, {12, "MinPrice", FieldKind::Price},
        {13, "ShopPrice", FieldKind::Price},   {14, "AllotPrice", FieldKind::Price},   {16, "IntoPrice1", FieldKind::Price},
        {17, "IntoPrice2", FieldKind::Price},  {18, "IntoPrice3", FieldKind::Price},   {20, "SaleBounty", FieldKind::Price},
        {21, "MemberPrice1", FieldKind::Price}, {22, "MemberPrice2", FieldKind::Price}, {23, "MemberPrice3", FieldKind::Price},
        {24, "MemberPrice4", FieldKind::Price}, {25, "MemberPrice5", FieldKind::Price}};
    // Purchase prices the operator may not see come back masked: the stored ones stay.
    if (holdsRight(c, kPurchasePriceRight, 1)) {
        fields.append({15, "IntoPrice", FieldKind::Price});
        fields.append({19, "StandardPrice", FieldKind::Price});
    }
    QVariantMap v;
    if (!readFields(c, fields, &v))
        return c.setResult(-1);

    for (int row = 0; row < 12; ++row) {
        bool okBase = true, okOp = true, okValue = true;
        const qint64 base = c.arg(26 + row).isNull() ? 0 : c.arg(26 + row).toLongLong(&okBase);
        const qint64 op = c.arg(38 + row).isNull() ? 0 : c.arg(38 + row).toLongLong(&okOp);
        const QVariant rawValue = c.arg(50 + row);
        const double add = rawValue.isNull() || rawValue.toString().trimmed().isEmpty() ? 0.0
                                                                                         : rawValue.toDouble(&okValue);
        if (!okBase || !okOp || !okValue || base < 0 || base > 8 || op < 0 || op > 3 || !std::isfinite(add)
            || std::fabs(add) > kMaxAmount)
            return c.setResult(-1);
        // A row without a base keeps no operator or value.
        const QString prefix = QLatin1String(kFormulaPrefixes[row]);
        v.insert(prefix + QStringLiteral("Formula"), QString::number(base));
        v.insert(prefix + QStringLiteral("Symbol"), QString::number(base == 0 ? 0 : op));
        v.insert(prefix + QStringLiteral("Add"), base == 0 ? 0.0 : add);
    }
    // The import sends the picture address here; the dialog sends an empty text that must not
    // clear the stored one.
    const QString picture = c.text(62).trimmed();
    if (!picture.isEmpty()) {
        if (picture.size() > 500)
            return c.setResult(-1);
        v.insert(QStringLiteral("OssPicUrl"), picture);
    }
    c.setResult(updateGoods(db, goods, v) ? 0 : -1);
}

// ---- 10196 ---------------------------------------------------------------------------------------

// SrvSaveWarePartsInfo (user, company, goods, make, make code, car-type names, car-type codes,
// part kind 0-4, repair kind 0-2, interchangeable number, its car type, 1, var result): a part's
// data beside its goods record.
void saveWarePartsInfo(Call& c)
{
    requireArgs(c, 13, "SrvSaveWarePartsInfo");
    store::Db& db = requireDb(c);
    c.requireOwnUser(0);
    if (!holdsRight(c, kGoodsModule, 2))
        requireRight(c, kGoodsModule, 3);
    const QString goods = c.text(2).trimmed();
    requireRecordRight(c, db, goods, 2);
    if (!isLiveGoods(db, goods))
        return c.setResult(-1);
    static const QList<Field> fields{{3, "FactoryName", FieldKind::Text, 20},  {4, "FactoryCode", FieldKind::Text, 50},
                                     {5, "CarTypeName", FieldKind::Text, 256}, {6, "CarTypeCode", FieldKind::Text, 2000},
                                     {7, "PartTypeID", FieldKind::Int},        {8, "RepairTypeID", FieldKind::Int},
                                     {9, "CurrencyCode", FieldKind::Text, 50}, {10, "CurrencyCarType", FieldKind::Text, 100}};
    QVariantMap v;
    if (!readFields(c, fields, &v) || !inRange(v, "PartTypeID", 0, 4) || !inRange(v, "RepairTypeID", 0, 2))
        return c.setResult(-1);
    static const char* const kinds[] = {"", "主厂", "副厂", "配套", "旧车拆装件"};
    v.insert(QStringLiteral("PartTypeName"), QString::fromUtf8(kinds[v.value(QStringLiteral("PartTypeID")).toLongLong()]));
    v.insert(QStringLiteral("PartTypeID"), QString::number(v.value(QStringLiteral("PartTypeID")).toLongLong()));
    c.setResult(updateGoods(db, goods, v) ? 0 : -1);
}

// ---- 1339 ---------------------------------------------------------------------------------------

// The goods record a save of its further data names (argument 2), after the call's checks: the
// goods module's add or change right and the record's own; empty when it is no live goods.
QString goodsToChange(Call& c, store::Db& db, int argCount, const char* method)
{
    requireArgs(c, argCount, method);
    c.requireOwnUser(0);
    if (!holdsRight(c, kGoodsModule, 2))
        requireRight(c, kGoodsModule, 3);
    const QString goods = c.text(2).trimmed();
    requireRecordRight(c, db, goods, 2);
    return isLiveGoods(db, goods) ? goods : QString();
}

// 1339: user, company, goods, 39 attributes, var result.
void saveWareExtra(Call& c)
{
    store::Db& db = requireDb(c);
    const QString goods = goodsToChange(c, db, 43, "SrvSaveWareExtra");
    if (goods.isEmpty())
        return c.setResult(-1);

    static const QList<Field> fields{
        {3, "OCodeName", FieldKind::Text, 50},      {4, "BrandName", FieldKind::Text, 100},     {5, "Levels", FieldKind::Text, 30},
        {6, "ComeTaxRate", FieldKind::Price},       {7, "OutTaxRate", FieldKind::Price},        {8, "FareType", FieldKind::Int},
        {9, "WareSourceCode", FieldKind::Text, 50}, {10, "IsNoneSale", FieldKind::Bool},        {11, "RepairDate", FieldKind::Real},
        {12, "VipMemberDis1", FieldKind::Price},    {13, "VipMemberDis2", FieldKind::Price},    {14, "VipMemberDis3", FieldKind::Price},
        {15, "VipMemberDis4", FieldKind::Price},    {16, "VipMemberDis5", FieldKind::Price},    {17, "IsWareIntegral", FieldKind::Bool},
        {18, "WareIntegralValue", FieldKind::Price}, {19, "PriceGradeCode", FieldKind::Text, 50}, {20, "PercentAgeType", FieldKind::Int},
        {21, "WarningUP", FieldKind::Price},        {22, "WarningDown", FieldKind::Price},      {23, "StandStockQty", FieldKind::Price},
        {24, "ProduceObject", FieldKind::Int},      {25, "BeforeDate", FieldKind::Int},         {26, "NearUsefulLifee", FieldKind::Int},
        {27, "MinOrderQty", FieldKind::Price},      {28, "IsServiceWare", FieldKind::Bool},     {29, "IsComboWare", FieldKind::Int},
        {30, "DefaultStockID", FieldKind::Text, 25}, {31, "UDIBarCodeID", FieldKind::Text, 25},  {32, "CustomField1", FieldKind::Text, 200},
        {33, "CustomField2", FieldKind::Text, 200}, {34, "CustomField3", FieldKind::Text, 200}, {35, "CustomField4", FieldKind::Text, 200},
        {36, "CustomField5", FieldKind::Text, 200}, {37, "CustomField6", FieldKind::Text, 200}, {38, "CustomField7", FieldKind::Text, 200},
        {39, "CustomField8", FieldKind::Text, 200}, {40, "CustomField9", FieldKind::Text, 200}, {41, "CustomField10", FieldKind::Text, 200}};
    QVariantMap v;
    if (!readFields(c, fields, &v) || !inRange(v, "PercentAgeType", 0, 2) || !inRange(v, "IsComboWare", 0, 9)
        || !inRange(v, "FareType", 0, 99) || !inRange(v, "ProduceObject", 0, 99) || !inRange(v, "BeforeDate", 0, 999999)
        || !inRange(v, "NearUsefulLifee", 0, 999999))
        return c.setResult(-1);
    if (v.value(QStringLiteral("WarningUP")).toDouble() > 0
        && v.value(QStringLiteral("WarningDown")).toDouble() > v.value(QStringLiteral("WarningUP")).toDouble())
        return c.setResult(-1);
    c.setResult(updateGoods(db, goods, v) ? 0 : -1);
}

// ---- 1343 ---------------------------------------------------------------------------------------

// The auxiliary units of a goods record as they were before a session's "D", kept until its rows
// are all in: a refused row puts them back, so a failed unit save never loses the stored units.
struct UnitReplacement {
    QList<QVariantMap> before; // the stored rows, without IndexID
    QSet<qint64> written;      // IndexIDs of the rows this replacement inserted
};

QMutex& replacementMutex()
{
    static QMutex m;
    return m;
}

QHash<QString, UnitReplacement>& replacements()
{
    static QHash<QString, UnitReplacement> map;
    return map;
}

QString replacementKey(Call& c, store::Db& db, const QString& goods)
{
    return QString::number(quintptr(&c.session())) + QLatin1Char('|') + db.path() + QLatin1Char('|') + goods;
}

QList<QVariantMap> storedUnitRows(store::Db& db, const QString& goods, QSet<qint64>* ids = nullptr)
{
    QList<QVariantMap> rows;
    store::Stmt s(db.handle(), QStringLiteral("SELECT * FROM AAAAADK WHERE WareID = ? ORDER BY UnitRowNumber, IndexID"));
    s.bind(1, goods);
    while (s.step()) {
        QVariantMap row;
        for (int i = 0; i < s.columnCount(); ++i) {
            const QString name = s.columnName(i);
            if (name.compare(QLatin1String("IndexID"), Qt::CaseInsensitive) == 0) {
                if (ids)
                    ids->insert(s.integer(i));
                continue;
            }
            row.insert(name, s.value(i));
        }
        rows.append(row);
    }
    return rows;
}

bool insertUnitRow(store::Db& db, const QVariantMap& row, qint64* indexId = nullptr)
{
    QStringList names, marks;
    QVariantList binds;
    for (auto it = row.begin(); it != row.end(); ++it) {
        names.append(quoteIdent(it.key()));
        marks.append(QStringLiteral("?"));
        binds.append(it.value());
    }
    if (!md::run("goods", db, QStringLiteral("INSERT INTO AAAAADK(%1) VALUES(%2)").arg(names.join(QLatin1Char(',')),
                                                                          marks.join(QLatin1Char(','))),
             binds))
        return false;
    if (indexId)
        *indexId = db.lastInsertRowId();
    return true;
}

// Checks and inserts one auxiliary unit row; the caller owns the transaction.
qint64 insertUnit(Call& c, store::Db& db, const QString& goods, const UnitReplacement* replacing, qint64* indexId)
{
    if (!isLiveGoods(db, goods))
        return -1;
    static const QList<Field> fields{
        {4, "UnitID", FieldKind::Text, 25},       {5, "UnitRowNumber", FieldKind::Int},     {6, "BillDefault", FieldKind::Int},
        {7, "UnitRate", FieldKind::Price},        {8, "PriceRetail", FieldKind::Price},     {9, "PrepPrice1", FieldKind::Price},
        {10, "PrepPrice2", FieldKind::Price},     {11, "PrepPrice3", FieldKind::Price},     {12, "PrepPrice4", FieldKind::Price},
        {13, "PrepPrice5", FieldKind::Price},     {14, "PrepPrice6", FieldKind::Price},     {15, "IntoPrice", FieldKind::Price},
        {16, "IntoPrice1", FieldKind::Price},     {17, "IntoPrice2", FieldKind::Price},     {18, "IntoPrice3", FieldKind::Price},
        {19, "BarCode", FieldKind::Text, 120},     {20, "InLimitPrice", FieldKind::Price},   {21, "MinPrice", FieldKind::Price},
        {22, "StandardPrice", FieldKind::Price},  {23, "MemberPrice1", FieldKind::Price},   {24, "MemberPrice2", FieldKind::Price},
        {25, "MemberPrice3", FieldKind::Price},   {26, "MemberPrice4", FieldKind::Price},   {27, "MemberPrice5", FieldKind::Price},
        {28, "ShopPrice", FieldKind::Price},      {29, "AllotPrice", FieldKind::Price},     {30, "OssPicUrl", FieldKind::Text, 500}};
    QVariantMap row;
    if (!readFields(c, fields, &row))
        return -1;
    const QString unitId = row.value(QStringLiteral("UnitID")).toString().trimmed();
    const QString unitName = liveUnitName(db, unitId);
    if (unitId.isEmpty() || unitName.isEmpty())
        return -1;
    const bool service = value(db, QStringLiteral("SELECT IsServiceWare FROM AAAAAFT WHERE SelfID = ?"), {goods})
                             .toLongLong() != 0;
    if (!inRange(row, "UnitRowNumber", 1, service ? 98 : 3) || !inRange(row, "BillDefault", 0, 4)
        || row.value(QStringLiteral("UnitRate")).toDouble() <= 0)
        return -1;
    // One row per unit, never the base unit, one row per row number.
    if (value(db, QStringLiteral("SELECT 1 FROM AAAAAFT WHERE SelfID = ? AND UnitID = ?"), {goods, unitId}).isValid()
        || value(db, QStringLiteral("SELECT 1 FROM AAAAADK WHERE WareID = ? AND (UnitID = ? OR UnitRowNumber = ?)"),
                 {goods, unitId, row.value(QStringLiteral("UnitRowNumber"))})
               .isValid())
        return -1;
    const QString barcode = row.value(QStringLiteral("BarCode")).toString().trimmed();
    if (barcodeTaken(db, barcode, goods)
        || (!barcode.isEmpty()
            && (value(db, QStringLiteral("SELECT 1 FROM AAAAADK WHERE WareID = ? AND TRIM(BarCode) = ?"), {goods, barcode})
                    .isValid()
                || value(db, QStringLiteral("SELECT 1 FROM AAAAAFT WHERE SelfID = ? AND TRIM(BarCode) = ?"),
                         {goods, barcode})
                       .isValid())))
        return -5;
    row.insert(QStringLiteral("BarCode"), barcode);
    // Purchase prices the operator may not see come back masked: the unit keeps its stored ones.
    if (!holdsRight(c, kPurchasePriceRight, 1)) {
        double into = 0, standard = 0;
        if (replacing)
            for (const QVariantMap& old : replacing->before)
                if (old.value(QStringLiteral("UnitID")).toString() == unitId) {
                    into = old.value(QStringLiteral("IntoPrice")).toDouble();
                    standard = old.value(QStringLiteral("StandardPrice")).toDouble();
                }
        row.insert(QStringLiteral("IntoPrice"), into);
        row.insert(QStringLiteral("StandardPrice"), standard);
    }
    row.insert(QStringLiteral("UnitID"), unitId);
    row.insert(QStringLiteral("UnitName"), unitName);
    row.insert(QStringLiteral("WareID"), goods);
    return insertUnitRow(db, row, indexId) ? 0 : -1;
}

// Puts back the units stored before the replacement, unless someone else changed them since.
void restoreUnits(store::Db& db, const QString& goods, const UnitReplacement& r)
{
    store::Transaction t(db);
    if (!t.active())
        return;
    QSet<qint64> now;
    storedUnitRows(db, goods, &now);
    if (now != r.written)
        return;
    if (!md::run("goods", db, QStringLiteral("DELETE FROM AAAAADK WHERE WareID = ?"), {goods}))
        return;
    for (const QVariantMap& row : r.before)
        if (!insertUnitRow(db, row))
            return;
    t.commit();
}

// 1343: user, company, "D" (remove the goods' auxiliary units) or "I" (add one), goods, the
// unit's values, var result. Runs its own transactions so that a refused row can put back the
// units a "D" removed.
void saveWareUnit(Call& c)
{
    requireArgs(c, 32, "SrvSaveWareUnit");
    store::Db& db = requireDb(c);
    c.requireOwnUser(0);
    requirePriceRights(c);
    const QString op = c.text(2).trimmed().toUpper();
    const QString goods = c.text(3).trimmed();
    requireRecordRight(c, db, goods, 2);
    if (op != QLatin1String("D") && op != QLatin1String("I"))
        throw MethodError("SrvSaveWareUnit: unknown operation " + op.toStdString());
    const QString key = replacementKey(c, db, goods);

    if (op == QLatin1String("D")) {
        store::Transaction t(db);
        if (!t.active() || !isLiveGoods(db, goods))
            return c.setResult(-1);
        UnitReplacement r;
        r.before = storedUnitRows(db, goods);
        if (!md::run("goods", db, QStringLiteral("DELETE FROM AAAAADK WHERE WareID = ?"), {goods}) || !t.commit())
            return c.setResult(-1);
        QMutexLocker lock(&replacementMutex());
        replacements().insert(key, r);
        return c.setResult(0);
    }

    UnitReplacement replacing;
    bool hasReplacement = false;
    {
        QMutexLocker lock(&replacementMutex());
        auto it = replacements().constFind(key);
        if (it != replacements().cend()) {
            replacing = *it;
            hasReplacement = true;
        }
    }
    qint64 code = -1, indexId = 0;
    {
        store::Transaction t(db);
        if (t.active()) {
            code = insertUnit(c, db, goods, hasReplacement ? &replacing : nullptr, &indexId);
            if (code >= 0 && !t.commit())
                code = -1;
            if (code < 0)
                t.rollback();
        }
    }
    QMutexLocker lock(&replacementMutex());
    if (code >= 0) {
        if (hasReplacement)
            replacements()[key].written.insert(indexId);
    } else if (hasReplacement) {
        restoreUnits(db, goods, replacing);
        replacements().remove(key);
    }
    c.setResult(code);
}

QHash<QString, QList<QVariantMap>>& comboBefore();

// A new master save of the goods ends any unit or component replacement the session left open.
void saveWareAndForget(Call& c)
{
    saveWare(c);
    if (!c.db())
        return;
    const QString prefix = QString::number(quintptr(&c.session())) + QLatin1Char('|');
    QMutexLocker lock(&replacementMutex());
    for (auto it = replacements().begin(); it != replacements().end();)
        it = it.key().startsWith(prefix) ? replacements().erase(it) : std::next(it);
    const QString comboPrefix = QStringLiteral("combo|") + prefix;
    for (auto it = comboBefore().begin(); it != comboBefore().end();)
        it = it.key().startsWith(comboPrefix) ? comboBefore().erase(it) : std::next(it);
}

// ---- loads of the goods dialog ------------------------------------------------------------------

// 1342: user, company, goods, var result. The auxiliary units in grid order on QueryProvider;
// the prices the operator may not see come as null (the dialog masks them and the unit save
// keeps the stored ones).
void loadWareUnits(Call& c)
{
    requireArgs(c, 4, "SrvLoadWareUnits");
    store::Db& db = requireDb(c);
    c.requireOwnUser(0);
    const QString goods = c.text(2).trimmed();
    if (!md::recordAllowed(c, db, kGoods, goods, 2)) {
        c.clearPrepared(kQueryProvider);
        return c.setResult(-1);
    }
    const QString sql = QStringLiteral("SELECT UnitName, BillDefault, UnitRate, PriceRetail, PrepPrice1, PrepPrice2, "
                                       "PrepPrice3, PrepPrice4, PrepPrice5, PrepPrice6, IntoPrice, IntoPrice1, IntoPrice2, "
                                       "IntoPrice3, BarCode, InLimitPrice, MinPrice, StandardPrice, MemberPrice1, MemberPrice2, "
                                       "MemberPrice3, MemberPrice4, MemberPrice5, ShopPrice, AllotPrice, OssPicUrl, "
                                       "UnitID, UnitRowNumber FROM AAAAADK WHERE WareID = ? "
                                       "ORDER BY UnitRowNumber, IndexID");
    c.setResult(md::prepareRows(c, kQueryProvider, db.handle(), sql, {goods}, "goods units load") < 0 ? -1 : 0);
}

// 1065: user, company, goods, var result: -1 while stock or any bill line names the goods, so
// that the switches costing and stock keeping depend on stay as they are; 0 otherwise.
void checkWareUsed(Call& c)
{
    requireArgs(c, 4, "SrvCheckWareUsed");
    store::Db& db = requireDb(c);
    c.requireOwnUser(0);
    const QString goods = c.text(2).trimmed();
    c.setResult(!goods.isEmpty() && (hasStock(db, goods) || usedByBills(db, goods)) ? -1 : 0);
}

// Where lent goods are kept until they come back or are sold.
const QString kLentStock = QStringLiteral("9999999999");
constexpr int kSaleOrderType = 114;
constexpr int kPurchaseOrderType = 111;

// Base units still open on the stored orders of one type that are not closed.
double openOrderQuantity(store::Db& db, const QString& goods, int billType)
{
    return value(db,
                 QStringLiteral("SELECT IFNULL(SUM((L.Quantity - L.ToQuantity) * ") + md::lineRate("L")
                     + QStringLiteral("), 0) FROM AAAAAAX L JOIN AAAAABJ B ON B.BillID = L.BillID "
                                "WHERE L.WareID = ? AND B.BillType = ? AND IFNULL(B.Draft, 0) = 0 "
                                "AND IFNULL(B.OrderOver, 0) = 0 AND IFNULL(B.UserOver, 0) = 0 "
                                "AND L.Quantity - L.ToQuantity > 0"),
                 {goods, billType})
        .toDouble();
}

// 1345: user, company, goods, var result. One row on QueryProvider: stock on hand, open sales
// and purchase orders, borrowed and lent quantities, all in base units.
void loadWareStockQty(Call& c)
{
    requireArgs(c, 4, "SrvLoadWareStockQty");
    store::Db& db = requireDb(c);
    c.requireOwnUser(0);
    const QString goods = c.text(2).trimmed();
    if (!md::recordAllowed(c, db, kGoods, goods, 2) || !readGoods(db, goods).live) {
        c.clearPrepared(kQueryProvider);
        return c.setResult(-1);
    }
    const double stock = value(db,
                               QStringLiteral("SELECT IFNULL(SUM(Quantity), 0) FROM AAAAAEY WHERE WareID = ? "
                                              "AND StockID <> ?"),
                               {goods, kLentStock})
                             .toDouble();
    const double lent = value(db,
                              QStringLiteral("SELECT IFNULL(SUM(Quantity), 0) FROM AAAAAEY WHERE WareID = ? "
                                             "AND StockID = ?"),
                              {goods, kLentStock})
                            .toDouble();
    wire::Packet packet;
    for (const char* name : {"StockQuantity", "OrderSaleQuantity", "OrderBuyQuantity", "BorrowQuantity", "LendQuantity"})
        packet.fields.append({QLatin1String(name), wire::FieldType::Float, 0});
    // No bill borrows goods in: the borrowed figure stays 0.
    packet.rows.append(QVariantList{stock, openOrderQuantity(db, goods, kSaleOrderType),
                                    openOrderQuantity(db, goods, kPurchaseOrderType), 0.0, lent});
    c.prepare(kQueryProvider, std::move(packet));
    c.setResult(0);
}

// ---- combo goods (3072, 3073) -------------------------------------------------------------------

const QString kCombo = QStringLiteral("AAAACWC");

// The goods has components of its own: it cannot itself be a component (no combo holds itself,
// however deep).
bool hasComponents(store::Db& db, const QString& goods)
{
    return value(db, QStringLiteral("SELECT 1 FROM AAAACWC WHERE ParentWareID = ? LIMIT 1"), {goods}).isValid();
}

// The unit is the goods' base unit or one of its auxiliary units.
bool unitOfGoods(store::Db& db, const QString& goods, const QString& unit)
{
    return value(db,
                 QStringLiteral("SELECT 1 FROM AAAAAFT WHERE SelfID = ?1 AND IFNULL(UnitID, '') = ?2 "
                                "UNION ALL SELECT 1 FROM AAAAADK WHERE WareID = ?1 AND UnitID = ?2 LIMIT 1"),
                 {goods, unit})
        .isValid();
}

// The components of a combo as they were before a session's "D": a refused row puts them back,
// so a failed save never leaves a combo with only some of its components.
QHash<QString, QList<QVariantMap>>& comboBefore()
{
    static QHash<QString, QList<QVariantMap>> map;
    return map;
}

QList<QVariantMap> storedComboRows(store::Db& db, const QString& combo)
{
    QList<QVariantMap> rows;
    store::Stmt s(db.handle(), QStringLiteral("SELECT * FROM AAAACWC WHERE ParentWareID = ? ORDER BY ComboID"));
    s.bind(1, combo);
    while (s.step()) {
        QVariantMap row;
        for (int i = 0; i < s.columnCount(); ++i)
            row.insert(s.columnName(i), s.value(i));
        rows.append(row);
    }
    return rows;
}

bool insertComboRow(store::Db& db, const QVariantMap& row)
{
    QStringList names, marks;
    for (auto it = row.begin(); it != row.end(); ++it) {
        names.append(quoteIdent(it.key()));
        marks.append(QStringLiteral("?"));
    }
    return md::run("goods", db,
               QStringLiteral("INSERT INTO AAAACWC(%1) VALUES(%2)").arg(names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
               row.values());
}

void restoreCombo(store::Db& db, const QString& key, const QString& combo)
{
    QList<QVariantMap> before;
    {
        QMutexLocker lock(&replacementMutex());
        auto it = comboBefore().find(key);
        if (it == comboBefore().end())
            return;
        before = it.value();
        comboBefore().erase(it);
    }
    store::Transaction t(db);
    if (!t.active() || !md::run("goods", db, QStringLiteral("DELETE FROM AAAACWC WHERE ParentWareID = ?"), {combo}))
        return;
    for (const QVariantMap& row : before)
        if (!insertComboRow(db, row))
            return;
    if (!t.commit())
        logLine(QStringLiteral("combo goods %1: stored components could not be put back").arg(combo));
}

void requireGoodsModify(Call& c)
{
    if (!holdsRight(c, kGoodsModule, 2))
        requireRight(c, kGoodsModule, 3);
}

// 3072: user, company, op ('D' every row of the combo, 'I' one row), combo goods, component,
// unit, unit rate, quantity, wholesale price, retail price, amount, remark, row number, var
// result. A row is refused (-1) unless the component is other live goods without components of
// its own, the unit is one of the component's, the rate and quantity are above 0 and the
// prices are not negative; the combo then gets back the components it had before the "D".
void saveComboWare(Call& c)
{
    requireArgs(c, 14, "SrvComboWare");
    store::Db& db = requireDb(c);
    c.requireOwnUser(0);
    requireGoodsModify(c);
    const QString op = c.text(2).trimmed().toUpper();
    const QString combo = c.text(3).trimmed();
    if (op != QLatin1String("D") && op != QLatin1String("I"))
        throw MethodError("SrvComboWare: unknown operation " + op.toStdString());
    requireRecordRight(c, db, combo, 2);
    if (!isLiveGoods(db, combo))
        return c.setResult(-1);
    const QString key = QStringLiteral("combo|") + replacementKey(c, db, combo);
    if (op == QLatin1String("D")) {
        store::Transaction t(db);
        if (!t.active())
            return c.setResult(-1);
        const QList<QVariantMap> before = storedComboRows(db, combo);
        if (!md::run("goods", db, QStringLiteral("DELETE FROM AAAACWC WHERE ParentWareID = ?"), {combo}) || !t.commit())
            return c.setResult(-1);
        QMutexLocker lock(&replacementMutex());
        comboBefore().insert(key, before);
        return c.setResult(0);
    }

    const QString part = c.text(4).trimmed();
    const QString unit = c.text(5).trimmed();
    static const QList<Field> fields{{6, "UnitRate", FieldKind::Price},  {7, "Quantity", FieldKind::Price},
                                     {8, "Price", FieldKind::Price},     {9, "PriceRetail", FieldKind::Price},
                                     {10, "SumTo", FieldKind::Real},     {11, "Memo", FieldKind::Text, 200},
                                     {12, "RowNo", FieldKind::Int}};
    QVariantMap v;
    if (!readFields(c, fields, &v) || !inRange(v, "RowNo", 0, 99999) || v.value(QStringLiteral("UnitRate")).toDouble() <= 0
        || v.value(QStringLiteral("Quantity")).toDouble() <= 0 || part == combo || !isLiveGoods(db, part)
        || hasComponents(db, part) || !unitOfGoods(db, part, unit)) {
        restoreCombo(db, key, combo);
        return c.setResult(-1);
    }
    // An operator who does not see the components' prices (3073 sends them blank) keeps those of a
    // component the combo had: the window sends back what it showed.
    if (!md::seesComboPrices(c)) {
        QMutexLocker lock(&replacementMutex());
        const QList<QVariantMap> before = comboBefore().value(key);
        const auto same = [&](const QVariantMap& row, bool byRow) {
            return row.value(QStringLiteral("WareID")).toString() == part && row.value(QStringLiteral("UnitID")).toString() == unit
                   && (!byRow || row.value(QStringLiteral("RowNo")) == v.value(QStringLiteral("RowNo")));
        };
        auto it = std::find_if(before.begin(), before.end(), [&](const QVariantMap& row) { return same(row, true); });
        if (it == before.end())
            it = std::find_if(before.begin(), before.end(), [&](const QVariantMap& row) { return same(row, false); });
        if (it != before.end()) {
            const double price = it->value(QStringLiteral("Price")).toDouble();
            v.insert(QStringLiteral("Price"), price);
            v.insert(QStringLiteral("PriceRetail"), it->value(QStringLiteral("PriceRetail")).toDouble());
            v.insert(QStringLiteral("SumTo"), bills::roundTo(price * v.value(QStringLiteral("Quantity")).toDouble(),
                                                             bills::Decimals::read(db.handle()).sum));
        }
    }
    store::Transaction t(db);
    const bool ok = t.active() && md::run("goods", db,
                        QStringLiteral("INSERT INTO AAAACWC(ParentWareID, WareID, UnitID, UnitRate, Quantity, Price, "
                                       "PriceRetail, SumTo, Memo, RowNo) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                        {combo, part, unit, v.value(QStringLiteral("UnitRate")), v.value(QStringLiteral("Quantity")),
                         v.value(QStringLiteral("Price")), v.value(QStringLiteral("PriceRetail")),
                         v.value(QStringLiteral("SumTo")), v.value(QStringLiteral("Memo")),
                         v.value(QStringLiteral("RowNo"))})
        && t.commit();
    if (!ok) {
        t.rollback();
        restoreCombo(db, key, combo);
    }
    c.setResult(ok ? 0 : -1);
}

// 3073: user, company, combo goods, var result. The components in row order on QueryProvider.
void loadComboWare(Call& c)
{
    requireArgs(c, 4, "SrvComboWare");
    store::Db& db = requireDb(c);
    c.requireOwnUser(0);
    const QString combo = c.text(2).trimmed();
    if (!md::recordAllowed(c, db, kGoods, combo, 2)) {
        c.clearPrepared(kQueryProvider);
        return c.setResult(-1);
    }
    const QString sql = QStringLiteral("SELECT G.CodeName AS PCodeName, G.LongName AS PLongName, "
                                       "IFNULL(U.LongName, '') AS UnitName, C.UnitRate, C.Quantity, C.Price, "
                                       "C.PriceRetail, C.SumTo, C.Memo, C.ComboID, C.WareID, C.UnitID "
                                       "FROM AAAACWC C LEFT JOIN AAAAAFT G ON G.SelfID = C.WareID "
                                       "LEFT JOIN AAAAAFN U ON U.SelfID = C.UnitID AND IFNULL(C.UnitID, '') <> '' "
                                       "WHERE C.ParentWareID = ? ORDER BY C.RowNo, C.ComboID");
    const int rows = md::prepareRows(c, kQueryProvider, db.handle(), sql, {combo}, "combo goods load");
    md::maskComboPrices(c, kQueryProvider);
    c.setResult(rows < 0 ? -1 : 0);
}

// ---- enhanced pictures (3393) -------------------------------------------------------------------

constexpr int kMaxPictureBytes = 16 * 1024 * 1024;

// 3393: user, company, op ('D' every picture of the goods, 'I' one), goods, picture name, "",
// picture bytes (unassigned for 'D' or an empty picture), "", var result.
void saveEnhancedPictures(Call& c)
{
    requireArgs(c, 9, "SrvSaveEnhancedPictures");
    store::Db& db = requireDb(c);
    c.requireOwnUser(0);
    requireGoodsModify(c);
    const QString op = c.text(2).trimmed().toUpper();
    const QString goods = c.text(3).trimmed();
    if (op != QLatin1String("D") && op != QLatin1String("I"))
        throw MethodError("SrvSaveEnhancedPictures: unknown operation " + op.toStdString());
    requireRecordRight(c, db, goods, 2);
    if (!isLiveGoods(db, goods))
        return c.setResult(-1);
    if (op == QLatin1String("D"))
        return c.setResult(md::run("goods", db, QStringLiteral("DELETE FROM AAAACIF WHERE WareID = ?"), {goods}) ? 0 : -1);
    static const QList<Field> fields{{4, "PictureName", FieldKind::Text, 100}, {6, "PictureImg", FieldKind::Bytes}};
    QVariantMap v;
    if (!readFields(c, fields, &v) || v.value(QStringLiteral("PictureName")).toString().trimmed().isEmpty()
        || v.value(QStringLiteral("PictureImg")).toByteArray().size() > kMaxPictureBytes)
        return c.setResult(-1);
    c.setResult(md::run("goods", db, QStringLiteral("INSERT INTO AAAACIF(WareID, PictureName, PictureImg) VALUES(?, ?, ?)"),
                    {goods, v.value(QStringLiteral("PictureName")), v.value(QStringLiteral("PictureImg"))})
                    ? 0
                    : -1);
}

// ---- safety stock (1357) ------------------------------------------------------------------------

// The days of sales the average daily sales are taken over.
constexpr int kSalesDays = 30;

// 1357: user, company, goods, var result. One row on QueryProvider: the purchase cycle in days
// of the goods' supplier (PeriodCount, 0 without one) and the average base quantity sold a day
// on posted sales and retail bills of the last 30 days (NeedQuantit).
void loadSafetyStockBase(Call& c)
{
    requireArgs(c, 4, "SrvLoadSafetyStockBase");
    store::Db& db = requireDb(c);
    c.requireOwnUser(0);
    const QString goods = c.text(2).trimmed();
    if (!md::recordAllowed(c, db, kGoods, goods, 2) || !isLiveGoods(db, goods)) {
        c.clearPrepared(kQueryProvider);
        return c.setResult(-1);
    }
    const qint64 period = value(db,
                                QStringLiteral("SELECT IFNULL(S.PeriodCount, 0) FROM AAAAAFT G JOIN AAAAABY S "
                                               "ON S.SelfID = G.ClientID WHERE G.SelfID = ?"),
                                {goods})
                              .toLongLong();
    const QString since = QDate::currentDate().addDays(-(kSalesDays - 1)).toString(Qt::ISODate);
    const QString sold = QStringLiteral("SELECT IFNULL(SUM(ABS(l.Quantity) * ") + md::lineRate("l")
                         + QStringLiteral(
                             "), 0) "
        "FROM %1 m JOIN %2 l ON l.BillID = m.BillID WHERE m.Draft = %3 AND m.StageID IS NULL "
        "AND IFNULL(m.OldAbolish, 'F') NOT IN ('T', '1') AND m.BillType = %4 AND l.WareID = ? "
        "AND substr(m.Date, 1, 10) >= ?");
    const double quantity = value(db, sold.arg(QStringLiteral("AAAAABG"), QStringLiteral("AAAAABB")).arg(2).arg(115),
                                  {goods, since})
                                .toDouble()
        + value(db, sold.arg(QStringLiteral("AAAAABK"), QStringLiteral("AAAAAAZ")).arg(3).arg(117), {goods, since})
              .toDouble();
    wire::Packet packet;
    packet.fields.append({QStringLiteral("PeriodCount"), wire::FieldType::Integer, 0});
    packet.fields.append({QStringLiteral("NeedQuantit"), wire::FieldType::Float, 0});
    packet.rows.append(QVariantList{period, quantity / kSalesDays});
    c.prepare(kQueryProvider, std::move(packet));
    c.setResult(0);
}

// 25007: user, company, goods, the drug-regulation values of the pharmaceutical editions, var
// result. The goods' row of them is replaced whole.
void saveDrugInfo(Call& c)
{
    store::Db& db = requireDb(c);
    const QString goods = goodsToChange(c, db, 35, "SrvSaveDrugInfo");
    if (goods.isEmpty())
        return c.setResult(-1);
    static const QList<Field> fields{
        {3, "CategoryID", FieldKind::Text, 25},    {4, "DosageFormID", FieldKind::Text, 25},   {5, "GenericName", FieldKind::Text, 100},
        {6, "ApprovalNo", FieldKind::Text, 100},   {7, "Trademark", FieldKind::Text, 100},     {8, "FirstBusiness", FieldKind::Bool},
        {9, "ValidityCheck", FieldKind::Bool},     {10, "Prescription", FieldKind::Bool},      {11, "GspID", FieldKind::Text, 25},
        {12, "ChemicalName", FieldKind::Text, 100}, {13, "StandardCode", FieldKind::Text, 50}, {14, "MaintainType", FieldKind::Int},
        {15, "MaintainDays", FieldKind::Int},      {16, "OtcClass", FieldKind::Int},           {17, "GmpCompliant", FieldKind::Bool},
        {18, "CaseSpec", FieldKind::Text, 100},    {19, "PackageSpec", FieldKind::Text, 100},  {20, "StorageTerms", FieldKind::Text, 100},
        {21, "PrescriptionSale", FieldKind::Bool}, {22, "RealNameRegister", FieldKind::Bool},  {23, "RegisterNo", FieldKind::Text, 100},
        {24, "GmpCertNo", FieldKind::Text, 100},   {25, "RegisterValidTo", FieldKind::Text, 30}, {26, "ApprovalValidTo", FieldKind::Text, 30},
        {27, "GmpValidTo", FieldKind::Text, 30},   {28, "ManageClass", FieldKind::Text, 50},   {29, "Imported", FieldKind::Bool},
        {30, "ImportCountry", FieldKind::Text, 50}, {31, "LicenceHolder", FieldKind::Text, 100}, {32, "SmallestUnit", FieldKind::Text, 30},
        {33, "SmallestPackQty", FieldKind::Price}};
    QVariantMap v;
    if (!readFields(c, fields, &v) || !inRange(v, "MaintainType", -1, 2) || !inRange(v, "OtcClass", -1, 2)
        || !inRange(v, "MaintainDays", 0, 99999) || v.value(QStringLiteral("SmallestPackQty")).toDouble() < 0)
        return c.setResult(-1);
    QStringList cols{QStringLiteral("WareID")}, marks{QStringLiteral("?")};
    QVariantList binds{goods};
    for (auto it = v.begin(); it != v.end(); ++it) {
        cols << quoteIdent(it.key());
        marks << QStringLiteral("?");
        binds << it.value();
    }
    c.setResult(md::run("drug info", db,
                        QStringLiteral("INSERT OR REPLACE INTO SRV_WareDrugInfo(%1) VALUES(%2)")
                            .arg(cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                        binds)
                    ? 0
                    : -1);
}

// One save of a goods row as its own call would make it, inside a savepoint: a refused save
// leaves nothing of its own behind. The save's result code.
qint64 runRowSave(Call& c, store::Db& db, int disp, QVariantList& args)
{
    const MethodInfo* m = Registry::instance().byDisp(disp);
    if (!m)
        throw MethodError("a goods save method is missing");
    if (!db.exec(QStringLiteral("SAVEPOINT ware_row")))
        throw MethodError("the goods rows cannot be saved");
    qint64 code = -1;
    try {
        Call one(c.session(), args);
        m->handler(one);
        code = one.result();
        if (code < 0 && !one.message().isEmpty())
            c.setMessage(one.message());
    } catch (const MethodError& e) {
        code = -1;
        c.setMessage(QString::fromUtf8(e.what()));
    }
    db.exec(code < 0 ? QStringLiteral("ROLLBACK TO ware_row; RELEASE ware_row") : QStringLiteral("RELEASE ware_row"));
    return code;
}

// The goods rows of a sheet, many in one call and one commit: user, the rows (each the argument
// arrays of 1002, 1334 and 1339 and, in the drug editions, of 25007, else an empty one), var the
// rows' result codes, var result. A row is refused by its 1002; then its prices (whose result is
// not looked at) and attributes are saved onto the new goods, the attributes' result deciding the
// row, and the drug data only when they were saved.
void importWareRows(Call& c)
{
    requireArgs(c, 4, "SrvImportWareRows");
    const QString user = c.requireOwnUser(0);
    store::Db& db = requireDb(c);
    QVariantList codes;
    for (const QVariant& v : c.list(1)) {
        const QVariantList steps = v.toList();
        if (steps.size() != 4)
            throw MethodError("a goods row holds four saves");
        QVariantList main = steps[0].toList(), prices = steps[1].toList(), extra = steps[2].toList(), drug = steps[3].toList();
        if (main.size() != 44 || prices.size() != 64 || extra.size() != 43 || (!drug.isEmpty() && drug.size() != 35))
            throw MethodError("a goods row save has the wrong number of values");
        for (QVariantList* a : {&main, &prices, &extra, &drug})
            if (!a->isEmpty())
                (*a)[0] = user;
        qint64 code = runRowSave(c, db, 1002, main);
        if (code >= 0) {
            const QString goods = main.value(42).toString();
            prices[2] = goods;
            extra[2] = goods;
            runRowSave(c, db, 1334, prices);
            code = runRowSave(c, db, 1339, extra);
            if (code >= 0 && !drug.isEmpty()) {
                drug[2] = goods;
                code = runRowSave(c, db, 25007, drug);
            }
        }
        codes << code;
    }
    c.set(2, codes);
    c.setResult(0);
}

} // namespace

void registerGoodsMethods()
{
    Registry& r = Registry::instance();
    r.add({1002, QStringLiteral("SrvSaveWare"), Access::Operator, Tx::Write, saveWareAndForget});
    r.add({1334, QStringLiteral("SrvSaveWarePrices"), Access::Operator, Tx::Write, saveWarePrices});
    r.add({1339, QStringLiteral("SrvSaveWareExtra"), Access::Operator, Tx::Write, saveWareExtra});
    r.add({0, QStringLiteral("SrvImportWareRows"), Access::Operator, Tx::Write, importWareRows});
    r.add({25007, QStringLiteral("SrvSaveDrugInfo"), Access::Operator, Tx::Write, saveDrugInfo});
    r.add({10196, QStringLiteral("SrvSaveWarePartsInfo"), Access::Operator, Tx::Write, saveWarePartsInfo});
    r.add({1343, QStringLiteral("SrvSaveWareUnit"), Access::Operator, Tx::None, saveWareUnit});
    r.add({1342, QStringLiteral("SrvLoadWareUnits"), Access::Operator, Tx::None, md::withGoodsPricesMasked(loadWareUnits)});
    r.add({1065, QStringLiteral("SrvCheckWareUsed"), Access::Operator, Tx::None, checkWareUsed});
    r.add({1345, QStringLiteral("SrvLoadWareStockQty"), Access::Operator, Tx::None, loadWareStockQty});
    r.add({1357, QStringLiteral("SrvLoadSafetyStockBase"), Access::Operator, Tx::None, loadSafetyStockBase});
    r.add({3072, QStringLiteral("SrvComboWare"), Access::Operator, Tx::None, saveComboWare});
    r.add({3073, QStringLiteral("SrvLoadComboWare"), Access::Operator, Tx::None, loadComboWare});
    r.add({3393, QStringLiteral("SrvSaveEnhancedPictures"), Access::Operator, Tx::Write, saveEnhancedPictures});
}

} // namespace server
