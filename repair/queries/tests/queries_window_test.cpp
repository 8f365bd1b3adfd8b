// The repair queries and statistics driven as a user would through the in-process server: the
// condition dialog's rows by kind, the step lists from their menu targets with 打开 of an order
// window choosing from one, the workshop items, the order query with its charges by payer and
// totals, a car's history, the cars-out list with its statistics twin, and the period
// statistics with their period bar, ways and layouts, whose days add up to their month.
#include "RepairFlowFixture.h"
#include "RepairStatsWindowFixture.h"
#include "repair/tests/RepairBillFixture.h"
#include "repair/tests/RepairClientFixture.h"

#include "bills/framework/BillOpener.h"
#include "controls/edit/ExComboBox.h"
#include "controls/grid/CellStore.h"
#include "controls/grid/tests/GridAllTexts.h"
#include "controls/grid/GridCol.h"
#include "forms/MessageForm.h"
#include "repair/order/RepairBillOpener.h"
#include "repair/order/RepairMaster_QX.h"
#include "repair/order/RepairOrderWindow_QX.h"
#include "repair/queries/RepairQueryMenus.h"
#include "repair/queries/uFilterStatType_QX.h"
#include "repair/queries/uFnostrum_QX.h"
#include "repair/queries/uQueryBillSingle_QX.h"
#include "repair/queries/uQueryBillStepCar_QX.h"
#include "repair/queries/uQueryBill_QX.h"
#include "repair/queries/uQueryHisRepair.h"
#include "repair/queries/uQueryInFactoryItem_QX.h"
#include "repair/queries/uQueryOutFactoryCar_QX.h"
#include "repair/queries/uQueryInFactoryCar_QX.h"
#include "repair/queries/uQueryRepairStatSummary_QX.h"
#include "repair/queries/uQueryRepairStat_QX.h"
#include "repair/queries/uSimpleSelectForm_QX.h"

#include <QtCore/QDate>
#include <QtCore/QPointer>
#include <QtCore/QTemporaryDir>
#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QToolButton>

namespace {

using repairtest::Script;

// Decodes a narrow literal as UTF-8 at run time. Unlike QStringLiteral it also takes a const char*
// that comes out of a table, such as c.title or r.caption in the case lists below.
QString qu(const char* s) { return QString::fromUtf8(s); }

// Finds the first row whose cell in `col` equals `text`, or gives -1. The search starts at 1
// because row 0 holds the titles, so a caller can take any result above 0 as a hit. It runs
// through the blank rows below the list too, so an empty `text` would match one of those.
int rowOf(TStringExGrid* g, int col, const QString& text)
{
    for (int r = 1; r < g->RowCount(); ++r)
        if (g->GetGridCell(col, r) == text)
            return r;
    return -1;
}

// Collects a column from row 1 down to the first row whose column 0 is empty. Grids are padded
// with blank rows (a step list has at least 28), so RowCount alone does not say how many rows are
// listed. In the condition dialog column 0 holds the captions, so passing 0 there gives the
// captions shown.
QStringList columnTexts(TStringExGrid* g, int col)
{
    QStringList out;
    for (int r = 1; r < g->RowCount() && !g->GetGridCell(0, r).isEmpty(); ++r)
        out << g->GetGridCell(col, r);
    return out;
}

// The condition dialog as the user fills it: a row chosen by its caption, typed and left.
void typeCondition(TfrmSimpleSelect_QX& d, const QString& caption, const QString& text)
{
    // A missing caption ends only this helper, since ASSERT_GT returns from the function it stands
    // in; the script that called it goes on to its next line.
    const int r = rowOf(d.MainGrid, 0, caption);
    ASSERT_GT(r, 0) << caption.toStdString();
    d.MainGrid->SetRow(r);
    // The grid's handlers are called here directly, in the order a user causes them: the row is
    // chosen, its cell written, then the edit reported. The dialog takes the typed text over in
    // MainGridEdited, so that call has to follow SetGridCell.
    d.MainGridSelectCell(r);
    d.MainGrid->SetGridCell(1, r, text);
    d.MainGridEdited();
}

// Chooses the row of `caption` and double-clicks it. A check row takes its tick from this at once;
// a row such as 接车员 opens a picker inside the call, which the next queued script must answer, so
// that script has to be queued before the dialog runs.
void pickCondition(TfrmSimpleSelect_QX& d, const QString& caption)
{
    const int r = rowOf(d.MainGrid, 0, caption);
    ASSERT_GT(r, 0) << caption.toStdString();
    d.MainGrid->SetRow(r);
    d.MainGridSelectCell(r);
    d.AllGridDblClick();
}

// Seeds one customer, one clerk, two cars and four orders of type 251, which the tests count on:
// WX-1 (carA) and WX-4 (carB) at step 2 came in today, WX-2 (carB) at step 5 came in yesterday and
// was settled today, and WX-3 (carA) at step 9 came in, was settled and left yesterday. Adding an
// order here changes expected counts and sums in many tests, such as the 4 orders and the labour
// total of 300 in the order query.
class RepairQueryWindows : public repairtest::RepairClientTest {
protected:
    void SetUp() override
    {
        // Set before the client starts, so the variable already points at this test's own
        // temporary directory while the client comes up.
        qputenv("YCB_HOME", home.path().toUtf8());
        // A fatal failure inside the helper would return from the helper alone; the wrapper makes
        // SetUp stop as well, before the seeding below uses the database.
        ASSERT_NO_FATAL_FAILURE(startRepairClient(QStringLiteral("rqw")));
        // The customer and the clerk come before the cars and orders, because car() writes `owner`
        // into ClientID and order() writes `clerk` into PersonID.
        owner = addTreeRow(QStringLiteral("AAAAABY"), QStringLiteral("00000"), QStringLiteral("C01"), qu("王五"));
        clerk = addTreeRow(QStringLiteral("AAAAADG"), QStringLiteral("00000"), QStringLiteral("E01"), qu("李接车"));
        carA = car("car-a", qu("粤A11111"), qu("大众"));
        carB = car("car-b", qu("粤B22222"), qu("丰田"));
        // Dates are reckoned from today, so queries whose default period ends today find the same
        // orders whenever the tests run. Yesterday may lie in the previous month, which the tests
        // by month allow for.
        const QString day = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
        const QString yesterday = QDate::currentDate().addDays(-1).toString(QStringLiteral("yyyy-MM-dd"));
        inShop = order(251, "WX-1", carA, {{"BillStep", 2}, {"InDate", day + QStringLiteral(" 08:00:00")}}, 0);
        inShop2 = order(251, "WX-4", carB, {{"BillStep", 2}, {"InDate", day + QStringLiteral(" 09:00:00")}}, 0);
        // The item names differ from order to order, so a list of names shows which orders its
        // lines came from. WX-2 gets no item line.
        item(inShop, qu("换机油"), 120);
        item(inShop2, qu("洗车"), 30);
        // Settled today: labour 100 and parts 50 of the customer, and the customer's extras.
        settled = order(251, "WX-2", carB,
                        {{"BillStep", 5}, {"InDate", yesterday + QStringLiteral(" 08:00:00")},
                         {"CheckOutDate", day + QStringLiteral(" 17:00:00")}, {"CRepairSumTo", 100.0}, {"CPartSumTo", 50.0},
                         {"CSumTo", 150.0}, {"CPayPSumTo", 20.0}, {"ManageSumTo", 5.0}, {"IncSumTo", 3.0},
                         {"DeductionSumTo", 8.0}, {"InvoiceType", qu("普通")}},
                        170);
        // Released yesterday, settled yesterday.
        released = order(251, "WX-3", carA,
                         {{"BillStep", 9}, {"InDate", yesterday + QStringLiteral(" 08:00:00")},
                          {"CheckOutDate", yesterday + QStringLiteral(" 10:00:00")}, {"OutDate", yesterday + QStringLiteral(" 11:00:00")},
                          {"CRepairSumTo", 200.0}, {"CSumTo", 200.0}, {"IsWWWUpload", 1}},
                         200);
        // The one line of WX-3. It must stay out of the workshop item lists, appears in the item
        // history of carA, and is counted again after the attempt to delete it from a read-only
        // page.
        item(released, qu("四轮定位"), 200);
        // OpenerHooks() hands out shared state that outlives the test, so the old hooks are kept
        // for TearDown before the two checks are replaced with ones that let every order through.
        savedHooks = ycb::bills::OpenerHooks();
        ycb::bills::OpenerHooks().checkBillRight = [](int, int, bool) { return true; };
        ycb::bills::OpenerHooks().isOwnBill = [](int) { return true; };
        // For these types a double-click in a list now ends in `opened` and shows no order window.
        // The callbacks hold `this`, so TearDown has to unregister them before the fixture is
        // gone.
        for (int t = 251; t <= 255; ++t)
            RegisterRepairBillOpener(t, [this](int type, int id, QChar action, const ycb::bills::BillChangeCallback&) {
                // Recorded as type, id and action letter, for example "251 7 E" for an order with
                // id 7. In the tests below the orders still in the shop arrive with E and the
                // released one with I.
                opened << QStringLiteral("%1 %2 %3").arg(type).arg(id).arg(action);
            });
    }
    void TearDown() override
    {
        ycb::bills::OpenerHooks() = savedHooks;
        // An empty function takes the place of the recorder, so no callback into this fixture
        // stays registered.
        for (int t = 251; t <= 255; ++t)
            RegisterRepairBillOpener(t, {});
        // The windows are gathered first and deleted afterwards. Deleting one may take another
        // with it; its QPointer then reads null, and deleting null does nothing.
        QList<QPointer<QWidget>> windows;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<TfrmBaseQueryForm*>(w))
                windows << w;
        for (const QPointer<QWidget>& w : windows)
            delete w.data();
        RepairClientTest::TearDown();
    }

