/*
 * Drives the workshop lists from constant tables, so that one base class serves every form. A
 * table entry gives a list's title, columns, conditions, query number and server arguments; the
 * form's Spec() picks the entry, by Mode where a form has several lists. DefineColumns and
 * ResetFilter turn it into grid columns and filter conditions, AskFilter collects the values, and
 * ServerValues arranges them for LoadData to send. The link between conditions and arguments is
 * the caption text, which therefore has to be identical in both.
 */
#include "repair/queries/uQueryWorkshopLists_QX.h"

#include "core/util/NumberUtils.h"
#include "repair/RepairResult_QX.h"
#include "repair/queries/RepairQueryCalls.h"
#include "repair/queries/WorkshopListSpec.h"

#include <QtGui/QAction>

#include <algorithm>
#include <iterator>

namespace workshoplists {

const TWorkshopListSpec kCheckOver[] = {
    {'C', "完工车辆查询",
     {{"工作单号", "Number", 0}, {"车牌号码", "LicensePlate", 0}, {"识别号码", "VINNumber", 0}, {"车型", "CarTypeName", 0},
      {"厂牌", "FactoryName", 0}, {"接车员", "AuditingMan", 0}, {"业务分类", "ServiceType", 0}, {"维修类别", "RepairType", 0},
      {"入厂时间", "InDate", 0}, {"计划完工时间", "PlanOverDate", 0}, {"总检完工时间", "CheckOverDate", 0},
      {"结算时间", "CheckOutDate", 0}, {"客户名", "ClientName", 0}, {"联系人", "Linkman", 0}, {"联系电话", "Telephone", 0},
      {"自编号", "OwnNumber", 0}},
     true,
     {{"BDT", "入厂开始时间"}, {"EDT", "入厂结束时间"}, {"BDT", "总检完工开始时间"}, {"EDT", "总检完工结束时间"}},
     10121,
     {{'t', "入厂开始时间"}, {'t', "入厂结束时间"}, {'t', "总检完工开始时间"}, {'t', "总检完工结束时间"}}},
    {'N', "完工未结算车辆查询",
     {{"工作单号", "Number", 0}, {"车牌号码", "LicensePlate", 0}, {"接车员", "AuditingMan", 0}, {"车型", "CarTypeName", 0},
      {"厂牌", "FactoryName", 0}, {"入厂时间", "InDate", 0}, {"总检完工时间", "CheckOverDate", 0}, {"客户名", "ClientName", 0},
      {"联系人", "Linkman", 0}, {"联系电话", "Telephone", 0}, {"自编号", "OwnNumber", 0}},
     true,
     {{"BDT", "入厂开始时间"}, {"EDT", "入厂结束时间"}},
     10122,
     {{'t', "入厂开始时间"}, {'t', "入厂结束时间"}}},
    {'I', "完工项目查询",
     {{"工作单号", "Number", 0}, {"车牌号码", "LicensePlate", 0}, {"识别号码", "VINNumber", 0}, {"项目代码", "ItemCode", 0},
      {"项目名称", "ItemName", 0}, {"账类代码", "AccountCode", 0}, {"结算工时", "Quantity", 'q'}, {"工时单价", "Price", 0},
      {"折扣", "Discount", 0}, {"客户工时金额 ", "SumTo", 'a'}, {"考核工时", "UseQuantity", 'q'}, {"工作项目进程", "RepairStep", 0},
      {"车型", "CarTypeName", 0}, {"厂牌", "FactoryName", 0}, {"接车员", "AuditingMan", 0}, {"班组", "GroupName", 0},
      {"主修员", "WorkMan1", 0}, {"工种", "WorkTypeName", 0}, {"故障现象", "Trouble", 0}, {"入厂时间", "InDate", 0},
      {"开工时间", "StartDate", 0}, {"计划完工时间", "PlanOverDate", 0}, {"完工时间", "OverDate", 0}, {"自编号", "OwnNumber", 0},
      {"联系人", "Linkman", 0}, {"联系电话", "Telephone", 0}, {"辅修员1", "WorkMan2", 0}, {"辅修员2", "WorkMan3", 0},
      {"辅修员3", "WorkMan4", 0}},
     true,
     {{"TT", "工作单号"}, {"TT", "识别号码"}, {"Y", "车牌号码"}, {"FactoryInfo", "厂牌"}, {"WorkTypeInfo", "工种"},
      {"V", "账类代码"}, {"GroupInfo", "班组"}, {"E", "主修员"}},
     10123,
     {{'t', "工作单号"}, {'t', "识别号码"}, {'i', "车牌号码"}, {'t', "厂牌"}, {'t', "工种"}, {'i', "账类代码"}, {'t', "班组"},
      {'t', "主修员"}, {'e', nullptr}, {'e', nullptr}}},
};

const TWorkshopListSpec kRepairing[] = {
    {'C', "在修车辆查询",
     {{"工作单号", "Number", 0}, {"车牌号码", "LicensePlate", 0}, {"识别号码", "VINNumber", 0}, {"车型", "CarTypeName", 0},
      {"厂牌", "FactoryName", 0}, {"接车员", "AuditingMan", 0}, {"车辆进程", "RepairStep", 0}, {"维修类别", "RepairType", 0},
      {"业务分类", "ServiceType", 0}, {"入厂时间", "InDate", 0}, {"计划完工时间 ", "PlanOverDate", 0},
      {"总检完工时间", "CheckOverDate", 0}, {"客户名", "ClientName", 0}, {"联系人", "Linkman", 0}, {"联系电话", "Telephone", 0},
      {"自编号", "OwnNumber", 0}},
     true,
     {{"BDT", "入厂开始时间"}, {"EDT", "入厂结束时间"}, {"E", "接车员"}, {"TT", "工作单号"}, {"Y", "车牌号码"}, {"TT", "识别号"},
      {"B", "客户名"}, {"CarTypeInfo", "车型"}, {"RepairTypeInfo", "维修单类别"}, {"FactoryInfo", "厂牌"}, {"TT", "自编号"},
      {"ServiceTypeInfo", "业务分类"}},
     10126,
     {{'t', "入厂开始时间"}, {'t', "入厂结束时间"}, {'t', "接车员"}, {'t', "工作单号"}, {'i', "车牌号码"}, {'t', "识别号"},
      {'t', "客户名"}, {'t', "车型"}, {'t', "维修单类别"}, {'t', "厂牌"}, {'t', "自编号"}, {'t', "业务分类"}}},
    {'I', "在修项目查询",
     {{"工作单号", "Number", 0}, {"车牌号码", "LicensePlate", 0}, {"识别号", "VINNumber", 0}, {"项目名称", "RepairName", 0},
      {"账类代码", "CWICodeName", 0}, {"结算工时", "Quantity", 'q'}, {"工时单价", "Price", 0}, {"折扣", "Discount", 0},
      {"客户工时金额", "SumTo", 'a'}, {"考核工时", "UseQuantity", 'q'}, {"工作项目进程", "RepairStep", 0}, {"故障名称", "Trouble", 0},
      {"车型", "CarTypeName", 0}, {"厂牌", "FactoryName", 0}, {"接车员", "AuditingMan", 0}, {"班组", "GroupName", 0},
      {"主修员", "WorkMan1", 0}, {"工种", "WorkTypeName", 0}, {"是否新增机修项目", "AddWork", 'c'}, {"入厂时间", "InDate", 0},
      {"计划完工时间 ", "PlanOverDate", 0}, {"开工时间", "StartDate", 0}, {"自编号", "OwnNumber", 0}, {"联系电话", "Telephone", 0},
      {"联系人", "LinkMan", 0}, {"辅修员1", "WorkMan2", 0}, {"辅修员2", "WorkMan3", 0}, {"辅修员3", "WorkMan4", 0}},
     true,
     {{"GroupInfo", "班组"}, {"WorkTypeInfo", "工种"}, {"RepairStepInfo", "工作项目进程"}, {"BDT", "入厂开始时间"},
      {"EDT", "入厂结束时间"}, {"E", "主修员"}, {"TT", "工作单号"}, {"TT", "自编号"}, {"Y", "车牌号码"}, {"TT", "是否新增机修项"}},
     10127,
     {{'t', "班组"}, {'t', "工种"}, {'t', "工作项目进程"}, {'e', nullptr}, {'e', nullptr}, {'t', "入厂开始时间"},
      {'t', "入厂结束时间"}, {'t', "主修员"}, {'t', "工作单号"}, {'t', "自编号"}, {'i', "车牌号码"}, {'i', "是否新增机修项"}}},
};

// The two lists order their dates differently: P sends the arrival period as its third and fourth
// values and the settlement period after it, while N begins with the settlement period. In P the
// item name goes out as a number, as its argument kind is i.
const TWorkshopListSpec kCheckOut[] = {
    {'P', "结算附加项目查询",
     {{"工作单号", "Number", 0}, {"项目代码", "ItemCode", 0}, {"项目名称", "ItemName", 0}, {"项目类别代码", "PlusCode", 0},
      {"账类代码", "AccountCode", 0}, {"使用数量", "Quantity", 'q'}, {"成本单价", "CostPrice", 'p'}, {"成本金额", "CostSumTo", 'a'},
      {"折扣率", "Discount", 0}, {"折后单价", "DiscountPrice", 'p'}, {"折后金额", "DiscountSumTo", 'a'}, {"维修班组", "GroupName", 0},
      {"取用人", "BringMan", 0}, {"入厂时间", "InDate", 0}, {"结算时间", "CheckOutDate", 0}, {"规格型号", "WareType", 0},
      {"自编号", "OwnNumber", 0}},
     true,
     {{"TT", "项目代码"}, {"TT", "项目类别代码"}, {"BDT", "入厂开始时间"}, {"EDT", "入厂结束时间"}, {"BDT", "结算开始时间"},
      {"EDT", "结算结束时间"}, {"X", "项目名称"}},
     10128,
     {{'t', "项目代码"}, {'t', "项目类别代码"}, {'t', "入厂开始时间"}, {'t', "入厂结束时间"}, {'t', "结算开始时间"},
      {'t', "结算结束时间"}, {'i', "项目名称"}}},
    {'N', "结算未收银车辆查询",
     {{"工作单号", "Number", 0}, {"车牌号码", "LicensePlate", 0}, {"自编号", "OwnNumber", 0}, {"厂牌", "FactoryName", 0},
      {"接车员", "AuditingMan", 0}, {"入厂时间", "InDate", 0}, {"结算时间", "CheckOutDate", 0}, {"客户名", "ClientName", 0},
      {"联系人", "Linkman", 0}, {"联系电话", "Telephone", 0}, {"合计物料费", "MaterialSumTo", 'a'},
      {"合计外加工费", "EntrustSumTo", 'a'}, {"合计外进货费", "OutBuySumTo", 'a'}, {"合计零件费", "PartSumTo", 'a'},
      {"合计工时金额", "RepairSumTo", 'a'}, {"合计其他费", "OtherSumTo", 'a'}, {"合计总金额", "SumTo", 'a'}},
     true,
     {{"BDT", "结算开始时间"}, {"EDT", "结算结束时间"}, {"BDT", "入厂开始时间"}, {"EDT", "入厂结束时间"}},
     10129,
     {{'t', "结算开始时间"}, {'t', "结算结束时间"}, {'t', "入厂开始时间"}, {'t', "入厂结束时间"}}},
};

// Both reminder modes share their columns, conditions and values.
#define YCB_MAINTAIN_LIST                                                                                                 \
    {{"实施工单号", "Number", 0}, {"项目代码", "RepairCode", 0}, {"车牌号码", "LicensePlate", 0}, {"识别号", "VINNumber", 0},   \
     {"车型", "CarTypeName", 0}, {"客户名称", "ClientName", 0}, {"电话号码", "Telephone", 0}, {"上次入厂日期", "LastInDate", 0}, \
     {"上次入厂里程", "LastInMileage", 0}, {"项目名称", "RepairName", 0}, {"计划日期", "PlanDate", 0},                         \
     {"标准计划里程", "StandMileage", 0}, {"是否预约", "IsAppoint", 0}, {"计划里程", "PlanMileage", 0}, {"工时", "Quantity", 0},   \
     {"工时费", "SumTo", 0}, {"实施日期", "ApplyDate", 0}, {"工种", "WorkTypeName", 0}, {"实施里程", "ApplyMileage", 0}},        \
        false,                                                                                                            \
        {{"TT", "识别号"}, {"B", "客户名称"}, {"Y", "车牌号码"}, {"RepairTypeInfo", "项目名称"}, {"BDT", "计划开始日期"},           \
         {"EDT", "计划结束日期"}, {"TT", "项目代码"}}
// Kept apart from the list macro because the query number stands between the two in each entry.
// The order is that of the server call; plate and item name are sent as numbers, the rest as text.
#define YCB_MAINTAIN_ARGS                                                                                                 \
    {{'t', "识别号"}, {'t', "客户名称"}, {'i', "车牌号码"}, {'i', "项目名称"}, {'t', "计划开始日期"}, {'t', "计划结束日期"},        \
     {'t', "项目代码"}}

// The entries differ only in letter, title and query number. The list macro expands to three
// members at once, columns, links flag and conditions, so it fits only in this place of the
// initialiser.
const TWorkshopListSpec kMaintainItem[] = {
    {'A', "维修保养提醒项目查询", YCB_MAINTAIN_LIST, 10124, YCB_MAINTAIN_ARGS},
    {'N', "维修保养提醒项目查询(未实施)", YCB_MAINTAIN_LIST, 10125, YCB_MAINTAIN_ARGS},
};
#undef YCB_MAINTAIN_LIST
#undef YCB_MAINTAIN_ARGS

// A list that stands alone has a blank mode letter; its form points straight at it and never looks
// it up by mode.
const TWorkshopListSpec kInFactoryCount{
    ' ', "客户特定期间来厂次数",
    {{"开始日期", "BeginDate", 0}, {"结束日期", "EndDate", 0}, {"客户名称", "ClientName", 0}, {"识别号", "VINNumber", 0},
     {"车牌号码", "LicensePlate", 0}, {"车型", "CarTypeName", 0}, {"来厂次数", "InCount", 'i'}},
    false, {{"BDT", "开始日期"}, {"EDT", "结束日期"}}, 10131, {{'t', "开始日期"}, {'t', "结束日期"}}};

// Uses the same two date conditions as the list above, but counts and amounts carry notes: i makes
// an integer column, a a currency one.
const TWorkshopListSpec kWeekTaking{
    ' ', "周维修营业额情况表",
    {{"车型资料", "LongName", 0}, {"进厂台次", "InCount", 'i'}, {"收银台次", "AccCount", 'i'}, {"工时金额", "CRepairSumTo", 'a'},
     {"配件金额", "CPartSumTo", 'a'}, {"附加费用", "AddSumTo", 'a'}, {"杂费", "IncSumTo", 'a'}, {"客付保险金额", "CPayPSumTo", 'a'},
     {"客账折让金额", "DeductionSumTo", 'a'}, {"合计", "Total", 'a'}},
    false, {{"BDT", "开始日期"}, {"EDT", "结束日期"}}, 10132, {{'t', "开始日期"}, {'t', "结束日期"}}};

// Seven conditions feed seven arguments in the same order. The plate is the only one sent as a
// number; the two date pairs stay text, the expiry range ahead of the purchase range.
const TWorkshopListSpec kAddInsureCar{
    ' ', "应续保车辆查询",
    {{"保单号", "InsureNo", 0}, {"承保公司代码", "InsureCode", 0}, {"险种", "InsureType", 0}, {"车牌号码", "LicensePlate", 0},
     {"识别号", "VINNumber", 0}, {"车型", "CarTypeName", 0}, {"厂牌", "FactoryName", 0}, {"品牌", "BrandName", 0},
     {"车系", "CarClassName", 0}, {"发动机号", "EngineNo", 0}, {"交车日期", "HandDate", 0}, {"买保险时里程", "InsureBMileage", 'i'},
     {"买保险时间", "InsureBDate", 0}, {"保险到期日", "InsureEDate", 0}, {"保险到期时里程", "InsureEMileage", 'i'},
     {"客户名称", "ClientName", 0}, {"客户电话", "Telephone", 0}, {"客户手机", "MovePhone", 0}, {"保修证号", "WarrantyNo", 0},
     {"联系人", "Linkman", 0}, {"地址", "Address", 0}},
    false,
    {{"TT", "识别号"}, {"B", "客户名称"}, {"Y", "车牌号码"}, {"BDT", "保险最小到期日"}, {"EDT", "保险最大到期日"},
     {"BDT", "买保险开始时间"}, {"EDT", "买保险结束时间"}},
    10133,
    {{'t', "识别号"}, {'t', "客户名称"}, {'i', "车牌号码"}, {'t', "保险最小到期日"}, {'t', "保险最大到期日"}, {'t', "买保险开始时间"},
     {'t', "买保险结束时间"}}};

// The return-visit query's own conditions, all left empty: the orders awaiting a visit.
const TWorkshopListSpec kNotTrackClient{
    ' ', "未回访顾客记录",
    {{"工作单号", "Number", 0}, {"客户名", "ClientName", 0}, {"联系人", "Linkman", 0}, {"联系电话", "Telephone", 0}},
    false, {}, 10190,
    {{'z', nullptr}, {'z', nullptr}, {'e', nullptr}, {'e', nullptr}, {'e', nullptr}, {'e', nullptr}, {'e', nullptr}, {'e', nullptr},
     {'e', nullptr}, {'e', nullptr}, {'e', nullptr}, {'e', nullptr}, {'e', nullptr}, {'e', nullptr}, {'e', nullptr}, {'e', nullptr},
     {'e', nullptr}}};

} // namespace workshoplists

