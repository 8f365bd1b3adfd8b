// The account statements driven as a user would, on a year opened with balanced openings and then
// posted through the server: the balance sheet's two sides and totals balance, the profit
// statement's profit line is income less outlay, the tree statements indent by level; the
// opening balance sheet is the only one before the books open; drill-downs refuse the profit
// line and the partner accounts; the month choice and the period dates; the monthly books.
#include "tests/support/InProcessLogin.h"
#include "tests/support/PrintedTotals.h"

#include "controls/grid/StringExGrid.h"
#include "forms/DateRangeDialog.h"
#include "forms/FormsSetup.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/Settings.h"
#include "core/lookup/BillLookups.h"
#include "core/lookup/RecordLookups.h"
#include "core/util/NumberUtils.h"
#include "controls/grid/GridCol.h"
#include "controls/print/Report.h"
#include "controls/print/ReportRender.h"
#include "queries/receivables/ReceivableLinks.h"
#include "queries/receivables/uQueryAccountSubject.h"
#include "queries/receivables/uQueryClientReceivePay.h"
#include "queries/receivables/uQueryDeptManageList.h"
#include "queries/statistics/uQueryDrawBarCompare.h"
#include "server/posting/tests/BillClient.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

namespace {

// The literals in this file are UTF-8 Chinese text, so they go through fromUtf8 before they are
// compared with captions.
QString stmtText(const char* s) { return QString::fromUtf8(s); }

// Fixture for the statement tests: each test gets its own temporary home directory, a fresh login
// and no books of its own until it calls openAndPost() or seeds them itself. The windows read
// client state shared by the whole process (cached parameters, the period table, the window
// links), which is why TearDown puts all of it back.
class Statements : public testsupport::InProcessLogin {
protected:
    void SetUp() override
    {
        // Set before the login, so that whatever reads the variable during start-up already finds
        // the temporary directory.
        qputenv("YCB_HOME", home.path().toUtf8());
        InstallMessageForms();
        // A fatal assertion only leaves the function it stands in; this wrapper makes a failed
        // login end SetUp as well.
        ASSERT_NO_FATAL_FAILURE(startAndLogin(posttest::kSet, stmtText("测试")));
        // The period table is loaded once and then kept, so a table left by an earlier test would
        // answer for this one.
        ResetPeriodTable();
        year = QDate::currentDate().year();
    }
    void TearDown() override
    {
        // The links are one shared object, and the balance sheet test puts its own lambda in it;
        // assigning a default object drops that.
        ReceivableLinks() = TReceivableLinks();
        // Widgets waiting on deleteLater are destroyed here, while the client they may still use
        // is running; stopClient() has to come after.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        stopClient();
        ClearSysParamCache();
        ResetPeriodTable();
    }
    // Fills the client's parameter cache by hand: iniover "1" stands for opened books and "0" for
    // books not yet open. The period is fixed at 3 whatever today's month is, so tests must not
    // expect it to follow the calendar.
    void cacheParams(const QString& iniover)
    {
        SetSysParamEntry(0, QStringLiteral("INIOVER"), iniover);
        SetSysParamEntry(1, QStringLiteral("FiscalYear"), QString::number(year));
        SetSysParamEntry(2, QStringLiteral("Period"), QStringLiteral("3"));
    }
    // The books opened with a partner's receivable of 400 against 400 of capital; a purchase of
    // 500, a sale of 300 paid 100, a receipt of 120.
    void openAndPost()
    {
        md = posttest::seedAccountSet(*db, 1);
        // The opening balances are entered with the flag at 0; call 1035 below then opens the
        // books from 1 January.
        store::Stmt reopen(db->handle(), QStringLiteral("UPDATE AAAAAFH SET SubValue = '0' WHERE SubName = 'INIOVER'"));
        reopen.step();
        // The bills go through a second session on the same server with its own login, apart from
        // the client session that shows the windows.
        bills = std::make_unique<posttest::BillClient>(std::make_unique<wire::InProcessChannel>(srv->openInProcessSession()));
        ASSERT_TRUE(bills->login());
        const QString receive = ycb::SystemAccountID(QStringLiteral("ACCOUNT_SHOULD_RECEIVE_ID"));
        QVariantList a{QStringLiteral("00000"), QStringLiteral("00001"), 0, 0, receive, QString(), md.customer, QString(), QString(), QString(),
                       QStringLiteral("00"), 400.0, 0, 0, 400.0, QString(), QString(), QString(), QString(), QString(), 0, QString(),
                       QString(), 0.0, 0};
        // The last value of an answer is its result code, and 0 means success.
        ASSERT_EQ(bills->call(1032, a).last().toInt(), 0);
        // The owners' capital that stands against it.
        ASSERT_EQ(bills->call(3065, {QStringLiteral("00000"), QStringLiteral("00001"), 0}).last().toInt(), 0);
        ASSERT_EQ(bills->call(1035, {QStringLiteral("00000"), QStringLiteral("00001"), year,
                                     QDate(year, 1, 1).toString(Qt::ISODate), 1, 0})
                      .last()
                      .toInt(),
                  0);
        // The purchase is left unpaid, so it moves no cash. The partner's receivable ends at 400 +
        // 300 - 100 - 120 = 480, and cash at 100 + 120 = 220, the figure the month chart is
        // checked against.
        post(112, md.supplier, 500);
        post(115, md.customer, 300, 100);
        const qint64 id = bills->saveMaster(171, 3, md.customer, QString(), 120);
        ASSERT_GE(bills->saveMoneyLine(id, 171, 1001, posttest::kCash, md.customer, 120), 0);
        ASSERT_EQ(bills->post(id, 171).code, 0);
    }
    // Saves and posts one goods bill. The master comes first because its id ties the lines to the
    // bill, and posting comes last. Being void, it can use fatal assertions; the caller's
    // ASSERT_NO_FATAL_FAILURE around openAndPost() also sees failures raised in here.
    void post(int type, const QString& partner, double amount, double paid = 0)
    {
        const qint64 id = bills->saveMaster(type, 3, partner, md.warehouse, amount);
        ASSERT_GT(id, 0);
        // A single line carries the whole amount, so the line and the master agree.
        ASSERT_GE(bills->saveGoodsLine(id, type, partner, md.warehouse, posttest::GoodsLine{md.goods[0], 1, amount, amount}), 0);
        // With nothing paid no money line is written and the whole bill stays on the partner's
        // account.
        if (paid > 0)
            ASSERT_GE(bills->saveMoneyLine(id, type, 1010, posttest::kCash, partner, paid), 0);
        ASSERT_EQ(bills->post(id, type).code, 0);
    }
    // The statement over the whole year (日期 with 期初 to the year's end).
    TfrmQueryAccountSubject* openYear(QChar letter)
    {
        // The result is null when the report refuses to open, as it does before the books open,
        // and the null is handed on for the test to assert.
        TfrmQueryAccountSubject* w = ShowAccountSubjectReport(436, letter);
        if (!w)
            return nullptr;
        // The fields are only inputs: the grid shows the new range after Reload(), so both must be
        // set before it.
        w->RangeMode = 1;
        w->EndDateText = QDate(year, 12, 31).toString(Qt::ISODate);
        w->Reload();
        return w;
    }
    // Finds a row by account id. The ids are not in the visible grid but in its link grid, which
    // uses the same row numbers; on the balance sheet link column 1 belongs to the left side and 3
    // to the right. Row 0 is the heading, so the search starts at 1 and a result above 0 means
    // found.
    static int rowOfAccount(const TfrmQueryAccountSubject& w, int linkCol, const QString& id)
    {
        for (int r = 1; r < w.MainGrid->RowCount(); ++r)
            if (w.MainGrid->LinkGrid()->Cells(linkCol, r) == id)
                return r;
        return -1;
    }
    // Finds the first row with this caption. The cell is trimmed because the tree statements
    // indent their names by level.
    static int rowOfText(const TfrmQueryAccountSubject& w, int col, const QString& text)
    {
        for (int r = 1; r < w.MainGrid->RowCount(); ++r)
            if (w.MainGrid->Cells(col, r).trimmed() == text)
                return r;
        return -1;
    }

