#include "controls/grid/ExGrid.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/InplaceEdit.h"
#include "controls/grid/MoneyStyle.h"
#include "controls/grid/NumberText.h"

#include <QApplication>
#include <QCursor>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWheelEvent>
#include <cmath>

namespace {
const QColor kGrey = tcolor(0x808080);
constexpr int kSizingZone = 3;  // pixels either side of a line, as the 7-pixel zone

bool isTotalledType(TDataTypePro t)
{
    return t == dpInteger || t == dpDecimal || t == dpQuantity || t == dpCurrency;
}

QString upperCaption(const QString& caption)
{
    const int bar = caption.indexOf(QLatin1Char('|'));
    return bar < 0 ? QString() : caption.left(bar);
}

QList<TCustomExGrid*>& liveGrids()
{
    static QList<TCustomExGrid*> grids;
    return grids;
}

bool insideGrid(QObject* o)
{
    for (auto* w = qobject_cast<QWidget*>(o); w; w = w->parentWidget())
        if (qobject_cast<TCustomExGrid*>(w))
            return true;
    return false;
}

// A window's command (a click on a button, tool button or menu, or its shortcut) runs on what the
// grids show: the text still in a cell editor, or typed and confirmed but not yet stored, is put
// into its cell first, for every save, print and post alike.
class TEditCommitFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        const bool command = e->type() == QEvent::Shortcut ||
                             (e->type() == QEvent::MouseButtonPress && !insideGrid(o));
        if (command)
            CommitGridEdits();
        return false;
    }
};
} // namespace

void CommitGridEdits()
{
    QList<TCustomExGrid*> grids;
    for (TCustomExGrid* g : liveGrids())
        if (g->editPending_)
            grids.append(g);
    for (TCustomExGrid* g : grids) {
        if (!liveGrids().contains(g))
            continue;
        g->editPending_ = false;
        QCoreApplication::sendPostedEvents(g, QEvent::User + kMsgUpdateText);
        if (!liveGrids().contains(g))
            continue;
        if (g->EditorMode())
            g->UpdateText();
        if (g->OnEditCommitted && g->isVisible())
            g->OnEditCommitted(g);
    }
}

// ============================================================================ construction

TCustomExGrid::TCustomExGrid(QWidget* parent)
    : QAbstractScrollArea(parent),
      options_({goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect,
                goDrawFocusSelected, goColSizing, goColMoving, goEditing}),
      header_(std::make_unique<TGridHeaderControl>())
{
    const QPalette pal = palette();
    Color = pal.color(QPalette::Base);
    BKColor = tcolor(0xFFFFFF);
    LineColor = tcolor(0xC0C0C0);
    headerColor_ = pal.color(QPalette::Button);
    FixedColor = pal.color(QPalette::Button);
    EditFocusColor = tcolor(0xFFF2E6);
    ZebraColor = tcolor(0xECFFE8);
    FooterColor = tcolor(0xEEEED9);
    currencyStyle_ = std::make_unique<TMoneyStyle>(viewport());
    header_->SetFont(font());
    GridCols().OnItemChanged = [this](TGridCol* item) {
        if (!item || item->Caption().contains(QLatin1Char('|')))
            fitHeaderToCaptionLines();
        viewport()->update();
    };

    setFocusPolicy(Qt::StrongFocus);
    viewport()->setFocusProxy(this);
    viewport()->setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    resetTopLeft();
    for (int i = GridCols().Count(); i < colCount_; ++i) {
        TGridCol* c = GridCols().Add();
        c->ColName = QStringLiteral("GridCol%1").arg(i);
        c->Width = GetColWidths(i);
        c->DataType = ftString;
        c->SetDataWidth(6);
    }
    resize(colCount_ * defaultColWidth_, rowCount_ * defaultRowHeight_);
    liveGrids().append(this);
    static bool filtering = false;
    if (!filtering && qApp) {
        filtering = true;
        qApp->installEventFilter(new TEditCommitFilter(qApp));
    }
}

TCustomExGrid::~TCustomExGrid()
{
    liveGrids().removeAll(this);
    GridCols().OnItemChanged = nullptr;
}

TGridCols& TCustomExGrid::GridCols() const { return header_->Sections(); }

TGridCol* TCustomExGrid::GridCol(int position) const { return GridCols().GetItem(position); }

// ============================================================================ properties

void TCustomExGrid::SetColCount(int value)
{
    if (value == colCount_ && value == GridCols().Count())
        return;
    if (value < GridCols().Count()) {
        while (GridCols().Count() > qMax(value, 0))
            GridCols().Delete(GridCols().Count() - 1);
        value = qMax(value, 1);
        if (fixedCols_ > value - 1)
            fixedCols_ = value - 1;
        ChangeSize(value, rowCount_);
        viewport()->update();
        return;
    }
    value = qMax(value, 1);
    if (fixedCols_ > value - 1)
        fixedCols_ = value - 1;
    ChangeSize(value, rowCount_);
    // Missing column items: named by position, string type, laid out after the others.
    int left = 0;
    for (int i = 0; i < GridCols().Count(); ++i)
        left += GetColWidths(i) + (options_.has(goVertLine) ? 1 : 0);
    for (int i = GridCols().Count(); i < colCount_; ++i) {
        TGridCol* c = GridCols().Add();
        c->ColName = QStringLiteral("GridCol%1").arg(i);
        c->SetWidthAndAlignment(GetColWidths(i), taLeftJustify);
        c->DataType = ftString;
        c->SetDataWidth(6);
        c->LeftPos = left;
        left += c->Width + (options_.has(goVertLine) ? 1 : 0);
    }
    if (options_.has(goRowSelect))
        anchorCol_ = colCount_ - 1;
}

void TCustomExGrid::SetRowCount(int value)
{
    value = qMax(value, 1);
    if (fixedRows_ > value - 1)
        fixedRows_ = value - 1;
    ChangeSize(colCount_, value);
}

void TCustomExGrid::SetFixedRows(int value)
{
    if (value < 0)
        throw EInvalidGridOperation(gridtext::IndexOutOfRange);
    if (value >= rowCount_)
        throw EInvalidGridOperation(gridtext::FixedRowTooBig);
    if (value > 1)
        throw EInvalidGridOperation(gridtext::FixedRowsZeroOrOne);
    fixedRows_ = value;
    resetTopLeft();
}

void TCustomExGrid::SetFixedCols(int value)
{
    if (value < 0)
        throw EInvalidGridOperation(gridtext::IndexOutOfRange);
    if (value >= colCount_)
        throw EInvalidGridOperation(gridtext::FixedColTooBig);
    fixedCols_ = value;
    resetTopLeft();
}

void TCustomExGrid::resetTopLeft()
{
    leftCol_ = fixedCols_;
    topRow_ = fixedRows_;
    curCol_ = fixedCols_;
    curRow_ = fixedRows_;
    anchorCol_ = options_.has(goRowSelect) ? colCount_ - 1 : curCol_;
    anchorRow_ = curRow_;
    updateScrollRange();
    viewport()->update();
}

void TCustomExGrid::SetDefaultColWidth(int value)
{
    defaultColWidth_ = value;
    colWidths_.clear();
    ColWidthsChanged();
    viewport()->update();
}

void TCustomExGrid::SetDefaultRowHeight(int value)
{
    defaultRowHeight_ = value;
    rowHeights_.clear();
    RowHeightsChanged();
    viewport()->update();
}

void TCustomExGrid::SetGridLineWidth(int value)
{
    gridLineWidth_ = qMax(0, value);
    updateScrollRange();
    viewport()->update();
}

void TCustomExGrid::SetOptions(TGridOptions value)
{
    if (value == options_)
        return;
    if (value.has(goRowSelect))
        value -= goAlwaysShowEditor;
    if (value.has(goMoreRowSelect) && rowCount_ > fixedRows_)
        SetRowSelected(fixedRows_, true);
    options_ = value;
    if (options_.has(goAlwaysShowEditor))
        options_ -= goDrawFocusSelected;
    else
        options_ += goDrawFocusSelected;
    if (!editorMode_) {
        if (options_.has(goAlwaysShowEditor))
            ShowEditor();
        else
            HideEditor();
    }
    if (options_.has(goRowSelect))
        MoveCurrent(curCol_, curRow_, true, false);
    updateScrollRange();
    viewport()->update();
}

