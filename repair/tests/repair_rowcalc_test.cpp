// Repair-order rows after an edit: hours, prices, amounts and discounts with exact amounts, the
// member discount of parts and its band read from the server, the work times, lines issued from stock that keep their cells, names
// erased and rows removed with their saved line remembered once.
#include "controls/grid/StringExGrid.h"
#include "core/util/NumberUtils.h"
#include "repair/RepairGridCells.h"
#include "repair/order/RepairGridLayout_QX.h"
#include "repair/order/RepairRowCalc_QX.h"
#include "repair/tests/RepairClientFixture.h"

#include <QList>
#include <QPair>
#include <gtest/gtest.h>

namespace {

using Cells = QList<QPair<int, QString>>;

// Expected cells are compared as text, so the decimals must be the same on each run. The setting
// lives outside the grid and would leak into other tests, which is why TearDown resets it. With 2
// decimals the cells still show no trailing zeros: "100" and "12.5", not "100.00" and "12.50".
class RepairRowCalc : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int kind = 1; kind <= 4; ++kind)
            SetKindDecimals(kind, 2);
    }
    void TearDown() override { ResetKindDecimals(); }
};

// One edit of one row. The cells already hold the newly typed text, while `before` holds what the
// edited cell showed earlier.
struct CalcCase {
    const char* what;
    int billType, kind;
    // Pairs of column and text. `cells` fill the visible row, `links` fill the twin cells of the
    // same row in the link grid.
    Cells cells, links;
    int col;
    // The recalculation compares this with the cell. Where both are "50" nothing is computed, so
    // columns 8 and 12 stay blank.
    QString before;
    // Member discount switch and its rate in percent: {true, 85} turns a required part's discount
    // into 0.85, so price 20 becomes 17 and ten pieces cost 170. A rate of 0 gives discount 1,
    // replacing the 0.5 that was there.
    TRepairRowContext context;
    // Only the columns listed here are checked; a change in another column passes unnoticed.
    Cells expectCells, expectLinks;
};

