// The card editor's save: issue, modify and reissue, the refusals that store nothing, the rights
// decided on the server, and a reissued card's old number no longer accepted for payment.
#include "MethodsFixture.h"
#include "server/store/Password.h"

namespace {

// No row is inserted for this ID here: it logs in with an empty password on the data that
// startServer leaves, so a change to that starting data reaches these tests.
const QString kEditorAdmin = QStringLiteral("00000");
const QString kEditorClerk = QStringLiteral("00001"); // may modify cards, not issue them

// Each test starts a server holding one partner, one card type and a clerk with a single right.
// values() builds a complete valid form, a test changes single positions of it, and save() sends
// it as call 1027 on the channel of whichever user is being tested.
class CardEditorSave : public methodtest::SessionTest {
protected:
    void SetUp() override
    {
        // A fatal assertion inside a helper returns from that helper only; the wrapper makes SetUp
        // stop as well, so nothing below runs on a server that failed to start.
        ASSERT_NO_FATAL_FAILURE(startServer(QStringLiteral("cardeditor")));
        // Limit is an SQL keyword, so the column name has to stay in double quotes.
        store::Stmt ins(db->handle(), QStringLiteral("INSERT INTO AAAAACV(PersonID, PassWord, \"Limit\") VALUES(?, ?, ?)"));
        ins.bindAll({kEditorClerk, store::hashPassword(QStringLiteral("pw")), methodtest::rightsText({{323, 1}})});
        ins.step();
        ASSERT_TRUE(ins.error().isEmpty()) << ins.error().toStdString();
        QString err;
        // values() refers to both records: type 1 at position 7 and partner 00001 at position 19.
        // Changing either ID here turns the valid form into one refused with -4 or -5.
        ASSERT_TRUE(db->exec(QStringLiteral(
                                 "INSERT INTO AAAAABY(SelfID, ParentID, CodeName, LongName) VALUES('00001', '00000', 'C1', '客户甲');"
                                 "INSERT INTO AAAAACZ(MemberTypeID, MemberTypeName, Discount, IsSaveCard) VALUES(1, '储值卡', 100, 1);"),
                             &err))
            << err.toStdString();
        admin = login(kEditorAdmin, QString());
    }

