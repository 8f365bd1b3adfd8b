// The save of a repair order over in-process connections: the header, the order's data and the
// lines of every grid wait in the session's stage until 10018 commits them at once; a refused
// call, a dropped connection or a missing right leaves the stored order as it was. Also the red
// reversal, the walk over the stored orders and the client's last price of a repair item.
#include "RepairMethodsFixture.h"
#include "server/schema/Schema.h"
#include "server/store/Password.h"

#include <cmath>
#include <limits>

namespace {

// Orders are dated today: the books of a new account set start on the day they are made.
QString orderDay() { return QDate::currentDate().toString(Qt::ISODate); }

// Operators are told apart by this first call argument and by the session that sends it. The admin
// signs in with an empty password, the clerk with kRsPassword. kRsClerk and kRsCompany hold the
// same text but travel in different positions: the operator at 0, the company at 1.
const QString kRsAdmin = QStringLiteral("00000");
const QString kRsClerk = QStringLiteral("00001");
const QString kRsPassword = QStringLiteral("pw");
const QString kRsCompany = QStringLiteral("00001");

// Argument lists of the saving calls: every position blank, then the given ones.
QVariantList argsOf(int count, std::initializer_list<std::pair<int, QVariant>> set)
{
    // The count must be the exact length of the call's argument list, and every given position
    // must lie below it, because the pairs are written by index. argsOf(7, {{2, id}, {3, 388.5},
    // {5, "正常"}}) gives "00000", "00001", id, 388.5, "", "正常", 0.
    QVariantList a;
    for (int i = 0; i < count; ++i)
        a << QString();
    for (const auto& s : set)
        a[s.first] = s.second;
    // These three are written after the given pairs and so win over them: a pair for position 0, 1
    // or the last one has no effect. A caller that speaks for another operator overwrites element
    // 0 of the returned list.
    a[0] = kRsAdmin;
    a[1] = kRsCompany;
    a[count - 1] = 0;
    return a;
}

// Googletest builds a new fixture for each test, so the server, the rows seeded in SetUp and the
// admin's session are made anew each time. The helpers split a save into its steps: stageOrder
// opens the stage, itemLine builds the arguments of one line, commit stores the lot, and master
// and lines read it back.
class RepairSaveMethods : public repairmethodtest::RepairMethodsTest {
protected:
    void SetUp() override
    {
        // The macro leaves SetUp when the start fails, so nothing below runs against a server or a
        // database that did not come up.
        ASSERT_NO_FATAL_FAILURE(startServer(QStringLiteral("rs")));
        // The clerk sees and keeps repair orders (251) but may not check cars in (1001) nor delete.
        addOperator(kRsClerk, kRsPassword, {{251, 1}, {251, 2}});
        // The names given here are expected again on reading: an order stores only the ids, and
        // "技师甲" comes back as the worker's name and as that of the later steps' people.
        employee = tree(QStringLiteral("AAAAADG"), QStringLiteral("E01"), QStringLiteral("技师甲"));
        owner = tree(QStringLiteral("AAAAABY"), QStringLiteral("C01"), QStringLiteral("王五"));
        // Only the free-item test refers to this stored row. The lines made by itemLine carry the
        // repair id 7 and their name as plain arguments instead.
        item = repairseed::insertRow(*db, QStringLiteral("AAAACAI"),
                                     {{QStringLiteral("CodeName"), QStringLiteral("J01")},
                                      {QStringLiteral("LongName"), QStringLiteral("更换机油")}});
        admin = login(kRsAdmin, QString());
    }

    // Opens a stage with the header and the order's data; its id.
    qint64 stageOrder(wire::Channel& ch, const QString& number, int step = 2, const QString& user = kRsAdmin,
                      qint64 card = 0)
    {
        // The header call answers with the stage's id, and the two calls after it carry that id in
        // position 2. The order's step goes only into the second call, and the values set here are
        // the ones the read-back test expects, so a change here must be made there too.
        QVariantList h = argsOf(21, {{2, orderDay() + QStringLiteral(" 09:00:00")}, {3, number}, {4, 251},
                                     {6, QStringLiteral("备注")}, {7, owner}, {8, employee}, {9, 12}, {18, 10.5}});
        // argsOf has put the admin here. The operator has to be the one signed in on the channel,
        // since the server refuses a call that names another.
        h[0] = user;
        if (card != 0)
            h[11] = card;
        const qint64 id = code(call(ch, 10051, h));
        QVariantList o = argsOf(60, {{2, id}, {3, orderDay() + QStringLiteral(" 09:00:00")}, {5, step}, {6, 42},
                                     {7, QStringLiteral("在修")}, {13, owner}, {15, 12345.5},
                                     {19, QStringLiteral("异响")}, {37, owner}});
        o[0] = user;
        // EXPECT and not ASSERT: googletest's fatal macros need a function that returns void, and
        // this one returns the stage's id.
        EXPECT_EQ(code(call(ch, 10010, o)), 0);
        QVariantList s = argsOf(7, {{2, id}, {3, 388.5}, {5, QStringLiteral("正常")}});
        s[0] = user;
        EXPECT_EQ(code(call(ch, 10207, s)), 0);
        return id;
    }

    // A repair-item line: op, staged id, detail id, quantity, price, worker.
    static QVariantList itemLine(qint64 op, qint64 stage, qint64 detail, const QVariant& quantity, double price,
                                 const QString& worker = {})
    {
        // Position 2 says what happens to the line: 0 adds it, -1 deletes the stored line named in
        // position 4, and a stored id changes that line and must be repeated in position 4. The
        // amount in 19 is twice the price whatever the quantity is, so a test can tell a stored
        // amount from a computed one. The quantity is a QVariant so that a text can be sent in its
        // place.
        return argsOf(61, {{2, op}, {3, stage}, {4, detail}, {6, 7}, {7, QStringLiteral("换机油")}, {9, 5},
                           {10, QStringLiteral("机修")}, {17, quantity}, {18, price}, {19, 2 * price}, {20, 1.0},
                           {23, 1}, {29, orderDay() + QStringLiteral(" 09:30:00")}, {35, worker}, {59, QStringLiteral("备")}});
    }

    qint64 commit(wire::Channel& ch, qint64 stage, qint64 current, const QString& user = kRsAdmin)
    {
        // With current 0 the stage becomes a new order; with the id of a stored order it is saved
        // over that order. The answer is the order's id, or a negative code such as -1, -12 or
        // -116 when nothing was stored.
        QVariantList a = argsOf(10, {{2, stage}, {3, current}, {4, 1}});
        a[0] = user;
        return code(call(ch, 10018, a));
    }

    // This name hides the base class's pulled, hence the qualified call. It reads from the admin's
    // channel, the same one on which lines and master place their request, so the request has to
    // come first.
    wire::Packet pulled() { return RepairMethodsTest::pulled(*admin); }

    wire::Packet lines(qint64 billId, int kind)
    {
        // The kind picks which grid of the order is sent. The reply's code is not checked here; a
        // test sees a failed request in the rows it then counts.
        code(call(*admin, 10009, {kRsAdmin, kRsCompany, billId, 251, kind, 0}));
        return pulled();
    }

    wire::Packet master(qint64 billId)
    {
        code(call(*admin, 10008, {kRsAdmin, kRsCompany, billId, 251, 0}));
        return pulled();
    }

