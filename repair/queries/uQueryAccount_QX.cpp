/*
 * Runs a list window and a statistics window for each of six payer classes from one table of
 * descriptions. A list takes its columns, conditions and call number from its row in the table and
 * sends the condition values in the order the row names them. Its 统计 button copies the values into
 * a TSelectRecord, asks for a statistics mode and opens the statistics window with both. That
 * window asks for no conditions: it picks slots out of the record in the order its row gives and
 * sends them to the server. The family's enum value indexes both the descriptions and the
 * functions that open the statistics, so their orders must agree.
 */
#include "repair/queries/uQueryAccount_QX.h"

#include "core/util/NumberUtils.h"
#include "repair/RepairResult_QX.h"
#include "repair/queries/RepairQueryCalls.h"

#include <QtGui/QAction>

namespace accountqx {

// A family. Columns are "caption>Field" joined by ";", with ":a" for an amount, ":q" hours with
// quantity decimals and ":i" an integer; captions with "|" are two-line headers. Slots name the
// record fields the statistics send, "T0" to "T38" and "N0" to "N6".
struct Family {
    // Read as Latin-1, while the captions below are read as UTF-8. The statistics window derives
    // its own name from this one by replacing "_QX", so that part has to occur exactly once.
    const char* objectName;
    const char* title;
    const char* columns;
    // Decides two things together: whether the list sets up its bill links and whether its tbEdit
    // button is visible.
    bool links;
    // The order of the entries is the argument order of the list's server call, so moving or
    // inserting one changes what the server receives. A caption must also be spelt as in kSlots to
    // reach the statistics; HandOver drops one that matches no slot.
    const char* conditions; // "kind>caption;..."
    int listDisp;
    // An entry's position is the statistics mode: in the client family 按车型统计 stands fourth and is
    // mode 3. statTitles and statGroups are read by the same position, so the lists need equally
    // many entries.
    const char* choices;    // ";"-separated; also the statistics' titles unless statTitles
    const char* statTitles;
    // An entry may name its own field after ">", as 维修类型>RepairType does; without one the column
    // shows the field StatType. The number of entries also bounds the mode when the captions are
    // chosen.
    const char* statGroups; // column 1 caption by mode, ";"-separated
    // A "%1" in a caption is filled in by DefineColumns according to the mode.
    const char* statColumns;
    // Separated by single blanks. The values are sent in this order, which therefore has to be the
    // parameter order of the statistics call.
    const char* statSlots;
    int statDisp;           // with the mode first; 0 for one method per mode
    bool statQuery;         // the statistics' 查询 reloads with the same record
};

// Shared by the claims, insurance, own-car and rework families, so an edit here changes the
// arguments of four list calls at once. The kind "Y" of the last entry makes LoadData send its
// value as a number.
const char* const kSingleConditions =
    "BDT>入厂开始时间;EDT>入厂结束时间;BDT>结算开始时间;EDT>结算结束时间;FactoryInfo>厂牌;E>接车员;TT>工作单号;TT>自编号;Y>车牌号码";
// Follows the nine conditions above one for one: 厂牌 is the fifth condition and T13 the fifth slot,
// 车牌号码 is the ninth and goes as N0. A changed condition usually needs a change here and in kSlots
// too.
const char* const kSingleSlots = "T0 T1 T14 T15 T13 T2 T5 T9 N0";

// Indexed directly by TAccountFamily_QX, with no range check. A new family needs an enum value, a
// row here and a function in kShowStat, all at the same position; otherwise a list would open with
// another family's columns or statistics.
const Family kFamilies[] = {
    {"frmQueryAccountClient_QX", "结算客账查询",
     "工作单号>Number;车牌号码>LicensePlate;识别号>VINNumber;车型>CarTypeName;厂牌>FactoryName;结算时间>CheckOutDate;"
     "收银时间>AccountDate;入厂时间>InDate;接车员>AuditingMan;业务分类>ServiceType;自编号>OwnNumber;客户名>ClientName;"
     "客账数据|客账工时数>Quantity:a;客账数据|客账工时金额>CRepairSumTo:a;客账数据|客账零件费>CPartSumTo:a;"
     "客账数据|客账物料费>CMaterialSumTo:a;客账数据|客账外进货费>COutBuySumTo:a;客账数据|客账外加工费>CEntrustSumTo:a;"
     "客账数据|杂费金额>IncSumTo:a;客账数据|客账其他费>COtherSumTo:a;客账数据|客付保险金额>CPayPSumTo:a;"
     "客账数据|客账管理费>ManageSumTo:a;客账数据|客账折让金额>DeductionSumTo:a;客账数据|客账总计金额>CSumTo:a",
     true,
     "BDT>入厂开始时间;EDT>入厂结束时间;BDT>结算开始时间;EDT>结算结束时间;FactoryInfo>厂牌;E>接车员;RepairTypeInfo>维修类别;"
     "TT>工作单号;TT>自编号;ServiceTypeInfo>业务分类",
     10070, "按日期统计;按月份统计;按接车员统计;按车型统计;按厂牌统计;按业务类别统计;按维修类别统计",
     "结算客账查询-按日期统计;结算客账查询-按月份统计;结算客账查询-按接车员统计;结算客账查询-按车型统计;"
     "结算客账查询-按厂牌统计;结算客账查询-按业务类别统计;结算客账查询-按维修类别统计",
     "结算时间;结算时间;接车员;车型;厂牌;业务类别;维修类别",
     "台次>StatCount:i;客账工时金额>CRepairSumTo:a;客账零件费>CPartSumTo:a;客账外进货费>COutBuySumTo:a;客账物料费>CMaterialSumTo:a;"
     "客账外加工费>CEntrustSumTo:a;客账其他费>COtherSumTo:a;客付保险金额>CPayPSumTo:a;客账管理费>ManageSumTo:a;客账杂费>IncSumTo:a;"
     "客账折让金额>DeductionSumTo:a;客账总计金额>CSumTo:a",
     "T0 T1 T14 T15 T13 T2 T11 T5 T9 T12", 10111, false},
    {"frmQueryAccountPayFor_QX", "结算原厂索赔查询",
     "工作单号>Number;车牌号码>LicensePlate;车型>CarTypeName;厂牌>FactoryName;入厂时间>InDate;结算时间>CheckOutDate;"
     "收银时间>AccountDate;接车员>AuditingMan;维护类别>RepairType;自编号>OwnNumber;客户名>ClientName;联系人>Linkman;"
     "结算人>CheckOuterName;索赔账工时数>Quantity:q;索赔账工时金额>WRepairSumTo:a;索赔账零件费>WPartSumTo:a;"
     "索赔账物料费>WMaterialSumTo:a;索赔账外进货费>WOutBuySumTo:a;索赔账外加工费>WEntrustSumTo:a;索赔账其他费>WOtherSumTo:a;"
     "索赔合计账金额>WSumTo:a",
     false, kSingleConditions, 10071,
     "按日期统计结算车辆的原厂索赔;按月份统计结算车辆的原厂索赔;按接车员统计结算车辆的原厂索赔", nullptr, "结算时间;结算时间;接车员",
     "台次>StatCount:i;索赔账工时金额>WRepairSumTo:a;索赔账零件费>WPartSumTo:a;索赔账外进货费>WOutBuySumTo:a;"
     "索赔账物料费>WMaterialSumTo:a;索赔账外加工费>WEntrustSumTo:a;索赔合计账金额>WSumTo:a",
     kSingleSlots, 10091, true},
    {"frmQueryAccountInsurance_QX", "结算保险账查询",
     "工作单号>Number;保险案号>InsureNo;车牌号码>LicensePlate;识别号>VINNumber;车型>CarTypeName;厂牌>FactoryName;"
     "接车员>AuditingMan;维修类别>RepairType;自编号>OwnNumber;客户名>ClientName;联系人>Linkman;结算人>CheckOuterName;"
     "保险公司名称>Insurer;保险账发票号码>PInvoiceNo;保险账工时数>Quantity:q;保险账工时金额>PRepairSumTo:a;"
     "保险账零件费>PPartSumTo:a;保险账物料费>PMaterialSumTo:a;保险账外进货费>POutBuySumTo:a;保险账外加工费>PEntrustSumTo:a;"
     "保险账其他费>POtherSumTo:a;保险合计账金额>PSumTo:a",
     false, kSingleConditions, 10072,
     "按日期统计结算车辆的保险账目;按月份统计结算车辆的保险账目;按接车员统计结算车辆的保险账目", nullptr, "结算时间;结算时间;接车员",
     "台次>StatCount:i;保险账工时金额>PRepairSumTo:a;保险账零件费>PPartSumTo:a;保险账外进货费>POutBuySumTo:a;"
     "保险账物料费>PMaterialSumTo:a;保险账外加工费>PEntrustSumTo:a;保险合计账金额>PSumTo:a",
     kSingleSlots, 10094, false},
    {"frmQueryAccountInner_QX", "结算本厂车查询",
     "工作单号>Number;车牌号码>LicensePlate;车型>CarTypeName;厂牌>FactoryName;入厂时间>InDate;结算时间>CheckOutDate;"
     "收银时间>AccountDate;接车员>AuditingMan;维修类别>RepairType;自编号>OwnNumber;客户名>ClientName;联系人>Linkman;"
     "结算人>CheckOutMan;内部账工时数>Quantity:q;内部账工时金额>IRepairSumTo:a;内部账零件费>IPartSumTo:a;"
     "内部账物料费>IMaterialSumTo:a;内部账外进货费>IOutBuySumTo:a;内部账外加工费>IEntrustSumTo:a;内部账其他费>IOtherSumTo:a;"
     "内部合计账金额>ISumTo:a",
     false, kSingleConditions, 10073, "按日期统计本厂车辆的账目;按月份统计本厂车辆的账目", nullptr, "结算时间;结算时间",
     "台次>StatCount:i;内部账工时金额>IRepairSumTo:a;内部账零件费>IPartSumTo:a;%1>IOutBuySumTo:a;内部账物料费>IMaterialSumTo:a;"
     "内部账外加工费>IEntrustSumTo:a;内部合计账金额>ISumTo:a",
     kSingleSlots, 10097, false},
    {"frmQueryAccountReRepair_QX", "结算车辆 返修车查询",
     "工作单号>Number;车牌号码>LicensePlate;识别号>VINNumber;车型>CarTypeName;厂牌>FactoryName;接车员>AuditingMan;"
     "维修类别>RepairType;客户名>ClientName;内部账工时金额>IRepairSumTo:a;内部账零件费>IPartSumTo:a;内部账物料费>IMaterialSumTo:a;"
     "内部账外进货费>IOutBuySumTo:a;内部账工时数>Quantity:q;内部账外加工费>IEntrustSumTo:a;内部合计账金额>ISumTo:a;入厂时间>InDate;"
     "结算时间>CheckOutDate;收银时间>AccountDate;结算人>CheckOuterMan;联系人>Linkman;自编号>OwnNumber",
     false, kSingleConditions, 10074, "按日期统计返修车辆的账目;按月份统计返修车辆的账目;按维修类型统计返修车辆的账目", nullptr,
     "结算时间>CheckOutDate;结算时间>CheckOutDate;维修类型>RepairType",
     "台次>FinanceCount:i;内部账工时金额>IRepairSumTo:a;内部账零件费>IPartSumTo:a;%1>IOutBuySumTo:a;内部账物料费>IMaterialSumTo:a;"
     "内部账外加工费>IEntrustSumTo:a;内部合计账金额>ISumTo:a",
     kSingleSlots, 0, false},
    {"frmQueryAccountAll_QX", "结算账类查询",
     "工作单号>Number;车牌号码>LicensePlate;识别号>VINNumber;车型>CarTypeName;厂牌>FactoryName;入厂时间>InDate;"
     "结算时间>CheckOutDate;收银时间>AccountDate;业务分类>ServiceType;维修类别>RepairType;自编号>OwnNumber;接车员>AuditingMan;"
     "客户名>ClientName;联系人>Linkman;"
     "客账|客账工时数>CQuantity:q;客账|客账工时金额>CRepairSumTo:a;客账|客账零件费>CPartSumTo:a;客账|客账零件成本>CCostPrice:a;"
     "客账|客账物料费>CMaterialSumTo:a;客账|客账外进货费>COutBuySumTo:a;客账|客账外加工费>CEntrustSumTo:a;"
     "客账|客账其他费>COtherSumTo:a;客账|客账管理费>ManageSumTo:a;客账|客付保险金额>CPayPSumTo:a;客账|客账总计金额>CSumTo:a;"
     "内部账|内部账工时数>IQuantity:q;内部账|内部账工时金额>IRepairSumTo:a;内部账|内部账零件费>IPartSumTo:a;"
     "内部账|内部账零件成本>ICostPrice:a;内部账|内部账物料费>IMaterialSumTo:a;内部账|内部其他费>IOtherSumTo:a;"
     "内部账|内部账外进货费>IOutBuySumTo:a;内部账|内部账外加工费>IEntrustSumTo:a;内部账|内部合计账金额>ISumTo:a;"
     "索赔账|索赔账工时数>WQuantity:q;索赔账|索赔账工时金额>WRepairSumTo:a;索赔账|索赔账零件费>WPartSumTo:a;"
     "索赔账|索赔账零件成本>WCostPrice:a;索赔账|索赔账物料费>WMaterialSumTo:a;索赔账|索赔其他费>WOtherSumTo:a;"
     "索赔账|索赔账外进货费>WOutBuySumTo:a;索赔账|索赔账外加工费>WEntrustSumTo:a;索赔账|索赔合计账金额>WSumTo:a;"
     "保险账|保险账工时数>PQuantity:q;保险账|保险账工时金额>PRepairSumTo:a;保险账|保险账零件费>PPartSumTo:a;"
     "保险账|保险账零件成本>PCostPrice:a;保险账|保险账物料费>PMaterialSumTo:a;保险账|保险其他费>POtherSumTo:a;"
     "保险账|保险账外进货费>POutBuySumTo:a;保险账|保险账外加工费>PEntrustSumTo:a;保险账|保险账合计金额>PSumTo:a;"
     "杂费金额>IncSumTo:a;合计|合计工时金额>AggregateRepairSumTo:a;合计|合计零件费>AggregatePartSumTo:a;"
     "合计|合计物料费>AggregateMaterialSumTo:a;合计|合计外进货费>AggregateOutBuySumTo:a;合计|合计外加工费>AggregateEntrustSumTo:a;"
     "合计|合计其他费>AggregateOtherSumTo:a;发票号码>InvoiceNo;结算人>CheckOuterName",
     true,
     "BDT>入厂开始时间;EDT>入厂结束时间;BDT>结算开始时间;EDT>结算结束时间;FactoryInfo>厂牌;E>接车员;TT>工作单号;TT>自编号;"
     "ServiceTypeInfo>业务类别;RepairTypeInfo>维修类别;E>结算人",
     10075, "按日期统计结算车辆的所有账类;按月份统计结算车辆的所有账类;按接车员统计结算车辆的所有账类", nullptr,
     "结算时间;结算时间;接车员",
     "台次>StatCount:i;客账总计金额>CSumTo:a;保险账合计金额>PSumTo:a;内部账合计金额>ISumTo:a;索赔合计账金额>WSumTo:a",
     "T0 T1 T14 T15 T13 T2 T5 T9 T12 T11", 10088, false},
};

// The rework statistics' method by mode: by date, by month, by repair type.
const int kReRepairStatDisp[] = {10099, 10101, 10100};

// A null text gives an empty list. Without the test, splitting the empty string would give a list
// with one empty entry, which a caller would take for a real condition or choice.
QStringList parts(const char* text, char sep = ';')
{
    return text ? QString::fromUtf8(text).split(QLatin1Char(sep)) : QStringList();
}

// Sets the columns from `first` on: "caption>Field[:kind]" each.
void setColumns(TfrmBaseSimpleQueryForm_QX& w, int first, const QString& spec)
{
    int i = first;
    for (const QString& col : spec.split(QLatin1Char(';'))) {
        const int gt = int(col.indexOf(QLatin1Char('>')));
        QString field = col.mid(gt + 1);
        TDataTypePro type = dpString;
        TControlType control = ctDefault;
        // The kind is recognised by a colon in the last place but one, so "CSumTo:a" becomes the
        // field CSumTo with the currency control. The size test keeps the index valid and leaves
        // at least one character for the name. A field without a suffix stays a plain text column.
        if (field.size() > 2 && field.at(field.size() - 2) == QLatin1Char(':')) {
            const QChar kind = field.back();
            type = kind == QLatin1Char('q') ? dpQuantity : kind == QLatin1Char('i') ? dpInteger : dpString;
            // An amount changes only the control and keeps the type dpString; the kinds "q" and
            // "i" do the opposite and change only the type.
            control = kind == QLatin1Char('a') ? ctCurrency : ctDefault;
            field.chop(2);
        }
        w.SetColumn(i++, col.left(gt), field, type, control);
    }
    // The count is one past the last index and so includes the columns before `first`. For the
    // claims statistics, one group column and seven value columns starting at 1 fill the columns 1
    // to 8, and ColumnCount becomes 9.
    w.ColumnCount = i;
}

// Where each condition caption goes in the record; 结算人 is not handed over.
struct Slot {
    const char* caption;
    bool number;
    int index;
};
// 业务分类 and 业务类别 share T12 because the client list and the list of all classes word that condition
// differently. The captions must stay unique here, since HandOver compares each condition with the
// whole table and a later match would write as well.
const Slot kSlots[] = {
    {"入厂开始时间", false, 0}, {"入厂结束时间", false, 1}, {"结算开始时间", false, 14}, {"结算结束时间", false, 15},
    {"厂牌", false, 13},       {"接车员", false, 2},       {"维修类别", false, 11},    {"工作单号", false, 5},
    {"自编号", false, 9},      {"业务分类", false, 12},    {"业务类别", false, 12},    {"车牌号码", true, 0},
};

// Turns a slot list into call arguments: "T14" takes s.T[14] and "N0" takes s.N[0], the latter as
// a number. The index is not checked against the size of the record's arrays, so the list may name
// only slots that exist.
QVariantList slotValues(const TSelectRecord& s, const char* slotList)
{
    QVariantList out;
    for (const QString& slot : QString::fromLatin1(slotList).split(QLatin1Char(' '))) {
        const int i = slot.mid(1).toInt();
        if (slot.startsWith(QLatin1Char('N')))
            out << s.N[size_t(i)];
        else
            out << s.T[size_t(i)];
    }
    return out;
}

using ShowStat = TfrmQueryAccountStat_QX* (*)(int, const TSelectRecord&, int);
// Indexed by family like kFamilies. The lambdas are needed because each function returns a pointer
// to its own window class, and function pointers that differ in return type do not convert to one
// another; the lambdas return the common base instead.
const ShowStat kShowStat[] = {
    [](int m, const TSelectRecord& s, int r) -> TfrmQueryAccountStat_QX* { return ShowAccountClientStat_QX(m, s, r); },
    [](int m, const TSelectRecord& s, int r) -> TfrmQueryAccountStat_QX* { return ShowAccountPayForStat_QX(m, s, r); },
    [](int m, const TSelectRecord& s, int r) -> TfrmQueryAccountStat_QX* { return ShowAccountInsuranceStat_QX(m, s, r); },
    [](int m, const TSelectRecord& s, int r) -> TfrmQueryAccountStat_QX* { return ShowAccountInnerStat_QX(m, s, r); },
    [](int m, const TSelectRecord& s, int r) -> TfrmQueryAccountStat_QX* { return ShowAccountReRepairStat_QX(m, s, r); },
    [](int m, const TSelectRecord& s, int r) -> TfrmQueryAccountStat_QX* { return ShowAccountAllStat_QX(m, s, r); },
};

// Hands the record and the mode to the window before it is shown, because DefineColumns reads Mode
// for the captions and LoadData reads both. Setting them afterwards could leave a window built for
// mode 0 with empty conditions.
template <class Form>
Form* showStat(int mode, const TSelectRecord& select, int rightNo)
{
    auto* w = new Form;
    w->Select = select;
    w->Mode = mode;
    return ShowSimpleQueryForm(w, rightNo);
}

} // namespace accountqx

