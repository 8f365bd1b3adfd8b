/*
 * Five independent query forms follow one course: DefineColumns describes the grid, ResetFilter
 * adds conditions, and LoadData looks these up by caption and passes them by position to a
 * numbered server query that fills QueryDataSet. They differ in what happens around the grid. The
 * agency form filters loaded rows on the screen by two settlement lists, while the repair item
 * form asks the server again when its list changes. The closing state form keeps bill ids and
 * types in link columns and opens bills from them.
 */
#include "repair/queries/uQueryInsureStat_QX.h"

#include "controls/grid/StringExGrid.h"
#include "core/server/ClientDataSet.h"
#include "core/util/NumberUtils.h"
#include "repair/RepairResult_QX.h"
#include "repair/order/RepairBillOpener.h"
#include "repair/queries/RepairQueryCalls.h"
#include "repair/queries/RepairQueryTables.h"

#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLayout>
#include <QtWidgets/QMenu>

namespace insurestatqx {

// Builds one three-way list, owned by `parent`. settlementPart relies on the item order: 0 is all,
// 1 settled and 2 not settled.
QComboBox* settlementList(QWidget* parent, const char* name)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->addItems({QStringLiteral("全部"), QStringLiteral("已结算"), QStringLiteral("未结算")});
    return c;
}

// The filter part of one settlement list on `field`.
QString settlementPart(const QComboBox* list, const char* field)
{
    // Settled means that the date field is not empty, so the test compares it with an empty
    // string. Index 0 and an empty selection (-1) both give no condition. The blanks around each
    // part keep it apart from its neighbours when SettlementFilter joins two of them.
    switch (list->currentIndex()) {
    case 1: return QStringLiteral(" %1 <> ''  ").arg(QLatin1String(field));
    case 2: return QStringLiteral(" %1 = ''  ").arg(QLatin1String(field));
    default: return QString();
    }
}

} // namespace insurestatqx

// ---- agency insurance

TfrmQueryInsureStat_QX::TfrmQueryInsureStat_QX(QWidget* parent) : TfrmBaseSimpleQueryForm_QX(parent)
{
    setObjectName(QStringLiteral("frmQueryInsureStat_QX"));
    QHBoxLayout* lay = AddRepairTitleBar(*this, "pnlOwn");
    QWidget* bar = lay->parentWidget();
    Label1 = new QLabel(QStringLiteral("客户："), bar);
    CboCCheckOut = insurestatqx::settlementList(bar, "CboCCheckOut");
    Label2 = new QLabel(QStringLiteral("保险公司："), bar);
    CboPCheckOut = insurestatqx::settlementList(bar, "CboPCheckOut");
    for (QWidget* w : std::initializer_list<QWidget*>{Label1, CboCCheckOut, Label2, CboPCheckOut})
        lay->addWidget(w);
    lay->addStretch();
    // Both lists share one handler, which reads the two of them together, so it does not matter
    // which one changed. They are connected only after settlementList has added the items, whose
    // first insertion already changes the index.
    connect(CboCCheckOut, &QComboBox::currentIndexChanged, this, &TfrmQueryInsureStat_QX::CboCCheckOutChange);
    connect(CboPCheckOut, &QComboBox::currentIndexChanged, this, &TfrmQueryInsureStat_QX::CboCCheckOutChange);
}

