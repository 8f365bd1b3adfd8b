// The lookups by code, barcode, mobile number or card number read an index, never a whole table:
// every statement the server runs for one lookup is caught as it runs and its plan asked of
// SQLite, so that a later change of a statement or an index cannot make a lookup a scan again.
// The due reminders' plan is held the same way, and so are the statements that pass over the
// posted bills.
#include "MethodsFixture.h"
#include "server/methods/MasterDataCommon.h"
#include "server/posting/Posting.h"

#include <QtCore/QDate>
#include <QtCore/QMutex>
#include <QtCore/QRegularExpression>
#include <QtCore/QStringList>

#include <sqlite3.h>

namespace {

// The statements every connection of the process runs, while a test catches them.
struct Caught {
    QMutex lock;
    QStringList sql;
    bool on = false;
};

Caught& caught()
{
    static Caught c;
    return c;
}

int traceStatement(unsigned, void*, void* stmt, void*)
{
    Caught& c = caught();
    QMutexLocker hold(&c.lock);
    if (c.on)
        if (const char* text = sqlite3_sql(static_cast<sqlite3_stmt*>(stmt)))
            c.sql.append(QString::fromUtf8(text));
    return 0;
}

int traceConnection(sqlite3* db, const char**, const struct sqlite3_api_routines*)
{
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT, traceStatement, nullptr);
    return SQLITE_OK;
}

class LookupPlans : public methodtest::SessionTest {
protected:
    void SetUp() override
    {
        // Every connection opened from now on reports its statements.
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(traceConnection));
        ASSERT_NO_FATAL_FAILURE(startServer(QStringLiteral("lp")));
        admin = login(QStringLiteral("00000"), QString());
        // The statements call the server's report functions: this connection knows them too, so
        // that it can give their plans.
        for (const auto& [name, args] : {std::pair<const char*, int>{"ycb_bill_in", 1}, std::pair<const char*, int>{"ycb_bill_money", 2},
                                   std::pair<const char*, int>{"ycb_bill_sum", 1}, std::pair<const char*, int>{"ycb_ledger_sum", 2}})
            ASSERT_EQ(sqlite3_create_function_v2(db->handle(), name, args, SQLITE_UTF8, nullptr,
                                                 [](sqlite3_context* ctx, int, sqlite3_value**) { sqlite3_result_int(ctx, 0); }, nullptr,
                                                 nullptr, nullptr),
                      SQLITE_OK);
        for (const char* sql : {
                 "INSERT INTO AAAAAFT(SelfID, ParentID, CodeName, LongName, BarCode, NodeSum, NodeIndex) VALUES"
                 "('0000100001', '00001', 'W1', '矿泉水', '6901', 0, 2), ('0000100002', '00001', 'W2', '螺丝', ' 6902 ', 0, 2), "
                 "('0000100003', '00001', 'W3', '扳手', '6903  ', 0, 2)",
                 "INSERT INTO AAAAAFV(MultiMode, WareID, UnitID, CodeName, BarCode) VALUES(2, '0000100001', '', 'ALT1', '7901')",
                 "INSERT INTO AAAAABY(SelfID, ParentID, CodeName, LongName, MovePhone, NodeSum, NodeIndex) VALUES"
                 "('0000100001', '00001', 'U1', '客户一', '13900000001', 0, 2)",
                 "INSERT INTO AAAABZI(SelfID, ParentID, CodeName, LongName, Movephone, NodeSum, NodeIndex) VALUES"
                 "('00001', '00000', '京A00001', '京A00001', '13900000002', 0, 1)",
                 "INSERT INTO AAAAACZ(MemberTypeID, MemberTypeName, Discount, IsSaveCard) VALUES(1, '储值卡', 100, 1)",
                 "INSERT INTO AAAAACW(CardID, MemberTypeID, CardNo, CardState, ClientID, BalanceMoney, PassWord) VALUES"
                 "(1, 1, 'V000001', 0, '0000100001', 0, ''), (2, 1, 'V000002  ', 0, '0000100001', 0, ''), "
                 "(3, 1, 'V000003', 0, '0000100001', 0, '')",
             }) {
            QString error;
            ASSERT_TRUE(db->exec(QString::fromUtf8(sql), &error)) << error.toStdString();
        }
    }
    void TearDown() override
    {
        QMutexLocker hold(&caught().lock);
        caught().on = false;
        caught().sql.clear();
    }

    // The statements `call` runs.
    static QStringList statementsOf(const std::function<void()>& call)
    {
        {
            QMutexLocker hold(&caught().lock);
            caught().sql.clear();
            caught().on = true;
        }
        call();
        QMutexLocker hold(&caught().lock);
        caught().on = false;
        return caught().sql;
    }

    // The plan rows of each statement that holds `text`.
    QList<QStringList> plansOf(const QStringList& statements, const char* text)
    {
        QList<QStringList> out;
        for (const QString& sql : statements) {
            if (!sql.contains(QLatin1String(text)))
                continue;
            store::Stmt plan(db->handle(), QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
            QStringList rows;
            if (!plan.ok())
                rows << plan.error();
            while (plan.step())
                rows << plan.text(3);
            out << rows;
        }
        return out;
    }

    // What `call` reads of `tables`, each statement with its plan's rows that read one of them
    // whole (table or index); empty when every one searches.
    QStringList scansOf(const std::function<void()>& call, const QStringList& tables)
    {
        const QStringList statements = statementsOf(call);
        const QRegularExpression reads(QStringLiteral("\\b(%1)\\b").arg(tables.join(u'|')));
        const QRegularExpression aliases(QStringLiteral("\\b(%1)\\s+(?:AS\\s+)?(\\w+)").arg(tables.join(u'|')));
        static const QStringList keywords = QStringLiteral("WHERE JOIN LEFT INNER CROSS ON GROUP ORDER UNION LIMIT SET NOT").split(u' ');
        QStringList out;
        int looked = 0;
        for (const QString& sql : statements) {
            if (!reads.match(sql).hasMatch() || !sql.trimmed().startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive))
                continue;
            ++looked;
            store::Stmt plan(db->handle(), QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
            if (!plan.ok()) {
                out << sql + QStringLiteral(": ") + plan.error();
                continue;
            }
            // The plan names a table by its alias where it has one.
            QStringList names = tables;
            QRegularExpressionMatchIterator alias = aliases.globalMatch(sql);
            while (alias.hasNext())
                if (const QString a = alias.next().captured(2); !keywords.contains(a.toUpper()))
                    names << a;
            QStringList scans;
            while (plan.step()) {
                const QString row = plan.text(3);
                if (row.startsWith(QLatin1String("SCAN ")) && names.contains(row.section(u' ', 1, 1)))
                    scans << row;
            }
            if (!scans.isEmpty())
                out << sql + QStringLiteral("\n    ") + scans.join(QStringLiteral("\n    "));
        }
        if (looked == 0)
            out << QStringLiteral("no statement read %1").arg(tables.join(QStringLiteral(", ")));
        return out;
    }

    std::unique_ptr<wire::Channel> admin;
};

TEST_F(LookupPlans, EachLookupOfGoodsPartnersCardsAndPlatesSearchesAnIndex)
{
    const QString goods = QStringLiteral("AAAAAFT AAAAAFV AAAAAEW AAAAAEY"), cards = QStringLiteral("AAAAACW");
    const QString none;
    const struct {
        const char* what;
        QString tables; // the tables the lookup reads, by a blank apart
        int disp; // 0: by name
        const char* name;
        QVariantList args;
        qint64 result;
    } cases[] = {
        // The bill row's and the till's goods lookup: the goods' code, barcode, an extra code,
        // and a code that is none of them (serial and batch numbers then).
        {"goods by code", goods, 1327, "", {none, none, QStringLiteral("QX"), 1, none, QStringLiteral("W1"), 0}, 1},
        {"goods by barcode", goods, 1327, "", {none, none, QStringLiteral("QX"), 1, none, QStringLiteral("6901"), 0}, 1},
        {"goods by extra barcode", goods, 1327, "", {none, none, QStringLiteral("QX"), 1, none, QStringLiteral("7901"), 0}, 1},
        {"goods by no code", goods, 1327, "", {none, none, QStringLiteral("QX"), 1, none, QStringLiteral("nothing"), 0}, -2},
        // A record typed into a bill's field: by code, barcode or mobile number.
        {"goods typed", QStringLiteral("AAAAAFT"), 1081, "", {none, none, QStringLiteral("AAAAAFT"), QStringLiteral("1"), QStringLiteral("6901"), 0, none, 0}, 1},
        {"partner typed", QStringLiteral("AAAAABY"), 1081, "",
         {none, none, QStringLiteral("AAAAABY"), QStringLiteral("1"), QStringLiteral("13900000001"), 0, none, 0}, 1},
        {"employee typed", QStringLiteral("AAAAADG"), 1081, "", {none, none, QStringLiteral("AAAAADG"), QStringLiteral("1"), QStringLiteral("E1"), 0, none, 0}, 0},
        // The repair desk's car by the plate typed.
        {"plate in the car list", QStringLiteral("AAAABZI"), 10000, "",
         {none, none, QStringLiteral("Y"), 0, 1, QStringLiteral(" And A.LongName = '京A00001'"), 0}, 0},
        // A member card by its number: the till's password check and change, the card editor's
        // stop and recycling, the repair desk's free items.
        {"card password", cards, 0, "SrvCheckMemberCardPassword", {QStringLiteral("V000001"), none, 0}, 0},
        {"card password change", cards, 0, "SrvChangeMemberCardPassword", {QStringLiteral("V000002"), none, QStringLiteral("12"), 0}, 0},
        {"card free items", cards, 10208, "", {none, none, QStringLiteral("V000001"), 0}, 0},
        {"card recycled", cards, 0, "SrvRecycleMemberCard", {none, none, QStringLiteral("V000001"), 0}, 0},
        {"card stopped", cards, 0, "SrvLockMemberCard", {QStringLiteral("V000003"), 0}, 0},
    };
    for (const auto& c : cases) {
        qint64 result = -999;
        const QStringList scans = scansOf(
            [&] { result = code(c.disp ? call(*admin, c.disp, c.args) : named(*admin, QString::fromLatin1(c.name), c.args)); },
            c.tables.split(u' '));
        EXPECT_EQ(result, c.result) << c.what;
        EXPECT_TRUE(scans.isEmpty()) << c.what << ":\n" << scans.join(u'\n').toStdString();
    }
}

