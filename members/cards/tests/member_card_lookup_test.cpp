// Finding cards by holder and car through the operator's card view, the card-table writes the
// card functions ask the server for (lock, take back, log memo), the magnetic stripe's parts and
// check, repair discounts, the money accounts and the opening-period guard.
#include "members/cards/tests/MemberCardsFixture.h"

#include "masterdata/cards/CardSettings.h"
#include "masterdata/cards/MemberCardData.h"
#include "masterdata/cards/MemberPrices.h"

#include "forms/MessageForm.h"
#include "core/lookup/RecordLookups.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "server/store/Password.h"

#include <QtCore/QSet>

namespace members = ycb::members;

namespace {

using membercardstest::MemberCards;

// Card data for searches by holder and car, with a second operator who has fewer rights. Tests
// start as the operator logged in by the base fixture; loginClerk switches to the other one for
// the rest of a test.
class CardLookup : public MemberCards {
protected:
    void SetUp() override
    {
        MemberCards::SetUp();
        // The base fixture stores V001 with trailing blanks, which are removed here. Cards 3 and 4
        // share the telephone 777 but only 4 is active, the holder O'Brien brings a quote into the
        // search, and car 7 belongs to card 4 while car 8 has no card.
        ASSERT_TRUE(db->exec(QStringLiteral(
            "UPDATE AAAAACW SET CardNo = 'V001', HolderTel = '555', HolderName = '张三' WHERE CardID = 1;"
            "UPDATE AAAAACW SET HolderTel = '777' WHERE CardID = 3;"
            "INSERT INTO AAAAACW(CardID, MemberTypeID, CardNo, CardState, ClientID, HolderTel, HolderName, HolderID, CarID) "
            "VALUES(4, 1, 'V004', 0, '%1', '777', 'O''Brien', '110101199001011234', 7);"
            "INSERT INTO AAAABZI(IndexID, SelfID, LongName) VALUES(7, '0000100001', '京A12345');"
            "INSERT INTO AAAABZI(IndexID, SelfID, LongName) VALUES(8, '0000100002', '沪B99999');")
                                 .arg(customer)));
    }

    QString cardField(qint64 card, const char* column)
    {
        // A column name cannot be bound as a parameter, so it is pasted into the statement and
        // must come from a literal in the test; the card ID is bound.
        return store::scalar(db->handle(), QStringLiteral("SELECT %1 FROM AAAAACW WHERE CardID = ?").arg(QLatin1String(column)),
                             {card})
            .toString();
    }

    // Another operator without rights, to whom card 4 is hidden.
    void loginClerk()
    {
        // Limit is an SQL keyword and needs the quotes to serve as a column name.
        store::Stmt op(db->handle(), QStringLiteral("INSERT INTO AAAAACV(PersonID, PassWord, \"Limit\") VALUES(?, ?, ?)"));
        op.bindAll({QStringLiteral("00007"), store::hashPassword(QStringLiteral("pw")), QString(8000, QLatin1Char('0'))});
        op.step();
        db->exec(QStringLiteral("INSERT INTO AAAAAAM(PersonID, TableName, SelfID, CanQuery) VALUES('00007', 'AAAAACW', '4', 0)"));
        ASSERT_EQ(LoginOperator(QStringLiteral("00007"), QStringLiteral("pw")), 0);
        // The client's own context is set to the clerk too, so that it names the same operator as
        // the login just made.
        LoginContext().UserID = QStringLiteral("00007");
    }
};

TEST_F(CardLookup, HolderAndCarFindTheFirstActiveCardTheOperatorMaySee)
{
    struct Case {
        const char* by; // "holder" or "car"
        const char* text;
        const char* found; // "keep" for an untouched number
    };
    const Case cases[] = {
        {"holder", "555", "V001"},
        {"holder", "777", "V004"}, // the stopped card of the same telephone is passed over
        {"holder", "张三", "V001"},
        {"holder", "O'Brien", "V004"},
        {"holder", "110101199001011234", "V004"},
        {"holder", "V002", "V002"},
        {"holder", "nobody", ""},
        {"holder", "  ", "keep"},
        {"car", "A123", "V004"},
        {"car", "", "V004"}, // every car
        {"car", "沪", ""},  // a car without a card
        {"car", "%' OR '1'='1", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.by) + " " + c.text);
        // The marker tells two outcomes apart: a blank holder text leaves the number as it was,
        // while a search without a match empties it.
        QString no = QStringLiteral("keep");
        if (QByteArray(c.by) == "holder")
            members::FindCardNoByHolder(QString::fromUtf8(c.text), no);
        else
            members::FindCardNoByCar(QString::fromUtf8(c.text), no);
        EXPECT_EQ(no, QString::fromUtf8(c.found));
    }

