// The shared handlers of a repair-order window's header controls and detail grids: what leaving a
// header control writes into the master record, the pickers behind the picker fields, the
// drop-down lists, and the grid events routed to the cell functions with the modified flags, the
// deleted-row lists and the current cell kept up to date.
#include "controls/edit/ExComboBox.h"
#include "controls/edit/ExEdit.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "core/lookup/BaseRecord.h"
#include "core/util/NumberUtils.h"
#include "core/util/TextUtils.h"
#include "masterdata/select/uSelectBasic.h"
#include "repair/RepairFilters.h"
#include "repair/RepairPicker_QX.h"
#include "repair/SysPublic_QX.h"
#include "repair/order/BaseBillForm_QX.h"
#include "repair/order/RepairGridHelper_QX.h"
#include "repair/order/RepairGridPick_QX.h"
#include "repair/order/RepairRowCalc_QX.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QEvent>
#include <QKeyEvent>

namespace repairinput {

// Reads the control's number from its dynamic property. A null object or a control without the
// property gives 0, which eventFilter takes as "no header control".
int inputTagOf(const QObject* o)
{
    const QVariant v = o ? o->property(TfrmBaseBillForm_QX::TagProperty) : QVariant();
    return v.isValid() ? v.toInt() : 0;
}

// Picker fields: the master-record fields their id goes to (cleared with the text).
struct TPickerField {
    int tag;
    QChar kind;
    // The second name may be null. Where it is set, a pick writes the same id to both fields and
    // AllEditExit tests the second one.
    const char* fields[2];
};

// A pick in 1046, for example, writes one id to ClientID and WClientID, and a pick in 1047 writes
// it to ClientID and PClientID. The kind letter is what pickHeader hands to the picker.
const TPickerField kPickerFields[] = {
    {1018, QLatin1Char('E'), {"PersonID", nullptr}},
    {1020, QLatin1Char('B'), {"PClientID", nullptr}},
    {1030, QLatin1Char('B'), {"WClientID", nullptr}},
    {1046, QLatin1Char('B'), {"ClientID", "WClientID"}},
    {1047, QLatin1Char('B'), {"ClientID", "PClientID"}},
    {1048, QLatin1Char('E'), {"InsureReceiverID", nullptr}},
    {1061, QLatin1Char('B'), {"InsurePersonID", nullptr}},
};

// Points into the static table, so the result stays valid; null means the tag has no picker entry.
const TPickerField* pickerField(int tag)
{
    for (const TPickerField& p : kPickerFields)
        if (p.tag == tag)
            return &p;
    return nullptr;
}

// The field each plain tag writes when it is left, with how its text is read.
struct TWrittenField {
    int tag;
    const char* field;
    char type; // t text, n number, d date-time text, c check box
};

// A tag found neither here nor in kPickerFields, such as 1002, is not written when it is left;
// AllEditExit puts its old text back instead. Of the type letters, AllEditExit acts on 'd' alone,
// and the other values go to SetBillMasterField as the text they are.
const TWrittenField kWrittenFields[] = {
    {1001, "Number", 't'},        {1011, "GuestMemo", 't'},        {1012, "InDate", 'd'},
    {1013, "InMileage", 'n'},     {1014, "OutMileage", 'n'},       {1015, "OilStatus", 't'},
    {1016, "ServiceType", 't'},   {1017, "RepairType", 't'},       {1019, "InsureNo", 't'},
    {1022, "IsRecOldPart", 'c'},  {1023, "RecOldPart", 't'},       {1024, "RepairStep", 't'},
    {1025, "PlanOverDate", 'd'},  {1026, "OwnNumber", 't'},        {1032, "EstimateSumTo", 'n'},
    {1033, "RepairBookSumTo", 'n'}, {1034, "Memo", 't'},           {1039, "SenderName", 't'},
    {1040, "SenderSex", 't'},     {1041, "SenderTelePhone", 't'},  {1042, "SenderMovePhone", 't'},
    {1043, "SenderAddress", 't'}, {1049, "CertNo", 't'},           {1050, "OverDate", 't'},
    {1051, "ConfirmSumTo", 'n'},  {1052, "RepairPoint", 't'},      {1053, "AssureDate", 'd'},
    {1054, "InvoiceType", 't'},   {1055, "InvoiceNo", 't'},        {1056, "InvoiceSumTo", 'n'},
    {1057, "WarnNo", 't'},        {1058, "WarnerName", 't'},       {1059, "DriverName", 't'},
    {1060, "DriverMovephone", 't'}, {1062, "InsurePersonMovephone", 't'}, {1063, "InsureAdventDate", 't'},
    {1064, "WarnDate", 't'},      {1065, "InsureAdventAddress", 't'}, {1066, "BreakSite", 't'},
    {1067, "ConfirmerName", 't'}, {1068, "ConfirmDate", 't'},      {1081, "ShouldSumTo", 'n'},
    {1083, "InsureOddsReason", 't'}, {1084, "InsureState", 't'},   {1087, "InsureReceiverDate", 't'},
    {1088, "CheckOutDate", 't'},  {1089, "RepairState", 't'},
};

const TWrittenField* writtenField(int tag)
{
    for (const TWrittenField& w : kWrittenFields)
        if (w.tag == tag)
            return &w;
    return nullptr;
}

// Gives one text form for all header controls, so that entering and leaving can be compared as
// strings. A check box reads as "1" or "0", and any other widget as empty.
QString controlText(QWidget* w)
{
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text();
    if (auto* d = qobject_cast<QDateTimeEdit*>(w))
        return d->dateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (auto* c = qobject_cast<QCheckBox*>(w))
        return c->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    return {};
}

// Acts on line edits alone. Clearing or restoring a date edit or a check box through this function
// therefore does nothing.
void setControlText(QWidget* w, const QString& text)
{
    if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setText(text);
}

// The drop-down list of a combo's tag.
QString listOfTag(int tag)
{
    switch (tag) {
    case 1024: return QStringLiteral("CarStepInfo");
    case 1016: return QStringLiteral("ServiceTypeInfo");
    case 1017: return QStringLiteral("RepairTypeInfo");
    case 1084: return QStringLiteral("InsureBillStateInfo");
    case 1089: return QStringLiteral("RepairStateInfo");
    default: return {};
    }
}

// Column 0 is left out because AllGridKeyDown writes the row number there; a fresh row holding
// just its number still counts as blank.
bool rowIsBlank(const TStringExGrid* grid, int row)
{
    for (int c = 1; c < grid->ColCount(); ++c)
        if (!IsBlank(grid->GetCells(c, row)))
            return false;
    return true;
}

// The picker fills a header field through the standard pickers unless a test put its own.
bool pickHeader(QChar kind, const QString& search, int billType, TfrmBaseBillForm_QX::TPicked& picked)
{
    if (const auto& hook = TfrmBaseBillForm_QX::HeaderPicker())
        return hook(kind, search, picked);
    ycb::TBaseArray picks;
    // A cancelled picker and an empty result both end as false, and picked is then left untouched.
    // Of several picks the first is used.
    if (!SelectBasic(kind, QLatin1Char('0'), search, QStringLiteral("00000"), QString(), billType, 32, picks, 7) ||
        picks.isEmpty())
        return false;
    picked.id = picks.front().SelfID;
    picked.name = picks.front().LongName;
    return true;
}

// Tag 1002 searches by plate, any other tag by VIN. The car comes back in picked.carId, not in
// picked.id as for the other pickers.
bool pickCar(int tag, const QString& search, TfrmBaseBillForm_QX::TPicked& picked)
{
    if (const auto& hook = TfrmBaseBillForm_QX::HeaderPicker())
        return hook(QLatin1Char('Y'), search, picked);
    TCarFilter filter;
    if (tag == 1002)
        filter.PlateText = search;
    else
        filter.VinText = search;
    TBaseArray_QX cars;
    if (!SelectBasic_QX(QLatin1Char('Y'), &filter, tag == 1002 ? 8193 : 1, cars) || cars.isEmpty())
        return false;
    picked.carId = cars.front().IndexID;
    picked.name = cars.front().LongName;
    return true;
}

} // namespace repairinput

