// The source-bill picker against an in-process server: which bills of a source kind are offered
// for a filter (partner, company, open only, goods name), which lines with what open quantity,
// and the refusals of the two steps.
#include "bills/source/SourceBillCalls.h"
#include "bills/source/uQueryCommBuyAndSals.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "controls/grid/tests/HideInColumnSetup.h"
#include "controls/grid/tests/GridAllTexts.h"
#include "forms/FormsSetup.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/server/ClientDataSet.h"
#include "core/login/LoginContext.h"
#include "core/lookup/LookupCalls.h"
#include "server/schema/Schema.h"
#include "tests/support/InProcessLogin.h"

#include <QDate>

namespace {

using ycb::source::TSourceBillFilter;

// Fixture for the picker tests. SetUp logs a client in and seeds one warehouse, two partners and
// two goods. The helpers then write bills straight into the tables through db, so a test can store
// states such as a closed order or an over-delivered line. The tests read them back through the
// Srv calls or by driving the real dialogs.
class SourcePickerTest : public testsupport::InProcessLogin {
protected:
    // The order matters: savedHome is read before YCB_HOME changes, the variable points at the
    // temporary folder before login, and the master data goes in last because insert needs db.
    // TearDown also runs after a fatal failure in here, so savedHome must already be filled by
    // then.
    void SetUp() override
    {
        // The picker keeps its place and grid layout in the workstation folder.
        savedHome = qgetenv("YCB_HOME");
        qputenv("YCB_HOME", dir.path().toUtf8());
        ASSERT_NO_FATAL_FAILURE(startAndLogin(QStringLiteral("TovraQX0051"), QStringLiteral("贸易")));
        InstallMessageForms();
        stock = insert(QStringLiteral("AAAAAEO"), {{"CodeName", "K01"}, {"LongName", "总仓"}});
        partnerA = insert(QStringLiteral("AAAAABY"), {{"CodeName", "S01"}, {"LongName", "供应商甲"}});
        partnerB = insert(QStringLiteral("AAAAABY"), {{"CodeName", "S02"}, {"LongName", "供应商乙"}});
        oil = insert(QStringLiteral("AAAAAFT"), {{"CodeName", "P001"}, {"LongName", "机油滤清器"}});
        pads = insert(QStringLiteral("AAAAAFT"), {{"CodeName", "P002"}, {"LongName", "刹车片"}});
    }
    // The client stops while YCB_HOME still names the temporary folder, so anything it may write
    // while closing does not reach the previous one.
    void TearDown() override
    {
        stopClient();
        // qgetenv gives an empty array for an unset variable as well as for an empty one. In both
        // cases YCB_HOME is set from YCB_TEST_HOME rather than removed.
        if (savedHome.isEmpty())
            qputenv("YCB_HOME", qgetenv("YCB_TEST_HOME"));
        else
            qputenv("YCB_HOME", savedHome);
    }

    // Adds a row under the root 00000 of a tree table and returns its new id. A failure is
    // recorded with EXPECT and the test goes on, because the fatal ASSERT macros need a function
    // that returns void.
    QString insert(const QString& table, const QVariantMap& values)
    {
        QString id, error;
        EXPECT_GT(schema::insertTreeRow(*db, table, QStringLiteral("00000"), values, &id, &error), 0) << error.toStdString();
        return id;
    }

    // A master row of `table` with the given columns; its BillID.
    qint64 master(const QString& table, const QVariantMap& values)
    {
        // Both dates are forced to today, replacing any the caller passed, since
        // QVariantMap::insert overwrites an existing key. The delivery period case in the year
        // 2000 relies on this to match nothing.
        QVariantMap v = values;
        v.insert(QStringLiteral("Date"), QDate::currentDate().toString(Qt::ISODate));
        v.insert(QStringLiteral("ToDate"), QDate::currentDate().toString(Qt::ISODate));
        return row(table, v);
    }
    // Inserts one row from a column-to-value map and returns its row id. A QVariantMap is sorted
    // by key, so keys() and values() run in the same order and each value meets its own column.
    // Values are bound, but the table and column names go into the statement as text.
    qint64 row(const QString& table, const QVariantMap& v)
    {
        QStringList marks(v.size(), QStringLiteral("?"));
        store::Stmt s(db->handle(), QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, v.keys().join(u','), marks.join(u',')));
        s.bindAll(v.values());
        s.step();
        EXPECT_TRUE(s.error().isEmpty()) << s.error().toStdString();
        // Must follow directly on the insert: the id is that of the last row inserted on this
        // connection, and line() needs it as the BillID of the master row.
        return db->lastInsertRowId();
    }
    // qty is the quantity of the line and toQty the part already taken over, so 10 and 4 leave 6
    // open. Sales-side tables expect both with a negative sign, which the caller supplies.
    qint64 line(const QString& table, qint64 billId, const QString& ware, double qty, double toQty)
    {
        return row(table, {{"BillID", billId}, {"WareID", ware}, {"StockID", stock}, {"Quantity", qty},
                           {"ToQuantity", toQty}, {"UnitRate", 1}, {"Price", 5}, {"Orientation", 1001}});
    }
    // An order master with Draft 0 and no lines; the lines are added separately with the returned
    // BillID. The company defaults to 00001, the one most filters here ask for.
    qint64 order(int type, const QString& number, const QString& partner, const QString& company = QStringLiteral("00001"))
    {
        return master(QStringLiteral("AAAAABJ"), {{"BillType", type}, {"Draft", 0}, {"Number", number}, {"ClientID", partner},
                                                  {"StockID", stock}, {"CompanyID", company}});
    }

