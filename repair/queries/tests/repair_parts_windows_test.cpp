// The parts reports driven through the in-process server: the issue list from its menu with its
// conditions, its statistics twin opened by "统计" with the list's conditions, the wanting list,
// and the panel windows opening empty and analysing what their panel holds, the parts and
// warehouse pickers filling the panel.
#include "RepairStatsWindowFixture.h"

#include "controls/edit/ExComboBox.h"
#include "core/util/NumberUtils.h"
#include "repair/queries/uFilterStatType_QX.h"
#include "repair/queries/uQueryDetailPart_QX.h"

#include <QtCore/QDate>
#include <QtGui/QAction>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

#include <tuple>

namespace repairpartswindows {

QString pwText(const char* s) { return QString::fromUtf8(s); }
// Dates count back from today, so the seeded rows stay inside the windows' default range of ten
// days up to today whenever the tests run.
QString pwDay(int back) { return QDate::currentDate().addDays(-back).toString(QStringLiteral("yyyy-MM-dd")); }

// Seeds two parts that each report tells apart: P001 (model T-1) is below its lower limit and
// moved lately, P002 (model T-2) is above its upper limit, has an unmet request and last moved
// long ago. The expected figures in the tests all follow from these rows, so changing one seed can
// shift several reports.
class RepairPartsWindows : public repairtest::RepairStatsWindowTest {
protected:
    void SetUp() override
    {
        // A fatal failure inside a helper only leaves the helper; the macro makes SetUp return
        // too, so the seeding below does not run after a failed start.
        ASSERT_NO_FATAL_FAILURE(startStatsClient(QStringLiteral("rpw")));
        // The lower limit of 8 equals the seven in the warehouse plus the one lent out, which puts
        // this part exactly on the edge of the shortage report.
        filter = addTreeRow(QStringLiteral("AAAAAFT"), QStringLiteral("00000"), QStringLiteral("P001"), pwText("机油滤清器"),
                            {{QStringLiteral("WareType"), QStringLiteral("T-1")}, {QStringLiteral("WarningDown"), 8.0}});
        // The upper limit of 2 lies below the stock of 3, so this part is over-stocked; no lower
        // limit is seeded for it.
        plug = addTreeRow(QStringLiteral("AAAAAFT"), QStringLiteral("00000"), QStringLiteral("P002"), pwText("火花塞"),
                          {{QStringLiteral("WareType"), QStringLiteral("T-2")}, {QStringLiteral("WarningUP"), 2.0}});
        stock = addTreeRow(QStringLiteral("AAAAAEO"), QStringLiteral("00000"), QStringLiteral("K01"), pwText("配件库"));
        const qint64 car = addCar(pwText("粤A11111"));
        // One order carries both issue lines and the request, so a double click on any row of the
        // issue list must lead to this id.
        order = repairseed::addOrder(*db, 251,
                                     {{QStringLiteral("Number"), QStringLiteral("PW-1")}, {QStringLiteral("Draft"), 2},
                                      {QStringLiteral("Date"), pwDay(3) + QStringLiteral(" 08:00:00")}},
                                     {{QStringLiteral("CarID"), QString::number(car)}, {QStringLiteral("BillStep"), 5},
                                      {QStringLiteral("InDate"), pwDay(3) + QStringLiteral(" 08:00:00")}});
        // The tuples in a braced list must all have one type, hence 2.0 and not 2. The sums 100
        // and 50 are what column 11 of the issue list shows.
        for (const auto& [ware, qty, sum, cost] : {std::tuple{filter, 2.0, 100.0, 60.0}, std::tuple{plug, 1.0, 50.0, 20.0}})
            repairseed::addLine(*db, 4, order, {{QStringLiteral("WareID"), ware}, {QStringLiteral("Quantity"), qty},
                                                {QStringLiteral("DiscountSumTo"), sum}, {QStringLiteral("CostSumTo"), cost},
                                                {QStringLiteral("Date"), pwDay(3)}});
        // Four requested and one taken leave three wanting. The filters get no request line, so
        // the wanting list must leave them out.
        repairseed::addLine(*db, 3, order, {{QStringLiteral("WareID"), plug}, {QStringLiteral("RequestQuantity"), 4.0},
                                            {QStringLiteral("TakeQuantity"), 1.0}, {QStringLiteral("RequestDate"), pwDay(3)}});
        // The filters' stock is split in two rows: 7 in the seeded warehouse and 1 under
        // 9999999999, the one lent out.
        for (const auto& [ware, stockId, qty, sum] :
             {std::tuple{filter, stock, 7.0, 70.0}, std::tuple{filter, QStringLiteral("9999999999"), 1.0, 10.0}, std::tuple{plug, stock, 3.0, 60.0}})
            repairseed::insertRow(*db, QStringLiteral("AAAAAEY"),
                                  {{QStringLiteral("WareID"), ware}, {QStringLiteral("StockID"), stockId}, {QStringLiteral("Quantity"), qty},
                                   {QStringLiteral("SumTo"), sum}});
        // The filters bought five days ago and two issued; the plugs' opening long before.
        for (const auto& [ware, type, qty, back] : {std::tuple{filter, 112, 9.0, 5}, std::tuple{filter, 251, -2.0, 3}, std::tuple{plug, 0, 3.0, 40}})
            repairseed::insertRow(*db, QStringLiteral("SRV_StockMove"),
                                  {{QStringLiteral("WareID"), ware}, {QStringLiteral("BillType"), type}, {QStringLiteral("Quantity"), qty},
                                   {QStringLiteral("SumTo"), qty * 10.0}, {QStringLiteral("StockID"), stock}, {QStringLiteral("Date"), pwDay(back)}});
    }
    // Queues the answer to the choice dialog, so call it before tbGraphClick. A negative mode
    // cancels; otherwise mode is the button's id in the group, and an id the group lacks would
    // give a null button.
    void queueStatChoice(int mode)
    {
        // The mode is captured by value because the script runs after this method has returned.
        scripts.push_back(repairtest::formScript<TfrmFilterStatType_QX>([mode](TfrmFilterStatType_QX& d) {
            if (mode < 0)
                return d.reject();
            // Pins id 0 to the statistics by model, so the modes used by the tests cannot silently
            // change their meaning.
            EXPECT_EQ(d.Choices->button(0)->text(), pwText("领料明细账 按型号统计"));
            d.Choices->button(mode)->setChecked(true);
            d.ButtonOK->click();
        }));
    }

