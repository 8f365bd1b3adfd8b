// The money queries against an in-process server whose journals real postings wrote: the aging
// sections and the opening add up to the balance at the cut-off, before + within = after around a
// period, the day groups and the limits are kept per operator and company and bad input stores
// nothing; then the windows as a user opens them from the main menu: the aging with edited day
// groups, the stock age allocating the outflow to the oldest inflow, the partner transactions'
// class walk and the partner analysis with its limits.
#include "tests/support/InProcessLogin.h"

#include "app/MenuTargets.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "controls/grid/tests/GridAllTexts.h"
#include "forms/DateRangeDialog.h"
#include "forms/FormsSetup.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/Settings.h"
#include "core/lookup/BillLookups.h"
#include "core/lookup/RecordLookups.h"
#include "core/util/NumberUtils.h"
#include "masterdata/select/uSelectBasic.h"
#include "queries/ledgers/uQueryDetailAccountBook.h"
#include "queries/money/uEditAccountYearAnalyse.h"
#include "queries/money/uEditComeAndGoClient.h"
#include "queries/money/uEditPayAndReceiveRange.h"
#include "queries/money/uEditPayReceiveUpperSetup.h"
#include "queries/money/uQueryAccountYearRep.h"
#include "queries/money/uQueryComeAndGoAnaly.h"
#include "queries/money/uQueryBalanceAccordBill.h"
#include "queries/money/uQueryMakeInvoice.h"
#include "queries/money/uQueryMoneyLinkWare.h"
#include "queries/money/uQuerySalsInvoiceStat.h"
#include "queries/money/uQueryReceivePayDateSect.h"
#include "queries/stock/uSelectAccountType.h"
#include "server/posting/tests/BillClient.h"
#include "wire/Message.h"
#include "shell/MainWindow.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QPushButton>
#include <QtCore/QTimer>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// Decodes the literal as UTF-8, because the captions, partner names and messages compared here are
// Chinese and QLatin1String would turn their bytes into other characters. Plain ASCII texts go
// through QStringLiteral instead.
QString u(const char* s) { return QString::fromUtf8(s); }
// Dates are counted back from today, so a posting keeps its place among the aging sections on
// whatever day the test runs. The text is yyyy-MM-dd. A negative count gives a later day:
// daysAgo(-1) is tomorrow, which the stock age test uses as a section starting after its cut-off.
QString daysAgo(int n) { return QDate::currentDate().addDays(-n).toString(Qt::ISODate); }

// The fixture holds two clients of one server. The login from the base class serves the windows,
// while the bill client has its own session and does the postings and the direct numbered calls.
// GoogleTest builds a new fixture for each test, so SetUp seeds the partners again and no test may
// count on bills of another.
class MoneyQueries : public testsupport::InProcessLogin {
protected:
    // The steps build on each other: the environment, the server and login, the seeded account
    // set, the extra partners and then the bill client. The partners are written straight into the
    // database rather than through a client call.
    void SetUp() override
    {
        // Comes before the server and the login start, so that code reading the variable from then
        // on gets the temporary directory, which QTemporaryDir removes together with the fixture.
        qputenv("YCB_HOME", home.path().toUtf8());
        InstallMessageForms();
        // A failed ASSERT inside a helper returns from that helper alone. The macro passes the
        // failure on and ends SetUp here, as the lines below dereference the database and the
        // server.
        ASSERT_NO_FATAL_FAILURE(startAndLogin(posttest::kSet, u("测试")));
        ycb::LoadSystemAccountIDs();
        md = posttest::seedAccountSet(*db, 2);
        // Writes the new row's ID into cls, which the next two inserts pass as their parent; hence
        // the class has to come first. The result is a class below the root "00000" with two
        // customers under it, which the class filter, the class sums and the walk with Enter and
        // Esc rely on.
        schema::insertTreeRow(*db, QStringLiteral("AAAAABY"), QStringLiteral("00000"), {{QStringLiteral("LongName"), u("批发客户")}}, &cls);
        schema::insertTreeRow(*db, QStringLiteral("AAAAABY"), cls,
                              {{QStringLiteral("LongName"), u("客户丙")}, {QStringLiteral("CodeName"), QStringLiteral("C-3")}}, &first);
        schema::insertTreeRow(*db, QStringLiteral("AAAAABY"), cls,
                              {{QStringLiteral("LongName"), u("客户丁")}, {QStringLiteral("CodeName"), QStringLiteral("C-4")}}, &second);
        // A second session on the same in-process server, with its own login. Rows prepared by
        // call() are fetched over this channel, so the windows' queries on the other session do
        // not get mixed up with them.
        bills = std::make_unique<posttest::BillClient>(std::make_unique<wire::InProcessChannel>(srv->openInProcessSession()));
        ASSERT_TRUE(bills->login());
        SetSysParamEntry(0, QStringLiteral("INIOVER"), QStringLiteral("1"));
    }
    // Takes things down in the reverse of their dependence: windows first, then the objects they
    // left for deferred deletion, then the bill client and the login. A window destroyed after
    // stopClient() would run its destructor without a session.
    void TearDown() override
    {
        if (main) {
            // subWindowList() returns a list of its own, so deleting the subwindows inside the
            // loop does not disturb the iteration. They go before the main window, and the global
            // pointer to the MDI area is cleared before the area it points to is destroyed.
            for (QMdiSubWindow* sub : main->MdiArea()->subWindowList())
                delete sub;
            SetMainMdiArea(nullptr);
            main.reset();
        }
        // No event loop runs here, so objects handed to deleteLater() by a closed window would
        // stay alive. Sending the DeferredDelete events by hand destroys them while the session
        // still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        bills.reset();
        stopClient();
        // The parameter cache is not a member of the fixture and would outlive it, so it is
        // emptied for the next test to start from its own account set.
        ClearSysParamCache();
    }

    // The history of the tests: the supplier sold us 80 (ten of the second goods) 110 days ago;
    // the first customer bought 300 a hundred days ago, 200 forty-five days ago and 50 five days
    // ago, and paid 120 twenty days ago; the second bought 40 two days ago.
    void postHistory()
    {
        // The purchase goes first and brings in ten pieces, which cover the four single pieces
        // sold below and leave 6. The balances the tests count on follow from these lines: the
        // first customer owes 300 + 200 + 50 - 120 = 430, the second 40, and we owe the supplier
        // 80.
        post(112, md.supplier, 80, daysAgo(110), 10, 1);
        post(115, first, 300, daysAgo(100), 1, 1);
        post(115, first, 200, daysAgo(45), 1, 1);
        post(115, first, 50, daysAgo(5), 1, 1);
        receipt(first, 120, daysAgo(20));
        post(115, second, 40, daysAgo(2), 1, 1);
    }
    // Saves the head, adds one goods line and posts; the tests use 112 for a purchase and 115 for
    // a sale. The quantity must not be zero, as the price is the amount divided by it: 80 for 10
    // pieces gives a price of 8. The ASSERTs leave this helper only, so a caller that cannot go on
    // after a failure wraps the call in ASSERT_NO_FATAL_FAILURE.
    void post(int type, const QString& partner, double amount, const QString& date, double qty = 1, int goods = 0)
    {
        const qint64 id = bills->saveMaster(type, 3, partner, md.warehouse, amount, 0, date);
        ASSERT_GT(id, 0);
        ASSERT_GE(bills->saveGoodsLine(id, type, partner, md.warehouse, posttest::GoodsLine{md.goods[goods], qty, amount / qty, amount}), 0);
        ASSERT_EQ(bills->post(id, type).code, 0) << type << " " << date.toStdString();
        // Reached only when the bill was posted; after a failure the field still holds the bill
        // before it.
        lastBill = id;
    }
    // A money bill of type 171 has no warehouse and no goods, just one line that puts the amount
    // into the cash account. Posted, it lowers what the partner owes by that amount, so a receipt
    // appears in the aging as a negative movement on its own day.
    void receipt(const QString& partner, double amount, const QString& date)
    {
        const qint64 id = bills->saveMaster(171, 3, partner, QString(), amount, 0, date);
        ASSERT_GT(id, 0);
        ASSERT_GE(bills->saveMoneyLine(id, 171, 1001, posttest::kCash, partner, amount), 0);
        ASSERT_EQ(bills->post(id, 171).code, 0);
        lastBill = id;
    }
    QVariantList call(int disp, const QVariantList& args) { return bills->call(disp, args); }
    // The server hands the arguments back with its answer code in the last one. That is why the
    // argument lists end in a spare 0: leave it out and the code would be read from a real
    // argument.
    int result(int disp, const QVariantList& args) { return call(disp, args).last().toInt(); }
    // The rows the last call prepared on a provider.
    wire::Packet pulled(const QString& provider = QStringLiteral("QueryProvider"))
    {
        // Asks over the channel call() uses, so it gets what that session prepared last; pull
        // before making the next call. A reply without a packet becomes an empty one, so a refused
        // call can be checked as having 0 rows.
        wire::Request q;
        q.kind = wire::Request::Kind::Pull;
        q.provider = provider;
        const wire::Reply r = bills->channel().call(q);
        return r.packet.value_or(wire::Packet());
    }
    static QVariant field(const wire::Packet& p, int row, const char* name)
    {
        for (int i = 0; i < p.fields.size(); ++i)
            if (p.fields[i].name == QLatin1String(name))
                return p.rows.value(row).value(i);
        return {};
    }
    // Gives the first row with that LongName, or -1. The names looked for are different for each
    // seeded partner, and the callers assert on the index before they read amounts from it.
    static int rowOfName(const wire::Packet& p, const QString& name)
    {
        for (int r = 0; r < p.rows.size(); ++r)
            if (field(p, r, "LongName").toString() == name)
                return r;
        return -1;
    }
    // Reads the balance kept on the partner's own row directly from the database. It serves as the
    // second source against which the sums worked out from the journal are compared.
    double cache(const QString& partner, const char* column)
    {
        return scalar(QStringLiteral("SELECT %1 FROM AAAAABY WHERE SelfID = '%2'").arg(QLatin1String(column), partner)).toDouble();
    }

    // The main window as a user meets it after login.
    void openMain()
    {
        // The lookups and the menu targets are registered before the window exists and before the
        // first item is triggered, so click() finds its actions connected to something.
        InstallSelectBasic();
        RegisterMenuTargets();
        main = std::make_unique<TfrmMainWindow>();
        main->FormCreate();
        // The area belongs to the main window, so it can be published only after FormCreate. From
        // here on the query windows opened from the menu become its subwindows, where topWindow()
        // searches for them.
        SetMainMdiArea(main->MdiArea());
        main->show();
        main->Timer1->stop(); // the session is already logged in
    }
    // trigger() runs the menu handler at once, with its modal dialogs inside it, so the hook that
    // answers them has to be in place before this is called. QAction ignores trigger() while
    // disabled; the second ASSERT makes that a named failure rather than a window that silently
    // did not open.
    void click(const char* item)
    {
        QAction* a = main->FindItem(QString::fromLatin1(item));
        ASSERT_TRUE(a) << item;
        ASSERT_TRUE(a->isEnabled()) << item;
        a->trigger();
    }
    // Walks the subwindows from the latest created to the oldest, as subWindowList() lists them in
    // creation order by default. With two windows of one class open, the one just opened is
    // returned. No match gives nullptr, which the tests assert on.
    template <class W>
    W* topWindow()
    {
        const QList<QMdiSubWindow*> subs = main->MdiArea()->subWindowList();
        for (auto it = subs.crbegin(); it != subs.crend(); ++it)
            if (auto* w = qobject_cast<W*>((*it)->widget()))
                return w;
        return nullptr;
    }
    // Menu item `item` opened over the last 120 days (the filter dialog confirmed, any other
    // refused): the window of type W on top then.
    template <class W>
    QPointer<W> openOverPeriod(const char* item)
    {
        // The hook lives until this function returns and answers the dialogs in whatever order
        // they come. A dialog of another type is rejected, since an unanswered one would keep its
        // modal loop, and so the test, waiting.
        ScopedModalHook hook([&](QDialog& d) {
            if (auto* period = dynamic_cast<TfrmSelectDateWindow*>(&d)) {
                period->dtpStartDate->setDate(QDate::currentDate().addDays(-120));
                period->dtpEndDate->setDate(QDate::currentDate());
                return period->btnOK->click();
            }
            if (auto* term = dynamic_cast<TfrmFilterInvoiceQueryTerm*>(&d))
                return term->btnOK->click();
            d.reject();
        });
        click(item);
        // If click() failed, its ASSERT ended click() alone and this line still runs; the caller
        // then finds a null pointer, or an earlier window of the class, and checks for both.
        // QPointer turns null when the window is deleted, so a test may close it and go on holding
        // the variable.
        return QPointer<W>(topWindow<W>());
    }
    // Starts at row 1 because row 0 holds the captions. The first match wins and -1 means none, so
    // callers assert that the result is above 0. The column is the position in the grid, not the
    // fixed index that GetGridCell takes.
    static int gridRowOf(const TStringExGrid& g, int col, const QString& text)
    {
        for (int r = 1; r < g.RowCount(); ++r)
            if (g.Cells(col, r) == text)
                return r;
        return -1;
    }