    QTemporaryDir home;
    posttest::MasterData md;
    // Null until a test creates it; post() needs it logged in.
    std::unique_ptr<posttest::BillClient> bills;
    int year = 0;
};

TEST_F(Statements, TheBalanceSheetBalancesAndTheProfitLineIsIncomeLessOutlay)
{
    ASSERT_NO_FATAL_FAILURE(openAndPost());
    // The windows ask this cache, not the posting session, whether the books are open, so it is
    // filled once the server has opened them.
    cacheParams(QStringLiteral("1"));
    ycb::LoadSystemAccountIDs();
    QPointer<TfrmQueryAccountSubject> t = openYear(QLatin1Char('T'));
    ASSERT_TRUE(t);
    EXPECT_EQ(t->lblCaption->text(), stmtText("资产负债表（平衡表）"));
    EXPECT_FALSE(t->ToolItem(QStringLiteral("tbDate"))->isVisible());
    // Left side: name in column 1, opening in 2, year's end in 3. Right side: the same in 4, 5 and
    // 6. Both totals stand on one row.
    const int total = rowOfText(*t, 1, stmtText("资产总计："));
    ASSERT_GT(total, 0);
    EXPECT_EQ(t->MainGrid->Cells(4, total), stmtText("负债及权益总计："));
    // The formatted texts are compared, so the two sides must agree to the last printed digit.
    EXPECT_EQ(t->MainGrid->Cells(2, total), t->MainGrid->Cells(5, total)) << "the openings balance";
    EXPECT_EQ(t->MainGrid->Cells(3, total), t->MainGrid->Cells(6, total)) << "the year's end balances";
    // The opening is the receivable of 400 against the capital of 400; the bills posted later must
    // not move it.
    EXPECT_EQ(t->MainGrid->Cells(2, total), RoundByKindText(3, 400));
    EXPECT_TRUE(t->MainGrid->Cells(1, 2).startsWith(QStringLiteral("  "))) << "a second-level account is indented";
    // 明细账 of a right-side cell opens the right side's account: the payables refuse.
    ScopedMessageAnswers messages({QStringLiteral("myok"), QStringLiteral("myok")});
    const int payables = rowOfAccount(*t, 3, ycb::SystemAccountID(QStringLiteral("ACCOUNT_PAYOUT_ARREAR_ID")));
    ASSERT_GT(payables, 0);
    t->MainGrid->SetRow(payables);
    // The selected column decides which side's account is drilled into, so it is set before the
    // click; column 4 lies on the right side.
    t->MainGrid->SetColByColIndex(4);
    t->tbDetailClick(QLatin1Char('A'));
    // The list of shown messages runs on through the whole test, so the refusal of the profit line
    // further down is entry 1 and the count is then 2.
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].text, stmtText("此科目只能和单位的应收应付结合查询！"));
    // 每月比较 of the cash opens the month chart, as the program links it: this month's movement
    // among the twelve.
    InstallReceivableWindows();
    // Assigned after InstallReceivableWindows(), so this is the link that stands. Inside the
    // lambda the name means the free function with seven arguments, not the link itself, so it
    // does not call itself; the four ids the link does not carry are filled with 00000.
    ReceivableLinks().ShowGraphCompare = [](QChar kind, const QString& id, const QString& company) {
        ShowGraphCompare(kind, id, QStringLiteral("00000"), QStringLiteral("00000"), QStringLiteral("00000"), QStringLiteral("00000"),
                         company);
    };
    const int cash = rowOfAccount(*t, 1, posttest::kCash);
    ASSERT_GT(cash, 0);
    // The link returns nothing, so the chart is found by comparing the top-level windows from
    // before the click with those after it.
    QList<QPointer<TfrmQueryDrawBarCompare>> before;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* g = qobject_cast<TfrmQueryDrawBarCompare*>(w))
            before << g;
    t->MainGrid->SetRow(cash);
    t->MainGrid->SetColByColIndex(1);
    t->tbCompareClick();
    QPointer<TfrmQueryDrawBarCompare> chart;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* g = qobject_cast<TfrmQueryDrawBarCompare*>(w); g && !before.contains(g))
            chart = g;
    ASSERT_TRUE(chart);
    EXPECT_EQ(chart->Kind, QLatin1Char('A'));
    EXPECT_EQ(chart->AccountID, posttest::kCash);
    const int month = QDate::currentDate().month();
    // Month m stands in column 1 + m, January in 2 and December in 13. The bills fall in the
    // current month, which must show 220 and the other eleven 0.
    for (int m = 1; m <= 12; ++m)
        EXPECT_DOUBLE_EQ(ParseFloat(chart->MainGrid->Cells(1 + m, 1)), m == month ? 100 + 120 : 0)
            << "paid on the sale and received; month " << m;
    chart->close();
    t->close();

    QPointer<TfrmQueryAccountSubject> s = openYear(QLatin1Char('S'));
    ASSERT_TRUE(s);
    const int profit = rowOfText(*s, 2, stmtText("【利润】"));
    ASSERT_GT(profit, 0);
    // The two top accounts of the profit statement: income under 00003 and outlay under 00004,
    // both looked up by link column 1.
    const int income = rowOfAccount(*s, 1, QStringLiteral("00003"));
    const int outlay = rowOfAccount(*s, 1, QStringLiteral("00004"));
    ASSERT_GT(income, 0);
    ASSERT_GT(outlay, 0);
    EXPECT_DOUBLE_EQ(ParseFloat(s->MainGrid->Cells(4, profit)),
                     ParseFloat(s->MainGrid->Cells(4, income)) - ParseFloat(s->MainGrid->Cells(4, outlay)));
    // Without this the check above would also pass on an empty statement, as 0 = 0 - 0.
    EXPECT_GT(ParseFloat(s->MainGrid->Cells(4, income)), 0);
    s->MainGrid->SetRow(profit);
    s->tbDetailClick(QLatin1Char('A'));
    ASSERT_EQ(messages.shown().size(), 2);
    EXPECT_EQ(messages.shown()[1].text, stmtText("【利润】科目没有明细账！"));
    EXPECT_TRUE(s->ToolItem(QStringLiteral("tbDistribution"))->isVisible());
    s->close();
}

