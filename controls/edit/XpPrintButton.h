#pragma once
// The print buttons on the XP buttons, to match the bottom button bar: the same classes as the
// print framework's speed-button versions, in their own namespace.
#include <QPointer>
#include <functional>

#include "controls/edit/XpButton.h"

class TPrintPopupMenu;
class TPrintServer;

namespace XpPrintButton {

// The arrow part: drops a print menu below itself; its caption is the arrow.
class TCustomMenuButton : public TXpButton {
    Q_OBJECT
public:
    explicit TCustomMenuButton(QWidget* parent = nullptr);
    TPrintPopupMenu* Menu() const;
    void SetMenu(TPrintPopupMenu* menu);
    bool ShowArrow() const { return showArrow_; }
    void SetShowArrow(bool on);
    int MenuOffset() const { return offset_; }
    void SetMenuOffset(int offset) { offset_ = offset; }
    std::function<void(QObject* menu)> OnDropDown;
    // Where the menu opens: the bottom-left corner moved right by the offset, on the screen.
    QPoint MenuPosition() const;
    // Opens the menu and returns when it closes.
    void DropDown();

protected:
    void mousePressEvent(QMouseEvent* e) override;

private:
    void handleClick();
    QPointer<TPrintPopupMenu> menu_;
    bool showArrow_ = true;
    int offset_ = 0;
    bool swallowClick_ = false;
};

// A button with the arrow part beside it, which carries the menu.
class TCustomMenuButtonEx : public TXpBitBtn {
    Q_OBJECT
public:
    explicit TCustomMenuButtonEx(QWidget* parent = nullptr);
    ~TCustomMenuButtonEx() override;
    TCustomMenuButton* ArrowPart() const;

protected:
    void moveEvent(QMoveEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void changeEvent(QEvent* e) override;
    void placeArrow();

private:
    QPointer<TCustomMenuButton> arrow_;
};

// Creates no menu of its own: the window assigns DropDownMenu (the base form its print menu).
class TPrintButton : public TCustomMenuButtonEx {
    Q_OBJECT
public:
    explicit TPrintButton(QWidget* parent = nullptr);
    TPrintPopupMenu* DropDownMenu() const;
    void SetDropDownMenu(TPrintPopupMenu* menu);
    TPrintServer* SotcketConnet() const { return server_; }
    void SetSotcketConnet(TPrintServer* server);
    // The main part: prints at once, without the window's before and after events; nothing
    // without a menu.
    void PrintClick();

private:
    TPrintServer* server_ = nullptr;
};

} // namespace XpPrintButton
