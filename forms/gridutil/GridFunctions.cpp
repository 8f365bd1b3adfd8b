/*
 * Fills and reshapes grids for basic-data windows and derives print tables from them. The largest
 * part lists class rows as a tree, adds value rows into each listed ancestor and hands the grid a
 * source that makes cell texts on demand. Columns are mostly addressed by design index and
 * translated to their current position first, so a missing column is skipped. Two small stacks,
 * shared by all callers, remember grid positions and class ids between calls.
 */
#include "forms/gridutil/GridFunctions.h"

#include "controls/grid/CellStore.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "controls/print/PrintTypes.h"
#include "core/lookup/LookupCalls.h"
#include "core/lookup/LookupSql.h"
#include "core/lookup/RecordLookups.h"
#include "core/login/LoginContext.h"
#include "core/server/ClientDataSet.h"
#include "core/util/NumberUtils.h"
#include "core/util/TextUtils.h"

#include <memory>
#include <utility>
#include <vector>
#include <QtCore/QHash>

namespace ycb {

namespace {

// Both stacks hold five entries. A push onto a full stack is dropped and a pop from an empty one
// changes nothing.
constexpr int kStackDepth = 5;

struct GridPosition {
    int topRow = 0;
    int row = 0;
};

struct Stacks {
    GridPosition positions[kStackDepth];
    int positionDepth = 0;
    QString classIds[kStackDepth];
    int classDepth = 0;
};

// One instance serves the whole program, so windows that use the stacks see each other's entries
// until INIT is sent.
Stacks& stacks()
{
    static Stacks s;
    return s;
}

enum class StackCommand { Init, Push, Pop };

// Case does not matter: "push" and "PUSH" are the same. An unknown command throws before either
// stack has changed.
StackCommand stackCommand(const QString& command)
{
    const QString c = command.toUpper();
    if (c == QLatin1String("INIT"))
        return StackCommand::Init;
    if (c == QLatin1String("PUSH"))
        return StackCommand::Push;
    if (c == QLatin1String("POP"))
        return StackCommand::Pop;
    throw EStackCommandError();
}

// A field the dataset lacks reads as empty, the same as an empty value.
QString text(const TClientDataSet& ds, const char* field)
{
    const TField* f = ds.FindField(QLatin1String(field));
    return f ? f->AsString() : QString();
}

// A flag column as the dataset gives it: "True"/"False" or a number.
bool isSet(const QString& value)
{
    return value == QLatin1String("True") || ParseFloat(value) != 0;
}

// The column is also turned into a string column with the default control, and it keeps those
// settings after the call. A negative firstRow starts at row 0, the header row included.
void writeColumn(TStringExGrid& grid, int colIndex, int firstRow, const QString& value)
{
    const int pos = grid.GetColByColIndex(colIndex);
    if (pos < 0)
        return;
    TGridCol* col = grid.GridCol(pos);
    col->SetControlType(ctDefault);
    col->SetDataTypePro(dpString);
    for (int r = qMax(firstRow, 0); r < grid.RowCount(); ++r)
        grid.SetCells(pos, r, value);
}

void setCell(TStringExGrid& grid, int colIndex, int row, const QString& value)
{
    const int pos = grid.GetColByColIndex(colIndex);
    if (pos >= 0)
        grid.SetCells(pos, row, value);
}

QString cell(const TStringExGrid& grid, int colIndex, int row)
{
    const int pos = grid.GetColByColIndex(colIndex);
    return pos >= 0 ? grid.GetCells(pos, row) : QString();
}

void addNamedColumns(TStringExGrid& grid, const QString& wareId, int firstColumn, const char* table, const char* names,
                     const char* idColumn, const QString& word)
{
    grid.BeginUpdate();
    QStringList found;
    // The table and column names go into the SQL as they are, so they must be constants of this
    // code; wareId goes through QuotedSql. One arg call fills all four places together, so a "%1"
    // inside a value is not replaced again.
    const bool ok = lookup::queryRows(
        QStringLiteral("SELECT B.LongName FROM %1 A INNER JOIN %2 B ON A.%3 = B.SelfID WHERE A.WareID = %4 ORDER BY A.ColOrder")
            .arg(QLatin1String(table), QLatin1String(names), QLatin1String(idColumn), QuotedSql(wareId)),
        [&](TClientDataSet& ds) { found << ds.Fields(0).AsString(); });
    // When the query fails the columns stay as they were. When it succeeds without rows, the grid
    // is cut to firstColumn columns.
    if (ok) {
        // Two names with firstColumn 3 give five columns, of which 3 and 4 are captioned.
        grid.SetColCount(int(found.size()) + firstColumn);
        for (int i = 0; i < found.size(); ++i) {
            TGridCol* col = grid.GridCol(firstColumn + i);
            col->SetCaption(word + QLatin1Char('|') + found[i]);
            col->Width = 26;
        }
    }
    grid.EndUpdate();
}

} // namespace

EStackCommandError::EStackCommandError() : std::range_error("参数错误。") {}

// Searches upwards from the last row and stops before row 0, so 0 means that no row is filled. A
// column the grid lacks gives 0 too, since its cells read as empty.
int GetLastFilledRow(const TStringExGrid& grid, int colIndex)
{
    for (int r = grid.RowCount() - 1; r >= 1; --r)
        if (!cell(grid, colIndex, r).trimmed().isEmpty())
            return r;
    return 0;
}

void MaskGridColumn(TStringExGrid& grid, int colIndex, int firstRow)
{
    // A total kept for rows not yet fetched would show what the cells hide. The column is found
    // by its design index, as the cells are: a hidden column before it moves the positions.
    if (const int pos = grid.GetColByColIndex(colIndex); pos >= 0 && pos < grid.ColCount())
        grid.GridCol(pos)->FixColSumValue = false;
    // The values are overwritten, not just hidden, so the grid must be filled again to show them.
    writeColumn(grid, colIndex, firstRow, QStringLiteral("..."));
}

void ClearGridColumn(TStringExGrid& grid, int colIndex, int firstRow)
{
    writeColumn(grid, colIndex, firstRow, QString());
}

namespace {

// The tree's cells made when first read: a listed row's number (source column 0), its class
// row's fields (1 on, the dataset's rows as loaded) and the sums rolled up into it. A row's record
// is its listed number.
class TreeCellSource final : public TGridCellSource {
public:
    // Shared ownership keeps the loaded rows alive for as long as the grid may still ask for
    // cells.
    std::shared_ptr<const wire::RowSet> rows;
    std::vector<int> recordOf;  // listed row -> class row
    std::vector<int> fields;    // source column - 1 -> field
    // firstSum is one more than the number of entries in fields, because source column 0 is the
    // row number.
    int firstSum = 0, valueCount = 0;
    std::vector<double> sums;   // listed row * valueCount + value
    std::vector<char> touched;  // listed rows a value row was added into

