// Master data: the class lists, search and path of the list window, loading one record, the
// save of each kind, delete, move, merge and the per-record rights. Every write keeps SelfID,
// ParentID and NodeSum right through the schema's tree functions and runs in one transaction
// (Tx::Write), so a refused save leaves nothing behind.
#include "server/core/Log.h"
#include "server/core/Method.h"
#include "server/core/Session.h"
#include "server/methods/MasterDataCommon.h"
#include "server/methods/masterdata/MasterDataSave.h"
#include "server/posting/Posting.h"
#include "server/schema/Schema.h"
#include "server/store/Db.h"

#include <QDate>
#include <QMutex>
#include <cmath>
#include <limits>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace server {

namespace {

using md::kBasicProvider;
using md::kRoot;

// ---- small helpers ------------------------------------------------------------------------------

using md::columnsOf;
using md::holdsRight;
using md::quoteIdent;
using md::recordAllowed;
using md::requireArgs;
using md::requireDb;
using md::requireRecordRight;
using md::visibleWhere;
using md::value;

// saveSimple and mergeRecords compare their table with this to decide whether the unit names
// copied into goods must be rewritten.
const QString kMeasureUnitTable = QStringLiteral("AAAAAFN");

// Only names of the schema's master tables ever reach SQL text.
QString requireMasterTable(const QString& table)
{
    // The trimmed, upper-cased form is what callers get back, because they splice it into SQL and
    // compare it with upper-case literals: " aaaaaft " comes back as AAAAAFT. A refusal is thrown,
    // so no result code is set.
    const QString t = table.trimmed().toUpper();
    if (!schema::isMasterTable(t))
        throw MethodError("not a master-data table: " + table.toStdString());
    return t;
}

// Lists every table of the database, not just the master tables, so that referencingColumns also
// finds the other tables that name a record. SQLite's own internal tables are left out.
QStringList allTables(store::Db& db)
{
    QStringList tables;
    store::Stmt s(db.handle(), QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                              "AND name NOT LIKE 'sqlite%' ORDER BY name"));
    while (s.step())
        tables.append(s.text(0));
    return tables;
}

// The tree fields that the checks before a write need. The defaults describe a missing row, so a
// Record that was never filled fails isLive. A nodeSum above 0 marks a class with children, 0 an
// entry without any.
struct Record {
    bool found = false;
    QString selfId, parentId;
    qint64 nodeSum = 0;
    bool deleted = false;
};

// Returns soft-deleted rows as well, with the deleted flag set, so a caller has to test isLive
// before it relies on the result. The table name goes into the SQL as text and must already have
// passed requireMasterTable or requireKindTable, or be a spec's own constant; the ID is bound.
Record readRecord(store::Db& db, const QString& table, const QString& selfId)
{
    Record r;
    store::Stmt s(db.handle(), QStringLiteral("SELECT SelfID, ParentID, NodeSum, IFNULL(deleted, 0) FROM %1 "
                                              "WHERE SelfID = ?")
                                   .arg(table));
    s.bind(1, selfId);
    if (s.step()) {
        r.found = true;
        r.selfId = s.text(0);
        r.parentId = s.text(1);
        r.nodeSum = s.integer(2);
        r.deleted = s.integer(3) != 0;
    }
    return r;
}

bool isLive(const Record& r)
{
    return r.found && !r.deleted;
}

// ---- kinds, tables and rights -------------------------------------------------------------------

QString tableOfKind(const QString& kind)
{
    // Two letters may lead to one table: B and X both give AAAAABY, P and V both give AAAAAFT. The
    // table alone therefore does not tell which letter the client sent.
    static const QHash<QChar, QString> map{
        {'1', "AAAAACB"}, {'2', "AAAAAEB"}, {'3', "AAAAAFN"}, {'4', "AAAACDX"}, {'7', "AAAACIK"},
        {'8', "AAAACIM"}, {'A', "AAAAAAC"}, {'B', "AAAAABY"}, {'X', "AAAAABY"}, {'C', "AAAAACG"},
        {'D', "AAAAABS"}, {'E', "AAAAADG"}, {'F', "AAAAACL"}, {'G', "AAAAACD"}, {'H', "AAAACHI"},
        {'I', "AAAAABQ"}, {'K', "AAAAAEO"}, {'L', "AAAAACC"}, {'M', "AAAAADA"}, {'N', "AAAACHG"},
        {'O', "AAAAADI"}, {'P', "AAAAAFT"}, {'V', "AAAAAFT"}, {'Q', "AAAAAEW"}, {'R', "AAAAADR"},
        {'S', "AAAAAEC"}, {'T', "AAAAADM"}, {'U', "AAAAAFF"}, {'Y', "AAAACCC"}, {'Z', "AAAAAAJ"}};
    const QString k = kind.trimmed();
    if (k.size() != 1)
        return {};
    // The letter is matched without regard to case, so "b" works like "B". An unknown letter gives
    // an empty name, and a mapped table that the schema does not list as a master table is treated
    // the same way.
    const QString t = map.value(k.at(0).toUpper());
    return schema::isMasterTable(t) ? t : QString();
}

// Turns the empty answer of tableOfKind into a thrown error, so the reading methods never build
// SQL around an empty table name.
QString requireKindTable(const QString& kind)
{
    const QString t = tableOfKind(kind);
    if (t.isEmpty())
        throw MethodError("unknown master-data kind: " + kind.toStdString());
    return t;
}

// The module right the list tests before it offers the command: kind 2 add/copy/classify,
// kind 3 modify/delete/move/merge. Refusals are wire errors, never result codes.
void requireTableRight(Call& c, const QString& table, int kind)
{
    // A table that belongs to no module needs no table right; only the record right remains to be
    // checked. With several modules, holding the right in one of them is enough, and the error
    // names just the first.
    const QList<int> modules = md::modulesOfTable(table);
    if (modules.isEmpty())
        return;
    for (int m : modules)
        if (holdsRight(c, m, kind))
            return;
    throw MethodError(QStringLiteral("the operator %1 lacks right %2 of %3")
                          .arg(c.userId()).arg(kind).arg(modules.first())
                          .toStdString());
}

// ---- references ---------------------------------------------------------------------------------

// Tables whose reference columns are not uses of a record: the operators (PersonID is the
// operator's own key) and the record rights, which follow the record themselves.
bool skipsReferences(const QString& table)
{
    // Both isUsed and mergeRecords work through this filter. A row in these tables neither blocks
    // a delete nor is repointed by a merge; the rows of AAAAAAM are removed by deleteRecord and
    // mergeRecords themselves.
    static const QSet<QString> skip{QStringLiteral("AAAAACV"), QStringLiteral("AAAAAAM")};
    return skip.contains(table.toUpper());
}

struct RefColumn {
    QString table, column;
};

// Pairs every table with each reference column it really has, matching by column name. isUsed and
// mergeRecords share the result, so a column that can count as a use is also one that a merge
// repoints. When the schema names no reference columns the list is empty, and the record then
// counts as unused. The master table itself may appear in the list.
QList<RefColumn> referencingColumns(store::Db& db, const QString& table)
{
    QList<RefColumn> out;
    const QStringList refs = schema::referenceColumns(table);
    if (refs.isEmpty())
        return out;
    for (const QString& t : allTables(db)) {
        if (skipsReferences(t))
            continue;
        for (const QString& col : refs)
            if (md::hasColumnCached(db, t, col))
                out.append({t, col});
    }
    return out;
}

// Tables that describe a record rather than use it: a goods' units and their prices, extra codes
// and barcodes, pictures, colours and sizes, stock limits and scale entry are kept with the goods
// from its first save on.
bool describesRecord(const QString& table, const QString& refTable)
{
    // The exemption applies to goods only; for every other master table the answer is false. The
    // referring name is upper-cased because it arrives spelled as the database stores it.
    static const QSet<QString> goods{QStringLiteral("AAAAADK"), QStringLiteral("AAAAAFV"), QStringLiteral("AAAAAFX"),
                                     QStringLiteral("AAAACGY"), QStringLiteral("AAAACIF"), QStringLiteral("AAAACHZ"),
                                     QStringLiteral("AAAACIA"), QStringLiteral("AAAAAFE"), QStringLiteral("AAAACGV")};
    return table == QLatin1String("AAAAAFT") && goods.contains(refTable.toUpper());
}

