#pragma once
// TfrmQueryOrderStockRep: two reports on one window, told apart by the right it was opened
// with: the virtual stock (虚拟库存状况: stock, drafts, open orders, the saleable quantity and a
// formula of the user's own, with optional warehouse columns) and the sales discount statistics
// (销售折扣统计: per goods for a period the amounts before and after discount, tax, cost,
// profit and the shares).
#include "forms/BaseQueryForm.h"

class QComboBox;
class QLabel;

class TfrmQueryOrderStockRep : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmQueryOrderStockRep(QWidget* parent = nullptr);

    static const QStringList& FormulaTerms();
    static QString DefaultFormula();

    QComboBox* cbxShowAll;
    QLabel *lab_dw, *lab_zy, *lab_ck, *lab_sp;
    int ReportMode = 1; // 1 virtual stock, 2 sales discount
    int DistCount = 0;  // warehouse columns inserted by 库存分布
    QStringList DistNames;
    QString Formula;
    QString FromDate, ToDate;
    QString GoodsID, PartnerID, EmployeeID, DepartmentID, StockID, InStockID;

    bool IsVirtual() const { return RightNo == 444; }
    void SetupQueryGrid() override;
    bool ShowQueryData() override;
    void RefreshMessage() override;
    void FillVirtualStock();
    void FillSalesDiscount();
    void ComputeFormulaColumn();
    void FillFilterLabels();
    bool AskDiscountConditions();
    void tbEditClick();
    void tbDistributionClick();
    void tbQueryClick();

private:
    int col(int base) const { return base + DistCount; }
};

TfrmQueryOrderStockRep* ShowVirtualStock(int rightNo, const QString& focusGoodsId);
TfrmQueryOrderStockRep* ShowSaleDiscountStat(int rightNo, const QString& focusId);