    // Counts headers of type 251 straight from the table, whether they came through a commit, a
    // reversal or a row seeded by addOrder.
    qint64 storedOrders() { return scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE BillType = 251")).toLongLong(); }

    // The owner is sent three times by stageOrder, as the header's client and as two further
    // clients of the order's data; the employee is the header's person.
    QString employee, owner;
    qint64 item = 0;
};

TEST_F(RepairSaveMethods, AnOrderSavedWholeReadsBackAsSent)
{
    const qint64 stage = stageOrder(*admin, QStringLiteral("WX-0001"));
    ASSERT_GT(stage, 0);
    // Nothing is stored before the commit.
    EXPECT_EQ(storedOrders(), 0);
    // The first line names a worker and the second does not, so only the first is expected to show
    // a name. Its quantity 1.5 and price 80 come with the amount 160.
    EXPECT_EQ(code(call(*admin, 10012, itemLine(0, stage, 0, 1.5, 80, employee))), 0);
    EXPECT_EQ(code(call(*admin, 10012, itemLine(0, stage, 0, 2.0, 60))), 0);
    EXPECT_EQ(code(call(*admin, 10015, argsOf(12, {{3, stage}, {6, QStringLiteral("F01")}, {7, QStringLiteral("备胎")},
                                                   {8, 1}, {9, 1.0}, {10, QStringLiteral("完好")}}))),
              0);
    // Lines do not reach the tables either: the count is still zero after three accepted line
    // calls.
    EXPECT_EQ(storedOrders(), 0);

    const qint64 id = commit(*admin, stage, 0);
    ASSERT_GT(id, 0);
    const wire::Packet m = master(id);
    ASSERT_EQ(m.rows.size(), 1u);
    // Pairs a column of the order's row with the text expected in it. Numbers are compared as text
    // and come without trailing zeros, 12 as "12" and 10.5 as "10.5".
    const struct {
        const char* field;
        QString value;
    } header[] = {
        {"Number", QStringLiteral("WX-0001")}, {"Date", orderDay() + QStringLiteral(" 09:00:00")},
        {"Memo", QStringLiteral("备注")},       {"ClientID", owner},
        {"PersonID", employee},                {"Period", QStringLiteral("12")},
        {"InvoiceSumTo", QStringLiteral("10.5")}, {"BillStep", QStringLiteral("2")},
        {"CarID", QStringLiteral("42")},       {"RepairStep", QStringLiteral("在修")},
        {"CClientID", owner},                  {"InMileage", QStringLiteral("12345.5")},
        {"GuestMemo", QStringLiteral("异响")},  {"PClientID", owner},
        {"ShouldSumTo", QStringLiteral("388.5")}, {"RepairState", QStringLiteral("正常")},
        {"AuditingMan", kRsAdmin},
    };
    for (const auto& h : header)
        EXPECT_EQ(cell(m, 0, h.field), h.value) << h.field;

    // Rows are expected in the order in which the lines were staged, so row 0 is the line with the
    // worker.
    const wire::Packet items = lines(id, server::repairorder::kRepairItems);
    ASSERT_EQ(items.rows.size(), 2u);
    EXPECT_EQ(cell(items, 0, "RepairID"), QStringLiteral("7"));
    EXPECT_EQ(cell(items, 0, "RepairName"), QStringLiteral("换机油"));
    EXPECT_EQ(cell(items, 0, "WorkTypeName"), QStringLiteral("机修"));
    EXPECT_EQ(cell(items, 0, "Quantity"), QStringLiteral("1.5"));
    // The amount is kept as it was sent, 2 × 80 = 160, and not worked out again as 1.5 × 80 = 120.
    EXPECT_EQ(cell(items, 0, "SumTo"), QStringLiteral("160"));
    EXPECT_EQ(cell(items, 0, "StartDate"), orderDay() + QStringLiteral(" 09:30:00"));
    EXPECT_EQ(cell(items, 0, "Memo"), QStringLiteral("备"));
    // The picked worker's name is read from the employee.
    EXPECT_EQ(cell(items, 0, "Work1AID"), employee);
    EXPECT_EQ(cell(items, 0, "Work1ANAME"), QStringLiteral("技师甲"));
    EXPECT_EQ(cell(items, 1, "Price"), QStringLiteral("60"));
    const wire::Packet acc = lines(id, server::repairorder::kAccessories);
    ASSERT_EQ(acc.rows.size(), 1u);
    EXPECT_EQ(cell(acc, 0, "AdjunctName"), QStringLiteral("备胎"));
    EXPECT_EQ(cell(acc, 0, "Condition"), QStringLiteral("完好"));

    // The same stage does not commit twice.
    EXPECT_EQ(commit(*admin, stage, 0), -1);
    // The second commit was given current 0, which would have made a second order had the stage
    // still been there.
    EXPECT_EQ(storedOrders(), 1);
}

// What the order shows of its lines beyond their amounts reads back as the window had it: a
// repair item's number on the order, the serial numbers of a part the order issues itself, and a
// free item's kind, the card's count and what the card's other orders used of it and when last.
TEST_F(RepairSaveMethods, LinesReadBackTheirNumberSerialsAndFreeItemCounts)
{
    const QString part = tree(QStringLiteral("AAAAAFT"), QStringLiteral("P01"), QStringLiteral("机油滤清器"));
    const QString stock = tree(QStringLiteral("AAAAAEO"), QStringLiteral("K01"), QStringLiteral("配件库"));
    // Puts 10 pieces on hand, because the issued line below without a stock bill takes its 2
    // pieces out of this stock.
    db->exec(QStringLiteral("INSERT INTO AAAAAEY(WareID, StockID, CompanyID, Quantity, SumTo) VALUES('%1', '%2', '%3', 10, 50)")
                 .arg(part, stock, kRsCompany));
    // The kind 2 and the count 6 are stored here and nowhere in the order's line, so seeing them
    // again as FreeType and CardQuantity shows that they are read through the line's free id.
    const qint64 free = repairseed::insertRow(*db, QStringLiteral("AAAABZS"),
                                              {{QStringLiteral("MemberTypeID"), 7}, {QStringLiteral("RepairID"), item},
                                               {QStringLiteral("FreeType"), 2}, {QStringLiteral("Quantity"), 6.0}});
    // The card's earlier order used the item once; another card's order does not count.
    for (const auto& [card, date] : {std::pair{501, "2026-12-01 10:00:00"}, {502, "2026-12-10 10:00:00"}}) {
        // Both orders use the same free item, but the one of card 502 is the later. If it were
        // counted, the used quantity would be 2 and the last date the 10th instead of the 1st.
        const qint64 earlier = repairseed::addOrder(*db, 251,
                                                    {{QStringLiteral("VipCardID"), card},
                                                     {QStringLiteral("Date"), QString::fromLatin1(date)}},
                                                    {{QStringLiteral("BillStep"), 2}});
        repairseed::addLine(*db, server::repairorder::kFreeItems, earlier,
                            {{QStringLiteral("RepairID"), item}, {QStringLiteral("FreeID"), free},
                             {QStringLiteral("Quantity"), 1.0}});
    }

    // The card 501 goes into the header and ties this order to the first of the two earlier ones.
    const qint64 stage = stageOrder(*admin, QStringLiteral("WX-K"), 2, kRsAdmin, 501);
    QVariantList first = itemLine(0, stage, 0, 1.0, 50);
    // Position 5 is the item's number on the order. The second line leaves it blank, and a blank
    // reads back as "0".
    first[5] = 3;
    EXPECT_EQ(code(call(*admin, 10012, first)), 0);
    EXPECT_EQ(code(call(*admin, 10012, itemLine(0, stage, 0, 1.0, 50))), 0);
    // The text holds carriage returns, two of them at its end, and a character outside ASCII. It
    // has to come back exactly so, which rules out trimming or splitting it on the way.
    const QString serials = QStringLiteral("SN-1\r新\rSN-2\r\r");
    // The stock bill in position 6 is the only difference between the two part lines, and both
    // send the same serials. What differs on reading therefore comes from that bill alone.
    const auto partLine = [&](qint64 stockBill) {
        return argsOf(32, {{3, stage}, {6, stockBill}, {8, part}, {13, 2.0}, {14, 9.0}, {19, stock}, {28, 1.0},
                           {29, serials}});
    };
    EXPECT_EQ(code(call(*admin, 10029, partLine(0))), 0);
    // A part of a stock bill of its own brings its serials from that bill instead.
    EXPECT_EQ(code(call(*admin, 10029, partLine(77))), 0);
    EXPECT_EQ(code(call(*admin, 10184, argsOf(61, {{3, stage}, {6, item}, {16, 1.0}, {26, free}, {27, 1.0}}))), 0);
    const qint64 id = commit(*admin, stage, 0);
    ASSERT_GT(id, 0);

    const wire::Packet items = lines(id, server::repairorder::kRepairItems);
    ASSERT_EQ(items.rows.size(), 2u);
    EXPECT_EQ(cell(items, 0, "ItemSequence"), QStringLiteral("3"));
    EXPECT_EQ(cell(items, 1, "ItemSequence"), QStringLiteral("0"));
    const wire::Packet parts = lines(id, server::repairorder::kIssuedParts);
    ASSERT_EQ(parts.rows.size(), 2u);
    EXPECT_EQ(cell(parts, 0, "SerialText"), serials);
    // Nothing in this test makes the stock bill 77, so there are no serials to bring from it, and
    // the text sent with the line is not shown in their place.
    EXPECT_EQ(cell(parts, 1, "SerialText"), QString());
    const wire::Packet frees = lines(id, server::repairorder::kFreeItems);
    ASSERT_EQ(frees.rows.size(), 1u);
    EXPECT_EQ(cell(frees, 0, "FreeID"), QString::number(free));
    EXPECT_EQ(cell(frees, 0, "FreeType"), QStringLiteral("2"));
    EXPECT_EQ(cell(frees, 0, "CardQuantity"), QStringLiteral("6"));
    // One from card 501's earlier order. The order being read has a free line of the same item
    // itself and does not add to this count.
    EXPECT_EQ(cell(frees, 0, "AlreadyQuantity"), QStringLiteral("1"));
    EXPECT_EQ(cell(frees, 0, "LastDate"), QStringLiteral("2026-12-01 10:00:00"));
}

// Covers the three things a re-save can do with a line in one stage: the first line is deleted,
// the second changed and a third added, while the order keeps its id.
TEST_F(RepairSaveMethods, AResaveUpdatesDeletesAndAddsLinesAndKeepsTheServersStep)
{
    qint64 stage = stageOrder(*admin, QStringLiteral("WX-0002"));
    call(*admin, 10012, itemLine(0, stage, 0, 1.0, 10));
    call(*admin, 10012, itemLine(0, stage, 0, 2.0, 20));
    const qint64 id = commit(*admin, stage, 0);
    ASSERT_GT(id, 0);
    wire::Packet items = lines(id, server::repairorder::kRepairItems);
    ASSERT_EQ(items.rows.size(), 2u);
    // The ids the server gave to the lines are needed from here on, because a change or a deletion
    // names its line by id and not by its place in the grid.
    const qint64 first = cell(items, 0, "BillDetailID").toLongLong();
    const qint64 second = cell(items, 1, "BillDetailID").toLongLong();
    // Moves the order on behind the client's back, as work on the server would. The stage opened
    // next still carries the older step.
    db->exec(QStringLiteral("UPDATE AAAABYW SET BillStep = 3 WHERE STBillID = %1").arg(id));

    // The client sends step 1 again: the stored step stays the server's.
    stage = stageOrder(*admin, QStringLiteral("WX-0002A"), 1);
    // A deletion needs only the stage and the line's id; the rest of the 61 positions may stay
    // blank.
    EXPECT_EQ(code(call(*admin, 10012, argsOf(61, {{2, -1}, {3, stage}, {4, first}}))), 0);
    EXPECT_EQ(code(call(*admin, 10012, itemLine(second, stage, second, 5.0, 25))), 0);
    EXPECT_EQ(code(call(*admin, 10012, itemLine(0, stage, 0, 3.0, 30))), 0);
    EXPECT_EQ(commit(*admin, stage, id), id);

    items = lines(id, server::repairorder::kRepairItems);
    ASSERT_EQ(items.rows.size(), 2u);
    // The changed line keeps its id and moves up to row 0 once the first is gone; the added one
    // follows it.
    EXPECT_EQ(cell(items, 0, "BillDetailID").toLongLong(), second);
    EXPECT_EQ(cell(items, 0, "Quantity"), QStringLiteral("5"));
    EXPECT_EQ(cell(items, 1, "Quantity"), QStringLiteral("3"));
    const wire::Packet m = master(id);
    // The header is taken from the client while the step is not: the number becomes WX-0002A, but
    // of the sent step 1 and the stored step 3 the stored one stays.
    EXPECT_EQ(cell(m, 0, "Number"), QStringLiteral("WX-0002A"));
    EXPECT_EQ(cell(m, 0, "BillStep"), QStringLiteral("3"));
    EXPECT_EQ(storedOrders(), 1);
}

// Numbers no order can hold, in a repair item's quantity, price or amount and in an issued part:
// the row is refused with its line and field named, the stage with it, and the stored order and
// the stock stay as they were.
TEST_F(RepairSaveMethods, NumbersNoOrderCanHoldRefuseTheRowAndTheStage)
{
    qint64 stage = stageOrder(*admin, QStringLiteral("WX-0009"));
    ASSERT_EQ(code(call(*admin, 10012, itemLine(0, stage, 0, 1.0, 10))), 0);
    const qint64 id = commit(*admin, stage, 0);
    ASSERT_GT(id, 0);
    // A fingerprint of what a bad row could have touched: quantity, price and amount of the
    // order's lines, then the row counts of two more tables. For the order above the first part is
    // made of 1, 10 and 20. It is taken once before the cases and compared after each of them.
    const auto stored = [&] {
        return scalar(QStringLiteral("SELECT group_concat(Quantity || '/' || Price || '/' || SumTo, ';') FROM AAAABXQ WHERE BillID = ?"),
                      {id})
                   .toString() +
               scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAAAN")).toString() + scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAAEY")).toString();
    };
    const QString before = stored();
    const double nan = std::nan(""), inf = std::numeric_limits<double>::infinity();
    // The position says which argument is spoiled: 17 is the quantity, 18 the price, 19 the
    // amount. The field is the caption the refusal has to show to the user.
    const struct {
        const char* what;
        int at;
        QVariant value;
        const char* field;
    } cases[] = {
        {"quantity NaN", 17, nan, "数量"},       {"quantity -inf", 17, -inf, "数量"},
        {"quantity -1e18", 17, -1e18, "数量"},   {"quantity below zero", 17, -5.0, "数量"},
        {"price +inf", 18, inf, "单价"},         {"price 1e300", 18, 1e300, "单价"},
        {"amount below zero", 19, -20.0, "金额"}, {"amount 1e18", 19, 1e18, "金额"},
    };
    // Each case opens a stage of its own, since a refused row spoils the stage it was sent to.
    // That also makes the bad row the first of its stage, which is why the message says 第1行 in
    // every case.
    for (const auto& c : cases) {
        stage = stageOrder(*admin, QStringLiteral("CHANGED"));
        QVariantList bad = itemLine(0, stage, 0, 1.0, 10);
        // Spoils one argument of an otherwise good line, so the refusal can only come from that
        // value.
        bad[c.at] = c.value;
        const wire::Reply r = call(*admin, 10012, bad);
        EXPECT_EQ(code(r), -1) << c.what;
        EXPECT_TRUE(r.message.startsWith(QStringLiteral("第1行 %1：").arg(QString::fromUtf8(c.field)))) << c.what << ": "
                                                                                                 << r.message.toStdString();
        // Asks to save over the stored order, so a stage that had survived would show as a changed
        // number and a second line.
        EXPECT_LT(commit(*admin, stage, id), 0) << c.what;
        EXPECT_EQ(stored(), before) << c.what;
    }
    EXPECT_EQ(cell(master(id), 0, "Number"), QStringLiteral("WX-0009"));
}

