// The card settings dialogs through the in-process server, and a new account set's first card
// type: the reader kinds per card medium and what the reader dialog writes to the workstation,
// the stored-value card dialog's checks, warnings and parameters, the administrator's hold on
// them, and the card features that wait for them.
#include "members/manage/CardSetupDialogs.h"
#include "members/manage/CardTypeEditors.h"
#include "members/manage/uQueryVIPBaseInfo.h"

#include "masterdata/cards/MemberCardData.h"

#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/AppInfo.h"
#include "core/login/LoginContext.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "server/store/Password.h"
#include "ManageFixture.h"

#include <QtCore/QDateTime>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtTest/QTest>

using namespace ycb::members;

namespace cardsetuptest {

// The source texts are UTF-8, so Chinese goes through here; QLatin1String would garble it and is
// used for ASCII keys and values.
QString u(const char* text) { return QString::fromUtf8(text); }

const QString kReaderSection = QStringLiteral("ClientConfig");

// Gives the settings dialogs a started server with freshly loaded parameters. param() looks at the
// stored table while setParam() goes through SetSysParam and reloads the cache, so tests can tell
// what was written from what the client holds. passwordDialog() runs the modal dialog with a
// script and returns the messages shown.
class CardSetup : public managetest::ManageTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startManage(QStringLiteral("cardsetup"), u("储值卡参数")));
        ASSERT_TRUE(LoadSysParams()); // the cache of the set before is gone
    }

    // Reads the table, not the client's cache. A parameter that has no row comes back as an empty
    // string, which the tests use as the sign that nothing was written.
    QString param(const char* key) { return scalar(QStringLiteral("SELECT SubValue FROM AAAAAFH WHERE SubName = '%1'").arg(QLatin1String(key))).toString(); }
    void setParam(const char* key, const QString& value)
    {
        // A negative result is a failure. The reload after it matters because the dialogs work
        // from the loaded parameters.
        ASSERT_GE(SetSysParam(QLatin1String(key), value, QString()), 0);
        ASSERT_TRUE(LoadSysParams());
    }
    static QStringList kinds(const TfrmSetupCardHardware& d)
    {
        QStringList out;
        for (int i = 0; i < d.cbxFixAndType->count(); ++i)
            out << d.cbxFixAndType->itemText(i);
        return out;
    }
    // The stored-value dialog as the menu opens it, driven by `script`; the messages it gave.
    QStringList passwordDialog(const std::function<void(TfrmSetupCardPassword&)>& script, QStringList answers = {})
    {
        // Runs while ShowCardPasswordSetup() is waiting in the modal dialog. The references
        // captured here stay valid because the hook ends with this function.
        ScopedModalHook hook([&](QDialog& d) {
            auto* dialog = dynamic_cast<TfrmSetupCardPassword*>(&d);
            ASSERT_TRUE(dialog) << d.metaObject()->className();
            script(*dialog);
            // A script may leave the dialog open, for instance after a refusal; without the cancel
            // the modal call would not return.
            if (dialog->isVisible())
                dialog->btnCancel->click();
        });
        ScopedMessageAnswers boxes(answers); // message boxes first, the dialog to the hook before
        ShowCardPasswordSetup();
        QStringList texts;
        for (const TShownMessage& m : boxes.shown())
            texts << m.text;
        return texts;
    }
    static void choose(QComboBox* box, int index)
    {
        box->setCurrentIndex(index);
        // setCurrentIndex() does not emit activated(), which Qt keeps for a choice by the user.
        // Emitting it by hand runs the dialog's reaction to a new medium, even when the index
        // stays the same.
        emit box->activated(index);
    }
};