    // Inserts a car of the seeded customer and returns its row id. `self` is the car's own SelfID
    // and differs for each car the tests add.
    qint64 car(const char* self, const QString& plate, const QString& maker)
    {
        return repairseed::insertRow(*db, QStringLiteral("AAAABZI"),
                                     {{QStringLiteral("SelfID"), QString::fromLatin1(self)}, {QStringLiteral("LongName"), plate},
                                      {QStringLiteral("FactoryName"), maker}, {QStringLiteral("ClientID"), owner}});
    }
    // Writes an order as two rows, the bill `b` and its extension `y`, and returns its id. The
    // entries of `ext` go to the extension except InvoiceType, which belongs to the bill. `sum` is
    // the bill's total and is not worked out from `ext`, so the caller keeps the two in agreement:
    // for WX-2, 150 + 20 + 5 + 3 - 8 = 170.
    qint64 order(int type, const char* number, qint64 carId, std::initializer_list<std::pair<const char*, QVariant>> ext,
                 double sum)
    {
        QVariantMap y{{QStringLiteral("CarID"), QString::number(carId)}};
        QVariantMap b{{QStringLiteral("Number"), QString::fromLatin1(number)}, {QStringLiteral("PersonID"), clerk},
                      {QStringLiteral("SumTo"), sum}, {QStringLiteral("Draft"), 2}};
        for (const auto& [k, v] : ext)
            (QByteArray(k) == "InvoiceType" ? b : y).insert(QString::fromLatin1(k), v);
        // Has to follow the loop, because InDate arrives through `ext`. The bill is thereby dated
        // when the car came in, so an `ext` without InDate would leave the bill's date empty.
        b.insert(QStringLiteral("Date"), y.value(QStringLiteral("InDate")));
        return repairseed::addOrder(*db, type, b, y);
    }
    // Adds one line of quantity 1 to the order. SumTo and DiscountSumTo get the same value, so the
    // line carries no discount.
    void item(qint64 bill, const QString& name, double sum)
    {
        repairseed::addLine(*db, 2, bill,
                            {{QStringLiteral("RepairName"), name}, {QStringLiteral("Quantity"), 1.0}, {QStringLiteral("SumTo"), sum},
                             {QStringLiteral("DiscountSumTo"), sum}, {QStringLiteral("WorkTypeName"), qu("机修")}});
    }
    // Runs the menu target as the main window does with the menu item's arguments.
    void runMenu(const char* target, const QStringList& args)
    {
        // Looks the target up by name in the table the menus use, so a renamed target shows up
        // here. The arguments are passed on as texts, as a menu item gives them. Any dialog the
        // target asks must already have its script queued, since it runs before open() returns.
        for (const auto& [name, open] : RepairQueryMenuTargets())
            if (QByteArray(name) == target)
                return open(args);
        ADD_FAILURE() << "no target " << target;
    }
    // Takes the last visible window of class W in Qt's list of top-level widgets, or null. Hidden
    // windows do not count, so a test with two windows of one class can hide or close the first to
    // be sure which one it gets.
    template <class W>
    W* newest()
    {
        W* found = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<W*>(w); f && f->isVisible())
                found = f;
        return found;
    }
    // The filter dialog confirmed over the last `days` days.
    Script filterDays(int days)
    {
        // `days` is captured by value because the script runs later, when the filter dialog opens.
        // With 5, the period runs from five days ago to today.
        return repairtest::formScript<TFnostrum_QX>([days](TFnostrum_QX& f) {
            f.dtpFrom->setDate(QDate::currentDate().addDays(-days));
            f.dtpTo->setDate(QDate::currentDate());
            f.btnOk->click();
        });
    }
    // Adds up the listed rows of a column, with the same end of list as columnTexts. A cell that
    // is no number counts as 0, so a wrong column gives 0 and not an error; callers therefore also
    // check that a sum is above 0.
    static double gridSum(TStringExGrid* g, int col)
    {
        double sum = 0;
        for (int r = 1; r < g->RowCount() && !g->GetGridCell(0, r).isEmpty(); ++r)
            sum += g->GetGridCell(col, r).toDouble();
        return sum;
    }

    QTemporaryDir home;
    QString owner, clerk;
    qint64 carA = 0, carB = 0, inShop = 0, inShop2 = 0, settled = 0, released = 0;
    // The orders the recorder received, oldest first. Tests compare the whole list, so an extra
    // open fails them as well as a missing one.
    QStringList opened;
    ycb::bills::BillOpenerHooks savedHooks;
};

// ---- the condition list and dialog ---------------------------------------------------------

TEST_F(RepairQueryWindows, TheConditionListCutsItsTextsAndFindsTheFirstOfACaption)
{
    TSimpleSelectClass list;
    // Longer than a caption may be: of the 60 characters 50 stay, as the size check below shows.
    const QString longCaption = QString(60, QChar(0x6570)); // 120 bytes of one Chinese character
    list.AddCondition(QStringLiteral("TT"), longCaption);
    list.AddCondition(QStringLiteral("TT"), QStringLiteral("A"), {}, QStringLiteral("first"));
    list.AddCondition(QStringLiteral("E"), QStringLiteral("A"), {}, QStringLiteral("second"));
    EXPECT_EQ(list.GetItem(0).Caption.size(), 50);
    EXPECT_EQ(list.GetValueByCaption(longCaption), QString());
    // Rows 1 and 2 share the caption A. Reading by caption stops at row 1 and gives "first";
    // reading by kind E passes over both TT rows and gives "second".
    EXPECT_EQ(list.GetValueByCaption(QStringLiteral("A")), QStringLiteral("first"));
    EXPECT_EQ(list.GetValueByKind(QStringLiteral("E")), QStringLiteral("second"));
    // Writing by caption follows the same rule as reading: row 1 changes and its namesake in row 2
    // keeps its value.
    list.SetValueByCaption(QStringLiteral("A"), QStringLiteral("set"));
    EXPECT_EQ(list.GetItem(1).Value, QStringLiteral("set"));
    EXPECT_EQ(list.GetItem(2).Value, QStringLiteral("second"));
    try {
        // The three rows have the indexes 0 to 2, so 3 is the first one outside. ADD_FAILURE marks
        // the test when no exception comes and does not itself leave the try block.
        list.GetItem(3);
        ADD_FAILURE() << "no index error";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "List index out of bounds (3)");
    }
    EXPECT_EQ(DefaultConditionCaption(QStringLiteral("K")), qu("仓    库"));
    EXPECT_EQ(DefaultConditionCaption(QStringLiteral("GroupInfo")), qu("维修班组"));
}