// Refusals come at two moments: a malformed line is refused by its own call, while a line that
// belongs to another order passes that call and is found by the commit. Either way the stored
// order must still have its number, its single line and the quantity 1.
TEST_F(RepairSaveMethods, ARefusedCallOrADroppedConnectionLeavesTheStoredOrderAsItWas)
{
    qint64 stage = stageOrder(*admin, QStringLiteral("WX-0003"));
    call(*admin, 10012, itemLine(0, stage, 0, 1.0, 10));
    const qint64 id = commit(*admin, stage, 0);
    ASSERT_GT(id, 0);
    const qint64 line = cell(lines(id, server::repairorder::kRepairItems), 0, "BillDetailID").toLongLong();
    // A second order with a line of its own, seeded directly in the database, provides a line id
    // that exists but does not belong to the order being saved.
    const qint64 other = repairseed::addOrder(*db, 251, {}, {});
    const qint64 foreign = repairseed::addLine(*db, server::repairorder::kRepairItems, other, {{QStringLiteral("Quantity"), 4.0}});

    // The cases are functions because the stage's id, which every line must carry, is known only
    // once the loop has opened the stage.
    const struct {
        const char* what;
        std::function<QVariantList(qint64)> bad;
    } cases[] = {
        {"a text where the quantity belongs", [&](qint64 s) { return itemLine(line, s, line, QStringLiteral("abc"), 10); }},
        {"an update whose op and id differ", [&](qint64 s) { return itemLine(line, s, line + 1, 1.0, 10); }},
        {"a new line that names a stored id", [&](qint64 s) { return itemLine(0, s, line, 1.0, 10); }},
        {"a deletion without an id", [&](qint64 s) { return argsOf(61, {{2, -1}, {3, s}, {4, 0}}); }},
    };
    for (const auto& c : cases) {
        stage = stageOrder(*admin, QStringLiteral("CHANGED"));
        // A good change to quantity 9 goes in first. If the commit stored part of a refused stage,
        // the 9 would appear in the final check.
        EXPECT_EQ(code(call(*admin, 10012, itemLine(line, stage, line, 9.0, 99))), 0) << c.what;
        EXPECT_EQ(code(call(*admin, 10012, c.bad(stage))), -1) << c.what;
        // A later good line does not revive the refused stage.
        EXPECT_EQ(code(call(*admin, 10012, itemLine(0, stage, 0, 1.0, 1))), -1) << c.what;
        EXPECT_LT(commit(*admin, stage, id), 0) << c.what;
    }
    // A line for a stage that is not the caller's is refused.
    stage = stageOrder(*admin, QStringLiteral("CHANGED"));
    // The stage id is moved by 100, so it names no stage this session has opened.
    EXPECT_EQ(code(call(*admin, 10012, itemLine(0, stage + 100, 0, 1.0, 10))), -1);
    // A line of another order is only found at the commit, which then stores nothing.
    stage = stageOrder(*admin, QStringLiteral("CHANGED"));
    EXPECT_EQ(code(call(*admin, 10012, itemLine(line, stage, line, 9.0, 99))), 0);
    // Staging accepts this deletion because its form is right: -1 with an id. Whose line it is
    // gets checked only against the order named at the commit.
    EXPECT_EQ(code(call(*admin, 10012, argsOf(61, {{2, -1}, {3, stage}, {4, foreign}}))), 0);
    EXPECT_EQ(commit(*admin, stage, id), -1);

    // A connection that drops after its lines: the stage goes with it.
    {
        // The channel lives only until the end of this block; leaving it closes the connection
        // with the stage still uncommitted.
        auto gone = login(kRsAdmin, QString());
        stage = stageOrder(*gone, QStringLiteral("CHANGED"));
        call(*gone, 10012, itemLine(line, stage, line, 9.0, 99));
    }
    EXPECT_EQ(commit(*admin, stage, id), -1);

    EXPECT_EQ(cell(master(id), 0, "Number"), QStringLiteral("WX-0003"));
    const wire::Packet items = lines(id, server::repairorder::kRepairItems);
    ASSERT_EQ(items.rows.size(), 1u);
    // The quantity 9 was accepted into several stages, and none of them has reached the table.
    EXPECT_EQ(cell(items, 0, "Quantity"), QStringLiteral("1"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAABXQ WHERE BillID = ?"), {other}).toInt(), 1);
    // Two orders are expected: the saved one and the one seeded beside it.
    EXPECT_EQ(storedOrders(), 2);
}

// The checks belong to different moments and answer differently: a missing right and a foreign
// operator id come back in the reply's error text, a bad date in the header as code -1 at once,
// and a date before the start of the month as -12 at the commit.
TEST_F(RepairSaveMethods, RightsAndPeriodDecideOnTheServer)
{
    auto clerk = login(kRsClerk, kRsPassword);
    // Without right 1001 a new order is refused at the commit and nothing is stored.
    qint64 stage = stageOrder(*clerk, QStringLiteral("WX-9"), 2, kRsClerk);
    // The arguments are those of commit, written out because that helper returns only the code and
    // the error text is wanted here.
    EXPECT_FALSE(call(*clerk, 10018, {kRsClerk, kRsCompany, stage, 0, 1, QString(), QString(), QString(), QString(), 0})
                     .error.isEmpty());
    EXPECT_EQ(storedOrders(), 0);
    // Another operator's id in the first argument is refused.
    EXPECT_FALSE(call(*clerk, 10051, argsOf(21, {{2, QStringLiteral("2026-12-15")}, {4, 251}})).error.isEmpty());

    // A stored order the clerk may keep: the change is accepted; the maker stays the session's.
    stage = stageOrder(*admin, QStringLiteral("WX-10"));
    const qint64 id = commit(*admin, stage, 0);
    ASSERT_GT(id, 0);
    stage = stageOrder(*clerk, QStringLiteral("WX-10B"), 2, kRsClerk);
    // The clerk may change this order although the admin made it and the clerk could not have
    // created it: right 1001 is asked for a new order, not for a re-save.
    EXPECT_EQ(commit(*clerk, stage, id, kRsClerk), id);
    EXPECT_EQ(cell(master(id), 0, "AuditingMan"), kRsClerk);

    // Bad headers: no date, a date that is none; a date before the month's start stores nothing.
    for (const QVariant& date : {QVariant(QString()), QVariant(QStringLiteral("gestern"))})
        EXPECT_EQ(code(call(*admin, 10051, argsOf(21, {{2, date}, {4, 251}}))), -1) << date.toString().toStdString();
    // Any StartDate already there is removed first, so that the row inserted next is the only one
    // to be found.
    db->exec(QStringLiteral("DELETE FROM AAAAAFH WHERE SubName = 'StartDate'"));
    db->exec(QStringLiteral("INSERT INTO AAAAAFH(SubName, SubValue) VALUES('StartDate', '2027-01-01')"));
    stage = stageOrder(*admin, QStringLiteral("WX-11"));
    // The header with its date was accepted when the stage was opened. The date is held against
    // the start of the month only at the commit, with the same -12 for a new order and for a
    // re-save.
    EXPECT_EQ(commit(*admin, stage, 0), -12);
    stage = stageOrder(*admin, QStringLiteral("WX-10C"));
    EXPECT_EQ(commit(*admin, stage, id), -12);
    EXPECT_EQ(storedOrders(), 1);
    EXPECT_EQ(cell(master(id), 0, "Number"), QStringLiteral("WX-10B"));
}

// Runs in one sequence over three orders, and later checks rely on earlier ones: B is reversed
// first, then A is refused because of its step, and C because of its date.
TEST_F(RepairSaveMethods, AReversalStoresARedCopyAndTheWalkSkipsBoth)
{
    QList<qint64> ids;
    for (const char* number : {"A", "B", "C"}) {
        const qint64 stage = stageOrder(*admin, QString::fromLatin1(number));
        call(*admin, 10012, itemLine(0, stage, 0, 2.0, 10));
        ids << commit(*admin, stage, 0);
    }
    // Walks from one order to its neighbour: direction 0 is the previous order, 2 the next, 1 the
    // first and 3 the last. The id found comes back in position 6 of the reply. Reaching the end
    // is no error: the code stays 0 and the id is 0.
    const auto walk = [&](qint64 from, int direction) {
        const wire::Reply r = call(*admin, 10025, {kRsAdmin, kRsCompany, from, 251, direction, QString(), 0, 0});
        EXPECT_EQ(code(r), 0);
        return r.args.value(6).toLongLong();
    };
    // The starting id need not exist: going back from 99999999 finds the last order. For the first
    // and the last order the starting id is 0.
    const struct {
        qint64 from;
        int direction;
        qint64 expected;
    } steps[] = {
        {ids[1], 0, ids[0]}, {ids[1], 2, ids[2]}, {ids[0], 0, 0}, {ids[2], 2, 0},
        {99999999, 0, ids[2]}, {0, 1, ids[0]}, {0, 3, ids[2]},
    };
    for (const auto& s : steps)
        EXPECT_EQ(walk(s.from, s.direction), s.expected) << s.from << " " << s.direction;

    auto clerk = login(kRsClerk, kRsPassword);
    // The clerk lacks the right to delete, and a reversal needs it. This must come before the
    // admin's call, which would leave the order reversed already.
    EXPECT_FALSE(call(*clerk, 10024, {kRsClerk, kRsCompany, QString(), ids[1], 251, QString(), 0}).error.isEmpty());
    EXPECT_EQ(code(call(*admin, 10024, {kRsAdmin, kRsCompany, QString(), ids[1], 251, QString(), 0})), 0);
    // The original stays, marked, beside a red copy of negated lines.
    EXPECT_EQ(scalar(QStringLiteral("SELECT OldAbolish FROM AAAAABG WHERE BillID = ?"), {ids[1]}).toString(), QStringLiteral("T"));
    // The red copy is found through its link to the order it reverses. Its own id is needed below,
    // where a reversal of the copy is refused.
    const qint64 red = scalar(QStringLiteral("SELECT BillID FROM AAAAABG WHERE RedOfBillID = ?"), {ids[1]}).toLongLong();
    ASSERT_GT(red, 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Quantity FROM AAAABXQ WHERE BillID = ?"), {red}).toDouble(), -2.0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Quantity FROM AAAABXQ WHERE BillID = ?"), {ids[1]}).toDouble(), 2.0);
    // From A the next order is now C: B is passed over because it was reversed, and the copy,
    // stored after C, is not found from the end either.
    EXPECT_EQ(walk(ids[0], 2), ids[2]);
    EXPECT_EQ(walk(ids[2], 0), ids[0]);
    EXPECT_EQ(walk(99999999, 0), ids[2]);

    // An order already reversed and a red copy both give -116, so a reversal can be neither
    // repeated nor undone by another one. A type that does not match the stored order is treated
    // like an order that does not exist.
    const struct {
        const char* what;
        qint64 billId;
        int type;
        int code;
    } refused[] = {
        {"reversed once", ids[1], 251, -116},
        {"a red copy", red, 251, -116},
        {"asked as another type", ids[0], 252, -1},
        {"no such order", 987654, 251, -1},
    };
    for (const auto& r : refused)
        EXPECT_EQ(code(call(*admin, 10024, {kRsAdmin, kRsCompany, QString(), r.billId, r.type, QString(), 0})),
                  r.code)
            << r.what;
    // A settled order is not reversed here.
    db->exec(QStringLiteral("UPDATE AAAABYW SET BillStep = 5 WHERE STBillID = %1").arg(ids[0]));
    // A different code from the one for reversed orders, and the mark read next is still F, so the
    // refusal came before anything was written.
    EXPECT_EQ(code(call(*admin, 10024, {kRsAdmin, kRsCompany, QString(), ids[0], 251, QString(), 0})), -101);
    EXPECT_EQ(scalar(QStringLiteral("SELECT OldAbolish FROM AAAAABG WHERE BillID = ?"), {ids[0]}).toString(), QStringLiteral("F"));
    // A re-save of a reversed order is refused.
    const qint64 stage = stageOrder(*admin, QStringLiteral("B2"));
    // The stage itself opens and fills normally; that the order was reversed shows only when the
    // commit names it.
    EXPECT_EQ(commit(*admin, stage, ids[1]), -116);
    // An order dated before the month's start is not reversed.
    db->exec(QStringLiteral("INSERT OR REPLACE INTO AAAAAFH(SubName, SubValue) VALUES('StartDate', '2999-01-01')"));
    // The reversal has its own code for the month's start, -114, where the commit of a save
    // answers -12.
    EXPECT_EQ(code(call(*admin, 10024, {kRsAdmin, kRsCompany, QString(), ids[2], 251, QString(), 0})), -114);
    EXPECT_EQ(scalar(QStringLiteral("SELECT OldAbolish FROM AAAAABG WHERE BillID = ?"), {ids[2]}).toString(), QStringLiteral("F"));
}

