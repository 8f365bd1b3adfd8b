// The service bill's registration with the bill opener.
#include "bills/framework/BillOpener.h"
#include "bills/service/uBill_ServiceCall.h"
#include "bills/trade/SellBuyBills.h"

using namespace ycb::bills;

void InstallServiceCallBills()
{
    // The failure reports and the right test the trading bills install serve this bill too.
    InstallSellBuyBills();
    RegisterFamilyOpener(BillFamily::Service, [](const BillOpenRequest& r) {
        OpenServiceCallBill(r.billType, r.billId, [cb = r.onChange](TfrmBaseBillForm*, int, int, int) {
            if (cb)
                cb();
        });
    });
}
