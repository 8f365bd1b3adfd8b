#pragma once
// The stored bill forgets its online payment number after a refund and keeps the refund note
// as its memo (drafts and abolished bills only; the server refuses the rest).
#include <QtCore/QString>

// 0 when the bill was changed, negative when nothing was (no such draft or abolished bill).
int ClearBillPayNumber(int billId, int billType, const QString& memo);
