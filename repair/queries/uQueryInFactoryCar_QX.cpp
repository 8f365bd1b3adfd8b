/*
 * Queries the cars taken in for repair, one line per order, and opens statistics on the same
 * conditions. ResetFilter names the conditions, HandOver collects their values into a
 * TSelectRecord, and LoadData sends them to the server. tbGraphClick passes such a record with the
 * chosen grouping to the statistics window, which runs its own query from that copy. The slot
 * numbers in the record are therefore an agreement between HandOver and both LoadData methods.
 */
#include "repair/queries/uQueryInFactoryCar_QX.h"

#include "core/lookup/RecordLookups.h"
#include "core/server/Calls.h"
#include "core/util/NumberUtils.h"
#include "repair/RepairResult_QX.h"
#include "repair/queries/RepairQueryCalls.h"

#include <QtGui/QAction>

// One column per payment account: the leaf cash, bank and advance-receipt accounts.
void AddPaymentAccountColumns(TfrmBaseSimpleQueryForm_QX& form)
{
    // The form's ColumnCount must already be the next free column index, because the accounts are
    // appended from there.
    const QString cash = ycb::SystemAccountID(QStringLiteral("ACCOUNT_CASH_MONEY_ID"));
    const QString bank = ycb::SystemAccountID(QStringLiteral("ACCOUNT_CASH_BANK_ID"));
    const QString advance = ycb::SystemAccountID(QStringLiteral("ACCOUNT_PREPARE_RECEIVE_ID"));
    // Builds a prefix test on SelfID, so an account matches along with those below it: 1001 gives
    // left(SelfID,len('1001'))='1001', which also takes 100102. Quotes are removed from the ID
    // first because the pattern puts its own around it.
    const auto starts = [](const QString& id) {
        return QStringLiteral("left(SelfID,len('%1'))='%1'").arg(QString(id).remove(QLatin1Char('\'')));
    };
    const QString sql = QStringLiteral("Select SelfID, LongName FROM AAAACEW('00000') WHERE (") + starts(cash) +
                        QStringLiteral(" or ") + starts(bank) + QStringLiteral(" or ") + starts(advance) +
                        QStringLiteral(") And NodeSum = 0 and Deleted = 0");
    if (PrepareSQLInto(form.SQLDataSet, sql) >= 0 && form.SQLDataSet.Active()) {
        // Accounts beyond kMaxQueryColumns get no column.
        for (form.SQLDataSet.First(); !form.SQLDataSet.Eof() && form.ColumnCount < kMaxQueryColumns; form.SQLDataSet.Next()) {
            const QString name = form.SQLDataSet.FieldByName(QStringLiteral("LongName")).AsString();
            // The account's name serves as both caption and field name, so the query's result must
            // carry a field of exactly that name for the column to fill.
            form.SetColumn(form.ColumnCount, name, name, dpString, ctCurrency);
            ++form.ColumnCount;
        }
        form.SQLDataSet.Close();
    }
}

namespace infactorycar {

// The position in this list is the Mode of the statistics window and is also sent to the server,
// so the order must not change. kGroupCaptions runs parallel to it; month and day, modes 6 and 7,
// share the caption of the check-in time.
const char* const kChoices[] = {"统计进厂车辆", "按接车员统计进厂车辆", "按车型统计进厂车辆", "按厂牌统计进厂车辆",
                                "按维修类型统计进厂车辆", "按业务类别统计进厂车辆", "按月份统计进厂车辆", "按日期统计进厂车辆"};
const char* const kGroupCaptions[] = {"车牌号码", "接车员", "车型", "厂牌", "维修类别", "业务分类", "入厂时间", "入厂时间"};

} // namespace infactorycar

TfrmQueryInFactoryCar_QX::TfrmQueryInFactoryCar_QX(QWidget* parent) : TfrmBaseSimpleQueryForm_QX(parent)
{
    setObjectName(QStringLiteral("frmQueryInFactoryCar_QX"));
    ToolItem(QStringLiteral("tbEdit"))->setVisible(true);
    QAction* graph = ToolItem(QStringLiteral("tbGraph"));
    graph->setText(QStringLiteral("统计"));
    graph->setVisible(true);
    connect(graph, &QAction::triggered, this, &TfrmQueryInFactoryCar_QX::tbGraphClick);
}

