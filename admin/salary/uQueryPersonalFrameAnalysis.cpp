// 人员结构分析: the table of education levels and its pie chart, both filled from 1286.
#include "admin/salary/uQueryPersonalFrameAnalysis.h"

#include "admin/salary/SalaryCalls.h"
#include "controls/grid/StringExGrid.h"
#include "core/server/ClientDataSet.h"
#include "core/util/NumberUtils.h"

#include <QtCore/QPointer>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLayout>
#include <QtWidgets/QToolBar>
#include <cmath>
#include <exception>

// One pie series without legend or axes; each slice is marked with its label and its share.
class TPieChart : public QWidget {
public:
    explicit TPieChart(QWidget* parent) : QWidget(parent) {}
    QString Title;
    QStringList Labels;
    // Runs parallel to Labels: Add appends to both and Clear empties both, so index i is one slice
    // in either list.
    QList<double> Values;
    void Clear()
    {
        Labels.clear();
        Values.clear();
        update();
    }
    void Add(const QString& label, double value)
    {
        Labels << label;
        Values << value;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(rect(), Qt::white);
        const QRect titleRect(0, 4, width(), 24);
        p.drawText(titleRect, Qt::AlignCenter, Title);
        double total = 0;
        // Negative values count as 0 here and in the spans, so the slices add up to a full circle.
        // With nothing above 0 the title alone is drawn, which also avoids dividing by 0.
        for (double v : Values)
            total += qMax(0.0, v);
        if (total <= 0)
            return;
        // Keeps 160 pixels free for the marks around the pie, with a floor of 10 for tiny windows.
        // At 600 x 440 this gives min(600, 400) - 160 = 240.
        const int side = qMax(10, qMin(width(), height() - 40) - 160);
        const QRectF pie(width() / 2.0 - side / 2.0, 32 + (height() - 32 - side) / 2.0, side, side);
        // Qt counts angles counter-clockwise from three o'clock, so 90 starts the first slice at
        // the top.
        double start = 90;
        for (int i = 0; i < Values.size(); ++i) {
            // Values 3 and 1 give spans of 270 and 90 degrees; the second slice starts at 90 + 270
            // = 360.
            const double span = 360.0 * qMax(0.0, Values[i]) / total;
            // Steps of 67 degrees in hue keep neighbouring slices apart; the remainder brings the
            // hue back into range, so slice 6 gets 402 - 360 = 42.
            p.setBrush(QColor::fromHsv((i * 67) % 360, 150, 235));
            p.setPen(Qt::gray);
            // drawPie takes sixteenths of a degree.
            p.drawPie(pie, int(start * 16), int(span * 16));
            const double mid = (start + span / 2) * M_PI / 180;
            // The mark sits on the slice's middle angle, just outside the rim. The sine is
            // subtracted because y grows downwards on screen while the angle runs
            // counter-clockwise.
            const QPointF at(pie.center().x() + std::cos(mid) * (side / 2.0 + 24), pie.center().y() - std::sin(mid) * (side / 2.0 + 16));
            const QString mark = Labels.value(i) + QLatin1Char(' ') + QString::number(100.0 * Values[i] / total, 'f', 2) + QLatin1Char('%');
            p.setPen(Qt::black);
            p.drawText(QRectF(at.x() - 80, at.y() - 10, 160, 20), Qt::AlignCenter, mark);
            start += span;
        }
    }
};

