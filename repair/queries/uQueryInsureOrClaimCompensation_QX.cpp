/*
 * Two query forms share one pattern: the letter in Kind selects title, columns and conditions, and
 * is itself the first value sent to the server. The claim form also narrows its loaded rows by
 * BillStep, through a list above the grid whose change refills the grid without calling LoadData.
 * Its open button and a double-click both turn the number in the current row into a dataset record
 * and open that bill. The show functions set Kind before the form is shown, since the column and
 * condition hooks depend on it.
 */
#include "repair/queries/uQueryInsureOrClaimCompensation_QX.h"

#include "controls/grid/StringExGrid.h"
#include "core/server/ClientDataSet.h"
#include "core/util/NumberUtils.h"
#include "repair/RepairResult_QX.h"
#include "repair/order/RepairBillOpener.h"
#include "repair/queries/RepairQueryCalls.h"
#include "repair/queries/RepairQueryTables.h"

#include <QtGui/QAction>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLayout>

namespace claimqx {

// The confirmed step of a claim bill.
constexpr int kConfirmedStep = 9;

} // namespace claimqx

// ---- claim bills

TfrmQueryInsureOrClaimCompensation_QX::TfrmQueryInsureOrClaimCompensation_QX(QWidget* parent) : TfrmBaseSimpleQueryForm_QX(parent)
{
    setObjectName(QStringLiteral("frmQueryInsureOrClaimCompensation_QX"));
    QHBoxLayout* lay = AddRepairTitleBar(*this, "pnlFiltrate");
    // The labels and lists are created as children of the title bar, which owns and deletes them.
    QWidget* bar = lay->parentWidget();
    lblFiltrate = new QLabel(QStringLiteral("过滤条件："), bar);
    cbxFiltrate = new QComboBox(bar);
    cbxFiltrate->setObjectName(QStringLiteral("cbxFiltrate"));
    // The positions matter: ApplyGridFilter reads 1 as unconfirmed and 2 as confirmed.
    cbxFiltrate->addItems({QStringLiteral("全部"), QStringLiteral("未确认"), QStringLiteral("已确认")});
    lay->addWidget(lblFiltrate);
    lay->addWidget(cbxFiltrate);
    lay->addStretch();
    // Connected after the items are added, because adding the first item to an empty combo box
    // already changes its index and would run the refill during construction.
    connect(cbxFiltrate, &QComboBox::currentIndexChanged, this, &TfrmQueryInsureOrClaimCompensation_QX::cbxFiltrateChange);
    FilterDataSet = &QueryDataSet;
    QAction* open = ToolItem(QStringLiteral("tbOpen"));
    open->setText(QStringLiteral("打开单据"));
    open->setVisible(true);
    connect(open, &QAction::triggered, this, &TfrmQueryInsureOrClaimCompensation_QX::tbOpenClick);
    // A double-click does the same as the open button, in place of any handler set before.
    MainGrid->OnDblClick = [this](QObject*) { MainGridDblClickClaim(); };
}

void TfrmQueryInsureOrClaimCompensation_QX::DefineColumns()
{
    // Only 'S' selects the warranty layout; any other letter falls to the insurance one.
    // ResetFilter and LoadData split the same way, so the three have to stay in step.
    if (Kind == QLatin1Char('S')) {
        Title = QStringLiteral("三包索赔查询");
        SetRepairQueryColumns(*this, {{"索赔申请单号", "BXNumber", 0}, {"维修工单号 ", "WXNumber", 0}, {"车牌号", "QCLongName", 0},
                                    {"识别号", "VINNumber", 0}, {"确认金额", "ConfirmSumTo", 'a'}, {"索赔单位", "CLongName", 0},
                                    {"维修站点", "RepairPoint", 0}, {"操作员", "PLongName", 0}});
    } else {
        Title = QStringLiteral("保险理赔查询");
        SetRepairQueryColumns(*this, {{"理赔申请单号", "BXNumber", 0}, {"维修工单号", "WXNumber", 0}, {"车牌号", "QCLongName", 0},
                                    {"车型", "CarTypeName", 0}, {"识别号", "VINNumber", 0}, {"报案号", "WarnNO", 0},
                                    {"确认金额", "ConfirmSumTo", 'a'}, {"保险公司", "CLongName", 0}, {"保险单号", "InsureNo", 0},
                                    {"出险时间", "InsureAdventDate", 0}, {"送修人", "SenderName", 0},
                                    {"被保险人", "InsurePersonName", 0}, {"接待员", "PLongName", 0},
                                    {"保险理赔单状态", "InsureState", 0}, {"报案时间", "WarnDate", 0},
                                    {"确认时间", "ConfirmDate", 0}});
    }
}

