/*
 * Runs a list window from its conditions to a filled grid and on to the order a row names.
 * ShowQuery takes the subclass's DefineColumns, then BuildGrid, AskFilter, LoadData and FillGrid,
 * in that order, since each step reads what the one before left. The rows travel through
 * QueryDataSet into MainGrid and its link grid, which use the same row numbers, so the order
 * behind a selected row is found by that number. FillGrid either hands both grids one shared
 * source that makes text when a cell is read, or writes each cell itself when a window's hook or a
 * lacking link column calls for it.
 */
#include "repair/queries/uBaseSimpleQueryForm_QX.h"

#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/QueryCellSource.h"
#include "core/login/LoginContext.h"
#include "core/login/WorkLog.h"
#include "core/util/NumberUtils.h"
#include "core/util/TextUtils.h"
#include "repair/order/RepairBillOpener.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>

#include <cmath>

namespace simplequery {

// Qt stacks override cursors, so these may nest: tbQueryClick holds one while FillGrid holds
// another. The destructor undoes exactly one push on each way out, early returns included.
struct SimpleQueryCursor {
    SimpleQueryCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~SimpleQueryCursor() { QApplication::restoreOverrideCursor(); }
};

// A cell's text by its column's kind. Numbers stored as numbers are rounded from the value
// itself: the trip through their text and back gives the same digits and costs the fill most
// of its time.
QString cellTextOf(const QVariant* v, TDataTypePro type, TControlType control)
{
    // The data type decides before the control type: a dpQuantity column with ctCurrency is still
    // kind 1, and a dpInteger one stays 0. A dpString column with ctCurrency becomes kind 3, so it
    // is rounded as money although its type says text.
    const int kind = type == dpQuantity ? 1
                     : type == dpPrice  ? 2
                     : type == dpCurrency || (type != dpInteger && control == ctCurrency) ? 3
                                                                                          : 0;
    // A lacking field and a null value read alike: "0" for integers, a rounded zero for the
    // numeric kinds, an empty text for the rest.
    if (!v || TField::ValueIsNull(*v))
        return type == dpInteger ? QStringLiteral("0") : kind > 0 ? RoundByKindText(kind, 0) : QString();
    if (type == dpInteger)
        return QString::number(ParseInt(TField::ValueText(*v)));
    if (kind == 0)
        return TField::ValueText(*v);
    const int id = v->typeId();
    // Other stored types, such as numbers kept as strings, and doubles that are not finite fall
    // through to the parse of their text below.
    if (id == QMetaType::Double || id == QMetaType::LongLong || id == QMetaType::Int) {
        const double d = v->toDouble();
        if (std::isfinite(d))
            return RoundByKindText(kind, d);
    }
    return RoundByKindText(kind, ParseFloat(TField::ValueText(*v)));
}

// The eager fill's way in: a null field, which FindField gives for a name the dataset lacks, takes
// the same path as a null value.
QString cellText(const TField* f, TDataTypePro type, TControlType control)
{
    return cellTextOf(f ? &f->Value() : nullptr, type, control);
}

// The list's cells made when first read, from the rows the fill saw.
// The row number and the link grid's fields come from it too: kNumber for the number of the
// record's row, kLink for a field's own text.
class SimpleCellSource final : public TRowsCellSource {
public:
    enum Kind { kCell, kNumber, kLink };
    struct Column {
        int field = -1; // -1: the dataset lacks it
        TDataTypePro type = dpString;
        TControlType control = ctDefault;
        Kind kind = kCell;
    };
    // Indexed by the source column number that FillGrid gives to SetColumnSource, so the order of
    // the entries must match those calls.
    std::vector<Column> columns;
    // Each record's row number, as the fill met it.
    std::vector<int> numbers;

protected:
    // Only the cell's own field is decoded, not the whole row.
    QString RecordText(int record, int sourceCol) const override
    {
        if (sourceCol >= int(columns.size()))
            return QString();
        const Column& c = columns[size_t(sourceCol)];
        // Looked up by record, not by grid row, so the number stays with its record. A record
        // beyond the vector reads as empty.
        if (c.kind == kNumber)
            return record < int(numbers.size()) ? QString::number(numbers[size_t(record)]) : QString();
        // A column without a field passes null on, so an integer column still shows "0" while a
        // link column shows nothing.
        const QVariant* v = c.field < 0 ? nullptr : &rows->cell(record, c.field);
        if (c.kind == kLink)
            return v ? TField::ValueText(*v) : QString();
        return cellTextOf(v, c.type, c.control);
    }
};

} // namespace simplequery

