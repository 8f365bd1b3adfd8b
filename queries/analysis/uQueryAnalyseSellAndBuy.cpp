/*
 * Serves a family of sales and purchase reports in one query window, where a one-character kind
 * selects the title, columns, server conditions and fill routine. Dialogs or a calling window set
 * the ID, name and date members; ShowQueryData sends them to the server, receives the rows in
 * QueryDataSet and passes them to the filler of the kind's family. The kind has to be set before
 * the columns are built, and the columns before data is shown. A link grid runs row for row beside
 * the main grid and keeps the record IDs that navigation, drill-down and the draft builder read
 * back. Detail lists can be filled lazily through LineCells, which works out texts and sums when
 * the grid asks for a cell.
 */
#include "queries/analysis/uQueryAnalyseSellAndBuy.h"

#include "bills/framework/BillFrameCalls.h"
#include "bills/framework/BillOpener.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/DateRangeDialog.h"
#include "forms/MessageForm.h"
#include "forms/QueryCellSource.h"
#include "forms/gridutil/GridFunctions.h"
#include "core/login/LoginContext.h"
#include "core/login/Rights.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "core/login/WorkLog.h"
#include "core/lookup/BillTypes.h"
#include "core/lookup/RecordLookups.h"
#include "core/server/Calls.h"
#include "core/util/NumberUtils.h"
#include "core/util/TextUtils.h"
#include "queries/analysis/AnalysisKinds.h"
#include "queries/analysis/uQueryAnalyseSellAndBuySelect.h"
#include "queries/ledgers/uQueryDetailAccountBook.h"
#include "queries/stock/StockReportCommon.h"

#include <QtCore/QDateTime>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QTreeWidget>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

constexpr int kSrvSellBuyAnalyse = 1273;
constexpr int kCostRight = 529;
// The check is strictly greater, so 200 objects still get their columns and 201 are refused. An
// object takes three grid columns, which makes a full grid about 600 columns wide.
constexpr int kMaxDistributionObjects = 200;
// Stands for the whole tree in the conditions. fillRows drops a record with this ID, and
// UpOneClass closes the window when asked to go above it.
const QString kRoot = QStringLiteral("00000");
// A ClassID value that is no place in the class tree: it marks the flat list, from which
// UpOneClass does not climb.
const QString kListView = QStringLiteral("ALL_LIST");
// Besides being shown, this text is how double click and Enter tell a class row from a single
// object, by searching column 0 for it. Writing and searching have to use the same constant.
const QString kClassMark = QStringLiteral(" ↓");

// An empty name means the condition is unrestricted, so the caller's wording for the full set is
// shown. The char literal is decoded as UTF-8.
QString orAll(const QString& name, const char* all) { return name.isEmpty() ? QString::fromUtf8(all) : name; }

void analyseWarning(const QString& text) { StockReportMessage(QStringLiteral("系统提示"), text, QStringLiteral("warning")); }

// The server's "too many objects" answer of a distribution.
QString tooManyObjectsText(TAnalyseDim objects)
{
    // Partner has no case of its own: it shares the default text with the remaining dimensions.
    switch (objects) {
    case TAnalyseDim::Employee: return QStringLiteral("你的职员数量超过了最多限制，请选择某个类或单个职员来查询，谢谢！");
    case TAnalyseDim::Warehouse: return QStringLiteral("你的仓库数量超过了最多限制，请选择某个类或单个仓库来查询，谢谢！");
    default: return QStringLiteral("你的往来单位数量超过了最多限制，请选择某个类或单个单位来查询，谢谢！");
    }
}

// A record's field as text; empty when the packet has no such field.
QString fieldText(TClientDataSet& ds, const QString& name)
{
    // The answer for an absent field lets a layout name fields that a given kind's packet does not
    // carry.
    const TField* f = ds.FindField(name);
    return f ? f->AsString() : QString();
}

double fieldValue(TClientDataSet& ds, const QString& name)
{
    // Same rule as fieldText for numbers: an absent field counts as 0.0, so it prints as a rounded
    // zero rather than as an empty cell.
    const TField* f = ds.FindField(name);
    return f ? f->AsFloat() : 0.0;
}

} // namespace

namespace analysisdetail {

// A cell's number as TField::AsFloat reads it.
double valueNumber(const QVariant& v) { return TField::ValueFloat(v); }

// A cell's whole number as TField::AsInteger reads it (the bills' IDs and types are integers).
qint64 valueInteger(const QVariant& v)
{
    // Integer variants are returned directly, because a detour through double would lose digits
    // above 2^53. Other types are rounded with nearbyint, which in the default rounding mode sends
    // halves to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4. Null reads as 0.
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt: return v.toLongLong();
    default: return TField::ValueIsNull(v) ? 0 : qint64(std::nearbyint(valueNumber(v)));
    }
}

// The rounded value a subtotal adds: the number the shown text reads back as. A whole number
// below 15 digits is its own rounding at any number of decimals.
double shownValue(int round, double v)
{
    // This shortcut skips the rounding call for values such as 1200, which is frequent in quantity
    // columns and cannot change the sum.
    if (std::abs(v) < 1e15 && v == std::trunc(v))
        return v;
    // Infinity and NaN take the path through text, so the addend is the same one fillDetail gets
    // from parsing the text it has just shown.
    return std::isfinite(v) ? RoundByKind(round, v) : ParseFloat(RoundByKindText(round, v));
}

// The detail list's line cells, made when first read from the rows the fill walked: the texts
// the fill would have written at once. Records are rows of `rows`; `gridRow` gives each record's
// grid row for its row number.
class LineCells final : public TGridCellSource {
public:
    // Net is SumTo minus DiscountSumTo, TypeName the bill type with its retail special case, RowNo
    // the grid row of the line, and Integer a whole number for the link grid. Text and Number read
    // one field as it is.
    enum What { Text, Number, Net, TypeName, RowNo, Integer };
    // A field of -1 means the packet lacks it and reads as empty or zero. `round` is a rounding
    // kind for RoundByKindText, not a count of decimals. `negate` takes effect on consignment
    // settlement lines alone.
    struct Column {
        What what = Text;
        int field = -1;
        int round = 0;
        bool negate = false;
    };
    // Shared ownership keeps the row set alive while a grid can still ask for cells. It is mutable
    // because a const cell read may replace the first part of a list with the whole list.
    mutable std::shared_ptr<const wire::RowSet> rows;
    std::vector<Column> columns;
    mutable std::vector<int> gridRow;
    int typeField = -1, numberField = -1, sumToField = -1, discountSumToField = -1;

    // The returned index is the source column number that the grids and slotOfSource use, so
    // columns may be appended but not removed or reordered.
    int Add(Column c)
    {
        columns.push_back(c);
        return int(columns.size()) - 1;
    }

    QString text(int record, int field) const { return field < 0 ? QString() : TField::ValueText(rows->cell(record, field)); }
    double number(int record, int field) const { return field < 0 ? 0.0 : valueNumber(rows->cell(record, field)); }
    // With typeField at -1 the text is empty, the comparison fails and no line is negated.
    bool consignment(int record) const { return text(record, typeField) == QStringLiteral("受托结算单"); }

    // The value of a number column as the line shows it before rounding; `consigned` is the
    // line's consignment() when the caller has it.
    double lineValue(const Column& c, int record, int consigned = -1) const
    {
        // With SumTo 500 and DiscountSumTo 480 a Net column gives 20; on a consignment settlement
        // line with `negate` set it gives -20.
        double v = c.what == Net ? number(record, sumToField) - number(record, discountSumToField) : number(record, c.field);
        // The default -1 makes the function look the bill type up itself. Loops over several
        // columns of one line pass 0 or 1, so the text comparison runs once per line.
        if (c.negate && (consigned < 0 ? consignment(record) : consigned == 1))
            v = -v;
        return v;
    }

    // Records past the lines: a group's subtotal, the total, a group's title (their cells made
    // when first read), and a grid row of a list that came in part, whose record is known once
    // the whole list is read.
    static constexpr int kSubtotal = 1 << 27, kTotal = 2 << 27, kTitle = 3 << 27, kPending = 1 << 29;

    // The subtotal rows and the total row: their sums are made when first read, from the lines in
    // the fill's order, adding the shown values as the lines show them.
    struct Summed {
        // A copy of the column description, so a sum can be made even when the grid does not show
        // that column. `slot` is its place in `rounds`, in a group's subtotal vector and in
        // `grand`.
        Column column;
        int slot;
    };
    std::vector<Summed> summed;
    std::vector<int> slotOfSource; // by source column, -1 for one not summed
    std::vector<int> rounds;       // by slot
    // Holds record numbers rather than rows, and may be shorter than `rows` when the data set is
    // filtered.
    mutable std::vector<int> walk;       // the records in the fill's order
    mutable std::vector<int> groupStart; // per group, its first place in `walk`
    // An empty inner vector means "not made yet", so a made subtotal must have one entry per slot,
    // even if the values are zero.
    mutable std::vector<std::vector<double>> subtotals; // per group once made (empty before)
    mutable std::vector<double> grand;

    // The groups of `records` (in the fill's order): a group starts where the group field's cell
    // changes. The cells are compared where they are kept: a text cell's string as it is, any
    // other cell by its text.
    void groupRecords(std::vector<int> records, int groupField) const
    {
        // Only neighbouring records are compared. The objects A, A, B, A give groupStart {0, 2,
        // 3}, three groups, so the caller has to supply the records already sorted by group if an
        // object is to appear once.
        walk = std::move(records);
        groupStart.clear();
        // Points at a cell inside `rows`, or at the static null value, so it stays valid as long
        // as `rows` is not replaced during the loop. Without a group field the null value equals
        // itself, and a list that is not empty forms one group.
        const QVariant* last = nullptr;
        static const QVariant none;
        for (size_t i = 0; i < walk.size(); ++i) {
            const QVariant& object = groupField < 0 ? none : rows->cell(walk[i], groupField);
            const bool same = last && (object.typeId() == QMetaType::QString && last->typeId() == QMetaType::QString
                                           ? *static_cast<const QString*>(object.constData()) == *static_cast<const QString*>(last->constData())
                                           : TField::ValueText(object) == TField::ValueText(*last));
            if (!same)
                groupStart.push_back(int(i));
            last = &object;
        }
        // Sums from an earlier grouping belong to other line ranges, so both caches are emptied
        // together with the new group starts.
        subtotals.assign(groupStart.size(), {});
        grand.clear();
    }

