/*
 * Wraps numbered server methods in typed functions that return the result code. Calls that only
 * report a code mostly go through withResult, which appends the slot for the result; calls that
 * yield rows go through preparedRows, which adds user and company in front, the slot at the end,
 * and fetches the rows through the query provider.
 */
#include "masterdata/goods/GoodsCalls.h"

#include "core/login/LoginContext.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/server/DataModule.h"

namespace {

const QString kQueryProvider = QStringLiteral("QueryProvider");

// The list is taken by value, so the added slot never reaches the caller's list. User and company
// are not added here: whatever a method expects must already be in args, in its order.
int withResult(int dispId, QVariantList args)
{
    args << 0;
    return ResultCode(CallServer(dispId, args));
}

// Rows the method prepares for (user, company, args..., var result).
int preparedRows(int dispId, const QVariantList& args, TClientDataSet& into)
{
    // The server call is handed over as a callback, and PullPrepared gets its result code. For one
    // goods ID the arguments are user, company, ID, 0.
    return PullPrepared(AttachToServer(into), kQueryProvider, [&] {
        return ResultCode(CallServer(dispId, QVariantList{GetUserID(), GetCompanyID()} + args + QVariantList{0}));
    });
}

int goodsRows(int dispId, const QString& wareId, TClientDataSet& into)
{
    return preparedRows(dispId, {wareId}, into);
}

} // namespace

int SrvLoadWareUnits(const QString& wareId, TClientDataSet& into)
{
    return goodsRows(1342, wareId, into);
}

int SrvCheckWareUsed(const QString& wareId)
{
    return ResultCode(CallServer(1065, {GetUserID(), GetCompanyID(), wareId, 0}));
}

int SrvLoadWareStockQty(const QString& wareId, TClientDataSet& into)
{
    return goodsRows(1345, wareId, into);
}

int SrvSaveWarePrices(const QVariantList& args)
{
    return withResult(1334, args);
}

int SrvSaveWareExtra(const QVariantList& args)
{
    return withResult(1339, args);
}

int SrvSaveWareUnit(const QVariantList& args)
{
    return withResult(1343, args);
}

int SrvLoadComboWare(const QString& wareId, TClientDataSet& into)
{
    return goodsRows(3073, wareId, into);
}

int SrvLoadSafetyStockBase(const QString& wareId, TClientDataSet& into)
{
    return goodsRows(1357, wareId, into);
}

int SrvSaveComboWare(const QVariantList& args)
{
    return withResult(3072, args);
}

int SrvSaveEnhancedPicture(const QVariantList& args)
{
    return withResult(3393, args);
}

// Sends the name in two arguments and returns the new unit's ID through newId, which is emptied on
// a negative code.
int SrvCreateMeasureUnit(const QString& name, QString& newId)
{
    const QVariantList r = CallServer(1338, {GetUserID(), GetCompanyID(), 0, QStringLiteral("00000"), name, name,
                                             QString(), QString(), 1, QString(), 0});
    const int code = ResultCode(r);
    // Index 9 is the empty string next to last in the argument list; the reply carries the new ID
    // in that position. value() yields an empty string if the reply is shorter.
    newId = code >= 0 ? r.value(9).toString() : QString();
    return code;
}

int SrvLoadWarePictures(const QString& wareId, int listMode, TClientDataSet& into)
{
    return preparedRows(30562, {wareId, listMode}, into);
}

int SrvChangeWarePicture(QChar op, const QString& wareId, int listMode, qint64 indexId)
{
    // The operation travels as a one-character string, and indexId is sent for each operation,
    // including the one that moves all pictures.
    return withResult(30563, {GetUserID(), GetCompanyID(), QString(op), wareId, listMode, indexId});
}

int SrvSaveWarePictures(const QString& wareId, const QStringList& banner, const QStringList& detail)
{
    // Each list becomes one string with a line feed between addresses, so an address must not
    // contain one. An empty list is sent as an empty string.
    return withResult(30564, {GetUserID(), GetCompanyID(), wareId, banner.join(QLatin1Char('\n')),
                              detail.join(QLatin1Char('\n'))});
}

int SrvLookupBarcodeLibrary(const QString& barcode, TClientDataSet& into)
{
    return preparedRows(30565, {barcode}, into);
}

// The values follow user and company in the caller's order and their number is not checked; five
// values make eight arguments with the result slot.
int SrvUploadBarcodeLibrary(const QStringList& values)
{
    QVariantList args{GetUserID(), GetCompanyID()};
    for (const QString& v : values)
        args << v;
    return withResult(30566, args);
}
