// The reception order's step workflow the user's way through the in-process server: the step
// toolbar of every step, and a stored order taken through completion, settlement, the cashier and
// release by its dialogs, then back by every reversal, with the customer's receivable following.
#include "RepairBillFixture.h"
#include "RepairOrderSeed.h"
#include "bills/framework/BillOpener.h"
#include "forms/EditInputBox.h"
#include "forms/MessageForm.h"
#include "core/login/SysParams.h"
#include "core/login/LoginContext.h"
#include "core/login/Rights.h"
#include "core/server/Calls.h"
#include "repair/order/RepairBillOpener.h"
#include "repair/order/RepairReception_QX.h"
#include "repair/order/RepairStepDialogs_QX.h"
#include "server/methods/repair/repair_order.h"
#include "bills/trade/uBillMultiPayMode.h"
#include "controls/grid/StringExGrid.h"
#include "core/login/Settings.h"
#include "core/lookup/BillLookups.h"
#include "core/lookup/RecordLookups.h"
#include "online/pay/tests/FakeGateway.h"
#include "online/pay/uEditWeiXinPay.h"
#include "masterdata/cards/MemberCardData.h"
#include "gateway/GatewaySign.h"

#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace {

using namespace repairtest;

// The dialogs run modally, so a test queues a Script for each one in `scripts` before it triggers
// the action that opens them. Scripts pushed at the back serve dialogs in the order they open; a
// script that opens a further dialog from inside its own one pushes the answer at the front, ahead
// of what is already waiting.
class RepairReception : public RepairBillWindowTest {
protected:
    // The client has to be up before the bill windows are installed. The macro returns from SetUp
    // when the start fails, so no window is installed on a client that is not running.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startRepairClient(QStringLiteral("rcp")));
        installBillWindows();
    }

    // A step dialog: each employee button picks `employee`, the edits get their texts, then OK.
    Script stepDialog(const QString& title, std::initializer_list<std::pair<const char*, QString>> texts = {})
    {
        // The texts are copied into owned strings here because the script runs long after this
        // call, when the array behind the initializer_list is gone.
        std::vector<std::pair<QString, QString>> typed;
        for (const auto& t : texts)
            typed.emplace_back(QString::fromLatin1(t.first), t.second);
        return [this, title, typed](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), title);
            // A name the dialog does not have is passed over without a failure, so a test that
            // depends on a typed text must check its effect later.
            for (const auto& [name, text] : typed)
                if (auto* e = d.findChild<QLineEdit*>(name))
                    e->setText(text);
            // The click opens the picker modally and returns when it closes, so the pick has to be
            // queued before the click. It goes to the front because scripts for later dialogs may
            // already wait, such as the choice after settlement in settledOrder.
            for (QToolButton* b : d.findChildren<QToolButton*>()) {
                scripts.push_front(pick(QStringLiteral("技师甲")));
                b->click();
            }
            d.findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
        };
    }
    // Picks the radio button whose text equals `item`, accelerator and number included, then
    // presses OK. In an exclusive group Qt does not let the checked button be unchecked, so with
    // no matching text the preselected item stays chosen and is confirmed.
    static Script choose(const QString& item)
    {
        return [item](QDialog& d) {
            for (QRadioButton* r : d.findChildren<QRadioButton*>())
                r->setChecked(r->text() == item);
            d.findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
        };
    }

    // The window of a new order opened from the menu's opener, or null.
    static TfrmBill_QX_Repair* openNewOrder()
    {
        if (!OpenNewBill_QX(nullptr, 251, 0))
            return nullptr;
        // The opener reports success but gives no window, so the window is looked up among the
        // top-level widgets. Hidden windows are skipped; with two visible repair windows the first
        // one found would be returned, so a test should have no other one open.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<TfrmBill_QX_Repair*>(top); f && f->isVisible())
                return f;
        return nullptr;
    }

    // The save type of a new order confirmed as it is offered (a work order).
    static Script confirmSaveType()
    {
        // The button is found by its caption, which has to match with the mnemonic, because this
        // dialog is not confirmed through a btnOK here.
        return [](QDialog& d) {
            for (QPushButton* b : d.findChildren<QPushButton*>())
                if (b->text() == QStringLiteral("确定(&S)"))
                    b->click();
        };
    }

    // A time of today: the books start on the day the account set was made, and a reversal
    // before that start counts as one in a closed month.
    static QString today(const char* time)
    {
        // The ISO date and the time are joined by a blank, the form the Date column is filled with
        // in these tests, as in 2026-12-15 00:00:01.
        return QDate::currentDate().toString(Qt::ISODate) + QLatin1Char(' ') + QLatin1String(time);
    }

    // A payer class of the order's lines.
    qint64 accountClass(const char* code, const char* payer)
    {
        // Returns the key of the new row, which a line stores as its AccountTypeID. The payer code
        // decides whose receivable the line goes to: "C" lines are owed by the order's CClientID,
        // "I" lines by its IClientID.
        return repairseed::insertRow(*db, QStringLiteral("AAAABXD"),
                                     {{QStringLiteral("CodeName"), QString::fromLatin1(code)},
                                      {QStringLiteral("AccountCode"), QString::fromLatin1(payer)}});
    }

    // The stored order opened, completed and settled through its dialogs; null unless it stands
    // settled.
    TfrmBill_QX_Repair* settledOrder(qint64 id)
    {
        // The order must be stored at step 2 with the employee 技师甲 present, since the step dialogs
        // pick that name. A window that does not open gives null at once, before any script is
        // queued that would be left over for the next dialog.
        auto* w = qobject_cast<TfrmBill_QX_Repair*>(OpenRepairBill(251, int(id), QLatin1Char('E')));
        if (!w)
            return nullptr;
        // Both answers belong to completion: the question whether all items are done and the
        // notice that it succeeded. Settlement shows no message of its own.
        ScopedMessageAnswers answers({QStringLiteral("myok"), QStringLiteral("myok")});
        scripts.push_back(stepDialog(QStringLiteral("完工资料")));
        w->tbOver->trigger();
        // Settlement opens two dialogs in a row, the settlement itself and then the choice of what
        // to do next; leaving by the exit item keeps the order at step 5 instead of going on to
        // the cashier.
        scripts.push_back(stepDialog(QStringLiteral("结算操作框")));
        scripts.push_back(choose(QStringLiteral("(&3)退出")));
        w->tbSettle->trigger();
        return w->GetBillStatus() == 5 ? w : nullptr;
    }

    // Reads the client's receivable from the store, not from the window, so it shows what the
    // server really booked. IFNULL turns a balance that was never written into 0.
    double owed(const QString& client)
    {
        return scalar(QStringLiteral("SELECT IFNULL(ReceiveSumTo, 0) FROM AAAAABY WHERE SelfID = '%1'").arg(client)).toDouble();
    }

};

// ShowBillStatus is called directly on a window that has loaded no order, so the captions and
// enabled states depend on the step number alone.
TEST_F(RepairReception, TheToolbarFollowsTheStep)
{
    TfrmBill_QX_Repair w;
    // A row gives the step, then the captions and enabled states of completion, settlement,
    // cashier and release. Just the item of the last step done turns into its reversal, and it and
    // the following item are enabled. At 5, for example, settlement reads 反结算 and the cashier is
    // open, while completion is back to 完工 and disabled: settlement has to be undone first.
    const struct {
        int step;
        const char* captions[4];
        bool on[4];
    } rows[] = {
        {0, {"完工", "结算", "收银", "出厂"}, {false, false, false, false}},
        {2, {"完工", "结算", "收银", "出厂"}, {true, false, false, false}},
        {3, {"反完工", "结算", "收银", "出厂"}, {true, true, false, false}},
        {5, {"完工", "反结算", "收银", "出厂"}, {false, true, true, false}},
        {7, {"完工", "结算", "反收银", "出厂"}, {false, false, true, true}},
        {9, {"完工", "结算", "收银", "反出厂"}, {false, false, false, true}},
    };
    // One window runs through all rows, so a caption or state left over from the row before would
    // show up as a failure. At step 5, for instance, the 反完工 of step 3 has to be gone.
    for (const auto& r : rows) {
        w.ShowBillStatus(r.step);
        QAction* items[] = {w.tbOver, w.tbSettle, w.tbPay, w.tbOut};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(items[i]->text(), QString::fromUtf8(r.captions[i])) << r.step << " " << i;
            EXPECT_EQ(items[i]->isEnabled(), r.on[i]) << r.step << " " << i;
        }
    }
    EXPECT_EQ(w.tbAdd->text(), QStringLiteral("接车"));
    EXPECT_TRUE(w.tbAdd->isVisible());
}

