// Methods of the money bills: the header values only money bills send with their master (1006),
// a partner's balances (1066), the month's salary total (1243), the partner's open bills and
// goods lines and a bill's stored settlement (1159, 1069, 30019), and saving the settlement
// links by bill and by goods line (1019, 30018), which never settle more than a bill or a line
// still has open.
#include "server/posting/Posting.h"

#include "server/core/Method.h"
#include "server/methods/MasterDataCommon.h"
#include "server/store/Db.h"

#include <cmath>
#include <sqlite3.h>

namespace server::moneybills {

namespace {

using md::requireArgs;

bool isMoneyType(int t) { return bills::isMoneyPostType(t); }

// 2 for the paying types, whose settled amounts travel negated; 1 for the receiving ones; 0 for
// the types that settle nothing.
int settleDirection(int t)
{
    if (t == 171 || t == 180 || t == 197 || t == 229)
        return 1;
    if (t == 172 || t == 196 || t == 228)
        return 2;
    return 0;
}

bool runBound(sqlite3* h, const QString& sql, const QVariantList& binds)
{
    store::Stmt s(h, sql);
    s.bindAll(binds);
    s.step();
    return s.error().isEmpty();
}

bills::Decimals decimalsOf(sqlite3* h) { return bills::Decimals::read(h); }
double roundTo(double v, int d) { return bills::roundTo(v, d); }

// ---- 1006: positions 6, 25, 30 and 46 of a money bill's master

void storeMoneyMaster(Call& c, const Handler& previous)
{
    previous(c);
    if (c.count() < 60 || !isMoneyType(int(c.integer(6))))
        return;
    const qint64 billId = c.result();
    if (billId <= 0)
        return;
    sqlite3* h = c.handle();
    if (!runBound(h,
                  QStringLiteral("UPDATE AAAAABG SET BackBillID = ?, BalanceGridMode = ?, VIPDisCount = ?, IsPrepareBill = ? "
                                 "WHERE BillID = ?"),
                  {c.integer(5), c.integer(24), c.integer(29), c.integer(45) == 1 ? 1 : 0, billId}))
        throw MethodError("the money bill's header cannot be stored");
}

// ---- 1066: a partner's balances

// (user, company, "Client", account class, "", partner, 4 empty texts, var a1, var a2, var a3)
// for the money bills: a1 the partner's balance on the class, a2 its advance (received on the
// payable side, paid and negated on the receivable side), a3 what the partner owes net
// (receivable less payable).
void accountBalance(Call& c)
{
    requireArgs(c, 13);
    c.requireOwnUser(0);
    const QString company = c.text(1);
    const QString kind = c.text(2);
    const QString account = c.text(3);
    const QString partner = c.text(5);
    double a1 = 0, a2 = 0, a3 = 0;
    if (kind.compare(QLatin1String("Client"), Qt::CaseInsensitive) == 0 && !partner.isEmpty()) {
        sqlite3* h = c.handle();
        store::Stmt q(h, QStringLiteral("SELECT IFNULL(SUM(ReceiveSumTo), 0), IFNULL(SUM(PayableSumTo), 0), IFNULL(SUM(PreReceiveSumTo), 0), "
                                        "IFNULL(SUM(PrePayableSumTo), 0) FROM AAAAABW WHERE ClientID = ? AND (? = '' OR CompanyID = ?)"));
        q.bindAll({partner, company, company});
        if (q.step()) {
            const double receive = q.real(0), payable = q.real(1), preReceive = q.real(2), prePayable = q.real(3);
            const bool payableSide = account == bills::systemAccount(h, QStringLiteral("ACCOUNT_PAYOUT_ARREAR_ID"));
            a1 = payableSide ? payable : receive;
            a2 = payableSide ? preReceive : -prePayable;
            a3 = receive - payable;
        }
    }
    c.set(10, a1);
    c.set(11, a2);
    c.set(12, a3);
}

// ---- 1243: the salary total of a month

// (user, company, year, month, var total): the net pay of the month's salary rows summed; 0 when
// the month has none.
void monthSalaryTotal(Call& c)
{
    requireArgs(c, 5);
    c.requireOwnUser(0);
    md::requireSalaryReader(c);
    sqlite3* h = c.handle();
    const double total = store::scalar(h, QStringLiteral("SELECT IFNULL(SUM(ActualSalary), 0) FROM AAAAADQ WHERE SalaryYear = ? AND SalaryMonth = ?"),
                                       {c.integer(2), c.integer(3)})
                             .toDouble();
    c.set(4, roundTo(total, decimalsOf(h).sum));
}

// ---- open amounts

QString partnerAccount(sqlite3* h, int direction)
{
    return bills::systemAccount(h, direction == 2 ? QStringLiteral("ACCOUNT_PAYOUT_ARREAR_ID") : QStringLiteral("ACCOUNT_SHOULD_RECEIVE_ID"));
}

// What posted bills raised on the partner's account, less what posted money bills settled of
// them: per open bill, in the sign the window shows (a sale or a purchase positive).
const char* const kOpenFrom =
    "FROM (SELECT BillID, SUM(SumTo) AS Amount FROM AAAAAAN WHERE AccountID = ?1 AND ClientID = ?2 "
    "      AND IFNULL(OldAbolish, 'F') NOT IN ('T', '1') GROUP BY BillID) j "
    "JOIN AAAAABG b ON b.BillID = j.BillID "
    "LEFT JOIN (SELECT d.BillID, SUM(d.SumTo) AS Settled FROM (SELECT BillID, GatheringBillID, InvMode, SumTo FROM AAAAADD "
    "      UNION ALL SELECT BillID, GatheringBillID, InvMode, SumTo FROM AAAACDH) d JOIN AAAAABG g ON g.BillID = d.GatheringBillID "
    "      WHERE g.Draft = 2 AND IFNULL(g.OldAbolish, 'F') NOT IN ('T', '1') AND d.InvMode = ?3 AND d.GatheringBillID <> ?4 "
    "      GROUP BY d.BillID) l ON l.BillID = b.BillID "
    "WHERE b.Draft = 2 AND IFNULL(b.OldAbolish, 'F') NOT IN ('T', '1') AND IFNULL(b.Abolish, 'F') NOT IN ('T', '1') "
    "  AND b.BillType NOT BETWEEN 171 AND 197 AND b.BillType NOT IN (228, 229) ";

// The open amount of one bill for the partner; false when the bill is none of the partner's.
bool openAmountOf(sqlite3* h, int direction, const QString& partner, const QString& letter, qint64 exceptBill, qint64 openBill,
                  double* open)
{
    store::Stmt q(h, QStringLiteral("SELECT j.Amount - IFNULL(l.Settled, 0) %1 AND b.BillID = ?5").arg(QLatin1String(kOpenFrom)));
    q.bindAll({partnerAccount(h, direction), partner, letter, exceptBill, openBill});
    if (!q.step())
        return false;
    *open = roundTo(q.real(0), decimalsOf(h).sum);
    return true;
}

// Whether one more link of `settled` keeps what money bill `billId` writes off (by bill and by
// goods line together) within its own amount: its detail rows and its discount, as posted, or
// as the draft holds them. Invoicing links ('I') move no money and have no such bound.
bool withinBillAmount(sqlite3* h, qint64 billId, const QString& letter, double settled, int dec)
{
    if (letter != QLatin1String("M"))
        return true;
    const char* const amountSql =
        "SELECT ABS(IFNULL(SUM(CASE WHEN Orientation = 1001 THEN SumTo END), 0)) + ABS(IFNULL(SUM(CASE WHEN Orientation = 1011 "
        "THEN SumTo END), 0)) FROM %1 WHERE BillID = ?";
    const bool posted = store::scalar(h, QStringLiteral("SELECT Draft = 2 FROM AAAAABG WHERE BillID = ?"), {billId}).toInt() == 1;
    const double amount =
        store::scalar(h, QString::fromLatin1(amountSql).arg(posted ? QStringLiteral("AAAAAAN") : QStringLiteral("AAAAAAR")), {billId}).toDouble();
    const double already = store::scalar(h, QStringLiteral("SELECT IFNULL(SUM(SumTo), 0) FROM (SELECT SumTo, GatheringBillID, InvMode FROM AAAAADD "
                                                           "UNION ALL SELECT SumTo, GatheringBillID, InvMode FROM AAAACDH) "
                                                           "WHERE GatheringBillID = ? AND InvMode = ?"),
                                           {billId, letter})
                               .toDouble();
    return std::fabs(roundTo(already + settled, dec)) <= roundTo(amount, dec) + 0.5 * std::pow(10.0, -dec);
}

// ---- 1159: the partner's open bills

// (user, company, partner, "", date from, date to, bill type, prepayment flag, kind, letter,
// var result): one row per posted bill of the partner with an amount still open.
void loadOpenBills(Call& c)
{
    requireArgs(c, 11);
    c.requireOwnUser(0);
    c.clearPrepared(md::kQueryProvider);
    const QString company = c.text(1);
    const QString partner = c.text(2);
    const QString from = c.text(4).left(10), to = c.text(5).left(10);
    const int direction = settleDirection(int(c.integer(6)));
    const QString letter = c.text(9).isEmpty() ? QStringLiteral("M") : c.text(9);
    if (partner.isEmpty() || direction == 0) {
        c.setResult(-1);
        return;
    }
    sqlite3* h = c.handle();
    const int dec = decimalsOf(h).sum;
    const QString sql = QStringLiteral(
        "SELECT SUBSTR(b.Date, 1, 10) AS \"Date\", b.BillType AS \"BillType\", b.Number AS \"Number\", "
        "IFNULL(e.LongName, '') AS \"PersonName\", IFNULL(f.LongName, '') AS \"fLongName\", b.summary AS \"Summary\", "
        "b.Memo AS \"Memo\", '' AS \"MoenyMemo\", b.SumTo AS \"VchSumTo\", 0.0 AS \"ConveySumTo\", "
        "ROUND(j.Amount - IFNULL(l.Settled, 0), %2) AS \"BalanceSumTo\", 0.0 AS \"JieSumTo\", 0.0 AS \"NoSumTo\", "
        "b.BillID AS \"BillID\" %1"
        "  AND ABS(j.Amount - IFNULL(l.Settled, 0)) > 0.00001 AND (?5 = '' OR b.CompanyID = ?5) "
        "  AND (?6 = '' OR SUBSTR(b.Date, 1, 10) >= ?6) AND (?7 = '' OR SUBSTR(b.Date, 1, 10) <= ?7) "
        "ORDER BY b.Date, b.BillID")
                            .arg(QLatin1String(kOpenFrom))
                            .arg(dec)
                            .replace(QLatin1String("JOIN AAAAABG b ON b.BillID = j.BillID "),
                                     QLatin1String("JOIN AAAAABG b ON b.BillID = j.BillID LEFT JOIN AAAAADG e ON e.SelfID = b.PersonID "
                                                   "LEFT JOIN AAAAACL f ON f.SelfID = b.FreightID "));
    wire::Packet p;
    QString err;
    if (!store::queryPacket(h, sql, {partnerAccount(h, direction), partner, letter, qint64(-1), company, from, to}, &p, &err))
        throw MethodError(("the open bills cannot be read: " + err).toStdString());
    c.prepare(md::kQueryProvider, std::move(p));
    c.setResult(0);
}

// ---- 1069: a bill's stored settlement

// (user, company, bill id, kind, letter, var result): the links of the bill, amounts turned so
// that the window's factor (-1 on the receiving side) shows them as they were typed.
void loadBillSettlement(Call& c)
{
    requireArgs(c, 6);
    c.requireOwnUser(0);
    c.clearPrepared(md::kQueryProvider);
    sqlite3* h = c.handle();
    const qint64 billId = c.integer(2);
    const QString letter = c.text(4).isEmpty() ? QStringLiteral("M") : c.text(4);
    const QVariant type = store::scalar(h, QStringLiteral("SELECT BillType FROM AAAAABG WHERE BillID = ?"), {billId});
    if (!type.isValid()) {
        c.setResult(-1);
        return;
    }
    const int factor = settleDirection(type.toInt()) == 2 ? 1 : -1;
    const QString sql = QStringLiteral(
        "SELECT SUBSTR(b.Date, 1, 10) AS \"Date\", b.BillType AS \"BillType\", b.Number AS \"Number\", "
        "IFNULL(e.LongName, '') AS \"PersonName\", IFNULL(f.LongName, '') AS \"fLongName\", b.summary AS \"Summary\", "
        "b.Memo AS \"Memo\", d.Memo AS \"MoenyMemo\", b.SumTo AS \"VchSumTo\", 0.0 AS \"ConveySumTo\", "
        "d.SumTo * ?2 AS \"JieSumTo\", d.NoSumTo * ?2 AS \"NoSumTo\", b.BillID AS \"BillID\" "
        "FROM AAAAADD d JOIN AAAAABG b ON b.BillID = d.BillID LEFT JOIN AAAAADG e ON e.SelfID = b.PersonID "
        "LEFT JOIN AAAAACL f ON f.SelfID = b.FreightID WHERE d.GatheringBillID = ?1 AND d.InvMode = ?3 ORDER BY d.IndexID");
    wire::Packet p;
    QString err;
    if (!store::queryPacket(h, sql, {billId, factor, letter}, &p, &err))
        throw MethodError(("the settlement cannot be read: " + err).toStdString());
    c.prepare(md::kQueryProvider, std::move(p));
    c.setResult(0);
}

// ---- 1019: saving the settlement links

// (user, company, letter, kind, partner, open-bill reference, bill id, settled, balance,
// direction, memo, var result). A reference of 0 clears the bill's links. A row links the money
// bill to one of the partner's open bills; more than the bill has open, or the other way
// round, or more than the money bill itself amounts to, is refused with -1 and nothing of the
// call is kept.
void saveSettlement(Call& c)
{
    requireArgs(c, 12);
    c.requireOwnUser(0);
    sqlite3* h = c.handle();
    const QString letter = c.text(2).isEmpty() ? QStringLiteral("M") : c.text(2);
    const int kind = int(c.integer(3));
    const QString partner = c.text(4);
    const qint64 reference = c.integer(5);
    const qint64 billId = c.integer(6);
    const int direction = int(c.integer(9));
    store::Stmt head(h, QStringLiteral("SELECT BillType, ClientID, Draft, StageID IS NOT NULL FROM AAAAABG WHERE BillID = ?"));
    head.bind(1, billId);
    if (!head.step()) {
        c.setResult(-1);
        return;
    }
    const int billType = int(head.integer(0));
    const QString billPartner = head.text(1);
    const bool staged = head.integer(3) != 0;
    head.reset();
    if (settleDirection(billType) == 0 || staged) {
        c.setResult(-1);
        return;
    }
    md::requireBillRight(c, billType, kind == 2 ? 3 : 4);
    if (reference == 0) {
        c.setResult(runBound(h, QStringLiteral("DELETE FROM AAAAADD WHERE GatheringBillID = ? AND InvMode = ?"), {billId, letter}) ? 0 : -2);
        return;
    }
    if (reference < 0 || direction != settleDirection(billType) || (!partner.isEmpty() && partner != billPartner)) {
        c.setResult(-1);
        return;
    }
    // The window sends the paying side's amounts negated; the links keep them as typed.
    const double turn = direction == 2 ? -1.0 : 1.0;
    const int dec = decimalsOf(h).sum;
    const double settled = roundTo(c.real(7) * turn, dec);
    const double balance = roundTo(c.real(8) * turn, dec);
    double open = 0;
    if (!openAmountOf(h, direction, billPartner, letter, billId, reference, &open)) {
        c.setResult(-1);
        return;
    }
    const double tolerance = 0.5 * std::pow(10.0, -dec);
    const bool overOpen = open >= 0 ? (settled > open + tolerance || settled < -tolerance)
                                    : (settled < open - tolerance || settled > tolerance);
    if (overOpen) {
        c.setResult(-1);
        return;
    }
    // Rows of one save may name the same bill twice: together they stay within its open amount.
    const double already = store::scalar(h, QStringLiteral("SELECT IFNULL(SUM(SumTo), 0) FROM AAAAADD WHERE GatheringBillID = ? AND BillID = ? "
                                                          "AND InvMode = ?"),
                                         {billId, reference, letter})
                               .toDouble();
    const double together = roundTo(already + settled, dec);
    if ((open >= 0 ? together > open + tolerance : together < open - tolerance) || !withinBillAmount(h, billId, letter, settled, dec)) {
        c.setResult(-1);
        return;
    }
    const QVariant openType = store::scalar(h, QStringLiteral("SELECT BillType FROM AAAAABG WHERE BillID = ?"), {reference});
    if (!runBound(h,
                  QStringLiteral("INSERT INTO AAAAADD(BillID, BillType, GatheringBillID, InvMode, SumTo, NoSumTo, Memo) "
                                 "VALUES(?, ?, ?, ?, ?, ?, ?)"),
                  {reference, openType.toInt(), billId, letter, settled, balance, c.text(10)})) {
        c.setResult(-2);
        return;
    }
    c.setResult(0);
}

// ---- by goods lines: 30019 and 30018

QString goodsLineTable(int direction) { return direction == 2 ? QStringLiteral("AAAAAAP") : QStringLiteral("AAAAABB"); }

// A posted goods line's amount with tax and its quantity, as positive numbers; the window turns
// those of the returns.
const char* const kLineAmount = "(CASE WHEN IFNULL(t.TaxSumTo, 0) <> 0 THEN ABS(t.TaxSumTo) ELSE ABS(t.SumTo) END)";

// What posted money bills settled of each goods line, and in how many units.
const char* const kLineSettled =
    "LEFT JOIN (SELECT h.BillDetailID, SUM(h.SumTo) AS Settled, SUM(h.Quantity) AS SettledQty FROM AAAACDH h "
    "  JOIN AAAAABG g ON g.BillID = h.GatheringBillID WHERE g.Draft = 2 AND IFNULL(g.OldAbolish, 'F') NOT IN ('T', '1') "
    "  AND h.InvMode = ?3 AND h.GatheringBillID <> ?4 GROUP BY h.BillDetailID) s ON s.BillDetailID = t.BillDetailID ";

QString goodsRowSelect(int direction, const QString& tail)
{
    return QStringLiteral(
               "SELECT SUBSTR(b.Date, 1, 10) AS \"Date\", b.BillType AS \"BillType\", b.Number AS \"Number\", b.summary AS \"Summary\", "
               "IFNULL(w.CodeName, '') AS \"WareCode\", IFNULL(w.LongName, '') AS \"WareName\", IFNULL(w.Standard, '') AS \"Standard\", "
               "IFNULL(w.WareType, '') AS \"WareType\", IFNULL(w.UnitName0, '') AS \"UnitName0\", t.Memo AS \"DetailMemo\", "
               "t.BlockNumber AS \"BlockNumber\", t.ProduceDate AS \"ProduceDate\", t.OverdueDate AS \"OverdueDate\", "
               "0.0 AS \"StockQuantity\", ABS(t.Quantity) AS \"VchQuantity\", "
               "CASE WHEN t.Quantity <> 0 THEN %1 / ABS(t.Quantity) ELSE 0 END AS \"VchPrice\", %1 AS \"VchSumTo\", "
               "%3 "
               "t.BillDetailID AS \"BillDetailID\", t.WareID AS \"WareID\", t.WareNumber AS \"WareNumber\", b.BillID AS \"BillID\", "
               "b.Memo AS \"Memo\", %4 AS \"MoenyMemo\" "
               "FROM %2 t JOIN AAAAABG b ON b.BillID = t.BillID LEFT JOIN AAAAAFT w ON w.SelfID = t.WareID %5 "
               "WHERE b.Draft = 2 AND IFNULL(b.OldAbolish, 'F') NOT IN ('T', '1') AND IFNULL(b.Abolish, 'F') NOT IN ('T', '1') "
               "AND t.Orientation = 1001 AND IFNULL(t.WareID, '') <> '' ")
        .arg(QLatin1String(kLineAmount), goodsLineTable(direction))
        + tail;
}

// (user, company, "%", bill type, partner, 0 or bill id, prepayment flag, date from, date to, 0,
// letter, var result): the partner's posted goods lines with what is still open of them, or the
// stored settlement by goods of a bill.
void loadGoodsSettlement(Call& c)
{
    requireArgs(c, 12);
    c.requireOwnUser(0);
    c.clearPrepared(md::kQueryProvider);
    const QString company = c.text(1);
    const int direction = settleDirection(int(c.integer(3)));
    const QString partner = c.text(4);
    const qint64 billId = c.integer(5);
    const QString from = c.text(7).left(10), to = c.text(8).left(10);
    const QString letter = c.text(10).isEmpty() ? QStringLiteral("M") : c.text(10);
    if (direction == 0 || (partner.isEmpty() && billId <= 0)) {
        c.setResult(-1);
        return;
    }
    sqlite3* h = c.handle();
    QString sql;
    QVariantList binds;
    if (billId <= 0) {
        sql = goodsRowSelect(direction,
                             QStringLiteral("AND b.ClientID = ?1 AND (?2 = '' OR b.CompanyID = ?2) AND (?5 = '' OR SUBSTR(b.Date, 1, 10) >= ?5) "
                                            "AND (?6 = '' OR SUBSTR(b.Date, 1, 10) <= ?6) "
                                            "AND ABS(%1 - IFNULL(s.Settled, 0)) > 0.00001 ORDER BY b.Date, b.BillID, t.BillDetailID")
                                 .arg(QLatin1String(kLineAmount)))
                  .arg(QStringLiteral("0.0 AS \"JieQuantity\", 0.0 AS \"JieSumTo\", ABS(t.Quantity) - IFNULL(s.SettledQty, 0) AS \"NoQuantity\", "
                                      "%1 - IFNULL(s.Settled, 0) AS \"NoSumTo\",")
                           .arg(QLatin1String(kLineAmount)),
                       QStringLiteral("''"), QLatin1String(kLineSettled));
        binds = {partner, company, letter, qint64(-1), from, to};
    } else {
        sql = goodsRowSelect(direction, QStringLiteral("AND k.GatheringBillID = ?1 AND k.InvMode = ?3 ORDER BY k.IndexID"))
                  .arg(QStringLiteral("k.Quantity AS \"JieQuantity\", k.SumTo AS \"JieSumTo\", "
                                      "ABS(t.Quantity) - IFNULL(s.SettledQty, 0) AS \"NoQuantity\", k.NoSumTo AS \"NoSumTo\","),
                       QStringLiteral("k.Memo"), QStringLiteral("JOIN AAAACDH k ON k.BillDetailID = t.BillDetailID ") + QLatin1String(kLineSettled));
        binds = {billId, company, letter, billId};
    }
    wire::Packet p;
    QString err;
    if (!store::queryPacket(h, sql, binds, &p, &err))
        throw MethodError(("the goods lines cannot be read: " + err).toStdString());
    c.prepare(md::kQueryProvider, std::move(p));
    c.setResult(0);
}

// (user, company, letter, kind, partner, open bill, open line, open bill type, goods, bill id,
// settled quantity, settled amount, open quantity, open amount, direction, memo, var result).
// An open bill of 0 clears the bill's links by goods. A row links the money bill to one goods
// line of the partner's; beyond what the line or its bill has open it is refused with -1.
void saveGoodsSettlement(Call& c)
{
    requireArgs(c, 17);
    c.requireOwnUser(0);
    sqlite3* h = c.handle();
    const QString letter = c.text(2).isEmpty() ? QStringLiteral("M") : c.text(2);
    const int kind = int(c.integer(3));
    const QString partner = c.text(4);
    const qint64 openBill = c.integer(5), openLine = c.integer(6), billId = c.integer(9);
    const int direction = int(c.integer(14));
    store::Stmt head(h, QStringLiteral("SELECT BillType, ClientID, StageID IS NOT NULL FROM AAAAABG WHERE BillID = ?"));
    head.bind(1, billId);
    if (!head.step()) {
        c.setResult(-1);
        return;
    }
    const int billType = int(head.integer(0));
    const QString billPartner = head.text(1);
    const bool staged = head.integer(2) != 0;
    head.reset();
    if (settleDirection(billType) == 0 || staged) {
        c.setResult(-1);
        return;
    }
    md::requireBillRight(c, billType, kind == 2 ? 3 : 4);
    if (openBill == 0) {
        c.setResult(runBound(h, QStringLiteral("DELETE FROM AAAACDH WHERE GatheringBillID = ? AND InvMode = ?"), {billId, letter}) ? 0 : -2);
        return;
    }
    if (direction != settleDirection(billType) || (!partner.isEmpty() && partner != billPartner)) {
        c.setResult(-1);
        return;
    }
    const int dec = decimalsOf(h).sum;
    const double settled = roundTo(c.real(11), dec);
    const double quantity = c.real(10);
    // The goods line: the partner's, posted, and what of it is still open (a return's negative).
    store::Stmt line(h, QStringLiteral("SELECT %1, b.BillType, t.WareID FROM %2 t JOIN AAAAABG b ON b.BillID = t.BillID "
                                       "WHERE t.BillDetailID = ? AND t.BillID = ? AND b.ClientID = ? AND b.Draft = 2 "
                                       "AND IFNULL(b.OldAbolish, 'F') NOT IN ('T', '1')")
                              .arg(QLatin1String(kLineAmount), goodsLineTable(direction)));
    line.bindAll({openLine, openBill, billPartner});
    if (!line.step()) {
        c.setResult(-1);
        return;
    }
    const int openType = int(line.integer(1));
    const double lineSign = (openType == 113 || openType == 116 || openType == 225 || openType == 227) ? -1.0 : 1.0;
    const double lineAmount = lineSign * line.real(0);
    const QString ware = line.text(2);
    line.reset();
    const double lineSettled = store::scalar(h, QStringLiteral("SELECT IFNULL(SUM(h.SumTo), 0) FROM AAAACDH h JOIN AAAAABG g ON g.BillID = "
                                                               "h.GatheringBillID WHERE h.BillDetailID = ? AND h.InvMode = ? AND "
                                                               "(h.GatheringBillID = ? OR (g.Draft = 2 AND IFNULL(g.OldAbolish, 'F') NOT IN ('T', '1')))"),
                                             {openLine, letter, billId})
                                   .toDouble();
    double billOpen = 0;
    if (!openAmountOf(h, direction, billPartner, letter, billId, openBill, &billOpen)) {
        c.setResult(-1);
        return;
    }
    const double billAlready = store::scalar(h, QStringLiteral("SELECT IFNULL(SUM(SumTo), 0) FROM (SELECT SumTo, BillID, GatheringBillID, InvMode "
                                                               "FROM AAAAADD UNION ALL SELECT SumTo, BillID, GatheringBillID, InvMode FROM AAAACDH) "
                                                               "WHERE GatheringBillID = ? AND BillID = ? AND InvMode = ?"),
                                             {billId, openBill, letter})
                                   .toDouble();
    const double tolerance = 0.5 * std::pow(10.0, -dec);
    auto beyond = [tolerance](double open, double total) {
        return open >= 0 ? (total > open + tolerance || total < -tolerance) : (total < open - tolerance || total > tolerance);
    };
    if (beyond(roundTo(lineAmount - lineSettled, dec), settled) || beyond(roundTo(lineAmount, dec), roundTo(lineSettled + settled, dec)) ||
        beyond(billOpen, roundTo(billAlready + settled, dec)) || !withinBillAmount(h, billId, letter, settled, dec)) {
        c.setResult(-1);
        return;
    }
    if (!runBound(h,
                  QStringLiteral("INSERT INTO AAAACDH(BillID, BillType, BillDetailID, GatheringBillID, InvMode, SumTo, NoSumTo, Quantity, Memo, WareID) "
                                 "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  {openBill, openType, openLine, billId, letter, settled, roundTo(c.real(13), dec), quantity, c.text(15), ware})) {
        c.setResult(-2);
        return;
    }
    c.setResult(0);
}

Handler previousHandlerOf(int disp)
{
    const MethodInfo* m = Registry::instance().byDisp(disp);
    return m ? m->handler : Handler{};
}

} // namespace

} // namespace server::moneybills

namespace server {

void registerMoneyBillMethods()
{
    using namespace moneybills;
    Registry& r = Registry::instance();
    const Handler master = previousHandlerOf(1006);
    r.add({1006, QStringLiteral("SrvSaveBillMaster"), Access::Operator, Tx::None, [master](Call& c) {
               if (!master)
                   throw MethodError("method not available");
               storeMoneyMaster(c, master);
           }});
    r.add({1066, QStringLiteral("SrvAccountBalance"), Access::Operator, Tx::None, accountBalance});
    r.add({1243, QStringLiteral("SrvMonthSalaryTotal"), Access::Operator, Tx::None, monthSalaryTotal});
    r.add({1159, QStringLiteral("SrvLoadOpenBills"), Access::Operator, Tx::None, loadOpenBills});
    r.add({1069, QStringLiteral("SrvLoadBillSettlement"), Access::Operator, Tx::None, loadBillSettlement});
    r.add({1019, QStringLiteral("SrvSaveSettlement"), Access::Operator, Tx::Write, saveSettlement});
    r.add({30019, QStringLiteral("SrvLoadGoodsSettlement"), Access::Operator, Tx::None, loadGoodsSettlement});
    r.add({30018, QStringLiteral("SrvSaveGoodsSettlement"), Access::Operator, Tx::Write, saveGoodsSettlement});
}

} // namespace server