using namespace repairinput;

bool IsLookupColumn_QX(const TStringExGrid* grid, int designCol)
{
    // Names and codes of picked records: typed text does not stand without a pick. Price columns
    // with a picker keep what is typed.
    const int pos = grid ? grid->GetColByColIndex(designCol) : -1;
    // A null grid, or a design column that has no position in this grid, counts as an ordinary
    // typed column.
    if (pos < 0)
        return false;
    const TGridCol* col = grid->GridCol(pos);
    return col->ControlType() == ctButton && col->DataTypePro() != dpPrice && col->DataTypePro() != dpQuantity;
}

// Double click and Enter return true, so the control itself never sees them. Focus events are
// handled and then passed on, because the control still needs them for its cursor and selection.
bool TfrmBaseBillForm_QX::eventFilter(QObject* watched, QEvent* event)
{
    auto* w = qobject_cast<QWidget*>(watched);
    if (w && inputTagOf(w) != 0 && m_headerControls.contains(w)) {
        switch (event->type()) {
        case QEvent::FocusIn:
            AllEditEnter(w);
            break;
        case QEvent::FocusOut:
            AllEditExit(w);
            break;
        case QEvent::MouseButtonDblClick:
            AllEditDblClick(w);
            return true;
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                AllEditKeyDown(w, key);
                return true;
            }
            break;
        }
        default:
            break;
        }
    }
    return TfrmBaseForm::eventFilter(watched, event);
}

