// nubo-server: serves the account sets of a data folder over TCP.
#include "core/util/ProcessStart.h"
#include "server/core/Log.h"
#include "server/core/LoginThrottle.h"
#include "server/core/Server.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QHostAddress>
#include <QTimer>
#include <atomic>
#include <csignal>
#include <cstdio>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// Set by the signal handler and read by the timer in main, which does the actual quitting.
std::atomic<bool> g_quit{false};

// Runs in signal context, where Qt calls, allocation and locks are not allowed, so it does nothing
// but store the flag.
void onSignal(int)
{
    g_quit = true;
}

// SIGTERM and SIGINT ask for a clean stop; a second one ends the process at once.
void catchStopSignals()
{
    // Zeroed first, so no field that is not set below carries a stray value into sigaction.
    struct sigaction sa = {};
    sa.sa_handler = onSignal;
    // The default action comes back as soon as the handler is entered, and for that signal alone:
    // a second SIGTERM kills the process, while a SIGINT after one SIGTERM still goes through the
    // handler once.
    sa.sa_flags = SA_RESETHAND;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
}

// Qt's warnings (the SQL translator reports refused texts that way) go into the log, cut like
// every other line.
void toLog(QtMsgType, const QMessageLogContext&, const QString& message)
{
    // The severity and source position are dropped. Qt calls the handler on whichever thread
    // issues the message, so this must not rely on running in the main thread.
    server::logLine(message);
}

// Returns the exit code, so a failed check in main is a single return statement. It writes to
// stderr rather than the log, as most callers run before the server exists.
int fail(const QString& message)
{
    std::fprintf(stderr, "nubo-server: %s\n", message.toLocal8Bit().constData());
    return 1;
}

// An option for a time limit in whole seconds, 0 for none.
QCommandLineOption secondsLimit(const char* name, const char* what, int defaultMs)
{
    // The limits are held in milliseconds but typed and shown in seconds. The division drops any
    // remainder, so a default of 1500 ms would become "1", and that text is parsed back as the
    // limit when the option is not given.
    const QString def = QString::number(defaultMs / 1000);
    return QCommandLineOption(QString::fromLatin1(name),
                              QStringLiteral("%1 (default %2, 0: never).").arg(QLatin1String(what), def),
                              QStringLiteral("SECONDS"), def);
}

// A whole number of seconds >= 0 for option `opt`, as milliseconds.
bool secondsOption(const QCommandLineParser& parser, const QCommandLineOption& opt, int* ms)
{
    // Empty text, a sign as in "-5" and a fraction as in "1.5" all fail in toUInt. On failure *ms
    // keeps its old value.
    bool ok = false;
    const uint s = parser.value(opt).toUInt(&ok);
    // The cap of one day also keeps the product below inside an int: 86400 s gives 86400000 ms.
    if (!ok || s > 24u * 3600u)
        return false;
    *ms = int(s) * 1000;
    return true;
}

// A report's large buffers (a year's stock journal summed in memory, a packet of its rows) go
// back to the system when freed. By default glibc raises its mark for mapping a block alone after
// each such block is freed, and the next ones then come from the heaps of the sessions' threads,
// which keep them: under fifty sessions the server held twice what it used.
void returnLargeBlocks()
{
#if defined(__GLIBC__)
    // Setting the mark by hand also switches off glibc's own raising of it. It stays at 1 MiB (1
    // << 20), and blocks from that size up are normally mapped alone and unmapped when freed.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
}

} // namespace

