// The follow-up windows driven through the in-process server from their menu targets: the return
// visits (the list by status, the entry dialog with the template's questions, its refusals, and
// the visit shown beside the list), the member free items (statistics, the detail by period and
// the count editor), and the maintenance and booking reminders with the planned mileages.
#include "RepairStatsWindowFixture.h"

#include "controls/edit/ExEdit.h"
#include "forms/MessageForm.h"
#include "core/login/Settings.h"
#include "core/util/NumberUtils.h"
#include "repair/queries/uBackVisitEditForm_QX.h"
#include "repair/queries/uBasicInfoCaleMileage_QX.h"
#include "repair/queries/uEditVIPCardFreeItem_QX.h"
#include "repair/queries/uMaintainAllCar_QX.h"
#include "repair/queries/uMaintain_QX.h"
#include "repair/queries/uQueryBackVisit_QX.h"
#include "repair/queries/uQueryConditionMember.h"
#include "repair/queries/uQueryMemberCardFree_QX.h"

#include <QtCore/QDate>
#include <QtGui/QFocusEvent>
#include <QtGui/QAction>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QToolButton>

namespace repairfollowupwindows {

QString fwText(const char* s) { return QString::fromUtf8(s); }
// The offset counts backwards: fwDay(3) is three days ago and a negative argument would give a
// coming day. The result holds no time, so callers append one.
QString fwDay(int back) { return QDate::currentDate().addDays(-back).toString(QStringLiteral("yyyy-MM-dd")); }

// Holds the data the window tests share: one client, one visiting employee and one car, with
// order() to add work orders against that car. The fixtures for free items and reminders derive
// from it and add their rows on top, so a change to this seed reaches their tests too.
class RepairFollowUpWindows : public repairtest::RepairStatsWindowTest {
protected:
    void SetUp() override
    {
        // A fatal assertion inside a called function returns from that function alone. The macro
        // makes SetUp stop as well, so nothing is seeded through a database that did not come up.
        ASSERT_NO_FATAL_FAILURE(startStatsClient(QStringLiteral("rfw")));
        // The returned ids are kept because other rows refer to people by id: the car and the
        // member card carry wang as ClientID, and a saved visit is checked for visitor in
        // PersonID.
        wang = addTreeRow(QStringLiteral("AAAAABY"), QStringLiteral("00000"), QStringLiteral("C01"), fwText("王五"));
        visitor = addTreeRow(QStringLiteral("AAAAADG"), QStringLiteral("00000"), QStringLiteral("E01"), fwText("李回访"));
        // The car row carries its owner's name and its type as text besides the ClientID. The
        // reminder test expects exactly these two texts beside the plate once this car is picked.
        carA = repairseed::insertRow(*db, QStringLiteral("AAAABZI"),
                                     {{QStringLiteral("SelfID"), QStringLiteral("car-a")}, {QStringLiteral("LongName"), fwText("粤A11111")},
                                      {QStringLiteral("ClientID"), wang}, {QStringLiteral("cLongName"), fwText("王五")},
                                      {QStringLiteral("CarTypeName"), fwText("帕萨特")}});
    }
    // Both maps are taken by value, so the fixed fields go into copies. QVariantMap::insert
    // replaces an existing key, so a caller's own Number, Draft, Date, CarID, BillStep,
    // ServiceType, InDate or OutDate is overwritten, while additions such as VipCardID or
    // InMileage pass through.
    qint64 order(const char* number, int step, int back, const QString& service, qint64 car, QVariantMap bill = {}, QVariantMap ext = {})
    {
        // One moment serves as bill date, arrival and departure, so an order with back = 3 lies
        // wholly on the day three days ago, whichever of the dates a window filters by.
        const QString day = fwDay(back) + QStringLiteral(" 08:00:00");
        bill.insert(QStringLiteral("Number"), QString::fromLatin1(number));
        bill.insert(QStringLiteral("Draft"), 2);
        bill.insert(QStringLiteral("Date"), day);
        ext.insert(QStringLiteral("CarID"), QString::number(car));
        ext.insert(QStringLiteral("BillStep"), step);
        ext.insert(QStringLiteral("ServiceType"), service);
        ext.insert(QStringLiteral("InDate"), day);
        ext.insert(QStringLiteral("OutDate"), day);
        return repairseed::addOrder(*db, 251, bill, ext);
    }
    // Translates the id that order() returns into the IndexID of the AAAABYW row pointing at it. A
    // visit's BillID holds that IndexID, whereas opening an order uses the id from order(), so the
    // two must not be exchanged.
    qint64 indexOf(qint64 bill) { return scalar(QStringLiteral("SELECT IndexID FROM AAAABYW WHERE STBillID = %1").arg(bill)).toLongLong(); }

