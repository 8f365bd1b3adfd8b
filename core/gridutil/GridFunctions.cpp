/*
 * Fills string grids, changes their columns and turns them into print tables. Callers name a
 * column by its column index; the helpers translate that into the current position, skip the write
 * when the column is absent and read it as empty text. The tree fill lists the class rows first,
 * then adds the value rows up through their parents, so the row map built in the first pass must
 * be complete before the second starts. Two small stacks, shared by the whole process, keep grid
 * positions and class IDs between calls.
 */
#include "core/gridutil/GridFunctions.h"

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

#include <vector>
#include <QtCore/QHash>

namespace ycb {

namespace {

// Both stacks hold this many entries; a push onto a full stack is ignored and the older entries
// stay.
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

// One instance serves every grid and caller. Each stack has its own depth, so pushing a position
// does not disturb the class IDs.
Stacks& stacks()
{
    static Stacks s;
    return s;
}

enum class StackCommand { Init, Push, Pop };

// Case does not matter: "push" equals "PUSH". Any other text throws, and since both stack
// functions call this before changing anything, a bad command leaves the stacks as they were.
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

// A field the dataset lacks reads as empty text rather than failing.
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

// Turns the column into a plain text column, which it remains afterwards, and writes the value
// from firstRow to the last row. A negative firstRow counts as 0.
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

// Collects the names first and resizes the grid only when the query succeeded, so a failed query
// leaves the columns as they were.
void addNamedColumns(TStringExGrid& grid, const QString& wareId, int firstColumn, const char* table, const char* names,
                     const char* idColumn, const QString& word)
{
    grid.BeginUpdate();
    QStringList found;
    // The four-argument arg() replaces the markers in one pass, so a "%1" inside the ware ID is
    // not expanded again.
    const bool ok = lookup::queryRows(
        QStringLiteral("SELECT B.LongName FROM %1 A INNER JOIN %2 B ON A.%3 = B.SelfID WHERE A.WareID = %4 ORDER BY A.ColOrder")
            .arg(QLatin1String(table), QLatin1String(names), QLatin1String(idColumn), QuotedSql(wareId)),
        [&](TClientDataSet& ds) { found << ds.Fields(0).AsString(); });
    if (ok) {
        // Three names with firstColumn 5 give 8 columns, the new ones at positions 5 to 7. No
        // names at all cuts the grid back to the columns before firstColumn.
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

// Searches upwards from the bottom; cells holding just blanks count as empty. The result 0 means
// that no data row is filled, which is also the answer for an absent column.
int GetLastFilledRow(const TStringExGrid& grid, int colIndex)
{
    for (int r = grid.RowCount() - 1; r >= 1; --r)
        if (!cell(grid, colIndex, r).trimmed().isEmpty())
            return r;
    return 0;
}

void MaskGridColumn(TStringExGrid& grid, int colIndex, int firstRow)
{
    writeColumn(grid, colIndex, firstRow, QStringLiteral("..."));
}

void ClearGridColumn(TStringExGrid& grid, int colIndex, int firstRow)
{
    writeColumn(grid, colIndex, firstRow, QString());
}

// First pass: one grid row per record that passes the filters, with its index noted in rowOf.
// Second pass: each value row is added to its own grid row and to that row's ancestors. An unknown
// kind has no table and returns before the grid is touched; otherwise valueRows is closed at the
// end.
void FillBasicTreeGrid(QChar kind, TClientDataSet& classRows, TClientDataSet& valueRows, TStringExGrid& grid,
                       int valueFieldCount, const QStringList& valueFieldNames, int employeeFilter, bool excludeServices)
{
    const QString table = GetBasicInfoTable(kind);
    if (table.isEmpty())
        return;
    // Sizes the map: slots 0 to highest + 1 exist, and two slots even when the call returns a
    // negative number.
    const int highest = SrvListClassValues(GetUserID(), GetCompanyID(), table);
    // IndexID -> grid row; 0 for a record that is not listed.
    std::vector<int> rowOf(size_t(qMax(highest, 0)) + 2, 0);
    const auto rowAt = [&](qint64 index) { return index >= 0 && index < qint64(rowOf.size()) ? rowOf[size_t(index)] : 0; };

    // Column indexes below 18 are for the row number and record fields, and values start at 18.
    // With 3 value fields there are 23 columns, and the values take indexes 18 to 20.
    grid.SetColCount(valueFieldCount + 20);
    grid.ClearAllRows();
    // Sized for row 0, every record and one more row, before any filtering. Listed rows are
    // numbered without gaps, so skipped records show up as extra blank rows at the end.
    grid.SetRowCount(classRows.RecordCount() + 2);

    const bool employees = kind == u'E';
    const bool goods = kind == u'P';
    int listed = 0;
    for (classRows.First(); !classRows.Eof(); classRows.Next()) {
        const bool left = isSet(text(classRows, "Abdicate"));
        // Filter 1 drops employees whose Abdicate flag is set, 2 keeps just those, and other
        // values list everyone.
        if (employees && ((employeeFilter == 1 && left) || (employeeFilter == 2 && !left)))
            continue;
        if (goods && excludeServices && ParseFloat(text(classRows, "IsServiceWare")) == 1)
            continue;
        const int row = ++listed;
        const char* common[] = {"CodeName", "LongName", "SelfID", "ParentIndexID", "NodeSum", "ParentID"};
        setCell(grid, 0, row, QString::number(row));
        for (int i = 0; i < 6; ++i)
            setCell(grid, i + 1, row, text(classRows, common[i]));
        if (goods) {
            const char* cols[] = {"unit1", "unit2", "standard", "WareType", "ProducingArea", "Manufacture",
                                  "unitRate1", "CostingMode", "BarCode", "PriceRetail", "IntoPrice"};
            for (int i = 0; i < 11; ++i)
                setCell(grid, 7 + i, row, text(classRows, cols[i]));
        } else if (employees) {
            const char* cols[] = {"WageAccount", "BranchName", "SaleBounty", "Abdicate"};
            // Starts at 8 because column index 7 is filled from the value rows' BasicWage further
            // down.
            for (int i = 0; i < 4; ++i)
                setCell(grid, 8 + i, row, text(classRows, cols[i]));
        }
        const qint64 index = ParseInt(text(classRows, "IndexID"));
        // A record whose index lies outside the map is still listed, but no value row can reach
        // it.
        if (index >= 0 && index < qint64(rowOf.size()))
            rowOf[size_t(index)] = row;
    }

    // The wage is copied to the employee's own row and not summed into the parents; with several
    // value rows for one employee the last one stays.
    const bool hasWage = employees && valueRows.Active() && valueRows.FindField(QStringLiteral("BasicWage"));
    if (valueRows.Active()) {
        // The sums are kept as numbers and written once per row: a large tree adds every value
        // row into each of its classes.
        std::vector<const TField*> fields(size_t(valueFieldCount), nullptr);
        // value() gives an empty name when the list is shorter than valueFieldCount; a field that
        // is not found adds 0.
        for (int k = 1; k <= valueFieldCount; ++k)
            fields[size_t(k - 1)] = valueRows.FindField(valueFieldNames.value(k - 1));
        std::vector<int> parentRow(size_t(listed) + 1, 0);
        // Column index 4 is where the first pass wrote ParentIndexID (i = 3 in the common list). A
        // parent that was filtered out or is unknown maps to row 0.
        for (int r = 1; r <= listed; ++r)
            parentRow[size_t(r)] = rowAt(ParseInt(cell(grid, 4, r)));
        // One flat block with valueFieldCount numbers per row: with 3 value fields, row 2 and k =
        // 1 is element 7. Row 0 has space but is not used.
        std::vector<double> sums(size_t(listed + 1) * size_t(valueFieldCount), 0.0);
        std::vector<char> touched(size_t(listed) + 1, 0);
        std::vector<double> adds(size_t(valueFieldCount), 0.0);
        for (valueRows.First(); !valueRows.Eof(); valueRows.Next()) {
            int row = rowAt(ParseInt(text(valueRows, "IndexID")));
            if (hasWage && row > 0)
                setCell(grid, 7, row, text(valueRows, "BasicWage"));
            if (row <= 0)
                continue;
            for (int k = 0; k < valueFieldCount; ++k)
                adds[size_t(k)] = fields[size_t(k)] ? ParseFloat(fields[size_t(k)]->AsString()) : 0.0;
            int previous = -1;
            // Climbs from the record to the top of its branch. If row 5 has parent 2 and row 2 has
            // no listed parent, a value of 10 is added to rows 5 and 2. Comparing with the
            // previous row ends the climb at a record that is its own parent.
            while (row > 0 && row != previous) {
                for (int k = 0; k < valueFieldCount; ++k)
                    sums[size_t(row) * size_t(valueFieldCount) + size_t(k)] += adds[size_t(k)];
                touched[size_t(row)] = 1;
                previous = row;
                row = parentRow[size_t(row)];
            }
        }
        // Rows that no value reached keep blank cells instead of showing a zero.
        for (int r = 1; r <= listed; ++r)
            if (touched[size_t(r)])
                for (int k = 0; k < valueFieldCount; ++k)
                    setCell(grid, 18 + k, r, RoundByKindText(0, sums[size_t(r) * size_t(valueFieldCount) + size_t(k)]));
    }
    valueRows.Close();
}

void StackGridPosition(TStringExGrid& grid, const QString& command)
{
    Stacks& s = stacks();
    switch (stackCommand(command)) {
    case StackCommand::Init:
        s.positionDepth = 0;
        break;
    case StackCommand::Push:
        if (s.positionDepth < kStackDepth)
            s.positions[s.positionDepth++] = {grid.TopRow(), grid.Row()};
        break;
    case StackCommand::Pop:
        // A pop from an empty stack leaves the grid where it is.
        if (s.positionDepth > 0) {
            const GridPosition p = s.positions[--s.positionDepth];
            grid.SetTopRow(p.topRow);
            grid.SetRow(p.row);
        }
        break;
    }
}

// classId is read on a push and overwritten on a pop; a pop from an empty stack leaves it
// unchanged. At most 25 characters are kept, so a longer ID comes back shortened.
void StackParentID(QString& classId, const QString& command)
{
    Stacks& s = stacks();
    switch (stackCommand(command)) {
    case StackCommand::Init:
        s.classDepth = 0;
        break;
    case StackCommand::Push:
        if (s.classDepth < kStackDepth)
            s.classIds[s.classDepth++] = classId.left(25);
        break;
    case StackCommand::Pop:
        if (s.classDepth > 0)
            classId = s.classIds[--s.classDepth];
        break;
    }
}

// Gives null for an empty list, so callers must test the result. A field the table refuses throws,
// unlike in CreateDataSetFromGrid, which goes on without it.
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

// Position 0 is passed over, as are columns without a lower caption and system ID columns. The
// table is returned even when no column qualifies.
std::unique_ptr<TPrintTable> CreateDataSetFromGrid(const TStringExGrid& grid)
{
    std::vector<TPrintField> fields;
    for (int pos = 1; pos < grid.GridCols().Count(); ++pos) {
        const TGridCol* col = grid.GridCol(pos);
        const QString lower = col->GetCaption2Text(QString()).trimmed();
        if (lower.isEmpty() || col->IsSystemID)
            continue;
        TPrintField f;
        if (!col->SaveColCustom) {
            const QString upper = col->GetCaption1Text(QString()).trimmed();
            // These fields are named by upper caption and number, not by lower caption: the third
            // column under "尺码" becomes "尺码3".
            f.Name = upper + QString::number(GetColumnOccurrence(grid, upper, lower));
            f.Type = TPrintFieldType::Float;
        } else if (col->DataTypePro() == dpQuantity || col->DataTypePro() == dpPrice ||
                   col->DataTypePro() == dpCurrency) {
            f.Name = lower;
            f.Type = TPrintFieldType::Float;
        } else {
            f.Name = lower;
            f.Type = TPrintFieldType::Text;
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

// Counts the columns with the same upper caption that stand before the first one with this lower
// caption. For 尺码|S, 尺码|M and 尺码|L, asking for L finds two before it and returns 3. Without a
// match the result is the number of columns under that upper caption plus 1.
int GetColumnOccurrence(const TStringExGrid& grid, const QString& upperCaption, const QString& lowerCaption)
{
    int before = 0;
    for (int pos = 0; pos < grid.GridCols().Count(); ++pos) {
        const TGridCol* col = grid.GridCol(pos);
        const QString upper = col->GetCaption1Text(QString()).trimmed();
        const QString lower = col->GetCaption2Text(QString()).trimmed();
        if (upper != upperCaption)
            continue;
        if (lower == lowerCaption)
            break;
        ++before;
    }
    return before + 1;
}

void AddSizeColumns(TStringExGrid& grid, const QString& wareId, int firstColumn)
{
    addNamedColumns(grid, wareId, firstColumn, "AAAACHZ", "AAAAAEC", "SizeID", QStringLiteral("尺码"));
}

void AddColorColumns(TStringExGrid& grid, const QString& wareId, int firstColumn)
{
    addNamedColumns(grid, wareId, firstColumn, "AAAACIA", "AAAAACC", "ColorID", QStringLiteral("颜色"));
}

} // namespace ycb
