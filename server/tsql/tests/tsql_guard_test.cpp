// Client SQL against the books of a real account set: what the client's own windows write is
// accepted, every other write of stock, journals, balances, cards, passwords, rights and
// parameters is refused with its reason and leaves the books as they were; the server's tables,
// SQLite's virtual tables and pragmas are out of reach; password columns read as NULL.
#include "server/tsql/Execute.h"
#include "server/schema/Schema.h"
#include "server/store/Db.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// One lot of 10, a partner owing 100 with its company row, a card with stored value and a
// hashed password, a draft bill and a journal row.
const char* const kBooks = R"(
INSERT INTO AAAAAEY (IndexID, WareID, StockID, CompanyID, Quantity, SumTo, Price) VALUES (1, 'W1', 'S1', '00001', 10, 50, 5);
INSERT INTO AAAAABY (SelfID, ParentID, CodeName, LongName, ReceiveSumTo) VALUES ('P1', '00000', 'P1', 'Partner', 100);
INSERT INTO AAAAABW (ClientID, CompanyID, ReceiveSumTo, PayableSumTo, ReceiveLimit) VALUES ('P1', '00001', 100, 0, 0);
INSERT INTO AAAAACW (CardID, CardNo, PassWord, BalanceMoney, IntegralIncSumTo, CardState) VALUES (7, 'V1', 'pbkdf2-sha256$1$x$y', 50, 3, 0);
INSERT INTO AAAAABG (BillID, BillType, Draft, Number, PrintCount) VALUES (1, 115, 1, 'XS-1', 0);
INSERT INTO AAAAAAN (BillID, AccountID, SumTo, Orientation) VALUES (1, '0000100001', 50, 1001);
INSERT INTO AAAAAFB (WareID, StockID, Quantity, SumTo, Price) VALUES ('W1', 'S1', 4, 10, 0);
)";

// What must not move whatever client SQL is refused.
const char* const kLedger =
    "SELECT (SELECT SUM(Quantity) FROM AAAAAEY) || '|' || (SELECT ReceiveSumTo FROM AAAAABY WHERE SelfID = 'P1') || '|' || "
    "(SELECT PayableSumTo FROM AAAAABW) || '|' || (SELECT BalanceMoney || '/' || IntegralIncSumTo || '/' || PassWord "
    "FROM AAAAACW) || '|' || (SELECT Draft FROM AAAAABG) || '|' || (SELECT SUM(SumTo) FROM AAAAAAN) || '|' || "
    "(SELECT SubValue FROM AAAAAFH WHERE SubName = 'INIOVER') || '|' || (SELECT COUNT(*) FROM SRV_StockMove)";

class TsqlGuard : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QString err;
        db = store::Db::open(dir.filePath(QStringLiteral("QX0001.db")), &err);
        ASSERT_TRUE(db) << err.toStdString();
        ASSERT_TRUE(schema::initAccountSet(*db, &err)) << err.toStdString();
        ASSERT_TRUE(db->exec(QString::fromUtf8(kBooks), &err)) << err.toStdString();
        ctx.userId = QStringLiteral("00001");
    }

    tsql::ExecResult run(const QString& sql) { return tsql::execute(*db, sql, ctx); }
    QString ledger() { return store::scalar(db->handle(), QString::fromUtf8(kLedger)).toString(); }

    QTemporaryDir dir;
    std::unique_ptr<store::Db> db;
    tsql::Context ctx;
};

struct WriteCase {
    const char* sql;
    bool optionsRight; // the operator holds the system-settings right
    const char* refusal; // in the error; null: accepted
};

