// The memo book (kind M, AAAAADA): the save of the memo dialog (1233) and the memo list of the
// picker and the reminder (1234). A memo belongs to the operator who wrote it; a private one is
// seen and changed by that operator only, a public one is seen by all and changed by its author
// (or the administrator). Names shown beside the linked partner and goods are taken from their
// records here, so the client cannot store a name that does not belong to the ID.
#include "server/core/Method.h"
#include "server/core/Session.h"
#include "server/methods/MasterDataCommon.h"
#include "server/schema/Schema.h"
#include "server/store/Db.h"
#include "server/store/Sql.h"

#include <QDate>

namespace server {

namespace {

using md::kQueryProvider;
using md::value;

const QString kMemoTable = QStringLiteral("AAAAADA");
constexpr int kMemoModule = 318;
constexpr int kMemoContentMax = 256;

// A date the dialog sends as "YYYY-MM-DD"; empty when it is not one.
QString memoDateArg(const QString& text)
{
    const QDate d = QDate::fromString(text.trimmed(), QStringLiteral("yyyy-MM-dd"));
    return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

// A 0/1 flag; -1 for anything else.
int memoFlagArg(const QVariant& v)
{
    bool ok = false;
    const int n = v.toString().trimmed().toInt(&ok);
    return ok && (n == 0 || n == 1) ? n : -1;
}

// The name of a live leaf record of `table`; invalid when there is none.
QVariant liveRecordName(store::Db& db, const QString& table, const QString& selfId)
{
    return value(db,
                 QStringLiteral("SELECT IFNULL(LongName, '') FROM %1 WHERE SelfID = ? AND SelfID <> '00000' "
                                "AND IFNULL(NodeSum, 0) = 0 AND IFNULL(deleted, 0) = 0")
                     .arg(table),
                 {selfId});
}

void finishMemoSave(Call& c, int code, const QString& selfId = QString())
{
    c.set(14, code >= 0 ? selfId : QString());
    c.setResult(code);
}

// (1233) user, company, modify flag, position (the parent for an add, the memo for a modify),
// table, entry date, memo date, partner, goods, author, content, private, execute, row number,
// var new SelfID, var result. -1 a bad value or a memo that is gone, -3 the parent is missing,
// -4 a blank content.
void saveMemo(Call& c)
{
    md::requireArgs(c, 16, "SrvSaveMemo");
    store::Db& db = md::requireDb(c);
    const QString user = c.requireOwnUser(0);
    // The author is always the operator saving.
    c.requireOwnUser(9);
    if (c.text(4).trimmed().compare(kMemoTable, Qt::CaseInsensitive) != 0)
        throw MethodError("SrvSaveMemo saves memos only");
    const bool modify = c.integer(2) == 1;
    md::requireRight(c, kMemoModule, modify ? 3 : 2);

    QString position = c.text(3).trimmed();
    if (position.isEmpty())
        position = md::kRoot;
    const QString content = c.text(10);
    if (content.trimmed().isEmpty())
        return finishMemoSave(c, -4);
    if (content.size() > kMemoContentMax)
        return finishMemoSave(c, -1);
    const QString inputDate = memoDateArg(c.text(5)), memoDate = memoDateArg(c.text(6));
    const int isPrivate = memoFlagArg(c.arg(11)), executed = memoFlagArg(c.arg(12));
    if (inputDate.isEmpty() || memoDate.isEmpty() || isPrivate < 0 || executed < 0)
        return finishMemoSave(c, -1);

    const QString client = c.text(7).trimmed(), ware = c.text(8).trimmed();
    QString clientName, wareName;
    if (!client.isEmpty()) {
        const QVariant n = liveRecordName(db, QStringLiteral("AAAAABY"), client);
        if (!n.isValid())
            return finishMemoSave(c, -1);
        clientName = n.toString();
    }
    if (!ware.isEmpty()) {
        const QVariant n = liveRecordName(db, QStringLiteral("AAAAAFT"), ware);
        if (!n.isValid())
            return finishMemoSave(c, -1);
        wareName = n.toString();
    }
    const QString personName =
        value(db, QStringLiteral("SELECT IFNULL(LongName, '') FROM AAAAADG WHERE SelfID = ?"), {user}).toString();

    QVariantMap values{{QStringLiteral("MemoDate"), memoDate},     {QStringLiteral("ClientID"), client},
                       {QStringLiteral("ClientName"), clientName}, {QStringLiteral("WareID"), ware},
                       {QStringLiteral("WareName"), wareName},     {QStringLiteral("Content"), content},
                       {QStringLiteral("LongName"), content.left(50)},
                       {QStringLiteral("Private"), isPrivate},    {QStringLiteral("Execute"), executed}};

    if (modify) {
        const QVariant author = value(db,
                                      QStringLiteral("SELECT IFNULL(PersonID, '') FROM AAAAADA WHERE SelfID = ? "
                                                     "AND SelfID <> '00000' AND IFNULL(deleted, 0) = 0"),
                                      {position});
        if (!author.isValid())
            return finishMemoSave(c, -1);
        if (author.toString() != user && !c.isAdmin())
            throw MethodError(QStringLiteral("the memo %1 belongs to another operator").arg(position).toStdString());
        QStringList sets;
        QVariantList binds;
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            sets << md::quoteIdent(it.key()) + QStringLiteral(" = ?");
            binds << it.value();
        }
        binds << position;
        if (!md::run("memos", db, QStringLiteral("UPDATE AAAAADA SET %1 WHERE SelfID = ?").arg(sets.join(QStringLiteral(", "))),
                     binds))
            return finishMemoSave(c, -1);
        return finishMemoSave(c, 0, position);
    }

    if (!value(db, QStringLiteral("SELECT 1 FROM AAAAADA WHERE SelfID = ? AND IFNULL(deleted, 0) = 0"), {position}).isValid())
        return finishMemoSave(c, -3);
    values.insert(QStringLiteral("InputDate"), inputDate);
    values.insert(QStringLiteral("PersonID"), user);
    values.insert(QStringLiteral("PersonName"), personName);
    QString newId, error;
    if (schema::insertTreeRow(db, kMemoTable, position, values, &newId, &error) < 0)
        throw MethodError(QStringLiteral("memo save failed: %1").arg(error).toStdString());
    // Memos carry no code of their own; the SelfID serves, so the list's code column is unique.
    md::run("memos", db, QStringLiteral("UPDATE AAAAADA SET CodeName = SelfID WHERE SelfID = ?"), {newId});
    finishMemoSave(c, 0, newId);
}

// (1234) user, company, partner filter, goods filter, content filter, with executed (1/0), due
// only (1: not executed and dated today or earlier), var result = the number of memos, rows on
// QueryProvider. Private memos of other operators are never listed.
void listMemos(Call& c)
{
    md::requireArgs(c, 8, "SrvListMemos");
    md::requireDb(c);
    const QString user = c.requireOwnUser(0);
    store::Where where;
    where.add(QStringLiteral("SelfID <> '00000'"))
        .add(QStringLiteral("IFNULL(deleted, 0) = 0"))
        .add(QStringLiteral("IFNULL(NodeSum, 0) = 0"))
        .add(QStringLiteral("(IFNULL(Private, 0) = 0 OR IFNULL(PersonID, '') = ?)"), user);
    if (const QString client = c.text(2).trimmed(); !client.isEmpty())
        where.add(QStringLiteral("ClientID = ?"), client);
    if (const QString ware = c.text(3).trimmed(); !ware.isEmpty())
        where.add(QStringLiteral("WareID = ?"), ware);
    if (const QString text = c.text(4).trimmed(); !text.isEmpty())
        where.add(QStringLiteral("instr(Content, ?) > 0"), text);
    if (c.integer(5) != 1)
        where.add(QStringLiteral("IFNULL(Execute, 0) = 0"));
    if (c.integer(6) == 1)
        where.add(QStringLiteral("IFNULL(Execute, 0) = 0"))
            .add(QStringLiteral("substr(IFNULL(MemoDate, ''), 1, 10) <= ?"), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    const QString sql =
        QStringLiteral("SELECT substr(IFNULL(InputDate, ''), 1, 10) AS InputDate, substr(IFNULL(MemoDate, ''), 1, 10) AS MemoDate, "
                       "IFNULL(ClientName, '') AS ClientName, IFNULL(WareName, '') AS WareName, IFNULL(Content, '') AS Content, "
                       "IFNULL(Private, 0) AS Private, IFNULL(Execute, 0) AS Execute, IFNULL(PersonName, '') AS PersonName, "
                       "SelfID, IFNULL(ClientID, '') AS ClientID, IFNULL(WareID, '') AS WareID FROM AAAAADA WHERE %1 "
                       "ORDER BY MemoDate, InputDate, SelfID")
            .arg(where.text());
    const int rows = md::prepareRows(c, kQueryProvider, c.handle(), sql, where.values(), "memo list");
    c.setResult(rows < 0 ? -1 : rows);
}

} // namespace

void registerMemoMethods()
{
    Registry& r = Registry::instance();
    r.add({1233, QStringLiteral("SrvSaveMemo"), Access::Operator, Tx::Write, saveMemo});
    r.add({1234, QStringLiteral("SrvListMemos"), Access::Operator, Tx::None, listMemos});
}

} // namespace server
