#pragma once
// TDrawExGrid adds the draw-grid events and column-aware selection to the grid core;
// TStringExGrid stores a text and an object per cell and addresses cells by design index.
#include "controls/grid/ExGrid.h"
#include "controls/grid/GridSnapshot.h"
#include "controls/grid/NumberText.h"

#include <QStringList>
#include <memory>

class CellStore;
class TGridCellSource;

// What the grid reads of a data set: the loader walks the records in order.
class TGridDataSet {
public:
    virtual ~TGridDataSet() = default;
    virtual bool Active() const = 0;
    virtual int FieldIndex(const QString& fieldName) const = 0;  // -1 when none
    virtual void First() = 0;
    virtual bool Eof() const = 0;
    virtual void Next() = 0;
    virtual QVariant FieldValue(int field) const = 0;
    virtual int RecordCount() const { return -1; }
};

struct TSortOptions {
    bool CanSort = true;
    QString SecondaryIndex;  // comma-separated column positions
    TSortStyle SortStyle = ssCustom;
    bool SortCaseSensitive = false;
    int SortCol = 0;
    TSortDirection SortDirection = sdAscending;
    bool UpdateOnSizeChange = false;
    // Set by program code before a sort; cleared by the sort.
    std::function<int(const QString&, const QString&)> Compare;
};

class TDrawExGrid : public TCustomExGrid {
    Q_OBJECT
public:
    explicit TDrawExGrid(QWidget* parent = nullptr);

    int HitCol = -1;
    bool LayoutChanged = false;

    std::function<void(QObject*, int from, int to)> OnColumnMoved;
    std::function<void(QObject*, int from, int to)> OnRowMoved;
    std::function<void(QObject*, int col)> OnColumnSize;
    std::function<void(QObject*, QPainter&, int col, int row, const QRect&, TGridDrawState)> OnDrawCell;
    std::function<void(QObject*, int col, int row, QString& value)> OnGetEditMask;
    std::function<void(QObject*, int col, int row, QString& value)> OnGetEditText;
    std::function<void(QObject*, int col, int row, const QString& value)> OnSetEditText;
    std::function<void(QObject*, int col, int row, bool& canSelect)> OnSelectCell;
    TNotifyEvent OnTopLeftChanged;

    QPoint MouseToCell(int x, int y);
    bool SetupGridCols(int colCount, const QStringList& colNames, const QStringList& captions,
                       const std::vector<int>& widths, const std::vector<int>& visible,
                       const std::vector<int>& isSystemID, const std::vector<int>& readOnly,
                       const std::vector<int>& isFixedVisible);

    TInplaceEdit* CreateEditor() override;
    void DrawCell(QPainter& p, int col, int row, const QRect& rect, TGridDrawState state) override;
    bool SelectCell(int col, int row) override;
    QString GetEditText(int col, int row) const override;
    void SetEditText(int col, int row, const QString& value) override;
    QString GetEditMask(int col, int row) const override;
    void ColumnMoved(int from, int to) override;
    void RowMoved(int from, int to) override;
    void DrawHeader(QPainter& p) override;
    void TopLeftChanged() override;
    void ColWidthsChanged() override;
};

class TStringExGrid : public TDrawExGrid {
    Q_OBJECT
public:
    explicit TStringExGrid(QWidget* parent = nullptr);
    ~TStringExGrid() override;

    // --- cells by position
    QString GetCells(int col, int row) const;
    void SetCells(int col, int row, const QString& text);
    QString Cells(int col, int row) const { return GetCells(col, row); }
    void* Objects(int col, int row) const;
    void SetObjects(int col, int row, void* obj);
    QStringList GetRows(int row) const;
    QStringList GetCols(int col) const;
    void SetRows(int row, const QStringList& texts);
    // A view of a cell's text without a copy; valid until the next write.
    QStringView CellView(int col, int row) const;

    // --- cells by design index
    QString GetGridCell(int colIndex, int row) const;
    void SetGridCell(int colIndex, int row, const QString& text);
    int GetCurColIndex() const;
    void SetColByColIndex(int colIndex);

    bool GetCellValueByColName(int row, const QString& colName, double& value) const;
    bool IsRowEmpty(int row) const;
    int FindRowByText(int col, const QString& text) const;

