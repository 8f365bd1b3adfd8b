// Client SQL gives the rows, changes and result codes that SQL Server gives.
#include "server/tsql/Execute.h"
#include "server/tsql/Translate.h"
#include "server/store/Db.h"

#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>

namespace {

const char* const kFixture = R"(
CREATE TABLE G(IndexID INTEGER PRIMARY KEY AUTOINCREMENT, SelfID TEXT, ParentID TEXT, CodeName TEXT,
               LongName TEXT, Price REAL, Qty INTEGER, BillDate DATETIME, Memo TEXT, NodeSum INTEGER DEFAULT 0);
INSERT INTO G(SelfID, ParentID, CodeName, LongName, Price, Qty, BillDate, Memo) VALUES
  ('00001', '00000', 'P1', 'Oil', 12.5, 3, '2026-12-01 00:00:00', NULL),
  ('00002', '00000', 'P2  ', 'Filter', 40, 0, '2026-12-31 10:00:00', 'm'),
  ('00003', '00001', 'P10', 'Belt''s', 7.25, 8, '2027-01-01 00:00:00', '');
CREATE TABLE S(WareID TEXT, Quantity REAL, SumTo REAL);
INSERT INTO S VALUES ('00001', 3, 100), ('00001', 0, 0), ('00002', 2, 5);
CREATE TABLE N(k INTEGER, v TEXT);
INSERT INTO N VALUES (3, 'three'), (8, 'eight');
CREATE TABLE AAAAACV(PersonID TEXT PRIMARY KEY, PassWord TEXT, "Limit" TEXT, SysID TEXT);
INSERT INTO AAAAACV VALUES ('00001', 'pbkdf2-sha256$1$aa$bb', '111', '');
CREATE TABLE AAAAAAM(PersonID TEXT, TableName TEXT, SelfID TEXT, CanQuery INTEGER);
)";

const char* const kCatalogue = R"(
CREATE TABLE TovraDataBaseQX(ID INTEGER PRIMARY KEY AUTOINCREMENT, DBCaption TEXT, DBName TEXT, SetHide INTEGER DEFAULT 0,
                             ShortcutKey TEXT, UseServerDate INTEGER DEFAULT 0);
INSERT INTO TovraDataBaseQX(DBCaption, DBName) VALUES ('Demo', 'QX0001');
)";

QString rowsText(const wire::Packet& p)
{
    QStringList rows;
    for (const QVariantList& r : p.rows) {
        QStringList cells;
        for (const QVariant& v : r) {
            if (!v.isValid() || v.isNull())
                cells << QStringLiteral("NULL");
            else if (v.typeId() == QMetaType::QDateTime)
                cells << v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            else
                cells << v.toString();
        }
        rows << cells.join(u'|');
    }
    return rows.join(u';');
}

class TsqlExecute : public ::testing::Test {
protected:
    void SetUp() override { fresh(); }

    // A new account set and catalogue with the fixture rows.
    void fresh()
    {
        ASSERT_TRUE(dir.isValid());
        QString err;
        ++generation;
        db.reset();
        master.reset();
        setPath = dir.filePath(QStringLiteral("set%1.db").arg(generation));
        db = store::Db::open(setPath, &err);
        ASSERT_TRUE(db) << err.toStdString();
        ASSERT_TRUE(db->exec(QString::fromUtf8(kFixture), &err)) << err.toStdString();
        master = store::Db::open(dir.filePath(QStringLiteral("master%1.db").arg(generation)), &err);
        ASSERT_TRUE(master) << err.toStdString();
        ASSERT_TRUE(master->exec(QString::fromUtf8(kCatalogue), &err)) << err.toStdString();
        ctx = {};
        ctx.userId = QStringLiteral("00001");
        ctx.catalogue = master.get();
    }

    tsql::ExecResult run(const QString& sql) { return tsql::execute(*db, sql, ctx); }
    QString rows(const QString& sql)
    {
        const tsql::ExecResult r = run(sql);
        EXPECT_NE(r.code, -1) << sql.toStdString() << ": " << r.error.toStdString();
        return rowsText(r.rows);
    }

    QTemporaryDir dir;
    int generation = 0;
    QString setPath;
    std::unique_ptr<store::Db> db, master;
    tsql::Context ctx;
};

