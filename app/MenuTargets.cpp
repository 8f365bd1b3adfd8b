#include "app/MenuTargets.h"

#include "admin/period/PeriodDialogs.h"
#include "admin/period/uEditBillNumberMode.h"
#include "admin/period/uQueryBillAuditingSet.h"
#include "admin/options/SystemConfig.h"
#include "admin/options/SystemConfig_VS.h"
#include "admin/CustomSettings.h"
#include "admin/tools/AdminTools.h"
#include "queries/money/uQueryFinancePortSetup.h"
#include "admin/salary/uEditSalaryProjectDefine.h"
#include "admin/salary/uQueryPersonalSalaryInput.h"
#include "admin/salary/uQueryBaseSalarySet.h"
#include "admin/salary/uQueryPersonalFrameAnalysis.h"
#include "admin/salary/uQuerySalaryPrint.h"
#include "bills/entry/EntryLinks.h"
#include "bills/entry/lines/uSelectPrePrice.h"
#include "bills/framework/BaseBillForm.h"
#include "bills/framework/BillRelatedReports.h"
#include "bills/journal/uQueryFareCourse.h"
#include "bills/money/MoneyBills.h"
#include "queries/openings/OpeningShared.h"
#include "queries/openings/uQueryIniDataImport.h"
#include "queries/openings/uQueryIniStockEntrust.h"
#include "queries/openings/uQueryStockWareInit.h"
#include "queries/openings/uQueryWareStockBorrow.h"
#include "queries/openings/uQueryWareStockReplace.h"
#include "bills/order/OrderBills.h"
#include "bills/order/uQueryOrderSee.h"
#include "bills/production/uBill_ProdTemplet.h"
#include "bills/production/uQueryWareProdureTemplateList.h"
#include "bills/stocktake/uAutoCheckProfitLoss.h"
#include "bills/stocktake/uCheckProfitLossStat.h"
#include "bills/stocktake/uCheckTerminal.h"
#include "bills/stocktake/uQueryToolStockMaintain.h"
#include "bills/stocktake/uFilterStockCheckPrepare.h"
#include "bills/stocktake/uQueryStockCheckedBill.h"
#include "bills/service/uBill_ServiceCall.h"
#include "bills/service/uQueryCallService.h"
#include "bills/service/uQueryServiceComplexion.h"
#include "chain/uClientAllotAndBackChangeList.h"
#include "chain/uQueryAllotAssistManage.h"
#include "chain/uQueryAllotTask.h"
#include "chain/uQueryReadShopData.h"
#include "chain/uQueryShopAskAnaly.h"
#include "chain/uQueryShopPriceManage.h"
#include "chain/uQueryWarePeriodManage.h"
#include "chain/uShopConveyInterface.h"
#include "chain/uShopTransToAccess.h"
#include "forms/BaseForm.h"
#include "core/login/AppInfo.h"
#include "core/login/AppTitle.h"
#include "core/login/Rights.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "masterdata/BasicInfoList.h"
#include "masterdata/BasicInfoSimpleList.h"
#include "masterdata/BatchCreatePinYin.h"
#include "masterdata/PartnerDocs.h"
#include "masterdata/StockCapacitySetup.h"
#include "masterdata/SelectHooks.h"
#include "masterdata/select/uSelectBasic.h"
#include "members/manage/CardSetupDialogs.h"
#include "members/manage/CardTypeEditors.h"
#include "members/manage/uEditBasicVIPCard.h"
#include "members/manage/uEditCardAddMoney.h"
#include "members/manage/uEditIntegralDispose.h"
#include "members/manage/uEditIntegralSet.h"
#include "members/manage/uEditVIPCardNowSumto.h"
#include "members/manage/uQueryMemberCardLog.h"
#include "members/manage/uQueryMemberIntegrallStat.h"
#include "members/manage/uQuerySendCarStat.h"
#include "members/manage/uEditMemberFreeWareItem.h"
#include "members/manage/uQueryMemberFreeWare.h"
#include "members/manage/uQueryVIPBaseInfo.h"
#include "online/cloud/uAppServerSynchro.h"
#include "online/mall/uWeiXinShopSetup.h"
#include "online/records/CarRecord.h"
#include "online/supervision/uQueryClientSpuerviseNumber.h"
#include "online/sms/uEditSMSSendSmall.h"
#include "online/sms/uSetHttpSmsCenter.h"
#include "queries/analysis/uQueryAnalyseSellAndBuy.h"
#include "queries/statistics/uQueryBillStatisticsList.h"
#include "queries/statistics/uQueryAreaSaleStat.h"
#include "queries/statistics/uQueryDepSaleStat.h"
#include "queries/statistics/uQueryBuyAndSaleDayStat.h"
#include "queries/statistics/uQuerySaleInquiryAnalyse.h"
#include "queries/statistics/uQuerySalePreferentialStat.h"
#include "queries/statistics/uQueryUnsaleList.h"
#include "queries/statistics/uQueryWareWorkingDayReport.h"
#include "queries/statistics/uQueryDrawBarCompare.h"
#include "queries/statistics/uQueryGoodsSaleStat.h"
#include "queries/statistics/uQuerySalsDistrbutStat.h"
#include "queries/statistics/uQuerySalsYearMonthDayAnalyse.h"
#include "queries/statistics/uQuerySellWasteBook.h"
#include "queries/statistics/uQuerySingleWareClient.h"
#include "queries/statistics/uQueryWareSaleQtyLimit.h"
#include "queries/statistics/uQuerySalsCostList.h"
#include "queries/statistics/uQueryConsultBillStat.h"
#include "queries/statistics/uQueryEditDraftBillPrice.h"
#include "queries/statistics/uQuerySellBillStat.h"
#include "queries/statistics/uQueryInvoice.h"
#include "queries/statistics/uQueryUnitFareInstanceNubo.h"
#include "queries/statistics/uQuerySalsOrderList.h"
#include "queries/statistics/uQueryWareSaleStatList.h"
#include "queries/statistics/uQueryColorSizeSaleOrderBy.h"
#include "queries/statistics/uQueryDeficientCost.h"
#include "queries/statistics/uQuerySalsColorSizeDistrbutStat.h"
#include "queries/statistics/uQueryWarePricepopple.h"
#include "queries/ledgers/uQueryDetailAccountBook.h"
#include "queries/alarms/AlarmBookWindows.h"
#include "queries/alarms/StockAlarmWindows.h"
#include "queries/prices/uQueryBillMultiNumberManage.h"
#include "queries/prices/uQueryWareCustomerPrice.h"
#include "queries/prices/uQueryWarePriceManage.h"
#include "queries/money/uQueryAccountYearRep.h"
#include "queries/money/uQueryComeAndGoAnaly.h"
#include "queries/money/uQueryBalanceAccordBill.h"
#include "queries/money/uQueryMakeInvoice.h"
#include "queries/money/uQueryMoneyLinkWare.h"
#include "queries/money/uQuerySalsInvoiceStat.h"
#include "queries/money/uQueryReceivePayDateSect.h"
#include "queries/money/uQueryReplaceReceive.h"
#include "queries/receivables/ReceivableLinks.h"
#include "queries/receivables/uQueryAccountSubject.h"
#include "queries/receivables/uQueryClientReceivePay.h"
#include "queries/receivables/uQueryComeAndGoClientCollate.h"
#include "queries/receivables/uQueryDeptManageList.h"
#include "queries/receivables/uQueryAccountWasteBook.h"
#include "queries/receivables/uQueryCashDateReport.h"
#include "queries/receivables/uQueryComeClientReceiveAnalyse.h"
#include "queries/receivables/uQueryPersonnelCharge.h"
#include "queries/receivables/uQueryPersonnelReceiveCashStat.h"
#include "queries/receivables/uQueryYearChargeStat.h"
#include "queries/stock/StockStatus.h"
#include "queries/stock/uQueryGraphPositionCapacity.h"
#include "queries/stock/uQueryConsignmentStock.h"
#include "queries/stock/uQueryEntrustSelClient.h"
#include "queries/stock/uQueryOrderStockRep.h"
#include "queries/stock/uQueryStockColorSizeDistribute.h"
#include "queries/stock/uQueryStockWare.h"
#include "queries/stock/uQueryStockWareDistribute.h"
#include "queries/stock/uQueryStockWareInfoEquip.h"
#include "queries/stock/uQueryWareInfoPositionEquip.h"
#include "queries/stock/uQueryWareSelAndBuyChangeList.h"
#include "queries/stock/uQuerySerialNo.h"
#include "queries/stock/uQueryStockReplace.h"
#include "queries/stock/uQueryWareBlockTrackpas.h"
#include "queries/stock/uQueryWareOrderNumber.h"
#include "queries/userreports/uQueryUserSelfDesign.h"
#include "devices/PosDriver.h"
#include "devices/uSetupElectronicScale.h"
#include "devices/uSetupElectronicText.h"
#include "devices/uBasicWareBarcodePrint.h"
#include "devices/uIncomingCall.h"
#include "devices/uIncomingConfig.h"
#include "bills/trade/uBill_SellBuy.h"
#include "bills/entry/drafts/uQueryDraftBill.h"
#include "bills/entry/memo/uBasicInfoMemo.h"
#include "bills/entry/pictures/uBasicPicture.h"
#include "bills/framework/BillOpener.h"
#include "repair/AuxData_QX.h"
#include "repair/BasicInfoList_QX.h"
#include "repair/RepairPicker_QX.h"
#include "repair/SysPublic_QX.h"
#include "repair/order/RepairBillMenus_QX.h"
#include "repair/order/RepairBillOpener.h"
#include "repair/order/RepairOrderWindow_QX.h"
#include "retail/settlement/uQueryRetailAfterStat.h"
#include "retail/till/RetailTill.h"
#include "retail/till/uEditRetailConfigDlg.h"
#include "shell/uCheckLoginUser.h"
#include "retail/settlement/uQueryRetailAfterMergeInvoice.h"
#include "repair/queries/RepairQueryMenus.h"
#include "repair/queries/RepairStatsMoreMenus.h"
#include "repair/queries/uQueryBill_QX.h"
#include "repair/workshop/BillManage_QX.h"
#include "repair/workshop/Bill_QP_StockChange.h"
#include "repair/workshop/RepairRowOps_QX.h"
#include "retail/promotions/uQueryTimePromotion.h"
#include "shell/MainWindow.h"
#include "shell/MainWindow_QX.h"

