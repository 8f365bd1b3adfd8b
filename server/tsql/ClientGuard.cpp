// The table of the books for client SQL. A table not named here is master data, a draft or a
// setting of the client's and stays writable; a table named here takes from the client only the
// writes its own windows send (the SQL corpus of the tests lists them), everything else comes
// from the posting, card, opening and parameter methods.
#include "server/tsql/ClientGuard.h"
#include "server/tsql/Functions.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <sqlite3.h>

namespace tsql::guard {

namespace {

enum class Columns {
    None,   // no UPDATE at all
    Only,   // an UPDATE may set the listed columns
    Except, // an UPDATE may set every column but the listed ones
};

enum class Unlock {
    Always,       // as the table says for every operator
    RightsAdmin,  // only for an operator who edits operators' rights (checked by the caller)
    SystemConfig, // only for an operator holding the system-settings right
};

struct Rule {
    const char* table;
    const char* group;
    Columns update;
    const char* columns = "";
    bool insert = false;
    bool remove = false;
    Unlock unlock = Unlock::Always;
    const char* dropped = ""; // columns whose client writes are accepted and dropped
};

// Header fields of a bill that the client sets after the server stored the bill.
#define YCB_BILL_EXTRAS "PrintCount,Number,summary,Memo,BackBillID,NetPayNumber,IsUpAppData,IsUpload"

const Rule kRules[] = {
    // Live stock: lots, colour/size cells and serials of the own warehouses, of the pseudo stocks
    // (lent, borrowed, repair goods), of consignment and of off-book goods. Posting writes them.
    {"AAAAAEY", "stock lots", Columns::None},
    {"AAAAAFA", "colour/size stock", Columns::None},
    {"AAAAAEW", "stock serials", Columns::None},
    {"AAAAAED", "lent and borrowed stock", Columns::None},
    {"AAAAAEE", "colour/size of lent and borrowed stock", Columns::None},
    {"AAAACDT", "serials of lent and borrowed stock", Columns::None},
    {"AAAAAEK", "consignment stock", Columns::None},
    {"AAAAAEL", "colour/size of consignment stock", Columns::None},
    {"AAAACDV", "serials of consignment stock", Columns::None},
    {"AAAAAEQ", "off-book stock", Columns::None},
    {"AAAAAET", "colour/size of off-book stock", Columns::None},
    // Serial movements and the hand-entered serials, with the supervision codes' export and
    // upload marks: the serial methods write them.
    {"AAAAABP", "serial movements", Columns::None},
    // Opening stock: the opening methods write it; the client's repair of the opening prices and
    // its removal of empty rows stay.
    {"AAAAAFB", "opening stock", Columns::Only, "Price", false, true},
    {"AAAAAFC", "colour/size of opening stock", Columns::None},
    {"AAAAAEX", "opening serials", Columns::None},
    {"AAAAAEF", "opening lent and borrowed stock", Columns::None},
    {"AAAAAEG", "colour/size of opening lent and borrowed stock", Columns::None},
    {"AAAACDU", "opening serials of lent and borrowed stock", Columns::None},
    {"AAAAAEM", "opening consignment stock", Columns::None},
    {"AAAAAEN", "colour/size of opening consignment stock", Columns::None},
    {"AAAACDW", "opening serials of consignment stock", Columns::None},
    {"AAAAAEU", "opening off-book stock", Columns::None},
    {"AAAAAEV", "colour/size of opening off-book stock", Columns::None},
    // Posted lines and their colour/size rows: posting moves them out of the staging tables.
    {"AAAAABB", "posted sales lines", Columns::None},
    {"AAAAAAP", "posted purchase lines", Columns::None},
    {"AAAAAAT", "posted stock lines", Columns::None},
    {"AAAAAAZ", "till lines", Columns::None},
    {"AAAAABC", "colour/size of posted sales lines", Columns::None},
    {"AAAAAAQ", "colour/size of posted purchase lines", Columns::None},
    {"AAAAAAU", "colour/size of posted stock lines", Columns::None},
    {"AAAAABA", "colour/size of till lines", Columns::None},
    // Bill masters: state, stage, reversal marks and card effects belong to posting; the header
    // extras are the client's, and so are the transfer marks of a bill made for a shop and the
    // total the head office writes on an order it generated.
    {"AAAAABG", "bill states", Columns::Only, YCB_BILL_EXTRAS ",AllotFlag,ToShopID"},
    {"AAAAABJ", "order states", Columns::Only, YCB_BILL_EXTRAS ",AllotFlag,ToShopID,CanEditGrid,CanEditQty,SumTo"},
    {"AAAAABK", "till bill states", Columns::Only, YCB_BILL_EXTRAS},
    // Order lines: what was delivered follows the posted lines that name a line, so lines come and
    // go with their order through the bill methods.
    {"AAAAAAX", "delivered order quantities", Columns::Except, "ToQuantity,UnitToQuantity"},
    // Account journal and account balances.
    {"AAAAAAN", "account journal", Columns::None},
    {"AAAAAAA", "account balances per company", Columns::None},
    {"AAAAAAC", "account balances", Columns::Except, "SumTo00,SumTo"},
    // The system accounts name where posting books each role: they change through their method.
    {"AAAAAAF", "system accounts", Columns::None},
    // Partner balances, per company and summed with their openings; the credit limit is the client's.
    {"AAAAABW", "partner balances", Columns::Only, "ReceiveLimit"},
    {"AAAAABY", "partner balances", Columns::Except,
     "ReceiveSumTo,PayableSumTo,PreReceiveSumTo,PrePayableSumTo,"
     "InitReceiveSumTo,InitPayableSumTo,InitPreReceiveSumTo,InitPrePayableSumTo"},
    // Member cards: stored value, gifts and points change by posting and the card transaction;
    // the client's write of the stored value before a post is accepted and dropped. The log and
    // the free counts are the server's.
    {"AAAAACW", "member cards", Columns::Only,
     "CarID,IntroducerID,CardState,NowDate,NowRate,LastDate,LastSumTo,LastRate,LastDiscountSumTo,NowSumTo,"
     "NowDiscountSumTo,UsedCount,PeriodSumTo",
     false, false, Unlock::Always, "BalanceMoney"},
    {"AAAAABV", "member card log", Columns::None},
    {"AAAACFG", "free counts of member cards", Columns::None},
    // Operators with their password hashes, and the per-record rights.
    {"AAAAACV", "operators and passwords", Columns::Except, "PassWord", false, false, Unlock::RightsAdmin},
    {"AAAAAAM", "record rights", Columns::Except, "", true, true, Unlock::RightsAdmin},
    // Salaries, their items and formulas: the salary methods write them under their rights.
    {"AAAAADQ", "salaries", Columns::None},
    {"AAAAADP", "salary items", Columns::None},
    {"AAAAADO", "salary formulas", Columns::None},
    // Parameters change through the parameter methods, which check the system-settings right
    // where a parameter needs it; the numbered options need that right too.
    {"AAAAAFH", "system parameters", Columns::None},
    {"AAAACHN", "company parameters", Columns::None},
    {"AAAAAFQ", "system options", Columns::Only, "STATS", false, false, Unlock::SystemConfig},
};

#undef YCB_BILL_EXTRAS

struct Entry {
    const Rule* rule;
    QList<QByteArray> columns, dropped; // lower case
};

QList<QByteArray> lowerList(const char* text)
{
    QList<QByteArray> out;
    for (const QByteArray& c : QByteArray(text).split(','))
        if (!c.trimmed().isEmpty())
            out << c.trimmed().toLower();
    return out;
}

const QHash<QByteArray, Entry>& rules()
{
    static const QHash<QByteArray, Entry> map = [] {
        QHash<QByteArray, Entry> m;
        for (const Rule& r : kRules)
            m.insert(QByteArray(r.table).toLower(), {&r, lowerList(r.columns), lowerList(r.dropped)});
        return m;
    }();
    return map;
}

const Entry* ruleFor(const char* table)
{
    if (!table)
        return nullptr;
    const auto& m = rules();
    auto it = m.constFind(QByteArray(table).toLower());
    return it == m.constEnd() ? nullptr : &*it;
}

bool ieq(const char* a, const char* b)
{
    return a && b && sqlite3_stricmp(a, b) == 0;
}

bool isServerTable(const char* t)
{
    return t && sqlite3_strnicmp(t, "SRV_", 4) == 0;
}

// `<BILL_ALL>`: the server's name for the view over every posted line, which the client reads.
bool isReadableServerView(const char* t)
{
    return ieq(t, "SRV_BillAllLines");
}

// SQLite's own virtual tables (eponymous: usable without CREATE VIRTUAL TABLE). The schema
// pragmas behind sysobjects/syscolumns stay readable, as their PRAGMA does.
bool isVirtualTable(const char* t)
{
    if (!t || (t[0] | 0x20) == 'a') // the account set's own tables, the common case
        return false;
    static const char* const names[] = {"dbstat", "sqlite_stmt", "sqlite_dbpage", "sqlite_dbdata", "sqlite_dbptr",
                                        "json_each", "json_tree", "fts3tokenize", "generate_series", "carray",
                                        "completion", "zipfile"};
    for (const char* n : names)
        if (ieq(t, n))
            return true;
    if (sqlite3_strnicmp(t, "pragma_", 7) != 0)
        return false;
    return !(ieq(t, "pragma_table_info") || ieq(t, "pragma_table_xinfo") || ieq(t, "pragma_index_list") ||
             ieq(t, "pragma_index_info"));
}

bool listed(const QList<QByteArray>& list, const char* column)
{
    if (!column)
        return false;
    const QByteArray c = QByteArray(column).toLower();
    return list.contains(c);
}

int refuse(QString* why, const QString& text)
{
    if (why)
        *why = text;
    return SQLITE_DENY;
}

const char* verb(int action)
{
    return action == SQLITE_INSERT ? "rows added to" : action == SQLITE_DELETE ? "rows removed from" : "changes to";
}

} // namespace

int checkWrite(int action, const char* table, const char* column, const Permissions& p, QString* why)
{
    if (isServerTable(table))
        return refuse(why, QStringLiteral("%1 is the server's own table").arg(QLatin1String(table)));
    const Entry* e = ruleFor(table);
    if (!e)
        return SQLITE_OK;
    const Rule& r = *e->rule;
    const QString name = QLatin1String(r.table);
    const QString group = QLatin1String(r.group);
    if ((r.unlock == Unlock::RightsAdmin && !p.rightsAdmin) || (r.unlock == Unlock::SystemConfig && !p.systemConfig))
        return refuse(why, QStringLiteral("%1 (%2) changes only through the methods that check the operator's right")
                               .arg(name, group));
    if (action == SQLITE_INSERT || action == SQLITE_DELETE) {
        if (action == SQLITE_INSERT ? r.insert : r.remove)
            return SQLITE_OK;
        return refuse(why, QStringLiteral("%1 %2 (%3): written only by the server's methods")
                               .arg(QLatin1String(verb(action)), name, group));
    }
    if (listed(e->dropped, column))
        return SQLITE_IGNORE;
    const bool inList = listed(e->columns, column);
    const bool allowed = r.update == Columns::Only ? inList : r.update == Columns::Except ? !inList : false;
    if (allowed)
        return SQLITE_OK;
    return refuse(why, QStringLiteral("%1.%2 (%3): written only by the server's methods")
                           .arg(name, QLatin1String(column ? column : "?"), group));
}

int checkRead(const char* table, const char* column, QString* why)
{
    // Password hashes of operators and cards never leave through SQL, whichever table or view.
    if (ieq(column, "PassWord"))
        return SQLITE_IGNORE;
    if (isServerTable(table) && !isReadableServerView(table))
        return refuse(why, QStringLiteral("%1 is the server's own table").arg(QLatin1String(table)));
    if (isVirtualTable(table))
        return refuse(why, QStringLiteral("%1 is not available to client SQL").arg(QLatin1String(table)));
    return SQLITE_OK;
}

bool shadowsGuarded(const char* name)
{
    return isServerTable(name) || ruleFor(name) != nullptr;
}

} // namespace tsql::guard
