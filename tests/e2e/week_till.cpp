// The shop's first sales: the administrator makes an employee an operator in 用户权限设置 (all
// rights, a password) and adds a bank account the till takes (银行账户, 零售可用); the operator,
// logged in through 更换账套, sells at the till with nothing set up (the set's customer and its
// warehouse come as the till's defaults, cash and the advance receipts are usable) for cash with
// change, then a sale paid in part by the bank through 多账户 and the rest in cash; 零售业务结存
// settles the till's bills into a sales bill and the stock report shows the goods gone.
#include "ShopSteps.h"
#include "WeekStages.h"

#include "forms/DateRangeDialog.h"
#include "retail/settlement/uQueryRetailAfterMergeInvoice.h"

#include <QDialogButtonBox>

namespace newcomer {

namespace {

const QString kCashier = QStringLiteral("王收银");
const QString kCashierPassword = QStringLiteral("8888");
const QString kBank = QStringLiteral("工商银行");

// The employee, then the operator made of him with every right and a password.
void newOperator(NewcomerDriver& d)
{
    ASSERT_NO_FATAL_FAILURE(d.menu("menu_bz_12"));
    TfrmBasicInfo* staff = d.lastWindow<TfrmBasicInfo>();
    ASSERT_TRUE(staff);
    // 增加 adds until a dialog is cancelled once the list has rows.
    d.scripts.push_back(d.saveRecord({{"EditFull", kCashier}, {"EditCode", QStringLiteral("E02")}}));
    d.scripts.push_back(d.cancel());
    d.clickTool(*staff, staff->tbAdd);
    d.scripts.clear();
    EXPECT_GT(rowWith(*staff, kCashier), 0);
    staff->parentWidget()->close();

    ASSERT_NO_FATAL_FAILURE(makeOperator(d, kCashier, kCashierPassword));
}

// 银行账户: a bank account beside the payment channels the set comes with, 零售可用 ticked.
void bankAccount(NewcomerDriver& d)
{
    ASSERT_NO_FATAL_FAILURE(d.menu("menu_bz_14"));
    TfrmBasicInfo* banks = d.lastWindow<TfrmBasicInfo>();
    ASSERT_TRUE(banks);
    const int channel = rowWith(*banks, QStringLiteral("支付宝"));
    ASSERT_GT(channel, 0);
    ASSERT_NO_FATAL_FAILURE(d.clickCell(*banks->MainGrid, 2, channel));
    bool offered = false;
    d.scripts.push_back(d.saveRecord({{"EditFull", kBank}, {"EditCode", QStringLiteral("000010000401")}}, [&offered](QDialog& dialog) {
        auto* retail = child<QCheckBox>(dialog, "cbxForRetail");
        ASSERT_TRUE(retail);
        offered = retail->isVisible() && retail->isEnabled();
        if (!retail->isChecked())
            QTest::mouseClick(retail, Qt::LeftButton, {}, QPoint(4, retail->height() / 2));
        EXPECT_TRUE(retail->isChecked());
    }));
    d.scripts.push_back(d.cancel());
    d.clickTool(*banks, banks->tbAdd);
    EXPECT_TRUE(d.scripts.empty()) << d.messages.join(u'|').toStdString();
    d.scripts.clear();
    EXPECT_TRUE(offered) << "a bank account can be made usable at the till";
    EXPECT_GT(rowWith(*banks, kBank), 0) << d.messages.join(u'|').toStdString();
    banks->parentWidget()->close();
}

// 多账户: the keys go to the bank's row, `part` typed there; cash takes the rest of `due`.
void payPartByBank(NewcomerDriver& d, TfrmBillPosRetail& f, double due, const QString& part)
{
    // The till is the active window again once the price box is gone.
    QApplication::setActiveWindow(&f);
    ASSERT_NO_FATAL_FAILURE(click(f.sbMultiPay));
    const int bank = f.MultiPayGrid->Row();
    ASSERT_GT(bank, 0);
    EXPECT_TRUE(f.MultiPayGrid->Cells(0, bank).startsWith(kBank)) << f.MultiPayGrid->Cells(0, bank).toStdString();
    ASSERT_EQ(QApplication::focusWidget(), f.MultiPayGrid);
    typeKeys(f.MultiPayGrid, part.left(1));
    QWidget* editor = QApplication::focusWidget();
    ASSERT_TRUE(editor && editor != f.MultiPayGrid) << "typing opens the cell";
    typeKeys(editor, part.mid(1));
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(f.MultiPayGrid->Cells(1, bank).toDouble(), part.toDouble());
    EXPECT_DOUBLE_EQ(f.MultiPayGrid->Cells(1, f.DefaultPayRow).toDouble(), due - part.toDouble());
    (void)d;
}

} // namespace

void WeekTill(NewcomerDriver& d)
{
    ASSERT_NO_FATAL_FAILURE(newOperator(d));
    ASSERT_NO_FATAL_FAILURE(bankAccount(d));
    const double before = reportedStock(d, QStringLiteral("机油滤清器"));
    ASSERT_GT(before, 0);

    ASSERT_NO_FATAL_FAILURE(loginAs(d, kCashier, kCashierPassword));
    ASSERT_NE(GetUserID(), QStringLiteral("00000"));
    qsizetype said = d.messages.size();
    TillSale sale{QStringLiteral("P01"), QStringLiteral("20"), QStringLiteral("50"), {}, {}, 0};
    ASSERT_NO_FATAL_FAILURE(sellAtTheTill(d, "menu_qx_3601", sale));
    EXPECT_EQ(d.messages.mid(said), QStringList()) << "the first sale went without a word";
    EXPECT_GT(sale.savedBill, 0);
    EXPECT_DOUBLE_EQ(sale.change.toDouble(), 50 - 20);

    // Split: 12 by the bank, the 8 left in cash out of 10 handed over.
    const double price = 20, byBank = 12, handed = 10;
    said = d.messages.size();
    TillSale split{QStringLiteral("P01"), QString::number(price), QString::number(handed),
                   [&d, price, byBank](TfrmBillPosRetail& f) { payPartByBank(d, f, price, QString::number(byBank)); }, {}, 0};
    ASSERT_NO_FATAL_FAILURE(sellAtTheTill(d, "menu_qx_3601", split));
    EXPECT_EQ(d.messages.mid(said), QStringList());
    EXPECT_GT(split.savedBill, sale.savedBill);
    EXPECT_DOUBLE_EQ(split.change.toDouble(), handed - (price - byBank)) << split.change.toStdString();

    ASSERT_NO_FATAL_FAILURE(settleTheTill(d));
    EXPECT_DOUBLE_EQ(reportedStock(d, QStringLiteral("机油滤清器")), before - 2);
}

} // namespace newcomer