    QString filter, plug, stock;
    qint64 order = 0;
};

TEST_F(RepairPartsWindows, TheIssueListNarrowsByItsConditionsAndHandsThemToItsStatistics)
{
    // Of the two issued parts only P001 has model T-1, so a condition that was ignored would show
    // as a second row.
    queueConditions([](TfrmSimpleSelect_QX& d) { typeCondition(d, pwText("型号"), QStringLiteral("T-1")); });
    runMenu("ShowDetailPart_QX", {QStringLiteral("915")});
    // An empty queue proves the conditions dialog really came up and took its script.
    EXPECT_TRUE(scripts.empty());
    auto* list = newest<TfrmQueryDetailPart_QX>();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->windowTitle(), pwText("配件领料查询"));
    EXPECT_EQ(list->ColumnCount, 27);
    EXPECT_TRUE(list->ToolItem(QStringLiteral("tbEdit"))->isVisible());
    EXPECT_TRUE(list->ToolItem(QStringLiteral("tbGraph"))->isVisible());
    ASSERT_EQ(gridColumn(list->MainGrid, 1), QStringList{QStringLiteral("P001")});
    EXPECT_DOUBLE_EQ(ParseFloat(list->MainGrid->GetGridCell(list->MainGrid->GetColByColIndex(11), 1)), 100.0);
    list->MainGrid->SetRow(1);
    list->MainGridDblClick();
    // Comparing the whole list also proves that the double click opened one document and no more.
    EXPECT_EQ(opened, QStringList{QStringLiteral("251 %1 E").arg(order)});

