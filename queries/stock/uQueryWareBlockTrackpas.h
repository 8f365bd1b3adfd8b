#pragma once
// TfrmQueryWareBlockTrack (库存商品批次跟踪): one batch of one goods through the purchase and
// sales bills that moved it in a period, with the goods' stock in a warehouse.
#include "forms/BaseQueryForm.h"

class QAction;
class QLabel;

class TfrmQueryWareBlockTrack : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmQueryWareBlockTrack(QWidget* parent = nullptr);

    QString WareID, WareName, ProduceDate, BlockNumber, GermNumber, InspectNO;
    QLabel *lblWare, *lblJobNumber, *lblStock, *lblQuantity;
    QAction *tbEdit, *tbStock, *tbQuery;

    void DefineColumns() override;
    bool LoadData() override;
    void AfterFillGrid() override;
    void OpenRow() override;
    void RefreshMessage() override;

    // The period and the filter; false when either is cancelled.
    bool AskConditions();
    void tbEditClick();
    void tbStockClick();
    void tbQueryClick();
    // The goods' stock in the warehouse.
    double StockIn(const QString& stockId);

private:
    void loadAndSay();
};

void ShowWareBlockTrack(int rightNo, const QString& focusGoodsId);
