// What the client's start-up and login need beyond the opening calls: the account-set list, the
// operator list, switching databases, version and login-mode probes, the system options and
// parameters, the server clock and the work log.
#include "server/core/Log.h"
#include "server/core/Method.h"
#include "server/methods/MasterDataCommon.h"
#include "server/methods/online/paysign.h"
#include "server/core/Session.h"
#include "server/store/Db.h"
#include "server/store/Sql.h"
#include "server/store/Store.h"
#include "server/tsql/Execute.h"

#include <QDateTime>
#include <QDir>
#include <QRegularExpression>
#include <QSettings>

namespace server {

namespace {

using md::kBasicProvider;
using md::kEdition;
using md::kQueryProvider;
using md::kQueryProvider2;
using md::kRightSystemConfig;
using md::requireDb;

const QString kClientVersion = QStringLiteral("9.55");

// Runs client text under the translator's authorizer and prepares its rows on `provider`.
void runPrepared(Call& c, store::Db& db, const QString& sql, const QString& provider, tsql::Context ctx,
                 const char* method)
{
    tsql::ExecResult r = tsql::execute(db, sql, ctx);
    md::raiseIfTooLarge(c, r, provider);
    c.setResult(r.code);
    if (r.code >= 0 && r.hasRows)
        c.prepare(provider, std::move(r.rows));
    else
        c.clearPrepared(provider);
    if (r.code == -1 && !r.error.isEmpty())
        logLine(QStringLiteral("%1: %2 failed: %3").arg(c.session().peer(), QLatin1String(method), r.error));
}

// 1105: var result. The operators of the open account set with their names and rights; the
// password hashes stay on the server, which checks a password only through LoginOperator.
void loadOperators(Call& c)
{
    store::Db& db = requireDb(c);
    wire::Packet packet;
    QString error;
    const bool ok = store::queryPacket(
        db.handle(),
        QStringLiteral("SELECT IFNULL(NULLIF(d.LongName, ''), c.PersonID) AS eLongName, "
                       "IFNULL(NULLIF(d.CodeName, ''), c.PersonID) AS eCodeName, c.PersonID AS PersonID, "
                       "c.\"Limit\" AS \"LIMIT\", IFNULL(d.JobTitle, '') AS JobTitle, "
                       "IFNULL(d.RetailPriceMode, 0) AS RetailPriceMode, IFNULL(d.SalePriceMode, 0) AS SalePriceMode "
                       "FROM AAAAACV c LEFT JOIN AAAAADG d ON d.SelfID = c.PersonID "
                       "WHERE IFNULL(d.deleted, 0) = 0 ORDER BY c.PersonID"),
        {}, &packet, &error);
    if (!ok) {
        logLine(QStringLiteral("%1: operator list failed: %2").arg(c.session().peer(), error));
        c.clearPrepared(kQueryProvider);
        return c.setResult(-1);
    }
    c.prepare(kQueryProvider, std::move(packet));
    c.setResult(0);
}

// SrvLoadPharmacyInfo (by name): person ID, var 贯标编号, var 贯标名称, var 药师编号, var name, var
// 执业药师 flag, var result. What the pharmacy panel of the operator page shows while an operator
// is picked, before anyone logs in: the set's two certification parameters, and the pharmacist
// figures of an operator of the open set only (-1 for anyone else, whose figures stay here).
void loadPharmacyInfo(Call& c)
{
    md::requireArgs(c, 7, "SrvLoadPharmacyInfo");
    store::Db& db = requireDb(c);
    const auto param = [&](const char* name) {
        return store::scalar(db.handle(), QStringLiteral("SELECT IFNULL(SubValue, '') FROM AAAAAFH WHERE SubName = ? COLLATE NOCASE"),
                             {QLatin1String(name)})
            .toString();
    };
    c.set(1, param("MedISOCode"));
    c.set(2, param("MedISOName"));
    store::Stmt q(db.handle(), QStringLiteral("SELECT IFNULL(d.DoctorNumber, ''), IFNULL(d.LongName, ''), IFNULL(d.IsImpleDoctor, 0) "
                                              "FROM AAAAACV c LEFT JOIN AAAAADG d ON d.SelfID = c.PersonID "
                                              "WHERE c.PersonID = ? AND IFNULL(d.deleted, 0) = 0"));
    q.bind(1, c.text(0).trimmed());
    if (!q.step()) {
        c.set(3, QString());
        c.set(4, QString());
        c.set(5, 0);
        return c.setResult(-1);
    }
    c.set(3, q.text(0));
    c.set(4, q.text(1));
    c.set(5, q.integer(2) != 0 ? 1 : 0);
    c.setResult(0);
}

// 1207: database name ("Master" leaves the account set), client version, var session
// identifier, var result.
void switchDatabase(Call& c)
{
    Session& s = c.session();
    const QString name = c.text(0).trimmed();
    if (name.compare(QLatin1String("Master"), Qt::CaseInsensitive) == 0) {
        s.logout();
        return c.setResult(0);
    }
    QString error;
    if (!s.openAccountSet(name, &error)) {
        logLine(QStringLiteral("%1: account set %2 not opened: %3").arg(s.peer(), name.left(80), error));
        return c.setResult(-2);
    }
    c.set(2, s.adoptLoginTag(c.text(2)));
    c.setResult(0);
}

// 1108: list-table text after FROM (table, " Where 1=1 ", conditions, order), var result. The
// account-set list of the login wizard, served before any login: only the forms the wizard sends
// are understood, and the server runs its own bound query on the catalogue, never the text.
void prepareQuerySql(Call& c)
{
    static const QRegularExpression form(
        QStringLiteral("^\\s*(?:Master\\.dbo\\.)?TovraDataBaseQX\\s+Where\\s+1\\s*=\\s*1\\s+AND\\s+"
                       "(isNull\\(\\s*SetHide\\s*,\\s*0\\s*\\)\\s*<>\\s*1|SetHide\\s*=\\s*1)"
                       "(?:\\s+AND\\s+Upper\\(\\s*ShortcutKey\\s*\\)\\s*=\\s*'((?:[^']|'')*)')?"
                       "\\s+Order\\s+By\\s+\\[?ID\\]?\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = form.match(c.text(0));
    c.clearPrepared(kQueryProvider);
    if (!m.hasMatch()) {
        logLine(QStringLiteral("%1: SrvPrepareQuerySQL refused a text that is no account-set list").arg(c.session().peer()));
        return c.setResult(-1);
    }
    const bool hidden = m.captured(1).startsWith(QLatin1String("SetHide"), Qt::CaseInsensitive);
    store::Sql sql(QStringLiteral("SELECT ID, DBCaption, DBName, SetHide, ShortcutKey FROM TovraDataBaseQX WHERE ")
                       + (hidden ? QStringLiteral("SetHide = 1") : QStringLiteral("IFNULL(SetHide, 0) <> 1")),
                   QVariantList{});
    if (m.capturedStart(2) >= 0)
        sql += store::Sql(QStringLiteral(" AND UPPER(ShortcutKey) = ?"), m.captured(2).replace(QLatin1String("''"), QLatin1String("'")));
    sql += QStringLiteral(" ORDER BY ID");
    QString error;
    auto master = store::Db::open(QDir(c.session().store().dataDir()).filePath(QStringLiteral("master.db")), &error);
    wire::Packet packet;
    if (!master || !store::queryPacket(master->handle(), sql.text(), sql.values(), &packet, &error)) {
        logLine(QStringLiteral("%1: account-set list failed: %2").arg(c.session().peer(), error));
        return c.setResult(-1);
    }
    if (packet.rows.isEmpty())
        return c.setResult(-2);
    c.prepare(kQueryProvider, std::move(packet));
    c.setResult(0);
}

// 1224: edition, client version, program date, var flag, var result. 1 when the client is not
// one this server serves; no automatic upgrade is offered (flag 0).
void checkClientVersion(Call& c)
{
    c.set(3, 0);
    const bool match = c.text(0) == kEdition && c.text(1).trimmed() == kClientVersion;
    c.setResult(match ? 0 : 1);
}

// The mobile logins' settings of this server: "mobile-login.ini" in the data folder. Section
// [FixedAccountSet] (Enabled=1, Name=the account set every client opens), section [PhoneLogin]
// (Only=1 when logins go by phone number alone) and section [Phones] (number=account set,operator).
QString mobileLoginFile(Call& c)
{
    return QDir(c.session().store().dataDir()).filePath(QStringLiteral("mobile-login.ini"));
}

// An account set of the settings, empty when this server has none of that name.
QString existingSet(Call& c, const QString& name)
{
    const QString set = name.trimmed();
    return !set.isEmpty() && c.session().store().exists(set) ? set : QString();
}

// 3063: var flag, var database name. 1 and the set when the server fixes the account set; the
// name is empty when the setting names no set of this server.
void getFixedAccountSet(Call& c)
{
    const QSettings ini(mobileLoginFile(c), QSettings::IniFormat);
    const bool fixed = ini.value(QStringLiteral("FixedAccountSet/Enabled")).toInt() == 1;
    c.set(0, fixed ? 1 : 0);
    c.set(1, fixed ? existingSet(c, ini.value(QStringLiteral("FixedAccountSet/Name")).toString()) : QString());
}

// 3068: phone, var flag, var database name, var operator name. 1 when logins go by phone only;
// then the set and operator bound to the number, the set empty when the number is not admitted.
void getPhoneLogin(Call& c)
{
    const QSettings ini(mobileLoginFile(c), QSettings::IniFormat);
    const bool only = ini.value(QStringLiteral("PhoneLogin/Only")).toInt() == 1;
    c.set(1, only ? 1 : 0);
    c.set(2, QString());
    c.set(3, QString());
    // The number is a key of the settings: digits (and a leading +) only.
    static const QRegularExpression number(QStringLiteral("^\\+?[0-9]{3,20}$"));
    const QString phone = c.text(0).trimmed();
    if (!only || !number.match(phone).hasMatch())
        return;
    const QStringList bound = ini.value(QStringLiteral("Phones/") + phone).toStringList().join(QLatin1Char(',')).split(QLatin1Char(','));
    c.set(2, existingSet(c, bound.value(0)));
    c.set(3, bound.value(1).trimmed());
}

// 3077: var result.
void sessionStart(Call& c)
{
    logLine(QStringLiteral("%1: session of %2 on %3 started").arg(c.session().peer(), c.userId(), c.session().accountSet()));
    c.setResult(0);
}

// 1091: user, company, table or table-function text with its condition, var result.
void queryBasicTable(Call& c)
{
    store::Db& db = requireDb(c);
    c.requireOwnUser(0);
    tsql::Context ctx;
    md::setClientSqlRules(c, ctx, false);
    ctx.singleQuery = true;
    runPrepared(c, db, QStringLiteral("SELECT * FROM ") + c.text(2), kBasicProvider, ctx, "SrvQueryBasicTable");
}

// 1063: name, var value (left as it came when the parameter does not exist).
void getSysParam(Call& c)
{
    store::Db& db = requireDb(c);
    const QVariant v = store::scalar(db.handle(),
                                     QStringLiteral("SELECT SubValue FROM AAAAAFH WHERE SubName = ? COLLATE NOCASE"),
                                     {c.text(0)});
    if (v.isValid())
        c.set(1, v.isNull() ? QVariant(QString()) : v);
}

// Who may write a parameter: the right of the window that owns it. A name ending in "*" covers
// every name that starts so. Right 0 is the administrator's alone.
struct ParamOwner {
    const char* name;
    int right;
};
constexpr ParamOwner kParamOwners[] = {
    {"BillNumberSeries", 538}, {"BillNumberEffect", 538}, {"BillNumberIncrease", 538},
    {"BillNumberNewBill", 538}, {"BillNumberFrontNum", 538},          // 单据编号规则
    {"LastBakupDate", -1},                                             // the backup at exit, of every operator
    {"HTTP_SMS_*", 0}, {"SMS_SEND_MODE", 0},                           // 短信平台设置
    {"AccountSupervisor", 574},                                        // 操作员 (会计主管)
    {"AllowAutoSynchro", 596}, {"AppUpdateUser", 596}, {"AutoBillTransfer", 596},
    {"SkipClientPriceTracker", 596}, {"AppDownInterval", 596},
    {"AppSynchroPerson*", 596},                                        // APP数据同步
    {"WEIXIN_Shop*", 1016}, {"WXVIP_*", 1016},                         // 微信商城设置
    {"PriceCreatorConfig", 521},                                       // 商品物价管理
    {"RemindBirthDate", 321},                                          // 会员生日提醒
    {"Expression1", 444},                                              // 虚拟库存状况
    {"ManyUnits_DetailBook_*", 496},                                   // 明细账
    {"UNSALE*", 431}, {"FULLSALE*", 431},                              // 滞销 / 畅销商品统计
    {"difproduce", -1},                                                // the production bill's own check box
    {"RETAIL_*", 410}, {"RightCardForPricePassWord", 410},
    {"RightCardForDiscountPassWord", 410},                             // 修改零售配置
    {"Check_Spacing_Sign", 573}, {"Count_BarCode_Empty", 573}, {"Count_UserCode_Empty", 573},
    {"Count_FullName_Empty", 573}, {"Count_Unit_Empty", 573}, {"Count_IntoPrice_Empty", 573},
    {"Count_SellPrice_Empty", 573}, {"Count_Stock_Empty", 573}, {"Count_Client_Empty", 573},
    {"Count_Standard_Empty", 573},                                     // 盘点机 export
};

// Written once at an account set's first login by whoever logs in first; later only by 576.
bool firstLoginValue(store::Db& db, const QString& name)
{
    const auto stored = [&](const char* n) {
        return store::scalar(db.handle(), QStringLiteral("SELECT TRIM(IFNULL(SubValue, '')) FROM AAAAAFH WHERE SubName = ? COLLATE NOCASE"),
                             {QLatin1String(n)})
            .toString();
    };
    if (name.compare(QLatin1String("DATABASE_GUID"), Qt::CaseInsensitive) == 0)
        return stored("DATABASE_GUID").isEmpty();
    if (name.compare(QLatin1String("FirstTimeUse"), Qt::CaseInsensitive) == 0
        || name.compare(QLatin1String("UseVocation"), Qt::CaseInsensitive) == 0)
        return stored("FirstTimeUse").toInt() == 0;
    return false;
}

int paramRight(const QString& name)
{
    for (const ParamOwner& o : kParamOwners) {
        const QLatin1String n(o.name);
        const bool match = n.endsWith('*') ? name.startsWith(n.chopped(1), Qt::CaseInsensitive)
                                           : name.compare(n, Qt::CaseInsensitive) == 0;
        if (match)
            return o.right;
    }
    return kRightSystemConfig; // the options dialog owns every other parameter
}

// 1214: name, value, description, var result.
void setSysParam(Call& c)
{
    store::Db& db = requireDb(c);
    const QString name = c.text(0).trimmed();
    if (name.isEmpty())
        return c.setResult(-1);
    if (isSecretParam(name))
        return setSecretParam(c, name, c.text(1));
    // Parameters that fix the books and the schema need the options dialog's right; the others
    // the right of the window that owns them, but for the first login's values while unset.
    static const QStringList kGuarded{QStringLiteral("INIOVER"), QStringLiteral("FiscalYear"),
                                      QStringLiteral("StartDate"), QStringLiteral("PERIOD"),
                                      QStringLiteral("SameCostingMode"), QStringLiteral("TabVersion"),
                                      QStringLiteral("ProVersion")};
    if (kGuarded.contains(name, Qt::CaseInsensitive) || !firstLoginValue(db, name))
        md::requireClientRight(c, kGuarded.contains(name, Qt::CaseInsensitive) ? kRightSystemConfig : paramRight(name), 1);
    // The site's card medium, card passwords and issuing mark: a change makes issued cards
    // unreadable, so only the administrator sets them.
    static const QStringList kCardSite{QStringLiteral("MemberCardUseIC"), QStringLiteral("MemberMAGCardUseCheck"),
                                       QStringLiteral("MemberBalanceErrLockCard"), QStringLiteral("NoInputMemberCardNo"),
                                       QStringLiteral("WriteData2Card"), QStringLiteral("MemberCardPassword"),
                                       QStringLiteral("FactoryCardPassword"), QStringLiteral("MemberCardCompanyID")};
    if (kCardSite.contains(name, Qt::CaseInsensitive) && c.userId() != QLatin1String("00000"))
        throw MethodError("refused: the card parameters are the administrator's");
    store::Stmt up(db.handle(), QStringLiteral("UPDATE AAAAAFH SET SubValue = ? WHERE SubName = ? COLLATE NOCASE"));
    up.bindAll({c.text(1), name});
    up.step();
    if (!up.error().isEmpty())
        return c.setResult(-1);
    if (db.changes() == 0) {
        store::Stmt ins(db.handle(), QStringLiteral("INSERT INTO AAAAAFH(SubName, SubValue, Description) VALUES(?, ?, ?)"));
        ins.bindAll({name, c.text(1), c.text(2)});
        ins.step();
        if (!ins.error().isEmpty())
            return c.setResult(-1);
    }
    c.setResult(0);
}

// 1078: var date-time.
void getServerTime(Call& c)
{
    c.set(0, QDateTime::currentDateTime());
}

// 1324: user, company, operation ("I" add, "Q" query, "D" delete all), eight texts, var result.
// A line is always written under the session's operator; reading and clearing the log are for
// the administrator.
constexpr int kRightWorkLog = 568;
constexpr int kRightClearWorkLog = 574;

void writeWorkLog(Call& c)
{
    store::Db& db = requireDb(c);
    const QString op = c.text(2).trimmed().toUpper();
    if (op == QLatin1String("I")) {
        store::Stmt ins(db.handle(),
                        QStringLiteral("INSERT INTO SRV_WorkLog(Operator, Company, ComputerName, ComputerIP, LoginDate, "
                                       "DateTime, ModuleName, ModuleEvent, WorkContent) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        ins.bindAll({c.userId(), c.text(1).left(25), c.text(3).left(100), c.text(4).left(50), c.text(5).left(10),
                     QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")), c.text(6).left(100),
                     c.text(7).left(100), c.text(8).left(1000)});
        ins.step();
        return c.setResult(ins.error().isEmpty() ? 0 : -1);
    }
    // The log window's right: reading needs its view, clearing its delete kind and right 574.
    if (op == QLatin1String("Q")) {
        md::requireRight(c, kRightWorkLog, 1);
        store::Where where;
        if (!c.text(9).trimmed().isEmpty())
            where.add(QStringLiteral("LoginDate >= ?"), c.text(9).trimmed());
        if (!c.text(10).trimmed().isEmpty())
            where.add(QStringLiteral("LoginDate <= ?"), c.text(10).trimmed());
        const store::Sql sql = store::Sql(QStringLiteral("SELECT Operator, Company, ComputerName, ComputerIP, LoginDate, DateTime, "
                                                         "ModuleName, ModuleEvent, WorkContent FROM SRV_WorkLog WHERE "),
                                          QVariantList{}) +
                               where + QStringLiteral(" ORDER BY ID");
        wire::Packet packet;
        QString error;
        if (!store::queryPacket(db.handle(), sql.text(), sql.values(), &packet, &error))
            return c.setResult(-1);
        const bool none = packet.rows.isEmpty();
        c.prepare(kQueryProvider2, std::move(packet));
        return c.setResult(none ? -2 : 0);
    }
    if (op == QLatin1String("D")) {
        md::requireRight(c, kRightWorkLog, 3);
        md::requireRight(c, kRightClearWorkLog, 1);
        return c.setResult(db.exec(QStringLiteral("DELETE FROM SRV_WorkLog")) ? 0 : -1);
    }
    c.setResult(-1);
}

} // namespace

void registerShellMethods()
{
    Registry& r = Registry::instance();
    r.add({1105, QStringLiteral("SrvLoadOperators"), Access::Anonymous, Tx::None, loadOperators});
    r.add({0, QStringLiteral("SrvLoadPharmacyInfo"), Access::Anonymous, Tx::None, loadPharmacyInfo});
    r.add({1207, QStringLiteral("SrvSwitchDatabase"), Access::Anonymous, Tx::None, switchDatabase});
    r.add({1108, QStringLiteral("SrvPrepareQuerySQL"), Access::Anonymous, Tx::None, prepareQuerySql});
    r.add({1224, QStringLiteral("SrvCheckClientVersion"), Access::Anonymous, Tx::None, checkClientVersion});
    r.add({3063, QStringLiteral("SrvGetFixedAccountSet"), Access::Anonymous, Tx::None, getFixedAccountSet});
    r.add({3068, QStringLiteral("SrvGetPhoneLogin"), Access::Anonymous, Tx::None, getPhoneLogin});
    r.add({3077, QStringLiteral("SrvSessionStart"), Access::Operator, Tx::None, sessionStart});
    r.add({1091, QStringLiteral("SrvQueryBasicTable"), Access::Operator, Tx::None, md::withGoodsPricesMasked(queryBasicTable)});
    r.add({1063, QStringLiteral("SrvGetSysParam"), Access::Operator, Tx::None, getSysParam});
    r.add({1214, QStringLiteral("SrvSetSysParam"), Access::Operator, Tx::Write, setSysParam});
    r.add({1078, QStringLiteral("SrvGetServerTime"), Access::Operator, Tx::None, getServerTime});
    r.add({1324, QStringLiteral("SrvWriteWorkLog"), Access::Operator, Tx::Write, writeWorkLog});
}

} // namespace server
