/*
 * Implements the grid in two layers: TDrawExGrid passes drawing, editing and selection on to event
 * handlers, and TStringExGrid adds texts kept in a CellStore. Header captions live in the column
 * objects, so reads and writes of row 0 take another path than those of the data rows. Cell writes
 * go through SetCells, which updates cached column sums, repaints and queues a width fit; bulk
 * operations write to the store directly and must drop the sums themselves. The store is indexed
 * by column position, so it has to follow each size change and each row or column move of the
 * grid. An optional linked grid that this one owns mirrors row operations.
 */
#include "controls/grid/StringExGrid.h"
#include "controls/grid/CellStore.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/InplaceEdit.h"
#include "controls/grid/MoneyStyle.h"
#include "controls/grid/NumberText.h"
#include "controls/grid/GridTools.h"

#include <QApplication>
#include <algorithm>
#include <climits>
#include <QFontMetrics>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTimer>
#include <cmath>

// Counts text in code-page bytes, taking characters above 127 as two: "A元" has length 3. Column
// fitting uses this as its measure of width.
int ansiLength(QStringView text)
{
    int n = 0;
    for (QChar c : text)
        n += c.unicode() > 127 ? 2 : 1;
    return n;
}

namespace {
// The first characters of a text that fit in the given number of code-page bytes.
QString leftBytes(const QString& s, int bytes)
{
    int n = 0, i = 0;
    for (; i < s.size(); ++i) {
        const int w = s[i].unicode() > 127 ? 2 : 1;
        if (n + w > bytes)
            break;
        n += w;
    }
    return s.left(i);
}
} // namespace

// ============================================================================ TDrawExGrid

TDrawExGrid::TDrawExGrid(QWidget* parent) : TCustomExGrid(parent) {}

QPoint TDrawExGrid::MouseToCell(int x, int y)
{
    const QPoint c = MouseCoord(x, y);
    // Remembered because ColWidthsChanged reports a resize without knowing the column; it passes
    // this one to OnColumnSize.
    HitCol = c.x();
    return c;
}

TInplaceEdit* TDrawExGrid::CreateEditor()
{
    TInplaceEdit* e = TCustomExGrid::CreateEditor();
    e->EditMask = GetEditMask(Col(), Row());
    return e;
}

void TDrawExGrid::DrawCell(QPainter& p, int col, int row, const QRect& rect, TGridDrawState state)
{
    if (col < GridCols().Count()) {
        const TGridCol* c = GridCol(col);
        const bool highlighted = state.selected && (!state.focused || Options().has(goDrawFocusSelected) ||
                                                    Options().has(goRowSelect)) &&
                                 Options().has(goDrawFocusSelected);
        if (CurrencyStyle()->DrawCurrency() && c->ControlType() == ctCurrency)
            CurrencyStyle()->DrawMoney(p, GetEditText(col, row), highlighted, rect);
        if (c->ControlType() == ctCheck) {
            const QString t = GetEditText(col, row);
            const bool on = t == QLatin1String("True") || t == QLatin1String("T") || t == QLatin1String("1");
            // The cell is painted over first, so text drawn earlier in the same cell does not show
            // around the check box.
            p.fillRect(rect, p.brush());
            DrawCheckBox(p, rect, on ? 1 : 0, !c->ReadOnly());
        }
    }
    if (OnDrawCell)
        OnDrawCell(this, p, col, row, rect, state);
}

bool TDrawExGrid::SelectCell(int col, int row)
{
    TCustomExGrid::SelectCell(col, row);
    // A column without visible width cannot take the cursor, and the handler is not asked about
    // it.
    if (GetColWidths(col) < 1)
        return false;
    bool canSelect = true;
    if (OnSelectCell)
        OnSelectCell(this, col, row, canSelect);
    if (!ReadOnly() && col < GridCols().Count())
        setEditingOption(!GridCol(col)->ReadOnly());
    // The editor is shared by the columns, so it takes over the input method of the column being
    // entered; comparing the names first avoids setting it again within columns that use the same
    // one.
    if (InplaceEditor() && col < GridCols().Count() && InplaceEditor()->ImeName != GridCol(col)->ImeName) {
        InplaceEditor()->ImeMode = GridCol(col)->ImeMode;
        InplaceEditor()->ImeName = GridCol(col)->ImeName;
    }
    return canSelect;
}

QString TDrawExGrid::GetEditText(int col, int row) const
{
    QString v;
    if (OnGetEditText)
        OnGetEditText(const_cast<TDrawExGrid*>(this), col, row, v);
    return v;
}

void TDrawExGrid::SetEditText(int col, int row, const QString& value)
{
    noteEditPending();
    if (OnSetEditText)
        OnSetEditText(this, col, row, value);
}

QString TDrawExGrid::GetEditMask(int col, int row) const
{
    QString v = Col() >= 0 && Col() < GridCols().Count() ? GridCol(Col())->EditMask() : QString();
    if (OnGetEditMask)
        OnGetEditMask(const_cast<TDrawExGrid*>(this), col, row, v);
    return v;
}

void TDrawExGrid::ColumnMoved(int from, int to)
{
    if (OnColumnMoved)
        OnColumnMoved(this, from, to);
}

void TDrawExGrid::RowMoved(int from, int to)
{
    if (OnRowMoved)
        OnRowMoved(this, from, to);
}

