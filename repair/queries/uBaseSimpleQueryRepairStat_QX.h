#pragma once
// The base of the workshop's period statistics: a period bar (days, months or years as typed),
// an account-class box and 分析 in place of the condition dialog; members with several groupings
// offer them in a 统计方式 menu. The server prepares every row ready to show.
#include "repair/queries/uBaseSimpleQueryForm_QX.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QToolButton;

class TfrmBaseSimpleQueryRepairStat_QX : public TfrmBaseSimpleQueryForm_QX {
    Q_OBJECT
public:
    explicit TfrmBaseSimpleQueryRepairStat_QX(QWidget* parent = nullptr);

    int PeriodKind = 1; // 1 day, 2 month, 3 year
    int AccountClass = 0;
    QString PeriodFrom, PeriodTo;
    int StatWay = 0;
    QLabel *lbDate, *lbLinkLine, *lblAccountType;
    QLineEdit *dtFrom, *dtTo;
    QComboBox* cbAccountType;
    QToolButton* CounterType = nullptr;
    QMenu* CounterMenu = nullptr;

    bool AskFilter() override { return true; }
    // The period masks and defaults of the period kind.
    virtual void SetupConditionPanel();
    bool GetPanelConditions(QString& from, QString& to);
    // 分析: the rows of the current period, class and way.
    void tbAnalyseClick();
    // The server call with the period texts; every member's arguments after user and company.
    virtual QVariantList StatArguments() const = 0;
    virtual int StatMethod() const = 0;
    bool LoadData() override;
    // A way item chosen: the caption, the way and the columns follow; nothing loads.
    virtual void SelectStatWay(QAction* item);
    // Adds a way item to the 统计方式 menu; the first added with `current` names the menu.
    QAction* AddWayItem(const char* name, const QString& caption, int way, bool visible = true);
    void HideAccountClass();
    // The date the period bar proposes for `daysBack` before today.
    static QDate Today();
};

// Opens a member: creates it, lets `preset` set its kind, class and way, sets the panel up and
// shows it without data.
template <class Form, class Preset>
Form* ShowRepairStatForm(int rightNo, Preset preset)
{
    auto* w = new Form;
    preset(*w);
    w->SetupConditionPanel();
    w->ShowQuery(rightNo);
    return w;
}
