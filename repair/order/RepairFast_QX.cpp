/*
 * Turns the repair order window into the quick order, bill type 255, where the release item
 * settles and cashes in one step. The constructor rearranges the inherited toolbar, menus and
 * header and moves four detail grids into a splitter whose layout is kept in the client ini. Steps
 * 9 and 10 are handled here and other steps go to the base class; afterwards the display follows
 * the step in Master, which reload() brings up to date. Picking a car starts the plan extraction,
 * and the wash item fills one row; both write into the panel's grids and mark them modified.
 */
#include "repair/order/RepairFast_QX.h"

#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "core/login/Rights.h"
#include "core/login/Settings.h"
#include "core/util/NumberUtils.h"
#include "masterdata/cards/CardReader.h"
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
#include <QCheckBox>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace repairfast {

const QString kIniSection = QStringLiteral("QX_ClientConfig");

// One box of the panel. Its position in kItemBoxes is also its index in ItemBoxes, ShowItems and
// the splitter's sizes, so these must stay in step. The key is part of the stored setting names
// ("Repair" gives QX_Fast_Repair_Height), so renaming it drops the layouts users have saved.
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
    // The inherited release action is reused under a new caption; ShowBillStatus switches that
    // caption again with the step.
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
    // The tags given here are the handles by which HeaderControl and SetHeaderText find a field
    // later: 1014 and 1038, for example, are locked by tag in SetBillReadOnly.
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
    WatchLabelDoubleClicks();

    // 功能 in the quick order's order, with 车辆档案; 主车信息, 定金录入 and 配件与项目对应 stay hidden.
    QMenu* functions = tbFunction->menu();
    // (the reception's items are the menu's own: taken out and put back, not cleared)
    tbCarRecord = new QAction(QStringLiteral("车辆档案"), this);
    functions->insertAction(tbPartsOfItems, tbCarRecord);
    tbMaster->setVisible(false);
    connect(tbCarRecord, &QAction::triggered, this, [this] {
        if (Master.CarID != 0)
            OpenBasicInfoFromBill_QX(QLatin1Char('Y'), Master.CarID);
    });

    // 提醒: the reception's 提取提醒项目 gives way to the quick order's two extractions.
    QMenu* remind = tbRemind->menu();
    // removeAction takes the item out of the menu without deleting it, so the inherited
    // tbMaintainExtract pointer stays valid.
    remind->removeAction(tbMaintainExtract);
    tbRemindRepair = remind->addAction(QStringLiteral("提取提醒维修项目"));
    tbRemindFree = remind->addAction(QStringLiteral("提取提醒免费项目"));
    connect(tbRemindRepair, &QAction::triggered, this, [this] { PlanExtract(false, false); });
    connect(tbRemindFree, &QAction::triggered, this, [this] { PlanExtract(true, false); });

    // The item panel: the grids of the detail pages stacked in boxes; the page control stays
    // hidden (its other pages are loaded and printed all the same).
    ItemPanel = new QSplitter(Qt::Vertical, pnlClient);
    ItemPanel->setObjectName(QStringLiteral("pnlItems"));
    ItemPanel->setChildrenCollapsible(false);
    pnlClient->layout()->addWidget(ItemPanel);
    auto* show = new QMenu(this);
    // The boxes are created in table order because the splitter numbers its children by insertion,
    // and sizes() and setSizes() use that numbering.
    for (size_t i = 0; i < ItemBoxes.size(); ++i) {
        const ItemBox& b = kItemBoxes[i];
        auto* box = new QGroupBox(QString::fromUtf8(b.caption), ItemPanel);
        box->setObjectName(QStringLiteral("gb%1").arg(QLatin1String(b.key)));
        auto* l = new QVBoxLayout(box);
        l->setContentsMargins(2, 2, 2, 2);
        if (TStringExGrid* g = Grid(b.kind))
            l->addWidget(g);
        // Adding the grid to the box's layout has given it a new parent, so it stays on view
        // although the page control it came from is hidden below. A kind without a grid leaves an
        // empty box.
        ItemPanel->addWidget(box);
        ItemBoxes[i] = box;
        ShowItems[i] = show->addAction(QString::fromUtf8(b.caption));
        ShowItems[i]->setCheckable(true);
        ShowItems[i]->setChecked(b.shown);
        // Connected to triggered, which a user's click emits but setChecked does not, so restoring
        // the stored ticks in readPanelLayout does not even out the heights.
        connect(ShowItems[i], &QAction::triggered, this, [this] { ArrangeItemPanels(true); });
    }
    // Under the issued parts: what is due, paid and open on this order.
    if (QLayout* partsBox = ItemBoxes[1]->layout()) {
        // Index 1 is the issued parts entry of kItemBoxes; moving that entry would put this line
        // of sums under another box.
        auto* row = new QHBoxLayout;
        for (const auto& l : {std::pair{"lblPartShould", "应收合计"}, std::pair{"lblPartPaid", "本单已收"},
                              std::pair{"lblPartOpen", "本单未收"}}) {
            row->addWidget(new QLabel(QString::fromUtf8(l.second), ItemBoxes[1]));
            auto* value = new QLabel(ItemBoxes[1]);
            value->setObjectName(QString::fromLatin1(l.first));
            row->addWidget(value);
        }
        // 刷新 under the parts; 屏蔽退货记录 stays hidden.
        btnPartRefresh->setParent(ItemBoxes[1]);
        row->addWidget(btnPartRefresh);
        cbxUnite->setParent(ItemBoxes[1]);
        cbxUnite->hide();
        // The cast holds because each box was given a QVBoxLayout in the loop above.
        static_cast<QVBoxLayout*>(partsBox)->addLayout(row);
    }
    PageDetail->hide();
    tbShow = new QAction(QStringLiteral("显示"), this);
    tbShow->setObjectName(QStringLiteral("tbShow"));
    tbShow->setMenu(show);
    TBToolbar1->insertAction(tbEdit, tbShow);
    // Has to come last: it reads the defaults from the boxes and menu items built above and sets
    // their state.
    readPanelLayout();
}

