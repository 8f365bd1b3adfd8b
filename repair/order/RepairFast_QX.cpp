#include "repair/order/RepairFast_QX.h"

#include "controls/grid/StringExGrid.h"
#include "core/forms/MessageForm.h"
#include "core/login/Rights.h"
#include "core/login/Settings.h"
#include "core/util/NumberUtils.h"
#include "members/cards/CardReader.h"
#include "online/records/CarRecord.h"
#include "repair/BasicInfoList_QX.h"
#include "repair/RepairPicker_QX.h"
#include "repair/SysPublic_QX.h"
#include "repair/order/RepairClaim_QX.h"
#include "repair/order/RepairGridLayout_QX.h"
#include "repair/order/RepairMaster_QX.h"
#include "repair/order/RepairModifyDialogs_QX.h"
#include "repair/order/RepairPlanSelect_QX.h"
#include "repair/order/RepairRowFill_QX.h"
#include "repair/order/RepairStepDialogs_QX.h"

#include <QAction>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QKeySequence>
#include <QMenu>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace repairfast {

const QString kIniSection = QStringLiteral("QX_ClientConfig");

struct ItemBox {
    int kind;
    const char* caption;
    const char* key; // QX_Fast_<key>_Height / _Visible
    bool shown;      // the form's default
};

// Top to bottom as they stand in the panel.
constexpr ItemBox kItemBoxes[] = {
    {rgRepairItems, "维修项目", "Repair", true},
    {rgIssuedParts, "领用配件", "Part", true},
    {rgPlusItems, "附加项目", "Plus", false},
    {rgFreeItems, "会员免费项目", "Free", false},
};

QString heightKey(const ItemBox& b)
{
    return QStringLiteral("QX_Fast_%1_Height").arg(QLatin1String(b.key));
}

QString visibleKey(const ItemBox& b)
{
    return QStringLiteral("QX_Fast_%1_Visible").arg(QLatin1String(b.key));
}

} // namespace repairfast

using namespace repairfast;

