// The stock alarms through the in-process server: limits set per goods, class and for all,
// the goods beyond them and the replenishment draft, the shelf-life listing and its colours.
#include "controls/grid/StringExGrid.h"
#include "forms/FormsSetup.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/SysParams.h"
#include "core/login/WorkLog.h"
#include "masterdata/select/uSelectBasic.h"
#include "queries/alarms/AlarmBookWindows.h"
#include "queries/alarms/AlarmDialogs.h"
#include "queries/alarms/StockAlarmWindows.h"
#include "tests/support/InProcessLogin.h"
#include "tests/support/ScopedHome.h"

#include <QtCore/QDate>
#include <QtWidgets/QApplication>
#include <QtWidgets/QTreeWidget>
#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <deque>
#include <gtest/gtest.h>

namespace {

using Script = std::function<void(QDialog&)>;

// A class of two goods; the first in stock 12 in warehouse 1 and 3 in warehouse 2, the second
// 1 in warehouse 1; batches with expiry dates around today.
class AlarmsTest : public testsupport::InProcessLogin {
protected:
    // Goods P1 holds 10 + 2 = 12 in warehouse 00001 and 3 in 00002, P2 holds 1 in 00001. Batch B1
    // expired yesterday, B2 expires in 10 days, B3 in 200, and the P2 batch has no dates. The
    // expected rows, sums and colours of the tests below follow from these figures, so a change
    // here moves them too.
    void SetUp() override
    {
        // A failed ASSERT inside startAndLogin leaves only that function. The macro makes SetUp
        // stop as well, so nothing goes on with a missing connection.
        ASSERT_NO_FATAL_FAILURE(startAndLogin(QStringLiteral("TovraQX0092"), QStringLiteral("报警")));
        InstallMessageForms();
        dm->IsOnline = true;
        // Every date is an offset from the business date, so the batches keep their state whatever
        // day the tests run on.
        const QDate today = GetBusinessDate();
        const auto day = [&](int d) { return today.addDays(d).toString(Qt::ISODate); };
        // The goods are inserted without ParentIndexID. The UPDATE after them looks it up from the
        // parent's own IndexID, so it has to come after the parent and its goods are in the table.
        ASSERT_TRUE(db->exec(QStringLiteral(
            "UPDATE AAAAAFT SET NodeSum = 1 WHERE SelfID = '00000';"
            "INSERT INTO AAAAAFT (SelfID, ParentID, ParentIndexID, CodeName, LongName, NodeSum, NodeIndex) "
            "VALUES ('00001', '00000', 1, 'C1', '机油类', 2, 1);"
            "INSERT INTO AAAAAFT (SelfID, ParentID, CodeName, LongName, NodeSum, NodeIndex, UsefulLifeDay) "
            "VALUES ('0000100001', '00001', 'P1', '机油', 0, 2, 365), ('0000100002', '00001', 'P2', '滤芯', 0, 2, 0);"
            "UPDATE AAAAAFT SET ParentIndexID = (SELECT p.IndexID FROM AAAAAFT p WHERE p.SelfID = AAAAAFT.ParentID);"
            "INSERT INTO AAAAAEO (SelfID, ParentID, CodeName, LongName) VALUES ('00001', '00000', 'K1', '一号库'), "
            "('00002', '00000', 'K2', '二号库');"
            "INSERT INTO AAAAAEY (WareID, StockID, CompanyID, Quantity, SumTo, Price, BlockNumber, ProduceDate, OverdueDate) VALUES "
            "('0000100001', '00001', '00001', 10, 100, 10, 'B1', '%1', '%2'), "
            "('0000100001', '00001', '00001', 2, 20, 10, 'B2', '%1', '%3'), "
            "('0000100001', '00002', '00001', 3, 30, 10, 'B3', '%1', '%4'), "
            "('0000100002', '00001', '00001', 1, 5, 5, '', NULL, NULL);")
                                 .arg(day(-400), day(-1), day(10), day(200))));
    }
    void TearDown() override
    {
        stopClient();
    }
    // Returns the server's result code: 0 when the limits are stored, negative when they are
    // refused. `goods` may be one goods, a class or the pattern %, and `stock` may be one
    // warehouse or %.
    int setLimits(const QString& goods, const QString& stock, double up, double down)
    {
        return ResultCode(CallServer(1011, {QStringLiteral("00000"), QStringLiteral("00001"), goods, stock, up, down, 0}));
    }
    // Runs `open` with the scripts answering its dialogs in order; message boxes are collected.
    template <typename Open>
    auto run(Open open)
    {
        // Message boxes are tested for first, so they never use up a script. A script can
        // therefore provoke a refusal message and carry on with its own dialog once the box has
        // been answered.
        ScopedModalHook hook([this](QDialog& d) {
            if (auto* box = qobject_cast<TfrmMessageForm*>(&d)) {
                messages << box->Text();
                box->OkBtn->click();
            } else if (!scripts.empty()) {
                // The script is copied and taken off the queue before it runs: the reference from
                // front() would dangle after pop_front(), and a dialog opened from within the
                // script must get the next script, not the same one again.
                Script s = scripts.front();
                scripts.pop_front();
                s(d);
            } else {
                // A dialog that no script expects is rejected, so it is cancelled instead of
                // waiting for a user. The test then fails at its next expectation.
                d.reject();
            }
        });
        // The hook lives only for this call. A dialog opened outside run() gets none of the
        // scripts and its text does not reach `messages`.
        return open();
    }
    static Script pick(const QString& id, const QString& name)
    {
        // Captured by value, because the script runs long after pick() has returned.
        return [id, name](QDialog& d) {
            auto* p = dynamic_cast<TfrmSelectBasic*>(&d);
            // The ASSERT leaves only this lambda. The dialog then stays unanswered by the script
            // while the test itself goes on, with the failure recorded and the window title in the
            // output.
            ASSERT_TRUE(p) << d.windowTitle().toStdString();
            ycb::TBaseRecord rec;
            rec.SelfID = id;
            rec.LongName = name;
            // Fills in what a choice in the picker would leave behind. Picked and Chosen are set
            // before accept(), since the caller goes on as soon as the dialog has closed.
            p->Picked = {rec};
            p->Chosen = true;
            p->accept();
        };
    }
    testsupport::ScopedHome home;
    // Consumed from the front, one for each dialog that is not a message box. The scripts must be
    // queued in the order in which the dialogs open; one left over would answer the next dialog of
    // a later run().
    std::deque<Script> scripts;
    // Collects over all run() calls of a test. Clear it before comparing the whole list a second
    // time.
    QStringList messages;
};

TEST_F(AlarmsTest, LimitsPerGoodsClassWarehouseAndForAll)
{
    struct Refusal {
        const char* name;
        QString goods;
        double up, down;
    } refusals[] = {{"lower not below upper", QStringLiteral("0000100001"), 5, 5},
                    {"negative", QStringLiteral("0000100001"), -1, 0},
                    {"unknown goods", QStringLiteral("9999"), 5, 1}};
    // Only the sign is checked, so any negative code counts as a refusal. None of the three may
    // leave a row behind, or the lists compared further down would differ.
    for (const Refusal& r : refusals)
        EXPECT_LT(setLimits(r.goods, QString(), r.up, r.down), 0) << r.name;
    // Limits set on a class are written to the goods below it: class 00001 gives one row each for
    // P1 and P2, both 10/2.
    ASSERT_EQ(setLimits(QStringLiteral("00001"), QString(), 10, 2), 0);          // the class, all warehouses
    ASSERT_EQ(setLimits(QStringLiteral("0000100001"), QStringLiteral("00002"), 8, 4), 0); // one warehouse
    // Joins the rows of one warehouse to a text such as 0000100001:00002:8.0/4.0, sorted by goods
    // so that it can be compared as a whole. With no rows group_concat gives NULL, which
    // toString() turns into an empty string.
    const auto limits = [&](const char* stock) {
        return scalar(QStringLiteral("SELECT group_concat(WareId || ':' || StockID || ':' || WarningUp || '/' || WarningDown, ' ') "
                                     "FROM (SELECT * FROM AAAAAFE WHERE StockID = '%1' ORDER BY WareId)").arg(QLatin1String(stock)))
            .toString();
    };
    EXPECT_EQ(limits(""), QStringLiteral("0000100001::10.0/2.0 0000100002::10.0/2.0"));
    EXPECT_EQ(limits("00002"), QStringLiteral("0000100001:00002:8.0/4.0"));
    // 统一设置 over every warehouse drops each warehouse's own limits.
    ASSERT_EQ(setLimits(QStringLiteral("%"), QStringLiteral("%"), 20, 1), 0);
    // The 8/4 of warehouse 00002 is gone, and the 20/1 has replaced the class limits of both goods
    // without adding rows.
    EXPECT_TRUE(limits("00002").isEmpty());
    EXPECT_EQ(limits(""), QStringLiteral("0000100001::20.0/1.0 0000100002::20.0/1.0"));
}

TEST_F(AlarmsTest, SetupWindowWalksTheTreeAndStoresWhatTheDialogGives)
{
    ASSERT_EQ(setLimits(QStringLiteral("0000100001"), QString(), 10, 2), 0);
    // A QPointer turns null when the window is deleted, which the end of the test relies on.
    QPointer<TfrmQueryWareNumberWarnSetup> w = run([] { return ShowWareWarnSetup(422, QString()); });
    ASSERT_TRUE(w) << messages.join('|').toStdString();
    TStringExGrid* g = w->MainGrid;
    // The root level has one row, the class. Its row number carries an arrow, as there are goods
    // below it.
    EXPECT_EQ(g->Cells(0, 1), QStringLiteral("1 ↓"));
    EXPECT_EQ(w->lblStock->text(), QStringLiteral("全部仓库"));
    g->SetRow(1);
    // Enters the class of the current row, so the same grid now lists P1 in row 1 and P2 in row 2.
    // P1 already shows the upper limit of 10 stored before the window opened.
    w->tbSelectClick();
    ASSERT_EQ(g->GetGridCell(1, 1), QStringLiteral("P1"));
    EXPECT_EQ(g->GetGridCell(3, 1), QStringLiteral("10"));
    // A goods row: the dialog starts from its limits; a lower limit not below the upper is refused.
    g->SetRow(2);
    // With 6 and 6 the first click brings the message and leaves the dialog open. With 6 and 3 the
    // second click is accepted. The message box opens and closes inside this script.
    scripts.push_back([](QDialog& d) {
        auto* e = qobject_cast<TfrmEditUpperAndLower*>(&d);
        ASSERT_TRUE(e);
        e->Edit1->setText(QStringLiteral("6"));
        e->Edit2->setText(QStringLiteral("6"));
        e->OkButton->click();
        e->Edit2->setText(QStringLiteral("3"));
        e->OkButton->click();
    });
    run([&] {
        w->tbEditClick(true);
        return 0;
    });
    EXPECT_EQ(messages, QStringList{QStringLiteral("库存上限必须大于库存下限!")});
    EXPECT_EQ(g->GetGridCell(3, 2), QStringLiteral("6"));
    // P2 had no limits before, so the row found is the one the dialog has stored. The grid and the
    // table are checked separately, since either could be updated without the other.
    EXPECT_EQ(scalar(QStringLiteral("SELECT WarningUp || '/' || WarningDown FROM AAAAAFE WHERE WareId = '0000100002'")).toString(),
              QStringLiteral("6.0/3.0"));
    // Up to the root and out.
    w->GoUp();
    EXPECT_EQ(g->GetGridCell(2, 1), QStringLiteral("机油类"));
    w->GoUp();
    // The second GoUp, made at the root, closes the window. Its deletion is only posted, and no
    // event loop runs here to carry it out, so the pending deletions are delivered by hand before
    // the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w);
}

TEST_F(AlarmsTest, GoodsBelowTheLowerLimitBecomeAPurchaseDraftOfTheShortfalls)
{
    // Both goods lie below their lower limit over all warehouses: P1 has 12 + 3 = 15 against 16,
    // P2 has 1 against 2.
    ASSERT_EQ(setLimits(QStringLiteral("0000100001"), QString(), 20, 16), 0);
    ASSERT_EQ(setLimits(QStringLiteral("0000100002"), QString(), 5, 2), 0);
    // Queued before the window is opened, because the warehouse picker comes up inside
    // ShowStockWarning.
    scripts.push_back(pick(QStringLiteral("00000"), QStringLiteral("全部仓库")));
    QPointer<TfrmQueryStockWarning> w = run([] { return ShowStockWarning(422, QLatin1Char('C'), 1, QString()); });
    ASSERT_TRUE(w) << messages.join('|').toStdString();
    TStringExGrid* g = w->MainGrid;
    ASSERT_EQ(g->GetGridCell(1, 1), QStringLiteral("P1"));
    // The stock is summed over the warehouses. Warehouse 00001 alone would give 12.
    EXPECT_EQ(g->GetGridCell(3, 1), QStringLiteral("15"));
    EXPECT_EQ(g->GetGridCell(6, 1), QStringLiteral("5"));  // up to the upper limit: 20 - 15
    EXPECT_EQ(g->GetGridCell(6, 2), QStringLiteral("4"));  // 5 - 1
    // One adjustment changed by hand, then the draft.
    g->SetRow(2);
    // Overwrites the proposed 4 of P2 with 7, to show that the draft takes its quantities from the
    // grid and does not work them out again.
    scripts.push_back([](QDialog& d) {
        auto* q = qobject_cast<TfrmEditModiQuantity*>(&d);
        ASSERT_TRUE(q);
        q->Edit1->setText(QStringLiteral("7"));
        q->BitBtn1->click();
    });
    run([&] {
        w->tbEditClick();
        return 0;
    });
    EXPECT_EQ(g->GetGridCell(6, 2), QStringLiteral("7"));
    scripts.push_back([](QDialog& d) {
        auto* k = qobject_cast<TfrmFilterBillType*>(&d);
        ASSERT_TRUE(k);
        // For goods below the lower limit the first kind of draft must be preselected and open to
        // choice. The script confirms it as it stands, and the bill type 112 checked below is the
        // result.
        EXPECT_TRUE(k->RadioButton1->isChecked() && k->RadioButton1->isEnabled());
        k->BitBtn1->click();
    });
    // Drops what earlier steps may have collected, so that the comparison below sees only the
    // message of the draft.
    messages.clear();
    const int billId = run([&] { return w->tbDraftClick(); });
    ASSERT_GT(billId, 0) << messages.join('|').toStdString();
    EXPECT_EQ(messages, QStringList{QStringLiteral("草稿单据已生成完毕，您可以到草稿\r中略作修改即可过账!")});
    EXPECT_EQ(scalar(QStringLiteral("SELECT BillType || '|' || Draft FROM AAAAABG WHERE BillID = %1").arg(billId)).toString(),
              QStringLiteral("112|1"));
    // P1 keeps the computed 5 and P2 has the 7 entered by hand.
    EXPECT_EQ(scalar(QStringLiteral("SELECT group_concat(WareID || ':' || Quantity, ' ') FROM (SELECT * FROM AAAAAAR "
                                    "WHERE BillID = %1 ORDER BY WareID)").arg(billId))
                  .toString(),
              QStringLiteral("0000100001:5.0 0000100002:7.0"));
    w->close();

    // Above the upper limit only a transfer out of the warehouse is offered; nothing beyond: refused.
    ASSERT_EQ(setLimits(QStringLiteral("%"), QStringLiteral("%"), 100, 0), 0);
    // With an upper limit of 100 for everything, the largest stock of 15 is not beyond it. The
    // window is then not handed back at all: the call gives null after the message.
    messages.clear();
    EXPECT_FALSE(run([] { return ShowStockWarning(422, QLatin1Char('A'), 0, QString()); }));
    EXPECT_EQ(messages, QStringList{QStringLiteral("对不起，没有商品到达上下限！")});
}

TEST_F(AlarmsTest, ShelfLifeListsBatchesByStateWithTheirColours)
{
    const auto setDays = [](int days) {
        return [days](QDialog& d) {
            auto* e = qobject_cast<TfrmEditWarnDate*>(&d);
            ASSERT_TRUE(e);
            e->edtPoliceDay->setText(QString::number(days));
            e->bbYes->click();
        };
    };
    // Days of 0 are refused first.
    scripts.push_back([](QDialog& d) {
        auto* e = qobject_cast<TfrmEditWarnDate*>(&d);
        ASSERT_TRUE(e);
        e->edtPoliceDay->setText(QStringLiteral("0"));
        e->bbYes->click();
        e->edtPoliceDay->setText(QStringLiteral("30"));
        e->bbYes->click();
    });
    // The dialog for the number of days opens inside this call, so its script is queued
    // beforehand. The 30 it leaves is the limit for the near-expiry rows and colours that follow.
    QPointer<TfrmQueryWareGoodMassDate> w = run([] { return ShowWareShelfLife(423, QString(), 1); });
    ASSERT_TRUE(w);
    EXPECT_EQ(messages, QStringList{QStringLiteral("请输入大于零的整数！")});
    TStringExGrid* g = w->MainGrid;
    // Near expiry within 30 days: B2 (in 10 days) only.
    EXPECT_EQ(g->GetGridCell(10, 1), QStringLiteral("B2"));
    // An empty second row shows that B1, already expired, and B3, 200 days away, are both left
    // out.
    EXPECT_TRUE(g->GetGridCell(10, 2).isEmpty());
    EXPECT_EQ(g->GetRowColor(1), QColor(255, 203, 151));
    // Changing the mode reloads the grid by itself, without a further call. Mode 0 lists the
    // batches by expiry date: B1 at -1 day in red, B2 at 10, B3 at 200 in green.
    w->cbxShowMode->setCurrentIndex(0);
    EXPECT_EQ(g->GetGridCell(10, 1), QStringLiteral("B1"));
    EXPECT_EQ(g->GetRowColor(1), QColor(255, 0, 0));
    EXPECT_EQ(g->GetGridCell(10, 3), QStringLiteral("B3"));
    EXPECT_EQ(g->GetRowColor(3), QColor(209, 255, 164));
    EXPECT_EQ(g->GetGridCell(6, 3), QStringLiteral("二号库"));
    // Mode 2 keeps only what has expired, so B1 stands alone.
    w->cbxShowMode->setCurrentIndex(2);
    EXPECT_EQ(g->GetGridCell(10, 1), QStringLiteral("B1"));
    EXPECT_TRUE(g->GetGridCell(10, 2).isEmpty());
    w->close();
    // The till's real-name check still answers for a goods.
    EXPECT_EQ(ResultCode(CallServer(1123, {GetUserID(), GetCompanyID(), 1, QStringLiteral("00001"), QStringLiteral("0000100001"), 0,
                                           QDate::currentDate().toString(Qt::ISODate), 0})),
              0);
}

TEST(AlarmDialogs, DelayDates)
{
    // The dialog is used without being shown and without a server, so this test needs no fixture.
    TfrmEditSetDelayDate d;
    d.edtDayNum->setText(QStringLiteral("3"));
    // Three days after 30 December fall in the next year, so month and year must carry over.
    EXPECT_EQ(d.GetDelayDate(QStringLiteral("2026-12-30")), QStringLiteral("2027-01-02"));
    EXPECT_TRUE(d.GetDelayDate(QStringLiteral("not a date")).isEmpty());
    d.edtDayNum->clear();
    // Without a number of days there is nothing to add, so OK is disabled as soon as the field is
    // cleared.
    EXPECT_FALSE(d.btnOK->isEnabled());
    d.rbDelayTo->setChecked(true);
    d.UpdateControls();
    EXPECT_TRUE(d.btnOK->isEnabled());
    d.dtpDelayTo->setDate(QDate(2027, 2, 1));
    // In this mode the chosen date is returned as it is, and the date passed in plays no part.
    EXPECT_EQ(d.GetDelayDate(QStringLiteral("2026-12-30")), QStringLiteral("2027-02-01"));
}

} // namespace

