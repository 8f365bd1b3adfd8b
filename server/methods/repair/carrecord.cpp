// The car-repair record platform's acceptance of a repair order, kept on the order.
#include "server/core/Method.h"
#include "server/methods/MasterDataCommon.h"
#include "server/store/Db.h"

namespace server {

namespace {

constexpr int kLongestCostCode = 50;

// SrvMarkCarRecordUploaded: user, company, bill id, cost-list code, var result. 0 marked; -1 no
// such repair order or a bad code. Under the right of the order's bill type.
void markCarRecordUploaded(Call& c)
{
    md::requireExactArgs(c, 5, "SrvMarkCarRecordUploaded");
    c.requireOwnUser(0);
    store::Db& db = md::requireDb(c);
    const qint64 billId = c.integer(2);
    const QString code = c.text(3).trimmed();
    const QVariant type = store::scalar(
        db.handle(), QStringLiteral("SELECT B.BillType FROM AAAAABG B JOIN AAAABYW Y ON Y.STBillID = B.BillID WHERE B.BillID = ?"),
        {billId});
    if (!type.isValid() || code.isEmpty() || code.size() > kLongestCostCode)
        return c.setResult(-1);
    md::requireRight(c, type.toInt(), 1);
    store::Stmt up(db.handle(), QStringLiteral("UPDATE AAAABYW SET IsWWWUpload = 1, WWWNumber = ? WHERE STBillID = ?"));
    up.bindAll({code, billId});
    up.step();
    c.setResult(up.error().isEmpty() ? 0 : -1);
}

} // namespace

void registerCarRecordMethods()
{
    Registry::instance().add({0, QStringLiteral("SrvMarkCarRecordUploaded"), Access::Operator, Tx::Write, markCarRecordUploaded});
}

} // namespace server
