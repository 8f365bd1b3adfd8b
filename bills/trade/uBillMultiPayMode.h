#pragma once
// The multi-account payment dialog 多账户支付方式: every payment account a bill may use, with
// the amounts of the caller's pay grid, typed amounts written back into that grid. The pay grid
// keeps one row per account from row 1: column 1 the account SelfID (also column 1 of its link
// grid), column 2 the amount text, column 3 the account name.
#include "forms/BaseEditForm.h"

class QPushButton;
class TClientDataSet;
class TStringExGrid;

class TfrmBillMultiPayMode : public TfrmBaseEditForm {
    Q_OBJECT
public:
    explicit TfrmBillMultiPayMode(QWidget* parent = nullptr);
    ~TfrmBillMultiPayMode() override;

    // Columns: 0 行号, 1 账户编号, 2 账户名称, 3 支付金额; link column 1 the SelfID.
    TStringExGrid* MainGrid = nullptr;
    QPushButton* bbYes = nullptr;    // 确定
    QPushButton* bbCancel = nullptr; // 取消

    void SetEditable(bool editable);
    // The allowed accounts of the kind into the dialog grid, with the pay grid's amounts.
    void LoadMultiPayAccounts(int accountKind, const TStringExGrid& payGrid);
    // Every listed account back into the pay grid; `shown` tells how the dialog ended.
    void StoreMultiPayAccounts(TStringExGrid& payGrid, bool shown) const;
    int AccountCount() const { return m_accounts; }

private:
    int m_accounts = 0;
};

// Account kinds: 0 cash and bank, 1 advance receipts, 2 advance payments, 3 the sales side
// (cash, bank, advance receipts), 4 the purchase side (cash, bank, advance payments).
// Edits the split of `payGrid`; true when confirmed or not shown, and only then is the grid
// changed.
bool EditBillMultiPay(int accountKind, bool editable, bool show, TStringExGrid& payGrid);
// The SQL condition on SelfID for the account classes of the kind; empty for another kind.
QString GetPayAccountFilter(int accountKind);
