/*
 * Fills a query grid with repair-item lines through the hooks of the base form. DefineColumns
 * names the grid columns and their row fields, ResetFilter registers the conditions, and LoadData
 * reads these back by caption and hands them to query 10130, which fills QueryDataSet. Captions
 * are thus the link between ResetFilter and LoadData and have to match exactly. ShowInFactoryItems
 * creates the form and can tie it to one car through FilterCarID.
 */
#include "repair/queries/uQueryInFactoryItem_QX.h"

#include "core/util/NumberUtils.h"
#include "repair/RepairResult_QX.h"
#include "repair/queries/RepairQueryCalls.h"

#include <QtGui/QAction>

TfrmQueryInFactoryItem_QX::TfrmQueryInFactoryItem_QX(QWidget* parent) : TfrmBaseSimpleQueryForm_QX(parent)
{
    setObjectName(QStringLiteral("frmQueryInFactoryItem_QX"));
    ToolItem(QStringLiteral("tbEdit"))->setVisible(true);
}

void TfrmQueryInFactoryItem_QX::DefineColumns()
{
    Title = QStringLiteral("维修项目查询");
    ColumnCount = 33;
    static const char* const cols[][2] = {
        {"工作单号", "Number"},       {"车牌号码", "LicensePlate"},  {"识别号", "VINNumber"},      {"自编号", "OwnNumber"},
        {"项目名称", "RepairName"},   {"账类代码", "AccountCode"},   {"结算工时", "Quantity"},     {"工时单价", "Price"},
        {"折扣", "Discount"},         {"工时金额", "SumTo"},          {"计提工时", "PlanQuantity"}, {"考核工时", "UseQuantity"},
        {"工作项目进程", "RepairStep"}, {"故障现象", "Trouble"},     {"车型", "CarTypeName"},      {"厂牌", "FactoryName"},
        {"接车员", "AuditingMan"},    {"班组", "GroupName"},          {"主修员", "WorkMan1"},       {"工种", "WorkTypeName"},
        {"车辆进程", "CarStep"},      {"入厂时间", "InDate"},         {"开工时间", "StartDate"},    {"计划完工时间", "PlanOverDate"},
        {"完工时间", "OverDate"},     {"结算时间", "CheckOutDate"},   {"联系人", "Linkman"},        {"联系电话", "Telephone"},
        {"会员卡号", "CardNo"},       {"辅修员1", "WorkMan2"},        {"辅修员2", "WorkMan3"},      {"辅修员3", "WorkMan4"},
    };
    // Column i takes entry i - 1, so the 32 entries fill columns 1 to 32 and column 0 is left
    // alone; with it ColumnCount is 33. The tests on i therefore go by grid column: 7, 11 and 12
    // are the three hour quantities and 10 is SumTo. An entry inserted before these shifts them,
    // and the numbers here must follow.
    for (int i = 1; i < 33; ++i) {
        const TDataTypePro type = i == 7 || i == 11 || i == 12 ? dpQuantity : dpString;
        SetColumn(i, QString::fromUtf8(cols[i - 1][0]), QString::fromLatin1(cols[i - 1][1]), type,
                  i == 10 ? ctCurrency : ctDefault);
    }
    SetBillLinks();
}

void TfrmQueryInFactoryItem_QX::ResetFilter()
{
    TfrmBaseSimpleQueryForm_QX::ResetFilter();
    Conditions.AddCondition(QStringLiteral("FactoryInfo"), QStringLiteral("厂牌"));
    Conditions.AddCondition(QStringLiteral("CarTypeInfo"), QStringLiteral("车型"));
    Conditions.AddCondition(QStringLiteral("WorkTypeInfo"), QStringLiteral("工种"));
    // The kind TT serves two conditions, this one and 自编号, so the caption alone tells them apart.
    Conditions.AddCondition(QStringLiteral("TT"), QStringLiteral("工作单号"));
    Conditions.AddCondition(QStringLiteral("B"), QStringLiteral("客户名"));
    Conditions.AddCondition(QStringLiteral("GroupInfo"), QStringLiteral("班组"));
    Conditions.AddCondition(QStringLiteral("E"), QStringLiteral("主修员"));
    Conditions.AddCondition(QStringLiteral("BDT"), QStringLiteral("入厂开始时间"));
    Conditions.AddCondition(QStringLiteral("EDT"), QStringLiteral("入厂结束时间"));
    Conditions.AddCondition(QStringLiteral("TT"), QStringLiteral("自编号"));
    // With a car fixed by the caller there is no plate condition to choose, and LoadData takes the
    // car from FilterCarID.
    if (FilterCarID == 0)
        Conditions.AddCondition(QStringLiteral("Y"), QStringLiteral("车牌号码"));
    Conditions.AddCondition(QStringLiteral("E"), QStringLiteral("接车员"));
    Conditions.AddCondition(QStringLiteral("RepairStepInfo"), QStringLiteral("工作项目进程"));
}

bool TfrmQueryInFactoryItem_QX::LoadData()
{
    const auto v = [this](const char* caption) { return Conditions.GetValueByCaption(QString::fromUtf8(caption)); };
    // A fixed car wins over the plate condition, whose value is parsed as an integer car id.
    const int car = FilterCarID > 0 ? FilterCarID : ParseInt(v("车牌号码"));
    // The values go by position, not by name, and their order differs from that of the conditions
    // on the screen. The two blank strings hold positions 10 and 11, so that 自编号 stays twelfth and
    // the car thirteenth.
    const int code = CallRepairQuery(10130,
                                     {v("厂牌"), v("车型"), v("工种"), v("工作单号"), v("客户名"), v("班组"), v("主修员"),
                                      v("入厂开始时间"), v("入厂结束时间"), QString(), QString(), v("自编号"), car, v("接车员"),
                                      v("工作项目进程")},
                                     QueryDataSet);
    return ShowBillResultMessageQX(code);
}

TfrmQueryInFactoryItem_QX* ShowInFactoryItems(int rightNo, int carId)
{
    auto* w = new TfrmQueryInFactoryItem_QX;
    // The car has to be set before ShowQuery, because ResetFilter and LoadData both read it.
    w->FilterCarID = carId;
    w->ShowQuery(rightNo);
    return w;
}
