// What the base forms of the client ask: the class tree beside a query window and the unread
// system message of the pop-up.
#include "server/core/Method.h"
#include "server/core/Session.h"
#include "server/methods/MasterDataCommon.h"
#include "server/store/Db.h"
#include "server/store/Sql.h"

#include <QHash>

namespace server {

namespace {

using md::hasColumn;
using md::kQueryProvider;

// The master-data table of a kind letter.
QString kindTable(const QString& kind)
{
    static const QHash<QString, QString> tables{
        {QStringLiteral("1"), QStringLiteral("AAAAACB")}, {QStringLiteral("2"), QStringLiteral("AAAAAEB")},
        {QStringLiteral("3"), QStringLiteral("AAAAAFN")}, {QStringLiteral("4"), QStringLiteral("AAAACDX")},
        {QStringLiteral("7"), QStringLiteral("AAAACIK")}, {QStringLiteral("8"), QStringLiteral("AAAACIM")},
        {QStringLiteral("A"), QStringLiteral("AAAAAAC")}, {QStringLiteral("B"), QStringLiteral("AAAAABY")},
        {QStringLiteral("X"), QStringLiteral("AAAAABY")}, {QStringLiteral("C"), QStringLiteral("AAAAACG")},
        {QStringLiteral("D"), QStringLiteral("AAAAABS")}, {QStringLiteral("E"), QStringLiteral("AAAAADG")},
        {QStringLiteral("F"), QStringLiteral("AAAAACL")}, {QStringLiteral("G"), QStringLiteral("AAAAACD")},
        {QStringLiteral("H"), QStringLiteral("AAAACHI")}, {QStringLiteral("K"), QStringLiteral("AAAAAEO")},
        {QStringLiteral("L"), QStringLiteral("AAAAACC")}, {QStringLiteral("M"), QStringLiteral("AAAAADA")},
        {QStringLiteral("N"), QStringLiteral("AAAACHG")}, {QStringLiteral("O"), QStringLiteral("AAAAADI")},
        {QStringLiteral("P"), QStringLiteral("AAAAAFT")}, {QStringLiteral("V"), QStringLiteral("AAAAAFT")},
        {QStringLiteral("Q"), QStringLiteral("AAAAAEW")}, {QStringLiteral("R"), QStringLiteral("AAAAADR")},
        {QStringLiteral("S"), QStringLiteral("AAAAAEC")}, {QStringLiteral("T"), QStringLiteral("AAAAADM")},
        {QStringLiteral("U"), QStringLiteral("AAAAAFF")}, {QStringLiteral("Y"), QStringLiteral("AAAACCC")},
        {QStringLiteral("Z"), QStringLiteral("AAAAAAJ")},
    };
    return tables.value(kind.left(1).toUpper());
}

void prepareOrFail(Call& c, store::Db& db, const QString& sql, const QVariantList& binds, const char* what)
{
    const int n = md::prepareRows(c, kQueryProvider, db.handle(), sql, binds, what);
    c.setResult(n < 0 ? -1 : n == 0 ? -2 : 0);
}

// 1205: user ID, company ID, root SelfID, kind letter, var result. The classes below the root
// (the root itself first), parents before children and the children of one parent together.
void loadClassTree(Call& c)
{
    c.requireOwnUser(0);
    store::Db* db = c.db();
    if (!db)
        throw MethodError("no account set is open");
    const QString kind = c.text(3);
    QString root = c.text(2).trimmed();
    if (root.isEmpty())
        root = QStringLiteral("00000");
    if (kind.left(1).toUpper() == QLatin1String("I")) {
        prepareOrFail(c, *db,
                      QStringLiteral("SELECT SelfID, CASE WHEN LENGTH(SelfID) > 5 THEN SUBSTR(SelfID, 1, LENGTH(SelfID) - 5) "
                                     "ELSE '' END AS ParentID, LENGTH(SelfID) / 5 AS NodeIndex, LongName, BillType, "
                                     "0 AS ParentIndexID FROM AAAAABQ ORDER BY LENGTH(SelfID), SelfID"),
                      {}, "bill-type tree");
        return;
    }
    const QString table = kindTable(kind);
    if (table.isEmpty())
        return c.setResult(-1);
    const QString live = hasColumn(*db, table, QStringLiteral("deleted")) ? QStringLiteral(" AND IFNULL(deleted, 0) = 0")
                                                                         : QString();
    // Below the top root every SelfID starts with the root's; the top root's children do not.
    const store::Sql below = root == QLatin1String("00000") ? store::Sql(QStringLiteral("SelfID <> '00000'"), QVariantList{})
                                                             : store::Sql(QStringLiteral("SelfID LIKE ? || '_%'"), root);
    const store::Sql sql = store::Sql(QStringLiteral("SELECT SelfID, ParentID, NodeIndex, LongName, IndexID, ParentIndexID, NodeSum FROM %1 "
                                                     "WHERE (SelfID = ? OR (")
                                          .arg(table),
                                      root) +
                           below + QStringLiteral(" AND NodeSum > 0))%1 ORDER BY LENGTH(SelfID), ParentID, SelfID").arg(live);
    prepareOrFail(c, *db, sql.text(), sql.values(), "class tree");
}

// 3062: operator ID, company ID, person ID, var result. The oldest unread message of the person.
void systemMessages(Call& c)
{
    c.requireOwnUser(0);
    // The messages of a person are that person's: an operator reads only his own, the
    // administrator anyone's.
    const QString person = c.requireOwnUser(2);
    store::Db* db = c.db();
    if (!db)
        throw MethodError("no account set is open");
    prepareOrFail(c, *db,
                  QStringLiteral("SELECT IndexID, ToPersonID, IsRead, BillID, BillType, SoPersonName, SendDate, "
                                 "Label_1, Label_2, Label_3, Label_4, Label_5, TEXT_1, TEXT_2, TEXT_3, TEXT_4, TEXT_5 "
                                 "FROM AAAACGE WHERE ToPersonID = ? AND IFNULL(IsRead, 0) = 0 ORDER BY IndexID LIMIT 1"),
                  {person}, "system messages");
}

} // namespace

void registerFormsMethods()
{
    Registry& r = Registry::instance();
    r.add({1205, QStringLiteral("SrvLoadClassTree"), Access::Operator, Tx::None, loadClassTree});
    r.add({3062, QStringLiteral("SrvSystemMessages"), Access::Operator, Tx::None, systemMessages});
}

} // namespace server
