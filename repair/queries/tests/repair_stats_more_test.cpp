// The client repair ranking and the settled repair items driven as a user would through the
// in-process server, and the settled orders by payer class: opened from their menu targets, the
// condition dialog filled by caption, the rows and their figures, the statistics twins by mode
// with their layouts and hand-over, and the row that opens its order.
#include "RepairStatsWindowFixture.h"

#include "repair/queries/uQueryAccount_QX.h"
#include "repair/queries/uFilterStatType_QX.h"
#include "repair/queries/uQueryBalanceItem_QX.h"
#include "repair/queries/uQueryClientData_QX.h"

#include <QtGui/QAction>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QPushButton>

namespace repairstatsmorewindows {

// The Chinese captions are UTF-8 literals, so they are decoded with fromUtf8; the fromLatin1 used
// elsewhere for ASCII dates and numbers would garble them.
QString rsmwText(const char* s) { return QString::fromUtf8(s); }

// Base data for the tests. Wang owns car A, which has two settled orders, and car B, which has no
// order; Zhao owns car C, whose one order is still in the workshop. Every expected row and sum
// below follows from these three cars, three orders and four items, so changing a value in SetUp
// means reworking the expectations, also those of the derived fixture.
class RepairStatsMoreWindows : public repairtest::RepairStatsWindowTest {
protected:
    void SetUp() override
    {
        // Everything after this needs the started server and its database, so a fatal failure in
        // the start ends SetUp here instead of running on without them.
        ASSERT_NO_FATAL_FAILURE(startStatsClient(QStringLiteral("rsmw")));
        wang = addTreeRow(QStringLiteral("AAAAABY"), QStringLiteral("00000"), QStringLiteral("C01"), rsmwText("王五"),
                          {{QStringLiteral("AreaName"), rsmwText("东区")}});
        zhao = addTreeRow(QStringLiteral("AAAAABY"), QStringLiteral("00000"), QStringLiteral("C02"), rsmwText("赵六"),
                          {{QStringLiteral("AreaName"), rsmwText("西区")}});
        clerk = addTreeRow(QStringLiteral("AAAAADG"), QStringLiteral("00000"), QStringLiteral("E01"), rsmwText("李接车"));
        // Cars A and C share a maker but not an owner, and A and B share an owner but not a maker.
        // This lets grouping by client, by maker and by vehicle give different results.
        carA = car("car-a", rsmwText("粤A11111"), rsmwText("大众"), wang, 0);
        carB = car("car-b", rsmwText("粤B22222"), rsmwText("丰田"), wang, 1);
        carC = car("car-c", rsmwText("粤C33333"), rsmwText("大众"), zhao, 0);
        first = order("WX-1", carA, "2026-11-20", 5, 100);
        item(first, rsmwText("换机油"), rsmwText("机修"), rsmwText("张师傅"), 1, 100);
        // Step 9 is also settled, so WX-2 shows that the settled lists take steps above 5 and not
        // just 5 itself. Its items add up to the order sum: 240 + 60 = 300.
        second = order("WX-2", carA, "2026-12-02", 9, 300);
        item(second, rsmwText("换刹车片"), rsmwText("机修"), rsmwText("王师傅"), 3, 240);
        item(second, rsmwText("洗车"), rsmwText("美容"), rsmwText("张师傅"), 0.5, 60);
        // Step 2 leaves this order without a check-out date. Its 70 must therefore be missing from
        // the settled items, while its visit still counts in the ranking.
        const qint64 inShop = order("WX-3", carC, "2026-12-03", 2, 70);
        item(inShop, rsmwText("补胎"), rsmwText("美容"), rsmwText("张师傅"), 1, 70);
    }

