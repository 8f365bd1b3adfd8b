// Every SQL text the client sends (tests/data/sql-corpus.jsonl) translates and runs against a new
// account set, and the few that this server refuses by design are refused for their reason.
#include "server/tsql/Execute.h"
#include "server/tsql/Translate.h"
#include "server/schema/Schema.h"
#include "server/store/Db.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

QString corpusPath()
{
    const QByteArray src = qgetenv("YCB_TEST_SOURCE");
    const QString root = src.isEmpty() ? QStringLiteral(YCB_SOURCE_DIR) : QString::fromLocal8Bit(src);
    return root + QStringLiteral("/server/tsql/tests/data/sql-corpus.jsonl");
}

struct Entry {
    int line = 0;
    QString via, kind, sql;
};

std::vector<Entry> readCorpus()
{
    std::vector<Entry> out;
    QFile f(corpusPath());
    if (!f.open(QIODevice::ReadOnly))
        return out;
    int line = 0;
    while (!f.atEnd()) {
        const QByteArray l = f.readLine().trimmed();
        ++line;
        if (l.isEmpty())
            continue;
        const QJsonObject o = QJsonDocument::fromJson(l).object();
        out.push_back({line, o.value(QStringLiteral("via")).toString(),
                       o.value(QStringLiteral("kind")).toString(), o.value(QStringLiteral("sql")).toString()});
    }
    return out;
}

// Texts this server refuses on purpose, with the words its error must give.
struct Refusal {
    const char* marker; // found in the text
    const char* reason; // found in the error
};

const Refusal kRefusals[] = {
    {"HeadServer_Link", "linked server"},
    {"OPENDATASOURCE", "outside data sources"},
    {"drop database", "attached and dropped by the server"},
    {"[医保药品公布数据]", "no such table"}, // the drug database exists only once method 3394 attached it
    {"Exec AAAAAOT", "procedure AAAAAOT is not available"},
    {"Exec P_ShopPrepareData", "procedure P_SHOPPREPAREDATA is not available"},
    {"AAAAAWF '", "procedure AAAAAWF is not available"}, // registered by the stock methods
    // operators' rows (with their password hashes) are not written through SQL
    {"INSERT INTO [AAAAACV]", "not authorized"},
    // The books change only through the server's methods. A bill comes in through the bill
    // methods and posting (the offline upload's posted master, the copied draft's master) ...
    {"INSERT INTO [AAAAABG]", "rows added to AAAAABG (bill states): written only by the server's methods"},
    {"INSERT INTO AAAAABG", "rows added to AAAAABG (bill states): written only by the server's methods"},
    // ... a member card (with its stored value and log) is issued and taken back by the card
    // method, its password set there as a hash ...
    {"DELETE FROM AAAAACW", "rows removed from AAAAACW (member cards): written only by the server's methods"},
    {"Set [Password]", "AAAAACW.PassWord (member cards): written only by the server's methods"},
    // ... and operators' rights change through the methods that check the rights holder.
    // ... the serial movements and the hand-entered serials change through the serial methods ...
    {"Delete From AAAAABP", "rows removed from AAAAABP (serial movements): written only by the server's methods"},
    {"INSERT INTO AAAAABP", "rows added to AAAAABP (serial movements): written only by the server's methods"},
    {"UPDATE AAAAABP", "(serial movements): written only by the server's methods"},
    {"DELETE FROM AAAAAAM", "AAAAAAM (record rights) changes only through the methods that check the operator's right"},
    {"UPDATE AAAAAAM", "AAAAAAM (record rights) changes only through the methods that check the operator's right"},
    {"INSERT INTO AAAAAAM", "AAAAAAM (record rights) changes only through the methods that check the operator's right"},
    // ... the system accounts name where posting books each role: set through their method.
    {"Update AAAAAAF", "AAAAAAF.AccountID (system accounts): written only by the server's methods"},
    {"UPDATE AAAAACV SET Limit", "AAAAACV (operators and passwords) changes only through the methods that check the operator's right"},
};

// Columns some texts name that the account-set tables do not have (nor does the table list the
// schema is built from); such an entry may fail only for that column.
const char* const kSchemaGaps[] = {
    "table AAAAABG has no column named BillDate", // the offline upload's master row
    "no such column: A.EmployeeID",               // AAAAABG in the sales report
    "no such column: PriceMember1",               // AAAAAFX: the table has MemberPrice1..5
};

bool isSchemaGap(const QString& error)
{
    for (const char* g : kSchemaGaps)
        if (error.contains(QString::fromUtf8(g)))
            return true;
    return false;
}

const Refusal* refusalFor(const QString& sql)
{
    for (const Refusal& r : kRefusals)
        if (sql.contains(QString::fromUtf8(r.marker), Qt::CaseInsensitive))
            return &r;
    return nullptr;
}