void TfrmQueryInsureStat_QX::DefineColumns()
{
    Title = QStringLiteral("代办保险查询");
    // CCheckOutDate and PCheckOutDate, shown here as the two settlement dates, are also the fields
    // that the lists above the grid filter on.
    SetRepairQueryColumns(
        *this,
        {{"档案号", "RecordNo", 0}, {"保险类型", "TypeName", 0}, {"车主代码", "ClientCode", 0}, {"车主", "ClientName", 0},
         {"被保险人", "InsurePersonName", 0}, {"身份证号", "InsurePersonIDNumber", 0}, {"识别号", "VINNumber", 0},
         {"车牌号", "CarPlateNo", 0}, {"车型", "CarTypeName", 0}, {"厂牌", "FactoryName", 0}, {"车系", "CarClassName", 0},
         {"车类", "CarKindName", 0}, {"发动机号", "EngineNo", 0}, {"颜色", "CarColorName", 0}, {"使用性质", "UseFor", 0},
         {"核定载客人员", "DefaultCount", 0}, {"核定载客质量", "DefaultSum", 0}, {"车损投保额", "BreakInsureSumTo", 'a'},
         {"三者投保额", "ThirdInsureSumTo", 'a'}, {"赠送内容", "SendContent", 0}, {"交通强制险", "ConstInsureSumTo", 'a'},
         {"车辆损失险", "LoseInsureSumTo", 'a'}, {"第三者责任险", "OtherInsureSumTo", 'a'}, {"车辆盗抢险", "StealInsureSumTo", 'a'},
         {"驾驶员责任险", "DriverInsureSumTo", 'a'}, {"车上人员责任险", "PasserInsureSumTo", 'a'}, {"玻璃破损险", "GlassInsureSumTo", 'a'},
         {"划痕损失险", "MarkInsureSumTo", 'a'}, {"自燃损失险", "NatureInsureSumTo", 'a'}, {"不计免赔险", "AvertInsureSumTo", 'a'},
         {"发动机特别损失险", "EngineInsureSumTo", 'a'}, {"附加险种", "PlusInsureSumTo", 'a'}, {"合计", "InsureSumTo", 'a'},
         {"优惠折扣", "PreferentialDiscount", 'a'}, {"折后应交", "InsureDiscountSumTo", 'a'}, {"客户返利比率", "ClientReturnPer", 0},
         {"客户实交", "GatheringSumTo", 'a'}, {"手续费比例", "PorcedurePer", 0}, {"手续费金额", "PorcedureSumTo", 'a'},
         {"付保险公司金额", "GivePSumTo", 'a'}, {"保险公司", "InsureName", 0}, {"交强保单序号", "ConstInsureNumber", 0},
         {"交强险单号", "ConstInsureNo", 0}, {"商业保单序号", "BusinessInsureNumber", 0}, {"商业保险单号", "BusinessInsureNo", 0},
         {"生效日期", "ActiveDate", 0}, {"到期日期", "ToDate", 0}, {"初次登记日期", "FirstDate", 0}, {"签单日期", "SignDate", 0},
         {"客户结算日期", "CCheckOutDate", 0}, {"保险公司结算日期", "PCheckOutDate", 0}, {"刷卡流水号", "WasteBookNo", 0},
         {"刷卡人", "WastePerson", 0}, {"业务员", "ServicerName", 0}, {"业务员提成", "ServicerSumTo", 'a'}, {"联系人", "LinkMan", 0},
         {"联系人电话", "LinkManTelePhone", 0}, {"联系人手机", "LinkManMovePhone", 0}, {"备注", "Memo", 0}});
}

void TfrmQueryInsureStat_QX::ResetFilter()
{
    TfrmBaseSimpleQueryForm_QX::ResetFilter();
    // Three date ranges: signing, settlement by the client and settlement by the insurer. They
    // limit what the server returns, whereas the two lists only narrow the rows already loaded.
    AddRepairQueryConditions(Conditions, {{"InsureTypeInfo", "保险类型"}, {"BDT", "签单开始日期"}, {"EDT", "签单结束日期"},
                                             {"BDT", "客户结算开始日期"}, {"EDT", "客户结算结束日期"},
                                             {"BDT", "保险公司结算开始日期"}, {"EDT", "保险公司结算结束日期"}});
}

bool TfrmQueryInsureStat_QX::LoadData()
{
    // The order of the captions in the loop is the order of the query's parameters. Each must
    // equal a caption added in ResetFilter, so a renamed condition has to be changed in both
    // places.
    QVariantList values;
    for (const char* caption : {"保险类型", "签单开始日期", "签单结束日期", "客户结算开始日期", "客户结算结束日期", "保险公司结算开始日期",
                                "保险公司结算结束日期"})
        values << RepairConditionValue(Conditions, caption);
    return ShowBillResultMessageQX(CallRepairQuery(10200, values, QueryDataSet));
}

