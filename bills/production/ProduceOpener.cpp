// The production family's registration with the bill opener.
#include "bills/framework/BillOpener.h"
#include "bills/production/uBill_Produce.h"
#include "bills/trade/SellBuyBills.h"

using namespace ycb::bills;

void InstallProduceBills()
{
    static bool wrapped = false;
    if (!wrapped) {
        wrapped = true;
        // The auto-parts production item opens this window until it has its own.
        NewBillProc = [previous = NewBillProc](QObject* client, int billType, int variant) {
            if (variant == 1 && GetBillFamily(billType) == BillFamily::Production)
                variant = 0;
            return previous(client, billType, variant);
        };
    }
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
