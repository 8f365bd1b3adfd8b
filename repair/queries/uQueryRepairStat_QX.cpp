/*
 * Implements five statistics forms whose rows are grouped by a way picked from a menu. Each
 * constructor registers its ways under numbers; the current number, StatWay, goes to the server
 * with the arguments and also selects the caption of column 1, whose value comes in the field
 * Statistic. The performance form varies its columns by account class and so rebuilds its grid
 * after loading, and the repair item form reloads as soon as a way is picked. The show functions
 * at the end open the forms, passing start values where a form does not set its own.
 */
#include "repair/queries/uQueryRepairStat_QX.h"

#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"

#include <QtGui/QAction>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLayout>
#include <QtWidgets/QToolButton>

namespace repairstat {

// The grouping column's caption of a way.
QString wayCaption(const char* const* captions, int count, int way)
{
    // A way outside the table gives an empty caption instead of reading past its end: with five
    // captions, way 2 gives the third and way 5 gives nothing.
    return way >= 0 && way < count ? QString::fromUtf8(captions[way]) : QString();
}

// The amount columns of the performance layouts, from column 2.
void chargeColumns(TfrmBaseSimpleQueryForm_QX& w, int from, bool customerExtras)
{
    // The last three entries are the customer extras, so they must stay at the end for the shorter
    // loop to leave them out.
    static const char* const cols[][2] = {{"工时金额", "RepairSumTo"}, {"配件金额", "PartSumTo"},   {"物料金额", "MaterialSumTo"},
                                          {"外购金额", "OutBuySumTo"}, {"外加工金额", "EntrustSumTo"}, {"其他金额", "OtherSumTo"},
                                          {"杂费", "IncSumTo"},       {"管理费", "ManageSumTo"},    {"折让", "DeductionSumTo"}};
    int c = from;
    // Fills nine or six columns beginning at from; with from 3 that is 3 to 11 or 3 to 8. The
    // caller has to continue numbering after them itself.
    for (int i = 0; i < (customerExtras ? 9 : 6); ++i)
        w.SetColumn(c++, QString::fromUtf8(cols[i][0]), QLatin1String(cols[i][1]), dpString, ctCurrency);
}

} // namespace repairstat

// ---- 工时统计

TfrmQueryRepairStatManHour_QX::TfrmQueryRepairStatManHour_QX(QWidget* parent) : TfrmBaseSimpleQueryRepairStat_QX(parent)
{
    setObjectName(QStringLiteral("frmQueryRepairStatManHour_QX"));
    HideAccountClass();
    // The numbers given here index the captions in DefineColumns and are sent to the server as
    // StatWay, so the three must change together.
    AddWayItem("itWorkType", QStringLiteral("按工种"), 0);
    AddWayItem("itGroup", QStringLiteral("按班组"), 1);
    AddWayItem("itWorkMan", QStringLiteral("按主修员"), 2);
    // Registered but not shown in the menu; the caption table still has entries for 3 and 4.
    AddWayItem("itJTScale", QStringLiteral("按维修员计提比率"), 3, false);
    AddWayItem("itJTSumTo", QStringLiteral("按维修员计提金额"), 4, false);
}

void TfrmQueryRepairStatManHour_QX::DefineColumns()
{
    static const char* const ways[] = {"工种", "班组", "主修员", "按维修员计提比率", "按维修员计提金额"};
    Title = QStringLiteral("工时统计");
    ColumnCount = 8;
    SetColumn(1, repairstat::wayCaption(ways, 5, StatWay), QStringLiteral("Statistic"));
    SetColumn(2, QStringLiteral("结算项目数"), QStringLiteral("CheckOutCount"), dpInteger);
    SetColumn(3, QStringLiteral("结算工时"), QStringLiteral("Quantity"), dpQuantity);
    SetColumn(4, QStringLiteral("工时金额"), QStringLiteral("SumTo"), dpDecimal);
    SetColumn(5, QStringLiteral("考核工时"), QStringLiteral("UseQuantity"), dpQuantity);
    SetColumn(6, QStringLiteral("结算单数占总计百分比（％）"), QStringLiteral("CheckOutCountPercent"), dpDecimal);
    SetColumn(7, QStringLiteral("工时金额占总计百分比（％）"), QStringLiteral("SumToPercent"), dpDecimal);
}