QString TfrmQueryInsureStat_QX::SettlementFilter() const
{
    const QString client = insurestatqx::settlementPart(CboCCheckOut, "CCheckOutDate");
    const QString insurer = insurestatqx::settlementPart(CboPCheckOut, "PCheckOutDate");
    // With one part empty the other stands alone, and with both empty the result is empty, so "
    // And " is never left dangling. Client settled and insurer not settled gives CCheckOutDate <>
    // '' And PCheckOutDate = '', apart from extra blanks.
    if (client.isEmpty())
        return insurer;
    return insurer.isEmpty() ? client : client + QStringLiteral(" And ") + insurer;
}

void TfrmQueryInsureStat_QX::CboCCheckOutChange()
{
    // Before the first query there are no rows to filter, so a change of the lists has no effect
    // yet.
    if (!QueryDataSet.Active())
        return;
    const QString filter = SettlementFilter();
    // The filter is in force only while FillGrid copies the rows into the grid. Both lists on 全部
    // give an empty text, which leaves filtering off and brings every loaded row back without a
    // new query.
    QueryDataSet.SetFilter(filter);
    QueryDataSet.SetFiltered(!filter.trimmed().isEmpty());
    FillGrid();
    // The next query shows all its rows.
    QueryDataSet.SetFilter(QString());
    QueryDataSet.SetFiltered(false);
}

// ---- accidents per car

TfrmQueryPCount_QX::TfrmQueryPCount_QX(QWidget* parent) : TfrmBaseSimpleQueryForm_QX(parent)
{
    setObjectName(QStringLiteral("frmQueryPCount_QX"));
    MainGrid->SetDrawFooter(false);
}

void TfrmQueryPCount_QX::DefineColumns()
{
    Title = QStringLiteral("出险次数统计");
    SetRepairQueryColumns(*this, {{"车牌号", "CarName", 0}, {"识别号", "VINNumber", 0}, {"出险次数", "PCount", 0}, {"所属公司", "ClientName", 0}});
}

void TfrmQueryPCount_QX::ResetFilter()
{
    TfrmBaseSimpleQueryForm_QX::ResetFilter();
    AddRepairQueryConditions(Conditions, {{"BDT", "开始时间"}, {"EDT", "结束时间"}, {"Y", "车牌号"}, {"B", "往来单位"}});
}

bool TfrmQueryPCount_QX::LoadData()
{
    // The parameters run start, end, company, car, while the screen lists the plate before the
    // company. The plate condition yields a car id, sent as an integer.
    return ShowBillResultMessageQX(CallRepairQuery(10204,
                                                   {RepairConditionValue(Conditions, "开始时间"), RepairConditionValue(Conditions, "结束时间"),
                                                    RepairConditionValue(Conditions, "往来单位"),
                                                    ParseInt(RepairConditionValue(Conditions, "车牌号"))},
                                                   QueryDataSet));
}

// ---- closing state of the claims

