// The consignment stock held outside the own warehouses: our goods at an agent (kind 1), goods
// delivered before invoicing (kind 4) and a principal's goods with us (kind 5). Read from the
// openings (AAAAAEM) and the consignment rows of the stock journal, so that every figure is
// the opening plus what the posted bills moved: the stock per partner and goods (1172), the
// partners' delivered, settled and returned amounts (1177), the movements of a goods or class in
// a period (1173) with its balances at the period end (1167), and the stock-check list (1195).
// Rights 449 (kinds 1 and 4) and 450 (kind 5) are decided here; costs are 0 without right 529.
#include "server/methods/MasterDataCommon.h"
#include "server/methods/queries/StockQuerySql.h"

#include "server/core/Method.h"
#include "server/store/Db.h"

#include <QDate>
#include <QRegularExpression>
#include <QVariantList>

#include <sqlite3.h>

namespace server::consignstock {

namespace {

constexpr int kConsignOutRight = 449;
constexpr int kConsignInRight = 450;
constexpr int kConsignJournalKind = 3;

QString pseudoStockOf(qint64 kind)
{
    switch (kind) {
    case 1: return QStringLiteral("9999900002");
    case 4: return QStringLiteral("9999900001");
    case 5: return QStringLiteral("9999900003");
    default: throw MethodError("malformed arguments: business kind 1, 4 or 5 expected");
    }
}

// The caller's own operator, the kind's right, and whether costs may be shown.
bool requireConsignCaller(Call& c, int count, const char* method, qint64 kind)
{
    md::requireArgs(c, count, method);
    c.requireOwnUser(0);
    pseudoStockOf(kind);
    md::requireClientRight(c, kind == 5 ? kConsignInRight : kConsignOutRight, 1);
    return md::rightsTextGrants(c.userId(), c.rights(), kCostRight, 1);
}

// A company covers its sub-companies; empty stands for all.
QString companyPattern(const QString& company)
{
    return company.trimmed() + QLatin1Char('%');
}

// A goods or class ID as the prefix of the goods it covers ("%" alone: all).
QString likePrefix(const QString& id)
{
    const QString t = id.trimmed();
    return t.endsWith(QLatin1Char('%')) ? t : t + QLatin1Char('%');
}

QString partnerOrAll(const QString& partner)
{
    const QString p = partner.trimmed();
    return p.isEmpty() || p == md::kRoot ? QStringLiteral("%") : p;
}

// The tax-inclusive amount of a consignment move's bill line, signed as the stock moved. The
// settlements post their lines as the sale (152, AAAAABB) or the purchase (156, AAAAAAP) they are.
const QString kMoveLines = QStringLiteral(
    "LEFT JOIN AAAAAAT t ON t.BillDetailID = m.BillDetailID AND m.BillType NOT IN (152, 156) "
    "LEFT JOIN AAAAABB ts ON ts.BillDetailID = m.BillDetailID AND m.BillType = 152 "
    "LEFT JOIN AAAAAAP tp ON tp.BillDetailID = m.BillDetailID AND m.BillType = 156 ");
const QString kMoveAmount = QStringLiteral(
    "CASE WHEN m.Quantity < 0 THEN -1 ELSE 1 END * ABS(COALESCE(t.TaxSumTo, ts.TaxSumTo, tp.TaxSumTo, 0))");

// Every quantity and value the consignment stock of one pseudo stock holds, as rows of
// (WareID, ClientID, BillType, Date, q, r, a, s): the openings with type 0 and no date, then each
// journal move with its line's tax-inclusive amount, signed as the stock moves. Binds: ?1
// pseudo stock, ?2 company pattern, ?3 partner or '%'.
const QString kConsignFlows = QStringLiteral(
    "flows AS (SELECT WareID, ClientID, 0 AS BillType, '' AS Date, IFNULL(Quantity, 0) AS q, IFNULL(ReferQuantity, 0) AS r, "
    "IFNULL(TaxSumTo, 0) AS a, IFNULL(CostSumTo, 0) AS s FROM AAAAAEM WHERE StockID = ?1 AND CompanyID LIKE ?2 "
    "AND (?3 = '%' OR ClientID = ?3) "
    "UNION ALL SELECT m.WareID, m.ClientID, m.BillType, substr(m.Date, 1, 10), m.Quantity, IFNULL(m.ReferQuantity, 0), ")
    + kMoveAmount + QStringLiteral(", m.SumTo FROM SRV_StockMove m ") + kMoveLines + QStringLiteral(
    "WHERE m.StockKind = 3 AND m.StockID = ?1 AND m.CompanyID LIKE ?2 AND (?3 = '%' OR m.ClientID = ?3) "
    // A price adjustment of the consigned goods (154 out, 158 in) moves no stock: its lines change
    // what the partner's goods settle at, so they count in the amounts, not in the quantities or costs.
    "UNION ALL SELECT t.WareID, b.ClientID, b.BillType, substr(b.Date, 1, 10), 0, 0, IFNULL(t.SumTo, 0), 0 "
    "FROM AAAAABG b JOIN AAAAAAT t ON t.BillID = b.BillID WHERE b.Draft = 2 "
    "AND b.BillType = CASE ?1 WHEN '9999900002' THEN 154 WHEN '9999900003' THEN 158 ELSE -1 END "
    "AND b.CompanyID LIKE ?2 AND (?3 = '%' OR b.ClientID = ?3))");

const QString kGoodsUnit = md::baseUnitName("g");

int prepare(Call& c, const QString& sql, const QVariantList& binds, const char* what)
{
    return md::prepareRows(c, md::kQueryProvider, md::requireDb(c).handle(), sql, binds, what);
}

} // namespace

// (1172) user, company, kind, partner, var result: per partner and goods the quantity, the
// settlement amount and the cost; one row per goods class above them with its sums. The row
// count; negative on failure.
void consignmentStock(Call& c)
{
    const qint64 kind = c.integer(2);
    const bool costs = requireConsignCaller(c, 5, "SrvConsignmentStock", kind);
    const QString sql = QStringLiteral("WITH ") + kConsignFlows + QStringLiteral(
        ", held AS (SELECT WareID, ClientID, SUM(q) AS q, SUM(r) AS r, SUM(a) AS a, SUM(s) AS s FROM flows GROUP BY WareID, ClientID) "
        "SELECT * FROM (SELECT '' AS ClientName, g.CodeName, g.LongName, IFNULL(g.Standard, '') AS Standard, "
        "IFNULL(g.WareType, '') AS WareType, IFNULL(g.ProducingArea, '') AS ProducingArea, '' AS UnitName, "
        "ROUND(SUM(h.q), 6) AS \"数量\", ROUND(SUM(h.r), 6) AS \"参考数量\", ROUND(SUM(h.a), 4) AS \"结算金额\", "
        "CASE WHEN ?4 THEN ROUND(SUM(h.s), 4) ELSE 0 END AS \"成本金额\", g.SelfID, g.IndexID, g.NodeSum, g.ParentID, '' AS ClientID "
        "FROM AAAAAFT g JOIN held h ON substr(h.WareID, 1, length(g.SelfID)) = g.SelfID "
        "WHERE IFNULL(g.NodeSum, 0) > 0 AND g.SelfID <> '00000' GROUP BY g.SelfID ORDER BY g.SelfID) "
        "UNION ALL SELECT * FROM (SELECT IFNULL(p.LongName, ''), g.CodeName, g.LongName, IFNULL(g.Standard, ''), IFNULL(g.WareType, ''), "
        "IFNULL(g.ProducingArea, ''), %1, ROUND(h.q, 6), ROUND(h.r, 6), ROUND(h.a, 4), CASE WHEN ?4 THEN ROUND(h.s, 4) ELSE 0 END, "
        "g.SelfID, g.IndexID, 0, g.ParentID, h.ClientID FROM held h JOIN AAAAAFT g ON g.SelfID = h.WareID "
        "LEFT JOIN AAAAABY p ON p.SelfID = h.ClientID ORDER BY g.SelfID, p.CodeName, h.ClientID)")
                              .arg(kGoodsUnit);
    const int n = prepare(c, sql, {pseudoStockOf(kind), companyPattern(c.text(1)), partnerOrAll(c.text(3)), costs},
                          "consignment stock");
    c.setResult(n < 0 ? -1 : n);
}

// (1177) user, company, kind, var result: per partner the opening, delivered, settled, returned,
// adjusted and unsettled amounts and their costs (settled and returned as positive figures), and
// one row per partner class above them. The row count; negative on failure.
void consignmentPartners(Call& c)
{
    const qint64 kind = c.integer(2);
    const bool costs = requireConsignCaller(c, 4, "SrvConsignmentPartners", kind);
    // Delivered: 151 / 155; settled: 152 / 156; returned: 153 / 157; adjusted: 154 / 158 (their
    // red copies too).
    const QString sums = QStringLiteral(
        "SUM(CASE WHEN f.BillType = 0 THEN f.a ELSE 0 END) AS InitTaxSumTo, "
        "SUM(CASE WHEN f.BillType IN (151, 155) THEN f.a ELSE 0 END) AS SendTaxSumTo, "
        "-SUM(CASE WHEN f.BillType IN (152, 156) THEN f.a ELSE 0 END) AS CheckSumTo, "
        "-SUM(CASE WHEN f.BillType IN (153, 157) THEN f.a ELSE 0 END) AS QuitSumTo, "
        "SUM(CASE WHEN f.BillType IN (154, 158) THEN f.a ELSE 0 END) AS AdjustSumTo, "
        "SUM(f.a) AS NotCheckOutSumTo, "
        "CASE WHEN ?4 THEN SUM(CASE WHEN f.BillType = 0 THEN f.s ELSE 0 END) ELSE 0 END AS InitCostSumTo, "
        "CASE WHEN ?4 THEN SUM(CASE WHEN f.BillType IN (151, 155) THEN f.s ELSE 0 END) ELSE 0 END AS SendCostSumTo, "
        "CASE WHEN ?4 THEN -SUM(CASE WHEN f.BillType IN (153, 157) THEN f.s ELSE 0 END) ELSE 0 END AS QuitCostSumTo, "
        "CASE WHEN ?4 THEN -SUM(CASE WHEN f.BillType IN (152, 156) THEN f.s ELSE 0 END) ELSE 0 END AS CheckOutCostSumTo, "
        "CASE WHEN ?4 THEN SUM(f.s) ELSE 0 END AS NotCheckOutCostSumTo");
    const QString sql = QStringLiteral("WITH ") + kConsignFlows + QStringLiteral(
        " SELECT * FROM (SELECT p.CodeName, p.LongName, %1, p.SelfID, p.NodeSum, p.ParentID FROM AAAAABY p "
        "JOIN flows f ON substr(f.ClientID, 1, length(p.SelfID)) = p.SelfID WHERE IFNULL(p.NodeSum, 0) > 0 AND p.SelfID <> '00000' "
        "GROUP BY p.SelfID ORDER BY p.SelfID) "
        "UNION ALL SELECT * FROM (SELECT p.CodeName, p.LongName, %1, p.SelfID, 0, p.ParentID FROM flows f "
        "JOIN AAAAABY p ON p.SelfID = f.ClientID GROUP BY p.SelfID ORDER BY p.CodeName, p.SelfID)")
                              .arg(sums);
    const int n = prepare(c, sql, {pseudoStockOf(kind), companyPattern(c.text(1)), QStringLiteral("%"), costs},
                          "consignment partners");
    c.setResult(n < 0 ? -1 : n);
}

// (1173) user, company, kind, goods or class ID + "%", partner, pseudo stock (always the kind's
// own: another kind's stock is not this right's to read), first date, last date, var result: the consignment moves of the period in date order, each with its bill, the
// tax-inclusive amount and the cost as the stock moved (in positive, out negative). The row count.
void consignmentStockDetail(Call& c)
{
    const qint64 kind = c.integer(2);
    const bool costs = requireConsignCaller(c, 9, "SrvConsignmentStockDetail", kind);
    const QString sql = QStringLiteral(
        "SELECT g.CodeName, g.LongName AS PName, IFNULL(p.LongName, '') AS BName, IFNULL(b.Number, '') AS Number, m.Quantity, IFNULL(m.ReferQuantity, 0) "
        "AS ReferQuantity, ") + kMoveAmount + QStringLiteral(" AS SumTo, "
        "CASE WHEN ?7 THEN m.SumTo ELSE 0 END AS CostSumTo, m.WareID AS WareId, m.ClientID, m.StockID, m.BillType, m.BillID, "
        "IFNULL(b.Abolish, 'F') AS Abolish, IFNULL(m.OldAbolish, 'F') AS OldAbolish, substr(m.Date, 1, 10) AS Date "
        "FROM SRV_StockMove m JOIN AAAAABG b ON b.BillID = m.BillID JOIN AAAAAFT g ON g.SelfID = m.WareID "
        "LEFT JOIN AAAAABY p ON p.SelfID = m.ClientID ") + kMoveLines + QStringLiteral(
        "WHERE m.StockKind = ?8 AND m.StockID = ?1 AND m.CompanyID LIKE ?2 AND (?3 = '%' OR m.ClientID = ?3) "
        "AND m.WareID LIKE ?4 AND substr(m.Date, 1, 10) >= ?5 AND substr(m.Date, 1, 10) <= ?6 "
        "ORDER BY substr(m.Date, 1, 10), m.IndexID");
    const int n = prepare(c, sql,
                          {pseudoStockOf(kind), companyPattern(c.text(1)), partnerOrAll(c.text(4)), likePrefix(c.text(3)), c.text(6).trimmed(),
                           c.text(7).trimmed(),
                           costs, kConsignJournalKind},
                          "consignment ledger");
    c.setResult(n < 0 ? -1 : n);
}

// (1167) user, company, grid mode, goods or class ID, partner, stock, last date, kind, var
// quantity, var cost, var amount, var result: the balances of the goods (a class: all its goods)
// at the end of the last date, the opening included. 0; the cost is 0 without right 529.
void consignmentBalance(Call& c)
{
    const qint64 kind = c.integer(7);
    const bool costs = requireConsignCaller(c, 12, "SrvConsignmentBalance", kind);
    const QString sql = QStringLiteral("WITH ") + kConsignFlows + QStringLiteral(
        " SELECT IFNULL(SUM(q), 0), IFNULL(SUM(s), 0), IFNULL(SUM(a), 0) FROM flows WHERE WareID LIKE ?4 AND Date <= ?5");
    store::Stmt q(md::requireDb(c).handle(), sql);
    q.bindAll({pseudoStockOf(kind), companyPattern(c.text(1)), partnerOrAll(c.text(4)), likePrefix(c.text(3)), c.text(6).trimmed()});
    if (!q.step())
        return c.setResult(-1);
    c.set(8, q.real(0));
    c.set(9, costs ? q.real(1) : 0.0);
    c.set(10, q.real(2));
    c.setResult(0);
}

// (1195) user, company, class ID + "%" ("%" the whole stock), partner, kind, var result: the
// goods the partner (or all partners) holds now, one row per goods with what it holds. The row count.
void consignmentStockCheck(Call& c)
{
    const qint64 kind = c.integer(4);
    const bool costs = requireConsignCaller(c, 6, "SrvConsignmentStockCheck", kind);
    const QString sql = QStringLiteral("WITH ") + kConsignFlows + QStringLiteral(
        " SELECT g.CodeName, g.LongName, IFNULL(g.Standard, '') AS Standard, IFNULL(g.WareType, '') AS WareType, "
        "IFNULL(g.ProducingArea, '') AS ProducingArea, %1 AS Unit1, ROUND(SUM(f.q), 6) AS Quantity, ROUND(SUM(f.r), 6) AS ReferQuantity, "
        "ROUND(SUM(f.a), 4) AS TaxAtion, CASE WHEN ?5 THEN ROUND(SUM(f.s), 4) ELSE 0 END AS CostSumTo, g.SelfID "
        "FROM flows f JOIN AAAAAFT g ON g.SelfID = f.WareID WHERE f.WareID LIKE ?4 GROUP BY g.SelfID "
        "HAVING ABS(SUM(f.q)) > 0.0000001 ORDER BY g.SelfID")
                              .arg(kGoodsUnit);
    const int n = prepare(c, sql, {pseudoStockOf(kind), companyPattern(c.text(1)), partnerOrAll(c.text(3)), likePrefix(c.text(2)), costs},
                          "consignment stock check");
    c.setResult(n < 0 ? -1 : n);
}

// The mode of the settlement statistics (1 consigned out, 2 consigned in) with its consignment
// code, which must be the mode's own; the right is the mode's kind's.
qint64 settleKind(Call& c, int modeArg, int codeArg)
{
    const qint64 mode = c.integer(modeArg);
    if (mode != 1 && mode != 2)
        throw MethodError("malformed arguments: mode 1 or 2 expected");
    const qint64 kind = mode == 1 ? 1 : 5;
    const QString code = c.text(codeArg).trimmed();
    if (!code.isEmpty() && code != pseudoStockOf(kind))
        throw MethodError("malformed arguments: the consignment code is not the mode's");
    return kind;
}

bool isDay(const QString& d)
{
    return QDate::fromString(d.trimmed().left(10), Qt::ISODate).isValid();
}

// (1171) user, company, grid mode, first date, last date, partner, employee (the bill's
// handler), consignment code, mode, 0, var result: the goods with consignment moves and the
// classes above them in tree order (a class before its members; a class's own values are 0, the
// window sums its members into it): SelfID, CodeName, LongName, NodeSum, ParentID, NodeIndex,
// Standard, WareType and "发货总数量", "发货均价", "发货总金额" (delivered, or received in mode
// 2, in the period), "退货数量", "退货金额", "结算数量", "结算均价", "结算金额" (returned and settled
// in the period, as positive figures), "结余数量", "未结算金额", "成本金额" (what is still held at
// the end of the last date, the opening included; the cost 0 without right 529). The row count.
void consignmentSettleStat(Call& c)
{
    md::requireArgs(c, 11, "SrvConsignmentSettleStat");
    const qint64 kind = settleKind(c, 8, 7);
    const bool costs = requireConsignCaller(c, 11, "SrvConsignmentSettleStat", kind);
    if (!isDay(c.text(3)) || !isDay(c.text(4))) {
        c.clearPrepared(md::kQueryProvider);
        return c.setResult(-1);
    }
    const int delivered = kind == 1 ? 151 : 155, settled = kind == 1 ? 152 : 156, returned = kind == 1 ? 153 : 157;
    const QString employee = partnerOrAll(c.text(6));
    const QString sums = QStringLiteral(
        "SUM(CASE WHEN f.BillType = %1 AND f.Date >= ?5 THEN f.q ELSE 0 END) AS dq, SUM(CASE WHEN f.BillType = %1 AND f.Date >= ?5 THEN f.a ELSE 0 END) AS da, "
        "-SUM(CASE WHEN f.BillType = %3 AND f.Date >= ?5 THEN f.q ELSE 0 END) AS rq, -SUM(CASE WHEN f.BillType = %3 AND f.Date >= ?5 THEN f.a ELSE 0 END) AS ra, "
        "-SUM(CASE WHEN f.BillType = %2 AND f.Date >= ?5 THEN f.q ELSE 0 END) AS sq, -SUM(CASE WHEN f.BillType = %2 AND f.Date >= ?5 THEN f.a ELSE 0 END) AS sa, "
        "SUM(f.q) AS hq, SUM(f.a) AS ha, CASE WHEN ?4 THEN SUM(f.s) ELSE 0 END AS hc")
                             .arg(delivered)
                             .arg(settled)
                             .arg(returned);
    const QString values = QStringLiteral(
        "ROUND(%1dq, 6) AS \"发货总数量\", CASE WHEN %1dq = 0 THEN 0 ELSE ROUND(%1da / %1dq, 6) END AS \"发货均价\", ROUND(%1da, 4) AS \"发货总金额\", "
        "ROUND(%1rq, 6) AS \"退货数量\", ROUND(%1sq, 6) AS \"结算数量\", CASE WHEN %1sq = 0 THEN 0 ELSE ROUND(%1sa / %1sq, 6) END AS \"结算均价\", "
        "ROUND(%1sa, 4) AS \"结算金额\", ROUND(%1hq, 6) AS \"结余数量\", ROUND(%1ha, 4) AS \"未结算金额\", ROUND(%1hc, 4) AS \"成本金额\", "
        "ROUND(%1ra, 4) AS \"退货金额\"");
    QString zero = values;
    zero.replace(QRegularExpression(QStringLiteral("%1[a-z]+")), QStringLiteral("0.0"));
    // kConsignFlows with each move's handler (the openings have none and count only for all).
    const QString flows = QStringLiteral(
        "flows AS (SELECT WareID, ClientID, 0 AS BillType, '' AS Date, IFNULL(Quantity, 0) AS q, IFNULL(TaxSumTo, 0) AS a, "
        "IFNULL(CostSumTo, 0) AS s, '' AS PersonID FROM AAAAAEM WHERE StockID = ?1 AND CompanyID LIKE ?2 AND (?3 = '%' OR ClientID = ?3) "
        "UNION ALL SELECT m.WareID, m.ClientID, m.BillType, substr(m.Date, 1, 10), m.Quantity, ") + kMoveAmount + QStringLiteral(
        ", m.SumTo, IFNULL(b.PersonID, '') FROM SRV_StockMove m LEFT JOIN AAAAABG b ON b.BillID = m.BillID ") + kMoveLines + QStringLiteral(
        "WHERE m.StockKind = 3 AND m.StockID = ?1 AND m.CompanyID LIKE ?2 AND (?3 = '%' OR m.ClientID = ?3) "
    "UNION ALL SELECT t.WareID, b.ClientID, b.BillType, substr(b.Date, 1, 10), 0, IFNULL(t.SumTo, 0), 0, IFNULL(b.PersonID, '') "
    "FROM AAAAABG b JOIN AAAAAAT t ON t.BillID = b.BillID WHERE b.Draft = 2 "
    "AND b.BillType = CASE ?1 WHEN '9999900002' THEN 154 WHEN '9999900003' THEN 158 ELSE -1 END "
    "AND b.CompanyID LIKE ?2 AND (?3 = '%' OR b.ClientID = ?3))");
    const QString sql = QStringLiteral("WITH ") + flows + QStringLiteral(
        ", moved AS (SELECT f.WareID, %1 FROM flows f WHERE f.Date <= ?6 AND (?7 = '%' OR f.PersonID = ?7) GROUP BY f.WareID) "
        "SELECT * FROM (SELECT g.SelfID, g.CodeName, g.LongName, g.NodeSum, g.ParentID, length(g.SelfID) / 5 AS NodeIndex, "
        "IFNULL(g.Standard, '') AS Standard, IFNULL(g.WareType, '') AS WareType, %2 FROM AAAAAFT g "
        "WHERE IFNULL(g.NodeSum, 0) > 0 AND g.SelfID <> '00000' AND EXISTS (SELECT 1 FROM moved v WHERE substr(v.WareID, 1, length(g.SelfID)) = g.SelfID) "
        "UNION ALL SELECT g.SelfID, g.CodeName, g.LongName, 0, g.ParentID, length(g.SelfID) / 5, IFNULL(g.Standard, ''), IFNULL(g.WareType, ''), %3 "
        "FROM moved v JOIN AAAAAFT g ON g.SelfID = v.WareID) ORDER BY SelfID")
                              .arg(sums, zero, QString(values).replace(QStringLiteral("%1"), QStringLiteral("v.")));
    const int n = prepare(c, sql,
                          {pseudoStockOf(kind), companyPattern(c.text(1)), partnerOrAll(c.text(5)), costs, c.text(3).trimmed().left(10),
                           c.text(4).trimmed().left(10), employee},
                          "consignment settlement");
    c.setResult(n < 0 ? -1 : n);
}

// (1174) user, company, first date, last date, goods or class ID, partner, employee, consignment
// code, mode, 0, var result: the consignment bill lines of the goods (a class: its goods) in the
// period in date order: BillType, BillID, OldAbolish, KName (the bill's warehouse), CodeName,
// pName, bName, Number, Quantity, TaxSumTo, costSumTo (0 without right 529), signed as the
// consignment stock moved. The row count (0: none).
void consignmentSettleDetail(Call& c)
{
    md::requireArgs(c, 11, "SrvConsignmentSettleDetail");
    const qint64 kind = settleKind(c, 8, 7);
    const bool costs = requireConsignCaller(c, 11, "SrvConsignmentSettleDetail", kind);
    if (!isDay(c.text(2)) || !isDay(c.text(3)))
        return c.setResult(-1);
    const QString sql = QStringLiteral(
        "SELECT m.BillType, m.BillID, CASE WHEN IFNULL(m.OldAbolish, 'F') IN ('T', '1') OR IFNULL(b.Abolish, 'F') IN ('T', '1') THEN 'T' ELSE 'F' END "
        "AS OldAbolish, IFNULL(k.LongName, '') AS KName, g.CodeName, g.LongName AS pName, IFNULL(p.LongName, '') AS bName, "
        "IFNULL(b.Number, '') AS Number, m.Quantity, ") + kMoveAmount + QStringLiteral(" AS TaxSumTo, "
        "CASE WHEN ?7 THEN m.SumTo ELSE 0 END AS costSumTo "
        "FROM SRV_StockMove m JOIN AAAAABG b ON b.BillID = m.BillID JOIN AAAAAFT g ON g.SelfID = m.WareID "
        "LEFT JOIN AAAAABY p ON p.SelfID = m.ClientID LEFT JOIN AAAAAEO k ON k.SelfID = b.StockID ") + kMoveLines + QStringLiteral(
        "WHERE m.StockKind = 3 AND m.StockID = ?1 AND m.CompanyID LIKE ?2 AND (?3 = '%' OR m.ClientID = ?3) "
        "AND m.WareID LIKE ?4 AND substr(m.Date, 1, 10) >= ?5 AND substr(m.Date, 1, 10) <= ?6 AND (?8 = '%' OR b.PersonID = ?8) "
        "ORDER BY substr(m.Date, 1, 10), m.IndexID");
    const int n = prepare(c, sql,
                          {pseudoStockOf(kind), companyPattern(c.text(1)), partnerOrAll(c.text(5)), likePrefix(c.text(4)),
                           c.text(2).trimmed().left(10), c.text(3).trimmed().left(10), costs, partnerOrAll(c.text(6))},
                          "consignment settlement detail");
    c.setResult(n < 0 ? -1 : n);
}

} // namespace server::consignstock

namespace server {

void registerConsignmentStockMethods()
{
    Registry& r = Registry::instance();
    r.add({1172, QStringLiteral("SrvConsignmentStock"), Access::Operator, Tx::None, consignstock::consignmentStock});
    r.add({1177, QStringLiteral("SrvConsignmentPartners"), Access::Operator, Tx::None, consignstock::consignmentPartners});
    r.add({1173, QStringLiteral("SrvConsignmentStockDetail"), Access::Operator, Tx::None, consignstock::consignmentStockDetail});
    r.add({1167, QStringLiteral("SrvConsignmentBalance"), Access::Operator, Tx::None, consignstock::consignmentBalance});
    r.add({1195, QStringLiteral("SrvConsignmentStockCheck"), Access::Operator, Tx::None, consignstock::consignmentStockCheck});
    r.add({1171, QStringLiteral("SrvConsignmentSettleStat"), Access::Operator, Tx::None, consignstock::consignmentSettleStat});
    r.add({1174, QStringLiteral("SrvConsignmentSettleDetail"), Access::Operator, Tx::None, consignstock::consignmentSettleDetail});
}

} // namespace server
