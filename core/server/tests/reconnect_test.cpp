/*
 * Drives TDataModule1 through connecting, losing the server, prompting and signing off, against a
 * fake embedded server. The fixture installs a factory that hands out FakeEndpoint sessions, and
 * the shared FakeServerState records the requests and decides the replies. Tests steer it through
 * handler, down and dropNext, and read back the requests and the session count. MessageSink stands
 * in for the main window, and ScopedMessagePrompt answers the dialogs. The factory is global, so
 * TearDown has to remove it.
 */
#include "FakeServer.h"

#include "core/server/Calls.h"
#include "core/server/DataModule.h"
#include "core/server/Prompt.h"
#include "core/server/WindowMessage.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

// Records the 1132 messages the data module posts to the main window.
class MessageSink : public QObject {
public:
    QList<qint64> onlineStates;
    bool event(QEvent* e) override
    {
        if (e->type() == TWindowMessageEvent::typeOf(kMsgOnlineState)) {
            // The cast relies on the type check just above it.
            onlineStates.append(static_cast<TWindowMessageEvent*>(e)->wParam());
            return true;
        }
        return QObject::event(e);
    }
    // Posted events wait in a queue and no event loop runs here, so they are delivered by hand.
    // The list is emptied on return, and each call reports only what came since the last one.
    QList<qint64> take()
    {
        QCoreApplication::sendPostedEvents(this);
        return std::exchange(onlineStates, {});
    }
};

class Reconnect : public ::testing::Test {
protected:
    void SetUp() override
    {
        state = std::make_shared<FakeServerState>();
        state->handler = openingCallsSucceed;
        SetEmbeddedServerFactory([s = state]() -> std::unique_ptr<wire::Endpoint> {
            // Counted before the down check, so failed attempts count too. The prompt tests use
            // this number to see how many attempts were made.
            ++s->sessionsOpened;
            if (s->down)
                return nullptr;
            // Every session shares the one state, so requests from before and after a reconnect
            // end up in the same list.
            return std::make_unique<FakeEndpoint>(s);
        });
        dm = std::make_unique<TDataModule1>();
        // The text that allows the embedded server; with an ordinary host name the factory would
        // not be used.
        dm->ServerHost = QStringLiteral("本地计算机");
        dm->ComConnect.Port = freeLoopbackPort();
        dm->AccountDBName = QStringLiteral("TovraQX0001");
        dm->OfflineDBName = QStringLiteral("TovraQX0001_Offline");
        dm->SetMessageReceiver(&sink);
    }
    void TearDown() override
    {
        // The module goes first, because its destructor may still send a request while the factory
        // and the state are in place.
        dm.reset();
        SetEmbeddedServerFactory({});
    }

    std::shared_ptr<FakeServerState> state;
    MessageSink sink;
    std::unique_ptr<TDataModule1> dm;
};

} // namespace

TEST_F(Reconnect, OpensTheAccountSetThroughTheOpeningCalls)
{
    ASSERT_TRUE(dm->Reconnect(false));
    EXPECT_TRUE(dm->ComConnect.Connected());
    EXPECT_TRUE(dm->ComConnect.IsEmbedded());
    EXPECT_TRUE(dm->IsOnline);
    ASSERT_EQ(state->named("ConnectDb").size(), 1);
    // The last argument is the slot for the result: it goes out as 0 and the reply carries the
    // server's answer in it.
    EXPECT_EQ(state->named("ConnectDb")[0].args, (QVariantList{QStringLiteral("QX"), 0}));
    ASSERT_EQ(state->named("ChangeDataBase").size(), 1);
    EXPECT_EQ(state->named("ChangeDataBase")[0].args,
              (QVariantList{QStringLiteral("TovraQX0001"), QString(), QString(), 0}));
    EXPECT_EQ(sink.take(), (QList<qint64>{1}));
}

TEST_F(Reconnect, ANonZeroResultOfTheOpeningCallsIsAFailureWithoutMessage)
{
    for (const char* failing : {"ConnectDb", "ChangeDataBase"}) {
        state->handler = [failing](const wire::Request& r) {
            wire::Reply reply = openingCallsSucceed(r);
            if (r.name == QLatin1String(failing))
                reply.args.last() = -1;
            return reply;
        };
        // Starting at 1 shows that a failure adds to the counter instead of setting it to a fixed
        // number.
        dm->ReconnectFailures = 1;
        EXPECT_FALSE(dm->Reconnect(false)) << failing;
        EXPECT_EQ(dm->ReconnectFailures, 2) << failing;
        EXPECT_TRUE(sink.take().isEmpty()) << failing;
    }
    EXPECT_TRUE(state->named("ChangeDataBase").size() == 1) << "ChangeDataBase follows only a good ConnectDb";
}

