#pragma once
// The fixed tables the rights editor builds its tabs, groups and rows from: items (a right number
// with a caption or the name of a main-window menu item whose caption it takes), groups (a
// captioned list of right numbers) and pages (the editor's tabs with their groups). The standard
// tables come first, the auto-repair ones append to them.
#include <QtCore/QList>
#include <QtCore/QString>
#include <functional>

struct TRightItem {
    QString Caption; // a caption beginning with "m" names a menu item
    int Right = 0;
    int Extra = 0; // 0 in every row of the catalogue
};

struct TRightGroup {
    int Number = 0;
    QString Caption;
    QList<int> Rights;
};

struct TRightPage {
    int Number = 0;
    QList<int> Groups;
};

QList<TRightItem> StandardRightItems();
QList<TRightItem> RepairRightItems();
// One entry per group: number, caption (empty for no caption) and rights. Group 8 is empty in
// the industry profiles "CY" and "CL".
QList<TRightGroup> StandardRightGroups(const QString& industryCode);
QList<TRightGroup> RepairRightGroups();
QList<TRightPage> StandardRightPages();
QList<TRightPage> RepairRightPages();

// A main-window menu item as the editor sees it.
struct TRightMenuItem {
    QString Name;
    QString Caption;
    bool Visible = true;
    int Tag = 0;
};
// The main window installs where its menu items come from; without it every "m" row is hidden.
using TRightMenuSource = std::function<QList<TRightMenuItem>()>;
void SetRightMenuSource(TRightMenuSource source);
QList<TRightMenuItem> RightMenuItems();

// The user-defined reports that carry a right: caption and index n of right 1200 + n.
struct TRightReport {
    QString Caption;
    int Index = 0;
};
using TRightReportSource = std::function<QList<TRightReport>()>;
void SetRightReportSource(TRightReportSource source);
QList<TRightReport> RightReports();