    QTemporaryDir home;
    posttest::MasterData md;
    std::unique_ptr<posttest::BillClient> bills;
    std::unique_ptr<TfrmMainWindow> main;
    // The IDs that insertTreeRow gave the class and its two customers, filled in SetUp and used as
    // the partner in bills and in conditions.
    QString cls, first, second;
    // The ID of the bill posted last, whether by post() or by receipt(). A test that settles a
    // sale with a receipt must copy the sale's ID before it makes the receipt.
    qint64 lastBill = 0;
};

// The eight default groups of 30 days and the last reaching back to the start, as the window
// derives them from a cut-off.
QList<QPair<QString, QString>> defaultSections(const QString& cutOff)
{
    // The newest section comes first. The start of one section is the end of the next, and a
    // section excludes its start day and includes its end day, so no movement is counted twice.
    // From today they are (30 days ago, today], (60, 30] and so on; seven of them reach back 210
    // days, and the eighth takes the rest.
    QList<QPair<QString, QString>> out;
    QString to = cutOff;
    for (int i = 0; i < 8; ++i) {
        const QString from = AgingSectionFrom(to, i == 7 ? 99999 : 30);
        out.append({from, to});
        to = from;
    }
    return out;
}

// Per partner the sections plus the opening come to the balance at the cut-off; the sections
// hold the net movement of their days; the payables side reads the payable account.
TEST_F(MoneyQueries, AgingSectionsAndOpeningAddUpToTheBalanceAtTheCutOff)
{
    ASSERT_NO_FATAL_FAILURE(postHistory());
    // The figures follow from postHistory. At today's cut-off the newest 30 days hold the sale of
    // 50 and the receipt of 120, so -70. At a cut-off 30 days ago both are still to come: the
    // balance is 300 + 200 = 500, and the newest section holds the sale of forty-five days ago.
    // The supplier's 80 lies 110 days back, so the newest section is 0.
    const struct {
        int kind;
        QString partner;
        int cutOffDaysAgo;
        double balance;
        double newest; // what the most recent 30 days hold
    } cases[] = {
        {101, first, 0, 430, 50 - 120},
        {101, first, 30, 500, 200},
        {101, second, 0, 40, 40},
        {102, md.supplier, 0, 80, 0},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.kind * 1000 + k.cutOffDaysAgo);
        const QString name = scalar(QStringLiteral("SELECT LongName FROM AAAAABY WHERE SelfID = '%1'").arg(k.partner)).toString();
        double sum = 0;
        int listed = -1;
        const auto sections = defaultSections(daysAgo(k.cutOffDaysAgo));
        QList<wire::Packet> perSection;
        QStringList froms;
        for (int j = 0; j < sections.size(); ++j) {
            // Kind and side go together: 101 with side 1 for receivables, 102 with side 2 for
            // payables. The sections are asked for one at a time here, to have something to
            // compare the single call below with.
            ASSERT_GE(result(1154, {posttest::kAdmin, posttest::kCompany, k.kind, QStringLiteral("DATE"), sections[j].first, sections[j].second,
                                    QString(), QString(), k.kind == 101 ? 1 : 2, QString(), 0}),
                      0);
            const wire::Packet p = pulled();
            perSection << p;
            froms << sections[j].first;
            // The first section fixes the number of rows and the later ones are held to it. The
            // comparison by row index further down needs the lists to agree, even in partners that
            // did not move in a section.
            if (listed < 0)
                listed = int(p.rows.size());
            EXPECT_EQ(p.rows.size(), listed) << "every call of one load lists the same partners";
            const int r = rowOfName(p, name);
            ASSERT_GE(r, 0);
            sum += field(p, r, "SumTo").toDouble();
            if (j == 0)
                EXPECT_DOUBLE_EQ(field(p, r, "SumTo").toDouble(), k.newest);
        }
        // INIT takes no dates. It gives the opening: what the kept balance holds beyond the
        // journal's movements. Posting wrote both here, so the opening of these partners is 0 and
        // the sections alone come to the balance, for example 50 - 120 + 200 + 300 = 430.
        ASSERT_GE(result(1154, {posttest::kAdmin, posttest::kCompany, k.kind, QStringLiteral("INIT"), QString(), QString(), QString(),
                                QString(), k.kind == 101 ? 1 : 2, QString(), 0}),
                  0);
        const wire::Packet init = pulled();
        ASSERT_EQ(init.rows.size(), listed);
        sum += field(init, rowOfName(init, name), "SumTo").toDouble();
        EXPECT_NEAR(sum, k.balance, 1e-9);
        // The partner's row keeps today's balance and no earlier one, so this comparison makes
        // sense at today's cut-off only.
        if (k.cutOffDaysAgo == 0)
            EXPECT_NEAR(sum, cache(k.partner, k.kind == 101 ? "ReceiveSumTo" : "PayableSumTo"), 1e-9) << "the balance the books keep";

        // All sections at once list the same partners with what each section and the opening give.
        ASSERT_GE(result(1154, {posttest::kAdmin, posttest::kCompany, k.kind, QStringLiteral("AGES"), froms.join(u','), daysAgo(k.cutOffDaysAgo),
                                QString(), QString(), k.kind == 101 ? 1 : 2, QString(), 0}),
                  0);
        const wire::Packet all = pulled();
        // AGES gets the starts of the sections joined by commas, newest first, and the cut-off as
        // the end of the first; the other ends follow from the starts. Its rows are compared with
        // the earlier packets by index, which also checks that both forms list the partners in the
        // same order.
        ASSERT_EQ(all.rows.size(), listed);
        for (int r = 0; r < listed; ++r) {
            EXPECT_EQ(field(all, r, "LongName"), field(init, r, "LongName"));
            EXPECT_EQ(field(all, r, "SumTo").toDouble(), field(init, r, "SumTo").toDouble());
            // The columns are numbered from 0 for the newest section, while SumTo without a number
            // is the opening. EXPECT_EQ is used instead of EXPECT_NEAR: the single call has to
            // give the very same numbers as the separate ones.
            for (int j = 0; j < perSection.size(); ++j)
                EXPECT_EQ(field(all, r, qPrintable(QStringLiteral("SumTo%1").arg(j))).toDouble(), field(perSection[j], r, "SumTo").toDouble())
                    << "section " << j;
        }
    }

    // Choosing the class lists its partners only.
    const qint64 classIndex = scalar(QStringLiteral("SELECT IndexID FROM AAAAABY WHERE SelfID = '%1'").arg(cls)).toLongLong();
    // The choice is sent twice, as the class's IndexID and as a condition on the parent's ID, the
    // two forms a chosen class has in this call. Two rows come back, the customers below the
    // class; the customer seeded with the account set lies outside it.
    ASSERT_GE(result(1154, {posttest::kAdmin, posttest::kCompany, 101, QStringLiteral("INIT"), QString(), QString(), QString::number(classIndex),
                            QStringLiteral("A.ParentID LIKE '%1%'").arg(cls), 1, QString(), 0}),
              0);
    const wire::Packet chosen = pulled();
    EXPECT_EQ(chosen.rows.size(), 2);
    EXPECT_EQ(rowOfName(chosen, u("客户甲")), -1);
}

// Conditions that are not what the dialog writes, dates that are not dates and unknown kinds or
// operations are refused; nothing is prepared.
TEST_F(MoneyQueries, AgingAmountsRefuseWhatTheDialogNeverSends)
{
    // The IDs and the class condition arrive as pieces of SQL text, so the cases append another
    // clause, a second statement and a closing bracket to them. The others look nearly right: a
    // month 13, kind 104 just after the known ones, and ALLOUT, which works for goods (103) and is
    // refused for partners.
    const struct {
        const char* what;
        int kind;
        const char* op;
        QString from, to, ids, classes;
    } cases[] = {
        {"a condition beyond the class", 101, "INIT", {}, {}, {}, QStringLiteral("A.ParentID LIKE '00001%' OR 1=1")},
        {"a statement in the condition", 101, "INIT", {}, {}, {}, QStringLiteral("A.ParentID LIKE '0'; DELETE FROM AAAAABY; --%'")},
        {"an ID that is not a number", 101, "INIT", {}, {}, QStringLiteral("1) OR (1=1"), {}},
        {"a date that is not a date", 101, "DATE", QStringLiteral("2026-13-01"), QStringLiteral("x"), {}, {}},
        {"an unknown operation", 101, "DROP", {}, {}, {}, {}},
        {"an unknown kind", 104, "INIT", {}, {}, {}, {}},
        {"no outflow of partners", 101, "ALLOUT", daysAgo(0), daysAgo(0), {}, {}},
    };
    // Counted before the calls, so that a DELETE carried out from the second case would show up as
    // a smaller number at the end, whatever code the call had answered.
    const int partners = scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAABY")).toInt();
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        EXPECT_EQ(result(1154, {posttest::kAdmin, posttest::kCompany, k.kind, QLatin1String(k.op), k.from, k.to, k.ids, k.classes, 1,
                                QString(), 0}),
                  -1);
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAABY")).toInt(), partners) << "the partners are all still there";
}

// The groups are kept per operator, company and kind in their order; 'D' answers above 0 so the
// dialog's adds follow; bad groups are refused and store nothing.
TEST_F(MoneyQueries, DayGroupsAreKeptPerOperatorCompanyAndKind)
{
    // One call number serves three operations: "S" prepares the kept groups and answers how many
    // there are, "D" removes them and "A" appends one. "S" answers -1 instead of 0 when there are
    // none, which tells the dialog to use its defaults.
    const auto groups = [this](const QString& company, int kind, const QVariant& title, const QVariant& days, const char* op) {
        return result(1153, {posttest::kAdmin, company, kind, title, days, QLatin1String(op), 0});
    };
    EXPECT_EQ(groups(posttest::kCompany, 101, QString(), 0, "S"), -1) << "none kept: the dialog offers its defaults";
    // "D" answers 1 though nothing was stored yet. The dialog treats an answer above 0 as the
    // signal to go on with its adds, so the very first save depends on this.
    EXPECT_EQ(groups(posttest::kCompany, 101, QString(), 0, "D"), 1);
    EXPECT_EQ(groups(posttest::kCompany, 101, u("1至10天"), 10, "A"), 0);
    EXPECT_EQ(groups(posttest::kCompany, 101, u("11天以上"), 99999, "A"), 0);
    // Each case misses by one thing. The title has 51 characters against a limit of 50, and
    // 4294967296 is 2 to the power of 32, which would become 0 if it were cut down to 32 bits.
    const struct {
        const char* what;
        int kind;
        QVariant title, days;
        const char* op;
    } refused[] = {
        {"an empty title", 101, QString(), 5, "A"},
        {"a title over 50 characters", 101, QString(51, QLatin1Char('x')), 5, "A"},
        {"a negative day count", 101, u("负"), -1, "A"},
        {"a day count that is text", 101, u("文字"), QStringLiteral("abc"), "A"},
        {"a day count beyond an integer", 101, u("大"), 4294967296.0, "A"},
        {"an unknown kind", 104, u("x"), 5, "A"},
        {"an unknown operation", 101, u("x"), 5, "X"},
    };
    for (const auto& k : refused) {
        SCOPED_TRACE(k.what);
        EXPECT_EQ(groups(posttest::kCompany, k.kind, k.title, k.days, k.op), -1);
    }
    // Still the two groups added above, after seven refused calls. They are read back in the order
    // they were added, which matters because a group's first day is worked out from the groups
    // before it.
    EXPECT_EQ(groups(posttest::kCompany, 101, QString(), 0, "S"), 2);
    const wire::Packet p = pulled();
    ASSERT_EQ(p.rows.size(), 2);
    EXPECT_EQ(field(p, 0, "Title").toString(), u("1至10天"));
    EXPECT_EQ(field(p, 0, "Day").toInt(), 10);
    EXPECT_EQ(field(p, 1, "Day").toInt(), 99999);
    // The next two calls change one part of the key each. The answer -1 shows that neither kind
    // 102 nor the other company sees the groups stored for kind 101.
    EXPECT_EQ(groups(posttest::kCompany, 102, QString(), 0, "S"), -1) << "another kind";
    EXPECT_EQ(groups(QStringLiteral("00002"), 101, QString(), 0, "S"), -1) << "another company";
    EXPECT_EQ(groups(posttest::kCompany, 101, QString(), 0, "D"), 1);
    EXPECT_EQ(groups(posttest::kCompany, 101, QString(), 0, "S"), -1);
}

