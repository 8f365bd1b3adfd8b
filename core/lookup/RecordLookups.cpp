#include "core/lookup/RecordLookups.h"

#include "core/lookup/LookupCalls.h"
#include "core/lookup/LookupSql.h"
#include "core/login/LoginContext.h"
#include "core/server/ClientDataSet.h"
#include "core/server/DataModule.h"
#include "core/util/TextUtils.h"

#include <QtCore/QHash>

namespace ycb {

using lookup::bracket;
using lookup::fieldText;
using lookup::firstText;
using lookup::queryFirstRow;

namespace {

QString selectWhereSelfId(const QString& column, const QString& table, const QString& selfId)
{
    return QStringLiteral("SELECT %1 FROM %2 WHERE [SelfID] = %3").arg(bracket(column), table, QuotedSql(selfId));
}

const QHash<QString, QString>& defaultAccountIds()
{
    static const QHash<QString, QString> ids{
        {QStringLiteral("ACCOUNT_STOCK_GOODS_ID"), QStringLiteral("0000100001")},
        {QStringLiteral("ACCOUNT_CASH_MONEY_ID"), QStringLiteral("0000100003")},
        {QStringLiteral("ACCOUNT_CASH_BANK_ID"), QStringLiteral("0000100004")},
        {QStringLiteral("ACCOUNT_SHOULD_RECEIVE_ID"), QStringLiteral("0000100005")},
        {QStringLiteral("ACCOUNT_PREPARE_PAYOUT_ID"), QStringLiteral("0000100011")},
        {QStringLiteral("ACCOUNT_PAYOUT_ARREAR_ID"), QStringLiteral("0000200001")},
        {QStringLiteral("ACCOUNT_PREPARE_RECEIVE_ID"), QStringLiteral("0000200007")},
        {QStringLiteral("ACCOUNT_SELL_INCOME_ID"), QStringLiteral("0000300001")},
        {QStringLiteral("ACCOUNT_SELL_COST_ID"), QStringLiteral("0000400001")},
    };
    return ids;
}

QHash<QString, QString>& accountIds()
{
    static QHash<QString, QString> ids = defaultAccountIds();
    return ids;
}

QString orPercent(const QString& id)
{
    return IsBlank(id) ? QStringLiteral("%%") : id;
}

// Steps 2 to 6 of the filter-name lookup; `wareCode` is null for the plain variant.
void filterNames(QString& a, QString& p, QString& b, QString& e, QString& d, QString& k, QString* wareCode,
                 QChar mode)
{
    for (QString* id : {&a, &p, &b, &e, &d, &k})
        *id = orPercent(*id);
    try {
        if (!DataModule1)
            return;
        TClientDataSet& ds = DataModule1->SubDataSet;
        ds.Close();
        ds.SetFilter(QString());
        ds.Params.Clear();
        if (SrvGetFilterNames(GetUserID(), GetCompanyID(), a, p, b, e, d, k) < 0)
            return;
        if (!ds.pullFrom(QStringLiteral("SubProvider")))
            return;
        ds.First();
        const char* names[] = {"ALongName", "PLongName", "BLongName", "ELongName", "DLongName", "KLongName"};
        const char* counts[] = {"ANodeSum", "PNodeSum", "BNodeSum", "ENodeSum", "DNodeSum", "KNodeSum"};
        QString* ids[] = {&a, &p, &b, &e, &d, &k};
        if (mode == u'N') {
            for (int i = 0; i < 6; ++i)
                *ids[i] = ds.FieldByName(QLatin1String(names[i])).AsString();
            if (wareCode)
                *wareCode = ds.FieldByName(QStringLiteral("PCodeName")).AsString();
        } else if (mode == u'S') {
            for (int i = 0; i < 6; ++i)
                *ids[i] = QString::number(ds.FieldByName(QLatin1String(counts[i])).AsInteger());
        }
    } catch (const std::exception&) {
        // The summary line shows what it has; a failed lookup is not worth a message.
    }
}

} // namespace

QString GetBasicInfoTable(QChar kind)
{
    static const QHash<QChar, QString> tables{
        {u'1', QStringLiteral("AAAAACB")}, {u'2', QStringLiteral("AAAAAEB")}, {u'3', QStringLiteral("AAAAAFN")},
        {u'4', QStringLiteral("AAAACDX")}, {u'7', QStringLiteral("AAAACIK")}, {u'8', QStringLiteral("AAAACIM")},
        {u'A', QStringLiteral("AAAAAAC")}, {u'B', QStringLiteral("AAAAABY")}, {u'C', QStringLiteral("AAAAACG")},
        {u'D', QStringLiteral("AAAAABS")}, {u'E', QStringLiteral("AAAAADG")}, {u'F', QStringLiteral("AAAAACL")},
        {u'G', QStringLiteral("AAAAACD")}, {u'H', QStringLiteral("AAAACHI")}, {u'I', QStringLiteral("AAAAABQ")},
        {u'K', QStringLiteral("AAAAAEO")}, {u'L', QStringLiteral("AAAAACC")}, {u'M', QStringLiteral("AAAAADA")},
        {u'N', QStringLiteral("AAAACHG")}, {u'O', QStringLiteral("AAAAADI")}, {u'P', QStringLiteral("AAAAAFT")},
        {u'Q', QStringLiteral("AAAAAEW")}, {u'R', QStringLiteral("AAAAADR")}, {u'S', QStringLiteral("AAAAAEC")},
        {u'T', QStringLiteral("AAAAADM")}, {u'U', QStringLiteral("AAAAAFF")}, {u'V', QStringLiteral("AAAAAFT")},
        {u'X', QStringLiteral("AAAAABY")}, {u'Y', QStringLiteral("AAAACCC")}, {u'Z', QStringLiteral("AAAAAAJ")},
    };
    return tables.value(kind);
}

QString GetLongNameByID(const QString& table, const QString& selfId)
{
    return firstText(selectWhereSelfId(QStringLiteral("LongName"), table, selfId), QStringLiteral("LongName"));
}

QString GetCodeNameByID(const QString& table, const QString& selfId)
{
    return firstText(selectWhereSelfId(QStringLiteral("CodeName"), table, selfId), QStringLiteral("CodeName"));
}

QString GetFieldByID(const QString& table, const QString& selfId, const QString& column)
{
    if (selfId.isEmpty())
        return {};
    return GetFieldBySelfID(table, selfId, column);
}

QString GetFieldBySelfID(const QString& table, const QString& selfId, const QString& column)
{
    return firstText(selectWhereSelfId(column, table, selfId));
}

QString GetWareField(const QString& wareId, const QString& column)
{
    return GetFieldBySelfID(QStringLiteral("AAAAAFT"), wareId, column);
}

QString GetEmployeeClientID(const QString& employeeId)
{
    return GetFieldByID(QStringLiteral("AAAAADG"), employeeId, QStringLiteral("ClientID"));
}

QString GetIDByField(const QString& table, const QString& column, const QString& value)
{
    if (column.isEmpty())
        return {};
    return firstText(QStringLiteral("SELECT [SelfID] FROM %1 WHERE %2 = %3").arg(table, bracket(column), QuotedSql(value)),
                     QStringLiteral("SelfID"));
}

QString GetIDByLongName(const QString& table, const QString& longName)
{
    return GetIDByField(table, QStringLiteral("LongName"), longName);
}

QString GetIDByCodeName(const QString& table, const QString& codeName)
{
    return GetIDByField(table, QStringLiteral("CodeName"), codeName);
}

int GetIndexIDByID(const QString& table, const QString& selfId)
{
    if (selfId.isEmpty())
        return -1;
    int index = -1;
    queryFirstRow(selectWhereSelfId(QStringLiteral("IndexID"), table, selfId), [&](TClientDataSet& ds) {
        const TField* f = ds.FindField(QStringLiteral("IndexID"));
        if (f && !f->IsNull())
            index = int(f->AsInteger());
    });
    return index;
}

QString GetMaxChildCode(const QString& table, const QString& parentId)
{
    if (IsBlank(table))
        return {};
    const QString parent = QuotedSql(parentId);
    return firstText(QStringLiteral("SELECT MAX([CodeName]) AS CodeName FROM %1 WHERE [ParentID] = %2 AND "
                                    "LEN([CodeName]) = (SELECT MAX(LEN([CodeName])) FROM %1 WHERE [ParentID] = %2)")
                         .arg(table, parent),
                     QStringLiteral("CodeName"));
}

int CountLeafRecords(const QString& table)
{
    int count = 0;
    queryFirstRow(QStringLiteral("SELECT COUNT(*) AS RecordCount FROM %1 WHERE [NodeSum] = 0").arg(table),
                  [&](TClientDataSet& ds) { count = int(ds.Fields(0).AsInteger()); });
    return count;
}

bool IsClassRecord(const QString& table, const QString& selfId)
{
    return queryFirstRow(QStringLiteral("SELECT [LongName] FROM %1 WHERE [SelfID] = %2 AND [NodeSum] > 0")
                             .arg(table, QuotedSql(selfId.trimmed())),
                         {});
}

bool IsRetailStock(const QString& stockId)
{
    if (stockId.isEmpty())
        return false;
    return GetFieldBySelfID(QStringLiteral("AAAAAEO"), stockId, QStringLiteral("ForRetail")).trimmed() ==
           QLatin1String("1");
}

bool IsWareUnitUsed(const QString& wareId, const QString& unitId)
{
    if (wareId.isEmpty() || unitId.isEmpty())
        return false;
    const QString where = QStringLiteral(" WHERE [WareID] = %1 AND [UnitID] = %2").arg(QuotedSql(wareId), QuotedSql(unitId));
    QStringList parts;
    for (const char* t : {"AAAAAAR", "AAAAAAP", "AAAAABB", "AAAAAAT"})
        parts << QStringLiteral("SELECT [BillID] FROM ") + QLatin1String(t) + where;
    return queryFirstRow(parts.join(QStringLiteral(" UNION ALL ")), {});
}

bool GetWareBaseUnit(const QString& wareId, int& rowNumber, QString& unitId, QString& unitName, double& rate)
{
    return queryFirstRow(
        QStringLiteral("SELECT [UnitRowNumber], [UnitID], [UnitName0], 1 AS UnitRate FROM AAAAAFT WHERE [SelfID] = %1")
            .arg(QuotedSql(wareId)),
        [&](TClientDataSet& ds) {
            rowNumber = int(ds.FieldByName(QStringLiteral("UnitRowNumber")).AsInteger());
            unitId = ds.FieldByName(QStringLiteral("UnitID")).AsString();
            unitName = ds.FieldByName(QStringLiteral("UnitName0")).AsString();
            rate = ds.FieldByName(QStringLiteral("UnitRate")).AsFloat();
        });
}

bool GetBillNumber(qint64 billId, QString& number)
{
    return queryFirstRow(QStringLiteral("SELECT [Number] FROM AAAAABG WHERE [BillID] = %1").arg(billId),
                         [&](TClientDataSet& ds) { number = ds.FieldByName(QStringLiteral("Number")).AsString(); });
}

int GetStockBatchOrder(const QString& wareId, const QString& stockId, const QString& positionId,
                       const QString& companyId, const QString& produceDate, const QString& overdueDate,
                       const QString& blockNumber)
{
    // Batch dates are date-times on the server; a batch without dates matches empty texts.
    const QString sql =
        QStringLiteral("SELECT [WareOrder] FROM AAAAAEY WHERE [WareID] = %1 AND [StockID] = %2 AND [PositionID] = %3 "
                       "AND [CompanyID] = %4 AND ISNULL(CONVERT(varchar(10), [ProduceDate], 120), '') = %5 "
                       "AND ISNULL(CONVERT(varchar(10), [OverdueDate], 120), '') = %6 AND [BlockNumber] = %7")
            .arg(QuotedSql(wareId), QuotedSql(stockId), QuotedSql(positionId), QuotedSql(companyId),
                 QuotedSql(produceDate.left(10)), QuotedSql(overdueDate.left(10)), QuotedSql(blockNumber));
    int order = -9999;
    queryFirstRow(sql, [&](TClientDataSet& ds) { order = int(ds.Fields(0).AsInteger()); });
    return order;
}

bool GetAccountCodeName(const QString& accountId, QString& codeName, QString& longName)
{
    codeName.clear();
    longName.clear();
    queryFirstRow(QStringLiteral("SELECT [CodeName], [LongName] FROM AAAAAMF() WHERE [SelfID] = %1").arg(QuotedSql(accountId)),
                  [&](TClientDataSet& ds) {
                      codeName = fieldText(ds, QStringLiteral("CodeName"));
                      longName = fieldText(ds, QStringLiteral("LongName"));
                  });
    return !codeName.isEmpty() || !longName.isEmpty();
}

bool UserHasRecordRights(const QString& personId, QChar kind)
{
    if (personId == QLatin1String("00000"))
        return false;
    return queryFirstRow(QStringLiteral("SELECT * FROM AAAAAAM WHERE [PersonID] = %1 AND [TableName] = %2")
                             .arg(QuotedSql(personId), QuotedSql(GetBasicInfoTable(kind))),
                         {});
}

QString GetBasicNameByKind(QChar kind, const QString& selfId)
{
    QString value;
    if (SrvGetBasicName(GetUserID(), GetCompanyID(), kind, QStringLiteral("F"), selfId, value) < 0)
        return {};
    return value;
}

void GetFilterNames(QString& accountId, QString& wareId, QString& clientId, QString& employeeId, QString& branchId,
                    QString& stockId, QChar mode)
{
    filterNames(accountId, wareId, clientId, employeeId, branchId, stockId, nullptr, mode);
}

void GetFilterNamesWithCode(QString& accountId, QString& wareId, QString& clientId, QString& employeeId,
                            QString& branchId, QString& stockId, QString& wareCode, QChar mode)
{
    filterNames(accountId, wareId, clientId, employeeId, branchId, stockId, &wareCode, mode);
}

QString SystemAccountID(const QString& roleKey)
{
    return accountIds().value(roleKey);
}

void SetSystemAccountID(const QString& roleKey, const QString& accountId)
{
    accountIds().insert(roleKey, accountId);
}

void ResetSystemAccountIDs()
{
    accountIds() = defaultAccountIds();
}

bool IsSelectableAccount(const QString& accountId)
{
    for (const char* key : {"ACCOUNT_STOCK_GOODS_ID", "ACCOUNT_SELL_INCOME_ID", "ACCOUNT_SELL_COST_ID",
                            "ACCOUNT_SHOULD_RECEIVE_ID", "ACCOUNT_PAYOUT_ARREAR_ID"})
        if (accountId == SystemAccountID(QLatin1String(key)))
            return false;
    for (const char* fixed : {"000010000500002", "000020000100002", "000010001499999", "000020001199999"})
        if (accountId == QLatin1String(fixed))
            return false;
    return true;
}

bool IsPayAccount(const QString& accountId)
{
    if (accountId.isEmpty())
        return false;
    if (accountId == SystemAccountID(QStringLiteral("ACCOUNT_CASH_MONEY_ID")))
        return true;
    const QString head = accountId.left(10);
    for (const char* key : {"ACCOUNT_CASH_BANK_ID", "ACCOUNT_PREPARE_PAYOUT_ID", "ACCOUNT_PREPARE_RECEIVE_ID"})
        if (head == SystemAccountID(QLatin1String(key)))
            return true;
    return false;
}

} // namespace ycb
