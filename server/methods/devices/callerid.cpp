// Caller ID: the call records of the incoming-call manager (1348 save, 1349 list, 1350 counts),
// the answer mode, recording and black-list switch of a company (1351 save, 1352 load), and the
// black list (1353 list, 1354 save). The names shown beside a call or an entry are taken from
// the partner (AAAAABY) or CRM customer (AAAAACG) and the employee here, so a client cannot
// store a name that does not belong to the ID.
#include "server/core/Method.h"
#include "server/core/Session.h"
#include "server/methods/MasterDataCommon.h"
#include "server/store/Db.h"

#include <QDate>
#include <QDateTime>

namespace server {

namespace {

using md::kQueryProvider;
using md::value;

constexpr int kRightCallManager = 486;
constexpr int kRightCallQuery = 487;
constexpr int kRightCallSetup = 488;
constexpr int kRightBlackList = 489;
constexpr int kCallTextMax = 100;
constexpr int kCallRemarkMax = 255;

// The table of a client type: 1 partners, 2 CRM customers.
QString callerClientTable(qint64 type)
{
    return type == 1 ? QStringLiteral("AAAAABY") : type == 2 ? QStringLiteral("AAAAACG") : QString();
}

// The name of a live client of that type; invalid when there is none.
QVariant callerClientName(store::Db& db, qint64 type, const QString& id)
{
    const QString table = callerClientTable(type);
    if (table.isEmpty() || id.trimmed().isEmpty())
        return {};
    return value(db,
                 QStringLiteral("SELECT IFNULL(LongName, '') FROM %1 WHERE SelfID = ? AND IFNULL(deleted, 0) = 0").arg(table),
                 {id.trimmed()});
}

QString callerPersonName(store::Db& db, const QString& id)
{
    const QVariant v = value(db, QStringLiteral("SELECT IFNULL(LongName, '') FROM AAAAADG WHERE SelfID = ?"), {id});
    return v.isValid() ? v.toString() : QString();
}

// A date-time text the manager sends: the program's date with an optional time. Stored as
// "yyyy-MM-dd hh:mm:ss" so that periods compare as text; empty when it is not one.
QString callDateTimeArg(const QString& text)
{
    const QString t = text.trimmed();
    for (const char* format : {"yyyy-MM-dd hh:mm:ss", "yyyy-MM-dd h:mm:ss", "yyyy-MM-dd hh:mm", "yyyy-MM-dd"}) {
        const QDateTime dt = QDateTime::fromString(t, QLatin1String(format));
        if (dt.isValid())
            return dt.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    }
    return {};
}

QString callDateArg(const QString& text)
{
    const QDate d = QDate::fromString(text.trimmed().left(10), QStringLiteral("yyyy-MM-dd"));
    return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

bool callTextFits(const QString& text, int max) { return text.size() <= max; }

// (1348) user, company, op A/M/D, IndexID, DateTimes, Telephone, Line, ClientID, LinkMan, Intend,
// Remark, PersonID, ClientType, var result. A answers the new IndexID; -1 a bad value (no
// number, a date that is none, a client of that type that does not exist, over-long texts),
// -2 a record that is gone.
void saveIncomingCall(Call& c)
{
    md::requireArgs(c, 14, "SrvSaveIncomingCall");
    store::Db& db = md::requireDb(c);
    c.requireOwnUser(0);
    md::requireRight(c, kRightCallManager, 1);
    const QString company = c.text(1).trimmed();
    const QString op = c.text(2).trimmed().toUpper();
    const qint64 id = c.integer(3);
    if (op != QLatin1String("A") && op != QLatin1String("M") && op != QLatin1String("D"))
        return c.setResult(-1);
    if (op != QLatin1String("A")) {
        const QVariant exists =
            value(db, QStringLiteral("SELECT IndexID FROM AAAAACO WHERE IndexID = ? AND IFNULL(CompanyID, '') = ?"), {id, company});
        if (!exists.isValid())
            return c.setResult(-2);
    }
    if (op == QLatin1String("D")) {
        if (!md::run("caller id", db, QStringLiteral("DELETE FROM AAAAACO WHERE IndexID = ?"), {id}))
            return c.setResult(-1);
        return c.setResult(0);
    }
    const QString when = callDateTimeArg(c.text(4));
    const QString telephone = c.text(5).trimmed();
    const QString clientId = c.text(7).trimmed();
    const QString linkMan = c.text(8).trimmed(), intend = c.text(9).trimmed(), remark = c.text(10).trimmed();
    QString personId = c.text(11).trimmed();
    if (personId.isEmpty())
        personId = c.userId();
    qint64 clientType = c.integer(12);
    if (when.isEmpty() || telephone.isEmpty() || !callTextFits(telephone, kCallTextMax) || !callTextFits(linkMan, kCallTextMax)
        || !callTextFits(intend, kCallTextMax) || !callTextFits(remark, kCallRemarkMax) || clientType < 0 || clientType > 2)
        return c.setResult(-1);
    QString clientName;
    if (clientType == 0) {
        if (!clientId.isEmpty())
            return c.setResult(-1);
    } else {
        const QVariant name = callerClientName(db, clientType, clientId);
        if (!name.isValid())
            return c.setResult(-1);
        clientName = name.toString();
    }
    const QString personName = callerPersonName(db, personId);
    if (op == QLatin1String("A")) {
        const QString line = c.text(6).trimmed();
        if (!callTextFits(line, kCallTextMax))
            return c.setResult(-1);
        if (!md::run("caller id", db,
                     QStringLiteral("INSERT INTO AAAAACO (CompanyID, DateTimes, TelePhone, Line, ClientID, ClientType, LinkMan, "
                                    "Intend, Remark, PersonID, ClientName, PersonName) VALUES (?,?,?,?,?,?,?,?,?,?,?,?)"),
                     {company, when, telephone, line, clientId, clientType, linkMan, intend, remark, personId, clientName,
                      personName}))
            return c.setResult(-1);
        return c.setResult(value(db, QStringLiteral("SELECT last_insert_rowid()")).toLongLong());
    }
    // A modify keeps the line the call came in on.
    if (!md::run("caller id", db,
                 QStringLiteral("UPDATE AAAAACO SET DateTimes = ?, TelePhone = ?, ClientID = ?, ClientType = ?, LinkMan = ?, "
                                "Intend = ?, Remark = ?, PersonID = ?, ClientName = ?, PersonName = ? WHERE IndexID = ?"),
                 {when, telephone, clientId, clientType, linkMan, intend, remark, personId, clientName, personName, id}))
        return c.setResult(-1);
    c.setResult(0);
}

// (1349) user, company, date from, date to (exclusive), var result: the calls of the period,
// newest first, on QueryProvider.
void loadIncomingCalls(Call& c)
{
    md::requireArgs(c, 5, "SrvLoadIncomingCalls");
    md::requireDb(c);
    c.requireOwnUser(0);
    md::requireRight(c, kRightCallManager, 1);
    const QString from = callDateArg(c.text(2)), to = callDateArg(c.text(3));
    if (from.isEmpty() || to.isEmpty())
        return c.setResult(-1);
    const int rows = md::prepareRows(
        c, kQueryProvider, c.handle(),
        QStringLiteral("SELECT IndexID, IFNULL(DateTimes, '') AS DateTimes, IFNULL(TelePhone, '') AS TelePhone, "
                       "IFNULL(Line, '') AS Line, IFNULL(LinkMan, '') AS LinkMan, IFNULL(Intend, '') AS Intend, "
                       "IFNULL(ClientName, '') AS ClientName, IFNULL(ClientID, '') AS ClientID, IFNULL(Remark, '') AS Remark, "
                       "IFNULL(PersonName, '') AS PersonName, IFNULL(PersonID, '') AS PersonID, IFNULL(ClientType, 0) AS ClientType "
                       "FROM AAAAACO WHERE IFNULL(CompanyID, '') = ? AND DateTimes >= ? AND DateTimes < ? "
                       "ORDER BY DateTimes DESC, IndexID DESC"),
        {c.text(1).trimmed(), from, to}, "incoming calls");
    c.setResult(rows < 0 ? -1 : 0);
}

// (1350) user, company, kind C per client / D per day, date from, date to, var result.
void incomingCallStats(Call& c)
{
    md::requireArgs(c, 6, "SrvIncomingCallStats");
    md::requireDb(c);
    c.requireOwnUser(0);
    md::requireRight(c, kRightCallQuery, 1);
    const QString kind = c.text(2).trimmed().toUpper();
    const QString from = callDateArg(c.text(3)), to = callDateArg(c.text(4));
    if ((kind != QLatin1String("C") && kind != QLatin1String("D")) || from.isEmpty() || to.isEmpty())
        return c.setResult(-1);
    const QString where = QStringLiteral("WHERE IFNULL(CompanyID, '') = ? AND DateTimes >= ? AND DateTimes < ? ");
    const QString sql =
        kind == QLatin1String("C")
            ? QStringLiteral("SELECT CASE IFNULL(ClientType, 0) WHEN 1 THEN '正式单位' WHEN 2 THEN '潜在单位' ELSE '未知单位' END "
                             "AS ClientType, CASE WHEN IFNULL(ClientName, '') = '' THEN IFNULL(TelePhone, '') ELSE ClientName END "
                             "AS ClientName, COUNT(*) AS IncomingCount FROM AAAAACO ")
                  + where
                  + QStringLiteral("GROUP BY IFNULL(ClientType, 0), IFNULL(ClientID, ''), "
                                   "CASE WHEN IFNULL(ClientID, '') = '' THEN TelePhone ELSE '' END ORDER BY 3 DESC, 2")
            : QStringLiteral("SELECT substr(DateTimes, 1, 10) AS DateTimes, COUNT(*) AS IncomingCount FROM AAAAACO ") + where
                  + QStringLiteral("GROUP BY substr(DateTimes, 1, 10) ORDER BY 1");
    const int rows = md::prepareRows(c, kQueryProvider, c.handle(), sql, {c.text(1).trimmed(), from, to}, "call counts");
    c.setResult(rows < 0 ? -1 : 0);
}

bool callerFlagArg(const QVariant& v, int& out)
{
    bool ok = false;
    out = v.toString().trimmed().toInt(&ok);
    return ok && (out == 0 || out == 1);
}

// (1351) user, company, IndexID, IncomingConfigID, AutoRecord, AAAAABR, '', var result. One row
// per company: IndexID only says whether the dialog had one.
void saveIncomingConfig(Call& c)
{
    md::requireArgs(c, 8, "SrvSaveIncomingConfig");
    store::Db& db = md::requireDb(c);
    c.requireOwnUser(0);
    md::requireRight(c, kRightCallSetup, 1);
    int mode = 0, record = 0, blackList = 0;
    if (!callerFlagArg(c.arg(3), mode) || !callerFlagArg(c.arg(4), record) || !callerFlagArg(c.arg(5), blackList))
        return c.setResult(-1);
    const bool ok = md::run("caller id", db,
                            QStringLiteral("INSERT INTO SRV_IncomingConfig (CompanyID, IncomingConfigID, AutoRecord, AAAAABR) "
                                           "VALUES (?,?,?,?) ON CONFLICT(CompanyID) DO UPDATE SET "
                                           "IncomingConfigID = excluded.IncomingConfigID, AutoRecord = excluded.AutoRecord, "
                                           "AAAAABR = excluded.AAAAABR"),
                            {c.text(1).trimmed(), mode, record, blackList});
    c.setResult(ok ? 0 : -1);
}

// (1352) user, company, var result: -1 when nothing is stored, else one row on QueryProvider.
void loadIncomingConfig(Call& c)
{
    md::requireArgs(c, 3, "SrvLoadIncomingConfig");
    store::Db& db = md::requireDb(c);
    c.requireOwnUser(0);
    const QString company = c.text(1).trimmed();
    if (!value(db, QStringLiteral("SELECT IndexID FROM SRV_IncomingConfig WHERE CompanyID = ?"), {company}).isValid()) {
        c.clearPrepared(kQueryProvider);
        return c.setResult(-1);
    }
    const int rows = md::prepareRows(c, kQueryProvider, c.handle(),
                                     QStringLiteral("SELECT IndexID, IncomingConfigID, AutoRecord, AAAAABR FROM SRV_IncomingConfig "
                                                    "WHERE CompanyID = ?"),
                                     {company}, "caller-id settings");
    c.setResult(rows < 0 ? -2 : 0);
}

// (1353) user, company, var result: the black list on QueryProvider.
void loadBlackList(Call& c)
{
    md::requireArgs(c, 3, "SrvLoadBlackList");
    md::requireDb(c);
    c.requireOwnUser(0);
    md::requireRight(c, kRightBlackList, 1);
    const int rows = md::prepareRows(
        c, kQueryProvider, c.handle(),
        QStringLiteral("SELECT IndexID, IFNULL(TypeName, '') AS TypeName, IFNULL(ClientType, 0) AS ClientType, "
                       "IFNULL(ClientName, '') AS ClientName, IFNULL(ClientID, '') AS ClientID, IFNULL(Remark, '') AS Remark "
                       "FROM AAAAABR WHERE IFNULL(CompanyID, '') = ? ORDER BY IndexID"),
        {c.text(1).trimmed()}, "black list");
    c.setResult(rows < 0 ? -1 : 0);
}

// (1354) user, company, IndexID, op A/M/D, ClientType, ClientID, Remark, var result. -1 a bad
// value (a client of that type that does not exist, an over-long remark), -2 an entry that is
// gone, -3 the client is listed already.
void saveBlackList(Call& c)
{
    md::requireArgs(c, 8, "SrvSaveBlackList");
    store::Db& db = md::requireDb(c);
    c.requireOwnUser(0);
    md::requireRight(c, kRightBlackList, 1);
    const QString company = c.text(1).trimmed();
    const qint64 id = c.integer(2);
    const QString op = c.text(3).trimmed().toUpper();
    if (op == QLatin1String("M") || op == QLatin1String("D")) {
        if (!value(db, QStringLiteral("SELECT IndexID FROM AAAAABR WHERE IndexID = ? AND IFNULL(CompanyID, '') = ?"), {id, company})
                 .isValid())
            return c.setResult(-2);
    }
    const QString remark = c.text(6).trimmed();
    if (op == QLatin1String("D"))
        return c.setResult(md::run("caller id", db, QStringLiteral("DELETE FROM AAAAABR WHERE IndexID = ?"), {id}) ? 0 : -1);
    if (!callTextFits(remark, kCallRemarkMax))
        return c.setResult(-1);
    if (op == QLatin1String("M"))
        return c.setResult(
            md::run("caller id", db, QStringLiteral("UPDATE AAAAABR SET Remark = ? WHERE IndexID = ?"), {remark, id}) ? 0 : -1);
    if (op != QLatin1String("A"))
        return c.setResult(-1);
    const qint64 type = c.integer(4);
    const QString clientId = c.text(5).trimmed();
    const QVariant name = callerClientName(db, type, clientId);
    if (!name.isValid())
        return c.setResult(-1);
    if (value(db, QStringLiteral("SELECT IndexID FROM AAAAABR WHERE IFNULL(CompanyID, '') = ? AND ClientType = ? AND ClientID = ?"),
              {company, type, clientId})
            .isValid())
        return c.setResult(-3);
    const QString typeName = type == 1 ? QStringLiteral("正式客户") : QStringLiteral("分类客户");
    const bool ok = md::run("caller id", db,
                            QStringLiteral("INSERT INTO AAAAABR (CompanyID, ClientType, ClientID, Remark, TypeName, ClientName) "
                                           "VALUES (?,?,?,?,?,?)"),
                            {company, type, clientId, remark, typeName, name.toString()});
    c.setResult(ok ? 0 : -1);
}

} // namespace

void registerCallerIdMethods()
{
    Registry& r = Registry::instance();
    r.add({1348, QStringLiteral("SrvSaveIncomingCall"), Access::Operator, Tx::Write, saveIncomingCall});
    r.add({1349, QStringLiteral("SrvLoadIncomingCalls"), Access::Operator, Tx::None, loadIncomingCalls});
    r.add({1350, QStringLiteral("SrvIncomingCallStats"), Access::Operator, Tx::None, incomingCallStats});
    r.add({1351, QStringLiteral("SrvSaveIncomingConfig"), Access::Operator, Tx::Write, saveIncomingConfig});
    r.add({1352, QStringLiteral("SrvLoadIncomingConfig"), Access::Operator, Tx::None, loadIncomingConfig});
    r.add({1353, QStringLiteral("SrvLoadBlackList"), Access::Operator, Tx::None, loadBlackList});
    r.add({1354, QStringLiteral("SrvSaveBlackList"), Access::Operator, Tx::Write, saveBlackList});
}

} // namespace server
