#pragma once
// The repair-item lines of the orders in the workshop with their workers, hours and progress,
// for all cars or one.
#include "repair/queries/uBaseSimpleQueryForm_QX.h"

class TfrmQueryInFactoryItem_QX : public TfrmBaseSimpleQueryForm_QX {
    Q_OBJECT
public:
    explicit TfrmQueryInFactoryItem_QX(QWidget* parent = nullptr);
    int FilterCarID = 0;

    void DefineColumns() override;
    void ResetFilter() override;
    bool LoadData() override;
};

TfrmQueryInFactoryItem_QX* ShowInFactoryItems(int rightNo, int carId);