    // Source columns fall into three ranges: 0, then 1 to firstSum - 1 for fields, then the sums.
    // Record 0 is a filler entry and reads as empty.
    QString CellText(int sourceCol, int record) const override
    {
        if (record < 1 || record >= int(recordOf.size()))
            return QString();
        if (sourceCol == 0)
            return QString::number(record);
        if (sourceCol >= firstSum) {
            // A row that no value row reached shows a blank; one whose values add up to 0 still
            // goes through the number format.
            if (!touched[size_t(record)])
                return QString();
            // The sums lie row after row: with three values per row, the second value of record 2
            // is at 2 * 3 + 1 = 7.
            return RoundByKindText(0, sums[size_t(record) * size_t(valueCount) + size_t(sourceCol - firstSum)]);
        }
        return rows ? TField::ValueText(rows->cell(recordOf[size_t(record)], fields[size_t(sourceCol - 1)])) : QString();
    }
};

} // namespace

// Works in two passes: the class rows are numbered and filtered first, then the value rows are
// added up along the parent chain. An unknown kind returns before anything changes; otherwise
// valueRows is closed at the end and classRows is left open, past its last row.
void FillBasicTreeGrid(QChar kind, TClientDataSet& classRows, TClientDataSet& valueRows, TStringExGrid& grid,
                       int valueFieldCount, const QStringList& valueFieldNames, int employeeFilter, bool excludeServices,
                       std::vector<int>* parentRows)
{
    const QString table = GetBasicInfoTable(kind);
    if (table.isEmpty())
        return;
    const int highest = SrvListClassValues(GetUserID(), GetCompanyID(), table);
    // IndexID -> grid row; 0 for a record that is not listed.
    std::vector<int> rowOf(size_t(qMax(highest, 0)) + 2, 0);
    const auto rowAt = [&](qint64 index) { return index >= 0 && index < qint64(rowOf.size()) ? rowOf[size_t(index)] : 0; };

    // Design columns 1 to 6 are common, 7 to 17 belong to goods, 7 to 11 to employees, and the
    // values start at 18. The sum columns below rely on this layout.
    grid.SetColCount(valueFieldCount + 20);
    grid.ClearAllRows();
    // Sized from the unfiltered record count, so the grid does not shrink when the filters leave
    // rows out.
    grid.SetRowCount(classRows.RecordCount() + 2);

    const bool employees = kind == u'E';
    const bool goods = kind == u'P';
    // The listed rows' cells are made when read: a tree of many goods is mostly never shown.
    auto source = std::make_shared<TreeCellSource>();
    source->rows = classRows.Rows();
    // The filler makes listed rows start at 1, which leaves 0 free to mean "no row" in rowOf and
    // parentRow.
    source->recordOf.push_back(-1);
    std::vector<int> cols{0};
    // Both lists grow together or not at all, so cols[i] keeps matching fields[i - 1] even when
    // the dataset lacks a field.
    const auto sourced = [&](int colIndex, const char* field) {
        if (const TField* f = classRows.FindField(QLatin1String(field))) {
            source->fields.push_back(f->Index());
            cols.push_back(colIndex);
        }
    };
    const char* common[] = {"CodeName", "LongName", "SelfID", "ParentIndexID", "NodeSum", "ParentID"};
    for (int i = 0; i < 6; ++i)
        sourced(i + 1, common[i]);
    if (goods) {
        const char* more[] = {"unit1", "unit2", "standard", "WareType", "ProducingArea", "Manufacture",
                              "unitRate1", "CostingMode", "BarCode", "PriceRetail", "IntoPrice"};
        for (int i = 0; i < 11; ++i)
            sourced(7 + i, more[i]);
    } else if (employees) {
        // Starts at column 8 because column 7 is kept for the wage, which comes from the value
        // rows.
        const char* more[] = {"WageAccount", "BranchName", "SaleBounty", "Abdicate"};
        for (int i = 0; i < 4; ++i)
            sourced(8 + i, more[i]);
    }
    // Must follow the last call of sourced and precede the sum columns, or CellText would take
    // fields for sums.
    source->firstSum = int(cols.size());
    source->valueCount = valueFieldCount;

    const TField* indexField = classRows.FindField(QStringLiteral("IndexID"));
    const TField* parentField = classRows.FindField(QStringLiteral("ParentIndexID"));
    const TField* nodeField = classRows.FindField(QStringLiteral("NodeSum"));
    const TField* leftField = classRows.FindField(QStringLiteral("Abdicate"));
    const TField* serviceField = classRows.FindField(QStringLiteral("IsServiceWare"));
    // A number cell as it is, anything else as its text reads: a large tree's rows are read here
    // once each, most of them never shown, and making each one's texts cost more than the rest.
    const auto integer = [](const TClientDataSet& ds, const TField* f) -> qint64 {
        if (!f)
            return 0;
        double d = 0;
        // ParseInt's range: a number beyond an int reads 0.
        if (ds.currentNumber(f->Index(), &d) && d >= -2147483648.0 && d <= 2147483647.0 && d == double(qint64(d)))
            return qint64(d);
        return ParseInt(f->AsString());
    };
    // A missing field reads 0: without NodeSum every employee row is open to the filter, and
    // without IsServiceWare nothing is excluded.
    const auto real = [&](const TField* f) {
        double d = 0;
        return !f ? 0.0 : classRows.currentNumber(f->Index(), &d) ? d : ParseFloat(f->AsString());
    };
    std::vector<qint64> parentIndex{0};
    int listed = 0;
    for (classRows.First(); !classRows.Eof(); classRows.Next()) {
        // The filter picks employees; their classes stay to carry the sums of those kept.
        if (employees && employeeFilter != 0 && !(real(nodeField) > 0)) {
            // Filter 1 drops the rows with Abdicate set, filter 2 keeps those alone, and 0 keeps
            // everyone. Without the field, nobody counts as set.
            const bool left = leftField && isSet(leftField->AsString());
            if ((employeeFilter == 1 && left) || (employeeFilter == 2 && !left))
                continue;
        }
        if (goods && excludeServices && real(serviceField) == 1)
            continue;
        const int row = ++listed;
        source->recordOf.push_back(classRows.CurrentRow());
        // The parent is kept as an IndexID for now, because its own row may come later in the
        // dataset and have no number yet.
        parentIndex.push_back(integer(classRows, parentField));
        const qint64 index = integer(classRows, indexField);
        // If an IndexID occurs twice, the later row receives the values.
        if (index >= 0 && index < qint64(rowOf.size()))
            rowOf[size_t(index)] = row;
    }

    const bool hasWage = employees && valueRows.Active() && valueRows.FindField(QStringLiteral("BasicWage"));
    source->touched.assign(size_t(listed) + 1, 0);
    source->sums.assign(size_t(listed + 1) * size_t(qMax(valueFieldCount, 0)), 0.0);
    std::vector<int> parentRow(size_t(listed) + 1, 0);
    // Resolved once all rows are numbered. The result is 0 when the parent is not listed, and the
    // climb below ends there.
    for (int r = 1; r <= listed; ++r)
        parentRow[size_t(r)] = rowAt(parentIndex[size_t(r)]);
    // Rows the wage goes into, with the wage's text: written over the made cells below.
    std::vector<std::pair<int, QString>> wages;
    if (valueRows.Active()) {
        // The sums are kept as numbers: a large tree adds every value row into each of its classes.
        std::vector<const TField*> fields(size_t(valueFieldCount), nullptr);
        for (int k = 1; k <= valueFieldCount; ++k)
            fields[size_t(k - 1)] = valueRows.FindField(valueFieldNames.value(k - 1));
        std::vector<double> adds(size_t(valueFieldCount), 0.0);
        const TField* valueIndex = valueRows.FindField(QStringLiteral("IndexID"));
        for (valueRows.First(); !valueRows.Eof(); valueRows.Next()) {
            int row = valueIndex ? rowAt(integer(valueRows, valueIndex)) : 0;
            if (hasWage && row > 0)
                wages.emplace_back(row, text(valueRows, "BasicWage"));
            // Values of a row that was filtered out are dropped entirely, so they do not appear in
            // the sums of its classes either.
            if (row <= 0)
                continue;
            for (int k = 0; k < valueFieldCount; ++k) {
                const TField* f = fields[size_t(k)];
                double d = 0.0;
                // Read once per value row and reused for every ancestor; a value field the dataset
                // lacks adds 0.
                adds[size_t(k)] = !f ? 0.0 : valueRows.currentNumber(f->Index(), &d) ? d : ParseFloat(f->AsString());
            }
            int previous = -1;
            // For row 5 under row 2 under row 1, a value of 10 is added to rows 5, 2 and 1, and
            // parent 0 ends the climb. Comparing with the previous row stops a row that is its own
            // parent.
            while (row > 0 && row != previous) {
                for (int k = 0; k < valueFieldCount; ++k)
                    source->sums[size_t(row) * size_t(valueFieldCount) + size_t(k)] += adds[size_t(k)];
                source->touched[size_t(row)] = 1;
                previous = row;
                row = parentRow[size_t(row)];
            }
        }
        // Appended in value order, so that column 18 + k reads source column firstSum + k. With
        // inactive valueRows, no column is tied to the sums.
        for (int k = 0; k < valueFieldCount; ++k)
            cols.push_back(18 + k);
    }
    // All columns are detached first, otherwise one bound by an earlier fill could read a source
    // column that now means something else.
    for (int c = 0; c < grid.ColCount(); ++c)
        grid.SetColumnSource(c, -1);
    // The place in cols is the source column number that CellText receives, so the order of cols
    // must not change after firstSum is set.
    for (int i = 0; i < int(cols.size()); ++i) {
        const int pos = grid.GetColByColIndex(cols[size_t(i)]);
        if (pos >= 0)
            grid.SetColumnSource(pos, i);
    }
    std::vector<int> records(static_cast<size_t>(listed));
    for (int r = 1; r <= listed; ++r)
        records[size_t(r - 1)] = r;
    // The grid receives the source when its sums are complete; the local pointer is empty from
    // here on.
    grid.SetCellSource(std::move(source));
    // Grid row r shows record r, which is why parentRow can be used directly as grid rows.
    grid.SetRowRecords(1, records);
    // If several value rows carry a wage for one employee, the last one stays.
    for (const auto& [row, wage] : wages)
        setCell(grid, 7, row, wage);
    valueRows.Close();
    if (parentRows)
        *parentRows = std::move(parentRow);
}

void StackGridPosition(TStringExGrid& grid, const QString& command)
{
    Stacks& s = stacks();
    switch (stackCommand(command)) {
    case StackCommand::Init:
        // Resetting the depth is enough, as later pushes overwrite the old entries.
        s.positionDepth = 0;
        break;
    case StackCommand::Push:
        if (s.positionDepth < kStackDepth)
            s.positions[s.positionDepth++] = {grid.TopRow(), grid.Row()};
        break;
    case StackCommand::Pop:
        if (s.positionDepth > 0) {
            const GridPosition p = s.positions[--s.positionDepth];
            grid.SetTopRow(p.topRow);
            grid.SetRow(p.row);
        }
        break;
    }
}

// classId is read by PUSH and replaced by POP; INIT, or a POP on an empty stack, leaves it alone.
void StackParentID(QString& classId, const QString& command)
{
    Stacks& s = stacks();
    switch (stackCommand(command)) {
    case StackCommand::Init:
        s.classDepth = 0;
        break;
    case StackCommand::Push:
        // At most 25 characters are kept, so a longer id comes back shortened.
        if (s.classDepth < kStackDepth)
            s.classIds[s.classDepth++] = classId.left(25);
        break;
    case StackCommand::Pop:
        if (s.classDepth > 0)
            classId = s.classIds[--s.classDepth];
        break;
    }
}

// An empty list gives a null pointer, which the caller must test for. A refused field throws, and
// the unfinished table is freed on the way out.
std::unique_ptr<TPrintTable> CreateDataSetFromDefs(const std::vector<TPrintField>& fields)
{
    if (fields.empty())
        return nullptr;
    auto table = std::make_unique<TPrintTable>();
    for (const TPrintField& f : fields)
        if (!table->AddField(f.Name, f.Type, f.Size))
            throw std::invalid_argument("a field is named twice: " + f.Name.toStdString());
    return table;
}

std::unique_ptr<TPrintTable> CreateDataSetFromGrid(const TStringExGrid& grid)
{
    std::vector<TPrintField> fields;
    // Position 0 is left out, as are columns without a lower caption and system id columns.
    for (int pos = 1; pos < grid.GridCols().Count(); ++pos) {
        const TGridCol* col = grid.GridCol(pos);
        const QString lower = col->GetCaption2Text(QString()).trimmed();
        if (lower.isEmpty() || col->IsSystemID)
            continue;
        TPrintField f;
        if (!col->SaveColCustom) {
            const QString upper = col->GetCaption1Text(QString()).trimmed();
            // Columns under one upper caption are told apart by number: 尺码|S and 尺码|M become the
            // fields 尺码1 and 尺码2.
            f.Name = upper + QString::number(GetColumnOccurrence(grid, upper, lower));
            f.Type = TPrintFieldType::Float;
        } else if (col->DataTypePro() == dpQuantity || col->DataTypePro() == dpPrice ||
                   col->DataTypePro() == dpCurrency) {
            f.Name = lower;
            f.Type = TPrintFieldType::Float;
        } else {
            f.Name = lower;
            f.Type = TPrintFieldType::Text;
            // The remark column gets room for 1000, every other text column for 100.
            f.Size = lower == QStringLiteral("备注") ? 1000 : 100;
        }
        fields.push_back(f);
    }
    auto table = std::make_unique<TPrintTable>();
    // Two columns of one caption share one field: the first keeps it.
    for (const TPrintField& f : fields)
        table->AddField(f.Name, f.Type, f.Size);
    return table;
}

// Counts from position 0 and includes columns that CreateDataSetFromGrid skips. The captions
// passed in must already be trimmed, since the grid's are trimmed before comparing. A lower
// caption that is not found gives the number after the last one in the group.
int GetColumnOccurrence(const TStringExGrid& grid, const QString& upperCaption, const QString& lowerCaption)
{
    int before = 0;
    for (int pos = 0; pos < grid.GridCols().Count(); ++pos) {
        const TGridCol* col = grid.GridCol(pos);
        const QString upper = col->GetCaption1Text(QString()).trimmed();
        const QString lower = col->GetCaption2Text(QString()).trimmed();
        if (upper != upperCaption)
            continue;
        // Stops at the first match, so two columns with equal captions get the same number.
        if (lower == lowerCaption)
            break;
        ++before;
    }
    return before + 1;
}

void AddSizeColumns(TStringExGrid& grid, const QString& wareId, int firstColumn)
{
    // The upper caption given here groups the new columns, for example 尺码|M, and firstColumn is
    // the position of the first of them.
    addNamedColumns(grid, wareId, firstColumn, "AAAACHZ", "AAAAAEC", "SizeID", QStringLiteral("尺码"));
}

void AddColorColumns(TStringExGrid& grid, const QString& wareId, int firstColumn)
{
    addNamedColumns(grid, wareId, firstColumn, "AAAACIA", "AAAAACC", "ColorID", QStringLiteral("颜色"));
}

} // namespace ycb
