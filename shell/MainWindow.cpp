/*
 * Runs the main window from its menus to its closing. FormCreate builds items, menus and toolbars
 * from the row table and applies mode, edition and brand; the first showEvent tags what is hidden
 * and starts Timer1, whose handler logs in, checks the database version and applies options and
 * rights. A click ends in RunItemCommand, which tests the rights before it runs a registered
 * command, a registered target or a built-in one. Tag 99 links these steps: an item that carries
 * it is left alone by the later rights and empty-menu passes.
 */
#include "shell/MainWindow.h"
#include "shell/uCheckLoginUser.h"

#include "admin/DataBackup.h"
#include "admin/PrintServerSlot.h"
#include "admin/DataBaseAutoBak.h"
#include "admin/DataBaseUpdate.h"
#include "admin/period/uEditInitOver.h"
#include "admin/rights/BasicInfoRight.h"
#include "admin/rights/ModifyPassword.h"
#include "admin/rights/RightApply.h"
#include "admin/rights/RightsCatalogue.h"
#include "admin/rights/UserLimitQuery.h"
#include "admin/rights/UserMightLimit.h"
#include "forms/BaseForm.h"
#include "forms/DesignMenu.h"
#include "forms/EditSkinSetup.h"
#include "shell/MenuCustomize.h"
#include "shell/uWebNavigate.h"
#include "forms/PopupSystemMessage.h"
#include "forms/gridutil/HtmlHelp.h"
#include "core/lookup/OutsideLibraries.h"
#include "core/lookup/BillLookups.h"
#include "core/lookup/RecordLookups.h"

#include "bills/framework/BillOpener.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/AppInfo.h"
#include "core/login/AppTitle.h"
#include "core/login/LoginContext.h"
#include "core/login/Rights.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "core/login/WorkLog.h"
#include "core/util/IniFile.h"
#include "core/server/Calls.h"
#include "core/server/DataModule.h"
#include "core/server/WindowMessage.h"
#include "core/util/FileUtils.h"
#include "shell/MenuData.h"
#include "shell/ShellCalls.h"
#include "shell/uLogin.h"

#include <QAbstractButton>
#include <QAction>
#include <QMap>
#include <QCloseEvent>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QRadioButton>
#include <QSet>
#include <QShortcut>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

using shell::TMenuRow;

namespace {

// Dynamic property of a menu action. An action without it reads as 0; the value 99 keeps
// SetItemVisibleByRight and HideEmptySubMenus from touching the item.
const char* const kTagProperty = "Tag";

QString ideographicLabel(const QString& caption, const QString& value)
{
    return QStringLiteral("　　") + caption + value;
}

bool commandIs(const TMenuRow* row, const char* prefix)
{
    return row && QByteArray(row->command).startsWith(prefix);
}

// Returns what ShowMessageForm leaves in its reference argument. Callers that ask a question
// compare it with "myok", so an answer left empty counts as a refusal.
QString showMessage(const QString& caption, const QString& text, const QString& buttons, const QString& icon)
{
    QString answer;
    ShowMessageForm(caption, text, buttons, answer, icon);
    return answer;
}

// The menu bar takes Alt and its items' letters, and so do the windows' commands (保存 Alt+S,
// 退出 Alt+X). A frame of windows leaves such a key to the window at work: the key is claimed
// for it before the shortcuts are sought, and runs its enabled command as the key arrives.
class TActiveWindowKeys : public QObject {
public:
    TActiveWindowKeys(QMdiArea* area, QObject* parent) : QObject(parent), m_area(area) {}

protected:
    // Installed on the application, so it sees a key before the focused widget does. Qt sends
    // ShortcutOverride first; accepting it makes the key arrive as a KeyPress instead of setting
    // off a menu shortcut. The holder is looked up again for the KeyPress, so a command disabled
    // in between is not run.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            QAction* command = activeWindowsCommand(key);
            QAbstractButton* button = command ? nullptr : activeWindowsButton(key);
            if (command || button) {
                event->accept();
                // A key held down is still swallowed, but its repeats run nothing: holding Alt+S
                // triggers the command once.
                if (event->type() == QEvent::KeyPress && !key->isAutoRepeat()) {
                    if (command)
                        command->trigger();
                    else
                        button->click();
                }
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // The enabled command of the active window that Alt and the key name, while the window
    // holds the keyboard focus, and its 帮助 for F1 (the main window's F1 is the help's home
    // page). Alt+X, 退出 in the bills, leaves every window whose own commands do not take it
    // (the lists name 退出 by Ctrl+X or by no key).
    QAction* activeWindowsCommand(const QKeyEvent* key) const
    {
        // Lets through a key with Alt, also together with other modifiers, and F1 without
        // modifiers. Shift+F1, for example, stops here and goes on to the normal handling.
        if (!m_area || (!(key->modifiers() & Qt::AltModifier) && key->keyCombination() != QKeyCombination(Qt::Key_F1)))
            return nullptr;
        const QWidget* window = focusedWindow();
        if (!window)
            return nullptr;
        // Compared as a whole combination: a command on Alt+S does not answer to Alt+Shift+S.
        const QKeySequence pressed(key->keyCombination());
        const QList<QAction*> commands = window->findChildren<QAction*>();
        // F1 asks the window's 帮助 even where the brand hides its button.
        if (!(key->modifiers() & Qt::AltModifier)) {
            for (QAction* a : commands)
                if (a->objectName() == QLatin1String("tbHelp") && a->shortcuts().contains(pressed))
                    return a;
            return nullptr;
        }
        // First holder wins, in the order findChildren returns the actions. Disabled and hidden
        // commands are passed over, so the key can still reach another action that carries it.
        for (QAction* a : commands)
            if (a->isEnabled() && a->isVisible() && a->shortcuts().contains(pressed))
                return a;
        if (key->keyCombination() != QKeyCombination(Qt::AltModifier, Qt::Key_X))
            return nullptr;
        // The text is cut at its first tab, because a caption may carry its key after it:
        // "退出\tCtrl+X" is compared as "退出".
        for (QAction* a : commands)
            if (a->isEnabled() && a->isVisible()
                && (a->objectName() == QLatin1String("tbExit") || a->text().section(QLatin1Char('\t'), 0, 0) == QStringLiteral("退出")))
                return a;
        return nullptr;
    }

    // The active window's shown, enabled button whose caption's letter Alt and the key name
    // (退出(&X) of a dialog-like window), where no command of it holds the key.
    QAbstractButton* activeWindowsButton(const QKeyEvent* key) const
    {
        // Stricter than the test for commands: the modifiers must be Alt and nothing else, since a
        // caption's letter stands for exactly that combination.
        if (!m_area || key->modifiers() != Qt::AltModifier)
            return nullptr;
        const QWidget* window = focusedWindow();
        if (!window)
            return nullptr;
        // QKeySequence::mnemonic turns the caption "退出(&X)" into Alt+X, which is then compared
        // with this sequence. isVisibleTo(window) leaves out a button on a page that is not shown.
        const QKeySequence pressed(key->keyCombination());
        for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
            if (b->isEnabled() && b->isVisibleTo(window) && QKeySequence::mnemonic(b->text()) == pressed)
                return b;
        return nullptr;
    }

    // The active window's widget while it holds the keyboard focus.
    QWidget* focusedWindow() const
    {
        // Gives null while the focus is in the menu bar, a toolbar or a separate dialog. Keys
        // pressed there then keep their usual meaning and do not reach the window behind.
        const QMdiSubWindow* sub = m_area->activeSubWindow();
        const QWidget* focus = QApplication::focusWidget();
        if (!sub || !sub->widget() || !focus || !sub->isAncestorOf(focus))
            return nullptr;
        return sub->widget();
    }

    // The filter hangs on the application and may still be called while the main window is torn
    // down. Both lookups test this pointer before focusedWindow uses it.
    QPointer<QMdiArea> m_area;
};

// The window in front when the program's window loses the keyboard (to a picker, a question,
// another program) is in front again when it comes back: the area would otherwise bring forward
// a window of its own choosing (the one whose field the focus went back to). A window opened
// meanwhile (a list whose condition dialog was answered) comes to the front instead. Watches
// the area.
class TFrontWindowKeeper : public QObject {
public:
    // The area is both the parent and the watched object, so the keeper goes with it and the plain
    // pointer below cannot outlast the area.
    explicit TFrontWindowKeeper(QMdiArea* area) : QObject(area), m_area(area) { area->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The activation sent on below comes through this filter a second time. m_inside lets that
        // inner pass go straight to the area; without it the call would recurse.
        if (watched != m_area || m_inside)
            return QObject::eventFilter(watched, event);
        if (event->type() == QEvent::WindowDeactivate) {
            // Notes the front window and the set of windows at the moment the keyboard leaves. The
            // return compares against this state, not against what the area does in between.
            m_front = m_area->activeSubWindow();
            m_before.clear();
            for (QMdiSubWindow* sub : m_area->subWindowList())
                m_before.append(sub);
        } else if (event->type() == QEvent::WindowActivate) {
            // The area's own activation first, then the window of before in front again.
            m_inside = true;
            QCoreApplication::sendEvent(m_area, event);
            m_inside = false;
            QMdiSubWindow* front = openedMeanwhile();
            if (!front)
                front = m_front.data();
            // The area's own choice stands when there is nothing to restore, when the wanted
            // window is already active, or when it was hidden or taken out of the area meanwhile.
            if (front && front != m_area->activeSubWindow() && !front->isHidden() && m_area->subWindowList().contains(front))
                m_area->setActiveSubWindow(front);
            // The area has handled this activation through the inner sendEvent; passing it on
            // would activate the area twice.
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // The newest visible window that was not there when the keyboard left.
    QMdiSubWindow* openedMeanwhile() const
    {
        // Creation order read from the back: of two windows opened during the absence the later
        // one wins.
        const QList<QMdiSubWindow*> all = m_area->subWindowList(QMdiArea::CreationOrder);
        for (auto it = all.crbegin(); it != all.crend(); ++it)
            if (!(*it)->isHidden() && !m_before.contains(*it))
                return *it;
        return nullptr;
    }

    QMdiArea* m_area;
    QPointer<QMdiSubWindow> m_front;
    // Guarded pointers, because a window may be deleted while the keyboard is away. Its entry
    // turns null, so a new window that happens to get the same address is not mistaken for an old
    // one.
    QList<QPointer<QMdiSubWindow>> m_before;
    bool m_inside = false;
};

// Moves the keyboard focus into `frame` unless it holds it: to the field it had last, else to
// its first field that takes the focus, else to the window itself.
void giveFocusTo(QMdiSubWindow* frame)
{
    // A focus already inside the frame is left where it is, so clicking a field of an inactive
    // window keeps that field.
    QWidget* form = frame->widget();
    const QWidget* focus = QApplication::focusWidget();
    if (!form || (focus && frame->isAncestorOf(focus)))
        return;
    // The focus chain is a ring through the whole top-level window, not just this form. Hence the
    // ancestor test for each candidate and the stop when the walk comes back to the form.
    QWidget* target = form->focusWidget();
    for (QWidget* w = form->nextInFocusChain(); !target && w && w != form; w = w->nextInFocusChain())
        if (form->isAncestorOf(w) && w->isVisibleTo(form) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus))
            target = w;
    (target ? target : form)->setFocus(Qt::OtherFocusReason);
}

} // namespace

// Sets up what can exist before the menus and a login: the MDI area with its activation rules, the
// timers and the status bar. The timers are connected here but none is started.
TfrmMainWindow::TfrmMainWindow(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMainWindow"));
    m_mdi = new QMdiArea(this);
    m_mdi->setObjectName(QStringLiteral("MdiClient"));
    m_mdi->setViewMode(QMdiArea::TabbedView);
    m_mdi->setTabsClosable(true);
    m_mdi->setDocumentMode(true);
    connect(m_mdi, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* active) {
        if (!active)
            return;
        // A window closed gives the front back to the one that was there before it, as a
        // desktop's frame of windows does, not to its neighbour in the order of opening.
        const QList<QMdiSubWindow*> open = m_mdi->subWindowList();
        // The last front window counts as closed when its pointer is null, it is hidden, or the
        // area no longer lists it. This has to be worked out before the next step removes such
        // entries from the history.
        const bool frontClosed = !m_frontHistory.isEmpty()
                                 && (!m_frontHistory.first() || m_frontHistory.first()->isHidden() || !open.contains(m_frontHistory.first()));
        // Example: the history is C, A, B and C is closed. If the area then activates its
        // neighbour B, the list shrinks to A, B; its first entry A is not the active window, so A
        // is brought forward. That activation comes back here with A first in the list and goes on
        // to the normal path.
        m_frontHistory.removeIf([&open](const QPointer<QMdiSubWindow>& w) { return !w || w->isHidden() || !open.contains(w); });
        if (frontClosed && !m_frontHistory.isEmpty() && m_frontHistory.first() != active) {
            // After the area's own activation is done, or that one would end on top.
            QTimer::singleShot(0, m_mdi, [this, back = m_frontHistory.first()] {
                if (back && !back->isHidden() && m_mdi->subWindowList().contains(back))
                    m_mdi->setActiveSubWindow(back);
            });
            return;
        }
        // Taking the window out before putting it in front keeps one entry per window, ordered by
        // last use.
        m_frontHistory.removeAll(active);
        m_frontHistory.prepend(active);
        // The window brought to the front takes the keyboard focus: left in the window before
        // (a click on a tab or on a field's button moves none), the focus would bring that one
        // back to the front when a dialog opened from this one closes.
        giveFocusTo(active);
        // Tabs show one window at a time, filling the area: the window a closed tab leaves in
        // front (which the area restores to its first size) is maximised again once the close is done.
        if (m_mdi->viewMode() != QMdiArea::TabbedView)
            return;
        // The window itself is the timer's context, so the call is dropped if the window is
        // destroyed first. The conditions are tested again because another window may be in front,
        // or the view mode changed, by the time it runs.
        QTimer::singleShot(0, active, [this, active] {
            if (m_mdi->viewMode() == QMdiArea::TabbedView && m_mdi->activeSubWindow() == active && !active->isMaximized()
                && !active->isMinimized() && !active->isHidden())
                active->showMaximized();
        });
    });
    setCentralWidget(m_mdi);
    // A second name for the same area, not another widget.
    pnlModule = m_mdi;

