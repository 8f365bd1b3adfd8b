/*
 * Builds and upgrades the tables of account sets and of the master catalogue. The level of a set
 * is SQLite's user_version: applySteps runs the migrations above it in list order and raises it
 * after each, inside a detail::Scope that undoes everything on failure. initAccountSet passes a
 * set that already has a level to upgradeAccountSet; a new one is copied from the cached
 * NewSetTemplate, or built step by step if that cannot be done, and then gets its own
 * administrator and GUID rows. initCatalogue keeps no level and compares tables and columns
 * instead.
 */
#include "server/schema/Schema.h"
#include "server/schema/Internal.h"
#include "server/schema/SqlText.h"
#include "server/store/Db.h"
#include "server/store/Password.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QUuid>
#include <cstdio>
#include <memory>
#include <mutex>
#include <sqlite3.h>

namespace schema {

namespace detail {

// For names placed in SQL text, where no parameter can be bound: a"b becomes "a""b". The copy is
// needed because replace changes the string in place.
QString quoteIdent(const QString& name)
{
    QString n = name;
    return QLatin1Char('"') + n.replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

// Gives an SQL string literal: it's becomes 'it''s'.
QString quoteText(const QString& text)
{
    QString t = text;
    return QLatin1Char('\'') + t.replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
}

QSet<QString> columnsOf(store::Db& db, const QString& table)
{
    QSet<QString> out;
    store::Stmt s(db.handle(), QStringLiteral("SELECT name FROM pragma_table_info(?)"));
    s.bind(1, table);
    // SQLite ignores case in column names; names looked up in the result must be lower-case too.
    while (s.step())
        out.insert(s.text(0).toLower());
    return out;
}

// sqlite3_get_autocommit is zero while a transaction is open, and BEGIN would fail there, so a
// savepoint is set instead. BEGIN IMMEDIATE takes the write lock at once, so a busy database shows
// up here and not halfway through the work. Callers must test ok() before they write anything.
Scope::Scope(store::Db& db, QString* error) : m_db(db)
{
    m_savepoint = !sqlite3_get_autocommit(db.handle());
    m_ok = db.exec(m_savepoint ? QStringLiteral("SAVEPOINT schema_scope")
                               : QStringLiteral("BEGIN IMMEDIATE"),
                   error);
}

Scope::~Scope()
{
    // Nothing is undone when the start failed, as there is nothing of its own to undo, or when
    // commit has already run, as that rolls back by itself on failure.
    if (!m_ok || m_done)
        return;
    // ROLLBACK TO undoes the changes but leaves the savepoint in place; RELEASE takes it away. The
    // caller's outer transaction stays open.
    if (m_savepoint)
        m_db.exec(QStringLiteral("ROLLBACK TO schema_scope; RELEASE schema_scope"));
    else
        m_db.exec(QStringLiteral("ROLLBACK"));
}

bool Scope::commit(QString* error)
{
    if (!m_ok)
        return false;
    // Set before the attempt, so the destructor does not roll back a second time after a failed
    // commit.
    m_done = true;
    // RELEASE only hands the changes to the outer transaction, whose owner can still roll them
    // back; COMMIT makes them final.
    if (m_db.exec(m_savepoint ? QStringLiteral("RELEASE schema_scope") : QStringLiteral("COMMIT"),
                  error))
        return true;
    // A failed COMMIT, on a busy database for instance, can leave the transaction open, so it is
    // ended here and the connection is usable again.
    if (m_savepoint)
        m_db.exec(QStringLiteral("ROLLBACK TO schema_scope; RELEASE schema_scope"));
    else
        m_db.exec(QStringLiteral("ROLLBACK"));
    return false;
}

} // namespace detail

using detail::quoteIdent;
using detail::quoteText;

namespace {

// Rights text of the administrator: every position granted (the editor works on 10500).
constexpr int kRightsLength = 10500;

// Inserts the row or, when SubName exists, changes SubValue alone: an existing row keeps its
// Description. ON CONFLICT needs SubName to be unique in AAAAAFH.
bool setParam(store::Db& db, const QString& name, const QString& value, const QString& description,
              QString* error)
{
    store::Stmt s(db.handle(),
                  QStringLiteral("INSERT INTO AAAAAFH(SubName, SubValue, Description) VALUES(?, ?, ?) "
                                 "ON CONFLICT(SubName) DO UPDATE SET SubValue = excluded.SubValue"));
    s.bindAll({name, value, description});
    s.step();
    if (!s.error().isEmpty()) {
        if (error)
            *error = s.error();
        return false;
    }
    return true;
}

// Opens no transaction, so callers hold a Scope around it. A negative `upTo` means no limit. With
// the list of migrations(), a set at level 15 and `upTo` 19 runs 18 and 19.
bool applySteps(store::Db& db, const QList<Migration>& list, int upTo, QString* error)
{
    // Read once, before the loop; each step then sets the level to its own number, so the list
    // must be in ascending order.
    const int level = schemaLevel(db);
    const Migration* last = nullptr;
    for (const Migration& m : list) {
        if (m.number <= level || (upTo >= 0 && m.number > upTo))
            continue;
        QString err;
        if (!db.exec(m.sql, &err)) {
            if (error)
                *error = QStringLiteral("migration %1 (%2): %3").arg(m.number).arg(m.name, err);
            return false;
        }
        if (!db.exec(QStringLiteral("PRAGMA user_version = %1").arg(m.number), error))
            return false;
        last = &m;
    }
    // With nothing to run, the version rows stay as they are.
    if (!last)
        return true;
    // Both rows take the text of the last step that ran: a new set taken only to step 2 records
    // QX9.53. AAAAAFH must exist by then.
    return setParam(db, QStringLiteral("TabVersion"), last->version, QStringLiteral("账套表结构版本"), error)
        && setParam(db, QStringLiteral("ProVersion"), last->version, QStringLiteral("账套过程版本"), error);
}

// The rows every new set shares; the date-dependent ones (fiscal year, start date) take today.
bool seedSharedRows(store::Db& db, QString* error)
{
    // Rows put in here become part of the template and so of each set copied from it; whatever
    // must differ between sets belongs in seedSetIdentity.
    if (!db.exec(QString::fromUtf8(sqltext::sseed), error))
        return false;
    // Runs after the seed, once for each table of masterTables(); the first failure stops it, and
    // the caller's Scope undoes the rows.
    for (const QString& t : masterTables())
        if (!recountTree(db, t, error))
            return false;
    return true;
}

// What makes a set its own: the administrator's salted password and the set's GUID.
bool seedSetIdentity(store::Db& db, QString* error)
{
    // "Limit" is quoted because LIMIT is an SQL keyword. The hash is made for each set; taken from
    // the template, it would be the same, salt included, in all of them.
    store::Stmt op(db.handle(), QStringLiteral("INSERT INTO AAAAACV(PersonID, PassWord, \"Limit\", SysID) "
                                               "VALUES('00000', ?, ?, '')"));
    op.bindAll({store::hashPassword(QString()), QString(kRightsLength, QLatin1Char('1'))});
    op.step();
    if (!op.error().isEmpty()) {
        if (error)
            *error = op.error();
        return false;
    }
    // A new GUID for each set, upper-case and in braces as QUuid writes it. setParam replaces the
    // value if the row is already there.
    return setParam(db, QStringLiteral("DATABASE_GUID"), QUuid::createUuid().toString().toUpper(),
                    QStringLiteral("账套标识"), error);
}

// Building a set runs hundreds of ALTER TABLE steps, each of which makes SQLite parse the whole
// schema again: about three seconds. The built schema and shared rows are kept in memory once per
// process (and day, for the dated rows) and copied page by page into each new set. With
// YCB_SET_TEMPLATE_DIR set (the tests set it) the template is also kept in that folder, so that
// many short-lived processes build it once between them; the build wipes the folder whenever the
// schema library changes.
bool copyPages(sqlite3* to, sqlite3* from, QString* error)
{
    // The whole of `to` is replaced, user_version included, so a copy arrives at the level of its
    // source. SQLite reports a failed start on the destination connection, which is why the
    // message is read from `to`.
    sqlite3_backup* b = sqlite3_backup_init(to, "main", from, "main");
    if (!b) {
        if (error)
            *error = QString::fromUtf8(sqlite3_errmsg(to));
        return false;
    }
    // -1 copies all pages in one step. Unlike the loop in copyDatabase, a busy or locked answer is
    // not retried but counts as failure, which the callers meet by building the set themselves or
    // by doing without the kept file.
    const int rc = sqlite3_backup_step(b, -1);
    sqlite3_backup_finish(b);
    if (rc != SQLITE_DONE) {
        if (error)
            *error = QString::fromUtf8(sqlite3_errstr(rc));
        return false;
    }
    return true;
}

// Holds one finished set without identity rows, in memory, for the current day. It is looked for
// in memory, then in the kept file, then in that file again under the lock, and is built only when
// all three fail.
class NewSetTemplate {
public:
    // Copies the template into `db` (empty, not in a transaction); false when it could not.
    bool copyInto(store::Db& db, QString* error)
    {
        // Held through the build and the final copy: threads that arrive meanwhile wait and then
        // use the same template, and m_db cannot be replaced while its pages are being read.
        std::lock_guard lock(m_mutex);
        const QDate today = QDate::currentDate();
        if (!m_db || m_day != today) {
            // Dropped before the new one is built: if that fails, m_db stays null and the next
            // call tries again, so yesterday's dated rows are never handed out.
            m_db.reset();
            // An in-memory database lives as long as its connection, which is why the connection
            // itself is kept in m_db.
            std::unique_ptr<store::Db> t = store::Db::open(QStringLiteral(":memory:"), error);
            if (!t)
                return false;
            const QString kept = keptPath(today);
            // First look without the lock, so that processes that find a finished file do not
            // queue for it.
            if (kept.isEmpty() || !readKept(kept, *t)) {
                // Processes that start together (a test run) build it once: the others wait for
                // the first and read what it kept.
                std::unique_ptr<QLockFile> building;
                // The folder must exist before a lock file can be made in it. If it cannot be
                // created, the template is built without a lock.
                if (!kept.isEmpty() && QDir().mkpath(QFileInfo(kept).absolutePath())) {
                    building = std::make_unique<QLockFile>(kept + QStringLiteral(".lock"));
                    // 120000 ms: a lock older than two minutes may be taken over, so a process
                    // that died while building does not hold up the others for good.
                    building->setStaleLockTime(120000);
                    building->lock();
                }
                // Second look: the process that held the lock may have written the file while this
                // one waited.
                if (kept.isEmpty() || !readKept(kept, *t)) {
                    detail::Scope scope(*t, error);
                    // Committed before any page is copied, because SQLite refuses to back up from
                    // a connection that is in the middle of writing. An early return rolls back
                    // and drops `t`, leaving m_db null.
                    if (!scope.ok() || !applySteps(*t, migrations(), -1, error) || !seedSharedRows(*t, error)
                        || !scope.commit(error))
                        return false;
                    // `building` lives to the end of the enclosing block, so the lock is released
                    // only once the file is in place and the waiting processes can read it.
                    if (!kept.isEmpty())
                        writeKept(kept, *t);
                }
            }
            // Reached only with a complete template; the database and its day are set together.
            m_db = std::move(t);
            m_day = today;
        }
        return copyPages(db.handle(), m_db->handle(), error);
    }

private:
    // An empty result, when the variable is not set, turns the kept file off. Otherwise the name
    // holds the first 16 hex digits of a SHA-1 over the SQL of all steps and the seed, and the
    // day: a changed step or a new day leads to another name, and an outdated file is not picked
    // up.
    static QString keptPath(const QDate& day)
    {
        const QString dir = qEnvironmentVariable("YCB_SET_TEMPLATE_DIR");
        if (dir.isEmpty())
            return {};
        QCryptographicHash h(QCryptographicHash::Sha1);
        for (const Migration& m : migrations())
            h.addData(m.sql.toUtf8());
        h.addData(QByteArray(sqltext::sseed));
        return QDir(dir).filePath(QStringLiteral("set-%1-%2.db")
                                      .arg(QString::fromLatin1(h.result().toHex().left(16)),
                                           day.toString(QStringLiteral("yyyyMMdd"))));
    }

