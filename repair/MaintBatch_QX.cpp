/*
 * Has maintenance plans generated for all cars or one, and records that a car has changed hands.
 * In the batch dialog the add and delete buttons keep MainGrid, which shows code and name, in step
 * with its link grid, which holds the ids; SaveRecord checks the input and calls the server once
 * per chosen item. The owner dialog's SaveRecord only validates; ShowCarOwnerChange_QX reads the
 * values once the dialog has closed and sends them.
 */
#include "repair/MaintBatch_QX.h"

#include "controls/edit/ExEdit.h"
#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/LoginContext.h"
#include "core/server/Calls.h"
#include "core/util/NumberUtils.h"
#include "core/util/TextUtils.h"
#include "masterdata/select/uSelectBasic.h"
#include "repair/BasicInfoCar_QX.h"
#include "repair/MaintDialogs_QX.h"
#include "repair/RepairPicker_QX.h"
#include "repair/RepairResult_QX.h"

#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>

namespace batchqx {

// The result is fixed at false so that a SaveRecord can refuse with a single return statement. A
// null focus skips the cursor move, and the answer of the message form is not used.
bool warn(QWidget* focus, const QString& message)
{
    QString answer;
    ShowMessageForm(QStringLiteral("警告！"), message, QStringLiteral("myok"), answer);
    if (focus)
        focus->setFocus();
    return false;
}

// Equals the position of 年审 in cbxPlanType, which PlanTypeCode passes on unchanged. SaveRecord
// lets this type through without an item, so moving the entry in the list means changing this
// value too.
constexpr int kAnnualType = 3;

} // namespace batchqx


// ---- batch plans ----------------------------------------------------------------------------------

TfrmBasicInfoMainBatchPlan_QX::TfrmBasicInfoMainBatchPlan_QX(QWidget* parent) : TfrmBaseEditForm_QX(parent)
{
    setObjectName(QStringLiteral("frmBasicInfoMainBatchPlan_QX"));
    setWindowTitle(QStringLiteral("汽修基本信息--定期保养计划录入框"));
    EscapeAsks = false;
    auto* grid = new QGridLayout(ClientArea());
    rbAll = new QRadioButton(QStringLiteral("所有车"), ClientArea());
    rbAll->setObjectName(QStringLiteral("rbAll"));
    rbAll->setChecked(true);
    rbOne = new QRadioButton(QStringLiteral("某一辆车"), ClientArea());
    rbOne->setObjectName(QStringLiteral("rbOne"));
    edtVinNumber = new TExEdit(ClientArea());
    edtVinNumber->setObjectName(QStringLiteral("edtVinNumber"));
    edtVinNumber->Button().SetVisible(true);
    edtVinNumber->setEnabled(false);
    edtPlanTimes = new TExEdit(ClientArea());
    edtPlanTimes->setObjectName(QStringLiteral("edtPlanTimes"));
    edtPlanTimes->SetEditType(etInteger);
    edtPlanTimes->setText(QStringLiteral("1"));
    cbxPlanType = new QComboBox(ClientArea());
    cbxPlanType->setObjectName(QStringLiteral("cbxPlanType"));
    cbxPlanType->addItems({QStringLiteral("保养"), QStringLiteral("保修"), QStringLiteral("首保"), QStringLiteral("年审"),
                           QStringLiteral("全部")});
    cbxPlanType->setCurrentIndex(0);
    grid->addWidget(rbAll, 0, 0);
    grid->addWidget(rbOne, 0, 1);
    grid->addWidget(edtVinNumber, 0, 2, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("生成计划次数："), ClientArea()), 1, 0);
    grid->addWidget(edtPlanTimes, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("计划类型"), ClientArea()), 1, 2);
    grid->addWidget(cbxPlanType, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("保养项目"), ClientArea()), 2, 0);
    sbAdd = new QToolButton(ClientArea());
    sbAdd->setObjectName(QStringLiteral("sbAdd"));
    sbAdd->setText(QStringLiteral("增加"));
    sbDel = new QToolButton(ClientArea());
    sbDel->setObjectName(QStringLiteral("sbDel"));
    sbDel->setText(QStringLiteral("删除"));
    grid->addWidget(sbAdd, 2, 2);
    grid->addWidget(sbDel, 2, 3);
    MainGrid = new TStringExGrid(ClientArea());
    MainGrid->setObjectName(QStringLiteral("MainGrid"));
    MainGrid->SetCreateLinkGrid(true);
    MainGrid->SetColCount(2);
    MainGrid->SetRowCount(2);
    MainGrid->SetFixedRows(1);
    MainGrid->SetFixedCols(0);
    MainGrid->SetGridCell(0, 0, QStringLiteral("项目代码"));
    MainGrid->SetGridCell(1, 0, QStringLiteral("项目名称"));
    // Row r of the link grid holds the IndexID of the item shown in MainGrid row r. Both start
    // with a header and one blank row, and later changes of size have to be made to both.
    MainGrid->LinkGrid()->SetColCount(1);
    MainGrid->LinkGrid()->SetRowCount(2);
    MainGrid->SetReadOnly(true);
    grid->addWidget(MainGrid, 3, 0, 1, 4);
    lblNote = new QLabel(QStringLiteral("注意：对于月平均里程为0的车辆不生成计划，\n请先做预算里程的处理"), ClientArea());
    lblNote->setObjectName(QStringLiteral("lblNote"));
    grid->addWidget(lblNote, 4, 0, 1, 4);
    // Connected after rbAll was checked, so the initial check does not run this; the disabled edit
    // and CarID 0 already match it. Going back to all cars must drop the picked id, because
    // SaveRecord sends CarID as it stands and 0 goes out for all cars.
    connect(rbAll, &QRadioButton::toggled, this, [this](bool on) {
        if (!on)
            return;
        CarID = 0;
        edtVinNumber->clear();
        edtVinNumber->setEnabled(false);
    });
    connect(rbOne, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            edtVinNumber->setEnabled(true);
    });
    edtVinNumber->OnButtonClick = [this](QObject*) { PickCar(); };
    connect(edtVinNumber, &QLineEdit::returnPressed, this, [this] {
        if (IsBlank(edtVinNumber->text()))
            PickCar();
    });
    connect(sbAdd, &QToolButton::clicked, this, [this] { sbAddClick(); });
    connect(sbDel, &QToolButton::clicked, this, [this] { sbDelClick(); });
    resize(520, 380);
    FormCreate();
}

