#pragma once
// TCustomExGrid: the data grid core. It paints its own cells (only the visible ones), keeps
// typed columns in GridCols, a header with caption groups, a footer with totals, and an
// in-place editor chosen by the column's editor kind.
#include "controls/grid/GridTypes.h"

#include <QAbstractScrollArea>
#include <QDateTime>
#include <QFont>
#include <QPoint>
#include <QRect>
#include <memory>
#include <vector>

class QMenu;
class QPainter;
class QTimer;
class TGridCol;
class TGridCols;
class TGridHeaderControl;
class TInplaceEdit;

// Puts the text of every open cell editor, and every edit confirmed but not yet stored, into its
// cell. Runs by itself before any button, menu item or shortcut of a window does its work. Only
// the grids edited since the last commit (an editor shown or typed into) take part.
void CommitGridEdits();
class TMoneyStyle;

class TCustomExGrid : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TCustomExGrid(QWidget* parent = nullptr);
    ~TCustomExGrid() override;

    // --- geometry and options -------------------------------------------------------------
    int ColCount() const { return colCount_; }
    void SetColCount(int value);
    int RowCount() const { return rowCount_; }
    virtual void SetRowCount(int value);
    int FixedCols() const { return fixedCols_; }
    void SetFixedCols(int value);
    int FixedRows() const { return fixedRows_; }
    void SetFixedRows(int value);
    int DefaultColWidth() const { return defaultColWidth_; }
    void SetDefaultColWidth(int value);
    int DefaultRowHeight() const { return defaultRowHeight_; }
    void SetDefaultRowHeight(int value);
    int GridLineWidth() const { return gridLineWidth_; }
    void SetGridLineWidth(int value);
    TGridOptions Options() const { return options_; }
    void SetOptions(TGridOptions value);
    TScrollStyle ScrollBars() const { return scrollBars_; }
    void SetScrollBars(TScrollStyle value);
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool value);
    int Ctl3DThickNess() const { return ctl3D_; }
    void SetCtl3DThickNess(int value);
    int HeaderHeight() const { return headerHeight_; }
    void SetHeaderHeight(int value);
    bool DrawFooter() const { return drawFooter_; }
    void SetDrawFooter(bool value);
    int FooterHeight() const { return footerHeight_; }
    void SetFooterHeight(int value);
    int LockedCols() const { return lockedCols_; }
    void SetLockedCols(int count);
    QColor HeaderColor() const { return headerColor_; }
    void SetHeaderColor(const QColor& c);
    Qt::PenStyle LineStyle() const { return lineStyle_; }
    void SetLineStyle(Qt::PenStyle s);

    // Grid-wide decimals per data type (-1: each column's own); written into GridCols too.
    int DefaultDecimal() const { return decimals_[0]; }
    int DecimalQTY() const { return decimals_[1]; }
    int DecimalPRI() const { return decimals_[2]; }
    int DecimalSUM() const { return decimals_[3]; }
    int DecimalDIS() const { return decimals_[4]; }
    int DecimalTAX() const { return decimals_[5]; }
    void SetDefaultDecimal(int v);
    void SetDecimalQTY(int v);
    void SetDecimalPRI(int v);
    void SetDecimalSUM(int v);
    void SetDecimalDIS(int v);
    void SetDecimalTAX(int v);

    bool DefaultDrawing = true;
    QColor Color;
    QColor BKColor;
    QColor LineColor;
    QColor FixedColor;
    QColor EditFocusColor;
    TButtonGlyphMode ButtonGlyphMode = bmDETAIL;
    bool DrawZebra = true;
    QColor ZebraColor;
    QColor FooterColor;
    int CaptionSumCol = 1;
    bool FixedRadixPoint = false;
    bool FixQuantityDecimal = false;
    bool FixPriceDecimal = false;
    bool FixTotalDecimal = false;
    bool FixTotal2Decimal = false;
    int PrintFlag = 0;
    int Tag = 0;
    TBusinessMode BusinessMode = bmNormal;
    bool AutoNext = false;
    bool ShowLock = false;
    bool CtrlFixCol = false;
    bool CanHeaderMenu = false;
    QMenu* HeaderMenu = nullptr;
    int SortClickCol = -1;
    int SortedCol = -1;
    bool SortAscending = true;

    TMoneyStyle* CurrencyStyle() const { return currencyStyle_.get(); }
    TGridCols& GridCols() const;
    TGridCol* GridCol(int position) const;  // raises EListError outside the collection
    TGridHeaderControl* HeaderControl() const { return header_.get(); }
    TInplaceEdit* InplaceEditor() const { return editor_; }
    TGridState GridState() const { return state_; }
    bool MouseButtonDown() const { return mouseButtonDown_; }

    // --- current cell and scrolling --------------------------------------------------------
    int Col() const { return curCol_; }
    int Row() const { return curRow_; }
    void SetCol(int value);
    void SetRow(int value);
    int LeftCol() const { return leftCol_; }
    int TopRow() const { return topRow_; }
    void SetTopRow(int value);
    void SetLeftCol(int value);
    QRect Selection() const;  // left, top, right, bottom as x, y, right(), bottom()
    void FocusCell(int col, int row, bool moveAnchor);
    QPoint MouseCoord(int x, int y) const;  // (col, row), -1 parts outside the cells
    int VisibleColCount() const;
    int VisibleRowCount() const;
    QRect CellRect(int col, int row) const;  // viewport coordinates; empty when not visible

    int GetColWidths(int col) const;
    void SetColWidths(int col, int width);
    int GetRowHeights(int row) const;
    void SetRowHeights(int row, int height);
    void ChangeSize(int newColCount, int newRowCount);

    void MoveCurrent(int col, int row, bool moveAnchor, bool show);
    void MoveTopLeft(int left, int top);
    void ShowEditor();
    void HideEditor();
    void SetEditorMode(bool on);
    bool EditorMode() const { return editorMode_; }
    void ShowEditorChar(QChar ch);
    void UpdateEdit(bool focusFlag = false);
    void HideEdit();
    void UpdateText();

    // --- attribute stores by position ------------------------------------------------------
    QColor GetColColor(int col) const;
    void SetColColor(int col, const QColor& c);
    QColor GetRowColor(int row) const;
    void SetRowColor(int row, const QColor& c);
    QFont GetColFont(int col) const;
    void SetColFont(int col, const QFont& f, const QColor& color = QColor());
    QColor GetColFontColor(int col) const;
    QFont GetRowFont(int row) const;
    // The font's colour travels beside it (a Qt font has none); invalid: the grid's text colour.
    void SetRowFont(int row, const QFont& f, const QColor& color = QColor());
    QColor GetRowFontColor(int row) const;
    bool GetRowSelected(int row) const;
    // Whether the row carries a colour or font of its own (the filter snapshot keeps only those).
    bool HasRowColor(int row) const;
    bool HasRowFont(int row) const;
    void SetRowSelected(int row, bool on);

    void InvalidateGrid();
    void InvalidateCell(int col, int row);
    void InvalidateRow(int row);
    void InvalidateCol(int col);

    // --- column and row operations ---------------------------------------------------------
    void MoveColumn(int from, int to, bool keepGroups = false);
    void MoveColProperties(int from, int to);
    void MoveRow(int from, int to);
    void HideCol(int col);
    void HideColByName(const QString& colName);
    void ShowCol(int col);
    int GetColByColIndex(int colIndex) const;
    int GetColByColName(const QString& colName) const;
    int GetColByCaption(const QString& caption) const;
    void FixColumn(int col);
    void UnfixColumn(int col);
    void LayoutHeader();

    // --- numbers and totals ----------------------------------------------------------------
    void FormatNumberText(int col, QString& text) const;
    QString GetColSumText(int col) const;
    // The sum of a column's cell texts (rows 1 on) and whether any was not empty.
    virtual void ColumnSum(int col, double& sum, bool& any) const;
    // Pattern of the column: number of decimals and whether trailing zeros are kept.
    void ColumnPattern(int col, int& decimals, bool& fixedDecimals) const;

    // --- hooks (the descendants override) --------------------------------------------------
    virtual void FitColumnWidth(int col) { Q_UNUSED(col); }
    virtual TInplaceEdit* CreateEditor();
    virtual bool CanEditShow() const;
    virtual void DrawCell(QPainter& p, int col, int row, const QRect& rect, TGridDrawState state);
    virtual bool SelectCell(int col, int row);
    virtual void BeginUpdate();
    virtual void EndUpdate();
    virtual bool CanEditAcceptKey(QChar key) const { Q_UNUSED(key); return true; }
    virtual bool CanGridAcceptKey(int key, Qt::KeyboardModifiers shift) const;
    virtual bool CanEditModify() const { return canEditModify_; }
    virtual QString GetEditText(int col, int row) const;
    virtual void SetEditText(int col, int row, const QString& value);
    virtual QString GetEditMask(int col, int row) const;
    virtual int GetEditLimit() const { return 0; }
    virtual void ColumnMoved(int from, int to);
    virtual void RowMoved(int from, int to);
    virtual void DrawHeader(QPainter& p);
    virtual void SizeChanged(int oldColCount, int oldRowCount);
    virtual void TopLeftChanged();
    virtual void ColWidthsChanged();
    virtual void RowHeightsChanged();
    virtual void AfterMoveRow(int from, int to);
    virtual void PaintFooter(QPainter& p);

    // Keys as the grid and its editor hand them on: KeyDown takes keys, KeyPress characters.
    // A handled key or character is set to 0.
    virtual void KeyDown(int& key, Qt::KeyboardModifiers shift);
    virtual void KeyPress(QChar& key);
    void FilterEditKey(QChar& key);
    bool IsActiveControl() const;
    // True when the widget is the grid, its editor or one of the editor's pop-ups.
    bool OwnsWidget(const QWidget* w) const;

    void DrawHeaderCell(QPainter& p, int left, int top, int right, int bottom, const QString& text,
                        int frame, const QFont& font);
    static void DrawCheckBox(QPainter& p, const QRect& rect, int state, bool enabled);
    // Top of line k (from 1) of n header lines between top and bottom.
    static int HeaderLineY(int top, int bottom, int n, int k, int lineHeight);
    // True when the text reads as a date-time with the program's date settings.
    static bool IsValidDateTimeText(const QString& text);
    static bool ParseDateTimeText(const QString& text, QDateTime& value);
    // The same parts without a QDateTime, whose local time looks the time zone up each time.
    static bool ParseDateTimeParts(const QString& text, QDate& date, QTime& time);

    // --- events ----------------------------------------------------------------------------
    TNotifyEvent OnEdited;
    // Before a window's command runs (CommitGridEdits): the window takes the current cell as
    // entered, as when the cell is left.
    TNotifyEvent OnEditCommitted;
    TNotifyEvent OnEditing;
    TNotifyEvent OnButtonClick;
    TNotifyEvent OnDrawHeader;
    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TNotifyEvent OnExit;
    // Raised when the focus comes to the grid or its editor from another control (not when it
    // returns from the grid's own editor or when the window is activated again).
    TNotifyEvent OnEnter;
    std::function<void(int col, bool& canLock)> OnSizeLineDblClick;
    std::function<void(int col, bool& canLock)> OnHeaderDblClick;
    std::function<void(QObject*, int& key, Qt::KeyboardModifiers)> OnKeyDown;
    std::function<void(QObject*, QChar& key)> OnKeyPress;
    std::function<void(QObject*, Qt::MouseButton, Qt::KeyboardModifiers, int x, int y)> OnMouseDown;
    std::function<void(QObject*, Qt::MouseButton, Qt::KeyboardModifiers, int x, int y)> OnMouseUp;
    std::function<bool(QObject*)> OnMouseWheelDown;  // true: handled
    std::function<bool(QObject*)> OnMouseWheelUp;

    // Mouse handling with the shift state of the press (double: the second press of a double
    // click); public so that tests and descendants can drive gestures at exact points.
    virtual void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, bool dbl, int x, int y);
    virtual void MouseMove(int x, int y);
    virtual void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);

