// Top-up with the card in a chip reader: the card is read from the reader, and the new balance
// goes onto the card as well as into the card table.
#include "members/cards/tests/MemberCardsFixture.h"

#include "members/manage/uEditCardAddMoney.h"

#include "controls/print/ReportRender.h"
#include "members/manage/uEditIntegralDispose.h"

#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/LoginContext.h"
#include "core/lookup/BillLookups.h"
#include "masterdata/select/uSelectBasic.h"

#include <QtCore/QDate>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

using namespace membercardstest;

namespace {

// Drives the top-up and points dialogs against an emulated card reader, with the site set to write
// cards. The fixture prepares the account set, a clerk to pick as handler and a counting receipt
// hook; each test then installs a modal hook before it opens a dialog, because the hook does the
// user's part while the dialog is shown. Results are copied into locals inside the hook and
// compared after the dialog has closed.
class ReaderTopUp : public MemberCards {
protected:
    void SetUp() override
    {
        // A fatal assertion in the base SetUp only leaves that function, so the check below is
        // needed to keep this one from going on with a half-built fixture.
        MemberCards::SetUp();
        if (HasFatalFailure())
            return;
        // The fiscal year and its start follow today's date, so the tests do not depend on the
        // year they run in.
        const QString year = QString::number(QDate::currentDate().year());
        ASSERT_NO_FATAL_FAILURE(setParam("INIOVER", QStringLiteral("1")));
        ASSERT_NO_FATAL_FAILURE(setParam("FiscalYear", year));
        ASSERT_NO_FATAL_FAILURE(setParam("StartDate", year + QStringLiteral("-01-01")));
        ASSERT_NO_FATAL_FAILURE(setParam("MemberCardUseIC", QStringLiteral("0")));
        ASSERT_NO_FATAL_FAILURE(setParam("MemberCardPassword", QStringLiteral("123456")));
        ASSERT_NO_FATAL_FAILURE(setParam("FactoryCardPassword", QStringLiteral("FFFFFFFFFFFF")));
        // The workstation writes the card (读写); unset, the dialog starts on typed numbers.
        ASSERT_NO_FATAL_FAILURE(setParam("WriteData2Card", QStringLiteral("1")));
        dm->IsOnline = true;
        ycb::LoadSystemAccountIDs();
        // Gives card row 1 the number that the tests put on the chip card, so what the reader
        // returns finds a row.
        ASSERT_TRUE(db->exec(QStringLiteral("UPDATE AAAAACW SET CardNo = 'V001' WHERE CardID = 1")));
        QString clerk;
        schema::insertTreeRow(*db, QStringLiteral("AAAAADG"), QStringLiteral("00000"), {{"LongName", "张三"}}, &clerk);
        // Counts receipts instead of printing them. The lambda holds this fixture, so TearDown
        // puts the previous hook back before the base is torn down.
        previousReaderOutput = SetReportOutputHook([this](TReportOutput, TReport&) { ++readerReceipts; });
    }
    void TearDown() override
    {
        SetReportOutputHook(previousReaderOutput);
        MemberCards::TearDown();
    }
    TReportOutputHook previousReaderOutput;
    int readerReceipts = 0;
};

TEST_F(ReaderTopUp, TheNewBalanceGoesOntoTheCardAndIntoTheTable)
{
    ASSERT_TRUE(openReader(members::ReadICTypeSet::DC_4442));
    // The chip card starts with a balance of 30, the base of the 150 expected below.
    issueCard({{members::cfCardNo, "V001"}, {members::cfBalance, "30"}});
    QStringList shown;
    bool readerMode = false;
    QString readNumber;
    ScopedModalHook hook([&](QDialog& d) {
        // ChooseHandler opens this picker while the top-up dialog is still up, so the same hook is
        // entered a second time; it takes row 1 with Enter.
        if (auto* s = qobject_cast<TfrmSelectBasic*>(&d)) {
            s->MainGrid->SetRow(1);
            QTest::keyClick(s->MainGrid, Qt::Key_Return);
            return;
        }
        auto* w = dynamic_cast<members::TfrmEditCardAddMoney*>(&d);
        ASSERT_TRUE(w);
        ScopedMessageAnswers answers;
        // Taken before any click, so it shows the mode the dialog starts in: reader ticked and the
        // number not typeable.
        readerMode = w->chkIcCard->isChecked() && w->edtCardNo->isReadOnly();
        w->ReadCardNo->click();
        readNumber = w->edtCardNo->text();
        w->edtCurMoney->setText(QStringLiteral("100"));
        w->edtPreferential->setText(QStringLiteral("20"));
        w->ChooseHandler();
        w->BitSave->click();
        shown = answers.texts();
        w->Cance_Botton->click();
    });
    members::ShowCardAddMoney(1);
    EXPECT_TRUE(readerMode);
    EXPECT_EQ(readNumber, QStringLiteral("V001"));
    EXPECT_EQ(shown, QStringList{QStringLiteral("恭喜你，充值成功！")});
    // 30 on the card plus 100 paid plus 20 on top gives 150, and the table must agree with the
    // chip.
    EXPECT_DOUBLE_EQ(cardNumber(members::cfBalance), 150);
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT BalanceMoney FROM AAAAACW WHERE CardID = 1")).toDouble(), 150);
    EXPECT_EQ(readerReceipts, 1);
}

TEST_F(ReaderTopUp, AReaderThatIsNotReadyTakesNoCard)
{
    // The workstation names a reader whose library is not there.
    WriteClientIni(QStringLiteral("CardDeviceType"), members::ReadICTypeName(members::ReadICTypeSet::MW_RF_EYE), QStringLiteral("ClientConfig"));
    QStringList shown;
    ScopedModalHook hook([&](QDialog& d) {
        auto* w = dynamic_cast<members::TfrmEditCardAddMoney*>(&d);
        ASSERT_TRUE(w);
        ScopedMessageAnswers answers;
        w->ReadCardNo->click();
        shown = answers.texts();
        // Without a card read, the amount field stays disabled, so no top-up can be entered.
        EXPECT_FALSE(w->edtCurMoney->isEnabled());
        w->Cance_Botton->click();
    });
    members::ShowCardAddMoney(1);
    EXPECT_EQ(shown, QStringList{QStringLiteral("IC卡设备或者IC卡未就绪！")});
    // The failed read must leave no money bill behind.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAABG")).toInt(), 0);
}

TEST_F(ReaderTopUp, ThePointsAdjustmentReadsTheCardInTheReader)
{
    ASSERT_TRUE(openReader(members::ReadICTypeSet::DC_4442));
    issueCard({{members::cfCardNo, "V001"}});
    QString loaded, points;
    ScopedModalHook hook([&](QDialog& d) {
        auto* w = dynamic_cast<members::TfrmEditIntegralDispose*>(&d);
        ASSERT_TRUE(w);
        w->ReadCardNo->click();
        loaded = w->edtCardNO->text();
        points = w->edtIntegalFrirst->text();
        w->tbnCancel->click();
    });
    // The dialog is opened with an empty card number, so the V001 checked below can only come from
    // the reader.
    members::ShowPointsAdjust(1, QString());
    EXPECT_EQ(loaded, QStringLiteral("V001"));
    EXPECT_EQ(points.toDouble(), 100); // the card row's initial points
}

} // namespace
