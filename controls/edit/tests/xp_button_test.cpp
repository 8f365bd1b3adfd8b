// The XP buttons: their face in every state, the hot frame under the mouse, the menu buttons.
#include "controls/edit/XpButton.h"
#include "controls/edit/XpPrintButton.h"
#include "controls/print/PrintMenu.h"
#include "controls/print/ReportRender.h"
#include "controls/print/Report.h"
#include "controls/print/tests/PrintTestSupport.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace {
// Wherever the gradient does not paint, the last colour shows through. No face colour expected
// below is the same, so a missing gradient row is easy to tell.
QImage faceOf(TXpButton::TFaceState s, int w = 75, int h = 25)
{
    QImage img(w, h, QImage::Format_RGB32);
    QPainter p(&img);
    TXpButton::DrawFace(p, w, h, s, QString(), Qt::black, QColor(10, 20, 30));
    return img;
}
QColor at(const QImage& img, int x, int y) { return img.pixelColor(x, y); }

// Closes the popup menu that the code under test is about to open, once its loop runs.
void closeNextPopup(QStringList* log = nullptr)
{
    // A zero timer fires on the next pass of an event loop. Code that opens a menu and waits
    // inside it runs that loop itself, so this must be queued before the call, and log must still
    // exist when the timer fires. With no popup open nothing happens.
    QTimer::singleShot(0, [log] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            if (log)
                *log << QStringLiteral("menu at %1,%2").arg(popup->x()).arg(popup->y());
            popup->close();
        }
    });
}
} // namespace