    // The editor's 28 values for `mode`, with `change` applied to the value of a position.
    static QVariantList values(const QString& user, const char* mode, qint64 cardId, const QString& cardNo,
                               const std::function<void(QVariantList&)>& change = {})
    {
        // Tests address these by index: 2 mode, 3 card ID, 4 number, 5 and 6 the dates, 7 type, 9
        // name, 19 partner, 20 stored value, 23 password, 26 fee. The last 0, at index 28, is the
        // slot for the result, so a new value must go before it and moves the indexes used in the
        // tests.
        QVariantList v = {user, QString(), QString::fromLatin1(mode), cardId, cardNo, QStringLiteral("2026-01-01"),
                          QStringLiteral("2029-01-01"), QStringLiteral("1"), 0, QStringLiteral("张三"), QStringLiteral("110"),
                          QStringLiteral("13800000000"), QStringLiteral("1990-05-01"), QStringLiteral("1990-五月-初一"), 0,
                          QStringLiteral("女"), QStringLiteral("一级"), QStringLiteral("路一号"), QStringLiteral("备注"),
                          QStringLiteral("00001"), 0, QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("123"), QString(),
                          QStringLiteral("00000"), 20.0, QVariant(), 0};
        // The default change is an empty std::function, and calling one throws
        // std::bad_function_call.
        if (change)
            change(v);
        return v;
    }
    wire::Reply save(wire::Channel& ch, const QVariantList& v) { return call(ch, 1027, v); }
    // Gives the card ID on success and a negative number on a refusal. The error text is dropped,
    // so tests of malformed calls use save() and look at the reply.
    qint64 saved(const QVariantList& v) { return code(save(*admin, v)); }
    qint64 count(const QString& sql) { return scalar(sql).toLongLong(); }
};

TEST_F(CardEditorSave, IssueThenModifyStoresTheFormAndHashesThePassword)
{
    // The blanks around the number are deliberate: the query below expects plain C100, so the save
    // trims it.
    const qint64 id = saved(values(kEditorAdmin, "A", 0, QStringLiteral(" C100 ")));
    ASSERT_GT(id, 0);
    // Joining the columns with || checks seven of them in one comparison, and a NULL in any one
    // makes the whole result NULL. The sex sent as 女 is expected back as 1.
    EXPECT_EQ(scalar(QStringLiteral("SELECT CardNo || '|' || HolderName || '|' || HolderSex || '|' || ClientID || '|' || CardFareSumTo "
                                    "|| '|' || DirectSell || '|' || BalanceMoney FROM AAAAACW WHERE CardID = %1").arg(id)).toString(),
              QStringLiteral("C100|张三|1|00001|20.0|1|0.0"));
    const QString hash = scalar(QStringLiteral("SELECT PassWord FROM AAAAACW WHERE CardID = %1").arg(id)).toString();
    EXPECT_TRUE(store::verifyPassword(QStringLiteral("123"), hash));

    // Modify: the password sent back unchanged stays as stored; the name changes.
    EXPECT_EQ(saved(values(kEditorAdmin, "M", id, QStringLiteral("C100"), [&](QVariantList& v) {
                  v[9] = QStringLiteral("李四");
                  // The form returns the stored hash in the password field. Hashing it a second
                  // time would change the column and lock the holder out of password 123, which
                  // the comparison with hash below would catch.
                  v[23] = hash;
              })),
              id);
    EXPECT_EQ(scalar(QStringLiteral("SELECT HolderName FROM AAAAACW WHERE CardID = %1").arg(id)).toString(), QStringLiteral("李四"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT PassWord FROM AAAAACW WHERE CardID = %1").arg(id)).toString(), hash);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAACW")), 1);
}

