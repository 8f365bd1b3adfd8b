/*
 * Wraps numbered server procedures in typed functions, so that callers need not know the argument
 * positions. Every argument list starts with the user and company IDs, and the order after them is
 * fixed by position, with placeholders where a procedure has unused or output parameters. The
 * loading functions hand their call to PullPrepared as the preparing step for a data set attached
 * to the server; the saving ones return the result code directly.
 */
#include "bills/money/MoneyCalls.h"

#include "core/login/LoginContext.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"

namespace ycb::bills::money {

namespace {
// Shared by the three loading functions, whose prepared rows are all fetched through this
// provider.
const QString kMoneyQueryProvider = QStringLiteral("QueryProvider");
}

int SrvAccountBalance(const QString& accountClass, const QString& partnerId, double& a1, double& a2, double& a3)
{
    const QVariantList r = CallServer(1066, {GetUserID(), GetCompanyID(), QStringLiteral("Client"), accountClass, QString(), partnerId,
                                             QString(), QString(), QString(), QString(), 0.0, 0.0, 0.0});
    a1 = r.value(10).toDouble();
    a2 = r.value(11).toDouble();
    a3 = r.value(12).toDouble();
    return r.size() >= 13 ? 0 : -1;
}

double SrvMonthSalaryTotal(int year, int month)
{
    // The total replaces the 0.0 sent at position 4. A 0 returned here may be a failed call or a
    // real total of 0.
    const QVariantList r = CallServer(1243, {GetUserID(), GetCompanyID(), year, month, 0.0});
    return r.size() >= 5 ? r.value(4).toDouble() : 0.0;
}

int SrvLoadOpenBills(const QString& partnerId, const QString& from, const QString& to, int billType, bool prepare, int kind,
                     const QString& letter, TClientDataSet& into)
{
    return PullPrepared(AttachToServer(into), kMoneyQueryProvider, [&] {
        return ResultCode(CallServer(1159, {GetUserID(), GetCompanyID(), partnerId, QString(), from, to, billType, prepare ? 1 : 0,
                                            kind, letter, 0}));
    });
}

int SrvLoadBillSettlement(int billId, int kind, const QString& letter, TClientDataSet& into)
{
    return PullPrepared(AttachToServer(into), kMoneyQueryProvider, [&] {
        return ResultCode(CallServer(1069, {GetUserID(), GetCompanyID(), billId, kind, letter, 0}));
    });
}

int SrvSaveSettlement(const QString& letter, int kind, const QString& partnerId, int reference, int billId, double settled,
                      double balance, int direction, const QString& memo)
{
    return ResultCode(CallServer(1019, {GetUserID(), GetCompanyID(), letter, kind, partnerId, reference, billId, settled, balance,
                                        direction, memo, 0}));
}

// The bill type comes before the partner here, the other way round from SrvLoadOpenBills.
int SrvLoadGoodsSettlement(int billType, const QString& partnerId, int billId, bool prepare, const QString& from, const QString& to,
                           const QString& letter, TClientDataSet& into)
{
    return PullPrepared(AttachToServer(into), kMoneyQueryProvider, [&] {
        return ResultCode(CallServer(30019, {GetUserID(), GetCompanyID(), QStringLiteral("%"), billType, partnerId, billId, prepare ? 1 : 0,
                                             from, to, 0, letter, 0}));
    });
}

// Two bills are involved: v.openBillId is the one being settled, billId the money bill that
// settles it. Both are plain ints, so the compiler does not notice a swap.
int SrvSaveGoodsSettlement(const QString& letter, int kind, const QString& partnerId, int billId, const GoodsSettleValues& v,
                           int direction)
{
    return ResultCode(CallServer(30018, {GetUserID(), GetCompanyID(), letter, kind, partnerId, v.openBillId, v.openLineId, v.openBillType,
                                         v.wareId, billId, v.quantity, v.amount, v.openQuantity, v.openAmount, direction, v.memo, 0}));
}

} // namespace ycb::bills::money
