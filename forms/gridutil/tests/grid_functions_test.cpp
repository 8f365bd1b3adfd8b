// Grid and table helpers: last filled row, masking, the position and class stacks, tables from
// definitions and from grid columns, and against a seeded account set the class-tree fill with
// values rolled up into every class and the colour and size columns of a goods.
#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "controls/print/PrintTypes.h"
#include "forms/gridutil/GridFunctions.h"
#include "core/lookup/tests/LookupFixture.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"

#include <gtest/gtest.h>

using namespace ycb;

namespace {

TEST(GridRows, LastFilledRowAndMasks)
{
    TStringExGrid g;
    g.SetColCount(4);
    g.SetRowCount(6);
    // Row 0 is the header and data rows start at 1, so 0 can stand for a column with nothing
    // filled in.
    EXPECT_EQ(GetLastFilledRow(g, 2), 0);
    g.SetCells(2, 1, QStringLiteral("x"));
    // Blanks do not count as content: row 4 has been written to, yet the last filled row is still
    // 1.
    g.SetCells(2, 4, QStringLiteral("   "));
    EXPECT_EQ(GetLastFilledRow(g, 2), 1);
    // Row 2 is still empty, and the answer is 3, so the function gives the last filled row and not
    // the number of filled ones.
    g.SetCells(2, 3, QStringLiteral("12"));
    EXPECT_EQ(GetLastFilledRow(g, 2), 3);
    EXPECT_EQ(GetLastFilledRow(g, 9), 0); // no such column

    g.GridCol(2)->SetDataTypePro(dpCurrency);
    // Masking starts at row 2 and runs to the end. Rows 2 to 5 all get the dots, also those that
    // were empty, and row 1 keeps its text. The column must become a string column, because the
    // dots are no currency value.
    MaskGridColumn(g, 2, 2);
    EXPECT_EQ(g.GridCol(2)->DataTypePro(), dpString);
    EXPECT_EQ(g.GridCol(2)->ControlType(), ctDefault);
    EXPECT_EQ(g.GetCells(2, 1), QStringLiteral("x"));
    for (int r = 2; r < 6; ++r)
        EXPECT_EQ(g.GetCells(2, r), QStringLiteral("...")) << r;
    // Row 5 is the last of the six, so only that cell is emptied; row 4 just above keeps its dots,
    // which shows that the start row is respected.
    ClearGridColumn(g, 2, 5);
    EXPECT_EQ(g.GetCells(2, 5), QString());
    EXPECT_EQ(g.GetCells(2, 4), QStringLiteral("..."));

    // A first row past the end changes only the type.
    g.GridCol(3)->SetDataTypePro(dpPrice);
    // With six rows the last index is 5, so a mask from row 6 has no cell to change and this value
    // must survive.
    g.SetCells(3, 5, QStringLiteral("9.5"));
    MaskGridColumn(g, 3, 6);
    EXPECT_EQ(g.GridCol(3)->DataTypePro(), dpString);
    EXPECT_EQ(g.GetCells(3, 5), QStringLiteral("9.5"));
}

// A hidden column before the masked one moves the positions: the masked column (found by its
// design index) drops the total kept for rows not yet fetched, the column now at its old place
// keeps its own.
TEST(GridRows, MaskFindsItsColumnPastAHiddenOne)
{
    TStringExGrid g;
    g.SetColCount(5);
    g.SetRowCount(4);
    // Each cell holds the number of its own column, so that after the hiding a cell's text still
    // tells which column it came from. The fixed total of 100 stands for a value that does not
    // come from the rows.
    for (int c = 1; c < 5; ++c) {
        g.GridCol(c)->SetDataTypePro(dpCurrency);
        g.GridCol(c)->FixColSumValue = true;
        g.GridCol(c)->ColSumValue = QStringLiteral("100");
        for (int r = 1; r < 4; ++r)
            g.SetCells(c, r, QString::number(c));
    }
    g.HideCol(1);
    // With column 1 hidden, design index 3 sits at position 2 and design index 4 at position 3.
    // GridCol and GetCells take the position, MaskGridColumn the design index.
    const int masked = g.GetColByColIndex(3), next = g.GetColByColIndex(4);
    ASSERT_EQ(masked, 2);
    ASSERT_EQ(next, 3);
    // If the 3 were taken as a position here, the column with design index 4 would be masked and
    // lose its total, and the checks on the next column would fail.
    MaskGridColumn(g, 3, 1);
    EXPECT_FALSE(g.GridCol(masked)->FixColSumValue);
    EXPECT_EQ(g.GetCells(masked, 2), QStringLiteral("..."));
    EXPECT_TRUE(g.GridCol(next)->FixColSumValue);
    // The three rows of this column hold 4 each and would add up to 12, so the text 100 can only
    // be the fixed total.
    EXPECT_EQ(g.GetColSumText(next), QStringLiteral("100")) << "the whole list's total stays";
    EXPECT_EQ(g.GetCells(next, 2), QStringLiteral("4"));
}

TEST(NavigationStacks, FiveDeepInReverseOrder)
{
    TStringExGrid g;
    g.SetColCount(3);
    g.SetRowCount(40);
    g.resize(300, 200);
    // INIT comes before the first push so that the stack starts empty whatever was saved earlier;
    // the count of five pops below relies on that.
    StackGridPosition(g, QStringLiteral("INIT"));
    // Rows 5, 10, 15, 20, 25 and 30 are pushed onto a stack with five places. The sixth push is
    // dropped and does not push out the oldest entry, so the pops below give 25, 20, 15, 10 and 5.
    // The changing spelling shows that the command ignores case.
    for (int i = 1; i <= 6; ++i) {
        g.SetRow(i * 5);
        StackGridPosition(g, i % 2 ? QStringLiteral("push") : QStringLiteral("PUSH"));
    }
    // The grid is moved to a row that was not saved, so the first pop has to move it to 25 to
    // pass.
    g.SetRow(1);
    for (int i = 5; i >= 1; --i) {
        StackGridPosition(g, QStringLiteral("Pop"));
        EXPECT_EQ(g.Row(), i * 5) << i;
    }
    // Row 2 is none of the saved rows; if it is unchanged after the extra pop, the empty stack has
    // left the grid alone.
    g.SetRow(2);
    StackGridPosition(g, QStringLiteral("POP")); // the sixth pop does nothing
    EXPECT_EQ(g.Row(), 2);
    EXPECT_THROW(StackGridPosition(g, QStringLiteral("PEEK")), EStackCommandError);
    try {
        // An empty command is refused like an unknown one. The text is UTF-8 in the exception, so
        // it must be decoded before it is compared.
        StackGridPosition(g, QString());
    } catch (const EStackCommandError& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("参数错误。"));
    }