// Around a period: before + within = after on each account, after = the balance now when the
// period reaches today; a class row sums its partners; what the receivable is over the limit.
TEST_F(MoneyQueries, DateSectionsBeforeAndWithinMakeAfter)
{
    ASSERT_NO_FATAL_FAILURE(postHistory());
    // A receivable limit of 400 against a balance of 430, so that the column for the excess has
    // something to show: 30. The payable limit stays 0.
    ASSERT_EQ(result(1041, {posttest::kAdmin, posttest::kCompany, first, 400.0, 0.0, 0}), 0);
    // The two ends put the sale of five days ago outside the period and then inside it. What lay
    // before the period, and the balance now, must be the same in both passes.
    for (const int toDaysAgo : {10, 0}) {
        SCOPED_TRACE(toDaysAgo);
        ASSERT_GE(result(30015, {posttest::kAdmin, posttest::kCompany, daysAgo(50), daysAgo(toDaysAgo), 0}), 0);
        const wire::Packet p = pulled();
        for (int r = 0; r < p.rows.size(); ++r) {
            // Runs the same check over the receivable and the payable columns of each row, class
            // rows included: before plus within has to give after.
            for (const auto& [before, within, after] : {std::tuple{"BeforeReceiveSumTo", "BillReceiveSumTo", "LaterReceiveSumTo"},
                                                        std::tuple{"BeforePayableSumTo", "BillPayableSumTo", "LaterPayableSumTo"}})
                EXPECT_NEAR(field(p, r, before).toDouble() + field(p, r, within).toDouble(), field(p, r, after).toDouble(), 1e-9)
                    << field(p, r, "LongName").toString().toStdString() << " " << after;
            // A NodeSum of 0 marks a partner, a higher one a class. The period reaching today
            // leaves no movement after it, so the balance after the period has to equal the one
            // kept on the partner's row.
            if (toDaysAgo == 0 && field(p, r, "NodeSum").toInt() == 0) {
                EXPECT_NEAR(field(p, r, "LaterReceiveSumTo").toDouble(), field(p, r, "ReceiveSumTo").toDouble(), 1e-9);
                EXPECT_NEAR(field(p, r, "LaterPayableSumTo").toDouble(), field(p, r, "PayableSumTo").toDouble(), 1e-9);
            }
        }
        const int c = rowOfName(p, u("客户丙"));
        ASSERT_GE(c, 0);
        EXPECT_DOUBLE_EQ(field(p, c, "BeforeReceiveSumTo").toDouble(), 300);
        // The period starts 50 days ago, which leaves the sale of 300 before it. Up to ten days
        // ago it holds 200 - 120 = 80; up to today the sale of 50 joins in and makes it 130.
        EXPECT_DOUBLE_EQ(field(p, c, "BillReceiveSumTo").toDouble(), toDaysAgo == 10 ? 200 - 120 : 200 - 120 + 50);
        EXPECT_DOUBLE_EQ(field(p, c, "ReceiveSumTo").toDouble(), 430);
        EXPECT_DOUBLE_EQ(field(p, c, "ReceiveLimit").toDouble(), 400);
        // The excess is 430 - 400 = 30 in both passes, because it is measured from the balance now
        // and not from the one at the end of the period.
        EXPECT_DOUBLE_EQ(field(p, c, "OverReceiveSumTo").toDouble(), 30);
        const int k = rowOfName(p, u("批发客户"));
        ASSERT_GE(k, 0);
        EXPECT_GT(field(p, k, "NodeSum").toInt(), 0);
        // 430 of the first customer and 40 of the second. The 300 below comes from the first
        // alone, as the second bought nothing before the period.
        EXPECT_DOUBLE_EQ(field(p, k, "ReceiveSumTo").toDouble(), 470) << "the class sums its two partners";
        EXPECT_DOUBLE_EQ(field(p, k, "BeforeReceiveSumTo").toDouble(), 300);
    }
    EXPECT_EQ(result(30015, {posttest::kAdmin, posttest::kCompany, daysAgo(1), daysAgo(10), 0}), -1) << "a period ending before it starts";
    EXPECT_EQ(result(30015, {posttest::kAdmin, posttest::kCompany, QStringLiteral("x"), daysAgo(0), 0}), -1);
}

// The partner analysis: the start balance and the period's movements come to the balance now;
// limits are stored per partner and company, and bad limits store nothing.
TEST_F(MoneyQueries, PartnerAnalysisAddsUpAndLimitsAreChecked)
{
    ASSERT_NO_FATAL_FAILURE(postHistory());
    // The limits are QVariants, so that texts, NaN and infinity can be sent just as they are. The
    // last three cases carry proper limits but a wrong owner: a class instead of a partner, a
    // partner that does not exist and an empty company.
    const struct {
        const char* what;
        QString company, partner;
        QVariant receive, pay;
    } refused[] = {
        {"a negative limit", posttest::kCompany, first, -1.0, 0.0},
        {"a limit beyond the books", posttest::kCompany, first, 100000000.0, 0.0},
        {"not a number", posttest::kCompany, first, std::nan(""), 0.0},
        {"infinite", posttest::kCompany, first, 0.0, INFINITY},
        {"a text", posttest::kCompany, first, QStringLiteral("many"), 0.0},
        {"a class", posttest::kCompany, cls, 10.0, 10.0},
        {"no such partner", posttest::kCompany, QStringLiteral("9999999999"), 10.0, 10.0},
        {"no company", QString(), first, 10.0, 10.0},
    };
    for (const auto& k : refused) {
        SCOPED_TRACE(k.what);
        EXPECT_EQ(result(1041, {posttest::kAdmin, k.company, k.partner, k.receive, k.pay, 0}), -1);
    }
    // Looks at the table itself, since an answer of -1 alone would not show whether a row had been
    // written before the refusal.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAABW WHERE ReceiveLimit <> 0 OR PayableLimit <> 0")).toInt(), 0);
    ASSERT_EQ(result(1041, {posttest::kAdmin, posttest::kCompany, first, 400.0, 25.5, 0}), 0);

    ASSERT_GE(result(1071, {posttest::kAdmin, posttest::kCompany, daysAgo(50), daysAgo(0), 0}), 0);
    const wire::Packet p = pulled();
    const int c = rowOfName(p, u("客户丙"));
    ASSERT_GE(c, 0);
    const auto f = [&](int r, const char* n) { return field(p, r, n).toDouble(); };
    // The period begins 50 days ago: the sale of 300 is in the start balance, the sales of 200 and
    // 50 make 250 in two bills, and the receipt gives 120. Together 300 + 250 - 120 = 430, the
    // balance now.
    EXPECT_DOUBLE_EQ(f(c, "InitReceiveSumToD"), 300);
    EXPECT_DOUBLE_EQ(f(c, "SellSumTo"), 250);
    EXPECT_DOUBLE_EQ(f(c, "SellReceiveSumTo"), 120);
    EXPECT_DOUBLE_EQ(f(c, "Sell"), 2);
    EXPECT_DOUBLE_EQ(f(c, "ReceiveLimit"), 400);
    EXPECT_DOUBLE_EQ(f(c, "PayableLimit"), 25.5);
    for (int r = 0; r < p.rows.size(); ++r) {
        // Checked for each row listed: start, sales, other income and increases count up, receipts
        // and discounts given count down. The payable side below mirrors this with purchases,
        // expenses and payments. A movement that landed in no column would leave a difference
        // here.
        EXPECT_NEAR(f(r, "InitReceiveSumToD") + f(r, "SellSumTo") + f(r, "OtherIncomeSumTo") - f(r, "SellReceiveSumTo")
                        - f(r, "SellPreferentialSumTo") + f(r, "ReceiveAddSumTo"),
                    f(r, "ReceiveSumTo"), 1e-9);
        EXPECT_NEAR(f(r, "InitPayableSumToD") + f(r, "BuySumTo") + f(r, "ExpenseSumTo") - f(r, "BuyPayoutSumTo") - f(r, "BuyPreferentialSumTo")
                        + f(r, "PayoutAddSumTo"),
                    f(r, "PayableSumTo"), 1e-9);
    }
    const int s = rowOfName(p, u("供应商乙"));
    ASSERT_GE(s, 0);
    EXPECT_DOUBLE_EQ(f(s, "InitPayableSumToD"), 80) << "bought before the period";
    EXPECT_DOUBLE_EQ(f(s, "Sell"), 0);
}

// A journal row's day is its first ten characters against the period's days: a day with its
// time falls on its day, a row without a day in no section, a day stored as a number or a blob
// after every day. The partner analysis, the date sections and the aging each sum them so.
TEST_F(MoneyQueries, AJournalRowsDayIsItsFirstTenCharacters)
{
    // The rows below are written with the receivable account's own ID, which comes from the system
    // accounts loaded in SetUp. An empty one would attach them to no account, so it is checked
    // first.
    const QString receive = ycb::SystemAccountID(QStringLiteral("ACCOUNT_SHOULD_RECEIVE_ID"));
    ASSERT_FALSE(receive.isEmpty());
    const QString from = daysAgo(50), to = daysAgo(10);
    // The period runs from 50 to 10 days ago. Rows 901 lie on its first day, 902 on its last with
    // a time, 903 late on the day before it and 904 on the day after it. Bill 905 has no day, 906
    // an integer and 907 a blob. The amounts are powers of two: a sum of 39 can only be 1 + 2 + 4
    // + 32.
    const struct {
        QVariant day;
        double amount; // each a bit of its own, so that a sum names its rows
        qint64 bill;
    } rows[] = {
        {from, 1, 901},
        {from + QStringLiteral(" 23:59:59"), 2, 901},
        {to + QStringLiteral(" 08:00:00"), 4, 902},
        {daysAgo(51) + QStringLiteral(" 23:59:59"), 8, 903},
        {daysAgo(9), 16, 904},
        {QVariant(), 32, 905},
        {20260101, 64, 906},
        {QByteArray("2026"), 128, 907},
    };
    for (const auto& r : rows) {
        // The rows go straight into the journal, because posting a bill would not produce a
        // missing day, a number or a blob. The balance kept on the partner is therefore read from
        // the answer, and the expectations are written relative to it.
        store::Stmt ins(db->handle(), QStringLiteral("INSERT INTO AAAAAAN (BillID, BillType, Date, CompanyID, AccountID, ClientID, SumTo) "
                                                     "VALUES (?, 115, ?, ?, ?, ?, ?)"));
        ins.bindAll({r.bill, r.day, posttest::kCompany, receive, second, r.amount});
        // step() tells whether a row came back. An INSERT returns none, so false is the expected
        // result, and the error text is checked separately to tell success from failure.
        ASSERT_FALSE(ins.step()) << ins.error().toStdString();
        ASSERT_TRUE(ins.error().isEmpty()) << ins.error().toStdString();
    }
    const double all = 255;
    // A lambda that returns a value cannot use ASSERT, which returns void, hence EXPECT. If the
    // partner were missing, the index would be -1 and field() would give empty values rather than
    // read outside the packet.
    const auto row = [&](const wire::Packet& p) {
        const int r = rowOfName(p, u("客户丁"));
        EXPECT_GE(r, 0);
        return r;
    };

    ASSERT_GE(result(30015, {posttest::kAdmin, posttest::kCompany, from, to, 0}), 0);
    const wire::Packet sections = pulled();
    const int s = row(sections);
    const double now = field(sections, s, "ReceiveSumTo").toDouble();
    // The balance before is the one now less everything from the first day on. Of the 255 only the
    // 8 of the day before the period stays, so now - 247 remains.
    EXPECT_DOUBLE_EQ(field(sections, s, "BeforeReceiveSumTo").toDouble(), now - all + 8);
    // What lies within is the difference between after and before. The 32 without a day is taken
    // off for the start balance but not for the end balance, so it ends up here: 1 + 2 + 4 + 32 =
    // 39.
    EXPECT_DOUBLE_EQ(field(sections, s, "BillReceiveSumTo").toDouble(), 1 + 2 + 4 + 32) << "the row without a day is neither before nor after";

    ASSERT_GE(result(1071, {posttest::kAdmin, posttest::kCompany, from, to, 0}), 0);
    const wire::Packet analysis = pulled();
    const int a = row(analysis);
    // This query sums the rows whose day lies in the period, so the row without a day is left out
    // and 7 remains, against 39 in the date sections.
    EXPECT_DOUBLE_EQ(field(analysis, a, "SellSumTo").toDouble(), 1 + 2 + 4);
    EXPECT_DOUBLE_EQ(field(analysis, a, "Sell").toDouble(), 2) << "bills 901 and 902";
    // Takes off the 7 of the period and the 16, 64 and 128 after it, 215 in all. The 32 without a
    // day stays in the start balance here.
    EXPECT_DOUBLE_EQ(field(analysis, a, "InitReceiveSumToD").toDouble(), now - (1 + 2 + 4 + 16 + 64 + 128));

    // (from, to] and the section before it, (two days earlier, from].
    ASSERT_GE(result(1154, {posttest::kAdmin, posttest::kCompany, 101, QStringLiteral("AGES"), from + QLatin1Char(',') + daysAgo(52), to,
                            QString(), QString(), 1, QString(), 0}),
              0);
    const wire::Packet aging = pulled();
    const int g = row(aging);
    // A section excludes its start, so the two rows of the day 50 days ago are not in it. The row
    // on its last day counts in spite of its time: the comparison stops after ten characters.
    EXPECT_DOUBLE_EQ(field(aging, g, "SumTo0").toDouble(), 4);
    // The section from 52 to 50 days ago ends with the day the first one excluded, and so takes
    // its 1 and 2, plus the 8 of the day between.
    EXPECT_DOUBLE_EQ(field(aging, g, "SumTo1").toDouble(), 1 + 2 + 8);
    // The opening takes off the whole journal, the dayless row and those after the cut-off
    // included, so that a section is not counted in it a second time.
    EXPECT_DOUBLE_EQ(field(aging, g, "SumTo").toDouble(), now - all);
}

// ---- the windows from the menu

