/*
 * Wraps two numbered server calls for the retail back office, each sent under the session's user
 * ID: one fills a client dataset with bills, the other settles them and returns its outcome by
 * value. Both turn a ServerCallError into -1, so callers test a code and need no handler.
 */
#include "retail/settlement/RetailSettleCalls.h"

#include "core/login/LoginContext.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"

namespace ycb::retailsettle {

int SrvListRetailBills(const QString& companyId, const QString& start, const QString& end, const QString& operatorFilter,
                       bool withSettled, TClientDataSet& into)
{
    return PullPrepared(into, QStringLiteral("QueryProvider"), [&] {
        try {
            return ResultCode(CallServer(1138, {GetUserID(), companyId, start, end, operatorFilter, 1, withSettled, 0}));
        } catch (const ServerCallError&) {
            return -1;
        }
    });
}

SettleOutcome SrvRetailSettlement(const QString& companyId, const QString& start, const QString& end, const SettleOptions& o,
                                  bool right590)
{
    SettleOutcome out;
    try {
        const QVariantList a = CallServer(1042, {GetUserID(), companyId, start, end, o.dateMode, o.setDate, o.stockMode, o.transMode,
                                                 o.mergeMode, o.saveMode, right590 ? 1 : 0, QString(), QString(), QString(), QString(), 0});
        out.code = ResultCode(a);
        // Positions 11 to 14 are the four empty strings sent above, read back from the reply. A
        // shorter reply gives empty texts.
        out.goods = a.value(11).toString();
        out.partner = a.value(12).toString();
        out.account = a.value(13).toString();
        out.warehouse = a.value(14).toString();
    } catch (const ServerCallError&) {
        out.code = -1;
    }
    return out;
}

} // namespace ycb::retailsettle
