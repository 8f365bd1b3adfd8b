/*
 * Shows repair statistics for a period, grouped by a way picked from a menu. Picking a way resets
 * the period, clears the grid and defines the columns again, because captions and fields depend on
 * AssayWay. Nothing is queried until the analyse action calls the subclass's LoadData, which
 * passes through BeginLoad, sends its call and leaves the rows in QueryDataSet for the inherited
 * FillGrid. The show functions set the starting way and period before ShowQuery, since
 * DefineColumns reads the way.
 */
#include "repair/queries/uBaseSimpleQueryRepairAssay_QX.h"

#include "controls/edit/ExComboBox.h"
#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "repair/RepairResult_QX.h"
#include "repair/queries/RepairQueryCalls.h"
#include "repair/queries/RepairQueryTables.h"

#include <QtCore/QDate>
#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLayout>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolBar>

namespace repairassayqx {

// The object name is more than a label: SelectAssayWay finds the chosen way by it.
QAction* menuItem(QMenu* menu, const char* name, const char* caption)
{
    QAction* a = menu->addAction(QString::fromUtf8(caption));
    a->setObjectName(QLatin1String(name));
    return a;
}

// Columns of text: caption and field.
void textColumns(TfrmBaseSimpleQueryForm_QX& w, const QList<QPair<QString, const char*>>& columns)
{
    // One more than the pairs, because column 0 is the row number: four pairs give a count of 5
    // and fill columns 1 to 4. Each is set back to plain text, so nothing of the former layout's
    // types stays in them.
    w.ColumnCount = int(columns.size()) + 1;
    int i = 1;
    for (const auto& [caption, field] : columns)
        w.SetColumn(i++, caption, QString::fromLatin1(field));
}

// The text must name a real calendar day in full: a 30th of February or a half-filled mask fails.
bool readsAsDate(const QString& text) { return QDate::fromString(text.trimmed(), QStringLiteral("yyyy-MM-dd")).isValid(); }

} // namespace repairassayqx

TfrmBaseSimpleQueryRepairAssay_QX::TfrmBaseSimpleQueryRepairAssay_QX(QWidget* parent) : TfrmBaseSimpleQueryForm_QX(parent)
{
    setObjectName(QStringLiteral("frmBaseSimpleQueryRepairAssay_QX"));
    // ShowQuery then skips both the condition dialog and the load, as the period bar takes the
    // dialog's place. The inherited query action is hidden for the same reason.
    SimpleOptions |= sqoNoLoad;
    ToolItem(QStringLiteral("tbQuery"))->setVisible(false);
    QAction* before = ToolItem(QStringLiteral("tbAnalyse"));
    CounterMenu = new QMenu(this);
    CounterMenu->setObjectName(QStringLiteral("CounterTypeMenu"));
    itDate = repairassayqx::menuItem(CounterMenu, "itDate", "按日期");
    itMonth = repairassayqx::menuItem(CounterMenu, "itMonth", "按月份");
    itItem = repairassayqx::menuItem(CounterMenu, "itItem", "按项目");
    itCarType = repairassayqx::menuItem(CounterMenu, "itCarType", "按车型");
    itTerm = repairassayqx::menuItem(CounterMenu, "itTerm", "按班组");
    itRepairMaster = repairassayqx::menuItem(CounterMenu, "itRepairMaster", "按主修");
    // One connection serves all six items; the menu passes the chosen action to the slot.
    connect(CounterMenu, &QMenu::triggered, this, &TfrmBaseSimpleQueryRepairAssay_QX::itDateClick);
    CounterType = new QAction(QStringLiteral("分析方式:按日期"), this);
    CounterType->setObjectName(QStringLiteral("CounterType"));
    CounterType->setMenu(CounterMenu);
    auto* fieldMenu = new QMenu(this);
    tbSelectInfactory = repairassayqx::menuItem(fieldMenu, "tbSelectInfactory", "接车时间");
    tbSelectOutfactory = repairassayqx::menuItem(fieldMenu, "tbSelectOutfactory", "出厂时间");
    connect(fieldMenu, &QMenu::triggered, this, &TfrmBaseSimpleQueryRepairAssay_QX::tbSelectInfactoryClick);
    tbsSelectField = new QAction(QStringLiteral("比较字段:接车时间"), this);
    tbsSelectField->setObjectName(QStringLiteral("tbsSelectField"));
    tbsSelectField->setMenu(fieldMenu);
    // Hidden unless a window compares by either time; TfrmQueryRepairAssayDelivery_QX shows it for
    // its in-time form.
    tbsSelectField->setVisible(false);
    tbAssay = new QAction(QStringLiteral("分析"), this);
    tbAssay->setObjectName(QStringLiteral("tbAssay"));
    connect(tbAssay, &QAction::triggered, this, &TfrmBaseSimpleQueryRepairAssay_QX::tbAssayClick);
    TBToolbar1->insertActions(before, {CounterType, tbsSelectField, tbAssay});

    QHBoxLayout* lay = AddRepairTitleBar(*this, "pnlPeriod");
    QWidget* bar = lay->parentWidget();
    lblFrom = new QLabel(QStringLiteral("开始时间"), bar);
    dtFrom = new TExComboBox(bar);
    dtFrom->setObjectName(QStringLiteral("dtFrom"));
    lblTo = new QLabel(QStringLiteral("结束时间"), bar);
    dtTo = new TExComboBox(bar);
    dtTo->setObjectName(QStringLiteral("dtTo"));
    for (QWidget* w : std::initializer_list<QWidget*>{lblFrom, dtFrom, lblTo, dtTo})
        lay->addWidget(w);
    // The stretch must stay the last item: TfrmQueryRepairAssayOutAfter_QX counts on that when it
    // inserts its own fields before it.
    lay->addStretch();
}