    qint64 car(const char* self, const QString& plate, const QString& maker, const QString& owner, int selfSale)
    {
        return repairseed::insertRow(*db, QStringLiteral("AAAABZI"),
                                     {{QStringLiteral("SelfID"), QString::fromLatin1(self)}, {QStringLiteral("LongName"), plate},
                                      {QStringLiteral("FactoryName"), maker}, {QStringLiteral("ClientID"), owner},
                                      {QStringLiteral("IsSelfSale"), selfSale}});
    }
    // An order of the day; steps 5 and above are settled that evening.
    qint64 order(const char* number, qint64 carId, const char* day, int step, double sum)
    {
        const QString in = QString::fromLatin1(day) + QStringLiteral(" 08:00:00");
        QVariantMap y{{QStringLiteral("CarID"), QString::number(carId)}, {QStringLiteral("BillStep"), step},
                      {QStringLiteral("InDate"), in}};
        // The check-out date is left out altogether below step 5. For WX-1 on 2026-11-20 it
        // becomes 2026-11-20 17:00:00, nine hours after the order came in.
        if (step >= 5)
            y.insert(QStringLiteral("CheckOutDate"), QString::fromLatin1(day) + QStringLiteral(" 17:00:00"));
        return repairseed::addOrder(*db, 251,
                                    {{QStringLiteral("Number"), QString::fromLatin1(number)}, {QStringLiteral("PersonID"), clerk},
                                     {QStringLiteral("SumTo"), sum}, {QStringLiteral("Draft"), 2}, {QStringLiteral("Date"), in}},
                                    y);
    }
    // The unit price is derived from the sum and the hours, so 240 over 3 hours is stored as 80
    // and 60 over 0.5 hours as 120. Zero hours give the price 0 instead of a division by zero. Sum
    // and discounted sum are equal, so these items carry no discount.
    void item(qint64 bill, const QString& name, const QString& workType, const QString& worker, double hours, double sum)
    {
        repairseed::addLine(*db, 2, bill,
                            {{QStringLiteral("RepairName"), name}, {QStringLiteral("WorkTypeName"), workType},
                             {QStringLiteral("Work1ANAME"), worker}, {QStringLiteral("Quantity"), hours},
                             {QStringLiteral("SumTo"), sum}, {QStringLiteral("DiscountSumTo"), sum},
                             {QStringLiteral("DiscountPrice"), hours > 0 ? sum / hours : 0.0}});
    }
    // Queues the answer to the grouping dialog, so it has to be called before the click that opens
    // that dialog. The mode is the button's id in the Choices group, and the same number later
    // picks the expected title and columns.
    void queueStatChoice(int mode)
    {
        scripts.push_back(repairtest::formScript<TfrmFilterStatType_QX>([mode](TfrmFilterStatType_QX& d) {
            d.Choices->button(mode)->setChecked(true);
            d.ButtonOK->click();
        }));
    }

    // The ids of the tree rows, not their names: cars and orders refer to owner and clerk by them,
    // and the hand-over is compared with wang.
    QString wang, zhao, clerk;
    qint64 carA = 0, carB = 0, carC = 0, first = 0, second = 0;
};

// Opens the ranking without conditions, then narrows it to one owner and follows that condition
// into the statistics. Car B shows that a vehicle without any order is still listed, with a count
// of 0.
TEST_F(RepairStatsMoreWindows, TheRankingListsEveryVehicleByItsHistoryAndItsStatisticsGroupIt)
{
    // The script has to wait in the queue before the menu target runs, since the condition dialog
    // comes up while the window is being opened.
    queueConditions();
    runMenu("ShowClientData_QX", {QStringLiteral("913")});
    auto* list = newest<TfrmQueryClientData_QX>();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->windowTitle(), rsmwText("客户维修排行榜"));
    EXPECT_EQ(list->ColumnCount, 30);
    EXPECT_FALSE(list->ToolItem(QStringLiteral("tbEdit"))->isVisible());
    EXPECT_EQ(list->ColumnControlTypes[20], ctCheck);
    EXPECT_EQ(list->ColumnCaptions[20], rsmwText("是否本厂出售"));
    // Car A has two orders worth 400; C's order is still in the workshop but is a visit.
    EXPECT_EQ(gridColumn(list->MainGrid, 13), (QStringList{rsmwText("粤A11111"), rsmwText("粤C33333"), rsmwText("粤B22222")}));
    // The counts run 2, 1, 0 for cars A, C and B, so the rows stand from the most visits to the
    // fewest and not in the order in which the cars were added.
    EXPECT_EQ(gridColumn(list->MainGrid, 11), (QStringList{QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("0")}));
    // WX-1 and WX-2 together: 100 + 300.
    EXPECT_DOUBLE_EQ(list->MainGrid->GetGridCell(12, 1).toDouble(), 400.0);
    // Date and number both come from the later of car A's two orders, 2026-12-02 and not
    // 2026-11-20.
    EXPECT_EQ(list->MainGrid->GetGridCell(22, 1), QStringLiteral("2026-12-02"));
    EXPECT_EQ(list->MainGrid->GetGridCell(24, 1), QStringLiteral("WX-2"));
    // A row opens nothing: the ranking carries no order.
    list->MainGrid->SetRow(1);
    list->MainGridDblClick();
    EXPECT_TRUE(opened.isEmpty());

