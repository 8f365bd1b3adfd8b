#pragma once
// The stored bill forgets its online payment number after a refund and keeps the refund note
// as its memo (drafts and abolished bills only; the server refuses the rest).
#include <QtCore/QString>

// 0 when the bill was changed, negative when nothing was (no such draft or abolished bill).
int ClearBillPayNumber(int billId, int billType, const QString& memo);

// The print count and the summary of a stored bill (in the bill or the order index); a negative
// id names the same bill, 0 none. 0 when written, negative when not (no such bill, no right to
// the bill type, a summary over 200 characters).
int SetBillPrintCount(int billId, int billType, int count);
int SetBillSummary(int billId, int billType, const QString& text);
