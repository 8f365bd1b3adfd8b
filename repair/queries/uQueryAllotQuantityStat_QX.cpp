#include "repair/queries/uQueryAllotQuantityStat_QX.h"

#include "controls/grid/StringExGrid.h"
#include "core/forms/EditInputBox.h"
#include "core/login/LoginContext.h"
#include "core/login/ResultCode.h"
#include "core/login/Settings.h"
#include "core/util/NumberUtils.h"
#include "repair/RepairResult_QX.h"
#include "repair/queries/RepairQueryCalls.h"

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

void addConditions(TSimpleSelectClass& list, std::initializer_list<std::pair<const char*, const char*>> conditions)
{
    for (const auto& [kind, caption] : conditions)
        list.AddCondition(QLatin1String(kind), QString::fromUtf8(caption));
}

// Columns of one table: caption, field, amount or not.
struct TAllotColumn {
    const char* caption;
    const char* field;
    bool amount;
};

void setColumns(TfrmBaseSimpleQueryForm_QX& w, std::initializer_list<TAllotColumn> columns)
{
    w.ColumnCount = int(columns.size()) + 1;
    int i = 1;
    for (const TAllotColumn& c : columns)
        w.SetColumn(i++, QString::fromUtf8(c.caption), QString::fromLatin1(c.field), dpString, c.amount ? ctCurrency : ctDefault);
}

} // namespace allotqx

// ---- repair commission

TfrmQueryAllotQuantityStat_QX::TfrmQueryAllotQuantityStat_QX(QWidget* parent) : TfrmBaseSimpleQueryForm_QX(parent)
{
    setObjectName(QStringLiteral("frmQueryAllotQuantityStat_QX"));
    setWindowTitle(QStringLiteral("汽修提成统计"));
    auto* bar = new QWidget(pnlTitle);
    bar->setObjectName(QStringLiteral("pnlAllot"));
    auto* lay = new QHBoxLayout(bar);
    lay->setContentsMargins(0, 0, 0, 0);
    if (pnlTitle->layout())
        pnlTitle->layout()->addWidget(bar);
    lblPrice = new QLabel(QStringLiteral("考核工时单价"), bar);
    edtPrice = new QLineEdit(QStringLiteral("1"), bar);
    edtPrice->setObjectName(QStringLiteral("edtPrice"));
    edtPrice->setValidator(new QDoubleValidator(0, 1e9, 4, edtPrice));
    lblYuan = new QLabel(QStringLiteral("元"), bar);
    rgpMode = new QGroupBox(bar);
    rgpMode->setObjectName(QStringLiteral("rgpMode"));
    auto* modes = new QHBoxLayout(rgpMode);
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
    connect(rbByAmount, &QRadioButton::clicked, this, &TfrmQueryAllotQuantityStat_QX::rgpModeClick);
    connect(rbByRate, &QRadioButton::clicked, this, &TfrmQueryAllotQuantityStat_QX::rgpModeClick);
    ToolItem(QStringLiteral("tbEdit"))->setText(QStringLiteral("查询单据"));
    connect(ToolItem(QStringLiteral("tbDetail")), &QAction::triggered, this, &TfrmQueryAllotQuantityStat_QX::tbDetailClick);
    MainGrid->OnDblClick = [this](QObject*) { MainGridDblClickAllot(); };
}

bool TfrmQueryAllotQuantityStat_QX::AllotByHours()
{
    return ParseInt(GetSysParam(QStringLiteral("Repair_Sum_Allot_Mode"), QString())) != 0;
}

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
    const auto pick = [rate](const char* byAmount, const char* byRate) { return rate ? byRate : byAmount; };
    if (Mode == QLatin1String("D")) {
        Title = QStringLiteral("汽修提成明细");
        allotqx::setColumns(*this, {{"单据编号", "Number", false}, {"单据日期", "Date", false}, {"职员编码", "PersonCode", false},
                                    {"职员名称", "PersonName", false}, {"提成比率％", "SaleBounty", false},
                                    {"项目提成比例％", pick("RepairAllotPer", "SaleBounty"), false},
                                    {"项目提成额", pick("RepairAllotSumTo", "SaleBountySumTo"), true},
                                    {"项目总金额", "RepairSumTo", true}, {"配件毛利提成比例％", "PartAllotPer", false},
                                    {"配件毛利提成额", "PartAllotSumTo", true}, {"配件总利润", "PartSumTo", true},
                                    {"合计", pick("SumTo", "SumTo2"), true}, {"所占总计比率％", pick("SumToPer", "SumToPer2"), false}});
        SetBillLinks();
        LinkColumnCount = 4;
        LinkFields[3].clear();
    } else {
        Title = QStringLiteral("汽修提成统计");
        allotqx::setColumns(*this, {{"职员编码", "PersonCode", false}, {"职员名称", "PersonName", false},
                                    {"提成比率％", "SaleBounty", false}, {"项目提成比例％", pick("RepairAllotPer", "SaleBounty"), false},
                                    {"项目提成额", pick("RepairAllotSumTo", "SaleBountySumTo"), true},
                                    {"项目总金额", "RepairSumTo", true}, {"配件毛利提成比例％", "PartAllotPer", false},
                                    {"配件毛利提成额", "PartAllotSumTo", true}, {"配件总利润", "PartSumTo", true},
                                    {"合计", pick("SumTo", "SumTo2"), true}, {"所占总计比率％", pick("SumToPer", "SumToPer2"), false}});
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
    if (AllotByHours() && Price == 1.0) {
        QString text = QStringLiteral("1");
        if (InputNumberBox(2, QStringLiteral("考核工时单价录入"), QStringLiteral("请输入考核工时单价：（元）"), text) != 1) {
            m_priceRefused = true;
            close();
            return false;
        }
        Price = ParseFloat(text);
        edtPrice->setText(RoundByKindText(2, Price));
    }
    return TfrmBaseSimpleQueryForm_QX::AskFilter();
}

