#pragma once
// Typed server calls of the chain windows.
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <array>

class TClientDataSet;

namespace ycb::chain {

// 1315: the open lines of the analysis kind (0 shop requests, 1 shop returns, 2 customers'
// orders) pulled into `into`; below 0 a failure.
int SrvShopAskAnalysis(const QString& companyId, int kind, const QString& designatedStock, const QString& fromDate,
                       const QString& toDate, const QString& shopId, const QString& stockId, const QString& supplierId,
                       const QString& wareId, TClientDataSet& into);
// 1014: 1 lists the registered shops into `into`, 2 registers a partner as a shop (-1 when it
// has one), 3 deletes a shop.
int SrvShopRegister(int operation, const QString& name, const QString& selfId, const QString& parentClass, TClientDataSet* into);
// 1278: loads the waiting bills of a shop ("00000": of all shops); 0 when they were loaded.
int SrvLoadShopData(const QString& shopId);

// 1320: the bills and orders of the range with their transfer marks into `into`.
int SrvListAllotTasks(const QString& companyId, const QString& partnerId, const QString& shopId, const QString& fromDate,
                      const QString& toDate, TClientDataSet& into);
// 1325: per goods the franchise shop's opening and movements of the range into `into`.
int SrvFranchiseStockStatus(const QString& companyId, int gridMode, const QString& shopId, const QString& fromDate,
                            const QString& toDate, TClientDataSet& into);
// 1314: "R" lists the assisted-allotment records into `into`, "W" writes one, "D" deletes one.
int SrvAllotAssist(const QString& op, int indexId, const QString& supplierId, const QString& shopId, const QString& wareId,
                   TClientDataSet* into);
// 1319: "R" reads a shop's prices, "W" writes one goods item's, "C" copies every goods' prices
// into the shop; the call's packet goes into `into`. Prices in the order of the price editor's
// columns: retail, preset 1-6, minimum, the two delivery prices, latest purchase 0-3, member
// 1-4, market.
struct ShopPriceCall {
    QString companyId, op, goods, shop, fromDate, toDate;
    std::array<QString, 6> conditions;
    std::array<double, 19> prices{};
};
int SrvShopPrice(const ShopPriceCall& a, TClientDataSet& into);
// 1328: "R" lists the settings of `kind` into `into`, "W" writes one, "D" deletes one.
struct WarePeriodCall {
    QString op;
    int indexId = 0, kind = 0;
    QString partnerId, wareId;
    int periodCount = 0, sendCount = 0;
    std::array<int, 7> sendWeek{}, billWeek{};
    QString memo;
};
int SrvWarePeriod(const WarePeriodCall& a, TClientDataSet* into);

} // namespace ycb::chain
