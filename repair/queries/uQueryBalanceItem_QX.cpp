/*
 * Provides two linked windows: a list of settled repair items and a statistics view that groups
 * such items in one of four ways. The list packs its conditions into a TSelectRecord, which feeds
 * its own query 10077 and is also copied into the statistics window for query 10107. Both queries
 * take their values by position, so the slots written in HandOver and the slots read in the two
 * LoadData methods must agree. The statistics window asks for no conditions of its own.
 */
#include "repair/queries/uQueryBalanceItem_QX.h"

#include "core/util/NumberUtils.h"
#include "repair/RepairResult_QX.h"
#include "repair/queries/RepairQueryCalls.h"

#include <QtGui/QAction>

namespace balanceitemqx {

// One grid column. The caption is UTF-8 and the field name Latin-1, and DefineColumns converts
// them accordingly.
struct Column {
    const char* caption;
    const char* field;
    TDataTypePro type;
    TControlType control;
};

// The order here is the order on screen, starting at grid column 1.
const Column kBalanceItemColumns[] = {
    {"工作单号", "Number", dpString, ctDefault},           {"客户名称", "ClientName", dpString, ctDefault},
    {"车牌号码", "LicensePlate", dpString, ctDefault},     {"识别号", "VINNumber", dpString, ctDefault},
    {"项目名称", "RepairName", dpString, ctDefault},       {"账类代码", "CodeName", dpString, ctDefault},
    {"结算工时", "Quantity", dpQuantity, ctDefault},       {"工时金额", "SumTo", dpString, ctCurrency},
    {"折后工时单价", "DiscountPrice", dpPrice, ctDefault}, {"折后工时金额", "DiscountSumTo", dpString, ctCurrency},
    {"考核工时", "UseQuantity", dpQuantity, ctDefault},    {"计提工时", "PlanQuantity", dpQuantity, ctDefault},
    {"入厂时间", "InDate", dpString, ctDefault},           {"结算时间", "OverDate", dpString, ctDefault},
    {"故障现象", "TroubleReason", dpString, ctDefault},    {"车型", "CarTypeName", dpString, ctDefault},
    {"接车员", "AuditingMan", dpString, ctDefault},        {"班组", "GroupAName", dpString, ctDefault},
    {"主修员", "WorkMan1", dpString, ctDefault},           {"工种", "WorkTypeName", dpString, ctDefault},
    {"自编号", "OwnNumber", dpString, ctDefault},          {"业务分类", "ServiceType", dpString, ctDefault},
    {"维修类别", "RepairType", dpString, ctDefault},       {"辅修员1", "WorkMan2", dpString, ctDefault},
    {"辅修员2", "WorkMan3", dpString, ctDefault},          {"辅修员3", "WorkMan4", dpString, ctDefault},
};

} // namespace balanceitemqx

// The position in this list is the statistics mode: 0 work type, 1 group, 2 item, 3 main
// repairman. It is used for the choice dialog, the window title and the first value of query
// 10107, so the order must match the groups array below.
QStringList BalanceItemStatChoices()
{
    return {QStringLiteral("结算项目 按工种 统计"), QStringLiteral("结算项目 按班组 统计"), QStringLiteral("结算项目 按项目 统计"),
            QStringLiteral("结算项目 按主修员 统计")};
}

TfrmQueryBalanceItem_QX::TfrmQueryBalanceItem_QX(QWidget* parent) : TfrmBaseSimpleQueryForm_QX(parent)
{
    setObjectName(QStringLiteral("frmQueryBalanceItem_QX"));
    ToolItem(QStringLiteral("tbEdit"))->setVisible(true);
    QAction* graph = ToolItem(QStringLiteral("tbGraph"));
    graph->setText(QStringLiteral("统计"));
    graph->setVisible(true);
    connect(graph, &QAction::triggered, this, &TfrmQueryBalanceItem_QX::tbGraphClick);
}

void TfrmQueryBalanceItem_QX::DefineColumns()
{
    Title = QStringLiteral("结算项目查询");
    // The 26 table entries plus column 0. An entry added to the table needs this number raised as
    // well.
    ColumnCount = 27;
    int i = 1;
    for (const auto& c : balanceitemqx::kBalanceItemColumns)
        SetColumn(i++, QString::fromUtf8(c.caption), QString::fromLatin1(c.field), c.type, c.control);
    SetBillLinks();
}

void TfrmQueryBalanceItem_QX::ResetFilter()
{
    // The base class's reset runs first, and the fifteen conditions are added after it.
    TfrmBaseSimpleQueryForm_QX::ResetFilter();
    static const char* const conds[][2] = {
        {"TT", "工作单号"},      {"B", "客户名称"},       {"Y", "车牌号码"},      {"J", "项目名称"},
        {"TT", "工种"},          {"RepairTypeInfo", "维修类别"}, {"ServiceTypeInfo", "业务分类"}, {"BDT", "入厂开始时间"},
        {"EDT", "入厂结束时间"}, {"BDT", "结算开始时间"}, {"EDT", "结算结束时间"}, {"TT", "班组"},
        {"TT", "主修员"},        {"TT", "自编号"},        {"V", "账类代码"},
    };
    // HandOver and LoadData find the values by these exact captions, so a renamed caption has to
    // be changed there too.
    for (const auto& c : conds)
        Conditions.AddCondition(QLatin1String(c[0]), QString::fromUtf8(c[1]));
}

