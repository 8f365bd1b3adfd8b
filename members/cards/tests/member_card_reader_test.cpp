// The card in the reader: the byte layout each reader kind leaves on its card, the memory cards'
// password, the fields a kind lacks, the magnetic stripe, and the stored-value updates that write
// the card and the card medium's balance on the server.
#include "members/cards/tests/MemberCardsFixture.h"

#include "masterdata/cards/CardSettings.h"

#include "forms/MessageForm.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"

#include <QtCore/QLocale>
#include <QtCore/QStringEncoder>

namespace members = ycb::members;
using members::ReadICTypeSet;

namespace {

using membercardstest::MemberCards;

// Fixture shared by the tests below. It puts the card settings and one card row into a known
// state, so a test that spoils a parameter, a password or a balance does not reach the next test.
class CardReaders : public MemberCards {
protected:
    void SetUp() override
    {
        MemberCards::SetUp();
        setParam("MemberCardUseIC", "0");
        setParam("MemberCardPassword", "123456");
        setParam("FactoryCardPassword", "FFFFFFFFFFFF");
        setParam("MemberCardCompanyID", "CORP01");
        // The tests issue V001 onto the simulated card and look up the server row by CardID 1. The
        // two must name the same card, or an update started from the card would not find the row
        // the balances are read from.
        db->exec(QStringLiteral("UPDATE AAAAACW SET CardNo = 'V001' WHERE CardID = 1"));
    }