    QString wang, visitor;
    qint64 carA = 0;
};

// ---- return visits ------------------------------------------------------------------------------

TEST_F(RepairFollowUpWindows, AReturnVisitIsEnteredFromTheListWithTheTemplatesQuestions)
{
    // The template is matched to an order by its ServiceType text, so this value must equal the
    // service given to order(). The next test uses another service and therefore gets no
    // questions.
    repairseed::insertRow(*db, QStringLiteral("AAAABXG"), {{QStringLiteral("ServiceType"), fwText("保养")},
                                                          {QStringLiteral("VisitContent01"), fwText("服务态度如何")},
                                                          {QStringLiteral("VisitContent02"), fwText("价格是否合理")}});
    const qint64 bill = order("RV-1", 9, 3, fwText("保养"), carA);
    order("RV-2", 2, 1, fwText("保养"), carA); // still in the workshop: not listed
    // The answer for the conditions dialog has to be queued before the menu runs, because the
    // dialog opens and is answered inside that call.
    queueConditions();
    runMenu("ShowBackVisit_QX", {QStringLiteral("971")});
    auto* list = newest<TfrmQueryBackVisit_QX>();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->windowTitle(), fwText("维修回访"));
    EXPECT_EQ(gridColumn(list->MainGrid, 1), QStringList{QStringLiteral("RV-1")});
    EXPECT_EQ(list->cboVisitStatus->currentText(), fwText("全部"));
    // The list's own commands are on its button bar.
    QStringList buttons;
    // isHidden() tells whether a button itself was hidden, while isVisible() would also be false
    // for a button whose parent is not shown. Both lists are sorted before comparing, since the
    // order of child objects need not be the order on the bar.
    for (QAbstractButton* b : list->pnlButtomBar->findChildren<QAbstractButton*>())
        if (!b->isHidden())
            buttons << b->text();
    QStringList want{fwText("回访(&P)"), fwText("打开单据(&O)"), fwText("查询(&Q)"), fwText("过滤"), fwText("退出"), fwText("配置")};
    buttons.sort();
    want.sort();
    EXPECT_EQ(buttons, want) << buttons.join(u'|').toStdString();
    // The order has no visit yet: its template's questions show, with no answers.
    list->MainGrid->SetRow(1);
    list->MainGridClick();
    // Cells are addressed column first, then row: (1, 1) is the first question and (0, 15) the
    // label of the fifteenth line. The label is there although the template fills just two
    // questions.
    EXPECT_EQ(list->ContentGrid->GetGridCell(1, 1), fwText("服务态度如何"));
    EXPECT_EQ(list->ContentGrid->GetGridCell(0, 15), fwText("回访内容15"));

    // 回访: without a visitor the dialog refuses and stays; then the visitor is picked and the
    // answers typed.
    bool refused = false;
    // The script runs inside the trigger() call below, so capturing the local flag by reference is
    // sound. The flag starts false, so a dialog that never opened fails the check after the call
    // too.
    scripts.push_back(repairtest::formScript<TfrmBackVisitEditForm_QX>([&](TfrmBackVisitEditForm_QX& d) {
        EXPECT_EQ(d.windowTitle(), fwText("维修回访信息录入框"));
        EXPECT_FALSE(d.RecordExists);
        EXPECT_EQ(d.ContentGrid->GetGridCell(1, 2), fwText("价格是否合理"));
        EXPECT_EQ(d.dtpVisiteDate->date(), QDate::currentDate());
        {
            // The block limits the collected messages to this one click. Comparing with a
            // one-element list also fails if a second message appears.
            ScopedMessageAnswers answers;
            d.btn_OK->click();
            refused = answers.texts() == QStringList{fwText("回访人不能为空！")} && d.isVisible();
        }
        // The person picker opens while this dialog is still running, so its script goes to the
        // front of the queue, ahead of anything already waiting, and before the click that opens
        // the picker.
        scripts.push_front(repairtest::pick(fwText("李回访")));
        d.edtVisitPerson->Button().Button()->click();
        d.FeedBackGrid->SetGridCell(1, 1, fwText("满意"));
        d.edtMileage->setText(QStringLiteral("1200.6"));
        d.MemoMeasure->setPlainText(fwText("送洗车券"));
        d.btn_OK->click();
        EXPECT_FALSE(d.isVisible());
    }));
    list->tbGraph->trigger();
    EXPECT_TRUE(scripts.empty());
    EXPECT_TRUE(refused);
    // A single row also shows that the refused OK stored nothing; had it written a visit, the
    // accepted one would make two.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAABXF")).toInt(), 1);
    // The parts are joined into one text so that one comparison covers the row. In SQL a null part
    // makes the whole result null, so this also proves that all four columns are filled. PersonID
    // is the id of the picked person, not the name, and the mileage keeps its decimal.
    EXPECT_EQ(scalar(QStringLiteral("SELECT PersonID || '|' || VisitFeedBack01 || '|' || Mileage || '|' || DealMeasure FROM AAAABXF "
                                    "WHERE BillID = %1")
                         .arg(indexOf(bill)))
                  .toString(),
              visitor + fwText("|满意|1200.6|送洗车券"));
    // The saved visit shows beside the list at once, its mileage as a whole number.
    EXPECT_EQ(list->FeedBackGrid->GetGridCell(1, 1), fwText("满意"));
    EXPECT_EQ(list->edtVisitPerson->text(), fwText("李回访"));
    // The display rounds instead of cutting off: 1200.6 shows as 1201, while the database still
    // holds 1200.6.
    EXPECT_EQ(list->edtMileage->text(), QStringLiteral("1201"));

