// The service bill's registration with the bill opener, and the service record lists' dialogs.
#include "bills/framework/BillOpener.h"
#include "bills/service/uBill_ServiceCall.h"
#include "bills/service/uEditAfterSaleService.h"
#include "bills/service/uEditCallService.h"
#include "bills/service/uQueryCallService.h"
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
    TfrmQueryCallService::RegisterRecordDialog(QLatin1Char('C'), EditComplaintRecord);
    TfrmQueryCallService::RegisterRecordDialog(QLatin1Char('B'), EditProductProblemRecord);
    TfrmQueryCallService::RegisterRecordDialog(QLatin1Char('S'), EditAfterSaleRecord);
}
