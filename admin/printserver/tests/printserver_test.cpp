// The automatic print server: its settings as the client ini keeps them, the poll's condition on
// both bill indexes, and a bill saved in its window printed once by the timer.
#include "admin/printserver/PrintServerSet.h"
#include "bills/trade/tests/TradeFixture.h"
#include "controls/print/ReportRender.h"
#include "core/login/Settings.h"
#include "core/login/WorkLog.h"
#include "server/store/Password.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace printservertest {

// The form reads what these tests write here, and they read back what it stores, so the name has
// to be the section the form itself uses.
const QString kSection = QStringLiteral("PrintServerSetup");

// Each test gets a fresh trade database and builds its own print server form through
// ShowPrintServerSetup; the helpers below drive that form's controls as a user would.
class PrintServerTest : public tradetest::TradeFixture {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(startTrade(QStringLiteral("TovraQX0061"))); }
    void TearDown() override
    {
        // The form goes first, while the trade environment its poll works with still exists. It
        // also gives the next test a form built from that test's own ini, since an installed one
        // would be found and reused.
        UninstallPrintServer();
        // Empty unless recordOpens ran. The recorder captures this fixture, so it must not stay
        // installed after the test.
        if (savedOpener)
            ycb::bills::OpenBillProc = savedOpener;
        TradeFixture::TearDown();
    }

    // The list position of a bill type; -1 when the list lacks it.
    static int position(TfrmEditPrintServerSet& f, int billType)
    {
        for (int i = 0; i < f.clbBillTypeList->count(); ++i)
            if (f.clbBillTypeList->item(i)->data(Qt::UserRole).toInt() == billType)
                return i;
        return -1;
    }
    // SpeedButton2 unticks the whole list, so the result depends on the types argument alone and
    // not on the previous case. A failed ASSERT leaves only this function, hence the
    // ASSERT_NO_FATAL_FAILURE around the calls.
    static void tick(TfrmEditPrintServerSet& f, const QList<int>& types)
    {
        f.SpeedButton2->click();
        for (int t : types) {
            const int i = position(f, t);
            ASSERT_GE(i, 0) << t;
            f.clbBillTypeList->item(i)->setCheckState(Qt::Checked);
        }
    }
    // Clicks the radio button whose group ID is index, so the form sees the same signals as from a
    // user; choose(f.rgpDraftBill, 2) picks the third choice of the draft group.
    static void choose(QGroupBox* box, int index) { box->findChild<QButtonGroup*>()->button(index)->click(); }

    // The bills the tick hands to the opener, as "store letter:bill ID".
    void recordOpens()
    {
        savedOpener = ycb::bills::OpenBillProc;
        opened.clear();
        // Stands in for the real opener: no window opens and nothing raises PrintCount, so the
        // same bills are still unprinted for the next case. Returning true reports each bill as
        // opened.
        ycb::bills::OpenBillProc = [this](QObject*, int, int billId, QChar state, QChar mode, int,
                                          const ycb::bills::BillChangeCallback&) {
            EXPECT_EQ(mode, QLatin1Char('P'));
            // The letter is the state the poll passes: in these tests D goes with Draft 2 and B
            // with Draft 1 of AAAAABG, and O with a row of AAAAABJ.
            opened << QString(state) + u':' + QString::number(billId);
            return true;
        };
    }

    // Writes a bill row straight into the given index, past the bill windows, so a test can set
    // Draft, date, print count and the abolished mark freely. Returns the ID of the new row.
    qint64 bill(const char* table, int type, int draft, const QString& day, int printCount = 0, int mobile = 0,
                const char* abolish = "F")
    {
        // A table name cannot be bound as a parameter, so it is put into the text; the values are
        // bound.
        store::Stmt ins(db->handle(), QStringLiteral("INSERT INTO %1(BillType, Draft, Date, PrintCount, IsMobileBill, OldAbolish, CompanyID) "
                                                     "VALUES(?, ?, ?, ?, ?, ?, '00001')")
                                          .arg(QLatin1String(table)));
        ins.bindAll({type, draft, day, printCount, mobile, QString::fromLatin1(abolish)});
        // An INSERT returns no row, so a false step() alone is no failure; the error text decides.
        EXPECT_TRUE(ins.step() || ins.error().isEmpty()) << ins.error().toStdString();
        // Takes the highest ID as the new one, which holds as long as IDs rise and nothing else
        // inserts in between.
        return store::scalar(db->handle(), QStringLiteral("SELECT MAX(BillID) FROM %1").arg(QLatin1String(table))).toLongLong();
    }

    ycb::bills::OpenBillProcType savedOpener;
    QStringList opened;
};

