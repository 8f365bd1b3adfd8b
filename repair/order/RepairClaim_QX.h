#pragma once
// The orders that follow a released repair order for what another payer owes: the warranty claim
// (253, "三包索赔") and the insurance claim (254, "保险理赔"), each extracted from the order,
// computed, saved and confirmed (an insurance claim may be rejected, a confirmation undone); and
// the reimbursement order (252, "维修报销") that restates the order's charges by payer with the
// customer account's settlement data.
#include "repair/order/RepairOrderWindow_QX.h"

#include <memory>

class QLabel;
class TPrintPopupMenu;
class TPrintTable;
class QFrame;
class QPushButton;

class TfrmBill_QX_Claim : public TfrmRepairOrder_QX {
    Q_OBJECT
public:
    explicit TfrmBill_QX_Claim(int billType, QWidget* parent = nullptr);

    void ShowBillStatus(int step) override;
    bool CheckAllGrids() override;
    void EditClick(QAction* sender) override;
    void BillStepClick(QAction* item);
    // The source order's number stays pickable; the car's and the insurance's own data are shown
    // only.
    void SetBillReadOnly(bool readOnly) override;
    // The insurance claim also takes the car's insurer, policy, driver and insured person.
    void LoadCarInfo(int carId) override;

    QAction* tbRecast = nullptr; // 提取

private:
    bool isInsurance() const { return BillType == 254; }
    void tell(const QString& text, int focusTag = 0);
    void reload();
};

class TfrmBill_QX_Repay : public TfrmRepairOrder_QX {
    Q_OBJECT
public:
    explicit TfrmBill_QX_Repay(QWidget* parent = nullptr);
    // The customer's code, name, contact and phones and the car type are shown only.
    void SetBillReadOnly(bool readOnly) override;

    bool LoadBill(int billId, int billType, QChar mode) override;
    bool SaveBill() override;
    bool CheckAllGrids() override;
    void ClearGrid(int kind) override;
    void LoadGrid(int kind) override;
    // The charges page from the master record: the charge grid by payer and kind with its totals,
    // the summary labels and the two lists of the detail view.
    void ShowRepayCharges();
    // A row of the settlement list selected: the row selected before goes into its master field.
    void ChargeGridSelectCell(int row);
    bool SaveRepayCharges();

    QAction* tbRecast = nullptr;
    TStringExGrid* ChargeGrid = nullptr;  // kind 10, rows C, I, W, P and the totals
    TStringExGrid* ChargeGrid1 = nullptr; // every charge, read-only
    TStringExGrid* ChargeGrid2 = nullptr; // the settlement data, editable
    QFrame *pnCharge1 = nullptr, *pnCharge2 = nullptr;
    QPushButton* btCharge = nullptr;
    QLabel* label(const char* name) const;
    int ChargeEditRow = 0;
    // 打印: the print menu with "费用信息", built before each run from the charges page.
    TPrintPopupMenu* PrintPopupMenu = nullptr;
    std::unique_ptr<TPrintTable> ChargePrint;
    ~TfrmBill_QX_Repay() override;
};

// "费用信息" of a reimbursement order: the 24 charges by payer (客账, 保险, 索赔, 内部) and kind as
// its charge grid shows them, the settlement labels' values, and the texts.
std::unique_ptr<TPrintTable> BuildRepayPrintSet_QX(const TStringExGrid& chargeGrid, const QObject& labels);

// The charge grid of the orders (kind 10): rows C, I, W, P and the totals, columns labour, parts,
// outside purchase, material, outside processing, other and the row total.
struct TRepairChargeSums {
    double payers[4] = {}, kinds[6] = {}, all = 0;
};
void PrepareChargeGrid_QX(TStringExGrid* grid);
// The settlement labels of a charges page (lblSumTo, lblTotal, ...) among `owner`'s children;
// the quick order's 合计金额 also leaves out the customer's share of the insurance account.
void ShowChargeLabels_QX(QObject* owner, const TBillMasterRecord& master, bool insuranceShareInSum);
TRepairChargeSums FillChargeGrid_QX(TStringExGrid* grid, const TBillMasterRecord& master);

// `ConfirmClaimBill`: the confirmation dialog of a claim (mode 0 confirm, 1 reject); true when the
// server took it.
bool ConfirmClaimBill(int billId, int billType, const TBillMasterRecord& master, int mode);
TfrmRepairOrder_QX* CreateClaimWindow(int billType);