    // The owner picked and a mileage that is no number (read as none) go to the statistics too.
    queueConditions([this](TfrmSimpleSelect_QX& d) {
        // Picking the owner opens a further dialog while this one is still being filled. Its
        // answer must go to the front of the queue, and before pickCondition is called, or the
        // next dialog would meet the wrong script.
        scripts.push_front(repairtest::pick(rsmwText("王五")));
        pickCondition(d, rsmwText("客户名称"));
        typeCondition(d, rsmwText("上次入厂最小里程"), QStringLiteral("abc"));
    });
    list->tbQueryClick();
    // Car C belongs to Zhao and drops out; car B stays although it has no visits. The unreadable
    // mileage has therefore not filtered anything away.
    EXPECT_EQ(gridColumn(list->MainGrid, 13), (QStringList{rsmwText("粤A11111"), rsmwText("粤B22222")}));
    // The hand-over carries the owner's id, not the name shown in the dialog, and the text "abc"
    // arrives as the number 0.
    EXPECT_EQ(list->HandOver().T[7], wang);
    EXPECT_EQ(list->HandOver().N[4], 0);

    // One line for each grouping tried. Both remaining cars belong to Wang, so mode 0 gives a
    // single group, while modes 3 and 4 give two.
    const struct {
        int mode;
        int columns;
        QStringList groups;
        QString title;
    } cases[] = {
        {0, 5, {rsmwText("王五")}, rsmwText("客户维修排行榜 -按客户名称统计")},
        {3, 5, {rsmwText("大众"), rsmwText("丰田")}, rsmwText("客户维修排行榜 -按厂牌统计")},
        {4, 7, {rsmwText("粤A11111"), rsmwText("粤B22222")}, rsmwText("客户维修排行榜 -按车辆信息统计")},
    };
    for (const auto& c : cases) {
        queueStatChoice(c.mode);
        list->tbGraphClick();
        auto* stat = newest<TfrmQueryClientData_Stat_QX>();
        ASSERT_TRUE(stat) << c.mode;
        EXPECT_EQ(stat->windowTitle(), c.title);
        EXPECT_EQ(stat->ColumnCount, c.columns);
        EXPECT_FALSE(stat->ToolItem(QStringLiteral("tbQuery"))->isVisible());
        EXPECT_EQ(gridColumn(stat->MainGrid, 1), c.groups) << c.mode;
        // Without this the window would still exist in the next round, and the check for a newly
        // opened one could be met by the old one.
        delete stat;
    }
    // Opened once more for the figures of a row: car A with its owner, its 2 orders in column 5
    // and their 100 + 300 in column 6.
    queueStatChoice(4);
    list->tbGraphClick();
    auto* byCar = newest<TfrmQueryClientData_Stat_QX>();
    ASSERT_TRUE(byCar);
    EXPECT_EQ(byCar->MainGrid->GetGridCell(2, 1), rsmwText("王五"));
    EXPECT_EQ(byCar->MainGrid->GetGridCell(4, 1), QStringLiteral("1"));
    EXPECT_EQ(byCar->MainGrid->GetGridCell(5, 1), QStringLiteral("2"));
    EXPECT_DOUBLE_EQ(byCar->MainGrid->GetGridCell(6, 1).toDouble(), 400.0);
}

