// The workshop board through the in-process server as the foreman drives it: the orders in the
// workshop listed, an order's repair items allotted to mechanics from a rule, begun, finished and
// saved; planned completion and hours kept consistent; the group selector; rows deleted and
// saved; sections that save nothing without a change; the vehicle progress and its refusals; the section
// layout.
#include "repair/tests/RepairClientFixture.h"
#include "repair/tests/RepairOrderSeed.h"
#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "core/util/NumberUtils.h"
#include "repair/SysPublic_QX.h"
#include "repair/order/RepairGridLayout_QX.h"
#include "repair/queries/uFnostrum_QX.h"
#include "repair/workshop/BillManage_QX.h"
#include "server/methods/repair/repair_order.h"
#include "server/store/Db.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QDate>
#include <QMenu>
#include <QPointer>
#include <QPushButton>

namespace {

using namespace repairtest;
using server::repairorder::kPlusItems;
using server::repairorder::kRepairItems;

// Seeds one database for every test here and leaves opening the board to the test itself. That gap
// is deliberate: a test can first change a stored row, a system parameter, an option or the client
// ini, and the board then loads with it in place. Checks compare two sides, what the panel and
// grids show and what value() and stored() read straight from the database.
class WorkshopBoard : public RepairClientTest {
protected:
    void SetUp() override
    {
        // A fatal assertion inside a helper returns from that helper alone. The macro carries the
        // stop on to SetUp, so no row is seeded through a db that failed to start.
        ASSERT_NO_FATAL_FAILURE(startRepairClient(QStringLiteral("shop")));
        owner = addTreeRow(QStringLiteral("AAAAABY"), QStringLiteral("00000"), QStringLiteral("C01"), QStringLiteral("王五"));
        clerk = addTreeRow(QStringLiteral("AAAAADG"), QStringLiteral("00000"), QStringLiteral("E01"), QStringLiteral("接车员甲"));
        // The size is read before the new id is appended, so the codes run M1, M2, M3 while the
        // list indexes run 0, 1, 2. Tests refer to the mechanics by index.
        for (const char* name : {"技师甲", "技师乙", "技师丙"})
            mechanics << addTreeRow(QStringLiteral("AAAAADG"), QStringLiteral("00000"),
                                    QStringLiteral("M%1").arg(mechanics.size() + 1), QString::fromUtf8(name));
        cClass = repairseed::insertRow(*db, QStringLiteral("AAAABXD"),
                                       {{QStringLiteral("CodeName"), QStringLiteral("01")},
                                        {QStringLiteral("LongName"), QStringLiteral("客户")},
                                        {QStringLiteral("AccountCode"), QStringLiteral("C")}});
        item = repairseed::insertRow(*db, QStringLiteral("AAAACAI"),
                                     {{QStringLiteral("CodeName"), QStringLiteral("J01")},
                                      {QStringLiteral("LongName"), QStringLiteral("更换机油")}});
        const qint64 car = repairseed::insertRow(*db, QStringLiteral("AAAABZI"),
                                                 {{QStringLiteral("SelfID"), QStringLiteral("car-1")},
                                                  {QStringLiteral("LongName"), QStringLiteral("沪A12345")},
                                                  {QStringLiteral("ClientID"), owner}});
        // Orders are dated on the day of the run; just their times differ.
        const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
        // Number, type, step and time are the only things that vary between the orders, so whether
        // one is listed can be traced to these. Owner, clerk, car and the progress 在修 are the same
        // for all four.
        const auto order = [&](const char* number, int type, int step, const QString& time) {
            return repairseed::addOrder(*db, type,
                                        {{QStringLiteral("Number"), QString::fromLatin1(number)},
                                         {QStringLiteral("Date"), today + QLatin1Char(' ') + time},
                                         {QStringLiteral("PersonID"), clerk},
                                         {QStringLiteral("ClientID"), owner},
                                         {QStringLiteral("Draft"), 2}},
                                        {{QStringLiteral("CarID"), QString::number(car)},
                                         {QStringLiteral("BillStep"), step},
                                         {QStringLiteral("CClientID"), owner},
                                         {QStringLiteral("RepairStep"), QStringLiteral("在修")}});
        };
        // WX-1 and WX-2 share type 251 and step 2 and belong on the board. WX-3 differs from them
        // in its step and KX-1 in its type, so each checks one condition of the list. Their ids
        // are not kept, as no test needs them.
        first = order("WX-1", 251, 2, QStringLiteral("09:00:00"));
        second = order("WX-2", 251, 2, QStringLiteral("08:00:00"));
        order("WX-3", 251, 3, QStringLiteral("10:00:00"));
        order("KX-1", 255, 2, QStringLiteral("10:30:00"));
        // Group B is filled and group A left empty, which lets tests tell a write to one group
        // from a write to the other. Begin, planned completion and planned hours are not set, and
        // several tests count on them being empty. With a discount of 1.0 both sums are 200 (2 x
        // 100), the amount the allotment rule splits.
        line = repairseed::addLine(*db, kRepairItems, first,
                                   {{QStringLiteral("RepairID"), item},
                                    {QStringLiteral("AccountTypeID"), cClass},
                                    {QStringLiteral("Quantity"), 2.0},
                                    {QStringLiteral("Price"), 100.0},
                                    {QStringLiteral("SumTo"), 200.0},
                                    {QStringLiteral("Discount"), 1.0},
                                    {QStringLiteral("DiscountPrice"), 100.0},
                                    {QStringLiteral("DiscountSumTo"), 200.0},
                                    {QStringLiteral("GroupBName"), QStringLiteral("二组")},
                                    {QStringLiteral("Work1BID"), mechanics[1]},
                                    {QStringLiteral("Work1BNAME"), QStringLiteral("技师乙")},
                                    {QStringLiteral("Work1BQuantity"), 50.0}});
        // The only additional item in the seed. It sits on the first order, so choosing the second
        // order empties that grid and coming back must bring this id again.
        plusLine = repairseed::addLine(*db, kPlusItems, first,
                                       {{QStringLiteral("AccountTypeID"), cClass}, {QStringLiteral("Quantity"), 1.0},
                                        {QStringLiteral("Price"), 30.0}, {QStringLiteral("SumTo"), 30.0}});
        repairseed::addLine(*db, kRepairItems, second, {{QStringLiteral("RepairID"), item}, {QStringLiteral("AccountTypeID"), cClass}});
        // The vehicle progress menu is filled from these rows, and the opening test expects its
        // entries in this order.
        for (const char* step : {"在修", "待料"})
            repairseed::insertRow(*db, QStringLiteral("AAAAADX"),
                                  {{QStringLiteral("TableName"), QStringLiteral("CarStepInfo")},
                                   {QStringLiteral("LongName"), QString::fromUtf8(step)}});
    }
    // Undoes what a test may have changed outside its own database, so that the next test starts
    // from the same state. The board goes first, while the client started in SetUp still exists.
    // Deleting it is harmless when the test has already done so or did not open one, because the
    // QPointer then yields null.
    void TearDown() override
    {
        delete board.data();
        TfrmBillManage_QX::Hooks() = {};
        // Clears the same last cache slot that the allotment test fills. A test that sets a
        // parameter in another slot has to clear that slot as well.
        SetSysParamEntry(kSysParamCacheSize - 1, QString(), QString());
        // Left on, this option would make the issued parts editable in later tests, and the
        // opening test expects them read-only.
        SetSysOption(201, false);
        RepairClientTest::TearDown();
    }