// Columns cannot be set up here: while this constructor runs, the override of Spec() in the
// derived form is not yet in force.
TfrmQueryWorkshopList_QX::TfrmQueryWorkshopList_QX(QWidget* parent) : TfrmBaseSimpleQueryForm_QX(parent) {}

// Translates the table entry into the base form's column definitions. Without an entry it changes
// nothing, so title and columns keep their earlier state.
void TfrmQueryWorkshopList_QX::DefineColumns()
{
    const TWorkshopListSpec* spec = Spec();
    if (!spec)
        return;
    Title = QString::fromUtf8(spec->title);
    // One more than the table holds, because the columns are numbered from 1: the seven columns of
    // kInFactoryCount give 8.
    ColumnCount = int(spec->columns.size()) + 1;
    int i = 1;
    for (const TWorkshopColumn& c : spec->columns) {
        // One note letter sets either the data type or the control, never both. An a column is
        // dpString with a currency control, a q column dpQuantity with the default control, and an
        // unknown letter gives plain text.
        const TDataTypePro type = c.note == 'i' ? dpInteger : c.note == 'q' ? dpQuantity : c.note == 'p' ? dpPrice : dpString;
        const TControlType control = c.note == 'a' ? ctCurrency : c.note == 'c' ? ctCheck : ctDefault;
        SetColumn(i++, QString::fromUtf8(c.caption), QString::fromLatin1(c.field), type, control);
    }
    if (spec->links)
        SetBillLinks();
    // Set in both directions, so a list without links hides the edit button even if it was visible
    // before.
    ToolItem(QStringLiteral("tbEdit"))->setVisible(spec->links);
}

