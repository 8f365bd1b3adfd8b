#pragma once
// The reception repair order (251) "前台管理": the repair-order window with its step toolbar.
// Check-in, completion, settlement, cashier and release run their dialogs; the reversals ask and
// run the server's operation; after every server step the order is reloaded, so the step shown
// is always the one the server stored.
#include "repair/order/RepairOrderWindow_QX.h"

#include <memory>
#include <vector>

class QCheckBox;
class QLabel;
class QPushButton;
class TCarMarkPicture;
class TPrintPopupMenu;
class TPrintTable;

class TfrmBill_QX_Repair : public TfrmRepairOrder_QX {
    Q_OBJECT
public:
    explicit TfrmBill_QX_Repair(QWidget* parent = nullptr);
    // A window of this workflow for another order type (the quick-service order).
    TfrmBill_QX_Repair(int billType, QWidget* parent);
    ~TfrmBill_QX_Repair() override;

    // The step of value 0-10: 0 and 1 are stored as they are, 2 checks in, 3, 5, 7 and 9 run the
    // forward step by its dialog, 4, 6, 8 and 10 the reversal of completion, settlement, cashier
    // and release. SetBillStatus keeps the base's meaning (it only shows a step).
    virtual void RunBillStep(int step);
    void ShowBillStatus(int step) override;
    void ShowMemberCardInfo(int billId, int billType, QChar mode) override;
    // The handler of the five step items.
    void BillStepClick(QAction* item);
    // Car, plate, in-mileage and clerk before the base checks (a failure names the field and
    // moves the focus to it); a new order's number a posted bill already has is offered anew.
    bool CheckAllGrids() override;
    // The guard in front of the commands: a completed order is not changed, nor walked away from
    // in edit state; a new order is first checked in.
    void EditClick(QAction* sender) override;

    // 提取提醒项目: the car's due maintenance-plan lines into the repair items; automatic after a
    // car was picked, when it shows only what is due and says nothing without it.
    void MaintainExtract(bool automatic);
    void LoadCarInfo(int carId) override;
    // After a car was picked: the due plan items, shown only when something is due.
    virtual void AfterCarPicked();
    // Plate and VIN only without a member card; the fields the car record fills always disabled.
    void SetBillReadOnly(bool readOnly) override;
    void ClearBill() override;

    QAction* tbDiscountCard = nullptr;
    QAction* tbSaveValueCard = nullptr;
    QAction* tbRemind = nullptr;
    QAction* tbMaintainExtract = nullptr;
    QAction* tbFunction = nullptr;
    QAction* tbMaster = nullptr;
    QAction* tbModify = nullptr;
    QAction* tbBook = nullptr; // 定金录入: only on a stored order at check-in
    QAction* tbQuoteToOrder = nullptr; // 报价转工单
    QAction* tbPackage = nullptr;      // 从套餐提取
    QAction* tbPartsOfItems = nullptr; // 配件与项目对应 (hidden, no action)
    QAction* tbAddRemind = nullptr;    // 增加下次维修提醒
    QAction* tbRecast = nullptr;       // 历史
    // 收银信息 (kind 9: due, paid, open and done by payer, and the write-off state) and 费用信息
    // (kind 10: the charges by payer and kind with the settlement labels), from the master record.
    TStringExGrid* PayGrid = nullptr;
    TStringExGrid* ChargeGrid = nullptr;
    QLabel* SettleLabel = nullptr;
    QLabel* repairLabel(const char* name) const;
    bool LoadBill(int billId, int billType, QChar mode) override;
    void LoadGrid(int kind) override;
    void ClearGrid(int kind) override;
    virtual void ShowPayAndCharges();
    // 其它信息 (kind 8): settler, cashier, tester, completion, release and insurer of the order.
    TStringExGrid* OtherGrid = nullptr;
    void ShowOtherInfo();
    // The car picture of 其它信息 with its marks, saved with the order (kind 8).
    TCarMarkPicture* CarPicture = nullptr;
    bool SaveOwnRows(int newBillId) override;
    // The header labels' double clicks (车牌号, 车主, 保险公司) on the labels there are now.
    void WatchLabelDoubleClicks();
    // 刷新 of the issued parts: cleared and loaded again from the server.
    void PartRefresh();
    QPushButton* btnPartRefresh = nullptr;
    // 更新会员单价: the member price and discount of every issued part, with a member card on the
    // order and in edit state only; each row recalculated as after a quantity edit.
    void UpdatePartPrices(bool tellBrowse);
    QPushButton* btnUpdatePartPrice = nullptr;
    QCheckBox* cbxUnite = nullptr; // 屏蔽退货记录
    // 全选 ("1") / 全清 ("0") of the accessories, in edit state only.
    void AdjunctButtonClick(const QString& value);
    // 打印: the print menu with the order's print data built before each run.
    TPrintPopupMenu* PrintPopupMenu = nullptr;

protected:
    void addReceptionHeader();
    std::vector<std::unique_ptr<TPrintTable>> PrintTables;
    // The order's word in the work log ("汽修单-完工"), the header edit that takes the focus
    // before a command, and whether a step first checks that no other workstation moved it on.
    virtual QString OrderWord() const { return QStringLiteral("汽修单"); }
    virtual int EntryTag() const { return 1003; }
    virtual bool ComparesStoredStep() const { return true; }
    QString logWord(const QString& step) const;
    void reload();
    bool confirm(const QString& question);
    void tellInfo(const QString& text);
    void logStep(const QString& action);
};

// The reception window for the opener of type 251.
TfrmRepairOrder_QX* CreateReceptionWindow();
