// Grid tools on 100,000 rows: a filter from the row snapshot, a sort by a number column, and
// the export to a typed .xlsx workbook.
#include "bench/WidgetBenchMain.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/GridExport.h"
#include "controls/grid/GridTools.h"
#include "controls/grid/StringExGrid.h"

#include <QApplication>
#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QWidget>
#include <benchmark/benchmark.h>

namespace {

constexpr int kRows = 100000;
const char16_t* const kNames[] = {u"六角螺栓", u"平垫圈", u"机油滤清器", u"刹车片", u"火花塞", u"雨刮器",
                                  u"空气滤芯", u"轮胎", u"蓄电池", u"防冻液"};

struct Setup {
    QWidget form;
    TStringExGrid* grid;
    Setup()
    {
        form.setWindowTitle(QStringLiteral("商品列表"));
        grid = new TStringExGrid(&form);
        const QStringList caps = {QStringLiteral("行"), QStringLiteral("编号"), QStringLiteral("名称"),
                                  QStringLiteral("数量"), QStringLiteral("单价"), QStringLiteral("金额"),
                                  QStringLiteral("日期"), QStringLiteral("备注")};
        const TDataTypePro types[] = {dpString, dpCode, dpString, dpQuantity, dpPrice, dpCurrency, dpDate, dpString};
        grid->SetColCount(int(caps.size()));
        grid->SetRowCount(kRows + 1);
        for (int c = 0; c < caps.size(); ++c) {
            grid->GridCol(c)->SetCaption(caps[c]);
            grid->GridCol(c)->SetDataTypePro(types[c]);
            grid->SetColWidths(c, 70);
        }
        QRandomGenerator rng(11);
        for (int r = 1; r <= kRows; ++r) {
            grid->SetCells(0, r, QString::number(r));
            grid->SetCells(1, r, QStringLiteral("SP%1").arg(rng.bounded(100000), 6, 10, QLatin1Char('0')));
            grid->SetCells(2, r, QString::fromUtf16(kNames[rng.bounded(10)]) + QString::number(rng.bounded(100)));
            grid->SetCells(3, r, QString::number(rng.bounded(1000)));
            grid->SetCells(4, r, QString::number(rng.bounded(100000) / 100.0, 'f', 2));
            grid->SetCells(5, r, QString::number(rng.bounded(10000000) / 100.0, 'f', 2));
            grid->SetCells(6, r, QDate(2024, 1, 1).addDays(rng.bounded(365)).toString(QStringLiteral("yyyy-MM-dd")));
            grid->SetCells(7, r, r % 7 == 0 ? QStringLiteral("急件") : QString());
        }
    }
};

Setup& setup()
{
    static Setup s;
    return s;
}

// Direct filters (any column contains the text, pinyin initials included) from the snapshot;
// the snapshot is taken once, as when the user filters the loaded rows again and again.
void BM_Filter100k(benchmark::State& state)
{
    TStringExGrid* g = setup().grid;
    g->FilterRows(true, QString());
    const QString texts[] = {QStringLiteral("刹车"), QStringLiteral("jylqq"), QStringLiteral("SP0012")};
    int i = 0;
    for (auto _ : state) {
        g->FilterRows(true, texts[i++ % 3]);
        benchmark::DoNotOptimize(g->Cells(0, 1));
    }
    g->FilterRows(true, QString());
}
BENCHMARK(BM_Filter100k)->Unit(benchmark::kMillisecond);

void BM_Sort100k(benchmark::State& state)
{
    TStringExGrid* g = setup().grid;
    int col = 5;
    for (auto _ : state) {
        g->SortOptions.SortDirection = (col & 1) ? sdAscending : sdDescending;
        g->SortByCol(col);
        col = col == 5 ? 4 : 5;
    }
}
BENCHMARK(BM_Sort100k)->Unit(benchmark::kMillisecond);

void BM_ExportXlsx100k(benchmark::State& state)
{
    TStringExGrid* g = setup().grid;
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/export.xlsx");
    for (auto _ : state) {
        if (!gridexport::WriteXlsx(*g, path, QStringLiteral("商品"), false))
            state.SkipWithError("export failed");
    }
}
BENCHMARK(BM_ExportXlsx100k)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return runWidgetBenchmarks(argc, argv, {.beforeRun = [] { setup(); }});
}
