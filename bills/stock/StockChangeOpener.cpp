// The stock adjustment family's registration with the bill opener.
#include "bills/framework/BillOpener.h"
#include "bills/stock/uBill_StockChange.h"
#include "bills/trade/SellBuyBills.h"

using namespace ycb::bills;

int& LastPostedBillID()
{
    static int id = 0;
    return id;
}

void InstallStockChangeBills()
{
    static bool wrapped = false;
    if (!wrapped) {
        wrapped = true;
        // The auto-parts stock adjustment items open this window until they have their own.
        NewBillProc = [previous = NewBillProc](QObject* client, int billType, int variant) {
            if (variant == 1 && GetBillFamily(billType) == BillFamily::StockChange)
                variant = 0;
            return previous(client, billType, variant);
        };
    }
    // The failure reports and the right test the trading bills install serve this family too.
    InstallSellBuyBills();
    RegisterFamilyOpener(BillFamily::StockChange, [](const BillOpenRequest& r) {
        OpenStockChangeBill(r.billType, r.billId, r.state == QLatin1Char('D') ? QLatin1Char('D') : QLatin1Char('B'), r.mode,
                            [cb = r.onChange](TfrmBaseBillForm*, int, int, int) {
                                if (cb)
                                    cb();
                            });
    });
}