    bool InsertRow(int row);
    bool AddRow(int row) { return InsertRow(row); }
    bool DeleteRow(int row);
    void ClearRow(int row);
    void ClearAllRows();
    void ResetCols();
    bool LoadFromDataSet();
    // Cells made on demand: a fill gives the source, the columns it makes (a source column per
    // grid column, -1 for none) and each row's record (replacing what the row's sourced cells
    // held); a cell's text is then made the first time
    // anything reads it (painting, Cells, exports, sorting, the filter) and kept, and a write
    // replaces it. Rows inserted later hold only what is written into them.
    void SetCellSource(std::shared_ptr<const TGridCellSource> source);
    void SetColumnSource(int col, int sourceCol);
    void SetRowRecord(int row, int record);
    // Rows `firstRow`, `firstRow` + 1, ... from `records` in turn: a fill's rows at once.
    void SetRowRecords(int firstRow, const std::vector<int>& records);

    void SortByCol(int col);
    void SortBillGridByCol(int col);
    void FitColumnWidth(int col) override;
    // The width from the caption and the first `rows` rows only (the automatic fit of a long list).
    void FitColumnWidth(int col, int rows);
    void AutoFitColWidths(int rows = 1000);

    TStringExGrid* LinkGrid() const { return linkGrid_; }
    void SetLinkGrid(TStringExGrid* grid);
    bool CreateLinkGrid() const { return ownsLink_; }
    void SetCreateLinkGrid(bool on);

    void SetRowCount(int value) override;
    void DrawCell(QPainter& p, int col, int row, const QRect& rect, TGridDrawState state) override;
    QString GetEditText(int col, int row) const override;
    void SetEditText(int col, int row, const QString& value) override;
    void ColumnMoved(int from, int to) override;
    void RowMoved(int from, int to) override;
    void AfterMoveRow(int from, int to) override;
    void SizeChanged(int oldColCount, int oldRowCount) override;
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, bool dbl, int x, int y) override;
    void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) override;
    // True while a list without a saved layout keeps its columns fitted: they are fitted again
    // to the rows and the width it takes once it has them, until the user sizes a column.
    bool FitsContents() const { return fitsContents_; }
    // Keeps the columns fitted so, as a list without a saved layout does (pickers, which keep
    // none).
    void KeepColumnsFitted();

    TGridDataSet* DataSet = nullptr;
    QString FileNameSaved;
    bool AutoColWidth = true;
    int PrintFixCols = 1;
    int VersionTag = 0;
    int GradingTag = 0;
    int PositionTag = 0;
    TSortOptions SortOptions;
    int EditUpdate = 0;

    std::function<void(int row, bool& canAddDel)> OnRowAdding;
    std::function<void(int row, bool& canAddDel)> OnRowDeleting;
    std::function<void(QObject* menuItem, bool& canEvent)> OnClickMenuEvent;
    std::function<void(QObject*, int col, int row, int rowInc)> OnCustomSort;

    // --- saved layouts (WinGrid.Dat), header menu, find, filter and export
    void LoadColCustom(const QString& suffix = QString());
    void SaveColCustom();
    void ShowColCustom();
    void HeaderMenuClick(QObject* item);
    void ShowFindDialog();
    void FilterRows(bool direct, const QString& text);
    // The exports return the file written, empty when nothing was written.
    QString ExportToExcel(const QString& fileName = QString(), const QString& sheetName = QString());
    QString ExportToWord(const QString& title = QString());
    bool ExportToHtml(const QString& fileName);
    void KeyDown(int& key, Qt::KeyboardModifiers shift) override;
    // The caption of the form the grid sits on; empty without one.
    QString ParentFormCaption() const;

    QString LayoutKey;
    int LayoutNo = 0;
    bool LayoutReverted = false;
    int LastFindCol = 0;
    int LastFindDirection = 0;
    QString LastFindText;
    std::vector<TRowSnapshot> RowSnapshot;
    std::vector<TRowSnapshot> LinkRowSnapshot;
    TFilterConditions FilterConditions;
    bool NeedRowSnapshot = true;

    CellStore& Store() const { return *store_; }
    // Column totals are kept between paints and follow single cell writes; anything else
    // that changes many cells drops them.
    void ColumnSum(int col, double& sum, bool& any) const override;
    void InvalidateTotals() { sums_.clear(); }

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    // A column written (its index), or every column (-1): fitted once the events run on.
    void scheduleContentsFit(int writtenCol = -1);
    void spreadSpareWidth();
    bool fitsContents_ = false;
    bool contentsFitPending_ = false;
    bool fitAllCols_ = false;
    std::vector<int> fitCols_;
    struct SumCache {
        bool valid = false;
        gridnum::DecimalSum sum;
        int nonEmpty = 0;
    };
    void syncStore();
    void adjustTotal(int col, QStringView oldText, QStringView newText);

    mutable std::vector<SumCache> sums_;

    std::unique_ptr<CellStore> store_;
    TStringExGrid* linkGrid_ = nullptr;
    bool ownsLink_ = false;
};

// Length of a text in the program's double-byte code page: characters above 127 take two bytes.
int ansiLength(QStringView text);