// Answers the aging option dialog: records the captions and day counts it opened with, sets day
// counts, then confirms or cancels.
struct AgingAnswer {
    // Both lists grow with each dialog answered, so a second opening needs a fresh AgingAnswer.
    // They hold the rows without the caption row, which makes index 0 the first group, while the
    // keys of setDays are grid rows and start at 1.
    QStringList openedCaptions, openedDays;
    QMap<int, QString> setDays;
    bool confirm = true;
    void operator()(TfrmEditAccountAgingOption& d)
    {
        // Reads the rows before anything is set, so the lists show what the dialog itself offered:
        // its defaults or the stored groups.
        for (int r = 1; r < d.GridTitle->RowCount(); ++r) {
            openedCaptions << d.GridTitle->Cells(0, r);
            openedDays << d.GridTitle->Cells(1, r);
        }
        for (auto it = setDays.cbegin(); it != setDays.cend(); ++it) {
            // Moves to the row before writing into it, as a user would, so that the cell being
            // changed is also the current one.
            d.GridTitle->SetRow(it.key());
            d.GridTitle->SetCells(1, it.key(), it.value());
        }
        (confirm ? d.bbYesClick : d.bbExitClick)->click();
    }
};

// 应收账龄分析 from the menu: the defaults, a first group edited to 10 days gives the captions that
// follow from it; the totals and the ratio row; the groups are stored and offered next time.
TEST_F(MoneyQueries, ReceivablesAgingFromTheMenuWithEditedGroups)
{
    ASSERT_NO_FATAL_FAILURE(postHistory());
    openMain();
    AgingAnswer answer;
    answer.setDays = {{1, QStringLiteral("10")}};
    {
        // The hook stands before the click, because the option dialog opens inside it. Its block
        // ends right after, and later dialogs get a hook of their own.
        ScopedModalHook hook([&](QDialog& d) {
            if (auto* a = dynamic_cast<TfrmEditAccountAgingOption*>(&d))
                return answer(*a);
            d.reject();
        });
        ASSERT_NO_FATAL_FAILURE(click("menu_bz_236"));
    }
    // What the dialog offered before the edit: seven groups of 30 days end at day 210, and the
    // last is open from 211.
    EXPECT_EQ(answer.openedCaptions.value(0), u("1至30天"));
    EXPECT_EQ(answer.openedCaptions.value(6), u("181至210天"));
    EXPECT_EQ(answer.openedCaptions.value(7), u("211天以上"));
    auto* w = topWindow<TfrmQueryAccountAgingAnalysis>();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), u("应收款账龄分析"));
    ASSERT_EQ(w->GroupCount, 8);
    EXPECT_EQ(w->MainGrid->GridCol(1)->Caption(), u("客户编号"));
    // With 10 days in the first group, each later one begins 20 days earlier than by default: 11
    // to 40, 41 to 70 and so on, the last from 10 + 6 * 30 + 1 = 191. Columns 3 to 10 hold the
    // eight groups, followed by the opening and the total.
    EXPECT_EQ(w->MainGrid->GridCol(3)->Caption(), u("1至10天"));
    EXPECT_EQ(w->MainGrid->GridCol(4)->Caption(), u("11至40天"));
    EXPECT_EQ(w->MainGrid->GridCol(10)->Caption(), u("191天以上"));
    EXPECT_EQ(w->MainGrid->GridCol(11)->Caption(), u("期初"));
    EXPECT_EQ(w->MainGrid->GridCol(12)->Caption(), u("合计"));
    EXPECT_FALSE(w->ToolItem(QStringLiteral("tbDetail"))->isVisible());
    const int row = gridRowOf(*w->MainGrid, 2, u("客户丙"));
    ASSERT_GT(row, 0);
    // The cells are compared with text from the same rounding function the amounts go through,
    // kind 3 for money, so the test does not fix the number of decimals itself. The later stock
    // age test uses kind 1 for quantities.
    EXPECT_EQ(w->MainGrid->Cells(3, row), RoundByKindText(3, 50)) << "the last ten days";
    EXPECT_EQ(w->MainGrid->Cells(4, row), RoundByKindText(3, -120)) << "the receipt of twenty days ago";
    // The sale of forty-five days ago falls into the third group, 41 to 70 days. By the default
    // groups it would have been in the second.
    EXPECT_EQ(w->MainGrid->Cells(5, row), RoundByKindText(3, 200));
    EXPECT_EQ(w->MainGrid->Cells(12, row), RoundByKindText(3, 430)) << "the row adds up to the balance";
    const int total = gridRowOf(*w->MainGrid, 2, u("合计"));
    ASSERT_GT(total, 0);
    EXPECT_EQ(w->MainGrid->Cells(2, total + 1), u("比率%"));
    // Both customers together, 430 + 40 = 470. The ratio row directly below relates each column to
    // this figure, so the total column itself shows 100.
    EXPECT_EQ(w->MainGrid->Cells(12, total), RoundByKindText(3, 430 + 40));
    EXPECT_EQ(w->MainGrid->Cells(12, total + 1), RoundByKindText(3, 100));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM SRV_AgingGroup WHERE UserID = '00000' AND CompanyID = '00001' AND Kind = 101")).toInt(),
              8);
    // Seq keeps the order of the groups, and offset 1 is the second. Its stored title is the
    // caption worked out from the edited first group, not the default one.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Title FROM SRV_AgingGroup WHERE Kind = 101 ORDER BY Seq LIMIT 1 OFFSET 1")).toString(),
              u("11至40天"));

    // 查询 again offers what was stored; cancelling keeps the window as it is.
    AgingAnswer again;
    again.confirm = false;
    {
        ScopedModalHook hook([&](QDialog& d) {
            if (auto* a = dynamic_cast<TfrmEditAccountAgingOption*>(&d))
                return again(*a);
            d.reject();
        });
        // Runs the query button of the window already open, so the dialog appears a second time
        // and reads the stored groups; this answer cancels it.
        w->ToolItem(QStringLiteral("tbQuery"))->trigger();
    }
    EXPECT_EQ(again.openedDays.value(0), QStringLiteral("10"));
    EXPECT_EQ(again.openedCaptions.value(1), u("11至40天"));
    EXPECT_EQ(w->MainGrid->Cells(12, row), RoundByKindText(3, 430));

    // Cancelling the first dialog opens nothing.
    const int before = int(main->MdiArea()->subWindowList().size());
    {
        ScopedModalHook hook([&](QDialog& d) { d.reject(); });
        ASSERT_NO_FATAL_FAILURE(click("menu_bz_235"));
    }
    EXPECT_EQ(int(main->MdiArea()->subWindowList().size()), before);
}

// The captions follow the day counts; an empty row keeps its caption and is not saved; an
// over-large count is refused with the message and replaced, and the rows after it keep theirs.
TEST_F(MoneyQueries, DayGroupCaptionsFollowTheCounts)
{
    // The dialog is built directly with kind 102 and is not executed, so no modal hook is needed.
    // The kind alone selects the title and the caption of the partner button.
    TfrmEditAccountAgingOption d(102);
    EXPECT_EQ(d.windowTitle(), u("应付款账龄分析"));
    EXPECT_EQ(d.bbSelect->text(), u("选择供应商"));
    d.LoadAgingGroups();
    ASSERT_TRUE(d.RefreshAgingCaptions());
    EXPECT_EQ(d.GridTitle->Cells(0, 8), u("211天以上"));
    // Row 1 covers days 1 to 30. Row 2, now empty, adds no days, so row 3 with its 5 days starts
    // at 31 as well and ends at 35. The two captions overlap, which does no harm as the empty row
    // is not saved.
    d.GridTitle->SetCells(1, 2, QString());
    d.GridTitle->SetCells(1, 3, QStringLiteral("5"));
    ASSERT_TRUE(d.RefreshAgingCaptions());
    EXPECT_EQ(d.GridTitle->Cells(0, 2), u("31至60天")) << "an empty row keeps its caption";
    EXPECT_EQ(d.GridTitle->Cells(0, 3), u("31至35天")) << "and the next continues from the rows before it";
    {
        ScopedMessageAnswers messages({QStringLiteral("myok")});
        // One more than the largest 32-bit integer. The refresh stops at this row, puts 2147483647
        // in its place, shows the message and answers false.
        d.GridTitle->SetCells(1, 4, QStringLiteral("2147483648"));
        d.GridTitle->SetCells(1, 5, QStringLiteral("7"));
        EXPECT_FALSE(d.RefreshAgingCaptions());
        ASSERT_EQ(messages.shown().size(), 1);
        EXPECT_EQ(messages.shown()[0].text, u("请输入小于2147483647的数值！"));
    }
    EXPECT_EQ(d.GridTitle->Cells(1, 4), QStringLiteral("2147483647"));
    // Left over from the refresh before: 30 and 5 days, then row 4 with 30 days up to day 65, and
    // row 5 with 30 from day 66. The 7 just entered has not reached the caption yet.
    EXPECT_EQ(d.GridTitle->Cells(0, 5), u("66至95天")) << "the rows after it are not processed";
    // Confirming works on the replaced count and succeeds. Eight rows less the empty second one
    // leave seven to store.
    d.bbYesClick->click();
    EXPECT_TRUE(d.OK);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM SRV_AgingGroup WHERE Kind = 102")).toInt(), 7) << "the empty row is not saved";
}