    // Returns the simulated card's own bytes, not a copy. Tests use it to inspect what was written
    // and also to plant raw bytes, which goes past the password, the padding and the encoding.
    QByteArray& memory(ReadICTypeSet kind) { return members::SimulatedCard(kind).memory; }
};

// Fills up with spaces on the right: "V001" at length 16 gets 12 of them. Text already longer than
// the length comes back uncut, since a negative count yields an empty array.
QByteArray padded(const QByteArray& bytes, int length)
{
    return bytes + QByteArray(length - bytes.size(), ' ');
}

TEST_F(CardReaders, EachKindLaysTheMemberFieldsOutOnItsCard)
{
    // Says how the positions in a case are to be taken: as byte offsets, as plain 16-byte blocks,
    // or as 16-byte blocks that must be decoded first.
    enum Form { Bytes, Blocks, M1Blocks };
    struct Case {
        ReadICTypeSet kind;
        int lines;
        Form form;
        int cardNo, name, balance, mark; // byte offsets, or block numbers
    };
    // The part of the name after the underscore decides the layout for the 4428 and 4442 kinds.
    // Both put the card number at 44 but differ from the name onwards (122 against 80). The three
    // block kinds share their block numbers and differ in the encoding alone.
    const Case cases[] = {
        {ReadICTypeSet::DC_4428, 17, Bytes, 44, 122, 399, 309},
        {ReadICTypeSet::MW_4428, 17, Bytes, 44, 122, 399, 309},
        {ReadICTypeSet::LK481_4428, 17, Bytes, 44, 122, 399, 309},
        {ReadICTypeSet::DC_4442, 10, Bytes, 44, 80, 173, 183},
        {ReadICTypeSet::MW_4442, 10, Bytes, 44, 80, 173, 183},
        {ReadICTypeSet::LK481_4442, 10, Bytes, 44, 80, 173, 183},
        {ReadICTypeSet::DH_MF_800, 18, M1Blocks, 2, 12, 21, 22},
        {ReadICTypeSet::MW_RF_EYE, 18, Blocks, 2, 12, 21, 22},
        {ReadICTypeSet::MW_RF_35, 18, Blocks, 2, 12, 21, 22},
    };
    const QByteArray name = QByteArray::fromHex("d5c5c8fd"); // 张三 in GBK
    for (const Case& c : cases) {
        SCOPED_TRACE(members::ReadICTypeName(c.kind).toStdString());
        ASSERT_TRUE(openReader(c.kind));
        EXPECT_EQ(members::GlobalCardComponent()->IndexCount, c.lines);
        issueCard({{members::cfCardNo, "V001"}, {members::cfHoldName, "张三"}, {members::cfBalance, "12.5"},
                   {members::cfCompanyMark, "CORP01"}});
        const QByteArray& m = memory(c.kind);
        // Fetches a field as plain text bytes whatever the card's form, so the expectations below
        // can be the same for encoded and plain blocks.
        auto at = [&](int where, int length) {
            if (c.form == Bytes)
                return m.mid(where, length);
            // Block n starts at byte n * 16, so the company mark in block 22 begins at byte 352.
            const QByteArray block = m.mid(where * 16, 16);
            return c.form == M1Blocks ? members::DecodeM1Block(block) : block;
        };
        const bool rf = c.form != Bytes;
        EXPECT_EQ(at(c.cardNo, 16), padded("V001", 16));
        // On block cards a field is padded to one block of 16. On byte cards it has its own width:
        // 66 for the name, 10 for the balance, 20 for the mark. The four GBK bytes of the name are
        // thus followed by 12 or 62 spaces.
        EXPECT_EQ(at(c.name, rf ? 16 : 66), padded(name, rf ? 16 : 66));
        EXPECT_EQ(at(c.balance, rf ? 16 : 10), padded("12.5", rf ? 16 : 10));
        EXPECT_EQ(at(c.mark, rf ? 16 : 20), padded("CORP01", rf ? 16 : 20));
        // Block 2 is bytes 32 to 47. "V001" with 12 spaces reversed starts with the spaces, 20
        // turned into 02, and ends with 1, 0, 0, V: 31, 30, 30, 56 become 13, 03, 03, 65.
        if (c.form == M1Blocks) // reversed, each byte's hexadecimal digits swapped
            EXPECT_EQ(m.mid(32, 16).toHex(), QByteArray("020202020202020202020202") + "13030365");
        if (c.form == Bytes) // nothing below the layout's first address
            EXPECT_EQ(m.left(32), QByteArray(32, '\0'));

        // A second component reads the card back whole.
        members::TRestaurantMember reader;
        // Reading through a fresh component shows that the values come from the card's bytes and
        // not from fields the issuing component still holds.
        ASSERT_TRUE(reader.OpenCard());
        reader.ReadCard();
        EXPECT_EQ(reader.VIPCardNO, QStringLiteral("V001"));
        EXPECT_EQ(reader.VIPHoldName, QStringLiteral("张三"));
        EXPECT_DOUBLE_EQ(reader.BalanceMoney, 12.5);
        EXPECT_EQ(reader.CorpID, QStringLiteral("CORP01"));
    }
}

TEST_F(CardReaders, FieldsAKindLacksReadEmptyAndAreNotWritten)
{
    // The 256-byte cards hold no dates and no counts.
    ASSERT_TRUE(openReader(ReadICTypeSet::DC_4442));
    issueCard({{members::cfCardNo, "V001"}});
    members::TRestaurantMember& card = *members::GlobalCardComponent();
    // A copy, unlike the reference that memory() returns. The comparison after the write would
    // prove nothing against a reference.
    const QByteArray before = memory(ReadICTypeSet::DC_4442);
    EXPECT_EQ(card.MapField(members::cfBeginDate), -1);
    EXPECT_EQ(card.MapField(members::cfBalance), 8);
    // A missing field does not read as an empty string: a date falls back to 2001-01-01 and a
    // number to 0, so callers can convert the text without a special case.
    EXPECT_EQ(card.ReadDate(members::cfBeginDate), QStringLiteral("2001-01-01"));
    EXPECT_EQ(card.ReadNumber(members::cfUsedCount), QStringLiteral("0"));
    // Writing a field the kind lacks is dropped without an error, and not one byte of the card may
    // change.
    card.WriteField(members::cfBeginDate, QStringLiteral("2027-01-01"));
    EXPECT_EQ(memory(ReadICTypeSet::DC_4442), before);

    // The identity number overflows its 16-character block into field 17 on DH_MF_800 only.
    for (ReadICTypeSet kind : {ReadICTypeSet::DH_MF_800, ReadICTypeSet::MW_RF_EYE}) {
        ASSERT_TRUE(openReader(kind));
        // The 18-character number is issued as 16 plus 2 characters. Both kinds report 18 layout
        // lines, so the line count does not reveal which of them gives the tail back.
        issueCard({{members::cfHoldIdNo, "1101011990010112"}, {members::cfHoldIdNoTail, "3X"}});
        members::TRestaurantMember reader;
        ASSERT_TRUE(reader.OpenCard());
        reader.ReadCard();
        EXPECT_EQ(reader.VIPHoldIDNO, kind == ReadICTypeSet::DH_MF_800 ? QStringLiteral("11010119900101123X")
                                                                         : QStringLiteral("1101011990010112"));
    }

    // The magnetic kind has a port name and no layout; reading the card changes nothing.
    WriteClientIni(QStringLiteral("MemberCardPort"), QStringLiteral("3"), QStringLiteral("ClientConfig"));
    // The port setting is in place before the reader opens. For this kind the number 3 becomes the
    // port name COM3.
    ASSERT_TRUE(openReader(ReadICTypeSet::LK60X_MAG));
    members::TRestaurantMember& mag = *members::GlobalCardComponent();
    EXPECT_EQ(mag.CustomCard->sPort, QStringLiteral("COM3"));
    EXPECT_EQ(mag.IndexCount, 0);
    // A marker value: with no layout lines ReadCard has nothing to fill in, and it must not blank
    // the fields that are already set either.
    mag.VIPCardNO = QStringLiteral("kept");
    mag.ReadCard();
    EXPECT_EQ(mag.VIPCardNO, QStringLiteral("kept"));

    // A reader kind by its long name.
    WriteClientIni(QStringLiteral("Mwrf32"), QStringLiteral("simulated"), QStringLiteral("Library"));
    WriteClientIni(QStringLiteral("CardDeviceType"), QStringLiteral("明华读卡器_MW_RF_35"), QStringLiteral("ClientConfig"));
    WriteClientIni(QStringLiteral("MemberCardPort"), QStringLiteral("0"), QStringLiteral("ClientConfig"));
    // This component opens straight from the client settings, without openReader. The kind's name
    // has other text in front of it and must still be recognised, and port setting 0 comes out as
    // port -1.
    members::TRestaurantMember rf35;
    ASSERT_TRUE(rf35.OpenCard());
    EXPECT_EQ(rf35.CustomCard->ReadICType, ReadICTypeSet::MW_RF_35);
    EXPECT_EQ(rf35.CustomCard->port, -1);
}

TEST_F(CardReaders, DatesSurviveReadingAndWritingTheCardWhateverTheWorkstationsDateFormat)
{
    // A default-constructed QLocale takes over the current default, which is put back at the end
    // because the default locale is shared by the whole process.
    const QLocale saved;
    // The US short form has the month first and a two-digit year, so any date that went through
    // the locale would no longer be the ten characters the card holds.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); // short dates "12/15/26"
    for (ReadICTypeSet kind : {ReadICTypeSet::DC_4428, ReadICTypeSet::DH_MF_800}) {
        SCOPED_TRACE(members::ReadICTypeName(kind).toStdString());
        ASSERT_TRUE(openReader(kind));
        // 2026-03-01 stays a valid date with day and month swapped, so a swap would show as 3
        // January and not as a failed parse. 2028-02-29 exists only because 2028 is a leap year.
        issueCard({{members::cfCardNo, "V001"}, {members::cfBeginDate, "2026-03-01"}, {members::cfEndDate, "2028-02-29"}});
        members::TRestaurantMember& card = *members::GlobalCardComponent();
        card.ReadCard();
        EXPECT_EQ(card.VIPBeginDate, QDate(2026, 3, 1));
        // Writing back right after the read sends the dates through the component's fields, so an
        // error in either direction shows in the texts read next.
        card.WriteCard(card.WriteCardPassWord);
        EXPECT_EQ(card.ReadDate(members::cfBeginDate), QStringLiteral("2026-03-01"));
        EXPECT_EQ(card.ReadDate(members::cfEndDate), QStringLiteral("2028-02-29"));
    }
    QLocale::setDefault(saved);
}

TEST_F(CardReaders, DateAndNumberFieldsKeepOnlyTheirCharacters)
{
    ASSERT_TRUE(openReader(ReadICTypeSet::DC_4428));
    members::TSZDCMemoryCard& reader = *members::GlobalCardComponent()->CustomCard;
    struct Case {
        // Here the field constants serve directly as layout line numbers. On the shorter 4442
        // layout they would first have to go through MapField.
        int line;
        QByteArray raw; // what the card holds at the line's address
        bool date;
        const char* read;
    };
    // The cases run in this order over the same memory, and each overwrites just its own bytes.
    // The ten spaces are enough to cover the seven bytes of the amount before them, so no old
    // digit is left to be read.
    const Case cases[] = {
        {members::cfBeginDate, QByteArray("2024-3-5"), true, "2001-01-01"}, // not ten characters
        {members::cfBeginDate, QByteArray("2024-03-05 "), true, "2024-03-05"},
        {members::cfBeginDate, QByteArray(10, '\0'), true, "2001-01-01"},
        {members::cfBalance, QByteArray("12.50") + QStringEncoder("GBK").encode(QStringLiteral("元")), false, "12.50"},
        {members::cfBalance, QByteArray("          "), false, "0"},
        {members::cfBalance, QByteArray("-3.5\0xx"), false, "-3.5"}, // a zero byte ends the text
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw.toStdString());
        // A layout line is text with parts separated by colons, the first being the byte offset.
        // For the balance this gives 399, the position checked in the layout test.
        const int offset = members::CardLayoutLines(ReadICTypeSet::DC_4428).at(c.line).section(QLatin1Char(':'), 0, 0).toInt();
        // Replacing as many bytes as are put in keeps the memory at its size and the other fields
        // at their addresses.
        memory(ReadICTypeSet::DC_4428).replace(offset, c.raw.size(), c.raw);
        EXPECT_EQ(c.date ? reader.ReadDateField(c.line) : reader.ReadNumberField(c.line), QLatin1String(c.read));
    }
    // The 17 lines are numbered 0 to 16, so 17 is the first one outside. -1 is what MapField gives
    // for a missing field, so it must read as empty and not index the layout.
    EXPECT_EQ(reader.ReadField(17, QString()), QString()); // beyond the layout
    EXPECT_EQ(reader.ReadField(-1, QString()), QString());

