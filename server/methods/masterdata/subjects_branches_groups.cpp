// Master data of the second set of dialogs: accounting subjects (the two-digit code rule, the
// system subjects and the opening balance), branch companies, storage positions and the colour
// and size groups with their ordered members. Each save runs in one transaction (Tx::Write):
// a refused save leaves nothing behind.
#include "server/core/Method.h"
#include "server/methods/MasterDataCommon.h"
#include "server/methods/masterdata/MasterDataSave.h"
#include "server/posting/Posting.h"
#include "server/store/Db.h"

#include <QSet>
#include <cmath>
#include <sqlite3.h>

namespace server {

namespace {

using md::FieldSpec;
using md::FieldType;
using md::SaveOutcome;
using md::SaveSpec;
using md::kRoot;

constexpr double kMoneyEpsilon = 1e-9;

QString parentOfId(const QString& selfId)
{
    return selfId.size() <= 5 ? kRoot : selfId.left(selfId.size() - 5);
}


// ---- accounting subjects ------------------------------------------------------------------------

struct SubjectRow {
    bool found = false;
    QString code;
    qint64 nodeSum = 0, sysRow = 0;
    double opening = 0, balance = 0;
};

SubjectRow readSubject(store::Db& db, const QString& selfId)
{
    SubjectRow r;
    store::Stmt s(db.handle(), QStringLiteral("SELECT CodeName, NodeSum, IFNULL(SYSROW, 0), IFNULL(SumTo00, 0), "
                                              "IFNULL(SumTo, 0) FROM AAAAAAC WHERE SelfID = ? AND IFNULL(deleted, 0) = 0"));
    s.bind(1, selfId);
    if (s.step()) {
        r.found = true;
        r.code = s.text(0);
        r.nodeSum = s.integer(1);
        r.sysRow = s.integer(2);
        r.opening = s.real(3);
        r.balance = s.real(4);
    }
    return r;
}

// A subject the system refers to by ID (the system-subject table) or marks as its own.
bool isSystemSubject(store::Db& db, const QString& selfId, const SubjectRow& row)
{
    return row.sysRow != 0
        || md::value(db, QStringLiteral("SELECT 1 FROM AAAAAAF WHERE AccountID = ?"), {selfId}).isValid();
}

// A child's code is its parent's code followed by two digits.
bool extendsByTwoDigits(const QString& code, const QString& parentCode)
{
    return code.size() == parentCode.size() + 2 && code.startsWith(parentCode) && code.at(code.size() - 1).isDigit()
        && code.at(code.size() - 2).isDigit();
}

// The first free code under a parent by the rule: its code and 01 … 99.
QString nextSubjectCode(store::Db& db, const QString& parentCode)
{
    for (int n = 1; n <= 99; ++n) {
        const QString code = parentCode + QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
        if (!md::value(db, QStringLiteral("SELECT 1 FROM AAAAAAC WHERE CodeName = ? AND IFNULL(deleted, 0) = 0"), {code})
                 .isValid())
            return code;
    }
    return {};
}

// Moves a leaf's opening balance by `delta`: the leaf and its classes (whose SelfIDs are its
// prefixes) and the company's row of the subject.
bool moveOpeningBalance(store::Db& db, const QString& selfId, const QString& company, double delta)
{
    if (std::fabs(delta) < kMoneyEpsilon)
        return true;
    if (!md::run("masterdata2", db,
                 QStringLiteral("UPDATE AAAAAAC SET SumTo00 = IFNULL(SumTo00, 0) + ?1 "
                                "WHERE substr(?2, 1, length(SelfID)) = SelfID AND SelfID <> '00000'"),
                 {delta, selfId}))
        return false;
    if (!md::run("masterdata2", db,
                 QStringLiteral("UPDATE AAAAAAA SET SumTo00 = IFNULL(SumTo00, 0) + ? WHERE AccountID = ? AND CompanyID = ?"),
                 {delta, selfId, company}))
        return false;
    if (sqlite3_changes(db.handle()) > 0)
        return true;
    return md::run("masterdata2", db, QStringLiteral("INSERT INTO AAAAAAA(CompanyID, AccountID, SumTo00) VALUES(?, ?, ?)"),
                   {company, selfId, delta});
}

// 1003: user, company, edition, modify flag, position ID, "AAAAAAC", LongName, ShortName,
// CodeName, Memo, opening balance, Bopomofo, ForRetail, row number, 0, 0, var new SelfID, var
// result. Besides the common codes: -5 a subject straight under the root (those are the
// system's), -6 a code that does not extend its parent's by two digits, -7 a system subject
// cannot become a class, -2 a subject with a balance cannot either; an opening balance changes
// only while the books are not yet open, never under the income and expense roots and never on
// a class (-1).
void saveAccount(Call& c)
{
    md::requireArgs(c, 18, "SrvSaveAccount");
    md::requireOwnTable(c, 5, "AAAAAAC");
    using T = FieldType;
    const SaveSpec spec{QStringLiteral("AAAAAAC"), 3, 4,
                        {{6, "LongName", T::Text, 100}, {7, "ShortName", T::Text, 30}, {8, "CodeName", T::Text, 50},
                         {9, "Memo", T::Text, 256}, {10, "SumTo00", T::Real, 0}, {11, "Bopomofo", T::Text, 30},
                         {12, "ForRetail", T::Bool, 0}}};
    QVariantMap values;
    if (const qint64 bad = md::readSaveValues(c, spec, &values); bad < 0)
        return md::finishTreeSave(c, {bad, {}});
    store::Db& db = md::requireDb(c);
    const bool modify = c.integer(3) == 1;
    QString working = c.text(4).trimmed();
    if (working.isEmpty())
        working = kRoot;
    const double opening = values.take(QStringLiteral("SumTo00")).toDouble();
    const SubjectRow record = readSubject(db, working);
    const QString parentId = modify ? parentOfId(working) : working;
    const QString parentCode = parentId == kRoot ? QString() : readSubject(db, parentId).code;
    const QString code = values.value(QStringLiteral("CodeName")).toString().trimmed();
    const bool proposeCode = code.isEmpty() && !modify;
    if (proposeCode)
        values.insert(QStringLiteral("CodeName"), nextSubjectCode(db, parentCode));
    const double stored = modify ? record.opening : 0.0;
    const bool changesOpening = std::fabs(opening - stored) > kMoneyEpsilon;

    // Runs after the rights, the record's presence and the repeated code or name are checked.
    const auto subjectRules = [&](const QVariantMap& v, const QString&) -> qint64 {
        if (!modify && parentId == kRoot)
            return -5;
        if (!modify && record.nodeSum == 0) {
            // The subject receives its first child and becomes a class.
            if (isSystemSubject(db, working, record))
                return -7;
            if (std::fabs(record.opening) > kMoneyEpsilon || std::fabs(record.balance) > kMoneyEpsilon)
                return -2;
        }
        // A stored code keeps its form; a new or changed one follows the rule.
        const QString typed = v.value(QStringLiteral("CodeName")).toString();
        if (parentId != kRoot && (!modify || typed != record.code) && !extendsByTwoDigits(typed, parentCode))
            return -6;
        if (changesOpening) {
            const QString top = (modify ? working : parentId).left(5);
            const bool profitRoot = top == bills::systemAccount(db.handle(), QStringLiteral("ACCOUNT_ROOT_INCOME_ID"))
                || top == bills::systemAccount(db.handle(), QStringLiteral("ACCOUNT_ROOT_OUTLAY_ID"));
            if (bills::booksOpen(db.handle()) || profitRoot || (modify && record.nodeSum > 0))
                return -1;
        }
        return 0;
    };
    if (proposeCode && values.value(QStringLiteral("CodeName")).toString().isEmpty())
        return md::finishTreeSave(c, {-6, {}});
    const SaveOutcome out = md::saveTreeRecord(c, spec, values, subjectRules);
    if (out.code >= 0 && changesOpening && !moveOpeningBalance(db, out.selfId, c.text(1), opening - stored))
        return md::finishTreeSave(c, {-1, {}});
    md::finishTreeSave(c, out);
}

// ---- branch companies and positions -------------------------------------------------------------

// 1276: user, company, modify flag, working ID, "AAAAACD", LongName, ShortName, CodeName, Linkman,
// Telephone, MovePhone, PostalCode, EMail, Faxes, TAXNUMBER, (a column not edited), BankAcount,
// HTTP, Address, Memo, Bopomofo, row number, var new SelfID, var result. The head office's own
// name stays its own (-4).
void saveCompany(Call& c)
{
    md::requireArgs(c, 24, "SrvSaveCompany");
    md::requireOwnTable(c, 4, "AAAAACD");
    using T = FieldType;
    const SaveSpec spec{QStringLiteral("AAAAACD"), 2, 3,
                        {{5, "LongName", T::Text, 100},  {6, "ShortName", T::Text, 38},  {7, "CodeName", T::Text, 50},
                         {8, "Linkman", T::Text, 100},   {9, "Telephone", T::Text, 100}, {10, "MovePhone", T::Text, 100},
                         {11, "PostalCode", T::Text, 100}, {12, "EMail", T::Text, 100}, {13, "Faxes", T::Text, 100},
                         {14, "TAXNUMBER", T::Text, 50}, {16, "BankAcount", T::Text, 50}, {17, "HTTP", T::Text, 100},
                         {18, "Address", T::Text, 200},  {19, "Memo", T::Text, 256},     {20, "Bopomofo", T::Text, 30}}};
    QVariantMap values;
    if (const qint64 bad = md::readSaveValues(c, spec, &values); bad < 0)
        return md::finishTreeSave(c, {bad, {}});
    if (values.value(QStringLiteral("LongName")).toString().trimmed() == QStringLiteral("总公司"))
        return md::finishTreeSave(c, {-4, {}});
    md::finishTreeSave(c, md::saveTreeRecord(c, spec, values));
}

// 1275: user, company, modify flag, record or parent ID, "AAAAADI", LongName, ShortName,
// CodeName, Memo, Bopomofo, row number, StockID, CapacityX, CapacityY, var new SelfID, var
// result. The warehouse is a live one ("00000": every warehouse), required while positions are
// kept per warehouse (parameter PosMode 0); the cell is never negative.
void savePosition(Call& c)
{
    md::requireArgs(c, 16, "SrvSavePosition");
    md::requireOwnTable(c, 4, "AAAAADI");
    using T = FieldType;
    const SaveSpec spec{QStringLiteral("AAAAADI"), 2, 3,
                        {{5, "LongName", T::Text, 66}, {6, "ShortName", T::Text, 30}, {7, "CodeName", T::Text, 26},
                         {8, "Memo", T::Text, 256},    {9, "Bopomofo", T::Text, 30},  {11, "StockID", T::Text, 25},
                         {12, "CapacityX", T::Int, 0}, {13, "CapacityY", T::Int, 0}}};
    QVariantMap values;
    if (const qint64 bad = md::readSaveValues(c, spec, &values); bad < 0)
        return md::finishTreeSave(c, {bad, {}});
    store::Db& db = md::requireDb(c);
    if (values.value(QStringLiteral("LongName")).toString().trimmed() == QStringLiteral("全部货位"))
        return md::finishTreeSave(c, {-4, {}});
    if (values.value(QStringLiteral("CapacityX")).toLongLong() < 0 || values.value(QStringLiteral("CapacityY")).toLongLong() < 0)
        return md::finishTreeSave(c, {-1, {}});
    const QString stock = values.value(QStringLiteral("StockID")).toString().trimmed();
    values.insert(QStringLiteral("StockID"), stock);
    if (stock.isEmpty()) {
        if (bills::param(db.handle(), QStringLiteral("PosMode"), QStringLiteral("0")).trimmed() == QLatin1String("0"))
            return md::finishTreeSave(c, {-1, {}});
    } else if (!md::value(db, QStringLiteral("SELECT 1 FROM AAAAAEO WHERE SelfID = ? AND IFNULL(deleted, 0) = 0"), {stock})
                    .isValid()) {
        return md::finishTreeSave(c, {-1, {}});
    }
    md::finishTreeSave(c, md::saveTreeRecord(c, spec, values));
}

// ---- colour and size groups ---------------------------------------------------------------------

struct GroupKind {
    const char* groupTable;
    const char* memberTable;
    const char* itemColumn;
    const char* itemTable;
    int module;
};

const GroupKind kColorGroups{"AAAAACB", "AAAAACA", "ColorID", "AAAAACC", 332};
const GroupKind kSizeGroups{"AAAAAEB", "AAAAAEA", "SizeID", "AAAAAEC", 333};

// 1502 / 1503: user, company, modify flag, position ID, LongName, CodeName, Memo, Bopomofo,
// row number, var new SelfID, var result.
void saveGroup(Call& c, const GroupKind& kind)
{
    md::requireArgs(c, 11, kind.groupTable == kColorGroups.groupTable ? "SrvSaveColorGroup" : "SrvSaveSizeGroup");
    using T = FieldType;
    const SaveSpec spec{QLatin1String(kind.groupTable), 2, 3,
                        {{4, "LongName", T::Text, 100}, {5, "CodeName", T::Text, 50}, {6, "Memo", T::Text, 256},
                         {7, "Bopomofo", T::Text, 30}}};
    QVariantMap values;
    if (const qint64 bad = md::readSaveValues(c, spec, &values); bad < 0)
        return md::finishTreeSave(c, {bad, {}});
    md::finishTreeSave(c, md::saveTreeRecord(c, spec, values));
}

// SrvSaveGroupMembers (by name): user, company, kind letter ('1' colours, '2' sizes), group
// SelfID, the member SelfIDs in order separated by ",", var result. The group's members become
// exactly these, ColOrder 1, 2, 3 … in the order given; each must be a live entry (not a class)
// of the item table, named once. -1 refuses and leaves the stored members as they were.
void saveGroupMembers(Call& c)
{
    md::requireArgs(c, 6, "SrvSaveGroupMembers");
    store::Db& db = md::requireDb(c);
    c.requireOwnUser(0);
    const QString letter = c.text(2).trimmed();
    if (letter != QLatin1String("1") && letter != QLatin1String("2"))
        throw MethodError("malformed arguments: kind 1 (colours) or 2 (sizes) expected");
    const GroupKind& kind = letter == QLatin1String("1") ? kColorGroups : kSizeGroups;
    if (!md::holdsRight(c, kind.module, 2) && !md::holdsRight(c, kind.module, 3))
        md::requireRight(c, kind.module, 3);
    const QString group = c.text(3).trimmed();
    md::requireRecordRight(c, db, QLatin1String(kind.groupTable), group, 2);
    if (group == kRoot
        || !md::value(db,
                      QStringLiteral("SELECT 1 FROM %1 WHERE SelfID = ? AND NodeSum = 0 AND IFNULL(deleted, 0) = 0")
                          .arg(QLatin1String(kind.groupTable)),
                      {group})
                .isValid())
        return c.setResult(-1);
    QStringList members;
    QSet<QString> seen;
    for (const QString& part : c.text(4).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString id = part.trimmed();
        if (id.isEmpty())
            continue;
        if (seen.contains(id) || id == kRoot
            || !md::value(db,
                          QStringLiteral("SELECT 1 FROM %1 WHERE SelfID = ? AND NodeSum = 0 AND IFNULL(deleted, 0) = 0")
                              .arg(QLatin1String(kind.itemTable)),
                          {id})
                    .isValid())
            return c.setResult(-1);
        seen.insert(id);
        members.append(id);
    }
    if (members.isEmpty())
        return c.setResult(-1);
    if (!md::run("masterdata2", db, QStringLiteral("DELETE FROM %1 WHERE GroupID = ?").arg(QLatin1String(kind.memberTable)), {group}))
        return c.setResult(-1);
    const QString insert = QStringLiteral("INSERT INTO %1(GroupID, %2, ColOrder) VALUES(?, ?, ?)")
                               .arg(QLatin1String(kind.memberTable), QLatin1String(kind.itemColumn));
    for (int i = 0; i < members.size(); ++i)
        if (!md::run("masterdata2", db, insert, {group, members[i], i + 1}))
            return c.setResult(-1);
    c.setResult(0);
}

} // namespace

void registerSubjectBranchGroupMethods()
{
    Registry& r = Registry::instance();
    r.add({1003, QStringLiteral("SrvSaveAccount"), Access::Operator, Tx::Write, saveAccount});
    r.add({1276, QStringLiteral("SrvSaveCompany"), Access::Operator, Tx::Write, saveCompany});
    r.add({1275, QStringLiteral("SrvSavePosition"), Access::Operator, Tx::Write, savePosition});
    r.add({1502, QStringLiteral("SrvSaveColorGroup"), Access::Operator, Tx::Write,
           [](Call& c) { saveGroup(c, kColorGroups); }});
    r.add({1503, QStringLiteral("SrvSaveSizeGroup"), Access::Operator, Tx::Write,
           [](Call& c) { saveGroup(c, kSizeGroups); }});
    r.add({0, QStringLiteral("SrvSaveGroupMembers"), Access::Operator, Tx::Write, saveGroupMembers});
}

} // namespace server