    // Runs the bill list and returns the bill numbers in the order the server gave them, so
    // comparisons also check the sorting. A refused kind and a filter without matches both yield
    // an empty list; the optional code tells them apart.
    QStringList numbers(const TSourceBillFilter& f, int* code = nullptr)
    {
        TClientDataSet ds;
        const int rc = ycb::source::SrvSourceBillList(f, ds);
        if (code)
            *code = rc;
        QStringList n;
        // The rows are walked only after a result of 0 or more and with an open dataset, since a
        // negative code means there is no list to read.
        if (rc >= 0 && ds.Active())
            for (ds.First(); !ds.Eof(); ds.Next())
                n << ds.FieldByName(QStringLiteral("Number")).AsString();
        return n;
    }

    QByteArray savedHome;
    QString stock, partnerA, partnerB, oil, pads;
};

// The seeded bills differ from JHD-A1 mainly in the one thing a filter should notice: partner,
// company, bill type, closed flag, draft state or stage. A wrong list in the table of cases
// therefore points at the condition that failed.
TEST_F(SourcePickerTest, BillListOffersTheBillsOfTheKindThatMatchTheFilter)
{
    const qint64 a1 = order(111, QStringLiteral("JHD-A1"), partnerA);
    line(QStringLiteral("AAAAAAX"), a1, oil, 10, 0);
    const qint64 b1 = order(111, QStringLiteral("JHD-B1"), partnerB);
    line(QStringLiteral("AAAAAAX"), b1, pads, 2, 0);
    line(QStringLiteral("AAAAAAX"), order(111, QStringLiteral("JHD-A2"), partnerA, QStringLiteral("00002")), oil, 1, 0);
    // This order has no lines and is still expected in the open list, so an order does not need an
    // open line to be offered.
    order(114, QStringLiteral("SHD-A1"), partnerA);
    // Closed by hand, a template, another operator's stage: never offered as open.
    const qint64 over = order(111, QStringLiteral("JHD-A3"), partnerA);
    // The closed flag is set afterwards because order() has no argument for it. JHD-A3 then
    // appears in the case with open only switched off and in none of the open ones.
    db->exec(QStringLiteral("UPDATE AAAAABJ SET UserOver = 1 WHERE BillID = %1").arg(over));
    // Draft 8 marks the template. It is missing from the expected list even when all bills are
    // asked for, unlike the closed order.
    master(QStringLiteral("AAAAABJ"), {{"BillType", 111}, {"Draft", 8}, {"Number", "TPL"}, {"ClientID", partnerA}, {"CompanyID", "00001"}});
    const qint64 staged = order(111, QStringLiteral("JHD-S"), partnerA);
    // A StageID equal to the bill's own BillID keeps it out of the full list too: that case
    // expects JHD-A1 and JHD-A3, but not JHD-S.
    db->exec(QStringLiteral("UPDATE AAAAABJ SET StageID = BillID WHERE BillID = %1").arg(staged));
    // Posted receipts of partner A: one with open quantity, one returned in full.
    const qint64 r1 = master(QStringLiteral("AAAAABG"), {{"BillType", 112}, {"Draft", 2}, {"Number", "JH-1"}, {"ClientID", partnerA},
                                                         {"CompanyID", "00001"}});
    // 5 received less 2 returned leaves 3 open, so JH-1 belongs in both receipt lists.
    line(QStringLiteral("AAAAAAP"), r1, oil, 5, 2);
    const qint64 r2 = master(QStringLiteral("AAAAABG"), {{"BillType", 112}, {"Draft", 2}, {"Number", "JH-2"}, {"ClientID", partnerA},
                                                         {"CompanyID", "00001"}});
    // 5 less 5 leaves nothing open, so JH-2 shows up only when all bills are asked for.
    line(QStringLiteral("AAAAAAP"), r2, pads, 5, 5);

    // The filters are filled by position: kind, company, open only, partner, employee, warehouse,
    // start date, end date, goods name. An empty string leaves that condition out, as the case for
    // every company shows, where JHD-A2 of company 00002 joins the list. A new member in the
    // middle of the filter type would shift these values.
    const struct {
        const char* name;
        TSourceBillFilter filter;
        QStringList expected;
    } cases[] = {
        {"partner's open purchase orders", {"JHD", "00001", true, partnerA}, {"JHD-A1"}},
        {"another partner", {"JHD", "00001", true, partnerB}, {"JHD-B1"}},
        {"sales orders are another kind", {"SHD", "00001", true, partnerA}, {"SHD-A1"}},
        {"every company", {"JHD", "", true, partnerA}, {"JHD-A1", "JHD-A2"}},
        {"all bills shows the closed one", {"JHD", "00001", false, partnerA}, {"JHD-A1", "JHD-A3"}},
        {"no partner: the employee then the warehouse", {"JHD", "00001", true, "", "00000", stock}, {"JHD-A1", "JHD-B1"}},
        {"goods name", {"JHD", "00001", true, "", "", "", "", "", "刹车"}, {"JHD-B1"}},
        {"delivery dates outside the period", {"JHD", "00001", true, partnerA, "", "", "2000-01-01", "2000-12-31"}, {}},
        {"a quote in the goods name is only text", {"JHD", "00001", true, "", "", "", "", "", "刹'车"}, {}},
        {"posted receipts with open lines", {"STOCK", "00001", true, partnerA}, {"JH-1"}},
        {"posted receipts, all", {"STOCK", "00001", false, partnerA}, {"JH-1", "JH-2"}},
    };
    for (const auto& c : cases) {
        int code = 0;
        EXPECT_EQ(numbers(c.filter, &code), c.expected) << c.name;
        // A valid filter without matches answers -2 and one with matches 0, so the expected code
        // follows from whether the expected list is empty.
        EXPECT_EQ(code, c.expected.isEmpty() ? -2 : 0) << c.name;
    }
    int code = 0;
    // A kind the server does not know answers -1, distinct from the -2 for no matches. The
    // returned list is ignored because it is empty in both cases.
    numbers({"XYZ", "00001"}, &code);
    EXPECT_EQ(code, -1);
}