    // Timer1 fires once, a millisecond after its start, so the login runs from the event loop and
    // not inside showEvent or the menu command that started it.
    Timer1 = new QTimer(this);
    Timer1->setSingleShot(true);
    Timer1->setInterval(1);
    TimerStatus = new QTimer(this);
    TimerStatus->setInterval(1000);
    TimerPopSysMessage = new QTimer(this);
    // One minute. Timer1Timer starts this timer only when option 179 is on, and each tick asks for
    // messages only while the server connection stands.
    TimerPopSysMessage->setInterval(60000);
    AppSynchroTimer = new QTimer(this);
    // Ten minutes as a first value; Timer1Timer replaces it with the AppDownInterval parameter
    // after the login.
    AppSynchroTimer->setInterval(600000);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    connect(AppSynchroTimer, &QTimer::timeout, this, &TfrmMainWindow::AppSynchroTimerTimer);
    connect(TimerStatus, &QTimer::timeout, this, &TfrmMainWindow::TimerStatusTimer);
    connect(TimerPopSysMessage, &QTimer::timeout, this, [] {
        if (DataModule1 && DataModule1->ComConnect.Connected())
            ShowSystemMessagePopup(GetUserID());
    });

    auto* bar = statusBar();
    bar->setObjectName(QStringLiteral("pnlStatus"));
    bar->setStyleSheet(QStringLiteral("QStatusBar { background: #2f5f8f; } QStatusBar QLabel { color: white; }"));
    lblFiscalYear = new QLabel(bar);
    lblDateTime = new QLabel(bar);
    lblAccount = new QLabel(bar);
    lblOperator = new QLabel(bar);
    lblCompany = new QLabel(bar);
    lblFiscalYear->setObjectName(QStringLiteral("lblFiscalYear"));
    lblDateTime->setObjectName(QStringLiteral("lblDateTime"));
    lblAccount->setObjectName(QStringLiteral("lblAccount"));
    lblOperator->setObjectName(QStringLiteral("lblOperator"));
    lblCompany->setObjectName(QStringLiteral("lblCompany"));
    for (QLabel* l : {lblFiscalYear, lblDateTime, lblAccount, lblOperator, lblCompany})
        bar->addWidget(l);
    sbPrintServer = new QToolButton(bar);
    sbPrintServer->setObjectName(QStringLiteral("sbPrintServer"));
    sbPrintServer->setToolTip(QStringLiteral("启动自动打印服务器"));
    sbPrintServer->setText(QStringLiteral("打印"));
    // The slot is read at this moment, so a print server setup has to be in it before the window
    // is constructed for the button to be enabled here.
    sbPrintServer->setEnabled(bool(PrintServerSetup()));
    sbPrintServer->setCheckable(true);
    connect(sbPrintServer, &QToolButton::clicked, this, &TfrmMainWindow::Image1Click);
    bar->addPermanentWidget(sbPrintServer);
    pnlBottomOffline = new QWidget(bar);
    pnlBottomOffline->setObjectName(QStringLiteral("pnlBottomOffline"));
    auto* off = new QHBoxLayout(pnlBottomOffline);
    off->setContentsMargins(0, 0, 0, 0);
    sbDownOffline = new QToolButton(pnlBottomOffline);
    sbDownOffline->setObjectName(QStringLiteral("sbDownOffline"));
    sbDownOffline->setToolTip(QStringLiteral("初始化离线数据"));
    sbDownOffline->setText(QStringLiteral("离线数据"));
    sbDownOffline->setEnabled(bool(OfflineWork().DownloadOfflineData));
    rbOnline = new QRadioButton(QStringLiteral("在线"), pnlBottomOffline);
    rbOffline = new QRadioButton(QStringLiteral("离线"), pnlBottomOffline);
    rbOnline->setObjectName(QStringLiteral("rbOnline"));
    rbOffline->setObjectName(QStringLiteral("rbOffline"));
    rbOnline->setChecked(true);
    rbOnline->setStyleSheet(QStringLiteral("color: white"));
    rbOffline->setStyleSheet(QStringLiteral("color: white"));
    off->addWidget(sbDownOffline);
    off->addWidget(rbOnline);
    off->addWidget(rbOffline);
    connect(sbDownOffline, &QToolButton::clicked, this, &TfrmMainWindow::sbDownOfflineClick);
    // Both buttons share one handler, which looks at the checked state and not at the sender.
    connect(rbOnline, &QRadioButton::clicked, this, &TfrmMainWindow::rbOnlineClick);
    connect(rbOffline, &QRadioButton::clicked, this, &TfrmMainWindow::rbOnlineClick);
    bar->addPermanentWidget(pnlBottomOffline);
    bar->installEventFilter(this);
}

TfrmMainWindow::~TfrmMainWindow()
{
    // The bars hide while the base class deletes them, after this window's part is gone.
    for (QToolBar* bar : findChildren<QToolBar*>())
        disconnect(bar, nullptr, this, nullptr);
    TimerPopSysMessage->stop();
    TimerStatus->stop();
    // The globals are cleared only if they still name this window, so the registration of another
    // main window is left standing. The message receiver below follows the same rule.
    if (MainMdiArea() == m_mdi)
        SetMainMdiArea(nullptr);
    if (DataModule1 && DataModule1->MessageReceiver() == this)
        DataModule1->SetMessageReceiver(nullptr);
}

// Finishes the window before it is shown; to be called once after construction, as RunProgram
// does. The items come first because menus and bars look them up by name. The mode rules follow
// the layout because they delete one of the bars, and the saved layout is loaded after the plug-in
// items exist.
void TfrmMainWindow::FormCreate()
{
    buildItems();
    buildLayout();
    // The windows the menus open (bills, reports) are children of this window's MDI area.
    SetMainMdiArea(m_mdi);
    // On the application rather than on this window, because key events go to whichever widget has
    // the focus. As a child of the window the filter is removed with it.
    qApp->installEventFilter(new TActiveWindowKeys(m_mdi, this));
    new TFrontWindowKeeper(m_mdi);
    // The new-bill routine reports its refusals and tests the rights and the shop mode here.
    ycb::bills::BillOpenerHooks& opener = ycb::bills::OpenerHooks();
    // Only empty hooks are filled: one that was set earlier stays in force. The same holds for the
    // two hooks below.
    if (!opener.showMessage)
        opener.showMessage = [](const QString& text, const QString& caption) {
            showMessage(caption, text, QStringLiteral("myok"), QStringLiteral("info"));
        };
    if (!opener.checkBillRight)
        opener.checkBillRight = [](int billType, int kind, bool tell) { return CheckRight(billType, kind, tell); };
    if (!opener.deploymentMode)
        opener.deploymentMode = [] { return AppInfo().DeployMode; };
    // 查看单据 of the message pop-up views its bill through whichever opener this window runs.
    SetPopupBillOpener([](QObject* client, int type, int id, int variant, QChar action, QChar state) {
        // The order changes on the way: the pop-up hands over variant, action, state, while
        // OpenBillProc takes state, action, variant. Action and state are both QChar, so the
        // compiler would not notice a swap.
        ycb::bills::OpenBillProc(client, type, id, state, action, variant, {});
    });
    setWindowTitle(GetAppTitle());
    SkipCloseQuery = false;
    // A missing entry counts as "True" and gives tabs; any other text gives free windows.
    const bool showModule = ReadClientIni(QStringLiteral("ShowModuleTool"), QStringLiteral("True"),
                                          QStringLiteral("ClientConfig")) == QLatin1String("True");
    m_mdi->setViewMode(showModule ? QMdiArea::TabbedView : QMdiArea::SubWindowView);
    ApplyModeMenus();
    ApplyEditionMenus();
    // The window is not shown yet, so isVisible() would be false for each child; isVisibleTo(this)
    // gives the bar's own state. The pointer is tested because ApplyModeMenus deletes this bar in
    // modes 'p' and 's'.
    if (AppInfo().DeployMode != 'p' && m_quickBar)
        QuickToolbarVisible = m_quickBar->isVisibleTo(this);
    ApplyBrandMenus();
    ApplySkin();
    buildPluginItems();
    CustomMenu = ReadClientIni(QStringLiteral("CustomMenu"), QStringLiteral("False"), QStringLiteral("ClientConfig"))
                 == QLatin1String("True");
    // Mode 'p' has its menu bar hidden and disabled and offers no customising, so no saved layout
    // is loaded there.
    if (CustomMenu && AppInfo().DeployMode != 'p')
        LoadMenuLayout(*this, MenuLayoutFile());
    if (DataModule1)
        DataModule1->SetMessageReceiver(this);
    resize(1200, 800);
}

// Adds the design entries to the two sub-menus named here; if the item table lacks either, nothing
// is added. Their tags count from kPluginFirstTag, which PluginMenuClick subtracts again to find
// the entry's index.
void TfrmMainWindow::buildPluginItems()
{
    QMenu* reports = m_menus.value(QStringLiteral("menu_bz_UserDesign"));
    QMenu* libraries = m_menus.value(QStringLiteral("menu_bz_TwoDesign"));
    if (!reports || !libraries)
        return;
    BuildDesignMenu(this, reports, libraries, QStringLiteral("Design"), [this](QAction* item) { PluginMenuClick(item); },
                    false, kPluginFirstTag);
}

// Also called after the skin window closes. With no skin chosen, or none that can be read, the
// sheet stays empty, and setting an empty sheet takes off the skin worn before.
void TfrmMainWindow::ApplySkin()
{
    const QString name = ReadClientIni(QStringLiteral("SkinFile"), QString(), QStringLiteral("ClientConfig")).trimmed();
    QString sheet;
    if (!name.isEmpty() && name != QStringLiteral("（Windows默认界面）")) {
        // Skins are style sheets; a name that leaves the skin folder is no skin.
        const QString folder = GetWorkstationFolder() + QStringLiteral("Skin/");
        // cleanPath folds ".." before the comparison: "../a.css" becomes a path beside the Skin
        // folder and fails the prefix test. The slash added there keeps a neighbour such as
        // "Skin2" from matching.
        const QString path = QDir::cleanPath(folder + name);
        QFile f(path);
        if (path.startsWith(QDir::cleanPath(folder) + QLatin1Char('/')) && f.open(QIODevice::ReadOnly))
            sheet = QString::fromUtf8(f.readAll());
    }
    qApp->setStyleSheet(sheet);
}

// ---- Items and layout ----

QAction* TfrmMainWindow::ensureItem(const TMenuRow& row)
{
    // Returns the item already made for the name, so a second row for it creates nothing and
    // leaves caption, key and command alone. buildItems applies the differences of the repair
    // layout itself.
    const QString name = QString::fromLatin1(row.name);
    if (QAction* existing = m_items.value(name))
        return existing;
    // A sub-menu is represented by its menu action, so hiding, tagging and captioning treat it
    // like any other item. Its QMenu is kept in m_menus as well, for the linking.
    const bool sub = QByteArray(row.command).startsWith("sub");
    QAction* item;
    if (sub) {
        auto* menu = new QMenu(QString::fromUtf8(row.caption), this);
        menu->setObjectName(name);
        m_menus.insert(name, menu);
        item = menu->menuAction();
    } else {
        item = new QAction(QString::fromUtf8(row.caption), this);
        // The connection captures the name and not the row. buildItems may give the name another
        // row later, and the click then finds the current one through m_commands.
        connect(item, &QAction::triggered, this, [this, name] { RunItemCommand(name); });
        if (*row.key)
            item->setShortcut(QKeySequence(QString::fromLatin1(row.key)));
    }
    item->setObjectName(name);
    if (row.hidden)
        item->setVisible(false);
    m_items.insert(name, item);
    // Keeps the address of the row, so the argument has to be an element of the menu table and not
    // a copy.
    m_commands.insert(name, &row);
    return item;
}

// Reads the flat row table into items, child lists and top menus. The child lists hold names only;
// linkChildren turns them into menus later. In the repair layout a second pass works on top of the
// result of the first.
void TfrmMainWindow::buildItems()
{
    // Every item of the standard layout exists in both windows; the auto-repair layout adds its
    // own items, new captions and commands on top.
    QHash<QString, QStringList> stdChildren;
    QStringList stdTops;
    // Holds the current name at each depth. Rows A, B, C with depths 0, 1, 2 put B under stack[0]
    // = A and C under stack[1] = B. A parent row must therefore come before its children, and
    // depths run from 0 to 7.
    QVector<QString> stack(8);
    for (int i = 0; i < shell::kMenuRowCount; ++i) {
        const TMenuRow& row = shell::kMenuRows[i];
        if (row.layout != StandardLayout)
            continue;
        ensureItem(row);
        const QString name = QString::fromLatin1(row.name);
        stack[row.depth] = name;
        if (row.depth == 0) {
            stdTops << name;
            continue;
        }
        // An empty name in a child list stands for a separator; it goes in before the row that
        // begins a group.
        QStringList& list = stdChildren[stack[row.depth - 1]];
        if (row.group)
            list << QString();
        list << name;
    }
    m_children = stdChildren;
    m_topMenus = stdTops;
    if (layout() != RepairLayout) {
        finishItems();
        return;
    }

    // The repair layout names its own top menus, but the child lists of the standard layout stay
    // until a row replaces them.
    m_topMenus.clear();
    // Sub-menus whose contents the repair layout lists itself. For other sub-menus the standard
    // children remain.
    QSet<QString> replaced;
    for (int i = 0; i < shell::kMenuRowCount; ++i) {
        const TMenuRow& row = shell::kMenuRows[i];
        if (row.layout != RepairLayout)
            continue;
        const QString name = QString::fromLatin1(row.name);
        // Must be read before ensureItem, which adds the name and would make it look known every
        // time.
        const bool known = m_items.contains(name);
        QAction* item = ensureItem(row);
        const QByteArray cmd(row.command);
        if (known) {
            if (item->text() != QString::fromUtf8(row.caption))
                item->setText(QString::fromUtf8(row.caption));
            // A known item takes the new row as its command unless that row says "inherit" or
            // describes a sub-menu. In those cases the standard row stays, with its rights.
            if (cmd != "inherit" && !cmd.startsWith("sub"))
                m_commands.insert(name, &row);
        }
        // A plain "sub" empties the standard child list, once, so that a second row for the same
        // sub-menu adds to the new list. A longer command that begins with "sub" keeps the
        // standard children.
        if (cmd == "sub" && !replaced.contains(name)) {
            m_children[name].clear();
            replaced.insert(name);
        }
        stack[row.depth] = name;
        if (row.depth == 0) {
            m_topMenus << name;
            continue;
        }
        const QString parent = stack[row.depth - 1];
        // The row has had its effect on caption and command above; only its place in the menu is
        // left out.
        if (!replaced.contains(parent))
            continue; // rows under an inherited sub-menu: the standard items stand
        QStringList& list = m_children[parent];
        if (row.group)
            list << QString();
        list << name;
    }
    // Four inherited items run the auto-parts commands of their twins.
    static const char* const rebinds[][2] = {{"menu_bz_243", "menu_qx_3201"},
                                            {"menu_bz_303", "menu_qx_3307"},
                                            {"menu_bz_299", "menu_qx_3601"},
                                            {"menu_bz_300", "menu_qx_3602"}};
    // The item then points at its twin's row, so the command and the rights come from there, while
    // its own caption and place in the menu stay.
    for (const auto& r : rebinds)
        m_commands.insert(QString::fromLatin1(r[0]), m_commands.value(QString::fromLatin1(r[1])));
    finishItems();
}

// Sets each item's enabled state from what is registered now and shares out the keys that several
// items hold. Commands, targets and bill windows therefore have to be registered before FormCreate
// runs.
void TfrmMainWindow::finishItems()
{
    for (auto it = m_commands.begin(); it != m_commands.end(); ++it)
        if (QAction* a = m_items.value(it.key()))
            a->setEnabled(commandBuilt(it.value()));
    // Qt drops a key that several actions of a window hold, so such a key belongs to the window:
    // it runs the first holder the user can use, this window's own items before inherited ones.
    // The holders keep showing the key in their menus.
    QHash<QString, QList<QAction*>> holders;
    QStringList keys;
    // Two passes, this window's layout first, fix the order in which holders of a key are tried.
    // In the standard layout both values are equal, and the break at the end stops after one pass.
    for (const char layoutPass : {char(layout()), char(StandardLayout)}) {
        for (int i = 0; i < shell::kMenuRowCount; ++i) {
            const TMenuRow& row = shell::kMenuRows[i];
            QAction* a = row.layout == layoutPass && *row.key ? m_items.value(QString::fromLatin1(row.name)) : nullptr;
            const QString key = QString::fromLatin1(row.key);
            // A name that stands in both layouts with the same key leads to the same action, which
            // must be listed once. Sub-menus carry no key of their own.
            if (!a || a->menu() || holders.value(key).contains(a))
                continue;
            if (!holders.contains(key))
                keys << key;
            holders[key] << a;
        }
        if (layout() == StandardLayout)
            break;
    }
    for (const QString& key : std::as_const(keys)) {
        const QList<QAction*> list = holders.value(key);
        // A key with one holder stays an ordinary shortcut of that action.
        if (list.size() < 2)
            continue;
        // Takes the actions out of the contest for the key while their menus still show it; the
        // QShortcut below is then its one owner in the window.
        for (QAction* a : list)
            a->setShortcutContext(Qt::WidgetShortcut);
        auto* shortcut = new QShortcut(QKeySequence(key), this);
        // The choice is made when the key is pressed, so it follows the rights in force then. If
        // the first holder is hidden by a missing right, the next visible and enabled one runs; if
        // there is none, nothing happens.
        connect(shortcut, &QShortcut::activated, this, [list] {
            for (QAction* a : list)
                if (a->isVisible() && a->isEnabled()) {
                    a->trigger();
                    return;
                }
        });
    }
}

void TfrmMainWindow::linkChildren(QMenu* menu, const QString& name, int level)
{
    // Called with 0 for a top menu, so seven levels are filled. The limit also ends the recursion
    // should a sub-menu turn up among its own descendants.
    if (level > 6)
        return;
    for (const QString& child : m_children.value(name)) {
        if (child.isEmpty()) {
            menu->addSeparator();
            continue;
        }
        if (QMenu* sub = m_menus.value(child)) {
            // A sub-menu named by two parents is one QMenu linked twice. It is filled at the first
            // link only, or its entries would appear twice.
            const bool fresh = sub->actions().isEmpty();
            menu->addMenu(sub);
            if (fresh)
                linkChildren(sub, child, level + 1);
        } else if (QAction* a = m_items.value(child)) {
            menu->addAction(a);
        }
    }
}

void TfrmMainWindow::buildLayout()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("主菜单"));
    for (const QString& top : m_topMenus) {
        QMenu* menu = m_menus.value(top);
        // A top entry that is not a sub-menu has no QMenu and is left out of the bar.
        if (!menu)
            continue;
        bar->addMenu(menu);
        if (menu->actions().isEmpty())
            linkChildren(menu, top, 0);
    }
    m_quickBar = addToolBar(QStringLiteral("快捷工具栏"));
    m_quickBar->setObjectName(QStringLiteral("工具栏"));
    buildToolbar(m_quickBar, quickToolbarItems(), quickToolbarOffers());
    addToolBarBreak();
    m_retailBar = addToolBar(QStringLiteral("零售工具栏"));
    m_retailBar->setObjectName(QStringLiteral("零售工具栏"));
    buildToolbar(m_retailBar, retailToolbarItems());
}