// The footer adds the lines no other line holds: the balance sheet's two totals (not every row,
// totals and parts alike), the expense class once (not again with its subjects), nothing where
// the top lines are both sides of the books. The print's totals line shows the same figures.
TEST_F(Statements, FootersAddOnlyTheTopLinesOnScreenAndInPrint)
{
    ASSERT_NO_FATAL_FAILURE(openAndPost());
    // An expense bill without a partner: 30 and 1.5 on two subjects of one class, and 31.5 out of
    // cash to match them.
    const qint64 id = bills->saveMaster(173, 3, QString(), QString(), 31.5);
    ASSERT_GT(id, 0);
    ASSERT_GE(bills->saveMoneyLine(id, 173, 1001, QStringLiteral("000040000300005"), QString(), 30), 0);
    ASSERT_GE(bills->saveMoneyLine(id, 173, 1001, QStringLiteral("000040000300006"), QString(), 1.5), 0);
    ASSERT_GE(bills->saveMoneyLine(id, 173, 1010, posttest::kCash, QString(), 31.5), 0);
    ASSERT_EQ(bills->post(id, 173).code, 0);
    cacheParams(QStringLiteral("1"));
    ycb::LoadSystemAccountIDs();
    // The sum is asked for by grid column object, so the column index is turned into one first.
    const auto footer = [](const TfrmQueryAccountSubject& w, int col) { return w.MainGrid->GetColSumText(w.MainGrid->GetColByColIndex(col)); };

    QPointer<TfrmQueryAccountSubject> t = openYear(QLatin1Char('T'));
    ASSERT_TRUE(t);
    const int total = rowOfText(*t, 1, stmtText("资产总计："));
    ASSERT_GT(total, 0);
    QStringList shown;
    // The four amount columns; 1 and 4 hold names. The order is kept in shown, because the printed
    // figures are compared by position.
    for (int col : {2, 3, 5, 6}) {
        shown << footer(*t, col);
        EXPECT_FALSE(shown.last().isEmpty()) << col;
        // The footer must equal the total row. Adding every row would count the accounts, their
        // parents and the total itself again.
        EXPECT_DOUBLE_EQ(ParseFloat(shown.last()), ParseFloat(t->MainGrid->Cells(col, total))) << "column " << col;
    }
    EXPECT_GT(ParseFloat(shown[0]), 0);
    // 打印 of the generated layout: its totals line carries the footer's figures.
    const QStringList printed = testsupport::PrintedTotalsLine([&] {
        // No answers are queued, as printing should ask nothing; a message that does appear is
        // recorded and fails the next check with its text.
        ScopedMessageAnswers messages;
        t->ToolItem(QStringLiteral("tbPrint"))->trigger();
        EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(QStringLiteral("|")).toStdString();
    });
    // Fatal, because the loop below uses the same index in both lists.
    ASSERT_EQ(printed.size(), shown.size()) << printed.join(QStringLiteral("|")).toStdString();
    for (qsizetype i = 0; i < shown.size(); ++i)
        EXPECT_DOUBLE_EQ(ParseFloat(printed[i]), ParseFloat(shown[i])) << printed[i].toStdString();
    t->close();

    QPointer<TfrmQueryAccountSubject> e = openYear(QLatin1Char('E'));
    ASSERT_TRUE(e);
    // An id starts with its parent's id and grows by five characters a level: 00004, then
    // 0000400003, then 000040000300005.
    const int cls = rowOfAccount(*e, 1, QStringLiteral("0000400003"));
    ASSERT_GT(cls, 0);
    EXPECT_GT(rowOfAccount(*e, 1, QStringLiteral("000040000300005")), cls) << "the subjects are listed under their class";
    // The class already holds 30 + 1.5 = 31.5; adding its subjects again would give 63.
    EXPECT_DOUBLE_EQ(ParseFloat(footer(*e, 3)), 31.5);
    EXPECT_DOUBLE_EQ(ParseFloat(footer(*e, 4)), 31.5);
    e->close();

    // In these statements the top lines lie on both sides of the books, so a sum would mean
    // nothing: the footer has to be an empty text, not a zero.
    for (QChar letter : {QLatin1Char('A'), QLatin1Char('B'), QLatin1Char('S')}) {
        QPointer<TfrmQueryAccountSubject> w = openYear(letter);
        ASSERT_TRUE(w);
        EXPECT_EQ(footer(*w, 3), QString()) << letter.toLatin1();
        EXPECT_EQ(footer(*w, 4), QString()) << letter.toLatin1();
        w->close();
    }
}

