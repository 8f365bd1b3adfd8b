// The commission, car-wash and profit reports, the assays and the claim queries driven through
// the in-process server: each opened from its menu target, its conditions reaching the server,
// the commission at the price of an assessed hour and its detail per employee, the assays' ways,
// periods and date check, and the claim bills narrowed on the screen and opened by their row.
#include "RepairStatsWindowFixture.h"

#include "controls/edit/ExComboBox.h"
#include "forms/EditInputBox.h"
#include "forms/MessageForm.h"
#include "core/login/Settings.h"
#include "core/util/NumberUtils.h"
#include "repair/queries/uBaseSimpleQueryRepairAssay_QX.h"
#include "repair/queries/uQueryAllotQuantityStat_QX.h"
#include "repair/queries/uQueryInsureOrClaimCompensation_QX.h"
#include "repair/queries/uQueryInsureStat_QX.h"

#include <QtCore/QDate>
#include <QtGui/QAction>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

namespace repairstaffwindows {

// The Chinese captions are UTF-8 literals in this source, so they have to be decoded as UTF-8
// before they can equal what the windows show.
QString swText(const char* s) { return QString::fromUtf8(s); }
// Counted back from today: swDay(5) is five days ago, swDay(0) is today. Seed rows and
// expectations both use it, so they keep their distance to the ten-day default range of the assays
// whatever day the tests run.
QString swDay(int back) { return QDate::currentDate().addDays(-back).toString(QStringLiteral("yyyy-MM-dd")); }

using Fields = std::initializer_list<std::pair<const char*, QVariant>>;

// Seeds one small workshop that the tests here share: a car with two settled orders, two mechanics
// with different commission rates, and two insurance claims. The expected amounts in the tests are
// worked out from these rows, so a changed seed value usually changes several tests.
class RepairStaffWindows : public repairtest::RepairStatsWindowTest {
protected:
    // The order of the steps matters: the client start supplies the database, people and car come
    // before the orders that store their ids, and the claims come last because they refer to the
    // first order.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startStatsClient(QStringLiteral("rsw")));
        // Mode 0 asks for no hour price, so a test that does not set the mode itself needs to
        // queue conditions only, not a price.
        setAllotMode(QStringLiteral("0"));
        const QString wang = addTreeRow(QStringLiteral("AAAAABY"), QStringLiteral("00000"), QStringLiteral("C01"), swText("王五"));
        insurer = addTreeRow(QStringLiteral("AAAAABY"), QStringLiteral("00000"), QStringLiteral("P01"), swText("平安保险"));
        clerk = addTreeRow(QStringLiteral("AAAAADG"), QStringLiteral("00000"), QStringLiteral("E01"), swText("李接车"));
        // SaleBounty is the commission rate in percent. The rates differ, 10 for Zhang and 20 for
        // Li, so that amounts mixed up between the two would show.
        zhang = addTreeRow(QStringLiteral("AAAAADG"), QStringLiteral("00000"), QStringLiteral("E02"), swText("张师傅"),
                           {{QStringLiteral("SaleBounty"), 10.0}});
        li = addTreeRow(QStringLiteral("AAAAADG"), QStringLiteral("00000"), QStringLiteral("E03"), swText("李师傅"),
                        {{QStringLiteral("SaleBounty"), 20.0}});
        car = repairseed::insertRow(*db, QStringLiteral("AAAABZI"),
                                                 {{QStringLiteral("SelfID"), QStringLiteral("car-a")}, {QStringLiteral("LongName"), swText("粤A11111")},
                                                  {QStringLiteral("ClientID"), wang}, {QStringLiteral("CarTypeName"), swText("帕萨特")}});
        // Settled five days ago: a brake item by Zhang (60) and Li (40) with a part of profit 30,
        // delivered the same day; a second order two days ago, released the next day.
        first = order("SW-1", car, 5, {{"CheckOutDate", swDay(5) + QStringLiteral(" 17:00:00")}, {"OutDate", swDay(5) + QStringLiteral(" 18:00:00")},
                                       {"CRepairSumTo", 200.0}, {"CPartSumTo", 100.0}, {"CSumTo", 300.0}, {"PSumTo", 500.0}});
        // The id is kept because the part line below points at this item. The allotted 60 and 40
        // also set the shares in which the part's profit goes to the two men. The work ends an
        // hour before its planned end.
        const qint64 brake = repairseed::addLine(*db, 2, first,
                                                 {{QStringLiteral("RepairName"), swText("换刹车片")}, {QStringLiteral("GroupAName"), swText("一组")},
                                                  {QStringLiteral("Work1AID"), zhang}, {QStringLiteral("Work1AQuantity"), 60.0},
                                                  {QStringLiteral("Work2AID"), li}, {QStringLiteral("Work2AQuantity"), 40.0},
                                                  {QStringLiteral("DiscountSumTo"), 200.0}, {QStringLiteral("IsReRepair"), QStringLiteral("1")},
                                                  {QStringLiteral("PlanOverDate"), swDay(5) + QStringLiteral(" 12:00:00")},
                                                  {QStringLiteral("OverDate"), swDay(5) + QStringLiteral(" 11:00:00")}});
        // Sold for 100 at a cost of 70, this leaves 30 of profit. Split 60 to 40 it gives Zhang 18
        // and Li 12, which at 10 % and 20 % become the commissions 1.8 and 2.4.
        repairseed::addLine(*db, 4, first, {{QStringLiteral("RepairDetailID"), brake}, {QStringLiteral("DiscountSumTo"), 100.0},
                                            {QStringLiteral("CostSumTo"), 70.0}});
        // WSumTo 40 is the amount the list of missing warranty claims shows for this order. It has
        // no PSumTo, unlike the first order.
        second = order("SW-2", car, 2, {{"CheckOutDate", swDay(1)}, {"OutDate", swDay(1)}, {"CSumTo", 60.0}, {"CRepairSumTo", 60.0},
                                        {"WSumTo", 40.0}});
        // The wash has no Work1AQuantity, so it adds nothing to Li's allotted 40. By rate it does
        // count, with its whole 60.
        repairseed::addLine(*db, 2, second,
                            {{QStringLiteral("RepairName"), swText("洗车")}, {QStringLiteral("WorkTypeName"), swText("洗车")},
                             {QStringLiteral("Work1AID"), li}, {QStringLiteral("DiscountSumTo"), 60.0}});
        // Two insurance claims of the first order, the second one confirmed.
        claim("BX-1", 3, 100.0);
        // Step 9 is what the claim query's filter takes as confirmed; step 3 of BX-1 is not. Being
        // the second call, this bill is claims[1].
        claim("BX-2", 9, 480.0);
    }
    // The mode sits in a parameter cache outside the fixture object, so it is emptied here;
    // otherwise the last mode of one test would be the starting state of code that runs after it.
    void TearDown() override
    {
        setAllotMode(QString());
        RepairStatsWindowTest::TearDown();
    }
    // Writes to the last slot of the cache, always the same one, so a later call replaces the mode
    // instead of adding a second entry for it.
    static void setAllotMode(const QString& mode) { SetSysParamEntry(kSysParamCacheSize - 1, QStringLiteral("Repair_Sum_Allot_Mode"), mode); }

