// Row operations of the repair-order grids: merging rows of the same part, a required part issued
// into the issued parts (and through the order's save taking stock once, back on reversal),
// a package's items and parts added below the rows in use, and a repair item's parts offered.
#include "repair/tests/RepairBillFixture.h"
#include "repair/tests/RepairOrderSeed.h"
#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "core/util/NumberUtils.h"
#include "core/login/LoginContext.h"
#include "core/server/Calls.h"
#include "forms/ModalHook.h"
#include "repair/RepairPicker_QX.h"
#include "repair/order/RepairBatchAllot_QX.h"
#include "repair/order/RepairBillMenus_QX.h"
#include "repair/order/RepairModifyDialogs_QX.h"
#include "repair/order/RepairPlanSelect_QX.h"
#include "repair/order/RepairReception_QX.h"
#include "repair/order/RepairGridLayout_QX.h"
#include "repair/order/RepairGridPick_QX.h"
#include "repair/order/RepairOrderWindow_QX.h"
#include "repair/workshop/RepairRowOps_QX.h"
#include "server/methods/repair/repair_order.h"
#include "server/store/Db.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

namespace {

using namespace repairtest;

// A grid of one kind with its link grid; cells "c<design>" and link cells "h<n>".
struct OpsGrid {
    // Turns the link grid on before the columns are laid out, because fill() and link() both go
    // through LinkGrid(). The layout is always that of order type 251; only the grid kind varies.
    explicit OpsGrid(int kind)
    {
        grid.SetCreateLinkGrid(true);
        InitBillGridColumns_QX(&grid, 251, kind);
    }
    // The first letter picks the grid and the rest is the column number: "h13" writes column 13 of
    // the link grid, "c14" column 14 of the grid itself. Any letter other than 'h' means the
    // visible grid, and a tail that is not a number becomes column 0, so a mistyped key writes
    // there silently.
    void fill(int row, std::initializer_list<std::pair<const char*, const char*>> cells)
    {
        for (const auto& [where, text] : cells)
            (where[0] == 'h' ? grid.LinkGrid() : &grid)->SetGridCell(QString::fromLatin1(where + 1).toInt(), row,
                                                                     QString::fromUtf8(text));
    }
    // Column comes before row in cell() and link(), as in GetGridCell, while fill() takes the row
    // first.
    QString cell(int col, int row) const { return grid.GetGridCell(col, row); }
    QString link(int col, int row) const { return grid.LinkGrid()->GetGridCell(col, row); }
    TStringExGrid grid;
};

// Accepts null and then returns an empty list, so the result of RowCommandMenu can be passed
// straight in even where a row has no menu. isVisible() is the action's own flag, so the menu need
// not be open on screen. The order of the items is kept, and the comparisons check it too.
QStringList visibleItems(QMenu* menu)
{
    QStringList texts;
    if (menu)
        for (QAction* a : menu->actions())
            if (a->isVisible() && !a->isSeparator())
                texts << a->text();
    return texts;
}

// Returns an action even when the text is missing: the test is marked failed and an unconnected
// static action comes back, so a following trigger() does nothing instead of dereferencing null.
// The menu itself must not be null.
QAction* item(QMenu* menu, const char* text)
{
    for (QAction* a : menu->actions())
        if (a->text() == QString::fromUtf8(text))
            return a;
    ADD_FAILURE() << text;
    static QAction none;
    return &none;
}

// Fixture for the tests that start from grids or from whole order windows. The database and the
// client start anew through the base class, while options, parameters and row commands are
// process-wide and have to be put back by hand.
class RepairRowOps : public RepairBillWindowTest {
protected:
    // A fatal failure while the client starts returns here before the windows are installed. The
    // test body is then skipped, but TearDown still runs.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startRepairClient(QStringLiteral("ops")));
        installBillWindows();
    }
    void TearDown() override
    {
        // The tests switch on options 173 and 207 and place their one system parameter in the last
        // cache slot. Left set, they would change the outcome of whichever test runs next, so they
        // are cleared before the base class shuts down.
        SetSysOption(173, false);
        SetSysOption(207, false);
        SetSysParamEntry(kSysParamCacheSize - 1, QString(), QString());
        RepairRowCommands() = {};
        RepairBillWindowTest::TearDown();
    }
    // Reads one value straight from the database, past the windows and their grids, so an
    // assertion on it shows what was really saved.
    QVariant value(const QString& sql, const QVariantList& binds = {}) { return store::scalar(db->handle(), sql, binds); }
};

// Each case puts one part in rows 1 and 3, leaves row 2 empty and puts another part in row 4. The
// expected list holds the quantities left after merging: 2 and 3 give 5, followed by the other
// part's 1.
TEST_F(RepairRowOps, RowsOfTheSamePartPriceAndDiscountMergeIntoTheFirst)
{
    const struct {
        const char* what;
        // Decides the fate of a row whose merged quantity is 0. In the cases 2 and -2 cancel out:
        // with the option off the row stays with 0, with it on the row goes and only the second
        // part's 1 remains.
        bool option173;
        // Compared as text, not as a number: "35.00" does not match "35", so those two rows stay
        // apart with 2 and 3.
        const char* price2;
        const char* quantity2;
        QStringList quantities; // of the merged rows, in order
    } rows[] = {
        {"same texts", false, "35", "3", {QStringLiteral("5"), QStringLiteral("1")}},
        {"price written otherwise", false, "35.00", "3", {QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("1")}},
        {"taken back to nothing", false, "35", "-2", {QStringLiteral("0"), QStringLiteral("1")}},
        {"nothing removed with 173", true, "35", "-2", {QStringLiteral("1")}},
    };
    for (const auto& r : rows) {
        SetSysOption(173, r.option173);
        OpsGrid g(rgIssuedParts);
        // In the issued-parts grid link column 0 is the stored row's id, link 6 the part and link
        // 13 the stock; visible columns 14, 15 and 17 are quantity, price and discount.
        g.fill(1, {{"h0", "41"}, {"h6", "P1"}, {"h9", "3"}, {"h13", "K1"}, {"c14", "2"}, {"c15", "35"}, {"c17", "1"}});
        // A row without a part between them disappears.
        g.fill(3, {{"h0", "42"}, {"h6", "P1"}, {"h9", "3"}, {"h13", "K1"}, {"c14", r.quantity2}, {"c15", r.price2}, {"c17", "1"}});
        // A different part with id "0", meaning not saved yet. It has to survive each case and
        // move up behind the merged rows.
        g.fill(4, {{"h0", "0"}, {"h6", "P2"}, {"h9", "3"}, {"h13", "K1"}, {"c14", "1"}, {"c15", "8"}, {"c17", "1"}});
        QStringList deleted;
        // The result is true even when no two rows matched, as in the "35.00" case; it does not
        // tell whether anything was merged.
        ASSERT_TRUE(MergeSameGridRows_QX(&g.grid, rgIssuedParts, &deleted)) << r.what;
        QStringList quantities;
        // Stops at the first row without a part link, so a gap left between the rows would cut the
        // list short and fail the comparison. The numbers are parsed and printed again, which
        // makes "5" and "5.00" equal.
        for (int row = 1; row < g.grid.RowCount() && !g.link(6, row).isEmpty(); ++row)
            quantities << QString::number(ParseFloat(g.cell(14, row)));
        EXPECT_EQ(quantities, r.quantities) << r.what;
        // The price text tells the two outcomes apart: with "35" row 3 was absorbed and its id 42
        // is reported, with "35.00" nothing was absorbed and the list stays empty.
        if (QString::fromLatin1(r.price2) == QLatin1String("35")) {
            // The absorbed stored row is deleted with the next save; the first one keeps its id.
            EXPECT_TRUE(deleted.contains(QStringLiteral("42"))) << r.what;
            // With option 173 the first row is gone and row 1 holds the other part, so its id and
            // amount can be checked only with the option off.
            if (!r.option173) {
                EXPECT_EQ(g.link(0, 1), QStringLiteral("41")) << r.what;
                // Column 16 is the amount, worked out again from the merged quantity: 35 * (2 + 3)
                // = 175, and 35 * (2 - 2) = 0 in the case that cancels out.
                EXPECT_DOUBLE_EQ(ParseFloat(g.cell(16, 1)), 35 * (2 + QString::fromLatin1(r.quantity2).toDouble())) << r.what;
            }
        } else {
            EXPECT_TRUE(deleted.isEmpty()) << r.what;
        }
    }
}

