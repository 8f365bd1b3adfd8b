// The goods a scanned UDI code names, for the goods lookup of the bill rows (1327 mode 6).
#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

struct sqlite3;

namespace server::entrychecks {

// Every rule of AAAACIL whose code length fits (0 fits any) cuts its goods-code element out of
// `code`; a goods on that rule whose barcode or code is that element is a hit. At most two ids:
// one is an answer, two are not.
QStringList udiCodeWares(sqlite3* h, const QString& code);

} // namespace server::entrychecks