    // A second 回访 changes the same visit.
    scripts.push_back(repairtest::formScript<TfrmBackVisitEditForm_QX>([](TfrmBackVisitEditForm_QX& d) {
        // RecordExists separates changing a visit from adding one. It was false for the first
        // dialog and must be true now, otherwise saving would add a second row for the same order.
        EXPECT_TRUE(d.RecordExists);
        EXPECT_EQ(d.edtVisitPerson->text(), fwText("李回访"));
        d.FeedBackGrid->SetGridCell(1, 1, fwText("很满意"));
        d.btn_OK->click();
    }));
    list->tbGraph->trigger();
    // The count stands in front of the answer: one changed row reads 1很满意, while an added row
    // would make the text begin with 2.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) || VisitFeedBack01 FROM AAAABXF")).toString(), fwText("1很满意"));

    // The orders awaiting a visit: none any more.
    {
        ScopedMessageAnswers answers;
        // Entry 0 holds the orders still awaiting a visit. RV-1 has just got one, so the handler
        // finds nothing, says so once and empties the grid.
        list->cboVisitStatus->setCurrentIndex(0);
        list->cboVisitStatusChange();
        EXPECT_EQ(answers.texts(), QStringList{fwText("对不起，找不到符合条件的维修工单！")});
    }
    EXPECT_TRUE(gridColumn(list->MainGrid, 1).isEmpty());
    // With the list empty a change of status waits for the next 查询.
    list->cboVisitStatus->setCurrentIndex(1);
    list->cboVisitStatusChange();
    EXPECT_TRUE(gridColumn(list->MainGrid, 1).isEmpty());
    // The query asks for its conditions again, so a new answer is needed. The status chosen while
    // the list was empty takes effect here, and RV-1 returns as an order with a visit.
    queueConditions();
    list->tbQueryClick();
    EXPECT_EQ(gridColumn(list->MainGrid, 1), QStringList{QStringLiteral("RV-1")});
    // 打开单据 opens the row's order.
    list->MainGrid->SetRow(1);
    list->tbOpen->trigger();
    // The id expected here is the one order() returned, next to the 251 it passes when adding the
    // bill; the row's IndexID would not match.
    EXPECT_EQ(opened, QStringList{QStringLiteral("251 %1 E").arg(bill)});
}

TEST_F(RepairFollowUpWindows, ClosingTheConditionsStillListsAndAnOrderWithoutTemplateHasNoQuestions)
{
    order("RV-3", 9, 2, fwText("钣金"), carA);
    scripts.push_back([](QDialog& d) { d.reject(); });
    runMenu("ShowBackVisit_QX", {QStringLiteral("971")});
    auto* list = newest<TfrmQueryBackVisit_QX>();
    ASSERT_TRUE(list);
    EXPECT_EQ(gridColumn(list->MainGrid, 1), QStringList{QStringLiteral("RV-3")});
    list->MainGrid->SetRow(1);
    list->MainGridClick();
    EXPECT_EQ(list->ContentGrid->GetGridCell(1, 1), QString());
    // A visitor name of a blank, as a new visit's template gives it, is no visitor.
    scripts.push_back(repairtest::formScript<TfrmBackVisitEditForm_QX>([](TfrmBackVisitEditForm_QX& d) {
        // The blank makes the text non-empty, so a plain test for an empty string would let it
        // through. The refusal below depends on the name being trimmed before it is checked.
        EXPECT_EQ(d.edtVisitPerson->text(), QStringLiteral(" "));
        ScopedMessageAnswers answers;
        d.btn_OK->click();
        EXPECT_EQ(answers.texts(), QStringList{fwText("回访人不能为空！")});
    }));
    list->tbGraph->trigger();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAABXF")).toInt(), 0);
}

// ---- member free items --------------------------------------------------------------------------

