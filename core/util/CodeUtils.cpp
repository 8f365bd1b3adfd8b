/*
 * Small text helpers for codes that end in a number, and a download folder name that stays the
 * same for the whole run.
 */
#include "core/util/CodeUtils.h"
#include "core/util/NumberUtils.h"

#include <QtCore/QRandomGenerator>

int CountTrailingDigits(const QString& text)
{
    int n = 0;
    // Stopping at eight digits keeps the value within an int.
    for (qsizetype i = text.size() - 1; i >= 0 && n < 8; --i) {
        if (text[i] < '0' || text[i] > '9')
            break;
        ++n;
    }
    return n;
}

QString IncrementCode(const QString& code)
{
    QString c = code;
    int n = CountTrailingDigits(c);
    if (n == 0) {
        c += QLatin1String("00");
        n = 2;
    }
    // The width only grows when the number does: "A009" becomes "A010", "A99" becomes "A100", and
    // "A" without digits becomes "A01".
    const int v = ParseInt(c.right(n));
    const QString next = QString::number(qint64(v) + 1);
    const int w = std::max(n, CountTrailingDigits(next));
    return c.left(c.size() - n) + (QStringLiteral("00000000") + next).right(w);
}

QString PadZeroLeft(int width, const QString& text)
{
    if (width <= 0)
        return {};
    // Longer text loses its left part: width 2 turns "123" into "23".
    if (text.size() >= width)
        return text.right(width);
    return QString(width - text.size(), '0') + text;
}

QString GetCommonPrefix(const QString& a, const QString& b)
{
    qsizetype i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    return a.left(i);
}

QString GetTempDownloadFolder()
{
    static const QString folder = QStringLiteral("NuboClientDesktop/")
        + QString::number(QRandomGenerator::global()->bounded(100000, 1000000));
    return folder;
}

void EnsureClientFiles(int) {}