namespace {

// Two purchase orders due (one from yesterday, one in a week) and an overdue posted sale.
class AlarmBookTest : public AlarmsTest {
protected:
    // Replaces the base SetUp, so it has to call it first: the connection and the goods come from
    // there. JD-1 and the sale XS-1 were due yesterday, JD-2 is due in 7 days.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(AlarmsTest::SetUp());
        const QDate today = GetBusinessDate();
        ASSERT_TRUE(db->exec(QStringLiteral(
            "INSERT INTO AAAAABY (SelfID, ParentID, CodeName, LongName) VALUES ('00031', '00000', 'K1', '福州车行');"
            "INSERT INTO AAAAABJ (BillID, BillType, Number, Date, ToDate, ClientID, Draft, CompanyID) VALUES "
            "(901, 111, 'JD-1', '%1', '%2', '00031', 0, '00001'), (902, 111, 'JD-2', '%1', '%3', '00031', 0, '00001');"
            "INSERT INTO AAAAABG (BillID, BillType, Number, Date, ToDate, ClientID, Draft, SumTo, CompanyID) VALUES "
            "(951, 115, 'XS-1', '%1', '%2', '00031', 2, 300, '00001');")
                                 .arg(today.addDays(-20).toString(Qt::ISODate), today.addDays(-1).toString(Qt::ISODate),
                                      today.addDays(7).toString(Qt::ISODate))));
    }
    // The alarm book opened, with the node of `kind` selected.
    QPointer<TfrmQueryWarningBookList> openBook(int kind)
    {
        // ShowAlarmBook returns a number and not the window, so the window is looked up among the
        // top-level widgets afterwards.
        ShowAlarmBook(541, true, QString());
        QPointer<TfrmQueryWarningBookList> w;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* b = qobject_cast<TfrmQueryWarningBookList*>(top); b && b->isVisible())
                w = b;
        // A null pointer goes back to the caller, whose ASSERT reports it.
        if (!w)
            return w;
        // The kind is stored in the node under UserRole + 1. Making the node current also switches
        // the book to that kind; if no node has it, the selection stays as it was.
        for (int i = 0; i < w->TreeView->topLevelItemCount(); ++i)
            if (w->TreeView->topLevelItem(i)->data(0, Qt::UserRole + 1).toInt() == kind)
                w->TreeView->setCurrentItem(w->TreeView->topLevelItem(i));
        return w;
    }
    static Script delayDays(int days)
    {
        return [days](QDialog& d) {
            auto* e = qobject_cast<TfrmEditSetDelayDate*>(&d);
            ASSERT_TRUE(e);
            e->edtDayNum->setText(QString::number(days));
            e->btnOK->click();
        };
    }
};

