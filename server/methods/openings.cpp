// The opening balances of a new account set, while the books are not opened: reading one opening
// balance back (1089), the opening amounts of subjects (1032 for a subject), the opening stock
// list (1183), the subjects with their openings (1104) and the trial balance (1142). The subjects
// whose opening other opening forms keep (the stock goods) follow those forms' lines, so that the
// trial balance and the capital check see them. Every method needs the opening right 407.
#include "server/methods/Openings.h"

#include "server/methods/MasterDataCommon.h"
#include "server/methods/StockQuerySql.h"
#include "server/posting/Posting.h"

#include "server/core/Method.h"
#include "server/store/Db.h"

#include <QStringList>
#include <sqlite3.h>

namespace server::openings {

namespace {

constexpr int kOpeningRight = 407;

using md::requireArgs;
using md::requireDb;
using md::runQuiet;
using md::value;

void requireOpeningCaller(Call& c, int count, const char* method)
{
    requireArgs(c, count, method);
    c.requireOwnUser(0);
    md::requireClientRight(c, kOpeningRight, 1);
}

QString accountOf(sqlite3* h, const char* key, const char* fallback)
{
    const QString id = bills::systemAccount(h, QLatin1String(key));
    return id.isEmpty() ? QLatin1String(fallback) : id;
}

QString stockAccount(sqlite3* h)
{
    return accountOf(h, "ACCOUNT_STOCK_GOODS_ID", "0000100001");
}

// "%" and the root stand for every warehouse or position.
QString anyAsEmpty(QString id)
{
    id = id.trimmed();
    return id == QLatin1String("%") || id == QLatin1String("00000") ? QString() : id;
}

// The subjects no amount is typed for: the opening stock, consignment, lent and borrowed goods
// and the partners' openings make them up, and income and expense have no opening.
bool keptElsewhere(sqlite3* h, const QString& account)
{
    static const char* const kKept[][2] = {
        {"ACCOUNT_STOCK_GOODS_ID", "0000100001"},    {"ACCOUNT_SHOULD_RECEIVE_ID", "0000100005"},
        {"ACCOUNT_PAYOUT_ARREAR_ID", "0000200001"},  {"ACCOUNT_GAIN_MARGIN_ID", "0000500002"},
        {"ACCOUNT_ENTRUST_OUT_ID", "0000100008"},    {"ACCOUNT_SENDOUT_GOODS_ID", "0000100009"},
        {"ACCOUNT_ENTRUST_IN_ID", "0000200003"},     {"ACCOUNT_BORROWIN_GOODS_ID", "0000200002"},
        {"ACCOUNT_LENDOUT_GOODS_ID", "0000100006"},
    };
    for (const auto& k : kKept)
        if (account == accountOf(h, k[0], k[1]))
            return true;
    const QString root = account.left(5);
    return root == accountOf(h, "ACCOUNT_ROOT_INCOME_ID", "00003") || root == accountOf(h, "ACCOUNT_ROOT_OUTLAY_ID", "00004");
}

// The company's opening of a subject becomes `amount`; the subject's classes (whose codes are its
// prefixes) and its total over the companies move by the difference.
bool setAccountOpening(sqlite3* h, const QString& company, const QString& account, double amount)
{
    const double old = store::scalar(h, QStringLiteral("SELECT IFNULL(SUM(SumTo00), 0) FROM AAAAAAA WHERE CompanyID = ? AND AccountID = ?"),
                                     {company, account})
                           .toDouble();
    const double delta = amount - old;
    if (delta == 0)
        return true;
    if (!runQuiet(h, QStringLiteral("UPDATE AAAAAAA SET SumTo00 = ? WHERE CompanyID = ? AND AccountID = ?"), {amount, company, account}))
        return false;
    if (sqlite3_changes(h) == 0
        && !runQuiet(h, QStringLiteral("INSERT INTO AAAAAAA(CompanyID, AccountID, SumTo00) VALUES(?, ?, ?)"), {company, account, amount}))
        return false;
    return runQuiet(h, QStringLiteral("UPDATE AAAAAAC SET SumTo00 = IFNULL(SumTo00, 0) + ? WHERE SelfID <> '00000' "
                                      "AND substr(?, 1, length(SelfID)) = SelfID"),
                    {delta, account});
}

} // namespace

bool syncStockAccount(sqlite3* h, const QString& company)
{
    const double sum = store::scalar(h, QStringLiteral("SELECT IFNULL(SUM(SumTo), 0) FROM AAAAAFB WHERE CompanyID = ?"), {company})
                           .toDouble();
    return setAccountOpening(h, company, stockAccount(h), sum);
}

// (1032 with a subject's own SelfID) user, company, 0, 0, subject, "", "", "", "", "", "00", 0, 0, 0,
// amount, ..., var float, var result. The amount replaces the company's opening of the subject;
// 0 clears it, a negative amount is a credit balance. -100 the books are opened, -201 not a live
// leaf subject.
void saveAccountOpening(Call& c)
{
    requireOpeningCaller(c, 25, "SrvSaveOpeningLine");
    sqlite3* h = requireDb(c).handle();
    c.set(23, 0.0);
    if (!c.text(6).trimmed().isEmpty())
        throw MethodError("partner openings are not subject amounts");
    if (bills::booksOpen(h))
        return c.setResult(-100);
    const QString account = c.text(4).trimmed();
    if (account.isEmpty()
        || !store::scalar(h, QStringLiteral("SELECT 1 FROM AAAAAAC a WHERE SelfID = ? AND SelfID <> '00000' AND IFNULL(deleted, 0) = 0 "
                                            "AND NOT EXISTS (SELECT 1 FROM AAAAAAC k WHERE k.ParentID = a.SelfID "
                                            "AND IFNULL(k.deleted, 0) = 0)"),
                          {account})
                .isValid())
        return c.setResult(-201);
    if (keptElsewhere(h, account))
        throw MethodError("this subject's opening follows its own opening lines");
    const double amount = bills::roundTo(c.real(14), bills::Decimals::read(h).sum);
    c.setResult(setAccountOpening(h, c.text(1).trimmed(), account, amount) ? 0 : -2);
}

namespace {

// (1089) user, company, account, goods, "", partner, warehouse, position, "00", "", var quantity,
// var reference quantity, var amount: the stored opening, 0 when there is none.
void getOpeningBalance(Call& c)
{
    requireOpeningCaller(c, 13, "SrvGetOpeningBalance");
    sqlite3* h = requireDb(c).handle();
    const QString company = c.text(1).trimmed(), account = c.text(2).trimmed();
    double qty = 0, refer = 0, amount = 0;
    if (account == stockAccount(h)) {
        store::Stmt s(h, QStringLiteral("SELECT IFNULL(SUM(Quantity), 0), IFNULL(SUM(ReferQuantity), 0), IFNULL(SUM(SumTo), 0) "
                                        "FROM AAAAAFB WHERE CompanyID = ? AND WareID = ? AND StockID = ? AND PositionID = ?"));
        s.bindAll({company, c.text(3).trimmed(), c.text(6).trimmed(), anyAsEmpty(c.text(7))});
        if (s.step())
            qty = s.real(0), refer = s.real(1), amount = s.real(2);
    } else {
        amount = store::scalar(h, QStringLiteral("SELECT IFNULL(SUM(SumTo00), 0) FROM AAAAAAA WHERE CompanyID = ? AND AccountID = ?"),
                               {company, account})
                     .toDouble();
    }
    c.set(10, qty);
    c.set(11, refer);
    c.set(12, amount);
}

// The goods columns of the opening stock list, leaves and classes alike.
const char* const kOpeningGoodsColumns =
    "g.SelfID, g.ParentID, g.IndexID, g.CodeName, g.LongName, IFNULL(g.Standard, '') AS Standard, "
    "IFNULL(g.WareType, '') AS WareType, IFNULL(g.ProducingArea, '') AS ProducingArea, IFNULL(g.BarCode, '') AS BarCode";

// (1183) user, company, colour/size grid mode, class, warehouse ("%" all), position ("%" all),
// list flag (1 every goods, 0 the class's goods and its subclasses with their sums), the eight
// search texts, var result: every goods with its opening stock there (0 without one). Without
// right 529 prices and amounts are 0.
void prepareOpeningStock(Call& c)
{
    requireOpeningCaller(c, 16, "SrvPrepareOpeningStock");
    sqlite3* h = requireDb(c).handle();
    const QString company = c.text(1).trimmed();
    QString classId = c.text(3).trimmed();
    const bool list = c.integer(6) != 0 || classId.isEmpty() || classId.compare(QLatin1String("ALL_LIST"), Qt::CaseInsensitive) == 0;
    if (classId.isEmpty() || list)
        classId = md::kRoot;
    const int cost = md::holdsRight(c, kCostRight, 1) ? 1 : 0;

    QVariantList binds{company, company, anyAsEmpty(c.text(4)), anyAsEmpty(c.text(4)), anyAsEmpty(c.text(5)), anyAsEmpty(c.text(5))};
    const QString lines = QStringLiteral(
        "WITH l AS (SELECT WareID, SUM(Quantity) AS q, SUM(ReferQuantity) AS r, SUM(SumTo) AS s FROM AAAAAFB "
        "WHERE (? = '' OR CompanyID = ?) AND (? = '' OR StockID = ?) AND (? = '' OR PositionID = ?) GROUP BY WareID) ");
    QString sql = lines
                  + QStringLiteral(
                        "SELECT %1, 0 AS NodeSum, COALESCE(NULLIF(g.UnitName, ''), (SELECT n.LongName FROM AAAAAFN n "
                        "WHERE n.SelfID = g.UnitID AND g.UnitID <> ''), '') AS UnitName0, 1.0 AS UnitRate0, "
                        "IFNULL(u1.UnitName, '') AS UnitName1, IFNULL(u1.UnitRate, 0) AS UnitRate1, "
                        "IFNULL(u2.UnitName, '') AS UnitName2, IFNULL(u2.UnitRate, 0) AS UnitRate2, "
                        "IFNULL(u3.UnitName, '') AS UnitName3, IFNULL(u3.UnitRate, 0) AS UnitRate3, "
                        "IFNULL(g.CostingMode, 0) AS CostingMode, IFNULL(l.q, 0) AS Quantity, IFNULL(l.r, 0) AS ReferQuantity, "
                        "CASE WHEN ? = 1 AND IFNULL(l.q, 0) <> 0 THEN l.s / l.q ELSE 0 END AS Price, "
                        "CASE WHEN ? = 1 THEN IFNULL(l.s, 0) ELSE 0 END AS SumTo "
                        "FROM AAAAAFT g LEFT JOIN l ON l.WareID = g.SelfID "
                        "LEFT JOIN AAAAADK u1 ON u1.WareID = g.SelfID AND u1.UnitRowNumber = 1 "
                        "LEFT JOIN AAAAADK u2 ON u2.WareID = g.SelfID AND u2.UnitRowNumber = 2 "
                        "LEFT JOIN AAAAADK u3 ON u3.WareID = g.SelfID AND u3.UnitRowNumber = 3 "
                        "WHERE g.SelfID <> '00000' AND IFNULL(g.NodeSum, 0) = 0 AND IFNULL(g.deleted, 0) = 0 "
                        "AND IFNULL(g.IsServiceWare, 0) = 0 AND (? = 1 OR g.ParentID = ?) AND ")
                        .arg(QLatin1String(kOpeningGoodsColumns));
    binds << cost << cost << (list ? 1 : 0) << classId;
    const QStringList search{c.text(7), c.text(8), c.text(9), c.text(10), c.text(11), c.text(12), c.text(13), c.text(14)};
    sql += goodsSearchCondition(search, &binds);
    if (!list) {
        // The subclasses of the level first, each with the sums of every goods below it.
        sql = lines
              + QStringLiteral("SELECT * FROM (SELECT %1, 1 AS NodeSum, '' AS UnitName0, 0.0 AS UnitRate0, '' AS UnitName1, "
                               "0.0 AS UnitRate1, '' AS UnitName2, 0.0 AS UnitRate2, '' AS UnitName3, 0.0 AS UnitRate3, "
                               "0 AS CostingMode, IFNULL(SUM(l.q), 0) AS Quantity, IFNULL(SUM(l.r), 0) AS ReferQuantity, "
                               "0.0 AS Price, CASE WHEN ? = 1 THEN IFNULL(SUM(l.s), 0) ELSE 0 END AS SumTo "
                               "FROM AAAAAFT g LEFT JOIN l ON substr(l.WareID, 1, length(g.SelfID)) = g.SelfID "
                               "WHERE g.ParentID = ? AND g.SelfID <> '00000' AND IFNULL(g.NodeSum, 0) > 0 "
                               "AND IFNULL(g.deleted, 0) = 0 GROUP BY g.SelfID ORDER BY g.SelfID) UNION ALL SELECT * FROM (")
                    .arg(QLatin1String(kOpeningGoodsColumns))
              + sql.mid(lines.size()) + QStringLiteral(" ORDER BY g.SelfID)");
        binds = QVariantList(binds.mid(0, 6)) + QVariantList{cost, classId} + binds.mid(6);
    } else {
        sql += QStringLiteral(" ORDER BY g.SelfID");
    }
    const int n = md::prepareRows(c, md::kQueryProvider, h, sql, binds, "opening stock list");
    c.setResult(n < 0 ? -1 : 0);
}

// (1104) user, company, kind ('C' cash and bank, 'G' fixed assets, 'Z' every subject), 10,
// "00000", fiscal year, 0, 0, 0, "", "", var result: the subjects of the kind in tree order with
// the company's openings (every company's with an empty company); a class carries the sum of
// its leaves and a NodeSum above 0. NodeIndex 1 is the kind's top level.
void prepareOpeningAccounts(Call& c)
{
    requireOpeningCaller(c, 12, "SrvPrepareOpeningAccounts");
    sqlite3* h = requireDb(c).handle();
    const QString company = c.text(1).trimmed();
    const QString kind = c.text(2).trimmed().toUpper();
    QStringList roots;
    if (kind == QLatin1String("C"))
        roots << accountOf(h, "ACCOUNT_CASH_MONEY_ID", "0000100003") << accountOf(h, "ACCOUNT_CASH_BANK_ID", "0000100004");
    else if (kind == QLatin1String("G"))
        roots << accountOf(h, "ACCOUNT_FIXED_ASSET_ID", "0000100002");
    else if (kind != QLatin1String("Z"))
        throw MethodError("malformed arguments: kind C, G or Z expected");

    const bool all = company.isEmpty() || company == md::kRoot;
    // Opening of a leaf: the company's row, or the subject's total over the companies.
    const QString leafValue = all ? QStringLiteral("IFNULL(x.SumTo00, 0)")
                                  : QStringLiteral("IFNULL((SELECT SUM(d.SumTo00) FROM AAAAAAA d WHERE d.AccountID = x.SelfID "
                                                   "AND d.CompanyID = ?1), 0)");
    QString scope = QStringLiteral("a.SelfID <> '00000' AND length(a.SelfID) >= 5");
    QVariantList binds{company};
    int rootLength = 5;
    if (!roots.isEmpty()) {
        QStringList any;
        for (const QString& r : roots) {
            binds << r;
            any << QStringLiteral("substr(a.SelfID, 1, length(?%1)) = ?%1").arg(binds.size());
        }
        scope += QStringLiteral(" AND (") + any.join(QStringLiteral(" OR ")) + QLatin1Char(')');
        rootLength = int(roots.first().size());
    }
    const QString sql = QStringLiteral(
                            "SELECT (length(a.SelfID) - %1) / 5 + 1 AS NodeIndex, a.CodeName, a.LongName, "
                            "(SELECT IFNULL(SUM(%2), 0) FROM AAAAAAC x WHERE substr(x.SelfID, 1, length(a.SelfID)) = a.SelfID "
                            "AND IFNULL(x.deleted, 0) = 0 AND NOT EXISTS (SELECT 1 FROM AAAAAAC k WHERE k.ParentID = x.SelfID "
                            "AND IFNULL(k.deleted, 0) = 0)) AS SumTo00, "
                            "(SELECT COUNT(*) FROM AAAAAAC k WHERE k.ParentID = a.SelfID AND IFNULL(k.deleted, 0) = 0) AS NodeSum, "
                            "a.SelfID FROM AAAAAAC a WHERE IFNULL(a.deleted, 0) = 0 AND %3 ORDER BY a.SelfID")
                            .arg(rootLength)
                            .arg(leafValue, scope);
    const int n = md::prepareRows(c, md::kQueryProvider, h, sql, binds, "opening subjects");
    c.setResult(n < 0 ? -2 : 0);
}

// (1142) user, company, "B", 0, var result: 0 when the company's opening assets and expenses
// equal its liabilities, equity and income; -138 when not.
void openingTrialBalance(Call& c)
{
    requireOpeningCaller(c, 5, "SrvOpeningTrialBalance");
    sqlite3* h = requireDb(c).handle();
    const QString company = c.text(1).trimmed();
    const double diff = store::scalar(h, QStringLiteral("SELECT IFNULL(SUM(CASE WHEN substr(d.AccountID, 1, 5) IN ('00001', '00004') "
                                                        "THEN 1 ELSE -1 END * IFNULL(d.SumTo00, 0)), 0) FROM AAAAAAA d "
                                                        "WHERE (?1 = '' OR ?1 = '00000' OR d.CompanyID = ?1) "
                                                        "AND length(d.AccountID) > 5"),
                                        {company})
                            .toDouble();
    c.setResult(bills::roundTo(diff, bills::Decimals::read(h).sum) == 0 ? 0 : -138);
}

} // namespace

} // namespace server::openings

namespace server {

void registerOpeningMethods()
{
    Registry& r = Registry::instance();
    r.add({1089, QStringLiteral("SrvGetOpeningBalance"), Access::Operator, Tx::None, openings::getOpeningBalance});
    r.add({1183, QStringLiteral("SrvPrepareOpeningStock"), Access::Operator, Tx::None, openings::prepareOpeningStock});
    r.add({1104, QStringLiteral("SrvPrepareOpeningAccounts"), Access::Operator, Tx::None, openings::prepareOpeningAccounts});
    r.add({1142, QStringLiteral("SrvOpeningTrialBalance"), Access::Operator, Tx::None, openings::openingTrialBalance});
}

} // namespace server
