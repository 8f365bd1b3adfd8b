// Opening balances over an in-process connection: an opening stock line read back one by one
// (1089) and in the opening stock list (1183) by warehouse and class, the subjects' opening
// amounts (1032 with a subject) listed by kind (1104) and weighed by the trial balance (1142),
// the stock goods subject following the stock lines; the goods held with partners: consignment
// (1188, 1048), lent and borrowed goods (1130, 1132, 1061, 1012, 1038) and off-book stock (1505
// to 1508), each replacing a partner's line, the entry windows' saves waiting under their tag
// until bound; the refusals, the opened books and the opening right.
#include "MethodsFixture.h"
#include "server/posting/tests/BillClient.h"
#include "server/store/Password.h"

namespace {

// Exercises the server's opening-balance methods by sending numbered calls with positional
// arguments and comparing reply codes, returned rows and stored table values. The fixture seeds
// warehouses, goods, partners and off-book types, then wraps the calls in helpers so that a test
// names just the values it cares about. Listings take two steps on one channel: a call prepares a
// packet, then a pull fetches it, so a helper that reads rows must follow its listing call
// directly. Saves are checked twice over, through those listings and by SQL on the tables behind
// them. Tests that open the books do so after entering their openings, because later writes are
// expected to be refused.
const QString kOpeningsAdmin = QStringLiteral("00000");
const QString kOpeningsCompany = QStringLiteral("00001");
// IDs grow by five digits a level, so the parent can be read from the prefix: goods 0001100001
// sits under class 00011, and subject 000010000400501 under 0000100004, which sits under 00001.
const QString kOil = QStringLiteral("0001100001");
const QString kTyre = QStringLiteral("0001100002");
const QString kMain = QStringLiteral("00009");
const QString kBranch = QStringLiteral("00007");
const QString kCash = QStringLiteral("0000100003");
// Unlike kCash this subject is a class with leaves below it, so an amount entered on it directly
// is expected to be refused with -201.
const QString kBank = QStringLiteral("0000100004");
const QString kCapital = QStringLiteral("0000500001");
const QString kPartner = QStringLiteral("0007700001");
const QString kOther = QStringLiteral("0007700002");
// Stands in the place argument of a lent line that takes effect at once. A window's save puts its
// tag there instead.
const QString kLent = QStringLiteral("9999999999");
const QString kStrictType = QStringLiteral("0008800001");
const QString kLooseType = QStringLiteral("0008800002");

class Openings : public methodtest::SessionTest {
protected:
    // Runs before each test. Classes go in with NodeSum 1 and their members name them in ParentID,
    // which is what lets the listings show both a class row and the rows inside it.
    void SetUp() override
    {
        // A fatal assertion inside startServer returns from startServer alone, so the wrapper is
        // what stops SetUp before it logs in to a server that did not start.
        ASSERT_NO_FATAL_FAILURE(startServer(posttest::kSet));
        admin = login(kOpeningsAdmin, QString());
        exec(QStringLiteral("INSERT INTO AAAAAEO(SelfID, ParentID, CodeName, LongName) VALUES(?, '00000', 'K9', '总仓')"), {kMain});
        exec(QStringLiteral("INSERT INTO AAAAAEO(SelfID, ParentID, CodeName, LongName) VALUES(?, '00000', 'K7', '分仓')"), {kBranch});
        exec(QStringLiteral("INSERT INTO AAAAAFT(SelfID, ParentID, CodeName, LongName, NodeSum) VALUES('00011', '00000', 'C1', '油品', 1)"));
        // The oil gets a ReferQtyRate and the tyre below gets none. The consignment refusals
        // depend on that difference: a reference quantity on the tyre must give -130.
        exec(QStringLiteral("INSERT INTO AAAAAFT(SelfID, ParentID, CodeName, LongName, ReferQtyRate) VALUES(?, '00011', 'P1', '机油', 2)"),
             {kOil});
        exec(QStringLiteral("INSERT INTO AAAAAFT(SelfID, ParentID, CodeName, LongName) VALUES(?, '00011', 'P2', '轮胎')"), {kTyre});
        exec(QStringLiteral("INSERT INTO AAAAABY(SelfID, ParentID, CodeName, LongName, NodeSum) VALUES('00077', '00000', 'B0', '客户类', 1)"));
        exec(QStringLiteral("INSERT INTO AAAAABY(SelfID, ParentID, CodeName, LongName) VALUES(?, '00077', 'B1', '客户甲')"), {kPartner});
        exec(QStringLiteral("INSERT INTO AAAAABY(SelfID, ParentID, CodeName, LongName) VALUES(?, '00077', 'B2', '客户乙')"), {kOther});
        // The two types differ in NEGATIVE: '0' here must refuse a quantity of -1, '1' on the next
        // must accept it. The flag also comes back as the last cell of offBookStock.
        exec(QStringLiteral("INSERT INTO AAAAADM(SelfID, ParentID, CodeName, LongName, NEGATIVE) VALUES(?, '00000', 'T1', '代收', '0')"),
             {kStrictType});
        exec(QStringLiteral("INSERT INTO AAAAADM(SelfID, ParentID, CodeName, LongName, NEGATIVE) VALUES(?, '00000', 'T2', '寄存', '1')"),
             {kLooseType});
    }

