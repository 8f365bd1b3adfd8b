// Opening the partner list on a class of 10,000 partners: the server's list, the pull and the
// filling of the grid, against an in-process server. The pinyin codes of 100,000 goods rebuilt:
// read, computed and written back in one transaction. Saving one partner into a table of 100 and
// of 10,000 through the wire: the save must not scan the table.
#include "bench/WidgetBenchMain.h"
#include "core/login/LoginContext.h"
#include "core/server/Calls.h"
#include "core/server/Connection.h"
#include "core/server/DataModule.h"
#include "masterdata/BasicInfoList.h"
#include "masterdata/BatchCreatePinYin.h"
#include "server/core/Log.h"
#include "server/core/Server.h"
#include "server/store/Db.h"
#include "wire/Channel.h"

#include <QApplication>
#include <QTcpServer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

// `count` partners under the root of a new account set.
void fillPartners(const QString& dbPath, int count)
{
    QString error;
    auto db = store::Db::open(dbPath, &error);
    store::Transaction tx(*db);
    store::Stmt ins(db->handle(),
                    QStringLiteral("INSERT INTO AAAAABY(SelfID, ParentID, CodeName, LongName, ShortName, NodeIndex, "
                                   "isClient, Telephone, Address, ReceiveSumTo) VALUES(?, '00000', ?, ?, ?, 1, 1, "
                                   "'021-88886666', '上海市浦东新区世纪大道100号', 12.5)"));
    for (int i = 1; i <= count; ++i) {
        ins.reset();
        ins.bindAll({QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0')), QStringLiteral("C%1").arg(i),
                     QStringLiteral("往来单位测试%1号").arg(i), QStringLiteral("测试%1").arg(i)});
        ins.step();
    }
    db->exec(QStringLiteral("UPDATE AAAAABY SET NodeSum = %1 WHERE SelfID = '00000'").arg(count));
    tx.commit();
}

// `count` goods with Chinese names under the root.
void fillGoods(const QString& dbPath, int count)
{
    QString error;
    auto db = store::Db::open(dbPath, &error);
    store::Transaction tx(*db);
    store::Stmt ins(db->handle(), QStringLiteral("INSERT INTO AAAAAFT(SelfID, ParentID, CodeName, LongName, NodeIndex) "
                                                 "VALUES(?, '00000', ?, ?, 1)"));
    static const QString names[] = {QStringLiteral("机油滤清器"), QStringLiteral("刹车片前轮"), QStringLiteral("火花塞铱金"),
                                    QStringLiteral("空气滤芯"), QStringLiteral("雨刮器总成")};
    for (int i = 1; i <= count; ++i) {
        ins.reset();
        ins.bindAll({QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')), QStringLiteral("P%1").arg(i),
                     names[i % 5] + QString::number(i)});
        ins.step();
    }
    tx.commit();
}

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
        fillPartners(dir.filePath(QStringLiteral("TovraQX0001.db")), 10000);
        fillGoods(dir.filePath(QStringLiteral("TovraQX0001.db")), 100000);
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

Fixture& listFixture()
{
    static Fixture fixture;
    return fixture;
}

void BM_ListOpen10k(benchmark::State& state)
{
    static Fixture& fixture = listFixture();
    for (auto _ : state) {
        TfrmBasicInfo w(304, 'B', QStringLiteral("00000"), 0);
        const bool ok = w.ShowBasicInfoData();
        if (!ok || w.FilledRows() != 10000)
            state.SkipWithError("the list did not open with 10,000 partners");
        benchmark::DoNotOptimize(w.FilledRows());
    }
}
BENCHMARK(BM_ListOpen10k)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_PinyinRebuild100k(benchmark::State& state)
{
    static Fixture& fixture = listFixture();
    (void)fixture;
    for (auto _ : state) {
        if (RebuildKind(QStringLiteral("AAAAAFT"), false) < 100000)
            state.SkipWithError("the codes of 100,000 goods were not written");
    }
}
BENCHMARK(BM_PinyinRebuild100k)->Unit(benchmark::kMillisecond)->Iterations(3);

// A server of its own with `count` partners and the administrator logged in on a connection.
struct SaveFixture {
    QTemporaryDir dir;
    std::unique_ptr<server::Server> srv;
    std::unique_ptr<wire::Channel> ch;
    int saved = 0;

    explicit SaveFixture(int count)
    {
        server::setLogEnabled(false);
        srv = std::make_unique<server::Server>(dir.path());
        QString error;
        const QString set = QStringLiteral("TovraQX%1").arg(count);
        srv->createAccountSet(set, QStringLiteral("性能"), &error);
        fillPartners(dir.filePath(set + QStringLiteral(".db")), count);
        ch = std::make_unique<wire::InProcessChannel>(srv->openInProcessSession());
        byName(QStringLiteral("ChangeDataBase"), {set, QString(), QString(), 0});
        byName(QStringLiteral("LoginOperator"), {QStringLiteral("00000"), QString(), 0});
    }
    void byName(const QString& name, const QVariantList& args)
    {
        wire::Request q;
        q.kind = wire::Request::Kind::CallByName;
        q.name = name;
        q.args = args;
        ch->call(q);
    }
    // 1001 of a new partner under the root with its own code and name; the result code.
    qint64 saveOne()
    {
        ++saved;
        QVariantList a{QStringLiteral("00000"), QStringLiteral("00001"), QStringLiteral("QX"), 0, QStringLiteral("00000"),
                       QStringLiteral("AAAAABY"), QStringLiteral("新增往来单位%1号").arg(saved), QString(),
                       QStringLiteral("N%1").arg(saved)};
        while (a.size() < 50)
            a << QVariant(QString());
        for (int i : {19, 20, 21, 22, 25, 30, 31, 32, 33, 34, 35, 36, 37, 38, 41})
            a[i] = 0;
        a[44] = -1;
        a[49] = 0;
        wire::Request q;
        q.kind = wire::Request::Kind::Call;
        q.disp = 1001;
        q.args = a;
        const wire::Reply r = ch->call(q);
        return r.error.isEmpty() && !r.args.isEmpty() ? r.args.last().toLongLong() : -999;
    }
};

void savePartners(benchmark::State& state, SaveFixture& fixture)
{
    for (auto _ : state)
        if (fixture.saveOne() < 0)
            state.SkipWithError("the partner was not saved");
}

// The save fixtures by partner count. They go before main() returns: their sessions' release
// hooks use the server's static state, which is gone by the time static objects are destroyed.
std::map<int, std::unique_ptr<SaveFixture>>& saveFixtures()
{
    static std::map<int, std::unique_ptr<SaveFixture>> fixtures;
    return fixtures;
}

SaveFixture& saveFixture(int count)
{
    auto& f = saveFixtures()[count];
    if (!f)
        f = std::make_unique<SaveFixture>(count);
    return *f;
}

void BM_SavePartner100(benchmark::State& state)
{
    savePartners(state, saveFixture(100));
}
BENCHMARK(BM_SavePartner100)->Unit(benchmark::kMicrosecond)->Iterations(200);

void BM_SavePartner10k(benchmark::State& state)
{
    savePartners(state, saveFixture(10000));
}
BENCHMARK(BM_SavePartner10k)->Unit(benchmark::kMicrosecond)->Iterations(200);

} // namespace

int main(int argc, char** argv)
{
    return runWidgetBenchmarks(argc, argv, {.afterRun = [] {
        saveFixtures().clear();
    }});
}