    // Two letters on a DH_MF_800 block: padded to 16, reversed, digits swapped.
    ASSERT_TRUE(openReader(ReadICTypeSet::DH_MF_800));
    members::TRestaurantMember& rf = *members::GlobalCardComponent();
    rf.WriteField(members::cfCardNo, QStringLiteral("AB"));
    // A and B are 41 and 42. Reversed and swapped they end the block as 24 14, after 14 padding
    // spaces stored as 02. The read that follows undoes this and drops the padding.
    EXPECT_EQ(memory(ReadICTypeSet::DH_MF_800).mid(32, 16).toHex(), QByteArray("0202020202020202020202020202") + "2414");
    EXPECT_EQ(rf.ReadText(members::cfCardNo), QStringLiteral("AB"));
}

// The steps build on one another: the same simulated card keeps its password, memory and try
// counter from one block to the next.
TEST_F(CardReaders, AMemoryCardTakesWritesOnlyUnderItsPasswordAndLocksAfterTooManyTries)
{
    ASSERT_TRUE(openReader(ReadICTypeSet::DC_4428));
    issueCard({{members::cfCardNo, "V001"}, {members::cfBalance, "30"}});
    members::TSimulatedCard& sim = members::SimulatedCard(ReadICTypeSet::DC_4428);
    // The card's password is two bytes long, so just the first four digits of the configured text
    // reach it.
    EXPECT_EQ(sim.password, QByteArray::fromHex("1234"));
    members::TRestaurantMember& card = *members::GlobalCardComponent();
    // A copy of the card as issued, compared after both refused writes below.
    const QByteArray issued = sim.memory;

    // WriteField takes no password argument. It uses the component's WriteCardPassWord, so
    // changing this one field is enough to make the write fail.
    card.WriteCardPassWord = QStringLiteral("654321");
    try {
        card.WriteField(members::cfBalance, QStringLiteral("999"));
        ADD_FAILURE() << "a write under the wrong password went through";
    } catch (const members::TCardError& e) {
        // The code is negative in the exception, while the message shows it without the sign.
        EXPECT_EQ(e.code, -133);
        EXPECT_EQ(QString::fromStdString(e.what()), QStringLiteral("错误133,校验密码错误"));
    }
    EXPECT_EQ(sim.memory, issued);
    // A full counter is 8, as the reset further down shows, so one refused password costs one try.
    EXPECT_EQ(sim.attempts, 7);

    // With two tries left the whole card is not written at all.
    sim.attempts = 2;
    try {
        // The password passed here is the right one, so the refusal comes from the counter alone.
        card.WriteCard(QStringLiteral("123456"));
        ADD_FAILURE() << "the card was written with two tries left";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(QString::fromStdString(e.what()), QStringLiteral("销售点码核对次数受限，请与软件开发商联系 剩于核对数2"));
    }
    // Still 2: a wrong password would have cost a try and a right one would have reset the counter
    // to 8. The check therefore comes before any password is presented to the card.
    EXPECT_EQ(sim.attempts, 2);
    EXPECT_EQ(sim.memory, issued);

    // The right password resets the counter; taking the card back restores the factory password.
    sim.attempts = 5;
    // Needed because the component still holds the wrong password set earlier. The counter was put
    // at 5 so that its return to 8 is visible.
    card.WriteCardPassWord = QStringLiteral("123456");
    card.WriteField(members::cfBalance, QStringLiteral("31"));
    EXPECT_EQ(sim.attempts, 8);
    EXPECT_EQ(card.ReadNumber(members::cfBalance), QStringLiteral("31"));
    EXPECT_TRUE(card.ChangeCardPassword(false));
    EXPECT_EQ(sim.password, QByteArray::fromHex("ffff"));
    // The old password given matches what the card now holds. It is the new one that is refused,
    // since x is not a hexadecimal digit.
    EXPECT_THROW(card.CustomCard->ReplacePassword(QStringLiteral("FFFF"), QStringLiteral("12x4")), std::runtime_error);
}