// Before the books open only the opening balance sheet answers; an empty profit statement still
// shows its profit line of zeros in the first row.
TEST_F(Statements, OnlyTheOpeningSheetOpensBeforeTheBooksOpen)
{
    // No books are opened here; the flag at 0 in the client's cache is what the refusal is tested
    // on.
    cacheParams(QStringLiteral("0"));
    ycb::LoadSystemAccountIDs();
    ScopedMessageAnswers messages({QStringLiteral("myok")});
    EXPECT_FALSE(ShowAccountSubjectReport(436, QLatin1Char('T')));
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].text, stmtText("尚在期初，开账前不能查看。"));
    // The opening sheet is reached under its own number, 407, and opens where 436 was just
    // refused.
    QPointer<TfrmQueryAccountSubject> b = ShowAccountSubjectReport(407, QLatin1Char('B'));
    ASSERT_TRUE(b);
    EXPECT_EQ(b->MainGrid->ColCount(), 4);
    EXPECT_FALSE(b->ToolItem(QStringLiteral("tbDetail"))->isVisible());
    QTest::keyClick(b->MainGrid, Qt::Key_Escape);
    // A window that closes by deleteLater is destroyed only when this event is delivered. The
    // check after it accepts both outcomes: a QPointer gone null or a window merely hidden.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(b && b->isVisible()) << "Esc closes the statement";
}

