/*
 * Describes a group of workshop reports as constant tables and wraps them in thin window classes.
 * Spec() hands the base class the table to work from, either a fixed one or the entry whose letter
 * matches Mode, so Mode has to be in place before the window builds its columns. Two classes step
 * in further: the maintenance statistics keep their date range and add payment columns, and the
 * CIW statistics rebuild their grid at each load because captions depend on an answer from the
 * conditions. The Show functions at the end create the windows.
 */
#include "repair/queries/uQueryRepairReports_QX.h"

#include "forms/MessageForm.h"
#include "repair/RepairResult_QX.h"
#include "repair/queries/RepairQueryCalls.h"
#include "repair/queries/WorkshopListSpec.h"
#include "repair/queries/uQueryInFactoryCar_QX.h"

namespace repairreports {

// A table holds, in this order, the mode letter, the title, the columns (caption, field, format
// letter), a flag, the conditions to ask, the query number and the values to send. The last list
// names conditions by caption, so a caption changed in one list has to be changed in the other as
// well. A blank mode letter goes with a report that has a single layout.
const TWorkshopListSpec kExpenseAccount{
    ' ', "报销单统计表",
    {{"工作单号", "Number", 0}, {"客户名", "ClientName", 0}, {"车牌号码", "LicensePlate", 0}, {"车型", "CarTypeName", 0},
     {"厂牌", "FactoryName", 0}, {"进厂时间", "InDate", 0}, {"结算时间", "CheckOutDate", 0}, {"收银时间", "AccountDate", 0},
     {"工时金额", "CRepairSumTo", 'a'}, {"零件费", "CPartSumTo", 'a'}, {"物料费", "CMaterialSumTo", 'a'}, {"外进货费", "COutBuySumTo", 'a'},
     {"外加工费", "CEntrustSumTo", 'a'}, {"其他费", "COtherSumTo", 'a'}, {"管理费", "ManageSumTo", 'a'}, {"折让", "DeductionSumTo", 0},
     {"客账合计金额", "CSumTo", 'a'}, {"操作员", "ActionerMan", 0}},
    false,
    {{"Y", "车牌号码"}, {"BDT", "开始日期"}, {"EDT", "结束日期"}, {"TT", "工作单号"}},
    10135,
    {{'i', "车牌号码"}, {'t', "开始日期"}, {'t', "结束日期"}, {'t', "工作单号"}}};

// In 'R' the conditions are asked with the arrival dates first, but the values list puts the
// cashier dates first. Captions make the link, so the two lists may differ in order; sorting the
// values like the conditions would change what the query receives. 'S' uses the shorter captions
// 开始日期 and 结束日期, which is why LoadData below has to choose between names.
const TWorkshopListSpec kMaintainStat[] = {
    {'R', "维修应收应付列表",
     {{"进厂日期", "InDate", 0}, {"收银时间", "AccountDate", 0}, {"工单号", "Number", 0}, {"识别号", "VINNumber", 0},
      {"车牌号", "LicensePlate", 0}, {"客户名", "ClientName", 0}, {"接车员", "PersonName", 0}, {"合计金额", "SumTo", 'a'},
      {"客账已付金额", "CReceving", 'a'}, {"客账未付金额", "CNotPayAmount", 'a'}, {"收款单支付", "CBillPaySumTo", 'a'}},
     true,
     {{"BDT", "进厂开始日期"}, {"EDT", "进厂结束日期"}, {"BDT", "收银开始日期"}, {"EDT", "收银结束日期"}},
     10136,
     {{'t', "收银开始日期"}, {'t', "收银结束日期"}, {'t', "进厂开始日期"}, {'t', "进厂结束日期"}}},
    {'S', "维修统计",
     {{"车牌", "LicensePlate", 0}, {"识别号", "VINNumber", 0}, {"车型", "CarTypeName", 0}, {"发动机号", "EngineNo", 0},
      {"维修日期", "CheckOverDate", 0}, {"故障描述及维修项目", "ProcessJob", 0}, {"维修里程", "InMileage", 'i'},
      {"工时", "CTimeAmount", 'a'}, {"材料费", "PartsAmount", 'a'}, {"更换零件", "ProcessParts", 0}, {"客户名称", "ClientName", 0},
      {"联系电话", "Telephone", 0}, {"购车日期", "SaleDate", 0}},
     true, {{"BDT", "开始日期"}, {"EDT", "结束日期"}}, 10137, {{'t', "开始日期"}, {'t', "结束日期"}}},
};

// Both entries have empty condition and value lists: these totals ask for nothing and send
// nothing.
const TWorkshopListSpec kGBTotal[] = {
    {'A', "广本综合统计表",
     {{"前月未交车辆数", "FMoNotDealCar", 'i'}, {"当月来厂辆数", "CMoInFactoryCar", 'i'}, {"当月交车辆数", "CMoDealCar", 'i'},
      {"当月未交车辆数", "CMoNotDealCar", 'i'}, {"本月来厂次数", "CMoInFactoryCount", 'i'}, {"当月首保车辆", "CMoFirstCar", 'i'},
      {"当月首保次数", "CMoFirstCount", 'i'}, {"当月一般维修车辆", "CMoGenericCar", 'i'}, {"当月一般维修次数", "CMoGenericCount", 'i'},
      {"当月保养车辆", "CMoLifeCar", 'i'}, {"当月保养次数", "CMoLifeCount", 'i'}, {"当月其他维修车辆", "CMoElseCar", 'i'},
      {"当月其他维修次数", "CMoElseCount", 'i'}},
     false, {}, 10139, {}},
    {'T', "车型分类统计表",
     {{"车型", "CarTypeName", 0}, {"KW(广州本田)", "kw1", 'i'}, {"KW(中国)", "kw2", 'i'}, {"KA(美国)", "ka", 'i'},
      {"KC(加拿大)", "kc", 'i'}, {"KY(中东)", "ky", 'i'}, {"others(其他)", "Others", 'i'}, {"合计", "Total", 'i'}},
     false, {}, 10138, {}},
};

// The delivered and arrived reports ask their day; the one of cars not delivered asks nothing.
const TWorkshopListSpec kGBReport[] = {
    {'H', "广本交车日报表",
     {{"工作单号", "Number", 0}, {"车牌号码", "LicensePlate", 0}, {"识别号码", "VINNumber", 0}, {"厂牌", "FactoryName", 0},
      {"车系", "CarClassName", 0}, {"维修类别", "RepairType", 0}, {"客户名", "ClientName", 0}, {"计划完工", "PlanOverDate", 0},
      {"出厂日期", "OutDate", 0}, {"合计总金额", "SumTo", 'a'}},
     false, {{"BDT", "出厂日期"}}, 10140, {{'t', "出厂日期"}}},
    {'I', "广本来厂日报表",
     {{"工作单号", "Number", 0}, {"车牌号码", "LicensePlate", 0}, {"识别号码", "VINNumber", 0}, {"厂牌", "FactoryName", 0},
      {"车系", "CarClassName", 0}, {"维修类别", "RepairType", 0}, {"客户名", "ClientName", 0}, {"入厂时间", "InDate", 0},
      {"计划完工", "PlanOverDate", 0}, {"出厂日期", "OutDate", 0}, {"合计总金额", "SumTo", 'a'}},
     false, {{"BDT", "入厂时间"}}, 10141, {{'t', "入厂时间"}}},
    {'N', "广本未交车日报表",
     {{"工作单号", "Number", 0}, {"车牌号码", "LicensePlate", 0}, {"识别号码", "VINNumber", 0}, {"车系", "CarClassName", 0},
      {"客户名", "ClientName", 0}, {"维修类别", "RepairType", 0}, {"工作进程", "RepairStep", 0}, {"入厂时间", "InDate", 0},
      {"计划完工", "PlanOverDate", 0}, {"出厂日期", "OutDate", 0}, {"合计总金额", "SumTo", 'a'}},
     false, {}, 10142, {}},
};

// Columns 5 to 18 are the class's and carry its text before their caption.
const TWorkshopListSpec kStatCIW{
    ' ', "澜汀统计CIW",
    {{"工单号", "Number", 0}, {"车牌号", "LongName", 0}, {"识别号", "VINNumber", 0}, {"结算日期", "CheckOutDate", 0},
     {"工时", "JobTime", 'i'}, {"计提工时", "WorkerTime", 'i'}, {"配件售价", "PartAmount", 'a'}, {"配件成本", "PartCost", 'a'},
     {"附加售价", "Plus", 'a'}, {"附加成本", "PlusCost", 'a'}, {"利润", "SumProfit", 'a'}, {"类工时合计", "TotalJobTime", 'i'},
     {"类计提工时合计", "TotalWorkerTime", 'i'}, {"类配件售价合计", "TotalPartAmount", 'a'}, {"类配件成本合计", "TotalPartCost", 'a'},
     {"类附加合计", "TotalPlus", 'a'}, {"类附加成本合计", "TotalPlusCost", 'a'}, {"类利润合计", "TotalSumProfit", 'a'},
     {"所有类工时合计", "AllTotalJobTime", 'i'}, {"所有类计提工时合计", "AllTotalWorkerTime", 'i'},
     {"所有类配件售价合计", "AllTotalPartAmount", 'a'}, {"所有类配件成本合计", "AllTotalPartCost", 'a'},
     {"所有类附加合计", "AllTotalPlus", 'a'}, {"所有类附加成本合计", "AllTotalPlusCost", 'a'},
     {"所有类利润合计", "AllTotalSumProfit", 'a'}},
    false,
    {{"BDT", "开始日期"}, {"EDT", "结束日期"}, {"TT", "账类"}},
    10144,
    {{'t', "开始日期"}, {'t', "结束日期"}, {'t', "账类"}}};

// The CIW statistics' answer for a class without its payer code.
constexpr int kNoCiwClass = -9001;

} // namespace repairreports

