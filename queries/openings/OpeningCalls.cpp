/*
 * Wraps the opening windows' server methods as plain functions: each one fills a positional
 * argument list that starts with the user ID, and the int functions take their result from
 * ResultCode. Those with an `into` data set make the call inside the lambda given to PullPrepared,
 * so what the lambda returns, and not only what the server answered, matters for the rows. Lent
 * goods and off-book stock can be saved in two steps: lines are first stored under a tag, then one
 * finishing call with the same tag hands them to the partner.
 */
#include "queries/openings/OpeningCalls.h"

#include "core/login/LoginContext.h"
#include "core/login/Settings.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"

#include <QtCore/QDateTime>
#include <QtCore/QUuid>

namespace ycb::openings {

int SaveOpeningBalance(const TOpeningBalance& b)
{
    // Both branches are wrapped in QVariant on purpose. A bare `cond ? 0 : b.Quantity` would turn
    // the 0 into a double, and the integer type promised for subjects would be lost.
    const QVariant qty = b.AccountAmount ? QVariant(0) : QVariant(b.Quantity);
    const QVariant refer = b.AccountAmount ? QVariant(0) : QVariant(b.ReferQuantity);
    const QVariant price = b.AccountAmount ? QVariant(0) : QVariant(b.Price);
    // The server reads these 25 values by position, so an unused one still needs its placeholder.
    // Amount is sent as it is in both cases, since for a subject it is the only figure that
    // counts.
    return ResultCode(CallServer(1032, {GetUserID(), b.CompanyID, b.Mode, b.CostingMode, b.AccountID, b.WareID, b.ClientID,
                                        b.EmployeeID, b.StockID, b.PositionID, QStringLiteral("00"), qty, refer, price, b.Amount,
                                        b.BlockNumber, b.ProduceDate, b.OverdueDate, b.GermNumber, b.InspectNO, 0, b.SupplierID,
                                        b.SerialText, 0.0, 0}));
}

TOpeningFigures GetOpeningBalance(const QString& companyId, const QString& accountId, const QString& wareId,
                                  const QString& clientId, const QString& stockId, const QString& positionId)
{
    // The three trailing 0.0 are places for the answer: counted from 0 they stand at 10, 11 and
    // 12, the indexes read below. Adding or removing an argument before them means changing those
    // indexes too.
    const QVariantList out = CallServer(1089, {GetUserID(), companyId, accountId, wareId, QString(), clientId, stockId, positionId,
                                               QStringLiteral("00"), QString(), 0.0, 0.0, 0.0});
    TOpeningFigures f;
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
        // A negative code is handed on as 0 and others unchanged: -5 becomes 0, 3 stays 3. A
        // caller therefore can't learn from this function that the server answered with a negative
        // code.
        return r < 0 ? 0 : r;
    });
}

int SrvPrepareOpeningAccounts(TClientDataSet& into, const QString& companyId, QChar kind)
{
    // The kind travels as a one-letter string, not as a QChar. The year comes from the parameter
    // FiscalYear, with an empty string as its default.
    return PullPrepared(into, QStringLiteral("QueryProvider"), [&] {
        return ResultCode(CallServer(1104, {GetUserID(), companyId, QString(kind), 10, QStringLiteral("00000"),
                                            GetSysParam(QStringLiteral("FiscalYear"), QString()), 0, 0, 0, QString(), QString(), 0}));
    });
}

int SrvOpeningTrialBalance(const QString& companyId)
{
    return ResultCode(CallServer(1142, {GetUserID(), companyId, QStringLiteral("B"), 0, 0}));
}

// Takes no company because it asks for GetCompanyID(), whatever company a window has selected.
int SrvCheckOpeningCapital()
{
    return ResultCode(CallServer(3064, {GetUserID(), GetCompanyID(), 0}));
}

// Sends the same arguments as the check 3064; the method number alone separates looking from
// booking.
int SrvPostCapitalDifference()
{
    return ResultCode(CallServer(3065, {GetUserID(), GetCompanyID(), 0}));
}

int SrvPrepareOpeningConsignment(TClientDataSet& into, const QString& companyId, const QString& clientId, int kind,
                                 const QString& classId)
{
    return PullPrepared(into, QStringLiteral("QueryProvider"), [&] {
        return ResultCode(CallServer(1188, {GetUserID(), companyId, clientId, kind, classId, 0}));
    });
}

int SrvSaveOpeningConsignment(const TConsignmentLine& l)
{
    // The five empty strings after Amount hold places of their own. Dropping one would shift the
    // cost, kind and tax values into the wrong parameters.
    return ResultCode(CallServer(1048, {GetUserID(), l.CompanyID, l.WareID, l.ClientID, l.Quantity, l.ReferQuantity, l.Amount, QString(),
                                        QString(), QString(), QString(), QString(), l.CostSumTo, l.Kind, l.TaxRate, l.TaxSumTo,
                                        l.SerialText, 0}));
}

