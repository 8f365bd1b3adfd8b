// The auto-repair records beside the catalogue over an in-process server: insurance agency records
// with their pickers, amounts and settlement, return-visit rules, the owner change of a vehicle,
// maintenance plans generated for many cars with the plan list's filter, the columns the list
// shows for each kind, and the parts goods dialog.
#include "controls/edit/ExEdit.h"
#include "controls/edit/GridHelper.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "core/login/AppInfo.h"
#include "masterdata/RecordEdit.h"
#include "masterdata/goods/GoodsEdit.h"
#include "repair/BasicInfoList_QX.h"
#include "repair/BasicInfoWare_QX.h"
#include "repair/InsureVisit_QX.h"
#include "repair/MaintBatch_QX.h"
#include "repair/tests/RepairClientFixture.h"

#include <QAction>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QDate>
#include <QPushButton>
#include <QScopeGuard>
#include <QRadioButton>
#include <QToolButton>

namespace {

using namespace repairtest;

// Each test seeds rows straight into the database, queues scripts for the dialogs it expects, then
// triggers a list command. The command runs the queued scripts before it returns, so the checks
// after it already see the saved record. A list returned by ShowBasicInfoList_QX belongs to the
// test, which deletes it at the end.
class RepairRecords : public RepairClientTest {
protected:
    // Seeds one owner, one insurer, one salesman and one car that belongs to the owner. Tests
    // count on these being the starting rows: the vehicle list is read at row 1, and the number of
    // generated plans depends on there being one car with a monthly mileage.
    void SetUp() override
    {
        // A fatal failure inside a helper only leaves that helper, so the macro is needed to stop
        // SetUp before it seeds a database that did not start.
        ASSERT_NO_FATAL_FAILURE(startRepairClient(QStringLiteral("TovraQX0293")));
        owner = addTreeRow(QStringLiteral("AAAAABY"), QStringLiteral("00000"), QStringLiteral("C01"), QStringLiteral("张车主"),
                           {{QStringLiteral("Telephone"), QStringLiteral("021-5550")}, {QStringLiteral("Address"), QStringLiteral("浦东")}});
        insurer = addTreeRow(QStringLiteral("AAAAABY"), QStringLiteral("00000"), QStringLiteral("S01"), QStringLiteral("平安保险"));
        salesman = addTreeRow(QStringLiteral("AAAAADG"), QStringLiteral("00000"), QStringLiteral("E01"), QStringLiteral("王业务"));
        // MonthMileage and LastInDate feed the plan dates: with a standard of 5000, a car doing
        // 1000 a month is due after five months. With a monthly mileage of 0 the car would get no
        // plans at all. ClientID, cCodeName and cLongName repeat the owner's id, code and name on
        // the car, so all three must match the owner row above.
        car = repairseed::insertRow(*db, QStringLiteral("AAAABZI"),
                                    {{QStringLiteral("SelfID"), QStringLiteral("car-1")}, {QStringLiteral("LongName"), QStringLiteral("沪A12345")},
                                     {QStringLiteral("VINNumber"), QStringLiteral("LSV001")}, {QStringLiteral("ClientID"), owner},
                                     {QStringLiteral("cCodeName"), QStringLiteral("C01")}, {QStringLiteral("cLongName"), QStringLiteral("张车主")},
                                     {QStringLiteral("CarTypeName"), QStringLiteral("轿车")}, {QStringLiteral("LinkMan"), QStringLiteral("小张")},
                                     {QStringLiteral("MonthMileage"), 1000}, {QStringLiteral("LastInDate"), QStringLiteral("2026-01-01")},
                                     {QStringLiteral("LastInMileage"), 20000}});
    }

    // Wraps a body that takes a concrete form class into a queued script. The body may capture
    // locals of the test by reference, because the dialog runs and closes while the triggering
    // call is still on the stack.
    template <class Form>
    Script form(std::function<void(Form&)> body)
    {
        return formScript<Form>(std::move(body));
    }

    // Reads one value from the database itself, so a check on it cannot be satisfied by what a
    // grid merely shows.
    QVariant scalar(const QString& sql) { return store::scalar(db->handle(), sql); }

    // The tree rows are known by the string ids addTreeRow returns, the car by its numeric row id.
    // Grids hold ids as text, hence QString::number(car) in the comparisons.
    QString owner, insurer, salesman;
    qint64 car = 0;
};

// 代办保险: the form refuses what its save needs in order, its pickers fill the car, people and
// insurer, the amounts follow the covers, and the list shows the record with its footer; the
// settlement stamps the marked rows and its reversal clears them; a kept record keeps its car.
TEST_F(RepairRecords, InsuranceRecordIsPickedComputedSavedAndSettled)
{
    // The first argument is the right's number and the second the kind letter; together they
    // choose which list is built.
    TfrmBasicInfo_QX* list = ShowBasicInfoList_QX(817, QLatin1Char('I'), QStringLiteral("00000"), nullptr);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->windowTitle(), QStringLiteral("汽修基本信息-代办保险定义"));
    EXPECT_EQ(list->MainGrid->ColCount(), 60);
    EXPECT_TRUE(list->MainGrid->DrawFooter());
    // No record exists yet, so these rows are padding. Use RecordCount, not RowCount, to count
    // records.
    EXPECT_GE(list->MainGrid->RowCount(), 30);
    for (QAction* a : {list->tbAnalyse, list->tbLog, list->tbGraph, list->tbDate})
        EXPECT_TRUE(a->isVisible()) << a->text().toStdString();
    EXPECT_FALSE(list->tbClient->isVisible());
    EXPECT_FALSE(list->tbQuery->isVisible());

