// Typing into a long bill: a sales bill's grid of 500 lines (its layout fitted to the contents,
// as a bill's is) with five other lists open beside it, 50 cells typed into it, each by a click on
// the cell, two digits and Tab, then a click on the window's toolbar (the press outside a grid
// that commits what was typed); the time per key or click. Then the bill of the grid's 500 lines
// saved and posted over loopback TCP.
#include "bench/SeededServer.h"
#include "bench/WidgetBenchMain.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>

using namespace posttest;

namespace {

constexpr int kLines = 500;
constexpr int kTyped = 50;
constexpr int kCols = 12;
constexpr int kOtherLists = 5;

// The bill's columns: 行号, code, name, unit, quantity, price, amount, tax rate, tax, total, memo, batch.
const TDataTypePro kTypes[kCols] = {dpOrderNo, dpCode,     dpString, dpString,   dpQuantity, dpPrice,
                                    dpCurrency, dpTaxRate, dpCurrency, dpCurrency, dpString, dpString};

void fill(TStringExGrid& g, int rows)
{
    g.SetColCount(kCols);
    g.SetRowCount(rows + 1);
    for (int c = 0; c < kCols; ++c) {
        TGridCol* col = g.GridCol(c);
        col->ColIndex = c;
        col->ColName = QStringLiteral("C%1").arg(c);
        col->SetCaption(QStringLiteral("列%1").arg(c));
        col->SetDataTypePro(kTypes[c]);
    }
    for (int r = 1; r <= rows; ++r) {
        g.SetCells(0, r, QString::number(r));
        g.SetCells(1, r, QStringLiteral("P%1").arg(r, 4, 10, QLatin1Char('0')));
        g.SetCells(2, r, QStringLiteral("商品%1").arg(r));
        g.SetCells(3, r, QStringLiteral("个"));
        g.SetCells(4, r, QStringLiteral("2"));
        g.SetCells(5, r, QStringLiteral("7.5"));
        g.SetCells(6, r, QStringLiteral("15"));
    }
    g.AutoColWidth = true;
    g.LoadColCustom(QString()); // no saved layout: the columns fit their contents
}

// The bill's goods on a seeded server, its client logged in over loopback TCP.
struct Fixture {
    Fixture() { qputenv("YCB_HOME", seeded.tmp.path().toUtf8()); }
    benchserver::SeededServer seeded{kLines};
    posttest::MasterData& md = seeded.md;
    std::unique_ptr<BillClient> client = seeded.wireClient();
};

void BM_TypeIntoLongBill(benchmark::State& state)
{
    Fixture f;
    if (!f.client) {
        state.SkipWithError("login failed");
        return;
    }
    QWidget window;
    window.resize(1280, 800);
    auto* layout = new QVBoxLayout(&window);
    auto* toolbar = new QToolButton(&window);
    toolbar->setText(QStringLiteral("审核"));
    layout->addWidget(toolbar);
    auto* bill = new TStringExGrid(&window);
    layout->addWidget(bill, 1);
    fill(*bill, kLines);
    std::vector<std::unique_ptr<TStringExGrid>> others;
    for (int i = 0; i < kOtherLists; ++i) {
        others.push_back(std::make_unique<TStringExGrid>());
        fill(*others.back(), kLines);
    }
    window.show();
    QApplication::setActiveWindow(&window);
    if (!QTest::qWaitForWindowActive(&window)) {
        state.SkipWithError("the window is not active");
        return;
    }
    bill->setFocus();
    QApplication::processEvents();
    double postMs = 0, typingMs = 0;
    int keys = 0;
    for (auto _ : state) {
        QElapsedTimer typing;
        typing.start();
        for (int i = 0; i < kTyped; ++i) {
            const int row = 1 + i % 20; // the rows of the first screen
            const int col = 4 + i % 2;  // quantity or price
            QTest::mouseClick(bill->viewport(), Qt::LeftButton, {}, bill->CellRect(col, row).center());
            QTest::keyClicks(QApplication::focusWidget(), QString::number(10 + i));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QTest::mouseClick(toolbar, Qt::LeftButton);
            QApplication::processEvents();
            keys += 5;
        }
        typingMs += double(typing.nsecsElapsed()) / 1e6;
        state.PauseTiming();
        QList<GoodsLine> lines;
        for (int r = 1; r <= kLines; ++r) {
            const double qty = bill->Cells(4, r).toDouble(), price = bill->Cells(5, r).toDouble();
            lines.append({f.md.goods[r - 1], qty, price, qty * price, 0});
        }
        QElapsedTimer t;
        t.start();
        const PostResult posted = f.client->sendBill(115, f.md.customer, f.md.warehouse, lines);
        postMs += double(t.nsecsElapsed()) / 1e6;
        if (posted.code != 0)
            state.SkipWithError(QStringLiteral("post refused: %1").arg(posted.code).toStdString().c_str());
        state.ResumeTiming();
    }
    state.counters["ms_per_key"] = keys ? typingMs / keys : 0; // a key, Tab or click, its events handled
    state.counters["post_500_lines_ms"] = postMs / double(state.iterations());
}
BENCHMARK(BM_TypeIntoLongBill)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

int main(int argc, char** argv) { return runWidgetBenchmarks(argc, argv); }