// Follows one order of 100 through the steps 2, 3, 5, 7 and 9 and back again. The receivable is
// read from the store beside the window's step, because the two are changed by the same action and
// must agree: it is 100 between settlement and payment and 0 at the other steps.
TEST_F(RepairReception, AnOrderGoesThroughEveryStepAndBackByItsReversals)
{
    // The step dialogs pick their people by this name, so the employee has to exist before the
    // first dialog opens.
    addTreeRow(QStringLiteral("AAAAADG"), QStringLiteral("00000"), QStringLiteral("E01"), QStringLiteral("技师甲"));
    const QString client =
        addTreeRow(QStringLiteral("AAAAABY"), QStringLiteral("00000"), QStringLiteral("C01"), QStringLiteral("王五"));
    // The line needs a payer class with the code C; through it settlement finds that the amount is
    // owed by the customer in CClientID.
    const qint64 cClass = repairseed::insertRow(*db, QStringLiteral("AAAABXD"),
                                                {{QStringLiteral("CodeName"), QStringLiteral("01")},
                                                 {QStringLiteral("AccountCode"), QStringLiteral("C")}});
    // The order is written straight into the store at step 2, checked in and not yet completed,
    // without going through the window's save. CClientID names the customer whose receivable
    // settlement raises.
    const qint64 id = repairseed::addOrder(*db, 251,
                                           {{QStringLiteral("Date"), today("00:00:01")},
                                            {QStringLiteral("Number"), QStringLiteral("WX-1")},
                                            {QStringLiteral("ClientID"), client},
                                            {QStringLiteral("Draft"), 2}},
                                           {{QStringLiteral("BillStep"), 2}, {QStringLiteral("CClientID"), client}});
    repairseed::addLine(*db, server::repairorder::kRepairItems, id,
                        {{QStringLiteral("AccountTypeID"), cClass}, {QStringLiteral("DiscountSumTo"), 100.0}});

    auto* w = qobject_cast<TfrmBill_QX_Repair*>(OpenRepairBill(251, int(id), QLatin1Char('E')));
    ASSERT_TRUE(w);
    ASSERT_EQ(w->GetBillStatus(), 2);

    {
        // The answers are scoped to the block, so the texts compared below are those of this one
        // action. The script must be queued before trigger(), which returns after the dialog has
        // closed.
        ScopedMessageAnswers answers({QStringLiteral("myok"), QStringLiteral("myok")});
        scripts.push_back(stepDialog(QStringLiteral("完工资料")));
        w->tbOver->trigger();
        EXPECT_EQ(answers.texts(), (QStringList{QStringLiteral("本单项目是否全部完工？"), QStringLiteral("工单完工成功！")}));
    }
    EXPECT_EQ(w->GetBillStatus(), 3);
    EXPECT_EQ(w->tbOver->text(), QStringLiteral("反完工"));

    {
        // No answers are prepared because settlement must run without any message; if one appears,
        // its text is printed with the failure.
        ScopedMessageAnswers answers;
        scripts.push_back(stepDialog(QStringLiteral("结算操作框")));
        scripts.push_back(choose(QStringLiteral("(&3)退出")));
        w->tbSettle->trigger();
        EXPECT_TRUE(answers.texts().isEmpty()) << answers.texts().join(QLatin1Char('|')).toStdString();
    }
    EXPECT_EQ(w->GetBillStatus(), 5);
    // The 100 is the DiscountSumTo of the single line, booked to the customer at settlement and
    // not at completion.
    EXPECT_DOUBLE_EQ(owed(client), 100);

    {
        // Paid in cash; then released at once.
        ScopedMessageAnswers answers({QStringLiteral("myok"), QStringLiteral("myok")});
        // The account is typed as its ID; 0000100003 is the cash account. Answering yes to the
        // release question opens the release dialog from within the same action, so its script is
        // queued before the cashier's action is triggered.
        scripts.push_back(stepDialog(QStringLiteral("收银操作框I"), {{"edtAccount", QStringLiteral("0000100003")}}));
        scripts.push_back(stepDialog(QStringLiteral("出厂操作框")));
        w->tbPay->trigger();
        EXPECT_EQ(answers.texts(), (QStringList{QStringLiteral("收银完成,现在出厂吗？"), QStringLiteral("结算操作完成！")}));
    }
    // One trigger took the order over two steps: payment brings it to 7, the release that follows
    // to 9.
    EXPECT_EQ(w->GetBillStatus(), 9);
    // The balance comes from adding and subtracting real amounts, so zero is compared with a
    // tolerance.
    EXPECT_NEAR(owed(client), 0, 1e-9);

    // The order of the rows is fixed, because a reversal is enabled just for the last step done.
    // `owes` is the receivable afterwards: undoing the release changes nothing, undoing the
    // payment brings the 100 back, undoing the settlement removes it, and undoing completion
    // leaves it at 0.
    const struct {
        QAction* item;
        const char* question;
        int step;
        double owes;
    } back[] = {
        {w->tbOut, "是否确认反出厂？", 7, 0},
        {w->tbPay, "是否确认反收银？", 5, 100},
        {w->tbSettle, "是否确认反结算？", 3, 0},
        {w->tbOver, "是否确认取消完工？", 2, 0},
    };
    // The same four actions that moved the order forward now reverse it, as their captions changed
    // with the step. A reversal asks one question and reports no success, so the list of texts
    // holds that question alone.
    for (const auto& b : back) {
        ScopedMessageAnswers answers({QStringLiteral("myok")});
        b.item->trigger();
        EXPECT_EQ(answers.texts(), QStringList{QString::fromUtf8(b.question)});
        EXPECT_EQ(w->GetBillStatus(), b.step) << b.question;
        EXPECT_NEAR(owed(client), b.owes, 1e-9) << b.question;
    }

    // Completed meanwhile on another workstation: the window, still at check-in, runs no step.
    ASSERT_EQ(ResultCode(CallServer(10019, {GetUserID(), GetCompanyID(), int(id), today("00:00:02"),
                                            QStringLiteral("E1"), QStringLiteral("E1"), 1, 0})),
              0);
    {
        // The window still shows step 2, so its completion item is enabled and the refusal has to
        // come from comparing with the stored step. No dialog script is queued: the message must
        // come before the completion dialog opens.
        ScopedMessageAnswers answers;
        w->tbOver->trigger();
        EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("该张单据已经接车,请关闭后重新打开查看！")});
    }
    EXPECT_EQ(w->GetBillStatus(), 2);
    // Takes the completion back on the server, so that the stored step and the step the window
    // shows are both 2 again and the window can go on.
    ASSERT_EQ(ResultCode(CallServer(10020, {GetUserID(), GetCompanyID(), int(id), 1, 0})), 0);

    // A reversal answered No changes nothing.
    {
        // The order is completed once more to have a step that can be reversed.
        ScopedMessageAnswers answers({QStringLiteral("myok"), QStringLiteral("myok")});
        scripts.push_back(stepDialog(QStringLiteral("完工资料")));
        w->tbOver->trigger();
    }
    ASSERT_EQ(w->GetBillStatus(), 3);
    // Cancelling the question leaves the order completed; the window's step stays 3.
    ScopedMessageAnswers no({QStringLiteral("mycancel")});
    w->tbOver->trigger();
    EXPECT_EQ(w->GetBillStatus(), 3);
}

