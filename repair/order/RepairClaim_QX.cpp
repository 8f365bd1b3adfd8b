/*
 * Holds the window for warranty claims and insurance settlements and the window for repair
 * reimbursements, both built on the common repair-order window. The claim window runs an order
 * through extraction, calculation of the payable amount and confirmation, where the buttons share
 * one handler that refuses steps out of turn. The reimbursement window shows the charges of the
 * Master record in several grids and labels, and saves the settlement data in a second server call
 * after the order itself. The charge functions that take a grid or a record work without the
 * window. CreateClaimWindow picks the class by bill type.
 */
#include "repair/order/RepairClaim_QX.h"
#include "repair/order/RepairEditDialog_QX.h"

#include "controls/edit/ExEdit.h"
#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/LoginContext.h"
#include "core/lookup/BaseRecord.h"
#include "core/server/Calls.h"
#include "core/util/NumberUtils.h"
#include "masterdata/select/uSelectBasic.h"
#include "repair/BasicInfoList_QX.h"
#include "repair/RepairResult_QX.h"
#include "repair/SysPublic_QX.h"
#include "repair/order/RepairMaster_QX.h"
#include "controls/print/PrintMenu.h"
#include "controls/print/PrintTypes.h"

#include <QAction>
#include <QDateTime>
#include <QFrame>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

namespace repairclaim {

void claimTell(const QString& text)
{
    QString answer;
    ShowMessageForm(QStringLiteral("提示信息"), text, QStringLiteral("myok"), answer);
}

const QString kEditing = QStringLiteral("当前为修改状态，请先保存，再进行此操作！");
const QString kExtractFirst = QStringLiteral("请先提取，再进行此操作！");

// Charge amounts use rounding kind 3, the same kind that the claim calculation uses for its
// result, so amounts in both windows are rounded alike.
QString chargeText(double v)
{
    return RoundByKindText(3, v);
}

} // namespace repairclaim

using namespace repairclaim;

// ---- claims ----------------------------------------------------------------------------------

TfrmBill_QX_Claim::TfrmBill_QX_Claim(int billType, QWidget* parent) : TfrmRepairOrder_QX(billType, parent)
{
    setObjectName(isInsurance() ? QStringLiteral("TfrmBill_QX_Insure") : QStringLiteral("TfrmBill_QX_Claim"));
    setWindowTitle(isInsurance() ? QStringLiteral("保险理赔") : QStringLiteral("三包索赔"));
    // Tag 1051 is added here only for claims, yet the insurance branch of BillStepClick and its
    // message also address it.
    if (!isInsurance())
        AddHeaderEdit(1051, QStringLiteral("确认金额"), 5, 0);
    AddHeaderEdit(1050, QStringLiteral("完工日期"), 6, 0);
    if (isInsurance())
        AddHeaderFields({{1006, "车　　系", 'e'},     {1007, "颜　　色", 'e'},     {1077, "厂　　牌", 'e'},
                         {1078, "使用性质", 'e'},     {1070, "发动机号", 'e'},     {1039, "送修人", 'e'},
                         {1042, "送修人手机", 'e'},   {1059, "驾驶员", 'e'},       {1060, "驾驶员手机", 'e'},
                         {1061, "被保险人", 'p'},     {1062, "被保人手机", 'e'},   {1057, "报案号", 'e'},
                         {1058, "报案人", 'e'},       {1064, "报案时间", 'e'},     {1063, "出险时间", 'e'},
                         {1065, "出险地点", 'e'},     {1066, "受损部位", 'e'},     {1048, "定损员", 'p'},
                         {1087, "定损时间", 'e'},     {1073, "保险金额", 'e'},     {1075, "客付比例(%)", 'e'},
                         {1076, "客付金额", 'e'},     {1083, "差额原因", 'e'},     {1067, "保险业务", 'e'},
                         {1068, "确认时间", 'e'},     {1084, "理赔状态", 'l'},     {1088, "结算时间", 'e'},
                         {1089, "修理状态", 'l'}},
                        7);
    else
        AddHeaderFields({{1071, "车主电话", 'e'}, {1043, "联系地址", 'e'}, {1070, "发动机号", 'e'},
                         {1052, "维修站点", 'e'}, {1053, "保修开始日", 'd'}},
                        7);
    tbRecast = new QAction(QStringLiteral("提取"), this);
    tbRecast->setObjectName(QStringLiteral("tbRecast"));
    tbRecast->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_1));
    // Placed in front of tbAdd, so extraction is the first of the step buttons.
    TBToolbar1->insertAction(tbAdd, tbRecast);
    tbOver->setText(QStringLiteral("计算应赔"));
    tbOver->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_2));
    tbOut->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_3));
    tbPay->setText(QStringLiteral("拒赔"));
    for (QAction* a : {tbAdd, tbOver, tbOut})
        a->setVisible(true);
    tbPay->setVisible(isInsurance());
    // All five buttons share one handler, which tells them apart by the action pointer, so a new
    // step needs both a connection here and a branch there.
    for (QAction* a : {tbRecast, tbAdd, tbOver, tbOut, tbPay})
        connect(a, &QAction::triggered, this, [this, a] { BillStepClick(a); });
    ShowBillStatus(0);
}

