// What a master-data save reads must not grow with the table: adding a record to a class of
// 10,000 costs the database as much work as adding one to a class of 100, and the lookups of
// repeated codes, names and barcodes go through indexes.
#include "TestDb.h"

#include <sqlite3.h>

namespace {

const QString kRoot = QStringLiteral("00000");

void fill(TestSet& set, const QString& table, int count)
{
    store::Transaction tx(*set.db);
    store::Stmt ins(set.db->handle(), QStringLiteral("INSERT INTO %1(SelfID, ParentID, CodeName, LongName, NodeIndex) "
                                                     "VALUES(?, '00000', ?, ?, 1)")
                                          .arg(table));
    for (int i = 1; i <= count; ++i) {
        ins.reset();
        ins.bindAll({QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0')), QStringLiteral("C%1").arg(i),
                     QStringLiteral("名称%1").arg(i)});
        ins.step();
    }
    ASSERT_TRUE(tx.commit());
    QString err;
    ASSERT_TRUE(schema::recountTree(*set.db, table, &err)) << err.toStdString();
}

int countStep(void* steps)
{
    ++*static_cast<qint64*>(steps);
    return 0;
}

// Virtual-machine work (in units of 100 instructions) of one insert under the root.
qint64 insertWork(TestSet& set, const QString& table, const QString& name)
{
    qint64 steps = 0;
    sqlite3_progress_handler(set.db->handle(), 100, countStep, &steps);
    QString id, err;
    EXPECT_GT(schema::insertTreeRow(*set.db, table, kRoot, {{QStringLiteral("LongName"), name}}, &id, &err), 0)
        << err.toStdString();
    sqlite3_progress_handler(set.db->handle(), 0, nullptr, nullptr);
    return steps;
}

// The details of the query plan's steps, joined.
QString plan(TestSet& set, const QString& sql)
{
    QStringList steps;
    store::Stmt s(set.db->handle(), QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
    while (s.step())
        steps.append(s.text(3));
    EXPECT_TRUE(s.error().isEmpty()) << s.error().toStdString();
    return steps.join(QLatin1Char('|'));
}

} // namespace

TEST(SaveScale, AnInsertIntoALargeClassCostsWhatItCostsInASmallOne)
{
    for (const char* table : {"AAAAABY", "AAAAAFT", "AAAAADG"}) {
        SCOPED_TRACE(table);
        const QString t = QLatin1String(table);
        TestSet small, large;
        ASSERT_NO_FATAL_FAILURE(fill(small, t, 100));
        ASSERT_NO_FATAL_FAILURE(fill(large, t, 10000));
        const qint64 few = insertWork(small, t, QStringLiteral("新一"));
        const qint64 many = insertWork(large, t, QStringLiteral("新一"));
        EXPECT_LE(many, few * 3 / 2 + 10) << few << " against " << many;
        EXPECT_EQ(large.one(QStringLiteral("SELECT NodeSum FROM %1 WHERE SelfID = '00000'").arg(t)).toInt(), 10001);
        EXPECT_EQ(large.one(QStringLiteral("SELECT SelfID FROM %1 WHERE LongName = '新一'").arg(t)).toString(),
                  QStringLiteral("10001"));
    }
}

TEST(SaveScale, RepeatedCodesNamesAndBarcodesAreLookedUpByIndex)
{
    TestSet set;
    for (const QString& t : schema::masterTables()) {
        SCOPED_TRACE(t.toStdString());
        for (const char* column : {"CodeName", "LongName"}) {
            const QString p = plan(set, QStringLiteral("SELECT 1 FROM %1 WHERE \"%2\" = 'x' AND SelfID <> '00000' "
                                                       "AND SelfID <> '' AND IFNULL(deleted, 0) = 0 LIMIT 1")
                                            .arg(t, QLatin1String(column)));
            EXPECT_TRUE(p.contains(QStringLiteral("USING INDEX"))) << column << ": " << p.toStdString();
        }
        // The next code of a class: its longest, largest code without sorting the class.
        const QString next = plan(set, QStringLiteral("SELECT CodeName FROM %1 WHERE ParentID = 'x' AND SelfID <> '00000' "
                                                      "AND IFNULL(deleted, 0) = 0 ORDER BY length(CodeName) DESC, "
                                                      "CodeName DESC LIMIT 1")
                                           .arg(t));
        EXPECT_FALSE(next.contains(QStringLiteral("TEMP B-TREE"))) << next.toStdString();
    }
    for (const char* table : {"AAAAAFT", "AAAAADK"}) {
        const QString p = plan(set, QStringLiteral("SELECT 1 FROM %1 WHERE TRIM(BarCode) = 'x'").arg(QLatin1String(table)));
        EXPECT_TRUE(p.contains(QStringLiteral("USING INDEX"))) << table << ": " << p.toStdString();
    }
}