TfrmBaseQueryForm_QX::TfrmBaseQueryForm_QX(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    setWindowTitle(QStringLiteral("汽修查询窗口"));
    pnlTitle->hide();
}

// The link grid is asked for here because BuildGrid and FillGrid go through LinkGrid() later. The
// title panel the parent constructor hid is shown again, and each column starts as plain text
// until SetColumn says otherwise.
TfrmBaseSimpleQueryForm_QX::TfrmBaseSimpleQueryForm_QX(QWidget* parent) : TfrmBaseQueryForm_QX(parent)
{
    setObjectName(QStringLiteral("frmBaseSimpleQueryForm_QX"));
    setWindowTitle(QStringLiteral("草稿单据查询"));
    pnlTitle->show();
    LoadCompanySelector(QString());
    QueryOptions = qoAskCondition;
    if (QAction* q = ToolItem(QStringLiteral("tbQuery"))) {
        q->setVisible(true);
        connect(q, &QAction::triggered, this, &TfrmBaseSimpleQueryForm_QX::tbQueryClick);
    }
    // The action starts hidden but still matters: a double click runs the same handler, which
    // reads this action's caption for the work log.
    if (QAction* e = ToolItem(QStringLiteral("tbEdit"))) {
        e->setText(QStringLiteral("查看单据"));
        e->setVisible(false);
        connect(e, &QAction::triggered, this, &TfrmBaseSimpleQueryForm_QX::tbEditClick);
    }
    MainGrid->SetCreateLinkGrid(true);
    MainGrid->OnDblClick = [this](QObject*) { MainGridDblClick(); };
    connect(cbxCompany, &QComboBox::activated, this, &TfrmBaseSimpleQueryForm_QX::cbxCompanyChange);
    ColumnControlTypes.fill(ctDefault);
    ColumnDataTypes.fill(dpString);
}

// The index must lie in 0 to kMaxQueryColumns - 1. ColumnCount is not raised here, so a subclass
// sets it as well. Column 0 belongs to the row number: BuildGrid overwrites its caption and
// FillGrid never looks up its field.
void TfrmBaseSimpleQueryForm_QX::SetColumn(int i, const QString& caption, const QString& field, TDataTypePro type,
                                           TControlType control)
{
    ColumnCaptions[size_t(i)] = caption;
    ColumnFields[size_t(i)] = field;
    ColumnDataTypes[size_t(i)] = type;
    ColumnControlTypes[size_t(i)] = control;
}

// Link column 0 stays blank and is skipped by the fill. The places 1 and 2 are fixed, because
// tbEditClick reads the type and the number from them.
void TfrmBaseSimpleQueryForm_QX::SetBillLinks()
{
    LinkColumnCount = 3;
    LinkFields[0].clear();
    LinkFields[1] = QStringLiteral("BillType");
    LinkFields[2] = QStringLiteral("BillID");
}

void TfrmBaseSimpleQueryForm_QX::ShowQuery(int rightNo)
{
    // A window of the work area goes when it is closed, and its tab with it (a hidden frame
    // stays as a grey tab); a modal one belongs to its caller.
    if (!(SimpleOptions & sqoModal))
        setAttribute(Qt::WA_DeleteOnClose);
    // Stored before DefineColumns and the load, so that a subclass's overrides can already read
    // it.
    RightNo = rightNo;
    DefineColumns();
    BuildGrid();
    MainGrid->LoadColCustom(QString());
    // Pending events such as painting are handled before the dialog and the load, while clicks and
    // keys are held back so that none of them acts on a half-built window.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    {
        // The block ends before the window is shown, so the wait cursor is gone by the time a
        // modal window runs its own loop.
        simplequery::SimpleQueryCursor cursor;
        if (!(SimpleOptions & sqoNoLoad)) {
            // When the conditions are cancelled, a work-area window still opens with an empty
            // list, whereas a modal one returns without being shown.
            if (!(SimpleOptions & sqoNoDialog) && !AskFilter()) {
                MainGrid->setFocus();
                if (!(SimpleOptions & sqoModal))
                    ShowForm();
                return;
            }
            // A failed load closes the window only under qoCloseOnLoadFail; otherwise it opens
            // with no rows.
            if (!LoadData()) {
                if (hasOption(qoCloseOnLoadFail)) {
                    close();
                    return;
                }
            } else {
                FillGrid();
            }
        }
    }
    MainGrid->setFocus();
    if (SimpleOptions & sqoModal) {
        FormStyle = fsNormal;
        setModal(true);
        ExecModal(*this);
    } else {
        ShowForm();
    }
}