    // Answers the message boxes while in scope and keeps their texts and captions, in order, for
    // the checks below.
    ScopedMessageAnswers answers;
    // Only queued here; it runs when tbAdd opens the form further down.
    scripts.push_back(form<TfrmBasicInfoInsure_QX>([&](TfrmBasicInfoInsure_QX& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("汽修基本信息--代办保险录入框"));
        // A new record starts with today in row 8 of the third grid, written with slashes as the
        // grids show dates.
        EXPECT_EQ(TfrmBasicInfoSheet_QX::Value(f.Insure_Grid3, 8), QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd")));
        // Presses OK and expects the form to stay open with exactly this warning as the latest
        // message. The emptiness check comes first because last() on an empty list is invalid; its
        // ASSERT leaves only this lambda, not the test.
        const auto refused = [&](const QString& text) {
            f.Ok_Button->click();
            EXPECT_TRUE(f.isVisible()) << text.toStdString();
            ASSERT_FALSE(answers.shown().isEmpty());
            EXPECT_EQ(answers.shown().last().text, text);
            EXPECT_EQ(answers.shown().last().caption, QStringLiteral("警告！"));
        };
        // The checks stop at the first thing missing, so each refusal below is followed by filling
        // just that field, and the next message proves the order: insurance type, car, insured
        // person, insurer, salesman.
        refused(QStringLiteral("保险类型不能为空！"));
        f.SetValue(2, QStringLiteral("商业险"));
        refused(QStringLiteral("请选择车辆信息！"));
        // The car by its owner's code, typed then picked.
        f.SetValue(3, QStringLiteral("C0"));
        // The picker opens while this form's script is still running, so its script goes to the
        // front, ahead of anything else queued, and must be there before Return is pressed.
        scripts.push_front(pick(QStringLiteral("沪A12345")));
        focusCell(f.Insure_Grid1, 1, 3);
        QTest::keyClick(f.Insure_Grid1, Qt::Key_Return);
        // A picked cell has two values: the text on show and, behind it, the id in the twin value.
        // The save relies on the id, so both are checked. Here the car's id sits behind row 1
        // while its plate shows in row 7.
        EXPECT_EQ(f.TwinValue(1), QString::number(car));
        EXPECT_EQ(f.Value(4), QStringLiteral("张车主"));
        EXPECT_EQ(f.Value(7), QStringLiteral("沪A12345"));
        // One pick fills more than one grid: the car's contact person lands in the third grid.
        EXPECT_EQ(TfrmBasicInfoSheet_QX::Value(f.Insure_Grid3, 15), QStringLiteral("小张"));
        // A name typed without its pick goes when the cursor moves on.
        f.SetValue(5, QStringLiteral("随便"));
        // Leaving row 5 is what drops the unpicked name. Since no id stands behind it, the next OK
        // reports the insured person as empty.
        focusCell(f.Insure_Grid1, 1, 6);
        EXPECT_EQ(f.Value(5), QString());
        refused(QStringLiteral("被保险人不能为空！"));
        scripts.push_front(pick(QStringLiteral("张车主")));
        focusCell(f.Insure_Grid1, 1, 5);
        QTest::keyClick(f.Insure_Grid1, Qt::Key_Return);
        // The insured person is the same seeded row as the car's owner, so the twin value must be
        // the owner's id.
        EXPECT_EQ(f.TwinValue(5), owner);
        refused(QStringLiteral("请选择保险公司！"));
        scripts.push_front(pick(QStringLiteral("平安保险")));
        // The insurer is in row 20 of the second grid and the salesman in row 13 of the third, so
        // the focus has to move to the right grid before Return opens the matching picker.
        focusCell(f.Insure_Grid2, 1, 20);
        QTest::keyClick(f.Insure_Grid2, Qt::Key_Return);
        refused(QStringLiteral("请选择业务员！"));
        scripts.push_front(pick(QStringLiteral("王业务")));
        focusCell(f.Insure_Grid3, 1, 13);
        QTest::keyClick(f.Insure_Grid3, Qt::Key_Return);

        // The covers add up; the discount, rebate and commission follow; a ratio above 1 is
        // taken to 1 only after it was used.
        TStringExGrid* g2 = f.Insure_Grid2;
        // Two covers are enough to show the sum: 950 + 2050 = 3000 in row 13.
        TfrmBasicInfoSheet_QX::SetValue(g2, 1, QStringLiteral("950"));
        TfrmBasicInfoSheet_QX::SetValue(g2, 2, QStringLiteral("2050"));
        // Rows 14, 16 and 18 take ratios, not percentages: 0.1 is a tenth off.
        TfrmBasicInfoSheet_QX::SetValue(g2, 14, QStringLiteral("0.1"));
        TfrmBasicInfoSheet_QX::SetValue(g2, 16, QStringLiteral("0.05"));
        TfrmBasicInfoSheet_QX::SetValue(g2, 18, QStringLiteral("0.2"));
        // The amounts are read after a cursor move, as when a user leaves a cell; the values above
        // were written by code without one.
        focusCell(g2, 1, 12);
        EXPECT_EQ(TfrmBasicInfoSheet_QX::Value(g2, 13), QStringLiteral("3000"));
        // 3000 less a tenth is 2700. The rebate is taken from that, 2700 × 0.95 = 2565, and so is
        // the commission, 2700 × 0.2 = 540. Neither starts from the full 3000, which would give
        // 2850 and 600.
        EXPECT_EQ(TfrmBasicInfoSheet_QX::Value(g2, 15), QStringLiteral("2700"));
        EXPECT_EQ(TfrmBasicInfoSheet_QX::Value(g2, 17), QStringLiteral("2565"));
        EXPECT_EQ(TfrmBasicInfoSheet_QX::Value(g2, 19), QStringLiteral("540"));
        EXPECT_EQ(TfrmBasicInfoSheet_QX::Value(g2, 21), QStringLiteral("2700"));
        // The cursor must stand on row 14 first, so that moving to row 15 counts as leaving the
        // ratio cell.
        focusCell(g2, 1, 14);
        TfrmBasicInfoSheet_QX::SetValue(g2, 14, QStringLiteral("1.5"));
        focusCell(g2, 1, 15);
        // The amount still comes from the typed ratio, 3000 × (1 − 1.5) = −1500, although the cell
        // itself already reads 1.
        EXPECT_EQ(TfrmBasicInfoSheet_QX::Value(g2, 15), QStringLiteral("-1500"));
        EXPECT_EQ(TfrmBasicInfoSheet_QX::Value(g2, 14), QStringLiteral("1"));
        // The valid ratio is put back and recomputed, because the stored sums checked after the
        // save are those for 0.1.
        TfrmBasicInfoSheet_QX::SetValue(g2, 14, QStringLiteral("0.1"));
        focusCell(g2, 1, 12);
        // The expiry is a day short of a year after the start.
        TfrmBasicInfoSheet_QX::SetValue(f.Insure_Grid3, 5, QStringLiteral("2026/03/01"));
        focusCell(f.Insure_Grid3, 1, 6);
        // One year after 2026/03/01 is 2027/03/01, and the day before that is 2027/02/28.
        EXPECT_EQ(TfrmBasicInfoSheet_QX::Value(f.Insure_Grid3, 6), QStringLiteral("2027/02/28"));
        f.Ok_Button->click();
        // If the form refused, the messages it showed are printed, which tells which check stopped
        // the save.
        EXPECT_FALSE(f.isVisible()) << answers.texts().join(u'|').toStdString();
    }));
    // Opens the form and returns once the script has finished with it, so the record can be read
    // at once.
    list->tbAdd->trigger();
    EXPECT_TRUE(scripts.empty());
    // A script left over after a failure would otherwise be handed to the next dialog and blur the
    // cause.
    scripts.clear();
    ASSERT_EQ(list->RecordCount(), 1);
    EXPECT_EQ(list->Cell(QStringLiteral("CarPlateNo"), 1), QStringLiteral("沪A12345"));
    EXPECT_EQ(list->Cell(QStringLiteral("InsureName"), 1), QStringLiteral("平安保险"));
    EXPECT_EQ(list->Cell(QStringLiteral("ServicerName"), 1), QStringLiteral("王业务"));
    EXPECT_EQ(list->MainGrid->GetGridCell(5, 1), QString()) << "身份证号 has no field";
    // The sums come back as 3000.0 because they are stored as real numbers, and the date is stored
    // with dashes though the grid takes slashes. Joining with || also catches a missing value: one
    // NULL makes the whole result NULL.
    EXPECT_EQ(scalar(QStringLiteral("SELECT InsureSumTo || '/' || InsureDiscountSumTo || '/' || ToDate FROM AAAABZM")).toString(),
              QStringLiteral("3000.0/2700.0/2027-02-28"));

