// Card money bills and card transactions: a top-up or withdrawal posts as a receipt or payment of
// the card, moves the card and the holder's advance receipt by the same amount in one
// transaction, and the card transaction completes the log row of that bill; points kinds;
// card types, their counted goods and automatic discount bands.
#include "server/methods/tests/MethodsFixture.h"
#include "server/posting/tests/PostingFixture.h"
#include "server/store/Password.h"

#include <gtest/gtest.h>

using namespace posttest;

namespace {

// Drives card bills and card calls through a client against a running server, then reads the
// tables directly to see what was stored. A bill takes three steps, header, account lines and
// posting; posting moves the card, the holder's advance and the log, and a card transaction that
// names the bill must then agree with it. The bill id passes from the bill helper to the tests
// through a shared field, so a test that needs an earlier bill copies the id before making the
// next one. Expected refusals are checked by their code and by tables that did not change.
const QString kAdvanceAccount = QStringLiteral("0000200007");
// Takes the second line of a card bill, written when there is a gift.
const QString kGiftAccount = QStringLiteral("000040000300006");

// Cards 7 and 8 belong to the same customer, and the advance is summed per customer. Comparing
// card 7 with the advance therefore works as long as card 8 stays at 0 and nothing else moves that
// customer's advance.
class CardBills : public PostingFixture {
protected:
    void SetUp() override
    {
        startServer(1);
        // A fatal assertion inside startServer leaves just that function, so without this check
        // the inserts would run on after a failed start.
        if (HasFatalFailure())
            return;
        // Type 1 is the stored-value type with automatic discount; type 2 sets neither flag and
        // serves as the counterexample in the discount band test. Ids 1 and 2 are taken here, so a
        // type added by a test gets a higher one.
        ASSERT_TRUE(db->exec(QStringLiteral(
            "INSERT INTO AAAAACZ(MemberTypeID, MemberTypeName, Discount, IsSaveCard, AutoDiscount) VALUES(1, '储值卡', 100, 1, 1);"
            "INSERT INTO AAAAACZ(MemberTypeID, MemberTypeName, Discount) VALUES(2, '普卡', 95);"
            "INSERT INTO AAAAACW(CardID, MemberTypeID, CardNo, CardState, ClientID, BalanceMoney) VALUES(7, 1, 'V007', 0, '%1', 0);"
            "INSERT INTO AAAAACW(CardID, MemberTypeID, CardNo, CardState, ClientID, BalanceMoney) VALUES(8, 1, 'V008', 0, '%1', 0);")
                                 .arg(md.customer)));
    }

    // The bill the card dialogs post: the header names the card, one line on the chosen account,
    // the gift on the preferential account.
    PostResult cardBill(int type, double amount, double gift, qint64 card = 7) { return cardBillBy(*client, kAdmin, type, amount, gift, card); }
    // Amount and gift are passed as positive numbers for withdrawals too; the bill type gives the
    // direction. The result is the posting code, or an earlier failure: the header's own result if
    // it is not above 0, or -7 if a line was refused.
    PostResult cardBillBy(BillClient& by, const QString& who, int type, double amount, double gift, qint64 card = 7)
    {
        QVariantList m(60);
        // Fields a bill does not use go out as empty strings rather than as invalid variants.
        for (int i = 0; i < 60; ++i)
            m[i] = QString();
        m[0] = who;
        m[1] = kCompany;
        m[2] = 0;
        m[3] = QDate::currentDate().toString(Qt::ISODate);
        m[5] = 0;
        m[6] = type;
        m[9] = m[10] = md.customer;
        m[18] = who;
        m[19] = 2;
        m[20] = QStringLiteral("F");
        // The header names the card here; this is how posting can tell which card to move.
        m[26] = card;
        m[27] = false;
        m[28] = false;
        m[35] = amount;
        m[45] = 1;
        m[59] = 0;
        const qint64 id = by.call(1006, m).last().toLongLong();
        if (id <= 0)
            return {id};
        // Set before the lines and the posting, so lastBill also names a bill whose posting was
        // refused.
        lastBill = id;
        const auto line = [&](int orientation, const QString& account, double value) {
            QVariantList a = by.moneyLineArgs(id, type, orientation, account, md.customer, value);
            a[0] = who;
            return by.call(1007, a).value(71).toLongLong();
        };
        // Without a gift the second line is left out instead of being sent with 0. Should the cash
        // line fail, the short circuit keeps the gift line from being sent.
        if (line(1001, kCash, amount) < 0 || (gift > 0 && line(1011, kGiftAccount, gift) < 0))
            return {-7};
        // Posts the stored bill; until this call the header and lines have been sent but the bill
        // is not yet posted. The code comes back at index 7 of the reply, not at its end.
        const QVariantList r = by.call(1033, {who, kCompany, QStringLiteral("QX"), id, type, 1, 0, -9999, QString(), QString(),
                                              QString(), QString()});
        return {r.value(7).toLongLong()};
    }