TEST_F(RepairRowCalc, RecomputesTheRowFromTheEditedCell)
{
    // Qt treats a null and an empty string as equal, so S matches a blank cell whichever of the
    // two the grid returns.
    const QString S = QString();
    // Repair items: 2 hours at 50 give 100, and discount 0.9 gives 45 per hour and 90 in total.
    // Typing 80 over 100 works backwards to discount 0.8. A typed amount of 120 changes the price
    // to 60 when column 13 is "1"; without it the price stays 50 and only the discounted figures
    // follow. Required parts: 10 needed, less 4 and 3, leaves 3 to order; with 8 instead of 3 the
    // result would be -2 and is held at 0.
    const CalcCase cases[] = {
        {"hours x price", 251, rgRepairItems, {{6, "2"}, {7, "50"}, {10, "1"}, {13, "1"}}, {}, 7, S, {},
         {{8, "100"}, {10, "1"}, {11, "50"}, {12, "100"}}, {}},
        {"discount 0.9", 251, rgRepairItems, {{6, "2"}, {7, "50"}, {10, "0.9"}, {13, "1"}}, {}, 10, "1", {},
         {{8, "100"}, {10, "0.9"}, {11, "45"}, {12, "90"}}, {}},
        {"no-discount flag", 251, rgRepairItems, {{6, "2"}, {7, "50"}, {8, "100"}, {9, "1"}, {10, "0.8"}, {13, "1"}}, {}, 10,
         "1", {}, {{10, "1"}, {12, "100"}}, {}},
        {"discount above 1", 251, rgRepairItems, {{6, "2"}, {7, "50"}, {10, "1.5"}, {13, "1"}}, {}, 10, "1", {},
         {{10, "1"}, {12, "100"}}, {}},
        {"hours 0 with the flag", 251, rgRepairItems, {{6, "0"}, {7, "50"}, {8, "100"}, {12, "100"}, {13, "1"}}, {}, 6, "2",
         {}, {{6, S}, {8, S}, {12, S}, {7, "50"}}, {}},
        {"discounted amount typed", 251, rgRepairItems, {{6, "2"}, {7, "50"}, {8, "100"}, {12, "80"}, {13, "1"}}, {}, 12,
         "100", {}, {{10, "0.8"}, {11, "40"}, {8, "100"}}, {}},
        {"amount typed with the flag", 251, rgRepairItems, {{6, "2"}, {7, "50"}, {8, "120"}, {10, "1"}, {13, "1"}}, {}, 8,
         "100", {}, {{7, "60"}, {11, "60"}, {12, "120"}}, {}},
        {"amount typed without the flag", 251, rgRepairItems, {{6, "2"}, {7, "50"}, {8, "120"}, {10, "0.5"}}, {}, 8, "100",
         {}, {{7, "50"}, {11, "30"}, {12, "60"}}, {}},
        {"an unchanged cell does nothing", 251, rgRepairItems, {{6, "2"}, {7, "50"}, {13, "1"}}, {}, 7, "50", {},
         {{8, S}, {12, S}}, {}},
        {"work hours", 251, rgRepairItems, {{18, "2026-03-02 08:00:00"}, {20, "2026-03-02 12:30:00"}}, {}, 20, S, {},
         {{16, "4.5"}, {17, S}}, {}},
        {"planned hours", 251, rgRepairItems, {{18, "2026-03-02 08:00"}, {19, "2026-03-03 10:00"}}, {}, 18, S, {},
         {{18, "2026-03-02 08:00:00"}, {17, "26"}}, {}},
        {"work begin erased", 251, rgRepairItems, {{16, "3"}, {17, "4"}}, {}, 18, "2026-03-02 08:00:00", {},
         {{16, S}, {17, S}}, {}},
        {"a dispatcher erased", 251, rgRepairItems, {}, {{6, "00003"}}, 15, "张三", {}, {}, {{6, S}}},
        {"a new name of a saved item", 251, rgRepairItems, {{2, "新名"}}, {{0, "31"}, {2, "5"}, {3, "旧名"}}, 2, "旧名", {},
         {{2, "新名"}}, {{3, "新名"}}},
        {"a name that may not change", 251, rgRepairItems, {{2, "新名"}}, {{0, "31"}, {2, "5"}}, 2, "旧名", {},
         {{2, "旧名"}}, {}},
        {"check-in: hours x price", 251, rgCheckIn, {{11, "1.5"}, {12, "40"}, {13, "1"}}, {}, 12, S, {},
         {{14, "60"}, {15, "1"}}, {}},
        {"check-in: amount gives price", 251, rgCheckIn, {{11, "4"}, {12, "40"}, {14, "100"}, {13, "1"}}, {}, 14, "160", {},
         {{12, "25"}}, {}},
        {"check-in: no hours", 251, rgCheckIn, {{11, "0"}, {12, "40"}, {14, "160"}, {13, "1"}}, {}, 11, "4", {},
         {{11, S}, {14, S}, {15, "1"}, {12, "40"}}, {}},
        {"check-in: repair item erased", 251, rgCheckIn, {{9, "J1"}, {11, "2"}, {12, "3"}, {13, "1"}, {14, "6"}, {15, "1"}},
         {{3, "12"}}, 10, "换油", {}, {{9, S}, {11, S}, {12, S}, {14, S}, {15, S}, {13, "1"}}, {{3, S}}},
        {"required: to order", 251, rgRequiredParts, {{10, "10"}, {11, "20"}, {17, "4"}, {18, "3"}}, {}, 10, "9", {},
         {{12, "200"}, {13, "1"}, {14, "20"}, {15, "200"}, {19, "3"}}, {}},
        {"required: nothing to order", 251, rgRequiredParts, {{10, "10"}, {11, "20"}, {17, "4"}, {18, "8"}}, {}, 18, "3", {},
         {{19, "0"}}, {}},
        {"required: member band 85", 251, rgRequiredParts, {{10, "10"}, {11, "20"}, {13, "0.5"}}, {}, 10, "9", {true, 85},
         {{13, "0.85"}, {14, "17"}, {15, "170"}}, {}},
        {"required: no member band", 251, rgRequiredParts, {{10, "10"}, {11, "20"}, {13, "0.5"}}, {}, 10, "9", {true, 0},
         {{13, "1"}, {15, "200"}}, {}},
        {"issued: discount cleared", 251, rgIssuedParts, {{14, "3"}, {15, "10"}, {17, S}}, {}, 17, "0.9", {},
         {{16, "30"}, {17, "1"}, {18, "10"}, {19, "30"}}, {{7, "3"}}},
        {"issued: amount typed", 251, rgIssuedParts, {{14, "4"}, {15, "10"}, {16, "50"}, {17, "1"}}, {}, 16, "40", {},
         {{15, "12.5"}, {18, "12.5"}, {19, "50"}}, {}},
        {"issued: discounted amount typed", 251, rgIssuedParts, {{14, "4"}, {15, "10"}, {16, "40"}, {17, "1"}, {19, "30"}},
         {}, 19, "40", {}, {{17, "0.75"}, {18, "7.5"}}, {}},
        {"issued from stock keeps its warehouse", 251, rgIssuedParts, {{5, "别的仓"}, {14, "3"}}, {{11, "900"}, {19, "总仓"}}, 5,
         "总仓", {}, {{5, "总仓"}}, {}},
        {"issued from stock keeps its part", 255, rgIssuedParts, {{1, "X9"}, {2, "别的"}}, {{0, "8"}, {11, "900"}, {17, "P01"}, {18, "机油"}},
         2, "机油", {}, {{1, "P01"}, {2, "机油"}}, {}},
        {"a saved line keeps its quantity", 251, rgIssuedParts, {{14, "9"}, {15, "10"}}, {{0, "8"}, {7, "3"}}, 14, "3", {},
         {{14, "3"}, {16, S}}, {{7, "3"}}},
        {"another bill type may change it", 133, rgIssuedParts, {{5, "别的仓"}}, {{11, "900"}, {19, "总仓"}}, 5, "总仓", {},
         {{5, "别的仓"}}, {}},
        {"additional item", 251, rgPlusItems, {{6, "2"}, {7, "7.5"}, {9, "10"}, {11, "0.5"}}, {}, 9, "8", {},
         {{8, "15"}, {10, "20"}, {11, "0.5"}, {12, "10"}}, {}},
        {"additional item without quantity", 251, rgPlusItems, {{6, "0"}, {7, "7.5"}, {8, "15"}, {9, "10"}, {10, "20"}}, {}, 6,
         "2", {}, {{6, S}, {8, S}, {10, S}, {12, S}, {11, "1"}, {7, "7.5"}}, {}},
        {"free item amount gives price", 251, rgFreeItems, {{16, "3"}, {17, "20"}, {18, "90"}}, {}, 18, "60", {},
         {{17, "30"}}, {}},
        {"completion fault erased", 251, rgCompletion, {{4, "Q1"}}, {{2, "7"}}, 5, "异响", {}, {{4, S}}, {{2, S}}},
    };
    // A new grid for each case keeps texts and twins of one edit out of the next.
    for (const CalcCase& c : cases) {
        TStringExGrid g;
        InitBillGridColumns_QX(&g, c.billType, c.kind);
        // The link grid has to exist before its columns are widened or twins are written.
        g.SetCreateLinkGrid(true);
        // The cases use twins up to column 19; qMax widens the link grid if needed but never
        // narrows it.
        g.LinkGrid()->SetColCount(qMax(g.LinkGrid()->ColCount(), 30));
        const int row = 1;
        for (const auto& [col, text] : c.cells)
            g.SetGridCell(col, row, text);
        // Twins go in before the call because they steer the result. A new item name is accepted
        // when twin 3 holds the old one, and put back when twin 3 is blank.
        for (const auto& [col, text] : c.links)
            repairgrid::setTwin(&g, col, row, text);
        QStringList deleted;
        // The bill type matters as well: with the same stock twins, type 251 restores the
        // warehouse from twin 19 while type 133 keeps the typed one.
        RecalcGridRow_QX(&g, c.billType, c.kind, c.col, row, c.before, deleted, c.context);
        for (const auto& [col, text] : c.expectCells)
            EXPECT_EQ(g.GetGridCell(col, row), text) << c.what << ", column " << col;
        for (const auto& [col, text] : c.expectLinks)
            EXPECT_EQ(repairgrid::twin(&g, col, row), text) << c.what << ", link " << col;
        // None of these edits may record a removed line, not even those on a row with a saved id
        // in twin 0, such as "31" or "8".
        EXPECT_TRUE(deleted.isEmpty()) << c.what;
    }
}

