#pragma once
// Bill-level functions of the repair bills: a reimbursement, warranty claim or insurance claim
// extracted from a repair or quick order the user picks, a car's file data for printing, a
// repair bill's step, and two small predicates of the order windows' menus.
#include <QString>
#include <memory>

class TClientDataSet;

// `editTag` is the double-clicked header edit: 1069 insurance claim, 1085 warranty claim, any
// other a reimbursement; `typedNumber` searches the picker (blank: orders not yet extracted for
// that payer). The new bill's id, 0 when nothing was created.
int ExtractRepairBill_QX(int editTag, const QString& typedNumber);
// One record of the car's file data (empty fields for an unknown car); empty after a failed read.
std::unique_ptr<TClientDataSet> LoadCarPrintData_QX(int carId);
// The stored step of the repair bill of that type; 0 when it cannot be read.
int GetBillStep_QX(int billId, int billType);
bool IsRepairBillWareKind(int billType, QChar kind);
int GetHeaderLabelTag_QX(int tag);