int main(int argc, char** argv)
{
    PrepareProcess(argv);
    // Done before the application object and the server exist, so the mark holds before any
    // session allocates.
    returnLargeBlocks();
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
    // A default-built Limits supplies both the help texts and the option defaults. An option left
    // out therefore yields its default as text and goes through the same checks as a typed one.
    const server::Limits defaults;
    const QCommandLineOption maxConnOpt(QStringLiteral("max-connections"),
                                        QStringLiteral("TCP connections served at once; more are refused (default %1).")
                                            .arg(defaults.maxConnections),
                                        QStringLiteral("N"), QString::number(defaults.maxConnections));
    const QCommandLineOption anonOpt(QStringLiteral("max-before-login"),
                                     QStringLiteral("Connections not logged in yet served at once (default %1).").arg(defaults.maxBeforeLogin),
                                     QStringLiteral("N"), QString::number(defaults.maxBeforeLogin));
    const QCommandLineOption anonAddressOpt(
        QStringLiteral("max-before-login-per-address"),
        QStringLiteral("Connections of one address not logged in yet served at once (default %1).").arg(defaults.maxBeforeLoginPerAddress),
        QStringLiteral("N"), QString::number(defaults.maxBeforeLoginPerAddress));
    const QCommandLineOption idleOpt = secondsLimit("idle-timeout", "Close a logged-in connection after SECONDS without a request", defaults.idleMs);
    const QCommandLineOption loginIdleOpt =
        secondsLimit("login-timeout", "Close a connection not logged in after SECONDS without a request", defaults.loginIdleMs);
    const QCommandLineOption stallOpt =
        secondsLimit("frame-timeout", "Close a connection whose unfinished frame brings neither its end nor another 64 KiB for SECONDS", defaults.frameStallMs);
    const QCommandLineOption stmtOpt =
        secondsLimit("statement-timeout", "Stop an SQL statement that runs longer than SECONDS", defaults.statementMs);
    const QCommandLineOption linkOpt = secondsLimit(
        "link-timeout", "Give up a call of a shop's link to a head office on another server that is not answered whole within SECONDS",
        defaults.linkCallMs);
    const QCommandLineOption resultOpt(
        QStringLiteral("max-result-mb"),
        QStringLiteral("Memory in MiB the rows of one client SQL query may take; a larger one is refused (default %1, 0: no limit).")
            .arg(defaults.maxResultBytes >> 20),
        QStringLiteral("N"), QString::number(defaults.maxResultBytes >> 20));
    const server::LoginLimits loginDefaults;
    const QCommandLineOption lockAfterOpt(
        QStringLiteral("login-lock-after"),
        QStringLiteral("Lock an operator after N failed passwords, an address after five times as many (default %1).")
            .arg(loginDefaults.operatorLockAfter),
        QStringLiteral("N"), QString::number(loginDefaults.operatorLockAfter));
    const QCommandLineOption lockTimeOpt =
        secondsLimit("login-lock-time", "How long a lock after failed passwords lasts", loginDefaults.lockSeconds * 1000);
    parser.addOptions({dataOpt, portOpt, listenOpt, initOpt, maxConnOpt, anonOpt, anonAddressOpt, idleOpt, loginIdleOpt, stallOpt, stmtOpt,
                       linkOpt, resultOpt, lockAfterOpt, lockTimeOpt});
    // Ends the process itself on --help or an unknown option, so nothing below runs then. Every
    // option must have been added before this call.
    parser.process(app);

    if (!parser.isSet(dataOpt) || parser.value(dataOpt).isEmpty())
        return fail(QStringLiteral("--data DIR is required"));
    bool portOk = false;
    // Parsed wider than a port, so that 70000 is refused here; the cast to quint16 at listen would
    // turn it into 4464.
    const uint port = parser.value(portOpt).toUInt(&portOk);
    if (!portOk || port > 65535)
        return fail(QStringLiteral("invalid port %1").arg(parser.value(portOpt)));
    QHostAddress address;
    // Takes a literal IPv4 or IPv6 address and looks up no names, so "localhost" is refused.
    if (!address.setAddress(parser.value(listenOpt)))
        return fail(QStringLiteral("invalid listen address %1").arg(parser.value(listenOpt)));
    server::Limits limits;
    bool connOk = false;
    limits.maxConnections = parser.value(maxConnOpt).toInt(&connOk);
    if (!connOk || limits.maxConnections < 1)
        return fail(QStringLiteral("invalid --max-connections %1").arg(parser.value(maxConnOpt)));
    // Each option is paired with the field it fills, so a further count needs just one more pair.
    // Zero is refused here, unlike in the time limits below.
    for (const auto& [opt, n] : {std::pair{&anonOpt, &limits.maxBeforeLogin}, std::pair{&anonAddressOpt, &limits.maxBeforeLoginPerAddress}}) {
        bool ok = false;
        *n = parser.value(*opt).toInt(&ok);
        if (!ok || *n < 1)
            return fail(QStringLiteral("invalid --%1 %2").arg(opt->names().constFirst(), parser.value(*opt)));
    }
    for (const auto& [opt, ms] : {std::pair{&idleOpt, &limits.idleMs}, std::pair{&loginIdleOpt, &limits.loginIdleMs},
                                  std::pair{&stallOpt, &limits.frameStallMs}, std::pair{&stmtOpt, &limits.statementMs},
                                  std::pair{&linkOpt, &limits.linkCallMs}})
        if (!secondsOption(parser, *opt, ms))
            return fail(QStringLiteral("invalid --%1 %2").arg(opt->names().constFirst(), parser.value(*opt)));

    bool resultOk = false;
    const uint resultMb = parser.value(resultOpt).toUInt(&resultOk);
    if (!resultOk || resultMb > 1024u * 1024u)
        return fail(QStringLiteral("invalid --max-result-mb %1").arg(parser.value(resultOpt)));
    // Widened before the shift: 4096 MiB is 2^32 bytes, too much for 32 bits. The cap above allows
    // up to 1 TiB, and 0 stays 0.
    limits.maxResultBytes = qint64(resultMb) << 20;

    server::LoginLimits login;
    bool lockOk = false;
    login.operatorLockAfter = parser.value(lockAfterOpt).toInt(&lockOk);
    login.addressLockAfter = login.operatorLockAfter * 5;
    int lockMs = 0;
    // The lock time is read last, so lockMs is filled whenever this check passes.
    if (!lockOk || login.operatorLockAfter < 1 || !secondsOption(parser, lockTimeOpt, &lockMs))
        return fail(QStringLiteral("invalid --login-lock-after or --login-lock-time"));
    login.lockSeconds = lockMs / 1000;
    server::setLoginLimits(login);

    // Installed before the server is built, so warnings raised while it opens the data folder
    // reach the log too.
    qInstallMessageHandler(toLog);
    server::Server server(parser.value(dataOpt));
    if (!server.ok())
        return fail(server.errorString());
    // Set before listen, so that the first connection already falls under these limits.
    server.setLimits(limits);

    if (parser.isSet(initOpt)) {
        const QString name = parser.value(initOpt);
        // An existing set is left alone, so the same command line can be used at every start.
        if (!server.accountSetExists(name)) {
            QString error;
            if (!server.createAccountSet(name, name, &error))
                return fail(QStringLiteral("cannot create account set %1: %2").arg(name, error));
            server::logLine(QStringLiteral("account set %1 created").arg(name));
        }
    }

    // Comes after the creation of the --init set, so no client can connect before that set is
    // there.
    if (!server.listen(address, quint16(port)))
        return fail(QStringLiteral("cannot listen on %1:%2: %3").arg(address.toString()).arg(port).arg(server.errorString()));

    // Until here a stop signal has its default effect and ends the process during start-up.
    catchStopSignals();
    QTimer quitCheck;
    // The flag is polled from the event loop, where calling quit is allowed; a stop is noticed
    // within about 200 ms.
    QObject::connect(&quitCheck, &QTimer::timeout, &app, [] {
        if (g_quit)
            QCoreApplication::quit();
    });
    quitCheck.start(200);
    const int rc = app.exec();
    // Stops every running statement, ends the connections and closes their account sets: the
    // last connection of a set checkpoints its write-ahead log into the database file.
    server.stop();
    return rc;
}
