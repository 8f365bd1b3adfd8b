/*
 * Drives the window of a repair order from reception to the car's release, with its toolbar steps,
 * payment and charge pages, other-information page and car picture. The constructor hangs its
 * actions and pages on what the base window has built; after that, `Master`, `BillID` and
 * `EditState` are the state the methods share. A step button goes through BillStepClick, which
 * turns it into a target step, and RunBillStep, which checks the right, opens the dialog or calls
 * the server, then reloads. LoadBill refreshes `Master` through the base class before the payment
 * pages are computed from it, and ShowBillStatus finally sets the buttons by the step reached.
 * Grid kinds 9, 10 and `rgOtherInfo` are loaded and cleared here, the other kinds by the base
 * class.
 */
#include "repair/order/RepairReception_QX.h"

#include "bills/framework/BillFrameCalls.h"
#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include <QLineEdit>
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "online/records/CarRecord.h"
#include "forms/ModalHook.h"
#include "core/login/LoginContext.h"
#include "core/login/Rights.h"
#include "core/login/WorkLog.h"
#include "core/lookup/BillTypes.h"
#include "masterdata/cards/CardReader.h"
#include "repair/SysPublic_QX.h"
#include "repair/order/RepairCarMarks_QX.h"
#include "repair/order/RepairMaster_QX.h"
#include "repair/order/RepairGridLayout_QX.h"
#include "repair/order/RepairMemberCard_QX.h"
#include "repair/order/RepairModifyDialogs_QX.h"
#include "repair/order/RepairPlanSelect_QX.h"
#include "repair/order/RepairPrint_QX.h"
#include "repair/order/RepairRowCalc_QX.h"
#include "masterdata/cards/MemberPrices.h"
#include "masterdata/RecordEdit.h"
#include <QVBoxLayout>
#include <QTabWidget>
#include <QGridLayout>
#include <QLabel>
#include "core/util/NumberUtils.h"
#include "repair/order/RepairClaim_QX.h"
#include "repair/BasicInfoList_QX.h"
#include "repair/order/RepairStepDialogs_QX.h"
#include "controls/print/PrintMenu.h"
#include "controls/print/PrintTypes.h"

#include <QAction>
#include <QEvent>
#include <QPushButton>
#include <QCheckBox>
#include <QKeySequence>
#include <QMenu>
#include <QToolBar>
#include <cmath>

