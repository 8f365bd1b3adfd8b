#include "queries/stock/StockCalls.h"

#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"

namespace {

enum : int { kSrvStockStatus = 1201, kSrvStockStatusHistory = 1309 };

void appendSearch(QVariantList& a, const TStockSearch& s)
{
    a << s.All << s.Code << s.Name << s.Barcode << s.Standard << s.Model << s.Supplier << s.Memo << 0;
}

} // namespace

int SrvStockStatus(const QString& userId, const QString& companyId, int gridMode, const QString& classId,
                   const QString& stockId, const QString& positionId, int priceMode, const TStockSearch& search,
                   TClientDataSet& dataSet)
{
    return PullPrepared(dataSet, QStringLiteral("QueryProvider"), [&] {
        QVariantList a{userId, companyId, gridMode, classId, stockId, positionId, QString(), priceMode};
        appendSearch(a, search);
        return ResultCode(CallServer(kSrvStockStatus, a));
    });
}

int SrvStockStatusHistory(const QString& userId, const QString& companyId, int gridMode, const QString& classId,
                          const QString& stockId, const QString& positionId, const QString& date,
                          const TStockSearch& search, TClientDataSet& dataSet)
{
    return PullPrepared(dataSet, QStringLiteral("QueryProvider"), [&] {
        QVariantList a{userId, companyId, gridMode, classId, stockId, positionId, date};
        appendSearch(a, search);
        return ResultCode(CallServer(kSrvStockStatusHistory, a));
    });
}
