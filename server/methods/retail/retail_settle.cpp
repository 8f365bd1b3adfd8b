// Retail settlement: the till books the money of a retail bill at once and leaves the stock to
// the sales bills the completed retail bills are settled into. 1138 lists the retail bills of a
// period; 1042 merges the unsettled ones into sales (117) and sales return (118) bills, each paid
// from the advance receipt the till put on the retail partner, and posts them (or keeps them as
// drafts) in one transaction; a sales bill whose post is refused keeps nothing, leaves its retail
// bills unsettled with the reason, and the others settle. A settled retail bill names its sales
// bill in BakBillID and is never settled again. 1323 sums the
// retail sales and returns by goods, department or day, and before settlement against the stock.
#include "server/posting/Posting.h"

#include "server/core/Method.h"
#include "server/core/Session.h"
#include "server/methods/MasterDataCommon.h"
#include "server/store/Db.h"

#include <QDate>
#include <QHash>
#include <cmath>
#include <map>
#include <sqlite3.h>
#include <tuple>

namespace server::retailsettle {

namespace {

constexpr int kRightSettle = 543;
constexpr int kRightRetailQuery = 414;
constexpr int kRightOthersBills = 558;

bool settleDate(const QString& t) { return QDate::fromString(t.left(10), Qt::ISODate).isValid(); }

// (1138) 0 user, 1 company, 2 start, 3 end, 4 operator filter ("" every operator, as the
// settlement lists them; "00000" every operator for the query; else that operator), 5 the
// constant 1, 6 with settled bills, 7 result: the bill count, rows on QueryProvider.
void listRetailBills(Call& c)
{
    md::requireArgs(c, 8, "SrvListRetailBills");
    const QString user = c.requireOwnUser(0);
    const QString filter = c.text(4).trimmed();
    md::requireClientRight(c, filter.isEmpty() ? kRightSettle : kRightRetailQuery, 1);
    if (filter == md::kAdmin || (!filter.isEmpty() && filter != user))
        md::requireClientRight(c, kRightOthersBills, 1);
    const QString start = c.text(2).left(10), end = c.text(3).left(10);
    if (!settleDate(start) || !settleDate(end))
        return c.setResult(-1);
    const bool withSettled = c.arg(6).toBool();
    const QString sql = QStringLiteral(
        "SELECT k.BillType, substr(k.Date, 1, 10) AS Date, IFNULL(k.DateTimes, k.Date) AS DateTimes, k.Number, "
        "IFNULL(e.LongName, '') AS eName, IFNULL(s.LongName, '') AS KName, IFNULL(k.summary, '') AS Summary, "
        "IFNULL(k.ErrorMess, '') AS ErrorMess, k.BillID, k.PersonID, k.StockID, CASE WHEN IFNULL(k.BakBillID, 0) = 0 THEN 3 ELSE 2 END AS Draft "
        "FROM AAAAABK k LEFT JOIN AAAAADG e ON e.SelfID = k.PersonID LEFT JOIN AAAAAEO s ON s.SelfID = k.StockID "
        "WHERE k.Draft = 3 AND k.StageID IS NULL AND k.BillType IN (117, 118) AND k.CompanyID = ?1 "
        "AND substr(k.Date, 1, 10) BETWEEN ?2 AND ?3 AND (?4 = '' OR ?4 = '00000' OR k.AuditingMan = ?4) "
        "AND (?5 = 1 OR IFNULL(k.BakBillID, 0) = 0) ORDER BY k.Date, k.BillID");
    const int n = md::prepareRows(c, QStringLiteral("QueryProvider"), c.handle(), sql,
                                  {c.text(1).trimmed(), start, end, filter, withSettled ? 1 : 0}, "the retail bill list");
    c.setResult(n > 0 ? 0 : n == 0 ? -2 : -1);
}

// What the list shows beside a retail bill whose sales bill the post refused.
QString settleErrorText(sqlite3* h, const bills::Outcome& o)
{
    const QString goods = o.goods.isEmpty()
                              ? QString()
                              : store::scalar(h, QStringLiteral("SELECT IFNULL(LongName, '') FROM AAAAAFT WHERE SelfID = ?"), {o.goods}).toString();
    switch (o.code) {
    case -1: return goods.isEmpty() ? QStringLiteral("过账失败") : QStringLiteral("商品库存不足：") + goods;
    case -5:
    case -54: return QStringLiteral("商品没有成本价：") + goods;
    case -132: return QStringLiteral("商品已删除或是分类：") + goods;
    case -133: return QStringLiteral("往来单位不存在");
    case -11:
    case -12:
    case -13: return QStringLiteral("单据日期不在会计期间内");
    default: return QStringLiteral("过账失败，错误代码%1").arg(o.code);
    }
}

struct RetailBill {
    qint64 id = 0;
    int type = 0;
    QString date, client, person, stock, operatorId, branch;
};

// The sales bill a group of retail bills goes into.
struct Group {
    int salesType = 0;
    QString date, client, person, stock;
    std::vector<qint64> bills;
};

// (1042) 0 user, 1 company, 2 start, 3 end, 4 date mode (0 the bills' own dates, 1 the set
// date), 5 set date, 6 warehouse mode (0 one warehouse per sales bill, 1 several), 7 stock-out
// order, 8 merge mode (0 none, 1 by operator, 2 by handling employee), 9 save mode (0 post,
// 1 drafts), 10 right-590 flag, var 11-14 goods, partner, account, warehouse of the first
// refusal, 15 result: 0 when every retail bill settled, else the first refusing post's code with
// the message naming each retail bill left unsettled and why. The stock-out order is each goods'
// own costing.
void retailSettlement(Call& c)
{
    md::requireArgs(c, 16, "SrvRetailSettlement");
    const QString user = c.requireOwnUser(0);
    md::requireClientRight(c, kRightSettle, 1);
    const QString company = c.text(1).trimmed();
    const QString start = c.text(2).left(10), end = c.text(3).left(10);
    const bool setDate = c.integer(4) == 1;
    const QString theDate = c.text(5).left(10);
    const bool oneStock = c.integer(6) == 0;
    const int merge = int(c.integer(8));
    const bool drafts = c.integer(9) == 1;
    if (!settleDate(start) || !settleDate(end) || (setDate && !settleDate(theDate)))
        return c.setResult(-1);
    md::requireBillRight(c, 115, drafts ? 4 : 3);
    md::requireBillRight(c, 116, drafts ? 4 : 3);
    store::Db& db = *c.db();
    sqlite3* h = db.handle();
    store::Transaction tx(db);
    if (!tx.active())
        throw MethodError("the account set is busy");

    std::vector<RetailBill> bills;
    {
        store::Stmt q(h, QStringLiteral("SELECT BillID, BillType, substr(Date, 1, 10), ClientID, PersonID, StockID, AuditingMan, BranchID "
                                        "FROM AAAAABK WHERE Draft = 3 AND StageID IS NULL AND IFNULL(BakBillID, 0) = 0 "
                                        "AND BillType IN (117, 118) AND CompanyID = ? AND substr(Date, 1, 10) BETWEEN ? AND ? "
                                        "ORDER BY Date, BillID"));
        q.bindAll({company, start, end});
        while (q.step())
            bills.push_back({q.integer(0), int(q.integer(1)), q.text(2), q.text(3), q.text(4), q.text(5), q.text(6), q.text(7)});
    }
    // One sales bill per partner, type, date and (by the options) warehouse and operator or
    // employee; a retail bill settles alone when nothing merges.
    std::map<std::tuple<int, QString, QString, QString, QString, qint64>, Group> groups;
    for (const RetailBill& b : bills) {
        const int salesType = b.type == 117 ? 115 : 116;
        const QString date = setDate ? theDate : b.date;
        const QString by = merge == 1 ? b.operatorId : merge == 2 ? b.person : QString();
        const auto key = std::make_tuple(salesType, date, b.client, oneStock ? b.stock : QString(), by, merge == 0 ? b.id : 0);
        Group& g = groups[key];
        g.salesType = salesType;
        g.date = date;
        g.client = b.client;
        g.person = b.person;
        g.stock = b.stock;
        g.bills.push_back(b.id);
    }

    const QStringList& cols = bills::lineColumns();
    QStringList present;
    for (const QString& col : cols)
        present << (md::hasColumnCached(db, QStringLiteral("AAAAAAZ"), col) ? md::quoteIdent(col) : QStringLiteral("NULL"));
    const int ware = bills::lineColumnIndex(QStringLiteral("WareID"));
    const int type = bills::lineColumnIndex(QStringLiteral("BillType"));
    const int dateCol = bills::lineColumnIndex(QStringLiteral("Date"));
    const int tax = bills::lineColumnIndex(QStringLiteral("TaxSumTo"));
    const int net = bills::lineColumnIndex(QStringLiteral("DiscountSumTo"));
    const int account = bills::lineColumnIndex(QStringLiteral("AccountID"));
    const int orientation = bills::lineColumnIndex(QStringLiteral("Orientation"));
    const int sumTo = bills::lineColumnIndex(QStringLiteral("SumTo"));
    const int stockCol = bills::lineColumnIndex(QStringLiteral("StockID"));
    const int clientCol = bills::lineColumnIndex(QStringLiteral("ClientID"));
    const int companyCol = bills::lineColumnIndex(QStringLiteral("CompanyID"));
    const int costPrice = bills::lineColumnIndex(QStringLiteral("CostPrice"));
    const int unitRate = bills::lineColumnIndex(QStringLiteral("UnitRate"));
    auto intoPrice = [h](const QString& goods) {
        return store::scalar(h, QStringLiteral("SELECT IFNULL(IntoPrice, 0) FROM AAAAAFT WHERE SelfID = ?"), {goods}).toDouble();
    };
    const QString advance = bills::systemAccount(h, QStringLiteral("ACCOUNT_PREPARE_RECEIVE_ID"));
    const bool writePrice = c.arg(10).toBool() && bills::holdsRight(user, c.rights(), 590, 1);
    const bills::Decimals dec = bills::Decimals::read(h);
    // A group the post refuses goes back to its savepoint and the others settle: its retail bills
    // stay open and say why, for the list.
    struct Refused {
        const Group* group;
        bills::Outcome outcome;
    };
    std::vector<Refused> refused;
    int settled = 0;
    const auto settleGroup = [&](const Group& g) -> bills::Outcome {
        if (!md::runQuiet(h, QStringLiteral("INSERT INTO AAAAABG(BillType, Draft, Number, Date, CompanyID, ClientID, PayeeID, PersonID, "
                                            "StockID, summary, AuditingMan) VALUES(?, ?, '', ?, ?, ?, ?, ?, ?, '零售结存', ?)"),
                          {g.salesType, drafts ? 1 : 3, g.date, company, g.client, g.client, g.person, oneStock ? g.stock : QString(), user}))
            return bills::Outcome::fail(-2);
        const qint64 salesId = sqlite3_last_insert_rowid(h);
        bills::Stage stage;
        stage.dbPath = db.path();
        stage.billId = salesId;
        stage.owner = user;
        stage.billType = g.salesType;
        double paid = 0;
        for (qint64 retailId : g.bills) {
            store::Stmt lines(h, QStringLiteral("SELECT %1 FROM AAAAAAZ WHERE BillID = ? AND IFNULL(WareID, '') <> '' ORDER BY BillDetailID")
                                     .arg(present.join(u',')));
            lines.bind(1, retailId);
            while (lines.step()) {
                bills::Line l;
                for (int i = 0; i < cols.size(); ++i)
                    l.values << lines.value(i);
                l.values[type] = g.salesType;
                l.values[dateCol] = g.date;
                l.values[clientCol] = g.client;
                l.values[companyCol] = company;
                if (oneStock)
                    l.values[stockCol] = g.stock;
                // What the buyer paid for the line: its amount with tax, else its net amount.
                const double amount = std::fabs(l.num(tax)) > bills::kEps ? l.num(tax) : l.num(net);
                l.values[tax] = std::fabs(amount);
                // A returned goods comes back at what it cost, which the till does not know: its
                // purchase price (per base unit, the line's cost price per line unit), else the
                // post asks for one (-5).
                if (g.salesType == 116 && std::fabs(l.num(costPrice)) < bills::kEps) {
                    const double rate = std::fabs(l.num(unitRate)) < bills::kEps ? 1.0 : std::fabs(l.num(unitRate));
                    l.values[costPrice] = intoPrice(l.text(ware)) * rate;
                }
                paid += std::fabs(amount);
                l.detailId = bills::nextLineId(db);
                if (l.detailId <= 0)
                    return bills::Outcome::fail(-2);
                stage.lines.push_back(l);
            }
        }
        // The header shows what the buyer paid, as a sales bill typed at the screen does.
        if (!md::runQuiet(h, QStringLiteral("UPDATE AAAAABG SET SumTo = ? WHERE BillID = ?"), {bills::roundTo(paid, dec.sum), salesId}))
            return bills::Outcome::fail(-2);
        // The money the till booked on the partner's advance receipt pays the sales bill.
        bills::Line money;
        for (int i = 0; i < cols.size(); ++i)
            money.values << QVariant();
        money.values[account] = advance;
        money.values[orientation] = 1010;
        money.values[sumTo] = bills::roundTo(paid, dec.sum);
        money.values[type] = g.salesType;
        money.values[dateCol] = g.date;
        money.values[clientCol] = g.client;
        money.values[companyCol] = company;
        money.values[ware] = QString();
        money.detailId = bills::nextLineId(db);
        if (money.detailId <= 0)
            return bills::Outcome::fail(-2);
        stage.lines.push_back(money);

        if (drafts) {
            QStringList names{QStringLiteral("\"BillID\""), QStringLiteral("\"BillDetailID\"")};
            for (const QString& col : cols)
                names << md::quoteIdent(col);
            std::vector<QVariantList> rows;
            for (const bills::Line& l : stage.lines) {
                QVariantList r{salesId, l.detailId};
                r << l.values;
                rows.push_back(r);
            }
            QString err;
            if (!bills::insertRows(h, QStringLiteral("INSERT INTO AAAAAAR(%1) VALUES").arg(names.join(u',')), int(names.size()), rows, 16, &err))
                return bills::Outcome::fail(-2);
        } else {
            if (!md::runQuiet(h, QStringLiteral("UPDATE AAAAABG SET StageID = BillID WHERE BillID = ?"), {salesId}))
                return bills::Outcome::fail(-2);
            if (const bills::Outcome o = bills::postStaged(db, stage, user, writePrice); o.code < 0)
                return o;
            if (!md::runQuiet(h, QStringLiteral("UPDATE AAAAABG SET Draft = 2, StageID = NULL WHERE BillID = ?"), {salesId}))
                return bills::Outcome::fail(-2);
        }
        for (qint64 retailId : g.bills)
            if (!md::runQuiet(h, QStringLiteral("UPDATE AAAAABK SET BakBillID = ?, ErrorMess = '' WHERE BillID = ?"), {salesId, retailId}))
                return bills::Outcome::fail(-2);
        return {};
    };

    for (const auto& [key, g] : groups) {
        if (!md::runQuiet(h, QStringLiteral("SAVEPOINT settle_group")))
            throw MethodError("the settlement cannot begin a group");
        const bills::Outcome o = settleGroup(g);
        if (o.code < 0) {
            if (!md::runQuiet(h, QStringLiteral("ROLLBACK TO settle_group")))
                throw MethodError("a refused group cannot be undone");
            refused.push_back({&g, o});
        } else {
            settled += int(g.bills.size());
        }
        if (!md::runQuiet(h, QStringLiteral("RELEASE settle_group")))
            throw MethodError("the settlement cannot end a group");
    }
    QStringList named;
    for (const Refused& r : refused) {
        const QString text = settleErrorText(h, r.outcome);
        for (qint64 id : r.group->bills) {
            if (!md::runQuiet(h, QStringLiteral("UPDATE AAAAABK SET ErrorMess = ? WHERE BillID = ?"), {text, id}))
                throw MethodError("the reason of a refused retail bill cannot be kept");
            const QString number = store::scalar(h, QStringLiteral("SELECT IFNULL(NULLIF(Number, ''), 'ID ' || BillID) FROM AAAAABK WHERE BillID = ?"),
                                                 {id})
                                       .toString();
            named << QStringLiteral("%1（%2）").arg(number, text);
        }
    }
    QString err;
    if (!tx.commit(&err))
        throw MethodError(("commit failed: " + err).toStdString());
    if (refused.empty())
        return c.setResult(0);
    const bills::Outcome& first = refused.front().outcome;
    c.set(11, first.goods);
    c.set(12, first.partner);
    c.set(13, first.account);
    c.set(14, first.warehouse);
    c.refuse(first.code < 0 ? first.code : -1,
             QStringLiteral("%1张零售单已结存，%2张未结存：%3").arg(settled).arg(named.size()).arg(named.join(QStringLiteral("；"))));
}

// The retail lines of completed till bills of a company and period, in base units, with their
// amount paid (with tax, else net) and the sign of a sale (1) or a return (-1).
QString retailLines()
{
    return QStringLiteral("WITH rl AS (SELECT l.WareID, k.StockID, k.BranchID, substr(k.Date, 1, 10) AS Day, IFNULL(k.BakBillID, 0) AS Settled, "
                          "CASE WHEN k.BillType = 117 THEN 1 ELSE 0 END AS IsSale, ABS(IFNULL(l.Quantity, 0)) * %1 AS Qty, "
                          "ABS(CASE WHEN IFNULL(l.TaxSumTo, 0) <> 0 THEN l.TaxSumTo ELSE IFNULL(l.DiscountSumTo, 0) END) AS Amount "
                          "FROM AAAAAAZ l JOIN AAAAABK k ON k.BillID = l.BillID "
                          "WHERE k.Draft = 3 AND k.StageID IS NULL AND k.BillType IN (117, 118) AND k.CompanyID = ?1 "
                          "AND substr(k.Date, 1, 10) BETWEEN ?2 AND ?3 AND IFNULL(l.WareID, '') <> '') ")
        .arg(md::lineRate("l"));
}

const char* const kRetailSums =
    "IFNULL(SUM(CASE WHEN rl.IsSale = 1 THEN rl.Qty END), 0) AS SellQuantity, "
    "IFNULL(SUM(CASE WHEN rl.IsSale = 1 THEN rl.Amount END), 0) AS SellSumTo, "
    "IFNULL(SUM(CASE WHEN rl.IsSale = 0 THEN rl.Qty END), 0) AS ReturnQuantity, "
    "IFNULL(SUM(CASE WHEN rl.IsSale = 0 THEN rl.Amount END), 0) AS ReturnSumTo, "
    "IFNULL(SUM(CASE WHEN rl.IsSale = 1 THEN rl.Amount ELSE -rl.Amount END), 0) AS SumTo ";

// (1323) 0 user, 1 company, 2 kind letter (P goods, D department, S day, Y before settlement),
// 3-6 filter IDs (the first the goods class of kind P: its members, classes summed; empty for the
// flat list), 7 start, 8 end, 9 result: the row count, rows on QueryProvider. Kind Y takes the
// unsettled bills only and sets their goods against the stock of their warehouse.
void retailStatistics(Call& c)
{
    md::requireArgs(c, 10, "SrvRetailStatistics");
    c.requireOwnUser(0);
    md::requireClientRight(c, kRightSettle, 1);
    const QString kind = c.text(2).trimmed().toUpper();
    const QString start = c.text(7).left(10), end = c.text(8).left(10);
    if (!settleDate(start) || !settleDate(end) || kind.size() != 1 || !QStringLiteral("PDSY").contains(kind))
        return c.setResult(-1);
    QVariantList binds{c.text(1).trimmed(), start, end};
    QString sql = retailLines();
    const QString sums = QLatin1String(kRetailSums);
    const QString goodsCols = QStringLiteral("w.CodeName, w.LongName AS WareName, w.Standard AS standard, w.WareType, w.ProducingArea, "
                                             "COALESCE(NULLIF(w.UnitName, ''), w.UnitName0, '') AS UnitName, w.SelfID, w.ParentID, w.NodeSum, ");
    if (kind == QLatin1String("P")) {
        const QString parent = c.text(3).trimmed();
        if (parent.isEmpty()) {
            sql += QStringLiteral("SELECT %1 %2 FROM rl JOIN AAAAAFT w ON w.SelfID = rl.WareID GROUP BY w.SelfID ORDER BY w.SelfID")
                       .arg(goodsCols, sums);
        } else {
            // A class row sums the goods below it.
            sql += QStringLiteral("SELECT %1 %2 FROM AAAAAFT w LEFT JOIN rl ON rl.WareID = w.SelfID "
                                  "OR (w.NodeSum > 0 AND substr(rl.WareID, 1, length(w.SelfID)) = w.SelfID) "
                                  "WHERE w.ParentID = ?4 AND IFNULL(w.deleted, 0) = 0 GROUP BY w.SelfID ORDER BY w.SelfID")
                       .arg(goodsCols, sums);
            binds << parent;
        }
    } else if (kind == QLatin1String("D")) {
        sql += QStringLiteral("SELECT IFNULL(b.CodeName, '') AS CodeName, IFNULL(b.LongName, '') AS BranchName, rl.BranchID AS SelfID, "
                              "0 AS NodeSum, %1 FROM rl LEFT JOIN AAAAABS b ON b.SelfID = rl.BranchID GROUP BY rl.BranchID ORDER BY rl.BranchID")
                   .arg(sums);
    } else if (kind == QLatin1String("S")) {
        sql = QStringLiteral("%1, pref AS (SELECT substr(k.Date, 1, 10) AS Day, SUM(ABS(IFNULL(l.SumTo, 0))) AS Perfer FROM AAAAAAZ l "
                             "JOIN AAAAABK k ON k.BillID = l.BillID WHERE k.Draft = 3 AND k.StageID IS NULL AND k.CompanyID = ?1 "
                             "AND substr(k.Date, 1, 10) BETWEEN ?2 AND ?3 AND IFNULL(l.WareID, '') = '' AND l.Orientation = 1011 "
                             "GROUP BY 1) SELECT rl.Day AS Date, %2, IFNULL(MAX(pref.Perfer), 0) AS PerferSumTo, rl.Day AS SelfID, 0 AS NodeSum "
                             "FROM rl LEFT JOIN pref ON pref.Day = rl.Day GROUP BY rl.Day ORDER BY rl.Day")
                  .arg(retailLines().trimmed(), sums);
    } else {
        sql += QStringLiteral("SELECT %1 IFNULL(s.LongName, '') AS StockName, %2, "
                              "IFNULL((SELECT SUM(e.Quantity) FROM AAAAAEY e WHERE e.WareID = rl.WareID AND e.StockID = rl.StockID AND e.CompanyID = ?1), 0) AS StockQuantity, "
                              "IFNULL((SELECT SUM(e.SumTo) FROM AAAAAEY e WHERE e.WareID = rl.WareID AND e.StockID = rl.StockID AND e.CompanyID = ?1), 0) AS StockSumTo "
                              "FROM rl JOIN AAAAAFT w ON w.SelfID = rl.WareID LEFT JOIN AAAAAEO s ON s.SelfID = rl.StockID "
                              "WHERE rl.Settled = 0 GROUP BY rl.WareID, rl.StockID ORDER BY rl.WareID, rl.StockID")
                   .arg(goodsCols, sums);
        sql = QStringLiteral("SELECT y.*, MAX(0, y.SellQuantity - y.ReturnQuantity - y.StockQuantity) AS Scarcity FROM (%1) y").arg(sql);
    }
    const int n = md::prepareRows(c, QStringLiteral("QueryProvider"), c.handle(), sql, binds, "the retail statistics");
    c.setResult(n < 0 ? -1 : n);
}

} // namespace

void registerRetailSettleMethods()
{
    Registry& r = Registry::instance();
    r.add({1138, QStringLiteral("SrvListRetailBills"), Access::Operator, Tx::None, listRetailBills});
    r.add({1042, QStringLiteral("SrvRetailSettlement"), Access::Operator, Tx::None, retailSettlement});
    r.add({1323, QStringLiteral("SrvRetailStatistics"), Access::Operator, Tx::None, retailStatistics});
}

} // namespace server::retailsettle