void TCustomExGrid::SetScrollBars(TScrollStyle value)
{
    scrollBars_ = value;
    setHorizontalScrollBarPolicy(value == ssBoth || value == ssHorizontal ? Qt::ScrollBarAsNeeded
                                                                          : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(value == ssBoth || value == ssVertical ? Qt::ScrollBarAsNeeded
                                                                      : Qt::ScrollBarAlwaysOff);
}

void TCustomExGrid::SetReadOnly(bool value)
{
    readOnly_ = value;
    if (value) {
        options_ -= goEditing;
        HideEdit();
    } else {
        options_ += goEditing;
    }
    viewport()->update();
}

void TCustomExGrid::SetCtl3DThickNess(int value)
{
    if (value > 3 || value < 0)
        return;
    ctl3D_ = value;
    viewport()->update();
}

void TCustomExGrid::SetHeaderHeight(int value)
{
    headerHeight_ = value;
    updateScrollRange();
    viewport()->update();
}

void TCustomExGrid::SetDrawFooter(bool value)
{
    drawFooter_ = value;
    updateScrollRange();
    viewport()->update();
}

void TCustomExGrid::SetFooterHeight(int value)
{
    footerHeight_ = value;
    updateScrollRange();
    viewport()->update();
}

void TCustomExGrid::SetHeaderColor(const QColor& c)
{
    headerColor_ = c;
    viewport()->update();
}

void TCustomExGrid::SetLineStyle(Qt::PenStyle s)
{
    lineStyle_ = s;
    viewport()->repaint();
}

void TCustomExGrid::setDecimal(int index, int value)
{
    decimals_[index] = value;
    TGridCols& c = GridCols();
    int* target[] = {&c.DefaultDecimal, &c.DecimalQTY, &c.DecimalPRI, &c.DecimalSUM, &c.DecimalDIS, &c.DecimalTAX};
    *target[index] = value;
}

void TCustomExGrid::SetDefaultDecimal(int v) { setDecimal(0, v); }
void TCustomExGrid::SetDecimalQTY(int v) { setDecimal(1, v); }
void TCustomExGrid::SetDecimalPRI(int v) { setDecimal(2, v); }
void TCustomExGrid::SetDecimalSUM(int v) { setDecimal(3, v); }
void TCustomExGrid::SetDecimalDIS(int v) { setDecimal(4, v); }
void TCustomExGrid::SetDecimalTAX(int v) { setDecimal(5, v); }

// ============================================================================ sizes

int TCustomExGrid::GetColWidths(int col) const
{
    if (colWidths_.empty() || col < 0 || col >= int(colWidths_.size()))
        return defaultColWidth_;
    return colWidths_[size_t(col)];
}

void TCustomExGrid::SetColWidths(int col, int width)
{
    if (col < 0 || col >= colCount_)
        throw EInvalidGridOperation(gridtext::IndexOutOfRange);
    if (colWidths_.empty()) {
        if (width == defaultColWidth_)
            return;
        colWidths_.assign(size_t(colCount_), defaultColWidth_);
    }
    if (colWidths_[size_t(col)] == width)
        return;
    colWidths_[size_t(col)] = width;
    if (col < GridCols().Count())
        GridCol(col)->Width = width;
    ColWidthsChanged();
    viewport()->update();
}

int TCustomExGrid::GetRowHeights(int row) const
{
    if (rowHeights_.empty() || row < 0 || row >= int(rowHeights_.size()))
        return defaultRowHeight_;
    return rowHeights_[size_t(row)];
}

void TCustomExGrid::SetRowHeights(int row, int height)
{
    if (row < 0 || row >= rowCount_)
        throw EInvalidGridOperation(gridtext::IndexOutOfRange);
    if (rowHeights_.empty()) {
        if (height == defaultRowHeight_)
            return;
        rowHeights_.assign(size_t(rowCount_), defaultRowHeight_);
    }
    rowHeights_[size_t(row)] = height;
    RowHeightsChanged();
    viewport()->update();
}

void TCustomExGrid::ChangeSize(int newColCount, int newRowCount)
{
    const int oldCols = colCount_, oldRows = rowCount_;
    try {
        if (qint64(newColCount) > 134217725 || qint64(newRowCount) > 134217725)
            throw EInvalidGridOperation(gridtext::GridTooLarge);
        colCount_ = newColCount;
        rowCount_ = newRowCount;
        if (!colWidths_.empty())
            colWidths_.resize(size_t(newColCount), defaultColWidth_);
        if (!rowHeights_.empty())
            rowHeights_.resize(size_t(newRowCount), defaultRowHeight_);
        auto clampCell = [&](int& c, int& r) {
            c = qBound(qMin(fixedCols_, colCount_ - 1), c, colCount_ - 1);
            r = qBound(qMin(fixedRows_, rowCount_ - 1), r, rowCount_ - 1);
        };
        clampCell(curCol_, curRow_);
        clampCell(anchorCol_, anchorRow_);
        if (options_.has(goRowSelect))
            anchorCol_ = colCount_ - 1;
        if (editCol_ >= colCount_ || editRow_ >= rowCount_) {
            editCol_ = -1;
            editRow_ = -1;
            if (editor_)
                editor_->Hide();
        }
        leftCol_ = qBound(fixedCols_, leftCol_, qMax(fixedCols_, colCount_ - 1));
        topRow_ = qBound(fixedRows_, topRow_, qMax(fixedRows_, maxTopRow()));
        updateScrollRange();
        viewport()->update();
        SizeChanged(oldCols, oldRows);
    } catch (...) {
        colCount_ = oldCols;
        rowCount_ = oldRows;
        throw;
    }
}

int TCustomExGrid::colExtent(int col) const
{
    const int w = GetColWidths(col);
    if (w < 0)
        return 0;
    return w + (options_.has(goVertLine) ? gridLineWidth_ : 0);
}

int TCustomExGrid::rowExtent(int row) const
{
    const int h = (row == 0 && fixedRows_ == 1) ? headerHeight_ : GetRowHeights(row);
    if (h < 0)
        return 0;
    return h + (options_.has(goHorzLine) ? gridLineWidth_ : 0);
}

int TCustomExGrid::fixedWidth() const
{
    int w = 0;
    for (int c = 0; c < fixedCols_; ++c)
        w += colExtent(c);
    return w;
}

int TCustomExGrid::fixedHeight() const
{
    int h = 0;
    for (int r = 0; r < fixedRows_; ++r)
        h += rowExtent(r);
    return h;
}

int TCustomExGrid::cellAreaHeight() const
{
    return viewport()->height() - (drawFooter_ ? footerHeight_ : 0);
}

int TCustomExGrid::colX(int col) const
{
    if (col < fixedCols_) {
        int x = 0;
        for (int c = 0; c < col; ++c)
            x += colExtent(c);
        return x;
    }
    if (col < leftCol_)
        return -1;
    int x = fixedWidth();
    for (int c = leftCol_; c < col; ++c)
        x += colExtent(c);
    return x;
}

int TCustomExGrid::rowY(int row) const
{
    if (row < fixedRows_) {
        int y = 0;
        for (int r = 0; r < row; ++r)
            y += rowExtent(r);
        return y;
    }
    if (row < topRow_)
        return -1;
    int y = fixedHeight();
    const int limit = cellAreaHeight();
    for (int r = topRow_; r < row; ++r) {
        y += rowExtent(r);
        if (y > limit)
            return y;  // beyond the visible area; callers test against the limit
    }
    return y;
}

QRect TCustomExGrid::CellRect(int col, int row) const
{
    if (col < 0 || col >= colCount_ || row < 0 || row >= rowCount_)
        return QRect();
    const int x = colX(col), y = rowY(row);
    if (x < 0 || y < 0 || x >= viewport()->width() || y >= cellAreaHeight())
        return QRect();
    const int w = GetColWidths(col);
    const int h = (row == 0 && fixedRows_ == 1) ? headerHeight_ : GetRowHeights(row);
    if (w <= 0 || h <= 0)
        return QRect();
    return QRect(x, y, w, h);
}

int TCustomExGrid::maxTopRow() const
{
    const int avail = cellAreaHeight() - fixedHeight();
    int r = rowCount_ - 1;
    if (r < fixedRows_)
        return fixedRows_;
    int sum = rowExtent(r);
    while (r > fixedRows_ && sum + rowExtent(r - 1) <= avail) {
        --r;
        sum += rowExtent(r);
    }
    return qMax(fixedRows_, r);
}

int TCustomExGrid::maxLeftCol() const
{
    const int avail = viewport()->width() - fixedWidth();
    int c = colCount_ - 1;
    if (c < fixedCols_)
        return fixedCols_;
    int sum = colExtent(c);
    while (c > fixedCols_ && sum + colExtent(c - 1) <= avail) {
        --c;
        sum += colExtent(c);
    }
    return qMax(fixedCols_, c);
}

int TCustomExGrid::lastFullRow() const
{
    int y = fixedHeight();
    int r = topRow_;
    const int limit = cellAreaHeight();
    while (r < rowCount_ && y + rowExtent(r) <= limit) {
        y += rowExtent(r);
        ++r;
    }
    return qMax(topRow_, r - 1);
}

int TCustomExGrid::lastFullCol() const
{
    int x = fixedWidth();
    int c = leftCol_;
    const int limit = viewport()->width();
    while (c < colCount_ && x + colExtent(c) <= limit) {
        x += colExtent(c);
        ++c;
    }
    return qMax(leftCol_, c - 1);
}

int TCustomExGrid::VisibleColCount() const { return qMax(1, lastFullCol() - leftCol_ + 1); }
int TCustomExGrid::VisibleRowCount() const { return qMax(1, lastFullRow() - topRow_ + 1); }

void TCustomExGrid::updateScrollRange()
{
    if (inScroll_)
        return;
    inScroll_ = true;
    QScrollBar* v = verticalScrollBar();
    v->setRange(0, qMax(0, maxTopRow() - fixedRows_));
    v->setPageStep(VisibleRowCount());
    v->setValue(topRow_ - fixedRows_);
    QScrollBar* h = horizontalScrollBar();
    h->setRange(0, qMax(0, maxLeftCol() - fixedCols_));
    h->setPageStep(VisibleColCount());
    h->setValue(leftCol_ - fixedCols_);
    inScroll_ = false;
}

void TCustomExGrid::scrollContentsBy(int, int)
{
    if (inScroll_)
        return;
    const int left = fixedCols_ + horizontalScrollBar()->value();
    const int top = fixedRows_ + verticalScrollBar()->value();
    scrollByMouse_ = true;
    MoveTopLeft(left, top);
}

QPoint TCustomExGrid::MouseCoord(int x, int y) const
{
    int col = -1, row = -1;
    if (x >= 0 && x < viewport()->width()) {
        int cx = 0;
        for (int c = 0; c < colCount_; ++c) {
            if (c == fixedCols_)
                c = leftCol_;
            if (c >= colCount_)
                break;
            const int e = colExtent(c);
            if (x < cx + e) {
                col = c;
                break;
            }
            cx += e;
        }
    }
    if (y >= 0 && y < cellAreaHeight()) {
        int cy = 0;
        for (int r = 0; r < rowCount_; ++r) {
            if (r == fixedRows_)
                r = topRow_;
            if (r >= rowCount_)
                break;
            const int e = rowExtent(r);
            if (y < cy + e) {
                row = r;
                break;
            }
            cy += e;
            if (cy > cellAreaHeight())
                break;
        }
    }
    if (col < 0 || row < 0)
        return QPoint(-1, -1);
    return QPoint(col, row);
}

// ============================================================================ attribute stores

QColor TCustomExGrid::GetColColor(int col) const
{
    if (col < 0 || col >= int(colColors_.size()) || !colColors_[size_t(col)].isValid())
        return Color;
    return colColors_[size_t(col)];
}

void TCustomExGrid::SetColColor(int col, const QColor& c)
{
    if (col < 0)
        return;
    if (col >= int(colColors_.size()))
        colColors_.resize(size_t(col) + 1);
    colColors_[size_t(col)] = c;
    viewport()->update();
}

QColor TCustomExGrid::GetRowColor(int row) const
{
    if (row < 0 || row >= int(rowColors_.size()) || !rowColors_[size_t(row)].isValid())
        return Color;
    return rowColors_[size_t(row)];
}

void TCustomExGrid::SetRowColor(int row, const QColor& c)
{
    if (row < 0)
        return;
    if (row >= int(rowColors_.size()))
        rowColors_.resize(size_t(row) + 1);
    rowColors_[size_t(row)] = c;
    viewport()->update();
}

const TCustomExGrid::FontEntry* TCustomExGrid::fontEntry(const FontList& list, int index)
{
    return index >= 0 && index < int(list.size()) ? list[size_t(index)].get() : nullptr;
}

void TCustomExGrid::setFontEntry(FontList& list, int index, const QFont& f, const QColor& color)
{
    if (index < 0)
        return;
    if (index >= int(list.size()))
        list.resize(size_t(index) + 1);
    list[size_t(index)] = std::make_unique<FontEntry>(FontEntry{f, color});
    viewport()->update();
}

QFont TCustomExGrid::GetColFont(int col) const
{
    const FontEntry* e = fontEntry(colFonts_, col);
    return e ? e->font : font();
}

QColor TCustomExGrid::GetColFontColor(int col) const
{
    const FontEntry* e = fontEntry(colFonts_, col);
    return e ? e->color : QColor();
}

void TCustomExGrid::SetColFont(int col, const QFont& f, const QColor& color) { setFontEntry(colFonts_, col, f, color); }

QFont TCustomExGrid::GetRowFont(int row) const
{
    const FontEntry* e = fontEntry(rowFonts_, row);
    return e ? e->font : font();
}

QColor TCustomExGrid::GetRowFontColor(int row) const
{
    const FontEntry* e = fontEntry(rowFonts_, row);
    return e ? e->color : QColor();
}

void TCustomExGrid::SetRowFont(int row, const QFont& f, const QColor& color) { setFontEntry(rowFonts_, row, f, color); }

bool TCustomExGrid::HasRowColor(int row) const
{
    return row >= 0 && row < int(rowColors_.size()) && rowColors_[size_t(row)].isValid();
}

bool TCustomExGrid::HasRowFont(int row) const
{
    return fontEntry(rowFonts_, row) != nullptr;
}

bool TCustomExGrid::GetRowSelected(int row) const
{
    return row >= 0 && row < int(rowMarks_.size()) && rowMarks_[size_t(row)];
}

void TCustomExGrid::SetRowSelected(int row, bool on)
{
    if (row < 0)
        return;
    if (row >= int(rowMarks_.size())) {
        if (!on)
            return;
        rowMarks_.resize(size_t(row) + 1, 0);
    }
    rowMarks_[size_t(row)] = on ? 1 : 0;
    viewport()->update();
}

void TCustomExGrid::InvalidateGrid() { viewport()->update(); }
void TCustomExGrid::InvalidateCell(int col, int row)
{
    // Inside BeginUpdate/EndUpdate the whole viewport repaints at the end, and a hidden grid
    // paints whole when it is shown; measuring every written cell's rectangle costs more than
    // writing it.
    if (updateLock_ > 0 || !isVisible())
        return;
    const QRect r = CellRect(col, row);
    if (!r.isEmpty())
        viewport()->update(r.adjusted(-1, -1, 1, 1));
    // The column's total changes with its cell: its footer is painted again too.
    if (drawFooter_ && row >= fixedRows_ && col >= 0 && col < colCount_) {
        const int w = GetColWidths(col);
        if (w > 0)
            viewport()->update(QRect(colX(col) - 1, viewport()->height() - footerHeight_ - 1, w + 2, footerHeight_ + 1));
    }
}
void TCustomExGrid::InvalidateRow(int row)
{
    const int y = rowY(row);
    if (y >= 0)
        viewport()->update(QRect(0, y, viewport()->width(), rowExtent(row) + 1));
}
void TCustomExGrid::InvalidateCol(int) { viewport()->update(); }

void TCustomExGrid::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::FontChange) {
        colFonts_.clear();
        rowFonts_.clear();
        header_->SetFont(font());
        if (editor_)
            editor_->setFont(font());
        fitHeaderToCaptionLines();
    }
    QAbstractScrollArea::changeEvent(e);
}