// Three lines cover the three outcomes: 10 less 4 gives 6, 3 less 3 gives 0, and 2 less 5 is
// reported as 0 instead of -3. Without showAll just the first is returned; with it all three come
// back in the order they were entered.
TEST_F(SourcePickerTest, LineListGivesTheOpenQuantityOfEachLine)
{
    const qint64 a1 = order(111, QStringLiteral("JHD-A1"), partnerA);
    line(QStringLiteral("AAAAAAX"), a1, oil, 10, 4);
    line(QStringLiteral("AAAAAAX"), a1, pads, 3, 3);
    // Delivered beyond the line (no option 57): nothing open, not a negative rest.
    const QString plugs = insert(QStringLiteral("AAAAAFT"), {{"CodeName", "P003"}, {"LongName", "火花塞"}});
    line(QStringLiteral("AAAAAAX"), a1, plugs, 2, 5);
    const struct {
        bool showAll;
        QStringList expected; // ware:open quantity
    } cases[] = {{false, {oil + ":6"}}, {true, {oil + ":6", pads + ":0", plugs + ":0"}}};
    for (const auto& c : cases) {
        TClientDataSet ds;
        ASSERT_EQ(ycb::source::SrvSourceBillLines(QStringLiteral("JHD"), QStringLiteral("00001"), QString::number(a1),
                                                  c.showAll, ds),
                  0);
        QStringList got;
        for (ds.First(); !ds.Eof(); ds.Next())
            got << ds.FieldByName(QStringLiteral("SelfID")).AsString() + QLatin1Char(':')
                       + QString::number(ds.FieldByName(QStringLiteral("Quantity")).AsFloat());
        EXPECT_EQ(got, c.expected) << c.showAll;
    }
    // The whole-bill packet never says more was delivered than ordered.
    TClientDataSet whole;
    // The whole-bill packet carries ordered and delivered quantities side by side instead of the
    // rest, so the test subtracts them. For the third line, stored as 2 and 5, the difference must
    // come out as 0.
    ASSERT_EQ(ycb::source::SrvLoadSourceBill(a1, whole), 0);
    QStringList open;
    for (whole.First(); !whole.Eof(); whole.Next())
        open << QString::number(whole.FieldByName(QStringLiteral("Quantity")).AsFloat()
                                - whole.FieldByName(QStringLiteral("TOQuantity")).AsFloat());
    EXPECT_EQ(open, (QStringList{QStringLiteral("6"), QStringLiteral("0"), QStringLiteral("0")}));
    // Bill IDs that are not numbers select nothing.
    TClientDataSet ds;
    // Read as part of a statement, this text would close the ID list and add a condition true for
    // all lines. With showAll on, lines would then come back; -2 shows that nothing was selected.
    EXPECT_EQ(ycb::source::SrvSourceBillLines(QStringLiteral("JHD"), QStringLiteral("00001"), QStringLiteral("1) OR (1=1"), true, ds), -2);
}