void TfrmQueryWorkshopList_QX::ResetFilter()
{
    // The base reset runs first and the list's conditions are added after it, in table order.
    TfrmBaseSimpleQueryForm_QX::ResetFilter();
    if (const TWorkshopListSpec* spec = Spec())
        for (const auto& [kind, caption] : spec->conditions)
            Conditions.AddCondition(QLatin1String(kind), QString::fromUtf8(caption));
}

bool TfrmQueryWorkshopList_QX::AskFilter()
{
    // A list without conditions queries at once.
    const TWorkshopListSpec* spec = Spec();
    // The base dialog is used when there are conditions, and also when Spec() gives no entry. Of
    // the tables here only kNotTrackClient has none, so it goes straight to its query.
    return spec && spec->conditions.empty() ? true : TfrmBaseSimpleQueryForm_QX::AskFilter();
}

// Builds the argument list strictly in table order, one value for each entry, so the server finds
// each value at its fixed position. Without a table entry the list is empty.
QVariantList TfrmQueryWorkshopList_QX::ServerValues() const
{
    QVariantList values;
    const TWorkshopListSpec* spec = Spec();
    if (!spec)
        return values;
    for (const TWorkshopArg& a : spec->args) {
        // Looks the value up by caption, so two conditions of one list must not share a caption,
        // and a renamed condition must be renamed in its argument too. An argument without a
        // caption starts as an empty string.
        const QString v = a.caption ? Conditions.GetValueByCaption(QString::fromUtf8(a.caption)) : QString();
        switch (a.kind) {
        // For conditions whose value is a number, such as 车牌号码 of condition kind Y.
        case 'i': values << ParseInt(v); break;
        // A fixed number 0, whatever the filter holds. kNotTrackClient uses it twice and follows
        // with fifteen empty strings, seventeen values in all.
        case 'z': values << 0; break;
        // Covers both t and e: t sends the text found, e the empty string, because its caption is
        // null.
        default: values << v; break;
        }
    }
    return values;
}

