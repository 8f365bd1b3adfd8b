// The file exchange between the head office and a shop without a live link: the server writes
// the chosen tables into an SQLite file and hands its bytes to the workstation, which zips it;
// an import hands the file's bytes back and the server reads it into the account set. Rows made
// at a shop (SelfID from "90000" on) survive an import; the exchange tables carry the bills in
// transit: the head office's deliveries for one shop, or a shop's own bills of a period.
#include "server/core/Limits.h"
#include "server/core/Log.h"
#include "server/core/LoginThrottle.h"
#include "server/core/Method.h"
#include "server/core/Session.h"
#include "server/methods/MasterDataCommon.h"
#include "server/methods/chain/ChainBills.h"
#include "server/posting/Posting.h"
#include "server/schema/Schema.h"
#include "server/store/Db.h"
#include "server/store/Password.h"
#include "server/store/Store.h"
#include "wire/Channel.h"

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <chrono>
#include <map>
#include <mutex>

namespace server {
namespace chainfiles {

// What a package carries: its kind (1 head office's master data and deliveries, 2 their reading
// at a shop, 3 a shop's bills, 4 their reading at the head office), its tables, and the shop.
struct PackageSpec {
    qint64 kind = 0;
    QStringList tables;
    QString shop, stock;      // the shop partner and its warehouse class
    bool filter = false;      // narrowed to the shop
    bool franchise = false;   // a franchise shop's deployment
    QString from, to;         // the period of a shop's bills
    bool onlyUnsent = false;  // only bills not sent before
    // The live link: the warehouses and stock narrowed to the shop's, the records hidden from
    // `user` not received, and every table read in one transaction, undone by any failure.
    bool live = false;
    QString user, company;
    QString exchangeShop;     // the one shop the package's bills in transit belong to
};

namespace {

constexpr qint64 kMaxPackage = 48 * 1024 * 1024;

// Bytes that may be a package: an SQLite file of at most kMaxPackage, whether a file import
// hands them over or the head office's server sends them.
bool mayBePackage(const QByteArray& bytes)
{
    return bytes.size() <= kMaxPackage && bytes.startsWith("SQLite format 3");
}

// How a package's table is taken in: the head office's records by SelfID (a shop's own from
// "90000" on stay); rows of the head office's goods by WareID; whole; the bills in transit; rows
// named by `key` merged, new ones without balances; the opening stock, while the books are not
// open.
enum class Take { BySelfId, ByWare, Whole, Exchange, Merge, Opening };

struct TableRule {
    const char* table;
    Take take;
    const char* balances = "";  // columns a package never sets: a new row starts at 0, a row here keeps its own
    const char* key = "";       // Merge: the columns that name a row
    bool restricted = false;    // the records the operator may not see are not received
};

const char* const kPartnerBalances =
    "ReceiveSumTo,PayableSumTo,PreReceiveSumTo,PrePayableSumTo,InitReceiveSumTo,InitPayableSumTo,InitPreReceiveSumTo,InitPrePayableSumTo";
const char* const kCardBalances =
    "NowSumTo,BalanceMoney,UsedCount,LargessSumTo,CardFareSumTo,LastSumTo,LastDiscountSumTo,NowDiscountSumTo,PeriodSumTo,"
    "IntegralLocalMoney,IntegralLocalSumTo,IntegralLastSumTo,IntegralDecSumTo,IntegralIncSumTo,IntegralFirst,IntegralSumTo,"
    "CardMemberParValue";

const TableRule kTables[] = {
    {"AAAAAFT", Take::BySelfId, "", "", true},
    {"AAAAAFN", Take::BySelfId},
    {"AAAAAFX", Take::ByWare},
    {"AAAAAFV", Take::ByWare},
    {"AAAAAFZ", Take::ByWare},
    {"AAAAAGB", Take::ByWare},
    {"AAAAABY", Take::BySelfId, kPartnerBalances, "", true},
    {"AAAAABW", Take::Merge, "ReceiveSumTo,PayableSumTo,PreReceiveSumTo,PrePayableSumTo", "ClientID,CompanyID"},
    {"AAAAADG", Take::BySelfId, "", "", true},
    {"AAAAAAM", Take::Whole},
    {"AAAAAEO", Take::BySelfId, "", "", true},
    {"AAAAADI", Take::BySelfId},
    {"AAAAAAC", Take::BySelfId, "SumTo00,SumTo", "", true},
    {"AAAAAAA", Take::Merge,
     "SumTo,SumTo00,SumTo01,SumTo02,SumTo03,SumTo04,SumTo05,SumTo06,SumTo07,SumTo08,SumTo09,SumTo10,SumTo11,SumTo12", "AccountID,CompanyID"},
    {"AAAAABS", Take::BySelfId, "", "", true},
    {"AAAAAAJ", Take::BySelfId, "", "", true},
    {"AAAAAEY", Take::Opening},
    {"AAAAAFB", Take::Opening},
    {"AAAAAEX", Take::Opening},
    {"AAAAACC", Take::BySelfId},
    {"AAAAACB", Take::Whole},
    {"AAAACIA", Take::Whole},
    {"AAAAAEC", Take::BySelfId},
    {"AAAAAEB", Take::BySelfId},
    {"AAAACHZ", Take::Whole},
    {"AAAAACD", Take::Whole, "", "", true},
    {"AAAAACL", Take::BySelfId, "", "", true},
    {"AAAAADA", Take::BySelfId},
    {"AAAAAFF", Take::BySelfId, "", "", true},
    {"AAAAAFM", Take::Whole},
    {"AAAAAFL", Take::Whole},
    {"AAAAADX", Take::Whole},
    {"AAAAADW", Take::Whole},
    {"AAAAADZ", Take::Whole},
    {"AAAAACW", Take::Merge, kCardBalances, "CardID", true},
    {"AAAAACY", Take::Whole},
    {"AAAAACZ", Take::Whole},
    {"AAAAACS", Take::Whole},
    {"AAAAACR", Take::Whole},
    {"AAAAACQ", Take::Whole},
    {"AAAACAT", Take::Whole},
    {"AAAABZU", Take::Whole},
    {"AAAABZS", Take::Whole},
    {"AAAABZI", Take::Whole},
    {"AAAACAI", Take::Whole},
    {"AAAACAN", Take::Whole},
    {"AAAACAK", Take::Whole},
    {"AAAACAR", Take::Whole},
    {"AAAABXD", Take::Whole},
    {"AAAACAE", Take::Whole},
    {"AAAABZM", Take::Whole},
    {"AAAACAG", Take::Whole},
    {"AAAACCC", Take::Whole},
    {"AAAACCD", Take::Whole},
    {"AAAACDA", Take::Whole},
    {"AAAACCF", Take::Whole},
    {"AAAACCG", Take::Whole},
    {"AAAACCH", Take::Whole},
    {"AAAACDL", Take::Whole},
    {"AAAACCI", Take::Whole},
    {"AAAACCK", Take::Whole},
    {"AAAAAFQ", Take::Whole},
    {"AAAAABM", Take::Exchange},
    {"AAAAABF", Take::Exchange},
    {"AAAACCZ", Take::Exchange},
    {"AAAACFS", Take::Exchange},
    {"AAAABZA", Take::Exchange},
    {"AAAABXT", Take::Exchange},
    {"AAAABYR", Take::Exchange},
    {"AAAABYB", Take::Exchange},
    {"AAAABYV", Take::Exchange},
    {"AAAABYJ", Take::Exchange},
    {"AAAABYN", Take::Exchange},
    {"AAAABXP", Take::Exchange},
    {"AAAABXX", Take::Exchange},
    {"AAAABYF", Take::Exchange},
    {"AAAABXL", Take::Exchange},
};

const TableRule* ruleOf(const QString& table)
{
    for (const TableRule& r : kTables)
        if (table.compare(QLatin1String(r.table), Qt::CaseInsensitive) == 0)
            return &r;
    return nullptr;
}

// The stock tables: the opening stock, its serials and the live stock.
bool isStockTable(const QString& table)
{
    const TableRule* rule = ruleOf(table);
    return rule && rule->take == Take::Opening;
}

// The rights of the four kinds: head-office export, shop import, shop export, head-office import.
int rightOfKind(qint64 kind)
{
    switch (kind) {
    case 1: return 531;
    case 2: return 545;
    case 3: return 546;
    case 4: return 530;
    default: return 0;
    }
}

QString q(const QString& s) { return QLatin1Char('\'') + QString(s).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\''); }

// The shop filter of a table (S the shop's warehouse class, C the shop partner), reading the
// employees from `source` ("main" or "pkg").
QString shopFilter(const QString& table, const QString& s, const QString& c, bool franchise, const QString& source)
{
    const auto classRule = [](const QString& id) {
        return QStringLiteral("(SelfID = '00000' OR SelfID IN (substr(%1, 1, max(length(%1) - 5, 0)), substr(%1, 1, max(length(%1) - 10, 0)), "
                              "substr(%1, 1, max(length(%1) - 15, 0))) OR SelfID LIKE %1 || '%')")
            .arg(q(id));
    };
    if (table == QLatin1String("AAAAAEO"))
        return classRule(s);
    if (isStockTable(table))
        return QStringLiteral("StockID LIKE %1 || '%'").arg(q(s));
    if (table == QLatin1String("AAAAADG"))
        return QStringLiteral("(SelfID = '00000' OR SelfID IN (SELECT substr(E.SelfID, 1, n) FROM %1.AAAAADG E, "
                              "(SELECT 5 AS n UNION ALL SELECT 10 UNION ALL SELECT 15 UNION ALL SELECT 20 UNION ALL SELECT 25) "
                              "WHERE E.ClientID = %2))")
            .arg(source, q(c));
    if (table == QLatin1String("AAAAABY"))
        return franchise ? classRule(c) : QStringLiteral("(%1 OR IFNULL(isClient, 0) NOT IN (4, 5))").arg(classRule(c));
    return QString();
}

// The rows of `rule`'s table that go to the shop of `spec`, read from `source` ("main" or "pkg"):
// the shop filter when it is on; on the live link the shop's warehouse class (every class above
// it and everything under it) and the stock there only; a shop's own prices and the cycles of
// every shop and its own always. Empty when every row goes.
QString rowsFor(const TableRule& rule, const PackageSpec& spec, bool filter, const QString& source)
{
    const QString table = QLatin1String(rule.table);
    QStringList conds;
    const bool stockTable = rule.take == Take::Opening;
    if (filter || (spec.live && (table == QLatin1String("AAAAAEO") || stockTable))) {
        const QString f = shopFilter(table, spec.stock, spec.shop, spec.franchise, source);
        if (!f.isEmpty())
            conds << f;
        if (spec.live && stockTable && spec.stock.isEmpty())
            conds << QStringLiteral("0");
    }
    if (!spec.shop.isEmpty() && table == QLatin1String("AAAAAFZ"))
        conds << QStringLiteral("Type = 2 AND IFNULL(ClientID, '') IN ('', %1)").arg(q(spec.shop));
    if (!spec.shop.isEmpty() && table == QLatin1String("AAAAAGB"))
        conds << QStringLiteral("ShopID = %1").arg(q(spec.shop));
    return conds.join(QStringLiteral(" AND "));
}

QStringList columnsIn(store::Db& db, const QString& schema, const QString& table)
{
    QStringList out;
    store::Stmt st(db.handle(), QStringLiteral("SELECT name FROM pragma_table_info(?, ?)"));
    st.bindAll({table, schema});
    while (st.step())
        out << st.text(0);
    return out;
}

// The columns of an account set's table that hold numbers, by their declared type.
QStringList numberColumns(store::Db& db, const QString& table)
{
    QStringList out;
    store::Stmt st(db.handle(), QStringLiteral("SELECT name, upper(type) FROM pragma_table_info(?, 'main')"));
    st.bindAll({table});
    while (st.step()) {
        const QString type = st.text(1);
        if (type.contains(QLatin1String("INT")) || type.contains(QLatin1String("REAL")) || type.contains(QLatin1String("FLOA"))
            || type.contains(QLatin1String("DOUB")) || type.contains(QLatin1String("NUM")) || type.contains(QLatin1String("DEC"))
            || type.contains(QLatin1String("MONEY")))
            out << st.text(0);
    }
    return out;
}

constexpr double kLargestNumber = 1e12;

// A number as a bill would take it: empty, or finite and below 1e12 in size; prices and
// discounts are not negative.
bool takesNumber(const QString& column, const QVariant& v)
{
    if (v.isNull())
        return true;
    bool ok = true;
    double d = 0;
    if (v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray) {
        const QString t = v.toString().trimmed();
        // Empty, and the T/F letters the yes/no columns keep in number columns (a card type's
        // 会员日设置 among them), are no numbers.
        if (t.isEmpty() || t.compare(QLatin1String("T"), Qt::CaseInsensitive) == 0 || t.compare(QLatin1String("F"), Qt::CaseInsensitive) == 0)
            return true;
        d = t.toDouble(&ok);
    } else {
        d = v.toDouble(&ok);
    }
    if (!ok || !std::isfinite(d) || std::fabs(d) >= kLargestNumber)
        return false;
    return d >= 0 || !(column.contains(QLatin1String("Price"), Qt::CaseInsensitive) || column.contains(QLatin1String("Discount"), Qt::CaseInsensitive));
}

// The first number column of the package's table holding a value no bill would take, or empty;
// the columns `skipped` are not taken from the package.
QString badNumberIn(store::Db& db, const QString& table, const QStringList& inPackage, const QStringList& skipped)
{
    QStringList cols;
    for (const QString& col : numberColumns(db, table))
        if (inPackage.contains(col, Qt::CaseInsensitive) && !skipped.contains(col, Qt::CaseInsensitive))
            cols << col;
    if (cols.isEmpty())
        return {};
    QStringList quoted;
    for (const QString& col : cols)
        quoted << md::quoteIdent(col);
    store::Stmt st(db.handle(), QStringLiteral("SELECT %1 FROM pkg.%2").arg(quoted.join(u','), table));
    while (st.step())
        for (int i = 0; i < cols.size(); ++i)
            if (!takesNumber(cols[i], st.value(i)))
                return cols[i];
    return st.error().isEmpty() ? QString() : QStringLiteral("?");
}

// `bytes` as the whole of `file`.
bool writeBytes(const QString& file, const QByteArray& bytes)
{
    QFile f(file);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

bool run(store::Db& db, const QString& sql, const QVariantList& binds = {}, QString* error = nullptr)
{
    store::Stmt st(db.handle(), sql);
    st.bindAll(binds);
    st.step();
    if (!st.error().isEmpty()) {
        if (error)
            *error = st.error();
        return false;
    }
    return true;
}

const char* const kExchangeTables[] = {"AAAAABM", "AAAAABF", "AAAACCZ", "AAAACFS", "AAAABZA", "AAAABXT", "AAAABYR", "AAAABYB",
                                       "AAAABYV", "AAAABYJ", "AAAABYN", "AAAABXP", "AAAABXX", "AAAABYF", "AAAABXL"};

// A shop's repair orders travel in their own exchange tables, one for each table of the order:
// its extension row, its line tables and the serials kept by order (under BillID there).
struct RepairExchange {
    const char* exchange;
    const char* source;
    const char* key; // the source's column that names the order
};
const RepairExchange kRepairExchange[] = {
    {"AAAABYV", "AAAABYW", "STBillID"}, {"AAAABXL", "AAAABXM", "BillID"}, {"AAAABXP", "AAAABXQ", "BillID"},
    {"AAAABXT", "AAAABXU", "BillID"},   {"AAAABXX", "AAAABXY", "BillID"}, {"AAAABYB", "AAAABYC", "BillID"},
    {"AAAABYF", "AAAABYG", "BillID"},   {"AAAABYJ", "AAAABYK", "BillID"}, {"AAAABYN", "AAAABYO", "BillID"},
    {"AAAABYR", "AAAABYS", "BillID"},   {"AAAABZA", "AAAABZB", "IndexID"},
};

bool isRepairExchange(const QString& table)
{
    for (const RepairExchange& r : kRepairExchange)
        if (table.compare(QLatin1String(r.exchange), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool isExchange(const QString& table)
{
    for (const char* t : kExchangeTables)
        if (table.compare(QLatin1String(t), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The head office's bills for the shop (transfer tasks to it), or the shop's own bills of the
// period, into the package's exchange tables (the account set's own stay as they are, with what
// other shops sent); the bills sent are remembered when `onlyUnsent`.
bool prepareExchange(store::Db& db, qint64 kind, const QString& shop, const QString& from, const QString& to, bool onlyUnsent,
                     QString* error)
{
    for (const char* t : kExchangeTables)
        if (!run(db, QStringLiteral("CREATE TABLE pkg.%1 AS SELECT * FROM main.%1 WHERE 0").arg(QLatin1String(t)), {}, error))
            return false;
    // Bills and orders with their lines tables: posted lines from every posted table, drafts'
    // lines from the draft table, orders' from the order lines. A shop's receipts of the head
    // office's deliveries do not go back: the head office has the deliveries.
    // At the head office a bill is the shop's task once allowed: to the shop it names, else to
    // its partner when that is the shop. A draft whose post is here goes as the posted bill.
    const QString forShop = QStringLiteral("?1 <> '' AND AllotFlag = 1 AND (ToShopID = ?1 OR (IFNULL(ToShopID, '') = '' AND ClientID = ?1))");
    const QString masters =
        kind == 1 ? QStringLiteral("SELECT BillID, BillType, Number, Date, ClientID, PersonID, StockID, StockID2, SumTo, summary, Memo, "
                                   "Draft FROM main.AAAAABG B WHERE %1 AND Draft IN (1, 2) AND StageID IS NULL AND NOT (Draft = 1 AND EXISTS "
                                   "(SELECT 1 FROM main.SRV_BillOrigins O JOIN main.AAAAABG P ON P.BillID = O.BillID WHERE P.Draft = 2 AND "
                                   "P.StageID IS NULL AND O.OriginID = IFNULL((SELECT OriginID FROM main.SRV_BillOrigins WHERE BillID = B.BillID), "
                                   "B.BillID))) UNION ALL SELECT BillID, BillType, Number, Date, ClientID, PersonID, StockID, StockID2, SumTo, "
                                   "summary, Memo, 0 FROM main.AAAAABJ WHERE %1 AND Draft = 0 AND StageID IS NULL")
                        .arg(forShop)
                  : QStringLiteral("SELECT BillID, BillType, Number, Date, ClientID, PersonID, StockID, StockID2, SumTo, summary, Memo, "
                                   "Draft FROM main.AAAAABG WHERE Draft = 2 AND StageID IS NULL AND IFNULL(Abolish, 'F') <> 'T' "
                                   "AND BillType NOT IN (224, 225) AND date(Date) BETWEEN date(?2) AND date(?3) AND (?4 = 0 OR BillID NOT IN (SELECT BillID FROM "
                                   "main.SRV_ShopBillsSent)) UNION ALL SELECT BillID, BillType, Number, Date, ClientID, PersonID, StockID, "
                                   "StockID2, SumTo, summary, Memo, 0 FROM main.AAAAABJ WHERE Draft = 0 AND StageID IS NULL "
                                   "AND date(Date) BETWEEN date(?2) AND date(?3) AND (?4 = 0 OR -BillID NOT IN (SELECT BillID FROM "
                                   "main.SRV_ShopBillsSent))");
    // Order IDs are kept negated in the exchange so that they never meet a bill's ID.
    if (!run(db, QStringLiteral("INSERT INTO pkg.AAAAABM (BillID, BillType, Number, Date, ClientID, PersonID, StockID, StockID2, SumTo, "
                                "ShopID, summary, Memo) SELECT CASE WHEN Draft = 0 THEN -BillID ELSE BillID END, BillType, Number, Date, "
                                "ClientID, PersonID, StockID, StockID2, SumTo, ?1, summary, Memo FROM (%1)")
                     .arg(masters),
             kind == 1 ? QVariantList{shop} : QVariantList{shop, from, to, onlyUnsent ? 1 : 0}, error))
        return false;
    // A posted bill's goods lines carry the sign of their stock movement; the exchange carries the
    // quantities and amounts as the bill has them, and the receiving bill's type gives the direction.
    const QString lines = QStringLiteral(
        "INSERT INTO pkg.AAAAABF (BillID, BillDetailID, WareID, StockID, UnitID, UnitRate, Quantity, Price, SumTo, Memo, ShopID) "
        "SELECT X.BillID, L.BillDetailID, L.WareID, L.StockID, L.UnitID, L.UnitRate, %4(L.Quantity), L.Price, %4(L.SumTo), L.Memo, X.ShopID "
        "FROM pkg.AAAAABM X JOIN main.%1 L ON L.BillID = %2 WHERE L.WareID <> '' AND %3");
    if (!run(db, lines.arg(QStringLiteral("SRV_BillAllLines"), QStringLiteral("X.BillID"),
                           QStringLiteral("X.BillID IN (SELECT BillID FROM main.AAAAABG WHERE Draft = 2)"), QStringLiteral("ABS")), {}, error)
        || !run(db, lines.arg(QStringLiteral("AAAAAAR"), QStringLiteral("X.BillID"),
                              QStringLiteral("X.BillID IN (SELECT BillID FROM main.AAAAABG WHERE Draft = 1)"), QString()), {}, error)
        || !run(db, lines.arg(QStringLiteral("AAAAAAX"), QStringLiteral("-X.BillID"), QStringLiteral("X.BillID < 0"), QString()), {}, error))
        return false;
    // The serials of the lines: a posted bill's, a draft's.
    if (!run(db, QStringLiteral("INSERT INTO pkg.AAAACFS (ShopID, BillID, BillDetailID, SerialNo, Memo) SELECT X.ShopID, X.BillID, S.LineNumber, "
                                "S.SerialNo, S.Memo FROM pkg.AAAAABM X JOIN main.AAAAABN S ON S.BillID = X.BillID WHERE X.BillID IN "
                                "(SELECT BillID FROM main.AAAAABG WHERE Draft = 2) UNION ALL SELECT X.ShopID, X.BillID, S.LineNumber, S.SerialNo, "
                                "S.Memo FROM pkg.AAAAABM X JOIN main.AAAAABP S ON S.BillID = X.BillID WHERE X.BillID IN "
                                "(SELECT BillID FROM main.AAAAABG WHERE Draft = 1)"),
             {}, error))
        return false;
    if (kind == 3)
        for (const RepairExchange& r : kRepairExchange) {
            const QString exchange = QLatin1String(r.exchange), source = QLatin1String(r.source), key = QLatin1String(r.key);
            const QStringList into = columnsIn(db, QStringLiteral("main"), exchange);
            QStringList cols, picked;
            for (const QString& col : columnsIn(db, QStringLiteral("main"), source)) {
                // The order's key where the exchange table numbers its own rows.
                const bool orderKey = col == key && key == QLatin1String("IndexID");
                if ((col.compare(QLatin1String("IndexID"), Qt::CaseInsensitive) == 0 && !orderKey)
                    || (!orderKey && !into.contains(col, Qt::CaseInsensitive)))
                    continue;
                cols << (orderKey ? QStringLiteral("BillID") : md::quoteIdent(col));
                picked << md::quoteIdent(col);
            }
            if (!run(db, QStringLiteral("INSERT INTO pkg.%1 (%2, ShopID) SELECT %3, ?1 FROM main.%4 WHERE %5 IN "
                                        "(SELECT BillID FROM pkg.AAAAABM WHERE BillType BETWEEN 251 AND 255)")
                             .arg(exchange, cols.join(u','), picked.join(u','), source, key),
                     {shop}, error))
                return false;
        }
    // The transfer tasks' list shows when each bill last left for its shop and how often.
    if (kind == 1
        && !run(db, QStringLiteral("INSERT INTO main.SRV_BillTransfers (BillID, IsOrder, LastTransDate, TransCount) "
                                   "SELECT ABS(BillID), BillID < 0, ?, 1 FROM pkg.AAAAABM WHERE true ON CONFLICT (BillID, IsOrder) "
                                   "DO UPDATE SET LastTransDate = excluded.LastTransDate, TransCount = TransCount + 1"),
                {QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))}, error))
        return false;
    // A bill posted from a draft travels under its draft's ID: the shop that took the draft
    // knows it, and takes it no second time.
    if (kind == 1)
        for (const char* t : {"AAAAABM", "AAAAABF", "AAAACFS"})
            if (!run(db, QStringLiteral("UPDATE pkg.%1 SET BillID = (SELECT OriginID FROM main.SRV_BillOrigins O WHERE O.BillID = pkg.%1.BillID) "
                                        "WHERE BillID > 0 AND BillID IN (SELECT BillID FROM main.SRV_BillOrigins)")
                             .arg(QLatin1String(t)),
                     {}, error))
                return false;
    if (kind == 3 && onlyUnsent)
        return run(db, QStringLiteral("INSERT OR IGNORE INTO main.SRV_ShopBillsSent (BillID, SentAt) SELECT BillID, ? FROM pkg.AAAAABM"),
                   {QDateTime::currentDateTime().toString(Qt::ISODate)}, error);
    return true;
}

// A fresh connection to an account set's file with the package file attached as "pkg".
std::unique_ptr<store::Db> attachPackage(const QString& setPath, const QString& file, QString* error)
{
    auto db = store::Db::open(setPath, error);
    if (!db)
        return nullptr;
    db->exec(QStringLiteral("PRAGMA busy_timeout = 10000"));
    if (!run(*db, QStringLiteral("ATTACH DATABASE ? AS pkg"), {file}, error))
        return nullptr;
    return db;
}

} // namespace

// Writes the package of `spec` from the account set at `setPath` into `file`: 0, or -1 with the
// table that cannot be written (empty when the exchange could not be prepared).
int writePackage(const QString& setPath, const PackageSpec& spec, const QString& file, QString* failed, QString* error)
{
    auto db = attachPackage(setPath, file, error);
    if (!db)
        return -1;
    const bool filter = spec.filter && !spec.shop.isEmpty();
    {
        store::Transaction tx(*db);
        if (!tx.active() || !prepareExchange(*db, spec.kind, spec.shop, spec.from, spec.to, spec.onlyUnsent, error) || !tx.commit(error))
            return -1;
    }
    for (const QString& t : spec.tables) {
        if (isExchange(t))
            continue;
        const TableRule* rule = ruleOf(t);
        const QString where = rule ? rowsFor(*rule, spec, filter, QStringLiteral("main")) : QString();
        if (!rule || columnsIn(*db, QStringLiteral("main"), t).isEmpty()
            || !run(*db, QStringLiteral("CREATE TABLE pkg.%1 AS SELECT * FROM main.%1%2")
                             .arg(QLatin1String(rule->table), where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where),
                    {}, error)) {
            *failed = t;
            return -1;
        }
        // The opening stock takes its colour/size cells along.
        if (QLatin1String(rule->table) == QLatin1String("AAAAAFB")
            && !run(*db, QStringLiteral("CREATE TABLE pkg.AAAAAFC AS SELECT * FROM main.AAAAAFC WHERE IndexID IN (SELECT IndexID FROM pkg.AAAAAFB)"), {},
                    error)) {
            *failed = t;
            return -1;
        }
    }
    db->exec(QStringLiteral("DETACH DATABASE pkg"));
    return 0;
}

namespace {

// The shop's own partner, the identity its deployment works under.
bool setShopParam(store::Db& db, const QString& shop, QString* error)
{
    if (!run(db, QStringLiteral("UPDATE main.AAAAAFH SET SubValue = ? WHERE SubName = 'ShopID'"), {shop}, error))
        return false;
    return db.changes() > 0
           || run(db, QStringLiteral("INSERT INTO main.AAAAAFH (SubName, SubValue, Description) VALUES ('ShopID', ?, '门店编号')"), {shop}, error);
}

// The hidden records of `user` in a table: those his record rights do not let him see.
QString visibleTo(const TableRule& rule, const QString& user)
{
    if (!rule.restricted || user.isEmpty() || user == QLatin1String("00000"))
        return {};
    const QString column = QLatin1String(rule.take == Take::Merge ? rule.key : "SelfID");
    return QStringLiteral("CAST(%1 AS TEXT) NOT IN (SELECT SelfID FROM main.AAAAAAM WHERE TableName = %2 AND CanQuery = 0 AND PersonID = %3)")
        .arg(column, q(QLatin1String(rule.table)), q(user));
}

// The opening stock of the shop's warehouses from the package's stock (`table`: the head office's
// opening rows, or its live stock in a file) replaces the shop's, with the colour/size cells of
// each row; the serials the same way. The books must not be open: after that the shop's stock
// comes from its own bills only.
bool takeOpening(store::Db& db, const QString& table, const QString& where, QString* error)
{
    if (bills::booksOpen(db.handle())) {
        *error = QStringLiteral("the books are open: the stock comes from the shop's own bills");
        return false;
    }
    const QString narrowed = where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where;
    const QString target = table == QLatin1String("AAAAAEX") ? table : QStringLiteral("AAAAAFB");
    const QStringList inPackage = columnsIn(db, QStringLiteral("pkg"), table);
    QStringList cols;
    for (const QString& col : columnsIn(db, QStringLiteral("main"), target))
        if (col.compare(QLatin1String("IndexID"), Qt::CaseInsensitive) != 0 && inPackage.contains(col, Qt::CaseInsensitive))
            cols << md::quoteIdent(col);
    if (target == QLatin1String("AAAAAFB")
        && !run(db, QStringLiteral("DELETE FROM main.AAAAAFC WHERE IndexID IN (SELECT IndexID FROM main.AAAAAFB%1)").arg(narrowed), {}, error))
        return false;
    if (!run(db, QStringLiteral("DELETE FROM main.%1%2").arg(target, narrowed), {}, error))
        return false;
    if (target == QLatin1String("AAAAAEX"))
        return run(db, QStringLiteral("INSERT INTO main.AAAAAEX (%1) SELECT %1 FROM pkg.AAAAAEX%2").arg(cols.join(u','), narrowed), {}, error);
    const bool cells = table == QLatin1String("AAAAAFB") && !columnsIn(db, QStringLiteral("pkg"), QStringLiteral("AAAAAFC")).isEmpty();
    store::Stmt rows(db.handle(), QStringLiteral("SELECT IndexID FROM pkg.%1%2 ORDER BY IndexID").arg(table, narrowed));
    QList<qint64> ids;
    while (rows.step())
        ids << rows.integer(0);
    for (const qint64 id : ids) {
        if (!run(db, QStringLiteral("INSERT INTO main.AAAAAFB (%1) SELECT %1 FROM pkg.%2 WHERE IndexID = ?").arg(cols.join(u','), table), {id},
                 error))
            return false;
        const qint64 row = db.lastInsertRowId();
        if (cells
            && !run(db, QStringLiteral("INSERT INTO main.AAAAAFC (IndexID, ColorID, SizeID, Quantity) SELECT ?, ColorID, SizeID, Quantity "
                                       "FROM pkg.AAAAAFC WHERE IndexID = ?"),
                    {row, id}, error))
            return false;
    }
    return rows.error().isEmpty();
}

// The shop's own records that a receive would lose: rows in the head office's range that no
// receive brought (made at the shop before it first received, or numbered by the shop as the
// head office later numbered one of its own). With `all`, every such row the receive does not
// bring as the same record (it replaces the whole range); otherwise those that a row of
// `incoming` with another name would replace. A row of the same name is that record itself, as
// the rows every new set has. Each moves, with whatever refers to it, to the shop's range under
// its parent (from 90001 on), which the head office never gives out. The logged-in operator's
// own employee record cannot move under him: it stays, and goes to `kept` so that the row of
// its ID is not taken.
bool keepShopRecords(store::Db& db, const QString& table, const QString& incoming, const QVariantList& binds, bool all, const QString& user,
                     QStringList* kept, QString* error)
{
    const bool named = columnsIn(db, QStringLiteral("main"), table).contains(QStringLiteral("LongName"), Qt::CaseInsensitive)
                       && columnsIn(db, QStringLiteral("pkg"), table).contains(QStringLiteral("LongName"), Qt::CaseInsensitive);
    const QString same = named ? QStringLiteral(" AND IFNULL(P.LongName, '') = IFNULL(M.LongName, '')") : QString();
    const QString other = named ? QStringLiteral(" AND IFNULL(P.LongName, '') <> IFNULL(M.LongName, '')") : QStringLiteral(" AND 0");
    QStringList own;
    {
        store::Stmt st(db.handle(), QStringLiteral("SELECT M.SelfID FROM main.%1 M WHERE substr(M.SelfID, 1, 5) < '90000' AND M.SelfID <> '00000' "
                                                   "AND NOT EXISTS (SELECT 1 FROM main.SRV_ShopReceived R WHERE R.TableName = %2 AND R.SelfID = M.SelfID) "
                                                   "AND %3 EXISTS (SELECT 1 FROM (SELECT * FROM pkg.%1 WHERE %4) P WHERE P.SelfID = M.SelfID%5) "
                                                   "ORDER BY length(M.SelfID), M.SelfID")
                                        .arg(table, q(table), all ? QStringLiteral("NOT") : QString(), incoming, all ? same : other));
        st.bindAll(binds);
        while (st.step())
            own << st.text(0);
        if (!st.error().isEmpty()) {
            *error = st.error();
            return false;
        }
    }
    for (const QString& id : own) {
        // A record under one moved already moved with it.
        if (!store::scalar(db.handle(), QStringLiteral("SELECT 1 FROM main.%1 WHERE SelfID = ?").arg(table), {id}).isValid())
            continue;
        if (table == QLatin1String("AAAAADG") && id == user) {
            *kept << id;
            continue;
        }
        const QString parent = id.left(id.size() - 5);
        const int top = store::scalar(db.handle(), QStringLiteral("SELECT MAX(CAST(substr(SelfID, ?2 + 1, 5) AS INTEGER)) FROM (SELECT SelfID FROM main.%1 "
                                                                  "UNION ALL SELECT SelfID FROM pkg.%1) WHERE length(SelfID) >= ?2 + 5 AND "
                                                                  "substr(SelfID, 1, ?2) = ?1 AND substr(SelfID, ?2 + 1, 5) >= '90001'")
                                                       .arg(table),
                                        {parent, parent.size()})
                            .toInt();
        const QString to = parent + QString::number(std::max(top + 1, 90001));
        if (top >= 99999 || schema::renumberTreeRow(db, table, id, to, error).isEmpty())
            return false;
    }
    return true;
}

// The head office's records just received, so that a later receive knows them from the shop's.
bool noteReceived(store::Db& db, const QString& table, const QString& rows, const QVariantList& binds, QString* error)
{
    return run(db, QStringLiteral("INSERT OR IGNORE INTO main.SRV_ShopReceived (TableName, SelfID) SELECT %1, SelfID FROM %2").arg(q(table), rows),
               binds, error);
}

// The package's rows of one table hold only numbers a bill would take: false, with why, when not.
// It reads the package alone.
bool checkTable(store::Db& db, const TableRule& rule, QString* error)
{
    const QString table = QLatin1String(rule.table);
    const QStringList balances = QString::fromLatin1(rule.balances).split(u',', Qt::SkipEmptyParts);
    if (const QString bad = badNumberIn(db, table, columnsIn(db, QStringLiteral("pkg"), table), balances); !bad.isEmpty()) {
        *error = QStringLiteral("%1 holds a number out of range").arg(bad);
        return false;
    }
    return true;
}

// One table of the package into the account set, without a transaction of its own.
bool readTable(store::Db& db, const TableRule& rule, const PackageSpec& spec, QString* error)
{
    const QString table = QLatin1String(rule.table);
    const QStringList inPackage = columnsIn(db, QStringLiteral("pkg"), table);
    const QStringList balances = QString::fromLatin1(rule.balances).split(u',', Qt::SkipEmptyParts);
    if (!checkTable(db, rule, error))
        return false;
    QStringList conds;
    if (const QString w = rowsFor(rule, spec, spec.filter || spec.franchise, QStringLiteral("pkg")); !w.isEmpty())
        conds << w;
    if (spec.live)
        if (const QString w = visibleTo(rule, spec.user); !w.isEmpty())
            conds << w;
    const QString where = conds.join(QStringLiteral(" AND "));
    const QString andWhere = where.isEmpty() ? QString() : QStringLiteral(" AND ") + where;
    if (rule.take == Take::Opening)
        return takeOpening(db, table, where, error);
    QStringList cols, sets, plain, picked;
    const QStringList key = QString::fromLatin1(rule.key).split(u',', Qt::SkipEmptyParts);
    for (const QString& col : columnsIn(db, QStringLiteral("main"), table)) {
        if (!inPackage.contains(col, Qt::CaseInsensitive))
            continue;
        const QString quoted = md::quoteIdent(col);
        cols << quoted;
        const bool id = col.compare(QLatin1String("IndexID"), Qt::CaseInsensitive) == 0;
        const bool balance = balances.contains(col, Qt::CaseInsensitive);
        if (!id && !balance && !key.contains(col, Qt::CaseInsensitive))
            sets << QStringLiteral("%1 = p.%1").arg(quoted);
        // A record new here starts with no balance: the shop's balances come from its own bills
        // and openings only.
        if (!id || key.contains(col, Qt::CaseInsensitive)) {
            plain << quoted;
            picked << (balance ? QStringLiteral("0") : quoted);
        }
    }
    switch (rule.take) {
    case Take::BySelfId: {
        // The head office's records are brought up to date or added; a shop's own records
        // (from "90000" on) and the roots every set has (the administrator's employee record
        // among them) are never touched.
        const QString range = QStringLiteral("substr(SelfID, 1, 5) < '90000' AND SelfID <> '00000'");
        QString taken = andWhere;
        if (spec.kind == 2) {
            QStringList kept;
            if (!keepShopRecords(db, table, range + andWhere, {}, false, spec.user, &kept, error))
                return false;
            for (const QString& id : kept)
                taken += QStringLiteral(" AND SelfID <> %1").arg(q(id));
        }
        return (sets.isEmpty()
                || run(db, QStringLiteral("UPDATE main.%1 SET %2 FROM (SELECT * FROM pkg.%1 WHERE %3%4) p WHERE p.SelfID = main.%1.SelfID")
                               .arg(table, sets.join(u','), range, taken),
                       {}, error))
               && run(db, QStringLiteral("INSERT INTO main.%1 (%2) SELECT %5 FROM pkg.%1 WHERE %3%4 AND SelfID NOT IN (SELECT SelfID FROM main.%1)")
                              .arg(table, plain.join(u','), range, taken, picked.join(u',')),
                      {}, error)
               && (spec.kind != 2 || noteReceived(db, table, QStringLiteral("pkg.%1 WHERE %2%3").arg(table, range, taken), {}, error));
    }
    case Take::ByWare: {
        const QString range = QStringLiteral("substr(WareID, 1, 5) < '90000'");
        return run(db, QStringLiteral("DELETE FROM main.%1 WHERE %2").arg(table, range), {}, error)
               && run(db, QStringLiteral("INSERT INTO main.%1 (%2) SELECT %2 FROM pkg.%1 WHERE %3%4").arg(table, plain.join(u','), range, andWhere),
                      {}, error);
    }
    case Take::Merge: {
        QStringList match;
        for (const QString& k : key)
            match << QStringLiteral("M.%1 = P.%1").arg(md::quoteIdent(k));
        const QString same = match.join(QStringLiteral(" AND "));
        QString upd;
        if (!sets.isEmpty()) {
            QStringList pairs;
            for (const QString& k : key)
                pairs << QStringLiteral("p.%1 = main.%2.%1").arg(md::quoteIdent(k), table);
            upd = QStringLiteral("UPDATE main.%1 SET %2 FROM (SELECT * FROM pkg.%1 WHERE 1 = 1%3) p WHERE %4")
                      .arg(table, sets.join(u','), andWhere, pairs.join(QStringLiteral(" AND ")));
        }
        QStringList pickedP;
        for (const QString& c2 : picked)
            pickedP << (c2 == QLatin1String("0") ? c2 : QStringLiteral("P.") + c2);
        return (upd.isEmpty() || run(db, upd, {}, error))
               && run(db, QStringLiteral("INSERT INTO main.%1 (%2) SELECT %3 FROM pkg.%1 P WHERE 1 = 1%4 AND NOT EXISTS "
                                         "(SELECT 1 FROM main.%1 M WHERE %5)")
                              .arg(table, plain.join(u','), pickedP.join(u','), andWhere, same),
                      {}, error);
    }
    case Take::Exchange:
        // The package's shop's bills in transit replace those it sent before; other shops' wait
        // on. A package holding none leaves them all.
        return run(db, QStringLiteral("DELETE FROM main.%1 WHERE ShopID = ? AND EXISTS (SELECT 1 FROM pkg.AAAAABM)").arg(table),
                   {spec.exchangeShop}, error)
               && run(db, QStringLiteral("INSERT INTO main.%1 (%2) SELECT %2 FROM pkg.%1").arg(table, plain.join(u',')), {}, error);
    case Take::Whole:
    case Take::Opening:
        break;
    }
    // A table taken whole is replaced whole; the operator's hidden records do not come back.
    const QString narrowed = where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where;
    return run(db, QStringLiteral("DELETE FROM main.%1").arg(table), {}, error)
           && run(db, QStringLiteral("INSERT INTO main.%1 (%2) SELECT %2 FROM pkg.%1%3").arg(table, cols.join(u','), narrowed), {}, error);
}

// What follows a shop's reading of the head office's tables: class flags from the children that
// arrived, partner details without a partner go; from a file, the shop keeps none of the head
// office's prices or stock limits.
bool finishShopRead(store::Db& db, bool fromFile)
{
    bool ok = true;
    for (const char* t : {"AAAAAEO", "AAAAADG", "AAAAABY"})
        ok = run(db, QStringLiteral("UPDATE %1 SET NodeSum = (SELECT COUNT(*) FROM %1 C WHERE C.ParentID = %1.SelfID)").arg(QLatin1String(t))) && ok;
    ok = run(db, QStringLiteral("DELETE FROM AAAAABW WHERE ClientID NOT IN (SELECT SelfID FROM AAAAABY)")) && ok;
    if (!fromFile)
        return ok;
    const QStringList goodsCols = columnsIn(db, QStringLiteral("main"), QStringLiteral("AAAAAFT"));
    QStringList zeroed;
    for (const char* col : {"PrepPrice1", "PrepPrice2", "PrepPrice3", "PriceRetail", "MinPrice", "IntoPrice", "IntoPriceHis", "WarningUp",
                            "WarningDown"})
        if (goodsCols.contains(QLatin1String(col), Qt::CaseInsensitive))
            zeroed << QLatin1String(col) + QStringLiteral(" = 0");
    return run(db, QStringLiteral("UPDATE AAAAAFT SET ") + zeroed.join(QStringLiteral(", "))) && ok;
}

} // namespace

// The account set with the package attached, once the package holds every table asked for:
// null with -3 for what is no package, -1 for a table it does not hold (in `failed`).
std::unique_ptr<store::Db> openPackage(const QString& setPath, const QStringList& tables, const QString& file, int* code, QString* failed)
{
    QString error;
    auto db = attachPackage(setPath, file, &error);
    *code = -3;
    if (!db || !db->exec(QStringLiteral("PRAGMA pkg.quick_check")))
        return nullptr;
    *code = -1;
    for (const QString& t : tables) {
        const TableRule* rule = ruleOf(t);
        if (!rule || columnsIn(*db, QStringLiteral("pkg"), QLatin1String(rule->table)).isEmpty()) {
            *failed = t;
            return nullptr;
        }
    }
    *code = 0;
    return db;
}

// The one shop whose bills in transit the package's exchange tables among `tables` carry (empty
// when they carry none), which must be `named` when a shop is named: false, with the table that
// names another shop in `failed`, for a package of several shops or of another one.
bool oneShopIn(store::Db& db, const QStringList& tables, const QString& named, QString* shop, QString* failed)
{
    QStringList shops;
    for (const QString& t : tables) {
        const TableRule* rule = ruleOf(t);
        if (!rule || rule->take != Take::Exchange || !columnsIn(db, QStringLiteral("pkg"), QLatin1String(rule->table)).contains(QStringLiteral("ShopID")))
            continue;
        store::Stmt st(db.handle(), QStringLiteral("SELECT DISTINCT IFNULL(ShopID, '') FROM pkg.%1 LIMIT 3").arg(QLatin1String(rule->table)));
        while (st.step())
            if (!shops.contains(st.text(0)))
                shops << st.text(0);
        if (shops.size() > 1 || (!named.isEmpty() && !shops.isEmpty() && shops.first() != named) || !st.error().isEmpty()) {
            *failed = QLatin1String(rule->table);
            return false;
        }
    }
    *shop = shops.value(0, named);
    return true;
}

// A live receive at a shop: the package's tables, then the head office's deliveries for the
// shop, read in one transaction at the end that any failure undoes. Until then the receive holds
// no lock of the set: its steps check the package's tables, which it alone reads, so the set's
// other writers never wait on a receive whose dialog is still open.
class LiveRead {
public:
    // Opens the set with the package attached: 0, -3 not a package, -1 a table asked for that
    // the package does not hold, or bills in transit of another shop (in `failed`).
    int begin(const QString& setPath, const PackageSpec& spec, const QString& file, QString* failed)
    {
        m_spec = spec;
        int code = 0;
        m_db = openPackage(setPath, spec.tables, file, &code, failed);
        if (!m_db)
            return code;
        if (!oneShopIn(*m_db, spec.tables, spec.shop, &m_spec.exchangeShop, failed)) {
            m_db.reset();
            return -1;
        }
        return 0;
    }
    const QStringList& tables() const { return m_spec.tables; }
    // Checks table `i`; false (and the receive over) with the table in `failed`.
    bool step(int i, QString* failed, const QString& peer)
    {
        QString error;
        const QString t = m_spec.tables.value(i);
        if (m_db && checkTable(*m_db, *ruleOf(t), &error))
            return true;
        logLine(QStringLiteral("%1: the receive stopped at %2: %3").arg(peer, t, error));
        *failed = t;
        m_db.reset();
        return false;
    }
    // Every table, what follows them at a shop, and the commit: 0, or -1 with the table or step
    // in `failed` and nothing kept.
    int end(QString* failed, const QString& peer)
    {
        if (!m_db)
            return -1;
        QString error;
        store::Transaction tx(*m_db);
        if (!tx.active())
            throw MethodError("the account set is busy");
        for (const QString& t : m_spec.tables)
            if (!readTable(*m_db, *ruleOf(t), m_spec, &error)) {
                logLine(QStringLiteral("%1: the receive stopped at %2: %3").arg(peer, t, error));
                *failed = t;
                return -1;
            }
        if (m_spec.kind == 2) {
            if (!finishShopRead(*m_db, false) || !setShopParam(*m_db, m_spec.shop, &error)) {
                *failed = QStringLiteral("ShopID");
                return -1;
            }
            if (!chain::takeDeliveries(*m_db, m_spec.user, m_spec.company, m_spec.shop, &error)) {
                logLine(QStringLiteral("%1: the deliveries were not taken: %2").arg(peer, error));
                *failed = QStringLiteral("AAAAABM");
                return -1;
            }
        }
        return tx.commit(&error) ? 0 : -1;
    }

private:
    PackageSpec m_spec;
    std::unique_ptr<store::Db> m_db;
};

// Reads the package `file` into the account set at `setPath`: 0 all read; -1 a table the package
// does not hold (nothing is read); -2 a table that could not be read keeps its rows (the others
// are read); -3 not a package; on the live link -1 also for a table or step that failed, and
// then nothing is kept. The table concerned goes to `failed`. At a shop the head office's
// deliveries for it become its delivery bills.
int readPackage(const QString& setPath, const PackageSpec& spec, const QString& file, QString* failed, const QString& peer)
{
    if (spec.live) {
        LiveRead read;
        const int r = read.begin(setPath, spec, file, failed);
        return r == 0 ? read.end(failed, peer) : r;
    }
    QString error;
    int code = 0;
    auto db = openPackage(setPath, spec.tables, file, &code, failed);
    if (!db)
        return code;
    PackageSpec one = spec;
    if (!oneShopIn(*db, spec.tables, spec.shop, &one.exchangeShop, failed)) {
        logLine(QStringLiteral("%1: the package's bills in transit are not of the one shop it is read for (%2)").arg(peer, *failed));
        return -1;
    }
    const bool atShop = spec.kind == 2;
    int result = 0;
    for (const QString& t : spec.tables) {
        store::Transaction tx(*db);
        if (!tx.active())
            throw MethodError("the account set is busy");
        if (!readTable(*db, *ruleOf(t), one, &error) || !tx.commit(&error)) {
            tx.rollback();
            logLine(QStringLiteral("%1: %2 was not read from the package: %3").arg(peer, t, error));
            result = -2;
            *failed = t;
        }
    }
    if (atShop) {
        store::Transaction tx(*db);
        finishShopRead(*db, true);
        if (!chain::takeDeliveries(*db, spec.user, spec.company, spec.shop, &error)) {
            tx.rollback();
            logLine(QStringLiteral("%1: the deliveries were not taken: %2").arg(peer, error));
            *failed = QStringLiteral("AAAAABM");
            return -2;
        }
        tx.commit();
    }
    return result;
}

namespace {

PackageSpec specOf(qint64 kind, const QStringList& tables, const QString& shop, const QString& stock, bool filter, const QString& mode)
{
    PackageSpec s;
    s.kind = kind;
    s.tables = tables;
    s.shop = shop.trimmed();
    s.stock = stock.trimmed();
    s.filter = filter;
    s.franchise = mode == QLatin1String("j");
    return s;
}

// (SrvExportShopPackage) user, company, kind 1 or 3, tables, shop partner, shop warehouse, shop
// filter on, mode letter, date from, date to, only bills not sent, var package bytes, var failed
// table, var result: 0 with the package; -1 a table that cannot be written (its name goes back).
void exportPackage(Call& c)
{
    md::requireExactArgs(c, 14, "SrvExportShopPackage");
    c.requireOwnUser(0);
    const qint64 kind = c.integer(2);
    if (kind != 1 && kind != 3)
        throw MethodError("an export is of kind 1 or 3");
    md::requireRight(c, rightOfKind(kind), 1);
    PackageSpec spec = specOf(kind, c.stringList(3), c.text(4), c.text(5), c.arg(6).toBool(), c.text(7));
    spec.from = c.text(8);
    spec.to = c.text(9);
    spec.onlyUnsent = c.integer(10) != 0;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("package.db"));
    QString failed, error;
    if (writePackage(md::requireDb(c).path(), spec, file, &failed, &error) < 0) {
        logLine(QStringLiteral("%1: the package was not written: %2").arg(c.session().peer(), error));
        c.set(12, failed);
        c.refuse(-1, error);
        return;
    }
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        throw MethodError("the package was not written");
    c.set(11, f.readAll());
    c.set(12, QString());
    c.setResult(0);
}

// (SrvExportShopOperators) user, company, shop name, shop UUID, var package bytes, var result:
// for a shop's server that reaches this head office from another address, the employee classes
// and the employees of the shop whose name and UUID match, the operators among them with their
// rights but without any password, the master-data rights, parameters and options. -6 when no
// employee below the shop range is here at all.
void exportShopOperators(Call& c)
{
    md::requireExactArgs(c, 6, "SrvExportShopOperators");
    c.requireOwnUser(0);
    md::requireRight(c, rightOfKind(1), 1);
    const QString shopName = c.text(2).trimmed(), uuid = c.text(3).trimmed();
    if (shopName.isEmpty() || uuid.isEmpty()) {
        c.refuse(-1, QStringLiteral("a shop receives its operators by its name and UUID"));
        return;
    }
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("operators.db"));
    QString error;
    auto db = attachPackage(md::requireDb(c).path(), file, &error);
    if (!db)
        throw MethodError("the package was not written");
    const QString employees = QStringLiteral("SelfID <> '00000' AND substr(SelfID, 1, 5) < '90000'");
    const QString shop = QStringLiteral("LongName = ?1 AND CAST(App_UUID AS TEXT) = ?2 AND IFNULL(App_UUID, '') <> ''");
    const QStringList steps{
        QStringLiteral("CREATE TABLE pkg.AAAAABY AS SELECT SelfID, LongName, App_UUID FROM main.AAAAABY WHERE %1").arg(shop),
        QStringLiteral("CREATE TABLE pkg.AAAAADG AS SELECT * FROM main.AAAAADG WHERE %1 AND (IFNULL(NodeSum, 0) > 0 OR ClientID IN "
                       "(SELECT SelfID FROM pkg.AAAAABY))")
            .arg(employees),
        QStringLiteral("CREATE TABLE pkg.AAAAACV AS SELECT * FROM main.AAAAACV WHERE PersonID IN (SELECT SelfID FROM pkg.AAAAADG)"),
        QStringLiteral("UPDATE pkg.AAAAACV SET PassWord = ''"),
        QStringLiteral("CREATE TABLE pkg.AAAAAAM AS SELECT * FROM main.AAAAAAM"),
        QStringLiteral("CREATE TABLE pkg.AAAAAFH AS SELECT * FROM main.AAAAAFH"),
        QStringLiteral("CREATE TABLE pkg.AAAAAFQ AS SELECT * FROM main.AAAAAFQ"),
    };
    for (const QString& step : steps)
        if (!run(*db, step, step.contains(QLatin1String("?1")) ? QVariantList{shopName, uuid} : QVariantList{}, &error))
            throw MethodError(QStringLiteral("the package was not written: %1").arg(error).toStdString());
    const bool any = store::scalar(db->handle(), QStringLiteral("SELECT 1 FROM main.AAAAADG WHERE %1 LIMIT 1").arg(employees)).isValid();
    db->exec(QStringLiteral("DETACH DATABASE pkg"));
    db.reset();
    if (!any) {
        c.setResult(-6);
        return;
    }
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        throw MethodError("the package was not written");
    c.set(4, f.readAll());
    c.setResult(0);
}

// (SrvImportShopPackage) user, company, kind 2 or 4, package bytes, tables, shop filter on, shop
// partner, shop warehouse, mode letter, var failed table, var result: as readPackage.
void importPackage(Call& c)
{
    md::requireExactArgs(c, 11, "SrvImportShopPackage");
    c.requireOwnUser(0);
    const qint64 kind = c.integer(2);
    if (kind != 2 && kind != 4)
        throw MethodError("an import is of kind 2 or 4");
    md::requireRight(c, rightOfKind(kind), 1);
    const QByteArray bytes = c.arg(3).toByteArray();
    if (!mayBePackage(bytes)) {
        c.setResult(-3);
        return;
    }
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("package.db"));
    if (!writeBytes(file, bytes))
        throw MethodError("the package cannot be kept on the server");
    QString failed;
    PackageSpec spec = specOf(kind, c.stringList(4), c.text(6), c.text(7), c.arg(5).toBool(), c.text(8));
    spec.user = c.userId();
    spec.company = c.text(1).trimmed();
    const int r = readPackage(md::requireDb(c).path(), spec, file, &failed, c.session().peer());
    c.set(9, failed);
    c.setResult(r);
}

// The head office's account set on this server and its operator's password: its file's path,
// or empty with the refusal (-2 a set or login that does not answer, -3 the set worked in, -5
// the login lacks the head office's `right` for the link, when one is asked). The check is a
// login of that set's operator: its throttle and lock apply, and a set that does not exist
// answers as a wrong password, so that nobody learns which sets there are.
QString headOfficeSet(Call& c, const QString& set, const QString& login, const QString& password, qint64* code, QString* why,
                      int right = 0)
{
    store::Store& st = c.session().store();
    *code = -2;
    *why = QStringLiteral("用户%1登录失败").arg(login);
    std::unique_ptr<store::Db> db;
    const bool ok = throttledCheck(st.dataDir(), c.session().peer(), set.toLower() + QLatin1Char('/') + login, [&] {
        if (!store::Store::isValidName(set) || !st.exists(set))
            return false;
        QString error;
        db = st.open(set, &error);
        const QVariant stored =
            db ? store::scalar(db->handle(), QStringLiteral("SELECT PassWord FROM AAAAACV WHERE PersonID = ?"), {login}) : QVariant();
        return stored.isValid() && store::verifyPassword(password, stored.toString());
    });
    if (!ok)
        return {};
    why->clear();
    if (set.compare(c.session().accountSet(), Qt::CaseInsensitive) == 0) {
        *code = -3;
        return {};
    }
    // The head office's own rights of that login decide what the link may read or write there.
    if (right > 0) {
        const QString rights = store::scalar(db->handle(), QStringLiteral("SELECT \"Limit\" FROM AAAAACV WHERE PersonID = ?"), {login}).toString();
        if (!md::rightsTextGrants(login, rights, right, 1)) {
            *code = -5;
            *why = QStringLiteral("用户%1没有总部的权限%2").arg(login).arg(right);
            return {};
        }
    }
    *code = 0;
    return db->path();
}

// ---- a head office on another server ----------------------------------------------------------

// The port nubo-server listens on when none is given.
constexpr quint16 kHeadDefaultPort = 211;

// The head office's server as the dialog names it: empty for this server ("本地计算机" or
// blank), else the host and its port (blank, "0" and SQL Server's "1433" are nubo-server's own).
struct HeadAddress {
    QString host;
    quint16 port = kHeadDefaultPort;
    bool remote() const { return !host.isEmpty(); }
};

HeadAddress headAddress(const QString& host, const QString& port)
{
    HeadAddress a;
    const QString h = host.trimmed();
    if (h.isEmpty() || h == QStringLiteral("本地计算机"))
        return a;
    a.host = h;
    bool ok = false;
    const uint p = port.trimmed().toUInt(&ok);
    if (ok && p > 0 && p < 65536 && p != 1433)
        a.port = quint16(p);
    return a;
}

wire::Reply callHead(wire::Channel& ch, const QString& name, const QVariantList& args)
{
    wire::Request q;
    q.kind = wire::Request::Kind::CallByName;
    q.name = name;
    q.args = args;
    return ch.call(std::move(q));
}

// The most a reply of the head office's server may bring: a package and its call's other values.
constexpr qint64 kMaxHeadReply = kMaxPackage + 1024 * 1024;

// One conversation with a head office on another server at a time: the replies it holds in
// memory (each at most kMaxHeadReply) stay beside the frames the server receives, not on top of
// them once per shop. A conversation that cannot begin within the link's time limit is refused.
std::timed_mutex& headTurn()
{
    static std::timed_mutex m;
    return m;
}

// A head office that does not answer, whatever the cause (nothing listening at the port,
// something else there, a reply late, too large or malformed, a login refused): one answer, so
// that the link tells nobody which ports are open or which logins exist there.
QString headUnreachable(const HeadAddress& a, const QString& login)
{
    return QStringLiteral("不能连接总部服务器%1:%2，或用户%3登录失败").arg(a.host).arg(a.port).arg(login);
}

// A session of the head office's server, logged in to its set with the head office's login (its
// throttle and lock are that server's): null with -2 and why when it does not answer. Each call
// of it must be answered whole within the link's time limit, with no reply over kMaxHeadReply.
std::unique_ptr<wire::Channel> openHead(const HeadAddress& a, const QString& set, const QString& login, const QString& password, qint64* code,
                                        QString* why)
{
    *code = -2;
    *why = headUnreachable(a, login);
    auto ch = std::make_unique<wire::TcpChannel>();
    const int limit = linkCallLimitMs();
    if (!ch->open(a.host, a.port, limit > 0 ? std::min(limit, 5000) : 5000))
        return nullptr;
    ch->setCallLimits(limit, kMaxHeadReply);
    try {
        const bool ok = callHead(*ch, QStringLiteral("ConnectDb"), {QStringLiteral("QX"), 0}).args.value(1).toInt() == 0
                        && callHead(*ch, QStringLiteral("ChangeDataBase"), {set, QString(), QString(), 0}).args.value(3).toInt() == 0
                        && callHead(*ch, QStringLiteral("LoginOperator"), {login, password, 0}).args.value(2).toInt() == 0;
        if (!ok)
            return nullptr;
    } catch (const std::exception& e) {
        logLine(QStringLiteral("the head office at %1:%2 did not answer: %3").arg(a.host).arg(a.port).arg(QString::fromUtf8(e.what())));
        return nullptr;
    }
    *code = 0;
    why->clear();
    return ch;
}

// The head office's turn taken for a conversation: false, with -2 and why, when another shop's
// link keeps it beyond the link's time limit.
bool takeHeadTurn(std::unique_lock<std::timed_mutex>& turn, qint64* code, QString* why)
{
    turn = std::unique_lock<std::timed_mutex>(headTurn(), std::defer_lock);
    const int limit = linkCallLimitMs();
    if (limit > 0 ? turn.try_lock_for(std::chrono::milliseconds(limit)) : (turn.lock(), true))
        return true;
    *code = -2;
    *why = QStringLiteral("总部服务器正与其他门店交换数据，请稍后重试");
    return false;
}

// (SrvTestHeadOffice) user, company, head-office set, login, password, [server, port,] var
// message, var result: as below; with a server other than this one, its login answers.
void testRemoteHead(Call& c, const HeadAddress& a)
{
    qint64 code = 0;
    QString why;
    std::unique_lock<std::timed_mutex> turn;
    if (takeHeadTurn(turn, &code, &why))
        openHead(a, c.text(2).trimmed(), c.text(3).trimmed(), c.text(4), &code, &why);
    c.set(7, why);
    c.setResult(code);
}

// (SrvTestHeadOffice) user, company, head-office set, login, password, var message, var result:
// 0 when the set answers the login (also the set worked in, which the link then refuses). The
// link's windows (receiving, sending) have their rights; either lets the link be tested.
void testHeadOffice(Call& c)
{
    if (c.count() != 9)
        md::requireExactArgs(c, 7, "SrvTestHeadOffice");
    c.requireOwnUser(0);
    if (!md::holdsRight(c, 546, 1))
        md::requireRight(c, 545, 1);
    if (c.count() == 9) {
        if (const HeadAddress a = headAddress(c.text(5), c.text(6)); a.remote()) {
            testRemoteHead(c, a);
            return;
        }
    }
    qint64 code = 0;
    QString why;
    headOfficeSet(c, c.text(2).trimmed(), c.text(3).trimmed(), c.text(4), &code, &why);
    c.set(c.count() - 2, why);
    c.setResult(code == -3 ? 0 : code);
}

// Operators, rights, parameters and options received from the head office: the employee
// classes and the employees of the one shop whose name and UUID the head office gave it (the
// shop's own from "90000" stay), the operators among them with their rights, and the
// parameters and options whole. No password leaves the head office: an operator already here
// keeps the password the shop gave him, one new here arrives without any, so that nobody logs
// in as him until the shop's administrator sets one. 0, -6 when no employee arrived at all.
int receiveOperators(store::Db& db, const QString& shopName, const QString& uuid, QString* error)
{
    const QString range = QStringLiteral("substr(%1, 1, 5) < '90000'");
    const auto cols = [&db](const QString& t) {
        QStringList out, pkg = columnsIn(db, QStringLiteral("pkg"), t);
        for (const QString& c : columnsIn(db, QStringLiteral("main"), t))
            if (c.compare(QLatin1String("IndexID"), Qt::CaseInsensitive) != 0 && c.compare(QLatin1String("ID"), Qt::CaseInsensitive) != 0
                && pkg.contains(c, Qt::CaseInsensitive))
                out << md::quoteIdent(c);
        return out;
    };
    const QString e = cols(QStringLiteral("AAAAADG")).join(u','), r = cols(QStringLiteral("AAAAAAM")).join(u','),
                  p = cols(QStringLiteral("AAAAAFH")).join(u','), q2 = cols(QStringLiteral("AAAAAFQ")).join(u',');
    QStringList o = cols(QStringLiteral("AAAAACV")), picked;
    for (const QString& c : o)
        picked << (c.compare(QLatin1String("\"PassWord\""), Qt::CaseInsensitive) == 0
                       ? QStringLiteral("IFNULL((SELECT K.PassWord FROM temp.SRV_KeptPasswords K WHERE K.PersonID = O.PersonID), '')")
                       : QStringLiteral("O.") + c);
    const QString employee = range.arg(QStringLiteral("SelfID"));
    const QStringList steps{
        QStringLiteral("DROP TABLE IF EXISTS temp.SRV_KeptPasswords"),
        QStringLiteral("CREATE TEMP TABLE SRV_KeptPasswords AS SELECT PersonID, PassWord FROM main.AAAAACV WHERE PersonID <> '00000'"),
        QStringLiteral("DELETE FROM main.AAAAADG WHERE SelfID <> '00000' AND %1").arg(employee),
        QStringLiteral("INSERT INTO main.AAAAADG (%1) SELECT %1 FROM pkg.AAAAADG WHERE SelfID <> '00000' AND %2 AND (IFNULL(NodeSum, 0) > 0 "
                       "OR ClientID IN (SELECT SelfID FROM pkg.AAAAABY WHERE LongName = ?1 AND CAST(App_UUID AS TEXT) = ?2))")
            .arg(e, employee),
        QStringLiteral("DELETE FROM main.AAAAACV WHERE PersonID <> '00000' AND %1").arg(range.arg(QStringLiteral("PersonID"))),
        QStringLiteral("INSERT INTO main.AAAAACV (%1) SELECT %2 FROM pkg.AAAAACV O WHERE O.PersonID <> '00000' AND %3 AND O.PersonID IN "
                       "(SELECT SelfID FROM main.AAAAADG)")
            .arg(o.join(u','), picked.join(u','), range.arg(QStringLiteral("O.PersonID"))),
        QStringLiteral("DROP TABLE temp.SRV_KeptPasswords"),
        QStringLiteral("DELETE FROM main.AAAAAAM"),
        QStringLiteral("INSERT INTO main.AAAAAAM (%1) SELECT %1 FROM pkg.AAAAAAM").arg(r),
        QStringLiteral("DELETE FROM main.AAAAAFH"),
        QStringLiteral("INSERT INTO main.AAAAAFH (%1) SELECT %1 FROM pkg.AAAAAFH").arg(p),
        QStringLiteral("DELETE FROM main.AAAAAFQ"),
        QStringLiteral("INSERT INTO main.AAAAAFQ (%1) SELECT %1 FROM pkg.AAAAAFQ").arg(q2),
    };
    store::Transaction tx(db);
    if (!tx.active())
        return -1;
    // The range is replaced whole: the shop's own employees in it move out of it first.
    QStringList kept;
    if (!keepShopRecords(db, QStringLiteral("AAAAADG"),
                         QStringLiteral("SelfID <> '00000' AND %1 AND (IFNULL(NodeSum, 0) > 0 OR ClientID IN (SELECT SelfID FROM pkg.AAAAABY "
                                        "WHERE LongName = ?1 AND CAST(App_UUID AS TEXT) = ?2))")
                             .arg(employee),
                         {shopName, uuid}, true, QString(), &kept, error))
        return -1;
    for (const QString& step : steps)
        if (!run(db, step, step.contains(QLatin1String("?1")) ? QVariantList{shopName, uuid} : QVariantList{}, error))
            return -1;
    if (!noteReceived(db, QStringLiteral("AAAAADG"), QStringLiteral("main.AAAAADG WHERE SelfID <> '00000' AND %1").arg(employee), {}, error))
        return -1;
    if (!store::scalar(db.handle(), QStringLiteral("SELECT 1 FROM main.AAAAADG WHERE SelfID <> '00000' AND %1 LIMIT 1").arg(employee)).isValid())
        return -6;
    return tx.commit(error) ? 0 : -1;
}

// The shop's warehouse class as the account set or package at `path` has it in the shop's
// partner record; empty when there is none or the file does not open.
QString shopStockClass(const QString& path, const QString& shop, QString* error)
{
    auto db = store::Db::open(path, error);
    return db ? store::scalar(db->handle(), QStringLiteral("SELECT TRIM(IFNULL(StockID, '')) FROM AAAAABY WHERE SelfID = ? AND isClient = 4"),
                              {shop})
                    .toString()
              : QString();
}

// (SrvShopConvey) user, company, kind (1 receive master data and deliveries, 2 receive
// operators, 3 send the shop's bills), head-office set, login, password, tables, date from,
// date to, only bills not sent, shop partner, shop name and UUID (kind 2), var failed table,
// var result: 0 done; -6 no employee arrived (kind 2); -2 the head
// office does not answer the login; -3 it is the set worked in; -1 a table or step that failed
// (nothing of that step is kept); -4 no head-office partner in the operators' parameters; -5
// the login lacks the head office's right.
// Kinds 1 and 3 with the head office on another server, through its own methods under the head
// office's login (its rights decide): its package for the shop fetched into `file`, to be read
// here as `in` says, or the shop's package read there; as shopConvey's result.
int conveyRemote(Call& c, const HeadAddress& a, PackageSpec out, const QString& file, QString* failed, QString* why, PackageSpec* in)
{
    qint64 code = 0;
    const QString login = c.text(4).trimmed();
    std::unique_lock<std::timed_mutex> turn;
    if (!takeHeadTurn(turn, &code, why))
        return int(code);
    auto ch = openHead(a, c.text(3).trimmed(), login, c.text(5), &code, why);
    if (!ch)
        return int(code);
    QString error;
    try {
        if (out.kind == 1) {
            // The partners come along for the shop's warehouse class, read only when chosen.
            QStringList tables = out.tables;
            if (!tables.contains(QStringLiteral("AAAAABY")))
                tables << QStringLiteral("AAAAABY");
            const wire::Reply r = callHead(*ch, QStringLiteral("SrvExportShopPackage"),
                                           {login, out.company, 1, tables, out.shop, QString(), false, QString(), out.from, out.to,
                                            out.onlyUnsent ? 1 : 0, QVariant(), QString(), 0});
            if (!r.error.isEmpty()) {
                *why = r.error;
                return -5;
            }
            if (r.args.value(13).toInt() < 0) {
                *failed = r.args.value(12).toString();
                return -1;
            }
            // What another server sends is taken as a file import takes a file.
            const QByteArray package = r.args.value(11).toByteArray();
            if (!mayBePackage(package)) {
                *why = QStringLiteral("总部服务器发来的不是数据包");
                return -1;
            }
            if (!writeBytes(file, package))
                return -1;
            out.stock = shopStockClass(file, out.shop, &error);
            out.kind = 2;
            *in = out;
            return 0;
        }
        if (writePackage(md::requireDb(c).path(), out, file, failed, &error) < 0)
            return -1;
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            return -1;
        const wire::Reply r = callHead(*ch, QStringLiteral("SrvImportShopPackage"),
                                       {login, out.company, 4, f.readAll(), out.tables, false, out.shop, QString(), QString(), QString(), 0});
        if (!r.error.isEmpty()) {
            *why = r.error;
            return -5;
        }
        *failed = r.args.value(9).toString();
        return r.args.value(10).toInt() < 0 ? -1 : 0;
    } catch (const std::exception& e) {
        logLine(QStringLiteral("the head office at %1:%2 did not answer: %3").arg(a.host).arg(a.port).arg(QString::fromUtf8(e.what())));
        *why = headUnreachable(a, login);
        return -2;
    }
}

// The head office's package of the shop's staff, from its server at `a`, into `file`: as
// shopConvey's result.
int remoteOperators(Call& c, const HeadAddress& a, const QString& shopName, const QString& uuid, const QString& file, QString* why)
{
    qint64 code = 0;
    const QString login = c.text(4).trimmed();
    std::unique_lock<std::timed_mutex> turn;
    if (!takeHeadTurn(turn, &code, why))
        return int(code);
    auto ch = openHead(a, c.text(3).trimmed(), login, c.text(5), &code, why);
    if (!ch)
        return int(code);
    try {
        const wire::Reply r = callHead(*ch, QStringLiteral("SrvExportShopOperators"), {login, c.text(1), shopName, uuid, QVariant(), 0});
        if (!r.error.isEmpty()) {
            *why = r.error;
            return -5;
        }
        if (r.args.value(5).toInt() < 0)
            return r.args.value(5).toInt() == -6 ? -6 : -1;
        const QByteArray package = r.args.value(4).toByteArray();
        if (!mayBePackage(package)) {
            *why = QStringLiteral("总部服务器发来的不是数据包");
            return -1;
        }
        return writeBytes(file, package) ? 0 : -1;
    } catch (const std::exception& e) {
        logLine(QStringLiteral("the head office at %1:%2 did not answer: %3").arg(a.host).arg(a.port).arg(QString::fromUtf8(e.what())));
        *why = headUnreachable(a, login);
        return -2;
    }
}

// A receive of kind 1 read one step at a time, so that the dialog can show its progress: the
// package fetched, each table checked by a step, and all of it read by the end in one
// transaction; leaving the account set (or the connection) drops it.
struct StepwiseReceive {
    QTemporaryDir dir;
    LiveRead read;
    int next = 0;
};

std::mutex& stepwiseMutex()
{
    static std::mutex m;
    return m;
}
std::map<const Session*, std::unique_ptr<StepwiseReceive>>& stepwiseReceives()
{
    static std::map<const Session*, std::unique_ptr<StepwiseReceive>> m;
    return m;
}

// The convey of shopConvey's arguments: its result, and `failed`. With `stepwise` (kind 1
// only), the package is fetched and its reading begun there rather than read whole.
int conveyOf(Call& c, QString* failed, StepwiseReceive* stepwise)
{
    // The head office's server and port (after the shop's UUID) are given by the dialog.
    const HeadAddress address = c.count() >= 17 ? headAddress(c.text(13), c.text(14)) : HeadAddress();
    c.requireOwnUser(0);
    const qint64 kind = c.integer(2);
    if (kind < 1 || kind > 3 || (stepwise && kind != 1))
        throw MethodError("a convey is of kind 1, 2 or 3, a receive by steps of kind 1");
    md::requireRight(c, kind == 3 ? 546 : 545, 1);
    // Operators and their rights are taken only by the administrator.
    if (kind == 2 && !c.isAdmin())
        throw MethodError("operators are received by the administrator");
    qint64 code = 0;
    QString why;
    // At the head office: reading its data for a shop is its export (531), taking a shop's
    // bills in is its import (530).
    const QString head = address.remote() ? QString()
                                          : headOfficeSet(c, c.text(3).trimmed(), c.text(4).trimmed(), c.text(5), &code, &why, kind == 3 ? 530 : 531);
    if (head.isEmpty() && !address.remote()) {
        c.refuse(code, why);
        return int(code);
    }
    const QString own = md::requireDb(c).path();
    QTemporaryDir local;
    const QString file = (stepwise ? stepwise->dir : local).filePath(QStringLiteral("convey.db"));
    QString error;
    int r = 0;
    if (kind == 2) {
        const QString shopName = c.text(11).trimmed(), uuid = c.text(12).trimmed();
        if (shopName.isEmpty() || uuid.isEmpty()) {
            c.refuse(-1, QStringLiteral("a shop receives its operators by its name and UUID"));
            return -1;
        }
        // From another server the head office sends only this shop's staff, without passwords.
        QString source = head;
        if (address.remote()) {
            r = remoteOperators(c, address, shopName, uuid, file, &why);
            source = file;
        }
        auto db = r == 0 ? attachPackage(own, source, &error) : nullptr;
        if (r == 0)
            r = db ? receiveOperators(*db, shopName, uuid, &error) : -1;
        if (r == 0 && store::scalar(db->handle(), QStringLiteral("SELECT 1 FROM AAAAAFH WHERE SubName = 'CenterID' AND TRIM(IFNULL(SubValue, '')) <> ''"))
                          .toInt() != 1)
            r = -4;
    } else {
        // The shop is the partner of the operator's own employee record here, whatever the
        // workstation names.
        const QString shop = store::scalar(md::requireDb(c).handle(), QStringLiteral("SELECT TRIM(IFNULL(ClientID, '')) FROM AAAAADG WHERE SelfID = ?"),
                                           {c.userId()})
                                 .toString();
        if (shop.isEmpty()) {
            c.refuse(-1, QStringLiteral("请使用门店职员登录，再操作！"));
            return -1;
        }
        PackageSpec out;
        out.kind = kind;
        out.shop = shop;
        out.from = c.text(7);
        out.to = c.text(8);
        out.onlyUnsent = c.integer(9) != 0;
        out.live = true;
        out.user = c.userId();
        out.company = c.text(1).trimmed();
        out.tables = kind == 1 ? c.stringList(6) : QStringList();
        // Kind 1 always brings the carriers, memos, kind-U records and the system options.
        const QStringList always = kind == 1 ? QStringList{QStringLiteral("AAAAACL"), QStringLiteral("AAAAADA"), QStringLiteral("AAAAAFF"),
                                                           QStringLiteral("AAAAAFQ")}
                                             : QStringList();
        // The bills in transit; a shop sends its repair orders along.
        QStringList transit;
        for (const char* t : kExchangeTables)
            if (kind == 3 || !isRepairExchange(QLatin1String(t)))
                transit << QLatin1String(t);
        for (const QString& t : always + transit)
            if (!out.tables.contains(t, Qt::CaseInsensitive))
                out.tables << t;
        PackageSpec in = out;
        in.kind = kind == 1 ? 2 : 4;
        if (address.remote()) {
            r = conveyRemote(c, address, out, file, failed, &why, &in);
            if (r < 0 && !why.isEmpty())
                c.setMessage(why);
        } else {
            if (kind == 1)
                in.stock = out.stock = shopStockClass(head, shop, &error);
            r = writePackage(kind == 1 ? head : own, out, file, failed, &error);
        }
        // Kind 1 reads the head office's package here; kind 3 was read there.
        if (r == 0 && (kind == 1 || !address.remote()))
            r = stepwise ? stepwise->read.begin(own, in, file, failed)
                         : readPackage(kind == 1 ? own : head, in, file, failed, c.session().peer());
    }
    if (r < 0 && !(error.isEmpty() && why.isEmpty()))
        logLine(QStringLiteral("%1: the convey of kind %2 failed: %3").arg(c.session().peer()).arg(kind).arg(error.isEmpty() ? why : error));
    return r;
}

void shopConvey(Call& c)
{
    if (c.count() != 17)
        md::requireExactArgs(c, 15, "SrvShopConvey");
    QString failed;
    const int r = conveyOf(c, &failed, nullptr);
    c.set(c.count() - 2, failed);
    c.setResult(r);
}

// (SrvShopReceiveBegin) SrvShopConvey's values for kind 1, var steps, var failed table, var
// result: as SrvShopConvey, and when 0 the tables the steps read, in order; the receive waits
// for its steps in this session.
void shopReceiveBegin(Call& c)
{
    md::requireExactArgs(c, 18, "SrvShopReceiveBegin");
    auto receive = std::make_unique<StepwiseReceive>();
    QString failed;
    const int r = conveyOf(c, &failed, receive.get());
    {
        // A receive this session left unfinished is undone.
        std::lock_guard<std::mutex> lock(stepwiseMutex());
        stepwiseReceives().erase(&c.session());
        if (r == 0) {
            c.set(15, receive->read.tables());
            stepwiseReceives()[&c.session()] = std::move(receive);
        }
    }
    c.set(16, failed);
    c.setResult(r);
}

// (SrvShopReceiveStep) user, company, var failed table, var result: the next table of this
// session's receive checked: the number of steps left, or -1 (the table in failed) when it cannot
// be read and the receive is dropped, or when no receive waits.
// (SrvShopReceiveEnd) user, company, var failed table, var result: after the last step, every
// table, the deliveries and the shop's partner read in one transaction: 0, or -1 with the table
// or step, nothing kept.
void shopReceiveNext(Call& c, bool end)
{
    md::requireExactArgs(c, 4, end ? "SrvShopReceiveEnd" : "SrvShopReceiveStep");
    c.requireOwnUser(0);
    md::requireRight(c, 545, 1);
    std::lock_guard<std::mutex> lock(stepwiseMutex());
    auto it = stepwiseReceives().find(&c.session());
    QString failed;
    int r = -1;
    if (it != stepwiseReceives().end()) {
        StepwiseReceive& s = *it->second;
        const int steps = int(s.read.tables().size());
        if (end)
            r = s.next == steps ? s.read.end(&failed, c.session().peer()) : -1;
        else if (s.next < steps && s.read.step(s.next, &failed, c.session().peer()))
            r = steps - ++s.next;
        if (end || r < 0)
            stepwiseReceives().erase(it);
    }
    c.set(2, failed);
    c.setResult(r);
}

// (1230 SrvGetServerDbSettings) five var texts: where this server keeps the account sets, which
// the head office's fields default to (an account set on this server, no instance or port).
void serverDbSettings(Call& c)
{
    md::requireExactArgs(c, 5, "SrvGetServerDbSettings");
    c.set(0, QStringLiteral("本地计算机"));
    c.set(1, QString());
    c.set(2, QString());
    c.set(3, c.userId());
    c.set(4, c.session().accountSet());
}

// (1313 SrvFinishOperatorReceive) user, company, var result: -1 when the parameters received
// name no head-office partner (CenterID).
void finishOperatorReceive(Call& c)
{
    md::requireExactArgs(c, 3, "SrvFinishOperatorReceive");
    c.requireOwnUser(0);
    store::Db& db = md::requireDb(c);
    c.setResult(store::scalar(db.handle(), QStringLiteral("SELECT 1 FROM AAAAAFH WHERE SubName = 'CenterID' AND TRIM(IFNULL(SubValue, '')) <> ''"))
                        .toInt() == 1
                    ? 0
                    : -1);
}

} // namespace

} // namespace chainfiles

void registerChainFileMethods()
{
    Registry& r = Registry::instance();
    r.add({0, QStringLiteral("SrvExportShopPackage"), Access::Operator, Tx::None, chainfiles::exportPackage});
    r.add({0, QStringLiteral("SrvImportShopPackage"), Access::Operator, Tx::None, chainfiles::importPackage});
    r.add({0, QStringLiteral("SrvExportShopOperators"), Access::Operator, Tx::None, chainfiles::exportShopOperators});
    r.add({0, QStringLiteral("SrvTestHeadOffice"), Access::Operator, Tx::None, chainfiles::testHeadOffice});
    r.add({0, QStringLiteral("SrvShopConvey"), Access::Operator, Tx::None, chainfiles::shopConvey});
    r.add({0, QStringLiteral("SrvShopReceiveBegin"), Access::Operator, Tx::None, chainfiles::shopReceiveBegin});
    r.add({0, QStringLiteral("SrvShopReceiveStep"), Access::Operator, Tx::None, [](Call& c) { chainfiles::shopReceiveNext(c, false); }});
    r.add({0, QStringLiteral("SrvShopReceiveEnd"), Access::Operator, Tx::None, [](Call& c) { chainfiles::shopReceiveNext(c, true); }});
    static std::once_flag hooks;
    std::call_once(hooks, [] {
        Session::onLeaveAccountSet([](Session& s) {
            std::lock_guard<std::mutex> lock(chainfiles::stepwiseMutex());
            chainfiles::stepwiseReceives().erase(&s);
        });
    });
    r.add({1230, QStringLiteral("SrvGetServerDbSettings"), Access::Operator, Tx::None, chainfiles::serverDbSettings});
    r.add({1313, QStringLiteral("SrvFinishOperatorReceive"), Access::Operator, Tx::None, chainfiles::finishOperatorReceive});
}

} // namespace server