void TfrmBasicInfoMainBatchPlan_QX::PickCar()
{
    if (rbOne->isChecked())
        PickCar_QX(CarID, edtVinNumber);
}

void TfrmBasicInfoMainBatchPlan_QX::sbAddClick()
{
    TBaseArray_QX picks;
    if (!SelectBasic_QX(QLatin1Char('3'), nullptr, 33, picks))
        return;
    TStringExGrid* link = MainGrid->LinkGrid();
    for (const TBaseRecord_QX& p : picks) {
        // Checked anew for each pick, against rows added a moment ago too, so an item chosen twice
        // in one go lands once. Id 0 is dropped because SaveRecord reads 0 as no item.
        bool kept = false;
        for (int r = 1; r < MainGrid->RowCount(); ++r)
            kept = kept || link->GetGridCell(0, r) == QString::number(p.IndexID);
        if (kept || p.IndexID == 0)
            continue;
        // The last row is reused while it has no id, otherwise both grids grow by one. In a fresh
        // grid RowCount is 2 and row is 1, so the first pick fills row 1; the second finds it
        // taken, sets 3 rows and goes to row 2.
        int row = MainGrid->RowCount() - 1;
        if (!link->GetGridCell(0, row).isEmpty()) {
            MainGrid->SetRowCount(row + 2);
            link->SetRowCount(row + 2);
            ++row;
        }
        MainGrid->SetGridCell(0, row, p.CodeName);
        MainGrid->SetGridCell(1, row, p.LongName);
        link->SetGridCell(0, row, QString::number(p.IndexID));
    }
}

void TfrmBasicInfoMainBatchPlan_QX::sbDelClick()
{
    const int row = MainGrid->Row();
    if (row < 1 || row >= MainGrid->RowCount())
        return;
    TStringExGrid* link = MainGrid->LinkGrid();
    // The last remaining data row is blanked instead of removed, which keeps the header plus one
    // row that sbAddClick expects to fill. Deleting from one grid alone would pair names with the
    // wrong ids.
    if (MainGrid->RowCount() > 2) {
        MainGrid->DeleteRow(row);
        link->DeleteRow(row);
        return;
    }
    for (int c = 0; c < 2; ++c)
        MainGrid->SetGridCell(c, row, QString());
    link->SetGridCell(0, row, QString());
}

// Position and code agree except for the last entry: 全部 is at position 4 but goes out as 5, while
// 4 is what the single plan dialog sends for 其他. 年审 at 3 stays 3.
int TfrmBasicInfoMainBatchPlan_QX::PlanTypeCode() const
{
    const int i = cbxPlanType->currentIndex();
    return i < 0 ? -1 : i == 4 ? 5 : i;
}

bool TfrmBasicInfoMainBatchPlan_QX::SaveRecord()
{
    if (rbOne->isChecked() && CarID == 0)
        return batchqx::warn(edtVinNumber, QStringLiteral("请选择车辆！"));
    const int times = ParseInt(edtPlanTimes->text());
    if (times <= 0)
        return batchqx::warn(edtPlanTimes, QStringLiteral("请录入计划生成次数！"));
    const int type = PlanTypeCode();
    if (type < 0)
        return batchqx::warn(cbxPlanType, QStringLiteral("请录入计划类型！"));
    TStringExGrid* link = MainGrid->LinkGrid();
    bool any = false;
    for (int r = 1; r < MainGrid->RowCount(); ++r)
        any = any || ParseInt(link->GetGridCell(0, r)) != 0;
    if (type != batchqx::kAnnualType && !any)
        return batchqx::warn(MainGrid, QStringLiteral("请选择项目！"));
    // Each item is a call of its own. The first result that ShowBillResultMessageQX turns down
    // ends the loop with false; the items before it have already been sent.
    for (int r = 1; r < MainGrid->RowCount(); ++r) {
        const int item = ParseInt(link->GetGridCell(0, r));
        // A blank row is skipped except for 年审: with no item chosen, its one blank row still
        // yields one call with item 0, without which nothing would be sent.
        if (item == 0 && type != batchqx::kAnnualType)
            continue;
        const int code = ResultCode(CallServer(10039, {GetUserID(), GetCompanyID(), CarID, times, item, type, 0}));
        if (!ShowBillResultMessageQX(code))
            return false;
    }
    return true;
}