    // The records of the grid's rows from row 1 for the groups of `walk`: per group its title
    // (a record only with `titles`, else -1 for a caption written by the fill), its lines and
    // its subtotal, then the total; `lineRecords` gets the same with -1 for every row not a
    // line. A walk of a list's first part alone (`whole` false) leaves out the last group's
    // subtotal and the total: more lines may follow.
    std::vector<int> layOut(bool titles, std::vector<int>* lineRecords, bool whole = true) const
    {
        const int groups = int(groupStart.size());
        std::vector<int> out;
        out.reserve(walk.size() + 2 * size_t(groups) + 1);
        // Both row maps start from zero because line numbers and captions are read from them
        // later; entries of an earlier layout would show wrong row numbers.
        gridRow.assign(size_t(rows ? rows->size() : 0), 0);
        captionRow.assign(size_t(2 * groups + 1), 0);
        // The row number is out.size() + 1, as grid rows start at 1 below the header. It therefore
        // has to be taken before push_back. A caption passed as -1 is listed but leaves no entry
        // in either map.
        const auto add = [&](int record, bool line) {
            if (record >= kSubtotal)
                captionRow[size_t(captionIndex(record))] = int(out.size()) + 1;
            else if (line)
                gridRow[size_t(record)] = int(out.size()) + 1;
            out.push_back(record);
            if (lineRecords)
                lineRecords->push_back(line ? record : -1);
        };
        if (lineRecords)
            lineRecords->clear();
        for (int g = 0; g < groups; ++g) {
            // A group's subtotal is placed when the next group begins, so the last group's
            // subtotal is still owed after the loop.
            if (g > 0)
                add(kSubtotal + g - 1, false);
            add(titles ? kTitle + g : -1, false);
            const size_t end = g + 1 < groups ? size_t(groupStart[size_t(g) + 1]) : walk.size();
            for (size_t i = size_t(groupStart[size_t(g)]); i < end; ++i)
                add(walk[i], true);
        }
        // In a partial list the last group may continue past the rows received, so its subtotal
        // and the total are left to the pending rows.
        if (groups > 0 && whole) {
            add(kSubtotal + groups - 1, false);
            add(kTotal, false);
        }
        return out;
    }

    // A list that came in part: the whole list's rows, read when a row past the first part is
    // first read, and the records of the grid's rows then.
    mutable std::function<std::shared_ptr<const wire::RowSet>()> fetchWhole;
    // Kept so the whole list, once it arrives, is grouped by the same field as the first part.
    int groupField = -1;
    // Stays empty until the whole list has been read; pendingRecord then answers -1 and the cell
    // shows nothing.
    mutable std::vector<int> rowRecords;

    // The record of grid row `row` of a list that came in part, -1 for none.
    int pendingRecord(int row) const
    {
        // std::exchange empties the function before it is called, so the fetch runs once and a
        // cell read during it cannot start a second one. A null result is not retried, and the
        // pending rows stay blank.
        if (fetchWhole) {
            if (std::shared_ptr<const wire::RowSet> whole = std::exchange(fetchWhole, {})()) {
                // The grid still holds the record numbers of the first part, and these now index
                // the new rows. The whole list must therefore begin with the same lines in the
                // same order.
                rows = std::move(whole);
                std::vector<int> records(size_t(rows->size()));
                for (size_t i = 0; i < records.size(); ++i)
                    records[i] = int(i);
                // Regrouping has to come before the layout and also drops sums made from the first
                // part. Titles are requested from the source because a partial list is accepted
                // only when the captions come from it.
                groupRecords(std::move(records), groupField);
                rowRecords = layOut(true, nullptr);
            }
        }
        // Grid rows count from 1 and the vector from 0; a row past the layout yields -1.
        return row >= 1 && size_t(row) <= rowRecords.size() ? rowRecords[size_t(row) - 1] : -1;
    }

    const std::vector<double>& subtotal(size_t group) const
    {
        // Returns a reference into the cache. With no summed columns `rounds` is empty and so is
        // the result, which callers must not index; sumText leaves first because it has no slot.
        std::vector<double>& sum = subtotals[group];
        if (!sum.empty() || rounds.empty())
            return sum;
        sum.assign(rounds.size(), 0.0);
        const size_t end = group + 1 < groupStart.size() ? size_t(groupStart[group + 1]) : walk.size();
        for (size_t i = size_t(groupStart[group]); i < end; ++i) {
            const int record = walk[i];
            // Found once here and handed to lineValue for each summed column of the line.
            const int consigned = consignment(record) ? 1 : 0;
            // Rounding happens before adding. In a column shown with two decimals, two lines of
            // 0.014 appear as 0.01 and add up to 0.02, where adding first would print 0.03 under
            // lines that do not seem to match.
            for (const Summed& s : summed)
                sum[size_t(s.slot)] += shownValue(s.column.round, lineValue(s.column, record, consigned));
        }
        return sum;
    }

    QString sumText(int sourceCol, int record) const
    {
        // Columns without a slot show nothing in a sum row. Title records are refused here too,
        // since they carry no sums.
        const int slot = sourceCol < int(slotOfSource.size()) ? slotOfSource[size_t(sourceCol)] : -1;
        if (slot < 0 || record >= kTitle)
            return QString();
        if (record < kTotal) {
            const size_t group = size_t(record - kSubtotal);
            return group < groupStart.size() ? RoundByKindText(rounds[size_t(slot)], subtotal(group)[size_t(slot)]) : QString();
        }
        // The total adds the groups' subtotals, so its first read makes any subtotal that is still
        // missing and may walk the complete list. Later reads use the cached vector.
        if (grand.empty()) {
            grand.assign(rounds.size(), 0.0);
            for (size_t g = 0; g < groupStart.size(); ++g)
                for (size_t i = 0; i < grand.size(); ++i)
                    grand[i] += subtotal(g)[i];
        }
        return RoundByKindText(rounds[size_t(slot)], grand[size_t(slot)]);
    }

    // The caption records' grid rows by captionIndex (a group's subtotal, the total, then each
    // group's title); `captionSource` the source column of grid column 2, which shows 小计, 总计
    // and the titles (-1: the fill writes the captions).
    mutable std::vector<int> captionRow;
    int rowNoSource = -1, captionSource = -1, titleField = -1;

    int captionIndex(int record) const
    {
        // Packs three code ranges into one index. With 3 groups the subtotals take 0 to 2, the
        // total 3 and the titles 4 to 6; kTitle + 1 gives 3 + 1 + 1 = 5.
        const int groups = int(groupStart.size());
        return record < kTotal ? record - kSubtotal : record < kTitle ? groups : groups + 1 + record - kTitle;
    }

    QString captionText(int sourceCol, int record) const
    {
        // The row number and the caption column are tested before the sums, so a caption wins even
        // if its column is also summed.
        const int caption = captionIndex(record);
        if (caption < 0 || caption >= int(captionRow.size()))
            return QString();
        if (sourceCol == rowNoSource)
            return QString::number(captionRow[size_t(caption)]);
        // A title is read from the first line of its group, the same line the eager fill takes it
        // from.
        if (sourceCol == captionSource)
            return record < kTotal   ? QStringLiteral("小计")
                   : record < kTitle ? QStringLiteral("总计")
                                     : text(walk[size_t(groupStart[size_t(record - kTitle)])], titleField);
        return sumText(sourceCol, record);
    }

    QString CellText(int sourceCol, int record) const override
    {
        // Must be resolved first: pending codes are larger than kTitle and would otherwise be
        // taken for group titles. What remains after the subtraction is the grid row number.
        if (record >= kPending)
            record = pendingRecord(record - kPending);
        // Caption codes lie far beyond any real row index, so they are handled before the range
        // check below. With captionSource at -1 the source supplies just the sums and the other
        // caption cells are left to the fill.
        if (rows && record >= kSubtotal && sourceCol >= 0)
            return captionSource >= 0 ? captionText(sourceCol, record) : sumText(sourceCol, record);
        // Records of -1, such as link grid rows beside captions, end here and show as empty.
        if (!rows || record < 0 || record >= rows->size() || sourceCol < 0 || sourceCol >= int(columns.size()))
            return QString();
        const Column& c = columns[size_t(sourceCol)];
        switch (c.what) {
        case Text: return text(record, c.field);
        case Number:
        case Net: return RoundByKindText(c.round, lineValue(c, record));
        case TypeName: {
            const QString type = text(record, typeField);
            // A sales delivery whose number contains LS at any position is shown as 零售. The stored
            // type name is left alone, so consignment() still compares the original text.
            return type == QStringLiteral("销售出库单") && text(record, numberField).contains(QStringLiteral("LS")) ? QStringLiteral("零售")
                                                                                                                  : type;
        }
        case RowNo: return record < int(gridRow.size()) ? QString::number(gridRow[size_t(record)]) : QString();
        // A missing field prints "0", the same text fillDetail writes into the link grid.
        case Integer: return QString::number(c.field < 0 ? 0 : valueInteger(rows->cell(record, c.field)));
        }
        return QString();
    }
};

} // namespace analysisdetail

// Builds the parts common to the kinds: toolbar actions, title labels, grid handlers and the
// company selector. What depends on the kind follows in SetupQueryGrid, after the opening function
// has set Kind.
TfrmQueryAnalyseSellAndBuy::TfrmQueryAnalyseSellAndBuy(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    setObjectName(QStringLiteral("frmQueryAnalyseSellAndBuy"));
    // Closing the window also destroys it, so a pointer to it must not be used after a close has
    // been processed.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("销售和进货分析"));
    QueryOptions = 0;
    UseToolItems(*this, {{"tbQuery", "查询", [this] { tbQueryClick(); }},
                         {"tbDate", "日期", [this] { tbDateClick(); }},
                         {"tbList", "列表", [this] { tbListSwitch(); }},
                         {"tbDetail", "明细账", [this] { tbDetailClick(); }}});
    for (const char* name : {"tbFind", "tbFiltrate", "tbSetup", "tbSmall", "tbDetail"})
        ToolItem(QLatin1String(name))->setVisible(false);
    ToolItem(QStringLiteral("tbDetail"))->setVisible(true);
    ToolItem(QStringLiteral("tbDraft"))->setText(QStringLiteral("生成草稿"));
    connect(ToolItem(QStringLiteral("tbDraft")), &QAction::triggered, this, [this] { tbDraftClick(); });
    tbView = new QAction(QStringLiteral("查看凭证"), this);
    tbView->setObjectName(QStringLiteral("tbView"));
    // Hidden until SetKindTitle learns that the kind is a detail list, where a row stands for a
    // bill that can be opened.
    tbView->setVisible(false);
    TBToolbar1->insertAction(ToolItem(QStringLiteral("tbExit")), tbView);
    connect(tbView, &QAction::triggered, this, &TfrmQueryAnalyseSellAndBuy::tbViewClick);

    auto* title = qobject_cast<QHBoxLayout*>(pnlTitle->layout());
    // Creates a caption and value label and stores them through the reference parameters.
    // Inserting at count() - 1 places them before the layout's last item, so the pairs appear in
    // call order and that item stays at the end. Without a horizontal layout the labels exist but
    // are not placed.
    const auto pair = [&](QLabel*& label, QLabel*& value, const char* labelName, const char* valueName, const char* text) {
        label = new QLabel(QString::fromUtf8(text), pnlTitle);
        label->setObjectName(QLatin1String(labelName));
        value = new QLabel(pnlTitle);
        value->setObjectName(QLatin1String(valueName));
        if (title) {
            title->insertWidget(title->count() - 1, label);
            title->insertWidget(title->count() - 1, value);
        }
    };
    pair(Label_dw, lbClient, "Label_dw", "lbClient", "单位：");
    pair(Label_zy, lbPerson, "Label_zy", "lbPerson", "职员：");
    pair(Label_ck, lbStock, "Label_ck", "lbStock", "仓库：");
    pair(Label_sp, lbWare, "Label_sp", "lbWare", "商品：");

    // The window's own navigation in place of the base's class handling.
    disconnect(TimerTree, &QTimer::timeout, nullptr, nullptr);
    // The earlier connections of the timer are removed first; otherwise one tick would run both
    // handlers.
    connect(TimerTree, &QTimer::timeout, this, &TfrmQueryAnalyseSellAndBuy::TimerTreeFired);
    MainGrid->OnDblClick = [this](QObject*) { MainGridDblClick(); };
    MainGrid->OnKeyDown = [this](QObject*, int& key, Qt::KeyboardModifiers) { MainGridKeys(key); };
    MainGrid->OnMouseDown = [this](QObject*, Qt::MouseButton b, Qt::KeyboardModifiers, int x, int y) { MainGridMouse(b, x, y); };
    // The fillers address link columns 0 to 3. qMax widens a narrower grid and leaves a wider one
    // as it is.
    if (TStringExGrid* link = MainGrid->LinkGrid())
        link->SetColCount(qMax(4, link->ColCount()));
    // Loaded before the signal is connected, so filling the combo box does not post a refresh.
    LoadCompanySelector(QString());
    connect(cbxCompany, &QComboBox::currentIndexChanged, this, [this] { PostRefresh(); });
}