    // Adds a repair order (bill type 251) that came in `back` days ago at 08:00 and returns its
    // id. `ext` holds further fields of the order's extension row, such as settlement dates and
    // totals.
    qint64 order(const char* number, qint64 carId, int back, Fields ext)
    {
        const QString in = swDay(back) + QStringLiteral(" 08:00:00");
        QVariantMap y{{QStringLiteral("CarID"), QString::number(carId)}, {QStringLiteral("BillStep"), 9}, {QStringLiteral("InDate"), in}};
        // Inserted after the defaults, so a key given in `ext` replaces the default of the same
        // name.
        for (const auto& [k, v] : ext)
            y.insert(QString::fromLatin1(k), v);
        return repairseed::addOrder(*db, 251,
                                    {{QStringLiteral("Number"), QString::fromLatin1(number)}, {QStringLiteral("PersonID"), clerk},
                                     {QStringLiteral("Draft"), 2}, {QStringLiteral("Date"), in}},
                                    y);
    }
    // Adds an insurance claim (bill type 254) on the first order and appends its id, so the index
    // in `claims` follows the order of the calls. It reads `first`, `car`, `clerk` and `insurer`,
    // which must be set before.
    void claim(const char* number, int step, double amount)
    {
        claims << repairseed::addOrder(*db, 254,
                                       {{QStringLiteral("Number"), QString::fromLatin1(number)}, {QStringLiteral("PersonID"), clerk},
                                        {QStringLiteral("Draft"), 2}, {QStringLiteral("Date"), swDay(1) + QStringLiteral(" 09:00:00")}},
                                       {{QStringLiteral("BillStep"), step}, {QStringLiteral("RepairBillID"), first},
                                        {QStringLiteral("CarID"), QString::number(car)},
                                        {QStringLiteral("PClientID"), insurer}, {QStringLiteral("ConfirmSumTo"), amount}});
    }
    // The price box answered with `price`, or cancelled with an empty text.
    void queuePrice(const QString& price)
    {
        scripts.push_back(repairtest::formScript<TfrmEditInputBox>([price](TfrmEditInputBox& b) {
            EXPECT_EQ(b.windowTitle(), swText("考核工时单价录入"));
            EXPECT_EQ(b.Label1->text(), swText("请输入考核工时单价：（元）"));
            // The empty text stands for cancel, so an empty price confirmed with OK cannot be
            // tested through this helper.
            if (price.isEmpty())
                return b.cancel_button->click();
            b.Edit1->setText(price);
            b.ok_button->click();
        }));
    }
    // `col` is the column's own index, translated to where that column stands in the grid; `row`
    // counts the data rows from 1.
    static double amount(TStringExGrid* g, int col, int row) { return ParseFloat(g->GetGridCell(g->GetColByColIndex(col), row)); }

    QString insurer, clerk, zhang, li;
    qint64 car = 0, first = 0, second = 0;
    QList<qint64> claims;
};