    // 客户结算 stamps today, 客户反结算 clears it, on the marked rows.
    list->MainGrid->SetRow(1);
    // On this kind of list tbAnalyse carries the settlement and tbLog its reversal, whatever their
    // member names suggest.
    list->tbAnalyse->trigger();
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    EXPECT_EQ(scalar(QStringLiteral("SELECT CCheckOutDate FROM AAAABZM")).toString(), today);
    // Only the first ten characters are compared, the length of an ISO date, so a time behind it
    // would not matter.
    EXPECT_EQ(list->Cell(QStringLiteral("CCheckOutDate"), 1).left(10), today);
    // The row is set again so that the reversal does not depend on the selection surviving the
    // settlement.
    list->MainGrid->SetRow(1);
    list->tbLog->trigger();
    // An empty QString equals a null one, so this accepts a cleared date stored as NULL or as
    // empty text.
    EXPECT_EQ(scalar(QStringLiteral("SELECT CCheckOutDate FROM AAAABZM")).toString(), QString());
    // Neither command put up a message that mentions settlement.
    EXPECT_TRUE(answers.texts().filter(QStringLiteral("结算")).isEmpty());

    // A kept record keeps its car.
    const qint64 other = addCar(QStringLiteral("沪B99999"));
    // The second car gets the same owner, so the refusal below can only come from the change of
    // car, not from a change of owner.
    db->exec(QStringLiteral("UPDATE AAAABZI SET ClientID = '%1', cCodeName = 'C01' WHERE IndexID = %2").arg(owner).arg(other));
    scripts.push_back(form<TfrmBasicInfoInsure_QX>([&](TfrmBasicInfoInsure_QX& f) {
        EXPECT_EQ(f.Value(2), QStringLiteral("商业险"));
        EXPECT_EQ(f.TwinValue(1), QString::number(car));
        scripts.push_front(pick(QStringLiteral("沪B99999")));
        // The code cell is emptied so that the picker is not narrowed by the text already there.
        f.SetValue(3, QString());
        focusCell(f.Insure_Grid1, 1, 3);
        QTest::keyClick(f.Insure_Grid1, Qt::Key_Return);
        f.Ok_Button->click();
        EXPECT_TRUE(f.isVisible());
        // The pick itself goes through; the change is refused only when OK is pressed.
        EXPECT_EQ(answers.shown().last().text, QStringLiteral("车辆信息不能修改！"));
    }));
    list->MainGrid->SetRow(1);
    list->tbEdit->trigger();
    EXPECT_TRUE(scripts.empty());
    // The stored record still names the first car.
    EXPECT_EQ(scalar(QStringLiteral("SELECT CarID FROM AAAABZM")).toString(), QString::number(car));
    delete list;
}

