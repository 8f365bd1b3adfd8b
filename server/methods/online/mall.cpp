// The online mall's master data: notices (AAAACHG), columns (AAAACHI) with their goods
// (SRV_ColumnGoods) and stores (AAAACIM); and the partners' drug-supervision numbers. The records go through the common tree save, so the
// list rights, record rights, code and name rules are those of every master-data kind; what
// the mall adds is checked here: date-times, flags, numbers and the records the IDs name (the
// names shown beside them are read from those records, never taken from the workstation).
#include "server/core/Method.h"
#include "server/methods/MasterDataCommon.h"
#include "server/methods/masterdata/MasterDataSave.h"
#include "server/store/Db.h"

#include <QDateTime>
#include <cmath>

namespace server {

namespace {

using md::FieldType;
using md::SaveSpec;
using md::kRoot;

constexpr int kColumnModule = 1002;
constexpr double kLargestAmount = 99999999.9999;

const QString kReservedName = QStringLiteral("全部仓库");

void requireTable(Call& c, int arg, const char* table)
{
    if (c.text(arg).trimmed().compare(QLatin1String(table), Qt::CaseInsensitive) != 0)
        throw MethodError(std::string("this method saves ") + table + " only");
}

// "YYYY-MM-DD hh:nn:ss" (the seconds may be left out); empty stays empty.
bool readDateTime(const QString& text, QVariant* out)
{
    const QString s = text.trimmed();
    if (s.isEmpty()) {
        *out = QVariant();
        return true;
    }
    QDateTime t = QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!t.isValid())
        t = QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd HH:mm"));
    if (!t.isValid())
        return false;
    *out = t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return true;
}

// A flag sent as 1 or 0 (check boxes); anything else is malformed.
bool readFlag(const QVariant& v, int* out)
{
    const QString s = v.toString().trimmed();
    if (s == QLatin1String("1") || s.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        *out = 1;
    else if (s.isEmpty() || s == QLatin1String("0") || s.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        *out = 0;
    else
        return false;
    return true;
}

// A sort or type number typed as text: an integer from 0 to 999999; empty is 0.
bool readSmallInt(const QString& text, qint64* out, qint64 low = 0, qint64 high = 999999)
{
    const QString s = text.trimmed();
    if (s.isEmpty()) {
        *out = 0;
        return true;
    }
    bool ok = false;
    const qint64 n = s.toLongLong(&ok);
    if (!ok || n < low || n > high)
        return false;
    *out = n;
    return true;
}

// The flags, date-times and numbers of a notice or column, into `values`; false when one is
// malformed.
bool readMallValues(Call& c, const QList<QPair<int, const char*>>& flags, const QList<QPair<int, const char*>>& times,
                    const QList<QPair<int, const char*>>& numbers, QVariantMap* values)
{
    for (const auto& f : flags) {
        int v = 0;
        if (!readFlag(c.arg(f.first), &v))
            return false;
        values->insert(QLatin1String(f.second), v);
    }
    for (const auto& t : times) {
        QVariant v;
        if (!readDateTime(c.text(t.first), &v))
            return false;
        values->insert(QLatin1String(t.second), v);
    }
    for (const auto& n : numbers) {
        qint64 v = 0;
        if (!readSmallInt(c.text(n.first), &v))
            return false;
        values->insert(QLatin1String(n.second), v);
    }
    return true;
}

QString now()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// The name of a live record of `table`; `leafOnly` refuses a class. Null when there is none.
QVariant liveName(store::Db& db, const QString& table, const QString& selfId, bool leafOnly, const QString& extra = {})
{
    return md::value(db,
                     QStringLiteral("SELECT LongName FROM %1 WHERE SelfID = ? AND SelfID <> '00000' AND IFNULL(deleted, 0) = 0%2%3")
                         .arg(table, leafOnly ? QStringLiteral(" AND NodeSum = 0") : QString(), extra),
                     {selfId});
}

// 3082: user, company, edition, modify flag, record or parent ID, "AAAACHG", title, short name,
// code (the title again), NoticeSort, StartTime, EndTime, IsExhibition, TextContent, IsPicture,
// OssPicUrl, IsShopping, IsOrderGoods, Memo, Bopomofo, row number, var new SelfID, var result.
void saveNotice(Call& c)
{
    md::requireExactArgs(c, 23, "SrvSaveMallNotice");
    requireTable(c, 5, "AAAACHG");
    using T = FieldType;
    const SaveSpec spec{QStringLiteral("AAAACHG"), 3, 4,
                        {{6, "LongName", T::Text, 100}, {7, "ShortName", T::Text, 50}, {8, "CodeName", T::Text, 100},
                         {13, "TextContent", T::Text, 256}, {15, "OssPicUrl", T::Text, 200}, {18, "Memo", T::Text, 256},
                         {19, "Bopomofo", T::Text, 30}}};
    QVariantMap values;
    if (const qint64 bad = md::readSaveValues(c, spec, &values); bad < 0)
        return md::finishTreeSave(c, {bad, {}});
    if (values.value(QStringLiteral("LongName")).toString().trimmed() == kReservedName)
        return md::finishTreeSave(c, {-4, {}});
    if (!readMallValues(c, {{12, "IsExhibition"}, {14, "IsPicture"}, {16, "IsShopping"}, {17, "IsOrderGoods"}},
                        {{10, "StartTime"}, {11, "EndTime"}}, {{9, "NoticeSort"}}, &values))
        return md::finishTreeSave(c, {-1, {}});
    values.insert(QStringLiteral("NoticeTime"), now());
    md::finishTreeSave(c, md::saveTreeRecord(c, spec, values));
}

// 3083: user, company, edition, modify flag, record or parent ID, "AAAACHI", name, short name,
// code (the name again), TitleType, ColumnSort, StartTime, EndTime, IsDisplay, IsPicture,
// IsSpecial, OssPicUrl, ColumnUrl, IsShopping, IsOrderGoods, Memo, PersonID, Bopomofo, row
// number, var new SelfID, var result. The salesman is a live employee or none.
void saveColumn(Call& c)
{
    md::requireExactArgs(c, 26, "SrvSaveMallColumn");
    requireTable(c, 5, "AAAACHI");
    using T = FieldType;
    const SaveSpec spec{QStringLiteral("AAAACHI"), 3, 4,
                        {{6, "LongName", T::Text, 100}, {7, "ShortName", T::Text, 50}, {8, "CodeName", T::Text, 100},
                         {16, "OssPicUrl", T::Text, 200}, {17, "ColumnUrl", T::Text, 200}, {20, "Memo", T::Text, 256},
                         {21, "PersonID", T::Text, 25}, {22, "Bopomofo", T::Text, 30}}};
    QVariantMap values;
    if (const qint64 bad = md::readSaveValues(c, spec, &values); bad < 0)
        return md::finishTreeSave(c, {bad, {}});
    if (values.value(QStringLiteral("LongName")).toString().trimmed() == kReservedName)
        return md::finishTreeSave(c, {-4, {}});
    if (!readMallValues(c, {{13, "IsDisplay"}, {14, "IsPicture"}, {15, "IsSpecial"}, {18, "IsShopping"}, {19, "IsOrderGoods"}},
                        {{11, "StartTime"}, {12, "EndTime"}}, {{9, "TitleType"}, {10, "ColumnSort"}}, &values))
        return md::finishTreeSave(c, {-1, {}});
    store::Db& db = md::requireDb(c);
    const QString person = values.value(QStringLiteral("PersonID")).toString().trimmed();
    values.insert(QStringLiteral("PersonID"), person);
    QString personName;
    if (!person.isEmpty()) {
        const QVariant n = liveName(db, QStringLiteral("AAAAADG"), person, true);
        if (!n.isValid())
            return md::finishTreeSave(c, {-1, {}});
        personName = n.toString();
    }
    values.insert(QStringLiteral("PersonName"), personName);
    if (c.integer(3) != 1)
        values.insert(QStringLiteral("CreateTime"), now());
    md::finishTreeSave(c, md::saveTreeRecord(c, spec, values));
}

// The column right: the goods of a column are written after its record was added or modified.
void requireColumnRight(Call& c)
{
    if (!md::holdsRight(c, kColumnModule, 2))
        md::requireRight(c, kColumnModule, 3);
}

bool liveColumn(store::Db& db, const QString& selfId)
{
    return selfId != kRoot
        && md::value(db, QStringLiteral("SELECT 1 FROM AAAACHI WHERE SelfID = ? AND IFNULL(deleted, 0) = 0"), {selfId}).isValid();
}

// 3084: user, company, column SelfID, var result. The column's goods in row order, with the
// goods' code and name and the unit's name.
void listColumnWares(Call& c)
{
    md::requireExactArgs(c, 4, "SrvListColumnWares");
    c.requireOwnUser(0);
    store::Db& db = md::requireDb(c);
    const QString column = c.text(2).trimmed();
    md::requireRecordRight(c, db, QStringLiteral("AAAACHI"), column, 2);
    const int n = md::prepareRows(
        c, md::kBasicProvider, db.handle(),
        QStringLiteral("SELECT g.ColumnID, g.WareID, g.UnitID, IFNULL(w.CodeName, '') AS PCodeName, "
                       "IFNULL(w.LongName, '') AS PLongName, IFNULL(u.UnitName, '') AS UnitName, g.Quantity, g.Price, "
                       "g.SumTo, g.Memo, g.RowNo FROM SRV_ColumnGoods g LEFT JOIN AAAAAFT w ON w.SelfID = g.WareID "
                       "LEFT JOIN AAAAADK u ON u.WareID = g.WareID AND u.UnitID = g.UnitID WHERE g.ColumnID = ? "
                       "ORDER BY g.RowNo, g.IndexID"),
        {column}, "column goods");
    c.setResult(n < 0 ? -1 : 0);
}

bool readAmount(const QVariant& v, double* out)
{
    bool ok = true;
    const double d = v.isNull() || v.toString().trimmed().isEmpty() ? 0.0 : v.toDouble(&ok);
    if (!ok || !std::isfinite(d) || d < 0 || d > kLargestAmount)
        return false;
    *out = d;
    return true;
}

// 3085: user, company, operation ("D" every goods row of the column, "I" one row), column
// SelfID, goods ID, unit ID, quantity, price, amount, remark, row number, var result. A row
// names a live goods item and one of its units, once per column; the numbers are finite and not
// negative. -1 refuses and writes nothing.
void saveColumnWare(Call& c)
{
    md::requireExactArgs(c, 12, "SrvSaveColumnWare");
    c.requireOwnUser(0);
    requireColumnRight(c);
    store::Db& db = md::requireDb(c);
    const QString op = c.text(2).trimmed().toUpper();
    const QString column = c.text(3).trimmed();
    md::requireRecordRight(c, db, QStringLiteral("AAAACHI"), column, 2);
    if (!liveColumn(db, column))
        return c.setResult(-1);
    if (op == QLatin1String("D"))
        return c.setResult(md::run("mall", db, QStringLiteral("DELETE FROM SRV_ColumnGoods WHERE ColumnID = ?"), {column}) ? 0 : -1);
    if (op != QLatin1String("I"))
        throw MethodError("malformed arguments: operation D or I expected");
    const QString ware = c.text(4).trimmed();
    const QString unit = c.text(5).trimmed();
    const QString memo = c.text(9);
    double qty = 0, price = 0, sum = 0;
    qint64 rowNo = 0;
    if (!readAmount(c.arg(6), &qty) || !readAmount(c.arg(7), &price) || !readAmount(c.arg(8), &sum) || memo.size() > 256
        || !readSmallInt(c.text(10), &rowNo, 0, 100000))
        return c.setResult(-1);
    if (!liveName(db, QStringLiteral("AAAAAFT"), ware, true).isValid()
        || !md::value(db, QStringLiteral("SELECT 1 FROM AAAAADK WHERE WareID = ? AND UnitID = ?"), {ware, unit}).isValid())
        return c.setResult(-1);
    if (md::value(db, QStringLiteral("SELECT 1 FROM SRV_ColumnGoods WHERE ColumnID = ? AND WareID = ? AND UnitID = ?"),
                  {column, ware, unit})
            .isValid())
        return c.setResult(-4);
    c.setResult(md::run("mall", db,
                        QStringLiteral("INSERT INTO SRV_ColumnGoods(ColumnID, WareID, UnitID, Quantity, Price, SumTo, Memo, RowNo) "
                                       "VALUES(?, ?, ?, ?, ?, ?, ?, ?)"),
                        {column, ware, unit, qty, price, sum, memo, rowNo})
                    ? 0
                    : -1);
}

// 3400: user, company, modify flag, record or parent ID, LongName, CodeName, LinkShopID,
// DefClientID, DefBranchID, DefStockID, DefPersonID, DefAccountID, DefSaveType, MemberTypeID,
// ValidMonth, CardStatus, ClientClassID, Memo, Bopomofo, row number, var new SelfID, var result.
// The linked store is a live shop partner; each other ID is empty or a live record of its kind
// (the customer class a class); the names kept beside the IDs are read from those records.
void saveStore(Call& c)
{
    md::requireExactArgs(c, 22, "SrvSaveMallStore");
    using T = FieldType;
    const SaveSpec spec{QStringLiteral("AAAACIM"), 2, 3,
                        {{4, "LongName", T::Text, 100}, {5, "CodeName", T::Text, 50}, {17, "Memo", T::Text, 256},
                         {18, "Bopomofo", T::Text, 30}}};
    QVariantMap values;
    if (const qint64 bad = md::readSaveValues(c, spec, &values); bad < 0)
        return md::finishTreeSave(c, {bad, {}});
    store::Db& db = md::requireDb(c);
    struct Link {
        int arg;
        const char* idColumn;
        const char* nameColumn;
        const char* table;
        bool required;
        QString extra;
    };
    const Link links[] = {
        {6, "LinkShopID", "LinkShopName", "AAAAABY", true, QStringLiteral(" AND NodeSum = 0 AND IFNULL(isClient, 0) IN (4, 5)")},
        {7, "DefClientID", "ClientName", "AAAAABY", false, QStringLiteral(" AND NodeSum = 0")},
        {8, "DefBranchID", "BranchName", "AAAAABS", false, QStringLiteral(" AND NodeSum = 0")},
        {9, "DefStockID", "StockName", "AAAAAEO", false, QStringLiteral(" AND NodeSum = 0")},
        {10, "DefPersonID", "PersonName", "AAAAADG", false, QStringLiteral(" AND NodeSum = 0")},
        {11, "DefAccountID", "AccountName", "AAAAAAC", false, QStringLiteral(" AND NodeSum = 0")},
        {16, "ClientClassID", "ClientClassName", "AAAAABY", false, QStringLiteral(" AND NodeSum > 0")},
    };
    for (const Link& l : links) {
        const QString id = c.text(l.arg).trimmed();
        QString name;
        if (id.isEmpty()) {
            if (l.required)
                return md::finishTreeSave(c, {-1, {}});
        } else {
            const QVariant n = liveName(db, QLatin1String(l.table), id, false, l.extra);
            if (!n.isValid() || id.size() > 25)
                return md::finishTreeSave(c, {-1, {}});
            name = n.toString();
        }
        values.insert(QLatin1String(l.idColumn), id);
        values.insert(QLatin1String(l.nameColumn), name);
    }
    qint64 saveType = 0, memberType = 0, months = 0, status = 0;
    if (!readSmallInt(c.text(12), &saveType, 0, 1) || !readSmallInt(c.text(13), &memberType, 0, 999999999)
        || !readSmallInt(c.text(14), &months, 0, 1200) || !readSmallInt(c.text(15), &status, -1, 2))
        return md::finishTreeSave(c, {-1, {}});
    if (memberType != 0
        && !md::value(db, QStringLiteral("SELECT 1 FROM AAAAACZ WHERE MemberTypeID = ?"), {memberType}).isValid())
        return md::finishTreeSave(c, {-1, {}});
    values.insert(QStringLiteral("DefSaveType"), saveType);
    values.insert(QStringLiteral("MemberTypeID"), memberType);
    values.insert(QStringLiteral("ValidMonth"), months);
    values.insert(QStringLiteral("CardStatus"), QString::number(status));
    md::finishTreeSave(c, md::saveTreeRecord(c, spec, values));
}

constexpr int kPartnerModule = 304;
constexpr int kLongestPartnerNumber = 50;

// SrvSetPartnerSuperviseID: user, company, partner SelfID, the drug-supervision platform's
// partner number (empty: no match), var result. The partners' modify right and the record's;
// the partner is a live entry, the number one line of at most 50 characters, stored as sent.
void setPartnerSuperviseId(Call& c)
{
    md::requireExactArgs(c, 5, "SrvSetPartnerSuperviseID");
    c.requireOwnUser(0);
    md::requireRight(c, kPartnerModule, 3);
    store::Db& db = md::requireDb(c);
    const QString partner = c.text(2).trimmed();
    md::requireRecordRight(c, db, QStringLiteral("AAAAABY"), partner, 2);
    const QString number = c.text(3);
    if (number.size() > kLongestPartnerNumber || number.contains(QLatin1Char('\n')) || number.contains(QLatin1Char('\r'))
        || !liveName(db, QStringLiteral("AAAAABY"), partner, true).isValid())
        return c.setResult(-1);
    c.setResult(md::run("supervision", db, QStringLiteral("UPDATE AAAAABY SET FromCorpID = ? WHERE SelfID = ?"), {number, partner})
                    ? 0
                    : -1);
}

} // namespace

void registerMallMethods()
{
    Registry& r = Registry::instance();
    r.add({3082, QStringLiteral("SrvSaveMallNotice"), Access::Operator, Tx::Write, saveNotice});
    r.add({3083, QStringLiteral("SrvSaveMallColumn"), Access::Operator, Tx::Write, saveColumn});
    r.add({3084, QStringLiteral("SrvListColumnWares"), Access::Operator, Tx::None, listColumnWares});
    r.add({3085, QStringLiteral("SrvSaveColumnWare"), Access::Operator, Tx::Write, saveColumnWare});
    r.add({3400, QStringLiteral("SrvSaveMallStore"), Access::Operator, Tx::Write, saveStore});
    r.add({0, QStringLiteral("SrvSetPartnerSuperviseID"), Access::Operator, Tx::Write, setPartnerSuperviseId});
}

} // namespace server
