// The identity-card reader: the two card layouts decoded into the record, each failing step's
// message, the plain read for cards without fingerprint data, and the input box taking the
// number read.
#include "MemberCardsFixture.h"

#include "masterdata/cards/IdentityCard.h"
#include "masterdata/cards/MemberInputBox.h"

#include "forms/MessageForm.h"
#include "forms/ModalHook.h"

#include <QLineEdit>
#include <QPushButton>

using namespace membercardstest;

namespace {

// Adds a simulated reader to the card fixture. Each test starts with the reader attached and a
// readable card whose layout flag is false.
class IdentityCardReader : public MemberCards {
protected:
    void SetUp() override
    {
        MemberCards::SetUp();
        // A failing ASSERT in the base SetUp ends just that function, so this one has to look for
        // it before going on with a half-built fixture.
        if (HasFatalFailure())
            return;
        // The arguments are key, value and section. The "no library" case further down blanks this
        // same key.
        WriteClientIni(QStringLiteral("sdtapi"), QStringLiteral("simulated"), QStringLiteral("Library"));
        // The simulated reader is reached through a shared reference; the reset keeps a detached
        // reader or a missing card of one test out of the next.
        members::SimulatedIdentityReader() = {};
        members::SimulatedIdentityReader().text = members::IdentityCardText(
            QStringLiteral("张三"), QStringLiteral("1"), QStringLiteral("19900102"), QStringLiteral("11010119900102123X"), false);
    }
};

TEST_F(IdentityCardReader, BothLayoutsDecodeIntoTheRecord)
{
    struct Case {
        const char* name;
        const char* sex;
        const char* digits;
        const char* number;
        bool permanence;
        const char* wantName;
        const char* wantSex;
    };
    // The flag picks the layout. In the rows with it set, the name of 34 characters is cut to 30
    // and sex code 9 reads as 女. The document number comes through whole in both layouts.
    const Case cases[] = {
        {"张三", "1", "19900102", "11010119900102123X", false, "张三", "男"},
        {"李四", "2", "20011231", "110101200112311234", false, "李四", "女"},
        {"JOHN ALEXANDER SMITHERINGTON-WHITE", "1", "19800315", "USA110080031501", true, "JOHN ALEXANDER SMITHERINGTON-W",
         "男"},
        {"MARIA", "9", "19800315", "ITA110080031502", true, "MARIA", "女"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        members::TIdentityRecord r;
        members::DecodeIdentityText(members::IdentityCardText(QString::fromUtf8(c.name), QString::fromUtf8(c.sex),
                                                              QString::fromUtf8(c.digits), QString::fromUtf8(c.number), c.permanence),
                                    r);
        EXPECT_EQ(r.name, QString::fromUtf8(c.wantName));
        EXPECT_EQ(r.sex, QString::fromUtf8(c.wantSex));
        EXPECT_EQ(r.identityNumber, QString::fromUtf8(c.number));
        const QString d = QString::fromUtf8(c.digits);
        // Eight digits become a dashed date: 19800315 gives 1980-03-15.
        EXPECT_EQ(r.birthDate, d.left(4) + QLatin1Char('-') + d.mid(4, 2) + QLatin1Char('-') + d.mid(6, 2));
    }
}

TEST_F(IdentityCardReader, AFailingStepSaysSoAndKeepsTheRecord)
{
    struct Case {
        const char* name;
        std::function<void()> setup;
        const char* message;
    };
    // The case without a library has to stay last: the loop restores the reader and the card but
    // not the library name, so a case after it would fail for the wrong reason.
    const Case cases[] = {
        {"no reader", [] { members::SimulatedIdentityReader().attached = false; }, "没有找到身份证读卡设备.ErrCode = 1"},
        {"no card", [] { members::SimulatedIdentityReader().cardPresent = false; }, "寻卡失败.ErrCode = 128"},
        {"no library", [] { WriteClientIni(QStringLiteral("sdtapi"), QString(), QStringLiteral("Library")); },
         "没有找到身份证读卡设备.ErrCode = 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        members::SimulatedIdentityReader().attached = members::SimulatedIdentityReader().cardPresent = true;
        c.setup();
        ScopedMessageAnswers answers({QStringLiteral("myok")});
        members::TIdentityRecord r;
        // A leftover name shows whether a failed read wrote to the record.
        r.name = QStringLiteral("旧");
        EXPECT_FALSE(members::ReadIdentityCard(1001, r));
        // Asserted rather than expected, since the next line indexes the list.
        ASSERT_EQ(answers.shown().size(), 1);
        EXPECT_EQ(answers.shown()[0].text, QString::fromUtf8(c.message));
        EXPECT_EQ(r.name, QStringLiteral("旧"));
    }
}

TEST_F(IdentityCardReader, ACardWithoutFingerprintsReadsTheSameAndTheInputBoxTakesItsNumber)
{
    members::TIdentityRecord full, plain;
    ASSERT_TRUE(members::ReadIdentityCard(1001, full));
    // The card now has no fingerprint data, so ReadIdentityCard has to succeed through the plain
    // read and fill the same fields.
    members::SimulatedIdentityReader().fingerprint = false;
    ASSERT_TRUE(members::ReadIdentityCard(1001, plain));
    EXPECT_EQ(plain.identityNumber, full.identityNumber);
    EXPECT_EQ(plain.name, QStringLiteral("张三"));
    EXPECT_EQ(plain.birthDate, QStringLiteral("1990-01-02"));

    // Filled inside the hook while the box is open, since the check is on the edit field and not
    // on the text handed back.
    QString inEdit;
    ScopedModalHook hook([&](QDialog& d) {
        auto* box = qobject_cast<ycb::members::TfrmEditInputBox_Member*>(&d);
        ASSERT_TRUE(box);
        box->bbGetIdentity->click();
        inEdit = box->Edit1->text();
    });
    QString text;
    members::ShowMemberInputBox(2, 3, QStringLiteral("证件号录入"), QStringLiteral("请刷身份证："), text);
    EXPECT_EQ(inEdit, QStringLiteral("11010119900102123X"));
}

} // namespace