void TCustomExGrid::fitHeaderToCaptionLines()
{
    // A grouped caption ("应收应付|累计应收款") draws its group above its own text: the header
    // takes two lines of text, however the window set it up.
    const int twoLines = 2 * fontMetrics().height();
    if (headerHeight_ >= twoLines)
        return;
    for (int c = 0; c < GridCols().Count(); ++c)
        if (GridCol(c)->Caption().contains(QLatin1Char('|'))) {
            SetHeaderHeight(twoLines + 6);
            return;
        }
}

// ============================================================================ current cell

QRect TCustomExGrid::Selection() const
{
    return QRect(QPoint(qMin(curCol_, anchorCol_), qMin(curRow_, anchorRow_)),
                 QPoint(qMax(curCol_, anchorCol_), qMax(curRow_, anchorRow_)));
}

void TCustomExGrid::SetCol(int value)
{
    if (value != curCol_)
        FocusCell(value, curRow_, true);
}

void TCustomExGrid::SetRow(int value)
{
    if (value != curRow_)
        FocusCell(curCol_, value, true);
}

void TCustomExGrid::SetTopRow(int value)
{
    if (value != topRow_)
        MoveTopLeft(leftCol_, value);
}

void TCustomExGrid::SetLeftCol(int value)
{
    if (value != leftCol_)
        MoveTopLeft(value, topRow_);
}

void TCustomExGrid::FocusCell(int col, int row, bool moveAnchor)
{
    MoveCurrent(col, row, moveAnchor, true);
    UpdateEdit();
    if (OnClick)
        OnClick(this);
}

bool TCustomExGrid::ParseDateTimeParts(const QString& text, QDate& date, QTime& time)
{
    // Dates are year-month-day with "-" (also "/" and "."), an optional time h:m[:s].
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    const QStringList parts = t.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() > 2)
        return false;
    QString d = parts[0];
    d.replace(QLatin1Char('/'), QLatin1Char('-')).replace(QLatin1Char('.'), QLatin1Char('-'));
    time = QTime(0, 0, 0);
    date = QDate();
    if (d.contains(QLatin1Char(':')) && parts.size() == 1) {
        date = QDate(1899, 12, 30);
        d.clear();
        const QStringList tp = parts[0].split(QLatin1Char(':'));
        if (tp.size() < 2 || tp.size() > 3)
            return false;
        bool ok1, ok2, ok3 = true;
        const int h = tp[0].toInt(&ok1), m = tp[1].toInt(&ok2), s = tp.size() > 2 ? tp[2].toInt(&ok3) : 0;
        if (!ok1 || !ok2 || !ok3 || !QTime::isValid(h, m, s))
            return false;
        time = QTime(h, m, s);
        return true;
    }
    const QStringList dp = d.split(QLatin1Char('-'));
    bool ok[3] = {true, true, true};
    int y = 0, m = 0, day = 0;
    if (dp.size() == 3) {
        y = dp[0].toInt(&ok[0]);
        m = dp[1].toInt(&ok[1]);
        day = dp[2].toInt(&ok[2]);
        if (dp[0].size() <= 2 && ok[0])
            y += y < 50 ? 2000 : 1900;
    } else if (dp.size() == 2) {
        y = QDate::currentDate().year();
        m = dp[0].toInt(&ok[0]);
        day = dp[1].toInt(&ok[1]);
    } else {
        return false;
    }
    if (!ok[0] || !ok[1] || !ok[2])
        return false;
    date = QDate(y, m, day);
    if (!date.isValid())
        return false;
    if (parts.size() == 2) {
        const QStringList tp = parts[1].split(QLatin1Char(':'));
        if (tp.size() < 2 || tp.size() > 3)
            return false;
        bool ok1, ok2, ok3 = true;
        const int h = tp[0].toInt(&ok1), mi = tp[1].toInt(&ok2), s = tp.size() > 2 ? tp[2].toInt(&ok3) : 0;
        if (!ok1 || !ok2 || !ok3 || !QTime::isValid(h, mi, s))
            return false;
        time = QTime(h, mi, s);
    }
    return true;
}

bool TCustomExGrid::ParseDateTimeText(const QString& text, QDateTime& value)
{
    QDate date;
    QTime time;
    if (!ParseDateTimeParts(text, date, time))
        return false;
    value = QDateTime(date, time);
    return true;
}

bool TCustomExGrid::IsValidDateTimeText(const QString& text)
{
    QDateTime v;
    return ParseDateTimeText(text, v);
}

void TCustomExGrid::normaliseDateCell()
{
    if (curCol_ < 0 || curCol_ >= GridCols().Count() || curRow_ < 0 || curRow_ >= rowCount_)
        return;
    const TDataTypePro t = GridCol(curCol_)->DataTypePro();
    if (t != dpDate && t != dpDateTime && t != dpDateMonth)
        return;
    const QString text = GetEditText(curCol_, curRow_);
    if (text.isEmpty() || t == dpDateMonth)
        return;
    QDateTime v;
    QString result;
    if (ParseDateTimeText(text, v))
        result = v.toString(t == dpDateTime ? QStringLiteral("yyyy-MM-dd hh:mm:ss") : QStringLiteral("yyyy-MM-dd"));
    if (result == text)
        return;
    if (editor_ && editCol_ == curCol_ && editRow_ == curRow_)
        editor_->SetTextSilently(result);
    SetEditText(curCol_, curRow_, result);
}

void TCustomExGrid::MoveCurrent(int col, int row, bool moveAnchor, bool show)
{
    if (col < 0 || col >= colCount_ || row < 0 || row > rowCount_)
        throw EInvalidGridOperation(gridtext::IndexOutOfRange);
    // One past the last row passes the check but never becomes current.
    row = qMin(row, rowCount_ - 1);
    normaliseDateCell();
    if (!options_.has(goAlwaysShowEditor))
        HideEditor();
    if (!SelectCell(col, row))
        return;
    oldLeftCol_ = leftCol_;
    if (lockedCols_ > 0 && leftKeyMove_) {
        if (col < curCol_ && leftCol_ > fixedCols_ && curCol_ == leftCol_ + lockedCols_) {
            MoveTopLeft(leftCol_ - 1, topRow_);
            // The column scrolled in sits right after the block, where the current one was.
            col = leftCol_ + lockedCols_ - 1 < colCount_ ? qMin(col, colCount_ - 1) : col;
        }
        leftKeyMove_ = false;
    }
    const QRect oldSel = Selection();
    curCol_ = col;
    curRow_ = row;
    if (moveAnchor || !options_.has(goRangeSelect)) {
        anchorCol_ = options_.has(goRowSelect) ? colCount_ - 1 : col;
        anchorRow_ = row;
    }
    if (options_.has(goRowSelect))
        curCol_ = fixedCols_;
    if (show)
        clampInView(curCol_, curRow_);
    selectionMoved(oldSel);
}

void TCustomExGrid::clampInView(int col, int row)
{
    int newTop = topRow_;
    if (row < topRow_ && row >= fixedRows_)
        newTop = row;
    else if (row > lastFullRow()) {
        // The smallest top row that shows the row fully.
        const int avail = cellAreaHeight() - fixedHeight();
        int r = row, sum = rowExtent(row);
        while (r > fixedRows_ && sum + rowExtent(r - 1) <= avail) {
            --r;
            sum += rowExtent(r);
        }
        newTop = r;
    }
    int newLeft = leftCol_;
    if (col >= fixedCols_) {
        if (col < leftCol_)
            newLeft = col;
        else if (col > lastFullCol()) {
            const int avail = viewport()->width() - fixedWidth();
            int c = col, sum = colExtent(col);
            while (c > fixedCols_ && sum + colExtent(c - 1) <= avail) {
                --c;
                sum += colExtent(c);
            }
            newLeft = c;
        }
    }
    if (lockedCols_ > 0 && newLeft != leftCol_) {
        // The block stays at the left edge: shift one column per step until the cell shows.
        const int target = curCol_;
        for (int guard = 0; guard < colCount_ && (target > lastFullCol() || target < leftCol_); ++guard) {
            const int before = leftCol_;
            MoveTopLeft(target < leftCol_ ? leftCol_ - 1 : leftCol_ + 1, newTop);
            if (leftCol_ == before)
                break;
        }
        if (newTop != topRow_)
            MoveTopLeft(leftCol_, newTop);
        return;
    }
    if (newLeft != leftCol_ || newTop != topRow_)
        MoveTopLeft(newLeft, newTop);
}

void TCustomExGrid::selectionMoved(const QRect& oldSel)
{
    Q_UNUSED(oldSel);
    if (options_.has(goMoreRowSelect)) {
        rowMarks_.clear();
        const QRect s = Selection();
        for (int r = s.top(); r <= s.bottom(); ++r)
            if (r >= fixedRows_)
                SetRowSelected(r, true);
    }
    viewport()->update();
}

void TCustomExGrid::MoveTopLeft(int left, int top)
{
    left = qBound(fixedCols_, left, qMax(fixedCols_, colCount_ - 1));
    top = qBound(fixedRows_, top, qMax(fixedRows_, maxTopRow()));
    if (lockedCols_ > 0 && left != leftCol_) {
        if (left < leftCol_ && leftCol_ > fixedCols_) {
            moveColumnRaw(leftCol_ - 1, leftCol_ + lockedCols_ - 1);
            --leftCol_;
        } else if (left > leftCol_ && leftCol_ + lockedCols_ < colCount_) {
            moveColumnRaw(leftCol_ + lockedCols_, leftCol_);
            ++leftCol_;
        }
    } else {
        leftCol_ = left;
    }
    topRow_ = top;
    updateScrollRange();
    viewport()->update();
    TopLeftChanged();
}

void TCustomExGrid::TopLeftChanged()
{
    if (editor_ && editCol_ >= 0 && editor_->isVisible())
        editor_->Move(CellRect(curCol_, curRow_), false);
    oldLeftCol_ = 0;
    scrollByMouse_ = false;
}

bool TCustomExGrid::SelectCell(int, int)
{
    if (drawFooter_)
        viewport()->update();
    return true;
}

// ============================================================================ editor cycle

TInplaceEdit* TCustomExGrid::CreateEditor() { return new TInplaceEdit(this); }

bool TCustomExGrid::IsActiveControl() const
{
    const QWidget* f = window()->focusWidget();
    return f && OwnsWidget(f);
}

bool TCustomExGrid::OwnsWidget(const QWidget* w) const
{
    if (!w)
        return false;
    if (w == this || isAncestorOf(w))
        return true;
    return editor_ && (w == editor_ || editor_->isAncestorOf(w) || editor_->PopupContains(w));
}