// The list and its statistics take different conditions: the work number narrows both, while
// client and main repairman narrow only the list. The test first records the unfiltered result by
// worker and compares against it at the end.
TEST_F(RepairStatsMoreWindows, TheSettledItemsOpenTheirOrderAndTheirStatisticsIgnoreClientAndMainRepairman)
{
    queueConditions();
    runMenu("ShowBalanceItem_QX", {QStringLiteral("914")});
    auto* list = newest<TfrmQueryBalanceItem_QX>();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->windowTitle(), rsmwText("结算项目查询"));
    EXPECT_EQ(list->ColumnCount, 27);
    EXPECT_TRUE(list->ToolItem(QStringLiteral("tbEdit"))->isVisible());
    // Only the settled orders' items; the one still in the workshop is not.
    EXPECT_EQ(gridColumn(list->MainGrid, 5), (QStringList{rsmwText("换机油"), rsmwText("换刹车片"), rsmwText("洗车")}));
    EXPECT_EQ(list->ColumnDataTypes[9], dpPrice);
    EXPECT_EQ(list->ColumnDataTypes[7], dpQuantity);
    // Row 2 is the item of 240 over 3 hours, hence the price of 80; row 3 keeps its half hour as
    // 0.5 and is not rounded to a whole number.
    EXPECT_DOUBLE_EQ(list->MainGrid->GetGridCell(9, 2).toDouble(), 80.0);
    EXPECT_DOUBLE_EQ(list->MainGrid->GetGridCell(7, 3).toDouble(), 0.5);
    list->MainGrid->SetRow(2);
    list->MainGridDblClick();
    // Row 2 is an item of WX-2, so the double click must open that order and not WX-1, which fills
    // row 1. The 251 is the same bill type that order() stores.
    EXPECT_EQ(opened, QStringList{QStringLiteral("251 %1 E").arg(second)});

    // Opens the statistics in the given mode and returns its rows as "group=sum/count", for
    // example "王师傅=240/1". The window is deleted before returning, so repeated calls do not find
    // each other's window.
    const auto statSums = [&](int mode) {
        queueStatChoice(mode);
        list->tbGraphClick();
        auto* stat = newest<TfrmQueryBalanceItem_Stat_QX>();
        QStringList out;
        if (!stat) {
            // ASSERT_TRUE would not compile here, because it returns without a value and this
            // lambda returns a list. The failure is recorded and an empty list goes back instead.
            ADD_FAILURE() << "no statistics " << mode;
            return out;
        }
        EXPECT_EQ(stat->ColumnCount, 6);
        EXPECT_EQ(stat->windowTitle(), BalanceItemStatChoices().at(mode));
        // Row 0 holds the captions. Reading stops at the first row with an empty first column, so
        // blank rows below the data are not taken for groups.
        for (int r = 1; r < stat->MainGrid->RowCount() && !stat->MainGrid->GetGridCell(0, r).isEmpty(); ++r)
            out << stat->MainGrid->GetGridCell(1, r) + QLatin1Char('=') +
                       QString::number(stat->MainGrid->GetGridCell(2, r).toDouble()) + QLatin1Char('/') +
                       stat->MainGrid->GetGridCell(5, r);
        delete stat;
        return out;
    };
    // 张师傅 has 100 from WX-1 and 60 from WX-2, so 160 in 2 items; the 70 of the order in the
    // workshop would have made it 230 in 3. The checks use contains, so the order of the two rows
    // does not matter.
    const QStringList byWorker = statSums(3);
    EXPECT_EQ(byWorker.size(), 2);
    EXPECT_TRUE(byWorker.contains(rsmwText("张师傅=160/2"))) << byWorker.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(byWorker.contains(rsmwText("王师傅=240/1"))) << byWorker.join(QLatin1Char(' ')).toStdString();

    // A work number the list hands over narrows the statistics.
    queueConditions([](TfrmSimpleSelect_QX& d) { typeCondition(d, rsmwText("工作单号"), QStringLiteral("WX-1")); });
    list->tbQueryClick();
    EXPECT_EQ(gridColumn(list->MainGrid, 1), QStringList{QStringLiteral("WX-1")});
    // Only the oil change of WX-1 is left, so the work types shrink to one group of 100 with one
    // item.
    EXPECT_EQ(statSums(0), QStringList{rsmwText("机修=100/1")});
    // A client without settled items and a main repairman empty the list, not the statistics.
    queueConditions([this](TfrmSimpleSelect_QX& d) {
        scripts.push_front(repairtest::pick(rsmwText("赵六")));
        // Blanks the number typed for the previous query. If WX-1 were still handed over, the
        // statistics below would be narrowed by it and could not equal the full result by worker.
        typeCondition(d, rsmwText("工作单号"), QString());
        pickCondition(d, rsmwText("客户名称"));
        typeCondition(d, rsmwText("主修员"), rsmwText("王师傅"));
    });
    list->tbQueryClick();
    EXPECT_TRUE(gridColumn(list->MainGrid, 1).isEmpty());
    // The list is empty, yet the same two workers come back with the same figures, so neither of
    // the two conditions reached the statistics.
    EXPECT_EQ(statSums(3), byWorker);
}