#include <QApplication>
#include <QMdiArea>
#include <QTimer>
#include <QMdiSubWindow>

namespace {

// A list window in a frame of the main window: 退出 closes the list, and it goes with its frame.
void showListInFrame(TfrmMainWindow& main, QWidget* list)
{
    list->setAttribute(Qt::WA_DeleteOnClose);
    AddFormToMdiArea(list, main.MdiArea())->show();
}

// ShowBasicInfoList(rights module, kind letter, parent class, edition flag): the master-data list
// of the kind under that class, in the main window's MDI area.
void showBasicInfoList(TfrmMainWindow& main, const QStringList& args)
{
    const QString kind = args.value(1);
    if (kind.size() != 1)
        return;
    auto* list = new TfrmBasicInfo(args.value(0).toInt(), kind[0], args.value(2), args.value(3).toInt());
    if (!list->ShowBasicInfoData()) {
        delete list;
        return;
    }
    showListInFrame(main, list);
}

// ShowBasicInfoSimpleList(rights module, kind letter, root class): the list of a small kind.
void showBasicInfoSimpleList(TfrmMainWindow& main, const QStringList& args)
{
    const QString kind = args.value(1);
    if (kind.size() != 1)
        return;
    auto* list = new TfrmBasicInfoSimpleList(args.value(0).toInt(), kind[0], args.value(2));
    if (!list->OpenList()) {
        delete list;
        return;
    }
    showListInFrame(main, list);
}

// The related-report menus of the bill windows call these openers by name with the right number
// and the further arguments as text; an opener missing here leaves its item hidden.
void installBillRelatedReportOpeners()
{
    using ycb::bills::RelatedReportCall;
    auto add = [](const char* name, std::function<void(const RelatedReportCall&)> f) {
        ycb::bills::SetRelatedReportOpener(QString::fromLatin1(name), std::move(f));
    };
    auto ch = [](const RelatedReportCall& c, int i) { return c.args.value(i).isEmpty() ? QChar() : c.args.value(i).at(0); };
    auto num = [](const RelatedReportCall& c, int i) { return c.args.value(i).toInt(); };
    auto filterOf = [](const RelatedReportCall& c) {
        TFilterRecord f;
        f.BillType = c.filter.BillType;
        f.WareID = c.filter.WareID;
        f.ClientID = c.filter.ClientID;
        f.PersonID = c.filter.PersonID;
        f.StockID = c.filter.StockID;
        f.BranchID = c.filter.BranchID;
        return f;
    };
    add("ShowWareShelfLife", [num](const RelatedReportCall& c) { ShowWareShelfLife(c.rightNo, c.args.value(0), num(c, 1)); });
    add("ShowStockStatus", [num, ch](const RelatedReportCall& c) {
        ShowStockStatus(c.rightNo, num(c, 0) != 0, ch(c, 1), c.args.value(4), c.args.value(3), c.args.value(2));
    });
    add("ShowStockWareDistribute", [ch](const RelatedReportCall& c) { ShowStockWareDistribute(c.rightNo, ch(c, 0), c.args.value(1)); });
    add("ShowLendBorrowStock", [num](const RelatedReportCall& c) {
        ShowLendBorrowStock(c.rightNo, c.args.value(0), num(c, 1) != 0, c.args.value(2));
    });
    add("ShowWarePriceManage", [](const RelatedReportCall& c) { ShowWarePriceManage(c.rightNo, c.args.value(0)); });
    add("ShowStockCheckSheet", [num](const RelatedReportCall& c) { ShowStockCheckSheet(c.rightNo, num(c, 0), c.args.value(1)); });
    add("ShowWareCustomerPrice", [](const RelatedReportCall& c) { ShowWareCustomerPrice(c.rightNo, c.args.value(0), c.args.value(1)); });
    add("ShowWareMultiNumber", [](const RelatedReportCall& c) { ShowWareMultiNumber(c.rightNo, c.args.value(0)); });
    add("ShowStockWarning", [ch, num](const RelatedReportCall& c) { ShowStockWarning(c.rightNo, ch(c, 0), num(c, 1), c.args.value(2)); });
    add("ShowSellAndBuyAnalyse", [ch](const RelatedReportCall& c) { ShowSellAndBuyAnalyse(c.rightNo, ch(c, 0), c.args.value(1)); });
    add("ShowWareChangeList", [](const RelatedReportCall& c) { ShowWareChangeList(c.rightNo, c.args.value(0)); });
    add("ShowBillStatistics", [num](const RelatedReportCall& c) { ShowBillStatistics(c.rightNo, num(c, 0), QString()); });
    // 通用单据统计 of the consignment settlements: the settlement statistics of their mode.
    add("ShowConsignmentSettleStat", [num](const RelatedReportCall& c) {
        ShowConsignmentSettleStat(c.rightNo, num(c, 0), QString(), QString(), QString());
    });
    add("ShowWareSaleStatList", [ch](const RelatedReportCall& c) { ShowWareSaleStatList(c.rightNo, ch(c, 0), c.args.value(1)); });
    add("ShowSaleRanking", [ch](const RelatedReportCall& c) { ShowSaleRanking(c.rightNo, ch(c, 0), c.args.value(1)); });
    add("ShowDepartmentSaleStat", [](const RelatedReportCall& c) { ShowDepartmentSaleStat(c.rightNo, c.args.value(0)); });
    add("ShowSalePreferentialStat", [](const RelatedReportCall& c) { ShowSalePreferentialStat(c.rightNo, c.args.value(0), c.args.value(1)); });
    add("ShowWareWorkingDayReport", [](const RelatedReportCall& c) { ShowWareWorkingDayReport(c.rightNo, c.args.value(0)); });
    add("ShowGoodsSaleStat", [ch](const RelatedReportCall& c) { ShowGoodsSaleStat(c.rightNo, ch(c, 0), c.args.value(1)); });
    add("ShowSellWasteBook", [num](const RelatedReportCall& c) { ShowSellWasteBook(c.rightNo, num(c, 0), QString()); });
    add("ShowSaleDistributeStat", [](const RelatedReportCall& c) { ShowSaleDistributeStat(c.rightNo, QString()); });
    add("ShowClientProfitStat", [ch](const RelatedReportCall& c) {
        ShowClientProfitStat(c.rightNo, ch(c, 0), c.args.value(1), QStringLiteral("00000"), false);
    });
    add("ShowVirtualStock", [](const RelatedReportCall& c) { ShowVirtualStock(c.rightNo, c.args.value(0)); });
    add("ShowConsignmentStock", [num](const RelatedReportCall& c) { ShowConsignmentStock(c.rightNo, num(c, 0), c.args.value(1)); });
    add("ShowSerialNoStatus", [num](const RelatedReportCall& c) { ShowSerialNoStatus(c.rightNo, num(c, 0), c.args.value(1)); });
    add("ShowWareSerialNo", [num](const RelatedReportCall& c) { ShowWareSerialNo(c.rightNo, num(c, 0), c.args.value(1)); });
    add("ShowStockColorSizeDistribute", [ch](const RelatedReportCall& c) { ShowStockColorSizeDistribute(c.rightNo, ch(c, 0), c.args.value(1)); });
    add("ShowWarePriceWave", [ch](const RelatedReportCall& c) { ShowWarePriceWave(c.rightNo, ch(c, 0), c.args.value(1)); });
    add("ShowClientReceivePay", [ch](const RelatedReportCall& c) { ShowClientReceivePay(c.rightNo, ch(c, 0), c.args.value(1)); });
    add("ShowAccountAging", [num](const RelatedReportCall& c) { ShowAccountAging(c.rightNo, num(c, 0), c.args.value(1)); });
    add("ShowComeAndGoAnalyse", [](const RelatedReportCall& c) { ShowComeAndGoAnalyse(c.rightNo, c.args.value(0)); });
    add("ShowDepartmentFareDetail", [](const RelatedReportCall& c) { ShowDepartmentFareDetail(c.rightNo, c.args.value(0)); });
    add("ShowClientReceiveAnalyse", [ch](const RelatedReportCall& c) { ShowClientReceiveAnalyse(c.rightNo, ch(c, 0), c.args.value(1)); });
    add("ShowPersonnelReceivePay", [](const RelatedReportCall& c) { ShowPersonnelReceivePay(c.rightNo, c.args.value(0)); });
    add("ShowPersonnelChargeStat", [](const RelatedReportCall& c) { ShowPersonnelChargeStat(c.rightNo, c.args.value(0)); });
    add("ShowFareCourse", [ch, filterOf](const RelatedReportCall& c) { ShowFareCourse(c.rightNo, ch(c, 0), filterOf(c), c.blankId); });
    add("ShowDraftBills", [num, filterOf](const RelatedReportCall& c) { ShowDraftBills(c.rightNo, num(c, 0), filterOf(c), c.blankId); });
}

} // namespace

