// The workshop's parts: the parts issued to the repair orders and their sums by model or goods
// (10118, 10119), the requested parts still not taken (10143), the parts below or above their
// stock limits (10165, 10164), the parts sales by day (10167) and the parts in and out per goods
// (10166). Every result goes out on QueryProvider; conditions are bound values, and an empty text
// or a zero id leaves its condition out. Costs and profits go out only to an operator who may see
// them (right 529).
#include "server/core/Method.h"
#include "server/methods/MasterDataCommon.h"
#include "server/methods/repair/RepairStatWhere.h"
#include "server/posting/Posting.h"
#include "server/store/Db.h"
#include "server/store/PacketRows.h"

#include <sqlite3.h>

#include <QHash>
#include <QStringList>

#include <iterator>

namespace server {

namespace repairparts {

using repairstat::kRepairInDay;
using repairstat::kRepairLive;
using RpWhere = repairstat::RepairWhere;

constexpr int kRpCostRight = 529;

// The repair and quick orders: the claim and reimbursement bills made from them repeat their lines.
const char* const kRpOrders = "B.BillType IN (251, 255)";

// The day a part left the warehouse: its stock bill's, else its line's, else its order's.
const char* const kRpOutDay = "substr(COALESCE(NULLIF(SB.Date, ''), NULLIF(L.Date, ''), B.Date), 1, 10)";

// The issued parts of the live orders with the goods, its class, account class, car, stock bill
// and the employee who drew them.
const char* const kRpIssuedFrom =
    "FROM AAAABYC L JOIN AAAAABG B ON B.BillID = L.BillID JOIN AAAABYW Y ON Y.STBillID = B.BillID "
    "LEFT JOIN AAAAAFT G ON G.SelfID = L.WareID LEFT JOIN AAAAAFT GC ON GC.SelfID = G.ParentID AND GC.SelfID <> '00000' "
    "LEFT JOIN AAAABXD AC ON AC.IndexID = L.AccountTypeID LEFT JOIN AAAABZI CAR ON CAR.IndexID = CAST(Y.CarID AS INTEGER) "
    "LEFT JOIN AAAAABG SB ON SB.BillID = L.STBillID AND L.STBillID > 0 LEFT JOIN AAAAADG DM ON DM.SelfID = L.EmployeeID ";
const char* const kRpIssuedWhere = " WHERE IFNULL(L.OldAbolish, 'F') <> 'T' AND IFNULL(L.WareID, '') <> '' AND ";

// The conditions of the issue list and its statistics from argument `at` on: out number, order
// number, car, out dates, own number, drawer, clerk, code, goods, class, account class, model,
// origin, supplier code, in-dates, settlement dates.
RpWhere issuedConditions(Call& c, int at)
{
    RpWhere w;
    w.company(c.text(1));
    const QString outNumber = c.text(at).trimmed();
    if (!outNumber.isEmpty())
        w.add(QStringLiteral("COALESCE(SB.Number, B.Number, '') = ?"), {outNumber});
    w.text("B.Number", c.text(at + 1));
    w.id("Y.CarID", c.integer(at + 2));
    w.range(QLatin1String(kRpOutDay), c.text(at + 3), c.text(at + 4));
    w.text("Y.OwnNumber", c.text(at + 5));
    w.text("L.EmployeeID", c.text(at + 6));
    w.text("Y.ActionerID", c.text(at + 7));
    w.like("G.CodeName", c.text(at + 8));
    const QString goods = c.text(at + 9).trimmed();
    if (!goods.isEmpty())
        w.add(QStringLiteral("(L.WareID = ? OR IFNULL(G.LongName, '') LIKE ?)"), {goods, QStringLiteral("%") + goods + QStringLiteral("%")});
    const QString cls = c.text(at + 10).trimmed();
    if (!cls.isEmpty())
        w.add(QStringLiteral("(IFNULL(GC.CodeName, '') = ? OR IFNULL(GC.LongName, '') = ?)"), {cls, cls});
    w.id("L.AccountTypeID", c.integer(at + 11));
    w.like("G.WareType", c.text(at + 12));
    w.like("G.ProducingArea", c.text(at + 13));
    w.text("G.ClientCode", c.text(at + 14));
    w.range(kRepairInDay, c.text(at + 15), c.text(at + 16));
    w.range("Y.CheckOutDate", c.text(at + 17), c.text(at + 18));
    return w;
}

QString rpCost(bool costs, const QString& expr) { return costs ? expr : QStringLiteral("NULL"); }

// (10118) out number, order number, car, out dates, own number, drawer, clerk, code, goods,
// class, account class, model, origin, supplier code, in-dates, settlement dates, car step:
// each issued part, newest order last, its quantity and prices in the goods' base unit (named). Only the parts' keys are sorted; each row is read by its
// key after, so a caller asking for the first rows alone (see md::prepareNestedPartedOrThrow)
// has the others counted, not read.
void detailPartList(Call& c)
{
    repairstat::beginRepairStat(c, 23, "SrvDetailPartList", 915);
    RpWhere w = issuedConditions(c, 2);
    w.text("Y.RepairStep", c.text(21));
    const bool costs = md::holdsRight(c, kRpCostRight, 1);
    store::NestedQuery q;
    const store::Sql heads = QStringLiteral("SELECT L.BillDetailID, %1 AS OutDate ").arg(QLatin1String(kRpOutDay)) +
                             QLatin1String(kRpIssuedFrom) + QLatin1String(kRpIssuedWhere) + QLatin1String(kRepairLive) +
                             QStringLiteral(" AND ") + QLatin1String(kRpOrders) + w.sql +
                             QStringLiteral(" ORDER BY OutDate, B.BillID, L.BillDetailID");
    q.heads = heads.text();
    q.headBinds = heads.values();
    q.lines =
        QStringLiteral(
            "SELECT B.BillType AS BillType, B.BillID AS BillID, IFNULL(G.CodeName, '') AS WareCode, IFNULL(G.LongName, '') AS WareName, "
            "IFNULL(PS.LongName, '') AS AreaName, IFNULL(CAR.LongName, '') AS LicensePlate, IFNULL(B.Number, '') AS RepairNumber, "
            "COALESCE(SB.Number, B.Number, '') AS OutNumber, IFNULL(%5, 0) AS OutQuantity, %7 AS UnitName, "
            "IFNULL(L.DiscountPrice, 0) / %6 AS Price, IFNULL(L.Discount, 0) AS Discount, IFNULL(L.DiscountSumTo, 0) AS SumTo, "
            "%1 AS CostPrice, %2 AS CostSumTo, IFNULL(L.Price, 0) / %6 AS PrepPrice, IFNULL(DM.LongName, '') AS DrawMan, "
            "IFNULL(Y.OwnNumber, '') AS OwnNumber, IFNULL(G.ProducingArea, '') AS ProducingArea, IFNULL(G.WareType, '') AS WareType, "
            "IFNULL(AC.CodeName, '') AS CWICodeName, IFNULL(GC.CodeName, '') AS ClassCode, IFNULL(CAR.EngineNo, '') AS EngineNo, "
            "%3 AS InDate, IFNULL(Y.CheckOutDate, '') AS CheckOutDate, %4 AS OutDate, IFNULL(Y.RepairStep, '') AS RepairStep, "
            "IFNULL(VC.CardNo, '') AS CardNo ")
            .arg(rpCost(costs, QStringLiteral("IFNULL(L.CostPrice, 0) / ") + md::lineRate("L")), rpCost(costs, QStringLiteral("IFNULL(L.CostSumTo, 0)")),
                 QLatin1String(kRepairInDay), QLatin1String(kRpOutDay), md::lineBaseQty("L"), md::lineRate("L"), md::baseUnitName("G")) +
        QLatin1String(kRpIssuedFrom) +
        QStringLiteral("LEFT JOIN AAAAADI PS ON PS.SelfID = L.PositionID LEFT JOIN AAAAACW VC ON VC.CardID = B.VipCardID "
                       "WHERE L.BillDetailID = ?1");
    q.linesFromHead = {0};
    q.oneLinePerHead = true;
    for (int i = 0; i < 28; ++i)
        q.layout.push_back(-1 - i);
    md::prepareNestedPartedOrThrow(c, QStringLiteral("QueryProvider"), md::requireDb(c).handle(), std::move(q), 23);
    c.setResult(0);
}

// (10119) mode (0 by model, 1 by goods), then the values of 10118 without the car step: the
// issued quantity, cost, charged amount and profit per model or goods.
void detailPartStat(Call& c)
{
    repairstat::beginRepairStat(c, 23, "SrvDetailPartStat", 915);
    const qint64 mode = c.integer(2);
    if (mode != 0 && mode != 1) {
        repairstat::refuseRepairStat(c);
        return;
    }
    const RpWhere w = issuedConditions(c, 3);
    const bool costs = md::holdsRight(c, kRpCostRight, 1);
    const QString key = mode == 0 ? QStringLiteral("IFNULL(G.WareType, '')") : QStringLiteral("IFNULL(G.CodeName, '')");
    const store::Sql sql =
        QStringLiteral("SELECT %1 AS StatType, %2 AS WareName, ROUND(SUM(IFNULL(L.Quantity, 0) * %5), 4) AS StatCount, "
                       "%3 AS CostSumTo, ROUND(SUM(IFNULL(L.DiscountSumTo, 0)), 2) AS SumTo, %4 AS Profit ")
            .arg(key, mode == 0 ? QStringLiteral("''") : QStringLiteral("MAX(IFNULL(G.LongName, ''))"),
                 rpCost(costs, QStringLiteral("ROUND(SUM(IFNULL(L.CostSumTo, 0)), 2)")),
                 rpCost(costs, QStringLiteral("ROUND(SUM(IFNULL(L.DiscountSumTo, 0) - IFNULL(L.CostSumTo, 0)), 2)")), md::lineRate("L")) +
        QLatin1String(kRpIssuedFrom) + QLatin1String(kRpIssuedWhere) + QLatin1String(kRepairLive) + QStringLiteral(" AND ") + QLatin1String(kRpOrders) + w.sql +
        QStringLiteral(" GROUP BY %1 ORDER BY %1").arg(key);
    repairstat::prepareRepairStat(c, sql);
}

// (10143) request dates: the parts requested for the live orders and not all taken; the
// quantity shown is what is still wanting, not issued yet, so with no issue bill number.
void notEnoughPartList(Call& c)
{
    repairstat::beginRepairStat(c, 5, "SrvNotEnoughPartList", 938);
    RpWhere w;
    w.company(c.text(1));
    const QString day = QStringLiteral("substr(COALESCE(NULLIF(L.RequestDate, ''), NULLIF(L.Date, ''), B.Date), 1, 10)");
    w.range(day, c.text(2), c.text(3));
    const bool costs = md::holdsRight(c, kRpCostRight, 1);
    const QString want = QStringLiteral("(IFNULL(L.RequestQuantity, 0) - IFNULL(L.TakeQuantity, 0))");
    const store::Sql sql =
        QStringLiteral(
            "SELECT IFNULL(G.CodeName, '') AS WareCode, IFNULL(G.LongName, '') AS WareName, IFNULL(PS.LongName, '') AS AreaName, "
            "IFNULL(CAR.LongName, '') AS LicensePlate, IFNULL(B.Number, '') AS RepairNumber, '' AS OutNumber, "
            "%1 * %6 AS OutQuantity, %7 AS UnitName, IFNULL(L.DiscountPrice, 0) / %6 AS Price, IFNULL(L.Discount, 0) AS Discount, "
            "ROUND(%1 * IFNULL(L.DiscountPrice, 0), 2) AS SumTo, %2 AS CostPrice, %3 AS CostSumTo, IFNULL(L.Price, 0) / %6 AS PrepPrice, "
            "IFNULL(DM.LongName, '') AS DrawMan, IFNULL(Y.OwnNumber, '') AS OwnNumber, IFNULL(G.WareType, '') AS WareType, "
            "IFNULL(G.ProducingArea, '') AS ProducingArea, IFNULL(AC.CodeName, '') AS CWICodeName, IFNULL(CAR.EngineNo, '') AS EngineNo, "
            "IFNULL(G.ClientCode, '') AS ClientCode, %4 AS InDate, IFNULL(Y.CheckOutDate, '') AS CheckOutDate, %5 AS OutDate, "
            "IFNULL(Y.RepairStep, '') AS RepairStep "
            "FROM AAAABXU L JOIN AAAAABG B ON B.BillID = L.BillID JOIN AAAABYW Y ON Y.STBillID = B.BillID "
            "LEFT JOIN AAAAAFT G ON G.SelfID = L.WareID LEFT JOIN AAAABXD AC ON AC.IndexID = L.AccountTypeID "
            "LEFT JOIN AAAABZI CAR ON CAR.IndexID = CAST(Y.CarID AS INTEGER) LEFT JOIN AAAAADI PS ON PS.SelfID = L.PositionID "
            "LEFT JOIN AAAAADG DM ON DM.SelfID = L.EmployeeID "
            "WHERE IFNULL(L.OldAbolish, 'F') <> 'T' AND IFNULL(L.WareID, '') <> '' AND %1 > 0 AND ")
            .arg(want, rpCost(costs, QStringLiteral("IFNULL(L.CostPrice, 0) / ") + md::lineRate("L")),
                 rpCost(costs, QStringLiteral("ROUND(%1 * IFNULL(L.CostPrice, 0), 2)").arg(want)), QLatin1String(kRepairInDay), day,
                 md::lineRate("L"), md::baseUnitName("G")) +
        QLatin1String(kRepairLive) + QStringLiteral(" AND ") + QLatin1String(kRpOrders) + w.sql +
        QStringLiteral(" ORDER BY OutDate, B.BillID, L.BillDetailID");
    repairstat::prepareRepairStat(c, sql);
}

// (10165 short, 10164 over) code, model, class, with lent goods (1): the parts whose stock in
// the login company is below their lower limit or above their upper one, by how many percent of
// the limit. A limit is the alarm limit for all warehouses, else the goods' own.
void partAssay(Call& c, bool shortage)
{
    repairstat::beginRepairStat(c, 7, shortage ? "SrvPartAssayWant" : "SrvPartAssaySpilth", shortage ? 961 : 960);
    const QString company = c.text(1).trimmed();
    const bool withLent = c.integer(5) == 1;
    RpWhere w;
    w.like("G.CodeName", c.text(2));
    w.like("G.WareType", c.text(3));
    const QString cls = c.text(4).trimmed();
    if (!cls.isEmpty())
        w.add(QStringLiteral("(IFNULL(GC.CodeName, '') LIKE ? OR IFNULL(GC.LongName, '') LIKE ?)"),
              {QStringLiteral("%") + cls + QStringLiteral("%"), QStringLiteral("%") + cls + QStringLiteral("%")});
    const bool costs = md::holdsRight(c, kRpCostRight, 1);
    const QString limit = shortage ? QStringLiteral("WarningDown") : QStringLiteral("WarningUp");
    const QString beyond = shortage ? QStringLiteral("S.Quantity < T.Lim") : QStringLiteral("S.Quantity > T.Lim");
    const QString percent = shortage ? QStringLiteral("(T.Lim - S.Quantity) * 100.0 / T.Lim")
                                     : QStringLiteral("(S.Quantity - T.Lim) * 100.0 / T.Lim");
    const store::Sql sql =
        store::Sql(QStringLiteral(
            "WITH T AS (SELECT G.SelfID, COALESCE(NULLIF((SELECT A.%1 FROM AAAAAFE A WHERE A.WareId = G.SelfID AND A.StockID = '' "
            "LIMIT 1), 0), IFNULL(G.%1, 0)) AS Lim FROM AAAAAFT G WHERE IFNULL(G.NodeSum, 0) = 0 AND G.SelfID <> '00000' "
            "AND IFNULL(G.deleted, 0) = 0), "
            "S0 AS (SELECT WareID, SUM(Quantity) AS Quantity, SUM(SumTo) AS SumTo FROM AAAAAEY WHERE Quantity <> 0 "
            "AND (?1 = '' OR ?1 = '00000' OR IFNULL(CompanyID, '') IN ('', ?1)) AND (?2 = 1 OR StockID <> '%2') GROUP BY WareID), "
            "S AS (SELECT T.SelfID, IFNULL(S0.Quantity, 0) AS Quantity, IFNULL(S0.SumTo, 0) AS SumTo FROM T "
            "LEFT JOIN S0 ON S0.WareID = T.SelfID WHERE T.Lim > 0) "
            "SELECT IFNULL(G.CodeName, '') AS CodeName, IFNULL(G.LongName, '') AS WareName, COALESCE(NULLIF(G.UnitName, ''), G.UnitName0, '') AS UnitName, "
            "IFNULL(G.WareType, '') AS WareType, IFNULL(G.Standard, '') AS Standard, IFNULL(G.ProducingArea, '') AS ProducingArea, "
            "IFNULL(G.PartTypeName, '') AS SubAttrib, IFNULL(GC.CodeName, '') AS ClassCode, IFNULL(G.FactoryName, '') AS FactoryName, "
            "%3 AS SumTo, %4 AS Price, IFNULL(G.PriceRetail, 0) AS PrepPrice, ROUND(S.Quantity, 4) AS Quantity, "
            "T.Lim AS %1, ROUND(%5, 2) AS UpPercent "
            "FROM S JOIN T ON T.SelfID = S.SelfID JOIN AAAAAFT G ON G.SelfID = S.SelfID "
            "LEFT JOIN AAAAAFT GC ON GC.SelfID = G.ParentID AND GC.SelfID <> '00000' WHERE %6")
            .arg(limit, QLatin1String(bills::kLentStock), rpCost(costs, QStringLiteral("ROUND(S.SumTo, 2)")),
                 rpCost(costs, QStringLiteral("CASE WHEN S.Quantity <> 0 THEN ROUND(S.SumTo / S.Quantity, 4) ELSE 0 END")), percent,
                 beyond),
                   company, withLent ? 1 : 0) +
        w.sql + QStringLiteral(" ORDER BY G.CodeName, G.SelfID");
    repairstat::prepareRepairStat(c, sql);
}

void partAssayWant(Call& c) { partAssay(c, true); }
void partAssaySpilth(Call& c) { partAssay(c, false); }

// (10167) sale dates: per day, the live orders that issued parts, the parts' charged amount,
// their cost, the profit and its rate in percent of the amount.
void partStatSellDay(Call& c)
{
    repairstat::beginRepairStat(c, 5, "SrvPartStatSellDay", 963);
    RpWhere w;
    w.company(c.text(1));
    w.range(QLatin1String(kRpOutDay), c.text(2), c.text(3));
    const bool costs = md::holdsRight(c, kRpCostRight, 1);
    const store::Sql sql =
        QStringLiteral("WITH D AS (SELECT %1 AS OutDate, COUNT(DISTINCT B.BillID) AS OutCount, SUM(IFNULL(L.DiscountSumTo, 0)) AS Sale, "
                       "SUM(IFNULL(L.CostSumTo, 0)) AS Cost ")
            .arg(QLatin1String(kRpOutDay)) +
        QLatin1String(kRpIssuedFrom) + QLatin1String(kRpIssuedWhere) + QLatin1String(kRepairLive) + QStringLiteral(" AND ") + QLatin1String(kRpOrders) + w.sql +
        QStringLiteral(" GROUP BY 1) SELECT OutDate, OutCount, ROUND(Sale, 2) AS SaleAmount, %1 AS CostAmount, %2 AS GainAmount, "
                       "%3 AS GainRate FROM D ORDER BY OutDate")
            .arg(rpCost(costs, QStringLiteral("ROUND(Cost, 2)")), rpCost(costs, QStringLiteral("ROUND(Sale - Cost, 2)")),
                 rpCost(costs, QStringLiteral("CASE WHEN Sale <> 0 THEN ROUND((Sale - Cost) * 100.0 / Sale, 2) ELSE 0 END")));
    repairstat::prepareRepairStat(c, sql);
}

// The stock journal's bill types by the column of the in/out report they count in: into the
// warehouse (positive moves) or out of it (negative ones); the rest goes to the other columns.
struct RpMoveColumn {
    const char* field;
    bool in;
    const char* types; // empty: what no other column of its side takes
};
const RpMoveColumn kRpMoveColumns[] = {
    {"BuyInQty", true, "112, 113, 122, 163"},   {"OrderInQty", true, "224, 225"},     {"IniInQty", true, "0"},
    {"AllocateInQty", true, "136, 137, 143"},   {"BrowseInQty", true, "161, 162"},    {"GiveInQty", true, "131"},
    {"OtherInQty", true, ""},                   {"WTInQty", true, "155, 156, 157"},   {"RepairOutQty", false, "251, 252, 253, 254, 255"},
    {"SaleOutQty", false, "115, 116, 117, 118, 120, 121, 166"}, {"DBOutQty", false, "136, 137, 143"},
    {"JYOutQty", false, "164, 165"},            {"QTOutQty", false, ""},              {"WTDXOutQty", false, "151, 152, 153"},
};
// The out columns follow the in columns.
constexpr int kRpFirstOut = 8;

// (10166) warehouse ("00000" all), dates, term (0 parts that moved, 1 parts that did not, 2
// all), [first rows, var whole list's rows]: per part, its moves in the dates by kind, all that
// went out, its stock and stock cost at the end day. The journal is read once and summed per
// goods here, and the goods are read once in their order: grouping the moves by goods and column
// in SQL sorted every move, and joining the sums to the goods sought each of them again. First
// rows above 0 read those parts' columns alone and answer the whole list's count.
void partStatInOut(Call& c)
{
    repairstat::beginRepairStat(c, 7, "SrvPartStatInOut", 962);
    const bool parted = c.count() >= 9;
    const qint64 firstRows = parted ? c.integer(6) : 0;
    if (firstRows < 0)
        throw MethodError("malformed arguments: the first rows must not be negative");
    const qint64 term = c.integer(5);
    if (term < 0 || term > 2) {
        repairstat::refuseRepairStat(c);
        return;
    }
    const QString company = c.text(1).trimmed();
    QString stock = c.text(2).trimmed();
    if (stock == md::kRoot)
        stock.clear();
    const QByteArray from = RpWhere::normalDate(c.text(3)).toUtf8();
    const QString to = RpWhere::normalDate(c.text(4));
    const bool costs = md::holdsRight(c, kRpCostRight, 1);
    constexpr int kColumns = int(std::size(kRpMoveColumns));
    // The column of each bill type on either side of the warehouse; the other column of each side.
    QHash<qint64, int> sideColumns[2];
    int otherColumn[2] = {-1, -1};
    for (int i = 0; i < kColumns; ++i) {
        const RpMoveColumn& m = kRpMoveColumns[i];
        const int side = m.in ? 0 : 1;
        const QStringList types = QString::fromLatin1(m.types).split(QLatin1Char(','), Qt::SkipEmptyParts);
        if (types.isEmpty())
            otherColumn[side] = i;
        for (const QString& t : types)
            sideColumns[side].insert(t.trimmed().toLongLong(), i);
    }
    struct Sums {
        double column[kColumns] = {};
        double out = 0, stockQty = 0, stockCost = 0;
        qint64 moved = 0;
    };
    sqlite3* h = md::requireDb(c).handle();
    QHash<QByteArray, Sums> byGoods;
    // The days are compared here by their first ten characters, as substr(Date, 1, 10) would.
    store::Stmt j(h, QStringLiteral("SELECT WareID, BillType, Date, Quantity, SumTo FROM SRV_StockMove "
                                    "WHERE StockKind = 0 AND IFNULL(OldAbolish, 'F') <> 'T' "
                                    "AND (?1 = '' OR ?1 = '00000' OR IFNULL(CompanyID, '') IN ('', ?1)) AND (?2 = '' OR StockID = ?2)"));
    j.bindAll({company, stock});
    const QByteArray toDay = to.toUtf8();
    const auto dayOf = [](sqlite3_stmt* st) {
        const auto* d = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
        return QByteArray::fromRawData(d ? d : "", qMin(sqlite3_column_bytes(st, 2), 10));
    };
    while (j.step()) {
        sqlite3_stmt* st = j.handle();
        const bool dated = sqlite3_column_type(st, 2) != SQLITE_NULL;
        if (!toDay.isEmpty() && dated && dayOf(st) > toDay)
            continue;
        const auto* ware = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        const QByteArray key = QByteArray::fromRawData(ware ? ware : "", sqlite3_column_bytes(st, 0));
        auto it = byGoods.find(key);
        if (it == byGoods.end())
            it = byGoods.insert(QByteArray(key.constData(), key.size()), Sums{});
        Sums& sums = *it;
        const double q = sqlite3_column_double(st, 3);
        sums.stockQty += q;
        sums.stockCost += sqlite3_column_double(st, 4);
        if (!from.isEmpty() && (dated ? dayOf(st) : QByteArray()) < from)
            continue;
        ++sums.moved;
        // A move without a quantity goes out, as one of a negative quantity does.
        const int side = sqlite3_column_type(st, 3) != SQLITE_NULL && q > 0 ? 0 : 1;
        const int col = sideColumns[side].value(sqlite3_column_int64(st, 1), otherColumn[side]);
        sums.column[col] += side == 0 ? q : -q;
        if (col >= kRpFirstOut)
            sums.out -= q;
    }
    if (!j.done())
        throw MethodError(j.error().toStdString());

    static const char* const goodsFields[] = {"CodeName", "WareName", "ClassCode", "WareType", "Standard", "oCodeName", "TrueCode",
                                              "FactoryName", "CarTypeName", "PartTypeName", "WareSourceCode", "CurrencyCode",
                                              "CurrencyCarType", "ProducingArea", "SubAttrib", "LocationName"};
    QList<wire::Field> fields;
    for (const char* f : goodsFields)
        fields.append({QLatin1String(f), wire::FieldType::Text, 250});
    for (const RpMoveColumn& m : kRpMoveColumns)
        fields.append({QLatin1String(m.field), wire::FieldType::Float, 0});
    for (const char* f : {"OutQty", "StockQty", "StockCost"})
        fields.append({QLatin1String(f), wire::FieldType::Float, 0});
    store::PacketRows rows(fields);
    const QString parts = QStringLiteral(" WHERE IFNULL(G.NodeSum, 0) = 0 AND G.SelfID <> '00000' AND IFNULL(G.deleted, 0) = 0");
    store::Stmt g(h, QStringLiteral(
                         "SELECT G.SelfID, IFNULL(G.CodeName, ''), IFNULL(G.LongName, ''), IFNULL(GC.CodeName, ''), IFNULL(G.WareType, ''), "
                         "IFNULL(G.Standard, ''), IFNULL(G.OCodeName, ''), IFNULL(G.TrueCode, ''), IFNULL(G.FactoryName, ''), "
                         "IFNULL(G.CarTypeName, ''), IFNULL(G.PartTypeName, ''), IFNULL(G.WareSourceCode, ''), IFNULL(G.CurrencyCode, ''), "
                         "IFNULL(G.CurrencyCarType, ''), IFNULL(G.ProducingArea, ''), IFNULL(G.Memo, ''), IFNULL(G.PositionName, '') "
                         "FROM AAAAAFT G LEFT JOIN AAAAAFT GC ON GC.SelfID = G.ParentID AND GC.SelfID <> '00000'") +
                         parts + QStringLiteral(" ORDER BY G.CodeName, G.SelfID"));
    const Sums none;
    const auto listed = [&](sqlite3_stmt* st) {
        const auto* self = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        const auto it = byGoods.constFind(QByteArray::fromRawData(self ? self : "", sqlite3_column_bytes(st, 0)));
        const Sums& sums = it == byGoods.constEnd() ? none : *it;
        return (term == 0 && sums.moved == 0) || (term == 1 && sums.moved > 0) ? nullptr : &sums;
    };
    qint64 packed = 0;
    while ((firstRows == 0 || packed < firstRows) && g.step()) {
        sqlite3_stmt* st = g.handle();
        const Sums* found = listed(st);
        if (!found)
            continue;
        const Sums& sums = *found;
        ++packed;
        rows.row();
        for (int i = 1; i <= int(std::size(goodsFields)); ++i)
            rows.column(g, i);
        for (double v : sums.column)
            rows.real(bills::roundTo(v, 4));
        rows.real(bills::roundTo(sums.out, 4));
        rows.real(bills::roundTo(sums.stockQty, 4));
        if (costs)
            rows.real(bills::roundTo(sums.stockCost, 2));
        else
            rows.null();
    }
    if (firstRows == 0 ? !g.done() : !g.error().isEmpty())
        throw MethodError(g.error().toStdString());
    if (parted) {
        // The whole list's parts counted by their ids alone: their other columns are not read.
        qint64 whole = packed;
        if (firstRows > 0) {
            whole = 0;
            store::Stmt ids(h, QStringLiteral("SELECT G.SelfID FROM AAAAAFT G") + parts);
            while (ids.step())
                whole += listed(ids.handle()) ? 1 : 0;
            if (!ids.done())
                throw MethodError(ids.error().toStdString());
        }
        c.set(7, whole);
    }
    wire::Packet packet;
    packet.fields = fields;
    rows.finish(&packet);
    c.prepare(QStringLiteral("QueryProvider"), std::move(packet));
    c.setResult(0);
}

void registerMethods()
{
    Registry& r = Registry::instance();
    r.add({10118, QStringLiteral("SrvDetailPartList"), Access::Operator, Tx::None, detailPartList});
    r.add({10119, QStringLiteral("SrvDetailPartStat"), Access::Operator, Tx::None, detailPartStat});
    r.add({10143, QStringLiteral("SrvNotEnoughPartList"), Access::Operator, Tx::None, notEnoughPartList});
    r.add({10164, QStringLiteral("SrvPartAssaySpilth"), Access::Operator, Tx::None, partAssaySpilth});
    r.add({10165, QStringLiteral("SrvPartAssayWant"), Access::Operator, Tx::None, partAssayWant});
    r.add({10166, QStringLiteral("SrvPartStatInOut"), Access::Operator, Tx::None, partStatInOut});
    r.add({10167, QStringLiteral("SrvPartStatSellDay"), Access::Operator, Tx::None, partStatSellDay});
}

} // namespace repairparts

void registerRepairPartsMethods() { repairparts::registerMethods(); }

} // namespace server