class RepairFreeItemWindows : public RepairFollowUpWindows {
protected:
    // Seeds one gold card with two free items. The rows are built in the order their ids are
    // needed: type, items, grants, card, the card's own extra count, then the order and its two
    // lines of use. For oil this gives 3 from the type, 2 on the card and 1 used.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(RepairFollowUpWindows::SetUp());
        const qint64 gold = repairseed::insertRow(*db, QStringLiteral("AAAAACZ"), {{QStringLiteral("MemberTypeName"), fwText("金卡")}});
        wash = item("R01", fwText("洗车"));
        oil = item("R02", fwText("换机油"));
        const qint64 washFree = grant(gold, wash, 1, 0); // unlimited
        const qint64 oilFree = grant(gold, oil, 0, 3);
        card = repairseed::insertRow(*db, QStringLiteral("AAAAACW"),
                                     {{QStringLiteral("CardNo"), QStringLiteral("VIP001")}, {QStringLiteral("MemberTypeID"), gold},
                                      {QStringLiteral("CarID"), QString::number(carA)}, {QStringLiteral("ClientID"), wang}});
        repairseed::insertRow(*db, QStringLiteral("AAAACDG"), {{QStringLiteral("VipCardID"), card}, {QStringLiteral("RepairID"), oil},
                                                              {QStringLiteral("FreeCount"), 2}});
        // The card id goes into the bill itself, which ties the order to the card. The lines added
        // below name the grant and the item but not the card.
        const qint64 bill = order("FI-1", 9, 3, fwText("保养"), carA, {{QStringLiteral("VipCardID"), card}});
        line(bill, washFree, wash, 2, fwDay(3));
        line(bill, oilFree, oil, 1, fwDay(3));
    }
    qint64 item(const char* code, const QString& name)
    {
        return repairseed::insertRow(*db, QStringLiteral("AAAACAI"), {{QStringLiteral("CodeName"), QString::fromLatin1(code)},
                                                                     {QStringLiteral("LongName"), name}});
    }
    // FreeType 1 stands for unlimited and 0 for limited. For a limited grant, uses is the number
    // the card type gives; the unlimited wash passes 0 and is still shown with 9999 left.
    qint64 grant(qint64 type, qint64 repair, int kind, double uses)
    {
        return repairseed::insertRow(*db, QStringLiteral("AAAABZS"), {{QStringLiteral("MemberTypeID"), type}, {QStringLiteral("RepairID"), repair},
                                                                     {QStringLiteral("FreeType"), kind}, {QStringLiteral("Quantity"), uses}});
    }
    // The use is stamped ten in the morning of the given day. The detail test relies on this: with
    // an end day taken as midnight, a use on that day would fall outside the period.
    void line(qint64 bill, qint64 freeId, qint64 repair, double n, const QString& day)
    {
        repairseed::addLine(*db, 11, bill, {{QStringLiteral("FreeID"), freeId}, {QStringLiteral("RepairID"), repair},
                                            {QStringLiteral("FreeQuantity"), n}, {QStringLiteral("DateTimes"), day + QStringLiteral(" 10:00:00")}});
    }
    // Reads the card's own correction, not the uses left, which are the type's quantity plus this
    // value less what was used. Without a row the empty result converts to 0, so a missing
    // correction and a stored zero look the same here.
    qint64 stored(qint64 repair)
    {
        return scalar(QStringLiteral("SELECT FreeCount FROM AAAACDG WHERE VipCardID = %1 AND RepairID = %2").arg(card).arg(repair)).toLongLong();
    }
    qint64 wash = 0, oil = 0, card = 0;
};

TEST_F(RepairFreeItemWindows, TheStatisticsAndTheDetailListTheCardsFreeItems)
{
    runMenu("ShowMemberCardFree_QX", {QStringLiteral("822"), QStringLiteral("\"L\"")});
    auto* stat = newest<TfrmQueryMemberCardFree_QX>();
    ASSERT_TRUE(stat);
    EXPECT_EQ(stat->windowTitle(), fwText("免费项目使用统计"));
    EXPECT_EQ(stat->ColumnCount, 16);
    EXPECT_FALSE(stat->ToolItem(QStringLiteral("tbQuery"))->isVisible());
    // The extra parentheses are needed because the preprocessor does not treat braces as grouping:
    // the comma between the two texts would otherwise split the macro's argument.
    EXPECT_EQ(gridColumn(stat->MainGrid, 5), (QStringList{fwText("洗车"), fwText("换机油")}));
    EXPECT_EQ(gridColumn(stat->MainGrid, 6), (QStringList{fwText("无限次"), fwText("有限次")}));
    // Unlimited uses never run out; the oil has its type's 3 and the card's 2 less the one used.
    EXPECT_EQ(stat->MainGrid->GetGridCell(9, 1), QStringLiteral("9999"));
    // The cell is compared as a number, so the format of its decimals does not matter: 3 + 2 - 1 =
    // 4.
    EXPECT_EQ(ParseFloat(stat->MainGrid->GetGridCell(9, 2)), 4);
    // The detail below is a window of the same class. With this one gone, newest() cannot return
    // the statistics by mistake if the detail fails to open.
    delete stat;

    // The detail: what the server would refuse is refused in the dialog, which stays; the period
    // of the use lists its two lines, the end day included.
    const struct {
        // Both values count days back from today, so the first row begins today and ends
        // yesterday. The second has a valid period and a card number of 51 characters, one above
        // the limit, so each row meets just one refusal.
        int beginBack, endBack;
        QString card;
        const char* says;
    } refusals[] = {
        {0, 1, QString(), "开始时间不能大于结束时间!"},
        {3, 3, QString(51, QLatin1Char('9')), "会员卡号不能超过50个字符!"},
    };
    QStringList said;
    scripts.push_back(repairtest::formScript<TfrmQueryConditionMember>([&](TfrmQueryConditionMember& d) {
        EXPECT_EQ(d.cbmCardType->count(), 1);
        for (const auto& r : refusals) {
            d.dtpBegin->setDate(QDate::currentDate().addDays(-r.beginBack));
            d.dtpEnd->setDate(QDate::currentDate().addDays(-r.endBack));
            d.edtCardNo->setText(r.card);
            // Created anew on each pass, so the collected texts belong to this click alone.
            ScopedMessageAnswers answers;
            d.OKBt->click();
            // A dialog that closed in spite of the refusal adds a suffix to its text, which makes
            // the comparison after the run fail. One list thus checks both the message and that
            // the dialog stayed.
            said << answers.texts().join(QLatin1Char('|')) + (d.isVisible() ? QString() : QStringLiteral(" (closed)"));
        }
        // The last day a period can end on still has a day after it.
        d.dtpEnd->setDate(QDate(9999, 12, 31));
        EXPECT_EQ(d.dtpEnd->date(), QDate(9999, 12, 30));
        d.dtpBegin->setDate(QDate::currentDate().addDays(-3));
        // Begin and end are the same day, three days ago, when both uses were recorded at ten.
        // They are listed only if the end day counts as a whole.
        d.dtpEnd->setDate(QDate::currentDate().addDays(-3));
        // The blanks around the number are deliberate: the card is found only if they are trimmed.
        d.edtCardNo->setText(QStringLiteral(" VIP001 "));
        d.OKBt->click();
    }));
    runMenu("ShowMemberCardFree_QX", {QStringLiteral("824"), QStringLiteral("\"C\"")});
    EXPECT_EQ(said, (QStringList{fwText(refusals[0].says), fwText(refusals[1].says)}));
    auto* detail = newest<TfrmQueryMemberCardFree_QX>();
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->windowTitle(), fwText("会员免费项目使用明细表"));
    EXPECT_EQ(detail->MainGrid->GetGridCell(3, 1), QStringLiteral("FI-1"));
    EXPECT_EQ(detail->MainGrid->GetGridCell(8, 2), fwText("换机油"));
    EXPECT_EQ(detail->MainGrid->GetGridCell(0, 1), QString());
    detail->MainGrid->SetRow(1);
    detail->MainGridDblClick();
    EXPECT_EQ(opened.size(), 1);
    // Cancelling the conditions of a new query leaves the grid empty.
    scripts.push_back([](QDialog& d) { d.reject(); });
    detail->tbQueryClick();
    EXPECT_EQ(detail->MainGrid->GetGridCell(3, 1), QString());
}

