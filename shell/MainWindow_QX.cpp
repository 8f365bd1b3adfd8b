/*
 * Adapts the shared main window to the auto-repair menus by hiding, showing and renaming items and
 * by choosing the toolbar commands. The Apply methods first run the base window's version, then
 * adjust items by industry code, deployment mode or the operator's rights. They address items by
 * name and change the same menu actions, so a later pass works on what an earlier one left.
 * Timer1Timer re-reads system parameters, renames one item and restarts AutoUpQXWWWTime with the
 * configured period.
 */
#include "shell/MainWindow_QX.h"

#include "core/login/AppInfo.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "core/util/NumberUtils.h"
#include "shell/MenuData.h"

#include <QAction>
#include <QMenu>
#include <QTimer>
#include <QToolBar>

TfrmMainWindow_QX::TfrmMainWindow_QX(QWidget* parent) : TfrmMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMainWindow_QX"));
    AutoUpQXWWWTime = new QTimer(this);
    // Ten minutes in milliseconds. The timer is not started here; Timer1Timer starts it once a
    // positive period is configured, and replaces this interval then.
    AutoUpQXWWWTime->setInterval(600000);
}

void TfrmMainWindow_QX::ApplyEditionMenus()
{
    TfrmMainWindow::ApplyEditionMenus();
    hideItems({"menu_bz_471"});
    const QString& e = AppInfo().IndustryCode;
    static const QStringList hiddenInQx{QStringLiteral("定制导航图")};
    // These are captions, not item names, and they are compared whole with the action's text. A
    // mnemonic such as (&X) is part of the match, so renaming a caption in the menu data takes it
    // out of this list unless both are changed together.
    static const QStringList hiddenInQp{
        QStringLiteral("接车登记"), QStringLiteral("工单查询"), QStringLiteral("车间管理"), QStringLiteral("汽修领料"),
        QStringLiteral("汽修退料"), QStringLiteral("完工结算"), QStringLiteral("维修收银"), QStringLiteral("车辆出厂"),
        QStringLiteral("三包索赔"), QStringLiteral("厂商订制"), QStringLiteral("汽修管理(&X)"), QStringLiteral("广本查询"),
        QStringLiteral("广本 车型分类统计表"), QStringLiteral("广本 综合统计报表"), QStringLiteral("广本交车日报表"),
        QStringLiteral("广本来厂日报表"), QStringLiteral("广本未交车日报表"), QStringLiteral("榕弈统计CIW"),
        QStringLiteral("用户定制"), QStringLiteral("定制标题"), QStringLiteral("定制导航图"), QStringLiteral("完工车辆查询"),
        QStringLiteral("完工未结算车辆"), QStringLiteral("结算未收银车辆"), QStringLiteral("完工项目查询"),
        QStringLiteral("未满足需求配件"), QStringLiteral("美容快修(&R)"), QStringLiteral("回访管理"),
        QStringLiteral("维修回访规则"), QStringLiteral("未回访顾客记录"), QStringLiteral("保养预约管理"),
        QStringLiteral("保养提醒车辆列表"), QStringLiteral("提醒项目管理"), QStringLiteral("提醒项目_未实施"),
        QStringLiteral("保险提醒"), QStringLiteral("年审提醒"), QStringLiteral("客户来厂次数"), QStringLiteral("流失客户列表"),
        QStringLiteral("客户关系(&C)")};
    // Any other industry code leaves the pointer null, and the caption pass is skipped altogether.
    const QStringList* hidden = e == QLatin1String("QX") ? &hiddenInQx : e == QLatin1String("QP") ? &hiddenInQp : nullptr;
    if (hidden) {
        for (const QString& name : ItemNames()) {
            QAction* a = FindItem(name);
            if (a && hidden->contains(a->text())) {
                a->setVisible(false);
                a->setEnabled(false);
            }
        }
    }
    if (e == QLatin1String("QX"))
        if (QAction* a = FindItem(QStringLiteral("menu_bz_438")))
            a->setVisible(true);
}

void TfrmMainWindow_QX::ApplyModeMenus()
{
    TfrmMainWindow::ApplyModeMenus();
    const QChar m = AppInfo().DeployMode;
    // The two modes share the first list and 'm' hides eight items more: 'j' hides 32 items here,
    // 'm' 40. Every other value, an unset mode included, takes the else branch, which hides four
    // items and gives menu_qx_3C01 a new caption.
    if (m == 'j' || m == 'm') {
        hideItems({"menu_qx_3C10", "menu_qx_3C20", "menu_qx_3C07", "menu_qx_3C0D", "menu_qx_3100", "menu_qx_3103",
                   "menu_qx_3C08", "menu_qx_3200", "menu_qx_3218", "menu_qx_3201", "menu_qx_3202", "menu_qx_3203",
                   "menu_qx_3205", "menu_qx_3206", "menu_qx_3207", "menu_qx_3214", "menu_qx_3215", "menu_qx_3216",
                   "menu_qx_3217", "menu_qx_3312", "menu_qx_3313", "menu_qx_3403", "menu_qx_3406", "menu_qx_3407",
                   "menu_qx_3411", "menu_qx_3415", "menu_qx_3412", "menu_qx_3B00", "menu_qx_3B01", "menu_qx_3B02",
                   "menu_qx_3B03", "menu_qx_3B04"});
        if (m == 'm')
            hideItems({"menu_qx_3209", "menu_qx_3210", "menu_qx_3211", "menu_qx_3212", "menu_qx_3A01", "menu_qx_3401",
                       "menu_qx_3402", "menu_qx_3404"});
    } else {
        hideItems({"menu_qx_3C03", "menu_qx_3C0B", "menu_qx_3C04", "menu_qx_3C09"});
        setItemCaption("menu_qx_3C01", QStringLiteral("门店请货单提取"));
    }
}

