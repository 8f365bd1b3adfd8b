// The shop's first sale: the administrator makes an employee an operator in 用户权限设置 (all
// rights, a password), marks the warehouse 零售可用 (cash and the advance receipts are already),
// and the operator, logged in through 更换账套, sells at the till for cash with change; 零售业务结存
// settles the till's bill into a sales bill and the stock report shows the goods gone.
#include "ShopSteps.h"
#include "WeekStages.h"

#include "forms/DateRangeDialog.h"
#include "retail/settlement/uQueryRetailAfterMergeInvoice.h"

#include <QDialogButtonBox>

namespace newcomer {

namespace {

const QString kCashier = QStringLiteral("王收银");
const QString kCashierPassword = QStringLiteral("8888");

QWidget* toolButton(TfrmBaseQueryForm& list, QAction* item) { return list.TBToolbar1->widgetForAction(item); }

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

// What the till takes: a retail warehouse.
void retailSetup(NewcomerDriver& d)
{
    ASSERT_NO_FATAL_FAILURE(d.menu("menu_bz_19"));
    TfrmBasicInfo* stores = d.lastWindow<TfrmBasicInfo>();
    ASSERT_TRUE(stores);
    ASSERT_NO_FATAL_FAILURE(markForRetail(d, *stores, QStringLiteral("主仓库")));
    stores->parentWidget()->close();
    // Cash and the advance receipts come usable at the till in a new set: nothing to tick.
}

} // namespace

void WeekTill(NewcomerDriver& d)
{
    ASSERT_NO_FATAL_FAILURE(newOperator(d));
    ASSERT_NO_FATAL_FAILURE(retailSetup(d));
    const double before = reportedStock(d, QStringLiteral("机油滤清器"));
    ASSERT_GT(before, 0);

    ASSERT_NO_FATAL_FAILURE(loginAs(d, kCashier, kCashierPassword));
    ASSERT_NE(GetUserID(), QStringLiteral("00000"));
    const qsizetype said = d.messages.size();
    TillSale sale{QStringLiteral("P01"), QStringLiteral("20"), QStringLiteral("50"), {}, {}, 0};
    ASSERT_NO_FATAL_FAILURE(sellAtTheTill(d, "menu_qx_3601", sale));
    EXPECT_EQ(d.messages.mid(said), QStringList()) << "the sale went without a word";
    EXPECT_GT(sale.savedBill, 0);
    EXPECT_DOUBLE_EQ(sale.change.toDouble(), 30);

    ASSERT_NO_FATAL_FAILURE(settleTheTill(d));
    EXPECT_DOUBLE_EQ(reportedStock(d, QStringLiteral("机油滤清器")), before - 1);
}

} // namespace newcomer