    // A cancelled choice opens nothing; each mode opens its table over the list's conditions.
    queueStatChoice(-1);
    list->tbGraphClick();
    // This check relies on no statistics window having been opened earlier in the test.
    EXPECT_FALSE(newest<TfrmQueryDetailPart_Stat_QX>());
    const struct {
        int mode;
        const char* title;
        int columns;
        QString group;
    } cases[] = {{0, "领料明细账 按型号统计", 6, QStringLiteral("T-1")}, {1, "领料明细账 按品种统计", 7, QStringLiteral("P001")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        queueStatChoice(c.mode);
        list->tbGraphClick();
        EXPECT_TRUE(scripts.empty());
        auto* stat = newest<TfrmQueryDetailPart_Stat_QX>();
        ASSERT_TRUE(stat);
        EXPECT_EQ(stat->windowTitle(), pwText(c.title));
        EXPECT_EQ(stat->ColumnCount, c.columns);
        // The model typed into the list's dialog arrives in the statistics' own conditions, in
        // slot 35.
        EXPECT_EQ(stat->Select.T[35], QStringLiteral("T-1"));
        // Mode 0 groups by model and gives T-1, mode 1 groups by part and gives P001; P002 appears
        // in neither because the condition still holds.
        EXPECT_EQ(gridColumn(stat->MainGrid, 1), QStringList{c.group});
        // Its query button reloads the same conditions without a dialog.
        ASSERT_TRUE(stat->ToolItem(QStringLiteral("tbQuery"))->isVisible());
        stat->ToolItem(QStringLiteral("tbQuery"))->trigger();
        EXPECT_TRUE(scripts.empty());
        EXPECT_EQ(gridColumn(stat->MainGrid, 1), QStringList{c.group});
        // Removed before the next pass, so that newest cannot find this window if the next one
        // fails to open.
        delete stat;
    }
}

// The list comes its first rows first; the others are listed and come when first read.
TEST_F(RepairPartsWindows, TheIssueListComesItsFirstRowsFirstAndTheRestWhenRead)
{
    // Must be a named object made before the list opens: it works for as long as it lives, and a
    // temporary would be gone at once.
    const repairtest::OneFirstRow firstRows;
    queueConditions();
    runMenu("ShowDetailPart_QX", {QStringLiteral("915")});
    auto* list = newest<TfrmQueryDetailPart_QX>();
    ASSERT_TRUE(list);
    // Checked before any cell is read, because reading the second row fetches it. ListRows already
    // counts both rows.
    EXPECT_EQ(list->QueryDataSet.RecordCount(), 1);
    EXPECT_EQ(list->ListRows, 2);
    EXPECT_EQ(gridColumn(list->MainGrid, 1), (QStringList{QStringLiteral("P001"), QStringLiteral("P002")}));
    EXPECT_DOUBLE_EQ(ParseFloat(list->MainGrid->GetGridCell(list->MainGrid->GetColByColIndex(11), 2)), 50.0);
    list->MainGrid->SetRow(2);
    // Row 2 was fetched late; opening the same order from it shows that it came with its order id
    // and not only its visible cells.
    list->MainGridDblClick();
    EXPECT_EQ(opened, QStringList{QStringLiteral("251 %1 E").arg(order)});
}

TEST_F(RepairPartsWindows, TheWantingListShowsTheRequestsNotMet)
{
    // Starting five days back takes in the request made three days ago.
    queueConditions([](TfrmSimpleSelect_QX& d) { typeCondition(d, pwText("开始日期"), pwDay(5)); });
    runMenu("ShowNotEnoughPart_QX", {QStringLiteral("938")});
    auto* w = newest<TfrmQueryNotEnoughPart_QX>();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), pwText("查询未满足需求的配件"));
    EXPECT_EQ(w->ColumnCount, 26);
    EXPECT_FALSE(w->ToolItem(QStringLiteral("tbEdit"))->isVisible());
    ASSERT_EQ(gridColumn(w->MainGrid, 1), QStringList{QStringLiteral("P002")});
    // Requested 4 less taken 1 gives 3.
    EXPECT_EQ(gridColumn(w->MainGrid, 7), QStringList{QStringLiteral("3")});
}

