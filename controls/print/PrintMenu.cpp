/*
 * Turns clicks on the print menu and its buttons into print runs. Each time the menu opens, it
 * rebuilds its style list from the settings file; a click then goes to PrintMenuClick, which picks
 * the action by the object name of the entry and calls PrintForm. The style index is the shared
 * state: the rebuild reads it, choosing a style changes and stores it, and each run passes it on.
 * The buttons open the menu below themselves, and TPrintButton adds a main part that prints at
 * once without opening it.
 */
#include "controls/print/PrintMenu.h"

#include "controls/print/FormPrint.h"
#include "controls/print/PrintFiles.h"
#include "controls/print/PrintSetup.h"

#include <QAbstractButton>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>

namespace {

void noRight()
{
    PrintMessage(QStringLiteral("对不起，您没有此操作的权限！"));
}
}

// Design and restore are allowed until other rights are set. The object names given here matter
// more than the captions: PrintMenuClick and Item compare them, so renaming one cuts its entry off
// from its action.
TPrintPopupMenu::TPrintPopupMenu(QWidget* owner) : QMenu(owner)
{
    info_.CanDesign = info_.CanRestore = true;
    auto add = [this](const QString& caption, const QString& name) {
        QAction* a = addAction(caption);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, [this, a] { PrintMenuClick(a); });
        return a;
    };
    add(QStringLiteral("开始打印"), QStringLiteral("MenuPrint"));
    add(QStringLiteral("打印预览"), QStringLiteral("MenuPreview"));
    add(QStringLiteral("样式设计"), QStringLiteral("MenuDesign"));
    addSeparator();
    add(QStringLiteral("恢复默认"), QStringLiteral("MenuResume"));
    selectMenu_ = addMenu(QStringLiteral("打印样式"));
    selectMenu_->setObjectName(QStringLiteral("MenuSelect"));
    selectMenu_->menuAction()->setObjectName(QStringLiteral("MenuSelect"));
    connect(this, &QMenu::aboutToShow, this, &TPrintPopupMenu::DoPopup);
}

// Searches the menu itself first, then the style submenu; null when neither has the name. Style
// entries are replaced at each rebuild, so a pointer to one must not be kept.
QAction* TPrintPopupMenu::Item(const QString& name) const
{
    for (QAction* a : actions())
        if (a->objectName() == name)
            return a;
    for (QAction* a : selectMenu_->actions())
        if (a->objectName() == name)
            return a;
    return nullptr;
}

QWidget* PrintFormOf(QWidget* widget)
{
    // A form shown in the main window's frame is no window of its own: its top is the widget the
    // frame's sub-window holds, not the main window around it.
    QWidget* w = widget;
    while (w && !w->isWindow() && !qobject_cast<QMdiSubWindow*>(w->parentWidget()))
        w = w->parentWidget();
    return w;
}

// Starts at the menu's parent, because a QMenu is a window itself and the walk would stop at once.
QWidget* TPrintPopupMenu::PrintedForm() const
{
    return PrintFormOf(parentWidget());
}

QString TPrintPopupMenu::Section() const
{
    const QWidget* form = PrintedForm();
    return GetPrintSection(form ? form->windowTitle() : QString(), formMode_);
}

// Reads the style names and the chosen index for the current section; without a settings file
// there are five default names and style 1. The styles must stay the first entries of the submenu,
// since a style's number is its position plus one.
void TPrintPopupMenu::RebuildStyleMenu()
{
    for (QAction* a : selectMenu_->actions()) {
        selectMenu_->removeAction(a);
        // Deletion waits for the event loop, because an entry may still be delivering its
        // triggered signal.
        a->deleteLater();
    }
    TPrintIni ini(WinPrintFileName());
    const bool exists = ini.Exists();
    const QString section = Section();
    const int count = exists ? ini.ReadInteger(section, QStringLiteral("PrintMenuCount"), 5) : 5;
    for (int n = 1; n <= count; ++n) {
        const QString caption = exists ? ini.ReadString(section, QStringLiteral("MenuManner") + QString::number(n),
                                                        DefaultPrintStyleName(n))
                                       : DefaultPrintStyleName(n);
        QAction* a = selectMenu_->addAction(caption);
        a->setObjectName(QStringLiteral("MenuManner") + QString::number(n));
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, a] { PrintMenuClick(a); });
    }
    QAction* split = selectMenu_->addSeparator();
    split->setObjectName(QStringLiteral("MenuManner_Split"));
    QAction* setup = selectMenu_->addAction(QStringLiteral("打印菜单设置..."));
    setup->setObjectName(QStringLiteral("PrintMenu_Setup"));
    connect(setup, &QAction::triggered, this, [this, setup] { PrintMenuClick(setup); });

    styleIndex_ = exists ? ini.ReadInteger(section, QStringLiteral("PrintMenuIndex"), 1) : 1;
    const QList<QAction*> items = selectMenu_->actions();
    // The list also holds the separator and the setup entry. With five styles, a stored index of 6
    // falls on the separator, which is not checkable, so nothing is ticked.
    if (styleIndex_ >= 1 && styleIndex_ <= items.size() && items[styleIndex_ - 1]->isCheckable())
        items[styleIndex_ - 1]->setChecked(true);
}