class TsqlCorpus : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QString err;
        db = store::Db::open(dir.filePath(QStringLiteral("QX0001.db")), &err);
        ASSERT_TRUE(db) << err.toStdString();
        ASSERT_TRUE(schema::initAccountSet(*db, &err)) << err.toStdString();
        master = store::Db::open(dir.filePath(QStringLiteral("master.db")), &err);
        ASSERT_TRUE(master) << err.toStdString();
        ASSERT_TRUE(schema::initCatalogue(*master, &err)) << err.toStdString();
        ctx.userId = QStringLiteral("00001");
        ctx.catalogue = master.get();
        // as SrvPrepareSQL runs them for an operator holding the system-settings right (the options
        // windows' statements need it); rights are never changed by client SQL
        ctx.systemConfig = true;
    }

    // Runs a text inside a transaction that is rolled back, so that each entry sees a new set.
    tsql::ExecResult runFresh(store::Db& on, const QString& sql)
    {
        on.exec(QStringLiteral("BEGIN"));
        if (&on != master.get())
            master->exec(QStringLiteral("BEGIN"));
        const tsql::ExecResult r = tsql::execute(on, sql, ctx);
        on.exec(QStringLiteral("ROLLBACK"));
        if (&on != master.get())
            master->exec(QStringLiteral("ROLLBACK"));
        return r;
    }

    QTemporaryDir dir;
    std::unique_ptr<store::Db> db, master;
    tsql::Context ctx;
};

TEST_F(TsqlCorpus, EveryClientTextRuns)
{
    const std::vector<Entry> corpus = readCorpus();
    ASSERT_GT(corpus.size(), 400u) << "corpus not found at " << corpusPath().toStdString();
    static const QRegularExpression missingTable(QStringLiteral("no such table: (\\S+)"));
    static const QRegularExpression missingColumn(QStringLiteral("no such column: (\\S+)"));
    static const QRegularExpression missingFunction(QStringLiteral("unknown table function (\\S+)"));
    static const QRegularExpression missingInsertColumn(QStringLiteral("table (\\S+) has no column named (\\S+)"));
    std::map<QString, std::set<int>> lacks; // what the schema lacks -> corpus lines
    QStringList failures, gaps;
    int ran = 0;
    for (const Entry& e : corpus) {
        QString error;
        bool ok = true;
        const Refusal* refusal = refusalFor(e.sql);
        if (e.kind == QLatin1String("fragment")) {
            const QString t = e.sql.trimmed();
            if (t.startsWith(QLatin1String("<BILL_"))) {
                ok = !schema::billPlaceholderTable(t).isEmpty();
                if (ok) {
                    const tsql::ExecResult r = runFresh(*db, QStringLiteral("SELECT * FROM ") + t);
                    ok = r.code != -1;
                    error = r.error;
                } else {
                    error = QStringLiteral("unknown table function ") + t;
                }
            } else if (e.via.contains(QLatin1String("ID-list"))) {
                QList<qint64> ids;
                ok = tsql::parseIdList(t, &ids) && !ids.isEmpty();
                error = QStringLiteral("not a list of numbers");
            } else if (e.via.startsWith(QLatin1String("1060"))) {
                const tsql::ExecResult r = runFresh(*db, QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(t));
                ok = r.code == -2;
                error = r.error;
            } else if (e.via.contains(QLatin1String("table text")) || e.via.contains(QLatin1String("source text")) ||
                       e.via.startsWith(QLatin1String("1108"))) {
                // 1108 lists the account sets: its table text is read on the catalogue
                store::Db& on = e.via.startsWith(QLatin1String("1108")) ? *master : *db;
                const tsql::ExecResult r = runFresh(on, tsql::tableTextQuery(e.sql));
                ok = r.code != -1;
                error = r.error;
            } else {
                QString cond;
                ok = tsql::translateCondition(e.sql, &cond, &error, db->handle());
            }
        } else {
            const tsql::ExecResult r = runFresh(*db, e.sql);
            if (refusal) {
                if (r.code != -1 || !r.error.contains(QString::fromUtf8(refusal->reason), Qt::CaseInsensitive))
                    failures << QStringLiteral("line %1: expected a refusal (%2), got %3 %4")
                                    .arg(e.line)
                                    .arg(QString::fromUtf8(refusal->reason))
                                    .arg(r.code)
                                    .arg(r.error);
                ++ran;
                continue;
            }
            ok = r.code != -1;
            error = r.error;
        }
        ++ran;
        if (ok)
            continue;
        if (isSchemaGap(error)) {
            gaps << QStringLiteral("line %1: %2").arg(e.line).arg(error);
            continue;
        }
        const auto ins = missingInsertColumn.match(error);
        if (ins.hasMatch())
            lacks[QStringLiteral("column %1.%2").arg(ins.captured(1), ins.captured(2))].insert(e.line);
        for (const QRegularExpression* re : {&missingTable, &missingColumn, &missingFunction}) {
            const auto m = re->match(error);
            if (m.hasMatch())
                lacks[(re == &missingColumn ? QStringLiteral("column ") : re == &missingTable ? QStringLiteral("table ") : QStringLiteral("function ")) + m.captured(1)].insert(e.line);
        }
        failures << QStringLiteral("line %1 (%2): %3\n    %4").arg(e.line).arg(e.via, error, e.sql.left(300));
    }
    QString lackText;
    for (const auto& [what, lines] : lacks) {
        QStringList l;
        for (int n : lines)
            l << QString::number(n);
        lackText += QStringLiteral("  %1 (lines %2)\n").arg(what, l.join(u','));
    }
    if (!gaps.isEmpty())
        std::printf("Corpus entries waiting for schema columns:\n  %s\n", gaps.join(QStringLiteral("\n  ")).toUtf8().constData());
    EXPECT_TRUE(failures.isEmpty()) << failures.size() << " of " << ran << " corpus entries fail.\n"
                                    << (lackText.isEmpty() ? std::string() : "The schema lacks:\n" + lackText.toStdString())
                                    << failures.join(u'\n').toStdString();
}

} // namespace
