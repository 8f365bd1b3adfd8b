// The opening value dialog: quantity, cost and amount kept together, the checks of the opening
// receivables and payables by the finest decimals, the cost check by option 18, the values
// handed back only on confirmation while entered serials always go back, and the quantity by
// picker only in the apparel profiles.
#include "EntryFixture.h"

#include "bills/entry/checks/uEditCustomerPriceModify.h"
#include "bills/entry/lines/uQuerySerialNo.h"
#include "bills/framework/BillColorSize.h"
#include "controls/edit/ExEdit.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/AppInfo.h"
#include "core/util/NumberUtils.h"

#include <QAction>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

namespace openingvaluestest {

// Holds the state these tests change outside the dialog: the decimals per kind and the industry
// code. Both live beyond a single test, so the fixture puts them back.
class OpeningValuesTest : public entrytest::EntryFixture {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(startEntry(QStringLiteral("TovraQX0054"), QStringLiteral("期初"))); }
    // The decimals and the industry code are restored before the base fixture is torn down, and
    // also after a failed assertion, so a later test starts from the same profile.
    void TearDown() override
    {
        ResetKindDecimals();
        AppInfo().IndustryCode = savedIndustry;
        EntryFixture::TearDown();
    }

    // Builds the dialog without a parent, so the caller owns it and wraps it in a unique_ptr. Mode
    // P gives the stock form and B the receivable and payable form.
    static TfrmEditCustomerPriceModify* dialog(QChar mode, const TOpeningValues& v = {}, bool pickerOnly = false)
    {
        return new TfrmEditCustomerPriceModify(mode, QStringLiteral("W1"), QStringLiteral("K1"), v, pickerOnly, QString(), nullptr);
    }

    // Read when the fixture object is constructed, which is before SetUp runs, so it holds the
    // code from before startEntry.
    QString savedIndustry = AppInfo().IndustryCode;
};

TEST_F(OpeningValuesTest, QuantityCostAndAmountStayTogether)
{
    std::unique_ptr<TfrmEditCustomerPriceModify> d(dialog(QLatin1Char('P')));
    EXPECT_EQ(d->windowTitle(), QStringLiteral("期初库存商品录入"));
    EXPECT_FALSE(d->pnlBalance->isVisibleTo(d.get()));
    d->Edit3->setText(QStringLiteral("3"));
    d->Edit4->setText(QStringLiteral("2.5"));
    // setText moves no focus, so the handler for leaving the field is called by hand. It fills the
    // amount from the other two: 3 x 2.5 = 7.5.
    d->QuantityOrCostExit();
    EXPECT_DOUBLE_EQ(ParseFloat(d->Edit5->text()), 7.5);
    // With quantity 0 the cost cannot be had by division, so the amount of 10 is taken over as the
    // cost. With quantity 4 the same amount then gives 10 / 4 = 2.5.
    d->Edit3->setText(QStringLiteral("0"));
    d->Edit5->setText(QStringLiteral("10"));
    d->AmountExit();
    EXPECT_DOUBLE_EQ(ParseFloat(d->Edit4->text()), 10) << "no quantity: the cost is the amount";
    d->Edit3->setText(QStringLiteral("4"));
    d->AmountExit();
    EXPECT_DOUBLE_EQ(ParseFloat(d->Edit4->text()), 2.5);
}

TEST_F(OpeningValuesTest, OpeningBalancesAreCheckedInOrder)
{
    // The decimals decide what counts as non-zero. With 4 decimals the finest step is 0.0001, so a
    // payable of 0.01 clashes with the receivable while 0.00001 passes as zero.
    const struct {
        const char* name;
        const char *receive, *pay, *preReceive, *prePay;
        int decimals;
        const char* refusal; // null: accepted
    } cases[] = {
        {"receivable only", "100", "0", "0", "0", 2, nullptr},
        {"negative payable", "100", "-1", "0", "0", 2, "[应收款]和[应付款]不能为负数!"},
        {"both receivable and payable", "100", "0.01", "0", "0", 4, "[应收款]和[应付款]不能同时为非零值!"},
        {"payable below the finest step", "100", "0.00001", "0", "0", 4, nullptr},
        {"negative advance", "0", "0", "-5", "0", 2, "[预收款]和[预付款]不能为负数!"},
        {"both advances", "0", "0", "5", "5", 2, "[预收款]和[预付款]不能同时为非零值!"},
    };
    for (const auto& c : cases) {
        // The decimals are set for the three kinds before the dialog is built, so the whole life
        // of the dialog runs under the case's precision.
        for (int kind : {dkQuantity, dkPrice, dkAmount})
            SetKindDecimals(kind, c.decimals);
        std::unique_ptr<TfrmEditCustomerPriceModify> d(dialog(QLatin1Char('B')));
        EXPECT_EQ(d->windowTitle(), QStringLiteral("期初应收应付录入"));
        d->Edit7->setText(QLatin1String(c.receive));
        d->Edit8->setText(QLatin1String(c.pay));
        d->Edit9->setText(QLatin1String(c.preReceive));
        d->Edit10->setText(QLatin1String(c.prePay));
        // Must be in place before the click: it answers the message box, which would otherwise
        // wait for a user, and records its text and caption.
        ScopedMessageAnswers answers;
        d->btnOK->click();
        EXPECT_EQ(answers.texts(), c.refusal ? QStringList{QString::fromUtf8(c.refusal)} : QStringList()) << c.name;
        // A refused dialog was not closed, so its result is still the initial 0 of a QDialog.
        EXPECT_EQ(d->result(), c.refusal ? 0 : int(QDialog::Accepted)) << c.name;
        if (c.refusal) {
            EXPECT_EQ(answers.shown().first().caption, QStringLiteral("错误")) << c.name;
        }
    }
}

