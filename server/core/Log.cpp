/*
 * Cuts, escapes and writes log lines to stderr. While the flag is on, logLine passes a line
 * through clipped and then escapedControls, puts the local time in front and writes it under a
 * mutex, so lines from different threads do not mix.
 */
#include "server/core/Log.h"

#include <QDateTime>
#include <QMutex>
#include <algorithm>
#include <atomic>
#include <cstdio>

namespace server {

namespace {
std::atomic<bool> g_enabled{true};
QMutex g_mutex;
constexpr qsizetype kMaxLine = 600;
} // namespace

QString clipped(const QString& text, qsizetype max)
{
    if (text.size() <= max)
        return text;
    // A high surrogate just before the cut would lose its other half, so the cut moves back one
    // unit: with max 80 and a high surrogate at index 79, 79 units stay.
    if (max > 0 && text.at(max - 1).isHighSurrogate())
        --max;
    return text.left(max) + QStringLiteral("... (%1 characters)").arg(text.size());
}

namespace {
// Control characters and line separators come out as escapes: a client's text never begins a
// line of its own, so it cannot pass for the server's.
QString escapedControls(const QString& text)
{
    const auto isControl = [](QChar ch) {
        return ch.category() == QChar::Other_Control || ch == QChar::LineSeparator || ch == QChar::ParagraphSeparator;
    };
    if (std::none_of(text.cbegin(), text.cend(), isControl))
        return text;
    QString out;
    out.reserve(text.size() + 16);
    for (const QChar ch : text) {
        if (!isControl(ch))
            out.append(ch);
        else if (ch == QLatin1Char('\n'))
            out.append(QLatin1String("\\n"));
        else if (ch == QLatin1Char('\r'))
            out.append(QLatin1String("\\r"));
        else if (ch == QLatin1Char('\t'))
            out.append(QLatin1String("\\t"));
        else
            out.append(QStringLiteral("\\u%1").arg(uint(ch.unicode()), 4, 16, QLatin1Char('0')));
    }
    return out;
}
} // namespace

void setLogEnabled(bool on)
{
    g_enabled = on;
}

void logLine(const QString& line)
{
    if (!g_enabled)
        return;
    // Cutting comes first, so no escape is split; 600 control characters without a short escape
    // still grow to 3600, six for each.
    const QByteArray text = (QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz "))
                             + escapedControls(clipped(line, kMaxLine)) + QLatin1Char('\n'))
                                .toUtf8();
    QMutexLocker lock(&g_mutex);
    std::fwrite(text.constData(), 1, size_t(text.size()), stderr);
    std::fflush(stderr);
}

} // namespace server