// Rows 1 and 2 agree in every key; row 3 differs only in link column 8, the reference to the
// repair item, and so has to stay a row of its own.
TEST_F(RepairRowOps, MergingRequiredPartsKeysOnTheItemAndTheUnit)
{
    OpsGrid g(rgRequiredParts);
    // The required-parts grid has its own columns: 10 quantity, 11 price, 12 amount, 13 discount,
    // 14 discounted price and 15 discounted amount. Columns 12, 14 and 15 are left empty here so
    // that the merge has to fill them.
    g.fill(1, {{"h0", "0"}, {"h6", "P1"}, {"h9", "3"}, {"h8", "-1"}, {"h11", "U1"}, {"c10", "1"}, {"c11", "10"}, {"c13", "0.9"}});
    g.fill(2, {{"h0", "0"}, {"h6", "P1"}, {"h9", "3"}, {"h8", "-1"}, {"h11", "U1"}, {"c10", "4"}, {"c11", "10"}, {"c13", "0.9"}});
    g.fill(3, {{"h0", "0"}, {"h6", "P1"}, {"h9", "3"}, {"h8", "-2"}, {"h11", "U1"}, {"c10", "1"}, {"c11", "10"}, {"c13", "0.9"}});
    // The list of deleted ids is optional. These rows have id "0", so there is no stored row to
    // delete.
    ASSERT_TRUE(MergeSameGridRows_QX(&g.grid, rgRequiredParts));
    // Quantity 1 + 4 = 5, amount 5 * 10 = 50, discounted price 10 * 0.9 = 9, discounted amount 9 *
    // 5 = 45.
    EXPECT_DOUBLE_EQ(ParseFloat(g.cell(10, 1)), 5);
    EXPECT_DOUBLE_EQ(ParseFloat(g.cell(12, 1)), 50);
    EXPECT_DOUBLE_EQ(ParseFloat(g.cell(14, 1)), 9);
    EXPECT_DOUBLE_EQ(ParseFloat(g.cell(15, 1)), 45);
    // The absorbed second row closes up, which moves the third row into row 2.
    EXPECT_EQ(g.link(8, 2), QStringLiteral("-2")) << "another item's part stays apart";
}

// Any grid kind outside the two kinds of part grid is refused with a message and a false result,
// and its rows are left as they were.
TEST_F(RepairRowOps, TheMergeOnAnotherGridOnlyTellsWhereItWorks)
{
    OpsGrid g(rgRepairItems);
    g.fill(1, {{"h0", "0"}, {"c2", "更换机油"}});
    // Has to exist before the call, since it catches the message box that the call opens.
    ScopedMessageAnswers answers;
    EXPECT_FALSE(MergeSameGridRows_QX(&g.grid, rgRepairItems));
    EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("此功能，只用用于需求配件表格和领用配件表格的合并！")});
    EXPECT_EQ(g.cell(2, 1), QStringLiteral("更换机油"));
}

