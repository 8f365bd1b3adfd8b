// Table functions: master data as an operator may see it through the per-record rights of
// AAAAAAM, and the line and stock sources the exchange and stock queries read.
#include "server/schema/Internal.h"
#include "server/schema/Schema.h"

#include <QHash>

namespace schema {

using detail::quoteText;

namespace {

// Compared with the operator's ID exactly, without trimming. The same text is also the SelfID of a
// tree's root, which hiddenBy tests as a separate meaning.
const QString kAdmin = QStringLiteral("00000");

// A record is hidden when the operator has a row refusing the view of it, of one of its classes,
// or of the root: a class that may not be seen hides what lies under it.
QString hiddenBy(const QString& user, const QString& rightsTable, const QString& idExpr, const QString& refused)
{
    // The prefix test walks up the tree without a join: a row for '00001' matches '0000100002'
    // because the first 5 characters agree, and fixed 5-character segments keep siblings from
    // matching each other. The root needs its own test, since the IDs below it don't begin with
    // '00000'. A NULL ID can match only a root row. `refused` is bracketed so that an OR inside it
    // can't escape the other conditions; `rightsTable` goes between the quotes as it is, so pass
    // fixed table names.
    return QStringLiteral("EXISTS (SELECT 1 FROM AAAAAAM R WHERE R.PersonID = %1 AND R.TableName = '%2' "
                          "AND (%3) AND (R.SelfID = '00000' OR substr(%4, 1, length(R.SelfID)) = R.SelfID))")
        .arg(quoteText(user), rightsTable, refused, idExpr);
}

QString visible(const QString& user, const QString& rightsTable, const QString& idExpr)
{
    // The administrator's condition is the constant 1, so the callers can always write WHERE and
    // no rights row can hide anything from this operator.
    if (user == kAdmin)
        return QStringLiteral("1");
    // Rights rows only take away: a record with no matching row is shown, and so is one whose
    // matching rows have CanQuery other than 0.
    return QStringLiteral("NOT ") + hiddenBy(user, rightsTable, idExpr, QStringLiteral("R.CanQuery = 0"));
}

// Stock of a warehouse is shown when the warehouse may be seen and its stock too.
QString stockVisible(const QString& user, const QString& stockExpr)
{
    if (user == kAdmin)
        return QStringLiteral("1");
    // Either flag at 0 is enough to hide the stock, so a warehouse can be listed by its master
    // function while its stock rows stay out. Rows set on a warehouse class or on the root count
    // here too.
    return QStringLiteral("NOT ")
        + hiddenBy(user, QStringLiteral("AAAAAEO"), stockExpr, QStringLiteral("R.CanQuery = 0 OR R.CanData = 0"));
}

QString masterFunction(const QString& table, const QString& user, const QString& extra = {})
{
    // `extra` is pasted straight after A.*, so it must be empty or begin with a comma, and it must
    // name its columns through the alias A.
    return QStringLiteral("(SELECT A.*%1 FROM %2 A WHERE %3)")
        .arg(extra, table, visible(user, table, QStringLiteral("A.SelfID")));
}

QString cardFunction(const QString& user)
{
    QString cond = QStringLiteral("1");
    // Cards have no tree path, so the match is on whole IDs instead of prefixes, and a '00000' row
    // has no special effect. A row refuses either one card by its CardID or a whole card type by
    // 1000000000 plus the type: type 3 is stored as '1000000003'. The offset keeps the two kinds
    // apart as long as card IDs stay below that range. The casts are there because SelfID is
    // compared as text.
    if (user != kAdmin)
        cond = QStringLiteral("NOT EXISTS (SELECT 1 FROM AAAAAAM R WHERE R.PersonID = %1 AND R.TableName = "
                              "'AAAAACW' AND R.CanQuery = 0 AND (R.SelfID = CAST(A.CardID AS TEXT) OR "
                              "R.SelfID = CAST(1000000000 + A.MemberTypeID AS TEXT)))")
                   .arg(quoteText(user));
    return QStringLiteral("(SELECT A.* FROM AAAAACW A WHERE %1)").arg(cond);
}

QString stockRows(const QString& table, const QString& user)
{
    // The goods' tree key comes along for the class grouping of the stock pivots.
    return QStringLiteral("(SELECT A.*, IFNULL(W.ParentIndexID, 0) AS ParentIndexID FROM %1 A "
                          "LEFT JOIN AAAAAFT W ON W.SelfID = A.WareID WHERE %2)")
        .arg(table, stockVisible(user, QStringLiteral("A.StockID")));
}

// Colour/size stock: one row per cell, or per stock row when it has no cells.
QString colorSizeStock(const QString& stock, const QString& cells, const QString& user)
{
    // S.Quantity repeats on every cell row, so totals must be taken from CS_Quantity: a stock row
    // of 10 with cells of 4 and 6 gives two rows, both with Quantity 10, and CS_Quantity 4 and 6.
    // Price and SumTo repeat in the same way. Goods are joined with an inner join, so stock
    // without a goods record drops out here, unlike in stockRows.
    return QStringLiteral(
               "(SELECT W.SelfID, W.CodeName, W.LongName, W.Standard, W.WareType, W.ProducingArea, W.BarCode, "
               "W.PriceRetail, W.PrepPrice1, W.IntoPrice, S.WareID, S.StockID, C.ColorID AS CS_ColorID, "
               "CC.LongName AS CS_ColorName, C.SizeID AS CS_SizeID, SZ.LongName AS CS_SizeName, S.Quantity, "
               "IFNULL(C.Quantity, S.Quantity) AS CS_Quantity, S.Price, S.SumTo "
               "FROM %1 S JOIN AAAAAFT W ON W.SelfID = S.WareID LEFT JOIN %2 C ON C.IndexID = S.IndexID "
               "LEFT JOIN AAAAACC CC ON CC.SelfID = C.ColorID LEFT JOIN AAAAAEC SZ ON SZ.SelfID = C.SizeID "
               "WHERE %3)")
        .arg(stock, cells, stockVisible(user, QStringLiteral("S.StockID")));
}

// Lines of one family with their bill's time; mode "2" splits them by colour and size.
QString lineFunction(const QString& lines, const QString& cells, const QString& master, const QString& mode)
{
    // Any argument other than "2", an empty one included, gives one row per line.
    const bool split = mode.trimmed() == QLatin1String("2");
    // Both branches yield the same five column names, so a query around the function works in
    // either mode.
    const QString cs = split
        ? QStringLiteral("C.ColorID AS CS_ColorID, CC.LongName AS CS_ColorName, C.SizeID AS CS_SizeID, "
                         "SZ.LongName AS CS_SizeName, IFNULL(C.Quantity, L.Quantity) AS CS_Quantity")
        : QStringLiteral("NULL AS CS_ColorID, NULL AS CS_ColorName, NULL AS CS_SizeID, NULL AS CS_SizeName, "
                         "L.Quantity AS CS_Quantity");
    // A line with cells of 2 and 3 becomes two rows that both carry the line's full Quantity of 5.
    // The text starts with a space because it is appended directly to the previous join condition.
    const QString join = split
        ? QStringLiteral(" LEFT JOIN %1 C ON C.DetailID = L.BillDetailID LEFT JOIN AAAAACC CC ON CC.SelfID = "
                         "C.ColorID LEFT JOIN AAAAAEC SZ ON SZ.SelfID = C.SizeID")
              .arg(cells)
        : QString();
    // The left join keeps a line whose bill is not found in `master`, with DateTimes NULL. No
    // rights condition is applied to lines.
    return QStringLiteral("(SELECT L.BillID, L.BillDetailID, L.WareID, L.StockID, L.Quantity, %1, L.Price AS price, "
                          "L.Discount AS discount, L.DiscountPrice, L.CostPrice, L.UnitNo, L.UnitRate, L.UnitID, "
                          "L.Orientation, M.DateTimes FROM %2 L LEFT JOIN %3 M ON M.BillID = L.BillID%4)")
        .arg(cs, lines, master, join);
}

} // namespace

QString tableFunctionSql(const QString& name, const QString& userId)
{
    // Several names may share a table, as AAAAANV and AAAAANW do. Keys must be in upper case,
    // because the lookup name is upper-cased first.
    static const QHash<QString, QString> masters{
        {QStringLiteral("AAAAAMF"), QStringLiteral("AAAAAAC")}, {QStringLiteral("AAAACEW"), QStringLiteral("AAAAAAC")},
        {QStringLiteral("AAAAAMG"), QStringLiteral("AAAAAAJ")}, {QStringLiteral("AAAAAMQ"), QStringLiteral("AAAAABS")},
        {QStringLiteral("AAAAAMR"), QStringLiteral("AAAAABY")}, {QStringLiteral("AAAAAMT"), QStringLiteral("AAAAACD")},
        {QStringLiteral("AAAAAMW"), QStringLiteral("AAAAACL")}, {QStringLiteral("AAAAAND"), QStringLiteral("AAAAADG")},
        {QStringLiteral("AAAAANG"), QStringLiteral("AAAAADM")}, {QStringLiteral("AAAAANU"), QStringLiteral("AAAAAFN")},
        {QStringLiteral("AAAAANV"), QStringLiteral("AAAAAFT")}, {QStringLiteral("AAAAANW"), QStringLiteral("AAAAAFT")},
    };
    const QString n = name.trimmed().toUpper();
    if (masters.contains(n))
        return masterFunction(masters.value(n), userId);
    // Kept out of the map because its result carries CodeName a second time, as kCode.
    if (n == QLatin1String("AAAAANN"))
        return masterFunction(QStringLiteral("AAAAAEO"), userId, QStringLiteral(", A.CodeName AS kCode"));
    if (n == QLatin1String("AAAACHV"))
        return cardFunction(userId);
    if (n == QLatin1String("AAAACGL"))
        return stockRows(QStringLiteral("AAAAAEY"), userId);
    if (n == QLatin1String("AAAACGM") || n == QLatin1String("F_BZ_STOCKWAREDATAINITEX"))
        return stockRows(QStringLiteral("AAAAAFB"), userId);
    // The stock and cell tables go in pairs, since cells are found by the IndexID of their stock
    // row; mixing the pairs would join unrelated rows.
    if (n == QLatin1String("AAAAANR"))
        return colorSizeStock(QStringLiteral("AAAAAEY"), QStringLiteral("AAAAAFA"), userId);
    if (n == QLatin1String("AAAAANS"))
        return colorSizeStock(QStringLiteral("AAAAAFB"), QStringLiteral("AAAAAFC"), userId);
    // The line functions take the colour/size mode as their argument, not an operator.
    if (n == QLatin1String("AAAAAMK"))
        return lineFunction(QStringLiteral("AAAAAAP"), QStringLiteral("AAAAAAQ"), QStringLiteral("AAAAABG"), userId);
    if (n == QLatin1String("AAAAAMP"))
        return lineFunction(QStringLiteral("AAAAABB"), QStringLiteral("AAAAABC"), QStringLiteral("AAAAABG"), userId);
    if (n == QLatin1String("AAAAAMM"))
        return lineFunction(QStringLiteral("AAAAAAT"), QStringLiteral("AAAAAAU"), QStringLiteral("AAAAABG"), userId);
    // These lines take their time from AAAAABJ, where the other line functions use AAAAABG.
    if (n == QLatin1String("AAAAAMN"))
        return lineFunction(QStringLiteral("AAAAAAX"), QStringLiteral("AAAAAAY"), QStringLiteral("AAAAABJ"), userId);
    // An empty result tells the caller that the name is not a table function; it is not a query
    // that returns no rows.
    return {};
}

QString billPlaceholderTable(const QString& placeholder)
{
    static const QHash<QString, QString> map{
        {QStringLiteral("BILL_SALE"), QStringLiteral("AAAAABB")},   {QStringLiteral("BILL_BUY"), QStringLiteral("AAAAAAP")},
        {QStringLiteral("BILL_STOCK"), QStringLiteral("AAAAAAT")},  {QStringLiteral("BILL_ACC"), QStringLiteral("AAAAAAN")},
        {QStringLiteral("BILL_DRAFT"), QStringLiteral("AAAAAAR")},  {QStringLiteral("BILL_ORDER"), QStringLiteral("AAAAAAX")},
        {QStringLiteral("BILL_RETAIL"), QStringLiteral("AAAAAAZ")}, {QStringLiteral("BILL_ALL"), QStringLiteral("SRV_BillAllLines")},
    };
    QString key = placeholder.trimmed().toUpper();
    // Brackets are removed only as a pair, and the inside is trimmed again, so "< bill_sale >" and
    // "BILL_SALE" both give AAAAABB. "<>" leaves an empty key, which finds nothing.
    if (key.startsWith(QLatin1Char('<')) && key.endsWith(QLatin1Char('>')))
        key = key.mid(1, key.size() - 2).trimmed();
    return map.value(key);
}

} // namespace schema
