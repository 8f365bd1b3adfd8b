#include "server/core/Method.h"

namespace server {

void registerConnectionMethods();
void registerSqlMethods();
void registerAccountSetMethods();
void registerCoreMethods();
void registerShellMethods();
void registerFormsMethods();
void registerMasterDataMethods();
void registerGoodsMethods();
void registerBillMethods();
void registerSelectMethods();
void registerBillFrameMethods();
void registerTradeCheckMethods();
void registerStockQueryMethods();
void registerStockReportMethods();
void registerLookupMethods();
void registerBillSourceMethods();
void registerPromotionMethods();
void registerBillProcessMethods();
void registerBillEntryMethods();
void registerBillPayNumberMethods();
void registerMemberCardMethods();
void registerColorSizeMethods();
void registerPaySignMethods();
void registerPrintDataMethods();
void registerOpenBooksMethods();
void registerUserMethods();

void registerAllMethods()
{
    registerConnectionMethods();
    registerSqlMethods();
    registerAccountSetMethods();
    registerCoreMethods();
    registerShellMethods();
    registerFormsMethods();
    registerMasterDataMethods();
    registerGoodsMethods();
    registerBillMethods();
    registerSelectMethods();
    registerBillFrameMethods();
    registerTradeCheckMethods();
    registerStockQueryMethods();
    registerStockReportMethods();
    registerLookupMethods();
    registerBillSourceMethods();
    registerPromotionMethods();
    registerBillEntryMethods();
    registerMemberCardMethods();
    registerBillProcessMethods();
    registerColorSizeMethods();
    registerBillPayNumberMethods();
    registerPaySignMethods();
    registerPrintDataMethods();
    registerUserMethods();
    registerOpenBooksMethods();
}

} // namespace server
