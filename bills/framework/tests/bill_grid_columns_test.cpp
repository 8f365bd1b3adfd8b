/*
 * Checks how the bill grid's columns are computed from a bill type, a layout mode and a set of
 * options and rights, without a window or a login. Each test fills an Env, settingsOf turns it
 * into the settings with their two query functions, and ComputeBillGridColumns returns a column
 * set that is asked for captions, visibility, locks, editors and data types. Bill columns have
 * logical numbers, which BillColumn maps to grid positions; the two differ once colour and size
 * columns are inserted. That layout is shared state, so it has to be set before a set is computed
 * and is reset around each test.
 */
#include "bills/framework/BillGridColumns.h"

#include <gtest/gtest.h>

#include <QtCore/QSet>

using namespace ycb::bills;

namespace {

// A plain aggregate, so a table row gives just the leading fields it needs: {{11}} switches option
// 11 on, and {{}, {411}} denies right 411. The order of the fields is therefore part of every
// table below; a new field belongs at the end.
struct Env {
    QSet<int> options;
    QSet<int> deniedRights; // function numbers refused with kind 1
    QString industry = QStringLiteral("QX");
    bool usePos = false;
    int posSimpleMode = 1;
    int figureMode = 0;
    bool keepVisibility = false;
};

BillGridSettings settingsOf(const Env& e)
{
    BillGridSettings s;
    // The sets are copied into the lambdas, not referenced. Many calls pass a temporary Env, which
    // is gone before the returned settings are used for the last time in some later change, and a
    // reference would then dangle.
    s.option = [o = e.options](int n) { return o.contains(n); };
    // The kind in the second argument is ignored, so a denied function number is refused for
    // whichever kind the code asks.
    s.right = [d = e.deniedRights](int f, int) { return !d.contains(f); };
    s.industry = e.industry;
    s.usePos = e.usePos;
    s.posSimpleMode = e.posSimpleMode;
    s.figureMode = e.figureMode;
    s.keepVisibility = e.keepVisibility;
    return s;
}

class BillGridColumnsTest : public ::testing::Test {
protected:
    // The plain layout, mode 1 with no colour and size columns, is set before and after, so a test
    // that changes it or fails halfway cannot shift the columns of the next.
    void SetUp() override { SetBillGridColumnLayout(1, -1); }
    void TearDown() override { SetBillGridColumnLayout(1, -1); }
};

TEST_F(BillGridColumnsTest, ColourSizeColumnsShiftTheLaterColumns)
{
    // Three columns are inserted after logical column 15. Column 15 keeps its place, 16 moves to
    // 19 and 61 to 64, and the total grows from 62 to 65.
    SetBillGridColumnLayout(2, 3);
    EXPECT_EQ(ColorSizeColumnCount(), 3);
    EXPECT_EQ(BillColumn(15), 15);
    EXPECT_EQ(BillColumn(16), 19);
    EXPECT_EQ(BillColumn(17), 20);
    EXPECT_EQ(BillColumn(61), 64);
    EXPECT_EQ(BillColumnCount(), 65);
    const BillGridColumnSet set = ComputeBillGridColumns(115, 2, settingsOf({}));
    // caption() takes the logical number and maps it, while the captions list is indexed by grid
    // position, so 17 in one and 20 in the other are the same column.
    EXPECT_EQ(set.caption(17), QStringLiteral("数量"));
    EXPECT_EQ(set.captions[20], QStringLiteral("数量"));
    // Grid positions 16 to 18 are the inserted columns, which have no logical number and are
    // therefore looked up by position.
    for (int d : {16, 17, 18})
        EXPECT_TRUE(set.fixedVisible[size_t(d)]) << d;
    SetBillGridColumnLayout(1, -1);
    EXPECT_EQ(BillColumnCount(), 62);
    EXPECT_EQ(BillColumn(17), 17);
}

// Captions and visibility by family, as the user sees the grid once the layout is applied.
TEST_F(BillGridColumnsTest, CaptionsAndVisibleColumnsOfEachFamily)
{
    // The caption is compared even where the column is hidden, so a wrong label shows up before an
    // option makes the column visible.
    struct Case {
        const char* what;
        int billType;
        Env env;
        int column;
        const char16_t* caption;
        bool visible;
    };
    const Env fz{{}, {}, QStringLiteral("FZ")};
    const Env pharmacy{{}, {}, QStringLiteral("YY")};
    // Most cases come in pairs that differ in one thing, such as the sales discount with and
    // without option 11, so a failure points at the rule. Option 10 shows the warehouse for type
    // 115 but not for the order type 105. The caption of column 37 ends in a full-width space,
    // which is part of the expected text.
    const Case cases[] = {
        {"purchase quantity", 112, {}, 17, u"数量", true},
        {"purchase amount", 112, {}, 21, u"金额", true},
        {"purchase has no arrived quantity", 112, {}, 29, u"到货数量", false},
        {"sales discount hidden without option 11", 115, {}, 22, u"折扣", false},
        {"sales discount with option 11", 115, {{11}}, 22, u"折扣", true},
        {"sales tax with option 12", 115, {{12}}, 28, u"含税金额", true},
        {"warehouse column with option 10", 115, {{10}}, 3, u"仓库全名", true},
        {"warehouse column without option 10", 115, {}, 3, u"仓库全名", false},
        {"order keeps the warehouse out", 105, {{10}}, 3, u"仓库全名", false},
        {"order shows arrived quantity", 111, {}, 29, u"到货数量", true},
        {"stock-taking has no price", 300, {}, 20, u"单价", false},
        {"stock-taking quantity", 300, {}, 17, u"数量", true},
        {"requisition of materials shows no price", 141, {}, 20, u"单价", false},
        {"requisition of materials shows no amount", 141, {}, 21, u"金额", false},
        {"gift bill price", 131, {}, 20, u"单价", true},
        {"position transfer out", 143, {}, 4, u"出库货位", true},
        {"position transfer in", 143, {}, 5, u"入库货位", true},
        {"transfer with positions", 136, {{}, {}, QStringLiteral("QX"), true}, 4, u"出库货位", true},
        {"retail tax is not its column", 117, {{12}}, 25, u"税率", false},
        {"retail price", 117, {}, 35, u"零售价", false},
        {"cost price caption", 115, {}, 37, u"成本单价\u3000", false},
        {"figure mode 2", 115, {{152}, {}, QStringLiteral("QX"), false, 1, 2}, 39, u"毛重", true},
        {"figure mode 4", 115, {{152}, {}, QStringLiteral("QX"), false, 1, 4}, 42, u"份数", true},
        {"plain mode colour/size", 115, {}, 15, u"颜色&尺码", false},
        {"clothing has no batch", 112, fz, 13, u"批号", false},
        {"pharmacy shows the production date", 112, pharmacy, 12, u"生产日期", true},
        {"pharmacy shows the expiry date", 112, pharmacy, 51, u"保质期", true},
        {"standard by default", 115, {}, 7, u"规格", true},
        {"memo by default", 115, {}, 45, u"备注", true},
        {"unit with option 29", 115, {{29}}, 11, u"单位", true},
        {"unit without option 29", 115, {}, 11, u"单位", false},
        {"reference quantity with option 24", 112, {{24}}, 19, u"参考数量", true},
        {"invoice quantity with option 145", 112, {{145}}, 31, u"开票数量", true},
        {"invoice document amount with option 145", 112, {{145}}, 30, u"票据金额", false},
        {"base quantity with option 31", 115, {{31}}, 57, u"基本数量", true},
    };
    for (const Case& c : cases) {
        const BillGridColumnSet set = ComputeBillGridColumns(c.billType, 1, settingsOf(c.env));
        // A type without a scheme would make the checks below meaningless, so the test stops here.
        ASSERT_TRUE(set.known) << c.what;
        EXPECT_EQ(set.caption(c.column), QString::fromUtf16(c.caption)) << c.what;
        EXPECT_EQ(set.isVisible(c.column), c.visible) << c.what;
    }
}

TEST_F(BillGridColumnsTest, ReadOnlyColumnsByTypeRightsAndOptions)
{
    struct Case {
        const char* what;
        int billType;
        Env env;
        int column;
        bool readOnly;
    };
    // A denied right locks a column only for some bill types: without 411 the price is locked in
    // type 115 and still open in 112. Some options work the other way and unlock a column, as 106
    // does for the retail price and 22 for the retail discount.
    const Case cases[] = {
        {"sales price with right 411", 115, {}, 20, false},
        {"sales price without right 411", 115, {{}, {411}}, 20, true},
        {"sales discount without right 412", 115, {{}, {412}}, 23, true},
        {"purchase price is never locked by 411", 112, {{}, {411}}, 20, false},
        {"gift bill price", 131, {}, 20, true},
        {"issue keeps the stock's batch", 115, {}, 13, true},
        {"receipt takes a batch", 112, {}, 13, false},
        {"issue expiry with option 151", 115, {{151}}, 51, false},
        {"retail price without option 106", 117, {}, 20, true},
        {"retail price with option 106", 117, {{106}}, 20, false},
        {"retail discount without option 22", 117, {}, 22, true},
        {"retail discount with option 22", 117, {{22}}, 22, false},
        {"auxiliary quantity without option 157", 115, {}, 16, true},
        {"auxiliary quantity with option 157", 115, {{157}}, 16, false},
        {"quantity without right 594", 115, {{}, {594}}, 17, true},
        {"positions in the simple mode 0", 112, {{}, {}, QStringLiteral("QX"), true, 0}, 4, true},
        {"batch correction unit", 195, {}, 11, true},
        {"batch correction new batch", 195, {}, 13, false},
        {"cost price", 115, {}, 37, true},
        {"figure values without right 593", 115, {{152}, {593}, QStringLiteral("QX"), false, 1, 2}, 39, true},
    };
    for (const Case& c : cases) {
        const BillGridColumnSet set = ComputeBillGridColumns(c.billType, 1, settingsOf(c.env));
        EXPECT_EQ(set.isReadOnly(c.column), c.readOnly) << c.what;
    }
}

TEST_F(BillGridColumnsTest, BatchCorrectionRelabelsOldAndNewBatchData)
{
    const BillGridColumnSet set = ComputeBillGridColumns(195, 1, settingsOf({}));
    // Columns 9 to 11 hold the old batch data and the rest the new. Column 11 is the unit
    // elsewhere, so the labels have to be replaced as a group, and all ten must be visible without
    // any option.
    const std::pair<int, const char16_t*> expected[] = {
        {9, u"旧生产日期"}, {10, u"旧批号"}, {11, u"旧保质期"}, {12, u"新生产日期"},
        {13, u"新批号"}, {51, u"新保质期"}, {52, u"新批号I"}, {53, u"新批号II"},
        {54, u"新抽样日期"}, {55, u"新签发日期"}};
    for (const auto& [col, caption] : expected) {
        EXPECT_EQ(set.caption(col), QString::fromUtf16(caption)) << col;
        EXPECT_TRUE(set.isVisible(col)) << col;
    }
}

TEST_F(BillGridColumnsTest, KeepVisibilityHidesNothing)
{
    Env keep;
    keep.keepVisibility = true;
    const BillGridColumnSet set = ComputeBillGridColumns(115, 1, settingsOf(keep));
    // The set carries the flag on, so that whoever applies it leaves the user's visibility alone;
    // the shown marks stay false for every logical column.
    EXPECT_TRUE(set.keepVisibility);
    for (int k = 0; k < kBillLogicalColumns; ++k)
        EXPECT_FALSE(set.isShown(k)) << k; // nothing is asked to hide either
}

TEST_F(BillGridColumnsTest, TypeWithoutColumnSchemeIsUnknown)
{
    // These types are answered with known false, not with a failure. The list of captions still
    // has its full length, so code that walks all the columns needs no special case.
    for (int type : {240, 171, 181, 0}) {
        const BillGridColumnSet set = ComputeBillGridColumns(type, 1, settingsOf({}));
        EXPECT_FALSE(set.known) << type;
        EXPECT_EQ(int(set.captions.size()), BillColumnCount()) << type;
    }
}

TEST_F(BillGridColumnsTest, EditorsAndDataTypes)
{
    const BillGridColumnSet set = ComputeBillGridColumns(115, 1, settingsOf({{167}}));
    // The data and editor lists are indexed by grid position, so the logical number goes through
    // BillColumn first. In this plain layout both are equal, but the lookup stays right if columns
    // are inserted.
    auto data = [&](int k) { return set.data[size_t(BillColumn(k))]; };
    auto editor = [&](int k) { return set.editor[size_t(BillColumn(k))]; };
    EXPECT_EQ(data(17), BillColumnData::Quantity);
    EXPECT_EQ(data(20), BillColumnData::Price);
    EXPECT_EQ(data(24), BillColumnData::Amount);
    EXPECT_EQ(data(22), BillColumnData::Discount);
    EXPECT_EQ(data(25), BillColumnData::TaxRate);
    EXPECT_EQ(editor(1), BillColumnEditor::Button);
    EXPECT_EQ(editor(14), BillColumnEditor::Date);
    EXPECT_EQ(editor(51), BillColumnEditor::DateMonth);
    EXPECT_EQ(editor(46), BillColumnEditor::CheckBox);
    EXPECT_EQ(editor(43), BillColumnEditor::Combo);
}

} // namespace