// 成本单价 is the cost of one unit of the line: an order line keeps the cost of a base unit, a
// posted line the cost of its own unit (its cost over its quantity).
TEST_F(SourcePickerTest, LineCostIsThePriceOfTheLinesUnit)
{
    // All three kinds must report 600 for the line of 12 units. The two order kinds store 50 and
    // need 50 x 12, while SELL already stores 600 for the box; multiplying that again would give
    // 7200. The second line has a unit rate of 1, so 50 stays 50 on either path.
    const struct {
        const char* kind;
        int type;
        const char* lineTable;
        double sign;
        double storedBoxCost; // a 箱 of 12 at 50 a base unit, as the table holds it
    } kinds[] = {{"SHD", 114, "AAAAAAX", 1, 50}, {"JHD", 111, "AAAAAAX", 1, 50}, {"SELL", 115, "AAAAABB", -1, 600}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.kind);
        // The line table decides the rest: orders go to AAAAABJ with Draft 0, posted bills to
        // AAAAABG with Draft 2.
        const bool isOrder = QLatin1String(k.lineTable) == QLatin1String("AAAAAAX");
        const qint64 id = master(isOrder ? QStringLiteral("AAAAABJ") : QStringLiteral("AAAAABG"),
                                 {{"BillType", k.type}, {"Draft", isOrder ? 0 : 2}, {"Number", QString::fromLatin1(k.kind)},
                                  {"ClientID", partnerA}, {"StockID", stock}, {"CompanyID", "00001"}});
        const QString table = QString::fromLatin1(k.lineTable);
        // The quantity carries the sign of the kind but the cost is positive, so a negative sales
        // line must still show 600 and not -600. ToQuantity is left out, and the line still counts
        // as open.
        row(table, {{"BillID", id}, {"WareID", oil}, {"StockID", stock}, {"Quantity", 2 * k.sign}, {"UnitRate", 12},
                    {"Price", 720}, {"CostPrice", k.storedBoxCost}, {"Orientation", 1001}});
        row(table, {{"BillID", id}, {"WareID", pads}, {"StockID", stock}, {"Quantity", 3 * k.sign}, {"UnitRate", 1},
                    {"Price", 60}, {"CostPrice", 50}, {"Orientation", 1001}});
        TClientDataSet ds;
        ASSERT_EQ(ycb::source::SrvSourceBillLines(QString::fromLatin1(k.kind), QStringLiteral("00001"), QString::number(id), false, ds), 0);
        QStringList got;
        for (ds.First(); !ds.Eof(); ds.Next())
            got << ds.FieldByName(QStringLiteral("SelfID")).AsString() + QLatin1Char(':')
                       + QString::number(ds.FieldByName(QStringLiteral("CostPrice")).AsFloat());
        // Joined into one standard string so that a failure prints both lines with their costs in
        // readable form.
        EXPECT_EQ(got.join(u' ').toStdString(), QStringLiteral("%1:600 %2:50").arg(oil, pads).toStdString());
    }
}

