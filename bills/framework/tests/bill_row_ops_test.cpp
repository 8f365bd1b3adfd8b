/*
 * Checks the row operations of a bill (copy, delete, insert, clear and search) against a small
 * in-memory grid. The same line lives in three places, the record, the text grid and the link
 * grid, and an operation has to move all three together. A test fills a Fixture through put(),
 * calls one operation, then compares ids() with expectIds(), where a row that moved in just one or
 * two of the places shows up as a mismatch.
 */
#include "bills/framework/BillRow.h"
#include "bills/framework/BillRowOps.h"

#include <gtest/gtest.h>

using namespace ycb::bills;

namespace {

// A grid of text rows with a link grid; row 0 is the header.
class FakeGrid : public BillRowGrid {
public:
    // Each row starts with three text cells and two link cells, all empty, the same shape that
    // clearRow() and clearLinkRow() put back.
    explicit FakeGrid(int rows) : texts(rows, QStringList{{}, {}, {}}), links(rows, QStringList{{}, {}}) {}
    int rowCount() const override { return int(texts.size()); }
    QStringList rowTexts(int r) const override { return texts[r]; }
    void setRowTexts(int r, const QStringList& t) override { texts[r] = t; }
    void clearRow(int r) override { texts[r] = QStringList{{}, {}, {}}; }
    QString cell(int c, int r) const override { return texts[r].value(c); }
    bool hasLinkGrid() const override { return true; }
    QStringList linkRowTexts(int r) const override { return links[r]; }
    void setLinkRowTexts(int r, const QStringList& t) override { links[r] = t; }
    void clearLinkRow(int r) override { links[r] = QStringList{{}, {}}; }

    std::vector<QStringList> texts;
    std::vector<QStringList> links;
};

// Six rows make rows 1 to 5 usable, since row 0 is the header. The record list and the grid must
// have the same length because both are indexed by the same row number.
struct Fixture {
    FakeGrid grid{6};
    BillRows rows = BillRows(6);

