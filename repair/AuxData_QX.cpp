/*
 * Lets the user browse the lookup lists and add, change, view or delete their records. Choosing a
 * page fills the left grid with its lists; choosing a list posts a load that reads the field
 * definitions first and the records second, because the rows are laid out from the fields. Hidden
 * twin grids carry what the commands need beside the visible cells, such as table names, record
 * numbers and stored keys. The record form works on the list window's own two data sets by pointer
 * and moves their cursors while it is modal. After a saved change or a delete the list is read
 * from the server again.
 */
#include "repair/AuxData_QX.h"

#include "controls/edit/ExComboBox.h"
#include "controls/edit/ExEdit.h"
#include "controls/edit/GridHelper.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/InplaceEdit.h"
#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "core/login/AppInfo.h"
#include "core/login/LoginContext.h"
#include "core/login/Rights.h"
#include "core/server/Calls.h"
#include "core/server/DataModule.h"
#include "core/util/NumberUtils.h"
#include "core/util/TextUtils.h"
#include "masterdata/select/uSelectBasic.h"
#include "repair/BasicInfoList_QX.h"
#include "repair/RepairPicker_QX.h"
#include "repair/RepairResult_QX.h"

#include <QAction>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QListWidget>
#include <QPainter>
#include <QRadioButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace auxqx {

// A missing column and a null value both come back as empty text, so callers can ask for a column
// without testing for it first, but cannot tell the two cases apart.
QString fieldText(const TClientDataSet& ds, const QString& name)
{
    const TField* f = ds.FindField(name);
    return f && !f->IsNull() ? f->AsString() : QString();
}

// The columns a record is saved with, in the order of the save.
const QStringList& savedColumns()
{
    // SaveRecord sends these values by position, so the order and the count of 21 (2 names, 12
    // texts, 6 numbers, 1 memo) are part of call 10007. Moving or inserting a column shifts the
    // values after it.
    static const QStringList columns = [] {
        QStringList c{QStringLiteral("CodeName"), QStringLiteral("LongName")};
        for (QChar l : QStringLiteral("ABCDEFGHIJKL"))
            c << QStringLiteral("CharField") + l;
        for (QChar l : QStringLiteral("ABCDEF"))
            c << QStringLiteral("DoubleField") + l;
        c << QStringLiteral("Memo");
        return c;
    }();
    return columns;
}

void say(const QString& caption, const QString& text)
{
    QString answer;
    ShowMessageForm(caption, text, QStringLiteral("myok"), answer);
}

// The hidden column of the list's twin grid that holds the system-row flag.
int sysRowColumn(const TClientDataSet& fields)
{
    // Column 0 of the twin is the row number and columns 1 to n run beside the fields, so the flag
    // sits one past them: with 5 fields it is column 6, the last of the 7 that LoadAuxFields gives
    // the twin.
    return fields.Active() ? fields.RecordCount() + 1 : 1;
}

} // namespace auxqx

using namespace auxqx;

// ---- the list window ---------------------------------------------------------------------------

