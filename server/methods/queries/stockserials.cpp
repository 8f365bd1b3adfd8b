// The serial numbers of the stock: which serials lie in which warehouse now (the live serials
// AAAAAEW that posting keeps), their movements (AAAAABP: the rows posting writes, Tag 1 in / 2 out
// plus 10 x the stock table, and the serials entered by hand before the books were opened, bill
// type 0, Tag 2 in stock / 3 not), the drug supervision codes of the bills and one bill's codes
// (1262); the hand-entered serials, the deletion of past tracking rows and the export and upload
// marks of the supervision codes, each with bound values; and the batch tracking of a goods over
// the purchase and sales lines (1165) with its stock per warehouse (1175). Right 454 (serials)
// and 440 (batches) are decided here; amounts are 0 without right 529.
#include "server/methods/MasterDataCommon.h"
#include "server/methods/queries/StockQuerySql.h"

#include "server/core/Method.h"
#include "server/posting/Posting.h"
#include "server/store/Db.h"

#include <QDate>
#include <QVariantList>

#include <sqlite3.h>

namespace server::stockserials {

namespace {

constexpr int kSerialRight = 454;
constexpr int kBatchRight = 440;
constexpr int kMaxSerialLength = 100;
constexpr int kMaxMemoLength = 200;

// A company covers its sub-companies; empty stands for all.
QString companyPattern(const QString& company)
{
    return company.trimmed() + QLatin1Char('%');
}

QString orAll(const QString& id)
{
    const QString t = id.trimmed();
    return t == md::kRoot ? QString() : t;
}

// Whether a movement row went into the stock: the posted rows by their direction digit, the
// hand-entered ones by their in-stock mark.
const QString kIsIn = QStringLiteral("(CASE WHEN s.BillID = 0 THEN s.Tag = 2 ELSE s.Tag % 10 = 1 END)");

// The movement rows with their bill, goods, partner, warehouse and employee, for modes 2 and 3.
const QString kMoveJoins = QStringLiteral(
    "FROM AAAAABP s LEFT JOIN AAAAABG b ON b.BillID = s.BillID AND s.BillID <> 0 "
    "LEFT JOIN AAAAAFT g ON g.SelfID = s.WareID LEFT JOIN AAAAABY p ON p.SelfID = s.ClientID "
    "LEFT JOIN AAAAAEO k ON k.SelfID = s.StockID LEFT JOIN AAAAADG e ON e.SelfID = s.PersonID ");

// What the counts of those rows join: the bill alone, which the conditions read. A count is
// taken of a list longer than its first rows, whose period then covers much of the table: read
// straight through, that costs less than seeking each row from the day indexes.
const QString kMoveCountFrom = QStringLiteral("FROM AAAAABP s NOT INDEXED LEFT JOIN AAAAABG b ON b.BillID = s.BillID AND s.BillID <> 0 ");

// The conditions every mode but 1 shares: company, warehouse, goods, partner, employee, the
// serial text; binds ?1 company pattern, ?2 warehouse, ?3 goods, ?4 partner, ?5 employee, ?6
// serial pattern (empty: any). Staged bills are no movements yet.
const QString kMoveWhere = QStringLiteral(
    "WHERE s.CompanyID LIKE ?1 AND (?2 = '' OR s.StockID = ?2) AND (?3 = '' OR s.WareID = ?3) "
    "AND (?4 = '' OR s.ClientID = ?4) AND (?5 = '' OR s.PersonID = ?5) AND (?6 = '' OR s.SerialNo LIKE ?6 ESCAPE '\\') "
    "AND (s.BillID = 0 OR (b.BillID IS NOT NULL AND b.StageID IS NULL)) ");

QString serialPattern(const QString& text)
{
    const QString t = text.trimmed();
    return t.isEmpty() ? QString() : stockLikePattern(t);
}

int prepare(Call& c, const QString& sql, const QVariantList& binds, const char* what)
{
    return md::prepareRows(c, md::kQueryProvider, md::requireDb(c).handle(), sql, binds, what);
}

// The day a movement row counts under: a posted row carries its bill's date (a red copy its
// original's, as its bill does), a hand-entered one its own or none. The lists are read in
// this order from the day indexes, so that their first rows come without the rest.
const QString kRowDay = QStringLiteral("IFNULL(substr(s.BillDate, 1, 10), '')");

// A list of 1262: the rows `select` gives, in the order of `order` (which the indexes serve),
// and the statement that counts them.
struct SerialList {
    QString select, order, count;
    QVariantList binds;
};

// Prepares the list. A caller that passes two more values before the result (the first rows
// wanted, 0 for all; var the rows of the whole list) gets the first rows alone with the count
// of the whole list, and pulls the whole list later when it needs it. The rows prepared.
void prepareList(Call& c, const SerialList& list, const char* what)
{
    const bool parted = c.count() >= 19;
    const qint64 first = parted ? c.integer(16) : 0;
    if (first < 0)
        throw MethodError("malformed arguments: the first rows must not be negative");
    QString sql = list.select + list.order;
    QVariantList binds = list.binds;
    if (first > 0) {
        sql += QStringLiteral(" LIMIT ?%1").arg(binds.size() + 1);
        binds << first;
    }
    const int n = prepare(c, sql, binds, what);
    if (n < 0)
        return c.setResult(-1);
    if (parted) {
        qint64 total = n;
        if (first > 0 && n >= first)
            total = store::scalar(md::requireDb(c).handle(), list.count, list.binds).toLongLong();
        c.set(17, qMax<qint64>(total, n));
    }
    c.setResult(n);
}

// The company the operator belongs to; empty for the administrator or an operator without one.
QString operatorCompany(Call& c)
{
    if (c.isAdmin())
        return QString();
    return store::scalar(md::requireDb(c).handle(), QStringLiteral("SELECT IFNULL(CompanyID, '') FROM AAAAADG WHERE SelfID = ?"),
                         {c.userId()})
        .toString()
        .trimmed();
}

// Mode 1: the serials in the own warehouses now, one row per serial, by warehouse and goods.
void stockSerials(Call& c)
{
    const QString where = QStringLiteral(
        "WHERE (IFNULL(s.CompanyID, '') = '' OR s.CompanyID LIKE ?1) AND (?2 = '' OR s.StockID = ?2) AND (?3 = '' OR s.WareID = ?3) ");
    SerialList list;
    list.select = QStringLiteral(
        "SELECT IFNULL(k.LongName, '') AS StockName, g.CodeName, g.LongName AS WareName, IFNULL(g.Standard, '') AS Standard, "
        "IFNULL(g.WareType, '') AS WareType, s.SerialNo, IFNULL(s.Memo, '') AS Memo, s.WareID, s.StockID "
        "FROM AAAAAEW s JOIN AAAAAFT g ON g.SelfID = s.WareID LEFT JOIN AAAAAEO k ON k.SelfID = s.StockID ") + where;
    list.order = QStringLiteral("ORDER BY s.StockID, s.WareID, s.SerialNo, s.IndexID");
    list.count = QStringLiteral("SELECT COUNT(*) FROM AAAAAEW s JOIN AAAAAFT g ON g.SelfID = s.WareID ") + where;
    list.binds = {companyPattern(c.text(1)), orAll(c.text(3)), orAll(c.text(4))};
    prepareList(c, list, "stock serials");
}

// Mode 2: the movements of the period that the four flags ask for (none ticked: all of them):
// opening (the hand-entered rows), red (the red copies' rows), in and out (the others). The
// hand-entered rows without a day come first, whatever the period.
void serialTracking(Call& c)
{
    const bool opening = c.integer(11) != 0, red = c.integer(12) != 0, in = c.integer(13) != 0, out = c.integer(14) != 0;
    const bool all = !opening && !red && !in && !out;
    const QString columns = QStringLiteral(
        "SELECT s.ID, IFNULL(k.LongName, '') AS StockName, IFNULL(p.LongName, '') AS ClientName, IFNULL(g.CodeName, '') AS CodeName, "
        "IFNULL(g.LongName, '') AS WareName, IFNULL(g.Standard, '') AS Standard, IFNULL(g.WareType, '') AS WareType, s.SerialNo, "
        "IFNULL(s.Memo, '') AS Memo, CASE WHEN s.BillID = 0 THEN '期初' WHEN IFNULL(b.Abolish, 'F') = 'T' THEN '红冲' "
        "WHEN ") + kIsIn + QStringLiteral(" THEN '入库' ELSE '出库' END AS Status, ") + kRowDay + QStringLiteral(" AS BillDate, "
        "IFNULL(b.Number, '') AS BillNumber, IFNULL(e.LongName, '') AS PersonName, s.BillID, s.BillType, s.WareID ") + kMoveJoins;
    const QString where = kMoveWhere + QStringLiteral(
        "AND (s.BillID = 0 OR s.Tag > 0) "
        "AND (?9 OR (s.BillID = 0 AND ?10) OR (s.BillID <> 0 AND IFNULL(b.Abolish, 'F') = 'T' AND ?11) "
        "OR (s.BillID <> 0 AND IFNULL(b.Abolish, 'F') <> 'T' AND (") + kIsIn + QStringLiteral(" AND ?12 OR NOT ") + kIsIn
        + QStringLiteral(" AND ?13))) ");
    const QString undated = QStringLiteral("s.BillID = 0 AND ") + kRowDay + QStringLiteral(" = ''");
    const QString inPeriod = kRowDay + QStringLiteral(" <> '' AND ") + kRowDay + QStringLiteral(" BETWEEN ?7 AND ?8");
    SerialList list;
    list.select = columns + where + QStringLiteral("AND ") + undated + QStringLiteral(" UNION ALL ") + columns + where
                  + QStringLiteral("AND ") + inPeriod + QLatin1Char(' ');
    list.order = QStringLiteral("ORDER BY BillDate, ID");
    list.count = QStringLiteral("SELECT COUNT(*) ") + kMoveCountFrom + where + QStringLiteral("AND (") + undated + QStringLiteral(" OR ")
                 + inPeriod + QLatin1Char(')');
    list.binds = {companyPattern(c.text(1)), orAll(c.text(3)), orAll(c.text(4)), orAll(c.text(5)), orAll(c.text(6)),
                  serialPattern(c.text(7)), c.text(8).trimmed().left(10), c.text(9).trimmed().left(10), all, opening, red, in, out};
    prepareList(c, list, "serial tracking");
}

// Mode 3: every serial record of the company, hand-entered ones included, in (1) or out (2) or
// both (0); Tag reads 2 in, 3 out whatever the row's origin, InOut its text.
void goodsSerials(Call& c)
{
    const qint64 direction = c.integer(10);
    const QString where = kMoveWhere + QStringLiteral("AND (s.BillID = 0 OR s.Tag > 0) AND (?7 = 0 OR ?7 = 1 AND ") + kIsIn
                          + QStringLiteral(" OR ?7 = 2 AND NOT ") + kIsIn + QStringLiteral(") ");
    SerialList list;
    list.select = QStringLiteral(
        "SELECT IFNULL(g.CodeName, '') AS CodeName, IFNULL(g.LongName, '') AS PLongName, s.SerialNo, IFNULL(p.LongName, '') AS BLongName, "
        "IFNULL(k.LongName, '') AS KLongName, IFNULL(e.LongName, '') AS ELongName, "
        "IFNULL((SELECT t.LongName FROM AAAAABQ t WHERE t.BillType = s.BillType AND s.BillType <> 0 LIMIT 1), '') AS BillTypeName, "
        "CASE WHEN ") + kIsIn + QStringLiteral(" THEN 2 ELSE 3 END AS Tag, CASE WHEN ") + kIsIn + QStringLiteral(" THEN '入库' ELSE '出库' END AS InOut, ")
        + kRowDay + QStringLiteral(" AS BillDate, IFNULL(b.Number, '') AS BillNumber, "
        "IFNULL(s.Memo, '') AS Memo, s.ID, s.BillType, s.BillID, s.WareID ") + kMoveJoins + where;
    list.order = QStringLiteral("ORDER BY ") + kRowDay + QStringLiteral(", s.ID");
    list.count = QStringLiteral("SELECT COUNT(*) ") + kMoveCountFrom + where;
    list.binds = {companyPattern(c.text(1)), orAll(c.text(3)), orAll(c.text(4)), orAll(c.text(5)), orAll(c.text(6)),
                  serialPattern(c.text(7)), direction};
    prepareList(c, list, "goods serials");
}

// The supervision code rows of own-stock movements; one bill's rows stay together. Each comes
// checked, with its upload state and the name of its bill kind as the list shows them.
// Sent is "0" on every row read: it marks the rows of an upload the window has under way.
QString supervisionColumns()
{
    return QStringLiteral(
        "SELECT s.ID, s.BillID, IFNULL(b.Number, '') AS BillNumber, ") + kRowDay + QStringLiteral(" AS BillDate, "
        "CASE WHEN b.BillType IN (117, 118) THEN 1 ELSE 0 END AS IsRetailBill, b.BillType, IFNULL(e.LongName, '') AS PersonName, "
        "IFNULL(k.LongName, '') AS StockName, IFNULL(p.LongName, '') AS ClientName, IFNULL(p.FromCorpID, '') AS FromCorpID, "
        "IFNULL(g.CodeName, '') AS CodeName, IFNULL(g.LongName, '') AS WareName, "
        "COALESCE(NULLIF(g.UnitName, ''), (SELECT n.LongName FROM AAAAAFN n WHERE n.SelfID = g.UnitID AND g.UnitID <> ''), g.UnitName0, '') AS UnitName, "
        "s.SerialNo, CASE WHEN s.Tag % 10 = 1 THEN '入库' ELSE '出库' END AS Status, IFNULL(s.ExportCount, 0) AS ExportCount, "
        "IFNULL(s.IsUpload, 0) AS IsUpload, s.WareID, '1' AS Checked, '0' AS Sent, "
        "CASE WHEN IFNULL(s.IsUpload, 0) = 1 THEN '已上传' ELSE '未上传' END AS UploadState, "
        "CASE WHEN b.BillType = 117 THEN '零售(POS)单' WHEN b.BillType = 118 THEN '零售退货单' "
        "ELSE IFNULL((SELECT t.LongName FROM AAAAABQ t WHERE t.BillType = b.BillType LIMIT 1), '') END AS BillTypeName ") + kMoveJoins;
}

const QString kSupervisionWhere = kMoveWhere + QStringLiteral("AND s.BillID <> 0 AND s.Tag IN (1, 2) ");

// Mode 5: the codes of the period, in (flag 14) and out (15) as ticked, by upload state (0 not
// yet, 1 uploaded, 2 all).
void supervisionCodes(Call& c)
{
    const bool in = c.integer(13) != 0, out = c.integer(14) != 0;
    const qint64 upload = c.integer(15);
    const QString where = kSupervisionWhere + QStringLiteral("AND ") + kRowDay + QStringLiteral(" BETWEEN ?7 AND ?8 AND (s.Tag = 1 AND ?9 OR s.Tag = 2 AND ?10) "
        "AND (?11 = 2 OR ?11 = 1 AND IFNULL(s.IsUpload, 0) = 1 OR ?11 = 0 AND IFNULL(s.IsUpload, 0) <> 1) ");
    SerialList list;
    list.select = supervisionColumns() + where;
    list.order = QStringLiteral("ORDER BY ") + kRowDay + QStringLiteral(", s.BillID, s.ID");
    list.count = QStringLiteral("SELECT COUNT(*) ") + kMoveCountFrom + where;
    list.binds = {companyPattern(c.text(1)), orAll(c.text(3)), orAll(c.text(4)), orAll(c.text(5)), orAll(c.text(6)),
                  serialPattern(c.text(7)), c.text(8).trimmed().left(10), c.text(9).trimmed().left(10), in, out, upload};
    prepareList(c, list, "supervision codes");
}

// Mode 6: the codes of one bill (type in position 11, ID in 12).
void billSupervisionCodes(Call& c)
{
    const QString sql = supervisionColumns() + kSupervisionWhere + QStringLiteral("AND s.BillType = ?7 AND s.BillID = ?8 ORDER BY s.ID");
    const int n = prepare(c, sql,
                          {companyPattern(c.text(1)), QString(), QString(), QString(), QString(), QString(), c.integer(10),
                           c.integer(11)},
                          "bill supervision codes");
    c.setResult(n < 0 ? -1 : n);
}

} // namespace

// (1262) user, company, mode, warehouse, goods, partner, employee, serial text, start date, end
// date, bill type, opening, red, in, out flags, upload state, var result. The row count. Modes
// 1, 2, 3 and 5 also take the first rows wanted and var the rows of the whole list before the
// result (prepareList).
void serialNoQuery(Call& c)
{
    md::requireArgs(c, 17, "SrvSerialNoQuery");
    c.requireOwnUser(0);
    // One bill's codes go with the bill, for the journal's upload: the right to see that bill.
    if (c.integer(2) == 6)
        md::requireBillRight(c, int(c.integer(10)), 1);
    else
        md::requireClientRight(c, kSerialRight, 1);
    switch (c.integer(2)) {
    case 1: return stockSerials(c);
    case 2: return serialTracking(c);
    case 3: return goodsSerials(c);
    case 5: return supervisionCodes(c);
    case 6: return billSupervisionCodes(c);
    default: throw MethodError("malformed arguments: serial query mode 1, 2, 3, 5 or 6 expected");
    }
}

// user, company, row ID, var result: a tracking row of a year before this one goes. 0; -1 no such
// row of the company; -3 the row is of this year or later; -4 another company's row (but for
// the administrator).
void deleteSerialTrack(Call& c)
{
    md::requireExactArgs(c, 4, "SrvDeleteSerialTrack");
    c.requireOwnUser(0);
    md::requireClientRight(c, kSerialRight, 1);
    sqlite3* h = md::requireDb(c).handle();
    const QString own = operatorCompany(c);
    if (!own.isEmpty() && c.text(1).trimmed() != own)
        return c.refuse(-4, QStringLiteral("不可以操作其他公司资料，请选择本公司再试！"));
    store::Stmt q(h, QStringLiteral("SELECT IFNULL(substr(COALESCE(b.Date, s.BillDate), 1, 4), ''), s.CompanyID FROM AAAAABP s "
                                    "LEFT JOIN AAAAABG b ON b.BillID = s.BillID AND s.BillID <> 0 WHERE s.ID = ? AND s.CompanyID LIKE ?"));
    q.bindAll({c.integer(2), companyPattern(c.text(1))});
    if (!q.step())
        return c.setResult(-1);
    if (!own.isEmpty() && q.text(1).trimmed() != own)
        return c.refuse(-4, QStringLiteral("不可以操作其他公司资料，请选择本公司再试！"));
    if (q.text(0) >= QString::number(QDate::currentDate().year()))
        return c.refuse(-3, QStringLiteral("只能删除本年度以前的跟踪记录！"));
    c.setResult(md::runQuiet(h, QStringLiteral("DELETE FROM AAAAABP WHERE ID = ?"), {c.integer(2)}) ? 0 : -1);
}

// user, company, mode (1 new, 2 edit), row ID, goods, partner, warehouse, serial, note, in stock
// (0/1), var result: a serial entered by hand before the books are opened (bill type 0). The
// new row's ID or 0; -1 the record is not one of the company's hand-entered serials; -2 the goods,
// -3 the warehouse, -5 the partner is no record to hold it; -4 the serial is blank or too long,
// -6 the note too long; -7 the serial is already recorded for the goods; -100 the books are opened.
void saveManualSerial(Call& c)
{
    md::requireExactArgs(c, 11, "SrvSaveManualSerial");
    const QString user = c.requireOwnUser(0);
    md::requireClientRight(c, kSerialRight, 1);
    sqlite3* h = md::requireDb(c).handle();
    if (bills::booksOpen(h))
        return c.setResult(-100);
    const QString own = operatorCompany(c);
    const QString company = c.text(1).trimmed();
    if (!own.isEmpty() && company != own)
        return c.refuse(-4, QStringLiteral("不可以操作其他公司资料，请选择本公司再试！"));
    const qint64 mode = c.integer(2), id = c.integer(3);
    if (mode != 1 && mode != 2)
        throw MethodError("malformed arguments: mode 1 or 2 expected");
    const QString goods = c.text(4).trimmed(), partner = c.text(5).trimmed(), stock = c.text(6).trimmed();
    const QString serial = c.text(7).trimmed(), memo = c.text(8).trimmed();
    const auto leaf = [h](const char* table, const QString& selfId) {
        return !selfId.isEmpty()
               && store::scalar(h, QStringLiteral("SELECT 1 FROM %1 WHERE SelfID = ? AND IFNULL(NodeSum, 0) = 0 AND IFNULL(deleted, 0) = 0")
                                       .arg(QLatin1String(table)),
                                {selfId})
                      .isValid();
    };
    if (!leaf("AAAAAFT", goods))
        return c.setResult(-2);
    if (!leaf("AAAAAEO", stock))
        return c.setResult(-3);
    if (!partner.isEmpty() && !leaf("AAAAABY", partner))
        return c.setResult(-5);
    if (serial.isEmpty() || serial.size() > kMaxSerialLength)
        return c.setResult(-4);
    if (memo.size() > kMaxMemoLength)
        return c.setResult(-6);
    if (mode == 2
        && !store::scalar(h, QStringLiteral("SELECT 1 FROM AAAAABP WHERE ID = ? AND BillID = 0 AND BillType = 0 AND CompanyID = ?"),
                          {id, company})
                .isValid())
        return c.setResult(-1);
    if (store::scalar(h, QStringLiteral("SELECT 1 FROM AAAAABP WHERE BillID = 0 AND BillType = 0 AND WareID = ? AND SerialNo = ? "
                                        "AND CompanyID = ? AND ID <> ?"),
                      {goods, serial, company, mode == 2 ? id : 0})
            .isValid())
        return c.setResult(-7);
    const int tag = c.integer(9) != 0 ? 2 : 3;
    if (mode == 1) {
        if (!md::runQuiet(h, QStringLiteral("INSERT INTO AAAAABP(SerialNo, BillType, BillID, WareID, ClientID, StockID, PersonID, "
                                            "LineNumber, Tag, CompanyID, Memo) VALUES(?, 0, 0, ?, ?, ?, ?, 1, ?, ?, ?)"),
                          {serial, goods, partner, stock, user, tag, company, memo}))
            return c.setResult(-1);
        return c.setResult(sqlite3_last_insert_rowid(h));
    }
    c.setResult(md::runQuiet(h, QStringLiteral("UPDATE AAAAABP SET WareID = ?, SerialNo = ?, ClientID = ?, StockID = ?, PersonID = ?, "
                                               "Tag = ?, Memo = ? WHERE ID = ?"),
                             {goods, serial, partner, stock, user, tag, memo, id})
                    ? 0
                    : -1);
}

// user, company, row ID, var result: one hand-entered serial of the company goes. 0; -1 none such;
// -100 the books are opened.
void deleteManualSerial(Call& c)
{
    md::requireExactArgs(c, 4, "SrvDeleteManualSerial");
    c.requireOwnUser(0);
    md::requireClientRight(c, kSerialRight, 1);
    sqlite3* h = md::requireDb(c).handle();
    if (bills::booksOpen(h))
        return c.setResult(-100);
    const QString own = operatorCompany(c);
    if (!own.isEmpty() && c.text(1).trimmed() != own)
        return c.refuse(-4, QStringLiteral("不可以操作其他公司资料，请选择本公司再试！"));
    const QVariantList key{c.integer(2), c.text(1).trimmed()};
    const QString where = QStringLiteral(" WHERE ID = ? AND BillID = 0 AND BillType = 0 AND CompanyID = ?");
    if (!store::scalar(h, QStringLiteral("SELECT 1 FROM AAAAABP") + where, key).isValid())
        return c.setResult(-1);
    c.setResult(md::runQuiet(h, QStringLiteral("DELETE FROM AAAAABP") + where, key) ? 0 : -1);
}

// user, company, row ID, var result: one hand-entered serial with its names, on QueryProvider2.
// 0; -1 not one of the company's.
void loadManualSerial(Call& c)
{
    md::requireExactArgs(c, 4, "SrvLoadManualSerial");
    c.requireOwnUser(0);
    md::requireClientRight(c, kSerialRight, 1);
    const QString sql = QStringLiteral(
        "SELECT s.*, IFNULL(p.LongName, '') AS ClientName, IFNULL(g.LongName, '') AS WareName, IFNULL(k.LongName, '') AS StockName "
        "FROM AAAAABP s LEFT JOIN AAAAABY p ON p.SelfID = s.ClientID LEFT JOIN AAAAAFT g ON g.SelfID = s.WareID "
        "LEFT JOIN AAAAAEO k ON k.SelfID = s.StockID WHERE s.ID = ? AND s.CompanyID = ? AND s.BillID = 0 AND s.BillType = 0");
    const int n = md::prepareRows(c, md::kQueryProvider2, md::requireDb(c).handle(), sql, {c.integer(2), c.text(1).trimmed()},
                                  "hand-entered serial");
    c.setResult(n > 0 ? 0 : -1);
}

// user, company, mark (1 the export count of each row goes up by one, 2 each row is uploaded),
// row IDs (an array), var result: the number of rows marked. Only the supervision rows of posted
// bills of the company are marked.
void markSupervisionRows(Call& c)
{
    md::requireExactArgs(c, 5, "SrvMarkSupervisionRows");
    c.requireOwnUser(0);
    md::requireClientRight(c, kSerialRight, 1);
    sqlite3* h = md::requireDb(c).handle();
    const qint64 mark = c.integer(2);
    if (mark != 1 && mark != 2)
        throw MethodError("malformed arguments: mark 1 or 2 expected");
    const QString set = mark == 1 ? QStringLiteral("ExportCount = IFNULL(ExportCount, 0) + 1") : QStringLiteral("IsUpload = 1");
    int n = 0;
    for (const QVariant& v : c.list(3)) {
        bool ok = false;
        const qint64 id = v.toLongLong(&ok);
        if (!ok)
            throw MethodError("malformed arguments: row IDs expected");
        if (!md::runQuiet(h, QStringLiteral("UPDATE AAAAABP SET %1 WHERE ID = ? AND BillID <> 0 AND CompanyID LIKE ?").arg(set),
                          {id, companyPattern(c.text(1))}))
            return c.setResult(-1);
        n += sqlite3_changes(h);
    }
    c.setResult(n);
}

// user, company, bill type, bill ID, var result: the bill and all its supervision codes are
// uploaded. 0; -1 the bill has no codes of the company.
void markBillSupervisionUploaded(Call& c)
{
    md::requireExactArgs(c, 5, "SrvMarkBillSupervisionUploaded");
    c.requireOwnUser(0);
    md::requireClientRight(c, kSerialRight, 1);
    sqlite3* h = md::requireDb(c).handle();
    const QVariantList key{c.integer(2), c.integer(3), companyPattern(c.text(1))};
    if (!store::scalar(h, QStringLiteral("SELECT 1 FROM AAAAABP WHERE BillType = ? AND BillID = ? AND CompanyID LIKE ? AND BillID <> 0"), key)
             .isValid())
        return c.setResult(-1);
    const bool ok = md::runQuiet(h, QStringLiteral("UPDATE AAAAABP SET IsUpload = 1 WHERE BillType = ? AND BillID = ? AND CompanyID LIKE ?"), key)
                    && md::runQuiet(h, QStringLiteral("UPDATE AAAAABG SET IsUpload = 1 WHERE BillType = ? AND BillID = ? AND CompanyID LIKE ?"), key);
    c.setResult(ok ? 0 : -1);
}

// (1165) user, company, goods, "", batch number, second code, third code, first date, last date,
// var result: the posted purchase and sales lines of the goods in the period whose batch codes
// match (an empty code matches any), in date order. The row count.
void batchTrack(Call& c)
{
    md::requireArgs(c, 10, "SrvBatchTrack");
    c.requireOwnUser(0);
    md::requireClientRight(c, kBatchRight, 1);
    const bool costs = md::rightsTextGrants(c.userId(), c.rights(), kCostRight, 1);
    const auto lines = [](const char* table, const char* types) {
        return QStringLiteral(
                   "SELECT l.BillID, l.BillType, l.BillDetailID, l.WareID, l.StockID, l.Quantity, l.SumTo, l.UnitRate, l.UnitID, "
                   "IFNULL(l.BlockNumber, '') AS BlockNumber, IFNULL(substr(l.ProduceDate, 1, 10), '') AS ProduceDate, "
                   "IFNULL(substr(l.OverdueDate, 1, 10), '') AS OverdueDate, IFNULL(l.GermNumber, '') AS GermNumber, "
                   "IFNULL(l.InspectNO, '') AS InspectNO, l.FigureLength, l.FigureWidth, l.FigureHeight, IFNULL(l.FigureColor, '') AS FigureColor "
                   "FROM %1 l WHERE l.BillType IN (%2) AND l.WareID = ?1 AND l.CompanyID LIKE ?2 "
                   "AND (?3 = '' OR IFNULL(l.BlockNumber, '') = ?3) AND (?4 = '' OR IFNULL(l.GermNumber, '') = ?4) "
                   "AND (?5 = '' OR IFNULL(l.InspectNO, '') = ?5)")
            .arg(QLatin1String(table), QLatin1String(types));
    };
    const QString sql = QStringLiteral("WITH l AS (") + lines("AAAAAAP", "112, 113, 122, 224, 225") + QStringLiteral(" UNION ALL ")
                        + lines("AAAAABB", "115, 116, 121, 226, 227") + QStringLiteral(
        ") SELECT substr(b.Date, 1, 10) AS Date, IFNULL(b.Number, '') AS Number, "
        "IFNULL((SELECT t.LongName FROM AAAAABQ t WHERE t.BillType = l.BillType LIMIT 1), '') AS DetailSummary, "
        "COALESCE(NULLIF(g.UnitName, ''), (SELECT n.LongName FROM AAAAAFN n WHERE n.SelfID = g.UnitID AND g.UnitID <> ''), g.UnitName0, '') AS Unit1, "
        "IFNULL(e.LongName, '') AS eLongName, IFNULL(p.LongName, '') AS bLongName, l.Quantity * CASE WHEN IFNULL(l.UnitRate, 0) = 0 THEN 1 "
        "ELSE l.UnitRate END AS Quantity, CASE WHEN ?8 THEN l.SumTo ELSE 0 END AS SumTo, IFNULL(g.Manufacture, '') AS Manufacture, "
        "l.ProduceDate, l.BlockNumber, l.OverdueDate, l.GermNumber, l.InspectNO, IFNULL(l.FigureLength, 0) AS FigureLength, "
        "IFNULL(l.FigureWidth, 0) AS FigureWidth, IFNULL(l.FigureHeight, 0) AS FigureHeight, l.FigureColor, IFNULL(k.LongName, '') AS kLongName, "
        "IFNULL(g.Standard, '') AS Standard, IFNULL(g.WareType, '') AS WareType, "
        "COALESCE(NULLIF(g.UnitName, ''), (SELECT n.LongName FROM AAAAAFN n WHERE n.SelfID = g.UnitID AND g.UnitID <> ''), g.UnitName0, '') AS UnitName, "
        "IFNULL(p.Linkman, '') AS Linkman, l.BillID, l.BillType, l.StockID, l.WareID "
        "FROM l JOIN AAAAABG b ON b.BillID = l.BillID AND b.StageID IS NULL JOIN AAAAAFT g ON g.SelfID = l.WareID "
        "LEFT JOIN AAAAABY p ON p.SelfID = b.ClientID LEFT JOIN AAAAADG e ON e.SelfID = b.PersonID "
        "LEFT JOIN AAAAAEO k ON k.SelfID = l.StockID WHERE substr(b.Date, 1, 10) BETWEEN ?6 AND ?7 "
        "ORDER BY substr(b.Date, 1, 10), l.BillID, l.BillDetailID");
    const int n = prepare(c, sql,
                          {c.text(2).trimmed(), companyPattern(c.text(1)), c.text(4).trimmed(), c.text(5).trimmed(), c.text(6).trimmed(),
                           c.text(7).trimmed().left(10), c.text(8).trimmed().left(10), costs},
                          "batch tracking");
    c.setResult(n < 0 ? -1 : n);
}

// (1175) user, company, grid mode, goods, var result: the goods' stock in each own warehouse
// (StockID, Quantity) from its lots. The row count.
void wareStockList(Call& c)
{
    md::requireArgs(c, 5, "SrvWareStockList");
    c.requireOwnUser(0);
    if (!md::rightsTextGrants(c.userId(), c.rights(), kBatchRight, 1))
        md::requireClientRight(c, kStockRight, 1);
    const QString sql = QStringLiteral(
        "SELECT StockID, ROUND(SUM(Quantity), 6) AS Quantity FROM AAAAAEY WHERE WareID = ?1 AND CompanyID LIKE ?2 "
        "GROUP BY StockID ORDER BY StockID");
    const int n = prepare(c, sql, {c.text(3).trimmed(), companyPattern(c.text(1))}, "goods stock per warehouse");
    c.setResult(n < 0 ? -1 : n);
}

} // namespace server::stockserials