// Runs the same rows once without and once with an hour price. The price multiplies the item
// commission but not the parts commission: at price 2 Zhang gets 2 × 60 + 1.8 = 121.8, against
// 61.8 without it.
TEST_F(RepairStaffWindows, TheCommissionIsTheItemCommissionAtTheHourPriceWithThePartsCommission)
{
    const struct {
        const char* mode;
        const char* price; // the box's answer; null when no box is asked
        double factor;
        bool priceShown;
    } cases[] = {{"0", nullptr, 1.0, false}, {"1", "2", 2.0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        setAllotMode(QString::fromLatin1(c.mode));
        // The price goes into the queue ahead of the conditions, in the order in which the two
        // dialogs come up.
        if (c.price)
            queuePrice(QString::fromLatin1(c.price));
        queueConditions();
        runMenu("ShowAllotQuantityStat_QX", {QStringLiteral("967")});
        EXPECT_TRUE(scripts.empty());
        // The check above does not stop the test, so a leftover script is dropped here; it would
        // otherwise answer a dialog of the next round.
        scripts.clear();
        auto* w = newest<TfrmQueryAllotQuantityStat_QX>();
        ASSERT_TRUE(w);
        EXPECT_EQ(w->windowTitle(), swText("汽修提成统计"));
        EXPECT_EQ(w->ColumnCount, 12);
        EXPECT_EQ(w->edtPrice->isVisible(), c.priceShown);
        // The mode buttons show whole in the title bar.
        for (QRadioButton* b : {w->rbByAmount, w->rbByRate}) {
            // The button is measured twice, inside its own group box and inside the title bar,
            // since it could fit the one and still be cut off by the other.
            const QRect inBox(b->pos(), b->size()), inBar(b->mapTo(w->pnlTitle, QPoint()), b->size());
            EXPECT_TRUE(w->rgpMode->rect().contains(inBox) && w->pnlTitle->rect().contains(inBar)
                        && b->height() >= b->sizeHint().height())
                << b->text().toStdString() << " at " << inBar.y() << "+" << b->height() << " in " << w->pnlTitle->height();
        }
        // The summary leads on to the detail and not to a bill; in the detail window the two
        // buttons change places.
        EXPECT_TRUE(w->ToolItem(QStringLiteral("tbDetail"))->isVisible());
        EXPECT_FALSE(w->ToolItem(QStringLiteral("tbEdit"))->isVisible());
        // Must hold before going on, as the amounts below are read by row number: row 1 is Zhang,
        // row 2 is Li.
        ASSERT_EQ(gridColumn(w->MainGrid, 2), (QStringList{swText("张师傅"), swText("李师傅")}));
        // Zhang: allotted 60, parts profit 18 at 10 %; Li: 40 and 12 at 20 %.
        const double allot[] = {60.0, 40.0}, partsCommission[] = {1.8, 2.4};
        for (int r = 1; r <= 2; ++r) {
            EXPECT_DOUBLE_EQ(amount(w->MainGrid, 5, r), c.factor * allot[r - 1]) << r;
            EXPECT_DOUBLE_EQ(amount(w->MainGrid, 8, r), partsCommission[r - 1]) << r;
            // The total is the item commission with the price applied plus the parts commission as
            // it is; for Li at price 2 that is 80 + 2.4 = 82.4.
            EXPECT_DOUBLE_EQ(amount(w->MainGrid, 10, r), c.factor * allot[r - 1] + partsCommission[r - 1]) << r;
        }
        // By rate columns 4 and 5 read the commission rate and its amount, reloaded at once.
        w->rbByRate->click();
        // No dialog script was queued for the click, so switching the mode has to reuse the price
        // and conditions already given.
        EXPECT_TRUE(scripts.empty());
        EXPECT_EQ(w->ColumnFields[4], QStringLiteral("SaleBounty"));
        EXPECT_EQ(w->ColumnFields[3], QStringLiteral("SaleBounty"));
        EXPECT_EQ(w->ColumnFields[10], QStringLiteral("SumTo2"));
        // Li's items come to 80 and 60 at 20 %; the price applies by rate too.
        EXPECT_DOUBLE_EQ(amount(w->MainGrid, 5, 2), c.factor * 140.0 * 0.2);
        // Deleted at the end of each round so that `newest` cannot pick up this window later; the
        // last check of the test relies on finding none.
        delete w;
    }
    // A cancelled price box closes the window.
    setAllotMode(QStringLiteral("1"));
    // No conditions are queued here: the cancelled price ends the opening before they are asked.
    queuePrice(QString());
    runMenu("ShowAllotQuantityStat_QX", {QStringLiteral("967")});
    // An empty queue shows that the box did come up and was cancelled, so the missing window below
    // is the result of the cancel.
    EXPECT_TRUE(scripts.empty());
    EXPECT_FALSE(newest<TfrmQueryAllotQuantityStat_QX>());
}

// The detail is a second window of the same class, opened from a row of the summary. It takes over
// that row's employee and the summary's conditions, and its own rows lead on to the repair order.
TEST_F(RepairStaffWindows, AnEmployeesRowOpensHisDetailWithTheCallersConditions)
{
    // Three days lies between the two settlements: SW-1 was settled five days ago and drops out,
    // SW-2 was settled yesterday and stays.
    queueConditions([](TfrmSimpleSelect_QX& d) { typeCondition(d, swText("开始日期"), swDay(3)); });
    runMenu("ShowAllotQuantityStat_QX", {QStringLiteral("967")});
    auto* stat = newest<TfrmQueryAllotQuantityStat_QX>();
    ASSERT_TRUE(stat);
    // Settled from three days back: only the second order, Li's wash.
    ASSERT_EQ(gridColumn(stat->MainGrid, 2), QStringList{swText("李师傅")});
    stat->MainGrid->SetRow(1);
    stat->MainGridDblClickAllot();
    EXPECT_TRUE(scripts.empty()); // no dialog
    // Both windows are of one class, so the detail is looked for among the visible top-level
    // windows with the summary itself left out.
    TfrmQueryAllotQuantityStat_QX* detail = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<TfrmQueryAllotQuantityStat_QX*>(w); f && f != stat && f->isVisible())
            detail = f;
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->windowTitle(), swText("汽修提成明细"));
    EXPECT_EQ(detail->Mode, QStringLiteral("D"));
    EXPECT_EQ(detail->PersonID, li);
    EXPECT_EQ(detail->ColumnCount, 14);
    const QString since = stat->Conditions.GetValueByCaption(swText("开始日期"));
    // Without this check two missing conditions would compare as equal below and the hand-over
    // would seem to work.
    EXPECT_FALSE(since.isEmpty());
    EXPECT_EQ(detail->Conditions.GetValueByCaption(swText("开始日期")), since);
    EXPECT_EQ(gridColumn(detail->MainGrid, 1), QStringList{QStringLiteral("SW-2")});
    EXPECT_TRUE(detail->ToolItem(QStringLiteral("tbEdit"))->isVisible());
    EXPECT_FALSE(detail->ToolItem(QStringLiteral("tbDetail"))->isVisible());
    detail->MainGrid->SetRow(1);
    // The same handler that opened the detail from the summary opens the order here, because the
    // window is in mode D.
    detail->MainGridDblClickAllot();
    EXPECT_EQ(opened, QStringList{QStringLiteral("251 %1 E").arg(second)});
    // A row without an employee opens nothing.
    stat->MainGrid->SetRow(5);
    // Counts the visible windows of the class after the click on a blank row. The summary and the
    // first detail make 2; a third would mean that the blank row had opened one.
    int windows = 0;
    stat->tbDetailClick();
    for (QWidget* w : QApplication::topLevelWidgets())
        windows += qobject_cast<TfrmQueryAllotQuantityStat_QX*>(w) && w->isVisible();
    EXPECT_EQ(windows, 2);
}