// ---- settled orders by payer class

class RepairAccountWindows : public RepairStatsMoreWindows {
protected:
    void SetUp() override
    {
        // The base rows must exist first, because account() refers to the clerk and the cars.
        ASSERT_NO_FATAL_FAILURE(RepairStatsMoreWindows::SetUp());
        settler = addTreeRow(QStringLiteral("AAAAADG"), QStringLiteral("00000"), QStringLiteral("E05"), rsmwText("钱结算"));
        const qint64 rework = account("AC-4", carC, "2026-12-12", {{"ISumTo", 60.0}, {"IRepairSumTo", 60.0}, {"IOutBuySumTo", 7.0},
                                                                  {"RepairType", rsmwText("返修")}});
        // AC-4 has internal charges just as AC-3 has, but is expected only in the rework list.
        // This flagged line, with the repair type above, is what sets it apart from AC-3.
        repairseed::addLine(*db, 2, rework, {{QStringLiteral("Quantity"), 1.0}, {QStringLiteral("IsReRepair"), QStringLiteral("1")}});
        // Charged to two payers, so it belongs in both the client and the maker-claims list. It is
        // also the one order here with a settling employee. The client total is 100 + 50 = 150.
        account("AC-1", carA, "2026-12-10", {{"CRepairSumTo", 100.0}, {"CPartSumTo", 50.0}, {"CSumTo", 150.0}, {"WRepairSumTo", 30.0},
                                             {"WSumTo", 30.0}, {"CheckOuterID", settler}});
        account("AC-2", carB, "2026-12-11", {{"PRepairSumTo", 200.0}, {"PSumTo", 200.0}});
        account("AC-3", carC, "2026-12-11", {{"IRepairSumTo", 40.0}, {"ISumTo", 40.0}});
    }
    // A settled order of the day with its payer charges.
    qint64 account(const char* number, qint64 carId, const char* day, std::initializer_list<std::pair<const char*, QVariant>> ext)
    {
        const QString d = QString::fromLatin1(day);
        QVariantMap y{{QStringLiteral("CarID"), QString::number(carId)}, {QStringLiteral("BillStep"), 5},
                      {QStringLiteral("InDate"), d + QStringLiteral(" 08:00:00")}, {QStringLiteral("CheckOutDate"), d + QStringLiteral(" 17:00:00")}};
        // Inserted after the defaults, so an entry with the same key, such as BillStep, would
        // replace the default value.
        for (const auto& [k, v] : ext)
            y.insert(QString::fromLatin1(k), v);
        return repairseed::addOrder(*db, 251,
                                    {{QStringLiteral("Number"), QString::fromLatin1(number)}, {QStringLiteral("PersonID"), clerk},
                                     {QStringLiteral("Draft"), 2}, {QStringLiteral("Date"), d + QStringLiteral(" 08:00:00")}},
                                    y);
    }
    // The statistics opened from `list` in `mode`, its rows' first two columns as "group=count".
    template <class Stat>
    QStringList accountStat(TfrmQueryAccountList_QX* list, int mode, Stat** shown = nullptr)
    {
        queueStatChoice(mode);
        list->tbGraphClick();
        auto* stat = newest<Stat>();
        QStringList out;
        // The caller's pointer is left untouched when no window opens. Callers therefore start it
        // at nullptr and assert on it before using it.
        if (!stat) {
            ADD_FAILURE() << "no statistics " << mode;
            return out;
        }
        for (int r = 1; r < stat->MainGrid->RowCount() && !stat->MainGrid->GetGridCell(0, r).isEmpty(); ++r)
            out << stat->MainGrid->GetGridCell(1, r) + QLatin1Char('=') + stat->MainGrid->GetGridCell(2, r);
        // A caller that passes `shown` gets the open window and has to delete it if it opens
        // another of the same type later; otherwise the window is deleted here.
        if (shown)
            *shown = stat;
        else
            delete stat;
        return out;
    }
    // Id of the employee who settled AC-1; the other orders of the fixture name nobody.
    QString settler;
};

