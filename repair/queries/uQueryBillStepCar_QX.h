#pragma once
// The repair orders of one type waiting at one workflow step (quotes, completed, settled, paid),
// opened from the menus, or modally by a repair-order window's 打开 to choose an order.
#include "repair/queries/uBaseSimpleQueryForm_QX.h"

class TfrmQueryBillStepCar_QX : public TfrmBaseSimpleQueryForm_QX {
    Q_OBJECT
public:
    explicit TfrmQueryBillStepCar_QX(QWidget* parent = nullptr);
    int ListStep = 0;
    int ListBillType = 251;
    bool PickMode = false;
    bool Picked = false;

    void DefineColumns() override;
    bool LoadData() override;
    // The step column by its name; the row's links from its record.
    bool FormatSimpleCell(int col, int row, const TField* field);
    void AfterFillSimpleRow(int row);
    void MainGridDblClick();
    void tbRefreshClick();
    // In pick mode: the current row is chosen and the list closes.
    void PickCurrentRow();
};

// The bill id of the order chosen in pick mode, else 0.
int ShowRepairBillsByStep(int rightNo, int billType, int step, bool pick);
// The window the last call opened (an MDI child), for its caller's tests.
TfrmQueryBillStepCar_QX* LastRepairStepList();