// The workshop lists that look the orders' other rows up read them once for the whole list: a
// subquery per row read them again for every row (the due reminders every line of the plan's
// item for each plan; the orders without a claim every claim for each bill).
TEST_F(LookupPlans, TheWorkshopListsReadOtherRowsOnceForTheWholeList)
{
    const QString none;
    const struct {
        const char* what;
        int disp;
        QVariantList args;
        const char* reads; // a text only the list's statement has
    } cases[] = {
        {"due reminders", 10162, {none, none, 0, 0, none, 5, 0}, "AAAABZQ P"},
        {"orders without an insurance claim", 10178, {none, none, QStringLiteral("B"), none, none, none, none, none, 0, 0}, "AAAABYW CY"},
        {"orders without a warranty claim", 10178, {none, none, QStringLiteral("S"), none, none, none, none, none, 0, 0}, "AAAABYW CY"},
    };
    for (const auto& c : cases) {
        qint64 result = -999;
        const QStringList statements = statementsOf([&] { result = code(call(*admin, c.disp, c.args)); });
        EXPECT_EQ(result, 0) << c.what;
        int looked = 0;
        for (const QString& sql : statements) {
            if (!sql.contains(QLatin1String(c.reads)))
                continue;
            ++looked;
            store::Stmt plan(db->handle(), QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
            ASSERT_TRUE(plan.ok()) << c.what << ": " << plan.error().toStdString();
            while (plan.step())
                EXPECT_FALSE(plan.text(3).contains(QLatin1String("CORRELATED"))) << c.what << ": " << plan.text(3).toStdString();
        }
        EXPECT_EQ(looked, 1) << c.what;
    }
}

// The due reminders read the live orders once for both the cars' last visits and their items'
// last days: walked once for each, every order's wide bill and order rows were read twice.
TEST_F(LookupPlans, TheDueRemindersReadTheOrdersOnce)
{
    const QString none;
    qint64 result = -999;
    const QList<QStringList> plans =
        plansOf(statementsOf([&] { result = code(call(*admin, 10162, {none, none, 0, 0, none, 5, 0})); }), "AAAABZQ P");
    EXPECT_EQ(result, 0);
    ASSERT_EQ(plans.size(), 1);
    for (const char* alias : {"B", "Y"}) {
        const QRegularExpression reads(QStringLiteral("^(SCAN|SEARCH) %1 ").arg(QLatin1String(alias)));
        const QStringList rows = plans[0].filter(reads);
        EXPECT_EQ(rows.size(), 1) << alias << ":\n" << rows.join(u'\n').toStdString();
    }
}

// The employee receivable reports read the receivable lines from the account's index alone:
// without the employee in it, every line's wide row was read again for the employee.
TEST_F(LookupPlans, TheEmployeeReceivablesReadTheLinesFromTheAccountIndexAlone)
{
    const QString none, from = QStringLiteral("2026-01-01"), to = QStringLiteral("2026-12-31");
    const struct {
        const char* what;
        int disp;
        QVariantList args;
        qint64 result;
    } cases[] = {
        {"totals per employee", 1118, {none, none, QStringLiteral("00000"), from, to, 0}, 0},
        {"one employee's partners", 1121, {none, none, QStringLiteral("00001"), from, to, 0}, -2},
    };
    for (const auto& c : cases) {
        qint64 result = -999;
        const QList<QStringList> plans = plansOf(statementsOf([&] { result = code(call(*admin, c.disp, c.args)); }), "X.PersonID");
        EXPECT_EQ(result, c.result) << c.what;
        ASSERT_EQ(plans.size(), 1) << c.what;
        const QStringList lines = plans[0].filter(QRegularExpression(QStringLiteral("^(SCAN|SEARCH) L ")));
        ASSERT_EQ(lines.size(), 1) << c.what << ":\n" << plans[0].join(u'\n').toStdString();
        EXPECT_TRUE(lines[0].contains(QLatin1String("COVERING INDEX"))) << c.what << ": " << lines[0].toStdString();
    }
}

// The repair item counts read the repair bills first and each bill's lines by the bill: led by
// the lines, every line sought its bill among all the bills of the set.
TEST_F(LookupPlans, TheRepairItemCountsReadEachBillsLinesByTheBill)
{
    const QString none;
    for (const int type : {0, 1, 3}) {
        qint64 result = -999;
        const QList<QStringList> plans =
            plansOf(statementsOf([&] { result = code(call(*admin, 10201, {none, none, type, none, none, 0})); }), "AS Lines");
        EXPECT_EQ(result, 0) << type;
        ASSERT_EQ(plans.size(), 1) << type;
        const QStringList lines = plans[0].filter(QRegularExpression(QStringLiteral("^(SCAN|SEARCH) L ")));
        ASSERT_EQ(lines.size(), 1) << type << ":\n" << plans[0].join(u'\n').toStdString();
        EXPECT_TRUE(lines[0].startsWith(QLatin1String("SEARCH L ")) && lines[0].contains(QLatin1String("BillID=?")))
            << type << ": " << lines[0].toStdString();
    }
}

// The expenses per employee and per account add each key's lines up as they are read: grouped
// by the statement, every line of the expense branch was sorted first.
TEST_F(LookupPlans, TheExpenseStatisticsSortNoLines)
{
    const QString none, flat = QStringLiteral("FLAT");
    const struct {
        const char* what;
        QVariantList args;
    } cases[] = {
        {"per employee", {none, none, QStringLiteral("EMP"), none, QStringLiteral("2026-01-01"), QStringLiteral("2026-12-31"), none, flat, 0}},
        {"per account", {none, none, QStringLiteral("FEE"), none, none, none, none, flat, 0}},
    };
    for (const auto& c : cases) {
        qint64 result = -999;
        const QList<QStringList> plans =
            plansOf(statementsOf([&] { result = code(call(*admin, 1178, c.args)); }), "FROM AAAAAAN L WHERE");
        EXPECT_GE(result, 0) << c.what;
        ASSERT_EQ(plans.size(), 1) << c.what;
        EXPECT_TRUE(plans[0].filter(QStringLiteral("TEMP B-TREE")).isEmpty()) << c.what << ":\n" << plans[0].join(u'\n').toStdString();
    }
}

// The money reports look up each selected line's bill by its key to see whether it is posted (or a
// red copy, or the partner's or warehouse's): a list of the bills that qualify was built from every
// bill of the books for each statement, whatever the period.
TEST_F(LookupPlans, TheMoneyReportsSeekEachLinesBillByItsKey)
{
    const QString none, from = QStringLiteral("2026-01-01"), to = QStringLiteral("2026-12-31"), all = QStringLiteral("00000");
    const struct {
        const char* what;
        int disp;
        QVariantList args;
    } cases[] = {
        {"collections per partner", 1117, {none, none, all, from, to, QStringLiteral("B"), 0}},
        {"collections per employee", 1117, {none, none, all, from, to, QStringLiteral("E"), 0}},
        {"receivables per employee", 1118, {none, none, all, from, to, 0}},
        {"an employee's receivables", 1121, {none, none, QStringLiteral("00001"), from, to, 0}},
        {"an employee's collections", 1184, {none, none, QStringLiteral("00001"), from, to, 0}},
        {"cash daily report", 1180, {none, none, QStringLiteral("R"), QStringLiteral("00001"), 0.0, 0.0, from, to, none, 0}},
        {"receipts of a partner and warehouse", 30035, {none, none, QStringLiteral("S"), from, to, QStringLiteral("00001"), none,
                                                        QStringLiteral("00001"), none, QStringLiteral("All"), 0}},
        {"payments", 30035, {none, none, QStringLiteral("F"), from, to, none, none, none, none, QStringLiteral("nored"), 0}},
        {"expenses per employee", 1178, {none, none, QStringLiteral("EMP"), none, from, to, none, QStringLiteral("FLAT"), 0}},
    };
    for (const auto& c : cases) {
        const QList<QStringList> plans = plansOf(statementsOf([&] { call(*admin, c.disp, c.args); }), "FROM AAAAAAN L");
        ASSERT_FALSE(plans.isEmpty()) << c.what;
        for (const QStringList& plan : plans) {
            const QStringList bills = plan.filter(QRegularExpression(QStringLiteral("^(SCAN|SEARCH) (AAAAABG|AAAAABK|PB)\\b")));
            EXPECT_FALSE(bills.isEmpty()) << c.what << ":\n" << plan.join(u'\n').toStdString();
            for (const QString& row : bills)
                EXPECT_TRUE(row.contains(QLatin1String("INTEGER PRIMARY KEY"))) << c.what << ": " << row.toStdString();
        }
    }
}

// The department table reads its accounts' lines by the account index and each line's bill by its
// key: a test on the account's first characters read the whole journal, and the posted bills were
// all read into a set for each opening.
TEST_F(LookupPlans, TheDepartmentTableReadsItsAccountsLinesAndTheirBillsByKey)
{
    const QString none;
    const QList<QStringList> plans = plansOf(statementsOf([&] {
                                                 named(*admin, QStringLiteral("SrvDepartmentTable"),
                                                       {none, QStringLiteral("O"), QStringLiteral("00004"), QStringLiteral("00001"),
                                                        QStringLiteral("2026-01-01"), QStringLiteral("2026-12-31"), QStringLiteral("00000"), 0});
                                             }),
                                             "AAAAAAN L");
    ASSERT_EQ(plans.size(), 1);
    const QString plan = plans[0].join(u'\n');
    EXPECT_TRUE(plans[0].filter(QRegularExpression(QStringLiteral("^SEARCH L USING .*INDEX .*\\(AccountID>\\? AND AccountID<\\?\\)"))).size() == 2)
        << plan.toStdString();
    EXPECT_TRUE(plans[0].filter(QRegularExpression(QStringLiteral("^SCAN "))).isEmpty()) << plan.toStdString();
}

// The settled goods lines are read from the settlement links, each line by its key: read through
// the bills of the period, every bill was matched against every link.
TEST_F(LookupPlans, TheSettledGoodsLinesAreReadFromTheirLinks)
{
    const QString none;
    qint64 result = -999;
    const QStringList statements = statementsOf([&] {
        result = code(call(*admin, 30019, {none, none, QStringLiteral("%"), 0, none, 0, 0, QStringLiteral("2026-01-01"),
                                           QStringLiteral("2026-12-31"), 0, QStringLiteral("M"), 0}));
    });
    EXPECT_EQ(result, 0);
    int looked = 0;
    for (const QString& sql : statements) {
        if (!sql.contains(QLatin1String("AS \"JieSumTo\"")))
            continue;
        ++looked;
        store::Stmt plan(db->handle(), QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
        ASSERT_TRUE(plan.ok()) << plan.error().toStdString();
        int lines = 0;
        while (plan.step())
            if (const QString row = plan.text(3); row.contains(QLatin1String(" L "))) {
                ++lines;
                EXPECT_TRUE(row.startsWith(QLatin1String("SEARCH L USING INTEGER PRIMARY KEY"))) << row.toStdString();
            }
        EXPECT_EQ(lines, 2); // the sales and the purchase lines
    }
    EXPECT_EQ(looked, 1);
}

// The barcode lookups read the trimmed index, yet match as before: the code typed is trimmed, a
// barcode stored with blanks around it is not the code.
TEST_F(LookupPlans, ABarcodeStoredWithBlanksMatchesAsBefore)
{
    const struct {
        const char* code;
        qint64 ware, typed;
    } cases[] = {
        {"6901", 1, 1},
        {" 6901 ", 1, 1},
        {"6902", -2, 0}, // stored " 6902 "
        {"6903", -2, 0}, // stored "6903  "
    };
    for (const auto& c : cases) {
        EXPECT_EQ(code(call(*admin, 1327, {QString(), QString(), QStringLiteral("QX"), 1, QString(), QLatin1String(c.code), 0})), c.ware)
            << c.code;
        EXPECT_EQ(code(call(*admin, 1081, {QString(), QString(), QStringLiteral("AAAAAFT"), QStringLiteral("1"), QLatin1String(c.code), 0,
                                          QString(), 0})),
                  c.typed)
            << c.code;
    }
}

} // namespace

namespace {

// The plan rows of `sql` on `db`, one text a row.
QStringList planOf(sqlite3* db, const QString& sql)
{
    store::Stmt plan(db, QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
    QStringList rows;
    while (plan.step())
        rows << plan.text(3);
    if (!plan.ok())
        rows << plan.error();
    return rows;
}

} // namespace

// A reworked order's earlier release is looked for among the car's own orders, by the car's
// number and release day: through the bills it read every posted bill for each order.
TEST_F(LookupPlans, TheReworkAssayLooksForTheCarsEarlierReleaseByTheCar)
{
    const QString none;
    int looked = 0;
    for (const qint64 merge : {0, 1}) {
        const QStringList statements = statementsOf([&] {
            call(*admin, 10146, {none, none, QStringLiteral("2026-01-01"), QStringLiteral("2026-12-31"), none, 0, merge, 0});
        });
        for (const QString& sql : statements) {
            if (!sql.contains(QLatin1String("AAAABYW PY")))
                continue;
            ++looked;
            const QStringList plan = planOf(db->handle(), sql);
            const QString text = plan.join(u'\n');
            EXPECT_TRUE(plan.contains(QStringLiteral("SEARCH PY USING INDEX ix_AAAABYW_CarNoOut (<expr>=? AND OutDate>? AND OutDate<?)")))
                << text.toStdString();
            EXPECT_TRUE(plan.contains(QStringLiteral("SEARCH PB USING INTEGER PRIMARY KEY (rowid=?)"))) << text.toStdString();
            EXPECT_FALSE(text.contains(QLatin1String("StageID"))) << text.toStdString();
        }
    }
    EXPECT_EQ(looked, 2);
}

// Every posted bill has no StageID, so "StageID IS NULL" is no search: the staging indexes hold
// the staged bills alone and serve no statement that asks for the posted ones, the statements
// of the reports over the whole year among them.
TEST_F(LookupPlans, NoStatementReadsThePostedBillsThroughTheStagingIndex)
{
    const QString none;
    QStringList statements;
    for (const char* table : {"AAAAABG", "AAAAABJ", "AAAAABK"})
        statements << QStringLiteral("SELECT COUNT(*) FROM %1 WHERE StageID IS NULL").arg(QLatin1String(table))
                   << QStringLiteral("SELECT BillID FROM %1 WHERE StageID IS NULL AND BillType = 115 ORDER BY BillID").arg(QLatin1String(table));
    statements << statementsOf([&] {
        call(*admin, 10146, {none, none, QStringLiteral("2026-01-01"), QStringLiteral("2026-12-31"), none, 0, 0, 0});
        call(*admin, 10145, {none, none, 0, QStringLiteral("2026-01-01"), QStringLiteral("2026-12-31"), 0});
    });
    int looked = 0;
    for (const QString& sql : statements) {
        const bool reads = sql.trimmed().startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive)
                           || sql.trimmed().startsWith(QLatin1String("WITH"), Qt::CaseInsensitive);
        if (!reads || !sql.contains(QLatin1String("StageID IS NULL")))
            continue;
        ++looked;
        const QString plan = planOf(db->handle(), sql).join(u'\n');
        EXPECT_FALSE(plan.contains(QLatin1String("_StageID"))) << sql.toStdString() << "\n" << plan.toStdString();
    }
    EXPECT_GE(looked, 8);
    // A staged bill is still found by its index.
    EXPECT_TRUE(planOf(db->handle(), QStringLiteral("SELECT BillID FROM AAAAABG WHERE StageID = 5"))
                    .join(u'\n')
                    .contains(QLatin1String("ix_AAAAABG_StageID")));
}

// The first screen of a year's purchase lines by goods: the lines counted from their covering
// index with each bill tested once, the first rows chosen along the goods index with only each
// goods' own lines sorted, and only those rows joined to their names.
TEST_F(LookupPlans, TheFirstScreenOfTheGoodsPurchaseLinesReadsAlongTheGoodsIndex)
{
    const QString day = QDate::currentDate().toString(Qt::ISODate);
    for (const QString& sql : {
             QStringLiteral("INSERT INTO AAAAABG(BillID, BillType, Draft, Number, Date) VALUES(901, 112, 2, 'JH-1', '%1'), "
                            "(902, 112, 2, 'JH-2', '%1')").arg(day),
             QStringLiteral("INSERT INTO AAAAAAP(BillID, BillType, Date, WareID, StockID, Orientation, Quantity, SumTo) VALUES"
                            "(901, 112, '%1', '0000100002', '00001', 1001, 1, 2), (901, 112, '%1', '0000100001', '00001', 1001, 3, 4), "
                            "(902, 112, '%1', '0000100001', '00001', 1001, 5, 6)").arg(day),
         }) {
        QString error;
        ASSERT_TRUE(db->exec(sql, &error)) << error.toStdString();
    }
    qint64 groups = -1;
    const QStringList statements = statementsOf([&] {
        const wire::Reply r = call(*admin, 1273, {QStringLiteral("00000"), QString(), 0, QString(), QStringLiteral("0"), day, day, QString(),
                                                  QString(), QString(), QString(), 0, QString(), QString(), QString(), 1, 0, 0});
        groups = r.args.value(16).toLongLong();
    });
    EXPECT_EQ(groups, 2);
    int looked = 0;
    for (const QString& sql : statements) {
        const QString plan = planOf(db->handle(), sql).join(u'\n');
        if (sql.contains(QLatin1String("LineRow"))) {
            ++looked;
            EXPECT_TRUE(plan.contains(QLatin1String("SCAN L USING INDEX ix_AAAAAAP_WareStock"))) << plan.toStdString();
            EXPECT_TRUE(plan.contains(QLatin1String("USE TEMP B-TREE FOR RIGHT PART OF ORDER BY"))) << plan.toStdString();
            EXPECT_TRUE(plan.contains(QLatin1String("SEARCH L USING INTEGER PRIMARY KEY"))) << plan.toStdString();
            EXPECT_FALSE(plan.contains(QLatin1String("SCAN g")) || plan.contains(QLatin1String("SCAN p"))) << plan.toStdString();
        } else if (sql.startsWith(QLatin1String("SELECT L.BillID, L.Orientation = 1001, L.WareID FROM AAAAAAP L"))) {
            ++looked;
            EXPECT_TRUE(plan.startsWith(QLatin1String("SEARCH L USING COVERING INDEX ix_AAAAAAP_")) && !plan.contains(u'\n'))
                << plan.toStdString();
        }
    }
    EXPECT_EQ(looked, 2) << statements.join(u'\n').toStdString();
}

// The bills' money lines (paid on the bill, discount, carriage) that the settlement by bill and
// the sales bill statistics sum per bill are read from the index of those lines alone, in the
// first rows and in the whole list's pass: through the bill's journal index every line of every
// bill was read for the few of them.
TEST_F(LookupPlans, TheBillsMoneyLinesAreReadWithoutTheirOtherJournalLines)
{
    const QString day = QDate::currentDate().toString(Qt::ISODate);
    for (const QString& sql : {
             QStringLiteral("INSERT INTO AAAAABG(BillID, BillType, Draft, Number, Date, SumTo) VALUES(911, 115, 2, 'XS-1', '%1', 30), "
                            "(912, 115, 2, 'XS-2', '%1', 40)").arg(day),
             QStringLiteral("INSERT INTO AAAAAAN(BillID, BillType, Date, Orientation, SumTo) VALUES(911, 115, '%1', 1011, 5), "
                            "(911, 115, '%1', 1010, 25), (911, 115, '%1', 1001, 30), (912, 115, '%1', 1001, 40)").arg(day),
         }) {
        QString error;
        ASSERT_TRUE(db->exec(sql, &error)) << error.toStdString();
    }
    const QString none;
    const int year = QDate::currentDate().year(), month = QDate::currentDate().month();
    const QVariantList goodsSales{none, none, 1, QString::number(year), QStringLiteral("Y"), year, month, none, none, none, none, 0};
    QVariantList goodsSalesOfDay = goodsSales;
    goodsSalesOfDay[3] = day;
    goodsSalesOfDay[4] = QStringLiteral("D");
    const struct {
        const char* what;
        int method;
        QVariantList args;
        const char* statement; // text of each statement that reads the money lines
        int statements;
        const char* alias;  // of the journal there
        int reads;          // of the money lines in each
        const char* read;   // the plan's row of each read
    } cases[] = {
        // The discount and carriage of the first rows by bill; the whole list's from one pass over
        // their lines, not a look-up of each for every bill.
        {"settlement by bill", 1159, {none, none, none, none, day, day, 0, 0, 0, QStringLiteral("M"), 1, QVariant(), 0}, "J.Orientation = 1011", 1,
         "J", 2, "SEARCH J USING COVERING INDEX ix_AAAAAAN_BillMoneyLines (BillID=? AND Orientation=?)"},
        {"settlement by bill, whole list", 1159, {none, none, none, none, day, day, 0, 0, 0, QStringLiteral("M"), 1, QVariant(), 0},
         "Orientation IN (1011, 1014)", 1, "AAAAAAN", 1, "SCAN AAAAAAN USING COVERING INDEX ix_AAAAAAN_BillMoneyLines"},
        // A bill's money lines of the three kinds with one seek.
        {"sales bill statistics", 1301, {none, none, none, day, day, 1, 0}, "J.Orientation IN (1010, 1011, 1014)", 2, "J", 1,
         "SEARCH J USING COVERING INDEX ix_AAAAAAN_BillMoneyLines (BillID=? AND Orientation>? AND Orientation<?) LEFT-JOIN"},
        // The money received on each bill, and for the day's bills its cash part too (the day's
        // rows name each twice).
        {"goods sales of the year", 1192, goodsSales, "N.Orientation = 1010", 1, "N", 1,
         "SEARCH N USING COVERING INDEX ix_AAAAAAN_BillMoneyLines (BillID=? AND Orientation=?)"},
        {"goods sales of the day", 1192, goodsSalesOfDay, "N.Orientation = 1010", 1, "N", 4,
         "SEARCH N USING COVERING INDEX ix_AAAAAAN_BillMoneyLines (BillID=? AND Orientation=?)"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        qint64 result = -999;
        const QList<QStringList> plans = plansOf(statementsOf([&] { result = code(call(*admin, k.method, k.args)); }), k.statement);
        EXPECT_GE(result, 0);
        EXPECT_EQ(plans.size(), k.statements);
        for (const QStringList& plan : plans) {
            const QStringList lines = plan.filter(QRegularExpression(QStringLiteral("\\b%1\\b").arg(QLatin1String(k.alias))));
            EXPECT_EQ(lines.size(), k.reads) << plan.join(u'\n').toStdString();
            for (const QString& line : lines)
                EXPECT_EQ(line.toStdString(), k.read) << plan.join(u'\n').toStdString();
        }
    }
}

// The commission and the car-wash staff's washes share each repair item among its workers: the
// share is counted on the item's own row, so that the workers' rows of a year's items are not
// sorted by item (one sort a worker, merged) before they are added up per employee.
TEST_F(LookupPlans, TheWorkersSharesAreCountedWithoutSortingTheirItems)
{
    const QString none;
    const QStringList statements = statementsOf([&] {
        call(*admin, 10194, {none, none, QStringLiteral("S"), 0, none, none, none, none, 0});
        call(*admin, 10188, {none, none, none, none, none, 0});
    });
    int looked = 0;
    for (const QString& sql : statements) {
        if (!sql.contains(QLatin1String("L0 AS MATERIALIZED")))
            continue;
        ++looked;
        const QStringList plan = planOf(db->handle(), sql);
        const QString text = plan.join(u'\n');
        EXPECT_FALSE(text.contains(QLatin1String("MERGE"))) << text.toStdString();
        // The last sort orders the employees' rows.
        EXPECT_EQ(plan.filter(QStringLiteral("USE TEMP B-TREE FOR ORDER BY")).size(), 1) << text.toStdString();
    }
    EXPECT_EQ(looked, 2);
}

// The profit list's first rows read the costs of their own orders' parts and additional items,
// each order's lines by the order: not every line of the year, grouped, for a few orders.
TEST_F(LookupPlans, TheProfitListsFirstRowsReadTheCostsOfTheirOwnOrders)
{
    const QString none;
    const QStringList statements = statementsOf(
        [&] { call(*admin, 10195, {none, none, none, none, none, none, 0, none, none, none, 30, 0, 0}); });
    int looked = 0;
    for (const QString& sql : statements) {
        if (!sql.contains(QLatin1String("AS PartsCost")))
            continue;
        ++looked;
        const QString plan = planOf(db->handle(), sql).join(u'\n');
        EXPECT_TRUE(plan.contains(QLatin1String("SEARCH AAAABYC USING COVERING INDEX ix_AAAABYC_PayerSums (BillID=?)"))) << plan.toStdString();
        EXPECT_TRUE(plan.contains(QLatin1String("SEARCH AAAABYG USING INDEX ix_AAAABYG_BillID (BillID=?)"))) << plan.toStdString();
        EXPECT_FALSE(plan.contains(QLatin1String("SCAN AAAABY"))) << plan.toStdString();
    }
    EXPECT_EQ(looked, 1);
}

// The money reports and the monthly books read the posted bills of their period from the bills'
// small indexes, and the account statements the few bills not posted or undated from theirs:
// each of them read every bill of both families, whatever the period.
TEST_F(LookupPlans, TheMoneyReportsReadThePostedBillsFromTheirIndexes)
{
    const QString none, from = QStringLiteral("2026-01-01"), to = QStringLiteral("2026-12-31"), all = QStringLiteral("00000");
    const QString company = QStringLiteral("00001");
    const struct {
        const char* what;
        int disp;
        QVariantList args;
    } cases[] = {
        {"collections per partner", 1117, {none, none, all, from, to, QStringLiteral("B"), 0}},
        {"receivables per employee", 1118, {none, none, all, from, to, 0}},
        {"cash daily report", 1180, {none, none, QStringLiteral("R"), QStringLiteral("00001"), 0.0, 0.0, from, to, none, 0}},
        {"receipts", 30035, {none, none, QStringLiteral("S"), from, to, none, none, none, none, QStringLiteral("All"), 0}},
        {"expenses per employee", 1178, {none, none, QStringLiteral("EMP"), none, from, to, none, QStringLiteral("FLAT"), 0}},
        {"expenses per account", 1178, {none, none, QStringLiteral("FEE"), none, none, none, none, QStringLiteral("FLAT"), 0}},
        {"expenses per month", 1179, {none, none, QStringLiteral("YEAR"), all, none, none, 2026, 0}},
        {"monthly books of a company", 1115, {none, company, 2026, 0}},
        {"balance sheet of a period", 1104, {none, company, QStringLiteral("B"), 5, none, 2026, 1, 0, 0, from, to, 0}},
    };
    const QRegularExpression bills(QStringLiteral("\\b(AAAAABG|AAAAABK)\\s+(?:AS\\s+)?(\\w+)"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        qint64 result = -999;
        const QStringList statements = statementsOf([&] { result = code(call(*admin, c.disp, c.args)); });
        EXPECT_GE(result, 0);
        int byIndex = 0;
        for (const QString& sql : statements) {
            if (!sql.trimmed().startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive) || !sql.contains(QRegularExpression(QStringLiteral("AAAAABG|AAAAABK"))))
                continue;
            QStringList names{QStringLiteral("AAAAABG"), QStringLiteral("AAAAABK")};
            for (QRegularExpressionMatchIterator m = bills.globalMatch(sql); m.hasNext();)
                names << m.next().captured(2);
            store::Stmt plan(db->handle(), QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
            ASSERT_TRUE(plan.ok()) << plan.error().toStdString();
            while (plan.step()) {
                const QString row = plan.text(3);
                if (!row.startsWith(QLatin1String("SCAN ")) && !row.startsWith(QLatin1String("SEARCH ")))
                    continue;
                if (!names.contains(row.section(u' ', 1, 1)))
                    continue;
                // Bills sought, or the few unposted ones read whole from their index.
                const bool small = row.contains(QRegularExpression(QStringLiteral("COVERING INDEX ix_AAAAAB[GK]_(PostedDate|Unposted)\\b")));
                EXPECT_TRUE(row.startsWith(QLatin1String("SEARCH ")) || (small && row.contains(QLatin1String("_Unposted"))))
                    << sql.toStdString() << "\n    " << row.toStdString();
                byIndex += small;
            }
        }
        EXPECT_GT(byIndex, 0) << "no statement read the bills from their indexes";
    }
}

// The due reminders' first screen reads the open plans in their first order from the plan day's
// index and stops after its rows, and reads the orders of those rows' cars alone: before, every
// plan was read with its car and sorted, and every live order read, for the first rows too.
TEST_F(LookupPlans, TheDueRemindersFirstRowsReadThePlansInOrderAndTheirCarsOrders)
{
    const QString none;
    const struct {
        int within, days, kind;
    } cases[] = {{0, 0, 5}, {1, 30, 5}, {0, 0, 3}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.kind * 100 + k.within);
        qint64 result = -999;
        const QStringList statements =
            statementsOf([&] { result = code(call(*admin, 10162, {none, none, k.within, k.days, none, k.kind, 40, 0, 0})); });
        EXPECT_EQ(result, 0);
        const QList<QStringList> first = plansOf(statements, "AS PlanRow");
        ASSERT_EQ(first.size(), 1);
        const QString plan = first[0].join(u'\n');
        EXPECT_TRUE(first[0].contains(QStringLiteral("SCAN P USING COVERING INDEX ix_AAAABZQ_OpenPlans"))) << plan.toStdString();
        // The day comes in order from the index: only a day's plans are sorted by plate.
        EXPECT_TRUE(first[0].contains(QStringLiteral("USE TEMP B-TREE FOR RIGHT PART OF ORDER BY"))) << plan.toStdString();
        EXPECT_TRUE(first[0].contains(QStringLiteral("SEARCH Y USING INDEX ix_AAAABYW_CarNoOut (<expr>=?)"))) << plan.toStdString();
        const QList<QStringList> count = plansOf(statements, "SELECT COUNT(*) FROM AAAABZQ P");
        ASSERT_EQ(count.size(), 1);
        EXPECT_TRUE(count[0].contains(QStringLiteral("SCAN P USING COVERING INDEX ix_AAAABZQ_OpenPlans"))) << count[0].join(u'\n').toStdString();
    }
}

// The all-goods stock ledger's first screen in part: the posted bills once for their order, red
// flag and whether the period holds them, and the journal once for the moves' bills and amounts,
// each in its table's or an index's order without a sort;
// the first rows' moves by their bills' index and their bills by ID. No goods are read but the
// first rows', and no bill's other cells but theirs.
TEST_F(LookupPlans, TheStockLedgersFirstScreenReadsNoCellsOfItsLaterLines)
{
    QString error;
    ASSERT_TRUE(db->exec(QStringLiteral(
                             "INSERT INTO AAAAABG (BillID, BillType, Draft, Number, Date, CompanyID, ClientID, OldAbolish) VALUES "
                             "(1, 112, 2, 'JH-1', '2026-03-01', '00001', '0000100001', 'F'), (2, 115, 2, 'XS-2', '2026-03-02', '00001', '0000100001', 'T');"
                             "INSERT INTO SRV_StockMove (BillID, Date, CompanyID, StockID, StockKind, WareID, Quantity, ReferQuantity, SumTo) VALUES "
                             "(1, '2026-03-01', '00001', '00001', 0, '0000100001', 5, 0, 10), (1, '2026-03-01', '00001', '00001', 0, '0000100002', 2, 0, 4), "
                             "(2, '2026-03-02', '00001', '00001', 0, '0000100001', -1, 0, -2)"),
                         &error))
        << error.toStdString();
    const QString none;
    wire::Reply reply;
    const QStringList statements = statementsOf([&] {
        reply = call(*admin, 1107, {QStringLiteral("00000"), none, QStringLiteral("P"), QStringLiteral("0"), none, QStringLiteral("00000"), none,
                                    none, QStringLiteral("00000"), none, none, QStringLiteral("00000"), QStringLiteral("00000"),
                                    QStringLiteral("2026-01-01"), QStringLiteral("2026-12-31"), QVariant(), QVariant(), QVariant(), QVariant(), 1,
                                    QVariant(), QVariant(), QVariant(), 0});
    });
    ASSERT_EQ(code(reply), 0);
    ASSERT_EQ(reply.args.value(20).typeId(), QMetaType::QByteArray) << "in part";
    // Each statement's plan is one row: its read, in the order it gives.
    const struct {
        const char* statement;
        QRegularExpression plan;
    } reads[] = {
        {"SELECT substr(M.Date, 1, 10), (substr(M.Date, 1, 10) BETWEEN ? AND ?) IS 1,", QRegularExpression(QStringLiteral("^SCAN M( USING INDEX ix_AAAAABG_PostedDate)?$"))},
        {"SELECT s.BillID, NULL, NULL,", QRegularExpression(QStringLiteral("^SCAN s$"))},
        {"WHERE s.BillID = ?", QRegularExpression(QStringLiteral("^SEARCH s USING INDEX ix_SRV_StockMove_BillID \\(BillID=\\?\\)$"))},
        {"WHERE M.BillID = ?", QRegularExpression(QStringLiteral("^SEARCH M USING INTEGER PRIMARY KEY \\(rowid=\\?\\)$"))},
    };
    for (const auto& r : reads) {
        SCOPED_TRACE(r.statement);
        const QList<QStringList> plans = plansOf(statements, r.statement);
        ASSERT_FALSE(plans.isEmpty());
        for (const QStringList& plan : plans) {
            ASSERT_EQ(plan.size(), 1) << plan.join(u'\n').toStdString();
            EXPECT_TRUE(r.plan.match(plan[0]).hasMatch()) << plan[0].toStdString();
        }
    }
    for (const QString& sql : statements) {
        if (sql.endsWith(QLatin1String("LIMIT 0")))
            continue; // the joined query's fields alone
        EXPECT_FALSE(sql.contains(QLatin1String("FROM AAAAAFT g")) && !sql.contains(QLatin1String("? AS id"))) << "every goods: " << sql.toStdString();
        EXPECT_FALSE(sql.contains(QLatin1String("M.Number AS NUMBER")) && sql.contains(QLatin1String("BETWEEN"))) << "every bill: " << sql.toStdString();
        EXPECT_FALSE(sql.contains(QLatin1String("IS NOT 1"))) << "the bills read twice: " << sql.toStdString();
    }
}

// The reconciliation and the lines still to invoice of one partner, or of the partners below a
// class, read that partner's bills by the partner index; all partners' bills come as before.
TEST_F(LookupPlans, APartnersBillsAreReadByThePartner)
{
    const QString none, day = QDate::currentDate().toString(Qt::ISODate);
    const struct {
        const char* what;
        QString partner, mark;
        const char* read; // the bills' first plan row
    } cases[] = {
        {"reconciliation of a partner", QStringLiteral("0000100001"), QStringLiteral("DoNotCare"),
         "SEARCH M USING INDEX ix_AAAAABG_ClientDate (ClientID>? AND ClientID<?)"},
        {"lines to invoice of a class", QStringLiteral("00001"), QStringLiteral("3"),
         "SEARCH M USING INDEX ix_AAAAABG_ClientDate (ClientID>? AND ClientID<?)"},
        {"lines to invoice of all partners", QStringLiteral("00000"), QStringLiteral("3"),
         "SEARCH M USING INDEX ix_AAAAABG_BillTypeDate (BillType=?)"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        qint64 result = -999;
        const QList<QStringList> plans =
            plansOf(statementsOf([&] { result = code(call(*admin, 1141, {none, none, k.partner, day, day, k.mark, 0})); }), "FROM AAAAABG M LEFT JOIN AAAAABY b");
        EXPECT_GE(result, 0);
        ASSERT_EQ(plans.size(), 1);
        ASSERT_FALSE(plans[0].isEmpty());
        EXPECT_EQ(plans[0][0].toStdString(), k.read) << plans[0].join(u'\n').toStdString();
    }
}

// The cashiers' statistics and bill list read the bills of their kinds by kind and date, the
// period's alone (the first part of the list only the days up to its last row): a test on the
// day's text read every bill of each kind. The repair kind seeks each order's cashier and charges
// by the order's key.
TEST_F(LookupPlans, TheCashiersReportsReadThePeriodsBillsByKindAndDate)
{
    const QString none, from = QStringLiteral("2026-01-01"), to = QStringLiteral("2026-12-31"), one = QStringLiteral("00000");
    for (const qint64 id : {921, 922})
        ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO AAAAABG(BillID, BillType, Draft, Number, Date, SumTo) VALUES(%1, 115, 2, 'XS-%1', '2026-03-0%2', 10)")
                                 .arg(id)
                                 .arg(id - 920)));
    const struct {
        const char* what;
        int disp;
        QVariantList args;
    } cases[] = {
        {"cashier statistics", 1316, {none, none, QStringLiteral("S"), 0, none, from, to, 0, 0}},
        {"employee cash statistics", 1146, {none, none, QStringLiteral("S"), none, from, to, 0}},
        {"the bills' first part", 1317, {none, none, QStringLiteral("S"), none, from, to, 1, 0}},
        {"the bills' whole list", 1317, {none, none, QStringLiteral("S"), none, from, to, 0}},
        {"repair cashier statistics", 1316, {none, none, QStringLiteral("X"), 0, none, from, to, 0, 0}},
        {"one repair cashier's statistics", 1316, {none, none, QStringLiteral("X"), 0, one, from, to, 0, 0}},
        {"the repair bills' first part", 1317, {none, none, QStringLiteral("X"), one, from, to, 1, 0}},
        {"the repair bills' whole list", 1317, {none, none, QStringLiteral("X"), one, from, to, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const bool repair = c.args[2] == QStringLiteral("X");
        const QList<QStringList> plans = plansOf(statementsOf([&] { call(*admin, c.disp, c.args); }), "FROM AAAAABG WHERE Draft = 2");
        ASSERT_FALSE(plans.isEmpty());
        for (const QStringList& plan : plans) {
            const QStringList bills = plan.filter(QRegularExpression(QStringLiteral("^(SCAN|SEARCH) (AAAAABG|AAAAABK)\\b")));
            EXPECT_EQ(bills.size(), 2) << plan.join(u'\n').toStdString();
            for (const QString& row : bills)
                EXPECT_TRUE(row.contains(QLatin1String("(BillType=? AND Date>? AND Date<?)"))) << row.toStdString();
            const QStringList orders = plan.filter(QStringLiteral("AAAABYW"));
            EXPECT_EQ(orders.isEmpty(), !repair) << plan.join(u'\n').toStdString();
            for (const QString& row : orders)
                EXPECT_TRUE(row.contains(QLatin1String("USING INDEX ix_AAAABYW_Key (STBillID=?)"))) << row.toStdString();
        }
    }
}

// A partner's receivables ledger reads the partner's lines once and the discount and carriage
// lines from the bills' money-line index, each asking after its own bill: the set of the bills
// that move the pair was made from all the partner's lines a second time, and every journal line
// of those bills read for the few money lines among them.
TEST_F(LookupPlans, TheReceivablesLedgerReadsThePartnersLinesOnce)
{
    const QString none, day = QDate::currentDate().toString(Qt::ISODate);
    const QString receive = server::bills::systemAccount(db->handle(), QStringLiteral("ACCOUNT_SHOULD_RECEIVE_ID"));
    qint64 result = -999;
    const QStringList statements = statementsOf([&] {
        result = code(call(*admin, 1107, {QStringLiteral("00000"), none, QStringLiteral("B"), QStringLiteral("0"), receive, none,
                                          QStringLiteral("0000100001"), none, none, none, none, QStringLiteral("00000"),
                                          QStringLiteral("00000"), day, day, 0}));
    });
    EXPECT_EQ(result, 0);
    const QList<QStringList> plans = plansOf(statements, "J.Orientation IN (1011, 1014)");
    ASSERT_FALSE(plans.isEmpty());
    for (const QStringList& plan : plans) {
        const QString all = plan.join(u'\n');
        EXPECT_EQ(plan.filter(QStringLiteral("ix_AAAAAAN_AccountClientDate")).size(), 1) << all.toStdString();
        EXPECT_TRUE(plan.contains(QStringLiteral("SCAN J USING COVERING INDEX ix_AAAAAAN_BillMoneyLines"))) << all.toStdString();
        EXPECT_TRUE(plan.filter(QStringLiteral("LIST SUBQUERY")).isEmpty()) << all.toStdString();
    }
}

// The virtual stock of the goods with drafts or orders looks those goods up: every goods was read
// to find the few.
TEST_F(LookupPlans, TheVirtualGoodsAreLookedUpNotFoundAmongAllGoods)
{
    const QString none;
    qint64 result = -999;
    const QStringList statements = statementsOf([&] {
        result = code(call(*admin, 1155, {QStringLiteral("00000"), none, 1, none, none, QStringLiteral("VirtualInventory"), none, none,
                                          none, none, 0, 0}));
    });
    EXPECT_EQ(result, 0);
    const QList<QStringList> plans = plansOf(statements, "AS XQ");
    ASSERT_EQ(plans.size(), 1);
    const QStringList goods = plans[0].filter(QRegularExpression(QStringLiteral("^(SCAN|SEARCH) g ")));
    ASSERT_EQ(goods.size(), 1) << plans[0].join(u'\n').toStdString();
    EXPECT_TRUE(goods[0].startsWith(QLatin1String("SEARCH g USING INDEX ix_AAAAAFT_SelfID (SelfID=?)"))) << goods[0].toStdString();
}

// The invoice statistics read the bills of their period alone: the walk of the date index ends
// with the period's last day, not with the last bill of the books.
TEST_F(LookupPlans, TheInvoiceStatisticsReadTheirPeriodsBillsAlone)
{
    const QString none, day = QDate::currentDate().toString(Qt::ISODate);
    for (const QString& sql : {
             QStringLiteral("INSERT INTO AAAAABG(BillID, BillType, Draft, Number, Date, SumTo) VALUES(921, 115, 2, 'XS-21', '%1', 30), "
                            "(922, 115, 2, 'XS-22', '%1', 40)").arg(day),
             QStringLiteral("INSERT INTO AAAAABB(BillID, BillDetailID, Orientation, WareID, Quantity, TaxSumTo) VALUES(921, 1, 1001, '0000100001', -1, -30), "
                            "(922, 2, 1001, '0000100001', -2, -40)"),
         }) {
        QString error;
        ASSERT_TRUE(db->exec(sql, &error)) << error.toStdString();
    }
    qint64 result = -999;
    const QList<QStringList> plans =
        plansOf(statementsOf([&] { result = code(call(*admin, 1149, {none, none, none, none, day, day, 0, 1, 1, 0})); }), "M.Date < ?6");
    EXPECT_GE(result, 0);
    ASSERT_EQ(plans.size(), 3) << "the first rows, the whole list's lines and its invoiced lines";
    for (const QStringList& plan : plans) {
        const QStringList bills = plan.filter(QRegularExpression(QStringLiteral("^(SEARCH|SCAN) M\\b")));
        ASSERT_EQ(bills.size(), 1) << plan.join(u'\n').toStdString();
        EXPECT_TRUE(bills[0].endsWith(QLatin1String("Date>? AND Date<?)")) || bills[0].contains(QLatin1String("(rowid=?)")))
            << plan.join(u'\n').toStdString();
    }
}

// The receivables and the repair statistics count their whole list over the orders and their
// headers alone: the car, its owner and the people come by unique keys, one row or none each.
TEST_F(LookupPlans, TheOrderListsCountTheirOrdersWithoutTheirNames)
{
    const QString none;
    const QStringList statements = statementsOf([&] {
        call(*admin, 10136, {none, none, none, none, none, none, 30, 0, 0});
        call(*admin, 10137, {none, none, none, none, 30, 0, 0});
    });
    int looked = 0;
    for (const QString& sql : statements) {
        if (!sql.startsWith(QLatin1String("SELECT COUNT(*) FROM AAAAABG B")))
            continue;
        ++looked;
        const QStringList plan = planOf(db->handle(), sql);
        EXPECT_EQ(plan.size(), 2) << plan.join(u'\n').toStdString();
    }
    EXPECT_EQ(looked, 2) << statements.join(u'\n').toStdString();
}

// The plans' first screen, all plans or those not carried out, chooses its rows before it reads
// their columns and reads the orders of those rows' cars alone (the open plans in their order from
// the plan day's index); before, every plan and every live order of the company were read for it.
TEST_F(LookupPlans, ThePlansFirstRowsReadTheirCarsOrdersAlone)
{
    const QString none;
    for (const int disp : {10124, 10125}) {
        SCOPED_TRACE(disp);
        qint64 result = -999;
        const QStringList statements =
            statementsOf([&] { result = code(call(*admin, disp, {none, none, none, none, 0, 0, none, none, none, 40, 0, 0})); });
        EXPECT_EQ(result, 0);
        const QList<QStringList> first = plansOf(statements, "AS PlanRow");
        ASSERT_EQ(first.size(), 1) << statements.join(u'\n').toStdString();
        const QString plan = first[0].join(u'\n');
        EXPECT_TRUE(first[0].contains(QStringLiteral("SEARCH Y USING INDEX ix_AAAABYW_CarNoOut (<expr>=?)"))) << plan.toStdString();
        EXPECT_TRUE(first[0].filter(QRegularExpression(QStringLiteral("^SCAN (B|Y)\\b"))).isEmpty()) << plan.toStdString();
        if (disp == 10125)
            EXPECT_TRUE(first[0].contains(QStringLiteral("SCAN P USING COVERING INDEX ix_AAAABZQ_OpenPlans"))) << plan.toStdString();
        EXPECT_EQ(plansOf(statements, "SELECT COUNT(*) FROM AAAABZQ P").size(), 1);
    }
}

// The colour/size distribution goes from the cells to their lots and goods, the stock distribution
// reads the referenced quantities from the index of the journal rows that carry one: the first
// walked every lot and sought its goods and cells, the second read the whole journal.
TEST_F(LookupPlans, TheDistributionsReadTheirFewRowsFromTheirOwnSide)
{
    QString error;
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO AAAAAEO(SelfID, ParentID, CodeName, LongName, NodeSum) VALUES('00001', '00000', 'K1', '总仓', 0)"),
                         &error))
        << error.toStdString();
    // A company narrows the lots, which drew the planner to walk them.
    const QString none, company = QStringLiteral("00001");
    QVariantList colourSize{QStringLiteral("00000"), company, QStringLiteral("AAAAANR('00000',2)"), none};
    while (colourSize.size() < 13)
        colourSize << none;
    colourSize << 0;
    const QStringList statements = statementsOf([&] {
        EXPECT_GE(code(call(*admin, 30033, colourSize)), 0);
        EXPECT_GE(code(call(*admin, 1102, {QStringLiteral("00000"), company, QStringLiteral("AAAAAEY"), none, 0})), 0);
    });
    const QList<QStringList> cells = plansOf(statements, "FROM AAAAAFA f");
    ASSERT_EQ(cells.size(), 1) << statements.join(u'\n').toStdString();
    const QString walks = cells[0].filter(QRegularExpression(QStringLiteral("^SCAN "))).join(u'\n');
    EXPECT_EQ(walks.toStdString(), "SCAN f") << cells[0].join(u'\n').toStdString();
    const QList<QStringList> refer = plansOf(statements, "SUM(ReferQuantity) FROM SRV_StockMove");
    ASSERT_EQ(refer.size(), 1) << statements.join(u'\n').toStdString();
    EXPECT_EQ(refer[0].join(u'\n').toStdString(), "SCAN SRV_StockMove USING COVERING INDEX ix_SRV_StockMove_WareRefer");
}

// The collections per employee read whether a line's bill has a partner from the partners' index
// with the period's posted bills: each line no longer joins its bill's row in both families.
TEST_F(LookupPlans, TheCollectionsPerEmployeeReadTheBillsPartnersFromTheirIndex)
{
    const QString none, all = QStringLiteral("00000");
    qint64 result = -999;
    const QStringList statements = statementsOf(
        [&] { result = code(call(*admin, 1117, {none, none, all, QStringLiteral("2026-01-01"), QStringLiteral("2026-12-31"), QStringLiteral("E"), 0})); });
    EXPECT_EQ(result, 0);
    int partnersByIndex = 0;
    for (const QStringList& plan : plansOf(statements, "AAAAABG")) {
        for (const QString& row : plan.filter(QRegularExpression(QStringLiteral("^(SCAN|SEARCH) (AAAAABG|G|K)\\b")))) {
            EXPECT_TRUE(row.contains(QLatin1String("COVERING INDEX"))) << plan.join(u'\n').toStdString();
            partnersByIndex += row.contains(QLatin1String("COVERING INDEX ix_AAAAABG_ClientDate (ClientID>?)"));
        }
    }
    EXPECT_EQ(partnersByIndex, 1) << statements.join(u'\n').toStdString();
}

// The period statistics (charges, profit and payments per day, month or year, and the labour)
// read the settled orders and their headers alone: their conditions and columns read neither the
// car nor a person, and each of those joins was sought for every order of the period.
TEST_F(LookupPlans, ThePeriodStatisticsReadTheOrdersWithoutTheirNames)
{
    const QString none, day = QDate::currentDate().toString(Qt::ISODate);
    const std::pair<int, QVariantList> calls[] = {
        {10157, {none, none, day, day, 0, 0}}, {10154, {none, none, day, day, 0, 0}}, {10151, {none, none, day, day, 1, 0}},
        {10156, {none, none, day, day, 0, 0}}, {10153, {none, none, day, day, 2, 0}}, {10149, {none, none, day, day, 0, 0}},
        {10150, {none, none, day, day, 0, 0}}, {10161, {none, none, day, day, 0, 0}},
    };
    const QRegularExpression names(QStringLiteral("^(SEARCH|SCAN) (CAR|M|AD|PC|OP|QC)\\b"));
    for (const auto& c : calls) {
        SCOPED_TRACE(c.first);
        const QStringList statements = statementsOf([&] { call(*admin, c.first, c.second); });
        int looked = 0;
        for (const QString& sql : statements) {
            if (!sql.contains(QLatin1String("JOIN AAAABYW Y ON Y.STBillID = B.BillID"))
                && !sql.contains(QLatin1String("CROSS JOIN AAAAABG B ON B.BillID = Y.STBillID")))
                continue;
            ++looked;
            const QStringList plan = planOf(db->handle(), sql);
            EXPECT_TRUE(plan.filter(names).isEmpty()) << plan.join(u'\n').toStdString();
        }
        EXPECT_EQ(looked, 1) << statements.join(u'\n').toStdString();
    }
}

// The off-book stock reads the goods once, in the order of their ID index, and sorts nothing:
// grouping the flows, looking every goods up twice and sorting those rows read each goods three
// times.
TEST_F(LookupPlans, TheOffBookStockReadsTheGoodsOnceInTheirOrder)
{
    QString error;
    for (const char* sql : {"INSERT OR IGNORE INTO AAAAAFT(SelfID, ParentID, CodeName, LongName) VALUES('00001', '00000', 'C1', '饮料')",
                            "UPDATE AAAAAFT SET NodeSum = 3, NodeIndex = 1 WHERE SelfID = '00001'",
                            "INSERT INTO AAAAAEU(WareID, ClientID, CompanyID, StockType, Quantity, ReferQuantity, SaveTag) "
                            "VALUES('0000100001', '', '00001', '00001', 3, 0, ''), ('0000100002', '', '00001', '00001', 2, 0, '')"})
        ASSERT_TRUE(db->exec(QString::fromUtf8(sql), &error)) << error.toStdString();
    const QString none;
    qint64 result = -999;
    const QStringList statements =
        statementsOf([&] { result = code(call(*admin, 1168, {QStringLiteral("00000"), QStringLiteral("00001"), 0, none, QStringLiteral("00001"), 0})); });
    EXPECT_EQ(result, 3) << "the class and its two goods";
    int goodsReads = 0;
    for (const QString& sql : statements) {
        const QStringList plan = planOf(db->handle(), sql);
        EXPECT_TRUE(plan.filter(QStringLiteral("TEMP B-TREE")).isEmpty()) << sql.toStdString() << '\n' << plan.join(u'\n').toStdString();
        const QStringList goods = plan.filter(QRegularExpression(QStringLiteral("^(SCAN|SEARCH) (AAAAAFT|g)\\b")));
        goodsReads += int(goods.size());
        for (const QString& g : goods)
            EXPECT_TRUE(QRegularExpression(QStringLiteral("^SCAN (AAAAAFT|g) USING INDEX ix_AAAAAFT_SelfID$")).match(g).hasMatch())
                << g.toStdString() << '\n' << sql.toStdString();
    }
    EXPECT_EQ(goodsReads, 1) << statements.join(u'\n').toStdString();
}

// The stock status of a class level reads the goods below it for their figures alone: the names
// and unit rows only of the level's own goods, found by their class, where every goods of the
// books was read with its three unit rows to show the classes' sums.
TEST_F(LookupPlans, TheStockStatusOfAClassReadsUnitsOnlyForItsOwnGoods)
{
    const QString none;
    for (const QString& classId : {QStringLiteral("00000"), QStringLiteral("00001")}) {
        SCOPED_TRACE(classId.toStdString());
        QVariantList args{QStringLiteral("00000"), none, 1, classId, none, none, none, 1};
        while (args.size() < 16)
            args << none;
        args << 0;
        const QStringList statements = statementsOf([&] { EXPECT_GE(code(call(*admin, 1201, args)), 0); });
        const QList<QStringList> units = plansOf(statements, "LEFT JOIN AAAAADK u1 ON u1.WareID = g.SelfID");
        ASSERT_EQ(units.size(), 1) << statements.join(u'\n').toStdString();
        const QStringList goods = units[0].filter(QRegularExpression(QStringLiteral("^(SCAN|SEARCH) g ")));
        ASSERT_EQ(goods.size(), 1) << units[0].join(u'\n').toStdString();
        EXPECT_TRUE(goods[0].contains(QLatin1String("(ParentID=?)"))) << units[0].join(u'\n').toStdString();
    }
}

// The cashiers' statistics add their bills up as they are read: grouped by cashier in SQL, the
// period's bills were sorted and each asked for its money four times.
TEST_F(LookupPlans, TheCashiersStatisticsSortNoBills)
{
    const QString none, from = QStringLiteral("2026-01-01"), to = QStringLiteral("2026-12-31");
    const struct {
        const char* what;
        int disp;
        QVariantList args;
    } cases[] = {
        {"cashier statistics", 1316, {none, none, QStringLiteral("S"), 0, none, from, to, 0, 0}},
        {"employee cash statistics", 1146, {none, none, QStringLiteral("S"), none, from, to, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList statements = statementsOf([&] { call(*admin, c.disp, c.args); });
        const QList<QStringList> plans = plansOf(statements, "FROM AAAAABG WHERE Draft = 2");
        ASSERT_EQ(plans.size(), 1) << statements.join(u'\n').toStdString();
        EXPECT_TRUE(plans[0].filter(QStringLiteral("TEMP B-TREE")).isEmpty()) << plans[0].join(u'\n').toStdString();
        EXPECT_TRUE(statements.filter(QStringLiteral("ycb_bill_money")).isEmpty()) << statements.join(u'\n').toStdString();
    }
}

// The sales discounts sum the period's sales lines as they come along the goods index and read
// the goods sold in their own order once: no grouping of the lines nor sort of the goods rows,
// and no goods sought again for each goods summed.
TEST_F(LookupPlans, TheSalesDiscountsSumTheLinesAlongTheGoodsAndReadTheGoodsOnce)
{
    const QString none, day = QDate::currentDate().toString(Qt::ISODate);
    qint64 result = -999;
    const QStringList statements = statementsOf([&] {
        result = code(call(*admin, 1155, {QStringLiteral("00000"), none, 1, day, day, QStringLiteral("SalesDiscount"), none, none, none,
                                          none, 0, 0}));
    });
    EXPECT_GE(result, 0);
    const QList<QStringList> lines = plansOf(statements, "FROM AAAAABB L");
    ASSERT_EQ(lines.size(), 1) << statements.join(u'\n').toStdString();
    EXPECT_EQ(lines[0], QStringList{QStringLiteral("SEARCH L USING COVERING INDEX ix_AAAAABB_WareStockSums (WareID>?)")})
        << lines[0].join(u'\n').toStdString();
    const QList<QStringList> goods = plansOf(statements, "FROM AAAAAFT g");
    ASSERT_EQ(goods.size(), 1) << statements.join(u'\n').toStdString();
    EXPECT_EQ(goods[0], QStringList{QStringLiteral("SCAN g USING INDEX ix_AAAAAFT_SelfID")}) << goods[0].join(u'\n').toStdString();
}

// The monthly comparison without a filter on the bills reads the year's posted bills and the
// types' bills with their months from two indexes alone: each bill's row was read for its posting.
TEST_F(LookupPlans, TheMonthlyComparisonReadsTheYearsBillsFromTheirIndexes)
{
    const QString none, all = QStringLiteral("00000");
    const QStringList statements = statementsOf([&] { EXPECT_GE(code(call(*admin, 1140, {none, none, QStringLiteral("S"), none, all, all, all, all, 2026, 0})), 0); });
    const QList<QStringList> plans = plansOf(statements, "100 + CAST(substr(M.Date, 6, 2) AS INTEGER)");
    ASSERT_EQ(plans.size(), 1) << statements.join(u'\n').toStdString();
    const QStringList bills = plans[0].filter(QRegularExpression(QStringLiteral("^(SCAN|SEARCH) M ")));
    EXPECT_EQ(bills.size(), 2) << plans[0].join(u'\n').toStdString();
    for (const QString& row : bills)
        EXPECT_TRUE(row.contains(QRegularExpression(QStringLiteral("COVERING INDEX ix_AAAAABG_(PostedDate|BillTypeDate) ")))) << row.toStdString();
}

// The receivables aging reads the partner account's journal once for its eight sections and the
// opening, through the account's covering index: a call per section read all of it nine times.
TEST_F(LookupPlans, TheAgingReadsThePartnerJournalOnceForAllItsSections)
{
    const QString none;
    QStringList froms;
    QDate to = QDate::currentDate();
    for (int i = 0; i < 8; ++i) {
        to = to.addDays(i == 7 ? -99999 : -30);
        froms << to.toString(Qt::ISODate);
    }
    for (const int kind : {101, 102}) {
        SCOPED_TRACE(kind);
        qint64 result = -999;
        const QStringList statements = statementsOf([&] {
            result = code(call(*admin, 1154, {QStringLiteral("00000"), QStringLiteral("00001"), kind, QStringLiteral("AGES"), froms.join(u','),
                                              QDate::currentDate().toString(Qt::ISODate), none, none, kind == 101 ? 1 : 2, none, 0}));
        });
        EXPECT_EQ(result, 0);
        const QList<QStringList> journal = plansOf(statements, "FROM AAAAAAN J");
        ASSERT_EQ(journal.size(), 1) << statements.join(u'\n').toStdString();
        EXPECT_TRUE(journal[0].contains(QStringLiteral("SEARCH J USING COVERING INDEX ix_AAAAAAN_AccountClientDate (AccountID>? AND AccountID<?)")))
            << journal[0].join(u'\n').toStdString();
    }
}

// The collections per employee are summed as the period's lines are read: grouped in the
// statement, every collection line of the period went through the sorter.
TEST_F(LookupPlans, TheCollectionsPerEmployeeSortNoLines)
{
    const QString none, all = QStringLiteral("00000");
    qint64 result = -999;
    const QStringList statements = statementsOf(
        [&] { result = code(call(*admin, 1117, {none, none, all, QStringLiteral("2026-01-01"), QStringLiteral("2026-12-31"), QStringLiteral("E"), 0})); });
    EXPECT_EQ(result, 0);
    const QList<QStringList> lines = plansOf(statements, "FROM AAAAAAN L");
    ASSERT_EQ(lines.size(), 1) << statements.join(u'\n').toStdString();
    EXPECT_TRUE(lines[0].filter(QStringLiteral("TEMP B-TREE")).isEmpty()) << lines[0].join(u'\n').toStdString();
}

// The whole goods tree is read in the table's own order and put in SelfID order by the method,
// each record's parent IndexID taken from the records read: the walk along the SelfID index
// sought every goods and its parent. A class stored after its goods and a deleted class above a
// goods keep their places and IndexIDs.
TEST_F(LookupPlans, TheWholeGoodsTreeIsReadInTheTablesOrderWithItsParentsFromItsOwnRows)
{
    QString error;
    for (const char* sql : {"INSERT INTO AAAAAFT(SelfID, ParentID, CodeName, LongName, NodeSum, NodeIndex) VALUES"
                            "('0000200001', '00002', 'W4', '机油', 0, 2), ('00002', '00000', 'C2', '油品', 1, 1), "
                            "('0000300001', '00003', 'W5', '滤芯', 0, 2)",
                            "INSERT INTO AAAAAFT(SelfID, ParentID, CodeName, LongName, NodeSum, NodeIndex, deleted) VALUES"
                            "('00003', '00000', 'C3', '旧类', 1, 1, 1)"})
        ASSERT_TRUE(db->exec(QString::fromUtf8(sql), &error)) << error.toStdString();
    QVariantList args{QStringLiteral("00000"), QString(), QStringLiteral("00000"), QStringLiteral("AAAAAFT"), 0};
    while (args.size() < 14)
        args << QString();
    args << 0;
    Rows tree;
    const QStringList statements = statementsOf([&] { tree = withRows(*admin, call(*admin, 1127, args), QStringLiteral("BasicProvider")); });
    ASSERT_EQ(tree.code, 0) << tree.error.toStdString();

    // Every live record but the root, in SelfID order, with its parent's IndexID (0 without one).
    QStringList want, got;
    store::Stmt live(db->handle(), QStringLiteral("SELECT SelfID, ParentID, IndexID FROM AAAAAFT WHERE SelfID <> '00000' "
                                                  "AND IFNULL(deleted, 0) = 0 ORDER BY SelfID"));
    while (live.step()) {
        store::Stmt parent(db->handle(), QStringLiteral("SELECT IndexID FROM AAAAAFT WHERE SelfID = ?"));
        parent.bindAll({live.text(1)});
        const qint64 parentIndex = parent.step() ? parent.integer(0) : 0;
        want << QStringLiteral("%1 %2 %3").arg(live.text(0)).arg(live.integer(2)).arg(parentIndex);
    }
    for (const QVariantMap& r : tree.rows)
        got << QStringLiteral("%1 %2 %3").arg(r.value(QStringLiteral("SelfID")).toString()).arg(r.value(QStringLiteral("IndexID")).toLongLong())
                   .arg(r.value(QStringLiteral("ParentIndexID")).toLongLong());
    EXPECT_EQ(got.join(u'\n').toStdString(), want.join(u'\n').toStdString());
    ASSERT_TRUE(want.join(u'\n').contains(QLatin1String("0000300001"))) << "the goods of the deleted class is listed";

    const QList<QStringList> reads = plansOf(statements, "FROM AAAAAFT g");
    ASSERT_EQ(reads.size(), 1) << statements.join(u'\n').toStdString();
    EXPECT_EQ(reads[0].join(u'\n').toStdString(), "SCAN g");
}

// A report over many bills takes each bill's sums of its lines from one pass over the lines, not
// a seek of every bill's lines: the goods lines' amount of the sales bill statistics; and the
// account ledger reads its bills by the IDs the journal pass found, in the ledger's order, not
// every bill of the period sorted whole, and its journal lines unsorted.
TEST_F(LookupPlans, ReportsTakeEachBillsLineSumsFromOnePass)
{
    const QString day = QDate::currentDate().toString(Qt::ISODate);
    const QString receive = server::bills::systemAccount(db->handle(), QStringLiteral("ACCOUNT_SHOULD_RECEIVE_ID"));
    ASSERT_FALSE(receive.isEmpty());
    for (const QString& sql : {
             QStringLiteral("INSERT INTO AAAAABG(BillID, BillType, Draft, Number, Date, SumTo, ClientID) VALUES(1, 115, 2, 'XS-1', '%1', 30, "
                            "'0000100001'), (2, 115, 2, 'XS-2', '%1', 40, '0000100001')").arg(day),
             QStringLiteral("INSERT INTO AAAAABB(BillID, BillType, Orientation, WareID, Quantity, TaxSumTo) VALUES(1, 115, 1001, '0000100001', -1, "
                            "-30), (2, 115, 1001, '0000100002', -2, -40)"),
             QStringLiteral("INSERT INTO AAAAAAN(BillID, BillType, Date, Orientation, AccountID, SumTo) VALUES(1, 115, '%1', 1010, '', 25), "
                            "(1, 115, '%1', 1001, '%2', 5), (2, 115, '%1', 1001, '%2', 40)").arg(day, receive),
         }) {
        QString error;
        ASSERT_TRUE(db->exec(sql, &error)) << error.toStdString();
    }
    const QString none;
    const QVariantList ledger{QStringLiteral("00000"), none, QStringLiteral("A"), QStringLiteral("0"), receive, none, none, none, none, none, none,
                              QStringLiteral("00000"), QStringLiteral("00000"), day, day, 0};
    const struct {
        const char* what;
        int method;
        QVariantList args;
        const char* statement; // text of each statement checked
        int statements;
        const char* first; // the plan's first row, when given
        const char* never; // what no row of the plan may read
    } cases[] = {
        {"the sales bills' goods amounts", 1301, {none, none, none, day, day, 1, 0}, "FROM AAAAABB L WHERE IFNULL(L.WareID, '') <> '' ORDER BY", 1,
         "SCAN L USING COVERING INDEX ix_AAAAABB_BillSums", "TEMP B-TREE"},
        // The first rows and the whole list's sums.
        {"the sales bills with those amounts", 1301, {none, none, none, day, day, 1, 0}, "ycb_bill_sum(M.BillID)", 2, nullptr, "\\bL\\b"},
        {"the account ledger's bills", 1107, ledger, "FROM json_each(?) j", 1, "SCAN j VIRTUAL TABLE", "TEMP B-TREE|SCAN M"},
        // Put in journal order by their IDs, not sorted whole.
        {"the account ledger's lines", 1107, ledger, "SELECT L.IndexID, L.BillID, L.SumTo FROM AAAAAAN L WHERE L.AccountID = ?", 1,
         "SEARCH L USING COVERING INDEX", "TEMP B-TREE"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        qint64 result = -999;
        const QStringList statements = statementsOf([&] { result = code(call(*admin, k.method, k.args)); });
        EXPECT_GE(result, 0);
        const QList<QStringList> plans = plansOf(statements, k.statement);
        EXPECT_EQ(plans.size(), k.statements) << statements.join(u'\n').toStdString();
        for (const QStringList& plan : plans) {
            ASSERT_FALSE(plan.isEmpty());
            if (k.first)
                EXPECT_TRUE(plan.first().startsWith(QLatin1String(k.first))) << plan.join(u'\n').toStdString();
            EXPECT_TRUE(plan.filter(QRegularExpression(QLatin1String(k.never))).isEmpty()) << plan.join(u'\n').toStdString();
        }
    }
}

// The partner reports sum the partner account's rows as they are read from the account's covering
// index: grouped in the statement, every row went through the sorter (and the partner analysis's
// bills through another to count them).
TEST_F(LookupPlans, ThePartnerReportsSortNoJournalRows)
{
    const QString none, from = QStringLiteral("2026-01-01"), to = QStringLiteral("2026-12-31");
    const struct {
        const char* what;
        int disp;
        QVariantList args;
    } cases[] = {
        {"partner analysis", 1071, {none, QStringLiteral("00001"), from, to, 0}},
        {"date sections", 30015, {none, QStringLiteral("00001"), from, to, 0}},
        {"receivables aging", 1154,
         {none, QStringLiteral("00001"), 101, QStringLiteral("AGES"), QStringLiteral("2026-06-30,2026-01-01"), to, none, none, 1, none, 0}},
        {"payables aging", 1154,
         {none, QStringLiteral("00001"), 102, QStringLiteral("AGES"), QStringLiteral("2026-06-30,2026-01-01"), to, none, none, 2, none, 0}},
    };
    for (const auto& c : cases) {
        qint64 result = -999;
        const QList<QStringList> plans = plansOf(statementsOf([&] { result = code(call(*admin, c.disp, c.args)); }), "FROM AAAAAAN J");
        EXPECT_GE(result, 0) << c.what;
        ASSERT_FALSE(plans.isEmpty()) << c.what;
        for (const QStringList& plan : plans) {
            EXPECT_TRUE(plan.filter(QStringLiteral("TEMP B-TREE")).isEmpty()) << c.what << ":\n" << plan.join(u'\n').toStdString();
            EXPECT_TRUE(plan.contains(QStringLiteral("SEARCH J USING COVERING INDEX ix_AAAAAAN_AccountClientDate (AccountID>? AND AccountID<?)")))
                << c.what << ":\n" << plan.join(u'\n').toStdString();
        }
    }
}

// The department table asks whether a line's bill is posted once for each bill, not for each
// line: a subquery per line sought the bill again for every one of its lines. Only the posted
// bills' lines count.
TEST_F(LookupPlans, TheDepartmentTableAsksOncePerBillWhetherItIsPosted)
{
    QString error;
    ASSERT_TRUE(db->exec(QStringLiteral(
                             "INSERT INTO AAAAABG (BillID, BillType, Draft, Number, Date, CompanyID) VALUES "
                             "(801, 174, 2, 'E1', '2026-03-01', '00001'), (802, 174, 2, 'E2', '2026-03-02', '00001'), "
                             "(803, 174, 1, 'E3', '2026-03-03', '00001');"
                             "INSERT INTO AAAAAAN (BillID, BillType, Date, CompanyID, AccountID, BranchID, SumTo) VALUES "
                             "(801, 174, '2026-03-01', '00001', '000040000300005', '', 1), (802, 174, '2026-03-02', '00001', '000040000300005', '', 2), "
                             "(801, 174, '2026-03-01', '00001', '000040000300005', '', 4), (803, 174, '2026-03-03', '00001', '000040000300005', '', 8), "
                             "(803, 174, '2026-03-03', '00001', '000040000300005', '', 16), (NULL, 174, '2026-03-03', '00001', '000040000300005', '', 32);"),
                         &error))
        << error.toStdString();
    const QString none;
    Rows sums;
    const QStringList statements = statementsOf([&] {
        sums = withRows(*admin,
                        named(*admin, QStringLiteral("SrvDepartmentTable"),
                              {none, QStringLiteral("O"), QStringLiteral("00004"), none, QStringLiteral("2026-01-01"), QStringLiteral("2026-12-31"),
                               QStringLiteral("00000"), 0}),
                        QStringLiteral("SubProvider"));
    });
    ASSERT_EQ(sums.code, 0) << sums.error.toStdString();
    ASSERT_EQ(sums.rows.size(), 1);
    EXPECT_EQ(sums.rows[0].value(QStringLiteral("AccountID")).toString(), QStringLiteral("000040000300005"));
    EXPECT_DOUBLE_EQ(sums.rows[0].value(QStringLiteral("feeSumTo")).toDouble(), 1 + 2 + 4) << "the posted bills' lines";

    const QList<QStringList> lines = plansOf(statements, "FROM AAAAAAN L");
    ASSERT_EQ(lines.size(), 1) << statements.join(u'\n').toStdString();
    EXPECT_TRUE(lines[0].filter(QStringLiteral("AAAAABG")).isEmpty() && lines[0].filter(QStringLiteral(" M ")).isEmpty()
                && lines[0].filter(QStringLiteral("SUBQUERY")).isEmpty())
        << lines[0].join(u'\n').toStdString();
    const QList<QStringList> bills = plansOf(statements, "FROM AAAAABG M WHERE M.BillID = ?");
    EXPECT_EQ(bills.size(), 3) << "bills 801, 802 and 803";
    for (const QStringList& bill : bills)
        EXPECT_EQ(bill.join(u'\n').toStdString(), "SEARCH M USING INTEGER PRIMARY KEY (rowid=?)");
}

// The maker's monthly summary, the profit per year and the first rows of the completed cars, of
// their items and of the settled items, with their counts, read the order headers in their table's order and each one's
// bill by its key: sought from the bills' type index, the orders lay scattered over the whole bill
// table.
TEST_F(LookupPlans, TheMonthlySummaryAndTheFirstRowsOfTheOrderListsReadTheHeadersInOrder)
{
    const QString none;
    QVariantList items{none, none, none, none, 0, 0};
    while (items.size() < 16)
        items << none;
    items << 0 << 40 << 0 << 0;
    const struct {
        int disp;
        QVariantList args;
        int statements; // those that read the orders
    } cases[] = {
        {10139, {none, none, 0}, 1},
        {10121, {none, none, none, none, none, none, 40, 0, 0}, 2},
        {10077, items, 2},
        {10123, {none, none, none, none, 0, none, none, 0, none, none, none, none, 40, 0, 0}, 2},
        {10157, {none, none, none, none, 0, 0}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.disp);
        qint64 result = -999;
        const QStringList statements = statementsOf([&] { result = code(call(*admin, c.disp, c.args)); });
        EXPECT_EQ(result, 0);
        const QList<QStringList> plans = plansOf(statements, "Y.STBillID");
        EXPECT_EQ(plans.size(), c.statements) << statements.join(u'\n').toStdString();
        for (const QStringList& plan : plans) {
            EXPECT_TRUE(plan.contains(QStringLiteral("SCAN Y")) || plan.contains(QStringLiteral("SCAN K"))) << plan.join(u'\n').toStdString();
            EXPECT_TRUE(plan.filter(QStringLiteral("ix_AAAAABG_BillTypeDate")).isEmpty()) << plan.join(u'\n').toStdString();
        }
    }
}

// A long tree is read in ranges of its rows at once on spare connections: the same rows and
// cells, in SelfID order, as one read gives, a parent stored in another range found too.
TEST_F(LookupPlans, TheWholeTreeReadInRangesGivesTheRowsOfOneRead)
{
    QString error;
    ASSERT_TRUE(db->exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 30) "
                                        "INSERT INTO AAAAAFT(SelfID, ParentID, CodeName, LongName, Standard, PriceRetail, NodeSum, NodeIndex) "
                                        "SELECT printf('00009%05d', i), '00009', 'R' || i, '货' || i, '规' || i, i * 1.5, 0, 2 FROM n; "
                                        "INSERT INTO AAAAAFT(SelfID, ParentID, CodeName, LongName, NodeSum, NodeIndex) "
                                        "VALUES ('00009', '00000', 'C9', '后类', 30, 1)"),
                         &error))
        << error.toStdString();
    QVariantList args{QStringLiteral("00000"), QString(), QStringLiteral("00000"), QStringLiteral("AAAAAFT"), 0};
    while (args.size() < 14)
        args << QString();
    args << 0;
    const auto texts = [](const Rows& rows) {
        QStringList out;
        for (const QVariantMap& r : rows.rows) {
            QStringList cells;
            for (auto it = r.cbegin(); it != r.cend(); ++it)
                cells << it.key() + QLatin1Char('=') + it.value().toString();
            out << cells.join(u' ');
        }
        return out.join(u'\n').toStdString();
    };
    const Rows whole = withRows(*admin, call(*admin, 1127, args), QStringLiteral("BasicProvider"));
    ASSERT_EQ(whole.code, 0) << whole.error.toStdString();
    ASSERT_GE(whole.rows.size(), 34);
    const server::md::ScopedBillRangesFrom ranges(1);
    Rows ranged;
    const QStringList statements = statementsOf([&] { ranged = withRows(*admin, call(*admin, 1127, args), QStringLiteral("BasicProvider")); });
    ASSERT_EQ(ranged.code, 0) << ranged.error.toStdString();
    EXPECT_EQ(texts(ranged), texts(whole));
    if (server::md::coresToRunOn() > 1)
        EXPECT_GT(statements.filter(QStringLiteral("g.rowid <")).size(), 0) << statements.join(u'\n').toStdString();
}

// The payment journal asks whether a line's bill is posted once for each bill, not for each line:
// a subquery per line sought the bill again for every one of its lines. Only the posted bills'
// lines are listed, of either family.
TEST_F(LookupPlans, ThePaymentJournalAsksOncePerBillWhetherItIsPosted)
{
    QString error;
    ASSERT_TRUE(db->exec(QStringLiteral(
                             "INSERT INTO AAAAABG (BillID, BillType, Draft, Number, Date, CompanyID) VALUES "
                             "(901, 140, 2, 'P1', '2026-03-01', '00001'), (902, 140, 1, 'P2', '2026-03-02', '00001');"
                             "INSERT INTO AAAAABK (BillID, BillType, Draft, Number, Date, CompanyID) VALUES "
                             "(903, 117, 3, 'P3', '2026-03-03', '00001'), (904, 117, 2, 'P4', '2026-03-04', '00001');"
                             "INSERT INTO AAAAAAN (BillID, BillType, Date, CompanyID, AccountID, SumTo) VALUES "
                             "(901, 140, '2026-03-01', '00001', '000010000300001', -1), (902, 140, '2026-03-02', '00001', '000010000300001', -2), "
                             "(903, 117, '2026-03-03', '00001', '000010000400001', -4), (904, 117, '2026-03-04', '00001', '000010000300001', -8), "
                             "(901, 140, '2026-03-05', '00001', '000010000300001', -16), (NULL, 140, '2026-03-05', '00001', '000010000300001', -32);"),
                         &error))
        << error.toStdString();
    const QString none;
    Rows journal;
    const QStringList statements = statementsOf([&] {
        journal = withRows(*admin,
                           call(*admin, 30035,
                                {none, none, QStringLiteral("F"), QStringLiteral("2026-01-01"), QStringLiteral("2026-12-31"), none, none, none, none,
                                 QStringLiteral("All"), 0}),
                           QStringLiteral("QueryProvider"));
    });
    ASSERT_EQ(journal.code, 0) << journal.error.toStdString();
    QList<qint64> bills;
    double paid = 0;
    for (const auto& row : journal.rows) {
        bills << row.value(QStringLiteral("BillID")).toLongLong();
        paid += row.value(QStringLiteral("SumTo")).toDouble();
    }
    EXPECT_EQ(bills, (QList<qint64>{901, 903, 901})) << "the posted bills' lines by day";
    EXPECT_DOUBLE_EQ(paid, 1 + 4 + 16);

    const QList<QStringList> lines = plansOf(statements, "FROM AAAAAAN L");
    ASSERT_EQ(lines.size(), 1) << statements.join(u'\n').toStdString();
    // Only the red copies are still sought from the lines' statement, one search per family.
    EXPECT_EQ(lines[0].filter(QRegularExpression(QStringLiteral("^SEARCH PB\\b"))).size(), 2) << lines[0].join(u'\n').toStdString();
    const QList<QStringList> asked = plansOf(statements, "FROM AAAAABG WHERE BillID = ?1 AND Draft = 2");
    EXPECT_EQ(asked.size(), 4) << "bills 901 to 904";
}
