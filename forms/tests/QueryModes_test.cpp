// The query window's colour/size grid modes, unit menu and trade-profile goods columns against
// a real in-process server: header names from the goods' size groups, one grid row per goods
// and colour, the mode switch and its refusal, units chosen from the menu.
#include "QueryFixture.h"

#include "controls/grid/GridCol.h"
#include "forms/MessageForm.h"

#include <QtWidgets/QMenu>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>

using namespace queryfixture;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// Runs SQL straight on the account set's database file in the session's data directory. One string
// may hold several statements. A failure to open or run gives false and the error text is dropped,
// so callers assert on the result.
bool seed(const QString& dataDir, const QString& sql)
{
    QString error;
    auto db = store::Db::open(QDir(dataDir).filePath(kAccountSet + QStringLiteral(".db")), &error);
    return db && db->exec(sql, &error);
}

// Sizes S, M, L of shirt W1 and 28, 30 of trousers W2.
const char* kSizes =
    "INSERT INTO AAAAAEC (SelfID, ParentID, LongName) VALUES ('S1', '00000', 'S'), ('S2', '00000', 'M'), "
    "('S3', '00000', 'L'), ('S4', '00000', '28'), ('S5', '00000', '30');"
    "INSERT INTO AAAACHZ (WareID, SizeID, ColOrder) VALUES ('W1', 'S1', 1), ('W1', 'S2', 2), ('W1', 'S3', 3), "
    "('W2', 'S4', 1), ('W2', 'S5', 2);";

// One result row of the query. color and size are positions counted from 1, matching ColOrder in
// the goods' colour and size tables; the total row has index, color, size and bill at 0.
struct Rec {
    int index;
    int color, size;
    const char* colorName;
    const char* sizeName;
    double qty, amount;
    int bill;
};

class TfrmColorSizeQuery : public TfrmBaseQueryForm {
public:
    using TfrmBaseQueryForm::TfrmBaseQueryForm;
    // Fill this before ShowQuery, because LoadData builds its SQL from it.
    QList<Rec> records;
    int loads = 0;

    void DefineColumns() override
    {
        QueryOptions = qoAskCondition;
        QueryTitle = u("销售统计");
        ColorSizeEnabled = true;
        DefColCount = 6;
        auto col = [this](int i, const char* caption, const char* field, TDataTypePro type) {
            Columns[size_t(i)].ColCaption = u(caption);
            Columns[size_t(i)].ColField = QLatin1String(field);
            Columns[size_t(i)].ColDataType = type;
        };
        col(1, "编码", "CodeName", dpString);
        col(2, "名称", "LongName", dpString);
        col(3, "数量|销售数量", "CS_Quantity", dpQuantity);
        col(4, "金额", "SumTo", dpCurrency);
        // No field is given, so the standard grid leaves the price empty. In the other modes it is
        // worked out as amount over quantity, for example 60 / 6 = 10.
        col(5, "单价", "", dpPrice);
        TfrmBaseQueryForm::DefineColumns();
        CSQtyCol = 3;
        CSAmountCol = 4;
        CSPriceCol = 5;
    }
    bool LoadData() override
    {
        ++loads;
        TfrmBaseQueryForm::LoadData();
        // Holds one SELECT per record, later joined with UNION ALL. An arg call fills the lowest
        // marker left wherever it occurs, so index 1 gives IndexID 1, G1 and 商品1; the arguments
        // must stay in the order of the markers.
        QStringList selects;
        for (const Rec& r : records)
            selects << QStringLiteral("SELECT %1 AS IndexID, 'G%1' AS CodeName, '商品%1' AS LongName, %2 AS CS_ColorOrder, "
                                      "%3 AS CS_SizeOrder, '%4' AS CS_ColorName, '%5' AS CS_SizeName, %6 AS CS_Quantity, "
                                      "%7 AS SumTo, %8 AS BillID")
                           .arg(r.index).arg(r.color).arg(r.size).arg(u(r.colorName), u(r.sizeName))
                           .arg(r.qty).arg(r.amount).arg(r.bill);
        const int rc = PullPrepared(QueryDataSet, QStringLiteral("QueryProvider2"),
                                    [&] { return SrvPrepareSQL(selects.join(QStringLiteral(" UNION ALL "))); });
        return rc >= 0;
    }
};