    // The id is passed by reference: PUSH saves its value and POP writes the saved one back into
    // it.
    QString id;
    StackParentID(id, QStringLiteral("init"));
    for (int i = 1; i <= 6; ++i) {
        // Each id is one digit repeated 30 times, so a popped value shows both which push it came
        // from and how much of it was kept. The sixth id, all sixes, is dropped as in the grid
        // stack, and the first pop gives 25 fives.
        id = QString(30, QChar(u'0' + i));
        StackParentID(id, QStringLiteral("PUSH"));
    }
    for (int i = 5; i >= 1; --i) {
        StackParentID(id, QStringLiteral("POP"));
        EXPECT_EQ(id, QString(25, QChar(u'0' + i))) << i; // kept at 25 characters
    }
    // With all five entries popped, a further POP must not overwrite the caller's id, not even
    // with an empty string.
    id = QStringLiteral("kept");
    StackParentID(id, QStringLiteral("POP"));
    EXPECT_EQ(id, QStringLiteral("kept"));
    EXPECT_THROW(StackParentID(id, QStringLiteral("TOP")), EStackCommandError);
}

TEST(GridTables, FromDefinitionsAndColumns)
{
    // An empty list of definitions gives a null pointer and not a table without fields, so a
    // caller has to test the result before using it.
    EXPECT_EQ(CreateDataSetFromDefs({}), nullptr);
    // A definition is the name, the type and the size of a field. The table starts with the fields
    // alone; rows are added later.
    auto t = CreateDataSetFromDefs({{QStringLiteral("名称"), TPrintFieldType::Text, 40}, {QStringLiteral("金额"), TPrintFieldType::Float, 0}});
    ASSERT_TRUE(t);
    EXPECT_EQ(t->FieldCount(), 2);
    EXPECT_EQ(t->RecordCount(), 0);
    // Field names are compared without regard to case, so "a" and "A" count as a duplicate and the
    // whole creation fails.
    EXPECT_THROW(CreateDataSetFromDefs({{QStringLiteral("a"), TPrintFieldType::Text, 1}, {QStringLiteral("A"), TPrintFieldType::Text, 1}}),
                 std::invalid_argument);

    TStringExGrid g;
    g.SetColCount(9);
    // One entry per grid column. The generated flag is the inverse of SaveColCustom, and systemId
    // goes straight into IsSystemID; both decide how a column ends up in the table.
    const struct {
        const char16_t* caption;
        TDataTypePro type;
        bool generated;
        bool systemId;
    } cols[] = {
        {u"序号", dpString, false, false},   // position 0 is skipped
        {u"商品名称", dpString, false, false},
        {u"数量", dpQuantity, false, false},
        {u"备注", dpString, false, false},
        {u"红|S", dpQuantity, true, false},
        {u"红|M", dpQuantity, true, false},
        {u"蓝|S", dpQuantity, true, false},
        {u"商品ID", dpString, false, true},
        {u"", dpPrice, false, false},
    };
    for (int i = 0; i < 9; ++i) {
        g.GridCol(i)->SetCaption(QString::fromUtf16(cols[i].caption));
        g.GridCol(i)->SetDataTypePro(cols[i].type);
        g.GridCol(i)->SaveColCustom = !cols[i].generated;
        g.GridCol(i)->IsSystemID = cols[i].systemId;
    }
    // The part before the bar is the group, the part after it the column within the group. The
    // count starts again for each group: S is the first and M the second under 红, and S is the
    // first again under 蓝.
    EXPECT_EQ(GetColumnOccurrence(g, QStringLiteral("红"), QStringLiteral("S")), 1);
    EXPECT_EQ(GetColumnOccurrence(g, QStringLiteral("红"), QStringLiteral("M")), 2);
    EXPECT_EQ(GetColumnOccurrence(g, QStringLiteral("蓝"), QStringLiteral("S")), 1);
    // Nine columns give six fields: position 0, the system ID column and the one with an empty
    // caption are left out. A generated column is named by its group and its occurrence, so 红|M
    // becomes 红2.
    auto fromGrid = CreateDataSetFromGrid(g);
    ASSERT_TRUE(fromGrid);
    QStringList names;
    // Each field is written as name:type:size. Text is 0 and float 1; a plain text column gets
    // size 100, while the remark column 备注 gets 1000.
    for (const TPrintField& f : fromGrid->Fields())
        names << QStringLiteral("%1:%2:%3").arg(f.Name).arg(int(f.Type)).arg(f.Size);
    EXPECT_EQ(names, QStringList({QStringLiteral("商品名称:0:100"), QStringLiteral("数量:1:0"), QStringLiteral("备注:0:1000"),
                                  QStringLiteral("红1:1:0"), QStringLiteral("红2:1:0"), QStringLiteral("蓝1:1:0")}));
}