void TfrmMainWindow::buildToolbar(QToolBar* bar, const QStringList& names, const QStringList& offers)
{
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The customising gets the names together with the offers, while only the names are placed on
    // the bar below.
    SetBarCommands(bar, names + offers);
    connect(bar, &QToolBar::visibilityChanged, this, [this] { dxBarManagerBarVisibleChange(); });
    for (const QString& n : names) {
        if (n.isEmpty())
            bar->addSeparator();
        else if (QAction* a = m_items.value(n))
            bar->addAction(a);
    }
}

// Order of the buttons from left to right. An empty string becomes a separator in buildToolbar,
// and a name without an item is skipped there.
QStringList TfrmMainWindow::quickToolbarItems() const
{
    return {QStringLiteral("menu_bz_303"), QStringLiteral("menu_bz_305"), QString(), QStringLiteral("menu_bz_243"),
            QStringLiteral("menu_bz_297"), QString(), QStringLiteral("menu_bz_24"), QStringLiteral("menu_bz_27"),
            QStringLiteral("menu_bz_206"), QStringLiteral("menu_bz_50"), QStringLiteral("menu_bz_64"),
            QStringLiteral("menu_bz_36"), QString(), QStringLiteral("menu_bz_364"), QStringLiteral("menu_bz_365"),
            QString(), QStringLiteral("menu_bz_44")};
}

