// Opening the partner list on a class of 10,000 partners: the server's list, the pull and the
// filling of the grid, against an in-process server.
#include "core/login/LoginContext.h"
#include "core/server/Calls.h"
#include "core/server/Connection.h"
#include "core/server/DataModule.h"
#include "masterdata/BasicInfoList.h"
#include "server/core/Log.h"
#include "server/core/Server.h"
#include "server/store/Db.h"
#include "wire/Channel.h"

#include <QApplication>
#include <QTcpServer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<server::Server> srv;
    std::unique_ptr<TDataModule1> dm;

    Fixture()
    {
        server::setLogEnabled(false);
        srv = std::make_unique<server::Server>(dir.path());
        QString error;
        srv->createAccountSet(QStringLiteral("TovraQX0001"), QStringLiteral("性能"), &error);
        {
            auto db = store::Db::open(dir.filePath(QStringLiteral("TovraQX0001.db")), &error);
            store::Transaction tx(*db);
            store::Stmt ins(db->handle(),
                            QStringLiteral("INSERT INTO AAAAABY(SelfID, ParentID, CodeName, LongName, ShortName, NodeIndex, "
                                           "isClient, Telephone, Address, ReceiveSumTo) VALUES(?, '00000', ?, ?, ?, 1, 1, "
                                           "'021-88886666', '上海市浦东新区世纪大道100号', 12.5)"));
            for (int i = 1; i <= 10000; ++i) {
                ins.reset();
                ins.bindAll({QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0')), QStringLiteral("C%1").arg(i),
                             QStringLiteral("往来单位测试%1号").arg(i), QStringLiteral("测试%1").arg(i)});
                ins.step();
            }
            db->exec(QStringLiteral("UPDATE AAAAABY SET NodeSum = 10000 WHERE SelfID = '00000'"));
            tx.commit();
        }
        SetEmbeddedServerFactory([this] { return srv->openInProcessSession(); });
        dm = std::make_unique<TDataModule1>();
        dm->ServerHost = QStringLiteral("本地计算机");
        dm->AccountDBName = QStringLiteral("TovraQX0001");
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        dm->ComConnect.Port = probe.serverPort();
        probe.close();
        dm->Reconnect(false);
        LoginOperator(QStringLiteral("00000"), QString());
        LoginContext().UserID = QStringLiteral("00000");
    }
};

void BM_ListOpen10k(benchmark::State& state)
{
    static Fixture fixture;
    for (auto _ : state) {
        TfrmBasicInfo w(304, 'B', QStringLiteral("00000"), 0);
        const bool ok = w.ShowBasicInfoData();
        if (!ok || w.FilledRows() != 10000)
            state.SkipWithError("the list did not open with 10,000 partners");
        benchmark::DoNotOptimize(w.FilledRows());
    }
}
BENCHMARK(BM_ListOpen10k)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
