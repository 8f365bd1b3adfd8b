// The repair-order window through the in-process server: the master record read from the order's
// row, the detail grids loaded per kind (merged issued parts, serial numbers, part attributes),
// the list fill, and the window opened from the bill opener for stored and new orders with its
// caption, header, grids, toolbar states, header input, keys, print refusals and closing.
#include "RepairBillFixture.h"
#include "RepairOrderSeed.h"
#include "bills/entry/lines/uQueryWareStockBlock.h"
#include "bills/framework/BillOpener.h"
#include "controls/edit/ExComboBox.h"
#include "controls/edit/ExEdit.h"
#include "controls/edit/GridHelper.h"
#include "controls/grid/StringExGrid.h"
#include "controls/grid/CellStore.h"
#include "controls/grid/tests/GridAllTexts.h"
#include "forms/MessageForm.h"
#include "core/login/LoginContext.h"
#include "core/login/Rights.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/util/NumberUtils.h"
#include "core/util/TextUtils.h"
#include "repair/SysPublic_QX.h"
#include "core/server/DataModule.h"
#include "repair/order/RepairBillOpener.h"
#include "repair/order/RepairGridHelper_QX.h"
#include "repair/order/RepairGridLayout_QX.h"
#include "repair/order/RepairGridLoad_QX.h"
#include "repair/order/RepairGridPick_QX.h"
#include "repair/order/RepairRowCalc_QX.h"
#include "repair/order/RepairRowFill_QX.h"
#include "repair/order/RepairMaster_QX.h"
#include "repair/order/RepairOrderWindow_QX.h"
#include "server/store/Password.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QLineEdit>
#include <QTest>
#include <QTabWidget>
#include <QToolBar>
#include <tuple>

namespace {

using namespace repairtest;
using server::repairorder::kIssuedParts;
using server::repairorder::kRepairItems;

// Seeds one customer, employee, car, repair item and warehouse, two parts and one stored repair
// order, then lets the tests open windows through the bill opener as the program does. Dialogs
// that block are answered by the scripts queue, message forms by ScopedMessageAnswers; both have
// to be set up before the call that opens them.
class RepairOrderWindow : public RepairBillWindowTest {
protected:
    void SetUp() override
    {
        // A failed ASSERT leaves only the function it stands in. The wrapper makes SetUp stop as
        // well, so nothing is seeded into a database that did not start.
        ASSERT_NO_FATAL_FAILURE(startRepairClient(QStringLiteral("ro")));
        owner = addTreeRow(QStringLiteral("AAAAABY"), QStringLiteral("00000"), QStringLiteral("C01"), QStringLiteral("王五"));
        employee = addTreeRow(QStringLiteral("AAAAADG"), QStringLiteral("00000"), QStringLiteral("E01"), QStringLiteral("接车员甲"));
        part = addTreeRow(QStringLiteral("AAAAAFT"), QStringLiteral("00000"), QStringLiteral("P01"), QStringLiteral("机油滤清器"));
        part2 = addTreeRow(QStringLiteral("AAAAAFT"), QStringLiteral("00000"), QStringLiteral("P02"), QStringLiteral("刹车片"));
        stock = addTreeRow(QStringLiteral("AAAAAEO"), QStringLiteral("00000"), QStringLiteral("K01"), QStringLiteral("配件库"));
        // The car points to its owner by ClientID and carries the owner's name as well. Tests that
        // pick only the car expect both the plate and the owner's name in the header.
        car = repairseed::insertRow(*db, QStringLiteral("AAAABZI"),
                                    {{QStringLiteral("LongName"), QStringLiteral("沪A12345")},
                                     {QStringLiteral("VINNumber"), QStringLiteral("LSV123")},
                                     {QStringLiteral("ClientID"), owner},
                                     {QStringLiteral("cLongName"), QStringLiteral("王五")}});
        item = repairseed::insertRow(*db, QStringLiteral("AAAACAI"),
                                     {{QStringLiteral("CodeName"), QStringLiteral("J01")},
                                      {QStringLiteral("LongName"), QStringLiteral("更换机油")}});
        // The order starts at step 3 and has no planned completion date; the test of the master
        // record relies on that gap. The first list holds the bill's common fields, the second
        // those of the repair order, such as the car, the step and the mileage.
        order = repairseed::addOrder(*db, 251,
                                     {{QStringLiteral("Number"), QStringLiteral("WX-0001")},
                                      {QStringLiteral("Date"), QStringLiteral("2026-03-01 08:30:00")},
                                      {QStringLiteral("PersonID"), employee},
                                      {QStringLiteral("ClientID"), owner}},
                                     {{QStringLiteral("CarID"), QString::number(car)},
                                      {QStringLiteral("BillStep"), 3},
                                      {QStringLiteral("InMileage"), 12345.5},
                                      {QStringLiteral("GuestMemo"), QStringLiteral("异响")}});
        installBillWindows();
        // The opener's own messages go through the message form too, so a test sees them in the
        // same list as the windows' messages. The hook returns nothing, so the answer is dropped.
        ycb::bills::OpenerHooks().showMessage = [](const QString& text, const QString& caption) {
            QString answer;
            ShowMessageForm(caption, text, QStringLiteral("myok"), answer);
        };
    }
    void TearDown() override
    {
        // Windows are closed before the base class takes down what they work with. The header
        // picker is a static slot, and the functions the tests put there capture their local
        // variables, so it must be emptied before the next test.
        closeBillWindows();
        TfrmBaseBillForm_QX::HeaderPicker() = {};
        // The pickers opened here keep their window place in the workstation's ini; the next
        // tests find it as they would on a fresh workstation.
        for (const char* kind : {"J", "V", "X", "Q", "F", "D"})
            for (const char* key : {"SELECT_QX_LEFT_", "SELECT_QX_TOP_", "SELECT_QX_WIDTH_", "SELECT_QX_HEIGHT_"})
                WriteClientIni(QLatin1String(key) + QLatin1String(kind), QString(), QStringLiteral("ClientConfig"));
        RepairBillWindowTest::TearDown();
    }

    // A clerk with only the given (function, kind) rights logs in; call with ASSERT_NO_FATAL_FAILURE.
    void loginClerk(const QString& id, const QList<QPair<int, int>>& grants)
    {
        // The rights are one long text with seven places for each function and '1' for a granted
        // right. Right (251, 1) sits at 251 * 7 + 1 - 1 = 1757 and (1001, 1) at 7007, so 8000
        // characters hold all the functions used here.
        QString rights(8000, QLatin1Char('0'));
        for (const auto& [function, kind] : grants)
            rights[function * 7 + kind - 1] = QLatin1Char('1');
        // The row stores the hash of the password, while the login below is given the plain one.
        // Order matters: the row has to exist, and the insert has to be free of errors, before
        // LoginOperator is called.
        store::Stmt ins(db->handle(), QStringLiteral("INSERT INTO AAAAACV(PersonID, PassWord, \"Limit\") VALUES(?, ?, ?)"));
        ins.bindAll({id, store::hashPassword(QStringLiteral("pw")), rights});
        ins.step();
        ASSERT_TRUE(ins.error().isEmpty());
        ASSERT_EQ(LoginOperator(id, QStringLiteral("pw")), 0);
        // The login context is filled by hand with the same rights text as the stored row, so both
        // hold the same grants. The name built here, such as 店员00008, is what a later test expects
        // in the employee field.
        LoginContext().UserID = id;
        LoginContext().UserName = QStringLiteral("店员") + id;
        LoginContext().RightsText = rights;
    }

    // A closed window stays in Qt's list of top-level widgets until its deferred deletion has run,
    // so only the visible ones count as open.
    static QList<TfrmRepairOrder_QX*> windows()
    {
        QList<TfrmRepairOrder_QX*> out;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<TfrmRepairOrder_QX*>(w); f && f->isVisible())
                out << f;
        return out;
    }

    // Opens with a blank mode letter and variant 0. It returns null unless exactly one
    // repair-order window is visible afterwards, so callers assert the pointer before they use it.
    // EXPECT is used because ASSERT cannot stand in a function that returns a value.
    TfrmRepairOrder_QX* openStored(qint64 id, QChar action = QLatin1Char('E'))
    {
        EXPECT_TRUE(OpenBillByType_QX(nullptr, 251, int(id), QLatin1Char(' '), action, 0, {}));
        const auto w = windows();
        return w.size() == 1 ? w.front() : nullptr;
    }

    // Tree records are known by text IDs, the car, the repair item and the order by numbers. Grid
    // cells hold texts, hence the QString::number calls where the numbers are compared.
    QString owner, employee, part, part2, stock;
    // The order back at check-in: the reception window changes no completed order.
    void checkInAgain() { ASSERT_TRUE(db->exec(QStringLiteral("UPDATE AAAABYW SET BillStep = 2 WHERE STBillID = %1").arg(order))); }
    qint64 car = 0, item = 0, order = 0;
};

