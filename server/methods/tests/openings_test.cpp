// Opening balances over an in-process connection: an opening stock line read back one by one
// (1089) and in the opening stock list (1183) by warehouse and class, the subjects' opening
// amounts (1032 with a subject) listed by kind (1104) and weighed by the trial balance (1142),
// the stock goods subject following the stock lines, the refusals, the opened books and the
// opening right.
#include "MethodsFixture.h"
#include "server/posting/tests/BillClient.h"
#include "server/store/Password.h"

namespace {

const QString kAdmin = QStringLiteral("00000");
const QString kCompany = QStringLiteral("00001");
const QString kOil = QStringLiteral("0001100001");
const QString kTyre = QStringLiteral("0001100002");
const QString kMain = QStringLiteral("00009");
const QString kBranch = QStringLiteral("00007");
const QString kCash = QStringLiteral("0000100003");
const QString kBank = QStringLiteral("0000100004");
const QString kCapital = QStringLiteral("0000500001");

class Openings : public methodtest::SessionTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startServer(posttest::kSet));
        admin = login(kAdmin, QString());
        exec(QStringLiteral("INSERT INTO AAAAAEO(SelfID, ParentID, CodeName, LongName) VALUES(?, '00000', 'K9', '总仓')"), {kMain});
        exec(QStringLiteral("INSERT INTO AAAAAEO(SelfID, ParentID, CodeName, LongName) VALUES(?, '00000', 'K7', '分仓')"), {kBranch});
        exec(QStringLiteral("INSERT INTO AAAAAFT(SelfID, ParentID, CodeName, LongName, NodeSum) VALUES('00011', '00000', 'C1', '油品', 1)"));
        exec(QStringLiteral("INSERT INTO AAAAAFT(SelfID, ParentID, CodeName, LongName, ReferQtyRate) VALUES(?, '00011', 'P1', '机油', 2)"),
             {kOil});
        exec(QStringLiteral("INSERT INTO AAAAAFT(SelfID, ParentID, CodeName, LongName) VALUES(?, '00011', 'P2', '轮胎')"), {kTyre});
    }

    void exec(const QString& sql, const QVariantList& binds = {})
    {
        store::Stmt s(db->handle(), sql);
        s.bindAll(binds);
        s.step();
        ASSERT_TRUE(s.error().isEmpty()) << s.error().toStdString() << " in " << sql.toStdString();
    }

    wire::Reply saveStock(wire::Channel& ch, const QString& goods, const QString& stock, double qty, double refer, double amount,
                          const QString& user = kAdmin)
    {
        return call(ch, 1032,
                    {user, kCompany, 0, 0, QStringLiteral("0000100001"), goods, QString(), QString(), stock, QString(),
                     QStringLiteral("00"), qty, refer, qty != 0 ? amount / qty : 0.0, amount, QString(), QString(), QString(),
                     QString(), QString(), 0, QString(), QString(), 0.0, 0});
    }
    wire::Reply saveAccount(wire::Channel& ch, const QString& account, double amount, const QString& user = kAdmin)
    {
        return call(ch, 1032,
                    {user, kCompany, 0, 0, account, QString(), QString(), QString(), QString(), QString(), QStringLiteral("00"), 0,
                     0, 0, amount, QString(), QString(), QString(), QString(), QString(), 0, QString(), QString(), 0.0, 0});
    }
    // quantity, reference quantity, amount as 1089 answers them.
    QList<double> readBack(wire::Channel& ch, const QString& account, const QString& goods, const QString& stock,
                           const QString& user = kAdmin)
    {
        const wire::Reply r = call(ch, 1089, {user, kCompany, account, goods, QString(), QString(), stock, QString(),
                                              QStringLiteral("00"), QString(), 0.0, 0.0, 0.0});
        EXPECT_TRUE(r.error.isEmpty()) << r.error.toStdString();
        if (r.args.size() < 13)
            return {};
        return {r.args[10].toDouble(), r.args[11].toDouble(), r.args[12].toDouble()};
    }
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
        EXPECT_EQ(code(call(*admin, 1183, {kAdmin, kCompany, 1, classId, stock, QStringLiteral("%"), listFlag, QString(), QString(),
                                           name, QString(), QString(), QString(), QString(), QString(), 0})),
                  0);
        const wire::Packet p = pulled(*admin);
        QStringList out;
        for (const QVariantList& row : p.rows) {
            QStringList cells;
            for (const char* f : {"SelfID", "NodeSum", "Quantity", "ReferQuantity", "Price", "SumTo"})
                cells << row.value(p.fieldIndex(QLatin1String(f))).toString();
            out << cells.join(u' ');
        }
        return out;
    }
    // "SelfID NodeIndex NodeSum>0 SumTo00" of the subjects of a kind.
    QStringList subjects(const QString& kind)
    {
        EXPECT_EQ(code(call(*admin, 1104, {kAdmin, kCompany, kind, 10, QStringLiteral("00000"), QStringLiteral("2026"), 0, 0, 0,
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
    qint64 trialBalance() { return code(call(*admin, 1142, {kAdmin, kCompany, QStringLiteral("B"), 0, 0})); }
    double subjectOpening(const QString& account)
    {
        return scalar(QStringLiteral("SELECT SumTo00 FROM AAAAAAC WHERE SelfID = ?"), {account}).toDouble();
    }
    void openBooks() { ASSERT_EQ(code(call(*admin, 1035, {kAdmin, kCompany, 2026, QStringLiteral("2026-03-01"), 1, 0})), 0); }
};

TEST_F(Openings, AStockLineReadsBackOneByOneAndInTheListByWarehouseAndClass)
{
    ASSERT_GE(code(saveStock(*admin, kOil, kMain, 4, 8, 100)), 0);
    ASSERT_GE(code(saveStock(*admin, kOil, kBranch, 1, 0, 30)), 0);
    EXPECT_EQ(readBack(*admin, QStringLiteral("0000100001"), kOil, kMain), (QList<double>{4, 8, 100}));
    EXPECT_EQ(readBack(*admin, QStringLiteral("0000100001"), kTyre, kMain), (QList<double>{0, 0, 0})) << "no line: zeros";

    EXPECT_EQ(stockList(kMain, QStringLiteral("ALL_LIST"), 1),
              (QStringList{QStringLiteral("0001100001 0 4 8 25 100"), QStringLiteral("0001100002 0 0 0 0 0")}));
    EXPECT_EQ(stockList(QStringLiteral("%"), QStringLiteral("ALL_LIST"), 1).first(), QStringLiteral("0001100001 0 5 8 26 130"))
        << "every warehouse together";
    EXPECT_EQ(stockList(QStringLiteral("%"), QStringLiteral("00000"), 0), (QStringList{QStringLiteral("00011 1 5 8 0 130")}))
        << "the root level shows the class with the sums below it";
    EXPECT_EQ(stockList(kMain, QStringLiteral("00011"), 0).size(), 2) << "inside the class its goods";
    EXPECT_EQ(stockList(kMain, QStringLiteral("ALL_LIST"), 1, QStringLiteral("轮")), (QStringList{QStringLiteral("0001100002 0 0 0 0 0")}))
        << "the name search";

    EXPECT_DOUBLE_EQ(subjectOpening(QStringLiteral("0000100001")), 130) << "the stock goods subject follows the lines";
    EXPECT_DOUBLE_EQ(subjectOpening(QStringLiteral("00001")), 130);
    ASSERT_GE(code(saveStock(*admin, kOil, kBranch, 0, 0, 0)), 0);
    EXPECT_DOUBLE_EQ(subjectOpening(QStringLiteral("0000100001")), 100) << "a cleared line leaves the subject too";
}

TEST_F(Openings, OnceTheBooksAreOpenedOpeningsOnlyReadBack)
{
    ASSERT_GE(code(saveStock(*admin, kOil, kMain, 4, 0, 100)), 0);
    ASSERT_EQ(code(saveAccount(*admin, kCapital, 100)), 0);
    ASSERT_NO_FATAL_FAILURE(openBooks());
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
    ASSERT_EQ(code(saveAccount(*admin, kCash, 450)), 0) << "a second amount replaces the first";
    EXPECT_EQ(readBack(*admin, kCash, QString(), QString()), (QList<double>{0, 0, 450}));
    EXPECT_DOUBLE_EQ(subjectOpening(kCash), 450);
    EXPECT_DOUBLE_EQ(subjectOpening(QStringLiteral("00001")), 600);

    const QStringList cash = subjects(QStringLiteral("C"));
    ASSERT_GE(cash.size(), 4);
    EXPECT_EQ(cash[0], QStringLiteral("0000100003 1 leaf 450"));
    EXPECT_EQ(cash[1], QStringLiteral("0000100004 1 class 150"));
    EXPECT_EQ(cash[2], QStringLiteral("000010000400501 2 leaf 120"));
    EXPECT_EQ(subjects(QStringLiteral("G")), QStringList{QStringLiteral("0000100002 1 leaf 0")});
    const QStringList all = subjects(QStringLiteral("Z"));
    EXPECT_EQ(all.first(), QStringLiteral("00001 1 class 600"));
    EXPECT_TRUE(all.contains(QStringLiteral("0000100004 2 class 150")));
}

TEST_F(Openings, RefusedSubjectAmountsStoreNothing)
{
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
    EXPECT_EQ(trialBalance(), -138);
    ASSERT_EQ(code(saveAccount(*admin, kCash, 200)), 0);
    EXPECT_EQ(trialBalance(), 0);
    EXPECT_EQ(code(call(*admin, 3064, {kAdmin, kCompany, 0})), 0) << "the capital check agrees";
    ASSERT_EQ(code(saveAccount(*admin, kCash, 260)), 0);
    EXPECT_EQ(code(call(*admin, 3064, {kAdmin, kCompany, 0})), -1);
    EXPECT_EQ(code(call(*admin, 3065, {kAdmin, kCompany, 0})), 0);
    EXPECT_EQ(trialBalance(), 0) << "the difference booked to the capital balances the company";
}

TEST_F(Openings, OnlyTheOpeningRightReadsAndWritesAndOnlyForTheCallersOwnOperator)
{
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
        const QList<wire::Reply> replies{
            saveAccount(*ch, kCash, 5, id),
            call(*ch, 1089, {id, kCompany, kCash, QString(), QString(), QString(), QString(), QString(), QStringLiteral("00"),
                             QString(), 0.0, 0.0, 0.0}),
            call(*ch, 1183, {id, kCompany, 1, QStringLiteral("ALL_LIST"), kMain, QStringLiteral("%"), 1, QString(), QString(),
                             QString(), QString(), QString(), QString(), QString(), QString(), 0}),
            call(*ch, 1104, {id, kCompany, QStringLiteral("Z"), 10, QStringLiteral("00000"), QStringLiteral("2026"), 0, 0, 0,
                             QString(), QString(), 0}),
            call(*ch, 1142, {id, kCompany, QStringLiteral("B"), 0, 0}),
        };
        for (int i = 0; i < replies.size(); ++i)
            EXPECT_EQ(replies[i].error.isEmpty(), o.allowed) << o.id << " call " << i << ' ' << replies[i].error.toStdString();
        EXPECT_FALSE(saveAccount(*ch, kCash, 7, kAdmin).error.isEmpty()) << o.id << ": only for its own operator";
    }
    EXPECT_DOUBLE_EQ(subjectOpening(kCash), 5);
}

} // namespace