TEST_F(CardReaders, TheMagneticStripeGivesTrackTwoAndTakesOnlyDigits)
{
    struct ReadCase {
        const char* tracks;
        int result;
        const char* track;   // what the read gives
        const char* message; // or its warning
    };
    // Track one runs from % to ?, track two from ; to ?. A bad character in track one spoils the
    // read even when track two is good, as in the third case. The last three cases let the device
    // itself fail, and each code has its own message.
    const ReadCase reads[] = {
        {"%B123?;0000012300123456?+99?", 0, "0000012300123456", nullptr},
        {";12345?", 0, "12345", nullptr},
        {"%AB-C?;1?", 0, "", "一道数据读取错误，应为数字或字母"},
        {";12a?", 0, "", "二道数据读取错误，应为数字"},
        {";11111111111111111111111111111111111111?", 0, "", "二道数据读取错误，字符数大于37"},
        {"", -1, "", "所选串口打不开"},
        {"", -4, "", "读卡错误"},
        {"", -5, "", "用户退出"},
    };
    WriteClientIni(QStringLiteral("MemberCardPort"), QStringLiteral("1"), QStringLiteral("ClientConfig"));
    ASSERT_TRUE(openReader(ReadICTypeSet::LK60X_MAG));
    members::TRestaurantMember& card = *members::GlobalCardComponent();
    members::TSimulatedCard& sim = members::SimulatedCard(ReadICTypeSet::LK60X_MAG);
    for (const ReadCase& c : reads) {
        SCOPED_TRACE(c.tracks);
        sim.magTracks = c.tracks;
        sim.magResult = c.result;
        // Created anew in each pass, so the texts compared are those of this case alone.
        ScopedMessageAnswers answers;
        EXPECT_EQ(card.ReadMagTrack(), QLatin1String(c.track));
        EXPECT_EQ(answers.texts(), c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList{});
    }

    struct WriteCase {
        const char* text;
        int result;
        const char* message;
    };
    // The text is checked for digits and length, and a space counts as a wrong character. Device
    // failures are reported after that, and the message for -1 names the port from the setting,
    // COM1.
    const WriteCase writes[] = {
        {"0000012300123456", 0, nullptr},
        {"12 3", 0, "二道数据输入错误，输入值应为数字"},
        {"11111111111111111111111111111111111111", 0, "二道数据输入错误，字符数不能大于37"},
        {"1", -1, "COM1打不开"},
        {"1", -4, "写入失败!"},
    };
    for (const WriteCase& c : writes) {
        SCOPED_TRACE(c.text);
        // The stripe is set afresh for each case with data on both tracks. A refused write must
        // leave 999 in place, and a good one must replace track two and keep B1 on track one.
        sim.magTracks = "%B1?;999?";
        sim.magResult = c.result;
        ScopedMessageAnswers answers;
        EXPECT_EQ(card.WriteMagTrack(QLatin1String(c.text)), c.message == nullptr);
        EXPECT_EQ(answers.texts(), c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList{});
        EXPECT_EQ(sim.magTracks, c.message ? QByteArray("%B1?;999?") : "%B1?;" + QByteArray(c.text) + "?");
    }
}

