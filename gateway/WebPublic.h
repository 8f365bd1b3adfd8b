#pragma once
// The building blocks of every online-payment request: an ordered parameter list, the three
// text forms the gateways take (name=value signing string, one-level JSON, WeChat Pay XML),
// random texts and the digests in hex. Stateless; callable from any thread.
#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QString>

class QDateTime;

namespace ycb::pay {

// Ordered name/value parameters. Setting an empty value removes the entry, so an unset optional
// parameter never reaches any text form. Sorting happens once, on request; what is set later is
// appended after the sorted entries (the signing key and the signature rely on that).
class TPayParams {
public:
    enum class Order {
        Plain,  // by entry text, ignoring case: "payableAmount" before "payCode"
        Ordinal // by entry text, code unit by code unit: "payCode" before "payableAmount"
    };

    void Set(const QString& name, const QString& value);
    QString Value(const QString& name) const;
    bool Contains(const QString& name) const;
    void Sort(Order order);
    int Count() const { return int(m_items.size()); }
    const QString& NameAt(int i) const { return m_items[i].first; }
    const QString& ValueAt(int i) const { return m_items[i].second; }

private:
    int indexOf(const QString& name) const;
    QList<QPair<QString, QString>> m_items;
};

// name=value pairs joined by "&", without percent-encoding.
QString BuildSignString(const TPayParams& params);
// "{...}" of the entries: a value beginning with "{" is embedded as it stands, one beginning
// with `rawMarker` is written bare without the marker (a number), any other as a JSON string.
QString BuildJsonText(const TPayParams& params, QChar rawMarker = QLatin1Char('$'));
// "<xml> <name>value</name>...</xml>"; attach, sign and body (any case) in CDATA sections.
QString BuildWeChatXml(const TPayParams& params);

// 1..32 characters, a run of "a..z0..9".
QString MakeNonce();
// The nonce of the two draws a and b (0..35); MakeNonce draws them at random.
QString MakeNonceFrom(int a, int b);
QString MakeRandomText16();
// -198..-100: a bill number followed by it in decimal ends in "-" and three digits.
int MakeRequestNoSuffix();

QString Md5Hex(const QString& text);     // upper-case, over the UTF-8 bytes
QString Md5HexUtf8(const QString& text); // lower-case, over the UTF-8 bytes
QString HmacSha256Hex(const QString& text, const QString& key); // upper-case
QString Sha1HexLower(const QString& text);
QString Base64Text(const QString& text);

// Whole fen of an amount in yuan, the fraction of a fen cut off (19.99 -> 1999).
qint64 AmountToFen(double yuan);
// Fen as yuan in the shortest decimal form ("12.5", "12.34", "10").
QString FenToYuanText(qint64 fen);
// The shortest decimal form of an amount for the edits ("12.5", "100").
QString ShortAmountText(double yuan);
// "yyyy-MM-dd HH:mm:ss" of local time.
QString PayTimestamp(const QDateTime& when);

// One "application/x-www-form-urlencoded" field, the value percent-encoded from `encodedValue`
// (its bytes in the gateway's character set).
QByteArray FormField(const QByteArray& name, const QByteArray& encodedValue);

} // namespace ycb::pay
