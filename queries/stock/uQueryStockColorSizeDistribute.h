#pragma once
// TfrmQueryStockColorSizeDistribute: the second goods distribution table (商品库存分布表II): the
// stock of every goods per colour and size, one row each, with one quantity column per warehouse
// and their total.
#include "forms/BaseQueryForm.h"
#include "queries/stock/StockCalls.h"

class TfrmQueryStockColorSizeDistribute : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmQueryStockColorSizeDistribute(QWidget* parent = nullptr);

    enum : int { cRowNo, cCode, cName, cStandard, cModel, cArea, cBarcode, cRetail, cPrep1, cInto, cColor, cSize, cTotal, cFirstStock };

    QChar Kind = QLatin1Char('P');
    TStockSearch Search;
    QStringList StockFields; // the quantity fields, one per warehouse column

    void SetupQueryGrid() override;
    bool LoadData() override;
    int FillGrid() override;
    void RefreshMessage() override;
    QString CurrentSelfID() const;
    void tbDetailClick();
    void tbQueryClick();
};

TfrmQueryStockColorSizeDistribute* ShowStockColorSizeDistribute(int rightNo, QChar kind, const QString& focusGoodsId);