// Supplies the two inputs of FillBasicTreeGrid: class rows read from the seeded tables and value
// rows built in memory. Rows, scalar values and statements go through the helpers of the base
// fixture.
class TreeGrid : public lookuptest::LookupTest {
protected:
    // The class rows as a list window loads them, in tree order.
    std::unique_ptr<TClientDataSet> classRows(const QString& table)
    {
        auto ds = std::make_unique<TClientDataSet>();
        ds->RemoteServer = &dm->ComConnect;
        ds->ProviderName = QStringLiteral("QueryProvider2");
        // The root 00000 is not selected, so a top class has no listed parent. The fill needs the
        // tree order, which comes from sorting by SelfID.
        EXPECT_GE(PrepareSQLInto(*ds, QStringLiteral("SELECT * FROM %1 WHERE SelfID <> '00000' ORDER BY SelfID").arg(table)), 0);
        return ds;
    }

    // Value rows: IndexID and the values of the named records.
    std::unique_ptr<TClientDataSet> valueRows(const QString& table, const QList<std::pair<QString, QVariantList>>& values,
                                              const QStringList& fields)
    {
        // The packet is built by hand, so a test chooses freely which records have values. IndexID
        // is the first field, since it ties a value row to its class row.
        wire::Packet p;
        p.fields.append({QStringLiteral("IndexID"), wire::FieldType::Integer, 0});
        for (const QString& f : fields)
            p.fields.append({f, wire::FieldType::Float, 0});
        // Tests name records by SelfID, so the IndexID is looked up here. The values are appended
        // behind it and must be in the order of the field list, as nothing matches them by name.
        for (const auto& [id, v] : values)
            p.rows.append(QVariantList{scalar(QStringLiteral("SELECT IndexID FROM %1 WHERE SelfID = '%2'").arg(table, id))} + v);
        auto ds = std::make_unique<TClientDataSet>();
        ds->SetData(p);
        return ds;
    }

