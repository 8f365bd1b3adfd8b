#pragma once
// The print menu of a window and the print buttons that carry it: print, preview, design and
// restore of the current style, the choice among the named styles, and the settings dialog.
#include <QMenu>
#include <QPointer>
#include <QToolButton>
#include <functional>
#include <vector>

#include "controls/print/PrintTypes.h"

class QAbstractButton;
class TPrintServer;

// The form a widget belongs to: its window, or the form a sub-window of the main window's frame
// holds.
QWidget* PrintFormOf(QWidget* widget);

class TPrintPopupMenu : public QMenu {
    Q_OBJECT
public:
    // The owner is the window's widget (normally the form): its window names the section and
    // the templates.
    explicit TPrintPopupMenu(QWidget* owner);

    TPrintServer* SotcketConnet() const { return server_; }
    void SetSotcketConnet(TPrintServer* server) { server_ = server; }
    const TPrintIDInfo& PrintIDInfo() const { return info_; }
    void SetPrintIDInfo(const TPrintIDInfo& info) { info_ = CopyPrintIDInfo(info); }
    TFormMode FormMode() const { return formMode_; }
    void SetFormMode(TFormMode mode) { formMode_ = mode; }
    TTitleMode TitleMode() const { return titleMode_; }
    void SetTitleMode(TTitleMode mode) { titleMode_ = mode; }

    // Lets the window refuse a run (leave canPrint false) and fill PrintIDInfo and PrintDataSets.
    std::function<void(QObject* sender, bool& canPrint)> OnBeforePrint;
    std::function<void(QObject* sender, bool succeeded)> OnAfterPrint;
    std::function<void()> OnPopup;  // the menu's own popup handling, before the style list
    std::vector<TPrintDataSet> PrintDataSets;

    int StyleIndex() const { return styleIndex_; }
    bool SelectAfterPrint() const { return selectAfterPrint_; }
    QMenu* StyleMenu() const { return selectMenu_; }
    QAction* Item(const QString& name) const;  // by object name, the style sub-menu included
    QString Section() const;
    QWidget* PrintedForm() const;

    void RebuildStyleMenu();
    void DoPopup();
    // Prints with the current style at once, without the window's before and after events (the
    // main part of the print buttons).
    void PrintAtOnce();
    // Opens below `button` moved right by `offset` and returns when closed; the button is up again.
    void DropBelow(QAbstractButton& button, int offset);
    // Handles a click on any item; nullptr prints at once with the current style.
    void PrintMenuClick(QAction* sender);

private:
    void run(int action);

    TPrintServer* server_ = nullptr;
    TPrintIDInfo info_;
    TFormMode formMode_ = fmQuery;
    TTitleMode titleMode_ = tmStandard;
    int styleIndex_ = 0;
    bool selectAfterPrint_ = false;
    QMenu* selectMenu_ = nullptr;
};

// A button that drops a print menu below itself; with ShowArrow it draws the drop-down arrow.
class TCustomMenuButton : public QToolButton {
    Q_OBJECT
public:
    explicit TCustomMenuButton(QWidget* parent = nullptr);
    TPrintPopupMenu* Menu() const { return menu_; }
    void SetMenu(TPrintPopupMenu* menu) { menu_ = menu; }
    bool ShowArrow() const { return showArrow_; }
    void SetShowArrow(bool on);
    int MenuOffset() const { return offset_; }
    void SetMenuOffset(int offset) { offset_ = offset; }
    std::function<void(QObject* menu)> OnDropDown;
    // Where the menu opens: the bottom-left corner moved right by the offset, on the screen.
    QPoint MenuPosition() const;
    void DropDown();

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void handleClick();
    QPointer<TPrintPopupMenu> menu_;
    bool showArrow_ = true;
    int offset_ = 0;
    bool swallowClick_ = false;
};

// A button with an arrow part beside it that carries the menu.
class TCustomMenuButtonEx : public QToolButton {
    Q_OBJECT
public:
    explicit TCustomMenuButtonEx(QWidget* parent = nullptr);
    ~TCustomMenuButtonEx() override;
    TCustomMenuButton* ArrowPart() const { return arrow_; }

protected:
    void moveEvent(QMoveEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void placeArrow();

private:
    QPointer<TCustomMenuButton> arrow_;
};

class TPrintButton : public TCustomMenuButtonEx {
    Q_OBJECT
public:
    // With a parent, the button makes its own menu (owned by the parent's window, mode fmInfo).
    explicit TPrintButton(QWidget* parent = nullptr);
    TPrintPopupMenu* DropDownMenu() const;
    void SetDropDownMenu(TPrintPopupMenu* menu);
    TPrintServer* SotcketConnet() const { return server_; }
    void SetSotcketConnet(TPrintServer* server);
    // The main part: prints at once, without the window's before and after events.
    void PrintClick();

private:
    TPrintServer* server_ = nullptr;
};
