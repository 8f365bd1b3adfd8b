#pragma once
// Receives the web addresses the program opens (a QDesktopServices URL handler for tests).
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QUrl>

class UrlSink : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened << url; }
};