    // Runs one statement with its values bound in order. It returns void because a fatal gtest
    // assertion needs a void function; a failure marks the test as failed but returns from exec
    // alone, so the caller carries on unless it wraps the call.
    void exec(const QString& sql, const QVariantList& binds = {})
    {
        store::Stmt s(db->handle(), sql);
        s.bindAll(binds);
        s.step();
        ASSERT_TRUE(s.error().isEmpty()) << s.error().toStdString() << " in " << sql.toStdString();
    }

    // Takes the line's total amount and derives the price, so 4 pieces for 100 go out at 25. A
    // quantity of 0 sends price 0 instead of dividing by zero; zeros throughout are how a test
    // clears a line. The channel and the user are separate parameters, so a call can name an
    // operator other than the one logged in.
    wire::Reply saveStock(wire::Channel& ch, const QString& goods, const QString& stock, double qty, double refer, double amount,
                          const QString& user = kOpeningsAdmin)
    {
        return call(ch, 1032,
                    {user, kOpeningsCompany, 0, 0, QStringLiteral("0000100001"), goods, QString(), QString(), stock, QString(),
                     QStringLiteral("00"), qty, refer, qty != 0 ? amount / qty : 0.0, amount, QString(), QString(), QString(),
                     QString(), QString(), 0, QString(), QString(), 0.0, 0});
    }
    // Uses the same method as saveStock, but with goods, warehouse, quantities and price left
    // blank or zero, so the subject and the amount are all that is set. Naming the stock goods
    // subject this way is expected to fail with -200, since that subject wants goods.
    wire::Reply saveAccount(wire::Channel& ch, const QString& account, double amount, const QString& user = kOpeningsAdmin)
    {
        return call(ch, 1032,
                    {user, kOpeningsCompany, 0, 0, account, QString(), QString(), QString(), QString(), QString(), QStringLiteral("00"), 0,
                     0, 0, amount, QString(), QString(), QString(), QString(), QString(), 0, QString(), QString(), 0.0, 0});
    }
    // quantity, reference quantity, amount as 1089 answers them.
    QList<double> readBack(wire::Channel& ch, const QString& account, const QString& goods, const QString& stock,
                           const QString& user = kOpeningsAdmin)
    {
        // The three trailing zeros are slots for the answer: they sit at positions 10, 11 and 12,
        // and the values are read from the same positions in the reply. Adding or moving an
        // argument means changing those indexes too.
        const wire::Reply r = call(ch, 1089, {user, kOpeningsCompany, account, goods, QString(), QString(), stock, QString(),
                                              QStringLiteral("00"), QString(), 0.0, 0.0, 0.0});
        EXPECT_TRUE(r.error.isEmpty()) << r.error.toStdString();
        // A short reply gives an empty list, so a comparison with three expected numbers fails
        // cleanly instead of indexing past the end.
        if (r.args.size() < 13)
            return {};
        return {r.args[10].toDouble(), r.args[11].toDouble(), r.args[12].toDouble()};
    }
    // Fetches the rows that the previous listing call prepared on this channel. A reply without a
    // packet becomes an empty one, so callers see no rows rather than dereference nothing.
    wire::Packet pulled(wire::Channel& ch)
    {
        wire::Request q;
        q.kind = wire::Request::Kind::Pull;
        q.provider = QStringLiteral("QueryProvider");
        const wire::Reply r = ch.call(q);
        return r.packet ? *r.packet : wire::Packet{};
    }
    // "SelfID NodeSum Quantity ReferQuantity Price SumTo" of each row of the opening stock list.
    QStringList stockList(const QString& stock, const QString& classId, int listFlag, const QString& name = QString())
    {
        // The check is not fatal, so the pull below still runs after an unexpected code and the
        // caller compares whatever rows arrive. In the tests flag 1 goes with ALL_LIST for a flat
        // list of goods, and flag 0 with a class ID for the level directly inside that class.
        EXPECT_EQ(code(call(*admin, 1183, {kOpeningsAdmin, kOpeningsCompany, 1, classId, stock, QStringLiteral("%"), listFlag, QString(), QString(),
                                           name, QString(), QString(), QString(), QString(), QString(), 0})),
                  0);
        const wire::Packet p = pulled(*admin);
        QStringList out;
        for (const QVariantList& row : p.rows) {
            QStringList cells;
            // The order of the names fixes the order of the cells in the expected strings.
            // QList::value gives an empty variant for an index out of range, so a row that is too
            // short shows as an empty cell and a failed comparison, not a crash.
            for (const char* f : {"SelfID", "NodeSum", "Quantity", "ReferQuantity", "Price", "SumTo"})
                cells << row.value(p.fieldIndex(QLatin1String(f))).toString();
            out << cells.join(u' ');
        }
        return out;
    }
    // "SelfID NodeIndex NodeSum>0 SumTo00" of the subjects of a kind.
    QStringList subjects(const QString& kind)
    {
        // NodeSum is reduced to "class" or "leaf" in the rows built below, so the expected strings
        // don't depend on how many children a subject has.
        EXPECT_EQ(code(call(*admin, 1104, {kOpeningsAdmin, kOpeningsCompany, kind, 10, QStringLiteral("00000"), QStringLiteral("2026"), 0, 0, 0,
                                           QString(), QString(), 0})),
                  0);
        const wire::Packet p = pulled(*admin);
        QStringList out;
        for (const QVariantList& row : p.rows)
            out << QStringLiteral("%1 %2 %3 %4")
                       .arg(row.value(p.fieldIndex(QStringLiteral("SelfID"))).toString(),
                            row.value(p.fieldIndex(QStringLiteral("NodeIndex"))).toString(),
                            row.value(p.fieldIndex(QStringLiteral("NodeSum"))).toInt() > 0 ? QStringLiteral("class") : QStringLiteral("leaf"),
                            row.value(p.fieldIndex(QStringLiteral("SumTo00"))).toString());
        return out;
    }
    // The defaults form a line the server is expected to accept, so a test changes just the fields
    // it is about. Kind 1 is expected to feed subject 0000100008 and kind 5 subject 0000200003.
    // With rate 0 net and gross are equal; at rate 25 a net of 100 goes with a gross of 125.
    struct Consigned {
        QString goods = kOil, partner = kPartner;
        double qty = 2, refer = 0, net = 100, cost = 80;
        int kind = 1;
        double rate = 0, gross = 100;
        QString serials;
    };
    wire::Reply consign(const Consigned& l)
    {
        return call(*admin, 1048, {kOpeningsAdmin, kOpeningsCompany, l.goods, l.partner, l.qty, l.refer, l.net, QString(), QString(), QString(), QString(),
                                   QString(), l.cost, l.kind, l.rate, l.gross, l.serials, 0});
    }
    // Rows of a prepared packet as the given fields joined by spaces.
    QStringList rowsOf(const QList<const char*>& fields)
    {
        // The caller must have just made the listing call on the admin channel, because this pulls
        // without checking which listing the rows belong to. Field names are decoded as UTF-8
        // since some of them are Chinese, which Latin-1 would garble.
        const wire::Packet p = pulled(*admin);
        QStringList out;
        for (const QVariantList& row : p.rows) {
            QStringList cells;
            for (const char* f : fields)
                cells << row.value(p.fieldIndex(QString::fromUtf8(f))).toString();
            out << cells.join(u' ');
        }
        return out;
    }
    QStringList consignment(int kind, const QString& partner, const QString& classId)
    {
        EXPECT_EQ(code(call(*admin, 1188, {kOpeningsAdmin, kOpeningsCompany, partner, kind, classId, 0})), 0);
        return rowsOf({"SelfID", "NodeSum", "Quantity", "TaxAtion", "CostSumTo"});
    }
    wire::Reply lend(const QString& partner, const QString& goods, double qty, double amount, const QString& place,
                     const QString& serials = QString())
    {
        // The place decides what the save does: with kLent the line is live at once, with a tag it
        // waits for call 1038. The price is derived as in saveStock, with the same guard for
        // quantity 0. In the serial text each number is followed by two carriage returns.
        return call(*admin, 1012, {kOpeningsAdmin, kOpeningsCompany, partner, goods, qty, 0.0, amount, place, qty != 0 ? amount / qty : 0.0, serials, 0});
    }
    QStringList lentStock(const QString& view, qint64 expected)
    {
        // In the tests of view B the expected code equals the number of lines listed. A negative
        // code can be expected too, and the rows are then ignored by the caller.
        EXPECT_EQ(code(call(*admin, 1130, {kOpeningsAdmin, kOpeningsCompany, 1, kLent, view, 0})), expected);
        return rowsOf({"B_ID", "P_ID", "数量", "金额"});
    }
    wire::Reply offBook(const QString& place, const QString& goods, double qty, const QString& type, const QString& batch = QString())
    {
        // The place argument takes a partner ID for a direct save or a tag for a bill's waiting
        // line. The production date is fixed, so saves differ just in the arguments above, and a
        // delete can send the same date to name the line.
        return call(*admin, 1507, {kOpeningsAdmin, kOpeningsCompany, goods, place, qty, 0.0, batch, QStringLiteral("2026-01-05"), QString(), QString(),
                                   QString(), type, 0});
    }
    QStringList offBookStock(const QString& partner = QString())
    {
        EXPECT_EQ(code(call(*admin, 1505, {kOpeningsAdmin, kOpeningsCompany, partner, 0})), 0);
        return rowsOf({"B_ID", "P_ID", "R_ID", "批号", "数量", "negative"});
    }

