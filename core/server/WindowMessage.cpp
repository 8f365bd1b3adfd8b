#include "core/server/WindowMessage.h"

#include <QCoreApplication>

TWindowMessageEvent::TWindowMessageEvent(int message, qint64 wParam, qint64 lParam)
    : QEvent(typeOf(message)), m_message(message), m_wParam(wParam), m_lParam(lParam)
{
}

void PostWindowMessage(QObject* receiver, int message, qint64 wParam, qint64 lParam)
{
    if (receiver)
        QCoreApplication::postEvent(receiver, new TWindowMessageEvent(message, wParam, lParam));
}