TEST_F(CardEditorSave, RefusalsStoreNothing)
{
    // This card makes C100 a taken number for the first case and is the single row the final count
    // expects.
    ASSERT_GT(saved(values(kEditorAdmin, "A", 0, QStringLiteral("C100"))), 0);
    struct Case {
        const char* what;
        // Runs on a form that would otherwise issue C200, so a refusal can come only from what the
        // case changes.
        std::function<void(QVariantList&)> change;
        qint64 result; // 1: a malformed call answered with an error
    };
    // Well-formed requests that break a rule get a negative code: -1 unknown card, -2 number, -3
    // dates, -4 type, -5 partner. Unusable values, such as a blank number or month 13, get an
    // error instead.
    const Case cases[] = {
        {"number taken", [](QVariantList& v) { v[4] = QStringLiteral("C100"); }, -2},
        {"same dates", [](QVariantList& v) { v[6] = v[5]; }, -3},
        {"no such type", [](QVariantList& v) { v[7] = QStringLiteral("9"); }, -4},
        {"no partner", [](QVariantList& v) { v[19] = QString(); }, -5},
        {"unknown partner", [](QVariantList& v) { v[19] = QStringLiteral("07777"); }, -5},
        {"empty number", [](QVariantList& v) { v[4] = QStringLiteral("  "); }, 1},
        {"number of 19", [](QVariantList& v) { v[4] = QString(19, QLatin1Char('9')); }, 1},
        {"name of 67", [](QVariantList& v) { v[9] = QString(67, QLatin1Char('n')); }, 1},
        {"memo of 256", [](QVariantList& v) { v[18] = QString(256, QLatin1Char('m')); }, 1},
        {"bad date", [](QVariantList& v) { v[5] = QStringLiteral("2026-13-01"); }, 1},
        {"fee not a number", [](QVariantList& v) { v[26] = QStringLiteral("x"); }, 1},
        {"stored value", [](QVariantList& v) { v[20] = 50; }, 1},
        {"mode", [](QVariantList& v) { v[2] = QStringLiteral("F"); }, 1},
        {"modify an unknown card", [](QVariantList& v) { v[2] = QStringLiteral("M"); v[3] = 99; }, -1},
    };
    for (const Case& k : cases) {
        const wire::Reply r = save(*admin, values(kEditorAdmin, "A", 0, QStringLiteral("C200"), k.change));
        // 1 is free to serve as the marker for an error because the refusal codes are all
        // negative.
        if (k.result == 1)
            EXPECT_FALSE(r.error.isEmpty()) << k.what;
        else
            EXPECT_EQ(code(r), k.result) << k.what << r.error.toStdString();
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAACW")), 1);
}

TEST_F(CardEditorSave, RightsAreDecidedOnTheServer)
{
    const qint64 id = saved(values(kEditorAdmin, "A", 0, QStringLiteral("C100")));
    auto clerk = login(kEditorClerk, QStringLiteral("pw"));
    // A missing right comes back as an error, not as a negative code, and the count after it shows
    // that no card was written. Right 323 then suffices for mode M on the same channel.
    EXPECT_FALSE(save(*clerk, values(kEditorClerk, "A", 0, QStringLiteral("C300"))).error.isEmpty());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAACW")), 1);
    EXPECT_EQ(code(save(*clerk, values(kEditorClerk, "M", id, QStringLiteral("C100")))), id);
    // Another operator's name in the first value is refused.
    EXPECT_FALSE(save(*clerk, values(kEditorAdmin, "M", id, QStringLiteral("C100"))).error.isEmpty());

    // Recycling needs its own right; a card with value or already stopped is refused.
    const auto recycle = [&](wire::Channel& ch, const QString& user) {
        return SessionTest::named(ch, QStringLiteral("SrvRecycleMemberCard"), {user, QString(), QStringLiteral("C100"), 0});
    };
    EXPECT_FALSE(recycle(*clerk, kEditorClerk).error.isEmpty());
    // A hundredth is enough to block recycling with -2. The balance is set back to 0 afterwards so
    // that the later -1 can come only from the card being stopped already.
    ASSERT_TRUE(db->exec(QStringLiteral("UPDATE AAAAACW SET BalanceMoney = 0.01 WHERE CardID = %1").arg(id)));
    EXPECT_EQ(code(recycle(*admin, kEditorAdmin)), -2);
    ASSERT_TRUE(db->exec(QStringLiteral("UPDATE AAAAACW SET BalanceMoney = 0 WHERE CardID = %1").arg(id)));
    EXPECT_EQ(code(recycle(*admin, kEditorAdmin)), 0);
    EXPECT_EQ(code(recycle(*admin, kEditorAdmin)), -1);
    EXPECT_EQ(count(QStringLiteral("SELECT CardState FROM AAAAACW WHERE CardID = %1").arg(id)), 1);
}

TEST_F(CardEditorSave, ReissueMovesTheCardToItsNewNumberAndTheOldOneCannotPay)
{
    const qint64 id = saved(values(kEditorAdmin, "A", 0, QStringLiteral("OLD1")));
    ASSERT_GT(id, 0);
    // The state and balance are written straight to the table, since a save that carries a stored
    // value is refused. They give the reissue something to reset and something to keep.
    ASSERT_TRUE(db->exec(QStringLiteral("UPDATE AAAAACW SET CardState = 2, BalanceMoney = 80 WHERE CardID = %1").arg(id)));
    ASSERT_GT(saved(values(kEditorAdmin, "A", 0, QStringLiteral("OTHER"))), 0);
    // A new number that another card holds is refused.
    EXPECT_EQ(saved(values(kEditorAdmin, "B", id, QStringLiteral("OTHER"), [](QVariantList& v) { v[8] = 2; })), -2);
    // The same ID comes back: the card keeps its row and its 80, while the number changes and the
    // state goes from 2 to 0.
    EXPECT_EQ(saved(values(kEditorAdmin, "B", id, QStringLiteral("NEW1"), [](QVariantList& v) { v[8] = 2; })), id);
    EXPECT_EQ(scalar(QStringLiteral("SELECT CardNo || '|' || CardState || '|' || BalanceMoney FROM AAAAACW WHERE CardID = %1").arg(id)).toString(),
              QStringLiteral("NEW1|0|80.0"));
    // The old number gets -2 although the password is right, while the new number with the same
    // password gets 0.
    EXPECT_EQ(code(SessionTest::named(*admin, QStringLiteral("SrvCheckMemberCardPassword"), {QStringLiteral("OLD1"), QStringLiteral("123"), 0})), -2);
    EXPECT_EQ(code(SessionTest::named(*admin, QStringLiteral("SrvCheckMemberCardPassword"), {QStringLiteral("NEW1"), QStringLiteral("123"), 0})), 0);
    // The old number is free again only as a new card's number, never as the reissued card's.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAACW WHERE CardNo = 'OLD1'")), 0);
}

TEST_F(CardEditorSave, BatchIssueCreatesAllOrNone)
{
    QStringList numbers;
    for (int i = 1; i <= 500; ++i)
        numbers << QStringLiteral("B%1").arg(i, 4, 10, QLatin1Char('0'));
    const auto batch = [&](wire::Channel& ch, const QString& user, const QStringList& list) {
        // A fee would be booked per card and needs its bill numbers; this batch carries none.
        QVariantList v = values(user, "A", 0, QString(), [](QVariantList& x) { x[26] = 0.0; });
        // The list goes in at index 28, ahead of the result slot, as one text with a number per
        // line. The 13 money values then take 29 to 41 and the slot ends up last, at 42.
        v.insert(28, list.join(QLatin1Char('\n')));
        // No money: initial value, gift, date, shop, department, prefix, both bill number lists
        // and the five values of a failed post.
        const QVariantList noMoney{0.0, 0.0, QString(), QString(), QString(), QString(), QString(), QString(),
                                   0, QString(), QString(), QString(), QString()};
        for (int i = 0; i < noMoney.size(); ++i)
            v.insert(29 + i, noMoney[i]);
        return SessionTest::named(ch, QStringLiteral("SrvBatchIssueMemberCards"), v);
    };
    // One number of the list already issued: none of the 500 is.
    ASSERT_GT(saved(values(kEditorAdmin, "A", 0, QStringLiteral("B0250"))), 0);
    EXPECT_EQ(code(batch(*admin, kEditorAdmin, numbers)), -2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAACW")), 1);
    // A number twice in the list refuses the batch too.
    EXPECT_EQ(code(batch(*admin, kEditorAdmin, {QStringLiteral("D1"), QStringLiteral("D2"), QStringLiteral("D1")})), -2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAACW")), 1);
    // A clerk without the issue right issues nothing.
    auto clerk = login(kEditorClerk, QStringLiteral("pw"));
    EXPECT_FALSE(batch(*clerk, kEditorClerk, {QStringLiteral("D1")}).error.isEmpty());

    numbers.removeAll(QStringLiteral("B0250"));
    // Here the result is the number of cards created, not a card ID: 500 numbers less the one
    // issued beforehand. The count below is 500 again because B0250 came from the same form and
    // has the same name and partner.
    EXPECT_EQ(code(batch(*admin, kEditorAdmin, numbers)), 499);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAACW WHERE CardNo LIKE 'B%' AND HolderName = '张三' AND ClientID = '00001'")), 500);
}

} // namespace

namespace {

// The card import: every row of the sheet a card, with its names looked up, initial points and
// car, all in one transaction or none.
class CardImport : public CardEditorSave {
protected:
    void SetUp() override
    {
        // The base SetUp has to run first: it starts the server and adds the type and partner that
        // row() names by default.
        ASSERT_NO_FATAL_FAILURE(CardEditorSave::SetUp());
        ASSERT_TRUE(db->exec(QStringLiteral("UPDATE AAAAADG SET LongName = '管理员' WHERE SelfID = '00000';"
                                            "INSERT INTO AAAABZI(IndexID, SelfID, LongName) VALUES(7, '00007', '粤B12345');")));
    }
    // A sheet row: number, type, partner, employee and car names (nullptr: no such column).
    static QVariant row(const char* number, const char* type = "储值卡", const char* partner = "客户甲", const char* employee = nullptr,
                        double points = 0, const char* car = nullptr, double balance = 0, const char* handOut = "2026-01-01")
    {
        // nullptr becomes an invalid QVariant, meaning no such column, while "" stays a valid
        // empty text, meaning an empty cell. The import tells them apart: a sheet without an
        // employee column is accepted, an empty employee cell gives -8.
        const auto name = [](const char* n) { return n ? QVariant(QString::fromUtf8(n)) : QVariant(); };
        return QVariantList{QString::fromUtf8(number), QString::fromUtf8(handOut), QStringLiteral("2029-01-01"), name(type),
                            QStringLiteral("王五"), QString(), QStringLiteral("139"), QStringLiteral("1990-02-03"), QString(), 1,
                            QStringLiteral("男"), QString(), QString(), QString(), name(partner), balance, 0.0, name(employee), 10.0,
                            points, name(car)};
    }
    wire::Reply import(wire::Channel& ch, const QString& user, const QVariantList& rows)
    {
        // The whole sheet travels as one nested list at index 2. The two zeros are filled in by
        // the server: index 3 with the refused row, or 0, and the last with the result.
        return named(ch, QStringLiteral("SrvImportMemberCards"), {user, QString(), rows, 0, 0});
    }
    // GROUP_CONCAT of an empty table is NULL, hence the IFNULL, and the inner ORDER BY gives the
    // expected text a fixed order.
    QString cards() { return scalar(QStringLiteral("SELECT IFNULL(GROUP_CONCAT(CardNo, ','), '') FROM (SELECT CardNo FROM AAAAACW ORDER BY CardNo)")).toString(); }
};

TEST_F(CardImport, EveryRowBecomesACardWithItsPointsBalanceAndCar)
{
    const wire::Reply r = import(*admin, kEditorAdmin, {row("M1", "储值卡", "客户甲", "管理员", 150, "粤B12345", 80), row("M2")});
    ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    EXPECT_EQ(code(r), 2);
    EXPECT_EQ(r.args.value(3).toInt(), 0);
    // The sheet held names only, so 00000 and 7 show that the employee and the car were looked up.
    // The 150 points land in both point columns.
    EXPECT_EQ(scalar(QStringLiteral("SELECT PersonID || '|' || IntegralFirst || '|' || IntegralSumTo || '|' || BalanceMoney || '|' || CarID "
                                    "|| '|' || IsBirthLunar || '|' || CardFareSumTo FROM AAAAACW WHERE CardNo = 'M1'"))
                  .toString(),
              QStringLiteral("00000|150.0|150.0|80.0|7|1|10.0"));
    // Two log rows for M1, in order: type 8 with 0 points and balance 80, then type 10 with 150
    // points and the balance still 80.
    EXPECT_EQ(scalar(QStringLiteral("SELECT GROUP_CONCAT(k, ',') FROM (SELECT Type || ':' || IntegralSumTo || ':' || NextSaveSumTo AS k FROM AAAAABV ORDER BY IndexID)")).toString(),
              QStringLiteral("8:0.0:80.0,10:150.0:80.0"))
        << "the opening balance and the points initialisation are on the card log; M2's zero points add no row";
    EXPECT_EQ(scalar(QStringLiteral("SELECT VipCardID FROM AAAABZI WHERE IndexID = 7")).toLongLong(),
              scalar(QStringLiteral("SELECT CardID FROM AAAAACW WHERE CardNo = 'M1'")).toLongLong());

    // Once the books are opened a balance needs its money bill.
    ASSERT_TRUE(db->exec(QStringLiteral("UPDATE AAAAAFH SET SubValue = '1' WHERE SubName = 'INIOVER'")));
    // M1 was accepted with a balance of 80 before the flag was set; now a balance of 5 is refused
    // with -7, and M3 is missing from the list below.
    EXPECT_EQ(code(import(*admin, kEditorAdmin, {row("M3", "储值卡", "客户甲", nullptr, 0, nullptr, 5)})), -7);
    EXPECT_EQ(cards(), QStringLiteral("M1,M2"));
}

TEST_F(CardImport, ARefusedRowStoresNoCardOfTheSheet)
{
    ASSERT_GT(saved(values(kEditorAdmin, "A", 0, QStringLiteral("OLD1"))), 0);
    struct Case {
        const char* what;
        QVariantList rows;
        qint64 result;
        int refusedRow;
    };
    // Several cases put good rows before the bad one, so a store that went row by row would leave
    // N1 behind. Rows count from 1, and for a repeated number the later row is reported: N1, N2,
    // N1 gives 3.
    const Case cases[] = {
        {"a number already issued", {row("N1"), row("OLD1")}, -2, 2},
        {"a number twice in the sheet", {row("N1"), row("N2"), row("N1")}, -2, 3},
        {"valid before issued", {row("N1", "储值卡", "客户甲", nullptr, 0, nullptr, 0, "2030-01-01")}, -3, 1},
        {"no such card type", {row("N1"), row("N2", "金卡")}, -4, 2},
        {"no card type column", {row("N1", nullptr)}, -4, 1},
        {"no such partner", {row("N1", "储值卡", "客户乙")}, -5, 1},
        {"an empty employee cell", {row("N1", "储值卡", "客户甲", "")}, -8, 1},
        {"no such car", {row("N1", "储值卡", "客户甲", nullptr, 0, "粤A0")}, -9, 1},
        {"an unreadable date", {row("N1"), row("N2", "储值卡", "客户甲", nullptr, 0, nullptr, 0, "2026/13/01")}, -10, 2},
        {"negative points", {row("N1", "储值卡", "客户甲", nullptr, -5)}, -1, 1},
    };
    for (const Case& k : cases) {
        const wire::Reply r = import(*admin, kEditorAdmin, k.rows);
        // Refused rows are answered with a code and a row number, so an error here means that the
        // call itself failed.
        ASSERT_TRUE(r.error.isEmpty()) << k.what << ": " << r.error.toStdString();
        EXPECT_EQ(code(r), k.result) << k.what;
        EXPECT_EQ(r.args.value(3).toInt(), k.refusedRow) << k.what;
        EXPECT_EQ(cards(), QStringLiteral("OLD1")) << k.what;
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAABV")), 0) << k.what;
    }
}

TEST_F(CardImport, TheImportRightIsDecidedOnTheServer)
{
    auto issuer = loginClerk({{320, 1}});
    EXPECT_FALSE(import(*issuer, kEditorClerk, {row("R1")}).error.isEmpty()) << "importing needs 569";
    auto importer = loginClerk({{569, 1}});
    EXPECT_FALSE(import(*importer, kEditorClerk, {row("R1")}).error.isEmpty()) << "and issuing 320";
    auto both = loginClerk({{569, 1}, {320, 1}});
    EXPECT_EQ(code(import(*both, kEditorClerk, {row("R1")})), 1);
    // The missing points right is answered with -10, the code an unreadable date also gets, and
    // not with an error as the two rights above are.
    EXPECT_EQ(code(import(*both, kEditorClerk, {row("R2", "储值卡", "客户甲", nullptr, 10)})), -10) << "points need 326";
    EXPECT_EQ(cards(), QStringLiteral("R1"));
}

} // namespace
