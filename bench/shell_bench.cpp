// Start-up figures on the embedded server: from the program's first window to the login wizard on
// screen, and from the wizard's first "next" to the logged-in main window.
#include "bench/WidgetBenchMain.h"
#include "forms/FormsSetup.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/LoginContext.h"
#include "core/server/Connection.h"
#include "core/server/DataModule.h"
#include "server/core/Server.h"
#include "shell/Entry.h"
#include "shell/MainWindow_QX.h"
#include "shell/uLogin.h"
#include "wire/Channel.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;

struct Fixture {
    QTemporaryDir home;
    std::unique_ptr<server::Server> server;
    std::unique_ptr<TDataModule1> dataModule;

    Fixture()
    {
        qputenv("YCB_HOME", home.path().toUtf8());
        server = std::make_unique<server::Server>(home.path() + QStringLiteral("/data"));
        QString error;
        server->createAccountSet(QStringLiteral("QXBench"), QStringLiteral("测试账套"), &error);
        SetEmbeddedServerFactory([this] { return server->openInProcessSession(); });
        PrepareProgram({});
        InstallMessageForms();
        dataModule = std::make_unique<TDataModule1>();
    }
    ~Fixture()
    {
        dataModule.reset();
        SetEmbeddedServerFactory({});
    }
};

void login(TfrmLogin& w)
{
    w.btnNextClick();
    w.MainGrid->setCurrentCell(0, 1);
    w.btnNextClick();
    if (w.nameMode())
        w.sbModeChangeClick();
    w.edtPersonID->setText(QStringLiteral("00000"));
    w.btnNextClick();
}

// The main window is built with its menus and rules and its start-up tick runs up to the wizard.
void BM_StartupToWizard(benchmark::State& state)
{
    Fixture f;
    for (auto _ : state) {
        const auto start = Clock::now();
        Clock::time_point shown;
        ScopedModalHook hook([&](QDialog& d) {
            if (auto* w = qobject_cast<TfrmLogin*>(&d)) {
                shown = Clock::now();
                w->reject();
            }
        });
        TfrmMainWindow_QX window;
        window.FormCreate();
        window.TagHiddenMenuItems(99);
        window.Timer1Timer();
        state.SetIterationTime(std::chrono::duration<double>(shown - start).count());
    }
}
BENCHMARK(BM_StartupToWizard)->UseManualTime()->Unit(benchmark::kMillisecond);

// Connecting, opening the account set, the password check and the rest of the start-up sequence:
// options, parameters, version test, menus by rights, the work-log line.
void BM_LoginToMainWindow(benchmark::State& state)
{
    Fixture f;
    for (auto _ : state) {
        TfrmMainWindow_QX window;
        window.FormCreate();
        window.TagHiddenMenuItems(99);
        Clock::time_point start, done;
        QObject::connect(&window, &TfrmMainWindow::loggedIn, [&] { done = Clock::now(); });
        ScopedModalHook hook([&](QDialog& d) {
            if (auto* w = qobject_cast<TfrmLogin*>(&d)) {
                start = Clock::now();
                login(*w);
            } else if (auto* box = qobject_cast<TfrmMessageForm*>(&d)) {
                box->OkBtn->click();
            }
        });
        window.Timer1Timer();
        if (done < start) {
            state.SkipWithError("login failed");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(done - start).count());
        window.SkipCloseQuery = true;
        ClearLoginOperator();
    }
}
BENCHMARK(BM_LoginToMainWindow)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return runWidgetBenchmarks(argc, argv); }