// Cells of a row by design index, from 1 to the last column.
QStringList rowCells(const TfrmBaseQueryForm& w, int row)
{
    QStringList out;
    for (int i = 1; i < w.DefColCount; ++i)
        out << w.MainGrid->GetGridCell(i, row);
    return out;
}

QStringList captions(const TfrmBaseQueryForm& w)
{
    QStringList out;
    for (int i = 1; i < w.DefColCount; ++i)
        out << w.Columns[size_t(i)].ColCaption;
    return out;
}

class QueryModes : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The server must be up before its database is seeded and session.dm is used. A fatal
        // failure here also keeps the test body from running.
        ASSERT_TRUE(session.ready()) << session.seedError.toStdString();
        ASSERT_TRUE(seed(session.data.path(), QLatin1String(kSizes)));
        // FZ adds no goods columns from the trade profile, so column counts are the window's own.
        // Tests that need another trade change it before opening their window.
        session.dm->TradeCode = QStringLiteral("FZ");
    }
    ServerSession session;
};

// One goods: red adds up to 6 pieces and 60, blue to 4 and 48, and the last record is the total,
// 10 and 108.
const QList<Rec> kShirts = {
    {1, 1, 1, "红", "S", 1, 10, 100}, {1, 1, 2, "红", "M", 2, 20, 100}, {1, 1, 3, "红", "L", 3, 30, 100},
    {1, 2, 1, "蓝", "S", 4, 48, 100}, {0, 0, 0, "", "", 10, 108, 0},
};

TEST_F(QueryModes, SizeColumnsCarryTheGroupNamesAndOneRowPerGoodsAndColour)
{
    TfrmColorSizeQuery w;
    w.records = kShirts;
    w.ShowQuery(0, {}, {}, QStringLiteral("00000"));
    EXPECT_TRUE(w.sbMoreSizeGrid->isVisibleTo(&w));
    // The button of the current mode is disabled, so the one that is off shows the mode.
    EXPECT_FALSE(w.sbStandardGrid->isEnabled());
    EXPECT_EQ(rowCells(w, 1), (QStringList{u("G1"), u("商品1"), u("1"), u("10"), QString()}));

    w.sbMoreSizeGrid->click();
    EXPECT_EQ(w.CSGridMode, 2);
    EXPECT_FALSE(w.sbMoreSizeGrid->isEnabled());
    EXPECT_TRUE(w.sbStandardGrid->isEnabled());
    EXPECT_EQ(w.CSColCount, 4); // three sizes at most, and the total
    // Sizes share a column by position: W1's first size S and W2's first size 28 give S;28. W2 has
    // no third size, so nothing follows the semicolon in L;. The bar separates the group heading
    // from the name under it.
    EXPECT_EQ(captions(w), (QStringList{u("编码"), u("名称"), u("数量|颜色"), u("尺码|S;28"), u("尺码|M;30"),
                                        u("尺码|L;"), u("尺码|合计"), u("金额"), u("单价")}));
    EXPECT_EQ(w.MainGrid->HeaderHeight(), 42);
    // Red: its three sizes in one row; blue: its own row; the total row keeps its generic cells
    // (the quantity columns without a value read 0).
    EXPECT_EQ(rowCells(w, 1), (QStringList{u("G1"), u("商品1"), u("红"), u("1"), u("2"), u("3"), u("6"), u("60"), u("10")}));
    EXPECT_EQ(rowCells(w, 2), (QStringList{u("G1"), u("商品1"), u("蓝"), u("4"), u("0"), u("0"), u("4"), u("48"), u("12")}));
    // mid(2, 6) runs from the colour to the amount. The total record has no size position, so its
    // quantity 10 goes into no size column, while its amount 108 stays.
    EXPECT_EQ(rowCells(w, 3).mid(2, 6), (QStringList{{}, u("0"), u("0"), u("0"), u("0"), u("108")}));
    EXPECT_EQ(w.MainGrid->GetGridCell(1, 4), QString());

    w.sbStandardGrid->click();
    EXPECT_EQ(w.CSGridMode, 1);
    EXPECT_EQ(w.DefColCount, 6);
    EXPECT_EQ(captions(w), (QStringList{u("编码"), u("名称"), u("数量|销售数量"), u("金额"), u("单价")}));
    // One row per record again, so the total is back in row 5 with its quantity.
    EXPECT_EQ(w.MainGrid->GetGridCell(3, 5), u("10"));
}

