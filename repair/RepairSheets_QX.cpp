/*
 * Builds record edit dialogs from row tables: each TCarRowDef gives a caption, a data column, an
 * editor letter and the form in which the value is sent. The base class turns the tables into
 * two-column grids, with a link grid beside each that holds the ids behind displayed names, and it
 * fills them from the current list record. Grid events and helper requests find their table
 * through sheetOf. The derived forms supply the tables, the pickers and the checks, then send the
 * values to the server. Row numbers are 1-based throughout, as row 0 is the fixed header, so row r
 * uses table entry r - 1.
 */
#include "repair/RepairSheets_QX.h"

#include "controls/edit/ExEdit.h"
#include "controls/edit/GridHelper.h"
#include "controls/grid/InplaceEdit.h"
#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "core/login/LoginContext.h"
#include "core/lookup/BillLookups.h"
#include "core/lookup/RecordLookups.h"
#include "core/server/Calls.h"
#include "core/util/NumberUtils.h"
#include "core/util/TextUtils.h"
#include "masterdata/select/uSelectBasic.h"
#include "repair/RepairPicker_QX.h"

#include <QListWidget>
#include <algorithm>
#include <QPainter>
#include <QHBoxLayout>

namespace sheetqx {

// The optional members of a row table may be nullptr, so null is turned into an empty string here
// instead of at each use.
QString utf8(const char* s)
{
    return s ? QString::fromUtf8(s) : QString();
}

// Both the default drop-down choices and the save check of the additional items read this list, so
// what is offered and what is accepted stay the same.
const QStringList& plusCodes()
{
    static const QStringList codes{QStringLiteral("OP"), QStringLiteral("MA"), QStringLiteral("OC"), QStringLiteral("Q")};
    return codes;
}

} // namespace sheetqx

using namespace sheetqx;

// m_rows takes its copy of the table before the body moves rows into the grid entry. The layout
// has to exist before makeSheetGrid adds to it, and MainGrid before FormCreate runs.
TfrmBasicInfoSheet_QX::TfrmBasicInfoSheet_QX(const QString& caption, std::vector<TCarRowDef> rows, QSet<int> required,
                                             QWidget* parent)
    : TfrmBaseEditForm_QX(parent), m_rows(rows)
{
    setWindowTitle(caption);
    resize(420, 420);
    m_layout = new QHBoxLayout(ClientArea());
    m_layout->setContentsMargins(0, 0, 0, 0);
    MainGrid = makeSheetGrid("MainGrid", MainHelper, std::move(rows), std::move(required), 0);
    FormCreate();
}

// Gives the further grid a helper of its own, since sheetOf identifies a grid by its helper as
// well. SetupGridColumns handles just the grids registered when it runs, so add grids before that.
TStringExGrid* TfrmBasicInfoSheet_QX::AddSheetGrid(const char* name, std::vector<TCarRowDef> rows, QSet<int> required,
                                                   int width)
{
    auto* helper = new TGridHelper(this);
    helper->setObjectName(QString::fromLatin1(name) + QStringLiteral("Helper"));
    return makeSheetGrid(name, helper, std::move(rows), std::move(required), width);
}