// Names the window and adapts the inherited toolbar to the family. The base class's tbGraph button
// is relabelled and made visible to serve as the way to the statistics.
TfrmQueryAccountList_QX::TfrmQueryAccountList_QX(TAccountFamily_QX family, QWidget* parent)
    : TfrmBaseSimpleQueryForm_QX(parent), Family(family)
{
    const accountqx::Family& f = accountqx::kFamilies[family];
    setObjectName(QString::fromLatin1(f.objectName));
    ToolItem(QStringLiteral("tbEdit"))->setVisible(f.links);
    QAction* graph = ToolItem(QStringLiteral("tbGraph"));
    graph->setText(QStringLiteral("统计"));
    graph->setVisible(true);
    connect(graph, &QAction::triggered, this, &TfrmQueryAccountList_QX::tbGraphClick);
}

// Columns start at 1. The bill links are set after them, and only for the families whose
// description asks for links.
void TfrmQueryAccountList_QX::DefineColumns()
{
    const accountqx::Family& f = accountqx::kFamilies[Family];
    Title = QString::fromUtf8(f.title);
    accountqx::setColumns(*this, 1, QString::fromUtf8(f.columns));
    if (f.links)
        SetBillLinks();
}

// Adds the family's conditions after the base class's own reset. Each entry is cut at ">" into
// kind and caption; the caption is the key by which HandOver and LoadData fetch the value later.
void TfrmQueryAccountList_QX::ResetFilter()
{
    TfrmBaseSimpleQueryForm_QX::ResetFilter();
    for (const QString& c : accountqx::parts(accountqx::kFamilies[Family].conditions)) {
        const int gt = int(c.indexOf(QLatin1Char('>')));
        Conditions.AddCondition(c.left(gt), c.mid(gt + 1));
    }
}

