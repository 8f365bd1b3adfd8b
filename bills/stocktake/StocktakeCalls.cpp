/*
 * Turns the stock-taking requests into plain functions: the user comes from the login context, the
 * other values follow by position, and ResultCode reduces the reply to an int that is handed on
 * untested. The functions that fill a TClientDataSet attach it to the server and run their call
 * inside PullPrepared, so that the call readies the rows and the pull brings them over.
 * PickWarehouse stands apart: it opens the warehouse selection and makes no numbered call.
 */
#include "bills/stocktake/StocktakeCalls.h"

#include "core/login/LoginContext.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "masterdata/select/uSelectBasic.h"

namespace ycb::stocktake {

int SrvSaveCheckRow(const TCheckRowValues& r)
{
    // The values are matched by position: they follow the fields of TCheckRowValues down to
    // overdueDate, then two empty strings keep their places before amount and serials.
    return ResultCode(CallServer(1013, {GetUserID(), GetCompanyID(), r.personId, r.stockId, r.positionId, r.wareId, r.counted,
                                        r.referCounted, r.wareOrder, r.costingMode, r.checkDate, r.book, r.referBook, r.updateTag,
                                        r.blockNumber, r.produceDate, r.overdueDate, QString(), QString(), r.amount, r.serials, 0}));
}

int SrvNewCheckSaveTag()
{
    return ResultCode(CallServerByName(QStringLiteral("SrvNewCheckSaveTag"), {GetUserID(), GetCompanyID(), 0}));
}

int SrvPurgeCheckRows(const QString& personId, const QString& stockId, int updateTag)
{
    return ResultCode(CallServer(1039, {GetUserID(), GetCompanyID(), personId, stockId, updateTag, 0}));
}

int SrvLoadCheckRows(TClientDataSet& rows, int gridMode, const QString& personId, const QString& stockId,
                     const QString& positionId)
{
    // The lambda holds references to the parameters, so it has to run before this function
    // returns.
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
    // The lambda hands PullPrepared a fixed 0, so a negative reply cannot hold back the pull; the
    // server's own code reaches the caller through rc.
    PullPrepared(AttachToServer(rows), QStringLiteral("QueryProvider"), [&] {
        rc = ResultCode(CallServer(1150, {GetUserID(), GetCompanyID(), stockId, positionId, kind, 0}));
        return 0;
    });
    return rc;
}

} // namespace ycb::stocktake

namespace ycb::stocktake {

int SrvStockCheckPrepare(const QString& op, const QString& businessDate, const QString& stockId)
{
    return ResultCode(CallServer(30009, {GetUserID(), GetCompanyID(), op, businessDate, stockId, 0}));
}

int SrvCreateProfitLossBills(const QString& prefix, int gridMode, const QString& stockId, const QString& checkDate,
                             int checkType, int nextLossTag, int nextGainTag)
{
    return ResultCode(CallServer(30012, {GetUserID(), GetCompanyID(), prefix, gridMode, GetShopID(), stockId, checkDate, checkType,
                                         nextLossTag, nextGainTag, 0}));
}

int SrvLoadStockCheckBills(TClientDataSet& rows, const QString& companyId, const QString& startDate, const QString& endDate,
                           const QString& stockId, int mode, const QString& operatorFilter)
{
    return PullPrepared(AttachToServer(rows), QStringLiteral("QueryProvider"), [&] {
        // The company is the caller's here and in the three functions below, not the logged-in one
        // as in the calls above.
        return ResultCode(CallServer(30010, {GetUserID(), companyId, startDate, endDate, stockId, mode, operatorFilter, 0}));
    });
}

int SrvStockCheckSummary(TClientDataSet& rows, const QString& companyId, int gridMode, const QString& startDate,
                         const QString& endDate, const QString& stockId)
{
    return PullPrepared(AttachToServer(rows), QStringLiteral("QueryProvider"), [&] {
        return ResultCode(CallServer(30011, {GetUserID(), companyId, gridMode, QStringLiteral("A"), startDate, endDate, stockId, 0}));
    });
}

int SrvDeleteBill(const QString& companyId, int billId)
{
    return ResultCode(CallServer(1062, {GetUserID(), companyId, billId, 0}));
}

int SrvSetBillState(const QString& companyId, int billId)
{
    return ResultCode(CallServer(1047, {GetUserID(), companyId, billId, 0, -1, 0}));
}

bool PickWarehouse(QString& stockId, QString& stockName)
{
    ycb::TBaseArray picks;
    // Both outputs are written after the two tests have passed, so a cancelled or empty selection
    // leaves the caller's previous warehouse as it was. The empty test also guards first(), which
    // needs an element.
    if (!SelectBasic(QLatin1Char('K'), QLatin1Char('0'), QString(), QStringLiteral("00000"), QString(), 0, 0, picks) || picks.isEmpty())
        return false;
    stockId = picks.first().SelfID;
    stockName = picks.first().LongName;
    return true;
}

} // namespace ycb::stocktake
