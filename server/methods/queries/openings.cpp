// The opening balances of a new account set, while the books are not opened: reading one opening
// balance back (1089), the opening amounts of subjects (1032 for a subject), the opening stock
// list (1183), the subjects with their openings (1104) and the trial balance (1142), and the goods
// held with partners: consignment (1188, 1048), lent, borrowed and repair goods (1130, 1132, 1061,
// 1012, 1038) and off-book stock (1505 to 1508). The subjects
// whose opening other opening forms keep (the stock goods) follow those forms' lines, so that the
// trial balance and the capital check see them. Every method needs the opening right 407.
#include "server/methods/queries/Openings.h"

#include "server/methods/MasterDataCommon.h"
#include "server/methods/queries/StockQuerySql.h"
#include "server/posting/Numbers.h"
#include "server/posting/Posting.h"

#include "server/core/Method.h"
#include "server/store/Db.h"

#include <QDate>
#include <QSet>
#include <QStringList>

#include <cmath>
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

bool DropUnboundLines(sqlite3* h)
{
    return runQuiet(h, QStringLiteral("DELETE FROM AAAAAEG WHERE IndexID IN (SELECT IndexID FROM AAAAAEF WHERE StockID LIKE '#%')"))
           && runQuiet(h, QStringLiteral("DELETE FROM AAAAAEF WHERE StockID LIKE '#%'"))
           && runQuiet(h, QStringLiteral("DELETE FROM AAAACDU WHERE StockID LIKE '#%'"))
           && runQuiet(h, QStringLiteral("DELETE FROM AAAAAEV WHERE IndexID IN (SELECT IndexID FROM AAAAAEU WHERE IFNULL(SaveTag, '') <> '')"))
           && runQuiet(h, QStringLiteral("DELETE FROM AAAAAEU WHERE IFNULL(SaveTag, '') <> ''"));
}