    int rowOf(const TStringExGrid& g, const QString& selfId)
    {
        // Column 3 holds the SelfID, and row 0 is skipped as the header. The result is -1 for a
        // record that is not listed, which the tests use to show that a filter left it out.
        for (int r = 1; r < g.RowCount(); ++r)
            if (g.GetCells(3, r) == selfId)
                return r;
        return -1;
    }
};

TEST_F(TreeGrid, GoodsValuesRollUpThroughEveryClass)
{
    // The tree is top, then mid below it, with oil and air below mid. The service wash stands
    // beside top, directly under the root.
    const QString top = treeRow(QStringLiteral("AAAAAFT"), QStringLiteral("00000"), {{QStringLiteral("LongName"), QStringLiteral("配件")}});
    const QString mid = treeRow(QStringLiteral("AAAAAFT"), top, {{QStringLiteral("LongName"), QStringLiteral("滤清器")}});
    const QString oil = treeRow(QStringLiteral("AAAAAFT"), mid, {{QStringLiteral("LongName"), QStringLiteral("机滤")},
                                                                 {QStringLiteral("unit1"), QStringLiteral("个")},
                                                                 {QStringLiteral("BarCode"), QStringLiteral("690")}});
    const QString air = treeRow(QStringLiteral("AAAAAFT"), mid, {{QStringLiteral("LongName"), QStringLiteral("空滤")}});
    const QString wash = treeRow(QStringLiteral("AAAAAFT"), QStringLiteral("00000"),
                                 {{QStringLiteral("LongName"), QStringLiteral("洗车")}, {QStringLiteral("IsServiceWare"), 1}});
    auto classes = classRows(QStringLiteral("AAAAAFT"));
    // Only the lowest records get values. What top and mid show must therefore come from the
    // roll-up: 2 + 1 = 3 for Qty and 10.5 + 0.25 = 10.75 for SumTo.
    auto values = valueRows(QStringLiteral("AAAAAFT"), {{oil, {2.0, 10.5}}, {air, {1.0, 0.25}}, {wash, {7.0, 70.0}}},
                            {QStringLiteral("Qty"), QStringLiteral("SumTo")});
    TStringExGrid g;
    std::vector<int> parents;
    // The value columns start at position 18 in the order of the field list, so Qty is at 18 and
    // SumTo at 19. The last argument receives a parent row for each grid row.
    FillBasicTreeGrid(u'P', *classes, *values, g, 2, {QStringLiteral("Qty"), QStringLiteral("SumTo")}, 0, true, &parents);
    EXPECT_EQ(g.ColCount(), 22);
    EXPECT_FALSE(values->Active()); // the value rows are closed
    ASSERT_EQ(rowOf(g, wash), -1);  // services left out
    const struct {
        QString id;
        const char* qty;
        const char* sum;
    } cases[] = {{top, "3", "10.75"}, {mid, "3", "10.75"}, {oil, "2", "10.5"}, {air, "1", "0.25"}};
    for (const auto& c : cases) {
        const int r = rowOf(g, c.id);
        ASSERT_GT(r, 0) << c.id.toStdString();
        // Values are compared as shown text: a whole number appears as 3, without decimals.
        EXPECT_EQ(g.GetCells(18, r), QLatin1String(c.qty)) << c.id.toStdString();
        EXPECT_EQ(g.GetCells(19, r), QLatin1String(c.sum)) << c.id.toStdString();
        EXPECT_EQ(g.GetCells(0, r), QString::number(r));
    }
    // The columns before 18 come from the class row itself: the name at 2, the parent's SelfID at
    // 6, the unit at 7 and the barcode at 15. Column 4 holds the parent's IndexID, hence the
    // lookup.
    const int r = rowOf(g, oil);
    EXPECT_EQ(g.GetCells(2, r), QStringLiteral("机滤"));
    EXPECT_EQ(g.GetCells(6, r), mid);
    EXPECT_EQ(g.GetCells(7, r), QStringLiteral("个"));
    EXPECT_EQ(g.GetCells(15, r), QStringLiteral("690"));
    EXPECT_EQ(g.GetCells(4, r), scalar(QStringLiteral("SELECT IndexID FROM AAAAAFT WHERE SelfID = '%1'").arg(mid)).toString());
    // Each listed row's parent row: none for the top class, whose parent (the root) is not listed.
    ASSERT_EQ(parents.size(), 5u); // index 0 unused, the four rows listed
    // The vector is indexed by grid row, and 0 means no listed parent. With top, mid, oil and air
    // in rows 1 to 4, the entries 1 to 4 are 0, 1, 2 and 2.
    const struct {
        QString id, parent;
    } parentCases[] = {{top, QString()}, {mid, top}, {oil, mid}, {air, mid}};
    for (const auto& c : parentCases)
        EXPECT_EQ(parents[size_t(rowOf(g, c.id))], c.parent.isEmpty() ? 0 : rowOf(g, c.parent)) << c.id.toStdString();
}

