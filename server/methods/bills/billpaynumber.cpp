// ClearBillPayNumber: after an online payment was refunded, the stored bill forgets its payment
// number and keeps the refund note as its memo. Only a draft or an abolished bill may change so;
// a posted bill in force keeps the payment it was posted with.
#include "server/core/Method.h"
#include "server/store/Db.h"

#include <sqlite3.h>

namespace server {

namespace {

void clearBillPayNumber(Call& c)
{
    if (c.count() < 4)
        throw MethodError("malformed arguments: bill id, bill type, memo, var result expected");
    store::Stmt s(c.handle(), QStringLiteral("UPDATE AAAAABG SET NetPayNumber = '', Memo = ? WHERE BillID = ? AND BillType = ? "
                                             "AND (Draft = 1 OR Abolish IN ('T', '1'))"));
    s.bindAll({c.text(2), c.integer(0), c.integer(1)});
    s.step();
    if (!s.error().isEmpty()) {
        c.setResult(-1);
        return;
    }
    c.setResult(sqlite3_changes(c.handle()) > 0 ? 0 : -2);
}

} // namespace

void registerBillPayNumberMethods()
{
    Registry::instance().add({0, QStringLiteral("ClearBillPayNumber"), Access::Operator, Tx::Write, clearBillPayNumber});
}

} // namespace server
