// The expense, receivable and car maker's report windows driven through the in-process server:
// each opened from its menu target with its title, columns, links and whether it asks; the
// conditions reaching the server; the receivables' column per payment account and printed dates;
// the CIW statistics' class in its captions and its message for a class without its code. End to
// end, from the auto-repair main window's menu: the clerk and the car entered in their windows, the
// car received in the order window is in the day's arrivals, the cars not delivered and the month's
// figures.
#include "RepairStatsWindowFixture.h"
#include "RepairFlowFixture.h"

#include "forms/BaseForm.h"
#include "forms/MessageForm.h"
#include "repair/order/RepairOrderWindow_QX.h"
#include "repair/queries/uQueryRepairReports_QX.h"

#include <QtCore/QDate>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtTest/QTest>

namespace repairreportswindows {

QString rrText(const char* s) { return QString::fromUtf8(s); }
QString rrDay(int back) { return QDate::currentDate().addDays(-back).toString(QStringLiteral("yyyy-MM-dd")); }

class RepairReportWindows : public repairtest::RepairStatsWindowTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startStatsClient(QStringLiteral("rrw")));
        const QString wang = addTreeRow(QStringLiteral("AAAAABY"), QStringLiteral("00000"), QStringLiteral("C01"), rrText("王五"));
        clerk = addTreeRow(QStringLiteral("AAAAADG"), QStringLiteral("00000"), QStringLiteral("E01"), rrText("李接车"));
        carA = repairseed::insertRow(*db, QStringLiteral("AAAABZI"),
                                     {{QStringLiteral("SelfID"), QStringLiteral("car-a")}, {QStringLiteral("LongName"), rrText("粤A11111")},
                                      {QStringLiteral("ClientID"), wang}, {QStringLiteral("CarTypeName"), rrText("雅阁")}});
        carB = repairseed::insertRow(*db, QStringLiteral("AAAABZI"),
                                     {{QStringLiteral("SelfID"), QStringLiteral("car-b")}, {QStringLiteral("LongName"), rrText("粤B22222")},
                                      {QStringLiteral("ClientID"), wang}, {QStringLiteral("CarTypeName"), rrText("思域")}});
        klass = repairseed::insertRow(*db, QStringLiteral("AAAABXD"),
                                      {{QStringLiteral("CodeName"), QStringLiteral("KH")}, {QStringLiteral("AccountCode"), QStringLiteral("C")}});
        settled = order("RR-1", carA, 5, 20,
                        {{"CheckOverDate", rrDay(19)}, {"CheckOutDate", rrDay(18)}, {"CRepairSumTo", 100.0}, {"CSumTo", 100.0}});
        repairseed::addLine(*db, 2, settled,
                            {{QStringLiteral("RepairName"), rrText("换机油")}, {QStringLiteral("AccountTypeID"), klass},
                             {QStringLiteral("Quantity"), 2.0}, {QStringLiteral("DiscountSumTo"), 100.0}});
        released = order("RR-2", carB, 9, 0,
                         {{"CheckOverDate", rrDay(0)}, {"CheckOutDate", rrDay(0)}, {"OutDate", rrDay(0)}, {"CSumTo", 60.0}});
        order("RR-3", carA, 2, 0, {});
    }
    qint64 order(const char* number, qint64 carId, int step, int back, std::initializer_list<std::pair<const char*, QVariant>> ext)
    {
        return addStatsOrder(number, carId, step, back, clerk, ext);
    }
    // The leaf cash, bank and advance-receipt accounts of the new set.
    int paymentAccounts()
    {
        return store::scalar(db->handle(),
                             QStringLiteral("SELECT COUNT(*) FROM AAAAAAC WHERE (SelfID LIKE '0000100003%' OR SelfID LIKE '0000100004%' "
                                            "OR SelfID LIKE '0000200007%') AND IFNULL(NodeSum, 0) = 0 AND IFNULL(deleted, 0) = 0"))
            .toInt();
    }
    QString clerk;
    qint64 carA = 0, carB = 0, klass = 0, settled = 0, released = 0;
};

