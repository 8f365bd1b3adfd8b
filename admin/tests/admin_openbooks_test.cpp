// The opening-the-books dialog against a real server: the state it offers, the year check, the
// capital question, the repair of opening stock prices, and the way back while nothing is posted.
#include "admin/period/uEditInitOver.h"
#include "OpeningSetFixture.h"
#include "forms/MessageForm.h"
#include "core/login/SysParams.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>

namespace {

using admintest::kToday;

// Opens the books and takes the opening back through the dialog, checking the message boxes in
// order and then the stored parameters. press builds a new dialog each time, so each press starts
// from the state the one before left in the account set. INIOVER is 0 while the opening is pending
// and 1 once the books are open; IsOpeningPending gives the client's view of the same state, so it
// shows whether the parameters were reloaded.
class OpenBooksDialog : public admintest::OpeningSetTest {
protected:
    // Presses a button of a new dialog with the message boxes answered in turn; their texts.
    QStringList press(QPushButton* TfrmEditInitOver::*button, const QStringList& answers = {}, const QString& year = {})
    {
        TfrmEditInitOver dialog;
        // Tests for null and not for empty: a null year keeps the one the dialog offers, while an
        // empty string is typed in as a missing year.
        if (!year.isNull())
            dialog.edtFiscalYear->setText(year);
        ScopedMessageAnswers shown(answers);
        // A click on a disabled button does nothing, and its empty list of texts could be mistaken
        // for a silent success.
        EXPECT_TRUE((dialog.*button)->isEnabled());
        (dialog.*button)->click();
        return shown.texts();
    }
};

TEST_F(OpenBooksDialog, OffersOpeningWhilePendingAndOpensWithTheYearAndDate)
{
    {
        TfrmEditInitOver dialog;
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("期初建账..开账"));
        EXPECT_EQ(dialog.edtFiscalYear->text(), QStringLiteral("2026"));
        EXPECT_EQ(dialog.dtpOpenDate->date(), kToday);
        EXPECT_TRUE(dialog.bbOpen->isEnabled());
        EXPECT_FALSE(dialog.bbUnOpen->isEnabled());
        EXPECT_TRUE(dialog.dtpOpenDate->isEnabled());
    }
    // One year below 1900, one above 2100, and an empty field that is empty but not null, so press
    // does type it in.
    for (const QString year : {QStringLiteral("1899"), QStringLiteral("2101"), QString(QStringLiteral(""))}) {
        EXPECT_EQ(press(&TfrmEditInitOver::bbOpen, {}, year), QStringList{QStringLiteral("请输入正确的年度！")}) << year.toStdString();
        EXPECT_EQ(param("INIOVER"), QStringLiteral("0"));
    }

    EXPECT_EQ(press(&TfrmEditInitOver::bbOpen), QStringList{QStringLiteral("系统期初建账已经结束，可以开始过账了！")});
    EXPECT_EQ(param("INIOVER"), QStringLiteral("1"));
    // The date the dialog offered, stored in ISO form.
    EXPECT_EQ(param("StartDate"), QStringLiteral("2026-12-15"));
    EXPECT_FALSE(IsOpeningPending()) << "the parameters are reloaded";

    // A new dialog reads the changed state: the buttons have swapped and the year is locked.
    TfrmEditInitOver opened;
    EXPECT_FALSE(opened.bbOpen->isEnabled());
    EXPECT_TRUE(opened.bbUnOpen->isEnabled());
    EXPECT_FALSE(opened.edtFiscalYear->isEnabled());
    EXPECT_EQ(opened.dtpOpenDate->date(), kToday);
    ScopedMessageAnswers shown;
    // The handler is called directly because the disabled button would ignore a click. It makes
    // its own check of the state.
    opened.bbOpenClick();
    EXPECT_EQ(shown.texts(), QStringList{QStringLiteral("系统已经开账，可以作账了，不能再开账！")});
}