struct QueryCase {
    const char* what;
    const char* sql;
    qint64 code;
    const char* rows;
};

TEST_F(TsqlExecute, QueriesGiveSqlServerValues)
{
    const QueryCase cases[] = {
        {"text + text joins", "SELECT CodeName + '-' + LongName FROM G WHERE SelfID = '00001'", 0, "P1-Oil"},
        {"NULL + text is NULL", "SELECT Memo + 'x' FROM G WHERE SelfID = '00001'", 0, "NULL"},
        {"ISNULL before +", "SELECT ISNULL(Memo, '') + 'x' AS t FROM G WHERE SelfID = '00001'", 0, "x"},
        {"number + number adds", "SELECT Price + Qty FROM G WHERE SelfID = '00001'", 0, "15.5"},
        {"text beside a number becomes a number", "SELECT '5' + 3", 0, "8"},
        {"+ of unknown types in a derived table", "SELECT a + b FROM (SELECT CodeName AS a, LongName AS b FROM G) T WHERE a = 'P1'", 0, "P1Oil"},
        {"numbering text + CAST", "SELECT '90000' + CAST(IndexID AS varchar(10)) FROM G WHERE SelfID = '00003'", 0, "900003"},
        {"TOP with ORDER BY", "SELECT TOP 2 SelfID FROM G ORDER BY CodeName DESC", 0, "00002;00003"},
        {"TOP inside a nested expression", "SELECT ISNULL((SELECT TOP 1 CodeName + '!' FROM G ORDER BY CodeName), 'none') AS x", 0, "P1!"},
        {"TOP in one member of a UNION", "SELECT TOP 1 SelfID FROM G WHERE Qty > 0 UNION ALL SELECT SelfID FROM G WHERE Qty = 0", 0, "00001;00002"},
        {"LEN ignores trailing blanks", "SELECT LEN(CodeName), LEN('ab  ') FROM G WHERE SelfID = '00002'", 0, "2|2"},
        {"LEFT with a LEN prefix test", "SELECT SelfID FROM G WHERE LEFT(SelfID, LEN('0000')) = '0000' AND SelfID <> '00000' ORDER BY SelfID", 0, "00001;00002;00003"},
        {"RIGHT, SUBSTRING, CHARINDEX", "SELECT RIGHT('abcdef', 2), SUBSTRING('abcdef', 2, 3), CHARINDEX('CD', 'abcdef')", 0, "ef|bcd|3"},
        {"quotes and brackets stay inside strings", "SELECT N'[a] + ''b''' AS t, LongName FROM G WHERE LongName = 'Belt''s'", 0, "[a] + 'b'|Belt's"},
        {"simple CASE without ELSE gives NULL", "SELECT CASE Qty WHEN 3 THEN 'three' END FROM G ORDER BY IndexID", 0, "three;NULL;NULL"},
        {"alias = expression", "SElect li_count=count(*) from G where NodeSum = 0", 0, "3"},
        {"whole-number division stays whole", "SELECT 7 / 2, 7.0 / 2", 0, "3|3.5"},
        {"decimal division does not truncate", "SELECT ROUND(SUM(SumTo) / SUM(Quantity), 4) FROM S WHERE WareID = '00001'", 0, "33.3333"},
        {"ISNULL(number, '') is a number", "SELECT ISNULL(MAX(Qty), '') FROM G WHERE SelfID = 'none'", 0, "0"},
        {"ROUND half away from zero and truncating", "SELECT ROUND(2.5, 0), ROUND(-2.5, 0), ROUND(12.345, 2, 1), ROUND(1.005, 2)", 0, "3|-3|12.34|1.01"},
        {"DATEDIFF counts boundaries", "SELECT DATEDIFF(day, '2026-12-01', '2027-01-01'), DATEDIFF(month, '2026-12-31', '2027-01-01'), DATEDIFF(year, '2026-12-31 23:59:59', '2027-01-01')", 0, "31|1|1"},
        {"DATEDIFF in epoch seconds", "SELECT CAST(DATEDIFF(second,'1970-01-01','1970-01-02 00:00:01')-28800 AS bigint)*1000", 0, "57601000"},
        {"DATEDIFF over stored date-times", "SELECT DATEDIFF(minute, '2026-12-31 23:59:59', '2027-01-01 00:00:00'), DATEDIFF(day, '2026-12-31', '2027-01-01 13:00:00')", 0, "1|1"},
        {"an impossible date in the stored form fails", "SELECT DATEDIFF(day, '2026-02-30', '2026-03-01')", -1, ""},
        {"DATEADD to a month end", "SELECT DATEADD(month, 1, '2026-01-31'), DATEADD(day, -1, '2026-03-01')", 0, "2026-02-28 00:00:00|2026-02-28 00:00:00"},
        {"YEAR MONTH DAY", "SELECT YEAR(BillDate), MONTH(BillDate), DAY(BillDate) FROM G WHERE SelfID = '00002'", 0, "2026|12|31"},
        {"a date literal matches a stored midnight", "SELECT SelfID FROM G WHERE BillDate = '2026-12-01'", 0, "00001"},
        {"BETWEEN dates excludes a later time of the last day", "SELECT SelfID FROM G WHERE BillDate BETWEEN '2026-12-01' AND '2026-12-31' ORDER BY SelfID", 0, "00001"},
        {"CONVERT(DateTime, ...) compares as a date", "SELECT SelfID FROM G WHERE CONVERT(DateTime, BillDate) BETWEEN '2026-12-01' AND '2027-01-01' ORDER BY SelfID", 0, "00001;00002;00003"},
        {"CONVERT with style 120 and a length", "SELECT CONVERT(varchar(10), BillDate, 120), CONVERT(varchar(8), BillDate, 112) FROM G WHERE SelfID = '00002'", 0, "2026-12-31|20261231"},
        {"a text compared with a number compares as numbers", "SELECT SelfID FROM G WHERE RTRIM(Qty) = 8", 0, "00003"},
        {"LIKE with a character set", "SELECT SelfID FROM G WHERE CodeName LIKE 'P[12]%' ORDER BY SelfID", 0, "00001;00002;00003"},
        {"a SELECT without rows", "SELECT SelfID FROM G WHERE SelfID = 'none'", -2, ""},
        {"IF EXISTS on the catalogue of tables", "if exists (select * from sysobjects where id = object_id('G') and OBJECTPROPERTY(id, 'IsUserTable') = 1)SELECT COUNT(*) FROM G", 0, "3"},
        {"IF EXISTS of a missing table runs nothing", "if exists (select * from dbo.sysobjects where id = object_id(N'[dbo].[Nope]'))SELECT COUNT(*) FROM Nope", -2, ""},
        {"OBJECTPROPERTY TableHasIdentity", "SELECT OBJECTPROPERTY(OBJECT_ID('G'),'TableHasIdentity'), OBJECTPROPERTY(OBJECT_ID('N'),'TableHasIdentity')", 0, "1|0"},
        {"syscolumns lists the columns without the identity", "SELECT STUFF((SELECT ',[' + [Name]+']' FROM SysColumns WHERE Colstat<>1 And id=Object_Id('N') FOR XML PATH('')), 1, 1, '') Cols", 0, "[k],[v]"},
        {"SELECT INTO #temp with IDENTITY numbers in order", " SELECT Identity(Int,1,1) ID, SelfID into #T FROM G ORDER BY CodeName DESC \r\n select ID, SelfID from #T order by ID", 0, "1|00002;2|00003;3|00001"},
        {"variables", "DECLARE @n int\nSELECT @n = count(*) FROM G\nSELECT @n + 1 AS n", 0, "4"},
        {"GO separates statements", "SELECT 1 AS a\nGO\nSELECT 2 AS b", 0, "2"},
        {"UPDATE ... FROM with a LEFT JOIN keeps unmatched rows", "UPDATE A SET A.Memo = B.v FROM G A LEFT JOIN N B ON B.k = A.Qty\nSELECT ISNULL(Memo, 'NULL') FROM G ORDER BY IndexID", 0, "three;NULL;eight"},
        {"UPDATE ... FROM a table joined by WHERE", "UPDATE G SET Price = D.SumTo FROM S D WHERE D.WareID = G.SelfID AND D.Quantity = 2\nSELECT Price FROM G ORDER BY IndexID", 0, "12.5;5;7.25"},
        {"UPDATE ... FROM an inner join that names the target", "UPDATE S SET SumTo = 1 from G inner join S on G.SelfID = S.WareID WHERE G.LongName = 'Oil'\nSELECT SumTo FROM S", 0, "1;1;5"},
        {"DELETE without FROM", "DELETE G WHERE SelfID = '00003'\nSELECT COUNT(*) FROM G", 0, "2"},
        {"TRUNCATE TABLE restarts the identity", "TRUNCATE TABLE G\nINSERT INTO G(SelfID) VALUES ('x')\nSELECT IndexID FROM G", 0, "1"},
        {"a batch gives the code of its last statement", "UPDATE G SET Qty = 1 WHERE SelfID = '00001' UPDATE G SET Qty = 1 WHERE SelfID = 'none'", -2, ""},
    };
    for (const QueryCase& c : cases) {
        fresh(); // several cases change the fixture
        const tsql::ExecResult r = run(QString::fromUtf8(c.sql));
        EXPECT_EQ(r.code, c.code) << c.what << ": " << r.error.toStdString();
        if (c.code != -1)
            EXPECT_EQ(rowsText(r.rows).toStdString(), c.rows) << c.what;
    }
}