// The open sum starts from CSumTo, not from the SumTo shown as due, so the three figures need not
// add up: SumTo 500, CSumTo 300, CPaySumTo 100 and CBillPaySumTo 50 show 500, 150 and 150.
void TfrmBill_QX_Fast::ShowPayAndCharges()
{
    TfrmBill_QX_Repair::ShowPayAndCharges();
    const TBillMasterRecord& m = Master;
    const auto put = [this](const char* name, const QString& text) {
        if (QLabel* l = repairLabel(name))
            l->setText(text);
    };
    put("lblPartShould", RoundByKindText(3, m.SumTo));
    put("lblPartPaid", RoundByKindText(3, m.CPaySumTo + m.CBillPaySumTo));
    put("lblPartOpen", RoundByKindText(3, m.CSumTo - m.CPaySumTo - m.CBillPaySumTo));
}

void TfrmBill_QX_Fast::tell(const QString& text)
{
    QString answer;
    ShowMessageForm(QStringLiteral("提示信息"), text, QStringLiteral("myok"), answer);
}

// Without stored values a box falls back to its present height and to the tick the constructor
// gave it. The heights are applied first, and ArrangeItemPanels(false) then sets the visibility
// without replacing them by equal shares.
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
        // A hidden box has size 0 in the splitter, so its height is skipped and the last one
        // stored remains for when it is shown again.
        if (ItemBoxes[i]->isVisible() && int(i) < heights.size() && heights[int(i)] > 0)
            WriteClientIni(heightKey(b), QString::number(heights[int(i)]), kIniSection);
    }
}

// Shows the ticked boxes and, when equal is set, shares the height among them: 600 pixels with two
// boxes ticked give 300 each and 0 for the hidden ones. With nothing ticked the whole panel is
// hidden, and the early return also keeps the division below from dividing by zero.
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
    // The base class may refuse the close, so the layout is written only once the event is
    // accepted. The boxes still count as visible then, since Qt hides the window after this
    // handler returns.
    TfrmBill_QX_Repair::closeEvent(event);
    if (event->isAccepted())
        writePanelLayout();
}