// 维修回访规则: the days and the service type are required; the questions are saved trimmed and
// the days read as a number; in view mode neither grid can be edited.
TEST_F(RepairRecords, ReturnVisitRuleIsCheckedSavedTrimmedAndViewedReadOnly)
{
    TfrmBasicInfo_QX* list = ShowBasicInfoList_QX(821, QLatin1Char('B'), QStringLiteral("00000"), nullptr);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->MainGrid->ColCount(), 34);
    EXPECT_EQ(list->MainGrid->GridCol(17)->Caption(), QStringLiteral("业务类型"));
    ScopedMessageAnswers answers;
    scripts.push_back(form<TfrmBasicInfoBackVisitRule_QX>([&](TfrmBasicInfoBackVisitRule_QX& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("维修回访规则"));
        // Row counts include row 0, so the last row is 16 in the first grid and 17 in the second.
        // That last row of the second grid is the visit type filled in below.
        EXPECT_EQ(f.ReturnVisit_Grid1->RowCount(), 17);
        EXPECT_EQ(f.ReturnVisit_Grid2->RowCount(), 18);
        // Each case leaves one required value out and supplies the other, so the message can only
        // be about the missing one. The second uses a single blank, which must count as empty.
        const struct {
            QString days, service, message;
        } refusals[] = {
            {QString(), QStringLiteral("保养"), QStringLiteral("修后天数不能为空！")},
            {QStringLiteral("7"), QStringLiteral(" "), QStringLiteral("请选择业务类型！")},
        };
        for (const auto& r : refusals) {
            TfrmBasicInfoSheet_QX::SetValue(f.ReturnVisit_Grid1, 1, r.days);
            TfrmBasicInfoSheet_QX::SetValue(f.ReturnVisit_Grid2, 1, r.service);
            f.Ok_Button->click();
            EXPECT_TRUE(f.isVisible());
            EXPECT_EQ(answers.shown().last().text, r.message);
        }
        // The trailing blank must not stop the days from being read as the number 7.
        TfrmBasicInfoSheet_QX::SetValue(f.ReturnVisit_Grid1, 1, QStringLiteral("7 "));
        // Blanks on both sides of the question; the stored text is expected without them.
        TfrmBasicInfoSheet_QX::SetValue(f.ReturnVisit_Grid1, 2, QStringLiteral("  满意吗？ "));
        TfrmBasicInfoSheet_QX::SetValue(f.ReturnVisit_Grid2, 1, QStringLiteral("保养"));
        TfrmBasicInfoSheet_QX::SetValue(f.ReturnVisit_Grid2, 2, QStringLiteral("满意"));
        TfrmBasicInfoSheet_QX::SetValue(f.ReturnVisit_Grid2, 17, QStringLiteral("电话"));
        f.Ok_Button->click();
    }));
    list->tbAdd->trigger();
    scripts.clear();
    ASSERT_EQ(list->RecordCount(), 1);
    // The days and the question come back without their blanks: "7 " as 7, and the question as its
    // bare text.
    EXPECT_EQ(scalar(QStringLiteral("SELECT RepairOverDays || '/' || VisitContent01 || '/' || VisitFeedBack01 || '/' || Type FROM AAAABXG"))
                  .toString(),
              QStringLiteral("7/满意吗？/满意/电话"));
    EXPECT_EQ(list->Cell(QStringLiteral("ServiceType"), 1), QStringLiteral("保养"));

    // Starts as false, so the test fails if the view form never opens and the script never sets
    // it.
    bool readOnly = false;
    scripts.push_back(form<TfrmBasicInfoBackVisitRule_QX>([&](TfrmBasicInfoBackVisitRule_QX& f) {
        // Proves that the saved record was loaded, so the read-only check is not made on an empty
        // form.
        EXPECT_EQ(TfrmBasicInfoSheet_QX::Value(f.ReturnVisit_Grid1, 2), QStringLiteral("满意吗？"));
        readOnly = f.ReturnVisit_Grid1->ReadOnly() && f.ReturnVisit_Grid2->ReadOnly();
    }));
    // Opened directly on the list's data set with mode R, the view mode. The result is false, as
    // nothing was saved.
    EXPECT_FALSE(OpenBasicInfoEdit_QX(1, 0, QLatin1Char('B'), QLatin1Char('R'), &list->BasicDataSet));
    EXPECT_TRUE(readOnly);
    delete list;
}