// OnPopup runs before the rebuild, so a form mode it sets already decides which section is read.
void TPrintPopupMenu::DoPopup()
{
    if (OnPopup)
        OnPopup();
    RebuildStyleMenu();
    TPrintIni ini(WinPrintFileName());
    if (ini.Exists())
        selectAfterPrint_ = ini.ReadBool(kPrintCommonSection, QStringLiteral("SelectAfterPrint"), true);
}

void TPrintPopupMenu::run(int action)
{
    PrintForm(PrintedForm(), action, styleIndex_, formMode_, titleMode_, server_, info_, PrintDataSets);
}

// Handles every entry of both menus; a null sender means print now with the stored style. A style
// entry is handled twice: first it becomes the current style, then, if SelectAfterPrint is on, it
// goes on to a preview.
void TPrintPopupMenu::PrintMenuClick(QAction* sender)
{
    const QString name = sender ? sender->objectName() : QString();
    const QList<QAction*> styles = selectMenu_->actions();
    if (sender && styles.contains(sender) && name != QLatin1String("MenuManner_Split")
        && name != QLatin1String("PrintMenu_Setup")) {
        // The entries are in no exclusive action group, so the old tick is cleared by hand.
        // Clicking the style already ticked toggles it off before this runs, so the sender must be
        // ticked again.
        for (QAction* a : styles)
            a->setChecked(false);
        sender->setChecked(true);
        styleIndex_ = int(styles.indexOf(sender)) + 1;
        TPrintIni(WinPrintFileName()).WriteInteger(Section(), QStringLiteral("PrintMenuIndex"), styleIndex_);
        if (!selectAfterPrint_)
            return;
    }
    // The handler starts from false and must set canPrint to true, or nothing further happens. It
    // guards design, restore and setup as well as printing; without a handler the action goes
    // ahead.
    if (OnBeforePrint) {
        bool canPrint = false;
        OnBeforePrint(this, canPrint);
        if (!canPrint)
            return;
    }
    if (!sender) {
        RebuildStyleMenu();
        run(paPrint);
    } else if (name == QLatin1String("MenuPrint")) {
        run(paPrint);
    } else if (name == QLatin1String("MenuPreview")) {
        run(paPreview);
    } else if (name == QLatin1String("MenuDesign")) {
        if (info_.CanDesign)
            run(paDesign);
        else
            noRight();
    } else if (name == QLatin1String("MenuResume")) {
        // Restoring needs both rights, and then the user's consent, because the current style is
        // lost.
        if (info_.CanDesign && info_.CanRestore) {
            if (PrintMessage(QStringLiteral("此操作会造成当前的打印样式丢失！请确认是否继续？"),
                             QStringLiteral("提示"), QStringLiteral("myokcancel"))
                == QLatin1String("myok"))
                run(paRestore);
        } else {
            noRight();
        }
    } else if (name.contains(QLatin1String("MenuManner"))) {
        bool ok = false;
        // The 10 is the length of "MenuManner": "MenuManner3" leaves "3" and previews style 3. A
        // name without a number after it does nothing.
        const int n = name.mid(name.indexOf(QLatin1String("MenuManner")) + 10).toInt(&ok);
        if (ok) {
            styleIndex_ = n;
            run(paPreview);
        }
    } else if (name == QLatin1String("PrintMenu_Setup")) {
        ShowPrintSetup(Section());
    }
    // Reached after setup and after a refused or cancelled action too; an early return above or an
    // error thrown by the run skips it.
    if (OnAfterPrint)
        OnAfterPrint(this, true);
}

// --- buttons ---------------------------------------------------------------------------------

TCustomMenuButton::TCustomMenuButton(QWidget* parent) : QToolButton(parent)
{
    resize(80, height());
    connect(this, &QToolButton::clicked, this, &TCustomMenuButton::handleClick);
}

void TCustomMenuButton::SetShowArrow(bool on)
{
    if (showArrow_ != on) {
        showArrow_ = on;
        update();
    }
}

QPoint TCustomMenuButton::MenuPosition() const
{
    return mapToGlobal(QPoint(offset_, height()));
}

// Prints without opening the menu, and without the OnBeforePrint and OnAfterPrint handlers. A
// style index of 0 makes it read the stored one first.
void TPrintPopupMenu::PrintAtOnce()
{
    if (StyleIndex() == 0)
        RebuildStyleMenu();
    PrintForm(PrintedForm(), paPrint, StyleIndex(), FormMode(), TitleMode(), SotcketConnet(), PrintIDInfo(), {});
}

