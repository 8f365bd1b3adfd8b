// The lookups of the client core: a record's name by kind letter, the names and node counts of
// a query filter's IDs, the highest IndexID of a class table, the account of a system role, a
// partner's receivables around a bill for printing, and the published drug database. Only the
// schema's own table names reach SQL text; every value from the client is bound.
#include "server/core/Log.h"
#include "server/core/Method.h"
#include "server/core/Session.h"
#include "server/methods/MasterDataCommon.h"
#include "server/store/Db.h"
#include "server/store/Store.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <QHash>
#include <cmath>

namespace server {

namespace {

using md::hasColumn;
using md::requireArgs;
using md::requireDb;

const QHash<QString, QString>& kindTables()
{
    static const QHash<QString, QString> map{
        {"1", "AAAAACB"}, {"2", "AAAAAEB"}, {"3", "AAAAAFN"}, {"4", "AAAACDX"}, {"7", "AAAACIK"}, {"8", "AAAACIM"},
        {"A", "AAAAAAC"}, {"B", "AAAAABY"}, {"C", "AAAAACG"}, {"D", "AAAAABS"}, {"E", "AAAAADG"}, {"F", "AAAAACL"},
        {"G", "AAAAACD"}, {"H", "AAAACHI"}, {"I", "AAAAABQ"}, {"K", "AAAAAEO"}, {"L", "AAAAACC"}, {"M", "AAAAADA"},
        {"N", "AAAACHG"}, {"O", "AAAAADI"}, {"P", "AAAAAFT"}, {"Q", "AAAAAEW"}, {"R", "AAAAADR"}, {"S", "AAAAAEC"},
        {"T", "AAAAADM"}, {"U", "AAAAAFF"}, {"V", "AAAAAFT"}, {"X", "AAAAABY"}, {"Y", "AAAACCC"}, {"Z", "AAAAAAJ"}};
    return map;
}

// 1076: user; company; kind letter; flag "F"; SelfID; var value; var result.
void getBasicName(Call& c)
{
    requireArgs(c, 7, "SrvGetBasicName");
    store::Db& db = requireDb(c);
    const QString table = kindTables().value(c.text(2).trimmed());
    c.set(5, QString());
    if (table.isEmpty() || !hasColumn(db, table, QStringLiteral("LongName"))) {
        c.setResult(-1);
        return;
    }
    const QVariant name = md::value(db, QStringLiteral("SELECT LongName FROM %1 WHERE SelfID = ?").arg(table), {c.text(4)});
    if (!name.isValid()) {
        c.setResult(-1);
        return;
    }
    c.set(5, name.isNull() ? QString() : name.toString());
    c.setResult(0);
}

// 1095: user; company; account, goods, partner, employee, department and warehouse IDs ("%%"
// for none); var result. One row on SubProvider with each ID's name and node count.
void getFilterNames(Call& c)
{
    requireArgs(c, 9, "SrvGetFilterNames");
    requireDb(c);
    const struct {
        const char* prefix;
        const char* table;
    } kinds[] = {{"A", "AAAAAAC"}, {"P", "AAAAAFT"}, {"B", "AAAAABY"}, {"E", "AAAAADG"}, {"D", "AAAAABS"}, {"K", "AAAAAEO"}};
    wire::Packet packet;
    QVariantList names, counts;
    QString wareCode;
    for (int i = 0; i < 6; ++i) {
        const QString id = c.text(2 + i).trimmed();
        QString name;
        qint64 nodeSum = 0;
        // "%%" is the match-all pattern of a blank filter: it names no record.
        if (!id.isEmpty() && id != QLatin1String("%%")) {
            store::Stmt q(c.handle(), QStringLiteral("SELECT LongName, NodeSum, CodeName FROM %1 WHERE SelfID = ?")
                                          .arg(QLatin1String(kinds[i].table)));
            q.bind(1, id);
            if (q.step()) {
                name = q.value(0).toString();
                nodeSum = q.value(1).toLongLong();
                if (i == 1)
                    wareCode = q.value(2).toString();
            }
        }
        names << name;
        counts << nodeSum;
    }
    for (int i = 0; i < 6; ++i)
        packet.fields.append({QLatin1String(kinds[i].prefix) + QStringLiteral("LongName"), wire::FieldType::Text, 250});
    packet.fields.append({QStringLiteral("PCodeName"), wire::FieldType::Text, 50});
    for (int i = 0; i < 6; ++i)
        packet.fields.append({QLatin1String(kinds[i].prefix) + QStringLiteral("NodeSum"), wire::FieldType::Integer, 0});
    packet.rows.append(names + QVariantList{wareCode} + counts);
    c.prepare(QStringLiteral("SubProvider"), std::move(packet));
    c.setResult(0);
}

// 1238: user; company; table; var result = the table's highest IndexID (0 when empty).
void listClassValues(Call& c)
{
    requireArgs(c, 4, "SrvListClassValues");
    store::Db& db = requireDb(c);
    const QString table = c.text(2).trimmed().toUpper();
    bool known = false;
    for (const QString& t : kindTables())
        known = known || t == table;
    if (!known) {
        c.setResult(-1);
        return;
    }
    const QVariant top = md::value(db, QStringLiteral("SELECT IFNULL(MAX(IndexID), 0) FROM %1").arg(table));
    c.setResult(top.isValid() ? top.toLongLong() : 0);
}

// 1300: user; company; role key; var account ID; var result.
void getAccountId(Call& c)
{
    requireArgs(c, 5, "SrvGetAccountID");
    store::Db& db = requireDb(c);
    const QVariant id = md::value(
        db, QStringLiteral("SELECT AccountID FROM AAAAAAF WHERE LongName = ? ORDER BY IndexID DESC LIMIT 1"), {c.text(2).trimmed()});
    c.set(3, id.isValid() && !id.isNull() ? id.toString() : QString());
    c.setResult(id.isValid() ? 0 : -1);
}

QString systemAccount(store::Db& db, const char* key)
{
    const QVariant v = md::value(db, QStringLiteral("SELECT AccountID FROM AAAAAAF WHERE LongName = ?"), {QLatin1String(key)});
    return v.toString();
}

double roundedSum(double v)
{
    return std::round(v * 10000.0) / 10000.0;
}

// 1236: user; company; bill type; bill ID; partner; var this bill's receivable; var this bill's
// balance; var receivable before the bill; var total; var expected receipt; var previous bill's
// receivable; var payments since then; var returns since then; var result.
// Receivables are the partner's receivables less its payables, as the journal holds them.
void getClientReceivables(Call& c)
{
    requireArgs(c, 14, "SrvGetClientReceivables");
    store::Db& db = requireDb(c);
    const int billType = int(c.integer(2));
    const qint64 billId = c.integer(3);
    const QString partner = c.text(4);
    const QVariant current = md::value(db, QStringLiteral("SELECT IFNULL(ReceiveSumTo, 0) - IFNULL(PayableSumTo, 0) FROM AAAAABY "
                                                          "WHERE SelfID = ? AND NodeSum = 0"),
                                       {partner});
    if (!current.isValid()) {
        c.setResult(-1);
        return;
    }
    const QString receive = systemAccount(db, "ACCOUNT_SHOULD_RECEIVE_ID");
    const QString payable = systemAccount(db, "ACCOUNT_PAYOUT_ARREAR_ID");
    // The net effect on the partner of the bills chosen by `where` (bound after the accounts).
    const auto effect = [&](const QString& where, const QVariantList& binds) {
        return md::value(db,
                         QStringLiteral("SELECT IFNULL(SUM(CASE WHEN AccountID = ? THEN SumTo ELSE -SumTo END), 0) FROM AAAAAAN "
                                        "WHERE ClientID = ? AND AccountID IN (?, ?) AND ")
                                 + where,
                         QVariantList{receive, partner, receive, payable} + binds)
            .toDouble();
    };
    const double own = billId > 0 ? effect(QStringLiteral("BillID = ?"), {billId}) : 0.0;
    const double before = roundedSum(current.toDouble() - own);
    const double total = roundedSum(before + c.real(6));

    // The partner's last posted bill of this type before this one, and what came after it.
    const QVariant previous = md::value(
        db, QStringLiteral("SELECT MAX(BillID) FROM AAAAABG WHERE ClientID = ? AND BillType = ? AND Draft = 2 AND BillID <> ? "
                               "AND IFNULL(Abolish, 'F') <> 'T' AND IFNULL(OldAbolish, 'F') <> 'T'%1")
                .arg(billId > 0 ? QStringLiteral(" AND BillID < ?") : QString()),
        billId > 0 ? QVariantList{partner, billType, billId, billId} : QVariantList{partner, billType, billId});
    double previousBill = 0, received = 0, returned = 0;
    if (previous.isValid() && !previous.isNull()) {
        const qint64 prev = previous.toLongLong();
        previousBill = effect(QStringLiteral("BillID = ?"), {prev});
        const QString after = QStringLiteral("BillID > ? AND BillID <> ? AND ");
        // Returns of either side; everything else that lowered the balance counts as paid.
        const QString returns = QStringLiteral("BillType IN (113, 116, 118, 225, 227)");
        returned = -effect(after + returns, {prev, billId});
        received = -md::value(db,
                              QStringLiteral("SELECT IFNULL(SUM(e), 0) FROM (SELECT SUM(CASE WHEN AccountID = ? THEN SumTo ELSE -SumTo END) AS e "
                                             "FROM AAAAAAN WHERE ClientID = ? AND AccountID IN (?, ?) AND BillID > ? AND BillID <> ? "
                                             "AND NOT (%1) GROUP BY BillID) WHERE e < 0")
                                  .arg(returns),
                              {receive, partner, receive, payable, prev, billId})
                        .toDouble();
    }
    c.set(7, before);
    c.set(8, total);
    c.set(9, total);
    c.set(10, roundedSum(previousBill));
    c.set(11, roundedSum(received));
    c.set(12, roundedSum(returned));
    c.setResult(0);
}

// 3394: folder text; database name; var result. Attaches the published drug database, read-only,
// for reads by its name. It is one fixed file, "<data>/DATA/医保药品公布数据.db": the arguments
// must name exactly that, so no other file of the data folder (another account set above all)
// can be attached.
void attachDrugDatabase(Call& c)
{
    requireArgs(c, 3, "SrvAttachDrugDatabase");
    requireDb(c);
    static const QString kFolder = QStringLiteral("DATA");
    static const QString kName = QStringLiteral("医保药品公布数据");
    if (c.text(0).trimmed().compare(kFolder, Qt::CaseInsensitive) != 0 || c.text(1).trimmed() != kName) {
        logLine(QStringLiteral("%1: SrvAttachDrugDatabase refused for %2/%3")
                    .arg(c.session().peer(), c.text(0).left(40), c.text(1).left(40)));
        c.setResult(-1);
        return;
    }
    const QVariant attached = store::scalar(c.handle(), QStringLiteral("SELECT 1 FROM pragma_database_list WHERE name = ?"), {kName});
    if (attached.isValid()) {
        c.setResult(0);
        return;
    }
    const QString path = QDir(c.session().store().dataDir()).filePath(kFolder + QLatin1Char('/') + kName + QStringLiteral(".db"));
    if (!QFileInfo(path).isFile()) {
        logLine(QStringLiteral("%1: the drug database %2 is not installed").arg(c.session().peer(), path));
        c.setResult(-1);
        return;
    }
    store::Stmt st(c.handle(), QStringLiteral("ATTACH DATABASE ? AS \"%1\"").arg(kName));
    st.bind(1, QStringLiteral("file:%1?mode=ro").arg(QString::fromLatin1(QUrl::toPercentEncoding(path, "/"))));
    st.step();
    if (!st.error().isEmpty()) {
        logLine(QStringLiteral("%1: attaching %2 failed: %3").arg(c.session().peer(), path, st.error()));
        c.setResult(-1);
        return;
    }
    c.setResult(0);
}

} // namespace

void registerLookupMethods()
{
    Registry& r = Registry::instance();
    r.add({1076, QStringLiteral("SrvGetBasicName"), Access::Operator, Tx::None, getBasicName});
    r.add({1095, QStringLiteral("SrvGetFilterNames"), Access::Operator, Tx::None, getFilterNames});
    r.add({1236, QStringLiteral("SrvGetClientReceivables"), Access::Operator, Tx::None, getClientReceivables});
    r.add({1238, QStringLiteral("SrvListClassValues"), Access::Operator, Tx::None, listClassValues});
    r.add({1300, QStringLiteral("SrvGetAccountID"), Access::Operator, Tx::None, getAccountId});
    r.add({3394, QStringLiteral("SrvAttachDrugDatabase"), Access::Operator, Tx::None, attachDrugDatabase});
}

} // namespace server
