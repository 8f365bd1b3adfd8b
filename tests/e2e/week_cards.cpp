// Member cards from nothing: the administrator chooses the card medium in 初始储值卡参数 (cards
// whose number is typed), the operator of the till adds a stored-value card type, issues a card
// with 100 on it, tops it up by 50 and pays 20 of a sale of 30 with it, the rest in cash; the card
// list then shows 130 on the card.
#include "CardSteps.h"
#include "ShopSteps.h"
#include "WeekStages.h"

#include "masterdata/cards/MemberCardData.h"
#include "members/manage/CardSetupDialogs.h"
#include "members/manage/CardTypeEditors.h"
#include "members/manage/uEditBasicVIPCard.h"
#include "members/manage/uEditCardAddMoney.h"
#include "members/manage/uQueryVIPBaseInfo.h"

#include <QToolButton>
#include <QFileInfo>

namespace newcomer {

namespace {

using namespace ycb::members;

void topUp(NewcomerDriver& d)
{
    d.scripts.push_back([](QDialog& dialog) {
        auto& t = static_cast<TfrmEditCardAddMoney&>(dialog);
        fill(t.edtCardNo, kCard);
        QTest::keyClick(t.edtCardNo, Qt::Key_Return);
        EXPECT_EQ(t.edtHolderName->text(), QStringLiteral("李车主"));
        fill(t.edtCurMoney, QStringLiteral("50"));
        click(t.BitSave);
        if (t.isVisible())
            click(t.Cance_Botton);
    });
    ASSERT_NO_FATAL_FAILURE(d.menu("menu_bz_389"));
    EXPECT_TRUE(d.scripts.empty());
    d.scripts.clear();
    EXPECT_TRUE(d.messages.contains(QStringLiteral("恭喜你，充值成功！"))) << d.messages.join(u'|').toStdString();
    // Its slip, with no printer at the workstation, is a PDF there.
    ASSERT_FALSE(d.pdfs.isEmpty()) << d.messages.join(u'|').toStdString();
    EXPECT_TRUE(QFileInfo(d.pdfs.last()).size() > 0);
}

// 储值卡(F5): the card's number and its password (none was given) typed; the card row takes the
// amount due, which the cashier lowers to 20 in the pay grid, and cash takes the rest.
void payPartByCard(NewcomerDriver& d, TfrmBillPosRetail& f)
{
    d.scripts.push_front([](QDialog& box) {
        auto* ok = box.findChild<QPushButton*>(QStringLiteral("OKBtn"));
        ASSERT_TRUE(ok) << box.windowTitle().toStdString();
        click(ok);
    });
    d.scripts.push_front([](QDialog& box) {
        auto& in = static_cast<TfrmEditInputBox&>(box);
        fill(in.Edit1, kCard);
        click(in.ok_button);
    });
    QTest::keyClick(&f, Qt::Key_F5);
    ASSERT_GT(f.StoredValuePayRow, 0);
    // The card type's discount prices the line: the card offers the discounted amount.
    EXPECT_DOUBLE_EQ(f.MultiPayGrid->Cells(1, f.StoredValuePayRow).toDouble(), kPrice * kCardDiscount / 100);
    // The till is the active window again once the card's boxes are gone.
    QApplication::setActiveWindow(&f);
    ASSERT_NO_FATAL_FAILURE(d.clickCell(*f.MultiPayGrid, 1, f.StoredValuePayRow));
    typeKeys(f.MultiPayGrid, QStringLiteral("2"));
    QWidget* editor = QApplication::focusWidget();
    ASSERT_TRUE(editor && editor != f.MultiPayGrid) << "typing opens the cell";
    typeKeys(editor, QStringLiteral("0"));
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(f.MultiPayGrid->Cells(1, f.StoredValuePayRow).toDouble(), 20);
    EXPECT_DOUBLE_EQ(f.MultiPayGrid->Cells(1, f.DefaultPayRow).toDouble(), kPrice * kCardDiscount / 100 - 20);
}

} // namespace

void WeekCards(NewcomerDriver& d)
{
    // The card medium is the site's: the administrator's.
    ASSERT_NO_FATAL_FAILURE(loginAs(d, QStringLiteral("系统管理员"), QString()));
    ASSERT_EQ(GetUserID(), QStringLiteral("00000"));
    EXPECT_FALSE(CanUseMemberCard(false));
    ASSERT_NO_FATAL_FAILURE(chooseTheMedium(d));
    EXPECT_TRUE(CanUseMemberCard(false));

    ASSERT_NO_FATAL_FAILURE(loginAs(d, QStringLiteral("王收银"), QStringLiteral("8888")));
    ASSERT_NO_FATAL_FAILURE(addCardType(d));
    ASSERT_NO_FATAL_FAILURE(issueCard(d));
    ASSERT_NO_FATAL_FAILURE(topUp(d));
    EXPECT_TRUE(cardRow(d).contains(QStringLiteral("150"))) << cardRow(d).join(u'|').toStdString();

    TillSale sale{QStringLiteral("P02"), QString::number(kPrice), QStringLiteral("10"), [&d](TfrmBillPosRetail& f) { payPartByCard(d, f); },
                  {}, 0};
    ASSERT_NO_FATAL_FAILURE(sellAtTheTill(d, "menu_qx_3601", sale));
    EXPECT_GT(sale.savedBill, 0);
    // The 10 handed over pays the cash part only: the card paid 20 of it apart.
    EXPECT_DOUBLE_EQ(sale.change.toDouble(), 10 - (kPrice * kCardDiscount / 100 - 20)) << sale.change.toStdString();
    const QStringList row = cardRow(d);
    EXPECT_TRUE(row.contains(QStringLiteral("130"))) << row.join(u'|').toStdString();
}

} // namespace newcomer
