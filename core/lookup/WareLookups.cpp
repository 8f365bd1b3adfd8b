#include "core/lookup/WareLookups.h"

#include "core/lookup/BillTypes.h"
#include "core/lookup/LookupSql.h"
#include "core/login/AppInfo.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/server/DataModule.h"
#include "core/util/TextUtils.h"

#include <memory>

namespace ycb {

using lookup::fieldText;
using lookup::firstText;
using lookup::queryFirstRow;
using lookup::queryRows;

namespace {

bool isColorSizeProfile()
{
    const QString& code = AppInfo().IndustryCode;
    return code == QLatin1String("FZ") || code == QLatin1String("MY");
}

int firstInteger(const QString& sql, int def)
{
    int value = def;
    queryFirstRow(sql, [&](TClientDataSet& ds) {
        if (ds.FieldCount() > 0 && !ds.Fields(0).IsNull())
            value = int(ds.Fields(0).AsInteger());
    });
    return value;
}

int countFor(const char* table, const QString& wareId)
{
    if (!isColorSizeProfile())
        return 0;
    return firstInteger(QStringLiteral("SELECT COUNT(*) AS RecordCount FROM %1 WHERE [WareID] = %2")
                            .arg(QLatin1String(table), QuotedSql(wareId)),
                        0);
}

// A new dataset on the program connection's QueryProvider2 holding the rows of `sql`; a failed
// call leaves it closed and empty.
TClientDataSet* newDataSet(const QString& sql)
{
    auto ds = std::make_unique<TClientDataSet>();
    ds->ProviderName = QStringLiteral("QueryProvider2");
    if (DataModule1)
        ds->RemoteServer = &DataModule1->ComConnect;
    PrepareSQLInto(*ds, sql);
    if (ds->Active())
        ds->First();
    return ds.release();
}

int maxPerWare(const char* table)
{
    return firstInteger(QStringLiteral("SELECT ISNULL(MAX(C.Cnt), 0) AS MaxCount FROM "
                                       "(SELECT COUNT(*) AS Cnt FROM %1 GROUP BY [WareID]) C")
                            .arg(QLatin1String(table)),
                        1);
}

// Exactly one row of the goods' colours (sizes) gives its ID and name.
bool singleRow(const QString& sql, const char* idColumn, QString& id, QString& name)
{
    id.clear();
    name.clear();
    int rows = 0;
    QString rowId, rowName;
    queryRows(sql, [&](TClientDataSet& ds) {
        ++rows;
        rowId = fieldText(ds, QLatin1String(idColumn));
        rowName = fieldText(ds, QStringLiteral("LongName"));
    });
    if (rows != 1)
        return false;
    id = rowId;
    name = rowName;
    return true;
}

int columnFrom(const QString& sql)
{
    int column = -1;
    queryFirstRow(sql, [&](TClientDataSet& ds) {
        if (ds.FieldCount() > 0 && !ds.Fields(0).IsNull())
            column = int(ds.Fields(0).AsInteger()) - 1;
    });
    return column;
}

} // namespace

bool IsStrictSerialWare(const QString& wareId)
{
    bool strict = false;
    queryFirstRow(QStringLiteral("SELECT [SelfID], [StrictSerial] FROM AAAAAFT WHERE [SelfID] = %1").arg(QuotedSql(wareId)),
                  [&](TClientDataSet& ds) { strict = ds.FieldByName(QStringLiteral("StrictSerial")).AsInteger() == 1; });
    return strict;
}

int GetWareUsefulLifeDays(const QString& wareId)
{
    int days = 0;
    queryFirstRow(QStringLiteral("SELECT [SelfID], [UsefulLifeDay] FROM AAAAAFT WHERE [SelfID] = %1").arg(QuotedSql(wareId)),
                  [&](TClientDataSet& ds) { days = int(ds.FieldByName(QStringLiteral("UsefulLifeDay")).AsInteger()); });
    return days;
}

bool LoadStockSerialNos(const QString& stockKind, int tableFlag, const QString& stockId, const QString& wareId,
                        const QString& clientId, int stockType, const QString& companyId, int indexId, QString& text)
{
    text.clear();
    QString table, extra;
    if (stockKind == QLatin1String("StockEntrust")) {
        table = tableFlag == 1 ? QStringLiteral("AAAACDV") : QStringLiteral("AAAACDW");
        extra = QStringLiteral(" AND [ClientID] = %1 AND [StockType] = %2").arg(QuotedSql(clientId)).arg(stockType);
    } else if (stockKind == QLatin1String("StockBorrow")) {
        table = tableFlag == 1 ? QStringLiteral("AAAACDT") : QStringLiteral("AAAACDU");
        extra = QStringLiteral(" AND [ClientID] = %1").arg(QuotedSql(clientId));
    } else {
        table = tableFlag == 1 ? QStringLiteral("AAAAAEW") : QStringLiteral("AAAAAEX");
    }
    QString sql = QStringLiteral("SELECT DISTINCT [SerialNo], [Memo] FROM %1 WHERE [WareID] = %2 AND [StockID] = %3")
                      .arg(table, QuotedSql(wareId), QuotedSql(stockId)) +
                  extra;
    if (!companyId.isEmpty())
        sql += QStringLiteral(" AND [CompanyID] = %1").arg(QuotedSql(companyId));
    if (indexId > 0)
        sql += QStringLiteral(" AND [IndexID] = %1").arg(indexId);
    QString collected;
    const bool ok = queryRows(sql, [&](TClientDataSet& ds) {
        collected += fieldText(ds, QStringLiteral("SerialNo")) + QLatin1Char('\r') + fieldText(ds, QStringLiteral("Memo")) +
                     QLatin1Char('\r');
    });
    if (!ok)
        return false;
    text = collected;
    return true;
}

bool GetWarePosition(const QString& stockId, const QString& wareId, QString& positionId, QString& positionName)
{
    if (GetSysParam(QStringLiteral("UsePos"), QString()) != QLatin1String("True"))
        return false;
    QString sql = QStringLiteral("SELECT A.[PositionID], B.[LongName] AS PositionName FROM AAAAAFT A "
                                 "INNER JOIN AAAAADI B ON A.[PositionID] = B.[SelfID] WHERE A.[SelfID] = %1")
                      .arg(QuotedSql(wareId));
    if (GetSysParam(QStringLiteral("PosMode"), QString()).trimmed() == QLatin1String("0"))
        sql += QStringLiteral(" AND A.[StockID] = %1").arg(QuotedSql(stockId));
    if (!DataModule1)
        throw ServerConnectionError("the data module does not exist");
    TClientDataSet& ds = DataModule1->QueryDataSet2;
    const int code = PrepareSQLInto(ds, sql);
    if (code >= 0 || code == -2) {
        // No row (-2) empties the outputs: the goods has no position in that stock.
        const bool row = ds.Active() && (ds.First(), !ds.Eof());
        positionId = row ? fieldText(ds, QStringLiteral("PositionID")) : QString();
        positionName = row ? fieldText(ds, QStringLiteral("PositionName")) : QString();
    }
    ds.Close();
    return true;
}

void ChooseRowPosition(int billType, const QString& headerPosition, const QString& rowPosition, QString& result)
{
    result = IsBuyBillType(billType) && SessionSettings().PosMode == 1 ? headerPosition : rowPosition;
}

int GetWareColorCount(const QString& wareId, bool fallbackToMaxIndex)
{
    const int count = countFor("AAAACIA", wareId);
    if (count == 0 && fallbackToMaxIndex)
        return GetMaxLeafColorIndex();
    return count;
}

int GetMaxLeafColorIndex()
{
    if (!isColorSizeProfile())
        return 0;
    return firstInteger(
        QStringLiteral("SELECT MAX([IndexID]) AS MaxIndex FROM AAAAACC WHERE [SelfID] <> '00000' AND [NodeSum] = 0"), 0);
}

int GetWareSizeCount(const QString& wareId)
{
    return countFor("AAAACHZ", wareId);
}

TClientDataSet* LoadWareColors(const QString& wareId)
{
    if (GetWareColorCount(wareId, false) > 0)
        return newDataSet(QStringLiteral("SELECT A.[WareID], B.[SelfID], B.[LongName] FROM AAAACIA A INNER JOIN AAAAACC B "
                                         "ON A.[ColorID] = B.[SelfID] WHERE A.[WareID] = %1 AND B.[NodeSum] = 0 "
                                         "ORDER BY A.[ColOrder]")
                              .arg(QuotedSql(wareId)));
    return newDataSet(QStringLiteral("SELECT '00000' AS WareID, [SelfID], [LongName] FROM AAAAACC "
                                     "WHERE [SelfID] <> '00000' AND [NodeSum] = 0 ORDER BY [ParentID], [OrderNo]"));
}

TClientDataSet* LoadWareSizes(const QString& wareId)
{
    return newDataSet(QStringLiteral("SELECT A.[WareID], B.[SelfID], B.[LongName] FROM AAAACHZ A INNER JOIN AAAAAEC B "
                                     "ON A.[SizeID] = B.[SelfID] WHERE A.[WareID] = %1 AND B.[NodeSum] = 0 "
                                     "ORDER BY A.[ColOrder]")
                          .arg(QuotedSql(wareId)));
}

int GetMaxColorCount()
{
    return maxPerWare("AAAACIA");
}

int GetMaxSizeCount()
{
    return maxPerWare("AAAACHZ");
}

bool GetSingleWareColor(const QString& wareId, QString& colorId, QString& colorName)
{
    return singleRow(QStringLiteral("SELECT A.[ColorID], B.[LongName] FROM AAAACIA A INNER JOIN AAAAACC B "
                                    "ON A.[ColorID] = B.[SelfID] WHERE A.[WareID] = %1")
                         .arg(QuotedSql(wareId)),
                     "ColorID", colorId, colorName);
}

bool GetSingleWareSize(const QString& wareId, QString& sizeId, QString& sizeName)
{
    return singleRow(QStringLiteral("SELECT A.[SizeID], B.[LongName] FROM AAAACHZ A INNER JOIN AAAAAEC B "
                                    "ON A.[SizeID] = B.[SelfID] WHERE A.[WareID] = %1")
                         .arg(QuotedSql(wareId)),
                     "SizeID", sizeId, sizeName);
}

int GetColorColumn(const QString& wareId, const QString& colorId)
{
    if (wareId.isEmpty() || colorId.isEmpty())
        return -1;
    if (GetWareColorCount(wareId, false) > 0)
        return columnFrom(QStringLiteral("SELECT (CASE WHEN ISNULL(A.[ColOrder], 0) = 0 THEN B.[IndexID] ELSE A.[ColOrder] END) "
                                         "AS ColumnNo FROM AAAACIA A INNER JOIN AAAAACC B ON A.[ColorID] = B.[SelfID] "
                                         "WHERE A.[WareID] = %1 AND A.[ColorID] = %2")
                              .arg(QuotedSql(wareId), QuotedSql(colorId)));
    return columnFrom(QStringLiteral("SELECT [IndexID] FROM AAAAACC WHERE [SelfID] = %1").arg(QuotedSql(colorId)));
}

int GetSizeColumn(const QString& wareId, const QString& sizeId)
{
    if (wareId.isEmpty() || sizeId.isEmpty())
        return -1;
    return columnFrom(QStringLiteral("SELECT (CASE WHEN ISNULL(A.[ColOrder], 0) = 0 THEN B.[IndexID] ELSE A.[ColOrder] END) "
                                     "AS ColumnNo FROM AAAACHZ A INNER JOIN AAAAAEC B ON A.[SizeID] = B.[SelfID] "
                                     "WHERE A.[WareID] = %1 AND A.[SizeID] = %2")
                          .arg(QuotedSql(wareId), QuotedSql(sizeId)));
}

} // namespace ycb