QStringList TfrmMainWindow::retailToolbarItems() const
{
    return {QStringLiteral("menu_bz_299"), QStringLiteral("menu_bz_300"), QStringLiteral("menu_bz_711"), QString(),
            QStringLiteral("menu_bz_179"), QStringLiteral("menu_bz_556"), QStringLiteral("menu_bz_557"),
            QStringLiteral("menu_bz_558"), QString(), QStringLiteral("menu_bz_488"), QStringLiteral("menu_bz_341"),
            QStringLiteral("menu_bz_389"), QStringLiteral("menu_bz_390"), QString(), QStringLiteral("menu_bz_30"),
            QStringLiteral("menu_bz_44")};
}

namespace {
// A static inside a function is constructed at its first use, so a registration made while other
// files' statics are initialised already finds the table. The other tables below work the same
// way.
QHash<QString, TfrmMainWindow::TMenuCommand>& registeredCommands()
{
    static QHash<QString, TfrmMainWindow::TMenuCommand> commands;
    return commands;
}
} // namespace

void TfrmMainWindow::RegisterMenuCommand(const QString& itemName, TMenuCommand command)
{
    // An empty function removes the entry; a second registration under the same name replaces the
    // first.
    if (command)
        registeredCommands().insert(itemName, std::move(command));
    else
        registeredCommands().remove(itemName);
}

namespace {
QHash<QString, TfrmMainWindow::TMenuTarget>& registeredTargets()
{
    static QHash<QString, TfrmMainWindow::TMenuTarget> targets;
    return targets;
}

// The rights editor captions its menu rows from this window's items.
void useRightMenus(TfrmMainWindow& main)
{
    // The source is a callback that reads the items when it is asked, so it gives the captions and
    // visibility of that moment. It refers to the window it was set from and is set again before
    // the rights list and the rights applications open.
    SetRightMenuSource([&main] {
        QList<TRightMenuItem> items;
        for (const QString& name : main.ItemNames())
            if (const QAction* a = main.FindItem(name))
                items.append({name, a->text(), a->isVisible(), TfrmMainWindow::ItemTag(a)});
        return items;
    });
    // The user-defined reports that take part in the rights, by their design entries.
    SetRightReportSource([&main] {
        QList<QAction*> entries;
        for (QAction* a : main.findChildren<QAction*>())
            if (a->objectName().startsWith(QLatin1String("DesignMenu_")))
                entries << a;
        QList<TRightReport> reports;
        // Matches each name to the first entry left with that caption and then takes the entry
        // out. Two reports that share a caption thus get two different indexes, in menu order.
        for (const QString& name : DesignRightItems().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            for (qsizetype i = 0; i < entries.size(); ++i)
                if (entries[i]->text() == name) {
                    // The index counts from 0: an entry whose data is kPluginFirstTag + 3 is
                    // reported as 3.
                    reports.append({name, entries[i]->data().toInt() - TfrmMainWindow::kPluginFirstTag});
                    entries.removeAt(i);
                    break;
                }
        return reports;
    });
}

// The show functions of the areas the shell itself links.
void registerShellTargets()
{
    // Runs once, at the first lookup through HasMenuTarget or PluginMenuClick. A target registered
    // under one of these names after that replaces the shell's own and is not overwritten again.
    static bool done = false;
    if (done)
        return;
    done = true;
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("RunBackup"), [](TfrmMainWindow&, const QStringList&) { RunBackup(); });
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowDataBaseUpdate"), [](TfrmMainWindow&, const QStringList& args) {
        // args.value gives an empty string for an argument that is not there, which toInt reads as
        // 0; a command without arguments is therefore accepted.
        ShowDataBaseUpdate(args.value(0).toInt());
    });
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowDataBackup"), [](TfrmMainWindow&, const QStringList& args) {
        ShowDataBackup(args.value(0));
    });
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowModifyPassword"),
                                       [](TfrmMainWindow&, const QStringList&) { ShowModifyPassword(); });
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowUserRightsList"), [](TfrmMainWindow& main, const QStringList&) {
        useRightMenus(main);
        ShowUserRightsList();
    });
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowBasicInfoRights"),
                                       [](TfrmMainWindow&, const QStringList&) { ShowBasicInfoRights(); });
    // Rights applications: a new one for the operator (id, mode, applicant, time, name, rights)
    // and the list of their audit; the auditor signs with his password again.
    SetRightSignatureCheck(ConfirmUserPassword);
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("EditRightApplication"), [](TfrmMainWindow& main, const QStringList& a) {
        useRightMenus(main);
        // Time and applicant change places here: the arguments bring the applicant third and the
        // time fourth, the call takes them the other way round. Both are strings, so the compiler
        // would not notice a mix-up.
        EditRightApplication(a.value(0).toInt(), a.value(1).toInt(), a.value(3), a.value(2), a.value(4), QString(), QString(),
                             QString(), QString(), QString(), a.value(5));
    });
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowRightApplyList"), [](TfrmMainWindow& main, const QStringList& a) {
        useRightMenus(main);
        ShowRightApplyList(a.value(0).toInt(), a.value(1));
    });
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowOpenBooks"), [](TfrmMainWindow&, const QStringList&) { ShowOpenBooks(); });
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowHelpTopic"),
                                       [](TfrmMainWindow&, const QStringList& a) { ShowWindowHelp(a.value(0)); });
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("RunCalculator"), [](TfrmMainWindow&, const QStringList&) { ycb::RunCalculator(); });
}

// "@" arguments name values of the login context; the account roots fall back to the preset
// accounts of a new account set when the set names none.
QString resolveArgument(const QString& arg)
{
    // Plain arguments pass unchanged. For "@ACCOUNT_CASH_BANK_ID" the account named by the set
    // comes first and "0000100004" is used if there is none; an unknown name without a preset ends
    // as an empty string.
    if (!arg.startsWith(QLatin1Char('@')))
        return arg;
    const QString key = arg.mid(1);
    if (key == QLatin1String("CompanyID"))
        return GetCompanyID();
    const QString id = ycb::SystemAccountID(key);
    if (!id.isEmpty())
        return id;
    static const QHash<QString, QString> presets{{QStringLiteral("ACCOUNT_CASH_BANK_ID"), QStringLiteral("0000100004")},
                                                 {QStringLiteral("ACCOUNT_EXPENSE_SUM_ID"), QStringLiteral("0000400003")},
                                                 {QStringLiteral("ACCOUNT_OTHER_INCOME_ID"), QStringLiteral("0000300003")},
                                                 {QStringLiteral("ACCOUNT_FIXED_ASSET_ID"), QStringLiteral("0000100002")}};
    return presets.value(key);
}

// commandBuilt and RunItemCommand both ask this, so the branch tested for being available is the
// branch that runs.
bool storeMode()
{
    const QChar m = AppInfo().DeployMode;
    return m == QLatin1Char('j') || m == QLatin1Char('m');
}
} // namespace

namespace {
QHash<QString, std::function<void()>>& leaveHandlers()
{
    static QHash<QString, std::function<void()>> handlers;
    return handlers;
}
} // namespace

namespace {
// Either function may be empty, so both callers test it before the call.
struct WindowLifeHandlers {
    std::function<void()> opened, closing;
};
// A QMap, so the handlers run in the order of their names. The leave handlers sit in a QHash and
// have no order to rely on.
QMap<QString, WindowLifeHandlers>& windowLifeHandlers()
{
    static QMap<QString, WindowLifeHandlers> handlers;
    return handlers;
}
} // namespace

// `opened` runs after each login made through Timer1Timer, so again after a change of account set;
// `closing` runs when the window's closing is accepted. A change of operator calls neither.
// Passing two empty functions removes the entry.
void TfrmMainWindow::SetWindowLifeHandlers(const QString& name, std::function<void()> opened, std::function<void()> closing)
{
    if (opened || closing)
        windowLifeHandlers().insert(name, {std::move(opened), std::move(closing)});
    else
        windowLifeHandlers().remove(name);
}

// These handlers run in ChangeAccountSet after the sign-off from the old set and before the next
// login, so they cannot count on a session at the server.
void TfrmMainWindow::SetAccountSetLeaveHandler(const QString& name, std::function<void()> handler)
{
    if (handler)
        leaveHandlers().insert(name, std::move(handler));
    else
        leaveHandlers().remove(name);
}

// The tag serves twice: as the number of the right to test and, less kPluginFirstTag, as the index
// into DesignDllNames. A tag of 0 is not tested.
void TfrmMainWindow::PluginMenuClick(QAction* item)
{
    const int tag = item->data().toInt();
    if (tag != 0 && !CheckRight(tag, 1, true))
        return;
    const int index = tag - kPluginFirstTag;
    // An index outside the list or an empty library name marks the entry as a report, which is
    // handled below.
    if (index >= 0 && index < DesignDllNames().size() && !DesignDllNames()[index].isEmpty()) {
        OpenDesignPlugin(DesignDllNames()[index]);
        return;
    }
    // A user-defined report: ShowUserDefinedReport(right, sub-folder, report name, folder).
    registerShellTargets();
    const auto report = registeredTargets().value(QStringLiteral("ShowUserDefinedReport"));
    if (report)
        report(*this, {QString::number(tag), item->statusTip(), item->text(), QStringLiteral("Design")});
}

void TfrmMainWindow::RegisterMenuTarget(const QString& target, TMenuTarget run)
{
    if (run)
        registeredTargets().insert(target, std::move(run));
    else
        registeredTargets().remove(target);
}

bool TfrmMainWindow::HasMenuCommand(const QString& itemName) { return registeredCommands().contains(itemName); }

// Has the shell's own targets registered before it looks, so the answer does not depend on whether
// a target was used earlier.
bool TfrmMainWindow::HasMenuTarget(const QString& target)
{
    registerShellTargets();
    return registeredTargets().contains(target);
}

