// Till bills kept as retail bills: the staged master, the lines and money lines the till sends,
// their completion booking the money at once, the stored header and lines the till loads again,
// and the refusals that must store nothing.
#include "MethodsFixture.h"
#include "server/store/Password.h"

#include <QDate>

namespace {

const QString kTillClerk = QStringLiteral("00001");
const QString kTillPassword = QStringLiteral("pw");
const QString kTillWare = QStringLiteral("W0001");
const QString kTillBuyer = QStringLiteral("B0001");
const QString kCash = QStringLiteral("0000100003");
const QString kRounding = QStringLiteral("000040000300006");

using methodtest::rightsText;

class RetailTill : public methodtest::SessionTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startServer(QStringLiteral("till")));
        today = QDate::currentDate().toString(Qt::ISODate);
        exec(QStringLiteral("UPDATE AAAAAFH SET SubValue = '1' WHERE SubName = 'INIOVER'"));
        exec(QStringLiteral("UPDATE AAAAAFH SET SubValue = ? WHERE SubName = 'FiscalYear'"), {QString::number(QDate::currentDate().year())});
        exec(QStringLiteral("UPDATE AAAAAFH SET SubValue = ? WHERE SubName = 'StartDate'"),
             {QStringLiteral("%1-01-01").arg(QDate::currentDate().year())});
        exec(QStringLiteral("INSERT INTO AAAAAFT(SelfID, ParentID, CodeName, LongName, NodeSum, deleted) VALUES(?, '00000', 'G1', '矿泉水', 0, 0)"),
             {kTillWare});
        exec(QStringLiteral("INSERT INTO AAAAABY(SelfID, ParentID, CodeName, LongName, NodeSum, ApplyPriceMode) VALUES(?, '00000', 'C1', '零售客户', 0, 2)"),
             {kTillBuyer});
        exec(QStringLiteral("INSERT INTO AAAAAEO(SelfID, ParentID, CodeName, LongName, NodeSum) VALUES('K0001', '00000', 'K1', '门店仓', 0)"));
        admin = login(QStringLiteral("00000"), QString());
        ch = clerk({{117, 1}, {117, 2}, {117, 3}, {118, 1}, {118, 2}, {118, 3}});
    }

    void exec(const QString& sql, const QVariantList& binds = {})
    {
        store::Stmt s(db->handle(), sql);
        s.bindAll(binds);
        s.step();
        ASSERT_TRUE(s.error().isEmpty()) << s.error().toStdString() << " in " << sql.toStdString();
    }

    std::unique_ptr<wire::Channel> clerk(const QList<QPair<int, int>>& grants)
    {
        exec(QStringLiteral("INSERT OR REPLACE INTO AAAAACV(PersonID, PassWord, \"Limit\") VALUES(?, ?, ?)"),
             {kTillClerk, store::hashPassword(kTillPassword), rightsText(grants)});
        exec(QStringLiteral("INSERT OR IGNORE INTO AAAAADG(SelfID, ParentID, CodeName, LongName) VALUES(?, '00000', ?, '收银员')"),
             {kTillClerk, kTillClerk});
        return login(kTillClerk, kTillPassword);
    }

    // The till's master call of save mode 0.
    QVariantList master(int type, const QString& number = QStringLiteral("LS-001")) const
    {
        QVariantList a(60, 0);
        a[0] = kTillClerk;
        a[1] = QStringLiteral("00001");
        a[2] = -100;
        a[3] = today;
        a[4] = number;
        a[6] = type;
        a[7] = QStringLiteral("零售业务：");
        a[8] = QString();
        a[9] = kTillBuyer;
        a[10] = kTillBuyer;
        a[11] = kTillClerk;
        a[12] = QStringLiteral("K0001");
        a[19] = 3;
        a[20] = QStringLiteral("F");
        a[23] = today;
        a[35] = 20.0;
        a[59] = QVariant();
        return a;
    }

    // A goods line, or a money line (ware empty) of `orientation` on `account`.
    QVariantList line(qint64 billId, int type, const QString& ware, double quantity, double amount, int orientation,
                      const QString& account = QStringLiteral("0000100001")) const
    {
        QVariantList a(72, 0);
        a[0] = kTillClerk;
        a[1] = QStringLiteral("00001");
        a[2] = billId;
        a[3] = account;
        a[4] = kTillBuyer;
        a[5] = kTillClerk;
        a[6] = QStringLiteral("K0001");
        a[8] = ware;
        a[11] = quantity;
        a[14] = 1.0;
        a[20] = quantity > 0 ? amount / quantity : 0.0;
        a[21] = amount;
        a[29] = today;
        a[30] = orientation;
        a[31] = 1;
        a[34] = amount;
        a[35] = QString();
        a[36] = 3;
        a[37] = type;
        a[41] = 1.0;
        a[70] = QVariant();
        a[71] = QVariant();
        return a;
    }

    // Sends a bill of one goods line (2 × 10) paid by cash and rounding as the till does;
    // the result of the completion.
    qint64 sendBill(int type, double cash, double rounding, qint64* billId = nullptr)
    {
        const qint64 id = code(call(*ch, 1006, master(type)));
        EXPECT_GT(id, 0);
        if (billId)
            *billId = id;
        // A refused line removes the half-sent bill, as the till's save-error report does.
        if (const qint64 refused = code(call(*ch, 1007, line(id, type, kTillWare, 2, 20, 1001))); refused < 0) {
            EXPECT_EQ(code(call(*ch, 1059, {kTillClerk, QStringLiteral("00001"), id, QVariant()})), 0);
            return refused;
        }
        EXPECT_EQ(code(call(*ch, 1007, line(id, type, QString(), 0, cash, 1010, kCash))), 0);
        if (rounding != 0)
            EXPECT_EQ(code(call(*ch, 1007, line(id, type, QString(), 0, rounding, 1011, kRounding))), 0);
        return code(call(*ch, 3052, {kTillClerk, QStringLiteral("00001"), type, id, QVariant()}));
    }

    double balance(const QString& account) { return scalar(QStringLiteral("SELECT IFNULL(SumTo, 0) FROM AAAAAAC WHERE SelfID = ?"), {account}).toDouble(); }
    double buyerAdvance() { return scalar(QStringLiteral("SELECT IFNULL(PreReceiveSumTo, 0) FROM AAAAABY WHERE SelfID = ?"), {kTillBuyer}).toDouble(); }
    qint64 count(const QString& sql) { return scalar(sql).toLongLong(); }

    QString today;
    std::unique_ptr<wire::Channel> ch;
};