bool TCustomExGrid::CanEditShow() const
{
    return options_.has(goEditing) && !options_.has(goRowSelect) && editorMode_ &&
           (options_.has(goAlwaysShowEditor) || IsActiveControl());
}

void TCustomExGrid::ShowEditor()
{
    editorMode_ = true;
    UpdateEdit();
    if (OnEditing)
        OnEditing(this);
}

void TCustomExGrid::HideEditor()
{
    if (!editorMode_)
        return;
    editorMode_ = false;
    HideEdit();
    if (OnEdited)
        OnEdited(this);
}

void TCustomExGrid::SetEditorMode(bool on)
{
    if (on) {
        ShowEditor();
        if (editor_)
            editor_->Deselect();
    } else {
        HideEditor();
    }
}

void TCustomExGrid::ShowEditorChar(QChar ch)
{
    ShowEditor();
    if (editor_ && editor_->isVisible()) {
        // The first key pressed on a cell opens the editor with that character typed.
        QKeyEvent ev(QEvent::KeyPress, ch == QChar(8) ? Qt::Key_Backspace : 0, Qt::NoModifier, QString(ch));
        QCoreApplication::sendEvent(editor_, &ev);
    }
}

void TCustomExGrid::UpdateEdit(bool focusFlag)
{
    if (!(CanEditShow() || options_.has(goAlwaysShowEditor)))
        return;
    if (!editor_) {
        editor_ = CreateEditor();
        editor_->SetGrid(this);
        editor_->FocusColor = EditFocusColor;
    } else if (editCol_ >= 0 && (editCol_ != curCol_ || editRow_ != curRow_)) {
        HideEdit();
    }
    editCol_ = curCol_;
    editRow_ = curRow_;
    editor_->UpdateContents();
    editor_->EditMask = GetEditMask(curCol_, curRow_);
    canEditModify_ = editor_->MaxLength != -1;
    editor_->selectAll();
    const bool byFocus = focusFlag && options_.has(goAlwaysShowEditor) && options_.has(goEditing) &&
                         !options_.has(goRowSelect) && IsActiveControl();
    if (CanEditShow() || byFocus) {
        editor_->Move(CellRect(curCol_, curRow_), true);
        editPending_ = true;
    }
}

void TCustomExGrid::HideEdit()
{
    if (!editor_)
        return;
    struct Reset {
        TCustomExGrid* g;
        ~Reset()
        {
            g->editCol_ = -1;
            g->editRow_ = -1;
            g->editor_->Hide();
        }
    } reset{this};
    UpdateText();
}

void TCustomExGrid::UpdateText()
{
    if (editor_ && editCol_ >= 0 && editRow_ >= 0 && editCol_ < colCount_ && editRow_ < rowCount_)
        SetEditText(editCol_, editRow_, editor_->text());
}

QString TCustomExGrid::GetEditText(int, int) const { return QString(); }
void TCustomExGrid::SetEditText(int, int, const QString&) {}

QString TCustomExGrid::GetEditMask(int col, int) const
{
    if (col < 0 || col >= GridCols().Count())
        return QString();
    const TGridCol* c = GridCol(col);
    if (c->EditMask().trimmed().isEmpty() && c->DataTypePro() == dpString)
        return QString(qMin(22, qMax(0, c->DataWidth())), QLatin1Char('c'));
    return c->EditMask();
}

bool TCustomExGrid::CanGridAcceptKey(int, Qt::KeyboardModifiers) const { return true; }

bool TCustomExGrid::isEditableCell() const
{
    return options_.has(goEditing) && !readOnly_;
}

