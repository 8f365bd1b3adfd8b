// The query fill leaves the cells its hook does not see to be made when first read; every read
// (cells, totals, sorting, filtering, row edits, exports) must give the texts of the fill that
// writes every cell at once.
#include "controls/grid/CellStore.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/GridTools.h"
#include "controls/grid/StringExGrid.h"
#include "forms/BaseQueryForm.h"
#include "core/server/ClientDataSet.h"
#include "core/util/NumberUtils.h"
#include "wire/Packet.h"

#include <QtCore/QDateTime>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <gtest/gtest.h>

namespace querylazycellstest {

constexpr int kLazyRows = 90; // more than one screen, so that painting leaves cells unmade

// Edge values per kind; row i takes value i modulo each list's length.
QVariant numberOf(int i)
{
    // 1.005 and 2.675 are stored slightly below the written value, so rounding them to two
    // decimals exposes any difference in method. -0.004 rounds to a zero that may carry a sign.
    // The two strings exercise number parsing: one has trailing letters, the other a leading
    // space.
    const QVariantList values = {
        QVariant(), 0.0, -0.0, 1.005, 2.675, -0.004, 123456789.125, 1e20, 1.0 / 3.0, qint64(42),
        qint64(-7), QStringLiteral("12.5abc"), QStringLiteral(" 3.25"), std::numeric_limits<double>::denorm_min(),
        std::numeric_limits<double>::infinity(), 0.30000000000000004, 99999999.999999995, -2.5,
    };
    // Wraps over 18 values, so 90 rows go through the list five times; i must not be negative. The
    // tests below rely on the order: index 3 is 1.005, 6 is 123456789.125 and 9 is 42.
    return values[i % values.size()];
}

wire::Packet lazyPacket()
{
    wire::Packet p;
    using wire::FieldType;
    const std::pair<const char*, FieldType> fields[] = {
        {"Name", FieldType::Text},  {"BillType", FieldType::Integer}, {"Qty", FieldType::Float},
        {"Price", FieldType::Float},  {"Amount", FieldType::Float},     {"Money", FieldType::Float},
        {"Times", FieldType::Integer}, {"BillDate", FieldType::DateTime}, {"Flag", FieldType::Boolean},
        {"Cost", FieldType::Float},   {"SelfID", FieldType::Text},
    };
    for (const auto& [name, type] : fields)
        p.fields.append({QString::fromLatin1(name), type, 0});
    // Record 0 is 甲 and record 3 is 轮胎 R15. The tests look for them in grid rows 1 and 4, one
    // further down, because row 0 holds the headers.
    const QVariantList names = {QStringLiteral("甲"), QString(), QVariant(), QStringLiteral("轮胎 R15"),
                                QStringLiteral("Oil"), QStringLiteral("乙")};
    const QVariantList billTypes = {qint64(11), qint64(45), QVariant(), qint64(0), qint64(141), qint64(-3)};
    const QVariantList times = {qint64(3), 2.75, QVariant(), qint64(2147483648LL), QStringLiteral("8x"), qint64(-1)};
    const QVariantList dates = {QDateTime(QDate(2026, 3, 1), QTime(0, 0)), QDateTime(QDate(2025, 12, 31), QTime(23, 5, 9)),
                                QVariant()};
    const QVariantList flags = {true, false, QVariant()};
    for (int i = 0; i < kLazyRows; ++i) {
        // The offsets put different edge values side by side: record 0 has a null Qty, 1.005 as
        // Price, 1e20 as Amount, 12.5abc as Money and -0.004 as Cost. SelfID runs from G0000 to
        // G0089 without repeats, so a link row shows which record it belongs to.
        p.rows.append(QVariantList{names[i % names.size()], billTypes[i % billTypes.size()], numberOf(i),
                                   numberOf(i + 3), numberOf(i + 7), numberOf(i + 11), times[i % times.size()],
                                   dates[i % dates.size()], flags[i % flags.size()], numberOf(i + 5),
                                   QStringLiteral("G%1").arg(i, 4, 10, QLatin1Char('0'))});
    }
    return p;
}

// Every kind of column the fill makes: texts, a bill type, the number kinds, a currency control,
// an integer, a date, a boolean, a masked cost, and a field the rows lack.
class TfrmLazyCellsQuery : public TfrmBaseQueryForm {
public:
    using TfrmBaseQueryForm::TfrmBaseQueryForm;
    void DefineColumns() override
    {
        QueryOptions = qoAskCondition;
        QueryTitle = QStringLiteral("单元格");
        // One more than the last design index: entries 1 to 12 are set below. The hook test counts
        // on these twelve columns.
        DefColCount = 13;
        auto col = [this](int i, const char* caption, const char* field, TDataTypePro type) {
            Columns[size_t(i)].ColCaption = QString::fromUtf8(caption);
            Columns[size_t(i)].ColField = QString::fromUtf8(field);
            Columns[size_t(i)].ColDataType = type;
        };
        col(1, "名称", "Name", dpString);
        col(2, "单据类型", "BillType", dpString);
        col(3, "数量", "Qty", dpQuantity);
        col(4, "单价", "Price", dpPrice);
        col(5, "金额", "Amount", dpCurrency);
        col(6, "价税合计", "Money", dpString);
        Columns[6].ColControlType = ctCurrency;
        col(7, "次数", "Times", dpInteger);
        col(8, "日期", "BillDate", dpDate);
        col(9, "标志", "Flag", dpString);
        col(10, "成本", "Cost", dpCurrency);
        Columns[10].ColMasked = true;
        col(11, "缺少", "NoSuchField", dpQuantity);
        col(12, "商品ID", "SelfID", dpString);
        Columns[12].ColSystem = true;
        LinkColCount = 2;
        LinkField[0] = QStringLiteral("RecNo");
        LinkField[1] = QStringLiteral("SelfID");
        TfrmBaseQueryForm::DefineColumns();
    }
    bool LoadData() override
    {
        TfrmBaseQueryForm::LoadData();
        QueryDataSet.SetData(lazyPacket());
        return true;
    }
};

// A window whose hook rewrites some cells: it must see every cell with the text it always got.
class TfrmLazyCellsHookQuery : public TfrmLazyCellsQuery {
public:
    int hookCalls = 0;
    QStringList seen;
    TfrmLazyCellsHookQuery()
    {
        // Set in the constructor so that it is in place before ShowQuery makes the first fill.
        // With a hook present, the fill writes the cells at once even when LazyCells is on.
        OnFormatCell = [this](int col, int row, bool& handled, const QString& text, double, const QString&) {
            ++hookCalls;
            if (col == 3)
                seen << text;
            if (col == 1 && text == QStringLiteral("甲")) {
                MainGrid->SetGridCell(col, row, QStringLiteral("JIA"));
                handled = true;
            }
        };
    }
};

// LazyCells has to be set before ShowQuery, since that call fills the grid. Pending events then
// run before a test looks at the window. The caller owns the result.
template <class Window>
std::unique_ptr<Window> openLazyWindow(bool lazy)
{
    auto w = std::make_unique<Window>();
    w->LazyCells = lazy;
    w->ShowQuery(0, QString(), QString(), QString());
    QApplication::processEvents();
    return w;
}

// Joins the cells of a row with bars, header row included. Reading a cell makes it, so a call
// leaves nothing pending; counts of pending cells have to be taken before it.
QStringList gridTexts(const TStringExGrid& g)
{
    QStringList out;
    for (int r = 0; r < g.RowCount(); ++r)
        out << g.GetRows(r).join(QLatin1Char('|'));
    return out;
}

QStringList footerTexts(const TStringExGrid& g)
{
    QStringList out;
    for (int c = 0; c < g.ColCount(); ++c)
        out << g.GetColSumText(c);
    return out;
}

} // namespace querylazycellstest

