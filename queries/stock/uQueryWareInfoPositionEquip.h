#pragma once
// TfrmQueryWareInfoPositionEquip: the stock of one goods in every position of a warehouse,
// along the position class tree (库存商品货位分布表).
#include "queries/stock/uQueryStockWareInfoEquip.h"

class TfrmQueryWareInfoPositionEquip : public TfrmWareStockTree {
    Q_OBJECT
public:
    explicit TfrmQueryWareInfoPositionEquip(QWidget* parent = nullptr);
    QString StockID;
    bool LoadStock();
};

// The modal per-position stock of one goods in `stockId` ("%" or empty: all warehouses).
void ShowWareStockByPosition(const QString& stockId, const QString& goodsId, const QString& goodsName,
                             const QString& modeText, const QString& classText, const QString& companyId);