// Each dialog is opened by its own function and confirmed with one person or the client missing.
// It has to name what is missing, return false and leave the stored step alone.
TEST_F(RepairReception, StepDialogsRefuseWithoutTheirPeopleAndSendNothing)
{
    addTreeRow(QStringLiteral("AAAAADG"), QStringLiteral("00000"), QStringLiteral("E01"), QStringLiteral("技师甲"));
    const qint64 id = repairseed::addOrder(*db, 251, {{QStringLiteral("Date"), QStringLiteral("2026-12-15 09:00:00")}},
                                           {{QStringLiteral("BillStep"), 2}});
    // This record carries no amount, so the cashier has nothing due and gets as far as asking for
    // the cashier.
    TBillMasterRecord m;
    m.Number = QStringLiteral("WX-2");
    // An amount of 100 with an empty client. Within this test the name hides the fixture's owed().
    TBillMasterRecord owed = m;
    owed.CSumTo = 100;
    // The administrator is no employee: every dialog opens without its people.
    const auto okOnly = [](int picks) {
        // Clicks the first `picks` employee buttons and leaves the rest empty, unlike stepDialog,
        // which fills them all. The picks themselves are queued by the loop below.
        return [picks](QDialog& d) {
            QList<QToolButton*> buttons = d.findChildren<QToolButton*>();
            for (int i = 0; i < picks && i < buttons.size(); ++i)
                buttons[i]->click();
            d.findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
        };
    };
    // `picks` says how many people are filled in before OK, so the second completion case passes
    // the first check and stops at the next one. The checks run in a fixed order: with an amount
    // due and neither client nor cashier given, the message asks for the client.
    const struct {
        const char* what;
        int picks;
        std::function<bool()> show;
        const char* message;
    } cases[] = {
        {"completion, no chief inspector", 0, [&] { return ShowBillCheckOver(int(id)); }, "请选择总检负责人！"},
        {"completion, no test driver", 1, [&] { return ShowBillCheckOver(int(id)); }, "请选择试车员！"},
        {"settlement, no settler", 0, [&] { return ShowBillSettle(int(id), m); }, "请选择结算人！"},
        {"cashier, an amount due without a client", 0, [&] { return ShowBillPay(int(id), 251, owed); },
         "请选择客户账往来单位！"},
        {"cashier, no cashier", 0, [&] { return ShowBillPay(int(id), 251, m); }, "请选择收银员！"},
        {"release, no operator", 0, [&] { return ShowBillOut(int(id), 251, m); }, "请选择操作员！"},
    };
    // The picks are queued first and the dialog's script is then put in front of them, since the
    // dialog opens before the pickers its buttons call up.
    for (const auto& c : cases) {
        for (int i = 0; i < c.picks; ++i)
            scripts.push_back(pick(QStringLiteral("技师甲")));
        scripts.push_front(okOnly(c.picks));
        ScopedMessageAnswers answers;
        EXPECT_FALSE(c.show()) << c.what;
        EXPECT_EQ(answers.texts(), QStringList{QString::fromUtf8(c.message)}) << c.what;
        // The stored step is the proof that nothing was sent: a step carried out would have moved
        // the order away from 2.
        EXPECT_EQ(scalar(QStringLiteral("SELECT BillStep FROM AAAABYW WHERE STBillID = %1").arg(id)).toInt(), 2) << c.what;
        // A picker that never opened leaves its script behind; cleared here, it cannot answer a
        // dialog of the next case.
        scripts.clear();
    }
    // Without release offered the choice after settlement has two items, the last one exits.
    scripts.push_back(choose(QStringLiteral("(&3)退出")));
    // The result is the position counted from 0, so the exit item is 1 of two here, although its
    // caption keeps the number 3.
    EXPECT_EQ(ShowBillSettleSelect(false), 1);
    scripts.push_back([](QDialog& d) { d.reject(); });
    // With release offered there are three items and exit is 2. Closing the dialog without a
    // choice gives that same value, so it counts as exit.
    EXPECT_EQ(ShowBillSettleSelect(true), 2);
}

// Both card buttons of a new order are tried with a missing card, a discount card and a
// stored-value card. An accepted card fills the panel and also brings the car it belongs to.
TEST_F(RepairReception, AMemberCardGivesTheNewOrderItsCarDiscountAndPanel)
{
    // The parameter may already be in the table, so it is inserted or overwritten. The two card
    // types differ in their discount, 0 and 90, and in IsSaveCard, which marks the stored-value
    // type.
    ASSERT_TRUE(db->exec(QStringLiteral(
        "INSERT INTO AAAAAFH(SubName, SubValue) VALUES('MemberCardUseIC', '2') ON CONFLICT(SubName) DO UPDATE SET SubValue = '2';"
        "INSERT INTO AAAAACZ(MemberTypeID, MemberTypeName, Discount, IsSaveCard) VALUES(1, '折扣卡', 0, 0);"
        "INSERT INTO AAAAACZ(MemberTypeID, MemberTypeName, Discount, IsSaveCard) VALUES(2, '储值卡', 90, 1);")));
    // The client works on parameters it has loaded, so the value written to the table takes effect
    // after this reload.
    ASSERT_TRUE(LoadSysParams());
    const qint64 car = repairseed::insertRow(*db, QStringLiteral("AAAABZI"),
                                             {{QStringLiteral("LongName"), QStringLiteral("粤A12345")}});
    // Both cards belong to the same car, so in the accepted cases the order must end up with that
    // car without one being typed.
    for (const auto& [no, type] : {std::pair{"D001", 1}, std::pair{"S001", 2}})
        repairseed::insertRow(*db, QStringLiteral("AAAAACW"),
                              {{QStringLiteral("CardNo"), QString::fromLatin1(no)}, {QStringLiteral("MemberTypeID"), type},
                               {QStringLiteral("CardState"), 0}, {QStringLiteral("CarID"), car},
                               {QStringLiteral("BalanceMoney"), 300.0}});

    // A discount of 0 means no reduction and shows as 100%, a discount of 90 as 90%. The last row
    // puts the stored-value card through the discount button: it is accepted and the type then
    // names both uses.
    const struct {
        const char* number;
        bool storedValue;
        const char* message; // empty: the card stays
        const char* mode;
        const char* discount;
    } cases[] = {
        // The number box itself refuses a card that does not exist.
        {"X999", false, "输入的卡号不存在或者已经挂失，请重试!", "", ""},
        {"D001", false, "", "折扣卡", "100%"},
        {"S001", true, "", "储值卡", "90%"},
        {"S001", false, "", "折扣卡&储值卡", "90%"},
    };
    for (const auto& c : cases) {
        auto* w = qobject_cast<TfrmBill_QX_Repair*>(OpenRepairBill(251, 0, QLatin1Char('E')));
        ASSERT_TRUE(w);
        const QString number = QString::fromLatin1(c.number);
        // The number is captured by value. A failed ASSERT inside the script returns from the
        // script alone, not from the test.
        scripts.push_back([number](QDialog& d) {
            auto* box = qobject_cast<TfrmEditInputBox*>(&d);
            ASSERT_TRUE(box) << d.metaObject()->className();
            box->Edit1->setText(number);
            box->accept();
        });
        ScopedMessageAnswers answers;
        (c.storedValue ? w->tbSaveValueCard : w->tbDiscountCard)->trigger();
        // An empty message text in the table stands for an accepted card, and the checks below
        // follow from it.
        const bool kept = !*c.message;
        EXPECT_EQ(answers.texts(), kept ? QStringList() : QStringList{QString::fromUtf8(c.message)}) << c.number;
        EXPECT_EQ(w->Master.VipCardID != 0, kept) << c.number;
        // isVisibleTo asks whether the panel would show if its window did, so the check does not
        // depend on the window being on screen.
        EXPECT_EQ(w->pnlCardInfo->isVisibleTo(w), kept) << c.number;
        if (kept) {
            EXPECT_EQ(w->edtCardType->text(), QString::fromUtf8(c.mode)) << c.number;
            EXPECT_EQ(w->edtCardDis->text(), QString::fromLatin1(c.discount)) << c.number;
            EXPECT_EQ(w->Master.CarID, car) << c.number;
        }
        // The window is destroyed directly, so the next case begins with a new one that has no
        // card from the case before.
        delete w;
    }
}

} // namespace

