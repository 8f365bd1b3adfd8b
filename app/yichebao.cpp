// The client program: creates the data module, connects to the server (hosting it in-process on
// the workstation's data folder when "本地计算机" is chosen and no server listens there) and shows
// the main window.
#include "core/server/DataModule.h"
#include "core/server/Prompt.h"
#include "core/server/WindowMessage.h"
#include "core/util/IniFile.h"
#include "server/core/Server.h"
#include "wire/Channel.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QStatusBar>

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

// Asks with a standard message box until the program's own message box is linked in.
QString askWithMessageBox(const QString& caption, const QString& text, const QString& buttons,
                          const QString&, const QString&)
{
    const QString keyword = buttons.toLower();
    const bool withCancel = keyword.contains(QLatin1String("cancel")) || keyword.contains(QLatin1String("no"));
    QMessageBox box(QMessageBox::Information, caption, QString(text).replace(u'\r', u'\n'),
                    withCancel ? QMessageBox::Ok | QMessageBox::Cancel : QMessageBox::Ok);
    return box.exec() == QMessageBox::Ok ? QStringLiteral("myok") : QStringLiteral("mycancel");
}

class MainWindow : public QMainWindow {
public:
    MainWindow()
    {
        setWindowTitle(QStringLiteral("驿车宝"));
        resize(1024, 700);
        auto* centre = new QLabel(QStringLiteral("驿车宝"), this);
        centre->setAlignment(Qt::AlignCenter);
        QFont f = centre->font();
        f.setPointSize(28);
        centre->setFont(f);
        setCentralWidget(centre);
        m_state = new QLabel(this);
        statusBar()->addWidget(m_state, 1);
    }

    void showConnection()
    {
        const TDataModule1& dm = *DataModule1;
        if (dm.ComConnect.Connected())
            m_state->setText(QStringLiteral("已连接服务器：%1%2　账套：%3")
                                 .arg(dm.ServerHost,
                                      dm.ComConnect.IsEmbedded() ? QStringLiteral("（内置服务）") : QString(),
                                      GetAccountDBName()));
        else
            m_state->setText(QStringLiteral("未连接服务器：%1").arg(dm.ServerHost));
    }

protected:
    bool event(QEvent* e) override
    {
        if (e->type() == TWindowMessageEvent::typeOf(kMsgOnlineState)) {
            showConnection();
            return true;
        }
        return QMainWindow::event(e);
    }

private:
    QLabel* m_state = nullptr;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("yichebao"));

    EmbeddedServer embedded;
    SetEmbeddedServerFactory([&embedded] { return embedded.openSession(); });
    SetMessagePrompt(askWithMessageBox);

    int rc = 0;
    {
        TDataModule1 dataModule;
        MainWindow window;
        dataModule.SetMessageReceiver(&window);
        dataModule.ServerHost = QStringLiteral("本地计算机");
        SetAccountDBName(QLatin1String(kDefaultAccountSet));
        dataModule.Reconnect(false);
        window.showConnection();
        window.show();
        rc = app.exec();
    }
    SetEmbeddedServerFactory({});
    return rc;
}
