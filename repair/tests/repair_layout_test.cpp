// The column layouts of the repair-order grids: the design indexes the forms address, the
// editors and data types, the columns a bill type never shows and the columns the rights lock.
#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "core/login/LoginContext.h"
#include "repair/order/RepairGridLayout_QX.h"

#include <gtest/gtest.h>

namespace {

// What one column is expected to look like, found by grid kind and design index. The caption is
// plain UTF-8 and is converted when compared.
struct ColumnCase {
    int kind, col;
    const char* caption;
    TDataTypePro type;
    TControlType editor;
    bool readOnly;
};

// Forms address these columns by number, so a column inserted or removed in the middle would send
// their values to the wrong place. The test pins the column counts first and then sample columns
// in every listed kind.
TEST(RepairGridLayout, KindsGiveTheirColumnsAtTheirDesignIndexes)
{
    // A linkCols of 0 means that the linked grid is not checked for that kind. It does not claim
    // that there is none.
    const struct {
        int kind, cols, linkCols;
    } sizes[] = {{rgCheckIn, 16, 0},      {rgRepairItems, 32, 45}, {rgRequiredParts, 40, 15}, {rgIssuedParts, 32, 29},
                 {rgPlusItems, 19, 0},    {rgAccessories, 6, 0},   {rgCompletion, 11, 0},     {rgFreeItems, 19, 42},
                 {rgOrderList, 24, 0}};
    for (const auto& s : sizes) {
        TStringExGrid g;
        InitBillGridColumns_QX(&g, 251, s.kind);
        EXPECT_EQ(g.ColCount(), s.cols) << s.kind;
        // The grid carries its kind in PositionTag, so code that is handed only the grid can tell
        // which one it has.
        EXPECT_EQ(g.PositionTag, s.kind);
        EXPECT_EQ(g.GridCol(0)->Caption(), QStringLiteral("行号")) << s.kind;
        if (s.linkCols) {
            ASSERT_TRUE(g.LinkGrid()) << s.kind;
            EXPECT_EQ(g.LinkGrid()->ColCount(), s.linkCols) << s.kind;
        }
        if (s.kind != rgOrderList)
            EXPECT_GE(g.RowCount(), 6) << s.kind;
    }
    // Several samples are the last column of their grid, such as 31 of 32 or 39 of 40. A shift
    // anywhere before them shows up there.
    const ColumnCase cases[] = {
        {rgCheckIn, 5, "状态", dpString, ctCombo, false},
        {rgCheckIn, 14, "工时金额", dpCurrency, ctCurrency, false},
        {rgRepairItems, 6, "结算工时", dpQuantity, ctDefault, false},
        {rgRepairItems, 13, "是否取工时X单价", dpString, ctCheck, true},
        {rgRepairItems, 31, "工作备注", dpString, ctDefault, false},
        {rgRequiredParts, 11, "销售价", dpPrice, ctButton, false},
        {rgRequiredParts, 23, "要求满足时间", dpString, ctDate, false},
        {rgRequiredParts, 39, "备注", dpString, ctDefault, false},
        {rgIssuedParts, 14, "数量", dpQuantity, ctDefault, false},
        {rgIssuedParts, 21, "单号", dpString, ctDefault, true},
        {rgPlusItems, 12, "折后金额", dpCurrency, ctCurrency, true},
        {rgAccessories, 3, "是否附带", dpString, ctCheck, false},
        {rgCompletion, 3, "状态", dpString, ctCheck, false},
        {rgCompletion, 10, "建议下次维修时间", dpString, ctDate, false},
        {rgFreeItems, 5, "已免费次数", dpPrice, ctDefault, true},
        {rgOrderList, 18, "合计总金额", dpCurrency, ctCurrency, false},
        {rgOrderList, 23, "电子档编号", dpString, ctDefault, false},
    };
    for (const ColumnCase& c : cases) {
        // A fresh grid for each case, so nothing set for one kind can carry over to the next.
        TStringExGrid g;
        InitBillGridColumns_QX(&g, 251, c.kind);
        const TGridCol* col = g.GridCol(c.col);
        EXPECT_EQ(col->Caption(), QString::fromUtf8(c.caption)) << c.kind << '/' << c.col;
        EXPECT_EQ(col->DataTypePro(), c.type) << c.caption;
        EXPECT_EQ(col->ControlType(), c.editor) << c.caption;
        EXPECT_EQ(col->ReadOnly(), c.readOnly) << c.caption;
    }
    TStringExGrid check;
    InitBillGridColumns_QX(&check, 251, rgCheckIn);
    // The choices of the combo column are checked on their own, because the table above has no
    // place for them.
    EXPECT_EQ(check.GridCol(5)->ComboItems, (QStringList{QStringLiteral("好"), QStringLiteral("坏")}));
}

// The bill type does not remove a column but marks it IsSystemID, so the design indexes stay the
// same for every type.
TEST(RepairGridLayout, BillTypesHideTheirSystemColumns)
{
    // The shown lists matter as much as the hidden ones. Column 9 of the repair items is hidden
    // for 252 and 253 but must stay visible for 251 and 254.
    const struct {
        int billType, kind;
        std::vector<int> hidden;
        std::vector<int> shown;
    } cases[] = {
        {251, rgRepairItems, {}, {5, 9, 13, 31}},
        {252, rgRepairItems, {9, 11, 20, 23, 25, 27, 30}, {10, 21, 22, 26, 31}},
        {253, rgRepairItems, {5, 9, 13, 31}, {6, 12}},
        {254, rgRepairItems, {}, {5, 9}},
        {252, rgIssuedParts, {21, 22}, {20, 23}},
        {254, rgIssuedParts, {21, 22}, {20}},
        {252, rgPlusItems, {7, 8, 13, 14, 16, 17}, {9, 15, 18}},
        {253, rgPlusItems, {13, 18}, {12}},
    };
    for (const auto& c : cases) {
        TStringExGrid g;
        InitBillGridColumns_QX(&g, c.billType, c.kind);
        for (int col : c.hidden)
            EXPECT_TRUE(g.GridCol(col)->IsSystemID) << c.billType << '/' << c.kind << '/' << col;
        for (int col : c.shown)
            EXPECT_FALSE(g.GridCol(col)->IsSystemID) << c.billType << '/' << c.kind << '/' << col;
    }
}

TEST(RepairGridLayout, PricesAndCodesAreLockedWithoutTheirRights)
{
    // LoginContext() hands out one shared object, so a copy is kept and put back at the end. Use
    // only EXPECT checks in between: a fatal one would return early and leave the changed rights
    // to the tests that follow.
    TLoginContext saved = LoginContext();
    LoginContext().UserID = QStringLiteral("00007");
    LoginContext().RightsText = QString(8000, QLatin1Char('0'));
    // Each function has seven places in the rights text, one for each kind counted from 1.
    // Function 1014 with kind 1 is place 1014 * 7 + 0 = 7098, which lies within the 8000
    // characters.
    const auto grant = [](int function, int kind) { LoginContext().RightsText[function * 7 + kind - 1] = QLatin1Char('1'); };
    struct Case {
        const char* what;
        // Pairs of function and kind to grant. The last two cases mirror each other: what one
        // locks in the issued parts the other leaves open, so a column tied to the wrong right
        // fails in both.
        std::vector<std::pair<int, int>> rights;
        int kind;
        std::vector<int> locked, open;
    } cases[] = {
        {"no rights", {}, rgRepairItems, {7, 8}, {6, 10}},
        {"hour price right", {{1014, 1}}, rgRepairItems, {}, {7, 8}},
        {"no rights", {}, rgIssuedParts, {1, 2, 15, 16, 17, 18, 19}, {14}},
        {"price right only", {{411, 1}}, rgIssuedParts, {1, 2, 17}, {15, 16, 18, 19}},
        {"discount and code rights", {{412, 1}, {1013, 2}}, rgIssuedParts, {15, 16, 18, 19}, {1, 2, 17}},
    };
    for (const Case& c : cases) {
        // Every case starts from no rights at all, otherwise the grants of the previous one would
        // add up.
        LoginContext().RightsText = QString(8000, QLatin1Char('0'));
        for (const auto& [f, k] : c.rights)
            grant(f, k);
        TStringExGrid g;
        // The grid is built after the grants, because the locks are set while the columns are laid
        // out.
        InitBillGridColumns_QX(&g, 251, c.kind);
        for (int col : c.locked)
            EXPECT_TRUE(g.GridCol(col)->ReadOnly()) << c.what << " col " << col;
        for (int col : c.open)
            EXPECT_FALSE(g.GridCol(col)->ReadOnly()) << c.what << " col " << col;
    }
    LoginContext() = saved;
}

// These kinds are forms with fixed labels rather than lists, so the labels are looked for in the
// cells. Cells takes the column first and then the row.
TEST(RepairGridLayout, FixedFormsWriteTheirLabels)
{
    TStringExGrid other;
    InitBillGridColumns_QX(&other, 251, rgOtherInfo);
    EXPECT_EQ(other.RowCount(), 10);
    EXPECT_EQ(other.Cells(0, 0), QStringLiteral("结算人"));
    EXPECT_EQ(other.Cells(0, 9), QStringLiteral("保险单号"));
    EXPECT_FALSE(other.DrawZebra);
    TStringExGrid charges;
    // The charges grid gets its eight columns before the layout is applied, and the last of them,
    // index 7, is read below.
    charges.SetColCount(8);
    InitBillGridColumns_QX(&charges, 251, rgCharges);
    EXPECT_EQ(charges.Cells(7, 0), QStringLiteral("小  计"));
    EXPECT_EQ(charges.Cells(0, 3), QStringLiteral("索赔账[W]"));
    EXPECT_TRUE(charges.GetRowFont(0).bold());
    TStringExGrid cashier;
    InitBillGridColumns_QX(&cashier, 251, rgCashier);
    EXPECT_EQ(cashier.Cells(4, 0), QStringLiteral("核销标记"));
    EXPECT_EQ(cashier.Cells(0, 5), QStringLiteral("合  计"));
}

} // namespace