void TfrmQueryInsureOrClaimCompensation_QX::ResetFilter()
{
    TfrmBaseSimpleQueryForm_QX::ResetFilter();
    // The caption of the claim number and those of its two dates begin with 索赔 here and with 理赔
    // below, and LoadData rebuilds them from that prefix. The last three insurance conditions have
    // no warranty counterpart.
    if (Kind == QLatin1Char('S'))
        AddRepairQueryConditions(Conditions, {{"Y", "车牌号"}, {"TT", "识别号"}, {"BrandInfo", "品牌"}, {"TT", "索赔申请单号"},
                                            {"TT", "维修工单号"}, {"BDT", "索赔申请开始时间"}, {"EDT", "索赔申请结束时间"},
                                            {"CK", "是否本厂出售"}});
    else
        AddRepairQueryConditions(Conditions, {{"Y", "车牌号"}, {"TT", "识别号"}, {"BrandInfo", "品牌"}, {"TT", "理赔申请单号"},
                                            {"TT", "维修工单号"}, {"BDT", "理赔申请开始时间"}, {"EDT", "理赔申请结束时间"},
                                            {"CK", "是否本厂出售"}, {"InsureBillStateInfo", "保险理赔单状态"}, {"TT", "报案号"},
                                            {"B", "被保险人"}});
}

bool TfrmQueryInsureOrClaimCompensation_QX::LoadData()
{
    const auto v = [this](const char* caption) { return RepairConditionValue(Conditions, caption); };
    const bool warranty = Kind == QLatin1Char('S');
    const char* const prefix = warranty ? "索赔" : "理赔";
    // Builds the caption that depends on the kind: own("申请单号") looks up 索赔申请单号 for 'S' and 理赔申请单号
    // otherwise.
    const auto own = [&](const char* rest) { return Conditions.GetValueByCaption(QString::fromUtf8(prefix) + QString::fromUtf8(rest)); };
    // The query takes 14 values by position for both kinds. Positions 9 and 10 are blank, and a
    // warranty query also sends blanks for the last three, whose conditions ResetFilter did not
    // add. The car and the 是否本厂出售 choice go as integers.
    return ShowBillResultMessageQX(CallRepairQuery(
        10179,
        {QString(Kind), ParseInt(v("车牌号")), v("识别号"), v("品牌"), own("申请单号"), v("维修工单号"), own("申请开始时间"),
         own("申请结束时间"), QString(), QString(), ParseInt(v("是否本厂出售")), warranty ? QString() : v("保险理赔单状态"),
         warranty ? QString() : v("报案号"), warranty ? QString() : v("被保险人")},
        QueryDataSet));
}

void TfrmQueryInsureOrClaimCompensation_QX::ApplyGridFilter()
{
    // Index 1 gives " BillStep <> 9" and index 2 gives " BillStep = 9". Index 0, and also -1 for
    // no selection, clears the filter so that every loaded bill shows. The text goes into
    // BaseFilter before the base method runs.
    const int i = cbxFiltrate->currentIndex();
    BaseFilter = i == 1   ? QStringLiteral(" BillStep <> %1").arg(claimqx::kConfirmedStep)
                 : i == 2 ? QStringLiteral(" BillStep = %1").arg(claimqx::kConfirmedStep)
                          : QString();
    TfrmBaseSimpleQueryForm_QX::ApplyGridFilter();
}

int TfrmQueryInsureOrClaimCompensation_QX::FillGrid()
{
    // The choice stays in force for every fill, the next query's too.
    if (QueryDataSet.Active())
        ApplyGridFilter();
    return TfrmBaseSimpleQueryForm_QX::FillGrid();
}

void TfrmQueryInsureOrClaimCompensation_QX::cbxFiltrateChange()
{
    // The old rows are removed first, then FillGrid applies the new choice to the data already
    // loaded.
    MainGrid->ClearAllRows();
    FillGrid();
}

void TfrmQueryInsureOrClaimCompensation_QX::tbOpenClick()
{
    // Column 0 is looked up through GetColByColIndex instead of being taken as position 0. Its
    // text is used as the 1-based record number in QueryDataSet.
    const QString number = MainGrid->GetGridCell(MainGrid->GetColByColIndex(0), MainGrid->Row()).trimmed();
    if (number.isEmpty() || !QueryDataSet.Active())
        return;
    const int recNo = ParseInt(number);
    // A number outside the dataset opens nothing: with 5 records "3" goes on to record 3, while
    // "6" stops here.
    if (recNo < 1 || recNo > QueryDataSet.RecordCount())
        return;
    // This moves the dataset's cursor, and the two fields below are read from the record it lands
    // on.
    QueryDataSet.SetRecNo(recNo);
    const int billId = QueryDataSet.FieldByName(QStringLiteral("BillID")).AsInteger();
    const int billType = QueryDataSet.FieldByName(QStringLiteral("BillType")).AsInteger();
    if (billId > 0)
        OpenBillByType_QX(this, billType, billId, QLatin1Char('B'), QLatin1Char('E'), 0, {});
}

