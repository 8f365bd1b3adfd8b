#pragma once
// What the bill and stock windows ask the server about one goods record: serial numbers, shelf
// life, storage position and, in the colour-size profiles ("FZ", "MY"), its colours and sizes
// and the grid column each one takes. IDs go into the SQL text quoted, embedded quotes doubled.
#include <QtCore/QString>

class TClientDataSet;

namespace ycb {

// True when the goods' StrictSerial is 1 (every unit needs a serial number).
bool IsStrictSerialWare(const QString& wareId);
// The goods' shelf life in days; 0 when the call fails or the goods has no row.
int GetWareUsefulLifeDays(const QString& wareId);
// Serial numbers and memos of a goods in a stock, each followed by a carriage return. Stock
// kinds "StockWare", "StockEntrust" (client and stock type count) and "StockBorrow" (client
// counts); flag 1 picks the first table of the kind. False when the call fails.
bool LoadStockSerialNos(const QString& stockKind, int tableFlag, const QString& stockId, const QString& wareId,
                        const QString& clientId, int stockType, const QString& companyId, int indexId,
                        QString& text);
// The goods' storage position; false only when positions are off ("UsePos"), the outputs then
// untouched.
bool GetWarePosition(const QString& stockId, const QString& wareId, QString& positionId, QString& positionName);
// The position a bill line takes: the header's on the purchase side in position mode 1, else the
// row's own.
void ChooseRowPosition(int billType, const QString& headerPosition, const QString& rowPosition, QString& result);

// Colour and size family; outside the profiles "FZ" and "MY" the counts are 0 without a call.
int GetWareColorCount(const QString& wareId, bool fallbackToMaxIndex);
int GetMaxLeafColorIndex();
int GetWareSizeCount(const QString& wareId);
// New datasets (the caller owns them) of WareID, SelfID, LongName in column order; a goods
// without colours lists every leaf colour with WareID "00000".
TClientDataSet* LoadWareColors(const QString& wareId);
TClientDataSet* LoadWareSizes(const QString& wareId);
// The largest number of colours (sizes) any goods has; 1 when the query returns no row.
int GetMaxColorCount();
int GetMaxSizeCount();
bool GetSingleWareColor(const QString& wareId, QString& colorId, QString& colorName);
bool GetSingleWareSize(const QString& wareId, QString& sizeId, QString& sizeName);
// 0-based grid column of a colour (size) of a goods; -1 when not found.
int GetColorColumn(const QString& wareId, const QString& colorId);
int GetSizeColumn(const QString& wareId, const QString& sizeId);

} // namespace ycb
