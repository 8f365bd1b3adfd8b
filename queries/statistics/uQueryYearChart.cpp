#include "queries/statistics/uQueryYearChart.h"

#include "controls/grid/StringExGrid.h"
#include "forms/ModalHook.h"
#include "core/util/NumberUtils.h"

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
        double top = 0;
        for (double x : v)
            top = std::max(top, std::fabs(x));
        const QRect plot = area.adjusted(8, 28, -8, -24);
        const int base = plot.top() + plot.height() / 2;
        p.drawLine(plot.left(), base, plot.right(), base);
        if (v.isEmpty())
            return;
        const double w = double(plot.width()) / v.size();
        for (int i = 0; i < v.size(); ++i) {
            const int h = top > 0 ? int(std::fabs(v[i]) / top * (plot.height() / 2 - 4)) : 0;
            const QRect bar(int(plot.left() + i * w + 3), v[i] >= 0 ? base - h : base, int(w - 6), h);
            p.fillRect(bar, v[i] >= 0 ? m_owner->BarColor : QColor(255, 0, 0));
            p.drawText(QRect(int(plot.left() + i * w), plot.bottom() + 2, int(w), 20), Qt::AlignCenter, m_owner->Labels.value(i));
        }
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        draw(p, rect());
    }

private:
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