// ---- 出厂统计 and 进厂统计

TfrmQueryRepairStatOutFactory_QX::TfrmQueryRepairStatOutFactory_QX(QWidget* parent)
    : TfrmBaseSimpleQueryRepairStat_QX(parent)
{
    setObjectName(QStringLiteral("frmQueryRepairStatOutFactory_QX"));
    // Starts grouped by reception clerk, the way registered as 2 below, and not by the first menu
    // entry.
    StatWay = 2;
    AddWayItem("itDate", QStringLiteral("按日期"), 0);
    AddWayItem("itMonth", QStringLiteral("按月份"), 1);
    AddWayItem("itAuditingMan", QStringLiteral("按接车员"), 2);
    AddWayItem("itFactoryName", QStringLiteral("按厂牌"), 3);
    AddWayItem("itCarType", QStringLiteral("按车型"), 4);
    AddWayItem("itRepairType", QStringLiteral("按维护类别"), 5);
    AddWayItem("itServiceType", QStringLiteral("按业务类别"), 6);
}

void TfrmQueryRepairStatOutFactory_QX::DefineColumns()
{
    static const char* const ways[] = {"日期", "月份", "接车员", "厂牌", "车型", "维修类别", "业务类别"};
    // Title and captions come from members, which lets 进厂统计 reuse this layout by changing three
    // strings.
    Title = m_title;
    ColumnCount = 4;
    SetColumn(1, repairstat::wayCaption(ways, 7, StatWay), QStringLiteral("Statistic"));
    SetColumn(2, m_countCaption, QStringLiteral("OutCount"), dpInteger);
    SetColumn(3, m_shareCaption, QStringLiteral("OutCountPercent"), dpDecimal);
}

void TfrmQueryRepairStatOutFactory_QX::SelectStatWay(QAction* item)
{
    // The base call comes first because the period kind below is derived from the StatWay it
    // leaves: 按月份 is way 1 and gives kind 2, the other ways give kind 1.
    TfrmBaseSimpleQueryRepairStat_QX::SelectStatWay(item);
    // Days and months type differently: the period goes back to its default.
    PeriodKind = StatWay == 1 ? 2 : 1;
    // Runs after the new PeriodKind is in place, so that the panel is set up for it.
    SetupConditionPanel();
}

TfrmQueryRepairStatInFactory_QX::TfrmQueryRepairStatInFactory_QX(QWidget* parent) : TfrmQueryRepairStatOutFactory_QX(parent)
{
    setObjectName(QStringLiteral("frmQueryRepairStatInFactory_QX"));
    // The parent constructor has already registered the ways and taken its own default texts;
    // these assignments replace them before DefineColumns is run for this form.
    m_title = QStringLiteral("进厂统计");
    m_countCaption = QStringLiteral("进厂台数");
    m_shareCaption = QStringLiteral("进厂单数占总计百分比（％）");
    // Owned by pnlTitle through Qt's parent rule. The layout test only decides whether the box is
    // also placed in a layout.
    cbUnite = new QCheckBox(QStringLiteral("合并同日同一车辆进厂工单"), pnlTitle);
    cbUnite->setObjectName(QStringLiteral("cbUnite"));
    cbUnite->setChecked(true);
    if (pnlTitle->layout())
        pnlTitle->layout()->addWidget(cbUnite);
}

QVariantList TfrmQueryRepairStatInFactory_QX::StatArguments() const
{
    // The same four values as the parent form sends, with 1 or 0 for the merge box as a fifth; it
    // starts ticked, so 1 is the default.
    return {PeriodFrom, PeriodTo, AccountClass, StatWay, cbUnite->isChecked() ? 1 : 0};
}

// ---- 业绩统计

TfrmQueryRepairStatExploit_QX::TfrmQueryRepairStatExploit_QX(QWidget* parent) : TfrmBaseSimpleQueryRepairStat_QX(parent)
{
    setObjectName(QStringLiteral("frmQueryRepairStatExploit_QX"));
    AddWayItem("itAuditingMan", QStringLiteral("按接车员"), 0);
    AddWayItem("itJerquer", QStringLiteral("按质检员"), 1);
    AddWayItem("itFactoryName", QStringLiteral("按厂牌"), 2);
    AddWayItem("itCarType", QStringLiteral("按车型"), 3);
    AddWayItem("itRepairType", QStringLiteral("按维修类别"), 4);
    AddWayItem("itServiceType", QStringLiteral("按业务类别"), 5);
}