TEST_F(Reconnect, OfflineWithoutALocalServerSelectsOnlineAgain)
{
    EXPECT_FALSE(dm->Reconnect(true));
    EXPECT_EQ(dm->ReconnectFailures, 1);
    EXPECT_FALSE(dm->ComConnect.Connected());
    // The same value that a successful online connect posts, so the main window returns to its
    // online state although nothing is connected.
    EXPECT_EQ(sink.take(), (QList<qint64>{1}));
    EXPECT_EQ(state->sessionsOpened, 0) << "offline mode never falls back to the embedded server";
}

TEST_F(Reconnect, ServerDownPromptsAfterThreeSilentAttemptsAndOnEveryFurtherFailure)
{
    state->down = true;
    struct Prompt {
        QString caption, text, buttons;
        int attemptsBefore;
    };
    // Each entry keeps the session count at the moment of the prompt, which shows how many
    // attempts came before it.
    QList<Prompt> prompts;
    ScopedMessagePrompt answerer([&](const QString& caption, const QString& text, const QString& buttons,
                                     const QString&, const QString&) {
        prompts.append({caption, text, buttons, state->sessionsOpened});
        if (prompts.size() == 2)
            state->down = false; // the server is back before the second "确定"
        return QStringLiteral("myok");
    });

    // The call doesn't return until a connection stands. Attempts 1 to 3 fail, the first prompt is
    // confirmed, 4 to 6 fail, and the second prompt brings the server back, so attempt 7 succeeds.
    TAppServer server = dm->GetAppServer();
    EXPECT_EQ(server.connection(), &dm->ComConnect);
    EXPECT_TRUE(dm->ComConnect.Connected());
    ASSERT_EQ(prompts.size(), 2);
    EXPECT_EQ(prompts[0].caption, QStringLiteral("提示"));
    EXPECT_EQ(prompts[0].text,
              QStringLiteral("客户端和服务连接中断，可能是网络断开或服务器已关闭，\r点[确定]重新连接，[取消]进入离线模式。"));
    EXPECT_EQ(prompts[0].buttons, QStringLiteral("myokcancel"));
    EXPECT_EQ(prompts[0].attemptsBefore, 3);
    // "确定" resets the counter: three more silent attempts before the next prompt.
    EXPECT_EQ(prompts[1].attemptsBefore, 6);
    EXPECT_EQ(state->sessionsOpened, 7);
    EXPECT_EQ(dm->ReconnectFailures, 0);
    // A single message in total: the six failed attempts post nothing.
    EXPECT_EQ(sink.take(), (QList<qint64>{1}));
}

TEST_F(Reconnect, OfflineChoiceSaysOnceThatItIsNotAvailableAndTheCallFails)
{
    state->down = true;
    QStringList texts;
    ScopedMessagePrompt answerer([&](const QString&, const QString& text, const QString& buttons, const QString&,
                                     const QString&) {
        texts << text;
        // The buttons tell the two dialogs apart. The question with two buttons is answered with
        // cancel, and the notice that follows has only its OK to press.
        return buttons == QLatin1String("myokcancel") ? QStringLiteral("mycancel") : QStringLiteral("myok");
    });
    EXPECT_THROW(dm->GetAppServer(), ServerConnectionError);
    ASSERT_EQ(texts.size(), 2) << texts.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(texts[0].contains(QStringLiteral("[取消]进入离线模式")));
    EXPECT_EQ(texts[1], QStringLiteral("本程序尚未提供离线工作，请检查网络或服务器，恢复后重新连接。"));
    EXPECT_EQ(state->sessionsOpened, 3) << "no attempt after the choice";
    EXPECT_FALSE(dm->ComConnect.Connected());
    EXPECT_TRUE(sink.take().isEmpty()) << "the online button stays selected";

    // A server call made meanwhile fails the same way, once, and the server back answers again.
    texts.clear();
    // The same refusal reaches callers of the Srv functions as ServerError, while GetAppServer
    // itself throws ServerConnectionError.
    EXPECT_THROW(SrvPrepareSQL(QStringLiteral("select 1")), ServerError);
    EXPECT_EQ(texts.size(), 2);
    state->down = false;
    texts.clear();
    // Installed while the first answerer still exists; the newer one takes the prompts. Even with
    // the server back, the module asks once before it reconnects.
    ScopedMessagePrompt reconnect([&](const QString&, const QString& text, const QString&, const QString&,
                                      const QString&) {
        texts << text;
        return QStringLiteral("myok");
    });
    EXPECT_EQ(dm->GetAppServer().connection(), &dm->ComConnect);
    EXPECT_EQ(texts.size(), 1) << "the one prompt, then the reconnect succeeds";
}

