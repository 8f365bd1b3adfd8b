#pragma once
// TfrmQueryConsignmentStockDetail: the consignment movements of one goods (or of every goods of a
// class) in a period, with the running quantity, amount and cost worked back from the balances
// the server gives for the period end; a row opens its bill.
#include "forms/BaseQueryForm.h"

class QComboBox;
class QLabel;

enum TConsignLedgerCol : int { clRowNo = 0, clCode, clName, clClient, clNumber, clQuantity, clReferQty, clQtyBalance, clReferBalance,
                               clAmount, clAmountBalance, clCost, clCostBalance, clColCount };

class TfrmQueryConsignmentStockDetail : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmQueryConsignmentStockDetail(QWidget* parent = nullptr);

    int Kind = 1;
    QString WareID, ClientID, CompanyID;
    bool CostShown = false;
    QLabel* EditWareInfoName = nullptr;
    QLabel* EditLift = nullptr; // 此前余量
    QComboBox* ComboBoxSet = nullptr;
    QAction* tbEdit = nullptr;

    void DefineColumns() override;
    void BuildGrid() override;
    bool LoadData() override;
    void ApplyGridFilter() override;
    void AfterFillRow(int row, const QString& unitName, double rate) override;
    void AfterFillGrid() override;
    void OpenRow() override;

    // 查看单据: the bill of the current row, read-only.
    void tbEditClick();
};

// Opens the ledger of `goodsId` (a class ID: its goods) for the kind "1", "4" or "5"; 1 when rows
// came and the window shows, 0 otherwise (the window is closed).
int ShowConsignmentStockDetail(int rightNo, const QString& kind, const QString& goodsId, const QString& clientId,
                               const QString& firstDate, const QString& lastDate, const QString& goodsName,
                               const QString& companyId);