void TDrawExGrid::DrawHeader(QPainter& p)
{
    TCustomExGrid::DrawHeader(p);
    if (FixedRows() != 1 || !CurrencyStyle()->DrawCurrency() || !CurrencyStyle()->ShowHeader())
        return;
    // The place names of the digits along the bottom of each money column's header.
    const int h = qAbs(CurrencyStyle()->HeadFont().pixelSize() > 0 ? CurrencyStyle()->HeadFont().pixelSize()
                                                                  : QFontMetrics(CurrencyStyle()->HeadFont()).height());
    for (int c = 0; c < GridCols().Count(); ++c) {
        const TGridCol* gc = GridCol(c);
        // Columns between the fixed ones and LeftCol are scrolled out of view and have no place in
        // the header now.
        if (gc->ControlType() != ctCurrency || gc->Width <= 0 || (c >= FixedCols() && c < LeftCol()))
            continue;
        CurrencyStyle()->DrawHeader(p, QRect(gc->LeftPos, HeaderHeight() - h, gc->Width, h));
    }
}

void TDrawExGrid::TopLeftChanged()
{
    TCustomExGrid::TopLeftChanged();
    if (OnTopLeftChanged)
        OnTopLeftChanged(this);
}

void TDrawExGrid::ColWidthsChanged()
{
    TCustomExGrid::ColWidthsChanged();
    // A width change counts as the user's own only while a mouse button is down. Widths set by
    // code leave LayoutChanged alone, so an automatic fit does not by itself cause the layout to
    // be saved in the destructor.
    if (MouseButtonDown()) {
        if (OnColumnSize)
            OnColumnSize(this, HitCol);
        LayoutChanged = true;
    }
}

// The lists are indexed by column position with the fixed columns included, so entries for those
// are skipped. A list may be shorter than colCount: names, captions and widths then stay as they
// are, while the flags become false.
bool TDrawExGrid::SetupGridCols(int colCount, const QStringList& colNames, const QStringList& captions,
                                const std::vector<int>& widths, const std::vector<int>& visible,
                                const std::vector<int>& isSystemID, const std::vector<int>& readOnly,
                                const std::vector<int>& isFixedVisible)
{
    if (colCount != ColCount())
        SetColCount(colCount);
    auto flag = [](const std::vector<int>& a, int i) { return i < int(a.size()) && a[size_t(i)] == 1; };
    for (int i = FixedCols(); i < colCount; ++i) {
        TGridCol* c = GridCol(i);
        if (i < colNames.size())
            c->ColName = colNames[i];
        if (i < captions.size())
            c->SetCaption(captions[i]);
        if (i < int(widths.size()))
            SetColWidths(i, widths[size_t(i)]);
        c->IsSystemID = flag(isSystemID, i);
        c->SetReadOnly(flag(readOnly, i));
        c->IsFixedVisible = flag(isFixedVisible, i);
    }
    // Hiding waits for a second pass, when the names, captions and widths of the columns have been
    // set. A column marked in isFixedVisible stays shown even if the visible list says 0.
    for (int j = FixedCols(); j < colCount; ++j) {
        const bool hiddenByList = j < int(visible.size()) && visible[size_t(j)] == 0;
        const bool fixedVisible = j < int(isFixedVisible.size()) && isFixedVisible[size_t(j)] != 0;
        if (hiddenByList && !fixedVisible)
            HideCol(GetColByColIndex(j));
    }
    return true;
}

// ============================================================================ TStringExGrid

TStringExGrid::TStringExGrid(QWidget* parent) : TDrawExGrid(parent), store_(std::make_unique<CellStore>())
{
    QFont f;
    f.setFamilies({QStringLiteral("宋体"), QStringLiteral("SimSun"), QStringLiteral("WenQuanYi Micro Hei")});
    f.setPixelSize(12);
    setFont(f);
    CanHeaderMenu = true;
    CreateGridHeaderMenu(this);
    syncStore();
    // A double click on a column's size line fits that column; with Ctrl held it fits them all,
    // and an exception from that is swallowed so that it does not leave the mouse handler.
    OnSizeLineDblClick = [this](int col, bool& canLock) {
        if (QApplication::keyboardModifiers() & Qt::ControlModifier) {
            try {
                FitColumnWidth(-1);
            } catch (...) {
            }
        } else if (col >= 0 && col < ColCount()) {
            FitColumnWidth(col);
        }
        canLock = false;
    };
}

TStringExGrid::~TStringExGrid()
{
    // A layout the user changed with the mouse or the set-up dialog is kept for the next opening.
    if (LayoutChanged)
        SaveColCustom();
    // A grid handed in through SetLinkGrid belongs to its caller and is left alone here.
    if (ownsLink_)
        delete linkGrid_;
}

void TStringExGrid::syncStore()
{
    store_->SetColCount(ColCount());
    store_->SetRowCount(RowCount());
}

