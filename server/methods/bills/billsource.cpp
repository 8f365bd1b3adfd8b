// The source-bill picker's reads: the bills of one source kind that a new bill may take over,
// and their goods lines with the quantity still open; the order picker's list of order bills;
// and one source bill whole (1085) for the whole-bill import and the import's money lines. The
// lists are built here with bound values rather than sent as client SQL, so that a typed goods
// name or partner never becomes SQL text and staged bills of other operators stay out of them.
#include "server/methods/MasterDataCommon.h"

#include "server/core/Method.h"
#include "server/schema/Schema.h"
#include "server/store/Db.h"
#include "server/store/Sql.h"

#include <QHash>
#include <QStringList>

namespace server {

namespace {

// The rows of a picker list on QueryProvider2; the result -2 when there are none.
void prepareListRows(Call& c, const store::Sql& sql)
{
    c.setResult(md::prepareRowsOrThrow(c, md::kQueryProvider2, c.handle(), sql) == 0 ? -2 : 0);
}

enum class SourceFamily { Order, Posted, Stock, Service };

struct SourceKind {
    SourceFamily family;
    QList<int> types;
    const char* lineTable; // the kind's own line table; empty for bills without lines
    bool openTest;         // "未完成单据" narrows the list
};

const SourceKind* sourceKind(const QString& kind)
{
    static const QHash<QString, SourceKind> kinds{
        {QStringLiteral("JHX"), {SourceFamily::Order, {105}, "AAAAAAX", true}},
        {QStringLiteral("JHJ"), {SourceFamily::Order, {106}, "AAAAAAX", true}},
        {QStringLiteral("JHD"), {SourceFamily::Order, {111}, "AAAAAAX", true}},
        {QStringLiteral("SHB"), {SourceFamily::Order, {107}, "AAAAAAX", true}},
        {QStringLiteral("SHD"), {SourceFamily::Order, {114}, "AAAAAAX", true}},
        {QStringLiteral("PSJH"), {SourceFamily::Order, {220}, "AAAAAAX", true}},
        {QStringLiteral("SELL"), {SourceFamily::Posted, {115, 121}, "AAAAABB", true}},
        {QStringLiteral("STOCK"), {SourceFamily::Posted, {122, 112}, "AAAAAAP", true}},
        {QStringLiteral("PSRK"), {SourceFamily::Posted, {224}, "AAAAAAP", true}},
        {QStringLiteral("PSCK"), {SourceFamily::Posted, {226}, "AAAAABB", true}},
        {QStringLiteral("CON"), {SourceFamily::Stock, {151}, "AAAAAAT", true}},
        {QStringLiteral("SON"), {SourceFamily::Stock, {155}, "AAAAAAT", true}},
        {QStringLiteral("BORROW"), {SourceFamily::Stock, {161}, "AAAAAAT", true}},
        {QStringLiteral("LEND"), {SourceFamily::Stock, {164}, "AAAAAAT", true}},
        {QStringLiteral("WEIXIUIN"), {SourceFamily::Stock, {167}, "AAAAAAT", false}},
        {QStringLiteral("WEIXIUOUT"), {SourceFamily::Stock, {168}, "AAAAAAT", false}},
        {QStringLiteral("SMFW"), {SourceFamily::Service, {179}, "", false}},
    };
    auto it = kinds.constFind(kind.trimmed().toUpper());
    return it == kinds.cend() ? nullptr : &*it;
}

QString typeList(const QList<int>& types)
{
    QStringList t;
    for (int v : types)
        t << QString::number(v);
    return t.join(u',');
}

// An empty company or the root lists the bills of every company; any other one those whose
// company ID begins with it.
store::Sql companyCondition(const QString& column, const QString& company)
{
    const QString c = company.trimmed();
    if (c.isEmpty() || c == QLatin1String("00000"))
        return {};
    return store::Sql(QStringLiteral(" AND substr(%1, 1, length(?)) = ?").arg(column), c, c);
}


// Open quantity of a line in its own unit: what later bills have not yet taken over. A line
// delivered beyond itself (allowed without option 57) has nothing open, never a negative rest
// that a bill taking it would turn into a return.
const char* kOpenQuantity = "MAX(0, ABS(d.Quantity) - ABS(IFNULL(d.ToQuantity, 0)))";

// The prescription fields of orders (pharmacy profiles) and the service fields of service bills;
// each master has only its own, the other's are empty.
QString extraColumns(bool order)
{
    static const char* prescription[] = {"PrescribeClass", "PrescribeSource", "PrescribeDoctor", "PatientName", "PatientIdent",
                                         "PatientAge", "PatientSex", "PatientPhone", "PatientAddress", "PrescribeType"};
    static const char* service[] = {"ServeRequire", "ServeMethod", "CustomerIdea", "ServeMemo"};
    QStringList cols;
    for (const char* c : prescription)
        cols << (order ? QStringLiteral("d.%1").arg(QLatin1String(c)) : QStringLiteral("'' AS %1").arg(QLatin1String(c)));
    for (const char* c : service)
        cols << (order ? QStringLiteral("'' AS %1").arg(QLatin1String(c)) : QStringLiteral("d.%1").arg(QLatin1String(c)));
    return cols.join(QStringLiteral(", "));
}

// SrvSourceBillList: user, company, source kind, open bills only (1/0), partner, employee,
// warehouse, period from, period to (texts, both or none), goods name, var result. The bills
// are prepared on QueryProvider2; -2 when none, -1 for a kind the picker does not serve.
void sourceBillList(Call& c)
{
    md::requireArgs(c, 11, "SrvSourceBillList", md::ArgsText::Name);
    c.requireOwnUser(0);
    const SourceKind* k = sourceKind(c.text(2));
    if (!k) {
        c.clearPrepared(md::kQueryProvider2);
        return c.setResult(-1);
    }
    const bool openOnly = c.integer(3) != 0;
    const QString partner = c.text(4).trimmed(), employee = c.text(5).trimmed(), warehouse = c.text(6).trimmed();
    const QString from = c.text(7).trimmed(), to = c.text(8).trimmed(), wareName = c.text(9).trimmed();
    const bool order = k->family == SourceFamily::Order;
    const bool stockKind = k->family == SourceFamily::Stock;

    const QString master = order ? QStringLiteral("AAAAABJ") : QStringLiteral("AAAAABG");
    // Partner, payee, employee and warehouse must exist on a consignment or borrowing bill.
    const QString join = stockKind ? QStringLiteral("JOIN") : QStringLiteral("LEFT JOIN");
    store::Sql sql(QStringLiteral(
        "SELECT d.BillID, d.BillType, d.Number, d.Date, %1 AS ToDate, d.ClientID, IFNULL(c.LongName, '') AS szClientName, "
        "d.PayeeID, IFNULL(y.LongName, '') AS szPayeeName, d.PersonID, IFNULL(e.LongName, '') AS szPersonName, "
        "d.StockID, IFNULL(k.CodeName, '') AS kCode, IFNULL(k.LongName, '') AS szStockName, "
        "COALESCE(NULLIF(d.projectid, ''), d.BranchID, '') AS BranchID, IFNULL(b.LongName, '') AS szBranchName, "
        "d.FreightID, IFNULL(f.LongName, '') AS szFreightName, d.Memo, d.summary, d.MemoOne, d.WXCouponNumber, "
        "d.WXCouponTotal, d.ShopBgState, d.SizeGridMode, %6 "
        "FROM %2 d %3 AAAAABY c ON c.SelfID = d.ClientID %3 AAAAABY y ON y.SelfID = d.PayeeID "
        "%3 AAAAADG e ON e.SelfID = d.PersonID %3 AAAAAEO k ON k.SelfID = d.StockID "
        "LEFT JOIN AAAAABS b ON b.SelfID = COALESCE(NULLIF(d.projectid, ''), d.BranchID) "
        "LEFT JOIN AAAAACL f ON f.SelfID = d.FreightID "
        "WHERE d.OldAbolish = 'F' AND d.StageID IS NULL AND d.Draft = %4 AND d.BillType IN (%5)")
                      .arg(order ? QStringLiteral("d.ToDate") : QStringLiteral("''"), master, join,
                           order ? QStringLiteral("0") : QStringLiteral("2"), typeList(k->types), extraColumns(order)),
                   QVariantList{});
    sql += companyCondition(QStringLiteral("d.CompanyID"), c.text(1));
    if (order) {
        sql += QStringLiteral(" AND NOT (d.IsMobileBill = 100 AND d.MoneySpareOver = 101)");
        if (openOnly)
            sql += QStringLiteral(" AND d.OrderOver = 0 AND d.UserOver = 0");
    } else if (k->family != SourceFamily::Service) {
        const QString lines = QString::fromLatin1(k->lineTable);
        if (stockKind)
            sql += QStringLiteral(" AND EXISTS (SELECT 1 FROM %1 do WHERE do.BillID = d.BillID AND do.ExpandDetail = 0)").arg(lines);
        if (openOnly && k->openTest)
            sql += QStringLiteral(" AND EXISTS (SELECT 1 FROM %1 do WHERE do.BillID = d.BillID AND do.ExpandDetail = 0 "
                                  "AND ABS(do.Quantity) - ABS(IFNULL(do.ToQuantity, 0)) > 0)")
                       .arg(lines);
    }
    if (!from.isEmpty() && !to.isEmpty()) {
        const QString dateCol = order ? QStringLiteral("d.ToDate") : QStringLiteral("d.Date");
        sql += store::Sql(QStringLiteral(" AND substr(%1, 1, 10) >= ? AND substr(%1, 1, 10) <= ?").arg(dateCol), from.left(10), to.left(10));
    }
    // One header filter: the partner, else the employee, else the warehouse.
    if (!partner.isEmpty())
        sql += store::Sql(QStringLiteral(" AND d.ClientID = ?"), partner);
    else if (!employee.isEmpty() && employee != QLatin1String("00000"))
        sql += store::Sql(QStringLiteral(" AND d.PersonID = ?"), employee);
    else if (!warehouse.isEmpty())
        sql += store::Sql(QStringLiteral(" AND d.StockID = ?"), warehouse);
    if (!wareName.isEmpty() && k->family != SourceFamily::Service) {
        sql += store::Sql(QStringLiteral(" AND d.BillID IN (SELECT D.BillID FROM %1 D JOIN AAAAAFT W ON D.WareID = W.SelfID "
                                         "WHERE instr(W.LongName, ?) > 0)")
                              .arg(order ? QStringLiteral("AAAAAAX") : QStringLiteral("AAAACAX")),
                          wareName);
    }
    sql += QStringLiteral(" ORDER BY d.Date, d.BillID");

    prepareListRows(c, sql);
}

// SrvSourceBillLines: user, company, source kind, bill IDs (comma-separated), all lines (1) or
// the open ones only (0), var result. The goods lines of those bills, the open quantity as
// `Quantity`, prepared on QueryProvider2 in line order; -2 when none.
void sourceBillLines(Call& c)
{
    md::requireArgs(c, 6, "SrvSourceBillLines", md::ArgsText::Name);
    c.requireOwnUser(0);
    const SourceKind* k = sourceKind(c.text(2));
    if (!k || k->family == SourceFamily::Service) {
        c.clearPrepared(md::kQueryProvider2);
        return c.setResult(-1);
    }
    QStringList ids;
    for (const QString& item : c.text(3).split(u',', Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint64 id = item.trimmed().toLongLong(&ok);
        if (ok && id > 0)
            ids << QString::number(id);
    }
    if (ids.isEmpty())
        ids << QStringLiteral("0");
    const bool showAll = c.integer(4) != 0;
    const bool order = k->family == SourceFamily::Order;
    // Cost and purchase prices only for operators who may see them, for one unit of the line: an
    // order line keeps the cost of a base unit, a posted line already that of its own unit.
    const bool costs = md::rightsTextGrants(c.userId(), c.rights(), 529, 1);
    const QString cost = !costs  ? QStringLiteral("0")
                         : order ? QStringLiteral("d.CostPrice * ") + md::lineRate("d")
                                 : QStringLiteral("d.CostPrice");

    store::Sql sql(QStringLiteral(
        "SELECT p.SelfID, p.CodeName, p.LongName, p.Standard, p.WareType, IFNULL(o.LongName, '') AS PositionName, "
        "IFNULL(u.LongName, '') AS UnitName, %1 AS Quantity, d.Price, d.Discount, d.DiscountPrice, d.TaxPrice, "
        "%2 AS CostPrice, d.RetailPrice, d.Tax, ROUND(%1 * d.TaxPrice, 6) AS TaxSumTo, d.StockID, d.BillID, m.BillType, "
        "d.BillDetailID, d.PositionID, d.ReferUnitRate, ABS(d.ReferQuantity) AS ReferQuantity, d.UnitNo, d.UnitID, "
        "d.UnitRate, d.CostingMode, d.WareNumber, d.FigureLength, d.FigureWidth, d.FigureHeight, d.FigureColor, "
        "d.FigureCustom1, d.FigureCustom2, d.WXCouponNumber, d.WXCouponTotal, d.PromoteID, d.TicketQuantity, "
        "d.TicketPrice, d.TicketSumTo, ABS(d.TicketSumTo) - ABS(d.TaxSumTo) AS TicketDifference, d.BlockNumber, "
        "d.ProduceDate, d.OverdueDate, d.GermNumber, d.InspectNO, d.Memo "
        "FROM %3 d JOIN AAAAAFT p ON p.SelfID = d.WareID LEFT JOIN AAAAADI o ON o.SelfID = d.PositionID "
        "LEFT JOIN AAAAAFN u ON u.SelfID = d.UnitID JOIN %4 m ON m.BillID = d.BillID AND m.StageID IS NULL "
        "WHERE d.ExpandDetail = 0 AND IFNULL(d.WareID, '') <> '' AND d.BillID IN (%5)")
                      .arg(QString::fromLatin1(kOpenQuantity), cost, QString::fromLatin1(k->lineTable),
                           order ? QStringLiteral("AAAAABJ") : QStringLiteral("AAAAABG"), ids.join(u',')),
                   QVariantList{});
    if (!showAll)
        sql += QStringLiteral(" AND %1 > 0").arg(QString::fromLatin1(kOpenQuantity));
    sql += companyCondition(QStringLiteral("m.CompanyID"), c.text(1));
    sql += QStringLiteral(" ORDER BY d.BillDetailID");

    prepareListRows(c, sql);
}

// 1085 SrvLoadSourceBill: user, company, bill id, 0, var result. One stored order (else posted
// bill) whole: its goods lines (Orientation 1001) with the open quantity known from Quantity and
// TOQuantity (at most Quantity), and its payment (1010), preferential (1011) and carriage (1014)
// lines, the master's partner, warehouse, handler, summary and memo repeated on every record; on
// QueryProvider.
void loadSourceBill(Call& c)
{
    md::requireArgs(c, 5, "SrvLoadSourceBill", md::ArgsText::Name);
    c.requireOwnUser(0);
    const qint64 billId = c.integer(2);
    sqlite3* h = c.handle();
    const bool order = store::scalar(h, QStringLiteral("SELECT 1 FROM AAAAABJ WHERE BillID = ? AND StageID IS NULL"), {billId}).isValid();
    const bool costs = md::rightsTextGrants(c.userId(), c.rights(), 529, 1);
    const QString goodsCols = QStringLiteral(
        "d.Orientation, d.AccountID, d.SumTo, d.WareID AS SelfID, p.ParentID, p.IndexID, d.BillDetailID, d.UnitNo, d.UnitID, "
        "d.UnitRate, IFNULL(u.LongName, '') AS uLongName, ABS(d.Quantity) AS Quantity, "
        "MIN(ABS(IFNULL(d.ToQuantity, 0)), ABS(d.Quantity)) AS TOQuantity, "
        "d.ReferUnitRate, ABS(d.ReferQuantity) AS ReferQuantity, d.Price AS PRICE, d.Tax AS TAX, d.Discount AS DISCOUNT, "
        "p.CodeName, p.LongName, p.BarCode, p.Standard AS STANDARD, p.WareType, p.BrandName, p.ProducingArea, d.Memo, "
        "d.ProduceDate, d.BlockNumber, p.UsefulLifeDay, d.OverdueDate, d.GermNumber, d.InspectNO, d.TicketQuantity, "
        "d.TicketPrice, d.TicketSumTo, ABS(d.TaxSumTo) AS TaxSumTo, d.RetailPrice, d.WareNumber, d.CostingMode, "
        "%1 AS CostPrice, p.StrictSerial, (SELECT CASE WHEN COUNT(*) > 0 THEN COUNT(*) ELSE IFNULL((SELECT MAX(IndexID) FROM AAAAACC WHERE SelfID <> '00000' "
        "AND NodeSum = 0), 0) END FROM AAAACIA WHERE WareID = d.WareID) AS MaxColorCount, "
        "(SELECT COUNT(*) FROM AAAACHZ WHERE WareID = d.WareID) AS MaxSizeCount, d.StockID, d.PositionID, "
        "m.ClientID AS MasterClientID, IFNULL(c.LongName, '') AS BLongName, m.StockID AS MasterStockID, "
        "IFNULL(k.LongName, '') AS MasterStockName, m.PersonID, IFNULL(e.LongName, '') AS ELongName, m.summary AS Summary, "
        "m.Memo AS MasterMemo")
                                  .arg(costs ? QStringLiteral("d.CostPrice") : QStringLiteral("0"));
    const QString joins = QStringLiteral(
        "LEFT JOIN AAAAAFT p ON p.SelfID = d.WareID LEFT JOIN AAAAAFN u ON u.SelfID = d.UnitID "
        "LEFT JOIN AAAAABY c ON c.SelfID = m.ClientID LEFT JOIN AAAAAEO k ON k.SelfID = m.StockID "
        "LEFT JOIN AAAAADG e ON e.SelfID = m.PersonID");
    QString sql;
    if (order) {
        sql = QStringLiteral("SELECT %1 FROM AAAAAAX d JOIN AAAAABJ m ON m.BillID = d.BillID %2 WHERE d.BillID = ? "
                             "ORDER BY d.BillDetailID")
                  .arg(goodsCols, joins);
    } else {
        // A posted bill: goods lines from the posted line tables, money lines from the journal.
        sql = QStringLiteral("SELECT * FROM (SELECT %1 FROM AAAACAX d JOIN AAAAABG m ON m.BillID = d.BillID %2 "
                             "WHERE d.BillID = ?1 AND m.Draft = 2 AND m.StageID IS NULL UNION ALL SELECT %1 FROM SRV_BillAllLines d "
                             "JOIN AAAAABG m ON m.BillID = d.BillID %2 WHERE d.BillID = ?1 AND m.Draft = 2 AND m.StageID IS NULL "
                             "AND d.Orientation IN (1010, 1011, 1014) AND IFNULL(d.WareID, '') = '') ORDER BY BillDetailID")
                  .arg(goodsCols, joins);
    }
    c.setResult(md::prepareRowsOrThrow(c, md::kQueryProvider, h, sql, {billId}) == 0 ? -1 : 0);
}

// SrvOrderBillList: user, company, order bill type, open orders only (1/0), partner, partner
// kind, delivery from, delivery to (both or none), var result. The order picker's list, prepared
// on QueryProvider2 with the handler's and partner's names (EName, BName); -2 when none. An
// operator without right 544 sees only the orders he audited or handles, and only orders whose
// partner he may see are listed.
void orderBillList(Call& c)
{
    md::requireArgs(c, 9, "SrvOrderBillList", md::ArgsText::Name);
    c.requireOwnUser(0);
    const int billType = int(c.integer(2));
    const bool openOnly = c.integer(3) != 0;
    const QString partner = c.text(4).trimmed();
    const int partnerKind = int(c.integer(5));
    const QString from = c.text(6).trimmed(), to = c.text(7).trimmed();
    const QString user = c.userId();

    store::Sql sql(QStringLiteral(
        "SELECT O.BillID, O.BillType, O.CompanyID, O.ClientID, O.PersonID, O.AuditingMan, O.Date, O.Number, O.ToDate, "
        "O.OrderOver, O.UserOver, O.Memo, IFNULL(E.LongName, '') AS EName, IFNULL(B.LongName, '') AS BName "
        "FROM AAAAABJ O LEFT JOIN %1 E ON O.PersonID = E.SelfID INNER JOIN %2 B ON O.ClientID = B.SelfID "
        "WHERE O.OldAbolish = 'F' AND O.StageID IS NULL AND O.Draft = 0 AND O.BillType = ?")
                      .arg(schema::tableFunctionSql(QStringLiteral("AAAAAND"), user),
                           schema::tableFunctionSql(QStringLiteral("AAAAAMR"), user)),
                   billType);
    sql += companyCondition(QStringLiteral("O.CompanyID"), c.text(1));
    if (!from.isEmpty() && !to.isEmpty())
        sql += store::Sql(QStringLiteral(" AND substr(O.ToDate, 1, 10) BETWEEN ? AND ?"), from.left(10), to.left(10));
    if (!md::rightsTextGrants(user, c.rights(), 544, 1))
        sql += store::Sql(QStringLiteral(" AND (O.AuditingMan = ? OR O.PersonID = ?)"), user, user);
    if (openOnly)
        sql += QStringLiteral(" AND O.OrderOver = 0 AND O.UserOver = 0");
    if (!partner.isEmpty())
        sql += store::Sql(QStringLiteral(" AND O.ClientID = ?"), partner);
    // Distribution plans and shop requests go to partners of the kinds the calling bill serves.
    if (billType == 220 || billType == 221) {
        if (partnerKind == 3) {
            sql += QStringLiteral(" AND B.IsClient IN (4, 5)");
        } else {
            sql += store::Sql(QStringLiteral(" AND B.IsClient = ?"), partnerKind);
        }
    }
    sql += QStringLiteral(" ORDER BY O.Date, O.BillID");

    prepareListRows(c, sql);
}

} // namespace

void registerBillSourceMethods()
{
    Registry& r = Registry::instance();
    r.add({0, QStringLiteral("SrvSourceBillList"), Access::Operator, Tx::None, sourceBillList});
    r.add({0, QStringLiteral("SrvSourceBillLines"), Access::Operator, Tx::None, sourceBillLines});
    r.add({0, QStringLiteral("SrvOrderBillList"), Access::Operator, Tx::None, orderBillList});
    r.add({1085, QStringLiteral("SrvLoadSourceBill"), Access::Operator, Tx::None, loadSourceBill});
}

} // namespace server