TEST_F(RepairFreeItemWindows, TheCountEditorAddsAndTakesAwayUsesAndRefusesWhatCannotBe)
{
    // Adding: OK before a card is found asks for one; the card's oil gets 3 more than its 2.
    scripts.push_back(repairtest::formScript<TfrmEditVIPCardFreeItem_QX>([this](TfrmEditVIPCardFreeItem_QX& d) {
        EXPECT_EQ(d.windowTitle(), fwText("免费项目次数增加"));
        EXPECT_EQ(d.MemberGrid->GetGridCell(3, 0), fwText("增加次数"));
        {
            ScopedMessageAnswers answers;
            d.Ok_Button->click();
            EXPECT_EQ(answers.texts(), QStringList{fwText("请录入正确的会员卡后点搜索！")});
        }
        d.edtCardNo->setText(QStringLiteral("VIP001"));
        d.spbQuery->click();
        EXPECT_EQ(d.CardFields[0]->text(), fwText("金卡"));
        EXPECT_EQ(d.MemberGrid->GetGridCell(1, 2), fwText("换机油"));
        // The same figure as in the statistics, 3 + 2 - 1 = 4. Adding 3 raises the uses left to 7
        // and the stored correction from 2 to 5; the type's 3 stays as it is.
        EXPECT_EQ(d.MemberGrid->GetGridCell(2, 2), QStringLiteral("4"));
        d.MemberGrid->SetGridCell(3, 2, QStringLiteral("3"));
        d.Ok_Button->click();
        EXPECT_EQ(d.MemberGrid->GetGridCell(2, 2), QStringLiteral("7"));
        // The typed count is cleared after saving, so pressing OK again does not add the same 3 a
        // second time.
        EXPECT_EQ(d.MemberGrid->GetGridCell(3, 2), QString());
        EXPECT_EQ(stored(oil), 5);
        // A count beyond what a card takes is refused with its reason and changes nothing.
        d.MemberGrid->SetGridCell(3, 2, QStringLiteral("10000"));
        {
            ScopedMessageAnswers answers;
            d.Ok_Button->click();
            EXPECT_EQ(answers.texts(), QStringList{fwText("次数必须是0到9999之间的整数，请重新录入！")});
        }
        EXPECT_EQ(stored(oil), 5);
        // Another card number that no card has is said so and leaves none chosen.
        d.edtCardNo->setText(QStringLiteral("NOPE"));
        {
            ScopedMessageAnswers answers;
            d.spbQuery->click();
            EXPECT_EQ(answers.texts(), QStringList{fwText("无此会员卡,请核实！")});
        }
        // A CardID of 0 means that no card is chosen. The failed search has to reset it and empty
        // the grid, or a later OK would still work on the previous card.
        EXPECT_EQ(d.CardID, 0);
        EXPECT_EQ(d.MemberGrid->GetGridCell(1, 2), QString());
    }));
    // The last argument selects the direction: A opens the editor for adding and D, further down,
    // for reducing. The quotes are part of the argument.
    runMenu("EditVIPCardFreeItem_QX", {QStringLiteral("\"\""), QStringLiteral("\"A\"")});
    EXPECT_TRUE(scripts.empty());
    // No count was typed for the wash, so its correction must still read 0 after the oil was
    // saved.
    EXPECT_EQ(stored(wash), 0);

    // Reducing below no uses at all is refused and stores nothing; a reduction within stores.
    scripts.push_back(repairtest::formScript<TfrmEditVIPCardFreeItem_QX>([this](TfrmEditVIPCardFreeItem_QX& d) {
        EXPECT_EQ(d.Ok_Button->text(), fwText("减少(&D)"));
        d.edtCardNo->setText(QStringLiteral("VIP001"));
        d.spbQuery->click();
        // 7 uses are left, so taking away 9 is refused. Taking away 6 is accepted and stores 5 - 6
        // = -1: a negative correction is valid as long as uses remain, here 7 - 6 = 1.
        d.MemberGrid->SetGridCell(3, 2, QStringLiteral("9"));
        {
            ScopedMessageAnswers answers;
            d.Ok_Button->click();
            EXPECT_EQ(answers.texts(), QStringList{fwText("减少数量已经小于发卡数量.请重新录入！")});
        }
        EXPECT_EQ(stored(oil), 5);
        d.MemberGrid->SetGridCell(3, 2, QStringLiteral("6"));
        d.Ok_Button->click();
        EXPECT_EQ(stored(oil), -1);
    }));
    runMenu("EditVIPCardFreeItem_QX", {QStringLiteral("\"\""), QStringLiteral("\"D\"")});
    EXPECT_TRUE(scripts.empty());
}

