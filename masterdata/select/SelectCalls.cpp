/*
 * Builds the positional argument lists of the selection dialog's server calls and fills the
 * caller's data set with the rows they prepare. Each wrapper passes its method number and
 * arguments to pull, which attaches the data set and lets PullPrepared run the call and report its
 * result code. The order of the arguments is the contract with the server, so a value may not be
 * moved or left out.
 */
#include "masterdata/select/SelectCalls.h"

#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/server/DataModule.h"

namespace {

const QString kBasicProvider = QStringLiteral("BasicProvider");

int pull(TClientDataSet& into, int dispId, const QVariantList& args)
{
    return PullPrepared(AttachToServer(into), kBasicProvider, [&] { return ResultCode(CallServer(dispId, args)); });
}

void appendFilterSlots(QVariantList& args, const QStringList& filterSlots)
{
    // Seven values go out whatever the length of the list: value(i) is an empty string past the
    // end, and entries after the seventh are dropped.
    for (int i = 0; i < 7; ++i)
        args << filterSlots.value(i);
}

} // namespace

int SrvSelectClassList(const TSelectContext& ctx, const QString& parentId, TClientDataSet& into)
{
    return pull(into, 1182,
                {ctx.UserID, ctx.CompanyID, QString(ctx.Kind), parentId, ctx.FilterMode, ctx.StockID, ctx.LinkID,
                 ctx.LinkExtra, ctx.BillType, ctx.SpecialPrice, ctx.ExtraMode, 0});
}

int SrvSelectSearch(const TSelectContext& ctx, const QStringList& filterSlots, const QString& table, TClientDataSet& into,
                    int firstRows)
{
    QVariantList args{ctx.UserID, ctx.CompanyID};
    appendFilterSlots(args, filterSlots);
    args << table << ctx.FilterMode << ctx.StockID << ctx.LinkID << ctx.LinkExtra << ctx.SpecialPrice << ctx.ExtraMode;
    // A row limit lengthens the list by one: 17 values without it, 18 with it, the closing 0 last
    // in both.
    if (firstRows > 0)
        args << firstRows;
    args << 0;
    return pull(into, 1137, args);
}

int SrvSelectStockList(const TSelectContext& ctx, const QString& parentId, const QStringList& filterSlots, int searchFlag,
                       TClientDataSet& into, int firstRows)
{
    const bool lots = ctx.Kind == QLatin1Char('K') || ctx.Kind == QLatin1Char('O');
    QStringList s = filterSlots;
    // Padding comes first because s[5] must exist before it is written. For kinds K and O
    // LinkExtra then replaces what the caller put in that slot.
    while (s.size() < 7)
        s << QString();
    if (lots)
        s[5] = ctx.LinkExtra;
    QVariantList args{ctx.UserID, ctx.CompanyID, QString(ctx.Kind), parentId, ctx.StockID,
                      lots ? ctx.LinkExtra2 : QString()};
    appendFilterSlots(args, s);
    args << ctx.BillType << searchFlag << ctx.FilterMode << ctx.LinkID << ctx.SpecialPrice << ctx.ExtraMode;
    if (firstRows > 0)
        args << firstRows;
    args << 0;
    return pull(into, 1129, args);
}

int SrvFindBasicByCode(const TSelectContext& ctx, const QString& table, QChar mode, const QString& text,
                       TClientDataSet& into)
{
    return pull(into, 1081, {ctx.UserID, ctx.CompanyID, table, QString(mode), text, ctx.FilterMode, ctx.StockID, 0});
}