TfrmQueryPInfo_QX::TfrmQueryPInfo_QX(QWidget* parent) : TfrmBaseSimpleQueryForm_QX(parent)
{
    setObjectName(QStringLiteral("frmQueryPInfo_QX"));
    ToRepairBill = new QAction(QStringLiteral("工单"), this);
    ToRepairBill->setObjectName(QStringLiteral("ToRepairBill"));
    ToInsureBill = new QAction(QStringLiteral("理赔"), this);
    ToInsureBill->setObjectName(QStringLiteral("ToInsureBill"));
    // insertActions places the two buttons in front of the tbAnalyse item.
    TBToolbar1->insertActions(ToolItem(QStringLiteral("tbAnalyse")), {ToRepairBill, ToInsureBill});
    ToBillMemu = new QMenu(this);
    ToBillMemu->setObjectName(QStringLiteral("ToBillMemu"));
    N1 = ToBillMemu->addAction(QStringLiteral("打开工单"));
    N1->setObjectName(QStringLiteral("N1"));
    N2 = ToBillMemu->addAction(QStringLiteral("打开理赔单"));
    N2->setObjectName(QStringLiteral("N2"));
    // A toolbar button and its menu entry lead to the same handler, so both ways of opening a bill
    // behave alike.
    for (QAction* a : {ToRepairBill, N1})
        connect(a, &QAction::triggered, this, &TfrmQueryPInfo_QX::ToRepairBillClick);
    for (QAction* a : {ToInsureBill, N2})
        connect(a, &QAction::triggered, this, &TfrmQueryPInfo_QX::ToInsureBillClick);
    // Qt emits customContextMenuRequested only under this policy. The signal reports a position
    // relative to the widget, while popup expects screen coordinates, hence the mapToGlobal.
    MainGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(MainGrid, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) { ToBillMemu->popup(MainGrid->mapToGlobal(at)); });
    // Link column 1 holds the repair order's id, not a bill type: a double-click opens the order.
    MainGrid->OnDblClick = [this](QObject*) { ToRepairBillClick(); };
}

void TfrmQueryPInfo_QX::DefineColumns()
{
    Title = QStringLiteral("结案查询");
    SetRepairQueryColumns(
        *this, {{"进厂日期", "InDate", 0}, {"工单号", "RepairNumber", 0}, {"理赔单号", "Number", 0}, {"保险公司", "PClientName", 0},
                {"报案号", "WarnNo", 0}, {"被保险人", "InsurePersonName", 0}, {"驾驶员", "DriverName", 0}, {"车型", "CarTypeName", 0},
                {"车牌号", "CarName", 0}, {"定损员", "InsureReceiver", 0}, {"定损时间", "InsureReceiverDate", 0},
                {"结算时间", "CheckOutDate", 0}, {"应赔金额", "ShouldSumTo", 'q'}, {"实赔金额", "VchSumTo", 'q'},
                {"已赔金额", "GatheringSumTo", 'q'}, {"余额", "BalanceSumTo", 'q'}, {"差额", "MarginSumTo", 'q'},
                {"差额原因", "InsureOddsReason", 0}, {"零件成本", "PartCostSumTo", 0}, {"附加项目成本", "PlusCostSumTo", 0},
                {"备注", "Memo", 0}, {"理赔状态", "InsureState", 0}, {"出险时间", "InsureAdventDate", 0}, {"受损部位", "BreakSite", 0},
                {"报案时间", "WarnDate", 0}, {"结案时间", "ConfirmDate", 0}});
    // The link columns hold values for the code, not for the reader. Their positions are used as
    // bare numbers by the two open handlers: 1 RepairBillID, 2 BillID, 5 BillType and 6
    // RepairBillType. Reordering the list means changing those calls, and its length must agree
    // with LinkColumnCount and the loop bound.
    LinkColumnCount = 10;
    static const char* const links[] = {"", "RepairBillID", "BillID", "ClientID", "InsurePersonID", "BillType", "RepairBillType", "CarID",
                                        "InsureReceiverID", "PersonID"};
    for (int j = 0; j < 10; ++j)
        LinkFields[size_t(j)] = QLatin1String(links[j]);
}

void TfrmQueryPInfo_QX::ResetFilter()
{
    TfrmBaseSimpleQueryForm_QX::ResetFilter();
    // The assessment range and the settlement range are separate; LoadData sends them in this
    // order with the state last.
    AddRepairQueryConditions(Conditions, {{"BDT", "定损开始时间"}, {"EDT", "定损结束时间"}, {"BDT", "结算开始时间"},
                                             {"EDT", "结算结束时间"}, {"InsureBillStateInfo", "理赔状态"}});
}

