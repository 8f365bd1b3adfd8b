// The audit set-up per bill type (1151): how many levels a bill passes, their names, and who may
// audit at each level. Reads are open to every operator (the bill windows audit by them);
// changes need right 537.
#include "server/methods/MasterDataCommon.h"

#include "server/core/Method.h"
#include "server/store/Db.h"

#include <sqlite3.h>

namespace server::auditsetup {

namespace {

constexpr int kAuditSetupRight = 537;
constexpr int kMaxLevels = 5;
constexpr int kMaxLevelName = 50;

using md::runQuiet;

wire::Packet auditPacket(std::initializer_list<std::pair<const char*, wire::FieldType>> fields)
{
    wire::Packet p;
    for (const auto& [name, type] : fields)
        p.fields.append({QString::fromLatin1(name), type, type == wire::FieldType::Text ? 50 : 0});
    return p;
}

// The set-up of the bill type: one row of its level count and names; without a stored set-up the
// levels the bill windows know (AAAAAAL), with empty names; none when the type has no audit.
void readSetup(Call& c, sqlite3* h, qint64 billType)
{
    wire::Packet p = auditPacket({{"AuditingID", wire::FieldType::Integer}, {"AuditingName1", wire::FieldType::Text},
                                  {"AuditingName2", wire::FieldType::Text}, {"AuditingName3", wire::FieldType::Text},
                                  {"AuditingName4", wire::FieldType::Text}, {"AuditingName5", wire::FieldType::Text}});
    store::Stmt q(h, QStringLiteral("SELECT LevelCount, Name1, Name2, Name3, Name4, Name5 FROM SRV_AuditSetup WHERE BillType = ?"));
    q.bind(1, billType);
    if (q.step()) {
        p.rows.append({q.integer(0), q.text(1), q.text(2), q.text(3), q.text(4), q.text(5)});
    } else {
        const qint64 levels = store::scalar(h, QStringLiteral("SELECT IFNULL(MAX(Auditing), 0) FROM AAAAAAL WHERE BillType = ?"), {billType})
                                  .toLongLong();
        if (levels > 0)
            p.rows.append({levels, QString(), QString(), QString(), QString(), QString()});
    }
    const int rows = int(p.rows.size());
    c.prepare(md::kQueryProvider, std::move(p));
    c.setResult(rows);
}

void readAuditors(Call& c, sqlite3* h, qint64 billType)
{
    wire::Packet p = auditPacket({{"Auditing", wire::FieldType::Integer}, {"PersonID", wire::FieldType::Text}});
    store::Stmt q(h, QStringLiteral("SELECT Level, PersonID FROM SRV_Auditor WHERE BillType = ? ORDER BY Level, IndexID"));
    q.bind(1, billType);
    while (q.step())
        p.rows.append({q.integer(0), q.text(1)});
    const int rows = int(p.rows.size());
    c.prepare(md::kQueryProvider, std::move(p));
    c.setResult(rows);
}

// "VU": the level count and the five names; the bill windows' level rows follow. 1 when written.
int writeSetup(Call& c, sqlite3* h, qint64 billType)
{
    const qint64 levels = c.integer(3);
    QStringList names;
    for (int i = 0; i < kMaxLevels; ++i)
        names << c.text(4 + i).trimmed();
    if (levels < 1 || levels > kMaxLevels)
        return -1;
    for (int i = 0; i < levels; ++i)
        if (names[i].isEmpty())
            return -1;
    for (const QString& n : names)
        if (n.size() > kMaxLevelName)
            return -1;
    bool ok = runQuiet(h, QStringLiteral("INSERT INTO SRV_AuditSetup(BillType, LevelCount, Name1, Name2, Name3, Name4, Name5) "
                                         "VALUES(?, ?, ?, ?, ?, ?, ?) ON CONFLICT(BillType) DO UPDATE SET LevelCount = excluded.LevelCount, "
                                         "Name1 = excluded.Name1, Name2 = excluded.Name2, Name3 = excluded.Name3, "
                                         "Name4 = excluded.Name4, Name5 = excluded.Name5"),
                       {billType, levels, names[0], names[1], names[2], names[3], names[4]})
              && runQuiet(h, QStringLiteral("DELETE FROM AAAAAAL WHERE BillType = ?"), {billType});
    for (int level = 1; ok && level <= levels; ++level)
        ok = runQuiet(h, QStringLiteral("INSERT INTO AAAAAAL(BillType, Auditing) VALUES(?, ?)"), {billType, level});
    return ok ? 1 : -1;
}

// "II": one employee at one level; an employee who is no leaf of the employee list, or already
// listed at that level, is refused.
int addAuditor(Call& c, sqlite3* h, qint64 billType)
{
    const qint64 level = c.integer(3);
    const QString person = c.text(9).trimmed();
    if (level < 1 || level > kMaxLevels || person.isEmpty())
        return -1;
    if (!store::scalar(h, QStringLiteral("SELECT 1 FROM AAAAADG WHERE SelfID = ? AND NodeSum = 0 AND IFNULL(deleted, 0) = 0"), {person})
             .isValid())
        return -2;
    if (store::scalar(h, QStringLiteral("SELECT 1 FROM SRV_Auditor WHERE BillType = ? AND Level = ? AND PersonID = ?"),
                      {billType, level, person})
            .isValid())
        return 0;
    return runQuiet(h, QStringLiteral("INSERT INTO SRV_Auditor(BillType, Level, PersonID) VALUES(?, ?, ?)"), {billType, level, person})
               ? 0
               : -1;
}

// (1151) user, company, bill type, level, text 1-6, operation code, var result.
void billAuditSetup(Call& c)
{
    md::requireArgs(c, 12, "SrvBillAuditSetup");
    md::requireDb(c);
    c.requireOwnUser(0);
    sqlite3* h = c.handle();
    const qint64 billType = c.integer(2);
    const QString op = c.text(10).trimmed();
    if (billType <= 0)
        throw MethodError("malformed arguments: a bill type expected");
    if (op == QLatin1String("VS"))
        return readSetup(c, h, billType);
    if (op == QLatin1String("IS"))
        return readAuditors(c, h, billType);
    md::requireClientRight(c, kAuditSetupRight, 1);
    if (op == QLatin1String("op"))
        return c.setResult(0);
    if (op == QLatin1String("VU"))
        return c.setResult(writeSetup(c, h, billType));
    if (op == QLatin1String("ID"))
        return c.setResult(runQuiet(h, QStringLiteral("DELETE FROM SRV_Auditor WHERE BillType = ?"), {billType}) ? 0 : -1);
    if (op == QLatin1String("II"))
        return c.setResult(addAuditor(c, h, billType));
    throw MethodError("malformed arguments: operation VS, IS, op, VU, ID or II expected");
}

} // namespace

} // namespace server::auditsetup

namespace server {

void registerAuditSetupMethods()
{
    Registry::instance().add({1151, QStringLiteral("SrvBillAuditSetup"), Access::Operator, Tx::Write, auditsetup::billAuditSetup});
}

} // namespace server