// The sum is built by one scan of the store when first asked for and then kept per column, with
// adjustTotal following single writes. With an OnGetEditText handler the displayed texts may
// differ from the stored ones, so the base class does the summing and the cache is not used.
void TStringExGrid::ColumnSum(int col, double& sum, bool& any) const
{
    if (OnGetEditText) {
        TDrawExGrid::ColumnSum(col, sum, any);
        return;
    }
    if (col < 0 || col >= ColCount()) {
        sum = 0;
        any = false;
        return;
    }
    if (int(sums_.size()) < ColCount())
        sums_.resize(size_t(ColCount()));
    SumCache& c = sums_[size_t(col)];
    if (!c.valid) {
        // Starts from an empty sum, since adjustTotal may have left a partly adjusted one behind
        // when it cleared valid.
        c = SumCache();
        store_->ScanFromRow1(col, [&c](QStringView t) {
            ++c.nonEmpty;
            c.sum.add(t);
        });
        c.valid = true;
    }
    any = c.nonEmpty > 0;
    sum = c.sum.value();
}

// Keeps a cached sum in step with one changed cell, without a rescan. Replacing "12.50" by "3"
// takes 1250000000 off the exact part and adds 300000000. Texts that parseScaled refuses were
// summed in floating point, where subtracting would not reliably undo the addition, so they clear
// valid and the next ColumnSum scans again.
void TStringExGrid::adjustTotal(int col, QStringView oldText, QStringView newText)
{
    if (col < 0 || col >= int(sums_.size()) || !sums_[size_t(col)].valid)
        return;
    SumCache& c = sums_[size_t(col)];
    __int128 v = 0;
    if (!oldText.isEmpty()) {
        --c.nonEmpty;
        if (gridnum::parseScaled(oldText, v))
            c.sum.exact -= v;
        else
            c.valid = false;  // read the slow way: recount rather than drift
    }
    if (!newText.isEmpty()) {
        ++c.nonEmpty;
        if (gridnum::parseScaled(newText, v))
            c.sum.exact += v;
        else
            c.valid = false;
    }
}

void TStringExGrid::SizeChanged(int oldColCount, int oldRowCount)
{
    // Sums are cached by column position and over the present rows, so a change of either count
    // makes them stale.
    InvalidateTotals();
    TDrawExGrid::SizeChanged(oldColCount, oldRowCount);
    if (store_)
        syncStore();
    if (oldRowCount != RowCount())
        scheduleContentsFit();
}

void TStringExGrid::resizeEvent(QResizeEvent* e)
{
    TDrawExGrid::resizeEvent(e);
    // Only the width matters to the fit; a change of height alone queues nothing.
    if (e->oldSize().width() != e->size().width())
        scheduleContentsFit();
}

void TStringExGrid::KeepColumnsFitted()
{
    fitsContents_ = true;
    scheduleContentsFit();
}

void TStringExGrid::scheduleContentsFit(int writtenCol)
{
    // The fit of a list's layout was made on its captions before it had rows or its frame's
    // width: once both are there (the load and the show run on), it is made again, on the rows
    // of the first screen (those its painting makes anyway). A grid being typed into (a bill's
    // lines, the till's) only widens a column whose new text is wider, the written one alone: it
    // never narrows under the user's hands.
    if (!fitsContents_)
        return;
    // A negative column asks for all columns and outweighs single ones: once fitAllCols_ is set,
    // written columns are no longer collected. Otherwise each column is listed once, however many
    // of its cells are written.
    if (writtenCol < 0)
        fitAllCols_ = true;
    else if (!fitAllCols_ && std::find(fitCols_.begin(), fitCols_.end(), writtenCol) == fitCols_.end())
        fitCols_.push_back(writtenCol);
    if (contentsFitPending_)
        return;
    // The zero timer runs once control is back in the event loop, so a thousand cell writes in one
    // go lead to a single fit. Being tied to this object, it does not fire after the grid is
    // destroyed.
    contentsFitPending_ = true;
    QTimer::singleShot(0, this, [this] {
        // The requests are taken over and cleared before fitting, so one raised while the fit
        // changes widths is queued for another run instead of being lost.
        contentsFitPending_ = false;
        const bool all = fitAllCols_;
        std::vector<int> written;
        written.swap(fitCols_);
        fitAllCols_ = false;
        // Fitting may have been switched off between the request and this call, as when the user
        // drags a column edge.
        if (!fitsContents_)
            return;
        const int rows = qMax(1, VisibleRowCount() + 1);
        // Nobody types into such a grid, so its columns may narrow as well as widen.
        if (ReadOnly() || Options().has(goRowSelect) || !Options().has(goEditing)) {
            AutoFitColWidths(rows);
            return;
        }
        const auto widen = [this, rows](int col) {
            const int before = col >= FixedCols() && col < ColCount() && col < GridCols().Count() ? GetColWidths(col) : 0;
            if (before <= 0 || GridCol(col)->IsSystemID)
                return;
            // The fit may come out narrower, in which case the former width is put back: a column
            // of 80 that fits at 60 returns to 80, while one that fits at 95 stays at 95.
            FitColumnWidth(col, rows);
            if (GetColWidths(col) < before)
                SetColWidths(col, before);
        };
        if (all)
            for (int col = FixedCols(); col < ColCount(); ++col)
                widen(col);
        else
            for (int col : written)
                widen(col);
        // A grid shown wider than its columns (the till's, full screen) fills its width.
        spreadSpareWidth();
    });
}