// The user's way: a stored order in the workshop opened in its window, a required part issued,
// the order saved twice and then reversed.
TEST_F(RepairRowOps, AnIssuedRequiredPartTakesStockOnceAndGivesItBackOnReversal)
{
    const QString stock = addTreeRow(QStringLiteral("AAAAAEO"), QStringLiteral("00000"), QStringLiteral("K01"), QStringLiteral("配件库"));
    const QString part = addTreeRow(QStringLiteral("AAAAAFT"), QStringLiteral("00000"), QStringLiteral("P01"), QStringLiteral("刹车片"),
                                    {{QStringLiteral("PriceRetail"), 50.0}, {QStringLiteral("IntoPrice"), 20.0}});
    const QString owner = addTreeRow(QStringLiteral("AAAAABY"), QStringLiteral("00000"), QStringLiteral("C01"), QStringLiteral("王五"));
    // Ten pieces on hand at a cost of 20. Issuing 4 must leave 6, and the reversal must bring back
    // 10.
    repairseed::insertRow(*db, QStringLiteral("AAAAAEY"),
                          {{QStringLiteral("WareID"), part}, {QStringLiteral("StockID"), stock}, {QStringLiteral("Quantity"), 10.0},
                           {QStringLiteral("Price"), 20.0}, {QStringLiteral("SumTo"), 200.0}});
    const qint64 cClass = repairseed::insertRow(*db, QStringLiteral("AAAABXD"),
                                                {{QStringLiteral("CodeName"), QStringLiteral("01")},
                                                 {QStringLiteral("LongName"), QStringLiteral("客户")},
                                                 {QStringLiteral("AccountCode"), QStringLiteral("C")}});
    const QString clerk = addTreeRow(QStringLiteral("AAAAADG"), QStringLiteral("00000"), QStringLiteral("E01"), QStringLiteral("接车员甲"));
    const qint64 car = addCar(QStringLiteral("沪A1"));
    // The order is at step 2, where the workshop can still issue parts to it. It is tied to the
    // car, the owner and the clerk added above.
    const qint64 order = repairseed::addOrder(*db, 251,
                                              {{QStringLiteral("Number"), QStringLiteral("WX-1")},
                                               {QStringLiteral("Date"), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd 09:00:00"))},
                                               {QStringLiteral("ClientID"), owner},
                                               {QStringLiteral("PersonID"), clerk},
                                               {QStringLiteral("Draft"), 2}},
                                              {{QStringLiteral("CarID"), QString::number(car)}, {QStringLiteral("BillStep"), 2},
                                               {QStringLiteral("CClientID"), owner}});
    // The amounts agree with each other: 4 * 35 = 140, 35 * 0.9 = 31.5 and 4 * 31.5 = 126. The
    // price of 35 differs from the part's retail price of 50 on purpose, so the assertions show
    // which of the two was taken over.
    repairseed::addLine(*db, server::repairorder::kRequiredParts, order,
                        {{QStringLiteral("WareID"), part}, {QStringLiteral("AccountTypeID"), cClass},
                         {QStringLiteral("RequestQuantity"), 4.0}, {QStringLiteral("Price"), 35.0},
                         {QStringLiteral("SumTo"), 140.0}, {QStringLiteral("Discount"), 0.9},
                         {QStringLiteral("DiscountPrice"), 31.5}, {QStringLiteral("DiscountSumTo"), 126.0}});
    // Supplies the default stock. The issued row gets its stock link from here, as the required
    // part has none of its own.
    SetSysParamEntry(kSysParamCacheSize - 1, QStringLiteral("BillDefStockID"), stock);
    // Queries the database anew on each call, so the same lambda can be used after the save, the
    // second save and the reversal.
    const auto onHand = [&] {
        return value(QStringLiteral("SELECT SUM(Quantity) FROM AAAAAEY WHERE WareID = ?"), {part}).toDouble();
    };

    // Opening with 'E' leaves the order in browse state; tbEdit then starts the editing that
    // issuing a part needs.
    auto* w = OpenRepairBill(251, int(order), QLatin1Char('E'));
    ASSERT_TRUE(w);
    w->tbEdit->trigger();
    TStringExGrid* need = w->Grid(rgRequiredParts);
    TStringExGrid* issued = w->Grid(rgIssuedParts);
    ASSERT_TRUE(need && issued);
    // 领用配件 from the required part's row menu.
    InstallRepairRowCommands();
    // The menu is built for the grid's current row, so the row has to be set before RowCommandMenu
    // is asked for it.
    need->SetRow(1);
    QMenu* menu = w->RowCommandMenu(need);
    ASSERT_TRUE(menu);
    EXPECT_EQ(visibleItems(menu), (QStringList{QStringLiteral("删除当前行"), QStringLiteral("领用配件"),
                                               QStringLiteral("查看商品信息"), QStringLiteral("商品库存状况"),
                                               QStringLiteral("动态库存状况"), QStringLiteral("经营历程查询"),
                                               QStringLiteral("单据草稿查询"), QStringLiteral("从套餐提取")}));
    item(menu, "领用配件")->trigger();
    // Issuing writes into the other grid and has to mark it modified, because the change was not
    // typed there by the user.
    EXPECT_TRUE(w->GetGridModified(rgIssuedParts));
    EXPECT_EQ(visibleItems(w->RowCommandMenu(w->Grid(rgPlusItems))), QStringList{QStringLiteral("删除当前行")})
        << "an empty extra-items row offers only its deletion";
    issued->SetRow(1);
    EXPECT_TRUE(visibleItems(w->RowCommandMenu(issued)).contains(QStringLiteral("删除当前行"))) << "an unsaved issued part";
    // The required row's quantity, price, discount and amounts, not the retail price.
    EXPECT_EQ(issued->GetGridCell(2, 1), QStringLiteral("刹车片"));
    // Quantity 4, price 35 and discount 0.9 are copied and the discounted amount is 126. Had the
    // part's own record been the source, the price would read 50.
    EXPECT_DOUBLE_EQ(ParseFloat(issued->GetGridCell(14, 1)), 4);
    EXPECT_DOUBLE_EQ(ParseFloat(issued->GetGridCell(15, 1)), 35);
    EXPECT_DOUBLE_EQ(ParseFloat(issued->GetGridCell(17, 1)), 0.9);
    EXPECT_DOUBLE_EQ(ParseFloat(issued->GetGridCell(19, 1)), 126);
    EXPECT_EQ(issued->LinkGrid()->GetGridCell(13, 1), stock);
    {
        // No answers are queued, and the check inside the block requires that saving raises no
        // message at all.
        ScopedMessageAnswers answers;
        w->tbSave->trigger();
        EXPECT_TRUE(answers.texts().isEmpty()) << answers.texts().join(QLatin1Char('|')).toStdString();
    }
    EXPECT_DOUBLE_EQ(onHand(), 6);
    // Saved again unchanged, the part does not leave a second time.
    w->tbEdit->trigger();
    // The menu depends on whether the row is stored: before the save it offered deletion,
    // afterwards it offers the serial numbers instead. The row is set again because the save lies
    // in between.
    issued->SetRow(1);
    EXPECT_FALSE(visibleItems(w->RowCommandMenu(issued)).contains(QStringLiteral("删除当前行"))) << "a saved issued part";
    EXPECT_TRUE(visibleItems(w->RowCommandMenu(issued)).contains(QStringLiteral("编辑商品序号")));
    w->tbSave->trigger();
    EXPECT_DOUBLE_EQ(onHand(), 6);
    {
        // Two confirmations are answered with OK on the way to the reversal. The answers are in
        // place before tbDel is triggered, since the boxes open inside that call.
        ScopedMessageAnswers answers({QStringLiteral("myok"), QStringLiteral("myok")});
        w->tbDel->trigger();
    }
    EXPECT_DOUBLE_EQ(onHand(), 10);
}

// Both calls must return false: the part is unknown in the database, and later the target grid has
// no row left as well.
TEST_F(RepairRowOps, IssuingWithoutAFreeRowOrAKnownPartWritesNothing)
{
    OpsGrid need(rgRequiredParts);
    OpsGrid issued(rgIssuedParts);
    // The target is not passed directly: IssueRequiredPart_QX finds the issued-parts grid through
    // master.Grids, so the entry must be set before the call.
    TBillMasterRecord master;
    master.Grids[rgIssuedParts] = &issued.grid;
    need.fill(1, {{"h0", "0"}, {"h6", "nosuchpart"}, {"c10", "4"}});
    EXPECT_FALSE(IssueRequiredPart_QX(&need.grid, 0, 251, master, 1));
    EXPECT_TRUE(issued.link(0, 1).isEmpty());
    // An id in link column 0 alone makes a row count as used, even with all visible cells empty.
    // Row 0 is the header, so the loop starts at 1 and a result of 0 from SelectFirstEmptyRow_QX
    // can mean that no row is free.
    for (int r = 1; r < issued.grid.RowCount(); ++r)
        issued.fill(r, {{"h0", "7"}});
    EXPECT_EQ(SelectFirstEmptyRow_QX(&issued.grid), 0);
    EXPECT_FALSE(IssueRequiredPart_QX(&need.grid, 0, 251, master, 1));
}

TEST_F(RepairRowOps, APackageFillsTheRowsBelowThoseInUseEachMarkedNew)
{
    const qint64 item = repairseed::insertRow(*db, QStringLiteral("AAAACAI"),
                                              {{QStringLiteral("CodeName"), QStringLiteral("J01")},
                                               {QStringLiteral("LongName"), QStringLiteral("更换机油")}});
    const QString part = addTreeRow(QStringLiteral("AAAAAFT"), QStringLiteral("00000"), QStringLiteral("P01"), QStringLiteral("机滤"));
    const qint64 package = repairseed::insertRow(*db, QStringLiteral("AAAABZW"), {{QStringLiteral("CodeName"), QStringLiteral("T01")}});
    // Quantities 1, 2 and 3 at a price of 50 give amounts of 50, 100 and 150. The different
    // amounts make the order of the added rows visible.
    for (int n = 0; n < 3; ++n)
        repairseed::insertRow(*db, QStringLiteral("RepairPackageItem"),
                              {{QStringLiteral("PackageID"), package}, {QStringLiteral("RepairID"), item},
                               {QStringLiteral("WorkTypeName"), QStringLiteral("机修")}, {QStringLiteral("Quantity"), 1.0 + n},
                               {QStringLiteral("Price"), 50.0}, {QStringLiteral("SumTo"), 50.0 * (1 + n)}});
    repairseed::insertRow(*db, QStringLiteral("RepairPackagePart"),
                          {{QStringLiteral("PackageID"), package}, {QStringLiteral("PartID"), part},
                           {QStringLiteral("Quantity"), 2.0}, {QStringLiteral("Price"), 15.0}, {QStringLiteral("SumTo"), 30.0}});
    OpsGrid items(rgRepairItems);
    // One stored row with id 11 and one unsaved row with id "0". Both are in use, since only an
    // empty id marks a free row, so the package has to start at row 3.
    items.fill(1, {{"h0", "11"}, {"c2", "甲"}});
    items.fill(2, {{"h0", "0"}, {"c2", "乙"}});
    // The result is the number of rows added, and the two rows above must keep their texts.
    EXPECT_EQ(AddRowsFromPackage_QX(&items.grid, 251, rgRepairItems, QString::number(package), nullptr), 3);
    EXPECT_EQ(items.cell(2, 1), QStringLiteral("甲"));
    EXPECT_EQ(items.cell(2, 2), QStringLiteral("乙"));
    // New rows carry id "0" so that the next save inserts them. The amount follows the package
    // order: row 3 gives 50 * 1, row 4 gives 50 * 2 and row 5 gives 50 * 3.
    for (int r = 3; r <= 5; ++r) {
        EXPECT_EQ(items.link(0, r), QStringLiteral("0")) << r;
        EXPECT_EQ(items.cell(1, r), QStringLiteral("J01")) << r;
        EXPECT_EQ(items.link(2, r), QString::number(item)) << r;
        EXPECT_DOUBLE_EQ(ParseFloat(items.cell(12, r)), 50.0 * (r - 2)) << r;
    }
    // The grid kind selects which half of the package is read: the same package gives three rows
    // for repair items and one for issued parts, whose amount is 2 * 15 = 30.
    OpsGrid parts(rgIssuedParts);
    EXPECT_EQ(AddRowsFromPackage_QX(&parts.grid, 251, rgIssuedParts, QString::number(package), nullptr), 1);
    EXPECT_EQ(parts.cell(1, 1), QStringLiteral("P01"));
    EXPECT_EQ(parts.link(6, 1), part);
    EXPECT_DOUBLE_EQ(ParseFloat(parts.cell(19, 1)), 30);
    // The extra-items grid takes nothing from a package; the result is 0 rather than an error.
    OpsGrid other(rgPlusItems);
    EXPECT_EQ(AddRowsFromPackage_QX(&other.grid, 251, rgPlusItems, QString::number(package), nullptr), 0);
}

TEST_F(RepairRowOps, AnItemsPartsAreOfferedOnRepairOrdersOnlyAfterYes)
{
    const QString part = addTreeRow(QStringLiteral("AAAAAFT"), QStringLiteral("00000"), QStringLiteral("P01"), QStringLiteral("机滤"),
                                    {{QStringLiteral("UnitName0"), QStringLiteral("个")}});
    repairseed::insertRow(*db, QStringLiteral("AAAAAEY"), {{QStringLiteral("WareID"), part}, {QStringLiteral("Quantity"), 7.0}});
    // The part hangs on price row 5, the id that is later passed to OfferItemRequiredParts_QX.
    repairseed::insertRow(*db, QStringLiteral("AAAACAK"),
                          {{QStringLiteral("RepairTimeID"), 5}, {QStringLiteral("PartID"), part},
                           {QStringLiteral("Quantity"), 2.0}, {QStringLiteral("Price"), 15.0}});
    OpsGrid items(rgRepairItems);
    OpsGrid need(rgRequiredParts);
    // The item's link columns 1 and 4 reappear in the offered part: "3" as "-3" in link column 8,
    // "9" unchanged in link column 9.
    items.fill(1, {{"h0", "0"}, {"h1", "3"}, {"c2", "更换机油"}, {"c3", "01"}, {"h4", "9"}, {"h5", "C"}});
    // The offered parts belong to the item in the current row, so the row is set before the offer.
    items.grid.SetRow(1);
    TBillMasterRecord master;
    master.Grids[rgRepairItems] = &items.grid;
    master.Grids[rgRequiredParts] = &need.grid;
    SetSysOption(207, true);
    const struct {
        int billType;
        const char* answer;
        int filled;
        int questions;
    } rows[] = {{255, "myok", 0, 0}, {251, "mycancel", 0, 1}, {251, "myok", 1, 1}};
    for (const auto& r : rows) {
        // Created anew for each case so that shown() counts only that case's questions. The first
        // case expects none although an answer is ready.
        ScopedMessageAnswers answers({QString::fromLatin1(r.answer)});
        EXPECT_EQ(OfferItemRequiredParts_QX(r.billType, 5, master), r.filled) << r.billType << r.answer;
        EXPECT_EQ(answers.shown().size(), r.questions) << r.billType << r.answer;
    }
    // Column 15 is 2 * 15 = 30 and column 18 the 7 pieces on hand. Column 26 names the repair item
    // the part belongs to.
    EXPECT_EQ(need.cell(1, 1), QStringLiteral("P01"));
    EXPECT_EQ(need.cell(5, 1), QStringLiteral("个"));
    EXPECT_EQ(need.cell(26, 1), QStringLiteral("更换机油"));
    EXPECT_DOUBLE_EQ(ParseFloat(need.cell(15, 1)), 30);
    EXPECT_DOUBLE_EQ(ParseFloat(need.cell(18, 1)), 7);
    EXPECT_EQ(need.link(8, 1), QStringLiteral("-3"));
    EXPECT_EQ(need.link(9, 1), QStringLiteral("9"));
}

} // namespace