// Looks the definition up on each call, so it follows a change of Kind. The result is null for an
// unknown kind, and callers have to test it.
const TAnalyseKind* TfrmQueryAnalyseSellAndBuy::KindDef() const { return FindAnalyseKind(Kind); }

// Reads Kind throughout, so it has to be set beforehand. The base setup runs first and the kind's
// title, labels and columns are laid over it.
void TfrmQueryAnalyseSellAndBuy::SetupQueryGrid()
{
    TfrmBaseQueryForm::SetupQueryGrid();
    SetKindTitle();
    ArrangeTitleLabels(Kind);
    // Passing false leaves a distribution without object columns for now; they are added once
    // conditions have been chosen.
    KindColumnsBuilt = BuildKindColumns(false);
}

void TfrmQueryAnalyseSellAndBuy::SetKindTitle()
{
    const TAnalyseKind* k = KindDef();
    if (!k)
        return;
    QueryTitle = k->title;
    setWindowTitle(k->title);
    lblCaption->setText(k->title);
    tbView->setVisible(k->isDetail());
    ToolItem(QStringLiteral("tbDraft"))->setVisible(Kind == QLatin1Char('D'));
    // tbDetailClick has no case for this kind, so the button is removed instead of doing nothing.
    if (Kind == QLatin1Char('R'))
        ToolItem(QStringLiteral("tbDetail"))->setVisible(false);
}

void TfrmQueryAnalyseSellAndBuy::ArrangeTitleLabels(QChar kind)
{
    const TAnalyseKind* k = FindAnalyseKind(kind);
    // `rows` is a bit mask of the conditions a kind shows. An unknown kind gets 0, which hides the
    // four pairs.
    const int rows = k ? k->rows : 0;
    const bool stock = k && k->isStock();
    const struct {
        QLabel* label;
        QLabel* value;
        int bit;
    } pairs[] = {{Label_dw, lbClient, arPartner}, {Label_zy, lbPerson, arEmployee}, {Label_ck, lbStock, arWarehouse}, {Label_sp, lbWare, arGoods}};
    for (const auto& p : pairs) {
        p.label->setVisible((rows & p.bit) != 0);
        p.value->setVisible((rows & p.bit) != 0);
    }
    // Must follow the loop, which may just have hidden the goods pair. The business date is a
    // first value that AskConditions replaces with the chosen plan date. ShowTitleLabels would
    // overwrite it with a goods name, so the stock branch does not call it.
    if (stock) {
        // The goods pair carries the plan date.
        Label_sp->setText(kind == QLatin1Char('D') ? QStringLiteral("计划日期：") : QStringLiteral("截至日期："));
        Label_sp->setVisible(true);
        lbWare->setVisible(true);
        lbWare->setText(GetBusinessDate().toString(Qt::ISODate));
    }
}

// Returns false in one case, too many objects for a distribution; the caller can then ask for a
// narrower class. `rebuild` decides whether the object list is read from the server or left empty.
bool TfrmQueryAnalyseSellAndBuy::BuildKindColumns(bool rebuild)
{
    const TAnalyseKind* k = KindDef();
    if (!k)
        return true;
    // Painting of the window and the grid is suspended until the end of the method. A return added
    // in between would leave them frozen.
    setUpdatesEnabled(false);
    MainGrid->BeginUpdate();
    MainGrid->SetColCount(1);
    MainGrid->ClearAllRows();
    bool ok = true;
    QStringList captions{QStringLiteral("行号")};
    TAnalyseLayout layout;
    if (k->isDistribution()) {
        DistributionObjects.clear();
        if (rebuild) {
            // Pairs each dimension with its table function and the member holding its chosen ID.
            // The pointers refer to the members, so the current values are read; the loop acts on
            // the dimension that matches the kind's objects.
            const struct {
                TAnalyseDim dim;
                const char* function;
                const QString* id;
            } sources[] = {{TAnalyseDim::Employee, "AAAAAND", &PersonID}, {TAnalyseDim::Warehouse, "AAAAANN", &StockID},
                           {TAnalyseDim::Partner, "AAAAAMR", &ClientID}};
            for (const auto& s : sources) {
                if (s.dim != k->objects())
                    continue;
                // The class ID comes from a pick; anything but a code of digits lists no objects.
                const QString id = s.id->trimmed() == kRoot ? QString() : s.id->trimmed();
                // The ID is pasted into the SQL text, so a code containing a quote or letter lists
                // nothing. all_of is true for an empty string, which is how the root, turned into
                // an empty ID above, passes and selects everything.
                const bool digits = std::all_of(id.begin(), id.end(), [](QChar c) { return c.isDigit(); });
                // NodeSum = 0 keeps single records and leaves out classes, as a class gets no
                // column of its own. Quotes in the user ID are doubled because it stands inside an
                // SQL literal.
                QString sql = QStringLiteral("SELECT LongName FROM %1('%2') WHERE SelfID <> '00000' AND Deleted <> 1 AND NodeSum = 0")
                                  .arg(QLatin1String(s.function), GetUserID().replace(QLatin1Char('\''), QStringLiteral("''")));
                // arg() replaces %1 and leaves the final percent sign, so this is a prefix match:
                // ID 00012 becomes LIKE '00012%' and takes in the codes below that class. An empty
                // ID becomes LIKE '%'.
                sql += digits ? QStringLiteral(" AND SelfID LIKE '%1%'").arg(id) : QStringLiteral(" AND 1 = 0");
                if (s.dim == TAnalyseDim::Partner)
                    sql += k->sales ? QStringLiteral(" AND IsClient IN (0, 1, 4, 5)") : QStringLiteral(" AND IsClient IN (0, 2, 4, 5)");
                sql += s.dim == TAnalyseDim::Warehouse ? QStringLiteral(" ORDER BY SelfID") : QStringLiteral(" ORDER BY IndexID");
                // A failed query is treated like an empty result, leaving the grid with its fixed
                // columns.
                if (RunAnalyseSQL(sql, SQLDataSet, true))
                    for (SQLDataSet.First(); !SQLDataSet.Eof(); SQLDataSet.Next())
                        DistributionObjects << SQLDataSet.Fields(0).AsString();
            }
            // The list is emptied along with the false result, so the captions below are built
            // without objects and the grid stays small while the user chooses again.
            if (DistributionObjects.size() > kMaxDistributionObjects) {
                analyseWarning(QStringLiteral("你的数据数量超过了最多限制，请选择某个类来查询，谢谢！"));
                DistributionObjects.clear();
                ok = false;
            }
        }
        captions << DistributionCaptions(DistributionObjects);
    } else {
        layout = AnalyseLayout(Kind);
        for (const TAnalyseColumn& c : layout.columns)
            captions << c.caption;
    }
    QStringList names;
    for (int i = 0; i < captions.size(); ++i)
        names << QStringLiteral("Col%1").arg(i);
    MainGrid->SetupGridCols(int(captions.size()), names, captions, {}, {}, {}, {}, {});
    MainGrid->SetDrawFooter(k->isDistribution() || layout.footer);
    const bool references = SysOption(24);
    for (int i = 1; i < captions.size(); ++i) {
        // Translates the build index into the grid position. A negative answer means the column is
        // not in the grid, and it is skipped.
        const int pos = MainGrid->GetColByColIndex(i);
        if (pos < 0)
            continue;
        TGridCol* col = MainGrid->GridCol(pos);
        if (k->isDistribution()) {
            col->GetUniteHeader = true;
            // Columns 0 to 2 hold the row number, name and code; figures start at column 3.
            if (i >= 3) {
                if (DistributionIsAmount(i))
                    col->SetControlType(ctCurrency);
                else
                    col->SetDataTypePro(dpQuantity);
            }
        } else {
            // Captions begin with the row number, so grid column i belongs to layout column i - 1.
            const TAnalyseColumn& c = layout.columns[i - 1];
            col->SetDataTypePro(TDataTypePro(c.dataType));
            if (c.currency)
                col->SetControlType(ctCurrency);
        }
        // Reference quantities only where the system keeps them.
        if (!references && captions[i].contains(QStringLiteral("参考"))) {
            col->IsSystemID = true;
            MainGrid->HideCol(pos);
        }
    }
    if (k->isDistribution()) {
        MainGrid->SetHeaderHeight(40);
        MainGrid->AutoFitColWidths();
    } else {
        MainGrid->LoadColCustom(QString());
    }
    MainGrid->EndUpdate();
    setUpdatesEnabled(true);
    return ok;
}

// With `pull` the rows are loaded into dataSet; without it the statement is just prepared on the
// server and dataSet is left closed with no parameters. Exceptions are turned into false, so
// callers have a single failure path.
bool TfrmQueryAnalyseSellAndBuy::RunAnalyseSQL(const QString& sql, TClientDataSet& dataSet, bool pull)
{
    try {
        if (!pull) {
            dataSet.Close();
            dataSet.Params.Clear();
            return SrvPrepareSQL(sql) == 0;
        }
        return PrepareSQLInto(dataSet, sql) == 0;
    } catch (const std::exception&) {
        return false;
    }
}

