#pragma once
// The stock-taking methods of the server, one typed call each. Rows go to QueryProvider.
#include <QtCore/QString>

class TClientDataSet;

namespace ycb::stocktake {

// The values of one counted row as the sheet saves it.
struct TCheckRowValues {
    QString personId, stockId, positionId, wareId;
    double counted = 0, referCounted = 0;
    int wareOrder = 0, costingMode = 0;
    QString checkDate;
    double book = 0, referBook = 0;
    int updateTag = 0;
    QString blockNumber, produceDate, overdueDate;
    double amount = 0;
    QString serials;
};

// 1013: negative on failure.
int SrvSaveCheckRow(const TCheckRowValues& row);
// SrvNewCheckSaveTag: the update tag of a new save, unique in the account set; 0 or less failed.
int SrvNewCheckSaveTag();
// 1039: "%" for all employees or warehouses; tag 0 discards all their rows.
int SrvPurgeCheckRows(const QString& personId, const QString& stockId, int updateTag);
// 1134: the employee's stored rows of the warehouse into `rows`.
int SrvLoadCheckRows(TClientDataSet& rows, int gridMode, const QString& personId, const QString& stockId,
                     const QString& positionId);
// 1135: the goods' stock lines in the warehouse into `rows`.
int SrvLoadCheckWare(TClientDataSet& rows, int gridMode, const QString& stockId, const QString& positionId,
                     const QString& wareId, int batch, const QString& blockNumber, const QString& produceDate);
// 1150: kind 0 the whole stock, 1 the uncounted goods, into `rows`.
int SrvLoadCheckStockList(TClientDataSet& rows, const QString& stockId, const QString& positionId, int kind);

} // namespace ycb::stocktake

namespace ycb::stocktake {

// 30009: "A" takes the warehouse's snapshot, "D" clears it; 0, -1 failed, -2 bills entered.
int SrvStockCheckPrepare(const QString& op, const QString& businessDate, const QString& stockId);
// 30012: the number of bills made, -1 without a snapshot, other negatives nothing made.
int SrvCreateProfitLossBills(const QString& prefix, int gridMode, const QString& stockId, const QString& checkDate,
                             int checkType, int nextLossTag, int nextGainTag);
// 30010: the stock-taking bills into `rows` (mode 0 open, 1 processed).
int SrvLoadStockCheckBills(TClientDataSet& rows, const QString& companyId, const QString& startDate, const QString& endDate,
                           const QString& stockId, int mode, const QString& operatorFilter);
// 30011: the counted against the recorded stock per goods of the warehouse's stock-taking bills
// of the period into `rows`.
int SrvStockCheckSummary(TClientDataSet& rows, const QString& companyId, int gridMode, const QString& startDate,
                         const QString& endDate, const QString& stockId);
// 1062 and 1047 on a stock-taking bill: 0 done.
int SrvDeleteBill(const QString& companyId, int billId);
int SrvSetBillState(const QString& companyId, int billId);

// Picks a warehouse (kind K): true with its SelfID and full name.
bool PickWarehouse(QString& stockId, QString& stockName);

} // namespace ycb::stocktake