struct CodeCase {
    const char* what;
    const char* sql;
    qint64 code; // -100: the new identity, more than 3
};

TEST_F(TsqlExecute, ResultCodesFollowOneRule)
{
    const CodeCase cases[] = {
        {"UPDATE of rows", "UPDATE G SET Qty = 2 WHERE Qty > 0", 0},
        {"UPDATE of no row", "UPDATE G SET Qty = 2 WHERE SelfID = 'none'", -2},
        {"DELETE of no row", "DELETE FROM G WHERE SelfID = 'none'", -2},
        {"INSERT of one row with an identity gives the identity", "INSERT INTO G (SelfID, LongName) VALUES ('00009', 'x')", -100},
        {"INSERT ... SELECT of one row gives the identity", " INSERT INTO [G] ([SelfID],[Price]) \r\nSELECT '00010', 1250.5\r\n", -100},
        {"INSERT of one row without an identity", "INSERT INTO N (k, v) VALUES (1, 'a')", 0},
        {"INSERT of two rows", "INSERT INTO G (SelfID) VALUES ('a'), ('b')", 0},
        {"explicit identity values with IDENTITY_INSERT", " IF OBJECTPROPERTY(OBJECT_ID('G'),'TableHasIdentity')=1 SET IDENTITY_INSERT [G] ON \r\n INSERT INTO [G] ([IndexID],[SelfID]) \r\nSELECT 41,'a'\r\nUNION ALL SELECT 42,'b'\r\n IF OBJECTPROPERTY(OBJECT_ID('G'),'TableHasIdentity')=1 SET IDENTITY_INSERT [G] OFF ", 0},
        {"syntax error", "SELEC * FROM G", -1},
        {"missing table", "SELECT * FROM Nope", -1},
        {"constraint", "INSERT INTO AAAAACV (PersonID) VALUES ('00001')", -1},
        {"unsupported function", "SELECT NEWID()", -1},
        {"outside data source", "SELECT * FROM OPENDATASOURCE('x', 'y')...G", -1},
        {"linked server", "DELETE FROM HeadServer_Link.[HeadOffice].[dbo].[G]", -1},
        {"unknown procedure", "Exec P_ShopPrepareData '00001', 1", -1},
        {"unterminated string", "SELECT 'abc", -1},
        {"log maintenance is a checkpoint", "USE [master]  ALTER DATABASE D SET RECOVERY SIMPLE WITH NO_WAIT  USE D  DBCC SHRINKFILE (N'D_Log' , 11, TRUNCATEONLY)  USE [master]  ALTER DATABASE D SET RECOVERY FULL ", 0},
        {"USE outside log maintenance", "USE other SELECT 1", -1},
        {"dropping a database", "drop database [X]", -1},
        {"nesting that would exhaust the stack", nullptr, -1},
        {"a chain of signs that would exhaust the stack", nullptr, -1},
        {"IF inside IF without end", nullptr, -1},
    };
    for (const CodeCase& c : cases) {
        fresh();
        QString sql = QString::fromUtf8(c.sql);
        if (!c.sql) { // texts too large to write here
            const QByteArray what(c.what);
            if (what.startsWith("nesting"))
                sql = QStringLiteral("SELECT ") + QString(100000, u'(') + u'1' + QString(100000, u')');
            else if (what.startsWith("a chain"))
                sql = QStringLiteral("SELECT ") + QString(200000, u'-') + u'1';
            else
                sql = QStringLiteral("IF 1 = 1 ").repeated(100000) + QStringLiteral("SELECT 1");
        }
        const tsql::ExecResult r = run(sql);
        if (c.code == -100)
            EXPECT_GT(r.code, 3) << c.what << ": " << r.error.toStdString();
        else
            EXPECT_EQ(r.code, c.code) << c.what << ": " << r.error.toStdString();
    }
}

