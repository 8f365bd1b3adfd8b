// Filtering a grid's rows: every filter starts again from the snapshot of all rows.
#include "controls/grid/GridFilter.h"
#include "controls/grid/CellStore.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/GridTools.h"
#include "controls/grid/InplaceEdit.h"
#include "controls/grid/NumberText.h"
#include "controls/grid/StringExGrid.h"
#include "core/lookup/Pinyin.h"
#include "core/util/DateUtils.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

// None stands for an operator text that opOf does not know. A condition with it matches no row,
// unless its value is blank, in which case match() lets the row through before it looks at the
// operator.
enum class Op { Contains, NotContains, Eq, Ne, Ge, Gt, Le, Lt, None };

Op opOf(const QString& op)
{
    if (op == gridfilter::Contains)
        return Op::Contains;
    if (op == gridfilter::NotContains)
        return Op::NotContains;
    // The two arrays run in parallel: names[i] gives ops[i], so "<>" at index 1 gives Op::Ne. A
    // new operator needs an entry at the same place in both, the loop bound raised, and a case in
    // match().
    static const char* const names[] = {"=", "<>", ">=", ">", "<=", "<"};
    static const Op ops[] = {Op::Eq, Op::Ne, Op::Ge, Op::Gt, Op::Le, Op::Lt};
    for (int i = 0; i < 6; ++i)
        if (op == QLatin1String(names[i]))
            return ops[i];
    return Op::None;
}

// Counts tabs and other Unicode white space as blank as well, while prepare() takes out only the
// plain space. An empty text is blank.
bool isBlank(QStringView s)
{
    for (QChar c : s)
        if (!c.isSpace())
            return false;
    return true;
}

// Cell and value must both go through here with the same type, or they would not compare. For
// other types than dpDateTime "ab 12" becomes "AB12"; a date with time is only trimmed, because
// the space between its two halves has to stay.
QString prepare(TDataTypePro type, QStringView s)
{
    if (type == dpDateTime)
        return s.trimmed().toString();
    QString out = s.toString().toUpper();
    out.remove(QLatin1Char(' '));
    return out;
}

bool hasWide(QStringView s)
{
    for (QChar c : s)
        if (c.unicode() > 127)
            return true;
    return false;
}

// Rounding to whole ten-thousandths lets the operators compare integers: 0.1 + 0.2 and 0.3 both
// give 3000, so they count as equal although the doubles differ.
qint64 toFixed4(double v) { return qint64(std::llround(v * 10000.0)); }

// The cell contains the prepared value, ignoring case and spaces; no copy for a cell without
// spaces, which is nearly every cell.
bool containsPrepared(TDataTypePro type, QStringView cell, const QString& value)
{
    if (type != dpDateTime && !cell.contains(QLatin1Char(' ')))
        return cell.contains(value, Qt::CaseInsensitive);
    return prepare(type, cell).contains(value);
}

// Brought to the same form as prepare() gives the value, upper case and without spaces, so that
// match() can search one in the other directly.
QString pinyinOf(QStringView cell)
{
    QString p = ycb::GetPinYinVariants(cell.toString()).toUpper();
    p.remove(QLatin1Char(' '));
    return p;
}

// One condition, its texts prepared once for all rows.
struct Prepared {
    TDataTypePro type = dpString;
    Op op = Op::None;
    bool blankValue = true;
    QString value;
    bool valueIsNumber = false;
    qint64 valueCompare = 0;
    // The initials can add a match only for a value with a Latin letter and no character the
    // initials table replaces; any other value matches them exactly when it matches the text.
    bool pinyinCanMatch = false;

    Prepared(TDataTypePro t, const QString& o, const QString& v) : type(t), op(opOf(o)), blankValue(isBlank(v))
    {
        // The members are filled in order, as the later ones read the earlier: value decides
        // valueIsNumber and, for types other than dates, valueCompare, and its characters decide
        // pinyinCanMatch.
        value = prepare(t, v);
        double d = 0;
        valueIsNumber = gridnum::textToFloat(value, d);
        // Dates are parsed from the text as typed. For dpDate, prepare() would join "2024-01-05
        // 08:30" into "2024-01-0508:30" before the parser sees it.
        valueCompare = FilterCompareValue(t, t == dpDate || t == dpDateTime ? v : value);
        bool letter = false, table = false;
        for (QChar c : value) {
            letter = letter || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
            table = table || !ycb::PinYinTableLetter(c).isNull();
        }
        pinyinCanMatch = letter && !table;
    }