// Sends the current values by one of two calls, chosen by query number. Without a table entry it
// reports failure and sends nothing.
bool TfrmQueryWorkshopList_QX::LoadData()
{
    const TWorkshopListSpec* spec = Spec();
    if (!spec)
        return false;
    // The completed cars, the item lists, the plans, the receivables and the repair statistics,
    // long ones over a year, may come their first rows first.
    static const int parted[] = {10121, 10123, 10124, 10125, 10127, 10136, 10137};
    // This branch hands over the form itself, where the plain call below receives only the data
    // set to fill. A new list that may grow long has to have its number entered in the array
    // above; otherwise it takes the plain call.
    if (std::find(std::begin(parted), std::end(parted), spec->dispId) != std::end(parted))
        return ShowBillResultMessageQX(CallRepairListQuery(*this, spec->dispId, ServerValues()));
    // The code is kept in a variable because one of its values has to be examined before any
    // message is shown.
    const int code = CallRepairQuery(spec->dispId, ServerValues(), QueryDataSet);
    // No order awaiting a visit is an empty list, not a failure.
    if (spec->dispId == 10190 && code == -2)
        return true;
    // Every other code, including -2 from any other list, goes through the common message
    // function, whose answer decides whether the load counts as successful.
    return ShowBillResultMessageQX(code);
}