// Covers the profit per order, whose rows open their bills, and the count of washes per employee.
TEST_F(RepairStaffWindows, TheProfitAndCarWashReportsShowTheServersRows)
{
    queueConditions();
    runMenu("ShowEachBillGainStat_QX", {QStringLiteral("968")});
    auto* gain = newest<TfrmQueryEachBillGainStat_QX>();
    ASSERT_TRUE(gain);
    EXPECT_EQ(gain->windowTitle(), swText("单车利润统计"));
    EXPECT_EQ(gain->ColumnCount, 23);
    ASSERT_EQ(gridColumn(gain->MainGrid, 1), (QStringList{QStringLiteral("SW-1"), QStringLiteral("SW-2")}));
    // Charges 800 less the part's cost 70.
    EXPECT_DOUBLE_EQ(amount(gain->MainGrid, 17, 1), 800.0);
    EXPECT_DOUBLE_EQ(amount(gain->MainGrid, 18, 1), 70.0);
    // The profit is column 17 less column 18, 800 - 70 = 730. The 800 are the first order's CSumTo
    // 300 and PSumTo 500.
    EXPECT_DOUBLE_EQ(amount(gain->MainGrid, 22, 1), 730.0);
    // Row 2 is SW-2, so the id that is opened must be that of the second order and not of the
    // first row.
    gain->MainGrid->SetRow(2);
    gain->tbEditClick();
    EXPECT_EQ(opened, QStringList{QStringLiteral("251 %1 E").arg(second)});

    queueConditions();
    runMenu("ShowRepairOperation_QX", {QStringLiteral("966")});
    auto* wash = newest<TfrmQueryRepairOperation_QX>();
    ASSERT_TRUE(wash);
    EXPECT_EQ(wash->windowTitle(), swText("洗车人员考核"));
    EXPECT_EQ(wash->ColumnCount, 5);
    // Li also worked on the brake item, yet his count is 1: just the line with the work type 洗车 is
    // counted, and Zhang, who washed nothing, has no row.
    EXPECT_EQ(gridColumn(wash->MainGrid, 2), QStringList{swText("李师傅")});
    EXPECT_EQ(gridColumn(wash->MainGrid, 3), QStringList{QStringLiteral("1")});
}

// The profit per order comes its first rows first: the orders after them are listed with their
// numbers and come, cells and links, when first read.
TEST_F(RepairStaffWindows, TheProfitPerOrderComesItsFirstRowsFirstAndTheRestWhenRead)
{
    // Has to exist before the window loads its rows, and being a local object it stays in place
    // until the test ends.
    const repairtest::OneFirstRow firstRows;
    queueConditions();
    runMenu("ShowEachBillGainStat_QX", {QStringLiteral("968")});
    auto* gain = newest<TfrmQueryEachBillGainStat_QX>();
    ASSERT_TRUE(gain);
    // Both numbers are there from the start, although the second order lies beyond the first rows
    // and its other cells are still to come.
    EXPECT_EQ(gridColumn(gain->MainGrid, 1), (QStringList{QStringLiteral("SW-1"), QStringLiteral("SW-2")}));
    EXPECT_DOUBLE_EQ(amount(gain->MainGrid, 22, 1), 730.0);
    expectBothRowsOfTwo(*gain, second);
    delete gain;
}

