// Cells made on demand from a cell source must read, total, sort, filter, move and export as the
// same texts written at once.
#include "controls/grid/CellStore.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/GridTools.h"
#include "controls/grid/StringExGrid.h"

#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace gridcellsourcetest {

// Source column 0: a name (empty for every fifth record); 1: an amount; 2: a CJK text.
QString cellOf(int sourceCol, int record)
{
    switch (sourceCol) {
    case 0: return record % 5 == 0 ? QString() : QStringLiteral("n%1").arg(record % 7);
    case 1: return QString::number((record * 37 % 11) * 1.25 - 3, 'f', 2);
    default: return record % 2 ? QStringLiteral("甲%1").arg(record) : QStringLiteral("乙");
    }
}

class CountingSource : public TGridCellSource {
public:
    QString CellText(int sourceCol, int record) const override
    {
        ++calls;
        return cellOf(sourceCol, record);
    }
    mutable int calls = 0;
};

constexpr int kRows = 12;  // rows 1..kRows carry records 100.. in reverse
constexpr int kCols = 5;   // 0 row number, 1 name, 2 amount, 3 text, 4 written at once

int recordOfRow(int row) { return 100 + kRows - row; }

void shapeGrid(TStringExGrid& g)
{
    g.SetColCount(kCols);
    g.SetRowCount(kRows + 3);
    g.GridCol(2)->SetDataTypePro(dpCurrency);
}

// The same cells, one grid written at once and one made on demand.
struct Twins {
    TStringExGrid eager;
    TStringExGrid lazy;
    std::shared_ptr<CountingSource> source = std::make_shared<CountingSource>();

    Twins()
    {
        shapeGrid(eager);
        shapeGrid(lazy);
        lazy.SetCellSource(source);
        for (int c = 1; c <= 3; ++c)
            lazy.SetColumnSource(c, c - 1);
        for (int r = 1; r <= kRows; ++r) {
            for (TStringExGrid* g : {&eager, &lazy}) {
                g->SetCells(0, r, QString::number(r));
                g->SetCells(4, r, QStringLiteral("w%1").arg(r));
            }
            lazy.SetRowRecord(r, recordOfRow(r));
            for (int c = 1; c <= 3; ++c)
                eager.SetCells(c, r, cellOf(c - 1, recordOfRow(r)));
        }
    }
};

QStringList allCells(const TStringExGrid& g)
{
    QStringList out;
    for (int r = 1; r < g.RowCount(); ++r)
        out << g.GetRows(r).join(QLatin1Char('|'));
    return out;
}

void expectTwinsEqual(Twins& t, const char* step)
{
    EXPECT_EQ(allCells(t.lazy), allCells(t.eager)) << step;
    EXPECT_EQ(t.lazy.RowCount(), t.eager.RowCount()) << step;
}

} // namespace gridcellsourcetest

using gridcellsourcetest::Twins;

TEST(GridCellSource, CellsAreMadeOnceWhenReadAndEarlierViewsStayValid)
{
    Twins t;
    EXPECT_EQ(t.source->calls, 0);
    EXPECT_EQ(t.lazy.Store().PendingCells(), 3 * gridcellsourcetest::kRows);

    // The total reads every amount without keeping a text, and equals the written one.
    EXPECT_EQ(t.lazy.GetColSumText(2), t.eager.GetColSumText(2));
    EXPECT_FALSE(t.lazy.GetColSumText(2).isEmpty());
    EXPECT_EQ(t.lazy.Store().PendingCells(), 3 * gridcellsourcetest::kRows);

    const int before = t.source->calls;
    const QStringView first = t.lazy.CellView(3, 1);
    EXPECT_EQ(first.toString(), gridcellsourcetest::cellOf(2, gridcellsourcetest::recordOfRow(1)));
    // Making many more cells of the same column leaves the first view where it was.
    for (int r = 2; r <= gridcellsourcetest::kRows; ++r)
        t.lazy.Cells(3, r);
    EXPECT_EQ(first.toString(), gridcellsourcetest::cellOf(2, gridcellsourcetest::recordOfRow(1)));
    EXPECT_EQ(t.source->calls, before + gridcellsourcetest::kRows);
    t.lazy.Cells(3, 1);
    t.lazy.Cells(3, 5);
    EXPECT_EQ(t.source->calls, before + gridcellsourcetest::kRows);  // made once, then kept

    // A write replaces a waiting cell without making it; an empty made text reads as empty.
    t.lazy.SetCells(1, 2, QStringLiteral("typed"));
    t.eager.SetCells(1, 2, QStringLiteral("typed"));
    EXPECT_EQ(t.source->calls, before + gridcellsourcetest::kRows);
    EXPECT_TRUE(t.lazy.Cells(1, 7).isEmpty());  // record 105
    gridcellsourcetest::expectTwinsEqual(t, "read");
    EXPECT_EQ(t.lazy.Store().PendingCells(), 0);
    EXPECT_TRUE(t.lazy.Cells(1, gridcellsourcetest::kRows + 1).isEmpty());
    // A total after single writes still follows them.
    t.lazy.SetCells(2, 3, QStringLiteral("100"));
    t.eager.SetCells(2, 3, QStringLiteral("100"));
    EXPECT_EQ(t.lazy.GetColSumText(2), t.eager.GetColSumText(2));
}