    // Must choose between raw and prepared text by the same rule as the constructor does for
    // valueCompare, so that both sides of a comparison are read alike.
    qint64 cellCompare(QStringView cell) const
    {
        return FilterCompareValue(type, type == dpDate || type == dpDateTime ? cell.toString() : prepare(type, cell));
    }

    // pinyin: the cell's initials when the caller keeps them, else null to work them out.
    template <class Pinyin>
    bool match(QStringView cell, Pinyin&& pinyin) const
    {
        // The order of these two tests matters: a blank value accepts a row even when its cell is
        // blank, whereas a real value rejects a blank cell under every operator, NotContains
        // included.
        if (blankValue)
            return true;
        if (isBlank(cell))
            return false;
        switch (op) {
        case Op::Contains:
            if (containsPrepared(type, cell, value))
                return true;
            // The cheap tests come first, so pinyin() is called only when the plain text failed,
            // the value could match initials and the cell has a character above 127. That keeps
            // the costly conversion away from most calls.
            return pinyinCanMatch && hasWide(cell) && pinyin().contains(value);
        case Op::NotContains:
            return !containsPrepared(type, cell, value);
        case Op::Eq:
            // A numeric value is compared as a number, so "1.50" finds a cell "1.5": both give
            // 15000. Other values need equal prepared texts.
            if (valueIsNumber)
                return cellCompare(cell) == valueCompare;
            return prepare(type, cell) == value;
        case Op::Ne: return cellCompare(cell) != valueCompare;
        case Op::Ge: return cellCompare(cell) >= valueCompare;
        case Op::Gt: return cellCompare(cell) > valueCompare;
        case Op::Le: return cellCompare(cell) <= valueCompare;
        case Op::Lt: return cellCompare(cell) < valueCompare;
        case Op::None: return false;
        }
        return false;
    }
};

// Empty cells are skipped, which is right only on a row that was cleared before; otherwise the old
// text would stay. The smaller of the two counts guards against a snapshot row with more or fewer
// cells than the grid has columns.
void writeRow(TStringExGrid& g, int row, const TRowSnapshot& e)
{
    CellStore& st = g.Store();
    const int n = qMin(int(e.Cells.size()), g.ColCount());
    for (int c = 0; c < n; ++c)
        if (!e.Cells[c].isEmpty())
            st.SetText(c, row, e.Cells[c]);
    if (e.Color.isValid())
        g.SetRowColor(row, e.Color);
    if (e.HasFont)
        g.SetRowFont(row, e.Font, e.FontColor);
}

void writeRows(TStringExGrid& g, const std::vector<TRowSnapshot>& snap, const std::vector<int>& rows)
{
    // Row 0 is left alone, so 30 rows need a row count of 31. The grid only grows here; surplus
    // rows stay as empty rows.
    if (int(rows.size()) + 1 > g.RowCount())
        g.SetRowCount(int(rows.size()) + 1);
    for (size_t i = 0; i < rows.size(); ++i)
        writeRow(g, int(i) + 1, snap[size_t(rows[i])]);
}

void clearGrid(TStringExGrid& g)
{
    g.ClearAllRows();
    // The link grid is cleared here only when CreateLinkGrid() gives false for this grid.
    if (g.LinkGrid() && !g.CreateLinkGrid())
        g.LinkGrid()->ClearAllRows();
}

} // namespace

qint64 FilterCompareValue(TDataTypePro type, const QString& text)
{
    if (isBlank(text))
        return 0;
    if (type == dpDate || type == dpDateTime) {
        QDateTime dt;
        if (!TCustomExGrid::ParseDateTimeText(text, dt))
            return 0;
        // Dropping the time makes a dpDate comparison go by whole days: 2024-01-05 08:30 equals
        // 2024-01-05.
        if (type == dpDate)
            dt.setTime(QTime(0, 0));
        // One unit is a ten-thousandth of a day, 8.64 seconds, so noon adds 5000 to the day and
        // times a few seconds apart can give the same value.
        return toFixed4(DateTimeToDayValue(dt));
    }
    double v = 0;
    return gridnum::textToFloat(text, v) ? toFixed4(v) : 0;
}

