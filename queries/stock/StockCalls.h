#pragma once
// Typed calls of the stock query methods. Each prepares its rows on QueryProvider and pulls them
// into the given dataset; the return value is the method's result (the row count, negative on
// failure).
#include <QtCore/QString>
#include <QtCore/QVariantList>

class TClientDataSet;
class TfrmBaseQueryForm;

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

// 1127: the goods (or another kind's records, by `table`) depth-first with their classes, pulled
// from BasicProvider; 0 on success.
int SrvLoadBasicTreeList(const QString& userId, const QString& companyId, const QString& table, int flag,
                         const TStockSearch& search, const QString& focusId, TClientDataSet& dataSet);
// 1102: IndexID, ParentIndexID, one quantity per warehouse and the totals, per stocked goods.
int SrvStockDistribution(const QString& owner, const QString& companyId, const QString& source, TClientDataSet& dataSet);
// 30033: per goods, colour and size one quantity per warehouse.
int SrvStockColorSizeDistribution(const QString& owner, const QString& companyId, const QString& source,
                                  const TStockSearch& search, const QString& focusId, TClientDataSet& dataSet);
// 3401: the in/out class summary of a period, into the window's QueryDataSet (its first rows
// first: TfrmBaseQueryForm::PullQueryList).
int SrvOutInClassSummary(const QString& userId, const QString& companyId, const QString& firstDate,
                         const QString& lastDate, TfrmBaseQueryForm& window);
// 1122: the movements per goods and bill type of a period, or with start "9999999999" those
// after `endDate`.
int SrvLoadWareMovements(const QString& userId, const QString& companyId, int gridMode, const QString& startDate,
                         const QString& endDate, const QString& stockId, TClientDataSet& dataSet);
// 1128: the stock now per goods.
int SrvLoadWareStockNow(const QString& userId, const QString& companyId, int gridMode, const QString& stockId,
                        TClientDataSet& dataSet);
// 1155: a named report ("VirtualInventory", "SalesDiscount").
struct TNamedReportArgs {
    QString FromDate, ToDate, ReportName, PartnerID, EmployeeID, DepartmentID, StockID;
    int ShowIndex = 0;
};
int SrvNamedReport(const QString& userId, const QString& companyId, int gridMode, const TNamedReportArgs& a,
                   TClientDataSet& dataSet);

class TfrmBaseQueryForm;

// 1262, a list of mode 1, 2, 3 or 5 (`args`: the sixteen values and the result). In two parts
// (`parted`): the first rows into `dataSet`, with the count of the whole list and the pull of
// all of it given to `window` (its ListRows and FetchWholeList); otherwise the whole list.
// A window whose fill filters the rows asks for the whole list.
int SrvSerialList(TfrmBaseQueryForm& window, const QVariantList& args, bool parted, TClientDataSet& dataSet);
// The rows of the first part: more than a screen, and the rows a window measures its columns on.
int& SerialListFirstRows();