// One run through the five assays by way of their common base class. They differ in title, right
// and extra buttons, while the change of period, the grouping by car type and the date check
// behave alike.
TEST_F(RepairStaffWindows, EachAssayOpensEmptyByDayAndAnalysesByItsWays)
{
    // itemWay tells whether the grouping by item is offered, fieldMenu whether the choice of the
    // compared date is.
    const struct {
        const char* target;
        int right;
        const char* title;
        bool itemWay, fieldMenu;
    } cases[] = {
        {"ShowRepairAssayItemSchedule_QX", 944, "项目计划内完工分析-按日期统计", true, false},
        {"ShowRepairAssayInOneDay_QX", 943, "当日出厂分析-按日期统计", false, false},
        {"ShowRepairAssayInSchedule_QX", 942, "计划内交车分析-按日期统计", false, true},
        {"ShowRepairAssayOutFront_QX", 940, "出厂前返修分析-按日期统计", true, false},
        {"ShowRepairAssayOutAfter_QX", 941, "出厂后返修率-按日期统计", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        // No conditions are queued, as an assay opens without asking; its range stands in the
        // window and the grid stays empty until the analysis is started.
        runMenu(c.target, {QString::number(c.right)});
        auto* w = newest<TfrmBaseSimpleQueryRepairAssay_QX>();
        ASSERT_TRUE(w);
        EXPECT_EQ(w->windowTitle(), swText(c.title));
        EXPECT_EQ(w->ColumnCount, 5);
        EXPECT_EQ(w->RightNo, c.right);
        EXPECT_TRUE(gridColumn(w->MainGrid, 1).isEmpty());
        // The default range of ten days back to today takes in both seeded orders.
        EXPECT_EQ(w->dtFrom->text(), swDay(10));
        EXPECT_EQ(w->dtTo->text(), swDay(0));
        EXPECT_EQ(w->itItem->isVisible(), c.itemWay);
        EXPECT_EQ(w->tbsSelectField->isVisible(), c.fieldMenu);
        EXPECT_FALSE(w->ToolItem(QStringLiteral("tbQuery"))->isVisible());
        // By month: the month range and the server's month rows.
        w->itMonth->trigger();
        EXPECT_EQ(w->AssayWay, 1);
        EXPECT_EQ(w->CounterType->text(), swText("分析方式:按月份"));
        // The text is rewritten to year and month of the same start day, ten days back.
        EXPECT_EQ(w->dtFrom->text(), QDate::currentDate().addDays(-10).toString(QStringLiteral("yyyy-MM")));
        w->tbAssay->trigger();
        EXPECT_FALSE(gridColumn(w->MainGrid, 1).isEmpty());
        // The first seven characters of the day are its month: 2024-05-28 gives 2024-05. Just the
        // first row is compared, because early in a month the two orders fall into different
        // months and give two rows.
        EXPECT_EQ(gridColumn(w->MainGrid, 1).first(), swDay(5).left(7));
        // Back to a day way: day masks and the ten days' range again, the grid emptied.
        w->itCarType->trigger();
        EXPECT_EQ(w->AssayWay, 3);
        EXPECT_EQ(w->dtFrom->text(), swDay(10));
        EXPECT_TRUE(gridColumn(w->MainGrid, 1).isEmpty());
        w->tbAssay->trigger();
        // Both orders belong to the one seeded car, so grouping by car type gives a single row.
        EXPECT_EQ(gridColumn(w->MainGrid, 1), QStringList{swText("帕萨特")});
        // A date that does not read stops with the message and keeps the rows.
        {
            // Takes the message box and keeps its text; the surrounding block ends that before the
            // rows are checked.
            ScopedMessageAnswers answers;
            // The text has the shape of a date, but there is no month 13, so the check must read
            // the value and not just its length.
            w->dtTo->setText(QStringLiteral("2024-13-01"));
            w->tbAssay->trigger();
            EXPECT_EQ(answers.texts(), QStringList{swText("请正确填写条件数据")});
        }
        EXPECT_EQ(gridColumn(w->MainGrid, 1), QStringList{swText("帕萨特")});
        delete w;
    }
}

// Covers what two of the assays send beyond the date range: the date field the plan is compared
// by, and the car type of the returns after release.
TEST_F(RepairStaffWindows, TheAssaysSendTheirOwnValues)
{
    runMenu("ShowRepairAssayInSchedule_QX", {QStringLiteral("942")});
    auto* plan = newest<TfrmQueryRepairAssayInSchedule_QX>();
    ASSERT_TRUE(plan);
    plan->tbSelectOutfactory->trigger();
    // The menu item has to change both the value that is sent and the caption that tells the user
    // which field is in use.
    EXPECT_EQ(plan->CompareField, 1);
    EXPECT_EQ(plan->tbsSelectField->text(), swText("比较字段:出厂时间"));
    plan->tbAssay->trigger();
    // Grouped by the release day: the first order released five days ago, the second yesterday.
    EXPECT_EQ(gridColumn(plan->MainGrid, 1), (QStringList{swDay(5), swDay(1)}));
    // The next assay is a different class, so this window is closed before it is opened.
    delete plan;

    runMenu("ShowRepairAssayOutAfter_QX", {QStringLiteral("941")});
    auto* after = newest<TfrmQueryRepairAssayOutAfter_QX>();
    ASSERT_TRUE(after);
    EXPECT_FALSE(after->cbUnite->isChecked());
    EXPECT_TRUE(after->cbUnite->isVisible());
    after->itCarType->trigger();
    // Grouped by car type, the window hides both the car type box and the check box beside it; the
    // grouping by term brings the car type back.
    EXPECT_FALSE(after->edtCarType->isVisible());
    EXPECT_FALSE(after->cbUnite->isVisible());
    after->itTerm->trigger();
    EXPECT_TRUE(after->edtCarType->isVisible());
    // The car type goes even while hidden: a type no car has leaves nothing.
    after->itCarType->trigger();
    after->edtCarType->setText(swText("凯美瑞"));
    after->tbAssay->trigger();
    EXPECT_TRUE(gridColumn(after->MainGrid, 1).isEmpty());
    // Clearing the text brings the row back, which shows that the hidden car type and not the
    // grouping had emptied the grid.
    after->edtCarType->setText(QString());
    after->tbAssay->trigger();
    EXPECT_EQ(gridColumn(after->MainGrid, 1), QStringList{swText("帕萨特")});
    EXPECT_EQ(gridColumn(after->MainGrid, 3), QStringList{QStringLiteral("0")});
}

// The filter list narrows the rows already loaded. The test follows the link between a shown row
// and its bill while rows are hidden and shown again.
TEST_F(RepairStaffWindows, TheClaimBillsNarrowOnTheScreenAndOpenTheirRow)
{
    queueConditions();
    runMenu("ShowInsureOrClaimQuery_QX", {QStringLiteral("964"), QStringLiteral("B")});
    auto* w = newest<TfrmQueryInsureOrClaimCompensation_QX>();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), swText("保险理赔查询"));
    EXPECT_EQ(w->ColumnCount, 17);
    EXPECT_TRUE(w->ToolItem(QStringLiteral("tbOpen"))->isVisible());
    EXPECT_EQ(w->cbxFiltrate->currentText(), swText("全部"));
    ASSERT_EQ(gridColumn(w->MainGrid, 1), (QStringList{QStringLiteral("BX-1"), QStringLiteral("BX-2")}));
    // Both claims belong to the first order, so its number appears twice.
    EXPECT_EQ(gridColumn(w->MainGrid, 2), (QStringList{QStringLiteral("SW-1"), QStringLiteral("SW-1")}));
    // 已确认 keeps the confirmed bill, numbered from 1; the row opens it.
    w->cbxFiltrate->setCurrentIndex(2);
    ASSERT_EQ(gridColumn(w->MainGrid, 1), QStringList{QStringLiteral("BX-2")});
    EXPECT_EQ(gridColumn(w->MainGrid, 0), QStringList{QStringLiteral("1")});
    // The claims get their own opener here, which notes type, id and action in the same list and
    // form as the repair orders. It captures the test object and is therefore taken out again at
    // the end.
    RegisterRepairBillOpener(254, [this](int type, int id, QChar action, const ycb::bills::BillChangeCallback&) {
        opened << QStringLiteral("%1 %2 %3").arg(type).arg(id).arg(action);
    });
    w->MainGrid->SetRow(1);
    w->tbOpenClick();
    // BX-2 now stands in row 1, though it was loaded second. Opening claims[1] shows that the row
    // leads to the bill on the screen and not to the one first loaded there.
    EXPECT_EQ(opened, QStringList{QStringLiteral("254 %1 E").arg(claims[1])});
    // 未确认 the other; 全部 both again, without asking.
    w->cbxFiltrate->setCurrentIndex(1);
    EXPECT_EQ(gridColumn(w->MainGrid, 1), QStringList{QStringLiteral("BX-1")});
    w->cbxFiltrate->setCurrentIndex(0);
    EXPECT_EQ(gridColumn(w->MainGrid, 1).size(), 2);
    // A blank row opens nothing; a double-click opens its row.
    w->MainGrid->SetRow(5);
    w->tbOpenClick();
    // With both bills shown again, BX-2 is back in row 2.
    w->MainGrid->SetRow(2);
    w->MainGridDblClickClaim();
    // Two entries, one from the button and one from the double-click; the click on the blank row
    // in between added none.
    EXPECT_EQ(opened, (QStringList{QStringLiteral("254 %1 E").arg(claims[1]), QStringLiteral("254 %1 E").arg(claims[1])}));
    // The opener would outlive the test and point at an object that is gone, so it is replaced by
    // an empty one.
    RegisterRepairBillOpener(254, {});
    EXPECT_TRUE(scripts.empty());
}