// Every kind the picker serves, on one bill of its own with an open line and one taken over in
// full (closed by hand for the order kinds): the bill list, open or all and by goods name, and
// the line list each run on their own tables and give the open quantity whatever the sign.
TEST_F(SourcePickerTest, EveryKindListsItsBillsAndOpenLines)
{
    // The employee is set on each of the bills below, so the list can also be asked for by
    // employee with the partner left empty.
    const QString clerk = insert(QStringLiteral("AAAAADG"), {{"CodeName", "E01"}, {"LongName", "张三"}});
    // One row for each bill type, not for each kind: SELL and STOCK appear twice because each
    // serves two types. Bills from earlier rows stay in the database, which is why later
    // comparisons filter by number prefix.
    const struct {
        const char* kind;
        int type;
        const char* lineTable; // nullptr: bills without lines
        double sign;           // sales-side lines are stored negative
        bool openNarrows;      // "未完成单据" leaves out the bill taken over in full
    } kinds[] = {
        {"JHX", 105, "AAAAAAX", 1, true},        {"JHJ", 106, "AAAAAAX", 1, true},
        {"JHD", 111, "AAAAAAX", 1, true},        {"SHB", 107, "AAAAAAX", 1, true},
        {"SHD", 114, "AAAAAAX", 1, true},        {"PSJH", 220, "AAAAAAX", 1, true},
        {"SELL", 115, "AAAAABB", -1, true},      {"SELL", 121, "AAAAABB", -1, true},
        {"STOCK", 112, "AAAAAAP", 1, true},      {"STOCK", 122, "AAAAAAP", 1, true},
        {"PSRK", 224, "AAAAAAP", 1, true},       {"PSCK", 226, "AAAAABB", -1, true},
        {"CON", 151, "AAAAAAT", -1, true},       {"SON", 155, "AAAAAAT", 1, true},
        {"BORROW", 161, "AAAAAAT", 1, true},     {"LEND", 164, "AAAAAAT", -1, true},
        {"WEIXIUIN", 167, "AAAAAAT", 1, false},  {"WEIXIUOUT", 168, "AAAAAAT", -1, false},
        {"SMFW", 179, nullptr, 1, false},
    };
    for (const auto& k : kinds) {
        const QString kind = QString::fromLatin1(k.kind);
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(kind).arg(k.type).toStdString());
        // For the kind without lines the pointer is null, which QLatin1String treats as an empty
        // string. The comparison is then false and the bill goes to the posted master table.
        const bool isOrder = QLatin1String(k.lineTable) == QLatin1String("AAAAAAX");
        const QString masterTable = isOrder ? QStringLiteral("AAAAABJ") : QStringLiteral("AAAAABG");
        // The prefix holds kind and type, as in SELL-115- and SELL-121-, so two types listed under
        // one kind can be told apart by number alone.
        const QString prefix = QStringLiteral("%1-%2-").arg(kind).arg(k.type);
        qint64 ids[2] = {};
        for (int i = 0; i < 2; ++i)
            ids[i] = master(masterTable, {{"BillType", k.type}, {"Draft", isOrder ? 0 : 2}, {"Number", prefix + QString::number(i + 1)},
                                          {"ClientID", partnerA}, {"PayeeID", partnerA}, {"PersonID", clerk}, {"StockID", stock},
                                          {"CompanyID", "00001"}});
        if (k.lineTable) {
            const QString lines = QString::fromLatin1(k.lineTable);
            // The first bill keeps 6 less 2, so 4 open; the second has 3 less 3 and nothing open.
            // For a sign of -1 the table holds -6 and -2, and the line list must still answer a
            // positive 4.
            line(lines, ids[0], oil, 6 * k.sign, 2 * k.sign);
            line(lines, ids[1], pads, 3 * k.sign, 3 * k.sign);
            if (isOrder)
                db->exec(QStringLiteral("UPDATE AAAAABJ SET UserOver = 1 WHERE BillID = %1").arg(ids[1]));
        }
        // A repair-goods bill without lines is never listed.
        if (kind.startsWith(QLatin1String("WEIXIU")))
            master(masterTable, {{"BillType", k.type}, {"Draft", 2}, {"Number", prefix + QStringLiteral("0")}, {"ClientID", partnerA},
                                 {"PayeeID", partnerA}, {"PersonID", clerk}, {"StockID", stock}, {"CompanyID", "00001"}});
        const QStringList both{prefix + QStringLiteral("1"), prefix + QStringLiteral("2")};
        // Where open only does not narrow the list, as for the repair kinds and SMFW, the bill
        // taken over in full is expected in the open list as well.
        const QStringList open = k.openNarrows ? QStringList{both.first()} : both;
        // Kinds of two bill types list both types; only this type's bills are compared.
        auto ofThisType = [&](const QStringList& listed) {
            QStringList mine;
            for (const QString& n : listed)
                if (n.startsWith(prefix))
                    mine << n;
            return mine;
        };
        EXPECT_EQ(ofThisType(numbers({kind, "00001", true, partnerA})), open);
        EXPECT_EQ(ofThisType(numbers({kind, "00001", false, partnerA})), both);
        EXPECT_EQ(ofThisType(numbers({kind, "00001", false, "", clerk})), both);
        // Needs no prefix filter: partner B has no bill in this test, so the list must be empty
        // for all types of the kind.
        EXPECT_TRUE(numbers({kind, "00001", false, partnerB}).isEmpty());
        if (!k.lineTable)
            continue;
        // The goods name matches only the brake pads, which are on the second bill. That bill has
        // nothing open, so the search runs with open only switched off.
        EXPECT_EQ(ofThisType(numbers({kind, "00001", false, "", "", "", "", "", "刹车"})), QStringList{both.last()});

        TClientDataSet ds;
        // Both bills are passed as one comma-separated list. Only the oil filter line may return,
        // as its ID, 4 and the bill type; the fully taken line drops out even for the repair
        // kinds, whose bill list still shows its bill.
        ASSERT_EQ(ycb::source::SrvSourceBillLines(kind, QStringLiteral("00001"), QStringLiteral("%1,%2").arg(ids[0]).arg(ids[1]),
                                                  false, ds),
                  0);
        QStringList got;
        for (ds.First(); !ds.Eof(); ds.Next())
            got << ds.FieldByName(QStringLiteral("SelfID")).AsString() + QLatin1Char(':')
                       + QString::number(ds.FieldByName(QStringLiteral("Quantity")).AsFloat()) + QLatin1Char(':')
                       + ds.FieldByName(QStringLiteral("BillType")).AsString();
        EXPECT_EQ(got, QStringList{QStringLiteral("%1:4:%2").arg(oil).arg(k.type)});
    }
    TClientDataSet none;
    // SMFW has no line table, so asking for its lines is refused with -1 as for an unknown kind,
    // instead of the -2 that means nothing was found.
    EXPECT_EQ(ycb::source::SrvSourceBillLines(QStringLiteral("SMFW"), QStringLiteral("00001"), QStringLiteral("1"), true, none), -1);
}

