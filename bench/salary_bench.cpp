// A month's salary sheet of 500 employees and 30 formula items: loaded from an in-process
// server, listed, every row computed (the formulas evaluated by the server) and painted.
#include "bench/WidgetBenchMain.h"
#include "admin/salary/SalaryCalls.h"
#include "admin/salary/uQueryPersonalSalaryInput.h"
#include "controls/grid/StringExGrid.h"
#include "core/login/LoginContext.h"
#include "core/server/Calls.h"
#include "core/server/Connection.h"
#include "core/server/DataModule.h"
#include "server/core/Log.h"
#include "server/core/Server.h"
#include "server/store/Db.h"
#include "wire/Channel.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtNetwork/QTcpServer>
#include <QtWidgets/QApplication>
#include <benchmark/benchmark.h>

namespace {

// Builds one server, client connection and set of formulas per run, then times load, compute and
// paint separately in each iteration over the same window. The employees are written straight into
// the database file before the client connects, while the items and formulas go through server
// calls and so need the login first. The window is created only if that whole setup succeeded.
constexpr int kEmployees = 500;
constexpr int kItems = 30;

// Members are destroyed in reverse order, so the temporary directory outlives the server that
// works in it. Any setup step that fails returns early and leaves ok false.
struct Session {
    QTemporaryDir dir;
    std::unique_ptr<server::Server> srv;
    std::unique_ptr<TDataModule1> dm;
    bool ok = false;

    Session()
    {
        server::setLogEnabled(false);
        srv = std::make_unique<server::Server>(dir.path());
        QString error;
        if (!srv->ok() || !srv->createAccountSet(QStringLiteral("bench"), QStringLiteral("bench"), &error))
            return;
        {
            // This block closes the statement and then the connection before the client logs in.
            // The single transaction spares a commit per row.
            auto db = store::Db::open(dir.filePath(QStringLiteral("bench.db")), &error);
            if (!db)
                return;
            db->exec(QStringLiteral("BEGIN"));
            store::Stmt ins(db->handle(), QStringLiteral("INSERT INTO AAAAADG(SelfID, ParentID, CodeName, LongName, NodeSum, BasicWage, Abdicate) "
                                                         "VALUES (?, '00000', ?, ?, 0, ?, 0)"));
            for (int i = 1; i <= kEmployees; ++i) {
                ins.reset();
                // Employee 7 gets SelfID 0000100007, code E7 and a base wage of 2007, so wages run
                // from 2001 to 2500.
                ins.bindAll({QStringLiteral("00001%1").arg(i, 5, 10, QLatin1Char('0')), QStringLiteral("E%1").arg(i),
                             QStringLiteral("职员%1").arg(i), 2000 + i});
                ins.step();
            }
            db->exec(QStringLiteral("COMMIT"));
        }
        // The factory captures this Session, so the destructor has to clear it.
        SetEmbeddedServerFactory([this]() -> std::unique_ptr<wire::Endpoint> { return srv->openInProcessSession(); });
        dm = std::make_unique<TDataModule1>();
        dm->ServerHost = QStringLiteral("本地计算机");
        dm->AccountDBName = QStringLiteral("bench");
        // Listening on port 0 makes the system pick a free port; closing the probe releases it
        // again and only the number is kept.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        dm->ComConnect.Port = probe.serverPort();
        probe.close();
        if (!dm->Reconnect(false) || LoginOperator(QStringLiteral("00000"), QString()) != 0)
            return;
        LoginContext().UserID = QStringLiteral("00000");
        LoginContext().CompanyID = QStringLiteral("00001");
        // Twenty add and ten deduct items: rates of the base salary, and conditions on it that
        // take the first item.
        for (int k = 1; k <= kItems; ++k) {
            const QString name = QStringLiteral("项目%1").arg(k);
            if (SrvAddSalaryItem(name, k <= 20 ? 1 : 0) != 0 || SrvAddFormulaItem(name) != 0)
                return;
            // Odd items pad k to two digits: item 1 is wage*0.01, item 29 wage*0.29. Even items
            // read item 1, which exists by then; at most 25, it always passes the <30 test, so the
            // wage alone picks the branch. For item 2, a wage of 2300 gives 23+2=25, and 2100
            // gives 2100/2=1050.
            const QString formula = k % 2 ? QStringLiteral("[基本工资]*0.%1").arg(k, 2, 10, QLatin1Char('0'))
                                          : QStringLiteral("开始\r\n如果 [基本工资]>2200 并且 [项目1]<30 则\r\n[项目1]+%1\r\n否则\r\n[基本工资]/%1\r\n结束\r\n").arg(k);
            if (SrvSaveFormula(name, formula) != 0)
                return;
        }
        ok = true;
    }
    ~Session()
    {
        // The client goes first, while the server is still alive.
        dm.reset();
        SetEmbeddedServerFactory({});
    }
};

} // namespace

static void BM_SalarySheet500(benchmark::State& state)
{
    Session session;
    if (!session.ok) {
        state.SkipWithError("server session not ready");
        return;
    }
    auto* w = new TfrmQueryPersonalSalaryInput;
    w->Year = QStringLiteral("2026");
    w->Month = QStringLiteral("12");
    w->EndYear = w->Year;
    w->EndMonth = w->Month;
    w->resize(1280, 800);
    w->DefineSalaryColumns();
    w->show();
    // Handles the events queued by show() before any timer starts.
    QCoreApplication::processEvents();
    double load = 0, compute = 0, paint = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        t.start();
        w->LoadSalarySheet();
        w->ShowClassRows(QString(), true);
        load += double(t.nsecsElapsed());
        t.start();
        w->ComputeAllRows();
        compute += double(t.nsecsElapsed());
        t.start();
        // repaint() paints before it returns, whereas update() would only queue the work outside
        // the timed span.
        w->MainGrid->viewport()->repaint();
        paint += double(t.nsecsElapsed());
    }
    // Turns summed nanoseconds into milliseconds per iteration: 600e6 ns over 3 iterations gives
    // 200.
    const double n = double(state.iterations()) * 1e6;
    state.counters["loadMs"] = load / n;
    state.counters["computeMs"] = compute / n;
    state.counters["paintMs"] = paint / n;
    state.counters["columns"] = w->MainGrid->ColCount();
    double net = 0;
    int rows = 0;
    // Runs after the timed loop and starts below row 0; the total lets runs be compared for equal
    // results.
    for (int r = 1; r < w->MainGrid->RowCount(); ++r)
        if (w->IsEmployeeRow(r)) {
            ++rows;
            net += w->MainGrid->GetGridCell(w->NetCol, r).toDouble();
        }
    state.counters["rows"] = rows;
    state.counters["net"] = net;
    w->Modified = false;
    // Deleted here, before session leaves scope and takes the data module with it.
    delete w;
}
BENCHMARK(BM_SalarySheet500)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) { return runWidgetBenchmarks(argc, argv); }
