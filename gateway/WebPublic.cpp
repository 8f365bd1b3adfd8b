#include "gateway/WebPublic.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QDateTime>
#include <QtCore/QMessageAuthenticationCode>
#include <QtCore/QRandomGenerator>

#include <algorithm>
#include <cmath>

namespace ycb::pay {

namespace {
const QString kAlphabet = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789");

QString jsonString(const QString& s)
{
    QString out;
    out.reserve(s.size() + 2);
    out += QLatin1Char('"');
    for (QChar c : s) {
        switch (c.unicode()) {
        case '"': out += QLatin1String("\\\""); break;
        case '\\': out += QLatin1String("\\\\"); break;
        case '\b': out += QLatin1String("\\b"); break;
        case '\f': out += QLatin1String("\\f"); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\r': out += QLatin1String("\\r"); break;
        case '\t': out += QLatin1String("\\t"); break;
        default:
            if (c.unicode() < 0x20)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    out += QLatin1Char('"');
    return out;
}
} // namespace

int TPayParams::indexOf(const QString& name) const
{
    for (int i = 0; i < m_items.size(); ++i)
        if (m_items[i].first == name)
            return i;
    return -1;
}

void TPayParams::Set(const QString& name, const QString& value)
{
    const int i = indexOf(name);
    if (value.isEmpty()) {
        if (i >= 0)
            m_items.removeAt(i);
    } else if (i >= 0) {
        m_items[i].second = value;
    } else {
        m_items.append({name, value});
    }
}

QString TPayParams::Value(const QString& name) const
{
    const int i = indexOf(name);
    return i >= 0 ? m_items[i].second : QString();
}

bool TPayParams::Contains(const QString& name) const
{
    return indexOf(name) >= 0;
}

void TPayParams::Sort(Order order)
{
    const Qt::CaseSensitivity cs = order == Order::Plain ? Qt::CaseInsensitive : Qt::CaseSensitive;
    std::stable_sort(m_items.begin(), m_items.end(), [cs](const auto& a, const auto& b) {
        const QString ea = a.first + QLatin1Char('=') + a.second;
        const QString eb = b.first + QLatin1Char('=') + b.second;
        return QString::compare(ea, eb, cs) < 0;
    });
}

QString BuildSignString(const TPayParams& params)
{
    QString out;
    for (int i = 0; i < params.Count(); ++i) {
        if (i)
            out += QLatin1Char('&');
        out += params.NameAt(i) + QLatin1Char('=') + params.ValueAt(i);
    }
    return out;
}

QString BuildJsonText(const TPayParams& params, QChar rawMarker)
{
    QString out = QStringLiteral("{");
    for (int i = 0; i < params.Count(); ++i) {
        if (i)
            out += QLatin1Char(',');
        const QString& v = params.ValueAt(i);
        out += jsonString(params.NameAt(i)) + QLatin1Char(':');
        if (v.startsWith(QLatin1Char('{')))
            out += v;
        else if (v.startsWith(rawMarker))
            out += v.mid(1);
        else
            out += jsonString(v);
    }
    out += QLatin1Char('}');
    return out;
}

QString BuildWeChatXml(const TPayParams& params)
{
    QString out = QStringLiteral("<xml> ");
    for (int i = 0; i < params.Count(); ++i) {
        const QString& n = params.NameAt(i);
        const bool cdata = n.compare(QLatin1String("attach"), Qt::CaseInsensitive) == 0
            || n.compare(QLatin1String("sign"), Qt::CaseInsensitive) == 0
            || n.compare(QLatin1String("body"), Qt::CaseInsensitive) == 0;
        out += QLatin1Char('<') + n + QLatin1Char('>');
        out += cdata ? QStringLiteral("<![CDATA[") + params.ValueAt(i) + QStringLiteral("]]>") : params.ValueAt(i);
        out += QStringLiteral("</") + n + QLatin1Char('>');
    }
    out += QStringLiteral("</xml>");
    return out;
}

QString MakeNonceFrom(int a, int b)
{
    const int d = std::abs(a - b);
    const int n = d >= 1 && d <= 32 ? d : 32;
    if (a == b && a + 32 > 36)
        a -= 4;
    const int s = std::max(1, std::min(a, b)); // 1-based
    return kAlphabet.mid(s - 1, n);
}

QString MakeNonce()
{
    auto* g = QRandomGenerator::global();
    const int a = int(g->bounded(36));
    const int b = int(g->bounded(36));
    return MakeNonceFrom(a, b);
}

QString MakeRandomText16()
{
    QString out;
    for (int i = 0; i < 16; ++i)
        out += kAlphabet[int(QRandomGenerator::global()->bounded(36))];
    return out;
}

int MakeRequestNoSuffix()
{
    return -100 - int(QRandomGenerator::global()->bounded(99));
}

QString Md5Hex(const QString& text)
{
    return Md5HexUtf8(text).toUpper();
}

QString Md5HexUtf8(const QString& text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

QString HmacSha256Hex(const QString& text, const QString& key)
{
    return QString::fromLatin1(
               QMessageAuthenticationCode::hash(text.toUtf8(), key.toUtf8(), QCryptographicHash::Sha256).toHex())
        .toUpper();
}

QString Sha1HexLower(const QString& text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1).toHex());
}

QString Base64Text(const QString& text)
{
    return QString::fromLatin1(text.toUtf8().toBase64());
}

qint64 AmountToFen(double yuan)
{
    // The tolerance keeps 19.99 (1998.9999...) at 1999 fen.
    const double fen = yuan * 100.0;
    return qint64(fen >= 0 ? std::floor(fen + 1e-6) : std::ceil(fen - 1e-6));
}

QString FenToYuanText(qint64 fen)
{
    const bool negative = fen < 0;
    const qint64 a = negative ? -fen : fen;
    QString out = QString::number(a / 100);
    const int cents = int(a % 100);
    if (cents) {
        QString frac = QStringLiteral("%1").arg(cents, 2, 10, QLatin1Char('0'));
        if (frac.endsWith(QLatin1Char('0')))
            frac.chop(1);
        out += QLatin1Char('.') + frac;
    }
    return negative ? QLatin1Char('-') + out : out;
}

QString ShortAmountText(double yuan)
{
    return QString::number(yuan, 'g', 15);
}

QString PayTimestamp(const QDateTime& when)
{
    return when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QByteArray FormField(const QByteArray& name, const QByteArray& encodedValue)
{
    return name + '=' + encodedValue.toPercentEncoding();
}

} // namespace ycb::pay