namespace {

// The fields a new reception order must have before its save, checked in order: each missing one
// gives its message, moves the focus to its field and stores nothing; with all of them the order
// is saved.
TEST_F(RepairReception, ANewOrderIsSavedOnlyWithItsCarPlateMileageAndClerk)
{
    addCar(QStringLiteral("沪D100"));
    // A car known by its identification number only: picked, it leaves the plate blank.
    repairseed::insertRow(*db, QStringLiteral("AAAABZI"),
                          {{QStringLiteral("SelfID"), QStringLiteral("car-vin")},
                           {QStringLiteral("LongName"), QString()},
                           {QStringLiteral("VINNumber"), QStringLiteral("LVIN0001")}});
    // The clerk is picked from the employees by this name.
    addTreeRow(QStringLiteral("AAAAADG"), QStringLiteral("00000"), QStringLiteral("E01"), QStringLiteral("接车员丙"));
    TfrmBill_QX_Repair* w = openNewOrder();
    ASSERT_TRUE(w);
    // Counts stored orders of this type; it must stay 0 through the refused saves and become 1
    // after the complete one.
    const auto stored = [&] { return scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE BillType = 251")).toLongLong(); };

    // The flags say which fields are filled in, `focus` is the header number of the field that
    // must get the focus. A missing car and a missing plate both lead to 1003. The last two rows
    // leave several fields empty to fix the order of the checks: car, plate, mileage, clerk.
    const struct {
        bool car, plate, mileage, clerk;
        const char* message;
        int focus;
    } cases[] = {
        {false, false, true, true, "请选择车辆！", 1003},
        {true, false, true, true, "车牌号不能为空！", 1003},
        {true, true, false, true, "进厂里程不能为空！", 1013},
        {true, true, true, false, "请选择接车员！", 1018},
        // Only the first missing field is named.
        {false, false, false, false, "请选择车辆！", 1003},
        {true, true, false, false, "进厂里程不能为空！", 1013},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // The one window is reused. Loading bill 0 gives it an empty new order, and the assertion
        // on CarID makes sure no car is left from the case before.
        ASSERT_TRUE(w->LoadBill(0, 251, QLatin1Char('E')));
        w->SetEditState(1);
        ASSERT_EQ(w->Master.CarID, 0);
        // With a plate the car is found by typing it into 1002. Without one it is found by its
        // identification number in 1003, which sets the car but leaves the plate empty, the state
        // the second row needs.
        if (c.car && c.plate)
            ASSERT_NO_FATAL_FAILURE(typeHeaderField(w, 1002, QStringLiteral("沪D100"), true));
        else if (c.car)
            ASSERT_NO_FATAL_FAILURE(typeHeaderField(w, 1003, QStringLiteral("LVIN0001"), true));
        // A missing mileage is typed as a blank instead of being skipped, so the field is written
        // in each case; a blank has to count as empty.
        ASSERT_NO_FATAL_FAILURE(typeHeaderField(w, 1013, c.mileage ? QStringLiteral("2300") : QStringLiteral(" ")));
        // The clerk's field opens a picker, so its answer goes along with the typed name.
        if (c.clerk)
            ASSERT_NO_FATAL_FAILURE(typeHeaderField(w, 1018, QStringLiteral("接车员丙"), true, pick(QStringLiteral("接车员丙"))));
        ASSERT_EQ(w->Master.CarID != 0, c.car);
        // No save type is queued, because the field checks must stop the save before that dialog
        // opens.
        ScopedMessageAnswers answers;
        w->tbSave->trigger();
        // Asserted, not just expected, because the lines below read the first entry.
        ASSERT_EQ(answers.shown().size(), 1);
        EXPECT_EQ(answers.shown()[0].caption, QStringLiteral("提示信息"));
        EXPECT_EQ(answers.shown()[0].text, QString::fromUtf8(c.message));
        EXPECT_EQ(w->focusWidget(), w->HeaderControl(c.focus));
        EXPECT_EQ(w->EditState, 1);
        EXPECT_EQ(stored(), 0);
    }

    // The same window now gets all its fields, which also shows that the refusals above left it
    // usable.
    ASSERT_TRUE(w->LoadBill(0, 251, QLatin1Char('E')));
    w->SetEditState(1);
    ASSERT_NO_FATAL_FAILURE(receiveCar(w, QStringLiteral("沪D100"), QStringLiteral("接车员丙"), QStringLiteral("2300")));
    scripts.push_back(confirmSaveType());
    {
        ScopedMessageAnswers answers;
        w->tbSave->trigger();
        EXPECT_TRUE(answers.texts().isEmpty()) << answers.texts().join(QLatin1Char('|')).toStdString();
    }
    // A new order has the ID 0 until it is stored; the positive value also supplies the query
    // below.
    ASSERT_GT(w->BillID, 0);
    EXPECT_EQ(stored(), 1);
    // The header is read again after the save, to see that the order still shows what was typed.
    EXPECT_EQ(w->HeaderText(1002), QStringLiteral("沪D100"));
    EXPECT_EQ(w->HeaderText(1013), QStringLiteral("2300"));
    EXPECT_EQ(w->HeaderText(1018), QStringLiteral("接车员丙"));
    // The car is kept in the order's second table, keyed by STBillID, so it is compared there as
    // well.
    EXPECT_EQ(scalar(QStringLiteral("SELECT CarID FROM AAAABYW WHERE STBillID = %1").arg(w->BillID)).toLongLong(),
              w->Master.CarID);
}

} // namespace

namespace {

// A new order typed with the number of a posted one: the question offers a new number (yes, the
// user saves again), the repeated number (no) or going back (cancel); only no stores the order.
TEST_F(RepairReception, ANumberAPostedOrderHasAsksForANewOne)
{
    addCar(QStringLiteral("沪E200"));
    addTreeRow(QStringLiteral("AAAAADG"), QStringLiteral("00000"), QStringLiteral("E01"), QStringLiteral("接车员丁"));
    TfrmBill_QX_Repair* w = openNewOrder();
    ASSERT_TRUE(w);
    // Counts the stored orders with the given number, since two orders may end up sharing one.
    const auto stored = [&](const QString& number) {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE BillType = 251 AND Number = '%1'").arg(number))
            .toLongLong();
    };
    const QString dup = QStringLiteral("WX-DUP");
    // An ASSERT that fails in here leaves the lambda but not the test, so the callers wrap it in
    // ASSERT_NO_FATAL_FAILURE. The number is typed last, over whatever number the new order came
    // with.
    const auto newOrder = [&] {
        ASSERT_TRUE(w->LoadBill(0, 251, QLatin1Char('E')));
        w->SetEditState(1);
        ASSERT_NO_FATAL_FAILURE(receiveCar(w, QStringLiteral("沪E200"), QStringLiteral("接车员丁")));
        ASSERT_NO_FATAL_FAILURE(typeHeaderField(w, 1001, dup));
    };
    // The first order takes the number without any question and becomes the posted one that the
    // second collides with.
    ASSERT_NO_FATAL_FAILURE(newOrder());
    scripts.push_back(confirmSaveType());
    w->tbSave->trigger();
    ASSERT_GT(w->BillID, 0);
    ASSERT_EQ(stored(dup), 1);

    ASSERT_NO_FATAL_FAILURE(newOrder());
    // The three answers are given to the same unsaved order, so No comes last: it is the answer
    // that stores it. After Cancel the order stands as before; after Yes its number has changed
    // and is typed back before the next round.
    const struct {
        QMessageBox::StandardButton answer;
        bool saved;
        bool renumbered;
    } cases[] = {
        {QMessageBox::Cancel, false, false},
        {QMessageBox::Yes, false, true},
        {QMessageBox::No, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.answer));
        QStringList asked;
        // `asked` is captured by reference; the script runs during the trigger below, while the
        // list still exists. Caption and text are joined so that one comparison covers both.
        scripts.push_back([&asked, answer = c.answer](QDialog& d) {
            auto* box = qobject_cast<QMessageBox*>(&d);
            ASSERT_TRUE(box) << d.metaObject()->className();
            asked << box->windowTitle() + QLatin1Char('|') + box->text();
            box->button(answer)->click();
        });
        // The save type is asked after the question about the number, and just when the save goes
        // on, so its script is queued for No alone.
        if (c.saved)
            scripts.push_back(confirmSaveType());
        w->tbSave->trigger();
        EXPECT_EQ(asked, QStringList{QStringLiteral("系统提示|在已过账的单据中已经有此单据编号，是否重新产生新编号？")});
        // A script left in the queue would mean that an expected dialog did not open.
        EXPECT_TRUE(scripts.empty());
        EXPECT_EQ(w->BillID != 0, c.saved);
        // Answering No leaves two stored orders with the same number; the other answers leave the
        // first one alone.
        EXPECT_EQ(stored(dup), c.saved ? 2 : 1);
        const QString shown = w->HeaderText(1001);
        // The new number has to reach the header field, the record and the window's own copy
        // alike. The order is not stored yet, so the window stays in edit state for the user to
        // save again.
        if (c.renumbered) {
            EXPECT_FALSE(shown.isEmpty());
            EXPECT_NE(shown, dup);
            EXPECT_EQ(w->Master.Number, shown);
            EXPECT_EQ(w->BillNumberText, shown);
            EXPECT_EQ(w->EditState, 1);
            // Back to the repeated number for the next answer.
            ASSERT_NO_FATAL_FAILURE(typeHeaderField(w, 1001, dup));
        } else {
            EXPECT_EQ(shown, dup);
        }
    }
}

// The cashier the user's way: the customer's 100 split over cash and a bank account with the
// order's currency, then (after 反收银) paid by WeChat through a gateway on loopback, whose
// answer books the WeChat account only when its signature holds.
TEST_F(RepairReception, TheCashierSplitsAccountsTakesACurrencyAndOnlinePayments)
{
    addTreeRow(QStringLiteral("AAAAADG"), QStringLiteral("00000"), QStringLiteral("E01"), QStringLiteral("技师甲"));
    const QString client =
        addTreeRow(QStringLiteral("AAAAABY"), QStringLiteral("00000"), QStringLiteral("C01"), QStringLiteral("王五"));
    const QString cash = QStringLiteral("0000100003");
    // The bank account is created under 0000100004, the ID that also begins the WeChat account's
    // ID below.
    const QString bank = addTreeRow(QStringLiteral("AAAAAAC"), QStringLiteral("0000100004"), QStringLiteral("B01"),
                                    QStringLiteral("工商银行"));
    const QString weixin = QStringLiteral("000010000400502");
    // The currency list offers this row by its name. With the order's total of 100 the dialog is
    // expected to convert to 14.5.
    repairseed::insertRow(*db, QStringLiteral("AAAAADX"),
                          {{QStringLiteral("TableName"), QStringLiteral("ChangeRateInfo")},
                           {QStringLiteral("LongName"), QStringLiteral("美元")},
                           {QStringLiteral("DoubleFieldA"), 14.5}});
    const qint64 cClass = accountClass("01", "C");
    const qint64 id = repairseed::addOrder(*db, 251,
                                           {{QStringLiteral("Date"), today("00:00:01")},
                                            {QStringLiteral("Number"), QStringLiteral("WX-7")},
                                            {QStringLiteral("SumTo"), 100.0},
                                            {QStringLiteral("ClientID"), client},
                                            {QStringLiteral("Draft"), 2}},
                                           {{QStringLiteral("BillStep"), 2}, {QStringLiteral("CClientID"), client}});
    repairseed::addLine(*db, server::repairorder::kRepairItems, id,
                        {{QStringLiteral("AccountTypeID"), cClass}, {QStringLiteral("DiscountSumTo"), 100.0}});

    // WeChat Pay on loopback; its merchant key goes to the server, which signs and checks.
    paytest::FakeGateway gw;
    const QString merchantKey = QStringLiteral("wx-merchant-key");
    // Kept apart from merchantKey and captured by reference in the handler, so that changing it
    // later decides whether the next answer's signature will hold.
    QString micropayKey = merchantKey; // the key the gateway's answer is signed with
    // The gateway reports success in each answer; what differs between the payments is the key it
    // signs with. The server must therefore judge the signature and not the result code.
    gw.handler = [&](const paytest::FakeRequest&) -> std::optional<paytest::FakeAnswer> {
        return paytest::FakeAnswer{200, paytest::weChatSigned(QStringLiteral("<result_code>SUCCESS</result_code>"), micropayKey),
                                   "text/xml"};
    };
    const QList<QPair<QString, QString>> params{{QStringLiteral("PAY_WeiXinAppID"), QStringLiteral("wx1")},
                                                {QStringLiteral("PAY_WeiXinMchID"), QStringLiteral("m1")},
                                                {QStringLiteral("PAY_WeiXinApiUrl"), gw.url()},
                                                {QStringLiteral("PAY_HttpTimeout"), QStringLiteral("2")}};
    // The four entries fill the last slots of the client's parameter cache, counting down from
    // kSysParamCacheSize - 1. The end of the test blanks the same slots.
    for (int i = 0; i < params.size(); ++i)
        SetSysParamEntry(kSysParamCacheSize - 1 - i, params[i].first, params[i].second);
    // The merchant key is stored through a server call and is not put into the client's cache; the
    // last value of the reply is the result, 0 for success.
    ASSERT_EQ(CallServer(1214, {QStringLiteral("PAY_WeiXinKeyID"), merchantKey, QString(), 0}).last().toInt(), 0);

    TfrmBill_QX_Repair* w = settledOrder(id);
    ASSERT_TRUE(w);
    ASSERT_DOUBLE_EQ(owed(client), 100);

    // Gives the order's payment lines in force as account=amount, for example 0000100003=60. Lines
    // abolished by a reversal are filtered out, with a missing OldAbolish read as F, so the result
    // shows the latest payment. Sorting by account gives the comparisons a fixed order.
    const auto lines = [&] {
        QStringList out;
        store::Stmt q(db->handle(), QStringLiteral("SELECT AccountID, SumTo FROM AAAABXI WHERE BillID = ? AND Orientation = 9 "
                                                   "AND LineState = 1 AND IFNULL(OldAbolish, 'F') = 'F' ORDER BY AccountID"));
        q.bind(1, id);
        while (q.step())
            out << q.text(0) + QLatin1Char('=') + QString::number(q.real(1));
        return out;
    };
    // The cashier dialog: `act` runs on it, then the cashier is picked and OK pressed.
    const auto cashier = [&](std::function<void(QDialog&)> act, bool pressOk = true) {
        // `act` is copied into the script, but what it captured by reference stays with the test,
        // which must keep those variables alive until the action has run. The cashier is picked
        // after `act`, so the dialogs that `act` opens get their answers first.
        return [this, act, pressOk](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("收银操作框I"));
            act(d);
            if (!pressOk)
                return;
            scripts.push_front(pick(QStringLiteral("技师甲")));
            d.findChild<QToolButton*>()->click();
            d.findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
        };
    };
    const auto text = [](QDialog& d, const char* name) { return d.findChild<QLineEdit*>(QString::fromLatin1(name))->text(); };

