/*
 * Wraps numbered server calls in typed functions. Each one sends a positional list with
 * placeholders where answers are expected, then reads the answers from the same positions of the
 * reply, so the list and the indexes read after it have to change together. A save stores the
 * master first, since its ID goes into the lines, and posting works on the stored bill by that ID.
 * The only state kept between calls is the cached set of system accounts.
 */
#include "bills/trade/TradeCalls.h"

#include "bills/trade/SellBuyPayload.h"
#include "core/login/AppInfo.h"
#include "core/login/LoginContext.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/server/Connection.h"
#include "core/server/DataModule.h"

namespace ycb::bills {

namespace {

const QString kVchProvider = QStringLiteral("VchProvider");

} // namespace

// `values` has to follow the layout of BuildMasterValues, because the result is read from index
// 59, the last of its 60 values.
int SrvSaveBillMaster(const QVariantList& values)
{
    const QVariantList r = CallServer(1006, values);
    return r.value(kMasterResultIndex).toInt();
}

int SrvSaveBillLines(QList<QVariantList>& lines, int* failedAt)
{
    // Set before the empty check, so the caller can test it after any return.
    if (failedAt)
        *failedAt = -1;
    if (lines.isEmpty())
        return 0;
    // One round trip for the lot; the server stages them, and a refused line fails its stage,
    // so lines after it are thrown away with it.
    QList<TServerCall> calls;
    for (const QVariantList& l : lines)
        calls.append({1007, l});
    // Replies are matched to lines by index, so `calls` has to keep the order of `lines`.
    const QList<QVariantList> replies = CallServerBatch(calls);
    for (int i = 0; i < lines.size(); ++i) {
        const QVariantList& r = replies.value(i);
        // Writes into the caller's record, which must already have its 72 values. With three lines
        // and the second refused with -3, the first two have this value overwritten, the third is
        // left as it was, `failedAt` is 1 and -3 is returned.
        lines[i][kLineIdIndex] = r.value(kLineIdIndex);
        const int code = r.value(kLineResultIndex).toInt();
        if (code < 0) {
            if (failedAt)
                *failedAt = i;
            return code;
        }
    }
    return 0;
}

int SrvPostBill(qint64 billId, int billType, bool redReverseRight, int isMobileBill,
                QStringList& values)
{
    const QString profile = AppInfo().IndustryCode;
    // Twelve values go out: index 7 is the slot of the result and 8 to 11 are those of the four
    // ids.
    const QVariantList r = CallServer(1033, {GetUserID(), GetCompanyID(), profile, billId, billType,
                                             redReverseRight ? 1 : 0, isMobileBill, 0, QString(),
                                             QString(), QString(), QString()});
    // Replaces the caller's list whatever the result, so look at the returned code before using
    // the ids.
    values = {r.value(8).toString(), r.value(9).toString(), r.value(10).toString(),
              r.value(11).toString()};
    return r.value(7).toInt();
}

int SrvDeleteDraft(qint64 billId, int billType)
{
    // Here the bill type comes before the bill ID, the reverse of call 1033.
    return ResultCode(CallServer(1054, {GetUserID(), GetCompanyID(), QStringLiteral("WS"), billType,
                                        billId, 0}));
}

int SrvDeleteBillLines(const QString& table, qint64 billId)
{
    return ResultCode(CallServer(1060, {GetUserID(), GetCompanyID(), table, billId, 0}));
}

int SrvLoadBillMaster(qint64 billId, TClientDataSet& into)
{
    // The call is handed over as a lambda, and its result code goes back to PullPrepared. It
    // captures `billId` by reference, so it has to run before this function returns.
    return PullPrepared(AttachToServer(into), kVchProvider, [&] {
        return ResultCode(CallServer(1092, {GetUserID(), GetCompanyID(), billId, 0}));
    });
}

int SrvLoadBillLines(const QString& tableTag, qint64 billId, TClientDataSet& into)
{
    return PullPrepared(AttachToServer(into), kVchProvider, [&] {
        return ResultCode(CallServer(1093, {GetUserID(), GetCompanyID(), tableTag, billId, 0}));
    });
}

int SrvCheckCreditLimit(const QString& partnerId, QChar side, double& limit, double& balance,
                        double& balance2)
{
    const QVariantList r = CallServer(1073, {GetUserID(), GetCompanyID(), partnerId, 0.0, 0.0, 0.0,
                                             QString(side), 0});
    // Indexes 3 to 5 are the three 0.0 placeholders sent above; the side travels after them at
    // index 6.
    limit = r.value(3).toDouble();
    balance = r.value(4).toDouble();
    balance2 = r.value(5).toDouble();
    return ResultCode(r);
}

int SrvCalcOutCost(const QString& wareId, const QString& stockId, const QString& positionId,
                   double quantity, int wareNumber, const QString& marker, int costingMode,
                   double& value)
{
    const QVariantList r = CallServer(1083, {GetUserID(), GetCompanyID(), wareId, stockId, positionId,
                                             quantity, wareNumber, QString(), marker, QString(),
                                             QString(), QString(), costingMode, 0.0, 0});
    // Index 13 is the 0.0 placed right after the costing mode. It is copied out before the result
    // is looked at, so `value` changes on a failure too.
    value = r.value(13).toDouble();
    return ResultCode(r);
}

// Gives no result code. A value absent from the reply reads as 0, which the caller can't tell from
// a price or discount of 0.
void SrvTrackedPrice(const QString& wareId, const QString& clientId, const QString& unitId,
                     double& buyPrice, double& salePrice, double& buyDiscount,
                     double& saleDiscount)
{
    const QVariantList r = CallServer(1112, {GetUserID(), GetCompanyID(), wareId, clientId, unitId,
                                             0.0, 0.0, 0.0, 0.0});
    buyPrice = r.value(5).toDouble();
    salePrice = r.value(6).toDouble();
    buyDiscount = r.value(7).toDouble();
    saleDiscount = r.value(8).toDouble();
}

int SrvBillNumber(const QString& prefix, int operation, int billType)
{
    return ResultCode(CallServer(1084, {GetUserID(), GetCompanyID(), prefix, operation, billType,
                                        QString(), QString(), 0}));
}

int PrepareTradeSQL(TClientDataSet& into, const QString& sql) { return PrepareSQLInto(AttachToServer(into), sql); }

// The reference is to one shared object that a reload rewrites in place, so a caller that keeps it
// sees the new accounts, and one that needs the old ones has to copy them.
const SystemAccounts& TradeSystemAccounts(bool reload)
{
    static SystemAccounts accounts;
    static bool loaded = false;
    if (loaded && !reload)
        return accounts;
    // Starts again from the defaults, so a key since removed from the table doesn't keep the
    // account of an earlier read.
    accounts = SystemAccounts();
    TClientDataSet ds;
    if (PrepareSQLInto(AttachToServer(ds), QStringLiteral("SELECT LongName, AccountID FROM AAAAAAF")) >= 0) {
        QHash<QString, QString> byKey;
        // Both columns are trimmed so that padding can't spoil the key match. If a key occurs
        // twice, the later row wins.
        for (ds.First(); !ds.Eof(); ds.Next())
            byKey.insert(ds.Fields(0).AsString().trimmed(), ds.Fields(1).AsString().trimmed());
        auto take = [&](const char* key, QString& into) {
            const QString v = byKey.value(QString::fromLatin1(key));
            // A missing key and a blank account are treated alike: the default stays.
            if (!v.isEmpty())
                into = v;
        };
        take("ACCOUNT_CASH_MONEY_ID", accounts.cashMoney);
        take("ACCOUNT_CASH_BANK_ID", accounts.cashBank);
        take("ACCOUNT_PREPARE_PAYOUT_ID", accounts.preparePayout);
        take("ACCOUNT_PREPARE_RECEIVE_ID", accounts.prepareReceive);
        take("ACCOUNT_SHOULD_RECEIVE_ID", accounts.shouldReceive);
        take("ACCOUNT_PREFERENTIAL_ID", accounts.preferential);
        take("ACCOUNT_CONVEY_CHARGE_ID", accounts.conveyCharge);
        take("ACCOUNT_OTHER_INCOME_ID", accounts.otherIncome);
        take("ACCOUNT_STOCK_GOODS_ID", accounts.stockGoods);
        // Set only once the query has succeeded, so after a failed first read the caller gets the
        // defaults and the next call tries the table again.
        loaded = true;
    }
    return accounts;
}

} // namespace ycb::bills
