// The reads behind the line-entry dialogs of the bills: the prices of a goods' units (1355) and
// the stock batches of a goods in a warehouse (1094). Prices come from the goods record (base
// unit, row 0) and its unit rows; batches are the lots that posting keeps, with the dates,
// supplier and purchase date of the bill that brought each lot in. Every value is bound.
// While the books are not opened, the opening batches of a goods are rewritten here too: the list
// clears them (1094 'W') and sends each batch again as one opening line (1032).
#include "server/core/Method.h"
#include "server/core/Session.h"
#include "server/methods/MasterDataCommon.h"
#include "server/methods/queries/Openings.h"
#include "server/posting/Numbers.h"
#include "server/posting/Posting.h"
#include "server/store/Db.h"

#include <QDate>
#include <QSet>

#include <cmath>

#include <sqlite3.h>

namespace server {

namespace {

using md::kQueryProvider;
using md::requireArgs;
using md::requireDb;
using md::value;

// The price columns both unit sources share, in the order the pickers read them.
const char* const kPriceColumns[] = {"PriceRetail",  "PrepPrice1",   "PrepPrice2",   "PrepPrice3",   "PrepPrice4",
                                     "PrepPrice5",   "PrepPrice6",   "IntoPrice",    "IntoPrice1",   "IntoPrice2",
                                     "IntoPrice3",   "InLimitPrice", "MinPrice",     "StandardPrice", "MemberPrice1",
                                     "MemberPrice2", "MemberPrice3", "MemberPrice4", "MemberPrice5", "ShopPrice",
                                     "AllotPrice"};

QString priceList(const QString& alias)
{
    QStringList cols;
    for (const char* c : kPriceColumns) {
        const QString name = QString::fromLatin1(c);
        cols << QStringLiteral("IFNULL(%1.%2, 0) AS %3").arg(alias, name, name == QLatin1String("MinPrice") ? QStringLiteral("minPrice") : name);
    }
    return cols.join(QStringLiteral(", "));
}

// (1355) user, company, 1 one unit / 2 all units, goods, unit (empty for 2), warehouse (empty:
// all), var result. The cost price is the average cost of the goods' stock in the warehouse, in
// the unit.
void listUnitPrices(Call& c)
{
    requireArgs(c, 7, "SrvListUnitPrices");
    c.requireOwnUser(0);
    store::Db& db = requireDb(c);
    const QString company = c.text(1).trimmed();
    const int mode = int(c.integer(2));
    const QString goods = c.text(3).trimmed();
    const QString unit = c.text(4).trimmed();
    const QString stock = c.text(5).trimmed();
    if (goods.isEmpty() || !value(db, QStringLiteral("SELECT 1 FROM AAAAAFT WHERE SelfID = ? AND IFNULL(deleted, 0) = 0"), {goods}).isValid()) {
        c.clearPrepared(kQueryProvider);
        c.setResult(-1);
        return;
    }
    // Σ value ÷ Σ quantity of the lots, per base unit.
    const QString cost = QStringLiteral(
        "(SELECT CASE WHEN SUM(Quantity) > 0 THEN SUM(SumTo) / SUM(Quantity) ELSE 0 END FROM AAAAAEY "
        "WHERE WareID = ?1 AND (?2 = '' OR StockID = ?2) AND (?3 = '' OR ?3 = '00000' OR CompanyID = ?3))");
    const QString base = QStringLiteral("SELECT %1, %2 AS CostPrice, COALESCE(NULLIF(g.UnitName, ''), g.UnitName0, '') AS UnitName, 1.0 AS UnitRate, "
                                        "0 AS UnitRowNumber, IFNULL(g.UnitID, '') AS UnitID, IFNULL(g.BarCode, '') AS BarCode "
                                        "FROM AAAAAFT g WHERE g.SelfID = ?1")
                             .arg(priceList(QStringLiteral("g")), cost);
    const QString units = QStringLiteral("SELECT %1, %2 * IFNULL(u.UnitRate, 1) AS CostPrice, IFNULL(u.UnitName, '') AS UnitName, "
                                         "IFNULL(u.UnitRate, 1) AS UnitRate, u.UnitRowNumber AS UnitRowNumber, "
                                         "IFNULL(u.UnitID, '') AS UnitID, IFNULL(u.BarCode, '') AS BarCode "
                                         "FROM AAAAADK u WHERE u.WareID = ?1")
                              .arg(priceList(QStringLiteral("u")), cost);
    QString sql;
    if (mode == 2)
        sql = QStringLiteral("SELECT * FROM (%1 UNION ALL %2) ORDER BY UnitRowNumber").arg(base, units);
    else
        sql = QStringLiteral("SELECT * FROM (%1 UNION ALL %2) WHERE ?4 = '' OR UnitID = ?4 ORDER BY UnitRowNumber LIMIT 1")
                  .arg(base, units);
    QVariantList binds{goods, stock, company};
    if (mode != 2)
        binds << unit;
    c.setResult(md::prepareRowsOrThrow(c, kQueryProvider, c.handle(), sql, binds) == 0 ? -2 : 0);
}

// The stock tables the batch list reads, by name: nothing else reaches the SQL text.
bool isBatchTable(const QString& t)
{
    return t == QLatin1String("AAAAAEY") || t == QLatin1String("AAAAAFB") || t == QLatin1String("AAAAAEQ");
}

// Opening stock lines: the rows of AAAAAFB (and their serials, AAAAAEX) that become the live lots
// when the books are opened. They change only while the books are not opened, by an operator
// with the opening stock right.
namespace openingstock {

constexpr int kOpeningStockRight = 407;

void requireOpeningStockRight(Call& c)
{
    md::requireClientRight(c, kOpeningStockRight, 1);
}

// A live leaf of `table`.
bool liveLeaf(store::Db& db, const QString& table, const QString& selfId)
{
    return !selfId.isEmpty()
           && value(db,
                    QStringLiteral("SELECT 1 FROM %1 WHERE SelfID = ? AND SelfID <> '00000' AND IFNULL(NodeSum, 0) = 0 "
                                   "AND IFNULL(deleted, 0) = 0")
                        .arg(table),
                    {selfId})
                  .isValid();
}

bool deleteOpeningRows(store::Db& db, const QString& where, const QVariantList& binds)
{
    return md::run("opening stock", db,
                   QStringLiteral("DELETE FROM AAAAAFC WHERE IndexID IN (SELECT IndexID FROM AAAAAFB WHERE %1)").arg(where),
                   binds)
           && md::run("opening stock", db, QStringLiteral("DELETE FROM AAAAAFB WHERE ") + where, binds);
}

// 1094 'W': the opening batches of a goods in a warehouse (one position, or all when empty) go
// before the list sends its batches again. The serials stay: they are not kept per batch, and
// each batch sends its own again. -100 once the books are opened.
int clearOpeningBatches(Call& c, const QString& company, const QString& goods, const QString& stock,
                        const QString& position)
{
    requireOpeningStockRight(c);
    store::Db& db = requireDb(c);
    if (bills::booksOpen(db.handle()))
        return -100;
    if (goods.isEmpty() || stock.isEmpty())
        throw MethodError("the goods and the warehouse of the opening batches are needed");
    store::Transaction tx(db);
    const QVariantList binds{goods, stock, company, position};
    const bool ok = deleteOpeningRows(db, QStringLiteral("WareID = ?1 AND StockID = ?2 AND CompanyID = ?3 AND (?4 = '' OR PositionID = ?4)"),
                                      binds);
    return ok && openings::syncStockAccount(db.handle(), company) && tx.commit() ? 0 : -2;
}

// (1032) user, company, mode (0 the forms, -1 the import), costing method (0 weighted average,
// 1 to 3 batches, -1 the goods' own), account (the stock goods account), goods, partner, employee,
// warehouse, position, "00", quantity, reference quantity, unit price, amount, batch number,
// production date, expiry date, batch number I, batch number II, 0, supplier, serial text,
// var float, var result: the new line's IndexID (0 when the line was only cleared).
// A weighted-average line replaces the goods' opening in that warehouse and position; a batch
// line adds one batch (the list cleared the old ones first). Quantity and amount 0 clear.
// -3 a negative quantity or amount, -52 a serial already in stock or given twice, -100 the books
// are opened, -130 a reference quantity for goods without one, -200 / -201 the goods / the
// warehouse is a class or deleted.
void saveOpeningLine(Call& c)
{
    requireArgs(c, 25, "SrvSaveOpeningLine");
    c.requireOwnUser(0);
    requireOpeningStockRight(c);
    store::Db& db = requireDb(c);
    c.set(23, 0.0);
    if (bills::booksOpen(db.handle()))
        return c.setResult(-100);
    // Signs are the opening's own rule (-3); a number that is none or beyond range is refused here.
    if (const QString refused = numbers::checkArgs(c.args(),
                                                   {{11, "Quantity", numbers::Sign::Any}, {12, "ReferQuantity", numbers::Sign::Any},
                                                    {13, "Price", numbers::Sign::Any}, {14, "SumTo", numbers::Sign::Any}},
                                                   bills::Decimals::read(db.handle()));
        !refused.isEmpty())
        return c.refuse(-1, refused);
    QString stockAccount = bills::systemAccount(db.handle(), QStringLiteral("ACCOUNT_STOCK_GOODS_ID"));
    if (stockAccount.isEmpty())
        stockAccount = QStringLiteral("0000100001");
    if (c.text(4).trimmed() != stockAccount)
        return openings::saveAccountOpening(c);

    const QString company = c.text(1).trimmed();
    const QString goods = c.text(5).trimmed(), stock = c.text(8).trimmed();
    QString position = c.text(9).trimmed();
    if (position == QLatin1String("%") || position == QLatin1String("00000"))
        position.clear();
    if (!liveLeaf(db, QStringLiteral("AAAAAFT"), goods))
        return c.setResult(-200);
    if (!liveLeaf(db, QStringLiteral("AAAAAEO"), stock))
        return c.setResult(-201);
    const double qty = c.real(11), referQty = c.real(12), price = c.real(13), amount = c.real(14);
    if (qty < 0 || amount < 0 || price < 0)
        return c.setResult(-3);
    if (referQty != 0
        && value(db, QStringLiteral("SELECT IFNULL(ReferQtyRate, 0) FROM AAAAAFT WHERE SelfID = ?"), {goods}).toDouble() == 0)
        return c.setResult(-130);
    int costing = int(c.integer(3));
    if (costing < 0)
        costing = value(db, QStringLiteral("SELECT IFNULL(CostingMode, 0) FROM AAAAAFT WHERE SelfID = ?"), {goods}).toInt();
    const bool clears = std::abs(qty) < 1e-9 && std::abs(amount) < 1e-9;

    // The serials are checked before anything changes: the line is kept whole or not at all.
    const auto serials = clears ? QList<QPair<QString, QString>>() : openings::SerialPairs(c.text(22));
    QSet<QString> seen;
    for (const auto& [serial, memo] : serials) {
        Q_UNUSED(memo);
        if (seen.contains(serial))
            return c.setResult(-52);
        seen.insert(serial);
        // The goods' opening serials in this warehouse are the line's own: a weighted-average
        // line replaces them, a batch line sends its batch's again.
        if (value(db,
                  QStringLiteral("SELECT 1 FROM AAAAAEX WHERE WareID = ? AND SerialNo = ? AND NOT (StockID = ? AND CompanyID = ?)"),
                  {goods, serial, stock, company})
                .isValid()
            || value(db, QStringLiteral("SELECT 1 FROM AAAAAEW WHERE WareID = ? AND SerialNo = ?"), {goods, serial}).isValid())
            return c.setResult(-52);
    }

    if (costing == 0) {
        if (!deleteOpeningRows(db, QStringLiteral("WareID = ?1 AND StockID = ?2 AND CompanyID = ?3 AND PositionID = ?4"),
                               {goods, stock, company, position})
            || !md::run("opening stock", db,
                        QStringLiteral("DELETE FROM AAAAAEX WHERE WareID = ? AND StockID = ? AND CompanyID = ?"),
                        {goods, stock, company}))
            return c.setResult(-2);
    }
    if (clears)
        return c.setResult(openings::syncStockAccount(db.handle(), company) ? 0 : -2);

    const int order = costing == 0 ? 0
                                   : value(db, QStringLiteral("SELECT IFNULL(MAX(WareOrder), 0) + 1 FROM AAAAAFB WHERE WareID = ? "
                                                              "AND StockID = ?"),
                                           {goods, stock})
                                         .toInt();
    auto date = [&](int i) {
        const QString t = c.text(i).trimmed();
        return t.isEmpty() ? QVariant() : QVariant(t.left(10));
    };
    if (!md::run("opening stock", db,
                 QStringLiteral("INSERT INTO AAAAAFB(WareID, StockID, WareOrder, Quantity, ReferQuantity, Price, SumTo, CompanyID, "
                                "PositionID, BlockNumber, ProduceDate, OverdueDate, GermNumber, InspectNO) "
                                "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {goods, stock, order, qty, referQty, price, amount, company, position, c.text(15).trimmed().left(30), date(16),
                  date(17), c.text(18).trimmed().left(20), c.text(19).trimmed().left(50)}))
        return c.setResult(-2);
    const qint64 line = sqlite3_last_insert_rowid(db.handle());
    for (const auto& [serial, memo] : serials)
        if (!md::run("opening stock", db,
                     QStringLiteral("INSERT INTO AAAAAEX(SerialNo, Memo, WareID, StockID, CompanyID) SELECT ?1, ?2, ?3, ?4, ?5 "
                                    "WHERE NOT EXISTS (SELECT 1 FROM AAAAAEX WHERE WareID = ?3 AND SerialNo = ?1)"),
                     {serial, memo, goods, stock, company}))
            return c.setResult(-2);
    if (!openings::syncStockAccount(db.handle(), company))
        return c.setResult(-2);
    c.setResult(int(line));
}

} // namespace openingstock

// The opening stock of a workbook: user, company, the lines (each the 23 values of 1032 before its
// var price and result), var the refused line (1-based), var result. Every line goes through 1032
// inside this call's transaction, so a refused line leaves none of them stored.
void importOpeningStock(Call& c)
{
    requireArgs(c, 5, "SrvImportOpeningStock");
    const QString user = c.requireOwnUser(0);
    openingstock::requireOpeningStockRight(c);
    const MethodInfo* line = Registry::instance().byDisp(1032);
    if (!line)
        throw MethodError("the opening line method is missing");
    const QVariantList lines = c.list(2);
    c.set(3, 0);
    int at = 0;
    for (const QVariant& v : lines) {
        ++at;
        QVariantList a = v.toList();
        if (a.size() != 23)
            throw MethodError(QStringLiteral("opening import line %1 has %2 values").arg(at).arg(a.size()).toStdString());
        // The lines are the caller's own and the company is the call's.
        a[0] = user;
        a[1] = c.arg(1);
        a << 0.0 << 0;
        Call one(c.session(), a);
        line->handler(one);
        if (one.result() < 0) {
            c.set(3, at);
            if (!one.message().isEmpty())
                c.setMessage(one.message());
            return c.setResult(one.result());
        }
    }
    c.setResult(at);
}


// (1094) user, company, action ('R' list, 'W' clear the opening batches), batch table, goods, partner text, warehouse, position, "",
// var result.
void listStockBlocks(Call& c)
{
    requireArgs(c, 10, "SrvListStockBlocks");
    c.requireOwnUser(0);
    requireDb(c);
    const QString company = c.text(1).trimmed();
    const QString action = c.text(2).trimmed().toUpper();
    const QString table = c.text(3).trimmed().toUpper();
    const QString goods = c.text(4).trimmed();
    const QString partner = c.text(5).trimmed();
    QString stock = c.text(6).trimmed();
    QString position = c.text(7).trimmed();
    if (!isBatchTable(table))
        throw MethodError("unknown batch table");
    if (stock == QLatin1String("00000"))
        stock.clear();
    if (position == QLatin1String("00000") || position == QLatin1String("%"))
        position.clear();
    const QString companyLike = company.isEmpty() || company == QLatin1String("00000") ? QStringLiteral("%") : company + QLatin1Char('%');

    if (action == QLatin1String("W")) {
        if (table != QLatin1String("AAAAAFB"))
            throw MethodError("only the opening batches are rewritten");
        return c.setResult(openingstock::clearOpeningBatches(c, company, goods, stock, position));
    }
    if (action != QLatin1String("R"))
        throw MethodError("unknown action");

    const QString today = QDate::currentDate().toString(Qt::ISODate);
    QString sql;
    QVariantList binds{goods, stock, position, companyLike, today};
    if (table == QLatin1String("AAAAAEQ")) {
        sql = QStringLiteral(
            "SELECT b.Quantity, CASE WHEN b.Quantity <> 0 THEN b.SumTo / b.Quantity ELSE b.Price END AS CalcPrice, b.SumTo, "
            "IFNULL(SUBSTR(b.ProduceDate, 1, 10), '') AS ProduceDate, IFNULL(SUBSTR(b.OverdueDate, 1, 10), '') AS OverdueDate, "
            "b.GermNumber, b.InspectNO, b.BlockNumber, "
            "CASE WHEN IFNULL(b.OverdueDate, '') <> '' AND SUBSTR(b.OverdueDate, 1, 10) < ?5 THEN 2 ELSE 0 END AS ColorStatus, "
            "b.IndexID, '' AS StockID, b.PositionID, -9999 AS WareOrder, b.ClientID AS SupplierID, "
            "CASE b.ReplaceType WHEN 2 THEN '工具' ELSE '代收代付' END AS LongName "
            "FROM AAAAAEQ b WHERE b.WareID = ?1 AND (?6 = '' OR b.ClientID = ?6) AND b.CompanyID LIKE ?4 "
            "AND (?3 = '' OR b.PositionID = ?3) AND b.Quantity <> 0 ORDER BY b.IndexID");
        binds << partner;
    } else {
        // The lot's supplier and purchase date are those of the bill that brought it in, its
        // figures those of the line that did; the opening and tool lots came in by no line, so
        // they have none. No lot is ever stopped from sale: the books keep no stop flag for one.
        const bool live = table == QLatin1String("AAAAAEY");
        sql = QStringLiteral(
                  "SELECT b.Quantity, CASE WHEN b.Quantity <> 0 THEN b.SumTo / b.Quantity ELSE b.Price END AS CalcPrice, b.SumTo, "
                  "IFNULL(SUBSTR(b.ProduceDate, 1, 10), '') AS ProduceDate, IFNULL(SUBSTR(b.OverdueDate, 1, 10), '') AS OverdueDate, "
                  "b.GermNumber, b.InspectNO, b.BlockNumber, "
                  "CASE WHEN IFNULL(b.OverdueDate, '') = '' THEN 0 "
                  "WHEN SUBSTR(b.OverdueDate, 1, 10) < ?5 THEN 2 "
                  "WHEN IFNULL(g.AdjacentLifeDay, 0) > 0 AND SUBSTR(b.OverdueDate, 1, 10) <= DATE(?5, '+' || g.AdjacentLifeDay || ' day') THEN 1 "
                  "ELSE 0 END AS ColorStatus, "
                  "b.IndexID, b.StockID, b.PositionID, b.WareOrder, %1 AS SupplierID, "
                  "IFNULL(g.UsefulLifeDay, 0) AS UsefulLifeDay, IFNULL(p.LongName, '') AS SupplierName, %2 AS BuyInputDate, "
                  "IFNULL(g.ProducingArea, '') AS ProducingArea, IFNULL(g.Manufacture, '') AS Manufacture, "
                  "%6, 0 AS StopSaleFlag "
                  "FROM %3 b LEFT JOIN AAAAAFT g ON g.SelfID = b.WareID %4 "
                  "LEFT JOIN AAAAABY p ON p.SelfID = %1 "
                  "WHERE b.WareID = ?1 AND (?2 = '' OR b.StockID = ?2) AND (?3 = '' OR b.PositionID = ?3) "
                  "AND b.CompanyID LIKE ?4 AND b.Quantity %5 ORDER BY b.WareOrder, b.IndexID")
                  .arg(live ? QStringLiteral("IFNULL(m.ClientID, '')") : QStringLiteral("''"),
                       live ? QStringLiteral("IFNULL(SUBSTR(m.Date, 1, 10), '')") : QStringLiteral("''"), table,
                       live ? QStringLiteral("LEFT JOIN AAAAABG m ON m.BillID = b.InBillID AND b.InBillID > 0 "
                                             "LEFT JOIN AAAACAX f ON f.BillDetailID = b.InBillDetailID AND b.InBillDetailID > 0")
                            : QString(),
                       live ? QStringLiteral("> 0") : QStringLiteral("<> 0"),
                       live ? QStringLiteral("IFNULL(f.FigureLength, 0.0) AS FigureLength, IFNULL(f.FigureWidth, 0.0) AS FigureWidth, "
                                             "IFNULL(f.FigureHeight, 0.0) AS FigureHeight, IFNULL(f.FigureColor, '') AS FigureColor")
                            : QStringLiteral("0.0 AS FigureLength, 0.0 AS FigureWidth, 0.0 AS FigureHeight, '' AS FigureColor"));
    }
    md::prepareRowsOrThrow(c, kQueryProvider, c.handle(), sql, binds);
    c.setResult(0);
}

// The draft-list columns of a bill header; the bill-type name is the client's.
const QString kDraftColumns = QStringLiteral(
    "SELECT SUBSTR(g.Date, 1, 10) AS Date, '' AS CDJType, IFNULL(g.Number, '') AS Number, "
    "IFNULL(p.LongName, '') AS ClientName, IFNULL(s1.LongName, '') AS StockName1, IFNULL(s2.LongName, '') AS StockName2, "
    "IFNULL(e.LongName, '') AS PersonName, IFNULL(d.LongName, '') AS BranchName, IFNULL(g.PrintCount, 0) AS PrintCount, "
    "IFNULL(g.SumTo, 0) AS SumTo, IFNULL(g.summary, '') AS Summary, IFNULL(g.Memo, '') AS Memo, "
    "IFNULL(g.MemoTwo, '') AS MemoTwo, IFNULL(g.InvoiceType, '') AS InvoiceType, IFNULL(g.InvoiceNo, '') AS InvoiceNo, "
    "IFNULL(g.InvoiceSumTo, 0) AS InvoiceSumTo, IFNULL(SUBSTR(g.InvoiceDate, 1, 10), '') AS InvoiceDate, "
    "IFNULL(a1.LongName, '') AS AuditingName1, IFNULL(a2.LongName, '') AS AuditingName2, "
    "IFNULL(a3.LongName, '') AS AuditingName3, IFNULL(a4.LongName, '') AS AuditingName4, "
    "IFNULL(a5.LongName, '') AS AuditingName5, g.BillType, g.BillID, IFNULL(g.ShopID, '') AS ShopID, "
    // Another operator's draft stays theirs unless the caller is the administrator.
    "CASE WHEN IFNULL(g.AuditingMan, '') = :user OR :user = '00000' THEN 0 ELSE 1 END AS CanEditDel, "
    "IFNULL(g.PersonID, '') AS PersonID, IFNULL(g.AuditingMan, '') AS AuditingMan "
    "FROM AAAAABG g LEFT JOIN AAAAABY p ON p.SelfID = g.ClientID LEFT JOIN AAAAAEO s1 ON s1.SelfID = g.StockID "
    "LEFT JOIN AAAAAEO s2 ON s2.SelfID = g.StockID2 LEFT JOIN AAAAADG e ON e.SelfID = g.PersonID "
    "LEFT JOIN AAAAABS d ON d.SelfID = g.BranchID LEFT JOIN AAAAADG a1 ON a1.SelfID = g.AuditingMan "
    "LEFT JOIN AAAAADG a2 ON a2.SelfID = g.AuditingMan2 LEFT JOIN AAAAADG a3 ON a3.SelfID = g.AuditingMan3 "
    "LEFT JOIN AAAAADG a4 ON a4.SelfID = g.AuditingMan4 LEFT JOIN AAAAADG a5 ON a5.SelfID = g.AuditingMan5 ");

void prepareDrafts(Call& c, const QString& where, const QVariantMap& binds)
{
    store::Stmt q(c.handle(), kDraftColumns + QStringLiteral("WHERE g.Draft = 1 ") + where
                                  + QStringLiteral(" ORDER BY g.Date, g.BillID"));
    if (!q.ok())
        throw MethodError(q.error().toStdString());
    for (auto it = binds.cbegin(); it != binds.cend(); ++it) {
        const int i = sqlite3_bind_parameter_index(q.handle(), (QLatin1Char(':') + it.key()).toUtf8().constData());
        if (i > 0)
            q.bind(i, it.value());
    }
    wire::Packet packet;
    QString error;
    if (!store::stmtToPacket(q, &packet, &error))
        throw MethodError(error.toStdString());
    const bool none = packet.rows.isEmpty();
    c.prepare(kQueryProvider, std::move(packet));
    c.setResult(none ? -2 : 0);
}

// (1114) user, company, department, account, first day, last day, partner, employee, warehouse,
// goods, summary, explanation, memo, line memo, invoice type, number, key field, bill type,
// state (1 drafts), red keyword, operator ("00000" all), var result. Only the drafts are
// listed here; the posted bills are the journal's.
void queryBillList(Call& c)
{
    requireArgs(c, 22, "SrvQueryBillList");
    const QString user = c.requireOwnUser(0);
    if (c.integer(18) != 1)
        throw MethodError("only drafts are listed by this method");
    QString where;
    QVariantMap b{{QStringLiteral("user"), user}};
    auto text = [&](int i, const char* name, const QString& cond) {
        const QString v = c.text(i).trimmed();
        if (v.isEmpty())
            return;
        b.insert(QString::fromLatin1(name), v);
        where += QStringLiteral(" AND ") + cond;
    };
    const QString company = c.text(1).trimmed();
    if (!company.isEmpty() && company != QLatin1String("00000"))
        text(1, "company", QStringLiteral("g.CompanyID = :company"));
    text(2, "branch", QStringLiteral("g.BranchID LIKE :branch || '%'"));
    text(4, "first", QStringLiteral("SUBSTR(g.Date, 1, 10) >= :first"));
    text(5, "last", QStringLiteral("SUBSTR(g.Date, 1, 10) <= :last"));
    text(6, "client", QStringLiteral("g.ClientID LIKE :client || '%'"));
    text(7, "person", QStringLiteral("g.PersonID LIKE :person || '%'"));
    text(8, "stock", QStringLiteral("(g.StockID LIKE :stock || '%' OR g.StockID2 LIKE :stock || '%')"));
    text(9, "ware", QStringLiteral("EXISTS (SELECT 1 FROM AAAAAAR l WHERE l.BillID = g.BillID AND l.WareID = :ware)"));
    text(10, "summary", QStringLiteral("g.summary LIKE '%' || :summary || '%'"));
    text(11, "explain", QStringLiteral("g.Memo LIKE '%' || :explain || '%'"));
    text(12, "memoone", QStringLiteral("g.MemoOne LIKE '%' || :memoone || '%'"));
    text(14, "invoice", QStringLiteral("g.InvoiceType = :invoice"));
    text(15, "number", QStringLiteral("g.Number LIKE '%' || :number || '%'"));
    if (c.integer(17) > 0) {
        b.insert(QStringLiteral("type"), c.integer(17));
        where += QStringLiteral(" AND g.BillType = :type");
    }
    const QString op = c.text(20).trimmed();
    if (op != QLatin1String("00000")) {
        b.insert(QStringLiteral("op"), op.isEmpty() ? user : op);
        where += QStringLiteral(" AND g.AuditingMan = :op");
    }
    prepareDrafts(c, where, b);
}

// (1152) user, company, user, 1, audit state (1 audited, 0 not yet), var result: the operator's
// drafts by whether a second-level auditor has signed them.
void queryAuditDrafts(Call& c)
{
    requireArgs(c, 6, "SrvQueryAuditDrafts");
    const QString user = c.requireOwnUser(0);
    QVariantMap b{{QStringLiteral("user"), user}};
    QString where = c.integer(4) == 1 ? QStringLiteral(" AND IFNULL(g.AuditingMan2, '') <> ''")
                                      : QStringLiteral(" AND IFNULL(g.AuditingMan2, '') = ''");
    if (user != QLatin1String("00000"))
        where += QStringLiteral(" AND g.AuditingMan = :user");
    const QString company = c.text(1).trimmed();
    if (!company.isEmpty() && company != QLatin1String("00000")) {
        b.insert(QStringLiteral("company"), company);
        where += QStringLiteral(" AND g.CompanyID = :company");
    }
    prepareDrafts(c, where, b);
}

} // namespace

void registerBillEntryMethods()
{
    Registry& r = Registry::instance();
    r.add({1355, QStringLiteral("SrvListUnitPrices"), Access::Operator, Tx::None, listUnitPrices});
    r.add({1094, QStringLiteral("SrvListStockBlocks"), Access::Operator, Tx::None, listStockBlocks});
    r.add({1032, QStringLiteral("SrvSaveOpeningLine"), Access::Operator, Tx::Write, openingstock::saveOpeningLine});
    r.add({0, QStringLiteral("SrvImportOpeningStock"), Access::Operator, Tx::Write, importOpeningStock});
    r.add({1114, QStringLiteral("SrvQueryBillList"), Access::Operator, Tx::None, queryBillList});
    r.add({1152, QStringLiteral("SrvQueryAuditDrafts"), Access::Operator, Tx::None, queryAuditDrafts});
}

} // namespace server