// The order must match the names in SelectAssayWay, where the same index is found. Values outside
// 0 to 5 take the nearest end, so 7 reads as the last caption.
QString TfrmBaseSimpleQueryRepairAssay_QX::WayCaption(int way)
{
    static const char* const captions[] = {"日期", "月份", "项目", "车型", "班组", "主修"};
    return QString::fromUtf8(captions[qBound(0, way, 5)]);
}

// Overrides set Title and the columns first and call this last, since BuildGrid reads them. It
// runs again on each change of way and each load, not just on opening.
void TfrmBaseSimpleQueryRepairAssay_QX::DefineColumns()
{
    BuildGrid();
    MainGrid->AutoFitColWidths();
}

// Keeps the period's text only. The query windows below override it without calling it and read
// the two editors themselves.
bool TfrmBaseSimpleQueryRepairAssay_QX::LoadData()
{
    StartDateText = dtFrom->text();
    EndDateText = dtTo->text();
    return true;
}

// Style and mask are set before the text, so that the new text meets the mask meant for it. The
// period runs from ten days ago to today. By month, on the 5th that spans the month before and
// this one, while on the 20th both ends name the same month.
void TfrmBaseSimpleQueryRepairAssay_QX::SetupConditionPanel(bool month)
{
    const QDate today = QDate::currentDate();
    const QString format = month ? QStringLiteral("yyyy-MM") : QStringLiteral("yyyy-MM-dd");
    for (TExComboBox* e : {dtFrom, dtTo}) {
        e->clear();
        e->SetExStyle(month ? ecsNone : ecsDate);
        e->setInputMask(month ? QStringLiteral("9999-99") : QStringLiteral("9999-99-99"));
    }
    dtFrom->setText(today.addDays(-10).toString(format));
    dtTo->setText(today.toString(format));
}

// Choosing a way throws away the period typed so far and starts again from the default one.
// Overrides must call this before they read AssayWay.
void TfrmBaseSimpleQueryRepairAssay_QX::SelectAssayWay(QAction* item)
{
    SetupConditionPanel(false);
    CounterType->setText(QStringLiteral("分析方式:") + item->text());
    const QString name = item->objectName();
    static const char* const names[] = {"itDate", "itMonth", "itItem", "itCarType", "itTerm", "itRepairMaster"};
    // The index of the matching name is the way: "itCarType" gives 3. A name not in the list
    // leaves the way as it was.
    for (int way = 0; way < 6; ++way)
        if (name == QLatin1String(names[way]))
            AssayWay = way;
    // Only the month way needs the shorter mask, so the day layout set above is replaced for it.
    if (AssayWay == 1)
        SetupConditionPanel(true);
    // Rows of the former way go before the columns change, as their cells belong to other fields.
    MainGrid->ClearAllRows();
    DefineColumns();
}

void TfrmBaseSimpleQueryRepairAssay_QX::itDateClick(QAction* item)
{
    if (item)
        SelectAssayWay(item);
}

