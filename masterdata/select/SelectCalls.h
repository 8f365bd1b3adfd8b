#pragma once
// Typed wrappers of the selection dialog's server methods. Each returns the method's result code;
// the rows it prepares on BasicProvider are pulled into `into` (closed first, left closed when the
// result is negative).
#include <QtCore/QString>
#include <QtCore/QStringList>

class TClientDataSet;

// The arguments every list call of one dialog shares.
struct TSelectContext {
    QString UserID;
    QString CompanyID;
    QChar Kind;
    QString StockID;
    int FilterMode = 0;
    QString LinkID, LinkExtra, LinkExtra2;
    int BillType = 0;
    int SpecialPrice = 0; // 1: goods at special prices are left out
    int ExtraMode = 0;
};

// 1182: one class level of the kind.
int SrvSelectClassList(const TSelectContext& ctx, const QString& parentId, TClientDataSet& into);
// A `firstRows` above 0 asks the list calls for that many rows from the top only.
// 1137: a text search over `table`; `filterSlots` holds the seven filter filterSlots (missing ones empty).
int SrvSelectSearch(const TSelectContext& ctx, const QStringList& filterSlots, const QString& table, TClientDataSet& into,
                    int firstRows = 0);
// 1129: goods, warehouses or positions with their stock; searchFlag 1 searches below `parentId`.
// Warehouses and positions send LinkExtra in slot 5 and LinkExtra2 beside the warehouse.
int SrvSelectStockList(const TSelectContext& ctx, const QString& parentId, const QStringList& filterSlots, int searchFlag,
                       TClientDataSet& into, int firstRows = 0);
// 1081: the record `text` names exactly: 1, 999999979 by a serial number, 999999956 by a batch.
int SrvFindBasicByCode(const TSelectContext& ctx, const QString& table, QChar mode, const QString& text,
                       TClientDataSet& into);
// 1091 is SrvQueryBasicTable of core/login/CoreCalls.h.