namespace receptionui {

// Runs `action` on a double click of the watched object.
class DoubleClickFilter : public QObject {
public:
    DoubleClickFilter(QObject* parent, std::function<void()> action) : QObject(parent), m_action(std::move(action)) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Returning true swallows the double click, so the label itself does not handle it as
        // well; other events take their normal way.
        if (event->type() == QEvent::MouseButtonDblClick) {
            m_action();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_action;
};

// The two texts a step button switches between: the forward one while the step can still be done,
// the reverse one once it can be undone.
struct StepItemCaption {
    const char* forward;
    const char* reverse;
};

} // namespace receptionui

// Without a type the window is a reception order, 251.
TfrmBill_QX_Repair::TfrmBill_QX_Repair(QWidget* parent) : TfrmBill_QX_Repair(251, parent) {}

// The base constructor must have made the toolbar, the detail pages and the grids already: the
// code below inserts next to `tbEdit` and looks grids up with Grid(), leaving out a page's buttons
// where that grid does not exist.
TfrmBill_QX_Repair::TfrmBill_QX_Repair(int billType, QWidget* parent) : TfrmRepairOrder_QX(billType, parent)
{
    tbAdd->setText(QStringLiteral("接车"));
    if (billType == 251)
        addReceptionHeader();
    // The counter runs along with the list, so the shortcuts follow its order: Ctrl+1 for `tbAdd`,
    // Ctrl+2 for `tbOver`, up to Ctrl+5 for `tbOut`.
    int key = Qt::Key_1;
    for (QAction* a : {tbAdd, tbOver, tbSettle, tbPay, tbOut}) {
        a->setVisible(true);
        a->setShortcut(QKeySequence(Qt::CTRL | key++));
        connect(a, &QAction::triggered, this, [this, a] { BillStepClick(a); });
    }
    // The member card of the order, as a discount card or as a stored-value card.
    tbDiscountCard = new QAction(QStringLiteral("会员卡消费"), this);
    tbDiscountCard->setObjectName(QStringLiteral("tbDiscountCard"));
    tbDiscountCard->setShortcut(QKeySequence(Qt::Key_F4));
    tbSaveValueCard = new QAction(QStringLiteral("储值卡消费"), this);
    tbSaveValueCard->setObjectName(QStringLiteral("tbSaveValueCard"));
    tbSaveValueCard->setShortcut(QKeySequence(Qt::Key_F5));
    for (QAction* a : {tbDiscountCard, tbSaveValueCard}) {
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        // Each insertion goes directly in front of `tbEdit`, so the toolbar shows the new actions
        // in the order they are inserted: the two cards, 提醒, 历史, 功能.
        TBToolbar1->insertAction(tbEdit, a);
        connect(a, &QAction::triggered, this, [this, a] { MemberCardClick_QX(this, a == tbSaveValueCard); });
    }
    auto* remind = new QMenu(this);
    tbMaintainExtract = remind->addAction(QStringLiteral("提取提醒项目"));
    tbMaintainExtract->setObjectName(QStringLiteral("tbMaintainExtract"));
    // False marks the extraction as asked for by the user; AfterCarPicked passes true for the one
    // that follows picking a car.
    connect(tbMaintainExtract, &QAction::triggered, this, [this] { MaintainExtract(false); });
    tbRemind = new QAction(QStringLiteral("提醒"), this);
    tbRemind->setObjectName(QStringLiteral("tbRemind"));
    tbRemind->setMenu(remind);
    TBToolbar1->insertAction(tbEdit, tbRemind);
    // 主车信息 and 修改备注 change the stored order; what is typed is saved first, the order
    // reloaded after.
    auto* functions = new QMenu(this);
    tbMaster = functions->addAction(QStringLiteral("主车信息"));
    tbMaster->setObjectName(QStringLiteral("tbMaster"));
    tbModify = functions->addAction(QStringLiteral("修改备注"));
    tbModify->setObjectName(QStringLiteral("tbModify"));
    for (QAction* a : {tbMaster, tbModify})
        connect(a, &QAction::triggered, this, [this, a] {
            if (!ConfirmSaveBeforeLeave())
                return;
            // One handler serves both actions, and the sender picks the dialog. A dialog that
            // changed nothing leaves the window as it is, without a reload.
            const bool changed = a == tbMaster ? ShowBillMaster(BillID, BillType, Master)
                                               : ShowBillModification(BillID, BillType, Master);
            if (changed)
                reload();
        });
    tbBook = functions->addAction(QStringLiteral("定金录入"));
    tbBook->setObjectName(QStringLiteral("tbBook"));
    connect(tbBook, &QAction::triggered, this, [this] {
        // A deposit needs a stored order (BillID not 0) that stands exactly at step 2, received
        // but not yet completed.
        if (BillID == 0 || GetBillStatus() != 2) {
            QString answer;
            ShowMessageForm(QStringLiteral("提示信息"), QStringLiteral("当前状态无法进行此操作！"), QStringLiteral("myok"), answer);
            return;
        }
        if (ConfirmSaveBeforeLeave() && ShowBillBook(BillID, BillType, Master))
            reload();
    });
    PrintPopupMenu = InstallOrderPrintMenu([this](std::vector<TPrintDataSet>& sets) {
        // The lambda reads the grids and the picture at the moment of printing, so it can be set
        // up before `CarPicture` exists. `PrintTables` is a member because it owns the tables,
        // which have to outlive this call while the templates read them.
        BuildRepairPrintSets_QX(BillID, Master, Grid(rgRepairItems), Grid(rgIssuedParts), PrintTables, sets,
                                CarPicture ? CarPicture->PictureBytes() : QByteArray());
    });
    // 报价转工单, 从套餐提取 and the hidden 配件与项目对应 around them.
    tbQuoteToOrder = new QAction(QStringLiteral("报价转工单"), this);
    functions->insertAction(tbMaster, tbQuoteToOrder);
    tbPackage = new QAction(QStringLiteral("从套餐提取"), this);
    functions->insertAction(tbModify, tbPackage);
    // removeAction only detaches the entry and does not delete it, so it can be put in again
    // further up. The menu then reads 报价转工单, 主车信息, 从套餐提取, 定金录入, 配件与项目对应, 修改备注, with the fourth and
    // fifth hidden.
    functions->removeAction(tbBook);
    functions->insertAction(tbModify, tbBook);
    tbBook->setVisible(false);
    tbPartsOfItems = new QAction(QStringLiteral("配件与项目对应"), this);
    tbPartsOfItems->setVisible(false);
    functions->insertAction(tbModify, tbPartsOfItems);
    connect(tbQuoteToOrder, &QAction::triggered, this, [this] {
        // Step 1 is the quote; an order at another step has nothing left to convert.
        if (GetBillStatus() != 1)
            return tellInfo(QStringLiteral("当前状态无需进行此操作！"));
        if (ConfirmSaveBeforeLeave() && ExecBillOperation_QX(BillID, 0))
            reload();
    });
    // The reception order takes a package into its items and required parts, the quick order
    // into its items and issued parts.
    connect(tbPackage, &QAction::triggered, this, [this] {
        if (GetBillStatus() != 2)
            return tellInfo(QStringLiteral("当前状态无法进行此操作！"));
        // The package command is a hook that may be unset; the click then does nothing.
        const auto& package = RepairRowCommands().package;
        if (!package)
            return;
        const int parts = BillType == 255 ? rgIssuedParts : rgRequiredParts;
        // A grid is marked modified only when the package reports a count above zero for it, so
        // that a cancelled choice does not make the order look changed.
        for (int kind : {int(rgRepairItems), parts})
            if (TStringExGrid* g = Grid(kind); g && package(g, BillType, kind, Master) > 0)
                SetGridModified(kind, true);
    });
    tbAddRemind = new QAction(QStringLiteral("增加下次维修提醒"), this);
    remind->insertAction(tbMaintainExtract, tbAddRemind);
    connect(tbAddRemind, &QAction::triggered, this,
            [] { ShowBasicInfoList_QX(812, QLatin1Char('N'), QStringLiteral("00000"), nullptr); });
    tbRecast = new QAction(QStringLiteral("历史"), this);
    tbRecast->setObjectName(QStringLiteral("tbRecast"));
    TBToolbar1->insertAction(tbEdit, tbRecast);
    connect(tbRecast, &QAction::triggered, this, [this] {
        // The right is asked last, once there is a stored order, a car and a registered history
        // window to show it in.
        if (BillID != 0 && Master.CarID != 0 && RepairOrderQueries().carHistory && CheckRight(904, 1, true))
            RepairOrderQueries().carHistory(Master.CarID);
    });
    // 收银信息 and 费用信息, filled from the master record.
    auto* payPage = new QWidget(PageDetail);
    auto* payLayout = new QVBoxLayout(payPage);
    PayGrid = new TStringExGrid(payPage);
    PayGrid->setObjectName(QStringLiteral("PayGrid"));
    // The position tag is the same number the grid is registered under below, and the one LoadGrid
    // and ClearGrid test to tell these two grids from those of the base class.
    PayGrid->PositionTag = 9;
    PayGrid->SetColCount(5);
    // One caption row, four payers and the total. ShowPayAndCharges relies on this layout: payer p
    // goes to row p + 1, the total to row 5.
    PayGrid->SetRowCount(6);
    const char* payCols[] = {"应收", "已收", "未收", "状态"};
    for (int c = 0; c < 4; ++c)
        PayGrid->SetCells(c + 1, 0, QString::fromUtf8(payCols[c]));
    const char* payRows[] = {"客  账[C]", "内部账[I]", "索赔账[W]", "保险账[P]", "合  计"};
    for (int r = 0; r < 5; ++r)
        PayGrid->SetCells(0, r + 1, QString::fromUtf8(payRows[r]));
    SettleLabel = new QLabel(QStringLiteral("未核销"), payPage);
    SettleLabel->setObjectName(QStringLiteral("lblSettle"));
    payLayout->addWidget(PayGrid);
    payLayout->addWidget(SettleLabel);
    PageDetail->addTab(payPage, QStringLiteral("收银信息"));
    auto* chargePage = new QWidget(PageDetail);
    auto* chargeLayout = new QVBoxLayout(chargePage);
    ChargeGrid = new TStringExGrid(chargePage);
    ChargeGrid->setObjectName(QStringLiteral("ChargeGrid"));
    ChargeGrid->PositionTag = 10;
    PrepareChargeGrid_QX(ChargeGrid);
    chargeLayout->addWidget(ChargeGrid);
    auto* labels = new QGridLayout;
    // The first text becomes the object name of the value label, which is how the fill code finds
    // it later; renaming one here leaves its value blank.
    const char* const chargeLabels[][2] = {
        {"lblSumTo", "合计金额"}, {"lblCPayPSumTo", "保险金额"}, {"lblIncSumTo", "杂费"}, {"lblManageSumTo", "管理费"},
        {"lblDeductionSumTo", "折让金额"}, {"lblTotal", "总计金额"}, {"lblBookSumTo", "减定金"}, {"lblShouldSumTo", "应收"},
        {"lblInvoiceType", "发票类型"}, {"lblCheckOutDate", "结算时间"}, {"lblAccountDate", "收银时间"},
        {"lblInvoiceNo", "发票号码"}, {"lblPPercent", "保险客付比例"}, {"lblOutDate", "出厂时间"}};
    int n = 0;
    for (const auto& l : chargeLabels) {
        // Two caption and value pairs share a row. The sixth entry, n = 5, lands in row 2 with its
        // caption in column 2 and its value in column 3.
        labels->addWidget(new QLabel(QString::fromUtf8(l[1]), chargePage), n / 2, (n % 2) * 2);
        auto* value = new QLabel(chargePage);
        value->setObjectName(QString::fromLatin1(l[0]));
        labels->addWidget(value, n / 2, (n % 2) * 2 + 1);
        ++n;
    }
    chargeLayout->addLayout(labels);
    PageDetail->addTab(chargePage, QStringLiteral("费用信息"));
    RegisterGrid(9, PayGrid);
    RegisterGrid(10, ChargeGrid);
    // 其它信息: the people and times of the later steps, shown from the master record.
    if (billType == 251 || billType == 255) {
        auto* otherPage = new QWidget(PageDetail);
        auto* otherLayout = new QVBoxLayout(otherPage);
        OtherGrid = new TStringExGrid(otherPage);
        OtherGrid->setObjectName(QStringLiteral("OtherGrid"));
        OtherGrid->PositionTag = rgOtherInfo;
        OtherGrid->SetColCount(2);
        OtherGrid->SetRowCount(10);
        // The order must match the field list in ShowOtherInfo, since row r there takes field r.
        // Row 6, 出厂里程, is also addressed by its number.
        const char* captions[] = {"结算人", "收银员", "试车员", "总检完工时间", "总检完工人",
                                  "出厂日期", "出厂里程", "出厂操作员", "保险公司", "保险单号"};
        for (int r = 0; r < 10; ++r)
            OtherGrid->SetCells(0, r, QString::fromUtf8(captions[r]));
        otherLayout->addWidget(OtherGrid);
        // The car picture with its marks, changed in edit state only.
        CarPicture = new TCarMarkPicture(otherPage);
        // The picture asks for the edit state each time through this callback, so switching
        // between browsing and editing needs no call to it.
        CarPicture->IsEditing = [this] { return EditState == 1; };
        // A changed mark counts as a change of the other-information grid, so the order is seen as
        // modified although no cell was touched.
        CarPicture->OnModified = [this] { SetGridModified(rgOtherInfo, true); };
        otherLayout->addWidget(new QLabel(QStringLiteral("请用鼠标右键设置车貌"), otherPage));
        otherLayout->addWidget(CarPicture);
        // The payment and charge pages were just appended as the last two tabs, so this index puts
        // the page right in front of them: with 8 tabs it becomes index 6.
        PageDetail->insertTab(PageDetail->count() - 2, otherPage, QStringLiteral("其它信息"));
        RegisterGrid(rgOtherInfo, OtherGrid);
    }
    // 转维修项目 on the check-in page and 提取维修项目 on the completion page: the findings that
    // name a repair item become its lines, by the server; 导入 brings the accessory list onto the
    // accessories, and 转下次提醒 makes the completion findings the car's next reminders (which
    // change nothing the window shows, so it is not reloaded).
    struct PageOperation {
        int kind;
        const char* name;
        const char* caption;
        int op;
        const char* done;
        bool reloads;
    };
    for (const PageOperation& p : {PageOperation{rgCheckIn, "btCheckInConvert", "转维修项目", 5, "转换成功！", true},
                                   PageOperation{rgCompletion, "btnConvertToCV", "提取维修项目", 6, "转换成功！", true},
                                   PageOperation{rgCompletion, "btnConvertToMT", "转下次提醒", 8, "转换完成！", false},
                                   PageOperation{rgAccessories, "btnImport", "导入", 7, "导入成功！", true}}) {
        TStringExGrid* g = Grid(p.kind);
        // No button is made when this order type lacks the grid or the grid's page has no vertical
        // layout to take it.
        auto* box = g && g->parentWidget() ? qobject_cast<QVBoxLayout*>(g->parentWidget()->layout()) : nullptr;
        if (!box)
            continue;
        auto* b = new QPushButton(QString::fromUtf8(p.caption), g->parentWidget());
        b->setObjectName(QString::fromLatin1(p.name));
        box->addWidget(b);
        // Plain copies for the click handler: `p` refers to an element of a temporary list that is
        // gone by the time the button is pressed.
        const int code = p.op;
        const bool reloads = p.reloads;
        const QString done = QString::fromUtf8(p.done);
        connect(b, &QPushButton::clicked, this, [this, code, reloads, done] {
            // The operation works on the stored order, so pending input is saved first. When the
            // save is declined or the operation fails, neither the reload nor the success text
            // follows.
            if (!ConfirmSaveBeforeLeave() || !ExecBillOperation_QX(BillID, code))
                return;
            if (reloads)
                reload();
            tellInfo(done);
        });
    }
    // 刷新 and 屏蔽退货记录 on the issued parts: the stored lines again, issues and returns of the
    // same part netted out while the box is ticked (the grid is then read-only).
    if (TStringExGrid* parts = Grid(rgIssuedParts); parts && parts->parentWidget()) {
        auto* row = new QHBoxLayout;
        btnPartRefresh = new QPushButton(QStringLiteral("刷新"), parts->parentWidget());
        btnPartRefresh->setObjectName(QStringLiteral("btnPartRefresh"));
        cbxUnite = new QCheckBox(QStringLiteral("屏蔽退货记录"), parts->parentWidget());
        cbxUnite->setObjectName(QStringLiteral("cbxUnite"));
        btnUpdatePartPrice = new QPushButton(QStringLiteral("更新会员单价"), parts->parentWidget());
        btnUpdatePartPrice->setObjectName(QStringLiteral("btnUpdatePartPrice"));
        connect(btnUpdatePartPrice, &QPushButton::clicked, this, [this] { UpdatePartPrices(true); });
        row->addWidget(btnPartRefresh);
        row->addWidget(btnUpdatePartPrice);
        row->addWidget(cbxUnite);
        row->addStretch();
        if (auto* box = qobject_cast<QVBoxLayout*>(parts->parentWidget()->layout()))
            box->addLayout(row);
        connect(btnPartRefresh, &QPushButton::clicked, this, [this] { PartRefresh(); });
        // The tag is set before PartRefresh reads the lines again. Unticking the box gives editing
        // back only if the order is in edit state; in browse state the grid stays read-only.
        connect(cbxUnite, &QCheckBox::toggled, this, [this](bool on) {
            if (TStringExGrid* g = Grid(rgIssuedParts)) {
                g->GradingTag = on ? 1 : 0;
                g->SetReadOnly(on || EditState != 1);
            }
            PartRefresh();
        });
    }
    // Comes after the header fields were added, because the labels are looked up by name and one
    // that does not exist yet would be passed over.
    WatchLabelDoubleClicks();
    // 全选 and 全清 on the accessories: every listed accessory taken along, or none.
    if (TStringExGrid* accessories = Grid(rgAccessories); accessories && accessories->parentWidget()) {
        auto* row = new QHBoxLayout;
        for (const auto& [name, caption, value] : {std::tuple{"btnAdjunctAll", "全选", "1"}, std::tuple{"btnAdjunctNone", "全清", "0"}}) {
            auto* b = new QPushButton(QString::fromUtf8(caption), accessories->parentWidget());
            b->setObjectName(QString::fromLatin1(name));
            row->addWidget(b);
            const QString v = QString::fromLatin1(value);
            // Both buttons share one handler; the captured "1" or "0" is written as it stands into
            // the tick column.
            connect(b, &QPushButton::clicked, this, [this, v] { AdjunctButtonClick(v); });
        }
        row->addStretch();
        if (auto* box = qobject_cast<QVBoxLayout*>(accessories->parentWidget()->layout()))
            box->addLayout(row);
    }
    tbFunction = new QAction(QStringLiteral("功能"), this);
    tbFunction->setObjectName(QStringLiteral("tbFunction"));
    tbFunction->setMenu(functions);
    TBToolbar1->insertAction(tbEdit, tbFunction);
}

// Copies the owner's contact, the insurer and the receiving person from the car record into
// `Master`, then shows the car's data in the header. It replaces what the order held in these
// fields, so it belongs to picking a car and not to opening a stored order's values.
void TfrmBill_QX_Repair::LoadCarInfo(int carId)
{
    TfrmRepairOrder_QX::LoadCarInfo(carId);
    TCarInfoRecord car;
    // Goes on only if the order really holds this car after the base call. With no car, another
    // car or an unreadable record, the order keeps its values and no reminder search starts.
    if (Master.CarID == 0 || Master.CarID != carId || !LoadCarInfoRecord(carId, car))
        return;
    Master.CClientID = car.ClientID;
    Master.SenderName = car.LinkMan;
    Master.SenderSex = car.LinkManSex;
    Master.SenderTelePhone = car.LinkManTelephone;
    Master.SenderMovePhone = car.LinkManMovephone;
    Master.SenderAddress = car.LinkManAddress;
    Master.PClientID = car.InsureID;
    Master.InsureNo = car.InsureNo;
    Master.InsurePersonID = car.InsurePersonID;
    // A car without a receiving person of its own leaves the one already on the order, which
    // CheckAllGrids requires.
    if (!car.ReceiveManID.isEmpty()) {
        Master.PersonID = car.ReceiveManID;
        SetHeaderText(1018, car.ReceiveManName);
    }
    // The numbers are header tags. Rounding kind 1 is used for mileages and kind 3 for amounts of
    // money, as elsewhere in this window.
    const std::pair<int, QString> texts[] = {
        {1005, car.BrandName},        {1006, car.CarClassName},   {1007, car.CarColorName},
        {1008, car.LastInDate},       {1009, car.ShouldMaintDate}, {1010, RoundByKindText(1, car.ShouldMaintMileage)},
        {1027, car.SaleCompany},      {1028, car.SaleDate},       {1029, RoundByKindText(1, car.MileageOnSale)},
        {1039, car.LinkMan},          {1040, car.LinkManSex},     {1041, car.LinkManTelephone},
        {1042, car.LinkManMovephone}, {1020, car.iLongName},      {1019, car.InsureNo},
        {1037, RoundByKindText(3, car.PreReceiveSumTo)},          {1038, RoundByKindText(3, car.ReceiveSumTo)},
        {1044, car.EconomyMan},       {1061, car.InsurePersonName}, {1070, car.EngineNo},
        {1090, car.CarcaseCode}};
    // Not each order type has all these fields, since the reception header is added for type 251
    // only; tags without a control are skipped.
    for (const auto& [tag, text] : texts)
        if (HeaderControl(tag))
            SetHeaderText(tag, text);
    // Last, because the maintenance selection is handed `Master` and needs the new car's data in
    // it.
    AfterCarPicked();
}

void TfrmBill_QX_Repair::WatchLabelDoubleClicks()
{
    // A double click on 车牌号 opens the car's record, on 车主 or 保险公司 the partner's.
    const std::pair<int, std::function<void()>> labelActions[] = {
        {1002, [this] {
             if (Master.CarID != 0)
                 OpenBasicInfoFromBill_QX(QLatin1Char('Y'), Master.CarID);
         }},
        {1035, [this] {
             if (!Master.ClientID.isEmpty() && CheckRight(304, 1, true))
                 OpenBasicInfoFromBill(this, QLatin1Char('B'), Master.ClientID);
         }},
        {1020, [this] {
             if (!Master.PClientID.isEmpty() && CheckRight(304, 1, true))
                 OpenBasicInfoFromBill(this, QLatin1Char('B'), Master.PClientID);
         }},
    };
    // The property marks a label that already has its filter, so calling this again does not stack
    // a second one. The filter is a child of the label and is deleted with it.
    for (const auto& [tag, action] : labelActions)
        if (auto* l = findChild<QLabel*>(QStringLiteral("lbl%1").arg(tag)); l && !l->property("ycbDoubleClick").toBool()) {
            l->setProperty("ycbDoubleClick", true);
            l->installEventFilter(new receptionui::DoubleClickFilter(l, action));
        }
}

void TfrmBill_QX_Repair::PartRefresh()
{
    ClearGrid(rgIssuedParts);
    LoadGrid(rgIssuedParts);
    // Stored lines carry stored prices, so in edit state the member prices are applied anew. False
    // keeps this quiet, since the user did not ask for it.
    if (EditState == 1)
        UpdatePartPrices(false);
}

// Puts the card's price and discount on each issued part and works the row out again. `tellBrowse`
// is true for the button, which explains why nothing happens in browse state, and false for the
// refresh.
void TfrmBill_QX_Repair::UpdatePartPrices(bool tellBrowse)
{
    if (EditState != 1) {
        if (tellBrowse)
            tellInfo(QStringLiteral("当前为查看状态，请先进入修改，再进行此操作！"));
        return;
    }
    TStringExGrid* g = Grid(rgIssuedParts);
    // Member prices come with a member card on the order only.
    if (!g || !g->LinkGrid() || !(Master.VipDiscFlag || Master.VipSaveFlag))
        return;
    TStringExGrid* link = g->LinkGrid();
    // Row 0 holds the captions. The link grid runs parallel to the visible one, so the same row
    // number gives the part's id in column 6 and its unit in column 23.
    for (int r = 1; r < g->RowCount(); ++r) {
        const QString part = link->GetGridCell(6, r).trimmed();
        if (part.isEmpty())
            continue;
        const QString unit = link->GetGridCell(23, r);
        // Mode 0 asks for the price and mode 1 below for the discount; the last argument is the
        // current value to fall back on.
        const double price = ycb::members::GetMemberWarePrice(Master.VipCardID, part, unit, 0, ParseFloat(g->GetGridCell(15, r)));
        g->SetGridCell(15, r, RoundByKindText(2, price));
        // The discount is a fraction here and a per cent there; a failure keeps the current one.
        const double discount = ParseFloat(g->GetGridCell(17, r));
        // A discount cell of 0.9 is passed as 90; if 85 comes back, 0.85 is written. Leaving out
        // either conversion would put the discount off by a factor of 100.
        const double percent = ycb::members::GetMemberWarePrice(Master.VipCardID, part, unit, 1, discount * 100);
        g->SetGridCell(17, r, RoundByKindText(4, percent / 100));
        // Runs after both cells are written, so the row is worked out from the new price together
        // with the new discount.
        RecalcGridRow_QX(g, BillType, rgIssuedParts, 14, r, CellTextAtEnter, GetGridRowList(rgIssuedParts));
    }
    SetGridModified(rgIssuedParts, true);
}

void TfrmBill_QX_Repair::AdjunctButtonClick(const QString& value)
{
    if (EditState != 1)
        return tellInfo(QStringLiteral("当前为查看状态，请先进入修改，再进行此操作！"));
    TStringExGrid* g = Grid(rgAccessories);
    if (!g || !g->LinkGrid())
        return;
    // A row counts as listed when the link grid has an id for it; blank rows get no tick.
    for (int r = 1; r < g->RowCount(); ++r)
        if (!g->LinkGrid()->GetGridCell(0, r).trimmed().isEmpty())
            g->SetGridCell(3, r, value);
    SetGridModified(rgAccessories, true);
}

void TfrmBill_QX_Repair::ShowOtherInfo()
{
    if (!OtherGrid)
        return;
    static const char* const fields[] = {"CheckOuter", "Accounter", "Tester", "CheckOverDate", "CheckOver",
                                         "OutDate", "OutMileage", "OuterName", "PLongName", "InsureNo"};
    QStringList names;
    for (const char* f : fields)
        names << QString::fromLatin1(f);
    // The order has one such row, so the first is taken. When nothing comes back the grid keeps
    // the blanks ClearGrid left in it.
    const auto rows = LoadRepairKindRows_QX(BillID, BillType, 21, names);
    if (rows.isEmpty())
        return;
    const auto& row = rows.first();
    for (int r = 0; r < 10; ++r)
        OtherGrid->SetCells(1, r, row.value(names[r]));
    // The mileage is shown in quantity decimals, and only once the car is out.
    const QString outDate = row.value(QStringLiteral("OutDate"));
    // Overwrites the raw value the loop has just put in row 6. Without the test on the date, a car
    // still in the workshop would show a release mileage of 0.
    OtherGrid->SetCells(1, 6, outDate.isEmpty() ? QString() : RoundByKindText(1, ParseFloat(row.value(names[6]))));
}

void TfrmBill_QX_Repair::AfterCarPicked()
{
    MaintainExtract(true);
}

// Brings the car's due maintenance items into the repair items. It needs a car and the edit state,
// and switches to editing by itself when the order is only being viewed.
void TfrmBill_QX_Repair::MaintainExtract(bool automatic)
{
    if (Master.CarID == 0) {
        QString answer;
        ShowMessageForm(QStringLiteral("提示信息"), QStringLiteral("请选择车辆！"), QStringLiteral("myok"), answer);
        if (QWidget* plate = HeaderControl(1002))
            plate->setFocus();
        return;
    }
    if (EditState != 1) {
        // The edit button goes through its usual checks and may be refused, for instance on a
        // completed order, so the state is tested again before rows are added.
        tbEdit->trigger();
        if (EditState != 1)
            return;
    }
    TStringExGrid* grid = Grid(rgRepairItems);
    // False means nothing was taken over; the grid is then not marked and no success text appears.
    if (!ShowMainPlanSelect(grid, BillID, BillType, Master, automatic))
        return;
    SetGridModified(rgRepairItems, true);
    // The extraction may have written into the focused cell. The text remembered on entering it is
    // taken again, so that leaving the cell does not compare against the old content.
    if (grid && grid->hasFocus())
        CellTextAtEnter = grid->GetGridCell(grid->Col(), grid->Row());
    QString answer;
    ShowMessageForm(QStringLiteral("提示信息"), QStringLiteral("提取成功！"), QStringLiteral("myok"), answer);
}

void TfrmBill_QX_Repair::tellInfo(const QString& text)
{
    QString answer;
    ShowMessageForm(QStringLiteral("提示信息"), text, QStringLiteral("myok"), answer);
}

// Yes comes back as "myok" although the buttons are yes and no; another answer, such as closing
// the box, counts as no.
bool TfrmBill_QX_Repair::confirm(const QString& question)
{
    QString answer;
    ShowMessageForm(QStringLiteral("提示信息"), question, QStringLiteral("myyesno"), answer, QStringLiteral("question"));
    return answer == QLatin1String("myok");
}

// The log's first entry is the window title up to the first 【: a title 接车单【新增】 gives 接车单, and a
// title without the bracket is taken whole.
void TfrmBill_QX_Repair::logStep(const QString& action)
{
    WriteWorkLog(windowTitle().section(QStringLiteral("【"), 0, 0), action,
                 GetUserName() + QStringLiteral(" 单号：") + Master.Number);
}

// Defined here and not in the class: `PrintTables` holds owning pointers, and deleting them needs
// the full TPrintTable type, which the print header only declares.
TfrmBill_QX_Repair::~TfrmBill_QX_Repair() = default;

namespace receptionui {

// Always disabled: what the car record or a later step fills.
constexpr int kFixedHeaderTags[] = {1004, 1005, 1006, 1007, 1008, 1009, 1010, 1014, 1021, 1027, 1028, 1029,
                                    1031, 1035, 1036, 1037, 1038, 1044, 1045, 1070, 1090};

} // namespace receptionui

// The reception order's header beyond the fields every order has, row by row.
void TfrmBill_QX_Repair::addReceptionHeader()
{
    // LoadCarInfo, SetBillReadOnly and CheckAllGrids address these fields by their tags, and the
    // double clicks find the captions as "lbl" plus the tag. A tag changed here has to change in
    // those places too.
    AddHeaderFields({{1005, "品　　牌", 'e'}, {1006, "车　　系", 'e'},   {1007, "颜　　色", 'e'},  {1008, "上次进厂", 'e'},
                     {1009, "应保养日", 'e'}, {1010, "保养里程", 'e'},   {1014, "出厂里程", 'e'},  {1015, "油　　量", 'l'},
                     {1019, "保险单号", 'e'}, {1020, "保险公司", 'p'},   {1021, "联系方式", 'e'},  {1030, "索赔单位", 'p'},
                     {1031, "联系方式", 'e'}, {1032, "估价金额", 'e'},   {1033, "修理定额", 'e'},  {1037, "预收款", 'e'},
                     {1038, "欠款金额", 'e'}, {1039, "送修人", 'e'},     {1040, "性　　别", 'l'},  {1041, "联系电话", 'e'},
                     {1042, "手    机", 'e'}, {1044, "经纪人", 'e'},     {1045, "出厂时间", 'e'},  {1061, "被保险人", 'p'},
                     {1027, "售车公司", 'e'}, {1028, "购车日期", 'e'},   {1029, "购车里程", 'e'},  {1070, "发动机号", 'e'},
                     {1090, "车架号", 'e'},   {1022, "旧件回收", 'c'},   {1023, "", 'e'}},
                    4);
}

void TfrmBill_QX_Repair::SetBillReadOnly(bool readOnly)
{
    // The base class goes first because it sets the fields in general; the settings below then
    // have the last word.
    TfrmRepairOrder_QX::SetBillReadOnly(readOnly);
    // A member card fixes the car: plate and VIN are then not picked again.
    for (int tag : {1002, 1003})
        if (QWidget* w = HeaderControl(tag))
            w->setEnabled(Master.VipCardID == 0);
    for (int tag : receptionui::kFixedHeaderTags)
        if (QWidget* w = HeaderControl(tag))
            w->setEnabled(false);
}

void TfrmBill_QX_Repair::ClearBill()
{
    TfrmRepairOrder_QX::ClearBill();
    // A new order starts with an entry mileage of 0, since CheckAllGrids refuses an empty one.
    SetHeaderText(1013, QStringLiteral("0"));
}

// Looks the label up by object name and gives null when the window has none, so callers test the
// result.
QLabel* TfrmBill_QX_Repair::repairLabel(const char* name) const
{
    return findChild<QLabel*>(QString::fromLatin1(name));
}

bool TfrmBill_QX_Repair::LoadBill(int billId, int billType, QChar mode)
{
    if (!TfrmRepairOrder_QX::LoadBill(billId, billType, mode))
        return false;
    // Payments and charges are computed from `Master`, which is current only after the base class
    // has loaded the order. A failed load leaves these pages untouched.
    ShowPayAndCharges();
    return true;
}

void TfrmBill_QX_Repair::LoadGrid(int kind)
{
    // Kind 21 rows fill the grid, kind 22 rows are the marks on the car picture with their id,
    // position and type. Marks are added to those present, so ClearGrid comes before a repeated
    // load.
    if (kind == rgOtherInfo && BillID != 0) {
        ShowOtherInfo();
        if (CarPicture)
            for (const auto& row : LoadRepairKindRows_QX(BillID, BillType, 22,
                                                         {QStringLiteral("BillDetailID"), QStringLiteral("ImageLeft"),
                                                          QStringLiteral("ImageTop"), QStringLiteral("ImageType")}))
                CarPicture->AddCarMark(ParseInt(row.value(QStringLiteral("BillDetailID"))),
                                       ParseInt(row.value(QStringLiteral("ImageLeft"))),
                                       ParseInt(row.value(QStringLiteral("ImageTop"))),
                                       ParseInt(row.value(QStringLiteral("ImageType"))));
        return;
    }
    // Kinds 9 and 10 have no rows of their own on the server; ShowPayAndCharges fills them from
    // `Master`. An unsaved order has no other information to read either.
    if (kind != 9 && kind != 10 && kind != rgOtherInfo)
        TfrmRepairOrder_QX::LoadGrid(kind);
}

// Sends the marks on the car picture to the server one by one, under the id of the order just
// saved. The first failure ends it with false; an order type without a picture has nothing to save
// and succeeds.
bool TfrmBill_QX_Repair::SaveOwnRows(int newBillId)
{
    if (!CarPicture)
        return true;
    // A removed mark stays in the list but hidden, so that the server can be told. Hidden mark 37
    // sends -1 and then 37 as its own id; while visible it sends 37 both times.
    for (const TOtherImage* mark : CarPicture->Marks()) {
        int result = -1;
        try {
            result = ResultCode(CallServer(10017, {GetUserID(), GetCompanyID(), mark->isHidden() ? -1 : mark->Tag, newBillId,
                                                   mark->Tag, 0, mark->Kind, mark->x(), mark->y(), 0}));
        } catch (const std::exception&) {
            // A broken call is treated like the server's own error code, so both end in the same
            // message.
            result = -1;
        }
        if (result == -1) {
            tellInfo(QStringLiteral("数据库操作失败！"));
            return false;
        }
    }
    return true;
}

void TfrmBill_QX_Repair::ClearGrid(int kind)
{
    if (kind == rgOtherInfo && OtherGrid) {
        // This grid has no caption row, its captions stand in column 0; hence row 0 is emptied
        // too, but column 1 only.
        for (int r = 0; r < OtherGrid->RowCount(); ++r)
            OtherGrid->SetCells(1, r, QString());
        if (CarPicture)
            CarPicture->ClearMarks();
        // Reset after the marks are cleared, so that a change reported by the picture meanwhile
        // does not leave an empty page marked as modified.
        SetGridModified(kind, false);
        GetGridRowList(kind).clear();
        return;
    }
    if (kind != 9 && kind != 10)
        return TfrmRepairOrder_QX::ClearGrid(kind);
    TStringExGrid* g = kind == 9 ? PayGrid : ChargeGrid;
    // Row 0 and column 0 hold the captions set up once in the constructor, so both loops start at
    // 1.
    for (int r = 1; r < g->RowCount(); ++r)
        for (int c = 1; c < g->ColCount(); ++c)
            g->SetCells(c, r, QString());
    SetGridModified(kind, false);
    GetGridRowList(kind).clear();
}

// Fills the payment grid, its settled label and the charge page. For each payer it shows due,
// paid, the difference and whether it is done: due 100 and paid 60 leave 40 open and the state
// blank.
void TfrmBill_QX_Repair::ShowPayAndCharges()
{
    const TBillMasterRecord& m = Master;
    const auto amount = [](double v) { return RoundByKindText(3, v); };
    // Both arrays follow the row captions: client, internal, claim, insurance. The client's paid
    // amount is the sum of two fields, the others have one.
    const double due[4] = {m.CSumTo, m.ISumTo, m.WSumTo, m.PSumTo};
    const double paid[4] = {m.CPaySumTo + m.CBillPaySumTo, m.IPaySumTo, m.WPaySumTo, m.PPaySumTo};
    double sums[3] = {};
    int evened = 0;
    for (int p = 0; p < 4; ++p) {
        // Rounded before comparing, so that a fraction too small to be shown cannot keep a payer
        // open. The totals add the rounded values and therefore agree with the rows above them.
        const double d = RoundByKind(3, due[p]), pd = RoundByKind(3, paid[p]);
        PayGrid->SetCells(1, p + 1, amount(d));
        PayGrid->SetCells(2, p + 1, amount(pd));
        PayGrid->SetCells(3, p + 1, amount(d - pd));
        // A payer who owes nothing gets no 完成, although it is counted as evened below.
        PayGrid->SetCells(4, p + 1, pd >= d && d != 0 ? QStringLiteral("完成") : QString());
        sums[0] += d;
        sums[1] += pd;
        sums[2] += d - pd;
        // A payer with nothing due counts as evened.
        if (pd >= d)
            ++evened;
    }
    for (int c = 0; c < 3; ++c)
        PayGrid->SetCells(c + 1, 5, amount(sums[c]));
    const int s = GetBillStatus();
    // Up to step 6 the order shows 未核销 whatever the amounts say. From step 7 on, a client owing
    // 500 and having paid 300, with the others at zero, gives three evened payers and so 部分核销;
    // paying the rest gives four and 已核销.
    SettleLabel->setText(evened == 0 || s <= 6 ? QStringLiteral("未核销")
                           : evened == 4         ? QStringLiteral("已核销")
                                                 : QStringLiteral("部分核销"));
    FillChargeGrid_QX(ChargeGrid, m);
    const auto put = [this](const char* name, const QString& text) {
        if (QLabel* l = repairLabel(name))
            l->setText(text);
    };
    ShowChargeLabels_QX(this, m, true);
    // Set after the shared label code has run, so these two texts are the ones that remain.
    put("lblCPayPSumTo", amount(m.CPayPSumTo));
    put("lblPPercent", RoundByKindText(4, m.CPayPPer) + QLatin1Char('%'));
}



// Joins the order's word and the step for the work log, for example an order word 接车单 and 完工 to
// 接车单-完工.
QString TfrmBill_QX_Repair::logWord(const QString& step) const
{
    return OrderWord() + QLatin1Char('-') + step;
}

// Server operations change the stored order and not `Master`, so the window reads it again after
// them.
void TfrmBill_QX_Repair::reload()
{
    LoadBill(BillID, BillType, OpenMode);
}

// Turns the button into the step to reach. Odd steps from 3 to 9 go forward, and the even number
// after each takes it back: 结算 on an order at step 3 asks for 5, and pressed again at step 5 asks
// for 6.
void TfrmBill_QX_Repair::BillStepClick(QAction* item)
{
    if (!ConfirmSaveBeforeLeave())
        return;
    const int s = GetBillStatus();
    // Another workstation may have moved the order on since it was loaded here.
    if (TBillMasterRecord stored; ComparesStoredStep() && BillID != 0 && LoadBillMasterRecord_QX(stored, BillID) &&
                                  stored.BillStep > s) {
        QString answer;
        ShowMessageForm(QStringLiteral("提示"),
                        QStringLiteral("该张单据已经") + GetBillStepName_QX(BillType, s) + QStringLiteral(",请关闭后重新打开查看！"),
                        QStringLiteral("myok"), answer);
        return;
    }
    if (item == tbAdd) {
        // Order id 0 gives an empty window; step 2 then opens it for editing. If the load fails,
        // the current order is left alone.
        if (LoadBill(0, BillType, OpenMode))
            RunBillStep(2);
    } else if (item == tbOver) {
        RunBillStep(s < 3 ? 3 : 4);
    } else if (item == tbSettle) {
        RunBillStep(s < 5 ? 5 : 6);
    } else if (item == tbPay) {
        RunBillStep(s < 7 ? 7 : 8);
    } else if (item == tbOut) {
        RunBillStep(s < 9 ? 9 : 10);
    }
}

// Carries out one step and calls itself when the user goes straight on: settling (5) can lead to
// payment (7), and payment to release (9). A missing right or a cancelled dialog leaves the switch
// early, and the buttons are set anyway at the end.
void TfrmBill_QX_Repair::RunBillStep(int v)
{
    if (v == Master.BillStep) {
        ShowBillStatus(Master.BillStep);
        return;
    }
    QString answer;
    // The common course of taking back a completion, settlement or payment: right, question,
    // server operation, log entry, reload. Each refusal on the way ends it before something is
    // logged.
    const auto undo = [&](int right, const QString& question, int op, const QString& log) {
        if (!CheckRight(right, 1, true) || !confirm(question))
            return;
        if (!ExecBillOperation_QX(BillID, op))
            return;
        logStep(log);
        reload();
    };
    switch (v) {
    case 0:
    case 1:
        Master.BillStep = v;
        break;
    case 2:
        // Step 2 is set in the window alone here; the order reaches the server when it is saved.
        Master.BillStep = 2;
        SetEditState(1);
        break;
    case 3:
        if (!CheckRight(1004, 1, true) || !ShowBillCheckOver(BillID))
            break;
        logStep(logWord(QStringLiteral("完工")));
        ShowMessageForm(QStringLiteral("提示信息"), QStringLiteral("工单完工成功！"), QStringLiteral("myok"), answer);
        reload();
        break;
    case 4:
        undo(1008, QStringLiteral("是否确认取消完工？"), 1, logWord(QStringLiteral("反完工")));
        break;
    case 5: {
        if (!CheckRight(1005, 1, true) || !ShowBillSettle(BillID, Master))
            break;
        // The reload must come before the internal amount is tested below, since settling may have
        // changed it in the stored order.
        reload();
        if (!CheckRight(1006, 1, true))
            break;
        // The amount is a double, so it is compared with a small tolerance and not with 0.
        const bool noInternal = std::abs(Master.ISumTo) < 0.00001;
        const int choice = ShowBillSettleSelect(noInternal);
        if (choice == 0)
            RunBillStep(7);
        else if (choice == 1 && noInternal)
            RunBillStep(9);
        break;
    }
    case 6:
        undo(1009, QStringLiteral("是否确认反结算？"), 2, logWord(QStringLiteral("反结算")));
        break;
    case 7:
        if (!CheckRight(1006, 1, true) || !ShowBillPay(BillID, BillType, Master))
            break;
        reload();
        if (CheckRight(1007, 1, true) && confirm(QStringLiteral("收银完成,现在出厂吗？")))
            RunBillStep(9);
        break;
    case 8:
        undo(1010, QStringLiteral("是否确认反收银？"), 3, logWord(QStringLiteral("反收银")));
        break;
    case 9: {
        if (!CheckRight(1007, 1, true))
            break;
        const bool released = ShowBillOut(BillID, BillType, Master);
        // Read again even when the car was not released, so the window shows what is stored after
        // the dialog.
        reload();
        if (!released)
            break;
        // The regional record platform takes the released order when the set says so (1).
        ycb::carrecord::AutoUploadRepairBill(1, BillID, BillType, BillNumberText);
        logStep(logWord(QStringLiteral("出厂")));
        ShowMessageForm(QStringLiteral("提示信息"), QStringLiteral("结算操作完成！"), QStringLiteral("myok"), answer);
        break;
    }
    case 10: {
        if (!CheckRight(1011, 1, true) || !confirm(QStringLiteral("是否确认反出厂？")))
            break;
        // The stored-value part goes back on the card medium, and off again when refused.
        const TBillMasterRecord before = Master;
        if (before.VipSaveFlag)
            ycb::members::ApplyIcCardPayment(before.CardNo, before.CVipPaySumTo);
        if (!ExecBillOperation_QX(BillID, 4)) {
            if (before.VipSaveFlag)
                ycb::members::ApplyIcCardPayment(before.CardNo, -before.CVipPaySumTo);
            break;
        }
        logStep(logWord(QStringLiteral("反出厂")));
        reload();
        break;
    }
    default:
        break;
    }
    // Uses the step now in `Master`, not the one asked for, so after a refusal the buttons show
    // where the order really stands.
    ShowBillStatus(Master.BillStep);
}

// Sets text and availability of the four step buttons from a table by step, then takes away what
// the user has no right to. At step 3, for example, 完工 turns into 反完工, 结算 is available and the
// other two are off.
void TfrmBill_QX_Repair::ShowBillStatus(int s)
{
    TfrmRepairOrder_QX::ShowBillStatus(s);
    struct Row {
        int over, settle, pay, out; // 0 off, 1 on, 2 on as the reversal
        bool convert;
    };
    Row r{};
    bool known = true;
    switch (s) {
    case 0: r = {0, 0, 0, 0, false}; break;
    case 1:
    case 2: r = {1, 0, 0, 0, true}; break;
    case 3: r = {2, 1, 0, 0, false}; break;
    case 5: r = {0, 2, 1, 0, false}; break;
    case 7: r = {0, 0, 2, 1, false}; break;
    case 9: r = {0, 0, 0, 2, false}; break;
    // Steps outside the table leave the captions and states of the four buttons as they were.
    default: known = false; break;
    }
    if (known) {
        const receptionui::StepItemCaption captions[] = {{"完工", "反完工"}, {"结算", "反结算"}, {"收银", "反收银"}, {"出厂", "反出厂"}};
        QAction* items[] = {tbOver, tbSettle, tbPay, tbOut};
        const int states[] = {r.over, r.settle, r.pay, r.out};
        for (int i = 0; i < 4; ++i) {
            items[i]->setText(QString::fromUtf8(states[i] == 2 ? captions[i].reverse : captions[i].forward));
            items[i]->setEnabled(states[i] != 0);
        }
    }
    // Indexed by step: the right belonging to the step the order has reached. Step 3 gives 1004
    // and step 4 gives 1008; the entries for 0 and 1 are not asked for.
    const int stepRights[] = {0, 0, 1001, 1004, 1008, 1005, 1009, 1006, 1010, 1007, 1011};
    const struct {
        QAction* item;
        int right;
    } guarded[] = {{tbAdd, 1001}, {tbOver, 1004}, {tbSettle, 1005}, {tbPay, 1006}, {tbOut, 1007}};
    // Comes after the table because a missing right may only switch a button off; it does not
    // switch one on that the step has disabled.
    for (const auto& g : guarded)
        if (!CheckRight(g.right, 1, false))
            g.item->setEnabled(false);
    tbBook->setEnabled(BillID != 0);
    tbRecast->setEnabled(BillID != 0);
    // The browse and edit states decide the rest.
    if (s >= 2 && s <= 10 && !CheckRight(stepRights[s], 1, false)) {
        tbEdit->setEnabled(false);
        tbDel->setEnabled(false);
    }
}

void TfrmBill_QX_Repair::EditClick(QAction* sender)
{
    BillNumberText = HeaderText(1001);
    const auto refuse = [](const QString& caption, const QString& text) {
        QString answer;
        ShowMessageForm(caption, text, QStringLiteral("myok"), answer);
    };
    const int step = GetBillStatus();
    const bool changes = sender == tbEdit || sender == tbSave || sender == tbClear || sender == tbDel;
    // Quick test on the step loaded here; browsing, opening and the other buttons are not held up
    // by it.
    if (step > 2 && changes)
        return refuse(QStringLiteral("提示信息"), QStringLiteral("完工之后的接车单不能进行此操作！"));
    // The step the server holds now: another workstation may have moved the order on.
    if (BillID != 0) {
        TClientDataSet ds;
        if (PrepareSQLInto(ds, QStringLiteral("SELECT BillStep FROM AAAABYW WHERE STBillID = %1").arg(BillID)) >= 0 && ds.Active()
            && !ds.IsEmpty() && ds.Fields(0).AsInteger() >= 3)
            return refuse(QStringLiteral("提示"), QStringLiteral("该张单据已经完工,不能进行此操作！"));
    }
    // Moving to another order would drop the input, so it has to be saved first.
    if (EditState == 1 && (sender == tbLast || sender == tbNext || sender == tbOpen))
        return refuse(QStringLiteral("提示信息"), QStringLiteral("当前为修改状态，请先保存，再进行此操作！"));
    if (step == 0 && sender == tbEdit)
        return refuse(QStringLiteral("提示信息"), QStringLiteral("请先接车，再进行此操作！"));
    // Moving the focus first ends the entry in the field or cell being left, so its value is taken
    // before the base class acts on the button.
    QWidget* vin = HeaderControl(EntryTag());
    if (vin)
        vin->setFocus();
    TfrmRepairOrder_QX::EditClick(sender);
    // The click may have loaded another order while the focus stayed here, and no enter event
    // comes in that case. The remembered text is therefore renewed by hand, or the next leave
    // would compare with the previous order's text.
    if (vin && vin->hasFocus()) {
        if (auto* e = qobject_cast<QLineEdit*>(vin))
            EditTextAtEnter = e->text();
        LastEnteredEdit = vin;
    }
}

// Checks the header before a save, then hands over to the base class. Each refusal shows its
// message, puts the cursor in the field concerned and stops the save by returning false.
bool TfrmBill_QX_Repair::CheckAllGrids()
{
    const auto refuse = [this](const QString& text, int focusTag) {
        QString answer;
        ShowMessageForm(QStringLiteral("提示信息"), text, QStringLiteral("myok"), answer);
        if (QWidget* w = HeaderControl(focusTag))
            w->setFocus();
        return false;
    };
    if (Master.CarID == 0)
        return refuse(QStringLiteral("请选择车辆！"), EntryTag());
    if (HeaderText(1002).trimmed().isEmpty())
        return refuse(QStringLiteral("车牌号不能为空！"), EntryTag());
    if (HeaderText(1013).trimmed().isEmpty())
        return refuse(QStringLiteral("进厂里程不能为空！"), 1013);
    if (Master.PersonID.trimmed().isEmpty())
        return refuse(QStringLiteral("请选择接车员！"), 1018);
    const QString number = HeaderText(1001).trimmed();
    // Only a new order with a number can clash with a posted one; a stored order keeps its own.
    if (BillID != 0 || number.isEmpty())
        return TfrmRepairOrder_QX::CheckAllGrids();
    try {
        using namespace ycb::bills::frame;
        const QString prefix = BillNumberPrefix();
        if (SrvBillNumber(prefix, 1, BillType, QString(), number).toString() != QLatin1String("yes"))
            return TfrmRepairOrder_QX::CheckAllGrids();
        // The number is already used by a posted bill: draw a new one, keep it, or go back.
        const int answer =
            AskYesNoCancel(this, QStringLiteral("系统提示"), QStringLiteral("在已过账的单据中已经有此单据编号，是否重新产生新编号？"));
        if (answer == 2)
            return TfrmRepairOrder_QX::CheckAllGrids();
        // Answer 1 draws a new number and 2 keeps the present one; anything else returns to the
        // window without saving.
        if (answer != 1)
            return false;
        // Operation 4 must run before the counter is read, because the new number is formatted
        // from the counter's latest value and the business date.
        SrvBillNumber(prefix, 4, BillType, QString(), QString());
        const QString fresh = ycb::FormatBillNumber(LastBillCounter(prefix, BillType), BillNumberFormat(BillType),
                                                    GetBusinessDate().startOfDay());
        SetHeaderText(1001, fresh);
        Master.Number = fresh;
        BillNumberText = fresh;
        // The save stops here although a new number was found, so the user sees it in the header
        // and saves once more.
        return false;
    } catch (const std::exception&) {
        // If the number cannot be checked, the order is not saved.
        return false;
    }
}

void TfrmBill_QX_Repair::ShowMemberCardInfo(int billId, int billType, QChar mode)
{
    TfrmRepairOrder_QX::ShowMemberCardInfo(billId, billType, mode);
    ShowMemberCardPanel_QX(this);
}

// Hands the window out as its base type, so the caller does not need this class; the default
// constructor makes it type 251.
TfrmRepairOrder_QX* CreateReceptionWindow()
{
    return new TfrmBill_QX_Repair;
}
