/*
 * Edits one repair item: header fields, a grid of work hours per car series, and a grid of the
 * parts used with the selected work-hour row. The hidden gridPartAll holds the parts of all the
 * rows, while GridPart shows one row's share, and SwitchPartRows carries parts between them as the
 * selection moves. Each part names its work-hour row by a key kept in twin values; a new row gets
 * a temporary key from newRowId. LoadRecord fills hours first, then parts. SaveRecord first puts
 * the visible parts back into gridPartAll, then sends everything in one call.
 */
#include "repair/BasicInfoRepair_QX.h"

#include "controls/edit/ExComboBox.h"
#include "controls/edit/ExEdit.h"
#include "controls/edit/GridHelper.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/InplaceEdit.h"
#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "core/login/LoginContext.h"
#include "core/lookup/BillLookups.h"
#include "core/lookup/Pinyin.h"
#include "core/login/ResultCode.h"
#include "core/lookup/RecordLookups.h"
#include "core/server/Calls.h"
#include "core/util/NumberUtils.h"
#include "core/util/TextUtils.h"
#include "masterdata/select/uSelectBasic.h"
#include "repair/RepairFilters.h"
#include "repair/RepairGridCells.h"
#include "repair/RepairPicker_QX.h"

#include <QCheckBox>
#include <QDateTime>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace repairitemqx {

// Rows each of the three grids is set up with, the hidden parts store among them.
constexpr int kGridRows = 50;
// Starts the key of a row not yet saved. Stored rows have plain numbers as keys, so the letters
// keep a new key from equal to one of those.
const QString kTempIdPrefix = QStringLiteral("INDEXID");

// The work-hour columns whose cells take digits only.
bool numberColumn(const TStringExGrid* g, int col, const TStringExGrid* hours)
{
    // The plain figures are hours, price and amount (2 to 8), the discount (10) and the hour rate
    // (15). In the parts grid they are quantity and price.
    if (g == hours)
        return (col >= 2 && col <= 8) || col == 10 || col == 15;
    return col == 2 || col == 3;
}

// Makes a complete SQL text literal, doubling inner quotes: O'Neil becomes 'O''Neil'.
QString quoted(const QString& text)
{
    QString t = text;
    return QLatin1Char('\'') + t.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

// A row counts as free when column 1 is blank, the same test the load and save loops use for an
// unused row. Gives -1 when the grid is full, which callers must check before writing.
int firstFreeRow(const TStringExGrid* g)
{
    for (int r = 1; r < g->RowCount(); ++r)
        if (IsBlank(g->GetGridCell(1, r)))
            return r;
    return -1;
}

// Takes the field by reference, so the column has to exist in the data set; only a null value is
// turned into empty text.
QString itemFieldText(const TClientDataSet& ds, const char* name)
{
    const TField& f = ds.FieldByName(QString::fromLatin1(name));
    return f.IsNull() ? QString() : f.AsString();
}

// The whole text must be a number: " 12.5 " gives 12.5, while "" and "12a" give 0.
double strictNumber(const QString& text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok ? v : 0.0;
}

} // namespace repairitemqx

using namespace repairitemqx;
using namespace repairgrid;

