/*
 * Lists the cars that have left the workshop and turns the same conditions into counts by date or
 * month. ResetFilter registers the conditions, HandOver reads them back into a TSelectRecord, and
 * LoadData spreads that record over the arguments of the server call. The statistics button builds
 * a record the same way and gives it to a second window, which asks nothing itself. Captions tie
 * ResetFilter to HandOver, and the record's slots tie HandOver to both queries, so a change to one
 * side has to be made on the other.
 */
#include "repair/queries/uQueryOutFactoryCar_QX.h"

#include "core/util/NumberUtils.h"
#include "repair/RepairResult_QX.h"
#include "repair/SysPublic_QX.h"
#include "repair/queries/RepairQueryCalls.h"

#include <QtGui/QAction>

QString OutFactoryStartDate(const QString& value) { return ReformatDateTimeText(value, QStringLiteral("YYYY-MM-DD")); }

TfrmQueryOutFactoryCar_QX::TfrmQueryOutFactoryCar_QX(QWidget* parent) : TfrmBaseSimpleQueryForm_QX(parent)
{
    setObjectName(QStringLiteral("frmQueryOutFactoryCar_QX"));
    ToolItem(QStringLiteral("tbEdit"))->setVisible(true);
    QAction* graph = ToolItem(QStringLiteral("tbGraph"));
    graph->setText(QStringLiteral("统计"));
    graph->setVisible(true);
    connect(graph, &QAction::triggered, this, &TfrmQueryOutFactoryCar_QX::tbGraphClick);
}

void TfrmQueryOutFactoryCar_QX::DefineColumns()
{
    Title = QStringLiteral("出厂车辆查询");
    ColumnCount = 18;
    static const char* const cols[][2] = {
        {"工作单号", "Number"},     {"车牌号码", "LicensePlate"}, {"识别号码", "VINNumber"},  {"车型", "CarTypeName"},
        {"厂牌", "FactoryName"},    {"操作员", "ActionerMan"},    {"接车员", "AuditingMan"},  {"进厂里程", "InMileage"},
        {"业务分类", "ServiceType"}, {"维修类别", "RepairType"},  {"入厂时间", "InDate"},     {"出厂时间", "OutDate"},
        {"结算时间", "CheckOutDate"}, {"自编号", "OwnNumber"},    {"客户名", "ClientName"},   {"联系人", "Linkman"},
        {"联系电话", "Telephone"},
    };
    // Column i takes entry i - 1, since column 0 holds no field: 17 entries fill columns 1 to 17
    // of 18.
    for (int i = 1; i < 18; ++i)
        SetColumn(i, QString::fromUtf8(cols[i - 1][0]), QString::fromLatin1(cols[i - 1][1]));
    SetBillLinks();
}

void TfrmQueryOutFactoryCar_QX::ResetFilter()
{
    TfrmBaseSimpleQueryForm_QX::ResetFilter();
    static const char* const conds[][2] = {
        {"BDT", "入厂开始时间"}, {"EDT", "入厂结束时间"}, {"E", "接车员"}, {"BDT", "出厂开始时间"}, {"EDT", "出厂结束时间"},
        {"TT", "工作单号"},      {"TT", "识别号"},        {"B", "客户名"}, {"Y", "车牌号"},        {"CarTypeInfo", "车型"},
        {"TT", "自编号"},
    };
    // Kinds repeat here (BDT and EDT twice, TT three times), so the caption is what tells such
    // conditions apart.
    for (const auto& c : conds)
        Conditions.AddCondition(QLatin1String(c[0]), QString::fromUtf8(c[1]));
}

TSelectRecord TfrmQueryOutFactoryCar_QX::HandOver() const
{
    const auto v = [this](const char* caption) { return Conditions.GetValueByCaption(QString::fromUtf8(caption)); };
    TSelectRecord s;
    s.T[0] = v("入厂开始时间");
    s.T[1] = v("入厂结束时间");
    s.T[2] = v("接车员");
    // Of the four time limits, this one alone is reformatted before it is sent.
    s.T[3] = OutFactoryStartDate(v("出厂开始时间"));
    s.T[4] = v("出厂结束时间");
    s.T[5] = v("工作单号");
    s.T[6] = v("识别号");
    s.T[7] = v("客户名");
    // The car goes out as a number, not as text. Looking it up by kind is unambiguous because "Y"
    // is registered once.
    s.N[0] = ParseInt(Conditions.GetValueByKind(QStringLiteral("Y")));
    s.T[8] = v("车型");
    s.T[9] = v("自编号");
    return s;
}

bool TfrmQueryOutFactoryCar_QX::LoadData()
{
    const TSelectRecord s = HandOver();
    // The number N[0] sits between T[7] and T[8]; the order here is that of the server's
    // arguments, not that of the record.
    const int code = CallRepairQuery(10068, {s.T[0], s.T[1], s.T[2], s.T[3], s.T[4], s.T[5], s.T[6], s.T[7], s.N[0], s.T[8], s.T[9]},
                                     QueryDataSet);
    return ShowBillResultMessageQX(code);
}

void TfrmQueryOutFactoryCar_QX::tbGraphClick()
{
    const TSelectRecord s = HandOver();
    const int mode = SelectStatType_QX({QStringLiteral("按日期统计出厂车辆"), QStringLiteral("按月份统计出厂车辆")});
    // The index is the mode: 0 counts by date, 1 by month, and a negative answer opens nothing.
    if (mode >= 0)
        ShowOutFactoryCarStat_QX(mode, s, RightNo);
}

TfrmQueryOutFactoryCar_Stat_QX::TfrmQueryOutFactoryCar_Stat_QX(QWidget* parent) : TfrmBaseSimpleQueryForm_QX(parent)
{
    setObjectName(QStringLiteral("frmQueryOutFactoryCar_Stat_QX"));
    ToolItem(QStringLiteral("tbQuery"))->setVisible(false);
}

void TfrmQueryOutFactoryCar_Stat_QX::DefineColumns()
{
    Title = Mode == 1 ? QStringLiteral("按月份统计出厂车辆") : QStringLiteral("按日期统计出厂车辆");
    ColumnCount = 3;
    SetColumn(1, QStringLiteral("出厂日期"), QStringLiteral("OutDate"));
    SetColumn(2, QStringLiteral("台次"), QStringLiteral("InCount"), dpInteger);
}

bool TfrmQueryOutFactoryCar_Stat_QX::LoadData()
{
    const TSelectRecord& s = Select;
    const int code = CallRepairQuery(
        10197, {Mode, s.T[0], s.T[1], s.T[2], s.T[3], s.T[4], s.T[5], s.T[6], s.T[7], s.N[0], s.T[8], s.T[9]}, QueryDataSet);
    return ShowBillResultMessageQX(code);
}

TfrmQueryOutFactoryCar_QX* ShowOutFactoryCar_QX(int rightNo)
{
    return ShowSimpleQueryForm(new TfrmQueryOutFactoryCar_QX, rightNo);
}

TfrmQueryOutFactoryCar_Stat_QX* ShowOutFactoryCarStat_QX(int mode, const TSelectRecord& select, int rightNo)
{
    auto* w = new TfrmQueryOutFactoryCar_Stat_QX;
    // The window keeps its own copy, so new conditions in the list window do not alter an open
    // statistic. Both fields are set before showing because the title and the query read them.
    w->Select = select;
    w->Mode = mode;
    return ShowSimpleQueryForm(w, rightNo);
}