TfrmQueryPersonalFrameAnalysis::TfrmQueryPersonalFrameAnalysis(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    setObjectName(QStringLiteral("frmQueryPersonalFrameAnalysis"));
    setAttribute(Qt::WA_DeleteOnClose);
    FormStyle = fsMDIChild;
    QueryOptions = 0;
    QueryTitle = QStringLiteral("人员结构分析");
    setWindowTitle(QueryTitle);
    lblCaption->setText(QueryTitle);
    MainGrid->SetupGridCols(4, {QStringLiteral("Col0"), QStringLiteral("Col1"), QStringLiteral("Col2"), QStringLiteral("Col3")},
                            {QStringLiteral("序号"), QStringLiteral("学历名称"), QStringLiteral("人数"), QStringLiteral("所占比例")},
                            {50, 160, 80, 100}, {}, {}, {}, {});
    MainGrid->SetOptions(MainGrid->Options() + goRowSelect);
    // A header and 17 lines, blank until data arrive; LoadData keeps the same minimum, so a short
    // result does not shrink the table.
    MainGrid->SetRowCount(18);
    // Shares the grid's parent and layout, so whichever of the two is visible takes the space. It
    // starts hidden, and tbGraphClick swaps them.
    DBChartAnalysis = new TPieChart(MainGrid->parentWidget());
    DBChartAnalysis->setObjectName(QStringLiteral("DBChartAnalysis"));
    DBChartAnalysis->Title = QStringLiteral("人员结构分析");
    if (QLayout* l = MainGrid->parentWidget()->layout())
        l->addWidget(DBChartAnalysis);
    DBChartAnalysis->hide();
    tbGraph = ToolItem(QStringLiteral("tbGraph"));
    // The button names the view a click leads to, not the one on screen.
    tbGraph->setText(QStringLiteral("图形"));
    for (QAction* a : {tbGraph, ToolItem(QStringLiteral("tbRefresh")), ToolItem(QStringLiteral("tbExit")), ToolItem(QStringLiteral("tbPrint"))})
        if (a)
            a->setVisible(true);
    // Removes whatever already ties the button to this window; otherwise one click would run that
    // handler as well as tbGraphClick.
    disconnect(tbGraph, &QAction::triggered, this, nullptr);
    connect(tbGraph, &QAction::triggered, this, &TfrmQueryPersonalFrameAnalysis::tbGraphClick);
    // The analysis is always the login company's: a company chosen here closes the window.
    connect(cbxCompany, &QComboBox::activated, this, &QWidget::close);
}

// Fills table and chart in one pass, so both hold the same levels in the same order. On a failed
// request it returns before either of them is cleared.
bool TfrmQueryPersonalFrameAnalysis::LoadData()
{
    ShowQueryData();
    TClientDataSet rows;
    if (SrvStaffByEducation(rows) < 0 || !rows.Active())
        return false;
    MainGrid->ClearAllRows();
    MainGrid->SetRowCount(qMax(18, rows.RecordCount() + 1));
    DBChartAnalysis->Clear();
    int r = 0;
    for (rows.First(); !rows.Eof(); rows.Next()) {
        const QString learning = FieldText(rows, "Learning");
        const double count = rows.FieldByName(QStringLiteral("PersonCount")).AsFloat();
        ++r;
        MainGrid->SetCells(0, r, QString::number(r));
        MainGrid->SetCells(1, r, learning);
        MainGrid->SetCells(2, r, FieldText(rows, "PersonCount"));
        // The table shows the share the server computed, whereas the chart works out its own from
        // the counts, so rounding may differ between the two.
        MainGrid->SetCells(3, r, RoundByKindText(3, rows.FieldByName(QStringLiteral("PersonScale")).AsFloat()));
        DBChartAnalysis->Add(learning, count);
    }
    return true;
}

void TfrmQueryPersonalFrameAnalysis::tbGraphClick()
{
    // The grid's visibility is the only record of the current view. isVisible is also false while
    // the window itself is not shown, so a call at that stage selects the table.
    const bool toChart = MainGrid->isVisible();
    MainGrid->setVisible(!toChart);
    DBChartAnalysis->setVisible(toChart);
    tbGraph->setText(toChart ? QStringLiteral("表格") : QStringLiteral("图形"));
}

void TfrmQueryPersonalFrameAnalysis::RefreshMessage()
{
    // Emptied before the request, so that a failed refresh does not leave the old counts in the
    // table.
    MainGrid->ClearAllRows();
    LoadData();
}

QStringList TfrmQueryPersonalFrameAnalysis::SliceLabels() const { return DBChartAnalysis->Labels; }
QList<double> TfrmQueryPersonalFrameAnalysis::SliceValues() const { return DBChartAnalysis->Values; }

bool ShowPersonnelStructure(int rightNo, const QString& filterValue)
{
    try {
        // Closing deletes the window, and processEvents below can let that happen before the data
        // are loaded; hence the QPointer and the test after it.
        QPointer<TfrmQueryPersonalFrameAnalysis> w = new TfrmQueryPersonalFrameAnalysis;
        w->RightNo = rightNo;
        w->FilterValue = filterValue;
        w->MainGrid->LoadColCustom();
        QApplication::processEvents();
        if (!w)
            return true;
        w->LoadData();
        w->ShowForm();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}
