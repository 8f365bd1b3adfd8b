#pragma once
// The repair-order windows of types 251 to 255 on the common base: each type's header fields
// and detail pages, the car picked into the header, and the create function the bill opener
// calls for these types.
#include "repair/order/BaseBillForm_QX.h"

#include <functional>

class TfrmRepairOrder_QX : public TfrmBaseBillForm_QX {
    Q_OBJECT
public:
    explicit TfrmRepairOrder_QX(int billType, QWidget* parent = nullptr);

    void AssignGrids() override;
    void LoadCarInfo(int carId) override;

private:
    std::array<TStringExGrid*, kGridSlots> m_grids{};
};

// Creates the window of the type and loads the order (bill id 0: a new one, then in edit state
// unless `action` is a view). The window when it shows the order, else null (it has closed).
TfrmRepairOrder_QX* OpenRepairBill(int billType, int billId, QChar action, const std::function<void()>& onChange = {});
// Registers OpenRepairBill for the five types with the auto-repair bill opener.
void InstallRepairOrderWindows();