TEST_F(CardSetup, TheReaderKindsFollowTheCardMediumAndTheChoiceWritesTheWorkstationsReader)
{
    // `shown` is checked apart from `kinds` because the box can show a text that is not in its
    // list: medium 7 has no items and still shows LK60X_MAG.
    struct KindCase {
        const char* medium;
        QStringList kinds;
        QString shown;
    };
    const KindCase cases[] = {
        {"0", {u("明华读卡器_MW_RF_EYE"), u("明华读卡器_MW_RF_35"), u("达华读卡器_DH_MF_800")}, u("明华读卡器_MW_RF_EYE")},
        {"1", {"DC_4428", "MW_4428", "LK481_4428", "DC_4442", "MW_4442", "LK481_4442"}, "DC_4428"},
        {"2", {}, QString()},
        {"3", {"LK60X_MAG"}, "LK60X_MAG"},
        {"x", {"LK60X_MAG"}, "LK60X_MAG"}, // not a number counts as the magnetic card
        {"7", {}, "LK60X_MAG"},            // an unknown medium leaves the list as designed
    };
    for (const KindCase& c : cases) {
        ASSERT_NO_FATAL_FAILURE(setParam("MemberCardUseIC", QLatin1String(c.medium)));
        // A new dialog per case starts from the designed state; a reused one would carry the kinds
        // of the previous medium into case 7.
        TfrmSetupCardHardware d;
        d.FillKinds();
        EXPECT_EQ(kinds(d), c.kinds) << c.medium;
        EXPECT_EQ(d.cbxFixAndType->currentText(), c.shown) << c.medium;
    }

    // Without a kind nothing is written.
    ASSERT_NO_FATAL_FAILURE(setParam("MemberCardUseIC", QStringLiteral("2")));
    {
        ScopedMessageAnswers boxes;
        TfrmSetupCardHardware d;
        d.FillKinds();
        d.LoadSettings();
        EXPECT_FALSE(d.Save());
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown()[0].text, u("设备类型不能空！"));
        // The default "absent" tells a key that was never written from one stored with an empty
        // value.
        EXPECT_EQ(ReadClientIni(QStringLiteral("CardDeviceType"), QStringLiteral("absent"), kReaderSection), QStringLiteral("absent"));
    }

    // RF reader: the EYE proposes USB at 115200; saved with the defaults of the hidden item codes.
    ASSERT_NO_FATAL_FAILURE(setParam("MemberCardUseIC", QStringLiteral("0")));
    {
        ScopedMessageAnswers boxes;
        TfrmSetupCardHardware d;
        d.FillKinds();
        d.LoadSettings();
        // Moves the port away from USB first, so that the check below proves that choosing the
        // kind set it.
        d.cbxFixPort->setCurrentIndex(3);
        d.cbxFixAndType->setCurrentIndex(0);
        // As with activated(), a change of index by code does not emit textActivated(), so the
        // proposal of port and baud rate has to be triggered by hand.
        emit d.cbxFixAndType->textActivated(d.cbxFixAndType->currentText());
        EXPECT_EQ(d.cbxFixPort->currentText(), QStringLiteral("USB"));
        EXPECT_EQ(d.cbxFixBaud->currentText(), QStringLiteral("115200"));
        d.cbxStartCardHardware->setChecked(false);
        ASSERT_TRUE(d.Save());
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown()[0].text, u("储值卡设置成功！"));
    }
    EXPECT_EQ(ReadClientIni(QStringLiteral("CardDeviceType"), QString(), kReaderSection), u("明华读卡器_MW_RF_EYE"));
    // USB is stored as port number 0, not by its text.
    EXPECT_EQ(ReadClientIni(QStringLiteral("MemberCardPort"), QString(), kReaderSection), QStringLiteral("0"));
    EXPECT_EQ(ReadClientIni(QStringLiteral("MemberCardBaud"), QString(), kReaderSection), QStringLiteral("115200"));
    EXPECT_EQ(ReadClientIni(QStringLiteral("MemberCardGatheringItem"), QString(), kReaderSection), QStringLiteral("016"));
    EXPECT_EQ(ReadClientIni(QStringLiteral("MemberCardPaymentItem"), QString(), kReaderSection), QStringLiteral("021"));
    EXPECT_EQ(ReadClientIni(QStringLiteral("MemberCardStartCard"), QString(), kReaderSection), QStringLiteral("False"));
    // The chip code belongs to the IC kinds, so saving an RF reader must not create the key.
    EXPECT_EQ(ReadClientIni(QStringLiteral("MemberCardType"), QStringLiteral("absent"), kReaderSection), QStringLiteral("absent"));

    // IC readers: the chip code goes with the DC and LK kinds, MW leaves it; a typed port is -1.
    ASSERT_NO_FATAL_FAILURE(setParam("MemberCardUseIC", QStringLiteral("1")));
    // The order matters: LK481_4442 writes 32, MW_4428 writes nothing and so still shows that 32,
    // and DC_4442 then replaces it with 16. With MW_4428 in front the key would not exist yet.
    for (const auto& [kind, chip] : {std::pair{"LK481_4442", "32"}, {"MW_4428", "32"}, {"DC_4442", "16"}}) {
        ScopedMessageAnswers boxes;
        TfrmSetupCardHardware d;
        d.FillKinds();
        d.LoadSettings();
        EXPECT_EQ(d.cbxFixPort->currentText(), QStringLiteral("USB")) << "the stored port comes back";
        d.cbxFixAndType->setCurrentText(QLatin1String(kind));
        // Text that matches no port in the list is saved as -1.
        d.cbxFixPort->setEditText(QStringLiteral("LPT1"));
        ASSERT_TRUE(d.Save());
        EXPECT_EQ(ReadClientIni(QStringLiteral("MemberCardType"), QString(), kReaderSection), QLatin1String(chip)) << kind;
        EXPECT_EQ(ReadClientIni(QStringLiteral("MemberCardPort"), QString(), kReaderSection), QStringLiteral("-1"));
        // Puts USB back, because the next round expects LoadSettings() to show it.
        WriteClientIni(QStringLiteral("MemberCardPort"), QStringLiteral("0"), kReaderSection);
    }
}