TEST_F(OpeningValuesTest, AZeroCostNeedsOption18)
{
    for (bool on : {false, true}) {
        // The option is set before the dialog is created and a new dialog is used per pass,
        // because an accepted one is already finished.
        option(18, on);
        std::unique_ptr<TfrmEditCustomerPriceModify> d(dialog(QLatin1Char('P')));
        d->Edit3->setText(QStringLiteral("2"));
        d->Edit4->setText(QStringLiteral("0"));
        ScopedMessageAnswers answers;
        d->btnOK->click();
        EXPECT_EQ(answers.texts(), on ? QStringList() : QStringList{QStringLiteral("[成本单价][库存金额]必须大于或等于零!")})
            << on;
    }
    // Option 18 is still on from the last pass of the loop, so this refusal comes from the
    // negative cost and not from the option.
    std::unique_ptr<TfrmEditCustomerPriceModify> d(dialog(QLatin1Char('P')));
    d->Edit4->setText(QStringLiteral("-1"));
    ScopedMessageAnswers answers;
    d->btnOK->click();
    EXPECT_EQ(answers.texts().size(), 1) << "a negative cost is refused whatever the option";
}

TEST_F(OpeningValuesTest, ValuesGoBackOnlyWhenConfirmedButSerialsAlways)
{
    double qty = 1, refer = 0, unused = 0, amount = 5, cost = 5;
    QString serials;
    std::shared_ptr<ycb::bills::ColorSizeMatrix> cells;
    {
        // The hook is entered twice, nested: PickQuantity opens the serial dialog while the
        // opening value dialog is still being handled. The inner call must return early, or the
        // cast below would fail on it.
        ScopedModalHook hook([](QDialog& d) {
            if (auto* s = qobject_cast<TfrmQuerySerialNoInput*>(&d)) {
                s->edtFrom->setText(QStringLiteral("SN01"));
                s->edtTo->setText(QStringLiteral("SN03"));
                s->edtToEnter();
                s->tbSelect->trigger();
                return;
            }
            auto* f = qobject_cast<TfrmEditCustomerPriceModify*>(&d);
            ASSERT_TRUE(f) << d.metaObject()->className();
            f->PickQuantity();
            // The range SN01 to SN03 holds three serials, and their number becomes the quantity.
            EXPECT_DOUBLE_EQ(ParseFloat(f->Edit3->text()), 3);
            f->btnExit->click();
        });
        EXPECT_FALSE(EditOpeningBalance(QLatin1Char('P'), QStringLiteral("W1"), QStringLiteral("K1"), qty, refer, unused, amount,
                                        cost, false, serials, cells));
    }
    EXPECT_DOUBLE_EQ(qty, 1) << "cancelled: the numbers stay";
    // SN02 was never typed, so finding it shows that the range was expanded before it was handed
    // back.
    EXPECT_TRUE(serials.contains(QStringLiteral("SN02"))) << "the entered serials go back";
    {
        ScopedModalHook hook([](QDialog& d) {
            auto* f = qobject_cast<TfrmEditCustomerPriceModify*>(&d);
            ASSERT_TRUE(f);
            f->Edit3->setText(QStringLiteral("4"));
            f->Edit4->setText(QStringLiteral("2"));
            f->Edit5->clear(); // an empty amount is cost x quantity
            f->btnOK->click();
        });
        EXPECT_TRUE(EditOpeningBalance(QLatin1Char('P'), QStringLiteral("W1"), QStringLiteral("K1"), qty, refer, unused, amount,
                                       cost, false, serials, cells));
    }
    // Confirmed, the caller's variables are overwritten: quantity 1 becomes 4, cost 5 becomes 2
    // and the amount 5 becomes 2 x 4 = 8.
    EXPECT_DOUBLE_EQ(qty, 4);
    EXPECT_DOUBLE_EQ(cost, 2);
    EXPECT_DOUBLE_EQ(amount, 8);
}

TEST_F(OpeningValuesTest, TheQuantityIsByPickerOnlyWhereTheProfileOrCallerSaysSo)
{
    // QX leaves the quantity free unless the caller asks for the picker; FZ and MY lock it even
    // when the caller does not.
    const struct {
        const char* industry;
        bool pickerOnly;
        bool readOnly;
    } cases[] = {{"QX", false, false}, {"QX", true, true}, {"FZ", false, true}, {"MY", false, true}};
    for (const auto& c : cases) {
        AppInfo().IndustryCode = QLatin1String(c.industry);
        std::unique_ptr<TfrmEditCustomerPriceModify> d(dialog(QLatin1Char('P'), {}, c.pickerOnly));
        EXPECT_EQ(d->Edit3->isReadOnly(), c.readOnly) << c.industry << c.pickerOnly;
        // isVisibleTo is used because the dialog is never shown and isVisible would be false in
        // either case. The button is there exactly when the quantity can be typed.
        EXPECT_EQ(d->bbUnitGrid->isVisibleTo(d.get()), !c.readOnly) << c.industry << c.pickerOnly;
    }
}

} // namespace openingvaluestest
