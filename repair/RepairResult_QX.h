#pragma once
// The auto-repair forms judge a server result code here: its fixed message, and whether to go on.
#include <QString>

// True for 0 and -108 (after its message); -109 is silent and false; a code of the table shows
// its message; any other code goes to the posting error messages.
bool ShowBillResultMessageQX(int code);
// The repair posting codes -307..-300 get the table's messages, the rest the posting errors
// with the detail values the failed call returned.
void ShowPostError_QX(int code, const QString& goodsId, const QString& partnerId, const QString& warehouseId,
                      const QString& fifth);
// The message of a code in the auto-repair table; empty when the table has none.
QString RepairResultText(int code);
// Why a record list's delete was refused (-1 .. -5 of the delete methods); empty for any other code.
QString RepairDeleteRefusalText(int code);
