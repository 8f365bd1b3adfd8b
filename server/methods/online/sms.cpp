// SMS sent by the server (SMS_SEND_MODE other than 0), the gateway requests of the settings
// dialog's balance query and test send, and internal messages to an employee's message box.
// The gateway password is a secret parameter: read here, never sent to a client or logged.
#include "gateway/SmsRequest.h"
#include "server/core/Log.h"
#include "server/core/Method.h"
#include "server/core/Session.h"
#include "server/methods/MasterDataCommon.h"
#include "server/store/Db.h"

#include <QDateTime>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QVariantList>
#include <sqlite3.h>

namespace server {

namespace {

using md::requireDb;

constexpr int kSmsTimeoutMs = 30000;
constexpr int kLongestSmsText = 2000;

QString smsParam(store::Db& db, const QString& name, const QString& def = QString())
{
    const QVariant v = store::scalar(db.handle(), QStringLiteral("SELECT SubValue FROM AAAAAFH WHERE SubName = ? COLLATE NOCASE"),
                                     {name});
    return v.isValid() ? v.toString() : def;
}

ycb::sms::TSmsSettings savedSmsSettings(store::Db& db)
{
    ycb::sms::TSmsSettings s;
    s.url = smsParam(db, QStringLiteral("HTTP_SMS_URL")).trimmed();
    s.userId = smsParam(db, QStringLiteral("HTTP_SMS_UID"));
    s.account = smsParam(db, QStringLiteral("HTTP_SMS_USER"));
    // "main." so that a temporary table of a client's batch can never stand in for it.
    s.password = store::scalar(db.handle(), QStringLiteral("SELECT Value FROM main.SRV_Secret WHERE Name = 'HTTP_SMS_PWD'"))
                     .toString()
                     .trimmed();
    s.sign = smsParam(db, QStringLiteral("HTTP_SMS_SIGN"), QStringLiteral("【公司简称】"));
    s.extNo = smsParam(db, QStringLiteral("HTTP_SMS_EXTNO"));
    s.dialectAHost = smsParam(db, QStringLiteral("HTTP_SMS_A_HOST")).trimmed();
    return s;
}

// Posts one gateway request; true when the gateway took it (a 2xx answer). `reply` gets the
// answer's text and `status` its HTTP status (0: no answer). The wait is the payment gateways'
// (PAY_HttpTimeout seconds) when it is set.
bool postToSmsGateway(Call& c, const ycb::sms::TSmsRequest& r, QByteArray* reply = nullptr, int* status = nullptr)
{
    QNetworkAccessManager net;
    QNetworkRequest request(r.url);
    const int seconds = smsParam(requireDb(c), QStringLiteral("PAY_HttpTimeout")).trimmed().toInt();
    request.setTransferTimeout(seconds > 0 ? std::min(seconds * 1000, kSmsTimeoutMs) : kSmsTimeoutMs);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    request.setRawHeader("Accept-Charset", "utf-8");
    QNetworkReply* answer = net.post(request, r.body);
    QEventLoop loop;
    QObject::connect(answer, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    const int code = answer->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply)
        *reply = answer->readAll();
    if (status)
        *status = code;
    if (code == 0)
        logLine(QStringLiteral("%1: the SMS gateway does not answer: %2").arg(c.session().peer(), answer->errorString()));
    answer->deleteLater();
    return code >= 200 && code < 300;
}

bool sendableText(const QString& text)
{
    return !text.trimmed().isEmpty() && text.size() <= kLongestSmsText;
}

// 1270 SrvSendSms: mobile number, message text, var boolean.
void sendSms(Call& c)
{
    md::requireExactArgs(c, 3, "SrvSendSms");
    store::Db& db = requireDb(c);
    const ycb::sms::TSmsSettings s = savedSmsSettings(db);
    const QString mobile = c.text(0).trimmed();
    if (s.url.isEmpty() || mobile.isEmpty() || !sendableText(c.text(1)))
        return c.set(2, false);
    c.set(2, postToSmsGateway(c, ycb::sms::BuildSmsSendRequest(s, mobile, c.text(1))));
}

// 1272 SrvSendGroupSms: numbers one per line, message text, var reply, var boolean. Each number
// goes in a request of its own, so the reply can say per number ("1" sent, "0" not) whether the
// gateway took it.
void sendGroupSms(Call& c)
{
    md::requireExactArgs(c, 4, "SrvSendGroupSms");
    store::Db& db = requireDb(c);
    const ycb::sms::TSmsSettings s = savedSmsSettings(db);
    c.set(2, QString());
    if (s.url.isEmpty() || !sendableText(c.text(1)))
        return c.set(3, false);
    QStringList reply;
    for (const QString& line : c.text(0).split(QLatin1Char('\n'))) {
        const QString mobile = line.trimmed();
        reply << (!mobile.isEmpty() && postToSmsGateway(c, ycb::sms::BuildSmsSendRequest(s, mobile, c.text(1)))
                      ? QStringLiteral("1")
                      : QStringLiteral("0"));
    }
    c.set(2, reply.join(QLatin1Char('\n')));
    c.set(3, true);
}

// The right of the SMS platform settings window (短信平台设置): the administrator's alone.
constexpr int kRightSmsSetup = 0;

// SrvSmsGatewayRequest: kind (1 send, 2 balance), address, enterprise number, account, password,
// extension number, mobile numbers, text, var address (left empty), var gateway reply, var
// result. The settings dialog's sends and balance query, posted by the server: an empty address
// stands for the saved one, an empty password for the saved one, which never leaves the server
// and goes only to the saved gateway. The saved signature goes before the text. 0 the gateway
// answered (its reply text unparsed); -1 it did not; -2 no address; -3 the saved password and
// another address.
void smsGatewayRequest(Call& c)
{
    md::requireExactArgs(c, 11, "SrvSmsGatewayRequest");
    md::requireClientRight(c, kRightSmsSetup, 1);
    store::Db& db = requireDb(c);
    ycb::sms::TSmsSettings s = savedSmsSettings(db);
    const QString saved = s.url;
    const QString typed = c.text(1).trimmed();
    if (!typed.isEmpty())
        s.url = typed;
    c.set(8, QString());
    c.set(9, QString());
    if (s.url.isEmpty())
        return c.setResult(-2);
    if (c.text(4).isEmpty() && s.url != saved)
        return c.setResult(-3);
    if (!c.text(4).isEmpty())
        s.password = c.text(4);
    if (!typed.isEmpty() || !c.text(4).isEmpty()) {
        s.userId = c.text(2);
        s.account = c.text(3);
        s.extNo = c.text(5);
    }
    if (c.integer(0) != 2 && !sendableText(c.text(7)))
        return c.setResult(-1);
    const ycb::sms::TSmsRequest r = c.integer(0) == 2 ? ycb::sms::BuildSmsBalanceRequest(s)
                                                      : ycb::sms::BuildSmsSendRequest(s, c.text(6), c.text(7));
    QByteArray reply;
    int status = 0;
    postToSmsGateway(c, r, &reply, &status);
    c.set(9, QString::fromUtf8(reply));
    c.setResult(status != 0 ? 0 : -1);
}

// 3061 SrvPostInternalMessage: user, company, sender, employee SelfID, time, read flag, the
// employee's partner, bill ID, bill type, five labels, five texts, var result. -1 when the
// employee is not a live record.
void postInternalMessage(Call& c)
{
    md::requireExactArgs(c, 20, "SrvPostInternalMessage");
    c.requireOwnUser(0);
    store::Db& db = requireDb(c);
    const QString person = c.text(3).trimmed();
    const QVariant live = store::scalar(db.handle(),
                                        QStringLiteral("SELECT 1 FROM AAAAADG WHERE SelfID = ? AND SelfID <> '00000' "
                                                       "AND IFNULL(NodeSum, 0) = 0 AND IFNULL(deleted, 0) = 0"),
                                        {person});
    if (person.isEmpty() || !live.isValid())
        return c.setResult(-1);
    QVariantList texts;
    for (int i = 9; i < 19; ++i) {
        if (c.text(i).size() > kLongestSmsText)
            return c.setResult(-1);
        texts << c.text(i);
    }
    const QString sender = store::scalar(db.handle(), QStringLiteral("SELECT LongName FROM AAAAACV WHERE SelfID = ?"),
                                         {c.userId()})
                               .toString();
    store::Stmt ins(db.handle(), QStringLiteral(
                                     "INSERT INTO AAAACGE (ToPersonID, IsRead, BillID, BillType, SoPersonName, SendDate, "
                                     "Label_1, Label_2, Label_3, Label_4, Label_5, TEXT_1, TEXT_2, TEXT_3, TEXT_4, TEXT_5) "
                                     "VALUES (?, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    QVariantList binds{person, c.integer(7), c.integer(8), sender,
                       QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))};
    binds += texts;
    ins.bindAll(binds);
    ins.step();
    c.setResult(ins.error().isEmpty() ? qint64(sqlite3_last_insert_rowid(db.handle())) : -1);
}

} // namespace

void registerSmsMethods()
{
    Registry& r = Registry::instance();
    r.add({1270, QStringLiteral("SrvSendSms"), Access::Operator, Tx::None, sendSms});
    r.add({1272, QStringLiteral("SrvSendGroupSms"), Access::Operator, Tx::None, sendGroupSms});
    r.add({0, QStringLiteral("SrvSmsGatewayRequest"), Access::Operator, Tx::None, smsGatewayRequest});
    r.add({3061, QStringLiteral("SrvPostInternalMessage"), Access::Operator, Tx::Write, postInternalMessage});
}

} // namespace server
