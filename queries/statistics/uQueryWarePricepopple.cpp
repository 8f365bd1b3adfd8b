/*
 * Shows the recent purchase or sale prices of goods per trading partner, as a grid or as a line
 * chart of the selected row. ShowWarePriceWave sets the kind, builds the columns and turns the
 * chosen goods and partner into patterns, which Load sends to the server. Load links the returned
 * rows to the grid through a cell source and then closes the data set, so the chart takes its
 * figures from the grid's cells. Grid and chart share one place in the form, and tbGraphClick
 * shows one or the other.
 */
#include "queries/statistics/uQueryWarePricepopple.h"

#include "forms/QueryCellSource.h"

#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "forms/QueryCellSource.h"
#include "forms/gridutil/GridFunctions.h"
#include "core/login/LoginContext.h"
#include "core/login/Rights.h"
#include "core/server/ClientDataSet.h"
#include "core/util/NumberUtils.h"
#include "core/util/TextUtils.h"
#include "queries/statistics/ChartAxis.h"
#include "queries/statistics/SalesReportsCommon.h"
#include "queries/statistics/uFilterInPriceSelect.h"
#include "queries/stock/StockReportCommon.h"

#include <QtCore/QPointer>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLayout>
#include <QtWidgets/QSplitter>

#include <algorithm>

namespace {
constexpr int kSrvWarePriceWave = 1200;
constexpr int kWaveCols = 18;
// The position in this table is the design column of the grid. Column 0 has no field, because Load
// writes the row number itself; 8 to 14 are the seven prices and 15 to 17 the minimum, maximum and
// average. It must keep step with the captions in SetupQueryGrid.
const char* const kWaveFields[kWaveCols] = {nullptr, "PCode", "WareInfoName", "Standard", "WareType", "BCode", "ClientName", "Telephone",
                                            "P1", "P2", "P3", "P4", "P5", "P6", "P7", "PMin", "PMax", "PAvg"};
} // namespace

// Draws whatever Points and Title hold at the time of painting; BuildChart fills both and then
// calls update. The white palette takes effect through the automatic background fill.
TPriceWaveChart::TPriceWaveChart(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Main_Chart"));
    setAutoFillBackground(true);
    setPalette(QPalette(Qt::white));
}

void TPriceWaveChart::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRect all = rect().adjusted(10, 10, -10, -10);
    p.drawText(all, Qt::AlignHCenter | Qt::AlignTop, Title);
    // With no points the title is still drawn, and the range search below can rely on a first
    // point.
    if (Points.isEmpty())
        return;
    double lo = Points.first().value, hi = lo;
    for (const Point& pt : Points) {
        lo = std::min(lo, pt.value);
        hi = std::max(hi, pt.value);
    }
    // The left margin follows the width of the axis labels for this value range, so the range must
    // be known before the plot area is. The strips above and below leave room for the title and
    // the point labels.
    const QRect area = all.adjusted(ChartAxisLabelWidth(p, lo, hi), 30, -10, -30);
    // A widget squeezed too small gets no axis or line, which avoids scaling into an empty or
    // negative area.
    if (area.width() < 10 || area.height() < 10)
        return;
    const TChartAxis axis = ChartAxis(lo, hi, area);
    axis.Draw(p);
    p.drawLine(area.bottomLeft(), area.bottomRight());
    // The first point lies on the left edge and the last on the right: seven points across 600
    // pixels stand 100 apart. A single point uses step 0, which also avoids dividing by zero.
    const double step = Points.size() > 1 ? double(area.width()) / (Points.size() - 1) : 0;
    QPainterPath line;
    for (int i = 0; i < Points.size(); ++i) {
        const QPointF at(area.left() + step * i, axis.Y(Points[i].value));
        i == 0 ? line.moveTo(at) : line.lineTo(at);
        // A point's own colour applies to its label; an invalid colour means the common series
        // colour.
        p.setPen(Points[i].color.isValid() ? Points[i].color : SeriesColor);
        p.drawText(QRectF(at.x() - 40, area.bottom() + 4, 80, 18), Qt::AlignHCenter, Points[i].label);
    }
    // The pen is set anew since the loop leaves it in the colour of the last label. Drawing the
    // path last also puts the line over the axis.
    p.setPen(QPen(SeriesColor, 2));
    p.drawPath(line);
}