// Puts thirteen of the fifteen conditions into fixed slots, text in T and numeric ids in N. The
// slot numbers are not consecutive and mean something only together with the two LoadData methods
// that read them.
TSelectRecord TfrmQueryBalanceItem_QX::HandOver() const
{
    const auto v = [this](const char* caption) { return Conditions.GetValueByCaption(QString::fromUtf8(caption)); };
    TSelectRecord s;
    s.T[5] = v("工作单号");
    s.N[0] = ParseInt(v("车牌号码"));
    s.N[3] = ParseInt(v("项目名称"));
    s.T[25] = v("工种");
    s.T[11] = v("维修类别");
    s.T[12] = v("业务分类");
    s.T[0] = v("入厂开始时间");
    s.T[1] = v("入厂结束时间");
    s.T[14] = v("结算开始时间");
    s.T[15] = v("结算结束时间");
    s.T[26] = v("班组");
    s.T[9] = v("自编号");
    s.N[6] = ParseInt(v("账类代码"));
    return s;
}

bool TfrmQueryBalanceItem_QX::LoadData()
{
    const TSelectRecord s = HandOver();
    const auto v = [this](const char* caption) { return Conditions.GetValueByCaption(QString::fromUtf8(caption)); };
    // Client and main repairman are not in the record, so they are read straight from the
    // conditions and go in as the second and thirteenth of fifteen values.
    const int code = CallRepairListQuery(*this, 10077,
                                         {s.T[5], v("客户名称"), s.N[0], s.N[3], s.T[25], s.T[11], s.T[12], s.T[0], s.T[1],
                                          s.T[14], s.T[15], s.T[26], v("主修员"), s.T[9], s.N[6]});
    return ShowBillResultMessageQX(code);
}

void TfrmQueryBalanceItem_QX::tbGraphClick()
{
    // Takes the conditions as they stand now. Client and main repairman are not carried over, so a
    // list narrowed to one client still gives statistics across clients.
    const TSelectRecord s = HandOver();
    const int mode = SelectStatType_QX(BalanceItemStatChoices());
    // A negative mode means that no grouping was chosen, and no window opens.
    if (mode >= 0)
        ShowBalanceItemStat_QX(mode, s, RightNo);
}

TfrmQueryBalanceItem_Stat_QX::TfrmQueryBalanceItem_Stat_QX(QWidget* parent) : TfrmBaseSimpleQueryForm_QX(parent)
{
    setObjectName(QStringLiteral("frmQueryBalanceItem_Stat_QX"));
    // The conditions come from the list window, so there is nothing to ask again here.
    ToolItem(QStringLiteral("tbQuery"))->setVisible(false);
}

void TfrmQueryBalanceItem_Stat_QX::DefineColumns()
{
    static const char* const groups[] = {"工种", "班组", "维修项目", "主修员"};
    const QStringList titles = BalanceItemStatChoices();
    // Keeps the index inside both four-entry lists: mode 3 gives the main repairman's title and
    // caption, while 7 or -1 falls back to 0.
    const int m = Mode >= 0 && Mode < 4 ? Mode : 0;
    Title = titles.at(m);
    ColumnCount = 6;
    // The grouping value arrives in the field StatType in every mode; only the caption above it
    // changes.
    SetColumn(1, QString::fromUtf8(groups[m]), QStringLiteral("StatType"));
    SetColumn(2, QStringLiteral("工时金额"), QStringLiteral("SumTo"), dpString, ctCurrency);
    SetColumn(3, QStringLiteral("结算工时"), QStringLiteral("Quantity"), dpQuantity);
    SetColumn(4, QStringLiteral("计提工时"), QStringLiteral("PlanQuantity"), dpQuantity);
    SetColumn(5, QStringLiteral("<次数>"), QStringLiteral("StatCount"), dpInteger);
}

bool TfrmQueryBalanceItem_Stat_QX::LoadData()
{
    const TSelectRecord& s = Select;
    // The mode comes first, followed by the thirteen handed-over conditions in the order the
    // list's query uses, without client and main repairman.
    const int code = CallRepairQuery(10107,
                                     {Mode, s.T[5], s.N[0], s.N[3], s.T[25], s.T[11], s.T[12], s.T[0], s.T[1], s.T[14],
                                      s.T[15], s.T[26], s.T[9], s.N[6]},
                                     QueryDataSet);
    return ShowBillResultMessageQX(code);
}

TfrmQueryBalanceItem_QX* ShowBalanceItem_QX(int rightNo) { return ShowSimpleQueryForm(new TfrmQueryBalanceItem_QX, rightNo); }

TfrmQueryBalanceItem_Stat_QX* ShowBalanceItemStat_QX(int mode, const TSelectRecord& select, int rightNo)
{
    auto* w = new TfrmQueryBalanceItem_Stat_QX;
    // Select and Mode must be set before the form is shown, because DefineColumns and LoadData
    // read them.
    w->Select = select;
    w->Mode = mode;
    return ShowSimpleQueryForm(w, rightNo);
}