bool TfrmQueryAnalyseSellAndBuy::RequestAnalyseData()
{
    const TAnalyseKind* k = KindDef();
    QueryDataSet.Close();
    QueryDataSet.Params.Clear();
    if (!k)
        return false;
    // The server reads these by position: 15 values at indexes 0 to 14, with the row limit
    // appended as the next one. Inserting or reordering a value shifts what follows.
    const QVariantList args{GetUserID(), GetSelectedCompanyID(), CSGridMode, ClassID, QString(Kind), BeginDate, EndDate, StockID,
                            WareID, PersonID, ClientID, PlanNumber, PlanBasis, PlanDate, CardNo};
    // -1 means the number of groups is unknown, which keeps fillDetailOnDemand from laying out a
    // partial list with the count of an earlier query.
    DetailGroups = -1;
    // A focus filter is applied on the client and needs the complete list, so the partial path is
    // taken only when no such filter is set.
    if (k->isDetail() && LazyCells && (FilterField.isEmpty() || FilterValue.isEmpty())) {
        // A year's lines: the first screen comes first, with the whole list's lines and groups
        // that lay out its rows; the rest when first read.
        auto groups = std::make_shared<int>(-1);
        // The lambda owns a copy of args, so whenever it runs it asks with the conditions of this
        // request, even if the members have changed since. The group count is shared for the same
        // reason: the lambda may outlive this call.
        const int r = PullQueryList(QStringLiteral("QueryProvider"), [args, groups](int firstRows) {
            const QVariantList out = CallServer(kSrvSellBuyAnalyse, QVariantList(args) << firstRows << 0 << 0);
            if (firstRows > 0)
                *groups = out.value(16).toInt();
            return ResultCode(out);
        });
        // ListRows above the loaded count means just the first part has arrived; the server's
        // group count is then needed for the rows not yet held.
        if (ListRows > QueryDataSet.RecordCount())
            DetailGroups = *groups;
        return r == 0 && QueryDataSet.Active();
    }
    int r = -1;
    // A distribution answers an exception with false and so shows an empty grid. Other kinds pass
    // it on to ShowQueryData, which then returns false.
    try {
        r = ResultCode(CallServer(kSrvSellBuyAnalyse, QVariantList(args) << 0));
    } catch (const std::exception&) {
        if (k->isDistribution())
            return false;
        throw;
    }
    // Result 2 is treated as too many objects. Like other nonzero results it still ends in false,
    // but the user is told how to narrow the query.
    if (r == 2 && k->isDistribution())
        analyseWarning(tooManyObjectsText(k->objects()));
    if (r != 0)
        return false;
    // The server call above has already prepared the result, so the step handed over here just
    // reports success.
    PullPrepared(QueryDataSet, QStringLiteral("QueryProvider"), [] { return 0; });
    return QueryDataSet.Active();
}

// A request that returns no data counts as handled: the grid is cleared and the result is true.
// False is reserved for an exception.
bool TfrmQueryAnalyseSellAndBuy::ShowQueryData()
{
    TfrmBaseQueryForm::ShowQueryData();
    const TAnalyseKind* k = KindDef();
    if (!k)
        return true;
    TStockWaitCursor wait;
    try {
        // Cleared before the request as well, so figures from the previous conditions are not left
        // standing if it throws.
        MainGrid->ClearAllRows();
        if (!RequestAnalyseData()) {
            MainGrid->ClearAllRows();
            return true;
        }
        MainGrid->ClearAllRows();
        // A focus ID of the calling window keeps its rows.
        if (!FilterField.isEmpty() && !FilterValue.isEmpty() && QueryDataSet.FindField(FilterField)) {
            // The value becomes a quoted literal, so a quote inside it is doubled: A'B turns into
            // 'A''B'. It is copied first because replace() changes the string in place and
            // FilterValue is needed for later refreshes.
            QueryDataSet.SetFilter(FilterField + QStringLiteral("='") + QString(FilterValue).replace(QLatin1Char('\''), QStringLiteral("''")) +
                                   QLatin1Char('\''));
            QueryDataSet.SetFiltered(true);
        }
        MainGrid->BeginUpdate();
        // Repeated before the fill, so link columns 2 and 3 exist even if the grid has been set up
        // anew since construction.
        if (TStringExGrid* link = MainGrid->LinkGrid())
            link->SetColCount(qMax(4, link->ColCount()));
        switch (k->family) {
        case TAnalyseFamily::Detail: fillDetail(); break;
        case TAnalyseFamily::Statistics: fillStatistics(); break;
        case TAnalyseFamily::Distribution: fillDistribution(); break;
        case TAnalyseFamily::Stock: fillStock(); break;
        }
        // Purchase prices and amounts only with the cost right.
        if (!CheckRight(kCostRight, 1, false))
            for (int c : MaskedColumns(Kind, MainGrid->ColCount()))
                ycb::MaskGridColumn(*MainGrid, c, 1);
        MainGrid->EndUpdate();
    } catch (const std::exception&) {
        MainGrid->EndUpdate();
        if (k->isDistribution())
            analyseWarning(tooManyObjectsText(k->objects()));
        return false;
    }
    return true;
}

void TfrmQueryAnalyseSellAndBuy::fillDetail()
{
    // LazyCells selects between two fills meant to show the same texts; a change to the cell rules
    // here has to be made in LineCells too.
    if (LazyCells)
        return fillDetailOnDemand();
    // Every cell written at once, for a window whose cells are all needed now.
    const TAnalyseLayout layout = AnalyseLayout(Kind);
    TStringExGrid* link = MainGrid->LinkGrid();
    // Detaches a source left by an earlier lazy fill, so both grids show the texts written below.
    MainGrid->SetCellSource(nullptr);
    if (link)
        link->SetCellSource(nullptr);
    // What each column reads and where it stands, found once: the list may hold a year's lines.
    struct Cell {
        // A negative `pos` means the grid does not show the column. `column` points into the local
        // `layout`, which therefore has to outlive `cells` and stay unmodified.
        int pos;
        const TField* field;
        const TAnalyseColumn* column;
        int slot; // the subtotal it adds to, -1 for none
    };
    std::vector<Cell> cells;
    for (int i = 0; i < layout.columns.size(); ++i) {
        const TAnalyseColumn& c = layout.columns[i];
        // layout.summed lists grid column numbers, which start at 1, hence the search for i + 1. A
        // column that is not summed gives -1.
        cells.push_back({MainGrid->GetColByColIndex(i + 1), c.field.isEmpty() ? nullptr : QueryDataSet.FindField(c.field), &c,
                         int(layout.summed.indexOf(i + 1))});
    }
    const TField* group = QueryDataSet.FindField(layout.groupField);
    const TField* title = QueryDataSet.FindField(layout.titleField);
    const TField* typeName = QueryDataSet.FindField(QStringLiteral("BillTypeLongName"));
    const TField* number = QueryDataSet.FindField(QStringLiteral("Number"));
    const TField* sumTo = QueryDataSet.FindField(QStringLiteral("SumTo"));
    const TField* discountSumTo = QueryDataSet.FindField(QStringLiteral("DiscountSumTo"));
    const TField* billId = QueryDataSet.FindField(QStringLiteral("BillID"));
    const TField* billType = QueryDataSet.FindField(QStringLiteral("BillType"));
    const auto text = [](const TField* f) { return f ? f->AsString() : QString(); };
    const auto value = [](const TField* f) { return f ? f->AsFloat() : 0.0; };
    // Walks the data set once to count groups before any row is written, since the grid has to be
    // large enough first. The loop below goes back to the first record.
    detailRowCount([&] { return text(group); });
    std::vector<double> subtotal(size_t(layout.summed.size()), 0.0), grand(subtotal.size(), 0.0);
    int row = 1;
    QString lastObject;
    for (QueryDataSet.First(); !QueryDataSet.Eof(); QueryDataSet.Next()) {
        const QString object = text(group);
        row = detailGroupStart(layout, row, object, lastObject, [&] { return text(title); }, subtotal, grand);
        // Updated after detailGroupStart, which compares the two to notice a new group.
        lastObject = object;
        MainGrid->SetGridCell(0, row, QString::number(row));
        if (link) {
            // Link column 0 keeps the object's ID, 2 the bill ID and 3 the bill type; tbViewClick
            // reads the last two to open the bill.
            link->SetCells(0, row, object);
            link->SetCells(2, row, QString::number(billId ? billId->AsInteger() : 0));
            link->SetCells(3, row, QString::number(billType ? billType->AsInteger() : 0));
        }
        const QString type = text(typeName);
        const bool consignment = type == QStringLiteral("受托结算单");
        for (const Cell& c : cells) {
            QString shown;
            // A layout column without a field name is the bill type column. A sales delivery with
            // LS in its number is shown as 零售.
            if (c.column->field.isEmpty()) {
                shown = type == QStringLiteral("销售出库单") && text(number).contains(QStringLiteral("LS")) ? QStringLiteral("零售") : type;
            } else if (c.column->round == 0) {
                shown = text(c.field);
            } else {
                // The layout names the net amount with the pseudo field SumTo-DiscountSumTo, which
                // is worked out from two fields and is not looked up in the packet.
                double v = c.column->field == QStringLiteral("SumTo-DiscountSumTo") ? value(sumTo) - value(discountSumTo) : value(c.field);
                if (consignment && c.column->negate)
                    v = -v;
                shown = RoundByKindText(c.column->round, v);
                // The subtotals add the shown, rounded values.
                if (c.slot >= 0)
                    subtotal[size_t(c.slot)] += ParseFloat(shown);
            }
            // Tested after the subtotal has been updated, so a column missing from the grid still
            // counts.
            if (c.pos >= 0)
                MainGrid->SetCells(c.pos, row, shown);
        }
        ++row;
    }
    // Closes the last group and writes the total. For an empty list `row` is still 1, so the
    // subtotal and total rows appear as rows 1 and 2.
    detailTotals(layout, row, subtotal, grand);
}

// The rows of a detail list: a title and a subtotal per group, and the total, sized once.
void TfrmQueryAnalyseSellAndBuy::detailRowCount(const std::function<QString()>& groupOf)
{
    int groups = 0;
    QString previous;
    for (QueryDataSet.First(); !QueryDataSet.Eof(); QueryDataSet.Next()) {
        const QString id = groupOf();
        // The test for zero groups makes the first record open a group even when its ID is empty
        // and equals the initial `previous`.
        if (groups == 0 || id != previous)
            ++groups;
        previous = id;
    }
    // 40 lines in 3 groups give 42 + 5 + 2 = 49 rows. Needed are 40 lines, 3 titles, 3 subtotals,
    // 1 total and the header, 48 in all, so one row stays free. Short lists are padded from a
    // minimum of 28.
    MainGrid->SetRowCount(qMax(28, QueryDataSet.RecordCount() + 2) + (groups > 0 ? 1 + 2 * (groups - 1) : 0) + 2);
}