bool ShowMaintainBatchPlan_QX()
{
    TfrmBasicInfoMainBatchPlan_QX dialog;
    dialog.EditMode = QLatin1Char('A');
    ExecModal(dialog);
    return dialog.Saved;
}

// ---- owner change ---------------------------------------------------------------------------------

namespace batchqx {
// Rows of the owner sheet, numbered from 1 in the order of the list given to the base constructor,
// so a row inserted there shifts these. 车牌 is fourth, hence kPlateRow 4.
constexpr int kOwnerRow = 1, kPhoneRow = 2, kAddressRow = 3, kPlateRow = 4, kDateRow = 5;
}

TfrmBasicInfoCarOwnerChange_QX::TfrmBasicInfoCarOwnerChange_QX(QWidget* parent)
    : TfrmBasicInfoSheet_QX(QStringLiteral("过户信息录入框"),
                            {{"过户车主", "", "ClientID", nullptr, 'A', 'd'},
                             {"联系电话", ""},
                             {"地址", ""},
                             {"车牌", ""},
                             {"过户日期", "", nullptr, nullptr, 'D'}},
                            {}, parent)
{
    setObjectName(QStringLiteral("frmBasicInfoCarOwnerChange_QX"));
    MainGrid->setObjectName(QStringLiteral("BasicGrid"));
    EscapeAsks = false;
    resize(380, 220);
}

void TfrmBasicInfoCarOwnerChange_QX::SetupGridColumns()
{
    TfrmBasicInfoSheet_QX::SetupGridColumns();
    SetValue(batchqx::kPlateRow, Plate);
    MainGrid->LoadColCustom();
}

void TfrmBasicInfoCarOwnerChange_QX::MainGridButtonClick(bool byEnter)
{
    Q_UNUSED(byEnter);
    if (MainGrid->Row() != batchqx::kOwnerRow)
        return;
    const QString typed = Value(batchqx::kOwnerRow).trimmed();
    ycb::TBaseArray picks;
    if (!SelectBasic(QLatin1Char('B'), QLatin1Char('0'), typed, QStringLiteral("00000"), QString(), 0, 1, picks)
        || picks.isEmpty())
        return;
    // The twin cell takes the id that is later sent to the server; the visible cell only shows the
    // name.
    SetTwinValue(batchqx::kOwnerRow, picks.front().SelfID);
    SetValue(batchqx::kOwnerRow, picks.front().LongName);
    TClientInfoRecord owner;
    // Phone and address are replaced only if the contact was read and has a name; otherwise the
    // rows keep what they hold.
    if (LoadPartnerContact_QX(picks.front().SelfID, owner) && !owner.LongName.isEmpty()) {
        SetValue(batchqx::kPhoneRow, owner.Telephone);
        SetValue(batchqx::kAddressRow, owner.Address);
    }
}

// Checks the rows and sends nothing itself. The owner needs both a name and a twin id, so a name
// typed in without ever picking is refused; 联系电话 and 地址 may stay blank.
bool TfrmBasicInfoCarOwnerChange_QX::SaveRecord()
{
    if (IsBlank(Value(batchqx::kOwnerRow)) || IsBlank(TwinValue(batchqx::kOwnerRow)))
        return RefuseRow(batchqx::kOwnerRow, QStringLiteral("过户车主不能为空！"));
    if (IsBlank(Value(batchqx::kPlateRow)))
        return RefuseRow(batchqx::kPlateRow, QStringLiteral("车牌不能为空！"));
    if (IsBlank(Value(batchqx::kDateRow)))
        return RefuseRow(batchqx::kDateRow, QStringLiteral("过户日期不能为空！"));
    return true;
}

bool ShowCarOwnerChange_QX(qint64 carId, const QString& plate)
{
    if (carId == 0)
        return false;
    TfrmBasicInfoCarOwnerChange_QX dialog;
    dialog.CarID = carId;
    dialog.Plate = plate;
    dialog.EditMode = QLatin1Char('A');
    dialog.ShowEdit();
    if (!dialog.Saved)
        return false;
    const int code = ResultCode(CallServer(
        10180, {GetUserID(), GetCompanyID(), carId, dialog.TwinValue(batchqx::kOwnerRow), dialog.Value(batchqx::kPhoneRow),
                dialog.Value(batchqx::kAddressRow), dialog.Value(batchqx::kPlateRow), dialog.Value(batchqx::kDateRow), 0}));
    ShowBillResultMessageQX(code);
    return true;
}