// The goods of a line taken into a bill, by either import, come with the counts that size its
// colour x size matrix: its own colours and sizes, every leaf colour for goods without their own.
TEST_F(SourcePickerTest, ImportedGoodsCarryTheirColourAndSizeCounts)
{
    QStringList colors;
    for (const char* n : {"红", "蓝", "白"})
        colors << insert(QStringLiteral("AAAAACC"), {{"CodeName", n}, {"LongName", QString::fromUtf8(n)}});
    const QString size = insert(QStringLiteral("AAAAAEC"), {{"CodeName", "S"}, {"LongName", "S"}});
    // Only the first two of the three colours are tied to the oil filter. The third makes its own
    // count of 2 differ from the count of all leaf colours.
    for (int i = 0; i < 2; ++i)
        db->exec(QStringLiteral("INSERT INTO AAAACIA(WareID, ColorID, ColOrder) VALUES('%1', '%2', %3)").arg(oil, colors[i]).arg(i + 1));
    db->exec(QStringLiteral("INSERT INTO AAAACHZ(WareID, SizeID, ColOrder) VALUES('%1', '%2', 1)").arg(oil, size));
    // The figure expected for goods without own colours is the highest IndexID among the leaf
    // rows, not a row count. It is read from the table because other colours may exist besides the
    // three inserted here.
    const int leafColours =
        scalar(QStringLiteral("SELECT MAX(IndexID) FROM AAAAACC WHERE SelfID <> '00000' AND NodeSum = 0")).toInt();
    ASSERT_GE(leafColours, 3);
    const qint64 a1 = order(111, QStringLiteral("JHD-A1"), partnerA);
    line(QStringLiteral("AAAAAAX"), a1, oil, 4, 0);
    line(QStringLiteral("AAAAAAX"), a1, pads, 2, 0);

    // The oil filter expects 2 x 1. The brake pads have no rows of their own: they get the figure
    // for all leaf colours, but 0 sizes, so the fallback applies to colours and not to sizes.
    const struct {
        QString ware;
        int colours, sizes;
    } expected[] = {{oil, 2, 1}, {pads, leafColours, 0}};
    TClientDataSet whole;
    ASSERT_EQ(ycb::source::SrvLoadSourceBill(a1, whole), 0);
    QStringList got, want;
    for (whole.First(); !whole.Eof(); whole.Next())
        got << whole.FieldByName(QStringLiteral("SelfID")).AsString() + QLatin1Char(':')
                   + whole.FieldByName(QStringLiteral("MaxColorCount")).AsString() + QLatin1Char('x')
                   + whole.FieldByName(QStringLiteral("MaxSizeCount")).AsString();
    for (const auto& e : expected) {
        want << QStringLiteral("%1:%2x%3").arg(e.ware).arg(e.colours).arg(e.sizes);
        TClientDataSet record;
        // The second import loads one goods record by ID. It must give the same two counts as the
        // whole-bill packet, otherwise the matrix would depend on how the goods came into the
        // bill.
        ASSERT_EQ(ycb::SrvLoadBasicRow(GetUserID(), GetCompanyID(), QLatin1Char('P'), e.ware, record), 0);
        EXPECT_EQ(record.FieldByName(QStringLiteral("MaxColorCount")).AsInteger(), e.colours);
        EXPECT_EQ(record.FieldByName(QStringLiteral("MaxSizeCount")).AsInteger(), e.sizes);
    }
    EXPECT_EQ(got, want);
}

// Drives both steps as a user would, through a hook that is called for each modal dialog. Each
// step is first answered wrongly and then correctly, so the test covers the refusal, the recovery
// from it and the final hand-over.
TEST_F(SourcePickerTest, PickerRefusesBillsOfTwoPartnersAndAnEmptyLineChoice)
{
    line(QStringLiteral("AAAAAAX"), order(111, QStringLiteral("JHD-A1"), partnerA), oil, 10, 0);
    line(QStringLiteral("AAAAAAX"), order(111, QStringLiteral("JHD-B1"), partnerB), pads, 2, 0);
    TStringExGrid handOver;
    TSourceBillPick pick;
    // The kind is given in lower case here and in capitals in the other tests; the picker must
    // find the same orders.
    pick.kind = QStringLiteral("jhd");
    pick.companyId = QStringLiteral("00001");
    // The pick holds just a pointer to the grid. The grid belongs to the test and has to outlive
    // the call that fills it.
    pick.handOver = &handOver;
    QStringList steps;
    ScopedModalHook hook([&](QDialog& d) {
        // Dialogs of another class are left alone, and the cast also gives access to the picker's
        // grid and buttons.
        auto* p = qobject_cast<TfrmQueryCommBuyAndSals*>(&d);
        if (!p)
            return;
        steps << p->windowTitle();
        if (p->Mode == QLatin1String("SELECT_BILL")) {
            // Row 0 is the header, so rows 1 and 2 are JHD-A1 and JHD-B1, which belong to
            // different partners.
            p->MainGrid->SetRowSelected(1, true);
            p->MainGrid->SetRowSelected(2, true);
            p->tbSelectClick(); // two partners: refused, the list stays
            p->MainGrid->SetRowSelected(1, false);
            p->MainGrid->SetRowSelected(2, false);
            // With both selections cleared, the current row counts as the choice. Without clearing
            // them first, the two partners would still be selected and the next click refused
            // again.
            p->MainGrid->SetRow(2);
            // The line step opens from within this click, so the hook runs a second time before
            // the call returns. Afterwards the bill list is still visible only if that step did
            // not finish with a choice.
            p->tbSelectClick();
            if (p->isVisible()) // the line step was cancelled
                p->tbExitClick();
        } else {
            p->tbOpenClick(); // nothing ticked: refused
            p->tbDelClick();
            p->ToggleTick(1);
            p->tbOpenClick();
        }
    });
    // Answers the message boxes so that the refusals do not block the test, and collects their
    // texts in order for the check below.
    ScopedMessageAnswers answers;
    ASSERT_TRUE(SelectSourceBills(pick));
    // Exactly two titles: the refused choice did not open the line step, and the refused line
    // choice did not open it again.
    EXPECT_EQ(steps, (QStringList{QStringLiteral("选择单据列表"), QStringLiteral("选择商品列表")}));
    EXPECT_EQ(answers.texts(), (QStringList{QStringLiteral("不能将不同单位的订单合并，请重新选择。"),
                                            QStringLiteral("请你选择一条或多条商品！")}));
    EXPECT_EQ(pick.billNumbers, QStringLiteral("JHD-B1"));
    EXPECT_EQ(pick.clientId, partnerB);
    EXPECT_EQ(pick.clientName, QStringLiteral("供应商乙"));
    EXPECT_EQ(pick.sourceBillType, 111);
    // The header and one line. Column 1 holds the goods ID, column 3 the open quantity and column
    // 19 the type of the source bill; whoever reads the hand-over grid depends on these positions.
    ASSERT_EQ(handOver.RowCount(), 2);
    EXPECT_EQ(handOver.Cells(1, 1), pads);
    EXPECT_EQ(handOver.Cells(3, 1), QStringLiteral("2"));
    EXPECT_EQ(handOver.Cells(19, 1), QStringLiteral("111"));
}

