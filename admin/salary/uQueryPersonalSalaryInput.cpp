/*
 * Lets the user pick a salary month, offers to copy the month before, and opens a sheet for
 * typing, computing and saving each employee's salary items. PoolGrid holds the loaded classes and
 * employees, MainGrid shows a part of them, and what is typed or computed on screen is copied back
 * to the pool, from which saving reads. DefineSalaryColumns has to run before LoadSalarySheet,
 * because the column list it builds ties sheet columns to pool columns, formula field names and
 * save slots. Computing sums gross pay, has the server evaluate the formula items in batches, then
 * writes deductions and net pay. The row editor works on the same two grids.
 */
#include "admin/salary/uQueryPersonalSalaryInput.h"

#include "admin/salary/SalaryCalls.h"
#include "admin/salary/uEditSalaryProjectDefine.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/gridutil/GridFunctions.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/WorkLog.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/server/DataModule.h"
#include "core/util/NumberUtils.h"

#include <QtCore/QPointer>
#include <QtCore/QRegularExpression>
#include <QtCore/QScopedValueRollback>
#include <QtCore/QTimer>
#include <QtGui/QCloseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QTreeWidget>
#include <exception>

namespace {

// Pool columns: the record's own, then value field i at 17 + i; sheet column c (from 6) is
// pool column c + 21.
enum PoolCol { pCode = 1, pName = 2, pSelf = 3, pParentIndex = 4, pNodeSum = 5, pParent = 6, pWage = 7, pAccount = 8, pBranch = 9 };
constexpr int kFirstItemCol = 6;
// The link between sheet and pool is by position alone: sheet column 6 is pool column 27, which is
// value field 10. The columns DefineSalaryColumns builds must therefore stand in the same order as
// the fields of the salary data.
constexpr int kPoolOffset = 21;

// A number as the formula expression takes it: a plain decimal, a negative one in parentheses.
QString numberText(double v)
{
    // Six decimals with the trailing zeros cut: 1200 becomes "1200", then "1200.0", and -12.5
    // becomes "(-12.5)". The ".0" keeps SQL from treating a division of two whole numbers as
    // integer division, and the parentheses prevent "a--12.5", where SQL would read a comment.
    QString t = QString::number(v, 'f', 6);
    while (t.contains(u'.') && (t.endsWith(u'0') || t.endsWith(u'.')))
        t.chop(1);
    if (!t.contains(u'.'))
        t += QLatin1String(".0");
    return v < 0 ? u'(' + t + u')' : t;
}

// What the server's expression form may hold once the numbers are in: digits, points, blanks,
// operators, parentheses and its conditional and logical words.
bool onlyNumbersAndOperators(const QString& expression)
{
    // The same list as in splitExpression. A word known to one and not the other would either be
    // taken for a field name there or be refused here.
    static const QStringList words{QStringLiteral("CASE"), QStringLiteral("WHEN"), QStringLiteral("THEN"), QStringLiteral("ELSE"),
                                   QStringLiteral("END"),  QStringLiteral("AND"),  QStringLiteral("OR")};
    // The comma is missing on purpose of the batch: ComputeRows joins expressions with commas and
    // assigns the results by position, so one expression must not yield two columns.
    static const QString allowed = QStringLiteral("0123456789. \t\r\n+-*/<>=()");
    const qsizetype n = expression.size();
    for (qsizetype i = 0; i < n;) {
        const QChar ch = expression[i];
        if (ch.isLetter()) {
            qsizetype j = i;
            // Letters and digits are taken as one word, so "END" passes while "END1" or a field
            // name that was never replaced makes the expression fail.
            while (j < n && expression[j].isLetterOrNumber())
                ++j;
            if (!words.contains(expression.mid(i, j - i), Qt::CaseInsensitive))
                return false;
            i = j;
            continue;
        }
        if (!allowed.contains(ch))
            return false;
        ++i;
    }
    return true;
}

} // namespace

// The expression cut at the value-field names it holds, so that a row's numbers go in without
// searching it again: text[0], names[0], text[1], ... text[n].
struct TExpressionParts {
    // Holds one entry more than names. "F1*2+F2" gives the texts "", "*2+" and "" around the names
    // F1 and F2.
    QStringList text;
    QStringList names;
};

namespace {

TExpressionParts splitExpression(const QString& e)
{
    static const QRegularExpression name(QStringLiteral("[A-Za-z_][A-Za-z0-9_]*"));
    static const QStringList words{QStringLiteral("CASE"), QStringLiteral("WHEN"), QStringLiteral("THEN"), QStringLiteral("ELSE"),
                                   QStringLiteral("END"),  QStringLiteral("AND"),  QStringLiteral("OR")};
    TExpressionParts parts;
    QString text;
    qsizetype at = 0;
    for (auto it = name.globalMatch(e); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // Skipped without moving `at`, so the keyword stays part of the text piece that ends at
        // the next field name.
        if (words.contains(m.captured(0), Qt::CaseInsensitive))
            continue;
        text += e.mid(at, m.capturedStart(0) - at);
        parts.text << text;
        parts.names << m.captured(0);
        text.clear();
        at = m.capturedEnd(0);
    }
    parts.text << text + e.mid(at);
    return parts;
}

} // namespace

