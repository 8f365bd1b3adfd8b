/*
 * Lets a user maintain payroll items and the formulas computed from them, through one dialog with
 * two tabs and two small helper dialogs. Rows come from the server calls into string grids, and
 * the grids then act as the working state: later steps read names, positions, kinds and flags back
 * out of the cells, some of them in hidden columns. An edit goes to the server first, and the grid
 * is changed only after that call succeeds, so no reload is needed. FormulaRow links the formula
 * grid to the editor and must name the shown item before a formula is checked or saved. The helper
 * dialogs write their results directly into the grid they are given.
 */
#include "admin/salary/uEditSalaryProjectDefine.h"

#include "admin/salary/SalaryCalls.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/server/ClientDataSet.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTabWidget>
#include <exception>

namespace {

// These captions are data as well as display text: a row's kind is recovered by comparing its cell
// with them, kAddKind meaning 1 and other text 0. Cells must therefore be filled from these
// constants.
const QString kAddKind = QStringLiteral("增项");
const QString kDeductKind = QStringLiteral("减项");

// A missing column and a null value both come back as an empty string, so a caller that goes on to
// toInt() gets 0 for them.
QString field(const TClientDataSet& ds, const char* name)
{
    const TField* f = ds.FindField(QString::fromLatin1(name));
    return f && !f->IsNull() ? f->AsString().trimmed() : QString();
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    // Inside a QDialog, Enter presses an auto-default button. With that off, Enter acts only where
    // it is wired up, as for the name field of the item dialog.
    b->setAutoDefault(false);
    return b;
}

// Builds a read-only grid that selects whole rows. Captions and widths run in parallel, and a
// width of 0 makes a hidden column whose cells can still be read and written, which is how the
// flags from the server travel with their rows.
TStringExGrid* makeGrid(QWidget* parent, const char* name, const QStringList& captions, const std::vector<int>& widths)
{
    auto* g = new TStringExGrid(parent);
    g->setObjectName(QLatin1String(name));
    QStringList names;
    for (int i = 0; i < captions.size(); ++i)
        names << QStringLiteral("Col%1").arg(i);
    g->SetupGridCols(int(captions.size()), names, captions, widths, {}, {}, {}, {});
    // The set-up leaves the fixed column alone; it shows its caption at its width too.
    for (int i = 0; i < g->FixedCols() && i < int(widths.size()); ++i) {
        g->GridCol(i)->SetCaption(captions[i]);
        g->SetColWidths(i, widths[size_t(i)]);
    }
    for (int i = 0; i < int(widths.size()); ++i)
        if (widths[size_t(i)] == 0) {
            g->SetColWidths(g->GetColByColIndex(i), 0);
            g->HideCol(g->GetColByColIndex(i));
        }
    g->SetReadOnly(true);
    g->SetOptions(g->Options() + goRowSelect - goEditing);
    // Row 0 holds the captions and row 1 the first data row. A grid without data still keeps row
    // 1, left blank, so an empty name in column 1 is the test for "no item here" throughout.
    g->SetRowCount(2);
    // The minimum width is the sum of the columns plus 24: widths of 40, 120, 120, 120 and 0 give
    // 424.
    int width = 24;
    for (int w : widths)
        width += w;
    g->setMinimumWidth(width);
    return g;
}

// The rows below move up one, the last is emptied, the grid shrinks while more than one data
// row remains; columns in `fixedCols` stay where they are.
void RemoveGridRow(TStringExGrid& g, int row, const QList<int>& fixedCols)
{
    const int last = g.RowCount() - 1;
    for (int r = row; r < last; ++r)
        for (int c = 0; c < g.ColCount(); ++c)
            if (!fixedCols.contains(c))
                g.SetGridCell(c, r, g.GetGridCell(c, r + 1));
    for (int c = 0; c < g.ColCount(); ++c)
        if (!fixedCols.contains(c))
            g.SetGridCell(c, last, QString());
    // With a single data row left the count stays at 2, and the emptied row 1 remains as the blank
    // placeholder.
    if (g.RowCount() > 2)
        g.SetRowCount(g.RowCount() - 1);
    // Selection stays at the same index, now showing the item that moved up, or steps back if the
    // last row went. Deleting row 3 of a 4-row grid leaves 3 rows and selects min(3, 2) = 2.
    g.SetRow(qMin(row, g.RowCount() - 1));
}

// The row of the grid the user is on, at least 1.
int currentRow(const TStringExGrid& g)
{
    return qMax(1, g.Row());
}

} // namespace

// Shows a message with a single OK choice; the answer is dropped because there is nothing to
// decide.
void SalarySay(const QString& text, const QString& caption, const QString& icon)
{
    QString answer;
    ShowMessageForm(caption, text, QStringLiteral("myok"), answer, icon);
}

