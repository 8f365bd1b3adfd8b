/*
 * Builds three statistics windows: the repair staff's commission, the car-wash staff's work and
 * the profit per order. The commission window has two forms, a summary per person and, with Mode
 * "D", the orders of one person, opened from a summary row with the same conditions. Where a
 * system parameter turns on payment by hours, it asks for an hourly price before the conditions,
 * and FillGrid multiplies the loaded commission by it. The three share one pattern: DefineColumns
 * names the fields, ResetFilter adds conditions by caption, and LoadData reads them by the same
 * captions.
 */
#include "repair/queries/uQueryAllotQuantityStat_QX.h"

#include "controls/grid/StringExGrid.h"
#include "forms/EditInputBox.h"
#include "core/login/LoginContext.h"
#include "core/login/ResultCode.h"
#include "core/login/Settings.h"
#include "core/util/NumberUtils.h"
#include "repair/RepairResult_QX.h"
#include "repair/queries/RepairQueryCalls.h"
#include "repair/queries/RepairQueryTables.h"

#include <QtGui/QAction>
#include <QtGui/QDoubleValidator>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>

namespace allotqx {

// The four conditions the commission and its detail share, by caption.
const char* const kAllotConditions[][2] = {{"J", "维修项目"}, {"GroupInfo", "维修班组"}, {"BDT", "开始日期"}, {"EDT", "结束日期"}};

} // namespace allotqx

// ---- repair commission

TfrmQueryAllotQuantityStat_QX::TfrmQueryAllotQuantityStat_QX(QWidget* parent) : TfrmBaseSimpleQueryForm_QX(parent)
{
    // The controls go into an added title bar. The price controls start hidden, and
    // SetupPriceControls shows them if commission is paid by hours.
    setObjectName(QStringLiteral("frmQueryAllotQuantityStat_QX"));
    setWindowTitle(QStringLiteral("汽修提成统计"));
    QHBoxLayout* lay = AddRepairTitleBar(*this, "pnlAllot");
    QWidget* bar = lay->parentWidget();
    lblPrice = new QLabel(QStringLiteral("考核工时单价"), bar);
    edtPrice = new QLineEdit(QStringLiteral("1"), bar);
    edtPrice->setObjectName(QStringLiteral("edtPrice"));
    edtPrice->setValidator(new QDoubleValidator(0, 1e9, 4, edtPrice));
    lblYuan = new QLabel(QStringLiteral("元"), bar);
    rgpMode = new QGroupBox(bar);
    rgpMode->setObjectName(QStringLiteral("rgpMode"));
    auto* modes = new QHBoxLayout(rgpMode);
    // The title bar is a line high: the box's usual margins squeezed the buttons out of sight.
    modes->setContentsMargins(6, 0, 6, 0);
    rbByAmount = new QRadioButton(QStringLiteral("项目按提成金额"), rgpMode);
    rbByRate = new QRadioButton(QStringLiteral("项目按提成比率"), rgpMode);
    rbByAmount->setChecked(true);
    modes->addWidget(rbByAmount);
    modes->addWidget(rbByRate);
    for (QWidget* w : std::initializer_list<QWidget*>{lblPrice, edtPrice, lblYuan, rgpMode})
        lay->addWidget(w);
    lay->addStretch();
    for (QWidget* w : std::initializer_list<QWidget*>{lblPrice, edtPrice, lblYuan})
        w->hide();
    // The price typed in the edit is the one the fill multiplies by.
    connect(edtPrice, &QLineEdit::textEdited, this, [this](const QString& t) { Price = ParseFloat(t); });
    // The signal is clicked rather than toggled: setChecked above does not raise it, and choosing
    // a button raises it once, where toggled would fire for both buttons and load the data twice.
    connect(rbByAmount, &QRadioButton::clicked, this, &TfrmQueryAllotQuantityStat_QX::rgpModeClick);
    connect(rbByRate, &QRadioButton::clicked, this, &TfrmQueryAllotQuantityStat_QX::rgpModeClick);
    ToolItem(QStringLiteral("tbEdit"))->setText(QStringLiteral("查询单据"));
    connect(ToolItem(QStringLiteral("tbDetail")), &QAction::triggered, this, &TfrmQueryAllotQuantityStat_QX::tbDetailClick);
    MainGrid->OnDblClick = [this](QObject*) { MainGridDblClickAllot(); };
}

