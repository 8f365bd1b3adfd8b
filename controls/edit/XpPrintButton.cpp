/*
 * Builds a print button from two sibling widgets: a main part that prints at once and a narrow
 * arrow part that holds the menu and opens it. The main part keeps the arrow at its right edge by
 * calling placeArrow whenever its own position, size, parent, enabled state or visibility changes.
 * The menu is stored only in the arrow, so the print button reaches it through ArrowPart(), and it
 * passes the print server on to that menu.
 */
#include "controls/edit/XpPrintButton.h"

#include "controls/print/PrintMenu.h"

#include <QMouseEvent>

namespace XpPrintButton {

TCustomMenuButton::TCustomMenuButton(QWidget* parent) : TXpButton(QStringLiteral("↓"), parent)
{
    resize(13, height());
    connect(this, &QPushButton::clicked, this, &TCustomMenuButton::handleClick);
}

TPrintPopupMenu* TCustomMenuButton::Menu() const { return menu_; }

void TCustomMenuButton::SetMenu(TPrintPopupMenu* menu) { menu_ = menu; }

void TCustomMenuButton::SetShowArrow(bool on)
{
    if (showArrow_ != on) {
        showArrow_ = on;
        update();
    }
}

QPoint TCustomMenuButton::MenuPosition() const { return mapToGlobal(QPoint(offset_, height())); }

void TCustomMenuButton::DropDown()
{
    if (!menu_)
        return;
    // Runs before the menu opens, so the handler can still adjust its items.
    if (OnDropDown)
        OnDropDown(menu_);
    // The press that opened the menu ends here; its release went to the menu.
    menu_->DropBelow(*this, offset_);
    swallowClick_ = false;
}

void TCustomMenuButton::mousePressEvent(QMouseEvent* e)
{
    // Only a plain left press opens the menu straight away. Other presses take the normal path,
    // and a click that results from one opens it through handleClick.
    if (e->button() == Qt::LeftButton && e->buttons() == Qt::LeftButton && e->modifiers() == Qt::NoModifier &&
        menu_) {
        TXpButton::mousePressEvent(e);
        // Set before DropDown, which blocks while the menu is open: a click emitted in that time
        // belongs to this press and must not open the menu again.
        swallowClick_ = true;
        DropDown();
        return;
    }
    TXpButton::mousePressEvent(e);
}

void TCustomMenuButton::handleClick()
{
    if (swallowClick_) {
        swallowClick_ = false;
        return;
    }
    if (menu_)
        DropDown();  // keyboard activation opens the menu too
}

TCustomMenuButtonEx::TCustomMenuButtonEx(QWidget* parent) : TXpBitBtn(parent)
{
    resize(65, 24);
    arrow_ = new TCustomMenuButton(parent);
    placeArrow();
}

// The arrow is a child of the parent widget, not of this button, so it has to be deleted here. If
// the parent destroyed it first, arrow_ is null and the delete does nothing.
TCustomMenuButtonEx::~TCustomMenuButtonEx() { delete arrow_.data(); }

TCustomMenuButton* TCustomMenuButtonEx::ArrowPart() const { return arrow_; }

void TCustomMenuButtonEx::placeArrow()
{
    if (!arrow_)
        return;
    // setParent hides a widget, so visibility has to be set after it, at the end.
    if (arrow_->parentWidget() != parentWidget())
        arrow_->setParent(parentWidget());
    arrow_->setGeometry(x() + width(), y(), 13, height());
    // Moves the menu back under the main part: with the button at x = 100 and 65 wide, the arrow
    // is at 165 and the offset -65 puts the menu at 100.
    arrow_->SetMenuOffset(-width());
    arrow_->setEnabled(isEnabled());
    arrow_->setVisible(!isHidden() && (parentWidget() ? isVisibleTo(parentWidget()) : isVisible()));
}

void TCustomMenuButtonEx::moveEvent(QMoveEvent* e)
{
    TXpBitBtn::moveEvent(e);
    placeArrow();
}

void TCustomMenuButtonEx::resizeEvent(QResizeEvent* e)
{
    TXpBitBtn::resizeEvent(e);
    placeArrow();
}

void TCustomMenuButtonEx::showEvent(QShowEvent* e)
{
    TXpBitBtn::showEvent(e);
    placeArrow();
}

void TCustomMenuButtonEx::hideEvent(QHideEvent* e)
{
    TXpBitBtn::hideEvent(e);
    if (arrow_)
        arrow_->hide();
}

void TCustomMenuButtonEx::changeEvent(QEvent* e)
{
    TXpBitBtn::changeEvent(e);
    if (e->type() == QEvent::ParentChange || e->type() == QEvent::EnabledChange)
        placeArrow();
}

TPrintButton::TPrintButton(QWidget* parent) : TCustomMenuButtonEx(parent)
{
    setText(QStringLiteral("打　印"));
    connect(this, &QPushButton::clicked, this, &TPrintButton::PrintClick);
}

TPrintPopupMenu* TPrintButton::DropDownMenu() const { return ArrowPart() ? ArrowPart()->Menu() : nullptr; }

void TPrintButton::SetDropDownMenu(TPrintPopupMenu* menu)
{
    if (ArrowPart())
        ArrowPart()->SetMenu(menu);
    // Together with SetSotcketConnet this lets menu and server be set in either order. Without a
    // server the menu keeps the one it has.
    if (menu && server_)
        menu->SetSotcketConnet(server_);
}

void TPrintButton::SetSotcketConnet(TPrintServer* server)
{
    server_ = server;
    if (TPrintPopupMenu* m = DropDownMenu())
        m->SetSotcketConnet(server);
}

void TPrintButton::PrintClick()
{
    if (TPrintPopupMenu* m = DropDownMenu())
        m->PrintAtOnce();
}

} // namespace XpPrintButton
