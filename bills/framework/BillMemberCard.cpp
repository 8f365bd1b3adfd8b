// The member-card commands of the bill form: reading a card onto the bill, its discount and the
// stored-value payment.
#include "bills/framework/BaseBillForm.h"

#include <QtGui/QAction>

void TfrmBaseBillForm::InstallMemberCardCommands()
{
    connect(tbDiscountCard, &QAction::triggered, this, [this] { tbDiscountCardClick(4); });
    connect(tbSaveValueCard, &QAction::triggered, this, [this] { tbDiscountCardClick(5); });
}

void TfrmBaseBillForm::tbDiscountCardClick(int tag)
{
    QAction* item = tag == 5 ? tbSaveValueCard : tbDiscountCard;
    if (!tbMemberCard || !tbMemberCard->isEnabled() || !tbMemberCard->isVisible() || !item ||
        !item->isEnabled() || !item->isVisible())
        return;
}