// Runs the six menu targets through the same checks. The last list also holds WX-1 and WX-2, which
// have no payer charges at all, but not WX-3, which is not settled.
TEST_F(RepairAccountWindows, EachAccountFamilyOpensFromItsMenuWithItsLayoutAndItsOrders)
{
    const struct {
        const char* target;
        const char* right;
        const char* title;
        int columns;
        bool bills;
        QStringList numbers;
    } cases[] = {
        {"ShowAccountClient_QX", "907", "结算客账查询", 25, true, {QStringLiteral("AC-1")}},
        {"ShowAccountPayFor_QX", "908", "结算原厂索赔查询", 22, false, {QStringLiteral("AC-1")}},
        {"ShowAccountInsurance_QX", "909", "结算保险账查询", 23, false, {QStringLiteral("AC-2")}},
        {"ShowAccountInner_QX", "910", "结算本厂车查询", 22, false, {QStringLiteral("AC-3")}},
        {"ShowAccountReRepair_QX", "911", "结算车辆 返修车查询", 22, false, {QStringLiteral("AC-4")}},
        {"ShowAccountAll_QX", "912", "结算账类查询", 62, true,
         {QStringLiteral("WX-1"), QStringLiteral("WX-2"), QStringLiteral("AC-1"), QStringLiteral("AC-2"), QStringLiteral("AC-3"),
          QStringLiteral("AC-4")}},
    };
    for (const auto& c : cases) {
        queueConditions();
        runMenu(c.target, {QString::fromLatin1(c.right)});
        auto* w = newest<TfrmQueryAccountList_QX>();
        ASSERT_TRUE(w) << c.target;
        EXPECT_EQ(w->windowTitle(), rsmwText(c.title));
        EXPECT_EQ(w->ColumnCount, c.columns) << c.target;
        EXPECT_EQ(w->ToolItem(QStringLiteral("tbEdit"))->isVisible(), c.bills) << c.target;
        EXPECT_EQ(gridColumn(w->MainGrid, 1), c.numbers) << c.target;
        // Only the families with bill links open the order of a row.
        opened.clear();
        w->MainGrid->SetRow(1);
        w->MainGridDblClick();
        EXPECT_EQ(opened.size(), c.bills ? 1 : 0) << c.target;
        // All six windows are looked up through their common base type, so a window left open
        // could be taken for the next one.
        delete w;
    }
}

