#pragma once
// The auto-repair edition's bill opener. It takes the place of the standard opener in the bill
// framework's two opener slots: the store mode also opens the repair orders, the view letters
// all become a plain view, an existing bill opens in the auto-parts form of its family, and the
// five repair-order types go to their own windows.
#include "bills/framework/BillOpener.h"

#include <functional>

class QObject;

// True for the repair-order types 251 to 255.
bool IsQXBillType(int billType);

// A repair-order window opener: bill type, bill ID (0 new), action letter ('E', 'T' or 'I').
using RepairBillOpener = std::function<void(int billType, int billId, QChar action,
                                            const ycb::bills::BillChangeCallback& onChange)>;
// The repair-order windows register here; an empty opener takes the registration back.
void RegisterRepairBillOpener(int billType, RepairBillOpener opener);
bool HasRepairBillOpener(int billType);

// The auto-parts form of a family (variant 1); a family without one opens its standard form.
void RegisterPartsVariantOpener(ycb::bills::BillFamily family, ycb::bills::FamilyOpener opener);

// True when the checks passed and the bill was handed on (a type without a window opens
// nothing and still passes); false after a refusal it has reported.
bool OpenBillByType_QX(QObject* owner, int billType, int billId, QChar modeLetter, QChar action, int variant,
                       const ycb::bills::BillChangeCallback& onChange);
// A new bill of the type: false at once for a type of 0 or less.
bool OpenNewBill_QX(QObject* owner, int billType, int variant);

// Puts OpenNewBill_QX and OpenBillByType_QX in the framework's opener slots.
void InstallRepairBillOpener();