TEST_F(TsqlGuard, OnlyTheClientsOwnWritesOfTheBooksAreAccepted)
{
    const WriteCase cases[] = {
        // the windows' own writes of guarded tables
        {"UPDATE AAAAABG SET PrintCount = PrintCount + 1 WHERE BillID = 1", false, nullptr},
        {"UPDATE AAAAABG SET Number = '' , summary = 'x' WHERE BillID = 1", false, nullptr},
        {"UPDATE AAAAABW SET ReceiveLimit=1210.5 from AAAAABY inner join AAAAABW on AAAAABY.SelfID=AAAAABW.ClientID WHERE AAAAABY.SelfID='P1'", false, nullptr},
        {"update AAAAABY SET LongName = REPLACE(LongName, CHAR(13)+CHAR(10), '')", false, nullptr},
        {"UPDATE AAAAABY SET isStop = 1, OrderNo = 3 WHERE SelfID = 'P1'", false, nullptr},
        {"UPDATE AAAAAAC SET CWAccountID = '0000100002' WHERE SelfID = '0000100001'", false, nullptr},
        {"UPDATE AAAAACW SET [CarID] = 25 WHERE CardID = 7", false, nullptr},
        {"Update AAAAACW set CardState=2 where CardID=7", false, nullptr},
        {"Update AAAAACW set LastDate='',LastSumTo=0,UsedCount=0,PeriodSumTo=0 where CardID=7", false, nullptr},
        // the stored value written before a post is accepted and dropped
        {"UPDATE AAAAACW SET BalanceMoney = 80.5, NowDate = '2026-12-01', NowRate = 100 WHERE CardNo = 'V1'", false, nullptr},
        {"Update AAAAAFB Set Price = CASE WHEN Quantity <> 0 THEN SumTo/Quantity ELSE 0 END ", false, nullptr},
        {"UPDATE AAAAAFQ SET STATS = 1 WHERE [Order] = 90", true, nullptr},
        // everything else of the books
        {"UPDATE AAAAAEY SET Quantity = Quantity + 1", false, "AAAAAEY.Quantity (stock lots): written only by the server's methods"},
        {"INSERT INTO AAAAAEY (WareID, StockID, Quantity) VALUES ('W1', 'S1', 5)", false, "rows added to AAAAAEY"},
        {"DELETE FROM AAAAAEY", false, "rows removed from AAAAAEY"},
        {"TRUNCATE TABLE AAAAAEY", false, "rows removed from AAAAAEY"},
        {"UPDATE AAAAABW SET PayableSumTo = 99", false, "AAAAABW.PayableSumTo (partner balances)"},
        {"UPDATE AAAAABY SET ReceiveSumTo = 0, LongName = 'x' WHERE SelfID = 'P1'", false, "AAAAABY.ReceiveSumTo (partner balances)"},
        {"DELETE FROM AAAAABY WHERE SelfID = 'P1'", false, "rows removed from AAAAABY"},
        {"UPDATE AAAAAAN SET SumTo = 0", false, "AAAAAAN.SumTo (account journal)"},
        {"UPDATE AAAAAAC SET SumTo = 0", false, "AAAAAAC.SumTo (account balances)"},
        {"UPDATE AAAAABG SET Draft = 2 WHERE BillID = 1", false, "AAAAABG.Draft (bill states)"},
        {"UPDATE AAAAAAX SET ToQuantity = 5", false, "AAAAAAX.ToQuantity"},
        {"INSERT INTO AAAAAAX (BillID, WareID, Quantity, ToQuantity) VALUES (1, 'W1', 5, 5)", false, "rows added to AAAAAAX"},
        {"UPDATE AAAAACW SET IntegralIncSumTo = 1000 WHERE CardID = 7", false, "AAAAACW.IntegralIncSumTo (member cards)"},
        {"UPDATE AAAAACW SET PassWord = '' WHERE CardID = 7", false, "AAAAACW.PassWord (member cards)"},
        {"INSERT INTO AAAAABV (CardID, SaveSumTo) VALUES (7, 1000)", false, "rows added to AAAAABV (member card log)"},
        {"UPDATE AAAAACV SET \"Limit\" = '1111' WHERE PersonID = '00001'", false, "AAAAACV (operators and passwords)"},
        {"DELETE FROM AAAAAAM", false, "AAAAAAM (record rights)"},
        // a parameter that needs the system-settings right, and any other, changes by its method
        {"UPDATE AAAAAFH SET SubValue = '0' WHERE SubName = 'INIOVER'", true, "AAAAAFH.SubValue (system parameters)"},
        {"INSERT INTO AAAAAFH (SubName, SubValue) VALUES ('X', '1')", true, "rows added to AAAAAFH"},
        {"UPDATE AAAAACHN SET SUBVALUE = '1'", true, "AAAAACHN"},
        {"UPDATE AAAAAFQ SET STATS = 1 WHERE [Order] = 90", false, "AAAAAFQ (system options) changes only through the methods"},
        // the server's own tables
        {"DELETE FROM SRV_StockMove", false, "SRV_StockMove is the server's own table"},
        {"INSERT INTO SRV_PriceTrack (WareID) VALUES ('W1')", false, "SRV_PriceTrack is the server's own table"},
        // a batch with one refused statement leaves nothing of the others
        {"UPDATE AAAAABY SET LongName = 'changed' WHERE SelfID = 'P1'\r\nUPDATE AAAAAEY SET Quantity = 0", false, "AAAAAEY.Quantity"},
    };
    const QString before = ledger();
    ASSERT_FALSE(before.isEmpty());
    for (const WriteCase& c : cases) {
        ctx.systemConfig = c.optionsRight;
        const tsql::ExecResult r = run(QString::fromUtf8(c.sql));
        if (c.refusal) {
            EXPECT_EQ(r.code, -1) << c.sql;
            EXPECT_TRUE(r.error.contains(QString::fromUtf8(c.refusal))) << c.sql << "\n  error: " << r.error.toStdString();
        } else {
            EXPECT_EQ(r.code, 0) << c.sql << ": " << r.error.toStdString();
        }
        EXPECT_EQ(ledger(), before) << c.sql;
    }
    EXPECT_EQ(store::scalar(db->handle(), QStringLiteral("SELECT LongName FROM AAAAABY WHERE SelfID = 'P1'")).toString(),
              QStringLiteral("Partner"));
    EXPECT_EQ(store::scalar(db->handle(), QStringLiteral("SELECT NowRate FROM AAAAACW")).toInt(), 100);
    // the server's own statements are not the client's: nothing of the guard stays on the connection
    EXPECT_TRUE(db->exec(QStringLiteral("UPDATE AAAAAEY SET Quantity = Quantity")));
}