TEST_F(RepairReportWindows, EachReportOpensFromItsMenuWithItsLayoutAndRows)
{
    const int accounts = paymentAccounts();
    ASSERT_GT(accounts, 0);
    const struct {
        const char* target;
        QStringList args;
        const char* title;
        int columns;
        bool links;
        bool dialog;
        int col;
        QStringList values; // of column `col`
    } cases[] = {
        {"ShowExpenseAccount_QX", {QStringLiteral("930")}, "报销单统计表", 19, false, true, 1,
         {QStringLiteral("RR-1"), QStringLiteral("RR-2")}},
        {"ShowMaintainStat_QX", {QStringLiteral("R"), QStringLiteral("931")}, "维修应收应付列表", 12 + accounts, true, true, 3,
         {QStringLiteral("RR-1"), QStringLiteral("RR-2")}},
        {"ShowMaintainStat_QX", {QStringLiteral("S"), QStringLiteral("932")}, "维修统计", 14, true, true, 1,
         {rrText("粤A11111"), rrText("粤B22222")}},
        {"ShowGBTotal_QX", {QStringLiteral("T"), QStringLiteral("933")}, "车型分类统计表", 9, false, false, 1,
         {rrText("思域"), rrText("雅阁")}},
        {"ShowGBTotal_QX", {QStringLiteral("A"), QStringLiteral("934")}, "广本综合统计表", 14, false, false, 2, {QStringLiteral("2")}},
        {"ShowGBReport_QX", {QStringLiteral("H"), QStringLiteral("935")}, "广本交车日报表", 11, false, true, 1, {QStringLiteral("RR-2")}},
        {"ShowGBReport_QX", {QStringLiteral("I"), QStringLiteral("936")}, "广本来厂日报表", 12, false, true, 1,
         {QStringLiteral("RR-2"), QStringLiteral("RR-3")}},
        {"ShowGBReport_QX", {QStringLiteral("N"), QStringLiteral("937")}, "广本未交车日报表", 12, false, false, 1,
         {QStringLiteral("RR-1"), QStringLiteral("RR-3")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // Every dialog the report asked was answered; a report without conditions asks none.
        auto* w = openCheckedList(c.target, c.args, c.dialog, rrText(c.title), c.columns, c.links);
        ASSERT_TRUE(w);
        EXPECT_EQ(gridColumn(w->MainGrid, c.col), c.values);
        // A report without links opens nothing on a double-click; one with them opens its order.
        w->MainGrid->SetRow(1);
        w->MainGridDblClick();
        EXPECT_EQ(opened, c.links ? QStringList{QStringLiteral("251 %1 E").arg(settled)} : QStringList{});
        opened.clear();
        // The toolbar's 查询 asks again where there are conditions, and reloads at once where not.
        if (!c.dialog)
            w->tbQueryClick();
        EXPECT_EQ(gridColumn(w->MainGrid, c.col), c.values);
        delete w;
    }
}

// The receivables and the repair statistics, lists of a year's orders, come their first rows
// first: the rows after them are listed with their numbers and come when first read, and a row
// among them opens its order.
TEST_F(RepairReportWindows, TheOrderListsComeTheirFirstRowsFirstAndTheRestWhenRead)
{
    const repairtest::OneFirstRow firstRows;
    const struct {
        QChar mode;
        int col;
        QStringList values; // of column `col`
    } cases[] = {
        {QLatin1Char('R'), 3, {QStringLiteral("RR-1"), QStringLiteral("RR-2")}},
        {QLatin1Char('S'), 1, {rrText("粤A11111"), rrText("粤B22222")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString(c.mode).toStdString());
        queueConditions();
        runMenu("ShowMaintainStat_QX", {QString(c.mode), c.mode == QLatin1Char('R') ? QStringLiteral("931") : QStringLiteral("932")});
        auto* w = newest<TfrmQueryMaintainStat_QX>();
        ASSERT_TRUE(w);
        EXPECT_EQ(gridColumn(w->MainGrid, c.col), c.values);
        expectBothRowsOfTwo(*w, released);
        delete w;
    }
}

TEST_F(RepairReportWindows, TheReportsSendTheirConditionsAndTheReceivablesTheirDates)
{
    // An empty car goes as 0; the picked car narrows the expense bills to its own.
    queueConditions();
    runMenu("ShowExpenseAccount_QX", {QStringLiteral("930")});
    auto* expense = newest<TfrmQueryExpenseAccount_QX>();
    ASSERT_TRUE(expense);
    EXPECT_EQ(expense->ServerValues(), (QVariantList{0, QString(), QString(), QString()}));
    EXPECT_EQ(expense->ColumnControlTypes[17], ctCurrency);
    EXPECT_DOUBLE_EQ(expense->MainGrid->GetGridCell(9, 1).toDouble(), 100.0);
    queueConditions([](TfrmSimpleSelect_QX& d) {
        typeCondition(d, rrText("开始日期"), rrDay(5));
    });
    expense->tbQueryClick();
    EXPECT_EQ(gridColumn(expense->MainGrid, 1), QStringList{QStringLiteral("RR-2")});
    queueConditions([this](TfrmSimpleSelect_QX& d) {
        scripts.push_front(repairtest::pick(rrText("粤A11111")));
        pickCondition(d, rrText("车牌号码"));
    });
    expense->tbQueryClick();
    EXPECT_EQ(expense->ServerValues().value(0), int(carA));
    EXPECT_EQ(gridColumn(expense->MainGrid, 1), QStringList{QStringLiteral("RR-1")});

    // The receivables print the in-dates as their range; the statistics their dates.
    queueConditions([](TfrmSimpleSelect_QX& d) {
        typeCondition(d, rrText("进厂开始日期"), rrDay(30));
        typeCondition(d, rrText("进厂结束日期"), rrDay(1));
    });
    runMenu("ShowMaintainStat_QX", {QStringLiteral("R"), QStringLiteral("931")});
    auto* receivables = newest<TfrmQueryMaintainStat_QX>();
    ASSERT_TRUE(receivables);
    // As the dialog gives the dates.
    EXPECT_EQ(receivables->StartDateText, rrDay(30).replace(QLatin1Char('-'), QLatin1Char('/')));
    EXPECT_EQ(receivables->EndDateText, rrDay(1).replace(QLatin1Char('-'), QLatin1Char('/')));
    EXPECT_EQ(gridColumn(receivables->MainGrid, 3), QStringList{QStringLiteral("RR-1")});
    QStringList accountCaptions;
    for (int i = 12; i < receivables->ColumnCount; ++i) {
        accountCaptions << receivables->ColumnCaptions[size_t(i)];
        EXPECT_EQ(receivables->ColumnControlTypes[size_t(i)], ctCurrency) << i;
    }
    EXPECT_TRUE(accountCaptions.contains(rrText("现金")));
    delete receivables;
    queueConditions([](TfrmSimpleSelect_QX& d) { typeCondition(d, rrText("开始日期"), rrDay(10)); });
    runMenu("ShowMaintainStat_QX", {QStringLiteral("S"), QStringLiteral("932")});
    auto* stat = newest<TfrmQueryMaintainStat_QX>();
    ASSERT_TRUE(stat);
    EXPECT_EQ(stat->StartDateText, rrDay(10).replace(QLatin1Char('-'), QLatin1Char('/')));
    EXPECT_EQ(gridColumn(stat->MainGrid, 1), QStringList{rrText("粤B22222")});

    // A cancelled dialog of the delivered report loads nothing.
    runMenu("ShowGBReport_QX", {QStringLiteral("H"), QStringLiteral("935")});
    auto* delivered = newest<TfrmQueryGBReport_QX>();
    ASSERT_TRUE(delivered);
    EXPECT_TRUE(gridColumn(delivered->MainGrid, 1).isEmpty());
    queueConditions([](TfrmSimpleSelect_QX& d) { typeCondition(d, rrText("出厂日期"), rrDay(3)); });
    delivered->tbQueryClick();
    EXPECT_TRUE(gridColumn(delivered->MainGrid, 1).isEmpty());
}

TEST_F(RepairReportWindows, TheClassStatisticsCaptionTheirClassAndSayWhenItHasNoCode)
{
    // Before a query the class's captions carry nothing; an empty class is refused with its text.
    ScopedMessageAnswers answers;
    queueConditions();
    runMenu("ShowStatCIW_QX", {QStringLiteral("939")});
    auto* w = newest<TfrmQueryStatCIW_QX>();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), rrText("澜汀统计CIW"));
    EXPECT_EQ(w->ColumnCount, 26);
    EXPECT_EQ(w->ColumnCaptions[5], rrText("工时"));
    EXPECT_EQ(w->ColumnCaptions[19], rrText("所有类工时合计"));
    EXPECT_EQ(answers.texts(), QStringList{rrText("请在账类中添入CIW账类代码")});
    EXPECT_EQ(answers.shown().value(0).caption, rrText("提示信息"));
    EXPECT_TRUE(gridColumn(w->MainGrid, 1).isEmpty());

    queueConditions([](TfrmSimpleSelect_QX& d) { typeCondition(d, rrText("账类"), QStringLiteral("KH")); });
    w->tbQueryClick();
    EXPECT_EQ(w->AccountClass, QStringLiteral("KH"));
    EXPECT_EQ(w->ColumnCaptions[5], QStringLiteral("KH") + rrText("工时"));
    EXPECT_EQ(w->ColumnCaptions[18], QStringLiteral("KH") + rrText("类利润合计"));
    EXPECT_EQ(w->ColumnCaptions[19], rrText("所有类工时合计"));
    EXPECT_EQ(w->MainGrid->GetGridCell(5, 0), QStringLiteral("KH") + rrText("工时"));
    EXPECT_EQ(gridColumn(w->MainGrid, 1), QStringList{QStringLiteral("RR-1")});
    EXPECT_EQ(w->MainGrid->GetGridCell(5, 1), QStringLiteral("2"));
    EXPECT_EQ(answers.texts().size(), 1);
}

// ---- end to end, from the main window's menu -----------------------------------------------

class RepairReportFlow : public repairtest::RepairFlowTest {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(startFlow(QStringLiteral("rrf"), rrText("接车员乙"), QStringLiteral("沪C777"))); }
};

