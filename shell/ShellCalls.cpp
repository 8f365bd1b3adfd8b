/*
 * Wraps numbered or named server methods in typed functions. Arguments travel as a positional
 * list, and output values are read back from the reply at the positions they had in that list,
 * while ResultCode extracts the result. Changing the order of an argument list therefore means
 * changing the indexes read after it.
 */
#include "shell/ShellCalls.h"

#include "core/login/LoginContext.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/server/Connection.h"

int SrvCheckClientVersion(TSocketConnection& connection, const QString& edition, const QString& version,
                          const QDateTime& programDate, int& flag)
{
    const QVariantList out = connection.AppServer().Call(1224, {edition, version, programDate, 0, 0});
    // Position 3 is the first of the two zeros sent; the caller's own flag value is not sent.
    flag = out.value(3).toInt();
    return ResultCode(out);
}

void SrvGetFixedAccountSet(int& flag, QString& databaseName)
{
    const QVariantList out = CallServer(3063, {flag, databaseName});
    // A reply too short to hold these positions yields 0 and an empty name, overwriting what the
    // caller passed in.
    flag = out.value(0).toInt();
    databaseName = out.value(1).toString();
}

void SrvGetPhoneLogin(const QString& phone, int& flag, QString& databaseName, QString& operatorName)
{
    const QVariantList out = CallServer(3068, {phone, flag, databaseName, operatorName});
    flag = out.value(1).toInt();
    databaseName = out.value(2).toString();
    operatorName = out.value(3).toString();
}

int SrvLoadPharmacyInfo(const QString& personId, TPharmacyInfo& info)
{
    const QVariantList out =
        CallServerByName(QStringLiteral("SrvLoadPharmacyInfo"), {personId, QString(), QString(), QString(), QString(), 0, 0});
    info = {out.value(1).toString(), out.value(2).toString(), out.value(3).toString(), out.value(4).toString(),
            out.value(5).toInt() != 0};
    return ResultCode(out);
}

int SrvFinanceLink(int operation, const QString& text)
{
    return ResultCode(CallServerByName(QStringLiteral("SrvFinanceLink"), {operation, text, 0}));
}

int SrvSwitchDatabase(const QString& databaseName, const QString& version, QString& sessionId)
{
    const QVariantList out = CallServer(1207, {databaseName, version, sessionId, 0});
    const int code = ResultCode(out);
    // The caller's identifier is replaced only by a non-empty one from a successful switch, so a
    // refused switch leaves the current session identifier intact.
    if (code >= 0 && !out.value(2).toString().isEmpty())
        sessionId = out.value(2).toString();
    return code;
}

int SrvPrepareQuerySQL(const QString& text, TClientDataSet& dataSet)
{
    return PullPrepared(dataSet, QStringLiteral("QueryProvider"),
                        [&] { return ResultCode(CallServer(1108, {text, 0})); });
}

int SrvLoadOperators(TClientDataSet& dataSet)
{
    return PullPrepared(dataSet, QStringLiteral("QueryProvider"), [] { return ResultCode(CallServer(1105, {0})); });
}

void SetLoginOperatorFromRow(TClientDataSet& rows)
{
    const auto text = [&rows](const char* name) {
        // A missing column gives an empty string, so the four text fields never keep a previous
        // operator's values.
        TField* f = rows.FindField(QLatin1String(name));
        return f ? f->AsString() : QString();
    };
    TLoginContext& c = LoginContext();
    c.UserID = text("PersonID");
    c.UserName = text("eLongName");
    c.UserCodeName = text("eCodeName");
    c.RightsText = text("LIMIT");
    // Unlike the texts, a price level whose column is absent keeps the value already in the login
    // context.
    if (rows.FindField(QStringLiteral("RetailPriceMode")))
        c.RetailPriceLevel = int(rows.FieldByName(QStringLiteral("RetailPriceMode")).AsInteger());
    if (rows.FindField(QStringLiteral("SalePriceMode")))
        c.SalePriceLevel = int(rows.FieldByName(QStringLiteral("SalePriceMode")).AsInteger());
}

int SrvCheckSqlAdmin(const QString& login, const QString& password)
{
    return ResultCode(CallServer(3396, {0, login, password, 0}));
}

int SrvCreateAccountSet(const QString& edition, const QString& databaseName, const QString& caption,
                        const QString& sessionId)
{
    return ResultCode(CallServer(1208, {edition, databaseName, caption, sessionId, 0}));
}

int SrvSessionStart()
{
    return ResultCode(CallServer(3077, {0}));
}