    // Call it through ASSERT_NO_FATAL_FAILURE: its own assertion ends just this helper, and the
    // test would otherwise go on with a null board.
    void open()
    {
        board = ShowBillManage_QX(1003, 251);
        ASSERT_TRUE(board);
        // With this attribute off, close() hides the board without destroying it, so its lifetime
        // stays with the test and TearDown.
        board->setAttribute(Qt::WA_DeleteOnClose, false);
    }
    // Types into a panel control as the foreman does: enter, type, leave.
    void typeInto(QWidget* control, const QString& text)
    {
        // PanelEnter and PanelExit are called directly, so the result does not depend on the test
        // window really getting the focus. The derived fields are checked after PanelExit. The
        // control must be a QLineEdit or derived from it, since the result of the cast is used at
        // once.
        board->PanelEnter(control);
        qobject_cast<QLineEdit*>(control)->setText(text);
        board->PanelExit(control);
    }
    // Runs on the database handle itself and bypasses the board, so it shows what was really
    // saved. The default plan test also uses it to run an UPDATE with bound values.
    QVariant value(const QString& sql, const QVariantList& binds) { return store::scalar(db->handle(), sql, binds); }
    // Column and table are put into the text because SQL cannot bind identifiers; the id is bound.
    // The default table holds the repair items, so an additional item needs its table named. When
    // no row has the id the result is an invalid QVariant, which the deletion test relies on.
    QVariant stored(const char* column, qint64 id, const char* table = "AAAABXQ")
    {
        return value(QStringLiteral("SELECT \"%1\" FROM %2 WHERE BillDetailID = ?").arg(QLatin1String(column), QLatin1String(table)),
                      {id});
    }

