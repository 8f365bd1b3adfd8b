#pragma once
// The user's steps in the program's windows that the end-to-end flows share: keys typed one at a
// time and clicks where the mouse clicks, the main window's menu items, and the master-data lists
// whose 增加 opens the record dialog the queued scripts answer. Nothing is set behind the windows.
#include "controls/grid/StringExGrid.h"
#include "masterdata/BasicInfoList.h"
#include "shell/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolBar>
#include <deque>
#include <functional>
#include <gtest/gtest.h>

namespace uisteps {

using Script = std::function<void(QDialog&)>;

// Types text into the focused widget key by key, as a keyboard does (also CJK text).
inline void typeKeys(QWidget* w, const QString& text)
{
    for (const QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

// Clicks into a field, empties it and types the text.
inline void fill(QWidget* field, const QString& text)
{
    ASSERT_TRUE(field);
    QTest::mouseClick(field, Qt::LeftButton);
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Delete);
    typeKeys(field, text);
}

// A window made the active one, so that keys go where its focus is, as on a desktop after the
// dialog before it closed.
inline void activate(QWidget& w)
{
    QApplication::setActiveWindow(&w);
    w.activateWindow();
    [&] { ASSERT_TRUE(QTest::qWaitForWindowActive(&w)); }();
}

// A grid scrolled by its scroll bar, as the mouse does, until the cell shows.
inline void reveal(TStringExGrid& g, int col, int row)
{
    for (int i = 0; i < 40 && g.CellRect(col, row).isEmpty(); ++i) {
        const bool across = g.LeftCol() > col || g.CellRect(col, g.TopRow()).isEmpty();
        QScrollBar* bar = across ? g.horizontalScrollBar() : g.verticalScrollBar();
        const bool forward = across ? g.LeftCol() < col : g.TopRow() < row;
        const QPoint at = across ? QPoint(forward ? bar->width() - 24 : 24, bar->height() / 2)
                                 : QPoint(bar->width() / 2, forward ? bar->height() - 24 : 24);
        QTest::mouseClick(bar, Qt::LeftButton, {}, at);
        QApplication::processEvents();
    }
}

inline void click(QWidget* button)
{
    ASSERT_TRUE(button);
    ASSERT_TRUE(button->isEnabled()) << button->objectName().toStdString();
    QTest::mouseClick(button, Qt::LeftButton);
}

template <class T>
T* child(QWidget& parent, const char* name)
{
    return parent.findChild<T*>(QLatin1String(name));
}

// A toolbar item of a window clicked as the mouse does.
inline void clickTool(QWidget& w, QAction* a)
{
    ASSERT_TRUE(a);
    ASSERT_TRUE(a->isEnabled()) << a->text().toStdString();
    for (QToolBar* b : w.findChildren<QToolBar*>())
        if (QWidget* button = b->actions().contains(a) ? b->widgetForAction(a) : nullptr) {
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
    ADD_FAILURE() << "no button for " << a->text().toStdString();
}

// A partner dialog's kind chosen by `downs` Down keys in its box (1 a customer, 2 a supplier).
inline std::function<void(QDialog&)> unitType(int downs)
{
    return [downs](QDialog& d) {
        auto* type = child<QComboBox>(d, "cbxUnitType");
        ASSERT_TRUE(type);
        type->setFocus();
        for (int i = 0; i < downs; ++i)
            QTest::keyClick(type, Qt::Key_Down);
    };
}

// The main window's menu items and the windows they open in its work area; the dialogs they
// bring answer through `scripts`, which the dialog hook of the flow takes in order.
class MenuSteps {
public:
    explicit MenuSteps(std::deque<Script>& queue) : scripts(queue) {}

    // Runs a menu item as its click does: it must be there, visible and enabled.
    void menu(const char* item)
    {
        QAction* a = main->FindItem(QLatin1String(item));
        ASSERT_TRUE(a) << item;
        ASSERT_TRUE(a->isEnabled()) << item << " " << a->text().toStdString();
        a->trigger();
    }

    template <class T>
    T* lastWindow()
    {
        const QList<QMdiSubWindow*> subs = main->MdiArea()->subWindowList();
        return subs.isEmpty() ? nullptr : qobject_cast<T*>(subs.last()->widget());
    }

    void clickTool(TfrmBasicInfo& list, QAction* a)
    {
        ASSERT_TRUE(a->isEnabled()) << a->text().toStdString();
        click(list.ToolBar->widgetForAction(a));
    }
    void clickCell(TStringExGrid& grid, int col, int row, bool twice = false)
    {
        const QRect r = grid.CellRect(col, row);
        ASSERT_FALSE(r.isEmpty()) << col << "," << row;
        // A double click as the mouse gives it: QTest's double click on a widget sends the last event only.
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, r.center());
        if (twice)
            QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, r.center());
    }

    // A master-data dialog script: types the fields, optionally picks a list entry by key, saves.
    Script saveRecord(std::vector<std::pair<const char*, QString>> fields, std::function<void(QDialog&)> extra = {})
    {
        return [this, fields, extra](QDialog& d) {
            titles << d.windowTitle();
            for (const auto& [name, text] : fields)
                fill(child<QLineEdit>(d, name), text);
            if (extra)
                extra(d);
            click(child<QPushButton>(d, "Ok_Button"));
        };
    }
    Script cancel()
    {
        return [](QDialog& d) { click(child<QPushButton>(d, "Cancel_Button")); };
    }

    // The list window a menu item opens, with its records added through 增加 (the add loop ends
    // with the cancelled next dialog); it checks the commands and the double click on the first row.
    void addRecords(const char* item, std::vector<Script> dialogs)
    {
        const int before = int(main->MdiArea()->subWindowList().size());
        ASSERT_NO_FATAL_FAILURE(menu(item));
        ASSERT_EQ(int(main->MdiArea()->subWindowList().size()), before + 1) << item;
        TfrmBasicInfo* list = lastWindow<TfrmBasicInfo>();
        ASSERT_TRUE(list) << item;
        const int saved = int(dialogs.size());
        // In an empty list 增加 is the first entry, one dialog; then it adds until cancelled.
        ASSERT_EQ(list->FilledRows(), 0) << item;
        scripts.push_back(std::move(dialogs.front()));
        clickTool(*list, list->tbAdd);
        EXPECT_TRUE(scripts.empty()) << item;
        if (saved > 1) {
            for (size_t i = 1; i < dialogs.size(); ++i)
                scripts.push_back(std::move(dialogs[i]));
            scripts.push_back(cancel());
            clickTool(*list, list->tbAdd);
            EXPECT_TRUE(scripts.empty()) << item;
        }
        scripts.clear();
        EXPECT_EQ(list->FilledRows(), saved) << item;

        // A row with its record: its commands are on, also after clicking it, and a double click
        // opens it for a change.
        for (QAction* a : {list->tbEdit, list->tbDel, list->tbCommit})
            EXPECT_TRUE(a->isEnabled()) << item << " after the save: " << a->text().toStdString();
        ASSERT_NO_FATAL_FAILURE(clickCell(*list->MainGrid, 2, 1));
        for (QAction* a : {list->tbEdit, list->tbDel, list->tbCommit})
            EXPECT_TRUE(a->isEnabled()) << item << " with row 1 clicked: " << a->text().toStdString();
        QString opened;
        scripts.push_back([&opened, this](QDialog& d) {
            opened = d.windowTitle();
            click(child<QPushButton>(d, "Cancel_Button"));
        });
        ASSERT_NO_FATAL_FAILURE(clickCell(*list->MainGrid, 2, 1, true));
        EXPECT_FALSE(opened.isEmpty()) << item << ": the double click opened nothing";
        scripts.clear();
        list->parentWidget()->close();
    }

    // Keys to whatever has the focus, one at a time, as a keyboard sends them.
    void keys(const QString& text)
    {
        for (const QChar ch : text) {
            typeKeys(QApplication::focusWidget() ? QApplication::focusWidget() : main, QString(ch));
            QApplication::processEvents();
        }
    }
    void key(Qt::Key k)
    {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : main, k);
        QApplication::processEvents();
    }
    TfrmMainWindow* main = nullptr;
    std::deque<Script>& scripts;
    QStringList titles; // of the record dialogs saveRecord answered
};

// A grid cell clicked in its window, made active, and keys typed where the focus is then.
inline void typeCell(MenuSteps& d, TStringExGrid& g, int col, int row, const QString& text)
{
    ASSERT_NO_FATAL_FAILURE(activate(*g.window()));
    reveal(g, col, row);
    ASSERT_NO_FATAL_FAILURE(d.clickCell(g, col, row));
    QApplication::processEvents();
    d.keys(text);
}

} // namespace uisteps