// 商品库龄分析 in one call: per goods, what each section keeps once the outflow up to the cut-off
// is taken from the oldest inflow first, the outflow left untaken and the stock now, as the
// window used to work them out from the outflow, each section's inflow and the stock now.
TEST_F(MoneyQueries, StockAgeInOneCallKeepsWhatTheSectionsWouldKeep)
{
    // Goods 1 comes in 10, 8 and 5 (on the day the default groups' second section ends) and goes
    // out 15 and, today, 2; goods 2 comes in 4 only.
    post(112, md.supplier, 100, daysAgo(100), 10, 0);
    // The purchases have different unit prices, 10, 12 and 10, so quantities and amounts are used
    // up at different rates and have to be followed separately.
    post(112, md.supplier, 96, daysAgo(40), 8, 0);
    post(112, md.supplier, 50, daysAgo(30), 5, 0);
    post(112, md.supplier, 48, daysAgo(60), 4, 1);
    post(115, md.customer, 300, daysAgo(5), 15, 0);
    // Today's sale is what the later cut-offs leave out: three days ago the outflow was 15, today
    // it is 17.
    post(115, md.customer, 60, daysAgo(0), 2, 0);
    // One separate call, turned into a map from the goods' ID to quantity and amount. Stock
    // queries send 0 as the side. EXPECT is used because ASSERT cannot leave a lambda with a
    // return value; a refused call would show in the comparisons below.
    const auto goods = [&](const char* op, const QString& from, const QString& to, const QString& stock) {
        EXPECT_GE(result(1154, {posttest::kAdmin, posttest::kCompany, 103, QLatin1String(op), from, to, QString(), QString(), 0, stock, 0}), 0)
            << op;
        QHash<QString, std::pair<double, double>> out;
        const wire::Packet p = pulled();
        for (int r = 0; r < p.rows.size(); ++r)
            out.insert(field(p, r, "SelfID").toString(), {field(p, r, "Quantity").toDouble(), field(p, r, "SumTo").toDouble()});
        return out;
    };
    // The day lists are the input of the window's dialog, newest group first. A group of 0 days
    // starts where it ends and holds nothing. At the cut-off 50 days ago no sale had been made, so
    // the inflow of 10 and 4 is kept whole, while the stock now is still 6 and 4: the two need not
    // agree at an earlier cut-off.
    const struct {
        const char* what;
        int cutOffDaysAgo;
        QList<int> days;
        QString stock;
    } cases[] = {
        {"the default groups", 0, {30, 30, 30, 30, 30, 30, 30, 99999}, QString()},
        {"a cut-off before today's sale, a group of no days", 3, {10, 0, 50, 99999}, QString()},
        {"a cut-off before most of it", 50, {30, 30, 30, 30, 30, 30, 30, 99999}, QString()},
        {"one warehouse", 0, {45, 99999}, md.warehouse},
        {"no groups", 0, {}, QString()},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        const QString cut = daysAgo(k.cutOffDaysAgo);
        QStringList froms, tos;
        QString to = cut;
        // The assignment inside the expression moves the end along. With 45 and 99999 days from
        // today, the ends are today and 45 days ago, the starts 45 days ago and the beginning.
        for (int d : k.days) {
            tos << to;
            froms << (to = AgingSectionFrom(to, d));
        }
        // The separate calls, the outflow taken from the oldest section first.
        QHash<QString, std::pair<double, double>> left = goods("ALLOUT", cut, cut, k.stock);
        // Outflow comes back negative. It is turned positive here, so that taking the smaller of
        // outflow and inflow below works.
        for (auto& l : left)
            l = {-l.first, -l.second};
        const int n = int(froms.size());
        QHash<QString, std::vector<double>> kept;
        // Runs from the highest index, the oldest section, down to the newest. In the other
        // direction the newest goods would be used up first, and the age of the stock would come
        // out too high.
        for (int j = n - 1; j >= 0; --j) {
            const QHash<QString, std::pair<double, double>> inflow = goods("DATE", froms[j], tos[j], k.stock);
            for (auto it = inflow.cbegin(); it != inflow.cend(); ++it) {
                const QString& id = it.key();
                const std::pair<double, double>& in = it.value();
                // One row per goods, with the quantity of section j at 2 * j and its amount next
                // to it. resize() fills new places with 0 and leaves existing ones, so a section
                // without inflow stays 0 and the repeated call is harmless.
                std::vector<double>& row = kept[id];
                row.resize(size_t(2 * n));
                // Goods that never went out have no entry yet; operator[] adds one with zeros, and
                // nothing is taken from their inflow.
                std::pair<double, double>& l = left[id];
                // For goods 1 and the default groups from today, 17 went out. The section with the
                // 100-day-old purchase gives its 10 and leaves 7 to take; the section from 31 to
                // 60 days holds 8 + 5 = 13, gives 7 and keeps 6. The amount is taken in the same
                // way but by its own remainder.
                const double takenQty = std::min(l.first, in.first), takenSum = std::min(l.second, in.second);
                l.first -= takenQty;
                l.second -= takenSum;
                row[size_t(2 * j)] = in.first - takenQty;
                row[size_t(2 * j + 1)] = in.second - takenSum;
            }
        }
        const QHash<QString, std::pair<double, double>> now = goods("INIT", QString(), QString(), k.stock);

        ASSERT_GE(result(1154, {posttest::kAdmin, posttest::kCompany, 103, QStringLiteral("AGES"), froms.join(QLatin1Char(',')), cut, QString(),
                                QString(), 0, k.stock, 0}),
                  0);
        const wire::Packet ages = pulled();
        // The single call has to list the goods that INIT lists. Together with the lookup by ID
        // for each row, an equal count means the same set.
        ASSERT_EQ(ages.rows.size(), now.size()) << "the goods that moved there";
        for (int r = 0; r < ages.rows.size(); ++r) {
            const QString id = field(ages, r, "SelfID").toString();
            SCOPED_TRACE(id.toStdString());
            ASSERT_TRUE(now.contains(id));
            double keptQty = 0;
            for (int j = 0; j < n; ++j) {
                // Goods may be listed without any inflow in the sections, for instance when there
                // are none. The default vector of zeros stands in for them.
                const std::vector<double> row = kept.value(id, std::vector<double>(size_t(2 * n)));
                EXPECT_NEAR(field(ages, r, QStringLiteral("Quantity%1").arg(j).toLatin1().constData()).toDouble(), row[size_t(2 * j)], 1e-9) << j;
                EXPECT_NEAR(field(ages, r, QStringLiteral("SumTo%1").arg(j).toLatin1().constData()).toDouble(), row[size_t(2 * j + 1)], 1e-9) << j;
                keptQty += row[size_t(2 * j)];
            }
            EXPECT_NEAR(field(ages, r, "KeptQuantity").toDouble(), keptQty, 1e-9);
            // What is left of the outflow after the oldest to the newest section have been used
            // up. It stays above 0 when more went out than the sections brought in; with no groups
            // it is the entire outflow.
            EXPECT_NEAR(field(ages, r, "LeftQuantity").toDouble(), left.value(id).first, 1e-9);
            EXPECT_NEAR(field(ages, r, "LeftSumTo").toDouble(), left.value(id).second, 1e-9);
            EXPECT_NEAR(field(ages, r, "Quantity").toDouble(), now.value(id).first, 1e-9);
            EXPECT_NEAR(field(ages, r, "SumTo").toDouble(), now.value(id).second, 1e-9);
        }
    }
    // Goods 1 today: of 10, 8 and 5 the outflow of 17 leaves 6 of the newest inflow.
    ASSERT_GE(result(1154, {posttest::kAdmin, posttest::kCompany, 103, QStringLiteral("AGES"), daysAgo(30) + QStringLiteral(",0001-01-01"),
                            daysAgo(0), QString(), QString(), 0, QString(), 0}),
              0);
    const wire::Packet today = pulled();
    int r = 0;
    // Searches by SelfID, because rowOfName() compares the long name. If the loop runs to the end,
    // the ASSERT below stops the test before a row outside the packet is read.
    while (r < today.rows.size() && field(today, r, "SelfID").toString() != md.goods[0])
        ++r;
    ASSERT_LT(r, today.rows.size());
    // The purchase of 5 is exactly 30 days old, and a section does not include its start day, so
    // it belongs to the older section.
    EXPECT_DOUBLE_EQ(field(today, r, "Quantity0").toDouble(), 0) << "nothing came in the last 30 days";
    EXPECT_DOUBLE_EQ(field(today, r, "Quantity1").toDouble(), 6) << "the 5 of its last day and 1 of the 8";
    EXPECT_DOUBLE_EQ(field(today, r, "Quantity").toDouble(), 6);

    // Sections that are not days or do not run back from the cut-off are refused.
    const struct {
        const char* what;
        QString froms, cut;
        int kind;
    } refused[] = {
        {"a section that is not a day", daysAgo(30) + QStringLiteral(",x"), daysAgo(0), 103},
        {"a section after the one before it", daysAgo(30) + QLatin1Char(',') + daysAgo(10), daysAgo(0), 103},
        {"a section after the cut-off", daysAgo(-1), daysAgo(0), 103},
        {"a cut-off that is not a day", daysAgo(30), QStringLiteral("2026-02-30"), 103},
        {"a partners' section after the one before it", daysAgo(30) + QLatin1Char(',') + daysAgo(10), daysAgo(0), 101},
        {"a partners' cut-off that is not a day", daysAgo(30), QStringLiteral("x"), 101},
    };
    for (const auto& k : refused) {
        SCOPED_TRACE(k.what);
        // The starts must be real dates that run back in time from the cut-off. The cases break
        // this with a text, a start later than the one before it, tomorrow as a start and the 30th
        // of February, and the last two repeat it for partners, where the side argument is 1.
        EXPECT_EQ(result(1154, {posttest::kAdmin, posttest::kCompany, k.kind, QStringLiteral("AGES"), k.froms, k.cut, QString(), QString(),
                                k.kind == 101 ? 1 : 0, QString(), 0}),
                  -1);
    }
}

// 商品库龄分析: the outflow is taken from the oldest inflow first; what is left is the stock now.
TEST_F(MoneyQueries, StockAgeTakesTheOutflowFromTheOldestInflow)
{
    // Out of 10 and then 8 pieces 15 go out: the older ten are gone, 5 of the eight follow, and 3
    // remain, equal to the stock now.
    post(112, md.supplier, 100, daysAgo(100), 10);
    post(112, md.supplier, 96, daysAgo(40), 8);
    post(115, md.customer, 300, daysAgo(5), 15);
    openMain();
    {
        ScopedModalHook hook([&](QDialog& d) {
            if (auto* a = dynamic_cast<TfrmEditAccountAgingOption*>(&d)) {
                EXPECT_EQ(a->windowTitle(), u("商品库龄分析"));
                EXPECT_EQ(a->pnlTitle->title(), u("库龄日期分组"));
                EXPECT_TRUE(a->edtStockName->isVisibleTo(a));
                return a->bbYesClick->click();
            }
            d.reject();
        });
        ASSERT_NO_FATAL_FAILURE(click("menu_bz_244"));
    }
    auto* w = topWindow<TfrmQueryAccountAgingAnalysis>();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), u("商品库龄分析"));
    EXPECT_EQ(w->lblStockName->text(), u("全部仓库"));
    ASSERT_EQ(w->GroupCount, 8);
    const int n = w->GroupCount;
    // Stock columns come in pairs of quantity and amount from column 6 on, so group j starts at 6
    // + 2 * j. After eight groups the total pair stands at 22 and the current stock at 24. The bar
    // in a caption separates the upper heading from the lower one.
    EXPECT_EQ(w->MainGrid->GridCol(6)->Caption(), u("1至30天|数量"));
    EXPECT_EQ(w->MainGrid->GridCol(6 + 2 * n)->Caption(), u("合计|数量"));
    EXPECT_EQ(w->MainGrid->GridCol(8 + 2 * n)->Caption(), u("当前库存|数量"));
    const int row = gridRowOf(*w->MainGrid, 5, u("商品1"));
    ASSERT_GT(row, 0);
    EXPECT_EQ(w->MainGrid->Cells(1, row), u("全部仓库"));
    // Group 3 is the fourth section, 91 to 120 days, in which the purchase of a hundred days ago
    // lies.
    EXPECT_EQ(w->MainGrid->Cells(6 + 2 * 3, row), RoundByKindText(1, 0)) << "91 to 120 days: all ten taken";
    EXPECT_EQ(w->MainGrid->Cells(6 + 2 * 1, row), RoundByKindText(1, 3)) << "31 to 60 days: three of eight left";
    EXPECT_EQ(w->MainGrid->Cells(6 + 2 * n, row), RoundByKindText(1, 3));
    EXPECT_EQ(w->MainGrid->Cells(8 + 2 * n, row), RoundByKindText(1, 3)) << "the stock now";

    // 明细账 of the row: the goods' ledger.
    w->MainGrid->SetRow(row);
    {
        ScopedModalHook hook([](QDialog& d) {
            if (auto* period = dynamic_cast<TfrmSelectDateWindow*>(&d))
                return period->btnOK->click();
            d.reject();
        });
        w->ToolItem(QStringLiteral("tbDetail"))->trigger();
    }
    auto* ledger = topWindow<TfrmQueryDetailAccountBook>();
    ASSERT_TRUE(ledger);
    // The ledger is not read here; the test checks the request it was opened with: the goods of
    // the row, and the root ID as the warehouse because the aging was made over the whole stock.
    EXPECT_EQ(ledger->Request.Kind, QLatin1Char('P'));
    EXPECT_EQ(ledger->Request.GoodsID, md.goods[0]);
    EXPECT_EQ(ledger->Request.StockID, QStringLiteral("00000")) << "all warehouses";
}

// 单位往来查询: the period, the class walk with Enter and Esc, the sections of a partner, the
// refused reconciliation of a class and the balance filter.
TEST_F(MoneyQueries, PartnerTransactionsFromTheMenu)
{
    ASSERT_NO_FATAL_FAILURE(postHistory());
    openMain();
    {
        ScopedModalHook hook([&](QDialog& d) {
            if (auto* period = dynamic_cast<TfrmSelectDateWindow*>(&d)) {
                // This period leaves out both the sale of a hundred days ago and the one of five
                // days ago, so that before, within, after and now come out as four different
                // figures.
                period->dtpStartDate->setDate(QDate::currentDate().addDays(-50));
                period->dtpEndDate->setDate(QDate::currentDate().addDays(-10));
                return period->btnOK->click();
            }
            d.reject();
        });
        ASSERT_NO_FATAL_FAILURE(click("menu_bz_707"));
    }
    auto* w = topWindow<TfrmQueryReceivePayDateSect>();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), u("单位往来查询"));
    EXPECT_EQ(w->MainGrid->ColCount(), 20);
    EXPECT_EQ(w->MainGrid->GridCol(10)->Caption(), u("本期|本期增加"));
    EXPECT_FALSE(w->ToolItem(QStringLiteral("tbEdit"))->isVisible());
    const int c = gridRowOf(*w->MainGrid, 2, u("批发客户"));
    ASSERT_GT(c, 0);
    // The arrow marks a row with partners below it, the one Enter can open.
    EXPECT_TRUE(w->MainGrid->Cells(0, c).endsWith(u(" ↓")));
    {
        // The reconciliation needs a single partner. With the class row current the button shows a
        // message, which has to be answered by the scoped object or the modal box would wait.
        ScopedMessageAnswers messages({QStringLiteral("myok")});
        w->MainGrid->SetRow(c);
        w->ToolItem(QStringLiteral("tbBalance"))->trigger();
        ASSERT_EQ(messages.shown().size(), 1);
        EXPECT_EQ(messages.shown()[0].text, u("往来对账必须选择一个单位, 现在选择的是某一类单位!"));
    }
    w->MainGrid->SetRow(c);
    // The key goes to the grid itself. Enter on the class row replaces the list by the partners
    // below the class and raises Level from 1 to 2.
    QTest::keyClick(w->MainGrid, Qt::Key_Return);
    EXPECT_EQ(w->Level, 2);
    const int p = gridRowOf(*w->MainGrid, 2, u("客户丙"));
    ASSERT_GT(p, 0);
    // 300 before, 200 - 120 = 80 within and 380 after; the sale of 50 five days ago then brings
    // the balance now to 430.
    EXPECT_EQ(w->MainGrid->Cells(8, p), RoundByKindText(3, 300));
    EXPECT_EQ(w->MainGrid->Cells(10, p), RoundByKindText(3, 80));
    EXPECT_EQ(w->MainGrid->Cells(12, p), RoundByKindText(3, 380));
    EXPECT_EQ(w->MainGrid->Cells(14, p), RoundByKindText(3, 430));
    EXPECT_EQ(w->MainGrid->Cells(19, p), RoundByKindText(3, 0)) << "no limit, nothing over it";
    // 应收款 <> 0 keeps the partner who owes; Esc goes up to the class's row.
    w->ComboBox1->setCurrentIndex(3);
    // Called directly, so the test does not depend on which signal of the combo box the window
    // listens to.
    w->BalanceFilterChanged();
    EXPECT_GT(gridRowOf(*w->MainGrid, 2, u("客户丙")), 0);
    QTest::keyClick(w->MainGrid, Qt::Key_Escape);
    EXPECT_EQ(w->Level, 1);
    // Going up has to put the class back in the row where it was before the descent, so c can be
    // used again below.
    EXPECT_EQ(gridRowOf(*w->MainGrid, 2, u("批发客户")), c);
    QTest::keyClick(w->MainGrid, Qt::Key_Escape);
    EXPECT_EQ(w->Level, 1) << "Esc at the top level does nothing";
    // Esc in a level the filter left empty (应付款 <> 0: neither owes us) closes the window.
    QPointer<TfrmQueryReceivePayDateSect> keep = w;
    w->MainGrid->SetRow(c);
    QTest::keyClick(w->MainGrid, Qt::Key_Return);
    w->ComboBox1->setCurrentIndex(4);
    w->BalanceFilterChanged();
    // Neither customer has a payable balance, so the filter empties the second level. Without a
    // row to go up from, Esc closes the window instead of returning to the class.
    QTest::keyClick(w->MainGrid, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(keep && keep->isVisible());

    // A cancelled period opens nothing.
    const int before = int(main->MdiArea()->subWindowList().size());
    {
        ScopedModalHook hook([&](QDialog& d) { d.reject(); });
        ASSERT_NO_FATAL_FAILURE(click("menu_bz_707"));
    }
    EXPECT_EQ(int(main->MdiArea()->subWindowList().size()), before);
}

