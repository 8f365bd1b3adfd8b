#include "repair/workshop/Bill_QP_Retail.h"

void OpenRetailBill_QP(int billType, int billId, QChar action, QChar state, const RetailChangeCallback& onChange)
{
    // The till takes its operator from the login, as every till does.
    RunRetailBill(new TfrmBill_QP_Retail, billType, billId, action, state, onChange);
}