TfrmBill_QX_Fast::TfrmBill_QX_Fast(QWidget* parent) : TfrmBill_QX_Repair(255, parent)
{
    setObjectName(QStringLiteral("TfrmBill_QX_Fast"));
    setWindowTitle(QStringLiteral("美容快修"));
    // Only check-in and the settle-and-cash item are offered; the others keep their handlers.
    for (QAction* a : {tbOver, tbSettle, tbPay})
        a->setVisible(false);
    tbOut->setText(QStringLiteral("结算"));
    tbOut->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_5));
    tbSettle->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_2));
    tbWash = new QAction(QStringLiteral("洗车"), this);
    tbWash->setObjectName(QStringLiteral("tbWash"));
    tbWash->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_6));
    TBToolbar1->insertAction(tbEdit, tbWash);
    connect(tbWash, &QAction::triggered, this, [this] { WashClick(); });

    // The header of the quick order beyond the common fields.
    AddHeaderEdit(1014, QStringLiteral("出厂里程"), 4, 0);
    AddHeaderEdit(1033, QStringLiteral("维修定额"), 4, 1);
    AddHeaderEdit(1038, QStringLiteral("欠款金额"), 4, 2);
    AddHeaderEdit(1039, QStringLiteral("送修人"), 4, 3);
    AddHeaderEdit(1041, QStringLiteral("联系电话"), 5, 0);
    AddHeaderEdit(1042, QStringLiteral("手机"), 5, 1);
    AddHeaderEdit(1054, QStringLiteral("发票类型"), 5, 2);
    AddHeaderEdit(1055, QStringLiteral("发票号码"), 5, 3);
    AddHeaderEdit(1056, QStringLiteral("发票金额"), 6, 0);
    AddHeaderEdit(1020, QStringLiteral("保险公司"), 6, 1);
    AddHeaderEdit(1030, QStringLiteral("索赔单位"), 6, 2);

    // 功能 in the quick order's order; 主车信息, 定金录入 and 配件与项目对应 stay hidden.
    QMenu* functions = tbFunction->menu();
    // (the reception's items are the menu's own: taken out and put back, not cleared)
    functions->removeAction(tbMaster);
    functions->removeAction(tbModify);
    functions->removeAction(tbBook);
    tbQuoteToOrder = functions->addAction(QStringLiteral("报价转工单"));
    functions->addAction(tbMaster);
    tbPackage = functions->addAction(QStringLiteral("从套餐提取"));
    functions->addAction(tbBook);
    tbCarRecord = functions->addAction(QStringLiteral("车辆档案"));
    tbPartsOfItems = functions->addAction(QStringLiteral("配件与项目对应"));
    functions->addAction(tbModify);
    for (QAction* a : {tbMaster, tbBook, tbPartsOfItems})
        a->setVisible(false);
    connect(tbQuoteToOrder, &QAction::triggered, this, [this] {
        if (GetBillStatus() != 1)
            return tell(QStringLiteral("当前状态无需进行此操作！"));
        if (ConfirmSaveBeforeLeave() && ExecBillOperation_QX(BillID, 0))
            reload();
    });
    connect(tbPackage, &QAction::triggered, this, [this] {
        if (GetBillStatus() != 2)
            return tell(QStringLiteral("当前状态无法进行此操作！"));
        const auto& package = RepairRowCommands().package;
        if (!package)
            return;
        for (int kind : {int(rgRepairItems), int(rgIssuedParts)})
            if (TStringExGrid* g = Grid(kind); g && package(g, BillType, kind, Master) > 0)
                SetGridModified(kind, true);
    });
    connect(tbCarRecord, &QAction::triggered, this, [this] {
        if (Master.CarID != 0)
            OpenBasicInfoFromBill_QX(QLatin1Char('Y'), Master.CarID);
    });

    // 提醒: the reception's single item gives way to the quick order's three.
    QMenu* remind = tbRemind->menu();
    remind->removeAction(tbMaintainExtract);
    tbAddRemind = remind->addAction(QStringLiteral("增加下次维修提醒"));
    tbRemindRepair = remind->addAction(QStringLiteral("提取提醒维修项目"));
    tbRemindFree = remind->addAction(QStringLiteral("提取提醒免费项目"));
    connect(tbAddRemind, &QAction::triggered, this,
            [] { ShowBasicInfoList_QX(812, QLatin1Char('N'), QStringLiteral("00000"), nullptr); });
    connect(tbRemindRepair, &QAction::triggered, this, [this] { PlanExtract(false, false); });
    connect(tbRemindFree, &QAction::triggered, this, [this] { PlanExtract(true, false); });

    tbRecast = new QAction(QStringLiteral("历史"), this);
    tbRecast->setObjectName(QStringLiteral("tbRecast"));
    TBToolbar1->insertAction(tbEdit, tbRecast);
    connect(tbRecast, &QAction::triggered, this, [this] {
        if (BillID != 0 && Master.CarID != 0 && RepairOrderQueries().carHistory && CheckRight(904, 1, true))
            RepairOrderQueries().carHistory(Master.CarID);
    });

    // The item panel: the grids of the detail pages stacked in boxes; the page control stays
    // hidden (its other pages are loaded and printed all the same).
    ItemPanel = new QSplitter(Qt::Vertical, pnlClient);
    ItemPanel->setObjectName(QStringLiteral("pnlItems"));
    ItemPanel->setChildrenCollapsible(false);
    pnlClient->layout()->addWidget(ItemPanel);
    auto* show = new QMenu(this);
    for (size_t i = 0; i < ItemBoxes.size(); ++i) {
        const ItemBox& b = kItemBoxes[i];
        auto* box = new QGroupBox(QString::fromUtf8(b.caption), ItemPanel);
        box->setObjectName(QStringLiteral("gb%1").arg(QLatin1String(b.key)));
        auto* l = new QVBoxLayout(box);
        l->setContentsMargins(2, 2, 2, 2);
        if (TStringExGrid* g = Grid(b.kind))
            l->addWidget(g);
        ItemPanel->addWidget(box);
        ItemBoxes[i] = box;
        ShowItems[i] = show->addAction(QString::fromUtf8(b.caption));
        ShowItems[i]->setCheckable(true);
        ShowItems[i]->setChecked(b.shown);
        connect(ShowItems[i], &QAction::triggered, this, [this] { ArrangeItemPanels(true); });
    }
    // 收银信息 and 费用信息 stay in the hidden page control.
    auto* payPage = new QWidget(PageDetail);
    auto* payLayout = new QVBoxLayout(payPage);
    PayGrid = new TStringExGrid(payPage);
    PayGrid->setObjectName(QStringLiteral("PayGrid"));
    PayGrid->PositionTag = 9;
    PayGrid->SetColCount(5);
    PayGrid->SetRowCount(6);
    const char* payCols[] = {"应收", "已收", "未收", "状态"};
    for (int c = 0; c < 4; ++c)
        PayGrid->SetCells(c + 1, 0, QString::fromUtf8(payCols[c]));
    const char* payRows[] = {"客  账[C]", "内部账[I]", "索赔账[W]", "保险账[P]", "合  计"};
    for (int r = 0; r < 5; ++r)
        PayGrid->SetCells(0, r + 1, QString::fromUtf8(payRows[r]));
    WriteOffLabel = new QLabel(QStringLiteral("未核销"), payPage);
    WriteOffLabel->setObjectName(QStringLiteral("lblWriteOff"));
    payLayout->addWidget(PayGrid);
    payLayout->addWidget(WriteOffLabel);
    PageDetail->addTab(payPage, QStringLiteral("收银信息"));
    auto* chargePage = new QWidget(PageDetail);
    auto* chargeLayout = new QVBoxLayout(chargePage);
    ChargeGrid = new TStringExGrid(chargePage);
    ChargeGrid->setObjectName(QStringLiteral("ChargeGrid"));
    ChargeGrid->PositionTag = 10;
    PrepareChargeGrid_QX(ChargeGrid);
    chargeLayout->addWidget(ChargeGrid);
    auto* labels = new QGridLayout;
    const char* const chargeLabels[][2] = {
        {"lblSumTo", "合计金额"}, {"lblPSumTo", "保险金额"}, {"lblIncSumTo", "杂费"}, {"lblManageSumTo", "管理费"},
        {"lblDeductionSumTo", "折让金额"}, {"lblTotal", "总计金额"}, {"lblBookSumTo", "减定金"}, {"lblShouldSumTo", "应收"},
        {"lblInvoiceType", "发票类型"}, {"lblCheckOutDate", "结算时间"}, {"lblAccountDate", "收银时间"},
        {"lblInvoiceNo", "发票号码"}, {"lblCPayPPer", "保险客付比例"}, {"lblOutDate", "出厂时间"}};
    int n = 0;
    for (const auto& l : chargeLabels) {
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
    // Under the issued parts: what is due, paid and open on this order.
    if (QLayout* partsBox = ItemBoxes[1]->layout()) {
        auto* row = new QHBoxLayout;
        for (const auto& l : {std::pair{"lblPartShould", "应收合计"}, std::pair{"lblPartPaid", "本单已收"},
                              std::pair{"lblPartOpen", "本单未收"}}) {
            row->addWidget(new QLabel(QString::fromUtf8(l.second), ItemBoxes[1]));
            auto* value = new QLabel(ItemBoxes[1]);
            value->setObjectName(QString::fromLatin1(l.first));
            row->addWidget(value);
        }
        static_cast<QVBoxLayout*>(partsBox)->addLayout(row);
    }
    PageDetail->hide();
    tbShow = new QAction(QStringLiteral("显示"), this);
    tbShow->setObjectName(QStringLiteral("tbShow"));
    tbShow->setMenu(show);
    TBToolbar1->insertAction(tbEdit, tbShow);
    readPanelLayout();
}