    // Two accounts through 多账户录入, and the dollar rate of the order's total.
    QString shownAccount, converted;
    bool accountLocked = false;
    // The client has 70 paid in advance and 20 on the opposite side; the dialog is expected to
    // show the difference, 50.
    db->exec(QStringLiteral("INSERT INTO AAAAABW(ClientID, PreReceiveSumTo, PrePayableSumTo) VALUES('%1', 70, 20)").arg(client));
    // Till bills of the client booked on its advance: a sale and a return not yet settled count,
    // a settled sale and a parked one do not.
    const QString tillAdvance = scalar(QStringLiteral("SELECT AccountID FROM AAAAAAF WHERE LongName = 'ACCOUNT_PREPARE_RECEIVE_ID'")).toString();
    // The first two rows count: 28.5 for the sale less 9.5 for the return makes the 19 named in
    // the label. The third is already settled into bill 99 and the fourth is parked as draft 4;
    // had they counted, their 40 and 50 would show in that sum.
    const struct {
        int type, draft;
        qint64 settledInto;
        double booked;
    } till[] = {{117, 3, 0, 30 * 0.95}, {118, 3, 0, -10 * 0.95}, {117, 3, 99, 40}, {117, 4, 0, 50}};
    // A till bill needs two rows, the bill itself and its booking on the advance account;
    // settledInto is stored in BakBillID.
    for (const auto& t : till) {
        const qint64 bill = repairseed::insertRow(*db, QStringLiteral("AAAAABK"),
                                                  {{QStringLiteral("BillType"), t.type}, {QStringLiteral("Draft"), t.draft},
                                                   {QStringLiteral("ClientID"), client}, {QStringLiteral("BakBillID"), t.settledInto}});
        repairseed::insertRow(*db, QStringLiteral("AAAAAAN"),
                              {{QStringLiteral("BillID"), bill}, {QStringLiteral("BillType"), t.type}, {QStringLiteral("AccountID"), tillAdvance},
                               {QStringLiteral("ClientID"), client}, {QStringLiteral("SumTo"), t.booked}});
    }
    scripts.push_back(cashier([&](QDialog& d) {
        EXPECT_EQ(text(d, "edtAccount"), QStringLiteral("现金"));
        EXPECT_EQ(text(d, "edtPreReceive"), QStringLiteral("50"));
        const QLabel* tillNote = d.findChild<QLabel*>(QStringLiteral("lblUnsettledRetail"));
        ASSERT_TRUE(tillNote);
        EXPECT_EQ(tillNote->text(), QStringLiteral("含未结存零售单 %1 元").arg(30 * 0.95 - 10 * 0.95));
        // Queued at the front and before the click, because the dialog for several accounts opens
        // from inside the cashier dialog.
        scripts.push_front([&](QDialog& multi) {
            auto* f = qobject_cast<TfrmBillMultiPayMode*>(&multi);
            ASSERT_TRUE(f);
            // Row 0 holds the headings. The account ID is read from the linked grid, the amount
            // goes into column 3 of the visible one. Rows of other accounts are emptied, so that
            // 60 and 40 make up exactly the 100 due.
            for (int r = 1; r < f->MainGrid->RowCount(); ++r) {
                const QString acc = f->MainGrid->LinkGrid()->Cells(1, r);
                f->MainGrid->SetCells(3, r, acc == cash ? QStringLiteral("60") : acc == bank ? QStringLiteral("40") : QString());
            }
            f->bbYes->click();
        });
        d.findChild<QPushButton*>(QStringLiteral("btnMultiAccount"))->click();
        // Read after the inner dialog has closed: the account field then names several accounts
        // and is locked, since a single account could no longer describe the payment.
        shownAccount = text(d, "edtAccount");
        accountLocked = !d.findChild<QLineEdit*>(QStringLiteral("edtAccount"))->isEnabled();
        auto* currency = d.findChild<QComboBox*>(QStringLiteral("cbxCurrency"));
        // Choosing the currency makes the dialog compute the converted amount, which is read right
        // afterwards.
        currency->setCurrentIndex(currency->findText(QStringLiteral("美元")));
        converted = text(d, "edtCurrencySumTo");
    }));
    {
        // Declining the release keeps the order at step 7, where the cashier's item is the
        // reversal needed next.
        ScopedMessageAnswers answers({QStringLiteral("mycancel")});
        w->tbPay->trigger();
        EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("收银完成,现在出厂吗？")});
    }
    EXPECT_EQ(shownAccount, QStringLiteral("现金银行多账户"));
    EXPECT_TRUE(accountLocked);
    EXPECT_EQ(converted, QStringLiteral("14.5"));
    EXPECT_EQ(w->GetBillStatus(), 7);
    EXPECT_EQ(lines(), (QStringList{cash + QStringLiteral("=60"), bank + QStringLiteral("=40")}));
    EXPECT_NEAR(owed(client), 0, 1e-9);
    EXPECT_EQ(scalar(QStringLiteral("SELECT CurrencyName || '|' || CurrencySumTo FROM AAAABYW WHERE STBillID = %1").arg(id)).toString(),
              QStringLiteral("美元|14.5"));
    {
        ScopedMessageAnswers answers({QStringLiteral("myok")});
        w->tbPay->trigger(); // 反收银
    }
    ASSERT_EQ(w->GetBillStatus(), 5);
    ASSERT_DOUBLE_EQ(owed(client), 100);

    // WeChat: a forged answer leaves the payment on cash as it was; a signed one pays row 1.
    const struct {
        const char* what;
        QString key;
        QString account, shownAccount;
    } payments[] = {
        {"forged answer", QStringLiteral("guessed-key"), cash, QStringLiteral("现金")},
        {"signed answer", merchantKey, weixin, QStringLiteral("微信支付")},
    };
    for (const auto& p : payments) {
        SCOPED_TRACE(p.what);
        // The key is set before the dialog opens, and the requests are cleared so that the count
        // below belongs to this payment.
        micropayKey = p.key;
        gw.requests.clear();
        QString shown;
        scripts.push_back(cashier([&](QDialog& d) {
            // The code typed here is the customer's payment code; pressing the button sends the
            // request to the loopback gateway.
            scripts.push_front([](QDialog& pay) {
                auto* f = qobject_cast<ycb::pay::TfrmEditWeiXinPay*>(&pay);
                ASSERT_TRUE(f);
                f->edtAuthCode->setText(QStringLiteral("134567890123456789"));
                f->btnPay->click();
            });
            d.findChild<QPushButton*>(QStringLiteral("btnWeiXin"))->click();
            shown = text(d, "edtAccount");
        }));
        ScopedMessageAnswers answers({QStringLiteral("myok"), QStringLiteral("mycancel")});
        w->tbPay->trigger();
        // One request is expected in both cases: a signature that does not hold must not lead to a
        // second charge.
        EXPECT_EQ(gw.requests.size(), 1);
        EXPECT_EQ(shown, p.shownAccount);
        EXPECT_EQ(lines(), QStringList{p.account + QStringLiteral("=100")});
        // The receivable is cleared either way; the signature decides the account and not whether
        // the order is paid.
        EXPECT_NEAR(owed(client), 0, 1e-9);
        {
            // The reversal has its own answers, apart from those of the payment around it.
            ScopedMessageAnswers undo({QStringLiteral("myok")});
            w->tbPay->trigger(); // 反收银
        }
        ASSERT_EQ(w->GetBillStatus(), 5);
    }

    // A stored-value card of 80 for the 100 due: the password is asked again after a wrong one,
    // the shortfall question is answered yes, the card pays 80 and cash the other 20.
    ASSERT_TRUE(db->exec(QStringLiteral(
        "INSERT INTO AAAAAFH(SubName, SubValue) VALUES('MemberCardUseIC', '2') ON CONFLICT(SubName) DO UPDATE SET SubValue = '2';"
        "INSERT INTO AAAAACZ(MemberTypeID, MemberTypeName, Discount, IsSaveCard) VALUES(7, '储值卡', 100, 1);")));
    // Loads the card parameter just written, without which the change would stay in the table.
    ASSERT_TRUE(LoadSysParams());
    // The balance of 80 is below the 100 due, so the shortfall question has to come up.
    const qint64 card = repairseed::insertRow(*db, QStringLiteral("AAAAACW"),
                                              {{QStringLiteral("CardNo"), QStringLiteral("S002")}, {QStringLiteral("MemberTypeID"), 7},
                                               {QStringLiteral("CardState"), 0}, {QStringLiteral("PassWord"), QStringLiteral("123")},
                                               {QStringLiteral("BalanceMoney"), 80.0}});
    const QString advance = scalar(QStringLiteral("SELECT AccountID FROM AAAAAAF WHERE LongName = 'ACCOUNT_PREPARE_RECEIVE_ID'")).toString();
    QString panel;
    scripts.push_back(cashier([&](QDialog& d) {
        // The queue is empty while the cashier's script runs. The card number goes in front and
        // the two passwords behind it, which is the order in which the boxes open: number, wrong
        // password, right password.
        scripts.push_front([](QDialog& box) {
            auto* input = qobject_cast<TfrmEditInputBox*>(&box);
            ASSERT_TRUE(input) << box.metaObject()->className();
            input->Edit1->setText(QStringLiteral("S002"));
            input->accept();
        });
        for (const char* typed : {"999", "123"})
            scripts.push_back([typed](QDialog& box) {
                auto* pw = qobject_cast<ycb::members::TfrmEditVIPCardPassWord*>(&box);
                ASSERT_TRUE(pw) << box.metaObject()->className();
                pw->edtPassword->setText(QString::fromLatin1(typed));
                pw->accept();
            });
        d.findChild<QPushButton*>(QStringLiteral("btnStoredValueCard"))->click();
        panel = d.findChild<QLabel*>(QStringLiteral("lblCardPanel"))->text();
        shownAccount = text(d, "edtAccount");
    }));
    {
        // The answers are, in order: try the password again, pay the rest in cash, do not release
        // now.
        ScopedMessageAnswers answers({QStringLiteral("myok"), QStringLiteral("myok"), QStringLiteral("mycancel")});
        w->tbPay->trigger();
        EXPECT_EQ(answers.texts(),
                  (QStringList{QStringLiteral("储值卡密码输入错误，点确定重新输入密码，点取消以其它方式收款！\r如果使用了免费项目则取消收款！"),
                               QStringLiteral("该会员卡余额不足，是否剩余部份使用现金收款？"), QStringLiteral("收银完成,现在出厂吗？")}));
    }
    // The panel still shows the balance before payment; the 80 are taken from the card when the
    // payment is booked.
    EXPECT_TRUE(panel.startsWith(QStringLiteral("卡号：S002  余额：80"))) << panel.toStdString();
    EXPECT_EQ(shownAccount, QStringLiteral("现金银行多账户"));
    // The card's part is booked on the advance account, because the customer had paid that money
    // in beforehand; 80 and the 20 in cash together settle the 100.
    EXPECT_EQ(lines(), (QStringList{cash + QStringLiteral("=20"), advance + QStringLiteral("=80")}));
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT BalanceMoney FROM AAAAACW WHERE CardID = %1").arg(card)).toDouble(), 0);
    EXPECT_NEAR(owed(client), 0, 1e-9);

    // The cache outlives the test, so its four slots are emptied; otherwise a later test would
    // find the address of a gateway that is gone.
    for (int i = 0; i < params.size(); ++i)
        SetSysParamEntry(kSysParamCacheSize - 1 - i, QString(), QString());
}