// The month choice takes the closed months; one row on the left gives start = end; the period
// dates come from the table loaded once; the monthly books count the month's bills.
TEST_F(Statements, MonthChoicePeriodDatesAndMonthlyBooks)
{
    ASSERT_NO_FATAL_FAILURE(openAndPost());
    // The period is set to 3 in the server's table too, so that it agrees with the value
    // cacheParams() puts in the client.
    store::Stmt period(db->handle(), QStringLiteral("UPDATE AAAAAFH SET SubValue = '3' WHERE SubName = 'PERIOD'"));
    period.step();
    cacheParams(QStringLiteral("1"));
    int chosen = 0;
    ScopedModalHook hook([&](QDialog& d) {
        auto* m = dynamic_cast<TfrmSelectAccountMonth*>(&d);
        // A modal dialog of another kind is rejected, since it would otherwise wait for a user and
        // hang the test.
        if (!m)
            return d.reject();
        int n = 0;
        // Counts the filled rows below the heading up to the first empty one: with period 3
        // current, January and February, so 2.
        while (!m->MainGrid1->Cells(0, n + 1).isEmpty())
            ++n;
        chosen = n;
        // Row 2 is February in both lists, so the range starts and ends in month 2.
        m->MainGrid1->SetRow(2);
        m->MainGrid2->SetRow(2);
        m->tbYes->click();
    });
    QString y = QString::number(year);
    int from = 0, to = 0;
    ASSERT_TRUE(SelectAccountMonth(y, from, to));
    EXPECT_EQ(chosen, 2) << "the months before the current period are closed";
    EXPECT_EQ(from, 2);
    EXPECT_EQ(to, 2);

    QString s, e;
    int p = 2;
    ASSERT_TRUE(GetPeriodDates(year, p, s, e));
    EXPECT_EQ(s, QDate(year, 2, 1).toString(Qt::ISODate));
    // The day before 1 March gives 28 or 29 February, so the test holds in leap years.
    EXPECT_EQ(e, QDate(year, 3, 1).addDays(-1).toString(Qt::ISODate));
    p = 13;
    EXPECT_FALSE(GetPeriodDates(year, p, s, e));
    // s and e still held February's dates from the call before; a period that is not found must
    // empty them, not leave them.
    EXPECT_TRUE(s.isEmpty() && e.isEmpty());
    p = 1;
    ASSERT_TRUE(GetPeriodDates(year + 5, p, s, e)) << "the table loaded once answers any year";
    // The year asked for is five ahead, yet the date is in the opened year: the loaded table is
    // searched by period alone.
    EXPECT_EQ(s, QDate(year, 1, 1).toString(Qt::ISODate));

    QPointer<TfrmQueryMonthAccountBookInfo> books = ShowMonthCloseInfo();
    ASSERT_TRUE(books);
    const int month = QDate::currentDate().month();
    // A month's row number is the month itself. The three bills are the purchase, the sale and the
    // receipt; the opening entries are not counted.
    EXPECT_EQ(books->MainGrid->Cells(4, month), QStringLiteral("3")) << "this month's three posted bills";
    EXPECT_EQ(books->MainGrid->Cells(1, 1), QStringLiteral("%1年1月").arg(year));
    books->close();
}