    // Gives the reply code itself, not a difference: 0 when the sides agree and -138 when they
    // don't, whichever way and by however much.
    qint64 trialBalance() { return code(call(*admin, 1142, {kOpeningsAdmin, kOpeningsCompany, QStringLiteral("B"), 0, 0})); }
    double subjectOpening(const QString& account)
    {
        // Reads the stored opening straight from the subject table, so a test sees what a save
        // left there independently of the listing methods.
        return scalar(QStringLiteral("SELECT SumTo00 FROM AAAAAAC WHERE SelfID = ?"), {account}).toDouble();
    }
    // Contains a fatal assertion, so callers wrap it in ASSERT_NO_FATAL_FAILURE; otherwise a
    // failed opening would return here and the test would run on with the books still closed.
    void openBooks() { ASSERT_EQ(code(call(*admin, 1035, {kOpeningsAdmin, kOpeningsCompany, 2026, QStringLiteral("2026-03-01"), 1, 0})), 0); }
};

TEST_F(Openings, AStockLineReadsBackOneByOneAndInTheListByWarehouseAndClass)
{
    // A stock save passes with any code from 0 up, while saveAccount is checked for exactly 0, so
    // the two checks are not interchangeable.
    ASSERT_GE(code(saveStock(*admin, kOil, kMain, 4, 8, 100)), 0);
    ASSERT_GE(code(saveStock(*admin, kOil, kBranch, 1, 0, 30)), 0);
    EXPECT_EQ(readBack(*admin, QStringLiteral("0000100001"), kOil, kMain), (QList<double>{4, 8, 100}));
    EXPECT_EQ(readBack(*admin, QStringLiteral("0000100001"), kTyre, kMain), (QList<double>{0, 0, 0})) << "no line: zeros";

    EXPECT_EQ(stockList(kMain, QStringLiteral("ALL_LIST"), 1),
              (QStringList{QStringLiteral("0001100001 0 4 8 25 100"), QStringLiteral("0001100002 0 0 0 0 0")}));
    // Both warehouses are added up: 4 + 1 pieces, 8 + 0 reference, 100 + 30 amount. The price is
    // worked out again from the sums, 130 / 5 = 26, and is not the average of 25 and 30.
    EXPECT_EQ(stockList(QStringLiteral("%"), QStringLiteral("ALL_LIST"), 1).first(), QStringLiteral("0001100001 0 5 8 26 130"))
        << "every warehouse together";
    // The class row carries the same sums but is expected to show price 0, and its NodeSum of 1 is
    // the value seeded in SetUp.
    EXPECT_EQ(stockList(QStringLiteral("%"), QStringLiteral("00000"), 0), (QStringList{QStringLiteral("00011 1 5 8 0 130")}))
        << "the root level shows the class with the sums below it";
    EXPECT_EQ(stockList(kMain, QStringLiteral("00011"), 0).size(), 2) << "inside the class its goods";
    EXPECT_EQ(stockList(kMain, QStringLiteral("ALL_LIST"), 1, QStringLiteral("轮")), (QStringList{QStringLiteral("0001100002 0 0 0 0 0")}))
        << "the name search";

    EXPECT_DOUBLE_EQ(subjectOpening(QStringLiteral("0000100001")), 130) << "the stock goods subject follows the lines";
    EXPECT_DOUBLE_EQ(subjectOpening(QStringLiteral("00001")), 130);
    // Zero quantity and amount clear the branch line, so its 30 must leave the subject: 130 - 30 =
    // 100.
    ASSERT_GE(code(saveStock(*admin, kOil, kBranch, 0, 0, 0)), 0);
    EXPECT_DOUBLE_EQ(subjectOpening(QStringLiteral("0000100001")), 100) << "a cleared line leaves the subject too";
}

TEST_F(Openings, OnceTheBooksAreOpenedOpeningsOnlyReadBack)
{
    ASSERT_GE(code(saveStock(*admin, kOil, kMain, 4, 0, 100)), 0);
    // The capital of 100 equals the stock of 100, so both sides agree at the moment the books are
    // opened.
    ASSERT_EQ(code(saveAccount(*admin, kCapital, 100)), 0);
    ASSERT_NO_FATAL_FAILURE(openBooks());
    // The refused values differ from the stored ones on purpose: if this save got through, the
    // read-back below would show 9 and 900 instead of 4 and 100.
    EXPECT_EQ(code(saveStock(*admin, kOil, kMain, 9, 0, 900)), -100);
    EXPECT_EQ(code(saveAccount(*admin, kCash, 50)), -100);
    EXPECT_EQ(readBack(*admin, QStringLiteral("0000100001"), kOil, kMain), (QList<double>{4, 0, 100}));
    EXPECT_EQ(readBack(*admin, kCash, QString(), QString()), (QList<double>{0, 0, 0}));
    EXPECT_DOUBLE_EQ(subjectOpening(kCash), 0);
}

TEST_F(Openings, SubjectAmountsAreListedByKindWithTheirClasses)
{
    ASSERT_EQ(code(saveAccount(*admin, kCash, 500)), 0);
    ASSERT_EQ(code(saveAccount(*admin, QStringLiteral("000010000400501"), 120)), 0);
    ASSERT_EQ(code(saveAccount(*admin, QStringLiteral("000010000400502"), 30)), 0);
    // Had the amounts been added, cash would stand at 950. With replacement the parent 00001 comes
    // to 450 + 120 + 30 = 600.
    ASSERT_EQ(code(saveAccount(*admin, kCash, 450)), 0) << "a second amount replaces the first";
    EXPECT_EQ(readBack(*admin, kCash, QString(), QString()), (QList<double>{0, 0, 450}));
    EXPECT_DOUBLE_EQ(subjectOpening(kCash), 450);
    EXPECT_DOUBLE_EQ(subjectOpening(QStringLiteral("00001")), 600);

    const QStringList cash = subjects(QStringLiteral("C"));
    // Fatal, because the lines below index the list directly. Four rows are the least possible
    // here: cash, the class 0000100004 and its two leaves.
    ASSERT_GE(cash.size(), 4);
    EXPECT_EQ(cash[0], QStringLiteral("0000100003 1 leaf 450"));
    EXPECT_EQ(cash[1], QStringLiteral("0000100004 1 class 150"));
    EXPECT_EQ(cash[2], QStringLiteral("000010000400501 2 leaf 120"));
    EXPECT_EQ(subjects(QStringLiteral("G")), QStringList{QStringLiteral("0000100002 1 leaf 0")});
    const QStringList all = subjects(QStringLiteral("Z"));
    EXPECT_EQ(all.first(), QStringLiteral("00001 1 class 600"));
    // NodeIndex is the depth within the listing, not a property of the subject: 0000100004 was at
    // 1 in kind C, where it is a top row, and is at 2 here because 00001 stands above it.
    EXPECT_TRUE(all.contains(QStringLiteral("0000100004 2 class 150")));
}

TEST_F(Openings, RefusedSubjectAmountsStoreNothing)
{
    // A known 10 on cash gives the parent a total to watch. If a refused 99 leaked into the sums,
    // 00001 would read 109 even where the refused subject itself still showed 0.
    ASSERT_EQ(code(saveAccount(*admin, kCash, 10)), 0);
    const struct {
        const char* name;
        QString account;
        int code; // 0: refused as a malformed call
    } cases[] = {
        {"a class", kBank, -201},
        {"an unknown subject", QStringLiteral("0000199999"), -201},
        {"the stock goods: a stock line without goods", QStringLiteral("0000100001"), -200},
        {"the receivables, kept by the partners", QStringLiteral("0000100005"), 0},
        {"an income leaf", QStringLiteral("000030000300003"), 0},
        {"an expense leaf", QStringLiteral("000040000300005"), 0},
        {"the lent goods", QStringLiteral("0000100006"), 0},
    };
    for (const auto& c : cases) {
        const wire::Reply r = saveAccount(*admin, c.account, 99);
        // There are two forms of refusal: a call turned away as malformed has its error text set,
        // while a business refusal arrives as a negative code. A case is checked for the one it
        // expects.
        if (c.code == 0)
            EXPECT_FALSE(r.error.isEmpty()) << c.name;
        else
            EXPECT_EQ(code(r), c.code) << c.name;
        EXPECT_DOUBLE_EQ(subjectOpening(c.account), 0) << c.name;
        EXPECT_DOUBLE_EQ(subjectOpening(QStringLiteral("00001")), 10) << c.name;
    }
}

TEST_F(Openings, TheTrialBalanceWeighsAssetsAgainstLiabilitiesAndEquityWithTheStock)
{
    EXPECT_EQ(trialBalance(), 0) << "nothing entered balances";
    ASSERT_GE(code(saveStock(*admin, kOil, kMain, 4, 0, 300)), 0);
    EXPECT_EQ(trialBalance(), -138) << "the opening stock is an asset";
    ASSERT_EQ(code(saveAccount(*admin, kCapital, 500)), 0);
    // Still out of balance, now the other way round: assets 300 against equity 500. The 200 in
    // cash below closes the gap.
    EXPECT_EQ(trialBalance(), -138);
    ASSERT_EQ(code(saveAccount(*admin, kCash, 200)), 0);
    EXPECT_EQ(trialBalance(), 0);
    EXPECT_EQ(code(call(*admin, 3064, {kOpeningsAdmin, kOpeningsCompany, 0})), 0) << "the capital check agrees";
    // Assets are now 300 + 260 = 560 against a capital of 500. Check 3064 must report the gap, and
    // 3065 books the 60 so that the trial balance returns to 0.
    ASSERT_EQ(code(saveAccount(*admin, kCash, 260)), 0);
    EXPECT_EQ(code(call(*admin, 3064, {kOpeningsAdmin, kOpeningsCompany, 0})), -1);
    EXPECT_EQ(code(call(*admin, 3065, {kOpeningsAdmin, kOpeningsCompany, 0})), 0);
    EXPECT_EQ(trialBalance(), 0) << "the difference booked to the capital balances the company";
}

TEST_F(Openings, OnlyTheOpeningRightReadsAndWritesAndOnlyForTheCallersOwnOperator)
{
    // The refused operator holds two other rights, so its refusals come from lacking 407 and not
    // from having no rights at all. The allowed one holds 407 alone, which shows that it is enough
    // for the whole list of calls.
    const struct {
        const char* id;
        QList<QPair<int, int>> grants;
        bool allowed;
    } operators[] = {{"00001", {{533, 1}, {421, 1}}, false}, {"00002", {{407, 1}}, true}};
    for (const auto& o : operators) {
        const QString id = QLatin1String(o.id);
        exec(QStringLiteral("INSERT INTO AAAAACV(PersonID, PassWord, \"Limit\") VALUES(?, ?, ?)"),
             {id, store::hashPassword(QStringLiteral("pw")), methodtest::rightsText(o.grants)});
        auto ch = login(id, QStringLiteral("pw"));
        // A braced list is evaluated from left to right, so the save runs before the reads, and
        // the index printed on failure is the call's position in this list.
        const QList<wire::Reply> replies{
            saveAccount(*ch, kCash, 5, id),
            call(*ch, 1089, {id, kOpeningsCompany, kCash, QString(), QString(), QString(), QString(), QString(), QStringLiteral("00"),
                             QString(), 0.0, 0.0, 0.0}),
            call(*ch, 1183, {id, kOpeningsCompany, 1, QStringLiteral("ALL_LIST"), kMain, QStringLiteral("%"), 1, QString(), QString(),
                             QString(), QString(), QString(), QString(), QString(), QString(), 0}),
            call(*ch, 1104, {id, kOpeningsCompany, QStringLiteral("Z"), 10, QStringLiteral("00000"), QStringLiteral("2026"), 0, 0, 0,
                             QString(), QString(), 0}),
            call(*ch, 1142, {id, kOpeningsCompany, QStringLiteral("B"), 0, 0}),
            call(*ch, 1188, {id, kOpeningsCompany, QStringLiteral("%"), 1, QStringLiteral("00000"), 0}),
            call(*ch, 1130, {id, kOpeningsCompany, 1, kLent, QStringLiteral("B"), 0}),
            call(*ch, 1505, {id, kOpeningsCompany, QString(), 0}),
        };
        for (int i = 0; i < replies.size(); ++i)
            EXPECT_EQ(replies[i].error.isEmpty(), o.allowed) << o.id << " call " << i << ' ' << replies[i].error.toStdString();
        // The channel is logged in as this operator but the call names the administrator. It must
        // fail even for the operator who has the right.
        EXPECT_FALSE(saveAccount(*ch, kCash, 7, kOpeningsAdmin).error.isEmpty()) << o.id << ": only for its own operator";
    }
    // The 5 comes from the allowed operator's own save. A 7 would mean that the call made in the
    // administrator's name had been carried out.
    EXPECT_DOUBLE_EQ(subjectOpening(kCash), 5);

    // The lent goods' stock now is the status report's right, their openings the opening right's.
    exec(QStringLiteral("INSERT INTO AAAAACV(PersonID, PassWord, \"Limit\") VALUES('00004', ?, ?)"),
         {store::hashPassword(QStringLiteral("pw")), methodtest::rightsText({{427, 1}})});
    auto status = login(QStringLiteral("00004"), QStringLiteral("pw"));
    const QString who = QStringLiteral("00004");
    // Only the absence of an error is checked, since that is what the right decides. The reply
    // code may still be negative: the lent goods test expects -1 from this view before the books
    // are opened.
    EXPECT_TRUE(call(*status, 1130, {who, kOpeningsCompany, 1, kLent, QStringLiteral("E"), 0}).error.isEmpty());
    EXPECT_FALSE(call(*status, 1130, {who, kOpeningsCompany, 1, kLent, QStringLiteral("B"), 0}).error.isEmpty());
    EXPECT_FALSE(call(*status, 1130, {who, kOpeningsCompany, 1, QStringLiteral("9999999996"), QStringLiteral("E"), 0}).error.isEmpty())
        << "the repair goods need 463";
}

TEST_F(Openings, ConsignmentOpeningsReplaceThePartnersLineAndMakeUpTheirSubject)
{
    ASSERT_GT(code(consign({})), 0);
    EXPECT_EQ(consignment(1, kPartner, QStringLiteral("00011")),
              (QStringList{QStringLiteral("0001100001 0 2 100 80"), QStringLiteral("0001100002 0 0 0 0")}));
    EXPECT_EQ(consignment(1, QStringLiteral("%"), QStringLiteral("00000")), QStringList{QStringLiteral("00011 1 2 100 80")})
        << "the root level: the class with the sums below it";
    EXPECT_EQ(consignment(1, kOther, QStringLiteral("00011")).first(), QStringLiteral("0001100001 0 0 0 0")) << "another partner";
    EXPECT_EQ(consignment(5, kPartner, QStringLiteral("00011")).first(), QStringLiteral("0001100001 0 0 0 0")) << "consigned in apart";
    EXPECT_DOUBLE_EQ(subjectOpening(QStringLiteral("0000100008")), 80) << "the consigned-out subject at cost";

    Consigned again;
    // The new line shares goods, partner and kind with the first, so it must take its place: 3
    // pieces at 150, not 5 at 250.
    again.qty = 3, again.gross = 150, again.cost = 120, again.net = 150;
    ASSERT_GT(code(consign(again)), 0);
    EXPECT_EQ(consignment(1, kPartner, QStringLiteral("00011")).first(), QStringLiteral("0001100001 0 3 150 120")) << "replaced";
    Consigned in;
    // Kind 5 goes to a separate subject, which is expected to hold the 100 of net and cost, not
    // the gross of 125 that includes the 25 percent.
    in.kind = 5, in.rate = 25, in.gross = 125, in.net = 100, in.cost = 100;
    ASSERT_GT(code(consign(in)), 0);
    EXPECT_DOUBLE_EQ(subjectOpening(QStringLiteral("0000200003")), 100);
    Consigned cleared;
    cleared.qty = 0, cleared.gross = 0, cleared.cost = 0, cleared.net = 0;
    EXPECT_EQ(code(consign(cleared)), 0);
    // Counting rows shows that the cleared line is gone, not kept with zeros. The kind 5 line
    // saved above is still stored, so it must lie under another StockID.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAAEM WHERE StockID = '9999900002'")).toInt(), 0);
    EXPECT_DOUBLE_EQ(subjectOpening(QStringLiteral("0000100008")), 0);

    Consigned held;
    // Leaves serial S1 with kPartner, which the last refused case needs when it offers the same
    // serial for kOther.
    held.serials = QStringLiteral("S1\r\r");
    ASSERT_GT(code(consign(held)), 0);
    const struct {
        const char* name;
        std::function<void(Consigned&)> change;
        int code;
    } refused[] = {
        {"a negative quantity", [](Consigned& l) { l.qty = -1; }, -3},
        {"a negative amount", [](Consigned& l) { l.gross = -1; }, -3},
        {"a reference quantity the goods has not", [](Consigned& l) { l.goods = kTyre, l.refer = 1; }, -130},
        {"a goods class", [](Consigned& l) { l.goods = QStringLiteral("00011"); }, -200},
        {"a partner class", [](Consigned& l) { l.partner = QStringLiteral("00077"); }, -201},
        {"a serial given twice", [](Consigned& l) { l.goods = kTyre, l.serials = QStringLiteral("T1\r\rT1\r\r"); }, -52},
        {"a serial another partner holds", [](Consigned& l) { l.partner = kOther, l.serials = QStringLiteral("S1\r\r"); }, -52},
    };
    // Counted after the accepted saves, so the refusals are measured against the lines those left
    // behind.
    const int lines = scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAAEM")).toInt();
    for (const auto& r : refused) {
        // Starts from a fresh valid line each time, so a case breaks one rule alone and carries
        // nothing over from the case before.
        Consigned l;
        r.change(l);
        EXPECT_EQ(code(consign(l)), r.code) << r.name;
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAAEM")).toInt(), lines) << r.name;
    }
    EXPECT_GT(code(consign(held)), 0) << "the line's own serials are its own";
}

TEST_F(Openings, LentGoodsAreReplacedPerPartnerAndAWindowsSaveWaitsForItsFinish)
{
    ASSERT_GT(code(lend(kPartner, kOil, 2, 50, kLent)), 0);
    ASSERT_GT(code(lend(kPartner, kTyre, 1, 30, kLent, QStringLiteral("L1\r\r"))), 0);
    EXPECT_EQ(lentStock(QStringLiteral("B"), 2),
              (QStringList{QStringLiteral("0007700001 0001100001 2 50"), QStringLiteral("0007700001 0001100002 1 30")}));
    lentStock(QStringLiteral("E"), -1);
    EXPECT_EQ(code(call(*admin, 1130, {kOpeningsAdmin, kOpeningsCompany, 1, QStringLiteral("9999999990"), QStringLiteral("B"), 0})), -100);
    EXPECT_DOUBLE_EQ(subjectOpening(QStringLiteral("0000100006")), 80) << "the lent goods subject";
    ASSERT_GT(code(lend(kPartner, kOil, 4, 100, kLent)), 0);
    EXPECT_EQ(lentStock(QStringLiteral("B"), 2).first(), QStringLiteral("0007700001 0001100001 4 100")) << "replaced";

    // The entry window: the partner's lines sent again under one tag, the tyre left out.
    ASSERT_EQ(code(call(*admin, 1132, {kOpeningsAdmin, kOpeningsCompany, kPartner, kLent, 0})), 0);
    EXPECT_EQ(rowsOf({"WareID", "Quantity", "Price", "WareCode"}).size(), 2);
    // The tag fills the place argument of the lines sent below, and call 1038 then names partner,
    // real place and tag together to put them in force.
    const QString tag = QStringLiteral("123456789");
    ASSERT_GT(code(lend(kPartner, kOil, 5, 125, tag)), 0);
    EXPECT_EQ(lentStock(QStringLiteral("B"), 2).size(), 2) << "nothing changes before the finish";
    // L1 is still held by the partner's live tyre line while this waiting line names it as well.
    // Refusing it as a duplicate would make it impossible to save a loaded window again.
    ASSERT_GT(code(lend(kPartner, kTyre, 1, 30, tag, QStringLiteral("L1\r\r"))), 0) << "its loaded serials are its own";
    ASSERT_EQ(code(call(*admin, 1038, {kOpeningsAdmin, kOpeningsCompany, kPartner, kLent, tag, 0})), 0);
    EXPECT_EQ(lentStock(QStringLiteral("B"), 2),
              (QStringList{QStringLiteral("0007700001 0001100001 5 125"), QStringLiteral("0007700001 0001100002 1 30")}));
    // One row, not two: the waiting line's serial took the place of the live one. In the same way
    // the subject below is 125 + 30 = 155, with nothing left of the earlier 100 + 30.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAACDU WHERE StockID = '9999999999'")).toInt(), 1);
    EXPECT_DOUBLE_EQ(subjectOpening(QStringLiteral("0000100006")), 155);

    EXPECT_EQ(code(lend(kOther, kTyre, 1, 30, kLent, QStringLiteral("L1\r\r"))), -52) << "another partner's serial";
    ASSERT_EQ(code(call(*admin, 1061, {kOpeningsAdmin, kOpeningsCompany, kPartner, kTyre, kLent, 0})), 0);
    EXPECT_EQ(lentStock(QStringLiteral("B"), 1), QStringList{QStringLiteral("0007700001 0001100001 5 125")});
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAACDU")).toInt(), 0) << "its serials go with it";
}

TEST_F(Openings, OffBookLinesAreKeptByTypeAndBatchAndABillsSaveReplacesThePartnersLines)
{
    ASSERT_GT(code(offBook(kPartner, kOil, 3, kStrictType, QStringLiteral("B1"))), 0);
    ASSERT_GT(code(offBook(kPartner, kOil, 1, kStrictType, QStringLiteral("B2"))), 0);
    EXPECT_EQ(offBookStock(), (QStringList{QStringLiteral("0007700001 0001100001 0008800001 B1 3 0"),
                                           QStringLiteral("0007700001 0001100001 0008800001 B2 1 0")}));
    ASSERT_GT(code(offBook(kPartner, kOil, 6, kStrictType, QStringLiteral("B1"))), 0);
    const QStringList replaced = offBookStock();
    EXPECT_EQ(replaced.size(), 2);
    // Batch B1 goes from 3 to 6 while B2 keeps its own line, so the batch is part of the key. The
    // position in the list is left open, hence contains and not an index.
    EXPECT_TRUE(replaced.contains(QStringLiteral("0007700001 0001100001 0008800001 B1 6 0"))) << "the same key is replaced";
    EXPECT_EQ(code(offBook(kPartner, kOil, -1, kStrictType)), -3) << "the type allows no negative quantity";
    // Stays stored for kOther and is the one line that the last check of this test counts.
    EXPECT_GT(code(offBook(kOther, kOil, -1, kLooseType)), 0);
    EXPECT_EQ(code(offBook(kPartner, QStringLiteral("00011"), 1, kStrictType)), -200);
    EXPECT_EQ(code(offBook(kPartner, kOil, 1, QStringLiteral("00000"))), -202);
    // Sent as a raw call because the offBook helper always passes a valid date.
    EXPECT_FALSE(call(*admin, 1507, {kOpeningsAdmin, kOpeningsCompany, kOil, kPartner, 1.0, 0.0, QString(), QStringLiteral("2026-13-45"), QString(),
                                     QString(), QString(), kStrictType, 0})
                     .error.isEmpty())
        << "no such production date";
    ASSERT_EQ(code(call(*admin, 1506, {kOpeningsAdmin, kOpeningsCompany, kPartner, kOil, kStrictType, QStringLiteral("2026-01-05"), QString(),
                                       QString(), QString(), QStringLiteral("B2"), 0})),
              0);
    EXPECT_EQ(offBookStock(kPartner), QStringList{QStringLiteral("0007700001 0001100001 0008800001 B1 6 0")});

    const QString tag = QStringLiteral("987654321");
    ASSERT_GT(code(offBook(tag, kTyre, 2, kLooseType)), 0);
    EXPECT_EQ(offBookStock(kPartner).size(), 1) << "a bill's lines wait for the commit";
    // Binding replaces all of the partner's lines, not just those with the same key: the B1 oil
    // line goes and the tyre line sent under the tag is what remains. Its expected text has two
    // spaces in a row because the batch cell is empty, and it ends in 1 for the type that allows
    // negatives.
    ASSERT_EQ(code(call(*admin, 1508, {kOpeningsAdmin, kOpeningsCompany, kPartner, tag, 0})), 0);
    EXPECT_EQ(offBookStock(kPartner), QStringList{QStringLiteral("0007700001 0001100002 0008800002  2 1")});
    EXPECT_EQ(offBookStock(kOther).size(), 1) << "another partner's lines stay";
}

TEST_F(Openings, LinesOfAWindowsSaveThatWasNeverBoundDoNotBecomeLiveStock)
{
    ASSERT_GT(code(lend(kPartner, kOil, 2, 50, kLent)), 0);
    // Places 777 here and 778 below are tags that are never bound. Next to each stands a directly
    // saved line, so the checks can tell a line carried over from one left behind.
    ASSERT_GT(code(lend(kPartner, kTyre, 1, 30, QStringLiteral("777"), QStringLiteral("L9\r\r"))), 0);
    ASSERT_GT(code(offBook(kPartner, kOil, 3, kStrictType)), 0);
    ASSERT_GT(code(offBook(QStringLiteral("778"), kTyre, 4, kStrictType)), 0);
    ASSERT_NO_FATAL_FAILURE(openBooks());
    // group_concat joins the rows with commas, so one comparison covers both content and count: a
    // stray waiting line would add ",0001100002:777" to the text.
    EXPECT_EQ(scalar(QStringLiteral("SELECT group_concat(WareID || ':' || StockID) FROM AAAAAED")).toString(),
              QStringLiteral("0001100001:9999999999"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAACDT")).toInt(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT group_concat(WareID || ':' || ClientID) FROM AAAAAEQ")).toString(),
              QStringLiteral("0001100001:0007700001"));
}

