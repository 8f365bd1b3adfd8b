// The workshop's progress lists and the customer follow-up lists driven through the in-process
// server: each list opened from its menu target with its title, columns and links, the conditions
// of the dialog reaching the server, a row that opens its order; the lost-client analysis's range
// controls by analysis type and its analyses, and the reminder list's day choice and picked car.
#include "RepairStatsWindowFixture.h"

#include "controls/edit/ExComboBox.h"
#include "forms/MessageForm.h"
#include "repair/queries/RepairQueryCalls.h"
#include "repair/queries/uQueryRepairList_QX.h"
#include "repair/queries/uQueryWorkshopLists_QX.h"

#include <QtCore/QDate>
#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

namespace repairprogresswindows {

QString rpwText(const char* s) { return QString::fromUtf8(s); }
QString rpwDay(int back) { return QDate::currentDate().addDays(-back).toString(QStringLiteral("yyyy-MM-dd")); }

class RepairProgressWindows : public repairtest::RepairStatsWindowTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startStatsClient(QStringLiteral("rpw")));
        wang = addTreeRow(QStringLiteral("AAAAABY"), QStringLiteral("00000"), QStringLiteral("C01"), rpwText("王五"));
        zhao = addTreeRow(QStringLiteral("AAAAABY"), QStringLiteral("00000"), QStringLiteral("C02"), rpwText("赵六"));
        clerk = addTreeRow(QStringLiteral("AAAAADG"), QStringLiteral("00000"), QStringLiteral("E01"), rpwText("李接车"));
        carA = car("car-a", rpwText("粤A11111"), wang);
        carC = car("car-c", rpwText("粤C33333"), zhao);
        inRepair = order("PG-1", carA, 2, 3, {});
        item(inRepair, rpwText("补胎"), 1);
        item(inRepair, rpwText("检查"), 0);
        completed = order("PG-2", carA, 3, 10, {{"CheckOverDate", rpwDay(10) + QStringLiteral(" 16:00:00")}});
        item(completed, rpwText("换机油"), 0);
        order("PG-5", carC, 9, 400, {{"CheckOverDate", rpwDay(399)}, {"CheckOutDate", rpwDay(399)}, {"OutDate", rpwDay(399)}});
        plan(carA, 40, 3);
        plan(carA, 5, 0);
    }

    qint64 car(const char* self, const QString& plate, const QString& owner)
    {
        return repairseed::insertRow(*db, QStringLiteral("AAAABZI"),
                                     {{QStringLiteral("SelfID"), QString::fromLatin1(self)}, {QStringLiteral("LongName"), plate},
                                      {QStringLiteral("ClientID"), owner}, {QStringLiteral("CarTypeName"), rpwText("帕萨特")}});
    }
    qint64 order(const char* number, qint64 carId, int step, int back, std::initializer_list<std::pair<const char*, QVariant>> ext)
    {
        return addStatsOrder(number, carId, step, back, clerk, ext);
    }
    void item(qint64 bill, const QString& name, int added)
    {
        repairseed::addLine(*db, 2, bill,
                            {{QStringLiteral("RepairName"), name}, {QStringLiteral("Quantity"), 1.0}, {QStringLiteral("SumTo"), 40.0},
                             {QStringLiteral("AddWork"), added}});
    }
    void plan(qint64 carId, int inDays, int type)
    {
        repairseed::insertRow(*db, QStringLiteral("AAAABZQ"),
                              {{QStringLiteral("CarID"), QString::number(carId)}, {QStringLiteral("PlanDate"), rpwDay(-inDays)},
                               {QStringLiteral("PlanType"), type}, {QStringLiteral("rLongName"), type == 3 ? rpwText("年审") : rpwText("保养")}});
    }
    QString wang, zhao, clerk;
    qint64 carA = 0, carC = 0, inRepair = 0, completed = 0;
};