// Eight bills lie in the two indexes and four of them can ever be picked; each case narrows those
// four by type, draft mode and phone mode.
TEST_F(PrintServerTest, PollPicksUnprintedBillsOfTheTickedTypesByModes)
{
    const QString today = GetBusinessDate().toString(Qt::ISODate);
    const QString yesterday = GetBusinessDate().addDays(-1).toString(Qt::ISODate);
    // The only date with a time part: a bill stamped 09:30 must still count as one of the business
    // date.
    const QString posted = QString::number(bill("AAAAABG", 112, 2, today + QStringLiteral(" 09:30:00")));
    // The only draft and also the only phone bill, so it alone answers both "drafts only" and
    // "entered on a phone".
    const QString draftByPhone = QString::number(bill("AAAAABG", 112, 1, today, 0, 1));
    bill("AAAAABG", 112, 2, today, 0, 0, "T");          // abolished: never
    bill("AAAAABG", 112, 2, yesterday);                  // before the business date: never
    bill("AAAAABG", 112, 2, today, 1);                   // printed once: never
    // A second type in the same index as 112; it shows that a type left unticked keeps its bills
    // out, as in the first case.
    const QString returned = QString::number(bill("AAAAABG", 116, 2, today));
    const QString order = QString::number(bill("AAAAABJ", 105, 0, today));
    bill("AAAAABJ", 105, 8, today);                      // a template: never

    // With false no dialog is shown: the form is created and -1 comes back, the same value a
    // cancelled dialog gives.
    ASSERT_EQ(ShowPrintServerSetup(false), -1);
    TfrmEditPrintServerSet& f = *PrintServerForm();
    recordOpens();
    struct Case {
        const char* name;
        int draftMode, phoneMode;
        QList<int> types;
        QStringList expected;
    };
    // The expected lists follow from the rows above. With types 112, 116 and 105, draft mode 0 and
    // phone mode 1, the phone draft drops out and the posted bill, the returned one and the order
    // remain. With phone mode 2 it is the reverse.
    const QList<Case> cases{
        {"all bills of one type", 0, 0, {112}, {QStringLiteral("D:") + posted, QStringLiteral("B:") + draftByPhone}},
        {"no type ticked", 0, 0, {}, {}},
        // 过账单据 asks the second index for Draft 0 and 2 at once: no order prints.
        {"posted only", 1, 0, {112, 105}, {QStringLiteral("D:") + posted}},
        {"drafts only", 2, 0, {112, 105, 116}, {QStringLiteral("B:") + draftByPhone}},
        {"entered at a computer", 0, 1, {112, 116, 105},
         {QStringLiteral("D:") + posted, QStringLiteral("D:") + returned, QStringLiteral("O:") + order}},
        {"entered on a phone", 0, 2, {112, 116, 105}, {QStringLiteral("B:") + draftByPhone}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(tick(f, c.types));
        choose(f.rgpDraftBill, c.draftMode);
        choose(f.rgpPhoneBill, c.phoneMode);
        // The recorder only appends, so without this a case would also show the bills of the one
        // before.
        opened.clear();
        // Called directly, so the test does not wait for the timer's interval.
        f.TimerAutoPrintTimer();
        QStringList got = opened, want = c.expected;
        // Both sides are sorted because the order in which the poll opens bills is not under test.
        got.sort();
        want.sort();
        EXPECT_EQ(got.join(u',').toStdString(), want.join(u',').toStdString());
        // Polling goes on only while the check box says so.
        EXPECT_FALSE(f.TimerAutoPrint->isActive());
    }
    // The same poll with the box ticked must leave the timer running; the loop above ran with it
    // unticked.
    f.cbxStartPrintServer->setChecked(true);
    f.TimerAutoPrintTimer();
    EXPECT_TRUE(f.TimerAutoPrint->isActive());
}

// Writes the settings before the form exists, as a program start finds them, and checks how each
// text turns into a control's state.
TEST_F(PrintServerTest, SettingsAreReadAsStoredAndAShortTypeTextLeavesTheRestUnticked)
{
    WriteClientIni(QStringLiteral("StartPrintServer"), QStringLiteral("True"), kSection);
    // Not a number, so the form must fall back to index 0, which is checked below.
    WriteClientIni(QStringLiteral("PrintDraftBill"), QStringLiteral("x"), kSection);
    WriteClientIni(QStringLiteral("PrintPhoneBill"), QStringLiteral("2"), kSection);
    // One character per list position, 1 for ticked: "101" ticks items 0 and 2, leaves item 1
    // unticked, and says nothing about item 3 onwards.
    WriteClientIni(QStringLiteral("PrintBillType"), QStringLiteral("101"), kSection);
    ASSERT_EQ(ShowPrintServerSetup(false), -1);
    TfrmEditPrintServerSet& f = *PrintServerForm();
    // Guarantees that the loop from item 3 checks at least one item.
    ASSERT_GT(f.clbBillTypeList->count(), 3);
    EXPECT_EQ(f.clbBillTypeList->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(f.clbBillTypeList->item(1)->checkState(), Qt::Unchecked);
    EXPECT_EQ(f.clbBillTypeList->item(2)->checkState(), Qt::Checked);
    for (int i = 3; i < f.clbBillTypeList->count(); ++i)
        EXPECT_EQ(f.clbBillTypeList->item(i)->checkState(), Qt::Unchecked) << i;
    EXPECT_EQ(f.draftBillIndex(), 0);
    EXPECT_EQ(f.phoneBillIndex(), 2);
    EXPECT_TRUE(f.cbxStartPrintServer->isChecked());
    EXPECT_TRUE(f.TimerAutoPrint->isActive());
    EXPECT_EQ(f.windowTitle(), QStringLiteral("自动打印服务器"));
    // Created once: a second call finds the same form.
    ShowPrintServerSetup(false);
    EXPECT_EQ(PrintServerForm(), &f);
}

// Runs the dialog four times on one form: cancel while stopped, confirm with polling on, cancel
// while polling, confirm with polling off. The result is 0 for a confirmed start, 1 for a
// confirmed stop and -1 for a cancel.
TEST_F(PrintServerTest, ConfirmingStoresTheSettingsAndCancellingChangesNothing)
{
    int result = 0;
    {
        // Everything ticked, then 取消: nothing stored, polling stays off, the controls as stored.
        ScopedModalHook hook([](QDialog& d) {
            // The hook acts on the dialog while ShowPrintServerSetup is still running it, so the
            // clicks must end with a button that closes it.
            auto& f = static_cast<TfrmEditPrintServerSet&>(d);
            f.SpeedButton1->click();
            f.cbxStartPrintServer->setChecked(true);
            choose(f.rgpDraftBill, 2);
            f.btnCancel->click();
        });
        result = ShowPrintServerSetup(true);
    }
    TfrmEditPrintServerSet& f = *PrintServerForm();
    EXPECT_EQ(result, -1);
    EXPECT_FALSE(f.TimerAutoPrint->isActive());
    EXPECT_FALSE(f.cbxStartPrintServer->isChecked());
    EXPECT_EQ(f.draftBillIndex(), 0);
    EXPECT_EQ(f.clbBillTypeList->item(0)->checkState(), Qt::Unchecked);
    // The default "none" comes back only if the key was never written; a stored "False" would show
    // up here.
    EXPECT_EQ(ReadClientIni(QStringLiteral("StartPrintServer"), QStringLiteral("none"), kSection), QStringLiteral("none"));

    // Ticks all types, sets the phone mode to 1 and confirms, so two calls differ only in the
    // start box. Returns the dialog's result.
    auto confirm = [](bool start) {
        ScopedModalHook hook([start](QDialog& d) {
            auto& form = static_cast<TfrmEditPrintServerSet&>(d);
            form.SpeedButton1->click();
            form.cbxStartPrintServer->setChecked(start);
            choose(form.rgpPhoneBill, 1);
            form.btnOK->click();
        });
        return ShowPrintServerSetup(true);
    };
    EXPECT_EQ(confirm(true), 0);
    EXPECT_TRUE(f.TimerAutoPrint->isActive());
    EXPECT_EQ(ReadClientIni(QStringLiteral("StartPrintServer"), QString(), kSection), QStringLiteral("True"));
    EXPECT_EQ(ReadClientIni(QStringLiteral("PrintPhoneBill"), QString(), kSection), QStringLiteral("1"));
    EXPECT_EQ(ReadClientIni(QStringLiteral("PrintDraftBill"), QString(), kSection), QStringLiteral("0"));
    // With everything ticked the text is as many 1s as the list has items: five types would give
    // "11111".
    EXPECT_EQ(ReadClientIni(QStringLiteral("PrintBillType"), QString(), kSection),
              QString(f.clbBillTypeList->count(), u'1'));
    {
        // A cancel while polling leaves it polling.
        ScopedModalHook hook([](QDialog& d) {
            auto& form = static_cast<TfrmEditPrintServerSet&>(d);
            form.cbxStartPrintServer->setChecked(false);
            form.btnCancel->click();
        });
        EXPECT_EQ(ShowPrintServerSetup(true), -1);
    }
    EXPECT_TRUE(f.TimerAutoPrint->isActive());
    // The hook had unticked this box before the cancel, so the stored value must have been put
    // back.
    EXPECT_TRUE(f.cbxStartPrintServer->isChecked());
    EXPECT_EQ(confirm(false), 1);
    EXPECT_FALSE(f.TimerAutoPrint->isActive());
    EXPECT_EQ(ReadClientIni(QStringLiteral("StartPrintServer"), QString(), kSection), QStringLiteral("False"));
}

// The poll runs under whoever is logged in, so a change of operator after polling has started must
// be noticed at the next tick.
TEST_F(PrintServerTest, AnOperatorWithoutThePrintServerRightIsRefusedAndPollingStops)
{
    // 小李 holds every right but the print server's (592).
    QString rights(10500, u'1');
    // Each function owns seven consecutive flags, so number 592 covers positions 592 * 7 = 4144 to
    // 4150. The other positions stay 1.
    for (int k = 0; k < 7; ++k)
        rights[592 * 7 + k] = u'0';
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO AAAAADG(SelfID, ParentID, CodeName, LongName) VALUES('00009', '00000', '00009', '小李')")));
    store::Stmt op(db->handle(), QStringLiteral("INSERT INTO AAAAACV(PersonID, PassWord, \"Limit\", SysID) VALUES('00009', ?, ?, '')"));
    op.bindAll({store::hashPassword(QStringLiteral("pw")), rights});
    op.step();
    ASSERT_TRUE(op.error().isEmpty()) << op.error().toStdString();
    // A bill the poll would normally open; without it an empty result would prove nothing.
    bill("AAAAABG", 112, 2, GetBusinessDate().toString(Qt::ISODate));

    WriteClientIni(QStringLiteral("StartPrintServer"), QStringLiteral("True"), kSection);
    ASSERT_EQ(ShowPrintServerSetup(false), -1);
    TfrmEditPrintServerSet& f = *PrintServerForm();
    ASSERT_NO_FATAL_FAILURE(tick(f, {112}));
    // Polling must be seen running first, or the check that the refusal stops it would pass for
    // the wrong reason.
    ASSERT_TRUE(f.TimerAutoPrint->isActive());
    ASSERT_EQ(LoginOperator(QStringLiteral("00009"), QStringLiteral("pw")), 0);
    LoginContext().UserID = QStringLiteral("00009");
    recordOpens();
    f.TimerAutoPrintTimer();
    EXPECT_TRUE(opened.isEmpty()) << opened.join(u',').toStdString();
    // The refused call ends the polling and the connection; the next call reconnects.
    EXPECT_FALSE(f.TimerAutoPrint->isActive());
    EXPECT_FALSE(dm->ComConnect.Connected());
}

// Runs the whole path with the real opener: a bill saved in its window, found by the poll,
// printed, and counted in PrintCount, which keeps it from printing again.
TEST_F(PrintServerTest, ABillSavedInItsWindowIsPrintedOnceByTheTimer)
{
    int prints = 0;
    // Counts only output of kind Print, so a preview or another kind would not pass for a printed
    // bill. The previous hook is kept for the last line to put back.
    const TReportOutputHook before = SetReportOutputHook([&prints](TReportOutput kind, TReport&) {
        if (kind == TReportOutput::Print)
            ++prints;
    });
    {
        ScopedModalHook hook([](QDialog& d) {
            auto& f = static_cast<TfrmEditPrintServerSet&>(d);
            f.SpeedButton2->click();
            ASSERT_NO_FATAL_FAILURE(tick(f, {112}));
            f.cbxStartPrintServer->setChecked(true);
            f.btnOK->click();
        });
        ASSERT_EQ(ShowPrintServerSetup(true), 0);
    }
    TfrmEditPrintServerSet& server = *PrintServerForm();
    ASSERT_TRUE(server.TimerAutoPrint->isActive());

    TfrmBillSellBuy* f = open(112);
    ASSERT_TRUE(f);
    header(*f, QStringLiteral("S01"));
    goodsRow(*f, 1, goodsCode(0), QStringLiteral("3"), QStringLiteral("10"));
    {
        // Collects the messages shown during the save; a text here means that the bill was
        // questioned or refused.
        ScopedMessageAnswers answers;
        f->tbSave->trigger();
        ASSERT_TRUE(answers.texts().isEmpty()) << answers.texts().join(u'|').toStdString();
    }
    const qint64 saved = scalar(QStringLiteral("SELECT MAX(BillID) FROM AAAAABG WHERE BillType = 112 AND Draft = 2")).toLongLong();
    ASSERT_GT(saved, 0);
    // Saving must not count as printing, or the poll would pass the bill by.
    EXPECT_EQ(scalar(QStringLiteral("SELECT PrintCount FROM AAAAABG WHERE BillID = %1").arg(saved)).toInt(), 0);

    {
        ScopedMessageAnswers answers;
        server.TimerAutoPrintTimer();
        EXPECT_TRUE(answers.texts().isEmpty()) << answers.texts().join(u'|').toStdString();
    }
    EXPECT_EQ(prints, 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT PrintCount FROM AAAAABG WHERE BillID = %1").arg(saved)).toInt(), 1);
    // The window that printed is gone: a print server prints all day.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Counts the hidden bill windows other than the one the test opened itself. Deferred deletes
    // were delivered just above because no event loop runs between these calls.
    int printWindows = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        printWindows += w->inherits("TfrmBaseBillForm") && !w->isVisible() && w != f ? 1 : 0;
    EXPECT_EQ(printWindows, 0);
    EXPECT_TRUE(server.TimerAutoPrint->isActive());
    // PrintCount is 1 now, so a second poll must find nothing and prints stays at 1.
    server.TimerAutoPrintTimer();
    EXPECT_EQ(prints, 1);

    // A restart of the program: the new print server reads its settings from the ini, polls at
    // once and passes the printed bill by; a bill saved after it is printed once too.
    UninstallPrintServer();
    ASSERT_EQ(ShowPrintServerSetup(false), -1);
    TfrmEditPrintServerSet& restarted = *PrintServerForm();
    ASSERT_TRUE(restarted.TimerAutoPrint->isActive());
    restarted.TimerAutoPrintTimer();
    EXPECT_EQ(prints, 1);
    TfrmBillSellBuy* next = open(112);
    ASSERT_TRUE(next);
    header(*next, QStringLiteral("S01"));
    goodsRow(*next, 1, goodsCode(0), QStringLiteral("1"), QStringLiteral("10"));
    {
        ScopedMessageAnswers answers;
        next->tbSave->trigger();
    }
    restarted.TimerAutoPrintTimer();
    // The first of these two polls prints the new bill and the second must not, so the count goes
    // from 1 to 2 and no further.
    restarted.TimerAutoPrintTimer();
    EXPECT_EQ(prints, 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE BillType = 112 AND Draft = 2 AND PrintCount = 1")).toInt(), 2);
    SetReportOutputHook(before);
}

} // namespace printservertest
