#pragma once
// TfrmMoreUnitQtyInput (多单位数量录入): a quantity typed per unit of a goods (the base unit and
// up to three auxiliary units), optionally with a price for one of them; hands back the total in
// base units and the price per base unit.
#include "forms/BaseForm.h"

class QLabel;
class QPushButton;
class TStringExGrid;

class TfrmMoreUnitQtyInput : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TfrmMoreUnitQtyInput(QWidget* parent = nullptr);

    // Columns: 0 单位类型, 1 单位名称, 2 单位关系, 3 数量, 4 单价; rows 1..4, link column 1 the unit ID.
    TStringExGrid* MainGrid = nullptr;
    QLabel* edtSumQty = nullptr;
    QPushButton *bbYes = nullptr, *bbCancel = nullptr;

    int BillType = 0;
    QString WareID, ClientID, UnitID;
    double SumQty = 0;   // in base units
    double BasePrice = 0; // per base unit

    // The goods' units with their last prices, then the line's quantity and price in its unit's row.
    void LoadUnits(double quantity, double price);
    // Total and price per base unit from the grid.
    void Recompute();
    // Leaving a cell: a price keeps to its own row.
    void LeaveCell(int col, int row);

private:
    void writeLastPrice(int row);
};

// True when confirmed; then quantity is the total in base units and price the price per base
// unit. Otherwise both stay as they were.
bool InputMoreUnitQty(int billType, const QString& wareId, const QString& clientId, const QString& unitId,
                      double& quantity, double& price);