// Looks up each condition's caption in kSlots and stores its value in the slot found there, so the
// result does not depend on the order of the conditions. Slots that the family has no condition
// for keep the record's initial values. The car is stored as a number in N, the other values as
// text in T.
TSelectRecord TfrmQueryAccountList_QX::HandOver() const
{
    TSelectRecord s;
    for (const QString& c : accountqx::parts(accountqx::kFamilies[Family].conditions)) {
        const QString caption = c.mid(c.indexOf(QLatin1Char('>')) + 1);
        for (const accountqx::Slot& slot : accountqx::kSlots)
            if (caption == QString::fromUtf8(slot.caption)) {
                const QString value = Conditions.GetValueByCaption(caption);
                if (slot.number)
                    s.N[size_t(slot.index)] = ParseInt(value);
                else
                    s.T[size_t(slot.index)] = value;
            }
    }
    return s;
}

bool TfrmQueryAccountList_QX::LoadData()
{
    // The list's arguments are its conditions in their order; the car is its id.
    QVariantList args;
    for (const QString& c : accountqx::parts(accountqx::kFamilies[Family].conditions)) {
        const int gt = int(c.indexOf(QLatin1Char('>')));
        const QString value = Conditions.GetValueByCaption(c.mid(gt + 1));
        if (c.left(gt) == QLatin1String("Y"))
            args << ParseInt(value);
        else
            args << value;
    }
    return ShowBillResultMessageQX(CallRepairListQuery(*this, accountqx::kFamilies[Family].listDisp, args));
}

