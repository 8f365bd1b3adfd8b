// The master data a print run looks up by name: goods of the printed lines, the bill's partner
// or employee, and the company values. The user arguments of these calls are placeholders
// ("00000"); what is shown follows the session's operator and his record rights.
#include "server/methods/MasterDataCommon.h"

#include "server/core/Method.h"
#include "server/core/Session.h"
#include "server/store/Db.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace server {

namespace {

using md::kBasicProvider;

// The printed lines' goods IndexIDs as a JSON array of integers; what is no integer is dropped.
QString indexIdArray(const QString& list)
{
    QJsonArray ids;
    for (const QString& part : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint64 id = part.trimmed().toLongLong(&ok);
        if (ok)
            ids.append(id);
    }
    return QString::fromUtf8(QJsonDocument(ids).toJson(QJsonDocument::Compact));
}

// Prepares the rows on BasicProvider: result 0 with rows (or with none when `emptyOk`), else -1.
void prepareRows(Call& c, const QString& sql, const QVariantList& binds, bool emptyOk, const char* what)
{
    const int n = md::prepareRows(c, kBasicProvider, c.handle(), sql, binds, what);
    if (n == 0 && !emptyOk)
        c.clearPrepared(kBasicProvider);
    c.setResult(n > 0 || (n == 0 && emptyOk) ? 0 : -1);
}

// The first auxiliary unit of the goods `t`, for the goods that keep no second unit of their own.
const char kFirstUnit[] = "(SELECT %1 FROM AAAAADK u WHERE u.WareID = t.SelfID ORDER BY u.UnitRowNumber LIMIT 1)";

// "00000"; "00000"; "P"; comma-separated goods IndexIDs; var result. One row per visible goods,
// keyed by IndexID; the class names are those of the goods' first and second class level.
void printQueryBasicInfo(Call& c)
{
    md::requireArgs(c, 5, "PrintQueryBasicInfo");
    md::requireDb(c);
    if (c.text(2).trimmed().toUpper() != QLatin1String("P"))
        return c.setResult(-1);
    const QString firstUnitName = QString::fromLatin1(kFirstUnit).arg(QStringLiteral("u.UnitName"));
    const QString firstUnitRate = QString::fromLatin1(kFirstUnit).arg(QStringLiteral("u.UnitRate"));
    const store::Sql visible = md::visibleWhere(c, QStringLiteral("AAAAAFT"));
    const store::Sql statement =
        store::Sql(QStringLiteral(
                    "SELECT t.IndexID, t.SelfID, t.LongName, t.ShortName, t.CodeName, t.EnglishName, t.Standard, "
                    "t.WareType, t.TrueCode, t.BarCode, t.ProducingArea, t.BrandName, t.Levels, "
                    "IFNULL((SELECT k.LongName FROM AAAAAFT k WHERE length(t.SelfID) > 5 AND k.SelfID = substr(t.SelfID, 1, 5)), '') AS ClassName1, "
                    "IFNULL((SELECT k.LongName FROM AAAAAFT k WHERE length(t.SelfID) > 10 AND k.SelfID = substr(t.SelfID, 1, 10)), '') AS ClassName2, "
                    "COALESCE(NULLIF(t.unit1, ''), NULLIF(t.UnitName, ''), t.UnitName0, '') AS Unit1, "
                    "IFNULL(NULLIF(t.unit2, ''), IFNULL(%1, '')) AS Unit2, "
                    "CASE WHEN IFNULL(t.unitRate1, 0) <> 0 THEN t.unitRate1 ELSE IFNULL(%2, 0) END AS UnitRate1, "
                    "t.UsefulLifeDay, t.UserImage, t.Manufacture, t.OCodeName, t.Memo, t.PriceRetail, "
                    "t.prepPrice1, t.prepPrice2, t.prepPrice3, t.prepPrice4, t.prepPrice5, t.prepPrice6, "
                    "t.MemberPrice1, t.MemberPrice2, t.MemberPrice3, "
                    "t.CustomField1, t.CustomField2, t.CustomField3, t.CustomField4, t.CustomField5, "
                    "t.CustomField6, t.CustomField7, t.CustomField8, t.CustomField9, t.CustomField10 "
                    "FROM AAAAAFT t WHERE t.IndexID IN (SELECT value FROM json_each(?)) AND ")
                       .arg(firstUnitName, firstUnitRate),
                   indexIdArray(c.text(3)))
        + visible + QStringLiteral(" ORDER BY t.IndexID");
    prepareRows(c, statement.text(), statement.values(), true, "print goods lookup");
}

// One partner ("B") or employee ("E") record of `selfId`, with the names of its area or department.
void singleRecord(Call& c, const QString& kind, const QString& selfId)
{
    md::requireDb(c);
    QString table, sql;
    if (kind == QLatin1String("B")) {
        table = QStringLiteral("AAAAABY");
        sql = QStringLiteral(
            "SELECT t.CodeName, t.LongName, t.ShortName, t.Linkman, t.Telephone, t.MovePhone, t.Faxes, t.Postalcode, "
            "IFNULL((SELECT r.LongName FROM AAAAAAJ r WHERE r.SelfID = t.AreaID AND t.AreaID <> ''), t.AreaName) AS AreaName, "
            "t.TaxNumber, t.EMail, t.HTTP, t.BankACount, t.Address, t.Memo, t.ReceiveSumTo, t.PayableSumTo "
            "FROM AAAAABY t WHERE t.SelfID = ? AND ");
    } else if (kind == QLatin1String("E")) {
        table = QStringLiteral("AAAAADG");
        sql = QStringLiteral(
            "SELECT t.LongName, t.CodeName, CAST(t.Sex AS TEXT) AS Sex, t.Learning, t.WorkDate, t.Birthday, "
            "IFNULL((SELECT r.LongName FROM AAAAABS r WHERE r.SelfID = t.BranchID AND t.BranchID <> ''), t.BranchName) AS BranchName, "
            "t.SaleBounty, t.Telephone, t.MovePhone, t.EMail, t.IdentityNumber, t.Address, t.Memo "
            "FROM AAAAADG t WHERE t.SelfID = ? AND ");
    } else {
        c.clearPrepared(kBasicProvider);
        return c.setResult(-1);
    }
    const store::Sql statement = store::Sql(sql, selfId) + md::visibleWhere(c, table);
    prepareRows(c, statement.text(), statement.values(), false, "print record lookup");
}

// "00000"; empty text; kind; SelfID; var result.
void querySingleBasicInfo(Call& c)
{
    md::requireArgs(c, 5, "QuerySingleBasicInfo");
    singleRecord(c, c.text(2).trimmed().toUpper(), c.text(3).trimmed());
}

// Name; var value. Only the company information values ("CO_" keys) are served; any other name
// and a missing value read as empty text.
void getSystemValue(Call& c)
{
    md::requireArgs(c, 2, "GetSystemValue5000");
    md::requireDb(c);
    const QString name = c.text(0).trimmed();
    QString value;
    if (name.startsWith(QLatin1String("CO_"), Qt::CaseInsensitive)) {
        const QVariant v = store::scalar(
            c.handle(), QStringLiteral("SELECT SUBVALUE FROM AAAACHN WHERE SUBNAME = ? COLLATE NOCASE"), {name});
        if (v.isValid() && !v.isNull())
            value = v.toString();
    }
    c.set(1, value);
}

} // namespace

void registerPrintDataMethods()
{
    Registry& r = Registry::instance();
    r.add({0, QStringLiteral("PrintQueryBasicInfo"), Access::Operator, Tx::None, printQueryBasicInfo});
    r.add({0, QStringLiteral("QuerySingleBasicInfo"), Access::Operator, Tx::None, querySingleBasicInfo});
    r.add({0, QStringLiteral("GetSystemValue5000"), Access::Operator, Tx::None, getSystemValue});
}

} // namespace server
