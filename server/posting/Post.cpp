// Posting of sales and purchase bills: stock lots and their journal, costs, the account journal
// with its caches (accounts, per-company accounts, partners), price tracking, and the red
// reversal that undoes all of it at the original values.
#include "server/posting/Posting.h"
#include "server/posting/Numbers.h"
#include "server/posting/Cost.h"
#include "server/posting/Ledger.h"

#include "server/store/Db.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <algorithm>
#include <cmath>
#include <sqlite3.h>

namespace server::bills {

namespace {


bool isOutType(int t)
{
    return t == 115 || t == 121 || t == 226 || t == 113 || t == 225;
}
bool isSalesSide(int t)
{
    return t == 115 || t == 116 || t == 121 || t == 226 || t == 227;
}
// The partner row of the bill is the receivable; the principal's consignment settlement and
// borrowed goods bought pay.
bool partnerReceives(int t)
{
    return isSalesSide(t) || t == 166 || (isConsignType(t) && t != 156);
}
bool isReturnIn(int t)
{
    return t == 116 || t == 227;
}
// Types on which a preferential line is a discount received.
bool preferentialNegated(int t)
{
    switch (t) {
    case 112: case 113: case 116: case 122: case 150: case 156: case 163: case 224: case 227:
        return true;
    default:
        return false;
    }
}
// Types whose payment lines pay money out.
bool paysOut(int t)
{
    return t == 112 || t == 122 || t == 224 || t == 116 || t == 227 || t == 156 || t == 163 || t == 150;
}

bool exec(sqlite3* h, const QString& sql, const QVariantList& binds, QString* err = nullptr)
{
    return Ledger::run(h, sql, binds, err);
}

bool isTrue(const QString& flag)
{
    return flag == QLatin1String("T") || flag == QLatin1String("1");
}

QString lineTableFor(int billType)
{
    switch (postFamily(billType)) {
    case PostFamily::StockAdjust: case PostFamily::Service: case PostFamily::PriceTransfer: case PostFamily::CostAdjust:
        return QStringLiteral("AAAAAAT");
    case PostFamily::Produce:
        return produceLineTable(billType);
    case PostFamily::Consign:
        if (billType != 152 && billType != 156)
            return QStringLiteral("AAAAAAT");
        break;
    default:
        break;
    }
    return isSalesSide(billType) || billType == 152 || billType == 166 ? QStringLiteral("AAAAABB") : QStringLiteral("AAAAAAP");
}

// Links of posted, unreversed money bills that settle `billId`.
bool settledByMoneyBills(sqlite3* h, qint64 billId)
{
    store::Stmt& q = cachedStmt(h, QStringLiteral(
        "SELECT COUNT(*) FROM (SELECT GatheringBillID FROM AAAAADD WHERE BillID = ?1 UNION ALL "
        "SELECT GatheringBillID FROM AAAACDH WHERE BillID = ?1) l JOIN AAAAABG g ON g.BillID = l.GatheringBillID "
        "WHERE g.Draft = 2 AND IFNULL(g.OldAbolish, 'F') NOT IN ('T', '1')"));
    q.bind(1, billId);
    const bool any = q.step() && q.integer(0) > 0;
    q.reset();
    return any;
}

// Whether the goods ever came into the warehouse: a stock-journal row that brought some in (the
// opening's included), or a lot that holds some.
bool everReceived(sqlite3* h, const LotKey& key)
{
    store::Stmt& q = cachedStmt(h, QStringLiteral("SELECT 1 FROM SRV_StockMove WHERE WareID = ?1 AND StockID = ?2 AND CompanyID = ?3 "
                                                  "AND StockKind = 0 AND Quantity > 0 UNION ALL SELECT 1 FROM AAAAAEY WHERE WareID = ?1 "
                                                  "AND StockID = ?2 AND CompanyID = ?3 AND Quantity > 0 LIMIT 1"));
    q.bindAll({key.ware, key.stock, key.company});
    const bool any = q.step();
    q.reset();
    return any;
}

} // namespace

const LineCols& lineCols()
{
    static const LineCols c = [] {
        LineCols l;
        auto at = [](const char* name) { return lineColumnIndex(QString::fromLatin1(name)); };
        l.ware = at("WareID");
        l.stock = at("StockID");
        l.quantity = at("Quantity");
        l.orientation = at("Orientation");
        l.sumTo = at("SumTo");
        l.discountSumTo = at("DiscountSumTo");
        l.account = at("AccountID");
        l.unitRate = at("UnitRate");
        l.taxAtion = at("TaxAtion");
        l.zeroCost = at("ZeroCostConfirmed");
        l.position = at("PositionID");
        l.block = at("BlockNumber");
        l.wareNumber = at("WareNumber");
        l.costPrice = at("CostPrice");
        l.sourceDetail = at("SourceDetailID");
        l.unit = at("UnitID");
        l.price = at("Price");
        l.discount = at("Discount");
        l.costSumTo = at("CostSumTo");
        l.position2 = at("PositionID2");
        l.promote = at("PromotionIndex");
        l.oldBlock = at("FigureCustom1");
        l.tax = at("Tax");
        l.taxSumTo = at("TaxSumTo");
        l.billType = at("BillType");
        l.company = at("CompanyID");
        for (const char* name : {"Quantity", "ReferQuantity", "SumTo", "DiscountSumTo", "TaxAtion", "TaxSumTo"})
            l.signedCols.emplace_back(at(name), qstrcmp(name, "Quantity") == 0 || qstrcmp(name, "ReferQuantity") == 0);
        QStringList cols{QStringLiteral("\"BillDetailID\""), QStringLiteral("\"BillID\"")};
        for (const QString& col : lineColumns())
            cols << QStringLiteral("\"%1\"").arg(col);
        l.insertColumns = cols.join(u',');
        return l;
    }();
    return c;
}

QString monthStart(sqlite3* h)
{
    // The day after the last month close, else the start of the books. The schema lookup
    // costs far less than a query of sqlite_master.
    if (sqlite3_table_column_metadata(h, "main", "SRV_MonthClose", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr) == SQLITE_OK) {
        store::Stmt& q = cachedStmt(h, QStringLiteral("SELECT MAX(EndDate) FROM SRV_MonthClose"));
        const QVariant end = q.step() ? q.value(0) : QVariant();
        q.reset();
        if (end.isValid() && !end.isNull()) {
            const QDate d = QDate::fromString(end.toString().left(10), Qt::ISODate);
            if (d.isValid())
                return d.addDays(1).toString(Qt::ISODate);
        }
    }
    return param(h, QStringLiteral("StartDate")).left(10);
}

int checkPostingPeriod(sqlite3* h, const QString& date)
{
    if (!booksOpen(h))
        return -11;
    const QString billDate = date.left(10);
    if (billDate < monthStart(h))
        return -12;
    const QString fiscalYear = param(h, QStringLiteral("FiscalYear"));
    if (!fiscalYear.isEmpty() && billDate.left(4) != fiscalYear)
        return -13;
    return 0;
}

bool leafExists(sqlite3* h, const QString& table, const QString& selfId)
{
    store::Stmt& q = cachedStmt(h, QStringLiteral("SELECT NodeSum, deleted FROM %1 WHERE SelfID = ?").arg(table));
    q.bind(1, selfId);
    const bool leaf = q.step() && q.integer(0) == 0 && q.integer(1) == 0;
    // A cached statement left on its row keeps a read open, and a later write on this
    // connection is refused as busy.
    q.reset();
    return leaf;
}

Outcome checkStagedGoods(sqlite3* h, const Stage& stage, bool needsStock, bool needsQuantity,
                         QHash<QString, GoodsInfo>* goods)
{
    const LineCols& lc = lineCols();
    for (const Line& l : stage.lines) {
        const QString ware = l.text(lc.ware);
        if (ware.isEmpty())
            continue;
        if (!goods->contains(ware)) {
            GoodsInfo g;
            if (!readGoods(h, ware, &g) || g.nodeSum != 0 || g.deleted)
                return Outcome::fail(-132, ware);
            goods->insert(ware, g);
        }
        const QString stock = l.text(lc.stock);
        if (needsStock && (stock.isEmpty() || !leafExists(h, QStringLiteral("AAAAAEO"), stock)))
            return Outcome::fail(-135, ware, {}, {}, stock);
        if (needsQuantity && std::fabs(l.num(lc.quantity)) < kEps)
            return Outcome::fail(-3, ware);
    }
    return {};
}

Outcome checkLineAmounts(sqlite3* h, const Stage& stage, const Decimals& dec)
{
    const LineCols& lc = lineCols();
    const int discountDecimals = param(h, QStringLiteral("Dis_CustomDecimal"), QStringLiteral("2")).toInt();
    auto half = [](int decimals) { return 0.5 * std::pow(10.0, -std::max(decimals, 0)); };
    // A product of rounded figures is off by the rounding of each factor; the float noise of the
    // figures themselves is far below any decimal.
    const double hp = half(dec.price), ha = half(dec.sum), hd = half(discountDecimals), noise = 1e-7;
    for (const Line& l : stage.lines) {
        const QString ware = l.text(lc.ware);
        if (ware.isEmpty())
            continue;
        const double q = l.num(lc.quantity);
        // A line without a quantity (a value adjustment) has no amount to derive.
        if (std::fabs(q) < kEps)
            continue;
        const double price = l.num(lc.price), sum = l.num(lc.sumTo);
        double discount = l.num(lc.discount);
        if (std::fabs(discount) < kEps)
            discount = 1;
        const double discounted = l.num(lc.discountSumTo), tax = l.num(lc.taxAtion), rate = l.num(lc.tax);
        const double withTax = l.num(lc.taxSumTo);
        const double aq = std::fabs(q);
        const bool agrees =
            // amount: the price rounded, the amount rounded or truncated
            std::fabs(sum - q * price) <= aq * hp + 2 * ha + noise
            // discounted amount: as the amount, the discount rounded once more
            && std::fabs(discounted - sum * discount) <= std::fabs(sum) * hd + aq * hp + 3 * ha + noise
            // tax: on the discounted amount, or that amount taken back from a tax-inclusive one
            && std::fabs(tax - discounted * rate) <= (1 + std::fabs(rate)) * ha + ha + noise
            && std::fabs(withTax - (discounted + tax)) <= 2 * ha + noise;
        if (!agrees) {
            store::Stmt& name = cachedStmt(h, QStringLiteral("SELECT LongName FROM AAAAAFT WHERE SelfID = ?"));
            name.bind(1, ware);
            const QString goodsName = name.step() ? name.text(0) : ware;
            name.reset();
            return Outcome::fail(-1099, ware, {}, QStringLiteral("商品[%1]的金额与数量、单价不符，不能过账！").arg(goodsName));
        }
    }
    return {};
}

LotKey lineLotKey(const Line& l, const QString& company)
{
    const LineCols& lc = lineCols();
    LotKey key;
    key.company = company;
    key.ware = l.text(lc.ware);
    key.stock = l.text(lc.stock);
    key.position = l.text(lc.position);
    key.block = l.text(lc.block);
    key.wareNumber = int(l.num(lc.wareNumber));
    return key;
}

QVariantList postedLineRow(const Line& l, qint64 billId, int type, const QString& company, int dir, double cost,
                           const Decimals& dec)
{
    const LineCols& lc = lineCols();
    const double qtyLine = std::fabs(l.num(lc.quantity));
    QVariantList v;
    v.reserve(l.values.size() + 2);
    v << l.detailId << billId;
    v.append(l.values);
    QVariant* col = v.data() + 2;
    for (const auto& [i, isQty] : lc.signedCols)
        col[i] = roundTo(std::fabs(col[i].toDouble()) * dir, isQty ? dec.qty : dec.sum);
    col[lc.costSumTo] = roundTo(cost * dir, dec.sum);
    col[lc.costPrice] = roundTo(qtyLine > kEps ? cost / qtyLine : 0, dec.price);
    col[lc.billType] = type;
    col[lc.company] = company;
    return v;
}

Outcome writePostedLines(sqlite3* h, const Stage& stage, const QString& table, const std::vector<QVariantList>& rows,
                         const std::vector<QString>& wares, StockWriter& writer)
{
    QString err;
    size_t failedLine = 0;
    const QString head = QStringLiteral("INSERT INTO ") + table + u'(' + lineCols().insertColumns + QStringLiteral(") VALUES");
    if (!insertRows(h, head, int(lineColumns().size()) + 2, rows, 8, &err, &failedLine))
        return Outcome::fail(-2, failedLine < wares.size() ? wares[failedLine] : QString());
    if (!writer.finish(&err))
        return Outcome::fail(-2);
    if (const int linked = applySourceLinks(h, stage); linked < 0)
        return Outcome::fail(linked);
    if (const int cs = writeStagedColorSizeRows(h, stage); cs < 0)
        return Outcome::fail(cs);
    return {};
}

struct Master {
    qint64 billId = 0;
    int billType = 0;
    int draft = 0;
    bool staged = false;
    QString date, company, client, payee, person, stock, owner, abolish, oldAbolish, stock2, ifCheck;
    int cwFlag = 0;
};

bool loadMaster(sqlite3* h, qint64 billId, Master* m)
{
    store::Stmt& q = cachedStmt(h, QStringLiteral("SELECT BillType, Draft, StageID IS NOT NULL, Date, CompanyID, ClientID, PayeeID, PersonID, "
                                    "StockID, AuditingMan, Abolish, OldAbolish, cwFlag, StockID2, IfCheck FROM AAAAABG WHERE BillID = ?"));
    q.bind(1, billId);
    if (!q.step())
        return false;
    m->billId = billId;
    m->billType = int(q.integer(0));
    m->draft = int(q.integer(1));
    m->staged = q.integer(2) != 0;
    m->date = q.text(3);
    m->company = q.text(4);
    m->client = q.text(5);
    m->payee = q.text(6);
    m->person = q.text(7);
    m->stock = q.text(8);
    m->owner = q.text(9);
    m->abolish = q.text(10);
    m->oldAbolish = q.text(11);
    m->cwFlag = int(q.integer(12));
    m->stock2 = q.text(13);
    m->ifCheck = q.text(14);
    return true;
}

Outcome postStaged(store::Db& db, const Stage& stage, const QString& userId, bool rightToWritePrice)
{
    // Whichever path staged the bill, no number goes into the books that its lines' check refuses;
    // the lines checked as they were staged are not checked twice.
    {
        std::vector<Line> unchecked;
        for (const Line& l : stage.lines)
            if (!l.numbersChecked)
                unchecked.push_back(l);
        const bool cardBill = stage.cardRight > 0 && (stage.billType == 171 || stage.billType == 172);
        if (!unchecked.empty())
            if (const QString why = numbers::checkBill(db.handle(), stage.billType, cardBill, unchecked, Decimals::read(db.handle()));
                !why.isEmpty())
                return Outcome::fail(-1099, {}, {}, why);
    }
    if (isStockAdjustType(stage.billType))
        return postStockStaged(db, stage, userId);
    if (isMoneyPostType(stage.billType))
        return postMoneyStaged(db, stage, userId);
    if (isVoucherType(stage.billType))
        return postVoucherStaged(db, stage, userId);
    if (isServiceType(stage.billType))
        return postServiceStaged(db, stage, userId);
    if (isProduceType(stage.billType))
        return postProduceStaged(db, stage, userId);
    sqlite3* h = db.handle();
    StatementScope scope(db);
    Master m;
    if (!loadMaster(h, stage.billId, &m) || !m.staged || m.billType != stage.billType)
        return Outcome::fail(-102);
    if (!isTradeType(m.billType))
        return Outcome::fail(-1099, {}, {}, QStringLiteral("该类单据不能在此过账！"));

    const Decimals dec = Decimals::read(h);
    if (const int period = checkPostingPeriod(h, m.date); period < 0)
        return Outcome::fail(period);

    const int type = m.billType;
    const PostFamily family = postFamily(type);
    const bool sales = partnerReceives(type);
    const QString partner = m.payee.isEmpty() ? m.client : m.payee;
    // A transfer at a changed price and a cost adjustment are between the books and the stock:
    // no partner takes part, each line balances against the difference account.
    const bool partnerless = family == PostFamily::PriceTransfer || family == PostFamily::CostAdjust;
    if ((!partnerless || !partner.isEmpty()) && (partner.isEmpty() || !leafExists(h, QStringLiteral("AAAAABY"), partner)))
        return Outcome::fail(-133, {}, partner);
    if (family == PostFamily::PriceTransfer) {
        if (m.stock2.isEmpty() || !leafExists(h, QStringLiteral("AAAAAEO"), m.stock2))
            return Outcome::fail(-135, {}, {}, {}, m.stock2);
    }

    const bool out = isOutType(type);
    const int dir = out ? -1 : 1;
    const bool allowNegative = option(h, 83);

    const QString accStock = systemAccount(h, QStringLiteral("ACCOUNT_STOCK_GOODS_ID"));
    const QString accCost = systemAccount(h, QStringLiteral("ACCOUNT_SELL_COST_ID"));
    const QString accIncome = systemAccount(h, QStringLiteral("ACCOUNT_SELL_INCOME_ID"));
    const QString accTax = systemAccount(h, QStringLiteral("ACCOUNT_TAX_PAYABLE_ID"));
    const QString accPref = systemAccount(h, QStringLiteral("ACCOUNT_PREFERENTIAL_ID"));
    const QString accConvey = systemAccount(h, QStringLiteral("ACCOUNT_CONVEY_CHARGE_ID"));
    const QString accEntrustOut = systemAccount(h, QStringLiteral("ACCOUNT_ENTRUST_OUT_ID"));
    const QString accEntrustIn = systemAccount(h, QStringLiteral("ACCOUNT_ENTRUST_IN_ID"));
    const QString accLent = systemAccount(h, QStringLiteral("ACCOUNT_LENDOUT_GOODS_ID"));
    const QString accBorrowed = systemAccount(h, QStringLiteral("ACCOUNT_BORROWIN_GOODS_ID"));
    Ledger ledger(h, dec);
    const QString accPartner = sales ? ledger.receive() : ledger.payable();

    // Checks that need no stock first, so that a refusal names the first faulty line.
    const LineCols& lc = lineCols();
    QHash<QString, GoodsInfo> goodsCache;
    // A consignment settlement, and lent or borrowed goods sold or bought, move only the partner's
    // stock: their lines name no warehouse.
    const bool movesHeldOnly = type == 152 || type == 156 || isLendConvertType(type);
    // A value change may name no quantity: it then changes the value of all the stock there.
    const bool valueOnly = family == PostFamily::CostAdjust || family == PostFamily::ExpenseAllocation;
    if (const Outcome checked = checkStagedGoods(h, stage, !movesHeldOnly, !valueOnly, &goodsCache); checked.code < 0)
        return checked;
    const QString accDifference = differenceAccount(h, m.ifCheck, accCost);

    if (const Outcome sn = postStagedSerials(h, stage, m.company, partner, m.person, m.date); sn.code < 0) return sn;

    QString err;
    std::vector<Ledger::Row> rows;
    auto addRow = [&](qint64 detailId, const QString& account, double amount, int orientation, const QString& client,
                      const QString& stock, const QString& ware, double qty) {
        if (std::fabs(amount) < kEps && orientation == 0)
            return;
        Ledger::Row r;
        r.billId = m.billId;
        r.detailId = detailId;
        r.billType = type;
        r.date = m.date;
        r.company = m.company;
        r.account = account;
        r.client = client;
        r.person = m.person;
        r.stock = stock;
        r.ware = ware;
        r.quantity = qty;
        r.sumTo = roundTo(amount, dec.sum);
        r.orientation = orientation;
        rows.push_back(r);
    };

    // Last prices for the partner, and the goods' purchase price when the operator may set it.
    const int side = (type == 112 || type == 122 || type == 224 || type == 163) ? 1
                     : (type == 115 || type == 121 || type == 226 || type == 166) ? 2
                                                                                  : 0;
    auto trackPrices = [&](const Line& l, const QString& ware, double qtyLine, double q, double value) -> Outcome {
        if (side) {
            const QVariantList key2{ware, partner, l.text(lc.unit), side};
            const double price = l.num(lc.price);
            const double disc = l.num(lc.discount);
            store::Stmt& up = cachedStmt(h, QStringLiteral("UPDATE SRV_PriceTrack SET Quantity = ?, Price = ?, Discount = ?, Date = ? "
                                             "WHERE WareID = ? AND ClientID = ? AND UnitID = ? AND Side = ?"));
            up.bindAll(QVariantList{qtyLine, price, disc, m.date} + key2);
            up.step();
            if (db.changes() == 0 &&
                !exec(h, QStringLiteral("INSERT INTO SRV_PriceTrack(WareID, ClientID, UnitID, Side, Quantity, Price, Discount, Date) "
                                        "VALUES(?,?,?,?,?,?,?,?)"),
                      key2 + QVariantList{qtyLine, price, disc, m.date}))
                return Outcome::fail(-2, ware);
            if (side == 1 && rightToWritePrice && q > kEps &&
                !exec(h, QStringLiteral("UPDATE AAAAAFT SET IntoPrice = ? WHERE SelfID = ?"), {roundTo(value / q, dec.price), ware}))
                return Outcome::fail(-2, ware);
        }
        return {};
    };

    // Stock and the goods lines.
    const QString lineTable = lineTableFor(type);
    // The goods lines go in together after the loop: nothing in it reads this bill's lines.
    std::vector<QVariantList> lineRows;
    lineRows.reserve(stage.lines.size());
    std::vector<QString> lineWares;
    StockWriter stockWriter(h, dec);
    double partnerSide = 0; // Σ sign × amount of every row but the partner's
    for (const Line& l : stage.lines) {
        const QString ware = l.text(lc.ware);
        const int orientation = int(l.num(lc.orientation));
        if (ware.isEmpty()) {
            // Money lines keep their orientation and line ID in the account journal.
            double a = l.num(lc.sumTo);
            if (std::fabs(a) < kEps)
                a = l.num(lc.discountSumTo);
            QString account = l.text(lc.account);
            double signedAmount = 0;
            switch (orientation) {
            case 1010:
                // Money taken in is a debit of the paying account, money paid out a credit: on
                // an advance (a liability) the debit lowers it.
                signedAmount = (paysOut(type) ? -a : a) * Ledger::sign(account);
                break;
            case 1011:
                if (account.isEmpty())
                    account = accPref;
                signedAmount = preferentialNegated(type) ? -a : a;
                break;
            case 1014:
                // Carriage the customer pays recovers the expense; carriage owed to a supplier adds to it.
                account = accConvey;
                signedAmount = sales ? -a : a;
                break;
            case 1002: signedAmount = a; break;
            default: continue;
            }
            if (account.isEmpty() || std::fabs(a) < kEps)
                continue;
            // Every partner-linked account (receivable, payable and both advances) names the
            // partner, so a payment from an advance moves the partner's advance balance too.
            const QString client = ledger.partnerColumn(account).isEmpty() ? QString() : partner;
            addRow(l.detailId, account, signedAmount, orientation, client, l.text(lc.stock), {}, 0);
            continue;
        }

        const GoodsInfo& g = goodsCache[ware];
        const QString stock = l.text(lc.stock);
        const double unitRate = std::fabs(l.num(lc.unitRate)) < kEps ? 1.0 : l.num(lc.unitRate);
        const double qtyLine = std::fabs(l.num(lc.quantity));
        const double q = roundTo(qtyLine * unitRate, dec.qty);
        const double n = roundTo(l.num(lc.discountSumTo), dec.sum);
        const double t = roundTo(l.num(lc.taxAtion), dec.sum);
        const bool zeroConfirmed = l.num(lc.zeroCost) != 0;
        const LotKey key = lineLotKey(l, m.company);
        const int mode = g.costingMode;

        double c = 0;
        std::vector<LotTake> takes;
        // An issue from own stock at its cost.
        // A return to the supplier or the principal naming its receipt line leaves from that
        // line's lot at its cost while the lot holds the goods.
        const bool fromSource = type == 113 || type == 225 || type == 157;
        const auto issue = [&]() -> Outcome {
            OutPlan plan;
            const int code = fromSource && planOutOfSourceLot(h, key, mode, qint64(l.num(lc.sourceDetail)), q, dec, &plan)
                                 ? 0
                                 : planOut(h, key, mode, q, allowNegative, dec, &plan);
            if (code == -1)
                return Outcome::fail(-1, ware, {}, {}, stock);
            c = plan.cost;
            if (plan.noBasis) {
                // No stock to cost from: the goods' purchase price, else the line's own cost.
                if (g.intoPrice > kEps)
                    c = roundTo(q * g.intoPrice, dec.sum);
                else
                    c = roundTo(l.num(lc.costPrice) * qtyLine, dec.sum);
                if (c < kEps && !zeroConfirmed)
                    return Outcome::fail(-54, ware, {}, {}, stock);
                plan.setCostOfNegative(c);
            }
            takes = plan.takes;
            return {};
        };

        if (isConsignType(type) || isLendConvertType(type)) {
            // Our goods at an agent (151-153) or a principal's with us (155-157): the consignment
            // stock of the partner moves with the own warehouse, or alone on a settlement. Lent
            // goods sold (166) and borrowed goods bought (163) leave the partner stock alone.
            const bool converts = isLendConvertType(type);
            const bool ours = type <= 153 || type == 166;
            const int kind = converts ? kPartnerStockKind : kConsignStockKind;
            const QString pseudo = QLatin1String(converts ? (ours ? kLentStock : kBorrowedStock) : ours ? kConsignOutStock : kConsignInStock);
            const int held = (type == 151 || type == 155) ? 1 : -1;
            const int own = (type == 151 || type == 157) ? -1 : (type == 153 || type == 155) ? 1 : 0;
            const HeldStock before = readHeldStock(h, kind, m.company, pseudo, partner, ware);
            double carried = 0; // the value that leaves the consignment stock
            if (held < 0) {
                if (before.qty < q - kEps)
                    return Outcome::fail(-1, ware, partner, {}, pseudo);
                carried = heldValueOf(before, q, dec);
            }
            c = carried;
            if (own < 0) {
                if (const Outcome o = issue(); o.code < 0)
                    return o;
            } else if (own > 0) {
                if (type == 155) {
                    // A principal's goods come in at the price they are consigned at.
                    c = incomingValue(h, key, n, q, g.intoPrice, dec);
                    if (c < kEps && !zeroConfirmed)
                        return Outcome::fail(-5, ware, {}, {}, stock);
                }
                takes = planIn(h, key, mode, q, c);
            }
            if (own != 0 && !stockWriter.apply(m.billId, l.detailId, type, m.date, key, takes, own, &err))
                return Outcome::fail(-2, ware, {}, {}, stock);
            if (!moveHeldStock(h, kind, m.billId, l.detailId, type, m.date, m.company, pseudo, partner, ware, before, held * q,
                               held * (held > 0 ? c : carried), dec))
                return Outcome::fail(-2, ware);
            // A settlement's line is signed as the sale (152, 166) or the purchase (156, 163) it is.
            const int lineDir = own != 0 ? own : (type == 156 || type == 163) ? 1 : -1;
            lineRows.push_back(postedLineRow(l, m.billId, type, m.company, lineDir, c, dec));
            lineWares.push_back(ware);

            // The entrust account carries the partner, for the consignment ledgers; the lent and
            // borrowed goods accounts take the rows as the loans booked them.
            const QString& entrust = converts ? (ours ? accLent : accBorrowed) : ours ? accEntrustOut : accEntrustIn;
            const QString holder = converts && ledger.partnerColumn(entrust).isEmpty() ? QString() : partner;
            switch (type) {
            case 151: case 153: {
                const int sign = type == 151 ? -1 : 1;
                addRow(l.detailId, accStock, sign * c, 0, {}, stock, ware, sign * q);
                addRow(l.detailId, entrust, -sign * c, 0, partner, stock, ware, 0);
                break;
            }
            case 152: case 166:
                addRow(l.detailId, entrust, -c, 0, holder, {}, ware, 0);
                addRow(l.detailId, accCost, c, 0, {}, {}, ware, 0);
                addRow(l.detailId, accIncome, n, 0, {}, {}, ware, 0);
                addRow(l.detailId, accTax, t, 0, {}, {}, ware, 0);
                break;
            case 155:
                addRow(l.detailId, accStock, c, 0, {}, stock, ware, q);
                addRow(l.detailId, entrust, c, 0, partner, stock, ware, 0);
                break;
            case 156: case 163:
                // What we owe the principal or the lender beyond the value the goods were taken in
                // at is a cost.
                addRow(l.detailId, entrust, -c, 0, holder, {}, ware, 0);
                addRow(l.detailId, accTax, -t, 0, {}, {}, ware, 0);
                addRow(l.detailId, accCost, n - c, 0, {}, {}, ware, 0);
                break;
            case 157:
                addRow(l.detailId, entrust, -carried, 0, partner, stock, ware, 0);
                addRow(l.detailId, accStock, -c, 0, {}, stock, ware, -q);
                addRow(l.detailId, accCost, c - carried, 0, {}, stock, ware, 0);
                break;
            default: break;
            }
            if (converts) {
                if (const Outcome o = trackPrices(l, ware, qtyLine, q, n); o.code < 0)
                    return o;
            }
            continue;
        }

        if (family == PostFamily::PriceTransfer) {
            // Out of the sending warehouse at cost, into the line's at the value it states; the
            // difference goes to the difference account, else the cost of sales.
            if (stock == m.stock2)
                return Outcome::fail(-1099, ware, {}, QStringLiteral("出入的仓库相同，请重新选择！"), stock);
            LotKey from = key;
            from.stock = m.stock2;
            OutPlan plan;
            if (planOut(h, from, mode, q, allowNegative && mode == 0, dec, &plan) == -1)
                return Outcome::fail(-1, ware, {}, {}, m.stock2);
            c = plan.cost;
            if (plan.noBasis) {
                c = g.intoPrice > kEps ? roundTo(q * g.intoPrice, dec.sum) : n;
                plan.setCostOfNegative(c);
            }
            const double value = n > kEps ? n : c;
            if (value < kEps && !zeroConfirmed)
                return Outcome::fail(-5, ware, {}, {}, stock);
            if (!stockWriter.apply(m.billId, l.detailId, type, m.date, from, plan.takes, -1, &err) ||
                !stockWriter.apply(m.billId, l.detailId, type, m.date, key, planIn(h, key, mode, q, value), 1, &err))
                return Outcome::fail(-2, ware, {}, {}, stock);
            lineRows.push_back(postedLineRow(l, m.billId, type, m.company, 1, c, dec));
            lineWares.push_back(ware);
            addRow(l.detailId, accStock, -c, 0, {}, m.stock2, ware, -q);
            addRow(l.detailId, accStock, value, 0, {}, stock, ware, q);
            addRow(l.detailId, accDifference, -Ledger::sign(accDifference) * (value - c), 0, {}, stock, ware, 0);
            continue;
        }
        if (valueOnly) {
            // The lots the line's quantity would take (all the stock there when it names none)
            // change value: to the stated value (138), or by the charge (150); no quantity moves.
            const double held = currentStock(h, key);
            const double base = q > kEps ? q : held;
            OutPlan plan;
            if (base <= kEps || planOut(h, key, mode, base, false, dec, &plan) == -1 || plan.noBasis)
                return Outcome::fail(-1, ware, {}, {}, stock);
            const double delta = roundTo(family == PostFamily::CostAdjust ? n - plan.cost : n, dec.sum);
            std::vector<LotTake> changes;
            double left = delta;
            for (size_t i = 0; i < plan.takes.size(); ++i) {
                const double share = i + 1 == plan.takes.size() ? left : roundTo(delta * plan.takes[i].qty / base, dec.sum);
                left = roundTo(left - share, dec.sum);
                changes.push_back({plan.takes[i].lotId, 0, share});
            }
            if (!stockWriter.apply(m.billId, l.detailId, type, m.date, key, changes, 1, &err))
                return Outcome::fail(-2, ware, {}, {}, stock);
            lineRows.push_back(postedLineRow(l, m.billId, type, m.company, delta < 0 ? -1 : 1, std::fabs(delta), dec));
            lineWares.push_back(ware);
            addRow(l.detailId, accStock, delta, 0, {}, stock, ware, 0);
            if (family == PostFamily::CostAdjust)
                addRow(l.detailId, accDifference, -Ledger::sign(accDifference) * delta, 0, {}, stock, ware, 0);
            else
                addRow(l.detailId, accTax, -t, 0, {}, stock, ware, 0);
            continue;
        }

        if (out) {
            // Goods go back to a supplier only from a warehouse they once came into, whatever
            // negative stock allows.
            if ((type == 113 || type == 225) && !everReceived(h, key))
                return Outcome::fail(-55, ware, {}, {}, stock);
            if (const Outcome o = issue(); o.code < 0)
                return o;
        } else {
            if (isReturnIn(type)) {
                c = sourceLineCost(h, qint64(l.num(lc.sourceDetail)), q, dec);
                if (c < kEps)
                    c = roundTo(l.num(lc.costPrice) * qtyLine, dec.sum);
                if (c < kEps)
                    c = roundTo(q * currentAverage(h, key), dec.sum);
            } else {
                c = n;
            }
            if (c < kEps && !zeroConfirmed)
                return Outcome::fail(-5, ware, {}, {}, stock);
            takes = planIn(h, key, mode, q, c);
        }
        if (!stockWriter.apply(m.billId, l.detailId, type, m.date, key, takes, dir, &err))
            return Outcome::fail(-2, ware, {}, {}, stock);

        lineRows.push_back(postedLineRow(l, m.billId, type, m.company, dir, c, dec));
        lineWares.push_back(ware);

        // Account rows of the line, natural signs.
        switch (type) {
        case 115: case 121: case 226:
            addRow(l.detailId, accStock, -c, 0, {}, stock, ware, -q);
            addRow(l.detailId, accCost, c, 0, {}, stock, ware, 0);
            addRow(l.detailId, accIncome, n, 0, {}, stock, ware, 0);
            addRow(l.detailId, accTax, t, 0, {}, stock, ware, 0);
            break;
        case 116: case 227:
            addRow(l.detailId, accStock, c, 0, {}, stock, ware, q);
            addRow(l.detailId, accCost, -c, 0, {}, stock, ware, 0);
            addRow(l.detailId, accIncome, -n, 0, {}, stock, ware, 0);
            addRow(l.detailId, accTax, -t, 0, {}, stock, ware, 0);
            break;
        case 112: case 122: case 224:
            addRow(l.detailId, accStock, c, 0, {}, stock, ware, q);
            addRow(l.detailId, accTax, -t, 0, {}, stock, ware, 0);
            break;
        case 113: case 225:
            addRow(l.detailId, accStock, -c, 0, {}, stock, ware, -q);
            addRow(l.detailId, accCost, c - n, 0, {}, stock, ware, 0);
            addRow(l.detailId, accTax, t, 0, {}, stock, ware, 0);
            break;
        default: break;
        }

        if (const Outcome o = trackPrices(l, ware, qtyLine, q, c); o.code < 0)
            return o;
    }

    if (const Outcome written = writePostedLines(h, stage, lineTable, lineRows, lineWares, stockWriter); written.code < 0)
        return written;
    // Last of the refusals: one that names a line's stock or cells says more than this one.
    if (const Outcome amounts = checkLineAmounts(h, stage, dec); amounts.code < 0)
        return amounts;

    for (const Ledger::Row& r : rows)
        partnerSide += Ledger::sign(r.account) * r.sumTo;
    // The partner takes the balancing amount, so every bill balances to the last decimal.
    const double partnerAmount = roundTo(-partnerSide / Ledger::sign(accPartner), dec.sum);

    // Credit limit: a sales bill may not bring the receivable to its limit, a purchase the payable,
    // unless the system allows posting over the limit.
    if (partnerAmount > kEps && !option(h, 28)) {
        store::Stmt& lim = cachedStmt(h, QStringLiteral("SELECT w.%1, w.%2, y.ReceiveLimit FROM AAAAABY y "
                                          "LEFT JOIN AAAAABW w ON w.ClientID = y.SelfID AND w.CompanyID = ? WHERE y.SelfID = ?")
                               .arg(sales ? QStringLiteral("ReceiveLimit") : QStringLiteral("PayableLimit"),
                                    sales ? QStringLiteral("ReceiveSumTo") : QStringLiteral("PayableSumTo")));
        lim.bindAll({m.company, partner});
        if (lim.step()) {
            double limit = lim.real(0);
            if (limit < kEps && sales)
                limit = lim.real(2);
            const double balance = lim.real(1);
            if (limit > kEps && balance + partnerAmount >= limit - kEps)
                return Outcome::fail(-1099, {}, partner,
                                     sales ? QStringLiteral("单位的应收款已达到应收限额，不能过账！")
                                           : QStringLiteral("单位的应付款已达到应付限额，不能过账！"));
        }
    }
    if (std::fabs(partnerAmount) > kEps) {
        Ledger::Row r;
        r.billId = m.billId;
        r.billType = type;
        r.date = m.date;
        r.company = m.company;
        r.account = accPartner;
        r.client = partner;
        r.person = m.person;
        r.stock = m.stock;
        r.sumTo = partnerAmount;
        rows.push_back(r);
    }
    if (!ledger.writeAll(rows, &err))
        return ledger.failure(m.billId);

    if (const Outcome card = applyCardEffects(db, stage, userId); card.code < 0) return card;
    if (!exec(h, QStringLiteral("UPDATE AAAAABG SET Draft = 2, StageID = NULL, AuditingMan = ?, SaveTimes = ? WHERE BillID = ?"),
              {userId, QDateTime::currentSecsSinceEpoch(), m.billId}))
        return Outcome::fail(-2);
    return {};
}

Outcome redReverse(store::Db& db, qint64 billId, const QString& userId)
{
    sqlite3* h = db.handle();
    StatementScope scope(db);
    Master m;
    if (!loadMaster(h, billId, &m) || m.draft != 2 || m.staged)
        return Outcome::fail(-102);
    if (isTrue(m.abolish) || isTrue(m.oldAbolish))
        return Outcome::fail(-116);
    // Money bills and vouchers keep their lines in the account journal itself.
    const bool journalOnly = isMoneyPostType(m.billType) || isVoucherType(m.billType);
    if ((!isTradeType(m.billType) && !isServiceType(m.billType) && !isStockAdjustType(m.billType) && !isProduceType(m.billType) &&
         !journalOnly) ||
        isNeverReversedType(m.billType))
        return Outcome::fail(-101);
    // A bill that posted money bills settled stays until those are reversed.
    if (settledByMoneyBills(h, billId))
        return Outcome::fail(-101);
    if (isServiceType(m.billType) && isTrue(m.oldAbolish))
        return Outcome::fail(-116);
    if (m.date.left(10) < monthStart(h))
        return Outcome::fail(-114);
    if (m.cwFlag != 0)
        return Outcome::fail(-101);
    const Decimals dec = Decimals::read(h);
    const bool allowNegative = option(h, 83);

    // The red copy: same header, negated total, marked as reversed.
    QStringList masterCols;
    {
        store::Stmt& info = cachedStmt(h, QStringLiteral("PRAGMA table_info(AAAAABG)"));
        while (info.step())
            if (info.text(1) != QLatin1String("BillID"))
                masterCols << QStringLiteral("\"%1\"").arg(info.text(1));
    }
    if (!exec(h, QStringLiteral("INSERT INTO AAAAABG(%1) SELECT %1 FROM AAAAABG WHERE BillID = ?").arg(masterCols.join(u',')), {billId}))
        return Outcome::fail(-2);
    const qint64 redId = db.lastInsertRowId();
    if (!exec(h, QStringLiteral("UPDATE AAAAABG SET Abolish = 'T', OldAbolish = 'T', RedOfBillID = ?, SumTo = -SumTo, "
                                "AuditingMan = ?, Draft = 2, StageID = NULL, SaveTimes = ? WHERE BillID = ?"),
              {billId, userId, QDateTime::currentSecsSinceEpoch(), redId}) ||
        !exec(h, QStringLiteral("UPDATE AAAAABG SET OldAbolish = 'T' WHERE BillID = ?"), {billId}))
        return Outcome::fail(-2);

    // Lines negated under new line IDs.
    const QString table = journalOnly ? QString() : lineTableFor(m.billType);
    static const QStringList negated{QStringLiteral("Quantity"), QStringLiteral("ReferQuantity"), QStringLiteral("SumTo"),
                                     QStringLiteral("DiscountSumTo"), QStringLiteral("TaxAtion"), QStringLiteral("TaxSumTo"),
                                     QStringLiteral("CostSumTo"), QStringLiteral("InvoiceSumTo")};
    QStringList lineCols, lineExprs;
    {
        store::Stmt& info = cachedStmt(h, QStringLiteral("PRAGMA table_info(%1)").arg(table));
        while (info.step()) {
            const QString col = info.text(1);
            if (col == QLatin1String("BillDetailID") || col == QLatin1String("BillID"))
                continue;
            lineCols << QStringLiteral("\"%1\"").arg(col);
            lineExprs << (negated.contains(col) ? QStringLiteral("-\"%1\"").arg(col) : QStringLiteral("\"%1\"").arg(col));
        }
    }
    QHash<qint64, qint64> newLineId;
    if (!journalOnly) {
        std::vector<qint64> ids;
        store::Stmt& q = cachedStmt(h, QStringLiteral("SELECT BillDetailID FROM %1 WHERE BillID = ? ORDER BY BillDetailID").arg(table));
        q.bind(1, billId);
        while (q.step())
            ids.push_back(q.integer(0));
        store::Stmt& ins = cachedStmt(h, QStringLiteral("INSERT INTO %1(BillID, %2) SELECT ?, %3 FROM %1 WHERE BillDetailID = ?")
                               .arg(table, lineCols.join(u','), lineExprs.join(u',')));
        for (qint64 id : ids) {
            ins.reset();
            ins.bindAll({redId, id});
            ins.step();
            if (!ins.error().isEmpty())
                return Outcome::fail(-2);
            newLineId.insert(id, db.lastInsertRowId());
        }
        if (!exec(h, QStringLiteral("UPDATE %1 SET OldAbolish = 'T' WHERE BillID IN (?, ?)").arg(table), {billId, redId}))
            return Outcome::fail(-2);
    }

    // Stock: every movement undone on the lot it touched, at its recorded value.
    QString err;
    StockWriter stockWriter(h, dec);
    {
        struct Move {
            qint64 detailId, lotId;
            double qty, sum;
            QString ware, stock, position, company;
            int kind;
        };
        std::vector<Move> moves;
        store::Stmt& q = cachedStmt(h, QStringLiteral("SELECT BillDetailID, LotID, Quantity, SumTo, WareID, StockID, PositionID, CompanyID, "
                                        "StockKind FROM SRV_StockMove WHERE BillID = ? ORDER BY IndexID"));
        q.bind(1, billId);
        while (q.step())
            moves.push_back({q.integer(0), q.integer(1), q.real(2), q.real(3), q.text(4), q.text(5), q.text(6), q.text(7),
                             int(q.integer(8))});
        for (const Move& mv : moves) {
            GoodsInfo g;
            if (!readGoods(h, mv.ware, &g) || g.nodeSum != 0 || g.deleted)
                return Outcome::fail(-110, mv.ware);
            if (mv.kind != 0) {
                // Goods lent, borrowed or in repair, off-book and tool stock.
                const int code = undoPartnerStockMove(h, redId, newLineId.value(mv.detailId), m.billType, m.date, mv.kind, mv.lotId,
                                                      mv.qty, mv.sum, dec);
                if (code < 0)
                    return Outcome::fail(code, mv.ware, {}, {}, mv.stock);
                continue;
            }
            const int code = stockWriter.undo(redId, newLineId.value(mv.detailId), m.billType, m.date, mv.company, mv.ware,
                                              mv.stock, mv.position, mv.lotId, mv.qty, mv.sum, g.costingMode, allowNegative, &err);
            if (code < 0)
                return Outcome::fail(code, mv.ware, {}, {}, mv.stock);
        }
        if (!stockWriter.finish(&err))
            return Outcome::fail(-2);
        if (!exec(h, QStringLiteral("UPDATE SRV_StockMove SET OldAbolish = 'T' WHERE BillID IN (?, ?)"), {billId, redId}))
            return Outcome::fail(-2);
    }
    if (const int cs = reverseColorSizeRows(h, billId, redId, m.billType, newLineId); cs < 0) return Outcome::fail(cs);
    if (const Outcome sn = reverseSerials(h, billId, redId, newLineId); sn.code < 0) return sn;

    // Accounts: each journal row negated, caches moved back by the same amounts.
    Ledger ledger(h, dec);
    std::vector<Ledger::Row> rows;
    {
        store::Stmt& q = cachedStmt(h, QStringLiteral("SELECT BillDetailID, Date, CompanyID, AccountID, ClientID, PersonID, StockID, WareID, "
                                        "Quantity, SumTo, Orientation, IFNULL(BranchID, '') FROM AAAAAAN WHERE BillID = ? ORDER BY IndexID"));
        q.bind(1, billId);
        while (q.step()) {
            Ledger::Row r;
            r.billId = redId;
            r.detailId = newLineId.value(q.integer(0), q.integer(0));
            r.billType = m.billType;
            r.date = q.text(1);
            r.company = q.text(2);
            r.account = q.text(3);
            r.client = q.text(4);
            r.person = q.text(5);
            r.stock = q.text(6);
            r.ware = q.text(7);
            r.quantity = -q.real(8);
            r.sumTo = -q.real(9);
            r.orientation = int(q.integer(10));
            r.branch = q.text(11);
            r.oldAbolish = QStringLiteral("T");
            rows.push_back(r);
        }
    }
    if (!ledger.writeAll(rows, &err))
        return ledger.failure(billId);
    if (!exec(h, QStringLiteral("UPDATE AAAAAAN SET OldAbolish = 'T' WHERE BillID = ?"), {billId}))
        return Outcome::fail(-2);
    if (isServiceType(m.billType) && reverseServiceUse(h, billId) < 0)
        return Outcome::fail(-2);
    if (const Outcome repair = undoRepairIssue(h, billId, m.billType); repair.code < 0)
        return repair;
    // The settlement a money bill made goes with it.
    if (journalOnly && (!exec(h, QStringLiteral("DELETE FROM AAAAADD WHERE GatheringBillID = ?"), {billId}) ||
                        !exec(h, QStringLiteral("DELETE FROM AAAACDH WHERE GatheringBillID = ?"), {billId})))
        return Outcome::fail(-2);
    return {};
}

} // namespace server::bills