QString TStringExGrid::GetCells(int col, int row) const
{
    // With a fixed header, row 0 shows the column's caption; the store is not consulted for it.
    if (FixedRows() > 0 && row == 0 && col >= 0 && col < GridCols().Count())
        return GridCol(col)->Caption2();
    return store_->Text(col, row);
}

QStringView TStringExGrid::CellView(int col, int row) const { return store_->View(col, row); }

// Writing to header row 0 sets a caption and adds columns when col lies beyond the last one. Other
// rows go to the store, and the cached sum, the painting, the width fit and an open editor are
// brought up to date from here.
void TStringExGrid::SetCells(int col, int row, const QString& text)
{
    if (FixedRows() > 0 && row == 0) {
        if (col < 0)
            return;
        if (col >= ColCount())
            SetColCount(col + 1);
        GridCol(col)->SetCaption(text);
        viewport()->update();
        return;
    }
    // The old text is read only for a kept total: a cell still to be made is not made to go.
    if (row >= 1 && col >= 0 && col < int(sums_.size()) && sums_[size_t(col)].valid)
        adjustTotal(col, store_->View(col, row), text);
    // Has to come after adjustTotal, which needs the text that is being replaced.
    store_->SetText(col, row, text);
    InvalidateCell(col, row);
    if (fitsContents_ && !text.isEmpty() && Options().has(goEditing) && !ReadOnly())
        scheduleContentsFit(col);
    // An open editor on this cell is reloaded, but not when the text came from the editor itself:
    // SetEditText raises EditUpdate around its call, so typing does not reset the editor's
    // contents.
    if (col == Col() && row == Row() && EditUpdate == 0 && InplaceEditor() && InplaceEditor()->isVisible() &&
        EditorMode())
        InplaceEditor()->UpdateContents();
}

void* TStringExGrid::Objects(int col, int row) const { return store_->Object(col, row); }

void TStringExGrid::SetObjects(int col, int row, void* obj)
{
    store_->SetObject(col, row, obj);
    InvalidateCell(col, row);
}

QStringList TStringExGrid::GetRows(int row) const
{
    QStringList l;
    for (int c = 0; c < ColCount(); ++c)
        l << GetCells(c, row);
    return l;
}

QStringList TStringExGrid::GetCols(int col) const
{
    QStringList l;
    for (int r = 0; r < RowCount(); ++r)
        l << GetCells(col, r);
    return l;
}

void TStringExGrid::SetRows(int row, const QStringList& texts)
{
    for (int c = 0; c < ColCount() && c < texts.size(); ++c)
        SetCells(c, row, texts[c]);
}

// Addresses the column by its ColIndex instead of its present position. An unknown index raises an
// error for the header or a row that has been written, but gives an empty text for a row not yet
// written. SetGridCell is stricter and raises in either case.
QString TStringExGrid::GetGridCell(int colIndex, int row) const
{
    const int pos = GetColByColIndex(colIndex);
    if (pos < 0) {
        if ((FixedRows() > 0 && row == 0) || store_->RowWritten(row))
            throw EListError(gridtext::ListIndexError);
        return QString();
    }
    return GetCells(pos, row);
}

void TStringExGrid::SetGridCell(int colIndex, int row, const QString& text)
{
    const int pos = GetColByColIndex(colIndex);
    if (pos < 0)
        throw EListError(gridtext::ListIndexError);
    SetCells(pos, row, text);
}

int TStringExGrid::GetCurColIndex() const
{
    return Col() >= 0 && Col() < GridCols().Count() ? GridCol(Col())->ColIndex : -1;
}

void TStringExGrid::SetColByColIndex(int colIndex)
{
    const int pos = GetColByColIndex(colIndex);
    if (pos < 0)
        throw EInvalidGridOperation(gridtext::IndexOutOfRange);
    SetCol(pos);
}

// The result tells whether the cell exists, not whether it holds a number: an empty or unreadable
// cell returns true with value 0. False means a row outside the data rows or an unknown column
// name.
bool TStringExGrid::GetCellValueByColName(int row, const QString& colName, double& value) const
{
    value = 0;
    if (row < 1 || row >= RowCount())
        return false;
    const int col = GetColByColName(colName);
    if (col < 0)
        return false;
    QString t = GetCells(col, row);
    FormatNumberText(col, t);
    if (!t.trimmed().isEmpty())
        value = gridnum::textToFloatDef(t, 0);
    return true;
}

// Looks at the stored texts, so blanks count as empty and texts supplied by an OnGetEditText
// handler are not considered.
bool TStringExGrid::IsRowEmpty(int row) const
{
    for (int c = 0; c < ColCount(); ++c)
        if (!store_->View(c, row).trimmed().isEmpty())
            return false;
    return true;
}

int TStringExGrid::FindRowByText(int col, const QString& text) const
{
    for (int r = FixedRows(); r < RowCount(); ++r)
        if (store_->View(col, r) == text)
            return r;
    return -1;
}

void TStringExGrid::SetRowCount(int value)
{
    TDrawExGrid::SetRowCount(value);
    if (ownsLink_ && linkGrid_)
        linkGrid_->SetRowCount(RowCount());
}