TEST_F(TreeGrid, EmployeeFilterAndWages)
{
    const QString dept = treeRow(QStringLiteral("AAAAADG"), QStringLiteral("00000"), {{QStringLiteral("LongName"), QStringLiteral("维修部")}});
    const QString stays = treeRow(QStringLiteral("AAAAADG"), dept, {{QStringLiteral("LongName"), QStringLiteral("张三")},
                                                                   {QStringLiteral("BranchName"), QStringLiteral("车间")}});
    // Abdicate marks the employee who has left; the filter argument of the fill decides by it who
    // is listed.
    const QString left = treeRow(QStringLiteral("AAAAADG"), dept, {{QStringLiteral("LongName"), QStringLiteral("李四")},
                                                                  {QStringLiteral("Abdicate"), 1}});
    auto classes = classRows(QStringLiteral("AAAAADG"));
    auto values = valueRows(QStringLiteral("AAAAADG"), {{stays, {3000.0, 5.0}}, {left, {2800.0, 4.0}}},
                            {QStringLiteral("BasicWage"), QStringLiteral("Hours")});
    TStringExGrid g;
    // Filter 1 keeps those still employed. Only Hours is asked for as a value column, yet
    // BasicWage must be in the value rows too, because it fills the fixed column 7.
    FillBasicTreeGrid(u'E', *classes, *values, g, 1, {QStringLiteral("Hours")}, 1, false);
    ASSERT_EQ(rowOf(g, left), -1);
    const int r = rowOf(g, stays);
    ASSERT_GT(r, 0);
    EXPECT_EQ(g.GetCells(7, r), QStringLiteral("3000"));
    EXPECT_EQ(g.GetCells(9, r), QStringLiteral("车间"));
    EXPECT_EQ(g.GetCells(18, r), QStringLiteral("5"));
    EXPECT_EQ(g.GetCells(18, rowOf(g, dept)), QStringLiteral("5")); // the one who left adds nothing
    EXPECT_EQ(g.GetCells(18, 0), QString());                        // nor does the header row

    auto again = classRows(QStringLiteral("AAAAADG"));
    auto values2 = valueRows(QStringLiteral("AAAAADG"), {{left, {2800.0, 4.0}}}, {QStringLiteral("BasicWage"), QStringLiteral("Hours")});
    // Filter 2 is the reverse and lists those who left. The same grid is used again, so the row of
    // the employee who stays must disappear, and the department's sum falls from 5 to 4.
    FillBasicTreeGrid(u'E', *again, *values2, g, 1, {QStringLiteral("Hours")}, 2, false);
    EXPECT_EQ(rowOf(g, stays), -1);
    EXPECT_GT(rowOf(g, left), 0);
    ASSERT_GT(rowOf(g, dept), 0) << "the class stays with those who left";
    EXPECT_EQ(g.GetCells(18, rowOf(g, dept)), QStringLiteral("4"));

    auto none = classRows(QStringLiteral("AAAAADG"));
    // A new grid has two columns; the count is still 2 after the call, so the unknown kind
    // returned before any layout was set.
    TStringExGrid untouched;
    FillBasicTreeGrid(u'5', *none, *values2, untouched, 1, {QStringLiteral("Hours")}, 0, false);
    EXPECT_EQ(untouched.ColCount(), 2); // an unknown kind does nothing
}