TEST_F(QueryModes, RunsEndAtABillWhenRowsAreByBill)
{
    TfrmColorSizeQuery w;
    // Both records are goods 1 in red. Without this flag they would share a row reading 1, 2, 0,
    // 3; with it, the change from bill 100 to 101 starts a new row.
    w.CSByBill = true;
    w.records = {{1, 1, 1, "红", "S", 1, 10, 100}, {1, 1, 2, "红", "M", 2, 20, 101}};
    w.ShowQuery(0, {}, {}, QStringLiteral("00000"));
    w.sbMoreSizeGrid->click();
    EXPECT_EQ(rowCells(w, 1).mid(2, 5), (QStringList{u("红"), u("1"), u("0"), u("0"), u("1")}));
    EXPECT_EQ(rowCells(w, 2).mid(2, 5), (QStringList{u("红"), u("0"), u("2"), u("0"), u("2")}));
}

TEST_F(QueryModes, ColourColumnsAndDetailMode)
{
    // The fixture seeds no colours, so the colour columns need these rows before the window opens.
    // ColOrder 1 and 2 match color 1 and 2 in kShirts.
    ASSERT_TRUE(seed(session.data.path(), QStringLiteral(
        "INSERT INTO AAAAACC (SelfID, ParentID, LongName) VALUES ('C1', '00000', '红'), ('C2', '00000', '蓝');"
        "INSERT INTO AAAACIA (WareID, ColorID, ColOrder) VALUES ('W1', 'C1', 1), ('W1', 'C2', 2);")));
    TfrmColorSizeQuery w;
    w.records = kShirts;
    w.ShowQuery(0, {}, {}, QStringLiteral("00000"));

    w.sbMoreColorGrid->click();
    EXPECT_EQ(captions(w).mid(2, 4), (QStringList{u("数量|尺码"), u("颜色|红"), u("颜色|蓝"), u("颜色|合计")}));
    // Sizes down the rows: S holds red and blue, M and L red only.
    EXPECT_EQ(rowCells(w, 1).mid(3, 3), (QStringList{u("1"), u("0"), u("1")}));
    // The second record, M, gives 2 in red. Blue reads 0 in row 1 because the blue S record comes
    // fourth, after M and L, and does not join the first row.
    EXPECT_EQ(rowCells(w, 2).mid(3, 3), (QStringList{u("2"), u("0"), u("2")}));

    // Detail mode shows colour and size in columns of their own and keeps a row per record, so row
    // 4 is blue S.
    w.sbColorSzieGrid->click();
    EXPECT_EQ(captions(w).mid(2, 3), (QStringList{u("数量|颜色"), u("数量|尺码"), u("数量|数量")}));
    EXPECT_EQ(rowCells(w, 2), (QStringList{u("G1"), u("商品1"), u("红"), u("M"), u("2"), u("20"), u("10")}));
    EXPECT_EQ(rowCells(w, 4).mid(2, 5), (QStringList{u("蓝"), u("S"), u("4"), u("48"), u("12")}));
}