TEST_F(TsqlExecute, IdentityOfAnInsertIsTheNewRow)
{
    const tsql::ExecResult r = run(QStringLiteral("INSERT INTO G (SelfID) VALUES ('new')"));
    ASSERT_GT(r.code, 0);
    EXPECT_EQ(rows(QStringLiteral("SELECT SelfID FROM G WHERE IndexID = %1").arg(r.code)), QStringLiteral("new"));
}

TEST_F(TsqlExecute, AFailingBatchLeavesNothingBehind)
{
    const tsql::ExecResult r = run(QStringLiteral("INSERT INTO G (SelfID) VALUES ('kept?')\nUPDATE G SET Qty = 0\nSELECT * FROM Nope"));
    EXPECT_EQ(r.code, -1);
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM G WHERE SelfID = 'kept?' OR Qty = 0")), QStringLiteral("1"));
    // the temporary tables of a batch are gone when it ends, whether it failed or not
    EXPECT_EQ(run(QStringLiteral("SELECT SelfID INTO #X FROM G\nSELECT * FROM Nope")).code, -1);
    EXPECT_EQ(run(QStringLiteral("SELECT SelfID INTO #X FROM G")).code, 0);
    EXPECT_EQ(run(QStringLiteral("SELECT * FROM #X")).code, -1);
}

