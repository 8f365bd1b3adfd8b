// 10,000 goods rows of an .xlsx imported through the goods list's 导入, as a user runs it (the
// question and the file dialog answered), against an in-process server: the sheet read, each
// row's four saves, the progress window and the list reloaded.
#include "bench/WidgetBenchMain.h"
#include "forms/FormsSetup.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "forms/SheetImport.h"
#include "core/login/LoginContext.h"
#include "core/server/Calls.h"
#include "core/server/Connection.h"
#include "core/server/DataModule.h"
#include "masterdata/BasicInfoList.h"
#include "server/core/Log.h"
#include "server/core/Server.h"
#include "server/store/Db.h"
#include "tests/support/SheetFile.h"
#include "wire/Channel.h"

#include <QAction>
#include <QApplication>
#include <QTcpServer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

const int kRows = qEnvironmentVariableIntValue("YCB_IMPORT_ROWS") > 0 ? qEnvironmentVariableIntValue("YCB_IMPORT_ROWS") : 10000;

struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<server::Server> srv;
    std::unique_ptr<TDataModule1> dm;
    QString book;
    int run = 0;

    Fixture()
    {
        server::setLogEnabled(false);
        srv = std::make_unique<server::Server>(dir.path());
        QString error;
        srv->createAccountSet(QStringLiteral("TovraQX0001"), QStringLiteral("性能"), &error);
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
        LoginContext().CompanyID = QStringLiteral("00001");
        InstallMessageForms();
    }
    // A sheet of new goods (codes and barcodes of their own per run).
    QString writeBook()
    {
        ++run;
        QList<QStringList> rows{{QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("商品条码"),
                                 QStringLiteral("规格"), QStringLiteral("零售价"), QStringLiteral("最近进价"),
                                 QStringLiteral("成本算法"), QStringLiteral("备注")}};
        for (int i = 1; i <= kRows; ++i)
            rows << QStringList{QStringLiteral("R%1-%2").arg(run).arg(i), QStringLiteral("导入商品%1号%2").arg(i).arg(run),
                                QStringLiteral("69%1%2").arg(run).arg(i, 8, 10, QLatin1Char('0')), QStringLiteral("500ml"),
                                QString::number(10 + i % 90), QString::number(5 + i % 40), QStringLiteral("加权平均法"),
                                QStringLiteral("批量导入")};
        const QString path = dir.filePath(QStringLiteral("goods%1.xlsx").arg(run));
        testsupport::WriteSheetFile(path, rows);
        return path;
    }
};

void BM_ImportGoods10k(benchmark::State& state)
{
    static Fixture fixture;
    int lastProgress = 0;
    const TImportProgressHook previous = SetImportProgressHook([&](int at, int) { lastProgress = at; });
    for (auto _ : state) {
        state.PauseTiming();
        const QString book = fixture.writeBook();
        TfrmBasicInfo w(303, 'P', QStringLiteral("00000"), 0);
        w.ShowBasicInfoData();
        lastProgress = 0;
        state.ResumeTiming();
        ScopedModalHook files([&](QDialog& d) {
            if (!testsupport::ChooseFileIn(d, book))
                d.reject();
        });
        ScopedMessageAnswers answers({QStringLiteral("myok"), QStringLiteral("myok")});
        w.tbConversion->trigger();
        if (answers.texts().value(1) != QStringLiteral("导入数据完成，成功[%1]条,失败[0]条!\r失败信息:\r").arg(kRows))
            state.SkipWithError(answers.texts().value(1).toStdString().c_str());
        if (lastProgress != kRows)
            state.SkipWithError("the progress did not reach the last row");
    }
    SetImportProgressHook(previous);
}
BENCHMARK(BM_ImportGoods10k)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char** argv) { return runWidgetBenchmarks(argc, argv); }
