// The file exchange between the head office and a shop without a live link: the server writes
// the chosen tables into an SQLite file and hands its bytes to the workstation, which zips it;
// an import hands the file's bytes back and the server reads it into the account set. Rows made
// at a shop (SelfID from "90000" on) survive an import; the exchange tables carry the bills in
// transit: the head office's deliveries for one shop, or a shop's own bills of a period.
#include "server/core/Log.h"
#include "server/core/Method.h"
#include "server/core/Session.h"
#include "server/methods/MasterDataCommon.h"
#include "server/store/Db.h"

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace server {
namespace chainfiles {

namespace {

constexpr qint64 kMaxPackage = 48 * 1024 * 1024;

// The tables a package may carry, and which of them are classified by SelfID.
struct TableRule {
    const char* table;
    bool bySelfId;
    bool book = false;          // balances or stock: written by posting only, never read from a package
    const char* balances = "";  // a record's balance columns, kept as the shop has them
};
const TableRule kTables[] = {
    {"AAAAAFT", true},
    {"AAAAABY", true, false,
     "ReceiveSumTo,PayableSumTo,PreReceiveSumTo,PrePayableSumTo,InitReceiveSumTo,InitPayableSumTo,InitPreReceiveSumTo,InitPrePayableSumTo"},
    {"AAAAABW", false, true},
    {"AAAAADG", true},
    {"AAAAAEO", true},
    {"AAAAADI", true},
    {"AAAAAAC", true, false, "SumTo00,SumTo"},
    {"AAAAAAA", false, true},
    {"AAAAABS", true},
    {"AAAAAAJ", true},
    {"AAAAAEY", false, true},
    {"AAAAACC", true},
    {"AAAAAEB", true},
    {"AAAAACD", false},
    {"AAAAACW", false, true},
    {"AAAAACY", false},
    {"AAAAACZ", false},
    {"AAAAACS", false},
    {"AAAAACR", false},
    {"AAAAACQ", false},
    {"AAAAABM", false},
    {"AAAAABF", false},
    {"AAAACCZ", false},
};

const TableRule* ruleOf(const QString& table)
{
    for (const TableRule& r : kTables)
        if (table.compare(QLatin1String(r.table), Qt::CaseInsensitive) == 0)
            return &r;
    return nullptr;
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
    if (table == QLatin1String("AAAAAEY"))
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

QStringList columnsIn(store::Db& db, const QString& schema, const QString& table)
{
    QStringList out;
    store::Stmt st(db.handle(), QStringLiteral("SELECT name FROM pragma_table_info(?, ?)"));
    st.bindAll({table, schema});
    while (st.step())
        out << st.text(0);
    return out;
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

// The head office's bills for the shop (transfer tasks to it), or the shop's own bills of the
// period, into the exchange tables; the bills sent are remembered when `onlyUnsent`.
bool prepareExchange(store::Db& db, qint64 kind, const QString& shop, const QString& from, const QString& to, bool onlyUnsent,
                     QString* error)
{
    for (const char* t : {"AAAAABM", "AAAAABF", "AAAACCZ"})
        if (!run(db, QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)), {}, error))
            return false;
    // Bills and orders with their lines tables: posted lines from every posted table, drafts'
    // lines from the draft table, orders' from the order lines.
    const QString masters =
        kind == 1 ? QStringLiteral("SELECT BillID, BillType, Number, Date, ClientID, PersonID, StockID, StockID2, SumTo, summary, Memo, "
                                   "Draft FROM AAAAABG WHERE AllotFlag = 1 AND ToShopID = ?1 AND Draft IN (1, 2) AND StageID IS NULL "
                                   "UNION ALL SELECT BillID, BillType, Number, Date, ClientID, PersonID, StockID, StockID2, SumTo, summary, "
                                   "Memo, 0 FROM AAAAABJ WHERE AllotFlag = 1 AND ToShopID = ?1 AND Draft = 0 AND StageID IS NULL")
                  : QStringLiteral("SELECT BillID, BillType, Number, Date, ClientID, PersonID, StockID, StockID2, SumTo, summary, Memo, "
                                   "Draft FROM AAAAABG WHERE Draft = 2 AND StageID IS NULL AND IFNULL(Abolish, 'F') <> 'T' "
                                   "AND date(Date) BETWEEN date(?2) AND date(?3) AND (?4 = 0 OR BillID NOT IN (SELECT BillID FROM "
                                   "SRV_ShopBillsSent)) UNION ALL SELECT BillID, BillType, Number, Date, ClientID, PersonID, StockID, "
                                   "StockID2, SumTo, summary, Memo, 0 FROM AAAAABJ WHERE Draft = 0 AND StageID IS NULL "
                                   "AND date(Date) BETWEEN date(?2) AND date(?3) AND (?4 = 0 OR -BillID NOT IN (SELECT BillID FROM "
                                   "SRV_ShopBillsSent))");
    // Order IDs are kept negated in the exchange so that they never meet a bill's ID.
    if (!run(db, QStringLiteral("INSERT INTO AAAAABM (BillID, BillType, Number, Date, ClientID, PersonID, StockID, StockID2, SumTo, ShopID, "
                                "summary, Memo) SELECT CASE WHEN Draft = 0 THEN -BillID ELSE BillID END, BillType, Number, Date, "
                                "ClientID, PersonID, StockID, StockID2, SumTo, ?1, summary, Memo FROM (%1)")
                     .arg(masters),
             kind == 1 ? QVariantList{shop} : QVariantList{shop, from, to, onlyUnsent ? 1 : 0}, error))
        return false;
    const QString lines = QStringLiteral(
        "INSERT INTO AAAAABF (BillID, BillDetailID, WareID, StockID, UnitID, UnitRate, Quantity, Price, SumTo, Memo) "
        "SELECT X.BillID, L.BillDetailID, L.WareID, L.StockID, L.UnitID, L.UnitRate, L.Quantity, L.Price, L.SumTo, L.Memo "
        "FROM AAAAABM X JOIN %1 L ON L.BillID = %2 WHERE L.WareID <> '' AND %3");
    if (!run(db, lines.arg(QStringLiteral("SRV_BillAllLines"), QStringLiteral("X.BillID"),
                           QStringLiteral("X.BillID IN (SELECT BillID FROM AAAAABG WHERE Draft = 2)")), {}, error)
        || !run(db, lines.arg(QStringLiteral("AAAAAAR"), QStringLiteral("X.BillID"),
                              QStringLiteral("X.BillID IN (SELECT BillID FROM AAAAABG WHERE Draft = 1)")), {}, error)
        || !run(db, lines.arg(QStringLiteral("AAAAAAX"), QStringLiteral("-X.BillID"), QStringLiteral("X.BillID < 0")), {}, error))
        return false;
    if (kind == 3 && onlyUnsent)
        return run(db, QStringLiteral("INSERT OR IGNORE INTO SRV_ShopBillsSent (BillID, SentAt) SELECT BillID, ? FROM AAAAABM"),
                   {QDateTime::currentDateTime().toString(Qt::ISODate)}, error);
    return true;
}

// A fresh connection to the call's account set with the package file attached as "pkg".
std::unique_ptr<store::Db> attachPackage(Call& c, const QString& file, QString* error)
{
    auto db = store::Db::open(md::requireDb(c).path(), error);
    if (!db)
        return nullptr;
    db->exec(QStringLiteral("PRAGMA busy_timeout = 10000"));
    if (!run(*db, QStringLiteral("ATTACH DATABASE ? AS pkg"), {file}, error))
        return nullptr;
    return db;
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
    const QStringList tables = c.stringList(3);
    const QString shop = c.text(4).trimmed(), stock = c.text(5).trimmed();
    const bool filter = c.arg(6).toBool() && !shop.isEmpty();
    const bool franchise = c.text(7) == QLatin1String("j");
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("package.db"));
    QString error;
    auto db = attachPackage(c, file, &error);
    if (!db)
        throw MethodError(error.toStdString());
    {
        store::Transaction tx(*db);
        if (!tx.active())
            throw MethodError("the account set is busy");
        if (!prepareExchange(*db, kind, shop, c.text(8), c.text(9), c.integer(10) != 0, &error) || !tx.commit(&error)) {
            logLine(QStringLiteral("%1: the shop exchange was not prepared: %2").arg(c.session().peer(), error));
            c.set(12, QString());
            c.refuse(-1, error);
            return;
        }
    }
    for (const QString& t : tables) {
        const TableRule* rule = ruleOf(t);
        const QString where = filter && rule ? shopFilter(QLatin1String(rule->table), stock, shop, franchise, QStringLiteral("main")) : QString();
        if (!rule || columnsIn(*db, QStringLiteral("main"), t).isEmpty()
            || !run(*db, QStringLiteral("CREATE TABLE pkg.%1 AS SELECT * FROM main.%1%2")
                             .arg(QLatin1String(rule->table), where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where),
                    {}, &error)) {
            c.set(12, t);
            c.refuse(-1, error);
            return;
        }
    }
    db->exec(QStringLiteral("DETACH DATABASE pkg"));
    db.reset();
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        throw MethodError("the package was not written");
    c.set(11, f.readAll());
    c.set(12, QString());
    c.setResult(0);
}

// (SrvImportShopPackage) user, company, kind 2 or 4, package bytes, tables, shop filter on, shop
// partner, shop warehouse, mode letter, var failed table, var result: 0 all read; -1 a table
// the package does not hold (nothing is read, it goes back); -2 when a table could not be read,
// which keeps its rows (its name goes back, the others are read); -3 not a package.
void importPackage(Call& c)
{
    md::requireExactArgs(c, 11, "SrvImportShopPackage");
    c.requireOwnUser(0);
    const qint64 kind = c.integer(2);
    if (kind != 2 && kind != 4)
        throw MethodError("an import is of kind 2 or 4");
    md::requireRight(c, rightOfKind(kind), 1);
    const QByteArray bytes = c.arg(3).toByteArray();
    if (bytes.size() > kMaxPackage || !bytes.startsWith("SQLite format 3")) {
        c.setResult(-3);
        return;
    }
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("package.db"));
    {
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            throw MethodError("the package cannot be kept on the server");
    }
    QString error;
    auto db = attachPackage(c, file, &error);
    if (!db || !db->exec(QStringLiteral("PRAGMA pkg.quick_check"))) {
        c.setResult(-3);
        return;
    }
    const bool filter = c.arg(5).toBool();
    const QString shop = c.text(6).trimmed(), stock = c.text(7).trimmed();
    const bool franchise = c.text(8) == QLatin1String("j");
    qint64 result = 0;
    QString failed;
    // Every table asked for must be in the package before any is read.
    const QStringList tables = c.stringList(4);
    for (const QString& t : tables) {
        const TableRule* rule = ruleOf(t);
        if (!rule || columnsIn(*db, QStringLiteral("pkg"), QLatin1String(rule->table)).isEmpty()) {
            c.set(9, t);
            c.setResult(-1);
            return;
        }
    }
    for (const QString& t : tables) {
        const TableRule* rule = ruleOf(t);
        const QStringList inPackage = columnsIn(*db, QStringLiteral("pkg"), QLatin1String(rule->table));
        const QString table = QLatin1String(rule->table);
        // The books (balances, stock, stored value) move only by posting: a package never
        // writes them, and a record's balance columns stay the shop's own.
        if (rule->book)
            continue;
        QStringList cols, sets;
        for (const QString& col : columnsIn(*db, QStringLiteral("main"), table)) {
            if (!inPackage.contains(col, Qt::CaseInsensitive))
                continue;
            cols << md::quoteIdent(col);
            if (col.compare(QLatin1String("IndexID"), Qt::CaseInsensitive) != 0 && !QString::fromLatin1(rule->balances).split(u',').contains(col, Qt::CaseInsensitive))
                sets << QStringLiteral("%1 = p.%1").arg(md::quoteIdent(col));
        }
        const QString where = filter || franchise ? shopFilter(table, stock, shop, franchise, QStringLiteral("pkg")) : QString();
        const QString narrowed = where.isEmpty() ? QString() : QStringLiteral(" AND ") + where;
        store::Transaction tx(*db);
        if (!tx.active())
            throw MethodError("the account set is busy");
        bool done = false;
        if (rule->bySelfId) {
            // The head office's records are brought up to date or added; a shop's own records
            // (from "90000" on) are never touched.
            const QString range = QStringLiteral("substr(SelfID, 1, 5) < '90000'");
            const QStringList plain = [&] {
                QStringList out;
                for (const QString& c2 : cols)
                    if (c2 != QLatin1String("\"IndexID\""))
                        out << c2;
                return out;
            }();
            done = (sets.isEmpty()
                    || run(*db, QStringLiteral("UPDATE main.%1 SET %2 FROM (SELECT * FROM pkg.%1 WHERE %3%4) p WHERE p.SelfID = main.%1.SelfID")
                                    .arg(table, sets.join(u','), range, narrowed),
                           {}, &error))
                   && run(*db, QStringLiteral("INSERT INTO main.%1 (%2) SELECT %2 FROM pkg.%1 WHERE %3%4 AND SelfID NOT IN (SELECT SelfID FROM main.%1)")
                                   .arg(table, plain.join(u','), range, narrowed),
                          {}, &error);
        } else {
            done = run(*db, QStringLiteral("DELETE FROM main.%1%2").arg(table, where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where))
                   && run(*db, QStringLiteral("INSERT INTO main.%1 (%2) SELECT %2 FROM pkg.%1%3")
                                   .arg(table, cols.join(u','), where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where),
                          {}, &error);
        }
        done = done && tx.commit(&error);
        if (!done) {
            tx.rollback();
            logLine(QStringLiteral("%1: %2 was not read from the package: %3").arg(c.session().peer(), table, error));
            result = -2;
            failed = t;
        }
    }
    if (kind == 2) {
        // Class flags from the children that arrived; partner details without a partner go; the
        // shop keeps none of the head office's prices or stock limits.
        store::Transaction tx(*db);
        for (const char* t : {"AAAAAEO", "AAAAADG", "AAAAABY"})
            run(*db, QStringLiteral("UPDATE %1 SET NodeSum = (SELECT COUNT(*) FROM %1 C WHERE C.ParentID = %1.SelfID)").arg(QLatin1String(t)));
        run(*db, QStringLiteral("DELETE FROM AAAAABW WHERE ClientID NOT IN (SELECT SelfID FROM AAAAABY)"));
        const QStringList goodsCols = columnsIn(*db, QStringLiteral("main"), QStringLiteral("AAAAAFT"));
        QStringList zeroed;
        for (const char* col : {"PrepPrice1", "PrepPrice2", "PrepPrice3", "PriceRetail", "MinPrice", "IntoPrice", "IntoPriceHis",
                                "WarningUp", "WarningDown"})
            if (goodsCols.contains(QLatin1String(col), Qt::CaseInsensitive))
                zeroed << QLatin1String(col) + QStringLiteral(" = 0");
        run(*db, QStringLiteral("UPDATE AAAAAFT SET ") + zeroed.join(QStringLiteral(", ")));
        tx.commit();
    }
    c.set(9, failed);
    c.setResult(result);
}

} // namespace

} // namespace chainfiles

void registerChainFileMethods()
{
    Registry& r = Registry::instance();
    r.add({0, QStringLiteral("SrvExportShopPackage"), Access::Operator, Tx::None, chainfiles::exportPackage});
    r.add({0, QStringLiteral("SrvImportShopPackage"), Access::Operator, Tx::None, chainfiles::importPackage});
}

} // namespace server