TEST_F(RepairQueryWindows, EachKindOfRowGivesItsValueAfterOkAndCancelKeepsTheOldOnes)
{
    // Builds nine rows, and clears the list first so that filling it twice does not double them.
    // The two CK rows set a ticked box against an untouched one, and the last row has no caption,
    // to show what the dialog puts in its place.
    const auto fill = [this](TSimpleSelectClass& list) {
        list.ClearConditions();
        list.AddCondition(QStringLiteral("BDT"), qu("开始"));
        list.AddCondition(QStringLiteral("EDT"), qu("结束"));
        list.AddCondition(QStringLiteral("TT"), qu("单号"));
        list.AddCondition(QStringLiteral("CK"), qu("勾选"));
        list.AddCondition(QStringLiteral("CK"), qu("未点"));
        list.AddCondition(QStringLiteral("B"), qu("客户"));
        list.AddCondition(QStringLiteral("E"), qu("接车员"));
        list.AddCondition(QStringLiteral("TT"), qu("保险理赔单状态"));
        list.AddCondition(QStringLiteral("E"), QString());
    };
    TSimpleSelectClass list;
    fill(list);
    QStringList shownCaptions;
    // Scripts answer dialogs in the order they are queued. This one takes the condition dialog;
    // the picker script queued after it is used while this one is still running, when the 接车员 row
    // is double-clicked.
    scripts.push_back(repairtest::formScript<TfrmSimpleSelect_QX>([&](TfrmSimpleSelect_QX& d) {
        EXPECT_EQ(d.windowTitle(), qu("查询条件选择框"));
        shownCaptions = columnTexts(d.MainGrid, 0);
        // Column 0 must be wider than the longest caption, or the text would be cut off on screen.
        for (const QString& caption : shownCaptions)
            EXPECT_LT(d.MainGrid->fontMetrics().horizontalAdvance(caption), d.MainGrid->GetColWidths(0)) << caption.toStdString();
        // A date typed without leading zeros comes back as 2024/05/01, while the text that is no
        // date below gives today.
        typeCondition(d, qu("开始"), QStringLiteral("2024/5/1"));
        typeCondition(d, qu("结束"), QStringLiteral("nodate"));
        typeCondition(d, qu("单号"), QStringLiteral("WX-"));
        pickCondition(d, qu("勾选"));
        // Typed without a pick: the text does not stay.
        typeCondition(d, qu("客户"), qu("王五"));
        pickCondition(d, qu("接车员"));
        d.btnOk->click();
    }));
    scripts.push_back(repairtest::pick(qu("李接车")));
    // Runs the dialog to its end, picker included, and is true for OK. The values are read from
    // the list only after this returns.
    ASSERT_TRUE(list.Execute());
    EXPECT_EQ(shownCaptions.size(), 9);
    EXPECT_EQ(shownCaptions.last(), qu("公司职员")); // the kind's caption for a blank one
    // What each row holds after OK. A ticked box reads "1" and an untouched one is empty. The
    // picked clerk gives the id `clerk` and not the name, while the customer name that was only
    // typed gives nothing.
    const struct {
        const char* caption;
        QString value;
    } rows[] = {
        {"开始", QStringLiteral("2024/05/01")},
        {"结束", QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd"))},
        {"单号", QStringLiteral("WX-")},
        {"勾选", QStringLiteral("1")},
        {"未点", QString()},
        {"客户", QString()},
        {"接车员", clerk},
    };
    for (const auto& r : rows)
        EXPECT_EQ(list.GetValueByCaption(qu(r.caption)), r.value) << r.caption;
    // Cancel after typing leaves every value as it was.
    scripts.push_back(repairtest::formScript<TfrmSimpleSelect_QX>([&](TfrmSimpleSelect_QX& d) {
        // The new text is typed and reported to the dialog before Cancel, so this shows that edits
        // reach the list through OK and not while typing.
        typeCondition(d, qu("单号"), QStringLiteral("other"));
        d.btnCancel->click();
    }));
    EXPECT_FALSE(list.Execute());
    EXPECT_EQ(list.GetValueByCaption(qu("单号")), QStringLiteral("WX-"));
    // An empty list shows only the title row and OK confirms.
    TSimpleSelectClass none;
    scripts.push_back(repairtest::formScript<TfrmSimpleSelect_QX>([](TfrmSimpleSelect_QX& d) {
        // Row 0 with the titles is counted too, so 1 means no condition at all.
        EXPECT_EQ(d.MainGrid->RowCount(), 1);
        d.btnOk->click();
    }));
    EXPECT_TRUE(none.Execute());
}

// ---- step lists and the order window's 打开 --------------------------------------------------

TEST_F(RepairQueryWindows, TheStepListsOfTheMenusShowTheirOrdersAndOpenTheOneDoubleClicked)
{
    // The second argument is the bill type and the third the step, which picks the orders: step 5
    // finds WX-2, step 2 finds WX-1 and WX-4, and step 1 finds none. The empty case shows that a
    // list without orders still opens with its own title.
    const struct {
        QStringList args;
        const char* title;
        QStringList numbers;
    } cases[] = {
        {{QStringLiteral("1005"), QStringLiteral("251"), QStringLiteral("5"), QStringLiteral("0")}, "单据查询--维修收银", {QStringLiteral("WX-2")}},
        {{QStringLiteral("1002"), QStringLiteral("251"), QStringLiteral("1"), QStringLiteral("0")}, "单据查询--预约报价", {}},
        {{QStringLiteral("1002"), QStringLiteral("251"), QStringLiteral("2"), QStringLiteral("0")}, "单据查询",
         {QStringLiteral("WX-1"), QStringLiteral("WX-4")}},
    };
    for (const auto& c : cases) {
        runMenu("ShowRepairBillsByStep", c.args);
        TfrmQueryBillStepCar_QX* w = LastRepairStepList();
        ASSERT_TRUE(w);
        EXPECT_EQ(w->windowTitle(), qu(c.title));
        EXPECT_EQ(columnTexts(w->MainGrid, 1), c.numbers) << c.title;
        // Holds for the empty list too: the grid is filled up with blank rows to at least 28,
        // title row included.
        EXPECT_GE(w->MainGrid->RowCount(), 28);
    }
    // The loop ended with step 2, so this is the list with WX-1 in row 1 and WX-4 in row 2, on
    // which the rows below rely.
    TfrmQueryBillStepCar_QX* w = LastRepairStepList();
    EXPECT_EQ(w->MainGrid->GetGridCell(2, 1), qu("接车"));
    EXPECT_EQ(w->MainGrid->GetGridCell(3, 2), qu("粤B22222"));
    w->MainGrid->SetRow(2);
    w->MainGridDblClick();
    EXPECT_EQ(opened, QStringList{QStringLiteral("251 %1 E").arg(inShop2)});
    // An empty row below the list opens nothing.
    w->MainGrid->SetRow(5);
    w->MainGridDblClick();
    // Still the one entry from row 2: row 5 is one of the blank rows and has no order behind it.
    EXPECT_EQ(opened.size(), 1);
}

TEST_F(RepairQueryWindows, OpenInAnOrderWindowChoosesAnOrderOfItsStepFromTheList)
{
    // Takes the fixture's recorder away for type 251, because this test needs OpenRepairBill to
    // give a real order window.
    RegisterRepairBillOpener(251, {});
    InstallRepairQueries();
    TfrmRepairOrder_QX* order = OpenRepairBill(251, int(inShop), QLatin1Char('E'));
    ASSERT_TRUE(order);
    EXPECT_TRUE(order->tbOpen->isEnabled());
    QStringList listed;
    // 打开 shows the step list as a dialog, so the choice is made inside this script. A double-click
    // on WX-4 closes the list with that order, and the window then shows it.
    scripts.push_back(repairtest::formScript<TfrmQueryBillStepCar_QX>([&](TfrmQueryBillStepCar_QX& list) {
        listed = columnTexts(list.MainGrid, 1);
        list.MainGrid->SetRow(rowOf(list.MainGrid, 1, QStringLiteral("WX-4")));
        list.MainGridDblClick();
    }));
    order->tbOpen->trigger();
    // trigger() returned after the list had closed, so `listed` is filled by now. The list holds
    // the orders at the step of the shown one, 2, including the shown order itself.
    EXPECT_EQ(listed, (QStringList{QStringLiteral("WX-1"), QStringLiteral("WX-4")}));
    EXPECT_EQ(order->BillID, int(inShop2));
    // Closing the list without a choice keeps the order shown.
    scripts.push_back([](QDialog& d) { d.reject(); });
    order->tbOpen->trigger();
    EXPECT_EQ(order->BillID, int(inShop2));
    // 维修项目查询 lists the lines of the shown order's car, without asking for a plate.
    QStringList captions;
    scripts.push_back(repairtest::formScript<TfrmSimpleSelect_QX>([&](TfrmSimpleSelect_QX& d) {
        captions = columnTexts(d.MainGrid, 0);
        d.btnOk->click();
    }));
    ASSERT_TRUE(order->tbQueryInFactoryItem->isEnabled());
    order->tbQueryInFactoryItem->trigger();
    EXPECT_FALSE(captions.isEmpty());
    // The car is already fixed by the order, so the dialog leaves its plate row out. The check
    // that captions is not empty comes first, as an empty list would pass this one as well.
    EXPECT_FALSE(captions.contains(qu("车牌号码")));
    auto* items = newest<TfrmQueryInFactoryItem_QX>();
    ASSERT_TRUE(items);
    // carB and not carA, with which the window was opened: the choice of WX-4 above changed the
    // order, and the query follows the order now shown.
    EXPECT_EQ(items->FilterCarID, int(carB));
    EXPECT_EQ(columnTexts(items->MainGrid, 5), QStringList{qu("洗车")});
    // Empties the shared query hooks that InstallRepairQueries filled, so they do not reach into
    // later tests.
    RepairOrderQueries() = {};
    delete order;
}

// ---- workshop items -------------------------------------------------------------------------

TEST_F(RepairQueryWindows, TheWorkshopItemsOfOneCarNeedNoPlateRowAndListOnlyThatCar)
{
    QStringList captions;
    scripts.push_back(repairtest::formScript<TfrmSimpleSelect_QX>([&](TfrmSimpleSelect_QX& d) {
        captions = columnTexts(d.MainGrid, 0);
        d.btnOk->click();
    }));
    // The condition dialog runs inside this call, so `captions` is set when it returns. Naming a
    // car here is what removes the plate row.
    TfrmQueryInFactoryItem_QX* w = ShowInFactoryItems(925, int(carA));
    EXPECT_FALSE(captions.contains(qu("车牌号码")));
    EXPECT_EQ(captions.size(), 12);
    EXPECT_EQ(w->windowTitle(), qu("维修项目查询"));
    // carA also has the line 四轮定位 on WX-3, but that order is released, so the list keeps to what
    // is still in the workshop.
    EXPECT_EQ(columnTexts(w->MainGrid, 5), QStringList{qu("换机油")});
    w->close();
    // For every car the plate row is there; left empty it lists all cars in the workshop.
    scripts.push_back(repairtest::formScript<TfrmSimpleSelect_QX>([&](TfrmSimpleSelect_QX& d) {
        captions = columnTexts(d.MainGrid, 0);
        d.btnOk->click();
    }));
    // The second argument is the car; "0" stands for no particular one, and so the dialog asks for
    // a plate.
    runMenu("ShowInFactoryItem_QX", {QStringLiteral("925"), QStringLiteral("0")});
    EXPECT_TRUE(captions.contains(qu("车牌号码")));
    w = newest<TfrmQueryInFactoryItem_QX>();
    ASSERT_TRUE(w);
    EXPECT_EQ(columnTexts(w->MainGrid, 5), (QStringList{qu("换机油"), qu("洗车")}));
    w->MainGrid->SetRow(2);
    w->MainGridDblClick();
    EXPECT_EQ(opened, QStringList{QStringLiteral("251 %1 E").arg(inShop2)});
}

// Compares the two ways FillGrid can work on the same rows: with LazyCells off each text is
// written while filling, with it on cells stay pending until they are read. Both must give the
// same texts, in the grid and in its link grid.
TEST_F(RepairQueryWindows, TheWorkshopItemsMadeWhenFirstReadReadAsTheListWrittenAtOnce)
{
    scripts.push_back(repairtest::formScript<TfrmSimpleSelect_QX>([&](TfrmSimpleSelect_QX& d) { d.btnOk->click(); }));
    runMenu("ShowInFactoryItem_QX", {QStringLiteral("925"), QStringLiteral("0")});
    TfrmQueryInFactoryItem_QX* w = newest<TfrmQueryInFactoryItem_QX>();
    ASSERT_TRUE(w);
    TStringExGrid* g = w->MainGrid;
    // The row numbers and the link grid's ids are made when first read too.
    const auto texts = [g] { return gridalltexts::allTexts(*g, true); };
    w->LazyCells = false;
    w->FillGrid();
    EXPECT_EQ(g->Store().PendingCells(), 0);
    const QStringList eager = texts();
    w->LazyCells = true;
    w->FillGrid();
    // The pending cells have to be counted before texts() is called, because reading the cells is
    // what makes them. A count near zero here would mean the second fill was not lazy and the
    // comparison below proved nothing.
    EXPECT_GT(g->Store().PendingCells(), 10);
    EXPECT_GT(g->LinkGrid()->Store().PendingCells(), 1);
    EXPECT_EQ(texts(), eager);
    // Rules out that the two fills agree merely because both are blank.
    EXPECT_TRUE(eager.join(QString()).contains(qu("洗车")));
    w->close();
}

// ---- the order query ------------------------------------------------------------------------

TEST_F(RepairQueryWindows, TheOrderQueryShowsAnOrdersChargesByPayerAndTheTotalsOfTheList)
{
    // Queued before the menu runs, since the target asks its filter while it opens. Five days back
    // takes in all four seeded orders.
    scripts.push_back(filterDays(5));
    runMenu("ShowRepairBillQuery", {QStringLiteral("901"), QStringLiteral("251")});
    auto* w = newest<TfrmQueryBill_QX>();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), qu("工单查询"));
    const int row = rowOf(w->MainGrid, 1, QStringLiteral("WX-2"));
    ASSERT_GT(row, 0);
    w->MainGrid->SetRow(row);
    w->MainGridSelectCell(row);
    EXPECT_EQ(w->CurrentBillID, int(settled));
    EXPECT_EQ(w->lblInvoiceKinde->text(), qu("普通"));
    // Customer row: 100 + 50, then + 20 insured share + 5 management + 3 extras − 8 allowance.
    const struct {
        // Column first, then row, as Cells takes them. Row 1 ends at 150 + 20 + 5 + 3 - 8 = 170 in
        // column 13; row 4 carries the 20 again with a minus sign, so row 5, the sum of the rows,
        // is 170 - 20 = 150.
        int col, row;
        double value;
    } cells[] = {{1, 1, 100}, {2, 1, 50}, {7, 1, 150}, {13, 1, 170}, {9, 4, 20}, {13, 4, -20}, {7, 5, 150}, {13, 5, 150}};
    for (const auto& c : cells)
        EXPECT_DOUBLE_EQ(w->PayGrid->Cells(c.col, c.row).toDouble(), c.value) << c.col << "," << c.row;
    EXPECT_TRUE(w->PayGrid->Cells(8, 1).endsWith(QLatin1Char('%')));
    // The grid tools act on the items or parts grid that had the focus, else on the list.
    w->RepairGrid->OnEnter(w->RepairGrid);
    EXPECT_EQ(w->ToolGrid(), w->RepairGrid);
    w->PayGrid->OnEnter(w->PayGrid);
    // The charges grid is not one the tools work on, so entering it turns them back to the list
    // and does not leave them on the items grid entered before.
    EXPECT_EQ(w->ToolGrid(), w->MainGrid);
    // 车辆档案 shows the order's car in its record form.
    QString carForm;
    // Reads the class name of whatever dialog comes up, so the test can tell the record form
    // without filling it in.
    scripts.push_back([&](QDialog& d) { carForm = QString::fromLatin1(d.metaObject()->className()); });
    ASSERT_TRUE(w->ToolItem(QStringLiteral("tbAnalyse"))->isEnabled());
    w->ToolItem(QStringLiteral("tbAnalyse"))->trigger();
    EXPECT_EQ(carForm, QStringLiteral("TfrmBasicInfoCar_QX"));
    // Steps decide the buttons: a settled order offers its pages; an empty row none.
    EXPECT_TRUE(w->ToolItem(QStringLiteral("tbBillMode"))->isEnabled());
    w->rbTotals->setChecked(true);
    // Over the whole list the labour is 100 from WX-2 and 200 from WX-3; the two orders in the
    // shop add 0. The invoice kind belongs to a single order and is therefore blank in this view.
    EXPECT_DOUBLE_EQ(w->PayGrid->Cells(1, 1).toDouble(), 300.0);
    EXPECT_TRUE(w->lblInvoiceKinde->text().isEmpty());
    EXPECT_EQ(w->lblBillCount->text(), QStringLiteral("4"));
    // The first blank row below the list: with four orders this is row 5.
    const int empty = w->QueryDataSet.RecordCount() + 1;
    w->MainGrid->SetRow(empty);
    w->MainGridSelectCell(empty);
    for (const char* item : {"tbLog", "tbGraph", "tbBillMode", "tbCompare", "tbAnalyse"})
        EXPECT_FALSE(w->ToolItem(QLatin1String(item))->isEnabled()) << item;
    // 上传电子档 skips the uploaded order; without a platform none is accepted. 设置为未传 marks
    // the uploaded one as not uploaded, on the server too.
    const int up = rowOf(w->MainGrid, 1, QStringLiteral("WX-3"));
    // Selects exactly WX-3, which is marked as uploaded, and WX-2, which is not; the other rows
    // are deselected so that an earlier selection cannot take part.
    for (int r = 1; r < w->MainGrid->RowCount(); ++r)
        w->MainGrid->SetRowSelected(r, r == up || r == row);
    EXPECT_EQ(w->MainGrid->GetGridCell(22, up), QStringLiteral("1"));
    {
        // The inner block ends this catcher before the next one is made further down, so the later
        // check sees its own message alone.
        ScopedMessageAnswers uploads;
        EXPECT_EQ(w->tbUploadWWWClick(), 0);
        ASSERT_FALSE(uploads.texts().isEmpty());
        EXPECT_EQ(uploads.texts().last(), qu("共有[0]张汽修单成功上传汽车电子健康档案系统"));
    }
    w->tbSetNoUploadClick();
    EXPECT_EQ(w->MainGrid->GetGridCell(22, up), QStringLiteral("0"));
    // Reads the row on the server, since the grid cell could change without anything having been
    // saved.
    EXPECT_EQ(scalar(QStringLiteral("SELECT IsWWWUpload FROM AAAABYW WHERE STBillID = %1").arg(released)).toInt(), 0);
    // A filter that finds nothing says so and leaves the list empty.
    ScopedMessageAnswers answers;
    scripts.push_back(repairtest::formScript<TFnostrum_QX>([](TFnostrum_QX& f) {
        f.edtBillNumber->setText(QStringLiteral("none"));
        f.btnOk->click();
    }));
    // Asks the filter again and is false when nothing matches. The earlier rows must be gone
    // afterwards, which the check of the first cell shows.
    EXPECT_FALSE(w->QueryRepairBills(true));
    EXPECT_EQ(answers.texts(), QStringList{qu("对不起，找不到符合条件的过账单据！")});
    EXPECT_TRUE(w->MainGrid->GetGridCell(1, 1).isEmpty());
}