// Registers the grid with its helper, rows and required set, and wires its events. The handlers
// capture the grid pointer and look the entry up when they fire, so no pointer into m_grids is
// kept while more grids are being added.
TStringExGrid* TfrmBasicInfoSheet_QX::makeSheetGrid(const char* name, TGridHelper* helper, std::vector<TCarRowDef> rows,
                                                    QSet<int> required, int width)
{
    auto* grid = new TStringExGrid(ClientArea());
    grid->setObjectName(QString::fromLatin1(name));
    if (width > 0)
        grid->setFixedWidth(width);
    // A positive width makes a fixed column with no stretch; with 0 the grid takes the remaining
    // space.
    m_layout->addWidget(grid, width > 0 ? 0 : 1);
    m_grids.push_back({grid, helper, std::move(rows), std::move(required)});
    // Repaints the caption of a required row in red over the normal drawing. The set holds grid
    // row numbers, so {1, 2} marks the first two data rows. It only colours captions: refusing a
    // blank value is up to each SaveRecord.
    grid->OnDrawCell = [this, grid](QObject*, QPainter& p, int col, int row, const QRect& rect, TGridDrawState) {
        const SheetGrid* g = sheetOf(grid);
        if (col != 0 || !g || !g->required.contains(row))
            return;
        p.fillRect(rect, grid->palette().window());
        p.setPen(Qt::red);
        p.drawText(rect.adjusted(2, 4, 0, 0), Qt::AlignLeft | Qt::AlignTop, grid->Cells(0, row));
    };
    grid->OnButtonClick = [this, grid](QObject*) { GridButtonClick(grid, false); };
    grid->OnDblClick = [this, grid](QObject*) { GridButtonClick(grid, false); };
    // Enter takes the same path as the cell button, with byEnter set so that a form can tell a
    // typed search from a click.
    grid->OnKeyDown = [this, grid](QObject*, int& key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            GridButtonClick(grid, true);
    };
    grid->OnKeyPress = [this, grid](QObject*, QChar& key) { GridKeyPress(grid, key); };
    grid->OnSelectCell = [this, grid](QObject*, int col, int row, bool&) { GridSelectCell(grid, col, row); };
    helper->OnLoadData = [this](QObject* sender, TStringExGrid*, TExComboBox* combo) { HelperLoadData(sender, combo); };
    helper->SetGrid(grid);
    return grid;
}

// Accepts either the grid or its helper, because grid events know the grid while OnLoadData passes
// the helper as sender. The result points into m_grids, so use it at once and do not keep it
// across AddSheetGrid.
const TfrmBasicInfoSheet_QX::SheetGrid* TfrmBasicInfoSheet_QX::sheetOf(const QObject* gridOrHelper) const
{
    for (const SheetGrid& g : m_grids)
        if (g.grid == gridOrHelper || g.helper == gridOrHelper)
            return &g;
    return nullptr;
}

const std::vector<TCarRowDef>& TfrmBasicInfoSheet_QX::RowsOf(const TStringExGrid* grid) const
{
    // Static, so that the returned reference stays valid for an unknown grid. Callers then see
    // zero rows, and their range checks turn down any row number.
    static const std::vector<TCarRowDef> none;
    const SheetGrid* g = sheetOf(grid);
    return g ? g->rows : none;
}

// Forwards the first grid only; a click in a grid made by AddSheetGrid does nothing at this level.
void TfrmBasicInfoSheet_QX::GridButtonClick(TStringExGrid* grid, bool byEnter)
{
    if (grid == MainGrid)
        MainGridButtonClick(byEnter);
}

void TfrmBasicInfoSheet_QX::GridSelectCell(TStringExGrid* grid, int col, int row)
{
    if (grid == MainGrid)
        MainGridSelectCell(col, row);
}

// In rows sent as 'n' only digits, the point and backspace (character 8) pass; another key is
// replaced by the null character. This filters single keys and does not check the whole number, so
// a second point gets through.
void TfrmBasicInfoSheet_QX::GridKeyPress(TStringExGrid* grid, QChar& key)
{
    const std::vector<TCarRowDef>& rows = RowsOf(grid);
    const int row = grid->Row();
    if (row < 1 || row > int(rows.size()) || rows[size_t(row - 1)].sent != 'n')
        return;
    if (!(key == QChar(8) || key == QLatin1Char('.') || key.isDigit()))
        key = QChar(0);
}