    QString owner, clerk;
    QStringList mechanics;
    // Row ids from SetUp: first is WX-1 and second is WX-2, while line and plusLine are the repair
    // item and the additional item of WX-1.
    qint64 cClass = 0, item = 0, first = 0, second = 0, line = 0, plusLine = 0;
    // Becomes null by itself when the board is destroyed, which is why tests may delete the board
    // and open another within one run.
    QPointer<TfrmBillManage_QX> board;
};

TEST_F(WorkshopBoard, OpensOnTheRepairOrdersInTheWorkshopWithTheFirstOrderLoaded)
{
    ASSERT_NO_FATAL_FAILURE(open());
    EXPECT_EQ(board->windowTitle(), QStringLiteral("车间管理"));
    TStringExGrid* list = board->MainGrid;
    // WX-1 stands first although its time, 09:00, is later than the 08:00 of WX-2, so a list
    // sorted by ascending time would fail here.
    EXPECT_EQ(list->GetGridCell(1, 1), QStringLiteral("WX-1"));
    EXPECT_EQ(list->GetGridCell(1, 2), QStringLiteral("WX-2"));
    EXPECT_TRUE(list->GetGridCell(1, 3).isEmpty()) << "completed and quick orders stay off the board";
    EXPECT_EQ(board->BillID, int(first));
    EXPECT_EQ(board->RepairGrid->GetGridCell(2, 1), QStringLiteral("更换机油"));
    // Column 0 of the linked grid carries the stored row id, the link between a line on the board
    // and its database row. Other tests read it to see whether a line is there.
    EXPECT_EQ(board->PlusGrid->LinkGrid()->GetGridCell(0, 1), QString::number(plusLine));
    // The commands of an order in the workshop; the material bills stay off until their form is installed.
    EXPECT_TRUE(board->tbTree->isEnabled());
    EXPECT_TRUE(board->tbCarStep->isEnabled());
    EXPECT_TRUE(board->btnRepairSave->isEnabled());
    EXPECT_TRUE(board->tbQuery->isEnabled());
    EXPECT_TRUE(board->tbLog->isEnabled());
    EXPECT_FALSE(board->btnPartGet->isEnabled());
    // Issued parts take edits only with system option 201.
    EXPECT_TRUE(board->PartGrid->ReadOnly());
    EXPECT_FALSE(board->RepairGrid->ReadOnly());
    // The vehicle progress items come from their lookup list.
    QStringList steps;
    for (QAction* a : board->CarStepMenu->actions())
        steps << a->text();
    EXPECT_EQ(steps, (QStringList{QStringLiteral("在修"), QStringLiteral("待料")}));
}

// A rule of 60 / 20 / 20 / 0 percent splits the item's labour amount, or the assessment hours when
// the parameter says so, and the shares saved add up to the whole.
TEST_F(WorkshopBoard, AnAllotmentRuleSplitsTheItemAmongTheMechanicsAndIsSaved)
{
    // The two sets of percentages differ on purpose: 60/20/20 for the amount and 50/30/20 for the
    // hours. A share thus also shows which set was applied. No fourth mechanic is given, so the
    // fourth share must be 0.
    repairseed::insertRow(*db, QStringLiteral("AAAACAG"),
                          {{QStringLiteral("GroupName"), QStringLiteral("一组")}, {QStringLiteral("RepairID"), item},
                           {QStringLiteral("Work1ID"), mechanics[0]}, {QStringLiteral("Work2ID"), mechanics[1]},
                           {QStringLiteral("Work3ID"), mechanics[2]}, {QStringLiteral("CheckOut1Per"), 60.0},
                           {QStringLiteral("CheckOut2Per"), 20.0}, {QStringLiteral("CheckOut3Per"), 20.0},
                           {QStringLiteral("Examine1Per"), 50.0}, {QStringLiteral("Examine2Per"), 30.0},
                           {QStringLiteral("Examine3Per"), 20.0}});
    // Mode 0 splits the amount: 200 at 60, 20 and 20 percent gives 120, 40 and 40. Mode 1 splits
    // the 10 hours typed below: 50, 30 and 20 percent give 5, 3 and 2.
    const struct {
        const char* mode;
        const char* hours;
        double shares[4];
    } rows[] = {{"0", "", {120, 40, 40, 0}}, {"1", "10", {5, 3, 2, 0}}};
    for (const auto& r : rows) {
        SetSysParamEntry(kSysParamCacheSize - 1, QStringLiteral("Repair_Sum_Allot_Mode"), QString::fromLatin1(r.mode));
        ASSERT_NO_FATAL_FAILURE(open());
        if (*r.hours)
            typeInto(board->edtUseQuantity, QString::fromLatin1(r.hours));
        // The script has to be queued before the next call, because the picker opens and is
        // answered inside it. An emptied queue afterwards proves that the dialog really came up.
        scripts.push_back(pick(QStringLiteral("一组")));
        board->cbGroupNameSelectedData(QStringLiteral("一组"));
        EXPECT_TRUE(scripts.empty()) << "the rule picker did not open";
        for (int n = 0; n < 4; ++n)
            EXPECT_DOUBLE_EQ(ParseFloat(board->edtWorkQuantity[size_t(n)]->text()), r.shares[n]) << r.mode << " " << n;
        EXPECT_EQ(board->edtWork[0]->text(), QStringLiteral("技师甲"));
        board->btnRepairSave->click();
        double sum = 0;
        // Panel fields count from 0 and stored columns from 1, so field 0 is saved as
        // Work1AQuantity. In mode 0 the four columns must add up to 120 + 40 + 40 + 0 = 200.
        for (int n = 1; n <= 4; ++n)
            sum += stored(QStringLiteral("Work%1AQuantity").arg(n).toLatin1().constData(), line).toDouble();
        EXPECT_DOUBLE_EQ(sum, r.shares[0] + r.shares[1] + r.shares[2]) << r.mode;
        EXPECT_DOUBLE_EQ(stored("Work1AQuantity", line).toDouble(), r.shares[0]) << r.mode;
        EXPECT_EQ(stored("Work1AID", line).toString(), mechanics[0]);
        EXPECT_EQ(stored("GroupAName", line).toString(), QStringLiteral("一组"));
        // Group B's allotment stays as it was.
        EXPECT_EQ(stored("Work1BNAME", line).toString(), QStringLiteral("技师乙"));
        // After the save the panel shows the stored row again.
        EXPECT_DOUBLE_EQ(ParseFloat(board->edtWorkQuantity[0]->text()), r.shares[0]);
        // The next round opens a fresh board on the row just saved, so its shares 5, 3 and 2 have
        // to replace the stored 120, 40 and 40.
        delete board.data();
    }
}

TEST_F(WorkshopBoard, BeginAndFinishStampTheItemAndAreSaved)
{
    ASSERT_NO_FATAL_FAILURE(open());
    typeInto(board->edtPlanQuantity, QStringLiteral("3"));
    board->btStart->click();
    const QString started = board->edtStartDate->text();
    EXPECT_FALSE(started.isEmpty());
    board->btOver->click();
    EXPECT_EQ(board->cbRepairStep->text(), QStringLiteral("完工"));
    EXPECT_EQ(board->RepairGrid->GetGridCell(14, 1), QStringLiteral("完工"));
    board->btSave->click();
    EXPECT_EQ(stored("RepairStep", line).toString(), QStringLiteral("完工"));
    // The first 16 characters reach as far as the minutes (yyyy-MM-dd HH:mm), so the seconds are
    // left out of the comparison.
    EXPECT_EQ(stored("StartDate", line).toString().left(16), started.left(16));
    EXPECT_FALSE(stored("OverDate", line).toString().isEmpty());
    // The begin stamp measures the planned hours again from the planned completion.
    EXPECT_NEAR(stored("PlanQuantity", line).toDouble(), 3.0, 0.02);
}

TEST_F(WorkshopBoard, PlannedCompletionAndHoursFollowEachOtherFromTheBeginTime)
{
    ASSERT_NO_FATAL_FAILURE(open());
    // A fixed begin time makes the results exact. It is set as plain text, without entering and
    // leaving the field, so nothing is derived until a row below is typed.
    board->edtStartDate->setText(QStringLiteral("2026-12-16 08:00:00"));
    // The rows run in order on one panel, each starting from what the row before left. From 08:00,
    // 10 hours give 18:00, and 18:00 gives 10 hours back. A completion at 06:00 gives -2, which
    // the panel shows as it is, since the refusal comes at saving. An emptied completion brings
    // the hours to 0.
    const struct {
        bool typeHours;
        const char* typed;
        const char* completion;
        double hours;
    } rows[] = {
        {true, "10", "2026-12-16 18:00:00", 10},
        {false, "2026-12-16 18:00:00", "2026-12-16 18:00:00", 10},
        {false, "2026-12-16 06:00:00", "2026-12-16 06:00:00", -2},
        {false, "", "", 0},
    };
    for (const auto& r : rows) {
        typeInto(r.typeHours ? board->edtPlanQuantity : board->edtPlanOverDate, QString::fromLatin1(r.typed));
        EXPECT_EQ(board->edtPlanOverDate->text(), QString::fromLatin1(r.completion)) << r.typed;
        EXPECT_DOUBLE_EQ(ParseFloat(board->edtPlanQuantity->text()), r.hours) << r.typed;
        // The grid row has to follow the panel at once, without a save; column 19 shows the
        // planned completion.
        EXPECT_EQ(board->RepairGrid->GetGridCell(19, 1), QString::fromLatin1(r.completion)) << r.typed;
    }
}

// Before the item is begun a planned completion gives no hours counted from now (which made the
// default plan, the reception time, negative); a plan ending before its begin time is refused at
// 保存 in the field's name, and what was typed stays on the board.
TEST_F(WorkshopBoard, APlanBeforeTheBeginIsRefusedAtSaveAndKeepsWhatWasTyped)
{
    ASSERT_NO_FATAL_FAILURE(open());
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    const QString hoursBefore = board->edtPlanQuantity->text();
    // With no begin time there is nothing to measure from, so neither field derives the other: the
    // typed completion leaves the hours alone, and the 2 hours typed next leave the completion
    // alone.
    typeInto(board->edtPlanOverDate, today + QStringLiteral(" 00:00:01"));
    EXPECT_EQ(board->edtPlanQuantity->text(), hoursBefore);
    typeInto(board->edtPlanQuantity, QStringLiteral("2"));
    EXPECT_EQ(board->edtPlanOverDate->text(), today + QStringLiteral(" 00:00:01"));

    board->edtStartDate->setText(QStringLiteral("2026-12-16 10:00:00"));
    // One hour before the begin at 10:00, so the hours become -1. The panel accepts this and the
    // save below refuses it.
    typeInto(board->edtPlanOverDate, QStringLiteral("2026-12-16 09:00:00"));
    EXPECT_DOUBLE_EQ(ParseFloat(board->edtPlanQuantity->text()), -1);
    // A value unrelated to the plan. A successful save refills the panel from the stored row, so a
    // 7 still standing after the refusal shows that no refill took place.
    typeInto(board->edtWorkQuantity[0], QStringLiteral("7"));
    ScopedMessageAnswers answers;
    board->btSave->click();
    EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("第1行 计划时间不能小于0：计划完工不能早于开工时间！")});
    // The seeded line has no planned completion, so an empty column means that the refused save
    // wrote none.
    EXPECT_TRUE(stored("PlanOverDate", line).toString().isEmpty()) << stored("PlanOverDate", line).toString().toStdString();
    EXPECT_EQ(board->edtWorkQuantity[0]->text(), QStringLiteral("7"));
    EXPECT_EQ(board->edtPlanOverDate->text(), QStringLiteral("2026-12-16 09:00:00"));
    // Put right, it saves.
    typeInto(board->edtPlanQuantity, QStringLiteral("3"));
    board->btSave->click();
    // The texts add up over both saves, so a count of 1 is the earlier refusal and the second save
    // raised no message. Its result is 10:00 plus 3 hours, 13:00.
    EXPECT_EQ(answers.texts().size(), 1) << answers.texts().join(u'|').toStdString();
    EXPECT_DOUBLE_EQ(stored("PlanQuantity", line).toDouble(), 3);
    EXPECT_EQ(stored("PlanOverDate", line).toString(), QStringLiteral("2026-12-16 13:00:00"));
}

