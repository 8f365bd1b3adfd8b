// Class trees of the master data: SelfIDs as paths of 5-character segments.
#include "server/schema/Internal.h"
#include "server/schema/Schema.h"
#include "server/store/Db.h"

#include <QHash>
#include <QRegularExpression>

#include <sqlite3.h>

namespace schema {

using detail::quoteIdent;
using detail::fail;

namespace {

// An ID grows by five digits per level: "0000100008" is record 8 of class "00001". The 5 also
// stands as a literal in the SQL of renumber and recountTree, which has to change together with
// this constant.
constexpr int kSegment = 5;
// Five levels at most. A record whose ID already has 25 characters can take no children, and
// renumber turns down a subtree that would reach past this length.
constexpr int kMaxLength = 25;
// The root is the exception to the path rule: its children are "00001", "00002" and so on, without
// the root's own ID in front. prefixOf covers that case.
const QString kRoot = QStringLiteral("00000");


// The tree's writes are few texts run for every record added or moved: kept prepared.
bool run(store::Db& db, const QString& sql, const QVariantList& binds, QString* error)
{
    // The database's message goes to a local string first; fail hands it to the caller and
    // supplies the false that ends the expression.
    QString failed;
    return db.runKept(sql, binds, &failed) || fail(error, failed);
}

QString prefixOf(const QString& parentId)
{
    return parentId == kRoot ? QString() : parentId;
}

bool exists(store::Db& db, const QString& table, const QString& selfId)
{
    // Soft-deleted rows count as existing, so their IDs stay taken. The table name is spliced into
    // the text, which is why callers go through checkTable first.
    return db.scalarKept(QStringLiteral("SELECT 1 FROM %1 WHERE SelfID = ?").arg(table), {selfId}).isValid();
}

// NodeSum and NodeCount of one record from its live children.
bool recountNode(store::Db& db, const QString& table, const QString& selfId, QString* error)
{
    // The single bind serves every ?1. Leaving out the record's own SelfID keeps a row that is its
    // own parent from being counted as its child. The figures are computed afresh, so a repeated
    // call cannot make them drift.
    return run(db,
               QStringLiteral("UPDATE %1 SET NodeSum = (SELECT COUNT(*) FROM %1 c WHERE c.ParentID = ?1 "
                              "AND c.SelfID <> ?1 AND c.deleted = 0), NodeCount = (SELECT COUNT(*) FROM %1 c "
                              "WHERE c.ParentID = ?1 AND c.SelfID <> ?1 AND c.deleted = 0) WHERE SelfID = ?1")
                   .arg(table),
               {selfId}, error);
}

bool checkTable(const QString& table, QString* error)
{
    // Table names cannot be bound as SQL parameters, so the functions below splice them in; this
    // list check is what limits which names get that far.
    return isMasterTable(table) || fail(error, QStringLiteral("%1 is not a master-data table").arg(table));
}

} // namespace

const QStringList& masterTables()
{
    // Being listed here permits the functions below to write to a table, so an entry needs the
    // tree columns they use, such as SelfID, ParentID, NodeSum and NodeCount.
    static const QStringList list{
        QStringLiteral("AAAAAAC"), QStringLiteral("AAAAAAJ"), QStringLiteral("AAAAABS"), QStringLiteral("AAAAABY"),
        QStringLiteral("AAAAACB"), QStringLiteral("AAAAACC"), QStringLiteral("AAAAACD"), QStringLiteral("AAAAACG"),
        QStringLiteral("AAAAACL"), QStringLiteral("AAAAADA"), QStringLiteral("AAAAADG"), QStringLiteral("AAAAADI"),
        QStringLiteral("AAAAADM"), QStringLiteral("AAAAADR"), QStringLiteral("AAAAAEB"), QStringLiteral("AAAAAEC"),
        QStringLiteral("AAAAAEO"), QStringLiteral("AAAAAFF"), QStringLiteral("AAAAAFN"), QStringLiteral("AAAAAFT"),
        QStringLiteral("AAAAAGE"), QStringLiteral("AAAABZI"), QStringLiteral("AAAACCC"), QStringLiteral("AAAACDX"),
        QStringLiteral("AAAACHG"), QStringLiteral("AAAACHI"), QStringLiteral("AAAACIK"), QStringLiteral("AAAACIM")};
    return list;
}

bool isMasterTable(const QString& table)
{
    // Case is ignored as SQLite itself ignores it in table names. The caller's spelling, not the
    // list's, goes on into the SQL.
    return masterTables().contains(table, Qt::CaseInsensitive);
}

QStringList referenceColumns(const QString& table)
{
    // Keyed by master table: the columns that hold its SelfIDs in other tables. renumber rewrites
    // just these, so a new reference column has to be entered here or it keeps the old ID after a
    // move. Keys must be upper case, since the lookup converts the name.
    static const QHash<QString, QStringList> refs{
        {QStringLiteral("AAAAAFT"), {QStringLiteral("WareID"), QStringLiteral("PartID")}},
        {QStringLiteral("AAAAABY"),
         {QStringLiteral("ClientID"), QStringLiteral("PayeeID"), QStringLiteral("ShopID"),
          QStringLiteral("ToShopID"), QStringLiteral("DefClientID"), QStringLiteral("CClientID"),
          QStringLiteral("IClientID"), QStringLiteral("WClientID"), QStringLiteral("PClientID"),
          QStringLiteral("LinkShopID")}},
        {QStringLiteral("AAAAAEO"),
         {QStringLiteral("StockID"), QStringLiteral("StockID2"), QStringLiteral("DefStockID"),
          QStringLiteral("DefaultStockID")}},
        {QStringLiteral("AAAAADG"),
         {QStringLiteral("PersonID"), QStringLiteral("EmployeeID"), QStringLiteral("EemployeeID"),
          QStringLiteral("HandID"), QStringLiteral("CheckerID"), QStringLiteral("AppointerID"),
          QStringLiteral("EconomyManID"), QStringLiteral("ReceiveManID"), QStringLiteral("InsurePersonID"),
          QStringLiteral("ServiceRenID"), QStringLiteral("SenderID"), QStringLiteral("OwnerID"),
          QStringLiteral("ReceiverID"), QStringLiteral("RepairerID"), QStringLiteral("User3ID"),
          QStringLiteral("User4ID"), QStringLiteral("DefPersonID"), QStringLiteral("ToPersonID"),
          QStringLiteral("Work1ID"), QStringLiteral("Work2ID"), QStringLiteral("Work3ID"),
          QStringLiteral("Work4ID"), QStringLiteral("UserID")}},
        {QStringLiteral("AAAAAAC"), {QStringLiteral("AccountID"), QStringLiteral("DefAccountID")}},
        {QStringLiteral("AAAAABS"), {QStringLiteral("BranchID"), QStringLiteral("DefBranchID")}},
        {QStringLiteral("AAAAACD"), {QStringLiteral("CompanyID")}},
        {QStringLiteral("AAAAAAJ"), {QStringLiteral("AreaID")}},
        {QStringLiteral("AAAAACL"), {QStringLiteral("FreightID")}},
        {QStringLiteral("AAAAADI"), {QStringLiteral("PositionID"), QStringLiteral("PositionID2")}},
        {QStringLiteral("AAAAACC"), {QStringLiteral("ColorID")}},
        {QStringLiteral("AAAAAEC"), {QStringLiteral("SizeID")}},
        {QStringLiteral("AAAAAFN"), {QStringLiteral("UnitID")}},
        {QStringLiteral("AAAAADR"), {QStringLiteral("ServiceID")}},
        {QStringLiteral("AAAAADM"), {QStringLiteral("TypeID")}},
        {QStringLiteral("AAAAAGE"), {QStringLiteral("CWAccountID")}},
        {QStringLiteral("AAAACCC"), {QStringLiteral("DrugClassID")}},
        {QStringLiteral("AAAACHI"), {QStringLiteral("ColumnID")}},
        {QStringLiteral("AAAABZI"), {QStringLiteral("CarID"), QStringLiteral("MasterCarID")}},
    };
    // A table without an entry gives an empty list, and renumber then has no reference columns to
    // follow.
    return refs.value(table.toUpper());
}

// Only proposes an ID and reserves nothing. insertTreeRow and moveTreeRow therefore call it inside
// the same scope as the write that uses the ID.
QString nextChildSelfID(store::Db& db, const QString& table, const QString& parentId, QString* error)
{
    if (!checkTable(table, error))
        return {};
    const QString prefix = prefixOf(parentId);
    // Both a parent ID that is not whole segments and one on the last level stop here: a prefix of
    // 20 characters still allows a child of 25, one of 25 would need 30.
    if (prefix.size() % kSegment != 0 || prefix.size() + kSegment > kMaxLength) {
        fail(error, QStringLiteral("no class level under %1").arg(parentId));
        return {};
    }
    if (!exists(db, table, parentId)) {
        fail(error, QStringLiteral("class %1 does not exist").arg(parentId));
        return {};
    }
    // Taken over every SelfID with the prefix, not only the present children: the ID of a record
    // moved away is never given out again. IDs are digits in fixed segments, so the largest ID of
    // the prefix's range holds the largest child segment; it is read from the SelfID index.
    const QVariant max = db.scalarKept(
        QStringLiteral("SELECT substr(SelfID, %1, %2) FROM %3 WHERE SelfID > ?1 AND SelfID < ?2 "
                       "AND length(SelfID) >= %4 ORDER BY SelfID DESC LIMIT 1")
            .arg(prefix.size() + 1).arg(kSegment).arg(table).arg(prefix.size() + kSegment),
        {prefix.isEmpty() ? kRoot : prefix, prefix + QLatin1Char(':')});
    // With "000010000700003" as the largest ID under "00001", the query cuts out characters 6 to
    // 10, "00007", and the next number is 8. The upper bound works because ':' follows '9' in
    // ASCII. With no row found, numbering starts at 1.
    const int next = (max.isNull() ? 0 : max.toString().toInt()) + 1;
    // A sixth digit would break the fixed segments, so the class counts as full once 99999 is
    // used, even if smaller numbers are free.
    if (next > 99999) {
        fail(error, QStringLiteral("class %1 is full").arg(parentId));
        return {};
    }
    // Padded with zeros to the full segment, so that text order equals number order: 8 under
    // "00001" becomes "0000100008".
    return prefix + QStringLiteral("%1").arg(next, kSegment, 10, QLatin1Char('0'));
}

// Adds one record under parentId and returns its row ID, or -1 on failure. The tree columns are
// worked out here; the values map supplies the rest.
qint64 insertTreeRow(store::Db& db, const QString& table, const QString& parentId,
                     const QVariantMap& values, QString* selfId, QString* error)
{
    if (!checkTable(table, error))
        return -1;
    // Columns the tree keeps itself. A caller may pass a whole record including them; those
    // entries are skipped, whatever their case, instead of overriding the computed ones.
    static const QSet<QString> managed{QStringLiteral("indexid"), QStringLiteral("selfid"),
                                       QStringLiteral("parentid"), QStringLiteral("nodesum"),
                                       QStringLiteral("nodecount"), QStringLiteral("nodeindex"),
                                       QStringLiteral("parentindexid")};
    // Opened before the ID is chosen, so that choosing it, the insert and the parent's count
    // belong to one unit.
    detail::Scope scope(db, error);
    if (!scope.ok())
        return -1;
    const QString id = nextChildSelfID(db, table, parentId, error);
    if (id.isEmpty())
        return -1;
    QStringList names{QStringLiteral("SelfID"), QStringLiteral("ParentID"), QStringLiteral("NodeIndex"),
                      QStringLiteral("ParentIndexID")};
    // Same order as the names above: each name has its value at the same position, and the loop
    // below extends both lists together. NodeIndex is the level, so "0000100008" gives 10 / 5 = 2.
    QVariantList binds{id, parentId, id.size() / kSegment,
                       db.scalarKept(QStringLiteral("SELECT IndexID FROM %1 WHERE SelfID = ?").arg(table), {parentId})};
    for (auto it = values.begin(); it != values.end(); ++it) {
        const QString low = it.key().toLower();
        if (managed.contains(low))
            continue;
        // The table's own metadata: no statement per insert (bulk imports add thousands of rows).
        if (sqlite3_table_column_metadata(db.handle(), nullptr, table.toUtf8().constData(), it.key().toUtf8().constData(),
                                          nullptr, nullptr, nullptr, nullptr, nullptr)
            != SQLITE_OK) {
            fail(error, QStringLiteral("%1 has no column %2").arg(table, it.key()));
            return -1;
        }
        // Column names are part of the statement's text, so each is quoted after the check that
        // the table has it; the values themselves are bound.
        names.append(quoteIdent(it.key()));
        binds.append(it.value());
    }
    QStringList marks;
    for (int i = 0; i < names.size(); ++i)
        marks.append(QStringLiteral("?"));
    if (!run(db, QStringLiteral("INSERT INTO %1(%2) VALUES(%3)").arg(table, names.join(u','), marks.join(u',')),
             binds, error))
        return -1;
    const qint64 indexId = db.lastInsertRowId();
    // One live child more: counted up rather than recounted, which would read the whole class.
    if (!run(db,
             QStringLiteral("UPDATE %1 SET NodeSum = NodeSum + 1, NodeCount = NodeCount + 1 WHERE SelfID = ?").arg(table),
             {parentId}, error)
        || !scope.commit(error))
        return -1;
    // Written only after the commit succeeded, so a failed insert leaves the caller's variable as
    // it was. The pointer may be null.
    if (selfId)
        *selfId = id;
    return indexId;
}

namespace {
// Declared ahead because the two functions below call it before its body. Reopening the unnamed
// namespace in the same source file continues the same one, so this and the later definition
// match.
bool renumber(store::Db& db, const QString& table, const QString& selfId, const QString& newId, const QString& newParentId,
              QString* error);
} // namespace

// Moves a record with everything under it and returns its new SelfID, or an empty string on
// failure. The old SelfID is no longer valid afterwards, so callers have to continue with the
// returned one.
QString moveTreeRow(store::Db& db, const QString& table, const QString& selfId, const QString& newParentId,
                    QString* error)
{
    if (!checkTable(table, error))
        return {};
    if (selfId == kRoot || !exists(db, table, selfId)) {
        fail(error, QStringLiteral("record %1 cannot be moved").arg(selfId));
        return {};
    }
    // Read before renumber runs, since afterwards no row answers to selfId.
    const QString oldParent =
        store::scalar(db.handle(), QStringLiteral("SELECT ParentID FROM %1 WHERE SelfID = ?").arg(table), {selfId})
            .toString();
    // Already there: without this the record would be given a fresh number within the same class.
    if (oldParent == newParentId)
        return selfId;
    // As IDs are paths, a descendant's ID begins with its ancestor's: "00001" can go neither under
    // "0000100002" nor under itself.
    if (newParentId.startsWith(selfId)) {
        fail(error, QStringLiteral("a class cannot move under itself"));
        return {};
    }
    detail::Scope scope(db, error);
    if (!scope.ok())
        return {};
    const QString newId = nextChildSelfID(db, table, newParentId, error);
    if (newId.isEmpty() || !renumber(db, table, selfId, newId, newParentId, error))
        return {};
    // Neither parent lies in the moved subtree, so both IDs still hold. The counts are recomputed,
    // not stepped by one, because the moved record may be a soft-deleted one that was never
    // counted.
    if (!recountNode(db, table, oldParent, error) || !recountNode(db, table, newParentId, error)
        || !scope.commit(error))
        return {};
    return newId;
}

// Gives a record a chosen ID within its present class, where moveTreeRow picks the number itself.
// The parent keeps the same children, so no recount is needed.
QString renumberTreeRow(store::Db& db, const QString& table, const QString& selfId, const QString& newId, QString* error)
{
    if (!checkTable(table, error))
        return {};
    // The parent is what remains without the last segment: "0000100008" belongs to "00001", while
    // the five characters of "00009" leave nothing and mean the root.
    const QString parent = newId.size() > kSegment ? newId.left(newId.size() - kSegment) : kRoot;
    const QString oldParent =
        store::scalar(db.handle(), QStringLiteral("SELECT ParentID FROM %1 WHERE SelfID = ?").arg(table), {selfId}).toString();
    // The new ID must be free, soft-deleted holders included, made of whole segments and under the
    // same parent. Asking for the ID the record already has fails too, because that ID exists.
    if (selfId == kRoot || !exists(db, table, selfId) || exists(db, table, newId) || newId.size() % kSegment != 0 || parent != oldParent) {
        fail(error, QStringLiteral("record %1 cannot become %2").arg(selfId, newId));
        return {};
    }
    detail::Scope scope(db, error);
    if (!scope.ok() || !renumber(db, table, selfId, newId, parent, error) || !scope.commit(error))
        return {};
    return newId;
}

namespace {

// The record `selfId` and what lies under it become `newId` under `newParentId`, with every
// reference to them.
bool renumber(store::Db& db, const QString& table, const QString& selfId, const QString& newId, const QString& newParentId,
              QString* error)
{
    const int oldLen = int(selfId.size());
    // Length of the longest ID in the subtree, the record's own included, so the depth check
    // covers every descendant.
    const int deepest = store::scalar(db.handle(),
                                      QStringLiteral("SELECT MAX(length(SelfID)) FROM %1 WHERE substr(SelfID, 1, %2) = ?")
                                          .arg(table).arg(oldLen),
                                      {selfId})
                            .toInt();
    // Only the part below the record is kept: a 5-character record with 15-character descendants,
    // placed at a 20-character ID, would give 15 - 5 + 20 = 30 and is refused before anything is
    // written.
    if (deepest - oldLen + newId.size() > kMaxLength) {
        fail(error, QStringLiteral("the moved class would be too deep"));
        return false;
    }
    // Every expression of an UPDATE reads the old row, so ParentID and NodeIndex see the old SelfID.
    if (!run(db,
             QStringLiteral("UPDATE %1 SET SelfID = ?1 || substr(SelfID, %2), "
                            "ParentID = CASE WHEN SelfID = ?2 THEN ?3 ELSE ?1 || substr(ParentID, %2) END, "
                            "NodeIndex = (length(?1) + length(SelfID) - %3) / 5 "
                            "WHERE substr(SelfID, 1, %3) = ?2")
                 .arg(table).arg(oldLen + 1).arg(oldLen),
             {newId, selfId, newParentId}, error))
        return false;
    // Whatever refers to the moved records follows them.
    QStringList tables;
    {
        // The names are collected and the statement leaves its block before the updates start.
        // SQLite's own tables are left out by their name prefix.
        store::Stmt s(db.handle(), QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                                  "AND name NOT LIKE 'sqlite%'"));
        while (s.step())
            tables.append(s.text(0));
    }
    const QStringList refs = referenceColumns(table);
    for (const QString& t : tables) {
        // None of the lists in referenceColumns names ParentID at present, so the tree's own table
        // is passed over; its SelfID and ParentID were rewritten above.
        if (t.compare(table, Qt::CaseInsensitive) == 0 && !refs.contains(QStringLiteral("ParentID")))
            continue;
        const QSet<QString> cols = detail::columnsOf(db, t);
        for (const QString& c : refs) {
            if (!cols.contains(c.toLower()))
                continue;
            // The length test keeps apart paths and other text that happens to begin alike: after
            // "00001", "0000100002" has five characters more and is changed, "00001-A" has two
            // more and is left. The % before 5 is SQL's remainder, not a placeholder of arg.
            if (!run(db,
                     QStringLiteral("UPDATE %1 SET %2 = ?1 || substr(%2, %3) WHERE substr(%2, 1, %4) = ?2 "
                                    "AND (length(%2) - %4) % 5 = 0")
                         .arg(quoteIdent(t), quoteIdent(c)).arg(oldLen + 1).arg(oldLen),
                     {newId, selfId}, error))
                return false;
        }
    }
    // AAAAAAM holds rows for several tables side by side; TableName keeps an equal SelfID of
    // another table from being changed.
    if (!run(db,
             QStringLiteral("UPDATE AAAAAAM SET SelfID = ?1 || substr(SelfID, %1) WHERE TableName = ?3 "
                            "AND substr(SelfID, 1, %2) = ?2")
                 .arg(oldLen + 1).arg(oldLen),
             {newId, selfId, table}, error))
        return false;
    // Has to come after the IDs are rewritten, because it finds the parent through the new
    // ParentID and selects the subtree by its new prefix. A parent that is not found gives 0.
    if (!run(db,
             QStringLiteral("UPDATE %1 SET ParentIndexID = IFNULL((SELECT p.IndexID FROM %1 p WHERE p.SelfID = "
                            "%1.ParentID), 0) WHERE substr(SelfID, 1, %2) = ?")
                 .arg(table).arg(newId.size()),
             {newId}, error))
        return false;
    return true;
}

} // namespace