QString TfrmMainWindow::CommandTarget(const QByteArray& command)
{
    if (!command.startsWith("call:"))
        return QString();
    // "call:RunBackup()" has its bracket at 14, so the nine characters from 5 on give "RunBackup".
    // Without a bracket the length -1 takes the rest of the text.
    const int open = command.indexOf('(');
    return QString::fromLatin1(command.mid(5, open < 0 ? -1 : open - 5));
}

// Splits the text between the brackets at commas outside quotes; the quotes are dropped and blanks
// are kept. "call:F(405,"a,b",)" gives three arguments: 405, a,b and an empty one. Anything
// without the closing bracket at its end gives none.
QStringList TfrmMainWindow::CommandArgs(const QByteArray& command)
{
    QStringList args;
    const int open = command.indexOf('(');
    if (!command.startsWith("call:") || open < 0 || !command.endsWith(')'))
        return args;
    const QString text = QString::fromUtf8(command.mid(open + 1, command.size() - open - 2));
    QString current;
    bool quoted = false, any = false;
    for (const QChar c : text) {
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
        } else if (c == QLatin1Char(',') && !quoted) {
            args << current;
            current.clear();
        } else {
            current += c;
        }
        // Tells "call:F()", which has no argument, from "call:F("")", which has one empty
        // argument.
        any = true;
    }
    if (any)
        args << current;
    return args;
}

QByteArray TfrmMainWindow::ItemCommand(const QString& name) const
{
    const TMenuRow* row = m_commands.value(name);
    return row ? QByteArray(row->command) : QByteArray();
}

// "12,34" gives the two numbers 12 and 34. RunItemCommand asks for each of them, so the list means
// "and", not "or".
QList<int> TfrmMainWindow::ItemRights(const QString& name) const
{
    QList<int> rights;
    if (const TMenuRow* row = m_commands.value(name))
        for (const QString& r : QString::fromLatin1(row->rights).split(QLatin1Char(','), Qt::SkipEmptyParts))
            rights << r.toInt();
    return rights;
}

// Tells whether a click on the row could do something. finishItems uses it for the enabled state,
// and RunItemCommand asks again because registrations may have changed since.
bool TfrmMainWindow::commandBuilt(const TMenuRow* row) const
{
    if (!row)
        return false;
    // Looks under the row's own name, so an item that borrowed its twin's row is judged by the
    // twin's registration.
    if (registeredCommands().contains(QString::fromLatin1(row->name)))
        return true;
    const QByteArray cmd(row->command);
    if (cmd.startsWith("sub"))
        return true;
    // "bill:<type>:<n>": open while a bill window is registered for the type's family.
    const auto billBuilt = [](int type) { return ycb::bills::HasFamilyOpener(ycb::bills::GetBillFamily(type)); };
    // "bill:115:0" splits into three parts; the second, 115, is the type whose family must have a
    // window.
    if (cmd.startsWith("bill:"))
        return billBuilt(cmd.split(':').value(1).toInt());
    if (cmd.startsWith("call:"))
        return HasMenuTarget(CommandTarget(cmd));
    // The two commands that depend on the deployment mode are built when the branch it takes is.
    if (cmd == "special:deliveryplan")
        return storeMode() ? HasMenuTarget(QStringLiteral("ShowFareCourse")) : billBuilt(220);
    if (cmd == "special:shoprequest")
        return storeMode() ? billBuilt(221) : HasMenuTarget(QStringLiteral("ShowOrderInquiry"));
    if (cmd == "special:rightsapply")
        return HasMenuTarget(QStringLiteral("EditRightApplication"));
    // Has to keep step with the branches of RunItemCommand: a special command missing here is
    // disabled and returns before it reaches its branch.
    static const QSet<QByteArray> built{"special:exit",  "special:changeset", "special:tile", "special:cascade",
                                        "special:prior", "special:next",      "special:closeall", "special:web",
                                        "special:look",  "special:switchuser"};
    return built.contains(cmd);
}

QAction* TfrmMainWindow::FindItem(const QString& name) const { return m_items.value(name); }
QMenu* TfrmMainWindow::FindSubMenu(const QString& name) const { return m_menus.value(name); }
QMenuBar* TfrmMainWindow::MainMenuBar() const { return const_cast<TfrmMainWindow*>(this)->menuBar(); }
QStringList TfrmMainWindow::ItemNames() const { return m_items.keys(); }

int TfrmMainWindow::ItemTag(const QAction* item) { return item ? item->property(kTagProperty).toInt() : 0; }
void TfrmMainWindow::SetItemTag(QAction* item, int tag)
{
    if (item)
        item->setProperty(kTagProperty, tag);
}

// Names without an item are skipped, so one list can serve both layouts. Hiding alone does not
// last against the rights pass; the tags set at the first show do that.
void TfrmMainWindow::hideItems(std::initializer_list<const char*> names)
{
    for (const char* n : names)
        if (QAction* a = m_items.value(QString::fromLatin1(n)))
            a->setVisible(false);
}

void TfrmMainWindow::setItemCaption(const char* name, const QString& caption)
{
    if (QAction* a = m_items.value(QString::fromLatin1(name)))
        a->setText(caption);
}

// ---- Creation rules ----

void TfrmMainWindow::ApplyModeMenus()
{
    // The lists add up: mode 'm' loses the first long list and the shop list that it shares with
    // 'j'. The other modes lose the items meant for shops instead.
    const QChar m = AppInfo().DeployMode, c = AppInfo().CloudFlag;
    hideItems({"menu_bz_190", "menu_bz_327"});
    if (m == 'm')
        hideItems({"menu_bz_317", "menu_bz_309", "menu_bz_346", "menu_bz_267", "menu_bz_268", "menu_bz_311",
                   "menu_bz_312", "menu_bz_313", "menu_bz_315", "menu_bz_316", "menu_bz_181", "menu_bz_325",
                   "menu_bz_326", "menu_bz_322", "menu_bz_321", "menu_bz_323", "menu_bz_324", "menu_bz_45",
                   "menu_bz_46", "menu_bz_47", "menu_bz_143", "menu_bz_243", "menu_bz_287", "menu_bz_369",
                   "menu_bz_297", "menu_bz_217", "menu_bz_218", "menu_bz_219", "menu_bz_220", "menu_bz_003",
                   "menu_bz_133", "menu_bz_338", "menu_bz_355", "menu_bz_461", "menu_bz_453", "menu_bz_454",
                   "menu_bz_505", "menu_bz_517", "menu_bz_340", "menu_bz_442", "menu_bz_70", "menu_bz_475",
                   "menu_bz_156", "menu_bz_275", "menu_bz_368", "menu_bz_160", "menu_bz_397", "menu_bz_216",
                   "menu_bz_71", "menu_bz_72", "menu_bz_273", "menu_bz_274", "menu_bz_199", "menu_bz_354",
                   "menu_bz_363", "menu_bz_40", "menu_bz_39", "menu_bz_245", "menu_bz_252", "menu_bz_262",
                   "menu_bz_41", "menu_bz_006", "menu_bz_329", "menu_bz_330", "menu_bz_489", "menu_bz_486",
                   "menu_bz_334", "menu_bz_342", "menu_bz_389", "menu_bz_390", "menu_bz_468", "menu_bz_472",
                   "menu_bz_473", "menu_bz_391", "menu_bz_100", "menu_bz_527", "menu_bz_528", "menu_bz_122",
                   "menu_bz_529", "menu_bz_530", "menu_bz_531", "menu_bz_532", "menu_bz_119", "menu_bz_483",
                   "menu_bz_441", "menu_bz_510", "menu_bz_511", "menu_bz_512", "menu_bz_513", "menu_bz_214",
                   "menu_bz_224", "menu_bz_476", "menu_bz_501", "menu_bz_504", "menu_bz_152", "menu_bz_136"});
    if (m == 'j' || m == 'm') {
        hideItems({"menu_bz_190", "menu_bz_327", "menu_bz_465", "menu_bz_466", "menu_bz_460", "menu_bz_458",
                   "menu_bz_459", "menu_bz_545", "menu_bz_548", "menu_bz_564", "menu_bz_149", "menu_bz_4491"});
        setItemCaption("menu_bz_546", QStringLiteral("配送计划单提取(协配)"));
        setItemCaption("menu_bz_452", QStringLiteral("配送入库单(协配)"));
    } else {
        hideItems({"menu_bz_208", "menu_bz_540", "menu_bz_209", "menu_bz_310", "menu_bz_320", "menu_bz_549",
                   "menu_bz_455", "menu_bz_456", "menu_bz_165"});
    }
    // A removed bar is gone, not hidden.
    auto removeBar = [this](QToolBar*& bar) {
        if (!bar)
            return;
        removeToolBar(bar);
        delete bar;
        // The parameter is a reference to the member pointer, so the member itself becomes null.
        // FormCreate and dxBarManagerBarVisibleChange rely on that when they test m_quickBar.
        bar = nullptr;
    };
    // One bar remains in each mode: 'p' and 's' keep the retail bar, the others the quick bar.
    // Mode 'p' loses the menu bar as well.
    if (m == 'p') {
        removeBar(m_quickBar);
        menuBar()->hide();
        menuBar()->setEnabled(false);
    } else if (m == 's') {
        removeBar(m_quickBar);
    } else {
        removeBar(m_retailBar);
    }
    hideItems({"menu_bz_165"});
    // The text is a set of mode letters, not a word: mode 'p' gets the offline panel but, missing
    // from the second set, no print button.
    pnlBottomOffline->setVisible(QStringLiteral("beopswy").contains(m));
    sbPrintServer->setVisible(QStringLiteral("beoswy").contains(m));
    if (c == 'Y') {
        hideItems({"menu_bz_30", "menu_bz_197", "menu_bz_174", "menu_bz_175"});
        sbPrintServer->setVisible(false);
    }
}

// Comes after the mode rules because it reverses some of them: it shows retail items again and
// hides the offline panel for "CY".
void TfrmMainWindow::ApplyEditionMenus()
{
    const QChar m = AppInfo().DeployMode, c = AppInfo().CloudFlag;
    const QString& e = AppInfo().IndustryCode;
    auto showRetail = [this](bool with711) {
        for (const char* n : {"menu_bz_509", "menu_bz_299", "menu_bz_300", "menu_bz_170", "menu_bz_711", "menu_bz_555",
                              "menu_bz_179", "menu_bz_556", "menu_bz_557", "menu_bz_558"}) {
            if (!with711 && QByteArray(n) == "menu_bz_711")
                continue;
            if (QAction* a = m_items.value(QString::fromLatin1(n)))
                a->setVisible(true);
        }
    };
    // Mode 's' gets the ten retail items. The second case leaves out menu_bz_711, but does not
    // hide it if the first case has shown it.
    if (m == 's')
        showRetail(true);
    if (Brand().BrandKind == 2 && QStringList{"FZ", "MY", "SP", "NZ"}.contains(e))
        showRetail(false);
    if (e == QLatin1String("CY"))
        pnlBottomOffline->setVisible(false);
    if (c == 'C')
        hideItems({"menu_bz_174", "menu_bz_175"});
}

void TfrmMainWindow::ApplyBrandMenus()
{
    // The shelf windows (货位容量, 货位图形查询), the assisted allotment and the purchase and delivery
    // cycles are not among these: no other item opens them, so they follow the rights (and the
    // position mode) like the other items.
    hideItems({"menu_bz_306", "menu_bz_CustomWeb", "menu_bz_TwoDesign"});
    if (AppInfo().IndustryCode == QLatin1String("IT"))
        hideItems({"menu_bz_700"});
}