// Only the answer "myok" counts as yes. Anything else, an answer left empty included, is a no, so
// callers stop unless the user clearly agreed.
bool SalaryAsk(const QString& text)
{
    QString answer;
    ShowMessageForm(QStringLiteral("提示"), text, QStringLiteral("myyesno"), answer, QStringLiteral("question"));
    return answer == QLatin1String("myok");
}

// ---- 工资项目定义 ------------------------------------------------------------------------------

TfrmEditSalaryProjectDefine::TfrmEditSalaryProjectDefine(QWidget* parent) : TfrmBaseEditForm(parent)
{
    setObjectName(QStringLiteral("frmEditSalaryProjectDefine"));
    setWindowTitle(QStringLiteral("工资项目定义"));
    resize(760, 520);
    auto* top = new QVBoxLayout(this);
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    top->addWidget(PageControl);

    auto* items = new QWidget;
    auto* il = new QHBoxLayout(items);
    // Columns 0 to 4 hold position, name, kind, usage state and the CanModify flag. The last has
    // width 0 and is hidden, but moving, editing and deleting all depend on it.
    ProjietGrid = makeGrid(items, "ProjietGrid", {QStringLiteral("位置"), QStringLiteral("名称"), QStringLiteral("类型"), QStringLiteral("状态"),
                                                  QStringLiteral("是否固定项")},
                           {40, 120, 120, 120, 0});
    il->addWidget(ProjietGrid, 1);
    auto* ib = new QVBoxLayout;
    btnAdd = button(items, "btnAdd", QStringLiteral("增加"));
    btnEdit = button(items, "btnEdit", QStringLiteral("修改"));
    btnDelete = button(items, "btnDelete", QStringLiteral("删除"));
    btnUp = button(items, "btnUp", QStringLiteral("上移"));
    btnDown = button(items, "btnDown", QStringLiteral("下移"));
    for (QPushButton* b : {btnAdd, btnEdit, btnDelete, btnUp, btnDown})
        ib->addWidget(b);
    ib->addStretch();
    il->addLayout(ib);
    PageControl->addTab(items, QStringLiteral("工资项目"));

    auto* formulas = new QWidget;
    auto* fl = new QHBoxLayout(formulas);
    auto* left = new QVBoxLayout;
    // Here the hidden column 0 carries the CanModify flag, whereas in ProjietGrid column 0 is the
    // position. The two grids can't share code that assumes a column's meaning.
    FormulaGrid = makeGrid(formulas, "FormulaGrid", {QString(), QStringLiteral("公式项目")}, {0, 140});
    left->addWidget(FormulaGrid, 1);
    auto* fb = new QHBoxLayout;
    btnFormulaAdd = button(formulas, "btnFormulaAdd", QStringLiteral("增加"));
    btnFormulaDelete = button(formulas, "btnFormulaDelete", QStringLiteral("删除"));
    fb->addWidget(btnFormulaAdd);
    fb->addWidget(btnFormulaDelete);
    left->addLayout(fb);
    fl->addLayout(left);
    auto* middle = new QVBoxLayout;
    gbDefine = new QGroupBox(QStringLiteral("公式定义："), formulas);
    gbDefine->setObjectName(QStringLiteral("gbDefine"));
    auto* gl = new QVBoxLayout(gbDefine);
    memDefine = new QPlainTextEdit(gbDefine);
    memDefine->setObjectName(QStringLiteral("memDefine"));
    memDefine->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    gl->addWidget(memDefine);
    middle->addWidget(gbDefine, 1);
    auto* ops = new QGridLayout;
    // Pairs of button caption and inserted text. They differ for multiplication, where the button
    // shows X but the formula receives *.
    const QList<QPair<QString, QString>> operators{{QStringLiteral("+"), QStringLiteral("+")},   {QStringLiteral("-"), QStringLiteral("-")},
                                                   {QStringLiteral("X"), QStringLiteral("*")},   {QStringLiteral("/"), QStringLiteral("/")},
                                                   {QStringLiteral(">"), QStringLiteral(">")},   {QStringLiteral("<"), QStringLiteral("<")},
                                                   {QStringLiteral(">="), QStringLiteral(">=")}, {QStringLiteral("<="), QStringLiteral("<=")},
                                                   {QStringLiteral("<>"), QStringLiteral("<>")}, {QStringLiteral("="), QStringLiteral("=")},
                                                   {QStringLiteral("("), QStringLiteral("(")},   {QStringLiteral(")"), QStringLiteral(")")},
                                                   {QStringLiteral("并且"), QStringLiteral("并且")}, {QStringLiteral("或者"), QStringLiteral("或者")}};
    int n = 0;
    for (const auto& [caption, text] : operators) {
        auto* b = button(formulas, "btnOperator", caption);
        // The init-capture gives the lambda its own copy of the text, which it needs because the
        // list and the loop variables are gone by the time a button is clicked.
        connect(b, &QPushButton::clicked, this, [this, text = text] { InsertText(text); });
        // Seven buttons to a row: "=" is entry 9, so it lands in row 9 / 7 = 1, column 9 % 7 = 2.
        ops->addWidget(b, n / 7, n % 7);
        ++n;
    }
    middle->addLayout(ops);
    auto* blocks = new QHBoxLayout;
    btnBegin = button(formulas, "btnBegin", QStringLiteral("开始判断"));
    btnIf = button(formulas, "btnIf", QStringLiteral("如果...则..."));
    btnElse = button(formulas, "btnElse", QStringLiteral("否则..."));
    btnEnd = button(formulas, "btnEnd", QStringLiteral("结束判断"));
    btnClear = button(formulas, "btnClear", QStringLiteral("清除"));
    btnCheck = button(formulas, "btnCheck", QStringLiteral("检测"));
    btnSave = button(formulas, "btnSave", QStringLiteral("保存"));
    for (QPushButton* b : {btnBegin, btnIf, btnElse, btnEnd, btnClear, btnCheck, btnSave})
        blocks->addWidget(b);
    middle->addLayout(blocks);
    fl->addLayout(middle, 1);
    SalaryGrid = makeGrid(formulas, "SalaryGrid", {QString(), QStringLiteral("工资项目")}, {0, 140});
    fl->addWidget(SalaryGrid);
    PageControl->addTab(formulas, QStringLiteral("计算公式"));

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    btnExit = button(this, "btnExit", QStringLiteral("退　出"));
    bottom->addWidget(btnExit);
    top->addLayout(bottom);

    // Connected after both pages were added, because adding the first page to a QTabWidget already
    // emits currentChanged and would start a server call during construction. Later, a switch to
    // either tab reloads its item list, so changes made on the first page show up among the
    // reference items on the second.
    connect(PageControl, &QTabWidget::currentChanged, this, [this](int page) {
        if (page == 0)
            LoadSalaryItems();
        else
            LoadReferenceItems();
    });
    connect(btnAdd, &QPushButton::clicked, this, [this] { ShowSalaryItemEdit(ProjietGrid, 1); });
    connect(btnEdit, &QPushButton::clicked, this, [this] { ShowSalaryItemEdit(ProjietGrid, 2); });
    ProjietGrid->OnDblClick = [this](QObject*) { ShowSalaryItemEdit(ProjietGrid, 2); };
    ProjietGrid->OnSelectCell = [this](QObject*, int, int row, bool&) { ProjectRow = row; };
    connect(btnDelete, &QPushButton::clicked, this, [this] { DeleteSalaryItem(); });
    connect(btnUp, &QPushButton::clicked, this, [this] { MoveSalaryItem(-1); });
    connect(btnDown, &QPushButton::clicked, this, [this] { MoveSalaryItem(1); });
    connect(btnFormulaAdd, &QPushButton::clicked, this, [this] { ShowFormulaItemAdd(FormulaGrid); });
    connect(btnFormulaDelete, &QPushButton::clicked, this, [this] { DeleteFormulaItem(); });
    FormulaGrid->OnClick = [this](QObject*) { SelectFormulaRow(currentRow(*FormulaGrid)); };
    // Item names enter a formula in square brackets. The blank placeholder row inserts nothing.
    SalaryGrid->OnDblClick = [this](QObject*) {
        const QString name = SalaryGrid->GetGridCell(1, currentRow(*SalaryGrid)).trimmed();
        if (!name.isEmpty())
            InsertText(u'[' + name + u']');
    };
    // The guard has to cover both steps. InsertText ignores a disabled editor by itself, but the
    // block would still be marked open although no opening word was inserted.
    connect(btnBegin, &QPushButton::clicked, this, [this] {
        if (!memDefine->isEnabled())
            return;
        InsertText(QStringLiteral("开始\r\n"));
        setBlockOpen(true);
    });
    connect(btnIf, &QPushButton::clicked, this, [this] { InsertText(QStringLiteral("如果     则\r\n...\r\n")); });
    connect(btnElse, &QPushButton::clicked, this, [this] { InsertText(QStringLiteral("否则\r\n   \r\n")); });
    // Closing the block also disables this button, and that is what lets CheckFormula go past its
    // open-block test.
    connect(btnEnd, &QPushButton::clicked, this, [this] {
        InsertText(QStringLiteral("结束\r\n"));
        setBlockOpen(false);
    });
    connect(btnClear, &QPushButton::clicked, this, [this] {
        if (memDefine->isEnabled())
            memDefine->clear();
    });
    connect(btnCheck, &QPushButton::clicked, this, [this] { CheckFormula(true); });
    connect(btnSave, &QPushButton::clicked, this, [this] { SaveFormula(); });
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    // The dialog starts with no open block and a locked editor; SelectFormulaRow unlocks the
    // editor once an item that may be changed is selected.
    setBlockOpen(false);
    setMemoEnabled(false);
    FormCreate();
}

