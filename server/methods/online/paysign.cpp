// Signing of the payment gateways' requests, and the secret parameters (merchants' keys, the SMS
// password) written. The keys are read here and nowhere else; neither they nor the signed
// requests enter the log. SMS are sent by the server itself (sms.cpp).
#include "server/methods/online/paysign.h"

#include "gateway/GatewaySign.h"
#include "gateway/WebPublic.h"
#include "server/core/Log.h"
#include "server/core/Method.h"
#include "server/core/Session.h"
#include "server/methods/MasterDataCommon.h"
#include "server/store/Db.h"

#include <QVariantList>

namespace server {

namespace {

using md::kRightSystemConfig;
using md::requireDb;
using md::rightsTextGrants;

// "main." so that a temporary table of a client's batch can never stand in for it.
QString secret(store::Db& db, const QString& name)
{
    return store::scalar(db.handle(), QStringLiteral("SELECT Value FROM main.SRV_Secret WHERE Name = ? COLLATE NOCASE"),
                         {name})
        .toString()
        .trimmed();
}

QString param(store::Db& db, const QString& name, const QString& def = QString())
{
    const QVariant v = store::scalar(db.handle(),
                                     QStringLiteral("SELECT SubValue FROM AAAAAFH WHERE SubName = ? COLLATE NOCASE"), {name});
    return v.isValid() ? v.toString() : def;
}

// Receipts and payments on bills are what the online payments book.
bool mayTakePayments(const Call& c)
{
    return rightsTextGrants(c.userId(), c.rights(), 171, 2) || rightsTextGrants(c.userId(), c.rights(), 172, 2);
}

bool isSignatureName(const QString& n)
{
    return n.compare(QLatin1String("key"), Qt::CaseInsensitive) == 0
        || n.compare(QLatin1String("sign"), Qt::CaseInsensitive) == 0
        || n.compare(QLatin1String("signValue"), Qt::CaseInsensitive) == 0;
}

// SrvPaySign: gateway code, server mode, field names, field values, var signature, var result.
// 0 signed; -2 the gateway's secret is not set; -1 malformed fields or the key is unusable (the
// signature argument then carries the reason).
void paySign(Call& c)
{
    if (c.count() != 6)
        throw MethodError("malformed arguments: 6 expected");
    if (!mayTakePayments(c))
        throw MethodError("refused: the operator may not take payments on bills");
    store::Db& db = requireDb(c);
    const QString gateway = c.text(0);
    const qint64 mode = c.integer(1);
    const QVariantList names = c.list(2);
    const QVariantList values = c.list(3);
    c.set(4, QString());
    if (names.size() != values.size() || names.isEmpty() || mode < 0 || mode > 2)
        return c.setResult(-1);
    ycb::pay::TPayParams fields;
    for (int i = 0; i < names.size(); ++i) {
        const QString n = names[i].toString();
        if (n.isEmpty() || isSignatureName(n) || fields.Contains(n))
            return c.setResult(-1);
        fields.Set(n, values[i].toString());
    }

    QString keyName;
    if (gateway == QLatin1String(ycb::pay::kSignAliPay))
        keyName = QStringLiteral("PAY_AliBaPrivateKey");
    else if (gateway == QLatin1String(ycb::pay::kSignWeiXin))
        keyName = QStringLiteral("PAY_WeiXinKeyID");
    else if (gateway == QLatin1String(ycb::pay::kSignKanLin))
        keyName = QStringLiteral("PAY_KanLinAppKey") + QString::number(mode);
    else if (gateway == QLatin1String(ycb::pay::kSignQingKa))
        keyName = QStringLiteral("PAY_QingKaSignKey");
    else if (gateway == QLatin1String(ycb::pay::kSignQingKaUser))
        keyName = QStringLiteral("PAY_QingKaUserSecret");
    else
        return c.setResult(-1);
    const QString key = secret(db, keyName);
    if (key.isEmpty())
        return c.setResult(-2);
    // Without the gateway's public key its answer could not be checked: nothing is charged then.
    if (gateway == QLatin1String(ycb::pay::kSignAliPay) && secret(db, QStringLiteral("PAY_AliBaPublicKey")).isEmpty())
        return c.setResult(-2);

    QString sign;
    if (gateway == QLatin1String(ycb::pay::kSignAliPay)) {
        QString error;
        sign = ycb::pay::AliPaySign(fields, key.toUtf8(), &error);
        if (sign.isEmpty()) {
            logLine(QStringLiteral("%1: %2 request of %3 not signed: %4").arg(c.session().peer(), gateway, c.userId(), error));
            c.set(4, error);
            return c.setResult(-1);
        }
    } else if (gateway == QLatin1String(ycb::pay::kSignWeiXin)) {
        sign = ycb::pay::WeChatSign(fields, key);
    } else if (gateway == QLatin1String(ycb::pay::kSignKanLin)) {
        sign = ycb::pay::KanLinSign(fields, key);
    } else if (gateway == QLatin1String(ycb::pay::kSignQingKa)) {
        sign = ycb::pay::QingKaSign(fields, key);
    } else {
        if (fields.Count() != 2 || fields.Value(QStringLiteral("timestamp")).isEmpty()
            || fields.Value(QStringLiteral("randStr")).isEmpty())
            return c.setResult(-1);
        sign = ycb::pay::QingKaUserSign(fields.Value(QStringLiteral("timestamp")), key,
                                        fields.Value(QStringLiteral("randStr")));
    }
    c.set(4, sign);
    c.setResult(0);
}

// SrvPayVerify: gateway code, the signed text of an answer, its signature, var result. 0 the
// signature holds; -3 it does not; -2 the key that checks it is not set; -1 no such gateway.
void payVerify(Call& c)
{
    if (c.count() != 4)
        throw MethodError("malformed arguments: 4 expected");
    if (!mayTakePayments(c))
        throw MethodError("refused: the operator may not take payments on bills");
    store::Db& db = requireDb(c);
    if (c.text(0) != QLatin1String(ycb::pay::kSignAliPay))
        return c.setResult(-1);
    const QString key = secret(db, QStringLiteral("PAY_AliBaPublicKey"));
    if (key.isEmpty())
        return c.setResult(-2);
    c.setResult(ycb::pay::AliPayAnswerValid(c.text(1), c.text(2), key) ? 0 : -3);
}

} // namespace

bool isSecretParam(const QString& name)
{
    return ycb::pay::IsSecretParam(name);
}

void setSecretParam(Call& c, const QString& name, const QString& value)
{
    md::requireClientRight(c, kRightSystemConfig, 1);
    store::Db& db = requireDb(c);
    const QString canonical = [&] {
        for (const QString& n : ycb::pay::SecretParamNames())
            if (n.compare(name.trimmed(), Qt::CaseInsensitive) == 0)
                return n;
        return name.trimmed();
    }();
    store::Stmt up(db.handle(), QStringLiteral("INSERT OR REPLACE INTO main.SRV_Secret(Name, Value) VALUES(?, ?)"));
    up.bindAll({canonical, value});
    up.step();
    if (!up.error().isEmpty())
        return c.setResult(-1);
    // A copy written into the parameters by an older client must not stay readable there.
    store::Stmt del(db.handle(), QStringLiteral("DELETE FROM AAAAAFH WHERE SubName = ? COLLATE NOCASE"));
    del.bindAll({canonical});
    del.step();
    logLine(QStringLiteral("%1: %2 set the secret parameter %3").arg(c.session().peer(), c.userId(), canonical));
    c.setResult(del.error().isEmpty() ? 0 : -1);
}

void registerPaySignMethods()
{
    Registry& r = Registry::instance();
    r.add({0, QStringLiteral("SrvPaySign"), Access::Operator, Tx::None, paySign});
    r.add({0, QStringLiteral("SrvPayVerify"), Access::Operator, Tx::None, payVerify});
}

} // namespace server
