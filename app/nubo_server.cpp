// nubo-server: serves the account sets of a data folder over TCP.
#include "server/core/Log.h"
#include "server/core/Server.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QHostAddress>
#include <QTimer>
#include <atomic>
#include <csignal>
#include <cstdio>

namespace {

std::atomic<bool> g_quit{false};

void onSignal(int)
{
    g_quit = true;
}

int fail(const QString& message)
{
    std::fprintf(stderr, "nubo-server: %s\n", message.toLocal8Bit().constData());
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    // Without TZ the C library re-reads the zone file on every local-time conversion, which
    // dominates turning stored dates into wire values; the zone stays the system's.
    if (qEnvironmentVariableIsEmpty("TZ") && QFile::exists(QStringLiteral("/etc/localtime")))
        qputenv("TZ", ":/etc/localtime");
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("nubo-server"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Application server: serves the account sets in DIR."));
    parser.addHelpOption();
    const QCommandLineOption dataOpt(QStringLiteral("data"), QStringLiteral("Data folder (created when missing)."),
                                     QStringLiteral("DIR"));
    const QCommandLineOption portOpt(QStringLiteral("port"), QStringLiteral("TCP port (default 211)."),
                                     QStringLiteral("N"), QStringLiteral("211"));
    const QCommandLineOption listenOpt(QStringLiteral("listen"),
                                       QStringLiteral("Address to listen on (default 127.0.0.1)."),
                                       QStringLiteral("ADDRESS"), QStringLiteral("127.0.0.1"));
    const QCommandLineOption initOpt(QStringLiteral("init"),
                                     QStringLiteral("Create the account set NAME when it does not exist."),
                                     QStringLiteral("NAME"));
    parser.addOptions({dataOpt, portOpt, listenOpt, initOpt});
    parser.process(app);

    if (!parser.isSet(dataOpt) || parser.value(dataOpt).isEmpty())
        return fail(QStringLiteral("--data DIR is required"));
    bool portOk = false;
    const uint port = parser.value(portOpt).toUInt(&portOk);
    if (!portOk || port > 65535)
        return fail(QStringLiteral("invalid port %1").arg(parser.value(portOpt)));
    QHostAddress address;
    if (!address.setAddress(parser.value(listenOpt)))
        return fail(QStringLiteral("invalid listen address %1").arg(parser.value(listenOpt)));

    server::Server server(parser.value(dataOpt));
    if (!server.ok())
        return fail(server.errorString());

    if (parser.isSet(initOpt)) {
        const QString name = parser.value(initOpt);
        if (!server.accountSetExists(name)) {
            QString error;
            if (!server.createAccountSet(name, name, &error))
                return fail(QStringLiteral("cannot create account set %1: %2").arg(name, error));
            server::logLine(QStringLiteral("account set %1 created").arg(name));
        }
    }

    if (!server.listen(address, quint16(port)))
        return fail(QStringLiteral("cannot listen on %1:%2: %3").arg(address.toString()).arg(port).arg(server.errorString()));

    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    QTimer quitCheck;
    QObject::connect(&quitCheck, &QTimer::timeout, &app, [] {
        if (g_quit)
            QCoreApplication::quit();
    });
    quitCheck.start(200);
    const int rc = app.exec();
    server.stop();
    return rc;
}
