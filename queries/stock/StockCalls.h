#pragma once
// Typed calls of the stock query methods. Each prepares its rows on QueryProvider and pulls them
// into the given dataset; the return value is the method's result (the row count, negative on
// failure).
#include <QtCore/QString>

class TClientDataSet;

// The search texts of the goods search box, in the order the methods take them.
struct TStockSearch {
    QString All, Code, Name, Barcode, Standard, Model, Supplier, Memo;
};

// 1201: the current stock. `classId` is a goods class or "ALL_LIST", `stockId` a warehouse or
// "%", `positionId` empty for all positions, `priceMode` 1 to 6.
int SrvStockStatus(const QString& userId, const QString& companyId, int gridMode, const QString& classId,
                   const QString& stockId, const QString& positionId, int priceMode, const TStockSearch& search,
                   TClientDataSet& dataSet);
// 1309: the stock at the end of `date` ("YYYY-MM-DD").
int SrvStockStatusHistory(const QString& userId, const QString& companyId, int gridMode, const QString& classId,
                          const QString& stockId, const QString& positionId, const QString& date,
                          const TStockSearch& search, TClientDataSet& dataSet);