// 往来单位分析: the text filter narrows the rows; a negative limit is refused with the message and
// nothing stored; a limit below the receivable marks it "√"; the amount edits take numbers only.
TEST_F(MoneyQueries, PartnerAnalysisFromTheMenuWithLimits)
{
    ASSERT_NO_FATAL_FAILURE(postHistory());
    openMain();
    {
        ScopedModalHook hook([&](QDialog& d) {
            if (auto* f = dynamic_cast<TfrmEditComeAndGoClient*>(&d)) {
                EXPECT_EQ(f->windowTitle(), u("往来单位查询"));
                // Both customers of the history carry this text in their names and the supplier
                // does not, so a missing supplier row shows that the filter reached the query.
                f->Edits[0]->setText(u("客户"));
                return f->btnOK->click();
            }
            d.reject();
        });
        ASSERT_NO_FATAL_FAILURE(click("menu_bz_172"));
    }
    auto* w = topWindow<TfrmQueryComeAndGoAnaly>();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), u("往来分析"));
    EXPECT_EQ(w->MainGrid->ColCount(), 25);
    EXPECT_EQ(gridRowOf(*w->MainGrid, 2, u("供应商乙")), -1) << "the name filter";
    const int row = gridRowOf(*w->MainGrid, 2, u("客户丙"));
    ASSERT_GT(row, 0);
    EXPECT_EQ(w->MainGrid->Cells(17, row), QStringLiteral("430"));
    EXPECT_TRUE(w->MainGrid->Cells(23, row).isEmpty()) << "no limit";

    // Opens the limit dialog on the first customer and types one value after the other until the
    // dialog accepts one. The messages shown on the way are collected for the caller.
    const auto setLimit = [&](const QStringList& receiveTries, QStringList* messages) {
        QStringList tries = receiveTries;
        ScopedModalHook hook([&](QDialog& d) {
            if (auto* l = dynamic_cast<TfrmEditPayReceiveUpperSetup*>(&d)) {
                EXPECT_EQ(l->lblClient->text(), u("客户丙"));
                // A refused value leaves the dialog open with its result unchanged, so the next
                // one can be typed into the same dialog. The answers are scoped to one attempt and
                // hence stand ready again for the next.
                while (!tries.isEmpty() && l->result() != QDialog::Accepted) {
                    l->edtReceive->setText(tries.takeFirst());
                    ScopedMessageAnswers answers({QStringLiteral("myok")});
                    l->btnOK->click();
                    *messages << answers.texts();
                }
                // When the values run out without success the dialog is cancelled here; otherwise
                // its modal loop would not end and trigger() would not return.
                if (l->result() != QDialog::Accepted)
                    l->btnCancel->click();
                return;
            }
            d.reject();
        });
        w->MainGrid->SetRow(row);
        w->ToolItem(QStringLiteral("tbEdit"))->trigger();
    };
    QStringList messages;
    setLimit({QStringLiteral("-5")}, &messages);
    EXPECT_EQ(messages, QStringList{u("应收应付款上限必须为大于或等于零的数字！")});
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAABW WHERE ReceiveLimit <> 0")).toInt(), 0);
    messages.clear();
    // Two attempts in one dialog: the nine-digit number brings up the message about the size, then
    // 400 is accepted without one. So exactly one message is expected.
    setLimit({QStringLiteral("123456789"), QStringLiteral("400")}, &messages);
    EXPECT_EQ(messages, QStringList{u("输入的数据太大, 超出系统允许范围!")});
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT ReceiveLimit FROM AAAAABW WHERE ClientID = '%1' AND CompanyID = '00001'").arg(first)).toDouble(),
                     400);
    // Looked up again, because storing a limit may fill the grid anew and move the rows. The limit
    // of 400 is below the receivable of 430, hence the mark.
    const int again = gridRowOf(*w->MainGrid, 2, u("客户丙"));
    ASSERT_GT(again, 0);
    EXPECT_EQ(w->MainGrid->Cells(21, again), QStringLiteral("400"));
    EXPECT_EQ(w->MainGrid->Cells(23, again), u("√"));

    // The range dialog's edits drop what is not part of a number.
    TfrmEditPayAndReceiveRange range;
    range.Edits[0]->clear();
    range.Edits[0]->setFocus();
    // Each typed character is judged by itself: the letters are dropped, while digits, the minus
    // and the point pass, even with the minus in the middle. Esc then empties the edit.
    QTest::keyClicks(range.Edits[0], QStringLiteral("1a-2.5x"));
    EXPECT_EQ(range.Edits[0]->text(), QStringLiteral("1-2.5"));
    QTest::keyClick(range.Edits[0], Qt::Key_Escape);
    EXPECT_TRUE(range.Edits[0]->text().isEmpty());

    // Cancelling the text filter opens nothing.
    const int before = int(main->MdiArea()->subWindowList().size());
    {
        ScopedModalHook hook([&](QDialog& d) { d.reject(); });
        ASSERT_NO_FATAL_FAILURE(click("menu_bz_172"));
    }
    EXPECT_EQ(int(main->MdiArea()->subWindowList().size()), before);
}

// The settlement details of a receipt that settled part of a sale, by period and by bill: the
// settled amount, what was open before it and what is open after it.
TEST_F(MoneyQueries, SettlementDetailsOfAReceipt)
{
    post(112, md.supplier, 80, daysAgo(110), 10, 1);
    post(115, first, 300, daysAgo(100), 1, 1);
    // Taken before the receipt is made, which overwrites lastBill.
    const qint64 sale = lastBill;
    receipt(first, 120, daysAgo(20));
    const qint64 paid = lastBill;
    // Links the receipt to the sale under the kind "M": 120 settled of 300. Posting the receipt
    // alone lowers the partner's balance but does not say which bill it paid.
    ASSERT_EQ(call(1019, {posttest::kAdmin, posttest::kCompany, QStringLiteral("M"), 2, first, sale, paid, 120.0, 300.0, 1, u("结算"), 0})
                  .last()
                  .toInt(),
              0);
    const auto details = [this](const QVariantList& args) {
        // This call goes by name instead of by number, so the request is built by a lambda run on
        // the spot. The code again sits in the last argument, but the rows wait on QueryProvider2,
        // not on pulled()'s default.
        const int r = bills->channel().call([&] {
            wire::Request q;
            q.kind = wire::Request::Kind::CallByName;
            q.name = QStringLiteral("SrvSettlementDetails");
            q.args = args;
            return q;
        }()).args.last().toInt();
        return std::pair{r, pulled(QStringLiteral("QueryProvider2"))};
    };
    // The answers differ: -2 stands for a valid question without rows, such as an earlier period
    // or the invoicing kind that has no link yet, and -1 for arguments that are refused. The bill
    // form gives the sale and its type in place of the dates.
    const struct {
        const char* what;
        QVariantList args;
        int code;
        int rows;
    } cases[] = {
        {"the period", {posttest::kAdmin, posttest::kCompany, u("M"), u("B"), 0, 0, daysAgo(30), daysAgo(0), 0}, 0, 1},
        {"the bill", {posttest::kAdmin, posttest::kCompany, u("M"), u("B"), sale, 115, QString(), QString(), 0}, 0, 1},
        {"a period before it", {posttest::kAdmin, posttest::kCompany, u("M"), u("B"), 0, 0, daysAgo(90), daysAgo(60), 0}, -2, 0},
        {"invoicing links", {posttest::kAdmin, posttest::kCompany, u("I"), u("B"), 0, 0, daysAgo(30), daysAgo(0), 0}, -2, 0},
        {"an unknown kind", {posttest::kAdmin, posttest::kCompany, u("X"), u("B"), 0, 0, daysAgo(30), daysAgo(0), 0}, -1, 0},
        {"a period that is not one", {posttest::kAdmin, posttest::kCompany, u("M"), u("B"), 0, 0, u("x"), daysAgo(0), 0}, -1, 0},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        const auto [code, p] = details(k.args);
        EXPECT_EQ(code, k.code);
        ASSERT_EQ(p.rows.size(), k.rows);
        if (k.rows) {
            EXPECT_DOUBLE_EQ(field(p, 0, "YesTotal").toDouble(), 120);
            // 300 of the sale less the 120 settled by this receipt.
            EXPECT_DOUBLE_EQ(field(p, 0, "NoTotal").toDouble(), 180);
            EXPECT_DOUBLE_EQ(field(p, 0, "SaleSumTo").toDouble(), 300);
            EXPECT_EQ(field(p, 0, "BillID").toLongLong(), paid);
        }
    }

    // 按单结算明细 from the menu, for the last month.
    openMain();
    {
        ScopedModalHook hook([&](QDialog& d) {
            if (auto* period = dynamic_cast<TfrmSelectDateWindow*>(&d)) {
                EXPECT_EQ(period->windowTitle(), u("请输入开票时间段"));
                period->dtpStartDate->setDate(QDate::currentDate().addDays(-30));
                period->dtpEndDate->setDate(QDate::currentDate());
                return period->btnOK->click();
            }
            d.reject();
        });
        ASSERT_NO_FATAL_FAILURE(click("menu_bz_722"));
    }
    auto* w = topWindow<TfrmQueryMakeInvoice>();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), u("按单结算明细查询"));
    EXPECT_EQ(w->MainGrid->GetGridCell(16, 1), QStringLiteral("120"));
    EXPECT_EQ(w->MainGrid->GetGridCell(17, 1), QStringLiteral("180"));
    // The link grid runs beside the visible one, row for row, and holds the ID of the receipt
    // behind the line shown.
    EXPECT_EQ(w->MainGrid->LinkGrid()->Cells(3, 1), QString::number(paid));
    EXPECT_TRUE(w->MainGrid->GetGridCell(1, 2).isEmpty()) << "one link";
}

// 销售开票统计 from the menu: the period and the conditions, one row per sales line with nothing
// invoiced yet; the invoice state filters on the client; the purchase side lists the purchases.
TEST_F(MoneyQueries, InvoicingStatisticsFromTheMenu)
{
    ASSERT_NO_FATAL_FAILURE(postHistory());
    openMain();
    // A lambda without a return value, so a failed ASSERT in click() can be caught by the macro
    // around each call. Both menu items ask for the period and then for the conditions, which are
    // accepted as offered.
    const auto open = [&](const char* item) {
        ScopedModalHook hook([&](QDialog& d) {
            if (auto* period = dynamic_cast<TfrmSelectDateWindow*>(&d)) {
                period->dtpStartDate->setDate(QDate::currentDate().addDays(-120));
                period->dtpEndDate->setDate(QDate::currentDate());
                return period->btnOK->click();
            }
            if (auto* term = dynamic_cast<TfrmFilterInvoiceQueryTerm*>(&d)) {
                EXPECT_EQ(term->windowTitle(), u("开票查询条件"));
                return term->btnOK->click();
            }
            d.reject();
        });
        click(item);
    };
    ASSERT_NO_FATAL_FAILURE(open("menu_bz_180"));
    auto* w = topWindow<TfrmQuerySalsInvoiceStat>();
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->windowTitle().startsWith(u("销售开票统计【日期:"))) << w->windowTitle().toStdString();
    EXPECT_EQ(w->lab_dw->text(), u("单位: 所有单位"));
    int rows = 0;
    // Counts up to the first row whose cell in column 2 is empty, since the grid may have more
    // rows than lines. Three sales to the first customer and one to the second make four.
    while (!w->MainGrid->GetGridCell(2, rows + 1).isEmpty())
        ++rows;
    EXPECT_EQ(rows, 4) << "the four sales lines";
    // GetGridCell takes the fixed column index, whereas gridRowOf reads by position.
    // GetColByColIndex translates between them, so a column moved in the grid would still be
    // found.
    const int r = gridRowOf(*w->MainGrid, w->MainGrid->GetColByColIndex(16), QStringLiteral("300"));
    ASSERT_GT(r, 0);
    EXPECT_EQ(w->MainGrid->GetGridCell(18, r), QStringLiteral("300")) << "nothing invoiced";
    w->cbInvoiceState->setCurrentIndex(2);
    // setCurrentIndex() does not emit activated(), which Qt keeps for a choice made by the user,
    // so the signal is sent by hand. Index 2 shows the invoiced lines and 1 those still open.
    emit w->cbInvoiceState->activated(2);
    EXPECT_TRUE(w->MainGrid->GetGridCell(2, 1).isEmpty()) << "no line is invoiced";
    w->cbInvoiceState->setCurrentIndex(1);
    emit w->cbInvoiceState->activated(1);
    EXPECT_FALSE(w->MainGrid->GetGridCell(2, 1).isEmpty());

    ASSERT_NO_FATAL_FAILURE(open("menu_bz_363"));
    auto* buy = topWindow<TfrmQuerySalsInvoiceStat>();
    // Sales and purchases use the same window class. topWindow() gives the newer of the two, and
    // the comparison makes sure that a second one was opened.
    ASSERT_TRUE(buy && buy != w);
    EXPECT_EQ(buy->Side, 2);
    EXPECT_EQ(buy->MainGrid->GetGridCell(2, 1), u("供应商乙"));
    EXPECT_EQ(buy->MainGrid->GetGridCell(16, 1), QStringLiteral("80")) << "the administrator sees the amounts";
}