TEST_F(TreeGrid, SizeAndColourColumns)
{
    const QString ware = treeRow(QStringLiteral("AAAAAFT"), QStringLiteral("00000"), {{QStringLiteral("LongName"), QStringLiteral("T恤")}});
    const QString s = treeRow(QStringLiteral("AAAAAEC"), QStringLiteral("00000"), {{QStringLiteral("LongName"), QStringLiteral("S")}});
    const QString m = treeRow(QStringLiteral("AAAAAEC"), QStringLiteral("00000"), {{QStringLiteral("LongName"), QStringLiteral("M")}});
    const QString red = treeRow(QStringLiteral("AAAAACC"), QStringLiteral("00000"), {{QStringLiteral("LongName"), QStringLiteral("红")}});
    // The size S is inserted first but has the higher ColOrder, so M must come before S: the
    // columns follow ColOrder and not the order of insertion.
    exec(QStringLiteral("INSERT INTO AAAACHZ(WareID, SizeID, ColOrder) VALUES(?, ?, 2)"), {ware, s});
    exec(QStringLiteral("INSERT INTO AAAACHZ(WareID, SizeID, ColOrder) VALUES(?, ?, 1)"), {ware, m});
    exec(QStringLiteral("INSERT INTO AAAACIA(WareID, ColorID, ColOrder) VALUES(?, ?, 1)"), {ware, red});
    TStringExGrid g;
    g.SetColCount(3);
    // The last argument is the position of the first new column. With three columns, 3 appends,
    // and the two sizes bring the count to 5.
    AddSizeColumns(g, ware, 3);
    ASSERT_EQ(g.ColCount(), 5);
    EXPECT_EQ(g.GridCol(3)->Caption(), QStringLiteral("尺码|M"));
    EXPECT_EQ(g.GridCol(4)->Caption(), QStringLiteral("尺码|S"));
    EXPECT_EQ(g.GridCol(4)->Width, 26);
    // Position 5 lies right behind the size columns, so the one colour becomes the sixth column
    // and the sizes stay where they are.
    AddColorColumns(g, ware, 5);
    ASSERT_EQ(g.ColCount(), 6);
    EXPECT_EQ(g.GridCol(5)->Caption(), QStringLiteral("颜色|红"));
    AddColorColumns(g, QStringLiteral("none"), 5); // no colours: the query finds nothing, nothing changes
    EXPECT_EQ(g.ColCount(), 6);
}

} // namespace