// ---- 选择月份 ----------------------------------------------------------------------------------

TfrmFilterMonthGet::TfrmFilterMonthGet(int kind, QWidget* parent) : TfrmBaseEditForm(parent)
{
    setObjectName(QStringLiteral("frmFilterMonthGet"));
    setWindowTitle(QStringLiteral("选择月份"));
    auto* l = new QGridLayout(this);
    const QDate day = GetBusinessDate();
    const auto spin = [this](const char* name, int low, int high, int value) {
        auto* s = new QSpinBox(this);
        s->setObjectName(QLatin1String(name));
        s->setRange(low, high);
        s->setValue(value);
        return s;
    };
    SpinEditYear = spin("SpinEditYear", 0, 9999, day.year());
    SpinEditMonth = spin("SpinEditMonth", 1, 12, day.month());
    SpinEditYear2 = spin("SpinEditYear2", 0, 9999, day.year());
    SpinEditMonth2 = spin("SpinEditMonth2", 1, 12, day.month());
    lblTo = new QLabel(QStringLiteral("至"), this);
    l->addWidget(new QLabel(QStringLiteral("年"), this), 0, 1);
    l->addWidget(SpinEditYear, 0, 0);
    l->addWidget(SpinEditMonth, 0, 2);
    l->addWidget(new QLabel(QStringLiteral("月"), this), 0, 3);
    l->addWidget(lblTo, 1, 0);
    l->addWidget(SpinEditYear2, 2, 0);
    l->addWidget(SpinEditMonth2, 2, 2);
    // For the other kinds the second year and month are hidden but still hold the business date's
    // values, and SelectSalaryMonth hands them out all the same.
    const bool range = kind == 2 || kind == 3;
    for (QWidget* w : std::initializer_list<QWidget*>{lblTo, SpinEditYear2, SpinEditMonth2})
        w->setVisible(range);
    btnOk = new QPushButton(QStringLiteral("确定"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnCancel = new QPushButton(QStringLiteral("取消"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    l->addWidget(btnOk, 3, 0);
    l->addWidget(btnCancel, 3, 2);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(sizeHint()); // a month or two: not the base form's large default
    FormCreate();
}

QString FormatMonthText(const QString& text)
{
    const int m = text.trimmed().toInt();
    // Pads to two digits: "3" and "03" both give "03", "12" stays "12". Text that is no number
    // counts as 0 and gives "00".
    return m >= 0 && m <= 9 ? u'0' + QString::number(m) : QString::number(m);
}

int SelectSalaryMonth(int kind, QString& year, QString& month, QString& endYear, QString& endMonth)
{
    TfrmFilterMonthGet f(kind, QApplication::activeWindow());
    const int result = ExecModal(f);
    // The four output strings are written on acceptance and left untouched when the dialog is
    // cancelled.
    if (result == QDialog::Accepted) {
        year = QString::number(f.SpinEditYear->value());
        month = FormatMonthText(QString::number(f.SpinEditMonth->value()));
        endYear = QString::number(f.SpinEditYear2->value());
        endMonth = FormatMonthText(QString::number(f.SpinEditMonth2->value()));
    }
    return result;
}

// False means that a copy was attempted and failed. With rows already there, nothing to copy, or
// the question declined, the caller simply goes on with the month as it is.
bool OfferCopyLastMonth(const QString& year, const QString& month)
{
    const int y = year.toInt(), m = month.toInt();
    if (SalaryMonthHasRows(y, m))
        return true;
    // January looks back to December of the year before: 2024 and 1 become 2023 and 12.
    if (!SalaryMonthHasRows(m == 1 ? y - 1 : y, m == 1 ? 12 : m - 1))
        return true;
    QString answer;
    ShowMessageForm(QStringLiteral("提示"), QStringLiteral("是否复制上个月的数据？"), QStringLiteral("myyesno"), answer, QStringLiteral("question"));
    if (answer != QLatin1String("myok"))
        return true;
    // A result of 0 is treated as an error too, since the month before was just found to have
    // rows.
    if (SrvCopyLastMonthSalary(y, m) <= 0) {
        SalarySay(QStringLiteral("复制数据出错！"));
        return false;
    }
    return true;
}

// ---- 工资数据录入 ------------------------------------------------------------------------------

TfrmQueryPersonalSalaryInput::TfrmQueryPersonalSalaryInput(QWidget* parent) : TfrmSalaryTreeQuery(parent)
{
    setObjectName(QStringLiteral("frmQueryPersonalSalaryInput"));
    setAttribute(Qt::WA_DeleteOnClose);
    FormStyle = fsMDIChild;
    QueryOptions = 0;
    QueryTitle = QStringLiteral("工资数据录入");
    tbCompute = new QAction(QStringLiteral("计算工资"), this);
    tbCompute->setObjectName(QStringLiteral("tbCompute"));
    // Placed in front of tbClear; the action is created here because it is not fetched from the
    // toolbar like the others.
    TBToolbar1->insertAction(ToolItem(QStringLiteral("tbClear")), tbCompute);
    for (const char* name : {"tbList", "tbTree", "tbClear", "tbSave", "tbExit", "tbPrint", "tbExport"})
        if (QAction* a = ToolItem(QLatin1String(name)))
            a->setVisible(true);
    if (QAction* setup = ToolItem(QStringLiteral("tbSetup")))
        setup->setVisible(false);
    connect(tbCompute, &QAction::triggered, this, &TfrmQueryPersonalSalaryInput::ComputeAllRows);
    connect(ToolItem(QStringLiteral("tbClear")), &QAction::triggered, this, &TfrmQueryPersonalSalaryInput::ClearItemValues);
    connect(ToolItem(QStringLiteral("tbSave")), &QAction::triggered, this, [this] { SaveSalarySheet(true); });
    MainGrid->SetReadOnly(false);
    MainGrid->SetOptions(MainGrid->Options() - goRowSelect + goEditing);
    MainGrid->OnSelectCell = [this](QObject*, int col, int row, bool&) { LeaveCell(col, row); };
    // The row passed is the current one, so LeaveCell stores the cell without computing; the
    // computation is therefore called explicitly when focus leaves the grid.
    MainGrid->OnExit = [this](QObject*) {
        LeaveCell(MainGrid->Col(), MainGrid->Row());
        ComputeSalaryRow(MainGrid->Row());
    };
    MainGrid->OnKeyPress = [this](QObject*, QChar& key) {
        if (!IsEmployeeRow(MainGrid->Row()))
            key = QChar();
    };
    MainGrid->OnDblClick = [this](QObject*) {
        const int row = MainGrid->Row();
        if (IsEmployeeRow(row))
            ShowSalaryRowEdit(*this);
        else
            openClass(row);
    };
}

TfrmQueryPersonalSalaryInput::~TfrmQueryPersonalSalaryInput() = default;

// Builds the sheet from left to right: six fixed columns, the adding items, gross pay, the
// deducting items, total deductions and net pay. Alongside SheetColumns it fills ItemSlot for
// saving and m_fieldColumns for the formulas, so the three must be rebuilt together.
void TfrmQueryPersonalSalaryInput::DefineSalaryColumns()
{
    SheetColumns.clear();
    QStringList captions{QStringLiteral("序号"), QStringLiteral("部门名称"), QStringLiteral("职员编号"), QStringLiteral("职员姓名"),
                         QStringLiteral("工资账号"), QStringLiteral("基本工资")};
    // Column 5, the base salary, is read-only but marked as adding, so it counts towards gross pay
    // like an item.
    for (int c = 0; c < kFirstItemCol; ++c)
        SheetColumns.push_back({c == 5 ? QStringLiteral("BaseSalary") : QString(), c == 5, false, false, true});
    // A slot is in use when its column is above 0; the loops that clear, edit and save test for
    // exactly that.
    ItemSlot = {};
    TClientDataSet items;
    const bool listed = SrvListSalaryItems(1, items) >= 0 && items.Active();
    int slot = 0;
    // Called with 1 for adding items and 0 for deducting ones. It runs through the full list each
    // time and skips items whose CanModify is 0. Both calls share `slot`, so the limit of 30
    // covers the two groups together, with adding items first.
    const auto addGroup = [&](int flag) {
        for (items.First(); !items.Eof(); items.Next()) {
            const TField* kind = items.FindField(QStringLiteral("ComputeFlag"));
            const TField* modify = items.FindField(QStringLiteral("CanModify"));
            if (!kind || kind->AsInteger() != flag || !modify || modify->AsInteger() == 0 || slot >= 30)
                continue;
            const bool formula = items.FieldByName(QStringLiteral("HaveFormula")).AsInteger() == 1;
            const QString name = items.FieldByName(QStringLiteral("ItemName")).AsString().trimmed();
            SheetColumns.push_back({items.FieldByName(QStringLiteral("OtherSalary")).AsString().trimmed(), flag == 1, flag == 0, formula, formula});
            captions << name;
            ItemSlot[size_t(slot++)] = {name, int(SheetColumns.size()) - 1};
        }
    };
    // Stays -1 when the item list could not be read; the later uses of GrossCol check for that or
    // cannot match it.
    GrossCol = -1;
    if (listed) {
        addGroup(1);
        GrossCol = int(SheetColumns.size());
        SheetColumns.push_back({QStringLiteral("ShouldSalary"), false, false, false, true});
        captions << QStringLiteral("应发合计");
        addGroup(0);
    }
    DeductCol = int(SheetColumns.size());
    SheetColumns.push_back({QStringLiteral("ShouldDeduct"), false, false, false, true});
    captions << QStringLiteral("应扣合计");
    NetCol = int(SheetColumns.size());
    SheetColumns.push_back({QStringLiteral("ActualSalary"), false, false, false, true});
    captions << QStringLiteral("实发合计");

    QStringList names;
    for (int i = 0; i < captions.size(); ++i)
        names << QStringLiteral("Col%1").arg(i);
    MainGrid->SetupGridCols(int(captions.size()), names, captions, {}, {}, {}, {}, {});
    for (int c = 0; c < int(SheetColumns.size()); ++c) {
        TGridCol* col = MainGrid->GridCol(MainGrid->GetColByColIndex(c));
        if (!col)
            continue;
        // Formula items are read-only like the totals, since their values come from the
        // computation.
        col->SetReadOnly(SheetColumns[size_t(c)].readOnly);
        const bool item = c >= kFirstItemCol && c != GrossCol && c != DeductCol && c != NetCol;
        if (item) {
            col->SetDataTypePro(dpCurrency);
            MainGrid->SetColColor(MainGrid->GetColByColIndex(c), Qt::white);
        } else if (c == 5 || c == GrossCol || c == DeductCol || c == NetCol) {
            col->SetDataTypePro(dpQuantity);
            col->SetControlType(ctCurrency);
        }
    }
    // Starts at column 5 because the first five have no field name. The totals are included, so a
    // formula may name ShouldSalary just as it names an item. If two columns share a field name,
    // the right one wins.
    m_fieldColumns.clear();
    for (int c = 5; c < int(SheetColumns.size()); ++c)
        if (!SheetColumns[size_t(c)].field.isEmpty())
            m_fieldColumns.insert(SheetColumns[size_t(c)].field, c);
    if (TStringExGrid* link = MainGrid->LinkGrid())
        link->SetColCount(4);
    setWindowTitle(QueryTitle);
    lblCaption->setText(QueryTitle);
    MainGrid->AutoFitColWidths();
}

void TfrmQueryPersonalSalaryInput::LoadSalarySheet()
{
    Modified = false;
    // Dropped with every reload, so that formulas changed in the meantime are fetched anew.
    m_expressionsCached = false;
    m_expressions.clear();
    TClientDataSet tree, rows;
    if (SrvLoadEmployeeTree(tree) != 0 || !tree.Active()) {
        SalarySay(QStringLiteral("系统提取数据失败，可能是服务器连接上的问题！"), QStringLiteral("错误"));
        return;
    }
    // Both requests have to succeed before the pool is touched, so the tree and the salary rows in
    // it come from the same load.
    if (SrvLoadSalaryData(Year.toInt(), Month.toInt(), EndYear.toInt(), EndMonth.toInt(), 1, rows) < 0 || !rows.Active()) {
        SalarySay(QStringLiteral("系统提取数据失败，可能是服务器连接上的问题！"), QStringLiteral("错误"));
        return;
    }
    QStringList fields;
    // The names are taken from the result itself; their order decides which pool column each value
    // lands in.
    for (int i = 0; i < rows.FieldCount(); ++i)
        fields << rows.Fields(i).FieldName();
    ycb::FillBasicTreeGrid(QLatin1Char('E'), tree, rows, *PoolGrid, int(fields.size()), fields, 1, false);
    ShowClassRows(QStringLiteral("00000"), false);
    Level = 0;
    if (QAction* list = ToolItem(QStringLiteral("tbList")))
        list->setText(QStringLiteral("列表"));
}

void TfrmQueryPersonalSalaryInput::FillShownRow(int n, int r)
{
    MainGrid->SetGridCell(1, n, PoolGrid->Cells(pBranch, r));
    MainGrid->SetGridCell(2, n, PoolGrid->Cells(pCode, r));
    MainGrid->SetGridCell(3, n, PoolGrid->Cells(pName, r));
    MainGrid->SetGridCell(4, n, PoolGrid->Cells(pAccount, r));
    MainGrid->SetGridCell(5, n, PoolGrid->Cells(pWage, r));
    // Rounded for display while the pool keeps the loaded text. Items and totals alike go through
    // the same column offset.
    for (int c = kFirstItemCol; c < int(SheetColumns.size()); ++c)
        MainGrid->SetGridCell(c, n, RoundByKindText(3, ParseFloat(PoolGrid->Cells(c + kPoolOffset, r))));
}

// Stores the current cell in the pool, and computes the row when `row` differs from the current
// one. Moving along a row thus costs no request, and a caller can force the computation by passing
// another row. `col` has no influence.
void TfrmQueryPersonalSalaryInput::LeaveCell(int col, int row)
{
    if (m_refilling)
        return;
    const int curCol = MainGrid->GetCurColIndex(), curRow = MainGrid->Row();
    if (IsEmployeeRow(curRow) && curCol >= kFirstItemCol && curCol < int(SheetColumns.size())) {
        // Copied without a comparison, so leaving an item cell sets Modified even if its text is
        // the same.
        PoolGrid->SetCells(curCol + kPoolOffset, PoolRow(curRow), MainGrid->GetGridCell(curCol, curRow));
        Modified = true;
    }
    Q_UNUSED(col);
    if (row != curRow)
        ComputeSalaryRow(curRow);
}

// Returns the formula behind a field, or an empty text when there is none or the request failed.
// The cache is consulted while m_expressionsCached is set, which ComputeAllRows and
// ClearItemValues do for the length of one run; at other times the server is asked on each call.
QString TfrmQueryPersonalSalaryInput::expressionOf(const QString& field)
{
    if (m_expressionsCached && m_expressions.contains(field))
        return m_expressions.value(field);
    TClientDataSet ds;
    QString e;
    bool ok = false;
    if (SrvGetItemExpression(field, ds) >= 0 && ds.Active() && !ds.IsEmpty()) {
        ds.First();
        e = ds.Fields(0).AsString().trimmed();
        ok = true;
    }
    // A failure is remembered as empty too, so a run over many rows does not repeat a request that
    // brought nothing.
    if (m_expressionsCached)
        m_expressions.insert(field, ok ? e : QString());
    return e;
}

// What one row's computation carries between its steps: gross pay, and the formula columns
// with their expressions, the row's numbers already in.
struct TSalaryRowPass {
    int row = 0;
    double gross = 0;
    // Parallel to `parts`: the value of parts[i] belongs in sheet column columns[i].
    QList<int> columns;
    QStringList parts;
    // Turns false when one of the row's expressions may not go into a shared request; the row is
    // then worked out item by item.
    bool clean = true;
};

namespace {

// The values of one request "Select a, b, ..."; a null value is an invalid QVariant. False when
// the request failed.
bool evaluateColumns(const QString& select, int count, QVariantList* out)
{
    TClientDataSet ds;
    // Fewer fields than expected count as a failure, because callers assign the values by
    // position.
    if (PrepareSQLInto(ds, QStringLiteral("Select ") + select) < 0 || !ds.Active() || ds.IsEmpty() || ds.FieldCount() < count)
        return false;
    ds.First();
    for (int i = 0; i < count; ++i)
        *out << (ds.Fields(i).IsNull() ? QVariant() : QVariant(ds.Fields(i).AsString()));
    return true;
}

} // namespace

void TfrmQueryPersonalSalaryInput::writeValue(int row, int col, const QString& text)
{
    MainGrid->SetGridCell(col, row, text);
    // Columns before the items have no place at this offset in the pool. The row must be one that
    // PoolRow knows, which beginRow makes sure of.
    if (col >= kFirstItemCol)
        PoolGrid->SetCells(col + kPoolOffset, PoolRow(row), text);
}

// Puts the row's numbers into one expression. The cut pieces are kept in m_parts under the
// expression's text, so the pattern search runs once per formula and not once per row.
QString TfrmQueryPersonalSalaryInput::substitute(const TSalaryRowPass& pass, const QString& expression, const QHash<int, QString>& inlined)
{
    auto part = m_parts.constFind(expression);
    if (part == m_parts.cend())
        part = m_parts.insert(expression, splitExpression(expression));
    QString e = part->text.value(0);
    for (qsizetype i = 0; i < part->names.size(); ++i) {
        // A name that is no column stays in the text as it is, and onlyNumbersAndOperators then
        // refuses the result.
        const int c = m_fieldColumns.value(part->names[i], -1);
        e += c < 0                 ? part->names[i]
             : inlined.contains(c) ? u'(' + inlined.value(c) + u')'
             : c == GrossCol       ? numberText(pass.gross)
                                   : numberText(ParseFloat(MainGrid->GetGridCell(c, pass.row)));
        e += part->text.value(i + 1);
    }
    return e;
}

// Prepares one row without evaluating anything: it sums gross pay, writes it, and collects the
// filled formulas. False for a row that is not an employee's, which ComputeRows then leaves out.
bool TfrmQueryPersonalSalaryInput::beginRow(int row, TSalaryRowPass& pass)
{
    if (!IsEmployeeRow(row))
        return false;
    pass.row = row;
    // Summed before the formulas are filled in, because they may refer to it; substitute takes
    // this unrounded sum and not the rounded cell.
    pass.gross = 0;
    for (int c = 0; c < int(SheetColumns.size()); ++c)
        if (SheetColumns[size_t(c)].add)
            pass.gross += ParseFloat(MainGrid->GetGridCell(c, row));
    if (GrossCol >= 0)
        writeValue(row, GrossCol, RoundByKindText(3, pass.gross));
    // Each formula sees those to its left through their expressions, so that all of a row's go
    // in one request.
    QHash<int, QString> inlined;
    // Left to right is essential: `inlined` holds the formulas already passed, so one that names a
    // column further right gets the number now in that cell.
    for (int c = kFirstItemCol; c < int(SheetColumns.size()); ++c) {
        if (!SheetColumns[size_t(c)].formula)
            continue;
        const QString e = expressionOf(SheetColumns[size_t(c)].field);
        if (e.isEmpty())
            continue;
        const QString filled = substitute(pass, e, inlined);
        // Inlining can make expressions grow fast, doubling at each step if every formula names
        // its left neighbour twice; from 20000 characters on the row is kept out of the shared
        // request.
        pass.clean = pass.clean && onlyNumbersAndOperators(filled) && filled.size() < 20000;
        inlined.insert(c, filled);
        pass.columns << c;
        pass.parts << filled;
    }
    return true;
}

// Finishes the row that beginRow started. `values` holds its results in the order of pass.columns,
// or is null when there are none to use.
void TfrmQueryPersonalSalaryInput::endRow(TSalaryRowPass& pass, const QVariantList* values)
{
    const int row = pass.row;
    // One null value is enough to send the row down the slower path. A row without formulas
    // matches an empty list and goes straight to the totals.
    bool whole = values && values->size() == pass.columns.size();
    for (int i = 0; whole && i < values->size(); ++i)
        whole = values->at(i).isValid();
    if (whole) {
        for (int i = 0; i < pass.columns.size(); ++i)
            writeValue(row, pass.columns[i], values->at(i).toString());
    } else {
        // One by one, left to right: an item whose formula fails (a divisor of 0) keeps its value.
        for (int c : std::as_const(pass.columns)) {
            // Nothing is inlined here, so the numbers come from the grid, including those just
            // written for formulas further left. A failing item therefore does not spoil the ones
            // that build on it.
            const QString e = substitute(pass, expressionOf(SheetColumns[size_t(c)].field), {});
            QVariantList one;
            if (onlyNumbersAndOperators(e) && evaluateColumns(e, 1, &one) && one.value(0).isValid())
                writeValue(row, c, one.value(0).toString());
        }
    }
    // Comes after the formulas, so that deducting items with a formula enter with their new
    // values. Gross 5000 and deductions 620.5 leave 4379.5 net.
    double deduct = 0;
    for (int c = 1; c < int(SheetColumns.size()); ++c)
        if (SheetColumns[size_t(c)].deduct)
            deduct += ParseFloat(MainGrid->GetGridCell(c, row));
    writeValue(row, DeductCol, RoundByKindText(3, deduct));
    writeValue(row, NetCol, RoundByKindText(3, pass.gross - deduct));
}

void TfrmQueryPersonalSalaryInput::ComputeSalaryRow(int row)
{
    ComputeRows({row});
}

void TfrmQueryPersonalSalaryInput::ComputeRows(const QList<int>& rows)
{
    // Rows go to the server together up to about 30 values a request: the server reads a long
    // list of values more slowly per value than a short one.
    constexpr int kMaxColumns = 30;
    // All rows are prepared first, so gross pay is already in the grid before the first request
    // goes out.
    std::vector<TSalaryRowPass> passes;
    for (int r : rows) {
        TSalaryRowPass pass;
        if (beginRow(r, pass))
            passes.push_back(std::move(pass));
    }
    size_t from = 0;
    while (from < passes.size()) {
        size_t to = from;
        int columns = 0;
        QStringList parts;
        // The first row is accepted whatever its size; after that the limit holds. With 7 formulas
        // a row, four rows make 28 values and a fifth would make 35, so it opens the next request.
        // A row that is not clean ends the batch as well.
        while (to < passes.size() && passes[to].clean && (to == from || columns + passes[to].parts.size() <= kMaxColumns)) {
            columns += int(passes[to].parts.size());
            parts += passes[to].parts;
            ++to;
        }
        // Nothing was taken, so the row at `from` is not clean; it is finished alone and the loop
        // moves past it.
        if (to == from) {
            endRow(passes[from], nullptr);
            ++from;
            continue;
        }
        QVariantList values;
        // Rows without formulas need no request but still count as a success, so that endRow
        // writes their totals.
        const bool ok = columns == 0 || evaluateColumns(parts.join(QStringLiteral(", ")), columns, &values);
        int at = 0;
        for (size_t i = from; i < to; ++i) {
            const int n = int(passes[i].parts.size());
            // Cuts this row's share out of the common result. If the request failed, each row of
            // the batch is evaluated item by item, so one bad formula does not cost the others
            // their values.
            const QVariantList mine = ok ? values.mid(at, n) : QVariantList();
            endRow(passes[i], ok ? &mine : nullptr);
            at += n;
        }
        from = to;
    }
}

// Covers the rows on screen, not the whole pool. The cache is emptied before and switched off
// after, so each formula is fetched once per run and a later run sees changed ones.
void TfrmQueryPersonalSalaryInput::ComputeAllRows()
{
    m_expressionsCached = true;
    m_expressions.clear();
    QList<int> rows;
    for (int r = 1; r < MainGrid->RowCount(); ++r)
        rows << r;
    ComputeRows(rows);
    m_expressionsCached = false;
}

// Sets the typed items of the employees on screen to 0 and computes the rows again. Formula items
// are left to that computation, and the base salary is untouched because it has no slot.
void TfrmQueryPersonalSalaryInput::ClearItemValues()
{
    m_expressionsCached = true;
    m_expressions.clear();
    QList<int> rows;
    for (int r = 1; r < MainGrid->RowCount(); ++r) {
        if (!IsEmployeeRow(r))
            continue;
        for (const TSalarySlot& s : ItemSlot)
            if (s.column > 0 && !SheetColumns[size_t(s.column)].formula) {
                MainGrid->SetGridCell(s.column, r, QStringLiteral("0"));
                PoolGrid->SetCells(s.column + kPoolOffset, PoolRow(r), QStringLiteral("0"));
            }
        rows << r;
    }
    ComputeRows(rows);
    m_expressionsCached = false;
}

bool TfrmQueryPersonalSalaryInput::SaveSalarySheet(bool pressed)
{
    // Passing the next row makes LeaveCell compute the current one, so the totals saved match a
    // value typed just before.
    LeaveCell(MainGrid->Col(), MainGrid->Row() + 1);
    const int cols = int(SheetColumns.size());
    const auto number = [](const QString& t) { return ParseFloat(t); };
    bool ok = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Goes through the whole pool, including employees not on screen, and stops at the first
    // failure; the rows before it have already been sent.
    for (int r = 1; r < PoolGrid->RowCount() && ok; ++r) {
        const QString nodeSum = PoolGrid->Cells(pNodeSum, r).trimmed();
        const QString self = PoolGrid->Cells(pSelf, r).trimmed();
        if (nodeSum.isEmpty() || ParseFloat(nodeSum) >= 1 || self.isEmpty())
            continue;
        QVariantList slotValues;
        // Each slot contributes a value, a null one when unused or blank, so the position in the
        // list stays the slot number.
        for (const TSalarySlot& s : ItemSlot) {
            const QString t = s.column > 0 ? PoolGrid->Cells(s.column + kPoolOffset, r).trimmed() : QString();
            slotValues << (t.isEmpty() ? QVariant() : QVariant(number(t)));
        }
        // A missing gross column (-1) is saved as 0.
        const auto total = [&](int c) { return c >= 0 && c < cols ? number(PoolGrid->Cells(c + kPoolOffset, r)) : 0.0; };
        ok = SrvSaveSalaryRow(Year.toInt(), Month.toInt(), self, total(GrossCol), total(DeductCol), total(NetCol), slotValues) >= 0;
    }
    QApplication::restoreOverrideCursor();
    if (!ok) {
        SalarySay(QStringLiteral("保存数据失败，请检查网络是否正常！"));
        return false;
    }
    // Reads everything back from the server, which clears Modified and returns the sheet to the
    // root class.
    LoadSalarySheet();
    if (pressed)
        SalarySay(QStringLiteral("保存完毕！"), QStringLiteral("提示"), QStringLiteral("info"));
    return true;
}

// False when the month dialog is cancelled or an exception is caught. A failed copy returns true,
// as the user has already been told.
bool ShowSalaryInput(int rightNo)
{
    QString year, month, endYear, endMonth;
    if (SelectSalaryMonth(1, year, month, endYear, endMonth) != QDialog::Accepted)
        return false;
    if (!OfferCopyLastMonth(year, month))
        return true;
    try {
        QPointer<TfrmQueryPersonalSalaryInput> w = new TfrmQueryPersonalSalaryInput;
        w->RightNo = rightNo;
        const bool offline = !DataModule1 || !DataModule1->IsOnline;
        // Without a connection the sheet can be looked at but neither typed into nor computed.
        if (offline) {
            w->MainGrid->SetReadOnly(true);
            w->tbCompute->setEnabled(false);
        }
        w->Year = year;
        w->Month = month;
        w->EndYear = endYear;
        w->EndMonth = endMonth;
        w->QueryOptions = qoClassTree;
        w->LoadClassTree(QStringLiteral("00000"), QLatin1Char('E'), QString());
        w->TreeReady = true;
        QApplication::processEvents();
        // processEvents may have let the user close the window, which deletes it; the QPointer is
        // null in that case.
        if (!w)
            return true;
        // The columns come first, because showing the loaded rows walks through SheetColumns.
        w->DefineSalaryColumns();
        w->LoadSalarySheet();
        w->ShowForm();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// ---- 编辑工资 ----------------------------------------------------------------------------------

TfrmEditSalarySetup::TfrmEditSalarySetup(TfrmQueryPersonalSalaryInput& sheet, QWidget* parent) : TfrmBaseEditForm(parent), m_sheet(sheet)
{
    setObjectName(QStringLiteral("frmEditSalarySetup"));
    setWindowTitle(QStringLiteral("编辑工资"));
    auto* l = new QVBoxLayout(this);
    ModifyGrid = new TStringExGrid(this);
    ModifyGrid->setObjectName(QStringLiteral("ModifyGrid"));
    ModifyGrid->SetupGridCols(2, {QStringLiteral("Col0"), QStringLiteral("Col1")}, {QStringLiteral("职员姓名"), QString()}, {120, 100}, {}, {},
                              {1, 0}, {});
    if (TGridCol* c = ModifyGrid->GridCol(ModifyGrid->GetColByColIndex(1))) {
        c->SetDataTypePro(dpCurrency);
        c->SetDataDec(2);
    }
    ModifyGrid->SetReadOnly(false);
    ModifyGrid->SetOptions(ModifyGrid->Options() - goRowSelect + goEditing);
    l->addWidget(ModifyGrid, 1);
    auto* b = new QHBoxLayout;
    btnPrior = new QPushButton(QStringLiteral("上一条"), this);
    btnPrior->setObjectName(QStringLiteral("btnPrior"));
    btnNext = new QPushButton(QStringLiteral("下一条"), this);
    btnNext->setObjectName(QStringLiteral("btnNext"));
    btnOk = new QPushButton(QStringLiteral("确定"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnCancel = new QPushButton(QStringLiteral("取消"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    for (QPushButton* p : {btnPrior, btnNext, btnOk, btnCancel}) {
        // Otherwise Enter pressed while editing the grid could trigger one of the dialog's
        // buttons.
        p->setAutoDefault(false);
        b->addWidget(p);
    }
    l->addLayout(b);
    const bool offline = !DataModule1 || !DataModule1->IsOnline;
    if (offline) {
        ModifyGrid->SetReadOnly(true);
        btnOk->setEnabled(false);
    }
    connect(btnOk, &QPushButton::clicked, this, [this] {
        WriteBack();
        accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnNext, &QPushButton::clicked, this, [this] { Step(1); });
    connect(btnPrior, &QPushButton::clicked, this, [this] { Step(-1); });
    // Collects the items that can be typed, one grid line each, in slot order. LoadEmployee needs
    // this list and so follows it.
    for (const TSalarySlot& s : m_sheet.ItemSlot)
        if (s.column > 0 && !m_sheet.SheetColumns[size_t(s.column)].formula)
            m_columns.push_back(s.column);
    LoadEmployee();
    FormCreate();
}

void TfrmEditSalarySetup::LoadEmployee()
{
    const int row = m_sheet.MainGrid->Row();
    // Keeps the header and at least one line even when no item can be typed.
    ModifyGrid->SetRowCount(qMax(2, int(m_columns.size()) + 1));
    if (TGridCol* c = ModifyGrid->GridCol(ModifyGrid->GetColByColIndex(1)))
        c->SetCaption(m_sheet.MainGrid->GetGridCell(3, row));
    for (int i = 0; i < int(m_columns.size()); ++i) {
        const int c = m_columns[size_t(i)];
        ModifyGrid->SetGridCell(0, i + 1, m_sheet.MainGrid->GridCol(m_sheet.MainGrid->GetColByColIndex(c))->Caption());
        ModifyGrid->SetGridCell(1, i + 1, m_sheet.MainGrid->GetGridCell(c, row));
    }
}

// Writes to both grids at once, because LeaveCell would carry just the sheet's current cell into
// the pool. Line i + 1 here is sheet column m_columns[i].
void TfrmEditSalarySetup::WriteBack()
{
    const int row = m_sheet.MainGrid->Row();
    if (!m_sheet.IsEmployeeRow(row))
        return;
    for (int i = 0; i < int(m_columns.size()); ++i) {
        const int c = m_columns[size_t(i)];
        const QString t = ModifyGrid->GetGridCell(1, i + 1);
        m_sheet.MainGrid->SetGridCell(c, row, t);
        m_sheet.PoolGrid->SetCells(c + kPoolOffset, m_sheet.PoolRow(row), t);
    }
    m_sheet.Modified = true;
}

// Goes to the next employee in the given direction, 1 or -1, passing over class rows; at either
// end it stays where it is. The values are stored before moving, as WriteBack uses the sheet's
// current row.
void TfrmEditSalarySetup::Step(int direction)
{
    WriteBack();
    const int from = m_sheet.MainGrid->Row();
    for (int r = from + direction; r >= 1 && r < m_sheet.MainGrid->RowCount(); r += direction)
        if (m_sheet.IsEmployeeRow(r)) {
            m_sheet.MainGrid->SetRow(r);
            LoadEmployee();
            break;
        }
    ModifyGrid->setFocus();
}

int ShowSalaryRowEdit(TfrmQueryPersonalSalaryInput& sheet)
{
    TfrmEditSalarySetup f(sheet, &sheet);
    const int result = ExecModal(f);
    // Done whatever the result, since stepping through employees has already stored values that a
    // cancel does not take back. It computes the row on which the dialog ended.
    sheet.ComputeSalaryRow(sheet.MainGrid->Row());
    return result;
}