// The base class sets the controls first and the exceptions follow, because in the other order the
// base pass could undo them. The edit with tag 1069 stays usable in both states.
void TfrmBill_QX_Claim::SetBillReadOnly(bool readOnly)
{
    TfrmRepairOrder_QX::SetBillReadOnly(readOnly);
    if (auto* source = qobject_cast<TExEdit*>(HeaderControl(1069))) {
        source->setEnabled(true);
        source->setReadOnly(false);
        source->Button().SetEnabled(true);
    }
    // These fields stay disabled even in edit state, whatever readOnly says.
    static const QList<int> insuranceShown{1035, 1036, 1070, 1004, 1077, 1006, 1007, 1078, 1073, 1075, 1076, 1082};
    static const QList<int> claimShown{1035, 1071, 1043, 1070, 1004};
    for (int tag : isInsurance() ? insuranceShown : claimShown)
        if (QWidget* w = HeaderControl(tag))
            w->setEnabled(false);
}

// Fills the order from the car's record. The record is read before the base class is called, so an
// unknown car or a failed read leaves the order as it was.
void TfrmBill_QX_Claim::LoadCarInfo(int carId)
{
    TCarInfoRecord car;
    if (!LoadCarInfoRecord(carId, car) || car.IndexID == 0)
        return;
    TfrmRepairOrder_QX::LoadCarInfo(carId);
    Master.SenderName = car.LinkMan;
    Master.SenderSex = car.LinkManSex;
    Master.SenderTelePhone = car.LinkManTelephone;
    Master.SenderMovePhone = car.LinkManMovephone;
    Master.SenderAddress = car.LinkManAddress;
    Master.CClientID = car.ClientID;
    if (isInsurance()) {
        Master.PClientID = car.InsureID;
        // In an insurance order the insurer is both the insurance partner and the client of the
        // bill.
        Master.ClientID = car.InsureID;
        Master.InsureNo = car.InsureNo;
        Master.DriverName = car.DriverName;
        Master.DriverMovephone = car.DriverMovephone;
        Master.InsurePersonID = car.InsurePersonID;
        Master.InsurePersonMovephone = car.InsurePersonphone;
        // Master already holds most of these values; the list brings the header texts into line
        // with them. The names of the insurer, car class and colour are only shown here, not put
        // in Master.
        const std::pair<int, QString> shown[] = {
            {1039, car.LinkMan},         {1042, car.LinkManMovephone}, {1047, car.iLongName},
            {1019, car.InsureNo},        {1006, car.CarClassName},     {1007, car.CarColorName},
            {1059, car.DriverName},      {1060, car.DriverMovephone},  {1061, car.InsurePersonName},
            {1062, car.InsurePersonphone}};
        for (const auto& [tag, text] : shown)
            SetHeaderText(tag, text);
    }
    // If the user is still in one of the car fields, the remembered text is set to what the field
    // now shows, so that the filling does not look like typing.
    if (auto* e = qobject_cast<QLineEdit*>(LastEnteredEdit); e && (e == HeaderControl(1002) || e == HeaderControl(1003)))
        EditTextAtEnter = e->text();
}

void TfrmBill_QX_Claim::tell(const QString& text, int focusTag)
{
    claimTell(text);
    if (QWidget* w = focusTag ? HeaderControl(focusTag) : nullptr)
        w->setFocus();
}

// Fetches the open order again under the same id, type and mode, so that the window shows what the
// server stored after a confirmation.
void TfrmBill_QX_Claim::reload()
{
    LoadBill(BillID, BillType, OpenMode);
}

void TfrmBill_QX_Claim::ShowBillStatus(int step)
{
    TfrmRepairOrder_QX::ShowBillStatus(step);
    // Step 9 is the confirmed state, in which the same button takes the confirmation back.
    // BillStepClick tests the same value, so both must change together.
    tbOut->setText(Master.BillStep == 9 ? QStringLiteral("反确认")
                                        : isInsurance() ? QStringLiteral("理赔确认") : QStringLiteral("索赔确认"));
    if (isInsurance())
        tbPay->setVisible(GetBillStatus() < 9);
}

// Checks run from the car to the payer to the person and stop at the first gap, putting the focus
// on the field to fill. The payer depends on the window: WClientID for a claim, PClientID for
// insurance. The base checks come last.
bool TfrmBill_QX_Claim::CheckAllGrids()
{
    const auto refuse = [this](const QString& text, int tag) {
        tell(text, tag);
        return false;
    };
    if (Master.CarID == 0)
        return refuse(QStringLiteral("请选择车辆！"), 1003);
    if (HeaderText(1002).trimmed().isEmpty())
        return refuse(QStringLiteral("车牌号不能为空！"), 1003);
    if (!isInsurance() && Master.WClientID.trimmed().isEmpty())
        return refuse(QStringLiteral("请选择索赔单位！"), 1046);
    if (isInsurance() && Master.PClientID.trimmed().isEmpty())
        return refuse(QStringLiteral("请选择保险公司！"), 1047);
    if (Master.PersonID.trimmed().isEmpty())
        return refuse(isInsurance() ? QStringLiteral("请选择业务员！") : QStringLiteral("请选择操作员！"), 1018);
    return TfrmRepairOrder_QX::CheckAllGrids();
}

void TfrmBill_QX_Claim::EditClick(QAction* sender)
{
    // Above status 2 these four commands are refused, while moving between orders and opening one
    // remain possible.
    const bool changes = sender == tbEdit || sender == tbSave || sender == tbClear || sender == tbDel;
    if (GetBillStatus() > 2 && changes)
        return claimTell(isInsurance() ? QStringLiteral("已经确认的理赔单不能修改！") : QStringLiteral("已经确认的索赔单不能修改！"));
    // Moving to another order would replace the one being edited, so the user has to save first.
    if (EditState == 1 && (sender == tbLast || sender == tbNext || sender == tbOpen))
        return claimTell(kEditing);
    if (sender == tbEdit && BillID == 0)
        return claimTell(kExtractFirst);
    TfrmRepairOrder_QX::EditClick(sender);
}