TfrmBasicInfoRepair_QX::TfrmBasicInfoRepair_QX(QWidget* parent) : TfrmBaseEditForm_QX(parent)
{
    setObjectName(QStringLiteral("frmBasicInfoRepair_QX"));
    setWindowTitle(QStringLiteral("维修项目工时"));
    resize(820, 600);
    auto* layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    auto* header = new QGridLayout;
    layout->addLayout(header);
    int cell = 0;
    auto place = [&](const char* caption, QWidget* w) {
        if (caption)
            header->addWidget(new QLabel(QString::fromUtf8(caption), ClientArea()), cell / 3, (cell % 3) * 2);
        header->addWidget(w, cell / 3, (cell % 3) * 2 + 1);
        ++cell;
    };
    auto edit = [&](const char* name, const char* caption, bool button = false) {
        auto* e = new TExEdit(ClientArea());
        e->setObjectName(QString::fromLatin1(name));
        e->setMaxLength(40);
        e->Button().SetVisible(button);
        place(caption, e);
        return e;
    };
    auto combo = [&](const char* name, const char* caption, const char* list, const char* text, const char* value) {
        auto* c = new TExComboBox(ClientArea());
        c->setObjectName(QString::fromLatin1(name));
        c->setMaxLength(40);
        c->SetExStyle(ecsGrid);
        c->ColText = QString::fromUtf8(text);
        c->ColValue = QString::fromUtf8(value);
        const QString listName = QString::fromLatin1(list);
        // The three header combos and the car-series combo of the grid share m_lookup, so each
        // must load its own list into it again before dropping down. The list name is captured by
        // value because the handler outlives the constructor.
        c->OnBeforLoadData = [this, c, listName](QObject*) {
            TClientDataSet* data = LoadBasicInfo_QX(listName);
            m_lookup.SetData(data);
            c->SetDataSet(data ? &m_lookup : nullptr);
        };
        place(caption, c);
        return c;
    };
    edtItemNO = edit("edtItemNO", "项目代码");
    edtItemName = edit("edtItemName", "项目名称");
    edtPinyin = edit("edtPinyin", "拼    音");
    edtWorkerClass = combo("edtWorkerClass", "工    种", "WorkTypeInfo", "工种名称", "工种代码");
    edtClass1 = combo("edtClass1", "大    类", "ParentClassInfo", "大类名称", "大类代码");
    edtClass2 = combo("edtClass2", "小    类", "SonClassInfo", "小类名称", "小类代码");
    edtNameENG = edit("edtNameENG", "英文名称");
    edtAccountId = edit("edtAccountId", "对应科目", true);
    edtTroubleNO = edit("edtTroubleNO", "故    障", true);
    edtStructNO = edit("edtStructNO", "结构代码");
    chkFitAll = new QCheckBox(QStringLiteral("全 适 用"), ClientArea());
    chkFitAll->setObjectName(QStringLiteral("chkFitAll"));
    place(nullptr, chkFitAll);
    edtSummay = edit("edtSummay", "备    注");

    gridRepair = new TStringExGrid(ClientArea());
    gridRepair->setObjectName(QStringLiteral("gridRepair"));
    GridPart = new TStringExGrid(ClientArea());
    GridPart->setObjectName(QStringLiteral("GridPart"));
    // The store of the parts of all work-hour rows; it is never shown and only SwitchPartRows and
    // LoadRecord fill it.
    gridPartAll = new TStringExGrid(ClientArea());
    gridPartAll->setObjectName(QStringLiteral("gridPartAll"));
    gridPartAll->hide();
    layout->addWidget(gridRepair, 3);
    layout->addWidget(GridPart, 2);

    // Each finished edit of the name replaces the pinyin, so a pinyin typed by hand lasts only
    // until the name is edited again.
    connect(edtItemName, &QLineEdit::editingFinished, this, [this] { edtPinyin->setText(ycb::GetPinYinCode(edtItemName->text())); });
    edtTroubleNO->OnButtonClick = [this](QObject*) { edtTroubleNOButtonClick(false); };
    connect(edtTroubleNO, &QLineEdit::returnPressed, this, [this] { edtTroubleNOButtonClick(true); });
    edtAccountId->OnButtonClick = [this](QObject*) { edtAccountIdButtonClick(false); };
    connect(edtAccountId, &QLineEdit::returnPressed, this, [this] { edtAccountIdButtonClick(true); });
    // Double clicks, and for the account the change of focus, are handled in eventFilter.
    for (TExEdit* e : {edtTroubleNO, edtAccountId})
        e->installEventFilter(this);

    // Both grids share these handlers and pass themselves along, since the rules differ between
    // hours and parts.
    for (TStringExGrid* g : {gridRepair, GridPart}) {
        g->OnSelectCell = [this, g](QObject*, int col, int row, bool&) { gridRepairSelectCell(g, col, row); };
        g->OnKeyPress = [this, g](QObject*, QChar& key) { gridRepairKeyPress(g, key); };
    }
    GridPart->OnEnter = [this](QObject*) { gridPartEnter(); };
    GridPart->OnButtonClick = [this](QObject*) { GridPartButtonClick(false); };
    GridPart->OnDblClick = [this](QObject*) { GridPartButtonClick(false); };
    GridPart->OnKeyDown = [this](QObject*, int& key, Qt::KeyboardModifiers) {
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && GridPart->GetCurColIndex() == 1)
            GridPartButtonClick(true);
    };
    GridCarClass2Repair = new TGridHelper(this);
    GridCarClass2Repair->setObjectName(QStringLiteral("GridCarClass2Repair"));
    GridCarClass2Repair->OnLoadData = [this](QObject*, TStringExGrid*, TExComboBox* c) {
        TClientDataSet* data = LoadBasicInfo_QX(QStringLiteral("CarClassInfo"));
        m_lookup.SetData(data);
        c->SetDataSet(data ? &m_lookup : nullptr);
        c->ColText = QStringLiteral("车系名称");
        c->ColValue = QStringLiteral("车系代码");
    };
    GridCarClass2Repair->OnSelectedData = [this](QObject*, TStringExGrid*, TExComboBox*) { GridCarClass2RepairSelectedData(); };
    GridCarClass2Repair->SetGrid(gridRepair);
    GridCarClass2Part = new TGridHelper(this);
    GridCarClass2Part->setObjectName(QStringLiteral("GridCarClass2Part"));
    GridCarClass2Part->SetGrid(GridPart);
    FormCreate();
}