TfrmQueryExpenseAccount_QX::TfrmQueryExpenseAccount_QX(QWidget* parent) : TfrmQueryWorkshopList_QX(parent)
{
    setObjectName(QStringLiteral("frmQueryExpenseAccount_QX"));
}
const TWorkshopListSpec* TfrmQueryExpenseAccount_QX::Spec() const { return &repairreports::kExpenseAccount; }

TfrmQueryMaintainStat_QX::TfrmQueryMaintainStat_QX(QWidget* parent) : TfrmQueryWorkshopList_QX(parent)
{
    setObjectName(QStringLiteral("frmQueryMaintainStat_QX"));
}
// The table is looked up again at each call, so the result follows the current Mode: 'R' or 'S'.
const TWorkshopListSpec* TfrmQueryMaintainStat_QX::Spec() const { return workshoplists::byMode(repairreports::kMaintainStat, Mode); }

void TfrmQueryMaintainStat_QX::DefineColumns()
{
    // The base lays out the columns of the table first; the payment account columns of 'R' are
    // added to that layout and need it to be there.
    TfrmQueryWorkshopList_QX::DefineColumns();
    if (Mode == QLatin1Char('R'))
        AddPaymentAccountColumns(*this);
}

bool TfrmQueryMaintainStat_QX::LoadData()
{
    // The dates the print shows as its range.
    const bool receivables = Mode == QLatin1Char('R');
    // The captions have to match the ones in the table of the current mode. 'R' asks two ranges,
    // and the arrival range is the one kept here, not the cashier range.
    StartDateText = Conditions.GetValueByCaption(receivables ? QStringLiteral("进厂开始日期") : QStringLiteral("开始日期"));
    EndDateText = Conditions.GetValueByCaption(receivables ? QStringLiteral("进厂结束日期") : QStringLiteral("结束日期"));
    // Both texts are stored before the query runs, so they hold the newly asked range even if the
    // load fails.
    return TfrmQueryWorkshopList_QX::LoadData();
}

