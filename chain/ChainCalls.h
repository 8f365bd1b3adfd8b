#pragma once
// Typed server calls of the chain windows.
#include <QtCore/QString>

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

} // namespace ycb::chain