// The header label menus by order type: which label offers the car, owner, insurer or claim-unit
// items, and the payer the receivables item then opens.
TEST_F(RepairRowOps, HeaderLabelsOfferTheRecordsOfTheirFieldByOrderType)
{
    // One label of one order type and the menu items it should offer, in menu order. An empty list
    // means that no item may be shown.
    struct Case {
        int billType, labelTag;
        bool withCar;
        QStringList items;
    };
    const QString car = QStringLiteral("车辆信息"), history = QStringLiteral("车辆历史查询");
    const QString owner = QStringLiteral("车主信息"), ownerRcv = QStringLiteral("车主应收应付");
    const QString insurer = QStringLiteral("保险公司信息"), insurerRcv = QStringLiteral("保险公司应收应付");
    const QString claim = QStringLiteral("索赔单位信息"), claimRcv = QStringLiteral("索赔单位应收应付");
    // The same field has another label tag by order type: the car is 1002 on 251 but 1003 on 253,
    // the claim unit 1030 and 1046. A tag that works on one type offers nothing on another, as
    // 1030 on 254 shows, and without a car even the car label stays empty.
    const Case cases[] = {
        {251, 1002, true, {car, history}},
        {251, 1002, false, {}},
        {251, 1035, true, {owner, ownerRcv}},
        {251, 1020, true, {insurer, insurerRcv}},
        {251, 1030, true, {claim, claimRcv}},
        {252, 1035, true, {}},
        {253, 1003, true, {car, history}},
        {253, 1020, true, {}},
        {253, 1046, true, {claim, claimRcv}},
        {254, 1047, true, {insurer, insurerRcv}},
        {254, 1030, true, {}},
        {255, 1003, true, {}},
        {171, 1002, true, {}},
    };
    QMenu menu;
    // Built once and used for each order type below; ShowHeaderMenuItems_QX alone decides which
    // items appear.
    BuildHeaderMenu_QX(nullptr, &menu, 251);
    TBillMasterRecord master;
    // Three different ids, so the one passed to the receivables link shows which payer was chosen.
    master.CClientID = QStringLiteral("C1");
    master.PClientID = QStringLiteral("P1");
    master.WClientID = QStringLiteral("W1");
    for (const Case& c : cases) {
        QObject label;
        // Labels carry their tag raised by 10000 in the "ycbTag" property, so tag 1002 is stored
        // as 11002. A bare QObject with that property is enough here.
        label.setProperty("ycbTag", c.labelTag + 10000);
        master.CarID = c.withCar ? 7 : 0;
        // Hides everything first, so an item that is visible after the call was shown by this call
        // and is not left over from the previous case.
        for (QAction* a : menu.actions())
            a->setVisible(false);
        ShowHeaderMenuItems_QX(&label, &menu, c.billType, 1, master, 0);
        EXPECT_EQ(visibleItems(&menu), c.items) << c.billType << " label " << c.labelTag;
    }

    QStringList opened;
    // Replaces the opening of the receivables window by a recorder. The lambda refers to a local
    // list, so the links are reset before the test ends.
    RepairMenuLinks().receivePay = [&](const QString& id) { opened << id; };
    QObject label;
    label.setProperty("ycbTag", 1046 + 10000);
    master.CarID = 7;
    ShowHeaderMenuItems_QX(&label, &menu, 253, 1, master, 0);
    // The menu item is the same for all payers; order type and label choose between them. On type
    // 253 label 1046 is the claim unit, so W1 is passed on, not C1 or P1.
    RunHeaderMenuItem_QX(nullptr, &label, FindMenuItemByTag_QX(&menu, 7), 253, 1, master, 0);
    EXPECT_EQ(opened, QStringList{QStringLiteral("W1")}) << "the claim unit's receivables";
    // The item is run directly, without being shown first, so the check for a car has to be made
    // on running as well. The list stays at one entry.
    master.CarID = 0;
    RunHeaderMenuItem_QX(nullptr, &label, FindMenuItemByTag_QX(&menu, 7), 253, 1, master, 0);
    EXPECT_EQ(opened.size(), 1) << "nothing on an order without a car";
    // An item can be found both by its tag and by its object name, "mnHeader_" followed by the
    // tag; both ways must lead to the same action.
    EXPECT_EQ(menu.findChild<QAction*>(QStringLiteral("mnHeader_8")), FindMenuItemByTag_QX(&menu, 8));
    RepairMenuLinks() = {};
}

