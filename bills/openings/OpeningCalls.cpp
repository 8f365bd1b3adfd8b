/*
 * Packs the values of the opening forms into positional argument lists for numbered server methods
 * and turns the replies back into plain results. The save and the checks reduce the reply to its
 * result code, the balance lookup reads its figures out of the returned list, and the two list
 * queries run their call inside PullPrepared, which fills the caller's data set. Arguments are
 * matched by position alone, so their order and count must not change here on their own.
 */
#include "bills/openings/OpeningCalls.h"

#include "core/login/LoginContext.h"
#include "core/login/Settings.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"

namespace ycb::openings {

int SaveOpeningBalance(const TOpeningBalance& b)
{
    // The literal 0 makes an integer variant, while the other branch makes a double. With
    // AccountAmount set, a Quantity of 5 is thus sent as integer 0; Amount is sent either way.
    const QVariant qty = b.AccountAmount ? QVariant(0) : QVariant(b.Quantity);
    const QVariant refer = b.AccountAmount ? QVariant(0) : QVariant(b.ReferQuantity);
    const QVariant price = b.AccountAmount ? QVariant(0) : QVariant(b.Price);
    return ResultCode(CallServer(1032, {GetUserID(), b.CompanyID, b.Mode, b.CostingMode, b.AccountID, b.WareID, b.ClientID,
                                        b.EmployeeID, b.StockID, b.PositionID, QStringLiteral("00"), qty, refer, price, b.Amount,
                                        b.BlockNumber, b.ProduceDate, b.OverdueDate, b.GermNumber, b.InspectNO, 0, b.SupplierID,
                                        b.SerialText, 0.0, 0}));
}

TOpeningFigures GetOpeningBalance(const QString& companyId, const QString& accountId, const QString& wareId,
                                  const QString& clientId, const QString& stockId, const QString& positionId)
{
    const QVariantList out = CallServer(1089, {GetUserID(), companyId, accountId, wareId, QString(), clientId, stockId, positionId,
                                               QStringLiteral("00"), QString(), 0.0, 0.0, 0.0});
    TOpeningFigures f;
    // Positions count from 0 with the user ID first, so 10, 11 and 12 are the three trailing 0.0
    // arguments. A shorter list yields 0 here, which a caller can't tell from a stored zero.
    f.Quantity = out.value(10).toDouble();
    f.ReferQuantity = out.value(11).toDouble();
    f.Amount = out.value(12).toDouble();
    return f;
}

int SrvPrepareOpeningStock(TClientDataSet& into, const TOpeningStockQuery& q)
{
    return PullPrepared(into, QStringLiteral("QueryProvider"), [&] {
        // The rows are pulled whatever the result: the list shows what came.
        const int r = ResultCode(CallServer(1183, {GetUserID(), q.CompanyID, q.GridMode, q.ClassID, q.StockID, q.PositionID,
                                                   q.List ? 1 : 0, q.All, q.Code, q.Name, q.Barcode, q.Standard, q.Model,
                                                   q.Supplier, q.Memo, 0}));
        // A negative code becomes 0 before PullPrepared sees it: -3 gives 0, while 2 stays 2. The
        // accounts query below passes its code on unchanged.
        return r < 0 ? 0 : r;
    });
}

int SrvPrepareOpeningAccounts(TClientDataSet& into, const QString& companyId, QChar kind)
{
    return PullPrepared(into, QStringLiteral("QueryProvider"), [&] {
        // The fiscal year is read from the settings on each call, with an empty string as its
        // default.
        return ResultCode(CallServer(1104, {GetUserID(), companyId, QString(kind), 10, QStringLiteral("00000"),
                                            GetSysParam(QStringLiteral("FiscalYear"), QString()), 0, 0, 0, QString(), QString(), 0}));
    });
}

int SrvOpeningTrialBalance(const QString& companyId)
{
    return ResultCode(CallServer(1142, {GetUserID(), companyId, QStringLiteral("B"), 0, 0}));
}

int SrvCheckOpeningCapital()
{
    // Takes the company from the login, unlike the trial balance, whose caller names it.
    return ResultCode(CallServer(3064, {GetUserID(), GetCompanyID(), 0}));
}

int SrvPostCapitalDifference()
{
    return ResultCode(CallServer(3065, {GetUserID(), GetCompanyID(), 0}));
}

} // namespace ycb::openings