TEST_F(RepairAccountWindows, TheClientAccountsShowHoursAsMoneyAndHandTheirConditionsToTheStatistics)
{
    queueConditions([](TfrmSimpleSelect_QX& d) { typeCondition(d, rsmwText("结算开始时间"), QStringLiteral("2026-12-01")); });
    runMenu("ShowAccountClient_QX", {QStringLiteral("907")});
    auto* list = newest<TfrmQueryAccountClient_QX>();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->ColumnControlTypes[13], ctCurrency);
    EXPECT_EQ(list->ColumnCaptions[24], rsmwText("客账数据|客账总计金额"));
    EXPECT_DOUBLE_EQ(list->MainGrid->GetGridCell(24, 1).toDouble(), 150.0);
    // The date is typed with dashes and handed over with slashes; a comparison with the typed text
    // would fail.
    EXPECT_EQ(list->HandOver().T[14], QStringLiteral("2026/12/01"));
    EXPECT_EQ(list->StatChoices().size(), 7);
    TfrmQueryAccountClient_Stat_QX* stat = nullptr;
    // AC-1 is the only order with client charges, so December holds one order and the total in the
    // last column is its 150.
    EXPECT_EQ(accountStat(list, 1, &stat), QStringList{QStringLiteral("2026-12=1")});
    ASSERT_TRUE(stat);
    EXPECT_EQ(stat->windowTitle(), rsmwText("结算客账查询-按月份统计"));
    EXPECT_EQ(stat->ColumnCount, 14);
    EXPECT_FALSE(stat->ToolItem(QStringLiteral("tbQuery"))->isVisible());
    EXPECT_DOUBLE_EQ(stat->MainGrid->GetGridCell(13, 1).toDouble(), 150.0);
    // The single-class lists show their hours with quantity decimals.
    queueConditions();
    runMenu("ShowAccountPayFor_QX", {QStringLiteral("908")});
    auto* claims = newest<TfrmQueryAccountPayFor_QX>();
    ASSERT_TRUE(claims);
    EXPECT_EQ(claims->ColumnDataTypes[14], dpQuantity);
    EXPECT_EQ(claims->ColumnCaptions[9], rsmwText("维护类别"));
    // The maker-claims statistics reload with the same record.
    TfrmQueryAccountPayFor_Stat_QX* claimStat = nullptr;
    // The same clerk took in every order, but only AC-1 has claim charges, so the count is 1.
    EXPECT_EQ(accountStat(claims, 2, &claimStat), QStringList{rsmwText("李接车=1")});
    ASSERT_TRUE(claimStat);
    EXPECT_TRUE(claimStat->ToolItem(QStringLiteral("tbQuery"))->isVisible());
    // No script is queued before this click, as the reload is expected to use the conditions it
    // already has; the row must come back unchanged.
    claimStat->tbQueryClick();
    EXPECT_EQ(gridColumn(claimStat->MainGrid, 1), QStringList{rsmwText("李接车")});
}

