// The member card on a trading bill: member prices of a filled row, the stored-value payment
// charged around the post, and the 会员信息 print set.
#include "bills/trade/uBill_SellBuy.h"
#include "bills/framework/BillPrintData.h"

#include "bills/trade/TradeCalls.h"
#include "bills/trade/uBillMultiPayMode.h"
#include "controls/edit/ExEdit.h"
#include "controls/grid/StringExGrid.h"
#include "controls/print/PrintTypes.h"
#include "core/login/SysParams.h"
#include "core/server/ClientDataSet.h"
#include "core/util/NumberUtils.h"
#include "masterdata/select/SelectRules.h"
#include "masterdata/cards/CardReader.h"
#include "masterdata/cards/MemberPrices.h"
#include "online/sms/uEditSMSSendSmall.h"

#include <cmath>

namespace {

// Sales pay from the card, returns give back to it.
double cardSign(int billType)
{
    switch (billType) {
    case 116: case 118: case 227: return 1.0;
    default: return -1.0;
    }
}

} // namespace

// Works on a filled row: both lookups start from the price and discount already in its cells. With
// option 39 the written discount is the old one times the card's, so a second call on the same row
// would multiply it again.
void TfrmBillSellBuy::ApplyMemberCardToRow(int row)
{
    // The cast turns a negative row into a huge number, so the one comparison rejects it too.
    if (!(VIPDiscFlag || VIPSaveFlag) || CardID() <= 0 || size_t(row) >= BillRows.size())
        return;
    const ycb::bills::BillRow& r = BillRows[size_t(row)];
    const qint64 card = CardID();
    const double price = ycb::members::GetMemberWarePrice(card, r.SelfID, r.UnitID, 0, ParseFloat(Cell(sbcol::Price, row)));
    SetCell(sbcol::Price, row, RoundByKindText(dkPrice, price));
    const double current = ParseFloat(Cell(sbcol::Discount, row));
    // The lookup is fed a percentage and the cell holds a fraction: 0.9 goes in as 90, and an
    // answer of 85 comes back as 0.85.
    const double wareDiscount = ycb::members::GetMemberWarePrice(card, r.SelfID, r.UnitID, 1, current * 100) / 100;
    const double d = MinNonZero(wareDiscount, VIPDisCount / 100);
    // The member price is already written at this point; only the discount is left alone for a
    // special price row or a card discount of 1.
    if (r.SpecialPrice == 1 || std::fabs(d - 1) < 0.000001)
        return;
    // Here the discounts multiply: 0.9 in the cell and 0.95 from the card give 0.855.
    if (SysOption(39)) {
        SetCell(sbcol::Discount, row, RoundByKindText(dkDiscount, current * d));
    } else {
        // A time promotion's discount competes with the card's; without one the card's holds.
        const double promotion = extra(row).PromotionIndex > 0 ? current : 0.0;
        SetCell(sbcol::Discount, row, RoundByKindText(dkDiscount, MinNonZero(promotion, d)));
    }
}

void TfrmBillSellBuy::FillMultiPayGrid()
{
    if (MultiPayGrid)
        EditBillMultiPay(GetBillSelectFilter(QLatin1Char('A'), BillType, 0), OpenMode == QLatin1Char('E'), false,
                         *MultiPayGrid);
}

double TfrmBillSellBuy::CardExtraIncome() const
{
    return BillType == 121 ? IncomeTotal : 0.0;
}

double TfrmBillSellBuy::CardPaymentAmount() const
{
    if (!MultiPayGrid || AdvanceReceiptRow <= 0)
        return 0;
    // A cell of 200 gives 200 on type 116 and -200 on a type outside the list in cardSign.
    return ParseFloat(MultiPayGrid->Cells(2, AdvanceReceiptRow)) * cardSign(BillType);
}

// Hands the signed amount back through cardAmount so that RefundStoredValueCard can send its
// negation. It is set before the card call, so it may be non-zero even when the result is false.
bool TfrmBillSellBuy::ChargeStoredValueCard(double& cardAmount)
{
    cardAmount = 0;
    if (!VIPSaveFlag)
        return true;
    // Without multi-payment the grid is filled here. The row search has to follow the fill,
    // because CardPaymentAmount reads the row it finds.
    if (!MultiPay) {
        FillMultiPayGrid();
        AdvanceReceiptRow = FindAdvanceReceiptRow();
    }
    cardAmount = CardPaymentAmount();
    return ycb::members::ApplyIcCardPayment(edtCardNO->text().trimmed(), cardAmount);
}

// Reads the card number from the edit again, so that text must not change between charge and
// refund.
void TfrmBillSellBuy::RefundStoredValueCard(double cardAmount)
{
    if (VIPSaveFlag && std::fabs(cardAmount) > 0.00001)
        ycb::members::ApplyIcCardPayment(edtCardNO->text().trimmed(), -cardAmount);
}

void TfrmBillSellBuy::NotifyCardHolder()
{
    // The stored-value flag wins when both are set. The amount goes out unsigned, whichever way
    // the money moved.
    if (VIPSaveFlag)
        SendMemberCardSms(2, VIPCardID, 1, TotalWithTax, std::fabs(CardPaymentAmount()), 0);
    else if (VIPDiscFlag)
        SendMemberCardSms(1, VIPCardID, 1, TotalWithTax, TotalWithTax, 0);
}

std::unique_ptr<TPrintTable> TfrmBillSellBuy::CreateMemberCardPrintSet()
{
    if (CardID() <= 0)
        return nullptr;
    ycb::members::TCardPointLines lines;
    for (int row = 1; row < GridRowCount() && size_t(row) < BillRows.size(); ++row) {
        if (BillRows[size_t(row)].SelfID.isEmpty())
            continue;
        lines.append({BillRows[size_t(row)].SelfID, ParseFloat(Cell(sbcol::Qty, row)), ParseFloat(Cell(sbcol::TaxAmount, row))});
    }
    // The stored amount is printed only with multi-payment on; otherwise it is 0.
    const double stored = VIPSaveFlag && MultiPay ? std::fabs(CardPaymentAmount()) : 0.0;
    std::unique_ptr<TClientDataSet> data =
        ycb::members::GetMemberCardPrintData(BillState == QLatin1Char('D'), 0, CardID(), lines, stored);
    return data ? ycb::bills::PrintTableFromDataSet(*data) : nullptr;
}