// The five flags of a state are, in order as the cases show, enabled, pressed, hot, focused and
// default. An empty S{} is an enabled, idle button.
TEST(XpButtonFace, GradientFramesAndPressedFaceByState)
{
    using S = TXpButton::TFaceState;
    // Rows of the gradient: t = 255*y/H, each component top + t*(bottom-top)/255, rounded.
    const QImage plain = faceOf(S{});
    EXPECT_EQ(at(plain, 6, 5), QColor(247, 246, 243));
    EXPECT_EQ(at(plain, 6, 12), QColor(235, 233, 227));
    EXPECT_EQ(at(plain, 37, 0), QColor(0, 60, 116));      // outline
    EXPECT_EQ(at(plain, 10, 1), at(plain, 60, 1));          // no frame: the gradient row
    EXPECT_EQ(at(plain, 37, 24), QColor(10, 20, 30));      // the last row has no gradient

    // On a 75 by 25 face the outer ring lies at row 1 and column 1, and at column 72 and row 22,
    // three less than the size. The top of the inner ring is row 2.
    struct Case {
        const char* name;
        S state;
        QColor outerTop, outerRight, outerBottom, outerLeft, innerTop;
    } cases[] = {
        {"hot", {true, false, true, false, false}, {255, 240, 207}, {250, 197, 90}, {229, 151, 0}, {253, 219, 143},
         {253, 216, 137}},
        {"focused", {true, false, false, true, false}, {206, 231, 255}, {141, 175, 229}, {105, 130, 238},
         {152, 184, 234}, {188, 212, 246}},
        {"default", {true, false, false, false, true}, {206, 231, 255}, {141, 175, 229}, {105, 130, 238},
         {152, 184, 234}, {188, 212, 246}},
        // The hot frame wins over the focus frame.
        {"hot and focused", {true, false, true, true, true}, {255, 240, 207}, {250, 197, 90}, {229, 151, 0},
         {253, 219, 143}, {253, 216, 137}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage img = faceOf(c.state);
        EXPECT_EQ(at(img, 10, 1), c.outerTop);
        EXPECT_EQ(at(img, 72, 10), c.outerRight);
        EXPECT_EQ(at(img, 10, 22), c.outerBottom);
        EXPECT_EQ(at(img, 1, 10), c.outerLeft);
        EXPECT_EQ(at(img, 10, 2), c.innerTop);
    }

    // Focused: the dotted focus rectangle starts at (3, 3).
    EXPECT_EQ(at(faceOf(S{true, false, false, true, false}), 3, 3), QColor(0, 0, 0));
    EXPECT_NE(at(faceOf(S{true, false, false, false, true}), 3, 3), QColor(0, 0, 0));

    // Pressed: the sunken face and no frame, whatever else holds.
    const QImage pressed = faceOf(S{true, true, true, true, true});
    // Top and left edges are dark, right and bottom light. Row 2, where a frame would put its
    // inner ring, has the same colour as the body at row 10.
    EXPECT_EQ(at(pressed, 1, 10), QColor(209, 204, 193));
    EXPECT_EQ(at(pressed, 10, 1), QColor(209, 204, 193));
    EXPECT_EQ(at(pressed, 72, 10), QColor(242, 241, 238));
    EXPECT_EQ(at(pressed, 10, 22), QColor(242, 241, 238));
    EXPECT_EQ(at(pressed, 10, 2), QColor(227, 227, 219));
    EXPECT_EQ(at(pressed, 10, 10), QColor(227, 227, 219));

    // Disabled: the flat face and the pale outline, no frame and no focus rectangle.
    for (S s : {S{false, false, false, false, false}, S{false, false, true, true, true}, S{false, true, true, true, true}}) {
        // The last of the three states is also pressed, so disabled has to win over pressed as
        // well as over the frames.
        const QImage img = faceOf(s);
        EXPECT_EQ(at(img, 10, 1), QColor(245, 244, 234));
        EXPECT_EQ(at(img, 10, 2), QColor(245, 244, 234));
        EXPECT_EQ(at(img, 3, 3), QColor(245, 244, 234));
        EXPECT_EQ(at(img, 37, 0), QColor(201, 199, 186));
    }

    // One pixel high: no gradient row at all.
    const QImage thin = faceOf(S{}, 40, 1);
    // With a height of 1 the single row is also the last row. Every column is checked, so the
    // outline seen at row 0 of the taller face must be missing too.
    for (int x = 0; x < 40; ++x)
        EXPECT_EQ(at(thin, x, 0), QColor(10, 20, 30)) << x;
}

TEST(XpButtonFace, DisabledCaptionIsGrey)
{
    QImage img(80, 30, QImage::Format_RGB32);
    QPainter p(&img);
    QFont f = p.font();
    // Large bold strokes hold pixels fully covered by the caption colour. In thin glyphs
    // antialiasing could blend it with the background everywhere, and an exact comparison would
    // find no match.
    f.setPixelSize(22);
    f.setBold(true);
    p.setFont(f);
    TXpButton::DrawFace(p, 80, 30, TXpButton::TFaceState{false}, QStringLiteral("HI"), Qt::black, Qt::white);
    p.end();
    bool grey = false, black = false;
    for (int y = 0; y < 30; ++y)
        for (int x = 4; x < 75; ++x) {
            grey = grey || img.pixelColor(x, y) == QColor(161, 161, 146);
            black = black || img.pixelColor(x, y) == QColor(0, 0, 0);
        }
    EXPECT_TRUE(grey);
    EXPECT_FALSE(black);
}

// Gives each test a shown, active window with a button and a label next to it. The window is the
// parent of both and deletes them, so the raw pointers are valid as long as win is.
class XpButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        win = std::make_unique<QWidget>();
        win->resize(300, 200);
        button = new TXpButton(QStringLiteral("确定"), win.get());
        button->setGeometry(20, 20, 75, 25);
        beside = new QLabel(QStringLiteral("x"), win.get());
        beside->setGeometry(150, 20, 40, 25);
        win->show();
        QApplication::setActiveWindow(win.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(win.get()));
    }
    std::unique_ptr<QWidget> win;
    TXpButton* button = nullptr;
    QLabel* beside = nullptr;
};