void TfrmBasicInfoSheet_QX::SetupGridColumns()
{
    for (const SheetGrid& g : m_grids) {
        TStringExGrid* grid = g.grid;
        // The link grid has to be created before it is sized below. It gets the same row count, so
        // the id of a value sits at the same column and row as its text.
        grid->SetCreateLinkGrid(true);
        grid->SetColCount(2);
        grid->SetRowCount(int(g.rows.size()) + 1);
        grid->SetFixedRows(1);
        grid->SetFixedCols(1);
        grid->DrawZebra = false;
        grid->LinkGrid()->SetColCount(2);
        grid->LinkGrid()->SetRowCount(grid->RowCount());
        for (int r = 0; r < int(g.rows.size()); ++r) {
            const TCarRowDef& d = g.rows[size_t(r)];
            grid->SetGridCell(0, r + 1, utf8(d.caption));
            // The letters choose the editor: L a drop-down grid, K a drop-down list, A a detail
            // button, C a check box, D a date. Another letter, such as the blank used for the
            // share and price rows, adds no editor through the helper.
            switch (d.editor) {
            case 'L':
                g.helper->AddCellEditor(1, r + 1, TGridHelper::ekGrid, true, etString);
                break;
            case 'K':
                g.helper->AddCellEditor(1, r + 1, TGridHelper::ekList, false, etString);
                break;
            case 'A':
                g.helper->AddCellEditor(1, r + 1, TGridHelper::ekDetail, true, etString);
                break;
            case 'C':
                g.helper->AddCellEditor(1, r + 1, TGridHelper::ekCheck, false, etString);
                break;
            case 'D':
                g.helper->AddCellEditor(1, r + 1, TGridHelper::ekDate, false, etString);
                break;
            default:
                break;
            }
        }
        grid->SetColWidths(0, 130);
    }
}

void TfrmBasicInfoSheet_QX::FormShow()
{
    TfrmBaseEditForm_QX::FormShow();
    // A view-only sheet must not open an editor, so the start position is set only on a grid that
    // can be edited. Row 1, column 1 is the first value cell after the fixed header and caption.
    if (!MainGrid->ReadOnly() && MainGrid->isEnabled()) {
        MainGrid->setFocus();
        MainGrid->SetRow(1);
        MainGrid->SetCol(1);
        MainGrid->ShowEditor();
    }
}

// Moves the list to the edited record first, because the field reads below take the current row.
// Rows without a column stay untouched.
bool TfrmBasicInfoSheet_QX::LoadRecord()
{
    ListDataSet->SetRecNo(ListRecNo);
    for (const SheetGrid& g : m_grids)
        for (int r = 0; r < int(g.rows.size()); ++r) {
            const TCarRowDef& d = g.rows[size_t(r)];
            if (!d.column || !*d.column)
                continue;
            // The display column has to exist in the list, while the id column is looked up with
            // FindField and may be absent; the twin is then emptied so that no earlier id remains
            // beside the new text.
            const TField& f = ListDataSet->FieldByName(utf8(d.column));
            SetValue(g.grid, r + 1, f.IsNull() ? QString() : f.AsString());
            // The first grid's ids are its forms' to load.
            if (g.grid != MainGrid && d.idColumn) {
                const TField* id = ListDataSet->FindField(QString::fromLatin1(d.idColumn));
                SetTwinValue(g.grid, r + 1, id && !id->IsNull() ? id->AsString() : QString());
            }
        }
    return true;
}

// Read-only grids also keep FormShow from opening the editor and make the pickers of the derived
// forms return at once.
void TfrmBasicInfoSheet_QX::SetViewOnly()
{
    for (const SheetGrid& g : m_grids)
        g.grid->SetReadOnly(true);
}

QString TfrmBasicInfoSheet_QX::Value(const TStringExGrid* grid, int row) { return grid->GetGridCell(1, row); }
QString TfrmBasicInfoSheet_QX::TwinValue(const TStringExGrid* grid, int row)
{
    return grid->LinkGrid() ? grid->LinkGrid()->GetGridCell(1, row) : QString();
}
void TfrmBasicInfoSheet_QX::SetTwinValue(TStringExGrid* grid, int row, const QString& text)
{
    if (grid->LinkGrid())
        grid->LinkGrid()->SetGridCell(1, row, text);
}
// If the in-place editor stands on this very cell it holds a text of its own, so it is updated
// too; otherwise a picked name would reach the grid while the editor went on showing the old text.
void TfrmBasicInfoSheet_QX::SetValue(TStringExGrid* grid, int row, const QString& text)
{
    grid->SetGridCell(1, row, text);
    if (TInplaceEdit* e = grid->InplaceEditor(); e && grid->Row() == row && grid->GetCurColIndex() == 1)
        e->SetTextSilently(text);
}