    // The 22 values of a card transaction and the result.
    QVariantList transaction(int kind, int billType, qint64 billId, double gift, double change, double points = 0, qint64 card = 7)
    {
        // Tests overwrite single values by position: 11 is a person, 14 the points, 15 the gift,
        // 16 the change of the stored value and 19 the payer name. Unlike the bill, gift and
        // change carry a sign: a withdrawal of 50 with 10 of gift has gift -10 and change -60. The
        // closing 0 is the slot for the result, which the callers read with last().
        return {kAdmin, kCompany, QString(), kind, billType, billId, QString(), card, md.customer, kCash, kAdmin, kAdmin, 0, 0,
                points, gift, change, QDate::currentDate().toString(Qt::ISODate), 1, QStringLiteral("张三"),
                QStringLiteral("110101199001011234"), QStringLiteral("柜台"), 0};
    }
    // Gives the id of the log row when positive, otherwise the refusal code.
    qint64 transact(const QVariantList& values) { return client->call(1346, values).last().toLongLong(); }
    // The reply of a call: its result, or -900 when the server refused it on the wire.
    qint64 reply(int disp, const QVariantList& args)
    {
        wire::Request q;
        q.kind = wire::Request::Kind::Call;
        q.disp = disp;
        q.args = args;
        // Uses the channel directly, because the test needs to see the error of the reply itself.
        const wire::Reply r = client->channel().call(q);
        // -900 is made up here and differs from the result codes expected in these tests, so a
        // malformed call can be told from one the server processed and declined, such as -1 or -5.
        return r.error.isEmpty() ? r.args.last().toLongLong() : qint64(-900);
    }

    // Counts and codes come back as doubles as well, which is exact for the small whole numbers
    // compared here.
    double value(const QString& sql, const QVariantList& binds = {}) { return store::scalar(db->handle(), sql, binds).toDouble(); }
    double card(const char* column, qint64 id = 7)
    {
        // A column name cannot be a bound parameter, so it is pasted into the statement; pass
        // literals only. The id is bound.
        return value(QStringLiteral("SELECT IFNULL(%1, 0) FROM AAAAACW WHERE CardID = ?").arg(QLatin1String(column)), {id});
    }
    double advance()
    {
        // SUM over no rows is NULL in SQL, so IFNULL gives a customer without any advance rows a
        // 0.
        return value(QStringLiteral("SELECT IFNULL(SUM(PreReceiveSumTo), 0) FROM AAAAABW WHERE ClientID = ?"), {md.customer});
    }
    double logRows() { return value(QStringLiteral("SELECT COUNT(*) FROM AAAAABV")); }
    double journalRows() { return value(QStringLiteral("SELECT COUNT(*) FROM AAAAAAN")); }

    // Checks card 7 in three ways: against the holder's advance, against the sum of its log
    // changes, and against the running balance in its newest log row. After +120 and -60 all of
    // them must say 60. It needs at least one log row, and it can be called right after posting,
    // since posting already writes that row.
    void expectCardEqualsItsLogAndTheAdvance()
    {
        EXPECT_DOUBLE_EQ(card("BalanceMoney"), advance());
        EXPECT_DOUBLE_EQ(card("BalanceMoney"),
                         value(QStringLiteral("SELECT IFNULL(SUM(SaveSumTo), 0) FROM AAAAABV WHERE CardID = 7")));
        EXPECT_DOUBLE_EQ(card("BalanceMoney"),
                         value(QStringLiteral("SELECT NextSaveSumTo FROM AAAAABV WHERE CardID = 7 ORDER BY IndexID DESC LIMIT 1")));
    }