void TfrmBaseSimpleQueryForm_QX::ResetFilter() { Conditions.ClearConditions(); }

// The conditions are cleared before each asking, so the answers of the last query do not carry
// over unless a subclass overrides this or ResetFilter.
bool TfrmBaseSimpleQueryForm_QX::AskFilter()
{
    ResetFilter();
    return Conditions.Execute();
}

void TfrmBaseSimpleQueryForm_QX::BuildGrid()
{
    setWindowTitle(Title);
    lblCaption->setText(Title);
    ColumnCaptions[0] = QStringLiteral("行号");
    // The clamped count is written back, so FillGrid's loops stay inside the fixed arrays too. A
    // count of 0 becomes 1, which leaves the row number alone.
    ColumnCount = qBound(1, ColumnCount, kMaxQueryColumns);
    QStringList captions, names;
    for (int i = 0; i < ColumnCount; ++i) {
        captions << ColumnCaptions[size_t(i)];
        // A column without a field still needs a name: column 3 becomes "Col3".
        names << (ColumnFields[size_t(i)].isEmpty() ? QStringLiteral("Col%1").arg(i) : ColumnFields[size_t(i)]);
    }
    MainGrid->SetupGridCols(ColumnCount, names, captions, {}, {}, {}, {}, {});
    const int twoLines = 2 * MainGrid->fontMetrics().height();
    // A "|" in any caption asks for room for two lines of text. With a font 15 high the limit is
    // 30: a header of 24 is set to 36, one of 32 is left as it is.
    if (!captions.filter(QStringLiteral("|")).isEmpty() && MainGrid->HeaderHeight() < twoLines)
        MainGrid->SetHeaderHeight(36);
    for (int i = 0; i < ColumnCount; ++i) {
        // The defined index and the place in the grid may differ, so the type and control go to
        // the place found; a negative answer means the grid lacks the column.
        const int pos = MainGrid->GetColByColIndex(i);
        if (pos < 0)
            continue;
        MainGrid->GridCol(pos)->SetDataTypePro(ColumnDataTypes[size_t(i)]);
        MainGrid->GridCol(pos)->SetControlType(ColumnControlTypes[size_t(i)]);
    }
    if (LinkColumnCount != 0)
        MainGrid->LinkGrid()->SetColCount(LinkColumnCount);
}

// Rows not fetched have no dataset record to stand on and no field to pass, so either hook rules
// them out. The remaining tests are the ones FillGrid makes for its lazy path, and the two must
// stay in step.
bool TfrmBaseSimpleQueryForm_QX::CanListRowsNotFetched() const
{
    if (!LazyCells || OnFormatSimpleCell || OnAfterFillSimpleRow)
        return false;
    // A link column the grid lacks keeps the eager fill, which writes where it always did.
    for (int j = 0; j < LinkColumnCount; ++j)
        if (!IsBlank(LinkFields[size_t(j)]) && MainGrid->LinkGrid()->GetColByColIndex(j) < 0)
            return false;
    return true;
}