TEST(GridCellSource, RowAndColumnOperationsKeepEachCellWithItsRow)
{
    using gridcellsourcetest::expectTwinsEqual;
    Twins t;
    struct Step {
        const char* name;
        std::function<void(TStringExGrid&)> run;
    };
    const Step steps[] = {
        {"sort by amount", [](TStringExGrid& g) { g.SortByCol(2); }},
        {"sort by name, descending",
         [](TStringExGrid& g) {
             g.SortOptions.SortDirection = sdDescending;
             g.SortByCol(1);
         }},
        {"delete a row", [](TStringExGrid& g) { g.DeleteRow(3); }},
        {"insert a row and write it",
         [](TStringExGrid& g) {
             g.InsertRow(2);
             g.SetCells(4, 2, QStringLiteral("new"));
         }},
        {"move a row", [](TStringExGrid& g) { g.MoveRow(1, 6); }},
        {"move a column", [](TStringExGrid& g) { g.MoveColumn(3, 1); }},
        {"filter", [](TStringExGrid& g) { g.FilterRows(true, QStringLiteral("n3")); }},
        {"filter off", [](TStringExGrid& g) { g.FilterRows(true, QString()); }},
        {"shrink and grow", [](TStringExGrid& g) {
             g.SetRowCount(6);
             g.SetRowCount(gridcellsourcetest::kRows + 3);
         }},
    };
    for (const Step& s : steps) {
        s.run(t.eager);
        s.run(t.lazy);
        expectTwinsEqual(t, s.name);
    }
    // Rows grown back do not read the records their places had before.
    EXPECT_TRUE(t.lazy.IsRowEmpty(8));
    EXPECT_EQ(t.lazy.Store().PendingCells(), 0);
}

TEST(GridCellSource, ExportsReadEveryWaitingCellAndANewSourceKeepsTheOldTexts)
{
    Twins t;
    QTemporaryDir dir;
    // Nothing opens the written files, and no message waits for a person.
    const TGridOpenHook oldOpen = SetGridOpenHook([](const QString&) { return true; });
    const TGridMessageHook oldMessage = SetGridMessageHook([](const QString&, const QString&, TGridMsgKind, bool) { return true; });
    const QString eagerFile = dir.filePath(QStringLiteral("eager.html"));
    const QString lazyFile = dir.filePath(QStringLiteral("lazy.html"));
    ASSERT_TRUE(t.eager.ExportToHtml(eagerFile));
    ASSERT_TRUE(t.lazy.ExportToHtml(lazyFile));
    QFile a(eagerFile), b(lazyFile);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    ASSERT_TRUE(b.open(QIODevice::ReadOnly));
    const QByteArray lazyHtml = b.readAll();
    EXPECT_EQ(lazyHtml, a.readAll());
    EXPECT_TRUE(lazyHtml.contains(gridcellsourcetest::cellOf(2, gridcellsourcetest::recordOfRow(4)).toUtf8()));
    SetGridOpenHook(oldOpen);
    SetGridMessageHook(oldMessage);

    // Cells still waiting are made from the old source before a new one takes over.
    Twins u;
    u.lazy.Cells(1, 1);
    u.lazy.SetCellSource(nullptr);
    EXPECT_EQ(u.lazy.Store().PendingCells(), 0);
    gridcellsourcetest::expectTwinsEqual(u, "source dropped");
    // Cleared rows hold nothing made.
    u.lazy.ClearAllRows();
    EXPECT_TRUE(u.lazy.Cells(3, 2).isEmpty());
}