// True when a row of another table (or another record of this one) names the record; what only
// describes the record is no use of it.
bool isUsed(store::Db& db, const QString& table, const QString& selfId)
{
    // Stops at the first row found, so the cost is highest for a record that nothing uses. The
    // queries do not look at the deleted flag: a soft-deleted row that still names the record
    // counts as a use.
    for (const RefColumn& r : referencingColumns(db, table)) {
        if (describesRecord(table, r.table))
            continue;
        // A record may name itself, as a partner can through PayeeSetID. Inside its own table such
        // a row is excluded, otherwise the record would block its own deletion. The numbered
        // parameter ?1 stands in both places, so one bound value serves either form of the query.
        const bool own = r.table.compare(table, Qt::CaseInsensitive) == 0;
        const QString sql = own ? QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?1 AND SelfID <> ?1 LIMIT 1")
                                : QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?1 LIMIT 1");
        if (value(db, sql.arg(quoteIdent(r.table), quoteIdent(r.column)), {selfId}).isValid())
            return true;
    }
    return false;
}

// Balances and stock that keep a record from being deleted or becoming a class.
bool hasBalances(store::Db& db, const QString& table, const QString& selfId)
{
    // A partner carries balances in two places, its own row and one row per company, and either
    // one is enough. ABS lets negative amounts count too, and the 1e-9 threshold keeps the tiny
    // remainders of floating-point sums, such as 1e-12, from looking like money owed.
    if (table == QLatin1String("AAAAABY")) {
        const QVariant own = value(db,
                                   QStringLiteral("SELECT 1 FROM AAAAABY WHERE SelfID = ? AND (ABS(ReceiveSumTo) > 1e-9 "
                                                  "OR ABS(PayableSumTo) > 1e-9 OR ABS(PreReceiveSumTo) > 1e-9 "
                                                  "OR ABS(PrePayableSumTo) > 1e-9)"),
                                   {selfId});
        const QVariant perCompany = value(db,
                                          QStringLiteral("SELECT 1 FROM AAAAABW WHERE ClientID = ? AND "
                                                         "(ABS(ReceiveSumTo) > 1e-9 OR ABS(PayableSumTo) > 1e-9 OR "
                                                         "ABS(PreReceiveSumTo) > 1e-9 OR ABS(PrePayableSumTo) > 1e-9)"),
                                          {selfId});
        return own.isValid() || perCompany.isValid();
    }
    // Warehouses and positions share one stock table and differ only in the column that names
    // them; the column name is one of two literals. Each stock row is tested by itself, so one row
    // of +5 and another of -5 count as stock although they add up to 0.
    if (table == QLatin1String("AAAAAEO") || table == QLatin1String("AAAAADI")) {
        const QString col = table == QLatin1String("AAAAAEO") ? QStringLiteral("StockID") : QStringLiteral("PositionID");
        return value(db, QStringLiteral("SELECT 1 FROM AAAAAEY WHERE %1 = ? AND ABS(Quantity) > 1e-9").arg(col), {selfId})
            .isValid();
    }
    if (table == QLatin1String("AAAAAFT"))
        return value(db, QStringLiteral("SELECT 1 FROM AAAAAEY WHERE WareID = ? AND ABS(Quantity) > 1e-9"), {selfId})
            .isValid();
    // The remaining kinds hold no balances or stock, which leaves isUsed as their only obstacle.
    return false;
}

// ---- saving -------------------------------------------------------------------------------------

using md::FieldSpec;
using md::FieldType;
using md::SaveOutcome;
using md::SaveSpec;

// The limits count QString units, so a character outside the basic plane takes two. readValues
// answers a name or code beyond its limit with -4, while other over-long texts get -1.
constexpr int kNameMax = 100;
constexpr int kCodeMax = 50;