// Keeps the text and the control together as a snapshot. AllEditExit, AllEditDblClick and
// AllEditKeyDown compare with it or restore from it.
void TfrmBaseBillForm_QX::AllEditEnter(QWidget* control)
{
    EditTextAtEnter = controlText(control);
    LastEnteredEdit = control;
}

// A picker field is cleared or restored, a plain field is written to Master, and anything else
// gets its entry text back.
void TfrmBaseBillForm_QX::AllEditExit(QWidget* control)
{
    const int tag = inputTagOf(control);
    const QString text = controlText(control);
    if (const TPickerField* p = pickerField(tag)) {
        // With two target fields the second decides: for 1046 it is WClientID that must hold an
        // id, not ClientID.
        const QString id = BillMasterFieldText(Master, QString::fromLatin1(p->fields[p->fields[1] ? 1 : 0]));
        // Name and id stand or fall together. Typed text without a picked id is wiped, and an
        // emptied text removes the ids. When both are present, control falls through to the
        // restore at the end, so a picked name cannot be edited by hand.
        if (IsBlank(text) || IsBlank(id)) {
            setControlText(control, QString());
            for (const char* f : p->fields)
                if (f)
                    SetBillMasterField(Master, QString::fromLatin1(f), QString());
            return;
        }
    } else if (const TWrittenField* f = writtenField(tag)) {
        QString value = text;
        if (f->type == 'd')
            value = ReformatDateTimeText(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        SetBillMasterField(Master, QString::fromLatin1(f->field), value);
        // This has to follow the write above, since it reads the new amounts from Master. With
        // ShouldSumTo 1000 and ConfirmSumTo 800, header 1082 shows the rounded text of 200.
        if (tag == 1051 || tag == 1081)
            SetHeaderText(1082, RoundByKindText(3, Master.ShouldSumTo - Master.ConfirmSumTo));
        return;
    }
    // Lookup-only fields keep what a picker put there.
    if (control == LastEnteredEdit)
        setControlText(control, EditTextAtEnter);
}

// Text that differs from the entry snapshot becomes the search text; unchanged text gives an empty
// search. The focus is set first, so that a control not yet focused takes its own snapshot before
// the comparison.
void TfrmBaseBillForm_QX::AllEditDblClick(QWidget* control)
{
    const int tag = inputTagOf(control);
    control->setFocus();
    const QString text = controlText(control);
    QString search = text != EditTextAtEnter ? text : QString();
    const bool browseTags = tag == 1002 || tag == 1003 || tag == 1069 || tag == 1085 || tag == 1086;
    // Outside the edit state the browse tags alone go on; 1002 and 1003 then still open the car
    // picker.
    if (EditState == 0 && !browseTags)
        return;
    TPicked picked;
    if (tag == 1002 || tag == 1003) {
        if (pickCar(tag, search, picked) && picked.carId > 0) {
            // The car is loaded only if CheckCarInFactory returns false. The snapshot is taken
            // again afterwards, so that leaving the control restores what it shows now and not the
            // text from before the pick.
            if (!CheckCarInFactory(picked.carId))
                LoadCarInfo(picked.carId);
            EditTextAtEnter = controlText(control);
        }
        return;
    }
    if (const TPickerField* p = pickerField(tag)) {
        if (!pickHeader(p->kind, search, BillType, picked))
            return;
        for (const char* f : p->fields)
            if (f)
                SetBillMasterField(Master, QString::fromLatin1(f), picked.id);
        setControlText(control, picked.name);
        // Without the new snapshot AllEditExit would put the text from before the pick back while
        // Master already holds the new id.
        EditTextAtEnter = picked.name;
    }
}

// Enter opens the picker when the edit's button is visible and the text was changed or was empty
// on entry. A field entered with a name and left unchanged just passes the focus on.
void TfrmBaseBillForm_QX::AllEditKeyDown(QWidget* control, int key)
{
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return;
    if (auto* e = qobject_cast<TExEdit*>(control))
        if (e->Button().Visible() && (e->text() != EditTextAtEnter || EditTextAtEnter.isEmpty()))
            AllEditDblClick(control);
    focusNextChild();
}

void TfrmBaseBillForm_QX::AllBeforLoadData(TExComboBox* combo)
{
    combo->setFocus();
    // A combo whose tag has no list keeps the items it has.
    const QString list = listOfTag(inputTagOf(combo));
    if (list.isEmpty())
        return;
    SetComboLookupData_QX(combo, LoadBasicInfo_QX(list, QLatin1Char('C')));
}

// CurCol is a design column index, as GetGridCell expects, and not the position on screen.
void TfrmBaseBillForm_QX::AllGridEnter(TStringExGrid* grid)
{
    CurRow = grid->Row();
    CurCol = grid->GetCurColIndex();
    CellTextAtEnter = grid->GetGridCell(CurCol, CurRow);
    CurGrid = grid;
}

// A changed cell marks the grid modified and makes its row a new row when it had no id; typed
// text in a lookup-only column is put back. True when the change stands.
bool TfrmBaseBillForm_QX::applyCellChangeRule()
{
    // CurRow can lie past the end once rows have been removed, hence the range test before any
    // cell is read.
    if (!CurGrid || CurRow < 1 || CurRow >= CurGrid->RowCount())
        return false;
    const QString now = CurGrid->GetGridCell(CurCol, CurRow);
    if (now == CellTextAtEnter || rowIsBlank(CurGrid, CurRow))
        return false;
    const int kind = CurGrid->PositionTag;
    // Emptying a lookup cell is accepted as a change; typing other text into it is not, and falls
    // to the restore below.
    if (IsBlank(now) || !IsLookupColumn_QX(CurGrid, CurCol)) {
        SetGridModified(kind, true);
        // Hidden cell 0 holds the row's stored id. The "0" marks a row that is in use but not
        // stored yet; the save functions skip rows where this cell is blank.
        if (TStringExGrid* link = CurGrid->LinkGrid(); link && IsBlank(link->GetGridCell(0, CurRow)))
            link->SetGridCell(0, CurRow, QStringLiteral("0"));
        return true;
    }
    CurGrid->SetGridCell(CurCol, CurRow, CellTextAtEnter);
    return false;
}

// Finishes the cell being left before moving to the new one: CurRow, CurCol and CellTextAtEnter
// still describe the old cell until the lines after the block replace them.
void TfrmBaseBillForm_QX::AllGridSelectCell(TStringExGrid* grid, int col, int row)
{
    if (EditState == 1 && grid == CurGrid) {
        const int kind = grid->PositionTag;
        if (applyCellChangeRule())
            DeleteEmptyGridRow_QX(grid, kind, CurRow, GetGridRowList(kind));
        // DeleteEmptyGridRow_QX may have shortened the grid, so the row is tested again before it
        // is recalculated.
        if (CurRow < grid->RowCount())
            RecalcGridRow_QX(grid, BillType, kind, CurCol, CurRow, CellTextAtEnter, GetGridRowList(kind), RowContext());
    }
    CurRow = row;
    const int pos = col;
    // The event brings a position, which is translated to the design index; a position outside the
    // columns is kept as it is.
    CurCol = pos >= 0 && pos < grid->GridCols().Count() ? grid->GridCol(pos)->ColIndex : pos;
    CellTextAtEnter = grid->GetGridCell(CurCol, CurRow);
    CurGrid = grid;
}

void TfrmBaseBillForm_QX::AllGridExit(TStringExGrid* grid)
{
    if (grid != CurGrid)
        return;
    applyCellChangeRule();
    if (EditState == 1 && CurRow < grid->RowCount())
        RecalcGridRow_QX(grid, BillType, grid->PositionTag, CurCol, CurRow, CellTextAtEnter,
                         GetGridRowList(grid->PositionTag), RowContext());
}

// For values set by a picker or by Enter. The snapshot is renewed, so applyCellChangeRule later
// sees no difference and does not put the old text back.
void TfrmBaseBillForm_QX::afterCellValueSet(TStringExGrid* grid)
{
    const int kind = grid->PositionTag;
    SetGridModified(kind, true);
    if (TStringExGrid* link = grid->LinkGrid(); link && IsBlank(link->GetGridCell(0, grid->Row())))
        link->SetGridCell(0, grid->Row(), QStringLiteral("0"));
    CellTextAtEnter = grid->GetGridCell(grid->GetCurColIndex(), grid->Row());
}

void TfrmBaseBillForm_QX::AllGridKeyDown(TStringExGrid* grid, int& key)
{
    if (EditState != 1 || grid->GradingTag == 1)
        return;
    const int kind = grid->PositionTag;
    const int last = grid->RowCount() - 1;
    if ((key == Qt::Key_Down || key == Qt::Key_Insert) && grid->Row() == last) {
        TStringExGrid* link = grid->LinkGrid();
        // A new row is added only when the last one is in use, so repeated Down keys do not pile
        // up empty rows. With RowCount 4 the last row is 3, and the new row 4 gets the number "4".
        if (link && !IsBlank(link->GetGridCell(0, last))) {
            grid->SetRowCount(grid->RowCount() + 1);
            grid->SetGridCell(0, last + 1, QString::number(last + 1));
            grid->SetRow(last + 1);
            grid->SetCol(grid->FixedCols());
        }
        // The key is passed by reference; 0 tells the caller that it has been used up.
        key = 0;
        return;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        key = 0;
        if (EnterGridCell_QX(grid, BillID, BillType, kind, &Master))
            afterCellValueSet(grid);
        MoveToNextGridCell_QX(grid);
    }
}

void TfrmBaseBillForm_QX::AllGridDblClick(TStringExGrid* grid)
{
    if (EditState != 1 || !grid || grid->GradingTag == 1)
        return;
    if (PickGridCell_QX(grid, BillID, BillType, grid->PositionTag, &Master))
        afterCellValueSet(grid);
}

void TfrmBaseBillForm_QX::AllHelperLoadData(TGridHelper*, TStringExGrid* grid, TExComboBox* combo)
{
    if (grid)
        LoadGridHelperData_QX(grid, combo, BillType, grid->PositionTag);
}

void TfrmBaseBillForm_QX::AllHelperSelectedData(TGridHelper*, TStringExGrid* grid, TExComboBox* combo)
{
    if (grid)
        ApplyGridHelperSelection_QX(grid, combo, BillType, grid->PositionTag);
}

// The member rate depends on the part total of the whole order, so it is summed over both part
// grids: column 12 of kind 3 and column 16 of kind 4. Amounts of 300 and 200 ask for the rate at
// 500. The context points at the form's own Master and must not outlive the form.
TRepairRowContext TfrmBaseBillForm_QX::RowContext() const
{
    TRepairRowContext context;
    context.Master = &Master;
    context.AutoDiscount = Master.AutoDiscount;
    if (Master.AutoDiscount && Master.VipCardID != 0) {
        double parts = 0;
        for (int kind : {3, 4})
            if (const TStringExGrid* g = Master.Grid(kind))
                for (int r = 1; r < g->RowCount(); ++r)
                    parts += ParseFloat(g->GetGridCell(kind == 3 ? 12 : 16, r));
        context.MemberPartRate = GetMemberPartDiscountRate_QX(Master.VipCardID, true, parts);
    }
    return context;
}