namespace gridcellsourcetest {

// Texts of one column: short everywhere but at `wideRow`.
class WideAtSource : public TGridCellSource {
public:
    explicit WideAtSource(int wideRow) : m_wide(wideRow) {}
    QString CellText(int, int record) const override
    {
        ++calls;
        return record == m_wide ? QString(60, QLatin1Char('W')) : QStringLiteral("ab");
    }
    mutable int calls = 0;

private:
    int m_wide;
};

int fittedWidth(int rows, int wideRow, bool byUser, int* made)
{
    TStringExGrid g;
    g.SetColCount(2);
    g.SetRowCount(rows + 1);
    g.GridCol(1)->SetCaption(QStringLiteral("名称"));
    g.GridCol(1)->SaveColCustom = true;
    auto source = std::make_shared<WideAtSource>(wideRow);
    g.SetCellSource(source);
    g.SetColumnSource(1, 0);
    for (int r = 1; r <= rows; ++r)
        g.SetRowRecord(r, r);
    if (byUser)
        g.FitColumnWidth(1);
    else
        g.AutoFitColWidths();
    *made = source->calls;
    return g.GetColWidths(1);
}

} // namespace gridcellsourcetest

TEST(GridCellSource, TheAutomaticFitMeasuresTheFirstRowsOfALongListAndTheUsersFitEveryRow)
{
    using gridcellsourcetest::fittedWidth;
    int made = 0;
    const int narrow = fittedWidth(5000, -1, false, &made);
    EXPECT_LE(made, 1000);  // a long list is not made whole to be measured
    EXPECT_GT(fittedWidth(5000, 900, false, &made), narrow);   // a wide text among the first rows
    EXPECT_EQ(fittedWidth(5000, 4000, false, &made), narrow);  // far down: not looked at
    EXPECT_GT(fittedWidth(5000, 4000, true, &made), narrow);   // a fit the user asks for reads all
    EXPECT_EQ(made, 5000);
    EXPECT_GT(fittedWidth(20, 20, false, &made), narrow);      // a short list is measured whole
}

// A fill's rows given at once read as the rows given one by one, over cells written, made and
// waiting before, a row without a record, and more records than rows.
TEST(GridCellSource, RowsGivenAtOnceReadAsRowsGivenOneByOne)
{
    using namespace gridcellsourcetest;
    Twins byRow, atOnce;
    for (Twins* t : {&byRow, &atOnce}) {
        t->lazy.SetCells(1, 2, QStringLiteral("typed"));
        t->lazy.Cells(2, 3);
        t->lazy.Cells(3, 4);
    }
    std::vector<int> records;
    for (int r = 1; r <= kRows + 5; ++r)
        records.push_back(r == 6 ? -1 : 200 + r);
    for (int r = 1; r < byRow.lazy.RowCount(); ++r)
        byRow.lazy.SetRowRecord(r, records[size_t(r - 1)]);
    atOnce.lazy.SetRowRecords(1, records);
    EXPECT_EQ(atOnce.lazy.Store().PendingCells(), byRow.lazy.Store().PendingCells());
    EXPECT_EQ(allCells(atOnce.lazy), allCells(byRow.lazy));
    EXPECT_EQ(atOnce.lazy.GetColSumText(2), byRow.lazy.GetColSumText(2));
    EXPECT_EQ(atOnce.lazy.Cells(1, 7), cellOf(0, 207));
    // Out of range, nothing changes.
    atOnce.lazy.SetRowRecords(atOnce.lazy.RowCount(), records);
    atOnce.lazy.SetRowRecords(-1, records);
    EXPECT_EQ(allCells(atOnce.lazy), allCells(byRow.lazy));
}