// Either marks a record as deleted or removes its row. In both cases the record must have no live
// children; soft-deleted ones do not stand in the way.
bool deleteTreeRow(store::Db& db, const QString& table, const QString& selfId, bool soft, QString* error)
{
    if (!checkTable(table, error))
        return false;
    if (selfId == kRoot)
        return fail(error, QStringLiteral("the root class cannot be deleted"));
    if (!exists(db, table, selfId))
        return fail(error, QStringLiteral("record %1 does not exist").arg(selfId));
    const qint64 children = store::scalar(db.handle(),
                                          QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ParentID = ? AND deleted = 0")
                                              .arg(table),
                                          {selfId})
                                .toLongLong();
    if (children > 0)
        return fail(error, QStringLiteral("class %1 still has records").arg(selfId));
    // Taken now, because a hard delete removes the row that holds it.
    const QString parent =
        store::scalar(db.handle(), QStringLiteral("SELECT ParentID FROM %1 WHERE SelfID = ?").arg(table), {selfId})
            .toString();
    detail::Scope scope(db, error);
    if (!scope.ok())
        return false;
    // The && binds tighter than the ?:, so both DELETEs belong to the hard case. A soft delete
    // leaves the record's AAAAAAM rows in place.
    const bool ok = soft ? run(db, QStringLiteral("UPDATE %1 SET deleted = 1 WHERE SelfID = ?").arg(table), {selfId}, error)
                         : run(db, QStringLiteral("DELETE FROM %1 WHERE SelfID = ?").arg(table), {selfId}, error)
            && run(db, QStringLiteral("DELETE FROM AAAAAAM WHERE TableName = ? AND SelfID = ?"), {table, selfId},
                   error);
    // Counting only live rows makes one recount right for both kinds of delete, and for a record
    // that had been soft-deleted before.
    if (!ok || !recountNode(db, table, parent, error))
        return false;
    return scope.commit(error);
}

// Rebuilds the derived tree columns of every row from SelfID, ParentID and deleted, for rows
// written without insertTreeRow. Running it again gives the same figures.
bool recountTree(store::Db& db, const QString& table, QString* error)
{
    if (!checkTable(table, error))
        return false;
    // One statement for the whole table. The root has to be singled out for NodeIndex: its five
    // characters would otherwise make it level 1, the same as its children.
    return db.exec(QStringLiteral("UPDATE %1 SET "
                                  "NodeSum = (SELECT COUNT(*) FROM %1 c WHERE c.ParentID = %1.SelfID "
                                  "AND c.SelfID <> %1.SelfID AND c.deleted = 0), "
                                  "NodeCount = (SELECT COUNT(*) FROM %1 c WHERE c.ParentID = %1.SelfID "
                                  "AND c.SelfID <> %1.SelfID AND c.deleted = 0), "
                                  "NodeIndex = CASE WHEN SelfID = '00000' THEN 0 ELSE length(SelfID) / 5 END, "
                                  "ParentIndexID = IFNULL((SELECT p.IndexID FROM %1 p WHERE p.SelfID = %1.ParentID), 0)")
                       .arg(table),
                   error);
}

} // namespace schema