// Step 9 settles and step 10 undoes the settlement; both need a right, and the undo also a
// confirmation. Asking for the step the order already has just refreshes the display.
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
            // Runs after reload(), so the upload and the log entry follow the settled order as
            // stored.
            ycb::carrecord::AutoUploadRepairBill(1, BillID, BillType, BillNumberText);
            logStep(logWord(QStringLiteral("出厂")));
            tell(QStringLiteral("结算操作完成！"));
        }
    } else if (v == 10 && CheckRight(1011, 1, true) && confirm(QStringLiteral("是否确认反结算？"))) {
        // The stored-value part goes back on the card medium first, and off again when refused.
        const TBillMasterRecord before = Master;
        // A positive amount credits the card and a negative one debits it: with CVipPaySumTo 80
        // the card gets 80 before the server call, and 80 is taken off again if that call returns
        // false. The copy in before supplies the same card number and amount to both calls.
        if (before.VipSaveFlag)
            ycb::members::ApplyIcCardPayment(before.CardNo, before.CVipPaySumTo);
        if (ExecBillOperation_QX(BillID, 4)) {
            logStep(logWord(QStringLiteral("反结算")));
            reload();
        } else if (before.VipSaveFlag) {
            ycb::members::ApplyIcCardPayment(before.CardNo, -before.CVipPaySumTo);
        }
    }
    // Reached after success, refusal and cancel alike, so the buttons match the step Master holds
    // and not the one asked for.
    ShowBillStatus(Master.BillStep);
}

// Runs the base class first and then overrides the release item. Steps 4, 6 and 8 fall to default
// and keep the enabled state the base class left; a step outside 0 to 9 also keeps the caption.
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
    // Comes after the switch so that a missing right wins over any step that enabled the item.
    if (!CheckRight(1007, 1, false))
        tbOut->setEnabled(false);
    tbRecast->setEnabled(BillID != 0);
}

void TfrmBill_QX_Fast::AfterCarPicked()
{
    // Repair items, not free ones, with the automatic flag that PlanExtract hands on to the
    // selection dialog.
    PlanExtract(false, true);
}

void TfrmBill_QX_Fast::SetBillReadOnly(bool readOnly)
{
    TfrmBill_QX_Repair::SetBillReadOnly(readOnly);
    // The plate can be changed only while no member card is attached to the order. This and the
    // locks below follow the base call, which might otherwise set these controls again.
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

// Takes planned items into the free items grid or the repair items grid. It needs a car and an
// order in edit state; when the selection returns false, the grid is not marked as modified.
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
        // Triggering the edit action may not succeed, so the state is tested again before anything
        // is written to the grid.
        if (EditState != 1)
            return;
    }
    const int kind = freeItems ? rgFreeItems : rgRepairItems;
    TStringExGrid* grid = Grid(kind);
    if (!grid || !ShowMainPlanSelect(grid, BillID, BillType, Master, automatic))
        return;
    SetGridModified(kind, true);
    // The extraction may have changed the cell the cursor is in, so the text remembered on
    // entering it is taken afresh.
    if (grid->hasFocus())
        CellTextAtEnter = grid->GetGridCell(grid->Col(), grid->Row());
    tell(QStringLiteral("提取成功！"));
}

// Adds the configured wash item to the first free row: for a member as a free item, otherwise as a
// repair item charged to account class C. The order must have a car and be in edit state, and
// REPAIR_WASH_ID must not be 0.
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
    // Row 0 is skipped and doubles as "none found". A row is free when column 0 of the link grid
    // is blank: with rows 1 and 2 filled, r = 3 sets row to 3 and ends the loop.
    for (int r = 1; r < grid->RowCount() && row == 0; ++r)
        if (link->GetGridCell(0, r).trimmed().isEmpty())
            row = r;
    if (row == 0)
        return;
    grid->SetRow(row);
    grid->SetCol(1);
    QChar pickKind = QLatin1Char('J');
    QString condition;
    // The member's pick is narrowed to this card, its member type and the wash item, so it finds
    // the item only if the card carries it.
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
    // A failed or empty selection ends here, before the row is filled and the grid marked as
    // modified.
    if (!SelectBasic_QX(pickKind, nullptr, 4097, picks, condition) || picks.isEmpty())
        return;
    FillRowFromSelection_QX(grid, BillType, kind, row, 1, picks.front(), QString(), &Master);
    // One free use of the item, or one settled labour hour.
    grid->SetGridCell(member ? 4 : 6, row, QStringLiteral("1"));
    SetGridModified(kind, true);
    // The free row search tests for a blank, so "0" marks the row as taken when the fill left no
    // id; without it the next wash would overwrite this row.
    if (link->GetGridCell(0, row).trimmed().isEmpty())
        link->SetGridCell(0, row, QStringLiteral("0"));
    CellTextAtEnter = grid->GetGridCell(grid->Col(), grid->Row());
}

// The window is created without a parent, so its lifetime is up to the caller.
TfrmRepairOrder_QX* CreateFastRepairWindow()
{
    return new TfrmBill_QX_Fast;
}