void TfrmQueryAnalyseSellAndBuy::detailCloseGroup(const TAnalyseLayout& layout, int row, std::vector<double>& subtotal,
                                                  std::vector<double>& grand)
{
    MainGrid->SetGridCell(0, row, QString::number(row));
    MainGrid->SetGridCell(2, row, QStringLiteral("小计"));
    // Moves each subtotal into the grand total and resets it, so the same vector serves the next
    // group. layout.summed is 1-based and layout.columns 0-based, hence col - 1.
    for (int i = 0; i < layout.summed.size(); ++i) {
        const int col = layout.summed[i];
        MainGrid->SetGridCell(col, row, RoundByKindText(layout.columns[col - 1].round, subtotal[size_t(i)]));
        grand[size_t(i)] += subtotal[size_t(i)];
        subtotal[size_t(i)] = 0;
    }
}

// The grid row of the next line of `object`: the first line follows the first title, a new
// group closes the last one's subtotal and starts with its own title.
int TfrmQueryAnalyseSellAndBuy::detailGroupStart(const TAnalyseLayout& layout, int row, const QString& object,
                                                 const QString& lastObject, const std::function<QString()>& titleOf,
                                                 std::vector<double>& subtotal, std::vector<double>& grand)
{
    // Row 1 can only mean that nothing has been written yet: the first title goes there and the
    // first line to row 2.
    if (row == 1) {
        MainGrid->SetGridCell(0, 1, QStringLiteral("1"));
        MainGrid->SetGridCell(2, 1, titleOf());
        return 2;
    }
    // If the next free row is 5 when the object changes, the subtotal goes to 5, the new title to
    // 6, and the line to 7.
    if (row > 2 && object != lastObject) {
        detailCloseGroup(layout, row, subtotal, grand);
        MainGrid->SetGridCell(2, row + 1, titleOf());
        MainGrid->SetGridCell(0, row + 1, QString::number(row + 1));
        return row + 2;
    }
    return row;
}

void TfrmQueryAnalyseSellAndBuy::detailTotals(const TAnalyseLayout& layout, int row, std::vector<double>& subtotal,
                                              std::vector<double>& grand)
{
    // No following line closes the last group, so it is done here. It has to come first, since it
    // adds that group's subtotal to `grand`.
    detailCloseGroup(layout, row, subtotal, grand);
    MainGrid->SetGridCell(0, row + 1, QString::number(row + 1));
    MainGrid->SetGridCell(2, row + 1, QStringLiteral("总计"));
    for (int i = 0; i < layout.summed.size(); ++i) {
        const int col = layout.summed[i];
        MainGrid->SetGridCell(col, row + 1, RoundByKindText(layout.columns[col - 1].round, grand[size_t(i)]));
    }
}

// The lines' cells are made when first read; the walk reads only the group, the title of a new
// group and the summed numbers, each one cell of the row.
void TfrmQueryAnalyseSellAndBuy::fillDetailOnDemand()
{
    using analysisdetail::LineCells;
    const TAnalyseLayout layout = AnalyseLayout(Kind);
    TStringExGrid* link = MainGrid->LinkGrid();
    // Both grids share this one source, and the shared pointer keeps it alive after the method
    // returns.
    auto source = std::make_shared<LineCells>();
    source->rows = QueryDataSet.Rows();
    // Turns a field name into a column index of the row set. -1 stands for an empty name or
    // missing field, which LineCells reads as no text or zero.
    const auto index = [this](const QString& name) {
        const TField* f = name.isEmpty() ? nullptr : QueryDataSet.FindField(name);
        return f ? f->Index() : -1;
    };
    source->typeField = index(QStringLiteral("BillTypeLongName"));
    source->numberField = index(QStringLiteral("Number"));
    source->sumToField = index(QStringLiteral("SumTo"));
    source->discountSumToField = index(QStringLiteral("DiscountSumTo"));
    const int group = index(layout.groupField), title = index(layout.titleField);
    // Mappings of an earlier fill point to columns of a different source, so they are removed
    // before the new ones are set.
    for (int c = 0; c < MainGrid->ColCount(); ++c)
        MainGrid->SetColumnSource(c, -1);
    // Which source column each grid column shows, for the captions made when first read.
    std::vector<int> sourceAt(size_t(MainGrid->ColCount()), -1);
    const auto setSource = [&](int pos, int sourceCol) {
        MainGrid->SetColumnSource(pos, sourceCol);
        if (pos < int(sourceAt.size()))
            sourceAt[size_t(pos)] = sourceCol;
    };
    if (const int pos = MainGrid->GetColByColIndex(0); pos >= 0)
        setSource(pos, source->Add({LineCells::RowNo}));
    std::vector<LineCells::Summed>& summed = source->summed;
    // Becomes false once a summed column has no place in the grid; the sums are then made during
    // the walk at the end of this method.
    bool sourcedSums = true; // every summed column shows in the grid, from the source
    for (int i = 0; i < layout.columns.size(); ++i) {
        const TAnalyseColumn& c = layout.columns[i];
        // Starts as plain text, which is right for columns with rounding kind 0; the two tests
        // below switch it to the type name, net or number form.
        LineCells::Column col{LineCells::Text, index(c.field), c.round, c.negate};
        if (c.field.isEmpty())
            col.what = LineCells::TypeName;
        else if (c.round != 0)
            col.what = c.field == QStringLiteral("SumTo-DiscountSumTo") ? LineCells::Net : LineCells::Number;
        const int slot = int(layout.summed.indexOf(i + 1));
        if (slot >= 0)
            summed.push_back({col, slot});
        if (const int pos = MainGrid->GetColByColIndex(i + 1); pos >= 0) {
            const int sourceCol = source->Add(col);
            setSource(pos, sourceCol);
            // Add has just lengthened `columns`. The resize gives new entries such as the row
            // number column -1, meaning not summed, before this column's own slot is stored.
            source->slotOfSource.resize(source->columns.size(), -1);
            source->slotOfSource[size_t(sourceCol)] = slot;
        } else if (slot >= 0) {
            sourcedSums = false;
        }
    }
    source->rounds.assign(size_t(layout.summed.size()), 0);
    for (int i = 0; i < layout.summed.size(); ++i)
        source->rounds[size_t(i)] = layout.columns[layout.summed[i] - 1].round;
    if (link) {
        for (int c = 0; c < link->ColCount(); ++c)
            link->SetColumnSource(c, -1);
        // The same link columns fillDetail writes, so tbDetailClick and tbViewClick need not know
        // which fill was used.
        link->SetColumnSource(0, source->Add({LineCells::Text, group}));
        link->SetColumnSource(2, source->Add({LineCells::Integer, index(QStringLiteral("BillID"))}));
        link->SetColumnSource(3, source->Add({LineCells::Integer, index(QStringLiteral("BillType"))}));
        link->SetCellSource(source);
    }
    // The link grid's columns were added after the loop, so the table is extended once more to
    // cover them.
    source->slotOfSource.resize(source->columns.size(), -1);
    MainGrid->SetCellSource(source);
    // The captions too are made when first read when grid column 0 shows the row numbers and
    // column 2 a source column.
    const bool lazyCaptions =
        sourceAt.size() > 2 && sourceAt[0] >= 0 && source->columns[size_t(sourceAt[0])].what == LineCells::RowNo && sourceAt[2] >= 0;
    // A list that came in part lists the rows it has not got only when every row's cells come
    // from the source; otherwise it comes whole first.
    const int loaded = QueryDataSet.RecordCount();
    // Each condition is needed: more rows exist than were loaded, their group count is known,
    // there is a way to fetch them, and both sums and captions come from the source, because
    // nothing can be written for rows whose content is unknown.
    const bool parted = ListRows > loaded && DetailGroups >= 0 && FetchWholeList && sourcedSums && lazyCaptions;
    // If the list cannot be shown in part, the rest is read now. The data set then has a new row
    // set, so the source's pointer has to be renewed before any record number is taken.
    if (ListRows > loaded && !parted) {
        TakeWholeList();
        source->rows = QueryDataSet.Rows();
    }
    // One walk reads each line's group: the grid's rows follow from where the groups start.
    {
        // Walking the data set instead of counting through the rows keeps its filter and order;
        // CurrentRow gives each kept line's index in the row set.
        std::vector<int> records;
        records.reserve(size_t(source->rows ? source->rows->size() : 0));
        for (QueryDataSet.First(); !QueryDataSet.Eof(); QueryDataSet.Next())
            records.push_back(QueryDataSet.CurrentRow());
        source->groupRecords(std::move(records), group);
    }
    const std::vector<int>& walk = source->walk;
    const std::vector<int>& starts = source->groupStart;
    // A partial list takes both counts from the server, so the grid has its full height from the
    // start and does not grow when the rest arrives.
    const int lines = parted ? ListRows : QueryDataSet.RecordCount();
    const int groups = parted ? DetailGroups : int(starts.size());
    MainGrid->SetRowCount(qMax(28, lines + 2) + (groups > 0 ? 1 + 2 * (groups - 1) : 0) + 2);
    // One entry per loaded record. The branch with lazy sums has layOut fill it; the walk at the
    // end does so itself.
    source->gridRow.assign(size_t(source->rows ? source->rows->size() : 0), 0);
    if (sourcedSums && groups > 0) {
        // The subtotal and total rows take their sums from the source when shown. Every row's
        // record is given at once; the titles' and sums' captions are written over them unless
        // they too are made when first read.
        if (lazyCaptions) {
            // Setting these hands the captions to LineCells. Left at -1, they keep it to the sums,
            // and the captions are written further down.
            source->rowNoSource = sourceAt[0];
            source->captionSource = sourceAt[2];
            source->titleField = title;
        }
        source->groupField = group;
        std::vector<int> linkRecords;
        // Caption rows get -1 in the link grid, so they carry no bill ID and opening a bill from
        // them does nothing.
        std::vector<int> rowRecords = source->layOut(lazyCaptions, link ? &linkRecords : nullptr, !parted);
        if (parted) {
            // The rows past the first part: the whole list's, known once it is read.
            source->fetchWhole = FetchWholeList;
            // The last used row is lines + 2 * groups + 1: 1000 lines in 4 groups end at row 1009.
            // Each remaining row gets kPending plus its own number, from which the source later
            // finds its record.
            for (int row = int(rowRecords.size()) + 1; row <= lines + 2 * groups + 1; ++row) {
                rowRecords.push_back(LineCells::kPending + row);
                // Such a row may turn out to be a caption. In the link grid it then shows nothing,
                // as the link columns have no sum slot and are not the caption column.
                linkRecords.push_back(LineCells::kPending + row);
            }
        }
        MainGrid->SetRowRecords(1, rowRecords);
        if (link)
            link->SetRowRecords(1, linkRecords);
        if (lazyCaptions)
            return;
        // Written after the records were assigned, so these texts stand over the source's cells in
        // columns 0 and 2 while the sums still come from the source.
        const auto caption = [&](int row, const QString& text) {
            MainGrid->SetGridCell(0, row, QString::number(row));
            MainGrid->SetGridCell(2, row, text);
        };
        int row = 1;
        for (int g = 0; g < groups; ++g) {
            if (g > 0)
                caption(row++, QStringLiteral("小计"));
            caption(row++, source->text(walk[size_t(starts[size_t(g)])], title));
            // Steps over the group's lines: with group starts {0, 2} and 3 lines, the titles go to
            // rows 1 and 5, the subtotals to 4 and 7, and the total to 8.
            row += (g + 1 < groups ? starts[size_t(g) + 1] : int(walk.size())) - starts[size_t(g)];
        }
        caption(row, QStringLiteral("小计"));
        caption(row + 1, QStringLiteral("总计"));
        return;
    }
    // Reached when a summed column is not shown or the list has no groups. Captions and sums are
    // written at once, as in fillDetail, while the line cells are still supplied by the source.
    std::vector<double> subtotal(size_t(layout.summed.size()), 0.0), grand(subtotal.size(), 0.0);
    int row = 1;
    QString lastObject;
    for (const int record : walk) {
        QString object = source->text(record, group);
        row = detailGroupStart(layout, row, object, lastObject, [&] { return source->text(record, title); }, subtotal, grand);
        lastObject = std::move(object);
        // The source reads the line's own row number from here, so it has to be stored for each
        // record placed.
        source->gridRow[size_t(record)] = row;
        MainGrid->SetRowRecord(row, record);
        if (link)
            link->SetRowRecord(row, record);
        const int consigned = source->consignment(record) ? 1 : 0;
        // Adds the rounded values, so the sums agree with those LineCells makes when asked.
        for (const LineCells::Summed& s : summed)
            subtotal[size_t(s.slot)] += analysisdetail::shownValue(s.column.round, source->lineValue(s.column, record, consigned));
        ++row;
    }
    detailTotals(layout, row, subtotal, grand);
}