// An item's planned completion defaults to the reception time, before any begin: 开工 moves it to
// the begin plus the planned hours (typed, else the item's assessed hours), so the defaults save.
TEST_F(WorkshopBoard, TheBeginMovesACompletionLeftBeforeItAndTheDefaultPlanSaves)
{
    // With nothing typed, the begin takes the 1.5 assessed hours set in UseQuantity below; a typed
    // 2 goes before them.
    const struct {
        const char* typedHours;
        double hours;
    } rows[] = {{"", 1.5}, {"2", 2}};
    for (const auto& r : rows) {
        const QString reception = QStringLiteral("2026-12-16 09:00:00");
        // Resets the row in each round, because the save of the first round stores begin, hours
        // and completion, and the second must start from an item not yet begun.
        value(QStringLiteral("UPDATE AAAABXQ SET PlanOverDate = ?, UseQuantity = 1.5, PlanQuantity = NULL, StartDate = NULL "
                             "WHERE BillDetailID = ?"),
              {reception, line});
        // The old board has to go before the next opening, so that the panel is loaded from the
        // row as just reset. In the first round there is none and this does nothing.
        delete board.data();
        ASSERT_NO_FATAL_FAILURE(open());
        ASSERT_EQ(board->edtPlanOverDate->text(), reception);
        if (*r.typedHours)
            typeInto(board->edtPlanQuantity, QString::fromLatin1(r.typedHours));
        board->btStart->click();
        // The begin is stamped by the board, so the expected completion is worked out from the
        // stamp shown: 1.5 hours add 5400 seconds, 2 hours add 7200.
        const QDateTime begin = StrToDateTimeOrNow(board->edtStartDate->text());
        EXPECT_DOUBLE_EQ(ParseFloat(board->edtPlanQuantity->text()), r.hours) << r.typedHours;
        EXPECT_EQ(board->edtPlanOverDate->text(),
                  begin.addSecs(qint64(r.hours * 3600)).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))
            << r.typedHours;
        ScopedMessageAnswers answers;
        board->btSave->click();
        EXPECT_TRUE(answers.texts().isEmpty()) << answers.texts().join(u'|').toStdString();
        EXPECT_DOUBLE_EQ(stored("PlanQuantity", line).toDouble(), r.hours) << r.typedHours;
        EXPECT_EQ(stored("PlanOverDate", line).toString(), board->edtPlanOverDate->text()) << r.typedHours;
    }
}