bool GridFilterMatch(TDataTypePro type, const QString& op, const QString& cell, const QString& value)
{
    // The text lives outside the lambda because the lambda returns a reference to it. It is filled
    // at the first request only.
    QString pinyin;
    bool done = false;
    return Prepared(type, op, value).match(cell, [&]() -> const QString& {
        if (!done) {
            pinyin = pinyinOf(cell);
            done = true;
        }
        return pinyin;
    });
}

// Only the fourth field counts: a condition with relation, column and operator but an empty value
// does not make a filter. A value of spaces does count here, though it then accepts every row its
// condition tests.
bool HasFilterValue(const TFilterConditions& conditions)
{
    for (const QStringList& l : conditions)
        if (l.size() >= 4 && !l[3].isEmpty())
            return true;
    return false;
}

void ApplyGridFilter(TStringExGrid& grid, const std::vector<TRowSnapshot>& snapshot,
                     const std::vector<TRowSnapshot>& linkSnapshot, const TFilterConditions& conditions)
{
    clearGrid(grid);
    // The pool and the shown rows are snapshot indexes: a shown row is always a copy of one.
    // Conditions joined by "或者" form a group; a row of the pool is taken by the first condition
    // of its group that it meets, and the rows come out grouped by that condition, in pool
    // order. Each row is read once per group, not once per condition.
    struct Cond {
        bool startsAnd;
        int col;
        std::unique_ptr<Prepared> p;
    };
    std::vector<Cond> conds;
    // Entry 0 is never read; conditions start at 1, like the rows of the dialog's grid.
    for (size_t ci = 1; ci < conditions.size(); ++ci) {
        const QStringList& cond = conditions[ci];
        if (cond.size() < 4)
            continue;
        // A condition with a blank or unknown caption keeps its place in its group but has no
        // Prepared and takes no row. An unfilled dialog row therefore adds nothing to the group
        // before it.
        const int col = cond[1].trimmed().isEmpty() ? -1 : grid.GetColByCaption(cond[1]);
        conds.push_back({cond[0] == gridfilter::And, col,
                         col < 0 ? nullptr : std::make_unique<Prepared>(grid.GridCol(col)->DataTypePro(), cond[2], cond[3])});
    }
    std::vector<int> pool, shown;
    pool.reserve(snapshot.size());
    // Snapshot index 0 is left out, as it corresponds to the header row.
    for (size_t i = 1; i < snapshot.size(); ++i)
        pool.push_back(int(i));
    const QString empty;
    size_t g = 0;
    while (g < conds.size()) {
        size_t end = g + 1;
        while (end < conds.size() && !conds[end].startsAnd)
            ++end;
        // An And group searches only what the previous group let through. For A or B, and C: if A
        // takes row 3 and B takes row 1, shown is 3, 1, and C then tests these two in that order.
        // The first condition must not carry And, since shown is still empty and the pool would
        // become empty too.
        if (conds[g].startsAnd) {
            pool.swap(shown);
            shown.clear();
        }
        std::vector<std::vector<int>> buckets(end - g);
        for (int idx : pool) {
            const TRowSnapshot& e = snapshot[size_t(idx)];
            for (size_t k = g; k < end; ++k) {
                const Cond& c = conds[k];
                if (!c.p)
                    continue;
                const int col = c.col;
                const QString& cell = col < e.Cells.size() ? e.Cells[col] : empty;
                // A column beyond the stored cells reads as the empty text, and match() returns on
                // a blank cell before it asks for initials, so the index into Pinyin stays within
                // the resized list. The initials are kept in the snapshot row, so later conditions
                // and later filter runs on the same snapshot reuse them.
                const bool m = c.p->match(cell, [&]() -> const QString& {
                    if (e.Pinyin.size() < e.Cells.size())
                        e.Pinyin.resize(e.Cells.size());
                    QString& py = e.Pinyin[col];
                    if (py.isNull()) {
                        py = pinyinOf(cell);
                        if (py.isNull())
                            py = QLatin1String("");  // worked out: never again for this cell
                    }
                    return py;
                });
                if (m) {
                    buckets[k - g].push_back(idx);
                    break;
                }
            }
        }
        for (const auto& b : buckets)
            shown.insert(shown.end(), b.begin(), b.end());
        g = end;
    }
    grid.BeginUpdate();
    writeRows(grid, snapshot, shown);
    // Rows of the link grid are picked by the same snapshot index as the main rows; an index the
    // link snapshot does not reach is left out.
    if (grid.LinkGrid() && !linkSnapshot.empty()) {
        std::vector<int> linkRows;
        for (int idx : shown)
            if (size_t(idx) < linkSnapshot.size())
                linkRows.push_back(idx);
        writeRows(*grid.LinkGrid(), linkSnapshot, linkRows);
    }
    grid.InvalidateTotals();
    grid.EndUpdate();
    grid.viewport()->update();
}