TEST_F(RepairSaveMethods, TheLastPriceOfAnItemIsTheClientsOnTheirLatestOrder)
{
    // Both orders have the same client, number and day and differ only in price, so the later of
    // the two has to win.
    for (double price : {50.0, 70.0}) {
        const qint64 stage = stageOrder(*admin, QStringLiteral("P"));
        call(*admin, 10012, itemLine(0, stage, 0, 1.0, price));
        ASSERT_GT(commit(*admin, stage, 0), 0);
    }
    // The last four arguments are sent as zeros and come back filled in; the price is read from
    // position 5. Finding nothing is not an error, it leaves the zeros.
    const auto track = [&](qint64 itemId, const QString& client) {
        const wire::Reply r = call(*admin, 10202, {kRsAdmin, kRsCompany, itemId, client, 0.0, 0.0, 0.0, 0.0});
        EXPECT_TRUE(r.error.isEmpty());
        return std::make_pair(r.args.value(5).toDouble(), r.args.value(7).toDouble());
    };
    EXPECT_EQ(track(7, owner), std::make_pair(70.0, 1.0));
    // An unknown client, an item on none of the orders and a blank client each give zeros. The
    // blank one in particular must not match the orders of any client.
    EXPECT_EQ(track(7, QStringLiteral("nobody")), std::make_pair(0.0, 0.0));
    EXPECT_EQ(track(8, owner), std::make_pair(0.0, 0.0));
    EXPECT_EQ(track(7, QString()), std::make_pair(0.0, 0.0));
}

