#include "bills/stocktake/StocktakeCalls.h"

#include "core/login/LoginContext.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"

namespace ycb::stocktake {

int SrvSaveCheckRow(const TCheckRowValues& r)
{
    return ResultCode(CallServer(1013, {GetUserID(), GetCompanyID(), r.personId, r.stockId, r.positionId, r.wareId, r.counted,
                                        r.referCounted, r.wareOrder, r.costingMode, r.checkDate, r.book, r.referBook, r.updateTag,
                                        r.blockNumber, r.produceDate, r.overdueDate, QString(), QString(), r.amount, r.serials, 0}));
}

int SrvPurgeCheckRows(const QString& personId, const QString& stockId, int updateTag)
{
    return ResultCode(CallServer(1039, {GetUserID(), GetCompanyID(), personId, stockId, updateTag, 0}));
}

int SrvLoadCheckRows(TClientDataSet& rows, int gridMode, const QString& personId, const QString& stockId,
                     const QString& positionId)
{
    return PullPrepared(AttachToServer(rows), QStringLiteral("QueryProvider"), [&] {
        return ResultCode(CallServer(1134, {GetUserID(), GetCompanyID(), gridMode, personId, stockId, positionId, 0}));
    });
}

int SrvLoadCheckWare(TClientDataSet& rows, int gridMode, const QString& stockId, const QString& positionId,
                     const QString& wareId, int batch, const QString& blockNumber, const QString& produceDate)
{
    return PullPrepared(AttachToServer(rows), QStringLiteral("QueryProvider"), [&] {
        return ResultCode(CallServer(1135, {GetUserID(), GetCompanyID(), gridMode, stockId, positionId, wareId, batch, blockNumber,
                                            produceDate, QString(), QString(), QString(), 0}));
    });
}

int SrvLoadCheckStockList(TClientDataSet& rows, const QString& stockId, const QString& positionId, int kind)
{
    // The list is pulled whatever the result says.
    int rc = 0;
    PullPrepared(AttachToServer(rows), QStringLiteral("QueryProvider"), [&] {
        rc = ResultCode(CallServer(1150, {GetUserID(), GetCompanyID(), stockId, positionId, kind, 0}));
        return 0;
    });
    return rc;
}

} // namespace ycb::stocktake