TEST_F(CardSetup, TheStoredValueParametersAreCheckedWarnedAndWrittenByTheAdministrator)
{
    // A new set: the medium is not chosen, the card features wait for it, the dialog proposes
    // the magnetic card and the moment as the issuing mark.
    EXPECT_FALSE(CanUseMemberCard(false));
    // Taken before the dialog opens, so the proposed mark can't be earlier than this one.
    const QDateTime before = QDateTime::currentDateTime();
    QString proposed;
    EXPECT_EQ(passwordDialog([&](TfrmSetupCardPassword& d) {
                  EXPECT_EQ(d.cbxCardMedium->currentText(), u("磁卡"));
                  EXPECT_TRUE(d.chkMAGCheck->isEnabled());
                  EXPECT_TRUE(d.edtWriteCardPassword->isEnabled());
                  // With the magnetic card and no check code the factory password is closed;
                  // ticking the check code opens it, as the refusals below show.
                  EXPECT_FALSE(d.edtFactoryPassWord->isEnabled());
                  EXPECT_TRUE(d.btnOK->isEnabled());
                  proposed = d.edtCorpId->text();
              }),
              QStringList());
    // The mark is a moment down to milliseconds: 4 digits of year, 2 each for month, day, hour,
    // minute and second, and 3 for milliseconds make 17.
    EXPECT_EQ(proposed.size(), 17);
    // Marks have a fixed width with the largest unit first, so comparing them as text compares
    // their times.
    EXPECT_GE(proposed, CardCompanyMarkAt(before));
    // Each part is padded with zeros: 5 March becomes 0305 and 45 milliseconds become 045.
    EXPECT_EQ(CardCompanyMarkAt(QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9, 45))), QStringLiteral("20240305070809045"));
    EXPECT_EQ(param("MemberCardUseIC"), QString()) << "退出 writes nothing";

    // The checks, each before anything is written.
    struct Refusal {
        int medium;
        bool check;
        const char* issue;
        const char* again;
        const char* message;
    };
    // The cases also fix the order of the checks: an empty password with the check code ticked is
    // reported as empty, not as too short. A single blank counts as empty.
    const Refusal refusals[] = {
        {0, false, "", "", "发卡密码不能为空，请输入！"},
        {1, false, " ", " ", "发卡密码不能为空，请输入！"},
        {3, true, "", "", "发卡密码不能为空，请输入！"},
        {1, false, "123456", "123457", "【销售点码（POS CODE）】和【确认密码】不一致，请重新输入！"},
        {3, true, "12345", "12345", "【发卡密码长度必须是6位数字】,请重新输入！"},
    };
    for (const Refusal& r : refusals) {
        const QStringList said = passwordDialog([&](TfrmSetupCardPassword& d) {
            // The medium comes before the tick, because choosing a medium can clear the check code
            // again.
            choose(d.cbxCardMedium, r.medium);
            if (r.check) {
                d.chkMAGCheck->click();
                EXPECT_TRUE(d.edtFactoryPassWord->isEnabled()) << "the check code opens every password";
            }
            d.edtWriteCardPassword->setText(QLatin1String(r.issue));
            d.edtWriteCardPasswordAgin->setText(QLatin1String(r.again));
            d.btnOK->click();
            // A refusal keeps the dialog open for correction; passwordDialog() cancels it
            // afterwards.
            EXPECT_TRUE(d.isVisible());
        });
        EXPECT_EQ(said, QStringList{u(r.message)}) << r.medium << " " << r.issue;
        // Still unset, so the next case also starts from a new set.
        EXPECT_EQ(param("MemberCardUseIC"), QString());
    }

    // A refused warning writes nothing either.
    EXPECT_EQ(passwordDialog(
                  [](TfrmSetupCardPassword& d) {
                      // The password is filled in correctly here, so the checks pass and the
                      // warning is reached; mycancel then stops the save.
                      choose(d.cbxCardMedium, 1);
                      d.edtWriteCardPassword->setText(QStringLiteral("123456"));
                      d.edtWriteCardPasswordAgin->setText(QStringLiteral("123456"));
                      d.btnOK->click();
                  },
                  {QStringLiteral("mycancel")}),
              QStringList{u("你修改了发卡密码，确定后以前所有已发卡，都不能再使用，请谨慎处理，\r[确定]继续强制修改，[取消]取消当前操作！")});
    EXPECT_EQ(param("MemberCardUseIC"), QString());

    // Six letters pass the magnetic card's length check; both warnings accepted, all eight written.
    const QStringList said = passwordDialog(
        [](TfrmSetupCardPassword& d) {
            choose(d.cbxCardMedium, 3);
            EXPECT_EQ(d.chkWriteCard->currentText(), u("只读"));
            // Ticked before the factory password is filled in, since that field opens with the
            // check code.
            d.chkMAGCheck->click();
            d.chkLockCard->setChecked(true);
            d.cbxCanInputCardNo->setChecked(false);
            d.edtCorpId->setText(QStringLiteral("ACME"));
            d.edtWriteCardPassword->setText(QStringLiteral("abcdef"));
            d.edtWriteCardPasswordAgin->setText(QStringLiteral("abcdef"));
            // A changed factory password brings a second warning, so three boxes are expected: two
            // warnings and the success message.
            d.edtFactoryPassWord->setText(QStringLiteral("FFFF"));
            d.btnOK->click();
            EXPECT_FALSE(d.isVisible());
        },
        {QStringLiteral("myok"), QStringLiteral("myok"), QStringLiteral("myok")});
    // Fatal, because said[1] and said[2] are read next.
    ASSERT_EQ(said.size(), 3);
    EXPECT_TRUE(said[1].startsWith(u("你修改了出厂密码")));
    EXPECT_EQ(said[2], u("储值卡初始参数设置成功！"));
    // The boxes are not stored alike: the check code and the lock are written as 1, while
    // cbxCanInputCardNo is written as the word False. 只读 is stored as 0 and the medium as its
    // index 3.
    const QList<std::pair<const char*, const char*>> written{
        {"MemberMAGCardUseCheck", "1"}, {"MemberBalanceErrLockCard", "1"}, {"NoInputMemberCardNo", "False"},
        {"MemberCardUseIC", "3"},       {"WriteData2Card", "0"},           {"MemberCardPassword", "abcdef"},
        {"FactoryCardPassword", "FFFF"}, {"MemberCardCompanyID", "ACME"}};
    for (const auto& [key, value] : written)
        EXPECT_EQ(param(key), QLatin1String(value)) << key;
    // Saving also stores a description next to the value.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Description FROM AAAAAFH WHERE SubName = 'MemberCardUseIC'")).toString(),
              u("使用什么卡来保存会员数据"));
    EXPECT_TRUE(CanUseMemberCard(false)) << "the cache is reloaded";

    // Loaded again: a stored check code with the IC card stays ticked though disabled, and the
    // medium changed by hand unticks it.
    ASSERT_NO_FATAL_FAILURE(setParam("MemberCardUseIC", QStringLiteral("1")));
    // The script just looks and changes the box without confirming, so the dialog is cancelled and
    // the stored medium stays 1.
    passwordDialog([](TfrmSetupCardPassword& d) {
        EXPECT_EQ(d.edtCorpId->text(), QStringLiteral("ACME"));
        EXPECT_EQ(d.edtWriteCardPasswordAgin->text(), QStringLiteral("abcdef"));
        EXPECT_TRUE(d.chkMAGCheck->isChecked());
        EXPECT_FALSE(d.chkMAGCheck->isEnabled());
        // Index 1 is already chosen; what clears the tick is the emitted activated(), not a change
        // of index.
        choose(d.cbxCardMedium, 1);
        EXPECT_FALSE(d.chkMAGCheck->isChecked());
    });

    // Another operator may not write them: the server refuses and the dialog says so.
    store::Stmt op(db->handle(), QStringLiteral("INSERT INTO AAAAACV(PersonID, PassWord, \"Limit\") VALUES('00008', ?, ?)"));
    // The password is stored hashed while the login below passes the plain one. Limit is filled
    // with ones throughout, so the refusal does not hang on a zero in it.
    op.bindAll({store::hashPassword(QStringLiteral("pw")), QString(8000, QLatin1Char('1'))});
    op.step();
    ASSERT_EQ(LoginOperator(QStringLiteral("00008"), QStringLiteral("pw")), 0);
    // Set beside the login, so that the client names the same operator as the server session.
    LoginContext().UserID = QStringLiteral("00008");
    EXPECT_EQ(passwordDialog([](TfrmSetupCardPassword& d) {
                  // Just the medium changes. The passwords stay as loaded, so no warning comes up
                  // and the failure message is the single box.
                  choose(d.cbxCardMedium, 2);
                  d.btnOK->click();
                  EXPECT_TRUE(d.isVisible());
              }),
              QStringList{u("储值卡初始参数设置失败！")});
    // The value set before the operator changed is still there, so the refused save left the
    // medium alone.
    EXPECT_EQ(param("MemberCardUseIC"), QStringLiteral("1"));
}