// Follows one part through a first issue, a larger one, a refused one, a return and the reversal
// of the order. Only the difference to the stored line may move the stock.
TEST_F(RepairSaveMethods, IssuedPartsMoveStockByTheirChangeAtCost)
{
    const QString part = tree(QStringLiteral("AAAAAFT"), QStringLiteral("P01"), QStringLiteral("机油滤清器"));
    const QString stock = tree(QStringLiteral("AAAAAEO"), QStringLiteral("K01"), QStringLiteral("配件库"));
    // 10 pieces for 50 make a cost of 5 apiece, kept apart from the price of 9 on the line so that
    // the two cannot be confused.
    db->exec(QStringLiteral("INSERT INTO AAAAAEY(WareID, StockID, CompanyID, Quantity, SumTo) VALUES('%1', '%2', '%3', 10, 50)")
                 .arg(part, stock, kRsCompany));
    // Attributes of the part itself. The client does not send them, yet they are expected on the
    // stored line.
    db->exec(QStringLiteral("UPDATE AAAAAFT SET FactoryName = '博世', PartTypeID = 2 WHERE SelfID = '%1'").arg(part));
    // Stock may not go below zero.
    db->exec(QStringLiteral("UPDATE AAAAAFQ SET STATS = 0 WHERE \"Order\" = 83"));
    const auto onHand = [&] {
        return scalar(QStringLiteral("SELECT SUM(Quantity) FROM AAAAAEY WHERE WareID = ?"), {part}).toDouble();
    };
    // SUM over no rows is NULL in SQL, so IFNULL turns an account without entries into 0.
    const auto salesCost = [&] {
        return scalar(QStringLiteral("SELECT IFNULL(SUM(SumTo), 0) FROM AAAAAAN WHERE AccountID = '0000400001'")).toDouble();
    };
    const auto partLine = [&](qint64 op, qint64 stage, qint64 detail, double quantity, qint64 stockBill = 0) {
        return argsOf(32, {{2, op}, {3, stage}, {4, detail}, {6, stockBill}, {8, part}, {10, 3}, {13, quantity},
                           {14, 9.0}, {19, stock}, {28, 1.0}});
    };

    qint64 stage = stageOrder(*admin, QStringLiteral("WX-P"));
    EXPECT_EQ(code(call(*admin, 10029, partLine(0, stage, 0, 2))), 0);
    // A line of a stock bill of its own moves nothing here.
    EXPECT_EQ(code(call(*admin, 10029, partLine(0, stage, 0, 4, 77))), 0);
    const qint64 id = commit(*admin, stage, 0);
    ASSERT_GT(id, 0);
    // 10 - 2 = 8. Had the line with the stock bill 77 counted as well, 4 would be left.
    EXPECT_DOUBLE_EQ(onHand(), 8);
    // 2 pieces at the cost of 5 are 10; at the line's price it would be 18.
    EXPECT_DOUBLE_EQ(salesCost(), 10);
    const wire::Packet lines1 = lines(id, server::repairorder::kIssuedParts);
    ASSERT_EQ(lines1.rows.size(), 2u);
    const qint64 line = cell(lines1, 0, "BillDetailID").toLongLong();
    // The part's attributes are kept with its line.
    EXPECT_EQ(cell(lines1, 0, "FactoryName"), QStringLiteral("博世"));
    EXPECT_EQ(cell(lines1, 0, "PartTypeID"), QStringLiteral("2"));

    // The rows build on each other. From 2 issued and 8 on hand, 3 takes one more and leaves 7; 30
    // would need 27 more and is refused; 2 then gives one back against the stored 3 and leaves 8.
    const struct {
        const char* what;
        double quantity;
        qint64 result;
        double onHand;
    } changes[] = {
        {"one more issued", 3, id, 7},
        {"more than the stock holds: nothing moves, nothing is stored", 30, -1, 7},
        {"one given back", 2, id, 8},
    };
    for (const auto& ch : changes) {
        stage = stageOrder(*admin, QStringLiteral("WX-P"));
        // Even the quantity of 30 is accepted here, because the stock is looked at only when the
        // stage is committed.
        EXPECT_EQ(code(call(*admin, 10029, partLine(line, stage, line, ch.quantity))), 0) << ch.what;
        EXPECT_EQ(commit(*admin, stage, id), ch.result) << ch.what;
        EXPECT_DOUBLE_EQ(onHand(), ch.onHand) << ch.what;
    }
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT Quantity FROM AAAABYC WHERE BillDetailID = ?"), {line}).toDouble(), 2);

    // The reversal gives the issued parts back.
    EXPECT_EQ(code(call(*admin, 10024, {kRsAdmin, kRsCompany, QString(), id, 251, QString(), 0})), 0);
    // The 2 pieces still issued return to the 8 on hand. The line with a stock bill of its own
    // again adds nothing.
    EXPECT_DOUBLE_EQ(onHand(), 10);
    // Compared with a tolerance because the cost is a sum of floating-point entries that cancel
    // each other and need not end at exactly zero.
    EXPECT_NEAR(salesCost(), 0, 1e-9);
}