// Applies the edition and the options of the account set. Its callers run the rights pass
// afterwards when a login or a change of operator is under way.
void TfrmMainWindow::WMApplyOptionMenus()
{
    const QString& e = AppInfo().IndustryCode;
    // Hiding is not enough here: the rights pass that follows would show the item again to an
    // operator who holds its right. The tag 99 keeps it out of that pass.
    auto hideTagged = [this](std::initializer_list<const char*> names) {
        for (const char* n : names)
            if (QAction* a = m_items.value(QString::fromLatin1(n))) {
                a->setVisible(false);
                SetItemTag(a, 99);
            }
    };
    auto show = [this](std::initializer_list<const char*> names) {
        for (const char* n : names)
            if (QAction* a = m_items.value(QString::fromLatin1(n)))
                a->setVisible(true);
    };
    if (e != QLatin1String("FZ") && e != QLatin1String("MY")) {
        hideTagged({"menu_bz_FZ001", "menu_bz_FZ002", "menu_bz_FZ003", "menu_bz_FZ005", "menu_bz_FZ006",
                    "menu_bz_FZ010", "menu_bz_609"});
    } else {
        show({"menu_bz_FZ001", "menu_bz_FZ002", "menu_bz_FZ003", "menu_bz_FZ005", "menu_bz_FZ006", "menu_bz_FZ010",
              "menu_bz_FZ018", "menu_bz_FZ166", "menu_bz_609"});
        hideTagged({"menu_bz_238", "menu_bz_134", "menu_bz_373", "menu_bz_375", "menu_bz_269", "menu_bz_69",
                    "menu_bz_379", "menu_bz_133", "menu_bz_70", "menu_bz_407"});
    }
    if (!QStringList{"YY", "YX", "SP", "NZ"}.contains(e))
        hideTagged({"menu_bz_716", "menu_bz_718", "menu_bz_719", "menu_bz_720"});
    else
        show({"menu_bz_716", "menu_bz_718", "menu_bz_719", "menu_bz_720"});
    // Each option that is off takes its items away for the session; an option that is on leaves
    // them to the rights.
    if (!SysOption(17))
        hideTagged({"menu_bz_366", "menu_bz_368"});
    if (!SysOption(23))
        hideTagged({"menu_bz_443"});
    if (!SysOption(163))
        hideTagged({"menu_bz_360", "menu_bz_362"});
    if (GetSysParam(QStringLiteral("UseVocation"), QString()).trimmed() == QLatin1String("1"))
        show({"menu_bz_462"});
}

void TfrmMainWindow::WMSessionChanged()
{
    const QChar m = AppInfo().DeployMode;
    if (m == 'j' || m == 'm') {
        const bool admin = IsSuperUser();
        // In the shop modes the two items stand in for each other: an administrator sees
        // menu_bz_540, everyone else menu_bz_208.
        if (QAction* a = m_items.value(QStringLiteral("menu_bz_208")))
            a->setVisible(!admin);
        if (QAction* a = m_items.value(QStringLiteral("menu_bz_540")))
            a->setVisible(admin);
    }
    if (SessionSettings().PosMode == 1)
        hideItems({"menu_bz_438", "menu_bz_440", "menu_bz_439"});
    UpdateStatusBar();
}

// ---- Rights ----

void TfrmMainWindow::walkMenu(QMenu* menu, const std::function<void(QAction*)>& visit)
{
    for (QAction* a : menu->actions()) {
        if (a->isSeparator())
            continue;
        // The contents are visited before the sub-menu's own item. HideEmptySubMenus needs this
        // order, since whether an outer menu is empty depends on the inner ones being settled.
        if (a->menu())
            walkMenu(a->menu(), visit);
        visit(a);
    }
}

// Called with 99 at the first show, it turns what mode, edition, brand, row table and saved layout
// have hidden into a lasting state. It covers the items linked under the menu bar, top entries
// included.
void TfrmMainWindow::TagHiddenMenuItems(int tag)
{
    for (QAction* a : menuBar()->actions()) {
        if (a->menu())
            walkMenu(a->menu(), [tag](QAction* item) {
                if (!item->isVisible())
                    SetItemTag(item, tag);
            });
        if (!a->isVisible())
            SetItemTag(a, tag);
    }
}

// Shows as well as hides, so a change of operator can bring items back. The check is made without
// a message, and an item tagged 99 keeps its state.
void TfrmMainWindow::SetItemVisibleByRight(QAction* item, int right)
{
    if (item && ItemTag(item) != 99)
        item->setVisible(CheckRight(right, 1, false));
}

void TfrmMainWindow::SetItemVisibleByRight(const QString& name, int right)
{
    SetItemVisibleByRight(m_items.value(name), right);
}

void TfrmMainWindow::ApplyRightsToMenus()
{
    // Repainting is held back, or the bars would be drawn anew for each of the many items.
    setUpdatesEnabled(false);
    for (int i = 0; i < shell::kStdRightCount; ++i)
        SetItemVisibleByRight(QString::fromLatin1(shell::kStdRights[i].item), shell::kStdRights[i].right);
    sbPrintServer->setVisible(CheckRight(592, 1, false));
    setUpdatesEnabled(true);
}

// Separators do not count: a menu left with nothing but separators is empty.
bool TfrmMainWindow::hasVisibleLink(QMenu* menu)
{
    for (QAction* a : menu->actions())
        if (!a->isSeparator() && a->isVisible())
            return true;
    return false;
}

void TfrmMainWindow::HideEmptySubMenus()
{
    setUpdatesEnabled(false);
    // Works in both directions, so a sub-menu hidden for one operator returns when the next one
    // may use something in it. Example: if both items of an inner menu are hidden, the inner menu
    // goes first, and an outer menu that holds nothing else follows in the same walk.
    auto pass = [this](QAction* item) {
        if (item->menu() && ItemTag(item) != 99)
            item->setVisible(hasVisibleLink(item->menu()));
    };
    for (QAction* a : menuBar()->actions()) {
        if (!a->menu())
            continue;
        walkMenu(a->menu(), pass);
        pass(a);
    }
    setUpdatesEnabled(true);
}

// ---- Status bar and messages ----

void TfrmMainWindow::UpdateStatusBar()
{
    lblAccount->setText(ideographicLabel(QStringLiteral("账套："), GetAccountDBCaption()));
    lblOperator->setText(ideographicLabel(QStringLiteral("操作员："), GetUserName()));
    lblCompany->setText(ideographicLabel(QStringLiteral("公司："), GetCompanyName()));
    lblFiscalYear->setText(ideographicLabel(QStringLiteral("年度："),
                                            GetSysParam(QStringLiteral("FiscalYear"), QString()) + QStringLiteral("年")));
    // Fills the clock at once instead of leaving it empty for the first second. The ticking starts
    // here, with the first session.
    TimerStatusTimer();
    TimerStatus->start();
}

void TfrmMainWindow::TimerStatusTimer()
{
    // A fixed Chinese locale, so date and weekday match the captions whatever language the
    // workstation is set to.
    const QLocale zh(QLocale::Chinese, QLocale::China);
    const QDateTime now = QDateTime::currentDateTime();
    lblDateTime->setText(QStringLiteral("　　时间：") + zh.toString(now.date(), QLocale::LongFormat) + QLatin1Char(' ')
                         + now.toString(QStringLiteral("hh:mm:ss")) + QLatin1Char(' ')
                         + zh.dayName(now.date().dayOfWeek(), QLocale::ShortFormat));
}

bool TfrmMainWindow::event(QEvent* e)
{
    // The cheap range test spares the dynamic_cast for ordinary events. Custom events of another
    // class, and messages not listed below, go on to the base class.
    if (e->type() >= QEvent::User && e->type() <= QEvent::MaxUser) {
        if (auto* msg = dynamic_cast<TWindowMessageEvent*>(e)) {
            switch (msg->message()) {
            case kMsgSessionChanged:
                WMSessionChanged();
                return true;
            case kMsgApplyOptionMenus:
                WMApplyOptionMenus();
                return true;
            case kMsgNavigateLayout:
                if (TfrmWebNavigate* page = WebNavigate())
                    page->LayoutInMainWindow();
                return true;
            case kMsgOnlineState:
                // setChecked does not emit clicked, so showing the state reported here does not
                // start a reconnect through rbOnlineClick.
                if (AppInfo().IndustryCode != QLatin1String("CY"))
                    (msg->wParam() == 1 ? rbOnline : rbOffline)->setChecked(true);
                return true;
            default:
                break;
            }
        }
    }
    return QMainWindow::event(e);
}

void TfrmMainWindow::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    // Qt sends a show event again when the window is hidden and shown; the tagging and the start
    // of the login must happen once.
    if (m_shown)
        return;
    m_shown = true;
    // Has to run before the first rights pass, which changes the visibility that the tags are
    // taken from.
    TagHiddenMenuItems(99);
    ShowWebNavigate(*this, *m_mdi);
    Timer1->start();
}

// ---- Start-up sequence ----