// Follows the caption of column 5 through the modes: by day it has one more character than in the
// other modes, although the column stays the same. The rework part also checks which field the
// groups are read from.
TEST_F(RepairAccountWindows, TheInternalStatisticsCaptionTheirPartsByModeAndTheReworkOnesGroupByMethod)
{
    queueConditions();
    runMenu("ShowAccountInner_QX", {QStringLiteral("910")});
    auto* inner = newest<TfrmQueryAccountInner_QX>();
    ASSERT_TRUE(inner);
    TfrmQueryAccountInner_Stat_QX* byDay = nullptr;
    EXPECT_EQ(accountStat(inner, 0, &byDay), QStringList{QStringLiteral("2026-12-11=1")});
    ASSERT_TRUE(byDay);
    EXPECT_EQ(byDay->ColumnCount, 9);
    EXPECT_EQ(byDay->ColumnCaptions[5], rsmwText("内部账外进货费"));
    // Deleted before the month window opens, so that the caption checked next cannot come from the
    // day window.
    delete byDay;
    TfrmQueryAccountInner_Stat_QX* byMonth = nullptr;
    // The returned rows are not needed; the call serves to open the window for its caption.
    accountStat(inner, 1, &byMonth);
    ASSERT_TRUE(byMonth);
    EXPECT_EQ(byMonth->ColumnCaptions[5], rsmwText("内部账进货费"));

    queueConditions();
    runMenu("ShowAccountReRepair_QX", {QStringLiteral("911")});
    auto* rework = newest<TfrmQueryAccountReRepair_QX>();
    ASSERT_TRUE(rework);
    // Modes 0 and 1 group by the same field and differ only in length, "2026-12-12" against
    // "2026-12"; mode 2 changes both field and caption.
    const struct {
        int mode;
        const char* caption;
        const char* field;
        QString row;
    } cases[] = {
        {0, "结算时间", "CheckOutDate", QStringLiteral("2026-12-12=1")},
        {1, "结算时间", "CheckOutDate", QStringLiteral("2026-12=1")},
        {2, "维修类型", "RepairType", rsmwText("返修=1")},
    };
    for (const auto& c : cases) {
        TfrmQueryAccountReRepair_Stat_QX* stat = nullptr;
        EXPECT_EQ(accountStat(rework, c.mode, &stat), QStringList{c.row}) << c.mode;
        ASSERT_TRUE(stat);
        EXPECT_EQ(stat->ColumnCaptions[1], rsmwText(c.caption));
        EXPECT_EQ(stat->ColumnFields[1], QLatin1String(c.field));
        EXPECT_EQ(stat->ColumnFields[2], QStringLiteral("FinanceCount"));
        EXPECT_EQ(stat->ColumnCaptions[5], c.mode == 0 ? rsmwText("内部账外进货费") : rsmwText("内部账进货费"));
        // The 7.0 is the outside purchase charge stored with AC-4; it must land in this column
        // whatever the caption says.
        EXPECT_DOUBLE_EQ(stat->MainGrid->GetGridCell(5, 1).toDouble(), 7.0);
        delete stat;
    }
}

// Takes the statistics once without conditions and once after the list was narrowed to one
// settling employee, and expects the same rows both times.
TEST_F(RepairAccountWindows, TheAllClassStatisticsIgnoreTheListsSettlingEmployee)
{
    queueConditions();
    runMenu("ShowAccountAll_QX", {QStringLiteral("912")});
    auto* list = newest<TfrmQueryAccountAll_QX>();
    ASSERT_TRUE(list);
    // The type is named explicitly because no window pointer is passed, and a default argument
    // gives the compiler nothing to deduce it from. Six settled orders fall on five days, since
    // AC-2 and AC-3 share 2026-12-11.
    const QStringList byDate = accountStat<TfrmQueryAccountAll_Stat_QX>(list, 0);
    EXPECT_EQ(byDate, (QStringList{QStringLiteral("2026-11-20=1"), QStringLiteral("2026-12-02=1"), QStringLiteral("2026-12-10=1"),
                                   QStringLiteral("2026-12-11=2"), QStringLiteral("2026-12-12=1")}));
    queueConditions([this](TfrmSimpleSelect_QX& d) {
        scripts.push_front(repairtest::pick(rsmwText("钱结算")));
        pickCondition(d, rsmwText("结算人"));
    });
    list->tbQueryClick();
    // Only AC-1 stores a settling employee, so the list shrinks from six rows to one.
    EXPECT_EQ(gridColumn(list->MainGrid, 1), QStringList{QStringLiteral("AC-1")});
    EXPECT_EQ(list->MainGrid->GetGridCell(61, 1), rsmwText("钱结算"));
    EXPECT_EQ(accountStat<TfrmQueryAccountAll_Stat_QX>(list, 0), byDate);
}

} // namespace repairstatsmorewindows