// Covers the way from the stored order to the record: joined names such as the plate and the
// owner, plain columns, and the value that stands in for a missing date. The second half shows
// what a load that finds nothing leaves behind.
TEST_F(RepairOrderWindow, MasterRecordComesFromTheOrdersRow)
{
    TBillMasterRecord r;
    ASSERT_TRUE(LoadBillMasterRecord_QX(r, int(order)));
    EXPECT_EQ(r.Number, QStringLiteral("WX-0001"));
    EXPECT_EQ(r.CarID, int(car));
    EXPECT_EQ(r.cLongName, QStringLiteral("沪A12345"));
    EXPECT_EQ(r.mLongName, QStringLiteral("王五"));
    EXPECT_EQ(r.PersonID, employee);
    EXPECT_EQ(r.BillStep, 3);
    EXPECT_DOUBLE_EQ(r.InMileage, 12345.5);
    EXPECT_EQ(r.GuestMemo, QStringLiteral("异响"));
    EXPECT_EQ(r.Date, QStringLiteral("2026-03-01 08:30:00"));
    // No planned completion stored: the current time.
    EXPECT_LE(qAbs(QDateTime::fromString(r.PlanOverDate, QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                       .secsTo(QDateTime::currentDateTime())),
              120);

    // Bill id 0 asks nothing: what the data module holds stays.
    TClientDataSet& vch = DataModule1->VchDataSet;
    // The marker is a packet no server call would produce. If it can still be read after the load
    // with ID 0, that load has not replaced the shared dataset.
    wire::Packet marker;
    marker.fields.push_back({QStringLiteral("Marker"), wire::FieldType::Text, 10});
    marker.rows.push_back({QStringLiteral("kept")});
    vch.SetData(marker);
    TBillMasterRecord none;
    EXPECT_FALSE(LoadBillMasterRecord_QX(none, 0));
    ASSERT_TRUE(vch.Active());
    EXPECT_EQ(vch.FieldByName(QStringLiteral("Marker")).AsString(), QStringLiteral("kept"));
    // An ID that no order has fails as well, and the record passed in keeps its empty number.
    EXPECT_FALSE(LoadBillMasterRecord_QX(none, 987654));
    EXPECT_TRUE(none.Number.isEmpty());
}

// Feeds hand-made rows straight into ReadBillMasterRecord, so that column values the seeded order
// does not have can be tried without storing them.
TEST_F(RepairOrderWindow, MasterRecordFlagsAndDatesFollowTheirColumns)
{
    TBillMasterRecord base;
    ASSERT_TRUE(LoadBillMasterRecord_QX(base, int(order)));
    // The order's row as the server sent it, with the columns under test changed.
    ASSERT_EQ(ResultCode(CallServer(10008, {GetUserID(), GetCompanyID(), order, 251, 0})), 0);
    // Pulls the rows of the server call just made and copies the field names into a packet of text
    // fields. Starting from a real row means that every column the reader asks for is present.
    TClientDataSet& vch = AttachToServer(DataModule1->VchDataSet);
    ASSERT_TRUE(vch.pullFrom(QStringLiteral("VchProvider")));
    wire::Packet row;
    for (int f = 0; f < vch.FieldCount(); ++f)
        row.fields.push_back({vch.Fields(f).FieldName(), wire::FieldType::Text, 100});
    QVariantList values;
    for (int f = 0; f < vch.FieldCount(); ++f)
        values << vch.Fields(f).Value();
    const auto column = [&](const char* name) { return int(row.fieldIndex(QString::fromLatin1(name))); };
    // A flag is true only for the value 1: both 0 and 2 give false. A date without a time becomes
    // midnight, an empty one the current time, and a text that is no date gives an empty string
    // instead of the current time.
    const struct {
        QVariant vipDisc, vipSave, plan;
        bool discFlag, saveFlag;
        QString planText; // "now" for the current time
    } cases[] = {
        {1, 1, QStringLiteral("2026-05-06 07:08:09"), true, true, QStringLiteral("2026-05-06 07:08:09")},
        {2, 0, QStringLiteral("2026-05-06"), false, false, QStringLiteral("2026-05-06 00:00:00")},
        {0, 2, QString(), false, false, QStringLiteral("now")},
        {1, 0, QStringLiteral("不是日期"), true, false, QString()},
    };
    for (const auto& c : cases) {
        // Each case works on its own copies of the packet and the values, so a column changed for
        // one case does not carry over to the next.
        wire::Packet p = row;
        QVariantList v = values;
        v[column("VipDiscFlag")] = c.vipDisc;
        v[column("VipSaveFlag")] = c.vipSave;
        v[column("PlanOverDate")] = c.plan;
        p.rows.push_back(v);
        TClientDataSet ds;
        ds.SetData(p);
        TBillMasterRecord r;
        // The address only serves as a mark. It is compared after the read and never used as a
        // grid.
        r.Grids[2] = reinterpret_cast<TStringExGrid*>(&ds); // the grid table is not touched
        ASSERT_TRUE(ReadBillMasterRecord(r, ds));
        EXPECT_EQ(r.VipDiscFlag, c.discFlag) << c.vipDisc.toString().toStdString();
        EXPECT_EQ(r.VipSaveFlag, c.saveFlag) << c.vipSave.toString().toStdString();
        if (c.planText == QLatin1String("now"))
            EXPECT_FALSE(r.PlanOverDate.isEmpty());
        else
            EXPECT_EQ(r.PlanOverDate, c.planText) << c.plan.toString().toStdString();
        EXPECT_EQ(r.Grids[2], reinterpret_cast<TStringExGrid*>(&ds));
        // The order number was not changed by any case, so it shows that the rest of the row is
        // still read correctly.
        EXPECT_EQ(r.Number, QStringLiteral("WX-0001"));
    }
    // A row without one of the record's columns is the dataset's error.
    wire::Packet missing;
    // The packet has a row but only the Number column, so the first other column the reader asks
    // for cannot be found.
    missing.fields.push_back({QStringLiteral("Number"), wire::FieldType::Text, 20});
    missing.rows.push_back({QStringLiteral("X")});
    TClientDataSet ds;
    ds.SetData(missing);
    TBillMasterRecord r;
    EXPECT_ANY_THROW(ReadBillMasterRecord(r, ds));
}

// Loads one detail kind in three situations: more lines than the layout has rows, fewer lines, and
// a kind that has no lines. The visible grid holds the texts, its link grid the IDs behind them.
TEST_F(RepairOrderWindow, DetailGridsLoadTheirKindsColumns)
{
    // 60 repair items grow the grid past its rows; the name given on the order replaces the item's.
    for (int i = 0; i < 60; ++i)
        repairseed::addLine(*db, kRepairItems, order,
                            {{QStringLiteral("RepairID"), item}, {QStringLiteral("Quantity"), i + 1},
                             {QStringLiteral("RepairName"), i == 0 ? QStringLiteral("换全合成机油") : QString()}});
    TStringExGrid items;
    // The columns are laid out before the load because the loader writes by column. The row count
    // is taken between the two steps, so growth can be told from the rows the layout brings.
    InitBillGridColumns_QX(&items, 251, rgRepairItems);
    const int layoutRows = items.RowCount();
    LoadBillGridRows_QX(&items, int(order), 251, rgRepairItems);
    // 60 lines and the heading row need 61 rows. A layout that already has more keeps its own
    // count.
    EXPECT_EQ(items.RowCount(), qMax(61, layoutRows));
    EXPECT_EQ(items.GetGridCell(0, 1), QStringLiteral("1"));
    EXPECT_EQ(items.GetGridCell(1, 1), QStringLiteral("J01"));
    EXPECT_EQ(items.GetGridCell(2, 1), QStringLiteral("换全合成机油"));
    EXPECT_EQ(items.GetGridCell(2, 2), QStringLiteral("更换机油"));
    EXPECT_EQ(items.GetGridCell(6, 60), QStringLiteral("60"));
    EXPECT_EQ(items.LinkGrid()->GetGridCell(2, 1), QString::number(item));
    // Link column 0 holds the ID of the stored line. It is filled even in the last row, which
    // shows that the link grid grew together with the visible one.
    EXPECT_FALSE(items.LinkGrid()->GetGridCell(0, 60).isEmpty());

    // Emptied again: rows numbered, the row count kept.
    const int rows = items.RowCount();
    // Clearing empties both grids but writes the row numbers again, so row 5 still shows 5 in
    // column 0.
    ClearBillGridRows_QX(&items);
    EXPECT_EQ(items.RowCount(), rows);
    EXPECT_EQ(items.GetGridCell(0, 5), QStringLiteral("5"));
    EXPECT_TRUE(items.GetGridCell(1, 1).isEmpty());
    EXPECT_TRUE(items.LinkGrid()->GetGridCell(0, 1).isEmpty());

    // Another order of 3 items keeps the layout's rows.
    const qint64 small = repairseed::addOrder(*db, 251, {}, {});
    for (int i = 0; i < 3; ++i)
        repairseed::addLine(*db, kRepairItems, small, {{QStringLiteral("RepairID"), item}});
    TStringExGrid few;
    InitBillGridColumns_QX(&few, 251, rgRepairItems);
    LoadBillGridRows_QX(&few, int(small), 251, rgRepairItems);
    // Three lines fit into the layout, so the grid does not shrink to them. Row 3 is the last one
    // with a code and row 4 is empty.
    EXPECT_EQ(few.RowCount(), layoutRows);
    EXPECT_EQ(few.GetGridCell(1, 3), QStringLiteral("J01"));
    EXPECT_TRUE(few.GetGridCell(1, 4).isEmpty());

    // Kinds without lines load nothing.
    TStringExGrid other;
    InitBillGridColumns_QX(&other, 251, rgRepairItems);
    other.SetGridCell(1, 1, QStringLiteral("stays"));
    // A kind without lines returns before it clears anything, so a text written by hand survives
    // the call.
    LoadBillGridRows_QX(&other, int(order), 251, rgCashier);
    EXPECT_EQ(other.GetGridCell(1, 1), QStringLiteral("stays"));
}

// Loads the same four lines twice, once line by line and once merged. GradingTag on the grid
// chooses the view and has to be set before the load.
TEST_F(RepairOrderWindow, IssuedPartsMergeEqualLinesAndBringTheirSerials)
{
    // Every line names stock bill 500 and one of its line numbers. The serial numbers below are
    // stored under that same pair, not under the repair order.
    const auto line = [&](const QString& ware, double qty, int stLine, int partType) {
        repairseed::addLine(*db, kIssuedParts, order,
                            {{QStringLiteral("WareID"), ware}, {QStringLiteral("StockID"), stock},
                             {QStringLiteral("Quantity"), qty}, {QStringLiteral("Price"), 30.0},
                             {QStringLiteral("SumTo"), qty * 30}, {QStringLiteral("DiscountSumTo"), qty * 30},
                             {QStringLiteral("STBillID"), 500}, {QStringLiteral("STBillDETAILID"), stLine},
                             {QStringLiteral("PartTypeID"), partType}});
    };
    // Together the lines give 2 - 2 = 0 of the first part and 1 + 3 = 4 of the second. Part
    // attribute 2 has a name, 9 has none.
    line(part, 2, 1, 2);
    line(part2, 1, 2, 9);
    line(part, -2, 3, 2); // gives the first line back
    line(part2, 3, 4, 9);
    for (const auto& [lineNo, serial] : {std::pair{2, "SN-A"}, {2, "SN-B"}, {4, "SN-C"}})
        repairseed::insertRow(*db, QStringLiteral("AAAAABP"),
                              {{QStringLiteral("BillID"), 500}, {QStringLiteral("LineNumber"), lineNo},
                               {QStringLiteral("SerialNo"), QString::fromLatin1(serial)},
                               {QStringLiteral("Memo"), QStringLiteral("m")}});

    // Each line apart: every line with its own serial numbers and part attribute.
    TStringExGrid plain;
    InitBillGridColumns_QX(&plain, 251, rgIssuedParts);
    plain.GradingTag = 0;
    LoadBillGridRows_QX(&plain, int(order), 251, rgIssuedParts);
    EXPECT_EQ(plain.GetGridCell(1, 1), QStringLiteral("P01"));
    EXPECT_EQ(plain.GetGridCell(5, 1), QStringLiteral("配件库"));
    // Visible column 27 names the part attribute, while column 27 of the link grid holds the
    // serial numbers. The two share a number but not a meaning.
    EXPECT_EQ(plain.GetGridCell(27, 1), QStringLiteral("副厂"));
    EXPECT_TRUE(plain.GetGridCell(27, 2).isEmpty()); // an unknown attribute leaves the cell
    EXPECT_EQ(plain.GetGridCell(14, 3), QStringLiteral("-2"));
    // Each serial number is followed by its memo, and both end in a carriage return. Two serials
    // with the memo "m" therefore give four pieces in one text.
    EXPECT_EQ(plain.LinkGrid()->GetGridCell(27, 2), QStringLiteral("SN-A\rm\rSN-B\rm\r"));
    EXPECT_EQ(plain.LinkGrid()->GetGridCell(27, 4), QStringLiteral("SN-C\rm\r"));
    EXPECT_TRUE(plain.LinkGrid()->GetGridCell(27, 1).isEmpty());

    // Merged view: 2 and -2 of the first part leave no row; the second part adds up to 4.
    TStringExGrid merged;
    InitBillGridColumns_QX(&merged, 251, rgIssuedParts);
    merged.GradingTag = 2;
    LoadBillGridRows_QX(&merged, int(order), 251, rgIssuedParts);
    // The first part cancels out, so the second one moves up into row 1 and is numbered 1. Its
    // amount is 1 * 30 + 3 * 30 = 120.
    EXPECT_EQ(merged.GetGridCell(1, 1), QStringLiteral("P02"));
    EXPECT_EQ(merged.GetGridCell(0, 1), QStringLiteral("1"));
    EXPECT_EQ(merged.GetGridCell(14, 1), QStringLiteral("4"));
    EXPECT_EQ(ParseFloat(merged.GetGridCell(16, 1)), 120.0);
    EXPECT_TRUE(merged.GetGridCell(1, 2).isEmpty());
    EXPECT_EQ(merged.LinkGrid()->GetGridCell(27, 1), QStringLiteral("SN-A\rm\rSN-B\rm\r"));
}

// Fills the order list from a packet made by hand, so the row count and the columns can be checked
// without storing orders. Every cell names its field and row, which makes a swapped column show up
// at once.
TEST_F(RepairOrderWindow, OrderListRowsAndTheirCount)
{
    static const char* const names[] = {"Number", "OwnNumber", "cLongName", "mLongName", "Telephone", "FactoryName",
                                        "ServiceType", "RepairType", "adLongName", "RepairStep", "CarTypeName",
                                        "InMileage", "InDate", "PlanOverDate", "CheckOverDate", "OutDate", "SumTo",
                                        "RepairBillNumber", "InsureNO", "InsurePersonName", "IsWWWUpload",
                                        "WWWNumber", "BillID", "BillStep", "CarID", "BillType"};
    // Builds n orders with texts such as "SumTo-2". Step and type are then overwritten with real
    // numbers, since the name of the step is looked up from the two.
    const auto list = [&](int n) {
        wire::Packet p;
        for (const char* name : names)
            p.fields.push_back({QString::fromLatin1(name), wire::FieldType::Text, 30});
        for (int i = 1; i <= n; ++i) {
            QVariantList row;
            for (const char* name : names)
                row << QStringLiteral("%1-%2").arg(QLatin1String(name)).arg(i);
            row[int(p.fieldIndex(QStringLiteral("BillStep")))] = 5;
            row[int(p.fieldIndex(QStringLiteral("BillType")))] = 251;
            p.rows.push_back(row);
        }
        return p;
    };
    // A short list still gets 20 rows. A longer one gets two rows more than it has orders, the
    // heading among them, so 30 orders give 32 rows.
    for (const auto& [orders, rows] : {std::pair{5, 20}, {30, 32}}) {
        TStringExGrid g;
        InitBillGridColumns_QX(&g, 251, rgOrderList);
        TClientDataSet ds;
        ds.SetData(list(orders));
        ASSERT_TRUE(FillBillListGrid_QX(&g, ds));
        EXPECT_EQ(g.RowCount(), rows) << orders;
        EXPECT_EQ(g.GetGridCell(1, orders), QStringLiteral("Number-%1").arg(orders));
        // Column 10 shows the name that belongs to type 251 and step 5. The RepairStep text in the
        // packet, "RepairStep-1", does not appear there.
        EXPECT_EQ(g.GetGridCell(10, 1), GetBillStepName_QX(251, 5));
        EXPECT_EQ(g.GetGridCell(18, 2), QStringLiteral("SumTo-2"));
        // The link grid keeps what is needed to open the order behind a row: the bill ID in column
        // 0 and the bill type in column 6.
        EXPECT_EQ(g.LinkGrid()->GetGridCell(0, 2), QStringLiteral("BillID-2"));
        EXPECT_EQ(g.LinkGrid()->GetGridCell(2, 2), QStringLiteral("2"));
        EXPECT_EQ(g.LinkGrid()->GetGridCell(6, 2), QStringLiteral("251"));
    }
    // Without right 455 the totals are masked on every order.
    ASSERT_NO_FATAL_FAILURE(loginClerk(QStringLiteral("00009"), {{251, 1}}));
    TStringExGrid g;
    InitBillGridColumns_QX(&g, 251, rgOrderList);
    TClientDataSet ds;
    ds.SetData(list(3));
    ASSERT_TRUE(FillBillListGrid_QX(&g, ds));
    for (int r = 1; r <= 3; ++r)
        EXPECT_EQ(g.GetGridCell(18, r), QStringLiteral("...")) << r;
    // Only the totals are hidden from this clerk; the order number still shows.
    EXPECT_EQ(g.GetGridCell(1, 3), QStringLiteral("Number-3"));
}

// The list made when first read shows what the list written at once shows: every cell, the link
// grid and the footers, over edge values (nulls, numbers as numbers and as texts, odd steps), with
// and without the totals masked, and refilled over a longer list.
TEST_F(RepairOrderWindow, OrderListMadeWhenFirstReadReadsAsTheListWrittenAtOnce)
{
    // The same columns the list fill reads in the test before, now with values chosen for their
    // awkward form.
    static const char* const orderListNames[] = {
        "Number", "OwnNumber", "cLongName", "mLongName", "Telephone", "FactoryName", "ServiceType", "RepairType",
        "adLongName", "RepairStep", "CarTypeName", "InMileage", "InDate", "PlanOverDate", "CheckOverDate", "OutDate",
        "SumTo", "RepairBillNumber", "InsureNO", "InsurePersonName", "IsWWWUpload", "WWWNumber", "BillID",
        "BillStep", "CarID", "BillType"};
    // Values cycled over the rows: each column sees each kind in some row.
    const QVariantList orderListValues{QVariant(),
                                       QString(),
                                       QStringLiteral("WX-1"),
                                       qint64(0),
                                       0.5,
                                       -0.0,
                                       1e20,
                                       2.675,
                                       QStringLiteral(" 7 "),
                                       QStringLiteral("5.6"),
                                       qint64(-3),
                                       QStringLiteral("车主"),
                                       true,
                                       QDateTime(QDate(2026, 1, 31), QTime(8, 30))};
    // Four columns are declared as numbers although texts and nulls are put into them as well, so
    // the conversion from a mismatched value is covered too.
    const auto orderList = [&](int n) {
        wire::Packet p;
        for (const char* name : orderListNames) {
            const QString f = QString::fromLatin1(name);
            const bool number = f == QLatin1String("SumTo") || f == QLatin1String("InMileage") ||
                                f == QLatin1String("BillStep") || f == QLatin1String("BillType");
            p.fields.push_back({f, number ? wire::FieldType::Float : wire::FieldType::Text, 30});
        }
        // The start moves on by 3 for each row through 14 values. As 3 and 14 share no divisor,
        // any 14 rows in sequence bring each value once to a column, apart from the type and step
        // cells replaced below.
        for (int i = 1; i <= n; ++i) {
            QVariantList row;
            for (int c = 0; c < int(std::size(orderListNames)); ++c)
                row << orderListValues[(i * 3 + c) % orderListValues.size()];
            // Real types and steps in most rows, so the step names are not all empty.
            if (i % 4 != 0) {
                // The type alternates between the number 251 and the text "251". The step is the
                // row number modulo 7, or the fraction 4.6 in every third row, so that both ways
                // of filling have to round alike.
                row[int(p.fieldIndex(QStringLiteral("BillType")))] = i % 2 ? QVariant(251) : QVariant(QStringLiteral("251"));
                row[int(p.fieldIndex(QStringLiteral("BillStep")))] = i % 3 ? QVariant(i % 7) : QVariant(4.6);
            }
            p.rows.push_back(row);
        }
        return p;
    };
    // Fills one grid at once and one on demand from equal rows, then compares all their texts.
    // With a number in before, both are filled with that many orders first, so remains of the
    // earlier list would show as a difference.
    const auto fillBoth = [&](int before, int after) {
        TStringExGrid eager, lazy;
        InitBillGridColumns_QX(&eager, 251, rgOrderList);
        InitBillGridColumns_QX(&lazy, 251, rgOrderList);
        TClientDataSet eagerRows, lazyRows;
        if (before > 0) {
            eagerRows.SetData(orderList(before));
            lazyRows.SetData(orderList(before));
            EXPECT_TRUE(FillBillListGrid_QX(&eager, eagerRows, false));
            EXPECT_TRUE(FillBillListGrid_QX(&lazy, lazyRows));
        }
        eagerRows.SetData(orderList(after));
        lazyRows.SetData(orderList(after));
        EXPECT_TRUE(FillBillListGrid_QX(&eager, eagerRows, false));
        EXPECT_TRUE(FillBillListGrid_QX(&lazy, lazyRows));
        // These counts prove that the two grids really took different ways: nothing is waiting in
        // the first, while the second still has more than 20 unread cells for each order.
        EXPECT_EQ(eager.Store().PendingCells(), 0);
        EXPECT_GT(lazy.Store().PendingCells(), after * 20);
        lazyRows.Close(); // the cells read the rows the fill saw
        // Comparing reads every cell of the second grid, which is what makes its texts. Afterwards
        // nothing may be waiting there.
        const QStringList shown = gridalltexts::allTexts(eager, true);
        EXPECT_EQ(gridalltexts::differences(gridalltexts::allTexts(lazy, true), shown), "") << before << " " << after;
        // Guards against two lists that agree only because their step names are empty. Row 5 has
        // type 251 and step 5 % 7 = 5, so even the list of 5 orders contains this name.
        EXPECT_TRUE(shown.join(QString()).contains(GetBillStepName_QX(251, 5))) << before << " " << after;
        EXPECT_EQ(lazy.Store().PendingCells(), 0);
    };
    // A first fill, a refill with a shorter list and a refill of the same length.
    for (const auto& [before, after] : {std::pair{0, 30}, {40, 14}, {5, 5}})
        fillBoth(before, after);
    ASSERT_NO_FATAL_FAILURE(loginClerk(QStringLiteral("00009"), {{251, 1}}));
    // The clerk just logged in lacks the right to see totals, so this round compares the masked
    // column as well.
    fillBoth(0, 28);
}

// Follows a stored order from the opener into the window when it is opened for viewing: caption,
// header, record and grid all come from the seeded rows, and no command may lead to a change.
TEST_F(RepairOrderWindow, StoredOrderOpensFromTheOpenerWithItsHeaderGridsAndStep)
{
    repairseed::addLine(*db, kRepairItems, order, {{QStringLiteral("RepairID"), item}, {QStringLiteral("Quantity"), 2.0}});
    TfrmRepairOrder_QX* w = openStored(order, QLatin1Char('I'));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("汽修接车单【工单状态-") + GetBillStepName_QX(251, 3) + QStringLiteral("】"));
    // Header fields are addressed by number. The plate, owner and employee shown here are names
    // found through the IDs on the order, not texts stored with it.
    EXPECT_EQ(w->HeaderText(1001), QStringLiteral("WX-0001"));
    EXPECT_EQ(w->HeaderText(1002), QStringLiteral("沪A12345"));
    EXPECT_EQ(w->HeaderText(1035), QStringLiteral("王五"));
    EXPECT_EQ(w->HeaderText(1018), QStringLiteral("接车员甲"));
    EXPECT_EQ(w->HeaderText(1011), QStringLiteral("异响"));
    EXPECT_EQ(w->BillNumberText, QStringLiteral("WX-0001"));
    EXPECT_EQ(w->Master.CarID, int(car));
    ASSERT_TRUE(w->Grid(rgRepairItems));
    EXPECT_EQ(w->Grid(rgRepairItems)->GetGridCell(2, 1), QStringLiteral("更换机油"));
    // The position tag of a grid equals its kind, which tells the grids of one window apart.
    EXPECT_EQ(w->Grid(rgRepairItems)->PositionTag, rgRepairItems);
    // Viewing: browse state, read-only, no edit command.
    EXPECT_EQ(w->EditState, 0);
    // Read-only is checked on four levels: the window, its commands, a grid and a header field. A
    // viewer who could type anywhere would lose the input without a question, since closing in
    // browse state does not ask.
    EXPECT_TRUE(w->ReadOnlyState);
    EXPECT_FALSE(w->tbEdit->isEnabled());
    EXPECT_FALSE(w->tbSave->isEnabled());
    EXPECT_TRUE(w->Grid(rgRepairItems)->ReadOnly());
    EXPECT_TRUE(qobject_cast<TExEdit*>(w->HeaderControl(1011))->isReadOnly());
    // Closing in browse state asks nothing.
    ScopedMessageAnswers answers;
    EXPECT_TRUE(w->close());
    EXPECT_TRUE(answers.shown().isEmpty());
}