TEST_F(Openings, OnceTheBooksAreOpenedThePartnersOpeningsAreRefused)
{
    ASSERT_NO_FATAL_FAILURE(openBooks());
    const QString tag = QStringLiteral("55");
    // The calls run while this array is being filled, in the order listed and after the books were
    // opened; the loop below just compares the stored replies. The tag has no lines waiting under
    // it, yet finish and commit must still answer -100.
    const struct {
        const char* name;
        wire::Reply reply;
    } writes[] = {
        {"consignment", consign({})},
        {"lent goods", lend(kPartner, kOil, 1, 1, kLent)},
        {"a window's lent line", lend(kPartner, kOil, 1, 1, tag)},
        {"the window's finish", call(*admin, 1038, {kOpeningsAdmin, kOpeningsCompany, kPartner, kLent, tag, 0})},
        {"a lent line's delete", call(*admin, 1061, {kOpeningsAdmin, kOpeningsCompany, kPartner, kOil, kLent, 0})},
        {"off-book", offBook(kPartner, kOil, 1, kStrictType)},
        {"off-book commit", call(*admin, 1508, {kOpeningsAdmin, kOpeningsCompany, kPartner, tag, 0})},
        {"off-book delete", call(*admin, 1506, {kOpeningsAdmin, kOpeningsCompany, kPartner, kOil, kStrictType, QString(), QString(), QString(), QString(),
                                                QString(), 0})},
    };
    for (const auto& w : writes)
        EXPECT_EQ(code(w.reply), -100) << w.name;
    // Counts can't be negative, so a sum of 0 proves that all three tables are empty.
    EXPECT_EQ(scalar(QStringLiteral("SELECT (SELECT COUNT(*) FROM AAAAAEM) + (SELECT COUNT(*) FROM AAAAAEF) + "
                                    "(SELECT COUNT(*) FROM AAAAAEU)"))
                  .toInt(),
              0);
}

} // namespace