TfrmBasicInfoRepair_QX::~TfrmBasicInfoRepair_QX() = default;

void TfrmBasicInfoRepair_QX::SetupGridColumns()
{
    // Twin 0 of an hours row is its key, the IndexID or a temporary one, and twin 1 is the
    // car-series code. The visible columns are numbered as the captions stand here, and the code
    // below uses those numbers.
    setupRowGrid(gridRepair, kGridRows,
                 {"行号", "车系名称", "客账工时", "内部账工时", "索赔账工时", "保险账工时", "考核工时", "工时单价",
                  "工时金额", "是否取工时X单价", "折扣", "不折扣标志", "适用车型", "折扣开始日期", "折扣结束日期",
                  "工时率", "备注"},
                 {"IndexID", "项目编号"}, 0);
    // GridPart and gridPartAll must keep the same columns, because rows are copied between them by
    // number. Twin 0 is the part row's IndexID, twin 1 the part's id and twin 2 the key of its
    // work-hour row.
    setupRowGrid(GridPart, kGridRows, {"行号", "配件", "数量", "售价", "备注"}, {"IndexID", "配件ID", "维修工时ID"}, 0);
    setupRowGrid(gridPartAll, kGridRows, {"行号", "配件", "数量", "售价", "备注"}, {"IndexID", "配件ID", "维修工时编号"}, 0);
    GridCarClass2Repair->AddCellEditor(1, -1, TGridHelper::ekGrid, true, etString);
    GridCarClass2Repair->AddCellEditor(13, -1, TGridHelper::ekDate, false, etString);
    GridCarClass2Repair->AddCellEditor(14, -1, TGridHelper::ekDate, false, etString);
    GridCarClass2Repair->AddCellEditor(9, -1, TGridHelper::ekCheck, false, etString);
    GridCarClass2Repair->AddCellEditor(11, -1, TGridHelper::ekCheck, false, etString);
    GridCarClass2Part->AddCellEditor(1, -1, TGridHelper::ekDetail, true, etString);
}

void TfrmBasicInfoRepair_QX::FormShow()
{
    TfrmBaseEditForm_QX::FormShow();
    edtItemNO->setFocus();
}

void TfrmBasicInfoRepair_QX::SetViewOnly()
{
    for (QLineEdit* e : {static_cast<QLineEdit*>(edtItemNO), static_cast<QLineEdit*>(edtItemName),
                         static_cast<QLineEdit*>(edtPinyin), static_cast<QLineEdit*>(edtNameENG),
                         static_cast<QLineEdit*>(edtAccountId), static_cast<QLineEdit*>(edtTroubleNO),
                         static_cast<QLineEdit*>(edtStructNO), static_cast<QLineEdit*>(edtSummay),
                         static_cast<QLineEdit*>(edtWorkerClass), static_cast<QLineEdit*>(edtClass1),
                         static_cast<QLineEdit*>(edtClass2)})
        e->setReadOnly(true);
    for (TExEdit* e : {edtAccountId, edtTroubleNO})
        e->Button().SetEnabled(false);
    chkFitAll->setEnabled(false);
    gridRepair->SetReadOnly(true);
    // The read-only state of GridPart also serves as the mark of view mode: the cell, key, enter
    // and picker handlers of the grids test it and then do nothing.
    GridPart->SetReadOnly(true);
}