// Four lines: 1 and 3 saved, 2 saved, 4 new; the row numbers as the grid shows them.
void fillLines(TStringExGrid& g, int kind)
{
    InitBillGridColumns_QX(&g, 251, kind);
    g.SetCreateLinkGrid(true);
    const char* names[] = {"甲", "乙", "丙", "丁"};
    // Saved ids, kept in twin 0. The empty one marks row 4 as a line not yet saved.
    const char* ids[] = {"11", "12", "13", ""};
    for (int r = 1; r <= 4; ++r) {
        g.SetCells(0, r, QString::number(r));
        g.SetGridCell(1, r, QStringLiteral("C%1").arg(r));
        g.SetGridCell(2, r, QString::fromUtf8(names[r - 1]));
        repairgrid::setTwin(&g, 0, r, QString::fromLatin1(ids[r - 1]));
    }
}

// Erasing column 2 of a check-in line takes out the row, moves later saved lines up and notes the
// saved id for deletion.
TEST_F(RepairRowCalc, ErasingTheKeyNameRemovesTheRowAndItsSavedLineOnce)
{
    TStringExGrid g;
    fillLines(g, rgCheckIn);
    // The id of row 2 is already in the list, so a second entry would show up as a duplicate.
    QStringList deleted{QStringLiteral("12")};
    // The cell is blanked before the call, since the new text is read from the grid and only the
    // old text is passed in.
    g.SetGridCell(2, 2, QString());
    RecalcGridRow_QX(&g, 251, rgCheckIn, 2, 2, QStringLiteral("乙"), deleted);
    EXPECT_EQ(deleted, QStringList{QStringLiteral("12")}) << "recorded once";
    // The saved line 3 moves up; the new line 4 stays where it was.
    EXPECT_EQ(g.GetGridCell(2, 2), QStringLiteral("丙"));
    // The twin must travel with its row, so that id 13 stays with its own name.
    EXPECT_EQ(repairgrid::twin(&g, 0, 2), QStringLiteral("13"));
    // The move leaves a blank row 3 between the saved line and the new one.
    EXPECT_EQ(g.GetGridCell(2, 3), QString());
    EXPECT_EQ(g.GetGridCell(2, 4), QStringLiteral("丁"));
    EXPECT_EQ(g.GetGridCell(2, 1), QStringLiteral("甲"));

    // Erasing a name that was already blank removes nothing.
    RecalcGridRow_QX(&g, 251, rgCheckIn, 2, 3, QString(), deleted);
    // Old and new text of row 3 are both blank, so this counts as no edit and row 4 keeps its
    // place.
    EXPECT_EQ(g.GetGridCell(2, 4), QStringLiteral("丁"));

    // The first line goes: the saved line moves up to row 1, the new line stays.
    g.SetGridCell(2, 1, QString());
    RecalcGridRow_QX(&g, 251, rgCheckIn, 2, 1, QStringLiteral("甲"), deleted);
    // Ids are appended in the order of removal: 11 comes after 12.
    EXPECT_EQ(deleted, (QStringList{QStringLiteral("12"), QStringLiteral("11")}));
    EXPECT_EQ(g.GetGridCell(2, 1), QStringLiteral("丙"));
    EXPECT_EQ(g.GetGridCell(2, 4), QStringLiteral("丁"));
}