// 过户 on the vehicle list: what the dialog needs is refused in order; the new owner's contact
// comes with the pick; the car then shows its new owner and plate.
TEST_F(RepairRecords, OwnerChangeFromTheVehicleList)
{
    // The phone and address are seeded because the dialog is expected to copy them when this buyer
    // is picked.
    const QString buyer = addTreeRow(QStringLiteral("AAAAABY"), QStringLiteral("00000"), QStringLiteral("C02"), QStringLiteral("李买家"),
                                     {{QStringLiteral("Telephone"), QStringLiteral("139")}, {QStringLiteral("Address"), QStringLiteral("北京")}});
    TfrmBasicInfo_QX* list = ShowBasicInfoList_QX(809, QLatin1Char('Y'), QStringLiteral("00000"), nullptr);
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->tbClient->isVisible());
    // Without a car id the call returns false; no script is queued for it, so no dialog is
    // expected either.
    EXPECT_FALSE(ShowCarOwnerChange_QX(0, QStringLiteral("沪A12345")));
    ScopedMessageAnswers answers;
    scripts.push_back(form<TfrmBasicInfoCarOwnerChange_QX>([&](TfrmBasicInfoCarOwnerChange_QX& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("过户信息录入框"));
        // The plate is filled in from the car. It is emptied next so that the plate check has
        // something to refuse.
        EXPECT_EQ(f.Value(4), QStringLiteral("沪A12345"));
        f.SetValue(4, QString());
        f.Ok_Button->click();
        ASSERT_FALSE(answers.shown().isEmpty());
        // Owner and plate are both empty here, and the owner is reported, which shows that it is
        // checked first.
        EXPECT_EQ(answers.shown().last().text, QStringLiteral("过户车主不能为空！"));
        scripts.push_front(pick(QStringLiteral("李买家")));
        focusCell(f.MainGrid, 1, 1);
        QTest::keyClick(f.MainGrid, Qt::Key_Return);
        // The pick puts the buyer's id behind row 1 and the phone and address in rows 2 and 3.
        EXPECT_EQ(f.TwinValue(1), buyer);
        EXPECT_EQ(f.Value(2), QStringLiteral("139"));
        EXPECT_EQ(f.Value(3), QStringLiteral("北京"));
        f.Ok_Button->click();
        EXPECT_EQ(answers.shown().last().text, QStringLiteral("车牌不能为空！"));
        f.SetValue(4, QStringLiteral("京C00001"));
        f.Ok_Button->click();
        EXPECT_EQ(answers.shown().last().text, QStringLiteral("过户日期不能为空！"));
        // With the date given, nothing is left to refuse and the same OK button closes the form.
        f.SetValue(5, QStringLiteral("2026/05/01"));
        f.Ok_Button->click();
        EXPECT_FALSE(f.isVisible());
    }));
    list->MainGrid->SetRow(1);
    list->tbClient->trigger();
    EXPECT_TRUE(scripts.empty());
    // The list shows the new plate and owner without being opened again.
    EXPECT_EQ(list->Cell(QStringLiteral("LongName"), 1), QStringLiteral("京C00001"));
    EXPECT_EQ(list->Cell(QStringLiteral("cLongName"), 1), QStringLiteral("李买家"));
    // The former owner and plate move to the FSale columns of the same car row, which keeps its
    // IndexID, so records that name the car by id still find it.
    EXPECT_EQ(scalar(QStringLiteral("SELECT FSaleMasterName || '/' || FSaleMasterCert FROM AAAABZI WHERE IndexID = %1").arg(car)).toString(),
              QStringLiteral("张车主/沪A12345"));
    delete list;
}

// 计划生成 from the plan list: the dialog's checks, a standard added once, plans for the car
// from its monthly mileage; the filter lists what is not yet carried out, and 全部 every plan.
TEST_F(RepairRecords, PlansForManyCarsAndThePlanFilter)
{
    // The item's row id is kept because the standard, the finished plan and the link grid all
    // refer to it.
    const qint64 item = repairseed::insertRow(*db, QStringLiteral("AAAACAI"),
                                              {{QStringLiteral("CodeName"), QStringLiteral("J01")}, {QStringLiteral("LongName"), QStringLiteral("换机油")}});
    repairseed::insertRow(*db, QStringLiteral("AAAABZO"),
                          {{QStringLiteral("CarClassName"), QStringLiteral("大众")}, {QStringLiteral("RepairID"), item},
                           {QStringLiteral("rCodeName"), QStringLiteral("J01")}, {QStringLiteral("rLongName"), QStringLiteral("换机油")},
                           {QStringLiteral("BreakMileage"), 5000}, {QStringLiteral("ExeStandard"), QStringLiteral("2")}});
    // One plan already carried out by an order.
    repairseed::insertRow(*db, QStringLiteral("AAAABZQ"),
                          {{QStringLiteral("CarID"), QString::number(car)}, {QStringLiteral("RepairID"), item},
                           {QStringLiteral("PlanDate"), QStringLiteral("2025-06-01")}, {QStringLiteral("PlanType"), 3},
                           {QStringLiteral("ApplyBillID"), 77}});
    // The list opens with the filter on plans not yet carried out. The only plan so far has an
    // order behind it in ApplyBillID, so no record shows.
    TfrmBasicInfo_QX* list = ShowBasicInfoList_QX(812, QLatin1Char('N'), QStringLiteral("00000"), nullptr);
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->tbOpen->isVisible());
    EXPECT_TRUE(list->cbxFiltrateAction->isVisible());
    EXPECT_EQ(list->cbxFiltrate->currentText(), QStringLiteral("未实施"));
    EXPECT_FALSE(list->tbNext->isVisible());
    EXPECT_FALSE(list->tbLast->isVisible());
    EXPECT_EQ(list->RecordCount(), 0);

    ScopedMessageAnswers answers;
    scripts.push_back(form<TfrmBasicInfoMainBatchPlan_QX>([&](TfrmBasicInfoMainBatchPlan_QX& f) {
        EXPECT_TRUE(f.lblNote->text().startsWith(QStringLiteral("注意：对于月平均里程为0的车辆不生成计划，")));
        EXPECT_FALSE(f.edtVinNumber->isEnabled());
        // The same check as in the insurance test, without the caption.
        const auto refused = [&](const QString& text) {
            f.Ok_Button->click();
            EXPECT_TRUE(f.isVisible());
            EXPECT_EQ(answers.shown().last().text, text);
        };
        // The car field is enabled only while a single car is chosen, and only then is a car
        // required.
        f.rbOne->setChecked(true);
        EXPECT_TRUE(f.edtVinNumber->isEnabled());
        refused(QStringLiteral("请选择车辆！"));
        scripts.push_front(pick(QStringLiteral("沪A12345")));
        // Calls the edit's button handler directly, with the edit as its own sender, in place of a
        // mouse click.
        f.edtVinNumber->OnButtonClick(f.edtVinNumber);
        EXPECT_EQ(f.CarID, car);
        // Back to all cars forgets the car.
        f.rbAll->setChecked(true);
        // Were the id kept, a choice of all cars could still carry the one picked before.
        EXPECT_EQ(f.CarID, 0);
        EXPECT_TRUE(f.edtVinNumber->text().isEmpty());
        f.edtPlanTimes->setText(QStringLiteral("0"));
        // A count of 0 is refused before the missing item is, so the count is checked first.
        refused(QStringLiteral("请录入计划生成次数！"));
        f.edtPlanTimes->setText(QStringLiteral("2"));
        refused(QStringLiteral("请选择项目！"));
        // The same standard is picked twice; the second pick must not add a row. The count of 2
        // below is the heading plus one standard.
        for (int twice = 0; twice < 2; ++twice) {
            scripts.push_front(pick(QStringLiteral("换机油")));
            f.sbAdd->click();
        }
        EXPECT_EQ(f.MainGrid->RowCount(), 2) << "the standard stands once";
        EXPECT_EQ(f.MainGrid->GetGridCell(1, 1), QStringLiteral("换机油"));
        f.cbxPlanType->setCurrentIndex(4);
        // The stored plan type is not the list index: index 4 gives code 5.
        EXPECT_EQ(f.PlanTypeCode(), 5);
        f.cbxPlanType->setCurrentIndex(0);
        // All cars are chosen, but only one is seeded: one car, one standard and two times give
        // two plans.
        f.Ok_Button->click();
        EXPECT_FALSE(f.isVisible()) << answers.texts().join(u'|').toStdString();
    }));
    list->tbOpen->trigger();
    EXPECT_TRUE(scripts.empty());
    scripts.clear();
    ASSERT_EQ(list->RecordCount(), 2);
    // The same field name means different things by kind: here cLongName is the plate and
    // mLongName the owner, while on the vehicle list cLongName is the owner.
    EXPECT_EQ(list->Cell(QStringLiteral("cLongName"), 1), QStringLiteral("沪A12345"));
    EXPECT_EQ(list->Cell(QStringLiteral("mLongName"), 1), QStringLiteral("张车主"));
    EXPECT_EQ(list->Cell(QStringLiteral("PlanType"), 1), QStringLiteral("保养"));
    // 5000 at 1000 a month is five months. Counted as 30 days each, 150 days after the last visit
    // on 2026-01-01 is 2026-05-31; calendar months would give 2026-06-01.
    EXPECT_EQ(list->Cell(QStringLiteral("PlanDate"), 1).left(10), QStringLiteral("2026-05-31"));
    EXPECT_EQ(list->LinkCell(2, 1), QString::number(item));

    // Filter 1 lists the one finished plan, 4 lists all three and 0 goes back to the two open
    // ones. An empty planType skips the check of the first row.
    const struct {
        int item;
        int rows;
        QString planType;
    } filters[] = {{1, 1, QStringLiteral("年审")}, {4, 3, QString()}, {0, 2, QStringLiteral("保养")}};
    for (const auto& f : filters) {
        list->cbxFiltrate->setCurrentIndex(f.item);
        // The handler is called by hand after the index is set, so the reload does not hang on a
        // signal from the combo box.
        list->cbxFiltrateChange();
        EXPECT_EQ(list->RecordCount(), f.rows) << f.item;
        if (!f.planType.isEmpty())
            EXPECT_EQ(list->Cell(QStringLiteral("PlanType"), 1), f.planType) << f.item;
    }
    delete list;
}