void TfrmQueryInFactoryCar_QX::DefineColumns()
{
    Title = QStringLiteral("维修车辆综合查询");
    static const char* const cols[][2] = {
        {"工作单号", "Number"},          {"车牌号码", "LicensePlate"},   {"识别号码", "VINNumber"},
        {"车型", "CarTypeName"},         {"厂牌", "FactoryName"},        {"接车员", "AuditingMan"},
        {"进厂里程", "InMileage"},       {"业务分类", "ServiceType"},    {"维修类别", "RepairType"},
        {"车辆进程", "RepairStep"},      {"入厂时间", "CheckInDate"},    {"计划完工时间", "PlanOverDate"},
        {"总检完工时间", "CheckOverDate"}, {"结算时间", "CheckOutDate"},  {"自编号", "OwnNumber"},
        {"客户代码", "CodeName"},        {"客户名", "ClientName"},       {"联系人", "Linkman"},
        {"联系电话", "Telephone"},       {"备注", "Memo"},               {"合计工时金额", "RepairSumTo"},
        {"合计零件费", "PartSumTo"},     {"合计外进货费", "OutBuySumTo"}, {"合计其他费", "OtherSumTo"},
        {"合计物料费", "MaterialSumTo"}, {"客账杂费", "IncSumTo"},       {"合计外加工费", "EntrustSumTo"},
        {"客账管理费", "ManageSumTo"},   {"客账折让金额", "DeductionSumTo"}, {"合计总金额", "SumTo"},
        {"收银时间", "AccountDate"},     {"客账已付金额", "DonePayTotal"}, {"客账未付金额", "NotPayTotal"},
        {"收款单支付", "CBillPaySumTo"},
    };
    // Columns are numbered from 1, so the count is one more than the 34 entries of the table, and
    // column i takes entry i - 1. A new entry means changing this number, the loop's limit and the
    // money ranges below.
    ColumnCount = 35;
    for (int i = 1; i < 35; ++i) {
        // Columns 21 to 30 and from 32 on are amounts; 31 between them is AccountDate and keeps
        // the default type.
        const bool money = (i >= 21 && i <= 30) || i >= 32;
        SetColumn(i, QString::fromUtf8(cols[i - 1][0]), QString::fromLatin1(cols[i - 1][1]), dpString,
                  money ? ctCurrency : ctDefault);
    }
    SetBillLinks();
    // Has to follow the fixed columns, as it starts at index 35 and raises ColumnCount with each
    // account.
    AddPaymentAccountColumns(*this);
}

void TfrmQueryInFactoryCar_QX::ResetFilter()
{
    TfrmBaseSimpleQueryForm_QX::ResetFilter();
    static const char* const conds[][2] = {
        {"BDT", "入厂开始时间"}, {"EDT", "入厂结束时间"}, {"BDT", "收银开始时间"}, {"EDT", "收银结束时间"},
        {"FactoryInfo", "厂牌"}, {"E", "接车员"},           {"TT", "工作单号"},     {"TT", "识别号"},
        {"B", "客户名"},         {"Y", "车牌号"},           {"CarTypeInfo", "车型"}, {"TT", "自编号"},
        {"ServiceTypeInfo", "业务分类"}, {"RepairTypeInfo", "维修类别"}, {"TT", "进厂里程范围上限"},
        {"TT", "出厂结束范围下限"}, {"TT", "客户代码"},
    };
    // Type codes repeat, so a condition is told apart by its caption. HandOver and LoadData look
    // values up by these same texts, and a caption changed here must be changed there too.
    for (const auto& c : conds)
        Conditions.AddCondition(QLatin1String(c[0]), QString::fromUtf8(c[1]));
}

// Reads the conditions as they stand at the call. The plate and the two mileage limits go over as
// integers in N, the rest as text in T. The cashier dates have no slot in the record.
TSelectRecord TfrmQueryInFactoryCar_QX::HandOver() const
{
    const auto v = [this](const char* caption) { return Conditions.GetValueByCaption(QString::fromUtf8(caption)); };
    TSelectRecord s;
    s.T[0] = v("入厂开始时间");
    s.T[1] = v("入厂结束时间");
    s.T[13] = v("厂牌");
    s.T[2] = v("接车员");
    s.T[5] = v("工作单号");
    s.T[6] = v("识别号");
    s.T[7] = v("客户名");
    s.N[0] = ParseInt(v("车牌号"));
    s.T[8] = v("车型");
    s.T[9] = v("自编号");
    s.T[12] = v("业务分类");
    s.T[11] = v("维修类别");
    s.N[2] = ParseInt(v("进厂里程范围上限"));
    s.N[1] = ParseInt(v("出厂结束范围下限"));
    s.T[10] = v("客户代码");
    return s;
}