TEST_F(RepairReportFlow, ACarReceivedInTheOrderWindowIsInTheDaysArrivalsTheCarsNotDeliveredAndTheMonth)
{
    ASSERT_NO_FATAL_FAILURE(click("menu_qx_200A")); // 接车登记
    auto* order = topWindow<TfrmRepairOrder_QX>();
    ASSERT_TRUE(order);
    // The plate typed and Enter takes its one car; the mileage; the clerk picked by name.
    ASSERT_NO_FATAL_FAILURE(receiveCar(order, QStringLiteral("沪C777"), rrText("接车员乙")));
    typeHeaderField(order, 1001, QStringLiteral("WX-R-1"));
    scripts.push_back([](QDialog& d) {
        for (QPushButton* b : d.findChildren<QPushButton*>())
            if (b->text() == rrText("确定(&S)"))
                b->click();
    });
    order->tbSave->trigger();
    ASSERT_GT(order->BillID, 0);
    order->close();

    // 广本来厂日报表 asks the day: today's arrivals.
    scripts.push_back(repairtest::formScript<TfrmSimpleSelect_QX>([](TfrmSimpleSelect_QX& d) {
        repairtest::RepairStatsWindowTest::typeCondition(d, rrText("入厂时间"), rrDay(0));
        d.btnOk->click();
    }));
    ASSERT_NO_FATAL_FAILURE(click("menu_qx_5414"));
    auto* arrived = topWindow<TfrmQueryGBReport_QX>();
    ASSERT_TRUE(arrived);
    EXPECT_EQ(arrived->windowTitle(), rrText("广本来厂日报表"));
    EXPECT_EQ(arrived->MainGrid->GetGridCell(1, 1), QStringLiteral("WX-R-1"));
    EXPECT_EQ(arrived->MainGrid->GetGridCell(2, 1), QStringLiteral("沪C777"));

    // 广本未交车日报表 asks nothing: the car is in the workshop.
    ASSERT_NO_FATAL_FAILURE(click("menu_qx_5415"));
    auto* waiting = topWindow<TfrmQueryGBReport_QX>();
    ASSERT_TRUE(waiting && waiting != arrived);
    EXPECT_EQ(waiting->MainGrid->GetGridCell(1, 1), QStringLiteral("WX-R-1"));
    EXPECT_EQ(waiting->MainGrid->GetGridCell(7, 1), rrText("在修"));

    // 广本 综合统计报表: one car came this month and is not delivered.
    ASSERT_NO_FATAL_FAILURE(click("menu_qx_5412"));
    auto* month = topWindow<TfrmQueryGBTotal_QX>();
    ASSERT_TRUE(month);
    EXPECT_EQ(month->MainGrid->GetGridCell(2, 1), QStringLiteral("1"));
    EXPECT_EQ(month->MainGrid->GetGridCell(3, 1), QStringLiteral("0"));
    EXPECT_EQ(month->MainGrid->GetGridCell(4, 1), QStringLiteral("1"));
    EXPECT_EQ(month->MainGrid->GetGridCell(5, 1), QStringLiteral("1"));
    EXPECT_TRUE(scripts.empty());

    // 退出 takes the window away with its frame: no grey tab is left in the work area.
    QPointer<QMdiSubWindow> frame = month->SubWindow();
    ASSERT_TRUE(frame);
    month->ToolItem(QStringLiteral("tbExit"))->trigger();
    EXPECT_TRUE(QTest::qWaitFor([&] { return frame.isNull(); }));
    EXPECT_FALSE(main->MdiArea()->subWindowList().contains(frame.data()));
}

} // namespace repairreportswindows
