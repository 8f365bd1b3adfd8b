/*
 * Maps bill type numbers to what a picker may offer, and builds the SQL condition that limits an
 * account list. The bill type rules are plain membership tests with a fallback for types they
 * don't list, so a new bill type gets the fallback until it is added to each rule that concerns
 * it. The account condition starts from default account IDs, replaces them with those the account
 * set stores, and then joins one prefix test per account class.
 */
#include "masterdata/select/SelectRules.h"

#include "core/login/SysParams.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/server/DataModule.h"

#include <algorithm>
#include <initializer_list>

namespace {

bool in(int v, std::initializer_list<int> set)
{
    return std::find(set.begin(), set.end(), v) != set.end();
}

} // namespace

int GetBillAccountFilter(QChar kind, int billType, int flag)
{
    if (kind != QLatin1Char('A'))
        return 0;
    if (in(billType, {105, 106, 111}))
        return 2;
    if (in(billType, {107, 114}))
        return 1;
    if (in(billType, {115, 116, 117, 121, 152, 166, 175, 183, 225, 226}))
        return 3;
    // The flag counts for this group and for 172 and 228 below: bill 171 gives 3 with flag 0 but 0
    // with flag 1, while bill 115 gives 3 with either.
    if (in(billType, {171, 180, 229}))
        return flag == 1 ? 0 : 3;
    if (in(billType, {112, 113, 118, 122, 156, 163, 174, 182, 224, 227}))
        return 4;
    if (in(billType, {172, 228}))
        return flag == 1 ? 0 : 4;
    return 0;
}

int GetBillSelectFilter(QChar kind, int billType, int defaultMode)
{
    if (kind == QLatin1Char('A'))
        return GetBillAccountFilter(kind, billType, defaultMode);
    if (kind != QLatin1Char('B'))
        return defaultMode;
    if (in(billType, {107, 114, 115, 116, 117, 118, 120, 121, 151, 152, 153, 154, 164, 165, 166, 167, 168, 171, 180}))
        return 1;
    if (in(billType, {105, 106, 111, 112, 113, 119, 122, 155, 156, 157, 158, 161, 162, 163, 169, 170, 172}))
        return 2;
    if (in(billType, {220, 221, 224, 225}))
        return 3;
    if (in(billType, {222, 223}))
        return 4;
    if (in(billType, {226, 227, 228, 229}))
        return 5;
    return 0;
}

int GetBillStockKind(int billType)
{
    if (in(billType, {162, 163}))
        return 1;
    if (in(billType, {165, 166}))
        return 2;
    if (in(billType, {152, 153, 154}))
        return 3;
    if (in(billType, {156, 157, 158}))
        return 4;
    if (in(billType, {139, 140, 231, 232}))
        return 5;
    if (billType == 168)
        return 7;
    if (billType == 170)
        return 8;
    return 0;
}

QString StockColumnCaption(int stockKind)
{
    switch (stockKind) {
    case 1: return QStringLiteral("借进数量");
    case 2: return QStringLiteral("借出数量");
    case 3: return QStringLiteral("委托库存余量");
    case 4: return QStringLiteral("受托库存余量");
    case 5: return QStringLiteral("账外库存余量");
    case 7: return QStringLiteral("维修品库存余量");
    case 8: return QStringLiteral("待修品库存余量");
    default: return QStringLiteral("库存余量");
    }
}

bool IsGoodsBillType(int billType)
{
    // Both ends of a range belong to it. So 138 and 141 carry goods lines, while 139 and 140
    // between them don't, although GetBillStockKind has a stock for them.
    return in(billType, {112, 113, 115, 116, 121, 122, 161, 162, 164, 165, 195}) ||
           (billType >= 131 && billType <= 138) || (billType >= 141 && billType <= 149) ||
           (billType >= 167 && billType <= 170) || (billType >= 222 && billType <= 227);
}

bool IsServiceGoodsBillType(int billType)
{
    return in(billType, {0, 107, 114, 115, 116, 117, 118, 120, 121, 151, 152, 153, 164, 166});
}

bool IsDirectServiceBillType(int billType)
{
    // Each type accepted here is accepted by IsServiceGoodsBillType too, which goes further: 153
    // is in that list but not in this test.
    return billType == 0 || billType == 107 || (billType >= 114 && billType <= 118);
}

QString GetSelectAccountFilter(int mode, const TSelectAccountIDs& ids, bool prepaidAccounts)
{
    // Done before the switch, so that mode 3 or 4 without prepaid accounts builds exactly the
    // condition of mode 0.
    if (!prepaidAccounts && (mode == 3 || mode == 4))
        mode = 0;
    QStringList classes;
    switch (mode) {
    case 0: classes = {ids.CashMoney, ids.CashBank}; break;
    case 1: classes = {ids.PrepareReceive}; break;
    case 2: classes = {ids.PreparePayout}; break;
    case 3: classes = {ids.CashMoney, ids.CashBank, ids.PrepareReceive}; break;
    case 4: classes = {ids.CashMoney, ids.CashBank, ids.PreparePayout}; break;
    default: return {};
    }
    // The IDs are the account set's own system accounts, never typed text.
    QString text;
    for (int i = 0; i < classes.size(); ++i) {
        // The test compares as many leading characters as the ID has, so it matches the account
        // itself and those whose SelfID begins with it. Mode 1 with the default ID gives
        // (left(SelfID,len('0000200007'))='0000200007').
        const QString& x = classes[i];
        text += (i == 0 ? QStringLiteral("(left(SelfID,len('") : QStringLiteral(" or left(SelfID,len('")) + x +
                QStringLiteral("'))='") + x + QLatin1Char('\'');
    }
    return text + QLatin1Char(')');
}

QString GetSelectAccountFilter(int mode)
{
    // The struct's defaults stay in force for a role that isn't found, and for all four without a
    // data module or when the query fails.
    TSelectAccountIDs ids;
    if (DataModule1) {
        TClientDataSet ds;
        ds.RemoteServer = &DataModule1->ComConnect;
        if (PrepareSQLInto(ds, QStringLiteral("SELECT LongName, AccountID FROM AAAAAAF")) >= 0 && ds.Active()) {
            for (ds.First(); !ds.Eof(); ds.Next()) {
                const QString role = ds.FieldByName(QStringLiteral("LongName")).AsString().trimmed();
                const QString id = ds.FieldByName(QStringLiteral("AccountID")).AsString().trimmed();
                // An empty ID must not replace a default: left(SelfID,len(''))='' would be true
                // for every account.
                if (id.isEmpty())
                    continue;
                if (role == QLatin1String("ACCOUNT_CASH_MONEY_ID"))
                    ids.CashMoney = id;
                else if (role == QLatin1String("ACCOUNT_CASH_BANK_ID"))
                    ids.CashBank = id;
                else if (role == QLatin1String("ACCOUNT_PREPARE_RECEIVE_ID"))
                    ids.PrepareReceive = id;
                else if (role == QLatin1String("ACCOUNT_PREPARE_PAYOUT_ID"))
                    ids.PreparePayout = id;
            }
        }
    }
    return GetSelectAccountFilter(mode, ids, SysOption(155));
}
