// Unit display texts and the colour/size header names: pure functions shared by the query
// and bill windows.
#include "forms/ColorSize.h"
#include "forms/UnitDisplay.h"
#include "core/server/ClientDataSet.h"
#include "core/util/NumberUtils.h"

#include <gtest/gtest.h>

namespace {

// 个 (rate 1), 盒 (10), 箱 (100); `units` leaves out the higher ones.
TRowUnits boxUnits(int units = 3)
{
    TRowUnits u;
    const char* names[] = {"个", "盒", "箱"};
    const char* rates[] = {"1", "10", "100"};
    for (int i = 0; i < units; ++i)
        u[size_t(i)] = MakeRowUnit(QString::fromUtf8(names[i]), QLatin1String(rates[i]));
    return u;
}

TEST(UnitDisplay, RateOfZeroIsAbsentButCountsAsOne)
{
    const struct { const char* name; const char* rate; bool exists; double rate1; } cases[] = {
        {"箱", "12", true, 12}, {"箱", "0", false, 1}, {"箱", "", false, 1}, {"  ", "12", false, 12},
        {"箱", "abc", false, 1}, {"kg", "0.5", true, 0.5},
    };
    for (const auto& c : cases) {
        const TRowUnit u = MakeRowUnit(QString::fromUtf8(c.name), QLatin1String(c.rate));
        EXPECT_EQ(u.Exists, c.exists) << c.name << " " << c.rate;
        EXPECT_EQ(u.Rate, c.rate1) << c.name << " " << c.rate;
    }
}

TEST(UnitDisplay, RelationAndQuantityTexts)
{
    const struct {
        int units;    // how many of 个, 盒, 箱 the goods has
        int unitNo;   // unit chosen for display
        int mode;
        const char* qty;
        const char* out;
    } cases[] = {
        {3, 0, umRelation, "", "1箱=10盒=100个"},
        {3, 1, umRelation, "", "1盒=10个"},
        {3, 2, umRelation, "", "1箱=100个"},
        {1, 0, umRelation, "", "1个"},
        {0, 0, umRelation, "", ""},
        {3, 0, umQuantity, "235", "2箱3盒5个"},
        {3, 0, umQuantity, "200", "2箱"},
        {3, 0, umQuantity, "-235", "-2箱-3盒-5个"},
        {3, 0, umQuantity, "5.5", "5.5个"},
        {3, 2, umQuantity, "235", "2.35箱"},
        {3, 1, umQuantity, "235", "23.5盒"},
        {1, 0, umQuantity, "100", "100个"},
        {3, 3, umQuantity, "235", "235个"}, // no unit 3: the base unit
        {3, 0, umQuantity, "0", ""},
        {3, 0, umText, "235", "235"},
        {3, 0, 7, "abc", "abc"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatUnitQty(boxUnits(c.units), c.unitNo, c.mode, QLatin1String(c.qty)), QString::fromUtf8(c.out))
            << c.units << " units, unit " << c.unitNo << ", mode " << c.mode << ", " << c.qty;
}

TEST(UnitDisplay, RelationOfAnAuxiliaryUnitBelowTheBaseRate)
{
    TRowUnits u;
    u[0] = MakeRowUnit(QStringLiteral("kg"), QStringLiteral("1"));
    u[1] = MakeRowUnit(QStringLiteral("g"), QStringLiteral("0.001"));
    EXPECT_EQ(FormatUnitQty(u, 0, umRelation, {}), QStringLiteral("1g=0.001kg"));
}

void loadHeaderRows(TClientDataSet& ds, const QList<QPair<int, const char*>>& rows)
{
    wire::Packet p;
    p.fields = {{QStringLiteral("ID"), wire::FieldType::Integer, 0},
                {QStringLiteral("ColOrder"), wire::FieldType::Integer, 0},
                {QStringLiteral("LongName"), wire::FieldType::Text, 20}};
    int id = 1;
    for (const auto& r : rows)
        p.rows.append(QVariantList{id++, r.first, QString::fromUtf8(r.second)});
    ds.SetData(p);
}

// Lines of several units add up unit by unit, the unit holding the most base units first
// whatever order the lines come in; a unit whose lines cancel out is left out.
TEST(UnitDisplay, LineQuantitiesAddUpUnitByUnit)
{
    struct Line {
        const char* unit;
        double rate, qty;
    };
    const struct {
        std::vector<Line> lines;
        const char* text;
    } cases[] = {
        {{}, ""},
        {{{"个", 1, 5}, {"箱", 12, 2}, {"箱", 12, 1}}, "3箱5个"},
        {{{"瓶", 1, 1.5}, {"个", 1, 2}}, "1.5瓶2个"},
        {{{"箱", 12, 2}, {"箱", 12, -2}, {"个", 1, 4}}, "4个"},
        {{{"箱", 12, 1}, {"箱", 12, -1}}, "0"},
        // The same name with another rate for other goods is still that unit.
        {{{"个", 1, 1}, {"箱", 24, 1}, {"箱", 12, 2}}, "3箱1个"},
    };
    for (const auto& c : cases) {
        TUnitTotals totals;
        for (const Line& l : c.lines)
            totals.Add(QString::fromUtf8(l.unit), l.rate, l.qty);
        EXPECT_EQ(totals.Text(), QString::fromUtf8(c.text)) << c.text;
        EXPECT_EQ(totals.IsEmpty(), c.lines.empty()) << c.text;
    }
}

TEST(ColorSizeHeader, GroupsGiveOneLinePerGroupWithGapsPadded)
{
    const struct {
        QList<QPair<int, const char*>> rows;
        int positions;
        QStringList captions; // positions 1..
        int groups;
    } cases[] = {
        {{{1, "S"}, {2, "M"}, {3, "L"}, {1, "28"}, {2, "30"}}, 3, {"尺码|S;28", "尺码|M;30", "尺码|L;"}, 2},
        {{{1, "S"}, {2, "M"}, {3, "L"}}, 3, {"尺码|S", "尺码|M", "尺码|L"}, 1},
        {{{1, "S"}, {2, "M"}}, 3, {"尺码|S", "尺码|M", "尺码|;"}, 1},
        // A short middle group still leaves its line in the longer positions.
        {{{1, "S"}, {2, "M"}, {3, "L"}, {1, "28"}, {1, "F"}, {2, "G"}, {3, "H"}}, 3,
         {"尺码|S;28;F", "尺码|M;;G", "尺码|L;;H"}, 3},
        {{}, 3, {"尺码|", "尺码|", "尺码|"}, 0},
    };
    for (const auto& c : cases) {
        TClientDataSet ds;
        loadHeaderRows(ds, c.rows);
        QStringList captions{QStringLiteral("颜色")};
        for (int k = 1; k <= c.positions; ++k)
            captions << QStringLiteral("尺码|");
        EXPECT_EQ(AppendColorSizeHeaderNames(ds, captions), c.groups);
        EXPECT_EQ(captions.mid(1), c.captions) << c.captions.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(captions[0], QStringLiteral("颜色"));
    }
    EXPECT_EQ(ColorSizeHeaderHeight(2), 42);
}

} // namespace
