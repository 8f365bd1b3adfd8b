#pragma once
// The typed server calls of the line-entry dialogs; each answers the method's result code and,
// where rows are prepared, leaves them in `into`.
#include <QtCore/QString>

class TClientDataSet;

namespace ycb::entry {

// (1355) the prices of one unit (mode 1) or of every unit (mode 2) of a goods.
int SrvListUnitPrices(TClientDataSet& into, int mode, const QString& wareId, const QString& unitId,
                      const QString& stockId);
// (1094) the stock batches of a goods in a batch table; action 'R'.
int SrvListStockBlocks(TClientDataSet& into, const QString& companyId, QChar action, const QString& table,
                       const QString& wareId, const QString& partner, const QString& stockId, const QString& positionId);
// (1112) the last prices traded with a partner for a goods and unit.
void SrvGetLastTradePrice(const QString& wareId, const QString& clientId, const QString& unitId, double& buyPrice,
                          double& salePrice);
// (1103) the master record of a kind letter and SelfID, on BasicProvider.
int SrvQueryBasicRecord(TClientDataSet& into, QChar kind, const QString& selfId);
// Client-built SQL prepared and pulled from QueryProvider2.
int PrepareEntrySQL(TClientDataSet& into, const QString& sql);

} // namespace ycb::entry