// The columns by kind: names in place of codes, ticked boxes, the kind's code in the link grid
// and at least 30 rows when a page is short.
// The fault list in pages of the server's 200: 后一页 goes on after the last row shown, 前一页
// back before the first; the grid's tools of the list form are there, and the layout key is the
// kind's caption. A store is told why it may not add.
TEST_F(RepairRecords, TheListPagesAndHasTheGridTools)
{
    QString err;
    // Makes 450 faults, Q001 to Q450. The codes are padded to three digits so that sorting them as
    // text gives the same order as their numbers.
    ASSERT_TRUE(db->exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 450) "
                                        "INSERT INTO AAAACAR(CodeName, LongName) SELECT printf('Q%03d', i), '故障' || i FROM n"),
                         &err))
        << err.toStdString();
    TfrmBasicInfo_QX* list = ShowBasicInfoList_QX(804, QLatin1Char('Q'), QStringLiteral("00000"), nullptr);
    ASSERT_TRUE(list);
    // Sums up the page as first code, last code and row count, such as Q001..Q200/200. It reads
    // the list afresh on each call, and an empty list gives an empty string because it has no
    // first row to read.
    const auto page = [list] {
        const int n = list->RecordCount();
        return n == 0 ? QString() : QStringLiteral("%1..%2/%3").arg(list->Cell(QStringLiteral("CodeName"), 1),
                                                                   list->Cell(QStringLiteral("CodeName"), n)).arg(n);
    };
    EXPECT_EQ(page(), QStringLiteral("Q001..Q200/200"));
    // 450 rows make pages of 200, 200 and 50. Going back from the short last page must give the
    // full 200 rows before Q401, not just 50.
    const struct {
        QAction* command;
        const char* shown;
    } steps[] = {{list->tbNext, "Q201..Q400/200"}, {list->tbNext, "Q401..Q450/50"}, {list->tbLast, "Q201..Q400/200"},
                 {list->tbLast, "Q001..Q200/200"}};
    for (const auto& s : steps) {
        s.command->trigger();
        EXPECT_EQ(page(), QString::fromUtf8(s.shown)) << s.command->text().toStdString();
    }
    for (QAction* tool : {list->tbFind, list->tbFiltrate, list->tbSetup, list->tbExport, list->tbPrint}) {
        EXPECT_TRUE(tool->isVisible()) << tool->text().toStdString();
        EXPECT_TRUE(tool->isEnabled()) << tool->text().toStdString();
    }
    // Only the start of the key is checked; what follows the underscore is left open.
    EXPECT_TRUE(list->MainGrid->LayoutKey.startsWith(QStringLiteral("汽修基本信息-故障信息定义_"))) << list->MainGrid->LayoutKey.toStdString();
    delete list;

    const QChar mode = AppInfo().DeployMode;
    AppInfo().DeployMode = QLatin1Char('m');
    // The mode is shared by the whole process. The guard puts it back even when an ASSERT leaves
    // the test early, so later tests do not run as a store.
    const auto restore = qScopeGuard([mode] { AppInfo().DeployMode = mode; });
    TfrmBasicInfo_QX* store = ShowBasicInfoList_QX(804, QLatin1Char('Q'), QStringLiteral("00000"), nullptr);
    ASSERT_TRUE(store);
    ScopedMessageAnswers answers;
    // No form script is queued: the refusal must come before any edit form opens, and it must be
    // the only message.
    store->tbAddClick();
    EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("门店版不能增加或修改基本资料！")});
    delete store;
}