// The result is always false, so a check can end SaveRecord with one return statement. The focus
// moves after the message has closed, which leaves the user in the offending cell.
bool TfrmBasicInfoSheet_QX::RefuseRow(TStringExGrid* grid, int row, const QString& text)
{
    QString answer;
    ShowMessageForm(QStringLiteral("警告！"), text, QStringLiteral("myok"), answer);
    grid->setFocus();
    grid->FocusCell(1, row, true);
    return false;
}

// Converts a row to the type the server call expects: 'd' sends the id from the link grid, 'n' a
// floating-point number, 'i' an integer, anything else the text. For the additional items, row 3
// thus sends the account id and not the name shown, row 7 the cost price as a number and row 10
// the check mark as an integer. The row must lie between 1 and the table size, as nothing is
// checked here.
QVariant TfrmBasicInfoSheet_QX::SentValue(const TStringExGrid* grid, int row) const
{
    const TCarRowDef& d = RowsOf(grid)[size_t(row - 1)];
    const QString t = d.sent == 'd' ? TwinValue(grid, row) : Value(grid, row);
    switch (d.sent) {
    case 'n':
        return ParseFloat(t);
    case 'i':
        return ParseInt(t);
    default:
        return t;
    }
}

// Fills the drop-down when it is needed, for the row the grid stands on. L rows show a master data
// list, with listCol naming the column taken as text; if the list can't be loaded the combo gets
// no data set. K rows clear the box first, so choices from an earlier opening don't pile up.
void TfrmBasicInfoSheet_QX::HelperLoadData(QObject* sender, TExComboBox* combo)
{
    const SheetGrid* g = sheetOf(sender);
    if (!g || !combo)
        return;
    const int row = g->grid->Row();
    if (row < 1 || row > int(g->rows.size()))
        return;
    const TCarRowDef& d = g->rows[size_t(row - 1)];
    if (d.editor == 'L') {
        TClientDataSet* list = LoadBasicInfo_QX(utf8(d.list));
        m_lookup.SetData(list);
        combo->SetDataSet(list ? &m_lookup : nullptr);
        combo->ColText = utf8(d.listCol);
    } else if (d.editor == 'K') {
        if (QListWidget* box = combo->GetDropListBox()) {
            box->clear();
            box->addItems(ListChoices(row));
        }
    }
}

// Receives the row but not the grid, so a form with several K rows has to tell them apart by row
// number alone.
QStringList TfrmBasicInfoSheet_QX::ListChoices(int row) const
{
    Q_UNUSED(row);
    return plusCodes();
}

// ---- account kinds --------------------------------------------------------------------------------

TfrmBasicInfoAccountType_QX::TfrmBasicInfoAccountType_QX(QWidget* parent)
    : TfrmBasicInfoSheet_QX(QStringLiteral("账类代码维护"),
                            {{"类型代码", "CodeName"},
                             {"类型名称", "LongName"},
                             {"科目", "AccountCode", nullptr, nullptr, 'K'},
                             {"特价有效", "IsAvailToBP", nullptr, nullptr, 'C', 'i'},
                             {"备注", "Memo"}},
                            {1, 2, 3}, parent)
{
    setObjectName(QStringLiteral("frmBasicInfoAccountType_QX"));
}

QStringList TfrmBasicInfoAccountType_QX::ListChoices(int row) const
{
    Q_UNUSED(row);
    return {QStringLiteral("C"), QStringLiteral("I"), QStringLiteral("P"), QStringLiteral("W")};
}