// The consignment kinds hide 型号, 单位, 单价 and 生产日期 from the line list; every other column
// shows its own figure under its caption, painted, and the ticked line hands over what it shows.
TEST_F(SourcePickerTest, ConsignmentLinesHideFourColumnsAndShowTheRestUnderTheirCaptions)
{
    const struct {
        const char* kind;
        int type;
        double sign; // consignment out is stored negative
    } kinds[] = {{"CON", 151, -1}, {"SON", 155, 1}};
    // The consignment bills are listed with their partner, payee, employee and warehouse only.
    const QString clerk = insert(QStringLiteral("AAAAADG"), {{"CodeName", "E01"}, {"LongName", "张三"}});
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.kind);
        // CON and SON share the same two tables. Clearing them leaves one bill per pass, so row 1
        // of the bill list is certain to be the one just entered.
        db->exec(QStringLiteral("DELETE FROM AAAAAAT; DELETE FROM AAAAABG;"));
        const qint64 id = master(QStringLiteral("AAAAABG"), {{"BillType", k.type}, {"Draft", 2}, {"Number", QString::fromLatin1(k.kind)},
                                                             {"ClientID", partnerA}, {"PayeeID", partnerA}, {"PersonID", clerk},
                                                             {"StockID", stock}, {"CompanyID", "00001"}});
        line(QStringLiteral("AAAAAAT"), id, oil, 6 * k.sign, 2 * k.sign);
        // 3 less 1 leaves 2 open. The 2 expected in the grid and in the hand-over is therefore the
        // open quantity and not the stored one, and it is positive for both signs.
        line(QStringLiteral("AAAAAAT"), id, pads, 3 * k.sign, 1 * k.sign);
        TStringExGrid handOver;
        TSourceBillPick pick;
        pick.kind = QString::fromLatin1(k.kind);
        pick.companyId = QStringLiteral("00001");
        pick.handOver = &handOver;
        // Declared before the hook because the lambda writes to them by reference while the
        // dialogs run. They start empty in each pass.
        QStringList hidden, pads2;
        int ink = 0;
        ScopedModalHook hook([&](QDialog& d) {
            auto* p = qobject_cast<TfrmQueryCommBuyAndSals*>(&d);
            if (!p)
                return;
            if (p->Mode == QLatin1String("SELECT_BILL")) {
                p->MainGrid->SetRow(1);
                p->tbSelectClick();
                return;
            }
            TStringExGrid* g = p->MainGrid;
            // Starts after the fixed columns. A hidden column stays in the grid with a width of 0
            // or less, so it is found by its width and named by its caption.
            for (int c = g->FixedCols(); c < g->ColCount(); ++c)
                if (g->GetColWidths(c) <= 0)
                    hidden << g->GridCol(c)->Caption();
            // The second line (the first is selected): the cells under 商品编号, 商品名称 and 数量.
            for (const char* caption : {"商品编号", "商品名称", "数量"}) {
                const int pos = g->GetColByCaption(QString::fromUtf8(caption));
                // The cell is read at the position found by caption, so a caption sitting over
                // another column's data would show here. A missing or hidden column gives a
                // readable text instead of an invalid access.
                pads2 << (pos < 0 || g->GetColWidths(pos) <= 0 ? QStringLiteral("not shown") : g->Cells(pos, 2));
                // Adds 1 for each cell with visible pixels, so three painted cells give 3. This
                // catches a cell that holds the right text but is drawn blank.
                ink += pos < 0 ? 0 : gridalltexts::inkPixels(g, pos, 2) > 0;
            }
            p->ToggleTick(2);
            p->tbOpenClick();
        });
        ASSERT_TRUE(SelectSourceBills(pick));
        // Sorted so that the check depends on which columns are hidden, not on their order in the
        // grid.
        hidden.sort();
        EXPECT_EQ(hidden, (QStringList{QStringLiteral("单价"), QStringLiteral("单位"), QStringLiteral("型号"), QStringLiteral("生产日期")}));
        EXPECT_EQ(pads2, (QStringList{QStringLiteral("P002"), QStringLiteral("刹车片"), QStringLiteral("2")}));
        EXPECT_EQ(ink, 3) << "each of the three painted";
        ASSERT_EQ(handOver.RowCount(), 2);
        EXPECT_EQ(handOver.Cells(1, 1), pads);
        EXPECT_EQ(handOver.Cells(3, 1), QStringLiteral("2"));
        EXPECT_EQ(handOver.Cells(19, 1), QString::number(k.type));
    }
}