QStringList TfrmQueryAccountList_QX::StatChoices() const { return accountqx::parts(accountqx::kFamilies[Family].choices); }

// The conditions are collected before the choice is offered. A negative mode means that nothing
// was chosen, and no window opens. Otherwise the statistics window inherits this list's RightNo.
void TfrmQueryAccountList_QX::tbGraphClick()
{
    const TSelectRecord s = HandOver();
    const int mode = SelectStatType_QX(StatChoices());
    if (mode >= 0)
        accountqx::kShowStat[Family](mode, s, RightNo);
}

// Builds the name from the list's: frmQueryAccountAll_QX becomes frmQueryAccountAll_Stat_QX. The
// query button stays visible just for the claims family, the one description with statQuery set.
TfrmQueryAccountStat_QX::TfrmQueryAccountStat_QX(TAccountFamily_QX family, QWidget* parent)
    : TfrmBaseSimpleQueryForm_QX(parent), Family(family)
{
    const accountqx::Family& f = accountqx::kFamilies[family];
    setObjectName(QString::fromLatin1(f.objectName).replace(QLatin1String("_QX"), QLatin1String("_Stat_QX")));
    ToolItem(QStringLiteral("tbQuery"))->setVisible(f.statQuery);
}

// Uses the mode to pick the title and the caption of the first column; a mode outside the groups
// falls back to entry 0. For rework cars in mode 2 the first column becomes 维修类型 with the field
// RepairType, while modes 0 and 1 name CheckOutDate.
void TfrmQueryAccountStat_QX::DefineColumns()
{
    const accountqx::Family& f = accountqx::kFamilies[Family];
    const QStringList titles = accountqx::parts(f.statTitles ? f.statTitles : f.choices);
    const QStringList groups = accountqx::parts(f.statGroups);
    const int m = Mode >= 0 && Mode < groups.size() ? Mode : 0;
    Title = titles.value(m);
    QString group = groups.value(m);
    if (!group.contains(QLatin1Char('>')))
        group += QStringLiteral(">StatType");
    // The internal accounts caption their bought-in parts 外进货费 by day only.
    QString columns = QString::fromUtf8(f.statColumns);
    // The test matters because QString::arg warns about a text that has no place marker, which
    // holds for the families with fixed captions.
    if (columns.contains(QLatin1String("%1")))
        columns = columns.arg(m == 0 ? QStringLiteral("内部账外进货费") : QStringLiteral("内部账进货费"));
    accountqx::setColumns(*this, 1, group + QLatin1Char(';') + columns);
}

