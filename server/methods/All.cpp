/*
 * Registers the server's method groups by calling one function per group in a fixed order. That
 * order is part of the behaviour: a group that wraps the handler of another needs it to be
 * registered already, so the general bill groups come before the money bills, the ledger, the
 * orders and the till. The groups share no data here and return nothing, so the sequence of calls
 * is all that links them. Before moving a call, check the notes beside the calls below.
 */
#include "server/core/Method.h"

namespace server {

// The groups are declared by hand instead of through headers. A misspelt name therefore still
// compiles and shows up only when the program is linked. A new group needs two entries, a
// declaration here and a call in registerAllMethods; with the declaration alone, nothing here runs
// it.
void registerConnectionMethods();
void registerSqlMethods();
void registerAccountSetMethods();
void registerCoreMethods();
void registerShellMethods();
void registerAdminToolMethods();
void registerFormsMethods();
void registerMasterDataMethods();
void registerSubjectBranchGroupMethods();
void registerPartnerMethods();
void registerMallMethods();
void registerGoodsMethods();
void registerGoodsBatchCloudMethods();
void registerBillMethods();
void registerSelectMethods();
void registerBillFrameMethods();
void registerTradeCheckMethods();
void registerStockQueryMethods();
void registerStockReportMethods();
void registerConsignmentStockMethods();
void registerStockSerialMethods();
void registerOffBookStockMethods();
void registerLookupMethods();
void registerBillSourceMethods();
void registerPromotionMethods();
void registerBillProcessMethods();
void registerBillEntryMethods();
void registerMemoMethods();
void registerBillMemoMethods();
void registerCallerIdMethods();
void registerBillPayNumberMethods();
void registerMemberCardMethods();
void registerCardBillMethods();
void registerCardManageMethods();
void registerCardEditorMethods();
void registerColorSizeMethods();
void registerPaySignMethods();
void registerSmsMethods();
void registerCarRecordMethods();
void registerPriceMethods();
void registerClientWareCodeMethods();
// The order of these declarations carries no meaning. This group stands among the later ones here,
// yet it is called right after the stock queries, since it has to precede the till.
void registerStockAlarmMethods();
void registerAlarmBookMethods();
void registerPrintDataMethods();
void registerOpenBooksMethods();
void registerPeriodWorkMethods();
void registerSysOptionMethods();
void registerScaleMethods();
void registerAuditSetupMethods();
void registerBillNumberingMethods();
void registerOpeningMethods();
void registerUserMethods();
void registerServiceBillMethods();
void registerRepairMasterMethods();
void registerRepairRecordMethods();
void registerRepairVehicleMethods();
void registerRepairOrderMethods();
void registerRepairSaveMethods();
void registerRepairStepMethods();
void registerRepairQueryMethods();
void registerRepairStatsMoreMethods();
void registerRepairProgressMethods();
void registerRepairExpenseMethods();
void registerRepairFreeItemMethods();
void registerRepairStaffMethods();
void registerRepairAssayMethods();
void registerRepairClaimStatMethods();
void registerRepairInsureStatMethods();
void registerRepairPartsMethods();
void registerRepairRemarkMethods();
void registerRepairWorkshopMethods();
void registerRepairQuickMethods();
void registerBillRowMethods();
void registerEntryCheckMethods();
void registerProductionMethods();
void registerStocktakeMethods();
// Kept apart from registerStocktakeMethods because the two are called at different points: the
// main stock-taking group before the money bills, this one only after the orders and the till.
void registerStocktakeStateMethod();
void registerMoneyBillMethods();
void registerLedgerMethods();
void registerAttachmentMethods();
void registerJournalMethods();
void registerAnalysisMethods();
void registerStatisticsMethods();
void registerSalesStatsMoreMethods();
void registerSalesPeripheryMethods();
void registerSalesReportMethods();
void registerSalesCostMethods();
void registerInquiryCompareMethods();
void registerDraftPriceMethods();
void registerInvoicingMethods();
void registerReceivableMethods();
void registerMoneyQueryMethods();
void registerMoneyReportMethods();
void registerCloudSyncMethods();
void registerOfflineMethods();
void registerDemoSetMethods();
void registerPrintServerMethods();
void registerSalaryMethods();
void registerChainMethods();
void registerChainFileMethods();
namespace orders { void registerOrderMethods(); }
namespace retailtill { void registerRetailTillMethods(); }
namespace retailsettle { void registerRetailSettleMethods(); }
namespace tillcards { void registerTillCardMethods(); }

// Runs the groups one after another on the caller's thread. Each group is called once, and an
// exception from one would leave those after it unregistered, as nothing is caught here.
void registerAllMethods()
{
    registerConnectionMethods();
    registerSqlMethods();
    registerAccountSetMethods();
    registerCoreMethods();
    registerShellMethods();
    registerAdminToolMethods();
    registerFormsMethods();
    registerMasterDataMethods();
    registerSubjectBranchGroupMethods();
    registerPartnerMethods();
    registerMallMethods();
    registerGoodsMethods();
    registerGoodsBatchCloudMethods();
    // Must stay ahead of the money bills, the orders and the till's masters, which wrap saves that
    // have to exist by then.
    registerBillMethods();
    registerSelectMethods();
    registerBillFrameMethods();
    registerTradeCheckMethods();
    registerStockQueryMethods();
    // Before the till, which hands on the calls of 1123 that are no real-name check.
    registerStockAlarmMethods();
    registerAlarmBookMethods();
    registerStockReportMethods();
    registerConsignmentStockMethods();
    registerStockSerialMethods();
    registerOffBookStockMethods();
    registerLookupMethods();
    registerBillSourceMethods();
    registerPromotionMethods();
    // Two later groups depend on this position: the journal adds the posted state of 1114 beside
    // the drafts, and the receivables add the partner form of 1032.
    registerBillEntryMethods();
    registerMemoMethods();
    registerBillMemoMethods();
    registerCallerIdMethods();
    registerMemberCardMethods();
    registerCardBillMethods();
    registerCardManageMethods();
    registerCardEditorMethods();
    // Declared ahead of the bill entry but called after it and after the card groups. Go by the
    // sequence here, not by the declarations, when working out which handler is registered first.
    registerBillProcessMethods();
    registerColorSizeMethods();
    registerBillPayNumberMethods();
    registerPaySignMethods();
    registerSmsMethods();
    registerCarRecordMethods();
    registerPriceMethods();
    registerClientWareCodeMethods();
    registerPrintDataMethods();
    registerUserMethods();
    registerServiceBillMethods();
    registerOpenBooksMethods();
    registerPeriodWorkMethods();
    registerSysOptionMethods();
    registerScaleMethods();
    registerAuditSetupMethods();
    registerBillNumberingMethods();
    registerOpeningMethods();
    // The repair groups run as one block, after the general bill groups and before the first group
    // that is noted as wrapping a save.
    registerRepairMasterMethods();
    registerRepairRecordMethods();
    registerRepairVehicleMethods();
    registerRepairOrderMethods();
    registerRepairSaveMethods();
    registerRepairStepMethods();
    registerRepairQueryMethods();
    registerRepairStatsMoreMethods();
    registerRepairProgressMethods();
    registerRepairExpenseMethods();
    registerRepairFreeItemMethods();
    registerRepairStaffMethods();
    registerRepairAssayMethods();
    registerRepairClaimStatMethods();
    registerRepairInsureStatMethods();
    registerRepairPartsMethods();
    registerRepairRemarkMethods();
    registerRepairWorkshopMethods();
    registerRepairQuickMethods();
    registerBillRowMethods();
    registerEntryCheckMethods();
    registerProductionMethods();
    // Registers the main stock-taking group only; its handling of 1047 follows once the orders are
    // in place.
    registerStocktakeMethods();
    registerAttachmentMethods();
    // After the bill methods: the money bills' master wraps the common save.
    registerMoneyBillMethods();
    // After the money bills: the ledger form of 1066 wraps theirs.
    registerLedgerMethods();
    // After the bill methods: the order types' saves wrap their handlers.
    orders::registerOrderMethods();
    // The till's masters wrap the save of the other bills.
    retailtill::registerRetailTillMethods();
    retailsettle::registerRetailSettleMethods();
    tillcards::registerTillCardMethods();
    // After the order methods: 1047 on a stock-taking bill.
    registerStocktakeStateMethod();
    // After the bill-entry methods: the posted state of 1114 beside their drafts.
    registerJournalMethods();
    // From here on only the receivables note a dependency. A group added here can still wrap a
    // handler of the groups above, but one that others wrap belongs further up.
    registerAnalysisMethods();
    registerStatisticsMethods();
    registerSalesStatsMoreMethods();
    registerSalesPeripheryMethods();
    registerSalesReportMethods();
    registerSalesCostMethods();
    registerInquiryCompareMethods();
    registerDraftPriceMethods();
    registerInvoicingMethods();
    // After the bill-entry methods: the partner form of 1032 beside the opening stock lines.
    registerReceivableMethods();
    registerMoneyQueryMethods();
    registerMoneyReportMethods();
    registerCloudSyncMethods();
    registerOfflineMethods();
    registerDemoSetMethods();
    registerPrintServerMethods();
    registerSalaryMethods();
    registerChainMethods();
    registerChainFileMethods();
}

} // namespace server