// Insurance orders are type 254, of which the fixture seeds none, so this test sees the window's
// caption, the steps its filter offers and what an empty result looks like.
TEST_F(RepairQueryWindows, TheInsuranceQueryHasItsCaptionAndItsFilterOffersTheClaimSteps)
{
    QStringList steps;
    ScopedMessageAnswers answers;
    scripts.push_back(repairtest::formScript<TFnostrum_QX>([&](TFnostrum_QX& f) {
        // The steps are read while the filter is open, as the combo box belongs to the dialog. Row
        // 0 of the drop grid is its title.
        TStringExGrid* drop = f.cbBillStep->GetDropGrid();
        for (int r = 1; r < drop->RowCount(); ++r)
            steps << drop->Cells(0, r);
        f.btnOk->click();
    }));
    runMenu("ShowRepairBillQuery", {QStringLiteral("975"), QStringLiteral("254")});
    auto* w = newest<TfrmQueryBill_QX>();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), qu("保险单查询"));
    EXPECT_EQ(steps, (QStringList{qu("未确认"), qu("已确认")}));
    // No insurance order yet: the message, and the window stays with an empty list.
    EXPECT_EQ(answers.texts(), QStringList{qu("对不起，找不到符合条件的过账单据！")});
    EXPECT_TRUE(w->MainGrid->GetGridCell(1, 1).isEmpty());
}