TEST_F(RetailTill, ACompletedSaleKeepsItsLinesAndBooksTheMoneyOnce)
{
    qint64 id = 0;
    ASSERT_EQ(sendBill(117, 19.5, 0.5, &id), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Draft FROM AAAAABK WHERE BillID = ? AND StageID IS NULL"), {id}).toInt(), 3);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAAAZ WHERE BillID = %1").arg(id)), 3);
    EXPECT_DOUBLE_EQ(balance(kCash), 19.5);
    EXPECT_DOUBLE_EQ(balance(kRounding), 0.5);
    EXPECT_DOUBLE_EQ(buyerAdvance(), 20.0);
    // The same completion again is a repeat, not a second booking.
    EXPECT_EQ(code(call(*ch, 3052, {kTillClerk, QStringLiteral("00001"), 117, id, QVariant()})), 0);
    EXPECT_DOUBLE_EQ(balance(kCash), 19.5);
    EXPECT_EQ(code(call(*ch, 1046, {kTillClerk, QStringLiteral("00001"), id, 117, QVariant()})), 0);

    // The till loads it again: the header with the buyer's names and price mode, then its lines.
    const wire::Reply h = call(*ch, 1139, {kTillClerk, QStringLiteral("00001"), id, QVariant()});
    ASSERT_EQ(code(h), 0);
    const wire::Reply pulled = [&] {
        wire::Request q;
        q.kind = wire::Request::Kind::Pull;
        q.provider = QStringLiteral("VchProvider");
        return ch->call(q);
    }();
    ASSERT_TRUE(pulled.packet.has_value());
    ASSERT_EQ(pulled.packet->rows.size(), 1);
    const auto field = [&](const char* name) {
        for (int i = 0; i < pulled.packet->fields.size(); ++i)
            if (pulled.packet->fields[i].name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                return pulled.packet->rows[0][i];
        return QVariant();
    };
    EXPECT_EQ(field("NUMBER").toString(), QStringLiteral("LS-001"));
    EXPECT_EQ(field("ClientName").toString(), QStringLiteral("零售客户"));
    EXPECT_EQ(field("ClientPriceMode").toInt(), 2);
    EXPECT_EQ(field("KTYPE").toString(), QStringLiteral("门店仓"));
    EXPECT_EQ(code(call(*ch, 1093, {kTillClerk, QStringLiteral("00001"), QStringLiteral("<BILL_RETAIL>"), id, QVariant()})), 0);
}