// Adds a row at the end and then moves it into place: with 5 rows, inserting at 2 creates row 5
// and moves it to 2. A row below 1 means append. The OnRowAdding handler can refuse before
// anything has changed.
bool TStringExGrid::InsertRow(int row)
{
    bool can = true;
    if (OnRowAdding)
        OnRowAdding(row, can);
    if (!can)
        return false;
    SetRowCount(RowCount() + 1);
    if (GetRowHeights(RowCount() - 1) != DefaultRowHeight())
        SetRowHeights(RowCount() - 1, DefaultRowHeight());
    if (row < 1)
        row = RowCount() - 1;
    else
        MoveRow(RowCount() - 1, row);
    MoveCurrent(Col(), row, true, true);
    UpdateEdit();
    return true;
}

// Empties the row, moves it to the end and cuts it off there, so the rows below close up. With two
// rows or fewer the row is emptied but kept, and the result is false; callers cannot take false to
// mean that nothing changed.
bool TStringExGrid::DeleteRow(int row)
{
    bool can = true;
    if (OnRowDeleting)
        OnRowDeleting(row, can);
    if (!can || row > RowCount() - 1 || row < 0)
        return false;
    ClearRow(row);
    if (RowCount() <= 2)
        return false;
    // The cursor leaves the row before it goes: to the row below, or to the one above if the last
    // row is being deleted.
    if (row == Row())
        MoveCurrent(Col(), row < RowCount() - 1 ? row + 1 : row - 1, true, true);
    if (row < RowCount() - 1)
        MoveRow(row, RowCount() - 1);
    // The row attributes belong to positions: those below the deleted row move up.
    moveRowAttributes(row, RowCount() - 1);
    resetRowAttributes(RowCount() - 1);
    SetRowCount(RowCount() - 1);
    return true;
}

void TStringExGrid::ClearRow(int row)
{
    // Clearing a header row resets the column definitions (name, caption, data type and control
    // type) rather than any stored text.
    if (row < FixedRows()) {
        for (int c = 0; c < GridCols().Count(); ++c) {
            TGridCol* gc = GridCol(c);
            gc->ColName.clear();
            gc->SetCaption(QString());
            gc->IsSystemID = false;
            gc->SetDataTypePro(dpString);
            gc->SetControlType(ctDefault);
        }
    } else {
        // The store is cleared without passing through SetCells, so no cell adjusts its column's
        // sum; the sums are dropped as a whole. ClearAllRows does the same.
        InvalidateTotals();
        store_->ClearRow(row);
        resetRowAttributes(row);
        InvalidateRow(row);
    }
    if (ownsLink_ && linkGrid_)
        linkGrid_->ClearRow(row);
}

void TStringExGrid::ClearAllRows()
{
    NeedRowSnapshot = true;
    InvalidateTotals();
    // Clearing starts at row 1, so the captions and the column set-up survive, and the number of
    // rows does not change.
    store_->ClearRowsFrom(1);
    for (int r = 1; r < RowCount(); ++r)
        resetRowAttributes(r);
    // The editor is emptied through the silent setter because the cell behind it has already been
    // cleared.
    if (InplaceEditor())
        InplaceEditor()->SetTextSilently(QString());
    if (ownsLink_ && linkGrid_)
        linkGrid_->ClearAllRows();
    viewport()->update();
}

void TStringExGrid::ResetCols()
{
    SetColCount(2);
    SetCol(qMin(1, ColCount() - 1));
    for (int c = 0; c < 2 && c < GridCols().Count(); ++c)
        GridCol(c)->ColIndex = c;
    ChangeSize(ColCount(), RowCount());
}

// Fills the rows from the data set, one record per row starting at row 1, and matches columns by
// FieldName. Texts go straight to the store, which spares the sum, repaint and fit work of
// SetCells for every cell; that work is done once at the end. An inactive data set returns false
// before the old rows are cleared.
bool TStringExGrid::LoadFromDataSet()
{
    if (!DataSet || !DataSet->Active())
        return false;
    ClearAllRows();
    std::vector<std::pair<int, int>> map;  // column position, field index
    for (int c = 0; c < ColCount() && c < GridCols().Count(); ++c) {
        const QString f = GridCol(c)->FieldName();
        if (!f.isEmpty())
            map.emplace_back(c, DataSet->FieldIndex(f));
    }
    // The record count serves only to reserve space, with one extra row for the header. The loop
    // itself runs to Eof, so a count that is zero or too small does no harm.
    const int hint = DataSet->RecordCount();
    if (hint > 0) {
        store_->ReserveRows(hint + 1);
        store_->SetRowCount(qMax(store_->RowCount(), hint + 1));
    }
    int row = 1;
    char16_t buf[48];
    QString hold;
    DataSet->First();
    while (!DataSet->Eof()) {
        // Doubling the row count keeps the number of enlargements small when the record count was
        // no help.
        if (row >= store_->RowCount())
            store_->SetRowCount(qMax(row + 1, store_->RowCount() * 2));
        for (const auto& [col, field] : map) {
            // The column names a field that the data set does not have; its cells stay empty.
            if (field < 0)
                continue;
            const QVariant v = DataSet->FieldValue(field);
            store_->SetText(col, row, gridnum::variantTextView(v, buf, hold));
        }
        ++row;
        DataSet->Next();
    }
    store_->SetRowCount(qMax(store_->RowCount(), row));
    InvalidateTotals();
    // Here row is one past the last record: three records leave it at 4, which is the header plus
    // three rows. An empty data set leaves 1.
    SetRowCount(row);
    // Brings the store back to the grid's own size, as the doubling may have made it larger.
    syncStore();
    viewport()->update();
    return true;
}