void RegisterMenuTargets()
{
    installBillRelatedReportOpeners();
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowBasicInfoList"), showBasicInfoList);
    // The entries of 自定义报表: the report file's window.
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowUserDefinedReport"), [](TfrmMainWindow&, const QStringList& a) {
        ShowUserDefinedReport(a.value(0).toInt(), a.value(1), a.value(2), a.value(3));
    });
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowBasicInfoSimpleList"), showBasicInfoSimpleList);
    // ShowProductionTemplateList(right, filter): 生产模板列表.
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowProductionTemplateList"), [](TfrmMainWindow&, const QStringList& args) {
        if (CheckRight(args.value(0).toInt(), 1, true))
            ShowProductionTemplateList(args.value(0).toInt(), QString(args.value(1)).remove(QLatin1Char('"')));
    });
    // 定制标题 and 定制导航图: the title is read again after its settings.
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowCustomTitle"), [](TfrmMainWindow& w, const QStringList&) {
        ShowCustomSoftTitle();
        w.setWindowTitle(GetAppTitle());
    });
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowCustomWeb"), [](TfrmMainWindow&, const QStringList&) { ShowCustomNavigate(); });
    // ShowProductionTemplate(mode, template ID, ...): the production template editor.
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowProductionTemplate"), [](TfrmMainWindow&, const QStringList& args) {
        ShowProductionTemplate(args.value(0, QStringLiteral("A")), args.value(1));
    });
    // ShowStockCheckSheet(right, mode, focus goods): the stock-check sheet, counting (0) or the
    // profit and loss view (1), after its options dialog.
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowStockCheckSheet"), [](TfrmMainWindow&, const QStringList& args) {
        QString focus = args.value(2);
        focus.remove(QLatin1Char('"'));
        ShowStockCheckSheet(args.value(0).toInt(), args.value(1).toInt(), focus);
    });
    // ShowFareCourse(right, mode, bill type, ask first, filter value): the journal of posted bills.
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowFareCourse"), [](TfrmMainWindow&, const QStringList& args) {
        TFilterRecord filter;
        filter.BillType = args.value(2).toInt();
        ShowFareCourse(args.value(0).toInt(), args.value(1).isEmpty() ? QLatin1Char('O') : args.value(1).front(), filter,
                       args.value(3) == QLatin1String("1") || args.value(3).compare(QLatin1String("true"), Qt::CaseInsensitive) == 0,
                       args.value(4));
    });
    // 单据对比 of a bill window picks a posted bill of any type; its 短信 and 钱箱 reach the SMS
    // window and the workstation's drawer.
    TfrmBaseBillForm::LineReportServices().pickBill = [](int& id, int& type) {
        return SelectFareCourseBill(405, QLatin1Char('O'), TFilterRecord(), false, id, type);
    };
    TfrmBaseBillForm::LineReportServices().sms = [](QWidget* form, TStringExGrid* grid, const QString& partner) {
        ShowSmsSend(form, grid, partner);
    };
    TfrmBaseBillForm::LineReportServices().cashDrawer = [] { TCashBox().OpenDrawer(); };
    // 打开 of a bill window picks one posted bill of the window's type from the journal.
    TfrmBaseBillForm::PostedBillPicker() = [](TfrmBaseBillForm*, int billType) {
        TFilterRecord filter;
        filter.BillType = billType;
        int id = 0, type = 0;
        return SelectFareCourseBill(405, QLatin1Char('O'), filter, false, id, type) ? id : 0;
    };
    // The snapshot check: its preparation and the stock-taking bill lists (mode 0 open, 1 history).
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowStockCheckPrepare"), [](TfrmMainWindow&, const QStringList&) { ShowStockCheckPrepare(); });
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowAutoCheckProfitLoss"), [](TfrmMainWindow&, const QStringList& args) {
        QString parent = args.value(1);
        parent.remove(QLatin1Char('"'));
        ShowAutoCheckProfitLoss(args.value(0).toInt(), parent, args.value(2).toInt());
    });
    // ShowCheckProfitLossStat(right, parent class): 盘点汇总统计分析.
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowCheckProfitLossStat"), [](TfrmMainWindow&, const QStringList& args) {
        if (CheckRight(args.value(0).toInt(), 1, true))
            ShowCheckProfitLossStat(args.value(0).toInt(), QString(args.value(1)).remove(QLatin1Char('"')));
    });
    // ShowToolStockMaintain(581, ""): 工具库维护.
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowToolStockMaintain"), [](TfrmMainWindow&, const QStringList& args) {
        if (CheckRight(args.value(0).toInt(), 1, true))
            ycb::stocktake::ShowToolStockMaintain(args.value(0).toInt());
    });
    // The stock-taking terminal's goods file and its counted data (right 573).
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowCheckTerminalExport"), [](TfrmMainWindow&, const QStringList&) {
        if (CheckRight(573, 1, true))
            ycb::stocktake::ShowCheckTerminalExport();
    });
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowCheckTerminalImport"), [](TfrmMainWindow&, const QStringList&) {
        if (CheckRight(573, 1, true))
            ycb::stocktake::ShowCheckTerminalImport();
    });
    // The SMS gateway's settings; the query windows' 短信 opens the compose window over their grid.
    // The unit of a mall column's goods row.
    SetWareUnitPicker([](const QString& wareId, QString& unitId, QString& unitName) {
        int unitNo = 0;
        double rate = 0, price = 0, retail = 0, cost = 0;
        QString barcode;
        return SelectWareUnit(115, wareId, QString(), unitNo, unitId, unitName, rate, price, retail, cost, barcode);
    });
    // 货位分布 of the selection dialog.
    SetWareStockByPositionViewer([](const QString& stockId, const QString& goodsId, const QString& goodsName, const QString& companyId) {
        ShowWareStockByPosition(stockId, goodsId, goodsName, QString(), QString(), companyId);
    });
    // The goods dialog's stock page: its stock per warehouse.
    SetWareStockByWarehouseLoader(LoadWareStockByWarehouse);
    // ShowClientSpuerviseNumber(right, filter): the partners' drug-supervision numbers; the
    // supervision platform's certificate settings.
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowClientSpuerviseNumber"), [](TfrmMainWindow&, const QStringList& args) {
        ycb::supervision::ShowClientSpuerviseNumber(args.value(0).toInt(), QString(args.value(1)).remove(QLatin1Char('"')));
    });
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowSpuerviseCertSetup"), [](TfrmMainWindow&, const QStringList&) {
        ycb::supervision::ShowSpuerviseCertSetup();
    });
    // APP数据同步: the mobile-app cloud's settings and manual runs.
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowAppServerSynchro"), [](TfrmMainWindow&, const QStringList&) {
        ycb::cloud::ShowAppServerSynchro();
    });
    // ShowWeiXinShopSetup(kind): the WeChat mall's defaults (1 the mall tab, 2 the member tab).
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowWeiXinShopSetup"), [](TfrmMainWindow&, const QStringList& args) {
        ycb::mall::ShowWeiXinShopSetup(args.value(0).toInt());
    });
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowSetHttpSmsCenter"), [](TfrmMainWindow&, const QStringList&) {
        ShowSmsGatewaySetup();
    });
    SetQuerySmsSender([](TfrmBaseQueryForm& w) { ShowSmsSend(nullptr, w.MainGrid, QString()); });
    SetBasicInfoGroupSms([](TStringExGrid* grid) { ShowGroupSmsSend(grid); });
    // ShowMemberCardList(right, view letter, 0): the member card management list.
    ycb::members::CardListOpeners().groupSms = [](TStringExGrid* grid) { ShowGroupSmsSend(grid); };
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowMemberCardList"), [](TfrmMainWindow&, const QStringList& args) {
        const QString view = QString(args.value(1)).remove(QLatin1Char('"'));
        if (view.size() == 1)
            ycb::members::ShowMemberCardList(args.value(0).toInt(), view.front());
    });
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowPointsSetup"), [](TfrmMainWindow&, const QStringList&) {
        ycb::members::ShowPointsSetup();
    });
    // ShowStoredValueLog / ShowPointsLog(right, card number): the card log of a period; the card
    // list's 日志 opens the stored-value log of its card.
    ycb::members::CardListOpeners().storedValueLog = [](int right, const QString& cardNo) { ycb::members::ShowStoredValueLog(right, cardNo); };
    ycb::members::CardListOpeners().spendingInit = [](const QString& cardNo) { ycb::members::ShowSpendingInit(cardNo); };
    // ShowMemberCardEditor(card number, row, mode letter, 0): issue (A, right 320), modify (M, 323)
    // or recycle (F, 331);
    // the card list opens it for 增加, 修改 and 补卡 with its selected card.
    ycb::members::CardListOpeners().cardEditor = [](const QString& cardNo, int recNo, QChar mode, TClientDataSet& rows) {
        return ycb::members::ShowMemberCardEditor(cardNo, recNo, mode, &rows);
    };
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowMemberCardEditor"), [](TfrmMainWindow&, const QStringList& args) {
        const QString mode = QString(args.value(2)).remove(QLatin1Char('"'));
        if ((mode == QLatin1String("A") && CheckRight(320, 1, true)) || (mode == QLatin1String("M") && CheckRight(323, 1, true))
            || (mode == QLatin1String("F") && CheckRight(331, 1, true)))
            ycb::members::ShowMemberCardEditor(QString(args.value(0)).remove(QLatin1Char('"')), 1, mode.front(), nullptr);
    });
    // The card type editor's scheme pages pick repair items.
    ycb::members::RepairItemPicker() = [](int& repairId, QString& name) {
        TBaseArray_QX picks;
        if (!SelectBasic_QX(QLatin1Char('J'), nullptr, 1, picks) || picks.isEmpty())
            return false;
        repairId = picks.front().IndexID;
        name = picks.front().LongName;
        return true;
    };
    ycb::members::WorkTypeNameLister() = [] {
        QStringList names;
        if (TClientDataSet* data = LoadBasicInfo_QX(QStringLiteral("WorkTypeInfo")))
            if (data->Active() && data->FindField(QStringLiteral("工种名称")))
                for (data->First(); !data->Eof(); data->Next())
                    names << data->FieldByName(QStringLiteral("工种名称")).AsString().trimmed();
        return names;
    };
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowStoredValueLog"), [](TfrmMainWindow&, const QStringList& args) {
        if (CheckRight(args.value(0).toInt(), 1, true))
            ycb::members::ShowStoredValueLog(args.value(0).toInt(), QString(args.value(1)).remove(QLatin1Char('"')));
    });
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowPointsLog"), [](TfrmMainWindow&, const QStringList& args) {
        if (CheckRight(args.value(0).toInt(), 1, true))
            ycb::members::ShowPointsLog(args.value(0).toInt(), QString(args.value(1)).remove(QLatin1Char('"')));
    });
    // ShowMemberFreeItemEdit("", mode): the free counts of one card raised (A, right 339) or lowered (D, 340).
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowMemberFreeItemEdit"), [](TfrmMainWindow&, const QStringList& args) {
        const QString mode = QString(args.value(1)).remove(QLatin1Char('"')).trimmed();
        if (mode.size() == 1 && CheckRight(mode == QLatin1String("D") ? 340 : 339, 1, true))
            ycb::members::ShowMemberFreeItemEdit(QString(args.value(0)).remove(QLatin1Char('"')), mode.front());
    });
    // ShowMemberFreeItemQuery(right, view): 计次商品消费统计 (L) and 计次商品消费明细 (C).
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowMemberFreeItemQuery"), [](TfrmMainWindow&, const QStringList& args) {
        const QString view = QString(args.value(1)).remove(QLatin1Char('"')).trimmed();
        if (view.size() == 1 && CheckRight(args.value(0).toInt(), 1, true))
            ycb::members::ShowMemberFreeItemQuery(args.value(0).toInt(), view.front());
    });
    // ShowCardIssueStat(right, ""): 发卡统计表.
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowCardIssueStat"), [](TfrmMainWindow&, const QStringList& args) {
        if (CheckRight(args.value(0).toInt(), 1, true))
            ycb::members::ShowCardIssueStat(args.value(0).toInt());
    });
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowPointsQuery"), [](TfrmMainWindow&, const QStringList& args) {
        if (CheckRight(args.value(0).toInt(), 1, true))
            ycb::members::ShowPointsQuery(args.value(0).toInt());
    });
    // ShowPointsAdjust(mode, card number): the points adjustment of one card.
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowPointsAdjust"), [](TfrmMainWindow&, const QStringList& args) {
        ycb::members::ShowPointsAdjust(args.value(0).toInt(), QString(args.value(1)).remove(QLatin1Char('"')));
    });
    // The till's card panel and points tool open the same windows.
    InstallTillCardWindows([](const QString& cardNo, QChar mode) { ycb::members::ShowMemberCardEditor(cardNo, 1, mode, nullptr); },
                           [](int mode, const QString& cardNo) { ycb::members::ShowPointsAdjust(mode, cardNo); });
    InstallTillScreenLock([] { return ConfirmUserPassword(); });
    // The site's card parameters are the administrator's (right 0); the reader is this workstation's.
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowCardPasswordSetup"), [](TfrmMainWindow&, const QStringList&) {
        if (CheckRight(0, 1, true))
            ycb::members::ShowCardPasswordSetup();
    });
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowCardReaderSetup"), [](TfrmMainWindow&, const QStringList&) {
        if (CheckRight(321, 1, true))
            ycb::members::ShowCardReaderSetup();
    });
    // ShowCardAddMoney(1 top-up, 2 withdrawal), after the right of the mode.
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowCardAddMoney"), [](TfrmMainWindow&, const QStringList& args) {
        const int mode = args.value(0).toInt() == 2 ? 2 : 1;
        if (CheckRight(mode == 1 ? 329 : 330, 1, true))
            ycb::members::ShowCardAddMoney(mode);
    });
    SetBasicInfoPartUpload([](const QString& goodsId) { return ycb::carrecord::UploadPartToCarRecord(goodsId); });
    // The opening balances: the opening stock list (right, show all, parent class) and the
    // subjects' openings by kind (right, kind letter, 0).
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowOpeningStock"), [](TfrmMainWindow&, const QStringList& args) {
        ShowOpeningStock(args.value(0).toInt(), args.value(1) == QLatin1String("1"), args.value(2));
    });
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowOpeningAccounts"), [](TfrmMainWindow&, const QStringList& args) {
        if (!args.value(1).isEmpty())
            ShowOpeningAccounts(args.value(0).toInt(), args.value(1).front());
    });
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowOpeningConsignmentStock"), [](TfrmMainWindow&, const QStringList& args) {
        ShowOpeningConsignmentStock(args.value(0).toInt(), args.value(1).toInt(), args.value(2));
    });
    // ShowLendBorrowStock(right, pseudo partner ID, opening view, focus goods or 0): lent,
    // borrowed and repair goods; ShowOpeningOffBookStock(right, parent class): off-book openings.
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowLendBorrowStock"), [](TfrmMainWindow&, const QStringList& args) {
        const QString focus = args.value(3) == QLatin1String("0") ? QString() : args.value(3);
        ShowLendBorrowStock(args.value(0).toInt(), args.value(1), args.value(2) == QLatin1String("1"), focus);
    });
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowOpeningOffBookStock"), [](TfrmMainWindow&, const QStringList& args) {
        ShowOpeningOffBookStock(args.value(0).toInt(), args.value(1));
    });
    // The goods price management (right, goods) and the partner price tracking (right, goods, partner).
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowWarePriceManage"), [](TfrmMainWindow&, const QStringList& args) {
        ShowWarePriceManage(args.value(0).toInt(), QString(args.value(1)).remove(QLatin1Char('"')));
    });
    // ShowWareMultiNumber(right, focus goods): the partners' own goods codes.
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowWareMultiNumber"), [](TfrmMainWindow&, const QStringList& args) {
        ShowWareMultiNumber(args.value(0).toInt(), args.value(1));
    });
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowWareCustomerPrice"), [](TfrmMainWindow&, const QStringList& args) {
        ShowWareCustomerPrice(args.value(0).toInt(), QString(args.value(1)).remove(QLatin1Char('"')),
                              QString(args.value(2)).remove(QLatin1Char('"')));
    });
    // The stock alarms: limits (right, goods), goods beyond them (right, warehouse mode, side,
    // goods) and shelf life (right, goods, mode); "0" stands for no goods.
    const auto unquoted = [](const QString& a) { return QString(a).remove(QLatin1Char('"')); };
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowWareWarnSetup"), [unquoted](TfrmMainWindow&, const QStringList& args) {
        ShowWareWarnSetup(args.value(0).toInt(), unquoted(args.value(1)));
    });
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowStockWarning"), [unquoted](TfrmMainWindow&, const QStringList& args) {
        const QString mode = unquoted(args.value(1));
        ShowStockWarning(args.value(0).toInt(), mode.isEmpty() ? QLatin1Char('C') : mode.front(), args.value(2).toInt(),
                         unquoted(args.value(3)));
    });
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowWareShelfLife"), [unquoted](TfrmMainWindow&, const QStringList& args) {
        ShowWareShelfLife(args.value(0).toInt(), unquoted(args.value(1)), args.value(2).toInt());
    });
    // The alarm book (right, show the empty message, filter) from its item and, under option 35,
    // at start-up; the overdue bills (right, side, filter).
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowAlarmBook"), [unquoted](TfrmMainWindow&, const QStringList& args) {
        ShowAlarmBook(args.value(0).toInt(), args.value(1).toInt() != 0, unquoted(args.value(2)));
    });
    TfrmMainWindow::SetWindowLifeHandlers(QStringLiteral("AlarmBookAtStart"), [] {
        if (AppInfo().DeployMode != QLatin1Char('p') && SysOption(35) && CheckRight(438, 1, false) && CheckRight(541, 1, false))
            ShowAlarmBook(541, false, QString());
    }, {});
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowOverdueReceivePay"), [unquoted](TfrmMainWindow&, const QStringList& args) {
        ShowOverdueReceivePay(args.value(0).toInt(), unquoted(args.value(1)), unquoted(args.value(2)));
    });
    // The consignment stock and its partners (right, kind 1 consigned out / 5 consigned in, focus).
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowConsignmentStock"), [unquoted](TfrmMainWindow&, const QStringList& args) {
        ShowConsignmentStock(args.value(0).toInt(), args.value(1).toInt(), unquoted(args.value(2)));
    });
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowConsignmentClients"), [unquoted](TfrmMainWindow&, const QStringList& args) {
        ShowConsignmentClients(args.value(0).toInt(), args.value(1).toInt(), unquoted(args.value(2)));
    });
    // The serial numbers (right, mode 1 stock / 2 tracking / 5 supervision codes, goods), the
    // goods serial inquiry (right, mode 2, or 1 the hand-entered serials, goods), the batch
    // tracking (right, goods) and the off-book stock (right, "REPLACE" or "EASY_USE", focus).
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowSerialNoStatus"), [unquoted](TfrmMainWindow&, const QStringList& args) {
        ShowSerialNoStatus(args.value(0).toInt(), args.value(1).toInt(), unquoted(args.value(2)));
    });
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowWareSerialNo"), [unquoted](TfrmMainWindow&, const QStringList& args) {
        ShowWareSerialNo(args.value(0).toInt(), args.value(1).toInt(), unquoted(args.value(2)));
    });
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowWareBlockTrack"), [unquoted](TfrmMainWindow&, const QStringList& args) {
        ShowWareBlockTrack(args.value(0).toInt(), unquoted(args.value(1)));
    });
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowOffBookStock"), [unquoted](TfrmMainWindow&, const QStringList& args) {
        ShowOffBookStock(args.value(0).toInt(), unquoted(args.value(1)), unquoted(args.value(2)));
    });
    // The head office's chain windows: the shop request analysis (right 565, 578 or 583, parent
    // class) and the shops whose sent bills are loaded here.
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowShopAskAnalysis"), [unquoted](TfrmMainWindow&, const QStringList& args) {
        ShowShopAskAnalysis(args.value(0).toInt(), unquoted(args.value(1)));
    });
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowReadShopData"), [](TfrmMainWindow&, const QStringList&) { ShowReadShopData(); });
    // Transfer tasks (567), a franchise shop's stock (485), assisted allotment (564), shop prices
    // (566) and the supplier (334) and shop (335) cycles: right number and parent class.
    const auto chainWindow = [unquoted](const char* name, void (*show)(int, const QString&)) {
        TfrmMainWindow::RegisterMenuTarget(QLatin1String(name), [unquoted, show](TfrmMainWindow&, const QStringList& args) {
            show(args.value(0).toInt(), unquoted(args.value(1)));
        });
    };
    chainWindow("ShowAllotTask", [](int right, const QString& parent) { ShowAllotTask(right, parent); });
    chainWindow("ShowClientAllotAndBackChange", ShowClientAllotAndBackChange);
    chainWindow("ShowAllotAssistManage", [](int right, const QString& parent) { ShowAllotAssistManage(right, parent); });
    chainWindow("ShowShopPriceManage", ShowShopPriceManage);
    chainWindow("ShowWarePeriodManage", [](int right, const QString& parent) { ShowWarePeriodManage(right, parent); });
    // The shop's link to the head office: 1 master data, 2 operators, 3 the shop's bills sent.
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowShopConvey"), [](TfrmMainWindow&, const QStringList& args) {
        const int kind = args.value(0).toInt();
        if (kind >= 1 && kind <= 3)
            ShowShopConvey(kind);
    });
    // The file exchange with a shop: 1 head-office export, 2 shop import, 3 shop export, 4 head-office import.
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowShopTransfer"), [](TfrmMainWindow&, const QStringList& args) {
        const int kind = args.value(0).toInt();
        if (kind >= 1 && kind <= 4)
            ShowShopTransfer(kind);
    });
    // ShowCallServiceRecords(right, kind letter, partner): a service record list; the service
    // bill opens through the bill opener.
    InstallServiceCallBills();
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowCallServiceRecords"), [](TfrmMainWindow&, const QStringList& args) {
        ShowCallServiceRecords(args.value(0).toInt(), args.value(1), args.value(2));
    });
    // ShowServiceComplexion(mode, condition, client, sales bill): the service status from its
    // first level; the menu passes nothing else.
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowServiceComplexion"), [](TfrmMainWindow&, const QStringList& args) {
        ShowServiceComplexion(args.value(0).toInt(), args.value(1), args.value(2), args.value(3));
    });
    // ShowSalaryProjectDefine() and ShowSalaryInput(right, ""): the salary items and the month's
    // sheet; the item's right is tested before.
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowSalaryProjectDefine"), [](TfrmMainWindow&, const QStringList&) {
        ShowSalaryProjectDefine();
    });
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowSalaryInput"), [](TfrmMainWindow&, const QStringList& args) {
        ShowSalaryInput(args.value(0).toInt());
    });
    // ShowBaseSalarySet(right, ""), ShowSalaryPrint(right, kind 1-3, 0) and
    // ShowPersonnelStructure(right, ""): base salaries, the printed views, the staff structure.
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowBaseSalarySet"), [](TfrmMainWindow&, const QStringList& args) {
        ShowBaseSalarySet(args.value(0).toInt());
    });
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowSalaryPrint"), [](TfrmMainWindow&, const QStringList& args) {
        ShowSalaryPrint(args.value(0).toInt(), args.value(1).toInt());
    });
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowPersonnelStructure"), [](TfrmMainWindow&, const QStringList& args) {
        ShowPersonnelStructure(args.value(0).toInt(), args.value(1));
    });
    // ShowTimePromotionList(right, mode 0 schemes or 1 templates, ...): the promotion scheme list.
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowTimePromotionList"), [](TfrmMainWindow&, const QStringList& args) {
        const int right = args.value(0).toInt();
        if (CheckRight(right, 1, true))
            ShowTimePromotionList(right, args.value(1).toInt());
    });
    // ShowRetailSettlement("J" settlement, "Q" query) and ShowRetailStat(right, kind letter, ...):
    // the retail back office, after the right of the item.
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowRetailSettlement"), [](TfrmMainWindow&, const QStringList& args) {
        QString mode = args.value(0);
        mode.remove(QLatin1Char('"'));
        const bool query = mode == QLatin1String("Q");
        if (CheckRight(query ? 414 : 543, 1, true))
            ShowRetailSettlement(query ? QLatin1Char('Q') : QLatin1Char('J'));
    });
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowRetailStat"), [](TfrmMainWindow&, const QStringList& args) {
        QString kind = args.value(1);
        kind.remove(QLatin1Char('"'));
        const int right = args.value(0).toInt();
        if (kind.size() == 1 && CheckRight(right, 1, true))
            ShowRetailStat(right, kind.front(), QString(), QString(), QString());
    });
    // Areas that bind their items themselves.
    const auto addItem = [](const QString& item, std::function<void()> open) {
        TfrmMainWindow::RegisterMenuCommand(item, [open](TfrmMainWindow&, const QString&) { open(); });
    };
    RegisterStockQueryMenus(addItem);
    // ShowClientReceivePay(right, mode, focus partner): receivables and payables, their openings.
    InstallReceivableWindows();
    // The account list's 每月比较 and the openings' 图形比较 open the one month chart.
    ReceivableLinks().ShowGraphCompare = [](QChar kind, const QString& id, const QString& company) {
        ShowGraphCompare(kind, id, QStringLiteral("00000"), QStringLiteral("00000"), QStringLiteral("00000"), QStringLiteral("00000"),
                         company);
    };
    ycb::openings::AccountMonthChart() = [](const QString& id, const QString& company) {
        ShowGraphCompare(QLatin1Char('A'), id, QStringLiteral("00000"), QStringLiteral("00000"), QStringLiteral("00000"),
                         QStringLiteral("00000"), company);
    };
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowClientReceivePay"), [](TfrmMainWindow&, const QStringList& args) {
        QString mode = args.value(1), focus = args.value(2);
        mode.remove(QLatin1Char('"'));
        focus.remove(QLatin1Char('"'));
        ShowClientReceivePay(args.value(0).toInt(), mode.isEmpty() ? QLatin1Char('B') : mode.front(), focus);
    });
    // ShowAccountAging(right, kind, focus): the aging of receivables (101), payables (102), stock (103).
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowAccountAging"), [](TfrmMainWindow&, const QStringList& args) {
        QString focus = args.value(2);
        focus.remove(QLatin1Char('"'));
        ShowAccountAging(args.value(0).toInt(), args.value(1).toInt(), focus);
    });
    // ShowClientTransactions(right, focus partner): the partners' amounts by date sections.
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowClientTransactions"), [](TfrmMainWindow&, const QStringList& args) {
        QString focus = args.value(1);
        focus.remove(QLatin1Char('"'));
        ShowClientTransactions(args.value(0).toInt(), focus);
    });
    // ShowComeAndGoAnalyse(right, focus partner): the partner analysis and the credit limits.
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowComeAndGoAnalyse"), [](TfrmMainWindow&, const QStringList& args) {
        QString focus = args.value(1);
        focus.remove(QLatin1Char('"'));
        ShowComeAndGoAnalyse(args.value(0).toInt(), focus);
    });
    // ShowInvoiceStat(right, side, focus): the sales (1) or purchase (2) invoicing statistics.
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowInvoiceStat"), [](TfrmMainWindow&, const QStringList& args) {
        QString focus = args.value(2);
        focus.remove(QLatin1Char('"'));
        ShowInvoiceStat(args.value(0).toInt(), args.value(1).toInt(), focus);
    });
    // ShowInvoiceDetail(right, kind, mode, focus, bill ID, bill type): settlement or invoice links.
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowInvoiceDetail"), [](TfrmMainWindow&, const QStringList& args) {
        QString kind = args.value(1), mode = args.value(2), focus = args.value(3);
        for (QString* a : {&kind, &mode, &focus})
            a->remove(QLatin1Char('"'));
        if (focus == QLatin1String("0"))
            focus.clear();
        ShowInvoiceDetail(args.value(0).toInt(), kind.isEmpty() ? QLatin1Char('M') : kind.front(), mode.isEmpty() ? QLatin1Char('B') : mode.front(),
                          focus, args.value(4).toInt(), args.value(5).toInt());
    });
    // ShowSettleByBill(right, partner, employee, bill-type index, unfinished mode, focus, kind):
    // the trade bills with what settled ('M') or invoiced ('I') them.
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowSettleByBill"), [](TfrmMainWindow&, const QStringList& args) {
        QStringList a = args;
        for (QString& v : a)
            v.remove(QLatin1Char('"'));
        ShowSettleByBill(a.value(0).toInt(), a.value(1), a.value(2), a.value(3).toInt(), a.value(4).toInt(),
                         a.value(5) == QLatin1String("0") ? QString() : a.value(5), a.value(6));
    });
    // ShowSettleByWare(right, focus, kind): the goods lines with their settled and open parts.
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowSettleByWare"), [](TfrmMainWindow&, const QStringList& args) {
        QString focus = args.value(1), kind = args.value(2);
        focus.remove(QLatin1Char('"'));
        kind.remove(QLatin1Char('"'));
        ShowSettleByWare(args.value(0).toInt(), focus, kind);
    });
    // ShowComeAndGoClientCollate(right, partner, company, filter): the partner reconciliation.
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowComeAndGoClientCollate"), [](TfrmMainWindow&, const QStringList& args) {
        QString partner = args.value(1), company = args.value(2);
        partner.remove(QLatin1Char('"'));
        company.remove(QLatin1Char('"'));
        ShowComeAndGoClientCollate(args.value(0).toInt(), partner, company, QString());
    });
    // The money queries: collections and employee receivables (right, kind letter, focus), the
    // cash and bank daily report, the receipt and payment journals, the cashiers' collections and
    // the expenses per employee and per year (right, focus).
    const auto unquotedAll = [unquoted](const QStringList& args) {
        QStringList a;
        for (const QString& t : args)
            a << unquoted(t);
        return a;
    };
    const auto letter = [](const QString& t) { return t.size() == 1 ? t.front() : QChar(); };
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowClientReceiveAnalyse"), [=](TfrmMainWindow&, const QStringList& args) {
        const QStringList a = unquotedAll(args);
        ShowClientReceiveAnalyse(a.value(0).toInt(), letter(a.value(1)), a.value(2));
    });
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowPersonnelReceivePay"), [=](TfrmMainWindow&, const QStringList& args) {
        const QStringList a = unquotedAll(args);
        ShowPersonnelReceivePay(a.value(0).toInt(), a.value(1));
    });
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowCashDailyReport"), [=](TfrmMainWindow&, const QStringList& args) {
        const QStringList a = unquotedAll(args);
        ShowCashDailyReport(a.value(0).toInt(), a.value(1));
    });
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowAccountWasteBook"), [=](TfrmMainWindow&, const QStringList& args) {
        const QStringList a = unquotedAll(args);
        ShowAccountWasteBook(a.value(0).toInt(), letter(a.value(1)), a.value(2));
    });
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowPersonnelReceiveCashStat"), [=](TfrmMainWindow&, const QStringList& args) {
        const QStringList a = unquotedAll(args);
        ShowPersonnelReceiveCashStat(a.value(0).toInt(), letter(a.value(1)), a.value(2));
    });
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowPersonnelChargeStat"), [=](TfrmMainWindow&, const QStringList& args) {
        const QStringList a = unquotedAll(args);
        ShowPersonnelChargeStat(a.value(0).toInt(), a.value(1));
    });
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowPersonnelChargeDetail"), [=](TfrmMainWindow&, const QStringList& args) {
        const QStringList a = unquotedAll(args);
        ShowPersonnelChargeDetail(a.value(0).toInt(), a.value(1));
    });
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowYearChargeStat"), [=](TfrmMainWindow&, const QStringList& args) {
        const QStringList a = unquotedAll(args);
        ShowYearChargeStat(a.value(0).toInt(), a.value(1));
    });
    // ShowAccountSubjectReport(right, statement letter, 0): the statements over the account tree.
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowAccountSubjectReport"), [](TfrmMainWindow&, const QStringList& args) {
        QString letter = args.value(1);
        letter.remove(QLatin1Char('"'));
        if (letter.size() == 1)
            ShowAccountSubjectReport(args.value(0).toInt(), letter.front());
    });
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowMonthCloseInfo"), [](TfrmMainWindow&, const QStringList&) { ShowMonthCloseInfo(); });
    // Period work: month and year close, rebuild, recalculation.
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowMonthClose"), [](TfrmMainWindow&, const QStringList&) { ShowMonthClose(); });
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowYearClose"), [](TfrmMainWindow&, const QStringList&) { ShowYearClose(); });
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowSystemRebuild"), [](TfrmMainWindow&, const QStringList&) { ShowSystemRebuild(); });
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowSystemRecalc"), [](TfrmMainWindow&, const QStringList&) { ShowSystemRecalc(); });
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowAbout"), [](TfrmMainWindow&, const QStringList&) { ShowAbout(); });
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowWorkLog"), [](TfrmMainWindow&, const QStringList& args) {
        ShowWorkLog(args.value(0).toInt(), args.value(1));
    });
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowSqlAnalyser"), [](TfrmMainWindow&, const QStringList&) { ShowSqlAnalyser(); });
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowFactoryReset"), [](TfrmMainWindow&, const QStringList&) { ShowFactoryReset(); });
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowFinancePortSetup"), [](TfrmMainWindow&, const QStringList& args) {
        ShowFinancePortSetup(args.value(0));
    });
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowBillAccountLink"), [](TfrmMainWindow&, const QStringList& args) {
        ShowBillAccountLink(args.value(0).toInt());
    });
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowAccountOppositeSetup"), [](TfrmMainWindow&, const QStringList&) { ShowAccountMapping(); });
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowBillAuditingSetup"), [](TfrmMainWindow&, const QStringList&) { ShowBillAuditingSetup(); });
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowBillNumberMode"), [](TfrmMainWindow&, const QStringList&) { ShowBillNumberMode(); });
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowSystemConfig"), [](TfrmMainWindow&, const QStringList&) {
        // The auto-repair edition's options dialog, with its page 汽修.
        if (CheckRight(576, 1, true))
            ShowSystemConfig_VS();
    });
    // The department tables: expenses (right, focus department) and operations (root A, root B,
    // title, company).
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowDepartmentFareDetail"), [](TfrmMainWindow&, const QStringList& args) {
        QString focus = args.value(1);
        focus.remove(QLatin1Char('"'));
        ShowDepartmentFareDetail(args.value(0).toInt(), focus);
    });
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowDeptManageList"), [](TfrmMainWindow&, const QStringList& args) {
        QStringList a = args;
        for (QString& t : a)
            t.remove(QLatin1Char('"'));
        ShowDeptManageList(a.value(0), a.value(1), a.value(2), a.value(3));
    });
    // ShowSellAndBuyAnalyse(right, kind letter, focus ID): the sales and purchase analysis.
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowSellAndBuyAnalyse"), [](TfrmMainWindow&, const QStringList& args) {
        if (args.value(1).size() == 1)
            ShowSellAndBuyAnalyse(args.value(0).toInt(), args.value(1).front(), args.value(2));
    });
    // ShowBillStatistics(right, bill type, focus ID): the bill statistics of one bill type.
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowBillStatistics"), [](TfrmMainWindow&, const QStringList& args) {
        ShowBillStatistics(args.value(0).toInt(), args.value(1).toInt(), args.value(2));
    });
    // ShowWareSaleStatList(right, mode letter, focus ID): the goods and partner statistics.
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowWareSaleStatList"), [](TfrmMainWindow&, const QStringList& args) {
        if (args.value(1).size() == 1)
            ShowWareSaleStatList(args.value(0).toInt(), args.value(1).front(), args.value(2));
    });
    // ShowSaleRanking(right, ranking basis, focus ID): the sales ranking; the menu tests 494.
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowSaleRanking"), [](TfrmMainWindow&, const QStringList& args) {
        if (args.value(1).size() == 1 && CheckRight(494, 1, true))
            ShowSaleRanking(args.value(0).toInt(), args.value(1).front(), args.value(2));
    });
    // ShowDepartmentSaleStat(right, focus department ID): the sales per department.
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowDepartmentSaleStat"), [](TfrmMainWindow&, const QStringList& args) {
        ShowDepartmentSaleStat(args.value(0).toInt(), args.value(1));
    });
    // The preferential statistics (kind B, E, K or D), the sales and transfer analysis, the goods
    // business day report, the unsalable ('U') and best-selling ('F') goods and the day's report.
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowSalePreferentialStat"), [unquoted](TfrmMainWindow&, const QStringList& args) {
        ShowSalePreferentialStat(args.value(0).toInt(), unquoted(args.value(1)), unquoted(args.value(2)));
    });
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowSaleInquiryAnalyse"), [unquoted](TfrmMainWindow&, const QStringList& args) {
        ShowSaleInquiryAnalyse(args.value(0).toInt(), unquoted(args.value(1)));
    });
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowWareWorkingDayReport"), [unquoted](TfrmMainWindow&, const QStringList& args) {
        ShowWareWorkingDayReport(args.value(0).toInt(), unquoted(args.value(1)));
    });
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowUnsaleList"), [unquoted](TfrmMainWindow&, const QStringList& args) {
        if (unquoted(args.value(1)).size() == 1)
            ShowUnsaleList(args.value(0).toInt(), unquoted(args.value(1)).front(), unquoted(args.value(2)));
    });
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowBuyAndSaleDayStat"), [unquoted](TfrmMainWindow&, const QStringList& args) {
        ShowBuyAndSaleDayStat(args.value(0).toInt(), unquoted(args.value(1)));
    });
    // The goods sales by year, month or day, the business analysis, the trade journals, the sales
    // distribution, the partner, employee and deliverer results and the single goods or partner.
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowGoodsSaleStat"), [unquoted](TfrmMainWindow&, const QStringList& args) {
        if (unquoted(args.value(1)).size() == 1)
            ShowGoodsSaleStat(args.value(0).toInt(), unquoted(args.value(1)).front(), unquoted(args.value(2)));
    });
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowSalePeriodAnalyse"), [unquoted](TfrmMainWindow&, const QStringList& args) {
        if (unquoted(args.value(1)).size() == 1)
            ShowSalePeriodAnalyse(args.value(0).toInt(), unquoted(args.value(1)).front(), unquoted(args.value(2)));
    });
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowSellWasteBook"), [unquoted](TfrmMainWindow&, const QStringList& args) {
        ShowSellWasteBook(args.value(0).toInt(), args.value(1).toInt(), unquoted(args.value(2)));
    });
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowSaleDistributeStat"), [unquoted](TfrmMainWindow&, const QStringList& args) {
        ShowSaleDistributeStat(args.value(0).toInt(), unquoted(args.value(1)));
    });
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowClientProfitStat"), [unquoted](TfrmMainWindow&, const QStringList& args) {
        if (unquoted(args.value(1)).size() == 1)
            ShowClientProfitStat(args.value(0).toInt(), unquoted(args.value(1)).front(), unquoted(args.value(2)), unquoted(args.value(3)), args.value(4).toInt() != 0);
    });
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowSingleWareClient"), [unquoted](TfrmMainWindow&, const QStringList& args) {
        if (unquoted(args.value(1)).size() == 1)
            ShowSingleWareClient(args.value(0).toInt(), unquoted(args.value(1)).front(), unquoted(args.value(2)));
    });
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowSaleCostStat"), [unquoted](TfrmMainWindow&, const QStringList& args) {
        ShowSaleCostStat(args.value(0).toInt(), unquoted(args.value(1)));
    });
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowInquiryPriceCompare"), [unquoted](TfrmMainWindow&, const QStringList& args) {
        ShowInquiryPriceCompare(args.value(0).toInt(), unquoted(args.value(1)));
    });
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowDraftPriceEdit"), [unquoted](TfrmMainWindow&, const QStringList& args) {
        ShowDraftPriceEdit(args.value(0).toInt(), args.value(1).toInt(), unquoted(args.value(2)));
    });
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowSellBillStat"), [unquoted](TfrmMainWindow&, const QStringList& args) {
        ShowSellBillStat(args.value(0).toInt(), unquoted(args.value(1)));
    });
    // ShowConsignmentSettleStat(right, mode, preset partner, preset employee, focus ID); "0" presets nothing.
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowConsignmentSettleStat"), [unquoted](TfrmMainWindow&, const QStringList& args) {
        const auto preset = [&](int i) {
            const QString v = unquoted(args.value(i));
            return v == QLatin1String("0") ? QString() : v;
        };
        ShowConsignmentSettleStat(args.value(0).toInt(), args.value(1).toInt(), preset(2), preset(3), preset(4));
    });
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowWareSaleLimit"), [unquoted](TfrmMainWindow&, const QStringList& args) {
        ShowWareSaleLimit(args.value(0).toInt(), unquoted(args.value(1)));
    });
    // ShowAreaSaleStat(right, focus area ID): the sales per sales area.
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowAreaSaleStat"), [](TfrmMainWindow&, const QStringList& args) {
        ShowAreaSaleStat(args.value(0).toInt(), args.value(1));
    });
    // The price fluctuation ('B' purchase, 'S' sale prices), the sales below cost, the colour and
    // size ranking (by basis) and distribution, and the payments collected on delivery.
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowWarePriceWave"), [unquoted](TfrmMainWindow&, const QStringList& args) {
        if (unquoted(args.value(1)).size() == 1)
            ShowWarePriceWave(args.value(0).toInt(), unquoted(args.value(1)).front(), unquoted(args.value(2)));
    });
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowSaleLossReport"), [unquoted](TfrmMainWindow&, const QStringList& args) {
        ShowSaleLossReport(args.value(0).toInt(), unquoted(args.value(1)));
    });
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowColorSizeSaleRanking"), [unquoted](TfrmMainWindow&, const QStringList& args) {
        ShowColorSizeSaleRanking(args.value(0).toInt(), unquoted(args.value(1)), unquoted(args.value(2)));
    });
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowSaleColorSizeDistribute"), [unquoted](TfrmMainWindow&, const QStringList& args) {
        ShowSaleColorSizeDistribute(args.value(0).toInt(), unquoted(args.value(1)));
    });
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowCollectionOnDelivery"), [unquoted](TfrmMainWindow&, const QStringList& args) {
        ShowCollectionOnDelivery(args.value(0).toInt(), unquoted(args.value(1)));
    });
    // The stock reports' 明细账 buttons open the detail ledger.
    InstallDetailLedgers();
    RegisterBillEntryMenus(addItem);
    // The order bill items open their window through the bill opener.
    InstallOrderBills();
    // So do the money bill items (receipts, payments, expenses ...).
    InstallMoneyBills();
    // And the till, before the auto-repair opener takes over the new bills.
    InstallRetailTill();
    // This program is the auto-repair edition: its menus, journals and queries open bills through
    // the auto-repair opener.
    InstallRepairBillOpener();
    // The repair orders: their menu items open a new order of the type through the opener.
    InstallRepairOrderWindows();
    InstallRepairRowCommands();
    // What the repair orders' pop-up menus open of the other areas.
    RepairMenuLinks().receivePay = [](const QString& id) { ShowClientReceivePay(438, QLatin1Char('B'), id); };
    RepairMenuLinks().priceManage = [](const QString& id) { ShowWarePriceManage(521, id); };
    RepairMenuLinks().customerPrice = [](const QString& id) { ShowWareCustomerPrice(522, id, QString()); };
    RepairMenuLinks().fareCourse = [](const QString& id, int billType) {
        TFilterRecord filter;
        if (!id.trimmed().isEmpty()) {
            filter.WareID = id;
            filter.BillType = billType;
        }
        ShowFareCourse(405, QLatin1Char('O'), filter, id.trimmed().isEmpty(), QString());
    };
    // The auto-parts stock adjustment bill: the family's variant and the board's requisitions.
    InstallPartsBills();
    for (const auto& [item, type] : {std::pair{"menu_qx_200A", 251}, {"menu_qx_2003", 252}, {"menu_qx_2008", 253},
                                      {"menu_qx_200I", 254}, {"menu_qx_4002", 255}})
        TfrmMainWindow::RegisterMenuCommand(QString::fromLatin1(item), [type = type](TfrmMainWindow& main, const QString&) {
            ycb::bills::NewBillProc(&main, type, 0);
        });
    // ShowOrderInquiry(right, mode, bill type, view, preset ID, flag, filter value); the menus pass
    // 0 for an empty preset and filter value.
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowOrderInquiry"), [](TfrmMainWindow&, const QStringList& args) {
        const auto text = [&args](int i) { return args.value(i) == QLatin1String("0") ? QString() : args.value(i); };
        ShowOrderInquiry(args.value(0).toInt(), (args.value(1).isEmpty() ? QLatin1Char('Q') : args.value(1).front()), args.value(2).toInt(),
                         args.value(3).toInt(), text(4), args.value(5).toInt(), text(6));
    });
    // ShowBillManage_QX(right, bill type): the workshop board.
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowBillManage_QX"), [](TfrmMainWindow&, const QStringList& args) {
        ShowBillManage_QX(args.value(0, QStringLiteral("1003")).toInt(), args.value(1, QStringLiteral("251")).toInt());
    });
    // The repair queries and statistics, and the step list behind the order windows' 打开.
    InstallRepairQueries();
    // The auto-repair window's upload timer sends the orders waiting for the car-repair record platform.
    TfrmMainWindow::SetWindowLifeHandlers(QStringLiteral("RepairRecordUploads"), [] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* qx = qobject_cast<TfrmMainWindow_QX*>(w);
            if (!qx || qx->property("repairUploads").toBool())
                continue;
            qx->setProperty("repairUploads", true);
            QObject::connect(qx->AutoUpQXWWWTime, &QTimer::timeout, qx, [] {
                static TClientDataSet pending;
                UploadPendingRepairRecords(pending);
            });
        }
    }, {});
    // The order query's 商品进货明细汇总表 is the sales and purchase analysis.
    SetSellAndBuyAnalyseOpener([](int rightNo, QChar kind, const QString& focus) { ShowSellAndBuyAnalyse(rightNo, kind, focus); });
    for (const auto& [name, open] : RepairQueryMenuTargets())
        TfrmMainWindow::RegisterMenuTarget(QString::fromLatin1(name), [open = open](TfrmMainWindow&, const QStringList& args) { open(args); });
    for (const auto& [name, open] : RepairStatsMoreMenuTargets())
        TfrmMainWindow::RegisterMenuTarget(QString::fromLatin1(name), [open = open](TfrmMainWindow&, const QStringList& args) { open(args); });
    // 辅助资料: the lookup lists, with the auto-repair pickers in its record form.
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowSimpleBasicInfo"), [](TfrmMainWindow&, const QStringList& args) {
        const int right = args.value(0, QStringLiteral("336")).toInt();
        if (CheckRight(right, 1, true))
            ShowSimpleBasicInfo(right);
    });
    InstallPartsWareEditor_QX();
    // 货位容量: the shelf grids of the warehouses; 拼音重建设置: the administrator's pinyin rebuild.
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowStockCapacitySetup"), [](TfrmMainWindow& main, const QStringList& args) {
        showListInFrame(main, CreateStockCapacitySetup(args.value(0, QStringLiteral("307")).toInt()));
    });
    // 货位图形查询: the warehouses' shelf grids with the goods on their positions.
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowPositionStockGraph"), [](TfrmMainWindow&, const QStringList& args) {
        if (CheckRight(args.value(0, QStringLiteral("482")).toInt(), 1, true))
            ShowPositionStockGraph(args.value(0, QStringLiteral("482")).toInt(), args.value(1));
    });
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("BatchCreatePinYin"), [](TfrmMainWindow&, const QStringList&) {
        if (CheckRight(0, 1, true))
            BatchCreatePinYin();
    });
    SetDocumentPictureViewer([](QLabel& image, bool readOnly) { return ShowBasicPicture(image, readOnly); });
    for (const TRepairMenuItem& r : RepairMenuItems())
        TfrmMainWindow::RegisterMenuCommand(QString::fromLatin1(r.item), [r](TfrmMainWindow& main, const QString&) {
            ShowBasicInfoList_QX(r.module, QLatin1Char(r.kind), QStringLiteral("00000"), main.MdiArea());
        });
    TfrmMainWindow::SetAccountSetLeaveHandler(QStringLiteral("SelectBasic"), ClearWareRember);
    // The directly connected scale: its set-up window from the menu and the bills, its readings in the bills.
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowScaleSetup"), [](TfrmMainWindow&, const QStringList&) { ShowScaleSetup(); });
    TfrmBaseBillForm::ScaleSetup() = [](QWidget*) { ShowScaleSetup(); };
    TfrmBaseBillForm::ScaleReader() = ReadBillScale;
    // The barcode scales' list (大华电子称设置) and the goods window of 商品条码打印 (mode P) and
    // 电子称商品下发 (mode E), right 308.
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowSetupElectronicText"), [](TfrmMainWindow&, const QStringList&) { ShowScaleList(); });
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowWareBarcodePrint"), [](TfrmMainWindow&, const QStringList& args) {
        const int right = args.value(0).toInt();
        const QString mode = QString(args.value(1)).remove(QLatin1Char('"')).trimmed();
        if (CheckRight(right, 1, true))
            ShowWareBarcodePrint(right, mode.isEmpty() ? QLatin1Char('E') : mode.front(), QString(args.value(2)).remove(QLatin1Char('"')));
    });
    // 修改零售配置: the till's settings (right 410, as the till's own 零售配置).
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowRetailConfig"), [](TfrmMainWindow&, const QStringList&) {
        if (CheckRight(410, 1, true))
            ShowRetailConfig();
    });
    // Caller ID: the incoming-call manager, its picker and the partner's business windows.
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowIncomingCallManager"), [](TfrmMainWindow&, const QStringList& args) {
        const int right = args.value(0).toInt();
        if (CheckRight(right, 1, true))
            ShowIncomingCallManager(right);
    });
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowIncomingCallQuery"), [](TfrmMainWindow&, const QStringList& args) {
        if (CheckRight(args.value(0).toInt(), 1, true))
            ShowIncomingCallQuery(args.value(0).toInt());
    });
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowIncomingCallSetup"), [](TfrmMainWindow&, const QStringList& args) {
        if (CheckRight(args.value(0).toInt(), 1, true))
            ShowIncomingCallSetup();
    });
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowCallBlackList"), [](TfrmMainWindow&, const QStringList& args) {
        if (CheckRight(args.value(0).toInt(), 1, true))
            ShowCallBlackList(args.value(0).toInt());
    });
    IncomingCallPicker() = [](QChar kind, QString& id, QString& name) {
        ycb::TBaseArray picks;
        if (!SelectBasic(kind, QLatin1Char('0'), QString(), QStringLiteral("00000"), QString(), 0, 0, picks) || picks.empty())
            return false;
        id = picks.front().SelfID;
        name = picks.front().LongName;
        return true;
    };
    IncomingCallBusiness() = [](const QString& button, const QString& clientId) {
        TFilterRecord filter;
        filter.ClientID = clientId;
        if (button == QLatin1String("ReceivePayBt"))
            ShowClientReceivePay(438, QLatin1Char('B'), clientId);
        else if (button == QLatin1String("SellDetailBt"))
            ShowSellAndBuyAnalyse(478, QLatin1Char('N'), clientId);
        else if (button == QLatin1String("BuyDetailBt"))
            ShowSellAndBuyAnalyse(477, QLatin1Char('4'), clientId);
        else if (button == QLatin1String("FareCourseBt"))
            ShowFareCourse(405, QLatin1Char('O'), filter, true, QString());
        else if (button == QLatin1String("BillDraftBt"))
            ShowDraftBills(401, 1, filter, false, QString());
        else if (button == QLatin1String("CallServiceBt"))
            ShowCallServiceRecords(465, QStringLiteral("C"), clientId);
        else if (button == QLatin1String("RepairRecordBt"))
            ShowCallServiceRecords(467, QStringLiteral("S"), clientId);
        else if (button == QLatin1String("GoClientCountBt"))
            ShowServiceComplexion(1, QString(), clientId);
        else if (button == QLatin1String("CheckClientBt"))
            ShowComeAndGoClientCollate(437, clientId, QString(), QString());
        else if (button == QLatin1String("MationBt")) {
            TMemoReturn memo;
            SelectBasicInfoMemo(clientId, QString(), QString(), memo);
        } else if (button == QLatin1String("OutDepositoryBt"))
            OpenSellBuyBill(115, 0, QLatin1Char('B'), QLatin1Char('E'), clientId);
        else if (button == QLatin1String("InDepositoryBt"))
            OpenSellBuyBill(112, 0, QLatin1Char('B'), QLatin1Char('E'), clientId);
    };
    // The till's devices belong to the workstation: opened with the window, let go when it closes;
    // the scale too where the workstation opens it at start.
    TfrmMainWindow::SetWindowLifeHandlers(
        QStringLiteral("PosDevices"),
        [] {
            OpenPosDevices();
            if (ReadClientIni(QStringLiteral("OpenElectronicScale"), QStringLiteral("False"), QStringLiteral("ClientConfig"))
                    .trimmed()
                    .compare(QLatin1String("True"), Qt::CaseInsensitive)
                == 0) {
                InitElectronicScale();
                OpenScalePort();
            }
        },
        [] {
            ClosePosDevices();
            CloseScalePort();
            FreeElectronicScale();
        });
}