bool TfrmQueryPInfo_QX::LoadData()
{
    QVariantList values;
    for (const char* caption : {"定损开始时间", "定损结束时间", "结算开始时间", "结算结束时间", "理赔状态"})
        values << RepairConditionValue(Conditions, caption);
    return ShowBillResultMessageQX(CallRepairQuery(10205, values, QueryDataSet));
}

void TfrmQueryPInfo_QX::openLinked(int typeLink, int idLink)
{
    // The link grid is read at the main grid's current row, so the two grids have to keep their
    // rows aligned.
    const int row = MainGrid->Row();
    const int billType = ParseInt(MainGrid->LinkGrid()->GetGridCell(typeLink, row));
    const int billId = ParseInt(MainGrid->LinkGrid()->GetGridCell(idLink, row));
    // A row without a positive id in the wanted link column opens nothing, for instance one where
    // the id is 0.
    if (billId > 0)
        OpenBillByType_QX(this, billType, billId, QLatin1Char('B'), QLatin1Char('E'), 0, {});
}

// Type from link column 6 and id from column 1, the repair order's pair.
void TfrmQueryPInfo_QX::ToRepairBillClick() { openLinked(6, 1); }
// Type from link column 5 and id from column 2, the pair of the claim bill itself.
void TfrmQueryPInfo_QX::ToInsureBillClick() { openLinked(5, 2); }

// ---- loss assessments

TfrmQueryInsureConfirmStat_QX::TfrmQueryInsureConfirmStat_QX(QWidget* parent) : TfrmBaseSimpleQueryForm_QX(parent)
{
    setObjectName(QStringLiteral("frmQueryInsureConfirmStat_QX"));
}

void TfrmQueryInsureConfirmStat_QX::DefineColumns()
{
    Title = QStringLiteral("定损统计");
    // Counts use the kind 'i' and money the kind 'a'. Two captions share the part 定损金额 before a
    // bar with the in-house and outside amounts after it.
    SetRepairQueryColumns(*this, {{"承保公司", "InsureName", 0}, {"定损车辆", "CarCount", 'i'}, {"定损案次", "BillCount", 'i'},
                                     {"定损金额", "ShouldSumTo", 'a'}, {"定损金额|本厂定损金额", "InsideShouldSumTo", 'a'},
                                     {"定损金额|外修定损额", "OuterShouldSumTo", 'a'}, {"平均案值", "BillAvgSumto", 'a'},
                                     {"平均车辆值", "CarAvgSumto", 'a'}, {"已结定损额", "CheckShouldSumTo", 'a'}, {"备注", "Memo", 0}});
}

void TfrmQueryInsureConfirmStat_QX::BuildGrid()
{
    TfrmBaseSimpleQueryForm_QX::BuildGrid();
    // The height is set after the base class has built the grid, so that the build cannot undo it.
    MainGrid->SetHeaderHeight(40);
}

void TfrmQueryInsureConfirmStat_QX::ResetFilter()
{
    TfrmBaseSimpleQueryForm_QX::ResetFilter();
    AddRepairQueryConditions(Conditions, {{"B", "保险公司"}, {"BDT", "定损开始日期"}, {"EDT", "定损结束日期"}});
}

bool TfrmQueryInsureConfirmStat_QX::LoadData()
{
    // The insurer comes first and the two dates follow, the same order as the conditions.
    return ShowBillResultMessageQX(CallRepairQuery(10203,
                                                   {RepairConditionValue(Conditions, "保险公司"), RepairConditionValue(Conditions, "定损开始日期"),
                                                    RepairConditionValue(Conditions, "定损结束日期")},
                                                   QueryDataSet));
}

// ---- repairs per repair item