TEST_F(CardReaders, StoredValueUpdatesWriteTheCardThenTheMediumBalanceOnTheServer)
{
    // MediumBalance is the server's record of what the card medium holds. It is a different column
    // from BalanceMoney below, and the updates tested here move just the former.
    auto medium = [this] {
        return store::scalar(db->handle(), QStringLiteral("SELECT MediumBalance FROM AAAAACW WHERE CardID = 1")).toDouble();
    };
    auto tableBalance = [this] {
        return store::scalar(db->handle(), QStringLiteral("SELECT BalanceMoney FROM AAAAACW WHERE CardID = 1")).toDouble();
    };
    struct Case {
        const char* name;
        ReadICTypeSet kind;
        int op;
        double amount, overdraft;
        bool ok;
        double balance, used, spent; // on the card afterwards (card issued with 30, 2 uses, 5 spent)
    };
    // Cover is balance plus overdraft: 30 + 10 is too little for 50, while 30 + 20 is just enough
    // and leaves -20. Where counts are kept, that sale raises uses from 2 to 3 and spending from 5
    // to 55. Codes that add to the balance leave both alone, and the memory card keeps them as
    // issued.
    const Case cases[] = {
        {"sale beyond balance and overdraft", ReadICTypeSet::DH_MF_800, 4098, 50, 10, false, 30, 2, 5},
        {"sale into the overdraft", ReadICTypeSet::DH_MF_800, 4098, 50, 20, true, -20, 3, 55},
        {"the same sale on a memory card keeps no counts", ReadICTypeSet::MW_4428, 4098, 50, 20, true, -20, 2, 5},
        {"retail return skips the cover", ReadICTypeSet::DH_MF_800, 1048833, 500, 0, true, 530, 2, 5},
        {"4100 adds", ReadICTypeSet::MW_RF_EYE, 4100, 5, 0, true, 35, 2, 5},
        {"4099 subtracts", ReadICTypeSet::DH_MF_800, 4099, 5, 0, true, 25, 3, 10},
        {"another code changes nothing", ReadICTypeSet::DH_MF_800, 5000, 5, 0, true, 30, 2, 5},
        {"verifying only", ReadICTypeSet::DH_MF_800, 0, 5, 0, true, 30, 2, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The overdraft limit is set in the server row and not on the card. Zeroing MediumBalance
        // makes a missing write recognisable, because the card itself starts at 30.
        db->exec(QStringLiteral("UPDATE AAAAACW SET MediumBalance = 0, LimitOverdrawMoney = %1 WHERE CardID = 1").arg(c.overdraft));
        ASSERT_TRUE(openReader(c.kind));
        issueCard({{members::cfCardNo, "V001"}, {members::cfCompanyMark, "CORP01"}, {members::cfBalance, "30"},
                   {members::cfUsedCount, "2"}, {members::cfSpendTotal, "5"}});
        ScopedMessageAnswers answers;
        TClientDataSet ds;
        QString client;
        EXPECT_EQ(members::UpdateIcCardBalance(ds, client, c.op, c.amount), c.ok);
        EXPECT_EQ(answers.texts(), c.ok ? QStringList{} : QStringList{QStringLiteral("储值卡余额不足！")});
        // The holder is filled in even when the amount is refused.
        EXPECT_EQ(client, customer);
        EXPECT_EQ(cardNumber(members::cfBalance), c.balance);
        EXPECT_EQ(cardNumber(members::cfUsedCount), c.used);
        EXPECT_EQ(cardNumber(members::cfSpendTotal), c.spent);
        // The medium balance follows the card after each accepted update, even for code 5000,
        // which leaves the amount at 30. Code 0 and a refused sale leave the column at 0.
        EXPECT_EQ(medium(), c.ok && c.op != 0 ? c.balance : 0);
        EXPECT_EQ(tableBalance(), 30); // posting and the card transaction alone move the table's
    }

    // Typed numbers work on the table's balance; the cover is the table's too.
    struct NoCase {
        const char* cardNo;
        int op;
        double amount;
        bool ok;
        const char* message;
        double medium;
    };
    // Reset once and not per case, so the expected medium balance carries over from one line to
    // the next.
    db->exec(QStringLiteral("UPDATE AAAAACW SET MediumBalance = 0, LimitOverdrawMoney = 10 WHERE CardID = 1"));
    // The limit is 30 + 10, so 41 fails and 40 gives 30 - 40 = -10. The 4103 line then gives 30 +
    // 40 = 70 because it starts from the table's 30 and not from the -10 just stored. The two
    // failing cards must leave this 70 untouched.
    const NoCase typed[] = {
        {"V001", 4098, 41, false, "储值卡余额不足！", 0},
        {"V001", 4098, 40, true, nullptr, -10},
        {"V001", 4103, 40, true, nullptr, 70},
        {"V003", 4098, 1, false, "持卡人身份验证失败，请核实！", 70}, // stopped
        {"V009", 4098, 1, false, nullptr, 70}, // no such card: the lookup finds nothing
    };
    for (const NoCase& c : typed) {
        SCOPED_TRACE(c.cardNo);
        ScopedMessageAnswers answers;
        TClientDataSet ds;
        QString client;
        EXPECT_EQ(members::UpdateCardNoBalance(ds, client, c.op, QLatin1String(c.cardNo), c.amount), c.ok);
        EXPECT_EQ(answers.texts(), c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList{});
        EXPECT_EQ(medium(), c.medium);
    }
    TClientDataSet ds;
    QString client;
    // Asks for the cover without booking anything. 40 is exactly the limit and passes.
    EXPECT_TRUE(members::CheckCardNoBalance(ds, QStringLiteral("V001"), client, 4098, 40));
    EXPECT_EQ(client, customer);
    ScopedMessageAnswers answers;
    // One hundredth above the limit is refused. Code 4103 adds, so even 1000 passes, and the
    // single collected message belongs to the first of these two calls.
    EXPECT_FALSE(members::CheckCardNoBalance(ds, QStringLiteral("V001"), client, 4102, 40.01));
    EXPECT_TRUE(members::CheckCardNoBalance(ds, QStringLiteral("V001"), client, 4103, 1000));
    EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("储值卡余额不足！")});
    EXPECT_EQ(tableBalance(), 30);
}