// The deciding cell differs by kind. A check-in row goes only when columns 1 and 2 are both blank.
// Repair and additional items go by twin 2 and issued parts by twin 6, even while a name is still
// visible. The accessories row stays although both its columns are blank.
TEST_F(RepairRowCalc, EmptyRowsGoByTheirKindsKeyCells)
{
    const struct {
        int kind;
        Cells cells, links;
        bool removed;
    } cases[] = {
        {rgCheckIn, {{1, ""}, {2, ""}}, {}, true},
        {rgCheckIn, {{1, "C1"}, {2, ""}}, {}, false},
        {rgRepairItems, {{2, ""}}, {{2, ""}}, true},
        {rgRepairItems, {{2, ""}}, {{2, "5"}}, false},
        {rgIssuedParts, {{2, "机油"}}, {{6, ""}}, true},
        {rgIssuedParts, {}, {{6, "P01"}}, false},
        {rgPlusItems, {{2, "洗车"}}, {{2, ""}}, true},
        {rgAccessories, {{1, ""}, {2, ""}}, {}, false},
    };
    for (const auto& c : cases) {
        TStringExGrid g;
        // Row 1 starts with "C1", a name and saved id 11, so a case lists only the cells that
        // differ.
        fillLines(g, c.kind);
        // Twin 6 is written below, so the link grid needs room for it; this must follow fillLines,
        // which creates that grid.
        g.LinkGrid()->SetColCount(qMax(g.LinkGrid()->ColCount(), 10));
        for (const auto& [col, text] : c.cells)
            g.SetGridCell(col, 1, text);
        for (const auto& [col, text] : c.links)
            repairgrid::setTwin(&g, col, 1, text);
        QStringList deleted;
        EXPECT_EQ(DeleteEmptyGridRow_QX(&g, c.kind, 1, deleted), c.removed) << c.kind;
        // The saved id is noted only when the row really goes; a kept row must leave the list
        // empty.
        EXPECT_EQ(deleted, c.removed ? QStringList{QStringLiteral("11")} : QStringList()) << c.kind;
    }
}

} // namespace