// exec returns only once the menu has closed. The menu took the mouse release, so the button has
// to be raised by hand.
void TPrintPopupMenu::DropBelow(QAbstractButton& button, int offset)
{
    exec(button.mapToGlobal(QPoint(offset, button.height())));
    button.setDown(false);
}

void TCustomMenuButton::DropDown()
{
    if (!menu_)
        return;
    if (OnDropDown)
        OnDropDown(menu_);
    menu_->DropBelow(*this, offset_);
}

// A plain left press opens the menu at once instead of waiting for the release. The base class
// runs first so the button is drawn pressed, and a click arriving while the menu is open is
// swallowed by handleClick.
void TCustomMenuButton::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton && e->buttons() == Qt::LeftButton
        && e->modifiers() == Qt::NoModifier && menu_) {
        QToolButton::mousePressEvent(e);
        swallowClick_ = true;
        DropDown();
        // The menu took the release, so no click follows this press: the next activation (the
        // keyboard's) must open the menu again.
        swallowClick_ = false;
        return;
    }
    QToolButton::mousePressEvent(e);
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

void TCustomMenuButton::paintEvent(QPaintEvent* e)
{
    QToolButton::paintEvent(e);
    if (!showArrow_)
        return;
    QPainter p(this);
    const QRect r = rect();
    const int m = r.top() + r.height() / 2;
    // The arrow points down near the right edge: a button 80 wide and 24 high has m = 12, giving
    // the tip (73, 14) and the upper corners (70, 11) and (76, 11).
    const QPoint tri[3] = {QPoint(r.right() + 1 - 7, m + 2), QPoint(r.right() + 1 - 10, m - 1),
                           QPoint(r.right() + 1 - 4, m - 1)};
    const QColor c = palette().color(isEnabled() ? QPalette::WindowText : QPalette::Mid);
    p.setPen(c);
    p.setBrush(c);
    p.drawPolygon(tri, 3);
}

TCustomMenuButtonEx::TCustomMenuButtonEx(QWidget* parent) : QToolButton(parent)
{
    resize(65, 24);
    arrow_ = new TCustomMenuButton(parent);
    placeArrow();
}

// The arrow is a child of this button's parent, not of this button, so it is not deleted along
// with it automatically.
TCustomMenuButtonEx::~TCustomMenuButtonEx()
{
    delete arrow_.data();
}

// Keeps the arrow glued to the right edge, in the parent's coordinates. A button at x 100 and 65
// wide puts the arrow at 165 with a menu offset of -65, so the menu opens under the main part's
// left edge.
void TCustomMenuButtonEx::placeArrow()
{
    if (!arrow_)
        return;
    if (arrow_->parentWidget() != parentWidget())
        arrow_->setParent(parentWidget());
    arrow_->setGeometry(x() + width(), y(), 12, height());
    arrow_->SetMenuOffset(-width());
    arrow_->setAutoRaise(autoRaise());
    // Needed after setParent, which hides a widget. isVisibleTo lets the arrow be marked visible
    // even while the parent itself is not yet shown.
    arrow_->setVisible(isVisibleTo(parentWidget() ? parentWidget() : this) && !isHidden());
}

void TCustomMenuButtonEx::moveEvent(QMoveEvent* e)
{
    QToolButton::moveEvent(e);
    placeArrow();
}

void TCustomMenuButtonEx::resizeEvent(QResizeEvent* e)
{
    QToolButton::resizeEvent(e);
    placeArrow();
}

void TCustomMenuButtonEx::showEvent(QShowEvent* e)
{
    QToolButton::showEvent(e);
    placeArrow();
}

// Hides the sibling explicitly, since it does not follow this button by itself; showEvent brings
// it back through placeArrow.
void TCustomMenuButtonEx::hideEvent(QHideEvent* e)
{
    QToolButton::hideEvent(e);
    if (arrow_)
        arrow_->hide();
}

// The menu belongs to the form around the parent, which is also where it looks for the window to
// print. Without a parent there is no menu, and a click does nothing until one is set.
TPrintButton::TPrintButton(QWidget* parent) : TCustomMenuButtonEx(parent)
{
    setText(QStringLiteral("打　印"));
    if (parent) {
        auto* menu = new TPrintPopupMenu(PrintFormOf(parent));
        menu->SetFormMode(fmInfo);
        SetDropDownMenu(menu);
    }
    connect(this, &QToolButton::clicked, this, &TPrintButton::PrintClick);
}

TPrintPopupMenu* TPrintButton::DropDownMenu() const
{
    return ArrowPart() ? ArrowPart()->Menu() : nullptr;
}

// Passes on a server set earlier, while SetSotcketConnet passes a new one to the present menu, so
// the two may be called in either order.
void TPrintButton::SetDropDownMenu(TPrintPopupMenu* menu)
{
    if (ArrowPart())
        ArrowPart()->SetMenu(menu);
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