// ---- maintenance and booking reminders ----------------------------------------------------------

class RepairReminderWindows : public RepairFollowUpWindows {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(RepairFollowUpWindows::SetUp());
        oil = repairseed::insertRow(*db, QStringLiteral("AAAACAI"), {{QStringLiteral("CodeName"), QStringLiteral("R01")},
                                                                    {QStringLiteral("LongName"), fwText("换机油")}});
        // Sets a reminder lead of seven days in the parameter cache, so that a plan due in three
        // days is already reminded of today. The last slot is used, and TearDown has to clear that
        // same slot.
        SetSysParamEntry(kSysParamCacheSize - 1, QStringLiteral("PlanMaintain_RemindDay"), QStringLiteral("7"));
    }
    void TearDown() override
    {
        // The cache is not part of the fixture and would carry the seven days into later tests, so
        // the slot is emptied before the base class shuts down.
        SetSysParamEntry(kSysParamCacheSize - 1, QString(), QString());
        RepairFollowUpWindows::TearDown();
    }
    // Adds one maintenance plan for the oil change. An ApplyBillID other than 0 marks the plan as
    // carried out by that order; 0 leaves it open. IsAppoint is the flag that booking and
    // unbooking switch.
    qint64 plan(qint64 car, const QDate& day, int type, qint64 applyBill = 0, int booked = 0)
    {
        return repairseed::insertRow(*db, QStringLiteral("AAAABZQ"),
                                     {{QStringLiteral("CarID"), QString::number(car)}, {QStringLiteral("RepairID"), oil},
                                      {QStringLiteral("rLongName"), fwText("换机油")},
                                      {QStringLiteral("PlanDate"), day.toString(QStringLiteral("yyyy-MM-dd"))}, {QStringLiteral("PlanType"), type},
                                      {QStringLiteral("ApplyBillID"), applyBill}, {QStringLiteral("IsAppoint"), booked}});
    }
    qint64 oil = 0;
};