TEST_F(AlarmBookTest, DelayListRestoreRoundTrip)
{
    QPointer<TfrmQueryWarningBookList> w = run([&] { return openBook(9); });
    ASSERT_TRUE(w);
    EXPECT_EQ(w->CurrentKind, 9);
    TStringExGrid* g = w->MainGrid;
    ASSERT_EQ(g->Cells(2, 1), QStringLiteral("JD-1"));
    EXPECT_TRUE(g->Cells(2, 2).isEmpty()) << "the order due in a week is no alarm yet";
    // Delayed by three days: the row leaves the book.
    g->SetRowSelected(1, true);
    scripts = {delayDays(3)};
    // In place before the click, so that a question asked during it finds its answer. It stays in
    // force to the end of the test.
    ScopedMessageAnswers yesAnswer({QStringLiteral("myok")});
    run([&] {
        w->tbEditClick();
        return 0;
    });
    EXPECT_TRUE(g->Cells(2, 1).isEmpty());
    // The list of delayed alarms shows it with its reason and date; restored, it is back.
    QPointer<TfrmQueryUnWarnDetail> list = ShowCancelledAlarms(9, AlarmKindCaption(9), GetCompanyID());
    ASSERT_TRUE(list);
    TStringExGrid* lg = list->MainGrid;
    EXPECT_EQ(lg->Cells(1, 1), QStringLiteral("延期报警"));
    // The delay counts from today and not from the due date: JD-1 was due yesterday, yet three
    // days of delay end at today + 3.
    EXPECT_EQ(lg->Cells(2, 1), GetBusinessDate().addDays(3).toString(Qt::ISODate));
    EXPECT_EQ(lg->Cells(4, 1), QStringLiteral("JD-1"));
    lg->SetRowSelected(1, true);
    ScopedMessageAnswers yesAgain({QStringLiteral("myok")});
    list->tbAddClick();
    EXPECT_TRUE(lg->Cells(0, 1).isEmpty());
    // With the last row restored there is nothing left to restore, so the button is disabled.
    EXPECT_FALSE(list->ToolItem(QStringLiteral("tbAdd"))->isEnabled());
    list->close();
    // Called with the kind already shown, to load its rows again after the restore made in the
    // other window.
    w->ChangeKind(9);
    EXPECT_EQ(g->Cells(2, 1), QStringLiteral("JD-1"));
    // Cancelled, the current row goes even unmarked; delayed to yesterday, a row stays.
    g->SetRowSelected(1, false);
    g->SetRow(1);
    ScopedMessageAnswers yesCancel({QStringLiteral("myok")});
    w->tbDelClick();
    EXPECT_TRUE(g->Cells(2, 1).isEmpty());
    // The cancellation is stored under the bill ID as text, with Mode 1, and no trace of the
    // earlier, restored delay is read here.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Mode || '|' || DelayMode FROM SRV_AlarmDelay WHERE ObjectID = '901'")).toString(),
              QStringLiteral("1|取消报警"));
    w->close();
}