void TfrmBaseSimpleQueryRepairAssay_QX::tbSelectInfactoryClick(QAction* sender)
{
    if (!sender)
        return;
    tbsSelectField->setText(QStringLiteral("比较字段:") + sender->text());
    // Entry time is 0, and the other item of this menu, the leaving time, is 1. The value goes to
    // the server call as it stands.
    CompareField = sender == tbSelectInfactory ? 0 : 1;
}

// By month the editors hold only year and month, so a first day is added to make a full date for
// the test: month 13 becomes the first of a 13th month and fails. The suffix serves this test
// alone; the calls send the editors' text without it.
bool TfrmBaseSimpleQueryRepairAssay_QX::CheckPeriodDates() const
{
    const QString suffix = AssayWay == 1 ? QStringLiteral("-01") : QString();
    return repairassayqx::readsAsDate(dtFrom->text() + suffix) && repairassayqx::readsAsDate(dtTo->text() + suffix);
}

// What stays on screen after a false answer depends on where LoadData stopped: a refused period
// keeps the old rows, a failed call leaves the grid already cleared.
void TfrmBaseSimpleQueryRepairAssay_QX::tbAssayClick()
{
    if (LoadData())
        FillGrid();
}

// Each LoadData override must call this first and stop when it answers false. The dates are tested
// before anything is cleared, and the columns are defined again through the virtual DefineColumns.
bool TfrmBaseSimpleQueryRepairAssay_QX::BeginLoad()
{
    if (!CheckPeriodDates()) {
        QString answer;
        ShowMessageForm(QStringLiteral("提示信息"), QStringLiteral("请正确填写条件数据"), QStringLiteral("myok"), answer);
        return false;
    }
    MainGrid->ClearAllRows();
    DefineColumns();
    // Lets the emptied grid paint before the server call, with user input held back so that a
    // second click is not handled in between.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return true;
}

// ---- items finished within their planned time

TfrmQueryRepairAssayItemSchedule_QX::TfrmQueryRepairAssayItemSchedule_QX(QWidget* parent) : TfrmBaseSimpleQueryRepairAssay_QX(parent)
{
    setObjectName(QStringLiteral("frmQueryRepairAssayItemSchedule_QX"));
}

// Grouped by item, the list needs both code and name, and its delivered count comes from
// ItemCounter instead of CarCounter; the other ways share one layout whose first caption names the
// way.
void TfrmQueryRepairAssayItemSchedule_QX::DefineColumns()
{
    MainGrid->ClearAllRows();
    Title = QStringLiteral("项目计划内完工分析-按%1统计").arg(WayCaption(AssayWay));
    if (AssayWay == 2)
        repairassayqx::textColumns(*this, {{QStringLiteral("项目代码"), "ItemCode"}, {QStringLiteral("项目名称"), "ItemName"},
                                           {QStringLiteral("交车数"), "ItemCounter"},
                                           {QStringLiteral("项目计划内完工数"), "CarCounterOnSchedule"},
                                           {QStringLiteral("项目计划内完工率"), "PercentOnSchedule"}});
    else
        repairassayqx::textColumns(*this, {{WayCaption(AssayWay), "ItemName"}, {QStringLiteral("交车数"), "CarCounter"},
                                           {QStringLiteral("项目计划内完工数"), "CarCounterOnSchedule"},
                                           {QStringLiteral("项目计划内完工率"), "PercentOnSchedule"}});
    TfrmBaseSimpleQueryRepairAssay_QX::DefineColumns();
}

bool TfrmQueryRepairAssayItemSchedule_QX::LoadData()
{
    if (!BeginLoad())
        return false;
    // The arguments go by position, so their order must stay. The result decides the answer, and
    // with it whether tbAssayClick fills the grid.
    return ShowBillResultMessageQX(CallRepairQuery(10148, {AssayWay, CompareField, dtFrom->text(), dtTo->text()}, QueryDataSet));
}

// ---- deliveries on the day or in time

TfrmQueryRepairAssayDelivery_QX::TfrmQueryRepairAssayDelivery_QX(bool sameDay, QWidget* parent)
    : TfrmBaseSimpleQueryRepairAssay_QX(parent), SameDay(sameDay)
{
    setObjectName(sameDay ? QStringLiteral("frmQueryRepairAssayInOneDay_QX") : QStringLiteral("frmQueryRepairAssayInSchedule_QX"));
    itItem->setVisible(false);
    // The same-day form sends a fixed 0 for the compared field, so it offers no choice of it.
    tbsSelectField->setVisible(!sameDay);
}

