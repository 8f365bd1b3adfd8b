#pragma once
// The repair items of a car's previous visits, N visits back from an order (1 to 8).
#include "repair/queries/uBaseSimpleQueryForm_QX.h"

class QLineEdit;
class QSpinBox;

class TfrmQueryHisRepair : public TfrmBaseQueryForm_QX {
    Q_OBJECT
public:
    explicit TfrmQueryHisRepair(QWidget* parent = nullptr);
    int HistoryBillID = 0;
    bool HistoryLoaded = false;
    QSpinBox* UpDown_Decimal;
    QLineEdit* Edit_Decimal;

    // True when at least one line came.
    bool LoadHistory();

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

TfrmQueryHisRepair* ShowRepairItemHistory(int rightNo, int billId);