void TfrmMainWindow::Timer1Timer()
{
    // Serves the first login and each change of account set. The other two timers are stopped so
    // that no synchronising or message query runs while the login window is open on a closed
    // connection.
    Timer1->stop();
    AppSynchroTimer->stop();
    TimerPopSysMessage->stop();
    DataModule1->ComConnect.Close();
    if (!ShowLoginWizard()) {
        // Makes FormCloseQuery agree at once: without a login there is no question to ask, no
        // backup to make and no exit line to write.
        SkipCloseQuery = true;
        emit loginFailed();
        close();
        return;
    }
    AfterLogin();
    // These run before the options and parameters are loaded below, and also before the database
    // version is checked.
    for (const WindowLifeHandlers& h : std::as_const(windowLifeHandlers()))
        if (h.opened)
            h.opened();
    // Lets closeEvent run the closing handlers, also if the version check below ends the program.
    m_lifeOpened = true;
    PostWindowMessage(this, kMsgSessionChanged, 0);
    LoadSysOptions();
    LoadSysParams();
    // The menus pass the account roots the set names as the account lists' parent classes.
    ycb::ResetSystemAccountIDs();
    ycb::LoadSystemAccountIDs();
    QString caption = GetAppTitle();
    const QString company = GetSysParam(QStringLiteral("CompanyLongName"), QString());
    if (!company.isEmpty())
        caption += QStringLiteral("【") + company + QStringLiteral("】");
    setWindowTitle(caption);

    // Trimmed and in capitals, so that blanks or case in the stored value do not make two equal
    // versions differ.
    const QString tabVersion = GetSysParam(QStringLiteral("TabVersion"), QString()).trimmed().toUpper();
    const QString& version = AppInfo().ProgramVersion;
    // The two letters in front name the edition: with "QX9.55" here, a set marked "FZ9.55" is
    // refused and the login starts over, while "QX9.50" goes on to the upgrade question.
    if (tabVersion.left(2) != version.left(2)) {
        showMessage(QStringLiteral("错误"), QStringLiteral("您连接的不是") + GetAppTitle() + QStringLiteral("的数据库！"),
                    QStringLiteral("myok"), QStringLiteral("stop"));
        ChangeAccountSet();
        return;
    }
    if (tabVersion != version) {
        // An older set is offered the upgrade; a newer one, or an upgrade not done, ends here.
        const bool newer = IsDbVersionNewer(tabVersion);
        if (newer)
            showMessage(QStringLiteral("错误"), QStringLiteral("您连接的数据库版本比当前客户端更新，不能升级！"),
                        QStringLiteral("myok"), QStringLiteral("stop"));
        // A newer set ends here without the upgrade being offered, as the second test is then not
        // evaluated. Leaving by SkipCloseQuery avoids the backup and the exit questions on a set
        // this program does not match.
        if (newer || !ShowDataBaseUpdate(1)) {
            SkipCloseQuery = true;
            close();
            return;
        }
        // The parameters read before the upgrade are still cached and would hide what the upgrade
        // changed.
        ClearSysParamCache();
        LoadSysParams();
    }
    ApplySysParams();
    // The order of these three is needed: the options tag items with 99, the rights pass leaves
    // those alone, and the empty sub-menus can be told only when the single items are settled.
    WMApplyOptionMenus();
    ApplyRightsToMenus();
    HideEmptySubMenus();
    // A ServerError from the session start is passed over and the login goes on; any other
    // exception is not caught here.
    try {
        SrvSessionStart();
    } catch (const ServerError&) {
    }
    // The shelf position has a name of its own in some sets. Without one the captions use "货位",
    // which gives "货位资料" and "货位容量", for example.
    const QString pos = SessionSettings().PosName.isEmpty() ? QStringLiteral("货位") : SessionSettings().PosName;
    setItemCaption("menu_bz_438", pos + QStringLiteral("资料"));
    setItemCaption("menu_bz_440", pos + QStringLiteral("容量"));
    setItemCaption("menu_bz_442", pos + QStringLiteral("调拨单"));
    setItemCaption("menu_bz_441", pos + QStringLiteral("调整单统计"));
    setItemCaption("menu_bz_439", pos + QStringLiteral("图形查询"));
    const QString serial = QStringLiteral("序列号"), production = QStringLiteral("生产组装单");
    setItemCaption("menu_bz_373", QStringLiteral("库存") + serial + QStringLiteral("状况"));
    setItemCaption("menu_bz_375", serial + QStringLiteral("跟踪查询"));
    setItemCaption("menu_bz_269", QStringLiteral("商品") + serial + QStringLiteral("查询"));
    setItemCaption("menu_bz_338", production);
    setItemCaption("menu_bz_119", production + QStringLiteral("统计"));
    WriteWorkLog(QStringLiteral("系统"), QStringLiteral("登录"), GetUserName() + QStringLiteral("登录") + QStringLiteral("系统"));
    // The workstation set to print new bills starts its print server, hidden.
    if (PrintServerSetup()
        && ReadClientIni(QStringLiteral("StartPrintServer"), QStringLiteral("False"), QStringLiteral("PrintServerSetup"))
               == QLatin1String("True"))
        PrintServerSetup()(0);
    // Option 42 shows the drafts' audit alarm (the item 多级审核报警) right after the login.
    if (AppInfo().DeployMode != QLatin1Char('p') && SysOption(42) && CheckRight(401, 1, false))
        if (const auto it = registeredCommands().constFind(QStringLiteral("menu_bz_706")); it != registeredCommands().cend())
            it.value()(*this, it.key());
    // Off until here, since the timer was stopped at the beginning of the login.
    if (SysOption(179))
        TimerPopSysMessage->start();
    {
        bool ok = false;
        // "15" gives 900000 ms. Text that is no number, zero and negative values fall back to 10
        // minutes; an interval of 0 would make the timer fire without pause.
        const int minutes = GetSysParam(QStringLiteral("AppDownInterval"), QStringLiteral("10")).trimmed().toInt(&ok);
        AppSynchroTimer->setInterval((ok && minutes > 0 ? minutes : 10) * 60000);
        if (AppSynchro().PublicCID)
            AppSynchroTimer->start();
    }
    // Sent at the end of a complete login; the early returns above do not reach it.
    emit loggedIn();
}

void TfrmMainWindow::ChangeAccountSet()
{
    // One window may stay open, because the navigation page is itself a window of the area. The
    // two other tests of this count leave room for it in the same way.
    if (m_mdi->subWindowList().size() >= 2) {
        showMessage(QStringLiteral("提示"), QStringLiteral("你有窗口还未关闭，请先关闭所有打开的窗口使用该功能！"),
                    QStringLiteral("myok"), QStringLiteral("info"));
        return;
    }
    // The exit line goes first: the server serves no logged-out session.
    WriteWorkLog(QStringLiteral("系统"), QStringLiteral("退出"), GetUserName() + QStringLiteral("退出") + QStringLiteral("系统"));
    // A server that refuses the sign-off does not keep the operator in the old set: the error is
    // dropped and the change goes on.
    try {
        if (DataModule1->ComConnect.Connected())
            SrvSignOff(DataModule1->ComConnect, {GetUserName(), GetLocalIP(), GetLocalComputerName(), GetUserID(),
                                                 GetAccountDBName(), GetMachineCode()});
    } catch (const ServerError&) {
    }
    for (const auto& handler : std::as_const(leaveHandlers()))
        handler();
    // Timer1Timer then closes the connection and shows the login. Started by timer, it runs after
    // this method has returned, also when Timer1Timer itself called it over a wrong edition.
    Timer1->start();
}

void TfrmMainWindow::SwitchOperator()
{
    if (m_mdi->subWindowList().size() >= 2) {
        showMessage(QStringLiteral("提示"), QStringLiteral("你有窗口还未关闭，请先关闭所有打开的窗口使用该功能！"),
                    QStringLiteral("myok"), QStringLiteral("info"));
        return;
    }
    // If the new login is given up, nothing below runs and the menus stay as they are.
    if (!SwitchLoginUser())
        return;
    // The same order as after a login. Options and parameters are not loaded again, because the
    // account set stays the same.
    WMApplyOptionMenus();
    ApplyRightsToMenus();
    HideEmptySubMenus();
    WMSessionChanged();
}

void TfrmMainWindow::RunItemCommand(const QString& name)
{
    const TMenuRow* row = m_commands.value(name);
    if (!row || !commandBuilt(row))
        return;
    // The first missing right tells the operator and ends the run; an item without listed rights
    // runs at once.
    for (const int right : ItemRights(name))
        if (!CheckRight(right, 1, true))
            return;
    const QByteArray cmd(row->command);
    const auto windows = m_mdi->subWindowList();
    const auto runTarget = [this](const QString& target, const QStringList& args) {
        // A target that is not registered is passed over without a message. Arguments with "@" are
        // resolved at the click, so they follow the current company and account set.
        if (const auto it = registeredTargets().constFind(target); it != registeredTargets().cend()) {
            QStringList values;
            for (const QString& a : args)
                values << resolveArgument(a);
            const TMenuTarget run = it.value(); // the target may register again while it runs
            run(*this, values);
        }
    };
    // A command registered for the item wins over what the row says, so a row can be taken over
    // without changing the table.
    if (const auto it = registeredCommands().constFind(name); it != registeredCommands().cend()) {
        it.value()(*this, name);
    } else if (cmd.startsWith("bill:")) {
        const QList<QByteArray> parts = cmd.split(':');
        ycb::bills::NewBillProc(this, parts.value(1).toInt(), parts.value(2).toInt());
    } else if (cmd.startsWith("call:ShowStockCheckPrepare(") && SysOption(43)) {
        // This case has to stand before the general "call:" branch, which would match the same
        // text and open the preparation that option 43 makes needless.
        showMessage(QStringLiteral("提示"), QStringLiteral("系统配置[盘点时总是以当前库存为参照]时,不需要做盘点准备！"),
                    QStringLiteral("myok"), QString());
    } else if (cmd.startsWith("call:")) {
        runTarget(CommandTarget(cmd), CommandArgs(cmd));
    } else if (cmd == "special:deliveryplan") {
        // Shops take the delivery plans of the head office from its journal; elsewhere a new plan.
        if (!storeMode())
            ycb::bills::NewBillProc(this, 220, 0);
        else if (CheckRight(405, 1, true))
            runTarget(QStringLiteral("ShowFareCourse"), {QStringLiteral("405"), QStringLiteral("O"), QStringLiteral("220"),
                                                         QStringLiteral("0"), QString()});
    } else if (cmd == "special:shoprequest") {
        if (storeMode())
            ycb::bills::NewBillProc(this, 221, 1);
        else
            runTarget(QStringLiteral("ShowOrderInquiry"), {QStringLiteral("405"), QStringLiteral("Q"), QStringLiteral("221"),
                                                           QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                                                           QStringLiteral("0")});
    } else if (cmd == "special:rightsapply") {
        // Six values in the order the target reads them: id 0, mode 1, the operator, an empty
        // time, the name and the rights.
        runTarget(QStringLiteral("EditRightApplication"), {QStringLiteral("0"), QStringLiteral("1"), GetUserID(), QString(),
                                                           GetUserName(), LoginContext().RightsText});
    } else if (cmd == "special:exit") {
        close();
    } else if (cmd == "special:changeset") {
        ChangeAccountSet();
    } else if (cmd == "special:tile") {
        m_mdi->tileSubWindows();
    } else if (cmd == "special:cascade") {
        m_mdi->cascadeSubWindows();
    } else if (cmd == "special:prior") {
        if (windows.size() > 1)
            m_mdi->activatePreviousSubWindow();
    } else if (cmd == "special:next") {
        if (windows.size() > 1)
            m_mdi->activateNextSubWindow();
    } else if (cmd == "special:closeall") {
        // Works on the list taken before the first close, so windows leaving the area do not shift
        // it. The navigation page stays open.
        for (int i = int(windows.size()) - 1; i >= 0; --i)
            if (windows[i]->widget() && windows[i]->widget()->objectName() != QLatin1String("frmWebNavigate"))
                windows[i]->close();
    } else if (cmd == "special:switchuser") {
        SwitchOperator();
    } else if (cmd == "special:look") {
        ShowSkinSetup();
        // The new skin takes effect at once. The page's background and the view mode are read
        // again as well, since the skin window may have changed their settings.
        ApplySkin();
        if (TfrmWebNavigate* page = WebNavigate()) {
            page->LoadBackground();
            page->update();
        }
        const bool showModule = ReadClientIni(QStringLiteral("ShowModuleTool"), QStringLiteral("True"),
                                              QStringLiteral("ClientConfig")) == QLatin1String("True");
        m_mdi->setViewMode(showModule ? QMdiArea::TabbedView : QMdiArea::SubWindowView);
    } else if (cmd == "special:web") {
        QDesktopServices::openUrl(QUrl(QStringLiteral("http://") + Brand().WebAddress));
    }
}

// ---- Closing ----

bool TfrmMainWindow::FormCloseQuery()
{
    // Set after a failed login or a version that does not fit, where the program has to end
    // without questions.
    if (SkipCloseQuery)
        return true;
    if (m_mdi->subWindowList().size() > 1
        && showMessage(QStringLiteral("提示"), QStringLiteral("你有窗口还未关闭，是否强制退出系统？"),
                       QStringLiteral("myokcancel"), QStringLiteral("info"))
               != QLatin1String("myok"))
        return false;
    // Without a connection neither a backup nor a log line is possible. The backup comes first, so
    // the exit line is the last entry of the session.
    if (DataModule1 && DataModule1->ComConnect.Connected()) {
        backupAtExit();
        WriteWorkLog(QStringLiteral("系统"), QStringLiteral("退出"),
                     GetUserName() + QStringLiteral("退出") + QStringLiteral("系统"));
    }
    return true;
}

