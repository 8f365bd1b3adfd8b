#pragma once
#include <functional>
// The MDI frame of the client: the main menu and the two toolbars built from the menu tables,
// the tab strip of the open windows, the status bar, the start-up sequence that runs the login
// on the first timer tick, and the close question that ends the program.
#include <QtCore/QHash>
#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <QtWidgets/QMainWindow>

class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QRadioButton;
class QTimer;
class QToolBar;
class QToolButton;
class QWidget;

namespace shell { struct TMenuRow; }

// Window messages of the shell (QEvent::User + number).
inline constexpr int kMsgNavigateLayout = 1124;
inline constexpr int kMsgSessionChanged = 1125;
inline constexpr int kMsgApplyOptionMenus = 1130;

class TfrmMainWindow : public QMainWindow {
    Q_OBJECT
public:
    enum Layout { StandardLayout = 0, RepairLayout = 1 };
    explicit TfrmMainWindow(QWidget* parent = nullptr);
    ~TfrmMainWindow() override;

    // Builds the menus and runs the creation rules; called once by the creator, after the
    // constructor, so that the derived window's rules run too.
    void FormCreate();

    // Windows of other areas are opened through commands registered by menu item name before the
    // main window is built; an item with no registered or built-in command stays disabled.
    // An empty command takes the registration back.
    using TMenuCommand = std::function<void(TfrmMainWindow& main, const QString& itemName)>;
    static void RegisterMenuCommand(const QString& itemName, TMenuCommand command);
    static bool HasMenuCommand(const QString& itemName);
    // The show function a "call:<target>(args)" command names, registered once by the area
    // that builds its window: every item naming the target runs it with the item's arguments
    // (texts unquoted, numbers as text, "@" values of the login context resolved). An item whose
    // target is not registered stays disabled. An empty function takes the registration back.
    using TMenuTarget = std::function<void(TfrmMainWindow& main, const QStringList& args)>;
    static void RegisterMenuTarget(const QString& target, TMenuTarget run);
    static bool HasMenuTarget(const QString& target);
    // The target a command names (empty for other commands) and its arguments as written.
    static QString CommandTarget(const QByteArray& command);
    static QStringList CommandArgs(const QByteArray& command);
    // Run by 更换账套 after the sign-off, so that an area forgets what it keeps for the set it
    // leaves (the picker's remembered positions); one handler a name, an empty one removes it.
    static void SetAccountSetLeaveHandler(const QString& name, std::function<void()> handler);
    // Run once the first login has opened the window and once when it closes, so that an area
    // holds its workstation's devices for the window's life; one pair a name, empty ones remove it.
    static void SetWindowLifeHandlers(const QString& name, std::function<void()> opened, std::function<void()> closing);
    // The command of an item in this window ("" for none) and the rights it tests first.
    QByteArray ItemCommand(const QString& name) const;
    QList<int> ItemRights(const QString& name) const;

    // The item of that name (a command or a sub-menu's action); null when there is none.
    QAction* FindItem(const QString& name) const;
    QMenu* FindSubMenu(const QString& name) const;
    // Tag 99 fixes an item's visibility against the rights pass.
    static int ItemTag(const QAction* item);
    static void SetItemTag(QAction* item, int tag);
    QStringList ItemNames() const;

    QMenuBar* MainMenuBar() const;
    QToolBar* QuickToolBar() const { return m_quickBar; }
    QToolBar* RetailToolBar() const { return m_retailBar; }
    QMdiArea* MdiArea() const { return m_mdi; }

    virtual void ApplyEditionMenus();
    virtual void ApplyModeMenus();
    virtual void ApplyBrandMenus();
    // The skin named in the client ini (a style sheet in "Skin/"), or none.
    void ApplySkin();
    // "更换用户": another operator logs in without leaving the account set.
    void SwitchOperator();
    // A plug-in or user-report item of the "Design" folder.
    void PluginMenuClick(QAction* item);
    static constexpr int kPluginFirstTag = 1200;
    void SetItemVisibleByRight(QAction* item, int right);
    void SetItemVisibleByRight(const QString& name, int right);
    virtual void ApplyRightsToMenus();
    void HideEmptySubMenus();
    virtual void AfterLogin() {}
    void UpdateStatusBar();
    void TagHiddenMenuItems(int tag);
    void WMApplyOptionMenus();
    void WMSessionChanged();