    loginClerk();
    QString no = QStringLiteral("keep");
    // The same texts found V004 for the first operator; now the hidden card must give an empty
    // number, just as if it did not exist.
    members::FindCardNoByHolder(QStringLiteral("777"), no);
    EXPECT_EQ(no, QString());
    members::FindCardNoByCar(QStringLiteral("A123"), no);
    EXPECT_EQ(no, QString());
    // A hidden card cannot be locked either, and the state read from the table confirms that the
    // refusal came before the write.
    EXPECT_FALSE(members::LockMemberCard(QStringLiteral("V004")));
    EXPECT_EQ(cardField(4, "CardState"), QStringLiteral("0"));
    // Taking back a card row is part of issuing a card, which this operator may not do.
    TClientDataSet ds;
    // V002 is not hidden from the clerk, so the exception comes from the missing right and not
    // from the card's visibility. The row must still be there afterwards.
    EXPECT_THROW(members::DeleteMemberCard(ds, QStringLiteral("V002")), std::runtime_error);
    EXPECT_EQ(cardField(2, "CardNo"), QStringLiteral("V002"));
}

TEST_F(CardLookup, LockAndTakeBackChangeOnlyTheirCardAndKeepACardWithAHistory)
{
    EXPECT_TRUE(members::LockMemberCard(QStringLiteral("V004")));
    EXPECT_EQ(cardField(4, "CardState"), QStringLiteral("1"));
    EXPECT_EQ(cardField(1, "CardState"), QStringLiteral("0"));
    EXPECT_FALSE(members::LockMemberCard(QStringLiteral("V404")));
    // Pasted unescaped into a condition, this text would match every card; treated as a number it
    // matches none.
    EXPECT_FALSE(members::LockMemberCard(QStringLiteral("V00' OR '1'='1")));

    // Gives two cards a history of different kinds: V001 has a log row, V002 is named by a bill.
    // V404 does not exist, so V004 is the one card that may go, although it has just been locked.
    ASSERT_TRUE(db->exec(QStringLiteral(
        "INSERT INTO AAAAABV(CardID, CardNo, Type, SaveSumTo, LastSaveSumTo, NextSaveSumTo) VALUES(1, 'V001', 2, 30, 0, 30);"
        "INSERT INTO AAAAABG(BillID, BillType, VipCardID) VALUES(9001, 115, 2);")));
    TClientDataSet ds;
    struct Case {
        const char* cardNo;
        bool deleted;
    };
    const Case cases[] = {{"V001", false}, {"V002", false}, {"V404", false}, {"V004", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cardNo);
        // Comparing the row count before and after shows that a deletion took exactly one row, and
        // that a refusal took none.
        const qint64 before = store::scalar(db->handle(), QStringLiteral("SELECT COUNT(*) FROM AAAAACW")).toLongLong();
        EXPECT_EQ(members::DeleteMemberCard(ds, QLatin1String(c.cardNo)), c.deleted);
        EXPECT_EQ(store::scalar(db->handle(), QStringLiteral("SELECT COUNT(*) FROM AAAAACW")).toLongLong(),
                  before - (c.deleted ? 1 : 0));
    }
    EXPECT_TRUE(cardField(4, "CardNo").isEmpty());
}