TEST(QueryLazyCells, CellsReadLaterGiveTheTextsOfTheFillThatWritesAtOnce)
{
    using namespace querylazycellstest;
    // New windows are opened for each setting so that both fills run under it. 1.005, for example,
    // needs rounding at 0 and 2 decimals but fits whole at 4 and 8.
    for (int decimals : {0, 2, 4, 8}) {
        for (int kind : {int(dkQuantity), int(dkPrice), int(dkAmount)})
            SetKindDecimals(kind, decimals);
        auto eager = openLazyWindow<TfrmLazyCellsQuery>(false);
        auto lazy = openLazyWindow<TfrmLazyCellsQuery>(true);
        EXPECT_EQ(eager->MainGrid->Store().PendingCells(), 0);
        // Painting made only what was shown; the rest waits.
        lazy->MainGrid->viewport()->repaint();
        // Twelve columns over 90 rows are 1080 cells, and more than 450 of them must still be
        // waiting after painting.
        EXPECT_GT(lazy->MainGrid->Store().PendingCells(), 5 * kLazyRows) << decimals;
        // Totals read the values without making the cells.
        EXPECT_EQ(footerTexts(*lazy->MainGrid), footerTexts(*eager->MainGrid)) << decimals;
        // The same bound again, now that the footers have been read. It must come before
        // gridTexts, which makes the cells.
        EXPECT_GT(lazy->MainGrid->Store().PendingCells(), 5 * kLazyRows) << decimals;
        EXPECT_EQ(gridTexts(*lazy->MainGrid), gridTexts(*eager->MainGrid)) << decimals;
        EXPECT_EQ(gridTexts(*lazy->MainGrid->LinkGrid()), gridTexts(*eager->MainGrid->LinkGrid())) << decimals;
        EXPECT_EQ(lazy->MainGrid->Store().PendingCells(), 0);
        // The masked cost column reads "..." on every row, made or not.
        const int cost = lazy->MainGrid->GetColByColIndex(10);
        ASSERT_GE(cost, 0);
        EXPECT_EQ(lazy->MainGrid->Cells(cost, kLazyRows), QStringLiteral("..."));
    }
    // The decimals are shared settings outside the windows, so they are reset for the tests that
    // follow.
    ResetKindDecimals();
}