// The internal account's share goes to the expense subject picked by its button, beside the
// customer's share in cash; both receivables are settled.
TEST_F(RepairReception, TheCashierBooksTheInternalShareToThePickedExpenseSubject)
{
    addTreeRow(QStringLiteral("AAAAADG"), QStringLiteral("00000"), QStringLiteral("E01"), QStringLiteral("技师甲"));
    const QString client =
        addTreeRow(QStringLiteral("AAAAABY"), QStringLiteral("00000"), QStringLiteral("C01"), QStringLiteral("王五"));
    // A second client stands for the workshop itself, so that the two shares are owed by different
    // parties and can be checked apart.
    const QString internal =
        addTreeRow(QStringLiteral("AAAAABY"), QStringLiteral("00000"), QStringLiteral("C02"), QStringLiteral("本厂"));
    const qint64 cClass = accountClass("01", "C");
    const qint64 iClass = accountClass("02", "I");
    const qint64 id = repairseed::addOrder(*db, 251,
                                           {{QStringLiteral("Date"), today("00:00:01")},
                                            {QStringLiteral("Number"), QStringLiteral("WX-8")},
                                            {QStringLiteral("ClientID"), client},
                                            {QStringLiteral("Draft"), 2}},
                                           {{QStringLiteral("BillStep"), 2},
                                            {QStringLiteral("CClientID"), client},
                                            {QStringLiteral("IClientID"), internal}});
    using namespace server::repairorder;
    // The repair item of 100 carries the customer's class and the additional item of 30 the
    // internal one, so settlement splits the order into two receivables.
    repairseed::addLine(*db, kRepairItems, id, {{QStringLiteral("AccountTypeID"), cClass}, {QStringLiteral("DiscountSumTo"), 100.0}});
    repairseed::addLine(*db, kPlusItems, id, {{QStringLiteral("AccountTypeID"), iClass}, {QStringLiteral("SumTo"), 30.0}});
    // The subject has to lie under the expense root, because the picker lists that branch.
    const QString root = scalar(QStringLiteral("SELECT AccountID FROM AAAAAAF WHERE LongName = 'ACCOUNT_EXPENSE_SUM_ID'")).toString();
    const QString subject = addTreeRow(QStringLiteral("AAAAAAC"), root, QStringLiteral("X01"), QStringLiteral("修理耗用"));
    ycb::LoadSystemAccountIDs(); // as the login does: the picker opens on the expense class
    // Used as a scope guard: the deleter puts the account IDs back when the test ends, also when
    // an ASSERT leaves it early. unique_ptr calls no deleter for null, hence the dummy pointer of
    // 1, which is never dereferenced.
    const std::unique_ptr<void, void (*)(void*)> resetAccounts(reinterpret_cast<void*>(1),
                                                               [](void*) { ycb::ResetSystemAccountIDs(); });

    TfrmBill_QX_Repair* w = settledOrder(id);
    ASSERT_TRUE(w);
    // Checked before the payment, so that the 0 at the end proves the internal share was cleared
    // and not simply never booked.
    ASSERT_DOUBLE_EQ(owed(internal), 30);

    QString shown;
    // The expense subject and the cashier are two pickers in one dialog. Each pick is queued right
    // before its own click, so the one cannot receive the other's answer.
    scripts.push_back([&](QDialog& d) {
        scripts.push_front(pick(QStringLiteral("修理耗用")));
        d.findChild<QPushButton*>(QStringLiteral("btnExpense"))->click();
        shown = d.findChild<QLineEdit*>(QStringLiteral("edtExpense"))->text();
        scripts.push_front(pick(QStringLiteral("技师甲")));
        d.findChild<QToolButton*>()->click();
        d.findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
    });
    {
        ScopedMessageAnswers answers({QStringLiteral("mycancel")});
        w->tbPay->trigger();
    }
    EXPECT_EQ(shown, QStringLiteral("修理耗用"));
    EXPECT_EQ(w->GetBillStatus(), 7);
    // The 30 must stand on the picked subject itself and not on the expense root above it.
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT SumTo FROM AAAABXI WHERE BillID = %1 AND AccountID = '%2'").arg(id).arg(subject))
                         .toDouble(),
                     30);
    EXPECT_NEAR(owed(client), 0, 1e-9);
    EXPECT_NEAR(owed(internal), 0, 1e-9);
}

} // namespace