void TfrmQueryInsureOrClaimCompensation_QX::MainGridDblClickClaim() { tbOpenClick(); }

// ---- orders without a claim

TfrmQueryRepairIsDoInsureOrClaim_QX::TfrmQueryRepairIsDoInsureOrClaim_QX(QWidget* parent) : TfrmBaseSimpleQueryForm_QX(parent)
{
    setObjectName(QStringLiteral("frmQueryRepairIsDoInsureOrClaim_QX"));
    // No row opens anything.
    MainGrid->OnDblClick = nullptr;
}

void TfrmQueryRepairIsDoInsureOrClaim_QX::DefineColumns()
{
    // The insurance layout adds service type and repair type; the confirmed amount keeps its field
    // ConfirmSumTo in both and changes only its caption.
    if (Kind == QLatin1Char('S')) {
        Title = QStringLiteral("未做三包索赔单查询");
        SetRepairQueryColumns(*this, {{"工作单号", "Number", 0}, {"进厂时间", "InDate", 0}, {"出厂时间", "OutDate", 0},
                                    {"车牌号", "QCLongName", 0}, {"识别号", "VINNumber", 0},
                                    {"三包索赔确认金额", "ConfirmSumTo", 'a'}, {"品牌", "BrandName", 0},
                                    {"送修人", "SenderName", 0}, {"接车员", "PLongName", 0}});
    } else {
        Title = QStringLiteral("未做保险理赔单查询");
        SetRepairQueryColumns(*this, {{"工作单号", "Number", 0}, {"进厂时间", "InDate", 0}, {"出厂时间", "OutDate", 0},
                                    {"车牌号", "QCLongName", 0}, {"识别号", "VINNumber", 0}, {"业务类别", "ServiceType", 0},
                                    {"维修类别", "RepairType", 0}, {"保险理赔确认金额", "ConfirmSumTo", 'a'},
                                    {"品牌", "BrandName", 0}, {"送修人", "SenderName", 0}, {"接车员", "PLongName", 0}});
    }
}

void TfrmQueryRepairIsDoInsureOrClaim_QX::ResetFilter()
{
    TfrmBaseSimpleQueryForm_QX::ResetFilter();
    // Both kinds share these conditions. There are two separate date ranges, entry into the
    // workshop and completion, told apart by caption only.
    AddRepairQueryConditions(Conditions, {{"BDT", "进厂开始时间"}, {"EDT", "进厂结束时间"}, {"BDT", "完工开始时间"}, {"EDT", "完工结束时间"},
                                        {"Y", "车牌号码"}, {"FactoryInfo", "厂牌"}});
}

bool TfrmQueryRepairIsDoInsureOrClaim_QX::LoadData()
{
    const auto v = [this](const char* caption) { return RepairConditionValue(Conditions, caption); };
    // 厂牌 comes before the car here, the reverse of their order on the screen, because the server
    // takes the values by position.
    return ShowBillResultMessageQX(CallRepairQuery(10178,
                                                   {QString(Kind), v("进厂开始时间"), v("进厂结束时间"), v("完工开始时间"),
                                                    v("完工结束时间"), v("厂牌"), ParseInt(v("车牌号码"))},
                                                   QueryDataSet));
}

// ---- show functions

TfrmQueryInsureOrClaimCompensation_QX* ShowInsureOrClaimQuery_QX(int rightNo, QChar kind)
{
    auto* form = new TfrmQueryInsureOrClaimCompensation_QX;
    // A lower-case letter is accepted: 's' becomes 'S', which the comparisons in the form need. It
    // must be set before the form is shown.
    form->Kind = kind.toUpper();
    return ShowSimpleQueryForm(form, rightNo);
}

TfrmQueryRepairIsDoInsureOrClaim_QX* ShowRepairIsDoInsureOrClaim_QX(int rightNo, QChar kind)
{
    auto* form = new TfrmQueryRepairIsDoInsureOrClaim_QX;
    // Upper case for the same comparisons, and set before showing, as DefineColumns picks its
    // layout from it.
    form->Kind = kind.toUpper();
    return ShowSimpleQueryForm(form, rightNo);
}