// Runs the step buttons. Starting another order and confirming need browse state, calculating
// needs edit state, and an early return skips the status refresh at the end.
void TfrmBill_QX_Claim::BillStepClick(QAction* item)
{
    if (item == tbRecast || item == tbAdd) {
        if (EditState == 1)
            return claimTell(kEditing);
        if (item == tbAdd) {
            if (LoadBill(0, BillType, OpenMode))
                SetEditState(1);
        } else if (const auto& extract = RepairRowCommands().extract) {
            // The picker returns an order id, and 0 or less means that nothing was picked. The
            // form is chosen by 1069 for insurance and 1085 for claims. Without an installed
            // picker the button does nothing.
            const int id = extract(isInsurance() ? 1069 : 1085, QString());
            if (id > 0 && LoadBill(id, BillType, OpenMode))
                tbEdit->trigger();
        }
    } else if (item == tbOver) {
        if (EditState != 1)
            return claimTell(QStringLiteral("当前为查看状态，请先进入修改，再进行此操作！"));
        if (BillID == 0)
            return claimTell(kExtractFirst);
        // The amounts are calculated after a save. If the save ended the edit state, it is entered
        // again, and when that is refused the calculation stops, since its result could not be
        // edited.
        tbSave->trigger();
        if (EditState != 1)
            tbEdit->trigger();
        if (EditState != 1)
            return;
        if (isInsurance()) {
            // The insurer pays what the customer's percentage leaves: with CPayPPer 20 and PSumTo
            // 1500 that is 80 * 1500 / 100 = 1200. The result is rounded to text and parsed back,
            // so Master holds the same figure that the header shows.
            const double amount = ParseFloat(RoundByKindText(3, (100 - Master.CPayPPer) * Master.PSumTo / 100));
            Master.ConfirmSumTo = Master.ShouldSumTo = amount;
            SetHeaderText(1081, RoundByKindText(3, amount));
            SetHeaderText(1051, RoundByKindText(3, amount));
            SetHeaderText(1082, QStringLiteral("0"));
        } else {
            // A claim has no customer share: the confirmed amount starts as the whole SumTo.
            Master.ConfirmSumTo = Master.SumTo;
            SetHeaderText(1051, RoundByKindText(3, Master.ConfirmSumTo));
        }
        // The amounts were set by code after the save, so the order is marked as changed for the
        // next save to pick them up.
        SetGridModified(0, true);
    } else if (item == tbOut || item == tbPay) {
        if (EditState == 1)
            return claimTell(kEditing);
        if (BillID == 0)
            return claimTell(kExtractFirst);
        // The payer is tested again here because confirming does not go through CheckAllGrids.
        if (!isInsurance() && Master.WClientID.trimmed().isEmpty())
            return tell(QStringLiteral("请选择索赔单位！"), 1046);
        if (isInsurance() && Master.PClientID.trimmed().isEmpty())
            return tell(QStringLiteral("请选择保险公司！"), 1047);
        // A confirmed order gets the reverse operation, number 4, after a question; it is loaded
        // again only when the server call succeeds.
        if (item == tbOut && Master.BillStep == 9) {
            QString answer;
            ShowMessageForm(QStringLiteral("提示信息"), QStringLiteral("是否反确认？"), QStringLiteral("myyesno"), answer,
                            QStringLiteral("question"));
            if (answer == QLatin1String("myok") && ExecBillOperation_QX(BillID, 4))
                reload();
        } else {
            // Confirming needs an amount, and values closer to zero than 0.00001 count as none
            // because the field is a double. A refusal through tbPay may go through with zero.
            if (item == tbOut && std::abs(Master.ConfirmSumTo) < 0.00001)
                return tell(isInsurance() ? QStringLiteral("请录入应赔金额！") : QStringLiteral("请录入索赔确认金额！"), 1051);
            if (ConfirmClaimBill(BillID, BillType, Master, item == tbPay ? 1 : 0)) {
                reload();
                claimTell(QStringLiteral("操作完成！"));
            }
        }
    }
    ShowBillStatus(Master.BillStep);
}

