// The order picker against an in-process server: which orders a filter lists (type, company,
// open or all, partner, partner kind, delivery dates, the operator's right to see others'
// orders), what a row shows, and the choice: finished orders and empty rows are refused.
#include "bills/source/uQueryOrderBillSelect.h"
#include "controls/grid/StringExGrid.h"
#include "forms/FormsSetup.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/AppInfo.h"
#include "core/login/LoginContext.h"
#include "server/schema/Schema.h"
#include "server/store/Password.h"
#include "tests/support/InProcessLogin.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QLabel>

namespace {

class OrderPickerTest : public testsupport::InProcessLogin {
protected:
    void SetUp() override
    {
        // The old home is remembered before it is redirected to the test's own directory, which
        // has to happen before the login starts.
        savedHome = qgetenv("YCB_HOME");
        qputenv("YCB_HOME", dir.path().toUtf8());
        // A failed ASSERT inside a helper only leaves that helper. This wrapper makes SetUp stop
        // too, so no rows are inserted without a login.
        ASSERT_NO_FATAL_FAILURE(startAndLogin(QStringLiteral("TovraQX0052"), QStringLiteral("贸易")));
        InstallMessageForms();
        partnerA = insert(QStringLiteral("AAAAABY"), {{"CodeName", "C01"}, {"LongName", "客户甲"}});
        partnerB = insert(QStringLiteral("AAAAABY"), {{"CodeName", "C02"}, {"LongName", "客户乙"}});
        // The isClient values 4 and 5 make these two partners the franchised and the directly run
        // shop that the partner kind cases select.
        franchise = insert(QStringLiteral("AAAAABY"), {{"CodeName", "M04"}, {"LongName", "加盟店"}, {"isClient", 4}});
        shop = insert(QStringLiteral("AAAAABY"), {{"CodeName", "M05"}, {"LongName", "直营店"}, {"isClient", 5}});
        clerk = insert(QStringLiteral("AAAAADG"), {{"CodeName", "E01"}, {"LongName", "张三"}});
    }
    void TearDown() override
    {
        // The client is stopped while YCB_HOME still points to the test directory. Afterwards the
        // old value returns, or YCB_TEST_HOME if there was none.
        stopClient();
        if (savedHome.isEmpty())
            qputenv("YCB_HOME", qgetenv("YCB_TEST_HOME"));
        else
            qputenv("YCB_HOME", savedHome);
    }

    QString insert(const QString& table, const QVariantMap& values)
    {
        // EXPECT is used because ASSERT returns without a value, which a function returning a
        // QString does not allow.
        QString id, error;
        EXPECT_GT(schema::insertTreeRow(*db, table, QStringLiteral("00000"), values, &id, &error), 0) << error.toStdString();
        return id;
    }

    qint64 order(int type, const QString& number, const QString& partner, const QVariantMap& more = {})
    {
        // These defaults make an open order of company 00001. Entries in `more` replace a default
        // with the same key, so a test names only what differs.
        QVariantMap v{{"BillType", type}, {"Draft", 0}, {"Number", number}, {"ClientID", partner},
                      {"CompanyID", "00001"}, {"Date", "2026-12-01"}, {"ToDate", "2026-12-20"}};
        for (auto it = more.cbegin(); it != more.cend(); ++it)
            v.insert(it.key(), it.value());
        // The map is sorted by key, so keys() and values() come in the same order and each
        // question mark receives the value of its column.
        QStringList marks(v.size(), QStringLiteral("?"));
        store::Stmt s(db->handle(),
                      QStringLiteral("INSERT INTO AAAAABJ (%1) VALUES (%2)").arg(v.keys().join(u','), marks.join(u',')));
        s.bindAll(v.values());
        s.step();
        EXPECT_TRUE(s.error().isEmpty()) << s.error().toStdString();
        return db->lastInsertRowId();
    }

    // The usual orders: open, finished, closed by hand, another company's, a child company's, a
    // template, another type, and shop requests of three partner kinds.
    void seedOrders()
    {
        // The clerk is the handler of SHD-1 and the auditor of SHD-2, which the test of right 544
        // relies on. The blanks around the memo are there to show that the grid trims it.
        order(114, QStringLiteral("SHD-1"), partnerA, {{"PersonID", clerk}, {"Memo", " 加急 "}});
        order(114, QStringLiteral("SHD-2"), partnerB, {{"ToDate", "2026-12-28"}, {"AuditingMan", clerk}});
        order(114, QStringLiteral("SHD-3"), partnerA, {{"OrderOver", 1}});
        order(114, QStringLiteral("SHD-4"), partnerB, {{"UserOver", 1}});
        order(114, QStringLiteral("SHD-O"), partnerA, {{"CompanyID", "00002"}});
        order(114, QStringLiteral("SHD-C"), partnerA, {{"CompanyID", "0000100001"}, {"Date", "2026-12-02"}});
        order(114, QStringLiteral("TPL"), partnerA, {{"Draft", 8}});
        order(111, QStringLiteral("JHD-1"), partnerA);
        order(221, QStringLiteral("QH-0"), partnerA);
        order(221, QStringLiteral("QH-4"), franchise);
        order(221, QStringLiteral("QH-5"), shop);
    }

