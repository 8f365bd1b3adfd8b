/*
 * Draws a list of numbers as labelled bars, with one routine serving both the screen and the
 * printer. The window holds the series, title and colour; the drawing widget keeps no copy and
 * reads them from its owner at each paint. SetMonths and SetBars therefore replace the lists first
 * and then ask the widget to repaint. ShowYearChart feeds twelve grid cells through SetMonths and
 * runs the window modally.
 */
#include "queries/statistics/uQueryYearChart.h"

#include "controls/grid/StringExGrid.h"
#include "forms/ModalHook.h"
#include "core/util/NumberUtils.h"
#include "queries/statistics/ChartAxis.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>
#include <QtPrintSupport/QPrintDialog>
#include <QtPrintSupport/QPrinter>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace yearchart {
namespace {

// One bar series over the months, scaled to the largest value, with the title above.
class YearBars : public QWidget {
public:
    explicit YearBars(TfrmQueryYearChart* owner) : QWidget(owner), m_owner(owner) { setMinimumSize(480, 260); }

    void draw(QPainter& p, const QRect& area) const
    {
        p.fillRect(area, Qt::white);
        p.drawText(QRect(area.left(), area.top(), area.width(), 24), Qt::AlignCenter, m_owner->ChartTitle);
        const QList<double>& v = m_owner->Values;
        // Both limits start at 0, so the zero line is always inside the range: 5 and 8 give 0 to
        // 8, -3 and -1 give -3 to 0.
        double low = 0, high = 0;
        for (double x : v) {
            low = std::min(low, x);
            high = std::max(high, x);
        }
        // The value marks stand over the bars (under the negative ones): room for a line of text.
        const int line = QFontMetrics(p.font()).height();
        const QRect plot = area.adjusted(8 + ChartAxisLabelWidth(p, low, high), 28 + line, -8, -24 - line);
        const TChartAxis axis = ChartAxis(low, high, plot);
        axis.Draw(p);
        const int base = int(std::lround(axis.Y(0)));
        p.drawLine(plot.left(), base, plot.right(), base);
        // An empty series ends here with axis and zero line drawn; the slot width below divides by
        // the number of values.
        if (v.isEmpty())
            return;
        // Each value gets an equal slot: a plot 600 wide with 12 values gives slots of 50, each
        // with a bar of 44 set in by 3.
        const double w = double(plot.width()) / v.size();
        for (int i = 0; i < v.size(); ++i) {
            const int top = int(std::lround(axis.Y(v[i])));
            // A negative value lies below the zero line, where y is larger, so the smaller y
            // becomes the top and the height stays positive.
            const QRect bar(int(plot.left() + i * w + 3), std::min(top, base), int(w - 6), std::abs(top - base));
            p.fillRect(bar, v[i] >= 0 ? m_owner->BarColor : QColor(255, 0, 0));
            const QRect mark(int(plot.left() + i * w), v[i] >= 0 ? bar.top() - line : bar.bottom() + 1, int(w), line);
            p.drawText(mark, Qt::AlignCenter, FormatFloat(QStringLiteral("#,##0.####"), v[i]));
            // value(i) yields an empty text when there are fewer labels than values, where an
            // index would run past the list.
            p.drawText(QRect(int(plot.left() + i * w), area.bottom() - 22, int(w), 20), Qt::AlignCenter, m_owner->Labels.value(i));
        }
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        draw(p, rect());
    }

private:
    // The owner is also the Qt parent that deletes this widget, so the pointer holds as long as
    // the widget lives.
    TfrmQueryYearChart* m_owner;
};

} // namespace
} // namespace yearchart

TfrmQueryYearChart::TfrmQueryYearChart(QWidget* parent) : TfrmBaseForm(parent)
{
    setObjectName(QStringLiteral("frmQueryYearChart"));
    auto* root = new QVBoxLayout(this);
    auto* bar = new QToolBar(this);
    tbPrint = bar->addAction(QStringLiteral("打印"));
    tbPrint->setObjectName(QStringLiteral("tbPrint"));
    tbExit = bar->addAction(QStringLiteral("退出"));
    tbExit->setObjectName(QStringLiteral("tbExit"));
    connect(tbPrint, &QAction::triggered, this, &TfrmQueryYearChart::tbPrintClick);
    connect(tbExit, &QAction::triggered, this, &QDialog::accept);
    root->addWidget(bar);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    root->addWidget(Label1);
    // tbPrintClick casts Chart back to YearBars without a check, so no other widget class may be
    // put here.
    Chart = new yearchart::YearBars(this);
    root->addWidget(Chart, 1);
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    root->addWidget(Label2);
    FormCreate();
}

void TfrmQueryYearChart::SetMonths(const QList<double>& values)
{
    Values = values;
    Labels.clear();
    for (int i = 0; i < values.size(); ++i)
        Labels << QString::number(i + 1) + QStringLiteral(" 月");
    Chart->update();
}

void TfrmQueryYearChart::SetBars(const QList<double>& values, const QStringList& labels)
{
    Values = values;
    Labels = labels;
    Chart->update();
}

void TfrmQueryYearChart::tbPrintClick()
{
    QPrinter printer;
    QPrintDialog dlg(&printer, this);
    if (ExecModal(dlg) != QDialog::Accepted)
        return;
    QPainter p(&printer);
    static_cast<yearchart::YearBars*>(Chart)->draw(p, p.viewport());
}

void ShowYearChart(TStringExGrid& source, const QString& title)
{
    // The current row number doubles as the column to read: on row 2 the values are Cells(2, 2) to
    // Cells(2, 13).
    const int col = source.Row();
    if (col != 1 && col != 2)
        return;
    QList<double> values;
    for (int i = 0; i < 12; ++i)
        values << ParseFloat(source.Cells(col, i + 2));
    TfrmQueryYearChart chart;
    chart.setWindowTitle(title);
    chart.ChartTitle = title;
    chart.SetMonths(values);
    ExecModal(chart);
}
