/*
 * Builds the shared frame of the period statistics: a bar with two period texts and an account
 * class on the title panel, and an analyse action in place of the hidden query action. An analysis
 * clears the grid, reads the bar into PeriodFrom, PeriodTo and AccountClass, calls the server with
 * the member's StatMethod and StatArguments, and fills the grid if that succeeded. PeriodKind must
 * be set before SetupConditionPanel, which takes masks and default periods from it. StatWay is the
 * current grouping; choosing another one rebuilds the columns, and the rows wait for the next
 * analysis.
 */
#include "repair/queries/uBaseSimpleQueryRepairStat_QX.h"

#include "controls/grid/StringExGrid.h"
#include "core/util/NumberUtils.h"
#include "repair/RepairResult_QX.h"
#include "controls/print/PrintMenu.h"
#include "repair/queries/RepairQueryCalls.h"

#include <QtCore/QDate>
#include <QtGui/QAction>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>

TfrmBaseSimpleQueryRepairStat_QX::TfrmBaseSimpleQueryRepairStat_QX(QWidget* parent) : TfrmBaseSimpleQueryForm_QX(parent)
{
    SimpleOptions |= sqoNoLoad;
    auto* bar = new QWidget(pnlTitle);
    bar->setObjectName(QStringLiteral("pnlPeriod"));
    auto* lay = new QHBoxLayout(bar);
    lay->setContentsMargins(0, 0, 0, 0);
    lbDate = new QLabel(QStringLiteral("销售日期："), bar);
    dtFrom = new QLineEdit(bar);
    dtFrom->setObjectName(QStringLiteral("dtFrom"));
    lbLinkLine = new QLabel(QStringLiteral("至"), bar);
    dtTo = new QLineEdit(bar);
    dtTo->setObjectName(QStringLiteral("dtTo"));
    lblAccountType = new QLabel(QStringLiteral("账　　类："), bar);
    cbAccountType = new QComboBox(bar);
    cbAccountType->setObjectName(QStringLiteral("cbAccountType"));
    cbAccountType->addItems({QStringLiteral("全部"), QStringLiteral("客户账"), QStringLiteral("内部账"), QStringLiteral("索赔账"),
                             QStringLiteral("保险账")});
    // The list type is spelled out because the widgets have different classes, from which no
    // common element type can be deduced.
    for (QWidget* w : std::initializer_list<QWidget*>{lbDate, dtFrom, lbLinkLine, dtTo, lblAccountType, cbAccountType})
        lay->addWidget(w);
    lay->addStretch();
    if (pnlTitle->layout())
        pnlTitle->layout()->addWidget(bar);
    ToolItem(QStringLiteral("tbQuery"))->setVisible(false);
    QAction* analyse = ToolItem(QStringLiteral("tbAnalyse"));
    analyse->setVisible(true);
    connect(analyse, &QAction::triggered, this, &TfrmBaseSimpleQueryRepairStat_QX::tbAnalyseClick);
    // The print's 日期条件 is the period of the last analysis; the bar's texts follow it after.
    PrintPopupMenu->OnBeforePrint = [this](QObject*, bool& canPrint) {
        PrintPopupMenuBeforePrint(canPrint);
        StartDateText = dtFrom->text();
        EndDateText = dtTo->text();
    };
}

QDate TfrmBaseSimpleQueryRepairStat_QX::Today() { return QDate::currentDate(); }