QList<QPair<QString, QString>> SerialPairs(const QString& text)
{
    QList<QPair<QString, QString>> out;
    const QStringList parts = text.split(QLatin1Char('\r'));
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        const QString serial = parts[i].trimmed();
        if (!serial.isEmpty())
            out.append({serial, i + 1 < parts.size() ? parts[i + 1] : QString()});
    }
    return out;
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

    const store::Sql lines(QStringLiteral("WITH l AS (SELECT WareID, SUM(Quantity) AS q, SUM(ReferQuantity) AS r, SUM(SumTo) AS s FROM AAAAAFB "
                                          "WHERE (? = '' OR CompanyID = ?) AND (? = '' OR StockID = ?) AND (? = '' OR PositionID = ?) GROUP BY WareID) "),
                           company, company, anyAsEmpty(c.text(4)), anyAsEmpty(c.text(4)), anyAsEmpty(c.text(5)), anyAsEmpty(c.text(5)));
    store::Sql goods(QStringLiteral(
                        "SELECT %1, 0 AS NodeSum, COALESCE(NULLIF(g.UnitName, ''), (SELECT n.LongName FROM AAAAAFN n "
                        "WHERE n.SelfID = g.UnitID AND g.UnitID <> ''), g.UnitName0, '') AS UnitName0, 1.0 AS UnitRate0, "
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
                         .arg(QLatin1String(kOpeningGoodsColumns)),
                     cost, cost, list ? 1 : 0, classId);
    const QStringList search{c.text(7), c.text(8), c.text(9), c.text(10), c.text(11), c.text(12), c.text(13), c.text(14)};
    goods += goodsSearchCondition(search).sql();
    store::Sql sql;
    if (!list) {
        // The subclasses of the level first, each with the sums of every goods below it (a class
        // has no units, costing or price of its own).
        const store::Sql classes(QStringLiteral("SELECT * FROM (SELECT %1, 1 AS NodeSum, '' AS UnitName0, 0.0 AS UnitRate0, '' AS UnitName1, "
                               "0.0 AS UnitRate1, '' AS UnitName2, 0.0 AS UnitRate2, '' AS UnitName3, 0.0 AS UnitRate3, "
                               "0 AS CostingMode, IFNULL(SUM(l.q), 0) AS Quantity, IFNULL(SUM(l.r), 0) AS ReferQuantity, "
                               "0.0 AS Price, CASE WHEN ? = 1 THEN IFNULL(SUM(l.s), 0) ELSE 0 END AS SumTo "
                               "FROM AAAAAFT g LEFT JOIN l ON substr(l.WareID, 1, length(g.SelfID)) = g.SelfID "
                               "WHERE g.ParentID = ? AND g.SelfID <> '00000' AND IFNULL(g.NodeSum, 0) > 0 "
                               "AND IFNULL(g.deleted, 0) = 0 GROUP BY g.SelfID ORDER BY g.SelfID) UNION ALL SELECT * FROM (")
                                     .arg(QLatin1String(kOpeningGoodsColumns)),
                                 cost, classId);
        sql = lines + classes + goods + QStringLiteral(" ORDER BY g.SelfID)");
    } else {
        sql = lines + goods + QStringLiteral(" ORDER BY g.SelfID");
    }
    const int n = md::prepareRows(c, md::kQueryProvider, h, sql.text(), sql.values(), "opening stock list");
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


// ---- goods held with partners: consignment, lent and borrowed goods, off-book stock

// A live leaf of a master table (goods AAAAAFT, partners AAAAABY, stock types AAAAADM).
bool openingLeaf(sqlite3* h, const char* table, const QString& id)
{
    return !id.isEmpty()
           && store::scalar(h, QStringLiteral("SELECT 1 FROM %1 WHERE SelfID = ? AND SelfID <> '00000' AND IFNULL(NodeSum, 0) = 0 "
                                              "AND IFNULL(deleted, 0) = 0")
                                   .arg(QLatin1String(table)),
                            {id})
                  .isValid();
}

bool referRefused(sqlite3* h, const QString& goods, double refer)
{
    return refer != 0
           && store::scalar(h, QStringLiteral("SELECT IFNULL(ReferQtyRate, 0) FROM AAAAAFT WHERE SelfID = ?"), {goods}).toDouble() == 0;
}

// The line's serials, none twice and none already held for the goods in `openingTable` outside
// the line's own key, nor in `liveTable`.
bool serialsFree(sqlite3* h, const QList<QPair<QString, QString>>& serials, const char* openingTable, const char* liveTable,
                 const QString& goods, const store::Sql& ownKey)
{
    QSet<QString> seen;
    for (const auto& p : serials) {
        if (seen.contains(p.first))
            return false;
        seen.insert(p.first);
        const store::Sql held = store::Sql(QStringLiteral("SELECT 1 FROM %1 WHERE WareID = ? AND SerialNo = ? AND NOT (").arg(QLatin1String(openingTable)),
                                           goods, p.first)
                                + ownKey + QStringLiteral(")");
        if (store::scalar(h, held.text(), held.values()).isValid()
            || store::scalar(h, QStringLiteral("SELECT 1 FROM %1 WHERE WareID = ? AND SerialNo = ?").arg(QLatin1String(liveTable)),
                             {goods, p.first})
                   .isValid())
            return false;
    }
    return true;
}

bool insertSerials(sqlite3* h, const char* table, const QList<QPair<QString, QString>>& serials, const QString& goods,
                   const QString& stock, const QString& company, const QString& partner, int stockType)
{
    for (const auto& p : serials)
        if (!runQuiet(h, QStringLiteral("INSERT INTO %1(SerialNo, Memo, WareID, StockID, CompanyID, ClientID, StockType) "
                                        "VALUES(?, ?, ?, ?, ?, ?, ?)")
                             .arg(QLatin1String(table)),
                      {p.first, p.second, goods, stock, company, partner, stockType}))
            return false;
    return true;
}

// Pseudo warehouses of the consignment openings by kind.
QString consignmentStock(qint64 kind)
{
    if (kind == 1)
        return QStringLiteral("9999900002");
    if (kind == 5)
        return QStringLiteral("9999900003");
    throw MethodError("malformed arguments: kind 1 (consigned out) or 5 (consigned in) expected");
}

// The subjects the consignment and lent/borrowed openings make up follow their lines' values.
bool syncPartnerStockAccounts(sqlite3* h, const QString& company)
{
    const struct {
        const char* key;
        const char* fallback;
        const char* sql;
    } kept[] = {
        {"ACCOUNT_ENTRUST_OUT_ID", "0000100008", "SELECT IFNULL(SUM(CostSumTo), 0) FROM AAAAAEM WHERE CompanyID = ? AND StockID = '9999900002'"},
        {"ACCOUNT_ENTRUST_IN_ID", "0000200003", "SELECT IFNULL(SUM(CostSumTo), 0) FROM AAAAAEM WHERE CompanyID = ? AND StockID = '9999900003'"},
        {"ACCOUNT_LENDOUT_GOODS_ID", "0000100006", "SELECT IFNULL(SUM(SumTo), 0) FROM AAAAAEF WHERE CompanyID = ? AND StockID = '9999999999'"},
        {"ACCOUNT_BORROWIN_GOODS_ID", "0000200002", "SELECT IFNULL(SUM(SumTo), 0) FROM AAAAAEF WHERE CompanyID = ? AND StockID = '9999999998'"},
    };
    for (const auto& k : kept)
        if (!setAccountOpening(h, company, accountOf(h, k.key, k.fallback), store::scalar(h, QLatin1String(k.sql), {company}).toDouble()))
            return false;
    return true;
}

// (1188) user, company, partner ("%" all), kind (1 consigned out, 5 consigned in), class, var
// result: the class's subclasses with their sums, then its goods with their consignment openings
// (0 without one).
void prepareOpeningConsignment(Call& c)
{
    requireOpeningCaller(c, 6, "SrvPrepareOpeningConsignment");
    sqlite3* h = requireDb(c).handle();
    const QString stock = consignmentStock(c.integer(3));
    QString partner = c.text(2).trimmed();
    if (partner.isEmpty() || partner == md::kRoot)
        partner = QStringLiteral("%");
    QString classId = c.text(4).trimmed();
    if (classId.isEmpty() || classId.compare(QLatin1String("ALL_LIST"), Qt::CaseInsensitive) == 0)
        classId = md::kRoot;
    const QString lines = QStringLiteral(
        "WITH l AS (SELECT WareID, SUM(Quantity) AS q, SUM(ReferQuantity) AS r, SUM(TaxSumTo) AS t, SUM(CostSumTo) AS s "
        "FROM AAAAAEM WHERE CompanyID = ?1 AND StockID = ?2 AND (?3 = '%' OR ClientID = ?3) GROUP BY WareID) ");
    const QString cols = QStringLiteral(
        "g.ParentID, g.CodeName AS pCodeName, g.LongName AS pLongName, IFNULL(g.Standard, '') AS Standard, "
        "IFNULL(g.WareType, '') AS WareType, "
        "IFNULL(g.ProducingArea, '') AS ProducingArea, ");
    const QString sql =
        lines
        + QStringLiteral("SELECT * FROM (SELECT %1 '' AS UnitName, IFNULL(SUM(l.q), 0) AS Quantity, IFNULL(SUM(l.r), 0) AS ReferQuantity, "
                         "IFNULL(SUM(l.t), 0) AS TaxAtion, IFNULL(SUM(l.s), 0) AS CostSumTo, g.SelfID, g.IndexID, 1 AS NodeSum "
                         "FROM AAAAAFT g LEFT JOIN l ON substr(l.WareID, 1, length(g.SelfID)) = g.SelfID WHERE g.ParentID = ?4 "
                         "AND g.SelfID <> '00000' AND IFNULL(g.NodeSum, 0) > 0 AND IFNULL(g.deleted, 0) = 0 GROUP BY g.SelfID "
                         "ORDER BY g.SelfID) UNION ALL SELECT * FROM (SELECT %1 COALESCE(NULLIF(g.UnitName, ''), (SELECT n.LongName "
                         "FROM AAAAAFN n WHERE n.SelfID = g.UnitID AND g.UnitID <> ''), g.UnitName0, '') AS UnitName, IFNULL(l.q, 0), IFNULL(l.r, 0), "
                         "IFNULL(l.t, 0), IFNULL(l.s, 0), g.SelfID, g.IndexID, 0 FROM AAAAAFT g LEFT JOIN l ON l.WareID = g.SelfID "
                         "WHERE g.ParentID = ?4 AND g.SelfID <> '00000' AND IFNULL(g.NodeSum, 0) = 0 AND IFNULL(g.deleted, 0) = 0 "
                         "AND IFNULL(g.IsServiceWare, 0) = 0 ORDER BY g.SelfID)")
              .arg(cols);
    const int n = md::prepareRows(c, md::kQueryProvider, h, sql, {c.text(1).trimmed(), stock, partner, classId}, "opening consignment");
    c.setResult(n < 0 ? -1 : 0);
}

// (1048) user, company, goods, partner, quantity, reference quantity, amount without tax, five
// empty texts, cost amount, kind, tax rate, tax-inclusive amount, serial text, var result: the
// partner's consignment opening of the goods, replaced; 0 quantity and amounts clear it. The
// new line's IndexID. -3 a negative figure, -52 a serial held elsewhere or given twice, -100
// the books are opened, -130 a reference quantity the goods has not, -200 / -201 the goods /
// the partner is a class or deleted.
void saveOpeningConsignment(Call& c)
{
    requireOpeningCaller(c, 18, "SrvSaveOpeningConsignment");
    sqlite3* h = requireDb(c).handle();
    const QString stock = consignmentStock(c.integer(13));
    if (bills::booksOpen(h))
        return c.setResult(-100);
    const QString company = c.text(1).trimmed(), goods = c.text(2).trimmed(), partner = c.text(3).trimmed();
    if (!openingLeaf(h, "AAAAAFT", goods))
        return c.setResult(-200);
    if (!openingLeaf(h, "AAAAABY", partner))
        return c.setResult(-201);
    if (const QString refused = numbers::checkArgs(c.args(),
                                                   {{4, "Quantity", numbers::Sign::Any}, {5, "ReferQuantity", numbers::Sign::Any},
                                                    {6, "SumTo", numbers::Sign::Any}, {12, "CostSumTo", numbers::Sign::Any},
                                                    {14, "Tax", numbers::Sign::Any}, {15, "TaxSumTo", numbers::Sign::Any}},
                                                   bills::Decimals::read(h));
        !refused.isEmpty())
        return c.refuse(-1, refused);
    const int dec = bills::Decimals::read(h).sum;
    const double qty = c.real(4), refer = c.real(5), net = bills::roundTo(c.real(6), dec), cost = bills::roundTo(c.real(12), dec);
    const double rate = c.real(14), gross = bills::roundTo(c.real(15), dec);
    if (qty < 0 || net < 0 || cost < 0 || gross < 0 || rate < 0)
        return c.setResult(-3);
    if (referRefused(h, goods, refer))
        return c.setResult(-130);
    const bool clears = std::abs(qty) < 1e-9 && std::abs(gross) < 1e-9 && std::abs(cost) < 1e-9;
    const auto serials = clears ? QList<QPair<QString, QString>>() : SerialPairs(c.text(16));
    const store::Sql own(QStringLiteral("StockID = ? AND CompanyID = ? AND ClientID = ?"), stock, company, partner);
    if (!serialsFree(h, serials, "AAAACDW", "AAAACDV", goods, own))
        return c.setResult(-52);
    const QVariantList key{company, stock, partner, goods};
    const QString where = QStringLiteral("CompanyID = ? AND StockID = ? AND ClientID = ? AND WareID = ?");
    if (!runQuiet(h, QStringLiteral("DELETE FROM AAAAAEN WHERE IndexID IN (SELECT IndexID FROM AAAAAEM WHERE %1)").arg(where), key)
        || !runQuiet(h, QStringLiteral("DELETE FROM AAAAAEM WHERE ") + where, key)
        || !runQuiet(h, QStringLiteral("DELETE FROM AAAACDW WHERE ") + where, key))
        return c.setResult(-2);
    qint64 line = 0;
    if (!clears) {
        if (!runQuiet(h, QStringLiteral("INSERT INTO AAAAAEM(WareID, ClientID, CompanyID, StockID, Quantity, ReferQuantity, SumTo, "
                                        "CostSumTo, TaxRate, TaxSumTo) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                      {goods, partner, company, stock, qty, refer, net, cost, rate, gross}))
            return c.setResult(-2);
        line = sqlite3_last_insert_rowid(h);
        if (!insertSerials(h, "AAAACDW", serials, goods, stock, company, partner, int(c.integer(13))))
            return c.setResult(-2);
    }
    c.setResult(syncPartnerStockAccounts(h, company) ? line : -2);
}

// The four kinds of goods held with partners, by their pseudo partner IDs.
bool isLendBorrowKind(const QString& id)
{
    return id == QLatin1String("9999999999") || id == QLatin1String("9999999998") || id == QLatin1String("9999999996")
           || id == QLatin1String("9999999997");
}

// A save of the entry window waits under its tag until 1038 binds it.
QString stagedKey(const QString& tag)
{
    return QLatin1Char('#') + tag;
}

// (1130) user, company, colour/size grid mode, pseudo partner ID, "B" the openings or "E" the
// stock now, var result: a row per partner and goods; the number of rows, -1 without any,
// -100 an unknown pseudo partner ID or view.
void prepareLendBorrowStock(Call& c)
{
    requireArgs(c, 6, "SrvPrepareLendBorrowStock");
    c.requireOwnUser(0);
    sqlite3* h = requireDb(c).handle();
    const QString kind = c.text(3).trimmed(), view = c.text(4).trimmed().toUpper();
    // The stock now is the status report's (427 lent and borrowed, 463 repair goods); the
    // openings are the opening right's.
    const bool repair = kind == QLatin1String("9999999996") || kind == QLatin1String("9999999997");
    md::requireClientRight(c, view == QLatin1String("E") ? (repair ? 463 : 427) : kOpeningRight, 1);
    if (!isLendBorrowKind(kind) || (view != QLatin1String("B") && view != QLatin1String("E"))) {
        c.clearPrepared(md::kQueryProvider);
        return c.setResult(-100);
    }
    const QString table = view == QLatin1String("B") ? QStringLiteral("AAAAAEF") : QStringLiteral("AAAAAED");
    const bool cost = md::holdsRight(c, kCostRight, 1);
    const QString sql = QStringLiteral(
                            "SELECT IFNULL(p.LongName, '') AS 单位名称, IFNULL(g.LongName, '') AS 商品名称, IFNULL(g.Standard, '') AS 商品规格, "
                            "IFNULL(g.WareType, '') AS 商品型号, IFNULL(g.CodeName, '') AS 商品编号, SUM(l.Quantity) AS 数量, "
                            "SUM(l.ReferQuantity) AS 参考数量, %1 AS 金额, l.ClientID AS B_ID, l.WareID AS P_ID, l.WareID AS SelfID, "
                            "MIN(l.IndexID) AS IndexID FROM %2 l LEFT JOIN AAAAABY p ON p.SelfID = l.ClientID "
                            "LEFT JOIN AAAAAFT g ON g.SelfID = l.WareID WHERE l.CompanyID = ? AND l.StockID = ? "
                            "GROUP BY l.ClientID, l.WareID ORDER BY p.LongName, g.CodeName")
                            .arg(cost ? QStringLiteral("SUM(l.SumTo)") : QStringLiteral("0.0"), table);
    const int n = md::prepareRows(c, md::kQueryProvider, h, sql, {c.text(1).trimmed(), kind}, "lent and borrowed goods");
    c.setResult(n < 0 ? -2 : (n == 0 ? -1 : n));
}

// (1132) user, company, partner, pseudo partner ID, var result: the partner's opening lines for
// the entry window; -100 an unknown pseudo partner ID.
void prepareLendBorrowLines(Call& c)
{
    requireOpeningCaller(c, 5, "SrvPrepareLendBorrowLines");
    sqlite3* h = requireDb(c).handle();
    if (!isLendBorrowKind(c.text(3).trimmed())) {
        c.clearPrepared(md::kQueryProvider);
        return c.setResult(-100);
    }
    const QString sql = QStringLiteral(
        "SELECT l.ClientID, l.WareID, IFNULL(p.LongName, '') AS ClientName, IFNULL(g.LongName, '') AS WareName, l.Quantity, "
        "l.ReferQuantity, IFNULL(g.Standard, '') AS Standard, IFNULL(g.WareType, '') AS WareType, "
        "CASE WHEN l.Quantity <> 0 THEN l.SumTo / l.Quantity ELSE 0 END AS Price, l.SumTo, IFNULL(g.CodeName, '') AS WareCode, "
        "IFNULL(g.StrictSerial, 0) AS StrictSerial FROM AAAAAEF l LEFT JOIN AAAAABY p ON p.SelfID = l.ClientID "
        "LEFT JOIN AAAAAFT g ON g.SelfID = l.WareID WHERE l.CompanyID = ? AND l.StockID = ? AND l.ClientID = ? ORDER BY l.IndexID");
    const int n = md::prepareRows(c, md::kQueryProvider, h, sql, {c.text(1).trimmed(), c.text(3).trimmed(), c.text(2).trimmed()},
                                  "lent and borrowed lines");
    c.setResult(n < 0 ? -2 : 0);
}

bool deleteLendBorrow(sqlite3* h, const QString& company, const QString& stock, const QString& partner, const QString& goods)
{
    const store::Sql where(QStringLiteral("CompanyID = ? AND StockID = ? AND ClientID = ? AND (? = '' OR WareID = ?5)"), company, stock, partner,
                           goods, goods);
    return runQuiet(h, QStringLiteral("DELETE FROM AAAAAEG WHERE IndexID IN (SELECT IndexID FROM AAAAAEF WHERE %1)").arg(where.text()), where.values())
           && runQuiet(h, QStringLiteral("DELETE FROM AAAAAEF WHERE ") + where.text(), where.values())
           && runQuiet(h, QStringLiteral("DELETE FROM AAAACDU WHERE ") + where.text(), where.values());
}

// (1061) user, company, partner, goods, pseudo partner ID, var result: the partner's opening
// line of the goods goes. -100 the books are opened.
void deleteLendBorrowLine(Call& c)
{
    requireOpeningCaller(c, 6, "SrvDeleteLendBorrowLine");
    sqlite3* h = requireDb(c).handle();
    const QString kind = c.text(4).trimmed(), goods = c.text(3).trimmed();
    if (!isLendBorrowKind(kind) || goods.isEmpty())
        throw MethodError("malformed arguments: a goods and a pseudo partner ID of the lent and borrowed goods expected");
    if (bills::booksOpen(h))
        return c.setResult(-100);
    const QString company = c.text(1).trimmed();
    c.setResult(deleteLendBorrow(h, company, kind, c.text(2).trimmed(), goods) && syncPartnerStockAccounts(h, company) ? 0 : -2);
}

// (1012) user, company, partner, goods, quantity, reference quantity, amount, pseudo partner ID
// (the list's line, replacing the partner's line of the goods) or the entry window's save tag
// (a line waiting for 1038), price, serial text, var result: the line's IndexID. -3 a negative
// figure, -52 a serial held elsewhere or given twice, -100 the books are opened, -130 a
// reference quantity the goods has not, -200 / -201 the goods / the partner is a class or deleted.
void saveLendBorrowLine(Call& c)
{
    requireOpeningCaller(c, 11, "SrvSaveLendBorrowLine");
    sqlite3* h = requireDb(c).handle();
    const QString company = c.text(1).trimmed(), partner = c.text(2).trimmed(), goods = c.text(3).trimmed();
    const QString place = c.text(7).trimmed();
    if (place.isEmpty() || place.size() > 25)
        throw MethodError("malformed arguments: a pseudo partner ID or a save tag expected");
    const QString stock = isLendBorrowKind(place) ? place : stagedKey(place);
    if (bills::booksOpen(h))
        return c.setResult(-100);
    if (!openingLeaf(h, "AAAAAFT", goods))
        return c.setResult(-200);
    if (!openingLeaf(h, "AAAAABY", partner))
        return c.setResult(-201);
    if (const QString refused = numbers::checkArgs(c.args(),
                                                   {{4, "Quantity", numbers::Sign::Any}, {5, "ReferQuantity", numbers::Sign::Any},
                                                    {6, "SumTo", numbers::Sign::Any}, {8, "Price", numbers::Sign::Any}},
                                                   bills::Decimals::read(h));
        !refused.isEmpty())
        return c.refuse(-1, refused);
    const double qty = c.real(4), refer = c.real(5), amount = bills::roundTo(c.real(6), bills::Decimals::read(h).sum);
    if (qty < 0 || amount < 0)
        return c.setResult(-3);
    if (referRefused(h, goods, refer))
        return c.setResult(-130);
    const auto serials = SerialPairs(c.text(9));
    // The partner's own serials of the goods are the line's: a save replaces them, and the
    // entry window sends its loaded lines again before 1038 replaces the old ones.
    const store::Sql own(QStringLiteral("CompanyID = ? AND ClientID = ?"), company, partner);
    if (!serialsFree(h, serials, "AAAACDU", "AAAACDT", goods, own))
        return c.setResult(-52);
    if (!deleteLendBorrow(h, company, stock, partner, goods))
        return c.setResult(-2);
    if (!runQuiet(h, QStringLiteral("INSERT INTO AAAAAEF(WareID, StockID, ClientID, CompanyID, Quantity, ReferQuantity, SumTo, SaveTag) "
                                    "VALUES(?, ?, ?, ?, ?, ?, ?, ?)"),
                  {goods, stock, partner, company, qty, refer, amount, isLendBorrowKind(place) ? QString() : place}))
        return c.setResult(-2);
    const qint64 line = sqlite3_last_insert_rowid(h);
    if (!insertSerials(h, "AAAACDU", serials, goods, stock, company, partner, 0) || !syncPartnerStockAccounts(h, company))
        return c.setResult(-2);
    c.setResult(line);
}

// (1038) user, company, partner, pseudo partner ID, save tag, var result: the lines saved under
// the tag become the partner's opening lines of the kind, in place of the earlier ones.
void finishLendBorrowBill(Call& c)
{
    requireOpeningCaller(c, 6, "SrvFinishLendBorrowBill");
    sqlite3* h = requireDb(c).handle();
    const QString company = c.text(1).trimmed(), partner = c.text(2).trimmed(), kind = c.text(3).trimmed(), tag = c.text(4).trimmed();
    if (!isLendBorrowKind(kind) || tag.isEmpty())
        throw MethodError("malformed arguments: a pseudo partner ID and a save tag expected");
    if (bills::booksOpen(h))
        return c.setResult(-100);
    const bool ok = deleteLendBorrow(h, company, kind, partner, QString())
                    && runQuiet(h, QStringLiteral("UPDATE AAAAAEF SET StockID = ?, SaveTag = '' WHERE CompanyID = ? AND ClientID = ? "
                                                  "AND StockID = ?"),
                                {kind, company, partner, stagedKey(tag)})
                    && runQuiet(h, QStringLiteral("UPDATE AAAACDU SET StockID = ? WHERE CompanyID = ? AND ClientID = ? AND StockID = ?"),
                                {kind, company, partner, stagedKey(tag)})
                    && syncPartnerStockAccounts(h, company);
    c.setResult(ok ? 0 : -2);
}

// Off-book opening lines (AAAAAEU) by company, partner, goods, stock type, batch and production
// date. A bill window's save stores its lines under a tag (ClientID empty) until 1508 binds them.
const char* const kOffBookWhere =
    "CompanyID = ? AND ClientID = ? AND WareID = ? AND StockType = ? AND IFNULL(BlockNumber, '') = ? "
    "AND IFNULL(substr(ProduceDate, 1, 10), '') = ? AND SaveTag = ''";

// (1505) user, company, partner (empty: all), var result: the committed off-book opening lines.
void prepareOffBookStock(Call& c)
{
    requireOpeningCaller(c, 4, "SrvPrepareOffBookStock");
    sqlite3* h = requireDb(c).handle();
    const QString sql = QStringLiteral(
        "SELECT IFNULL(p.LongName, '') AS 单位名称, IFNULL(g.LongName, '') AS 商品名称, IFNULL(g.Standard, '') AS 商品规格, "
        "IFNULL(g.WareType, '') AS 商品型号, IFNULL(g.CodeName, '') AS 商品编号, IFNULL(substr(l.ProduceDate, 1, 10), '') AS 生产日期, "
        "IFNULL(l.BlockNumber, '') AS 批号, IFNULL(t.LongName, '') AS 库存类型, l.Quantity AS 数量, l.ReferQuantity AS 参考数量, "
        "l.ClientID AS B_ID, l.WareID AS P_ID, l.StockType AS R_ID, IFNULL(t.NEGATIVE, '') AS negative, l.WareID AS SelfID, "
        "l.IndexID FROM AAAAAEU l LEFT JOIN AAAAABY p ON p.SelfID = l.ClientID LEFT JOIN AAAAAFT g ON g.SelfID = l.WareID "
        "LEFT JOIN AAAAADM t ON t.SelfID = l.StockType WHERE l.CompanyID = ?1 AND l.SaveTag = '' AND (?2 = '' OR l.ClientID = ?2) "
        "ORDER BY p.LongName, g.CodeName, l.IndexID");
    const int n = md::prepareRows(c, md::kQueryProvider, h, sql, {c.text(1).trimmed(), c.text(2).trimmed()}, "off-book openings");
    c.setResult(n < 0 ? -2 : 0);
}

QVariantList offBookKey(const QString& company, const QString& partner, const QString& goods, const QString& type,
                        const QString& batch, const QString& date)
{
    return {company, partner, goods, type, batch.trimmed(), date.trimmed().left(10)};
}

// (1506) user, company, partner, goods, stock type, production date, "", "", "", batch, var
// result: the committed line of that key goes. -100 the books are opened.
void deleteOffBookLine(Call& c)
{
    requireOpeningCaller(c, 11, "SrvDeleteOffBookLine");
    sqlite3* h = requireDb(c).handle();
    if (bills::booksOpen(h))
        return c.setResult(-100);
    const QVariantList key = offBookKey(c.text(1).trimmed(), c.text(2).trimmed(), c.text(3).trimmed(), c.text(4).trimmed(),
                                        c.text(9), c.text(5));
    const bool ok = runQuiet(h, QStringLiteral("DELETE FROM AAAAAEV WHERE IndexID IN (SELECT IndexID FROM AAAAAEU WHERE %1)")
                                    .arg(QLatin1String(kOffBookWhere)),
                             key)
                    && runQuiet(h, QStringLiteral("DELETE FROM AAAAAEU WHERE ") + QLatin1String(kOffBookWhere), key);
    c.setResult(ok ? 0 : -2);
}

// (1507) user, company, goods, partner SelfID (the list's edit: the partner's line of that key,
// replaced) or a save tag (the bill window: a line waiting for 1508), quantity, reference
// quantity, batch, production date, "", "", "", stock type, var result: the line's IndexID.
// -3 a quantity below zero that the stock type does not allow, -100 the books are opened,
// -130 a reference quantity the goods has not, -200 / -202 the goods / the stock type is a
// class or deleted.
void saveOffBookLine(Call& c)
{
    requireOpeningCaller(c, 13, "SrvSaveOffBookLine");
    sqlite3* h = requireDb(c).handle();
    const QString company = c.text(1).trimmed(), goods = c.text(2).trimmed(), place = c.text(3).trimmed();
    const QString type = c.text(11).trimmed();
    if (place.isEmpty() || place.size() > 25)
        throw MethodError("malformed arguments: a partner or a save tag expected");
    if (bills::booksOpen(h))
        return c.setResult(-100);
    if (!openingLeaf(h, "AAAAAFT", goods))
        return c.setResult(-200);
    if (!openingLeaf(h, "AAAAADM", type))
        return c.setResult(-202);
    if (const QString refused = numbers::checkArgs(c.args(), {{4, "Quantity", numbers::Sign::Any}, {5, "ReferQuantity", numbers::Sign::Any}},
                                                   bills::Decimals::read(h));
        !refused.isEmpty())
        return c.refuse(-1, refused);
    const double qty = c.real(4), refer = c.real(5);
    if (qty < 0 && store::scalar(h, QStringLiteral("SELECT IFNULL(NEGATIVE, '') FROM AAAAADM WHERE SelfID = ?"), {type}).toString().trimmed()
                       == QLatin1String("0"))
        return c.setResult(-3);
    if (referRefused(h, goods, refer))
        return c.setResult(-130);
    // A live partner's SelfID binds the line at once; anything else is a save's tag.
    const bool direct = openingLeaf(h, "AAAAABY", place);
    const QString date = c.text(7).trimmed().left(10), batch = c.text(6).trimmed().left(30);
    if (!date.isEmpty() && !QDate::fromString(date, Qt::ISODate).isValid())
        throw MethodError("malformed arguments: a production date YYYY-MM-DD expected");
    if (direct) {
        const QVariantList key = offBookKey(company, place, goods, type, batch, date);
        if (!runQuiet(h, QStringLiteral("DELETE FROM AAAAAEV WHERE IndexID IN (SELECT IndexID FROM AAAAAEU WHERE %1)")
                             .arg(QLatin1String(kOffBookWhere)),
                      key)
            || !runQuiet(h, QStringLiteral("DELETE FROM AAAAAEU WHERE ") + QLatin1String(kOffBookWhere), key))
            return c.setResult(-2);
    }
    if (!runQuiet(h, QStringLiteral("INSERT INTO AAAAAEU(WareID, ClientID, CompanyID, StockType, Quantity, ReferQuantity, BlockNumber, "
                                    "ProduceDate, SaveTag) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  {goods, direct ? place : QString(), company, type, qty, refer, batch, date.isEmpty() ? QVariant() : QVariant(date),
                   direct ? QString() : place}))
        return c.setResult(-2);
    c.setResult(sqlite3_last_insert_rowid(h));
}

// (1508) user, company, partner, save tag, var result: the lines stored under the tag become the
// partner's off-book openings in place of the earlier ones.
void commitOffBookLines(Call& c)
{
    requireOpeningCaller(c, 5, "SrvCommitOpeningOffBookLines");
    sqlite3* h = requireDb(c).handle();
    const QString company = c.text(1).trimmed(), partner = c.text(2).trimmed(), tag = c.text(3).trimmed();
    if (tag.isEmpty())
        throw MethodError("malformed arguments: a save tag expected");
    if (bills::booksOpen(h))
        return c.setResult(-100);
    if (!openingLeaf(h, "AAAAABY", partner))
        return c.setResult(-201);
    const bool ok =
        runQuiet(h, QStringLiteral("DELETE FROM AAAAAEV WHERE IndexID IN (SELECT IndexID FROM AAAAAEU WHERE CompanyID = ? AND "
                                   "ClientID = ? AND SaveTag = '')"),
                 {company, partner})
        && runQuiet(h, QStringLiteral("DELETE FROM AAAAAEU WHERE CompanyID = ? AND ClientID = ? AND SaveTag = ''"), {company, partner})
        && runQuiet(h, QStringLiteral("UPDATE AAAAAEU SET ClientID = ?, SaveTag = '' WHERE CompanyID = ? AND SaveTag = ?"),
                    {partner, company, tag});
    c.setResult(ok ? 0 : -2);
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
    r.add({1188, QStringLiteral("SrvPrepareOpeningConsignment"), Access::Operator, Tx::None, openings::prepareOpeningConsignment});
    r.add({1048, QStringLiteral("SrvSaveOpeningConsignment"), Access::Operator, Tx::Write, openings::saveOpeningConsignment});
    r.add({1130, QStringLiteral("SrvPrepareLendBorrowStock"), Access::Operator, Tx::None, openings::prepareLendBorrowStock});
    r.add({1132, QStringLiteral("SrvPrepareLendBorrowLines"), Access::Operator, Tx::None, openings::prepareLendBorrowLines});
    r.add({1061, QStringLiteral("SrvDeleteLendBorrowLine"), Access::Operator, Tx::Write, openings::deleteLendBorrowLine});
    r.add({1012, QStringLiteral("SrvSaveLendBorrowLine"), Access::Operator, Tx::Write, openings::saveLendBorrowLine});
    r.add({1038, QStringLiteral("SrvFinishLendBorrowBill"), Access::Operator, Tx::Write, openings::finishLendBorrowBill});
    r.add({1505, QStringLiteral("SrvPrepareOpeningOffBookStock"), Access::Operator, Tx::None, openings::prepareOffBookStock});
    r.add({1506, QStringLiteral("SrvDeleteOffBookLine"), Access::Operator, Tx::Write, openings::deleteOffBookLine});
    r.add({1507, QStringLiteral("SrvSaveOpeningOffBookLine"), Access::Operator, Tx::Write, openings::saveOffBookLine});
    r.add({1508, QStringLiteral("SrvCommitOpeningOffBookLines"), Access::Operator, Tx::Write, openings::commitOffBookLines});
}

} // namespace server