// Asks for date and operator in a modal dialog and sends the confirmation, with mode 1 for a
// refused claim and 0 otherwise. The result is true only after the server accepted it; cancelling
// gives false.
bool ConfirmClaimBill(int billId, int billType, const TBillMasterRecord& master, int mode)
{
    const bool insurance = billType == 254;
    TRepairEditDialog d(insurance ? QStringLiteral("理赔操作框") : QStringLiteral("索赔操作框"));
    d.setObjectName(QStringLiteral("TfrmBillConfirm_QX"));
    d.edit("edtBillNumber", QStringLiteral("工作单号"), master.Number, false)->setEnabled(false);
    QLineEdit* date = d.edit("edtOutDate", insurance ? QStringLiteral("理赔日期：") : QStringLiteral("索赔日期："),
                             QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), false);
    auto* row = new QHBoxLayout;
    auto* outer = new QLineEdit(&d);
    outer->setObjectName(QStringLiteral("edtOuter"));
    outer->setReadOnly(true);
    auto* pick = new QToolButton(&d);
    pick->setText(QStringLiteral("…"));
    row->addWidget(outer);
    row->addWidget(pick);
    d.form->addRow(QStringLiteral("操 作 员："), row);
    QString operatorId;
    // The administrator is no employee: he begins without an operator.
    if (GetUserID() != QLatin1String("00000")) {
        // Other users are preset as their own operator and can pick somebody else.
        operatorId = GetUserID();
        outer->setText(GetUserName());
    }
    // The handlers capture locals by reference, which holds because the dialog runs modally inside
    // this function. An empty or cancelled selection leaves the operator as he was.
    QObject::connect(pick, &QToolButton::clicked, &d, [&] {
        ycb::TBaseArray picks;
        if (SelectBasic(QLatin1Char('E'), QLatin1Char('0'), QString(), QStringLiteral("00000"), QString(), 0, 1, picks) &&
            !picks.isEmpty()) {
            operatorId = picks.first().SelfID;
            outer->setText(picks.first().LongName);
        }
    });
    bool confirmed = false;
    QObject::connect(d.ok, &QPushButton::clicked, &d, [&] {
        if (operatorId.isEmpty()) {
            claimTell(QStringLiteral("请选择操作员！"));
            outer->setFocus();
            return;
        }
        // A failed call is a failure: the dialog stays open and says so.
        try {
            // The date goes to the server as typed. A refused result code is reported by
            // ShowBillResultMessageQX and leaves the dialog open for another try.
            const int code = ResultCode(
                CallServer(10042, {GetUserID(), GetCompanyID(), billId, billType, date->text(), operatorId, mode, 0}));
            if (!ShowBillResultMessageQX(code))
                return;
        } catch (const std::exception& e) {
            return claimTell(QStringLiteral("确认失败：") + QString::fromUtf8(e.what()));
        }
        // Set only past both failure exits, so closing the dialog after a failed try still returns
        // false.
        confirmed = true;
        d.accept();
    });
    ExecModal(d);
    return confirmed;
}

// ---- reimbursement ---------------------------------------------------------------------------