// A system parameter that parses to a non-zero number turns on payment by hours, and with it the
// price prompt and the price controls.
bool TfrmQueryAllotQuantityStat_QX::AllotByHours()
{
    return ParseInt(GetSysParam(QStringLiteral("Repair_Sum_Allot_Mode"), QString())) != 0;
}

// The flag carries a cancelled price prompt out of the base class's call. The window is closed
// again afterwards, in case the base method went on to show it after AskFilter had returned false.
void TfrmQueryAllotQuantityStat_QX::ShowQuery(int rightNo)
{
    TfrmBaseSimpleQueryForm_QX::ShowQuery(rightNo);
    if (m_priceRefused)
        close();
}

void TfrmQueryAllotQuantityStat_QX::SetupPriceControls()
{
    const bool byHours = AllotByHours();
    for (QWidget* w : std::initializer_list<QWidget*>{lblPrice, edtPrice, lblYuan})
        w->setVisible(byHours);
}

void TfrmQueryAllotQuantityStat_QX::DefineColumns()
{
    const bool rate = rbByRate->isChecked();
    // Both variants of the item commission come as fields of the same record, so the radio buttons
    // merely decide which field a column reads; the columns' number and positions stay the same.
    const auto pick = [rate](const char* byAmount, const char* byRate) { return rate ? byRate : byAmount; };
    if (Mode == QLatin1String("D")) {
        Title = QStringLiteral("汽修提成明细");
        SetRepairQueryColumns(*this, {{"单据编号", "Number", 0}, {"单据日期", "Date", 0}, {"职员编码", "PersonCode", 0},
                                    {"职员名称", "PersonName", 0}, {"提成比率％", "SaleBounty", 0},
                                    {"项目提成比例％", pick("RepairAllotPer", "SaleBounty"), 0},
                                    {"项目提成额", pick("RepairAllotSumTo", "SaleBountySumTo"), 'a'},
                                    {"项目总金额", "RepairSumTo", 'a'}, {"配件毛利提成比例％", "PartAllotPer", 0},
                                    {"配件毛利提成额", "PartAllotSumTo", 'a'}, {"配件总利润", "PartSumTo", 'a'},
                                    {"合计", pick("SumTo", "SumTo2"), 'a'}, {"所占总计比率％", pick("SumToPer", "SumToPer2"), 0}});
        SetBillLinks();
        // SetBillLinks prepares the link fields for opening an order; the fourth is cleared
        // because the detail needs no person link.
        LinkColumnCount = 4;
        LinkFields[3].clear();
    } else {
        Title = QStringLiteral("汽修提成统计");
        SetRepairQueryColumns(*this, {{"职员编码", "PersonCode", 0}, {"职员名称", "PersonName", 0},
                                    {"提成比率％", "SaleBounty", 0}, {"项目提成比例％", pick("RepairAllotPer", "SaleBounty"), 0},
                                    {"项目提成额", pick("RepairAllotSumTo", "SaleBountySumTo"), 'a'},
                                    {"项目总金额", "RepairSumTo", 'a'}, {"配件毛利提成比例％", "PartAllotPer", 0},
                                    {"配件毛利提成额", "PartAllotSumTo", 'a'}, {"配件总利润", "PartSumTo", 'a'},
                                    {"合计", pick("SumTo", "SumTo2"), 'a'}, {"所占总计比率％", pick("SumToPer", "SumToPer2"), 0}});
        // The summary uses just link column 3, for the PersonID that tbDetailClick reads. The
        // first three are cleared, since a summary row stands for a person and not for an order.
        LinkColumnCount = 4;
        for (int j = 0; j < 3; ++j)
            LinkFields[size_t(j)].clear();
        LinkFields[3] = QStringLiteral("PersonID");
    }
    ToolItem(QStringLiteral("tbDetail"))->setVisible(Mode != QLatin1String("D"));
    ToolItem(QStringLiteral("tbEdit"))->setVisible(Mode == QLatin1String("D"));
}