TEST_F(TsqlExecute, DateTextWrittenByClientsIsStoredInTheCommonLayout)
{
    ASSERT_EQ(run(QStringLiteral("UPDATE G SET BillDate = '2026/5/6' WHERE SelfID = '00001'")).code, 0);
    ASSERT_GT(run(QStringLiteral("INSERT INTO G (SelfID, BillDate) VALUES ('d', '2026-05-06')")).code, 0);
    EXPECT_EQ(rows(QStringLiteral("SELECT BillDate FROM G WHERE BillDate = '2026-05-06 00:00:00' ORDER BY IndexID")),
              QStringLiteral("2026-05-06 00:00:00;2026-05-06 00:00:00"));
}

struct RefusalCase {
    const char* what;
    const char* sql;
    bool rightsAdmin;
    qint64 code;
};

TEST_F(TsqlExecute, ClientSqlCannotReachSecretsOrRights)
{
    const RefusalCase cases[] = {
        {"password hashes read as NULL", "SELECT PassWord, \"Limit\" FROM AAAAACV", false, 0},
        {"password hashes cannot be written", "UPDATE AAAAACV SET PassWord = 'x' WHERE PersonID = '00001'", true, -1},
        {"operators cannot be inserted by SQL", "INSERT INTO AAAAACV (PersonID) VALUES ('00009')", true, -1},
        {"rights need the rights holder", "INSERT INTO AAAAAAM (PersonID, TableName) VALUES ('00002', 'G')", false, -1},
        {"rights with the rights holder", "INSERT INTO AAAAAAM (PersonID, TableName) VALUES ('00002', 'G')", true, 0},
        {"copying rights needs the holder", "UPDATE AAAAACV SET Limit = (SELECT Limit FROM AAAAACV WHERE PersonID = '00001') WHERE PersonID = '00001'", false, -1},
        {"copying rights with the holder", "UPDATE AAAAACV SET Limit = (SELECT Limit FROM AAAAACV WHERE PersonID = '00001') WHERE PersonID = '00001'", true, 0},
        {"SQLite's own catalogue is not a table of the client", "SELECT * FROM sqlite_master", false, -1},
        {"dropping a table of the account set", "DROP TABLE N", false, -1},
        {"pragma through a table function name", "SELECT * FROM pragma_table_info('G')", false, -1},
    };
    for (const RefusalCase& c : cases) {
        fresh();
        ctx.rightsAdmin = c.rightsAdmin;
        const tsql::ExecResult r = run(QString::fromUtf8(c.sql));
        EXPECT_EQ(r.code, c.code) << c.what << ": " << r.error.toStdString();
        if (QByteArray(c.what).startsWith("password hashes read"))
            EXPECT_EQ(rowsText(r.rows), QStringLiteral("NULL|111"));
    }
    // the authorizer is lifted when the client's statement ends
    store::Stmt st(db->handle(), QStringLiteral("SELECT PassWord FROM AAAAACV"));
    ASSERT_TRUE(st.step());
    EXPECT_FALSE(st.isNull(0));
}