TEST_F(XpButtonTest, HotWhileTheMouseIsOverItAndOffAfterAClick)
{
    EXPECT_FALSE(button->Hot());
    QTest::mouseMove(button, QPoint(30, 12));
    EXPECT_TRUE(button->Hot());
    // Grabbing paints the widget itself: row 1 is the outer ring, and the colour is the hot one
    // from the face test. This ties the flag to what is drawn.
    EXPECT_EQ(button->grab().toImage().pixelColor(10, 1), QColor(255, 240, 207));
    QTest::mouseMove(beside, QPoint(5, 5));
    EXPECT_FALSE(button->Hot());

    // The mouse has to enter again before the click. After the release the pointer is still over
    // the button, yet the frame must be off.
    QTest::mouseMove(button, QPoint(30, 12));
    ASSERT_TRUE(button->Hot());
    QTest::mousePress(button, Qt::LeftButton, Qt::NoModifier, QPoint(30, 12));
    EXPECT_TRUE(button->MouseIsDown());
    QTest::mouseRelease(button, Qt::LeftButton, Qt::NoModifier, QPoint(30, 12));
    EXPECT_FALSE(button->MouseIsDown());
    EXPECT_FALSE(button->Hot());
}

TEST_F(XpButtonTest, AWindowAboveTheButtonTakesTheHotFrame)
{
    auto* cover = new QLabel(win.get());
    cover->setGeometry(60, 20, 35, 25);  // over the right half of the button
    cover->show();
    cover->raise();
    QTest::mouseMove(button, QPoint(10, 12));
    ASSERT_TRUE(button->Hot());
    // Point (5, 12) of the cover is x = 65 in the window and x = 45 in the button, inside its
    // width of 75. Checking the position against the button's rectangle alone would keep it hot.
    QTest::mouseMove(cover, QPoint(5, 12));
    EXPECT_FALSE(button->Hot());
}

TEST_F(XpButtonTest, TwoQuickClicksAreTwoClicks)
{
    QSignalSpy clicks(button, &QPushButton::clicked);
    // What the window system delivers: press, release, double click (for the second press), release.
    const QPoint p(30, 12);
    const QPoint g = button->mapToGlobal(p);
    for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                           QEvent::MouseButtonRelease}) {
        const bool up = t == QEvent::MouseButtonRelease;
        QMouseEvent e(t, p, g, Qt::LeftButton, up ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(button, &e);
    }
    // If the double click did not count as a press, the second release would have nothing to
    // complete and the count would stop at 1.
    EXPECT_EQ(clicks.count(), 2);
}

TEST_F(XpButtonTest, ShapedAsARoundedRectangle)
{
    const QRegion shape = button->mask();
    EXPECT_FALSE(shape.contains(QPoint(0, 0)));
    EXPECT_FALSE(shape.contains(QPoint(74, 24)));
    EXPECT_TRUE(shape.contains(QPoint(2, 0)));
    EXPECT_TRUE(shape.contains(QPoint(37, 12)));
    // The shape has to follow the size. The point (90, 15) proves it, because the old 75 pixel
    // shape did not reach it; (99, 0) is the new top right corner.
    button->resize(100, 30);
    EXPECT_FALSE(button->mask().contains(QPoint(99, 0)));
    EXPECT_TRUE(button->mask().contains(QPoint(90, 15)));
}