TEST_F(RepairQueryWindows, ACarsHistoryListsItsOrdersOrSaysThereIsNone)
{
    // A car of its own with a single order. One order does not make a history, so the call gives
    // null and a message, whereas carA with WX-1 and WX-3 gets a window listing both.
    const int lone = int(car("car-c", qu("粤C33333"), qu("本田")));
    order(251, "WX-9", lone, {{"BillStep", 2}, {"InDate", QStringLiteral("2026-01-01 08:00:00")}}, 0);
    ScopedMessageAnswers answers;
    EXPECT_EQ(ShowCarRepairHistory(904, lone), nullptr);
    EXPECT_EQ(answers.texts(), QStringList{qu("当前车辆没有进厂历史！")});
    TfrmQueryBillSingle_QX* w = ShowCarRepairHistory(904, int(carA));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), qu("工单查询"));
    EXPECT_EQ(columnTexts(w->MainGrid, 1).size(), 2);
    const int row = rowOf(w->MainGrid, 1, QStringLiteral("WX-3"));
    w->MainGrid->SetRow(row);
    w->MainGridDblClick();
    // The released order opens with I, while the ones still in the shop open with E.
    EXPECT_EQ(opened, QStringList{QStringLiteral("251 %1 I").arg(released)});
}

TEST_F(RepairQueryWindows, TheItemHistoryShowsTheCarsEarlierItemsAndReloadsWithTheVisitCount)
{
    // Dated far before WX-3, so that carA has two earlier visits whose order in the list is
    // certain.
    const qint64 older = order(251, "WX-0", carA, {{"BillStep", 9}, {"InDate", QStringLiteral("2020-01-01 08:00:00")}}, 0);
    item(older, qu("补胎"), 80);
    TfrmQueryHisRepair* w = ShowRepairItemHistory(964, int(inShop));
    EXPECT_EQ(w->windowTitle(), qu("项目历史信息查询"));
    // The latest visit comes first, and the line of the order asked about, 换机油 of WX-1, is not
    // part of its own history.
    EXPECT_EQ(columnTexts(w->MainGrid, 1), (QStringList{qu("四轮定位"), qu("补胎")}));
    EXPECT_EQ(columnTexts(w->MainGrid, 4), (QStringList{QStringLiteral("WX-3"), QStringLiteral("WX-0")}));
    // The count typed reloads; what is no number reads as one visit.
    w->Edit_Decimal->setText(QStringLiteral("x"));
    // With one visit just the latest, WX-3, remains; setting the count to 2 brings WX-0 back.
    EXPECT_EQ(columnTexts(w->MainGrid, 1), QStringList{qu("四轮定位")});
    w->UpDown_Decimal->setValue(2);
    EXPECT_EQ(columnTexts(w->MainGrid, 1).size(), 2);
}