TEST(QueryLazyCells, AWindowWithItsOwnHookSeesEveryCellAsBefore)
{
    using namespace querylazycellstest;
    auto hooked = openLazyWindow<TfrmLazyCellsHookQuery>(true);
    auto plain = openLazyWindow<TfrmLazyCellsQuery>(false);
    EXPECT_EQ(hooked->MainGrid->Store().PendingCells(), 0);
    // 90 rows by 12 columns: 1080 calls, one per cell.
    EXPECT_EQ(hooked->hookCalls, kLazyRows * 12);
    ASSERT_EQ(hooked->seen.size(), kLazyRows);
    // The hook got the field's own text, a null as empty.
    EXPECT_EQ(hooked->seen[0], QString());
    // Record 3 holds 1.005 and record 9 holds 42; the hook gets them unrounded.
    EXPECT_EQ(hooked->seen[3], QStringLiteral("1.005"));
    EXPECT_EQ(hooked->seen[9], QStringLiteral("42"));
    const int name = hooked->MainGrid->GetColByColIndex(1);
    EXPECT_EQ(hooked->MainGrid->Cells(name, 1), QStringLiteral("JIA"));
    EXPECT_EQ(plain->MainGrid->Cells(name, 1), QStringLiteral("甲"));
    // The name column is left out because the hook rewrites some of its cells. Elsewhere the hook
    // only watches, so the texts must match the plain window's.
    for (int r = 1; r <= kLazyRows; ++r)
        for (int c = 0; c < plain->MainGrid->ColCount(); ++c)
            if (c != name)
                EXPECT_EQ(hooked->MainGrid->Cells(c, r), plain->MainGrid->Cells(c, r)) << c << "," << r;
}