void TfrmQueryRepairAssayDelivery_QX::DefineColumns()
{
    MainGrid->ClearAllRows();
    const QString w = WayCaption(AssayWay);
    if (SameDay)
        Title = AssayWay == 0 ? QStringLiteral("当日出厂分析-按日期统计") : QStringLiteral("当日交车分析-按%1统计").arg(w);
    else
        Title = QStringLiteral("计划内交车分析-按%1统计").arg(w);
    // Forms both the count and the rate caption, so the two always name the same kind of delivery.
    const QString kind = SameDay ? QStringLiteral("当日交车") : QStringLiteral("计划内交车");
    repairassayqx::textColumns(*this, {{w, "ItemName"}, {QStringLiteral("交车数"), "CarCounter"},
                                       {kind + QStringLiteral("数"), "CarCounterOnSchedule"},
                                       {kind + QStringLiteral("率"), "PercentOnSchedule"}});
    TfrmBaseSimpleQueryRepairAssay_QX::DefineColumns();
}

bool TfrmQueryRepairAssayDelivery_QX::LoadData()
{
    if (!BeginLoad())
        return false;
    // The same-day assay always compares the entry time.
    return ShowBillResultMessageQX(CallRepairQuery(
        10147, {SameDay ? 1 : 0, AssayWay, SameDay ? 0 : CompareField, dtFrom->text(), dtTo->text()}, QueryDataSet));
}

// ---- items reworked before the car left

TfrmQueryRepairAssayOutFront_QX::TfrmQueryRepairAssayOutFront_QX(QWidget* parent) : TfrmBaseSimpleQueryRepairAssay_QX(parent)
{
    setObjectName(QStringLiteral("frmQueryRepairAssayOutFront_QX"));
    lblFrom->setText(QStringLiteral("开始时间："));
    lblTo->setText(QStringLiteral("结束时间："));
}

// Three layouts: date and month both read ItemDate under different captions, the item way shows
// code and name, and the rest differ only in their first column.
void TfrmQueryRepairAssayOutFront_QX::DefineColumns()
{
    MainGrid->ClearAllRows();
    Title = QStringLiteral("出厂前返修分析-按%1统计").arg(WayCaption(AssayWay));
    if (AssayWay <= 1)
        repairassayqx::textColumns(*this, {{AssayWay == 0 ? QStringLiteral("时间") : QStringLiteral("月份"), "ItemDate"},
                                           {QStringLiteral("项目数"), "ItemCounter"},
                                           {QStringLiteral("返修项目数"), "ReRepairItemCounter"},
                                           {QStringLiteral("返修率"), "ReRepairPercent"}});
    else if (AssayWay == 2)
        repairassayqx::textColumns(*this, {{QStringLiteral("项目代码"), "RepairCode"}, {QStringLiteral("项目名称"), "RepairName"},
                                           {QStringLiteral("项目数量"), "ItemCounter"},
                                           {QStringLiteral("返修数量"), "ReRepairItemCounter"},
                                           {QStringLiteral("返修率"), "ReRepairPercent"}});
    else
        repairassayqx::textColumns(*this, {{WayCaption(AssayWay), AssayWay == 3 ? "CarTypeName" : AssayWay == 4 ? "GroupAName" : "Work1AName"},
                                           {QStringLiteral("项目数量"), "ItemCounter"},
                                           {QStringLiteral("返修数量"), "ReRepairItemCounter"},
                                           {QStringLiteral("返修率"), "ReRepairPercent"}});
    TfrmBaseSimpleQueryRepairAssay_QX::DefineColumns();
}

bool TfrmQueryRepairAssayOutFront_QX::LoadData()
{
    if (!BeginLoad())
        return false;
    // This call takes no compared field, so only the way and the period are sent.
    return ShowBillResultMessageQX(CallRepairQuery(10145, {AssayWay, dtFrom->text(), dtTo->text()}, QueryDataSet));
}

// ---- cars back for rework after release

