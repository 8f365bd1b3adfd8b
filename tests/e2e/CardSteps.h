/*
 * Drives the real dialogs through the menu to set the card medium, add a card type, issue a card,
 * read its row back and tick a system option. A step that opens a modal dialog queues a script
 * first, because the dialog runs inside the menu call or click that opens it. Each such step then
 * checks that its scripts were used up and clears the queue. The card type has to be added before
 * a card is issued, as issueCard picks it by name.
 */
#pragma once
// Steps of the card set-up and of 系统配置's options that more than one stage takes.
#include "NewcomerDriver.h"
#include "ShopSteps.h"

#include "admin/options/SystemConfig.h"
#include "members/manage/CardSetupDialogs.h"
#include "members/manage/CardTypeEditors.h"
#include "members/manage/uEditBasicVIPCard.h"
#include "members/manage/uQueryVIPBaseInfo.h"

#include <QTableWidget>
#include <QToolBar>

namespace newcomer {

using namespace ycb::members;

inline const QString kCard = QStringLiteral("V001");
// The card type's 配件折扣 (percent) and the price the till asks for the goods sold with the card.
constexpr double kCardDiscount = 95, kPrice = 30;

inline void chooseTheMedium(NewcomerDriver& d)
{
    // The cast is unchecked, so the menu command below must open exactly this dialog.
    d.scripts.push_back([](QDialog& dialog) {
        auto& setup = static_cast<TfrmSetupCardPassword&>(dialog);
        ASSERT_NO_FATAL_FAILURE(chooseByKeys(setup.cbxCardMedium, QStringLiteral("ID卡")));
        click(setup.btnOK);
    });
    ASSERT_NO_FATAL_FAILURE(d.menu("menu_bz_391"));
    EXPECT_TRUE(d.scripts.empty());
    // EXPECT does not stop the test; without clearing, a script left over would run on the next
    // step's dialog.
    d.scripts.clear();
    EXPECT_TRUE(d.messages.contains(QStringLiteral("储值卡初始参数设置成功！"))) << d.messages.join(u'|').toStdString();
}

inline void addCardType(NewcomerDriver& d)
{
    ASSERT_NO_FATAL_FAILURE(d.menu("menu_bz_489"));
    auto* types = d.lastWindow<TfrmQueryVIPBaseInfo>();
    ASSERT_TRUE(types);
    d.scripts.push_back([](QDialog& dialog) {
        auto& e = static_cast<TfrmEditVIPCardType&>(dialog);
        fill(e.edtName, QStringLiteral("储值卡"));
        fill(e.edtDiscount, QString::number(kCardDiscount));
        // Clicked only when unticked, since a click on a ticked box would clear it. The point lies
        // at the left edge, on the indicator, because a wide check box does not react in the blank
        // space after its text.
        if (!e.chkIsSaveCard->isChecked())
            QTest::mouseClick(e.chkIsSaveCard, Qt::LeftButton, {}, QPoint(4, e.chkIsSaveCard->height() / 2));
        click(e.btnOK);
    });
    QToolBar* bar = types->findChild<QToolBar*>();
    ASSERT_TRUE(bar);
    click(bar->widgetForAction(types->item(QStringLiteral("tbAdd"))));
    EXPECT_TRUE(d.scripts.empty());
    d.scripts.clear();
    // The arguments are column, then row. Row 0 is the heading, so this expects the new type in
    // the first data row.
    EXPECT_EQ(types->MainGrid->GetGridCell(1, 1), QStringLiteral("储值卡"));
    types->parentWidget()->close();
}

// 发卡 of the card to 张先生; `handler`, when given, is picked as 经手人 (an operator who is an
// employee is the handler already).
inline void issueCard(NewcomerDriver& d, const QString& handler = QString())
{
    // `d` is captured by reference, which holds because the script runs before this function
    // returns; `handler` is copied.
    d.scripts.push_back([&d, handler](QDialog& dialog) {
        auto& e = static_cast<TfrmEditBasicVIPCard&>(dialog);
        fill(e.edtCardNO, kCard);
        if (!handler.isEmpty()) {
            // The picker opens during the click that follows, so its script must be queued before
            // that click and go to the front, ahead of anything still waiting.
            d.scripts.push_front(pick(d, handler));
            click(e.btnPerson);
        }
        ASSERT_NO_FATAL_FAILURE(chooseByKeys(e.cbxCardType, QStringLiteral("储值卡")));
        fill(e.edtHolderName, QStringLiteral("李车主"));
        d.scripts.push_front(pick(d, QStringLiteral("张先生")));
        click(e.btnPartner);
        fill(e.edtInitMoney, QStringLiteral("100"));
        click(e.btnOK);
    });
    ASSERT_NO_FATAL_FAILURE(d.menu("menu_bz_329"));
    EXPECT_TRUE(d.scripts.empty());
    d.scripts.clear();
    EXPECT_TRUE(d.messages.contains(QStringLiteral("恭喜你，发卡成功！"))) << d.messages.join(u'|').toStdString();
}

// The card's row of 会员卡资料: its cells as shown.
inline QStringList cardRow(NewcomerDriver& d)
{
    QStringList row;
    // ASSERT macros return without a value, which this function cannot do; the lambda gives them a
    // void body. After a failure there, execution goes on at the next line.
    [&] { ASSERT_NO_FATAL_FAILURE(d.menu("menu_bz_488")); }();
    auto* cards = d.lastWindow<TfrmQueryVIPBaseInfo>();
    if (!cards)
        return row;
    // The first matching row ends the search, as `row` is no longer empty. An empty list means
    // that no window opened or that the card is not listed.
    for (int r = 1; r < cards->MainGrid->RowCount() && row.isEmpty(); ++r)
        if (cards->MainGrid->GetGridCell(1, r) == kCard)
            for (int c = 0; c < cards->MainGrid->ColCount(); ++c)
                row << cards->MainGrid->GetGridCell(c, r);
    cards->parentWidget()->close();
    return row;
}

// 系统配置: the option of `caption` ticked on its page, then 确定.
inline void switchOn(NewcomerDriver& d, const QString& caption)
{
    TfrmSystemConfig* config = openSystemConfig(d);
    ASSERT_TRUE(config);
    for (QTableWidget* grid : config->OptionGrids)
        for (int r = 0; r < grid->rowCount(); ++r) {
            if (!grid->item(r, 1) || grid->item(r, 1)->text() != caption)
                continue;
            // The page is brought to the front first, since the cell's position and the mouse
            // events need a grid that is laid out and visible. The grid's parent must itself be a
            // page of ConBook for indexOf to find it.
            config->ConBook->setCurrentIndex(config->ConBook->indexOf(grid->parentWidget()));
            const QRect cell = grid->visualItemRect(grid->item(r, 1));
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
            // A missing value cell reads as empty text and so fails too. The check precedes OK, so
            // a tick that did not take is never confirmed.
            ASSERT_EQ(grid->item(r, 2) ? grid->item(r, 2)->text() : QString(), QStringLiteral("True")) << caption.toStdString();
            click(config->OK_Button);
            return;
        }
    ADD_FAILURE() << "no option " << caption.toStdString();
    config->close();
}

} // namespace newcomer