void TCustomExGrid::BeginUpdate()
{
    ++updateLock_;
    setUpdatesEnabled(false);
    HideEdit();
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void TCustomExGrid::EndUpdate()
{
    ChangeSize(colCount_, rowCount_);
    QApplication::restoreOverrideCursor();
    if (--updateLock_ <= 0) {
        updateLock_ = 0;
        setUpdatesEnabled(true);
    }
    viewport()->update();
}

void TCustomExGrid::SizeChanged(int, int) {}
void TCustomExGrid::ColumnMoved(int, int) {}
void TCustomExGrid::RowMoved(int, int) {}
void TCustomExGrid::AfterMoveRow(int, int) {}

void TCustomExGrid::ColWidthsChanged()
{
    updateScrollRange();
    if (editor_ && editor_->isVisible())
        editor_->Move(CellRect(curCol_, curRow_), false);
}

void TCustomExGrid::RowHeightsChanged() { ColWidthsChanged(); }

void TCustomExGrid::DrawCell(QPainter&, int, int, const QRect&, TGridDrawState) {}

// ============================================================================ column operations

int TCustomExGrid::visibleCountFromStart() const
{
    int v = 0;
    while (v < colCount_ && GetColWidths(v) >= 0 && (v >= GridCols().Count() || GridCol(v)->Width >= 0))
        ++v;
    return v;
}

void TCustomExGrid::moveColumnRaw(int from, int to)
{
    if (from == to)
        return;
    auto moveIn = [&](auto& vec, auto fill) {
        const int need = qMax(from, to) + 1;
        if (int(vec.size()) < need) {
            if (vec.empty())
                return;
            vec.resize(size_t(need), fill);
        }
        auto item = std::move(vec[size_t(from)]);
        vec.erase(vec.begin() + from);
        vec.insert(vec.begin() + to, std::move(item));
    };
    moveIn(colWidths_, defaultColWidth_);
    MoveColProperties(from, to);
    auto follow = [&](int& p) {
        if (p == from)
            p = to;
        else if (from < to && p > from && p <= to)
            --p;
        else if (from > to && p >= to && p < from)
            ++p;
    };
    follow(curCol_);
    follow(anchorCol_);
    if (editCol_ >= 0)
        follow(editCol_);
    viewport()->update();
    ColumnMoved(from, to);
    if (!colWidths_.empty())
        ColWidthsChanged();
}

void TCustomExGrid::MoveColProperties(int from, int to)
{
    if (from == to)
        return;
    if (qMax(from, to) < GridCols().Count())
        GridCols().Move(from, to);
    auto moveIn = [&](auto& vec) {
        const int need = qMax(from, to) + 1;
        if (vec.empty())
            return;
        if (int(vec.size()) < need)
            vec.resize(size_t(need));
        auto item = std::move(vec[size_t(from)]);
        vec.erase(vec.begin() + from);
        vec.insert(vec.begin() + to, std::move(item));
    };
    moveIn(colColors_);
    moveIn(colFonts_);
}

void TCustomExGrid::MoveColumn(int from, int to, bool keepGroups)
{
    if (from == to || from < 0 || to < 0 || from >= colCount_ || to >= colCount_)
        return;
    if (lockedCols_ > 0) {
        const auto inBlock = [&](int p) { return p >= leftCol_ && p <= leftCol_ + lockedCols_ - 1; };
        if (inBlock(from) || inBlock(to))
            return;
    }
    if (GetColWidths(from) >= 0) {
        const int v = visibleCountFromStart();
        if (to >= v) {
            if (v == from + 1)
                return;
            to = v - 1;
        }
    }
    const bool left = to < from;
    moveColumnRaw(from, to);
    UpdateEdit();
    if (keepGroups) {
        const int n = qMin(colCount_, GridCols().Count());
        auto groupOf = [&](int p) { return upperCaption(GridCol(p)->Caption()); };
        auto visible = [&](int p) { return GetColWidths(p) >= 0; };
        if (left) {
            for (int i = 0; i < n; ++i) {
                if (!visible(i) || groupOf(i).isEmpty())
                    continue;
                const QString g = groupOf(i);
                int p = i + 1;
                for (int j = p; j < n; ++j) {
                    if (visible(j) && groupOf(j) == g) {
                        if (j > p)
                            moveColumnRaw(j, p);
                        ++p;
                        ++i;
                    }
                }
            }
        } else {
            for (int i = n - 1; i >= 0; --i) {
                if (!visible(i) || groupOf(i).isEmpty())
                    continue;
                const QString g = groupOf(i);
                int p = i - 1;
                for (int j = p; j >= 0; --j) {
                    if (visible(j) && groupOf(j) == g) {
                        if (j < p)
                            moveColumnRaw(j, p);
                        --p;
                        --i;
                    }
                }
            }
        }
        UpdateEdit();
    }
    viewport()->update();
}

void TCustomExGrid::MoveRow(int from, int to)
{
    if (from == to || from < 0 || to < 0 || from >= rowCount_ || to >= rowCount_)
        return;
    if (!rowHeights_.empty()) {
        const int h = rowHeights_[size_t(from)];
        rowHeights_.erase(rowHeights_.begin() + from);
        rowHeights_.insert(rowHeights_.begin() + to, h);
    }
    auto follow = [&](int& p) {
        if (p == from)
            p = to;
        else if (from < to && p > from && p <= to)
            --p;
        else if (from > to && p >= to && p < from)
            ++p;
    };
    follow(curRow_);
    follow(anchorRow_);
    if (editRow_ >= 0)
        follow(editRow_);
    RowMoved(from, to);
    if (!rowHeights_.empty())
        RowHeightsChanged();
    UpdateEdit();
    AfterMoveRow(from, to);
    viewport()->update();
}

void TCustomExGrid::HideCol(int col)
{
    if (col < 0 || col >= colCount_ || GetColWidths(col) < 1 || col < fixedCols_)
        return;
    if (lockedCols_ > 0 && col >= leftCol_ && col < leftCol_ + lockedCols_)
        return;
    TGridCol* c = col < GridCols().Count() ? GridCol(col) : nullptr;
    if (c) {
        c->SavedWidth = c->Width > 0 ? c->Width : GetColWidths(col);
        c->Width = -1;
    }
    SetColWidths(col, -1);
    MoveColumn(col, colCount_ - 1, false);
    // MoveColumn stops a hidden column before the visible ones only when it is visible.
    if (col != colCount_ - 1 && GetColWidths(colCount_ - 1) >= 0)
        moveColumnRaw(col, colCount_ - 1);
}

void TCustomExGrid::HideColByName(const QString& colName) { HideCol(GetColByColName(colName)); }

void TCustomExGrid::ShowCol(int col)
{
    if (col < 0 || col >= colCount_)
        return;
    TGridCol* c = col < GridCols().Count() ? GridCol(col) : nullptr;
    if (GetColWidths(col) > 0 || (c && c->Width > 0))
        return;
    const int width = c && c->SavedWidth > 0 ? c->SavedWidth : defaultColWidth_;
    if (c)
        c->Width = width;
    SetColWidths(col, width);
    FitColumnWidth(col);
    const int target = c ? qBound(0, c->ColIndex, colCount_ - 1) : col;
    MoveColumn(col, target, false);
}

int TCustomExGrid::GetColByColIndex(int colIndex) const
{
    for (int i = 0; i < GridCols().Count(); ++i)
        if (GridCol(i)->ColIndex == colIndex)
            return i;
    return -1;
}

int TCustomExGrid::GetColByColName(const QString& colName) const
{
    if (colName.isEmpty())
        return -1;
    for (int i = 0; i < GridCols().Count(); ++i)
        if (GridCol(i)->ColName.compare(colName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int TCustomExGrid::GetColByCaption(const QString& caption) const
{
    for (int i = 0; i < GridCols().Count(); ++i)
        if (GridCol(i)->Caption().compare(caption, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void TCustomExGrid::FixColumn(int col)
{
    if (fixedCols_ + lockedCols_ >= colCount_ - 1 || col < fixedCols_ || col >= colCount_)
        return;
    if (lockedCols_ > 0 && col >= leftCol_ && col < leftCol_ + lockedCols_)
        --lockedCols_;
    const int saved = lockedCols_;
    lockedCols_ = 0;  // the lock protection is off for this move
    moveColumnRaw(col, fixedCols_);
    lockedCols_ = saved;
    fixedCols_ += 1;
    resetTopLeft();
}

void TCustomExGrid::UnfixColumn(int col)
{
    if (colCount_ - 1 < fixedCols_ + lockedCols_ || col < 0 || col >= fixedCols_)
        return;
    const int oldFixed = fixedCols_;
    const int left = leftCol_;
    fixedCols_ = col;
    const int saved = lockedCols_;
    lockedCols_ = 0;
    moveColumnRaw(col, qBound(0, left + saved - 1, colCount_ - 1));
    lockedCols_ = saved;
    fixedCols_ = oldFixed - 1;
    resetTopLeft();
}

void TCustomExGrid::SetLockedCols(int count)
{
    if (count < 0 || count + fixedCols_ >= colCount_ - 1)
        return;
    lockedCols_ = count;
    viewport()->update();
}

void TCustomExGrid::LayoutHeader()
{
    if (GridCols().Count() != colCount_)
        SetColCount(GridCols().Count());
    const int line = options_.has(goVertLine) ? 1 : 0;
    int x = 0;
    for (int c = 0; c < GridCols().Count(); ++c) {
        TGridCol* gc = GridCol(c);
        gc->Width = GetColWidths(c);
        gc->TopPos = 0;
        if (c < fixedCols_ || c >= leftCol_) {
            gc->LeftPos = x;
            x += qMax(0, gc->Width + line);
        }
    }
}

// ============================================================================ numbers

void TCustomExGrid::ColumnPattern(int col, int& decimals, bool& fixedDecimals) const
{
    const TGridCol* c = GridCol(col);
    decimals = c->DataDec();
    fixedDecimals = FixedRadixPoint;
    if (FixTotal2Decimal && c->ControlType() == ctCurrency && !currencyStyle_->DrawCurrency()) {
        decimals = 2;
        fixedDecimals = true;
    } else if ((FixQuantityDecimal && c->DataTypePro() == dpQuantity) ||
               (FixPriceDecimal && c->DataTypePro() == dpPrice) ||
               (FixTotalDecimal && c->DataTypePro() == dpCurrency)) {
        fixedDecimals = true;
    }
}

void TCustomExGrid::FormatNumberText(int col, QString& text) const
{
    if (col < 0 || col >= GridCols().Count() || !isDecimalType(GridCol(col)->DataTypePro()))
        return;
    int decimals = 0;
    bool fixedDecimals = false;
    ColumnPattern(col, decimals, fixedDecimals);
    if (!text.contains(QLatin1Char('E'))) {
        QString rest = text;
        const int minus = rest.indexOf(QLatin1Char('-'));
        const bool negative = minus >= 0;
        if (negative)
            rest = rest.mid(minus + 1);
        rest.remove(QLatin1Char(' '));
        if (rest.trimmed().isEmpty())
            return;
        const double v = gridnum::textToFloatDef(rest, 0);
        QString out = gridnum::formatDecimals(v, decimals, fixedDecimals);
        if (negative && !out.isEmpty())
            out.prepend(QLatin1Char('-'));
        text = out;
        return;
    }
    double v = gridnum::textToFloatDef(text, 0);
    if (v < 0.0000001)
        v = 0;
    text = gridnum::formatDecimals(v, decimals, fixedDecimals);
}

QString TCustomExGrid::GetColSumText(int col) const
{
    if (col < 0 || col >= GridCols().Count())
        return QString();
    const TGridCol* c = GridCol(col);
    if (!isTotalledType(c->DataTypePro()))
        return QString();
    int decimals = 0;
    bool fixedDecimals = false;
    ColumnPattern(col, decimals, fixedDecimals);
    if (c->FixColSumValue)
        return c->ColSumValue;
    double sum = 0;
    bool any = false;
    ColumnSum(col, sum, any);
    if (!any)
        return QString();
    return gridnum::formatDecimals(sum, decimals, fixedDecimals);
}

void TCustomExGrid::ColumnSum(int col, double& sum, bool& any) const
{
    gridnum::DecimalSum total;
    any = false;
    for (int r = 1; r < rowCount_; ++r) {
        const QString t = GetEditText(col, r);
        if (t.isEmpty())
            continue;
        any = true;
        total.add(t);
    }
    sum = total.value();
}

// ============================================================================ painting

void TCustomExGrid::paintEvent(QPaintEvent* e)
{
    QPainter p(viewport());
    PaintGrid(p, e->rect());
}

void TCustomExGrid::PaintGrid(QPainter& p, const QRect& clip)
{
    Q_UNUSED(clip);
    const int vw = viewport()->width();
    const int vh = viewport()->height();
    const int bottom = cellAreaHeight();
    p.fillRect(QRect(0, 0, vw, vh), BKColor);
    p.save();
    p.setClipRect(QRect(0, 0, vw, qMax(0, bottom)));
    paintCells(p, 0, fixedCols_, true);
    paintCells(p, leftCol_, colCount_, false);
    p.restore();
    DrawHeader(p);
    if (options_.has(goRowSelect) && DefaultDrawing && IsActiveControl()) {
        const QRect s = Selection();
        QRect r;
        for (int row = qMax(s.top(), topRow_); row <= s.bottom(); ++row) {
            const int y = rowY(row);
            if (y < 0 || y >= bottom)
                break;
            const QRect a = CellRect(qMax(s.left(), leftCol_), row);
            r = r.united(QRect(fixedWidth(), y, vw - fixedWidth(), GetRowHeights(row)));
            Q_UNUSED(a);
        }
        if (!r.isEmpty()) {
            QPen pen(Qt::black, 1, Qt::DotLine);
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            p.drawRect(r.adjusted(0, 0, -1, -1));
        }
    }
    PaintFooter(p);
}

void TCustomExGrid::paintCells(QPainter& p, int fromCol, int toCol, bool fixedPart)
{
    const int bottom = cellAreaHeight();
    const int vw = viewport()->width();
    const bool active = IsActiveControl();
    const QRect sel = Selection();
    const QPalette pal = palette();
    const int lw = gridLineWidth_;
    int lastY = 0;
    for (int pass = 0; pass < 2; ++pass) {
        // Pass 0: the fixed rows (the header row is drawn by DrawHeader); pass 1: the rest.
        int row = pass == 0 ? 0 : topRow_;
        const int rowEnd = pass == 0 ? fixedRows_ : rowCount_;
        int y = pass == 0 ? 0 : fixedHeight();
        for (; row < rowEnd && y < bottom; ++row) {
            const int h = (row == 0 && fixedRows_ == 1) ? headerHeight_ : GetRowHeights(row);
            const int rext = rowExtent(row);
            if (row == 0 && fixedRows_ == 1) {
                y += rext;
                continue;
            }
            int x = fixedPart ? 0 : fixedWidth();
            for (int col = fromCol; col < toCol && x < vw; ++col) {
                const int w = GetColWidths(col);
                const int cext = colExtent(col);
                if (w <= 0) {
                    x += cext;
                    continue;
                }
                const QRect rect(x, y, w, h);
                TGridDrawState st;
                st.fixed = fixedPart;
                st.focused = active && col == curCol_ && row == curRow_;
                st.selected = sel.contains(col, row) && row >= fixedRows_ && col >= fixedCols_;
                const bool covered = st.focused && options_.has(goEditing) && editorMode_ && editor_ &&
                                     editor_->isVisible();
                if (!covered) {
                    QColor bg = Color;
                    QColor fg = pal.color(QPalette::Text);
                    QFont f = font();
                    const bool focusSel = !st.focused || options_.has(goDrawFocusSelected) || options_.has(goRowSelect);
                    if (st.selected && focusSel && options_.has(goDrawFocusSelected)) {
                        bg = pal.color(QPalette::Highlight);
                        fg = pal.color(QPalette::HighlightedText);
                    } else if (fixedPart) {
                        bg = FixedColor;
                    } else if (row > 0 || fixedRows_ == 0) {
                        bg = GetRowColor(row);
                        f = GetRowFont(row);
                        if (GetRowFontColor(row).isValid())
                            fg = GetRowFontColor(row);
                        if (DrawZebra && row % 2 == 0 && bg == Color)
                            bg = ZebraColor;
                        if (bg == Color) {
                            bg = GetColColor(col);
                            if (GetColFontColor(col).isValid())
                                fg = GetColFontColor(col);
                        }
                        if (GetRowSelected(row)) {
                            bg = pal.color(QPalette::Highlight);
                            fg = pal.color(QPalette::HighlightedText);
                        }
                    }
                    if (DefaultDrawing)
                        p.fillRect(rect, bg);
                    p.setFont(f);
                    p.setPen(fg);
                    p.setBrush(bg);
                    DrawCell(p, col, row, rect, st);
                    if (fixedPart && col == 0 && ctl3D_ > 0) {
                        p.setPen(Qt::white);
                        if (options_.has(goFixedVertLine))
                            p.drawLine(rect.left(), rect.top(), rect.left(), rect.bottom());
                        if (options_.has(goFixedHorzLine))
                            p.drawLine(rect.left(), rect.top(), rect.right(), rect.top());
                        if (ctl3D_ > 1) {
                            p.setPen(kGrey);
                            if (options_.has(goFixedVertLine))
                                p.drawLine(rect.right(), rect.top(), rect.right(), rect.bottom());
                            if (options_.has(goFixedHorzLine))
                                p.drawLine(rect.left(), rect.bottom(), rect.right(), rect.bottom());
                        }
                    }
                    if (DefaultDrawing && st.focused &&
                        !(options_.has(goEditing) && options_.has(goAlwaysShowEditor)) &&
                        !options_.has(goRowSelect)) {
                        QPen pen(Qt::black, 1, Qt::DotLine);
                        p.setPen(pen);
                        p.setBrush(Qt::NoBrush);
                        p.drawRect(rect.adjusted(0, 0, -1, -1));
                    }
                }
                // Grid lines right of and below the cell.
                if (lw > 0) {
                    const bool vert = fixedPart ? options_.has(goFixedVertLine) : options_.has(goVertLine);
                    const bool horz = fixedPart ? options_.has(goFixedHorzLine) : options_.has(goHorzLine);
                    const QColor lineColor = fixedPart ? (ctl3D_ == 2 ? QColor(Qt::black) : kGrey) : LineColor;
                    QPen pen(lineColor, lw);
                    pen.setStyle(!fixedPart && leftCol_ > 0 ? lineStyle_ : Qt::SolidLine);
                    pen.setCapStyle(Qt::FlatCap);
                    pen.setJoinStyle(Qt::MiterJoin);
                    if (options_.has(goVertLine) || fixedPart) {
                        pen.setColor(vert ? lineColor : (fixedPart ? FixedColor : Color));
                        p.setPen(pen);
                        p.drawLine(QPointF(x + w + lw / 2.0, y), QPointF(x + w + lw / 2.0, y + rext));
                    }
                    if (options_.has(goHorzLine) || fixedPart) {
                        pen.setColor(horz ? lineColor : (fixedPart ? FixedColor : Color));
                        p.setPen(pen);
                        p.drawLine(QPointF(x, y + h + lw / 2.0), QPointF(x + cext, y + h + lw / 2.0));
                    }
                }
                x += cext;
            }
            y += rext;
            lastY = y;
        }
    }
    Q_UNUSED(lastY);
}

int TCustomExGrid::HeaderLineY(int top, int bottom, int n, int k, int lineHeight)
{
    if (n <= 1)
        return (top + bottom - lineHeight) / 2;
    const int s = (bottom - top) / n;
    return top + k * s - (s + lineHeight) / 2;
}

void TCustomExGrid::DrawHeaderCell(QPainter& p, int left, int top, int right, int bottom,
                                   const QString& text, int frame, const QFont& font)
{
    const QRect rect(left, top, right - left, bottom - top);
    if (rect.width() <= 0 || rect.height() <= 0)
        return;
    p.save();
    p.fillRect(rect, headerColor_);
    QFont f = font;
    if (this->font().pixelSize() > 0)
        f.setPixelSize(this->font().pixelSize());
    else
        f.setPointSizeF(this->font().pointSizeF());
    p.setFont(f);
    const QFontMetrics fm(f);
    const int lh = fm.height();
    if (frame == 0) {
        p.setPen(text == QLatin1String(">") ? QColor(Qt::black) : kGrey);
        p.setBrush(Qt::NoBrush);
        p.drawRect(rect.adjusted(-1, -1, 0, 0));
    }
    if (text == QLatin1String(">")) {
        QPolygon tri;
        tri << QPoint(left + 6, top + 6) << QPoint(left + 10, top + 14) << QPoint(left + 14, top + 6);
        p.setPen(Qt::black);
        p.setBrush(Qt::black);
        p.drawPolygon(tri);
        p.setPen(Qt::white);
        p.drawLine(left + 10, top + 14, left + 15, top + 5);
    } else if (!text.isEmpty()) {
        const QStringList lines = text.split(QLatin1Char(';'));
        const int n = int(lines.size());
        p.setClipRect(rect);
        p.setPen(palette().color(QPalette::ButtonText));
        for (int k = 1; k <= n; ++k) {
            const int y = HeaderLineY(top, bottom, n, k, lh);
            p.drawText(QRect(left, y, rect.width(), lh), Qt::AlignHCenter | Qt::AlignTop, lines[k - 1]);
        }
        p.setClipping(false);
    }
    for (int i = 0; i < frame; ++i) {
        const QRect r = rect.adjusted(i, i, -i, -i);
        p.setPen(i == 0 && frame == 2 ? QColor(Qt::black) : kGrey);
        p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
        p.drawLine(r.right(), r.top(), r.right(), r.bottom());
        if (i == 0 || i < frame - 1) {
            p.setPen(Qt::white);
            p.drawLine(r.left(), r.top(), r.right(), r.top());
            p.drawLine(r.left(), r.top(), r.left(), r.bottom());
        }
    }
    p.restore();
}

void TCustomExGrid::DrawHeader(QPainter& p)
{
    if (fixedRows_ != 1)
        return;
    LayoutHeader();
    if (!testAttribute(Qt::WA_WState_Created) || ctl3D_ < 0)
        ctl3D_ = qMax(ctl3D_, 0);
    const int n = GridCols().Count();
    int right = 0;
    for (int c = 0; c < n; ++c)
        if (c < fixedCols_ || c >= leftCol_)
            right = qMax(right, GridCol(c)->LeftPos + qMax(0, GridCol(c)->Width));
    DrawHeaderCell(p, 0, 0, right, headerHeight_, QString(), -1, font());
    int groupWidth = 0, members = 1, groupLeft = 0;
    const int line = options_.has(goVertLine) ? 1 : 0;
    for (int c = 0; c < n; ++c) {
        if (!(c < fixedCols_ || c >= leftCol_))
            continue;
        TGridCol* gc = GridCol(c);
        if (gc->Width <= 0)
            continue;
        const QString cap = gc->Caption();
        const int bar = cap.indexOf(QLatin1Char('|'));
        if (bar < 0) {
            QString text = cap;
            if (text.contains(QLatin1Char(';')) && gc->ControlType() == ctCurrency && !currencyStyle_->DrawCurrency())
                text.chop(1);
            DrawHeaderCell(p, gc->LeftPos, gc->TopPos, gc->LeftPos + gc->Width, gc->TopPos + headerHeight_, text,
                           ctl3D_, gc->TitleFont);
            continue;
        }
        const QString upper = cap.left(bar), lower = cap.mid(bar + 1);
        if (groupWidth == 0)
            groupLeft = gc->LeftPos;
        groupWidth += gc->Width;
        const bool last = c == n - 1;
        bool ends = last;
        if (!last) {
            const TGridCol* next = GridCol(c + 1);
            ends = upperCaption(next->Caption()) != upper || next->Width <= 0;
        }
        const int upperH = gc->DoubleHeaderHeight ? gc->DoubleHeaderHeight : headerHeight_ / 2;
        if (ends) {
            DrawHeaderCell(p, groupLeft, gc->TopPos, groupLeft + groupWidth, gc->TopPos + upperH, upper, ctl3D_,
                           gc->TitleFont);
            groupWidth = 0;
        } else {
            ++members;
            groupWidth += line;
        }
        if (members > 1) {
            DrawHeaderCell(p, gc->LeftPos, gc->TopPos + upperH + 1, gc->LeftPos + gc->Width,
                           gc->TopPos + headerHeight_, lower, ctl3D_, gc->TitleFont);
            if (ends)
                members = 1;
        } else {
            DrawHeaderCell(p, gc->LeftPos, gc->TopPos, gc->LeftPos + gc->Width, gc->TopPos + headerHeight_,
                           upper + QLatin1Char(';') + lower, ctl3D_, gc->TitleFont);
        }
    }
    // Lock marker on the last locked (or fixed) column.
    if (ShowLock && fixedCols_ + lockedCols_ > 0) {
        const int lc = lockedCols_ > 0 ? leftCol_ + lockedCols_ - 1 : fixedCols_ - 1;
        if (lc >= 0 && lc < n) {
            const TGridCol* gc = GridCol(lc);
            const int x = gc->LeftPos + gc->Width - 3;
            QPolygon m;
            m << QPoint(x, 0) << QPoint(x + 6, 0) << QPoint(x + 6, 5) << QPoint(x + 3, 8) << QPoint(x, 5);
            p.setPen(Qt::black);
            p.setBrush(palette().color(QPalette::ToolTipBase));
            p.drawPolygon(m);
            p.setPen(Qt::white);
            p.drawLine(x + 1, 5, x + 1, 1);
            p.drawLine(x + 1, 1, x + 6, 1);
        }
    }
    if (SortClickCol >= 0 && SortClickCol == SortedCol && SortedCol < n) {
        const TGridCol* gc = GridCol(SortedCol);
        const int x = gc->LeftPos - 3;
        const int y = gc->Caption1().isEmpty() ? gc->TopPos + headerHeight_ / 2 - 10 : gc->TopPos + headerHeight_ - 16;
        QPolygon tri;
        p.setPen(Qt::black);
        p.setBrush(palette().color(QPalette::Dark));
        if (SortAscending) {
            tri << QPoint(x + 6, y + 6) << QPoint(x + 10, y + 14) << QPoint(x + 14, y + 6);
            p.drawPolygon(tri);
            p.setPen(Qt::white);
            p.drawLine(x + 10, y + 14, x + 15, y + 5);
        } else {
            tri << QPoint(x + 10, y + 6) << QPoint(x + 6, y + 14) << QPoint(x + 14, y + 14);
            p.drawPolygon(tri);
            p.setPen(Qt::white);
            p.drawLine(x + 6, y + 14, x + 15, y + 14);
        }
        p.setBrush(Color);
    }
    if (OnDrawHeader)
        OnDrawHeader(this);
}

void TCustomExGrid::PaintFooter(QPainter& p)
{
    if (!drawFooter_)
        return;
    const int vh = viewport()->height();
    const int top = vh - footerHeight_;
    p.save();
    p.setFont(font());
    const QFontMetrics fm(font());
    const int n = qMin(GridCols().Count(), colCount_);
    for (int c = 0; c < n; ++c) {
        if (!(c < fixedCols_ || c >= leftCol_))
            continue;
        TGridCol* gc = GridCol(c);
        const int w = GetColWidths(c);
        if (w <= 0)
            continue;
        const int x = colX(c);
        const QRect cell(x, top, w, footerHeight_);
        const bool fixed = c < fixedCols_;
        p.fillRect(cell, fixed ? FixedColor : FooterColor);
        if (fixed && ctl3D_ > 0) {
            p.setPen(QPen(Qt::white, ctl3D_));
            p.drawLine(cell.left(), cell.top(), cell.left(), cell.bottom());
            p.drawLine(cell.left(), cell.top(), cell.right(), cell.top());
        }
        p.setPen(palette().color(QPalette::Text));
        if (c == CaptionSumCol) {
            const QString t = QStringLiteral("合  计");
            const int tw = fm.horizontalAdvance(t);
            const int tx = tw < w ? x + (w - tw) / 2 : x + 1;
            p.drawText(QRect(tx, top, qMax(tw, w), footerHeight_), Qt::AlignLeft | Qt::AlignVCenter, t);
        }
        if (gc->ColSumFooter && (isTotalledType(gc->DataTypePro()) || gc->ControlType() == ctCurrency)) {
            const QString sum = GetColSumText(c);
            if (currencyStyle_->DrawCurrency() && gc->ControlType() == ctCurrency) {
                p.setBrush(fixed ? FixedColor : FooterColor);
                currencyStyle_->DrawMoney(p, sum, false, cell.adjusted(0, 1, 0, 0));
            } else if (!sum.isEmpty()) {
                const int tw = fm.horizontalAdvance(sum);
                if (tw + 2 <= w)
                    p.drawText(QRect(x + w - 2 - tw, top, tw, footerHeight_), Qt::AlignLeft | Qt::AlignVCenter, sum);
            }
        }
        p.setPen(kGrey);
        p.drawLine(cell.left(), cell.top() - 1, cell.right() + 1, cell.top() - 1);
        p.drawLine(cell.right() + 1, cell.top() - 1, cell.right() + 1, cell.bottom());
    }
    p.restore();
}

void TCustomExGrid::DrawCheckBox(QPainter& p, const QRect& rect, int state, bool enabled)
{
    QRect box = rect;
    if (rect.width() > 14)
        box = QRect(rect.left() + (rect.width() - 14) / 2, rect.top(), 14, rect.height());
    if (rect.height() > 14)
        box = QRect(box.left(), rect.top() + (rect.height() - 14) / 2, box.width(), 14);
    QStyleOptionButton opt;
    opt.rect = box;
    opt.state = enabled ? QStyle::State_Enabled : QStyle::State_None;
    opt.state |= state == 0 ? QStyle::State_Off : (state == 1 ? QStyle::State_On : QStyle::State_NoChange);
    QApplication::style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &opt, &p, nullptr);
}

// ============================================================================ keyboard

void TCustomExGrid::KeyDown(int& key, Qt::KeyboardModifiers shift)
{
    if (key == Qt::Key_Escape && editorMode_ && editor_ && editor_->isVisible()) {
        editor_->RestoreFocusText();
        key = 0;
        return;
    }
    if (OnKeyDown)
        OnKeyDown(this, key, shift);
    scrollByMouse_ = false;
    if (key == 0 || !CanGridAcceptKey(key, shift)) {
        key = 0;
        return;
    }
    const bool ctrl = shift & Qt::ControlModifier;
    const bool rowSel = options_.has(goRowSelect);
    int newCol = curCol_, newRow = curRow_;
    int newLeft = leftCol_, newTop = topRow_;
    const int pageW = VisibleColCount(), pageH = VisibleRowCount();
    bool handled = true;
    if (ctrl) {
        switch (key) {
        case Qt::Key_Up: newTop = topRow_ - 1; break;
        case Qt::Key_Down: newTop = topRow_ + 1; break;
        case Qt::Key_Left:
            if (!rowSel) {
                leftKeyMove_ = true;
                newCol -= pageW;
                newLeft -= pageW;
            }
            break;
        case Qt::Key_Right:
            if (!rowSel) {
                newCol += pageW;
                newLeft += pageW;
            }
            break;
        case Qt::Key_PageUp: newRow = topRow_; break;
        case Qt::Key_PageDown: newRow = lastFullRow(); break;
        case Qt::Key_Home: newCol = fixedCols_; newRow = fixedRows_; break;
        case Qt::Key_End: newCol = colCount_ - 1; newRow = rowCount_ - 1; break;
        default: handled = false; break;
        }
    } else {
        switch (key) {
        case Qt::Key_Up: --newRow; break;
        case Qt::Key_Down: ++newRow; break;
        case Qt::Key_Left:
            leftKeyMove_ = true;
            if (rowSel) --newRow; else --newCol;
            break;
        case Qt::Key_Right:
            if (rowSel) ++newRow; else ++newCol;
            break;
        case Qt::Key_PageUp: newRow -= pageH; newTop -= pageH; break;
        case Qt::Key_PageDown: newRow += pageH; newTop += pageH; break;
        case Qt::Key_Home:
            if (rowSel) newRow = fixedRows_; else newCol = fixedCols_;
            break;
        case Qt::Key_End:
            if (rowSel) newRow = rowCount_ - 1; else newCol = colCount_ - 1;
            break;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            if (!(shift & Qt::AltModifier)) {
                bool back = key == Qt::Key_Backtab || (shift & Qt::ShiftModifier);
                const int startCol = newCol;
                int guard = 0;
                do {
                    if (back) {
                        if (newCol > fixedCols_) {
                            --newCol;
                        } else {
                            newCol = colCount_ - 1;
                            newRow = newRow > fixedRows_ ? newRow - 1 : rowCount_ - 1;
                        }
                        back = true;
                    } else {
                        const bool hiddenNext = newCol + 1 < colCount_ && GetColWidths(newCol + 1) < 0;
                        if (newCol + 1 < colCount_ && !hiddenNext) {
                            ++newCol;
                        } else {
                            newCol = fixedCols_;
                            newRow = newRow < rowCount_ - 1 ? newRow + 1 : fixedRows_;
                        }
                    }
                } while (GetColWidths(newCol) < 0 && newCol != startCol && ++guard < colCount_ * 2);
                shift &= ~Qt::ShiftModifier;
            } else {
                handled = false;
            }
            break;
        case Qt::Key_F2:
            SetEditorMode(true);
            key = 0;
            return;
        default: handled = false; break;
        }
    }
    if (!handled)
        return;
    newTop = qBound(fixedRows_, newTop, qMax(fixedRows_, maxTopRow()));
    newLeft = qBound(fixedCols_, newLeft, qMax(fixedCols_, maxLeftCol()));
    if (newTop != topRow_ || newLeft != leftCol_)
        MoveTopLeft(newLeft, newTop);
    newCol = qBound(fixedCols_, newCol, colCount_ - 1);
    newRow = qBound(fixedRows_, newRow, rowCount_ - 1);
    if (newCol != curCol_ || newRow != curRow_)
        FocusCell(newCol, newRow, !(shift & Qt::ShiftModifier));
}

void TCustomExGrid::KeyPress(QChar& key)
{
    if (key == QChar(13) && editor_ && !editorMode_) {
        ShowEditor();
        key = QChar(0);
        return;
    }
    if (key == QChar(13) && AutoNext) {
        const int n = qMin(colCount_, GridCols().Count());
        auto firstEditable = [&]() {
            for (int c = fixedCols_; c < n; ++c)
                if (!GridCol(c)->ReadOnly() && GetColWidths(c) >= 0)
                    return c;
            return fixedCols_;
        };
        bool moved = false, consumed = false;
        int c = curCol_ + 1;
        for (; c < n; ++c) {
            if (GetColWidths(c) < 0) {
                // A hidden column ends the row.
                consumed = true;
                if (curRow_ < rowCount_ - 1) {
                    FocusCell(firstEditable(), curRow_ + 1, true);
                    moved = true;
                }
                break;
            }
            if (!GridCol(c)->ReadOnly()) {
                FocusCell(c, curRow_, true);
                moved = consumed = true;
                break;
            }
        }
        if (c >= n && !consumed && curRow_ < rowCount_ - 1) {
            FocusCell(firstEditable(), curRow_ + 1, true);
            moved = consumed = true;
        }
        if (moved && editor_ && curCol_ < n && editor_->ImeName != GridCol(curCol_)->ImeName) {
            editor_->ImeMode = GridCol(curCol_)->ImeMode;
            editor_->ImeName = GridCol(curCol_)->ImeName;
        }
        if (consumed) {
            key = QChar(0);
            return;
        }
    }
    if (OnKeyPress)
        OnKeyPress(this, key);
    if (key.isNull())
        return;
    FilterEditKey(key);
    if (key.isNull())
        return;
    if (key == QChar(13) && !options_.has(goAlwaysShowEditor)) {
        if (editorMode_)
            HideEditor();
        else
            ShowEditor();
        key = QChar(0);
    }
}

void TCustomExGrid::FilterEditKey(QChar& key)
{
    const ushort k = key.unicode();
    if (k == 0 || k == 3 || k == 8 || k == 13 || k == 22 || k == 24 || k == '-' || (k >= '0' && k <= '9') || k == 127)
        return;
    if (curCol_ < 0 || curCol_ >= GridCols().Count())
        return;
    const TGridCol* c = GridCol(curCol_);
    const TDataTypePro t = c->DataTypePro();
    if (t == dpInteger) {
        key = QChar(0);
        return;
    }
    if (c->ControlType() == ctCurrency && currencyStyle_->DrawCurrency())
        return;
    switch (t) {
    case dpDecimal: case dpQuantity: case dpPrice: case dpCurrency: case dpDiscount: case dpTaxRate:
        if (k == '.') {
            const bool hasPoint = editor_ && editor_->text().contains(QLatin1Char('.'));
            if (c->DataDec() <= 0 || hasPoint)
                key = QChar(0);
            return;
        }
        if (k == '*' || k == '+' || k == '/')
            return;
        key = QChar(0);
        return;
    case dpDate: case dpDateMonth:
        if (k == '.' || k == '/')
            return;
        if (k < '-' || k > '9')
            key = QChar(0);
        return;
    case dpDateTime:
        if (k == ' ' || k == '.' || k == '/' || k == ':')
            return;
        if (k < '-' || k > ':')
            key = QChar(0);
        return;
    case dpCode:
        if (k == '*' || k == '.' || k == '_' || (k >= 'A' && k <= 'Z'))
            return;
        if (k >= 'a' && k <= 'z') {
            key = QChar(k - 'a' + 'A');
            return;
        }
        key = QChar(0);
        return;
    default:
        return;
    }
}

void TCustomExGrid::keyPressEvent(QKeyEvent* e)
{
    // A character that reaches the grid while its editor is open on the current cell belongs
    // to the editor: opening the editor again would reload the cell and drop what was typed.
    const QString typed = e->text();
    if (!typed.isEmpty() && (typed[0].unicode() == 8 || typed[0].unicode() >= 32) &&
        !(e->modifiers() & Qt::ControlModifier) && editorMode_ && editor_ && editor_->isVisible() &&
        editCol_ == curCol_ && editRow_ == curRow_) {
        // A read-only editor passes the key back to the grid: it is dropped here, not sent again.
        if (!editor_->isReadOnly())
            QCoreApplication::sendEvent(editor_, e);
        e->accept();
        return;
    }
    int key = e->key();
    if (key == Qt::Key_Backtab)
        key = Qt::Key_Tab;
    Qt::KeyboardModifiers mods = e->modifiers();
    if (e->key() == Qt::Key_Backtab)
        mods |= Qt::ShiftModifier;
    KeyDown(key, mods);
    const QString text = e->text();
    for (QChar ch : text) {
        const ushort u = ch.unicode();
        if (options_.has(goEditing) && (u == 8 || u >= 32) && !(mods & Qt::ControlModifier)) {
            ShowEditorChar(ch);
            continue;
        }
        KeyPress(ch);
    }
    e->accept();
}

bool TCustomExGrid::takesTab() const
{
    // A grid being filled in moves on to the next cell with Tab, as Enter does.
    return options_.has(goTabs) || isEditableCell();
}

bool TCustomExGrid::focusNextPrevChild(bool next)
{
    // Tab moves between cells when the grid takes it, as the dialog-code query answers.
    if (takesTab())
        return false;
    return QAbstractScrollArea::focusNextPrevChild(next);
}

// ============================================================================ mouse

int TCustomExGrid::sizingColAt(int x, int y) const
{
    if (!options_.has(goColSizing) || fixedRows_ == 0 || y < 0 || y >= rowExtent(0))
        return -1;
    int cx = 0;
    for (int c = 0; c < colCount_; ++c) {
        if (c == fixedCols_)
            c = leftCol_;
        if (c >= colCount_)
            break;
        cx += colExtent(c);
        if (colExtent(c) > 0 && std::abs(x - cx) <= kSizingZone)
            return c;
        if (cx > x + kSizingZone)
            break;
    }
    return -1;
}

int TCustomExGrid::sizingRowAt(int x, int y) const
{
    if (!options_.has(goRowSizing) || fixedCols_ == 0 || x < 0 || x >= fixedWidth())
        return -1;
    int cy = fixedHeight();
    for (int r = topRow_; r < rowCount_ && cy <= y + kSizingZone; ++r) {
        cy += rowExtent(r);
        if (std::abs(y - cy) <= kSizingZone)
            return r;
    }
    return -1;
}

int TCustomExGrid::headerColAt(int x)
{
    LayoutHeader();
    for (int c = 0; c < GridCols().Count(); ++c) {
        if (!(c < fixedCols_ || c >= leftCol_))
            continue;
        const TGridCol* gc = GridCol(c);
        if (gc->Width <= 0)
            continue;
        if (gc->LeftPos + gc->Width + 4 > x)
            return c;
    }
    return -1;
}

void TCustomExGrid::MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, bool dbl, int x, int y)
{
    scrollByMouse_ = false;
    if (focusPolicy() != Qt::NoFocus && !IsActiveControl())
        setFocus(Qt::MouseFocusReason);
    if (button == Qt::LeftButton) {
        mouseButtonDown_ = true;
        if (editor_)
            editor_->ClickTime = pressTime_;
    }
    const QPoint cell = MouseCoord(x, y);
    const bool ctrl = shift & Qt::ControlModifier;
    if (button == Qt::LeftButton && (ctrl || dbl)) {
        const int sizeCol = sizingColAt(x, y);
        const int sizeRow = sizingRowAt(x, y);
        const bool onLine = sizeCol >= 0 || sizeRow >= 0;
        const bool onHeader = !onLine && fixedRows_ == 1 && y > 0 && y < headerHeight_ &&
                              GridCols().Count() > 0 && x > GridCol(0)->LeftPos;
        if (onLine || onHeader) {
            const int col = headerColAt(x);
            if (onLine && dbl && OnSizeLineDblClick && sizeCol >= 0) {
                const TGridCol* gc = GridCol(sizeCol);
                const int dist = x - (gc->LeftPos + gc->Width);
                bool canLock = false;
                OnSizeLineDblClick(sizeCol, canLock);
                LayoutHeader();
                const QPoint global = viewport()->mapToGlobal(QPoint(gc->LeftPos + gc->Width + dist, y));
                QCursor::setPos(global);
                if (canLock)
                    SetLockedCols(sizeCol - leftCol_ + 1);
            } else if (onHeader && ctrl && (CtrlFixCol || OnHeaderDblClick) && col >= 0) {
                bool canLock = false;
                if (OnHeaderDblClick)
                    OnHeaderDblClick(col, canLock);
                if (canLock || CtrlFixCol) {
                    if (col < fixedCols_)
                        UnfixColumn(col);
                    else
                        FixColumn(col);
                }
            }
        } else if (ctrl) {
            if (options_.has(goMoreRowSelect) && cell.y() >= fixedRows_) {
                SetRowSelected(cell.y(), !GetRowSelected(cell.y()));
                InvalidateRow(cell.y());
            }
        } else {
            const QPoint at(curCol_, curRow_);
            const QString text = at == cell ? GetEditText(curCol_, curRow_) : QString();
            if (OnDblClick)
                OnDblClick(this);
            // A double click on a cell its handler left as it was opens it to edit in place, as F2.
            if (at == cell && at == QPoint(curCol_, curRow_) && cell.x() >= fixedCols_ && cell.y() >= fixedRows_ &&
                isEditableCell() && !options_.has(goRowSelect) && IsActiveControl() &&
                GetEditText(curCol_, curRow_) == text)
                SetEditorMode(true);
        }
        return;
    }
    if (button == Qt::LeftButton) {
        const int sizeCol = sizingColAt(x, y);
        const int sizeRow = sizeCol < 0 ? sizingRowAt(x, y) : -1;
        if (sizeCol >= 0) {
            state_ = gsColSizing;
            sizingIndex_ = sizeCol;
            sizingPos_ = x;
            sizingOfs_ = colX(sizeCol);
        } else if (sizeRow >= 0) {
            state_ = gsRowSizing;
            sizingIndex_ = sizeRow;
            sizingPos_ = y;
            sizingOfs_ = rowY(sizeRow);
        } else if (drawFooter_ && y >= viewport()->height() - footerHeight_) {
            return;
        } else if (cell.x() >= 0 && (cell.x() < fixedCols_ || cell.y() < fixedRows_)) {
            if (options_.has(goRowMoving) && cell.x() < fixedCols_ && cell.y() >= fixedRows_) {
                state_ = gsRowMoving;
                moveIndex_ = movePos_ = cell.y();
            } else if (options_.has(goColMoving) && cell.y() < fixedRows_ && cell.x() >= fixedCols_) {
                state_ = gsColMoving;
                moveIndex_ = movePos_ = cell.x();
            }
        } else if (cell.x() >= 0) {
            if (options_.has(goEditing)) {
                if (cell.x() == curCol_ && cell.y() == curRow_) {
                    ShowEditor();
                } else {
                    MoveCurrent(cell.x(), cell.y(), true, true);
                    UpdateEdit();
                    if (options_.has(goAlwaysShowEditor) && !options_.has(goRowSelect) && IsActiveControl())
                        ShowEditor();
                }
                if (OnClick)
                    OnClick(this);
            } else {
                state_ = gsSelecting;
                if (shift & Qt::ShiftModifier) {
                    const QRect oldSel = Selection();
                    anchorCol_ = cell.x();
                    anchorRow_ = cell.y();
                    selectionMoved(oldSel);
                } else {
                    MoveCurrent(cell.x(), cell.y(), true, true);
                }
            }
        }
    } else if (button == Qt::RightButton && fixedRows_ == 1 && y < headerHeight_) {
        if (CanHeaderMenu && HeaderMenu) {
            HeaderMenu->popup(viewport()->mapToGlobal(QPoint(x, y)));
            return;
        }
    }
    if (OnMouseDown)
        OnMouseDown(this, button, shift, x, y);
    UpdateEdit();
}

void TCustomExGrid::MouseMove(int x, int y)
{
    scrollByMouse_ = true;
    oldLeftCol_ = -1;
    switch (state_) {
    case gsSelecting: {
        const QPoint cell = MouseCoord(x, y);
        if (cell.x() >= fixedCols_ && cell.y() >= fixedRows_ && (cell.x() != anchorCol_ || cell.y() != anchorRow_)) {
            const QRect oldSel = Selection();
            anchorCol_ = cell.x();
            anchorRow_ = cell.y();
            selectionMoved(oldSel);
        }
        break;
    }
    case gsColSizing: case gsRowSizing:
        sizingPos_ = state_ == gsColSizing ? x : y;
        viewport()->update();
        break;
    case gsColMoving: case gsRowMoving: {
        const QPoint cell = MouseCoord(qBound(0, x, viewport()->width() - 1), qBound(0, y, cellAreaHeight() - 1));
        if (state_ == gsColMoving) {
            if (x >= viewport()->width() && leftCol_ < maxLeftCol())
                MoveTopLeft(leftCol_ + 1, topRow_);
            else if (x < fixedWidth() && leftCol_ > fixedCols_)
                MoveTopLeft(leftCol_ - 1, topRow_);
            if (cell.x() >= fixedCols_)
                movePos_ = cell.x();
        } else {
            if (y >= cellAreaHeight() && topRow_ < maxTopRow())
                MoveTopLeft(leftCol_, topRow_ + 1);
            if (cell.y() >= fixedRows_)
                movePos_ = cell.y();
        }
        break;
    }
    default:
        break;
    }
}

void TCustomExGrid::MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y)
{
    scrollByMouse_ = true;
    const TGridState st = state_;
    state_ = gsNormal;
    switch (st) {
    case gsSelecting:
        MouseMove(x, y);
        state_ = gsNormal;
        if (OnClick)
            OnClick(this);
        break;
    case gsColSizing: {
        const int w = x - sizingOfs_;
        if (w > 1)
            SetColWidths(sizingIndex_, w);
        break;
    }
    case gsRowSizing: {
        const int h = y - sizingOfs_;
        if (h > 1)
            SetRowHeights(sizingIndex_, h);
        break;
    }
    case gsColMoving:
        if (movePos_ != moveIndex_)
            MoveColumn(moveIndex_, movePos_, true);
        UpdateEdit();
        break;
    case gsRowMoving:
        if (movePos_ != moveIndex_)
            MoveRow(moveIndex_, movePos_);
        UpdateEdit();
        break;
    default:
        break;
    }
    if (button == Qt::LeftButton)
        mouseButtonDown_ = false;
    if (OnMouseUp)
        OnMouseUp(this, button, shift, x, y);
}

void TCustomExGrid::mousePressEvent(QMouseEvent* e)
{
    // The time of the press as the system gives it, which the editor's next press is measured by.
    pressTime_ = qint64(e->timestamp());
    const QPoint p = e->position().toPoint();
    MouseDown(e->button(), e->modifiers(), false, p.x(), p.y());
}

void TCustomExGrid::mouseDoubleClickEvent(QMouseEvent* e)
{
    const QPoint p = e->position().toPoint();
    MouseDown(e->button(), e->modifiers(), true, p.x(), p.y());
}

void TCustomExGrid::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint p = e->position().toPoint();
    if (state_ == gsNormal) {
        if (sizingColAt(p.x(), p.y()) >= 0)
            viewport()->setCursor(Qt::SplitHCursor);
        else if (sizingRowAt(p.x(), p.y()) >= 0)
            viewport()->setCursor(Qt::SplitVCursor);
        else
            viewport()->unsetCursor();
    }
    MouseMove(p.x(), p.y());
}

void TCustomExGrid::mouseReleaseEvent(QMouseEvent* e)
{
    const QPoint p = e->position().toPoint();
    MouseUp(e->button(), e->modifiers(), p.x(), p.y());
}

void TCustomExGrid::wheelEvent(QWheelEvent* e)
{
    const bool down = e->angleDelta().y() < 0;
    if (down && OnMouseWheelDown && OnMouseWheelDown(this))
        return;
    if (!down && OnMouseWheelUp && OnMouseWheelUp(this))
        return;
    if (down && curRow_ < rowCount_ - 1)
        FocusCell(curCol_, curRow_ + 1, true);
    else if (!down && curRow_ > fixedRows_)
        FocusCell(curCol_, curRow_ - 1, true);
    e->accept();
}

// ============================================================================ focus and messages

void TCustomExGrid::focusInEvent(QFocusEvent* e)
{
    QAbstractScrollArea::focusInEvent(e);
    viewport()->update();
    if (!(editor_ && editor_->LosingFocusToGrid))
        UpdateEdit(true);
    if (editor_)
        editor_->LosingFocusToGrid = false;
    noteEnter();
}

void TCustomExGrid::noteEnter()
{
    if (entered_)
        return;
    entered_ = true;
    if (OnEnter)
        OnEnter(this);
}

void TCustomExGrid::focusOutEvent(QFocusEvent* e)
{
    QAbstractScrollArea::focusOutEvent(e);
    viewport()->update();
    QWidget* next = QApplication::focusWidget();
    if (!(editor_ && OwnsWidget(next) && next != this))
        HideEdit();
    checkExit(next);
}

void TCustomExGrid::checkExit(QWidget* newFocus)
{
    if (newFocus && OwnsWidget(newFocus))
        return;
    if (!newFocus && !window()->isActiveWindow())
        return;  // the window lost the focus, not the grid
    entered_ = false;
    if (OnExit)
        OnExit(this);
    HideEditor();
}

void TCustomExGrid::editorFocusLost(QWidget* newFocus) { checkExit(newFocus); }

void TCustomExGrid::resizeEvent(QResizeEvent* e)
{
    QAbstractScrollArea::resizeEvent(e);
    updateScrollRange();
    viewport()->update();
}

bool TCustomExGrid::event(QEvent* e)
{
    if (e->type() == QEvent::Type(QEvent::User + kMsgUpdateText)) {
        UpdateText();
        return true;
    }
    if (e->type() == QEvent::ShortcutOverride) {
        // Enter, Tab (when the grid takes it) and the editing keys (F2 opens the editor) belong to the grid,
        // not to shortcuts.
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_Escape ||
            (k->key() == Qt::Key_F2 && k->modifiers() == Qt::NoModifier && options_.has(goEditing))) {
            e->accept();
            return true;
        }
    }
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if ((k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) && takesTab()) {
            keyPressEvent(k);
            return true;
        }
    }
    return QAbstractScrollArea::event(e);
}

static_assert(sizeof(int) >= 4);

void TCustomExGrid::resetRowAttributes(int row)
{
    if (row >= 0 && row < int(rowColors_.size()))
        rowColors_[size_t(row)] = QColor();
    if (row >= 0 && row < int(rowFonts_.size()))
        rowFonts_[size_t(row)].reset();
    if (row >= 0 && row < int(rowMarks_.size()))
        rowMarks_[size_t(row)] = 0;
}

void TCustomExGrid::moveRowAttributes(int from, int to)
{
    auto moveIn = [&](auto& vec) {
        const int need = qMax(from, to) + 1;
        if (vec.empty())
            return;
        if (int(vec.size()) < need)
            vec.resize(size_t(need));
        auto item = std::move(vec[size_t(from)]);
        vec.erase(vec.begin() + from);
        vec.insert(vec.begin() + to, std::move(item));
    };
    moveIn(rowColors_);
    moveIn(rowFonts_);
    moveIn(rowMarks_);
}

void TCustomExGrid::permuteRowAttributes(int first, const std::vector<int>& order)
{
    const int end = first + int(order.size());
    auto permute = [&](auto& vec) {
        if (vec.empty() || int(vec.size()) <= first)
            return;
        if (int(vec.size()) < end)
            vec.resize(size_t(end));
        using T = typename std::decay_t<decltype(vec)>::value_type;
        std::vector<T> part;
        part.reserve(order.size());
        for (int i : order)
            part.push_back(std::move(vec[size_t(first + i)]));
        for (size_t i = 0; i < part.size(); ++i)
            vec[size_t(first) + i] = std::move(part[i]);
    };
    permute(rowColors_);
    permute(rowFonts_);
    permute(rowMarks_);
}