QLabel* TfrmBill_QX_Fast::fastLabel(const char* name) const
{
    return findChild<QLabel*>(QString::fromLatin1(name));
}

bool TfrmBill_QX_Fast::LoadBill(int billId, int billType, QChar mode)
{
    if (!TfrmBill_QX_Repair::LoadBill(billId, billType, mode))
        return false;
    ShowPayAndCharges();
    return true;
}

void TfrmBill_QX_Fast::LoadGrid(int kind)
{
    if (kind != 9 && kind != 10)
        TfrmBill_QX_Repair::LoadGrid(kind);
}

void TfrmBill_QX_Fast::ClearGrid(int kind)
{
    if (kind != 9 && kind != 10)
        return TfrmBill_QX_Repair::ClearGrid(kind);
    TStringExGrid* g = kind == 9 ? PayGrid : ChargeGrid;
    for (int r = 1; r < g->RowCount(); ++r)
        for (int c = 1; c < g->ColCount(); ++c)
            g->SetCells(c, r, QString());
    SetGridModified(kind, false);
    GetGridRowList(kind).clear();
}

void TfrmBill_QX_Fast::ShowPayAndCharges()
{
    const TBillMasterRecord& m = Master;
    const auto amount = [](double v) { return RoundByKindText(3, v); };
    const double due[4] = {m.CSumTo, m.ISumTo, m.WSumTo, m.PSumTo};
    const double paid[4] = {m.CPaySumTo + m.CBillPaySumTo, m.IPaySumTo, m.WPaySumTo, m.PPaySumTo};
    double sums[3] = {};
    int evened = 0;
    for (int p = 0; p < 4; ++p) {
        const double d = RoundByKind(3, due[p]), pd = RoundByKind(3, paid[p]);
        PayGrid->SetCells(1, p + 1, amount(d));
        PayGrid->SetCells(2, p + 1, amount(pd));
        PayGrid->SetCells(3, p + 1, amount(d - pd));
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
    WriteOffLabel->setText(evened == 0 || s <= 6 ? QStringLiteral("未核销")
                           : evened == 4         ? QStringLiteral("已核销")
                                                 : QStringLiteral("部分核销"));
    FillChargeGrid_QX(ChargeGrid, m);
    const auto put = [this](const char* name, const QString& text) {
        if (QLabel* l = fastLabel(name))
            l->setText(text);
    };
    ShowChargeLabels_QX(this, m, true);
    put("lblPSumTo", amount(m.CPayPSumTo));
    put("lblCPayPPer", RoundByKindText(4, m.CPayPPer) + QLatin1Char('%'));
    put("lblPartShould", amount(m.SumTo));
    put("lblPartPaid", amount(m.CPaySumTo + m.CBillPaySumTo));
    put("lblPartOpen", amount(m.CSumTo - m.CPaySumTo - m.CBillPaySumTo));
}

void TfrmBill_QX_Fast::tell(const QString& text)
{
    QString answer;
    ShowMessageForm(QStringLiteral("提示信息"), text, QStringLiteral("myok"), answer);
}

void TfrmBill_QX_Fast::readPanelLayout()
{
    QList<int> heights;
    for (size_t i = 0; i < ItemBoxes.size(); ++i) {
        const ItemBox& b = kItemBoxes[i];
        heights << ParseInt(ReadClientIni(heightKey(b), QString::number(ItemBoxes[i]->height()), kIniSection));
        const QString shown = ReadClientIni(visibleKey(b), ShowItems[i]->isChecked() ? QStringLiteral("True") : QStringLiteral("False"),
                                            kIniSection);
        ShowItems[i]->setChecked(shown.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0);
    }
    ItemPanel->setSizes(heights);
    ArrangeItemPanels(false);
}

void TfrmBill_QX_Fast::writePanelLayout()
{
    const QList<int> heights = ItemPanel->sizes();
    for (size_t i = 0; i < ItemBoxes.size(); ++i) {
        const ItemBox& b = kItemBoxes[i];
        WriteClientIni(visibleKey(b), ShowItems[i]->isChecked() ? QStringLiteral("True") : QStringLiteral("False"), kIniSection);
        if (ItemBoxes[i]->isVisible() && int(i) < heights.size() && heights[int(i)] > 0)
            WriteClientIni(heightKey(b), QString::number(heights[int(i)]), kIniSection);
    }
}

void TfrmBill_QX_Fast::ArrangeItemPanels(bool equal)
{
    int shown = 0;
    for (size_t i = 0; i < ItemBoxes.size(); ++i) {
        ItemBoxes[i]->setVisible(ShowItems[i]->isChecked());
        shown += ShowItems[i]->isChecked() ? 1 : 0;
    }
    ItemPanel->setVisible(shown > 0);
    if (shown == 0 || !equal)
        return;
    const int each = std::max(1, ItemPanel->height() / shown);
    QList<int> sizes;
    for (size_t i = 0; i < ItemBoxes.size(); ++i)
        sizes << (ShowItems[i]->isChecked() ? each : 0);
    ItemPanel->setSizes(sizes);
}

void TfrmBill_QX_Fast::closeEvent(QCloseEvent* event)
{
    TfrmBill_QX_Repair::closeEvent(event);
    if (event->isAccepted())
        writePanelLayout();
}

void TfrmBill_QX_Fast::RunBillStep(int v)
{
    if (v != 9 && v != 10) {
        TfrmBill_QX_Repair::RunBillStep(v);
        return;
    }
    if (v == Master.BillStep) {
        ShowBillStatus(Master.BillStep);
        return;
    }
    if (v == 9 && CheckRight(1007, 1, true)) {
        const bool done = ShowFreeBillOut(BillID, BillType, Master);
        // The dialog has recomputed the charges: the stored order is shown whatever it returned.
        reload();
        if (done) {
            ycb::carrecord::AutoUploadRepairBill(1, BillID, BillType, BillNumberText);
            logStep(logWord(QStringLiteral("出厂")));
            tell(QStringLiteral("结算操作完成！"));
        }
    } else if (v == 10 && CheckRight(1011, 1, true) && confirm(QStringLiteral("是否确认反结算？"))) {
        // The stored-value part goes back on the card medium first, and off again when refused.
        const TBillMasterRecord before = Master;
        if (before.VipSaveFlag)
            ycb::members::ApplyIcCardPayment(before.CardNo, before.CVipPaySumTo);
        if (ExecBillOperation_QX(BillID, 4)) {
            logStep(logWord(QStringLiteral("反结算")));
            reload();
        } else if (before.VipSaveFlag) {
            ycb::members::ApplyIcCardPayment(before.CardNo, -before.CVipPaySumTo);
        }
    }
    ShowBillStatus(Master.BillStep);
}

void TfrmBill_QX_Fast::ShowBillStatus(int s)
{
    TfrmBill_QX_Repair::ShowBillStatus(s);
    // The release item is the settle-and-cash: offered from check-in and after the cashier.
    switch (s) {
    case 0:
    case 3:
    case 5: tbOut->setEnabled(false); break;
    case 1:
    case 2:
    case 7:
    case 9: tbOut->setEnabled(true); break;
    default: break;
    }
    if (s >= 0 && s <= 9)
        tbOut->setText(s == 9 ? QStringLiteral("反结算") : QStringLiteral("结算"));
    if (!CheckRight(1007, 1, false))
        tbOut->setEnabled(false);
    tbRecast->setEnabled(BillID != 0);
}

void TfrmBill_QX_Fast::LoadCarInfo(int carId)
{
    TfrmRepairOrder_QX::LoadCarInfo(carId);
    TCarInfoRecord car;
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
    SetHeaderText(1039, car.LinkMan);
    SetHeaderText(1041, car.LinkManTelephone);
    SetHeaderText(1042, car.LinkManMovephone);
    SetHeaderText(1020, car.iLongName);
    SetHeaderText(1038, RoundByKindText(3, car.ReceiveSumTo));
    PlanExtract(false, true);
}

void TfrmBill_QX_Fast::SetBillReadOnly(bool readOnly)
{
    TfrmBill_QX_Repair::SetBillReadOnly(readOnly);
    if (QWidget* plate = HeaderControl(1002))
        plate->setEnabled(Master.VipCardID == 0);
    for (int tag : {1004, 1035, 1038, 1014})
        if (QWidget* w = HeaderControl(tag))
            w->setEnabled(false);
}

void TfrmBill_QX_Fast::ClearBill()
{
    TfrmBill_QX_Repair::ClearBill();
    SetHeaderText(1013, QStringLiteral("0"));
}

void TfrmBill_QX_Fast::PlanExtract(bool freeItems, bool automatic)
{
    if (Master.CarID == 0) {
        tell(QStringLiteral("请选择车辆！"));
        if (QWidget* plate = HeaderControl(1002))
            plate->setFocus();
        return;
    }
    if (EditState != 1) {
        tbEdit->trigger();
        if (EditState != 1)
            return;
    }
    const int kind = freeItems ? rgFreeItems : rgRepairItems;
    TStringExGrid* grid = Grid(kind);
    if (!grid || !ShowMainPlanSelect(grid, BillID, BillType, Master, automatic))
        return;
    SetGridModified(kind, true);
    if (grid->hasFocus())
        CellTextAtEnter = grid->GetGridCell(grid->Col(), grid->Row());
    tell(QStringLiteral("提取成功！"));
}

void TfrmBill_QX_Fast::WashClick()
{
    if (Master.CarID == 0)
        return tell(QStringLiteral("请先选车，再进行此操作！"));
    if (EditState != 1)
        return tell(QStringLiteral("当前为查看状态，请先进入修改，再进行此操作！"));
    const int washId = ParseInt(GetSysParam(QStringLiteral("REPAIR_WASH_ID"), QStringLiteral("0")));
    if (washId == 0)
        return tell(QStringLiteral("请在系统配置里选择默认洗车项目,再试！"));
    const bool member = Master.VipCardID != 0;
    const int kind = member ? rgFreeItems : rgRepairItems;
    TStringExGrid* grid = Grid(kind);
    if (!grid || !grid->LinkGrid())
        return;
    TStringExGrid* link = grid->LinkGrid();
    int row = 0;
    for (int r = 1; r < grid->RowCount() && row == 0; ++r)
        if (link->GetGridCell(0, r).trimmed().isEmpty())
            row = r;
    if (row == 0)
        return;
    grid->SetRow(row);
    grid->SetCol(1);
    QChar pickKind = QLatin1Char('J');
    QString condition;
    if (member) {
        pickKind = QLatin1Char('F');
        condition = QStringLiteral(" AND M.CardID = %1 AND A.MemberTypeID = %2 AND A.RepairID = %3")
                        .arg(Master.VipCardID)
                        .arg(Master.MemberTypeID)
                        .arg(washId);
    } else {
        int classId = 0;
        QString code, name;
        if (GetAccountTypeByCode_QX(QStringLiteral("C"), classId, code, name)) {
            grid->SetGridCell(3, row, code);
            grid->SetGridCell(4, row, name);
            link->SetGridCell(4, row, QString::number(classId));
            link->SetGridCell(5, row, QStringLiteral("C"));
        }
        condition = GetSelectBasicFilter_QX(BillType, QLatin1Char('J')) + QStringLiteral(" AND A.IndexID = %1").arg(washId);
    }
    TBaseArray_QX picks;
    if (!SelectBasic_QX(pickKind, nullptr, 4097, picks, condition) || picks.isEmpty())
        return;
    FillRowFromSelection_QX(grid, BillType, kind, row, 1, picks.front(), QString(), &Master);
    // One free use of the item, or one settled labour hour.
    grid->SetGridCell(member ? 4 : 6, row, QStringLiteral("1"));
    SetGridModified(kind, true);
    if (link->GetGridCell(0, row).trimmed().isEmpty())
        link->SetGridCell(0, row, QStringLiteral("0"));
    CellTextAtEnter = grid->GetGridCell(grid->Col(), grid->Row());
}

TfrmRepairOrder_QX* CreateFastRepairWindow()
{
    return new TfrmBill_QX_Fast;
}
