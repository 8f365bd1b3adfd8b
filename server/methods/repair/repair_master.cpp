// The auto-repair master data: the record lists of the kinds (10000), the lookup lists (10004),
// repair items with their work-hour rows and parts, packages with their rows, faults, additional
// items, maintenance standards and plans. Rights are the kind's; rows go out on the providers the
// dialogs pull from.
#include "server/core/Method.h"
#include "server/methods/MasterDataCommon.h"
#include "server/methods/repair/repair_common.h"
#include "server/store/Db.h"

#include <QDate>
#include <QSet>
#include <tuple>

namespace server {

using namespace repairsrv;

namespace {

// The row cap of one page. repairRecords uses it for directions 0 to 3 and drops it for other
// directions; searchRepairRecords uses it as a plain cut-off with no way to page on.
constexpr int kRepairPageSize = 200;

// ---- 10000 SrvRepairRecords -----------------------------------------------------------------------

// Kinds read through a view of their table: every column of the table, the picker's columns and
// IndexID as the row's key. Columns an account set does not keep yet read as empty.
QString repairRecordView(store::Db& db, QChar kind)
{
    // Yields the quoted column under its alias when the table keeps it, else the SQL literal ''.
    // Naming a missing column would make SQLite refuse the whole statement. Without
    // AAAABXQ.RepairName, for instance, the name in kind D becomes NULLIF('', ''), which is NULL,
    // so the item's own LongName is shown.
    const auto col = [&](const char* table, const char* alias, const char* column) {
        return md::hasColumnCached(db, QString::fromLatin1(table), QString::fromLatin1(column))
                   ? QStringLiteral("%1.%2").arg(QLatin1String(alias), md::quoteIdent(QString::fromLatin1(column)))
                   : QStringLiteral("''");
    };
    // A QChar cannot be switched on, hence its code unit. Each view has to give out an IndexID and
    // pass its table's own columns through, because the callers order by A.IndexID and add
    // conditions on columns they looked up in the table, not in the view.
    switch (kind.unicode()) {
    case 'D':
        return QStringLiteral("SELECT L.*, L.BillDetailID AS IndexID, IFNULL(R.CodeName, '') AS rCodeName, "
                              "IFNULL(NULLIF(%1, ''), IFNULL(R.LongName, '')) AS rLongName, "
                              "IFNULL(AC.CodeName, '') AS acCodeName, IFNULL(AC.LongName, '') AS acLongName "
                              "FROM AAAABXQ L LEFT JOIN AAAACAI R ON R.IndexID = %2 "
                              "LEFT JOIN AAAABXD AC ON AC.IndexID = %3")
            .arg(col("AAAABXQ", "L", "RepairName"), col("AAAABXQ", "L", "RepairID"), col("AAAABXQ", "L", "AccountTypeID"));
    // The extension and the car are left-joined, so an order without them is still listed, with
    // BillStep 0 and empty texts. The three counts are subqueries instead of joins: an order with
    // two claims would otherwise come back as two rows.
    case '5':
        return QStringLiteral("SELECT B.*, B.BillID AS IndexID, IFNULL(Y.BillStep, 0) AS BillStep, IFNULL(Y.CarID, '') AS "
                              "CarID, IFNULL(Y.ServiceType, '') AS ServiceType, IFNULL(%1, '') AS OwnNumber, "
                              "IFNULL(CAR.VINNumber, '') AS VINNumber, IFNULL(CAR.LongName, '') AS cLongName, "
                              "IFNULL(M.CodeName, '') AS mCodeName, IFNULL(M.LongName, '') AS mLongName, "
                              // Whether a warranty claim, an insurance claim or a reimbursement was
                              // extracted from the order and stands.
                              "(SELECT COUNT(*) FROM AAAABYW XY JOIN AAAAABG XB ON XB.BillID = XY.STBillID WHERE "
                              "XY.RepairBillID = B.BillID AND XB.BillType = 253 AND IFNULL(XB.OldAbolish, 'F') <> 'T') AS ExtractedW, "
                              "(SELECT COUNT(*) FROM AAAABYW XY JOIN AAAAABG XB ON XB.BillID = XY.STBillID WHERE "
                              "XY.RepairBillID = B.BillID AND XB.BillType = 254 AND IFNULL(XB.OldAbolish, 'F') <> 'T') AS ExtractedP, "
                              "(SELECT COUNT(*) FROM AAAABYW XY JOIN AAAAABG XB ON XB.BillID = XY.STBillID WHERE "
                              "XY.RepairBillID = B.BillID AND XB.BillType = 252 AND IFNULL(XB.OldAbolish, 'F') <> 'T') AS ExtractedN "
                              "FROM AAAAABG B LEFT JOIN AAAABYW Y ON Y.STBillID = B.BillID "
                              "LEFT JOIN AAAABZI CAR ON CAR.IndexID = CAST(Y.CarID AS INTEGER) "
                              "LEFT JOIN AAAAABY M ON M.SelfID = CAR.ClientID")
            .arg(col("AAAABYW", "Y", "OwnNumber"));
    // The join on MemberTypeID gives one row per pair of item and card, so the same S.IndexID
    // appears once for every card of the type; CardID tells them apart. The use count and last
    // date are correlated subqueries, which keeps the order lines from multiplying these rows.
    case 'F':
        // The free items of the card's member type, each with the uses the card's orders made.
        return QStringLiteral(
            "SELECT S.*, M.CardID, IFNULL(R.CodeName, '') AS rCodeName, IFNULL(R.LongName, '') AS rLongName, "
            "S.Quantity AS CardQuantity, "
            "IFNULL((SELECT SUM(L.Quantity) FROM AAAABXY L JOIN AAAAABG B ON B.BillID = L.BillID "
            "WHERE B.VipCardID = M.CardID AND L.RepairID = S.RepairID), 0) AS AlreadyQuantity, "
            "IFNULL((SELECT MAX(B.Date) FROM AAAABXY L JOIN AAAAABG B ON B.BillID = L.BillID "
            "WHERE B.VipCardID = M.CardID AND L.RepairID = S.RepairID), '') AS LastDate "
            "FROM AAAABZS S JOIN AAAAACW M ON M.MemberTypeID = S.MemberTypeID LEFT JOIN AAAACAI R ON R.IndexID = S.RepairID");
    case 'N': {
        // The plate and the owner from the car as it is now, the booker by name, the order that
        // carried the plan out by its number.
        QStringList kept;
        // The plan's columns are listed one by one because the view computes four of them itself.
        // With P.* those four names would occur twice in the result. The comparison ignores case,
        // as SQLite does for column names.
        for (const QString& column : md::columnsOf(db, QStringLiteral("AAAABZQ")))
            if (column.compare(QLatin1String("cLongName"), Qt::CaseInsensitive) != 0
                && column.compare(QLatin1String("mLongName"), Qt::CaseInsensitive) != 0
                && column.compare(QLatin1String("pLongName"), Qt::CaseInsensitive) != 0
                && column.compare(QLatin1String("Number"), Qt::CaseInsensitive) != 0)
                kept << QStringLiteral("P.") + md::quoteIdent(column);
        // The names shift here. saveMaintPlan stores the car's LongName in pLongName and the car's
        // cLongName under the same name, while this view gives out the plate as cLongName, the
        // owner as mLongName and the booker as pLongName. The stored pLongName is thus the
        // fallback for the plate when the car row is gone. An ApplyBillID of 0 or NULL joins no
        // order, and the number then comes from the plan itself.
        return QStringLiteral("SELECT %1, IFNULL(CAR.LongName, IFNULL(P.pLongName, '')) AS cLongName, "
                              "IFNULL(C.LongName, IFNULL(CAR.cLongName, '')) AS mLongName, "
                              "IFNULL(E.LongName, '') AS pLongName, "
                              "IFNULL(B.Number, IFNULL(P.Number, '')) AS Number FROM AAAABZQ P "
                              "LEFT JOIN AAAABZI CAR ON CAR.IndexID = CAST(P.CarID AS INTEGER) "
                              "LEFT JOIN AAAAABY C ON C.SelfID = CAR.ClientID LEFT JOIN AAAAADG E ON E.SelfID = P.AppointerID "
                              "LEFT JOIN AAAAABG B ON B.BillID = P.ApplyBillID AND IFNULL(P.ApplyBillID, 0) <> 0")
            .arg(kept.join(QStringLiteral(", ")));
    }
    // UseFor and CarKindName go through col because an account set may lack them on the car table.
    // The client is reached through the car, not the record; if the car names no known client, the
    // owner's name kept on the car is used.
    case 'I':
        // The car's data and the names of the people and the insurer, as the record is listed.
        return QStringLiteral("SELECT Z.*, IFNULL(CAR.VINNumber, '') AS VINNumber, IFNULL(CAR.LongName, '') AS CarPlateNo, "
                              "IFNULL(CAR.CarTypeName, '') AS CarTypeName, IFNULL(CAR.CarColorName, '') AS CarColorName, "
                              "IFNULL(%1, '') AS UseFor, IFNULL(CAR.FactoryName, '') AS FactoryName, "
                              "IFNULL(CAR.CarClassName, '') AS CarClassName, IFNULL(%2, '') AS CarKindName, "
                              "IFNULL(CAR.EngineNo, '') AS EngineNo, IFNULL(CAR.LinkMan, '') AS LinkMan, "
                              "IFNULL(CAR.LinkManTelephone, '') AS LinkManTelePhone, "
                              "IFNULL(CAR.LinkManMovePhone, '') AS LinkManMovePhone, IFNULL(C.CodeName, '') AS ClientCode, "
                              "IFNULL(C.LongName, IFNULL(CAR.cLongName, '')) AS ClientName, "
                              "IFNULL(P.LongName, '') AS InsurePersonName, IFNULL(S.LongName, '') AS InsureName, "
                              "IFNULL(E.LongName, '') AS ServicerName FROM AAAABZM Z "
                              "LEFT JOIN AAAABZI CAR ON CAR.IndexID = CAST(Z.CarID AS INTEGER) "
                              "LEFT JOIN AAAAABY C ON C.SelfID = CAR.ClientID LEFT JOIN AAAAABY P ON P.SelfID = Z.InsurePersonID "
                              "LEFT JOIN AAAAABY S ON S.SelfID = Z.InsureID LEFT JOIN AAAAADG E ON E.SelfID = Z.ServicerID")
            .arg(col("AAAABZI", "CAR", "UseFor"), col("AAAABZI", "CAR", "CarKindName"));
    case 'A': {
        // The mechanics' names from the employees; shares the table does not keep read as 0.
        const auto kept = [&](const QString& column) {
            // Tells whether the allotment table has the column itself. If it does, G.* already
            // delivers it, and adding it again would put the same name into the result twice.
            return md::hasColumnCached(db, QStringLiteral("AAAACAG"), column);
        };
        QString names, joins;
        // Adds, for mechanics 1 to 4, just the columns the table lacks. If Work2Name is missing,
        // the round for n = 2 appends ", IFNULL(E2.LongName, '') AS Work2Name" and the join of
        // AAAAADG as E2. The fragments start with a comma or a space so that they can follow G.*
        // and the FROM part directly.
        for (int n = 1; n <= 4; ++n) {
            if (!kept(QStringLiteral("Work%1Name").arg(n)))
                names += QStringLiteral(", IFNULL(E%1.LongName, '') AS Work%1Name").arg(n);
            for (const char* share : {"CheckOut", "Examine"})
                if (!kept(QStringLiteral("%1%2Per").arg(QLatin1String(share)).arg(n)))
                    names += QStringLiteral(", 0.0 AS %1%2Per").arg(QLatin1String(share)).arg(n);
            // The join is added in all four rounds, whether or not the name column is kept, so the
            // aliases E1 to E4 exist for the column list built above. A worker ID of '0', which
            // saveRepairAllot stores for an empty place, gives an empty name unless an employee
            // has that ID.
            joins += QStringLiteral(" LEFT JOIN AAAAADG E%1 ON E%1.SelfID = G.Work%1ID").arg(n);
        }
        return QStringLiteral("SELECT G.*%1, IFNULL(R.LongName, '') AS RepairName FROM AAAACAG G "
                              "LEFT JOIN AAAACAI R ON R.IndexID = G.RepairID%2")
            .arg(names, joins);
    }
    // An empty text tells repairRecords and searchRepairRecords that the kind has no view and its
    // table is read directly.
    default:
        return {};
    }
}

// Arguments: kind at 2, anchor IndexID at 3, direction at 4, filter at 5. The handler picks the
// row source under the alias A, adds the standing conditions, the paging and the client's filter,
// and leaves the rows on the basic provider. The result is 0 with rows, kNothingFound without,
// kFailed for an unknown kind or a failed statement.
void repairRecords(Call& c)
{
    md::requireArgs(c, 7, "SrvRepairRecords");
    const QString kindText = c.text(2);
    // A text of another length becomes the null QChar, so a longer text cannot pass for the kind
    // of its first letter.
    const QChar kind = kindText.size() == 1 ? kindText[0] : QChar();
    const QString table = tableOfKind(kind);
    if (table.isEmpty()) {
        c.setResult(kFailed);
        return;
    }
    // Either of two rights will do: the kind's own or that of the repair orders, since whoever
    // writes orders has to pick from these records. The second is checked only when the first is
    // not held.
    if (!md::holdsRight(c, rightOfKind(kind), 1))
        md::requireRight(c, kRightRepairOrder, 1);
    store::Db& db = md::requireDb(c);
    // The filter is parsed against the kind before any SQL is put together, and a text that does
    // not parse ends the call. Its SQL is later appended straight after the standing conditions
    // with nothing between them, so parseFilter has to supply the joining word itself.
    store::Sql filter;
    if (!parseFilter(db, kind, c.text(5), &filter))
        throw MethodError("SrvRepairRecords: the filter is not a list of conditions on the kind's columns");

    // Whatever the source, it is called A, so the conditions below read the same for a table and a
    // view. Kind Y adds the owner as C; the select takes A.* alone, so C serves conditions and
    // never reaches the result.
    QString from = QStringLiteral("%1 A").arg(table);
    if (kind == QLatin1Char('Y'))
        from += QStringLiteral(" LEFT JOIN AAAAABY C ON C.SelfID = A.ClientID");
    else if (const QString view = repairRecordView(db, kind); !view.isEmpty())
        from = QStringLiteral("(%1) A").arg(view);
    store::Where where;
    // The orders share their table with bills of other types, so the range is needed here; the
    // view does not narrow the type.
    if (kind == QLatin1Char('5'))
        where.add(QStringLiteral("A.BillType BETWEEN 251 AND 255"));
    // These tests look at the table, but the conditions run against A, so a view must let SelfID,
    // NodeSum and deleted through. A table with SelfID is also expected to have NodeSum, or the
    // statement could not be prepared.
    if (md::hasColumnCached(db, table, QStringLiteral("SelfID")))
        where.add(QStringLiteral("A.SelfID <> '00000' AND IFNULL(A.NodeSum, 0) = 0"));
    // Rows that deleteRepairRecord has only marked stay out of the list. A NULL mark counts as not
    // deleted.
    if (md::hasColumnCached(db, table, QStringLiteral("deleted")))
        where.add(QStringLiteral("IFNULL(A.deleted, 0) = 0"));
    // Paging goes by IndexID from the anchor: 0 is the page before it, 1 the page from it on, 2
    // the page after it, 3 the anchor's record alone. Other values take all the rows the
    // conditions let through, with the limit cleared.
    const qint64 anchor = c.integer(3);
    QString order = QStringLiteral("A.IndexID");
    QString limit = QStringLiteral(" LIMIT %1").arg(kRepairPageSize);
    switch (c.integer(4)) {
    case 0:
        where.add(QStringLiteral("A.IndexID < ?"), anchor);
        // The page before the anchor must be its nearest neighbours, so the rows are taken
        // downwards. With IDs 1 to 500 and anchor 301, descending order and the limit of 200 give
        // 300 down to 101; ascending order would give 1 to 200 instead.
        order = QStringLiteral("A.IndexID DESC");
        break;
    case 1: where.add(QStringLiteral("A.IndexID >= ?"), anchor); break;
    case 2: where.add(QStringLiteral("A.IndexID > ?"), anchor); break;
    case 3: where.add(QStringLiteral("A.IndexID = ?"), anchor); break;
    default: limit.clear(); break;
    }
    store::Sql sql = QStringLiteral("SELECT A.* FROM %1 WHERE ").arg(from) + where.sql() + filter +
                     QStringLiteral(" ORDER BY %1%2").arg(order, limit);
    // Turns the backward page round, so that it goes out ascending like the others: 300 down to
    // 101 becomes 101 up to 300. It has to be an outer select, because sorting inside would change
    // which rows the limit keeps.
    if (order.endsWith(QLatin1String("DESC")))
        sql = QStringLiteral("SELECT * FROM (") + sql + QStringLiteral(") ORDER BY IndexID");
    // A negative count means that the statement failed. Zero rows is reported apart from it, so
    // the caller can tell the end of the list from an error.
    const int n = md::prepareRows(c, md::kBasicProvider, c.handle(), sql, "SrvRepairRecords");
    c.setResult(n < 0 ? kFailed : n == 0 ? kNothingFound : 0);
}

// ---- 10004 SrvRepairLookupLists ---------------------------------------------------------------------

struct LookupColumn {
    // The heading the user sees. It becomes the column's name in the result, so two columns of one
    // list must not share it.
    const char* caption;
    const char* column; // of AAAAADX
};
// The built-in layout of one lookup list, used when the account set has no field definitions for
// it. The name is also the TableName value under which the list's rows are kept; the order of the
// columns is their order in the result.
struct LookupList {
    const char* name;
    std::vector<LookupColumn> columns;
};

const std::vector<LookupList>& lookupLists()
{
    // Built on the first call and kept for the life of the program, so the pointer that
    // repairLookupLists takes into it stays valid. The order of code and name differs between
    // lists on purpose of the layout: it is carried through to the result.
    static const std::vector<LookupList> lists{
        {"CarClassInfo", {{"车系代码", "CodeName"}, {"车系名称", "LongName"}}},
        {"WorkTypeInfo", {{"工种代码", "CodeName"}, {"工种名称", "LongName"}}},
        {"ParentClassInfo", {{"大类代码", "CodeName"}, {"大类名称", "LongName"}}},
        {"SonClassInfo", {{"小类代码", "CodeName"}, {"小类名称", "LongName"}}},
        {"RegisterInfo", {{"车牌前缀名称", "LongName"}}},
        {"CarTypeInfo", {{"车型名称", "LongName"}, {"车型代码", "CodeName"}}},
        {"FactoryInfo", {{"厂牌", "LongName"}, {"生产厂名", "Extra"}}},
        {"BrandInfo", {{"品牌名称", "LongName"}}},
        {"CarKindInfo", {{"车类名称", "LongName"}, {"车类代码", "CodeName"}}},
        {"CarYearInfo", {{"年款名称", "LongName"}, {"年款代码", "CodeName"}}},
        {"QxColorInfo", {{"颜色代码", "CodeName"}, {"颜色名称", "LongName"}}},
        {"FuelTypeInfo", {{"燃料代码", "CodeName"}, {"燃料名称", "LongName"}}},
        {"PlateColorInfo", {{"颜色代码", "CodeName"}, {"颜色名称", "LongName"}}},
        {"UseNatureInfo", {{"使用性质代码", "CodeName"}, {"使用性质名称", "LongName"}}},
        {"GroupInfo", {{"班组名称", "LongName"}}},
        {"RepairStepInfo", {{"进程名称", "LongName"}}},
        {"CheckInInfo", {{"检测代码", "CodeName"}, {"检测名称", "LongName"}}},
        {"CheckOverInfo", {{"检测代码", "CodeName"}, {"检测名称", "LongName"}}},
        {"AdjunctInfo", {{"附件代码", "CodeName"}, {"附件名称", "LongName"}}},
        {"ServiceTypeInfo", {{"业务类别名称", "LongName"}}},
        {"RepairTypeInfo", {{"维修类别名称", "LongName"}}},
        {"InsureTypeInfo", {{"保险类型", "LongName"}}},
        {"CarStepInfo", {{"进程名称", "LongName"}}},
        {"ChangeRateInfo", {{"外币名称", "LongName"}, {"汇率", "Extra"}}},
        {"ManageChargeInfo", {{"管理费名称", "LongName"}, {"计算配件费", "PartFlag"}, {"计算工时费", "RepairFlag"},
                              {"计算附加费", "ExtraFlag"}, {"管理费率", "Rate"}}},
    };
    return lists;
}

// A list's columns by its field definitions: the physical column under its caption.
QString auxColumns(store::Db& db, const QString& table)
{
    QString cols;
    store::Stmt q(db.handle(), QStringLiteral("SELECT FieldName, cnFieldName FROM AAAAADZ WHERE TableName = ? ORDER BY IndexID"));
    q.bind(1, table);
    // The definitions are data and may name a column that AAAAADX does not have. Such a field is
    // skipped, as is one with a blank caption, since either would leave the statement without a
    // usable column.
    const QStringList kept = md::columnsOf(db, QStringLiteral("AAAAADX"));
    while (q.step()) {
        const QString field = q.text(0);
        if (!kept.contains(field, Qt::CaseInsensitive) || q.text(1).trimmed().isEmpty())
            continue;
        // The fragment begins with a comma because it follows the fixed columns. A definition of
        // CodeName with the caption X adds ", IFNULL(CodeName, '') AS X", both names quoted. With
        // no usable definition the result stays empty, which the caller takes as the sign to fall
        // back on the built-in layout.
        cols += QStringLiteral(", IFNULL(%1, '') AS %2").arg(md::quoteIdent(field), md::quoteIdent(q.text(1)));
    }
    return cols;
}

// Resolves the list named in argument 3 to a set of columns and prepares its rows. All lists live
// in AAAAADX and are told apart by TableName, so the columns are the part that varies.
void repairLookupLists(Call& c)
{
    md::requireArgs(c, 5, "SrvRepairLookupLists");
    store::Db& db = md::requireDb(c);
    QString name = c.text(3);
    const LookupList* list = nullptr;
    for (const LookupList& l : lookupLists())
        if (name.compare(QLatin1String(l.name), Qt::CaseInsensitive) == 0)
            list = &l;
    // The search above ignores case, but SQLite's = on text heeds it by default. Taking over the
    // built-in spelling lets a request for "carclassinfo" find the definitions and rows stored
    // under "CarClassInfo". A name that is not built in goes on as it was sent.
    if (list)
        name = QLatin1String(list->name);
    // The field definitions decide the columns where a list has them; the built-in ones serve a
    // set that has none.
    QString fields = auxColumns(db, name);
    if (fields.isEmpty() && list)
        for (const LookupColumn& col : list->columns)
            fields += QStringLiteral(", IFNULL(%1, '') AS %2")
                          .arg(md::quoteIdent(QLatin1String(col.column)), md::quoteIdent(QString::fromUtf8(col.caption)));
    // Neither definitions nor a built-in layout: the list is unknown. The provider is cleared
    // before failing, so that rows from an earlier request cannot be taken for this list's.
    if (fields.isEmpty()) {
        c.clearPrepared(md::kBasicProvider);
        c.setResult(kFailed);
        return;
    }
    QString cols = QStringLiteral("IndexID, CASE WHEN SysRow = 1 THEN 'True' ELSE 'False' END AS SysRow") + fields;
    // Of the built-in names this meets ParentClassInfo and SonClassInfo, which get their key a
    // second time under another name. The comparison heeds case, so it relies on the spelling
    // having been put right above.
    if (name.endsWith(QLatin1String("ClassInfo")) && name != QLatin1String("CarClassInfo"))
        cols += QStringLiteral(", IndexID AS indexid_VALUE");
    const QString sql = QStringLiteral("SELECT %1 FROM AAAAADX WHERE TableName = ? ORDER BY CodeName, IndexID").arg(cols);
    const int n = md::prepareRows(c, md::kBasicProvider, c.handle(), sql, {name}, "SrvRepairLookupLists");
    c.setResult(n < 0 ? kFailed : n == 0 ? kNothingFound : 0);
}

// ---- auxiliary data: 10003 tables, 10005 fields, 10006 delete, 10007 save ---------------------------

constexpr int kRightAuxData = 336;

// Guards the changes to auxiliary data: the rows of all lists share one table, so a name that
// AuxTable does not register must not be written as a TableName.
bool isAuxTable(store::Db& db, const QString& table)
{
    return md::value(db, QStringLiteral("SELECT COUNT(*) FROM AuxTable WHERE TableName = ?"), {table}).toLongLong() > 0;
}

void listAuxTables(Call& c)
{
    md::requireArgs(c, 3, "SrvListAuxTables");
    md::requireDb(c);
    const int n = md::prepareRows(c, md::kQueryProvider, c.handle(),
                                  QStringLiteral("SELECT PageID, TableName, cnTableName, CASE WHEN IsPrimary = 1 THEN "
                                                 "'True' ELSE 'False' END AS IsPrimary FROM AuxTable "
                                                 "ORDER BY PageID, SortOrder, TableName"),
                                  {}, "SrvListAuxTables");
    // An empty register is no error here and gives 0, unlike listAuxFields below, where no rows
    // means that the table asked for has no definitions.
    c.setResult(n < 0 ? kFailed : 0);
}

// Gives the field definitions of the table in argument 2, in the order in which auxColumns also
// reads them, so a form built from them and the lookup list agree on the order of the fields.
void listAuxFields(Call& c)
{
    md::requireArgs(c, 4, "SrvListAuxFields");
    md::requireDb(c);
    const int n = md::prepareRows(c, md::kBasicProvider, c.handle(),
                                  QStringLiteral("SELECT TableName, FieldName, cnFieldName, FieldType, LinkTableName, "
                                                 "LinkFieldName, LinkShowFieldName FROM AAAAADZ WHERE TableName = ? "
                                                 "ORDER BY IndexID"),
                                  {c.text(2)}, "SrvListAuxFields");
    c.setResult(n < 0 ? kFailed : n == 0 ? kNothingFound : 0);
}

// The aux row `id` of `table`: 1 a user's row, 2 a system row, 0 none.
int auxRowKind(store::Db& db, const QString& table, qint64 id)
{
    // The IFNULL matters for telling the cases apart: a row whose SysRow is NULL reads as 0 and
    // counts as a user's row, so an invalid value can only mean that no row was found. The table
    // is part of the condition, so an ID from another list gives 0 as well.
    const QVariant sys = md::value(db, QStringLiteral("SELECT IFNULL(SysRow, 0) FROM AAAAADX WHERE IndexID = ? AND TableName = ?"),
                                   {id, table});
    return !sys.isValid() ? 0 : sys.toLongLong() == 1 ? 2 : 1;
}

// Deletes one user row of a list. An unregistered table or an ID that is not in it gives kFailed,
// a system row -3; the right for auxiliary data is needed at level 3, the level deleteRepairRecord
// asks for too.
void deleteAuxRecord(Call& c)
{
    md::requireExactArgs(c, 5, "SrvDeleteAuxRecord");
    md::requireRight(c, kRightAuxData, 3);
    store::Db& db = md::requireDb(c);
    const QString table = c.text(2);
    const qint64 id = c.integer(3);
    if (!isAuxTable(db, table)) {
        c.setResult(kFailed);
        return;
    }
    switch (auxRowKind(db, table, id)) {
    case 0:
        c.setResult(kFailed);
        return;
    case 2:
        c.setResult(-3);
        return;
    default:
        break;
    }
    // The ID alone is enough here, because auxRowKind has just confirmed that it belongs to the
    // given table.
    c.setResult(md::run("repair", db, QStringLiteral("DELETE FROM AAAAADX WHERE IndexID = ?"), {id}) ? 0 : kFailed);
}

// SrvSaveAuxRecord (user, company, IndexID, table, CodeName, LongName, CharFieldA..L, DoubleFieldA..F,
// Memo, var result): a code or a name already in the list is refused (-4), a system row keeps its
// values (-3).
void saveAuxRecord(Call& c)
{
    md::requireExactArgs(c, 26, "SrvSaveAuxRecord");
    const qint64 id = c.integer(2);
    requireSaveRight(c, kRightAuxData, id);
    store::Db& db = md::requireDb(c);
    const QString table = c.text(3);
    if (!isAuxTable(db, table)) {
        c.setResult(kFailed);
        return;
    }
    // An ID of 0 stands for a new row and has nothing to check. Otherwise the row must be a user's
    // row of this very list; this also keeps a save from moving a row from one list to another
    // through the TableName set further down.
    if (id != 0) {
        const int kind = auxRowKind(db, table, id);
        if (kind != 1) {
            c.setResult(kind == 0 ? kFailed : -3);
            return;
        }
    }
    // Each entry ties an argument position to the column it is stored in; readArgs fills the
    // values under these column names.
    ArgSpec spec{{4, "CodeName", Arg::Text, 40}, {5, "LongName", Arg::Text, 100}};
    static const QString letters = QStringLiteral("ABCDEFGHIJKL");
    // Twelve text fields take positions 6 to 17, six number fields 18 to 23, and the memo 24. With
    // the result at 25 that makes the 26 arguments checked at the start, so a field added here
    // moves everything behind it.
    for (int i = 0; i < 12; ++i)
        spec.push_back({6 + i, QStringLiteral("CharField") + letters[i], Arg::Text, 200});
    for (int i = 0; i < 6; ++i)
        spec.push_back({18 + i, QStringLiteral("DoubleField") + letters[i], Arg::Real, 0});
    spec.push_back({24, QStringLiteral("Memo"), Arg::Text, 200});
    QVariantMap values;
    if (!readArgs(c, spec, &values)) {
        c.setResult(kFailed);
        return;
    }
    // Code and name are checked one after the other within the same list. A blank value is not
    // checked, so several rows may go without a code. The row's own ID is left out of the search,
    // which lets it be saved again unchanged; a new row has ID 0 and so is compared with all rows.
    for (const auto& [unique, field] : {std::pair{"CodeName", "编号"}, std::pair{"LongName", "名称"}}) {
        const QString v = values.value(QLatin1String(unique)).toString().trimmed();
        const QVariant other = v.isEmpty() ? QVariant()
                                           : md::value(db,
                                                       QStringLiteral("SELECT IFNULL(CodeName, '') || char(9) || IFNULL(LongName, '') FROM AAAAADX "
                                                                      "WHERE TableName = ? AND %1 = ? AND IndexID <> ? LIMIT 1")
                                                           .arg(QLatin1String(unique)),
                                                       {table, v, id});
        // The query joins code and name of the row found with a tab, because md::value gives a
        // single value back. Split again, "01", tab, "Red" becomes the two texts that the refusal
        // uses to name the row in the way.
        if (other.isValid() && !other.isNull()) {
            c.setResult(md::refuseCodeOrName(c, QString::fromUtf8(field), v, other.toString().split(QLatin1Char('\t'))));
            return;
        }
    }
    // Added last from the checked table name, as it is not among the arguments read by the spec.
    values.insert(QStringLiteral("TableName"), table);
    const qint64 saved = upsert(db, QStringLiteral("AAAAADX"), id, values);
    c.setResult(saved < 0 ? kFailed : 0);
}

// ---- account kinds 10062 --------------------------------------------------------------------------

qint64 saveCodedRecord(Call& c, const QString& table, int right, const ArgSpec& spec, int idPos, QVariantMap* extra);
// Declared ahead for saveAccountType. The default arguments come with the definitions further
// down, so a call placed before those must pass all the arguments, as the one below does with
// &extra and -1.
void finishRepairSave(Call& c, qint64 idOrCode, int newIdPos);

constexpr int kRightAccountType = 806;

// SrvSaveAccountType (user, company, IndexID, root, code, name, payer letter, formula, special
// prices flag, memo, var result).
void saveAccountType(Call& c)
{
    md::requireExactArgs(c, 11, "SrvSaveAccountType");
    const QString letter = c.text(6).trimmed();
    // Exactly one of the letters C, I, P and W is accepted, in capitals. The length is tested
    // first because contains alone would also accept an empty text or "CI".
    if (letter.size() != 1 || !QStringLiteral("CIPW").contains(letter)) {
        // The right is checked before the bad value is reported, so an operator without it gets
        // the same answer whatever was sent. On the normal path saveCodedRecord does this check.
        requireSaveRight(c, kRightAccountType, c.integer(2));
        c.setResult(kFailed);
        return;
    }
    const ArgSpec spec{{4, "CodeName", Arg::Text, 40}, {5, "LongName", Arg::Text, 40}, {6, "AccountCode", Arg::Text, 1},
                       {7, "Formula", Arg::Text, 200}, {8, "IsAvailToBP", Arg::Int, 0}, {9, "Memo", Arg::Text, 200}};
    // Overrides the value read from argument 8: 1 stays 1, and whatever else was sent is stored as
    // 0.
    QVariantMap extra{{QStringLiteral("IsAvailToBP"), c.integer(8) == 1 ? 1 : 0}};
    // The -1 says that this method has no argument for handing back the new ID; the caller gets
    // the result code alone.
    finishRepairSave(c, saveCodedRecord(c, QStringLiteral("AAAABXD"), kRightAccountType, spec, 2, &extra), -1);
}

// ---- job allotments 10189 ------------------------------------------------------------------------

constexpr int kRightAllot = 823;
// Its own code, so that the dialog can tell a repeated allotment from the failures reported as
// kFailed.
constexpr qint64 kSameAllotment = -6;

// SrvSaveRepairAllot (user, company, IndexID, group name, repair item, then for the main mechanic
// and three assistants their employee ID, settlement and assessment shares, var result). Shares
// are percentages: outside 0..100 they are taken to the bound. The same group, item and workers
// twice is refused (-6).
void saveRepairAllot(Call& c)
{
    md::requireExactArgs(c, 18, "SrvSaveRepairAllot");
    const qint64 id = c.integer(2);
    requireSaveRight(c, kRightAllot, id);
    store::Db& db = md::requireDb(c);
    ArgSpec spec{{3, "GroupName", Arg::Text, 40}, {4, "RepairID", Arg::Int, 0}};
    for (int n = 1; n <= 4; ++n) {
        // Three arguments per worker, starting at 5: worker 1 has 5, 6 and 7, worker 4 has 14, 15
        // and 16. The result follows at 17, which makes 18 in all.
        const int at = 5 + (n - 1) * 3;
        spec.push_back({at, QStringLiteral("Work%1ID").arg(n), Arg::Text, 25});
        spec.push_back({at + 1, QStringLiteral("CheckOut%1Per").arg(n), Arg::Real, 0});
        spec.push_back({at + 2, QStringLiteral("Examine%1Per").arg(n), Arg::Real, 0});
    }
    QVariantMap values;
    if (!readArgs(c, spec, &values) || (id != 0 && !rowExists(db, QStringLiteral("AAAACAG"), id))) {
        c.setResult(kFailed);
        return;
    }
    // Item 0 is allowed and means that the allotment names no repair item. Another value must be
    // an existing item.
    const qint64 item = values.value(QStringLiteral("RepairID")).toLongLong();
    if (item != 0 && !rowExists(db, QStringLiteral("AAAACAI"), item)) {
        c.setResult(kFailed);
        return;
    }
    // The spec gives a name ending in "Per" to the eight shares and to nothing else, so the suffix
    // picks them out. A share of 120 is stored as 100 and one of -5 as 0.
    for (auto it = values.begin(); it != values.end(); ++it)
        if (it.key().endsWith(QLatin1String("Per")))
            it.value() = qBound(0.0, it.value().toDouble(), 100.0);
    // An empty place is stored as "0" instead of a blank, so the duplicate search below can
    // compare all four places with plain equality. A place that is filled must name an existing
    // employee.
    for (int n = 1; n <= 4; ++n) {
        const QString key = QStringLiteral("Work%1ID").arg(n);
        const QString worker = values.value(key).toString().trimmed();
        if (worker.isEmpty() || worker == QLatin1String("0")) {
            values.insert(key, QStringLiteral("0"));
            continue;
        }
        if (md::value(db, QStringLiteral("SELECT COUNT(*) FROM AAAAADG WHERE SelfID = ?"), {worker}).toLongLong() == 0) {
            c.setResult(kFailed);
            return;
        }
    }
    // The workers are compared place by place, so the same people in another order count as a
    // different allotment. The shares are not compared: changing them alone does not make a second
    // allotment. The record's own ID is left out, so it can be saved again.
    const qint64 same = md::value(db, QStringLiteral("SELECT COUNT(*) FROM AAAACAG WHERE RepairID = ? AND IFNULL(GroupName, '') = ? "
                                                     "AND Work1ID = ? AND Work2ID = ? AND Work3ID = ? AND Work4ID = ? AND IndexID <> ?"),
                                  {item, values.value(QStringLiteral("GroupName")).toString().trimmed(),
                                   values.value(QStringLiteral("Work1ID")), values.value(QStringLiteral("Work2ID")),
                                   values.value(QStringLiteral("Work3ID")), values.value(QStringLiteral("Work4ID")), id})
                              .toLongLong();
    if (same > 0) {
        c.setResult(kSameAllotment);
        return;
    }
    // Stored trimmed, because the duplicate search compares the stored name with a trimmed one.
    values.insert(QStringLiteral("GroupName"), values.value(QStringLiteral("GroupName")).toString().trimmed());
    c.setResult(upsert(db, QStringLiteral("AAAACAG"), id, values) < 0 ? kFailed : 0);
}

// ---- 10001 delete and 10063 search ------------------------------------------------------------------

// The rows that keep a record of the kind in use: table and column, compared with its IndexID.
struct KindUse {
    // The letter by which the client names a record kind, the same that tableOfKind takes. A kind
    // may have several entries, one per place that refers to it.
    char kind;
    const char* table;
    const char* column;
};
// A new table that refers to one of these kinds needs an entry here, or deleteRepairRecord will
// remove records it still uses. A kind without entries is never reported as in use.
const KindUse kKindUses[] = {
    {'V', "AAAABXQ", "AccountTypeID"}, {'V', "AAAABYC", "AccountTypeID"}, {'V', "AAAABYG", "AccountTypeID"},
    {'V', "SRV_BillLineAccountTypes", "AccountTypeID"},
    {'J', "AAAABXQ", "RepairID"},      {'J', "AAAABZO", "RepairID"},      {'J', "AAAABZQ", "RepairID"},
    {'J', "RepairPackageItem", "RepairID"}, {'J', "AAAACAG", "RepairID"}, {'Q', "AAAACAI", "TroubleID"},
    {'X', "AAAABYG", "PlusID"},        {'Y', "AAAABYW", "CarID"},         {'Y', "AAAABZQ", "CarID"},
    {'3', "AAAABZQ", "StandardID"},    {'4', "AAAABXQ", "PackageID"},
};

bool recordInUse(store::Db& db, QChar kind, qint64 id)
{
    for (const KindUse& u : kKindUses) {
        // Account sets differ in the tables and columns they keep. An entry that this set does not
        // have is passed over, since a query on it would fail instead of finding no use.
        if (QLatin1Char(u.kind) != kind || !md::hasColumnCached(db, QLatin1String(u.table), QLatin1String(u.column)))
            continue;
        // Both sides are compared as text because the referring columns do not agree on a type: a
        // plan's CarID is written as text, its RepairID as a number. With the cast, 15 and '15'
        // both match the ID 15.
        if (md::value(db, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CAST(%2 AS TEXT) = ?")
                              .arg(QLatin1String(u.table), md::quoteIdent(QLatin1String(u.column))),
                      {QString::number(id)})
                .toLongLong()
            > 0)
            return true;
    }
    return false;
}

// Checks in the order of unknown kind, right, missing record and use, then removes the record. A
// record still referred to gives -2, the other refusals kFailed.
void deleteRepairRecord(Call& c)
{
    md::requireExactArgs(c, 5, "SrvDeleteRepairRecord");
    const QString kindText = c.text(2);
    const QChar kind = kindText.size() == 1 ? kindText[0] : QChar();
    const QString table = tableOfKind(kind);
    // Orders (5) and order lines (D) can be listed through the same kinds but not deleted here. A
    // kind without a right of its own is refused too, as there would be nothing to check the
    // operator against.
    if (table.isEmpty() || rightOfKind(kind) == 0 || kind == QLatin1Char('5') || kind == QLatin1Char('D')) {
        c.setResult(kFailed);
        return;
    }
    md::requireRight(c, rightOfKind(kind), 3);
    store::Db& db = md::requireDb(c);
    const qint64 id = c.integer(3);
    if (!rowExists(db, table, id)) {
        c.setResult(kFailed);
        return;
    }
    if (recordInUse(db, kind, id)) {
        c.setResult(-2);
        return;
    }
    // A table that has a deleted column gets the mark and keeps the row, which repairRecords and
    // searchRepairRecords then leave out. In other tables the row itself goes.
    const bool soft = md::hasColumnCached(db, table, QStringLiteral("deleted"));
    const QString sql = soft ? QStringLiteral("UPDATE %1 SET deleted = 1 WHERE IndexID = ?").arg(table)
                             : QStringLiteral("DELETE FROM %1 WHERE IndexID = ?").arg(table);
    // The record comes first, and the rows that hang on it follow only if that worked. They are
    // deleted outright even where the record is merely marked, so taking the mark off again would
    // not bring them back.
    bool ok = md::run("repair", db, sql, {id});
    // A repair item's work-hour rows and parts, a package's rows go with it.
    if (ok && kind == QLatin1Char('J'))
        ok = md::run("repair", db, QStringLiteral("DELETE FROM AAAACAN WHERE RepairID = ?"), {id})
             && md::run("repair", db, QStringLiteral("DELETE FROM AAAACAK WHERE RepairID = ?"), {id});
    if (ok && kind == QLatin1Char('4'))
        ok = md::run("repair", db, QStringLiteral("DELETE FROM RepairPackageItem WHERE PackageID = ?"), {id})
             && md::run("repair", db, QStringLiteral("DELETE FROM RepairPackagePart WHERE PackageID = ?"), {id});
    c.setResult(ok ? 0 : kFailed);
}

// SrvSearchRepairRecords (user, company, kind, code, name, memo, "", var result): the records whose
// code, name and memo hold the texts given (a blank text matches all).
void searchRepairRecords(Call& c)
{
    md::requireExactArgs(c, 8, "SrvSearchRepairRecords");
    const QString kindText = c.text(2);
    const QChar kind = kindText.size() == 1 ? kindText[0] : QChar();
    const QString table = tableOfKind(kind);
    if (table.isEmpty() || rightOfKind(kind) == 0) {
        c.setResult(kFailed);
        return;
    }
    if (!md::holdsRight(c, rightOfKind(kind), 1))
        md::requireRight(c, kRightRepairOrder, 1);
    store::Db& db = md::requireDb(c);
    QString from = QStringLiteral("%1 A").arg(table);
    if (kind == QLatin1Char('Y'))
        from += QStringLiteral(" LEFT JOIN AAAAABY C ON C.SelfID = A.ClientID");
    else if (const QString view = repairRecordView(db, kind); !view.isEmpty())
        from = QStringLiteral("(%1) A").arg(view);
    store::Where where;
    if (md::hasColumnCached(db, table, QStringLiteral("deleted")))
        where.add(QStringLiteral("IFNULL(A.deleted, 0) = 0"));
    // Argument positions and the columns they search. The conditions are joined, so a record must
    // contain every text that is not blank.
    const struct {
        int pos;
        const char* column;
    } texts[] = {{3, "CodeName"}, {4, "LongName"}, {5, "Memo"}};
    for (const auto& t : texts) {
        const QString v = c.text(t.pos).trimmed();
        if (v.isEmpty())
            continue;
        if (v.size() > 100)
            throw MethodError("SrvSearchRepairRecords: a search text is too long");
        // A kind whose table lacks the column cannot hold the text, so the answer is that nothing
        // was found. The provider is cleared because this way out prepares no rows of its own.
        if (!md::hasColumnCached(db, table, QLatin1String(t.column))) {
            c.clearPrepared(md::kBasicProvider);
            c.setResult(kNothingFound);
            return;
        }
        // Makes %, _ and the backslash ordinary characters in the pattern. The backslash has to be
        // replaced first, or those added for the other two would be doubled. The text 5%_a becomes
        // 5\%\_a and is then set between two % signs, so it matches anywhere in the column.
        QString pattern = v;
        pattern.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('%'), QLatin1String("\\%"))
            .replace(QLatin1Char('_'), QLatin1String("\\_"));
        where.add(QStringLiteral("IFNULL(A.%1, '') LIKE ? ESCAPE '\\'").arg(QLatin1String(t.column)),
                  QStringLiteral("%") + pattern + QStringLiteral("%"));
    }
    // Gives the matches with the lowest IDs, up to the page size. There is no anchor here, so a
    // search with more matches has to be narrowed by its texts.
    const store::Sql sql = QStringLiteral("SELECT A.* FROM %1 WHERE ").arg(from) + where.sql() +
                           QStringLiteral(" ORDER BY A.IndexID LIMIT %1").arg(kRepairPageSize);
    const int n = md::prepareRows(c, md::kBasicProvider, c.handle(), sql, "SrvSearchRepairRecords");
    c.setResult(n < 0 ? kFailed : n == 0 ? kNothingFound : 0);
}

// ---- shared steps of the saves --------------------------------------------------------------------

QString repairLookupName(store::Db& db, const QString& sql, const QVariant& key)
{
    // No row gives an invalid value, which turns into an empty text. Callers such as savePlusItem
    // and saveRepairItemPart rely on that and take an empty name as "no such record".
    return md::value(db, sql, {key}).toString();
}

// Reads `spec`, checks code and name, and writes the record; the new or kept IndexID, or a code.
qint64 saveCodedRecord(Call& c, const QString& table, int right, const ArgSpec& spec, int idPos,
                       QVariantMap* extra = nullptr)
{
    // The argument at idPos decides between a new record (0) and a change, and the right is
    // checked accordingly before any value is looked at.
    const qint64 id = c.integer(idPos);
    requireSaveRight(c, right, id);
    store::Db& db = md::requireDb(c);
    QVariantMap values;
    if (!readArgs(c, spec, &values))
        return kFailed;
    // Values worked out by the caller go in after the arguments and replace those of the same
    // name, as IsAvailToBP in saveAccountType does.
    if (extra)
        for (auto it = extra->cbegin(); it != extra->cend(); ++it)
            values.insert(it.key(), it.value());
    const QString code = values.value(QStringLiteral("CodeName")).toString().trimmed();
    const QString name = values.value(QStringLiteral("LongName")).toString().trimmed();
    // Both texts are required. If both are blank, the code is the one reported.
    if (code.isEmpty() || name.isEmpty())
        return md::refuseCodeOrName(c, code.isEmpty() ? QStringLiteral("编号") : QStringLiteral("名称"), QString());
    // Looks for another record with the same code, then with the same name, leaving out the record
    // itself by its ID. The refusal gets the field, the text and the holder found, so the message
    // can say what stands in the way.
    for (const auto& [column, field, text] : {std::tuple{QStringLiteral("CodeName"), QStringLiteral("编号"), code},
                                              std::tuple{QStringLiteral("LongName"), QStringLiteral("名称"), name}})
        if (const QStringList holder = md::holderOf(db, table, column, text, id, QStringLiteral("IndexID")); !holder.isEmpty())
            return md::refuseCodeOrName(c, field, text, holder);
    // Without this check a change could be sent for a record that someone else has removed in the
    // meantime.
    if (id != 0 && !rowExists(db, table, id))
        return kFailed;
    return upsert(db, table, id, values);
}

// Splits one number into the two things the client reads. An ID of 57 with newIdPos 19 puts 57
// into argument 19 and gives the result 0; a refusal code puts 0 there and becomes the result
// itself. With the default of -1 no ID is handed back.
void finishRepairSave(Call& c, qint64 idOrCode, int newIdPos = -1)
{
    if (newIdPos >= 0)
        c.set(newIdPos, idOrCode < 0 ? 0 : idOrCode);
    c.setResult(idOrCode < 0 ? idOrCode : 0);
}

// ---- repair items: 10054, 10053, 10055, 10064, 10065 ------------------------------------------------

void saveRepairItem(Call& c)
{
    md::requireExactArgs(c, 21, "SrvSaveRepairItem");
    // Checked here although saveCodedRecord does it again, so that the lookups and the early
    // refusal below come after the right.
    requireSaveRight(c, kRightRepairItem, c.integer(2));
    store::Db& db = md::requireDb(c);
    // The names of the account and the fault are stored with the item next to their IDs. They are
    // copies taken at this save: renaming the account later does not change the item until it is
    // saved again. An ID that is not found gives an empty name.
    QVariantMap extra{
        {QStringLiteral("AccountName"),
         repairLookupName(db, QStringLiteral("SELECT LongName FROM AAAAAAC WHERE SelfID = ?"), c.text(6))},
        {QStringLiteral("TroubleName"),
         repairLookupName(db, QStringLiteral("SELECT LongName FROM AAAACAR WHERE IndexID = ?"), c.integer(13))}};
    if (c.text(6).trimmed().isEmpty()) {
        finishRepairSave(c, kFailed, 19);
        return;
    }
    const ArgSpec spec{{4, "CodeName", Arg::Text, 40},        {5, "LongName", Arg::Text, 40},
                       {6, "AccountId", Arg::Text, 25},       {7, "ELongName", Arg::Text, 40},
                       {8, "StructCode", Arg::Text, 40},      {9, "WorkTypeCode", Arg::Text, 40},
                       {10, "WorkTypeName", Arg::Text, 40},   {11, "AllFit", Arg::Int, 0},
                       {12, "Bopomofo", Arg::Text, 40},       {13, "TroubleID", Arg::Text, 20},
                       {14, "ParentClassCode", Arg::Text, 40}, {15, "ParentClassName", Arg::Text, 40},
                       {16, "SonClassCode", Arg::Text, 40},   {17, "SonClassName", Arg::Text, 40},
                       {18, "Memo", Arg::Text, 200}};
    const qint64 id = saveCodedRecord(c, QStringLiteral("AAAACAI"), kRightRepairItem, spec, 2, &extra);
    // The dialog sends every row again after the item: the rows kept so far give way to them.
    if (id > 0 && c.integer(2) != 0
        && !(md::run("repair", db, QStringLiteral("DELETE FROM AAAACAK WHERE RepairID = ?"), {id})
             && md::run("repair", db, QStringLiteral("DELETE FROM AAAACAN WHERE RepairID = ?"), {id}))) {
        finishRepairSave(c, kFailed, 19);
        return;
    }
    // Argument 19 carries the item's ID back. saveRepairItemWhole reads it there to give it to the
    // rows that follow.
    finishRepairSave(c, id, 19);
}

void saveRepairItemHours(Call& c)
{
    md::requireExactArgs(c, 23, "SrvSaveRepairItemHours");
    // The right is checked with the item's ID, not the row's, so adding a row counts as changing
    // an existing item.
    const qint64 item = c.integer(3);
    requireSaveRight(c, kRightRepairItem, item);
    store::Db& db = md::requireDb(c);
    const ArgSpec spec{{3, "RepairID", Arg::Int, 0},     {4, "CarClassCode", Arg::Text, 40},
                       {5, "CarClassName", Arg::Text, 40}, {6, "CQuantity", Arg::Real, 0},
                       {7, "IQuantity", Arg::Real, 0},   {8, "WQuantity", Arg::Real, 0},
                       {9, "PQuantity", Arg::Real, 0},   {10, "TQuantity", Arg::Real, 0},
                       {11, "Price", Arg::Real, 0},      {12, "SumTo", Arg::Real, 0},
                       {13, "PriceFlag", Arg::Int, 0},   {14, "Discount", Arg::Real, 0},
                       {15, "IsDiscount", Arg::Int, 0},  {16, "ApplyCarType", Arg::Text, 200},
                       {17, "DisBDate", Arg::Text, 30},  {18, "DisEDate", Arg::Text, 30},
                       {19, "TimeRate", Arg::Real, 0},   {20, "Memo", Arg::Text, 200}};
    QVariantMap values;
    // The ID starts as a failure and is replaced only when all the conditions hold, so one call at
    // the end serves both outcomes. The conditions run from left to right: the class name can be
    // tested only after readArgs has filled the values.
    qint64 id = kFailed;
    if (readArgs(c, spec, &values) && rowExists(db, QStringLiteral("AAAACAI"), item)
        && !values.value(QStringLiteral("CarClassName")).toString().trimmed().isEmpty())
        id = upsert(db, QStringLiteral("AAAACAN"), 0, values);
    // The row's new ID goes back in argument 21, since a part refers to its work-hour row by that
    // ID.
    finishRepairSave(c, id, 21);
}

void saveRepairItemPart(Call& c)
{
    md::requireExactArgs(c, 10, "SrvSaveRepairItemPart");
    const qint64 item = c.integer(3);
    requireSaveRight(c, kRightRepairItem, item);
    store::Db& db = md::requireDb(c);
    const ArgSpec spec{{3, "RepairID", Arg::Int, 0},  {4, "RepairTimeID", Arg::Int, 0}, {5, "PartID", Arg::Text, 25},
                       {6, "Quantity", Arg::Real, 0}, {7, "Price", Arg::Real, 0},       {8, "Memo", Arg::Text, 200}};
    QVariantMap values;
    qint64 id = kFailed;
    // Doubles as the check that the part exists and is not marked as deleted; the name found is
    // stored with the row.
    const QString part = repairLookupName(
        db, QStringLiteral("SELECT LongName FROM AAAAAFT WHERE SelfID = ? AND IFNULL(deleted, 0) = 0"), c.text(5));
    // The work-hour row must belong to this very item. Looking for its ID alone would let a part
    // hang on another item's row and be lost with that one.
    const bool rowOfItem = md::value(db, QStringLiteral("SELECT COUNT(*) FROM AAAACAN WHERE IndexID = ? AND RepairID = ?"),
                                     {c.integer(4), item})
                               .toLongLong()
                           > 0;
    if (readArgs(c, spec, &values) && rowOfItem && !part.isEmpty()) {
        values.insert(QStringLiteral("PartName"), part);
        id = upsert(db, QStringLiteral("AAAACAK"), 0, values);
    }
    finishRepairSave(c, id);
}

// Shared by the two loads of an item's rows. The SQL must have exactly one placeholder, which
// takes the item's ID from argument 2; a text that is no number reads as 0.
void loadRepairItemRows(Call& c, const char* method, const QString& sql)
{
    md::requireArgs(c, 4, method);
    if (!md::holdsRight(c, kRightRepairItem, 1))
        md::requireRight(c, kRightRepairOrder, 1);
    const int n = md::prepareRows(c, md::kQueryProvider, c.handle(), sql, {c.text(2).toLongLong()}, method);
    // An item without rows is normal, so an empty result gives 0 here and not kNothingFound.
    c.setResult(n < 0 ? kFailed : 0);
}

// ---- faults 10057, additional items 10058 --------------------------------------------------------

void saveFault(Call& c)
{
    md::requireExactArgs(c, 10, "SrvSaveFault");
    const ArgSpec spec{{4, "CodeName", Arg::Text, 40},
                       {5, "LongName", Arg::Text, 40},
                       {6, "Class1", Arg::Text, 40},
                       {7, "Class2", Arg::Text, 40},
                       {8, "Memo", Arg::Text, 200}};
    // A fault needs nothing beyond the shared steps: no derived values, and no ID handed back.
    finishRepairSave(c, saveCodedRecord(c, QStringLiteral("AAAACAR"), kRightFault, spec, 2));
}

void savePlusItem(Call& c)
{
    md::requireExactArgs(c, 18, "SrvSavePlusItem");
    // The accepted values of PlusCode. They are compared as sent, so "ma" or "MA " is refused.
    static const QSet<QString> codes{QStringLiteral("OP"), QStringLiteral("MA"), QStringLiteral("OC"), QStringLiteral("Q")};
    store::Db& db = md::requireDb(c);
    const QString account =
        repairLookupName(db, QStringLiteral("SELECT LongName FROM AAAAAAC WHERE SelfID = ?"), c.text(6));
    // The account must exist, not just be given, which is stricter than in saveRepairItem. On
    // refusal the right is checked first, as in saveAccountType, since saveCodedRecord is not
    // reached.
    if (!codes.contains(c.text(7)) || account.isEmpty()) {
        requireSaveRight(c, kRightPlusItem, c.integer(2));
        finishRepairSave(c, kFailed);
        return;
    }
    QVariantMap extra{{QStringLiteral("AccountName"), account}};
    const ArgSpec spec{{4, "CodeName", Arg::Text, 40},    {5, "LongName", Arg::Text, 40},
                       {6, "AccountId", Arg::Text, 25},   {7, "PlusCode", Arg::Text, 2},
                       {8, "WareType", Arg::Text, 40},    {9, "Unit", Arg::Text, 40},
                       {10, "CostPrice", Arg::Real, 0},   {11, "AddRate", Arg::Real, 0},
                       {12, "Price", Arg::Real, 0},       {13, "PrintItemEnable", Arg::Int, 0},
                       {14, "PrintTimeEnable", Arg::Int, 0}, {15, "PrintPriceEnable", Arg::Int, 0},
                       {16, "Memo", Arg::Text, 200}};
    finishRepairSave(c, saveCodedRecord(c, QStringLiteral("AAAACAE"), kRightPlusItem, spec, 2, &extra));
}

// ---- packages 10059, 10060, 10061, 10066, 10067 ------------------------------------------------------

void savePackage(Call& c)
{
    md::requireExactArgs(c, 21, "SrvSavePackage");
    store::Db& db = md::requireDb(c);
    // CIWCode is required. The right is checked before the refusal because this way out does not
    // pass through saveCodedRecord.
    if (c.text(12).trimmed().isEmpty()) {
        requireSaveRight(c, kRightPackage, c.integer(2));
        finishRepairSave(c, kFailed, 19);
        return;
    }
    const ArgSpec spec{{4, "CodeName", Arg::Text, 40},       {5, "LongName", Arg::Text, 40},
                       {6, "CarClassCode", Arg::Text, 40},   {7, "CarClassName", Arg::Text, 40},
                       {8, "Price", Arg::Real, 0},           {9, "PartDiscount", Arg::Text, 20},
                       {10, "RepairDiscount", Arg::Real, 0}, {11, "PlusDiscount", Arg::Real, 0},
                       {12, "CIWCode", Arg::Text, 40},       {13, "PartSumTo", Arg::Real, 0},
                       {14, "RepairSumTo", Arg::Real, 0},    {15, "PlusSumTo", Arg::Real, 0},
                       {16, "IsUseSetPrice", Arg::Real, 0},  {17, "AllFit", Arg::Int, 0},
                       {18, "Memo", Arg::Text, 200}};
    const qint64 id = saveCodedRecord(c, QStringLiteral("AAAABZW"), kRightPackage, spec, 2);
    // As with repair items, the client sends the rows again after the head, so those of a changed
    // package are removed here. A new package (ID 0 in argument 2) has none yet. Saving the head
    // alone therefore leaves a changed package empty.
    if (id > 0 && c.integer(2) != 0
        && !(md::run("repair", db, QStringLiteral("DELETE FROM RepairPackageItem WHERE PackageID = ?"), {id})
             && md::run("repair", db, QStringLiteral("DELETE FROM RepairPackagePart WHERE PackageID = ?"), {id}))) {
        finishRepairSave(c, kFailed, 19);
        return;
    }
    finishRepairSave(c, id, 19);
}

// One handler for both row types, chosen by `part`. They differ in the number of arguments, the
// spec, the check of the thing referred to and the table; the rest is the same. As with an item's
// rows, a row is always added and never changed.
void savePackageRow(Call& c, bool part)
{
    md::requireExactArgs(c, part ? 10 : 12, part ? "SrvSavePackagePart" : "SrvSavePackageItem");
    const qint64 package = c.integer(3);
    requireSaveRight(c, kRightPackage, package);
    store::Db& db = md::requireDb(c);
    // Both layouts keep the package's ID at position 3, where savePackageWhole writes it without
    // knowing which type of row it has.
    const ArgSpec spec = part ? ArgSpec{{3, "PackageID", Arg::Int, 0}, {4, "PartID", Arg::Text, 25},
                                        {5, "Quantity", Arg::Real, 0}, {6, "Price", Arg::Real, 0},
                                        {7, "SumTo", Arg::Real, 0},    {8, "Memo", Arg::Text, 200}}
                              : ArgSpec{{3, "PackageID", Arg::Int, 0},     {4, "RepairID", Arg::Int, 0},
                                        {5, "WorkTypeCode", Arg::Text, 40}, {6, "WorkTypeName", Arg::Text, 40},
                                        {7, "Quantity", Arg::Real, 0},     {8, "Price", Arg::Real, 0},
                                        {9, "SumTo", Arg::Real, 0},        {10, "Memo", Arg::Text, 200}};
    // A part may be named by its SelfID or by its IndexID as text, and the load of the package's
    // parts looks it up in the same two ways. The numbered placeholder ?1 lets one bound value
    // serve both comparisons. The '00000' row is not accepted as a part.
    const bool known = part ? md::value(db, QStringLiteral("SELECT COUNT(*) FROM AAAAAFT WHERE (SelfID = ?1 OR "
                                                           "CAST(IndexID AS TEXT) = ?1) AND SelfID <> '00000'"),
                                        {c.text(4)})
                                      .toLongLong()
                                      > 0
                            : rowExists(db, QStringLiteral("AAAACAI"), c.integer(4));
    QVariantMap values;
    qint64 id = kFailed;
    if (known && rowExists(db, QStringLiteral("AAAABZW"), package) && readArgs(c, spec, &values))
        id = upsert(db, part ? QStringLiteral("RepairPackagePart") : QStringLiteral("RepairPackageItem"), 0, values);
    finishRepairSave(c, id);
}

// The counterpart of loadRepairItemRows for packages, with the package right in place of the item
// right. Here too the SQL takes a single ID and an empty package gives 0.
void loadPackageRows(Call& c, const char* method, const QString& sql)
{
    md::requireArgs(c, 4, method);
    if (!md::holdsRight(c, kRightPackage, 1))
        md::requireRight(c, kRightRepairOrder, 1);
    const int n = md::prepareRows(c, md::kQueryProvider, c.handle(), sql, {c.text(2).toLongLong()}, method);
    c.setResult(n < 0 ? kFailed : 0);
}

// ---- maintenance standards 10037 and plans 10034 ----------------------------------------------------

void saveMaintStandard(Call& c)
{
    md::requireExactArgs(c, 19, "SrvSaveMaintStandard");
    const qint64 id = c.integer(2);
    requireSaveRight(c, kRightStandard, id);
    store::Db& db = md::requireDb(c);
    const ArgSpec spec{{3, "CarClassName", Arg::Text, 40}, {4, "RepairID", Arg::Int, 0},
                       {5, "BreakMileage", Arg::Real, 0},  {6, "BreakTime", Arg::Int, 0},
                       {7, "SaledMonth", Arg::Int, 0},     {8, "SaledMileage", Arg::Real, 0},
                       {9, "FirstMileage", Arg::Real, 0},  {10, "FirstDate", Arg::Text, 30},
                       {11, "AllFit", Arg::Int, 0},        {12, "SumTo", Arg::Real, 0},
                       {13, "Quantity", Arg::Real, 0},     {14, "WorkTypeName", Arg::Text, 40},
                       {15, "IsPackage", Arg::Int, 0},     {16, "ExeStandard", Arg::Int, 0},
                       {17, "Memo", Arg::Text, 200}};
    QVariantMap values;
    qint64 result = kFailed;
    const qint64 exe = c.integer(16);
    // All the conditions lead to the same kFailed. The standard needs an existing repair item, a
    // car class name and an ExeStandard of 0, 1 or 2, and a change needs its record to exist
    // still.
    if (readArgs(c, spec, &values) && rowExists(db, QStringLiteral("AAAACAI"), c.integer(4))
        && !values.value(QStringLiteral("CarClassName")).toString().trimmed().isEmpty() && exe >= 0 && exe <= 2
        && (id == 0 || rowExists(db, QStringLiteral("AAAABZO"), id))) {
        // Code and name of the item are copied into the standard, so they show the item as it was
        // at this save.
        values.insert(QStringLiteral("rCodeName"),
                      repairLookupName(db, QStringLiteral("SELECT CodeName FROM AAAACAI WHERE IndexID = ?"), c.integer(4)));
        values.insert(QStringLiteral("rLongName"),
                      repairLookupName(db, QStringLiteral("SELECT LongName FROM AAAACAI WHERE IndexID = ?"), c.integer(4)));
        // This table gets AllFit as text, while the spec reads it as a number: 1 is stored as "1".
        values.insert(QStringLiteral("AllFit"), QString::number(values.value(QStringLiteral("AllFit")).toLongLong()));
        result = upsert(db, QStringLiteral("AAAABZO"), id, values);
    }
    finishRepairSave(c, result);
}

// Saves a plan and reports two codes of its own: -103 for bad values or a failed write, -102 when
// the car, the item or the plan to be changed does not exist.
void saveMaintPlan(Call& c)
{
    md::requireExactArgs(c, 18, "SrvSaveMaintPlan");
    const qint64 id = c.integer(2);
    requireSaveRight(c, kRightPlan, id);
    store::Db& db = md::requireDb(c);
    const ArgSpec spec{{3, "CarID", Arg::Text, 20},       {4, "RepairID", Arg::Int, 0},
                       {5, "PlanDate", Arg::Text, 30},    {6, "PlanMileage", Arg::Real, 0},
                       {7, "StandMileage", Arg::Real, 0}, {8, "IsAppoint", Arg::Int, 0},
                       {9, "AppointerID", Arg::Text, 25}, {10, "ApplyDate", Arg::Text, 30},
                       {11, "ApplyMileage", Arg::Real, 0}, {12, "ApplyBillID", Arg::Int, 0},
                       {13, "SumTo", Arg::Real, 0},       {14, "Quantity", Arg::Real, 0},
                       {15, "Memo", Arg::Text, 200},      {16, "PlanType", Arg::Int, 0}};
    QVariantMap values;
    const qint64 car = c.text(3).toLongLong();
    const qint64 type = c.integer(16);
    // The date has to be a real day in the form yyyy-MM-dd: 2023-02-29 is refused, and so is an
    // empty text. PlanType runs from 0 to 4.
    if (!readArgs(c, spec, &values) || !QDate::fromString(c.text(5), QStringLiteral("yyyy-MM-dd")).isValid()
        || type < 0 || type > 4) {
        c.setResult(-103);
        return;
    }
    if (!rowExists(db, QStringLiteral("AAAABZI"), car) || !rowExists(db, QStringLiteral("AAAACAI"), c.integer(4))
        || (id != 0 && !rowExists(db, QStringLiteral("AAAABZQ"), id))) {
        c.setResult(-102);
        return;
    }
    // The plan list shows the car, its owner and the item without joins: kept with the plan.
    store::Stmt car_(db.handle(), QStringLiteral("SELECT VINNumber, LongName, cLongName, CarTypeName, Telephone, "
                                                 "Movephone FROM AAAABZI WHERE IndexID = ?"));
    car_.bindAll({car});
    if (car_.step()) {
        // The names cross over: the car's LongName goes into pLongName, while its cLongName keeps
        // its name. The view of kind N reads them back in that sense, so change the two together.
        values.insert(QStringLiteral("VinNumber"), car_.value(0).toString());
        values.insert(QStringLiteral("pLongName"), car_.value(1).toString());
        values.insert(QStringLiteral("cLongName"), car_.value(2).toString());
        values.insert(QStringLiteral("CarTypeName"), car_.value(3).toString());
        values.insert(QStringLiteral("Telephone"), car_.value(4).toString());
        values.insert(QStringLiteral("MovePhone"), car_.value(5).toString());
    }
    // Lets go of the finished read before the plan is written on the same connection.
    car_.reset();
    // Stored in the plain form of the number, so "015" becomes "15". recordInUse compares CarID as
    // text and would otherwise miss this plan when the car is deleted.
    values.insert(QStringLiteral("CarID"), QString::number(car));
    values.insert(QStringLiteral("rCodeName"),
                  repairLookupName(db, QStringLiteral("SELECT CodeName FROM AAAACAI WHERE IndexID = ?"), c.integer(4)));
    values.insert(QStringLiteral("rLongName"),
                  repairLookupName(db, QStringLiteral("SELECT LongName FROM AAAACAI WHERE IndexID = ?"), c.integer(4)));
    c.setResult(upsert(db, QStringLiteral("AAAABZQ"), id, values) < 0 ? -103 : 0);
}

// ---- whole saves of a record with its rows ---------------------------------------------------------

// One step of a whole save: the handler run on `args` as its own call; its result code.
qint64 runRepairStep(Call& whole, void (*handler)(Call&), QVariantList& args, int count, const char* what)
{
    // A wrong count is an error in the request itself and ends the whole save with an exception,
    // unlike a refusal by the handler, which comes back as a code.
    if (args.size() != count)
        throw MethodError(std::string(what) + ": a step has the wrong number of arguments");
    // The step runs in the session of the outer call, so the handler checks the rights as if it
    // had been called directly. It works on the caller's list: what it sets, such as a new ID, is
    // read from `args` afterwards, which is why the list is passed by reference.
    Call step(whole.session(), args);
    handler(step);
    return step.result();
}

// Records where the save stopped. Step 1 is the head record, and the rows count on from 2 across
// both lists.
void failRepairWhole(Call& c, int stepPos, int step, qint64 code)
{
    c.set(stepPos, step);
    c.setResult(code);
}

// SrvSaveRepairItemWhole (user, company, item arguments, work-hour row arguments, part arguments,
// var failed step, var item id, var result): the item, then each work-hour row with its id in
// their fourth place, then each part, whose fifth place names its work-hour row by position in
// the list. Each step is the numbered method's own; the first refusal rolls the lot back, so a
// changed item keeps its old rows.
void saveRepairItemWhole(Call& c)
{
    md::requireExactArgs(c, 8, "SrvSaveRepairItemWhole");
    // Both output values start at 0, so a refused save hands back no item ID. The ID is set only
    // at the very end, once all the rows are stored.
    c.set(5, 0);
    c.set(6, 0);
    QVariantList item = c.list(2);
    qint64 code = runRepairStep(c, saveRepairItem, item, 21, "SrvSaveRepairItemWhole");
    if (code < 0)
        return failRepairWhole(c, 5, 1, code);
    // saveRepairItem leaves the ID in its argument 19, for a new item as well as a changed one. It
    // replaces whatever ID the client put into the rows, which cannot know it for a new item.
    const qint64 id = item.value(19).toLongLong();
    int step = 1;
    QList<qint64> rowIds;
    for (const QVariant& h : c.list(3)) {
        // A list too short for the assignment is left as it is; runRepairStep then rejects it by
        // its count.
        QVariantList args = h.toList();
        if (args.size() > 3)
            args[3] = id;
        ++step;
        if ((code = runRepairStep(c, saveRepairItemHours, args, 23, "SrvSaveRepairItemWhole")) < 0)
            return failRepairWhole(c, 5, step, code);
        // Kept in the order of the list, since the parts refer to their rows by position.
        rowIds << args.value(21).toLongLong();
    }
    for (const QVariant& p : c.list(4)) {
        QVariantList args = p.toList();
        const qsizetype row = args.value(4).toLongLong();
        if (args.size() > 4) {
            // Positions count from 0. With two rows saved as 40 and 41, a part that names 1 gets
            // 41, and one that names 2 ends the save. The work-hour rows must therefore all be
            // stored before the first part.
            if (row < 0 || row >= rowIds.size())
                throw MethodError("SrvSaveRepairItemWhole: a part names no work-hour row");
            args[3] = id;
            args[4] = rowIds[row];
        }
        // The count runs on from the work-hour rows: with two of those, the first part is step 4.
        ++step;
        if ((code = runRepairStep(c, saveRepairItemPart, args, 10, "SrvSaveRepairItemWhole")) < 0)
            return failRepairWhole(c, 5, step, code);
    }
    c.set(6, id);
    c.setResult(0);
}

// runRepairStep takes a plain function with the call as its only parameter, so these two fix the
// `part` flag.
void savePackageItemStep(Call& c) { savePackageRow(c, false); }
void savePackagePartStep(Call& c) { savePackageRow(c, true); }

// SrvSavePackageWhole (user, company, package arguments, item row arguments, part row arguments,
// var failed step, var package id, var result): as SrvSaveRepairItemWhole, the rows getting the
// package's id in their fourth place.
void savePackageWhole(Call& c)
{
    md::requireExactArgs(c, 8, "SrvSavePackageWhole");
    c.set(5, 0);
    c.set(6, 0);
    QVariantList package = c.list(2);
    qint64 code = runRepairStep(c, savePackage, package, 21, "SrvSavePackageWhole");
    if (code < 0)
        return failRepairWhole(c, 5, 1, code);
    const qint64 id = package.value(19).toLongLong();
    int step = 1;
    // Items go before parts, and this order also sets the step numbers. The counts must match
    // those that savePackageRow checks for each type.
    const struct {
        int pos;
        void (*handler)(Call&);
        int count;
    } lists[] = {{3, savePackageItemStep, 12}, {4, savePackagePartStep, 10}};
    // The package was saved in step 1, which removed the old rows of a changed one, so these rows
    // make up its full content.
    for (const auto& l : lists)
        for (const QVariant& r : c.list(l.pos)) {
            QVariantList args = r.toList();
            if (args.size() > 3)
                args[3] = id;
            ++step;
            if ((code = runRepairStep(c, l.handler, args, l.count, "SrvSavePackageWhole")) < 0)
                return failRepairWhole(c, 5, step, code);
        }
    c.set(6, id);
    c.setResult(0);
}

} // namespace