// Switches the buttons so that a second block can't be started inside an open one, and the branch
// and end buttons work only within one. No separate flag exists: btnEnd being enabled is the
// record of an open block, and CheckFormula reads it.
void TfrmEditSalaryProjectDefine::setBlockOpen(bool open)
{
    btnBegin->setEnabled(!open);
    for (QPushButton* b : {btnIf, btnElse, btnEnd})
        b->setEnabled(open);
}

// The enabled state doubles as the "formula may be changed" flag that InsertText, CheckFormula and
// SaveFormula test. The colour is set along with it so that a locked formula is visible as such.
void TfrmEditSalaryProjectDefine::setMemoEnabled(bool on)
{
    memDefine->setEnabled(on);
    memDefine->setStyleSheet(on ? QStringLiteral("background: white;") : QStringLiteral("background: silver;"));
}

void TfrmEditSalaryProjectDefine::LoadSalaryItems()
{
    TClientDataSet rows;
    // On a failed call the grid keeps the rows it already shows.
    if (SrvListSalaryItems(1, rows) < 0 || !rows.Active())
        return;
    TStringExGrid& g = *ProjietGrid;
    g.ClearAllRows();
    // Sized for the caption row plus every record, never below 2. Records skipped in the loop
    // leave spare rows at the end, which the final SetRowCount cuts off: 5 records with one
    // skipped start at 6 rows and finish at 5.
    g.SetRowCount(qMax(2, rows.RecordCount() + 1));
    int r = 0;
    for (rows.First(); !rows.Eof(); rows.Next()) {
        // Kinds outside 0 to 3 are not listed. An empty value converts to 0 and is kept as a
        // deduction.
        const int kind = int(field(rows, "ComputeFlag").toInt());
        if (kind > 3 || kind < 0)
            continue;
        ++r;
        const bool modifiable = field(rows, "CanModify") != QLatin1String("0");
        g.SetGridCell(0, r, field(rows, "LabelID"));
        g.SetGridCell(1, r, field(rows, "ItemName"));
        // Fixed items leave kind and state blank; the checks on them go by the flag in column 4.
        if (modifiable) {
            g.SetGridCell(2, r, kind != 0 ? kAddKind : kDeductKind);
            // DeleteSalaryItem and ShowSalaryItemEdit compare this cell with the same literal to
            // find items in use, so the wording must change in all three places together.
            g.SetGridCell(3, r, field(rows, "UsedFlag").toInt() != 0 ? QStringLiteral("在使用") : QStringLiteral("未使用"));
        }
        g.SetGridCell(4, r, field(rows, "CanModify"));
    }
    g.SetRowCount(qMax(2, r + 1));
}