// Walks the records: leaves out class rows without the class-rows flag and the root, writes the
// row number (with the class mark) and the object's link ID, then the kind's cells.
void TfrmQueryAnalyseSellAndBuy::fillRows(const QString& idField, bool classes, const std::function<void(int row)>& cells)
{
    TStringExGrid* link = MainGrid->LinkGrid();
    MainGrid->SetRowCount(qMax(28, QueryDataSet.RecordCount() + 2));
    // Moves on only for records that are kept, so skipped ones leave no gap in the numbering.
    int row = 1;
    for (QueryDataSet.First(); !QueryDataSet.Eof(); QueryDataSet.Next()) {
        // Written before the record is judged. If it is skipped, the next kept record overwrites
        // this number, or the check after the loop clears it.
        MainGrid->SetGridCell(0, row, QString::number(row));
        // With `classes` false the count stays 0, so no record is hidden or marked as a class.
        const int nodeSum = classes ? int(fieldValue(QueryDataSet, QStringLiteral("NodeSum"))) : 0;
        const QString id = fieldText(QueryDataSet, idField);
        if ((nodeSum > 0 && !ClassRows) || id == kRoot)
            continue;
        // This ID is what double click, drill-down and the draft builder later use to find the
        // object behind the row.
        if (link)
            link->SetCells(0, row, id);
        MainGrid->SetGridCell(0, row, QString::number(row) + (nodeSum > 0 ? kClassMark : QString()));
        cells(row);
        ++row;
    }
    // If the last records were skipped, the first unused row still holds a number. Its empty link
    // cell shows that no object belongs there.
    if (link && link->Cells(0, row).isEmpty())
        MainGrid->SetGridCell(0, row, QString());
}

void TfrmQueryAnalyseSellAndBuy::writeLayoutCells(const TAnalyseLayout& layout, int row)
{
    for (int i = 0; i < layout.columns.size(); ++i) {
        const TAnalyseColumn& c = layout.columns[i];
        // Rounding kind 0 marks a text column. A field the packet lacks appears as empty text, or
        // as a rounded zero in a number column.
        MainGrid->SetGridCell(i + 1, row, c.round == 0 ? fieldText(QueryDataSet, c.field)
                                                       : RoundByKindText(c.round, fieldValue(QueryDataSet, c.field)));
    }
}

void TfrmQueryAnalyseSellAndBuy::fillStatistics()
{
    const TAnalyseLayout layout = AnalyseLayout(Kind);
    fillRows(QStringLiteral("SelfID"), true, [&](int row) { writeLayoutCells(layout, row); });
}

void TfrmQueryAnalyseSellAndBuy::fillDistribution()
{
    const int colCount = MainGrid->ColCount();
    // Nine columns are fixed: row number, name, code, three sums and three totals. With 2 objects
    // there are 15 columns: objects in 3 to 8, sums in 9 to 11, totals in 12 to 14.
    const int objectFields = colCount - 9;
    fillRows(QStringLiteral("WareID1"), true, [&](int row) {
        // Object values are taken by position, starting at field 12, so their order must match the
        // object columns. The FieldCount test stops early if the server sent fewer fields than the
        // grid has columns.
        for (int i = 0; i < objectFields && 12 + i < QueryDataSet.FieldCount(); ++i)
            MainGrid->SetGridCell(3 + i, row, FloatToStr(QueryDataSet.Fields(12 + i).AsFloat()));
        const struct {
            const char* field;
            int col, round;
        } fixed[] = {{"LongName", 1, 0}, {"CodeName", 2, 0}, {"TotalSumTo", colCount - 1, 3}, {"TotalReferQuantity", colCount - 2, 1},
                     {"TotalQuantity", colCount - 3, 1}};
        for (const auto& f : fixed) {
            // These fields are found by name instead. A missing or null one leaves its cell empty
            // and prints no zero.
            const TField* field = QueryDataSet.FindField(QLatin1String(f.field));
            if (!field || field->IsNull())
                continue;
            MainGrid->SetGridCell(f.col, row, f.round == 0 ? field->AsString() : RoundByKindText(f.round, field->AsFloat()));
        }
        // "合计" over the objects shown; the two "合计" cells in the range are still empty.
        double sums[3] = {0, 0, 0};
        // Objects repeat in threes from column 3, so c % 3 picks the same figure of each object:
        // columns 3 and 6 go to sums[0], 4 and 7 to sums[1], 5 and 8 to sums[2]. The object cells
        // have to be written before this loop reads them.
        for (int c = 3; c <= colCount - 5; ++c)
            sums[c % 3] += ParseFloat(MainGrid->GetGridCell(c, row));
        MainGrid->SetGridCell(colCount - 6, row, RoundByKindText(1, sums[0]));
        MainGrid->SetGridCell(colCount - 5, row, RoundByKindText(1, sums[1]));
        MainGrid->SetGridCell(colCount - 4, row, RoundByKindText(3, sums[2]));
    });
}

void TfrmQueryAnalyseSellAndBuy::fillStock()
{
    const TAnalyseLayout layout = AnalyseLayout(Kind);
    TStringExGrid* link = MainGrid->LinkGrid();
    fillRows(QStringLiteral("WareID"), false, [&](int row) {
        // The link grid keeps the unit price in column 1 for tbDraftClick. Column 2 holds the
        // costing mode here, where detail lists store the bill ID.
        if (link && Kind == QLatin1Char('D')) {
            link->SetCells(1, row, RoundByKindText(2, fieldValue(QueryDataSet, QStringLiteral("Price"))));
            link->SetCells(2, row, QString::number(int(fieldValue(QueryDataSet, QStringLiteral("CostingMode")))));
        }
        writeLayoutCells(layout, row);
    });
}

void TfrmQueryAnalyseSellAndBuy::RefreshMessage() { ShowQueryData(); }

// ------------------------------------------------------------------------------ conditions

void TfrmQueryAnalyseSellAndBuy::setDimensionID(const QString& id)
{
    // Copies the position in the tree into the condition it stands for. The server receives
    // ClassID and this condition together, so the navigation handlers call this whenever they
    // change ClassID.
    const TAnalyseKind* k = KindDef();
    if (!k || !k->navigates())
        return;
    switch (k->dim) {
    case TAnalyseDim::Goods: WareID = id; break;
    case TAnalyseDim::Employee: PersonID = id; break;
    case TAnalyseDim::Partner: ClientID = id; break;
    case TAnalyseDim::Warehouse: StockID = id; break;
    case TAnalyseDim::None: break;
    }
}

bool TfrmQueryAnalyseSellAndBuy::rebuildDistributionUntilBuilt(const QString& oldStock, const QString& oldPartner,
                                                                const QString& oldPerson)
{
    const TAnalyseKind* k = KindDef();
    if (!k || !k->isDistribution())
        return true;
    // An empty ID counts as changed, because it may stand for the full set and the object columns
    // may not have been built yet.
    const auto changed = [&] {
        switch (k->objects()) {
        case TAnalyseDim::Partner: return ClientID != oldPartner || ClientID.isEmpty();
        case TAnalyseDim::Warehouse: return StockID != oldStock || StockID.isEmpty();
        default: return PersonID != oldPerson || PersonID.isEmpty();
        }
    };
    if (!changed())
        return true;
    // Repeats until the objects fit or the user cancels. After each new pick the navigating
    // dimension returns to the root, as it does in AskConditions.
    while (!BuildKindColumns(true)) {
        if (!SelectSellBuyCondition(Kind, StockID, WareID, PersonID, ClientID, ClientName, PersonName, StockName, WareName, CardNo))
            return false;
        setDimensionID(kRoot);
    }
    return true;
}