// 已领数量 of a required part is what the order holds of it, whatever the client sends: the
// order's own issued line issued from the required part counts, and so does a change of it.
TEST_F(RepairSaveMethods, ARequiredPartCountsAsTakenWhatTheOrderHoldsOfIt)
{
    const QString part = tree(QStringLiteral("AAAAAFT"), QStringLiteral("P01"), QStringLiteral("机油滤清器"));
    const QString stock = tree(QStringLiteral("AAAAAEO"), QStringLiteral("K01"), QStringLiteral("配件库"));
    db->exec(QStringLiteral("INSERT INTO AAAAAEY(WareID, StockID, CompanyID, Quantity, SumTo) VALUES('%1', '%2', '%3', 10, 50)")
                 .arg(part, stock, kRsCompany));
    // The taken quantity is sent on purpose in position 17, with values that are wrong, so the
    // test shows that it is not what gets stored.
    const auto requiredLine = [&](qint64 op, qint64 stage, qint64 detail, double sentTaken) {
        return argsOf(33, {{2, op}, {3, stage}, {4, detail}, {7, part}, {9, 3}, {12, 3.0}, {17, sentTaken}, {24, 9.0}});
    };
    const auto partLine = [&](qint64 op, qint64 stage, qint64 detail, double quantity) {
        return argsOf(32, {{2, op}, {3, stage}, {4, detail}, {8, part}, {10, 3}, {13, quantity}, {14, 9.0}, {19, stock}, {28, 1.0}});
    };
    const auto taken = [&](qint64 order) {
        return scalar(QStringLiteral("SELECT TakeQuantity FROM AAAABXU WHERE BillID = ?"), {order}).toDouble();
    };
    qint64 stage = stageOrder(*admin, QStringLiteral("WX-T"));
    // Claims 7 taken while the order issues 2; the stored figure is 2.
    EXPECT_EQ(code(call(*admin, 10013, requiredLine(0, stage, 0, 7))), 0);
    EXPECT_EQ(code(call(*admin, 10029, partLine(0, stage, 0, 2))), 0);
    const qint64 id = commit(*admin, stage, 0);
    ASSERT_GT(id, 0);
    EXPECT_DOUBLE_EQ(taken(id), 2);
    // The order has one required line and one issued line, so its id alone finds each of them.
    const qint64 need = scalar(QStringLiteral("SELECT BillDetailID FROM AAAABXU WHERE BillID = ?"), {id}).toLongLong();
    const qint64 line = scalar(QStringLiteral("SELECT BillDetailID FROM AAAABYC WHERE BillID = ?"), {id}).toLongLong();
    stage = stageOrder(*admin, QStringLiteral("WX-T"));
    // Now the client claims 0 while the issued line goes from 2 to 3, and the stored figure
    // follows to 3.
    EXPECT_EQ(code(call(*admin, 10013, requiredLine(need, stage, need, 0))), 0);
    EXPECT_EQ(code(call(*admin, 10029, partLine(line, stage, line, 3))), 0);
    EXPECT_EQ(commit(*admin, stage, id), id);
    EXPECT_DOUBLE_EQ(taken(id), 3);
}

} // namespace