protected:
    void paintEvent(QPaintEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;
    bool event(QEvent* e) override;
    bool focusNextPrevChild(bool next) override;
    void changeEvent(QEvent* e) override;

    // Paints the whole visible grid into p (the viewport's painter or an image's).
public:
    void PaintGrid(QPainter& p, const QRect& clip);

protected:
    int cellAreaHeight() const;
    int colExtent(int col) const;
    int rowExtent(int row) const;
    int colX(int col) const;  // -1 when scrolled out
    int rowY(int row) const;  // -1 when scrolled out
    int fixedWidth() const;
    int fixedHeight() const;
    int maxTopRow() const;
    int maxLeftCol() const;
    int lastFullRow() const;
    int lastFullCol() const;
    void updateScrollRange();
    void clampInView(int col, int row);
    void selectionMoved(const QRect& oldSel);
    void normaliseDateCell();
    bool isEditableCell() const;
    // Tab and Shift+Tab move between cells: with goTabs, or while the cells can be edited.
    bool takesTab() const;
    void fitHeaderToCaptionLines();
    void editorFocusLost(QWidget* newFocus);
    void leaveGrid();
    int headerColAt(int x);
    int sizingColAt(int x, int y) const;
    int sizingRowAt(int x, int y) const;
    void paintCells(QPainter& p, int fromCol, int toCol, bool fixedPart);
    void checkExit(QWidget* newFocus);
    void noteEnter();
    // An editor was shown or typed into: the next commit has work in this grid.
    void noteEditPending() { editPending_ = true; }

    friend class TInplaceEdit;
    friend void CommitGridEdits();
    // goEditing follows the selected column without the side effects of SetOptions.
    void setEditingOption(bool on)
    {
        if (on)
            options_ += goEditing;
        else
            options_ -= goEditing;
    }
    // Row attribute stores, for the row operations of the descendants.
    void moveRowAttributes(int from, int to);
    void permuteRowAttributes(int first, const std::vector<int>& order);
    void resetRowAttributes(int row);

private:
    void setDecimal(int index, int value);
    void resetTopLeft();
    void moveColumnRaw(int from, int to);
    int visibleCountFromStart() const;

    int colCount_ = 2;
    int rowCount_ = 5;
    int fixedCols_ = 1;
    int fixedRows_ = 1;
    int defaultColWidth_ = 64;
    int defaultRowHeight_ = 18;
    int gridLineWidth_ = 1;
    TGridOptions options_;
    TScrollStyle scrollBars_ = ssBoth;
    bool readOnly_ = false;
    int ctl3D_ = 1;
    int headerHeight_ = 18;
    bool drawFooter_ = false;
    int footerHeight_ = 30;
    int lockedCols_ = 0;
    QColor headerColor_;
    Qt::PenStyle lineStyle_ = Qt::SolidLine;
    int decimals_[6] = {-1, -1, -1, -1, -1, -1};

    std::vector<int> colWidths_;   // empty until a width differs from the default
    std::vector<int> rowHeights_;  // likewise
    int curCol_ = 1, curRow_ = 1;
    int anchorCol_ = 1, anchorRow_ = 1;
    int leftCol_ = 1, topRow_ = 1;
    int editCol_ = -1, editRow_ = -1;
    bool editorMode_ = false;
    bool canEditModify_ = true;
    TGridState state_ = gsNormal;
    int sizingIndex_ = -1, sizingPos_ = 0, sizingOfs_ = 0;
    int moveIndex_ = -1, movePos_ = -1;
    int oldLeftCol_ = 0;
    bool leftKeyMove_ = false;
    bool scrollByMouse_ = false;
    bool mouseButtonDown_ = false;
    int updateLock_ = 0;
    bool inScroll_ = false;
    bool entered_ = false;
    bool editPending_ = false;
    qint64 pressTime_ = 0;

    std::unique_ptr<TGridHeaderControl> header_;
    std::unique_ptr<TMoneyStyle> currencyStyle_;
    TInplaceEdit* editor_ = nullptr;

    std::vector<QColor> colColors_, rowColors_;  // invalid: none set
    struct FontEntry {
        QFont font;
        QColor color;
    };
    using FontList = std::vector<std::unique_ptr<FontEntry>>;
    static const FontEntry* fontEntry(const FontList& list, int index);
    void setFontEntry(FontList& list, int index, const QFont& f, const QColor& color);
    FontList colFonts_, rowFonts_;
    std::vector<unsigned char> rowMarks_;
};
