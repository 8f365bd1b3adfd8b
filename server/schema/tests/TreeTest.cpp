/*
 * Checks how the schema functions number, count, move and delete the rows of a class tree. An ID
 * is its parent's ID plus a five-digit segment, and NodeSum stores the number of direct live
 * children. The tests build small trees through add, change them, and compare NodeSum both with
 * expected figures and with a fresh count by expectCountsRight.
 */
#include "TestDb.h"

namespace {

// Reads the stored counter and does not count the children, so a missed update shows.
int nodeSum(const TestSet& set, const QString& table, const QString& id)
{
    return set.one(QStringLiteral("SELECT NodeSum FROM %1 WHERE SelfID = ?").arg(table), {id}).toInt();
}

QString add(TestSet& set, const QString& table, const QString& parent, const QString& name)
{
    QString id, err;
    EXPECT_GT(schema::insertTreeRow(*set.db, table, parent, {{QStringLiteral("LongName"), name}}, &id, &err), 0)
        << err.toStdString();
    return id;
}

// Every record's NodeSum equals its live children, as a repair would count them.
void expectCountsRight(TestSet& set, const QString& table)
{
    // Counts the rows whose stored figure is wrong, so 0 means all agree. A row that is its own
    // parent is not counted as its child. Deleted rows are left out as children, but their own
    // NodeSum is still checked.
    EXPECT_EQ(set.one(QStringLiteral("SELECT COUNT(*) FROM %1 t WHERE NodeSum <> (SELECT COUNT(*) FROM %1 c "
                                     "WHERE c.ParentID = t.SelfID AND c.SelfID <> t.SelfID AND c.deleted = 0)")
                          .arg(table))
                  .toInt(),
              0);
}

} // namespace

TEST(ClassTree, ChildIdsAreNextSegmentsUnderTheirParent)
{
    TestSet set;
    const QString goods = QStringLiteral("AAAAAFT");
    const QString a = add(set, goods, QStringLiteral("00000"), QStringLiteral("A"));
    const QString b = add(set, goods, QStringLiteral("00000"), QStringLiteral("B"));
    const QString a1 = add(set, goods, a, QStringLiteral("A1"));
    const QString a2 = add(set, goods, a, QStringLiteral("A2"));
    EXPECT_EQ(QStringList({a, b, a1, a2}),
              QStringList({QStringLiteral("00001"), QStringLiteral("00002"), QStringLiteral("0000100001"),
                           QStringLiteral("0000100002")}));
    EXPECT_EQ(set.one(QStringLiteral("SELECT NodeIndex FROM AAAAAFT WHERE SelfID = ?"), {a2}).toInt(), 2);
    // Besides the textual ParentID, a row refers to its parent by IndexID; both links have to be
    // set on insert.
    EXPECT_EQ(set.one(QStringLiteral("SELECT ParentIndexID FROM AAAAAFT WHERE SelfID = ?"), {a2}),
              set.one(QStringLiteral("SELECT IndexID FROM AAAAAFT WHERE SelfID = ?"), {a}));
    // The seeded chart has gaps: the next bank account follows the highest one.
    EXPECT_EQ(schema::nextChildSelfID(*set.db, QStringLiteral("AAAAAAC"), QStringLiteral("0000100004")),
              QStringLiteral("000010000400508"));

    const struct {
        const char* what;
        QString table;
        QString parent;
    } refused[] = {
        {"missing parent", goods, QStringLiteral("00009")},
        {"below the fifth level", goods, QStringLiteral("0000100001000010000100001")},
        {"not master data", QStringLiteral("AAAAABG"), QStringLiteral("00000")},
    };
    // Inserted directly, because this parent must exist for the depth check to be what refuses it:
    // 25 digits are five segments, the deepest level.
    set.exec(QStringLiteral("INSERT INTO AAAAAFT(SelfID, ParentID) VALUES('0000100001000010000100001', '')"));
    for (const auto& r : refused) {
        QString err;
        EXPECT_TRUE(schema::nextChildSelfID(*set.db, r.table, r.parent, &err).isEmpty()) << r.what;
        EXPECT_FALSE(err.isEmpty()) << r.what;
    }
    QString err, id;
    // The column name is not one of the table's, so the insert must return -1 and leave class A
    // with its two records.
    EXPECT_EQ(schema::insertTreeRow(*set.db, goods, a, {{QStringLiteral("NoSuchColumn\"; DROP TABLE x"), 1}}, &id, &err), -1);
    EXPECT_EQ(nodeSum(set, goods, a), 2) << "a refused insert leaves the counts";
}