TEST(GridCellSource, FreshRowsWaitAsRowsWrittenBeforeTheirRecords)
{
    using namespace gridcellsourcetest;
    // Column 0 holds written texts, 1..3 come from the source, 4 gains a source only after the
    // records came. One store writes its rows before giving them records, the other after.
    constexpr int kStoreRows = 40;
    struct Side {
        CellStore store;
        std::shared_ptr<CountingSource> source = std::make_shared<CountingSource>();
        explicit Side(bool writtenFirst)
        {
            store.SetColCount(5);
            store.SetRowCount(kStoreRows);
            store.SetSource(source);
            for (int c = 1; c <= 3; ++c)
                store.SetColumnSource(c, c - 1);
            const auto writeOwn = [this] {
                for (int r = 0; r < kStoreRows; ++r)
                    store.SetText(0, r, QStringLiteral("w%1").arg(r));
            };
            if (writtenFirst)
                writeOwn();
            std::vector<int> records;
            for (int r = 0; r < kStoreRows; ++r)
                records.push_back(r == 7 ? -1 : 300 + r);
            store.SetRowRecords(0, records);
            if (!writtenFirst)
                writeOwn();
        }
        QString scan(int col) const
        {
            QString all;
            store.ScanFromRow1(col, [&](QStringView t) {
                all += t;
                all += QLatin1Char('|');
            });
            return all;
        }
        QStringList texts() const
        {
            QStringList out;
            for (int r = 0; r < store.RowCount(); ++r)
                for (int c = 0; c < store.ColCount(); ++c)
                    out << store.Text(c, r);
            return out;
        }
    };
    Side before(true), fresh(false);
    const auto step = [&](const char* what, const std::function<void(CellStore&)>& op) {
        SCOPED_TRACE(what);
        op(before.store);
        op(fresh.store);
        EXPECT_EQ(fresh.store.PendingCells(), before.store.PendingCells());
        for (int c = 0; c < 5; ++c)
            EXPECT_EQ(fresh.scan(c), before.scan(c)) << c;
        EXPECT_EQ(fresh.source->calls, before.source->calls);
    };
    step("as given", [](CellStore&) {});
    step("cleared, emptied, typed over and made empty", [](CellStore& s) {
        s.ClearRow(3);
        s.SetText(1, 4, u"");
        s.SetText(2, 5, u"typed");
        s.View(1, 10); // record 310: the source gives no name
        s.View(1, 10);
        s.View(3, 11);
    });
    step("a source gained after the records and one lost", [](CellStore& s) {
        s.SetColumnSource(4, 2);
        s.SetColumnSource(3, -1);
        s.View(3, 12);
    });
    step("rows dropped and grown again", [](CellStore& s) {
        s.SetRowCount(30);
        s.SetRowCount(kStoreRows);
    });
    step("a row's record taken away", [](CellStore& s) { s.SetRowRecord(12, -1); });
    step("a new source", [](CellStore& s) { s.SetSource(std::make_shared<CountingSource>()); });
    EXPECT_EQ(fresh.texts(), before.texts());
    EXPECT_EQ(fresh.store.Text(4, 20), QString()) << "a source gained later makes no cell of the rows before";
    EXPECT_EQ(fresh.store.Text(1, 3), QString()) << "a cleared cell is not made again";
    EXPECT_EQ(fresh.store.Text(2, 20), cellOf(1, 320));
}

// Made texts are packed together: long ones, one longer than the packing's unit among them,
// read back whole, and a view taken first stays valid after all the others are made.
TEST(GridCellSource, LongMadeTextsReadWholeAndEarlierViewsStayValid)
{
    struct Lengths : TGridCellSource {
        QString CellText(int, int record) const override
        {
            static const int lengths[] = {3000, 2000, 5000, 10, 4096, 1};
            return QString(lengths[record % 6], QChar(u'甲' + record));
        }
    };
    TStringExGrid g;
    g.SetColCount(1);
    g.SetRowCount(13);
    g.SetCellSource(std::make_shared<Lengths>());
    g.SetColumnSource(0, 0);
    for (int r = 1; r <= 12; ++r)
        g.SetRowRecord(r, r);
    const QStringView first = g.CellView(0, 1);
    const QString firstText = first.toString();
    Lengths expected;
    for (int r = 1; r <= 12; ++r)
        EXPECT_EQ(g.Cells(0, r), expected.CellText(0, r)) << r;
    EXPECT_EQ(first.toString(), firstText);
}