    // Puts ware `id` with `qty` into row r, grid, link grid and record alike.
    void put(int r, const char* id, const char* qty = "1")
    {
        rows[r].SelfID = QString::fromLatin1(id);
        // The record's quantity stays 1 whatever `qty` says, so a sum that follows the `qty` texts
        // can only come from the grid cells.
        rows[r].Quantity = 1;
        grid.texts[r] = {QString::number(r), QString::fromLatin1(id), QString::fromLatin1(qty)};
        grid.links[r] = {QString::fromLatin1(id), QStringLiteral("idx")};
    }
    // Gives one entry per data row in the form record/grid/link, so an intact row reads "A/A/A"
    // and an empty one "//".
    QStringList ids() const
    {
        QStringList out;
        for (int r = 1; r < 6; ++r)
            out << rows[r].SelfID + QLatin1Char('/') + grid.texts[r].value(1) + QLatin1Char('/')
                    + grid.links[r].value(0);
        return out;
    }
};

QStringList expectIds(std::initializer_list<const char*> ids)
{
    // arg() replaces every %1 at once, so one id fills all three places.
    QStringList out;
    for (const char* id : ids)
        out << QStringLiteral("%1/%1/%1").arg(QString::fromLatin1(id));
    return out;
}

TEST(BillRowOps, ClearedRecordTakesItsNeutralValues)
{
    BillRow r;
    r.SelfID = QStringLiteral("W");
    r.Discount = 0.5;
    r.UnitRate = 12;
    r.WareNumber = 3;
    r.LineFields[4] = QStringLiteral("x");
    r.clear();
    EXPECT_TRUE(r.SelfID.isEmpty());
    EXPECT_EQ(r.Discount, 1.0);
    EXPECT_EQ(r.WareDiscount, 1.0);
    EXPECT_EQ(r.UnitRate, 1.0);
    EXPECT_EQ(r.WareNumber, -9999);
    EXPECT_TRUE(r.LineFields[4].isEmpty());
    EXPECT_FALSE(r.isUsed());
}

TEST(BillRowOps, CopyOnlyOntoAFreeRowBelowTheFirst)
{
    // Row 3 is the free target. 1 to 1 fails because the target is in use, 0 is the header, and 6
    // lies one past the last index of a six-row grid.
    struct { int from, to; bool copies; } cases[] = {
        {1, 3, true}, {1, 1, false}, {0, 3, false}, {1, 2, false} /* row 2 used */,
        {6, 3, false}, {1, 6, false},
    };
    for (const auto& c : cases) {
        Fixture f;
        f.put(1, "A");
        f.put(2, "B");
        CopyBillRow(f.grid, f.rows, c.from, c.to);
        const QStringList want = c.copies ? expectIds({"A", "B", "A", "", ""})
                                          : expectIds({"A", "B", "", "", ""});
        EXPECT_EQ(f.ids(), want) << c.from << "->" << c.to;
    }
}

TEST(BillRowOps, DeletePacksUsedRowsInOrder)
{
    Fixture f;
    f.put(1, "A");
    f.put(2, "B");
    f.put(4, "D");
    // Rows hold A, B, nothing, D, nothing. Removing A also closes the gap at row 3, so D ends up
    // in row 2 and not in row 3.
    DeleteBillRow(f.rows, f.grid, 1);
    EXPECT_EQ(f.ids(), expectIds({"B", "D", "", "", ""}));
    // D's quantity text has to travel with its id, which ids() does not look at.
    EXPECT_EQ(f.grid.texts[2].value(2), QStringLiteral("1"));
    EXPECT_EQ(f.rows[4].Discount, 1.0);
}

TEST(BillRowOps, InsertShiftsDownAndDropsTheLastRow)
{
    Fixture f;
    // Fills A to E. The temporary QByteArray lives until put() returns, so the pointer handed over
    // stays valid.
    for (int r = 1; r < 6; ++r)
        f.put(r, QByteArray(1, char('A' + r - 1)).constData());
    InsertBillRow(f.rows, f.grid, 2);
    EXPECT_EQ(f.ids(), expectIds({"A", "", "B", "C", "D"}));
    // Inserting at the last row has nothing to shift: D is dropped and row 5 is left blank. Row 0
    // below is the header and changes nothing.
    InsertBillRow(f.rows, f.grid, 5);
    EXPECT_EQ(f.ids(), expectIds({"A", "", "B", "C", ""}));
    InsertBillRow(f.rows, f.grid, 0);
    EXPECT_EQ(f.ids(), expectIds({"A", "", "B", "C", ""}));
}

TEST(BillRowOps, SearchesOverGoodsAndMoneyLines)
{
    Fixture f;
    // A row with just an account counts as used but is no ware row. The empty id searched for
    // below must not match its empty SelfID.
    f.rows[1].AccountID = QStringLiteral("ACC");
    EXPECT_TRUE(HasBillRows(f.grid, f.rows));
    EXPECT_EQ(FindBillWareRow(f.grid, f.rows, QString()), -1);
    QStringList ids{QStringLiteral("stale")};
    ListBillWareIds(f.grid, f.rows, ids);
    EXPECT_TRUE(ids.isEmpty());

    f.put(2, "A", "2.5");
    f.put(3, "B", "7");
    f.put(4, "A", "x");
    f.put(5, "A", "4");
    EXPECT_EQ(FindBillWareRow(f.grid, f.rows, QStringLiteral("A")), 2);
    EXPECT_EQ(FindBillWareRow(f.grid, f.rows, QStringLiteral("Z")), -1);
    // Column 2 of the A rows holds 2.5, "x" and 4. The unreadable text counts as 0, giving 6.5.
    EXPECT_DOUBLE_EQ(SumBillWareColumn(f.grid, f.rows, QStringLiteral("A"), 2), 6.5);
    ListBillWareIds(f.grid, f.rows, ids);
    EXPECT_EQ(ids, (QStringList{QStringLiteral("A"), QStringLiteral("B")}));

    // The account set on row 1 must go as well, otherwise the list would still count as having
    // rows.
    ClearBillRows(&f.rows, f.grid);
    EXPECT_FALSE(HasBillRows(f.grid, f.rows));
    EXPECT_EQ(f.ids(), expectIds({"", "", "", "", ""}));
}

} // namespace