    // The window is handed back with the numbers so that a test can go on reading its grid after
    // list() has returned.
    struct Listing {
        QStringList numbers;
        std::unique_ptr<TfrmQueryOrderBillSelect> window;
    };
    Listing list(int type, const QString& client, int kind, bool all, const QString& from = {}, const QString& to = {})
    {
        Listing l;
        l.window = std::make_unique<TfrmQueryOrderBillSelect>();
        // The picker is driven without its modal loop: type and filter values are set first, then
        // columns, grid and rows are built in that order. Column 2 holds the order number and row
        // 0 is the heading, so reading starts at row 1.
        TfrmQueryOrderBillSelect& w = *l.window;
        w.SetupOrderType(type);
        w.ClientID = client;
        w.PartnerKind = kind;
        w.DeliveryFrom = from;
        w.DeliveryTo = to;
        w.cbxFiltrate->setCurrentIndex(all ? 1 : 0);
        w.DefineColumns();
        w.BuildGrid();
        w.LoadOrderList();
        for (int r = 1; r <= w.ListedRows(); ++r)
            l.numbers << w.MainGrid->GetGridCell(2, r);
        return l;
    }

    // An operator with the entry rights of sales orders and, with `seesOthers`, right 544.
    void loginClerk(bool seesOthers)
    {
        // Each right takes seven characters, the first being set here: right 114 lies at 114 * 7 =
        // 798 and right 544 at 3808, both within the 8000 zeros.
        QString text(8000, QLatin1Char('0'));
        text[114 * 7] = QLatin1Char('1');
        if (seesOthers)
            text[544 * 7] = QLatin1Char('1');
        // REPLACE lets one test log the clerk in twice with different rights without colliding
        // with the first row.
        store::Stmt op(db->handle(), QStringLiteral("INSERT OR REPLACE INTO AAAAACV(PersonID, PassWord, \"Limit\") VALUES(?, ?, ?)"));
        op.bindAll({clerk, store::hashPassword(QStringLiteral("pw")), text});
        op.step();
        ASSERT_TRUE(op.error().isEmpty()) << op.error().toStdString();
        ASSERT_EQ(LoginOperator(clerk, QStringLiteral("pw")), 0);
        // The user in the client's login context is switched by hand as well, so that the context
        // names the clerk who has just logged in.
        LoginContext().UserID = clerk;
    }