bool TfrmBasicInfoRepair_QX::LoadRecord()
{
    TClientDataSet& ds = *ListDataSet;
    ds.SetRecNo(ListRecNo);
    edtItemNO->setText(itemFieldText(ds, "CodeName"));
    edtItemName->setText(itemFieldText(ds, "LongName"));
    edtNameENG->setText(itemFieldText(ds, "ELongName"));
    edtStructNO->setText(itemFieldText(ds, "StructCode"));
    edtWorkerClass->setText(itemFieldText(ds, "WorkTypeName"));
    // A combo carries the code as its selected value beside the visible name. Both are set,
    // because the save sends both.
    edtWorkerClass->SetSelectedValue(itemFieldText(ds, "WorkTypeCode"));
    edtPinyin->setText(itemFieldText(ds, "Bopomofo"));
    TroubleID = itemFieldText(ds, "TroubleID");
    if (!itemFieldText(ds, "TroubleName").isEmpty())
        edtTroubleNO->setText(itemFieldText(ds, "TroubleName"));
    edtClass1->setText(itemFieldText(ds, "ParentClassName"));
    edtClass1->SetSelectedValue(itemFieldText(ds, "ParentClassCode"));
    edtClass2->setText(itemFieldText(ds, "SonClassName"));
    edtClass2->SetSelectedValue(itemFieldText(ds, "SonClassCode"));
    edtAccountId->setText(itemFieldText(ds, "AccountName"));
    // The tool tip doubles as the memory of the last accepted account name; eventFilter puts it
    // back when focus leaves the edit.
    edtAccountId->setToolTip(edtAccountId->text());
    AccountID = itemFieldText(ds, "AccountId");
    chkFitAll->setChecked(itemFieldText(ds, "AllFit") == QLatin1String("1"));
    edtSummay->setText(itemFieldText(ds, "Memo"));

    const QString id = QString::number(RecordID);
    int code = PullPrepared(AttachToServer(QueryDataSet), QStringLiteral("QueryProvider"), [&] {
        return ResultCode(CallServer(10064, {GetUserID(), GetCompanyID(), id, 0}));
    });
    if (!ShowResultCodeMessage(code))
        return false;
    // Shows the rows in the order of their IndexID.
    QueryDataSet.SetIndexFieldNames(QStringLiteral("IndexID"));
    gridRepair->ClearAllRows();
    int r = 1;
    for (QueryDataSet.First(); !QueryDataSet.Eof() && r < gridRepair->RowCount(); QueryDataSet.Next(), ++r) {
        gridRepair->SetCells(0, r, QString::number(r));
        setTwin(gridRepair, 0, r, itemFieldText(QueryDataSet, "IndexID"));
        setTwin(gridRepair, 1, r, itemFieldText(QueryDataSet, "CarClassCode"));
        // The place in this array is the grid column, so entry 10, Discount, fills column 10.
        // Entry 0 is empty because column 0 holds the row number.
        const char* columns[] = {nullptr,   "CarClassName", "CQuantity", "IQuantity", "WQuantity",  "PQuantity",
                                 "TQuantity", "Price",      "SumTo",     "PriceFlag", "Discount",   "IsDiscount",
                                 "ApplyCarType", "DisBDate", "DisEDate", "TimeRate",  "Memo"};
        for (int c = 1; c <= 16; ++c) {
            QString v = itemFieldText(QueryDataSet, columns[c]);
            // The discount's start and end are shown as days, without the time of day.
            if ((c == 13 || c == 14) && !v.isEmpty())
                v = ReformatDateTimeText(v, QStringLiteral("YYYY-MM-DD"));
            gridRepair->SetGridCell(c, r, v);
        }
    }
    // The same data set is used again for the parts, so the work hours must already be in their
    // grid.
    code = PullPrepared(AttachToServer(QueryDataSet), QStringLiteral("QueryProvider"), [&] {
        return ResultCode(CallServer(10065, {GetUserID(), GetCompanyID(), id, 0}));
    });
    if (!ShowResultCodeMessage(code))
        return false;
    QueryDataSet.SetIndexFieldNames(QStringLiteral("IndexID"));
    gridPartAll->ClearAllRows();
    r = 1;
    for (QueryDataSet.First(); !QueryDataSet.Eof() && r < gridPartAll->RowCount(); QueryDataSet.Next(), ++r) {
        gridPartAll->SetCells(0, r, QString::number(r));
        setTwin(gridPartAll, 0, r, itemFieldText(QueryDataSet, "IndexID"));
        setTwin(gridPartAll, 1, r, itemFieldText(QueryDataSet, "PartID"));
        // Equals twin 0 of the work-hour row the part belongs to; this is how SwitchPartRows and
        // SaveRecord find it.
        setTwin(gridPartAll, 2, r, itemFieldText(QueryDataSet, "RepairTimeID"));
        gridPartAll->SetGridCell(1, r, itemFieldText(QueryDataSet, "PartName"));
        gridPartAll->SetGridCell(2, r, itemFieldText(QueryDataSet, "Quantity"));
        gridPartAll->SetGridCell(3, r, itemFieldText(QueryDataSet, "Price"));
        gridPartAll->SetGridCell(4, r, itemFieldText(QueryDataSet, "Memo"));
    }
    // The cell editor may stand on a cell filled just now: it must not write its old text back.
    for (TStringExGrid* g : {gridRepair, GridPart})
        syncEditor(g);
    // Starting from row 0 only shows the parts of row 1. Starting from row 1 would first store the
    // still empty GridPart and so wipe that row's parts from gridPartAll.
    LastRow = 0;
    SwitchPartRows(0, 1);
    LastRow = 1;
    return true;
}