TEST(ClassTree, NodeSumStaysRightAcrossInsertMoveAndDelete)
{
    TestSet set;
    const QString t = QStringLiteral("AAAAAFT");
    const QString a = add(set, t, QStringLiteral("00000"), QStringLiteral("A"));
    const QString b = add(set, t, QStringLiteral("00000"), QStringLiteral("B"));
    const QString a1 = add(set, t, a, QStringLiteral("A1"));
    const QString a2 = add(set, t, a, QStringLiteral("A2"));
    // Only direct children count: the root has A and B, not the two records under A.
    EXPECT_EQ(nodeSum(set, t, QStringLiteral("00000")), 2);
    EXPECT_EQ(nodeSum(set, t, a), 2);
    EXPECT_EQ(nodeSum(set, t, b), 0);

    // A posted line and a rights row refer to a1; both follow the move.
    set.exec(QStringLiteral("INSERT INTO AAAAABB(BillID, WareID) VALUES(1, '%1')").arg(a1));
    set.exec(QStringLiteral("INSERT INTO AAAAAAM(PersonID, TableName, SelfID, CanQuery) VALUES('00001', 'AAAAAFT', '%1', 0)").arg(a1));
    QString err;
    // B has no children yet, so a1 gets the first segment there: 00002 plus 00001.
    const QString moved = schema::moveTreeRow(*set.db, t, a1, b, &err);
    ASSERT_EQ(moved, QStringLiteral("0000200001")) << err.toStdString();
    EXPECT_EQ(nodeSum(set, t, a), 1);
    EXPECT_EQ(nodeSum(set, t, b), 1);
    EXPECT_EQ(set.one(QStringLiteral("SELECT WareID FROM AAAAABB")).toString(), moved);
    EXPECT_EQ(set.one(QStringLiteral("SELECT SelfID FROM AAAAAAM")).toString(), moved);
    EXPECT_EQ(set.one(QStringLiteral("SELECT LongName FROM AAAAAFT WHERE SelfID = ?"), {moved}).toString(),
              QStringLiteral("A1"));
    // The old ID is not given out again under its former class.
    EXPECT_EQ(add(set, t, a, QStringLiteral("A3")), QStringLiteral("0000100003"));

    // Moving a class takes its records along, their IDs and parents rewritten.
    const QString moved2 = schema::moveTreeRow(*set.db, t, a, b, &err);
    ASSERT_EQ(moved2, QStringLiteral("0000200002")) << err.toStdString();
    EXPECT_EQ(set.column(QStringLiteral("SELECT SelfID || '<' || ParentID FROM AAAAAFT WHERE SelfID LIKE '0000200002%' "
                                        "ORDER BY SelfID")),
              QStringList({QStringLiteral("0000200002<00002"), QStringLiteral("000020000200002<0000200002"),
                           QStringLiteral("000020000200003<0000200002")}));
    // The root has lost A and keeps B; B now counts the moved a1 and A, but not the records under
    // A.
    EXPECT_EQ(nodeSum(set, t, QStringLiteral("00000")), 1);
    EXPECT_EQ(nodeSum(set, t, b), 2);
    // moved2 lies below b, so this move would make a loop and must return an empty ID.
    EXPECT_TRUE(schema::moveTreeRow(*set.db, t, b, moved2, &err).isEmpty()) << "not under itself";
    expectCountsRight(set, t);

    // A class with records cannot go; its last record can, softly or for good.
    EXPECT_FALSE(schema::deleteTreeRow(*set.db, t, moved2, false, &err));
    ASSERT_TRUE(schema::deleteTreeRow(*set.db, t, QStringLiteral("000020000200002"), true, &err)) << err.toStdString();
    EXPECT_EQ(nodeSum(set, t, moved2), 1);
    ASSERT_TRUE(schema::deleteTreeRow(*set.db, t, QStringLiteral("000020000200003"), false, &err)) << err.toStdString();
    EXPECT_EQ(nodeSum(set, t, moved2), 0);
    ASSERT_TRUE(schema::deleteTreeRow(*set.db, t, moved2, false, &err)) << err.toStdString();
    // The root is refused whatever the state of the tree.
    EXPECT_FALSE(schema::deleteTreeRow(*set.db, t, QStringLiteral("00000"), false, &err));
    expectCountsRight(set, t);

    // A repair count gives the same figures.
    ASSERT_TRUE(schema::recountTree(*set.db, t, &err));
    // The moved a1 is the only live child left under B.
    EXPECT_EQ(nodeSum(set, t, b), 1);
}
