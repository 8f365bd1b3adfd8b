#pragma once
// Program window messages, carried as posted QEvents of type QEvent::User + message number.
#include <QEvent>

class QObject;

// The main window's app/offline radio buttons: wParam 1 selects "在线", 0 selects "离线".
inline constexpr int kMsgOnlineState = 1132;

class TWindowMessageEvent : public QEvent {
public:
    TWindowMessageEvent(int message, qint64 wParam, qint64 lParam = 0);
    static QEvent::Type typeOf(int message) { return QEvent::Type(QEvent::User + message); }
    int message() const { return m_message; }
    qint64 wParam() const { return m_wParam; }
    qint64 lParam() const { return m_lParam; }

private:
    int m_message;
    qint64 m_wParam;
    qint64 m_lParam;
};

// Posts the message to `receiver`; nothing happens when it is null.
void PostWindowMessage(QObject* receiver, int message, qint64 wParam, qint64 lParam = 0);
