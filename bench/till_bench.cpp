// The till's scan: a barcode typed into the input box and Enter, the goods looked up among
// 100,000 goods by the server over loopback TCP, and the row filled, priced and totalled, until
// the cashier sees the row. The grid is cleared between scans so that each scan fills row 1.
// BM_ScanToRow1M scans the same way on a copy of the chain's year (bench/BenchSet.h).
#include "bench/WidgetBenchMain.h"
#include "bench/BenchSet.h"
#include "controls/edit/ExEdit.h"
#include "controls/grid/StringExGrid.h"
#include "forms/FormsSetup.h"
#include "core/login/LoginContext.h"
#include "core/login/Settings.h"
#include "core/server/Calls.h"
#include "core/server/Connection.h"
#include "core/server/DataModule.h"
#include "retail/till/uBill_PosRetail.h"
#include "server/core/Log.h"
#include "server/core/Server.h"
#include "server/store/Db.h"
#include "server/store/Password.h"

#include <QApplication>
#include <QHostAddress>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>

namespace {

constexpr int kTillGoods = 100000;
const QString kTillSet = QStringLiteral("TovraQX0001");

struct TillFixture {
    QTemporaryDir dir;
    std::unique_ptr<server::Server> srv;
    std::unique_ptr<TDataModule1> dm;
    std::unique_ptr<TfrmBillPosRetail> till;
    const bool fullSet;

    QString notReady; // why the full set is not there

    explicit TillFixture(bool full) : fullSet(full)
    {
        server::setLogEnabled(false);
        qputenv("YCB_HOME", dir.path().toUtf8());
        srv = std::make_unique<server::Server>(dir.path());
        QString error;
        if (full) {
            if (!benchset::installCopy(*srv, kTillSet, benchset::setPath(), &error)) {
                notReady = error;
                return;
            }
            addCashier();
        } else {
            srv->createAccountSet(kTillSet, QStringLiteral("性能"), &error);
            seed();
            addCashier();
        }
        srv->listen(QHostAddress::LocalHost, 0);
        dm = std::make_unique<TDataModule1>();
        dm->ServerHost = QStringLiteral("127.0.0.1");
        dm->AccountDBName = kTillSet;
        dm->ComConnect.Port = srv->serverPort();
        dm->Reconnect(false);
        LoginOperator(QStringLiteral("00007"), QStringLiteral("pw"));
        LoginContext().UserID = QStringLiteral("00007");
        LoginContext().CompanyID = QStringLiteral("00001");
        QString rights(8000, QLatin1Char('0'));
        for (int k = 1; k <= 5; ++k)
            rights[117 * 7 + k - 1] = QLatin1Char('1');
        LoginContext().RightsText = rights;
        InstallMessageForms();
        till = std::make_unique<TfrmBillPosRetail>();
        till->OpenBill(117, 0, QLatin1Char('B'), QLatin1Char('E'), false);
    }

    void seed()
    {
        QString error;
        auto db = store::Db::open(dir.filePath(kTillSet + QStringLiteral(".db")), &error);
        store::Transaction tx(*db);
        store::Stmt ware(db->handle(), QStringLiteral("INSERT INTO AAAAAFT(SelfID, ParentID, CodeName, LongName, Bopomofo, BarCode, "
                                                      "UnitName0, PriceRetail, NodeIndex) VALUES(?, '00000', ?, ?, ?, ?, '瓶', ?, 1)"));
        for (int i = 1; i <= kTillGoods; ++i) {
            ware.reset();
            ware.bindAll({QStringLiteral("G%1").arg(i, 7, 10, QLatin1Char('0')), QStringLiteral("W%1").arg(i, 6, 10, QLatin1Char('0')),
                          QStringLiteral("饮料%1").arg(i), QStringLiteral("YL%1").arg(i), QStringLiteral("69%1").arg(i, 11, 10, QLatin1Char('0')),
                          2.0 + i % 9});
            ware.step();
        }
        db->exec(QStringLiteral("UPDATE AAAAAFT SET NodeSum = %1 WHERE SelfID = '00000'").arg(kTillGoods));
        tx.commit();
    }

    void addCashier()
    {
        QString error;
        auto db = store::Db::open(dir.filePath(kTillSet + QStringLiteral(".db")), &error);
        store::Stmt op(db->handle(), QStringLiteral("INSERT INTO AAAAACV(PersonID, PassWord, \"Limit\") VALUES('00007', ?, '')"));
        op.bindAll({store::hashPassword(QStringLiteral("pw"))});
        op.step();
    }
};

std::unique_ptr<TillFixture>& tillFixtureSlot()
{
    static std::unique_ptr<TillFixture> f;
    return f;
}

// Scans barcodes from `first` on, in the fixture of the 100,000 goods or of the full set.
void scanToRow(benchmark::State& state, bool fullSet, int first)
{
    if (!tillFixtureSlot() || tillFixtureSlot()->fullSet != fullSet) {
        tillFixtureSlot().reset();
        tillFixtureSlot() = std::make_unique<TillFixture>(fullSet);
    }
    if (!tillFixtureSlot()->notReady.isEmpty()) {
        state.SkipWithError(("no full set: " + tillFixtureSlot()->notReady.toStdString()).c_str());
        return;
    }
    TfrmBillPosRetail& t = *tillFixtureSlot()->till;
    // The search mode that takes a code or a barcode; a barcode from the middle of the catalogue.
    t.SearchMode = 2;
    int n = 0;
    for (auto _ : state) {
        const int i = first + (n++ % 1000);
        t.EditName->setText(QStringLiteral("69%1").arg(i, 11, 10, QLatin1Char('0')));
        QTest::keyClick(t.EditName, Qt::Key_Return);
        state.PauseTiming();
        if (t.Rows[1].SelfID.isEmpty()) {
            state.SkipWithError("the scanned goods did not reach the row");
            break;
        }
        t.Rows[1].clear();
        t.MainGrid->ClearRow(1);
        state.ResumeTiming();
    }
}

void BM_ScanToRow(benchmark::State& state) { scanToRow(state, false, 50000); }
BENCHMARK(BM_ScanToRow)->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_ScanToRow1M(benchmark::State& state) { scanToRow(state, true, 10000); }
BENCHMARK(BM_ScanToRow1M)->Unit(benchmark::kMillisecond)->Iterations(200);

} // namespace

int main(int argc, char** argv)
{
    return runWidgetBenchmarks(argc, argv, {.afterRun = [] {
        tillFixtureSlot().reset();
    }});
}
