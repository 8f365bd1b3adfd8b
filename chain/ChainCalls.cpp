/*
 * Wraps numbered server calls for the chain shops as typed functions that return the call's result
 * code. The server receives a plain positional list, so each wrapper must keep the order and
 * number of its arguments: the user first, then a company, and a 0 at the end. Where a dataset is
 * given, PullPrepared receives the call as a function together with the attached dataset, so that
 * the call's packet ends up in it.
 */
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
    // Without a dataset the call still runs, but no packet is fetched and just the result code
    // comes back.
    return into ? PullPrepared(AttachToServer(*into), QStringLiteral("QueryProvider"), call) : call();
}

int SrvLoadShopData(const QString& shopId)
{
    return ResultCode(CallServer(1278, {GetUserID(), GetCompanyID(), QString(), QStringLiteral("z"), shopId, 0}));
}

namespace {

// A call whose packet goes into `into` when there is one.
int callInto(TClientDataSet* into, int disp, const QVariantList& args)
{
    // Capturing args by reference is enough because the lambda is used before callInto returns,
    // while the caller's list is still alive.
    const auto call = [&] { return ResultCode(CallServer(disp, args)); };
    return into ? PullPrepared(AttachToServer(*into), QStringLiteral("QueryProvider"), call) : call();
}

} // namespace

int SrvListAllotTasks(const QString& companyId, const QString& partnerId, const QString& shopId, const QString& fromDate,
                      const QString& toDate, TClientDataSet& into)
{
    return callInto(&into, 1320, {GetUserID(), companyId, partnerId, shopId, fromDate, toDate, 0});
}

int SrvFranchiseStockStatus(const QString& companyId, int gridMode, const QString& shopId, const QString& fromDate,
                            const QString& toDate, TClientDataSet& into)
{
    return callInto(&into, 1325, {GetUserID(), companyId, gridMode, shopId, fromDate, toDate, 0});
}

int SrvAllotAssist(const QString& op, int indexId, const QString& supplierId, const QString& shopId, const QString& wareId,
                   TClientDataSet* into)
{
    return callInto(into, 1314, {GetUserID(), GetCompanyID(), op, indexId, supplierId, shopId, wareId, 0});
}

int SrvShopPrice(const ShopPriceCall& a, TClientDataSet& into)
{
    QVariantList args{GetUserID(), a.companyId, a.op, a.goods, a.shop};
    // Every condition becomes an argument of its own, so changing how many there are shifts all
    // later positions.
    for (const QString& c : a.conditions)
        args << c;
    // The 19 prices are split around the dates: indexes 0 to 6 go before them and 7 to 18 after.
    // The array must hold at least 19 values.
    for (int i = 0; i < 7; ++i)
        args << a.prices[size_t(i)];
    args << a.fromDate << a.toDate;
    for (int i = 7; i < 19; ++i)
        args << a.prices[size_t(i)];
    args << 0;
    return callInto(&into, 1319, args);
}

int SrvWarePeriod(const WarePeriodCall& a, TClientDataSet* into)
{
    QVariantList args{GetUserID(), GetCompanyID(), a.op, a.indexId, a.kind, a.partnerId, a.wareId, a.periodCount, a.sendCount};
    // All the sendWeek values come first, then all the billWeek values, not in pairs. Their sizes
    // decide where the memo lands in the list.
    for (int f : a.sendWeek)
        args << f;
    for (int f : a.billWeek)
        args << f;
    args << a.memo << 0;
    return callInto(into, 1328, args);
}

} // namespace ycb::chain