void TfrmQueryRepairStatExploit_QX::SetupConditionPanel()
{
    // Every set-up of the panel returns to daily, class 0 and reception clerk, which is why the
    // show function passes no start values.
    PeriodKind = 1;
    AccountClass = 0;
    StatWay = 0;
    TfrmBaseSimpleQueryRepairStat_QX::SetupConditionPanel();
}

void TfrmQueryRepairStatExploit_QX::DefineColumns()
{
    static const char* const ways[] = {"接车员", "质检员", "厂牌", "车型", "维修类别", "业务类别"};
    Title = QStringLiteral("业绩统计");
    SetColumn(1, repairstat::wayCaption(ways, 6, StatWay), QStringLiteral("Statistic"));
    SetColumn(2, QStringLiteral("结算单数"), QStringLiteral("CheckOutCount"), dpInteger);
    const bool customer = AccountClass <= 1;
    repairstat::chargeColumns(*this, 3, customer);
    // Must agree with what chargeColumns just filled from column 3: nine columns end at 11, six at
    // 8. The three totals then take 12 to 14 or 9 to 11, and ColumnCount becomes 15 or 12.
    int c = customer ? 12 : 9;
    SetColumn(c++, QStringLiteral("合计"), QStringLiteral("SumTo"), dpString, ctCurrency);
    SetColumn(c++, QStringLiteral("结算单数占总计百分比"), QStringLiteral("CheckOutCountPercent"), dpDecimal);
    SetColumn(c++, QStringLiteral("合计金额占总计百分比"), QStringLiteral("AmountPercent"), dpDecimal);
    ColumnCount = c;
}

bool TfrmQueryRepairStatExploit_QX::LoadData()
{
    const bool ok = TfrmBaseSimpleQueryRepairStat_QX::LoadData();
    // The class may have changed with this analysis, and with it the number of columns, so they
    // are defined anew before the grid is built. This happens after a failed load as well.
    DefineColumns();
    BuildGrid();
    return ok;
}

// ---- 维修项目统计

TfrmStatRepairDetail_QX::TfrmStatRepairDetail_QX(QWidget* parent) : TfrmBaseSimpleQueryRepairStat_QX(parent)
{
    setObjectName(QStringLiteral("frmStatRepairDetail_QX"));
    HideAccountClass();
    lbDate->setText(QStringLiteral("日　　期："));
    auto* filtrate = new QLabel(QStringLiteral("查询类型："), pnlTitle);
    cbxFiltrate = new QComboBox(pnlTitle);
    cbxFiltrate->setObjectName(QStringLiteral("cbxFiltrate"));
    // The position of an entry is the value sent to the server, 0 for 维修项目 and 1 for 会员免费项目, so
    // the order must be kept.
    cbxFiltrate->addItems({QStringLiteral("维修项目"), QStringLiteral("会员免费项目")});
    sbTopQuery = new QToolButton(pnlTitle);
    sbTopQuery->setObjectName(QStringLiteral("sbTopQuery"));
    sbTopQuery->setText(QStringLiteral("查询"));
    if (pnlTitle->layout())
        for (QWidget* w : std::initializer_list<QWidget*>{filtrate, cbxFiltrate, sbTopQuery})
            pnlTitle->layout()->addWidget(w);
    // The button in the panel runs the same analysis that a change of way starts.
    connect(sbTopQuery, &QToolButton::clicked, this, &TfrmStatRepairDetail_QX::tbAnalyseClick);
    StatWay = 2;
    // The order of these calls need not follow the numbers; the way is the third argument, not the
    // position.
    AddWayItem("itWorkMan", QStringLiteral("按主修员"), 2);
    AddWayItem("itWorkType", QStringLiteral("按工种"), 0);
    AddWayItem("itGroup", QStringLiteral("按班组"), 1);
    // The hidden commission ways group as 按工种.
    AddWayItem("itJTScale", QStringLiteral("按维修员计提比率"), 0, false);
    AddWayItem("itJTSumTo", QStringLiteral("按维修员计提金额"), 0, false);
}

