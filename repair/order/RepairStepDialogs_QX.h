#pragma once
// The step dialogs of a repair order: completion, settlement, the cashier, release and the choice
// after settlement. Each is modal, built and freed by its Show function, and returns true when
// the server took the step.
#include <QtCore/QString>

struct TBillMasterRecord;

// A management-charge item: the customer's charges it is taken on, and its rate in per cent (the
// whole base without a rate).
struct ManageCharge {
    QString name;
    bool parts = false, labour = false, extras = false, hasRate = false;
    double rate = 0;
};
double ManageChargeOf(const ManageCharge& charge, const TBillMasterRecord& master);

bool ShowBillCheckOver(int billId);
bool ShowBillSettle(int billId, const TBillMasterRecord& master);
bool ShowBillPay(int billId, int billType, TBillMasterRecord& master);
// 收银操作框II of the quick order: the customer's settlement charges and the payment, recorded,
// with the release, by one server call; true when the server took it. The master keeps the
// recomputed charges and due also when the dialog is cancelled.
bool ShowFreeBillOut(int billId, int billType, TBillMasterRecord& master);
// The order's charges by payer and kind as its lines stand, for an order not yet completed.
void LoadPayerCharges_QX(int billId, TBillMasterRecord& master);
// 订金录入: the customer's deposit on the order over one or several cash and bank accounts; true
// when it was recorded (the order then shows it as BookSumTo).
bool ShowBillBook(int billId, int billType, const TBillMasterRecord& master);
bool ShowBillOut(int billId, int billType, const TBillMasterRecord& master);
// The index of the chosen item: 0 cashier, 1 release (only when offered), else exit.
int ShowBillSettleSelect(bool releaseOffered);
