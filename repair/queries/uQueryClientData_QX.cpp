/*
 * Runs the client repair ranking and the statistics drawn from it. The ranking's conditions are
 * added and read back by caption: HandOver copies them into a TSelectRecord, and statArgs turns
 * that record into the positional arguments of the server call. The 统计 item hands the same record,
 * with a chosen mode, to the statistics window, which sends the mode in front of those arguments.
 * That window asks for no conditions of its own, so Select and Mode must be set before it is
 * shown. The mode is an index into ClientDataStatChoices and decides title, columns and server
 * grouping together.
 */
#include "repair/queries/uQueryClientData_QX.h"

#include "core/util/NumberUtils.h"
#include "repair/RepairResult_QX.h"
#include "repair/queries/RepairQueryCalls.h"

#include <QtGui/QAction>

namespace clientdataqx {

// One grid column of the ranking. The caption is decoded as UTF-8 but the field name as Latin-1,
// so a field name has to stay plain ASCII to match the data set.
struct Column {
    const char* caption;
    const char* field;
    TDataTypePro type;
    TControlType control;
};

// The row order is the column order on screen, since DefineColumns numbers the rows from 1. Adding
// or removing a row means changing ColumnCount there as well.
const Column kClientDataColumns[] = {
    {"客户代码", "CodeName", dpString, ctDefault},        {"客户名称", "ClientName", dpString, ctDefault},
    {"联系人", "Linkman", dpString, ctDefault},           {"地区", "AreaName", dpString, ctDefault},
    {"地址", "Address", dpString, ctDefault},             {"手机/BP", "MovePhone", dpString, ctDefault},
    {"电话号码", "Telephone", dpString, ctDefault},       {"EMail地址", "EMail", dpString, ctDefault},
    {"信用等级", "CreditGrade", dpString, ctDefault},     {"信用", "Credit", dpInteger, ctDefault},
    {"历史维修次", "HisRepairQty", dpInteger, ctDefault}, {"历史维修费", "HisRepairSumTo", dpString, ctCurrency},
    {"车牌号码", "LicensePlate", dpString, ctDefault},    {"识别号", "VINNumber", dpString, ctDefault},
    {"颜色", "CarColorName", dpString, ctDefault},        {"车型", "CarTypeName", dpString, ctDefault},
    {"车型年款", "CarYearName", dpString, ctDefault},     {"车系", "CarClassName", dpString, ctDefault},
    {"厂牌", "FactoryName", dpString, ctDefault},         {"是否本厂出售", "IsSelfSale", dpString, ctCheck},
    {"首次入厂日期", "FirstInDate", dpString, ctDefault}, {"上次入厂日期", "LastInDate", dpString, ctDefault},
    {"上次入厂里程", "LastInMileage", dpString, ctDefault}, {"上次接车单号", "LastBillNumber", dpString, ctDefault},
    {"会员号码", "MemberNo", dpString, ctDefault},        {"入会日期", "MemberInDate", dpString, ctDefault},
    {"生产年月", "ProduceDate", dpString, ctDefault},     {"售车日期", "SaleDate", dpString, ctDefault},
    {"车牌登记日期", "AuditingDate", dpString, ctDefault},
};

// The server's argument order of the record's fields after the mode.
QVariantList statArgs(const TSelectRecord& s)
{
    // The server reads these by position, so the order here must not follow the slot numbers: 建档员,
    // for example, sits in T[2] but goes as the fourteenth value.
    return {s.T[6], s.N[0], s.T[7], s.T[13], s.T[8], s.T[16], s.T[17], s.N[4], s.N[5],
            s.T[18], s.T[19], s.T[20], s.T[21], s.T[2], s.T[22], s.T[23], s.T[24]};
}

} // namespace clientdataqx

QStringList ClientDataStatChoices()
{
    // The position in this list is the mode sent to the server. DefineColumns relies on it too:
    // index 4 gets the vehicle layout, and 0 to 3 pick the caption of the group column.
    return {QStringLiteral("客户维修排行榜 -按客户名称统计"), QStringLiteral("客户维修排行榜 -按地区统计"),
            QStringLiteral("客户维修排行榜 -按车型统计"), QStringLiteral("客户维修排行榜 -按厂牌统计"),
            QStringLiteral("客户维修排行榜 -按车辆信息统计")};
}

TfrmQueryClientData_QX::TfrmQueryClientData_QX(QWidget* parent) : TfrmBaseSimpleQueryForm_QX(parent)
{
    setObjectName(QStringLiteral("frmQueryClientData_QX"));
    // The base form's own graph item is reused for the statistics, so only its text, visibility
    // and handler are set here.
    QAction* graph = ToolItem(QStringLiteral("tbGraph"));
    graph->setText(QStringLiteral("统计"));
    graph->setVisible(true);
    connect(graph, &QAction::triggered, this, &TfrmQueryClientData_QX::tbGraphClick);
}

void TfrmQueryClientData_QX::DefineColumns()
{
    Title = QStringLiteral("客户维修排行榜");
    // One more than the last column number: the table holds 29 rows, set as columns 1 to 29, and
    // column 0 is not defined here.
    ColumnCount = 30;
    int i = 1;
    for (const auto& c : clientdataqx::kClientDataColumns)
        SetColumn(i++, QString::fromUtf8(c.caption), QString::fromLatin1(c.field), c.type, c.control);
}