// Defines a form's constructor and its Spec(). Lookup is an expression placed inside the member
// function, so it is evaluated at each call and can use members such as Mode.
#define YCB_WORKSHOP_FORM(Name, Object, Lookup)                                                                     \
    Name::Name(QWidget* parent) : TfrmQueryWorkshopList_QX(parent) { setObjectName(QStringLiteral(Object)); }        \
    const TWorkshopListSpec* Name::Spec() const { return Lookup; }

// The forms with several lists follow the present Mode at every call. Mode must therefore be set
// before the columns, filter or data are asked for, and changing it later requires defining the
// columns again.
YCB_WORKSHOP_FORM(TfrmQueryCheckOver_QX, "frmQueryCheckOver_QX", workshoplists::byMode(workshoplists::kCheckOver, Mode))
YCB_WORKSHOP_FORM(TfrmQueryRepairing_QX, "frmQueryRepairing_QX", workshoplists::byMode(workshoplists::kRepairing, Mode))
YCB_WORKSHOP_FORM(TfrmQueryCheckOut_QX, "frmQueryCheckOut_QX", workshoplists::byMode(workshoplists::kCheckOut, Mode))
YCB_WORKSHOP_FORM(TfrmQueryMaintainItem_QX, "frmQueryMaintainItem_QX", workshoplists::byMode(workshoplists::kMaintainItem, Mode))
YCB_WORKSHOP_FORM(TfrmQueryInFactoryCount_QX, "frmQueryInFactoryCount_QX", &workshoplists::kInFactoryCount)
YCB_WORKSHOP_FORM(TfrmQueryWeekTaking_QX, "frmQueryWeekTaking_QX", &workshoplists::kWeekTaking)
YCB_WORKSHOP_FORM(TfrmQueryAddInsureCar_QX, "frmQueryAddInsureCar_QX", &workshoplists::kAddInsureCar)
YCB_WORKSHOP_FORM(TfrmQueryNotTrackClient_QX, "frmQueryNotTrackClient_QX", &workshoplists::kNotTrackClient)
#undef YCB_WORKSHOP_FORM