// The kind given with the menu target, B for insurance or S for warranty, decides the title, the
// conditions and the columns of the same window class.
TEST_F(RepairStaffWindows, TheClaimKindsAskTheirConditionsAndShowTheirColumns)
{
    // The checks run inside the conditions dialog while it is open. Captions stand in column 0,
    // and row 8 holds the last one, so row 9 must be blank.
    queueConditions([](TfrmSimpleSelect_QX& d) {
        EXPECT_EQ(d.MainGrid->GetGridCell(0, 4), swText("索赔申请单号"));
        EXPECT_EQ(d.MainGrid->GetGridCell(0, 8), swText("是否本厂出售"));
        EXPECT_TRUE(d.MainGrid->GetGridCell(0, 9).isEmpty());
    });
    runMenu("ShowInsureOrClaimQuery_QX", {QStringLiteral("965"), QStringLiteral("S")});
    auto* s = newest<TfrmQueryInsureOrClaimCompensation_QX>();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->windowTitle(), swText("三包索赔查询"));
    EXPECT_EQ(s->ColumnCount, 9);
    // The blank at the end belongs to the caption and is compared with it.
    EXPECT_EQ(s->ColumnCaptions[2], swText("维修工单号 "));
    // The two seeded claims are insurance claims, so the warranty query finds nothing.
    EXPECT_TRUE(gridColumn(s->MainGrid, 1).isEmpty());

    // The first order has its insurance claims; the second one waits for its warranty claim.
    const struct {
        const char* kind;
        int right;
        const char* title;
        int columns;
        QStringList numbers;
    } missing[] = {{"B", 964, "未做保险理赔单查询", 12, {}}, {"S", 965, "未做三包索赔单查询", 10, {QStringLiteral("SW-2")}}};
    for (const auto& m : missing) {
        SCOPED_TRACE(m.kind);
        queueConditions();
        runMenu("ShowRepairIsDoInsureOrClaim_QX", {QString::number(m.right), QString::fromLatin1(m.kind)});
        auto* w = newest<TfrmQueryRepairIsDoInsureOrClaim_QX>();
        ASSERT_TRUE(w);
        EXPECT_EQ(w->windowTitle(), swText(m.title));
        EXPECT_EQ(w->ColumnCount, m.columns);
        // SW-1 is missing from both lists. SW-2 is listed for the warranty kind alone, where its
        // WSumTo of 40 appears in column 6.
        EXPECT_EQ(gridColumn(w->MainGrid, 1), m.numbers);
        if (!m.numbers.isEmpty()) {
            EXPECT_EQ(w->ColumnCaptions[6], swText("三包索赔确认金额"));
            EXPECT_DOUBLE_EQ(amount(w->MainGrid, 6, 1), 40.0);
        }
        delete w;
    }
}