struct ReadCase {
    const char* sql;
    const char* refusal; // in the error; null: the rows come back
    const char* firstValue = nullptr; // of the first row, "NULL" for a null
};

TEST_F(TsqlGuard, ServerTablesVirtualTablesAndPasswordsAreOutOfReach)
{
    const ReadCase cases[] = {
        {"SELECT * FROM SRV_StockMove", "SRV_StockMove is the server's own table"},
        {"SELECT COUNT(*) FROM SRV_WorkLog", "SRV_WorkLog is the server's own table"},
        {"SELECT A.CardID FROM AAAAACW A WHERE EXISTS (SELECT 1 FROM SRV_PriceTrack)", "SRV_PriceTrack"},
        // SQLite's virtual tables, pragmas, attached files and extensions (some already refused by
        // the translator, which knows no such statement or table function)
        {"SELECT * FROM dbstat", "dbstat is not available to client SQL"},
        {"SELECT SUM(pgsize) FROM dbstat WHERE name = 'AAAAACV'", "dbstat is not available to client SQL"},
        {"SELECT sql FROM sqlite_stmt", ""},
        {"SELECT * FROM json_each('[1,2]')", ""},
        {"SELECT name FROM pragma_database_list", ""},
        {"SELECT * FROM pragma_table_info('AAAAACW')", ""},
        {"PRAGMA writable_schema = 1", ""},
        {"ATTACH DATABASE 'other.db' AS other", ""},
        {"SELECT load_extension('x')", ""},
        // password hashes of cards and operators read as NULL, also through the card views
        {"SELECT PassWord FROM AAAAACW WHERE CardID = 7", nullptr, "NULL"},
        {"SELECT [Password], CardNo FROM AAAACBD WHERE CardNo = 'V1'", nullptr, "NULL"},
        {"SELECT PassWord FROM AAAAACV WHERE PersonID = '00000'", nullptr, "NULL"},
        // the lines of every posted bill, through the server's view, stay readable
        {"SELECT COUNT(*) FROM <BILL_ALL>", nullptr, "1"},
        {"Select CardID From AAAACHV('00001') Where CardNo = 'V1'", nullptr, "7"},
        // the catalogue views list neither the server's tables nor SQLite's
        {"SELECT COUNT(*) FROM sysobjects WHERE name LIKE 'SRV%' OR name LIKE 'sqlite%'", nullptr, "0"},
        {"SELECT COUNT(*) FROM syscolumns c INNER JOIN sysobjects o ON o.id = c.id WHERE o.name LIKE 'SRV%'", nullptr, "0"},
        {"SELECT COUNT(*) FROM sysobjects WHERE name = 'AAAAACW'", nullptr, "1"},
    };
    for (const ReadCase& c : cases) {
        const tsql::ExecResult r = run(QString::fromUtf8(c.sql));
        if (c.refusal) {
            EXPECT_EQ(r.code, -1) << c.sql;
            EXPECT_TRUE(r.error.contains(QString::fromUtf8(c.refusal))) << c.sql << "\n  error: " << r.error.toStdString();
            continue;
        }
        ASSERT_EQ(r.code, 0) << c.sql << ": " << r.error.toStdString();
        ASSERT_FALSE(r.rows.rows.isEmpty()) << c.sql;
        const QVariant v = r.rows.rows.first().first();
        EXPECT_EQ(v.isNull() ? QStringLiteral("NULL") : v.toString(), QString::fromUtf8(c.firstValue)) << c.sql;
    }
    // a whole card row comes without its password
    const tsql::ExecResult card = run(QStringLiteral("SELECT A.* FROM AAAACBD A WHERE RTRIM(A.CardNO) = 'V1'"));
    ASSERT_EQ(card.code, 0) << card.error.toStdString();
    for (int i = 0; i < card.rows.fields.size(); ++i)
        if (card.rows.fields[i].name.compare(QLatin1String("PassWord"), Qt::CaseInsensitive) == 0)
            EXPECT_TRUE(card.rows.rows.first()[i].isNull());
}

