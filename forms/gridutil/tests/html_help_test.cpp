// The help opened at a window's page: the link file maps captions to pages, a blank topic opens
// the home page, and the engine is loaded and initialised once however many pages are opened.
#include "forms/gridutil/HtmlHelp.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace ycb;

namespace {

// Takes the place of the real engine. The counter and the call list belong to the test, because
// SetHelpEngine takes ownership of the engine itself. The two flags choose between the two ways a
// load can fail.
struct FakeEngine : THelpEngine {
    bool installed = true;
    bool entry = true;
    int* loads;
    QStringList* calls;
    FakeEngine(int* l, QStringList* c) : loads(l), calls(c) {}
    bool Load(bool& entryFound) override
    {
        // Counted before the outcome is known, so failed attempts are included.
        ++*loads;
        entryFound = entry;
        return installed;
    }
    int Call(QWidget*, const QString& address, int command, quintptr) override
    {
        *calls << QStringLiteral("%1 %2").arg(command).arg(address);
        return 1;
    }
};

class HtmlHelp : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The link file is written anew for each test and maps one caption, 销售出库单, to the page
        // xsck.
        QFile f(HelpLinkFileName());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("[帮助连接]\n销售出库单=xsck\n").toUtf8());
    }
    void TearDown() override
    {
        QFile::remove(HelpLinkFileName());
        // Drops the fake engine, whose pointers refer to locals of the finished test, and its
        // loaded state with it.
        SetHelpEngine(nullptr);
    }
};

TEST_F(HtmlHelp, TopicsPagesAndOneLoad)
{
    int loads = 0;
    QStringList calls;
    SetHelpEngine(std::make_unique<FakeEngine>(&loads, &calls));
    const QString help = HelpFileName();
    EXPECT_TRUE(help.endsWith(QLatin1String(".chm")));
    // The three topics take three ways: a linked caption opens xsck.htm, a caption without a link
    // is itself the page name, and a blank one gives the help file without a page.
    ShowHelpTopic(QStringLiteral("销售出库单"));
    ShowHelpTopic(QStringLiteral("进货入库单"));
    ShowHelpTopic(QStringLiteral("  "));
    EXPECT_EQ(loads, 1);
    // Three topics make four calls, since the one initialisation comes first.
    EXPECT_EQ(calls, QStringList({QStringLiteral("%1 ").arg(HH_INITIALIZE),
                                  QStringLiteral("%1 %2::/xsck.htm").arg(HH_DISPLAY_TOPIC).arg(help),
                                  QStringLiteral("%1 %2::/进货入库单.htm").arg(HH_DISPLAY_TOPIC).arg(help),
                                  QStringLiteral("%1 %2").arg(HH_DISPLAY_TOPIC).arg(help)}));
    EXPECT_EQ(ReadHelpLink(QStringLiteral("销售出库单"), QStringLiteral("d"), QStringLiteral("帮助连接")), QStringLiteral("xsck"));
    EXPECT_EQ(ReadHelpLink(QStringLiteral("无"), QStringLiteral("d"), QStringLiteral("帮助连接")), QStringLiteral("d"));
}

TEST_F(HtmlHelp, FailedLoadIsNotKept)
{
    int loads = 0;
    QStringList calls;
    auto engine = std::make_unique<FakeEngine>(&loads, &calls);
    // Moving the unique_ptr does not move the object, so this pointer stays good while the engine
    // is installed and lets the test switch the flags.
    FakeEngine* e = engine.get();
    e->installed = false;
    SetHelpEngine(std::move(engine));
    try {
        ShowHelpTopic(QStringLiteral("销售出库单"));
        ADD_FAILURE() << "no error";
    } catch (const EHelpError& err) {
        EXPECT_EQ(QString::fromUtf8(err.what()), QStringLiteral("HHCtrl.OCX 没有安装!\r 不能使用HTML帮助!"));
    }
    e->installed = true;
    e->entry = false;
    try {
        ShowHelpTopic(QStringLiteral("销售出库单"));
        ADD_FAILURE() << "no error";
    } catch (const EHelpError& err) {
        EXPECT_EQ(QString::fromUtf8(err.what()), QStringLiteral("Function HTMLHELP cannot loaded!"));
    }
    e->entry = true;
    ShowHelpTopic(QStringLiteral("销售出库单"));
    // Two failed loads and one that worked. Only the last reached the engine, with the
    // initialisation and the page.
    EXPECT_EQ(loads, 3);
    EXPECT_EQ(calls.size(), 2);
}

} // namespace

namespace {

// The desktop's engine answers 0 for a page that is not kept beside the program, so that the
// window can say so, and opens nothing for it.
TEST_F(HtmlHelp, TheDesktopEngineAnswersZeroForAPageThatIsNotThere)
{
    SetHelpEngine(nullptr);
    QString folder = HelpFileName();
    // Cuts off the four characters of ".chm", which leaves the folder where the single pages are
    // looked for.
    folder.chop(4);
    ASSERT_FALSE(QFileInfo::exists(QDir(folder).filePath(QStringLiteral("进货入库单.htm"))));
    EXPECT_EQ(ShowHelpTopic(QStringLiteral("进货入库单")), 0);
    EXPECT_EQ(ShowHelpTopic(QString()), 0) << "no home page either";
}

} // namespace