namespace repairclaim {

// Ties one payer to its six amounts in Master through member pointers, so loops can walk payers
// and kinds. The order of kinds is repair, part, outside purchase, material, entrusted work,
// other, and the caption arrays must keep the same order.
struct PayerKinds {
    const char* caption; // of the detail list
    double TBillMasterRecord::*kinds[6];
};

// Payers in the charge grid's order: C, I, W, P.
const PayerKinds kPayers[] = {
    {"客账", {&TBillMasterRecord::CRepairSumTo, &TBillMasterRecord::CPartSumTo, &TBillMasterRecord::COutBuySumTo,
              &TBillMasterRecord::CMaterialSumTo, &TBillMasterRecord::CEntrustSumTo, &TBillMasterRecord::COtherSumTo}},
    {"内部账", {&TBillMasterRecord::IRepairSumTo, &TBillMasterRecord::IPartSumTo, &TBillMasterRecord::IOutBuySumTo,
                &TBillMasterRecord::IMaterialSumTo, &TBillMasterRecord::IEntrustSumTo, &TBillMasterRecord::IOtherSumTo}},
    {"索赔账", {&TBillMasterRecord::WRepairSumTo, &TBillMasterRecord::WPartSumTo, &TBillMasterRecord::WOutBuySumTo,
                &TBillMasterRecord::WMaterialSumTo, &TBillMasterRecord::WEntrustSumTo, &TBillMasterRecord::WOtherSumTo}},
    {"保险账", {&TBillMasterRecord::PRepairSumTo, &TBillMasterRecord::PPartSumTo, &TBillMasterRecord::POutBuySumTo,
                &TBillMasterRecord::PMaterialSumTo, &TBillMasterRecord::PEntrustSumTo, &TBillMasterRecord::POtherSumTo}},
};
const char* const kKindCaptions[] = {"工时金额", "零件费", "外进货费", "物料费", "外加工费", "其它费"};
// The first six entries match the kinds of PayerKinds and also form the field names of the print;
// the seventh is the subtotal column.
const char* const kGridKinds[] = {"工时费", "零件费", "外进货费", "物料费", "外加工费", "其它费", "小  计"};
const char* const kGridPayers[] = {"客  账[C]", "内部账[I]", "索赔账[W]", "保险账[P]", "合  计"};
// The detail list runs C, P, W, I.
const int kListOrder[] = {0, 3, 2, 1};
// Row captions of ChargeGrid2 from row 1 on. ShowRepayCharges fills the rows and
// ChargeGridSelectCell reads them back in this same order.
const char* const kSettleCaptions[] = {"结算时间", "客账杂费", "客账管理费", "客账折让金额", "客账总计金额",
                                       "收银金额", "收银时间", "发票号码", "发票类型代码"};
// Object name and caption of each summary label. The names are keys: ShowChargeLabels_QX and the
// print look labels up by them, and ClearGrid decides by them between "0" and blank.
const char* const kSummary[][2] = {{"lblSumTo", "合计金额："},         {"lblTotal", "总计金额："},
                                   {"lblIncSumTo", "杂费："},          {"lblBookSumTo", "减定金："},
                                   {"lblManageSumTo", "管理费："},     {"lblShouldSumTo", "应收："},
                                   {"lblDeductionSumTo", "折让金额："}, {"lblInvoiceType", "发票类型："},
                                   {"lblCheckOutDate", "结算时间："},  {"lblInvoiceNo", "发票号码："},
                                   {"lblAccountDate", "收银时间："},   {"lblPayMode", "支付方式："},
                                   {"lblOutDate", "出厂时间："}};

// Brings a time to the one format used here; ISO text with a T between date and time is accepted
// too. Blank input gives the current time and unreadable input an empty string, so a caller that
// wants blank to stay blank has to test first.
QString reformatTime(const QString& text)
{
    if (text.trimmed().isEmpty())
        return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    QDateTime t = QDateTime::fromString(text.trimmed(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!t.isValid())
        t = QDateTime::fromString(text.trimmed(), Qt::ISODate);
    return t.isValid() ? t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString();
}

} // namespace repairclaim

TfrmBill_QX_Repay::TfrmBill_QX_Repay(QWidget* parent) : TfrmRepairOrder_QX(252, parent)
{
    setObjectName(QStringLiteral("TfrmBill_QX_Repay"));
    setWindowTitle(QStringLiteral("维修报销"));
    AddHeaderFields({{1079, "客户代码", 'e'}, {1080, "联系人", 'e'}, {1071, "电　　话", 'e'}, {1015, "油表状态", 'l'}}, 5);
    tbRecast = new QAction(QStringLiteral("提取"), this);
    tbRecast->setObjectName(QStringLiteral("tbRecast"));
    tbRecast->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_1));
    TBToolbar1->insertAction(tbAdd, tbRecast);
    tbAdd->setVisible(true);
    connect(tbRecast, &QAction::triggered, this, [this] {
        if (EditState == 1)
            return claimTell(kEditing);
        if (const auto& extract = RepairRowCommands().extract) {
            const int id = extract(1086, QString());
            // Entering edit state goes through the button's action, so the checks tied to tbEdit
            // apply to an extracted order as well. A new one below calls SetEditState directly.
            if (id > 0 && LoadBill(id, BillType, OpenMode))
                tbEdit->trigger();
        }
    });
    connect(tbAdd, &QAction::triggered, this, [this] {
        if (EditState == 1)
            return claimTell(kEditing);
        if (LoadBill(0, BillType, OpenMode))
            SetEditState(1);
    });

    // 费用信息: the charge grid, and the summary or detail view toggled by the button.
    auto* page = new QWidget(PageDetail);
    page->setProperty(TagProperty, 9);
    auto* l = new QVBoxLayout(page);
    ChargeGrid = new TStringExGrid(page);
    ChargeGrid->setObjectName(QStringLiteral("ChargeGrid"));
    // The same number 10 is used in RegisterGrid, LoadGrid and ClearGrid to single out the charge
    // grid.
    ChargeGrid->PositionTag = 10;
    PrepareChargeGrid_QX(ChargeGrid);
    l->addWidget(ChargeGrid);
    pnCharge1 = new QFrame(page);
    pnCharge1->setObjectName(QStringLiteral("pnCharge1"));
    auto* summary = new QGridLayout(pnCharge1);
    summary->addWidget(new QLabel(QStringLiteral("客账结算资料："), pnCharge1), 0, 0);
    int i = 0;
    for (const auto& s : kSummary) {
        // Two captions with their values share a line. The fourth entry, i = 3, has its caption in
        // row 2, column 2 and its value in column 3; row 0 belongs to the heading.
        summary->addWidget(new QLabel(QString::fromUtf8(s[1]), pnCharge1), 1 + i / 2, (i % 2) * 2);
        auto* value = new QLabel(pnCharge1);
        value->setObjectName(QString::fromLatin1(s[0]));
        summary->addWidget(value, 1 + i / 2, (i % 2) * 2 + 1);
        ++i;
    }
    l->addWidget(pnCharge1);
    pnCharge2 = new QFrame(page);
    pnCharge2->setObjectName(QStringLiteral("pnCharge2"));
    auto* detail = new QHBoxLayout(pnCharge2);
    ChargeGrid1 = new TStringExGrid(pnCharge2);
    ChargeGrid1->setObjectName(QStringLiteral("ChargeGrid1"));
    ChargeGrid1->SetColCount(2);
    // One heading row, 4 payers times 6 kinds (rows 1 to 24), 6 kind totals (25 to 30), 4 payer
    // totals (31 to 34) and the grand total in row 35.
    ChargeGrid1->SetRowCount(36);
    int row = 1;
    // ShowRepayCharges walks the rows in this same order to fill column 1, so the loops in both
    // places have to change together.
    for (int p : kListOrder)
        for (const char* kind : kKindCaptions)
            ChargeGrid1->SetCells(0, row++, QString::fromUtf8(kPayers[p].caption) + QString::fromUtf8(kind));
    for (const char* kind : kKindCaptions)
        ChargeGrid1->SetCells(0, row++, QStringLiteral("合计") + QString::fromUtf8(kind));
    for (int p : kListOrder)
        ChargeGrid1->SetCells(0, row++, QString::fromUtf8(kPayers[p].caption) + QStringLiteral("合计金额"));
    ChargeGrid1->SetCells(0, row, QStringLiteral("合计总金额"));
    ChargeGrid2 = new TStringExGrid(pnCharge2);
    ChargeGrid2->setObjectName(QStringLiteral("ChargeGrid2"));
    ChargeGrid2->SetColCount(2);
    // Row 0 is the heading and rows 1 to 9 carry the settlement values; row 10 has no caption and
    // is not tied to a field.
    ChargeGrid2->SetRowCount(11);
    for (int r = 0; r < 9; ++r)
        ChargeGrid2->SetCells(0, r + 1, QString::fromUtf8(kSettleCaptions[r]));
    // Moving to another row takes over the value of the row being left. Moves within the same row
    // are passed over.
    ChargeGrid2->OnSelectCell = [this](QObject*, int, int row, bool&) {
        if (row != ChargeEditRow)
            ChargeGridSelectCell(row);
    };
    detail->addWidget(ChargeGrid1);
    detail->addWidget(ChargeGrid2);
    pnCharge2->hide();
    l->addWidget(pnCharge2);
    btCharge = new QPushButton(QStringLiteral("详细信息"), page);
    btCharge->setObjectName(QStringLiteral("btCharge"));
    l->addWidget(btCharge);
    connect(btCharge, &QPushButton::clicked, this, [this] {
        // isVisibleTo tells whether the frame would show within its parent, so the answer stays
        // right even when the page itself is hidden.
        const bool detailShown = !pnCharge2->isVisibleTo(pnCharge2->parentWidget());
        pnCharge1->setVisible(!detailShown);
        pnCharge2->setVisible(detailShown);
        btCharge->setText(detailShown ? QStringLiteral("表格信息") : QStringLiteral("详细信息"));
    });
    PageDetail->addTab(page, QStringLiteral("费用信息"));
    RegisterGrid(10, ChargeGrid);
    // The table is built anew for each print from what the window shows. ChargePrint keeps it,
    // because the data set list holds only a plain pointer.
    PrintPopupMenu = InstallOrderPrintMenu([this](std::vector<TPrintDataSet>& sets) {
        ChargePrint = BuildRepayPrintSet_QX(*ChargeGrid, *this);
        sets = {{ChargePrint.get(), QStringLiteral("费用信息")}};
    });
}