TEST_F(RepairPartsWindows, ThePanelWindowsOpenEmptyAndAnalyseTheirPanel)
{
    // P001 is short with 7 against 8, P002 is over with 3 against 2. The daily sales give a single
    // row because both issue lines fall on the same day.
    const struct {
        const char* target;
        int right;
        const char* title;
        int columns;
        QStringList codes; // column 1 after the first analysis
    } cases[] = {
        {"ShowPartAssayWant_QX", 961, "短缺零件查询", 16, {QStringLiteral("P001")}},
        {"ShowPartAssaySpilth_QX", 960, "超储零件查询", 16, {QStringLiteral("P002")}},
        {"ShowPartStatSellDay_QX", 963, "配件销售日统计", 7, {pwDay(3)}},
        {"ShowPartStatInOut_QX", 962, "配件进出报表", 34, {QStringLiteral("P001"), QStringLiteral("P002")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        runMenu(c.target, {QString::number(c.right)});
        EXPECT_TRUE(scripts.empty());
        auto* w = newest<TfrmBaseSimpleQueryForm_QX>();
        ASSERT_TRUE(w);
        EXPECT_EQ(w->windowTitle(), pwText(c.title));
        EXPECT_EQ(w->ColumnCount, c.columns);
        EXPECT_EQ(w->RightNo, c.right);
        // Nothing is loaded on opening; the rows come only with the analyse button below.
        EXPECT_TRUE(gridColumn(w->MainGrid, 1).isEmpty());
        EXPECT_FALSE(w->ToolItem(QStringLiteral("tbQuery"))->isVisible());
        QAction* analyse = w->ToolItem(QStringLiteral("tbAnalyse"));
        ASSERT_TRUE(analyse->isVisible());
        EXPECT_EQ(analyse->text(), pwText("分析"));
        analyse->trigger();
        EXPECT_EQ(gridColumn(w->MainGrid, 1), c.codes);
        // The cast gives null for windows without the date panel, and these checks are then
        // skipped.
        if (auto* stat = qobject_cast<TfrmBaseSimpleQueryPartStat_QX*>(w)) {
            EXPECT_EQ(stat->dtFrom->text(), pwDay(10));
            EXPECT_EQ(stat->dtTo->text(), pwDay(0));
            EXPECT_EQ(w->StartDateText, pwDay(10));
            EXPECT_EQ(w->EndDateText, pwDay(0));
            // Only the in-out report, right 962, offers the choice of term.
            EXPECT_EQ(stat->cbTerm->isVisible(), c.right == 962);
        }
        delete w;
    }
}

TEST_F(RepairPartsWindows, TheShortageCountsTheLentPartsWhenAskedAndThePickerFillsTheCode)
{
    ShowPartAssayWant_QX(961);
    auto* w = newest<TfrmQueryPartAssayWant_QX>();
    ASSERT_TRUE(w);
    // Seven in the warehouse are short of eight; with the one lent out they are not.
    w->ToolItem(QStringLiteral("tbAnalyse"))->trigger();
    ASSERT_EQ(gridColumn(w->MainGrid, 1), QStringList{QStringLiteral("P001")});
    // One missing out of eight is 1 / 8, or 12.5 percent.
    EXPECT_EQ(gridColumn(w->MainGrid, 15), QStringList{QStringLiteral("12.5")});
    // The lent one brings the stock to 7 + 1 = 8. Being equal to the limit does not count as
    // short.
    w->cbLoan->setChecked(true);
    w->ToolItem(QStringLiteral("tbAnalyse"))->trigger();
    EXPECT_TRUE(gridColumn(w->MainGrid, 1).isEmpty());
    // The code picked; the type's picker keeps the typed model.
    w->cbLoan->setChecked(false);
    scripts.push_back(repairtest::pick(pwText("火花塞")));
    // The edit passed in decides what the pick fills: the code here, and nothing when the type's
    // edit is passed below.
    w->edtCodeButtonClick(w->edtCode);
    EXPECT_TRUE(scripts.empty());
    EXPECT_EQ(w->edtCode->text(), QStringLiteral("P002"));
    w->edtType->setText(QStringLiteral("T-2"));
    // The picked part has model T-1, so the T-2 still standing afterwards proves the pick did not
    // overwrite the typed text.
    scripts.push_back(repairtest::pick(pwText("机油滤清器")));
    w->edtCodeButtonClick(w->edtType);
    EXPECT_EQ(w->edtType->text(), QStringLiteral("T-2"));
    EXPECT_EQ(w->edtCode->text(), QStringLiteral("P002"));
    w->ToolItem(QStringLiteral("tbAnalyse"))->trigger();
    // P001 is short again with the lent box cleared, so an empty grid shows that the panel's code
    // and model narrow the report.
    EXPECT_TRUE(gridColumn(w->MainGrid, 1).isEmpty());
}

TEST_F(RepairPartsWindows, TheInOutReportFollowsTheWarehouseAndTheTerm)
{
    ShowPartStatInOut_QX(962);
    auto* w = newest<TfrmQueryPartStatInOut_QX>();
    ASSERT_TRUE(w);
    // Until a warehouse is picked the report stands at 00000, the parent the seeded warehouse was
    // added under.
    EXPECT_EQ(w->StockID, QStringLiteral("00000"));
    EXPECT_EQ(w->cbTerm->currentText(), pwText("显示所有配件"));
    // The warehouse picked reloads at once.
    scripts.push_back(repairtest::pick(pwText("配件库")));
    w->edtStockNameButtonClick(QLatin1Char('0'));
    EXPECT_TRUE(scripts.empty());
    EXPECT_EQ(w->StockID, stock);
    EXPECT_EQ(w->edtStockName->text(), pwText("配件库"));
    ASSERT_EQ(gridColumn(w->MainGrid, 1), (QStringList{QStringLiteral("P001"), QStringLiteral("P002")}));
    // 进货入库数 9, 维修出库数 2, 库存数 7 for the filters.
    const auto at = [w](int col) { return ParseFloat(w->MainGrid->GetGridCell(w->MainGrid->GetColByColIndex(col), 1)); };
    EXPECT_DOUBLE_EQ(at(17), 9.0);
    // The issue is stored as a movement of -2 and shown as a positive 2 in its own column.
    EXPECT_DOUBLE_EQ(at(25), 2.0);
    // Bought 9 less issued 2 gives 7, which matches the picked warehouse's stock row; the one lent
    // out is not counted.
    EXPECT_DOUBLE_EQ(at(32), 7.0);
    // In the ten-day range only the filters moved, five and three days back; the plugs' row is 40
    // days old. Term 0 therefore gives P001, term 1 gives P002 and term 2 both.
    const struct {
        int term;
        QStringList codes;
    } terms[] = {{0, {QStringLiteral("P001")}}, {1, {QStringLiteral("P002")}}, {2, {QStringLiteral("P001"), QStringLiteral("P002")}}};
    for (const auto& t : terms) {
        SCOPED_TRACE(t.term);
        w->cbTerm->setCurrentIndex(t.term);
        // Qt emits activated only when the user chooses an entry, so setCurrentIndex alone would
        // not reach a handler of that signal.
        emit w->cbTerm->activated(t.term);
        EXPECT_EQ(gridColumn(w->MainGrid, 1), t.codes);
    }
    // A cancelled pick keeps the warehouse.
    scripts.push_back([](QDialog& d) { d.reject(); });
    w->edtStockNameButtonClick(QLatin1Char('0'));
    EXPECT_TRUE(scripts.empty());
    EXPECT_EQ(w->StockID, stock);
}

// A long in-out report comes its first parts first and lists the rest when read: the user sees
// every part with the figures the report read whole gives.
TEST_F(RepairPartsWindows, ALongInOutReportShowsEveryPartAsTheWholeReportDoes)
{
    // Collects the text of every grid column, including those no other test looks at, so two
    // reports can be compared cell by cell.
    const auto cells = [](TfrmQueryPartStatInOut_QX& w) {
        QList<QStringList> out;
        for (int col = 0; col < w.MainGrid->ColCount(); ++col)
            out << gridColumn(w.MainGrid, col);
        return out;
    };
    ShowPartStatInOut_QX(962);
    auto* whole = newest<TfrmQueryPartStatInOut_QX>();
    ASSERT_TRUE(whole);
    whole->tbAnalyseClick();
    // Confirms that the reference report was read whole; otherwise the comparison at the end would
    // prove nothing.
    ASSERT_EQ(whole->QueryDataSet.RecordCount(), 2);
    // The texts are copied out here because the window is deleted next.
    const QList<QStringList> shown = cells(*whole);
    delete whole;
    // Made only after the reference is taken, as the first report has to load without the limit.
    const repairtest::OneFirstRow firstRows;
    ShowPartStatInOut_QX(962);
    auto* w = newest<TfrmQueryPartStatInOut_QX>();
    ASSERT_TRUE(w);
    w->tbAnalyseClick();
    // Must come before the grid is read, since reading brings in the second part.
    EXPECT_EQ(w->QueryDataSet.RecordCount(), 1);
    EXPECT_EQ(w->ListRows, 2);
    EXPECT_EQ(gridColumn(w->MainGrid, 1), (QStringList{QStringLiteral("P001"), QStringLiteral("P002")}));
    EXPECT_EQ(cells(*w), shown);
    delete w;
}

} // namespace repairpartswindows