TEST_F(QueryModes, TooManySizesRefuseTheModeAndKeepTheRows)
{
    // The recursion counts from 1 to 100 and gives goods W9 a hundred size positions. They all
    // point at size S1: the number of positions matters here, not the number of different sizes.
    ASSERT_TRUE(seed(session.data.path(), QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100) "
        "INSERT INTO AAAACHZ (WareID, SizeID, ColOrder) SELECT 'W9', 'S1', i FROM n;")));
    TfrmColorSizeQuery w;
    w.records = kShirts;
    w.ShowQuery(0, {}, {}, QStringLiteral("00000"));
    // Has to exist before the click, so that it catches the message the refusal shows.
    ScopedMessageAnswers answers;
    w.sbMoreSizeGrid->click();
    EXPECT_EQ(answers.texts(), QStringList{u("商品合计后尺码列太多。不能使用该模式！")});
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_EQ(answers.shown()[0].caption, u("错误！"));
    EXPECT_EQ(w.CSGridMode, 1);
    EXPECT_FALSE(w.sbStandardGrid->isEnabled());
    EXPECT_TRUE(w.sbMoreSizeGrid->isEnabled());
    EXPECT_EQ(w.DefColCount, 6);
    EXPECT_EQ(rowCells(w, 1), (QStringList{u("G1"), u("商品1"), u("1"), u("10"), QString()}));
}

// Goods rows with their four units in the link grid; the quantity shown in units.
class TfrmUnitQuery : public TfrmBaseQueryForm {
public:
    using TfrmBaseQueryForm::TfrmBaseQueryForm;
    void DefineColumns() override
    {
        QueryOptions = qoAskCondition | qoUnitConvert;
        QueryTitle = u("库存数量");
        DefColCount = 4;
        Columns[1].ColCaption = u("名称");
        Columns[1].ColField = QStringLiteral("LongName");
        Columns[2].ColCaption = u("单位关系");
        Columns[2].ColField = QStringLiteral("Quantity");
        // Two columns read the same Quantity field: mode 1 gives the relation between the units,
        // mode 2 the quantity written in them.
        Columns[2].ColUnitMode = 1;
        Columns[3].ColCaption = u("数量");
        Columns[3].ColField = QStringLiteral("Quantity");
        Columns[3].ColUnitMode = 2;
        // Indexes 0 to 16. Unit names and rates take the pairs from 9 and 10 up to 15 and 16, so
        // the last rate, at 10 + 2 * 3 = 16, just fits.
        LinkColCount = 17;
        LinkField[1] = QStringLiteral("SelfID");
        for (int i = 0; i < 4; ++i) {
            LinkField[size_t(9 + 2 * i)] = QStringLiteral("UnitName%1").arg(i);
            LinkField[size_t(10 + 2 * i)] = QStringLiteral("UnitRate%1").arg(i);
        }
        TfrmBaseQueryForm::DefineColumns();
    }
    QList<QString> seen; // unit name and rate handed to each row
    void AfterFillRow(int, const QString& unitName, double rate) override
    {
        seen << unitName + QLatin1Char('/') + QString::number(rate);
    }
    bool LoadData() override
    {
        TfrmBaseQueryForm::LoadData();
        // The second SELECT takes its column names from the first. Goods 00002 has a base unit
        // only: its auxiliary names are empty and their rates 0.
        return PullPrepared(QueryDataSet, QStringLiteral("QueryProvider2"), [] {
                   return SrvPrepareSQL(QStringLiteral(
                       "SELECT '00001' AS SelfID, '螺丝' AS LongName, 235 AS Quantity, '个' AS UnitName0, 1 AS UnitRate0, "
                       "'盒' AS UnitName1, 10 AS UnitRate1, '箱' AS UnitName2, 100 AS UnitRate2, '' AS UnitName3, 0 AS UnitRate3 "
                       "UNION ALL SELECT '00002', '机油', 7, '桶', 1, '', 0, '', 0, '', 0"));
               }) >= 0;
    }
};