TEST_F(TsqlGuard, TemporaryObjectsCannotStandInForTheBooks)
{
    const char* const texts[] = {
        "SELECT WareID, Quantity INTO #AAAAAEY FROM AAAAAFT",
        "CREATE TABLE #SRV_StockMove (ID int)",
    };
    for (const char* t : texts) {
        const tsql::ExecResult r = run(QString::fromUtf8(t));
        // either the name keeps its mark or the table is refused: no temporary AAAAAEY appears
        EXPECT_FALSE(store::scalar(db->handle(), QStringLiteral("SELECT 1 FROM sqlite_temp_master WHERE name IN ('AAAAAEY', 'SRV_StockMove')")).isValid())
            << t << " " << r.code << " " << r.error.toStdString();
    }
}

// The destructors a program runs at exit after that of the translator's statics: they take the
// memory those freed and fill it, so that a later use of the freed state fails at once.
struct ReuseFreedMemory {
    ~ReuseFreedMemory()
    {
        for (size_t n = 8; n <= 4096; n += 8)
            for (int k = 0; k < 4; ++k)
                std::memset(std::malloc(n), 0xA5, n); // kept until the process ends
    }
};

// Connections that close while the program exits, after the statics made while they were open,
// must not reach for the translator's state of the connections that is gone by then. The child
// runs this test alone, so that the first statement on a connection comes after the connections.
TEST(TsqlShutdown, ConnectionsClosedAtExitEndTheProgramCleanly)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            static QTemporaryDir dir;
            static std::vector<std::unique_ptr<store::Db>> dbs; // destroyed after what the statements make
            static ReuseFreedMemory reuse;
            tsql::Context ctx;
            ctx.userId = QStringLiteral("00000");
            for (int i = 0; i < 4; ++i) {
                QString err;
                dbs.push_back(store::Db::open(dir.filePath(QStringLiteral("x%1.db").arg(i)), &err));
                if (!dbs.back() || tsql::execute(*dbs.back(), QStringLiteral("SELECT 1"), ctx).code != 0)
                    std::exit(2);
            }
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