    // Defined further down, after the cardType builder it uses; the rights test above that point
    // needs the declaration.
    static QVariantList cardTypeArgs();
    // Id of the bill made last, whether or not it was posted.
    qint64 lastBill = 0;
};

// The steps build on each other: balances run 120, 60, 90, 0, so they cannot be reordered or run
// alone. The gift total is compared as a difference per step, because it ends at 20 - 10 = 10
// although the balance is 0.
TEST_F(CardBills, TopUpsAndWithdrawalsMoveTheCardAndTheAdvanceReceiptByTheSameAmount)
{
    struct Step {
        int type, kind;
        double amount, gift, change, balance;
    };
    const Step steps[] = {
        {171, 3, 100, 20, 120, 120}, // top-up with a gift
        {172, 4, 50, 10, -60, 60},   // withdrawal taking back part of the gift
        {171, 3, 30, 0, 30, 90},     // top-up without a gift
        {172, 4, 90, 0, -90, 0},     // the whole balance paid out
    };
    for (const Step& s : steps) {
        // Labels a failure with type and amount in one number: the first step shows as 171100.
        SCOPED_TRACE(s.type * 1000 + int(s.amount));
        // Must be read before the bill, since posting already moves the gift total.
        const double giftBefore = card("LargessSumTo");
        ASSERT_EQ(cardBill(s.type, s.amount, s.gift).code, 0);
        // Checked before any transaction is sent: the posting alone moves the money.
        EXPECT_DOUBLE_EQ(card("BalanceMoney"), s.balance);
        EXPECT_DOUBLE_EQ(card("LargessSumTo") - giftBefore, s.kind == 3 ? s.gift : -s.gift);
        const qint64 row = transact(transaction(s.kind, s.type, lastBill, s.kind == 3 ? s.gift : -s.gift, s.change));
        ASSERT_GT(row, 0);
        // A repeated call finds the same row and moves nothing again.
        EXPECT_EQ(transact(transaction(s.kind, s.type, lastBill, s.kind == 3 ? s.gift : -s.gift, s.change)), row);
        EXPECT_EQ(value(QStringLiteral("SELECT Type FROM AAAAABV WHERE IndexID = ?"), {row}), s.kind);
        EXPECT_EQ(store::scalar(db->handle(), QStringLiteral("SELECT PayerName FROM AAAAABV WHERE IndexID = ?"), {row}).toString(),
                  QStringLiteral("张三"));
        EXPECT_DOUBLE_EQ(card("BalanceMoney"), s.balance);
        expectCardEqualsItsLogAndTheAdvance();
    }
    // One row per bill although eight transactions were sent, so the transaction completes the row
    // written by posting and adds none.
    EXPECT_EQ(logRows(), 4);
}

// The advance receipt's ledger tells the stored value of a card from the rest: its 储值预收 rows
// are the card's top-ups and withdrawals; a sale paid from the advance without a card is not.
TEST_F(CardBills, TheAdvanceLedgerMarksTheRowsOfACardsStoredValue)
{
    // 100 in and 40 out leave 60 on the advance, enough for the sale of 30 below.
    ASSERT_EQ(cardBill(171, 100, 0).code, 0);
    const qint64 topUp = lastBill;
    ASSERT_GT(transact(transaction(3, 171, topUp, 0, 100)), 0);
    ASSERT_EQ(cardBill(172, 40, 0).code, 0);
    const qint64 withdrawal = lastBill;
    ASSERT_GT(transact(transaction(4, 172, withdrawal, 0, -40)), 0);
    // The supplier's bill for 10 units comes first, so there are goods for the sale of 1.
    ASSERT_EQ(client->sendBill(112, md.supplier, md.warehouse, {{md.goods[0], 10, 5, 50}}).code, 0);
    qint64 sale = 0;
    ASSERT_EQ(client->sendBill(115, md.customer, md.warehouse, {{md.goods[0], 1, 30, 30}}, 30, &sale, kAdvanceAccount).code, 0);
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    // Asks for the ledger of the advance account for this customer and today. The pull below
    // carries no filter of its own, so it has to follow this call on the same channel.
    ASSERT_GE(client->call(1107, {kAdmin, QString(), QStringLiteral("B"), QStringLiteral("0"), kAdvanceAccount, QString(), md.customer,
                                  QString(), QString(), QString(), QString(), QStringLiteral("00000"), QStringLiteral("00000"), today, today, 0})
                  .last()
                  .toLongLong(),
              0);
    wire::Request pull;
    pull.kind = wire::Request::Kind::Pull;
    pull.provider = QStringLiteral("MemoProvider");
    const wire::Reply rows = client->channel().call(pull);
    ASSERT_TRUE(rows.packet);
    // Rows are positional, so columns are looked up by name. A missing column gives -1, for which
    // value() returns an empty variant; the ids would then read as 0 and the comparison at the end
    // would fail.
    const auto at = [&](const char* name) {
        for (int i = 0; i < rows.packet->fields.size(); ++i)
            if (rows.packet->fields[i].name == QLatin1String(name))
                return i;
        return -1;
    };
    QMap<qint64, int> marks;
    // Several rows of one bill collapse into one entry that keeps the last mark.
    for (const QVariantList& r : rows.packet->rows)
        marks[r.value(at("BillID")).toLongLong()] = r.value(at("IsSaveCard")).toInt();
    // Compares the whole map, so a row of any further bill would fail the test too.
    EXPECT_EQ(marks, (QMap<qint64, int>{{topUp, 1}, {withdrawal, 1}, {sale, 0}}));
}

TEST_F(CardBills, AWithdrawalBeyondTheBalanceOrAStoppedCardStoresNothing)
{
    ASSERT_EQ(cardBill(171, 40, 0).code, 0);
    // Taken after the top-up, whose own journal and log rows must stay.
    const double journal = journalRows(), rows = logRows();
    struct Case {
        const char* name;
        const char* setup;
        double amount;
    };
    // The second case asks for 10 out of 40, so that the stopped state is the sole reason for the
    // refusal. The stop stays in place afterwards, which is why this case comes last.
    const Case cases[] = {
        {"beyond the balance", "", 41},
        {"stopped card", "UPDATE AAAAACW SET CardState = 1 WHERE CardID = 7", 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (*c.setup)
            ASSERT_TRUE(db->exec(QString::fromLatin1(c.setup)));
        EXPECT_EQ(cardBill(172, c.amount, 0).code, -1099);
        EXPECT_DOUBLE_EQ(card("BalanceMoney"), 40);
        EXPECT_DOUBLE_EQ(advance(), 40);
        EXPECT_EQ(journalRows(), journal);
        EXPECT_EQ(logRows(), rows);
        // Counts posted withdrawals only; the header sent before the refused posting is not
        // counted here.
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE BillType = 172 AND Draft = 2")), 0);
    }
}

TEST_F(CardBills, ATransactionThatDisagreesWithItsBillIsRefusedAndStoresNothing)
{
    ASSERT_EQ(cardBill(171, 100, 0).code, 0);
    const qint64 bill = lastBill;
    const double rows = logRows();
    struct Case {
        const char* name;
        QVariantList values;
        qint64 code;
    };
    // -3 means the transaction does not belong to the bill, through a missing bill, the wrong kind
    // or another card; -4 means that amount or gift differ from it; -1 means that the kind or the
    // card itself is not accepted. Card 8 exists, so "another card" is not the same case as "no
    // such card".
    const Case cases[] = {
        {"no bill", transaction(3, 0, 0, 0, 100), -3},
        {"another amount", transaction(3, 171, bill, 0, 150), -4},
        {"another gift", transaction(3, 171, bill, 10, 100), -4},
        {"withdrawal on a receipt", transaction(4, 171, bill, 0, -100), -3},
        {"another card", transaction(3, 171, bill, 0, 100, 0, 8), -3},
        {"a kind the server writes", transaction(0, 171, bill, 0, -100), -1},
        {"no such card", transaction(3, 171, bill, 0, 100, 0, 99), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(transact(c.values), c.code);
        EXPECT_EQ(logRows(), rows);
        EXPECT_DOUBLE_EQ(card("BalanceMoney"), 100);
        // Card 8 is checked as well, because one case names it and must not move money onto it.
        EXPECT_DOUBLE_EQ(card("BalanceMoney", 8), 0);
    }
    QVariantList longName = transaction(3, 171, bill, 0, 100);
    longName[19] = QString(51, QLatin1Char('x'));
    EXPECT_EQ(reply(1346, longName), -900);
    // The log row from posting is there but has no payer name, since a name arrives only with an
    // accepted transaction.
    EXPECT_EQ(store::scalar(db->handle(), QStringLiteral("SELECT COUNT(*) FROM AAAAABV WHERE PayerName <> ''")).toInt(), 0);
}

TEST_F(CardBills, RedReversalTakesTheTopUpBackUnlessItWasSpent)
{
    ASSERT_EQ(cardBill(171, 100, 20).code, 0);
    const qint64 topUp = lastBill;
    ASSERT_GT(transact(transaction(3, 171, topUp, 20, 120)), 0);
    // No transaction is sent for this withdrawal; posting is enough to take the 50 off.
    ASSERT_EQ(cardBill(172, 50, 0).code, 0);
    // 70 are left, so the 120 of the top-up cannot be taken back.
    EXPECT_EQ(client->reverse(topUp).code, -1099);
    EXPECT_DOUBLE_EQ(card("BalanceMoney"), 70);
    // The order matters: reversing the withdrawal brings the balance from 70 back to 120, which is
    // exactly what the reversal of the top-up then takes.
    ASSERT_EQ(client->reverse(lastBill).code, 0);
    ASSERT_EQ(client->reverse(topUp).code, 0);
    EXPECT_DOUBLE_EQ(card("BalanceMoney"), 0);
    EXPECT_DOUBLE_EQ(card("LargessSumTo"), 0);
    // After both reversals the log has to sum to 0 and its newest row has to end at 0.
    expectCardEqualsItsLogAndTheAdvance();
    // The reversed bill no longer carries a transaction.
    EXPECT_EQ(transact(transaction(3, 171, topUp, 20, 120)), -3);
}

TEST_F(CardBills, AConsumptionVoucherTakesWhatItSpendsOffTheCard)
{
    ASSERT_EQ(cardBill(171, 100, 0).code, 0);
    // The consumption voucher: the given account up, the holder's advance receipt down.
    auto voucher = [&](double amount) {
        // Built by hand because the lines differ from those of a card bill: two lines of opposite
        // sign and no cash line.
        QVariantList m(60);
        for (int i = 0; i < 60; ++i)
            m[i] = QString();
        m[0] = kAdmin;
        m[1] = kCompany;
        m[2] = 0;
        m[3] = QDate::currentDate().toString(Qt::ISODate);
        m[5] = 0;
        m[6] = 181;
        m[9] = m[10] = md.customer;
        m[18] = kAdmin;
        m[19] = 2;
        m[20] = QStringLiteral("F");
        // Naming the card is what makes the voucher spend from it.
        m[26] = 7;
        m[27] = false;
        m[28] = false;
        m[35] = amount;
        m[59] = 0;
        const qint64 id = client->call(1006, m).last().toLongLong();
        client->call(1007, client->moneyLineArgs(id, 181, 1001, QStringLiteral("000030000300003"), md.customer, amount));
        // The negative line lowers the advance by what the other line adds, so the two cancel out.
        client->call(1007, client->moneyLineArgs(id, 181, 1001, kAdvanceAccount, md.customer, -amount));
        lastBill = id;
        return client->post(id, 181).code;
    };
    ASSERT_EQ(voucher(40), 0);
    EXPECT_DOUBLE_EQ(card("BalanceMoney"), 60);
    // No transaction was sent for the voucher, so this also proves that posting it wrote a log
    // row.
    expectCardEqualsItsLogAndTheAdvance();
    // 60 are left, so 70 is refused and the balance stays.
    EXPECT_EQ(voucher(70), -1099); // more than is left
    EXPECT_DOUBLE_EQ(card("BalanceMoney"), 60);
    expectCardEqualsItsLogAndTheAdvance();
}

TEST_F(CardBills, PointsKindsSetAddTakeAndClearThePoints)
{
    struct Step {
        int kind;
        QVariant points;
        double total;
    };
    // Kind 10 sets 50, 13 adds 30, 14 takes 20 and 15 clears what is left, each starting from the
    // total before it. The first value is sent as text to show that a number in a string is
    // accepted too.
    const Step steps[] = {{10, QStringLiteral("50"), 50}, {13, 30.0, 80}, {14, -20.0, 60}, {15, 0.0, 0}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.kind);
        // Points name no bill, hence bill type and id 0; a stored-value transaction without a bill
        // gets -3 instead.
        QVariantList v = transaction(s.kind, 0, 0, 0, 0);
        v[14] = s.points;
        const qint64 row = transact(v);
        ASSERT_GT(row, 0);
        EXPECT_DOUBLE_EQ(card("IntegralSumTo"), s.total);
        // The total must always follow from its parts, for example 50 + 30 - 20 = 60, and still do
        // so after the clearing.
        EXPECT_DOUBLE_EQ(card("IntegralSumTo"), card("IntegralFirst") + card("IntegralIncSumTo") - card("IntegralDecSumTo"));
        EXPECT_EQ(value(QStringLiteral("SELECT Type FROM AAAAABV WHERE IndexID = ?"), {row}), s.kind);
    }
    EXPECT_DOUBLE_EQ(card("BalanceMoney"), 0);
    // Points carry no stored value, and a decrease is negative.
    QVariantList wrong = transaction(13, 0, 0, 0, 10);
    wrong[14] = 5.0;
    // A points kind with a stored-value change of 10 is malformed, so it fails on the wire and not
    // with a result code.
    EXPECT_EQ(reply(1346, wrong), -900);
    // A "decrease" that would add is a number the kind does not allow: refused with -1.
    wrong = transaction(14, 0, 0, 0, 0);
    wrong[14] = 5.0;
    EXPECT_EQ(reply(1346, wrong), -1);
    EXPECT_DOUBLE_EQ(card("BalanceMoney"), 0);
    // The rows of the four steps; the two refused calls added none.
    EXPECT_EQ(logRows(), 4);
    // The card keeps no negative points: taking more than it has stores nothing.
    QVariantList add = transaction(13, 0, 0, 0, 0);
    add[14] = 10.0;
    ASSERT_GT(transact(add), 0);
    QVariantList take = transaction(14, 0, 0, 0, 0);
    take[14] = -10.5;
    // -10.5 against 10 points would leave -0.5, so it gets a code of its own and no row.
    EXPECT_EQ(reply(1346, take), -5);
    EXPECT_DOUBLE_EQ(card("IntegralSumTo"), 10);
    EXPECT_EQ(logRows(), 5);
    take[14] = -10.0;
    EXPECT_GT(transact(take), 0) << "all of them may go";
    EXPECT_DOUBLE_EQ(card("IntegralSumTo"), 0);
}

TEST_F(CardBills, EachCardCallNeedsItsCardRightOnTheServer)
{
    // A clerk who may top cards up and nothing else of the cards, nor post top-up bills of
    // their own: the card dialog's top-up posts under the card right.
    store::Stmt ins(db->handle(), QStringLiteral("INSERT INTO AAAAACV(PersonID, PassWord, \"Limit\") VALUES('00001', ?, ?)"));
    // The user gets a single right, so the refusals below come from the rights it lacks. "Limit"
    // is quoted in the statement because it is an SQL keyword.
    ins.bindAll({store::hashPassword(QStringLiteral("pw")), methodtest::rightsText({{329, 1}})});
    ins.step();
    ASSERT_TRUE(ins.error().isEmpty());
    // A second session on the same server; the administrator's client stays logged in beside it.
    auto clerk = std::make_unique<BillClient>(std::make_unique<wire::InProcessChannel>(server->openInProcessSession()));
    ASSERT_TRUE(clerk->login(QStringLiteral("00001"), QStringLiteral("pw")));
    // Takes the arguments by value and puts the clerk in as the caller, so the shared builders can
    // go on naming the administrator. A refusal here is a wire error, not a negative result.
    auto refused = [&](int disp, QVariantList args) {
        args[0] = QStringLiteral("00001");
        wire::Request q;
        q.kind = wire::Request::Kind::Call;
        q.disp = disp;
        q.args = args;
        return !clerk->channel().call(q).error.isEmpty();
    };
    QVariantList withdrawal(60);
    for (int i = 0; i < 60; ++i)
        withdrawal[i] = QString();
    withdrawal[1] = kCompany;
    withdrawal[2] = 0;
    withdrawal[6] = 172;
    withdrawal[19] = 2;
    withdrawal[26] = 7;
    withdrawal[28] = false;
    QVariantList points = transaction(13, 0, 0, 0, 0);
    // This value names a person too, and refused() replaces just the first one.
    points[11] = QStringLiteral("00001");
    points[14] = 5.0;
    const struct {
        const char* name;
        int disp;
        QVariantList args;
    } cases[] = {
        {"card type", 1028, cardTypeArgs()},
        {"discount band", 1026, {kAdmin, kCompany, QStringLiteral("A"), 0, 1, 0.0, 100.0, 90, QString(), 0}},
        {"counted goods", 3048, {kAdmin, kCompany, QStringLiteral("D"), 0, QString(), 1, 0, 0, QString(), 0, 0}},
        {"withdrawal bill", 1006, withdrawal},
        {"points added", 1346, points},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(refused(c.disp, c.args));
    }
    // The refused withdrawal left no bill at all, since it was turned away at the header and not
    // at posting.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM AAAAABG")), 0);
    EXPECT_EQ(logRows(), 0);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM AAAAACY")), 0);
    EXPECT_DOUBLE_EQ(card("IntegralSumTo"), 0);
    // The top-up it may do posts.
    EXPECT_EQ(cardBillBy(*clerk, QStringLiteral("00001"), 171, 80, 0).code, 0);
    // Shows that the same clerk can store and post a top-up, so the refusals above do not come
    // from a broken login.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE BillType = 171 AND Draft = 2")), 1);
    // An ordinary receipt of the clerk is no card bill: it needs the bill type's rights.
    QVariantList receipt(60);
    for (int i = 0; i < 60; ++i)
        receipt[i] = QString();
    receipt[0] = receipt[18] = QStringLiteral("00001");
    receipt[1] = kCompany;
    receipt[2] = 0;
    // The same bill type as the top-up that was just allowed, but no card is named and value 19 is
    // 3 instead of 2. The card right must not open this way to ordinary receipts.
    receipt[6] = 171;
    receipt[19] = 3;
    EXPECT_TRUE(refused(1006, receipt));
}

// The 35 values of a card type and the result, as the editor sends them.
QVariantList cardType(const QString& mode, qint64 id, const QString& name, const QVariant& discount, int isSave = 0)
{
    // Mode A adds a type and M changes the one with the given id. The discount is a variant so
    // that a test can send text in its place. The 50.0 is read back as MinRecharge; the last 0 is
    // the result slot.
    return {kAdmin, kCompany, mode, id, name, discount, 0, QStringLiteral("备注"), QStringLiteral("F"), 1200, 3, 1,
            QString(), QString(), 1, isSave, QStringLiteral("MemberPrice1"), QStringLiteral("VipMemberDis1"), QStringLiteral("T"),
            QStringLiteral("1,15,28"), QStringLiteral("星期一,星期日"), 90, 2.0, 85, 3.0, 1, 0, 0, 0, 0, 50.0, 10.0, 100.0, 0,
            QString(), 0};
}

QVariantList CardBills::cardTypeArgs()
{
    // A valid new type, so in the rights test the missing right is the reason for the refusal.
    return cardType(QStringLiteral("A"), 0, QStringLiteral("银卡"), 90);
}

TEST_F(CardBills, CardTypesAreStoredWithTheirChecks)
{
    // The name is sent with blanks around it and must be stored without them.
    const qint64 id = client->call(1028, cardType(QStringLiteral("A"), 0, QStringLiteral(" 银卡 "), 90)).last().toLongLong();
    ASSERT_GT(id, 2);
    EXPECT_EQ(store::scalar(db->handle(), QStringLiteral("SELECT MemberTypeName FROM AAAAACZ WHERE MemberTypeID = ?"), {id}).toString(),
              QStringLiteral("银卡"));
    // Without the extended limits the limits are 0; the other amounts keep their values.
    EXPECT_EQ(value(QStringLiteral("SELECT LimitSumTo + LimitCount FROM AAAAACZ WHERE MemberTypeID = ?"), {id}), 0);
    EXPECT_EQ(value(QStringLiteral("SELECT MinRecharge FROM AAAAACZ WHERE MemberTypeID = ?"), {id}), 50);
    // A change answers with the id of the changed type, not with a new one.
    EXPECT_EQ(client->call(1028, cardType(QStringLiteral("M"), id, QStringLiteral("银卡二"), 80)).last().toLongLong(), id);
    EXPECT_EQ(value(QStringLiteral("SELECT Discount FROM AAAAACZ WHERE MemberTypeID = ?"), {id}), 80);

    const double types = value(QStringLiteral("SELECT COUNT(*) FROM AAAAACZ"));
    struct Case {
        const char* name;
        QVariantList values;
        qint64 code; // 0: a malformed call
    };
    // The discount cases 0 and 101 lie just outside 1 to 100 and apply to a type without stored
    // value. Code 0 stands for a wire refusal and is turned into -900 below, while -2 and -1 are
    // results of a well-formed call.
    const Case cases[] = {
        {"duplicate name", cardType(QStringLiteral("A"), 0, QStringLiteral("普卡"), 90), -2},
        {"no such type", cardType(QStringLiteral("M"), 99, QStringLiteral("金卡"), 90), -1},
        {"discount 0", cardType(QStringLiteral("A"), 0, QStringLiteral("甲"), 0), 0},
        {"discount 101", cardType(QStringLiteral("A"), 0, QStringLiteral("乙"), 101), 0},
        {"blank name", cardType(QStringLiteral("A"), 0, QStringLiteral("  "), 90), 0},
        {"name over 20", cardType(QStringLiteral("A"), 0, QString(21, QLatin1Char('n')), 90), 0},
        {"not a number", cardType(QStringLiteral("A"), 0, QStringLiteral("丙"), QStringLiteral("九十")), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(reply(1028, c.values), c.code == 0 ? -900 : c.code);
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM AAAAACZ")), types);
    }
    // A stored-value type takes any discount.
    EXPECT_GT(client->call(1028, cardType(QStringLiteral("A"), 0, QStringLiteral("储值二"), 0, 1)).last().toLongLong(), 0);
    EXPECT_GT(client->call(1028, cardType(QStringLiteral("A"), 0, QStringLiteral("储值三"), 101, 1)).last().toLongLong(), 0);
}

TEST_F(CardBills, CountedGoodsOfATypeAreReplacedAndReadBack)
{
    auto save = [&](const QString& action, const QString& goods, int count) {
        return client->call(3048, {kAdmin, kCompany, action, 0, goods, 1, 0, count, QStringLiteral("洗车"), 1, 0}).last().toLongLong();
    };
    ASSERT_EQ(save(QStringLiteral("I"), md.goods[0], 5), 0);
    EXPECT_EQ(save(QStringLiteral("I"), QStringLiteral("nosuch"), 5), -1);
    // The result of 3047 is the number of rows: 1, as the unknown goods were not stored.
    EXPECT_EQ(client->call(3047, {kAdmin, kCompany, 1, 0}).last().toLongLong(), 1);
    EXPECT_EQ(save(QStringLiteral("D"), QString(), 0), 0);
    EXPECT_EQ(client->call(3047, {kAdmin, kCompany, 1, 0}).last().toLongLong(), 0);
}

TEST_F(CardBills, DiscountBandsOfATypeNeitherOverlapNorBreakTheirBounds)
{
    // Uses reply() because half of the cases below expect a refusal on the wire.
    auto band = [&](const char* mode, qint64 autoId, qint64 type, double from, double to, int rate) {
        return reply(1026, {kAdmin, kCompany, QString::fromLatin1(mode), autoId, type, from, to, rate, QString(), 0});
    };
    ASSERT_EQ(band("A", 0, 1, 0, 1000, 95), 0);
    ASSERT_EQ(band("A", 0, 1, 1000, 2000, 90), 0); // contiguous with the first
    struct Case {
        const char* name;
        const char* mode;
        qint64 autoId, type;
        double from, to;
        int rate;
        qint64 code;
    };
    // Apart from the fault in its name, a case is kept valid where possible: the rate cases use
    // 3000 to 4000, which no band covers, so an overlap cannot be the cause. 1500 to 2500 cuts
    // into the second band, and 100 to 200 lies inside the first.
    const Case cases[] = {
        {"overlap", "A", 0, 1, 1500, 2500, 85, -2},
        {"inside another", "A", 0, 1, 100, 200, 85, -2},
        {"type without automatic discount", "A", 0, 2, 0, 100, 85, -1},
        {"no such band", "M", 99, 1, 3000, 4000, 85, -1},
        {"equal bounds", "A", 0, 1, 500, 500, 85, -900},
        {"negative lower bound", "A", 0, 1, -1, 10, 85, -900},
        {"rate 0", "A", 0, 1, 3000, 4000, 0, -900},
        {"rate 101", "A", 0, 1, 3000, 4000, 101, -900},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(band(c.mode, c.autoId, c.type, c.from, c.to, c.rate), c.code);
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM AAAAACY")), 2);
    }
    // A band may change within its own place.
    const qint64 second = qint64(value(QStringLiteral("SELECT AutoID FROM AAAAACY WHERE DiscountBegin = 1000")));
    // The new range 1000 to 3000 covers the band's own old range 1000 to 2000, so the overlap
    // check has to leave out the band being changed. It also shows that a rate of 100 is allowed
    // where 101 is not.
    EXPECT_EQ(band("M", second, 1, 1000, 3000, 100), 0);
    EXPECT_EQ(value(QStringLiteral("SELECT DiscountRate FROM AAAAACY WHERE AutoID = ?"), {second}), 100);
}

} // namespace