TEST_F(QueryModes, UnitMenuChoosesTheUnitOfTheQuantityTexts)
{
    session.dm->TradeCode = QStringLiteral("QX");
    TfrmUnitQuery w;
    w.ShowQuery(0, {}, {}, QStringLiteral("00000"));
    EXPECT_TRUE(w.ToolItem(QStringLiteral("tbUnit"))->isVisible());
    QStringList items;
    for (QAction* a : w.PopupUnit->actions())
        items << a->text() + (a->isChecked() ? QStringLiteral("*") : QString());
    EXPECT_EQ(items, (QStringList{u("基本单位*"), u("辅助单位1"), u("辅助单位2"), u("辅助单位3")}));
    // 235 is split from the largest unit down: 2 times 100, 3 times 10, then 5 left over.
    EXPECT_EQ(rowCells(w, 1), (QStringList{u("螺丝"), u("1箱=10盒=100个"), u("2箱3盒5个")}));
    EXPECT_EQ(rowCells(w, 2), (QStringList{u("机油"), u("1桶"), u("7桶")}));

    // An auxiliary unit gives one figure: 235 / 100 = 2.35 and 235 / 10 = 23.5. For unit 3,
    // without a name or rate, the texts fall back to the base unit and AfterFillRow gets an empty
    // name with rate 1. Item 0 comes last to show that the mixed form returns.
    const struct { int item; int unitNo; const char* relation; const char* qty; const char* seen; } cases[] = {
        {2, 2, "1箱=100个", "2.35箱", "箱/100"},
        {3, 3, "1个", "235个", "/1"}, // no third auxiliary unit: the base unit
        {1, 1, "1盒=10个", "23.5盒", "盒/10"},
        {0, 0, "1箱=10盒=100个", "2箱3盒5个", "个/1"},
    };
    for (const auto& c : cases) {
        // Cleared so that the first entry belongs to row 1 of the refill that the trigger starts.
        w.seen.clear();
        w.PopupUnit->actions()[c.item]->trigger();
        EXPECT_EQ(w.UnitNo, c.unitNo);
        EXPECT_TRUE(w.PopupUnit->actions()[c.item]->isChecked());
        EXPECT_EQ(rowCells(w, 1), (QStringList{u("螺丝"), u(c.relation), u(c.qty)})) << c.item;
        ASSERT_FALSE(w.seen.isEmpty());
        EXPECT_EQ(w.seen.first(), u(c.seen)) << c.item;
    }
    // Moves to unit 2 first, because UnitNo is already 0 after the last case and the toolbar item
    // would have nothing to change.
    w.PopupUnit->actions()[2]->trigger();
    w.ToolItem(QStringLiteral("tbUnit"))->trigger();
    EXPECT_EQ(w.UnitNo, 0) << "the toolbar item itself chooses the base unit";
}

// A goods list of the trade profile gets the profile's goods columns after its own.
class TfrmWareList : public TfrmBaseQueryForm {
public:
    using TfrmBaseQueryForm::TfrmBaseQueryForm;
    int anchor = 1;
    void DefineColumns() override
    {
        QueryOptions = 0;
        DefColCount = 3;
        Columns[1].ColCaption = u("编码");
        Columns[2].ColCaption = u("名称");
        LinkField[1] = QStringLiteral("SelfID");
        WareColAnchor = anchor;
        TfrmBaseQueryForm::DefineColumns();
    }
};