TEST_F(AlarmBookTest, OverdueBillsFollowOption136AndTheirOwnWindow)
{
    // Without option 136 the book's overdue kinds stay empty.
    EXPECT_EQ(PrepareAlarmKind(5, 0), 0);
    SetSysOption(136, true);
    EXPECT_EQ(PrepareAlarmKind(5, 0), 1);
    SetSysOption(136, false);
    // The separate window lists XS-1 with the option switched off again, so it does not depend on
    // option 136.
    QPointer<TfrmQuerySelBillOverDateReceive> w = ShowOverdueReceivePay(451, QStringLiteral("S"), QString());
    ASSERT_TRUE(w);
    TStringExGrid* g = w->MainGrid;
    EXPECT_EQ(g->GetGridCell(1, 1), QStringLiteral("XS-1"));
    // The sale has a sum of 300 and the fixture books no payment on it, so the columns read 300, 0
    // and 300.
    EXPECT_EQ(g->GetGridCell(3, 1), QStringLiteral("300"));
    EXPECT_EQ(g->GetGridCell(4, 1), QStringLiteral("0"));
    EXPECT_EQ(g->GetGridCell(6, 1), QStringLiteral("300"));
    // Cancelled at once, without a question; the restore list of kind 5 holds it.
    g->SetRow(1);
    w->tbDelClick();
    EXPECT_TRUE(g->GetGridCell(1, 1).isEmpty());
    // Loads the rows again: the bill must stay away because the cancellation is stored, not just
    // because its row was taken out of the grid.
    w->RefreshMessage();
    EXPECT_TRUE(g->GetGridCell(1, 1).isEmpty());
    // Needed for the two counts below, since kind 5 finds nothing while the option is off. A third
    // argument of 1 counts the cancelled alarms, without it the active ones are counted.
    SetSysOption(136, true);
    EXPECT_EQ(PrepareAlarmKind(5, 0, 1), 1);
    EXPECT_EQ(PrepareAlarmKind(5, 0), 0);
    SetSysOption(136, false);
    w->close();
    // The purchase side opens even though the fixture has no purchase bill in AAAAABG. Only the
    // captions are checked.
    QPointer<TfrmQuerySelBillOverDateReceive> buy = ShowOverdueReceivePay(493, QStringLiteral("B"), QString());
    ASSERT_TRUE(buy);
    EXPECT_EQ(buy->windowTitle(), QStringLiteral("采购单超期应付款"));
    EXPECT_EQ(buy->Label2->text(), QStringLiteral("供应商"));
    buy->close();
}