void TfrmQueryAllotQuantityStat_QX::ResetFilter()
{
    TfrmBaseSimpleQueryForm_QX::ResetFilter();
    for (const auto& c : allotqx::kAllotConditions)
        Conditions.AddCondition(QLatin1String(c[0]), QString::fromUtf8(c[1]));
}

bool TfrmQueryAllotQuantityStat_QX::AskFilter()
{
    // A price of 1 counts as not yet entered. After an entry of 25 the prompt does not return on
    // the next query, while an entry of 1 brings it up again. Cancelling gives up the whole query:
    // the flag is set, the window closes and no condition dialog follows.
    if (AllotByHours() && Price == 1.0) {
        QString text = QStringLiteral("1");
        if (InputNumberBox(2, QStringLiteral("考核工时单价录入"), QStringLiteral("请输入考核工时单价：（元）"), text) != 1) {
            m_priceRefused = true;
            close();
            return false;
        }
        Price = ParseFloat(text);
        // setText does not raise textEdited, so the edit's handler leaves Price alone and it keeps
        // the entered value, while the edit shows the rounded text.
        edtPrice->setText(RoundByKindText(2, Price));
    }
    return TfrmBaseSimpleQueryForm_QX::AskFilter();
}

// The arguments go by position: mode, item, group, start, end and person. The person is sent in
// detail mode only; the summary passes an empty value there. The radio buttons' choice is not
// sent.
bool TfrmQueryAllotQuantityStat_QX::LoadData()
{
    const auto v = [this](const char* caption) { return RepairConditionValue(Conditions, caption); };
    return ShowBillResultMessageQX(CallRepairQuery(10194,
                                                   {Mode, ParseInt(v("维修项目")), v("维修班组"), v("开始日期"), v("结束日期"),
                                                    Mode == QLatin1String("D") ? PersonID : QString()},
                                                   QueryDataSet));
}

int TfrmQueryAllotQuantityStat_QX::FillGrid()
{
    TfrmBaseSimpleQueryForm_QX::FillGrid();
    // The item commission at the price of an assessed hour, and the total with it.
    const bool detail = Mode == QLatin1String("D");
    // These are the column positions set in DefineColumns, counted from 1; the detail's two
    // leading order columns shift each by two. Adding or moving a column there means changing
    // these numbers as well.
    const int item = detail ? 7 : 5, parts = detail ? 10 : 8, total = detail ? 12 : 10;
    const int itemCol = MainGrid->GetColByColIndex(item), partsCol = MainGrid->GetColByColIndex(parts),
              totalCol = MainGrid->GetColByColIndex(total);
    // If one of the three columns has no place in the grid, the rows stay as the base class filled
    // them.
    if (itemCol < 0 || partsCol < 0 || totalCol < 0)
        return 1;
    for (int r = 1; r <= FilledRows; ++r) {
        // With a price of 25, an item cell of 4 and a parts cell of 10, the item becomes 100 and
        // the total 110. The total adds the unrounded commission and is rounded once. The cell is
        // overwritten, so the calculation relies on the base class having just refilled the grid;
        // a second pass over the same cells would multiply twice.
        const double commission = Price * ParseFloat(MainGrid->GetGridCell(itemCol, r));
        MainGrid->SetGridCell(itemCol, r, RoundByKindText(3, commission));
        MainGrid->SetGridCell(totalCol, r, RoundByKindText(3, commission + ParseFloat(MainGrid->GetGridCell(partsCol, r))));
    }
    return 1;
}