// Stores the visible parts under fromRow, then shows those of toRow. A 0 leaves out its half: 0 to
// 1 only shows, and a row to 0 only stores. With keys 71 and 72 in rows 1 and 2, going from 1 to 2
// replaces the stored parts of 71 by what GridPart holds and then lists those of 72.
void TfrmBasicInfoRepair_QX::SwitchPartRows(int fromRow, int toRow)
{
    if (fromRow == toRow)
        return;
    if (fromRow > 0) {
        // The old stored rows of this key go first. Otherwise a part removed from GridPart would
        // live on in the store, and the others would be there twice.
        const QString key = twin(gridRepair, 0, fromRow);
        for (int r = 1; r < gridPartAll->RowCount(); ++r)
            if (!IsBlank(gridPartAll->GetGridCell(1, r)) && twin(gridPartAll, 2, r) == key)
                clearRow(gridPartAll, r);
        for (int r = 1; r < GridPart->RowCount(); ++r) {
            if (IsBlank(GridPart->GetGridCell(1, r)))
                continue;
            const int to = firstFreeRow(gridPartAll);
            if (to < 0)
                break;
            // All three twins travel with the visible cells, so the part keeps its id and its tie
            // to the work-hour row.
            for (int c = 0; c <= 2; ++c)
                setTwin(gridPartAll, c, to, twin(GridPart, c, r));
            for (int c = 1; c <= 4; ++c)
                gridPartAll->SetGridCell(c, to, GridPart->GetGridCell(c, r));
        }
    }
    if (toRow != 0) {
        // A row without a key has no parts yet: GridPart is emptied and the check for an empty key
        // below lets nothing through.
        const QString key = twin(gridRepair, 0, toRow);
        for (int r = 1; r < GridPart->RowCount(); ++r)
            clearRow(GridPart, r);
        for (int r = 1; r < gridPartAll->RowCount(); ++r) {
            if (IsBlank(gridPartAll->GetGridCell(1, r)) || twin(gridPartAll, 2, r) != key || key.isEmpty())
                continue;
            const int to = firstFreeRow(GridPart);
            if (to < 0)
                break;
            for (int c = 0; c <= 2; ++c)
                setTwin(GridPart, c, to, twin(gridPartAll, c, r));
            for (int c = 1; c <= 4; ++c)
                setCell(GridPart, c, to, gridPartAll->GetGridCell(c, r));
        }
    }
}

QString TfrmBasicInfoRepair_QX::newRowId()
{
    // Two rows begun within one millisecond must not share an id: their parts would merge.
    qint64 tick = QDateTime::currentMSecsSinceEpoch();
    // Counts on from the last id when the clock has not moved or has been set back: a second call
    // at tick 1000 gives 1001.
    if (tick <= m_lastTick)
        tick = m_lastTick + 1;
    m_lastTick = tick;
    return kTempIdPrefix + QString::number(tick);
}

void TfrmBasicInfoRepair_QX::gridRepairSelectCell(TStringExGrid* sender, int col, int row)
{
    if (GridPart->ReadOnly())
        return;
    if (sender == gridRepair) {
        // The grid still reports the old row here, so the discount and the amount are settled for
        // the row being left.
        const int left = gridRepair->Row();
        if (left >= 1 && !gridRepair->GetGridCell(1, left).isEmpty()) {
            const QString discount = gridRepair->GetGridCell(10, left);
            // A blank discount means 1, no reduction, and unreadable text means 0. The cell is
            // rewritten only when the discount column itself is being left, with 1 as the upper
            // limit: "0.8" stays and "1.5" becomes "1".
            double d = discount.isEmpty() ? 1.0 : strictNumber(discount);
            if (gridRepair->GetCurColIndex() == 10)
                setCell(gridRepair, 10, left, QString::number(qMin(d, 1.0), 'g', 15));
            fillHoursAmount(left);
        }
        // A row without its series keeps what was typed in it: the save asks for the series.
        if (twin(gridRepair, 0, row).isEmpty() && !IsBlank(gridRepair->GetGridCell(1, row)))
            setTwin(gridRepair, 0, row, newRowId());
    } else {
        // A part row without a name is emptied, twins included. A named one that has no key yet is
        // tied to the work-hour row whose parts are on show.
        if (GridPart->GetGridCell(1, row).isEmpty())
            clearRow(GridPart, row);
        else if (twin(GridPart, 2, row).isEmpty())
            setTwin(GridPart, 2, row, twin(gridRepair, 0, LastRow));
    }
    if (sender == gridRepair) {
        // Comes after the key was given above, since the parts are looked up by it, and before
        // LastRow changes, since GridPart still holds the parts of the old row.
        SwitchPartRows(LastRow, row);
        LastCol = col;
        LastRow = row;
    }
    NextEditRow(row, sender);
}