void RestoreGridRows(TStringExGrid& grid, const std::vector<TRowSnapshot>& snapshot,
                     const std::vector<TRowSnapshot>& linkSnapshot)
{
    clearGrid(grid);
    std::vector<int> all;
    for (size_t i = 1; i < snapshot.size(); ++i)
        all.push_back(int(i));
    grid.BeginUpdate();
    writeRows(grid, snapshot, all);
    // The index list is built anew from the link snapshot's own size, which may differ from the
    // main one.
    if (grid.LinkGrid() && !linkSnapshot.empty()) {
        all.clear();
        for (size_t i = 1; i < linkSnapshot.size(); ++i)
            all.push_back(int(i));
        writeRows(*grid.LinkGrid(), linkSnapshot, all);
    }
    grid.InvalidateTotals();
    grid.EndUpdate();
    grid.viewport()->update();
}

// ============================================================================ dialog

TfrmGridFilter::TfrmGridFilter(TStringExGrid* grid, std::vector<TRowSnapshot>& snapshot,
                               std::vector<TRowSnapshot>& linkSnapshot, TFilterConditions& conditions,
                               QWidget* parent)
    : QDialog(parent ? parent : grid), grid_(grid), snapshot_(snapshot), linkSnapshot_(linkSnapshot)
{
    setObjectName(QStringLiteral("frmGridFilter"));
    setWindowTitle(QStringLiteral("表格过滤"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    resize(342, 197);
    // Starts as a copy of the given conditions and is replaced only in bbFilterClick, just before
    // the rows are rebuilt.
    Result = conditions;

    ExGrid = new TStringExGrid(this);
    ExGrid->setObjectName(QStringLiteral("ExGrid"));
    ExGrid->CanHeaderMenu = false;
    ExGrid->SortOptions.CanSort = false;
    ExGrid->DrawZebra = false;
    ExGrid->SetCtl3DThickNess(2);
    ExGrid->SetFixedCols(0);
    ExGrid->SetColCount(4);
    // One header row and 20 condition rows, matching the loops over 1 to 20 here and in
    // bbFilterClick.
    ExGrid->SetRowCount(21);
    ExGrid->SetDefaultRowHeight(16);
    const char16_t* const captions[] = {u"关系", u"字段名称", u"操作符", u"内容"};
    const int widths[] = {40, 97, 53, 115};
    QStringList fields;
    for (int p = grid->FixedCols(); p < grid->ColCount() && p < grid->GridCols().Count(); ++p)
        fields << grid->GridCol(p)->Caption();
    // The operator texts must be ones that opOf recognises, and the field captions are what
    // ApplyGridFilter later hands to GetColByCaption.
    const QStringList items[] = {{gridfilter::And, gridfilter::Or}, fields,
                                 {gridfilter::Contains, gridfilter::NotContains, QStringLiteral("="),
                                  QStringLiteral("<>"), QStringLiteral(">="), QStringLiteral(">"),
                                  QStringLiteral("<="), QStringLiteral("<")},
                                 {}};
    for (int c = 0; c < 4; ++c) {
        TGridCol* gc = ExGrid->GridCol(c);
        gc->SetCaption(QString::fromUtf16(captions[c]));
        gc->ColIndex = c;
        ExGrid->SetColWidths(c, widths[c]);
        if (c < 3) {
            gc->SetControlType(ctCombo);
            gc->ComboItems = items[c];
        }
    }
    // The first condition has no relation to an earlier one.
    ExGrid->OnSelectCell = [this](QObject*, int col, int row, bool&) {
        // The flag belongs to the whole column, so it is set again at each selection: on for the
        // first condition's relation, off for any other cell.
        ExGrid->GridCol(0)->SetReadOnly(col == 0 && row == 1);
    };
    // The current cell first: moving it later would store the editor's empty text.
    ExGrid->SetCol(3);
    ExGrid->SetRow(1);
    for (int i = 1; i <= 20; ++i) {
        // The list must have entries up to index 20; a single entry may hold fewer than four
        // texts, and the missing ones leave their cells untouched.
        const QStringList& l = conditions[size_t(i)];
        for (int c = 0; c < 4 && c < l.size(); ++c)
            ExGrid->SetCells(c, i, l[c]);
    }
    // Editing comes on once the rows are in, so that no editor holds a text of before.
    ExGrid->SetOptions(ExGrid->Options() + goEditing + goAlwaysShowEditor);

    bbClear = new QPushButton(QStringLiteral("清空"), this);
    bbFilter = new QPushButton(QStringLiteral("确定"), this);
    bbCancel = new QPushButton(QStringLiteral("取消"), this);
    bbFilter->setDefault(true);
    connect(bbClear, &QPushButton::clicked, this, &TfrmGridFilter::ClearClick);
    connect(bbFilter, &QPushButton::clicked, this, &TfrmGridFilter::bbFilterClick);
    connect(bbCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(bbClear);
    buttons->addStretch();
    buttons->addWidget(bbFilter);
    buttons->addWidget(bbCancel);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(4, 4, 4, 4);
    lay->addWidget(ExGrid, 1);
    lay->addLayout(buttons);
    bbFilter->setFocus();
}

void TfrmGridFilter::ClearClick()
{
    for (int r = 1; r < ExGrid->RowCount(); ++r)
        ExGrid->ClearRow(r);
    // The open editor is emptied too, because bbFilterClick stores its text into the cell and
    // would bring the old value back.
    if (ExGrid->InplaceEditor())
        ExGrid->InplaceEditor()->SetTextSilently(QString());
}

void TfrmGridFilter::bbFilterClick()
{
    // What the user typed in the open cell editor counts.
    if (ExGrid->InplaceEditor() && ExGrid->InplaceEditor()->isVisible())
        ExGrid->UpdateText();
    TFilterConditions conds;
    for (int i = 1; i <= 20 && i < ExGrid->RowCount(); ++i) {
        QStringList l;
        for (int c = 0; c < 4; ++c)
            l << ExGrid->GetGridCell(c, i);
        // With the relation cleared, the first condition can never start an And group, which
        // ApplyGridFilter relies on.
        if (i == 1)
            l[0].clear();
        conds[size_t(i)] = l;
    }
    // Result has to be set before ApplyFilter, which reads its conditions from there. The rows are
    // already rebuilt when accept() closes the dialog.
    Result = conds;
    if (HasFilterValue(conds))
        ApplyFilter();
    else
        RestoreRows();
    accept();
}

// Both methods work on the caller's snapshots through references, so these must outlive the
// dialog.
void TfrmGridFilter::ApplyFilter() { ApplyGridFilter(*grid_, snapshot_, linkSnapshot_, Result); }
void TfrmGridFilter::RestoreRows() { RestoreGridRows(*grid_, snapshot_, linkSnapshot_); }

bool ShowGridFilterDialog(TStringExGrid* grid, bool direct, std::vector<TRowSnapshot>& snapshot,
                          std::vector<TRowSnapshot>& linkSnapshot, TFilterConditions& conditions)
{
    if (direct) {
        // The quick search builds no window: the engine runs on the given conditions.
        if (HasFilterValue(conditions))
            ApplyGridFilter(*grid, snapshot, linkSnapshot, conditions);
        else
            RestoreGridRows(*grid, snapshot, linkSnapshot);
        // The result tells whether a filter is in force, not whether the user confirmed: after a
        // cancel the old conditions stand and are judged again.
        return HasFilterValue(conditions);
    }
    TfrmGridFilter dlg(grid, snapshot, linkSnapshot, conditions);
    if (ExecGridDialog(dlg) == QDialog::Accepted)
        conditions = dlg.Result;
    return HasFilterValue(conditions);
}