TEST_F(CardReaders, TheCardMustBeThisCompanysAndReadyBeforeAnyUpdate)
{
    struct Case {
        const char* name;
        const char* param;
        const char* value;
        const char* mark; // on the card
        const char* message;
    };
    // A null parameter means that the settings stay intact and the mark on the card is the cause.
    // A missing mark and a foreign one give the same message.
    const Case cases[] = {
        {"no issue password", "MemberCardPassword", "", "CORP01", "IC卡设备密码不能为空，请先初始化！"},
        {"no company mark set", "MemberCardCompanyID", "", "CORP01", "发卡单位必须标示必须填写！！"},
        {"the card carries no mark", nullptr, nullptr, "", "会员卡验证失败，请察看会员卡和对卡设备！！"},
        {"another company's card", nullptr, nullptr, "CORP99", "会员卡验证失败，请察看会员卡和对卡设备！！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(openReader(ReadICTypeSet::DH_MF_800));
        // The card is issued before the parameter is emptied, so the failure arises in the update
        // and not already while issuing.
        issueCard({{members::cfCardNo, "V001"}, {members::cfCompanyMark, c.mark}, {members::cfBalance, "30"}});
        if (c.param)
            setParam(c.param, QString::fromUtf8(c.value));
        ScopedMessageAnswers answers;
        TClientDataSet ds;
        QString client;
        EXPECT_FALSE(members::UpdateIcCardBalance(ds, client, 4098, 1));
        EXPECT_EQ(answers.texts(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(cardNumber(members::cfBalance), 30);
        // SetUp runs once per test and not per case, so both parameters are put back here.
        // Otherwise the next case would still run with the emptied value.
        setParam("MemberCardPassword", "123456");
        setParam("MemberCardCompanyID", "CORP01");
    }
    // The balance and overdraft on the card; a card whose row has no holder.
    ASSERT_TRUE(openReader(ReadICTypeSet::MW_RF_EYE));
    issueCard({{members::cfCardNo, "V001"}, {members::cfCompanyMark, "CORP01"}, {members::cfBalance, "30.5"},
               {members::cfOverdraft, "12"}});
    double balance = 0, overdraft = 0;
    // Besides filling the two arguments, the call leaves the card's number in the shared
    // component, which is checked below.
    EXPECT_TRUE(members::ReadIcCardBalance(balance, overdraft));
    EXPECT_DOUBLE_EQ(balance, 30.5);
    EXPECT_DOUBLE_EQ(overdraft, 12);
    EXPECT_EQ(members::GlobalCardComponent()->VIPCardNO, QStringLiteral("V001"));
    db->exec(QStringLiteral("UPDATE AAAAACW SET ClientID = '' WHERE CardID = 1"));
    {
        ScopedMessageAnswers answers;
        TClientDataSet ds;
        QString client;
        // Verification by number and the update through the card both reject a row without a
        // holder, each with its own message box, hence the same text twice.
        EXPECT_FALSE(members::VerifyIcCard(QStringLiteral("V001")));
        EXPECT_FALSE(members::UpdateIcCardBalance(ds, client, 4098, 1));
        EXPECT_EQ(answers.texts(), (QStringList{QStringLiteral("持卡人身份验证失败，请核实！"), QStringLiteral("持卡人身份验证失败，请核实！")}));
        EXPECT_EQ(cardNumber(members::cfBalance), 30.5);
    }

    // A stopped card, and a reader whose library is missing.
    db->exec(QStringLiteral("UPDATE AAAAACW SET CardState = 2 WHERE CardID = 1"));
    ASSERT_TRUE(openReader(ReadICTypeSet::DH_MF_800));
    issueCard({{members::cfCardNo, "V001"}, {members::cfCompanyMark, "CORP01"}});
    // One collector spans the remaining calls, so the final comparison also fixes the order of the
    // four messages.
    ScopedMessageAnswers answers;
    TClientDataSet ds;
    QString client;
    // Here a stopped card gets its own message, whereas UpdateCardNoBalance reports the stopped
    // V003 as a failed identity check.
    EXPECT_FALSE(members::UpdateIcCardBalance(ds, client, 4098, 1));
    EXPECT_FALSE(members::VerifyIcCard(QStringLiteral("V001")));
    WriteClientIni(QStringLiteral("MasterRD"), QString(), QStringLiteral("Library"));
    // The reader is closed and opened again so that the emptied library path takes effect. The
    // failed start and the update after it account for the last two messages.
    members::CloseCardReader();
    members::OpenCardReader();
    EXPECT_FALSE(members::UpdateIcCardBalance(ds, client, 4098, 1));
    EXPECT_EQ(answers.texts(), (QStringList{QStringLiteral("此卡已禁用或者停用！"), QStringLiteral("此卡已禁用或者停用！"),
                                            QStringLiteral("读卡器初始化失败，请检查是否正确连接读卡器或正确设置参数,如果不使用硬件读卡器。请更改会员配置。"),
                                            QStringLiteral("发卡设备或者IC卡没有就绪！！")}));
}

} // namespace
