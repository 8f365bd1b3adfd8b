/*
 * Builds a window holding a grid and a line edit, then drives the grid with synthetic key and
 * mouse events. The helpers that send input run the event loop before they return, so a test can
 * check the outcome straight afterwards. Column setup and the string form of the column order let
 * a test compare a whole layout with one expected text.
 */
#pragma once
// A shown window with one string grid, driven through the keyboard and the mouse.
#include "controls/grid/GridCol.h"
#include "controls/grid/InplaceEdit.h"
#include "controls/grid/StringExGrid.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

class GridFixture : public ::testing::Test {
protected:
    // The window must be active before the grid takes the focus, since the key helpers send to the
    // application's focus widget. A failed wait is fatal, and the test body is then skipped.
    void SetUp() override
    {
        win = std::make_unique<QWidget>();
        win->resize(760, 360);
        grid = new TStringExGrid(win.get());
        grid->setGeometry(0, 0, 740, 300);
        other = new QLineEdit(win.get());
        other->setGeometry(0, 320, 100, 24);
        win->show();
        QApplication::setActiveWindow(win.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(win.get()));
        grid->setFocus();
        QApplication::processEvents();
    }
    void TearDown() override { win.reset(); }

    // Looked up anew for each event, because a key press can move the focus, for instance into an
    // editor it opens. With no focus widget the grid receives the keys.
    QWidget* focus() const { return QApplication::focusWidget() ? QApplication::focusWidget() : grid; }

    // Types a text as key presses with their characters (any script).
    void type(const QString& text)
    {
        for (QChar ch : text) {
            int key = 0;
            // ASCII letters and digits carry their Qt key code: 'a' gives 65, which is Qt::Key_A.
            // Other characters keep key 0 and arrive only as the event's text.
            if (ch.unicode() < 128 && ch.isLetterOrNumber())
                key = ch.toUpper().unicode();
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(focus(), &press);
            QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(focus(), &release);
        }
        QApplication::processEvents();
    }
    void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::keyClick(focus(), k, mods);
        QApplication::processEvents();
    }
    QPoint centre(int col, int row) const { return grid->CellRect(col, row).center(); }
    void click(int col, int row, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        // Sent to the viewport itself, even when another widget covers the cell; userClick goes to
        // the covering widget instead.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, mods, centre(col, row));
        QApplication::processEvents();
    }
    // A click where the user sees the cell: on whatever lies over it there (its open editor).
    void userClick(int col, int row)
    {
        const QPoint at = grid->viewport()->mapTo(win.get(), centre(col, row));
        QWidget* w = win->childAt(at);
        ASSERT_TRUE(w);
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->mapFrom(win.get(), at));
        QApplication::processEvents();
    }
    void drag(QPoint from, QPoint to)
    {
        QTest::mousePress(grid->viewport(), Qt::LeftButton, Qt::NoModifier, from);
        // The move passes through the midpoint before the end: from x 10 to x 110, the grid sees
        // 60 and then 110.
        QTest::mouseMove(grid->viewport(), (from + to) / 2);
        QTest::mouseMove(grid->viewport(), to);
        QTest::mouseRelease(grid->viewport(), Qt::LeftButton, Qt::NoModifier, to);
        QApplication::processEvents();
    }
    TInplaceEdit* editor() const { return grid->InplaceEditor(); }
    bool editorShown() const { return editor() && editor()->isVisible(); }
    TGridCol* gc(int i) const { return grid->GridCol(i); }

    // Columns named A, B, C, D... with design indexes equal to their positions.
    void letters(int count, int rows = 4)
    {
        grid->SetColCount(count);
        grid->SetRowCount(rows);
        for (int i = 0; i < count; ++i) {
            gc(i)->SetCaption(QString(QChar('A' + i)));
            gc(i)->ColName = QString(QChar('A' + i));
            grid->SetColWidths(i, 60);
        }
    }
    QString order() const
    {
        QString s;
        // A negative width shows as a lower-case caption: A, B, C with B at -60 gives "AbC".
        for (int i = 0; i < grid->ColCount(); ++i)
            s += grid->GetColWidths(i) < 0 ? gc(i)->Caption().toLower() : gc(i)->Caption();
        return s;
    }

    // Owns the grid and the line edit as child widgets; both raw pointers dangle once it is reset.
    std::unique_ptr<QWidget> win;
    TStringExGrid* grid = nullptr;
    QLineEdit* other = nullptr;
};
