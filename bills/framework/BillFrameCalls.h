#pragma once
// Typed calls of the server methods the base bill form uses: bill numbers, navigation over the
// stored bills, the edit lock, loading a stored bill and discarding a partly saved one.
#include "bills/framework/PostErrors.h"

#include <QtCore/QString>
#include <QtCore/QVariant>

class TClientDataSet;

namespace ycb::bills::frame {

// The workstation's bill-number prefix (parameter BillNumberFrontNum: 1 the ini MachineNumber,
// 2 the last IP octet as three digits, else empty).
QString BillNumberPrefix();
// The quoted prefix and the type's number pattern (table AAAAABQ); empty without a pattern.
QString BillNumberFormat(int billType);

// 1084 with the session's user and company. Operations: 1 is `number` taken ("yes"),
// 2 the last counter of the type, 3 the date of the last posting ("YYYY-MM-DD" or empty),
// 4 rebuild the counter. The var result comes back as sent by the server.
QVariant SrvBillNumber(const QString& prefix, int operation, int billType, const QString& kind,
                       const QString& number);
// Operation 2 as a counter; no counter counts as 0.
int LastBillCounter(const QString& prefix, int billType);

enum class FindDirection : int { Next = 0, Previous = 1, Exactly = 2 };
enum class FindKind : int { Drafts = 1, Posted = 2 };
// 1067 operation 5 with multi-level audit: the signatures of the bill the window held (0 when
// none) carried to the bill just saved for posting. Its answer (or refusal) does not stop the post.
void SrvBillAuditCarry(int previousBillId, int newBillId);
// 1067 operation 4 with multi-level audit: the operator signs level 1 of the draft just saved
// (`draftId` as the window sends it, the sales windows with a minus sign). Its answer (or
// refusal) does not stop the save.
void SrvBillAuditDraft(int billType, int draftId);

// 1075: the neighbouring stored bill of the type, or 0. `billId` 0 (a new bill) is sent as
// 99999999. `operatorFilter` is "00000" for every operator's bills, else the user's own ID.
int SrvFindBill(int billType, FindDirection direction, int billId, const QString& operatorFilter,
                FindKind kind);

// 3392 operation "L": takes the edit lock of a stored bill under the window's key. 0 when taken;
// -2 when another operator's window holds the bill (`holderName` names the operator).
int TakeBillEditLock(int editLockId, int billType, int billId, QString& holderName);
// 3392 operation "B": gives the edit-lock id up; the result is not examined.
void ReleaseBillEditLock(int editLockId, int billType);

// 1092 and 1093 into `into` from VchProvider; the result codes.
int LoadBillMaster(int billId, TClientDataSet& into);
int LoadBillLines(const QString& tableTag, int billId, TClientDataSet& into);

// Discards a partly saved bill: 1054 (draft or goods bill), 1062 (order), 1059 (retail).
int DeleteDraft(int billId, int billType);
int DeleteOrderBill(int billId);
int DeleteRetailBill(int billId);
// The call `how` names; false when a draft's 1054 failed (refused or lost), leaving it stored.
// The order and retail calls' answers are not examined.
Discarded DiscardPartlySaved(SaveDiscard how, int billType, int billId);

} // namespace ycb::bills::frame