// A row priced by the hour (是否取工时X单价 "1") shows its amount, customer hours × price per
// hour, once either is typed; the amount of any other row is typed as it is.
void TfrmBasicInfoRepair_QX::fillHoursAmount(int row)
{
    if (row < 1 || gridRepair->GetGridCell(9, row).trimmed() != QLatin1String("1"))
        return;
    // With neither hours nor price there is nothing to work out, and the amount already in the
    // cell stays.
    const QString hours = gridRepair->GetGridCell(2, row), price = gridRepair->GetGridCell(7, row);
    if (IsBlank(hours) && IsBlank(price))
        return;
    // 1.5 customer hours at a price of 80 give 120, rounded in the way set for amounts.
    setCell(gridRepair, 8, row, RoundByKindText(dkAmount, ParseFloat(hours) * ParseFloat(price)));
}

void TfrmBasicInfoRepair_QX::gridPartEnter()
{
    // Parts can be entered only under a work-hour row that has a key, for they could not be stored
    // or saved without one. Otherwise the user gets a message and is sent back to the hours grid.
    if (GridPart->ReadOnly() || (LastRow >= 1 && !IsBlank(twin(gridRepair, 0, LastRow))))
        return;
    QString answer;
    ShowMessageForm(QStringLiteral("提示信息"), QStringLiteral("请先设置项目工时！"), QStringLiteral("myok"), answer,
                    QStringLiteral("info"));
    gridRepair->setFocus();
    // LastRow can be 0 before a row was visited; the lower limit keeps the selection off the
    // caption row.
    gridRepair->SetRow(qMax(1, LastRow));
}

void TfrmBasicInfoRepair_QX::gridRepairKeyPress(TStringExGrid* sender, QChar& key)
{
    if (GridPart->ReadOnly() || !numberColumn(sender, sender->GetCurColIndex(), gridRepair))
        return;
    // Digits, the point, Backspace (8) and Enter (13) pass; any other character is dropped, a
    // minus sign too.
    if (!(key.isDigit() || key == QLatin1Char('.') || key == QChar(8) || key == QChar(13)))
        key = QChar(0);
}

void TfrmBasicInfoRepair_QX::GridPartButtonClick(bool byEnter)
{
    if (GridPart->ReadOnly() || GridPart->GetCurColIndex() != 1)
        return;
    const int row = GridPart->Row();
    const QString typed = GridPart->GetGridCell(1, row);
    QString extra;
    // After Enter the typed text limits the choice to names that start with it, with quotes
    // doubled as the query needs; a click opens the picker unfiltered.
    if (byEnter && !IsBlank(typed)) {
        QString t = typed;
        extra = QStringLiteral(" And LongName like '") + t.replace(QLatin1Char('\''), QStringLiteral("''"))
                + QStringLiteral("%'");
    }
    // Goods go to the goods picker, which takes the typed text as its search.
    TPartFilter filter(byEnter ? QLatin1Char('2') : QLatin1Char('0'), byEnter ? typed : QString(), QString(), 1025);
    TBaseArray_QX picks;
    if (!SelectBasic_QX(QLatin1Char('W'), &filter, 1025, picks, extra) || picks.isEmpty())
        return;
    const TBaseRecord_QX& p = picks.front();
    // Keeps the part's id in twin 1, which the save sends in place of the name. The picked part's
    // price is a starting value that the user can still change.
    setTwin(GridPart, 1, row, p.SelfID);
    setCell(GridPart, 1, row, p.LongName);
    setCell(GridPart, 3, row, FormatFloat(QStringLiteral("0.00"), p.PrepPrice1));
    // A new part takes the key of the work-hour row on show; one that is being replaced keeps its
    // own.
    if (twin(GridPart, 2, row).isEmpty())
        setTwin(GridPart, 2, row, twin(gridRepair, 0, LastRow));
}