bool TfrmQueryAllotQuantityStat_QX::LoadData()
{
    const auto v = [this](const char* caption) { return Conditions.GetValueByCaption(QString::fromUtf8(caption)); };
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
    const int item = detail ? 7 : 5, parts = detail ? 10 : 8, total = detail ? 12 : 10;
    const int itemCol = MainGrid->GetColByColIndex(item), partsCol = MainGrid->GetColByColIndex(parts),
              totalCol = MainGrid->GetColByColIndex(total);
    if (itemCol < 0 || partsCol < 0 || totalCol < 0)
        return 1;
    for (int r = 1; r <= FilledRows; ++r) {
        const double commission = Price * ParseFloat(MainGrid->GetGridCell(itemCol, r));
        MainGrid->SetGridCell(itemCol, r, RoundByKindText(3, commission));
        MainGrid->SetGridCell(totalCol, r, RoundByKindText(3, commission + ParseFloat(MainGrid->GetGridCell(partsCol, r))));
    }
    return 1;
}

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
    const QString person = MainGrid->LinkGrid()->GetGridCell(3, MainGrid->Row());
    if (!person.trimmed().isEmpty())
        ShowAllotQuantityDetail_QX(RightNo, Conditions, person);
}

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

TfrmQueryAllotQuantityStat_QX* ShowAllotQuantityDetail_QX(int rightNo, const TSimpleSelectClass& conditions, const QString& personId)
{
    auto* form = new TfrmQueryAllotQuantityStat_QX;
    form->Mode = QStringLiteral("D");
    form->PersonID = personId;
    form->SimpleOptions |= sqoNoDialog;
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
    allotqx::setColumns(*this, {{"洗车员代码", "CodeName", false}, {"洗车员姓名", "PersonName", false},
                                {"洗车次数", "RepairCount", false}, {"份额总数", "Quotient", false}});
    MainGrid->ClearAllRows();
}

void TfrmQueryRepairOperation_QX::ResetFilter()
{
    TfrmBaseSimpleQueryForm_QX::ResetFilter();
    allotqx::addConditions(Conditions, {{"BDT", "开始时间"}, {"EDT", "结束时间"}, {"E", "洗车人员"}});
}

bool TfrmQueryRepairOperation_QX::LoadData()
{
    const auto v = [this](const char* caption) { return Conditions.GetValueByCaption(QString::fromUtf8(caption)); };
    // The company of the window's box, empty for all companies.
    QString company = GetSelectedCompanyID();
    if (company.isNull())
        company = QStringLiteral("");
    const int code = CallRepairQuery(10188, {v("开始时间"), v("结束时间"), v("洗车人员")}, QueryDataSet, company);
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
    allotqx::setColumns(*this, {{"工单号", "Number", false},         {"车牌号", "CarLongName", false},
                                {"车型", "CarTypeName", false},      {"车主", "ClientName", false},
                                {"接车员", "PersonName", false},     {"经纪人", "EconomyMan", false},
                                {"车辆进程", "RepairStep", false},   {"进厂时间", "InDate", false},
                                {"收银时间", "AccountDate", false},  {"工时费", "RepairSumTo", true},
                                {"零件费", "PartSumTo", true},       {"附加费", "AppendSumTo", true},
                                {"客付保险金额", "CPayPSumTo", true}, {"杂费", "IncSumTo", true},
                                {"管理费", "ManageSumTo", true},     {"折让", "DeductionSumTo", true},
                                {"合计金额", "SumTo", true},         {"零件成本", "PartsCost", true},
                                {"零件利润", "PartsGain", true},     {"附加项目成本", "PlusCost", true},
                                {"附加项目利润", "PlusGain", true},  {"总利润", "TotalGain", true}});
    SetBillLinks();
    ToolItem(QStringLiteral("tbEdit"))->setVisible(true);
}

void TfrmQueryEachBillGainStat_QX::ResetFilter()
{
    TfrmBaseSimpleQueryForm_QX::ResetFilter();
    allotqx::addConditions(Conditions, {{"BDT", "进厂开始时间"}, {"EDT", "进厂结束时间"}, {"BDT", "收银开始时间"}, {"EDT", "收银结束时间"},
                                        {"Y", "车牌号码"}, {"CarTypeInfo", "车型"}, {"E", "接车员"}, {"TT", "经纪人"}});
}

bool TfrmQueryEachBillGainStat_QX::LoadData()
{
    const auto v = [this](const char* caption) { return Conditions.GetValueByCaption(QString::fromUtf8(caption)); };
    return ShowBillResultMessageQX(CallRepairQuery(10195,
                                                   {v("进厂开始时间"), v("进厂结束时间"), v("收银开始时间"), v("收银结束时间"),
                                                    ParseInt(v("车牌号码")), v("车型"), v("接车员"), v("经纪人")},
                                                   QueryDataSet));
}

TfrmQueryRepairOperation_QX* ShowRepairOperation_QX(int rightNo) { return ShowSimpleQueryForm(new TfrmQueryRepairOperation_QX, rightNo); }
TfrmQueryEachBillGainStat_QX* ShowEachBillGainStat_QX(int rightNo)
{
    return ShowSimpleQueryForm(new TfrmQueryEachBillGainStat_QX, rightNo);
}
