#pragma once
// TfrmQueryShopAskAnaly: the head office's analysis of what its shops asked for (门店请货分析,
// right 565), sent back (门店退货分析, 578) or what customers ordered (采购需求分析, 583): one
// row per open line with the quantity still to allot, the head office's stock set against the
// first open line of each goods; the chosen lines become purchase orders, deliveries to shops,
// assisted orders or purchase returns (tbJobClick).
#include "forms/BaseQueryForm.h"

class QCheckBox;
class QComboBox;

// MainGrid columns by design index.
namespace shopask {
enum : int {
    RowNo, Chosen, Assist, Number, ShopCode, ShopName, StockName, WareCode, WareName, BarCode, Quantity, ToQuantity,
    TransQuantity, Balance, Allot, Price, OnRoad, Stock, BuyDate, ClientCode, ClientName, ColCount
};
// LinkGrid columns.
enum : int {
    lWareID = 1, lClientID = 3, lStockID = 4, lPositionID = 6, lShopID = 8, lBillType = 9, lBillID = 10, lBillDetailID = 11,
    lAskPrice = 12, lTaken = 13, lFigureLength = 14, lFigureWidth, lFigureHeight, lFigureColor, lFigureCustom1, lFigureCustom2,
    lMemo, lCount
};
} // namespace shopask

class TfrmQueryShopAskAnaly : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmQueryShopAskAnaly(QWidget* parent = nullptr);

    QLabel *lblTitle, *lblShop, *lblStock, *lblClient, *lblWare;
    QLabel* lblFilter;
    QComboBox* cbxFilter;
    QCheckBox* chkOrder;
    QLabel* lblOrderBillType;
    QComboBox* cbxOrderBillType;

    QString FromDate, ToDate, ShopID, StockID, ClientID, WareID, DesignatedStockID;

    // The server kind of the window's right.
    int Kind() const { return RightNo == 578 ? 1 : RightNo == 583 ? 2 : 0; }
    QString Title() const;
    void SetupQueryGrid() override;
    bool LoadData() override;
    bool ShowQueryData() override;
    void RefreshMessage() override;
    void OpenRow() override;

    // The opening sequence: false when the conditions were cancelled or the load failed (the
    // window is then closed).
    bool OpenAnalysis();
    void cbxFilterChange();
    void tbSelectClick(QAction* item);
    void tbQueryClick();
    void tbStockClick();
    // The generation of one kind: the clicked button among tbLog, tbJob, tbCheck, tbAnalyse.
    void tbJobClick(QAction* item);

    QString Cell(int col, int row) const;
    QString Link(int col, int row) const;
};

TfrmQueryShopAskAnaly* ShowShopAskAnalysis(int rightNo, const QString& parentClass);
