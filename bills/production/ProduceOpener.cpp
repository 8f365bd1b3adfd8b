// The production family's registration with the bill opener.
#include "bills/framework/BillOpener.h"
#include "bills/production/uBill_Produce.h"
#include "bills/trade/SellBuyBills.h"

using namespace ycb::bills;

void InstallProduceBills()
{
    // The failure reports and the right test the trading bills install serve this family too.
    InstallSellBuyBills();
    RegisterFamilyOpener(BillFamily::Production, [](const BillOpenRequest& r) {
        OpenProduceBill(r.billType, r.billId, r.state == QLatin1Char('D') ? QLatin1Char('D') : QLatin1Char('B'), r.mode,
                        [cb = r.onChange](TfrmBaseBillForm*, int, int, int) {
                            if (cb)
                                cb();
                        });
    });
}