TfrmSimpleBasicInfo::TfrmSimpleBasicInfo(int rightsModule, QWidget* parent) : TfrmBaseQueryForm(parent)
{
    setObjectName(QStringLiteral("frmSimpleBasicInfo"));
    setWindowTitle(QStringLiteral("辅助资料"));
    FormStyle = fsMDIChild;
    RightNo = rightsModule;
    BasicDataSet.ProviderName = QStringLiteral("BasicProvider");
    FieldDataSet.ProviderName = QStringLiteral("BasicProvider");
    pnlTitle->hide();
    TreeView->hide();
    auto* left = new QWidget(SplitterTree);
    auto* column = new QVBoxLayout(left);
    column->setContentsMargins(0, 0, 0, 0);
    rgClass = new QGroupBox(left);
    rgClass->setObjectName(QStringLiteral("rgClass"));
    new QGridLayout(rgClass);
    PageButtons = new QButtonGroup(this);
    column->addWidget(rgClass);
    ClassGrid = new TStringExGrid(left);
    ClassGrid->setObjectName(QStringLiteral("ClassGrid"));
    // The twin of this one-column grid keeps the table name beside the visible list name;
    // CurrentTable reads it from there.
    ClassGrid->SetCreateLinkGrid(true);
    ClassGrid->SetColCount(1);
    ClassGrid->SetFixedCols(0);
    ClassGrid->SetFixedRows(0);
    ClassGrid->SetReadOnly(true);
    ClassGrid->SetOptions(ClassGrid->Options() + goRowSelect - goEditing);
    ClassGrid->SetColWidths(0, 150);
    column->addWidget(ClassGrid, 1);
    SplitterTree->insertWidget(0, left);
    SplitterTree->setStretchFactor(0, 0);
    SplitterTree->setStretchFactor(SplitterTree->indexOf(MainGrid), 1);
    QList<int> sizes;
    for (int i = 0; i < SplitterTree->count(); ++i)
        sizes << (SplitterTree->widget(i) == left ? 170 : SplitterTree->widget(i) == MainGrid ? 800 : 0);
    SplitterTree->setSizes(sizes);

    const auto item = [this](const char* name, const QString& text, void (TfrmSimpleBasicInfo::*slot)()) {
        QAction* a = ToolItem(QLatin1String(name));
        a->setText(text);
        a->setVisible(true);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    tbAdd = item("tbAdd", QStringLiteral("增加"), &TfrmSimpleBasicInfo::tbAddClick);
    tbEdit = item("tbEdit", QStringLiteral("修改"), &TfrmSimpleBasicInfo::tbEditClick);
    tbDel = item("tbDel", QStringLiteral("删除"), &TfrmSimpleBasicInfo::tbDelClick);
    tbExit = ToolItem(QStringLiteral("tbExit"));
    // The group SMS over the grid is not offered here.
    if (QAction* sms = ToolItem(QStringLiteral("tbSmall")))
        sms->setVisible(false);
    MainGrid->SetReadOnly(true);
    MainGrid->SetOptions(MainGrid->Options() + goRowSelect + goRangeSelect + goRowMoving + goColMoving + goColSizing
                         - goEditing);
    MainGrid->SetCreateLinkGrid(true);
    MainGrid->SetDrawFooter(false);
    MainGrid->OnKeyDown = [this](QObject*, int& key, Qt::KeyboardModifiers mods) {
        // Keys with a modifier are left to the grid. A key that the shared list handler has used
        // is set to 0.
        if (mods != Qt::NoModifier)
            return;
        if (RunListGridKey_QX(key, this, tbAdd, tbDel, [this] { OpenRow(); }))
            key = 0;
    };
    // Row() still gives the old row while this handler runs. The comparison therefore skips a
    // click on the list already shown, and the load must be posted: called directly, it would read
    // the table name of the row being left.
    ClassGrid->OnSelectCell = [this](QObject*, int, int row, bool&) {
        if (row != ClassGrid->Row())
            PostLoad();
    };
    connect(PageButtons, &QButtonGroup::idClicked, this, [this](int) { rgClassClick(); });

    // Changes are switched off in deploy mode 'm' and when a data module exists but is not online;
    // a null DataModule1 does not count as offline. The user's rights are then needed on top of
    // this.
    m_readOnly = AppInfo().DeployMode == QLatin1Char('m') || (DataModule1 && !DataModule1->IsOnline);
    tbAdd->setEnabled(!m_readOnly && CheckRight(rightsModule, 2, false));
    tbEdit->setEnabled(!m_readOnly && CheckRight(rightsModule, 3, false));
    tbDel->setEnabled(!m_readOnly && CheckRight(rightsModule, 3, false));
    if (QAction* print = ToolItem(QStringLiteral("tbPrint")))
        print->setEnabled(CheckRight(rightsModule, 5, false));
    resize(860, 520);
}

TfrmSimpleBasicInfo::~TfrmSimpleBasicInfo() = default;

// The table list of all pages goes into QueryDataSet once, and rgClassClick filters it in memory
// for each page. A refused call shows its message and returns false before a page button is
// created. The first page is checked before rgClassClick runs, because that method takes the page
// from the checked button.
bool TfrmSimpleBasicInfo::Open()
{
    int code = 0;
    PullPrepared(AttachToServer(QueryDataSet), QStringLiteral("QueryProvider"), [&] {
        code = ResultCode(CallServer(10003, {GetUserID(), GetCompanyID(), 0}));
        return code;
    });
    if (code < 0) {
        ShowBillResultMessageQX(code);
        return false;
    }
    AttachToServer(SQLDataSet);
    PrepareSQLInto(SQLDataSet, QStringLiteral("Select * From AAAAADY Order by PageID"));
    auto* grid = static_cast<QGridLayout*>(rgClass->layout());
    int i = 0;
    if (SQLDataSet.Active())
        for (SQLDataSet.First(); !SQLDataSet.Eof(); SQLDataSet.Next(), ++i) {
            auto* b = new QRadioButton(fieldText(SQLDataSet, QStringLiteral("PageName")), rgClass);
            b->setObjectName(QStringLiteral("rgClass%1").arg(i));
            // The button's id is its position in PageID order, counted from 0, and rgClassClick
            // compares this id with the tables' PageID. A table therefore appears under the button
            // whose position equals its PageID.
            PageButtons->addButton(b, i);
            grid->addWidget(b, i / 2, i % 2);
        }
    if (QAbstractButton* first = PageButtons->button(0))
        first->setChecked(true);
    rgClassClick();
    MainGrid->LoadColCustom(QString());
    return true;
}

// Collects the tables of the checked page and writes the shown name into ClassGrid and the table
// name into the same row of its twin. With no page button checkedId() is -1, which no button
// carries.
void TfrmSimpleBasicInfo::rgClassClick()
{
    const int page = PageButtons->checkedId();
    QStringList names, tables;
    QList<bool> primary;
    if (QueryDataSet.Active())
        for (QueryDataSet.First(); !QueryDataSet.Eof(); QueryDataSet.Next()) {
            if (ParseInt(fieldText(QueryDataSet, QStringLiteral("PageID"))) != page)
                continue;
            names << fieldText(QueryDataSet, QStringLiteral("cnTableName"));
            tables << fieldText(QueryDataSet, QStringLiteral("TableName"));
            primary << (fieldText(QueryDataSet, QStringLiteral("IsPrimary")).compare(QLatin1String("True"), Qt::CaseInsensitive) == 0);
        }
    // One row is kept even for a page without tables. Its table name is empty, and
    // LoadSelectedTable then stops after clearing the record grid.
    ClassGrid->SetRowCount(qMax(1, int(names.size())));
    ClassGrid->LinkGrid()->SetColCount(1);
    ClassGrid->LinkGrid()->SetRowCount(ClassGrid->RowCount());
    ClassGrid->ClearAllRows();
    for (int r = 0; r < names.size(); ++r) {
        ClassGrid->SetGridCell(0, r, names[r]);
        ClassGrid->LinkGrid()->SetGridCell(0, r, tables[r]);
    }
    // The lists the others depend on are drawn in red.
    ClassGrid->OnDrawCell = [this, primary](QObject*, QPainter& p, int col, int row, const QRect& rect, TGridDrawState) {
        // The handler owns a copy of `primary` and is replaced on each page change, so its indexes
        // match the rows just filled. The bounds test covers the blank row of an empty page.
        if (row < 0 || row >= primary.size() || !primary[row])
            return;
        // The cell is filled again before the red text is drawn, so that text already painted
        // there does not show through.
        p.fillRect(rect, p.brush().style() == Qt::NoBrush ? ClassGrid->palette().base() : p.brush());
        p.setPen(Qt::red);
        p.drawText(rect.adjusted(2, 4, 0, 0), Qt::AlignLeft | Qt::AlignTop, ClassGrid->Cells(col, row));
    };
    if (ClassGrid->Row() != 0)
        ClassGrid->SetRow(0);
    // Posted in either case, since row 0 may already be the current one and then no row change
    // would start the load.
    PostLoad();
}

void TfrmSimpleBasicInfo::PostLoad()
{
    // Once the selection has settled: the grid's own handlers run first.
    QMetaObject::invokeMethod(this, [this] { LoadSelectedTable(); }, Qt::QueuedConnection);
}

QString TfrmSimpleBasicInfo::CurrentTable() const
{
    return ClassGrid->LinkGrid() ? ClassGrid->LinkGrid()->GetGridCell(0, ClassGrid->Row()) : QString();
}

// The grid is cleared before anything is asked, so a refused call or an empty table name does not
// leave the records of the previous list on screen. The fields must load before the rows:
// LoadAuxRows walks FieldDataSet to decide which cells to fill.
void TfrmSimpleBasicInfo::LoadSelectedTable()
{
    const QString table = CurrentTable();
    MainGrid->SetRow(1);
    MainGrid->ClearAllRows();
    if (table.isEmpty() || !LoadAuxFields(table))
        return;
    LoadAuxRows(table);
}

// Reads the field definitions of the table and shapes MainGrid after them: column 0 for the row
// number, then one column per field in the order received. False means that the server refused and
// the user has been told.
bool TfrmSimpleBasicInfo::LoadAuxFields(const QString& table)
{
    int code = 0;
    PullPrepared(AttachToServer(FieldDataSet), QStringLiteral("BasicProvider"), [&] {
        code = ResultCode(CallServer(10005, {GetUserID(), GetCompanyID(), table, 0}));
        // Code -109 is handed on as 0 and is also let through by the test below, so it counts as a
        // normal answer; other negative codes end the load with a message.
        return code == -109 ? 0 : code;
    });
    if (code < 0 && code != -109) {
        ShowBillResultMessageQX(code);
        return false;
    }
    // Must come before the column count and captions change, while the grid still has the columns
    // of the list being left. LoadColCustom(table) follows once the new columns stand.
    MainGrid->SaveColCustom();
    const int n = FieldDataSet.Active() ? FieldDataSet.RecordCount() : 0;
    MainGrid->SetColCount(n + 1);
    MainGrid->SetFixedCols(1);
    MainGrid->SetFixedRows(1);
    // One column more than the visible grid, for the system-row flag at sysRowColumn().
    MainGrid->LinkGrid()->SetColCount(n + 2);
    MainGrid->GridCol(0)->SetCaption(QStringLiteral("行号"));
    int i = 1;
    if (n > 0)
        for (FieldDataSet.First(); !FieldDataSet.Eof(); FieldDataSet.Next(), ++i) {
            TGridCol* c = MainGrid->GridCol(i);
            c->SetCaption(fieldText(FieldDataSet, QStringLiteral("cnFieldName")));
            const int type = ParseInt(fieldText(FieldDataSet, QStringLiteral("FieldType")));
            c->SetControlType(type == 1 ? ctCurrency : type == 2 ? ctCheck : ctDefault);
        }
    MainGrid->LoadColCustom(table);
    return true;
}

// Fills the grid from BasicDataSet, whose columns are looked up by the caption of each field
// (cnFieldName), not by its FieldName. It relies on LoadAuxFields having just loaded the fields of
// the same table.
bool TfrmSimpleBasicInfo::LoadAuxRows(const QString& table)
{
    int code = 0;
    PullPrepared(AttachToServer(BasicDataSet), QStringLiteral("BasicProvider"), [&] {
        code = ResultCode(CallServer(10004, {GetUserID(), GetCompanyID(), QStringLiteral("C"), table, 0}));
        return code == -109 ? 0 : code;
    });
    if (code < 0 && code != -109) {
        ShowBillResultMessageQX(code);
        return false;
    }
    const int n = RecordCount();
    // The header, the records and at least one blank row: 5 records give 28 rows, 40 records give
    // 42. On a blank row OpenRow adds a record instead of editing one.
    MainGrid->SetRowCount(qMax(28, n + 2));
    MainGrid->LinkGrid()->SetRowCount(MainGrid->RowCount());
    MainGrid->ClearAllRows();
    TStringExGrid* twin = MainGrid->LinkGrid();
    const int sysCol = sysRowColumn(FieldDataSet);
    if (n > 0) {
        int r = 1;
        for (BasicDataSet.First(); !BasicDataSet.Eof(); BasicDataSet.Next(), ++r) {
            MainGrid->SetGridCell(0, r, QString::number(r));
            // The number in the twin is the position of the record in BasicDataSet. RunAuxCommand
            // passes it on as the record to open, and an empty cell here is what marks a row as
            // blank.
            twin->SetGridCell(0, r, QString::number(r));
            twin->SetGridCell(1, r, fieldText(BasicDataSet, QStringLiteral("IndexID")));
            int i = 1;
            for (FieldDataSet.First(); !FieldDataSet.Eof(); FieldDataSet.Next(), ++i) {
                const QString caption = fieldText(FieldDataSet, QStringLiteral("cnFieldName"));
                const int type = ParseInt(fieldText(FieldDataSet, QStringLiteral("FieldType")));
                // A field of another type leaves its cell empty but still uses up a column,
                // because the loop header advances `i` on continue too.
                if (type < 0 || type > 6)
                    continue;
                MainGrid->SetGridCell(i, r, fieldText(BasicDataSet, caption));
                // Types 4 and 5 show a readable text while the record stores a key; the key goes
                // to the twin.
                if (type == 4 || type == 5)
                    twin->SetGridCell(i, r, fieldText(BasicDataSet, caption + QStringLiteral("_Value")));
            }
            twin->SetGridCell(sysCol, r, fieldText(BasicDataSet, QStringLiteral("SysRow")));
        }
    }
    MainGrid->AutoFitColWidths();
    return true;
}

void TfrmSimpleBasicInfo::OpenRow()
{
    const int row = MainGrid->Row();
    if (MainGrid->LinkGrid()->GetGridCell(0, row).trimmed().isEmpty())
        tbAdd->trigger();
    else
        tbEdit->trigger();
}

// Runs one command by its letter: 'A' add, 'M' change, 'R' view, 'D' delete. The letter may be
// turned into 'R' on the way, so the branches below must test `op` after these changes and not the
// letter passed in.
void TfrmSimpleBasicInfo::RunAuxCommand(QChar op)
{
    const int row = MainGrid->Row();
    TStringExGrid* twin = MainGrid->LinkGrid();
    const bool blank = row < 1 || twin->GetGridCell(0, row).trimmed().isEmpty();
    int recNo = blank ? 0 : ParseInt(twin->GetGridCell(0, row));
    const QString table = CurrentTable();
    if (table.isEmpty())
        return;
    // In deploy mode 'm' adding and deleting end with a message, and a change is carried out as a
    // view.
    if (AppInfo().DeployMode == QLatin1Char('m')) {
        if (op != QLatin1Char('M') && op != QLatin1Char('R')) {
            QString answer;
            ShowMessageForm(QStringLiteral("提示"), QStringLiteral("门店版、查询版中不能新增或修改基础信信息！"),
                            QStringLiteral("myok"), answer, QStringLiteral("info"));
            return;
        }
        op = QLatin1Char('R');
    }
    // The flag is compared as the text "True" in any letter case. A system row can be opened, but
    // only to view it, and the delete branch refuses it.
    const bool systemRow = !blank && twin->GetGridCell(sysRowColumn(FieldDataSet), row).compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
    if (op == QLatin1Char('M') && systemRow)
        op = QLatin1Char('R');
    bool changed = false;
    if (op == QLatin1Char('A')) {
        // The first entry of an empty list, then as long as the form saves.
        const QChar mode = RecordCount() == 0 ? QLatin1Char('F') : QLatin1Char('A');
        // The form comes up again after each save and the loop ends when it returns unsaved. A
        // cancel on the third form still leaves `changed` true from the first two.
        while (EditAuxRecord(0, 0, mode, table, &FieldDataSet, &BasicDataSet))
            changed = true;
    } else if (op == QLatin1Char('D')) {
        if (blank)
            return;
        if (systemRow) {
            say(QStringLiteral("提示信息"), QStringLiteral("系统默认数据，不能删除！"));
            return;
        }
        changed = DeleteRecord(row);
    } else {
        if (blank || recNo == 0)
            return;
        // A form opened with 'R' closes with Saved false, so viewing a record does not reload the
        // list.
        changed = EditAuxRecord(recNo, 1, op, table, &FieldDataSet, &BasicDataSet);
    }
    if (!changed)
        return;
    LoadSelectedTable();
    // Goes back to the row the user was on, held within the new grid: row 35 in a list that now
    // has 28 rows becomes row 27. Row 0 is the header, hence the lower bound of 1.
    if (op != QLatin1Char('R'))
        MainGrid->SetRow(qBound(1, row, MainGrid->RowCount() - 1));
}

// Deletes after a confirmation; an answer other than "myok" counts as no. Returns true when the
// list has to be read again.
bool TfrmSimpleBasicInfo::DeleteRecord(int row)
{
    QString answer;
    ShowMessageForm(QStringLiteral("提示信息"), QStringLiteral("数据删除后不能恢复，请确认删除！"), QStringLiteral("myokcancel"),
                    answer);
    if (answer != QLatin1String("myok"))
        return false;
    const qint64 id = MainGrid->LinkGrid()->GetGridCell(1, row).toLongLong();
    const int code = ResultCode(CallServer(10006, {GetUserID(), GetCompanyID(), CurrentTable(), id, 0}));
    // An empty text stands for success here, so the refusal texts alone decide whether the delete
    // went through.
    const QString text = RepairDeleteRefusalText(code);
    if (text.isEmpty())
        return true;
    say(QStringLiteral("提示信息"), text);
    return false;
}

// The tables are loaded before the window is shown. On a refusal Open has already told the user,
// the unshown window is deleted and the caller gets null.
TfrmSimpleBasicInfo* ShowSimpleBasicInfo(int rightsModule)
{
    auto* w = new TfrmSimpleBasicInfo(rightsModule);
    if (!w->Open()) {
        delete w;
        return nullptr;
    }
    w->ShowForm();
    return w;
}

// ---- the record form ---------------------------------------------------------------------------

namespace {
// Hidden columns of the form's twin grid.
enum { kFieldName = 0, kFieldType = 1, kLinkTable = 2, kLinkField = 3, kLinkShow = 4, kStoredKey = 5 };
} // namespace

// MainHelper comes from the base constructor. Its load handler is set before the grid is attached,
// and the rows are not built until ShowEdit calls SetupGridColumns, when the caller has set
// FieldDataSet.
TfrmBasicInfoSimple_QX::TfrmBasicInfoSimple_QX(QWidget* parent) : TfrmBaseEditForm_QX(parent)
{
    setObjectName(QStringLiteral("frmBasicInfoSimple_QX"));
    setWindowTitle(QStringLiteral("基本信息--综合资料"));
    resize(340, 360);
    auto* layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    MainGrid = new TStringExGrid(ClientArea());
    MainGrid->setObjectName(QStringLiteral("MainGrid"));
    layout->addWidget(MainGrid);
    MainGrid->OnButtonClick = [this](QObject*) { PickLinkedValue(); };
    MainGrid->OnDblClick = [this](QObject*) { PickLinkedValue(); };
    MainGrid->OnKeyPress = [this](QObject*, QChar& key) {
        // In rows of type 1 a key other than a digit, the point or backspace (8) is dropped, which
        // includes the minus sign.
        if (FieldType(MainGrid->Row()) == 1 && !(key == QChar(8) || key == QLatin1Char('.') || key.isDigit()))
            key = QChar(0);
    };
    MainHelper->OnLoadData = [this](QObject*, TStringExGrid*, TExComboBox* combo) { MainHelperLoadData(combo); };
    MainHelper->SetGrid(MainGrid);
    FormCreate();
}

QString TfrmBasicInfoSimple_QX::Twin(int col, int row) const { return MainGrid->LinkGrid()->GetGridCell(col, row); }
QString TfrmBasicInfoSimple_QX::Value(int row) const { return MainGrid->GetGridCell(1, row); }
// Gives -1 for the header and for rows outside the grid, so callers can pass the current row
// without checking it.
int TfrmBasicInfoSimple_QX::FieldType(int row) const
{
    return row >= 1 && row < MainGrid->RowCount() ? ParseInt(Twin(kFieldType, row)) : -1;
}

// Writes the cell and, if the editor is open on that very cell, the editor's text as well;
// otherwise a picked value would not show while the cell is being edited.
void TfrmBasicInfoSimple_QX::SetValue(int row, const QString& text)
{
    MainGrid->SetGridCell(1, row, text);
    if (TInplaceEdit* e = MainGrid->InplaceEditor(); e && MainGrid->Row() == row && MainGrid->GetCurColIndex() == 1)
        e->SetTextSilently(text);
}

// Builds one row per field, with the caption in column 0 and the value in column 1, and puts the
// field's definition into the twin. FieldDataSet must be set beforehand; without it, or with no
// fields, just the header row remains.
void TfrmBasicInfoSimple_QX::SetupGridColumns()
{
    const int n = FieldDataSet && FieldDataSet->Active() ? FieldDataSet->RecordCount() : 0;
    MainGrid->SetCreateLinkGrid(true);
    MainGrid->SetColCount(2);
    MainGrid->SetRowCount(n + 1);
    MainGrid->SetFixedRows(1);
    MainGrid->SetFixedCols(1);
    MainGrid->DrawZebra = false;
    TStringExGrid* twin = MainGrid->LinkGrid();
    twin->SetColCount(6);
    twin->SetRowCount(n + 1);
    MainGrid->SetGridCell(0, 0, QStringLiteral("项目"));
    MainGrid->SetGridCell(1, 0, QStringLiteral("内容"));
    if (n == 0)
        return;
    int r = 1;
    for (FieldDataSet->First(); !FieldDataSet->Eof(); FieldDataSet->Next(), ++r) {
        MainGrid->SetGridCell(0, r, fieldText(*FieldDataSet, QStringLiteral("cnFieldName")));
        const char* const columns[] = {"FieldName", "FieldType", "LinkTableName", "LinkFieldName", "LinkShowFieldName"};
        // The order of `columns` must match kFieldName to kLinkShow (0 to 4), since the index is
        // used directly as the twin column. The stored key in column 5 is filled later, by
        // LoadRecord or the picker.
        for (int c = 0; c < 5; ++c)
            twin->SetGridCell(c, r, fieldText(*FieldDataSet, QString::fromLatin1(columns[c])));
        // FieldType reads the twin cell written just above, so the twin must be filled first.
        // Types without a case keep the plain text editor.
        switch (FieldType(r)) {
        case 2: MainHelper->AddCellEditor(1, r, TGridHelper::ekCheck, true, etString); break;
        case 3: MainHelper->AddCellEditor(1, r, TGridHelper::ekList, true, etString); break;
        case 4:
        case 5: MainHelper->AddCellEditor(1, r, TGridHelper::ekDetail, true, etString); break;
        case 6: MainHelper->AddCellEditor(1, r, TGridHelper::ekGrid, true, etString); break;
        default: break;
        }
    }
    MainGrid->SetColWidths(0, 100);
    MainGrid->SetColWidths(1, 198);
}

// Copies the list's current record into the rows, finding each value by the caption in column 0.
// For types 4 and 5 the key is fetched too, because SaveRecord sends the key and not the text
// shown.
bool TfrmBasicInfoSimple_QX::LoadRecord()
{
    if (ListRecNo != 0)
        ListDataSet->SetRecNo(ListRecNo);
    for (int r = 1; r < MainGrid->RowCount(); ++r) {
        const int type = FieldType(r);
        if (type < 0 || type > 6)
            continue;
        const QString caption = MainGrid->GetGridCell(0, r);
        SetValue(r, fieldText(*ListDataSet, caption));
        if (type == 4 || type == 5)
            MainGrid->LinkGrid()->SetGridCell(kStoredKey, r, fieldText(*ListDataSet, caption + QStringLiteral("_VALUE")));
    }
    return true;
}

void TfrmBasicInfoSimple_QX::SetViewOnly()
{
    MainGrid->SetReadOnly(true);
}

void TfrmBasicInfoSimple_QX::FormShow()
{
    TfrmBaseEditForm_QX::FormShow();
    // ShowEdit has applied SetViewOnly before the dialog opens, so ReadOnly() already tells a view
    // from an edit. Without fields there is no row 1 to enter.
    if (!MainGrid->ReadOnly() && MainGrid->RowCount() > 1) {
        MainGrid->setFocus();
        MainGrid->SetRow(1);
        MainGrid->SetCol(1);
        MainGrid->ShowEditor();
    }
}

// Sends the record as one call: user, company, record id, table, the 21 saved columns and a
// closing 0. Returning false keeps the form open with what was typed.
bool TfrmBasicInfoSimple_QX::SaveRecord()
{
    if (EditMode == QLatin1Char('R'))
        return true;
    bool any = false;
    // At least one row must hold a value, judged by the texts shown.
    for (int r = 1; r < MainGrid->RowCount(); ++r)
        any = any || !IsBlank(Value(r));
    if (!any) {
        say(QStringLiteral("警告！"), QStringLiteral("不能插入空基本信息！"));
        MainGrid->setFocus();
        MainGrid->FocusCell(1, 1, true);
        return false;
    }
    QVariantList args{GetUserID(), GetCompanyID(), RecordID, TableName};
    for (const QString& column : savedColumns()) {
        QString value;
        // Finds the row whose field name is this column, in any letter case. A column that the
        // list does not use goes out empty so that the later ones keep their positions; if two
        // rows name the same column, the last one counts.
        for (int r = 1; r < MainGrid->RowCount(); ++r)
            if (Twin(kFieldName, r).compare(column, Qt::CaseInsensitive) == 0) {
                const int type = FieldType(r);
                // Picked fields (types 4 and 5) send the key held in the twin; the text in the
                // cell is for display.
                value = type >= 0 && type <= 6 && type != 4 && type != 5 ? Value(r) : Twin(kStoredKey, r);
            }
        if (column.startsWith(QLatin1String("DoubleField")))
            args << ParseFloat(value);
        else
            args << value;
    }
    args << 0;
    const int code = ResultCode(CallServer(10007, args));
    if (code >= 0)
        return true;
    if (code >= -8 && code != -6 && code != -7)
        ShowSaveError(code);
    return false;
}

// Opens a picker for the current row and stores two things from the first record picked: the shown
// text in the cell and the key in the twin. Both must change together, or the save would send a
// key that does not belong to the text on screen.
void TfrmBasicInfoSimple_QX::PickLinkedValue()
{
    const int row = MainGrid->Row();
    const int type = FieldType(row);
    if (MainGrid->ReadOnly() || (type != 4 && type != 5))
        return;
    const QString link = Twin(kLinkTable, row);
    // Also guards the at(0) calls below, which need at least one character; the pickers receive
    // that first letter alone.
    if (link.isEmpty())
        return;
    const QString keyField = Twin(kLinkField, row), showField = Twin(kLinkShow, row);
    // The picked record's own columns: its id, code and name.
    const auto pickedValue = [](const QString& field, const QString& selfId, int indexId, const QString& code,
                                const QString& name) {
        // A link that shows LongName and stores IndexID puts the record's name in the cell and,
        // for record 12, "12" in the twin. A field name that matches none of the three gives the
        // record's own id.
        if (field.compare(QLatin1String("CodeName"), Qt::CaseInsensitive) == 0)
            return code;
        if (field.compare(QLatin1String("LongName"), Qt::CaseInsensitive) == 0)
            return name;
        if (field.compare(QLatin1String("IndexID"), Qt::CaseInsensitive) == 0)
            return QString::number(indexId);
        return selfId;
    };
    if (type == 4) {
        ycb::TBaseArray picks;
        if (!SelectBasic(link.at(0), QLatin1Char('0'), QString(), QStringLiteral("00000"), QString(), 0, 0, picks)
            || picks.isEmpty())
            return;
        const auto& p = picks.front();
        SetValue(row, pickedValue(showField, p.SelfID, 0, p.CodeName, p.LongName));
        MainGrid->LinkGrid()->SetGridCell(kStoredKey, row, pickedValue(keyField, p.SelfID, 0, p.CodeName, p.LongName));
    } else {
        TBaseArray_QX picks;
        if (!SelectBasic_QX(link.at(0), nullptr, 1, picks) || picks.isEmpty())
            return;
        const auto& p = picks.front();
        const QString id = QString::number(p.IndexID);
        SetValue(row, pickedValue(showField, id, p.IndexID, p.CodeName, p.LongName));
        MainGrid->LinkGrid()->SetGridCell(kStoredKey, row, pickedValue(keyField, id, p.IndexID, p.CodeName, p.LongName));
    }
}

// Fills the drop-down of the current row as it is needed: the fixed choices for type 3, the
// records of another lookup list for type 6.
void TfrmBasicInfoSimple_QX::MainHelperLoadData(TExComboBox* combo)
{
    const int row = MainGrid->Row();
    if (!combo)
        return;
    const QString link = Twin(kLinkTable, row);
    if (FieldType(row) == 3) {
        if (QListWidget* box = combo->GetDropListBox()) {
            box->clear();
            // For this type the link column holds the choices themselves, separated by commas;
            // empty pieces are dropped, so "a,,b" gives two entries.
            box->addItems(link.split(QLatin1Char(','), Qt::SkipEmptyParts));
        }
        return;
    }
    if (FieldType(row) != 6)
        return;
    // The other list's captions of the columns named.
    int code = 0;
    m_linkFields.ProviderName = QStringLiteral("BasicProvider");
    PullPrepared(AttachToServer(m_linkFields), QStringLiteral("BasicProvider"), [&] {
        code = ResultCode(CallServer(10005, {GetUserID(), GetCompanyID(), link, 0}));
        return code == -109 ? 0 : code;
    });
    // The definition links by field name while the records' columns go by caption, so the linked
    // list's own field definitions are read to translate one into the other.
    QString showCaption, keyCaption;
    if (code >= 0 && m_linkFields.Active())
        for (m_linkFields.First(); !m_linkFields.Eof(); m_linkFields.Next()) {
            const QString field = fieldText(m_linkFields, QStringLiteral("FieldName"));
            if (field.compare(Twin(kLinkShow, row), Qt::CaseInsensitive) == 0)
                showCaption = fieldText(m_linkFields, QStringLiteral("cnFieldName"));
            if (field.compare(Twin(kLinkField, row), Qt::CaseInsensitive) == 0)
                keyCaption = fieldText(m_linkFields, QStringLiteral("cnFieldName"));
        }
    TClientDataSet* list = LoadBasicInfo_QX(link);
    // The combo keeps a pointer to m_lookup after this method returns, so the data set is a member
    // and not a local.
    m_lookup.SetData(list);
    combo->SetDataSet(list ? &m_lookup : nullptr);
    // If the linked field was not found, the combo's column settings stay as they were.
    if (!showCaption.isEmpty()) {
        combo->ColText = showCaption;
        combo->ColValue = keyCaption;
    }
}

// Runs the form modally on the stack. The fields must be set before ShowEdit, which builds the
// rows first. `fields` and `records` stay the caller's, but the cursor of both may have moved
// afterwards.
bool EditAuxRecord(int recNo, int copyFlag, QChar op, const QString& table, TClientDataSet* fields,
                   TClientDataSet* records)
{
    TfrmBasicInfoSimple_QX form;
    form.TableName = table;
    form.FieldDataSet = fields;
    form.EditMode = op;
    form.ListRecNo = recNo;
    // An added record starts empty.
    form.CopyCurrent = op == QLatin1Char('A') ? 0 : copyFlag;
    form.ListDataSet = records;
    form.ShowEdit();
    return form.Saved;
}