// The detail menu of a stored quick order in browse state: nothing on an empty row, the goods
// records on a part row, and the price window with the row's goods.
TEST_F(RepairRowOps, TheDetailMenuOffersTheRowsRecordsAndNothingOnAnEmptyRow)
{
    const QString part = addTreeRow(QStringLiteral("AAAAAFT"), QStringLiteral("00000"), QStringLiteral("P01"), QStringLiteral("刹车片"));
    const qint64 car = addCar(QStringLiteral("沪A2"));
    const qint64 order = repairseed::addOrder(*db, 255,
                                              {{QStringLiteral("Number"), QStringLiteral("KX-1")},
                                               {QStringLiteral("Date"), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd 09:00:00"))},
                                               {QStringLiteral("Draft"), 2}},
                                              {{QStringLiteral("CarID"), QString::number(car)}, {QStringLiteral("BillStep"), 1}});
    repairseed::addLine(*db, server::repairorder::kIssuedParts, order,
                        {{QStringLiteral("WareID"), part}, {QStringLiteral("Quantity"), 1.0}, {QStringLiteral("Price"), 35.0},
                         {QStringLiteral("SumTo"), 35.0}});
    QStringList priced;
    // Records the part id instead of opening the price window; reset at the end because it refers
    // to the local list.
    RepairMenuLinks().priceManage = [&](const QString& id) { priced << id; };
    auto* w = OpenRepairBill(255, int(order), QLatin1Char('E'));
    ASSERT_TRUE(w);
    TStringExGrid* items = w->Grid(rgRepairItems);
    TStringExGrid* issued = w->Grid(rgIssuedParts);
    ASSERT_TRUE(items && issued);
    TStringExGrid* required = w->Grid(rgRequiredParts);
    // Either no such grid or a hidden one will do. isVisibleTo(w) asks whether the grid would show
    // along with its window, so the answer does not depend on the window being on screen.
    EXPECT_FALSE(required && required->isVisibleTo(w)) << "a quick order shows no required parts to issue";
    items->SetRow(1);
    // In browse state an empty row has no menu at all, so the pointer is null; in edit state an
    // empty row can still offer its deletion.
    EXPECT_FALSE(w->RowCommandMenu(items)) << "an empty row in browse state";
    issued->SetRow(1);
    QMenu* menu = w->RowCommandMenu(issued);
    ASSERT_TRUE(menu);
    // The list has no deletion, and as a quick order has no required parts to issue, it has no
    // item for issuing either.
    EXPECT_EQ(visibleItems(menu), (QStringList{QStringLiteral("编辑商品序号"), QStringLiteral("查看商品信息"),
                                               QStringLiteral("商品物价管理"), QStringLiteral("商品库存状况"),
                                               QStringLiteral("动态库存状况"), QStringLiteral("经营历程查询"),
                                               QStringLiteral("单据草稿查询")}));
    item(menu, "商品物价管理")->trigger();
    // The link must receive the id of the row's part, not its code or name.
    EXPECT_EQ(priced, QStringList{part});
    RepairMenuLinks() = {};
}

// 维修派工 on one row: a work group's dispatch ratio proposes the repairers with commissions on
// the labour amount or, by the system parameter, on the assessed hours; 批量派工 writes every
// filled row and proposes nothing.
TEST_F(RepairRowOps, DispatchProposesCommissionsFromTheGroupsRatioAndWritesTheRows)
{
    const QString first = addTreeRow(QStringLiteral("AAAAADG"), QStringLiteral("00000"), QStringLiteral("E01"), QStringLiteral("主修甲"));
    const QString second = addTreeRow(QStringLiteral("AAAAADG"), QStringLiteral("00000"), QStringLiteral("E02"), QStringLiteral("辅修乙"));
    // The apostrophe in the group's name checks that the name gets through the lookup intact. Both
    // pairs of percentages are 60 and 40, split between the two repairers.
    repairseed::insertRow(*db, QStringLiteral("AAAACAG"),
                          {{QStringLiteral("GroupName"), QStringLiteral("快修'一组")}, {QStringLiteral("Work1ID"), first},
                           {QStringLiteral("Work2ID"), second}, {QStringLiteral("CheckOut1Per"), 60.0},
                           {QStringLiteral("CheckOut2Per"), 40.0}, {QStringLiteral("Examine1Per"), 60.0},
                           {QStringLiteral("Examine2Per"), 40.0}});
    OpsGrid g(rgRepairItems);
    // Column 8 is the labour amount and column 16 the assessed hours, the two bases for the
    // commission. Column 22 already names a repairer, who has to appear in the dialog and then be
    // replaced.
    g.fill(1, {{"h0", "11"}, {"c8", "150"}, {"c16", "2.5"}, {"c22", "旧人"}});
    g.fill(2, {{"h0", "12"}, {"c8", "80"}});
    int pickers = 0;
    // Answers each modal dialog by taking the first row with Return, and counts them. The count is
    // how the test tells a proposal from none; a dialog other than the picker fails the test.
    ScopedModalHook picker([&](QDialog& d) {
        ++pickers;
        auto* p = qobject_cast<TfrmSelectBasic_QX*>(&d);
        ASSERT_TRUE(p);
        p->MainGrid->SetRow(1);
        QTest::keyClick(p->MainGrid, Qt::Key_Return);
    });
    {
        // The 1 limits the dispatch to row 1; the dialog further down gets 0 and takes every
        // filled row.
        TfrmBatchAllot_QX d(&g.grid, 1, rgRepairItems);
        EXPECT_EQ(d.edtWork[0]->text(), QStringLiteral("旧人")) << "preset from the row";
        // The quote of the group's name reaches the server doubled, so the ratio is found.
        d.edtGroup->setText(QStringLiteral("快修'一组"));
        d.GroupChosen();
        EXPECT_EQ(pickers, 1);
        EXPECT_EQ(d.edtWork[0]->text(), QStringLiteral("主修甲"));
        EXPECT_EQ(d.edtWork[1]->text(), QStringLiteral("辅修乙"));
        // On the labour amount: 150 * 60 % = 90 and 150 * 40 % = 60.
        EXPECT_DOUBLE_EQ(ParseFloat(d.edtWorkQuantity[0]->text()), 90);
        EXPECT_DOUBLE_EQ(ParseFloat(d.edtWorkQuantity[1]->text()), 60);
        // The parameter is read when the group is chosen, so a second GroupChosen() in the same
        // dialog gives new shares: 2.5 * 60 % = 1.5 and 2.5 * 40 % = 1. It also opens the picker a
        // second time.
        SetSysParamEntry(kSysParamCacheSize - 1, QStringLiteral("Repair_Sum_Allot_Mode"), QStringLiteral("1"));
        d.GroupChosen();
        EXPECT_DOUBLE_EQ(ParseFloat(d.edtWorkQuantity[0]->text()), 1.5) << "on the assessed hours";
        EXPECT_DOUBLE_EQ(ParseFloat(d.edtWorkQuantity[1]->text()), 1);
        // The dialog keeps its values to itself until Confirm() writes them into the grid.
        d.Confirm();
    }
    // The group and the first repairer go into visible columns 21 to 23. The second repairer has
    // no visible column here: the name is in link 23, the share in link 34, and both ids are in
    // links 11 and 12.
    EXPECT_EQ(g.cell(21, 1), QStringLiteral("快修'一组"));
    EXPECT_EQ(g.cell(22, 1), QStringLiteral("主修甲"));
    EXPECT_DOUBLE_EQ(ParseFloat(g.cell(23, 1)), 1.5);
    EXPECT_EQ(g.link(11, 1), first);
    EXPECT_EQ(g.link(12, 1), second);
    EXPECT_EQ(g.link(23, 1), QStringLiteral("辅修乙"));
    EXPECT_DOUBLE_EQ(ParseFloat(g.link(34, 1)), 1);
    EXPECT_TRUE(g.cell(21, 2).isEmpty()) << "one row only";

    {
        TfrmBatchAllot_QX all(&g.grid, 0, rgRepairItems);
        all.edtGroup->setText(QStringLiteral("二组"));
        all.GroupChosen();
        // Still 2, the two openings from the first dialog: with all rows chosen there is no single
        // amount to split.
        EXPECT_EQ(pickers, 2) << "no proposal for all rows";
        // Name and id are set together, as the picker would do it. The name is what the user sees,
        // the id is what ends up in link column 11.
        all.edtWork[0]->setText(QStringLiteral("主修甲"));
        all.WorkID[0] = first;
        all.Confirm();
    }
    for (int row : {1, 2}) {
        EXPECT_EQ(g.cell(21, row), QStringLiteral("二组")) << row;
        EXPECT_EQ(g.link(11, row), first) << row;
    }
    EXPECT_TRUE(g.cell(21, 3).isEmpty()) << "an empty row stays empty";
    // Row 3 was never filled and has no id, so the call returns false without opening a dialog;
    // the unchanged count confirms it.
    EXPECT_FALSE(ShowBatchAllot(&g.grid, 3, 0, 251, rgRepairItems, TBillMasterRecord{})) << "a row without an id";
    EXPECT_EQ(pickers, 2);
}

// 提取提醒项目 on a stored reception order: the car's due plan lines by the remind days, the taken
// ones listed under 已提取 but not taken again, the picked lines as new repair-item rows; after a
// car without due lines is picked nothing opens and nothing is said.
TEST_F(RepairRowOps, DuePlanLinesOfTheCarBecomeNewRepairItems)
{
    const qint64 item = repairseed::insertRow(*db, QStringLiteral("AAAACAI"),
                                              {{QStringLiteral("CodeName"), QStringLiteral("J01")},
                                               {QStringLiteral("LongName"), QStringLiteral("更换机油")}});
    // The class with account code C becomes the class of the extracted items: its name is expected
    // in column 4 of each new row.
    repairseed::insertRow(*db, QStringLiteral("AAAABXD"),
                          {{QStringLiteral("CodeName"), QStringLiteral("01")}, {QStringLiteral("LongName"), QStringLiteral("客户")},
                           {QStringLiteral("AccountCode"), QStringLiteral("C")}});
    const qint64 car = addCar(QStringLiteral("沪A3"));
    // Adds one plan line for the car. daysAhead sets the planned date counted from now, and
    // takenBy is the order that already took the line, with 0 for none.
    const auto plan = [&](int type, int daysAhead, qint64 takenBy) {
        return repairseed::insertRow(
            *db, QStringLiteral("AAAABZQ"),
            {{QStringLiteral("CarID"), QString::number(car)}, {QStringLiteral("RepairID"), item},
             {QStringLiteral("PlanType"), type}, {QStringLiteral("Quantity"), 1.5}, {QStringLiteral("ApplyBillID"), takenBy},
             {QStringLiteral("rLongName"), QStringLiteral("更换机油")},
             {QStringLiteral("PlanDate"), QDateTime::currentDateTime().addDays(daysAhead).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))}});
    };
    // Due, because 5 days lie within the 7 remind days set below. Its id is kept to recognise the
    // line among the new rows.
    const qint64 soon = plan(0, 5, 0);
    plan(0, 10, 0);                          // beyond the 7 remind days
    const qint64 inspection = plan(3, 300, 0); // no remind days for its type: always due
    plan(0, 1, 99);                          // taken by another order
    SetSysParamEntry(kSysParamCacheSize - 1, QStringLiteral("PlanMaintain_RemindDay"), QStringLiteral("7"));
    const qint64 order = repairseed::addOrder(*db, 251,
                                              {{QStringLiteral("Number"), QStringLiteral("WX-P")},
                                               {QStringLiteral("Date"), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd 09:00:00"))},
                                               {QStringLiteral("Draft"), 2}},
                                              {{QStringLiteral("CarID"), QString::number(car)}, {QStringLiteral("BillStep"), 2}});
    auto* w = qobject_cast<TfrmBill_QX_Repair*>(OpenRepairBill(251, int(order), QLatin1Char('E')));
    ASSERT_TRUE(w);
    QStringList listed, taken, messages;
    // One hook serves both kinds of dialog: message boxes are recorded and confirmed, and any
    // other dialog must be the plan selection. It stays active to the end of the test, so it would
    // also record a dialog opened for the second car.
    ScopedModalHook hook([&](QDialog& d) {
        if (auto* box = qobject_cast<TfrmMessageForm*>(&d)) {
            messages << box->Text();
            box->OkBtn->click();
            return;
        }
        auto* p = qobject_cast<TfrmMainPlanSelect_QX*>(&d);
        ASSERT_TRUE(p);
        // Reads the rows up to the first one without an id. Column 8 is the name of the plan type,
        // which is how the two due lines are told apart.
        for (int r = 1; !p->MainGrid->LinkGrid()->GetGridCell(0, r).isEmpty(); ++r)
            listed << p->MainGrid->GetGridCell(8, r);
        // Filter 1 lists the taken lines, where link column 3 holds the order that took them. The
        // row is selected all the same: the click is accepted, but the line must not turn up among
        // the new items.
        p->cbxFiltrate->setCurrentIndex(1);
        taken << p->MainGrid->LinkGrid()->GetGridCell(3, 1);
        p->MainGrid->SetRowSelected(1, true);
        p->tbSelectClick();
        EXPECT_TRUE(p->Result);
        // Back to the open lines. The selection is made after the filter change, as the rows are
        // different ones now.
        p->cbxFiltrate->setCurrentIndex(0);
        p->MainGrid->SetRowSelected(1, true);
        p->MainGrid->SetRowSelected(2, true);
        p->tbSelectClick();
    });
    // Triggered in browse state; the dialog is handled inside this call, so the lists are complete
    // when it returns.
    w->tbMaintainExtract->trigger();
    EXPECT_EQ(w->EditState, 1) << "the order went into edit state first";
    EXPECT_EQ(listed, (QStringList{QStringLiteral("保养"), QStringLiteral("年审")}));
    EXPECT_EQ(taken, QStringList{QStringLiteral("99")});
    EXPECT_EQ(messages, QStringList{QStringLiteral("提取成功！")});
    TStringExGrid* items = w->Grid(rgRepairItems);
    QStringList plans;
    // Each new row has id "0" for the next save to insert. Link column 8 keeps the plan line's id,
    // which ties the repair item to the reminder it came from.
    for (int r = 1; r < items->RowCount() && !items->LinkGrid()->GetGridCell(0, r).isEmpty(); ++r) {
        EXPECT_EQ(items->GetGridCell(2, r), QStringLiteral("更换机油")) << r;
        EXPECT_EQ(items->GetGridCell(4, r), QStringLiteral("客户")) << r;
        EXPECT_EQ(items->LinkGrid()->GetGridCell(0, r), QStringLiteral("0")) << r;
        plans << items->LinkGrid()->GetGridCell(8, r);
    }
    EXPECT_EQ(plans, (QStringList{QString::number(soon), QString::number(inspection)})) << "the taken line is not taken again";
    EXPECT_TRUE(w->GetGridModified(rgRepairItems));

    // A car without due lines: nothing opens.
    const qint64 other = addCar(QStringLiteral("沪A4"));
    // Empties what the first car recorded, so that anything found afterwards comes from
    // LoadCarInfo.
    listed.clear();
    messages.clear();
    w->LoadCarInfo(int(other));
    EXPECT_TRUE(listed.isEmpty());
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
}

