#pragma once
// Typed server calls of the retail till. The master, lines and bill numbers go through the
// trading bills' calls; these are the till's own.
#include <QtCore/QString>

class TClientDataSet;

namespace ycb::retail {

// 1139: the header of a stored till bill on VchProvider; negative when it is gone.
int SrvLoadRetailBillHeader(qint64 billId, TClientDataSet& into);
// 1093 with <BILL_RETAIL>: its goods and money lines, by BillDetailID.
int SrvLoadRetailBillLines(qint64 billId, TClientDataSet& into);
// 3052: completes a till bill kept as a retail bill once its lines are sent.
int SrvCompleteRetailBill(int billType, qint64 billId);
// 1046: the card effects of a completed till bill.
int SrvPostRetailBill(qint64 billId, int billType);
// 1059: discards a half-sent or parked till bill.
int SrvDeleteRetailBill(qint64 billId);
// After a union refund a parked till bill forgets its pay number and takes `summary`; 0 done,
// negative when no parked bill of this operator matches.
int ClearTillPayNumber(qint64 billId, int billType, const QString& summary);

// 1199: the caller's parked bills (state 4) or the completed bills (state 0, operator "%" for
// all) of a till type dated in the range, on QueryProvider.
int SrvLoadParkedRetailBills(const QString& operatorFilter, int state, int billType, const QString& from, const QString& to,
                             TClientDataSet& into);

// 1123 with 1: above 0 when the goods must be sold with the buyer's real-name register.
int SrvCheckRealNameWare(const QString& stockId, const QString& wareId, const QString& businessDate);

} // namespace ycb::retail