bool TfrmQueryAnalyseSellAndBuy::AskConditions(bool opening)
{
    const TAnalyseKind* k = KindDef();
    if (!k)
        return false;
    // A repeated query starts outside the tree. Stopping the timer keeps a tick that is still due
    // from replacing the new conditions with the selected tree node.
    if (!opening) {
        ClassID.clear();
        TimerTree->stop();
    }
    // Remembered before the dialogs can change them, so the distribution columns are rebuilt only
    // when their objects may differ.
    const QString oldStock = StockID, oldPartner = ClientID, oldPerson = PersonID;
    if (k->isStock()) {
        // On opening, a stock kind goes straight to the plan dialog with the dates it already has;
        // a repeated query asks for the period first.
        if (!opening && !SelectDateRange(QStringLiteral("请输入统计时间段"), BeginDate, EndDate, true))
            return false;
        if (!SelectSupplyPlanSetup(Kind, StockID, StockName, PlanNumber, PlanBasis, PlanDate))
            return false;
        lbWare->setText(PlanDate);
        // fillRows consults this flag while filling, so it has to be set before ShowQueryData.
        ClassRows = true;
        ShowQueryData();
        lbStock->setText(orAll(StockName, "全部仓库"));
        if (Kind == QLatin1Char('D'))
            setWindowTitle(lblCaption->text() + QStringLiteral("【未来") + QString::number(PlanNumber) + QStringLiteral("天需求情况】"));
        return true;
    }
    if (!SelectDateRange(QStringLiteral("请输入统计时间段"), BeginDate, EndDate, true))
        return false;
    StartDateText = BeginDate;
    EndDateText = EndDate;
    if (!SelectSellBuyCondition(Kind, StockID, WareID, PersonID, ClientID, ClientName, PersonName, StockName, WareName, CardNo)) {
        // Cancelling here on opening closes the window, which also leads to its destruction; the
        // caller must not count on it still existing after a false result.
        if (opening)
            close();
        return false;
    }
    ClassRows = true;
    if (k->navigates()) {
        // New conditions restart navigation at the top, with both the class and the condition it
        // mirrors set to the root.
        ClassID = kRoot;
        setDimensionID(kRoot);
    }
    // The object columns have to exist before data is written into them. If the user gives up
    // here, the query is not sent.
    if (!rebuildDistributionUntilBuilt(oldStock, oldPartner, oldPerson))
        return false;
    ShowQueryData();
    ShowTitleLabels();
    SetPeriodCaption();
    return true;
}

void TfrmQueryAnalyseSellAndBuy::ShowTitleLabels()
{
    lbClient->setText(orAll(ClientName, "全部单位"));
    lbPerson->setText(orAll(PersonName, "全部职员"));
    lbStock->setText(orAll(StockName, "全部仓库"));
    lbWare->setText(orAll(WareName, "全部商品"));
}

void TfrmQueryAnalyseSellAndBuy::SetPeriodCaption()
{
    // Built from lblCaption, not from the current window title, so repeated calls do not append
    // one period after another.
    setWindowTitle(lblCaption->text() + QStringLiteral("【日期:") + BeginDate + QStringLiteral("至") + EndDate + QStringLiteral("】"));
    StartDateText = BeginDate;
    EndDateText = EndDate;
}

void TfrmQueryAnalyseSellAndBuy::tbQueryClick() { AskConditions(false); }

void TfrmQueryAnalyseSellAndBuy::tbDateClick()
{
    if (!SelectDateRange(QStringLiteral("请输入统计时间段"), BeginDate, EndDate, true))
        return;
    StartDateText = BeginDate;
    EndDateText = EndDate;
    ShowQueryData();
    const TAnalyseKind* k = KindDef();
    // Stock kinds are left out so that kind D keeps the caption with its planning days.
    if (k && !k->isStock())
        SetPeriodCaption();
}

// ------------------------------------------------------------------------------ navigation

void TfrmQueryAnalyseSellAndBuy::TimerTreeFired()
{
    // Stops itself first, so one tree selection leads to one query.
    TimerTree->stop();
    ClassRows = true;
    QTreeWidgetItem* node = TreeView->currentItem();
    if (TreeView->isVisible() && TreeView->topLevelItemCount() > 0 && node) {
        ClassID = TreeRecord(node).SelfID;
        setDimensionID(ClassID);
        ShowQueryData();
    }
    // The flag is on just for this query; a later refresh that does not set it again leaves the
    // class rows out.
    ClassRows = false;
}

// Shows the class in the tree without the tree refreshing the grid a second time.
void TfrmQueryAnalyseSellAndBuy::selectTreeNode(const QString& classId)
{
    if (QTreeWidgetItem* n = FindTreeNode(classId, QStringLiteral("SelfID")))
        TreeView->setCurrentItem(n);
    // Has to come after setCurrentItem, since it is that call which can start the timer.
    TimerTree->stop();
    TreeReady = true;
}

void TfrmQueryAnalyseSellAndBuy::MainGridDblClick()
{
    const TAnalyseKind* k = KindDef();
    if (!k)
        return;
    // Three outcomes: a detail line opens its bill, a single object opens its ledger, and a class
    // row is entered.
    if (k->isDetail())
        return tbViewClick();
    const int row = MainGrid->Row();
    if (!MainGrid->GetGridCell(0, row).contains(kClassMark))
        return tbDetailClick();
    ClassRows = true;
    TStringExGrid* link = MainGrid->LinkGrid();
    // Read before ShowQueryData, which refills the link grid and changes what this row holds.
    ClassID = link ? link->Cells(0, row) : QString();
    setDimensionID(ClassID);
    if (ClassID.isEmpty())
        return;
    selectTreeNode(ClassID);
    ShowQueryData();
}

void TfrmQueryAnalyseSellAndBuy::MainGridKeys(int& key)
{
    if (key == Qt::Key_F5) {
        PostRefresh();
        // Setting the key to 0 marks it as handled.
        key = 0;
        return;
    }
    const TAnalyseKind* k = KindDef();
    if (!k || !k->navigates())
        return;
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (MainGrid->GetGridCell(0, 1).contains(kClassMark)) {
            TimerTree->stop();
            if (TStringExGrid* link = MainGrid->LinkGrid())
                ClassID = link->Cells(0, 1);
        }
        MainGridDblClick();
        key = 0;
    } else if (key == Qt::Key_Escape) {
        UpOneClass();
        key = 0;
    }
}

void TfrmQueryAnalyseSellAndBuy::MainGridMouse(Qt::MouseButton button, int x, int y)
{
    Q_UNUSED(x);
    const TAnalyseKind* k = KindDef();
    if (!k || !k->navigates() || button != Qt::RightButton)
        return;
    // A right click on the header row is ignored; anywhere below it moves up one class, the mouse
    // counterpart of Escape.
    if (y > MainGrid->GetRowHeights(0))
        UpOneClass();
}

void TfrmQueryAnalyseSellAndBuy::UpOneClass()
{
    if (ClassID == kListView)
        return;
    // Nothing lies above the root, so going up from there closes the window.
    if (ClassID == kRoot) {
        close();
        return;
    }
    ClassID = ParentClassID(ClassID);
    setDimensionID(ClassID);
    ClassRows = true;
    ShowQueryData();
    // Brings the tree in line with the new class; done through selectTreeNode so that the data
    // just shown is not queried again.
    selectTreeNode(ClassID);
    TreeView->setVisible(true);
    MainGrid->setFocus();
}

void TfrmQueryAnalyseSellAndBuy::tbListSwitch()
{
    QAction* list = ToolItem(QStringLiteral("tbList"));
    const TAnalyseKind* k = KindDef();
    if (!k || !k->navigates())
        return;
    // The button's text is the state: 列表 means the tree view is active and a click switches to the
    // flat list. Changing the wording in one place breaks the toggle.
    if (list->text() == QStringLiteral("列表")) {
        ClassRows = false;
        ShowTitleLabels();
        ClassID = kListView;
        // Entering the list reads the object columns anew, so they fit the current condition
        // before the rows are filled.
        if (k->isDistribution())
            BuildKindColumns(true);
        ShowQueryData();
        list->setText(QStringLiteral("标准"));
        TreeView->hide();
    } else {
        ClassRows = true;
        // The list marker is no class, so the way back starts at the root; a class chosen in the
        // meantime is kept. The flag is raised for this one query.
        if (ClassID == kListView)
            ClassID = kRoot;
        ShowQueryData();
        ClassRows = false;
        TreeView->show();
        list->setText(QStringLiteral("列表"));
    }
}

// ------------------------------------------------------------------------------ drill-down

void TfrmQueryAnalyseSellAndBuy::tbDetailClick()
{
    TStringExGrid* link = MainGrid->LinkGrid();
    // Rows without an ID, such as the padding below the data, have nothing to drill into.
    const QString id = link ? link->Cells(0, MainGrid->Row()).trimmed() : QString();
    if (id.isEmpty())
        return;
    // The ledger request expects an explicit warehouse, so an empty condition is passed on as the
    // root.
    const QString stock = StockID.isEmpty() ? kRoot : StockID;
    const char k = char(Kind.toLatin1());
    TLedgerRequest req;
    req.RightNo = RightNo;
    req.Value = 0;
    req.AccountID = ycb::SystemAccountID(QStringLiteral("ACCOUNT_STOCK_GOODS_ID"));
    req.CompanyID = GetSelectedCompanyID();
    const auto ledger = [&](char kind) { req.Kind = QLatin1Char(kind); };
    // The kind decides two things: which ledger opens and which field of the request receives the
    // row's ID. A kind missing from the list does nothing.
    switch (k) {
    case '1': case 'I': ledger('I'); req.EmployeeID = id; break;
    case '2': ledger('I'); req.StockID = id; break;
    case '5': case 'B': case 'H': case 'J': case 'X': ledger('I'); req.GoodsID = id; req.StockID = stock; break;
    case 'A': case 'U': ledger('I'); req.PartnerID = id; break;
    case '3': ledger('S'); req.StockID = id; break;
    case '8': case 'C': case 'F': case 'S': case 'W': ledger('S'); req.GoodsID = id; req.StockID = stock; break;
    case 'L': case 'T': ledger('S'); req.PartnerID = id; break;
    case 'Y': case 'Z': ledger('S'); req.EmployeeID = id; break;
    case 'D': case 'E': case 'G': ledger('P'); req.GoodsID = id; req.StockID = stock; break;
    // Kinds P and Q open a detail window of this same class instead of a ledger. The row's ID
    // replaces the matching condition, person for P and client for Q, and the other conditions are
    // passed on unchanged.
    case 'P':
        OpenSellAndBuyDrillDown(RightNo, QLatin1Char('9'), BeginDate, EndDate, StockID, WareID, id, ClientID, ClientName, PersonName,
                                StockName, WareName);
        return;
    case 'Q':
        OpenSellAndBuyDrillDown(RightNo, QLatin1Char('4'), BeginDate, EndDate, StockID, WareID, PersonID, id, ClientName, PersonName,
                                StockName, WareName);
        return;
    default: return;
    }
    ShowDetailAccountBook(req);
}

void TfrmQueryAnalyseSellAndBuy::tbViewClick()
{
    TStringExGrid* link = MainGrid->LinkGrid();
    if (!link)
        return;
    const int row = MainGrid->Row();
    // A link row without a bill reads as 0 and opens nothing.
    const int billType = ParseInt(link->Cells(3, row)), billId = ParseInt(link->Cells(2, row));
    if (billId != 0)
        ycb::bills::OpenBillProc(this, billType, billId, QLatin1Char(' '), QLatin1Char('I'), 0, {});
}

// ------------------------------------------------------------------------------ opening