int SrvPrepareLendBorrowStock(TClientDataSet& into, const QString& companyId, int gridMode, const QString& pseudoId, QChar view)
{
    // Kept outside the lambda because two answers are needed: PullPrepared gets a softened code,
    // while the caller gets the server's own.
    int result = 0;
    // The opening view shows what came even with a negative result; -100 alone is refused.
    PullPrepared(into, QStringLiteral("QueryProvider"), [&] {
        result = ResultCode(CallServer(1130, {GetUserID(), companyId, gridMode, pseudoId, QString(view), 0}));
        // With -5, view "B" gives PullPrepared 0 but view "E" gives it -5; -100 is passed on for
        // either view. Positive codes also become 0 here and reach the caller only through
        // `result`.
        return result == -100 || (result < 0 && view != QLatin1Char('B')) ? result : 0;
    });
    return result;
}

int SrvPrepareLendBorrowLines(TClientDataSet& into, const QString& companyId, const QString& clientId, const QString& pseudoId)
{
    return PullPrepared(into, QStringLiteral("QueryProvider"), [&] {
        return ResultCode(CallServer(1132, {GetUserID(), companyId, clientId, pseudoId, 0}));
    });
}

int SrvDeleteLendBorrowLine(const QString& companyId, const QString& clientId, const QString& wareId, const QString& pseudoId)
{
    return ResultCode(CallServer(1061, {GetUserID(), companyId, clientId, wareId, pseudoId, 0}));
}

int SrvSaveLendBorrowLine(const TLendBorrowLine& l)
{
    // Amount and Price are QVariants and go out with the type they hold, so a cell text stays a
    // text. Place stands between them in the list.
    return ResultCode(CallServer(1012, {GetUserID(), l.CompanyID, l.ClientID, l.WareID, l.Quantity, l.ReferQuantity, l.Amount, l.Place,
                                        l.Price, l.SerialText, 0}));
}

// Call it after the lines were saved with SrvSaveLendBorrowLine, with `tag` equal to the Place
// they were saved under; with another tag those lines are not the ones named.
int SrvFinishLendBorrowBill(const QString& companyId, const QString& clientId, const QString& pseudoId, const QString& tag)
{
    return ResultCode(CallServer(1038, {GetUserID(), companyId, clientId, pseudoId, tag, 0}));
}

int SrvPrepareOffBookStock(TClientDataSet& into, const QString& companyId, const QString& clientId)
{
    int result = 0;
    PullPrepared(into, QStringLiteral("QueryProvider"), [&] {
        result = ResultCode(CallServer(1505, {GetUserID(), companyId, clientId, 0}));
        // Only -100 is passed to PullPrepared. A -7 is given to it as 0, yet the function still
        // returns -7, so the caller has to check the code even when rows arrived.
        return result == -100 ? result : 0;
    });
    return result;
}

int SrvDeleteOffBookLine(const QString& companyId, const TOffBookKey& k)
{
    return ResultCode(CallServer(1506, {GetUserID(), companyId, k.ClientID, k.WareID, k.StockTypeID, k.ProduceDate, QString(), QString(),
                                        QString(), k.BlockNumber, 0}));
}

// k.ClientID is not sent: `place` alone says whose line it is, either a partner or a save's tag.
// The delete call above does use k.ClientID.
int SrvSaveOffBookLine(const QString& companyId, const TOffBookKey& k, const QString& place, double quantity, double referQuantity)
{
    return ResultCode(CallServer(1507, {GetUserID(), companyId, k.WareID, place, quantity, referQuantity, k.BlockNumber, k.ProduceDate,
                                        QString(), QString(), QString(), k.StockTypeID, 0}));
}

// Second step of a tagged save: `tag` must be the `place` given to SrvSaveOffBookLine for the
// lines of this save.
int SrvCommitOffBookLines(const QString& companyId, const QString& clientId, const QString& tag)
{
    return ResultCode(CallServer(1508, {GetUserID(), companyId, clientId, tag, 0}));
}

// The Id128 form is 32 hex digits without braces or dashes; 24 of them after the letter make
// exactly the 25 characters the tag may have.
QString NewSaveTag()
{
    // Random, not the clock: two saves in one millisecond (two workstations, or one saving twice)
    // would share a clock tag and the second commit would take the first one's lines. The letter
    // keeps it apart from a partner's SelfID, which the off-book save takes as a live partner.
    return QLatin1Char('T') + QUuid::createUuid().toString(QUuid::Id128).left(24);
}

} // namespace ycb::openings
