// The report charts as they are painted: the value axis carries round values over the range of
// the figures, the bars their values, the months and prices their labels.
#include "queries/statistics/uQueryWarePricepopple.h"
#include "queries/statistics/uQueryYearChart.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// A paint device that keeps the texts drawn on it.
class TextEngine : public QPaintEngine {
public:
    TextEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawRects(const QRect*, int) override {}
    void drawRects(const QRectF*, int) override {}
    void drawLines(const QLine*, int) override {}
    void drawLines(const QLineF*, int) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
    void drawTextItem(const QPointF&, const QTextItem& item) override { Texts << item.text().trimmed(); }
    Type type() const override { return QPaintEngine::User; }
    QStringList Texts;
};

class TextDevice : public QPaintDevice {
public:
    QPaintEngine* paintEngine() const override { return &m_engine; }
    QStringList texts() const { return m_engine.Texts; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: return 800;
        case PdmHeight: return 500;
        case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 96;
        case PdmDepth: return 32;
        case PdmNumColors: return 1 << 24;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        default: return 0;
        }
    }

private:
    mutable TextEngine m_engine;
};

QStringList painted(QWidget& w)
{
    w.resize(800, 500);
    TextDevice device;
    w.render(&device);
    return device.texts();
}

} // namespace

TEST(ReportCharts, TheValueAxisAndTheBarsCarryTheirValues)
{
    struct Case {
        const char* what;
        QList<double> values;
        QStringList axis; // marks the axis must carry: round values over the range, zero among them
        QStringList bars; // the value over each bar that is not 0
    };
    // The smallest step of 1, 2 or 5 times a power of ten that spans the range in five steps:
    // 0 to 2,500.5 by 1,000 (500 would need six), -40 to 20 by 20 (10 would need six).
    const Case cases[] = {
        {"a year of income", {0, 1200, 2500.5, 300, 0, 0, 0, 0, 0, 0, 0, 10},
         {"0", "1,000", "2,000", "3,000"}, {"1,200", "2,500.5", "300", "10"}},
        {"a loss in a month", {-40, 20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {"-40", "-20", "0", "20"}, {"-40", "20"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TfrmQueryYearChart chart;
        chart.ChartTitle = QStringLiteral("销售收入 年报 统计");
        chart.SetMonths(c.values);
        const QStringList texts = painted(*chart.Chart);
        // A text of Chinese and Latin letters is drawn a run of one script at a time.
        const QString all = texts.join(QString());
        EXPECT_TRUE(all.contains(QString(chart.ChartTitle).remove(u' ')));
        for (const QString& v : c.axis + c.bars)
            EXPECT_TRUE(texts.contains(v)) << v.toStdString() << " in " << texts.join(u' ').toStdString();
        for (int m = 1; m <= 12; ++m)
            EXPECT_TRUE(all.contains(QString::number(m) + QStringLiteral("月"))) << m;
    }
}

// The price line: its axis marks the prices' range in round steps (2.4 to 3.6 by 0.5).
TEST(ReportCharts, ThePriceLineHasItsValueAxis)
{
    TPriceWaveChart chart;
    for (double v : {2.4, 3.6, 3.0})
        chart.Points << TPriceWaveChart::Point{QStringLiteral("P%1").arg(chart.Points.size() + 1), v, {}};
    const QStringList texts = painted(chart);
    for (const char* v : {"2", "2.5", "3", "3.5", "4", "P1", "P3"})
        EXPECT_TRUE(texts.contains(QString::fromLatin1(v))) << v << " in " << texts.join(u' ').toStdString();
}
