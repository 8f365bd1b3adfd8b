// The client program: the shell's entry, with the server hosted in-process on the workstation's
// data folder when "本地计算机" is chosen and no server listens there.
#include "core/util/ProcessStart.h"
#include "admin/printserver/PrintServerSet.h"
#include "admin/tools/uFactorySetup.h"
#include "app/MenuTargets.h"
#include "bills/entry/EntryLinks.h"
#include "bills/framework/BaseBillForm.h"
#include "bills/production/ProduceBills.h"
#include "bills/stock/StockChangeBills.h"
#include "bills/trade/SellBuyBills.h"
#include "core/server/Connection.h"
#include "core/util/IniFile.h"
#include "masterdata/goods/GoodsEdit.h"
#include "masterdata/select/uSelectBasic.h"
#include "online/cloud/DataSynchroServer.h"
#include "app/offline/OfflineWork.h"
#include "retail/till/RetailTill.h"
#include "server/core/Server.h"
#include "shell/Entry.h"
#include "shell/MainWindow.h"
#include "wire/Channel.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>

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

// A server call that fails where no caller catches it (the connection lost and the user chose
// not to reconnect) ends the action it belongs to, not the program; the user was told already.
class TProgramApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (const ServerError& e) {
            qWarning("server call failed: %s", e.what());
            return false;
        }
    }
};

} // namespace

int main(int argc, char** argv)
{
#ifdef YCB_PROGRAM_IN_TEST
    PrepareProcess(nullptr); // the test's process stays as the test started it
#else
    PrepareProcess(argv);
#endif
    TProgramApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("yichebao"));

    EmbeddedServer embedded;
    SetEmbeddedServerFactory([&embedded] { return embedded.openSession(); });
    InstallGoodsEditor();
    InstallSelectBasic();
    RegisterMenuTargets();
    InstallSellBuyBills();
    InstallStockChangeBills();
    InstallProduceBills();
    InstallRetailTill();
    InstallBillEntryLinks();
    InstallBillErrorHooks();
    ycb::cloud::InstallCloudSync();
    ycb::offline::InstallOfflineWork();
    SetOfflineCacheDrop([] { return ycb::offline::DropOfflineData(); });
    InstallPrintServer();
    TfrmBaseBillForm::PostedBillServices() = {[](int id, int type, int mobile) { ycb::cloud::UploadPostedBill(id, type, mobile); },
                                              [](int id, int type) { ycb::offline::PushBillToWeChat(id, type); }};
    const int rc = RunProgram(app);
    UninstallPrintServer();
    ycb::offline::UninstallOfflineWork();
    SetEmbeddedServerFactory({});
    return rc;
}
