#pragma once
// TfrmQueryPositionWareDetail: the goods stored at one cell of a warehouse's shelf grid, with
// their positions, quantities and amounts; 全部明细 widens it to every position of the company.
#include "forms/BaseQueryForm.h"

class TfrmQueryPositionWareDetail : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmQueryPositionWareDetail(QWidget* parent = nullptr);

    enum : int { cRowNo, cPosCode, cPosName, cWareCode, cWareName, cQuantity, cAmount, cPlace, cStock, cColCount };

    int X = 0, Y = 0;
    QString StockID;
    bool AllPositions = false;
    QAction* tbDetail;

    void RefreshMessage() override;
    void tbDetailClick();
};

// The goods at column `x`, row `y` of the warehouse's grid, the company selected in its combo.
TfrmQueryPositionWareDetail* ShowPositionWareDetail(int x, int y, const QString& stockId, const QString& companyId);