void TStringExGrid::SetCellSource(std::shared_ptr<const TGridCellSource> source)
{
    store_->SetSource(std::move(source));
    InvalidateTotals();
}

void TStringExGrid::SetColumnSource(int col, int sourceCol) { store_->SetColumnSource(col, sourceCol); }

void TStringExGrid::SetRowRecord(int row, int record)
{
    store_->SetRowRecord(row, record);
    InvalidateTotals();
}

void TStringExGrid::SetRowRecords(int firstRow, const std::vector<int>& records)
{
    store_->SetRowRecords(firstRow, records);
    InvalidateTotals();
}

QString TStringExGrid::GetEditText(int col, int row) const
{
    // Starts from the cell's own text, which the handler may replace; the base version would start
    // from an empty one.
    QString v = GetCells(col, row);
    if (OnGetEditText)
        OnGetEditText(const_cast<TStringExGrid*>(this), col, row, v);
    return v;
}

void TStringExGrid::SetEditText(int col, int row, const QString& value)
{
    ++EditUpdate;
    try {
        // An unchanged text is not written again. The header row is exempt from this test because
        // its captions are not in the store, so the comparison would say nothing about them. The
        // OnSetEditText handler is called either way.
        if (store_->View(col, row) != value || (FixedRows() > 0 && row == 0))
            SetCells(col, row, value);
    } catch (...) {
        // The counter must go back down on an error too; left raised, it would stop SetCells from
        // refreshing the open editor from then on.
        --EditUpdate;
        throw;
    }
    --EditUpdate;
    TDrawExGrid::SetEditText(col, row, value);
}

void TStringExGrid::ColumnMoved(int from, int to)
{
    // The cached sums are indexed by position and would belong to the wrong columns after the
    // move.
    InvalidateTotals();
    store_->MoveCol(from, to);
    viewport()->update();
    TDrawExGrid::ColumnMoved(from, to);
    if (MouseButtonDown())
        LayoutChanged = true;
}

void TStringExGrid::RowMoved(int from, int to)
{
    // The column sums are kept, since they do not depend on the order of the data rows.
    store_->MoveRow(from, to);
    viewport()->update();
    TDrawExGrid::RowMoved(from, to);
}

void TStringExGrid::AfterMoveRow(int from, int to)
{
    if (ownsLink_ && linkGrid_)
        linkGrid_->MoveRow(from, to);
}

// Refers to a grid owned by someone else: with ownsLink_ false it is neither freed nor given this
// grid's row changes. A twin made by SetCreateLinkGrid is deleted first.
void TStringExGrid::SetLinkGrid(TStringExGrid* grid)
{
    if (grid == this)
        return;
    if (ownsLink_)
        SetCreateLinkGrid(false);
    linkGrid_ = grid;
}

void TStringExGrid::SetCreateLinkGrid(bool on)
{
    if (on) {
        if (ownsLink_)
            return;
        linkGrid_ = nullptr;  // a twin assigned from outside is dropped, not freed
        auto* twin = new TStringExGrid(this);
        twin->setObjectName(QStringLiteral("LinkGrid"));
        twin->hide();
        twin->SetColCount(10);
        twin->Tag = 99;
        twin->SetRowCount(RowCount());
        linkGrid_ = twin;
        ownsLink_ = true;
    } else {
        // The twin is also a child widget of this grid; deleting it takes it out of the parent's
        // children, so Qt does not free it a second time.
        if (ownsLink_)
            delete linkGrid_;
        linkGrid_ = nullptr;
        ownsLink_ = false;
    }
}

// ============================================================================ drawing

