#pragma once
// The pinyin rebuild of master data (拼音重建设置).
#include <QtCore/QString>

// The dialog; true when a run finished and closed it.
bool BatchCreatePinYin();
// New codes for every record of a kind's table (only those whose code is the empty text with
// `emptyOnly`): read, computed here, written by the server in one transaction. The count written;
// ServerCallError when the server refuses.
int RebuildKind(const QString& table, bool emptyOnly);