TfrmBill_QX_Repay::~TfrmBill_QX_Repay() = default;

// Builds a print table with a single record: 24 payer amounts, then 6 totals, then 6 texts. Values
// are taken from the grid and the labels rather than from Master, so the print agrees with the
// screen.
std::unique_ptr<TPrintTable> BuildRepayPrintSet_QX(const TStringExGrid& grid, const QObject& labels)
{
    auto t = std::make_unique<TPrintTable>();
    // Payers in the print's order with their rows of the charge grid (C 1, I 2, W 3, P 4).
    const std::pair<const char*, int> payers[] = {{"客账", 1}, {"保险", 4}, {"索赔", 3}, {"内部", 2}};
    // Collected in step with the AddField calls, because the position in this list is the field's
    // index when the record is written.
    QVariantList values;
    for (const auto& [payer, row] : payers)
        for (int k = 0; k < 6; ++k) {
            // Field names join payer and kind, such as 客账工时费. The seventh entry of kGridKinds, the
            // subtotal, is left out.
            QString kind = QString::fromUtf8(kGridKinds[k]);
            t->AddField(QString::fromUtf8(payer) + kind, TPrintFieldType::Float);
            values << ParseFloat(grid.Cells(k + 1, row));
        }
    const auto text = [&labels](const char* name) {
        const auto* l = labels.findChild<QLabel*>(QString::fromLatin1(name));
        // A missing label gives an empty text instead of stopping the print.
        return l ? l->text() : QString();
    };
    const std::pair<const char*, const char*> amounts[] = {{"合计金额", "lblSumTo"}, {"杂费", "lblIncSumTo"},
                                                           {"管理费", "lblManageSumTo"}, {"折让金额", "lblDeductionSumTo"},
                                                           {"总计金额", "lblTotal"}, {"应收", "lblShouldSumTo"}};
    for (const auto& [field, name] : amounts) {
        t->AddField(QString::fromUtf8(field), TPrintFieldType::Float);
        values << ParseFloat(text(name));
    }
    const std::pair<const char*, const char*> texts[] = {{"发票类型", "lblInvoiceType"}, {"发票号码", "lblInvoiceNo"},
                                                         {"支付方式", nullptr},           {"结算时间", "lblCheckOutDate"},
                                                         {"收银时间", "lblAccountDate"},  {"出厂时间", "lblOutDate"}};
    for (const auto& [field, name] : texts) {
        t->AddField(QString::fromUtf8(field), TPrintFieldType::Text, 50);
        // A field without a label name is still added with an empty value, which keeps the indexes
        // of the following fields in step.
        values << (name ? text(name) : QString());
    }
    const int row = t->AppendRecord();
    for (int i = 0; i < int(values.size()); ++i)
        t->SetValue(row, i, values[i]);
    return t;
}

QLabel* TfrmBill_QX_Repay::label(const char* name) const
{
    return findChild<QLabel*>(QString::fromLatin1(name));
}

// Loads the order and then shows its charges, since LoadGrid leaves the charge grid alone. A new
// order, with BillID 0, skips this step.
bool TfrmBill_QX_Repay::LoadBill(int billId, int billType, QChar mode)
{
    if (!TfrmRepairOrder_QX::LoadBill(billId, billType, mode))
        return false;
    // Row 0 ties to no field, so the next row selection cannot write a cell left from the previous
    // order into the new Master.
    ChargeEditRow = 0;
    if (BillID != 0)
        ShowRepayCharges();
    return true;
}

void TfrmBill_QX_Repay::SetBillReadOnly(bool readOnly)
{
    TfrmRepairOrder_QX::SetBillReadOnly(readOnly);
    // These edits stay usable in browse state too; the group below is disabled in both states.
    for (int tag : {1002, 1003, 1069}) {
        if (auto* e = qobject_cast<TExEdit*>(HeaderControl(tag))) {
            e->setEnabled(true);
            e->setReadOnly(false);
            e->Button().SetEnabled(true);
        }
    }
    for (int tag : {1079, 1035, 1080, 1071, 1036, 1004})
        if (QWidget* w = HeaderControl(tag))
            w->setEnabled(false);
}