TfrmQueryAnalyseSellAndBuy* ShowSellAndBuyAnalyse(int rightNo, QChar kind, const QString& focusId)
{
    const TAnalyseKind* k = FindAnalyseKind(kind);
    if (!k)
        return nullptr;
    // Dialogs run while this function holds the window, and it may be closed and destroyed
    // meanwhile. The QPointer then becomes null, which the stock branch tests before closing it
    // again.
    QPointer<TfrmQueryAnalyseSellAndBuy> w = new TfrmQueryAnalyseSellAndBuy;
    w->RightNo = rightNo;
    w->FilterValue = focusId;
    const char letter = char(kind.toLatin1());
    // Without a focus ID the name stays empty, and the title labels then show the wording for the
    // full set.
    const auto name = [&](const char* table) { return focusId.isEmpty() ? QString() : ycb::GetLongNameByID(QLatin1String(table), focusId); };
    // A focus ID works in one of two ways. For the listed dimensions it is stored as a condition
    // and sent to the server; for K and the default it is left to FilterField and FilterValue,
    // with which ShowQueryData filters the rows received.
    switch (letter) {
    case '0': case 'D': case 'E': case 'M':
        w->WareID = focusId;
        w->WareName = name("AAAAAFT");
        w->ToolItem(QStringLiteral("tbPicture"))->setVisible(true);
        break;
    case '4': case 'N': w->ClientID = focusId; w->ClientName = name("AAAAABY"); break;
    case '6': case '9': w->PersonID = focusId; w->PersonName = name("AAAAADG"); break;
    case '7': case 'V': w->StockID = focusId; w->StockName = name("AAAAAEO"); break;
    case 'K': w->FilterField = QStringLiteral("VipCardID"); break;
    default: w->FilterField = QStringLiteral("SelfID"); break;
    }
    w->ShowForm();
    {
        TStockWaitCursor wait;
        // SetupQueryGrid takes the title, labels and columns from Kind, so this assignment has to
        // come first.
        w->Kind = kind;
        w->SetupQueryGrid();
        if (k->navigates()) {
            w->LoadClassTree(QStringLiteral("00000"), k->treeKind(), QString());
            w->TreeView->setVisible(true);
        } else {
            w->ToolItem(QStringLiteral("tbDetail"))->setVisible(k->isStock());
            w->TreeView->setVisible(false);
            w->ToolItem(QStringLiteral("tbList"))->setVisible(false);
        }
        // A tick left over from filling the tree would start a query before the conditions have
        // been asked for.
        w->TimerTree->stop();
    }
    if (k->isStock()) {
        // A cancelled stock plan leaves no window: it is closed and the caller gets null. For the
        // other kinds the pointer is returned whatever AskConditions answers.
        if (!w->AskConditions(true)) {
            if (w)
                w->close();
            return nullptr;
        }
        return w;
    }
    w->AskConditions(true);
    return w;
}

TfrmQueryAnalyseSellAndBuy* OpenSellAndBuyDrillDown(int rightNo, QChar kind, const QString& beginDate, const QString& endDate,
                                                    const QString& stockId, const QString& wareId, const QString& personId,
                                                    const QString& clientId, const QString& clientName,
                                                    const QString& personName, const QString& stockName,
                                                    const QString& wareName)
{
    if (!FindAnalyseKind(kind))
        return nullptr;
    auto* w = new TfrmQueryAnalyseSellAndBuy;
    w->RightNo = rightNo;
    // Sets just the field name. ShowQueryData filters only when FilterValue is set as well, so
    // here the passed IDs act as conditions sent to the server.
    switch (kind.toLatin1()) {
    case '0': case 'D': case 'E': case 'M': w->FilterField = QStringLiteral("WareID"); break;
    case '4': case 'N': w->FilterField = QStringLiteral("ClientID"); break;
    case '6': case '9': w->FilterField = QStringLiteral("PersonID"); break;
    case '7': case 'V': w->FilterField = QStringLiteral("StockID"); break;
    case 'K': w->FilterField = QStringLiteral("VipCardID"); break;
    default: w->FilterField = QStringLiteral("SelfID"); break;
    }
    w->ShowForm();
    w->Kind = kind;
    w->SetupQueryGrid();
    // The drill-down has fixed conditions from the calling row, so the tree, the list switch and a
    // new query are unavailable. The date button is left as it is.
    for (const char* name : {"tbDetail", "tbList"})
        w->ToolItem(QLatin1String(name))->setVisible(false);
    w->TreeView->setVisible(false);
    w->TimerTree->stop();
    w->ToolItem(QStringLiteral("tbQuery"))->setEnabled(false);
    // The conditions have to be in place before ShowQueryData sends them; the names serve the
    // title labels only.
    w->BeginDate = beginDate;
    w->EndDate = endDate;
    w->StockID = stockId;
    w->WareID = wareId;
    w->PersonID = personId;
    w->ClientID = clientId;
    w->ClientName = clientName;
    w->PersonName = personName;
    w->StockName = stockName;
    w->WareName = wareName;
    w->BuildKindColumns(false);
    w->ShowQueryData();
    w->ShowTitleLabels();
    w->SetPeriodCaption();
    return w;
}

// ------------------------------------------------------------------------------ replenishment draft

qint64 TfrmQueryAnalyseSellAndBuy::tbDraftClick()
{
    const auto say = [](const char* caption, const QString& text, const char* icon) {
        QString answer;
        ShowMessageForm(QString::fromUtf8(caption), text, QStringLiteral("myok"), answer, QLatin1String(icon));
    };
    // User 00000 may work on any company; everyone else has to have their own company selected.
    if (GetUserID() != QLatin1String("00000") && GetSelectedCompanyID() != GetCompanyID()) {
        say("提示信息", QStringLiteral("不可以操作其他公司资料，请选择本公司再试！"), "");
        return -1;
    }
    TStringExGrid* link = MainGrid->LinkGrid();
    // Needs loaded data and an object ID in the first row. Nothing has been saved at this point,
    // so the result is -1.
    if (!link || !QueryDataSet.Active() || QueryDataSet.RecordCount() == 0 || IsBlank(link->Cells(0, 1)))
        return -1;
    TStockWaitCursor wait;
    const QString date = GetBusinessDate().toString(Qt::ISODate);
    const QString user = GetUserID();
    double total = 0;
    // Summed from the texts in column 12, the same cells the line amounts are taken from, so
    // header and lines share one rounding.
    for (int r = 1; r < MainGrid->RowCount(); ++r)
        if (!IsBlank(MainGrid->GetGridCell(12, r)))
            total += ParseFloat(MainGrid->GetGridCell(12, r));
    const QString prefix = ycb::bills::frame::BillNumberPrefix();
    const QString number = ycb::FormatBillNumber(ycb::bills::frame::LastBillCounter(prefix, 112), ycb::bills::frame::BillNumberFormat(112),
                                                 QDateTime(GetBusinessDate(), QTime()));
    // The header goes through the bills' own save with bound values, as a draft (state 1).
    QVariantList master(60, QString());
    // Positions count from 1, as the loop below subtracts 1: {7, 112} lands at index 6. Positions
    // not listed keep the empty string, and one more element is appended after the 60.
    const std::pair<int, QVariant> head[] = {{1, user}, {2, GetCompanyID()}, {3, 0}, {4, date}, {5, number}, {6, 0}, {7, 112},
                                             {8, QStringLiteral("从【】购进【】等:")}, {13, StockID}, {19, user}, {20, 1},
                                             {21, QStringLiteral("F")}, {27, 0}, {28, false}, {29, false},
                                             {36, ParseFloat(RoundByKindText(3, total))}, {53, prefix}, {60, 0}};
    for (const auto& [pos, v] : head)
        master[pos - 1] = v;
    master << 0;
    qint64 billId = -1;
    try {
        // The result code doubles as the new draft's ID; negative values and exceptions both mean
        // that the header was not saved.
        billId = ResultCode(CallServer(1006, master));
    } catch (const std::exception&) {
        billId = -1;
    }
    if (billId < 0) {
        say("系统提示", QStringLiteral("保存草稿主单据失败，请重试！"), "warning");
        return -1;
    }
    const QString account = ycb::SystemAccountID(QStringLiteral("ACCOUNT_STOCK_GOODS_ID"));
    for (int r = 1; r < MainGrid->RowCount(); ++r) {
        // Rows without a goods ID are padding and produce no line.
        const QString ware = link->Cells(0, r).trimmed();
        if (ware.isEmpty())
            continue;
        // Quantity and amount come from the shown cells; the price comes from link column 1, which
        // fillStock writes for kind D, the one kind that shows this button.
        const double qty = ParseFloat(MainGrid->GetGridCell(11, r)), price = ParseFloat(link->Cells(1, r)),
                     amount = ParseFloat(MainGrid->GetGridCell(12, r));
        // Filled in three steps, the later overriding the earlier: zeros as the numeric default,
        // empty strings for the text positions, then the actual values. The save call gets 72
        // elements, with two zeros appended.
        QVariantList line(70, 0);
        for (int pos : {5, 6, 8, 10, 11, 19, 23, 24, 25, 26, 29, 41, 56, 57, 58, 59, 67, 69, 70})
            line[pos - 1] = QString();
        const std::pair<int, QVariant> put[] = {{1, user}, {2, GetCompanyID()}, {3, QString::number(billId)}, {4, account}, {7, StockID},
                                                {9, ware}, {12, qty}, {15, 1}, {16, price}, {17, amount}, {18, price}, {21, price},
                                                {22, amount}, {27, price}, {30, date}, {31, 1001}, {33, amount}, {35, amount},
                                                {36, QString()}, {37, 1}, {38, 112}, {42, 1}, {50, qty}, {51, price}, {52, amount}, {66, 1}};
        for (const auto& [pos, v] : put)
            line[pos - 1] = v;
        line << 0 << 0;
        int code = -1;
        try {
            code = ResultCode(CallServer(1007, line));
        } catch (const std::exception&) {
            code = -1;
        }
        // Stops at the first line that fails. The header and the lines before it stay saved and
        // the number is not advanced; the returned ID still identifies the draft.
        if (code < 0) {
            say("系统提示", QStringLiteral("保存草稿单据明细失败，请重试！"), "warning");
            return billId;
        }
    }
    // The drawn number takes effect through the numbering service, not by a client-side update.
    bool counted = false;
    try {
        // Runs last, after the header and lines have been saved. A failure changes only the
        // message, since the draft already exists.
        counted = ycb::bills::frame::SrvBillNumber(prefix, 4, 112, QString(), QString()).isValid();
    } catch (const std::exception&) {
        counted = false;
    }
    if (counted)
        say("系统消息", QStringLiteral("生成进货入库单草稿成功！\r\r单据编号：") + number, "info");
    else
        say("系统提示", QStringLiteral("更新单据编号失败，但主单据依然成功。"), "warning");
    // A result of 0 or more names a saved draft; -1 means that none was saved.
    return billId;
}