// Checks the rows from top to bottom and stops at the first refusal, so the user meets one message
// at a time.
bool TfrmBasicInfoAccountType_QX::SaveRecord()
{
    if (IsBlank(Value(1)))
        return RefuseRow(1, QStringLiteral("请输入账类代码！"));
    if (IsBlank(Value(2)))
        return RefuseRow(2, QStringLiteral("请输入账类名称！"));
    if (IsBlank(Value(3)))
        return RefuseRow(3, QStringLiteral("请输入科目！"));
    // The account must be one of the offered letters. A different text is cleared before the
    // refusal, so the user chooses again from an empty cell.
    if (!ListChoices(3).contains(Value(3))) {
        SetValue(3, QString());
        return RefuseRow(3, QStringLiteral("请选正确的项目代码！"));
    }
    // Listed by hand rather than looped over SentValue, because a constant text goes between row 3
    // and row 4. The order is that of the server call, so a row added to the table has to be
    // placed here as well.
    const QVariantList args{GetUserID(), GetCompanyID(), RecordID, QStringLiteral("00000"), Value(1), Value(2), Value(3),
                            QStringLiteral("公式"), ParseInt(Value(4)), Value(5), 0};
    const int code = ResultCode(CallServer(10062, args));
    if (code < 0) {
        ShowSaveError(code);
        return false;
    }
    return true;
}

// ---- job allotments -------------------------------------------------------------------------------

namespace sheetqx {
constexpr int kAllotItemRow = 2;
// The worker rows: the name row, then its settlement and assessment shares.
constexpr int kWorkerRows[] = {3, 6, 9, 12};
} // namespace sheetqx

TfrmBasicInfoRepairAllot_QX::TfrmBasicInfoRepairAllot_QX(QWidget* parent)
    : TfrmBasicInfoSheet_QX(QStringLiteral("派工比例设置"),
                            {{"班组名称", "GroupName", nullptr, nullptr, 'L', 't', "GroupInfo", "班组名称"},
                             {"项目", "RepairName", "RepairID", nullptr, 'A', 'd'},
                             {"主修员", "Work1Name", "Work1ID", nullptr, 'A', 'd'},
                             {"主修员结算工时比例", "CheckOut1Per", nullptr, nullptr, ' ', 'n'},
                             {"主修员考核工时比例", "Examine1Per", nullptr, nullptr, ' ', 'n'},
                             {"辅修员一", "Work2Name", "Work2ID", nullptr, 'A', 'd'},
                             {"辅修员一结算工时比例", "CheckOut2Per", nullptr, nullptr, ' ', 'n'},
                             {"辅修员一考核工时比例", "Examine2Per", nullptr, nullptr, ' ', 'n'},
                             {"辅修员二", "Work3Name", "Work3ID", nullptr, 'A', 'd'},
                             {"辅修员二结算工时比例", "CheckOut3Per", nullptr, nullptr, ' ', 'n'},
                             {"辅修员二考核工时比例", "Examine3Per", nullptr, nullptr, ' ', 'n'},
                             {"辅修员三", "Work4Name", "Work4ID", nullptr, 'A', 'd'},
                             {"辅修员三结算工时比例", "CheckOut4Per", nullptr, nullptr, ' ', 'n'},
                             {"辅修员三考核工时比例", "Examine4Per", nullptr, nullptr, ' ', 'n'}},
                            {}, parent)
{
    setObjectName(QStringLiteral("frmBasicInfoRepairAllot_QX"));
}

// The base leaves the ids of the first grid alone, so they are loaded here. The server's "0"
// stands for nobody and becomes an empty id, and a row without an id loses its name too; the
// checks in SaveRecord can then take a blank twin as not chosen. SaveRecord turns the blank back
// into "0".
bool TfrmBasicInfoRepairAllot_QX::LoadRecord()
{
    TfrmBasicInfoSheet_QX::LoadRecord();
    for (int r = 1; r <= int(m_rows.size()); ++r)
        if (const char* id = m_rows[size_t(r - 1)].idColumn) {
            const TField* f = ListDataSet->FindField(QString::fromLatin1(id));
            const QString v = f && !f->IsNull() ? f->AsString() : QString();
            SetTwinValue(r, v == QLatin1String("0") ? QString() : v);
            if (TwinValue(r).isEmpty())
                SetValue(r, QString());
        }
    return true;
}

