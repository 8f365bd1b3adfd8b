// The money bill family's registration with the bill opener.
#include "bills/framework/BillOpener.h"
#include "bills/money/uBillAccountVoucher.h"
#include "bills/money/uBillMoneyExes.h"
#include "bills/trade/SellBuyBills.h"

using namespace ycb::bills;

void InstallMoneyBills()
{
    static bool wrapped = false;
    if (!wrapped) {
        wrapped = true;
        // The auto-parts money items open this window until they have their own.
        NewBillProc = [previous = NewBillProc](QObject* client, int billType, int variant) {
            if (variant == 1 && (GetBillFamily(billType) == BillFamily::Money || GetBillFamily(billType) == BillFamily::Voucher))
                variant = 0;
            return previous(client, billType, variant);
        };
    }
    // The failure reports and the right test the trading bills install serve this family too.
    InstallSellBuyBills();
    RegisterFamilyOpener(BillFamily::Money, [](const BillOpenRequest& r) {
        OpenMoneyBill(r.billType, r.billId, r.state == QLatin1Char('D') ? QLatin1Char('D') : QLatin1Char('B'), r.mode,
                      [cb = r.onChange](TfrmBaseBillForm*, int, int, int) {
                          if (cb)
                              cb();
                      });
    });
    RegisterFamilyOpener(BillFamily::Voucher, [](const BillOpenRequest& r) {
        OpenAccountVoucher(r.billType, r.billId, r.state == QLatin1Char('D') ? QLatin1Char('D') : QLatin1Char('B'), r.mode,
                           [cb = r.onChange](TfrmBaseBillForm*, int, int, int) {
                               if (cb)
                                   cb();
                           });
    });
}