// A bill list whose 单据编号 the user hid through 自定义: the layout saved with the picker hides it
// at the next opening (moving it to the end), the other columns show their own texts, and the
// chosen bill still hands over its number and partner.
TEST_F(SourcePickerTest, TheBillListReadsTheChosenBillPastAColumnTheUserHid)
{
    line(QStringLiteral("AAAAAAX"), order(111, QStringLiteral("JHD-A1"), partnerA), oil, 10, 0);
    const gridtest::ScopedHideInColumnSetup hideInSetup(QStringLiteral("单据编号"));
    TSourceBillPick pick;
    pick.kind = QStringLiteral("JHD");
    pick.companyId = QStringLiteral("00001");
    pick.mode = 2; // bills only
    QStringList shown;
    // The same pick runs through two openings. The first hides the column and leaves, which must
    // return false; the second finds the saved layout and chooses the bill, which must return
    // true.
    for (const bool hideFirst : {true, false}) {
        ScopedModalHook hook([&](QDialog& d) {
            auto* p = qobject_cast<TfrmQueryCommBuyAndSals*>(&d);
            if (!p)
                return;
            if (hideFirst) {
                p->MainGrid->ShowColCustom();
                p->tbExitClick();
                return;
            }
            TStringExGrid* g = p->MainGrid;
            for (const char* caption : {"单据编号", "日期", "单位"}) {
                const int pos = g->GetColByCaption(QString::fromUtf8(caption));
                shown << (pos < 0 || g->GetColWidths(pos) <= 0 ? QStringLiteral("not shown") : g->Cells(pos, 1));
            }
            g->SetRow(1);
            // The hidden column has moved, so bill number and partner must be taken from their
            // fields and not from fixed grid positions. Otherwise the pick would receive the text
            // of a neighbouring column.
            p->tbSelectClick();
        });
        EXPECT_EQ(SelectSourceBills(pick), !hideFirst);
    }
    EXPECT_EQ(shown, (QStringList{QStringLiteral("not shown"), QDate::currentDate().toString(Qt::ISODate), QStringLiteral("供应商甲")}));
    EXPECT_EQ(pick.billNumbers, QStringLiteral("JHD-A1"));
    EXPECT_EQ(pick.clientId, partnerA);
    EXPECT_EQ(pick.clientName, QStringLiteral("供应商甲"));
}

// A service record picks one on-site service bill, bills only, and takes its service fields.
TEST_F(SourcePickerTest, ServiceBillIsPickedAloneWithItsServiceFields)
{
    // Two bills of the same partner, so selecting both cannot be refused for mixing partners and
    // the test shows what happens to the second one.
    for (const char* number : {"FW-1", "FW-2"})
        master(QStringLiteral("AAAAABG"), {{"BillType", 179}, {"Draft", 2}, {"Number", number}, {"ClientID", partnerA},
                                           {"CompanyID", "00001"}, {"ServeRequire", "上门安装"}, {"ServeMethod", "电话预约"},
                                           {"CustomerIdea", "满意"}, {"ServeMemo", "已完成"}});
    TSourceBillPick pick;
    pick.kind = QStringLiteral("SMFW");
    pick.mode = 2;
    pick.companyId = QStringLiteral("00001");
    ScopedModalHook hook([](QDialog& d) {
        if (auto* p = qobject_cast<TfrmQueryCommBuyAndSals*>(&d)) {
            // Both rows are selected, yet the result must name FW-1 alone: for this kind the
            // selection is cut to the first bill instead of being merged.
            p->MainGrid->SetRowSelected(1, true);
            p->MainGrid->SetRowSelected(2, true);
            p->tbSelectClick();
        }
    });
    ASSERT_TRUE(SelectSourceBills(pick));
    EXPECT_EQ(pick.billNumbers, QStringLiteral("FW-1"));
    // For this kind the pick reuses its general members: stockId carries ServeRequire, stockName
    // ServeMethod, additionalNote CustomerIdea and summary ServeMemo. A caller must not treat
    // stockId as a warehouse ID here.
    EXPECT_EQ(pick.stockId, QStringLiteral("上门安装"));
    EXPECT_EQ(pick.stockName, QStringLiteral("电话预约"));
    EXPECT_EQ(pick.additionalNote, QStringLiteral("满意"));
    EXPECT_EQ(pick.summary, QStringLiteral("已完成"));
}

TEST_F(SourcePickerTest, CancelledPickerReturnsNothing)
{
    line(QStringLiteral("AAAAAAX"), order(111, QStringLiteral("JHD-A1"), partnerA), oil, 10, 0);
    TStringExGrid handOver;
    TSourceBillPick pick;
    pick.kind = QStringLiteral("JHD");
    pick.handOver = &handOver;
    // A leftover from an earlier pick. Cancelling must clear it, so that a caller reusing the
    // structure does not take the old number for a new choice.
    pick.billNumbers = QStringLiteral("old");
    ScopedModalHook hook([](QDialog& d) {
        if (auto* p = qobject_cast<TfrmQueryCommBuyAndSals*>(&d))
            p->tbExitClick();
    });
    EXPECT_FALSE(SelectSourceBills(pick));
    EXPECT_TRUE(pick.billNumbers.isEmpty());
    EXPECT_TRUE(pick.billIds.isEmpty());
}

} // namespace