// Only the item row and the four worker rows open a picker. The text and the id are set together
// and stay unchanged when the picker is cancelled. The item keeps the numeric IndexID, the workers
// their SelfID, matching how SaveRecord sends them: the item through ParseInt, the workers as
// text.
void TfrmBasicInfoRepairAllot_QX::MainGridButtonClick(bool byEnter)
{
    Q_UNUSED(byEnter);
    const int row = MainGrid->Row();
    if (MainGrid->ReadOnly())
        return;
    if (row == kAllotItemRow) {
        TBaseArray_QX picks;
        if (!SelectBasic_QX(QLatin1Char('J'), nullptr, 1, picks) || picks.isEmpty())
            return;
        SetValue(row, picks.front().LongName);
        SetTwinValue(row, QString::number(picks.front().IndexID));
        return;
    }
    if (std::find(std::begin(kWorkerRows), std::end(kWorkerRows), row) == std::end(kWorkerRows))
        return;
    ycb::TBaseArray picks;
    if (!SelectBasic(QLatin1Char('E'), QLatin1Char('0'), QString(), QStringLiteral("00000"), QString(), 0, 1, picks)
        || picks.isEmpty())
        return;
    SetValue(row, picks.front().LongName);
    SetTwinValue(row, picks.front().SelfID);
}

// Keeps the shares within 0 to 100: 120 becomes 100, and 35.5 stays as typed. Blank cells are
// skipped instead of being set to 0, so that SaveRecord can still refuse a worker whose share was
// never entered.
void TfrmBasicInfoRepairAllot_QX::ClampShares()
{
    for (int worker : kWorkerRows)
        for (int r : {worker + 1, worker + 2}) {
            if (IsBlank(Value(r)))
                continue;
            const double v = ParseFloat(Value(r));
            if (v > 100)
                SetValue(r, QStringLiteral("100"));
            else if (v < 0)
                SetValue(r, QStringLiteral("0"));
        }
}

// Moving to another cell is when a typed share gets corrected, whichever row it was in.
void TfrmBasicInfoRepairAllot_QX::MainGridSelectCell(int col, int row)
{
    ClampShares();
    TfrmBasicInfoSheet_QX::MainGridSelectCell(col, row);
}

bool TfrmBasicInfoRepairAllot_QX::SaveRecord()
{
    // At least one of the group text, the item id or a worker id must be present; the shares alone
    // do not count.
    bool any = !IsBlank(Value(1)) || !IsBlank(TwinValue(kAllotItemRow));
    for (int worker : kWorkerRows)
        any = any || !IsBlank(TwinValue(worker));
    if (!any)
        return RefuseRow(1, QStringLiteral("班组、项目和修车员至少要填写一个！"));
    static const char* const names[] = {"主修员", "辅修员二", "辅修员三", "辅修员四"};
    // A worker who was chosen needs both shares, while a worker without an id may leave them
    // blank.
    for (int i = 0; i < 4; ++i) {
        const int worker = kWorkerRows[i];
        if (IsBlank(TwinValue(worker)))
            continue;
        if (IsBlank(Value(worker + 1)))
            return RefuseRow(worker + 1, QString::fromUtf8(names[i]) + QStringLiteral("结算工时比例不能为空！"));
        if (IsBlank(Value(worker + 2)))
            return RefuseRow(worker + 2, QString::fromUtf8(names[i]) + QStringLiteral("考核工时比例不能为空！"));
    }
    // Clamps once more, because the share edited last may not have been followed by a cell
    // selection.
    ClampShares();
    // The id counts only while its text is still there: if the user empties the name cell, the
    // twin may keep the old id, and "0" is sent instead.
    const auto id = [this](int row) { return IsBlank(Value(row)) || IsBlank(TwinValue(row)) ? QStringLiteral("0") : TwinValue(row); };
    QVariantList args{GetUserID(), GetCompanyID(), RecordID, Value(1).trimmed(), ParseInt(id(kAllotItemRow))};
    // Each of the four workers adds an id and two shares even when not chosen, so the call has a
    // constant length: 5 leading values, 12 for the workers and the closing 0, 18 in all.
    for (int worker : kWorkerRows)
        args << id(worker) << ParseFloat(Value(worker + 1)) << ParseFloat(Value(worker + 2));
    args << 0;
    const int code = ResultCode(CallServer(10189, args));
    // The code for an existing equal record is handled before the general failure branch, which
    // would catch it too, so the user is put back at the first row.
    if (code == -6)
        return RefuseRow(1, QStringLiteral("数据库中已存在相同数据，请核对后重新输入！"));
    if (code < 0) {
        ShowSaveError(code);
        return false;
    }
    return true;
}