// Car-body marks are staged with the lines: added, moved and removed marks read back by kind 22
// after the commit; a removed mark never stored costs nothing; a bad kind refuses the stage, and
// a mark of another order is found at the commit, which then stores nothing.
TEST_F(RepairSaveMethods, CarMarksAreStagedWithTheOrderAndReadBackInTheirOrder)
{
    using server::repairorder::kCarMarks;
    // Marks follow the rule of the lines: 0 adds, -1 removes and a stored id, repeated in position
    // 4, moves the mark. The kind is a QVariant so that a text can be sent for it.
    const auto mark = [](qint64 shown, qint64 stage, qint64 id, const QVariant& kind, int left, int top) {
        return argsOf(10, {{2, shown}, {3, stage}, {4, id}, {5, 0}, {6, kind}, {7, left}, {8, top}});
    };
    qint64 stage = stageOrder(*admin, QStringLiteral("WX-0101"));
    EXPECT_EQ(code(call(*admin, 10017, mark(0, stage, 0, 0, 10, 20))), 0);
    EXPECT_EQ(code(call(*admin, 10017, mark(0, stage, 0, 3, 30, 40))), 0);
    // A removal with id 0 is a mark that was set and taken off again before any save. It is
    // accepted here, whereas a repair item's deletion without an id is refused.
    EXPECT_EQ(code(call(*admin, 10017, mark(-1, stage, 0, 2, 5, 5))), 0);
    const qint64 id = commit(*admin, stage, 0);
    ASSERT_GT(id, 0);
    wire::Packet marks = lines(id, kCarMarks);
    ASSERT_EQ(marks.rows.size(), 2u);
    // The marks come back in the order they were added, so row 0 is the one of kind 0 and row 1
    // the one of kind 3.
    const qint64 scratch = cell(marks, 0, "BillDetailID").toLongLong(), dent = cell(marks, 1, "BillDetailID").toLongLong();
    EXPECT_EQ(cell(marks, 0, "ImageType"), QStringLiteral("0"));
    EXPECT_EQ(cell(marks, 1, "ImageLeft"), QStringLiteral("30"));
    EXPECT_EQ(cell(marks, 1, "ImageTop"), QStringLiteral("40"));

    // The scratch moved, the dent removed, a new mark of kind 4.
    stage = stageOrder(*admin, QStringLiteral("WX-0101"));
    EXPECT_EQ(code(call(*admin, 10017, mark(scratch, stage, scratch, 0, 70, 80))), 0);
    EXPECT_EQ(code(call(*admin, 10017, mark(-1, stage, dent, 3, 30, 40))), 0);
    EXPECT_EQ(code(call(*admin, 10017, mark(0, stage, 0, 4, 1, 2))), 0);
    EXPECT_EQ(commit(*admin, stage, id), id);
    marks = lines(id, kCarMarks);
    ASSERT_EQ(marks.rows.size(), 2u);
    // Moving a mark changes its row in place: the id is the same and only the position is new.
    EXPECT_EQ(cell(marks, 0, "BillDetailID").toLongLong(), scratch);
    EXPECT_EQ(cell(marks, 0, "ImageLeft"), QStringLiteral("70"));
    EXPECT_EQ(cell(marks, 1, "ImageType"), QStringLiteral("4"));

    const qint64 other = repairseed::addOrder(*db, 251, {}, {});
    const qint64 foreign = repairseed::addLine(*db, kCarMarks, other, {{QStringLiteral("ImageType"), 1}});
    const struct {
        const char* what;
        std::function<QVariantList(qint64)> bad;
        // True when the mark's own call answers -1, false when the call accepts it and only the
        // commit fails because the mark belongs to another order.
        bool refusedAtOnce;
    } cases[] = {
        {"a kind beyond 其它", [&](qint64 s) { return mark(0, s, 0, 5, 1, 1); }, true},
        {"a negative kind", [&](qint64 s) { return mark(0, s, 0, -1, 1, 1); }, true},
        {"a kind that is no number", [&](qint64 s) { return mark(0, s, 0, QStringLiteral("划痕"), 1, 1); }, true},
        {"a left that is no number", [&](qint64 s) { return argsOf(10, {{2, 0}, {3, s}, {4, 0}, {6, 1}, {7, QStringLiteral("x")}}); }, true},
        {"a mark of another order moved", [&](qint64 s) { return mark(foreign, s, foreign, 1, 9, 9); }, false},
        {"a mark of another order removed", [&](qint64 s) { return mark(-1, s, foreign, 1, 9, 9); }, false},
    };
    for (const auto& c : cases) {
        stage = stageOrder(*admin, QStringLiteral("CHANGED"));
        // A good change to kind 1 at 0, 0 is staged ahead of the bad mark. Kind 0 and left 70 at
        // the end show that it was never stored on its own.
        EXPECT_EQ(code(call(*admin, 10017, mark(scratch, stage, scratch, 1, 0, 0))), 0) << c.what;
        EXPECT_EQ(code(call(*admin, 10017, c.bad(stage))), c.refusedAtOnce ? -1 : 0) << c.what;
        EXPECT_LT(commit(*admin, stage, id), 0) << c.what;
    }
    marks = lines(id, kCarMarks);
    ASSERT_EQ(marks.rows.size(), 2u);
    EXPECT_EQ(cell(marks, 0, "ImageType"), QStringLiteral("0"));
    EXPECT_EQ(cell(marks, 0, "ImageLeft"), QStringLiteral("70"));
    EXPECT_EQ(cell(master(id), 0, "Number"), QStringLiteral("WX-0101"));
    // The other order's mark survives the attempt to remove it through this order.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM SRV_RepairCarMarks WHERE BillID = ?"), {other}).toInt(), 1);
}

