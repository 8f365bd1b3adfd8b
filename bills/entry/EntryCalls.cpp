/*
 * Wraps numbered server methods in typed functions, which keeps method numbers and argument
 * positions in one place. Calls that prepare rows run inside PullPrepared, which gets the target
 * data set, a provider name and a lambda that makes the call and returns its result code; the
 * others call the server directly. Arguments go by position, and a value handed back is read from
 * the reply at the position its placeholder has in the call.
 */
#include "bills/entry/EntryCalls.h"

#include "core/login/AppTitle.h"
#include "core/login/LoginContext.h"
#include "core/lookup/RecordLookups.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"

namespace ycb::entry {

int SrvListUnitPrices(TClientDataSet& into, int mode, const QString& wareId, const QString& unitId,
                      const QString& stockId)
{
    return PullPrepared(into, QStringLiteral("QueryProvider"), [&] {
        return ResultCode(CallServer(1355, {GetUserID(), GetCompanyID(), mode, wareId, unitId, stockId, 0}));
    });
}

int SrvListStockBlocks(TClientDataSet& into, const QString& companyId, QChar action, const QString& table,
                       const QString& wareId, const QString& partner, const QString& stockId, const QString& positionId)
{
    return PullPrepared(into, QStringLiteral("QueryProvider"), [&] {
        // Wrapping the QChar in a QString makes the argument a string variant instead of a
        // character variant.
        return ResultCode(CallServer(1094, {GetUserID(), companyId, QString(action), table, wareId, partner, stockId,
                                            positionId, QString(), 0}));
    });
}

// Shares its method with SrvListStockBlocks but pulls no rows, so only the result code comes back.
// The company is fixed to that of the login, whereas the listing lets its caller name one.
int SrvClearOpeningBatches(const QString& wareId, const QString& partner, const QString& stockId,
                           const QString& positionId)
{
    return ResultCode(CallServer(1094, {GetUserID(), GetCompanyID(), QStringLiteral("W"), QStringLiteral("AAAAAFB"), wareId,
                                        partner, stockId, positionId, QString(), 0}));
}

int SrvSaveOpeningLine(const TOpeningLine& l)
{
    // The fields go by position, so none may be moved or left out; the stock account is looked up
    // by name at each save.
    return ResultCode(CallServer(1032, {GetUserID(), GetCompanyID(), 0, l.CostingMode, SystemAccountID(QStringLiteral("ACCOUNT_STOCK_GOODS_ID")),
                                        l.WareID, QString(), QString(), l.StockID, l.PositionID, QStringLiteral("00"),
                                        l.Quantity, 0, l.Price, l.Amount, l.BlockNumber, l.ProduceDate, l.OverdueDate,
                                        l.GermNumber, l.InspectNO, 0, l.SupplierID, l.SerialText, 0.0, 0}));
}

void SrvGetLastTradePrice(const QString& wareId, const QString& clientId, const QString& unitId, double& buyPrice,
                          double& salePrice)
{
    const QVariantList out =
        CallServer(1112, {GetUserID(), GetCompanyID(), wareId, clientId, unitId, 0.0, 0.0, 0.0, 0.0});
    // The five inputs take positions 0 to 4, so 5 and 6 are the first two of the four 0.0
    // placeholders. A reply too short for them gives 0, because QVariantList::value falls back to
    // an invalid variant.
    buyPrice = out.value(5).toDouble();
    salePrice = out.value(6).toDouble();
}

int SrvQueryBasicRecord(TClientDataSet& into, QChar kind, const QString& selfId)
{
    return PullPrepared(into, QStringLiteral("BasicProvider"), [&] {
        return ResultCode(CallServer(1103, {GetUserID(), GetCompanyID(), QString(kind), selfId, 0}));
    });
}

int SrvQueryBillList(TClientDataSet& into, const QString& companyId, const QVariantList& conditions)
{
    return PullPrepared(into, QStringLiteral("QueryProvider"), [&] {
        // Three conditions make a list of six: user, company, the three, then the result slot.
        // Their number and types are not checked here, so the caller must match the method
        // exactly.
        return ResultCode(CallServer(1114, QVariantList{GetUserID(), companyId} + conditions + QVariantList{0}));
    });
}

int SrvQueryAuditDrafts(TClientDataSet& into, const QString& companyId, int audited)
{
    return PullPrepared(into, QStringLiteral("QueryProvider"), [&] {
        return ResultCode(CallServer(1152, {GetUserID(), companyId, GetUserID(), 1, audited, 0}));
    });
}

int SrvDeleteDraft(int billType, int billId)
{
    return ResultCode(CallServer(1054, {GetUserID(), GetCompanyID(), GetMachineTag(), billType, billId, 0}));
}

int SrvListWareUnits(TClientDataSet& into, const QString& wareId)
{
    return PullPrepared(into, QStringLiteral("QueryProvider"), [&] {
        return ResultCode(CallServer(1342, {GetUserID(), GetCompanyID(), wareId, 0}));
    });
}

int SrvListMemos(TClientDataSet& into, const QString& clientId, const QString& wareId, const QString& text,
                 bool withExecuted)
{
    return PullPrepared(into, QStringLiteral("QueryProvider"), [&] {
        return ResultCode(CallServer(1234, {GetUserID(), GetCompanyID(), clientId, wareId, text, withExecuted ? 1 : 0, 0, 0}));
    });
}

int SrvSaveMemo(bool modify, const QString& position, const TMemoValues& memo, int rowNo, QString& newId)
{
    const QVariantList out = CallServer(1233, {GetUserID(), GetCompanyID(), modify ? 1 : 0, position, QStringLiteral("AAAAADA"),
                                               memo.InputDate, memo.MemoDate, memo.ClientID, memo.WareID, GetUserID(),
                                               memo.Content, memo.Private ? 1 : 0, memo.Execute ? 1 : 0, rowNo, QString(), 0});
    const int rc = ResultCode(out);
    // Position 14 is the empty QString before the closing 0, counting the user id as 0. A negative
    // code empties newId, so an id the caller held before does not survive a failed save.
    newId = rc >= 0 ? out.value(14).toString() : QString();
    return rc;
}

int PrepareEntrySQL(TClientDataSet& into, const QString& sql) { return PrepareSQLInto(into, sql); }

} // namespace ycb::entry
