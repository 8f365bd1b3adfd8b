// The order family's registration with the bill opener.
#include "bills/framework/BillOpener.h"
#include "bills/order/OrderBills.h"
#include "bills/order/uBill_OrderForm.h"
#include "bills/trade/SellBuyBills.h"

using namespace ycb::bills;

void InstallOrderBills()
{
    static bool wrapped = false;
    if (!wrapped) {
        wrapped = true;
        // There is no auto-parts order window: its order items open this one.
        NewBillProc = [previous = NewBillProc](QObject* client, int billType, int variant) {
            if (variant == 1 && GetBillFamily(billType) == BillFamily::Order)
                variant = 0;
            return previous(client, billType, variant);
        };
    }
    // The failure reports and the right test the trading bills install serve this family too.
    InstallSellBuyBills();
    RegisterFamilyOpener(BillFamily::Order, [](const BillOpenRequest& r) {
        OpenOrderBill(r.billType, r.billId, r.state, r.mode, [cb = r.onChange](TfrmBaseBillForm*, int, int, int) {
            if (cb)
                cb();
        });
    });
}