// Two lists, one for the client and one for the insurer, filter by whether the settlement date is
// filled. In each, index 0 is no filter, 1 is settled and 2 is not settled.
TEST_F(RepairStaffWindows, TheAgencyInsuranceNarrowsByWhoSettledWithoutAskingAgain)
{
    // The three records cover both settled, client alone and neither, so that every combination
    // tried below leaves a different set of rows.
    const struct {
        const char* record;
        int client, insurer; // days back settled, -1 not
    } records[] = {{"DA-1", 2, 1}, {"DA-2", 2, -1}, {"DA-3", -1, -1}};
    // A value of -1 is stored as a null date, which the filter has to treat like an empty one.
    for (const auto& r : records)
        repairseed::insertRow(*db, QStringLiteral("AAAABZM"),
                              {{QStringLiteral("RecordNo"), QString::fromLatin1(r.record)}, {QStringLiteral("CarID"), QString::number(car)},
                               {QStringLiteral("InsureID"), insurer}, {QStringLiteral("SignDate"), swDay(3)},
                               {QStringLiteral("CCheckOutDate"), r.client < 0 ? QVariant() : QVariant(swDay(r.client))},
                               {QStringLiteral("PCheckOutDate"), r.insurer < 0 ? QVariant() : QVariant(swDay(r.insurer))}});
    queueConditions();
    runMenu("ShowInsureStat_QX", {QStringLiteral("970")});
    auto* w = newest<TfrmQueryInsureStat_QX>();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), swText("代办保险查询"));
    EXPECT_EQ(w->ColumnCount, 60);
    EXPECT_EQ(w->ColumnCaptions[6], swText("身份证号"));
    const QStringList all{QStringLiteral("DA-1"), QStringLiteral("DA-2"), QStringLiteral("DA-3")};
    ASSERT_EQ(gridColumn(w->MainGrid, 1), all);
    const struct {
        int client, insurer;
        const char* filter;
        QStringList rows;
    } cases[] = {
        {1, 0, " CCheckOutDate <> ''  ", {QStringLiteral("DA-1"), QStringLiteral("DA-2")}},
        {2, 2, " CCheckOutDate = ''   And  PCheckOutDate = ''  ", {QStringLiteral("DA-3")}},
        {0, 2, " PCheckOutDate = ''  ", {QStringLiteral("DA-2"), QStringLiteral("DA-3")}},
        {1, 1, " CCheckOutDate <> ''   And  PCheckOutDate <> ''  ", {QStringLiteral("DA-1")}},
        {0, 0, "", all},
    };
    // No dialog is queued in this loop, so the changes must work on the rows of the first query.
    // The filter text is compared exactly, blanks included.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter);
        // The two lists change one after the other, so the window passes through an in-between
        // filter; the rows are read when both are set.
        w->CboCCheckOut->setCurrentIndex(c.client);
        w->CboPCheckOut->setCurrentIndex(c.insurer);
        EXPECT_EQ(w->SettlementFilter(), QString::fromLatin1(c.filter));
        EXPECT_EQ(gridColumn(w->MainGrid, 1), c.rows);
    }
    // The next query shows all its rows whatever the lists show.
    w->CboCCheckOut->setCurrentIndex(2);
    // The client list was just set to 2, which alone would leave DA-3. The new query must still
    // bring three records.
    queueConditions();
    w->tbQueryClick();
    EXPECT_EQ(gridColumn(w->MainGrid, 1), all);
    EXPECT_TRUE(scripts.empty());
}