TEST_F(OpenBooksDialog, UnbalancedCapitalIsBookedOnlyWhenTheUserAgrees)
{
    // An amount of 100 on one account with nothing against it puts the opening capital out of
    // balance.
    exec(QStringLiteral("UPDATE AAAAAAC SET SumTo00 = 100 WHERE SelfID = '0000100001'"));
    const QString question = QStringLiteral("您的期初资本不平，是否把它作为实收资本处理！");
    EXPECT_EQ(press(&TfrmEditInitOver::bbOpen, {QStringLiteral("mycancel")}), QStringList{question});
    EXPECT_EQ(param("INIOVER"), QStringLiteral("0")) << "cancel opens nothing";
    EXPECT_EQ(press(&TfrmEditInitOver::bbOpen, {QStringLiteral("myok")}),
              (QStringList{question, QStringLiteral("系统期初建账已经结束，可以开始过账了！")}));
    EXPECT_EQ(param("INIOVER"), QStringLiteral("1"));
    // The difference of 100 went to the paid-in capital account as part of opening the books.
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT SumTo00 FROM AAAAAAC WHERE LongName = '实收资本'")).toDouble(), 100);
}

TEST_F(OpenBooksDialog, FaultyOpeningStockIsRepairedOnRequestAndOpenedByTheNextPress)
{
    // 4 at a price of 2 makes 8, but the amount says 10.
    exec(QStringLiteral("INSERT INTO AAAAAFB(WareID, StockID, CompanyID, Quantity, Price, SumTo) "
                        "VALUES('W1', 'S1', '00001', 4, 2, 10)"));
    const QString fault = QStringLiteral("期初库存商品中存在[数量*单价<>金额]的情况，\r确定自动修复，取消请在期初库存中手工修复！");
    EXPECT_EQ(press(&TfrmEditInitOver::bbOpen, {QStringLiteral("mycancel")}), QStringList{fault});
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT Price FROM AAAAAFB")).toDouble(), 2);
    EXPECT_EQ(press(&TfrmEditInitOver::bbOpen, {QStringLiteral("myok")}),
              (QStringList{fault, QStringLiteral("修复完整。请重新点击开账！")}));
    // The amount is taken as right and the price worked out from it: 10 / 4 = 2.5.
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT Price FROM AAAAAFB")).toDouble(), 2.5);
    // The repair does not open the books; the user has to press the button again.
    EXPECT_EQ(param("INIOVER"), QStringLiteral("0"));
    EXPECT_EQ(press(&TfrmEditInitOver::bbOpen), QStringList{QStringLiteral("系统期初建账已经结束，可以开始过账了！")});
    // Opening carries the opening quantity of 4 over into AAAAAEY.
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT SUM(Quantity) FROM AAAAAEY")).toDouble(), 4);
}

TEST_F(OpenBooksDialog, ReopeningReturnsToTheOpeningUntilABillIsPosted)
{
    // A single text means that no question came up and the books were opened.
    ASSERT_EQ(press(&TfrmEditInitOver::bbOpen).size(), 1);
    EXPECT_EQ(press(&TfrmEditInitOver::bbUnOpen), QStringList{QStringLiteral("系统回复到期初状态，可以继续修改期初！")});
    EXPECT_EQ(param("INIOVER"), QStringLiteral("0"));
    EXPECT_TRUE(IsOpeningPending());

    ASSERT_EQ(press(&TfrmEditInitOver::bbOpen).size(), 1);
    // Draft 2 marks a posted bill, and one such row is enough to bar the way back.
    exec(QStringLiteral("INSERT INTO AAAAABG(BillType, Draft, Date) VALUES(112, 2, '2026-12-15')"));
    EXPECT_EQ(press(&TfrmEditInitOver::bbUnOpen), QStringList{QStringLiteral("已经有过账单据，不能回到期初！")});
    EXPECT_EQ(param("INIOVER"), QStringLiteral("1"));
}

} // namespace
