#include "chain/ChainCalls.h"

#include "core/login/LoginContext.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"

namespace ycb::chain {

int SrvShopAskAnalysis(const QString& companyId, int kind, const QString& designatedStock, const QString& fromDate,
                       const QString& toDate, const QString& shopId, const QString& stockId, const QString& supplierId,
                       const QString& wareId, TClientDataSet& into)
{
    return PullPrepared(AttachToServer(into), QStringLiteral("QueryProvider"), [&] {
        return ResultCode(CallServer(1315, {GetUserID(), companyId, kind, designatedStock, fromDate, toDate, shopId, stockId,
                                            supplierId, wareId, 0}));
    });
}

int SrvShopRegister(int operation, const QString& name, const QString& selfId, const QString& parentClass, TClientDataSet* into)
{
    const auto call = [&] {
        return ResultCode(CallServer(1014, {GetUserID(), GetCompanyID(), operation, name, selfId, parentClass, QString(), 0}));
    };
    return into ? PullPrepared(AttachToServer(*into), QStringLiteral("QueryProvider"), call) : call();
}

int SrvLoadShopData(const QString& shopId)
{
    return ResultCode(CallServer(1278, {GetUserID(), GetCompanyID(), QString(), QStringLiteral("z"), shopId, 0}));
}

} // namespace ycb::chain