void TfrmMainWindow_QX::ApplyBrandMenus()
{
    TfrmMainWindow::ApplyBrandMenus();
    if (AppInfo().IndustryCode == QLatin1String("QP"))
        hideItems({"menu_qx_2001", "menu_qx_4001", "menu_qx_5100", "menu_qx_5200", "menu_qx_5300", "menu_qx_0200",
                   "menu_qx_5400", "menu_qx_3301", "menu_qx_3302"});
}

void TfrmMainWindow_QX::ApplyRightsToMenus()
{
    TfrmMainWindow::ApplyRightsToMenus();
    // Painting is held back while the rights table is walked, so the window repaints once at the
    // end and not after every item. The call must stay paired with the one below, or the window
    // stops repainting.
    setUpdatesEnabled(false);
    for (int i = 0; i < shell::kQxRightCount; ++i)
        SetItemVisibleByRight(QString::fromLatin1(shell::kQxRights[i].item), shell::kQxRights[i].right);
    setUpdatesEnabled(true);
}

void TfrmMainWindow_QX::Timer1Timer()
{
    // Stopped before the base refresh, so the old period cannot run out during it; the timer also
    // stays stopped when the parameter no longer asks for it.
    AutoUpQXWWWTime->stop();
    TfrmMainWindow::Timer1Timer();
    const QString pos = GetSysParam(QStringLiteral("PosName"), QStringLiteral("货位"));
    // The word for a storage place is configurable: 库位 gives 汽配库位调拨单. A parameter that exists but
    // is empty falls back to 货位, so the caption always names a place.
    setItemCaption("menu_qx_3404", QStringLiteral("汽配") + (pos.isEmpty() ? QStringLiteral("货位") : pos)
                                       + QStringLiteral("调拨单"));
    const int seconds = ParseInt(GetSysParam(QStringLiteral("QX_AutoUp_QX_WWW_Time"), QStringLiteral("0")));
    if (seconds > 0) {
        // The parameter is in seconds and the timer counts milliseconds: 300 becomes 300000. Zero
        // or a negative number leaves the timer off.
        AutoUpQXWWWTime->setInterval(seconds * 1000);
        AutoUpQXWWWTime->start();
    }
}

QStringList TfrmMainWindow_QX::quickToolbarItems() const
{
    // An empty name stands for a separator between groups.
    return {QStringLiteral("menu_bz_303"), QStringLiteral("menu_bz_305"), QString(), QStringLiteral("menu_bz_243"),
            QStringLiteral("menu_bz_297"), QString(), QStringLiteral("menu_qx_200A"), QStringLiteral("menu_qx_2004"),
            QString(), QStringLiteral("menu_bz_24"), QStringLiteral("menu_bz_27"), QStringLiteral("menu_bz_50"),
            QStringLiteral("menu_bz_36"), QStringLiteral("menu_bz_35"), QStringLiteral("menu_bz_46"), QString(),
            QStringLiteral("menu_bz_43"), QStringLiteral("menu_bz_103"), QString(), QStringLiteral("menu_bz_44")};
}

// The menus of this window leave out 连锁配送 and its 数据传送接口: a shop takes its head
// office's data and sends its own through these commands, put on the quick toolbar in 自定义
// (the deployment mode decides which of them a shop or the head office sees).
QStringList TfrmMainWindow_QX::quickToolbarOffers() const
{
    // None of these names occurs in quickToolbarItems, so they add to that list without repeating
    // it.
    return {QStringLiteral("menu_bz_540"), QStringLiteral("menu_bz_208"), QStringLiteral("menu_bz_209"),
            QStringLiteral("menu_bz_310"), QStringLiteral("menu_bz_320"), QStringLiteral("menu_bz_190"),
            QStringLiteral("menu_bz_327"), QStringLiteral("menu_bz_149")};
}

QStringList TfrmMainWindow_QX::retailToolbarItems() const
{
    return {QStringLiteral("menu_bz_299"), QStringLiteral("menu_bz_300"), QStringLiteral("menu_bz_711"),
            QStringLiteral("menu_qx_4002"), QString(), QStringLiteral("menu_bz_179"), QStringLiteral("menu_bz_556"),
            QStringLiteral("menu_bz_557"), QStringLiteral("menu_bz_558"), QString(), QStringLiteral("menu_bz_488"),
            QStringLiteral("menu_bz_341"), QStringLiteral("menu_bz_389"), QStringLiteral("menu_bz_390"),
            QStringLiteral("menu_bz_390"), QString(), QStringLiteral("menu_bz_30"), QStringLiteral("menu_bz_44")};
}