TEST_F(CardLookup, TheTableBalanceIsTheIssueBalancePlusTheLoggedChanges)
{
    // The log says: issued with 10, topped up by 20. Nothing the card functions send moves it.
    ASSERT_TRUE(db->exec(QStringLiteral(
        "INSERT INTO AAAAABV(CardID, CardNo, Type, SaveSumTo, LastSaveSumTo, NextSaveSumTo) VALUES(1, 'V001', 2, 10, 0, 10);"
        "INSERT INTO AAAAABV(CardID, CardNo, Type, SaveSumTo, LastSaveSumTo, NextSaveSumTo) VALUES(1, 'V001', 3, 20, 10, 30);")));
    // The logged changes 10 and 20 add up to 30, the balance the base fixture gave the card.
    const char* const logged = "SELECT SUM(SaveSumTo) FROM AAAAABV WHERE CardID = 1";
    auto balance = [this] {
        return store::scalar(db->handle(), QStringLiteral("SELECT BalanceMoney FROM AAAAACW WHERE CardID = 1")).toDouble();
    };
    EXPECT_EQ(balance(), store::scalar(db->handle(), QLatin1String(logged)).toDouble());
    setParam("MemberCardCompanyID", "CORP01");
    ScopedMessageAnswers answers;
    TClientDataSet ds;
    QString client;
    EXPECT_TRUE(members::UpdateCardNoBalance(ds, client, members::opRetailSale, QStringLiteral("V001"), 25));
    // A result of 0 or more does not prove that the value was stored; the check below shows that
    // 999 did not reach BalanceMoney.
    EXPECT_GE(SrvPrepareSQL(QStringLiteral("UPDATE AAAAACW SET BalanceMoney = 999 WHERE CardID = 1")), 0);
    EXPECT_TRUE(members::ApplyIcCardPayment(QStringLiteral("V001"), -5));
    EXPECT_EQ(balance(), 30);
    // What the medium holds is kept in a column of its own, so it can differ from the 30 that the
    // log accounts for.
    EXPECT_EQ(store::scalar(db->handle(), QStringLiteral("SELECT MediumBalance FROM AAAAACW WHERE CardID = 1")).toDouble(), 5);

    // The log memo: only rows of cards the operator may see.
    const qint64 row = store::scalar(db->handle(), QStringLiteral("SELECT MAX(IndexID) FROM AAAAABV")).toLongLong();
    EXPECT_TRUE(members::SetCardLogMemo(QStringLiteral("补录 '充值'"), row));
    EXPECT_EQ(store::scalar(db->handle(), QStringLiteral("SELECT ModalMemo FROM AAAAABV WHERE IndexID = ?"), {row}).toString(),
              QStringLiteral("补录 '充值'"));
    // The highest IndexID plus 100 names no row, so the call must report failure instead of
    // quietly changing nothing.
    EXPECT_FALSE(members::SetCardLogMemo(QStringLiteral("x"), row + 100));
    // The collected texts must be empty: none of the calls above may have shown a message.
    EXPECT_EQ(answers.texts(), QStringList{});
}