void TStringExGrid::DrawCell(QPainter& p, int col, int row, const QRect& rect, TGridDrawState state)
{
    if (FixedRows() > 0 && row == 0)
        return;
    const TGridCol* c = col < GridCols().Count() ? GridCol(col) : nullptr;
    const bool money = c && c->ControlType() == ctCurrency && CurrencyStyle()->DrawCurrency();
    // Money and check-box cells are left to the base call at the end, which draws them itself.
    if (DefaultDrawing && c && !money && c->ControlType() != ctCheck) {
        QString text = GetCells(col, row);
        if (isDecimalType(c->DataTypePro())) {
            FormatNumberText(col, text);
            if (!text.trimmed().isEmpty()) {
                // The default of 1 keeps unreadable text on display: "abc" counts as 1 and is
                // shown as it stands, while "0.00" counts as 0 and becomes "0" or blank, depending
                // on ShowZero.
                if (gridnum::textToFloatDef(text, 1) == 0 && !text.isEmpty())
                    text = c->ShowZero ? QStringLiteral("0") : QString();
                if (col == Col() && row == Row())
                    const_cast<TGridCol*>(c)->CurValue = text;
            }
        } else if (c->DataTypePro() == dpOrderNo) {
            // Such a column shows the row's position whatever its cell holds, so the numbering
            // stays continuous after rows move.
            text = QString::number(row);
        }
        const QFontMetrics fm(p.font());
        const int tw = fm.horizontalAdvance(text);
        int x = rect.left() + 2;
        if (c->Alignment == taRightJustify)
            x = rect.left() + rect.width() - tw - 2;
        else if (c->Alignment == taCenter)
            x = rect.left() + (rect.width() - tw) / 2;
        const int lh = fm.height();
        p.save();
        p.setClipRect(rect);
        if (c->AutoEnter && (c->DataTypePro() == dpString || c->DataTypePro() == dpCode)) {
            const int zero = qMax(1, fm.horizontalAdvance(QLatin1Char('0')));
            // The room for the first line in byte units, less one as a margin: a cell 100 wide
            // with a "0" of 6 gives 100 / 6 - 1 = 15.
            const int limit = rect.width() / zero - 1;
            int bytes = 0, i = 0;
            while (bytes < limit && i < text.size()) {
                if (text[i] == QLatin1Char('\n'))
                    break;
                bytes += text[i].unicode() > 127 ? 2 : 1;
                ++i;
            }
            // With a limit of 15, eight double-byte characters reach 16, so the eighth goes to the
            // second line.
            if (bytes > limit) {
                // A double-byte character straddling the limit moves the split one byte back.
                --i;
            }
            QString line1 = text, line2;
            if (i < text.size()) {
                line1 = text.left(i);
                line2 = text.mid(i);
                // A line break at the split has done its work and would otherwise push the second
                // line down.
                if (line2.startsWith(QLatin1Char('\n')))
                    line2.remove(0, 1);
            }
            const int x1 = rect.left() + 1;
            if (!line2.isEmpty()) {
                const int mid = (rect.top() + rect.bottom() + 1) / 2 + 3;
                const QRect r1(rect.left(), rect.top(), rect.width(), mid - rect.top());
                p.drawText(QRect(x1, (r1.bottom() + 1 - rect.top() - lh) / 2 + rect.top() + 1, rect.width(), lh),
                           Qt::AlignLeft | Qt::AlignTop, line1);
                // A wrapped text needs a row of double height, which is found out only while
                // painting. The comparison stops the repaint that follows from setting the height
                // again.
                if (GetRowHeights(row) != DefaultRowHeight() * 2)
                    SetRowHeights(row, DefaultRowHeight() * 2);
                p.drawText(QRect(x1, mid, rect.width(), lh), Qt::AlignLeft | Qt::AlignTop, line2);
            } else {
                p.drawText(QRect(x1, rect.top() + (rect.height() - lh) / 2, rect.width(), lh),
                           Qt::AlignLeft | Qt::AlignTop, line1);
            }
        } else {
            p.drawText(QRect(x, rect.top() + (rect.height() - lh) / 2, qMax(tw, 1) + 1, lh),
                       Qt::AlignLeft | Qt::AlignTop, text);
        }
        p.restore();
    }
    // Runs last and with the clipping undone, so an OnDrawCell handler paints over the standard
    // text.
    TDrawExGrid::DrawCell(p, col, row, rect, state);
}

void TStringExGrid::FitColumnWidth(int col) { FitColumnWidth(col, INT_MAX); }

// Sets the width from the wider of the caption and the longest text in the first `rows` data rows;
// a negative col does so for the whole grid. Texts are measured by counting characters, not by the
// font, which is cheaper on long lists.
void TStringExGrid::FitColumnWidth(int col, int rows)
{
    if (col < 0) {
        for (int c = 0; c < ColCount(); ++c)
            FitColumnWidth(c, rows);
        return;
    }
    if (col >= ColCount() || col >= GridCols().Count())
        return;
    TGridCol* c = GridCol(col);
    QString head = c->Caption();
    // In a caption with a bar, only the part after the first bar counts, cut to 20 bytes.
    const int bar = head.indexOf(QLatin1Char('|'));
    if (bar >= 0)
        head = leftBytes(head.mid(bar + 1), 20);
    // Semicolons separate the lines of a caption, and the longest line decides: "ab;cde" leaves
    // "cde". Each pass drops at least one semicolon, so the loop ends.
    while (head.contains(QLatin1Char(';'))) {
        const int semi = head.indexOf(QLatin1Char(';'));
        const QString a = head.left(semi), b = leftBytes(head.mid(semi + 1), 20);
        head = ansiLength(a) >= ansiLength(b) ? a : b;
    }
    const QFontMetrics fm(font());
    const int headerWidth = fm.horizontalAdvance(head) + 4;
    int maxLen = 0;
    const bool numeric = c->DataType != ftUnknown && c->DataType != ftString;
    // Computed in 64 bits because rows may be INT_MAX, where adding 1 would overflow an int. The
    // extra 1 accounts for the header row.
    const int lastRow = int(qMin<qint64>(RowCount(), qint64(rows) + 1));
    for (int r = 1; r < lastRow; ++r) {
        int len = 0;
        if (numeric) {
            double v = 0;
            GetCellValueByColName(r, c->ColName, v);
            // Whole digits plus decimals plus 4 spare characters: 1234.5 in a column with two
            // decimals counts as 4 + 2 + 4 = 10.
            len = int(QString::number(qint64(std::trunc(v))).size()) + c->DataDec() + 4;
        } else {
            len = ansiLength(store_->View(col, r)) + 2;
        }
        maxLen = qMax(maxLen, len);
    }
    // A width of -1 is a marker and not a measure; overwriting it would make the column appear.
    if (c->Width == -1 || GetColWidths(col) == -1)
        return;
    const int a = fm.horizontalAdvance(QLatin1Char('A'));
    // With an "A" of 7 pixels and 10 characters, the texts need 70: a caption measuring 60 gives
    // 67, whereas one measuring 80 gives 84.
    if (headerWidth < a * maxLen)
        SetColWidths(col, a * maxLen - 3);
    else
        SetColWidths(col, headerWidth + 4);
}