bool ShowRepairAllotEdit_QX(int recNo, int copyFlag, QChar mode, TClientDataSet* dataSet)
{
    return OpenEditDialog_QX<TfrmBasicInfoRepairAllot_QX>(recNo, copyFlag, mode, dataSet);
}

bool ShowAccountTypeEdit_QX(int recNo, int copyFlag, QChar mode, TClientDataSet* dataSet)
{
    return OpenEditDialog_QX<TfrmBasicInfoAccountType_QX>(recNo, copyFlag, mode, dataSet);
}

// ---- faults ---------------------------------------------------------------------------------------

TfrmBasicInfoTrouble_QX::TfrmBasicInfoTrouble_QX(QWidget* parent)
    : TfrmBasicInfoSheet_QX(QStringLiteral("维护故障信息"),
                            {{"故障代码", "CodeName"},
                             {"故障名称", "LongName"},
                             {"类别", "Class1", nullptr, nullptr, 'L', 't', "ParentClassInfo", "大类名称"},
                             {"小类", "Class2", nullptr, nullptr, 'L', 't', "SonClassInfo", "小类名称"},
                             {"备注", "Memo"}},
                            {1, 2}, parent)
{
    setObjectName(QStringLiteral("frmBasicInfoTrouble_QX"));
}

bool TfrmBasicInfoTrouble_QX::SaveRecord()
{
    if (IsBlank(Value(1)))
        return RefuseRow(1, QStringLiteral("请输入故障代码！"));
    if (IsBlank(Value(2)))
        return RefuseRow(2, QStringLiteral("请输入故障名称！"));
    QVariantList args{GetUserID(), GetCompanyID(), RecordID, QStringLiteral("00000")};
    // The five rows go out in table order, so reordering the table in the constructor reorders the
    // server arguments.
    for (int r = 1; r <= 5; ++r)
        args << SentValue(r);
    args << 0;
    const int code = ResultCode(CallServer(10057, args));
    if (code < 0) {
        ShowSaveError(code);
        return false;
    }
    return true;
}

// ---- additional items -----------------------------------------------------------------------------

TfrmBasicInfoPlusInfo_QX::TfrmBasicInfoPlusInfo_QX(QWidget* parent)
    : TfrmBasicInfoSheet_QX(QStringLiteral("维护附加项目"),
                            {{"附加代码", "CodeName"},
                             {"附加名称", "LongName"},
                             {"科目", "AccountName", "AccountId", nullptr, 'A', 'd'},
                             {"项目代码", "PlusCode", nullptr, nullptr, 'K'},
                             {"规格型号", "WareType"},
                             {"单位", "Unit"},
                             {"成本价", "CostPrice", nullptr, nullptr, ' ', 'n'},
                             {"加价率", "AddRate", nullptr, nullptr, ' ', 'n'},
                             {"单价", "Price", nullptr, nullptr, ' ', 'n'},
                             {"该项目可打印", "PrintItemEnable", nullptr, nullptr, 'C', 'i'},
                             {"该数据可打印", "PrintTimeEnable", nullptr, nullptr, 'C', 'i'},
                             {"该项目价格可打印", "PrintPriceEnable", nullptr, nullptr, 'C', 'i'},
                             {"备注", "Memo"}},
                            {1, 2, 3, 4}, parent)
{
    setObjectName(QStringLiteral("frmBasicInfoPlusInfo_QX"));
}