void TfrmEditSalaryProjectDefine::LoadReferenceItems()
{
    TClientDataSet rows;
    if (SrvListSalaryItems(1, rows) < 0 || !rows.Active())
        return;
    TStringExGrid& g = *SalaryGrid;
    g.ClearAllRows();
    int r = 0;
    // Items of kind 3 are left out of the names offered for formulas. The grid grows with each
    // accepted item: with r = 2 already written it is set to 4 rows, and the new name goes into
    // row 3.
    for (rows.First(); !rows.Eof(); rows.Next())
        if (field(rows, "ComputeFlag") != QLatin1String("3")) {
            g.SetRowCount(qMax(2, r + 2));
            g.SetGridCell(1, ++r, field(rows, "ItemName"));
        }
    g.SetRowCount(qMax(2, r + 1));
}

// Fills the list of formula items and puts the first one's formula in the editor. FormulaRow must
// be set beforehand, since the title is read from that row, and SelectFormulaRow has to follow to
// set the editor's enabled state.
void TfrmEditSalaryProjectDefine::LoadFormulaItems()
{
    TClientDataSet rows;
    // "0" takes the place of an item name here to get the list; SelectFormulaRow passes a name to
    // the same call for one item.
    if (SrvListFormulaItems(QStringLiteral("0"), rows) < 0 || !rows.Active())
        return;
    TStringExGrid& g = *FormulaGrid;
    g.ClearAllRows();
    g.SetRowCount(qMax(2, rows.RecordCount() + 1));
    int r = 0;
    QString first;
    for (rows.First(); !rows.Eof(); rows.Next()) {
        ++r;
        g.SetGridCell(0, r, field(rows, "CanModify"));
        g.SetGridCell(1, r, field(rows, "ItemName"));
        if (r == 1) {
            // Read without field(), whose trimming would strip leading and trailing spaces and
            // line breaks from the formula.
            const TField* f = rows.FindField(QStringLiteral("Formula"));
            first = f ? f->AsString() : QString();
        }
    }
    memDefine->setPlainText(first);
    gbDefine->setTitle(QStringLiteral("公式定义：") + g.GetGridCell(1, FormulaRow) + QStringLiteral("=..."));
}