// A record another one still names is not deleted, and the list says why, for each kind whose
// uses the server checks: a fault a repair item names, a repair item an order's item names, an
// extra item an order's extra line names.
TEST_F(RepairRecords, ARecordStillInUseIsKeptAndTheListSaysWhy)
{
    // The rows form a chain: the item names the fault, one order row names the item and another
    // names the extra item. Each of the three therefore has exactly one use seeded here.
    const qint64 fault = repairseed::insertRow(*db, QStringLiteral("AAAACAR"), {{QStringLiteral("CodeName"), QStringLiteral("F01")},
                                                                               {QStringLiteral("LongName"), QStringLiteral("异响")}});
    const qint64 item = repairseed::insertRow(*db, QStringLiteral("AAAACAI"), {{QStringLiteral("CodeName"), QStringLiteral("R01")},
                                                                              {QStringLiteral("LongName"), QStringLiteral("检查底盘")},
                                                                              {QStringLiteral("TroubleID"), fault}});
    repairseed::insertRow(*db, QStringLiteral("AAAABXQ"), {{QStringLiteral("BillID"), 1}, {QStringLiteral("RepairID"), item}});
    const qint64 plus = repairseed::insertRow(*db, QStringLiteral("AAAACAE"), {{QStringLiteral("CodeName"), QStringLiteral("P01")},
                                                                              {QStringLiteral("LongName"), QStringLiteral("洗车")}});
    repairseed::insertRow(*db, QStringLiteral("AAAABYG"), {{QStringLiteral("BillID"), 1}, {QStringLiteral("PlusID"), plus}});
    // The right and kind open the list; the table and id find the same record in the database
    // afterwards.
    const struct {
        int right;
        char kind;
        const char* table;
        qint64 id;
    } cases[] = {{804, 'Q', "AAAACAR", fault}, {803, 'J', "AAAACAI", item}, {805, 'X', "AAAACAE", plus}};
    for (const auto& c : cases) {
        // Adds the kind letter to a failure message, so it is clear which of the three cases
        // broke.
        SCOPED_TRACE(c.kind);
        TfrmBasicInfo_QX* list = ShowBasicInfoList_QX(c.right, QLatin1Char(c.kind), QStringLiteral("00000"), nullptr);
        ASSERT_TRUE(list);
        ASSERT_GE(list->RecordCount(), 1);
        list->MainGrid->SetRow(1);
        // Answers the confirmation with yes. It is created anew for each case, so the texts
        // compared below belong to that case alone.
        ScopedMessageAnswers answers({QStringLiteral("myok")});
        list->tbDelClick();
        // The user is asked to confirm first, and the refusal comes only after that, when the
        // deletion is tried.
        EXPECT_EQ(answers.texts(), (QStringList{QStringLiteral("数据删除后不能恢复，请确认删除！"), QStringLiteral("此记录还有相关数据存在，不能删除！")}));
        // Deleted rows may stay in the table with a flag, so the count also asks for an unset
        // flag; IFNULL lets a row that never had one count as kept.
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE IndexID = %2 AND IFNULL(deleted, 0) = 0")
                             .arg(QLatin1String(c.table))
                             .arg(c.id))
                      .toInt(),
                  1);
        delete list;
    }
}

TEST_F(RepairRecords, ListColumnsShowTheirKindsValues)
{
    // The standards below name this item as RepairID 1, so it has to be the first row in its
    // table.
    repairseed::insertRow(*db, QStringLiteral("AAAACAI"),
                          {{QStringLiteral("CodeName"), QStringLiteral("J01")}, {QStringLiteral("LongName"), QStringLiteral("换机油")},
                           {QStringLiteral("AllFit"), QStringLiteral("1")}});
    // Two known codes and one unknown: 2 and 0 have captions, while 7 must show as an empty cell
    // and not as a bare number.
    for (const char* exe : {"2", "0", "7"})
        repairseed::insertRow(*db, QStringLiteral("AAAABZO"),
                              {{QStringLiteral("CarClassName"), QStringLiteral("大众")}, {QStringLiteral("RepairID"), 1},
                               {QStringLiteral("ExeStandard"), QString::fromLatin1(exe)}});
    TfrmBasicInfo_QX* standards = ShowBasicInfoList_QX(811, QLatin1Char('3'), QStringLiteral("00000"), nullptr);
    ASSERT_TRUE(standards);
    EXPECT_EQ(standards->windowTitle(), QStringLiteral("汽修基本信息-保养标准"));
    EXPECT_EQ(standards->MainGrid->ColCount(), 17);
    const QString shown[] = {QStringLiteral("按先到为准"), QStringLiteral("按里程"), QString()};
    for (int r = 1; r <= 3; ++r)
        EXPECT_EQ(standards->MainGrid->GetGridCell(16, r), shown[r - 1]) << r;
    // Column 0 of the link grid holds the record's own id, so the second standard gives 2. Column
    // 2 holds the item's id for standards.
    EXPECT_EQ(standards->LinkCell(0, 2), QStringLiteral("2"));
    EXPECT_EQ(standards->LinkCell(2, 1), QStringLiteral("1"));
    // Three records, yet 30 rows: a short page is padded to that number.
    EXPECT_EQ(standards->MainGrid->RowCount(), 30);
    delete standards;

    TfrmBasicInfo_QX* items = ShowBasicInfoList_QX(803, QLatin1Char('J'), QStringLiteral("00000"), nullptr);
    ASSERT_TRUE(items);
    EXPECT_EQ(items->MainGrid->GridCol(8)->Caption(), QStringLiteral("全适合"));
    // The cell keeps the raw 1; the tick comes from the column's check box editor.
    EXPECT_EQ(items->MainGrid->GetGridCell(8, 1), QStringLiteral("1"));
    EXPECT_EQ(items->MainHelper->FindCellEditor(8, 1).Kind, 2) << "a check box";
    // For repair items, column 2 of the link grid holds the code, not an id as it does for
    // standards and plans.
    EXPECT_EQ(items->LinkCell(2, 1), QStringLiteral("J01"));
    delete items;
}