// Released, the order goes to the regional record platform when the set asks for it at
// release (QX_AutoUpRepairBill 1), and is marked with its cost-list code once accepted.
TEST_F(RepairReception, AReleasedOrderIsReportedToTheRecordPlatform)
{
    QTemporaryDir home;
    // The previous value is kept because the environment belongs to the whole process; the end of
    // the test restores it, or falls back to YCB_TEST_HOME when there was none.
    const QByteArray savedHome = qgetenv("YCB_HOME");
    qputenv("YCB_HOME", home.path().toUtf8());
    paytest::FakeGateway platform;
    // A path ending in gettoken gets the token; any other request is answered as accepted, so the
    // paths are checked below.
    platform.handler = [](const paytest::FakeRequest& r) {
        return std::optional<paytest::FakeAnswer>(
            paytest::FakeAnswer{200, r.path.endsWith("gettoken") ? R"({"code":1,"access_token":"T"})" : R"({"code":1})"});
    };
    // The host entry carries the city's number: Host25 goes with the QX_CompanyCity of 25 set
    // below.
    WriteClientIni(QStringLiteral("Host25"), platform.url(), QStringLiteral("CarRecord"));
    for (const auto& [name, value] : {std::pair{"QX_AutoUpRepairBill", "1"}, std::pair{"QX_CompanyCity", "25"},
                                      std::pair{"QX_CompanyUniqueCode", "C9"}})
        ASSERT_EQ(ResultCode(CallServer(1214, {QString::fromLatin1(name), QString::fromLatin1(value), QString(), 0})), 0);
    // The three settings were written through the server, so the client has to load them before
    // the release looks at them.
    LoadSysParams();
    addTreeRow(QStringLiteral("AAAAADG"), QStringLiteral("00000"), QStringLiteral("E01"), QStringLiteral("技师甲"));
    const qint64 id = repairseed::addOrder(*db, 251,
                                           {{QStringLiteral("Date"), today("00:00:01")},
                                            {QStringLiteral("Number"), QStringLiteral("WX-20261201-0009")},
                                            {QStringLiteral("Draft"), 2}},
                                           {{QStringLiteral("BillStep"), 7}});
    auto* w = qobject_cast<TfrmBill_QX_Repair*>(OpenRepairBill(251, int(id), QLatin1Char('E')));
    ASSERT_TRUE(w);
    {
        // Released from its own button, the order brings no question first, just the notice at the
        // end.
        ScopedMessageAnswers answers({QStringLiteral("myok")});
        scripts.push_back(stepDialog(QStringLiteral("出厂操作框")));
        w->tbOut->trigger();
        EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("结算操作完成！")});
    }
    EXPECT_EQ(w->GetBillStatus(), 9);
    // The assertion guards the access to the second request. The first is the one for the token.
    ASSERT_EQ(platform.requests.size(), 2);
    EXPECT_EQ(platform.requests[1].path, "/repairinfo/add");
    // The upload flag and the code are read from the store. The digits 261201 and 0009 of the
    // order's number recur in the code.
    EXPECT_EQ(scalar(QStringLiteral("SELECT IsWWWUpload || '|' || WWWNumber FROM AAAABYW WHERE STBillID = %1").arg(id)).toString(),
              QStringLiteral("1|WXD26120100090000"));
    if (savedHome.isEmpty())
        qputenv("YCB_HOME", qgetenv("YCB_TEST_HOME"));
    else
        qputenv("YCB_HOME", savedHome);
}

namespace {

// An order that carries a stored-value card opens the cashier on that card; when its password
// is refused and the cashier gives up, an order that used the card's free items is not paid
// here at all, another one opens without the card.
TEST_F(RepairReception, ACardRefusedAtOpeningKeepsAnOrderWithFreeItemsFromTheCashier)
{
    ASSERT_TRUE(db->exec(QStringLiteral(
        "INSERT INTO AAAAAFH(SubName, SubValue) VALUES('MemberCardUseIC', '2') ON CONFLICT(SubName) DO UPDATE SET SubValue = '2';"
        "INSERT INTO AAAAACZ(MemberTypeID, MemberTypeName, Discount, IsSaveCard) VALUES(8, '储值卡', 100, 1);")));
    ASSERT_TRUE(LoadSysParams());
    // The balance of 500 is well above the 50 due, so nothing but the password can turn the card
    // away.
    repairseed::insertRow(*db, QStringLiteral("AAAAACW"),
                          {{QStringLiteral("CardNo"), QStringLiteral("S003")}, {QStringLiteral("MemberTypeID"), 8},
                           {QStringLiteral("CardState"), 0}, {QStringLiteral("PassWord"), QStringLiteral("1")},
                           {QStringLiteral("BalanceMoney"), 500.0}});
    // The grid is declared outside the loop because the record merely holds a pointer to it and
    // the grid must outlive each record. The linked grid has to be switched on before LinkGrid()
    // is used.
    TStringExGrid freeItems;
    freeItems.SetCreateLinkGrid(true);
    freeItems.SetColCount(5);
    freeItems.SetRowCount(3);
    for (const bool usesFreeItems : {true, false}) {
        SCOPED_TRACE(usesFreeItems);
        // A quantity in this cell of the linked grid means the order has used free items of the
        // card; an empty cell means it has not. It is the one difference between the two rounds.
        freeItems.LinkGrid()->SetCells(3, 1, usesFreeItems ? QStringLiteral("12") : QString());
        TBillMasterRecord m;
        m.Number = QStringLiteral("WX-9");
        m.ClientID = QStringLiteral("00001");
        m.CSumTo = 50;
        // The card number together with the stored-value flag makes the cashier ask for the card's
        // password before its own dialog appears.
        m.CardNo = QStringLiteral("S003");
        m.VipSaveFlag = true;
        m.Grids[11] = &freeItems;
        bool cashierShown = false;
        scripts.push_back([](QDialog& box) {
            auto* pw = qobject_cast<ycb::members::TfrmEditVIPCardPassWord*>(&box);
            ASSERT_TRUE(pw) << box.metaObject()->className();
            pw->edtPassword->setText(QStringLiteral("wrong"));
            pw->accept();
        });
        // With free items the cashier must not open, so this script stays in the queue and
        // cashierShown stays false. Without them it opens and is closed again.
        scripts.push_back([&](QDialog& d) {
            cashierShown = d.windowTitle() == QStringLiteral("收银操作框I");
            d.reject();
        });
        ScopedMessageAnswers answers({QStringLiteral("mycancel")});
        // False in both rounds, for different reasons: the first never reaches the dialog, the
        // second is closed without paying. That is why cashierShown is needed to tell them apart.
        EXPECT_FALSE(ShowBillPay(1, 251, m));
        EXPECT_EQ(answers.texts().size(), 1);
        EXPECT_EQ(cashierShown, !usesFreeItems);
        // The caller's record is changed: the refused card is taken off it, so a later payment
        // cannot draw on that card.
        EXPECT_FALSE(m.VipSaveFlag);
        EXPECT_EQ(m.VipCardID, 0);
        scripts.clear();
    }
}

} // namespace