    // The start-up sequence of the first timer tick (and of 更换账套).
    virtual void Timer1Timer();
    void TimerStatusTimer();
    // The command behind an item: right tests, then its target.
    void RunItemCommand(const QString& name);
    void ChangeAccountSet();
    // The app/offline switch of the status bar; the buttons already show the wanted state.
    void rbOnlineClick();
    // The automatic synchronisation with the mobile-app cloud, guarded between workstations.
    void AppSynchroTimerTimer();
    // The cloud the synchronisation works with (installed by its module); without a company id
    // of the cloud the timer does nothing.
    struct TAppSynchro {
        std::function<QString()> PublicCID;
        std::function<void()> DownloadBills;
        std::function<void()> UploadPendingBills;
    };
    static TAppSynchro& AppSynchro();
    // The offline copy and the upload of the bills made offline (installed by the offline
    // module); without them 离线 is refused and 初始化离线数据 stays disabled.
    struct TOfflineWork {
        std::function<bool()> DownloadOfflineData;
        std::function<void()> UploadUnsentBills;
    };
    static TOfflineWork& OfflineWork();
    // 初始化离线数据: fills the offline copy while online and notes the outcome in the client ini.
    void sbDownOfflineClick();
    // The automatic print server's settings (installed by the print-server module): with flag 1
    // they are shown; 0 printing on, 1 off, negative not confirmed. Without it the picture is disabled.
    static std::function<int(int flag)>& PrintServerSetup();
    // The print-server picture: with right 592 the settings; the picture keeps their answer.
    void Image1Click();
    // 0 on, 1 off: the print server's last state as the picture shows it.
    int PrintServerTag = 1;

    QTimer* Timer1;
    QTimer* TimerStatus;
    QTimer* TimerPopSysMessage;
    QTimer* AppSynchroTimer;
    QLabel* lblFiscalYear;
    QLabel* lblDateTime;
    QLabel* lblAccount;
    QLabel* lblOperator;
    QLabel* lblCompany;
    QToolButton* sbPrintServer;
    QWidget* pnlBottomOffline;
    QToolButton* sbDownOffline;
    QRadioButton* rbOnline;
    QRadioButton* rbOffline;
    QWidget* pnlModule;

    bool SkipCloseQuery = false;
    // The state of the last successful app/offline switch.
    bool OnlineMode = true;
    bool QuickToolbarVisible = false;
    // The toolbar layout is remembered in WinMenu.dat and loaded at start.
    bool CustomMenu = false;

    // 自定义 of the toolbars' menu: asks once whether to remember layouts, then saves the layout.
    void CustomizeMenus();
    void dxBarManagerShowCustomizingForm();
    void dxBarManagerHideCustomizingForm();
    void dxBarManagerBarVisibleChange();
    QMenu* createPopupMenu() override;

signals:
    // The login failed or was cancelled: the window closes and the program ends.
    void loginFailed();
    // The start-up sequence reached its end with an operator logged in.
    void loggedIn();

protected:
    virtual Layout layout() const { return StandardLayout; }
    // Toolbar item names in order; an empty name begins a group.
    virtual QStringList quickToolbarItems() const;
    virtual QStringList retailToolbarItems() const;
    // Commands the quick toolbar offers in 自定义 without holding them at first.
    virtual QStringList quickToolbarOffers() const { return {}; }
    bool event(QEvent* event) override;
    // A click on the status bar itself runs the app/offline switch.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideItems(std::initializer_list<const char*> names);
    void setItemCaption(const char* name, const QString& caption);

    // Command of each item, by name: the row that defined it for this window.
    QHash<QString, const shell::TMenuRow*> m_commands;

private:
    void buildItems();
    void finishItems();
    void buildLayout();
    void linkChildren(QMenu* menu, const QString& name, int level);
    void buildToolbar(QToolBar* bar, const QStringList& names, const QStringList& offers = {});
    QAction* ensureItem(const shell::TMenuRow& row);
    bool commandBuilt(const shell::TMenuRow* row) const;
    bool hasVisibleLink(QMenu* menu);
    void walkMenu(QMenu* menu, const std::function<void(QAction*)>& visit);
    bool FormCloseQuery();
    void backupAtExit();
    void buildPluginItems();

    QMdiArea* m_mdi = nullptr;
    QList<QPointer<QMdiSubWindow>> m_frontHistory; // the windows of the area, the one in front first
    QToolBar* m_quickBar = nullptr;
    QToolBar* m_retailBar = nullptr;
    QHash<QString, QAction*> m_items;
    QHash<QString, QMenu*> m_menus;
    // Children of each sub-menu in this window's layout: item names, "" for a separator.
    QHash<QString, QStringList> m_children;
    QStringList m_topMenus;
    bool m_shown = false;
    bool m_lifeOpened = false; // the window-life handlers ran their opening
};