    static bool readKept(const QString& path, store::Db& into)
    {
        if (!QFileInfo::exists(path))
            return false;
        sqlite3* src = nullptr;
        // Opened read-only, so a file that vanished meanwhile is not created empty. The level must
        // equal that of the last migration, which turns down a file built only in part. Errors are
        // not passed on, as the caller then builds the template itself.
        const bool ok = sqlite3_open_v2(path.toUtf8().constData(), &src, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK
            && copyPages(into.handle(), src, nullptr)
            && schemaLevel(into) == migrations().last().number;
        // Also runs when opening failed, since SQLite may still have handed out a handle; closing
        // a null one does nothing.
        sqlite3_close(src);
        return ok;
    }

    // Written under a name of its own and renamed, so a reader never sees half a file.
    static void writeKept(const QString& path, store::Db& from)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        // The process ID keeps two processes that write at the same time from sharing a file.
        const QString part = path + QStringLiteral(".%1.part").arg(QCoreApplication::applicationPid());
        sqlite3* dst = nullptr;
        bool ok = sqlite3_open_v2(part.toUtf8().constData(), &dst, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                  nullptr) == SQLITE_OK
            && copyPages(dst, from.handle(), nullptr);
        // Closed before the rename, so that the file is complete and not open when it gets its
        // final name.
        sqlite3_close(dst);
        // On POSIX systems std::rename replaces an existing file in one step, where QFile::rename
        // would refuse. A failure is not reported: the template in memory serves this process all
        // the same.
        ok = ok && std::rename(part.toUtf8().constData(), path.toUtf8().constData()) == 0;
        if (!ok)
            QFile::remove(part);
    }