namespace {

class RepairMemberDiscount : public repairtest::RepairClientTest {
protected:
    // A fatal failure inside a helper only leaves that helper. The macro passes it on to SetUp,
    // and gtest then skips the test body, which needs a working `db`.
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(startRepairClient(QStringLiteral("memberband"))); }
};

TEST_F(RepairMemberDiscount, TheBandOfTheCardsTypeForThePartsSum)
{
    QString err;
    // The lookups below rest on these rows, so a failed insert ends the test at once with the
    // database's message.
    for (const char* sql : {"INSERT INTO AAAAACW(CardID, MemberTypeID, CardNo) VALUES(5, 2, 'V5')",
                            "INSERT INTO AAAAACW(CardID, MemberTypeID, CardNo) VALUES(6, 3, 'V6')",
                            "INSERT INTO AAAAACY(MemberTypeID, DiscountBegin, DiscountEnd, DiscountRate) VALUES(2, 0, 999.99, 95)",
                            "INSERT INTO AAAAACY(MemberTypeID, DiscountBegin, DiscountEnd, DiscountRate) VALUES(2, 1000, 99999, 85)"})
        ASSERT_TRUE(db->exec(QString::fromLatin1(sql), &err)) << err.toStdString();
    const struct {
        int card;
        bool autoDiscount;
        double sum;
        int rate;
    } cases[] = {
        {5, true, 500, 95}, {5, true, 1000, 85}, {5, true, 999.995, 85}, {5, true, 100000, 0},
        {5, false, 500, 0}, {6, true, 500, 0},   {0, true, 500, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetMemberPartDiscountRate_QX(c.card, c.autoDiscount, c.sum), c.rate)
            << c.card << ' ' << c.autoDiscount << ' ' << c.sum;
}

} // namespace