// Here r is the next row to fill and starts at 1. An inactive dataset leaves it there, so
// FilledRows ends at 0. Subclasses that change how cells are made should keep r, the row records
// and the row numbers in agreement.
int TfrmBaseSimpleQueryForm_QX::FillGrid()
{
    simplequery::SimpleQueryCursor cursor;
    MainGrid->ClearAllRows();
    MainGrid->LinkGrid()->ClearAllRows();
    int r = 1;
    if (QueryDataSet.Active()) {
        // Each column's field once, not by name for every cell.
        std::array<const TField*, kMaxQueryColumns> fields{}, links{};
        std::array<int, kMaxQueryColumns> positions{};
        for (int i = 0; i < ColumnCount; ++i) {
            // Column 0 gets no field, being the row number. Places are looked up anew for each
            // fill.
            fields[size_t(i)] = i > 0 ? QueryDataSet.FindField(ColumnFields[size_t(i)]) : nullptr;
            positions[size_t(i)] = MainGrid->GetColByColIndex(i);
        }
        for (int j = 0; j < LinkColumnCount; ++j)
            if (!IsBlank(LinkFields[size_t(j)]))
                links[size_t(j)] = QueryDataSet.FindField(LinkFields[size_t(j)]);
        const int records = QueryDataSet.RecordCount();
        // A list that came in two parts lists the rows after the first by their records.
        const bool parted = ListRows > records && FetchWholeList && CanListRowsNotFetched();
        // With 200 records fetched and ListRows at 5000, a parted list sizes the grid for 5000
        // rows; otherwise only the 200 count.
        const int listed = parted ? ListRows : records;
        MainGrid->SetRowCount(qMax(MainGrid->RowCount(), listed + 3));
        MainGrid->LinkGrid()->SetRowCount(MainGrid->RowCount());
        // Without a hook of the window's own, the cells are made when first read.
        bool lazy = LazyCells && !OnFormatSimpleCell;
        // A link column the grid lacks keeps the eager fill, which writes where it always did.
        for (int j = 0; j < LinkColumnCount && lazy; ++j)
            lazy = IsBlank(LinkFields[size_t(j)]) || MainGrid->LinkGrid()->GetColByColIndex(j) >= 0;
        // Source columns left from an earlier fill are dropped first, in both grids, before the
        // new ones are set below.
        for (int c = 0; c < MainGrid->ColCount(); ++c)
            MainGrid->SetColumnSource(c, -1);
        TStringExGrid* linkGrid = MainGrid->LinkGrid();
        for (int c = 0; c < linkGrid->ColCount(); ++c)
            linkGrid->SetColumnSource(c, -1);
        // Keeps hold of the source after it is moved into the grid, because the row numbers are
        // still to be written into it.
        std::shared_ptr<simplequery::SimpleCellSource> lazySource;
        bool given = false;
        if (lazy) {
            auto source = std::make_shared<simplequery::SimpleCellSource>();
            lazySource = source;
            source->rows = QueryDataSet.Rows();
            // Sized for whichever is larger, the rows held or the rows listed, since a record
            // number from either may index it.
            source->numbers.resize(size_t(qMax(source->rows ? int(source->rows->size()) : 0, listed)));
            if (parted)
                source->fetchWhole = FetchWholeList;
            if (positions[0] >= 0) {
                // The size before each push_back is the index of the new entry. With the row
                // number, two data columns and two links, all in the grid, the row number takes 0,
                // the data 1 and 2, and the links 3 and 4.
                MainGrid->SetColumnSource(positions[0], int(source->columns.size()));
                source->columns.push_back({-1, dpString, ctDefault, simplequery::SimpleCellSource::kNumber});
            }
            for (int i = 1; i < ColumnCount; ++i) {
                if (positions[size_t(i)] < 0)
                    continue;
                MainGrid->SetColumnSource(positions[size_t(i)], int(source->columns.size()));
                source->columns.push_back({fields[size_t(i)] ? fields[size_t(i)]->Index() : -1,
                                           ColumnDataTypes[size_t(i)], ColumnControlTypes[size_t(i)]});
            }
            for (int j = 0; j < LinkColumnCount; ++j) {
                if (IsBlank(LinkFields[size_t(j)]))
                    continue;
                // The place cannot be negative here: a link column the grid lacks has already
                // turned lazy off.
                linkGrid->SetColumnSource(linkGrid->GetColByColIndex(j), int(source->columns.size()));
                source->columns.push_back({links[size_t(j)] ? links[size_t(j)]->Index() : -1, dpString, ctDefault,
                                           simplequery::SimpleCellSource::kLink});
            }
            linkGrid->SetCellSource(source);
            MainGrid->SetCellSource(std::move(source));
            // Without a row hook of the window's own, every row's record is given at once, a
            // column at a time: row by row a hundred thousand rows touch every column in turn.
            if (!OnAfterFillSimpleRow) {
                // Entry k is the record of grid row k + 1. If the dataset visits records 2, 0 and
                // 1, they go to rows 1, 2 and 3, and numbers[2] becomes 1.
                std::vector<int> rowRecords;
                rowRecords.reserve(size_t(qMax(listed, 0)));
                for (QueryDataSet.First(); !QueryDataSet.Eof(); QueryDataSet.Next()) {
                    const int record = QueryDataSet.CurrentRow();
                    if (record >= 0 && record < int(lazySource->numbers.size()))
                        lazySource->numbers[size_t(record)] = int(rowRecords.size()) + 1;
                    rowRecords.push_back(record);
                }
                // The rows not yet fetched follow on: with 200 fetched and ListRows at 5000,
                // records 200 to 4999 continue the numbering after the last fetched row.
                for (int record = records; parted && record < ListRows; ++record) {
                    lazySource->numbers[size_t(record)] = int(rowRecords.size()) + 1;
                    rowRecords.push_back(record);
                }
                r += int(rowRecords.size());
                if (MainGrid->RowCount() <= r)
                    MainGrid->SetRowCount(r + 1);
                if (linkGrid->RowCount() <= r)
                    linkGrid->SetRowCount(r + 1);
                MainGrid->SetRowRecords(1, rowRecords);
                linkGrid->SetRowRecords(1, rowRecords);
                given = true;
            }
        } else {
            // Takes away the source of an earlier lazy fill, as the texts are now written into the
            // grids directly.
            MainGrid->SetCellSource(nullptr);
            linkGrid->SetCellSource(nullptr);
        }
        if (!given)
            QueryDataSet.First();
        for (; !given && !QueryDataSet.Eof(); QueryDataSet.Next(), ++r) {
            if (MainGrid->RowCount() <= r + 1)
                MainGrid->SetRowCount(r + 2);
            if (linkGrid->RowCount() <= r + 1)
                linkGrid->SetRowCount(r + 2);
            // In this loop a lazy fill always has the row hook set, since without it the rows were
            // given above. The number and both row records are in place before the hook runs.
            if (lazy) {
                const int record = QueryDataSet.CurrentRow();
                if (record >= 0 && record < int(lazySource->numbers.size()))
                    lazySource->numbers[size_t(record)] = r;
                MainGrid->SetRowRecord(r, record);
                linkGrid->SetRowRecord(r, record);
                OnAfterFillSimpleRow(r);
                continue;
            }
            if (positions[0] >= 0)
                MainGrid->SetCells(positions[0], r, QString::number(r));
            for (int i = 1; i < ColumnCount && !lazy; ++i) {
                const TField* f = fields[size_t(i)];
                // The format hook is asked before the place is tested, so it also runs for columns
                // the grid lacks. An answer of true means the cell is dealt with.
                if ((OnFormatSimpleCell && OnFormatSimpleCell(i, r, f)) || positions[size_t(i)] < 0)
                    continue;
                MainGrid->SetCells(positions[size_t(i)], r,
                                   simplequery::cellText(f, ColumnDataTypes[size_t(i)], ColumnControlTypes[size_t(i)]));
            }
            for (int j = 0; j < LinkColumnCount; ++j) {
                if (IsBlank(LinkFields[size_t(j)]))
                    continue;
                const TField* f = links[size_t(j)];
                if (!OnFormatSimpleCell || !OnFormatSimpleCell(j, r, f))
                    MainGrid->LinkGrid()->SetGridCell(j, r, f ? f->AsString() : QString());
            }
            if (OnAfterFillSimpleRow)
                OnAfterFillSimpleRow(r);
        }
    }
    FilledRows = r - 1;
    // Keeps at least 28 rows and otherwise two beyond the last: 3 records give 28, 100 records
    // give 103.
    MainGrid->SetRowCount(qMax(28, r + 2));
    MainGrid->LinkGrid()->SetRowCount(MainGrid->RowCount());
    AfterFillGrid();
    return 1;
}

