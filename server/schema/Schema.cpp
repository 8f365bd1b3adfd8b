// Placeholder until the full schema lands: the operator tables and the catalogue.
#include "server/schema/Schema.h"
#include "server/store/Db.h"
#include "server/store/Password.h"

namespace schema {

bool initAccountSet(store::Db& db, QString* error)
{
    if (!db.exec(QStringLiteral(
                     "CREATE TABLE IF NOT EXISTS AAAAACV(PersonID TEXT PRIMARY KEY, PassWord TEXT, "
                     "\"Limit\" TEXT, SysID TEXT);"
                     "CREATE TABLE IF NOT EXISTS AAAAADG(IndexID INTEGER PRIMARY KEY AUTOINCREMENT, "
                     "SelfID TEXT UNIQUE, ParentID TEXT, CodeName TEXT, LongName TEXT, NodeSum INTEGER DEFAULT 0);"),
                 error))
        return false;
    store::Stmt ins(db.handle(), QStringLiteral("INSERT OR IGNORE INTO AAAAACV(PersonID, PassWord, \"Limit\") VALUES('00000', ?, '')"));
    ins.bind(1, store::hashPassword(QString()));
    ins.step();
    return db.exec(QStringLiteral("INSERT OR IGNORE INTO AAAAADG(SelfID, ParentID, CodeName, LongName) "
                                  "VALUES('00000', '', '00000', '系统管理员')"),
                   error);
}

bool upgradeAccountSet(store::Db&, QString*) { return true; }

bool initCatalogue(store::Db& db, QString* error)
{
    return db.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS TovraDataBaseQX(ID INTEGER PRIMARY KEY AUTOINCREMENT, "
                                  "DBCaption TEXT, DBName TEXT UNIQUE, SetHide INTEGER DEFAULT 0, "
                                  "ShortcutKey TEXT, VirtualDir TEXT)"),
                   error);
}

QString tableFunctionSql(const QString&, const QString&) { return {}; }
QString billPlaceholderTable(const QString&) { return {}; }

} // namespace schema