// An order can be deleted between the list that shows it and the click that opens it. The user
// gets one message and no empty window.
TEST_F(RepairOrderWindow, MissingOrderSaysSoAndLeavesNoWindow)
{
    ScopedMessageAnswers answers;
    // The result is true even though no order was found: it tells that the opener did not refuse
    // the type or the rights, not that a window is open.
    EXPECT_TRUE(OpenBillByType_QX(nullptr, 251, 987654, QLatin1Char(' '), QLatin1Char('I'), 0, {}));
    // Posted events run first, so that a window which goes away through the event queue is no
    // longer visible when the list is read.
    QApplication::processEvents();
    EXPECT_TRUE(windows().isEmpty());
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_EQ(answers.shown()[0].text, QStringLiteral("这张单据不存在,可能已经被其他用户删除！"));
}

// Follows a new order from the menu through a cancelled save to leaving it. The number of stored
// bills is taken first, as that is the only proof that the save wrote nothing.
TEST_F(RepairOrderWindow, NewOrderFromTheMenuIsEditedAndTheSaveSaysItStoredNothing)
{
    const qint64 before = scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAABG")).toLongLong();
    ASSERT_TRUE(OpenNewBill_QX(nullptr, 251, 0));
    const auto all = windows();
    ASSERT_EQ(all.size(), 1);
    TfrmRepairOrder_QX* w = all.front();
    // A new order has ID 0 and starts in edit state at step 2, one before the seeded order. The
    // window fills in the user and the time of arrival by itself.
    EXPECT_EQ(w->BillID, 0);
    EXPECT_EQ(w->EditState, 1);
    EXPECT_EQ(w->Master.BillStep, 2);
    EXPECT_TRUE(w->windowTitle().endsWith(QStringLiteral("【工单状态-") + GetBillStepName_QX(251, 2) + QStringLiteral("】")));
    EXPECT_EQ(w->Master.AuditingMan, GetUserID());
    EXPECT_FALSE(w->HeaderText(1012).isEmpty());
    // The arrival time stands both in the header field and in the record. If only one were set,
    // the save and the screen would differ.
    EXPECT_EQ(w->Master.InDate, w->HeaderText(1012));
    EXPECT_TRUE(w->tbSave->isEnabled());
    EXPECT_FALSE(w->tbEdit->isEnabled());
    EXPECT_FALSE(w->Grid(rgRepairItems)->ReadOnly());
    // Setting the edit state again runs nothing twice.
    w->SetEditState(1);
    EXPECT_EQ(w->EditState, 1);

    // With the plate and the employee given, the save gets as far as asking for the save type.
    // Without them it could end earlier, and the test would not reach the cancelled question.
    ASSERT_NO_FATAL_FAILURE(receiveCar(w, QStringLiteral("沪A12345"), QStringLiteral("接车员甲")));
    {
        // The save asks the save type first; cancelled, it stores nothing and says nothing.
        ScopedMessageAnswers answers;
        w->tbSave->trigger();
        EXPECT_TRUE(answers.shown().isEmpty());
    }
    // A cancelled save leaves the window in edit state with the input in place, so the user can go
    // on.
    EXPECT_EQ(w->EditState, 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAABG")).toLongLong(), before);

    // Leaving while editing asks; only yes closes.
    {
        // The answer "mycancel" refuses to leave: close returns false and the window stays, as the
        // second close below needs it.
        ScopedMessageAnswers answers({QStringLiteral("mycancel")});
        EXPECT_FALSE(w->close());
        ASSERT_EQ(answers.shown().size(), 1);
        EXPECT_EQ(answers.shown()[0].text, QStringLiteral("当前为修改状态，是否不保存直接退出！"));
    }
    ScopedMessageAnswers yes({QStringLiteral("myok")});
    EXPECT_TRUE(w->close());
}

// A new order left as it opened (the repair order, 美容快修) has nothing to lose: leaving asks no
// save question; once a field is typed into, it asks again.
TEST_F(RepairOrderWindow, LeavingAnUntouchedNewOrderAsksNothing)
{
    // Both types are opened twice: once to close without input, once to type a character first and
    // then close.
    for (const int type : {251, 255}) {
        ASSERT_TRUE(OpenNewBill_QX(nullptr, type, 0)) << type;
        const auto all = windows();
        ASSERT_EQ(all.size(), 1) << type;
        TfrmRepairOrder_QX* w = all.front();
        ASSERT_EQ(w->EditState, 1) << type;
        {
            // The queued answer would keep the window open. If the question came after all, close
            // would fail, so the check does not rest on the empty message list alone.
            ScopedMessageAnswers answers({QStringLiteral("mycancel")});
            EXPECT_TRUE(w->close()) << type;
            EXPECT_TRUE(answers.shown().isEmpty()) << type;
        }
        // A closed window is deleted later by the event loop. Running those deletions now keeps
        // the old window out of the way before the next one opens.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(OpenNewBill_QX(nullptr, type, 0)) << type;
        TfrmRepairOrder_QX* again = windows().value(0);
        ASSERT_TRUE(again) << type;
        auto* memo = qobject_cast<QLineEdit*>(again->HeaderControl(1034));
        ASSERT_TRUE(memo) << type;
        memo->setFocus();
        // The characters are sent as key events because setText does not emit textEdited as typing
        // does. Chinese characters have no key of their own, hence Key_unknown together with the
        // text.
        for (const QChar ch : QStringLiteral("洗车"))
            QTest::sendKeyEvent(QTest::Click, memo, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        ScopedMessageAnswers answers({QStringLiteral("mycancel")});
        EXPECT_FALSE(again->close()) << type;
        ASSERT_EQ(answers.shown().size(), 1) << type;
        EXPECT_EQ(answers.shown()[0].text, QStringLiteral("当前为修改状态，是否不保存直接退出！"));
        // This object is made while the one before it is still alive and takes over the answers
        // from here on, so the same question is now confirmed and the window closes.
        ScopedMessageAnswers yes({QStringLiteral("myok")});
        EXPECT_TRUE(again->close());
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Walks the ways a header field reaches the record: plain input on leaving, a name that only a
// picker may set, and emptying. The enter and exit handlers are called directly, in the order the
// focus would cause.
TEST_F(RepairOrderWindow, HeaderFieldsWriteTheRecordAndKeepWhatOnlyAPickerMayFill)
{
    checkInAgain();
    TfrmRepairOrder_QX* w = openStored(order);
    ASSERT_TRUE(w);
    w->tbEdit->trigger();
    ASSERT_EQ(w->EditState, 1);
    auto* employeeEdit = qobject_cast<TExEdit*>(w->HeaderControl(1018));
    auto* mileage = qobject_cast<TExEdit*>(w->HeaderControl(1013));
    ASSERT_TRUE(employeeEdit && mileage);

    // A plain field writes the record when it is left.
    w->AllEditEnter(mileage);
    mileage->setText(QStringLiteral("23456.7"));
    w->AllEditExit(mileage);
    // The text of a plain field becomes a number in the record only in the exit handler, so a test
    // or a caller that skips it still finds the old mileage.
    EXPECT_DOUBLE_EQ(w->Master.InMileage, 23456.7);

    // A typed employee name without a pick goes back to the name before.
    w->AllEditEnter(employeeEdit);
    // An employee is stored by ID, so a free text has no record behind it. The field shows the old
    // name again and the ID does not change.
    employeeEdit->setText(QStringLiteral("随便写的"));
    w->AllEditExit(employeeEdit);
    EXPECT_EQ(employeeEdit->text(), QStringLiteral("接车员甲"));
    EXPECT_EQ(w->Master.PersonID, employee);

    // The picker fills the name and the id; the search is the text typed since entering.
    QString searched;
    // Stands in for the picker dialog. It checks that the employee field asks for kind 'E', keeps
    // the search text and returns an ID and a name as if the user had chosen someone.
    TfrmBaseBillForm_QX::HeaderPicker() = [&](QChar kind, const QString& search, TfrmBaseBillForm_QX::TPicked& p) {
        EXPECT_EQ(kind, QLatin1Char('E'));
        searched = search;
        p.id = QStringLiteral("E-NEW");
        p.name = QStringLiteral("接车员乙");
        return true;
    };
    w->AllEditEnter(employeeEdit);
    employeeEdit->setText(QStringLiteral("乙"));
    w->AllEditDblClick(employeeEdit);
    EXPECT_EQ(searched, QStringLiteral("乙"));
    // Leaving the field after a pick must not undo it as it undid the typed name: the new name and
    // the new ID both stay.
    w->AllEditExit(employeeEdit);
    EXPECT_EQ(employeeEdit->text(), QStringLiteral("接车员乙"));
    EXPECT_EQ(w->Master.PersonID, QStringLiteral("E-NEW"));

    // Emptying the field clears the employee.
    w->AllEditEnter(employeeEdit);
    // Empty is the one typed value that is accepted without a pick, because it needs no record.
    employeeEdit->clear();
    w->AllEditExit(employeeEdit);
    EXPECT_TRUE(w->Master.PersonID.isEmpty());

    // In browse state the employee's picker does not open; the plate's does.
    w->SetEditState(0);
    // The plate's picker, kind 'Y', adds 10 and any other adds 1. A total of 10 means one call for
    // the plate and none for the employee; 11 would mean that both opened.
    int asked = 0;
    TfrmBaseBillForm_QX::HeaderPicker() = [&](QChar kind, const QString&, TfrmBaseBillForm_QX::TPicked&) {
        asked += kind == QLatin1Char('Y') ? 10 : 1;
        return false;
    };
    w->AllEditDblClick(employeeEdit);
    w->AllEditDblClick(w->HeaderControl(1002));
    EXPECT_EQ(asked, 10);
}

// A claim shows the amount asked for, the amount confirmed and their difference. The difference is
// worked out when the bill is loaded and again when one of the amounts is left.
TEST_F(RepairOrderWindow, ClaimAmountsShowTheirDifferenceAtOnce)
{
    const qint64 claim = repairseed::addOrder(*db, 254, {{QStringLiteral("Number"), QStringLiteral("BX-1")}},
                                              {{QStringLiteral("ShouldSumTo"), 1000.0}, {QStringLiteral("ConfirmSumTo"), 800.0}});
    ASSERT_TRUE(OpenBillByType_QX(nullptr, 254, int(claim), QLatin1Char(' '), QLatin1Char('E'), 0, {}));
    const auto all = windows();
    ASSERT_EQ(all.size(), 1);
    TfrmRepairOrder_QX* w = all.front();
    // 1000 asked less 800 confirmed gives 200 right after opening, before anything is edited.
    EXPECT_EQ(ParseFloat(w->HeaderText(1082)), 200.0);
    w->tbEdit->trigger();
    auto* should = qobject_cast<TExEdit*>(w->HeaderControl(1081));
    w->AllEditEnter(should);
    should->setText(QStringLiteral("1250.5"));
    w->AllEditExit(should);
    EXPECT_DOUBLE_EQ(w->Master.ShouldSumTo, 1250.5);
    // Only the first amount was changed: 1250.5 - 800 = 450.5.
    EXPECT_EQ(ParseFloat(w->HeaderText(1082)), 450.5);
}

// Drives the grid through its enter, exit and key handlers. Link column 0 decides what counts as a
// line: empty means an unused row, "0" a line not stored yet, another number the ID of a stored
// one.
TEST_F(RepairOrderWindow, GridInputKeepsLookupCellsAndAddsRowsOnlyAfterSavedLines)
{
    checkInAgain();
    TfrmRepairOrder_QX* w = openStored(order);
    ASSERT_TRUE(w);
    w->tbEdit->trigger();
    TStringExGrid* g = w->Grid(rgRepairItems);
    ASSERT_TRUE(g);
    // Typed text in the item-name column does not stand.
    g->SetRow(1);
    // The handlers work on the current cell, so row and column have to be set before entering the
    // grid.
    g->SetColByColIndex(2);
    w->AllGridEnter(g);
    g->SetGridCell(2, 1, QStringLiteral("打字"));
    g->SetGridCell(6, 1, QStringLiteral("1"));
    // Sets the text remembered on entry to empty, so that the exit handler sees the cell as
    // changed.
    w->CellTextAtEnter = QString();
    w->AllGridExit(g);
    // An item name has to come from a picked item. No item is linked to this row, so the typed
    // text is removed instead of being kept as a name without a record.
    EXPECT_TRUE(g->GetGridCell(2, 1).isEmpty());

    // A changed quantity marks the grid modified and makes the row a new line.
    g->SetColByColIndex(6);
    w->AllGridEnter(g);
    g->SetGridCell(6, 1, QStringLiteral("2"));
    w->AllGridExit(g);
    EXPECT_TRUE(w->GetGridModified(rgRepairItems));
    // The row was unused, so the changed quantity marks it as a new line with "0". The save can
    // tell it from stored lines by that.
    EXPECT_EQ(g->LinkGrid()->GetGridCell(0, 1), QStringLiteral("0"));

    // Down on the last row adds a row only when that row is a line.
    const int rows = g->RowCount();
    g->SetRow(rows - 1);
    // The key is passed by reference, so the handler may change it. It is set again before the
    // second call.
    int key = Qt::Key_Down;
    w->AllGridKeyDown(g, key);
    EXPECT_EQ(g->RowCount(), rows);
    g->LinkGrid()->SetGridCell(0, rows - 1, QStringLiteral("0"));
    key = Qt::Key_Down;
    w->AllGridKeyDown(g, key);
    EXPECT_EQ(g->RowCount(), rows + 1);
    // The added row has index rows, the count before it was added, and becomes the current one.
    EXPECT_EQ(g->Row(), rows);
}

// Uses an order opened for viewing, since paging, printing and leaving have to work without
// editing.
TEST_F(RepairOrderWindow, PagesKeysAndPrintRefusals)
{
    TfrmRepairOrder_QX* w = openStored(order, QLatin1Char('I'));
    ASSERT_TRUE(w);
    const int pages = w->PageDetail->count();
    // The seven grid pages and the reception order's 其它信息, 收银信息 and 费用信息.
    ASSERT_EQ(pages, 10);
    // From the last page Ctrl+Right goes round to the first, and Ctrl+Left from the first goes
    // back to the last. Starting at the end tests both turns with two keys.
    w->PageDetail->setCurrentIndex(pages - 1);
    QTest::keyClick(w, Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(w->PageDetail->currentIndex(), 0);
    QTest::keyClick(w, Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(w->PageDetail->currentIndex(), pages - 1);

    // Option 209: an order before settlement does not print.
    SetSysOption(209, true);
    {
        // The order is still at step 3, so with the option on printing is refused with one
        // message.
        ScopedMessageAnswers answers;
        EXPECT_FALSE(w->PrintPopupMenuBeforePrint());
        ASSERT_EQ(answers.shown().size(), 1);
        EXPECT_EQ(answers.shown()[0].text, QStringLiteral("系统设置为必须结算后才能打印接车单！"));
    }
    // Step 5 counts as settled, so the same print is now allowed. The caption follows the new
    // step, as the check further down shows.
    w->SetBillStatus(5);
    EXPECT_TRUE(w->PrintPopupMenuBeforePrint());
    // The option belongs to the whole process and would otherwise refuse prints in later tests.
    SetSysOption(209, false);
    // Each print counts, on the window and on the server.
    EXPECT_EQ(w->HeaderText(1091), QStringLiteral("0"));
    w->PrintPopupMenuAfterPrint();
    w->PrintPopupMenuAfterPrint();
    EXPECT_EQ(w->HeaderText(1091), QStringLiteral("2"));
    // Two prints give 2 in the database as well as in the header, so the window does not merely
    // count for itself.
    EXPECT_EQ(scalar(QStringLiteral("SELECT PrintCount FROM AAAAABG WHERE BillID = %1").arg(order)).toInt(), 2);
    EXPECT_TRUE(w->windowTitle().endsWith(QStringLiteral("【工单状态-") + GetBillStepName_QX(251, 5) + QStringLiteral("】")));

    // Esc leaves through the exit command.
    QTest::keyClick(w, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_TRUE(windows().isEmpty());
}

} // namespace

namespace {

// A drop-down cell is described in one place, loaded in another and applied in a third. Each case
// runs all three steps for one column and checks that they agree on whether the column has a list.
TEST_F(RepairOrderWindow, DropDownCellsListTheirLookupsAndFillThePairedColumn)
{
    for (const auto& [list, code, name] : {std::tuple{"AdjunctInfo", "A01", "备胎"}, {"WorkTypeInfo", "W01", "机修"},
                                           {"CheckInInfo", "C01", "外观检查"}})
        repairseed::insertRow(*db, QStringLiteral("AAAAADX"),
                              {{QStringLiteral("TableName"), QString::fromLatin1(list)},
                               {QStringLiteral("CodeName"), QString::fromUtf8(code)},
                               {QStringLiteral("LongName"), QString::fromUtf8(name)}});
    // Code and name columns are paired: choosing in one writes the other. The work type has no
    // partner, so it writes nothing else, and the quantity column has no list at all.
    const struct {
        int kind, col;
        bool listed;
        const char* textField;
        const char* chosen;
        int pairedCol; // 0: nothing else is written
    } cases[] = {
        {rgAccessories, 1, true, "附件代码", "备胎", 2},
        {rgAccessories, 2, true, "附件名称", "A01", 1},
        {rgCheckIn, 1, true, "检测代码", "外观检查", 2},
        {rgRepairItems, 5, true, "工种名称", "W01", 0},
        {rgRepairItems, 6, false, "", "", 0},
    };
    for (const auto& c : cases) {
        TStringExGrid g;
        InitBillGridColumns_QX(&g, 251, c.kind);
        TGridHelper helper;
        InitGridHelper_QX(&helper, 251, c.kind);
        // A listed column needs a grid editor here and data from the loader below. One without the
        // other would give an empty list or one that never opens.
        EXPECT_EQ(helper.FindCellEditor(c.col, 4).Kind, c.listed ? int(TGridHelper::ekGrid) : 0) << c.kind << "/" << c.col;
        g.SetRow(3);
        g.SetColByColIndex(c.col);
        TExComboBox combo;
        EXPECT_EQ(LoadGridHelperData_QX(&g, &combo, 251, c.kind), c.listed) << c.kind << "/" << c.col;
        if (!c.listed)
            continue;
        EXPECT_EQ(combo.ColText, QString::fromUtf8(c.textField));
        ASSERT_TRUE(combo.DataSet());
        // The three lookups share one table and differ in TableName only. One record means that
        // the other two lists were filtered out.
        EXPECT_EQ(combo.DataSet()->RecordCount(), 1) << c.kind << "/" << c.col;
        // The value chosen is the one for the partner column. In the accessory code column the
        // list returns the name 备胎, and that goes into column 2.
        combo.SetSelectedValue(QString::fromUtf8(c.chosen));
        const int before = g.GetCurColIndex();
        ApplyGridHelperSelection_QX(&g, &combo, 251, c.kind);
        if (c.pairedCol)
            EXPECT_EQ(g.GetGridCell(c.pairedCol, 3), QString::fromUtf8(c.chosen)) << c.kind << "/" << c.col;
        // Apart from the partner column the whole row stays empty, the current column included:
        // applying the choice does not write the cell the list belongs to.
        for (int col = 1; col < g.ColCount(); ++col)
            if (col != c.pairedCol)
                EXPECT_TRUE(g.GetGridCell(col, 3).isEmpty()) << c.kind << "/" << c.col << " wrote " << col;
        EXPECT_NE(g.GetCurColIndex(), before); // moved on
    }
}

} // namespace

namespace {

// Runs the pickers of three grids and follows what each choice brings into the row. The current
// column decides what is picked: column 1 of the repair items the item, column 4 the account
// class.
TEST_F(RepairOrderWindow, PickedRecordsFillTheirRowsWithHoursPricesAndAccounts)
{
    // The test's own classes in place of a new set's.
    ASSERT_TRUE(db->exec(QStringLiteral("DELETE FROM AAAABXD")));
    const qint64 customer = repairseed::insertRow(*db, QStringLiteral("AAAABXD"),
                                                  {{QStringLiteral("CodeName"), QStringLiteral("V01")},
                                                   {QStringLiteral("LongName"), QStringLiteral("客户账")},
                                                   {QStringLiteral("AccountCode"), QStringLiteral("C")}});
    repairseed::insertRow(*db, QStringLiteral("AAAABXD"),
                          {{QStringLiteral("CodeName"), QStringLiteral("V02")},
                           {QStringLiteral("LongName"), QStringLiteral("内部账")},
                           {QStringLiteral("AccountCode"), QStringLiteral("I")}});
    // Hours of the item per car class: the order's class wins over the row for every class.
    for (const auto& [cls, c, i] : {std::tuple{"", 1.0, 0.5}, {"轿车", 2.0, 1.5}})
        repairseed::insertRow(*db, QStringLiteral("AAAACAN"),
                              {{QStringLiteral("RepairID"), item}, {QStringLiteral("CarClassName"), QString::fromUtf8(cls)},
                               {QStringLiteral("CQuantity"), c}, {QStringLiteral("IQuantity"), i},
                               {QStringLiteral("Price"), 60.0}, {QStringLiteral("PriceFlag"), QStringLiteral("1")}});
    // The record supplies what the row alone does not know, here the car class that selects the
    // hours.
    TBillMasterRecord master;
    master.CarClassName = QStringLiteral("轿车");

    TStringExGrid items;
    InitBillGridColumns_QX(&items, 251, rgRepairItems);
    items.SetRow(1);
    items.SetColByColIndex(1);
    // The picker is modal and blocks until it is answered, so the script that chooses the entry
    // has to be queued before the call.
    scripts.push_back(pick(QStringLiteral("更换机油")));
    ASSERT_TRUE(PickGridCell_QX(&items, int(order), 251, rgRepairItems, &master));
    TStringExGrid* link = items.LinkGrid();
    const auto cells = [&](std::initializer_list<int> cols) {
        QStringList out;
        for (int c : cols)
            out << items.GetGridCell(c, 1);
        return out.join(QLatin1Char('|'));
    };
    // Picking an item on an empty row also fills in the customer's account class, though nobody
    // chose one. Its letter "C" is kept in link column 5 and decides which hours apply.
    EXPECT_EQ(cells({1, 2, 3, 4}), QStringLiteral("J01|更换机油|V01|客户账"));
    EXPECT_EQ(link->GetGridCell(2, 1), QString::number(item));
    EXPECT_EQ(link->GetGridCell(4, 1), QString::number(customer));
    EXPECT_EQ(link->GetGridCell(5, 1), QStringLiteral("C"));
    EXPECT_EQ(cells({6, 7, 8, 10, 11, 12, 13}).split(QLatin1Char('|')).size(), 7);
    // The row for 轿车 wins with 2 hours for the customer: 2 * 60 = 120. The row without a class
    // would have given 1 hour.
    EXPECT_EQ(ParseFloat(items.GetGridCell(6, 1)), 2.0);
    EXPECT_EQ(ParseFloat(items.GetGridCell(7, 1)), 60.0);
    EXPECT_EQ(ParseFloat(items.GetGridCell(8, 1)), 120.0);
    EXPECT_EQ(ParseFloat(items.GetGridCell(10, 1)), 1.0);
    EXPECT_EQ(ParseFloat(items.GetGridCell(12, 1)), 120.0);
    EXPECT_EQ(items.GetGridCell(13, 1), QStringLiteral("1"));

    // The internal account takes its own hours; the name given on this order stays.
    link->SetGridCell(3, 1, QStringLiteral("机油(客户自带)"));
    // Only the account class is picked again. The item stays, but its hours are looked up anew
    // because each payer has his own.
    items.SetColByColIndex(4);
    scripts.push_back(pick(QStringLiteral("内部账")));
    ASSERT_TRUE(PickGridCell_QX(&items, int(order), 251, rgRepairItems, &master));
    EXPECT_EQ(link->GetGridCell(5, 1), QStringLiteral("I"));
    // The internal account takes 1.5 hours of the same car class: 1.5 * 60 = 90.
    EXPECT_EQ(ParseFloat(items.GetGridCell(6, 1)), 1.5);
    EXPECT_EQ(ParseFloat(items.GetGridCell(8, 1)), 90.0);
    EXPECT_EQ(items.GetGridCell(2, 1), QStringLiteral("机油(客户自带)"));

    // An additional item brings its costs, model, unit and mark-up.
    repairseed::insertRow(*db, QStringLiteral("AAAACAE"),
                          {{QStringLiteral("CodeName"), QStringLiteral("X01")}, {QStringLiteral("LongName"), QStringLiteral("玻璃水")},
                           {QStringLiteral("PlusCode"), QStringLiteral("FL")}, {QStringLiteral("CostPrice"), 4.0},
                           {QStringLiteral("Price"), 10.0}, {QStringLiteral("WareType"), QStringLiteral("2L")},
                           {QStringLiteral("Unit"), QStringLiteral("瓶")}, {QStringLiteral("AddRate"), 1.5}});
    TStringExGrid plus;
    InitBillGridColumns_QX(&plus, 251, rgPlusItems);
    plus.SetRow(1);
    plus.SetColByColIndex(2);
    scripts.push_back(pick(QStringLiteral("玻璃水")));
    ASSERT_TRUE(PickGridCell_QX(&plus, int(order), 251, rgPlusItems, &master));
    QStringList got;
    // In order: code, name, additional code, account class, model and unit.
    for (int c : {1, 2, 3, 4, 14, 15})
        got << plus.GetGridCell(c, 1);
    EXPECT_EQ(got.join(QLatin1Char('|')), QStringLiteral("X01|玻璃水|FL|V01|2L|瓶"));
    // The quantity starts at 1, so the amount equals the price of 10. The cost of 4 and the
    // mark-up of 1.5 are carried along but do not change that amount.
    EXPECT_EQ(ParseFloat(plus.GetGridCell(6, 1)), 1.0);
    EXPECT_EQ(ParseFloat(plus.GetGridCell(7, 1)), 4.0);
    EXPECT_EQ(ParseFloat(plus.GetGridCell(9, 1)), 10.0);
    EXPECT_EQ(ParseFloat(plus.GetGridCell(10, 1)), 10.0);
    EXPECT_EQ(ParseFloat(plus.GetGridCell(17, 1)), 1.5);

    // Free items need the order's member card: without one no list opens.
    TStringExGrid free;
    InitBillGridColumns_QX(&free, 255, rgFreeItems);
    free.SetRow(1);
    free.SetColByColIndex(1);
    // The script would count and cancel any dialog. As the call returns false in either case, only
    // the counter proves that none was shown.
    int shown = 0;
    scripts.push_back([&](QDialog& d) { ++shown, d.reject(); });
    EXPECT_FALSE(PickGridCell_QX(&free, int(order), 255, rgFreeItems, &master));
    EXPECT_EQ(shown, 0);
    scripts.clear();
}

// The price and discount of a picked repair item: the client's last ones by options 8 and 47 on
// orders and quotes only, the member card's repair discount for the customer's rows, the item's
// own no-discount mark, and the claim account of a claim bill.
TEST_F(RepairOrderWindow, PickedItemsTakeTrackedAndMemberPricesByTypeOptionAndPayer)
{
    // Two account classes are enough here: the customer's, and the claim account that a bill of
    // type 253 should choose by itself.
    for (const auto& [code, name, letter] : {std::tuple{"V01", "客户账", "C"}, {"V03", "索赔账", "W"}})
        repairseed::insertRow(*db, QStringLiteral("AAAABXD"),
                              {{QStringLiteral("CodeName"), QString::fromLatin1(code)},
                               {QStringLiteral("LongName"), QString::fromUtf8(name)},
                               {QStringLiteral("AccountCode"), QString::fromLatin1(letter)}});
    // A second item whose price row is marked as not to be discounted; the first one may be.
    const qint64 fixed = repairseed::insertRow(*db, QStringLiteral("AAAACAI"),
                                               {{QStringLiteral("CodeName"), QStringLiteral("J02")},
                                                {QStringLiteral("LongName"), QStringLiteral("四轮定位")}});
    // The hours differ by payer, 2 for the customer and 3 for a claim, so the payer can be told
    // from the hours alone. The price row names no car class and so applies to every car.
    for (const auto& [id, noDiscount] : {std::pair{item, 0}, {fixed, 1}})
        repairseed::insertRow(*db, QStringLiteral("AAAACAN"),
                              {{QStringLiteral("RepairID"), id}, {QStringLiteral("CQuantity"), 2.0},
                               {QStringLiteral("WQuantity"), 3.0}, {QStringLiteral("TQuantity"), 2.5},
                               {QStringLiteral("Price"), 60.0}, {QStringLiteral("PriceFlag"), QStringLiteral("1")},
                               {QStringLiteral("Discount"), 0.95}, {QStringLiteral("IsDiscount"), noDiscount}});
    // The owner's last order charged 70 at 0.8 for both items.
    for (qint64 id : {item, fixed})
        repairseed::addLine(*db, kRepairItems, order,
                            {{QStringLiteral("RepairID"), id}, {QStringLiteral("Price"), 70.0}, {QStringLiteral("Discount"), 0.8}});
    // The card's type gives 88 on the first item, 90 on the others.
    repairseed::insertRow(*db, QStringLiteral("AAAAACZ"),
                          {{QStringLiteral("MemberTypeID"), 7}, {QStringLiteral("MemberPreferentialType"), QStringLiteral("0")},
                           {QStringLiteral("RepairDiscount"), 90.0}});
    // The card leads to its member type, and the type to its discounts. The row below gives one
    // item a better discount than the type has in general.
    repairseed::insertRow(*db, QStringLiteral("AAAAACW"), {{QStringLiteral("CardID"), 501}, {QStringLiteral("MemberTypeID"), 7}});
    repairseed::insertRow(*db, QStringLiteral("AAAABZU"),
                          {{QStringLiteral("MemberTypeID"), 7}, {QStringLiteral("RepairID"), item}, {QStringLiteral("Discount"), 88.0}});
    // The destructor switches both options off even when a failed ASSERT leaves the test early, so
    // later tests do not see tracked prices.
    struct OptionsOff {
        ~OptionsOff() { SetSysOption(8, false), SetSysOption(47, false); }
    } off;

    // price and discount switch options 8 and 47; hours, unitPrice and rate are what the filled
    // row should show. letter is the payer the row should end up with.
    struct Case {
        const char* what;
        int billType;
        bool price, discount;
        int card;
        bool fixedItem;
        const char* letter;
        double hours, unitPrice, rate;
        const char* noDiscountMark;
    };
    // A card wins over the tracked discount but not over the tracked price. Without a card, the
    // item marked as not to be discounted ignores the tracked 0.8 and takes 1. With a card the
    // type's 0.9 applies to it, and its mark becomes 0.
    const Case cases[] = {
        {"no option: the item's own", 251, false, false, 0, false, "C", 2, 60, 0.95, "0"},
        {"option 8: last price", 251, true, false, 0, false, "C", 2, 70, 0.95, "0"},
        {"option 47: last discount", 251, false, true, 0, false, "C", 2, 60, 0.8, "0"},
        {"both on a quote", 255, true, true, 0, false, "C", 2, 70, 0.8, "0"},
        {"no tracking on a bill of type 252", 252, true, true, 0, false, "C", 2, 60, 0.95, "0"},
        {"member card's item discount wins", 251, true, true, 501, false, "C", 2, 70, 0.88, "0"},
        {"member card's type discount on any item", 251, false, false, 501, true, "C", 2, 60, 0.9, "0"},
        {"an item without discount", 251, true, true, 0, true, "C", 2, 70, 1, "1"},
        {"a claim: its account, hours, no tracking nor card", 253, true, true, 501, false, "W", 3, 60, 0.95, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetSysOption(8, c.price);
        SetSysOption(47, c.discount);
        TBillMasterRecord master;
        // The owner stands as payer for both customer and claim. The claim case could therefore
        // find his last price of 70, and the expected 60 proves that it was not looked for.
        master.CClientID = owner;
        master.WClientID = owner;
        master.VipCardID = c.card;
        TStringExGrid items;
        // This test fills rows without opening a picker, so it asks for the link grid itself
        // before the columns are laid out.
        items.SetCreateLinkGrid(true);
        InitBillGridColumns_QX(&items, c.billType, rgRepairItems);
        // A picked record with little more than an ID is enough, as hours, price and discount are
        // looked up from the database.
        TBaseRecord_QX picked;
        picked.IndexID = int(c.fixedItem ? fixed : item);
        picked.CodeName = QStringLiteral("J");
        ASSERT_TRUE(FillRowFromSelection_QX(&items, c.billType, rgRepairItems, 1, 1, picked, QString(), &master));
        EXPECT_EQ(items.LinkGrid()->GetGridCell(5, 1), QString::fromLatin1(c.letter));
        EXPECT_DOUBLE_EQ(ParseFloat(items.GetGridCell(6, 1)), c.hours);
        // Column 16 shows 2.5 hours from the price row, whoever pays.
        EXPECT_DOUBLE_EQ(ParseFloat(items.GetGridCell(16, 1)), 2.5);
        EXPECT_DOUBLE_EQ(ParseFloat(items.GetGridCell(7, 1)), c.unitPrice);
        EXPECT_DOUBLE_EQ(ParseFloat(items.GetGridCell(8, 1)), c.hours * c.unitPrice);
        EXPECT_EQ(items.GetGridCell(9, 1), QString::fromLatin1(c.noDiscountMark));
        EXPECT_DOUBLE_EQ(ParseFloat(items.GetGridCell(10, 1)), c.rate);
        // The discounted unit price goes into column 11 and the discounted amount into column 12.
        // With price 70 and rate 0.88 they are 61.6 and 2 * 61.6 = 123.2. The tolerance allows for
        // amounts rounded to two decimals.
        EXPECT_NEAR(ParseFloat(items.GetGridCell(11, 1)), c.unitPrice * c.rate, 0.005);
        EXPECT_NEAR(ParseFloat(items.GetGridCell(12, 1)), c.hours * c.unitPrice * c.rate, 0.005);
    }
}

// The price row of a picked item: any row when the item fits every car class, else only the row
// of the order's car class; without one the row gets 0 hours at the full rate. The item's work
// type comes with it.
TEST_F(RepairOrderWindow, PickedItemsTakeThePriceRowOfTheCarClassUnlessTheyFitAll)
{
    // The same two price rows serve all the cases: 3 hours at 70 for 轿车 and 4 hours at 90 for 货车.
    // No row exists for 客车, so that class shows what happens without a match.
    const struct {
        const char* what;
        const char* allFit;
        const char* carClass;
        double hours, unitPrice;
    } cases[] = {
        {"the car's class", "0", "货车", 4, 90},
        {"no row of the car's class", "0", "客车", 0, 0},
        {"an item for every class takes its first row", "1", "客车", 3, 70},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case stores its own item, because the mark for all classes is part of the item and
        // not of the price row.
        const qint64 id = repairseed::insertRow(*db, QStringLiteral("AAAACAI"),
                                                {{QStringLiteral("CodeName"), QStringLiteral("J9")},
                                                 {QStringLiteral("LongName"), QStringLiteral("大修")},
                                                 {QStringLiteral("WorkTypeName"), QStringLiteral("钣金")},
                                                 {QStringLiteral("AllFit"), QString::fromLatin1(c.allFit)}});
        // 轿车 is stored first. An item that fits all classes takes this first row even for a 客车,
        // which gives 3 * 70 = 210.
        for (const auto& [cls, hours, price] : {std::tuple{"轿车", 3.0, 70.0}, {"货车", 4.0, 90.0}})
            repairseed::insertRow(*db, QStringLiteral("AAAACAN"),
                                  {{QStringLiteral("RepairID"), id}, {QStringLiteral("CarClassName"), QString::fromUtf8(cls)},
                                   {QStringLiteral("CQuantity"), hours}, {QStringLiteral("Price"), price},
                                   {QStringLiteral("PriceFlag"), QStringLiteral("1")}, {QStringLiteral("Discount"), 1.0}});
        TBillMasterRecord master;
        master.CarClassName = QString::fromUtf8(c.carClass);
        TStringExGrid items;
        InitBillGridColumns_QX(&items, 251, rgRepairItems);
        TBaseRecord_QX picked;
        picked.IndexID = int(id);
        // The fill succeeds even without a matching price row. The line is then there with 0 hours
        // and price 0, and the user can enter them by hand.
        ASSERT_TRUE(FillRowFromSelection_QX(&items, 251, rgRepairItems, 1, 1, picked, QString(), &master));
        EXPECT_EQ(items.GetGridCell(5, 1), QStringLiteral("钣金"));
        EXPECT_DOUBLE_EQ(ParseFloat(items.GetGridCell(6, 1)), c.hours);
        EXPECT_DOUBLE_EQ(ParseFloat(items.GetGridCell(7, 1)), c.unitPrice);
        EXPECT_DOUBLE_EQ(ParseFloat(items.GetGridCell(8, 1)), c.hours * c.unitPrice);
        // The price flag and the full rate are expected in all three cases, so the row has usable
        // values even where nothing was found.
        EXPECT_EQ(items.GetGridCell(13, 1), QStringLiteral("1"));
        EXPECT_DOUBLE_EQ(ParseFloat(items.GetGridCell(10, 1)), 1.0);
    }
}

// Each repair-item row keeps the number it was given; a new one takes the largest plus 1.
TEST_F(RepairOrderWindow, RepairItemRowsAreNumberedOnceAfterTheLargest)
{
    TStringExGrid items;
    items.SetCreateLinkGrid(true);
    InitBillGridColumns_QX(&items, 251, rgRepairItems);
    TBaseRecord_QX picked;
    picked.IndexID = int(item);
    TBillMasterRecord master;
    // The first two rows get the numbers 1 and 2. Setting the second to 7 leaves a gap, which
    // shows whether the next number follows the largest or the count of rows.
    for (int row : {1, 2})
        FillRowFromSelection_QX(&items, 251, rgRepairItems, row, 1, picked, QString(), &master);
    items.LinkGrid()->SetGridCell(1, 2, QStringLiteral("7"));
    // Row 1 is filled a second time and must keep its 1. Row 3 is new and gets 7 + 1 = 8, not 3.
    for (int row : {1, 3})
        FillRowFromSelection_QX(&items, 251, rgRepairItems, row, 1, picked, QString(), &master);
    EXPECT_EQ(items.LinkGrid()->GetGridCell(1, 1), QStringLiteral("1"));
    EXPECT_EQ(items.LinkGrid()->GetGridCell(1, 3), QStringLiteral("8"));
}

// Shops that type free texts can name a default item, so that such a line still points to a
// record. The test runs the same input without and with that parameter.
TEST_F(RepairOrderWindow, TypedItemNameOfANewLineTakesTheDefaultItem)
{
    TStringExGrid items;
    InitBillGridColumns_QX(&items, 251, rgRepairItems);
    QStringList deleted;
    // Without a default item the typed name stays and nothing is linked.
    items.SetGridCell(2, 1, QStringLiteral("洗车"));
    // The empty text is the cell's content before the input, so the recalculation sees a change.
    // deleted is for the IDs of removed lines and is not read here.
    RecalcGridRow_QX(&items, 251, rgRepairItems, 2, 1, QString(), deleted);
    EXPECT_EQ(items.GetGridCell(2, 1), QStringLiteral("洗车"));
    EXPECT_TRUE(items.LinkGrid()->GetGridCell(2, 1).isEmpty());

    // The parameter goes into the last place of the cache and is blanked again right after the
    // recalculation, before any check runs.
    SetSysParamEntry(kSysParamCacheSize - 1, QStringLiteral("REPAIR_DEFAULT_ID"), QString::number(item));
    items.SetGridCell(2, 2, QStringLiteral("精洗"));
    // The script is there in case a picker opens. Whether it was used is not checked, so the queue
    // is emptied afterwards.
    scripts.push_back(pick(QStringLiteral("更换机油")));
    RecalcGridRow_QX(&items, 251, rgRepairItems, 2, 2, QString(), deleted);
    SetSysParamEntry(kSysParamCacheSize - 1, QString(), QString());
    scripts.clear();
    // Code and link come from the default item, the name from the user. The typed name is also
    // kept in link column 3, where a later change of the payer finds it again.
    EXPECT_EQ(items.GetGridCell(1, 2), QStringLiteral("J01"));
    EXPECT_EQ(items.GetGridCell(2, 2), QStringLiteral("精洗"));
    EXPECT_EQ(items.LinkGrid()->GetGridCell(2, 2), QString::number(item));
    EXPECT_EQ(items.LinkGrid()->GetGridCell(3, 2), QStringLiteral("精洗"));
}

} // namespace

namespace {

TEST_F(RepairOrderWindow, LinesIssuedFromStockKeepTheirWarehousePositionAndUnit)
{
    // A line that stock bill 900 issued on repair order 700; and a part without serial numbers.
    const struct {
        // All the cases end without a change, so opens is the real result. Type and column are
        // varied together with the stock bill, because the block depends on all three.
        int billType, col;
        const char* stockBill;
        const char* strictSerial;
        bool opens;
    } cases[] = {
        {251, 5, "900", "0", false},  {251, 6, "900", "0", false}, {251, 11, "900", "0", false},
        {255, 11, "900", "0", false}, {252, 5, "900", "0", true},  {251, 14, "0", "0", false},
        {251, 5, "700", "0", true},
    };
    // Order 700 is passed to the picker. A line of stock bill 900 is blocked in types 251 and 255,
    // while type 252 still opens. Bill 700 is the order itself and blocks nothing.
    for (const auto& c : cases) {
        TStringExGrid parts;
        InitBillGridColumns_QX(&parts, c.billType, rgIssuedParts);
        // Link column 11 holds the stock bill of the line, 28 the mark for strict serial numbers
        // and 6 the part. Without that mark the quantity column opens no serial number list.
        parts.LinkGrid()->SetGridCell(11, 1, QString::fromLatin1(c.stockBill));
        parts.LinkGrid()->SetGridCell(28, 1, QString::fromLatin1(c.strictSerial));
        parts.LinkGrid()->SetGridCell(6, 1, part);
        parts.SetRow(1);
        parts.SetColByColIndex(c.col);
        int shown = 0;
        scripts.push_back([&](QDialog& d) { ++shown, d.reject(); });
        // The result is false whether the picker was cancelled or never opened, so the counter set
        // by the script has to tell the two apart.
        EXPECT_FALSE(PickGridCell_QX(&parts, 700, c.billType, rgIssuedParts));
        EXPECT_EQ(shown, c.opens ? 1 : 0) << c.billType << " column " << c.col;
        // Where no dialog came, the script is still queued and would answer the first one of the
        // next case.
        scripts.clear();
    }
}

} // namespace

namespace {

// Picks the same car three times: refusing the order offered, accepting it, and once that order
// has been released. The question protects against a second order for a car that is already in the
// workshop.
TEST_F(RepairOrderWindow, PickedCarWithAnOrderInTheWorkshopOffersThatOrder)
{
    ASSERT_TRUE(OpenNewBill_QX(nullptr, 251, 0));
    ASSERT_EQ(windows().size(), 1);
    TfrmRepairOrder_QX* w = windows().front();
    // The picker returns only the car's ID. Plate and owner in the header have to be read by the
    // window itself, which the checks below show.
    TfrmBaseBillForm_QX::HeaderPicker() = [&](QChar kind, const QString&, TfrmBaseBillForm_QX::TPicked& p) {
        EXPECT_EQ(kind, QLatin1Char('Y'));
        p.carId = int(car);
        return true;
    };
    {
        // No: the new order takes the car.
        ScopedMessageAnswers no({QStringLiteral("mycancel")});
        // A double-click on the plate starts the pick, and the question follows it.
        w->AllEditDblClick(w->HeaderControl(1002));
        ASSERT_EQ(no.shown().size(), 1);
        EXPECT_TRUE(no.shown()[0].text.startsWith(QStringLiteral("此车有在厂工单，工单号为【WX-0001】，提取此单吗？")));
    }
    // After "no" the window still holds an unsaved order with ID 0, now with the car and its
    // owner.
    EXPECT_EQ(w->BillID, 0);
    EXPECT_EQ(w->Master.CarID, int(car));
    EXPECT_EQ(w->HeaderText(1002), QStringLiteral("沪A12345"));
    EXPECT_EQ(w->HeaderText(1035), QStringLiteral("王五"));
    {
        // Yes: the order in the workshop is shown instead.
        ScopedMessageAnswers yes({QStringLiteral("myok")});
        w->AllEditDblClick(w->HeaderControl(1002));
    }
    // The same window changes over to the stored order instead of opening another. It is in browse
    // state, since taking over an order does not start editing it.
    EXPECT_EQ(w->BillID, int(order));
    EXPECT_EQ(w->HeaderText(1001), QStringLiteral("WX-0001"));
    EXPECT_EQ(w->EditState, 0);

    // A released order is no longer in the workshop: nothing is offered.
    store::Stmt(db->handle(), QStringLiteral("UPDATE AAAABYW SET BillStep = 9")).step();
    // The first window is still open and shows the stored order, so the new one is found by its ID
    // of 0.
    ASSERT_TRUE(OpenNewBill_QX(nullptr, 251, 0));
    TfrmRepairOrder_QX* fresh = nullptr;
    for (TfrmRepairOrder_QX* f : windows())
        if (f->BillID == 0)
            fresh = f;
    ASSERT_TRUE(fresh);
    ScopedMessageAnswers none;
    // The picker function set at the start is still in place and returns the same car.
    fresh->AllEditDblClick(fresh->HeaderControl(1002));
    EXPECT_TRUE(none.shown().isEmpty());
    EXPECT_EQ(fresh->Master.CarID, int(car));
}

} // namespace

namespace {

// A new order needs a right of its own besides those for the bill type. The test logs in one clerk
// without it and one with it.
TEST_F(RepairOrderWindow, AClerksRightsDecideTheNewOrderAndTheReceptionEmployee)
{
    const auto become = [&](const QString& id, const QList<QPair<int, int>>& grants) { loginClerk(id, grants); };
    // Without the reception right (1001) no new order opens.
    ASSERT_NO_FATAL_FAILURE(become(QStringLiteral("00007"), {{251, 1}, {251, 2}}));
    {
        ScopedMessageAnswers answers;
        // The opener returns true because the type's rights suffice; it is the window that refuses
        // and shows the message.
        EXPECT_TRUE(OpenNewBill_QX(nullptr, 251, 0));
        QApplication::processEvents();
        EXPECT_TRUE(windows().isEmpty());
        ASSERT_EQ(answers.shown().size(), 1);
        EXPECT_EQ(answers.shown()[0].text, QStringLiteral("您没有接车登记的权限！"));
    }
    // With it, the clerk receives the car himself; with option 41 nobody else can be named.
    ASSERT_NO_FATAL_FAILURE(become(QStringLiteral("00008"), {{251, 1}, {251, 2}, {1001, 1}}));
    // The option is read while the window opens, so it is switched on only around that call and is
    // off again before any check can end the test.
    SetSysOption(41, true);
    ASSERT_TRUE(OpenNewBill_QX(nullptr, 251, 0));
    SetSysOption(41, false);
    ASSERT_EQ(windows().size(), 1);
    TfrmRepairOrder_QX* w = windows().front();
    EXPECT_EQ(w->EditState, 1);
    // The ID comes from the login and the name from the context filled by loginClerk. Neither was
    // typed or picked.
    EXPECT_EQ(w->Master.PersonID, QStringLiteral("00008"));
    EXPECT_EQ(w->HeaderText(1018), QStringLiteral("店员00008"));
    auto* employeeEdit = qobject_cast<TExEdit*>(w->HeaderControl(1018));
    // The field is closed in both ways, for typing and for its button. One left open would still
    // let another employee be named.
    EXPECT_TRUE(employeeEdit->isReadOnly());
    EXPECT_FALSE(employeeEdit->Button().Enabled());
    // The order number needs right 552 to be changed by hand.
    EXPECT_TRUE(qobject_cast<TExEdit*>(w->HeaderControl(1001))->isReadOnly());
    // An ordinary field stays open, so the closed ones are not the effect of a read-only window.
    EXPECT_FALSE(qobject_cast<TExEdit*>(w->HeaderControl(1011))->isReadOnly());
}

} // namespace

namespace {

// Both part grids use the same part picker but keep their values in different columns. An issued
// part needs a warehouse, a required one does not.
TEST_F(RepairOrderWindow, IssuedPartsPickerFillsTheRowFromTheRowsWarehouse)
{
    store::Stmt(db->handle(), QStringLiteral("UPDATE AAAAAFT SET PriceRetail = 45, Standard = 'W712' WHERE SelfID = '%1'")
                                  .arg(part))
        .step();
    TStringExGrid parts;
    InitBillGridColumns_QX(&parts, 251, rgIssuedParts);
    // The warehouse is already in the row, its ID in link column 13 and its name in 19. Without
    // the ID a second picker would open to ask for it.
    parts.LinkGrid()->SetGridCell(13, 2, stock);
    parts.LinkGrid()->SetGridCell(19, 2, QStringLiteral("配件库"));
    parts.SetRow(2);
    parts.SetColByColIndex(1);
    scripts.push_back(pick(QStringLiteral("机油滤清器")));
    ASSERT_TRUE(PickGridCell_QX(&parts, int(order), 251, rgIssuedParts));
    TStringExGrid* link = parts.LinkGrid();
    EXPECT_EQ(parts.GetGridCell(1, 2), QStringLiteral("P01"));
    EXPECT_EQ(parts.GetGridCell(2, 2), QStringLiteral("机油滤清器"));
    EXPECT_EQ(parts.GetGridCell(8, 2), QStringLiteral("W712"));
    EXPECT_EQ(link->GetGridCell(6, 2), part);
    EXPECT_EQ(link->GetGridCell(13, 2), stock);
    // One piece at the retail price of 45: price, amount and discounted amount are equal, so the
    // row can be saved without further input.
    EXPECT_EQ(ParseFloat(parts.GetGridCell(14, 2)), 1.0);
    EXPECT_EQ(ParseFloat(parts.GetGridCell(15, 2)), 45.0);
    EXPECT_EQ(ParseFloat(parts.GetGridCell(16, 2)), 45.0);
    EXPECT_EQ(ParseFloat(parts.GetGridCell(19, 2)), 45.0);
    // "0" marks a new line. Row 1 above it stays empty, which shows that the pick fills the
    // current row and not the first free one.
    EXPECT_EQ(link->GetGridCell(0, 2), QStringLiteral("0"));
    EXPECT_TRUE(parts.GetGridCell(1, 1).isEmpty());

    // A required part comes with its units and price; the quantity still to order follows.
    TStringExGrid required;
    InitBillGridColumns_QX(&required, 251, rgRequiredParts);
    required.SetRow(1);
    required.SetColByColIndex(2);
    scripts.push_back(pick(QStringLiteral("机油滤清器")));
    ASSERT_TRUE(PickGridCell_QX(&required, int(order), 251, rgRequiredParts));
    EXPECT_EQ(required.GetGridCell(1, 1), QStringLiteral("P01"));
    EXPECT_EQ(required.GetGridCell(7, 1), QStringLiteral("W712"));
    EXPECT_EQ(required.LinkGrid()->GetGridCell(6, 1), part);
    EXPECT_EQ(required.LinkGrid()->GetGridCell(12, 1), QStringLiteral("0"));
    EXPECT_EQ(required.LinkGrid()->GetGridCell(13, 1), QStringLiteral("1"));
    // A required part starts with quantity 1 as well. None is in stock, so the whole quantity of 1
    // is still to be ordered.
    EXPECT_EQ(ParseFloat(required.GetGridCell(10, 1)), 1.0);
    EXPECT_EQ(ParseFloat(required.GetGridCell(11, 1)), 45.0);
    EXPECT_EQ(ParseFloat(required.GetGridCell(12, 1)), 45.0);
    EXPECT_EQ(ParseFloat(required.GetGridCell(19, 1)), 1.0);

    // A line of a stock bill keeps its part: no picker.
    link->SetGridCell(11, 2, QStringLiteral("900"));
    // A part that a stock bill has already issued must not turn into another one, as that bill
    // would then no longer match the order.
    int shown = 0;
    scripts.push_back([&](QDialog& d) { ++shown, d.reject(); });
    EXPECT_FALSE(PickGridCell_QX(&parts, int(order), 251, rgIssuedParts));
    EXPECT_EQ(shown, 0);
    scripts.clear();
}

} // namespace

namespace {

// An issued part's price and discount: its sale discount, the client's last sale price and
// discount by options 8 and 47, else the retail price, and a member card's discount over all.
TEST_F(RepairOrderWindow, IssuedPartsTakeTheSaleDiscountTrackedAndMemberPrices)
{
    // The unit is set because tracked prices are stored per ware, client and unit.
    db->exec(QStringLiteral("UPDATE AAAAAFT SET PriceRetail = 45, SaleDiscount = 0.95, UnitID = 'U1' WHERE SelfID = '%1'").arg(part));
    // The two rows differ in Side. Sales take side 2 with 40 and 0.9; the other row holds values
    // that no case expects, so reading the wrong side would show.
    db->exec(QStringLiteral("INSERT INTO SRV_PriceTrack(WareID, ClientID, UnitID, Side, Price, Discount) "
                            "VALUES('%1', '%2', 'U1', 2, 40, 0.9), ('%1', '%2', 'U1', 1, 30, 0.7)")
                 .arg(part, owner));
    // The card's type gives 85 percent on goods.
    repairseed::insertRow(*db, QStringLiteral("AAAAACZ"), {{QStringLiteral("MemberTypeID"), 7}, {QStringLiteral("Discount"), 85.0}});
    repairseed::insertRow(*db, QStringLiteral("AAAAACW"), {{QStringLiteral("CardID"), 501}, {QStringLiteral("MemberTypeID"), 7}});
    // Resets both options however the test ends, since they outlast the fixture.
    struct OptionsOff {
        ~OptionsOff() { SetSysOption(8, false), SetSysOption(47, false); }
    } off;
    // client and card say whether the order has them. The expected rate comes from the part
    // (0.95), the last sale (0.9) or the card (0.85), so each source can be recognised by its
    // number.
    const struct {
        const char* what;
        bool price, discount, client, card;
        double unitPrice, rate;
    } cases[] = {
        {"the ware's own", false, false, true, false, 45, 0.95},
        {"option 8: the last sale price", true, false, true, false, 40, 0.95},
        {"option 47: the last sale discount", false, true, true, false, 45, 0.9},
        {"no client: nothing tracked", true, true, false, false, 45, 0.95},
        {"a member card's discount", true, false, true, true, 40, 0.85},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetSysOption(8, c.price);
        SetSysOption(47, c.discount);
        TBillMasterRecord master;
        // Without a client there is nobody to look up a last price for, so the part's own values
        // apply although both options are on.
        master.ClientID = c.client ? owner : QString();
        master.VipCardID = c.card ? 501 : 0;
        // The card counts through its ID and the discount flag together, so the cases set or clear
        // both.
        master.VipDiscFlag = c.card;
        TStringExGrid parts;
        InitBillGridColumns_QX(&parts, 251, rgIssuedParts);
        parts.LinkGrid()->SetGridCell(13, 1, stock);
        parts.SetRow(1);
        parts.SetColByColIndex(1);
        scripts.push_back(pick(QStringLiteral("机油滤清器")));
        ASSERT_TRUE(PickGridCell_QX(&parts, int(order), 251, rgIssuedParts, &master));
        EXPECT_DOUBLE_EQ(ParseFloat(parts.GetGridCell(15, 1)), c.unitPrice);
        EXPECT_DOUBLE_EQ(ParseFloat(parts.GetGridCell(17, 1)), c.rate);
        // With the last price of 40 and the card's 0.85 the discounted price is 34. The quantity
        // is 1, so columns 18 and 19 expect the same value.
        EXPECT_NEAR(ParseFloat(parts.GetGridCell(18, 1)), c.unitPrice * c.rate, 0.005);
        EXPECT_NEAR(ParseFloat(parts.GetGridCell(19, 1)), c.unitPrice * c.rate, 0.005);
    }
    scripts.clear();
}

// A picked part shows its attributes at pick time in both part grids, a required part its stock
// over all warehouses and what is still to order; a part type of no known name leaves its cell.
TEST_F(RepairOrderWindow, PickedPartsShowTheirAttributesAndARequiredPartItsStock)
{
    const QString stock2 = addTreeRow(QStringLiteral("AAAAAEO"), QStringLiteral("00000"), QStringLiteral("K02"), QStringLiteral("二号库"));
    // The two warehouses hold 0.5 and 0.25. Fractions this small cannot hide a warehouse that was
    // left out behind a rounded sum.
    for (const auto& [where, qty] : {std::pair{stock, 0.5}, {stock2, 0.25}})
        repairseed::insertRow(*db, QStringLiteral("AAAAAEY"),
                              {{QStringLiteral("CompanyID"), GetCompanyID()}, {QStringLiteral("WareID"), part},
                               {QStringLiteral("StockID"), where}, {QStringLiteral("Quantity"), qty}});
    // Types 2 and 4 have names, 0 clears the cell and 9 is unknown. Clearing and leaving alone
    // differ only when the cell held something before, hence the old text put in below.
    const struct {
        const char* partType;
        const char* shown; // nullptr: the cell keeps what it held
    } cases[] = {{"2", "副厂"}, {"4", "旧车拆装件"}, {"0", ""}, {"9", nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.partType);
        store::Stmt up(db->handle(), QStringLiteral("UPDATE AAAAAFT SET OCodeName = 'OE-7', TrueCode = 'T-9', FactoryName = '博世', "
                                                    "CarTypeName = '帕萨特', PartTypeID = ?, WareSourceCode = '进口', "
                                                    "CurrencyCode = 'G-1', CurrencyCarType = '大众' WHERE SelfID = ?"));
        up.bindAll({QString::fromLatin1(c.partType), part});
        up.step();
        // The expected text lists the eight attributes in the order of the grid columns, with the
        // part type in fifth place.
        const QString expected = QStringLiteral("OE-7|T-9|博世|帕萨特|%1|进口|G-1|大众")
                                     .arg(c.shown ? QString::fromUtf8(c.shown) : QStringLiteral("旧"));
        // The attributes stand side by side in both grids, from column 31 in required parts and
        // from 23 in issued ones. The part type is therefore in column 35 or 27.
        const auto attributes = [](TStringExGrid& g, int first) {
            QStringList out;
            for (int col = first; col < first + 8; ++col)
                out << g.GetGridCell(col, 1);
            return out.join(QLatin1Char('|'));
        };

        TStringExGrid required;
        InitBillGridColumns_QX(&required, 251, rgRequiredParts);
        required.SetGridCell(35, 1, QStringLiteral("旧"));
        // The quantity is entered before the part. It must survive the pick: 2 wanted less 0.75 in
        // stock leaves 1.25 to order.
        required.SetGridCell(10, 1, QStringLiteral("2"));
        required.SetRow(1);
        required.SetColByColIndex(1);
        scripts.push_back(pick(QStringLiteral("机油滤清器")));
        ASSERT_TRUE(PickGridCell_QX(&required, int(order), 251, rgRequiredParts));
        EXPECT_EQ(attributes(required, 31), expected);
        EXPECT_DOUBLE_EQ(ParseFloat(required.GetGridCell(18, 1)), 0.75);
        EXPECT_DOUBLE_EQ(ParseFloat(required.GetGridCell(19, 1)), 1.25);

        TStringExGrid issued;
        InitBillGridColumns_QX(&issued, 251, rgIssuedParts);
        issued.SetGridCell(27, 1, QStringLiteral("旧"));
        // A warehouse in the row keeps its picker closed, so the single script queued here is
        // enough.
        issued.LinkGrid()->SetGridCell(13, 1, stock);
        issued.SetRow(1);
        issued.SetColByColIndex(1);
        scripts.push_back(pick(QStringLiteral("机油滤清器")));
        ASSERT_TRUE(PickGridCell_QX(&issued, int(order), 251, rgIssuedParts));
        EXPECT_EQ(attributes(issued, 23), expected);
        scripts.clear();
    }
}

// An issued part takes the name of its default shelf position where lines keep no position, the
// bill type's account class or else the picked one, and the row's warehouse, else the default
// one, else the picked one.
TEST_F(RepairOrderWindow, IssuedPartsTakeTheirPositionAccountClassAndWarehouse)
{
    const QString shelf = addTreeRow(QStringLiteral("AAAAADI"), QStringLiteral("00000"), QStringLiteral("A1"), QStringLiteral("A排1层"));
    const QString stock2 = addTreeRow(QStringLiteral("AAAAAEO"), QStringLiteral("00000"), QStringLiteral("K02"), QStringLiteral("二号库"));
    // The shelf is stored on the part as its default position; nothing in the row names it.
    store::Stmt up(db->handle(), QStringLiteral("UPDATE AAAAAFT SET PositionID = ? WHERE SelfID = ?"));
    up.bindAll({shelf, part});
    up.step();
    // The test's own classes in place of a new set's.
    ASSERT_TRUE(db->exec(QStringLiteral("DELETE FROM AAAABXD")));
    for (const auto& [code, name, letter] : {std::tuple{"V01", "客户账", "C"}, {"V02", "内部账", "I"}, {"V03", "索赔账", "W"}})
        repairseed::insertRow(*db, QStringLiteral("AAAABXD"),
                              {{QStringLiteral("CodeName"), QString::fromUtf8(code)}, {QStringLiteral("LongName"), QString::fromUtf8(name)},
                               {QStringLiteral("AccountCode"), QString::fromLatin1(letter)}});
    // Puts the session setting and the parameter back even after a failed ASSERT. Both live
    // outside the fixture.
    struct Restore {
        ~Restore()
        {
            SessionSettings().PosSimpleMode = 0;
            SetSysParamEntry(kSysParamCacheSize - 1, QString(), QString());
        }
    } restore;
    const QString ours = stock, second = stock2;
    // rowStock and defaultStock are the first two places a warehouse is looked for, and stockPick
    // is what the user does when both are empty. The remaining fields are the expected cells.
    const struct {
        const char* what;
        int billType, posSimpleMode;
        QString rowStock, defaultStock;
        const char* stockPick;     // the warehouse picker opens and takes this one ("": cancelled)
        const char* position;
        const char* account;
        const char* letter;
        QString stockId;
        const char* stockName;
    } cases[] = {
        {"the row's warehouse, the shelf shown", 251, 0, ours, second, nullptr, "A排1层", "客户账", "C", ours, ""},
        {"lines keeping positions show none", 251, 1, ours, {}, nullptr, "", "客户账", "C", ours, ""},
        {"a claim takes the claim class", 253, 0, ours, {}, nullptr, "A排1层", "索赔账", "W", ours, ""},
        {"no warehouse: the default one", 251, 0, {}, second, nullptr, "A排1层", "客户账", "C", second, "二号库"},
        {"no default either: picked", 251, 0, {}, {}, "配件库", "A排1层", "客户账", "C", ours, "配件库"},
        {"the warehouse picker cancelled", 251, 0, {}, {}, "", "A排1层", "客户账", "C", {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SessionSettings().PosSimpleMode = c.posSimpleMode;
        SetSysParamEntry(kSysParamCacheSize - 1, QStringLiteral("BillDefStockID"), c.defaultStock);
        TStringExGrid parts;
        InitBillGridColumns_QX(&parts, c.billType, rgIssuedParts);
        parts.LinkGrid()->SetGridCell(13, 1, c.rowStock);
        parts.SetRow(1);
        parts.SetColByColIndex(1);
        // Scripts are used in the order they are queued: the part picker opens first, the
        // warehouse picker after it.
        scripts.push_back(pick(QStringLiteral("机油滤清器")));
        if (c.stockPick)
            scripts.push_back(*c.stockPick ? pick(QString::fromUtf8(c.stockPick)) : Script([](QDialog& d) { d.reject(); }));
        // The pick succeeds even when the warehouse picker is cancelled. The part stays in the row
        // and the warehouse remains empty.
        ASSERT_TRUE(PickGridCell_QX(&parts, int(order), c.billType, rgIssuedParts));
        // An empty queue shows that every expected picker has really opened.
        EXPECT_TRUE(scripts.empty());
        scripts.clear();
        TStringExGrid* link = parts.LinkGrid();
        EXPECT_EQ(parts.GetGridCell(6, 1), QString::fromUtf8(c.position));
        // The position is taken over as a text only: its name stands in the grid and in link
        // column 20, while link column 14 stays empty.
        EXPECT_EQ(link->GetGridCell(20, 1), QString::fromUtf8(c.position));
        EXPECT_TRUE(link->GetGridCell(14, 1).isEmpty());
        EXPECT_EQ(parts.GetGridCell(4, 1), QString::fromUtf8(c.account));
        EXPECT_EQ(link->GetGridCell(10, 1), QString::fromLatin1(c.letter));
        EXPECT_EQ(link->GetGridCell(13, 1), c.stockId);
        // A warehouse already in the row was given by ID alone, so its name is compared only where
        // the fill itself set the warehouse.
        if (*c.stockName) {
            EXPECT_EQ(parts.GetGridCell(5, 1), QString::fromUtf8(c.stockName));
            EXPECT_EQ(link->GetGridCell(19, 1), QString::fromUtf8(c.stockName));
        }
    }

    // Without a class of the type's letter the account-class picker opens.
    ASSERT_TRUE(db->exec(QStringLiteral("DELETE FROM AAAABXD WHERE AccountCode = 'C'")));
    // Two pickers are expected now, the part and then the account class; the warehouse is given
    // and asks nothing.
    TStringExGrid parts;
    InitBillGridColumns_QX(&parts, 251, rgIssuedParts);
    parts.LinkGrid()->SetGridCell(13, 1, stock);
    parts.SetRow(1);
    parts.SetColByColIndex(1);
    scripts.push_back(pick(QStringLiteral("机油滤清器")));
    scripts.push_back(pick(QStringLiteral("内部账")));
    ASSERT_TRUE(PickGridCell_QX(&parts, int(order), 251, rgIssuedParts));
    EXPECT_TRUE(scripts.empty());
    scripts.clear();
    EXPECT_EQ(parts.GetGridCell(3, 1), QStringLiteral("V02"));
    EXPECT_EQ(parts.GetGridCell(4, 1), QStringLiteral("内部账"));
    EXPECT_EQ(parts.LinkGrid()->GetGridCell(10, 1), QStringLiteral("I"));
    // The class also leaves its record ID in link column 9, so the row does not rest on the code
    // and name alone.
    EXPECT_NE(ParseInt(parts.LinkGrid()->GetGridCell(9, 1)), 0);

    // The row fill of an issued part asks only for a missing payer.
    TStringExGrid more;
    InitBillGridColumns_QX(&more, 251, rgIssuedParts);
    // The script counts before it passes the dialog on to the usual pick, so a repeated question
    // could be noticed.
    int shown = 0;
    scripts.push_back([&](QDialog& d) {
        ++shown;
        pick(QStringLiteral("索赔账"))(d);
    });
    // Neither a picked part nor a master record is given, and the fill still works. The second
    // call finds the payer in the row and does not ask again, so the counter stays at 1.
    EXPECT_TRUE(FillRowFromSelection_QX(&more, 251, rgIssuedParts, 1, 1, TBaseRecord_QX(), QString(), nullptr));
    EXPECT_EQ(more.GetGridCell(4, 1), QStringLiteral("索赔账"));
    EXPECT_TRUE(FillRowFromSelection_QX(&more, 251, rgIssuedParts, 1, 1, TBaseRecord_QX(), QString(), nullptr));
    EXPECT_EQ(shown, 1);
    scripts.clear();
}

// A part priced by batch chooses its stock batch in a row with a warehouse: the batch number,
// dates, code and cost come into the row; a list closed without a choice writes batch -1 with
// empty texts. Other parts, and rows without a warehouse, open no list.
TEST_F(RepairOrderWindow, IssuedPartsPricedByBatchChooseTheirStockBatch)
{
    // Costing mode 3 means that each batch has its own cost. The purchase price of 9 is what the
    // row shows when no batch list comes up.
    store::Stmt(db->handle(), QStringLiteral("UPDATE AAAAAFT SET CostingMode = 3, IntoPrice = 9 WHERE SelfID = '%1'").arg(part)).step();
    repairseed::insertRow(*db, QStringLiteral("AAAABXD"),
                          {{QStringLiteral("CodeName"), QStringLiteral("V01")}, {QStringLiteral("LongName"), QStringLiteral("客户账")},
                           {QStringLiteral("AccountCode"), QStringLiteral("C")}});
    // The month is the batch number plus 2, so batch 1 dates from 2026-03-01 and batch 2 from
    // 2026-04-01. Both hold 5 pieces at different costs, so the chosen batch can be told by its
    // cost.
    for (const auto& [n, block, price] : {std::tuple{1, "B-0301", 11.5}, {2, "B-0402", 12.25}})
        repairseed::insertRow(*db, QStringLiteral("AAAAAEY"),
                              {{QStringLiteral("CompanyID"), GetCompanyID()}, {QStringLiteral("WareID"), part},
                               {QStringLiteral("StockID"), stock}, {QStringLiteral("PositionID"), QString()},
                               {QStringLiteral("WareOrder"), n}, {QStringLiteral("BlockNumber"), QString::fromLatin1(block)},
                               {QStringLiteral("ProduceDate"), QStringLiteral("2026-0%1-01").arg(n + 2)},
                               {QStringLiteral("Quantity"), 5.0}, {QStringLiteral("SumTo"), 5 * price},
                               {QStringLiteral("Price"), price}});
    // Closing the list and never seeing it are different results: the first writes batch -1 and
    // cost 0, the second leaves the batch blank. Without a list the cost is the part's purchase
    // price, 9 for the first part and 0 for the second.
    const struct {
        const char* what;
        const char* ware;
        bool withStock;
        const char* choose; // the batch chosen in the list; "": closed; nullptr: no list
        int wareNumber;
        const char* produced;
        double cost;
    } cases[] = {
        {"a batch chosen", "机油滤清器", true, "B-0402", 2, "2026-04-01", 12.25},
        {"the list closed", "机油滤清器", true, "", -1, "", 0},
        {"no warehouse: no list", "机油滤清器", false, nullptr, 0, "", 9},
        {"an average-cost part: no list", "刹车片", true, nullptr, 0, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TStringExGrid parts;
        InitBillGridColumns_QX(&parts, 251, rgIssuedParts);
        parts.LinkGrid()->SetGridCell(13, 1, c.withStock ? stock : QString());
        parts.SetRow(1);
        parts.SetColByColIndex(1);
        scripts.push_back(pick(QString::fromUtf8(c.ware)));
        int lists = 0;
        if (c.choose) {
            const QString block = QString::fromLatin1(c.choose);
            scripts.push_back(formScript<TfrmQueryWareStockBlock>([&lists, block](TfrmQueryWareStockBlock& f) {
                ++lists;
                // Looks for the batch number in any column, so the test does not depend on the
                // layout of the list. With an empty number the loop does not run and nothing is
                // selected.
                for (int r = 1; r < f.MainGrid->RowCount() && !block.isEmpty(); ++r)
                    for (int col = 0; col < f.MainGrid->ColCount(); ++col)
                        if (f.MainGrid->GetGridCell(col, r) == block) {
                            // The command takes the current row, so the row is set first. The
                            // function returns at once, because the list may close on selection.
                            f.MainGrid->SetRow(r);
                            f.tbSelect->trigger();
                            return;
                        }
            }));
        }
        // Without a warehouse the warehouse picker comes after the part's: cancelled.
        if (!c.withStock)
            scripts.push_back([](QDialog& d) { d.reject(); });
        // The pick counts as done in all four cases: a batch or a warehouse that was not chosen
        // does not undo the part.
        ASSERT_TRUE(PickGridCell_QX(&parts, int(order), 251, rgIssuedParts));
        EXPECT_TRUE(scripts.empty());
        scripts.clear();
        EXPECT_EQ(lists, c.choose ? 1 : 0);
        TStringExGrid* link = parts.LinkGrid();
        // -1 records that the user saw the list and chose nothing. A blank cell means that no
        // choice was due.
        if (c.choose)
            EXPECT_EQ(link->GetGridCell(16, 1), QString::number(c.wareNumber));
        else
            EXPECT_TRUE(IsBlank(link->GetGridCell(16, 1)));
        EXPECT_EQ(parts.GetGridCell(12, 1), QString::fromUtf8(c.produced));
        EXPECT_EQ(parts.GetGridCell(13, 1), QString::fromLatin1(c.choose ? c.choose : ""));
        EXPECT_DOUBLE_EQ(ParseFloat(link->GetGridCell(21, 1)), c.cost);
    }
}

TEST_F(RepairOrderWindow, AWindowStillLoadingStaysAndADisplayGridStaysReadOnly)
{
    checkInAgain();
    {
        // Before its first load has left, the window does not close.
        QPointer<TfrmRepairOrder_QX> loading = new TfrmRepairOrder_QX(251);
        // Showing the window by hand, without the opener, stops it in the state between creation
        // and loading.
        loading->show();
        EXPECT_FALSE(loading->close());
        EXPECT_TRUE(loading->isVisible());
        // Only a completed load sets LoadDone, and from then on close is accepted.
        ASSERT_TRUE(loading->LoadBill(int(order), 251, QLatin1Char('E')));
        EXPECT_TRUE(loading->LoadDone);
        EXPECT_TRUE(loading->close());
        // Runs the deferred deletion now. The guarded pointer becomes null by itself, which proves
        // that the window deletes itself after closing.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(loading.isNull());
    }
    TfrmRepairOrder_QX* w = openStored(order);
    ASSERT_TRUE(w);
    // Grading tag 1 makes this grid a mere display. It is set before editing starts, because the
    // change of state decides which grids are opened for input.
    w->Grid(rgAccessories)->GradingTag = 1;
    w->tbEdit->trigger();
    EXPECT_EQ(w->EditState, 1);
    EXPECT_TRUE(w->Grid(rgAccessories)->ReadOnly());
    EXPECT_FALSE(w->Grid(rgRepairItems)->ReadOnly());
    // Nor does a double-click pick into it.
    w->Grid(rgAccessories)->SetRow(1);
    int shown = 0;
    scripts.push_back([&](QDialog& d) { ++shown, d.reject(); });
    // A double-click would open the picker in an editable grid. Here the counter stays at 0, so
    // the read-only state covers picking as well as typing.
    w->AllGridDblClick(w->Grid(rgAccessories));
    EXPECT_EQ(shown, 0);
    scripts.clear();
}

} // namespace

namespace {

// Enter both confirms a field and moves to the next one. It should search only when the text
// differs from what stood there on entry, or each pass through the header would open dialogs.
TEST_F(RepairOrderWindow, EnterOpensAFieldsPickerOnlyForNewText)
{
    TfrmRepairOrder_QX* w = openStored(order);
    ASSERT_TRUE(w);
    w->tbEdit->trigger();
    QStringList searches;
    // Notes every search and cancels it, so the number of entries is the number of pickers opened.
    TfrmBaseBillForm_QX::HeaderPicker() = [&](QChar, const QString& search, TfrmBaseBillForm_QX::TPicked&) {
        searches << search;
        return false;
    };
    QWidget* plate = w->HeaderControl(1002);
    w->AllEditEnter(plate);
    w->AllEditKeyDown(plate, Qt::Key_Return);
    EXPECT_TRUE(searches.isEmpty()); // unchanged and not empty on entry
    // Entering again remembers the present text as the one to compare with, so the change that
    // follows counts as new input.
    w->AllEditEnter(plate);
    qobject_cast<TExEdit*>(plate)->setText(QStringLiteral("沪B"));
    w->AllEditKeyDown(plate, Qt::Key_Return);
    EXPECT_EQ(searches, QStringList{QStringLiteral("沪B")});
    // A field without a picker only moves on.
    QWidget* memo = w->HeaderControl(1011);
    w->AllEditEnter(memo);
    qobject_cast<TExEdit*>(memo)->setText(QStringLiteral("新陈述"));
    w->AllEditKeyDown(memo, Qt::Key_Return);
    // The memo was changed too, yet the count is still 1: a change opens a picker only in a field
    // that has one.
    EXPECT_EQ(searches.size(), 1);
}

} // namespace