// Cancelling the conditions leaves the present list alone, while a failed load empties it, so old
// rows never stand under new conditions.
void TfrmBaseSimpleQueryForm_QX::tbQueryClick()
{
    simplequery::SimpleQueryCursor cursor;
    if (!AskFilter())
        return;
    if (LoadData())
        FillGrid();
    else
        MainGrid->ClearAllRows();
}

// Loads again under the conditions already given, without asking for them.
void TfrmBaseSimpleQueryForm_QX::cbxCompanyChange()
{
    simplequery::SimpleQueryCursor cursor;
    if (LoadData())
        FillGrid();
    else
        MainGrid->ClearAllRows();
}

// The row selected in the main grid is read from the link grid, so a subclass must fill link
// columns 1 and 2, as SetBillLinks arranges. The log entry is written first, whether or not the
// row names an order; a number of 0 or less opens nothing.
void TfrmBaseSimpleQueryForm_QX::tbEditClick()
{
    const QString caption = ToolItem(QStringLiteral("tbEdit"))->text();
    WriteWorkLog(windowTitle(), caption, GetUserName() + caption);
    const int row = MainGrid->Row();
    const int billType = ParseInt(MainGrid->LinkGrid()->GetGridCell(1, row));
    const int billId = ParseInt(MainGrid->LinkGrid()->GetGridCell(2, row));
    if (billId > 0)
        OpenBillByType_QX(this, billType, billId, QLatin1Char('B'), QLatin1Char('E'), 0, {});
}

void TfrmBaseSimpleQueryForm_QX::MainGridDblClick() { tbEditClick(); }

void TfrmBaseSimpleQueryForm_QX::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    TfrmBaseQueryForm_QX::keyPressEvent(e);
}