TEST_F(RepairQueryWindows, APageOfACheckedInOrderIsEditedAndSavedAndOneOfASettledOrderOnlyShown)
{
    TBillMasterRecord master;
    ASSERT_TRUE(LoadBillMasterRecord_QX(master, int(inShop)));
    // The fourth argument chooses the page, 2 for the items and 4 for the issued parts. The last
    // one, false, does not ask for a read-only page; whether the page can be edited then depends
    // on the order's step in `master`.
    TfrmQueryBillSingle_QX* page = ShowRepairBillPage(0, int(inShop), 251, 2, master, false);
    EXPECT_EQ(page->windowTitle(), qu("维修项目"));
    EXPECT_FALSE(page->ViewOnly);
    EXPECT_TRUE(page->tbSave->isVisible());
    EXPECT_FALSE(page->tbClass->isVisible()); // only the completion page extracts items
    ASSERT_EQ(columnTexts(page->MainGrid, 0).size(), 1);
    page->MainGrid->SetRow(1);
    page->mnDetailDelClick();
    // Deleting a row changes just the page and marks it; the line leaves the server when
    // tbSaveClick succeeds, which also clears the mark.
    EXPECT_TRUE(page->Modified);
    {
        ScopedMessageAnswers answers;
        EXPECT_TRUE(page->tbSaveClick()) << answers.texts().join(QLatin1Char('|')).toStdString();
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAABXQ WHERE BillID = %1").arg(inShop)).toInt(), 0);
    EXPECT_FALSE(page->Modified);
    // A settled order's page is shown read-only whatever the caller asks; deleting does nothing.
    TBillMasterRecord done;
    ASSERT_TRUE(LoadBillMasterRecord_QX(done, int(released)));
    TfrmQueryBillSingle_QX* view = ShowRepairBillPage(0, int(released), 251, 2, done, false);
    EXPECT_TRUE(view->ViewOnly);
    EXPECT_FALSE(view->tbSave->isVisible());
    view->MainGrid->SetRow(1);
    view->mnDetailDelClick();
    // Saving a read-only page is refused as well, so the count on the server stays at the one line
    // seeded for WX-3.
    EXPECT_FALSE(view->tbSaveClick());
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAABXQ WHERE BillID = %1").arg(released)).toInt(), 1);
    // Down on the last row of the issued parts never appends a row.
    TfrmQueryBillSingle_QX* parts = ShowRepairBillPage(0, int(inShop), 251, 4, master, false);
    // RowCount includes the title row, so rows - 1 is the last row, where Down would have to add
    // one to go further.
    const int rows = parts->MainGrid->RowCount();
    parts->MainGrid->LinkGrid()->SetGridCell(0, rows - 1, QStringLiteral("0"));
    parts->MainGrid->SetRow(rows - 1);
    int key = Qt::Key_Down;
    parts->MainGridKeyDown(key);
    EXPECT_EQ(parts->MainGrid->RowCount(), rows);
}

// ---- cars out of the workshop and the statistics twin ----------------------------------------

TEST_F(RepairQueryWindows, TheCarsOutListHandsItsConditionsToItsStatisticsByMonth)
{
    // 出厂开始时间 left empty is today: yesterday's car is not listed, until the date is given.
    scripts.push_back(repairtest::formScript<TfrmSimpleSelect_QX>([](TfrmSimpleSelect_QX& d) { d.btnOk->click(); }));
    runMenu("ShowOutFactoryCar_QX", {QStringLiteral("906")});
    auto* list = newest<TfrmQueryOutFactoryCar_QX>();
    ASSERT_TRUE(list);
    EXPECT_TRUE(columnTexts(list->MainGrid, 1).isEmpty());
    // Three days back takes in WX-3, which left yesterday and which the default start of today had
    // kept out.
    const QString from = QDate::currentDate().addDays(-3).toString(QStringLiteral("yyyy/MM/dd"));
    scripts.push_back(repairtest::formScript<TfrmSimpleSelect_QX>([&](TfrmSimpleSelect_QX& d) {
        typeCondition(d, qu("出厂开始时间"), from);
        d.btnOk->click();
    }));
    list->tbQueryClick();
    EXPECT_EQ(columnTexts(list->MainGrid, 1), QStringList{QStringLiteral("WX-3")});
    // The dialog takes the date with slashes, and the hand-over carries it with hyphens.
    EXPECT_EQ(list->HandOver().T[3], QDate::currentDate().addDays(-3).toString(QStringLiteral("yyyy-MM-dd")));
    int radioHeight = 0, dialogHeight = 0;
    scripts.push_back(repairtest::formScript<TfrmFilterStatType_QX>([&](TfrmFilterStatType_QX& d) {
        // The sizes are copied out while the dialog is open and checked after it has closed.
        radioHeight = d.RadioGroupStatType->height();
        dialogHeight = d.height();
        // Button 1 is the choice by month, as the title of the statistics window below confirms.
        d.Choices->button(1)->setChecked(true);
        d.ButtonOK->click();
    }));
    list->tbGraphClick();
    EXPECT_EQ(radioHeight, 60);
    EXPECT_EQ(dialogHeight, 130);
    auto* stat = newest<TfrmQueryOutFactoryCar_Stat_QX>();
    ASSERT_TRUE(stat);
    EXPECT_EQ(stat->windowTitle(), qu("按月份统计出厂车辆"));
    // The month is taken from yesterday, when WX-3 left. On the first day of a month that is the
    // month before, so today's month would be wrong here.
    EXPECT_EQ(columnTexts(stat->MainGrid, 1), QStringList{QDate::currentDate().addDays(-1).toString(QStringLiteral("yyyy-MM"))});
    EXPECT_EQ(columnTexts(stat->MainGrid, 2), QStringList{QStringLiteral("1")});
    // A cancelled choice opens nothing.
    scripts.push_back([](QDialog& d) { d.reject(); });
    list->tbGraphClick();
    // Still the window from before: rejecting the choice made no second one.
    EXPECT_EQ(newest<TfrmQueryOutFactoryCar_Stat_QX>(), stat);
}

// The list has 35 fixed columns followed by one for each payment account. The accounts are counted
// from the set itself, under the same three prefixes and without deleted ones, so the test does
// not depend on how many the set comes with.
TEST_F(RepairQueryWindows, TheVehiclesOverviewHasAColumnPerPaymentAccountFilledFromTheServersField)
{
    // The cashier took 120 of WX-2 on the first cash account.
    const QString cash = scalar(QStringLiteral("SELECT SelfID FROM AAAAAAC WHERE SelfID LIKE '0000100003%' AND IFNULL(NodeSum, 0) = 0 "
                                               "AND IFNULL(deleted, 0) = 0 ORDER BY SelfID LIMIT 1")).toString();
    const QString cashName = scalar(QStringLiteral("SELECT LongName FROM AAAAAAC WHERE SelfID = '%1'").arg(cash)).toString();
    const int accounts = scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAAAC WHERE (SelfID LIKE '0000100003%' OR SelfID LIKE "
                                               "'0000100004%' OR SelfID LIKE '0000200007%') AND IFNULL(NodeSum, 0) = 0 AND "
                                               "IFNULL(deleted, 0) = 0")).toInt();
    ASSERT_FALSE(cash.isEmpty());
    // The payment is written straight into the table as one line on the settled order, without
    // going through the cashier's window.
    repairseed::insertRow(*db, QStringLiteral("AAAABXI"),
                          {{QStringLiteral("BillID"), settled}, {QStringLiteral("BillType"), 251}, {QStringLiteral("AccountID"), cash},
                           {QStringLiteral("SumTo"), 120.0}, {QStringLiteral("Orientation"), 9}, {QStringLiteral("LineState"), 1}});
    scripts.push_back(repairtest::formScript<TfrmSimpleSelect_QX>([](TfrmSimpleSelect_QX& d) { d.btnOk->click(); }));
    runMenu("ShowInFactoryCar_QX", {QStringLiteral("905")});
    auto* w = newest<TfrmQueryInFactoryCar_QX>();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->ColumnCount, 35 + accounts);
    int col = -1;
    // Searches from the first account column on, so that a fixed column with the same caption
    // cannot be taken for the account. If none matches, col stays -1 and the assertion below stops
    // the test.
    for (int i = 35; i < w->ColumnCount; ++i)
        if (w->ColumnCaptions[size_t(i)] == cashName)
            col = i;
    ASSERT_GT(col, 0);
    const int row = rowOf(w->MainGrid, 1, QStringLiteral("WX-2"));
    ASSERT_GT(row, 0);
    EXPECT_DOUBLE_EQ(w->MainGrid->GetGridCell(col, row).toDouble(), 120.0);
}

