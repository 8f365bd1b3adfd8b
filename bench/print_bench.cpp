// Print engine speed: a list report of many rows written to PDF, with the file size it gives
// (which should grow with the rows, not faster).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include "bench/WidgetBenchMain.h"
#include "controls/print/FormPrint.h"
#include "controls/print/Report.h"
#include "controls/print/ReportRender.h"

namespace {

// A stock list as a query window hands it over: code, name, unit, quantity, price, amount.
TPrintFormData listForm(int rows)
{
    TPrintFormData f;
    f.Caption = QStringLiteral("库存状况表");
    TPrintGridData g;
    g.Name = QStringLiteral("QueryGrid");
    g.Hint = QStringLiteral("明细数据");
    g.PrintFixCols = 1;
    g.DrawFooter = true;
    const struct {
        const char* caption;
        TPrintColumnType type;
    } cols[] = {{"行号", TPrintColumnType::String},     {"商品编号", TPrintColumnType::String},
                {"商品名称", TPrintColumnType::String}, {"单位", TPrintColumnType::String},
                {"数量", TPrintColumnType::Quantity},   {"单价", TPrintColumnType::Price},
                {"金额", TPrintColumnType::Currency}};
    QStringList header;
    for (const auto& c : cols) {
        TPrintGridColumn col;
        col.Caption = col.Lower = QString::fromUtf8(c.caption);
        col.Type = c.type;
        col.Width = 80;
        g.Columns.push_back(col);
        header << col.Caption;
    }
    g.Cells.push_back(header);
    for (int r = 1; r <= rows; ++r)
        g.Cells.push_back({QString::number(r), QStringLiteral("SP%1").arg(r, 6, 10, QLatin1Char('0')),
                           QStringLiteral("前刹车片（陶瓷）型号%1").arg(r % 97), QStringLiteral("套"),
                           QString::number(r % 13 + 1), QStringLiteral("128.50"),
                           QString::number((r % 13 + 1) * 128.5, 'f', 2)});
    f.Grids.push_back(g);
    TPrintControl c;
    c.Name = g.Name;
    c.Kind = TPrintControlKind::Grid;
    c.Grid = 0;
    f.Controls.push_back(c);
    return f;
}

// From the window's data to the PDF file: tables, generated layout, pagination and painting.
void BM_ListReport1000ToPdf(benchmark::State& state)
{
    QTemporaryDir dir;
    qputenv("YCB_HOME", dir.path().toUtf8());
    const int rows = int(state.range(0));
    const TPrintFormData form = listForm(rows);
    const QString pdf = dir.path() + QStringLiteral("/list.pdf");
    int pages = 0;
    for (auto _ : state) {
        TFormPrintClass run(form, paPreview, 1, fmQuery, tmStandard, nullptr, {}, {});
        run.BindTables();
        run.PrepareLayout(false);
        pages = int(PaginateReport(run.Report()).size());
        RenderReportToPdf(run.Report(), pdf);
    }
    state.counters["pages"] = pages;
    state.counters["pdf_bytes"] = double(QFileInfo(pdf).size());
    state.counters["bytes_per_row"] = double(QFileInfo(pdf).size()) / rows;
}
BENCHMARK(BM_ListReport1000ToPdf)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) { return runWidgetBenchmarks(argc, argv); }