// 功能 › 修改备注 on a stored reception order writes the remarks as typed, quotes and all; 主车信息
// links an insurance order to a master order or car, its insurer following the master order, else
// the car's record, else staying; past check-in the link is shown read-only and refused.
TEST_F(RepairRowOps, RemarksAndTheMasterCarChangeTheStoredOrder)
{
    const qint64 car = addCar(QStringLiteral("沪A5"));
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd 09:00:00"));
    // Adds an order for the shared car. Its number is made of type and step, so type 251 at step 5
    // is "N251-5", the text looked for further down.
    const auto order = [&](int type, int step, const QString& insurer) {
        return repairseed::addOrder(*db, type, {{QStringLiteral("Number"), QStringLiteral("N%1-%2").arg(type).arg(step)},
                                                {QStringLiteral("Date"), today}, {QStringLiteral("Draft"), 2}},
                                    {{QStringLiteral("CarID"), QString::number(car)}, {QStringLiteral("BillStep"), step},
                                     {QStringLiteral("PClientID"), insurer}});
    };
    const qint64 reception = order(251, 2, QString());
    auto* w = qobject_cast<TfrmBill_QX_Repair*>(OpenRepairBill(251, int(reception), QLatin1Char('E')));
    ASSERT_TRUE(w);
    const QString remark = QStringLiteral("客户说'左前轮'异响");
    {
        // The dialog is recognised by its object name and its fields are found the same way. The
        // hook must be in place before tbModify opens the dialog, and it ends with the block.
        ScopedModalHook hook([&](QDialog& d) {
            ASSERT_EQ(d.objectName(), QStringLiteral("TfrmBillModification_QX"));
            EXPECT_EQ(d.windowTitle(), QStringLiteral("接车单修改框"));
            d.findChild<QLineEdit*>(QStringLiteral("edtContent"))->setText(remark);
            d.findChild<QLineEdit*>(QStringLiteral("edtMemo"))->setText(QStringLiteral("备注一"));
            d.findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
        });
        w->tbModify->trigger();
    }
    // The two remarks go to different tables: the customer's to the repair details under STBillID,
    // the memo to the general order record under BillID. Both must match the typed text exactly,
    // including the quotes.
    EXPECT_EQ(value(QStringLiteral("SELECT GuestMemo FROM AAAABYW WHERE STBillID = ?"), {reception}).toString(), remark);
    EXPECT_EQ(value(QStringLiteral("SELECT Memo FROM AAAAABG WHERE BillID = ?"), {reception}).toString(), QStringLiteral("备注一"));
    EXPECT_EQ(w->Master.GuestMemo, remark) << "the order was reloaded";
    EXPECT_FALSE(ShowBillModification(0, 251, w->Master)) << "no dialog for an order without id";

    // Three different insurers, one for each possible source, so the saved id shows which rule
    // applied.
    const QString masterInsurer = addTreeRow(QStringLiteral("AAAAABY"), QStringLiteral("00000"), QStringLiteral("I1"), QStringLiteral("甲保险"));
    const QString carInsurer = addTreeRow(QStringLiteral("AAAAABY"), QStringLiteral("00000"), QStringLiteral("I2"), QStringLiteral("乙保险"));
    const QString ownInsurer = addTreeRow(QStringLiteral("AAAAABY"), QStringLiteral("00000"), QStringLiteral("I3"), QStringLiteral("丙保险"));
    const qint64 masterOrder = order(251, 5, masterInsurer);
    const qint64 insuredCar = addCar(QStringLiteral("沪A6"));
    db->exec(QStringLiteral("UPDATE AAAABZI SET InsureID = '%1' WHERE IndexID = %2").arg(carInsurer).arg(insuredCar));
    struct Case {
        const char* what;
        qint64 masterBill, masterCar;
        QString insurer;
    };
    // The first case has both a master order and a master car, with different insurers, and proves
    // that the order comes first. The second has only the car, the third neither, so the order
    // keeps the insurer it had.
    const Case cases[] = {{"the master order's insurer", masterOrder, insuredCar, masterInsurer},
                          {"the master car's insurer", 0, insuredCar, carInsurer},
                          {"its own", 0, 0, ownInsurer}};
    for (const Case& c : cases) {
        // A new insurance order for each case, so an insurer saved in one case cannot pass for the
        // result of the next.
        const qint64 claim = order(254, 1, ownInsurer);
        TfrmBillMaster_QX d(int(claim), 254);
        // Load() comes before any field is set, as it fills the dialog from the stored order and
        // determines ReadOnly. An order at step 1 can still be changed.
        ASSERT_TRUE(d.Load());
        EXPECT_FALSE(d.ReadOnly);
        // Id and shown text are set in pairs, and both are cleared where the case has no master
        // order or car.
        d.MasterBillID = int(c.masterBill);
        d.edtBillNumber->setText(c.masterBill ? QStringLiteral("N251-5") : QString());
        d.MasterCarID = int(c.masterCar);
        d.edtCarRegisterNo->setText(c.masterCar ? QStringLiteral("沪A6") : QString());
        ASSERT_TRUE(d.Save()) << c.what;
        EXPECT_EQ(value(QStringLiteral("SELECT PClientID FROM AAAABYW WHERE STBillID = ?"), {claim}).toString(), c.insurer) << c.what;
        EXPECT_EQ(value(QStringLiteral("SELECT MasterBillID FROM AAAABYW WHERE STBillID = ?"), {claim}).toLongLong(), c.masterBill);
        // A second dialog loads the order again, so the number it shows comes from the database
        // and not from fields left in the first one.
        TfrmBillMaster_QX again(int(claim), 254);
        ASSERT_TRUE(again.Load());
        EXPECT_EQ(again.edtBillNumber->text(), c.masterBill ? QStringLiteral("N251-5") : QString()) << c.what;
        // The first caption has a menu only when a master car is linked; caption 3 has none in any
        // of the cases.
        EXPECT_EQ(again.CaptionMenu(1) != nullptr, c.masterCar != 0) << c.what;
        EXPECT_FALSE(again.CaptionMenu(3));
    }

    // Past check-in: read-only, and the server refuses too.
    const qint64 completed = order(251, 3, QString());
    TfrmBillMaster_QX done(int(completed), 251);
    ASSERT_TRUE(done.Load());
    EXPECT_TRUE(done.ReadOnly);
    EXPECT_FALSE(done.btnOK->isEnabled());
    // Calls the server directly, past the disabled button, to show that the rule does not rest on
    // the dialog alone. The result code is the last value returned, here -102.
    const QVariantList r = CallServerByName(QStringLiteral("SrvSaveRepairMasterLink"),
                                            {GetUserID(), GetCompanyID(), completed, car, 0, QString(), 0});
    EXPECT_EQ(r.last().toInt(), -102);
}

