#include "queries/statistics/SalesStatsMore.h"

#include "core/login/ResultCode.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "queries/stock/StockReportCommon.h"

bool SalesStatPull(const QString& method, const QVariantList& args, TClientDataSet& dataSet, const QString& provider)
{
    dataSet.Close();
    dataSet.Params.Clear();
    int r = -1;
    try {
        r = PullPrepared(dataSet, provider, [&] { return ResultCode(CallServerByName(method, args)); });
    } catch (const std::exception& e) {
        StockReportMessage(QStringLiteral("提示"), QString::fromUtf8(e.what()), QStringLiteral("warning"));
        dataSet.Close();
        return false;
    }
    if (!ShowResultCodeMessage(r)) {
        dataSet.Close();
        return false;
    }
    return dataSet.Active();
}