// The overview of every order comes its first row first: the rows past it, their bills and every
// text of the list are the whole list's.
TEST_F(RepairQueryWindows, TheVehiclesOverviewInPartListsTheWholeList)
{
    // Opens the overview and finds it by comparing the windows before and after. newest() would
    // not do here, because two windows of this class are open and visible at once.
    const auto open = [&]() -> TfrmQueryInFactoryCar_QX* {
        const QWidgetList before = QApplication::topLevelWidgets();
        scripts.push_back(repairtest::formScript<TfrmSimpleSelect_QX>([](TfrmSimpleSelect_QX& d) { d.btnOk->click(); }));
        runMenu("ShowInFactoryCar_QX", {QStringLiteral("905")});
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<TfrmQueryInFactoryCar_QX*>(w); f && !before.contains(w))
                return f;
        return nullptr;
    };
    TfrmQueryInFactoryCar_QX* whole = open();
    ASSERT_TRUE(whole);
    const int orders = whole->QueryDataSet.RecordCount();
    ASSERT_EQ(orders, 4);
    // -1 marks a list that came whole; a list that came in part gives its full row count here
    // instead.
    EXPECT_EQ(whole->ListRows, -1);
    // Read before the limit of one row is set, so it holds the texts of the whole list for the
    // comparison at the end.
    const QStringList all = gridalltexts::allTexts(*whole->MainGrid, true);
    // Holds the limit until the end of the test and then puts the former value back, also when an
    // assertion ends the test early.
    const repairtest::OneFirstRow firstRows;
    TfrmQueryInFactoryCar_QX* parted = open();
    ASSERT_TRUE(parted && parted != whole);
    // One record has come, yet the grid already counts all 4 rows; the texts and ids of the rest
    // arrive when they are read.
    EXPECT_EQ(parted->QueryDataSet.RecordCount(), 1);
    EXPECT_EQ(parted->ListRows, orders);
    // The last order, past the first row: the newest order taken in, WX-4; it opens its bill.
    EXPECT_EQ(parted->MainGrid->GetGridCell(1, orders), QStringLiteral("WX-4"));
    // Nothing has scrolled down to this row, so opening it shows that a row past the first knows
    // its own order.
    parted->MainGrid->SetRow(orders);
    parted->MainGridDblClick();
    EXPECT_EQ(opened, QStringList{QStringLiteral("251 %1 E").arg(inShop2)});
    EXPECT_EQ(gridalltexts::differences(gridalltexts::allTexts(*parted->MainGrid, true), all), "");
}

// ---- period statistics ----------------------------------------------------------------------

TEST_F(RepairQueryWindows, APeriodStatisticOpensEmptyAndItsWayChangesMasksAndCaption)
{
    runMenu("ShowRepairStatOutFactory_QX", {QStringLiteral("956")});
    auto* w = newest<TfrmQueryRepairStatOutFactory_QX>();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), qu("出厂统计"));
    EXPECT_TRUE(w->MainGrid->GetGridCell(1, 1).isEmpty());
    // The window sets its period itself, ten days back to today, and waits for tbAnalyseClick
    // before it asks the server.
    EXPECT_EQ(w->dtFrom->text(), QDate::currentDate().addDays(-10).toString(QStringLiteral("yyyy-MM-dd")));
    EXPECT_EQ(w->CounterType->text(), qu("统计方式:按接车员"));
    w->tbAnalyseClick();
    EXPECT_EQ(columnTexts(w->MainGrid, 1), QStringList{qu("李接车")});
    // The print's period is the one analysed.
    EXPECT_EQ(w->StartDateText, w->dtFrom->text());
    EXPECT_EQ(w->EndDateText, w->dtTo->text());
    // One car left in the period, WX-3. The three others have no OutDate.
    EXPECT_EQ(columnTexts(w->MainGrid, 2), QStringList{QStringLiteral("1")});
    QAction* month = w->findChild<QAction*>(QStringLiteral("itMonth"));
    ASSERT_TRUE(month);
    month->trigger();
    EXPECT_EQ(w->CounterType->text(), qu("统计方式:按月份"));
    // By month the date fields shorten to year and month; changing to a way that counts by day
    // below brings back the full date of today.
    EXPECT_EQ(w->dtTo->text(), QDate::currentDate().toString(QStringLiteral("yyyy-MM")));
    // The column's caption is looked up through its data index, since the position on screen can
    // differ from it.
    EXPECT_EQ(w->MainGrid->GridCol(w->MainGrid->GetColByColIndex(1))->Caption(), qu("月份"));
    w->findChild<QAction*>(QStringLiteral("itCarType"))->trigger();
    EXPECT_EQ(w->dtTo->text(), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    // 支付方式日统计 shows 现金 except for the internal account.
    runMenu("ShowRepairStatPaymentDay_QX", {QStringLiteral("946")});
    auto* pay = newest<TfrmQueryRepairStatPeriodSum_QX>();
    ASSERT_TRUE(pay);
    EXPECT_EQ(pay->ColumnCount, 5);
    pay->cbAccountType->setCurrentText(qu("内部账"));
    pay->tbAnalyseClick();
    // One column fewer than before, because the internal account has no cash column.
    EXPECT_EQ(pay->ColumnCount, 4);
    EXPECT_EQ(pay->AccountClass, 2);
}