// Ties the handlers to their numbers and names. Those that change data run with Tx::Write, so a
// refusal halfway undoes what was stored before it; those that only prepare rows use Tx::None.
void registerRepairMasterMethods()
{
    Registry& r = Registry::instance();
    r.add({10000, QStringLiteral("SrvRepairRecords"), Access::Operator, Tx::None, repairRecords});
    r.add({10004, QStringLiteral("SrvRepairLookupLists"), Access::Operator, Tx::None, repairLookupLists});
    r.add({10003, QStringLiteral("SrvListAuxTables"), Access::Operator, Tx::None, listAuxTables});
    r.add({10005, QStringLiteral("SrvListAuxFields"), Access::Operator, Tx::None, listAuxFields});
    r.add({10006, QStringLiteral("SrvDeleteAuxRecord"), Access::Operator, Tx::Write, deleteAuxRecord});
    r.add({10007, QStringLiteral("SrvSaveAuxRecord"), Access::Operator, Tx::Write, saveAuxRecord});
    r.add({10062, QStringLiteral("SrvSaveAccountType"), Access::Operator, Tx::Write, saveAccountType});
    r.add({10189, QStringLiteral("SrvSaveRepairAllot"), Access::Operator, Tx::Write, saveRepairAllot});
    r.add({10001, QStringLiteral("SrvDeleteRepairRecord"), Access::Operator, Tx::Write, deleteRepairRecord});
    r.add({10063, QStringLiteral("SrvSearchRepairRecords"), Access::Operator, Tx::None, searchRepairRecords});
    r.add({10054, QStringLiteral("SrvSaveRepairItem"), Access::Operator, Tx::Write, saveRepairItem});
    r.add({10053, QStringLiteral("SrvSaveRepairItemHours"), Access::Operator, Tx::Write, saveRepairItemHours});
    r.add({10055, QStringLiteral("SrvSaveRepairItemPart"), Access::Operator, Tx::Write, saveRepairItemPart});
    r.add({10064, QStringLiteral("SrvLoadRepairItemHours"), Access::Operator, Tx::None, [](Call& c) {
               loadRepairItemRows(c, "SrvLoadRepairItemHours",
                                  QStringLiteral("SELECT IndexID, CarClassCode, CarClassName, CQuantity, IQuantity, "
                                                 "WQuantity, PQuantity, TQuantity, Price, SumTo, PriceFlag, Discount, "
                                                 "IsDiscount, ApplyCarType, DisBDate, DisEDate, TimeRate, Memo "
                                                 "FROM AAAACAN WHERE RepairID = ? ORDER BY IndexID"));
           }});
    r.add({10065, QStringLiteral("SrvLoadRepairItemParts"), Access::Operator, Tx::None, [](Call& c) {
               loadRepairItemRows(c, "SrvLoadRepairItemParts",
                                  QStringLiteral("SELECT IndexID, PartID, RepairTimeID, PartName, Quantity, Price, Memo "
                                                 "FROM AAAACAK WHERE RepairID = ? ORDER BY IndexID"));
           }});
    r.add({10057, QStringLiteral("SrvSaveFault"), Access::Operator, Tx::Write, saveFault});
    r.add({10058, QStringLiteral("SrvSavePlusItem"), Access::Operator, Tx::Write, savePlusItem});
    r.add({10059, QStringLiteral("SrvSavePackage"), Access::Operator, Tx::Write, savePackage});
    r.add({10060, QStringLiteral("SrvSavePackageItem"), Access::Operator, Tx::Write,
           [](Call& c) { savePackageRow(c, false); }});
    r.add({10061, QStringLiteral("SrvSavePackagePart"), Access::Operator, Tx::Write,
           [](Call& c) { savePackageRow(c, true); }});
    r.add({10066, QStringLiteral("SrvLoadPackageItems"), Access::Operator, Tx::None, [](Call& c) {
               loadPackageRows(c, "SrvLoadPackageItems",
                               QStringLiteral("SELECT P.IndexID, P.RepairID, IFNULL(R.LongName, '') AS LongName, "
                                              "IFNULL(R.CodeName, '') AS CodeName, CAST(P.RepairID AS TEXT) AS SelfID, "
                                              "P.WorkTypeCode, P.WorkTypeName, P.Quantity, P.Price, P.SumTo, P.Memo "
                                              "FROM RepairPackageItem P LEFT JOIN AAAACAI R ON R.IndexID = P.RepairID "
                                              "WHERE P.PackageID = ? ORDER BY P.IndexID"));
           }});
    r.add({10067, QStringLiteral("SrvLoadPackageParts"), Access::Operator, Tx::None, [](Call& c) {
               // The part is looked up by subqueries with LIMIT 1 because PartID may match by
               // SelfID or by IndexID; a join on both could return a row twice. If the part is
               // gone, its names are empty and the stored PartID stands in for SelfID.
               loadPackageRows(c, "SrvLoadPackageParts",
                               QStringLiteral("SELECT P.IndexID, P.PartID, IFNULL((SELECT G.LongName FROM AAAAAFT G "
                                              "WHERE G.SelfID = P.PartID OR CAST(G.IndexID AS TEXT) = P.PartID "
                                              "LIMIT 1), '') AS LongName, IFNULL((SELECT G.CodeName FROM AAAAAFT G "
                                              "WHERE G.SelfID = P.PartID OR CAST(G.IndexID AS TEXT) = P.PartID "
                                              "LIMIT 1), '') AS CodeName, IFNULL((SELECT G.SelfID FROM AAAAAFT G "
                                              "WHERE G.SelfID = P.PartID OR CAST(G.IndexID AS TEXT) = P.PartID "
                                              "LIMIT 1), P.PartID) AS SelfID, P.Quantity, P.Price, P.SumTo, P.Memo "
                                              "FROM RepairPackagePart P WHERE P.PackageID = ? ORDER BY P.IndexID"));
           }});
    // The two whole saves share the number 0, so their names are what tells them apart. Tx::Write
    // around the whole call is what lets a refused row undo the head record as well.
    r.add({0, QStringLiteral("SrvSaveRepairItemWhole"), Access::Operator, Tx::Write, saveRepairItemWhole});
    r.add({0, QStringLiteral("SrvSavePackageWhole"), Access::Operator, Tx::Write, savePackageWhole});
    r.add({10037, QStringLiteral("SrvSaveMaintStandard"), Access::Operator, Tx::Write, saveMaintStandard});
    r.add({10034, QStringLiteral("SrvSaveMaintPlan"), Access::Operator, Tx::Write, saveMaintPlan});
}

} // namespace server