// The pattern fixes the shape and QDate checks the calendar: "2024-2-3" fails the first test,
// "2024-02-30" passes it and fails the second.
bool validDateText(const QString& s)
{
    static const QRegularExpression re(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    return re.match(s).hasMatch() && QDate::fromString(s, QStringLiteral("yyyy-MM-dd")).isValid();
}

// The bound is inclusive: 99999999.9999 is accepted and 100000000 is refused. readValues passes
// the same figure as separate text for the message, so the two have to be changed together.
constexpr double kLargestRecordNumber = 99999999.9999;

// Used after an integer conversion has failed, to choose the wording: "1e30" is a number that does
// not fit and gets the range message, "abc" gets the message for an invalid number. NaN parses as
// a double but does not count as a number here.
bool isNumberText(const QVariant& v)
{
    bool ok = false;
    const double d = v.toString().trimmed().toDouble(&ok);
    return ok && !std::isnan(d);
}

// A number the record cannot hold: -1, and the field named as the dialog captions it, with the
// limit when the number is too large.
qint64 refuseNumber(Call& c, const FieldSpec& f, bool tooLarge, const QString& limit)
{
    // Without a caption no message is set and the client sees only the -1. That is the case for
    // the employee's wage and bounty, for example.
    if (f.caption)
        c.setMessage(QString::fromUtf8(f.caption)
                     + (tooLarge ? QStringLiteral("：超出允许的范围（绝对值不超过%1）").arg(limit) : QStringLiteral("：不是有效的数值")));
    return -1;
}

// Reads the values of a save call; -1 on an over-long or malformed value, -4 on a blank name.
qint64 readValues(Call& c, const SaveSpec& spec, QVariantMap* values)
{
    // Stops at the first bad value, so the result and message describe the earliest faulty field
    // in the order of the spec. The values are keyed by column name, which is what saveRecord
    // later turns into SQL.
    for (const FieldSpec& f : spec.fields) {
        const QVariant v = c.arg(f.arg);
        const QString col = QLatin1String(f.column);
        switch (f.type) {
        case FieldType::Text: {
            const QString s = v.isNull() ? QString() : v.toString();
            // A maxLength of 0 means no limit. A LongName of 101 characters gives -4, the code
            // that blank or repeated names also get, while an Address of 201 characters gives -1.
            if (f.maxLength > 0 && s.size() > f.maxLength)
                return col.compare(QLatin1String("LongName"), Qt::CaseInsensitive) == 0
                        || col.compare(QLatin1String("CodeName"), Qt::CaseInsensitive) == 0
                    ? -4
                    : -1;
            values->insert(col, s);
            break;
        }
        case FieldType::Real: {
            bool ok = true;
            // Null and blank text count as 0 and leave ok true. The test below then separates
            // three refusals: text that does not parse and NaN are reported as invalid, an
            // infinite or too large value as out of range.
            const double d = v.isNull() || v.toString().trimmed().isEmpty() ? 0.0 : v.toDouble(&ok);
            if (!ok || !std::isfinite(d) || std::fabs(d) > kLargestRecordNumber)
                return refuseNumber(c, f, ok && !std::isnan(d), QStringLiteral("99999999.9999"));
            values->insert(col, d);
            break;
        }
        case FieldType::Int: {
            bool ok = true;
            // Blank means 0 here as well. Reals are limited by the record's decimal range,
            // integers only by what a 64-bit value can hold, and that maximum is what the message
            // quotes.
            const qint64 n = v.isNull() || v.toString().trimmed().isEmpty() ? 0 : v.toLongLong(&ok);
            if (!ok)
                return refuseNumber(c, f, isNumberText(v), QString::number(std::numeric_limits<qint64>::max()));
            values->insert(col, n);
            break;
        }
        case FieldType::Bool:
            // The text "True" is compared exactly; anything else counts by its numeric value, so
            // "1" stores 1 and blank stores 0.
            values->insert(col, (v.toString() == QLatin1String("True") || v.toLongLong() != 0) ? 1 : 0);
            break;
        case FieldType::Date: {
            const QString s = v.toString().trimmed();
            // A blank date is stored as NULL, not as empty text, and passes without the format
            // check.
            if (s.isEmpty()) {
                values->insert(col, QVariant());
                break;
            }
            if (!validDateText(s))
                return -1;
            values->insert(col, s);
            break;
        }
        case FieldType::Bytes:
            // Null and an empty byte array both write NULL, so saving a dialog without a picture
            // clears the stored one.
            if (v.isNull() || (v.typeId() == QMetaType::QByteArray && v.toByteArray().isEmpty()))
                values->insert(col, QVariant());
            else
                values->insert(col, v.toByteArray());
            break;
        }
    }
    // Runs after the loop, so a malformed value elsewhere is reported before a blank name. It also
    // means that every spec has to contain LongName; without it each call would be refused.
    if (values->value(QStringLiteral("LongName")).toString().trimmed().isEmpty())
        return md::refuseCodeOrName(c, QStringLiteral("全名"), QString());
    return 0;
}

QString incrementCode(const QString& from);

// The largest of the longest codes under a parent, plus one (IncrementCode of the client).
QString nextCode(store::Db& db, const QString& table, const QString& parentId)
{
    // Sorting by length first makes numeric codes compare by size: of "9" and "10" the longer one
    // wins and the proposal is "11". Plain text order would pick "9" and propose "10", which is
    // taken. Deleted rows are ignored. An empty class yields an empty text, from which
    // incrementCode makes "01".
    const QString max = value(db,
                              QStringLiteral("SELECT CodeName FROM %1 WHERE ParentID = ? AND SelfID <> '00000' "
                                             "AND IFNULL(deleted, 0) = 0 ORDER BY length(CodeName) DESC, CodeName DESC "
                                             "LIMIT 1")
                                  .arg(table),
                              {parentId})
                            .toString();
    return incrementCode(max);
}

QString incrementCode(const QString& from)
{
    QString code = from;
    int digits = 0;
    // Counts the digits at the end of the code, eight at most, so that the number always fits the
    // conversion below. Whatever stands before them is kept unchanged as the head.
    while (digits < code.size() && digits < 8 && code.at(code.size() - 1 - digits).isDigit())
        ++digits;
    if (digits == 0) {
        code += QStringLiteral("00");
        digits = 2;
    }
    const QString head = code.left(code.size() - digits);
    const qint64 n = code.right(digits).toLongLong() + 1;
    // The number is padded to its former width, and a carry may widen it: "A009" becomes "A010",
    // "99" becomes "100", and "AB", having no digits, first becomes "AB00" and then "AB01".
    return head + QStringLiteral("%1").arg(n, digits, 10, QLatin1Char('0'));
}

// The common save: add under the working ID (a sibling's parent, or the record that becomes a
// class), or modify the working ID itself. Codes: -1 failure or bad value, -2 balances or stock
// keep the record from becoming a class, -3 parent missing, -4 blank or repeated code or name,
// -8 the record is in use and cannot become a class.
SaveOutcome saveRecord(Call& c, const SaveSpec& spec, QVariantMap values, const md::SaveCheck& extraCheck = {})
{
    store::Db& db = requireDb(c);
    c.requireOwnUser(0);
    const bool modify = c.integer(spec.modifyArg) == 1;
    // The working ID means two things: on an add it is the parent of the new record, on a modify
    // the record itself. Blank stands for the root, so an add without a class lands on the top
    // level.
    QString working = c.text(spec.workingArg).trimmed();
    if (working.isEmpty())
        working = kRoot;
    const QString& table = spec.table;

    // Both rights are tested before anything is read, and both refuse by throwing. The two numbers
    // follow different scales: the table right is 2 for adding and 3 for changing, the record
    // right 1 for adding below the record and 2 for modifying it.
    requireTableRight(c, table, modify ? 3 : 2);
    requireRecordRight(c, db, table, working, modify ? 2 : 1);

    const Record target = readRecord(db, table, working);
    // A missing or deleted target is a failed modify (-1) but a missing parent on an add (-3),
    // since the same row plays both roles.
    if (!isLive(target))
        return {modify ? -1 : -3, {}};
    // The root is only the anchor of the tree, which the lists leave out; it can take children but
    // cannot be edited.
    if (modify && working == kRoot)
        return {-1, {}};

    // Code and name are trimmed and written back into the map, so the text that is checked for
    // duplicates is the text that gets stored.
    QString code = values.value(QStringLiteral("CodeName")).toString().trimmed();
    const QString name = values.value(QStringLiteral("LongName")).toString().trimmed();
    values.insert(QStringLiteral("LongName"), name);
    if (code.isEmpty()) {
        // A new record without a typed code gets the next one of its class; a modified record
        // keeps a code.
        if (modify)
            return {md::refuseCodeOrName(c, QStringLiteral("编号"), code), {}};
        // The proposal looks only at the siblings, so another class may already hold it; then it
        // counts upward: if "05" and "06" are taken elsewhere, "07" is used. After 1000 attempts
        // the loop gives up, and the ordinary duplicate check below refuses the code if it is
        // still taken.
        code = nextCode(db, table, working);
        // Codes are unique over the table, while proposals count per class.
        for (int i = 0; i < 1000 && !md::holderOf(db, table, QStringLiteral("CodeName"), code, QString()).isEmpty(); ++i)
            code = incrementCode(code);
    }
    values.insert(QStringLiteral("CodeName"), code);
    // Names the record being modified and is empty on an add, when no ID exists yet. The extra
    // check of savePartner tells the two cases apart by this.
    const QString self = modify ? working : QString();
    if (const QStringList holder = md::holderOf(db, table, QStringLiteral("CodeName"), code, self); !holder.isEmpty())
        return {md::refuseCodeOrName(c, QStringLiteral("编号"), code, holder), {}};
    if (const QStringList holder = md::holderOf(db, table, QStringLiteral("LongName"), name, self); !holder.isEmpty())
        return {md::refuseCodeOrName(c, QStringLiteral("全名"), name, holder), {}};

    if (extraCheck) {
        // The kind's own check sees the final code and name and runs before the first write. A
        // negative answer goes back to the client unchanged, which is how a partner save can give
        // -5.
        const qint64 r = extraCheck(values, self);
        if (r < 0)
            return {r, {}};
    }

    // A modify writes its columns in place and leaves the row where it is in the tree; changing
    // the parent is the work of moveRecord. Column and value are appended in the same pass, so the
    // placeholders match the binds, and the ID comes last for the WHERE clause.
    if (modify) {
        QStringList sets;
        QVariantList binds;
        for (auto it = values.begin(); it != values.end(); ++it) {
            // A column that the table does not have refuses the whole save before any SQL is run,
            // so no value is dropped silently.
            if (!md::hasColumnCached(db, table, it.key()))
                return {-1, {}};
            sets.append(quoteIdent(it.key()) + QStringLiteral(" = ?"));
            binds.append(it.value());
        }
        binds.append(working);
        if (!md::run("masterdata", db, QStringLiteral("UPDATE %1 SET %2 WHERE SelfID = ?").arg(table, sets.join(QStringLiteral(", "))),
                 binds))
            return {-1, {}};
        return {0, working};
    }

    // An entry that gets a child becomes a class: only while nothing uses it.
    if (working != kRoot && target.nodeSum == 0) {
        // Balances are tested before uses, so a record with both gives -2. A parent that already
        // has children, and the root, skip both tests because adding to them changes no entry into
        // a class.
        if (hasBalances(db, table, working))
            return {-2, {}};
        if (isUsed(db, table, working))
            return {-8, {}};
    }
    QString newId, error;
    // The tree function assigns the new SelfID and hands it back through newId. Its error text
    // goes to the log with the peer and table; the client gets only the -1.
    if (schema::insertTreeRow(db, table, working, values, &newId, &error) < 0) {
        logLine(QStringLiteral("%1: save into %2 failed: %3").arg(c.session().peer(), table, error));
        return {-1, {}};
    }
    return {0, newId};
}

void finishSave(Call& c, const SaveOutcome& out)
{
    // The ID goes into the argument before the last, counted from the end because the save methods
    // differ in length: index 48 of 50 for a partner, 9 of 11 for a unit. A refused save writes an
    // empty ID, so the client never keeps a stale one.
    c.set(c.count() - 2, out.code >= 0 ? QVariant(out.selfId) : QVariant(QString()));
    c.setResult(out.code);
}

// 1001: the partner dialog's 50 values.
void savePartner(Call& c)
{
    requireArgs(c, 50, "SrvSavePartner");
    using T = FieldType;
    // The two numbers after the table are the argument positions of the modify flag and the
    // working ID. Each field then gives its argument position, column, type, length limit and, for
    // some numbers, a caption. The caption has an effect beyond the message: the test for negative
    // values below covers only captioned fields, so the mode fields stay outside it.
    SaveSpec spec{QStringLiteral("AAAAABY"), 3, 4,
                  {{6, "LongName", T::Text, kNameMax},       {7, "ShortName", T::Text, 38},
                   {8, "CodeName", T::Text, kCodeMax},       {9, "Telephone", T::Text, 50},
                   {10, "MovePhone", T::Text, 50},           {11, "Address", T::Text, 200},
                   {12, "Postalcode", T::Text, 50},          {13, "Linkman", T::Text, 50},
                   {14, "TaxNumber", T::Text, 50},           {15, "BankACount", T::Text, 100},
                   {16, "QQNumber", T::Text, 50},            {17, "EMail", T::Text, 50},
                   {18, "HTTP", T::Text, 50},                {19, "InitReceiveSumTo", T::Real, 0, "期初应收账款"},
                   {20, "InitPayableSumTo", T::Real, 0, "期初应付账款"},
                   {21, "InitPreReceiveSumTo", T::Real, 0, "期初预收账款"},
                   {22, "InitPrePayableSumTo", T::Real, 0, "期初预付账款"},
                   {23, "Memo", T::Text, 256},
                   {24, "Bopomofo", T::Text, 30},            {25, "isClient", T::Int, 0},
                   {26, "StockID", T::Text, 25},             {27, "AreaID", T::Text, 25},
                   {28, "ServiceID", T::Text, 25},           {29, "Faxes", T::Text, 50},
                   {30, "ReceiveLimit", T::Real, 0, "应收款上限"}, {31, "RowNo", T::Text, 20},
                   {32, "ReceiveTimeLimit", T::Int, 0, "收款期限"}, {33, "ChangeDay", T::Int, 0, "换货期限"},
                   {34, "ChangeRate", T::Real, 0, "换货比率"}, {35, "ApplyPriceMode", T::Int, 0},
                   {36, "LevyDeductMode", T::Int, 0},        {37, "SelBalanceMode", T::Int, 0},
                   {38, "BillTaxRate", T::Real, 0, "进销税率"}, {39, "PositionID", T::Text, 25},
                   {40, "EmployeeID", T::Text, 25},          {41, "FirstCheck", T::Bool, 0},
                   {42, "IdentityNumber", T::Text, 50},      {43, "FromCorpID", T::Text, 50},
                   {44, "ManageTypes", T::Text, 10},         {45, "SaleScope", T::Text, 1000},
                   {46, "FreightID", T::Text, 25},           {47, "PayeeSetID", T::Text, 25}}};
    QVariantMap values;
    const qint64 bad = readValues(c, spec, &values);
    if (bad < 0)
        return finishSave(c, {bad, {}});
    // The partner's type has to be one of 0 to 6. A blank argument was read as 0 and therefore
    // passes.
    static const QSet<qint64> types{0, 1, 2, 3, 4, 5, 6};
    if (!types.contains(values.value(QStringLiteral("isClient")).toLongLong()))
        return finishSave(c, {-1, {}});
    // Every number of a partner (balances, limits, days, rates) is 0 or more.
    for (const md::FieldSpec& f : spec.fields)
        if (f.caption && values.value(QLatin1String(f.column)).toDouble() < 0) {
            c.setMessage(QString::fromUtf8(f.caption) + QStringLiteral("：不能为负数"));
            return finishSave(c, {-1, {}});
        }
    store::Db& db = requireDb(c);
    // Handed to saveRecord, which calls it before returning, so capturing db by reference is
    // sound. It runs after the rights, code and name checks; a duplicate code is therefore
    // reported before a changed opening balance.
    auto openingCheck = [&db](const QVariantMap& v, const QString& self) -> qint64 {
        // After the opening is finished the opening balances are the ledger's: they may not change.
        if (!bills::booksOpen(db.handle()))
            return 0;
        static const char* const cols[] = {"InitReceiveSumTo", "InitPayableSumTo", "InitPreReceiveSumTo",
                                           "InitPrePayableSumTo"};
        for (const char* col : cols) {
            // A new partner is compared with 0, an existing one with its stored value. With the
            // check active, a stored 100 sent back as 100 passes, 120 gives -5, and a new partner
            // may bring only zeros. The tolerance absorbs rounding between text and double.
            const double stored = self.isEmpty()
                ? 0.0
                : value(db, QStringLiteral("SELECT %1 FROM AAAAABY WHERE SelfID = ?").arg(QLatin1String(col)), {self})
                      .toDouble();
            if (std::fabs(v.value(QLatin1String(col)).toDouble() - stored) > 1e-9)
                return -5;
        }
        return 0;
    };
    finishSave(c, saveRecord(c, spec, values, openingCheck));
}

// 1004: the employee dialog's 44 values.
void saveEmployee(Call& c)
{
    requireArgs(c, 44, "SrvSaveEmployee");
    using T = FieldType;
    // None of these fields has a caption, so a refused number gives -1 without a message. The two
    // dates accept blank, while PQualifyDate is plain text and gets no calendar check.
    SaveSpec spec{QStringLiteral("AAAAADG"), 3, 4,
                  {{6, "LongName", T::Text, kNameMax},   {7, "CodeName", T::Text, kCodeMax},
                   {8, "Sex", T::Text, 10},              {9, "Learning", T::Text, 10},
                   {10, "JobTitle", T::Text, 30},        {11, "CompanyID", T::Text, 25},
                   {12, "ClientID", T::Text, 25},        {13, "BranchID", T::Text, 25},
                   {14, "Birthday", T::Date, 0},         {15, "WorkDate", T::Date, 0},
                   {16, "Telephone", T::Text, 20},       {17, "MovePhone", T::Text, 50},
                   {18, "QQNumber", T::Text, 50},        {19, "EMail", T::Text, 50},
                   {20, "Address", T::Text, 200},        {21, "Memo", T::Text, 256},
                   {22, "Bopomofo", T::Text, 30},        {23, "UserImage", T::Bytes, 0},
                   {24, "BasicWage", T::Real, 0},        {25, "WageAccount", T::Text, 50},
                   {26, "Abdicate", T::Bool, 0},         {27, "SaleBounty", T::Real, 0},
                   {28, "RetailPriceMode", T::Int, 0},   {29, "SalePriceMode", T::Int, 0},
                   {30, "IdentityNumber", T::Text, 50},  {31, "PQualifyType", T::Text, 50},
                   {32, "PQualifyNum", T::Text, 50},     {33, "PQualifyDate", T::Text, 50},
                   {34, "PQualifyIssue", T::Text, 50},   {35, "PQualifyAttach", T::Text, 100},
                   {36, "PAppraisalCorp", T::Text, 50},  {37, "FingerMark", T::Text, 50},
                   {38, "IsManagerMan", T::Bool, 0},     {39, "IsJobPermit", T::Bool, 0},
                   {40, "IsImpleDoctor", T::Bool, 0}}};
    QVariantMap values;
    const qint64 bad = readValues(c, spec, &values);
    if (bad < 0)
        return finishSave(c, {bad, {}});
    // The bounty is limited to 0 through 100, both ends allowed; the wage only has to be 0 or
    // more.
    const double bounty = values.value(QStringLiteral("SaleBounty")).toDouble();
    if (values.value(QStringLiteral("BasicWage")).toDouble() < 0 || bounty < 0 || bounty > 100)
        return finishSave(c, {-1, {}});
    finishSave(c, saveRecord(c, spec, values));
}

// 1005: the warehouse dialog's 19 values.
void saveWarehouse(Call& c)
{
    requireArgs(c, 19, "SrvSaveWarehouse");
    using T = FieldType;
    SaveSpec spec{QStringLiteral("AAAAAEO"), 3, 4,
                  {{6, "LongName", T::Text, kNameMax},  {7, "ShortName", T::Text, 30},
                   {8, "CodeName", T::Text, kCodeMax},  {9, "StockType", T::Int, 0},
                   {10, "LicenceNumber", T::Text, 30},  {11, "LocationArea", T::Text, 30},
                   {12, "Memo", T::Text, 256},          {13, "Bopomofo", T::Text, 30},
                   {14, "BranchID", T::Text, 25},       {15, "ForRetail", T::Bool, 0}}};
    QVariantMap values;
    const qint64 bad = readValues(c, spec, &values);
    if (bad < 0)
        return finishSave(c, {bad, {}});
    // A blank type was read as 0 and is refused here, so the client has to send 1 or 2 explicitly.
    const qint64 type = values.value(QStringLiteral("StockType")).toLongLong();
    if (type != 1 && type != 2)
        return finishSave(c, {-1, {}});
    finishSave(c, saveRecord(c, spec, values));
}

// Goods keep their units' names beside the IDs, and the reports read those: a renamed unit, or
// one merged into another, must be renamed in them too.
bool renameUnitInGoods(store::Db& db, const QString& unit)
{
    // Reads the name back from the unit's row, so it must run after that row has been saved. The
    // single bound name fills both name columns of the goods and the one of their unit rows; a
    // unit without a name writes empty text.
    const QVariantList binds{value(db, QStringLiteral("SELECT IFNULL(LongName, '') FROM AAAAAFN WHERE SelfID = ?"), {unit}), unit};
    return md::run("masterdata", db, QStringLiteral("UPDATE AAAAAFT SET UnitName = ?1, UnitName0 = ?1 WHERE UnitID = ?2"), binds)
        && md::run("masterdata", db, QStringLiteral("UPDATE AAAAADK SET UnitName = ?1 WHERE UnitID = ?2"), binds);
}

// The simple kinds: user, company, modify flag, working ID, name, code, then per method.
struct SimpleMethod {
    // The method number under which registerMasterDataMethods registers the entry.
    int disp;
    const char* name;
    const char* table;
    QList<FieldSpec> extra; // besides name (4) and code (5)
    // The exact length of the call, including the two trailing outputs that finishSave fills. For
    // a measure unit the 11 arguments hold the inputs up to index 7, the new ID at 9 and the
    // result at 10.
    int argCount;
};

void saveSimple(Call& c, const SimpleMethod& m)
{
    requireArgs(c, m.argCount, m.name);
    // The simple calls have their modify flag and working ID one position earlier than the large
    // dialogs, at 2 and 3. Name and code are common to all of them; the entry's extra fields are
    // added behind.
    SaveSpec spec{QLatin1String(m.table), 2, 3,
                  {{4, "LongName", FieldType::Text, kNameMax}, {5, "CodeName", FieldType::Text, kCodeMax}}};
    spec.fields.append(m.extra);
    QVariantMap values;
    const qint64 bad = readValues(c, spec, &values);
    if (bad < 0)
        return finishSave(c, {bad, {}});
    // Every numeric extra has to be 0 or more, whether or not it has a caption, and a refusal sets
    // no message.
    for (const FieldSpec& f : m.extra)
        if ((f.type == FieldType::Real || f.type == FieldType::Int) && values.value(QLatin1String(f.column)).toDouble() < 0)
            return finishSave(c, {-1, {}});
    // Only the goods class entry has this field; together with the test above it limits the value
    // to 0 through 3. Entries without the field skip the test.
    if (values.contains(QStringLiteral("CostingMode")) && values.value(QStringLiteral("CostingMode")).toLongLong() > 3)
        return finishSave(c, {-1, {}});
    SaveOutcome out = saveRecord(c, spec, values);
    // Only a modify can leave old names behind, since no goods can name a unit that was just
    // added. If the goods cannot be updated, the success is replaced by -1, so that the unit's new
    // name is not kept without them.
    if (out.code >= 0 && c.integer(spec.modifyArg) == 1 && spec.table == kMeasureUnitTable && !renameUnitInGoods(requireDb(c), out.selfId))
        out = {-1, {}};
    finishSave(c, out);
}

const QList<SimpleMethod>& simpleMethods()
{
    using T = FieldType;
    // The two most common extras, named after their argument positions. An entry whose own fields
    // come first, such as SrvSaveRechargeScheme, spells out its memo at a later position instead.
    const FieldSpec memo6{6, "Memo", T::Text, 256}, pinyin7{7, "Bopomofo", T::Text, 30};
    // Built once and shared. SrvSavePartnerCategory writes to the same table as savePartner, but
    // its spec has no balance columns, so it needs no opening check.
    static const QList<SimpleMethod> list{
        {1338, "SrvSaveMeasureUnit", "AAAAAFN", {memo6, pinyin7}, 11},
        {30022, "SrvSaveWorkshop", "AAAACDX", {memo6, pinyin7}, 11},
        {1016, "SrvSaveDepartment", "AAAAABS", {memo6, pinyin7}, 11},
        {1500, "SrvSaveColor", "AAAAACC", {memo6, pinyin7}, 11},
        {1501, "SrvSaveSize", "AAAAAEC", {memo6, pinyin7}, 11},
        {1235, "SrvSaveSummaryPhrase", "AAAAAFF", {memo6, pinyin7}, 11},
        {3399, "SrvSavePartnerCategory", "AAAAABY", {memo6, pinyin7}, 11},
        {1017, "SrvSaveRegion", "AAAAAAJ", {memo6, pinyin7}, 11},
        {3397, "SrvSaveRechargeScheme", "AAAACIK",
         {{6, "BuyTotal", T::Real, 0}, {7, "GiveTotal", T::Real, 0}, {8, "Memo", T::Text, 256},
          {9, "Bopomofo", T::Text, 30}}, 13},
        {1247, "SrvSaveServiceArea", "AAAAADR",
         {{6, "SvrCharge", T::Real, 0}, {7, "Memo", T::Text, 256}, {8, "Bopomofo", T::Text, 30}}, 12},
        {1018, "SrvSaveCollectPayType", "AAAAADM",
         {memo6, pinyin7, {8, "NEGATIVE", T::Bool, 0}}, 12},
        {3398, "SrvSaveWareCategory", "AAAAAFT",
         {memo6, pinyin7, {8, "CostingMode", T::Int, 0}, {9, "IsNotOnSale", T::Bool, 0}}, 13},
    };
    return list;
}

// ---- delete, move, merge ------------------------------------------------------------------------

// 1053: user, company, SelfID, table, var result.
void deleteRecord(Call& c)
{
    requireArgs(c, 5, "SrvDeleteBasicRecords");
    store::Db& db = requireDb(c);
    c.requireOwnUser(0);
    const QString selfId = c.text(2).trimmed();
    const QString table = requireMasterTable(c.text(3));
    requireTableRight(c, table, 3);
    requireRecordRight(c, db, table, selfId, 3);
    const Record r = readRecord(db, table, selfId);
    // The order of the tests decides which code the client sees: a missing or already deleted
    // record is -1, a protected one -3, a class with children -4, then balances -2 and uses -8. A
    // class whose row also holds stock therefore reports -4.
    if (!isLive(r))
        return c.setResult(-1);
    if (selfId == kRoot)
        return c.setResult(-3);
    // An account that a row of AAAAAAF names is protected and answers -3 like the root, not -8
    // like an ordinary use.
    if (table == QLatin1String("AAAAAAC")
        && value(db, QStringLiteral("SELECT 1 FROM AAAAAAF WHERE AccountID = ?"), {selfId}).isValid())
        return c.setResult(-3);
    // The head office is the company every branch and bill hangs under.
    if (table == QLatin1String("AAAAACD")
        && value(db, QStringLiteral("SELECT 1 FROM AAAAACD WHERE SelfID = ? AND IFNULL(IsHeadQuarter, 0) = 1"), {selfId})
               .isValid())
        return c.setResult(-3);
    if (r.nodeSum > 0)
        return c.setResult(-4);
    if (hasBalances(db, table, selfId))
        return c.setResult(-2);
    if (isUsed(db, table, selfId))
        return c.setResult(-8);
    // The record's rights rows go in the same step, and only after the tree row has been marked
    // deleted, so no rights stay behind for an ID that has left the lists.
    QString error;
    // Soft: the row keeps its SelfID, so the ID is never given out again.
    if (!schema::deleteTreeRow(db, table, selfId, true, &error)
        || !md::run("masterdata", db, QStringLiteral("DELETE FROM AAAAAAM WHERE TableName = ? AND SelfID = ?"), {table, selfId})) {
        logLine(QStringLiteral("%1: delete of %2 %3 failed: %4").arg(c.session().peer(), table, selfId, error));
        return c.setResult(-1);
    }
    c.setResult(0);
}

// 1052: user, company, table, target class, source class, record, target level, var result.
void moveRecord(Call& c)
{
    requireArgs(c, 8, "SrvMoveBasicRecords");
    store::Db& db = requireDb(c);
    c.requireOwnUser(0);
    const QString table = requireMasterTable(c.text(2));
    // The present parent is taken from the stored row further down. The source class and target
    // level that the client sends are not read, so outdated values there have no effect.
    QString target = c.text(3).trimmed();
    if (target.isEmpty())
        target = kRoot;
    const QString selfId = c.text(5).trimmed();
    requireTableRight(c, table, 3);
    // Moving changes the record and adds to the target, so it needs the modify right on the one
    // and the add right on the other.
    requireRecordRight(c, db, table, selfId, 2);
    requireRecordRight(c, db, table, target, 1);
    const Record r = readRecord(db, table, selfId);
    const Record t = readRecord(db, table, target);
    if (!isLive(r) || !isLive(t) || selfId == kRoot)
        return c.setResult(-1);
    if (r.nodeSum > 0)
        return c.setResult(-4); // classes stay where they are
    // A record that is already in the target class counts as moved, and nothing is written.
    if (r.parentId == target)
        return c.setResult(0);
    // The rule of saveRecord for an entry that gets its first child: it must hold no balances or
    // stock and be unused. Here both obstacles share the code -8. The root and classes that
    // already have children are exempt.
    if (target != kRoot && t.nodeSum == 0 && (hasBalances(db, table, target) || isUsed(db, table, target)))
        return c.setResult(-8);
    QString error;
    // An empty string is the failure signal of the tree function; the reason arrives in error and
    // is only logged.
    if (schema::moveTreeRow(db, table, selfId, target, &error).isEmpty()) {
        logLine(QStringLiteral("%1: move of %2 %3 failed: %4").arg(c.session().peer(), table, selfId, error));
        return c.setResult(-1);
    }
    c.setResult(0);
}

// Partner balances per company: one row per (partner, company), so the source's rows are added
// into the target's.
bool mergePartnerBalances(store::Db& db, const QString& source, const QString& target)
{
    // The order matters. Rows of companies both partners have are added into the target's: 30 and
    // 50 become 80. Then those source rows are deleted; rows of companies the target lacks stay
    // for the caller's reference update. Next the source's eight totals are added to the target's
    // own row, and only then zeroed, since the step before reads them. Each step runs only if the
    // previous one succeeded.
    return md::run("masterdata", db,
               QStringLiteral("UPDATE AAAAABW AS t SET ReceiveSumTo = t.ReceiveSumTo + s.ReceiveSumTo, "
                              "PayableSumTo = t.PayableSumTo + s.PayableSumTo, "
                              "PreReceiveSumTo = t.PreReceiveSumTo + s.PreReceiveSumTo, "
                              "PrePayableSumTo = t.PrePayableSumTo + s.PrePayableSumTo "
                              "FROM AAAAABW AS s WHERE s.ClientID = ?1 AND t.ClientID = ?2 AND s.CompanyID = t.CompanyID"),
               {source, target})
        && md::run("masterdata", db,
               QStringLiteral("DELETE FROM AAAAABW WHERE ClientID = ?1 AND CompanyID IN "
                              "(SELECT CompanyID FROM AAAAABW WHERE ClientID = ?2)"),
               {source, target})
        && md::run("masterdata", db,
               QStringLiteral("UPDATE AAAAABY SET ReceiveSumTo = ReceiveSumTo + IFNULL((SELECT s.ReceiveSumTo FROM "
                              "AAAAABY s WHERE s.SelfID = ?1), 0), PayableSumTo = PayableSumTo + IFNULL((SELECT "
                              "s.PayableSumTo FROM AAAAABY s WHERE s.SelfID = ?1), 0), PreReceiveSumTo = "
                              "PreReceiveSumTo + IFNULL((SELECT s.PreReceiveSumTo FROM AAAAABY s WHERE s.SelfID = ?1), 0), "
                              "PrePayableSumTo = PrePayableSumTo + IFNULL((SELECT s.PrePayableSumTo FROM AAAAABY s "
                              "WHERE s.SelfID = ?1), 0), InitReceiveSumTo = InitReceiveSumTo + IFNULL((SELECT "
                              "s.InitReceiveSumTo FROM AAAAABY s WHERE s.SelfID = ?1), 0), InitPayableSumTo = "
                              "InitPayableSumTo + IFNULL((SELECT s.InitPayableSumTo FROM AAAAABY s WHERE s.SelfID = ?1), 0), "
                              "InitPreReceiveSumTo = InitPreReceiveSumTo + IFNULL((SELECT s.InitPreReceiveSumTo FROM "
                              "AAAAABY s WHERE s.SelfID = ?1), 0), InitPrePayableSumTo = InitPrePayableSumTo + "
                              "IFNULL((SELECT s.InitPrePayableSumTo FROM AAAAABY s WHERE s.SelfID = ?1), 0) "
                              "WHERE SelfID = ?2"),
               {source, target})
        && md::run("masterdata", db,
               QStringLiteral("UPDATE AAAAABY SET ReceiveSumTo = 0, PayableSumTo = 0, PreReceiveSumTo = 0, "
                              "PrePayableSumTo = 0, InitReceiveSumTo = 0, InitPayableSumTo = 0, "
                              "InitPreReceiveSumTo = 0, InitPrePayableSumTo = 0 WHERE SelfID = ?"),
               {source});
}

// 1337: user, company, source, target, table, var result. Everything that names the source names
// the target afterwards; the source leaves the list.
void mergeRecords(Call& c)
{
    requireArgs(c, 6, "SrvMergeBasicRecords");
    store::Db& db = requireDb(c);
    c.requireOwnUser(0);
    const QString source = c.text(2).trimmed();
    const QString target = c.text(3).trimmed();
    const QString table = requireMasterTable(c.text(4));
    requireTableRight(c, table, 3);
    // Both records change, so the modify right is needed on each; the right on the target alone
    // would not allow taking over the source.
    requireRecordRight(c, db, table, source, 2);
    requireRecordRight(c, db, table, target, 2);
    const Record s = readRecord(db, table, source);
    const Record t = readRecord(db, table, target);
    if (!isLive(s) || !isLive(t) || source == target || source == kRoot || target == kRoot || s.nodeSum > 0
        || t.nodeSum > 0)
        return c.setResult(-1);
    // Goods can be merged only while both have costing mode 0. The codes tell which one stands in
    // the way: -8 the target, -7 the source, with the target tested first.
    if (table == QLatin1String("AAAAAFT")) {
        if (value(db, QStringLiteral("SELECT CostingMode FROM AAAAAFT WHERE SelfID = ?"), {target}).toInt() != 0)
            return c.setResult(-8);
        if (value(db, QStringLiteral("SELECT CostingMode FROM AAAAAFT WHERE SelfID = ?"), {source}).toInt() != 0)
            return c.setResult(-7);
    }
    // Has to come before the reference update. Otherwise the source's company rows would be
    // renamed to the target while the target's own rows exist, leaving two rows for one partner
    // and company.
    if (table == QLatin1String("AAAAABY") && !mergePartnerBalances(db, source, target))
        return c.setResult(-1);
    for (const RefColumn& r : referencingColumns(db, table)) {
        // ?1 is the target and ?2 the source. The loop takes every column found, including those
        // of tables that merely describe a goods, which isUsed passes over.
        if (!md::run("masterdata", db, QStringLiteral("UPDATE %1 SET %2 = ?1 WHERE %2 = ?2").arg(quoteIdent(r.table), quoteIdent(r.column)),
                 {target, source}))
            return c.setResult(-1);
    }
    // Has to follow the reference update: the goods are selected by the target's unit ID, and
    // those of the source carry it only from then on.
    if (table == kMeasureUnitTable && !renameUnitInGoods(db, target))
        return c.setResult(-1);
    QString error;
    // The source goes last, when its references have been repointed. It is soft-deleted like any
    // other record, and its rights rows are dropped, not handed to the target.
    if (!schema::deleteTreeRow(db, table, source, true, &error)
        || !md::run("masterdata", db, QStringLiteral("DELETE FROM AAAAAAM WHERE TableName = ? AND SelfID = ?"), {table, source})) {
        logLine(QStringLiteral("%1: merge of %2 %3 failed: %4").arg(c.session().peer(), table, source, error));
        return c.setResult(-1);
    }
    c.setResult(0);
}

// 1068: user, company, kind letter, SelfID, var result: may the record become a class (or, for
// accounts, be cut)?
void checkReclass(Call& c)
{
    requireArgs(c, 5, "SrvCheckBasicReclass");
    store::Db& db = requireDb(c);
    c.requireOwnUser(0);
    const QString table = requireKindTable(c.text(2));
    const QString selfId = c.text(3).trimmed();
    const Record r = readRecord(db, table, selfId);
    if (!isLive(r))
        return c.setResult(-1);
    // The root and existing classes can take children without further tests, as in saveRecord.
    if (r.nodeSum > 0 || selfId == kRoot)
        return c.setResult(0);
    // The obstacle is reported per kind: -121 for partner balances, -122 for stock in a warehouse,
    // -120 for stock of a goods. These codes, and the -5 for a use, differ from the -2 and -8 that
    // saveRecord gives for the same conditions. Nothing is written here, so the save tests again.
    if (hasBalances(db, table, selfId)) {
        if (table == QLatin1String("AAAAABY"))
            return c.setResult(-121);
        if (table == QLatin1String("AAAAAEO"))
            return c.setResult(-122);
        if (table == QLatin1String("AAAAAFT"))
            return c.setResult(-120);
    }
    if (isUsed(db, table, selfId))
        return c.setResult(-5);
    c.setResult(0);
}

// 1246: user, company, table, SelfID, operation code, var result: 0 refuses, 1 allows.
void checkRecordRight(Call& c)
{
    requireArgs(c, 6, "SrvCheckRecordRight");
    store::Db& db = requireDb(c);
    c.requireOwnUser(0);
    // Record rights exist for master tables only, so any other name is answered with 1, where
    // requireMasterTable would throw.
    const QString table = c.text(2).trimmed().toUpper();
    if (!schema::isMasterTable(table))
        return c.setResult(1);
    c.setResult(recordAllowed(c, db, table, c.text(3).trimmed(), int(c.integer(4))) ? 1 : 0);
}

// ---- reading ------------------------------------------------------------------------------------

struct JoinedName {
    // One looked-up name: the output column, the column of the listed table that holds the ID, and
    // the table whose LongName is read. For partners, AreaName comes from the row of AAAAAAJ that
    // AreaID names.
    const char* nameColumn;
    const char* idColumn;
    const char* table;
};

// Names the lists and dialogs show beside an ID, read from the record they name.
QList<JoinedName> joinedNames(const QString& table)
{
    // PayeeSetName and PayeeName are the same lookup under two names, and it leads back into the
    // partner table itself. A table without an entry has no joined names.
    static const QHash<QString, QList<JoinedName>> map{
        {"AAAAABY",
         {{"AreaName", "AreaID", "AAAAAAJ"}, {"StockName", "StockID", "AAAAAEO"},
          {"EmployeeName", "EmployeeID", "AAAAADG"}, {"PositionName", "PositionID", "AAAAADI"},
          {"FreightName", "FreightID", "AAAAACL"}, {"PayeeSetName", "PayeeSetID", "AAAAABY"},
          {"PayeeName", "PayeeSetID", "AAAAABY"}}},
        {"AAAAADG",
         {{"CompanyNAME", "CompanyID", "AAAAACD"}, {"ClientNAME", "ClientID", "AAAAABY"},
          {"BranchName", "BranchID", "AAAAABS"}}},
        {"AAAAAEO", {{"BranchName", "BranchID", "AAAAABS"}}},
        {"AAAAADI", {{"StockName", "StockID", "AAAAAEO"}}},
        {"AAAAACG", {{"AreaName", "AreaID", "AAAAAAJ"}}},
        {"AAAAACL", {{"AreaName", "AreaID", "AAAAAAJ"}}},
    };
    return map.value(table);
}

// The columns a list of the kind shows besides the tree fields; every column when none are named.
// A list of thousands of partners pulls only these.
QSet<QString> listColumns(const QString& table)
{
    static const QHash<QString, QStringList> map{
        {"AAAAABY",
         {"CodeName", "LongName", "ShortName", "isClient", "StockName", "Address", "Telephone", "MovePhone", "Faxes",
          "Linkman", "Postalcode", "TaxNumber", "BankACount", "Memo", "ReceiveSumTo", "PayableSumTo", "PreReceiveSumTo",
          "PrePayableSumTo", "AreaName", "EMail", "QQNumber", "HTTP", "ReceiveLimit", "EmployeeName", "PayeeName",
          "FromCorpID"}},
        {"AAAAADG",
         {"CodeName", "LongName", "CompanyNAME", "ClientNAME", "BranchName", "Sex", "Learning", "Birthday", "WorkDate",
          "Telephone", "MovePhone", "EMail", "Address", "Memo", "Abdicate"}},
        {"AAAAAEO", {"CodeName", "LongName", "ShortName", "StockType", "Memo"}},
    };
    // Added to every restricted list, because the client needs them to build and order the tree
    // whatever columns it shows.
    static const QStringList tree{"IndexID", "SelfID", "ParentID", "NodeSum", "NodeIndex", "AllotRow", "isStop",
                                  "OrderNo", "deleted"};
    QSet<QString> out;
    const auto it = map.constFind(table);
    // The empty set means no restriction to selectList, not an empty list of columns, so a kind
    // without an entry here gets every column except pictures.
    if (it == map.constEnd())
        return out;
    // Lower-cased because selectList compares names in that form; a name kept in mixed case would
    // never match.
    for (const QString& c : *it + tree)
        out.insert(c.toLower());
    return out;
}

// The select list of a table: its columns (pictures only when asked, only `only` when given)
// with the joined names.
QString selectList(store::Db& db, const QString& table, bool withPictures, const QSet<QString>& only = {})
{
    // The lookups wanted for this call, keyed by lower-case output name. One is taken only if the
    // table really has the ID column and the caller's restriction, if there is one, includes the
    // name.
    QHash<QString, JoinedName> joined;
    for (const JoinedName& j : joinedNames(table))
        if (md::hasColumnCached(db, table, QLatin1String(j.idColumn))
            && (only.isEmpty() || only.contains(QString::fromLatin1(j.nameColumn).toLower())))
            joined.insert(QString::fromLatin1(j.nameColumn).toLower(), j);
    QStringList parts;
    for (const QString& col : columnsOf(db, table)) {
        const QString low = col.toLower();
        if (!withPictures && low == QLatin1String("userimage"))
            continue;
        if (!only.isEmpty() && !only.contains(low))
            continue;
        // When the table has a column of its own with the name, the lookup takes its place, so the
        // list shows the current name and not a stored copy. take() removes the entry; otherwise
        // the loop at the end would output the name a second time.
        if (joined.contains(low)) {
            const JoinedName j = joined.take(low);
            // A blank ID or one without a record gives empty text, never NULL. The expression
            // refers to the listed table as t, so every query built from this list has to use that
            // alias.
            parts.append(QStringLiteral("IFNULL((SELECT r.LongName FROM %1 r WHERE r.SelfID = t.%2 AND t.%2 <> ''), '') AS %3")
                             .arg(QLatin1String(j.table), quoteIdent(QLatin1String(j.idColumn)), quoteIdent(col)));
        } else {
            parts.append(QStringLiteral("t.") + quoteIdent(col));
        }
    }
    // Names for which the table has no column of its own follow at the end. They come out of a
    // hash, so their order among themselves is not fixed.
    for (const JoinedName& j : joined)
        parts.append(QStringLiteral("IFNULL((SELECT r.LongName FROM %1 r WHERE r.SelfID = t.%2 AND t.%2 <> ''), '') AS %3")
                         .arg(QLatin1String(j.table), quoteIdent(QLatin1String(j.idColumn)),
                              quoteIdent(QLatin1String(j.nameColumn))));
    return parts.join(QStringLiteral(", "));
}

// Reduces the outcome to 0 or -1; a query that succeeds without finding rows still answers 0.
void prepareRows(Call& c, store::Db& db, const QString& sql, const QVariantList& binds)
{
    c.setResult(md::prepareRows(c, kBasicProvider, db.handle(), sql, binds, "master-data read") < 0 ? -1 : 0);
}

// 1088: user, company, kind letter, class SelfID (empty: every entry of the kind), owner filter,
// var result.
void listClass(Call& c)
{
    requireArgs(c, 6, "SrvListBasicClass");
    store::Db& db = requireDb(c);
    c.requireOwnUser(0);
    const QString table = requireKindTable(c.text(2));
    const QString cls = c.text(3).trimmed();
    const QString owner = c.text(4).trimmed();
    store::Where where;
    where.add(QStringLiteral("t.SelfID <> '00000'")).add(QStringLiteral("IFNULL(t.deleted, 0) = 0"));
    // Without a class the whole kind is listed flat, entries of every level but no classes. With a
    // class only its direct children come back, subclasses included.
    if (cls.isEmpty())
        where.add(QStringLiteral("t.NodeSum = 0"));
    else
        where.add(QStringLiteral("t.ParentID = ?"), cls);
    // Memos are private to their writer.
    if (table == QLatin1String("AAAAADA") && !owner.isEmpty() && md::hasColumnCached(db, table, QStringLiteral("PersonID")))
        where.add(QStringLiteral("t.PersonID = ?"), owner);
    where.add(visibleWhere(c, table));
    // Conditions and their values are collected together, so the bound values follow the order of
    // the placeholders. A condition that needs a value must be added through Where, not appended
    // to the text.
    const store::Sql cond = where.sql();
    prepareRows(c, db,
                QStringLiteral("SELECT %1 FROM %2 t WHERE %3 ORDER BY t.OrderNo, t.SelfID")
                    .arg(selectList(db, table, false, listColumns(table)), table, cond.text()),
                cond.values());
}

// 1087: user, company, kind letter, any field, code, full name, barcode, standard, model,
// supplier, memo, (empty), var result. Each criterion given narrows the entries of the kind.
void searchRecords(Call& c)
{
    requireArgs(c, 13, "SrvSearchBasicInfo");
    store::Db& db = requireDb(c);
    c.requireOwnUser(0);
    const QString table = requireKindTable(c.text(2));
    store::Where where;
    where.add(QStringLiteral("t.SelfID <> '00000'")).add(QStringLiteral("IFNULL(t.deleted, 0) = 0")).add(QStringLiteral("t.NodeSum = 0"));
    // Adds one text criterion. The columns within it are alternatives, while the criteria narrow
    // each other; blank text adds nothing.
    auto like = [&](const QString& text, const QStringList& columns) {
        const QString s = text.trimmed();
        if (s.isEmpty())
            return;
        QString pattern = s;
        // The backslash has to be escaped first, or the ones put before % and _ would be doubled
        // and lose their effect. "50%_a" is searched as "%50\%\_a%", so both characters are taken
        // literally.
        pattern.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
            .replace(QLatin1Char('%'), QStringLiteral("\\%"))
            .replace(QLatin1Char('_'), QStringLiteral("\\_"));
        const QString contains = QLatin1Char('%') + pattern + QLatin1Char('%');
        store::Where any = store::Where::any();
        for (const QString& col : columns)
            if (md::hasColumnCached(db, table, col))
                any.add(QStringLiteral("t.%1 LIKE ? ESCAPE '\\'").arg(quoteIdent(col)), contains);
        // No column to search in: nothing matches.
        if (any.isEmpty())
            where.add(QStringLiteral("0"));
        else
            where.add(any);
    };
    // One list serves every kind: columns that the table lacks are skipped, so a partner is
    // searched by telephone and a goods by barcode with the same call.
    like(c.text(3), {"CodeName", "LongName", "ShortName", "Bopomofo", "Telephone", "MovePhone", "Address",
                     "Linkman", "Memo", "BARCODE", "STANDARD", "WareType"});
    like(c.text(4), {"CodeName"});
    like(c.text(5), {"LongName"});
    like(c.text(6), {"BARCODE"});
    like(c.text(7), {"STANDARD"});
    like(c.text(8), {"WareType"});
    // The supplier is compared as an exact ID, not as part of a text. For a table without that
    // column the criterion is ignored, whereas a text criterion without a column makes the search
    // find nothing.
    const QString supplier = c.text(9).trimmed();
    if (!supplier.isEmpty() && md::hasColumnCached(db, table, QStringLiteral("ClientID")))
        where.add(QStringLiteral("t.ClientID = ?"), supplier);
    like(c.text(10), {"Memo"});
    where.add(visibleWhere(c, table));
    const store::Sql cond = where.sql();
    prepareRows(c, db,
                QStringLiteral("SELECT %1 FROM %2 t WHERE %3 ORDER BY t.SelfID")
                    .arg(selectList(db, table, false, listColumns(table)), table, cond.text()),
                cond.values());
}

// 1086: user, company, kind letter, SelfID, var path, var result. The path of the record's
// classes below the root, each name preceded by "\".
void classPath(Call& c)
{
    requireArgs(c, 6, "SrvGetClassPath");
    store::Db& db = requireDb(c);
    c.requireOwnUser(0);
    const QString table = requireKindTable(c.text(2));
    const QString selfId = c.text(3).trimmed();
    // A missing record still gets a usable path of "\" beside the -1, so the output argument is
    // set on every return.
    if (!isLive(readRecord(db, table, selfId))) {
        c.set(4, QStringLiteral("\\"));
        return c.setResult(-1);
    }
    QString path;
    // A SelfID grows by five characters per level, so its shorter prefixes are the IDs of its
    // classes. For 000010000200003 the names of 00001 and 0000100002 are read; the record's own
    // name is left out. A five-character ID has no class below the root, and its path becomes "\".
    for (int len = 5; len < selfId.size(); len += 5)
        path += QLatin1Char('\\')
            + value(db, QStringLiteral("SELECT LongName FROM %1 WHERE SelfID = ?").arg(table), {selfId.left(len)}).toString();
    c.set(4, path.isEmpty() ? QStringLiteral("\\") : path);
    c.setResult(0);
}

void prepareOneRecord(Call& c, const QString& table, const QString& selfId, const QString& extraColumns = QString())
{
    store::Db& db = requireDb(c);
    // The visibility condition is part of the query, so a record the operator may not see gives
    // the same -1 as a missing or deleted one.
    const store::Sql cond = store::Where().add(QStringLiteral("t.SelfID = ?"), selfId)
                                .add(QStringLiteral("IFNULL(t.deleted, 0) = 0"))
                                .add(visibleWhere(c, table))
                                .sql();
    wire::Packet packet;
    QString error;
    // The extra columns are set directly behind the select list, so a non-empty text has to begin
    // with a comma. All four parts are filled in by one arg call, which does not look for
    // placeholders inside the inserted text. Pictures are included here, unlike in the lists.
    if (!store::queryPacket(db.handle(),
                            QStringLiteral("SELECT %1%4 FROM %2 t WHERE %3")
                                .arg(selectList(db, table, true), table, cond.text(), extraColumns),
                            cond.values(), &packet, &error)
        || packet.rows.isEmpty()) {
        // Removes rows that an earlier call left under this provider, so the client cannot read
        // another record's data after the -1.
        c.clearPrepared(kBasicProvider);
        return c.setResult(-1);
    }
    c.prepare(kBasicProvider, std::move(packet));
    c.setResult(0);
}

// 1344: user, company, kind letter, SelfID, extra text, (empty), var result.
void loadRecord(Call& c)
{
    requireArgs(c, 7, "SrvLoadBasicRecord");
    c.requireOwnUser(0);
    prepareOneRecord(c, requireKindTable(c.text(2)), c.text(3).trimmed());
}

// 1103: user, company, kind letter, SelfID, var result; exactly 0 with the record.
void queryRecord(Call& c)
{
    requireArgs(c, 5, "SrvQueryBasicRecord");
    c.requireOwnUser(0);
    const QString table = requireKindTable(c.text(2));
    // A goods line taken into a bill sizes its colour x size matrix by these counts (a goods
    // without its own colours has every leaf colour).
    const QString counts = table == QLatin1String("AAAAAFT")
                               ? QStringLiteral(", (SELECT CASE WHEN COUNT(*) > 0 THEN COUNT(*) ELSE IFNULL((SELECT MAX(IndexID) FROM "
                                                "AAAAACC WHERE SelfID <> '00000' AND NodeSum = 0), 0) END FROM AAAACIA WHERE WareID = "
                                                "t.SelfID) AS MaxColorCount, (SELECT COUNT(*) FROM AAAACHZ WHERE WareID = t.SelfID) "
                                                "AS MaxSizeCount")
                               : QString();
    // A goods with three colour rows of its own gets 3; one without any gets the highest IndexID
    // among the leaf colours, or 0 if there are none. The size count has no such fallback and is 0
    // for a goods without size rows.
    prepareOneRecord(c, table, c.text(3).trimmed(), counts);
}

} // namespace

