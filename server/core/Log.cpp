#include "server/core/Log.h"

#include <QDateTime>
#include <QMutex>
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
    if (max > 0 && text.at(max - 1).isHighSurrogate())
        --max;
    return text.left(max) + QStringLiteral("... (%1 characters)").arg(text.size());
}

void setLogEnabled(bool on)
{
    g_enabled = on;
}

void logLine(const QString& line)
{
    if (!g_enabled)
        return;
    const QByteArray text = (QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz "))
                             + clipped(line, kMaxLine) + QLatin1Char('\n'))
                                .toUtf8();
    QMutexLocker lock(&g_mutex);
    std::fwrite(text.constData(), 1, size_t(text.size()), stderr);
    std::fflush(stderr);
}

} // namespace server
