// The data grid with 100,000 rows of 20 columns: loading, sorting, footer totals and painting
// one screenful, against a QTableWidget filled with the same cells.
#include "bench/WidgetBenchMain.h"
#include "controls/grid/CellStore.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/NumberText.h"
#include "controls/grid/StringExGrid.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTableWidget>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <functional>
#include <numeric>
#include <malloc.h>
#include <unistd.h>

namespace {

constexpr int kRows = 100000;
constexpr int kCols = 20;

// Stands in for a client dataset: rows of variants as a server packet delivers them.
class VariantTable : public TGridDataSet {
public:
    QStringList fields;
    std::vector<QVariantList> rows;
    size_t at = 0;
    bool Active() const override { return true; }
    int FieldIndex(const QString& f) const override { return int(fields.indexOf(f)); }
    void First() override { at = 0; }
    bool Eof() const override { return at >= rows.size(); }
    void Next() override { ++at; }
    QVariant FieldValue(int f) const override { return rows[at][f]; }
    int RecordCount() const override { return int(rows.size()); }
};

const char16_t* const kNames[] = {u"六角螺栓", u"平垫圈", u"机油滤清器", u"刹车片", u"火花塞", u"雨刮器",
                                  u"空气滤芯", u"轮胎", u"蓄电池", u"防冻液"};
const char16_t* const kUnits[] = {u"个", u"箱", u"件", u"套", u"瓶"};

// Types by column: text, code, quantity, price, amount, date, integer.
const TDataTypePro kTypes[kCols] = {dpOrderNo, dpCode,     dpString,   dpString,   dpQuantity,
                                    dpPrice,   dpCurrency, dpDiscount, dpCurrency, dpTaxRate,
                                    dpCurrency, dpDate,    dpString,   dpInteger,  dpString,
                                    dpCode,    dpString,   dpQuantity, dpString,   dpString};

VariantTable& table()
{
    static VariantTable t = [] {
        VariantTable v;
        for (int c = 0; c < kCols; ++c)
            v.fields << QStringLiteral("F%1").arg(c);
        QRandomGenerator rng(7);
        v.rows.reserve(kRows);
        for (int r = 0; r < kRows; ++r) {
            QVariantList row;
            row.reserve(kCols);
            for (int c = 0; c < kCols; ++c) {
                switch (kTypes[c]) {
                case dpOrderNo: row << QVariant(); break;
                case dpCode: row << QStringLiteral("G%1").arg(rng.bounded(1000000), 6, 10, QLatin1Char('0')); break;
                case dpQuantity: row << double(rng.bounded(10000)) / 4; break;
                case dpPrice: row << double(rng.bounded(1000000)) / 100; break;
                case dpCurrency: row << double(rng.bounded(100000000)) / 100; break;
                case dpDiscount: case dpTaxRate: row << double(rng.bounded(100)); break;
                case dpDate: row << QDate(2024, 1, 1).addDays(rng.bounded(365)).toString("yyyy-MM-dd"); break;
                case dpInteger: row << int(rng.bounded(100000)); break;
                default:
                    if (c == 3)
                        row << QString::fromUtf16(kUnits[rng.bounded(5)]);
                    else
                        row << QString::fromUtf16(kNames[rng.bounded(10)]) + QString::number(rng.bounded(1000));
                    break;
                }
            }
            v.rows.push_back(std::move(row));
        }
        return v;
    }();
    return t;
}

std::unique_ptr<TStringExGrid> makeGrid()
{
    auto g = std::make_unique<TStringExGrid>();
    g->resize(1280, 720);
    g->SetColCount(kCols);
    g->SetDrawFooter(true);
    for (int c = 0; c < kCols; ++c) {
        TGridCol* col = g->GridCol(c);
        col->SetDataTypePro(kTypes[c]);
        col->SetFieldName(QStringLiteral("F%1").arg(c));
        col->SetCaption(c >= 6 && c <= 8 ? QStringLiteral("金额|列%1").arg(c) : QStringLiteral("列%1").arg(c));
        g->SetColWidths(c, 70);
    }
    g->SetDecimalQTY(2);
    g->SetDecimalSUM(2);
    g->DataSet = &table();
    return g;
}

TStringExGrid& loadedGrid()
{
    static std::unique_ptr<TStringExGrid> g = [] {
        auto x = makeGrid();
        x->LoadFromDataSet();
        return x;
    }();
    return *g;
}

void shuffleRows(TStringExGrid& g)
{
    std::vector<int> order(static_cast<size_t>(g.RowCount() - 1));
    std::iota(order.begin(), order.end(), 0);
    std::shuffle(order.begin(), order.end(), std::mt19937(11));
    g.Store().PermuteRows(1, order);
}

void BM_GridLoad(benchmark::State& state)
{
    table();
    auto g = makeGrid();
    for (auto _ : state) {
        g->LoadFromDataSet();
        benchmark::DoNotOptimize(g->RowCount());
    }
    state.counters["rows"] = g->RowCount() - 1;
    state.counters["store_MB"] = double(g->Store().MemoryBytes()) / (1 << 20);
}
BENCHMARK(BM_GridLoad)->Unit(benchmark::kMillisecond)->Iterations(5);

void sortBench(benchmark::State& state, int col)
{
    TStringExGrid& g = loadedGrid();
    for (auto _ : state) {
        state.PauseTiming();
        shuffleRows(g);
        g.SortOptions.SortStyle = ssCustom;
        g.SortOptions.SortDirection = sdAscending;
        state.ResumeTiming();
        g.SortByCol(col);
    }
}

void BM_GridSortText(benchmark::State& state) { sortBench(state, 2); }
BENCHMARK(BM_GridSortText)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_GridSortNumber(benchmark::State& state) { sortBench(state, 8); }
BENCHMARK(BM_GridSortNumber)->Unit(benchmark::kMillisecond)->Iterations(5);

// The totals that a footer repaint asks for: every totalled column of the grid.
void BM_GridFooter(benchmark::State& state)
{
    TStringExGrid& g = loadedGrid();
    for (auto _ : state) {
        state.PauseTiming();
        g.InvalidateTotals();  // as after a load: every total is counted afresh
        state.ResumeTiming();
        int n = 0;
        for (int c = 0; c < kCols; ++c)
            n += int(g.GetColSumText(c).size());
        benchmark::DoNotOptimize(n);
    }
    state.counters["columns"] = 6;
}
BENCHMARK(BM_GridFooter)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_GridPaintScreen(benchmark::State& state)
{
    TStringExGrid& g = loadedGrid();
    QImage img(g.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    int top = 1;
    for (auto _ : state) {
        top = (top + 37) % (kRows - 100) + 1;
        g.SetTopRow(top);
        QPainter p(&img);
        g.PaintGrid(p, img.rect());
    }
    state.counters["visible_rows"] = g.VisibleRowCount();
}
BENCHMARK(BM_GridPaintScreen)->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_QTableWidgetLoad(benchmark::State& state)
{
    VariantTable& t = table();
    for (auto _ : state) {
        QTableWidget w;
        w.setColumnCount(kCols);
        w.setRowCount(kRows);
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kCols; ++c) {
                // The same texts as the grid's loader makes.
                w.setItem(r, c, new QTableWidgetItem(gridnum::variantText(t.rows[size_t(r)][c])));
            }
        benchmark::DoNotOptimize(w.rowCount());
        state.PauseTiming();
        // Freeing the items is not part of the load.
        w.clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_QTableWidgetLoad)->Unit(benchmark::kMillisecond)->Iterations(1);

// The resident memory the process gains by one grid of 100,000 rows of 20 plain text and number
// cells written cell by cell (as a list pulls all its rows), per row. Run alone
// (--benchmark_filter=BM_GridMemory) so that no other case's grid or table is in the figure.
long residentBytes()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> parts = f.readAll().split(' ');
    return parts.size() > 1 ? parts[1].toLong() * sysconf(_SC_PAGESIZE) : 0;
}

// Fills a new grid of kRows x kCols by `fill` and reports what the process's resident memory grew by.
void measureGridMemory(benchmark::State& state, const std::function<void(TStringExGrid&)>& fill)
{
    for (auto _ : state) {
        malloc_trim(0);
        const long before = residentBytes();
        auto g = std::make_unique<TStringExGrid>();
        g->SetColCount(kCols);
        g->SetRowCount(kRows + 1);
        fill(*g);
        const long after = residentBytes();
        benchmark::DoNotOptimize(g->RowCount());
        state.counters["rows"] = kRows;
        state.counters["bytes_per_row"] = double(after - before) / kRows;
        state.counters["store_bytes_per_row"] = double(g->Store().MemoryBytes()) / kRows;
    }
}

// A plain text or number cell's text by its column and row.
QString plainCell(int col, int row)
{
    static const QString names[] = {QStringLiteral("六角螺栓"), QStringLiteral("机油滤清器"), QStringLiteral("刹车片"),
                                    QStringLiteral("雨刮器")};
    return col % 3 == 0 ? names[(row + col) % 4]
         : col % 3 == 1 ? QString::number(row * 7 + col)
                        : QString::number((row % 1000) * 1.25, 'f', 2);
}

void BM_GridMemory(benchmark::State& state)
{
    measureGridMemory(state, [](TStringExGrid& g) {
        for (int r = 1; r <= kRows; ++r)
            for (int c = 0; c < kCols; ++c)
                g.SetCells(c, r, plainCell(c, r));
    });
}
BENCHMARK(BM_GridMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same cells made on demand from a cell source (as a report fills its rows), every one read
// (as scrolling to the end paints them): the made texts kept per row.
class PlainCells : public TGridCellSource {
public:
    QString CellText(int sourceCol, int record) const override { return plainCell(sourceCol, record); }
};

void BM_GridMemorySourced(benchmark::State& state)
{
    measureGridMemory(state, [](TStringExGrid& g) {
        g.SetCellSource(std::make_shared<PlainCells>());
        for (int c = 0; c < kCols; ++c)
            g.SetColumnSource(c, c);
        std::vector<int> records(kRows);
        std::iota(records.begin(), records.end(), 1);
        g.SetRowRecords(1, records);
        qsizetype chars = 0;
        for (int r = 1; r <= kRows; ++r)
            for (int c = 0; c < kCols; ++c)
                chars += g.CellView(c, r).size();
        benchmark::DoNotOptimize(chars);
    });
}
BENCHMARK(BM_GridMemorySourced)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) { return runWidgetBenchmarks(argc, argv); }