// Replaces the base loading altogether, because the account row needs both its name and its id.
bool TfrmBasicInfoPlusInfo_QX::LoadRecord()
{
    ListDataSet->SetRecNo(ListRecNo);
    auto text = [this](const char* name) {
        const TField& f = ListDataSet->FieldByName(QString::fromLatin1(name));
        return f.IsNull() ? QString() : f.AsString();
    };
    for (int r = 1; r <= int(m_rows.size()); ++r) {
        if (r == 3) {
            const QString account = text("AccountId");
            SetTwinValue(3, account);
            // Without an id the name is left blank. SaveRecord tests the name only, so a name
            // shown without its id would pass that test and send an empty account.
            SetValue(3, account.isEmpty() ? QString() : text("AccountName"));
            continue;
        }
        SetValue(r, text(m_rows[size_t(r - 1)].column));
    }
    return true;
}

void TfrmBasicInfoPlusInfo_QX::MainGridButtonClick(bool byEnter)
{
    if (MainGrid->ReadOnly() || MainGrid->Row() != 3)
        return;
    // The income root limits the account picker. The system ids are loaded on demand, when the
    // first lookup comes back empty, and the lookup is then repeated.
    QString root = ycb::SystemAccountID(QStringLiteral("ACCOUNT_ROOT_INCOME_ID"));
    if (root.isEmpty()) {
        ycb::LoadSystemAccountIDs();
        root = ycb::SystemAccountID(QStringLiteral("ACCOUNT_ROOT_INCOME_ID"));
    }
    const QString current = Value(3);
    ycb::TBaseArray picks;
    // Enter and the button differ only in the second argument; the text already in the cell is
    // passed in both cases, or an empty string when it is blank. Cancelling leaves name and id as
    // they were.
    if (!SelectBasic(QLatin1Char('A'), byEnter ? QLatin1Char('2') : QLatin1Char('0'), IsBlank(current) ? QString() : current,
                     root, QString(), 0, 1, picks)
        || picks.isEmpty())
        return;
    SetTwinValue(3, picks.front().SelfID);
    SetValue(3, picks.front().LongName);
}

bool TfrmBasicInfoPlusInfo_QX::SaveRecord()
{
    if (IsBlank(Value(1)))
        return RefuseRow(1, QStringLiteral("请输入附加代码！"));
    if (IsBlank(Value(2)))
        return RefuseRow(2, QStringLiteral("请输入附加名称！"));
    if (IsBlank(Value(3)))
        return RefuseRow(3, QStringLiteral("请选择对应科目！"));
    // A blank code is not in the list either, so this single test covers both a missing and a
    // wrong entry.
    if (!plusCodes().contains(Value(4)))
        return RefuseRow(4, QStringLiteral("请选择正确的项目代码！"));
    QVariantList args{GetUserID(), GetCompanyID(), RecordID, QStringLiteral("00000")};
    // Sends all 13 rows in table order, each converted by SentValue. A row added to the table
    // therefore adds an argument before the closing 0, which the server call must expect.
    for (int r = 1; r <= int(m_rows.size()); ++r)
        args << SentValue(r);
    args << 0;
    const int code = ResultCode(CallServer(10058, args));
    if (code == -1) {
        QString answer;
        ShowMessageForm(QStringLiteral("提示信息"), QStringLiteral("数据库操作失败！"), QStringLiteral("myok"), answer);
    }
    return code >= 0;
}

bool ShowFaultEdit(int recNo, int copyFlag, QChar mode, TClientDataSet* dataSet)
{
    return OpenEditDialog_QX<TfrmBasicInfoTrouble_QX>(recNo, copyFlag, mode, dataSet);
}

bool ShowPlusItemEdit(int recNo, int copyFlag, QChar mode, TClientDataSet* dataSet)
{
    return OpenEditDialog_QX<TfrmBasicInfoPlusInfo_QX>(recNo, copyFlag, mode, dataSet);
}
