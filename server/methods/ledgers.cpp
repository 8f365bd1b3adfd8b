// The detail ledgers: the posted lines that moved one account, partner, employee or goods in a
// period, or the goods lines sold or bought (1107, on MemoProvider), and the closing balances of
// the same object at a date (the ledger form of 1066). A closing balance is the cache posting
// keeps less the journal lines after the date, so closing − Σ the period's lines is the balance
// the day before, which the client's backward walk relies on. Only the schema's own names reach
// SQL text; values are bound.
#include "server/core/Log.h"
#include "server/core/Method.h"
#include "server/core/Session.h"
#include "server/methods/MasterDataCommon.h"
#include "server/posting/Posting.h"
#include "server/store/Db.h"

#include <QStringList>

namespace server::ledgers {
namespace {


const QString kLedgerMemoProvider = QStringLiteral("MemoProvider");
constexpr int kLedgerRight = 496;

// The posted, unstaged bills; the journal line `L` joined to its bill `M`.
const char* const kLedgerPosted = "M.Draft = 2 AND M.StageID IS NULL";

struct LedgerAccounts {
    QString receive, payable, preReceive, prePayable;
    explicit LedgerAccounts(sqlite3* h)
        : receive(bills::systemAccount(h, QStringLiteral("ACCOUNT_SHOULD_RECEIVE_ID"))),
          payable(bills::systemAccount(h, QStringLiteral("ACCOUNT_PAYOUT_ARREAR_ID"))),
          preReceive(bills::systemAccount(h, QStringLiteral("ACCOUNT_PREPARE_RECEIVE_ID"))),
          prePayable(bills::systemAccount(h, QStringLiteral("ACCOUNT_PREPARE_PAYOUT_ID")))
    {
    }
};

// The company, object and date conditions shared by the lines and the balances.
struct LedgerWhere {
    QString sql;
    QVariantList binds;
    void add(const QString& cond, const QVariantList& values)
    {
        sql += QStringLiteral(" AND ") + cond;
        binds += values;
    }
    void company(const QString& id)
    {
        if (!id.trimmed().isEmpty())
            add(QStringLiteral("L.CompanyID = ?"), {id.trimmed()});
    }
};

bool ledgerIsAll(const QString& id) { return id.trimmed().isEmpty() || id.trimmed() == QLatin1String("00000"); }

// An object ID that is a class takes in its members (tree IDs extend their class's ID).
void ledgerObject(LedgerWhere* w, const char* column, const QString& id)
{
    if (ledgerIsAll(id))
        return;
    w->add(QStringLiteral("substr(L.%1, 1, length(?)) = ?").arg(QLatin1String(column)), {id.trimmed(), id.trimmed()});
}

// The journal lines of the object on a pair of accounts as (BillID, Amt): the first account
// raises the amount, the second lowers it; `negate` turns it to the other side's view.
QString ledgerPairLines(QVariantList* binds, const QString& plus, const QString& minus, bool negate, const LedgerWhere& lines)
{
    binds->append(plus);
    binds->append(plus);
    binds->append(minus);
    *binds += lines.binds;
    return QStringLiteral("(SELECT L.BillID, %1(CASE WHEN L.AccountID = ? THEN L.SumTo ELSE -L.SumTo END) AS Amt "
                          "FROM AAAAAAN L WHERE L.AccountID IN (?, ?)%2)")
        .arg(negate ? QStringLiteral("-") : QString(), lines.sql);
}

// The own stock moves of a goods (or class), a warehouse (or class), a position and a company.
void ledgerStockObject(LedgerWhere* w, const QString& company, const QString& goods, const QString& stock, const QString& position)
{
    w->add(QStringLiteral("s.StockKind = 0"), {});
    if (!company.trimmed().isEmpty())
        w->add(QStringLiteral("s.CompanyID = ?"), {company.trimmed()});
    if (!ledgerIsAll(goods))
        w->add(QStringLiteral("substr(s.WareID, 1, length(?)) = ?"), {goods.trimmed(), goods.trimmed()});
    if (!ledgerIsAll(stock))
        w->add(QStringLiteral("substr(s.StockID, 1, length(?)) = ?"), {stock.trimmed(), stock.trimmed()});
    if (!ledgerIsAll(position))
        w->add(QStringLiteral("s.PositionID = ?"), {position.trimmed()});
}

bool prepareLedgerRows(Call& c, const QString& sql, const QVariantList& binds)
{
    wire::Packet packet;
    QString error;
    if (!store::queryPacket(c.session().db()->handle(), sql, binds, &packet, &error)) {
        logLine(QStringLiteral("%1: detail ledger read failed: %2").arg(c.session().peer(), error));
        c.clearPrepared(kLedgerMemoProvider);
        return false;
    }
    c.prepare(kLedgerMemoProvider, std::move(packet));
    return true;
}

const char* const kLedgerHead =
    "SELECT substr(M.Date, 1, 10) AS DATE, M.Number AS NUMBER, IFNULL(M.Memo, '') AS Memo, "
    "CASE WHEN IFNULL(M.OldAbolish, 'F') IN ('T', '1') THEN 'T' ELSE 'F' END AS OldAbolish, M.BillID AS BillID, "
    "M.BillType AS BILLTYPE, M.BillType AS BillType, 0 AS IsSaveCard";

// The money lines of the posted receipts and collections of a partner or of an employee's.
QString ledgerCollections(LedgerWhere* w, const char* column, const QString& id)
{
    w->add(QStringLiteral("L.Orientation = 1001 AND M.BillType IN (171, 180)"), {});
    w->add(QStringLiteral("substr(%1, 1, length(?)) = ?").arg(QLatin1String(column)), {id, id});
    return QString::fromLatin1(kLedgerHead) +
           QStringLiteral(", IFNULL(p.LongName, '') AS BLongName, IFNULL(e.LongName, '') AS ELongName, IFNULL(a.LongName, '') AS ALongName, "
                          "L.SumTo AS SumTo, CASE M.BillType WHEN 171 THEN '收款单' ELSE '代收货款单' END AS VLongName "
                          "FROM AAAAAAN L JOIN AAAAABG M ON M.BillID = L.BillID LEFT JOIN AAAAABY p ON p.SelfID = M.ClientID "
                          "LEFT JOIN AAAAADG e ON e.SelfID = M.PersonID LEFT JOIN AAAAAAC a ON a.SelfID = L.AccountID WHERE %1")
               .arg(w->sql);
}

// (user, company, kind, value, account, goods, partner, employee, warehouse, position,
// department, selector 1, selector 2, from, to, var result)
void detailLedger(Call& c)
{
    md::requireArgs(c, 16, "SrvDetailLedger");
    md::requireDb(c);
    c.requireOwnUser(0);
    md::requireRight(c, kLedgerRight, 1);
    const QString kind = c.text(2).trimmed();
    const QString account = c.text(4).trimmed();
    const QString partner = c.text(6).trimmed();
    const QString employee = c.text(7).trimmed();
    const QString from = c.text(13).trimmed(), to = c.text(14).trimmed();
    if (kind.size() != 1 || from.isEmpty() || to.isEmpty() || from > to) {
        c.clearPrepared(kLedgerMemoProvider);
        return c.setResult(-1);
    }
    sqlite3* h = c.session().db()->handle();
    const LedgerAccounts acc(h);
    LedgerWhere bill;
    bill.sql = QString::fromLatin1(kLedgerPosted);
    bill.add(QStringLiteral("substr(M.Date, 1, 10) BETWEEN ? AND ?"), {from, to});
    LedgerWhere w = bill;
    w.company(c.text(1));
    QString sql;
    const QString order = QStringLiteral(" ORDER BY DATE, M.BillID");
    switch (kind.at(0).toLatin1()) {
    case 'A':
    case '5': {
        if (account.isEmpty())
            break;
        if (kind == QLatin1String("A"))
            w.add(QStringLiteral("L.AccountID = ?"), {account});
        else
            ledgerObject(&w, "AccountID", account);
        sql = QString::fromLatin1(kLedgerHead) +
              QStringLiteral(", a.LongName AS LongName, SUM(L.SumTo) AS SumTo FROM AAAAAAN L JOIN AAAAABG M ON M.BillID = L.BillID "
                             "LEFT JOIN AAAAAAC a ON a.SelfID = L.AccountID WHERE %1 GROUP BY M.BillID, L.AccountID")
                  .arg(w.sql);
        break;
    }
    case 'B': {
        if (partner.isEmpty())
            break;
        const bool payables = account == acc.payable;
        const bool advances = account == acc.preReceive || account == acc.prePayable;
        if (!payables && !advances && account != acc.receive) {
            sql = ledgerCollections(&w, "M.ClientID", partner);
            break;
        }
        // Both sides of the pair, so the lines add up to the change of the net balance 1066 gives.
        LedgerWhere lines;
        lines.company(c.text(1));
        ledgerObject(&lines, "ClientID", partner);
        const bool negate = payables || account == acc.prePayable;
        QVariantList binds;
        const QString pair = ledgerPairLines(&binds, advances ? acc.preReceive : acc.receive, advances ? acc.prePayable : acc.payable,
                                             negate, lines);
        const QString columns = advances ? QStringLiteral("SUM(x.Amt) AS SumTo")
                                         : QStringLiteral("SUM(CASE WHEN x.Amt > 0 THEN x.Amt ELSE 0 END) AS SumToA, "
                                                          "SUM(CASE WHEN x.Amt < 0 THEN x.Amt ELSE 0 END) AS SumToB, "
                                                          "0.0 AS SumToC, 0.0 AS SumToD");
        sql = QString::fromLatin1(kLedgerHead) +
              QStringLiteral(", p.LongName AS BLongName, %1 FROM %2 x JOIN AAAAABG M ON M.BillID = x.BillID "
                             "LEFT JOIN AAAAABY p ON p.SelfID = M.ClientID WHERE %3 GROUP BY M.BillID")
                  .arg(columns, pair, bill.sql);
        w.binds = binds + bill.binds;
        break;
    }
    case 'E': {
        if (employee.isEmpty())
            break;
        if (account == QLatin1String("9999999999")) {
            sql = ledgerCollections(&w, "M.PersonID", employee);
            break;
        }
        ledgerObject(&w, "EmployeeID", employee);
        ledgerObject(&w, "ClientID", partner);
        sql = QString::fromLatin1(kLedgerHead) +
              QStringLiteral(", L.AccountID AS AccountID, SUM(L.SumTo) AS SumTo FROM AAAAAAN L JOIN AAAAABG M ON M.BillID = L.BillID "
                             "WHERE %1 AND L.AccountID IN (?, ?) GROUP BY M.BillID, L.AccountID")
                  .arg(w.sql);
        w.binds << acc.receive << acc.payable;
        break;
    }
    case 'P': {
        // The root class stands for all goods.
        if (c.text(5).trimmed().isEmpty())
            break;
        LedgerWhere moves;
        ledgerStockObject(&moves, c.text(1), c.text(5), c.text(8), c.text(9));
        sql = QStringLiteral(
                  "SELECT substr(M.Date, 1, 10) AS DATE, M.Number AS NUMBER, "
                  "CASE WHEN IFNULL(M.OldAbolish, 'F') IN ('T', '1') THEN 'T' ELSE 'F' END AS OldAbolish, M.BillID AS BillID, "
                  "M.BillType AS BILLTYPE, M.BillType AS BillType, 0 AS IsSaveCard, IFNULL(p.LongName, '') AS ClientName, "
                  "IFNULL(M.Memo, '') AS BillMemo, IFNULL(M.summary, '') AS Summary, g.CodeName AS PCodeName, g.LongName AS PLongName, "
                  "IFNULL(g.Standard, '') AS Standard, IFNULL(g.WareType, '') AS WareType, IFNULL(g.UnitName0, '') AS UnitName0, "
                  "IFNULL(k.LongName, '') AS StockName, '' AS PersonName, s.Quantity AS Quantity, s.ReferQuantity AS ReferQuantity, "
                  "CASE WHEN ABS(s.Quantity) > 0.00001 THEN ABS(s.SumTo / s.Quantity) ELSE 0 END AS PRICE, s.SumTo AS SumTo, "
                  "'' AS BlockNumber, '' AS ProduceDate, '' AS OverdueDate, '' AS DetailMemo "
                  "FROM SRV_StockMove s JOIN AAAAABG M ON M.BillID = s.BillID LEFT JOIN AAAAAFT g ON g.SelfID = s.WareID "
                  "LEFT JOIN AAAAAEO k ON k.SelfID = s.StockID LEFT JOIN AAAAABY p ON p.SelfID = M.ClientID "
                  "WHERE %1%2")
                  .arg(bill.sql, moves.sql);
        w.binds = bill.binds + moves.binds;
        break;
    }
    case 'S':
    case 'I':
    case 'D': {
        // Sales (and returns) or purchases of a goods or a partner, or a department's sales.
        const bool purchases = kind == QLatin1String("I");
        const QString goods = c.text(5).trimmed(), department = c.text(10).trimmed();
        if (kind == QLatin1String("D") ? department.isEmpty() : (goods.isEmpty() && partner.isEmpty()))
            break;
        LedgerWhere lines;
        lines.add(QStringLiteral("L.Orientation = 1001 AND IFNULL(L.WareID, '') <> ''"), {});
        lines.company(c.text(1));
        ledgerObject(&lines, "WareID", goods);
        ledgerObject(&lines, "BranchID", department);
        if (!partner.isEmpty())
            lines.add(QStringLiteral("substr(M.ClientID, 1, length(?)) = ?"), {partner, partner});
        if (const qint64 type = c.text(3).trimmed().toLongLong(); type > 0)
            lines.add(QStringLiteral("M.BillType = ?"), {type});
        sql = QString::fromLatin1(kLedgerHead) +
              QStringLiteral(", g.CodeName AS PCodeName, g.LongName AS PLongName, IFNULL(g.Standard, '') AS Standard, "
                             "IFNULL(g.WareType, '') AS WareType, IFNULL(g.UnitName0, '') AS UnitName0, IFNULL(L.UnitID, '') AS UnitName, "
                             "L.UnitQuantity AS UnitQuantity, IFNULL(k.LongName, '') AS KLongName, IFNULL(p.LongName, '') AS BLongName, "
                             "IFNULL(d.LongName, '') AS LongName, IFNULL(L.BlockNumber, '') AS BlockNumber, "
                             "IFNULL(substr(L.OverdueDate, 1, 10), '') AS OverdueDate, L.Quantity AS Quantity, "
                             "L.ReferQuantity AS ReferQuantity, L.SumTo AS SumTo "
                             "FROM %1 L JOIN AAAAABG M ON M.BillID = L.BillID LEFT JOIN AAAAAFT g ON g.SelfID = L.WareID "
                             "LEFT JOIN AAAAAEO k ON k.SelfID = L.StockID LEFT JOIN AAAAABY p ON p.SelfID = M.ClientID "
                             "LEFT JOIN AAAAABS d ON d.SelfID = L.BranchID WHERE %2%3")
                  .arg(purchases ? QStringLiteral("AAAAAAP") : QStringLiteral("AAAAABB"), bill.sql, lines.sql);
        w.binds = bill.binds + lines.binds;
        break;
    }
    default:
        break;
    }
    if (sql.isEmpty()) {
        // A kind or object this server does not keep a ledger for: a failure, not an empty ledger.
        c.clearPrepared(kLedgerMemoProvider);
        return c.setResult(-1);
    }
    if (!prepareLedgerRows(c, sql + order, w.binds))
        return c.setResult(-1);
    c.setResult(0);
}

double ledgerScalar(sqlite3* h, const QString& sql, const QVariantList& binds)
{
    return store::scalar(h, sql, binds).toDouble();
}

// The journal amount of the object on a pair of accounts (second negated) of the bills dated
// after (`after`) or up to the date.
double ledgerPairSum(sqlite3* h, const QString& company, const QString& partner, const QString& employee, const QString& plus,
                     const QString& minus, const QString& date, bool after)
{
    LedgerWhere lines;
    lines.company(company);
    ledgerObject(&lines, "ClientID", partner);
    ledgerObject(&lines, "EmployeeID", employee);
    QVariantList binds;
    const QString pair = ledgerPairLines(&binds, plus, minus, false, lines);
    binds << date;
    return ledgerScalar(h,
                        QStringLiteral("SELECT IFNULL(SUM(x.Amt), 0) FROM %1 x JOIN AAAAABG M ON M.BillID = x.BillID WHERE %2 "
                                       "AND substr(M.Date, 1, 10) %3 ?")
                            .arg(pair, QLatin1String(kLedgerPosted), after ? QStringLiteral(">") : QStringLiteral("<=")),
                        binds);
}

// The partner caches of one company (empty: all), summed over a partner class.
double ledgerPartnerCache(sqlite3* h, const QString& company, const QString& partner, const char* plus, const char* minus)
{
    return ledgerScalar(h,
                        QStringLiteral("SELECT IFNULL(SUM(%1 - %2), 0) FROM AAAAABW WHERE substr(ClientID, 1, length(?)) = ? "
                                       "AND (? = '' OR CompanyID = ?)")
                            .arg(QLatin1String(plus), QLatin1String(minus)),
                        {partner, partner, company, company});
}

// The ledger form of 1066: (user, company, word, account, goods, partner, employee, warehouse,
// position, period end, var d1, var d2, var d3).
void ledgerBalance(Call& c)
{
    const QString company = c.text(1).trimmed();
    const QString word = c.text(2).trimmed();
    const QString account = c.text(3).trimmed();
    const QString partner = c.text(5).trimmed();
    const QString employee = c.text(6).trimmed();
    const QString date = c.text(9).trimmed();
    sqlite3* h = c.session().db()->handle();
    const LedgerAccounts acc(h);
    double d[3] = {0, 0, 0};
    if (word.compare(QLatin1String("Account"), Qt::CaseInsensitive) == 0 && !account.isEmpty()) {
        const double now = company.isEmpty()
                               ? ledgerScalar(h, QStringLiteral("SELECT IFNULL(SUM(SumTo), 0) FROM AAAAAAC WHERE SelfID = ?"), {account})
                               : ledgerScalar(h, QStringLiteral("SELECT IFNULL(SUM(SumTo), 0) FROM AAAAAAA WHERE AccountID = ? AND CompanyID = ?"),
                                              {account, company});
        d[2] = now - ledgerPairSum(h, company, QString(), QString(), account, QString(), date, true);
    } else if (word.compare(QLatin1String("Client"), Qt::CaseInsensitive) == 0 && !partner.isEmpty()) {
        if (account == acc.preReceive)
            d[1] = ledgerPartnerCache(h, company, partner, "PreReceiveSumTo", "PrePayableSumTo") -
                   ledgerPairSum(h, company, partner, QString(), acc.preReceive, acc.prePayable, date, true);
        else
            d[0] = ledgerPartnerCache(h, company, partner, "ReceiveSumTo", "PayableSumTo") -
                   ledgerPairSum(h, company, partner, QString(), acc.receive, acc.payable, date, true);
    } else if (word.compare(QLatin1String("Person"), Qt::CaseInsensitive) == 0 && !employee.isEmpty()) {
        // No cache per employee: the journal up to the date is the balance.
        d[2] = ledgerPairSum(h, company, partner, employee, acc.receive, acc.payable, date, false);
    } else if (word.compare(QLatin1String("Ware"), Qt::CaseInsensitive) == 0 && !c.text(4).trimmed().isEmpty()) {
        // The stock journal holds the opening moves too (no bill), so it sums to the stock.
        LedgerWhere moves;
        ledgerStockObject(&moves, company, c.text(4), c.text(7), c.text(8));
        store::Stmt q(h, QStringLiteral("SELECT IFNULL(SUM(s.Quantity), 0), IFNULL(SUM(s.ReferQuantity), 0), IFNULL(SUM(s.SumTo), 0) "
                                        "FROM SRV_StockMove s LEFT JOIN AAAAABG M ON M.BillID = s.BillID "
                                        "WHERE (s.BillID = 0 OR (%1)) AND substr(s.Date, 1, 10) <= ?%2")
                             .arg(QLatin1String(kLedgerPosted), moves.sql));
        q.bindAll(QVariantList{date} + moves.binds);
        if (q.step())
            for (int i = 0; i < 3; ++i)
                d[i] = q.real(i);
    }
    for (int i = 0; i < 3; ++i)
        c.set(10 + i, d[i]);
}

Handler ledgerPreviousHandler(int disp)
{
    const MethodInfo* m = Registry::instance().byDisp(disp);
    return m ? m->handler : Handler{};
}

} // namespace
} // namespace server::ledgers

namespace server {

void registerLedgerMethods()
{
    using namespace ledgers;
    Registry& r = Registry::instance();
    r.add({1107, QStringLiteral("SrvDetailLedger"), Access::Operator, Tx::None, detailLedger});
    // 1066 keeps the money bills' form; a period end in the tenth argument asks the ledger's.
    const Handler bills = ledgerPreviousHandler(1066);
    r.add({1066, QStringLiteral("SrvAccountBalance"), Access::Operator, Tx::None, [bills](Call& c) {
               md::requireArgs(c, 13, "SrvLedgerQuery");
               md::requireDb(c);
               c.requireOwnUser(0);
               if (!c.text(9).trimmed().isEmpty())
                   return ledgerBalance(c);
               if (!bills)
                   throw MethodError("method not available");
               bills(c);
           }});
}

} // namespace server