TEST_F(CardLookup, TheStripeCarriesNumberCheckCodeAndIssuePassword)
{
    setParam("MemberCardPassword", "654321");
    struct PadCase {
        const char* cardNo;
        const char* padded;
    };
    // The number part has eight characters: 123 is filled with zeros on the left, 1234567890 is
    // cut to its first eight, and an empty number becomes eight zeros.
    for (const PadCase& c : {PadCase{"123", "00000123"}, PadCase{"1234567890", "12345678"}, PadCase{"", "00000000"}}) {
        QString padded, code, issue;
        ASSERT_TRUE(members::MakeMagCardTrackParts(QLatin1String(c.cardNo), padded, code, issue));
        EXPECT_EQ(padded, QLatin1String(c.padded));
        // Only the length of the check code is tested here, whereas the issue password must be the
        // parameter set above.
        EXPECT_EQ(code.size(), 3);
        EXPECT_EQ(issue, QStringLiteral("654321"));
    }
    QSet<QString> seen;
    for (int i = 0; i < 3000; ++i) {
        const QString d = members::RandomDigits(QStringLiteral("3"));
        ASSERT_EQ(d.size(), 3);
        ASSERT_NE(d, QStringLiteral("999"));
        seen.insert(d);
    }
    // Three digits without 999 leave 999 possible values. If they are drawn evenly, 3000 draws
    // meet about 950 of them, so 900 leaves room for chance and still fails a generator that
    // covers just part of the range.
    EXPECT_GT(seen.size(), 900); // runs over the whole range from "000"
    // A digit count that is not a number must still yield a usable result; only its upper limit is
    // tested.
    EXPECT_LT(members::RandomDigits(QStringLiteral("x")).toInt(), 999999);

    QString no, code, password;
    // Eight characters of number and three of check code use up this track of eleven, so the
    // password part comes back empty, yet the split succeeds.
    ASSERT_TRUE(members::SplitMagCardTrack(QStringLiteral("00000123456"), no, code, password));
    EXPECT_EQ(no, QStringLiteral("00000123"));
    EXPECT_EQ(code, QStringLiteral("456"));
    EXPECT_EQ(password, QString());

    // The row is stored under the padded number, the form in which the track carries it.
    db->exec(QStringLiteral("UPDATE AAAAACW SET CardNo = '00000123', CheckCode = '456' WHERE CardID = 2"));
    struct TrackCase {
        const char* track;
        bool accepted;
    };
    // The accepted track is 00000123, 456 and 654321 in one string. Each of the others spoils one
    // part of it, so a check that skipped that part would accept the track.
    const TrackCase tracks[] = {
        {"00000123456654321", true},
        {"00000123457654321", false}, // another check code
        {"00000123456123456", false}, // another issue password
        {"00000123456", false},
        {"00000124456654321", false}, // no such card
    };
    TClientDataSet ds;
    for (const TrackCase& c : tracks)
        EXPECT_EQ(members::CheckMagCardTrack(ds, QLatin1String(c.track)), c.accepted) << c.track;

    struct CheckCase {
        const char* medium;
        const char* check;
        bool enabled;
    };
    // Medium 3 and check 1 are needed together, and text that is not a number counts as switched
    // off.
    const CheckCase checks[] = {{"3", "1", true}, {"3", "0", false}, {"2", "1", false}, {"x", "1", false}, {"3", "y", false}};
    for (const CheckCase& c : checks) {
        setParam("MemberCardUseIC", QLatin1String(c.medium));
        setParam("MemberMAGCardUseCheck", QLatin1String(c.check));
        EXPECT_EQ(members::IsMagCardCheckEnabled(), c.enabled) << c.medium << c.check;
    }
}

TEST_F(CardLookup, RepairDiscountFollowsTheTypesPreference)
{
    // Cards 1, 2 and 3 have member types 1, 2 and 3, one for each preference. The discount 10 for
    // type 2 is a decoy in the table of repair items: type 2 goes by work type, so reading the
    // wrong table would return 10 instead of 70 or 85.
    ASSERT_TRUE(db->exec(QStringLiteral(
        "UPDATE AAAAACZ SET MemberPreferentialType = '0', RepairDiscount = 90 WHERE MemberTypeID = 1;"
        "UPDATE AAAAACZ SET MemberPreferentialType = '1', RepairDiscount = 85 WHERE MemberTypeID = 2;"
        "UPDATE AAAAACZ SET MemberPreferentialType = '-1', RepairDiscount = 95 WHERE MemberTypeID = 3;"
        "INSERT INTO AAAABZU(MemberTypeID, RepairID, Discount) VALUES(1, 5, 80);"
        "INSERT INTO AAAABZU(MemberTypeID, RepairID, Discount) VALUES(2, 5, 10);"
        "INSERT INTO AAAACAT(MemberTypeID, WorkTypeName, Discount) VALUES(2, '钣''金', 70);")));
    struct Case {
        const char* name;
        qint64 card, repair;
        const char* workType;
        bool ok;
        double discount;
    };
    const Case cases[] = {
        {"per repair item", 1, 5, "钣'金", true, 80},
        {"an item without its own row keeps the type's", 1, 6, "", true, 90},
        {"per work type", 2, 5, "钣'金", true, 70},
        {"a work type without its own row keeps the type's", 2, 5, "喷漆", true, 85},
        {"any other preference takes the type's", 3, 5, "钣'金", true, 95},
        {"no card", 99, 5, "", false, -1},
    };
    for (const Case& c : cases) {
        // Starts at a value that no discount has, which shows that an unknown card leaves the
        // caller's variable alone.
        double discount = -1;
        EXPECT_EQ(members::GetMemberRepairDiscount(c.card, c.repair, QString::fromUtf8(c.workType), discount), c.ok) << c.name;
        EXPECT_EQ(discount, c.discount) << c.name;
    }
}

