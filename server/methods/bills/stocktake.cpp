// Stock-taking: an employee's counted rows of a warehouse (1013 save, 1134 load, 1039 purge, the
// tag of a save from SrvNewCheckSaveTag), the stock lines a count is entered against (1135 one
// goods, 1150 the whole or the uncounted stock) and the movements booked after a check date (the
// procedure AAAAAWF).
//
// A save sends every row under one update tag the server gave it and then purges the rows of
// other tags, so a count is replaced as a whole: a row is updated in place only by a save of the
// same tag, and the rows of two saves never mix.
#include "server/core/Method.h"
#include "server/core/Session.h"
#include "server/methods/MasterDataCommon.h"
#include "server/posting/Posting.h"
#include "server/store/Db.h"
#include "server/store/Sql.h"
#include "server/tsql/Execute.h"

#include <QDate>
#include <QStringList>

#include <cmath>
#include <tuple>

namespace server::stocktake {

namespace {

using md::requireArgs;

constexpr int kCheckRight = 424; // 库存盘点单
constexpr int kTerminalRight = 573; // 盘点机接口权限
constexpr int kMaxKeyText = 25;
constexpr int kMaxBatchText = 50;
constexpr int kMaxSerialText = 200000;

// Failure codes of the save.
constexpr int kBadRecord = -1;   // unknown warehouse, goods or employee
constexpr int kBadQuantity = -2; // a count that is not a number or below zero
constexpr int kBadDate = -3;     // a date that is not a date
constexpr int kTooLong = -4;     // a text longer than its column

bool allPositions(const QString& position)
{
    return position.isEmpty() || position == md::kRoot;
}

bool isLeaf(sqlite3* h, const char* table, const QString& id)
{
    return !id.isEmpty() &&
           store::scalar(h, QStringLiteral("SELECT 1 FROM %1 WHERE SelfID = ? AND IFNULL(NodeSum, 0) = 0 AND IFNULL(deleted, 0) = 0")
                                .arg(QLatin1String(table)),
                         {id})
               .isValid();
}

bool isDateOrEmpty(const QString& text)
{
    const QString t = text.trimmed();
    return t.isEmpty() || QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd")).isValid();
}

// The goods fields every stock line and counted row carries: names, units, costing, serials.
const char* const kGoodsFields =
    "IFNULL(g.CodeName, '') AS CodeName, IFNULL(g.LongName, '') AS LongName, IFNULL(g.BarCode, '') AS BarCode, "
    "COALESCE(NULLIF(g.UnitName, ''), (SELECT u.LongName FROM AAAAAFN u WHERE u.SelfID = g.UnitID AND g.UnitID <> ''), "
    "g.UnitName0, '') AS UnitName0, 1.0 AS UnitRate0, IFNULL(u1.UnitName, '') AS UnitName1, IFNULL(u1.UnitRate, 0) AS UnitRate1, "
    "IFNULL(u2.UnitName, '') AS UnitName2, IFNULL(u2.UnitRate, 0) AS UnitRate2, IFNULL(u3.UnitName, '') AS UnitName3, "
    "IFNULL(u3.UnitRate, 0) AS UnitRate3, IFNULL(g.OCodeName, '') AS oCodeName, IFNULL(g.TrueCode, '') AS TrueCode, "
    "IFNULL(g.BrandName, '') AS FactoryName, IFNULL(g.CarType, '') AS CarTypeName, IFNULL(g.PartTypeName, '') AS PartTypeName, "
    "IFNULL(g.WareSourceCode, '') AS WareSourceCode, IFNULL(g.CurrencyCode, '') AS CurrencyCode, "
    "IFNULL(g.CurrencyCarType, '') AS CurrencyCarType";

const char* const kGoodsJoins =
    " JOIN AAAAAFT g ON g.SelfID = l.WareID"
    " LEFT JOIN AAAAADK u1 ON u1.WareID = g.SelfID AND u1.UnitRowNumber = 1"
    " LEFT JOIN AAAAADK u2 ON u2.WareID = g.SelfID AND u2.UnitRowNumber = 2"
    " LEFT JOIN AAAAADK u3 ON u3.WareID = g.SelfID AND u3.UnitRowNumber = 3"
    " LEFT JOIN AAAAADI p ON p.SelfID = l.PositionID AND l.PositionID <> ''";

// The book stock of a warehouse as counted lines: one line per goods and position for goods
// costed at the weighted average (their lots are one stock), one per lot (batch) for the
// others; all positions when `position` is empty.
store::Sql stockLinesSql(const QString& stock, const QString& company, const QString& position = QString())
{
    store::Sql sql(QStringLiteral(
               "SELECT e.WareID, IFNULL(e.PositionID, '') AS PositionID, "
               "CASE WHEN IFNULL(g0.CostingMode, 0) = 0 THEN 0 ELSE e.WareOrder END AS WareOrder, "
               "CASE WHEN IFNULL(g0.CostingMode, 0) = 0 THEN '' ELSE IFNULL(e.BlockNumber, '') END AS BlockNumber, "
               "CASE WHEN IFNULL(g0.CostingMode, 0) = 0 THEN '' ELSE IFNULL(substr(e.ProduceDate, 1, 10), '') END AS ProduceDate, "
               "CASE WHEN IFNULL(g0.CostingMode, 0) = 0 THEN '' ELSE IFNULL(substr(e.OverdueDate, 1, 10), '') END AS OverdueDate, "
               "ROUND(SUM(e.Quantity), 6) AS Quantity, ROUND(SUM(e.SumTo), 2) AS SumTo "
               "FROM AAAAAEY e JOIN AAAAAFT g0 ON g0.SelfID = e.WareID "
               "WHERE e.StockID = ? AND e.CompanyID = ?"),
                   stock, company);
    if (!position.isEmpty())
        sql += store::Sql(QStringLiteral(" AND e.PositionID = ?"), position);
    return sql + QStringLiteral(" GROUP BY 1, 2, 3, 4, 5, 6 HAVING MAX(IFNULL(g0.CostingMode, 0)) = 0 OR ABS(SUM(e.Quantity)) > 1e-9");
}

// ---- 1013 one counted row ---------------------------------------------------------------------

struct CheckRow {
    QString company, person, stock, position, ware;
    double counted = 0, referCounted = 0;
    qint64 wareOrder = 0, costingMode = 0;
    QString date;
    double book = 0, referBook = 0;
    qint64 tag = 0;
    QString block, produceDate, overdueDate;
    double amount = 0;
    QString serials;
};

int checkRowInput(sqlite3* h, const CheckRow& r)
{
    for (const QString* t : {&r.person, &r.stock, &r.position, &r.ware})
        if (t->size() > kMaxKeyText)
            return kTooLong;
    if (r.block.size() > kMaxBatchText || r.serials.size() > kMaxSerialText)
        return kTooLong;
    if (r.person.isEmpty() || !isLeaf(h, "AAAAAEO", r.stock) || !isLeaf(h, "AAAAAFT", r.ware))
        return kBadRecord;
    for (double v : {r.counted, r.referCounted, r.book, r.referBook, r.amount})
        if (!std::isfinite(v))
            return kBadQuantity;
    if (r.counted < 0 || r.referCounted < 0)
        return kBadQuantity;
    if (!isDateOrEmpty(r.date) || !isDateOrEmpty(r.produceDate) || !isDateOrEmpty(r.overdueDate))
        return kBadDate;
    return 0;
}

// Serial lines come in threes (serial, memo, status), each line ended by a carriage return.
bool storeSerials(sqlite3* h, qint64 rowId, const QString& company, const QString& text)
{
    if (!md::runQuiet(h, QStringLiteral("DELETE FROM AAAAAEJ WHERE CheckedID = ?"), {rowId}))
        return false;
    QString normal = text;
    normal.replace(QLatin1String("\r\n"), QLatin1String("\r")).replace(QLatin1Char('\n'), QLatin1Char('\r'));
    const QStringList lines = normal.split(QLatin1Char('\r'));
    for (int i = 0; i + 2 < lines.size(); i += 3) {
        const QString serial = lines[i].trimmed();
        if (serial.isEmpty())
            continue;
        if (!md::runQuiet(h, QStringLiteral("INSERT INTO AAAAAEJ(CheckedID, CompanyID, SerialNo, Memo, Status) VALUES(?,?,?,?,?)"),
                          {rowId, company, serial, lines[i + 1], lines[i + 2].trimmed()}))
            return false;
    }
    return true;
}

// (1013) operator, company, employee, warehouse, position, goods, counted, reference counted,
// batch number, costing method, check date, book quantity, reference book quantity, update tag,
// batch code, production date, expiry date, two empty values, book amount, serial text, var
// result: the stored row's ID.
void saveCheckRow(Call& c)
{
    requireArgs(c, 22);
    c.requireOwnUser(0);
    md::requireClientRight(c, kCheckRight, 1);
    CheckRow r;
    r.company = c.text(1);
    r.person = c.text(2).trimmed();
    r.stock = c.text(3).trimmed();
    r.position = c.text(4).trimmed();
    r.ware = c.text(5).trimmed();
    r.counted = c.real(6);
    r.referCounted = c.real(7);
    r.wareOrder = c.integer(8);
    r.costingMode = c.integer(9);
    r.date = c.text(10).trimmed().left(10);
    r.book = c.real(11);
    r.referBook = c.real(12);
    r.tag = c.integer(13);
    r.block = c.text(14).trimmed();
    r.produceDate = c.text(15).trimmed().left(10);
    r.overdueDate = c.text(16).trimmed().left(10);
    r.amount = c.real(19);
    r.serials = c.text(20);
    sqlite3* h = c.handle();
    if (const int bad = checkRowInput(h, r); bad < 0)
        return c.setResult(bad);
    if (allPositions(r.position))
        r.position.clear();

    const QVariant found = store::scalar(
        h, QStringLiteral("SELECT IndexID FROM AAAAAEH WHERE StockID = ? AND CompanyID = ? AND PersonID = ? AND WareID = ? "
                          "AND IFNULL(PositionID, '') = ? AND IFNULL(WareOrder, 0) = ? AND IFNULL(BlockNumber, '') = ? "
                          "AND IFNULL(ProduceDate, '') = ? AND UpdateTag = ?"),
        {r.stock, r.company, r.person, r.ware, r.position, r.wareOrder, r.block, r.produceDate, r.tag});
    const QVariantList values{r.date, r.counted, r.referCounted, r.costingMode, r.book, r.referBook, r.amount, r.overdueDate};
    qint64 id = 0;
    if (found.isValid()) {
        id = found.toLongLong();
        QVariantList binds = values;
        binds << id;
        if (!md::runQuiet(h, QStringLiteral("UPDATE AAAAAEH SET \"Date\" = ?, CheckedNumber = ?, CheckedReferNumber = ?, CostingMode = ?, "
                                            "Quantity = ?, ReferQuantity = ?, SumTo = ?, OverdueDate = ? WHERE IndexID = ?"),
                          binds))
            throw MethodError("the counted row could not be stored");
    } else {
        QVariantList binds{r.ware, r.stock, r.company, r.person, r.tag, r.position, r.wareOrder, r.block, r.produceDate};
        binds << values;
        if (!md::runQuiet(h, QStringLiteral("INSERT INTO AAAAAEH(WareID, StockID, CompanyID, PersonID, UpdateTag, PositionID, WareOrder, "
                                            "BlockNumber, ProduceDate, \"Date\", CheckedNumber, CheckedReferNumber, CostingMode, Quantity, "
                                            "ReferQuantity, SumTo, OverdueDate) VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                          binds))
            throw MethodError("the counted row could not be stored");
        id = c.db()->lastInsertRowId();
    }
    if (!storeSerials(h, id, r.company, r.serials))
        throw MethodError("the counted serial numbers could not be stored");
    c.setResult(id);
}

// ---- the tag of a save ------------------------------------------------------------------------

// The tags fit the rows' 32-bit column as the client sends them.
constexpr qint64 kMaxSaveTag = 0x7fffffff;

// (SrvNewCheckSaveTag) operator, company, var result: the update tag of a new save of a count
// sheet or of a terminal import, one that no earlier save or import was given and no stored row
// carries (rows of older clients carry tags of their own making). Both kinds tag counted rows
// and take back the rows of their tag when they fail: one sequence keeps them apart.
void newCheckSaveTag(Call& c)
{
    requireArgs(c, 3);
    c.requireOwnUser(0);
    if (!md::rightsTextGrants(c.userId(), c.rights(), kTerminalRight, 1))
        md::requireClientRight(c, kCheckRight, 1);
    sqlite3* h = c.handle();
    qint64 tag = store::scalar(h, QStringLiteral("SELECT LastTag FROM SRV_CheckSaveTag WHERE ID = 1")).toLongLong();
    do
        tag = tag >= kMaxSaveTag || tag < 0 ? 1 : tag + 1;
    while (store::scalar(h, QStringLiteral("SELECT 1 FROM AAAAAEH WHERE UpdateTag = ? LIMIT 1"), {tag}).isValid());
    if (!md::runQuiet(h, QStringLiteral("INSERT INTO SRV_CheckSaveTag(ID, LastTag) VALUES(1, ?) "
                                        "ON CONFLICT(ID) DO UPDATE SET LastTag = excluded.LastTag"),
                      {tag}))
        throw MethodError("the tag of a save could not be kept");
    c.setResult(tag);
}

// ---- 1039 purge -------------------------------------------------------------------------------

// (1039) operator, company, employee or "%", warehouse or "%", update tag (0 all, otherwise the
// rows of other tags; a negative tag the rows of that tag), var result: the rows discarded.
void purgeCheckRows(Call& c)
{
    requireArgs(c, 6);
    c.requireOwnUser(0);
    md::requireClientRight(c, kCheckRight, 1);
    const QString company = c.text(1);
    const QString person = c.text(2).trimmed();
    const QString stock = c.text(3).trimmed();
    const qint64 tag = c.integer(4);
    store::Where rows;
    rows.add(QStringLiteral("CompanyID = ?"), company);
    if (person != QLatin1String("%"))
        rows.add(QStringLiteral("PersonID = ?"), person);
    if (stock != QLatin1String("%"))
        rows.add(QStringLiteral("StockID = ?"), stock);
    // A negative tag takes back the rows of a save that did not finish: those carrying it.
    if (tag > 0)
        rows.add(QStringLiteral("UpdateTag <> ?"), tag);
    else if (tag < 0)
        rows.add(QStringLiteral("UpdateTag = ?"), -tag);
    const store::Sql where = rows;
    sqlite3* h = c.handle();
    const QString ids = QStringLiteral("SELECT IndexID FROM AAAAAEH WHERE ") + where.text();
    const QVariantList& values = where.values();
    const qint64 n = store::scalar(h, QStringLiteral("SELECT COUNT(*) FROM AAAAAEH WHERE ") + where.text(), values).toLongLong();
    if (!md::runQuiet(h, QStringLiteral("DELETE FROM AAAAAEJ WHERE CheckedID IN (%1)").arg(ids), values) ||
        !md::runQuiet(h, QStringLiteral("DELETE FROM AAAAAEI WHERE IndexID IN (%1)").arg(ids), values) ||
        !md::runQuiet(h, QStringLiteral("DELETE FROM AAAAAEH WHERE ") + where.text(), values))
        throw MethodError("the counted rows could not be discarded");
    c.setResult(n);
}

// ---- 1134 the stored rows ---------------------------------------------------------------------

// (1134) operator, company, grid mode, employee, warehouse, position, var result: the rows'
// number; the rows on QueryProvider.
void loadCheckRows(Call& c)
{
    requireArgs(c, 7);
    c.requireOwnUser(0);
    md::requireClientRight(c, kCheckRight, 1);
    const QString company = c.text(1);
    const QString person = c.text(3).trimmed();
    const QString stock = c.text(4).trimmed();
    const QString position = c.text(5).trimmed();
    store::Sql sql(QStringLiteral(
                      "SELECT l.WareID AS SelfID, l.StockID AS \"仓库编号\", "
                      "CASE WHEN ABS(l.Quantity) > 1e-9 THEN ROUND(l.SumTo / l.Quantity, 6) ELSE 0 END AS \"单价\", "
                      "IFNULL(g.PriceRetail, 0) AS PriceRetail, l.Quantity AS \"库存量\", l.ReferQuantity AS \"参考库存量\", "
                      "l.SumTo AS \"金额\", l.CheckedNumber AS \"盘点数量\", l.CheckedReferNumber AS \"参考盘点数量\", "
                      "IFNULL(g.Standard, '') AS standard, IFNULL(g.WareType, '') AS WareType, "
                      "IFNULL(g.ProducingArea, '') AS ProducingArea, l.WareOrder AS \"批次\", l.IndexID AS GoodIndexID, "
                      "l.CostingMode AS \"成本算法\", IFNULL(substr(l.\"Date\", 1, 10), '') AS \"日期\", l.Quantity AS \"库存量1\", "
                      "l.ReferQuantity AS \"参考库存量1\", l.BlockNumber AS \"批号\", l.ProduceDate AS \"出厂日期\", "
                      "l.OverdueDate AS \"保质日期\", IFNULL(g.StrictSerial, 0) AS StrictSerial, l.PositionID AS \"货位编号\", "
                      "IFNULL(p.LongName, '') AS \"货位名称\", %1 FROM AAAAAEH l%2 "
                      "WHERE l.CompanyID = ? AND l.PersonID = ? AND l.StockID = ?")
                      .arg(QLatin1String(kGoodsFields), QLatin1String(kGoodsJoins)),
                   company, person, stock);
    if (!allPositions(position))
        sql += store::Sql(QStringLiteral(" AND l.PositionID = ?"), position);
    sql += QStringLiteral(" ORDER BY l.IndexID");
    c.setResult(md::prepareRowsOrThrow(c, md::kQueryProvider, c.handle(), sql));
}

// ---- 1135 and 1150 stock lines ----------------------------------------------------------------

// (1135) operator, company, grid mode, warehouse, position, goods, batch number, batch code,
// production date, three empty values, var result: the goods' stock lines in the warehouse. A
// goods without stock there gives one line at zero, so that what is found may be counted.
void loadCheckWare(Call& c)
{
    requireArgs(c, 13);
    c.requireOwnUser(0);
    md::requireClientRight(c, kCheckRight, 1);
    const QString company = c.text(1);
    const QString stock = c.text(3).trimmed();
    const QString position = c.text(4).trimmed();
    const QString ware = c.text(5).trimmed();
    const qint64 batch = c.integer(6);
    sqlite3* h = c.handle();
    if (!isLeaf(h, "AAAAAEO", stock) || !isLeaf(h, "AAAAAFT", ware)) {
        c.clearPrepared(md::kQueryProvider);
        return c.setResult(-1);
    }
    const bool byPosition = !allPositions(position);
    store::Where filter;
    filter.add(QStringLiteral("WareID = ?"), ware);
    if (batch > 0)
        filter.add(QStringLiteral("WareOrder = ?"), batch);
    const store::Sql held = QStringLiteral("SELECT * FROM (") + stockLinesSql(stock, company, byPosition ? position : QString()) +
                            QStringLiteral(") WHERE ") + filter.sql();
    // The zero line stands in only when the warehouse holds none of the goods.
    const store::Sql lines = held +
                             store::Sql(QStringLiteral(" UNION ALL SELECT ?, ?, ?, '', '', '', 0, 0 WHERE NOT EXISTS ("), ware,
                                        byPosition ? position : QString(), batch > 0 ? batch : 0) +
                             held + QStringLiteral(")");
    const store::Sql sql = QStringLiteral(
                            "SELECT l.WareID AS SelfID, l.WareOrder, l.BlockNumber, l.PositionID, IFNULL(p.LongName, '') AS PositionName, "
                            "l.ProduceDate, l.OverdueDate, IFNULL(g.PriceRetail, 0) AS \"零售价\", l.Quantity AS \"库存量\", "
                            "0.0 AS \"参考库存量\", l.SumTo AS \"金额\", IFNULL(g.Standard, '') AS \"规格\", "
                            "IFNULL(g.WareType, '') AS \"型号\", IFNULL(g.ProducingArea, '') AS ProducingArea, "
                            "IFNULL(g.CostingMode, 0) AS CostingMode, IFNULL(g.StrictSerial, 0) AS StrictSerial, %1 "
                            "FROM (")
                                .arg(QLatin1String(kGoodsFields)) +
                            lines + QStringLiteral(") l%1 ORDER BY l.PositionID, l.WareOrder").arg(QLatin1String(kGoodsJoins));
    c.setResult(md::prepareRowsOrThrow(c, md::kQueryProvider, h, sql));
}

// (1150) operator, company, warehouse, position, list kind (0 the whole stock, 1 the goods no
// employee has counted), var result. The whole stock carries what all employees counted of
// each line.
void loadCheckStockList(Call& c)
{
    requireArgs(c, 6);
    c.requireOwnUser(0);
    md::requireClientRight(c, kCheckRight, 1);
    const QString company = c.text(1);
    const QString stock = c.text(2).trimmed();
    const QString position = c.text(3).trimmed();
    const int kind = int(c.integer(4));
    sqlite3* h = c.handle();
    if (!isLeaf(h, "AAAAAEO", stock) || (kind != 0 && kind != 1)) {
        c.clearPrepared(md::kQueryProvider);
        return c.setResult(-1);
    }
    const bool byPosition = !allPositions(position);
    const store::Sql counted(QStringLiteral(
        "LEFT JOIN (SELECT WareID, IFNULL(PositionID, '') AS PositionID, IFNULL(WareOrder, 0) AS WareOrder, "
        "SUM(CheckedNumber) AS CheckedNumber, SUM(CheckedReferNumber) AS CheckedReferNumber FROM AAAAAEH "
        "WHERE CompanyID = ? AND StockID = ? GROUP BY 1, 2, 3) k ON k.WareID = l.WareID AND k.PositionID = l.PositionID "
        "AND k.WareOrder = l.WareOrder"),
                             company, stock);
    // A lot keeps no reference quantity, so the book's reference quantity is nil here.
    // A line nobody counted has no counted figures (NULL), which is not a count of zero.
    const store::Sql sql = QStringLiteral(
                            "SELECT l.WareID AS SelfID, CASE WHEN ABS(l.Quantity) > 1e-9 THEN ROUND(l.SumTo / l.Quantity, 6) ELSE 0 END AS Price, "
                            "IFNULL(g.PriceRetail, 0) AS PriceRetail, l.Quantity, 0.0 AS ReferQuantity, l.SumTo, "
                            "k.CheckedNumber AS CheckedNumber, k.CheckedReferNumber AS CheckedReferNumber, "
                            "IFNULL(g.Standard, '') AS Standard, IFNULL(g.WareType, '') AS WareType, "
                            "IFNULL(g.ProducingArea, '') AS ProducingArea, l.WareOrder, l.BlockNumber, IFNULL(g.CostingMode, 0) AS CostingMode, "
                            "l.ProduceDate, l.OverdueDate, IFNULL(g.StrictSerial, 0) AS StrictSerial, l.PositionID, "
                            "IFNULL(p.LongName, '') AS PositionName, %1 FROM (")
                                .arg(QLatin1String(kGoodsFields)) +
                            stockLinesSql(stock, company, byPosition ? position : QString()) + QStringLiteral(") l ") + counted +
                            QStringLiteral("%1%2 ORDER BY g.CodeName, l.PositionID, l.WareOrder")
                                .arg(QLatin1String(kGoodsJoins), kind == 1 ? QStringLiteral(" WHERE k.WareID IS NULL") : QString());
    c.setResult(md::prepareRowsOrThrow(c, md::kQueryProvider, h, sql));
}

// AAAAAWF operator, company, warehouse, goods, batch number, check date: what was booked into
// the warehouse's stock of the goods after the date (quantity, reference quantity, amount), so
// that book figures of today can be taken back to the date of the count.
tsql::ExecResult movementsAfter(store::Db& db, const QVariantList& args, const tsql::Context&)
{
    tsql::ExecResult r;
    if (args.size() < 6) {
        r.error = QStringLiteral("AAAAAWF takes six values");
        return r;
    }
    const QString company = args[1].toString();
    const QString stock = args[2].toString();
    const QString ware = args[3].toString();
    const qint64 batch = args[4].toLongLong();
    const QString date = args[5].toString().trimmed().left(10);
    store::Sql sql(QStringLiteral("SELECT IFNULL(SUM(m.Quantity), 0) AS Quantity, IFNULL(SUM(m.ReferQuantity), 0) AS ReferQuantity, "
                                  "IFNULL(ROUND(SUM(m.SumTo), 2), 0) AS SumTo FROM SRV_StockMove m "
                                  "WHERE m.StockKind = 0 AND m.CompanyID = ? AND m.StockID = ? AND m.WareID = ? "
                                  "AND substr(m.\"Date\", 1, 10) > ?"),
                   company, stock, ware, date);
    if (batch > 0)
        sql += store::Sql(QStringLiteral(" AND m.LotID IN (SELECT IndexID FROM AAAAAEY WHERE WareID = ? AND WareOrder = ?)"), ware, batch);
    // Nothing booked after the date is no row: the caller's figures stand as they are.
    sql += QStringLiteral(" HAVING COUNT(*) > 0");
    if (!store::queryPacket(db.handle(), sql.text(), sql.values(), &r.rows, &r.error))
        return r;
    r.code = r.rows.rows.isEmpty() ? -2 : 0;
    r.hasRows = true;
    return r;
}

// ---- the snapshot check (30009, 30010, 30012) -------------------------------------------------

constexpr int kStocktakingBill = 300;
constexpr int kProcessRight = 490;  // 自动盘盈盘亏
constexpr int kHistoryRight = 491;  // 历史盘点查询

// Stock-taking bills of the warehouse still waiting to be compared with its snapshot.
bool hasOpenStocktaking(sqlite3* h, const QString& company, const QString& stock)
{
    return store::scalar(h, QStringLiteral("SELECT 1 FROM AAAAABJ WHERE BillType = ? AND Draft = 0 AND StageID IS NULL "
                                           "AND IFNULL(CheckState, 0) = 0 AND CompanyID = ? AND StockID = ? AND IFNULL(Abolish, 'F') <> 'T'"),
                         {kStocktakingBill, company, stock})
        .isValid();
}

// (30009) user, company, "A" take / "D" clear, business date, warehouse, var result: 0 done,
// -1 the snapshot could not be taken, -2 stock-taking bills are already entered.
void stockCheckPrepare(Call& c)
{
    requireArgs(c, 6);
    c.requireOwnUser(0);
    md::requireClientRight(c, kCheckRight, 1);
    const QString company = c.text(1);
    const QString op = c.text(2).trimmed().toUpper();
    const QString date = c.text(3).trimmed().left(10);
    const QString stock = c.text(4).trimmed();
    sqlite3* h = c.handle();
    if ((op != QLatin1String("A") && op != QLatin1String("D")) || !isLeaf(h, "AAAAAEO", stock))
        return c.setResult(-1);
    if (hasOpenStocktaking(h, company, stock))
        return c.setResult(-2);
    if (!md::runQuiet(h, QStringLiteral("DELETE FROM SRV_CheckSnapshot WHERE CompanyID = ? AND StockID = ?"), {company, stock}))
        throw MethodError("the snapshot could not be cleared");
    if (op == QLatin1String("A")) {
        if (!isDateOrEmpty(date) || date.isEmpty())
            return c.setResult(-1);
        const store::Sql sql =
            store::Sql(QStringLiteral("INSERT INTO SRV_CheckSnapshot(CompanyID, StockID, SnapDate, WareID, PositionID, WareOrder, Quantity, "
                                      "SumTo) SELECT ?, ?, ?, l.WareID, l.PositionID, l.WareOrder, l.Quantity, l.SumTo FROM ("),
                       company, stock, date) +
            stockLinesSql(stock, company) + QStringLiteral(") l");
        if (!md::runQuiet(h, sql.text(), sql.values()))
            return c.setResult(-1);
        // A warehouse without stock still has its snapshot: everything counted there is found.
        md::runQuiet(h, QStringLiteral("INSERT INTO SRV_CheckSnapshot(CompanyID, StockID, SnapDate) SELECT ?, ?, ? "
                                       "WHERE NOT EXISTS (SELECT 1 FROM SRV_CheckSnapshot WHERE CompanyID = ? AND StockID = ?)"),
                     {company, stock, date, company, stock});
    }
    c.setResult(0);
}

// (30010) user, company, start date, end date, warehouse, mode (0 open, 1 processed), operator
// filter ("00000" every operator's bills), var result: the stock-taking bills on QueryProvider.
void loadStockCheckBills(Call& c)
{
    requireArgs(c, 8);
    const QString user = c.requireOwnUser(0);
    const int mode = int(c.integer(5));
    md::requireClientRight(c, mode == 1 ? kHistoryRight : kProcessRight, 1);
    QString company = c.text(1).trimmed();
    const QString start = c.text(2).trimmed().left(10);
    const QString end = c.text(3).trimmed().left(10);
    const QString stock = c.text(4).trimmed();
    const QString filter = c.text(6).trimmed();
    store::Sql sql(QStringLiteral(
        "SELECT m.Number, IFNULL(k.LongName, '') AS kLongName, IFNULL(d.LongName, '') AS mLongName, substr(m.\"Date\", 1, 10) AS \"Date\", "
        "IFNULL(substr(m.ToDate, 1, 10), '') AS TODATE, IFNULL(e.LongName, '') AS eLongName, "
        "CASE WHEN IFNULL(m.CheckState, 0) = 0 THEN '未处理' ELSE '已处理' END AS CheckState, IFNULL(m.summary, '') AS SUMMARY, "
        "IFNULL(m.Memo, '') AS Memo, m.BillID, m.BillType, IFNULL(m.LoseBillTag, 0) AS LoseBillTag, "
        "IFNULL(m.SpillBillTag, 0) AS SpillBillTag FROM AAAAABJ m LEFT JOIN AAAAAEO k ON k.SelfID = m.StockID "
        "LEFT JOIN AAAAABS d ON d.SelfID = m.BranchID AND m.BranchID <> '' LEFT JOIN AAAAADG e ON e.SelfID = m.PersonID AND m.PersonID <> '' "
        "WHERE m.BillType = ? AND m.Draft = 0 AND m.StageID IS NULL AND IFNULL(m.Abolish, 'F') <> 'T' AND IFNULL(m.CheckState, 0) = ? "
        "AND substr(m.\"Date\", 1, 10) BETWEEN ? AND ?"),
                   kStocktakingBill, mode == 1 ? 1 : 0, start.isEmpty() ? QStringLiteral("1900-01-01") : start,
                   end.isEmpty() ? QStringLiteral("9999-12-31") : end);
    if (!company.isEmpty() && company != md::kRoot)
        sql += store::Sql(QStringLiteral(" AND m.CompanyID = ?"), company);
    if (!stock.isEmpty())
        sql += store::Sql(QStringLiteral(" AND m.StockID = ?"), stock);
    if (filter != md::kAdmin)
        sql += store::Sql(QStringLiteral(" AND m.AuditingMan = ?"), user);
    sql += QStringLiteral(" ORDER BY m.\"Date\", m.BillID");
    c.setResult(md::prepareRowsOrThrow(c, md::kQueryProvider, c.handle(), sql));
}

struct CheckDifference {
    QString ware, position;
    double quantity = 0; // counted less the snapshot
    double price = 0;    // the snapshot's unit cost
    int costingMode = 0;
};

// Runs a numbered handler of another area inside this call, as the client would call it.
QVariantList callHandler(Call& outer, int disp, QVariantList args)
{
    const MethodInfo* m = Registry::instance().byDisp(disp);
    if (!m)
        throw MethodError("a bill-saving method is missing");
    Call inner(outer.session(), args);
    m->handler(inner);
    return args;
}

// One draft bill of `type` with the given lines; its ID, or a negative code.
qint64 saveDifferenceDraft(Call& c, int type, const QString& stock, const QString& date, const QString& number, int tag,
                           const QList<CheckDifference>& lines)
{
    QVariantList m(60);
    for (int i = 0; i < 60; ++i)
        m[i] = QString();
    m[0] = c.userId();
    m[1] = c.text(1);
    m[2] = 0;
    m[3] = date;
    m[4] = number;
    m[6] = type;
    m[12] = stock;
    // The difference account: a loss is an expense, a gain other income.
    m[14] = type == 133 ? bills::otherExpenseAccount(c.handle()) : bills::otherGainAccount(c.handle());
    m[18] = c.userId();
    m[19] = 1;
    m[20] = QStringLiteral("F");
    m[26] = 0;
    m[27] = false;
    m[28] = false;
    m[51] = c.text(4);
    m[52] = c.text(2);
    m[59] = 0;
    const qint64 id = callHandler(c, 1006, m).last().toLongLong();
    if (id <= 0)
        return id < 0 ? id : -1;
    for (const CheckDifference& d : lines) {
        const double qty = std::fabs(d.quantity);
        const double amount = std::round(qty * d.price * 100) / 100;
        QVariantList a(72);
        for (int i = 0; i < 72; ++i)
            a[i] = 0;
        for (int i : {4, 5, 7, 10, 18, 22, 23, 24, 25, 28, 35, 40, 55, 56, 57, 58, 66, 68, 69})
            a[i] = QString();
        a[0] = c.userId();
        a[1] = c.text(1);
        a[2] = id;
        a[3] = QStringLiteral("0000100001");
        a[6] = stock;
        a[8] = d.ware;
        a[9] = d.position;
        a[11] = qty;
        a[14] = 1;
        a[15] = d.price;
        a[16] = d.costingMode == 3 ? amount : 0.0;
        a[17] = d.costingMode == 3 ? d.price : 0.0;
        a[19] = -9999;
        a[20] = d.price;
        a[21] = amount;
        a[26] = d.price;
        a[27] = amount;
        a[29] = date;
        a[30] = 1001;
        a[36] = 1;
        a[37] = type;
        a[38] = d.costingMode;
        a[41] = 1.0;
        const QVariantList back = callHandler(c, 1007, a);
        if (back.value(71).toLongLong() < 0)
            return back.value(71).toLongLong();
    }
    md::runQuiet(c.handle(), QStringLiteral("UPDATE AAAAABG SET AdjunctCount = ? WHERE BillID = ?"), {tag, id});
    return id;
}

// (30012) user, company, bill-number prefix, colour/size mode, shop, warehouse, check date,
// check type (0 only the goods counted, 1 the whole snapshot: what was not counted is gone),
// next tags of 133 and 134, var result: the number of bills made (loss and overflow drafts,
// which post as any stock adjustment bill), -1 without a snapshot, -2 no difference.
void createProfitLossBills(Call& c)
{
    requireArgs(c, 11);
    c.requireOwnUser(0);
    md::requireClientRight(c, kProcessRight, 1);
    const QString company = c.text(1);
    const QString stock = c.text(5).trimmed();
    const QString date = c.text(6).trimmed().left(10);
    const bool full = c.integer(7) == 1;
    const int lossTag = int(c.integer(8));
    const int gainTag = int(c.integer(9));
    sqlite3* h = c.handle();
    if (!isLeaf(h, "AAAAAEO", stock) ||
        !store::scalar(h, QStringLiteral("SELECT 1 FROM SRV_CheckSnapshot WHERE CompanyID = ? AND StockID = ?"), {company, stock}).isValid())
        return c.setResult(-1);
    if (!isDateOrEmpty(date) || date.isEmpty())
        return c.setResult(-3);
    const QString bills = QStringLiteral("SELECT BillID FROM AAAAABJ WHERE BillType = %1 AND Draft = 0 AND StageID IS NULL "
                                         "AND IFNULL(CheckState, 0) = 0 AND IFNULL(Abolish, 'F') <> 'T' AND CompanyID = ? AND StockID = ? "
                                         "AND substr(\"Date\", 1, 10) <= ?")
                              .arg(kStocktakingBill);
    // Counted and snapshot quantities per goods and position, in base units (a count may be in
    // any unit of the goods): each side's rows carry nil for the other side's figures.
    const QString sql = QStringLiteral(
                            "SELECT k.WareID, k.PositionID, IFNULL(SUM(k.Counted), 0) - IFNULL(SUM(k.Snap), 0), "
                            "CASE WHEN ABS(SUM(k.Snap)) > 1e-9 THEN SUM(k.SnapSum) / SUM(k.Snap) WHEN MAX(k.Cost) > 0 THEN MAX(k.Cost) "
                            "ELSE IFNULL(g.IntoPrice, 0) END, "
                            "IFNULL(g.CostingMode, 0), MAX(k.IsCounted) FROM ("
                            "SELECT l.WareID, CASE WHEN IFNULL(l.PositionID, '') IN ('', '0', '00000') THEN '' ELSE l.PositionID END AS PositionID, "
                            "l.Quantity * %2 AS Counted, 0 AS Snap, 0 AS SnapSum, "
                            "l.CostPrice / %2 AS Cost, 1 AS IsCounted FROM AAAAAAX l WHERE l.BillID IN (%1) AND IFNULL(l.WareID, '') <> '' "
                            "UNION ALL SELECT s.WareID, s.PositionID, 0, s.Quantity, s.SumTo, 0, 0 FROM SRV_CheckSnapshot s "
                            "WHERE s.CompanyID = ? AND s.StockID = ? AND s.WareID <> '') k JOIN AAAAAFT g ON g.SelfID = k.WareID "
                            "GROUP BY k.WareID, k.PositionID ORDER BY g.CodeName, k.PositionID")
                            .arg(bills, md::lineRate("l"));
    store::Stmt q(h, sql);
    q.bindAll({company, stock, date, company, stock});
    QList<CheckDifference> losses, gains;
    while (q.step()) {
        if (!full && q.integer(5) == 0)
            continue;
        CheckDifference d{q.text(0), q.text(1), q.real(2), std::round(q.real(3) * 1e6) / 1e6, int(q.integer(4))};
        if (d.quantity < -1e-9)
            losses << d;
        else if (d.quantity > 1e-9)
            gains << d;
    }
    if (!q.error().isEmpty())
        throw MethodError(q.error().toStdString());
    if (losses.isEmpty() && gains.isEmpty())
        return c.setResult(-2);
    QList<qint64> made;
    const auto undo = [&] {
        for (qint64 id : made) {
            md::runQuiet(h, QStringLiteral("DELETE FROM AAAAAAR WHERE BillID = ?"), {id});
            md::runQuiet(h, QStringLiteral("DELETE FROM AAAAABG WHERE BillID = ? AND Draft = 1"), {id});
        }
    };
    int lose = 0, spill = 0;
    for (const auto& [type, lines, tag] : {std::tuple{133, losses, lossTag}, std::tuple{134, gains, gainTag}}) {
        if (lines.isEmpty())
            continue;
        const qint64 id = saveDifferenceDraft(c, type, stock, date, QString(), tag, lines);
        if (id < 0) {
            undo();
            return c.setResult(id);
        }
        made << id;
        (type == 133 ? lose : spill) = tag;
    }
    QVariantList binds{lose, spill, company, stock, date};
    if (!md::runQuiet(h, QStringLiteral("UPDATE AAAAABJ SET CheckState = 1, LoseBillTag = ?, SpillBillTag = ? WHERE BillID IN (%1)").arg(bills),
                      binds) ||
        !md::runQuiet(h, QStringLiteral("DELETE FROM SRV_CheckSnapshot WHERE CompanyID = ? AND StockID = ?"), {company, stock})) {
        undo();
        throw MethodError("the stock-taking bills could not be marked");
    }
    c.setResult(made.size());
}

// (1047) on a processed stock-taking bill: back to unprocessed, to be compared again. Other
// bills keep the handler registered before.
void setStocktakingState(Call& c, const Handler& others)
{
    if (c.count() >= 6 &&
        store::scalar(c.handle(), QStringLiteral("SELECT 1 FROM AAAAABJ WHERE BillID = ? AND BillType = ?"), {c.integer(2), kStocktakingBill})
            .isValid()) {
        c.requireOwnUser(0);
        md::requireClientRight(c, kHistoryRight, 1);
        c.setResult(md::runQuiet(c.handle(), QStringLiteral("UPDATE AAAAABJ SET CheckState = 0, LoseBillTag = 0, SpillBillTag = 0 WHERE BillID = ?"),
                                 {c.integer(2)})
                        ? 0
                        : -1);
        return;
    }
    if (!others)
        throw MethodError("no handler for this bill");
    others(c);
}

// ---- 30011 summary ------------------------------------------------------------------------------

constexpr int kSummaryRight = 492; // 盘点汇总统计

// (30011) user, company ('' all), grid mode, "A", start, end, warehouse, var result: per goods
// counted on the warehouse's stock-taking bills of the period, the stock on record (the
// warehouse's snapshot where one was taken, else its stock now), the counted quantity, their
// difference (in base units, whatever unit a count is in) and its values at the recorded unit
// cost and the retail price, on QueryProvider.
void stockCheckSummary(Call& c)
{
    requireArgs(c, 8);
    c.requireOwnUser(0);
    md::requireClientRight(c, kSummaryRight, 1);
    QString company = c.text(1).trimmed();
    if (company == md::kRoot)
        company.clear();
    const QString start = c.text(4).trimmed().left(10), end = c.text(5).trimmed().left(10);
    const QString stock = c.text(6).trimmed();
    if ((!start.isEmpty() && !isDateOrEmpty(start)) || (!end.isEmpty() && !isDateOrEmpty(end)))
        return c.refuse(-1, QStringLiteral("the period's dates are not dates"));
    const QString sql = QStringLiteral(
        "WITH b AS (SELECT BillID FROM AAAAABJ WHERE BillType = %1 AND Draft = 0 AND StageID IS NULL AND IFNULL(Abolish, 'F') <> 'T' "
        "AND StockID = ?2 AND (?1 = '' OR CompanyID = ?1) AND substr(\"Date\", 1, 10) BETWEEN ?3 AND ?4), "
        "k AS (SELECT l.WareID, SUM(IFNULL(l.Quantity, 0) * %2) AS Qty FROM AAAAAAX l JOIN b ON b.BillID = l.BillID "
        "WHERE IFNULL(l.WareID, '') <> '' GROUP BY l.WareID), "
        "s AS (SELECT WareID, SUM(Quantity) AS Qty, SUM(SumTo) AS Amt FROM SRV_CheckSnapshot WHERE StockID = ?2 "
        "AND (?1 = '' OR CompanyID = ?1) AND WareID <> '' GROUP BY WareID), "
        "e AS (SELECT WareID, SUM(Quantity) AS Qty, SUM(SumTo) AS Amt FROM AAAAAEY WHERE StockID = ?2 AND (?1 = '' OR CompanyID = ?1) "
        "GROUP BY WareID), "
        "r AS (SELECT k.WareID, k.Qty AS CheckQuantity, CASE WHEN s.WareID IS NOT NULL THEN s.Qty ELSE IFNULL(e.Qty, 0) END AS StockQuantity, "
        "CASE WHEN s.WareID IS NOT NULL THEN s.Amt ELSE IFNULL(e.Amt, 0) END AS StockAmount FROM k "
        "LEFT JOIN s ON s.WareID = k.WareID LEFT JOIN e ON e.WareID = k.WareID), "
        "p AS (SELECT r.*, CASE WHEN ABS(r.StockQuantity) > 1e-9 THEN r.StockAmount / r.StockQuantity ELSE IFNULL(g.IntoPrice, 0) END AS Cost, "
        "IFNULL(g.PriceRetail, 0) AS Retail FROM r JOIN AAAAAFT g ON g.SelfID = r.WareID) "
        "SELECT g.SelfID, g.CodeName, g.LongName, IFNULL(g.BarCode, '') AS BarCode, "
        "COALESCE(NULLIF(g.UnitName, ''), (SELECT u.LongName FROM AAAAAFN u WHERE u.SelfID = g.UnitID AND g.UnitID <> ''), g.UnitName0, '') AS UnitName, "
        "p.Cost AS CostPrice, p.StockQuantity, ROUND(p.StockQuantity * p.Cost, 2) AS StockTotal, p.CheckQuantity, "
        "ROUND(p.CheckQuantity * p.Cost, 2) AS CheckTotal, p.CheckQuantity - p.StockQuantity AS YinKuiQty, "
        "ROUND((p.CheckQuantity - p.StockQuantity) * p.Cost, 2) AS YinKuiTotal, p.Retail AS PriceRetail, "
        "ROUND(p.CheckQuantity * p.Retail, 2) AS RetailSumTo "
        "FROM p JOIN AAAAAFT g ON g.SelfID = p.WareID ORDER BY g.CodeName, g.SelfID")
                            .arg(kStocktakingBill)
                            .arg(md::lineRate("l"));
    c.setResult(md::prepareRowsOrThrow(c, md::kQueryProvider, c.handle(), sql,
                                       {company, stock, start.isEmpty() ? QStringLiteral("1900-01-01") : start,
                                        end.isEmpty() ? QStringLiteral("9999-12-31") : end}));
}

// ---- 1332, 1267 stock-taking terminal ---------------------------------------------------------

// (1332) user, company, warehouse, var result: the goods held in the warehouse with their
// barcode, names, base unit, prices, stock, supplier and standard (规格), on QueryProvider.
void loadCheckTerminalWares(Call& c)
{
    requireArgs(c, 4);
    c.requireOwnUser(0);
    md::requireClientRight(c, kTerminalRight, 1);
    const QString company = c.text(1).trimmed();
    const QString stock = c.text(2).trimmed();
    if (!isLeaf(c.handle(), "AAAAAEO", stock))
        return c.refuse(-1, QStringLiteral("no such warehouse"));
    const QString sql = QStringLiteral(
        "SELECT g.SelfID, IFNULL(g.BarCode, '') AS BarCode, g.LongName, g.CodeName, "
        "COALESCE(NULLIF(g.UnitName, ''), (SELECT u.LongName FROM AAAAAFN u WHERE u.SelfID = g.UnitID AND g.UnitID <> ''), g.UnitName0, '') AS Unit, "
        "IFNULL(g.IntoPrice, 0) AS IntoPrice, IFNULL(g.PriceRetail, 0) AS SellPrice, e.Qty AS Stock, IFNULL(y.LongName, '') AS Client, "
        "IFNULL(g.Standard, '') AS Standard FROM (SELECT WareID, SUM(Quantity) AS Qty FROM AAAAAEY WHERE StockID = ?1 "
        "AND (?2 = '' OR CompanyID = ?2) GROUP BY WareID) e JOIN AAAAAFT g ON g.SelfID = e.WareID "
        "LEFT JOIN AAAAABY y ON y.SelfID = g.ClientID AND g.ClientID <> '' ORDER BY g.CodeName, g.SelfID");
    c.setResult(md::prepareRowsOrThrow(c, md::kQueryProvider, c.handle(), sql, {stock, company}) < 0 ? -1 : 0);
}

// (1267) user, company, warehouse full name, warehouse code, barcode, quantity, import tag, var
// result: the counted row stored under the tag. -4 no warehouse of that name and code, -5 the
// goods already counted in it, -6 no goods of that barcode, -2 a quantity that is not a number.
void importCheckTerminalRow(Call& c)
{
    requireArgs(c, 8);
    c.requireOwnUser(0);
    md::requireClientRight(c, kTerminalRight, 1);
    sqlite3* h = c.handle();
    const QString company = c.text(1).trimmed();
    const QVariant stock = store::scalar(h, QStringLiteral("SELECT SelfID FROM AAAAAEO WHERE LongName = ? AND CodeName = ? "
                                                           "AND IFNULL(NodeSum, 0) = 0 AND IFNULL(deleted, 0) = 0 LIMIT 1"),
                                         {c.text(2), c.text(3)});
    if (!stock.isValid())
        return c.setResult(-4);
    const QString barcode = c.text(4).trimmed();
    // The trimmed index finds the barcode; the exact test keeps one stored with blanks unmatched.
    const QVariant ware = barcode.isEmpty() ? QVariant()
                                            : store::scalar(h, QStringLiteral("SELECT SelfID FROM AAAAAFT WHERE TRIM(BarCode) = ?1 AND BarCode = ?1 "
                                                                              "AND IFNULL(deleted, 0) = 0 AND IFNULL(NodeSum, 0) = 0 LIMIT 1"),
                                                            {barcode});
    if (!ware.isValid())
        return c.setResult(-6);
    bool number = false;
    const double counted = c.arg(5).toDouble(&number);
    if (!number || !std::isfinite(counted) || counted < 0 || counted > 1e12)
        return c.refuse(-2, QStringLiteral("the counted quantity is not a number of 0 or more"));
    if (store::scalar(h, QStringLiteral("SELECT 1 FROM AAAAAEH WHERE StockID = ? AND CompanyID = ? AND WareID = ?"),
                      {stock, company, ware})
            .isValid())
        return c.setResult(-5);
    const qint64 tag = c.integer(6);
    if (tag <= 0 || tag > 0xFFFFFFFFLL)
        throw MethodError("malformed arguments: an import tag of 1 to 4294967295 expected");
    const double book = store::scalar(h, QStringLiteral("SELECT IFNULL(SUM(Quantity), 0) FROM AAAAAEY WHERE StockID = ? AND CompanyID = ? AND WareID = ?"),
                                      {stock, company, ware})
                            .toDouble();
    if (!md::runQuiet(h, QStringLiteral("INSERT INTO AAAAAEH(WareID, StockID, CompanyID, PersonID, UpdateTag, \"Date\", CheckedNumber, Quantity, "
                                        "CostingMode) SELECT ?, ?, ?, ?, ?, ?, ?, ?, IFNULL(CostingMode, 0) FROM AAAAAFT WHERE SelfID = ?"),
                      {ware, stock, company, c.userId(), tag, QDate::currentDate().toString(Qt::ISODate), counted, book, ware}))
        throw MethodError("the counted row could not be stored");
    c.setResult(c.db()->lastInsertRowId());
}

// (SrvFinishCheckTerminalImport) user, company, import tag, keep (1 the import finished: its
// rows become ordinary counted rows; 0 it failed: they are removed), var result: the rows.
void finishCheckTerminalImport(Call& c)
{
    requireArgs(c, 5);
    c.requireOwnUser(0);
    md::requireClientRight(c, kTerminalRight, 1);
    const qint64 tag = c.integer(2);
    if (tag <= 0)
        throw MethodError("malformed arguments: an import tag expected");
    const QVariantList binds{tag, c.text(1).trimmed()};
    const qint64 rows = store::scalar(c.handle(), QStringLiteral("SELECT COUNT(*) FROM AAAAAEH WHERE UpdateTag = ? AND CompanyID = ?"), binds).toLongLong();
    const bool ok = c.integer(3) == 1
                        ? md::runQuiet(c.handle(), QStringLiteral("UPDATE AAAAAEH SET UpdateTag = 0 WHERE UpdateTag = ? AND CompanyID = ?"), binds)
                        : md::runQuiet(c.handle(), QStringLiteral("DELETE FROM AAAAAEH WHERE UpdateTag = ? AND CompanyID = ?"), binds);
    if (!ok)
        throw MethodError("the imported rows could not be finished");
    c.setResult(rows);
}

} // namespace

} // namespace server::stocktake

namespace server {

void registerStocktakeMethods()
{
    Registry& r = Registry::instance();
    r.add({1013, QStringLiteral("SrvSaveCheckRow"), Access::Operator, Tx::Write, stocktake::saveCheckRow});
    r.add({1039, QStringLiteral("SrvPurgeCheckRows"), Access::Operator, Tx::Write, stocktake::purgeCheckRows});
    r.add({0, QStringLiteral("SrvNewCheckSaveTag"), Access::Operator, Tx::Write, stocktake::newCheckSaveTag});
    r.add({1134, QStringLiteral("SrvLoadCheckRows"), Access::Operator, Tx::None, stocktake::loadCheckRows});
    r.add({1135, QStringLiteral("SrvLoadCheckWare"), Access::Operator, Tx::None, stocktake::loadCheckWare});
    r.add({1150, QStringLiteral("SrvLoadCheckStockList"), Access::Operator, Tx::None, stocktake::loadCheckStockList});
    r.add({30009, QStringLiteral("SrvStockCheckPrepare"), Access::Operator, Tx::Write, stocktake::stockCheckPrepare});
    r.add({30010, QStringLiteral("SrvLoadStockCheckBills"), Access::Operator, Tx::None, stocktake::loadStockCheckBills});
    // The drafts are written by the bill-saving methods, each in its own transaction.
    r.add({30011, QStringLiteral("SrvStockCheckSummary"), Access::Operator, Tx::None, stocktake::stockCheckSummary});
    r.add({1332, QStringLiteral("SrvLoadCheckTerminalWares"), Access::Operator, Tx::None, stocktake::loadCheckTerminalWares});
    r.add({1267, QStringLiteral("SrvImportCheckTerminalRow"), Access::Operator, Tx::Write, stocktake::importCheckTerminalRow});
    r.add({0, QStringLiteral("SrvFinishCheckTerminalImport"), Access::Operator, Tx::Write, stocktake::finishCheckTerminalImport});
    r.add({30012, QStringLiteral("SrvCreateProfitLossBills"), Access::Operator, Tx::None, stocktake::createProfitLossBills});
    tsql::registerProcedure(QStringLiteral("AAAAAWF"), stocktake::movementsAfter);
}

// After the order methods: 1047 on a stock-taking bill sets it back to unprocessed.
void registerStocktakeStateMethod()
{
    Registry& r = Registry::instance();
    const MethodInfo* before = r.byDisp(1047);
    const Handler others = before ? before->handler : Handler();
    r.add({1047, before ? before->name : QStringLiteral("SrvSetBillState"), Access::Operator, Tx::None,
           [others](Call& c) { stocktake::setStocktakingState(c, others); }});
}

} // namespace server