// A list longer than its first part shows the whole list's totals before the rest comes, and
// once a row beyond is read, the same rows as the whole list; the invoice state's filter
// filters the whole list. Part of the first sale is invoiced by its bill, part of the second by
// its goods line: the totals of the first part count both.
TEST_F(MoneyQueries, InvoicingStatisticsComeFirstLinesFirstAndShowTheWholeList)
{
    ASSERT_NO_FATAL_FAILURE(postHistory());
    // Ordered by date, offset 0 is the sale of 300 and offset 1 the sale of 200.
    const QString sales = QStringLiteral("SELECT BillID FROM AAAAABG WHERE BillType = 115 ORDER BY Date LIMIT 1 OFFSET %1");
    const qint64 big = scalar(sales.arg(0)).toLongLong(), mid = scalar(sales.arg(1)).toLongLong();
    const qint64 paid = scalar(QStringLiteral("SELECT BillID FROM AAAAABG WHERE BillType = 171")).toLongLong();
    const qint64 line = scalar(QStringLiteral("SELECT BillDetailID FROM AAAAABB WHERE BillID = %1").arg(mid)).toLongLong();
    // The first sale gets 70 invoiced on the bill as a whole, the second 50 on its goods line
    // through another call. The invoiced total has to bring both ways together.
    ASSERT_EQ(result(1019, {posttest::kAdmin, posttest::kCompany, u("I"), 2, first, big, paid, 70.0, 300.0, 1, u("开票"), 0}), 0);
    ASSERT_EQ(result(30018, {posttest::kAdmin, posttest::kCompany, u("I"), 2, first, mid, line, 115, md.goods[1], paid, 1.0, 50.0, 1.0,
                             200.0, 1, u("开票"), 0}),
              0);
    openMain();
    const auto open = [&] { return openOverPeriod<TfrmQuerySalsInvoiceStat>("menu_bz_180"); };
    // The footer texts of the columns, read without touching the rows, so that a list loaded in
    // part stays in part.
    const auto footers = [](const TStringExGrid& g) {
        QStringList out;
        for (int c = 0; c < g.ColCount(); ++c)
            out << g.GetColSumText(c);
        return out;
    };
    QPointer<TfrmQuerySalsInvoiceStat> whole = open();
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->ListRows, -1) << "four lines come whole";
    const QStringList wholeTexts = gridalltexts::allTexts(*whole->MainGrid, true);
    const QStringList wholeFooters = footers(*whole->MainGrid);
    // Sales of 300 + 200 + 50 + 40 come to 590. Of these 70 + 50 = 120 are invoiced and 470 open;
    // the receipt of 120 has no share in this figure.
    EXPECT_TRUE(wholeFooters.contains(QStringLiteral("590"))) << wholeFooters.join(u'|').toStdString();
    EXPECT_TRUE(wholeFooters.contains(QStringLiteral("470"))) << "120 of the 590 invoiced: " << wholeFooters.join(u'|').toStdString();
    whole->close();

    // From here to the end of the test a list hands over one row at first. ListRows then gives the
    // length of the whole list, whereas it was -1 for the list that came complete.
    ScopedQueryListFirstRows firstRows(1);
    QPointer<TfrmQuerySalsInvoiceStat> parted = open();
    ASSERT_TRUE(parted && parted != whole);
    EXPECT_EQ(parted->ListRows, 4);
    // The order of these checks matters: the footers are read while one row is loaded, the record
    // count then shows that this fetched nothing, and reading the texts after that brings in the
    // rest.
    EXPECT_EQ(footers(*parted->MainGrid), wholeFooters);
    EXPECT_EQ(parted->QueryDataSet.RecordCount(), 1) << "the totals fetched nothing";
    EXPECT_EQ(gridalltexts::differences(gridalltexts::allTexts(*parted->MainGrid, true), wholeTexts), "");
    parted->close();
    // Filtered, the first part is not enough: the fill takes the whole list first.
    QPointer<TfrmQuerySalsInvoiceStat> filtered = open();
    ASSERT_TRUE(filtered && filtered != parted && filtered != whole);
    parted = filtered;
    parted->cbInvoiceState->setCurrentIndex(1);
    emit parted->cbInvoiceState->activated(1);
    // The filter works on the client and needs the rows themselves, so the four records are
    // loaded. No line is invoiced in full, so the filter for open lines keeps them all and the
    // texts equal the unfiltered list.
    EXPECT_EQ(parted->QueryDataSet.RecordCount(), 4);
    EXPECT_EQ(gridalltexts::differences(gridalltexts::allTexts(*parted->MainGrid, true), wholeTexts), "");
}


// A sale of 300 settled by a receipt of 120 and a purchase of 80: the report forms of 1159 and
// 30019 list the trade bills and their goods lines with the settled part, 1163 the bills that
// settled one bill; the money bills' own forms of the same numbers are left as they were.
TEST_F(MoneyQueries, SettlementByBillAndByGoodsOnTheServer)
{
    post(112, md.supplier, 80, daysAgo(110), 10, 1);
    post(115, first, 300, daysAgo(100), 3, 1);
    const qint64 sale = lastBill;
    receipt(first, 120, daysAgo(20));
    const qint64 paid = lastBill;
    ASSERT_EQ(result(1019, {posttest::kAdmin, posttest::kCompany, u("M"), 2, first, sale, paid, 120.0, 300.0, 1, u("结算"), 0}), 0);
    const QString from = daysAgo(120), to = daysAgo(0);
    // The answer is the number of bills, or -1 for an unknown kind. An empty partner and "00000"
    // both mean everyone, which adds the purchase. Asked for invoicing, the same sale shows 0
    // settled, because the link was made under "M".
    const struct {
        const char* what;
        QString partner, kind;
        int code;
        int rows;
        double settled;
    } bills[] = {
        {"all partners", QString(), u("M"), 2, 2, 120},
        {"the customer", first, u("M"), 1, 1, 120},
        {"\"00000\" is all", u("00000"), u("M"), 2, 2, 120},
        {"invoicing", first, u("I"), 1, 1, 0},
        {"an unknown kind", first, u("X"), -1, 0, 0},
    };
    for (const auto& k : bills) {
        SCOPED_TRACE(k.what);
        EXPECT_EQ(result(1159, {posttest::kAdmin, posttest::kCompany, k.partner, QString(), from, to, 0, 0, 0, k.kind, 0}), k.code);
        const wire::Packet p = pulled();
        ASSERT_EQ(p.rows.size(), k.rows);
        // The rows run by date and the purchase is the older bill, so the sale is in the last row
        // whether one or two are listed.
        const int r = k.rows - 1; // the sale is the later bill
        if (k.rows) {
            EXPECT_EQ(field(p, r, "BillID").toLongLong(), sale);
            EXPECT_DOUBLE_EQ(field(p, r, "VchSumTo").toDouble(), 300);
            EXPECT_DOUBLE_EQ(field(p, r, "GatheringSumTo").toDouble(), k.settled);
            EXPECT_DOUBLE_EQ(field(p, r, "BalanceSumTo").toDouble(), 300 - k.settled);
            // The number of settlement rows below the bill: one receipt, or none when asked for
            // invoicing. 120 of 300 leaves 180 open, so the bill is not finished.
            EXPECT_EQ(field(p, r, "SubCount").toInt(), k.settled > 0 ? 1 : 0);
            EXPECT_EQ(field(p, r, "IsFinished").toInt(), 0);
        }
    }
    EXPECT_EQ(result(1159, {posttest::kAdmin, posttest::kCompany, first, QString(), u("x"), to, 0, 0, 0, u("M"), 0}), -1) << "a bad period";

    // 1163 works from one bill and answers the number of rows that settled it. A bill without such
    // rows gives 0, an unknown bill -1.
    EXPECT_EQ(result(1163, {posttest::kAdmin, posttest::kCompany, sale, u("M"), 0}), 1);
    wire::Packet rows = pulled();
    ASSERT_EQ(rows.rows.size(), 1);
    EXPECT_EQ(field(rows, 0, "GatheringBillID").toLongLong(), paid);
    EXPECT_EQ(field(rows, 0, "BillType").toInt(), 171);
    EXPECT_DOUBLE_EQ(field(rows, 0, "GatheringSumTo").toDouble(), 120);
    EXPECT_EQ(result(1163, {posttest::kAdmin, posttest::kCompany, sale, u("I"), 0}), 0) << "no invoice";
    EXPECT_EQ(result(1163, {posttest::kAdmin, posttest::kCompany, qint64(999999), u("M"), 0}), -1) << "no such bill";

    const struct {
        const char* what;
        const char* side;
        int show;
        int rows;
    } goods[] = {
        {"every side, all lines", "%", 2, 2}, {"sales, unsettled", "Sell", 1, 1}, {"sales, settled", "Sell", 0, 0},
        {"purchases, all", "Buy", 2, 1},      {"a bad show mode", "Sell", 3, 0},
    };
    for (const auto& k : goods) {
        SCOPED_TRACE(k.what);
        const int code = result(30019, {posttest::kAdmin, posttest::kCompany, QLatin1String(k.side), 0, QString(), 0, 0, from, to, k.show, u("M"), 0});
        // Show modes are 0 for settled, 1 for unsettled and 2 for both; 3 is refused with -1 and
        // leaves no rows. The other answers equal the number of lines prepared.
        EXPECT_EQ(code, k.show > 2 ? -1 : k.rows);
        EXPECT_EQ(pulled().rows.size(), k.rows);
    }
    ASSERT_EQ(result(30019, {posttest::kAdmin, posttest::kCompany, u("Sell"), 0, QString(), 0, 0, from, to, 2, u("M"), 0}), 1);
    const wire::Packet line = pulled();
    EXPECT_DOUBLE_EQ(field(line, 0, "VchQuantity").toDouble(), 3);
    EXPECT_DOUBLE_EQ(field(line, 0, "VchSumTo").toDouble(), 300);
    // The 120 was settled on the bill and not on its goods line, so the line is still open with
    // its full 300.
    EXPECT_DOUBLE_EQ(field(line, 0, "NoSumTo").toDouble(), 300);
    EXPECT_DOUBLE_EQ(field(line, 0, "CostSumTo2").toDouble() + field(line, 0, "GainSumTo2").toDouble(), 300) << "cost and profit of the open part";
    EXPECT_EQ(field(line, 0, "BillID").toLongLong(), sale);
    EXPECT_EQ(field(line, 0, "WareID").toString(), md.goods[1]);

    // The money bill's own form: the customer's open bills for a receipt.
    EXPECT_EQ(result(1159, {posttest::kAdmin, posttest::kCompany, first, QString(), QString(), QString(), 171, 0, 1, u("M"), 0}), 0);
    // With 171 as the bill type, the same call number serves the receipt's own choice of open
    // bills. It answers 0 instead of a count and shows what is left of the sale, 300 - 120.
    EXPECT_DOUBLE_EQ(field(pulled(), 0, "BalanceSumTo").toDouble(), 180);
}