void TfrmQueryClientData_QX::ResetFilter()
{
    TfrmBaseSimpleQueryForm_QX::ResetFilter();
    // The area is typed: the dialog has no list of areas.
    static const char* const conds[][2] = {
        {"TT", "识别号码"},         {"Y", "车牌号码"},          {"B", "客户名称"},          {"FactoryInfo", "厂牌"},
        {"CarTypeInfo", "车型"},    {"BDT", "上次入厂开始日期"}, {"EDT", "上次入厂结束日期"}, {"TT", "上次入厂最小里程"},
        {"TT", "上次入厂最大里程"}, {"BDT", "首次入厂开始日期"}, {"EDT", "首次入厂结束日期"}, {"TT", "联系人"},
        {"TT", "地区"},             {"E", "建档员"},            {"TT", "售车公司"},         {"TT", "信用等级"},
        {"TT", "等级"},
    };
    // The caption is the key by which HandOver finds the value again, so a caption changed here
    // has to be changed there too. The order only affects the list of conditions.
    for (const auto& c : conds)
        Conditions.AddCondition(QLatin1String(c[0]), QString::fromUtf8(c[1]));
}

TSelectRecord TfrmQueryClientData_QX::HandOver() const
{
    // Looks a condition up by its exact caption; the literals below must match those added in
    // ResetFilter character by character.
    const auto v = [this](const char* caption) { return Conditions.GetValueByCaption(QString::fromUtf8(caption)); };
    TSelectRecord s;
    s.T[6] = v("识别号码");
    // The plate condition and the two mileage limits travel as numbers in the N slots, the other
    // conditions as text in the T slots.
    s.N[0] = ParseInt(v("车牌号码"));
    s.T[7] = v("客户名称");
    s.T[13] = v("厂牌");
    s.T[8] = v("车型");
    s.T[16] = v("上次入厂开始日期");
    s.T[17] = v("上次入厂结束日期");
    s.N[4] = ParseInt(v("上次入厂最小里程"));
    s.N[5] = ParseInt(v("上次入厂最大里程"));
    s.T[18] = v("首次入厂开始日期");
    s.T[19] = v("首次入厂结束日期");
    s.T[20] = v("联系人");
    s.T[21] = v("地区");
    s.T[2] = v("建档员");
    s.T[22] = v("售车公司");
    s.T[23] = v("信用等级");
    s.T[24] = v("等级");
    return s;
}

bool TfrmQueryClientData_QX::LoadData()
{
    // The arguments go without a mode here; the statistics call 10102 puts one in front of the
    // same list.
    return ShowBillResultMessageQX(CallRepairQuery(10076, clientdataqx::statArgs(HandOver()), QueryDataSet));
}

void TfrmQueryClientData_QX::tbGraphClick()
{
    // The conditions are taken before the choice dialog opens, so the statistics match the
    // conditions in force when the item was clicked.
    const TSelectRecord s = HandOver();
    const int mode = SelectStatType_QX(ClientDataStatChoices());
    // A negative mode means nothing was chosen, and no window opens. Mode 0 is a real choice, by
    // client name.
    if (mode >= 0)
        ShowClientDataStat_QX(mode, s, RightNo);
}

TfrmQueryClientData_Stat_QX::TfrmQueryClientData_Stat_QX(QWidget* parent) : TfrmBaseSimpleQueryForm_QX(parent)
{
    setObjectName(QStringLiteral("frmQueryClientData_Stat_QX"));
    // This window takes its conditions from Select and its AskFilter asks nothing, so the query
    // item has no use here.
    ToolItem(QStringLiteral("tbQuery"))->setVisible(false);
}

void TfrmQueryClientData_Stat_QX::DefineColumns()
{
    const QStringList titles = ClientDataStatChoices();
    // A mode outside the list falls back to the first title, in step with the group caption below,
    // which falls back to index 0.
    Title = titles.value(Mode, titles.first());
    int i = 1;
    // By vehicle, StatType carries the plate, and client and car type are added beside it. That
    // makes six columns, hence a count of 7; the other modes have four and a count of 5.
    if (Mode == 4) {
        ColumnCount = 7;
        SetColumn(i++, QStringLiteral("车牌号码"), QStringLiteral("StatType"));
        SetColumn(i++, QStringLiteral("客户名称"), QStringLiteral("ClientName"));
        SetColumn(i++, QStringLiteral("车型"), QStringLiteral("CarTypeName"));
    } else {
        static const char* const groups[] = {"客户名称", "地区", "车型", "厂牌"};
        ColumnCount = 5;
        SetColumn(i++, QString::fromUtf8(groups[Mode >= 0 && Mode < 4 ? Mode : 0]), QStringLiteral("StatType"));
    }
    // The vehicle count is shown as the server sends it.
    SetColumn(i++, QStringLiteral("车辆数"), QStringLiteral("StatCount"));
    SetColumn(i++, QStringLiteral("历史维修次"), QStringLiteral("HisRepairQty"), dpInteger);
    SetColumn(i, QStringLiteral("历史维修费"), QStringLiteral("HisRepairSumTo"), dpString, ctCurrency);
}

bool TfrmQueryClientData_Stat_QX::LoadData()
{
    // The mode goes first, followed by the 17 values in the order the ranking itself sends.
    return ShowBillResultMessageQX(CallRepairQuery(10102, QVariantList{Mode} + clientdataqx::statArgs(Select), QueryDataSet));
}

TfrmQueryClientData_QX* ShowClientData_QX(int rightNo) { return ShowSimpleQueryForm(new TfrmQueryClientData_QX, rightNo); }

TfrmQueryClientData_Stat_QX* ShowClientDataStat_QX(int mode, const TSelectRecord& select, int rightNo)
{
    // Select and Mode are filled in before the window is shown, because its columns, title and
    // query are built from them.
    auto* w = new TfrmQueryClientData_Stat_QX;
    w->Select = select;
    w->Mode = mode;
    return ShowSimpleQueryForm(w, rightNo);
}