void TfrmBill_QX_Repay::LoadGrid(int kind)
{
    // The charge grid comes from the master record (ShowRepayCharges).
    if (kind != 10)
        TfrmRepairOrder_QX::LoadGrid(kind);
}

void TfrmBill_QX_Repay::ClearGrid(int kind)
{
    // Other kinds are the base class's work; the charge grid and its labels are emptied here
    // because they are filled from Master.
    if (kind != 10)
        return TfrmRepairOrder_QX::ClearGrid(kind);
    // Covers the four payer rows and the total row with their subtotal column, and leaves the
    // captions in row 0 and column 0 alone.
    for (int r = 1; r <= 5; ++r)
        for (int c = 1; c <= 7; ++c)
            ChargeGrid->SetCells(c, r, QString());
    for (const auto& s : kSummary)
        if (QLabel* l = label(s[0]))
            l->setText(QString::fromLatin1(s[0]).contains(QLatin1String("SumTo")) || QLatin1String(s[0]) == QLatin1String("lblTotal")
                           ? QStringLiteral("0")
                           : QString());
    // Clearing by code is no change by the user, so the grid goes back to unmodified.
    SetGridModified(kind, false);
    GetGridRowList(kind).clear();
}

TRepairChargeSums FillChargeGrid_QX(TStringExGrid* grid, const TBillMasterRecord& m)
{
    TRepairChargeSums sums;
    for (int p = 0; p < 4; ++p) {
        for (int k = 0; k < 6; ++k) {
            const double v = m.*kPayers[p].kinds[k];
            grid->SetCells(k + 1, p + 1, chargeText(v));
            // The sums add the values from the record, not the rounded cell texts, so rounding
            // does not build up in the totals.
            sums.payers[p] += v;
            sums.kinds[k] += v;
        }
        grid->SetCells(7, p + 1, chargeText(sums.payers[p]));
        sums.all += sums.payers[p];
    }
    for (int k = 0; k < 6; ++k)
        grid->SetCells(k + 1, 5, chargeText(sums.kinds[k]));
    grid->SetCells(7, 5, chargeText(sums.all));
    return sums;
}

// Works the summary back from CSumTo, the amount due. With CSumTo 900, IncSumTo 50, ManageSumTo
// 30, DeductionSumTo 20 and BookSumTo 100, the extras are -40, so lblSumTo shows 940, lblTotal
// 1000 and lblShouldSumTo 900. insuranceShareInSum also takes CPayPSumTo out of lblSumTo.
void ShowChargeLabels_QX(QObject* owner, const TBillMasterRecord& m, bool insuranceShareInSum)
{
    // Labels are found by name below the owner, and one that does not exist is passed over, so a
    // window may have only some of them.
    const auto put = [owner](const char* name, const QString& text) {
        if (auto* l = owner->findChild<QLabel*>(QString::fromLatin1(name)))
            l->setText(text);
    };
    const double extras = (insuranceShareInSum ? m.CPayPSumTo : 0.0) + m.IncSumTo + m.ManageSumTo - m.DeductionSumTo - m.BookSumTo;
    put("lblSumTo", chargeText(m.CSumTo - extras));
    put("lblIncSumTo", chargeText(m.IncSumTo));
    put("lblManageSumTo", chargeText(m.ManageSumTo));
    put("lblDeductionSumTo", chargeText(m.DeductionSumTo));
    put("lblTotal", chargeText(m.CSumTo + m.BookSumTo));
    put("lblBookSumTo", chargeText(m.BookSumTo));
    put("lblShouldSumTo", chargeText(m.CSumTo));
    put("lblInvoiceType", m.InvoiceType);
    // The blank test comes first because reformatTime would turn a blank into the current time and
    // show a settlement that has not happened.
    put("lblCheckOutDate", m.CheckOutDate.trimmed().isEmpty() ? QString() : reformatTime(m.CheckOutDate));
    put("lblInvoiceNo", m.InvoiceNo);
    put("lblAccountDate", m.AccountDate.trimmed().isEmpty() ? QString() : reformatTime(m.AccountDate));
    put("lblOutDate", m.OutDate);
}

void PrepareChargeGrid_QX(TStringExGrid* grid)
{
    // Eight columns are the caption, six kinds and the subtotal; six rows are the heading, four
    // payers and the total.
    grid->SetColCount(8);
    grid->SetRowCount(6);
    for (int c = 0; c < 7; ++c)
        grid->SetCells(c + 1, 0, QString::fromUtf8(kGridKinds[c]));
    for (int r = 0; r < 5; ++r)
        grid->SetCells(0, r + 1, QString::fromUtf8(kGridPayers[r]));
}