void TfrmMainWindow::backupAtExit()
{
    // Only "0" leads to the manual way below. A missing parameter reads as empty and therefore
    // also means the automatic backup.
    if (GetSysParam(QStringLiteral("AutoBackupDay"), QString()).trimmed() != QLatin1String("0")) {
        RunAutoBackup();
        return;
    }
    QDate last = QDate::fromString(FetchSysParam(QStringLiteral("LastBakupDate")).toString().trimmed(),
                                   QStringLiteral("yyyy-MM-dd"));
    if (!last.isValid())
        last = QDate::currentDate();
    // A last backup on another day than the business date starts a new one without asking. On the
    // same day the question decides, and any answer but "myok" skips the backup.
    if (last != GetBusinessDate()
        || showMessage(QStringLiteral("提示"), QStringLiteral("今天已经做了备份，确定再次备份吗？"), QStringLiteral("myokcancel"),
                       QStringLiteral("info"))
               == QLatin1String("myok"))
        RunBackup();
}

void TfrmMainWindow::closeEvent(QCloseEvent* e)
{
    // A refused close leaves timers and handlers as they were, so the window goes on working.
    if (!FormCloseQuery()) {
        e->ignore();
        return;
    }
    TimerPopSysMessage->stop();
    TimerStatus->stop();
    if (m_lifeOpened) {
        // Cleared before the handlers run, so that a second close event does not call them again.
        m_lifeOpened = false;
        for (const WindowLifeHandlers& h : std::as_const(windowLifeHandlers()))
            if (h.closing)
                h.closing();
    }
    e->accept();
}

// Slots for functions that other parts supply. An empty one switches its step off, so users test
// it before calling; the offline slots below follow the same rule.
TfrmMainWindow::TAppSynchro& TfrmMainWindow::AppSynchro()
{
    static TAppSynchro synchro;
    return synchro;
}

TfrmMainWindow::TOfflineWork& TfrmMainWindow::OfflineWork()
{
    static TOfflineWork work;
    return work;
}

std::function<int(int)>& TfrmMainWindow::PrintServerSetup() { return PrintServerSetupSlot(); }

void TfrmMainWindow::Image1Click()
{
    // The click toggled the button; only the settings' answer decides what it shows.
    sbPrintServer->setChecked(PrintServerTag == 0);
    if (!PrintServerSetup() || !CheckRight(592, 1, true))
        return;
    // The answer 0 shows the button pressed and 1 shows it released; any other value leaves tag
    // and button as they were.
    const int state = PrintServerSetup()(1);
    if (state != 0 && state != 1)
        return;
    PrintServerTag = state;
    sbPrintServer->setChecked(state == 0);
}

void TfrmMainWindow::sbDownOfflineClick()
{
    // The copy is filled from the server, so this does nothing while the offline button is
    // checked.
    if (!rbOnline->isChecked() || !OfflineWork().DownloadOfflineData)
        return;
    // The result is kept for the workstation either way, so a failed download also overwrites an
    // earlier "True".
    const bool filled = OfflineWork().DownloadOfflineData();
    WriteClientIni(QStringLiteral("InitialOfflineData"), filled ? QStringLiteral("True") : QStringLiteral("False"),
                   QStringLiteral("ClientConfig"));
}

// Moves the connection to the side whose button is checked and puts the button back if that fails.
// It can run without a change of button, as eventFilter calls it too. Setting a button from code
// emits no clicked signal, so the corrections below do not call it again.
void TfrmMainWindow::rbOnlineClick()
{
    const bool offline = rbOffline->isChecked();
    if (offline && !OfflineWork().DownloadOfflineData) {
        // No local offline server in this program: the connection stays as it is.
        rbOnline->setChecked(true);
        TellOfflineUnavailable();
        return;
    }
    // Only the deployments that show the switch reconnect through it.
    if (!QStringLiteral("beopswy").contains(AppInfo().DeployMode) || !DataModule1)
        return;
    // Read before Reconnect, which may change it. It tells the steps below whether there is an
    // offline connection to go back to.
    const bool wasOffline = DataModule1->WorkingOffline;
    // After a login on the offline copy the server holds no login of the operator yet.
    const bool serverLogin = !DataModule1->LoginTag.isEmpty();
    if (DataModule1->Reconnect(offline)) {
        // Reaching the server is not enough if the operator has logged in on the offline copy
        // only: he has to log in there first, and the menus are then built for that login.
        if (!offline && !serverLogin) {
            if (!SwitchLoginUser()) {
                DataModule1->LoginTag.clear(); // nobody logged in on it: asked again next time
                rbOffline->setChecked(true);
                // Back to the copy only if the work came from there. The download button is
                // disabled because it needs the server.
                if (wasOffline && DataModule1->Reconnect(true))
                    sbDownOffline->setEnabled(false);
                return;
            }
            WMApplyOptionMenus();
            ApplyRightsToMenus();
            HideEmptySubMenus();
            WMSessionChanged();
        }
        sbDownOffline->setEnabled(!offline && bool(OfflineWork().DownloadOfflineData));
        // Bills written offline are sent on the way back to the server. The recorded mode is
        // tested as well as the connection, so the upload also runs when just one of them still
        // says offline.
        if (!offline && (wasOffline || !OnlineMode) && OfflineWork().UploadUnsentBills)
            OfflineWork().UploadUnsentBills();
        OnlineMode = !offline;
        return;
    }
    if (offline) {
        // The failed attempt closed the connection: back to the server before the message.
        rbOnline->setChecked(true);
        if (DataModule1->Reconnect(false)) {
            sbDownOffline->setEnabled(true);
            // The failed attempt ended on the server, so bills from an earlier offline phase can
            // be sent here as well.
            if (wasOffline && OfflineWork().UploadUnsentBills)
                OfflineWork().UploadUnsentBills();
            OnlineMode = true;
        }
        showMessage(QStringLiteral("提示"), QStringLiteral("第一次使用请先点击左边的初始化离线数据！"), QStringLiteral("myok"),
                    QString());
        return;
    }
    rbOffline->setChecked(true);
    // The server could not be reached: work goes on with the copy if it was in use before, and the
    // message follows once the state is settled.
    if (wasOffline && DataModule1->Reconnect(true)) {
        sbDownOffline->setEnabled(false);
        OnlineMode = false;
    }
    showMessage(QStringLiteral("提示"), QStringLiteral("连接服务器主机失败,不能进入在线模式！"), QStringLiteral("myok"),
                QString());
}

void TfrmMainWindow::AppSynchroTimerTimer()
{
    // The flag as this workstation's last parameter load saw it.
    const bool another = GetSysParam(QStringLiteral("AllowAutoSynchro"), QStringLiteral("False")) == QLatin1String("True");
    if (!DataModule1 || !DataModule1->ComConnect.Connected())
        return;
    const TAppSynchro& synchro = AppSynchro();
    const QString cid = synchro.PublicCID ? synchro.PublicCID() : QString();
    // Stops when there is no id to synchronise for, or when the flag says that another workstation
    // is at it.
    if (cid.isEmpty() || another)
        return;
    const QString description = QStringLiteral("自动同步进行中");
    // The parameter works as a mark shared through the account set: other workstations that load
    // it as "True" leave their turn out.
    SetSysParam(QStringLiteral("AllowAutoSynchro"), QStringLiteral("True"), description);
    // A failed step must not leave every other workstation waiting for this one for good.
    struct Release {
        QString description;
        // Runs when the method is left, so the flag is taken back after success as well as after a
        // caught failure.
        ~Release() { SetSysParam(QStringLiteral("AllowAutoSynchro"), QStringLiteral("False"), description); }
    } release{description};
    // Downloads come before uploads. If the download throws, the upload is left out too and both
    // wait for the next tick.
    try {
        if (synchro.DownloadBills)
            synchro.DownloadBills();
        if (synchro.UploadPendingBills)
            synchro.UploadPendingBills();
    } catch (const std::exception&) {
        // The next tick tries again; a timer has nobody to report to.
    }
}

bool TfrmMainWindow::eventFilter(QObject* watched, QEvent* event)
{
    // A mouse button released on the bar itself repeats the handler for the side that is checked,
    // which gives a way to try the connection again. The event still goes on to the base class.
    if (watched == statusBar() && event->type() == QEvent::MouseButtonRelease)
        rbOnlineClick();
    return QMainWindow::eventFilter(watched, event);
}

// ---- Customising the toolbars ----

QMenu* TfrmMainWindow::createPopupMenu()
{
    QMenu* menu = QMainWindow::createPopupMenu();
    if (AppInfo().DeployMode == 'p')
        return menu;
    // The base class returns null when there is no bar or dock to list, so a menu is made to hold
    // the customising entry.
    if (!menu)
        menu = new QMenu(this);
    menu->addSeparator();
    QAction* customize = menu->addAction(QStringLiteral("自定义..."));
    customize->setObjectName(QStringLiteral("actCustomize"));
    connect(customize, &QAction::triggered, this, &TfrmMainWindow::CustomizeMenus);
    return menu;
}

void TfrmMainWindow::CustomizeMenus()
{
    if (AppInfo().DeployMode == 'p')
        return;
    // The question about remembering comes before the dialog, and the layout is saved after the
    // dialog has closed, however it was closed.
    dxBarManagerShowCustomizingForm();
    TfrmMenuCustomize dialog(*this, this);
    ExecModal(dialog);
    dxBarManagerHideCustomizingForm();
}

void TfrmMainWindow::dxBarManagerShowCustomizingForm()
{
    // Asked only while remembering is off; once accepted, the setting is stored and the question
    // does not come back.
    if (CustomMenu)
        return;
    QString answer;
    ShowMessageForm(QStringLiteral("提示"),
                    QStringLiteral("当前系统配置为不记忆菜单定制信息，启用记忆功能会使程序启动速度变慢，是否启用菜单定制功能？"),
                    QStringLiteral("myyesno"), answer, QStringLiteral("Question"));
    // The yes button of a "myyesno" question also answers "myok".
    if (answer == QLatin1String("myok")) {
        CustomMenu = true;
        WriteClientIni(QStringLiteral("CustomMenu"), QStringLiteral("True"), QStringLiteral("ClientConfig"));
    }
}

// Writes the layout file whatever CustomMenu says; the setting decides whether FormCreate reads it
// at the next start.
void TfrmMainWindow::dxBarManagerHideCustomizingForm() { SaveMenuLayout(*this, MenuLayoutFile()); }

void TfrmMainWindow::dxBarManagerBarVisibleChange()
{
    // isHidden tells the bar's own state. isVisible would also be false while the main window is
    // not shown and would record that as the user's choice.
    if (m_quickBar)
        QuickToolbarVisible = !m_quickBar->isHidden();
    // Showing or hiding a bar changes the room left for the area, so the navigation page is fitted
    // again.
    if (TfrmWebNavigate* page = WebNavigate())
        page->LayoutInMainWindow();
}