namespace rowopsoffertest {

using namespace repairtest;

// A fixture of its own because picking an item needs the row commands installed from the start,
// which RepairRowOps leaves to the single test.
class RepairItemOffer : public RepairBillWindowTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startRepairClient(QStringLiteral("offer")));
        installBillWindows();
        InstallRepairRowCommands();
    }
    void TearDown() override
    {
        // Option 207 and the row commands are process-wide, so they are reset before the base
        // class shuts down.
        SetSysOption(207, false);
        RepairRowCommands() = {};
        RepairBillWindowTest::TearDown();
    }
};

// A repair item picked into a row of a repair order offers the parts of its price row for the
// order's car (option 207): Yes fills them in as the item's required parts; No, another order
// type, the option off or an item without a price row for the car add nothing.
TEST_F(RepairItemOffer, APickedItemOffersThePartsOfItsPriceRow)
{
    // The test's own class in place of a new set's.
    ASSERT_TRUE(db->exec(QStringLiteral("DELETE FROM AAAABXD")));
    // Being the only class left, this one must be given to the offered part: its code V01 is
    // expected in column 3.
    repairseed::insertRow(*db, QStringLiteral("AAAABXD"), {{QStringLiteral("CodeName"), QStringLiteral("V01")},
                                                           {QStringLiteral("LongName"), QStringLiteral("客户账")},
                                                           {QStringLiteral("AccountCode"), QStringLiteral("C")}});
    const qint64 item = repairseed::insertRow(*db, QStringLiteral("AAAACAI"), {{QStringLiteral("CodeName"), QStringLiteral("J01")},
                                                                             {QStringLiteral("LongName"), QStringLiteral("更换机油")}});
    // The price row holds for one car class only. The part below refers to this row as well as to
    // the item, so an order for another class finds no parts.
    const qint64 hours = repairseed::insertRow(*db, QStringLiteral("AAAACAN"),
                                               {{QStringLiteral("RepairID"), item}, {QStringLiteral("CarClassName"), QStringLiteral("轿车")},
                                                {QStringLiteral("CQuantity"), 1.0}, {QStringLiteral("Price"), 60.0},
                                                {QStringLiteral("PriceFlag"), QStringLiteral("1")}});
    const QString part = addTreeRow(QStringLiteral("AAAAAFT"), QStringLiteral("00000"), QStringLiteral("P01"), QStringLiteral("机滤"),
                                    {{QStringLiteral("UnitName0"), QStringLiteral("个")}});
    repairseed::insertRow(*db, QStringLiteral("AAAACAK"), {{QStringLiteral("RepairID"), item}, {QStringLiteral("RepairTimeID"), hours},
                                                           {QStringLiteral("PartID"), part}, {QStringLiteral("Quantity"), 2.0},
                                                           {QStringLiteral("Price"), 15.0}});
    // Besides the filled part, the number of questions is checked: "No" asks once and fills
    // nothing, while the last three cases must not ask at all.
    const struct {
        const char* what;
        int billType;
        bool option;
        const char* carClass;
        const char* answer;
        int questions;
        bool filled;
    } cases[] = {
        {"Yes on a repair order", 251, true, "轿车", "myok", 1, true},
        {"No", 251, true, "轿车", "mycancel", 1, false},
        {"a quick order", 255, true, "轿车", "myok", 0, false},
        {"the option off", 251, false, "轿车", "myok", 0, false},
        {"no price row for the car", 251, true, "货车", "myok", 0, false},
    };
    // Grids and master record are new for each case, so a part filled in by the first case cannot
    // show up in the later ones. The columns are laid out for the case's own order type.
    for (const auto& c : cases) {
        SetSysOption(207, c.option);
        TStringExGrid items, need;
        items.SetCreateLinkGrid(true);
        need.SetCreateLinkGrid(true);
        InitBillGridColumns_QX(&items, c.billType, rgRepairItems);
        InitBillGridColumns_QX(&need, c.billType, rgRequiredParts);
        TBillMasterRecord master;
        // The car's class chooses the price row: 轿车 has one, 货车 has none.
        master.CarClassName = QString::fromUtf8(c.carClass);
        master.Grids[rgRepairItems] = &items;
        master.Grids[rgRequiredParts] = &need;
        // The pick works on the current cell, so row and column are set first.
        items.SetRow(1);
        items.SetColByColIndex(1);
        // Queues the choice for the picker that PickGridCell_QX opens. One script is added in each
        // case, as the item is picked every time.
        scripts.push_back(pick(QStringLiteral("更换机油")));
        ScopedMessageAnswers answers({QString::fromLatin1(c.answer)});
        // The pick itself succeeds in all five cases; only the offer of parts that follows it
        // differs.
        ASSERT_TRUE(PickGridCell_QX(&items, 0, c.billType, rgRepairItems, &master)) << c.what;
        EXPECT_EQ(answers.shown().size(), c.questions) << c.what;
        EXPECT_EQ(need.GetGridCell(1, 1), c.filled ? QStringLiteral("P01") : QString()) << c.what;
        if (c.filled) {
            EXPECT_EQ(need.GetGridCell(26, 1), QStringLiteral("更换机油"));
            EXPECT_EQ(need.GetGridCell(3, 1), QStringLiteral("V01"));
            EXPECT_DOUBLE_EQ(ParseFloat(need.GetGridCell(15, 1)), 30);
            // The part refers to its item by the item's id with a minus sign, taken from link
            // column 1 of the picked row. Column 15 above is 2 * 15 = 30.
            EXPECT_EQ(need.LinkGrid()->GetGridCell(8, 1), QStringLiteral("-") + items.LinkGrid()->GetGridCell(1, 1));
        }
    }
}

} // namespace rowopsoffertest