TEST(QueryLazyCells, SortFilterRowEditsReloadAndExportAfterALazyFill)
{
    using namespace querylazycellstest;
    auto eager = openLazyWindow<TfrmLazyCellsQuery>(false);
    auto lazy = openLazyWindow<TfrmLazyCellsQuery>(true);
    const int qty = lazy->MainGrid->GetColByColIndex(3);
    const int name = lazy->MainGrid->GetColByColIndex(1);
    const int type = lazy->MainGrid->GetColByColIndex(2);
    struct Step {
        const char* name;
        std::function<void(TStringExGrid&)> run;
    };
    // The steps build on one another: each runs on the grids as the step before left them.
    // Overwriting row 7, for example, comes after two sorts, two deletions and an insertion, and
    // the last step must bring the filtered rows back with those edits kept.
    const Step steps[] = {
        {"sort by quantity", [qty](TStringExGrid& g) { g.SortByCol(qty); }},
        {"sort by bill type, descending",
         [type](TStringExGrid& g) {
             g.SortOptions.SortDirection = sdDescending;
             g.SortByCol(type);
         }},
        {"delete rows", [](TStringExGrid& g) {
             g.DeleteRow(2);
             // Counted after the first deletion, so this removes what was row 41.
             g.DeleteRow(40);
         }},
        {"insert a row and type into it", [name](TStringExGrid& g) {
             // The new row has no record behind it and pushes the rows below down by one; their
             // texts must still come from their own records.
             g.InsertRow(5);
             g.SetCells(name, 5, QStringLiteral("新行"));
         }},
        {"write over a cell", [qty](TStringExGrid& g) { g.SetCells(qty, 7, QStringLiteral("9.5")); }},
        {"filter", [](TStringExGrid& g) { g.FilterRows(true, QStringLiteral("轮胎")); }},
        {"filter off", [](TStringExGrid& g) { g.FilterRows(true, QString()); }},
    };
    for (const Step& s : steps) {
        s.run(*eager->MainGrid);
        s.run(*lazy->MainGrid);
        EXPECT_EQ(gridTexts(*lazy->MainGrid), gridTexts(*eager->MainGrid)) << s.name;
        EXPECT_EQ(gridTexts(*lazy->MainGrid->LinkGrid()), gridTexts(*eager->MainGrid->LinkGrid())) << s.name;
        EXPECT_EQ(footerTexts(*lazy->MainGrid), footerTexts(*eager->MainGrid)) << s.name;
    }

    // The cells keep the rows the fill saw after the dataset closes; a refill shows the new ones.
    auto reopened = openLazyWindow<TfrmLazyCellsQuery>(true);
    reopened->QueryDataSet.Close();
    EXPECT_EQ(reopened->MainGrid->Cells(name, 4), QStringLiteral("轮胎 R15"));
    // LoadData puts rows back into the closed dataset, and FillGrid then fills the grid from them
    // again.
    reopened->LoadData();
    reopened->FillGrid();
    EXPECT_EQ(gridTexts(*reopened->MainGrid), gridTexts(*openLazyWindow<TfrmLazyCellsQuery>(false)->MainGrid));

    // An export reads every cell, made or not.
    QTemporaryDir dir;
    // Both setters return the hook they replace, kept so that it can be put back below. The open
    // hook reports success without opening the exported file, and the message hook answers false
    // without showing anything.
    const TGridOpenHook oldOpen = SetGridOpenHook([](const QString&) { return true; });
    const TGridMessageHook oldMessage = SetGridMessageHook([](const QString&, const QString&, TGridMsgKind, bool) { return false; });
    const QString eagerFile = dir.filePath(QStringLiteral("eager.html"));
    const QString lazyFile = dir.filePath(QStringLiteral("lazy.html"));
    // New windows are used because gridTexts has already made the cells of the earlier ones.
    auto fresh = openLazyWindow<TfrmLazyCellsQuery>(true);
    auto freshEager = openLazyWindow<TfrmLazyCellsQuery>(false);
    ASSERT_TRUE(freshEager->MainGrid->ExportToHtml(eagerFile));
    ASSERT_TRUE(fresh->MainGrid->ExportToHtml(lazyFile));
    SetGridOpenHook(oldOpen);
    SetGridMessageHook(oldMessage);
    QFile a(eagerFile), b(lazyFile);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    ASSERT_TRUE(b.open(QIODevice::ReadOnly));
    const QByteArray html = b.readAll();
    EXPECT_EQ(html, a.readAll());
    // Two empty files would also be equal, so this looks for the whole part of 123456789.125,
    // which the rows contain.
    EXPECT_TRUE(html.contains("123456789"));
}