TfrmQueryGBTotal_QX::TfrmQueryGBTotal_QX(QWidget* parent) : TfrmQueryWorkshopList_QX(parent)
{
    setObjectName(QStringLiteral("frmQueryGBTotal_QX"));
}
// The letters are 'A' for the monthly totals and 'T' for the split by car type.
const TWorkshopListSpec* TfrmQueryGBTotal_QX::Spec() const { return workshoplists::byMode(repairreports::kGBTotal, Mode); }

TfrmQueryGBReport_QX::TfrmQueryGBReport_QX(QWidget* parent) : TfrmQueryWorkshopList_QX(parent)
{
    setObjectName(QStringLiteral("frmQueryGBReport_QX"));
}
// The letters are 'H' for delivered cars, 'I' for arrived cars and 'N' for cars not yet delivered.
const TWorkshopListSpec* TfrmQueryGBReport_QX::Spec() const { return workshoplists::byMode(repairreports::kGBReport, Mode); }

TfrmQueryStatCIW_QX::TfrmQueryStatCIW_QX(QWidget* parent) : TfrmQueryWorkshopList_QX(parent)
{
    setObjectName(QStringLiteral("frmQueryStatCIW_QX"));
}
const TWorkshopListSpec* TfrmQueryStatCIW_QX::Spec() const { return &repairreports::kStatCIW; }