TEST_F(RepairProgressWindows, EachWorkshopListOpensFromItsMenuWithItsLayoutAndRows)
{
    const struct {
        const char* target;
        QStringList args;
        const char* title;
        int columns;
        bool links;
        bool dialog;
        QStringList numbers; // column 1
    } cases[] = {
        {"ShowCheckOver_QX", {QStringLiteral("C"), QStringLiteral("916")}, "完工车辆查询", 17, true, true,
         {QStringLiteral("PG-5"), QStringLiteral("PG-2")}},
        {"ShowCheckOver_QX", {QStringLiteral("N"), QStringLiteral("917")}, "完工未结算车辆查询", 12, true, true, {QStringLiteral("PG-2")}},
        {"ShowCheckOver_QX", {QStringLiteral("I"), QStringLiteral("918")}, "完工项目查询", 30, true, true, {QStringLiteral("PG-2")}},
        {"ShowRepairing_QX", {QStringLiteral("C"), QStringLiteral("921")}, "在修车辆查询", 17, true, true, {QStringLiteral("PG-1")}},
        {"ShowRepairing_QX", {QStringLiteral("I"), QStringLiteral("922")}, "在修项目查询", 29, true, true,
         {QStringLiteral("PG-1"), QStringLiteral("PG-1")}},
        {"ShowCheckOut_QX", {QStringLiteral("P"), QStringLiteral("923")}, "结算附加项目查询", 18, true, true, {}},
        {"ShowCheckOut_QX", {QStringLiteral("N"), QStringLiteral("924")}, "结算未收银车辆查询", 18, true, true, {}},
        {"ShowMaintainItem_QX", {QStringLiteral("A"), QStringLiteral("919")}, "维修保养提醒项目查询", 20, false, true,
         {QString(), QString()}},
        {"ShowMaintainItem_QX", {QStringLiteral("N"), QStringLiteral("920")}, "维修保养提醒项目查询(未实施)", 20, false, true,
         {QString(), QString()}},
        {"ShowInFactoryCount_QX", {QStringLiteral("926")}, "客户特定期间来厂次数", 8, false, true, {QString(), QString()}},
        {"ShowWeekTaking_QX", {QStringLiteral("927")}, "周维修营业额情况表", 11, false, true, {rpwText("帕萨特")}},
        {"ShowAddInsureCar_QX", {QStringLiteral("928")}, "应续保车辆查询", 22, false, true, {}},
        {"ShowNotTrackClient_QX", {QStringLiteral("929")}, "未回访顾客记录", 5, false, false, {QStringLiteral("PG-5")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // Every dialog the list asked was answered; a list without conditions asks none.
        auto* list = openCheckedList(c.target, c.args, c.dialog, rpwText(c.title), c.columns, c.links);
        ASSERT_TRUE(list);
        EXPECT_EQ(gridColumn(list->MainGrid, 1), c.numbers);
        delete list;
    }
}

// With no released order at all (a new set) the list of orders not visited opens empty: the
// server's "no order" is no failure of the database.
TEST_F(RepairProgressWindows, TheNotVisitedListOfASetWithoutReleasedOrdersOpensEmpty)
{
    db->exec(QStringLiteral("UPDATE AAAABYW SET BillStep = 0"));
    ScopedMessageAnswers answers;
    auto* list = openCheckedList("ShowNotTrackClient_QX", {QStringLiteral("929")}, false, rpwText("未回访顾客记录"), 5, false);
    ASSERT_TRUE(list);
    EXPECT_EQ(answers.texts(), QStringList());
    EXPECT_TRUE(gridColumn(list->MainGrid, 1).isEmpty());
    delete list;
}

TEST_F(RepairProgressWindows, TheListsSendTheirConditionsAndOpenTheRowsOrder)
{
    // The captions keep their trailing blanks.
    queueConditions();
    runMenu("ShowRepairing_QX", {QStringLiteral("C"), QStringLiteral("921")});
    auto* cars = newest<TfrmQueryRepairing_QX>();
    ASSERT_TRUE(cars);
    EXPECT_EQ(cars->ColumnCaptions[11], rpwText("计划完工时间 "));
    cars->MainGrid->SetRow(1);
    cars->MainGridDblClick();
    EXPECT_EQ(opened, QStringList{QStringLiteral("251 %1 E").arg(inRepair)});
    // An owner without orders in the workshop empties the list.
    queueConditions([this](TfrmSimpleSelect_QX& d) {
        scripts.push_front(repairtest::pick(rpwText("赵六")));
        pickCondition(d, rpwText("客户名"));
    });
    cars->tbQueryClick();
    EXPECT_TRUE(gridColumn(cars->MainGrid, 1).isEmpty());
    delete cars;

    queueConditions();
    runMenu("ShowCheckOver_QX", {QStringLiteral("I"), QStringLiteral("918")});
    auto* done = newest<TfrmQueryCheckOver_QX>();
    ASSERT_TRUE(done);
    EXPECT_EQ(done->ColumnCaptions[10], rpwText("客户工时金额 "));
    EXPECT_EQ(done->ColumnControlTypes[10], ctCurrency);
    EXPECT_EQ(gridColumn(done->MainGrid, 5), QStringList{rpwText("换机油")});
    delete done;

    // Only the items added in the workshop, asked by a typed 1; text that is no number asks none.
    const struct {
        const char* typed;
        QStringList items;
    } added[] = {{"1", {rpwText("补胎")}}, {"", {rpwText("补胎"), rpwText("检查")}}, {"是", {rpwText("补胎"), rpwText("检查")}}};
    queueConditions();
    runMenu("ShowRepairing_QX", {QStringLiteral("I"), QStringLiteral("922")});
    auto* items = newest<TfrmQueryRepairing_QX>();
    ASSERT_TRUE(items);
    EXPECT_EQ(items->ColumnControlTypes[19], ctCheck);
    for (const auto& a : added) {
        queueConditions([&a](TfrmSimpleSelect_QX& d) { typeCondition(d, rpwText("是否新增机修项"), rpwText(a.typed)); });
        items->tbQueryClick();
        EXPECT_EQ(gridColumn(items->MainGrid, 4), a.items) << a.typed;
    }
    // In-repair items send two empty texts after the item step.
    const QVariantList values = items->ServerValues();
    ASSERT_EQ(values.size(), 12);
    EXPECT_EQ(values[3], QString());
    EXPECT_EQ(values[4], QString());
    EXPECT_EQ(values[11].typeId(), QMetaType::Int);

    // A cancelled dialog keeps the rows of the last query.
    items->tbQueryClick();
    EXPECT_EQ(gridColumn(items->MainGrid, 4).size(), 2);
}

// A list longer than its first part comes that part first: the rows after it are listed with
// their numbers and come, cells and links, when first read; a row among them opens its order.
TEST_F(RepairProgressWindows, ALongItemListComesItsFirstRowsFirstAndTheRestWhenRead)
{
    const repairtest::OneFirstRow firstRows;
    queueConditions();
    runMenu("ShowRepairing_QX", {QStringLiteral("I"), QStringLiteral("922")});
    auto* items = newest<TfrmQueryRepairing_QX>();
    ASSERT_TRUE(items);
    EXPECT_EQ(items->QueryDataSet.RecordCount(), 1);
    EXPECT_EQ(items->ListRows, 2);
    EXPECT_EQ(items->FilledRows, 2);
    EXPECT_EQ(gridColumn(items->MainGrid, 0), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_EQ(gridColumn(items->MainGrid, 4), (QStringList{rpwText("补胎"), rpwText("检查")}));
    EXPECT_EQ(items->MainGrid->LinkGrid()->GetGridCell(2, 2), QString::number(inRepair));
    items->MainGrid->SetRow(2);
    items->MainGridDblClick();
    EXPECT_EQ(opened, QStringList{QStringLiteral("251 %1 E").arg(inRepair)});
    delete items;
}

TEST_F(RepairProgressWindows, TheLostClientAnalysisSetsItsRangeByTypeAndLoadsOnlyOnAnalyse)
{
    runMenu("ShowRepairListNotInFact_QX", {QStringLiteral("959")});
    auto* w = newest<TfrmQueryRepairListNotInFact_QX>();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), rpwText("客户流失分析"));
    EXPECT_EQ(w->ColumnCount, 14);
    EXPECT_FALSE(w->ToolItem(QStringLiteral("tbQuery"))->isVisible());
    EXPECT_TRUE(w->ToolItem(QStringLiteral("tbAnalyse"))->isVisible());
    EXPECT_EQ(w->ecbTermType->currentIndex(), 0);
    EXPECT_EQ(w->lbFrt->text(), rpwText("天数范围："));
    EXPECT_EQ(w->lbUnits->text(), rpwText("天"));
    EXPECT_TRUE(w->ecbBegin->text().isEmpty() && w->ecbEnd->text().isEmpty());
    // Shown, it loaded nothing.
    EXPECT_TRUE(gridColumn(w->MainGrid, 1).isEmpty());

    w->tbAnalyseClick();
    EXPECT_EQ(w->TermType, 0);
    EXPECT_EQ(w->IntFrom, 0);
    EXPECT_EQ(w->IntTo, 0);
    EXPECT_TRUE(w->DateFrom.isEmpty() && w->Level.isEmpty());
    EXPECT_EQ(gridColumn(w->MainGrid, 4), (QStringList{rpwText("粤C33333"), rpwText("粤A11111")}));

    const struct {
        int type;
        const char* label;
        const char* unit;
        bool range;
        QString from, to;
    } types[] = {
        {1, "来厂次数：", "次", true, QString(), QString()},
        {2, "来厂日期：", "", true, rpwDay(10), rpwDay(0)},
        {3, "保修期限：", "", true, rpwDay(10), rpwDay(0)},
        {4, "进厂里程：", "公里", true, QString(), QString()},
        {5, "包    含：", "公里", false, QString(), QString()},
    };
    w->ecbAddress->setText(rpwText("东区"));
    for (const auto& t : types) {
        w->ecbBegin->setText(QStringLiteral("12"));
        w->ecbTermType->setCurrentIndex(t.type);
        EXPECT_EQ(w->lbFrt->text(), rpwText(t.label)) << t.type;
        EXPECT_EQ(w->lbUnits->text(), rpwText(t.unit)) << t.type;
        EXPECT_EQ(w->ecbEnd->isVisibleTo(w), t.range) << t.type;
        EXPECT_EQ(w->lbGoto->isVisibleTo(w), t.range) << t.type;
        EXPECT_EQ(w->ecbBegin->text(), t.from) << t.type;
        if (t.range)
            EXPECT_EQ(w->ecbEnd->text(), t.to) << t.type;
        // The address stays.
        EXPECT_EQ(w->ecbAddress->text(), rpwText("东区"));
    }
    w->ecbAddress->clear();

    // The level: its text is sent as the level with no numbers.
    w->ecbBegin->setText(rpwText("流失"));
    w->tbAnalyseClick();
    EXPECT_EQ(w->Level, rpwText("流失"));
    EXPECT_EQ(w->IntFrom, 0);
    EXPECT_EQ(gridColumn(w->MainGrid, 4), QStringList{rpwText("粤C33333")});
    // Visits: text that is no number is sent as 0.
    w->ecbTermType->setCurrentIndex(1);
    w->ecbBegin->setText(QStringLiteral("abc"));
    w->ecbEnd->setText(QStringLiteral("1"));
    w->tbAnalyseClick();
    EXPECT_EQ(w->IntFrom, 0);
    EXPECT_EQ(w->IntTo, 1);
    EXPECT_TRUE(w->Level.isEmpty());
    EXPECT_EQ(gridColumn(w->MainGrid, 4), QStringList{rpwText("粤C33333")});
    // The first visit within the proposed ten days.
    w->ecbTermType->setCurrentIndex(2);
    w->tbAnalyseClick();
    EXPECT_EQ(w->DateFrom, rpwDay(10));
    EXPECT_EQ(gridColumn(w->MainGrid, 4), QStringList{rpwText("粤A11111")});
}

TEST_F(RepairProgressWindows, TheReminderListSendsItsDayChoiceKindAndPickedCar)
{
    const struct {
        int kind;
        const char* title;
        bool anyDay;
        const char* days;
        QStringList plans;
    } cases[] = {
        {5, "保养提醒车辆列表", true, "", {rpwText("保养")}},
        {3, "年审提醒", true, "30", {rpwText("年审")}},
        {3, "年审提醒", false, "30", {}},
        {3, "年审提醒", false, "60", {rpwText("年审")}},
        {5, "保养提醒车辆列表", false, "abc", {}},
    };
    for (const auto& c : cases) {
        runMenu("ShowRepairListMaintain_QX", {QStringLiteral("958"), QString::number(c.kind)});
        auto* w = newest<TfrmQueryRepairListMaintain_QX>();
        ASSERT_TRUE(w);
        EXPECT_EQ(w->windowTitle(), rpwText(c.title));
        EXPECT_EQ(w->ColumnCount, 17);
        EXPECT_EQ(w->ToolItem(QStringLiteral("tbAnalyse"))->text(), rpwText("列表分析"));
        EXPECT_TRUE(w->rbRandomDay->isChecked());
        EXPECT_TRUE(gridColumn(w->MainGrid, 1).isEmpty());
        if (!c.anyDay)
            w->rbAreaDay->setChecked(true);
        w->edtAreaDay->setText(QString::fromLatin1(c.days));
        w->tbAnalyseClick();
        EXPECT_EQ(gridColumn(w->MainGrid, 11), c.plans) << c.kind << " " << c.days;
        delete w;
    }
    // The plate's button picks the car whose plans are listed; typing alone picks none.
    runMenu("ShowRepairListMaintain_QX", {QStringLiteral("958"), QStringLiteral("5")});
    auto* w = newest<TfrmQueryRepairListMaintain_QX>();
    ASSERT_TRUE(w);
    w->ExcbLicensePlate->setText(rpwText("粤C33333"));
    w->tbAnalyseClick();
    EXPECT_EQ(gridColumn(w->MainGrid, 2), QStringList{rpwText("粤A11111")});
    scripts.push_back(repairtest::pick(rpwText("粤C33333")));
    w->ExcbLicensePlateButtonClick();
    EXPECT_EQ(w->CarName, rpwText("粤C33333"));
    EXPECT_EQ(w->ExcbLicensePlate->text(), rpwText("粤C33333"));
    w->tbAnalyseClick();
    EXPECT_TRUE(gridColumn(w->MainGrid, 2).isEmpty());
}

// A long reminder list comes its first rows first and lists the rest when read: the user sees
// every plan by its day, then by plate, as the whole list gives them.
TEST_F(RepairProgressWindows, ALongReminderListShowsEveryPlanByDayThenPlate)
{
    plan(carC, 5, 0);
    plan(carC, 2, 0);
    const repairtest::OneFirstRow firstRows;
    runMenu("ShowRepairListMaintain_QX", {QStringLiteral("958"), QStringLiteral("5")});
    auto* w = newest<TfrmQueryRepairListMaintain_QX>();
    ASSERT_TRUE(w);
    w->tbAnalyseClick();
    EXPECT_EQ(w->QueryDataSet.RecordCount(), 1);
    EXPECT_EQ(w->ListRows, 3);
    EXPECT_EQ(gridColumn(w->MainGrid, 13), (QStringList{rpwDay(-2), rpwDay(-5), rpwDay(-5)}));
    EXPECT_EQ(gridColumn(w->MainGrid, 2), (QStringList{rpwText("粤C33333"), rpwText("粤A11111"), rpwText("粤C33333")}));
    EXPECT_EQ(gridColumn(w->MainGrid, 0), (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
    delete w;
}

// A long list of completed cars comes its first rows first and lists the rest when read: the user
// sees every completed order by its in-date, as the whole list gives them.
TEST_F(RepairProgressWindows, ALongCompletedCarListShowsEveryOrderByItsInDate)
{
    const repairtest::OneFirstRow firstRows;
    auto* w = openCheckedList("ShowCheckOver_QX", {QStringLiteral("C"), QStringLiteral("916")}, true, rpwText("完工车辆查询"), 17, true);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->QueryDataSet.RecordCount(), 1);
    EXPECT_EQ(w->ListRows, 2);
    EXPECT_EQ(gridColumn(w->MainGrid, 1), (QStringList{QStringLiteral("PG-5"), QStringLiteral("PG-2")}));
    delete w;
}

// A long plan list, all plans or those not carried out, comes its first rows first and lists the
// rest when read: the user sees every plan by its day, then by plate, as the whole list gives them.
TEST_F(RepairProgressWindows, ALongPlanListShowsEveryPlanByDayThenPlate)
{
    plan(carC, 5, 0);
    plan(carC, 2, 0);
    const repairtest::OneFirstRow firstRows;
    for (const char* mode : {"A", "N"}) {
        SCOPED_TRACE(mode);
        auto* w = openCheckedList("ShowMaintainItem_QX", {QLatin1String(mode), QLatin1String(*mode == 'A' ? "919" : "920")}, true,
                                  *mode == 'A' ? rpwText("维修保养提醒项目查询") : rpwText("维修保养提醒项目查询(未实施)"), 20, false);
        ASSERT_TRUE(w);
        EXPECT_EQ(w->QueryDataSet.RecordCount(), 1);
        EXPECT_EQ(w->ListRows, 4);
        EXPECT_EQ(gridColumn(w->MainGrid, 11), (QStringList{rpwDay(-2), rpwDay(-5), rpwDay(-5), rpwDay(-40)}));
        EXPECT_EQ(gridColumn(w->MainGrid, 3),
                  (QStringList{rpwText("粤C33333"), rpwText("粤A11111"), rpwText("粤C33333"), rpwText("粤A11111")}));
        EXPECT_EQ(gridColumn(w->MainGrid, 0), (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")}));
        delete w;
    }
}

} // namespace repairprogresswindows