void TfrmBasicInfoRepair_QX::edtTroubleNOButtonClick(bool byEnter)
{
    const QString typed = edtTroubleNO->text();
    // Enter looks for the exact name typed, not for a beginning as the parts picker does.
    const QString extra = byEnter && !typed.isEmpty() ? QStringLiteral(" And A.LongName = ") + quoted(typed) : QString();
    TBaseArray_QX picks;
    if (!SelectBasic_QX(QLatin1Char('Q'), nullptr, 1, picks, extra) || picks.isEmpty())
        return;
    // The id is what gets saved; the edit only shows the name. Cancelling the picker leaves both
    // as they were.
    TroubleID = QString::number(picks.front().IndexID);
    edtTroubleNO->setText(picks.front().LongName);
}

void TfrmBasicInfoRepair_QX::edtAccountIdButtonClick(bool byEnter)
{
    // The choice is confined to accounts under the income root. Its id may not be loaded yet, so
    // an empty answer loads the system accounts and asks once more.
    QString root = ycb::SystemAccountID(QStringLiteral("ACCOUNT_ROOT_INCOME_ID"));
    if (root.isEmpty()) {
        ycb::LoadSystemAccountIDs();
        root = ycb::SystemAccountID(QStringLiteral("ACCOUNT_ROOT_INCOME_ID"));
    }
    ycb::TBaseArray picks;
    if (!SelectBasic(QLatin1Char('A'), byEnter ? QLatin1Char('2') : QLatin1Char('0'), edtAccountId->text(), root, QString(),
                     0, 1, picks)
        || picks.isEmpty())
        return;
    // Id, text and tool tip change together. With an old tool tip, leaving the edit would bring
    // back the previous account's name.
    AccountID = picks.front().SelfID;
    edtAccountId->setText(picks.front().LongName);
    edtAccountId->setToolTip(picks.front().LongName);
}

void TfrmBasicInfoRepair_QX::GridCarClass2RepairSelectedData()
{
    const int row = gridRepair->Row();
    TExComboBox* combo = GridCarClass2Repair->ExComboBox();
    // The cell shows the series name; its code goes to twin 1 and is sent along with the name.
    if (combo)
        setTwin(gridRepair, 1, row, combo->GetSelectedValue());
    // Choosing a series sets the row to its starting state: amount worked out from hours and
    // price, column 11 ticked, discount 1. Choosing another series later resets these three cells
    // again.
    for (int c : {9, 11, 10})
        setCell(gridRepair, c, row, QStringLiteral("1"));
}

bool TfrmBasicInfoRepair_QX::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true ends the event here, so the edit does not also react to the double click by
    // selecting text.
    if (watched == edtTroubleNO && event->type() == QEvent::MouseButtonDblClick) {
        edtTroubleNOButtonClick(false);
        return true;
    }
    if (watched == edtAccountId) {
        switch (event->type()) {
        case QEvent::MouseButtonDblClick:
            edtAccountIdButtonClick(false);
            return true;
        case QEvent::FocusIn:
            edtAccountId->setToolTip(edtAccountId->text());
            break;
        case QEvent::FocusOut:
            // Only the picker sets the account; emptying the edit drops it.
            if (edtAccountId->text().isEmpty()) {
                // With the tool tip cleared too, the line below restores empty text and the edit
                // stays blank.
                AccountID.clear();
                edtAccountId->setToolTip(QString());
            }
            // Undoes typing that did not end in a choice from the picker, so that the name shown
            // keeps matching AccountID: typing two letters over a chosen account and leaving
            // brings the full name back.
            edtAccountId->setText(edtAccountId->toolTip());
            break;
        default:
            break;
        }
    }
    return TfrmBaseEditForm_QX::eventFilter(watched, event);
}

// Gives back false in every case, so a check in SaveRecord can report, set the focus and stop in
// one statement.
bool TfrmBasicInfoRepair_QX::refuse(QWidget* control, const QString& text)
{
    QString answer;
    ShowMessageForm(QStringLiteral("警告！"), text, QStringLiteral("myok"), answer);
    control->setFocus();
    return false;
}

