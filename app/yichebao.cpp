// The client program: the shell's entry, with the server hosted in-process on the workstation's
// data folder when "本地计算机" is chosen and no server listens there.
#include "core/server/Connection.h"
#include "core/util/IniFile.h"
#include "server/core/Server.h"
#include "shell/Entry.h"
#include "wire/Channel.h"

#include <QApplication>
#include <QDir>

namespace {

const char kDefaultAccountSet[] = "TovraQX0001";

// The embedded server, created on the first connection; it outlives the data module, whose
// sign-off still goes through it.
struct EmbeddedServer {
    std::unique_ptr<server::Server> server;

    std::unique_ptr<wire::Endpoint> openSession()
    {
        if (!server) {
            const QString dataDir = GetWorkstationFolder() + QStringLiteral("data");
            QDir().mkpath(dataDir);
            auto s = std::make_unique<server::Server>(dataDir);
            if (!s->ok()) {
                qWarning("embedded server: %s", qPrintable(s->errorString()));
                return nullptr;
            }
            const QString name = QLatin1String(kDefaultAccountSet);
            QString error;
            if (!s->accountSetExists(name) && !s->createAccountSet(name, name, &error))
                qWarning("embedded server: %s", qPrintable(error));
            server = std::move(s);
        }
        return server->openInProcessSession();
    }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("yichebao"));

    EmbeddedServer embedded;
    SetEmbeddedServerFactory([&embedded] { return embedded.openSession(); });
    const int rc = RunProgram(app);
    SetEmbeddedServerFactory({});
    return rc;
}
