#include "gateway/SmsRequest.h"

#include "gateway/WebPublic.h"

#include <QtCore/QList>
#include <QtCore/QPair>

namespace ycb::sms {

namespace {
QByteArray fields(const QList<QPair<QByteArray, QString>>& list)
{
    QByteArray out;
    for (const auto& [name, value] : list) {
        if (!out.isEmpty())
            out += '&';
        out += ycb::pay::FormField(name, value.toUtf8());
    }
    return out;
}
} // namespace

bool IsDialectA(const TSmsSettings& s)
{
    return !s.dialectAHost.isEmpty() && s.url.contains(QLatin1Char('/') + s.dialectAHost, Qt::CaseInsensitive);
}

TSmsRequest BuildSmsSendRequest(const TSmsSettings& s, const QString& mobiles, const QString& text)
{
    TSmsRequest r;
    const QString content = s.sign + text;
    if (IsDialectA(s)) {
        r.url = QUrl(s.url + QStringLiteral("Send.do"));
        r.body = fields({{"SpCode", s.userId}, {"LoginName", s.account}, {"Password", s.password},
                         {"MessageContent", content}, {"UserNumber", mobiles}});
    } else {
        r.url = QUrl(s.url);
        r.body = fields({{"action", QStringLiteral("send")}, {"userid", s.userId}, {"account", s.account},
                         {"password", s.password}, {"content", content}, {"mobile", mobiles},
                         {"extno", s.extNo}, {"rt", QStringLiteral("json")}});
    }
    return r;
}

TSmsRequest BuildSmsBalanceRequest(const TSmsSettings& s)
{
    TSmsRequest r;
    if (IsDialectA(s)) {
        r.url = QUrl(s.url + QStringLiteral("searchNumber.do"));
        r.body = fields({{"SpCode", s.userId}, {"LoginName", s.account}, {"Password", s.password}});
    } else {
        r.url = QUrl(s.url);
        r.body = fields({{"action", QStringLiteral("overage")}, {"userid", s.userId}, {"account", s.account},
                         {"password", s.password}});
    }
    return r;
}

} // namespace ycb::sms