TEST_F(WorkshopBoard, PanelCommandsWithoutAnOrderOrOnAnUnsavedRowWriteNothing)
{
    ASSERT_NO_FATAL_FAILURE(open());
    // A row added on the board and not yet saved.
    board->btnReairAdd->click();
    const int added = board->RepairGrid->Row();
    // An id of 0 in the linked grid marks a row that has no database row yet. Begin then answers
    // with a message, the typed hours are dropped silently, and both cells checked below stay
    // empty.
    board->RepairGrid->LinkGrid()->SetGridCell(0, added, QStringLiteral("0"));
    ScopedMessageAnswers answers;
    board->btStart->click();
    typeInto(board->edtPlanQuantity, QStringLiteral("5"));
    EXPECT_TRUE(board->RepairGrid->GetGridCell(18, added).isEmpty());
    EXPECT_TRUE(board->RepairGrid->GetGridCell(17, added).isEmpty());
    board->ClearCurrentOrder();
    // With no current order, each of these four buttons and the check box after them gives the
    // message to choose an order. Together with the one from begin that makes six texts, in the
    // order of the clicks.
    for (QPushButton* b : {board->btOver, board->btnRepairSave, board->btnPartSave, board->btnPlusClear})
        b->click();
    board->cbxReRepair->click();
    EXPECT_EQ(answers.texts(), (QStringList{QStringLiteral("请选择维修项目！"), QStringLiteral("请选择单据！"),
                                            QStringLiteral("请选择单据！"), QStringLiteral("请选择单据！"),
                                            QStringLiteral("请选择单据！"), QStringLiteral("请选择单据！")}));
    EXPECT_TRUE(stored("StartDate", line).toString().isEmpty());
}