void TfrmQueryStatCIW_QX::DefineColumns()
{
    // The base call puts the plain captions in place before the class text goes in front of them.
    // As this method runs again at each load, prefixing without that step would pile up the text
    // of earlier classes.
    TfrmQueryWorkshopList_QX::DefineColumns();
    // With class "A", column 5 becomes "A工时" and column 18 "A类利润合计". Columns 1 to 4 identify the
    // order and 19 to 25 total all classes, so they stay without a prefix. Inserting a column into
    // the table shifts these bounds.
    for (int i = 5; i <= 18; ++i)
        ColumnCaptions[size_t(i)] = AccountClass + ColumnCaptions[size_t(i)];
}

bool TfrmQueryStatCIW_QX::LoadData()
{
    // The class is known once the conditions are answered, after the first layout of the columns.
    // The order matters: DefineColumns reads AccountClass, and BuildGrid then has to run for the
    // grid to take up the new captions.
    AccountClass = Conditions.GetValueByCaption(QStringLiteral("账类"));
    DefineColumns();
    BuildGrid();
    // The query is called here and not through the base LoadData, because the raw code is needed
    // for the test that follows.
    const int code = CallRepairQuery(repairreports::kStatCIW.dispId, ServerValues(), QueryDataSet);
    // This code gets its own message, which tells the user to enter the CIW class code in the
    // account class. It is tested before the general handling, and the load ends as failed.
    if (code == repairreports::kNoCiwClass) {
        QString answer;
        // The form demands a variable for the pressed button; with a single button its content is
        // not used.
        ShowMessageForm(QStringLiteral("提示信息"), QStringLiteral("请在账类中添入CIW账类代码"), QStringLiteral("myok"), answer);
        return false;
    }
    // The remaining codes, success included, go through the common result handling, which decides
    // whether the load counts as done.
    return ShowBillResultMessageQX(code);
}

TfrmQueryExpenseAccount_QX* ShowExpenseAccount_QX(int rightNo) { return ShowSimpleQueryForm(new TfrmQueryExpenseAccount_QX, rightNo); }
TfrmQueryMaintainStat_QX* ShowMaintainStat_QX(QChar mode, int rightNo)
{
    // Reports with several layouts go through showMode, which takes the letter along; those with a
    // fixed table are passed straight to ShowSimpleQueryForm.
    return workshoplists::showMode<TfrmQueryMaintainStat_QX>(mode, rightNo);
}
TfrmQueryGBTotal_QX* ShowGBTotal_QX(QChar mode, int rightNo) { return workshoplists::showMode<TfrmQueryGBTotal_QX>(mode, rightNo); }
TfrmQueryGBReport_QX* ShowGBReport_QX(QChar mode, int rightNo) { return workshoplists::showMode<TfrmQueryGBReport_QX>(mode, rightNo); }
TfrmQueryStatCIW_QX* ShowStatCIW_QX(int rightNo) { return ShowSimpleQueryForm(new TfrmQueryStatCIW_QX, rightNo); }