TfrmQueryCheckOver_QX* ShowCheckOver_QX(QChar mode, int rightNo) { return workshoplists::showMode<TfrmQueryCheckOver_QX>(mode, rightNo); }
TfrmQueryRepairing_QX* ShowRepairing_QX(QChar mode, int rightNo) { return workshoplists::showMode<TfrmQueryRepairing_QX>(mode, rightNo); }
TfrmQueryCheckOut_QX* ShowCheckOut_QX(QChar mode, int rightNo) { return workshoplists::showMode<TfrmQueryCheckOut_QX>(mode, rightNo); }
TfrmQueryMaintainItem_QX* ShowMaintainItem_QX(QChar mode, int rightNo)
{
    // A opens the full reminder list, N the one titled 未实施.
    return workshoplists::showMode<TfrmQueryMaintainItem_QX>(mode, rightNo);
}
// This form and those below have a single table entry, so they are created directly and take no
// mode.
TfrmQueryInFactoryCount_QX* ShowInFactoryCount_QX(int rightNo) { return ShowSimpleQueryForm(new TfrmQueryInFactoryCount_QX, rightNo); }
TfrmQueryWeekTaking_QX* ShowWeekTaking_QX(int rightNo) { return ShowSimpleQueryForm(new TfrmQueryWeekTaking_QX, rightNo); }
TfrmQueryAddInsureCar_QX* ShowAddInsureCar_QX(int rightNo) { return ShowSimpleQueryForm(new TfrmQueryAddInsureCar_QX, rightNo); }
// Needs no input from the user, as its AskFilter succeeds without a dialog and all its arguments
// are constants.
TfrmQueryNotTrackClient_QX* ShowNotTrackClient_QX(int rightNo) { return ShowSimpleQueryForm(new TfrmQueryNotTrackClient_QX, rightNo); }
