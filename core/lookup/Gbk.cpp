#include "core/lookup/Gbk.h"

#include <QtCore/QStringEncoder>

namespace ycb {

namespace {

// Bytes of one character (a surrogate pair is one character).
int charBytes(QStringEncoder& gbk, QStringView ch)
{
    if (ch.front().unicode() < 0x80)
        return 1;
    const QByteArray bytes = gbk.encode(ch);
    return bytes.isEmpty() ? 1 : int(bytes.size());
}

template <typename Visit>
void forEachChar(const QString& text, Visit visit)
{
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype n = text[i].isHighSurrogate() && i + 1 < text.size()
                && text[i + 1].isLowSurrogate() ? 2 : 1;
        if (!visit(i, n, QStringView(text).mid(i, n)))
            return;
        i += n;
    }
}

} // namespace

int GbkByteLength(const QString& text)
{
    QStringEncoder gbk("GBK", QStringConverter::Flag::Stateless);
    int total = 0;
    forEachChar(text, [&](qsizetype, qsizetype, QStringView ch) {
        total += charBytes(gbk, ch);
        return true;
    });
    return total;
}

QString GbkLeft(const QString& text, int maxBytes)
{
    if (maxBytes <= 0)
        return {};
    QStringEncoder gbk("GBK", QStringConverter::Flag::Stateless);
    int total = 0;
    qsizetype end = 0;
    forEachChar(text, [&](qsizetype pos, qsizetype n, QStringView ch) {
        const int bytes = charBytes(gbk, ch);
        if (total + bytes > maxBytes)
            return false;
        total += bytes;
        end = pos + n;
        return true;
    });
    return text.left(end);
}

} // namespace ycb