TEST_F(RetailTill, AReturnBooksTheMoneyBack)
{
    ASSERT_EQ(sendBill(118, 20, 0), 0);
    EXPECT_DOUBLE_EQ(balance(kCash), -20.0);
    EXPECT_DOUBLE_EQ(buyerAdvance(), -20.0);
}

// Each refusal leaves no till bill, no line and no journal row behind.
TEST_F(RetailTill, RefusedBillsStoreNothing)
{
    struct Case {
        const char* what;
        const char* arrange; // SQL run before the bill is sent
        double cash;
        qint64 expected;
    };
    const Case cases[] = {
        {"payments short of the net total", "SELECT 1", 15, -1},
        {"books not opened", "UPDATE AAAAAFH SET SubValue = '0' WHERE SubName = 'INIOVER'", 20, -11},
        {"goods deleted before the line", "UPDATE AAAAAFT SET deleted = 1", 20, -132},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        exec(QString::fromUtf8(k.arrange));
        EXPECT_EQ(sendBill(117, k.cash, 0), k.expected);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAABK")), 0);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAAAZ")), 0);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAAAN")), 0);
        exec(QStringLiteral("UPDATE AAAAAFH SET SubValue = '1' WHERE SubName = 'INIOVER'"));
        exec(QStringLiteral("UPDATE AAAAAFT SET deleted = 0"));
    }
    // A number longer than its column and a date that is no date are refused at the master.
    EXPECT_EQ(code(call(*ch, 1006, master(117, QString(51, QLatin1Char('9'))))), -1);
    QVariantList badDate = master(117);
    badDate[3] = QStringLiteral("2026-13-40");
    EXPECT_EQ(code(call(*ch, 1006, badDate)), -1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAABK")), 0);
}

TEST_F(RetailTill, RightsAreDecidedOnTheServer)
{
    auto viewer = clerk({{117, 1}, {117, 2}});
    const qint64 id = code(call(*viewer, 1006, master(117)));
    ASSERT_GT(id, 0);
    EXPECT_EQ(code(call(*viewer, 1007, line(id, 117, kTillWare, 2, 20, 1001))), 0);
    EXPECT_EQ(code(call(*viewer, 1007, line(id, 117, QString(), 0, 20, 1010, kCash))), 0);
    const wire::Reply refused = call(*viewer, 3052, {kTillClerk, QStringLiteral("00001"), 117, id, QVariant()});
    EXPECT_FALSE(refused.error.isEmpty());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAAAZ")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAAAN")), 0);
    // Another operator does not see the staged bill.
    EXPECT_EQ(code(call(*admin, 1139, {QStringLiteral("00000"), QStringLiteral("00001"), id, QVariant()})), -1);
}

} // namespace