namespace server {

void registerStockSerialMethods()
{
    Registry& r = Registry::instance();
    r.add({1262, QStringLiteral("SrvSerialNoQuery"), Access::Operator, Tx::None, stockserials::serialNoQuery});
    r.add({0, QStringLiteral("SrvDeleteSerialTrack"), Access::Operator, Tx::Write, stockserials::deleteSerialTrack});
    r.add({0, QStringLiteral("SrvSaveManualSerial"), Access::Operator, Tx::Write, stockserials::saveManualSerial});
    r.add({0, QStringLiteral("SrvDeleteManualSerial"), Access::Operator, Tx::Write, stockserials::deleteManualSerial});
    r.add({0, QStringLiteral("SrvLoadManualSerial"), Access::Operator, Tx::None, stockserials::loadManualSerial});
    r.add({0, QStringLiteral("SrvMarkSupervisionRows"), Access::Operator, Tx::Write, stockserials::markSupervisionRows});
    r.add({0, QStringLiteral("SrvMarkBillSupervisionUploaded"), Access::Operator, Tx::Write,
           stockserials::markBillSupervisionUploaded});
    r.add({1165, QStringLiteral("SrvBatchTrack"), Access::Operator, Tx::None, stockserials::batchTrack});
    r.add({1175, QStringLiteral("SrvWareStockList"), Access::Operator, Tx::None, stockserials::wareStockList});
}

} // namespace server