TEST_F(WorkshopBoard, TheGroupSelectorShowsAndTakesTheMechanicsOfThatGroup)
{
    ASSERT_NO_FATAL_FAILURE(open());
    // Index 0 is group A and index 1 is group B. Changing it refills the panel from the other
    // group's columns of the same row, here the seeded 二组.
    board->cbGroup->setCurrentIndex(1);
    EXPECT_EQ(board->cbGroupName->text(), QStringLiteral("二组"));
    EXPECT_EQ(board->edtWork[0]->text(), QStringLiteral("技师乙"));
    // A mechanic picked now is group B's assistant; the visible columns keep group A.
    board->PanelEnter(board->edtWork[1]);
    scripts.push_back(pick(QStringLiteral("技师丙")));
    board->PanelDblClick(board->edtWork[1]);
    EXPECT_TRUE(scripts.empty());
    typeInto(board->edtWorkQuantity[1], QStringLiteral("25"));
    EXPECT_TRUE(board->RepairGrid->GetGridCell(22, 1).isEmpty());
    board->btnRepairSave->click();
    // Panel field 1 under group B is saved to the Work2B columns: the id, the name and the typed
    // 25 all have to arrive there, while group A stays empty.
    EXPECT_EQ(stored("Work2BID", line).toString(), mechanics[2]);
    EXPECT_EQ(stored("Work2BNAME", line).toString(), QStringLiteral("技师丙"));
    EXPECT_DOUBLE_EQ(stored("Work2BQuantity", line).toDouble(), 25.0);
    EXPECT_TRUE(stored("Work1ANAME", line).toString().isEmpty());
    // The save refills the panel and puts the selector back to group A, so further edits of group
    // B need it chosen again.
    EXPECT_EQ(board->cbGroup->currentIndex(), 0) << "every fill shows group 1";
}

