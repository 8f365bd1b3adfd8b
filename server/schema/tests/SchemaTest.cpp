/*
 * Checks the account-set schema on real SQLite databases from three sides: against the written
 * catalogue of tables and fields, by the rows and keys a new set holds, and by upgrading older
 * sets. The helpers at the top turn the catalogue's text into column names, which the first tests
 * then try to select. A plain TestSet is a finished set, while TestSet(false) starts without the
 * schema, so a test can stop the migrations at a chosen step, add old data and continue. Tests
 * that loop over the catalogue gather every mismatch before failing.
 */
#include "TestDb.h"

#include "server/store/Password.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace {

// The catalogue's field lists name columns in prose; these rules say which words are column
// names (the DDL generator applies the same ones).
QStringList splitTop(const QString& text, QChar sep)
{
    // Splits only outside parentheses: "a(b,c),d" gives "a(b,c)" and "d". The brackets stay in the
    // pieces for stripParens to remove.
    QStringList out;
    QString cur;
    int depth = 0;
    for (QChar c : text) {
        if (c == u'(')
            ++depth;
        else if (c == u')')
            depth = qMax(0, depth - 1);
        // Depth never falls below zero, so a stray closing bracket in the prose cannot hide the
        // separators after it.
        if (c == sep && depth == 0) {
            out.append(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    // The last piece has no separator behind it and is added here, even if it is empty.
    out.append(cur);
    return out;
}

// Drops bracketed remarks, nested ones included: "Qty(a(b)), Sum" becomes "Qty, Sum". An opening
// bracket that is never closed drops the rest of the text.
QString stripParens(const QString& text)
{
    QString out;
    int depth = 0;
    for (QChar c : text) {
        if (c == u'(')
            ++depth;
        else if (c == u')')
            depth = qMax(0, depth - 1);
        else if (depth == 0)
            out += c;
    }
    return out;
}

// Returns the name if the text is exactly one identifier, with or without square brackets,
// otherwise an empty string. That is how words of prose fall out.
QString ident(const QString& text)
{
    static const QRegularExpression re(QStringLiteral("^\\[?([A-Za-z_][A-Za-z0-9_]*)\\]?$"));
    // Keys such as ACCOUNT_CASH_BANK_ID look like column names but are values in the LongName
    // column of AAAAAAF.
    static const QRegularExpression roleKey(QStringLiteral("^ACCOUNT_[A-Z_]+$"));
    const auto m = re.match(text.trimmed());
    if (!m.hasMatch() || roleKey.match(m.captured(1)).hasMatch())
        return {};
    return m.captured(1);
}

// Turns one field list into column names. Commas are split while the brackets are still there,
// since a remark may contain commas itself; only then are remarks removed and the rest split at
// semicolons.
QStringList fieldNames(const QString& column)
{
    // The \1 demands the same stem on both sides, so "Work1-Work4" is a range and "Work1-User4" is
    // not.
    static const QRegularExpression range(QStringLiteral("^([A-Za-z_]+?)(\\d+)-\\1(\\d+)$"));
    QStringList names;
    for (const QString& item : splitTop(column, u',')) {
        for (QString part : stripParens(item).split(u';')) {
            part = part.trimmed();
            if (part.isEmpty())
                continue;
            if (part.contains(u'/')) {
                QStringList sides;
                for (const QString& s : part.split(u'/'))
                    sides.append(ident(s));
                // Alternatives count only if each side is a name; with one side of prose the whole
                // part is dropped, not half of it taken.
                if (!sides.contains(QString()))
                    names += sides;
                continue;
            }
            const auto m = range.match(part);
            if (m.hasMatch()) {
                // Both ends belong to the range: "Work1-Work4" gives Work1, Work2, Work3 and
                // Work4.
                for (int i = m.captured(2).toInt(); i <= m.captured(3).toInt(); ++i)
                    names.append(m.captured(1) + QString::number(i));
                continue;
            }
            const QString n = ident(part);
            if (!n.isEmpty())
                names.append(n);
        }
    }
    return names;
}

// One line of the catalogue: the first, third and fourth column of the file, the last already
// broken into names.
struct CatalogueRow {
    QString name;
    QString meaning;
    QStringList fields;
};

QList<CatalogueRow> catalogue()
{
    QFile f(QStringLiteral(YCB_SCHEMA_TEST_DATA "/tables.tsv"));
    // A function that returns a value cannot use ASSERT. If the file is missing the list stays
    // empty, and the minimum counts in the two catalogue tests fail.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    QList<CatalogueRow> rows;
    const QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
    // Starts at 1 to pass over the heading line. Lines with fewer than four columns, such as the
    // blank one at the end, are ignored.
    for (int i = 1; i < lines.size(); ++i) {
        const QStringList c = lines[i].split(u'\t');
        if (c.size() >= 4)
            rows.append({c[0].trimmed(), c[2], fieldNames(c[3])});
    }
    return rows;
}

// Preparing the statement is enough to have SQLite resolve the names; no row is read. The source
// can be a table name or the SQL of a table function.
bool selectable(store::Db& db, const QString& source, const QString& field, QString* error)
{
    // Square brackets, not double quotes: SQLite may take an unknown name in double quotes for a
    // string and accept it, which would hide a missing column. They also allow names such as Order
    // and Limit.
    store::Stmt s(db.handle(), QStringLiteral("SELECT [%1] FROM %2 LIMIT 0").arg(field, source));
    *error = s.error();
    return s.ok();
}

} // namespace

TEST(AccountSetSchema, EveryCatalogueTableAndFieldCanBeSelected)
{
    TestSet set;
    // Six or seven capital letters. Catalogue entries with other names are not checked here.
    static const QRegularExpression tableCode(QStringLiteral("^AAAA[A-Z]{2,3}$"));
    QStringList missing;
    int tables = 0;
    for (const CatalogueRow& r : catalogue()) {
        if (!tableCode.match(r.name).hasMatch() || r.meaning.contains(QLatin1String("procedure")))
            continue;
        ++tables;
        QString err;
        // A missing table is noted once and its fields are passed over, as each of them would fail
        // for the same reason.
        if (!store::Stmt(set.db->handle(), QStringLiteral("SELECT * FROM %1 LIMIT 0").arg(r.name)).ok()) {
            missing.append(r.name);
            continue;
        }
        for (const QString& f : r.fields)
            if (!selectable(*set.db, r.name, f, &err))
                missing.append(r.name + u'.' + f);
    }
    // Guards against passing on nothing: a catalogue that was not read, or a pattern that matches
    // no name, would leave the missing list empty.
    EXPECT_GT(tables, 200);
    EXPECT_TRUE(missing.isEmpty()) << missing.join(u' ').toStdString();
}

TEST(AccountSetSchema, EveryCatalogueTableFunctionYieldsItsFields)
{
    TestSet set;
    // The word boundary lets a name be followed by its parameter list. Plain seven-letter tables
    // match as well and are sorted out below.
    static const QRegularExpression fn(QStringLiteral("^(AAAA[A-Z]{3}|F_BZ_[A-Za-z]+)\\b"));
    QStringList missing;
    int functions = 0;
    for (const CatalogueRow& r : catalogue()) {
        const auto m = fn.match(r.name);
        if (!m.hasMatch())
            continue;
        const QString sql = schema::tableFunctionSql(m.captured(1), QStringLiteral("00001"));
        // No SQL means that it is not a known function. That is a fault only when the catalogue
        // itself presents the entry as one, by a bracket in its name or by its description.
        if (sql.isEmpty()) {
            if (r.name.contains(u'(') || r.meaning.contains(QLatin1String("table function")))
                missing.append(r.name);
            continue;
        }
        ++functions;
        for (const QString& f : r.fields) {
            QString err;
            if (!selectable(*set.db, sql, f, &err))
                missing.append(m.captured(1) + u'.' + f);
        }
    }
    EXPECT_GE(functions, 20);
    EXPECT_TRUE(missing.isEmpty()) << missing.join(u' ').toStdString();
}

TEST(AccountSetSchema, DeclaredTypesGiveTheWireTypes)
{
    TestSet set;
    // SQLite keeps the declared type as text and reports it unchanged, so the words themselves are
    // compared. One or more columns stand for each type in use.
    const struct {
        const char* table;
        const char* column;
        const char* type;
    } cases[] = {
        {"AAAAABG", "BillID", "INTEGER"},   {"AAAAAFT", "SelfID", "TEXT"},     {"AAAAABB", "WareID", "TEXT"},
        {"AAAAABB", "Quantity", "REAL"},    {"AAAAABB", "SumTo", "REAL"},      {"AAAAAFT", "PrepPrice3", "REAL"},
        {"AAAAABG", "Date", "DATETIME"},    {"AAAAACW", "ValidDate", "DATETIME"}, {"AAAAAFT", "isStop", "INTEGER"},
        {"AAAAAAM", "CanQuery", "INTEGER"}, {"AAAAACV", "Limit", "TEXT"},      {"AAAAABG", "OldAbolish", "TEXT"},
        {"AAAAABY", "BankACount", "TEXT"},  {"AAAAACZ", "Discount", "REAL"},   {"AAAAAFQ", "Order", "INTEGER"},
    };
    for (const auto& c : cases) {
        // Column names are matched without case. A column that does not exist gives an empty type
        // and fails the comparison.
        const QString t = set.one(QStringLiteral("SELECT type FROM pragma_table_info(?) WHERE name = ? COLLATE NOCASE"),
                                  {QString::fromLatin1(c.table), QString::fromLatin1(c.column)})
                              .toString();
        EXPECT_EQ(t.toStdString(), c.type) << c.table << "." << c.column;
    }
}

TEST(AccountSetSchema, NewSetHasTheRowsTheLoginAndTheBillsRead)
{
    TestSet set;
    const QString hash = set.one(QStringLiteral("SELECT PassWord FROM AAAAACV WHERE PersonID = '00000'")).toString();
    EXPECT_NE(hash, QString()) << "administrator row missing";
    // Hashes are salted per set, so the stored text cannot be compared with a fixed one; it has to
    // go through verifyPassword.
    EXPECT_TRUE(store::verifyPassword(QString(), hash));
    EXPECT_FALSE(hash.isEmpty() || hash == QLatin1String(""));
    EXPECT_EQ(set.one(QStringLiteral("SELECT LongName FROM AAAAADG WHERE SelfID = '00000'")).toString(),
              QStringLiteral("系统管理员"));
    // The operator's company is the head office (read at login through AAAAAMT).
    EXPECT_EQ(set.one(QStringLiteral("SELECT C.IsHeadQuarter FROM AAAAADG E JOIN AAAAACD C ON C.SelfID = E.CompanyID "
                                     "WHERE E.SelfID = '00000'"))
                  .toInt(),
              1);

    // The accounts are SelfIDs of the chart AAAAAAC, on different levels: "00003" is a top class,
    // "0000100003" lies one level down and "000010000400502" two.
    const struct {
        const char* key;
        const char* account;
    } roles[] = {{"ACCOUNT_CASH_MONEY_ID", "0000100003"},       {"ACCOUNT_CASH_BANK_ID", "0000100004"},
                 {"ACCOUNT_STOCK_GOODS_ID", "0000100001"},      {"ACCOUNT_PREPARE_RECEIVE_ID", "0000200007"},
                 {"ACCOUNT_PREFERENTIAL_ID", "000040000300006"}, {"ACCOUNT_WEIXIN_ID", "000010000400502"},
                 {"ACCOUNT_ROOT_INCOME_ID", "00003"},           {"ACCOUNT_TAX_PAYABLE_ID", "0000200004"}};
    for (const auto& r : roles)
        EXPECT_EQ(set.one(QStringLiteral("SELECT AccountID FROM AAAAAAF WHERE LongName = ?"), {QString::fromLatin1(r.key)})
                      .toString()
                      .toStdString(),
                  r.account)
            << r.key;
    // The left join keeps each system account, and one whose AccountID has no partner in the chart
    // comes out with a NULL SelfID and is counted.
    EXPECT_EQ(set.one(QStringLiteral("SELECT COUNT(*) FROM AAAAAAF F LEFT JOIN AAAAAAC A ON A.SelfID = F.AccountID "
                                     "WHERE A.SelfID IS NULL"))
                  .toInt(),
              0)
        << "every system account exists in the chart";

    EXPECT_EQ(set.one(QStringLiteral("SELECT COUNT(*) FROM AAAAAFQ")).toInt(), 300);
    // Order is a keyword of SQL, so the column has to be quoted.
    EXPECT_EQ(set.one(QStringLiteral("SELECT STATS FROM AAAAAFQ WHERE \"Order\" = 95")).toInt(), 1);
    const struct {
        const char* name;
        const char* value;
    } params[] = {{"Qty_CustomDecimal", "4"}, {"Sum_CustomDecimal", "2"}, {"PosName", "货位"},
                  {"TabVersion", "QX9.55"},   {"ProVersion", "QX9.55"},   {"INIOVER", "0"}};
    for (const auto& p : params)
        EXPECT_EQ(set.one(QStringLiteral("SELECT SubValue FROM AAAAAFH WHERE SubName = ?"), {QString::fromUtf8(p.name)})
                      .toString(),
                  QString::fromUtf8(p.value))
            << p.name;
    // Parameter names are matched without regard to case.
    EXPECT_EQ(set.one(QStringLiteral("SELECT SubValue FROM AAAAAFH WHERE SubName = 'tabversion'")).toString(),
              QStringLiteral("QX9.55"));
    // The value is made separately for each set, so only its presence can be tested here.
    EXPECT_FALSE(set.one(QStringLiteral("SELECT SubValue FROM AAAAAFH WHERE SubName = 'DATABASE_GUID'")).toString().isEmpty());
    EXPECT_EQ(set.one(QStringLiteral("SELECT LongName FROM AAAAABQ WHERE BillType = 131")).toString(),
              QStringLiteral("获 赠 单"));

    // Every tree needs its root row: nextChildSelfID refuses a parent that does not exist, so
    // without it no first record could be added to the table.
    for (const QString& t : schema::masterTables())
        EXPECT_TRUE(set.one(QStringLiteral("SELECT 1 FROM %1 WHERE SelfID = '00000'").arg(t)).isValid()) << t.toStdString();
    // Tree counts of the seeded chart: six roots under "00000", five payment accounts under the bank.
    EXPECT_EQ(set.one(QStringLiteral("SELECT NodeSum FROM AAAAAAC WHERE SelfID = '00000'")).toInt(), 6);
    EXPECT_EQ(set.one(QStringLiteral("SELECT NodeSum FROM AAAAAAC WHERE SelfID = '0000100004'")).toInt(), 5);
    // Fifteen characters in segments of five make level 3.
    EXPECT_EQ(set.one(QStringLiteral("SELECT NodeIndex FROM AAAAAAC WHERE SelfID = '000010000400501'")).toInt(), 3);
}

TEST(AccountSetSchema, BillMastersShareOneIdSequenceAndLinesKeepTheirIdWhenTheyMove)
{
    TestSet set;
    // Three different tables, and each insert leaves the ID to the database. Separate counters
    // would give 1 three times.
    set.exec(QStringLiteral("INSERT INTO AAAAABG(BillType) VALUES(112)"));
    set.exec(QStringLiteral("INSERT INTO AAAAABJ(BillType) VALUES(111)"));
    set.exec(QStringLiteral("INSERT INTO AAAAABK(BillType) VALUES(117)"));
    EXPECT_EQ(set.column(QStringLiteral("SELECT BillID FROM AAAAABG UNION ALL SELECT BillID FROM AAAAABJ "
                                        "UNION ALL SELECT BillID FROM AAAAABK")),
              (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
    // This line gets ID 1 in AAAAAAR; the next statement carries it over to AAAAAAP under the same
    // ID.
    set.exec(QStringLiteral("INSERT INTO AAAAAAR(BillID, WareID) VALUES(1, 'x')"));
    set.exec(QStringLiteral("INSERT INTO AAAAAAP(BillDetailID, BillID) SELECT BillDetailID, BillID FROM AAAAAAR; "
                            "DELETE FROM AAAAAAR"));
    // The other table must continue with 2, although its own rows never used 1.
    set.exec(QStringLiteral("INSERT INTO AAAAABB(BillID) VALUES(1)"));
    EXPECT_EQ(set.column(QStringLiteral("SELECT BillDetailID FROM AAAAAAP UNION ALL SELECT BillDetailID FROM AAAAABB")),
              (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    // A staged line re-created in the drafts never takes an ID already used by a posted line.
    set.exec(QStringLiteral("INSERT INTO AAAAAAR(BillID) VALUES(1)"));
    // AAAAAAR is empty again by now, so a counter that looked only at its rows would hand out 1 a
    // second time.
    EXPECT_EQ(set.one(QStringLiteral("SELECT BillDetailID FROM AAAAAAR")).toInt(), 3);
    // Three lines exist at this point, with IDs 1, 2 and 3, and the view shows two of them.
    EXPECT_EQ(set.one(QStringLiteral("SELECT COUNT(*) FROM SRV_BillAllLines")).toInt(), 2);
}

TEST(AccountSetSchema, LineIdsStayUniqueAcrossTablesWhateverIdsTheInsertsCarry)
{
    TestSet set;
    // The line tables that share one run of IDs. The list is used twice, to raise their counters
    // and to compare them at the end.
    const QString all = QStringLiteral("'AAAAAAP','AAAAAAR','AAAAAAT','AAAAAAX','AAAAAAZ','AAAAABB','AAAABXM','AAAABXQ',"
                                       "'AAAABXU','AAAABXY','AAAABYC','AAAABYG','AAAABYK','AAAABYO','AAAABXI'");
    // A block raised past every sequence, as the server reserves one for its own lines.
    set.exec(QStringLiteral("UPDATE sqlite_sequence SET seq = 100 WHERE name IN (%1)").arg(all));
    // IDs 50 and 51 lie below the raised counter of 100: they must be accepted as given and must
    // not pull the counter back.
    set.exec(QStringLiteral("INSERT INTO AAAAABB(BillDetailID, BillID) VALUES(50, 1)"));
    set.exec(QStringLiteral("INSERT INTO AAAAAAR(BillDetailID, BillID) VALUES(51, 1)"));
    // Inserts without an ID land above the block, in every table, one after another.
    set.exec(QStringLiteral("INSERT INTO AAAAAAR(BillID) VALUES(1)"));
    // Continues from the insert before it, which went to another table and took 101: this one gets
    // 102 and the next 103.
    set.exec(QStringLiteral("INSERT INTO AAAAABB(BillID) VALUES(1)"));
    set.exec(QStringLiteral("INSERT INTO AAAABXI(BillID) VALUES(1)"));
    // An explicit ID above the others moves them all.
    set.exec(QStringLiteral("INSERT INTO AAAAAAP(BillDetailID, BillID) VALUES(500, 1)"));
    // Follows the explicit 500 in AAAAAAP, so AAAAABB has to continue with 501 and not with 104.
    set.exec(QStringLiteral("INSERT INTO AAAAABB(BillID) VALUES(1)"));
    // The IDs are sorted as numbers inside SQLite and compared as text afterwards, hence 51 before
    // 101.
    EXPECT_EQ(set.column(QStringLiteral("SELECT BillDetailID FROM (SELECT BillDetailID FROM AAAAABB UNION ALL "
                                        "SELECT BillDetailID FROM AAAAAAR UNION ALL SELECT BillDetailID FROM AAAABXI UNION ALL "
                                        "SELECT BillDetailID FROM AAAAAAP) ORDER BY 1")),
              (QStringList{"50", "51", "101", "102", "103", "500", "501"}));
    // One distinct value means that the counters moved together, including those of tables that
    // received no row.
    EXPECT_EQ(set.one(QStringLiteral("SELECT COUNT(DISTINCT seq) FROM sqlite_sequence WHERE name IN (%1)").arg(all)).toInt(), 1);
}

TEST(AccountSetSchema, EveryPartnerIsGivenItsOwnKeyAndAReceivedOneKeepsTheHeadOfficesKey)
{
    TestSet set;
    // Two rows in one statement: the key has to be made per row, not per statement.
    set.exec(QStringLiteral("INSERT INTO AAAAABY(SelfID, LongName) VALUES('0000100001', '甲'), ('0000100002', '乙')"));
    set.exec(QStringLiteral("INSERT INTO AAAAABY(SelfID, LongName, App_UUID) VALUES('0000100003', '丙', 'from-head-office')"));
    // The pattern leaves out the root "00000" and, with the sorting, fixes which key belongs to
    // which partner.
    const QStringList keys = set.column(QStringLiteral("SELECT App_UUID FROM AAAAABY WHERE SelfID LIKE '00001%' ORDER BY SelfID"));
    ASSERT_EQ(keys.size(), 3);
    // The form of a random UUID: the third group starts with the version digit 4, the fourth with
    // 8, 9, a or b.
    static const QRegularExpression uuid(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
    EXPECT_TRUE(uuid.match(keys[0]).hasMatch()) << keys[0].toStdString();
    EXPECT_TRUE(uuid.match(keys[1]).hasMatch()) << keys[1].toStdString();
    EXPECT_NE(keys[0], keys[1]);
    EXPECT_EQ(keys[2], QStringLiteral("from-head-office"));
    // Covers the whole table, so the seeded rows that the pattern above left out must have a key
    // too.
    EXPECT_EQ(set.one(QStringLiteral("SELECT COUNT(*) FROM AAAAABY WHERE IFNULL(App_UUID, '') = ''")).toInt(), 0);
}

TEST(AccountSetMigrations, OlderSetIsUpgradedInOrderToTheCurrentVersion)
{
    TestSet set(false);
    QString err;
    // Stops after step 1, which gives a set as the first schema version left it.
    ASSERT_TRUE(schema::applyMigrations(*set.db, schema::migrations(), 1, &err)) << err.toStdString();
    EXPECT_EQ(schema::schemaLevel(*set.db), 1);
    EXPECT_EQ(set.one(QStringLiteral("SELECT SubValue FROM AAAAAFH WHERE SubName = 'TabVersion'")).toString(),
              QStringLiteral("QX9.50"));
    // StageID serves as a marker: absent now and present after the upgrade, it proves that a later
    // step changed an existing table and not just the version text.
    EXPECT_FALSE(set.one(QStringLiteral("SELECT 1 FROM pragma_table_info('AAAAABG') WHERE name = 'StageID'")).isValid());

    ASSERT_TRUE(schema::upgradeAccountSet(*set.db, &err)) << err.toStdString();
    EXPECT_EQ(schema::schemaLevel(*set.db), schema::migrations().last().number);
    for (const char* name : {"TabVersion", "ProVersion"})
        EXPECT_EQ(set.one(QStringLiteral("SELECT SubValue FROM AAAAAFH WHERE SubName = ?"), {QString::fromLatin1(name)})
                      .toString(),
                  QString::fromLatin1(schema::kTabVersion));
    EXPECT_TRUE(set.one(QStringLiteral("SELECT 1 FROM pragma_table_info('AAAAABG') WHERE name = 'StageID'")).isValid());
    EXPECT_TRUE(set.one(QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = 'SRV_BillAllLines'")).isValid());
    // Upgrading a current set changes nothing.
    EXPECT_TRUE(schema::upgradeAccountSet(*set.db, &err));
    // The constant and the last step's version have to be raised together; a new step that forgets
    // one of them fails here.
    EXPECT_EQ(schema::migrations().last().version, QString::fromLatin1(schema::kTabVersion));
}

// A step file left out of the list never reaches any set, new or old; a step listed out of order
// is skipped by every set already past its number.
// Goods saved with their base unit's ID alone get its name, where the reports read it; goods
// named without a unit record, or pointing at a missing one, keep theirs.
TEST(AccountSetMigrations, GoodsSavedWithAUnitIdGetTheUnitsName)
{
    TestSet set(false);
    QString err;
    // Stops at step 126, so that the rows below are already there when the later steps run.
    ASSERT_TRUE(schema::applyMigrations(*set.db, schema::migrations(), 126, &err)) << err.toStdString();
    // One row for each case: a name missing beside a valid unit, an outdated name, no unit record
    // given, and a unit ID that AAAAAFN does not have.
    set.exec(QStringLiteral("INSERT INTO AAAAAFN(SelfID, ParentID, LongName, NodeSum) VALUES('0000100001', '00000', '个', 0);"
                            "INSERT INTO AAAAAFT(SelfID, ParentID, LongName, UnitID, UnitName, UnitName0) VALUES"
                            "('0000100001', '00000', 'dialog', '0000100001', '个', ''), "
                            "('0000100002', '00000', 'stale', '0000100001', '只', '只'), "
                            "('0000100003', '00000', 'named', '', '', '瓶'), "
                            "('0000100004', '00000', 'lost unit', '0000199999', '', '盒')"));
    ASSERT_TRUE(schema::upgradeAccountSet(*set.db, &err)) << err.toStdString();
    // Prints UnitName0 before UnitName. "stale" had 只 in both and must show 个 twice, while "named"
    // and "lost unit" keep 瓶 and 盒. A NULL in either column would turn the whole text into NULL
    // and fail.
    EXPECT_EQ(set.column(QStringLiteral("SELECT LongName || ' ' || UnitName0 || ' ' || UnitName FROM AAAAAFT "
                                        "WHERE SelfID LIKE '00001%' ORDER BY SelfID")),
              (QStringList{"dialog 个 个", "stale 个 个", "named 瓶 ", "lost unit 盒 "}));
}

TEST(AccountSetMigrations, EveryStepFileIsListedOnceInOrder)
{
    // File names begin with a four-digit number padded with zeros, so sorting by name is sorting
    // by step number.
    const QStringList files = QDir(QStringLiteral(YCB_SCHEMA_DDL_DIR)).entryList({QStringLiteral("[0-9][0-9][0-9][0-9]_*.sql")}, QDir::Files, QDir::Name);
    ASSERT_FALSE(files.isEmpty());
    QStringList listed;
    int previous = 0;
    for (const schema::Migration& m : schema::migrations()) {
        // Strictly rising numbers rule out duplicates as well as a wrong order.
        EXPECT_GT(m.number, previous) << m.name.toStdString();
        previous = m.number;
        // Rebuilds the file name from the step's entry: number 7 with the name x gives
        // "0007_x.sql".
        listed << QStringLiteral("%1_%2.sql").arg(m.number, 4, 10, QLatin1Char('0')).arg(m.name);
    }
    EXPECT_EQ(listed.join(u' ').toStdString(), files.join(u' ').toStdString());
}

TEST(AccountSetMigrations, FailingMigrationLeavesTheSetAsItWas)
{
    // The first two statements work and the third fails on an unknown table. The created table and
    // the added column are what must be gone again afterwards.
    const schema::Migration broken{4, QStringLiteral("broken"),
                                   QStringLiteral("CREATE TABLE AAAAZZZ(a); ALTER TABLE AAAAABG ADD COLUMN Zz TEXT; "
                                                  "INSERT INTO NoSuchTable VALUES(1);"),
                                   QStringLiteral("QX9.60")};
    const struct {
        const char* what;
        int from; // level the set is at before the run
    } cases[] = {{"a current set meets a broken step", 3}, {"an older set whose later step breaks", 1}};
    for (const auto& c : cases) {
        TestSet set(false);
        QString err;
        ASSERT_TRUE(schema::applyMigrations(*set.db, schema::migrations(), c.from, &err)) << err.toStdString();
        const QString before = set.one(QStringLiteral("SELECT SubValue FROM AAAAAFH WHERE SubName = 'TabVersion'")).toString();
        // A few good steps before the broken one are enough to show they are undone with it.
        QList<schema::Migration> list = schema::migrations().mid(0, 5);
        list.append(broken);
        EXPECT_FALSE(schema::applyMigrations(*set.db, list, -1, &err)) << c.what;
        EXPECT_FALSE(err.isEmpty());
        // In the second case good steps ran before the broken one; the level must still be the one
        // from before the call, not that of the last good step.
        EXPECT_EQ(schema::schemaLevel(*set.db), c.from) << c.what;
        // SQLite undoes CREATE TABLE and ALTER TABLE in a rollback like any other change, so no
        // trace of the broken step may remain.
        EXPECT_FALSE(set.one(QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = 'AAAAZZZ'")).isValid()) << c.what;
        EXPECT_FALSE(set.one(QStringLiteral("SELECT 1 FROM pragma_table_info('AAAAABG') WHERE name = 'Zz'")).isValid());
        EXPECT_EQ(set.one(QStringLiteral("SELECT SubValue FROM AAAAAFH WHERE SubName = 'TabVersion'")).toString(), before);
        // The set still takes the real upgrade afterwards.
        EXPECT_TRUE(schema::upgradeAccountSet(*set.db, &err)) << err.toStdString();
    }
}

// New sets are copied from a template built once; one built inside a caller's transaction is
// built step by step. Both must come out the same, each with its own identity, and the one built
// step by step goes when the caller rolls back.
TEST(AccountSetSchema, CopiedSetEqualsOneBuiltStepByStepButHasItsOwnIdentity)
{
    // Two finished sets are needed: one to compare with the set built step by step, and both to
    // compare with each other for what must differ.
    TestSet a, b;
    TestSet stepwise(false);
    QString err;
    // The open transaction is what makes initAccountSet take the step-by-step way; it stays open
    // until the ROLLBACK near the end.
    stepwise.exec(QStringLiteral("BEGIN"));
    ASSERT_TRUE(schema::initAccountSet(*stepwise.db, &err)) << err.toStdString();

    // Indexes that SQLite makes itself have no sql text, and without IFNULL their whole line would
    // be NULL.
    const QString schemaSql = QStringLiteral("SELECT type || ' ' || name || ' ' || IFNULL(sql, '') FROM sqlite_master ORDER BY name");
    EXPECT_EQ(a.column(schemaSql), stepwise.column(schemaSql));
    const QString paramSql = QStringLiteral(
        "SELECT SubName || '=' || IFNULL(SubValue, '') FROM AAAAAFH WHERE SubName <> 'DATABASE_GUID' ORDER BY SubName");
    EXPECT_EQ(a.column(paramSql), stepwise.column(paramSql));
    for (const char* t : {"AAAAAAF", "AAAAADG", "AAAAACD"}) {
        const QString count = QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(t));
        EXPECT_EQ(a.one(count), stepwise.one(count)) << t;
    }
    EXPECT_EQ(schema::schemaLevel(*a.db), schema::migrations().last().number);
    // WAL mode is stored in the database file, so the copy has to carry it.
    EXPECT_EQ(a.one(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));

    const QString guid = QStringLiteral("SELECT SubValue FROM AAAAAFH WHERE SubName = 'DATABASE_GUID'");
    const QString admin = QStringLiteral("SELECT PassWord FROM AAAAACV WHERE PersonID = '00000'");
    // Both sets come from the same template, so equal values would mean that the template's own
    // were left in the copies.
    EXPECT_NE(a.one(guid), b.one(guid));
    EXPECT_NE(a.one(admin), b.one(admin)) << "each set salts its administrator's password afresh";
    // The fresh password must replace the administrator's row and not add a second one.
    EXPECT_EQ(a.one(QStringLiteral("SELECT COUNT(*) FROM AAAAACV")).toInt(), 1);
    EXPECT_TRUE(store::verifyPassword(QString(), a.one(admin).toString()));

    stepwise.exec(QStringLiteral("ROLLBACK"));
    // Level 0 is what a database without any step reports: the version record went together with
    // the tables.
    EXPECT_EQ(schema::schemaLevel(*stepwise.db), 0);
    EXPECT_FALSE(stepwise.one(QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = 'AAAAABG'")).isValid());
}

TEST(MasterCatalogue, CreatesTheListAndBringsAnOlderListUpToDate)
{
    TestSet set(false);
    // An older list with one entry, lacking the columns CompanyKey, CompanyCDB, CompanyCID and
    // AutoSynchro.
    set.exec(QStringLiteral("CREATE TABLE TovraDataBaseQX(ID INTEGER PRIMARY KEY AUTOINCREMENT, DBCaption TEXT, "
                            "DBName TEXT UNIQUE, SetHide INTEGER DEFAULT 0, ShortcutKey TEXT, VirtualDir TEXT); "
                            "INSERT INTO TovraDataBaseQX(DBCaption, DBName) VALUES('a', 'A')"));
    QString err;
    ASSERT_TRUE(schema::initCatalogue(*set.db, &err)) << err.toStdString();
    // Run a second time on purpose: SQLite refuses to add a column that exists, so the function
    // has to look before it adds.
    ASSERT_TRUE(schema::initCatalogue(*set.db, &err)) << err.toStdString();
    for (const char* c : {"ID", "DBCaption", "DBName", "SetHide", "ShortcutKey", "VirtualDir", "CompanyKey",
                          "CompanyCDB", "CompanyCID", "AutoSynchro"})
        EXPECT_TRUE(set.one(QStringLiteral("SELECT 1 FROM pragma_table_info('TovraDataBaseQX') WHERE name = ?"),
                            {QString::fromLatin1(c)})
                        .isValid())
            << c;
    // The entry that was there before must survive the change of the table.
    EXPECT_EQ(set.one(QStringLiteral("SELECT DBCaption FROM TovraDataBaseQX WHERE DBName = 'A'")).toString(),
              QStringLiteral("a"));
    EXPECT_TRUE(set.one(QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = 'TovraDataBaseCW'")).isValid());
}