TfrmQueryRepairAssayOutAfter_QX::TfrmQueryRepairAssayOutAfter_QX(QWidget* parent) : TfrmBaseSimpleQueryRepairAssay_QX(parent)
{
    setObjectName(QStringLiteral("frmQueryRepairAssayOutAfter_QX"));
    lblFrom->setText(QStringLiteral("进厂日期"));
    lblTo->setText(QStringLiteral("至"));
    QWidget* bar = lblFrom->parentWidget();
    lblCarType = new QLabel(QStringLiteral("车    型"), bar);
    edtCarType = new TExComboBox(bar);
    edtCarType->setObjectName(QStringLiteral("edtCarType"));
    cbUnite = new QCheckBox(QStringLiteral("合并同日同一车辆进厂工单"), bar);
    cbUnite->setObjectName(QStringLiteral("cbUnite"));
    if (auto* lay = qobject_cast<QHBoxLayout*>(bar->layout())) {
        // The index of the stretch, so the new widgets push it to the right: if the bar held just
        // the four period widgets and the stretch, the count of 5 gives 4, and they land at 4, 5
        // and 6.
        const int at = lay->count() - 1; // before the stretch
        lay->insertWidget(at, lblCarType);
        lay->insertWidget(at + 1, edtCarType);
        lay->insertWidget(at + 2, cbUnite);
    }
}

// The parent runs first because it sets AssayWay. Grouping by car type hides the car type filter,
// and merging entries is offered only by date or month.
void TfrmQueryRepairAssayOutAfter_QX::SelectAssayWay(QAction* item)
{
    TfrmBaseSimpleQueryRepairAssay_QX::SelectAssayWay(item);
    lblCarType->setVisible(AssayWay != 3);
    edtCarType->setVisible(AssayWay != 3);
    cbUnite->setVisible(AssayWay <= 1);
}

// Unlike the other assays, the fields are the same for every way; the grouping value arrives as
// Statistic and only its caption changes.
void TfrmQueryRepairAssayOutAfter_QX::DefineColumns()
{
    MainGrid->ClearAllRows();
    Title = QStringLiteral("出厂后返修率-按%1统计").arg(WayCaption(AssayWay));
    repairassayqx::textColumns(*this, {{WayCaption(AssayWay), "Statistic"}, {QStringLiteral("项目数"), "InCount"},
                                       {QStringLiteral("返修项目数"), "ITypeCount"}, {QStringLiteral("返修率"), "SecRepairRate"}});
    TfrmBaseSimpleQueryRepairAssay_QX::DefineColumns();
}

bool TfrmQueryRepairAssayOutAfter_QX::LoadData()
{
    if (!BeginLoad())
        return false;
    // The car type and the merge box go as they stand, shown or not.
    return ShowBillResultMessageQX(CallRepairQuery(
        10146, {dtFrom->text(), dtTo->text(), edtCarType->text(), AssayWay, cbUnite->isChecked() ? 1 : 0}, QueryDataSet));
}

// ---- show functions

namespace repairassayqx {

// Sets the starting state directly instead of through SelectAssayWay, which matches the captions
// the constructor gave the two menus. It has to come before ShowQuery, whose DefineColumns reads
// AssayWay.
template <class Form>
Form* showAssay(Form* form, int rightNo)
{
    form->AssayWay = 0;
    form->CompareField = 0;
    form->SetupConditionPanel(false);
    return ShowSimpleQueryForm(form, rightNo);
}

} // namespace repairassayqx

// ShowQuery marks a window that is not modal for deletion on closing, so the returned pointer is
// good only while the window is open. The same holds for the show functions below.
TfrmQueryRepairAssayItemSchedule_QX* ShowRepairAssayItemSchedule_QX(int rightNo)
{
    return repairassayqx::showAssay(new TfrmQueryRepairAssayItemSchedule_QX, rightNo);
}
TfrmQueryRepairAssayInOneDay_QX* ShowRepairAssayInOneDay_QX(int rightNo)
{
    return repairassayqx::showAssay(new TfrmQueryRepairAssayInOneDay_QX, rightNo);
}
TfrmQueryRepairAssayInSchedule_QX* ShowRepairAssayInSchedule_QX(int rightNo)
{
    return repairassayqx::showAssay(new TfrmQueryRepairAssayInSchedule_QX, rightNo);
}
TfrmQueryRepairAssayOutFront_QX* ShowRepairAssayOutFront_QX(int rightNo)
{
    return repairassayqx::showAssay(new TfrmQueryRepairAssayOutFront_QX, rightNo);
}
// The start by date does not pass through SelectAssayWay, so the merge box that goes with that way
// is made visible here. The item way is not offered for this assay.
TfrmQueryRepairAssayOutAfter_QX* ShowRepairAssayOutAfter_QX(int rightNo)
{
    auto* form = new TfrmQueryRepairAssayOutAfter_QX;
    form->itItem->setVisible(false);
    form->cbUnite->setVisible(true);
    return repairassayqx::showAssay(form, rightNo);
}
