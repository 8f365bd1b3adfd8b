#pragma once
// The quick-service order (255) "美容快修": the reception order's window with a shorter
// workflow. 接车 checks the car in and 结算 settles, takes the payment and releases it in one
// dialog; the item grids stand stacked in one panel whose sizes and shown boxes each workstation
// keeps; 洗车 adds the configured car-wash item in one click.
#include "repair/order/RepairReception_QX.h"

#include <array>

class QGroupBox;
class QLabel;
class QSplitter;

class TfrmBill_QX_Fast : public TfrmBill_QX_Repair {
    Q_OBJECT
public:
    explicit TfrmBill_QX_Fast(QWidget* parent = nullptr);

    void RunBillStep(int step) override;
    void ShowBillStatus(int step) override;
    void AfterCarPicked() override;
    void SetBillReadOnly(bool readOnly) override;
    void ClearBill() override;
    // The payment and charge pages (hidden here, loaded and printed all the same) and the labels
    // under the parts grid.
    void ShowPayAndCharges() override;

    // 洗车: the car-wash item (system parameter REPAIR_WASH_ID) into the first empty row of the
    // repair items, or of the member free items on an order with a member card.
    void WashClick();
    // The boxes of the item panel shown by the ticked 显示 items, the last one taking the rest of
    // the panel; `equal` gives the shown boxes equal heights.
    void ArrangeItemPanels(bool equal);
    // 提取提醒维修项目 / 提取提醒免费项目: the due plan lines into the repair items or the free items.
    void PlanExtract(bool freeItems, bool automatic);

    QAction* tbWash = nullptr;
    QAction* tbCarRecord = nullptr;    // 车辆档案
    QAction* tbRemindRepair = nullptr; // 提取提醒维修项目
    QAction* tbRemindFree = nullptr;   // 提取提醒免费项目
    QAction* tbShow = nullptr;         // 显示
    // The four boxes (维修项目, 领用配件, 附加项目, 会员免费项目) and their 显示 items.
    std::array<QGroupBox*, 4> ItemBoxes{};
    std::array<QAction*, 4> ShowItems{};
    QSplitter* ItemPanel = nullptr;

protected:
    QString OrderWord() const override { return QStringLiteral("快修单"); }
    int EntryTag() const override { return 1002; }
    bool ComparesStoredStep() const override { return false; }
    void closeEvent(QCloseEvent* event) override;

private:
    void readPanelLayout();
    void writePanelLayout();
    void tell(const QString& text);
};

// The quick-service window for the opener of type 255.
TfrmRepairOrder_QX* CreateFastRepairWindow();