// Runs the day window over the current month and the month window over the same month, then
// compares the sums of one column. WX-2, settled today, falls into the current month on whichever
// day the test runs, so the sums are not empty.
TEST_F(RepairQueryWindows, TheDaysOfAMonthInTheChargeAndProfitWindowsAddUpToTheMonth)
{
    const QString monthText = QDate::currentDate().toString(QStringLiteral("yyyy-MM"));
    const QDate first(QDate::currentDate().year(), QDate::currentDate().month(), 1);
    // Sets the period by hand and analyses it. EXPECT_TRUE is used because the lambda returns a
    // value, and ASSERT macros work only where nothing is returned.
    const auto analyse = [&](const char* target, const char* right, const QString& from, const QString& to) {
        runMenu(target, {QString::fromLatin1(right)});
        auto* w = newest<TfrmQueryRepairStatPeriodSum_QX>();
        EXPECT_TRUE(w);
        w->dtFrom->setText(from);
        w->dtTo->setText(to);
        w->tbAnalyseClick();
        return w;
    };
    const QString dayFrom = first.toString(QStringLiteral("yyyy-MM-dd"));
    // The first of the next month less one day gives the last day whatever the length of the
    // month: from 2024-02-01 to 2024-03-01 and back to 2024-02-29.
    const QString dayTo = first.addMonths(1).addDays(-1).toString(QStringLiteral("yyyy-MM-dd"));
    // (day window, month window, column of the total in both)
    const struct {
        const char* day;
        const char* month;
        int col;
    } cases[] = {
        {"ShowRepairStatExesDay_QX", "ShowRepairStatExesMonth_QX", 12},
        {"ShowRepairStatExesDay_QX", "ShowRepairStatExesMonth_QX", 3},
        {"ShowRepairStatProfitDay_QX", "ShowRepairStatProfitMonth_QX", 12},
    };
    for (const auto& c : cases) {
        auto* days = analyse(c.day, "945", dayFrom, dayTo);
        // The day and month windows are of one class. Hiding this one leaves the month window as
        // the one newest() can find, while its grid can still be summed.
        days->hide();
        auto* month = analyse(c.month, "949", monthText, monthText);
        EXPECT_DOUBLE_EQ(gridSum(days->MainGrid, c.col), gridSum(month->MainGrid, c.col)) << c.day << " " << c.col;
        EXPECT_LE(columnTexts(month->MainGrid, 1).size(), 1);
        // Two empty grids would agree as well, so the sum itself must be above 0.
        EXPECT_GT(gridSum(month->MainGrid, c.col), 0) << c.month;
        days->close();
        month->close();
    }
    // The settlement windows send the account letter: the customer's charges only.
    runMenu("ShowRepairStatCheckOutMonth_QX", {QStringLiteral("951")});
    auto* settle = newest<TfrmQueryRepairStatCheckOut_QX>();
    ASSERT_TRUE(settle);
    EXPECT_EQ(settle->ColumnCount, 43);
    settle->cbAccountType->setCurrentText(qu("客户账"));
    // Starts in yesterday's month so that WX-3, settled yesterday, is taken in on the first of a
    // month too. The sum below is 100 of WX-2 and 200 of WX-3.
    settle->dtFrom->setText(QDate::currentDate().addDays(-1).toString(QStringLiteral("yyyy-MM")));
    settle->dtTo->setText(monthText);
    settle->tbAnalyseClick();
    EXPECT_EQ(settle->AccountLetter, QStringLiteral("C"));
    EXPECT_DOUBLE_EQ(gridSum(settle->MainGrid, 14), 300.0); // 结算工时金额
}

// ---- end to end: an order typed into its window is found by the queries -------------------

class RepairQueryFlow : public repairtest::RepairFlowTest {
protected:
    // The clerk and the car entered at the main window's menu; the windows after stand on their own.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startFlow(QStringLiteral("rqf"), qu("接车员乙"), QStringLiteral("沪C777")));
        // With no main window left, the order and list windows opened by the test are top-level
        // windows, which is where orderWindows() looks for them.
        closeMainWindow();
    }
    // Closes the order windows, then deletes the query windows, and leaves the rest to the base.
    // The base closes both kinds of its own windows again, which does nothing for a main window
    // already gone.
    void TearDown() override
    {
        closeBillWindows();
        QList<QPointer<QWidget>> windows;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<TfrmBaseQueryForm*>(w))
                windows << w;
        for (const QPointer<QWidget>& w : windows)
            delete w.data();
        RepairFlowTest::TearDown();
    }
    // Gives the visible order windows in the order Qt lists them. A window that was closed but not
    // yet deleted is left out, so the count is of those a user would see.
    static QList<TfrmRepairOrder_QX*> orderWindows()
    {
        QList<TfrmRepairOrder_QX*> out;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<TfrmRepairOrder_QX*>(w); f && f->isVisible())
                out << f;
        return out;
    }
};

// No recorder is registered in this fixture, so the double-click in the list goes through to a
// real order window, whose BillID is then compared with the saved one.
TEST_F(RepairQueryFlow, AQuoteSavedInItsWindowIsInTheQuoteListAndTheOrderQueryAndOpensFromThem)
{
    ASSERT_TRUE(OpenNewBill_QX(nullptr, 251, 0));
    ASSERT_EQ(orderWindows().size(), 1);
    TfrmRepairOrder_QX* w = orderWindows().first();
    ASSERT_NO_FATAL_FAILURE(receiveCar(w, QStringLiteral("沪C777"), qu("接车员乙")));
    typeHeaderField(w, 1001, QStringLiteral("WX-Q-1"));
    // The dialog shown on saving is worked by the texts on its buttons. The choice of a quote is
    // set in a loop of its own before any button is pressed, since pressing 确定 ends the dialog
    // with whatever is chosen then.
    scripts.push_back([](QDialog& d) {
        for (QRadioButton* r : d.findChildren<QRadioButton*>())
            if (r->text() == qu("预约/报价单(&Q)"))
                r->setChecked(true);
        for (QPushButton* b : d.findChildren<QPushButton*>())
            if (b->text() == qu("确定(&S)"))
                b->click();
    });
    w->tbSave->trigger();
    // Positive once the order has been stored. It is copied before the window closes, as `w` is
    // not used after that.
    const int saved = w->BillID;
    ASSERT_GT(saved, 0);
    w->close();
    // 预约报价 lists it; a double-click opens it in an order window of its own.
    for (const auto& [name, open] : RepairQueryMenuTargets())
        if (QByteArray(name) == "ShowRepairBillsByStep")
            open({QStringLiteral("1002"), QStringLiteral("251"), QStringLiteral("1"), QStringLiteral("0")});
    TfrmQueryBillStepCar_QX* list = LastRepairStepList();
    ASSERT_TRUE(list);
    const int row = rowOf(list->MainGrid, 1, QStringLiteral("WX-Q-1"));
    ASSERT_GT(row, 0);
    EXPECT_EQ(list->MainGrid->GetGridCell(3, row), QStringLiteral("沪C777"));
    EXPECT_EQ(list->MainGrid->GetGridCell(8, row), qu("接车员乙"));
    list->MainGrid->SetRow(row);
    list->MainGridDblClick();
    ASSERT_FALSE(orderWindows().isEmpty());
    EXPECT_EQ(orderWindows().last()->BillID, saved);
    // The order query of the last 30 days finds it too.
    scripts.push_back(repairtest::formScript<TFnostrum_QX>([](TFnostrum_QX& f) { f.btnOk->click(); }));
    TfrmQueryBill_QX* query = ShowRepairBillQuery(901, 251);
    EXPECT_GT(rowOf(query->MainGrid, 1, QStringLiteral("WX-Q-1")), 0);
}

} // namespace