TEST_F(CardSetup, OfflineAndInStoreModeTheDialogsOnlyShow)
{
    // Each pass breaks one condition alone: pass 0 is offline in mode d, pass 1 is online in mode
    // m. Either must be enough to disable OK.
    for (int pass = 0; pass < 2; ++pass) {
        dm->IsOnline = pass != 0;
        AppInfo().DeployMode = pass == 0 ? QLatin1Char('d') : QLatin1Char('m');
        // Built inside the loop, after the state is set, because the buttons are checked right
        // after construction.
        TfrmSetupCardHardware reader;
        TfrmSetupCardPassword card;
        EXPECT_FALSE(reader.btnOK->isEnabled()) << pass;
        EXPECT_FALSE(card.btnOK->isEnabled()) << pass;
    }
    // Both values live outside the dialogs, so they are put back before the test ends.
    dm->IsOnline = true;
    AppInfo().DeployMode = QLatin1Char('d');
}

// A new set keeps the member price and discount columns a card type chooses from, so its first
// card type opens, saves and names them.
TEST_F(CardSetup, ANewSetTakesItsFirstCardType)
{
    TfrmQueryVIPBaseInfo* types = ShowMemberCardList(323, QLatin1Char('T'));
    ASSERT_TRUE(types);
    QStringList prices;
    {
        ScopedModalHook hook([&](QDialog& d) {
            auto* e = dynamic_cast<TfrmEditVIPCardType*>(&d);
            ASSERT_TRUE(e) << d.metaObject()->className();
            for (int i = 0; i < e->cbxPriceNameList->count(); ++i)
                prices << e->cbxPriceNameList->itemText(i);
            EXPECT_LE(e->sizeHint().height(), 900) << "the editor fits a 1000-pixel screen";
            // Just the name and the stored-value tick are entered; the price and discount columns
            // stay at what the editor proposes, and the last check reads those proposals back.
            e->edtName->setText(u("储值卡"));
            e->chkIsSaveCard->setChecked(true);
            e->btnOK->click();
        });
        ScopedMessageAnswers boxes;
        types->item(QStringLiteral("tbAdd"))->trigger();
        // No box is expected, so each one shown is reported as a failure with its text.
        for (const TShownMessage& m : boxes.shown())
            ADD_FAILURE() << m.text.toStdString();
    }
    // Compared after the dialog has closed; had the hook never run, the list would be empty and
    // fail here.
    EXPECT_EQ(prices, (QStringList{u("会员价1"), u("会员价2"), u("会员价3"), u("会员价4")}));
    // No WHERE is needed, since the set had no card type before. What is stored is the column name
    // MemberPrice1, not the caption 会员价1 shown in the box.
    EXPECT_EQ(scalar(QStringLiteral("SELECT MemberTypeName || '|' || PriceFieldName || '|' || DiscountFieldName || '|' || IsSaveCard FROM AAAAACZ"))
                  .toString(),
              u("储值卡|MemberPrice1|VipMemberDis1|1"));
}

} // namespace cardsetuptest