bool TfrmBasicInfoRepair_QX::SaveRecord()
{
    if (edtItemNO->text().isEmpty())
        return refuse(edtItemNO, QStringLiteral("请输入项目代码！"));
    if (edtItemName->text().isEmpty())
        return refuse(edtItemName, QStringLiteral("请输入项目名称！"));
    if (edtAccountId->text().isEmpty())
        return refuse(edtAccountId, QStringLiteral("请选择对应科目！"));
    // The parts are collected from gridPartAll below, so those still on screen must be stored
    // first. Target 0 leaves GridPart as it is, and after a refused save the next attempt replaces
    // the stored rows and does not double them.
    SwitchPartRows(LastRow, 0);
    // An emptied trouble edit drops the earlier choice; "-1" is sent for none.
    if (edtTroubleNO->text().isEmpty())
        TroubleID = QStringLiteral("-1");
    const QString user = GetUserID(), company = GetCompanyID();
    // Read by position on the server, so the order must stay. The work type and the two classes
    // each go as code followed by name.
    const QVariantList item{user, company, RecordID, QStringLiteral("00000"), edtItemNO->text(), edtItemName->text(),
                            AccountID, edtNameENG->text(), edtStructNO->text(), edtWorkerClass->GetSelectedValue(),
                            edtWorkerClass->text(), chkFitAll->isChecked() ? 1 : 0, edtPinyin->text(), TroubleID,
                            edtClass1->GetSelectedValue(), edtClass1->text(), edtClass2->GetSelectedValue(),
                            edtClass2->text(), edtSummay->text(), 0, 0};
    // Hours are kept per car series: a row with figures but no series would be dropped unseen.
    for (int r = 1; r < gridRepair->RowCount(); ++r) {
        if (!IsBlank(gridRepair->GetGridCell(1, r)))
            continue;
        // Only hours, price, amount and hour rate count as figures. The discount and the two check
        // boxes are left out, so a row with nothing but those is passed over without a message.
        for (int c : {2, 3, 4, 5, 6, 7, 8, 15})
            if (ParseFloat(gridRepair->GetGridCell(c, r)) != 0) {
                refuse(gridRepair, QStringLiteral("请选择车系！"));
                // refuse moves the focus to the grid as a whole; this goes on to the very cell
                // where the series is lacking.
                gridRepair->FocusCell(1, r, true);
                return false;
            }
    }
    // The work-hour rows, and the parts of each naming their row by its place in the list.
    QVariantList hours, parts;
    for (int r = 1; r < gridRepair->RowCount(); ++r) {
        if (IsBlank(gridRepair->GetGridCell(1, r)))
            continue;
        fillHoursAmount(r); // the cell typed last may not have been left
        auto number = [&](int c) { return strictNumber(gridRepair->GetGridCell(c, r)); };
        // Sends the day only. A blank date becomes today.
        auto date = [&](int c) {
            const QString t = gridRepair->GetGridCell(c, r);
            return (t.isEmpty() ? QDate::currentDate() : StrToDateTimeOrNow(t).date()).toString(QStringLiteral("yyyy-MM-dd"));
        };
        // Taken before the row is appended, so it is the row's place counted from 0. If only grid
        // rows 1 and 3 are filled they get 0 and 1, and the parts of row 3 carry 1. A temporary
        // key would mean nothing to the server.
        const int place = int(hours.size());
        // As in the header, the order is fixed. The row's own IndexID is not sent; a 0 goes in its
        // place, and RecordID names the item.
        hours << QVariant(QVariantList{user, company, 0, RecordID, twin(gridRepair, 1, r), gridRepair->GetGridCell(1, r),
                                       number(2), number(3), number(4), number(5), number(6), number(7), number(8),
                                       ParseInt(gridRepair->GetGridCell(9, r)), number(10),
                                       ParseInt(gridRepair->GetGridCell(11, r)), gridRepair->GetGridCell(12, r), date(13),
                                       date(14), number(15), gridRepair->GetGridCell(16, r), 0, 0});
        const QString key = twin(gridRepair, 0, r);
        for (int p = 1; p < gridPartAll->RowCount(); ++p) {
            // Takes just the parts whose key is that of this row, so parts are sent only under a
            // row that is sent itself.
            if (IsBlank(gridPartAll->GetGridCell(1, p)) || twin(gridPartAll, 2, p) != key)
                continue;
            parts << QVariant(QVariantList{user, company, 0, RecordID, place, twin(gridPartAll, 1, p),
                                           strictNumber(gridPartAll->GetGridCell(2, p)),
                                           strictNumber(gridPartAll->GetGridCell(3, p)), gridPartAll->GetGridCell(4, p), 0});
        }
    }
    // One call, one transaction on the server: a refused row leaves the item as it was.
    const QVariantList reply =
        CallServerByName(QStringLiteral("SrvSaveRepairItemWhole"), {user, company, item, hours, parts, 0, 0, 0});
    const int code = ResultCode(reply);
    // A negative code is a refusal: the error is shown, RecordID keeps its value and the dialog's
    // contents stay for another try.
    if (code < 0) {
        ShowSaveError(code);
        return false;
    }
    // Takes over the id the server reports for the saved item.
    RecordID = reply.value(6).toInt();
    return true;
}

bool ShowRepairItemEdit(int recNo, int copyFlag, QChar mode, TClientDataSet* dataSet)
{
    return OpenEditDialog_QX<TfrmBasicInfoRepair_QX>(recNo, copyFlag, mode, dataSet);
}