// Opens the shared save steps to save methods outside this namespace. They follow the order used
// here: read the values, apply the kind's own checks, save, finish. A negative result has to be
// passed to finishTreeSave, not on to the save.
qint64 md::readSaveValues(Call& c, const SaveSpec& spec, QVariantMap* values)
{
    return readValues(c, spec, values);
}

// Checks rights, code and name itself, so a caller adds only what is special to its kind through
// extraCheck. The calling method has to be registered with Tx::Write, since the save opens no
// transaction of its own.
SaveOutcome md::saveTreeRecord(Call& c, const SaveSpec& spec, QVariantMap values, const SaveCheck& extraCheck)
{
    return saveRecord(c, spec, std::move(values), extraCheck);
}

// Expects the last two arguments of the call to be the new ID and the result, in that order.
void md::finishTreeSave(Call& c, const SaveOutcome& out)
{
    finishSave(c, out);
}

void registerMasterDataMethods()
{
    Registry& r = Registry::instance();
    // The four methods that return whole rows are wrapped in the price mask, because any of them
    // can be asked for goods. The path and the two checks return no rows and are registered bare.
    r.add({1088, QStringLiteral("SrvListBasicClass"), Access::Operator, Tx::None, md::withGoodsPricesMasked(listClass)});
    r.add({1087, QStringLiteral("SrvSearchBasicInfo"), Access::Operator, Tx::None, md::withGoodsPricesMasked(searchRecords)});
    r.add({1086, QStringLiteral("SrvGetClassPath"), Access::Operator, Tx::None, classPath});
    r.add({1344, QStringLiteral("SrvLoadBasicRecord"), Access::Operator, Tx::None, md::withGoodsPricesMasked(loadRecord)});
    r.add({1103, QStringLiteral("SrvQueryBasicRecord"), Access::Operator, Tx::None, md::withGoodsPricesMasked(queryRecord)});
    r.add({1246, QStringLiteral("SrvCheckRecordRight"), Access::Operator, Tx::None, checkRecordRight});
    r.add({1068, QStringLiteral("SrvCheckBasicReclass"), Access::Operator, Tx::None, checkReclass});
    r.add({1001, QStringLiteral("SrvSavePartner"), Access::Operator, Tx::Write, savePartner});
    r.add({1004, QStringLiteral("SrvSaveEmployee"), Access::Operator, Tx::Write, saveEmployee});
    r.add({1005, QStringLiteral("SrvSaveWarehouse"), Access::Operator, Tx::Write, saveWarehouse});
    // The lambda keeps its own copy of the entry, so the registered method does not depend on the
    // loop variable.
    for (const SimpleMethod& m : simpleMethods())
        r.add({m.disp, QLatin1String(m.name), Access::Operator, Tx::Write, [m](Call& c) { saveSimple(c, m); }});
    r.add({1053, QStringLiteral("SrvDeleteBasicRecords"), Access::Operator, Tx::Write, deleteRecord});
    r.add({1052, QStringLiteral("SrvMoveBasicRecords"), Access::Operator, Tx::Write, moveRecord});
    // A merge writes to many tables and simply returns -1 when a step fails, without undoing the
    // earlier ones. It relies on Tx::Write for that, as do the delete with its second statement
    // and the unit save with its renaming.
    r.add({1337, QStringLiteral("SrvMergeBasicRecords"), Access::Operator, Tx::Write, mergeRecords});
}

} // namespace server
