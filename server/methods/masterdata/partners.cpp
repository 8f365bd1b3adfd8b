// Master data around the partners: CRM customers and carriers, the partners' documents (business
// licence, permits, authorisation letter with its goods, contract) and business scope, handing
// CRM customers to another employee, the bulk pinyin rebuild and the warehouses' shelf grid.
// Every write binds its values and runs in one transaction (Tx::Write).
#include "server/core/Method.h"
#include "server/methods/MasterDataCommon.h"
#include "server/methods/masterdata/MasterDataSave.h"
#include "server/posting/Posting.h"
#include "server/store/Db.h"

#include <QDate>
#include <QRegularExpression>
#include <QSet>
#include <cmath>
#include <sqlite3.h>

namespace server {

// Named, not anonymous: the library builds in unity batches.
namespace md3 {

using md::FieldSpec;
using md::FieldType;
using md::kBasicProvider;
using md::kRoot;

constexpr double kAmountLimit = 99999999.9999;
constexpr int kPictureLimit = 8 * 1024 * 1024;
constexpr int kShelfLimit = 99;

bool liveRecord(store::Db& db, const QString& table, const QString& selfId, bool entryOnly)
{
    return md::value(db,
                     QStringLiteral("SELECT 1 FROM %1 WHERE SelfID = ? AND SelfID <> '00000' AND IFNULL(deleted, 0) = 0%2")
                         .arg(table, entryOnly ? QStringLiteral(" AND IFNULL(NodeSum, 0) = 0") : QString()),
                     {selfId})
        .isValid();
}

// A blank reference is no reference; any other must name a live record.
bool validReference(store::Db& db, const QString& table, const QString& selfId)
{
    return selfId.trimmed().isEmpty() || liveRecord(db, table, selfId.trimmed(), false);
}

// ---- CRM customers and carriers -----------------------------------------------------------------

// 1241: user, company, modify flag, target, "AAAAACG", LongName, ShortName, CodeName, Telephone,
// MovePhone, Address, PostalCode, Linkman, TAXNUMBER, BankAcount, QQNumber, EMail, HTTP,
// ReceiveSumTo, PayableSumTo (off-book), Memo, Bopomofo, AreaID, Faxes, row number, owner, var new
// SelfID, var result. The owner is written when a customer is added; 转出 alone changes it.
void saveCrmCustomer(Call& c)
{
    md::requireExactArgs(c, 28, "SrvSaveCRMCustomer");
    md::requireOwnTable(c, 4, "AAAAACG");
    using T = FieldType;
    const md::SaveSpec spec{QStringLiteral("AAAAACG"), 2, 3,
                            {{5, "LongName", T::Text, 100},    {6, "ShortName", T::Text, 38},
                             {7, "CodeName", T::Text, 50},     {8, "Telephone", T::Text, 50},
                             {9, "MovePhone", T::Text, 50},    {10, "Address", T::Text, 200},
                             {11, "PostalCode", T::Text, 50},  {12, "Linkman", T::Text, 50},
                             {13, "TAXNUMBER", T::Text, 50},   {14, "BankAcount", T::Text, 100},
                             {15, "QQNumber", T::Text, 50},    {16, "EMail", T::Text, 50},
                             {17, "HTTP", T::Text, 50},        {18, "ReceiveSumTo", T::Real, 0},
                             {19, "PayableSumTo", T::Real, 0}, {20, "Memo", T::Text, 256},
                             {21, "Bopomofo", T::Text, 30},    {22, "AreaID", T::Text, 25},
                             {23, "Faxes", T::Text, 50}}};
    QVariantMap values;
    if (const qint64 bad = md::readSaveValues(c, spec, &values); bad < 0)
        return md::finishTreeSave(c, {bad, {}});
    if (values.value(QStringLiteral("LongName")).toString().trimmed() == QStringLiteral("往来单位"))
        return md::finishTreeSave(c, {-4, {}});
    const double ar = values.value(QStringLiteral("ReceiveSumTo")).toDouble();
    const double ap = values.value(QStringLiteral("PayableSumTo")).toDouble();
    if (ar < 0 || ap < 0 || (ar > 1e-9 && ap > 1e-9))
        return md::finishTreeSave(c, {-1, {}});
    store::Db& db = md::requireDb(c);
    const QString area = values.value(QStringLiteral("AreaID")).toString().trimmed();
    if (!validReference(db, QStringLiteral("AAAAAAJ"), area))
        return md::finishTreeSave(c, {-1, {}});
    values.insert(QStringLiteral("AreaID"), area);
    values.insert(QStringLiteral("AreaName"),
                  area.isEmpty() ? QString()
                                 : md::value(db, QStringLiteral("SELECT LongName FROM AAAAAAJ WHERE SelfID = ?"), {area}).toString());
    const bool modify = c.integer(2) == 1;
    if (!modify) {
        const QString owner = c.text(25).trimmed();
        if (owner.size() > 25)
            return md::finishTreeSave(c, {-1, {}});
        values.insert(QStringLiteral("UserID"), owner.isEmpty() ? c.userId() : owner);
    }
    auto openingCheck = [&db](const QVariantMap& v, const QString& self) -> qint64 {
        if (!bills::booksOpen(db.handle()))
            return 0;
        for (const char* col : {"ReceiveSumTo", "PayableSumTo"}) {
            const double stored =
                self.isEmpty() ? 0.0
                               : md::value(db, QStringLiteral("SELECT %1 FROM AAAAACG WHERE SelfID = ?").arg(QLatin1String(col)), {self})
                                     .toDouble();
            if (std::fabs(v.value(QLatin1String(col)).toDouble() - stored) > 1e-9)
                return -5;
        }
        return 0;
    };
    md::finishTreeSave(c, md::saveTreeRecord(c, spec, values, openingCheck));
}

// 1239: user, company, modify flag, target, "AAAAACL", LongName, ShortName, CodeName, BaseType,
// Telephone, MovePhone, Address, PostalCode, Linkman, BankAcount, EMail, HTTP, AreaID, Faxes,
// Bopomofo, Memo, row number, var new SelfID, var result.
void saveCarrier(Call& c)
{
    md::requireExactArgs(c, 24, "SrvSaveCarrier");
    md::requireOwnTable(c, 4, "AAAAACL");
    using T = FieldType;
    const md::SaveSpec spec{QStringLiteral("AAAAACL"), 2, 3,
                            {{5, "LongName", T::Text, 100},   {6, "ShortName", T::Text, 38},
                             {7, "CodeName", T::Text, 50},    {8, "BaseType", T::Text, 30},
                             {9, "Telephone", T::Text, 50},   {10, "MovePhone", T::Text, 50},
                             {11, "Address", T::Text, 200},   {12, "Postalcode", T::Text, 50},
                             {13, "Linkman", T::Text, 50},    {14, "BankACount", T::Text, 100},
                             {15, "EMail", T::Text, 50},      {16, "HTTP", T::Text, 50},
                             {17, "AreaID", T::Text, 25},     {18, "Faxes", T::Text, 50},
                             {19, "Bopomofo", T::Text, 30},   {20, "Memo", T::Text, 256}}};
    QVariantMap values;
    if (const qint64 bad = md::readSaveValues(c, spec, &values); bad < 0)
        return md::finishTreeSave(c, {bad, {}});
    if (values.value(QStringLiteral("LongName")).toString().trimmed() == QStringLiteral("运输单位"))
        return md::finishTreeSave(c, {-4, {}});
    store::Db& db = md::requireDb(c);
    const QString area = values.value(QStringLiteral("AreaID")).toString().trimmed();
    if (!validReference(db, QStringLiteral("AAAAAAJ"), area))
        return md::finishTreeSave(c, {-1, {}});
    values.insert(QStringLiteral("AreaID"), area);
    values.insert(QStringLiteral("AreaName"),
                  area.isEmpty() ? QString()
                                 : md::value(db, QStringLiteral("SELECT LongName FROM AAAAAAJ WHERE SelfID = ?"), {area}).toString());
    md::finishTreeSave(c, md::saveTreeRecord(c, spec, values));
}

// 30635: user, company, employee SelfID, customer SelfIDs, var result. The customers pass to the
// employee; the count handed over is the result.
void devolveCrmCustomers(Call& c)
{
    md::requireExactArgs(c, 5, "SrvDevolveCRMCustomers");
    c.requireOwnUser(0);
    md::requireRight(c, 464, 3);
    store::Db& db = md::requireDb(c);
    const QString employee = c.text(2).trimmed();
    if (!liveRecord(db, QStringLiteral("AAAAADG"), employee, true))
        return c.setResult(-1);
    qint64 moved = 0;
    for (const QString& id : c.stringList(3)) {
        if (!liveRecord(db, QStringLiteral("AAAAACG"), id.trimmed(), true))
            continue;
        if (!md::run("masterdata", db, QStringLiteral("UPDATE AAAAACG SET UserID = ? WHERE SelfID = ?"), {employee, id.trimmed()}))
            throw MethodError("the customers could not be handed over");
        ++moved;
    }
    c.setResult(moved);
}

// ---- partner documents --------------------------------------------------------------------------

struct DocValue {
    int arg;
    const char* column;
    enum Kind { Text, Date, Number, Picture } kind;
    int maxLength;
};

bool validDay(const QString& s)
{
    static const QRegularExpression re(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    return re.match(s).hasMatch() && QDate::fromString(s, QStringLiteral("yyyy-MM-dd")).isValid();
}

// A picture is a JPEG or a bitmap; empty clears it.
bool validPicture(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return true;
    if (bytes.size() > kPictureLimit)
        return false;
    return (bytes.size() > 2 && quint8(bytes[0]) == 0xFF && quint8(bytes[1]) == 0xD8) || bytes.startsWith("BM");
}

// Reads the values of a document save into `out`; false on a value out of its bounds.
bool readDocValues(Call& c, const QList<DocValue>& spec, QVariantMap* out)
{
    for (const DocValue& v : spec) {
        const QVariant a = c.arg(v.arg);
        const QString col = QLatin1String(v.column);
        switch (v.kind) {
        case DocValue::Text: {
            const QString s = a.toString();
            if (v.maxLength > 0 && s.size() > v.maxLength)
                return false;
            out->insert(col, s);
            break;
        }
        case DocValue::Date: {
            const QString s = a.toString().trimmed();
            if (!s.isEmpty() && !validDay(s))
                return false;
            out->insert(col, s.isEmpty() ? QVariant() : QVariant(s));
            break;
        }
        case DocValue::Number: {
            // Stored as typed, but only a number in range.
            const QString s = a.toString().trimmed();
            bool ok = true;
            const double d = s.isEmpty() ? 0.0 : s.toDouble(&ok);
            if (!ok || !std::isfinite(d) || d < 0 || d > kAmountLimit || s.size() > 30)
                return false;
            out->insert(col, s.isEmpty() ? QStringLiteral("0") : s);
            break;
        }
        case DocValue::Picture: {
            const QByteArray b = a.typeId() == QMetaType::QByteArray ? a.toByteArray() : QByteArray();
            if (a.isValid() && !a.isNull() && a.typeId() != QMetaType::QByteArray && !a.toString().isEmpty())
                return false;
            if (!validPicture(b))
                return false;
            out->insert(col, b.isEmpty() ? QVariant(QString()) : QVariant(b));
            break;
        }
        }
    }
    return true;
}

// One document of a partner, kept as a row of SRV_PartnerDocument under its kind. Load (op 1)
// prepares the row on the basic provider, with the partner's own name while the document has
// none yet, so a first document can be entered; save (op 0) writes it.
void editDocument(Call& c, const QString& kind, int selfArg, const QList<DocValue>& spec)
{
    c.requireOwnUser(0);
    store::Db& db = md::requireDb(c);
    const qint64 op = c.integer(2);
    const QString partner = c.text(selfArg).trimmed();
    if (op != 0 && op != 1)
        return c.setResult(-1);
    if (!md::holdsTableRight(c, QStringLiteral("AAAAABY"), op == 1 ? 1 : 3))
        throw MethodError(QStringLiteral("the operator %1 lacks right %2 of 304").arg(c.userId()).arg(op == 1 ? 1 : 3).toStdString());
    if (!liveRecord(db, QStringLiteral("AAAAABY"), partner, false)) {
        c.clearPrepared(kBasicProvider);
        return c.setResult(-1);
    }
    QStringList cols;
    for (const DocValue& v : spec)
        cols << QLatin1String(v.column);
    if (op == 1) {
        QStringList select;
        for (const QString& col : cols)
            select << (col == QLatin1String("LongName")
                           ? QStringLiteral("COALESCE(NULLIF(D.LongName, ''), P.LongName) AS LongName")
                           : QStringLiteral("D.%1").arg(md::quoteIdent(col)));
        if (!cols.contains(QStringLiteral("LongName")))
            select.prepend(QStringLiteral("P.LongName AS LongName"));
        const int n = md::prepareRowsOrThrow(
            c, kBasicProvider, db.handle(),
            QStringLiteral("SELECT %1 FROM AAAAABY P LEFT JOIN SRV_PartnerDocument D ON D.ClientID = P.SelfID AND D.Kind = ? "
                           "WHERE P.SelfID = ?")
                .arg(select.join(QStringLiteral(", "))),
            {kind, partner});
        return c.setResult(n > 0 ? 0 : -1);
    }
    QVariantMap values;
    if (!readDocValues(c, spec, &values))
        return c.setResult(-1);
    if (values.contains(QStringLiteral("LongName")) && values.value(QStringLiteral("LongName")).toString().trimmed().isEmpty())
        return c.setResult(-1);
    const QVariant existing = md::value(db, QStringLiteral("SELECT IndexID FROM SRV_PartnerDocument WHERE ClientID = ? AND Kind = ?"),
                                        {partner, kind});
    QVariantList binds;
    QString sql;
    if (existing.isValid()) {
        QStringList sets;
        for (auto it = values.begin(); it != values.end(); ++it) {
            sets << md::quoteIdent(it.key()) + QStringLiteral(" = ?");
            binds << it.value();
        }
        binds << existing;
        sql = QStringLiteral("UPDATE SRV_PartnerDocument SET %1 WHERE IndexID = ?").arg(sets.join(QStringLiteral(", ")));
    } else {
        QStringList names{QStringLiteral("ClientID"), QStringLiteral("Kind")}, marks{QStringLiteral("?"), QStringLiteral("?")};
        binds << partner << kind;
        for (auto it = values.begin(); it != values.end(); ++it) {
            names << md::quoteIdent(it.key());
            marks << QStringLiteral("?");
            binds << it.value();
        }
        sql = QStringLiteral("INSERT INTO SRV_PartnerDocument (%1) VALUES (%2)").arg(names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    }
    if (!md::run("partnerdocs", db, sql, binds))
        return c.setResult(-1);
    c.setResult(0);
}

// 30002: user, company, op, SelfID, LongName, BusinessNo, LegalPerson, EconomicNature,
// RegisterCapital, ValidDate, OperationMode, EnterpriseType, RegisterAddress, LicenseAuthority,
// LicensingDate, picture, var result.
void editBusinessLicense(Call& c)
{
    md::requireExactArgs(c, 17, "SrvEditBusinessLicense");
    using D = DocValue;
    editDocument(c, QStringLiteral("B"), 3,
                 {{4, "LongName", D::Text, 200},         {5, "BusinessNo", D::Text, 200},
                  {6, "LegalPerson", D::Text, 200},      {7, "EconomicNature", D::Text, 200},
                  {8, "RegisterCapital", D::Number, 0},  {9, "ValidDate", D::Date, 0},
                  {10, "OperationMode", D::Text, 200},   {11, "EnterpriseType", D::Text, 200},
                  {12, "RegisterAddress", D::Text, 200}, {13, "LicenseAuthority", D::Text, 200},
                  {14, "LicensingDate", D::Date, 0},     {15, "BusinessImage", D::Picture, 0}});
}

// 30003: user, company, op, permit kind (0 operating, 1 production), SelfID, LongName,
// PermitName, PermitNo, LegalPerson, UnitAddress, ValidDate, LicenseAuthority, LicensingDate,
// PermitExtent, picture, var result. Each kind is a document of its own.
void editApprobateLicense(Call& c)
{
    md::requireExactArgs(c, 16, "SrvEditApprobateLicense");
    const qint64 kind = c.integer(3);
    if (kind != 0 && kind != 1)
        return c.setResult(-1);
    using D = DocValue;
    editDocument(c, QStringLiteral("P%1").arg(kind), 4,
                 {{5, "LongName", D::Text, 200},          {6, "PermitName", D::Text, 200},
                  {7, "PermitNo", D::Text, 200},          {8, "LegalPerson", D::Text, 200},
                  {9, "UnitAddress", D::Text, 300},       {10, "ValidDate", D::Date, 0},
                  {11, "LicenseAuthority", D::Text, 300}, {12, "LicensingDate", D::Date, 0},
                  {13, "PermitExtent", D::Text, 300},     {14, "PermitImage", D::Picture, 0}});
}

// 3056: user, company, op, SelfID, AuthorizeNo, SalePerson, IdentityNumber, ValidDate,
// LicensingDate, SaleArea, Memo, picture, var result. The supplier's name is the partner's.
void editAuthorizeLicense(Call& c)
{
    md::requireExactArgs(c, 13, "SrvEditAuthorizeLicense");
    using D = DocValue;
    editDocument(c, QStringLiteral("W"), 3,
                 {{4, "AuthorizeNo", D::Text, 200},  {5, "SalePerson", D::Text, 200}, {6, "IdentityNumber", D::Text, 300},
                  {7, "ValidDate", D::Date, 0},      {8, "LicensingDate", D::Date, 0}, {9, "SaleArea", D::Text, 300},
                  {10, "Memo", D::Text, 300},        {11, "AuthorizeImage", D::Picture, 0}});
}

// 3076: user, company, op, SelfID, LongName, ContractName, ContractNo, LegalPerson, UnitAddress,
// ValidDate, ContractAuthority, ContractDate, ContractExtent, ContractSumTo, four pictures, var
// result.
void editContractNote(Call& c)
{
    md::requireExactArgs(c, 19, "SrvEditContractNote");
    using D = DocValue;
    editDocument(c, QStringLiteral("H"), 3,
                 {{4, "LongName", D::Text, 200},           {5, "ContractName", D::Text, 200},
                  {6, "ContractNo", D::Text, 200},         {7, "LegalPerson", D::Text, 200},
                  {8, "UnitAddress", D::Text, 300},        {9, "ValidDate", D::Date, 0},
                  {10, "ContractAuthority", D::Text, 300}, {11, "ContractDate", D::Date, 0},
                  {12, "ContractExtent", D::Text, 300},    {13, "ContractSumTo", D::Number, 0},
                  {14, "ContractImage1", D::Picture, 0},   {15, "ContractImage2", D::Picture, 0},
                  {16, "ContractImage3", D::Picture, 0},   {17, "ContractImage4", D::Picture, 0}});
}

// Replaces the rows of `table` (ClientID, `column`) of a partner by the given IDs, each a live
// record of `refTable`; -1 and nothing written when one is not.
void replacePartnerList(Call& c, const char* method, const QString& table, const QString& column, const QString& refTable,
                        bool entriesOnly)
{
    md::requireExactArgs(c, 5, method);
    c.requireOwnUser(0);
    if (!md::holdsTableRight(c, QStringLiteral("AAAAABY"), 3))
        throw MethodError(QStringLiteral("the operator %1 lacks right 3 of 304").arg(c.userId()).toStdString());
    store::Db& db = md::requireDb(c);
    const QString partner = c.text(2).trimmed();
    if (!liveRecord(db, QStringLiteral("AAAAABY"), partner, false))
        return c.setResult(-1);
    QStringList ids;
    for (const QString& id : c.stringList(3)) {
        const QString t = id.trimmed();
        if (t.isEmpty() || ids.contains(t))
            continue;
        if (!liveRecord(db, refTable, t, entriesOnly))
            return c.setResult(-1);
        ids << t;
    }
    if (!md::run("masterdata", db, QStringLiteral("DELETE FROM %1 WHERE ClientID = ?").arg(table), {partner}))
        throw MethodError("the list could not be written");
    for (const QString& id : ids)
        if (!md::run("masterdata", db, QStringLiteral("INSERT INTO %1 (ClientID, %2) VALUES (?, ?)").arg(table, column), {partner, id}))
            throw MethodError("the list could not be written");
    c.setResult(ids.size());
}

// 30633: user, company, supplier SelfID, goods SelfIDs, var result: the goods of the letter.
void saveAuthorizeGoods(Call& c)
{
    replacePartnerList(c, "SrvSaveAuthorizeGoods", QStringLiteral("AAAACFV"), QStringLiteral("WareID"), QStringLiteral("AAAAAFT"), true);
}

// 30634: user, company, partner SelfID, class SelfIDs of AAAACCC, var result: its business scope.
void saveSaleScope(Call& c)
{
    replacePartnerList(c, "SrvSaveSaleScope", QStringLiteral("AAAACHY"), QStringLiteral("DrugClassID"), QStringLiteral("AAAACCC"), false);
}

// ---- pinyin rebuild -----------------------------------------------------------------------------

// 30631: user, company, table, SelfIDs, pinyin codes, var result. The administrator's only; the
// codes of one kind are written in one transaction; the result is the count written.
void rebuildPinyin(Call& c)
{
    md::requireExactArgs(c, 6, "SrvRebuildPinyin");
    c.requireOwnUser(0);
    md::requireRight(c, 0, 1);
    static const QSet<QString> tables{"AAAAAAC", "AAAAAFT", "AAAAABY", "AAAAADG", "AAAAAEO", "AAAAAAJ",
                                      "AAAAABS", "AAAAADM", "AAAAAFF", "AAAAACG", "AAAAACL"};
    const QString table = c.text(2).trimmed().toUpper();
    if (!tables.contains(table))
        throw MethodError("not a table of the pinyin rebuild: " + table.toStdString());
    const QStringList ids = c.stringList(3);
    const QStringList codes = c.stringList(4);
    if (ids.size() != codes.size())
        return c.setResult(-1);
    for (const QString& code : codes)
        if (code.size() > 30)
            return c.setResult(-1);
    store::Db& db = md::requireDb(c);
    store::Stmt up(db.handle(), QStringLiteral("UPDATE %1 SET Bopomofo = ? WHERE SelfID = ?").arg(table));
    qint64 written = 0;
    for (int i = 0; i < ids.size(); ++i) {
        up.reset();
        up.bindAll({codes[i], ids[i]});
        up.step();
        written += sqlite3_changes(db.handle());
    }
    c.setResult(written);
}

// ---- shelf grid ---------------------------------------------------------------------------------

// 30632: user, company, warehouse SelfID, height, width, var result. A warehouse, not a class;
// both sizes from 0 to 99.
void saveShelfSize(Call& c)
{
    md::requireExactArgs(c, 6, "SrvSaveShelfSize");
    c.requireOwnUser(0);
    md::requireRight(c, 307, 2);
    store::Db& db = md::requireDb(c);
    const QString stock = c.text(2).trimmed();
    bool okH = true, okW = true;
    const qint64 h = c.arg(3).toString().trimmed().toLongLong(&okH);
    const qint64 w = c.arg(4).toString().trimmed().toLongLong(&okW);
    if (!okH || !okW || h < 0 || w < 0 || h > kShelfLimit || w > kShelfLimit)
        return c.setResult(-1);
    if (!liveRecord(db, QStringLiteral("AAAAAEO"), stock, true))
        return c.setResult(-1);
    if (!md::run("masterdata", db, QStringLiteral("UPDATE AAAAAEO SET PositionHeight = ?, PositionWidth = ? WHERE SelfID = ?"),
                 {h, w, stock}))
        return c.setResult(-1);
    c.setResult(0);
}

} // namespace md3

void registerPartnerMethods()
{
    using namespace md3;
    auto& r = Registry::instance();
    r.add({1241, QStringLiteral("SrvSaveCRMCustomer"), Access::Operator, Tx::Write, saveCrmCustomer});
    r.add({1239, QStringLiteral("SrvSaveCarrier"), Access::Operator, Tx::Write, saveCarrier});
    r.add({30635, QStringLiteral("SrvDevolveCRMCustomers"), Access::Operator, Tx::Write, devolveCrmCustomers});
    r.add({30002, QStringLiteral("SrvEditBusinessLicense"), Access::Operator, Tx::Write, editBusinessLicense});
    r.add({30003, QStringLiteral("SrvEditApprobateLicense"), Access::Operator, Tx::Write, editApprobateLicense});
    r.add({3056, QStringLiteral("SrvEditAuthorizeLicense"), Access::Operator, Tx::Write, editAuthorizeLicense});
    r.add({3076, QStringLiteral("SrvEditContractNote"), Access::Operator, Tx::Write, editContractNote});
    r.add({30633, QStringLiteral("SrvSaveAuthorizeGoods"), Access::Operator, Tx::Write, saveAuthorizeGoods});
    r.add({30634, QStringLiteral("SrvSaveSaleScope"), Access::Operator, Tx::Write, saveSaleScope});
    r.add({30631, QStringLiteral("SrvRebuildPinyin"), Access::Operator, Tx::Write, rebuildPinyin});
    r.add({30632, QStringLiteral("SrvSaveShelfSize"), Access::Operator, Tx::Write, saveShelfSize});
}

} // namespace server