void TfrmStatRepairDetail_QX::DefineColumns()
{
    static const char* const ways[] = {"工种", "班组", "主修员"};
    Title = QStringLiteral("维修项目统计");
    ColumnCount = 8;
    // Three captions are enough, since the hidden ways above carry 0 as well.
    SetColumn(1, repairstat::wayCaption(ways, 3, StatWay), QStringLiteral("Statistic"));
    SetColumn(2, QStringLiteral("项目名称"), QStringLiteral("RLongName"));
    SetColumn(3, QStringLiteral("次数"), QStringLiteral("StatisticCount"), dpInteger);
    SetColumn(4, QStringLiteral("维修工时"), QStringLiteral("Quantity"), dpQuantity);
    SetColumn(5, QStringLiteral("维修金额"), QStringLiteral("DiscountSumTo"), dpDecimal, ctCurrency);
    SetColumn(6, QStringLiteral("维修工时占总计百分比（％）"), QStringLiteral("QuantityRate"));
    SetColumn(7, QStringLiteral("维修金额占总计百分比（％）"), QStringLiteral("DiscountSumToRate"));
}

QVariantList TfrmStatRepairDetail_QX::StatArguments() const
{
    // Here the way comes first and the dates last, unlike the other forms in this group. A combo
    // box without a selection reports -1, which is sent as 0.
    return {StatWay, qMax(0, cbxFiltrate->currentIndex()), PeriodFrom, PeriodTo};
}

// Does the whole selection itself without calling the base method. A null item, a form without a
// menu and an action from another menu are ignored and leave the way unchanged.
void TfrmStatRepairDetail_QX::SelectStatWay(QAction* item)
{
    if (!item || !CounterMenu || !CounterMenu->actions().contains(item))
        return;
    CounterType->setText(QStringLiteral("统计方式:") + item->text());
    StatWay = item->data().toInt();
    // Has to follow the new StatWay, so that the caption copied into the grid below is that of the
    // new way.
    DefineColumns();
    // Column 1 may stand at another position in the grid, so its place is looked up; a negative
    // result means there is nothing to rename. Only the caption changes, as the fields are the
    // same for each way.
    const int pos = MainGrid->GetColByColIndex(1);
    if (pos >= 0)
        MainGrid->GridCol(pos)->SetCaption(ColumnCaptions[1]);
    tbAnalyseClick();
}

// ---- show functions

TfrmQueryRepairStatManHour_QX* ShowRepairStatManHour_QX(int rightNo)
{
    return ShowRepairStatForm<TfrmQueryRepairStatManHour_QX>(rightNo, [](auto& w) {
        w.PeriodKind = 1;
        w.StatWay = 0;
    });
}

TfrmQueryRepairStatOutFactory_QX* ShowRepairStatOutFactory_QX(int rightNo)
{
    return ShowRepairStatForm<TfrmQueryRepairStatOutFactory_QX>(rightNo, [](auto& w) {
        w.PeriodKind = 1;
        w.AccountClass = 0;
        w.StatWay = 2;
    });
}

TfrmQueryRepairStatInFactory_QX* ShowRepairStatInFactory_QX(int rightNo)
{
    return ShowRepairStatForm<TfrmQueryRepairStatInFactory_QX>(rightNo, [](auto& w) {
        w.PeriodKind = 1;
        w.AccountClass = 0;
        w.StatWay = 2;
    });
}

TfrmQueryRepairStatExploit_QX* ShowRepairStatExploit_QX(int rightNo)
{
    return ShowRepairStatForm<TfrmQueryRepairStatExploit_QX>(rightNo, [](auto&) {});
}

TfrmStatRepairDetail_QX* ShowStatRepairDetail_QX(int rightNo)
{
    auto* w = ShowRepairStatForm<TfrmStatRepairDetail_QX>(rightNo, [](auto& f) {
        f.PeriodKind = 1;
        f.StatWay = 2;
    });
    // Queries right after opening, with the start values set above, so the user need not press the
    // button first.
    w->tbAnalyseClick();
    return w;
}