TEST_F(Reconnect, ALostConnectionIsReopenedSilentlyPresentingTheLoginTag)
{
    // The server hands out a tag with the first ChangeDataBase and accepts it back later.
    state->handler = [](const wire::Request& r) {
        wire::Reply reply = openingCallsSucceed(r);
        // A tag is handed out only when the request brings none, so the reopened session below has
        // to present the one it already has.
        if (r.name == QLatin1String("ChangeDataBase") && r.args.value(2).toString().isEmpty())
            reply.args[2] = QStringLiteral("T-1");
        return reply;
    };
    ASSERT_TRUE(dm->Reconnect(false));
    EXPECT_EQ(dm->LoginTag, QLatin1String("T-1"));
    ASSERT_EQ(LoginOperator(QStringLiteral("00001"), QStringLiteral("pw")), 0);
    state->dropNext = true; // the probe of the next call finds the connection gone
    // ADD_FAILURE lets the lambda go on and return a value, which an ASSERT could not do here.
    // Answering with cancel ends the call instead of asking again.
    ScopedMessagePrompt noPrompt([](auto&&...) -> QString {
        ADD_FAILURE() << "no prompt for a single lost connection";
        return QStringLiteral("mycancel");
    });
    EXPECT_EQ(SrvPrepareSQL(QStringLiteral("select 1")), 0);
    // The first session and its one replacement.
    EXPECT_EQ(state->sessionsOpened, 2);
    const auto changes = state->named("ChangeDataBase");
    ASSERT_EQ(changes.size(), 2);
    EXPECT_EQ(changes[1].args.value(2).toString(), QLatin1String("T-1"));
    EXPECT_EQ(state->named("LoginOperator").size(), 1) << "the password is not kept for a new login";
    EXPECT_EQ(state->requests.last().disp, 1223);
}

TEST_F(Reconnect, SignOffAtDestructionSendsTheSevenTextsAndSwallowsFailures)
{
    // The provider supplies five of the seven texts. The module adds the name of the account
    // database in second place and the login tag at the end.
    SetSignOffInfoProvider([] {
        return TSignOffInfo{QStringLiteral("MC01"), QStringLiteral("00001"), QStringLiteral("PC-7"),
                            QStringLiteral("10.0.0.7"), QStringLiteral("老王")};
    });
    dm->LoginTag = QStringLiteral("tag");
    ASSERT_TRUE(dm->Reconnect(false));
    // Swapped in only after Reconnect, because these replies carry no arguments and the opening
    // calls need a result in the last one.
    state->handler = [](const wire::Request& r) {
        wire::Reply reply;
        if (r.disp == 1244)
            reply.error = QStringLiteral("refused");
        return reply;
    };
    // The refusal must stay inside the destructor: an exception leaving it would normally end the
    // program.
    EXPECT_NO_THROW(dm.reset());
    // The provider is global and would otherwise stay in place for the tests that follow.
    SetSignOffInfoProvider({});
    ASSERT_EQ(state->requests.last().disp, 1244);
    EXPECT_EQ(state->requests.last().args,
              (QVariantList{QStringLiteral("MC01"), QStringLiteral("TovraQX0001"), QStringLiteral("00001"),
                            QStringLiteral("PC-7"), QStringLiteral("10.0.0.7"), QStringLiteral("老王"),
                            QStringLiteral("tag")}));
}

TEST_F(Reconnect, NoSignOffWhenNotConnected)
{
    // Without a connection the destructor sends nothing, and it doesn't open one just to sign off.
    dm.reset();
    EXPECT_TRUE(state->requests.isEmpty());
}
