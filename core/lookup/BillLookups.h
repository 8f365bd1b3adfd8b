#pragma once
// Small questions about bills, accounts and partners: the voucher a bill produced, the expense
// bill that belongs to a bill, the fiscal years, the account of a system role, and for the
// pharmacy profiles whether a partner's licences are valid and a drug may be traded with it.
// A negative result code is the absence of an answer; none of these shows the result message.
#include <QtCore/QString>

namespace ycb {

// The voucher number of the accounting voucher made from the bill; 0 when there is none, when
// the account set keeps no vouchers or when the call fails.
int GetBillVoucherNo(qint64 billId);
// The bill ID of that voucher; 0 under the same conditions.
qint64 GetBillVoucherID(qint64 billId);
// The expense bill (type 173 or 174) that belongs to the bill.
bool FindLinkedFeeBill(qint64 billId, int& billType, qint64& feeBillId, QString& number);
// The fiscal years of the account set, each line ended by CR LF.
QString GetFiscalYearList();
// The account the server gives for a system role key; empty when none.
QString GetAccountIDByName(const QString& roleKey);
// The 36 role keys of the system accounts.
const QStringList& SystemAccountKeys();
// Fills the system account IDs from the server's system-account table (after login). A failed
// call changes nothing; keys without a row keep their earlier value.
void LoadSystemAccountIDs();

bool IsClientLicenceExpired(const QString& clientId);
// Shows the first expired certificate ("提示", button "myok") and returns true; false when none
// has expired.
bool CheckClientCertificates(const QString& clientId);
bool IsClientProtocolExpired(const QString& clientId);
// Good-supply-practice questions of the pharmacy profiles ("YY", "YX"); any other profile gets
// the answer that lets a bill pass, without a query.
// False, after the message of the first expired certificate (registration, approval, GMP in
// that order), while option 204 is on.
bool CheckWareCertificates(const QString& wareId);
bool IsRecipeSaleWare(const QString& wareId);
bool IsPhysicianEmployee(const QString& employeeId);
bool IsRealNameWare(const QString& wareId);
// With option 203: the customer lacks first-business approval and the goods needs it (a GSP
// attribute other than 00006).
bool IsClientFirstCheckMissing(const QString& clientId, const QString& wareId);
// With option 204: the goods' own first-business approval; a failed read lets it pass.
bool IsWareFirstChecked(const QString& wareId);
// Class "Ⅰ类"/"I类" is always in scope; otherwise the code must start with one of the
// comma-separated scope items.
bool IsInSaleScope(const QString& manageClass, const QString& drugClassCode, const QString& scopeList);
// A partner licensed for a drug class covers its sub-classes.
bool HasClientDrugClass(const QString& clientId, const QString& drugClassId);
// 0 allowed, -1 outside the company's business scope, -2 outside the partner's drug classes.
int CheckDrugBusinessScope(const QString& clientId, const QString& wareId, int billType);

} // namespace ycb