// Swaps the selected item with its neighbour, step being -1 for up and 1 for down. Fixed items
// neither move nor let another item take their place. Moving past the last row, or from or onto a
// blank row, ends without a message.
void TfrmEditSalaryProjectDefine::MoveSalaryItem(int step)
{
    TStringExGrid& g = *ProjietGrid;
    const int row = currentRow(g), target = row + step;
    if (target >= g.RowCount() || g.GetGridCell(1, row).trimmed().isEmpty())
        return;
    if (g.GetGridCell(4, row) == QLatin1String("0")) {
        SalarySay(QStringLiteral("固定项，不能移动！"));
        return;
    }
    // Target 0 is the caption row, reached by moving up from row 1; it gets the same message as a
    // fixed neighbour.
    if (target < 1 || g.GetGridCell(4, target) == QLatin1String("0")) {
        SalarySay(QStringLiteral("不能移动到固定项之前！"));
        return;
    }
    if (g.GetGridCell(1, target).trimmed().isEmpty())
        return;
    // The update call takes kind and position together with the name, so the unchanged kind has to
    // be worked out from the cell and sent along.
    const auto kindOf = [&g](int r) { return g.GetGridCell(2, r) == kAddKind ? 1 : 0; };
    const QString name = g.GetGridCell(1, row), targetName = g.GetGridCell(1, target);
    const int position = g.GetGridCell(0, row).toInt(), targetPosition = g.GetGridCell(0, target).toInt();
    // Passing the same name as old and new keeps it; only the positions are exchanged. With
    // positions 5 and 4, the selected item is sent with 4 and its neighbour with 5.
    if (SrvUpdateSalaryItem(name, name, kindOf(row), targetPosition) < 0
        || SrvUpdateSalaryItem(targetName, targetName, kindOf(target), position) < 0) {
        SalarySay(QStringLiteral("保存数据失败，请检查网络是否正常！"));
        return;
    }
    // Name, kind and state change places. Column 0 stays because the position belongs to the row,
    // and column 4 needs no swap because neither row is fixed at this point.
    for (int c = 1; c <= 3; ++c) {
        const QString t = g.GetGridCell(c, row);
        g.SetGridCell(c, row, g.GetGridCell(c, target));
        g.SetGridCell(c, target, t);
    }
    g.SetRow(target);
    ProjectRow = target;
}

// Refuses fixed items and items in use before asking the user, then deletes by name on the server
// and removes the row only if that worked.
void TfrmEditSalaryProjectDefine::DeleteSalaryItem()
{
    TStringExGrid& g = *ProjietGrid;
    const int row = currentRow(g);
    const QString name = g.GetGridCell(1, row).trimmed();
    if (name.isEmpty())
        return;
    if (g.GetGridCell(4, row) == QLatin1String("0")) {
        SalarySay(QStringLiteral("固定项，不能删除！"));
        return;
    }
    if (g.GetGridCell(3, row) == QStringLiteral("在使用")) {
        SalarySay(QStringLiteral("该项目正在使用，不能删除！"));
        return;
    }
    if (!SalaryAsk(QStringLiteral("确定要删除这一项吗？")))
        return;
    if (SrvDeleteSalaryItem(name) < 0) {
        SalarySay(QStringLiteral("保存数据失败，请检查网络是否正常！"));
        return;
    }
    // Column 0 keeps its place, so the positions shown still run on without a gap after the rows
    // below move up.
    RemoveGridRow(g, row, {0});
}

void TfrmEditSalaryProjectDefine::DeleteFormulaItem()
{
    TStringExGrid& g = *FormulaGrid;
    const int row = currentRow(g);
    const QString name = g.GetGridCell(1, row).trimmed();
    if (name.isEmpty())
        return;
    if (g.GetGridCell(0, row) == QLatin1String("0")) {
        SalarySay(QStringLiteral("这是固定项，不能删除！"));
        return;
    }
    if (!SalaryAsk(QStringLiteral("确定要删除该项吗？")))
        return;
    if (SrvDeleteFormulaItem(name) < 0) {
        SalarySay(QStringLiteral("删除数据出错！"));
        return;
    }
    // No column is held back here: column 0 is the CanModify flag and must move up with its item.
    RemoveGridRow(g, row, {});
    // The row number may be unchanged while a different item now occupies it, so title, formula
    // and enabled state are loaded again. If nothing is left, the blank row clears and locks the
    // editor.
    SelectFormulaRow(currentRow(g));
}