TEST_F(RepairReminderWindows, TheCalendarsMarkPlansAndTheBookingReminderBooksAndUnbooks)
{
    const QDate today = QDate::currentDate();
    // Fixed January days lie within the eight months from 1 January that the reminder's calendar
    // shows, on whatever day of the year the test runs.
    const QDate both = QDate(today.year(), 1, 10), openOnly = QDate(today.year(), 1, 12);
    const qint64 bill = order("MP-1", 9, 1, fwText("保养"), carA);
    plan(carA, both, 1);
    // This day now has one open plan and one carried out. Its colour below is the green one, so a
    // carried-out plan outweighs an open one; the day with an open plan alone stays red.
    plan(carA, both, 1, bill);
    plan(carA, openOnly, 1);
    const QDate soon = today.addDays(3);
    const qint64 due = plan(carA, soon, 0);

    runMenu("ShowMaintain_QX", {});
    auto* reminder = newest<TfrmMaintain_QX>();
    ASSERT_TRUE(reminder);
    EXPECT_EQ(reminder->windowTitle(), fwText("保养提醒"));
    EXPECT_EQ(reminder->Calendar->MonthCount(), 8);
    EXPECT_EQ(reminder->Calendar->StartDate(), QDate(today.year(), 1, 1));
    ASSERT_TRUE(reminder->Calendar->FindItem(both));
    EXPECT_EQ(reminder->Calendar->FindItem(both)->Color, QColor(0, 128, 64));
    EXPECT_EQ(reminder->Calendar->FindItem(openOnly)->Color, QColor(255, 0, 0));
    EXPECT_TRUE(reminder->Calendar->FindItem(openOnly)->Hint.startsWith(fwText("本日为:") + openOnly.toString(QStringLiteral("yyyy-MM-dd"))));
    EXPECT_TRUE(reminder->Calendar->FindItem(both)->Hint.contains(fwText("实施/未约/")));

    reminder->tbBooking->trigger();
    auto* booking = newest<TfrmMaintainAllCar_QX>();
    ASSERT_TRUE(booking);
    EXPECT_EQ(booking->Calendar->MonthCount(), 4);
    // The plan due in three days is reminded of today: listed in today's grid and marked today.
    EXPECT_EQ(booking->MainGrid->GetGridCell(6, 1), fwText("换机油"));
    EXPECT_EQ(booking->MainGrid->GetGridCell(9, 1), soon.toString(QStringLiteral("yyyy-MM-dd")));
    EXPECT_TRUE(booking->Calendar->FindItem(today));
    // A carried-out plan is not in the booking reminder; another day lists only its own plans.
    booking->Calendar->SetSelectedDate(openOnly);
    EXPECT_EQ(booking->MainGrid->GetGridCell(9, 1), openOnly.toString(QStringLiteral("yyyy-MM-dd")));
    EXPECT_EQ(booking->MainGrid->GetGridCell(9, 2), QString());
    // The commands work on a row of the selected day's grid, so the selection must return to
    // today, where the plan due in three days is listed.
    booking->Calendar->SetSelectedDate(today);

    booking->MainGrid->SetRow(1);
    // The button's text states what the next click will do with the given row, so it is refreshed
    // for row 1 before each click: first booking, then, once IsAppoint is 1, undoing it.
    booking->UpdateBookingCommands(1);
    EXPECT_EQ(booking->tbBook->text(), fwText("预约"));
    booking->tbBookClick();
    EXPECT_EQ(scalar(QStringLiteral("SELECT IsAppoint || '|' || AppointerID FROM AAAABZQ WHERE IndexID = %1").arg(due)).toString(),
              QStringLiteral("1|00000"));
    // The triangle appears on the day the plan is due, not on today, although today is where it
    // was booked from.
    EXPECT_TRUE(booking->Calendar->FindItem(soon)->Triangle);
    booking->MainGrid->SetRow(1);
    booking->UpdateBookingCommands(1);
    EXPECT_EQ(booking->tbBook->text(), fwText("反预约"));
    booking->tbBookClick();
    // Undoing the booking leaves AppointerID as an empty text. A null there would make the whole
    // joined result null and the comparison would fail.
    EXPECT_EQ(scalar(QStringLiteral("SELECT IsAppoint || '|' || AppointerID FROM AAAABZQ WHERE IndexID = %1").arg(due)).toString(),
              QStringLiteral("0|"));
    // 删除 removes the plan without asking; the list read again shows one another workstation
    // added meanwhile.
    const qint64 other = plan(carA, soon, 0);
    booking->MainGrid->SetRow(1);
    {
        ScopedMessageAnswers answers;
        booking->tbDeleteClick();
        EXPECT_TRUE(answers.texts().isEmpty());
    }
    // Deleting sets a flag and keeps the row, which is why the plan can still be looked up by its
    // id.
    EXPECT_EQ(scalar(QStringLiteral("SELECT deleted FROM AAAABZQ WHERE IndexID = %1").arg(due)).toLongLong(), 1);
    // The linked grid runs parallel to the visible one and holds the plan's id in column 0 of the
    // same row. The check is fatal because the following steps are meant to delete exactly this
    // plan.
    ASSERT_EQ(booking->MainGrid->LinkGrid()->GetGridCell(0, 1), QString::number(other));
    EXPECT_EQ(booking->MainGrid->GetGridCell(6, 2), QString());
    // That plan deleted at the other workstation before this one's delete: it says the delete
    // failed, and the plan leaves the list.
    store::Stmt(db->handle(), QStringLiteral("UPDATE AAAABZQ SET deleted = 1 WHERE IndexID = %1").arg(other)).step();
    booking->MainGrid->SetRow(1);
    {
        ScopedMessageAnswers answers;
        booking->tbDeleteClick();
        EXPECT_EQ(answers.texts(), QStringList{fwText("数据库删除失败！")});
    }
    EXPECT_EQ(booking->MainGrid->GetGridCell(6, 1), QString());
}