// Books opened on 1 December: their first accounting period is December, and 现金银行统计 and the
// profit report say so, not "1月".
TEST_F(Statements, APeriodIsLabelledByItsCalendarMonth)
{
    md = posttest::seedAccountSet(*db, 1);
    store::Stmt reopen(db->handle(), QStringLiteral("UPDATE AAAAAFH SET SubValue = '0' WHERE SubName = 'INIOVER'"));
    reopen.step();
    bills = std::make_unique<posttest::BillClient>(std::make_unique<wire::InProcessChannel>(srv->openInProcessSession()));
    ASSERT_TRUE(bills->login());
    // Last year, so that a December opening lies in the past on whatever day the test runs.
    const int opened = year - 1;
    ASSERT_EQ(bills->call(1035, {QStringLiteral("00000"), QStringLiteral("00001"), opened, QDate(opened, 12, 1).toString(Qt::ISODate), 1, 0})
                  .last()
                  .toInt(),
              0);
    // Written out here because cacheParams() would store this year and period 3, while this test
    // needs last year and period 1.
    SetSysParamEntry(0, QStringLiteral("INIOVER"), QStringLiteral("1"));
    SetSysParamEntry(1, QStringLiteral("FiscalYear"), QString::number(opened));
    SetSysParamEntry(2, QStringLiteral("Period"), QStringLiteral("1"));
    for (const auto& [right, letter] : {std::pair{425, QChar('C')}, {436, QChar('S')}}) {
        QPointer<TfrmQueryAccountSubject> w = ShowAccountSubjectReport(right, letter);
        ASSERT_TRUE(w) << letter.toLatin1();
        // Period 1 began on 1 December, so the label must come from the period's date; the bare
        // period number would give 1月.
        EXPECT_EQ(w->edtPeriod->text(), QStringLiteral("12月")) << letter.toLatin1();
        EXPECT_EQ(w->edtFiscalYear->text(), QStringLiteral("%1年").arg(opened));
        w->close();
    }
}

} // namespace