// Repeats the query with the conditions already given and without a dialog. The columns are
// redefined first because the fill reads its fields from them. If loading fails, the rows are
// cleared so that old figures do not stand under the new choice.
void TfrmQueryAllotQuantityStat_QX::rgpModeClick()
{
    DefineColumns();
    BuildGrid();
    if (LoadData())
        FillGrid();
    else
        MainGrid->ClearAllRows();
}

void TfrmQueryAllotQuantityStat_QX::tbDetailClick()
{
    // The person's id comes from link column 3 of the selected row. A row without one, such as a
    // blank row, opens nothing.
    const QString person = MainGrid->LinkGrid()->GetGridCell(3, MainGrid->Row());
    if (!person.trimmed().isEmpty())
        ShowAllotQuantityDetail_QX(RightNo, Conditions, person);
}

// In the summary a double click goes down to the person's orders, in the detail on to the order
// itself.
void TfrmQueryAllotQuantityStat_QX::MainGridDblClickAllot()
{
    if (Mode == QLatin1String("D"))
        tbEditClick();
    else
        tbDetailClick();
}

TfrmQueryAllotQuantityStat_QX* ShowAllotQuantityStat_QX(int rightNo)
{
    auto* form = new TfrmQueryAllotQuantityStat_QX;
    form->SetupPriceControls();
    return ShowSimpleQueryForm(form, rightNo);
}

// Opens the detail of one person with the conditions of the calling window. Mode and PersonID are
// set before the window is shown, as the columns and the query depend on them, and sqoNoDialog
// stops it from asking for conditions again.
TfrmQueryAllotQuantityStat_QX* ShowAllotQuantityDetail_QX(int rightNo, const TSimpleSelectClass& conditions, const QString& personId)
{
    auto* form = new TfrmQueryAllotQuantityStat_QX;
    form->Mode = QStringLiteral("D");
    form->PersonID = personId;
    form->SimpleOptions |= sqoNoDialog;
    // The conditions must exist before values can be set by caption. Both windows add them from
    // kAllotConditions, so each caption is found on both sides.
    form->ResetFilter();
    for (const auto& c : allotqx::kAllotConditions) {
        const QString caption = QString::fromUtf8(c[1]);
        form->Conditions.SetValueByCaption(caption, conditions.GetValueByCaption(caption));
    }
    form->SetupPriceControls();
    return ShowSimpleQueryForm(form, rightNo);
}

// ---- car-wash staff

TfrmQueryRepairOperation_QX::TfrmQueryRepairOperation_QX(QWidget* parent) : TfrmBaseSimpleQueryForm_QX(parent)
{
    setObjectName(QStringLiteral("frmQueryRepairOperation_QX"));
}

void TfrmQueryRepairOperation_QX::DefineColumns()
{
    Title = QStringLiteral("洗车人员考核");
    SetRepairQueryColumns(*this, {{"洗车员代码", "CodeName", 0}, {"洗车员姓名", "PersonName", 0},
                                {"洗车次数", "RepairCount", 0}, {"份额总数", "Quotient", 0}});
    MainGrid->ClearAllRows();
}

void TfrmQueryRepairOperation_QX::ResetFilter()
{
    TfrmBaseSimpleQueryForm_QX::ResetFilter();
    // LoadData looks the values up by these captions, so a caption changed here has to be changed
    // there too.
    AddRepairQueryConditions(Conditions, {{"BDT", "开始时间"}, {"EDT", "结束时间"}, {"E", "洗车人员"}});
}