TEST_F(WorkshopBoard, ADeletedRowIsRemovedBySaveAndAnotherOrderDropsUnsavedEdits)
{
    ASSERT_NO_FATAL_FAILURE(open());
    // DeleteRowClick works on the grid named by PopupOwner and on its current row. No context menu
    // is opened here, so both are set by hand, and again after the orders have been switched.
    board->PopupOwner = board->PlusGrid;
    board->PlusGrid->SetRow(1);
    board->DeleteRowClick();
    // Deleting marks the section as changed and leaves the stored row in place until that section
    // is saved.
    EXPECT_TRUE(board->GridModified[kPlusItems]);
    // The edit is dropped when another order is chosen, and the line stays stored.
    board->MainGridSelectCell(2);
    EXPECT_EQ(board->BillID, int(second));
    board->MainGridSelectCell(1);
    EXPECT_EQ(board->PlusGrid->LinkGrid()->GetGridCell(0, 1), QString::number(plusLine));
    board->PopupOwner = board->PlusGrid;
    board->PlusGrid->SetRow(1);
    board->DeleteRowClick();
    board->btnPlusSave->click();
    // An invalid value means that no row has this id any more, which is different from a row with
    // an empty column.
    EXPECT_FALSE(stored("BillDetailID", plusLine, "AAAABYG").isValid());
    EXPECT_TRUE(board->PlusGrid->LinkGrid()->GetGridCell(0, 1).isEmpty());
    EXPECT_EQ(stored("BillDetailID", line).toLongLong(), line) << "the repair items are not touched";
}

TEST_F(WorkshopBoard, SectionsWithoutAChangeSaveNothingWhileRepairItemsAlwaysSave)
{
    ASSERT_NO_FATAL_FAILURE(open());
    // SaveTimes serves purely as a marker that changes when the order is saved. IFNULL turns an
    // order not saved so far into an empty text, so before and after can be compared.
    const auto saveTimes = [&] { return value(QStringLiteral("SELECT IFNULL(SaveTimes, '') FROM AAAAABG WHERE BillID = ?"), {first}).toString(); };
    const QString before = saveTimes();
    // A cell remembered in the repair items is no edit of the additional items.
    board->DetailSelectCell(board->RepairGrid, board->RepairGrid->GetColByColIndex(2), 1);
    board->btnPlusSave->click();
    board->btnPartSave->click();
    EXPECT_EQ(saveTimes(), before);
    // Nothing was edited here either, yet this section has to save and change the marker.
    board->btnRepairSave->click();
    EXPECT_NE(saveTimes(), before);
}

TEST_F(WorkshopBoard, TheVehicleProgressIsStoredAndTheListReloaded)
{
    ASSERT_NO_FATAL_FAILURE(open());
    ScopedMessageAnswers answers;
    board->CarStepMenuClick(QStringLiteral("待料"));
    EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("更新成功！")});
    EXPECT_EQ(value(QStringLiteral("SELECT RepairStep FROM AAAABYW WHERE STBillID = ?"), {first}).toString(), QStringLiteral("待料"));
    // Lets events still pending after the click run, so that a queued reload of the list is done
    // before its cell is read.
    QApplication::processEvents();
    EXPECT_EQ(board->MainGrid->GetGridCell(11, 1), QStringLiteral("待料"));
}