TEST_F(QueryModes, TradeProfileGoodsColumns)
{
    // checks lists offsets from the first added column, so 5 means Columns[8]. FZ and an anchor of
    // 0 add nothing; their null captions are not read because the loop skips those cases.
    const struct { const char* trade; int anchor; int count; const char* first; const char* last; QList<int> checks; } cases[] = {
        {"QX", 1, 8, "原厂编码", "通用车型", {}},
        {"QP", 1, 8, "原厂编码", "通用车型", {}},
        {"YY", 1, 25, "商品种类", "医保代码", {5, 6, 7, 14}},
        {"YX", 1, 18, "商品种类", "注册证号或备案凭证号", {5, 6, 11}},
        {"FZ", 1, 0, nullptr, nullptr, {}},
        {"QX", 0, 0, nullptr, nullptr, {}},
    };
    for (const auto& c : cases) {
        session.dm->TradeCode = QLatin1String(c.trade);
        TfrmWareList w;
        w.anchor = c.anchor;
        w.ShowQuery(0, {}, {}, QStringLiteral("00000"));
        // Fatal because the captions below are indexed by this count: 25 added columns end at
        // Columns[27].
        ASSERT_EQ(w.DefColCount, 3 + c.count) << c.trade << " " << c.anchor;
        EXPECT_EQ(w.BaseColCount, w.DefColCount);
        if (c.count == 0)
            continue;
        EXPECT_EQ(w.Columns[3].ColCaption, u(c.first)) << c.trade;
        EXPECT_EQ(w.Columns[size_t(2 + c.count)].ColCaption, u(c.last)) << c.trade;
        QList<int> checks;
        for (int i = 0; i < c.count; ++i)
            if (w.Columns[size_t(3 + i)].ColControlType == ctCheck)
                checks << i;
        EXPECT_EQ(checks, c.checks) << c.trade;
    }
}

TEST_F(QueryModes, PharmacyColumnsOfOlderWindowsLeaveNullCellsAlone)
{
    session.dm->TradeCode = QStringLiteral("YY");
    TfrmWareList w;
    // Works on the grid directly, without ShowQuery. Starting at grid column 2, the 25 pharmacy
    // columns bring the count to 27.
    AddPharmaWareColumns(&w, 2);
    ASSERT_EQ(w.MainGrid->ColCount(), 27);
    EXPECT_EQ(w.MainGrid->Cells(2, 0), u("商品种类"));
    EXPECT_EQ(w.MainGrid->GridCol(7)->ControlType(), ctCheck);
    const char* fields[] = {"DrugClassName", "DrugTypeName", "AliasName", "PermitCode", "TradeMark", "FirstCheck",
                            "ValidCheck", "OtcFlag", "GSPAttribName", "ChemName", "LatinName", "MaintainTypeName",
                            "MaintainDay", "OTCTypeName", "GMPFlag", "PackStd", "PackageStd", "StorageCon",
                            "ManageType", "Manufacture", "RegNum", "AuthorizeHolder", "MinPrepareUnit",
                            "MinPackageQty", "TrueCode"};
    wire::Packet p;
    QVariantList row;
    // Fields start as empty strings, which are values and not nulls, so row[1] below becomes the
    // one null field.
    for (const char* f : fields) {
        p.fields.append({QLatin1String(f), wire::FieldType::Text, 20});
        row.append(QString());
    }
    row[0] = u("中成药");
    row[1] = QVariant(); // null
    p.rows = {row};
    TClientDataSet ds;
    ds.SetData(p);
    // Written before the fill: the null field must leave this text in place, while 中成药 goes into
    // the cell beside it.
    w.MainGrid->SetCells(3, 1, u("片剂"));
    FillPharmaWareColumns(&w, ds, 2, 1);
    EXPECT_EQ(w.MainGrid->Cells(2, 1), u("中成药"));
    EXPECT_EQ(w.MainGrid->Cells(3, 1), u("片剂"));

    session.dm->TradeCode = QStringLiteral("QX");
    TfrmWareList other;
    const int before = other.MainGrid->ColCount();
    AddPharmaWareColumns(&other, 2);
    EXPECT_EQ(other.MainGrid->ColCount(), before);
}

} // namespace