// 配件资料's goods dialog is the parts variant: two car types picked give both names and both
// codes, an empty part kind saves 0; in view mode its drop-downs take no typing. The plain goods
// list keeps the plain dialog.
TEST_F(RepairRecords, PartsGoodsKeepTheirMakeCarTypesAndKinds)
{
    // Both editors are installed together. The last argument of EditBasicInfoRecord decides
    // between them: 0 opens the plain dialog, 1 the parts dialog.
    InstallGoodsEditor();
    InstallPartsWareEditor_QX();
    bool plain = false;
    scripts.push_back([&plain](QDialog& d) {
        // Both casts are needed: the first shows that it is a goods dialog, the second rules out
        // the parts variant.
        plain = dynamic_cast<TfrmBasicInfoWare*>(&d) && !qobject_cast<TfrmBasicInfoWare_QX*>(&d);
        // Rejecting saves nothing, which is why the call below returns false.
        d.reject();
    });
    QString newId;
    EXPECT_FALSE(EditBasicInfoRecord(nullptr, QStringLiteral("00000"), 0, QLatin1Char('P'), QLatin1Char('F'), {}, 0, newId, 0));
    EXPECT_TRUE(plain);

    scripts.push_back(form<TfrmBasicInfoWare_QX>([](TfrmBasicInfoWare_QX& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("基本信息--汽修汽配商品资料"));
        f.LongNameEdit->setText(QStringLiteral("刹车片"));
        f.CodeNameEdit->setText(QStringLiteral("P09"));
        f.cbFactoryName->setText(QStringLiteral("博世"));
        // The handler is called as if a make had been chosen from the drop-down. Its argument ends
        // up in FactoryCode, while the text set above stays as FactoryName.
        f.cbFactoryNameSelectedData(QStringLiteral("博世汽车部件"));
        // Each choice is added to the ones before it. Names and codes grow in step, so the nth
        // name belongs to the nth code.
        f.cbCarTypeNameSelectedData(QStringLiteral("T1"), QStringLiteral("轿车"));
        f.cbCarTypeNameSelectedData(QStringLiteral("T2"), QStringLiteral("SUV"));
        EXPECT_EQ(f.mCarTypeName->toPlainText(), QStringLiteral("轿车,SUV"));
        EXPECT_EQ(f.CarTypeCodes, QStringLiteral("T1,T2"));
        QString value;
        // The record's value for the car type is the list of codes, not the names shown in the
        // box.
        EXPECT_TRUE(f.GetRecordValue(false, ',', value));
        EXPECT_EQ(value, QStringLiteral("T1,T2"));
        // The index is stored as it stands, 2. The other kind, PartTypeID, is left alone on
        // purpose and is expected to be saved as 0.
        f.cbRepairTypeID->setCurrentIndex(2);
        f.EditCurrencyCode->setText(QStringLiteral("TY-01"));
        f.Ok_Button->click();
    }));
    // An ASSERT, because the queries and the view form below need this record to exist.
    ASSERT_TRUE(EditBasicInfoRecord(nullptr, QStringLiteral("00000"), 0, QLatin1Char('P'), QLatin1Char('F'), {}, 0, newId, 1));
    EXPECT_EQ(scalar(QStringLiteral("SELECT FactoryName || '/' || FactoryCode || '/' || CarTypeName || '/' || CarTypeCode || '/' "
                                    "|| PartTypeID || '/' || RepairTypeID || '/' || CurrencyCode FROM AAAAAFT WHERE CodeName = 'P09'"))
                  .toString(),
              QStringLiteral("博世/博世汽车部件/轿车,SUV/T1,T2/0/2/TY-01"));

    bool readOnly = false;
    scripts.push_back(form<TfrmBasicInfoWare_QX>([&readOnly](TfrmBasicInfoWare_QX& f) {
        EXPECT_EQ(f.cbFactoryName->text(), QStringLiteral("博世"));
        EXPECT_EQ(f.cbRepairTypeID->currentIndex(), 2);
        readOnly = f.cbFactoryName->isReadOnly() && f.cbCarTypeName->isReadOnly() && f.cbCurrencyCarType->isReadOnly();
    }));
    // The dialog is opened by SelfID, not by row id, so that is looked up from the code.
    const QString self = scalar(QStringLiteral("SELECT SelfID FROM AAAAAFT WHERE CodeName = 'P09'")).toString();
    // The result is not used; the empty queue shows that the view form did open, and the flag that
    // its drop-downs were locked.
    EditBasicInfoRecord(nullptr, self, 0, QLatin1Char('P'), QLatin1Char('R'), {}, 0, newId, 1);
    EXPECT_TRUE(scripts.empty());
    EXPECT_TRUE(readOnly);
}

} // namespace