TEST_F(TsqlExecute, CatalogueChangesOnlyThoseTheClientSends)
{
    EXPECT_EQ(run(QStringLiteral("UPDATE Master.dbo.TovraDataBaseQX SET DBCaption='老王''s汽修厂' where [DBName]= 'QX0001'")).code, 0);
    EXPECT_EQ(run(QStringLiteral("UPDATE Master.dbo.TovraDataBaseQX SET UseServerDate=1 where [DBName]= 'QX0001'")).code, 0);
    EXPECT_EQ(rowsText(tsql::execute(*master, QStringLiteral("SELECT DBCaption, UseServerDate FROM TovraDataBaseQX"), ctx).rows),
              QStringLiteral("老王's汽修厂|1"));
    EXPECT_EQ(run(QStringLiteral("UPDATE Master.dbo.TovraDataBaseQX SET DBName='x'")).code, -1);
    EXPECT_EQ(run(QStringLiteral("DELETE FROM Master.dbo.TovraDataBaseQX")).code, -1);
    EXPECT_EQ(tsql::execute(*master, QStringLiteral("DELETE FROM TovraDataBaseQX"), ctx).code, -1);
    EXPECT_EQ(run(QStringLiteral("SELECT * FROM Master.dbo.sysobjects WHERE (id=OBJECT_ID(N'[dbo].[TovraDataBaseQX]'))AND(OBJECTPROPERTY(id, N'IsUserTable') = 1)")).code, 0);
    EXPECT_EQ(run(QStringLiteral("SELECT * FROM Master.dbo.TovraDataBaseQX A INNER JOIN G ON 1 = 1")).code, -1);
}

TEST_F(TsqlExecute, ProceduresAreCalledByName)
{
    tsql::registerProcedure(QStringLiteral("YcbTestEcho"), [](store::Db&, const QVariantList& args, const tsql::Context&) {
        tsql::ExecResult r;
        r.code = 0;
        r.hasRows = true;
        r.rows.fields = {{QStringLiteral("n"), wire::FieldType::Integer, 0}};
        r.rows.rows = {{QVariant(args.size())}, {args.value(1)}};
        return r;
    });
    const tsql::ExecResult r = run(QStringLiteral("YcbTestEcho '00001',3,'2026-12-01'"));
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(rowsText(r.rows), QStringLiteral("3;3"));
    EXPECT_EQ(run(QStringLiteral("EXEC ycbtestecho 'x'")).code, 0);
    EXPECT_EQ(run(QStringLiteral("EXEC YcbTestEcho (SELECT 1)")).code, -1);
}

TEST_F(TsqlExecute, SessionsOnThreadsShareTheTranslations)
{
    const QString path = setPath;
    std::atomic<int> wrong{0};
    std::vector<std::unique_ptr<QThread>> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back(QThread::create([&, t] {
            QString err;
            auto own = store::Db::open(path, &err);
            if (!own) {
                ++wrong;
                return;
            }
            tsql::Context c;
            for (int i = 0; i < 200; ++i) {
                const tsql::ExecResult r = tsql::execute(*own, QStringLiteral("SELECT CodeName + '#%1' FROM G WHERE SelfID = '00001'").arg(i % 7 + t), c);
                if (r.code != 0 || rowsText(r.rows) != QStringLiteral("P1#%1").arg(i % 7 + t))
                    ++wrong;
            }
        }));
        threads.back()->start();
    }
    for (auto& th : threads)
        th->wait();
    EXPECT_EQ(wrong.load(), 0);
}

} // namespace
