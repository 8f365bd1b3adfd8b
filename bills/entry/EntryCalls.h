#pragma once
// The typed server calls of the line-entry dialogs; each answers the method's result code and,
// where rows are prepared, leaves them in `into`.
#include <QtCore/QString>
#include <QtCore/QVariantList>

class TClientDataSet;

namespace ycb::entry {

// (1355) the prices of one unit (mode 1) or of every unit (mode 2) of a goods.
int SrvListUnitPrices(TClientDataSet& into, int mode, const QString& wareId, const QString& unitId,
                      const QString& stockId);
// (1094) the stock batches of a goods in a batch table; action 'R'.
int SrvListStockBlocks(TClientDataSet& into, const QString& companyId, QChar action, const QString& table,
                       const QString& wareId, const QString& partner, const QString& stockId, const QString& positionId);
// (1094 'W') clears the opening batches of a goods in a warehouse (and position) before the
// batch list sends them again.
int SrvClearOpeningBatches(const QString& wareId, const QString& partner, const QString& stockId,
                           const QString& positionId);
// (1032) one opening stock line of the login company; quantity, price and amount 0 with empty
// batch values clear it.
struct TOpeningLine {
    int CostingMode = 0;
    QString WareID, StockID, PositionID;
    double Quantity = 0, Price = 0, Amount = 0;
    QString BlockNumber, ProduceDate, OverdueDate, GermNumber, InspectNO, SupplierID, SerialText;
};
int SrvSaveOpeningLine(const TOpeningLine& line);
// (1112) the last prices traded with a partner for a goods and unit.
void SrvGetLastTradePrice(const QString& wareId, const QString& clientId, const QString& unitId, double& buyPrice,
                          double& salePrice);
// (1103) the master record of a kind letter and SelfID, on BasicProvider.
int SrvQueryBasicRecord(TClientDataSet& into, QChar kind, const QString& selfId);
// (1114) the drafts by the list conditions, in the order the method takes them (user and
// company first, the result last are added here).
int SrvQueryBillList(TClientDataSet& into, const QString& companyId, const QVariantList& conditions);
// (1152) the user's drafts audited (1) or not yet (0).
int SrvQueryAuditDrafts(TClientDataSet& into, const QString& companyId, int audited);
// (1054) deletes a draft.
int SrvDeleteDraft(int billType, int billId);
// (1342) the auxiliary units of a goods in grid order: UnitName, UnitRate, UnitID.
int SrvListWareUnits(TClientDataSet& into, const QString& wareId);
// (1234) the memos by partner, goods and content filter; rows on QueryProvider.
int SrvListMemos(TClientDataSet& into, const QString& clientId, const QString& wareId, const QString& text,
                 bool withExecuted);
// (1233) saves a memo: added under `position` or, with `modify`, the memo `position` itself.
struct TMemoValues {
    QString InputDate, MemoDate, ClientID, WareID, Content;
    bool Private = true, Execute = false;
};
int SrvSaveMemo(bool modify, const QString& position, const TMemoValues& memo, int rowNo, QString& newId);
// Client-built SQL prepared and pulled from QueryProvider2.
int PrepareEntrySQL(TClientDataSet& into, const QString& sql);

} // namespace ycb::entry