TEST_F(RepairReminderWindows, OneCarsPlansShowWithItsDataAndAnotherPlateShowsAllCarsAgain)
{
    const qint64 carB = repairseed::insertRow(*db, QStringLiteral("AAAABZI"), {{QStringLiteral("SelfID"), QStringLiteral("car-b")},
                                                                              {QStringLiteral("LongName"), fwText("粤B22222")}});
    const QDate a = QDate(QDate::currentDate().year(), 2, 3), b = QDate(QDate::currentDate().year(), 2, 5);
    plan(carA, a, 0);
    plan(carB, b, 0);
    // The standard mileages belong to a car class together with an item. They are found only
    // because the next statement gives car A the same class; the shared seed leaves it unset.
    repairseed::insertRow(*db, QStringLiteral("AAAABZO"), {{QStringLiteral("CarClassName"), fwText("大众")}, {QStringLiteral("RepairID"), oil},
                                                          {QStringLiteral("FirstMileage"), 5000.0}, {QStringLiteral("BreakMileage"), 7500.0}});
    store::Stmt(db->handle(), QStringLiteral("UPDATE AAAABZI SET CarClassName = '%1' WHERE IndexID = %2").arg(fwText("大众")).arg(carA)).step();
    runMenu("ShowMaintain_QX", {});
    auto* reminder = newest<TfrmMaintain_QX>();
    ASSERT_TRUE(reminder);
    EXPECT_TRUE(reminder->Calendar->FindItem(a) && reminder->Calendar->FindItem(b));
    // The picker is modal, so its answer is queued before the button is clicked. Choosing the car
    // narrows the calendar to its plans: 3 February stays marked and 5 February does not.
    scripts.push_back(repairtest::pick(fwText("粤A11111")));
    reminder->edtCar->Button().Button()->click();
    EXPECT_EQ(reminder->FCarID, carA);
    EXPECT_EQ(reminder->edtOwner->text(), fwText("王五"));
    EXPECT_EQ(reminder->edtCarType->text(), fwText("帕萨特"));
    EXPECT_TRUE(reminder->Calendar->FindItem(a));
    EXPECT_FALSE(reminder->Calendar->FindItem(b));
    // 指定项目 with the car's item shows the series' standard mileages.
    reminder->rbOneItem->setChecked(true);
    EXPECT_EQ(reminder->cbItem->currentText(), fwText("换机油"));
    EXPECT_EQ(ParseFloat(reminder->edtFirstMileage->text()), 5000);
    EXPECT_EQ(ParseFloat(reminder->edtBreakMileage->text()), 7500);
    // Another plate typed and left: the car goes, every car's plans come back.
    QFocusEvent in(QEvent::FocusIn), out(QEvent::FocusOut);
    QApplication::sendEvent(reminder->edtCar, &in);
    // Neither seeded plate matches this text, so leaving the field clears the car, its owner and
    // the typed text instead of keeping the earlier choice.
    reminder->edtCar->setText(fwText("粤C"));
    QApplication::sendEvent(reminder->edtCar, &out);
    EXPECT_EQ(reminder->FCarID, 0);
    EXPECT_TRUE(reminder->edtCar->text().isEmpty());
    EXPECT_TRUE(reminder->edtOwner->text().isEmpty());
    EXPECT_TRUE(reminder->Calendar->FindItem(b));
}

TEST_F(RepairReminderWindows, ThePlannedMileagesComeFromTheCarsEarlierOrders)
{
    // Two visits sixty days and 2000 km apart: 1000 km a month.
    order("MM-1", 9, 70, fwText("保养"), carA, {}, {{QStringLiteral("InMileage"), 10000.0}});
    order("MM-2", 9, 10, fwText("保养"), carA, {}, {{QStringLiteral("InMileage"), 12000.0}});
    // The plan lies 30 days after the last visit, 10 days back plus 20 ahead. At 1000 km a month
    // that adds 1000 to the 12000 of that visit, which gives the expected 13000.
    const qint64 p = plan(carA, QDate::currentDate().addDays(20), 0);
    runMenu("ShowMaintain_QX", {});
    auto* reminder = newest<TfrmMaintain_QX>();
    ASSERT_TRUE(reminder);
    scripts.push_back(repairtest::formScript<TfrmBasicInfoCaleMileage_QX>([this](TfrmBasicInfoCaleMileage_QX& d) {
        EXPECT_EQ(d.windowTitle(), fwText("汽修基本信息--预算里程录入框"));
        // One collector spans both refused clicks, so the two texts arrive in click order: first
        // one car without a car chosen, then all cars with an order count of 0.
        ScopedMessageAnswers answers;
        d.rbOneCar->setChecked(true);
        d.btnOK->click();
        d.rbAllCar->setChecked(true);
        d.edtOrders->setText(QStringLiteral("0"));
        d.btnOK->click();
        EXPECT_EQ(answers.texts(), (QStringList{fwText("请选择车辆！"), fwText("请录入工单数量！")}));
        EXPECT_TRUE(d.isVisible());
        d.edtOrders->setText(QStringLiteral("1"));
        d.btnOK->click();
        EXPECT_TRUE(d.FConfirmed);
    }));
    // The dialog and the calculation both finish inside this call, so the results can be read from
    // the database right after it.
    reminder->tbMileage->trigger();
    EXPECT_TRUE(scripts.empty());
    EXPECT_EQ(scalar(QStringLiteral("SELECT MonthMileage FROM AAAABZI WHERE IndexID = %1").arg(carA)).toDouble(), 1000);
    EXPECT_EQ(scalar(QStringLiteral("SELECT PlanMileage FROM AAAABZQ WHERE IndexID = %1").arg(p)).toDouble(), 13000);
}

} // namespace repairfollowupwindows