TfrmQueryWarePricepopple::TfrmQueryWarePricepopple(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    setObjectName(QStringLiteral("frmQueryWarePricepopple"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("商品价格波动表"));
    QueryOptions = 0;
    UseToolItems(*this, {{"tbQuery", "查询条件", [this] { tbQueryClick(); }},
                         {"tbGraph", "图形", [this] { tbGraphClick(); }},
                         {"tbRefresh", nullptr, [this] { PostRefresh(); }},
                         {"tbExit", "退出", [this] { close(); }}});
    // The chart shares the grid's place and is shown in its stead.
    Main_Chart = new TPriceWaveChart(MainGrid->parentWidget());
    // The grid's parent may be a splitter or a plain widget with a layout, and the chart has to
    // join whichever it is to take up the space the hidden grid gives back.
    if (auto* split = qobject_cast<QSplitter*>(MainGrid->parentWidget()))
        split->addWidget(Main_Chart);
    else if (QLayout* l = MainGrid->parentWidget()->layout())
        l->addWidget(Main_Chart);
    Main_Chart->hide();
    LoadCompanySelector(QString());
    // Connected once the company list is filled, so that filling it does not trigger a refresh.
    connect(cbxCompany, &QComboBox::currentIndexChanged, this, [this] { PostRefresh(); });
}

// Kind must be set before this runs, as it chooses between purchase and sale wording in the title
// and the headings. The column positions are the same for both.
void TfrmQueryWarePricepopple::SetupQueryGrid()
{
    TfrmBaseQueryForm::SetupQueryGrid();
    const bool buy = Kind == QLatin1Char('B');
    const QString caption = buy ? QStringLiteral("商品进价波动表") : QStringLiteral("商品售价波动表");
    setWindowTitle(caption);
    lblCaption->setText(caption);
    const QString group = buy ? QStringLiteral("进货价格|") : QStringLiteral("售货价格|");
    const QString last = buy ? QStringLiteral("最近进价") : QStringLiteral("最近售价");
    QStringList caps{QStringLiteral("行号"), QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("商品规格"),
                     QStringLiteral("商品型号"), QStringLiteral("单位编号"), buy ? QStringLiteral("进货单位") : QStringLiteral("购货单位"),
                     QStringLiteral("单位电话")};
    // These seven captions take columns 8 to 14, matching P1 to P7: number 1 stands in column 8
    // and number 7 in column 14.
    for (int i = 1; i <= 7; ++i)
        caps << group + last + QString::number(i);
    caps << group + (buy ? QStringLiteral("最低进价") : QStringLiteral("最低售价")) << group + (buy ? QStringLiteral("最高进价") : QStringLiteral("最高售价"))
         << group + (buy ? QStringLiteral("平均进价") : QStringLiteral("平均售价"));
    QStringList names;
    for (int i = 0; i < kWaveCols; ++i)
        names << QStringLiteral("C%1").arg(i);
    MainGrid->SetupGridCols(kWaveCols, names, caps, {}, {}, {}, {}, {});
    MainGrid->SetHeaderHeight(36);
    for (int c = 8; c < kWaveCols; ++c)
        MainGrid->GridCol(c)->SetDataTypePro(dpPrice);
    // The link grid runs parallel to the main grid, row for row, and holds the goods and partner
    // ids that the visible columns do not show.
    if (TStringExGrid* link = MainGrid->LinkGrid()) {
        link->SetColCount(3);
        link->SetCells(1, 0, QStringLiteral("商品ID"));
        link->SetCells(2, 0, QStringLiteral("单位ID"));
    }
}

// A given id becomes a prefix pattern, so 00003 turns into 00003% and also covers longer ids that
// begin with it. A blank id becomes a bare %, which sets no restriction.
void TfrmQueryWarePricepopple::SetPatterns(const QString& goodsId, const QString& partnerId)
{
    WarePattern = IsBlank(goodsId) ? QStringLiteral("%") : goodsId.trimmed() + QLatin1Char('%');
    ClientPattern = IsBlank(partnerId) ? QStringLiteral("%") : partnerId.trimmed() + QLatin1Char('%');
}

void TfrmQueryWarePricepopple::Load()
{
    FilterDataSet = &QueryDataSet;
    TStockWaitCursor wait;
    const int r = PullReportRows(kSrvWarePriceWave, {GetUserID(), GetSelectedCompanyID(), QString(Kind), WarePattern, ClientPattern, 0},
                                 QueryDataSet);
    // Negative results end the load before the grid is touched, so it keeps what it showed. The
    // code -9999 is passed over without the message that nothing was found.
    if (r < 0) {
        if (r != -9999) {
            QString answer;
            ShowMessageForm(QStringLiteral("提示信息"), QStringLiteral("没有找到符合条件的记录！"), QStringLiteral("myok"), answer);
        }
        return;
    }
    // The focus goods alone, whatever the dialog chose.
    TfrmBaseQueryForm::ShowQueryData();
    MainGrid->BeginUpdate();
    MainGrid->ClearAllRows();
    TStringExGrid* link = MainGrid->LinkGrid();
    int n = 0;
    if (QueryDataSet.Active()) {
        // The cells are made from the rows when first read (shown, exported, charted): ten
        // thousand pairs fill at once, the texts as the fields give them.
        auto source = std::make_shared<TFieldTextCellSource>();
        source->rows = QueryDataSet.Rows();
        // Old links are cut first; a column whose field is absent from the new rows then stays
        // unlinked instead of pointing into the former source.
        for (int c = 0; c < MainGrid->ColCount(); ++c)
            MainGrid->SetColumnSource(c, -1);
        for (int c = 1; c < kWaveCols; ++c)
            if (const TField* f = QueryDataSet.FindField(QLatin1String(kWaveFields[c])); f && MainGrid->GetColByColIndex(c) >= 0)
                MainGrid->SetColumnSource(MainGrid->GetColByColIndex(c), source->AddField(f->Index()));
        MainGrid->SetCellSource(source);
        if (link) {
            for (int c = 0; c < link->ColCount(); ++c)
                link->SetColumnSource(c, -1);
            const TField* ware = QueryDataSet.FindField(QStringLiteral("WareId"));
            const TField* partner = QueryDataSet.FindField(QStringLiteral("ClientID"));
            if (ware && link->ColCount() > 1)
                link->SetColumnSource(1, source->AddField(ware->Index()));
            if (partner && link->ColCount() > 2)
                link->SetColumnSource(2, source->AddField(partner->Index()));
            // Both grids read from the same source object, so the ids and the visible texts come
            // from the same loaded rows.
            link->SetCellSource(source);
        }
        MainGrid->SetRowCount(MaxInteger(28, QueryDataSet.RecordCount() + 1));
        std::vector<int> records;
        records.reserve(size_t(QueryDataSet.RecordCount()));
        // The walk collects the loaded row number of every record the data set offers, in its
        // current order. Both grids receive this same list, which keeps row r of one matched to
        // row r of the other.
        for (QueryDataSet.First(); !QueryDataSet.Eof(); QueryDataSet.Next())
            records.push_back(QueryDataSet.CurrentRow());
        MainGrid->SetRowRecords(1, records);
        if (link)
            link->SetRowRecords(1, records);
        // The row numbers are real cell texts, unlike the linked columns. tbGraphClick relies on
        // them to tell a filled row from a blank one.
        for (n = 1; n <= int(records.size()); ++n)
            MainGrid->SetGridCell(0, n, QString::number(n));
        // The loop leaves n one too high, 4 after three records, while the row count below needs
        // the number of records.
        n = int(records.size());
        // The source took the rows from the data set beforehand, so the grids can go on making
        // cells after the close.
        QueryDataSet.Close();
    }
    // One heading row plus the records, filled up to 28 rows; without an active data set n is 0
    // and the grid shows 28 rows.
    MainGrid->SetRowCount(MaxInteger(28, n + 1));
    // Without this right the price columns, from the first recent price to the average, are masked
    // from row 1 on, which leaves the headings readable. This happens before EndUpdate, within the
    // same update as the filling.
    if (!CheckRight(529, 1, false))
        for (int c = 8; c < kWaveCols; ++c)
            ycb::MaskGridColumn(*MainGrid, c, 1);
    MainGrid->EndUpdate();
}

void TfrmQueryWarePricepopple::RefreshMessage() { Load(); }

void TfrmQueryWarePricepopple::tbQueryClick()
{
    QString goods, partner;
    // Cancelling keeps the former patterns and the rows on show.
    if (!SelectPriceWaveCondition(Kind, goods, partner))
        return;
    SetPatterns(goods, partner);
    Load();
}

void TfrmQueryWarePricepopple::tbGraphClick()
{
    QAction* graph = ToolItem(QStringLiteral("tbGraph"));
    const int row = MainGrid->Row();
    // Row 0 is the heading, and the rows that pad the grid to 28 carry no number; neither has
    // prices to draw.
    if (row < 1 || IsBlank(MainGrid->GetGridCell(0, row))) {
        graph->setEnabled(false);
        return;
    }
    // The button's caption is the state: 图形 means the grid is showing and a click opens the chart,
    // 表格 means the reverse. A changed caption must be changed here too.
    if (!graph->text().contains(QStringLiteral("图形"))) {
        Main_Chart->hide();
        MainGrid->show();
        ToolItem(QStringLiteral("tbQuery"))->setEnabled(true);
        graph->setText(QStringLiteral("图形"));
        return;
    }
    MainGrid->hide();
    Main_Chart->show();
    BuildChart();
    // The query command is off while the chart is shown, since a new condition would replace the
    // rows behind it; returning to the grid turns it on again.
    ToolItem(QStringLiteral("tbQuery"))->setEnabled(false);
    graph->setText(QStringLiteral("表格"));
}

// Works on the grid's current row, which tbGraphClick has checked beforehand. The title joins the
// goods name from column 2 and the model from column 4.
void TfrmQueryWarePricepopple::BuildChart()
{
    const int row = MainGrid->Row();
    Main_Chart->Points.clear();
    Main_Chart->Title = QStringLiteral("【") + MainGrid->GetGridCell(2, row) + QStringLiteral("】-【") + MainGrid->GetGridCell(4, row)
                        + QStringLiteral("】");
    const QString last = Kind == QLatin1Char('B') ? QStringLiteral("最近进价") : QStringLiteral("最近售价");
    // Counting down puts price 7 at the left and price 1 at the right: i = 7 reads column 14 and i
    // = 1 reads column 8. The label of the leftmost point is red, and the others pass an invalid
    // colour to get the series colour.
    for (int i = 7; i >= 1; --i)
        Main_Chart->Points.append({last + QString::number(i), ParseFloat(MainGrid->GetGridCell(7 + i, row)),
                                   i == 7 ? QColor(Qt::red) : QColor()});
    Main_Chart->update();
}

TfrmQueryWarePricepopple* ShowWarePriceWave(int rightNo, QChar kind, const QString& focusGoodsId)
{
    QPointer<TfrmQueryWarePricepopple> w = new TfrmQueryWarePricepopple;
    w->RightNo = rightNo;
    // Any kind other than 'S' is treated as 'B', so the rest of the form has two cases to deal
    // with.
    w->Kind = kind == QLatin1Char('S') ? kind : QLatin1Char('B');
    w->FilterValue = focusGoodsId;
    w->FilterField = QStringLiteral("WareID");
    w->SetupQueryGrid();
    // The layout is restored before the first Load, because Load links fields to column positions.
    w->MainGrid->LoadColCustom(QString());
    QString goods, partner;
    if (!SelectPriceWaveCondition(w->Kind, goods, partner)) {
        // Closing also deletes the form, as it is set to delete on close, so the caller gets null
        // and not a pointer to it.
        w->close();
        return nullptr;
    }
    w->SetPatterns(goods, partner);
    // Pending repaints are handled before the load, while clicks and keys wait. The form could
    // still be destroyed meanwhile, hence the guarded pointer and the test.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (!w)
        return nullptr;
    // Load reports no result, so the form opens even when nothing was found, and the user can then
    // choose another condition.
    w->Load();
    w->ShowForm();
    return w;
}