// 按单结算查询's discount and freight are the bill's own preferential and carriage lines, and its
// settlement memo the one a repair order was settled with; a bill without them shows none.
TEST_F(MoneyQueries, SettlementByBillShowsTheBillsDiscountFreightAndMemo)
{
    post(112, md.supplier, 80, daysAgo(30), 10, 1);
    // Done step by step instead of through post(), because the money lines have to be saved
    // between the goods line and the posting.
    const qint64 id = bills->saveMaster(115, 3, first, md.warehouse, 300, 0, daysAgo(10));
    ASSERT_GT(id, 0);
    ASSERT_GE(bills->saveGoodsLine(id, 115, first, md.warehouse, posttest::GoodsLine{md.goods[1], 3, 100, 300}), 0);
    // The two lines differ in type and account: 1011 with 20 has to come back as IgnoreSumTo and
    // 1014 with 15 as ConveySumTo. Different amounts make a mix-up visible.
    ASSERT_GE(bills->saveMoneyLine(id, 115, 1011, QStringLiteral("000040000300006"), first, 20), 0);
    ASSERT_GE(bills->saveMoneyLine(id, 115, 1014, QStringLiteral("000040000300005"), first, 15), 0);
    ASSERT_EQ(bills->post(id, 115).code, 0);
    post(115, first, 50, daysAgo(5), 1, 1);
    const qint64 plain = lastBill;
    // The memo is written directly into its table, keyed by the bill's ID, so no repair order has
    // to be carried through for it.
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO AAAABYW(STBillID, CheckOutMemo) VALUES(%1, '月底挂账')").arg(id)));
    ASSERT_EQ(result(1159, {posttest::kAdmin, posttest::kCompany, first, QString(), daysAgo(40), daysAgo(0), 0, 0, 0, u("M"), 0}), 2);
    const wire::Packet p = pulled();
    QStringList rows;
    // One text per bill puts the ID, both amounts and the memo into a single comparison, which
    // also fixes the order: the bill of ten days ago before the plain one of five days ago.
    for (int r = 0; r < p.rows.size(); ++r)
        rows << QStringLiteral("%1|%2|%3|%4")
                    .arg(field(p, r, "BillID").toLongLong())
                    .arg(field(p, r, "IgnoreSumTo").toDouble())
                    .arg(field(p, r, "ConveySumTo").toDouble())
                    .arg(field(p, r, "CheckOutMemo").toString());
    // The list stands in parentheses because the preprocessor splits macro arguments at commas
    // inside braces.
    EXPECT_EQ(rows, (QStringList{QStringLiteral("%1|20|15|月底挂账").arg(id), QStringLiteral("%1|0|0|").arg(plain)}));
}

// 按单结算查询 longer than its first part shows what the whole list shows: the empty row kept
// under a bill with settlement rows beyond the first part, the footers before any row beyond it
// is read, a bill unfolded there with the footers counting its rows, and the bill-type combo
// narrowing the list.
TEST_F(MoneyQueries, SettlementByBillInPartShowsWhatTheWholeListShows)
{
    // The bill's ID is passed by value, so the callers may hand over lastBill although receipt()
    // replaces it before the link is made.
    const auto settle = [&](qint64 bill, double amount, const QString& date) {
        receipt(first, amount, date);
        ASSERT_EQ(result(1019, {posttest::kAdmin, posttest::kCompany, u("M"), 2, first, bill, lastBill, amount, amount, 1, u("结算"), 0}), 0);
    };
    // The purchase has no settlement, both sales have one. The folded list is therefore the
    // purchase in row 1, the first sale in 2 with an empty row 3, and the second sale in 4 with an
    // empty row 5.
    post(112, md.supplier, 80, daysAgo(115), 10, 1);
    post(115, first, 300, daysAgo(110), 1, 1);
    ASSERT_NO_FATAL_FAILURE(settle(lastBill, 120, daysAgo(20)));
    post(115, first, 50, daysAgo(90), 1, 1);
    ASSERT_NO_FATAL_FAILURE(settle(lastBill, 50, daysAgo(10)));
    openMain();
    const auto open = [&] { return openOverPeriod<TfrmQueryBalanceAccordBill>("menu_bz_241"); };
    // The first sale, on the second row.
    const auto unfoldSale = [](TfrmQueryBalanceAccordBill& w) {
        // The current cell is set and the focus given first, since the Right key unfolds the row
        // that is current in the grid.
        w.MainGrid->MoveCurrent(2, 2, true, true);
        w.MainGrid->setFocus();
        QTest::keyClick(w.MainGrid, Qt::Key_Right);
    };
    const auto narrow = [](TfrmQueryBalanceAccordBill& w) {
        w.cbBillType->setCurrentIndex(4); // 进货单
        emit w.cbBillType->activated(4);
    };
    QPointer<TfrmQueryBalanceAccordBill> whole = open();
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->ListRows, -1);
    // With true as the second argument the texts end with the footers, one per column, so the
    // footer of column c is at size - cols + c. The checks below use this position.
    const QStringList folded = gridalltexts::allTexts(*whole->MainGrid, true);
    ASSERT_TRUE(whole->MainGrid->Cells(1, 5).isEmpty() && !whole->MainGrid->Cells(1, 4).isEmpty()) << "three bills, two empty rows";
    unfoldSale(*whole);
    const QStringList unfolded = gridalltexts::allTexts(*whole->MainGrid, true);
    const int cols = whole->MainGrid->ColCount();
    // Makes sure the unfolded list really differs from the folded one in column 9. If it did not,
    // comparing the partly loaded window with it would prove little about the footers.
    ASSERT_NE(unfolded[unfolded.size() - cols + 9], folded[folded.size() - cols + 9]) << "the amounts' footer counts the unfolded row";
    narrow(*whole);
    const QStringList narrowed = gridalltexts::allTexts(*whole->MainGrid, true);
    whole->close();

    ScopedQueryListFirstRows firstRows(1);
    QPointer<TfrmQueryBalanceAccordBill> parted = open();
    ASSERT_TRUE(parted && parted != whole);
    EXPECT_EQ(parted->ListRows, 3);
    EXPECT_EQ(parted->QueryDataSet.RecordCount(), 1);
    // The footers are compared one by one while just the first of the three bills is loaded; the
    // record count after the loop shows that they came without the rows.
    for (int c = 0; c < cols; ++c)
        EXPECT_EQ(parted->MainGrid->GetColSumText(c), folded[folded.size() - cols + c]) << c;
    EXPECT_EQ(parted->QueryDataSet.RecordCount(), 1) << "the footers fetched nothing";
    EXPECT_EQ(gridalltexts::differences(gridalltexts::allTexts(*parted->MainGrid, true), folded), "");
    parted->close();

    for (const bool unfold : {true, false}) {
        SCOPED_TRACE(unfold ? "unfolded in the first part" : "narrowed");
        // Replaces the outer setting for this pass. Unfolding needs the first sale, the second
        // bill of the list, inside the first part, hence 2. Narrowing starts with one bill, so
        // that the filter has to deal with rows not yet loaded.
        const ScopedQueryListFirstRows sale(unfold ? 2 : 1);
        parted = open();
        ASSERT_TRUE(parted);
        ASSERT_EQ(parted->ListRows, 3);
        if (unfold)
            unfoldSale(*parted);
        else
            narrow(*parted);
        // Reading the texts brings in the remaining rows, and the result has to equal what the
        // completely loaded window showed after the same action.
        EXPECT_EQ(gridalltexts::differences(gridalltexts::allTexts(*parted->MainGrid, true), unfold ? unfolded : narrowed), "");
        parted->close();
    }
}

// The signs of the settlement rows under a bill, as the running balance counts them.
TEST(SettleRowSign, PurchaseSideRowsCountNegativeWithTheReturnsTurned)
{
    const struct {
        // Bill type, type of the settlement row and the sign expected. The row alone does not
        // decide: 172 counts -1 under the purchase 112 but +1 under 113 and 225, and 180 counts +1
        // under the sale 115 but -1 under 227.
        int bill, row, sign;
    } cases[] = {{115, 171, 1}, {112, 172, -1}, {113, 172, 1}, {225, 172, 1}, {116, 171, -1}, {227, 180, -1}, {115, 180, 1}, {112, 228, -1}};
    for (const auto& k : cases)
        EXPECT_EQ(SettleRowSign(k.bill, k.row), k.sign) << k.bill << " " << k.row;
}

// 按单结算查询 from the menu: the sale's row unfolds into its receipt above the empty row kept
// for it, the balance running down from the bill amount; it folds back; the bill-type combo
// filters without reloading. 按商品结算查询 lists the open goods line.
TEST_F(MoneyQueries, SettlementByBillAndByGoodsFromTheMenu)
{
    post(112, md.supplier, 80, daysAgo(110), 10, 1);
    post(115, first, 300, daysAgo(100), 1, 1);
    const qint64 sale = lastBill;
    receipt(first, 120, daysAgo(20));
    const qint64 paid = lastBill;
    ASSERT_EQ(result(1019, {posttest::kAdmin, posttest::kCompany, u("M"), 2, first, sale, paid, 120.0, 300.0, 1, u("结算"), 0}), 0);
    openMain();
    const auto open = [&](const char* item) {
        ScopedModalHook hook([&](QDialog& d) {
            if (auto* period = dynamic_cast<TfrmSelectDateWindow*>(&d)) {
                EXPECT_EQ(period->windowTitle(), u("请选择查询日期范围"));
                period->dtpStartDate->setDate(QDate::currentDate().addDays(-120));
                period->dtpEndDate->setDate(QDate::currentDate());
                return period->btnOK->click();
            }
            d.reject();
        });
        click(item);
    };
    ASSERT_NO_FATAL_FAILURE(open("menu_bz_241"));
    auto* w = topWindow<TfrmQueryBalanceAccordBill>();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), u("按单据结算查询"));
    EXPECT_EQ(w->lblCaption->text(), u("按单结算查询"));
    EXPECT_EQ(w->edtClient->text(), u("所有单位"));
    TStringExGrid& g = *w->MainGrid;
    // The sale is found by its amount in column 9. Columns 10 and 11 beside it hold the settled
    // and the open part, 120 and 180.
    const int r = gridRowOf(g, 9, QStringLiteral("300"));
    ASSERT_GT(r, 0);
    EXPECT_EQ(g.Cells(0, r), u("＋"));
    EXPECT_EQ(g.Cells(10, r), QStringLiteral("120"));
    EXPECT_EQ(g.Cells(11, r), QStringLiteral("180"));
    EXPECT_EQ(g.Cells(14, r), u("未完成"));
    EXPECT_TRUE(g.Cells(2, r + 1).isEmpty()) << "an empty row below a bill with settlement rows";
    g.MoveCurrent(2, r, true, true);
    g.setFocus();
    // The arrow key acts on the row made current above. The plus in column 0 turns into a minus,
    // and the receipt is put in right below the sale.
    QTest::keyClick(&g, Qt::Key_Right);
    EXPECT_EQ(g.Cells(0, r), u("－"));
    // Checks the first four characters only, two spaces, the line and a space, by putting them
    // before the rest of the same cell. The remaining text is not fixed here.
    EXPECT_EQ(g.Cells(1, r + 1), u("  ─ ") + g.Cells(1, r + 1).mid(4));
    EXPECT_EQ(g.LinkGrid()->Cells(0, r + 1), QString::number(paid));
    EXPECT_EQ(g.Cells(9, r + 1), QStringLiteral("120"));
    // The running balance after this receipt: 300 of the bill less 120.
    EXPECT_EQ(g.Cells(11, r + 1), QStringLiteral("180"));
    EXPECT_TRUE(g.Cells(2, r + 2).isEmpty()) << "the settlement row went above the empty row";
    QTest::keyClick(&g, Qt::Key_Left);
    EXPECT_EQ(g.Cells(0, r), u("＋"));
    EXPECT_TRUE(g.Cells(2, r + 1).isEmpty());
    w->cbBillType->setCurrentIndex(4); // 进货单
    emit w->cbBillType->activated(4);
    // After the filter the purchase moves up to row 1. It has no settlement rows and so no empty
    // row kept for them, and row 2 being empty means the list ends there.
    EXPECT_EQ(g.Cells(9, 1), QStringLiteral("80"));
    EXPECT_TRUE(g.Cells(2, 2).isEmpty()) << "only the purchase";

    ASSERT_NO_FATAL_FAILURE(open("menu_bz_712"));
    auto* ware = topWindow<TfrmQueryMoneyLinkWare>();
    ASSERT_TRUE(ware);
    EXPECT_EQ(ware->windowTitle(), u("按商品结算查询"));
    ware->cbShowMode->setCurrentIndex(1);
    emit ware->cbShowMode->activated(1);
    // The grid need not be filled by the time the signal returns. qWaitFor() runs the event loop
    // until the first row has text, or gives up after its time limit and fails the ASSERT.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ware->MainGrid->GetGridCell(2, 1).isEmpty(); }));
    const int bought = gridRowOf(*ware->MainGrid, ware->MainGrid->GetColByColIndex(14), QStringLiteral("80"));
    ASSERT_GT(bought, 0);
    EXPECT_EQ(ware->MainGrid->GetGridCell(16, bought), QStringLiteral("80")) << "nothing of the purchase settled";

    // The invoicing twin: its own title and captions, the kind sent to the server.
    ASSERT_NO_FATAL_FAILURE(open("menu_bz_3314"));
    auto* invoicing = topWindow<TfrmQueryMoneyLinkWare>();
    // The invoicing query is the same window class opened from another menu item, so the check
    // against the window before it shows that this is a new one.
    ASSERT_TRUE(invoicing && invoicing != ware);
    EXPECT_EQ(invoicing->windowTitle(), u("按商品开票状况查询"));
    EXPECT_EQ(invoicing->Columns[15].ColCaption, u("未开票数量"));
    invoicing->cbShowMode->setCurrentIndex(2);
    emit invoicing->cbShowMode->activated(2);
    // Show mode 2 takes settled and open lines alike. Text in the second row means that the
    // purchase and the sale have both arrived.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !invoicing->MainGrid->GetGridCell(2, 2).isEmpty(); })) << "both lines";
}

} // namespace