// A progress the server does not store is said so and the order keeps its own: one too long
// for it, or one for an order that left the workshop at another workstation meanwhile.
TEST_F(WorkshopBoard, AVehicleProgressTheServerDoesNotStoreIsSaidSo)
{
    // The second case has to stay last. It leaves the order at step 3 in the database, and a board
    // opened after that would no longer list WX-1. The caption of 51 characters is one over the
    // limit of 50; it goes straight to the handler, so it need not be in the menu.
    const struct {
        const char* what;
        QString caption;
        bool leftTheWorkshop;
        QString said;
    } cases[] = {
        {"too long", QString(51, QChar(u'长')), false, QStringLiteral("车辆进程的内容太长（最多50个字），没有更新！")},
        {"left the workshop", QStringLiteral("待料"), true, QStringLiteral("当前状态不能进行此操作！")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(open());
        // The step is changed behind the open board, which still treats the order as being in the
        // workshop. The refusal therefore has to come from the state the server finds when the
        // progress is sent.
        if (c.leftTheWorkshop)
            ASSERT_TRUE(db->exec(QStringLiteral("UPDATE AAAABYW SET BillStep = 3 WHERE STBillID = %1").arg(first)));
        ScopedMessageAnswers answers;
        board->CarStepMenuClick(c.caption);
        EXPECT_EQ(answers.texts(), QStringList{c.said});
        EXPECT_EQ(value(QStringLiteral("SELECT RepairStep FROM AAAABYW WHERE STBillID = ?"), {first}).toString(), QStringLiteral("在修"));
        delete board.data();
    }
}

TEST_F(WorkshopBoard, TheSectionsShownAndTheirHeightsAreKeptForTheNextOpening)
{
    // The board writes these keys when it closes, so values from an earlier opening may still be
    // there. Starting all four at True makes each trigger below an untick.
    for (const char* key : {"QX_Manage_Repair_Visible", "QX_Manage_RepairItem_Visible", "QX_Manage_Part_Visible",
                            "QX_Manage_Plus_Visible"})
        WriteClientIni(QString::fromLatin1(key), QStringLiteral("True"), QStringLiteral("QX_ClientConfig"));
    ASSERT_NO_FATAL_FAILURE(open());
    // Every item but 项目状态 unticked from the 显示 menu.
    for (QAction* a : board->ShowItems)
        if (a != board->ShowItems[1])
            a->trigger();
    // isVisibleTo tells whether the section would show if the board did, so the check holds even
    // when the window itself is not on screen.
    EXPECT_FALSE(board->Sections[0]->isVisibleTo(board));
    EXPECT_TRUE(board->Sections[1]->isVisibleTo(board));
    // Closing is what stores the choice, so deleting the board alone would not test it. The object
    // survives the close and is deleted before the second opening.
    board->close();
    EXPECT_EQ(ReadClientIni(QStringLiteral("QX_Manage_Part_Visible"), QString(), QStringLiteral("QX_ClientConfig")),
              QStringLiteral("False"));
    EXPECT_EQ(ReadClientIni(QStringLiteral("QX_Manage_RepairItem_Visible"), QString(), QStringLiteral("QX_ClientConfig")),
              QStringLiteral("True"));
    delete board.data();
    ASSERT_NO_FATAL_FAILURE(open());
    EXPECT_FALSE(board->ShowItems[0]->isChecked());
    EXPECT_TRUE(board->ShowItems[1]->isChecked());
    EXPECT_FALSE(board->Sections[2]->isVisibleTo(board));
}

// 查询 asks the repair-order filter with the step fixed: cancelled, the list stays; confirmed,
// its values narrow the workshop list and stay for the next refresh.
TEST_F(WorkshopBoard, TheFilterOfQueryNarrowsTheWorkshopListAndStays)
{
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_TRUE(board->tbQuery->isEnabled());
    bool stepFixed = false;
    // Runs inside the trigger call below, while the filter dialog is open, so the reference to the
    // local flag is still valid. A failed ASSERT in it leaves just the script, not the test.
    scripts.push_back([&stepFixed](QDialog& d) {
        auto* f = qobject_cast<TFnostrum_QX*>(&d);
        ASSERT_TRUE(f) << d.metaObject()->className();
        stepFixed = !f->cbBillStep->isEnabled();
        d.reject();
    });
    board->tbQuery->trigger();
    EXPECT_TRUE(stepFixed);
    EXPECT_EQ(board->MainGrid->GetGridCell(1, 2), QStringLiteral("WX-2"));
    scripts.push_back([](QDialog& d) {
        auto* f = qobject_cast<TFnostrum_QX*>(&d);
        ASSERT_TRUE(f);
        f->edtBillNumber->setText(QStringLiteral("WX-2"));
        f->btnOk->click();
    });
    board->tbQuery->trigger();
    EXPECT_EQ(board->MainGrid->GetGridCell(1, 1), QStringLiteral("WX-2"));
    EXPECT_TRUE(board->MainGrid->GetGridCell(1, 2).isEmpty());
    // Confirming keeps the fixed step in the stored filter next to the typed number. RefreshBoard
    // uses that filter again, so the list still starts with WX-2 afterwards.
    EXPECT_EQ(board->Filter.BillStep, 2);
    board->RefreshBoard();
    EXPECT_EQ(board->MainGrid->GetGridCell(1, 1), QStringLiteral("WX-2"));
}

TEST_F(WorkshopBoard, WithOption201TheIssuedPartsTakeEdits)
{
    // Set before opening, so the board loads with the option on. The grid's read-only state and
    // DetailEditable must agree on the result; the opening test covers the option switched off.
    SetSysOption(201, true);
    ASSERT_NO_FATAL_FAILURE(open());
    EXPECT_FALSE(board->PartGrid->ReadOnly());
    EXPECT_TRUE(board->DetailEditable(rgIssuedParts));
}

} // namespace