// Proposes a period ending today, in the format of PeriodKind. On 2024-03-05 kind 1 gives
// 2024-02-24 to 2024-03-05, kind 2 gives 2024-02 to 2024-03, and kind 3 gives 2023 to 2024. A kind
// outside 1 to 3 leaves both fields without mask or text. The mask is set before the text, so the
// text is fitted into it.
void TfrmBaseSimpleQueryRepairStat_QX::SetupConditionPanel()
{
    pnlTitle->show();
    const QDate today = Today();
    switch (PeriodKind) {
    case 1:
        for (QLineEdit* e : {dtFrom, dtTo})
            e->setInputMask(QStringLiteral("9999-99-99"));
        dtFrom->setText(today.addDays(-10).toString(QStringLiteral("yyyy-MM-dd")));
        dtTo->setText(today.toString(QStringLiteral("yyyy-MM-dd")));
        break;
    case 2:
        for (QLineEdit* e : {dtFrom, dtTo})
            e->setInputMask(QStringLiteral("9999-99"));
        dtFrom->setText(today.addDays(-31).toString(QStringLiteral("yyyy-MM")));
        dtTo->setText(today.toString(QStringLiteral("yyyy-MM")));
        break;
    case 3:
        for (QLineEdit* e : {dtFrom, dtTo})
            e->setInputMask(QStringLiteral("9999"));
        dtFrom->setText(today.addDays(-365).toString(QStringLiteral("yyyy")));
        dtTo->setText(today.toString(QStringLiteral("yyyy")));
        break;
    default:
        break;
    }
}

bool TfrmBaseSimpleQueryRepairStat_QX::GetPanelConditions(QString& from, QString& to)
{
    from = dtFrom->text();
    to = dtTo->text();
    // The class is the entry's position in the box: 0 for 全部, 1 for 客户账, up to 4 for 保险账. A text
    // that is not found gives -1, which becomes 0, so the entries must keep their order.
    AccountClass = qMax(0, cbAccountType->findText(cbAccountType->currentText()));
    return true;
}

bool TfrmBaseSimpleQueryRepairStat_QX::LoadData()
{
    PeriodFrom.clear();
    PeriodTo.clear();
    // Has to run before the call below, since a member's StatArguments may read the period and
    // AccountClass set here.
    GetPanelConditions(PeriodFrom, PeriodTo);
    StartDateText = PeriodFrom;
    EndDateText = PeriodTo;
    return ShowBillResultMessageQX(CallRepairQuery(StatMethod(), StatArguments(), QueryDataSet));
}

void TfrmBaseSimpleQueryRepairStat_QX::tbAnalyseClick()
{
    // Cleared before loading, so a failed analysis leaves an empty grid and not the figures of an
    // earlier period.
    MainGrid->ClearAllRows();
    if (LoadData())
        FillGrid();
}

QAction* TfrmBaseSimpleQueryRepairStat_QX::AddWayItem(const char* name, const QString& caption, int way, bool visible)
{
    // The button and its menu come into being with the first item, so a member with a single
    // grouping shows neither.
    if (!CounterType) {
        CounterMenu = new QMenu(this);
        CounterType = new QToolButton(this);
        CounterType->setObjectName(QStringLiteral("CounterType"));
        CounterType->setMenu(CounterMenu);
        CounterType->setPopupMode(QToolButton::InstantPopup);
        TBToolbar1->addWidget(CounterType);
    }
    QAction* a = CounterMenu->addAction(caption);
    a->setObjectName(QLatin1String(name));
    a->setData(way);
    a->setVisible(visible);
    connect(a, &QAction::triggered, this, [this, a] { SelectStatWay(a); });
    // Compares with StatWay as it stands now: a member that starts with another way than 0 must
    // set StatWay before it adds its items, or the button takes the wrong caption.
    if (way == StatWay && CounterType->text().isEmpty())
        CounterType->setText(QStringLiteral("统计方式:") + caption);
    return a;
}

void TfrmBaseSimpleQueryRepairStat_QX::SelectStatWay(QAction* item)
{
    // Items that are not in this menu are ignored, as is a call made before the menu exists.
    if (!item || !CounterMenu || !CounterMenu->actions().contains(item))
        return;
    CounterType->setText(QStringLiteral("统计方式:") + item->text());
    // The way is set before DefineColumns, so an override can choose its columns by it.
    StatWay = item->data().toInt();
    DefineColumns();
    BuildGrid();
}

// Hides the box but does not take it out of use: GetPanelConditions still reads it, and it stays
// on 全部, class 0, unless code selects another entry.
void TfrmBaseSimpleQueryRepairStat_QX::HideAccountClass()
{
    lblAccountType->hide();
    cbAccountType->hide();
}