// Kind 21: one row of the names of the later steps' people, the insurer and the policy.
TEST_F(RepairSaveMethods, TheOtherInformationRowNamesThePeopleOfTheLaterSteps)
{
    // Stored in the same table as the car's owner, since the insurer is held as a client of the
    // order; its long name is what the row shows.
    const QString insurer = tree(QStringLiteral("AAAAABY"), QStringLiteral("C02"), QStringLiteral("平安保险"));
    // The first list goes into the order's header, the second into its repair data. No accounter
    // is set, so that name has to come back empty and not drop the whole row.
    const qint64 id = repairseed::addOrder(*db, 251, {{QStringLiteral("Number"), QStringLiteral("WX-0102")}},
                                           {{QStringLiteral("CheckOuterID"), employee}, {QStringLiteral("OuterID"), employee},
                                            {QStringLiteral("OutDate"), QStringLiteral("2026-01-02 10:00:00")},
                                            {QStringLiteral("OutMileage"), 12000.0}, {QStringLiteral("PClientID"), insurer},
                                            {QStringLiteral("InsureNo"), QStringLiteral("BD-7")}});
    const wire::Packet info = lines(id, server::repairorder::kOtherInfo);
    ASSERT_EQ(info.rows.size(), 1u);
    EXPECT_EQ(cell(info, 0, "CheckOuter"), QStringLiteral("技师甲"));
    EXPECT_EQ(cell(info, 0, "OuterName"), QStringLiteral("技师甲"));
    EXPECT_EQ(cell(info, 0, "Accounter"), QString());
    EXPECT_EQ(cell(info, 0, "PLongName"), QStringLiteral("平安保险"));
    EXPECT_EQ(cell(info, 0, "InsureNo"), QStringLiteral("BD-7"));
    // Compared as a number, so the way the mileage is written as text does not matter.
    EXPECT_EQ(cell(info, 0, "OutMileage").toDouble(), 12000.0);
    // No order: no row.
    EXPECT_TRUE(lines(id + 100, server::repairorder::kOtherInfo).rows.empty());
}

// A part's line goes into the order and the stock as quantity × its unit's rate: a rate that is not
// the rate of the unit the line names is refused with the reason, and the order keeps nothing.
TEST_F(RepairSaveMethods, APartLineTakesOnlyItsUnitsRate)
{
    const QString part = tree(QStringLiteral("AAAAAFT"), QStringLiteral("P02"), QStringLiteral("火花塞"));
    const QString stock = tree(QStringLiteral("AAAAAEO"), QStringLiteral("K02"), QStringLiteral("配件库"));
    // Only the 盒 gets a unit row, number 1 at rate 12. The part has none for unit 0, the 个, whose
    // rate counts as 1, and none for unit 2.
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO AAAAAEY(WareID, StockID, CompanyID, Quantity, SumTo) VALUES('%1', '%2', '%3', 100, 500);"
                                        "INSERT INTO AAAAADK(WareID, UnitName, UnitRowNumber, UnitRate) VALUES('%1', '盒', 1, 12)")
                             .arg(part, stock, kRsCompany)));
    const auto onHand = [&] { return scalar(QStringLiteral("SELECT SUM(Quantity) FROM AAAAAEY WHERE WareID = ?"), {part}).toDouble(); };
    // A rate of 0 is read as not sent and accepted only for unit 0, where it counts as 1; for the
    // 盒 the same 0 is refused. The rate 12 is right for unit 1 and wrong for unit 0, so the check
    // has to look at the pair and not at the rate alone.
    const struct {
        const char* what;
        int unitNo;
        double rate;
        double base; // 个 of one line; 0 for a refused rate
    } rates[] = {
        {"1 个", 0, 1, 1},
        {"1 盒 of 12", 1, 12, 12},
        {"1 个 sent without a rate", 0, 0, 1},
        {"1 盒 at 1000", 1, 1000, 0},
        {"a 盒's rate on a line in 个", 0, 12, 0},
        {"a 盒 at rate 0", 1, 0, 0},
        {"a negative rate", 1, -12, 0},
        {"a unit the part does not have", 2, 6, 0},
    };
    // Where each kind of part line holds the goods, the quantity, the unit and its rate.
    const struct {
        const char* what;
        int disp, args, ware, qty, unitNo, rate;
        bool issues;
    } kinds[] = {{"issued part", 10029, 32, 8, 13, 26, 28, true}, {"required part", 10013, 33, 7, 12, 27, 29, false}};
    // Runs every rate with both kinds of line. The stock is not reset in between: the accepted
    // issues take 1 + 12 + 1 = 14 of the 100 pieces, so it does not run out.
    for (const auto& k : kinds)
        for (const auto& r : rates) {
            // Names the combination in any failure message below, as the same checks run for all
            // of them.
            SCOPED_TRACE(std::string(k.what) + ": " + r.what);
            // Taken before the stage is opened, so the comparison at the end also covers the
            // staging calls and not just the commit.
            const auto before = posttest::everyTable(*db);
            const double had = onHand();
            const qint64 stage = stageOrder(*admin, QStringLiteral("WX-U"));
            // The quantity is 1, which makes the change in stock equal to the rate itself: 12 for
            // one 盒.
            QVariantList a = argsOf(k.args, {{2, 0}, {3, stage}, {4, 0}, {k.ware, part}, {k.qty, 1.0}, {k.unitNo, r.unitNo}, {k.rate, r.rate}});
            // Only an issued part comes out of a stock and needs these further positions; for a
            // required part they would mean something else.
            if (k.issues) {
                a[10] = 3;
                a[14] = 9.0;
                a[19] = stock;
            }
            const wire::Reply reply = call(*admin, k.disp, a);
            if (r.base > 0) {
                EXPECT_EQ(code(reply), 0);
                EXPECT_GT(commit(*admin, stage, 0), 0);
                // An issued 盒 lowers the stock by 12 pieces. A required part is only noted on the
                // order, so the stock must not move at all.
                EXPECT_DOUBLE_EQ(had - onHand(), k.issues ? r.base : 0);
                continue;
            }
            EXPECT_EQ(code(reply), -1);
            EXPECT_TRUE(reply.message.contains(QStringLiteral("换算率"))) << reply.message.toStdString();
            // The refused line has spoiled the stage, so the header and the order's data staged
            // before it are not stored either.
            EXPECT_EQ(commit(*admin, stage, 0), -1);
            EXPECT_EQ(posttest::changedTables(before, posttest::everyTable(*db)), QStringList());
        }
}
