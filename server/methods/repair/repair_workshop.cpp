// The workshop's view of the repair orders: the list of orders by the repair filter (10030) with
// the columns the lists show and total (a picked order reads its header itself), the vehicle
// progress of an order in the workshop set by its foreman, and the claim or reimbursement bill
// extracted from a repair order (10041); the extra row of an auto-parts bill (15001, 15002) that
// ties a parts issue or return to its repair order, the parts issued to an order by those bills
// (10199), and the account class of each line of an auto-parts bill with its part's attributes
// (10176, 10177).
#include "server/core/Method.h"
#include "server/methods/MasterDataCommon.h"
#include "server/methods/repair/repair_order.h"
#include "server/posting/Posting.h"
#include "server/schema/Schema.h"
#include "server/store/Db.h"
#include "server/store/Sql.h"

#include <QDateTime>
#include <QStringList>

namespace server {

namespace repairworkshop {

// Typed texts are searched as parts; ids and the fixed words compare whole.
struct ListFilter {
    store::Where where;
    void equal(const QString& expr, const QVariant& value) { where.add(expr + QStringLiteral(" = ?"), value); }
    void contains(const QString& expr, const QString& text)
    {
        QString escaped = text;
        escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
            .replace(QLatin1Char('%'), QLatin1String("\\%"))
            .replace(QLatin1Char('_'), QLatin1String("\\_"));
        where.add(expr + QStringLiteral(" LIKE ? ESCAPE '\\'"), QLatin1Char('%') + escaped + QLatin1Char('%'));
    }
};

// The columns a list row carries: the list's own and the link grid's, and the charges the order
// query totals over the list. A picked order's whole header is read by itself (10008).
QStringList listColumns()
{
    QStringList out = QStringLiteral("Number OwnNumber cLongName mLongName Telephone FactoryName ServiceType "
                                     "RepairType adLongName RepairStep CarTypeName InMileage InDate PlanOverDate "
                                     "CheckOverDate OutDate SumTo RepairBillNumber InsureNo InsurePersonName "
                                     "IsWWWUpload WWWNumber BillID BillStep CarID BillType CPayPSumTo ManageSumTo "
                                     "IncSumTo DeductionSumTo")
                          .split(QLatin1Char(' '));
    for (const char* kind : {"Repair", "Part", "OutBuy", "Material", "Entrust", "Other"})
        for (const char* payer : {"C", "I", "W", "P"})
            out << QStringLiteral("%1%2SumTo").arg(QLatin1String(payer), QLatin1String(kind));
    return out;
}

// (10030) user, company, bill type, car id, client ID, person ID, begin date, end date, VIN,
// plate, bill number, own number, vehicle progress, bill step, service type, repair type, var
// result: the stored, not reversed orders of the type that match every given value, newest first,
// on QueryProvider; -2 when none match.
void listRepairBills(Call& c)
{
    md::requireArgs(c, 17, "SrvListRepairBills");
    c.requireOwnUser(0);
    store::Db& db = md::requireDb(c);
    const int billType = int(c.integer(2));
    if (billType < 251 || billType > 255)
        throw MethodError("SrvListRepairBills: no repair bill type");
    md::requireBillRight(c, billType, 1);
    ListFilter f;
    f.where.add(QStringLiteral("B.BillType = ?"), billType)
        .add(QStringLiteral("B.StageID IS NULL"))
        .add(QStringLiteral("IFNULL(B.OldAbolish, 'F') <> 'T'"))
        .add(QStringLiteral("IFNULL(B.Abolish, 'F') <> 'T'"));
    const auto given = [&](int i) { return c.text(i).trimmed(); };
    if (c.integer(3) != 0)
        f.equal(QStringLiteral("CAST(Y.CarID AS INTEGER)"), c.integer(3));
    if (!given(4).isEmpty())
        f.equal(QStringLiteral("B.ClientID"), given(4));
    if (!given(5).isEmpty())
        f.equal(QStringLiteral("B.PersonID"), given(5));
    if (!given(6).isEmpty())
        f.where.add(QStringLiteral("substr(B.Date, 1, 10) >= ?"), given(6).left(10));
    if (!given(7).isEmpty())
        f.where.add(QStringLiteral("substr(B.Date, 1, 10) <= ?"), given(7).left(10));
    if (!given(8).isEmpty())
        f.contains(QStringLiteral("CAR.VINNumber"), given(8));
    if (!given(9).isEmpty())
        f.contains(QStringLiteral("CAR.LongName"), given(9));
    if (!given(10).isEmpty())
        f.contains(QStringLiteral("B.Number"), given(10));
    if (!given(11).isEmpty())
        f.contains(QStringLiteral("Y.OwnNumber"), given(11));
    if (!given(12).isEmpty())
        f.equal(QStringLiteral("Y.RepairStep"), given(12));
    if (c.integer(13) != 0)
        f.equal(QStringLiteral("Y.BillStep"), c.integer(13));
    if (!given(14).isEmpty())
        f.equal(QStringLiteral("Y.ServiceType"), given(14));
    if (!given(15).isEmpty())
        f.equal(QStringLiteral("Y.RepairType"), given(15));
    const store::Sql where = f.where;
    const QString sql = repairorder::masterViewSql(db, where.text(), listColumns()) + QStringLiteral(" ORDER BY B.Date DESC, B.BillID DESC");
    const int n = md::prepareRowsOrThrow(c, md::kQueryProvider, c.handle(), sql, where.values());
    c.setResult(n > 0 ? 0 : -2);
}

// The longest progress text the lookup list keeps.
constexpr int kProgressLength = 50;

// (SetRepairCarStep) user, company, bill id, progress text, var result: the order's vehicle
// progress; 0 when stored, -1 for an order that is not in the workshop (bill step 2), -2 for a
// text that is too long. Needs the workshop board's right.
void setRepairCarStep(Call& c)
{
    md::requireArgs(c, 5, "SetRepairCarStep");
    c.requireOwnUser(0);
    store::Db& db = md::requireDb(c);
    md::requireRight(c, 1003, 1);
    const qint64 billId = c.integer(2);
    const QString text = c.text(3).trimmed();
    if (text.size() > kProgressLength) {
        c.setResult(-2);
        return;
    }
    const qint64 inWorkshop =
        md::value(db,
                  QStringLiteral("SELECT COUNT(*) FROM AAAAABG B JOIN AAAABYW Y ON Y.STBillID = B.BillID WHERE "
                                 "B.BillID = ? AND B.BillType BETWEEN 251 AND 255 AND B.StageID IS NULL AND "
                                 "IFNULL(B.OldAbolish, 'F') <> 'T' AND IFNULL(B.Abolish, 'F') <> 'T' AND Y.BillStep = 2"),
                  {billId})
            .toLongLong();
    if (inWorkshop == 0) {
        c.setResult(-1);
        return;
    }
    if (!md::run("SetRepairCarStep", db, QStringLiteral("UPDATE AAAABYW SET RepairStep = ? WHERE STBillID = ?"),
                 {text, billId})) {
        c.setResult(-1);
        return;
    }
    c.setResult(0);
}

// A row of `table` copied with the given columns replaced; the new row's id, or -1.
qint64 copyRow(store::Db& db, const QString& table, const QString& keyColumn, const QVariant& key,
               const QStringList& skipped, const QVariantMap& replaced)
{
    QStringList cols, values;
    QVariantList binds;
    for (const QString& col : md::columnsOf(db, table)) {
        if (skipped.contains(col, Qt::CaseInsensitive))
            continue;
        cols << md::quoteIdent(col);
        bool found = false;
        for (auto r = replaced.begin(); r != replaced.end(); ++r)
            if (r.key().compare(col, Qt::CaseInsensitive) == 0) {
                values << QStringLiteral("?");
                binds << r.value();
                found = true;
            }
        if (!found)
            values << md::quoteIdent(col);
    }
    binds << key;
    if (!md::run("SrvRepairExtract", db,
                 QStringLiteral("INSERT INTO %1(%2) SELECT %3 FROM %1 WHERE %4 = ?")
                     .arg(table, cols.join(QLatin1Char(',')), values.join(QLatin1Char(',')), md::quoteIdent(keyColumn)),
                 binds))
        return -1;
    return db.lastInsertRowId();
}

// (10041) user, company, source order id, account letter ('W' warranty claim 253, 'P' insurance
// claim 254, empty reimbursement 252), new bill number, var result: a new order of the target type
// with the source's header and, for a claim, the lines its payer pays; the new id. -1 when the
// source is no stored repair or quick order, was already extracted for that letter, or the number
// is empty. The new order moves no stock: its parts were issued by the source.
void repairExtract(Call& c)
{
    md::requireArgs(c, 6, "SrvRepairExtract");
    c.requireOwnUser(0);
    store::Db& db = md::requireDb(c);
    const qint64 source = c.integer(2);
    const QString letter = c.text(3).trimmed().toUpper();
    const QString number = c.text(4).trimmed();
    const int target = letter == QLatin1String("W") ? 253 : letter == QLatin1String("P") ? 254 : 252;
    md::requireBillRight(c, target, 1);
    const auto refuse = [&] { c.setResult(-1); };
    if ((!letter.isEmpty() && target == 252) || number.isEmpty() || number.size() > 50) {
        refuse();
        return;
    }
    const QString alive = QStringLiteral("B.StageID IS NULL AND IFNULL(B.OldAbolish, 'F') <> 'T' AND IFNULL(B.Abolish, 'F') <> 'T'");
    const qint64 found = md::value(db,
                                   QStringLiteral("SELECT COUNT(*) FROM AAAAABG B WHERE B.BillID = ? AND B.BillType IN (251, 255) AND ") + alive,
                                   {source})
                             .toLongLong();
    const qint64 extracted =
        md::value(db,
                  QStringLiteral("SELECT COUNT(*) FROM AAAABYW Y JOIN AAAAABG B ON B.BillID = Y.STBillID WHERE "
                                 "Y.RepairBillID = ? AND IFNULL(Y.RepairAccountCode, '') = ? AND B.BillType = ? AND ") + alive,
                  {source, letter, target})
            .toLongLong();
    if (found == 0 || extracted > 0) {
        refuse();
        return;
    }
    const QString now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    const QString sourceNumber = md::value(db, QStringLiteral("SELECT Number FROM AAAAABG WHERE BillID = ?"), {source}).toString();
    const qint64 id = copyRow(db, QStringLiteral("AAAAABG"), QStringLiteral("BillID"), source,
                              {QStringLiteral("BillID"), QStringLiteral("StageID")},
                              {{QStringLiteral("BillType"), target}, {QStringLiteral("Number"), number},
                               {QStringLiteral("Date"), now}, {QStringLiteral("SaveTimes"), now},
                               {QStringLiteral("Draft"), 2}, {QStringLiteral("PrintCount"), 0}});
    if (id < 0 ||
        copyRow(db, QStringLiteral("AAAABYW"), QStringLiteral("STBillID"), source, {QStringLiteral("IndexID")},
                {{QStringLiteral("STBillID"), id}, {QStringLiteral("BillStep"), 2}, {QStringLiteral("RepairBillID"), source},
                 {QStringLiteral("RepairBillNumber"), sourceNumber}, {QStringLiteral("RepairAccountCode"), letter}}) < 0) {
        refuse();
        return;
    }
    using namespace repairorder;
    for (int kind : {kCheckIn, kRepairItems, kRequiredParts, kIssuedParts, kPlusItems, kAccessories, kCompletion}) {
        const QString table = lineTableOfKind(kind);
        QStringList cols;
        for (const QString& col : md::columnsOf(db, table))
            if (col.compare(QLatin1String("BillDetailID"), Qt::CaseInsensitive) != 0)
                cols << md::quoteIdent(col);
        QStringList values = cols;
        const int billColumn = values.indexOf(QStringLiteral("\"BillID\""));
        if (billColumn < 0)
            continue;
        values[billColumn] = QStringLiteral("?");
        for (QString& v : values)
            if (v != QLatin1String("?"))
                v = QStringLiteral("L.") + v;
        // The new order's id is the `?` of the copied columns, the source's the first condition's.
        store::Sql insert = store::Sql(QStringLiteral("INSERT INTO %1(%2) SELECT %3 FROM %1 L WHERE L.\"BillID\" = ?")
                                           .arg(table, cols.join(QLatin1Char(',')), values.join(QLatin1Char(','))),
                                       id, source);
        // A claim takes the lines its payer pays.
        if (!letter.isEmpty() && md::hasColumnCached(db, table, QStringLiteral("AccountTypeID")))
            insert += store::Sql(QStringLiteral(" AND L.AccountTypeID IN (SELECT IndexID FROM AAAABXD WHERE AccountCode = ?)"), letter);
        insert += QStringLiteral(" ORDER BY L.BillDetailID");
        if (!md::run("SrvRepairExtract", db, insert.text(), insert.values())) {
            refuse();
            return;
        }
    }
    c.setResult(id);
}

// ---- auto-parts bills --------------------------------------------------------------------------

const QString kVchProvider = QStringLiteral("VchProvider");
const QString kAliveBill = QStringLiteral("B.StageID IS NULL AND IFNULL(B.OldAbolish, 'F') <> 'T' AND IFNULL(B.Abolish, 'F') <> 'T'");

// (15001) user, company, bill id, var result: the bill's extra row on VchProvider with the repair
// order's number and car and the names of the salesperson and the picked car; no row without one.
void loadPartsExtraMaster(Call& c)
{
    md::requireArgs(c, 4, "SrvPartsExtraMaster");
    c.requireOwnUser(0);
    store::Db& db = md::requireDb(c);
    const qint64 billId = c.integer(2);
    const int type = int(md::value(db, QStringLiteral("SELECT BillType FROM AAAAABG WHERE BillID = ?"), {billId}).toLongLong());
    if (type != 0)
        md::requireBillRight(c, type, 1);
    const QString sql = QStringLiteral(
        "SELECT X.QXBillID, CAST(IFNULL(Y.CarID, '0') AS INTEGER) AS QX_CarID, IFNULL(Y.OwnNumber, '') AS QX_OwnNumber, "
        "IFNULL(Y.ServiceType, '') AS QX_ServiceTypeName, IFNULL(O.Number, '') AS Number, X.WorkerID, "
        "IFNULL(E.LongName, '') AS WorkerName, X.CurrencyCode, X.CurrencyName, X.ExtraText, X.ExtraValue, X.BackType, "
        "X.BackReason, X.QPCarID AS QP_CarID, IFNULL(PC.OwnNumber, '') AS QP_OwnNumber, IFNULL(PC.LongName, '') AS "
        "QP_cLongName, IFNULL(C.LongName, '') AS QX_cLongName, IFNULL(C.VINNumber, '') AS QX_VinNumber, "
        "IFNULL(C.CarTypeName, '') AS QX_CarTypeName, IFNULL(C.CarYearName, '') AS QX_CarYearName "
        "FROM PartsBillExtra X LEFT JOIN AAAAABG O ON O.BillID = X.QXBillID LEFT JOIN AAAABYW Y ON Y.STBillID = X.QXBillID "
        "LEFT JOIN AAAABZI C ON C.IndexID = CAST(Y.CarID AS INTEGER) LEFT JOIN AAAABZI PC ON PC.IndexID = X.QPCarID "
        "LEFT JOIN AAAAADG E ON E.SelfID = X.WorkerID WHERE X.BillID = ?");
    const int n = md::prepareRowsOrThrow(c, kVchProvider, c.handle(), sql, {billId});
    c.setResult(n > 0 ? 0 : -1);
}

// Texts of the extra row: longer ones are refused.
constexpr int kExtraTextLength = 50;

// (15002) user, company, 1, bill id, repair order id, salesperson, currency code, currency name,
// '', free text, free number, return type, return reason, car id, var result: the bill's extra
// row replaced. -1 for a bill that does not exist, a repair order that is not in the workshop
// (bill step 2), an unknown salesperson or a text too long; nothing is stored then.
void savePartsExtraMaster(Call& c)
{
    md::requireArgs(c, 15, "SrvPartsExtraMaster");
    c.requireOwnUser(0);
    store::Db& db = md::requireDb(c);
    const qint64 billId = c.integer(3);
    const qint64 order = c.integer(4);
    const int type = int(md::value(db, QStringLiteral("SELECT BillType FROM AAAAABG WHERE BillID = ?"), {billId}).toLongLong());
    if (type == 0) {
        c.setResult(-1);
        return;
    }
    md::requireBillRight(c, type, 1);
    for (int i : {5, 6, 7, 9, 11, 12})
        if (c.text(i).size() > kExtraTextLength) {
            c.setResult(-1);
            return;
        }
    if (order != 0 &&
        md::value(db,
                  QStringLiteral("SELECT COUNT(*) FROM AAAAABG B JOIN AAAABYW Y ON Y.STBillID = B.BillID WHERE B.BillID = ? "
                                 "AND B.BillType IN (251, 255) AND Y.BillStep = 2 AND ") + kAliveBill,
                  {order})
                .toLongLong() == 0) {
        c.setResult(-1);
        return;
    }
    const QString worker = c.text(5).trimmed();
    if (!worker.isEmpty() &&
        md::value(db, QStringLiteral("SELECT COUNT(*) FROM AAAAADG WHERE SelfID = ?"), {worker}).toLongLong() == 0) {
        c.setResult(-1);
        return;
    }
    if (!md::run("SrvPartsExtraMaster", db,
                 QStringLiteral("INSERT OR REPLACE INTO PartsBillExtra(BillID, QXBillID, WorkerID, CurrencyCode, CurrencyName, "
                                "ExtraText, ExtraValue, BackType, BackReason, QPCarID) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {billId, order, worker, c.text(6), c.text(7), c.text(9), c.real(10), c.text(11), c.text(12), c.integer(13)})) {
        c.setResult(-1);
        return;
    }
    c.setResult(0);
}

// (10199) user, company, repair order id, list kind ("XCD" lines to take back, "BXCD" browse,
// "XQPJ" the required parts still to issue),
// merge flag, var result: the parts the order's posted issue bills (141) gave out less what its
// return bills (142) took back, per part, warehouse, position, batch and price (merged: per part
// and warehouse), with the account class they were issued under, on QueryProvider; parts given
// back whole are left out. 0, or -1 for no order.
void repairIssuedParts(Call& c)
{
    md::requireArgs(c, 6, "SrvRepairIssuedParts");
    c.requireOwnUser(0);
    store::Db& db = md::requireDb(c);
    md::requireBillRight(c, 141, 1);
    const qint64 order = c.integer(2);
    if (md::value(db, QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE BillID = ? AND BillType BETWEEN 251 AND 255"), {order})
            .toLongLong() == 0) {
        c.clearPrepared(md::kQueryProvider);
        c.setResult(-1);
        return;
    }
    if (c.text(3).trimmed().compare(QLatin1String("XQPJ"), Qt::CaseInsensitive) == 0) {
        // The order's required parts not yet taken, for a new issue to start from. The issue is a
        // stock bill at cost: the part's cost price stands until the post takes it from the stock,
        // and the order's own price is the post's to charge.
        const QString sql = QStringLiteral(
            "SELECT IFNULL(G.CodeName, '') AS CodeName, IFNULL(G.LongName, '') AS LongName, IFNULL(A.CodeName, '') AS acCodeName, "
            "IFNULL(A.LongName, '') AS acLongName, (IFNULL(L.RequestQuantity, 0) - IFNULL(L.TakeQuantity, 0)) * %1 AS Quantity, %2 AS UnitName, "
            "1 AS Discount, IFNULL(G.IntoPrice, 0) AS CostPrice, IFNULL(G.IntoPrice, 0) AS price, '' AS BlockNumber, '' AS ProduceDate, "
            "0 AS TaxSumTo, IFNULL(G.CostingMode, 0) AS CostingMode, 0 AS Tax, IFNULL(L.Memo, '') AS Memo, "
            "IFNULL(P.LongName, '') AS PositionName, L.WareID AS SelfID, IFNULL(L.StockID, '') AS StockID, "
            "IFNULL(L.PositionID, '') AS PositionID, 0 AS ReferUnitRate, 0 AS ReferQuantity, '' AS Unit, "
            "IFNULL(A.IndexID, 0) AS AccountTypeID, IFNULL(A.AccountCode, '') AS acAccountCode "
            "FROM AAAABXU L LEFT JOIN AAAAAFT G ON G.SelfID = L.WareID LEFT JOIN AAAAADI P ON P.SelfID = L.PositionID "
            "LEFT JOIN AAAABXD A ON A.IndexID = L.AccountTypeID "
            "WHERE L.BillID = ? AND IFNULL(L.WareID, '') <> '' AND IFNULL(L.RequestQuantity, 0) - IFNULL(L.TakeQuantity, 0) > 0.00001 "
            "ORDER BY L.BillDetailID")
                                  .arg(md::lineRate("L"), md::baseUnitName("G"));
        md::prepareRowsOrThrow(c, md::kQueryProvider, c.handle(), sql, {order});
        c.setResult(0);
        return;
    }
    const bool merge = c.integer(4) != 0;
    // Stock lines keep the signed quantity: an issue is negative, a return positive. A return
    // takes back from the issue of the same part, place, batch and price.
    // Lines of either unit come together in the goods' base unit, their prices per base unit.
    const QString rate = md::lineRate("L");
    const QString group = merge ? QStringLiteral("L.WareID, L.StockID")
                                : QStringLiteral("L.WareID, L.StockID, IFNULL(L.PositionID, ''), IFNULL(L.BlockNumber, ''), L.Price / ") + rate;
    const QString sql = (QStringLiteral(
        "SELECT IFNULL(G.CodeName, '') AS CodeName, IFNULL(G.LongName, '') AS LongName, MAX(IFNULL(A.CodeName, '')) AS "
        "acCodeName, MAX(IFNULL(A.LongName, '')) AS acLongName, -SUM(L.Quantity * %2) AS Quantity, %3 AS UnitName, "
        "MAX(L.Discount) AS Discount, MAX(ABS(L.CostPrice) / %2) AS CostPrice, MAX(L.Price / %2) AS price, "
        "MAX(IFNULL(L.BlockNumber, '')) AS BlockNumber, MAX(IFNULL(L.ProduceDate, '')) AS ProduceDate, "
        "-SUM(L.TaxSumTo) AS TaxSumTo, MAX(L.CostingMode) AS "
        "CostingMode, MAX(L.Tax) AS Tax, MAX(IFNULL(L.Memo, '')) AS Memo, MAX(IFNULL(P.LongName, '')) AS PositionName, "
        "L.WareID AS SelfID, L.StockID AS StockID, MAX(IFNULL(L.PositionID, '')) AS PositionID, MAX(L.ReferUnitRate) AS "
        "ReferUnitRate, -SUM(L.ReferQuantity) AS ReferQuantity, "
        "'' AS Unit, MAX(IFNULL(A.IndexID, 0)) AS AccountTypeID, MAX(IFNULL(A.AccountCode, '')) AS "
        "acAccountCode "
        "FROM AAAAAAT L JOIN AAAAABG B ON B.BillID = L.BillID JOIN PartsBillExtra X ON X.BillID = B.BillID "
        "LEFT JOIN AAAAAFT G ON G.SelfID = L.WareID LEFT JOIN AAAAADI P ON P.SelfID = L.PositionID "
        "LEFT JOIN SRV_BillLineAccountTypes LA ON LA.BillDetailID = L.BillDetailID LEFT JOIN AAAABXD A ON A.IndexID = LA.AccountTypeID "
        "WHERE X.QXBillID = ? AND B.BillType IN (141, 142) AND B.Draft = 2 AND ") + kAliveBill +
                         QStringLiteral(" GROUP BY %1 HAVING -SUM(L.Quantity * %2) > 0.00001 ORDER BY MIN(L.BillDetailID)"))
                            .arg(group, rate, md::baseUnitName("G"));
    md::prepareRowsOrThrow(c, md::kQueryProvider, c.handle(), sql, {order});
    c.setResult(0);
}

// ---- the account class of a line (10176, 10177) -----------------------------------------------

// The line tables a line of a bill can sit in; a line sent for posting waits staged instead.
const char* const kPartsLineTables[] = {"AAAAAAR", "AAAAABB", "AAAAAAP", "AAAAAAT", "AAAAAAN", "AAAAAAX", "AAAAAAZ"};

struct PartsClassBill {
    qint64 type = 0; // 0: no such bill
    bool posted = false;
};

PartsClassBill partsClassBill(store::Db& db, qint64 billId)
{
    store::Stmt g(db.handle(), QStringLiteral("SELECT BillType, Draft = 2 AND StageID IS NULL FROM AAAAABG WHERE BillID = ?"));
    g.bindAll({billId});
    if (g.step())
        return {g.value(0).toLongLong(), g.value(1).toLongLong() != 0};
    for (const char* table : {"AAAAABJ", "AAAAABK"}) {
        const QVariant t = md::value(db, QStringLiteral("SELECT BillType FROM %1 WHERE BillID = ?").arg(QLatin1String(table)), {billId});
        if (t.isValid())
            return {t.toLongLong(), false};
    }
    return {};
}

bool isLineOfBill(store::Db& db, const QString& user, qint64 billId, qint64 lineId)
{
    for (const char* table : kPartsLineTables)
        if (md::value(db, QStringLiteral("SELECT 1 FROM %1 WHERE BillDetailID = ? AND BillID = ?").arg(QLatin1String(table)),
                      {lineId, billId})
                .isValid())
            return true;
    bool staged = false;
    bills::stages::with(db.path(), billId, [&](bills::Stage& s) {
        if (s.owner != user)
            return;
        for (const bills::Line& l : s.lines)
            staged = staged || l.detailId == lineId;
    });
    return staged;
}

// (10176) user, company, 1, bill type, bill id, line id, account class id, var result: the line's
// account class replaced (0 clears it). -1 for a line that is not the bill's, a bill of another
// type or a class that does not exist, -5 for a posted bill; nothing is stored then.
void savePartsLineClass(Call& c)
{
    md::requireArgs(c, 8, "SrvPartsExtraLines");
    const QString user = c.requireOwnUser(0);
    store::Db& db = md::requireDb(c);
    const qint64 type = c.integer(3);
    const qint64 billId = c.integer(4);
    const qint64 lineId = c.integer(5);
    const qint64 classId = c.integer(6);
    const PartsClassBill bill = partsClassBill(db, billId);
    if (bill.type == 0 || bill.type != type || lineId <= 0) {
        c.setResult(-1);
        return;
    }
    md::requireBillRight(c, int(type), 1);
    if (bill.posted) {
        c.setResult(-5);
        return;
    }
    if (!isLineOfBill(db, user, billId, lineId)
        || (classId != 0 && !md::value(db, QStringLiteral("SELECT 1 FROM AAAABXD WHERE IndexID = ?"), {classId}).isValid())) {
        c.setResult(-1);
        return;
    }
    const bool ok = classId == 0
                        ? md::run("SrvPartsExtraLines", db, QStringLiteral("DELETE FROM SRV_BillLineAccountTypes WHERE BillDetailID = ?"),
                                  {lineId})
                        : md::run("SrvPartsExtraLines", db,
                                  QStringLiteral("INSERT OR REPLACE INTO SRV_BillLineAccountTypes(BillDetailID, BillID, BillType, "
                                                 "AccountTypeID) VALUES(?, ?, ?, ?)"),
                                  {lineId, billId, type, classId});
    c.setResult(ok ? 0 : -1);
}

// (10177) user, company, line table tag (<BILL_STOCK>, <BILL_DRAFT> ...), bill id, var result: the
// bill's lines in that table on QueryProvider, each with its account class and the attributes of
// its part. -1 for an unknown tag or bill.
void loadPartsLineClasses(Call& c)
{
    md::requireArgs(c, 5, "SrvPartsExtraLines");
    c.requireOwnUser(0);
    store::Db& db = md::requireDb(c);
    const QString table = schema::billPlaceholderTable(c.text(2));
    const qint64 billId = c.integer(3);
    const PartsClassBill bill = partsClassBill(db, billId);
    if (table.isEmpty() || bill.type == 0) {
        c.clearPrepared(md::kQueryProvider);
        c.setResult(-1);
        return;
    }
    md::requireBillRight(c, int(bill.type), 1);
    const QString sql = QStringLiteral(
        "SELECT L.BillDetailID, L.Orientation, IFNULL(A.CodeName, '') AS acCodeName, IFNULL(A.LongName, '') AS acLongName, "
        "IFNULL(A.IndexID, 0) AS AccountTypeID, IFNULL(A.AccountCode, '') AS acAccountCode, IFNULL(G.OCodeName, '') AS "
        "oCodeName, IFNULL(G.TrueCode, '') AS TrueCode, IFNULL(G.FactoryName, '') AS FactoryName, IFNULL(G.CarTypeName, '') "
        "AS CarTypeName, IFNULL(G.PartTypeID, '') AS PartTypeID, IFNULL(G.WareSourceCode, '') AS WareSourceCode, "
        "IFNULL(G.CurrencyCode, '') AS CurrencyCode, IFNULL(G.CurrencyCarType, '') AS CurrencyCarType "
        "FROM %1 L LEFT JOIN SRV_BillLineAccountTypes X ON X.BillDetailID = L.BillDetailID "
        "LEFT JOIN AAAABXD A ON A.IndexID = X.AccountTypeID LEFT JOIN AAAAAFT G ON G.SelfID = L.WareID "
        "WHERE L.BillID = ? ORDER BY L.BillDetailID").arg(table);
    md::prepareRowsOrThrow(c, md::kQueryProvider, c.handle(), sql, {billId});
    c.setResult(0);
}

} // namespace repairworkshop

void registerRepairWorkshopMethods()
{
    Registry& r = Registry::instance();
    r.add({10030, QStringLiteral("SrvListRepairBills"), Access::Operator, Tx::None, repairworkshop::listRepairBills});
    r.add({10041, QStringLiteral("SrvRepairExtract"), Access::Operator, Tx::Write, repairworkshop::repairExtract});
    r.add({15001, QStringLiteral("SrvPartsExtraMaster"), Access::Operator, Tx::None, repairworkshop::loadPartsExtraMaster});
    r.add({15002, QStringLiteral("SrvPartsExtraMasterSave"), Access::Operator, Tx::Write, repairworkshop::savePartsExtraMaster});
    r.add({10176, QStringLiteral("SrvPartsExtraLinesSave"), Access::Operator, Tx::Write, repairworkshop::savePartsLineClass});
    r.add({10177, QStringLiteral("SrvPartsExtraLines"), Access::Operator, Tx::None, repairworkshop::loadPartsLineClasses});
    r.add({10199, QStringLiteral("SrvRepairIssuedParts"), Access::Operator, Tx::None, repairworkshop::repairIssuedParts});
    r.add({0, QStringLiteral("SetRepairCarStep"), Access::Operator, Tx::Write, repairworkshop::setRepairCarStep});
}

} // namespace server