    // Guards m_db and m_day.
    std::mutex m_mutex;
    std::unique_ptr<store::Db> m_db;
    // The day whose dated rows m_db holds; it has no meaning while m_db is null.
    QDate m_day;
};

} // namespace

// Numbers must ascend, as applySteps reads the level once and others take last() for the newest
// step. Gaps are allowed: 15 is followed by 18. New steps go at the end: a step 110 put between
// 109 and 114 would never run on a set already at 127. A change to the SQL of an existing step
// likewise reaches only sets that are still below it.
const QList<Migration>& migrations()
{
    static const QList<Migration> list{
        {1, QStringLiteral("base"), QString::fromUtf8(sqltext::s0001_base), QStringLiteral("QX9.50")},
        {2, QStringLiteral("server_ledger"), QString::fromUtf8(sqltext::s0002_server_ledger),
         QStringLiteral("QX9.53")},
        {3, QStringLiteral("views"), QString::fromUtf8(sqltext::s0003_views), QString::fromLatin1(kTabVersion)},
        {4, QStringLiteral("worklog"), QString::fromUtf8(sqltext::s0004_worklog), QString::fromLatin1(kTabVersion)},
        {5, QStringLiteral("sale_limits"), QString::fromUtf8(sqltext::s0005_sale_limits), QString::fromLatin1(kTabVersion)},
        {6, QStringLiteral("bill_counter_date"), QString::fromUtf8(sqltext::s0006_bill_counter_date),
         QString::fromLatin1(kTabVersion)},
        {7, QStringLiteral("line_sequence_guard"), QString::fromUtf8(sqltext::s0007_line_sequence_guard),
         QString::fromLatin1(kTabVersion)},
        {8, QStringLiteral("goods_combo"), QString::fromUtf8(sqltext::s0008_goods_combo), QString::fromLatin1(kTabVersion)},
        {9, QStringLiteral("param_secrets"), QString::fromUtf8(sqltext::s0009_param_secrets), QString::fromLatin1(kTabVersion)},
        {10, QStringLiteral("master_lookups"), QString::fromUtf8(sqltext::s0010_master_lookups),
         QString::fromLatin1(kTabVersion)},
        {11, QStringLiteral("partner_stock"), QString::fromUtf8(sqltext::s0011_partner_stock),
         QString::fromLatin1(kTabVersion)},
        {12, QStringLiteral("memo_author"), QString::fromUtf8(sqltext::s0012_memo_author),
         QString::fromLatin1(kTabVersion)},
        {13, QStringLiteral("repair_master"), QString::fromUtf8(sqltext::s0013_repair_master),
         QString::fromLatin1(kTabVersion)},
        {14, QStringLiteral("service_records"), QString::fromUtf8(sqltext::s0014_service_records),
         QString::fromLatin1(kTabVersion)},
        {15, QStringLiteral("production_templates"), QString::fromUtf8(sqltext::s0015_production_templates),
         QString::fromLatin1(kTabVersion)},
        {18, QStringLiteral("stock_check"), QString::fromUtf8(sqltext::s0018_stock_check), QString::fromLatin1(kTabVersion)},
        {19, QStringLiteral("repair_orders"), QString::fromUtf8(sqltext::s0019_repair_orders),
         QString::fromLatin1(kTabVersion)},
        {20, QStringLiteral("rights_apply_money_master"), QString::fromUtf8(sqltext::s0020_rights_apply_money_master),
         QString::fromLatin1(kTabVersion)},
        {21, QStringLiteral("repair_line_keys"), QString::fromUtf8(sqltext::s0021_repair_line_keys),
         QString::fromLatin1(kTabVersion)},
        {24, QStringLiteral("collate_marks"), QString::fromUtf8(sqltext::s0024_collate_marks),
         QString::fromLatin1(kTabVersion)},
        {26, QStringLiteral("opening_lines"), QString::fromUtf8(sqltext::s0026_opening_lines),
         QString::fromLatin1(kTabVersion)},
        {27, QStringLiteral("retail_settle_errors"), QString::fromUtf8(sqltext::s0027_retail_settle_errors),
         QString::fromLatin1(kTabVersion)},
        {28, QStringLiteral("repair_allot_shares"), QString::fromUtf8(sqltext::s0028_repair_allot_shares),
         QString::fromLatin1(kTabVersion)},
        {30, QStringLiteral("price_track_marks"), QString::fromUtf8(sqltext::s0030_price_track_marks),
         QString::fromLatin1(kTabVersion)},
        {32, QStringLiteral("alarm_delays"), QString::fromUtf8(sqltext::s0032_alarm_delays),
         QString::fromLatin1(kTabVersion)},
        {33, QStringLiteral("month_close"), QString::fromUtf8(sqltext::s0033_month_close),
         QString::fromLatin1(kTabVersion)},
        {34, QStringLiteral("caller_id"), QString::fromUtf8(sqltext::s0034_caller_id),
         QString::fromLatin1(kTabVersion)},
        {35, QStringLiteral("manage_charges"), QString::fromUtf8(sqltext::s0035_manage_charges),
         QString::fromLatin1(kTabVersion)},
        {37, QStringLiteral("cloud_taken"), QString::fromUtf8(sqltext::s0037_cloud_taken), QString::fromLatin1(kTabVersion)},
        {42, QStringLiteral("order_defaults"), QString::fromUtf8(sqltext::s0042_order_defaults),
         QString::fromLatin1(kTabVersion)},
        {44, QStringLiteral("bill_memo_rows"), QString::fromUtf8(sqltext::s0044_bill_memo_rows),
         QString::fromLatin1(kTabVersion)},
        {46, QStringLiteral("offline_upload"), QString::fromUtf8(sqltext::s0046_offline_upload),
         QString::fromLatin1(kTabVersion)},
        {47, QStringLiteral("bill_extras"), QString::fromUtf8(sqltext::s0047_bill_extras), QString::fromLatin1(kTabVersion)},
        {48, QStringLiteral("repair_car_marks"), QString::fromUtf8(sqltext::s0048_repair_car_marks),
         QString::fromLatin1(kTabVersion)},
        {53, QStringLiteral("line_account_types"), QString::fromUtf8(sqltext::s0053_line_account_types),
         QString::fromLatin1(kTabVersion)},
        {56, QStringLiteral("order_stores"), QString::fromUtf8(sqltext::s0056_order_stores), QString::fromLatin1(kTabVersion)},
        {57, QStringLiteral("consignment_stock"), QString::fromUtf8(sqltext::s0057_consignment_stock),
         QString::fromLatin1(kTabVersion)},
        {58, QStringLiteral("report_indexes"), QString::fromUtf8(sqltext::s0058_report_indexes),
         QString::fromLatin1(kTabVersion)},
        {59, QStringLiteral("analysis_indexes"), QString::fromUtf8(sqltext::s0059_analysis_indexes),
         QString::fromLatin1(kTabVersion)},
        {60, QStringLiteral("workshop_indexes"), QString::fromUtf8(sqltext::s0060_workshop_indexes),
         QString::fromLatin1(kTabVersion)},
        {63, QStringLiteral("repair_setup"), QString::fromUtf8(sqltext::s0063_repair_setup), QString::fromLatin1(kTabVersion)},
        {64, QStringLiteral("repair_insure_visits"), QString::fromUtf8(sqltext::s0064_repair_insure_visits),
         QString::fromLatin1(kTabVersion)},
        {66, QStringLiteral("salary"), QString::fromUtf8(sqltext::s0066_salary), QString::fromLatin1(kTabVersion)},
        {67, QStringLiteral("serial_indexes"), QString::fromUtf8(sqltext::s0067_serial_indexes), QString::fromLatin1(kTabVersion)},
        {68, QStringLiteral("tool_stock_direction"), QString::fromUtf8(sqltext::s0068_tool_stock_direction),
         QString::fromLatin1(kTabVersion)},
        {69, QStringLiteral("repair_item_counts"), QString::fromUtf8(sqltext::s0069_repair_item_counts),
         QString::fromLatin1(kTabVersion)},
        {70, QStringLiteral("serial_day_indexes"), QString::fromUtf8(sqltext::s0070_serial_day_indexes),
         QString::fromLatin1(kTabVersion)},
        {71, QStringLiteral("invoice_marks"), QString::fromUtf8(sqltext::s0071_invoice_marks), QString::fromLatin1(kTabVersion)},
        {72, QStringLiteral("money_queries"), QString::fromUtf8(sqltext::s0072_money_queries), QString::fromLatin1(kTabVersion)},
        {73, QStringLiteral("line_payer_sums"), QString::fromUtf8(sqltext::s0073_line_payer_sums), QString::fromLatin1(kTabVersion)},
        {74, QStringLiteral("chain_exchange"), QString::fromUtf8(sqltext::s0074_chain_exchange), QString::fromLatin1(kTabVersion)},
        {75, QStringLiteral("cash_adjustments"), QString::fromUtf8(sqltext::s0075_cash_adjustments), QString::fromLatin1(kTabVersion)},
        {76, QStringLiteral("tool_stock_log"), QString::fromUtf8(sqltext::s0076_tool_stock_log), QString::fromLatin1(kTabVersion)},
        {77, QStringLiteral("mall_column_rows"), QString::fromUtf8(sqltext::s0077_mall_column_rows), QString::fromLatin1(kTabVersion)},
        {78, QStringLiteral("supervision_secrets"), QString::fromUtf8(sqltext::s0078_supervision_secrets),
         QString::fromLatin1(kTabVersion)},
        {79, QStringLiteral("goods_import"), QString::fromUtf8(sqltext::s0079_goods_import), QString::fromLatin1(kTabVersion)},
        {84, QStringLiteral("watched_goods"), QString::fromUtf8(sqltext::s0084_watched_goods), QString::fromLatin1(kTabVersion)},
        {85, QStringLiteral("stock_move_sums"), QString::fromUtf8(sqltext::s0085_stock_move_sums), QString::fromLatin1(kTabVersion)},
        {86, QStringLiteral("convey_bills"), QString::fromUtf8(sqltext::s0086_convey_bills), QString::fromLatin1(kTabVersion)},
        {90, QStringLiteral("shop_prices_periods"), QString::fromUtf8(sqltext::s0090_shop_prices_periods), QString::fromLatin1(kTabVersion)},
        {93, QStringLiteral("full_set_indexes"), QString::fromUtf8(sqltext::s0093_full_set_indexes), QString::fromLatin1(kTabVersion)},
        {95, QStringLiteral("sales_line_sums"), QString::fromUtf8(sqltext::s0095_sales_line_sums), QString::fromLatin1(kTabVersion)},
        {97, QStringLiteral("lot_sums"), QString::fromUtf8(sqltext::s0097_lot_sums), QString::fromLatin1(kTabVersion)},
        {99, QStringLiteral("sales_line_totals"), QString::fromUtf8(sqltext::s0099_sales_line_totals), QString::fromLatin1(kTabVersion)},
        {101, QStringLiteral("lookup_indexes"), QString::fromUtf8(sqltext::s0101_lookup_indexes), QString::fromLatin1(kTabVersion)},
        {103, QStringLiteral("line_option_names"), QString::fromUtf8(sqltext::s0103_line_option_names), QString::fromLatin1(kTabVersion)},
        {105, QStringLiteral("settle_option_name"), QString::fromUtf8(sqltext::s0105_settle_option_name), QString::fromLatin1(kTabVersion)},
        {106, QStringLiteral("default_item_accounts"), QString::fromUtf8(sqltext::s0106_default_item_accounts), QString::fromLatin1(kTabVersion)},
        {107, QStringLiteral("check_save_tags"), QString::fromUtf8(sqltext::s0107_check_save_tags), QString::fromLatin1(kTabVersion)},
        {109, QStringLiteral("credit_option_name"), QString::fromUtf8(sqltext::s0109_credit_option_name), QString::fromLatin1(kTabVersion)},
        {114, QStringLiteral("receiving_date"), QString::fromUtf8(sqltext::s0114_receiving_date), QString::fromLatin1(kTabVersion)},
        {115, QStringLiteral("shop_received"), QString::fromUtf8(sqltext::s0115_shop_received), QString::fromLatin1(kTabVersion)},
        {116, QStringLiteral("repair_exchange"), QString::fromUtf8(sqltext::s0116_repair_exchange), QString::fromLatin1(kTabVersion)},
        {117, QStringLiteral("partner_uuid"), QString::fromUtf8(sqltext::s0117_partner_uuid), QString::fromLatin1(kTabVersion)},
        {118, QStringLiteral("staged_bill_index"), QString::fromUtf8(sqltext::s0118_staged_bill_index), QString::fromLatin1(kTabVersion)},
        {119, QStringLiteral("bill_origins"), QString::fromUtf8(sqltext::s0119_bill_origins), QString::fromLatin1(kTabVersion)},
        {120, QStringLiteral("line_unit_rate_indexes"), QString::fromUtf8(sqltext::s0120_line_unit_rate_indexes), QString::fromLatin1(kTabVersion)},
        {121, QStringLiteral("receivable_employee_index"), QString::fromUtf8(sqltext::s0121_receivable_employee_index), QString::fromLatin1(kTabVersion)},
        {122, QStringLiteral("bill_discount_lines"), QString::fromUtf8(sqltext::s0122_bill_discount_lines), QString::fromLatin1(kTabVersion)},
        {123, QStringLiteral("bill_money_lines"), QString::fromUtf8(sqltext::s0123_bill_money_lines), QString::fromLatin1(kTabVersion)},
        {124, QStringLiteral("posted_bill_indexes"), QString::fromUtf8(sqltext::s0124_posted_bill_indexes), QString::fromLatin1(kTabVersion)},
        {125, QStringLiteral("open_plan_days"), QString::fromUtf8(sqltext::s0125_open_plan_days), QString::fromLatin1(kTabVersion)},
        {126, QStringLiteral("bills_by_partner"), QString::fromUtf8(sqltext::s0126_bills_by_partner), QString::fromLatin1(kTabVersion)},
        {127, QStringLiteral("goods_unit_names"), QString::fromUtf8(sqltext::s0127_goods_unit_names), QString::fromLatin1(kTabVersion)},
    };
    return list;
}

// SQLite starts a new file at 0, so 0 stands for a set not yet built; initAccountSet and
// restoreAccountSet both rely on that.
int schemaLevel(store::Db& db)
{
    return int(store::scalar(db.handle(), QStringLiteral("PRAGMA user_version")).toLongLong());
}

// One Scope spans all steps, so the set ends at the target level or stays where it was: going from
// 124, a failure in 126 also takes back 125.
bool applyMigrations(store::Db& db, const QList<Migration>& list, int upTo, QString* error)
{
    // Declared before the Scope and therefore destroyed after it, so the commit or rollback falls
    // within its lifetime too.
    const store::NoStatementTimeLimit unlimited;
    detail::Scope scope(db, error);
    if (!scope.ok() || !applySteps(db, list, upTo, error))
        return false;
    return scope.commit(error);
}

// Building or upgrading a set takes as long as the set is large: the clients' statement limit
// would leave it unopened.
bool initAccountSet(store::Db& db, QString* error)
{
    const store::NoStatementTimeLimit unlimited;
    // Makes a second call harmless: a set that has a level is only upgraded and gets no second
    // administrator row or new GUID.
    if (schemaLevel(db) > 0)
        return upgradeAccountSet(db, error);
    // One template for the whole process; C++ makes its first construction safe between threads,
    // and its own mutex covers the rest.
    static NewSetTemplate tmpl;
    // A caller's open transaction cannot take a page copy: such a set is built step by step.
    if (sqlite3_get_autocommit(db.handle()) && tmpl.copyInto(db, error)) {
        // The page copy is already in the file at this point and is not part of this Scope; only
        // the identity rows are undone if something fails here.
        detail::Scope scope(db, error);
        return scope.ok() && seedSetIdentity(db, error) && scope.commit(error);
    }
    // Also reached when the template could not be copied. `error` may then still hold the text of
    // that attempt, so callers must go by the return value. Inside a caller's transaction this
    // Scope is a savepoint, and the new set becomes final only with the caller's commit.
    detail::Scope scope(db, error);
    // The order is fixed: the steps create the tables, the shared rows fill them, and the identity
    // rows come last.
    if (!scope.ok() || !applySteps(db, migrations(), -1, error) || !seedSharedRows(db, error)
        || !seedSetIdentity(db, error))
        return false;
    return scope.commit(error);
}

bool upgradeAccountSet(store::Db& db, QString* error)
{
    const store::NoStatementTimeLimit unlimited;
    // A set at the newest level, or above it, is left alone without starting a transaction, so a
    // current set takes no write lock here.
    if (schemaLevel(db) >= migrations().last().number)
        return true;
    return applyMigrations(db, migrations(), -1, error);
}

// Can be run again on any catalogue: existing tables are kept, and only columns that are not there
// are added.
bool initCatalogue(store::Db& db, QString* error)
{
    struct Table {
        const char* name;
        const char* ddl;
        QList<std::pair<const char*, const char*>> columns; // added to older catalogues
    };
    // A column added later must go into both places: `ddl` serves new catalogues, `columns` the
    // existing ones, where old rows take its default. DBName is unique without regard to case,
    // which matches the lower-case keys of the in-use count.
    const QList<Table> tables{
        {"TovraDataBaseQX",
         "CREATE TABLE IF NOT EXISTS TovraDataBaseQX(ID INTEGER PRIMARY KEY AUTOINCREMENT, "
         "DBCaption TEXT DEFAULT '', DBName TEXT NOT NULL UNIQUE COLLATE NOCASE, SetHide INTEGER DEFAULT 0, "
         "ShortcutKey TEXT DEFAULT '', VirtualDir TEXT DEFAULT '', CompanyKey TEXT DEFAULT '', "
         "CompanyCDB TEXT DEFAULT '', CompanyCID TEXT DEFAULT '', AutoSynchro INTEGER DEFAULT 0)",
         {{"CompanyKey", "TEXT DEFAULT ''"},
          {"CompanyCDB", "TEXT DEFAULT ''"},
          {"CompanyCID", "TEXT DEFAULT ''"},
          {"AutoSynchro", "INTEGER DEFAULT 0"}}},
        {"TovraDataBaseCW",
         "CREATE TABLE IF NOT EXISTS TovraDataBaseCW(ID INTEGER PRIMARY KEY AUTOINCREMENT, "
         "DBCaption TEXT DEFAULT '', DBName TEXT NOT NULL UNIQUE COLLATE NOCASE, VirtualDir TEXT DEFAULT '')",
         {}},
        {"UploadAppServer",
         "CREATE TABLE IF NOT EXISTS UploadAppServer(ID INTEGER PRIMARY KEY AUTOINCREMENT, "
         "DataBase TEXT DEFAULT '', Vocation TEXT DEFAULT '')",
         {}},
    };
    // One Scope for all tables, so a failure leaves the catalogue as it was.
    detail::Scope scope(db, error);
    if (!scope.ok())
        return false;
    for (const Table& t : tables) {
        if (!db.exec(QString::fromLatin1(t.ddl), error))
            return false;
        // Read after the CREATE: a table made just now already has all its columns, and no ALTER
        // runs for it.
        const QSet<QString> have = detail::columnsOf(db, QString::fromLatin1(t.name));
        for (const auto& [col, type] : t.columns) {
            // Lower-cased because columnsOf returns lower-case names.
            if (have.contains(QString::fromLatin1(col).toLower()))
                continue;
            // Names and types cannot be bound as values; they come only from the constants above,
            // so they go into the text unquoted.
            if (!db.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                             .arg(QString::fromLatin1(t.name), QString::fromLatin1(col), QString::fromLatin1(type)),
                         error))
                return false;
        }
    }
    return scope.commit(error);
}

} // namespace schema