// Makes the given row the one the editor works on: sets FormulaRow and the title, fetches the
// formula by item name, and locks the editor for fixed items. A blank row gives an empty, locked
// editor without a server call.
void TfrmEditSalaryProjectDefine::SelectFormulaRow(int row)
{
    // Must run before FormulaRow is overwritten, as the old value is needed to see whether the row
    // really changed.
    if (row != FormulaRow)
        setBlockOpen(false);
    FormulaRow = row;
    const QString name = FormulaGrid->GetGridCell(1, row).trimmed();
    gbDefine->setTitle(QStringLiteral("公式定义：") + name + QStringLiteral("=..."));
    if (name.isEmpty()) {
        memDefine->clear();
        setMemoEnabled(false);
        return;
    }
    TClientDataSet rows;
    if (SrvListFormulaItems(name, rows) >= 0 && rows.Active() && !rows.IsEmpty()) {
        rows.First();
        const TField* f = rows.FindField(QStringLiteral("Formula"));
        memDefine->setPlainText(f ? f->AsString() : QString());
    }
    setMemoEnabled(FormulaGrid->GetGridCell(0, row) != QLatin1String("0"));
}

void TfrmEditSalaryProjectDefine::InsertText(const QString& text)
{
    if (!memDefine->isEnabled())
        return;
    // Inserts at the cursor and replaces a selection if there is one. Focus then returns to the
    // editor, so that typing can go on after a button click.
    memDefine->textCursor().insertText(text);
    memDefine->setFocus();
}

// Returns true only if the server accepts the formula for the item in FormulaRow. A locked or
// blank editor gives false without a message, and an open block is reported before the server is
// asked. With report false only the success message is dropped; errors are still shown.
bool TfrmEditSalaryProjectDefine::CheckFormula(bool report)
{
    if (!memDefine->isEnabled() || memDefine->toPlainText().trimmed().isEmpty())
        return false;
    if (btnEnd->isEnabled()) {
        SalarySay(QStringLiteral("请结束判断！"));
        memDefine->setFocus();
        return false;
    }
    const int code = SrvCheckFormula(memDefine->toPlainText(), FormulaGrid->GetGridCell(1, FormulaRow).trimmed());
    memDefine->setFocus();
    // -1 means formulas that refer to each other; any other code but 0 is shown as a general
    // error.
    if (code == -1) {
        SalarySay(QStringLiteral("公式之中不允许互相包含！"));
        return false;
    }
    if (code != 0) {
        SalarySay(QStringLiteral("公式设置有错误，请仔细检查！"));
        return false;
    }
    if (report)
        SalarySay(QStringLiteral("公式正确！"));
    return true;
}

void TfrmEditSalaryProjectDefine::SaveFormula()
{
    if (!memDefine->isEnabled())
        return;
    const QString text = memDefine->toPlainText();
    // Blank text skips the check, which would return false for it, so a formula can be saved as
    // empty.
    if (!text.trimmed().isEmpty() && !CheckFormula(false))
        return;
    // The editor keeps line breaks as LF; the formula is stored with CR LF as typed.
    QString stored = text;
    // Existing CR LF pairs are first reduced to LF, because replacing LF directly would turn them
    // into CR CR LF.
    stored.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\n', QStringLiteral("\r\n"));
    if (SrvSaveFormula(FormulaGrid->GetGridCell(1, FormulaRow).trimmed(), stored) >= 0)
        SalarySay(QStringLiteral("保存成功！"));
    else
        SalarySay(QStringLiteral("保存数据出错，请检查是否录入完整！"));
}

