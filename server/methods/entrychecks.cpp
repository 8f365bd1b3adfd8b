// The server side of the bill entry aids: the goods behind a scanned UDI code.
#include "server/methods/EntryChecks.h"

#include "server/store/Db.h"

#include <sqlite3.h>

namespace server::entrychecks {

QStringList udiCodeWares(sqlite3* h, const QString& code)
{
    QStringList ids;
    const QString scanned = code.trimmed();
    if (scanned.isEmpty())
        return ids;
    // SUBSTR is 1-based like the rule's first positions; a rule without a goods-code element
    // names no goods.
    store::Stmt s(h, QStringLiteral(
                         "SELECT DISTINCT t.SelfID FROM AAAACIL r JOIN AAAAAFT t ON t.UDIBarCodeID = r.IndexID "
                         "WHERE IFNULL(r.WareCodeB, 0) > 0 AND IFNULL(r.WareCodeE, 0) > 0 "
                         "AND (IFNULL(r.CodeLength, 0) = 0 OR r.CodeLength = LENGTH(?1)) "
                         "AND IFNULL(t.deleted, 0) = 0 AND IFNULL(t.NodeSum, 0) = 0 "
                         "AND SUBSTR(?1, r.WareCodeB, r.WareCodeE) <> '' "
                         "AND (t.BarCode = SUBSTR(?1, r.WareCodeB, r.WareCodeE) "
                         "OR t.CodeName = SUBSTR(?1, r.WareCodeB, r.WareCodeE)) LIMIT 2"));
    s.bindAll({scanned});
    while (s.step())
        ids.append(s.text(0));
    return ids;
}

} // namespace server::entrychecks
