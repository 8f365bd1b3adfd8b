#pragma once
// The general failure codes of the numbered server methods and the fixed message of each.
#include <QtCore/QString>

// The message shown for a negative code: the table's row, the generic text with the code for
// any other negative code, empty for 0 or more and for -109 (failed without a message).
QString ResultCodeText(int code);
// Shows the code's message in the message box ("提示信息", "myok"). True tells the caller to go
// on: codes of 0 or more, and -108 after its message.
bool ShowResultCodeMessage(int code);