// Returns true once the dialog has been shown and closed, whether or not anything was saved, and
// false if a standard exception was thrown. FormulaRow comes first because LoadFormulaItems reads
// it. LoadSalaryItems is called explicitly, since page 0 is already current and setCurrentIndex(0)
// emits no signal.
bool ShowSalaryProjectDefine()
{
    try {
        TfrmEditSalaryProjectDefine f;
        f.FormulaRow = 1;
        f.LoadFormulaItems();
        f.SelectFormulaRow(1);
        f.LoadSalaryItems();
        f.PageControl->setCurrentIndex(0);
        ExecModal(f);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// ---- 工资项目编辑 ------------------------------------------------------------------------------

TfrmEditSalaryProject::TfrmEditSalaryProject(TStringExGrid* grid, int mode, QWidget* parent)
    : TfrmBaseEditForm(parent), m_grid(grid), m_mode(mode)
{
    setObjectName(QStringLiteral("frmEditSalaryProject"));
    setWindowTitle(QStringLiteral("工资项目编辑"));
    auto* l = new QGridLayout(this);
    l->addWidget(new QLabel(QStringLiteral("名称"), this), 0, 0);
    edtName = new QLineEdit(this);
    edtName->setObjectName(QStringLiteral("edtName"));
    edtName->setMaxLength(50);
    l->addWidget(edtName, 0, 1, 1, 2);
    rbAdd = new QRadioButton(kAddKind, this);
    rbAdd->setObjectName(QStringLiteral("rbAdd"));
    rbDeduct = new QRadioButton(kDeductKind, this);
    rbDeduct->setObjectName(QStringLiteral("rbDeduct"));
    rbAdd->setChecked(true);
    l->addWidget(rbAdd, 1, 1);
    l->addWidget(rbDeduct, 1, 2);
    // Mode 1 adds items, mode 2 edits the grid's current row.
    btnOk = button(this, "btnOk", mode == 1 ? QStringLiteral("增加") : QStringLiteral("确定"));
    btnClose = button(this, "btnClose", QStringLiteral("关闭"));
    l->addWidget(btnOk, 2, 1);
    l->addWidget(btnClose, 2, 2);
    connect(btnOk, &QPushButton::clicked, this, &TfrmEditSalaryProject::OkClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(edtName, &QLineEdit::returnPressed, this, &TfrmEditSalaryProject::OkClick);
    // Keeps the old name, by which the server finds the item, and the position, which goes back
    // unchanged with the update. A kind cell other than kAddKind selects the deduction button.
    if (mode == 2) {
        const int row = currentRow(*grid);
        m_oldName = grid->GetGridCell(1, row).trimmed();
        m_position = grid->GetGridCell(0, row).toInt();
        edtName->setText(m_oldName);
        (grid->GetGridCell(2, row) == kAddKind ? rbAdd : rbDeduct)->setChecked(true);
    }
    resize(380, sizeHint().height()); // a name and a kind: not the base form's large default
    FormCreate();
}

// Saves the item, then updates the grid. Adding leaves the dialog open with an empty name for the
// next item, while a successful edit closes it. After an error the dialog stays open for another
// try.
void TfrmEditSalaryProject::OkClick()
{
    const QString name = edtName->text().trimmed();
    if (name.isEmpty()) {
        QString answer;
        ShowMessageForm(QStringLiteral("系统提示！"), QStringLiteral("名称不能为空"), QStringLiteral("myok"), answer);
        edtName->setFocus();
        return;
    }
    const int kind = rbAdd->isChecked() ? 1 : 0;
    TStringExGrid& g = *m_grid;
    if (m_mode == 1) {
        // The server keeps the names unique (-2) and the items at 30 (-1).
        const int code = SrvAddSalaryItem(name, kind);
        if (code == -2) {
            SalarySay(QStringLiteral("名称不允许重复!"));
            edtName->setFocus();
            return;
        }
        if (code == -1) {
            SalarySay(QStringLiteral("超过最大值30项，不能再增加！"));
            return;
        }
        if (code < 0) {
            SalarySay(QStringLiteral("保存数据出错，请检查是否录入完整！"));
            return;
        }
        // A blank row 1 means an empty grid, and the new item takes that row. Otherwise a row is
        // appended: a 6-row grid grows to 7, and the item goes into row 6 with position 6.
        if (!g.GetGridCell(1, 1).trimmed().isEmpty())
            g.SetRowCount(g.RowCount() + 1);
        const int last = g.RowCount() - 1;
        g.SetGridCell(0, last, QString::number(last));
        g.SetGridCell(1, last, name);
        g.SetGridCell(2, last, kind == 1 ? kAddKind : kDeductKind);
        g.SetGridCell(3, last, QStringLiteral("未使用"));
        // The flag makes the new row count as modifiable at once, so it can be edited, moved or
        // deleted before the next reload.
        g.SetGridCell(4, last, QStringLiteral("1"));
        g.SetRow(last);
        edtName->clear();
        edtName->setFocus();
        return;
    }
    const int code = SrvUpdateSalaryItem(m_oldName, name, kind, m_position);
    if (code == -2) {
        // Puts the previous name back, so a rejected one doesn't stay in the field.
        edtName->setText(m_oldName);
        SalarySay(QStringLiteral("名称不允许重复!"));
        edtName->setFocus();
        return;
    }
    if (code < 0) {
        SalarySay(QStringLiteral("保存数据出错，请检查是否录入完整！"));
        return;
    }
    // Only name and kind can change in this dialog; position, state and flag in the row remain
    // valid.
    const int row = currentRow(g);
    g.SetGridCell(1, row, name);
    g.SetGridCell(2, row, kind == 1 ? kAddKind : kDeductKind);
    accept();
}

// Opens the item dialog, in mode 2 only after checking the current row. A blank row or a refused
// item also returns true; false is kept for a standard exception.
bool ShowSalaryItemEdit(TStringExGrid* grid, int mode)
{
    try {
        if (mode == 2) {
            const int row = currentRow(*grid);
            if (grid->GetGridCell(1, row).trimmed().isEmpty())
                return true;
            // An empty flag is refused like "0", so a row has to carry a filled flag to be
            // editable.
            if (grid->GetGridCell(4, row) == QLatin1String("0") || grid->GetGridCell(4, row).isEmpty()) {
                SalarySay(QStringLiteral("固定项,不能修改!"));
                return true;
            }
            if (grid->GetGridCell(3, row) == QStringLiteral("在使用")) {
                SalarySay(QStringLiteral("该项目正在使用，不能修改！"));
                return true;
            }
        }
        TfrmEditSalaryProject f(grid, mode, grid->window());
        ExecModal(f);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// ---- 增加公式项目 ------------------------------------------------------------------------------

TfrmEditFormulaAdd::TfrmEditFormulaAdd(TStringExGrid* grid, QWidget* parent) : TfrmBaseEditForm(parent), m_grid(grid)
{
    setObjectName(QStringLiteral("frmEditFormulaAdd"));
    setWindowTitle(QStringLiteral("增加公式项目"));
    auto* l = new QGridLayout(this);
    l->addWidget(new QLabel(QStringLiteral("公式项目"), this), 0, 0);
    cbxItem = new QComboBox(this);
    cbxItem->setObjectName(QStringLiteral("cbxItem"));
    cbxItem->setEditable(false);
    l->addWidget(cbxItem, 0, 1, 1, 2);
    btnOk = button(this, "btnOk", QStringLiteral("确定"));
    btnExit = button(this, "btnExit", QStringLiteral("退出"));
    l->addWidget(btnOk, 1, 1);
    l->addWidget(btnExit, 1, 2);
    connect(btnOk, &QPushButton::clicked, this, &TfrmEditFormulaAdd::OkClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    TClientDataSet rows;
    // Only kinds 0 and 1 can be given a formula. The flag is compared as text, so an empty value
    // doesn't pass as 0. If the call fails the box stays empty and OkClick has nothing to accept.
    if (SrvListSalaryItems(0, rows) >= 0 && rows.Active())
        for (rows.First(); !rows.Eof(); rows.Next()) {
            const QString kind = field(rows, "ComputeFlag");
            if (kind == QLatin1String("0") || kind == QLatin1String("1"))
                cbxItem->addItem(field(rows, "ItemName"));
        }
    // Adding the first entry to an empty QComboBox selects it. Clearing the selection forces a
    // deliberate choice, since OkClick rejects the empty text.
    cbxItem->setCurrentIndex(-1);
    resize(380, sizeHint().height());
    FormCreate();
}

void TfrmEditFormulaAdd::OkClick()
{
    const QString name = cbxItem->currentText().trimmed();
    if (name.isEmpty()) {
        SalarySay(QStringLiteral("公式项目不能为空!"));
        return;
    }
    const int code = SrvAddFormulaItem(name);
    if (code == -2) {
        SalarySay(QStringLiteral("名称不允许重复!"));
        cbxItem->setFocus();
        return;
    }
    if (code < 0) {
        SalarySay(QStringLiteral("保存数据出错，请检查是否录入完整！"));
        return;
    }
    TStringExGrid& g = *m_grid;
    // The blank placeholder row is filled if it is the last one; otherwise the grid gets a new
    // row.
    if (!g.GetGridCell(1, g.RowCount() - 1).trimmed().isEmpty())
        g.SetRowCount(g.RowCount() + 1);
    // Hidden CanModify flag: the value "1" lets the new formula item be edited and deleted right
    // away.
    g.SetGridCell(0, g.RowCount() - 1, QStringLiteral("1"));
    g.SetGridCell(1, g.RowCount() - 1, name);
    // The item now has a formula entry, so it is no longer offered. Removing it can move the
    // selection to a neighbour, hence the reset, and the dialog stays open for further items.
    cbxItem->removeItem(cbxItem->currentIndex());
    cbxItem->setCurrentIndex(-1);
}

// Returns true after the dialog closes, even if no item was added, and false on a standard
// exception.
bool ShowFormulaItemAdd(TStringExGrid* grid)
{
    try {
        TfrmEditFormulaAdd f(grid, grid->window());
        ExecModal(f);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}