bool TfrmQueryInFactoryCar_QX::LoadData()
{
    const TSelectRecord s = HandOver();
    // Fetches the two cashier dates straight from the conditions, since HandOver does not carry
    // them.
    const auto v = [this](const char* caption) { return Conditions.GetValueByCaption(QString::fromUtf8(caption)); };
    // Every order since the books began: the first screen comes first.
    const int code = CallRepairListQuery(*this, 10069,
                                         {s.T[0], s.T[1], v("收银开始时间"), v("收银结束时间"), s.T[13], s.T[2], s.T[5], s.T[6],
                                          s.T[7], s.N[0], s.T[8], s.T[9], s.T[12], s.T[11], s.N[2], s.N[1], s.T[10]});
    return ShowBillResultMessageQX(code);
}

void TfrmQueryInFactoryCar_QX::tbGraphClick()
{
    // The record is taken before the choice is asked for, and the statistics window gets its own
    // copy, so later changes to this form's conditions do not reach it.
    const TSelectRecord s = HandOver();
    QStringList texts;
    for (const char* t : infactorycar::kChoices)
        texts << QString::fromUtf8(t);
    const int mode = SelectStatType_QX(texts);
    // A negative choice opens nothing.
    if (mode >= 0)
        ShowInFactoryCarStat_QX(mode, s, RightNo);
}

TfrmQueryInFactoryCar_Stat_QX::TfrmQueryInFactoryCar_Stat_QX(QWidget* parent) : TfrmBaseSimpleQueryForm_QX(parent)
{
    setObjectName(QStringLiteral("frmQueryInFactoryCar_Stat_QX"));
    // The conditions come ready in Select, so the query button is hidden.
    ToolItem(QStringLiteral("tbQuery"))->setVisible(false);
}

void TfrmQueryInFactoryCar_Stat_QX::DefineColumns()
{
    // Keeps the index inside the eight entries of both caption tables.
    const int mode = qBound(0, Mode, 7);
    Title = QString::fromUtf8(infactorycar::kChoices[mode]);
    SetColumn(1, QString::fromUtf8(infactorycar::kGroupCaptions[mode]), QStringLiteral("StatType"));
    // Only the grouping by plate shows a money total beside the count. As in the list, ColumnCount
    // is one above the last column used: 4 for three columns, 3 for two.
    if (mode == 0) {
        ColumnCount = 4;
        SetColumn(2, QStringLiteral("进厂次数"), QStringLiteral("StatCount"), dpInteger);
        SetColumn(3, QStringLiteral("合计总金额"), QStringLiteral("SumTo"), dpString, ctCurrency);
    } else {
        ColumnCount = 3;
        SetColumn(2, QStringLiteral("台次"), QStringLiteral("StatCount"), dpInteger);
    }
}

bool TfrmQueryInFactoryCar_Stat_QX::LoadData()
{
    const TSelectRecord& s = Select;
    // Same order of values as the list's query but without the cashier dates, and with Mode added
    // at the end. N[2] goes before N[1], as it does there.
    const int code = CallRepairQuery(10080,
                                     {s.T[0], s.T[1], s.T[13], s.T[2], s.T[5], s.T[6], s.T[7], s.N[0], s.T[8], s.T[9],
                                      s.T[12], s.T[11], s.N[2], s.N[1], s.T[10], Mode},
                                     QueryDataSet);
    return ShowBillResultMessageQX(code);
}

TfrmQueryInFactoryCar_QX* ShowInFactoryCar_QX(int rightNo) { return ShowSimpleQueryForm(new TfrmQueryInFactoryCar_QX, rightNo); }

TfrmQueryInFactoryCar_Stat_QX* ShowInFactoryCarStat_QX(int mode, const TSelectRecord& select, int rightNo)
{
    auto* w = new TfrmQueryInFactoryCar_Stat_QX;
    // Select and Mode must be set before the form is shown, because DefineColumns and LoadData
    // read them.
    w->Select = select;
    w->Mode = mode;
    return ShowSimpleQueryForm(w, rightNo);
}
