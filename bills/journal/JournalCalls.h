#pragma once
// The typed server calls of the journal; each answers the method's result code.
#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QVariantList>

struct TPostedBillHeader;
class TClientDataSet;

namespace ycb::journal {

// (1111) a new draft of the posted bill; its ID, or a negative code.
int SrvCopyBillToDraft(int billId);
// (1037) the red reversal of a posted bill in the chosen company; `goods` gets the goods a
// refusal is about.
int SrvRedReverseBill(const QString& companyId, int billId, QString& goods);
// (1047) an order completed by hand.
int SrvSetBillOver(int billId);
// (1062) a stored order removed.
int SrvDeleteOrderBill(int billId);
// (1036) the corrected header of a posted bill.
int SrvEditBillMaster(int billId, const TPostedBillHeader& h);
// The summary of a posted bill.
int SrvSetPostedSummary(int billId, int billType, const QString& text);
// (1030) a posted bill into the accounting package; (1299) the bills of a type (0 every type) in
// a period. `message` gets the text to show; both throw when no package is connected.
int SrvTransferBillToAccounting(int billId, QString& message);
int SrvTransferPeriodToAccounting(int billType, const QString& firstDate, const QString& lastDate, QString& message);

// (1114) the first `first` rows of the posted-bill list of `conditions` (those of
// SrvQueryBillList) into `into`; `listed` gets the rows of the whole list and `marks` what the
// journal shows of each before it is read (13 bytes a row: bill type, red mark, amount).
int SrvQueryBillListFirst(TClientDataSet& into, const QString& companyId, const QVariantList& conditions, int first,
                          int& listed, QByteArray& marks);

} // namespace ycb::journal
