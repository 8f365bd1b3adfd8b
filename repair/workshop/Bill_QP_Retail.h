#pragma once
// The auto-parts till: the retail till under its own class, opened by the auto-repair bill
// opener for the auto-parts retail items.
#include "retail/till/uBill_PosRetail.h"

class TfrmBill_QP_Retail : public TfrmBillPosRetail {
    Q_OBJECT
public:
    using TfrmBillPosRetail::TfrmBillPosRetail;
};

// Runs the auto-parts till modally for a bill (117 or 118) and frees it; the letters as
// OpenRetailBill takes them.
void OpenRetailBill_QP(int billType, int billId, QChar action, QChar state, const RetailChangeCallback& onChange = {});