// Opens four reports through one table of expectations, then follows the bill links of the closing
// list and the item type of the repair item report.
TEST_F(RepairStaffWindows, TheInsuranceWindowsOpenFromTheirMenusAndTheClosingListOpensEitherBill)
{
    // The closing list has a row per claim, so the first order's arrival time is expected twice,
    // once for BX-1 and once for BX-2.
    const struct {
        const char* target;
        int right;
        const char* title;
        int columns;
        QStringList first; // column 1
    } cases[] = {
        {"ShowPCount_QX", 972, "出险次数统计", 5, {swText("粤A11111")}},
        {"ShowPInfo_QX", 973, "结案查询", 27, {swDay(5) + QStringLiteral(" 08:00:00"), swDay(5) + QStringLiteral(" 08:00:00")}},
        {"ShowInsureConfirmStat_QX", 974, "定损统计", 11, {swText("平安保险")}},
        {"ShowRepairStatRepairCount_QX", 969, "维修项目统计", 5, {swText("换刹车片"), swText("洗车")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        queueConditions();
        runMenu(c.target, {QString::number(c.right)});
        EXPECT_TRUE(scripts.empty());
        // Found by the common base class, which is why one loop can check four different windows.
        auto* w = newest<TfrmBaseSimpleQueryForm_QX>();
        ASSERT_TRUE(w);
        EXPECT_EQ(w->windowTitle(), swText(c.title));
        EXPECT_EQ(w->ColumnCount, c.columns);
        EXPECT_EQ(w->RightNo, c.right);
        EXPECT_EQ(gridColumn(w->MainGrid, 1), c.first);
        // The accidents per car draw no footer.
        EXPECT_EQ(w->MainGrid->DrawFooter(), c.right != 972);
        delete w;
    }

    // The closing list: 工单 opens the repair order, 理赔 and the pop-up's second item the claim.
    RegisterRepairBillOpener(254, [this](int type, int id, QChar action, const ycb::bills::BillChangeCallback&) {
        opened << QStringLiteral("%1 %2 %3").arg(type).arg(id).arg(action);
    });
    queueConditions();
    runMenu("ShowPInfo_QX", {QStringLiteral("973")});
    auto* info = newest<TfrmQueryPInfo_QX>();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->LinkColumnCount, 10);
    EXPECT_EQ(gridColumn(info->MainGrid, 3), (QStringList{QStringLiteral("BX-1"), QStringLiteral("BX-2")}));
    // Row 2 is BX-2. The claim links must give claims[1], while the order links give the first
    // order, to which both claims belong.
    info->MainGrid->SetRow(2);
    info->ToRepairBill->trigger();
    info->N2->trigger();
    info->N1->trigger();
    EXPECT_EQ(opened, (QStringList{QStringLiteral("251 %1 E").arg(first), QStringLiteral("254 %1 E").arg(claims[1]),
                                   QStringLiteral("251 %1 E").arg(first)}));
    // A row without a claim opens nothing.
    info->MainGrid->SetRow(6);
    info->ToInsureBill->trigger();
    // The count is still 3, the entries from before, so the blank row added nothing.
    EXPECT_EQ(opened.size(), 3);
    RegisterRepairBillOpener(254, {});
    delete info;

    // The item type reloads with the last dates, without asking.
    queueConditions([](TfrmSimpleSelect_QX& d) { typeCondition(d, swText("开始日期"), swDay(3)); });
    runMenu("ShowRepairStatRepairCount_QX", {QStringLiteral("969")});
    auto* items = newest<TfrmQueryRepairStatRepairCount_QX>();
    ASSERT_TRUE(items);
    // From three days back the brake item of SW-1 drops out and the wash of SW-2 is left.
    EXPECT_EQ(gridColumn(items->MainGrid, 1), QStringList{swText("洗车")});
    EXPECT_FALSE(items->StartDateText.isEmpty());
    // Neither change of the type has a dialog queued, so both reload with the start date kept from
    // the first query. Type 2 has no rows; going back to 0 must bring the wash alone, not the
    // brake item outside the dates.
    items->cbxQueryType->setCurrentIndex(2);
    EXPECT_TRUE(scripts.empty());
    EXPECT_TRUE(gridColumn(items->MainGrid, 1).isEmpty());
    items->cbxQueryType->setCurrentIndex(0);
    EXPECT_EQ(gridColumn(items->MainGrid, 1), QStringList{swText("洗车")});
}

} // namespace repairstaffwindows