// Sends the record in one of two forms. With a statDisp the mode goes first: claims in mode 2 call
// 10091 with 2 and nine slot values. With statDisp 0 the mode selects the method and is not sent:
// rework cars in mode 2 call 10100 with the nine values alone.
bool TfrmQueryAccountStat_QX::LoadData()
{
    const accountqx::Family& f = accountqx::kFamilies[Family];
    QVariantList args = accountqx::slotValues(Select, f.statSlots);
    int disp = f.statDisp;
    if (disp == 0)
        disp = accountqx::kReRepairStatDisp[Mode >= 0 && Mode < 3 ? Mode : 0];
    else
        args.prepend(Mode);
    return ShowBillResultMessageQX(CallRepairQuery(disp, args, QueryDataSet));
}

TfrmQueryAccountClient_QX* ShowAccountClient_QX(int rightNo) { return ShowSimpleQueryForm(new TfrmQueryAccountClient_QX, rightNo); }
// `mode` is a position in the client family's seven choices, 0 to 6. The list reaches this
// function through kShowStat, but it can be called directly with a record filled by slot.
TfrmQueryAccountClient_Stat_QX* ShowAccountClientStat_QX(int mode, const TSelectRecord& select, int rightNo)
{
    return accountqx::showStat<TfrmQueryAccountClient_Stat_QX>(mode, select, rightNo);
}

