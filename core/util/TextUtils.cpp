/*
 * Small text helpers: blank tests, lengths and cuts in bytes of a double-byte encoding, separated
 * lists, conversions to and from text, and GBK output. ByteLength and CopyLeftBytes estimate bytes
 * per character with charBytes, while GbkBytes and GbkHead ask the real encoder. The list
 * functions share nonBlankItems, so they number items alike.
 */
#include "core/util/TextUtils.h"

#include <QtCore/QBuffer>
#include <QtCore/QStringEncoder>

namespace {
// Control characters such as tab and line feed count as blank. The full-width space U+3000 does
// not, although QString::trimmed removes it.
bool isBlankChar(QChar c) { return c.unicode() <= 0x20; }
// Counts per UTF-16 unit: "A中" is 3 bytes, and a character stored as a surrogate pair counts 4.
int charBytes(QChar c) { return c.unicode() < 0x80 ? 1 : 2; }
} // namespace

bool IsBlank(const QString& text)
{
    for (QChar c : text)
        if (!isBlankChar(c))
            return false;
    return true;
}

QString RemoveSpaces(const QString& text)
{
    QString out = text;
    out.remove(QChar(' '));
    return out;
}

QString CopyBefore(const QString& text, const QString& separator)
{
    // An empty separator would be found at position 0 and give an empty result; the test returns
    // the whole text instead.
    qsizetype at = separator.isEmpty() ? -1 : text.indexOf(separator);
    return at < 0 ? text : text.left(at);
}

int ByteLength(const QString& text)
{
    int n = 0;
    for (QChar c : text)
        n += charBytes(c);
    return n;
}

QString CopyLeftBytes(const QString& text, int bytes)
{
    int used = 0;
    qsizetype i = 0;
    for (; i < text.size(); ++i) {
        int b = charBytes(text[i]);
        // Stops before a character that does not fit whole: "A中B" cut to 2 bytes is "A", to 3
        // bytes "A中".
        if (used + b > bytes)
            break;
        used += b;
    }
    return text.left(i);
}

// Second bytes of GBK characters can lie in this range too, so the answer means something only for
// a byte known to start a character.
bool IsLeadByteChar(char byte)
{
    auto b = static_cast<unsigned char>(byte);
    return b >= 0x81 && b <= 0xFE;
}

// Wants at least two characters after trimming, the first an ASCII letter or beyond ASCII: "A1"
// passes, "1A" and "A" do not.
bool IsValidName(const QString& text)
{
    QString t = text.trimmed();
    if (t.size() < 2)
        return false;
    char16_t c = t[0].unicode();
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 0x80;
}

namespace {
// Blank pieces are dropped, but kept ones are not trimmed: "a,, b" gives "a" and " b".
QStringList nonBlankItems(const QString& text, QChar separator)
{
    QStringList items;
    const QStringList parts = (text + separator).split(separator);
    for (const QString& p : parts)
        if (!p.trimmed().isEmpty())
            items << p;
    return items;
}
} // namespace

int CountTextItems(const QString& text, QChar separator)
{
    if (IsBlank(text))
        return 0;
    return int(nonBlankItems(text, separator).size());
}

// n starts at 1 and skips blank pieces, so item 2 of "a,,b" is "b". A number out of range gives an
// empty string.
QString GetTextItem(const QString& text, int n, QChar separator)
{
    if (n < 1)
        return {};
    const QStringList items = nonBlankItems(text, separator);
    return n <= items.size() ? items[n - 1] : QString();
}

QString StripEnclosing(const QString& text, QChar first, QChar last)
{
    QString t = text.trimmed();
    if (!t.isEmpty() && t.front() == first)
        t.remove(0, 1);
    // Tested anew because removing the first character may have emptied the text. The ends are
    // independent: "(abc" loses its bracket as well.
    if (!t.isEmpty() && t.back() == last)
        t.chop(1);
    return t;
}

bool IsMobileNumber(const QString& text)
{
    if (text.trimmed().size() != 11)
        return false;
    static const char* const prefixes[] = {"13", "15", "18", "17"};
    bool prefixOk = false;
    for (const char* p : prefixes)
        prefixOk = prefixOk || text.startsWith(QLatin1String(p));
    if (!prefixOk)
        return false;
    const QString rest = text.mid(2, 9);
    if (rest.size() != 9)
        return false;
    // Full-width digits fall outside this range and fail.
    for (QChar c : rest)
        if (c < '0' || c > '9')
            return false;
    return true;
}

QString PadTwoDigits(int value)
{
    return value >= 0 && value < 10 ? "0" + QString::number(value) : QString::number(value);
}

QString BoolToText(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }
// Exact and with case: "true" and "1" are false.
bool TextToBool(const QString& text) { return text == QLatin1String("True"); }
QString BoolToYesNo(bool value) { return value ? QStringLiteral("是") : QStringLiteral("否"); }
int BoolToInt(bool value) { return value ? 1 : 0; }
// Just 1 is true; -1 and 2 are not.
bool IntToBool(int value) { return value == 1; }

void VariantToStream(const QVariant& bytes, QBuffer& stream)
{
    // QBuffer does not accept new data while open, so it is closed first. It is left open at
    // position 0, ready to read.
    if (stream.isOpen())
        stream.close();
    stream.setData(bytes.toByteArray());
    stream.open(QIODevice::ReadWrite);
    stream.seek(0);
}

QVariant StreamToVariant(QBuffer& stream)
{
    // Gives the whole content, whatever the current position.
    return QVariant(stream.data());
}

QByteArray StrToBytes(const QString& text) { return text.toUtf8(); }

// Doubles each single quote and adds the outer ones, so it's becomes 'it''s'. Other characters,
// backslashes included, stay as they are.
QString QuotedSql(const QString& text)
{
    QString t = text;
    t.replace('\'', QLatin1String("''"));
    return '\'' + t + '\'';
}

namespace {
QStringEncoder& gbkEncoder()
{
    // GB18030 extends GBK and stands in where Qt offers no GBK codec. One encoder serves all
    // calls.
    static QStringEncoder enc(QStringEncoder("GBK").isValid() ? "GBK" : "GB18030");
    return enc;
}
} // namespace

QByteArray GbkBytes(const QString& text) { return gbkEncoder().encode(text); }

QByteArray GbkHead(const QString& text, int width)
{
    QByteArray out;
    for (int i = 0; i < text.size();) {
        // Both halves of a surrogate pair are encoded together, since one half alone is not a
        // character.
        const int n = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QByteArray bytes = gbkEncoder().encode(QStringView(text).mid(i, n));
        // width is in bytes, and a character that does not fit is left out whole: "中文" at width 3
        // gives 2 bytes.
        if (out.size() + bytes.size() > width)
            break;
        out += bytes;
        i += n;
    }
    return out;
}