// The retail copy beside a sales bill posted from the till: its lines are kept, no money moves
// again, and the sales bill points at it; a sales bill takes one copy only.
TEST_F(RetailTill, ARetailCopyBelongsToOnePostedSalesBill)
{
    exec(QStringLiteral("INSERT INTO AAAAABG(BillType, Draft, Date, ClientID) VALUES(115, 3, ?, ?)"), {today, kTillBuyer});
    const qint64 sales = count(QStringLiteral("SELECT MAX(BillID) FROM AAAAABG"));
    exec(QStringLiteral("INSERT INTO AAAAABG(BillType, Draft, Date, ClientID) VALUES(116, 3, ?, ?)"), {today, kTillBuyer});
    const qint64 salesReturn = count(QStringLiteral("SELECT MAX(BillID) FROM AAAAABG"));
    const auto copy = [&](qint64 linked, qint64* idOut = nullptr) -> qint64 {
        QVariantList m = master(117);
        m[5] = linked;
        m[19] = -100;
        const qint64 id = code(call(*ch, 1006, m));
        if (idOut)
            *idOut = id;
        if (id <= 0)
            return id;
        QVariantList g = line(id, 117, kTillWare, 2, 20, 1001);
        g[36] = -100;
        QVariantList cash = line(id, 117, QString(), 0, 20, 1010, kCash);
        cash[36] = -100;
        EXPECT_EQ(code(call(*ch, 1007, g)), 0);
        EXPECT_EQ(code(call(*ch, 1007, cash)), 0);
        return code(call(*ch, 3052, {kTillClerk, QStringLiteral("00001"), 117, id, QVariant()}));
    };
    struct Refusal {
        const char* what;
        qint64 linked;
    };
    for (const Refusal& r : {Refusal{"no sales bill named", 0}, Refusal{"a sales bill that is not there", sales + 100},
                             Refusal{"a sales return for a sale's copy", salesReturn}}) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(copy(r.linked), -1);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAABK")), 0);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAAAZ")), 0);
    }
    qint64 id = 0;
    ASSERT_EQ(copy(sales, &id), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Draft || '/' || BakBillID FROM AAAAABK WHERE BillID = ? AND StageID IS NULL"), {id}).toString(),
              QStringLiteral("-100/%1").arg(sales));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAAAZ WHERE BillID = %1").arg(id)), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT BackBillID FROM AAAAABG WHERE BillID = %1").arg(sales)), id);
    EXPECT_DOUBLE_EQ(balance(kCash), 0); // the sales bill books the money
    // A repeat after a lost reply is answered as done; a second copy is refused.
    EXPECT_EQ(code(call(*ch, 3052, {kTillClerk, QStringLiteral("00001"), 117, id, QVariant()})), 0);
    EXPECT_EQ(copy(sales), -1);
    EXPECT_EQ(count(QStringLiteral("SELECT BackBillID FROM AAAAABG WHERE BillID = %1").arg(sales)), id);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAABK")), 1);
}

TEST_F(RetailTill, ThePharmacyCheckNamesTheRealNameGoods)
{
    exec(QStringLiteral("INSERT INTO AAAAAFT(SelfID, ParentID, CodeName, LongName, NodeSum, deleted, IsRealName) "
                        "VALUES('W0002', '00000', 'G2', '麻黄碱片', 0, 0, 1)"));
    exec(QStringLiteral("INSERT INTO AAAAAFT(SelfID, ParentID, CodeName, LongName, NodeSum, deleted, IsRealName) "
                        "VALUES('W0003', '00000', 'G3', '停售药', 0, 1, 1)"));
    struct Case {
        const char* ware;
        qint64 result;
    };
    for (const Case& c : {Case{"W0002", 1}, Case{"W0001", 0}, Case{"W0003", -1}, Case{"W9999", -1}}) {
        SCOPED_TRACE(c.ware);
        EXPECT_EQ(code(call(*ch, 1123, {kTillClerk, QStringLiteral("00001"), 1, QStringLiteral("K0001"), QString::fromLatin1(c.ware), 0, today,
                                        QVariant()})),
                  c.result);
    }
}