TfrmQueryAccountPayFor_QX* ShowAccountPayFor_QX(int rightNo) { return ShowSimpleQueryForm(new TfrmQueryAccountPayFor_QX, rightNo); }
TfrmQueryAccountPayFor_Stat_QX* ShowAccountPayForStat_QX(int mode, const TSelectRecord& select, int rightNo)
{
    return accountqx::showStat<TfrmQueryAccountPayFor_Stat_QX>(mode, select, rightNo);
}

TfrmQueryAccountInsurance_QX* ShowAccountInsurance_QX(int rightNo) { return ShowSimpleQueryForm(new TfrmQueryAccountInsurance_QX, rightNo); }
TfrmQueryAccountInsurance_Stat_QX* ShowAccountInsuranceStat_QX(int mode, const TSelectRecord& select, int rightNo)
{
    return accountqx::showStat<TfrmQueryAccountInsurance_Stat_QX>(mode, select, rightNo);
}

TfrmQueryAccountInner_QX* ShowAccountInner_QX(int rightNo) { return ShowSimpleQueryForm(new TfrmQueryAccountInner_QX, rightNo); }
// This family offers two modes, 0 by date and 1 by month; the mode also decides how the column of
// IOutBuySumTo is captioned.
TfrmQueryAccountInner_Stat_QX* ShowAccountInnerStat_QX(int mode, const TSelectRecord& select, int rightNo)
{
    return accountqx::showStat<TfrmQueryAccountInner_Stat_QX>(mode, select, rightNo);
}

TfrmQueryAccountReRepair_QX* ShowAccountReRepair_QX(int rightNo) { return ShowSimpleQueryForm(new TfrmQueryAccountReRepair_QX, rightNo); }
// Here the mode picks the server method as well as the first column, so kReRepairStatDisp and the
// family's choices must keep the same order.
TfrmQueryAccountReRepair_Stat_QX* ShowAccountReRepairStat_QX(int mode, const TSelectRecord& select, int rightNo)
{
    return accountqx::showStat<TfrmQueryAccountReRepair_Stat_QX>(mode, select, rightNo);
}

TfrmQueryAccountAll_QX* ShowAccountAll_QX(int rightNo) { return ShowSimpleQueryForm(new TfrmQueryAccountAll_QX, rightNo); }
// The record's T11 and T12 matter here, as this family sends the repair and the service type, in
// the order T12, T11. The client family sends the same two slots at other positions.
TfrmQueryAccountAll_Stat_QX* ShowAccountAllStat_QX(int mode, const TSelectRecord& select, int rightNo)
{
    return accountqx::showStat<TfrmQueryAccountAll_Stat_QX>(mode, select, rightNo);
}
