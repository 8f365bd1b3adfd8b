#pragma once
// TfrmQueryWarePricepopple (商品进价波动表 / 商品售价波动表): per goods and partner the last seven
// purchase or sale prices with their lowest, highest and average; 图形 draws the seven prices of
// the current row as a line in place of the grid.
#include "forms/BaseQueryForm.h"

#include <QtCore/QList>
#include <QtGui/QColor>
#include <QtWidgets/QWidget>

// The line chart of one row: a title and the points in order, each with its label and colour.
class TPriceWaveChart : public QWidget {
    Q_OBJECT
public:
    explicit TPriceWaveChart(QWidget* parent = nullptr);

    struct Point {
        QString label;
        double value = 0;
        QColor color;
    };
    QString Title = QStringLiteral("商品价格波动表");
    QColor SeriesColor = Qt::red;
    QList<Point> Points;

protected:
    void paintEvent(QPaintEvent*) override;
};

class TfrmQueryWarePricepopple : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmQueryWarePricepopple(QWidget* parent = nullptr);

    QChar Kind = QLatin1Char('B'); // 'B' purchase, 'S' sale prices
    QString WarePattern = QStringLiteral("%"), ClientPattern = QStringLiteral("%");
    TPriceWaveChart* Main_Chart;

    void SetupQueryGrid() override;
    void RefreshMessage() override;
    // The patterns of the chosen IDs: "%" for none, else the ID followed by "%".
    void SetPatterns(const QString& goodsId, const QString& partnerId);
    void Load();
    void tbQueryClick();
    void tbGraphClick();
    void BuildChart();
};

TfrmQueryWarePricepopple* ShowWarePriceWave(int rightNo, QChar kind, const QString& focusGoodsId);