TEST_F(CardLookup, MoneyAccountsOpeningPeriodAndEmployeeDepartment)
{
    TClientDataSet ds;
    EXPECT_TRUE(members::CheckCardMoneyAccounts(ds));
    // The check must close the data set it borrowed, whatever it found, so that the caller can use
    // it for its next query.
    EXPECT_FALSE(ds.Active());
    // No leaf under the advance receipts: card money has nowhere to go.
    store::Stmt hide(db->handle(), QStringLiteral("UPDATE AAAAAAC SET NodeSum = 1 WHERE SUBSTR(SelfID, 1, LENGTH(?1)) = ?1"));
    hide.bindAll({ycb::SystemAccountID(QStringLiteral("ACCOUNT_PREPARE_RECEIVE_ID"))});
    hide.step();
    EXPECT_FALSE(members::CheckCardMoneyAccounts(ds));

    struct Case {
        const char* iniover;
        bool closed;
    };
    for (const Case& c : {Case{"1", true}, Case{"0", false}, Case{"abc", false}, Case{"", false}}) {
        // Just the value 1 closes the opening period; 0, other text and an empty value keep it
        // open.
        setParam("iniover", QLatin1String(c.iniover));
        // Created anew for each case, so the texts compared below belong to this case alone.
        ScopedMessageAnswers answers;
        EXPECT_EQ(members::CheckOpeningClosed(), c.closed) << c.iniover;
        EXPECT_EQ(answers.texts(), c.closed ? QStringList{} : QStringList{QStringLiteral("尚在期初，开账前不能操作。")});
    }

    QString employee;
    schema::insertTreeRow(*db, QStringLiteral("AAAAADG"), QStringLiteral("00000"),
                          {{"LongName", "李四"}, {"BranchID", "0000100003"}}, &employee);
    // The old value shows that the call replaces the text on success, and the unknown employee
    // further down shows that it empties it instead of keeping the last branch.
    QString branch = QStringLiteral("old");
    members::GetEmployeeBranchID(ds, employee, branch);
    EXPECT_EQ(branch, QStringLiteral("0000100003"));
    members::GetEmployeeBranchID(ds, QStringLiteral("x' OR '1'='1"), branch);
    EXPECT_EQ(branch, QString());
    EXPECT_FALSE(ds.Active());
}

TEST_F(CardLookup, MalformedCardCallsAreRefusedAndStoreNothing)
{
    // One string holds four columns of all cards, so a single comparison finds a change in any of
    // them. IFNULL is essential: joining a NULL makes the whole row's text NULL, and GROUP_CONCAT
    // would then leave that card out unnoticed.
    const QString before = store::scalar(db->handle(), QStringLiteral("SELECT GROUP_CONCAT(CardNo || CardState || IFNULL(MediumBalance, '') "
                                                                      "|| IFNULL(NowDate, ''), ',') FROM AAAAACW"))
                               .toString();
    struct Case {
        const char* method;
        QVariantList args;
    };
    // The calls fail for different reasons: an empty card number, an amount that is not a number,
    // a missing last argument, a card number of 51 characters or a memo of 201.
    const Case cases[] = {
        {"SrvSetCardMediumBalance", {QString(), 10, 0}},
        {"SrvSetCardMediumBalance", {QStringLiteral("V001"), QStringLiteral("ten"), 0}},
        {"SrvSetCardMediumBalance", {QStringLiteral("V001"), 10}},
        {"SrvSetCardMediumBalance", {QString(51, QLatin1Char('9')), 10, 0}},
        {"SrvLockMemberCard", {QString(), 0}},
        {"SrvLockMemberCard", {QStringLiteral("V001")}},
        {"SrvDeleteMemberCard", {QString(), 0}},
        {"SrvSetCardLogMemo", {1, QString(201, QLatin1Char('x')), 0}},
    };
    // Any exception counts as a refusal, whatever its type; the snapshot below then proves that no
    // call had stored something before it threw.
    for (const Case& c : cases)
        EXPECT_ANY_THROW(CallServerByName(QLatin1String(c.method), c.args)) << c.method << c.args.size();
    EXPECT_EQ(store::scalar(db->handle(), QStringLiteral("SELECT GROUP_CONCAT(CardNo || CardState || IFNULL(MediumBalance, '') "
                                                         "|| IFNULL(NowDate, ''), ',') FROM AAAAACW"))
                  .toString(),
              before);
}

} // namespace