bool TfrmQueryRepairOperation_QX::LoadData()
{
    const auto v = [this](const char* caption) { return RepairConditionValue(Conditions, caption); };
    // The company of the window's box, empty for all companies.
    QString company = GetSelectedCompanyID();
    // A null QString differs from an empty one; the replacement makes sure that the call receives
    // a company argument that is not null.
    if (company.isNull())
        company = QStringLiteral("");
    const int code = CallRepairQuery(10188, {v("开始时间"), v("结束时间"), v("洗车人员")}, QueryDataSet, company);
    // A refused query ends as a failure without a further message; any other code goes to
    // ShowResultCodeMessage, whose result decides whether the data counts as loaded.
    return code == kRepairQueryRefused ? false : ShowResultCodeMessage(code);
}

// ---- profit per order

TfrmQueryEachBillGainStat_QX::TfrmQueryEachBillGainStat_QX(QWidget* parent) : TfrmBaseSimpleQueryForm_QX(parent)
{
    setObjectName(QStringLiteral("frmQueryEachBillGainStat_QX"));
}

void TfrmQueryEachBillGainStat_QX::DefineColumns()
{
    Title = QStringLiteral("单车利润统计");
    SetRepairQueryColumns(*this, {{"工单号", "Number", 0},         {"车牌号", "CarLongName", 0},
                                {"车型", "CarTypeName", 0},      {"车主", "ClientName", 0},
                                {"接车员", "PersonName", 0},     {"经纪人", "EconomyMan", 0},
                                {"车辆进程", "RepairStep", 0},   {"进厂时间", "InDate", 0},
                                {"收银时间", "AccountDate", 0},  {"工时费", "RepairSumTo", 'a'},
                                {"零件费", "PartSumTo", 'a'},       {"附加费", "AppendSumTo", 'a'},
                                {"客付保险金额", "CPayPSumTo", 'a'}, {"杂费", "IncSumTo", 'a'},
                                {"管理费", "ManageSumTo", 'a'},     {"折让", "DeductionSumTo", 'a'},
                                {"合计金额", "SumTo", 'a'},         {"零件成本", "PartsCost", 'a'},
                                {"零件利润", "PartsGain", 'a'},     {"附加项目成本", "PlusCost", 'a'},
                                {"附加项目利润", "PlusGain", 'a'},  {"总利润", "TotalGain", 'a'}});
    // Each row is one order, so the window keeps the standard bill links and shows the button that
    // opens the order.
    SetBillLinks();
    ToolItem(QStringLiteral("tbEdit"))->setVisible(true);
}

void TfrmQueryEachBillGainStat_QX::ResetFilter()
{
    TfrmBaseSimpleQueryForm_QX::ResetFilter();
    // The kinds BDT and EDT occur twice, for the entry and the payment period. The values are told
    // apart by caption, so the four date captions must differ.
    AddRepairQueryConditions(Conditions, {{"BDT", "进厂开始时间"}, {"EDT", "进厂结束时间"}, {"BDT", "收银开始时间"}, {"EDT", "收银结束时间"},
                                        {"Y", "车牌号码"}, {"CarTypeInfo", "车型"}, {"E", "接车员"}, {"TT", "经纪人"}});
}

bool TfrmQueryEachBillGainStat_QX::LoadData()
{
    const auto v = [this](const char* caption) { return RepairConditionValue(Conditions, caption); };
    // A year's orders, a long list, may come their first rows first.
    return ShowBillResultMessageQX(CallRepairListQuery(*this, 10195,
                                                       {v("进厂开始时间"), v("进厂结束时间"), v("收银开始时间"), v("收银结束时间"),
                                                        ParseInt(v("车牌号码")), v("车型"), v("接车员"), v("经纪人")}));
}

TfrmQueryRepairOperation_QX* ShowRepairOperation_QX(int rightNo) { return ShowSimpleQueryForm(new TfrmQueryRepairOperation_QX, rightNo); }
TfrmQueryEachBillGainStat_QX* ShowEachBillGainStat_QX(int rightNo)
{
    return ShowSimpleQueryForm(new TfrmQueryEachBillGainStat_QX, rightNo);
}
