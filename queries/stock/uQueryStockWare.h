#pragma once
// TfrmQueryStockWare: the stock status report (库存状况表) of every goods by class, warehouse,
// position and company, now ('K') or at the end of a chosen day ('H'), with the stock valued at
// a price the user chooses; from a goods row it opens the goods' distribution, batches, serial
// numbers, ledger, memo and analysis.
#include "forms/BaseQueryForm.h"
#include "queries/stock/StockCalls.h"

class QAction;
class QComboBox;
class QLabel;

// Design columns of the report's grid.
enum TStockWareCol : int {
    swRowNo = 0, swCode, swName, swStandard, swWareType, swBrand, swArea, swManufacture, swPosition, swBarCode,
    swUnitName, swUnitRelation, swQuantity, swMixedQty, swReferQty, swPrice, swAmount, swRetailPrice,
    swRetailAmount, swColCount
};

// Link columns the report fills (the others stay empty).
enum TStockWareLink : int {
    slRecNo = 0, slSelfID = 1, slIndexID = 2, slNodeSum = 19, slCostingMode = 20, slParentID = 21,
    slWarningDown = 22, slLinkCount = 23
};

class TfrmQueryStockWare : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmQueryStockWare(QWidget* parent = nullptr);
    ~TfrmQueryStockWare() override;

    QLabel* lblStockTitle;
    QLabel* lblStock;
    QLabel* lblPositionTitle;
    QLabel* lblPosition;
    QLabel* lblHint;
    QComboBox* cbDisplayZero;
    QAction* tbDist1;
    QAction* tbDist2;

    // ---- state
    QChar Mode = QLatin1Char('K');
    bool AllStockFlag = true;
    QString StockID = QStringLiteral("%");
    QString PositionID;
    QString HistoryDate;
    int PriceMode = 1;
    TStockSearch Search;
    // True when the opening stopped by closing the window (the warehouse choice was cancelled).
    bool ClosedAtOpening = false;

    // The price mode's column caption, price field and amount field; empty outside 1 to 6.
    static QString PriceCaption(int mode);
    static QString PriceField(int mode);
    static QString AmountField(int mode);
    QString PositionWord() const;

    // ---- hooks
    void DefineColumns() override;
    void BuildGrid() override;
    bool AskQueryCondition() override;
    void ApplyGridFilter() override;
    bool LoadData() override;
    int FillGrid() override;
    void AfterFillRow(int row, const QString& unitName, double rate) override;
    bool CanOpenRow() override;
    void OpenRowDetail() override;

    // ---- toolbar
    void tbDateClick();
    void tbStockClick();
    void tbClientClick();
    void tbDist1Click();
    void tbDist2Click();
    void tbJobClick();
    void tbPriceClick();
    void tbDetailClick();
    void tbMemoClick();
    void tbSerialNoClick();
    void tbColorSizeClick();
    void tbAnalyseClick();
    void tbQueryClick();
    void cbDisplayZeroChange();

    // The current row's goods ID (link column 1), blank on a class-less empty row.
    QString CurrentGoodsID() const;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    // Asks the warehouse; false when cancelled. The root counts as all warehouses.
    bool pickWarehouse();
    // The search box; true on 确定.
    bool askSearch();
    void savePriceMode();
    QString linkCell(int col) const;

    bool m_searchListMode = false;
    bool m_priceSaved = false;
};

// Opens the report as an MDI child (right 421 is tested by the caller). Mode 'K' current stock,
// 'H' history; a focus goods shows only that goods in list mode; code and name are preset as
// search texts. Returns the window, or null when the opening closed it.
TfrmQueryStockWare* ShowStockStatus(int rightNo, bool allStockFlag, QChar mode, const QString& focusGoodsId,
                                    const QString& goodsCode, const QString& goodsName);