// A stored-value card pays part of a sale: its balance drops once, the books hold the cash and
// the card's part against the buyer's advance receipts; a card that cannot pay stores nothing.
TEST_F(RetailTill, AStoredValueCardPaysOnce)
{
    const QString advance = QStringLiteral("0000200007");
    exec(QStringLiteral("INSERT INTO AAAAACW(CardID, MemberTypeID, CardNo, CardState, ClientID, BalanceMoney) VALUES(7, 1, 'V007', 0, ?, 30)"),
         {kTillBuyer});
    const auto send = [&](double card, qint64* idOut) {
        QVariantList m = master(117);
        m[26] = 7;
        m[28] = true;
        const qint64 id = code(call(*ch, 1006, m));
        *idOut = id;
        EXPECT_EQ(code(call(*ch, 1007, line(id, 117, kTillWare, 2, 20, 1001))), 0);
        EXPECT_EQ(code(call(*ch, 1007, line(id, 117, QString(), 0, card, 1010, advance))), 0);
        EXPECT_EQ(code(call(*ch, 1007, line(id, 117, QString(), 0, 20 - card, 1010, kCash))), 0);
        return code(call(*ch, 3052, {kTillClerk, QStringLiteral("00001"), 117, id, QVariant()}));
    };
    const auto cardBalance = [&] { return scalar(QStringLiteral("SELECT BalanceMoney FROM AAAAACW WHERE CardID = 7")).toDouble(); };
    qint64 id = 0;
    ASSERT_EQ(send(15, &id), 0);
    EXPECT_DOUBLE_EQ(cardBalance(), 15);
    EXPECT_DOUBLE_EQ(balance(kCash), 5);
    EXPECT_DOUBLE_EQ(balance(advance), 5); // 20 received against the sale, 15 of it from the card
    EXPECT_EQ(code(call(*ch, 3052, {kTillClerk, QStringLiteral("00001"), 117, id, QVariant()})), 0);
    EXPECT_DOUBLE_EQ(cardBalance(), 15);
    // More than the card holds (no overdraft): refused, nothing kept, nothing moved.
    ASSERT_EQ(send(16, &id), -1099);
    EXPECT_DOUBLE_EQ(cardBalance(), 15);
    EXPECT_DOUBLE_EQ(balance(kCash), 5);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAABK")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAAAZ WHERE BillID = %1").arg(id)), 0);
}

// After a union refund only a parked bill of the caller forgets its pay number; a kept retail
// bill, another cashier's parked bill, a staged one and another bill type keep theirs.
TEST_F(RetailTill, ARefundClearsThePayNumberOfOwnParkedBillsOnly)
{
    const auto keep = [this](int draft, const QString& maker, bool staged) {
        exec(QStringLiteral("INSERT INTO AAAAABK(BillType, Draft, AuditingMan, CompanyID, Date, NetPayNumber, summary) "
                            "VALUES(117, ?, ?, '00001', ?, 'W0001', '零售业务：支付单号：W0001')"),
             {draft, maker, today});
        const qint64 id = scalar(QStringLiteral("SELECT MAX(BillID) FROM AAAAABK")).toLongLong();
        if (staged)
            exec(QStringLiteral("UPDATE AAAAABK SET StageID = BillID WHERE BillID = ?"), {id});
        return id;
    };
    struct Case {
        const char* what;
        int draft;
        const char* maker;
        bool staged;
        int billType;
        qint64 result;
    } const cases[] = {
        {"own parked bill", 4, "00001", false, 117, 0},
        {"another bill type", 4, "00001", false, 118, -2},
        {"another cashier's parked bill", 4, "00002", false, 117, -2},
        {"a kept retail bill", 3, "00001", false, 117, -2},
        {"a staged bill", 4, "00001", true, 117, -2},
        {"not a till bill", 4, "00001", false, 112, -2},
    };
    const QString summary = QStringLiteral("零售业务：支付单号：W0001 已退款");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const qint64 id = keep(c.draft, QString::fromLatin1(c.maker), c.staged);
        EXPECT_EQ(code(named(*ch, QStringLiteral("ClearTillPayNumber"), {kTillClerk, id, c.billType, summary, QVariant()})), c.result);
        const bool cleared = c.result == 0;
        EXPECT_EQ(scalar(QStringLiteral("SELECT NetPayNumber FROM AAAAABK WHERE BillID = ?"), {id}).toString(),
                  cleared ? QString() : QStringLiteral("W0001"));
        EXPECT_EQ(scalar(QStringLiteral("SELECT summary FROM AAAAABK WHERE BillID = ?"), {id}).toString(),
                  cleared ? summary : QStringLiteral("零售业务：支付单号：W0001"));
    }
    // Another user's name in the call is refused, and an overlong summary changes nothing.
    const qint64 id = keep(4, kTillClerk, false);
    EXPECT_FALSE(named(*ch, QStringLiteral("ClearTillPayNumber"), {QStringLiteral("00002"), id, 117, summary, QVariant()}).error.isEmpty());
    EXPECT_EQ(code(named(*ch, QStringLiteral("ClearTillPayNumber"), {kTillClerk, id, 117, QString(251, u'x'), QVariant()})), -3);
    EXPECT_EQ(scalar(QStringLiteral("SELECT NetPayNumber FROM AAAAABK WHERE BillID = ?"), {id}).toString(), QStringLiteral("W0001"));
}