void TStringExGrid::AutoFitColWidths(int rows)
{
    const QFontMetrics fm(font());
    for (int col = FixedCols(); col < ColCount() && col < GridCols().Count(); ++col) {
        TGridCol* c = GridCol(col);
        if (c->IsSystemID || !c->SaveColCustom || GetColWidths(col) <= 0)
            continue;
        // As a header view fits to its contents: a long list is measured on its first rows, so
        // opening a large report does not make the text of every cell.
        FitColumnWidth(col, rows);
        const QString upper = c->GetCaption1Text(QString());
        if (isDecimalType(c->DataTypePro())) {
            // Decimal columns get at least the width of "12345678.00", but those captioned 颜色
            // (colour) or 尺码 (size) keep the width of their contents.
            if (upper != QStringLiteral("颜色") && upper != QStringLiteral("尺码"))
                SetColWidths(col, qMax(GetColWidths(col), fm.horizontalAdvance(QStringLiteral("12345678.00"))));
        } else if (c->ControlType() == ctDate) {
            const QString sample = c->DataTypePro() == dpDateTime ? QStringLiteral("2004-01-01 12:30:31")
                                                                   : QStringLiteral("2004-01-01");
            SetColWidths(col, qMax(GetColWidths(col), fm.horizontalAdvance(sample) + 20));
        }
    }
    spreadSpareWidth();
}

// The width the columns leave of the grid goes to its text columns, in equal parts.
void TStringExGrid::spreadSpareWidth()
{
    int total = 0, count = 0, textCols = 0;
    for (int col = 0; col < ColCount(); ++col) {
        const int w = GetColWidths(col);
        if (w <= 0)
            continue;
        total += w;
        ++count;
        if (col >= FixedCols() && col < GridCols().Count()) {
            const TDataTypePro t = GridCol(col)->DataTypePro();
            if (t == dpString || t == dpInteger || t == dpCode || t == dpOrderNo)
                ++textCols;
        }
    }
    const int scroll = verticalScrollBar()->isVisible() ? verticalScrollBar()->width() + 2 : 0;
    // Takes off 2 pixels for each visible column, the scroll bar if it is shown, and a margin of
    // 2, so the widened columns have less than the full width to share.
    const int spare = width() - total - count * 2 - scroll - 2;
    if (spare < 1 || textCols == 0)
        return;
    for (int col = FixedCols(); col < ColCount() && col < GridCols().Count(); ++col) {
        const TDataTypePro t = GridCol(col)->DataTypePro();
        // With 100 pixels to spare and three text columns, each grows by 100 / 3 + 2 = 35. Hidden
        // columns are passed over, as adding to their width would bring them into view.
        if (GetColWidths(col) > 0 && (t == dpString || t == dpInteger || t == dpCode || t == dpOrderNo))
            SetColWidths(col, GetColWidths(col) + spare / textCols + 2);
    }
}

// ============================================================================ click to sort

void TStringExGrid::MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, bool dbl, int x, int y)
{
    // Remembers the column of a plain single left click for MouseUp to compare. Other buttons,
    // modifier keys and double clicks store -1, which rules out sorting on release.
    SortClickCol = (button == Qt::LeftButton && shift == Qt::NoModifier && !dbl) ? MouseToCell(x, y).x() : -1;
    TDrawExGrid::MouseDown(button, shift, dbl, x, y);
}

void TStringExGrid::MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y)
{
    // Read before the base class handles the release, since that may end the sizing state that is
    // tested below.
    const TGridState before = GridState();
    TDrawExGrid::MouseUp(button, shift, x, y);
    if (before == gsColSizing)
        fitsContents_ = false; // the user's widths stay
    const QPoint cell = MouseToCell(x, y);
    // A sort needs press and release on the same header cell; dragging to another column or
    // letting go over the data rows does nothing.
    if (cell.y() != 0 || cell.x() != SortClickCol || cell.x() < 0 || FixedRows() == 0)
        return;
    if (before == gsColSizing)
        return;
    const QRect r = CellRect(cell.x(), 0);
    // Within 5 pixels of either edge the click is taken as aimed at the size line, not at the
    // caption.
    if (x - r.left() <= 5 || r.left() + r.width() - x <= 5)
        return;
    // A column not sorted last starts ascending, and further clicks on it alternate. The direction
    // is updated even when CanSort is off, so whoever reads SortOptions or SortAscending still
    // sees the click.
    if (SortOptions.SortDirection == sdDescending || SortOptions.SortCol != cell.x())
        SortOptions.SortDirection = sdAscending;
    else
        SortOptions.SortDirection = sdDescending;
    SortAscending = SortOptions.SortDirection == sdAscending;
    if (!SortOptions.CanSort)
        return;
    if (BusinessMode == bmBillGrid)
        SortBillGridByCol(cell.x());
    else
        SortByCol(cell.x());
}