// The partner, document and certificate kinds: one record alarms and one does not; cancelled,
// it leaves the active list for the list of cancelled alarms. The three spare partner
// certificates have no date in this set and so no alarms.
TEST_F(AlarmBookTest, PartnerDocumentAndCertificateKindsListWhatIsDue)
{
    const QDate today = GetBusinessDate();
    const auto day = [&](int d) { return today.addDays(d).toString(Qt::ISODate); };
    // In company 00001 partner 00031 is owed-for above the limit with 500 against 100, and 00032
    // is payable above it with 900 against 200; each one's other balance is below its limit. The
    // documents of 00031 end in 5 days and alarm, those of 00032 in 90 days and do not.
    ASSERT_TRUE(db->exec(QStringLiteral(
        "INSERT INTO AAAAABY (SelfID, ParentID, CodeName, LongName) VALUES ('00032', '00000', 'K2', '厦门车行');"
        "INSERT INTO AAAAABW (ClientID, CompanyID, ReceiveSumTo, ReceiveLimit, PayableSumTo, PayableLimit) VALUES "
        "('00031', '00001', 500, 100, 50, 100), ('00032', '00001', 50, 100, 900, 200), ('00031', '00002', 0, 0, 900, 100);"
        "INSERT INTO SRV_PartnerDocument (ClientID, PermitNo, BusinessNo, ContractNo, ValidDate) VALUES "
        "('00031', 'XK-1', '', '', '%1'), ('00031', '', 'YY-1', '', '%1'), ('00031', '', '', 'HT-1', '%1'), "
        "('00032', 'XK-2', 'YY-2', 'HT-2', '%2');")
                             .arg(day(5), day(90))));
    // Eleven date columns for the eleven kinds 16 to 26. Partner 00031 gets a date 10 days ahead,
    // which alarms, and 00032 one 60 days ahead, which does not.
    static const char* const partnerDates[] = {"LicenceDate",  "EntrustDate",   "GSPBookDate",  "OrganiseDate",
                                               "ShopCardDate", "QualityDate",   "GMPBookDate",  "NationTaxDate",
                                               "LandTaxDate",  "ProdRecordDate", "RunRecordDate"};
    for (const char* column : partnerDates)
        ASSERT_TRUE(db->exec(QStringLiteral("UPDATE AAAAABY SET %1 = CASE SelfID WHEN '00031' THEN '%2' WHEN '00032' THEN '%3' END "
                                            "WHERE SelfID IN ('00031', '00032')")
                                 .arg(QLatin1String(column), day(10), day(60))));
    // Three goods columns for kinds 30 to 32. P1's date passed 5 days ago and must still alarm,
    // P2's is 60 days ahead.
    for (const char* column : {"RegNumDate", "PermitCodeDate", "GMPNumberDate"})
        ASSERT_TRUE(db->exec(QStringLiteral("UPDATE AAAAAFT SET %1 = CASE SelfID WHEN '0000100001' THEN '%2' ELSE '%3' END "
                                            "WHERE SelfID IN ('0000100001', '0000100002')")
                                 .arg(QLatin1String(column), day(-5), day(60))));
    struct Case {
        int kind;
        const char* object; // the one record due; null: none
    };
    std::vector<Case> cases{{7, "00031"}, {8, "00032"}, {12, "00031"}, {13, "00031"}, {14, "00031"}};
    for (int kind = 16; kind <= 26; ++kind)
        cases.push_back({kind, "00031"});
    for (int kind = 27; kind <= 29; ++kind)
        cases.push_back({kind, nullptr});
    for (int kind = 30; kind <= 32; ++kind)
        cases.push_back({kind, "0000100001"});
    for (const Case& c : cases) {
        // All kinds share the same expectations, so the trace is what tells which kind failed.
        SCOPED_TRACE(c.kind);
        const int due = c.object ? 1 : 0;
        EXPECT_EQ(PrepareAlarmKind(c.kind, 0), due);
        if (!c.object)
            continue;
        // Cancels the alarm of this one record. The count then has to go from 1 to 0 in the active
        // list and become 1 in the cancelled one.
        EXPECT_EQ(ResultCode(CallServer(1049, {GetUserID(), GetCompanyID(), 0, 0, c.kind, QString::fromLatin1(c.object), 1,
                                               QString(), 0})),
                  0);
        EXPECT_EQ(PrepareAlarmKind(c.kind, 0), 0) << "cancelled";
        EXPECT_EQ(PrepareAlarmKind(c.kind, 0, 1), 1) << "in the list of cancelled alarms";
    }
    // A partner's limits count in the company the balance is kept in.
    EXPECT_EQ(PrepareAlarmKind(8, 0, 0, QStringLiteral("00002")), 1);
}

TEST_F(AlarmBookTest, NothingToShowSaysSo)
{
    // Removes the stock and the orders. The overdue sale XS-1 can stay, as its kind finds nothing
    // while option 136 is off.
    ASSERT_TRUE(db->exec(QStringLiteral("DELETE FROM AAAAAEY; DELETE FROM AAAAABJ; DELETE FROM AAAAADA;")));
    EXPECT_EQ(run([] { return ShowAlarmBook(541, true, QString()); }), 0);
    EXPECT_EQ(messages, QStringList{QStringLiteral("没有符合条件的报警数据！")});
    messages.clear();
    // The second argument decides whether an empty book is announced: with true the message
    // appears, with false the call returns 0 in silence.
    EXPECT_EQ(run([] { return ShowAlarmBook(541, false, QString()); }), 0);
    EXPECT_TRUE(messages.isEmpty());
}

} // namespace