TfrmQueryRepairStatRepairCount_QX::TfrmQueryRepairStatRepairCount_QX(QWidget* parent) : TfrmBaseSimpleQueryForm_QX(parent)
{
    setObjectName(QStringLiteral("frmQueryRepairStatRepairCount_QX"));
    QHBoxLayout* lay = AddRepairTitleBar(*this, "pnlOwn");
    QWidget* bar = lay->parentWidget();
    Label1 = new QLabel(QStringLiteral("项目类型"), bar);
    cbxQueryType = new QComboBox(bar);
    cbxQueryType->setObjectName(QStringLiteral("cbxQueryType"));
    // The position of an item is the type number sent to the server, 0 for 普通维修 up to 3 for 免费项目,
    // so the items must not be reordered or translated into another order.
    cbxQueryType->addItems({QStringLiteral("普通维修"), QStringLiteral("保险理赔"), QStringLiteral("三包索赔"), QStringLiteral("免费项目")});
    lay->addWidget(Label1);
    lay->addWidget(cbxQueryType);
    lay->addStretch();
    // Connected last on purpose: adding the first item changes the index, and with the handler
    // already attached the form would query the server while it is still being constructed.
    connect(cbxQueryType, &QComboBox::currentIndexChanged, this, &TfrmQueryRepairStatRepairCount_QX::cbxQueryTypeChange);
}

void TfrmQueryRepairStatRepairCount_QX::DefineColumns()
{
    Title = QStringLiteral("维修项目统计");
    SetRepairQueryColumns(*this, {{"项目名称", "LongName", 0}, {"维修次数", "RepairCount", 'i'}, {"维修工时", "Quantity", 'd'},
                                     {"维修金额", "DiscountSumTo", 'a'}});
}

void TfrmQueryRepairStatRepairCount_QX::ResetFilter()
{
    TfrmBaseSimpleQueryForm_QX::ResetFilter();
    AddRepairQueryConditions(Conditions, {{"BDT", "开始日期"}, {"EDT", "结束日期"}});
}

bool TfrmQueryRepairStatRepairCount_QX::LoadData()
{
    // The two dates are kept on the form as well as sent, so they always belong to the latest
    // query attempted.
    StartDateText = RepairConditionValue(Conditions, "开始日期");
    EndDateText = RepairConditionValue(Conditions, "结束日期");
    // An empty selection gives index -1, which qMax turns into 0, the first type.
    return ShowBillResultMessageQX(
        CallRepairQuery(10201, {qMax(0, cbxQueryType->currentIndex()), StartDateText, EndDateText}, QueryDataSet));
}

// The type is a query parameter, not a filter on loaded rows, so a change needs a new server call.
// It reuses the dates currently in Conditions and does not ask for them again.
void TfrmQueryRepairStatRepairCount_QX::cbxQueryTypeChange()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // When the query fails the grid is emptied, since its rows would otherwise still be those of
    // the previous type under the new choice.
    if (LoadData())
        FillGrid();
    else
        MainGrid->ClearAllRows();
    // Qt stacks override cursors, so each set needs one restore. An early return added above would
    // leave the wait cursor showing.
    QApplication::restoreOverrideCursor();
}

// ---- show functions

TfrmQueryInsureStat_QX* ShowInsureStat_QX(int rightNo) { return ShowSimpleQueryForm(new TfrmQueryInsureStat_QX, rightNo); }
// These forms need no value set between creation and showing, unlike the claim queries with their
// Kind, so the new form goes straight to ShowSimpleQueryForm.
TfrmQueryPCount_QX* ShowInsureCount_QX(int rightNo) { return ShowSimpleQueryForm(new TfrmQueryPCount_QX, rightNo); }
TfrmQueryPInfo_QX* ShowInsureInfo_QX(int rightNo) { return ShowSimpleQueryForm(new TfrmQueryPInfo_QX, rightNo); }
TfrmQueryInsureConfirmStat_QX* ShowInsureConfirmStat_QX(int rightNo)
{
    return ShowSimpleQueryForm(new TfrmQueryInsureConfirmStat_QX, rightNo);
}
TfrmQueryRepairStatRepairCount_QX* ShowRepairStatRepairCount_QX(int rightNo)
{
    return ShowSimpleQueryForm(new TfrmQueryRepairStatRepairCount_QX, rightNo);
}