TEST_F(XpButtonTest, PopMenuButtonDropsItsMenuOrIsAPlainButton)
{
    auto* pop = new TPopMenuButton(win.get());
    pop->setGeometry(20, 80, 75, 25);
    pop->show();
    QSignalSpy clicks(pop, &QPushButton::clicked);
    pop->click();  // never given a menu
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

    auto* menu = new QMenu(win.get());
    menu->addAction(QStringLiteral("导出到Excel"));
    pop->SetDropDownMenu(menu);
    EXPECT_EQ(pop->GetDropDownMenu(), menu);
    // The menu is still visible when click returns, so this button opens it without waiting for it
    // to close, and no timer is needed.
    pop->click();
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(menu->pos(), pop->mapToGlobal(QPoint(0, pop->height())));
    menu->close();

    delete menu;  // a freed menu leaves a plain button
    EXPECT_EQ(pop->GetDropDownMenu(), nullptr);
    pop->click();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

TEST(XpPrintButtonTest, ArrowPartAndMenuOfThePrintButton)
{
    TempHome home;
    QStringList runs;
    // The hook notes the kind of output and the bare file name. It refers to the local list, so
    // the previous hook is put back at the end, before that list goes away.
    const TReportOutputHook prev = SetReportOutputHook([&](TReportOutput k, TReport& r) {
        runs << (k == TReportOutput::Print ? QStringLiteral("print:") : QStringLiteral("preview:")) +
                    QFileInfo(r.FileName()).fileName();
    });
    QWidget form;
    form.setWindowTitle(QStringLiteral("客户资料"));
    form.resize(300, 200);
    auto* button = new XpPrintButton::TPrintButton(&form);
    EXPECT_EQ(button->text(), QStringLiteral("打　印"));
    EXPECT_EQ(button->size(), QSize(65, 24));
    // No menu of its own: a click on the main part does nothing until the window gives one.
    EXPECT_EQ(button->DropDownMenu(), nullptr);
    button->click();
    EXPECT_TRUE(runs.isEmpty());

    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    button->setGeometry(20, 30, 65, 24);
    XpPrintButton::TCustomMenuButton* arrow = button->ArrowPart();
    ASSERT_NE(arrow, nullptr);
    // The arrow follows the main part: x = 20 + 65 = 85, with the same top and height. An offset
    // of -65 brings its menu back to x = 20, the left edge of the main part.
    EXPECT_EQ(arrow->geometry(), QRect(85, 30, 13, 24));
    EXPECT_EQ(arrow->MenuOffset(), -65);
    EXPECT_EQ(arrow->text(), QStringLiteral("↓"));
    EXPECT_TRUE(arrow->isVisible());
    button->hide();
    EXPECT_FALSE(arrow->isVisible());
    button->show();
    EXPECT_TRUE(arrow->isVisible());

    auto* menu = new TPrintPopupMenu(&form);
    bool asked = false;
    menu->OnBeforePrint = [&](QObject*, bool& can) {
        asked = true;
        can = false;
    };
    button->SetDropDownMenu(menu);
    FakePrintServer server;
    button->SetSotcketConnet(&server);
    EXPECT_EQ(menu->SotcketConnet(), &server);
    button->click();
    EXPECT_FALSE(asked);  // the main part prints even where the window would refuse
    EXPECT_EQ(runs, QStringList{QStringLiteral("print:客户资料(1).APT")});

    // A left press on the arrow opens the menu under the main part; the click after it is eaten.
    QStringList log;
    // The handler's entry comes first in the expected log, so it has to run before the popup is
    // seen open. A second drop entry would mean that the release opened the menu again.
    arrow->OnDropDown = [&](QObject* m) { log << (m == menu ? QStringLiteral("drop") : QStringLiteral("?")); };
    closeNextPopup(&log);
    QTest::mouseClick(arrow, Qt::LeftButton, Qt::NoModifier, QPoint(6, 12));
    const QPoint under = button->mapToGlobal(QPoint(0, button->height()));
    EXPECT_EQ(log, (QStringList{QStringLiteral("drop"), QStringLiteral("menu at %1,%2").arg(under.x()).arg(under.y())}));
    // Activated from the keyboard it opens the menu too; without a menu it is a plain button.
    log.clear();
    closeNextPopup();
    arrow->click();
    EXPECT_EQ(log, QStringList{QStringLiteral("drop")});
    delete menu;
    EXPECT_EQ(button->DropDownMenu(), nullptr);
    log.clear();
    arrow->click();
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(runs.size(), 1);
    SetReportOutputHook(prev);
}