    QByteArray savedHome;
    QString partnerA, partnerB, franchise, shop, clerk;
};

TEST_F(OrderPickerTest, ListsTheOrdersTheFilterAsksFor)
{
    seedOrders();
    // SHD-C belongs to 0000100001, below company 00001, and is listed; SHD-O of company 00002 and
    // the template with draft 8 never appear. The delivery range from 25 to 31 December catches
    // only SHD-2, due on the 28th, as the others are due on the 20th. The partner with quotes
    // would match every order if it were pasted into the SQL as it is, so an empty list shows that
    // it is handled as a value.
    const struct {
        const char* name;
        int type;
        QString client;
        int kind;
        bool all;
        QString from, to;
        QStringList expected;
    } cases[] = {
        {"open sales orders of the company and below it", 114, "", 0, false, "", "", {"SHD-1", "SHD-2", "SHD-C"}},
        {"all orders show the finished ones", 114, "", 0, true, "", "", {"SHD-1", "SHD-2", "SHD-3", "SHD-4", "SHD-C"}},
        {"one partner", 114, partnerB, 0, true, "", "", {"SHD-2", "SHD-4"}},
        {"delivery range", 114, "", 0, false, "2026-12-25", "2026-12-31", {"SHD-2"}},
        {"one end of the range empty does not filter", 114, "", 0, false, "2026-12-25", "", {"SHD-1", "SHD-2", "SHD-C"}},
        {"purchase orders are another type", 111, "", 0, false, "", "", {"JHD-1"}},
        {"shop requests to directly run shops", 221, "", 5, false, "", "", {"QH-5"}},
        {"shop requests to franchised shops", 221, "", 4, false, "", "", {"QH-4"}},
        {"kind 3 stands for both kinds of shop", 221, "", 3, false, "", "", {"QH-4", "QH-5"}},
        {"a quote in the partner is only text", 114, "x' OR '1'='1", 0, true, "", "", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(list(c.type, c.client, c.kind, c.all, c.from, c.to).numbers, c.expected) << c.name;
}

TEST_F(OrderPickerTest, RowShowsDatesNamesAndTheFinishedMark)
{
    seedOrders();
    // The date is spoilt directly in the table to see how the grid shows a value that cannot be
    // read as one.
    db->exec(QStringLiteral("UPDATE AAAAABJ SET Date = 'not a date' WHERE Number = 'SHD-2'"));
    const Listing l = list(114, "", 0, true);
    // This must stop the test on failure, because the rows 1 to 5 are read below.
    ASSERT_EQ(l.numbers.size(), 5);
    TStringExGrid* g = l.window->MainGrid;
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    // The expected row is SHD-1 in column order, starting with the row number. Column 6 is the
    // finished mark, and the memo has lost the blanks it was stored with.
    const QStringList first{"1", "2026-12-01", "SHD-1", "客户甲", "张三", "2026-12-20", "否", "加急"};
    for (int c = 0; c < first.size(); ++c)
        EXPECT_EQ(g->GetGridCell(c, 1), first[c]) << "column " << c;
    // The two rows are looked up by their number, so the checks do not depend on where the spoilt
    // date puts SHD-2 in the list.
    int second = 0, finished = 0;
    for (int r = 1; r <= 5; ++r) {
        if (g->GetGridCell(2, r) == QLatin1String("SHD-2"))
            second = r;
        if (g->GetGridCell(2, r) == QLatin1String("SHD-3"))
            finished = r;
    }
    ASSERT_GT(second, 0);
    EXPECT_EQ(g->GetGridCell(1, second), today) << "a bad date reads as today";
    EXPECT_EQ(g->GetGridCell(6, finished), QStringLiteral("是"));
    // Five orders still give 28 rows, the rest being empty. Link column 1 carries the bill type of
    // the row.
    EXPECT_EQ(g->RowCount(), 28);
    EXPECT_EQ(g->LinkGrid()->Cells(1, 1), QStringLiteral("114"));
}

TEST_F(OrderPickerTest, OperatorWithoutRight544SeesOnlyOrdersHeAuditedOrHandles)
{
    seedOrders();
    // Without the right only SHD-1, which the clerk handles, and SHD-2, which he audited, remain.
    // SHD-C names him in neither field and comes back once the right is set.
    const struct {
        bool seesOthers;
        QStringList expected;
    } cases[] = {{false, {"SHD-1", "SHD-2"}}, {true, {"SHD-1", "SHD-2", "SHD-C"}}};
    for (const auto& c : cases) {
        ASSERT_NO_FATAL_FAILURE(loginClerk(c.seesOthers));
        EXPECT_EQ(list(114, "", 0, false).numbers, c.expected) << c.seesOthers;
    }
}

TEST_F(OrderPickerTest, CaptionAndFilterRowFollowTheOrderType)
{
    // One open and one finished plan are enough to show below that type 106 lists only open
    // orders, although its filter row is hidden and the user cannot choose.
    order(106, QStringLiteral("JHJ-1"), partnerA);
    order(106, QStringLiteral("JHJ-2"), partnerA, {{"OrderOver", 1}});
    const struct {
        int type;
        const char* industry;
        const char* caption;
        bool filterRow;
    } cases[] = {{105, "", "进货询价单选择", false},  {106, "", "进货计划单选择", false},
                 {107, "", "销售报价单选择", true},   {107, "YY", "处方单选择", true},
                 {107, "YX", "处方单选择", true},     {111, "", "进货订单选择", true},
                 {114, "", "销售订单选择", true},     {220, "", "配送计划单选择", true},
                 {221, "", "门店请货单选择", true}};
    // The industry code is global to the process. It is put back after the loop so that later
    // tests do not see the last case's value.
    const QString savedIndustry = AppInfo().IndustryCode;
    for (const auto& c : cases) {
        AppInfo().IndustryCode = QString::fromLatin1(c.industry);
        QString caption;
        bool filterShown = true;
        QStringList listed;
        // SelectOrderBill blocks until its dialog closes, so the window is inspected from this
        // hook. The values are copied out because the checks run after the call, and triggering
        // tbExit ends the dialog without a choice.
        ScopedModalHook hook([&](QDialog& d) {
            auto* w = qobject_cast<TfrmQueryOrderBillSelect*>(&d);
            ASSERT_TRUE(w);
            caption = w->windowTitle();
            filterShown = w->cbxFiltrate->isVisibleTo(w) && w->lblFiltrate->isVisibleTo(w);
            for (int r = 1; r <= w->ListedRows(); ++r)
                listed << w->MainGrid->GetGridCell(2, r);
            w->tbExit->trigger();
        });
        // Both start at -1 so that the results 0 and the requested type prove that the call wrote
        // them.
        int id = -1, type = -1;
        EXPECT_FALSE(SelectOrderBill(QLatin1Char('E'), c.type, QString(), 0, id, type));
        EXPECT_EQ(caption, QString::fromUtf8(c.caption)) << c.type;
        EXPECT_EQ(filterShown, c.filterRow) << c.type;
        EXPECT_EQ(id, 0) << c.type;
        EXPECT_EQ(type, c.type) << "nothing chosen: the requested type";
        if (c.type == 106)
            EXPECT_EQ(listed, QStringList{QStringLiteral("JHJ-1")}) << "plans list only open ones";
    }
    AppInfo().IndustryCode = savedIndustry;
}

TEST_F(OrderPickerTest, FinishedOrderAndEmptyRowAreNotChosen)
{
    seedOrders();
    // The ID is read from the table by order number, so the result is compared with the stored
    // order and not with what the grid shows.
    const qint64 open = scalar(QStringLiteral("SELECT BillID FROM AAAAABJ WHERE Number = 'SHD-2'")).toLongLong();
    QStringList steps;
    ScopedModalHook hook([&](QDialog& d) {
        auto* w = qobject_cast<TfrmQueryOrderBillSelect*>(&d);
        ASSERT_TRUE(w);
        // The picker opens with open orders only. The finished SHD-3 has to be listed before it
        // can be refused, so the filter is switched to all.
        w->cbxFiltrate->setCurrentIndex(1);
        QCoreApplication::sendPostedEvents(w); // the refresh message reloads the list
        int finished = 0, wanted = 0;
        for (int r = 1; r <= w->ListedRows(); ++r) {
            if (w->MainGrid->GetGridCell(2, r) == QLatin1String("SHD-3"))
                finished = r;
            if (w->MainGrid->GetGridCell(2, r) == QLatin1String("SHD-2"))
                wanted = r;
        }
        ASSERT_GT(finished, 0);
        w->MainGrid->SetRow(finished);
        w->tbSelectClick();
        steps << (w->isVisible() ? "finished: stays" : "finished: closed");
        // Five orders are listed, so this is row 7, an empty one within the 28 rows of the grid.
        // UpdateSelectItem is called by hand so that the button state matches that row.
        w->MainGrid->SetRow(w->ListedRows() + 2);
        w->UpdateSelectItem(w->MainGrid->Row());
        steps << (w->tbSelect->isEnabled() ? "empty row: enabled" : "empty row: disabled");
        w->tbSelectClick();
        steps << (w->isVisible() ? "empty row: stays" : "empty row: closed");
        w->MainGrid->SetRow(wanted);
        // Enter on SHD-2 comes last, because it makes the choice that closes the dialog and lets
        // SelectOrderBill return true.
        int key = Qt::Key_Return;
        w->MainGrid->OnKeyDown(w->MainGrid, key, Qt::NoModifier);
    });
    ScopedMessageAnswers answers;
    int id = 0, type = 0;
    ASSERT_TRUE(SelectOrderBill(QLatin1Char('E'), 114, QString(), 0, id, type));
    EXPECT_EQ(steps, (QStringList{"finished: stays", "empty row: disabled", "empty row: stays"}));
    // Exactly one message is expected: the finished order is refused with a text, the empty row
    // silently.
    EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("这张订单已完成不能选择！")});
    EXPECT_EQ(id, open);
    EXPECT_EQ(type, 114);
}

TEST_F(OrderPickerTest, EscapeInTheGridChoosesNothing)
{
    seedOrders();
    bool closed = false;
    ScopedModalHook hook([&](QDialog& d) {
        auto* w = qobject_cast<TfrmQueryOrderBillSelect*>(&d);
        ASSERT_TRUE(w);
        // Partner kind 5 leaves QH-5 as the only row. An order that could be chosen is therefore
        // present, and the empty result comes from Escape and not from an empty list.
        ASSERT_EQ(w->ListedRows(), 1);
        int key = Qt::Key_Escape;
        w->MainGrid->OnKeyDown(w->MainGrid, key, Qt::NoModifier);
        // The visibility is recorded inside the hook, right after the key, while the dialog still
        // exists.
        closed = !w->isVisible();
    });
    int id = 0, type = 0;
    EXPECT_FALSE(SelectOrderBill(QLatin1Char('E'), 221, QString(), 5, id, type));
    EXPECT_TRUE(closed);
    EXPECT_EQ(id, 0);
    // Without a choice the type is still the one that was asked for, while the ID is 0.
    EXPECT_EQ(type, 221);
}

} // namespace