namespace {

// The department tables on journal lines booked to departments: a class carries its subtree,
// each row its total, money without a department goes to 其它部门; a bill's department keeps its
// column alone; one account twice gives a profit line of zeros.
TEST_F(Statements, DepartmentTablesRollUpTheAccountTree)
{
    md = posttest::seedAccountSet(*db, 1);
    cacheParams(QStringLiteral("1"));
    ycb::LoadSystemAccountIDs();
    QString sales, store;
    schema::insertTreeRow(*db, QStringLiteral("AAAAABS"), QStringLiteral("00000"), {{QStringLiteral("LongName"), stmtText("销售部")}}, &sales);
    schema::insertTreeRow(*db, QStringLiteral("AAAAABS"), QStringLiteral("00000"), {{QStringLiteral("LongName"), stmtText("仓储部")}}, &store);
    const QString freight = QStringLiteral("000040000300005"), discount = QStringLiteral("000040000300006");
    // Cash expense bills posted with their departments: freight and a discount for sales, freight
    // for the store, and a discount booked under no department.
    bills = std::make_unique<posttest::BillClient>(std::make_unique<wire::InProcessChannel>(srv->openInProcessSession()));
    ASSERT_TRUE(bills->login());
    // Sales has 30 + 1.5 = 31.5, the store 20 and no department 5, together 56.5; these are the
    // figures checked below.
    const struct {
        QString branch;
        QList<QPair<QString, double>> lines;
    } expenses[] = {{sales, {{freight, 30}, {discount, 1.5}}}, {store, {{freight, 20}}}, {QString(), {{discount, 5}}}};
    for (const auto& e : expenses) {
        // The client keeps this department for the bills that follow, so it is set before each
        // master is saved and cleared after the loop.
        bills->department = e.branch;
        double total = 0;
        for (const auto& [account, amount] : e.lines)
            total += amount;
        const qint64 id = bills->saveMaster(173, 3, QString(), QString(), total);
        ASSERT_GT(id, 0);
        for (const auto& [account, amount] : e.lines)
            ASSERT_GE(bills->saveMoneyLine(id, 173, 1001, account, QString(), amount), 0);
        // The cash line equals the sum of the expense lines.
        ASSERT_GE(bills->saveMoneyLine(id, 173, 1010, posttest::kCash, QString(), total), 0);
        ASSERT_EQ(bills->post(id, 173).code, 0) << e.branch.toStdString();
    }
    bills->department.clear();
    // The report asks for its dates in a modal window; the hook answers with the whole current
    // year and rejects other dialogs.
    ScopedModalHook period([](QDialog& d) {
        if (auto* p = dynamic_cast<TfrmSelectDateWindow*>(&d)) {
            p->dtpStartDate->setDate(QDate(QDate::currentDate().year(), 1, 1));
            p->dtpEndDate->setDate(QDate(QDate::currentDate().year(), 12, 31));
            return p->btnOK->click();
        }
        d.reject();
    });
    QPointer<TfrmQueryDepartmentFareDetail> w = ShowDepartmentFareDetail(452, QString());
    ASSERT_TRUE(w);
    // Finds a table row by account id, which stands in the last or the last but one field. The
    // loop leaves out row 0 and the final two rows; value() gives an empty string where a row is
    // too short for the second look.
    const auto row = [&](const QString& id) {
        for (int r = 1; r <= w->Table.size() - 3; ++r)
            if (w->Table[r].last() == id || w->Table[r].value(w->Table[r].size() - 2) == id)
                return r;
        return -1;
    };
    ASSERT_EQ(w->MainGrid->Cells(3, 0).isEmpty(), false);
    EXPECT_EQ(w->MainGrid->GridCol(3)->Caption(), stmtText("销售部"));
    EXPECT_EQ(w->MainGrid->GridCol(5)->Caption(), stmtText("其它部门"));
    const int cls = row(QStringLiteral("0000400003"));
    const int leaf = row(discount);
    ASSERT_GT(cls, 0);
    ASSERT_GT(leaf, 0);
    EXPECT_EQ(w->MainGrid->Cells(3, cls), QStringLiteral("31.50")) << "the class carries its subtree";
    EXPECT_EQ(w->MainGrid->Cells(4, cls), QStringLiteral("20.00"));
    EXPECT_EQ(w->MainGrid->Cells(5, cls), QStringLiteral("5.00"));
    EXPECT_EQ(w->MainGrid->Cells(2, cls), QStringLiteral("56.50"));
    // The discount alone: 1.5 for sales and 5 without a department.
    EXPECT_EQ(w->MainGrid->Cells(2, leaf), QStringLiteral("6.50"));
    w->close();

    QPointer<TfrmQueryDepartmentFareDetail> one = ShowDepartmentFareDetail(452, store);
    ASSERT_TRUE(one);
    EXPECT_EQ(one->MainGrid->ColCount(), 1 + 4) << "the bill's department, the others and the totals";
    EXPECT_EQ(one->MainGrid->GridCol(3)->Caption(), stmtText("仓储部"));
    one->close();

    // Freight is passed as both accounts, so the profit line subtracts it from itself: 50 - 50 =
    // 0, where 50 is the 30 of sales and the 20 of the store.
    QPointer<TfrmQueryDeptManageList> ops = ShowDeptManageList(freight, freight, stmtText("部门利润分布表"), QStringLiteral("00001"));
    ASSERT_TRUE(ops);
    EXPECT_EQ(ops->windowTitle(), stmtText("部门利润分布表"));
    EXPECT_EQ(ops->MainGrid->GridCol(3)->Caption(), stmtText("所有部门|销售部"));
    EXPECT_EQ(ops->MainGrid->Cells(1, 2), stmtText("【利润】"));
    EXPECT_EQ(ops->MainGrid->Cells(2, 2), QStringLiteral("0.0000"));
    EXPECT_EQ(ops->MainGrid->Cells(2, 1), QStringLiteral("50.0000"));
    ops->close();
}

} // namespace