// Spreads the Master record over the charge grid, the summary labels and both detail grids,
// reusing the sums that FillChargeGrid_QX returns.
void TfrmBill_QX_Repay::ShowRepayCharges()
{
    const TBillMasterRecord& m = Master;
    const TRepairChargeSums sums = FillChargeGrid_QX(ChargeGrid, m);
    const double* columns = sums.kinds;
    const double* rowSums = sums.payers;
    const double all = sums.all;
    ShowChargeLabels_QX(this, m, false);
    int row = 1;
    for (int p : kListOrder)
        for (int k = 0; k < 6; ++k)
            ChargeGrid1->SetCells(1, row++, chargeText(m.*kPayers[p].kinds[k]));
    for (int k = 0; k < 6; ++k)
        ChargeGrid1->SetCells(1, row++, chargeText(columns[k]));
    // The sums are indexed in the order of kPayers, so going through kListOrder puts each total
    // beside its caption.
    for (int p : kListOrder)
        ChargeGrid1->SetCells(1, row++, chargeText(rowSums[p]));
    ChargeGrid1->SetCells(1, row, chargeText(all));
    // The order has to match the cases of ChargeGridSelectCell: row 2, for example, shows IncSumTo
    // here and is read back into IncSumTo there.
    const QString values[] = {m.CheckOutDate, chargeText(m.IncSumTo), chargeText(m.ManageSumTo), chargeText(m.DeductionSumTo),
                              chargeText(m.SumTo), chargeText(m.CPaySumTo), m.AccountDate, m.InvoiceNo, m.InvoiceType};
    for (int r = 0; r < 9; ++r)
        ChargeGrid2->SetCells(1, r + 1, values[r]);
}

// Takes the cell of the row being left into Master and makes the given row the current one. After
// 50 is typed in row 2, selecting row 3 sets IncSumTo to 50 and ChargeEditRow to 3.
void TfrmBill_QX_Repay::ChargeGridSelectCell(int row)
{
    // In browse state ChargeEditRow does not move either, so rows merely looked at are not taken
    // over once editing begins.
    if (EditState != 1)
        return;
    TBillMasterRecord& m = Master;
    const QString text = ChargeGrid2->Cells(1, ChargeEditRow);
    switch (ChargeEditRow) {
    // An empty cell becomes the current time, so leaving this row blank stamps the settlement with
    // now; row 7 does the same for the payment time.
    case 1: m.CheckOutDate = reformatTime(text); break;
    case 2: m.IncSumTo = ParseFloat(text); break;
    case 3: m.ManageSumTo = ParseFloat(text); break;
    case 4: m.DeductionSumTo = ParseFloat(text); break;
    case 5: m.SumTo = ParseFloat(text); break;
    case 6: m.CPaySumTo = ParseFloat(text); break;
    case 7: m.AccountDate = reformatTime(text); break;
    case 8: m.InvoiceNo = text; break;
    case 9: m.InvoiceType = text; break;
    default: break;
    }
    ChargeEditRow = row;
}

// Sends the settlement data for the stored order. The arguments are positional, so their order is
// part of the call, and SaveBill has to run the base save first for BillID to name an existing
// order.
bool TfrmBill_QX_Repay::SaveRepayCharges()
{
    const TBillMasterRecord& m = Master;
    return ShowBillResultMessageQX(ResultCode(
        CallServer(10040, {GetUserID(), GetCompanyID(), BillID, m.CheckOutDate, m.IncSumTo, m.ManageSumTo, m.DeductionSumTo,
                           m.BookSumTo, m.CPaySumTo, m.AccountDate, m.InvoiceNo, m.InvoiceType, 0})));
}

bool TfrmBill_QX_Repay::SaveBill()
{
    // The row being edited counts as left.
    ChargeGridSelectCell(ChargeEditRow);
    // Copied after the last cell is taken over and before the base save, so that it holds
    // everything typed so far.
    const TBillMasterRecord kept = Master;
    if (!TfrmRepairOrder_QX::SaveBill())
        return false;
    // The base save reloads the order; the settlement data typed before goes with it.
    for (auto field : {&TBillMasterRecord::IncSumTo, &TBillMasterRecord::ManageSumTo, &TBillMasterRecord::DeductionSumTo,
                       &TBillMasterRecord::BookSumTo, &TBillMasterRecord::CPaySumTo})
        Master.*field = kept.*field;
    Master.CheckOutDate = kept.CheckOutDate;
    Master.AccountDate = kept.AccountDate;
    Master.InvoiceNo = kept.InvoiceNo;
    Master.InvoiceType = kept.InvoiceType;
    // A failure here returns false although the order itself is already saved; Master then still
    // holds the typed settlement data for another try.
    const bool saved = SaveRepayCharges();
    // Loads the order again so that the window shows the values as the server stored them.
    if (saved)
        LoadBill(BillID, BillType, OpenMode);
    return saved;
}

bool TfrmBill_QX_Repay::CheckAllGrids()
{
    const auto refuse = [this](const QString& text) {
        claimTell(text);
        if (QWidget* w = HeaderControl(1003))
            w->setFocus();
        return false;
    };
    if (Master.CarID == 0)
        return refuse(QStringLiteral("请选择车辆！"));
    if (HeaderText(1002).trimmed().isEmpty())
        return refuse(QStringLiteral("车牌号不能为空！"));
    // The mileage on arrival is required here in addition to car and plate. Each refusal puts the
    // focus on field 1003.
    if (HeaderText(1013).trimmed().isEmpty())
        return refuse(QStringLiteral("进厂里程不能为空！"));
    return TfrmRepairOrder_QX::CheckAllGrids();
}

TfrmRepairOrder_QX* CreateClaimWindow(int billType)
{
    if (billType == 252)
        return new TfrmBill_QX_Repay;
    // Types other than 252 get the claim window, which sets itself up for claims or insurance from
    // the type. The window is returned as a plain pointer without a parent passed here, so the
    // caller has to take charge of it.
    return new TfrmBill_QX_Claim(billType);
}