namespace {

// The guard in front of the commands: completed orders are not changed, an order moved on by
// another workstation is refused, edit state keeps the window, a new order is checked in first.
TEST_F(RepairReception, TheCommandGuardRefusesByStep)
{
    // Stored at step 3, so the window knows from loading that the order is completed and can
    // refuse by itself.
    const qint64 done = repairseed::addOrder(*db, 251, {{QStringLiteral("Date"), today("00:00:01")}, {QStringLiteral("Draft"), 2}},
                                             {{QStringLiteral("BillStep"), 3}});
    auto* w = qobject_cast<TfrmBill_QX_Repair*>(OpenRepairBill(251, int(done), QLatin1Char('E')));
    ASSERT_TRUE(w);
    {
        ScopedMessageAnswers answers;
        w->tbEdit->trigger();
        EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("完工之后的接车单不能进行此操作！")});
        EXPECT_EQ(w->EditState, 0);
    }
    // Shown at check-in, completed meanwhile elsewhere: the order is not edited.
    const qint64 moved = repairseed::addOrder(*db, 251, {{QStringLiteral("Date"), today("00:00:02")}, {QStringLiteral("Draft"), 2}},
                                              {{QStringLiteral("BillStep"), 2}});
    auto* v = qobject_cast<TfrmBill_QX_Repair*>(OpenRepairBill(251, int(moved), QLatin1Char('E')));
    ASSERT_TRUE(v);
    // The step is changed behind the open window, which goes on showing 2. The refusal must come
    // from reading the stored step again, and it has a different text from the one above.
    ASSERT_TRUE(db->exec(QStringLiteral("UPDATE AAAABYW SET BillStep = 3 WHERE STBillID = %1").arg(moved)));
    {
        ScopedMessageAnswers answers;
        v->tbEdit->trigger();
        EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("该张单据已经完工,不能进行此操作！")});
    }
    // With the stored step back at 2 the same command goes through, which shows that the step was
    // the reason for the refusal.
    ASSERT_TRUE(db->exec(QStringLiteral("UPDATE AAAABYW SET BillStep = 2 WHERE STBillID = %1").arg(moved)));
    v->tbEdit->trigger();
    ASSERT_EQ(v->EditState, 1);
    {
        // The items are off in edit state; their keys reach the guard all the same.
        ScopedMessageAnswers answers;
        // trigger() on a disabled QAction does nothing, so the handler is called directly with the
        // action, the way a key would reach it.
        v->EditClick(v->tbLast);
        EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("当前为修改状态，请先保存，再进行此操作！")});
    }
    // Closing in edit state asks for confirmation, and this answers it; without an answer the
    // window could stay open.
    ScopedMessageAnswers leave({QStringLiteral("myok")});
    v->close();
    w->close();
}

// A loaded order with a member card shows the card's type and points.
TEST_F(RepairReception, ALoadedOrderShowsItsCardsTypeAndPoints)
{
    // The points are kept in two columns, the opening 100 and the 20 added since; the window shows
    // their sum of 120.
    ASSERT_TRUE(db->exec(QStringLiteral(
        "INSERT INTO AAAAACZ (MemberTypeID, MemberTypeName) VALUES (7, '金卡');"
        "INSERT INTO AAAAACW (CardID, CardNo, MemberTypeID, BalanceMoney, IntegralFirst, IntegralIncSumTo) VALUES (41, 'V41', 7, 88, 100, 20);")));
    // The order refers to its card by ID alone, so number, type, points and balance have to be
    // looked up when it is loaded.
    const qint64 id = repairseed::addOrder(*db, 251,
                                           {{QStringLiteral("Date"), today("00:00:01")}, {QStringLiteral("Draft"), 2},
                                            {QStringLiteral("VipCardID"), 41}},
                                           {{QStringLiteral("BillStep"), 2}});
    auto* w = qobject_cast<TfrmBill_QX_Repair*>(OpenRepairBill(251, int(id), QLatin1Char('E')));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->edtCardNO->text(), QStringLiteral("V41"));
    EXPECT_EQ(w->edtMemberType->text(), QStringLiteral("金卡"));
    EXPECT_EQ(w->edtCardIntegral->text(), QStringLiteral("120"));
    EXPECT_EQ(w->edtCardOdd->text(), QStringLiteral("88"));
    w->close();
}

// The management charge takes its rate of the customer charges its item names.
TEST_F(RepairReception, TheSettlementsManagementChargeFollowsTheChosenItem)
{
    TBillMasterRecord m;
    m.CPartSumTo = 200;
    m.CRepairSumTo = 300;
    m.COtherSumTo = 100;
    // The first three flags choose parts, repair and other charges, the fourth says whether the
    // rate applies. Parts and repair at 5 percent give (200 + 300) * 5 / 100 = 25, parts and other
    // (200 + 100) * 5 / 100 = 15. With the fourth flag off the chosen sum of 500 stands as it is.
    struct Case {
        ManageCharge charge;
        double expected;
    } cases[] = {
        {{QStringLiteral("配件工时"), true, true, false, true, 5}, 25},
        {{QStringLiteral("配件附加"), true, false, true, true, 5}, 15},
        {{QStringLiteral("无费率"), true, true, false, false, 0}, 500},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(ManageChargeOf(c.charge, m), c.expected) << c.charge.name.toStdString();

    // The stored flags 1, 1, 0 and the rate 5 describe the same charge as the first case above, so
    // the dialog must come to the same 25.
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO AAAAADX (TableName, LongName, CharFieldA, CharFieldB, CharFieldC, "
                                        "DoubleFieldA) VALUES ('ManageChargeInfo', '标准管理费', '1', '1', '0', 5)")));
    // Step 3 is needed for settlement to be enabled. The two sums are set on the order itself,
    // since it has no lines to add up.
    const qint64 id = repairseed::addOrder(*db, 251, {{QStringLiteral("Date"), today("00:00:01")}, {QStringLiteral("Draft"), 2}},
                                           {{QStringLiteral("BillStep"), 3}, {QStringLiteral("CPartSumTo"), 200.0},
                                            {QStringLiteral("CRepairSumTo"), 300.0}});
    auto* w = qobject_cast<TfrmBill_QX_Repair*>(OpenRepairBill(251, int(id), QLatin1Char('E')));
    ASSERT_TRUE(w);
    QString charge;
    scripts.push_back([&charge](QDialog& d) {
        auto* item = d.findChild<QComboBox*>(QStringLiteral("edtManage"));
        ASSERT_TRUE(item);
        // The list holds one entry ahead of the stored item, so the item is at index 1.
        ASSERT_EQ(item->count(), 2);
        item->setCurrentIndex(1);
        charge = d.findChild<QLineEdit*>(QStringLiteral("edtManageSumTo"))->text();
        // The dialog is closed without settling, as the amount is computed on selection and has
        // been read by then.
        d.reject();
    });
    w->tbSettle->trigger();
    EXPECT_EQ(charge, QStringLiteral("25"));
    w->close();
}

} // namespace
