// Methods of the money bills: the header values only money bills send with their master (1006),
// a partner's balances (1066), the month's salary total (1243), the partner's open bills and
// a bill's stored settlement (1159, 1069), and saving the settlement links (1019), which never
// settle more than a bill still has open.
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

bool hasColumn(sqlite3* h, const char* table, const char* column)
{
    return sqlite3_table_column_metadata(h, "main", table, column, nullptr, nullptr, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// The master columns money bills need beyond the common ones; older account sets get them on
// first use.
void ensureMoneyColumns(sqlite3* h)
{
    for (const char* col : {"IsPrepareBill", "VIPDisCount"})
        if (!hasColumn(h, "AAAAABG", col))
            store::scalar(h, QStringLiteral("ALTER TABLE AAAAABG ADD COLUMN \"%1\" INTEGER DEFAULT 0").arg(QLatin1String(col)));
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
    ensureMoneyColumns(h);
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

// (user, company, year, month, var total): the month's salary rows summed; 0 when the month
// has none or the set keeps no totals.
void monthSalaryTotal(Call& c)
{
    requireArgs(c, 5);
    c.requireOwnUser(0);
    sqlite3* h = c.handle();
    double total = 0;
    if (hasColumn(h, "AAAAADQ", "SumTo"))
        total = store::scalar(h, QStringLiteral("SELECT IFNULL(SUM(SumTo), 0) FROM AAAAADQ WHERE SalaryYear = ? AND SalaryMonth = ?"),
                              {c.integer(2), c.integer(3)})
                    .toDouble();
    c.set(4, total);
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
    "LEFT JOIN (SELECT d.BillID, SUM(d.SumTo) AS Settled FROM AAAAADD d JOIN AAAAABG g ON g.BillID = d.GatheringBillID "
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
// round, is refused with -1 and nothing of the call is kept.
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
    if (open >= 0 ? together > open + tolerance : together < open - tolerance) {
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
}

} // namespace server