// The holder's password changes only with the old one, on an active card, and is kept hashed; an
// empty new password is allowed, an over-long one is not.
TEST_F(RetailTill, ACardPasswordChangesOnlyWithTheOldOne)
{
    exec(QStringLiteral("INSERT INTO AAAAACW(CardID, MemberTypeID, CardNo, CardState, ClientID, PassWord) VALUES(8, 1, 'V008', 0, ?, 'old')"),
         {kTillBuyer});
    exec(QStringLiteral("INSERT INTO AAAAACW(CardID, MemberTypeID, CardNo, CardState, ClientID, PassWord) VALUES(9, 1, 'V009', 1, ?, 'old')"),
         {kTillBuyer});
    const auto change = [&](const char* card, const char* old, const QString& fresh) {
        return code(SessionTest::named(*ch, QStringLiteral("SrvChangeMemberCardPassword"),
                                       {QString::fromLatin1(card), QString::fromLatin1(old), fresh, 0}));
    };
    const auto stored = [&](int id) { return scalar(QStringLiteral("SELECT PassWord FROM AAAAACW WHERE CardID = %1").arg(id)).toString(); };
    struct Case {
        const char* what;
        const char *card, *old;
        QString fresh;
        int result;
    };
    const Case cases[] = {
        {"a stopped card", "V009", "old", QStringLiteral("new"), -2},
        {"no such card", "V999", "old", QStringLiteral("new"), -2},
        {"a wrong old password", "V008", "bad", QStringLiteral("new"), -1},
        {"over 20 characters", "V008", "old", QString(21, QLatin1Char('x')), -3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(change(c.card, c.old, c.fresh), c.result);
        EXPECT_EQ(stored(8), QStringLiteral("old"));
        EXPECT_EQ(stored(9), QStringLiteral("old"));
    }
    ASSERT_EQ(change("V008", "old", QStringLiteral("new")), 0);
    EXPECT_TRUE(stored(8).startsWith(QStringLiteral("pbkdf2-sha256$")));
    EXPECT_EQ(code(SessionTest::named(*ch, QStringLiteral("SrvCheckMemberCardPassword"), {QStringLiteral("V008"), QStringLiteral("new"), 0})), 0);
    ASSERT_EQ(change("V008", "new", QString()), 0);
    EXPECT_EQ(code(SessionTest::named(*ch, QStringLiteral("SrvCheckMemberCardPassword"), {QStringLiteral("V008"), QString(), 0})), 0);
}

// A parked bill (state 4) keeps its lines and books no money; parking needs right 582, and a
// parked bill, unlike a kept one, may be paid short (it is paid when it is taken up again).
TEST_F(RetailTill, AParkedBillKeepsItsLinesAndBooksNothing)
{
    const auto park = [&](wire::Channel& who, double paid) {
        QVariantList m = master(117);
        m[19] = 4;
        const wire::Reply r = call(who, 1006, m);
        if (!r.error.isEmpty())
            return qint64(-9999);
        const qint64 id = code(r);
        EXPECT_EQ(code(call(who, 1007, line(id, 117, kTillWare, 2, 20, 1001))), 0);
        EXPECT_EQ(code(call(who, 1007, line(id, 117, QString(), 0, paid, 1010, kCash))), 0);
        const qint64 done = code(call(who, 3052, {kTillClerk, QStringLiteral("00001"), 117, id, QVariant()}));
        return done < 0 ? done : id;
    };
    EXPECT_EQ(park(*ch, 20), -9999); // without right 582
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAABK")), 0);
    auto parker = clerk({{117, 1}, {117, 2}, {117, 3}, {582, 1}});
    const qint64 id = park(*parker, 5);
    ASSERT_GT(id, 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAABK WHERE BillID = %1 AND Draft = 4 AND StageID IS NULL").arg(id)), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAAAZ WHERE BillID = %1").arg(id)), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAAAN")), 0);
    EXPECT_DOUBLE_EQ(balance(kCash), 0);
    // Taken up, it goes at once; a second take-up finds nothing.
    EXPECT_EQ(code(call(*parker, 1059, {kTillClerk, QStringLiteral("00001"), id, QVariant()})), 0);
    EXPECT_EQ(code(call(*parker, 1059, {kTillClerk, QStringLiteral("00001"), id, QVariant()})), -1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAAAZ")), 0);
}

namespace {

// The colour and size the till sends for a goods line (1504) are kept with the bill; one for a
// line of another bill refuses the whole bill and nothing is kept.
TEST_F(RetailTill, AGoodsLinesColourAndSizeAreKeptWithTheBill)
{
    exec(QStringLiteral("INSERT INTO AAAAACC(SelfID, ParentID, CodeName, LongName, NodeSum) VALUES('00001', '00000', '01', '红', 0)"));
    exec(QStringLiteral("INSERT INTO AAAAAEC(SelfID, ParentID, CodeName, LongName, NodeSum) VALUES('00001', '00000', 'M', 'M', 0)"));
    for (const bool foreignLine : {false, true}) {
        SCOPED_TRACE(foreignLine);
        const qint64 id = code(call(*ch, 1006, master(117)));
        ASSERT_GT(id, 0);
        const wire::Reply goods = call(*ch, 1007, line(id, 117, kTillWare, 2, 20, 1001));
        ASSERT_EQ(code(goods), 0);
        const qint64 lineId = goods.args.value(70).toLongLong();
        ASSERT_GT(lineId, 0);
        EXPECT_EQ(code(call(*ch, 1007, line(id, 117, QString(), 0, 20, 1010, kCash))), 0);
        EXPECT_EQ(code(call(*ch, 1504, {kTillClerk, QStringLiteral("00001"), id, lineId, QStringLiteral("00001"), QStringLiteral("00001"), 2,
                                        QStringLiteral("R"), QVariant()})),
                  0);
        if (foreignLine) {
            // A cell for the payment line, which carries no goods.
            EXPECT_EQ(code(call(*ch, 1504, {kTillClerk, QStringLiteral("00001"), id, lineId + 1, QStringLiteral("00001"), QStringLiteral("00001"), 1,
                                            QStringLiteral("R"), QVariant()})),
                      0);
        }
        EXPECT_EQ(code(call(*ch, 3052, {kTillClerk, QStringLiteral("00001"), 117, id, QVariant()})), foreignLine ? -1 : 0);
        EXPECT_EQ(scalar(QStringLiteral("SELECT group_concat(DetailID || ':' || ColorID || '/' || SizeID || '=' || Quantity) FROM AAAAABA WHERE BillID = ?"),
                         {id})
                      .toString(),
                  foreignLine ? QString() : QStringLiteral("%1:00001/00001=2.0").arg(lineId));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAAAZ WHERE BillID = %1").arg(id)), foreignLine ? 0 : 2);
    }
}

} // namespace
