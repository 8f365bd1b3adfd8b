/*
 * Asks the user for a list of query conditions in a modal grid and writes the answers back into
 * that list. Execute fills one grid row per condition, and after OK StoreValues copies the rows
 * back by position; a cancel leaves the list untouched. Column 1 of the main grid holds the text
 * on show, while the link grid holds the kind code and the value behind it in the same row. The
 * kind code decides whether a row is typed, toggled, picked from master data or chosen from a
 * basic list. m_editRow and m_editText remember the row in edit and its last accepted text, so
 * code that changes a cell must keep them in step.
 */
#include "repair/queries/uSimpleSelectForm_QX.h"

#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/ModalHook.h"
#include "core/login/Settings.h"
#include "core/lookup/BaseRecord.h"
#include "core/server/ClientDataSet.h"
#include "masterdata/select/uSelectBasic.h"
#include "repair/RepairFilters.h"
#include "repair/RepairPicker_QX.h"
#include "repair/SysPublic_QX.h"

#include <QtCore/QDate>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>
#include <algorithm>
#include <stdexcept>

namespace simpleselect {

// One character per picker kind. The two strings share no character, so the order in which
// AllGridDblClick tests them does not matter; a new code must go into just one of them.
const char* const kRepairPickerKinds = "JNQVWXY345";
const char* const kStandardPickerKinds = "PBFEKMCO";

// One basic list: the kind code, which is also the name passed to LoadBasicInfo_QX, the default
// caption, and the column whose text becomes both the shown text and the stored value.
struct ListKind {
    const char* code;
    const char* caption;
    const char* nameColumn;
};
// The basic lists a drop-down row offers, with the column whose text it takes.
const ListKind kListKinds[] = {
    {"RepairStepInfo", "维修进程", "进程名称"},       {"BrandInfo", "品牌", "品牌名称"},
    {"ServiceTypeInfo", "业务类别", "业务类别名称"},  {"RepairTypeInfo", "维修类别", "维修类别名称"},
    {"ChangeRateInfo", "汇率", "外币名称"},           {"ManageChargeInfo", "管理费", "管理费名称"},
    {"GroupInfo", "维修班组", "班组名称"},            {"WorkTypeInfo", "维修工种", "工种名称"},
    {"CarClassInfo", "车系", "车系名称"},             {"CarTypeInfo", "车型", "车型名称"},
    {"AdjunctInfo", "随车附件", "附件名称"},          {"CheckInInfo", "进厂检测", "检测名称"},
    {"CheckOverInfo", "完工检测", "检测名称"},        {"FactoryInfo", "厂牌", "厂牌"},
    {"RegisterInfo", "车牌前缀", "车牌前缀名称"},     {"QxColorInfo", "颜色资料", "颜色名称"},
    {"FuelTypeInfo", "燃料代码", "燃料代码"},         {"PlateColorInfo", "车牌颜色", "车牌颜色代码"},
    {"UseNatureInfo", "使用性质", "使用性质"},        {"ParentClassInfo", "第一类", "大类名称"},
    {"SonClassInfo", "第二类", "小类名称"},           {"InsureTypeInfo", "保险类型", "保险类型"},
    {"InsureBillStateInfo", "保险理赔单状态", "保险理赔单状态"},
};

// The match is exact and case-sensitive. The result points into the constant table, so it stays
// valid and is not to be freed; null means the code is no basic list.
const ListKind* listKind(const QString& code)
{
    for (const ListKind& k : kListKinds)
        if (code == QLatin1String(k.code))
            return &k;
    return nullptr;
}

// The length test keeps longer codes out: "BDT" starts with B, which is a standard picker, but is
// a date kind.
bool isPicker(const QString& code, const char* kinds)
{
    return code.size() == 1 && QByteArray(kinds).contains(char(code.at(0).unicode()));
}
bool isRepairPicker(const QString& code) { return isPicker(code, kRepairPickerKinds); }
bool isStandardPicker(const QString& code) { return isPicker(code, kStandardPickerKinds); }
bool isDateKind(const QString& code) { return code == QLatin1String("BDT") || code == QLatin1String("EDT"); }
// Kinds whose cell text is itself the value, so MainGridEdited accepts what is typed. For the
// other kinds typing can only clear the row.
bool isTypedKind(const QString& code)
{
    return isDateKind(code) || code == QLatin1String("TT") || code == QLatin1String("CK");
}

// A typed date as "yyyy/mm/dd": blank stays blank, text that is no date becomes today.
QString dateCellText(const QString& typed)
{
    // Examples: "2024-3-5" gives "2024/03/05"; "2024-2-30" matches a pattern but is no real day,
    // so it gives today.
    const QString t = typed.trimmed();
    if (t.isEmpty())
        return {};
    QDate d;
    for (const char* f : {"yyyy/M/d", "yyyy-M-d", "yyyyMMdd", "yyyy.M.d"}) {
        // The first ten characters are enough for a full date, so a time after it is dropped:
        // "2024-10-15 08:30" is read as "2024-10-15".
        d = QDate::fromString(t.left(10), QLatin1String(f));
        if (d.isValid())
            break;
    }
    if (!d.isValid())
        d = QDate::currentDate();
    return d.toString(QStringLiteral("yyyy/MM/dd"));
}

} // namespace simpleselect

using namespace simpleselect;

// ---- the list -------------------------------------------------------------------------------

QString CutToBytes_QX(const QString& text, int bytes)
{
    int used = 0;
    int n = 0;
    for (; n < text.size(); ++n) {
        // Counts each UTF-16 unit from 0x80 up as two bytes. With a limit of 3, "维修" gives "维":
        // the second character would bring the count to 4, so it is left out whole instead of
        // being halved.
        const int w = text.at(n).unicode() < 0x80 ? 1 : 2;
        if (used + w > bytes)
            break;
        used += w;
    }
    return text.left(n);
}

// Looks in the picker and date captions first, then at O, then in the basic lists. A code found in
// none of them, such as "TT" or "CK", gives an empty caption, so the caller should supply one.
QString DefaultConditionCaption(const QString& kindCode)
{
    static const std::pair<const char*, const char*> pickers[] = {
        {"J", "维修项目"}, {"N", "保养项目计划及跟踪提醒信息"}, {"Q", "故障信息"}, {"V", "账类信息"}, {"W", "零件信息"},
        {"X", "附加项目信息"}, {"Y", "汽修客户信息"}, {"3", "保养标准信息"}, {"4", "维修套餐信息"}, {"5", "汽修单据信息"},
        {"P", "库存商品"}, {"B", "往来单位"}, {"F", "运货单位"}, {"E", "公司职员"}, {"K", "仓    库"},
        {"M", "备 忘 录"}, {"C", "分类客户"}, {"A", "会计客户"}, {"BDT", "开始日期"}, {"EDT", "结束日期"},
    };
    for (const auto& [code, caption] : pickers)
        if (kindCode == QLatin1String(code))
            return QString::fromUtf8(caption);
    // O is kept out of the static table because part of its caption is a system parameter, read on
    // each call.
    if (kindCode == QLatin1String("O"))
        return QStringLiteral("仓库") + GetSysParam(QStringLiteral("PosName"), QStringLiteral("货位"));
    if (const ListKind* k = listKind(kindCode))
        return QString::fromUtf8(k->caption);
    return {};
}

// Neither the kind code nor the caption is checked for duplicates; the lookups below then find the
// first item added.
void TSimpleSelectClass::AddCondition(const QString& kindCode, const QString& caption, const QString& showText,
                                      const QString& value)
{
    m_items.append({CutToBytes_QX(kindCode), CutToBytes_QX(caption), CutToBytes_QX(showText), CutToBytes_QX(value)});
}

bool TSimpleSelectClass::Execute()
{
    // The dialog works on this object through a plain pointer, and StoreValues reads its grids, so
    // the values must be copied before the dialog goes out of scope.
    TfrmSimpleSelect_QX dialog(this);
    dialog.FillConditionGrid();
    ExecModal(dialog);
    // Confirmed is set by OkActionExecute alone, so a dialog closed in another way counts as
    // cancelled.
    if (dialog.Confirmed)
        dialog.StoreValues();
    return dialog.Confirmed;
}

// Returns the first match. A list with two "TT" conditions needs GetValueByCaption to reach the
// second. An unknown code and a blank value both give an empty string.
QString TSimpleSelectClass::GetValueByKind(const QString& kindCode) const
{
    for (const TSimpleSelectRecord& r : m_items)
        if (r.KindCode == kindCode)
            return r.Value;
    return {};
}

// Compares with the caption as stored, after the cut to 100 bytes. A default caption shown by the
// dialog is not written back, so an item added without a caption must be read by its kind code.
QString TSimpleSelectClass::GetValueByCaption(const QString& caption) const
{
    for (const TSimpleSelectRecord& r : m_items)
        if (r.Caption == caption)
            return r.Value;
    return {};
}

// Changes the first item with this caption and does nothing when there is none.
void TSimpleSelectClass::SetValueByCaption(const QString& caption, const QString& value)
{
    for (TSimpleSelectRecord& r : m_items)
        if (r.Caption == caption) {
            r.Value = CutToBytes_QX(value);
            return;
        }
}

// Returns a copy, so changing the result does not change the list; use SetValue for that.
TSimpleSelectRecord TSimpleSelectClass::GetItem(int i) const
{
    if (i < 0 || i >= m_items.size())
        throw std::out_of_range(QStringLiteral("List index out of bounds (%1)").arg(i).toStdString());
    return m_items[i];
}

// Stores the text as given, without the cut that AddCondition and SetValueByCaption apply.
void TSimpleSelectClass::SetValue(int i, const QString& value)
{
    if (i < 0 || i >= m_items.size())
        throw std::out_of_range(QStringLiteral("List index out of bounds (%1)").arg(i).toStdString());
    m_items[i].Value = value;
}

// ---- the dialog -----------------------------------------------------------------------------

TfrmSimpleSelect_QX::TfrmSimpleSelect_QX(TSimpleSelectClass* list, QWidget* parent) : TfrmBaseForm(parent), m_list(list)
{
    setObjectName(QStringLiteral("frmSimpleSelect_QX"));
    setWindowTitle(QStringLiteral("查询条件选择框"));
    auto* root = new QVBoxLayout(this);
    MainGrid = new TStringExGrid(this);
    MainGrid->setObjectName(QStringLiteral("MainGrid"));
    MainGrid->SetCreateLinkGrid(true);
    // Sorting must stay off: StoreValues matches grid row r to item r - 1, and the link grid is
    // addressed by the same row number.
    MainGrid->SortOptions.CanSort = false;
    MainGrid->SetupGridCols(2, {QStringLiteral("GridCol0"), QStringLiteral("GridCol1")}, {QString(), QString()}, {100, 152},
                            {}, {}, {1, 0}, {});
    MainGrid->SetOptions({goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goColSizing, goEditing,
                          goAlwaysShowEditor});
    // Link grid columns: 0 is the kind code, 1 the value that belongs to the text on show.
    MainGrid->LinkGrid()->SetColCount(2);
    root->addWidget(MainGrid, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOk = new QPushButton(QStringLiteral("确定(&S)"), this);
    btnCancel = new QPushButton(QStringLiteral("取消"), this);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    root->addLayout(buttons);
    connect(btnOk, &QPushButton::clicked, this, &TfrmSimpleSelect_QX::OkActionExecute);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmSimpleSelect_QX::CloseActionExecute);
    MainGrid->OnSelectCell = [this](QObject*, int, int row, bool&) { MainGridSelectCell(row); };
    MainGrid->OnEdited = [this](QObject*) { MainGridEdited(); };
    MainGrid->OnDblClick = [this](QObject*) { AllGridDblClick(); };
    MainGrid->OnButtonClick = [this](QObject*) { AllGridDblClick(); };
    MainGrid->OnKeyDown = [this](QObject*, int& key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Escape) {
            key = 0;
            CloseActionExecute();
        } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // The edit is committed before the picker opens, so loose text in a picker row is
            // first put back to the last accepted text, which then goes to the picker. The move to
            // the next row follows even when the pick was cancelled.
            MainGridEdited();
            AllGridDblClick();
            if (MainGrid->Row() < MainGrid->RowCount() - 1) {
                key = 0;
                MainGrid->SetRow(MainGrid->Row() + 1);
                // Remembers the new row's text, against which the next MainGridEdited compares.
                MainGridSelectCell(MainGrid->Row());
            } else {
                btnOk->setFocus();
            }
        }
    };
    FormCreate();
}

QString TfrmSimpleSelect_QX::RowKind(int row) const { return MainGrid->LinkGrid()->GetGridCell(0, row); }
QString TfrmSimpleSelect_QX::RowValue(int row) const { return MainGrid->LinkGrid()->GetGridCell(1, row); }

void TfrmSimpleSelect_QX::FillConditionGrid()
{
    const int n = m_list->Count();
    // Row 0 is the header, so item i sits in row i + 1.
    MainGrid->SetRowCount(n + 1);
    MainGrid->LinkGrid()->SetRowCount(n + 1);
    // The captions' column is fixed, which the column set-up leaves at the default width: it
    // takes the widest caption.
    int captionWidth = 100;
    for (int i = 0; i < n; ++i) {
        const TSimpleSelectRecord item = m_list->GetItem(i);
        const int r = i + 1;
        const QString caption = item.Caption.trimmed().isEmpty() ? DefaultConditionCaption(item.KindCode) : item.Caption;
        captionWidth = std::max(captionWidth, MainGrid->fontMetrics().horizontalAdvance(caption) + 8);
        MainGrid->SetGridCell(0, r, caption);
        // A date row opens blank whatever the item holds, and its link cell stays unset;
        // StoreValues therefore reads dates from the visible cell.
        if (!isDateKind(item.KindCode)) {
            MainGrid->SetGridCell(1, r, item.ShowText);
            MainGrid->LinkGrid()->SetGridCell(1, r, item.Value);
        }
        MainGrid->LinkGrid()->SetGridCell(0, r, item.KindCode);
    }
    MainGrid->SetColWidths(0, captionWidth);
    if (n > 0) {
        MainGrid->SetCol(1);
        MainGrid->SetRow(1);
    }
    // With no conditions the remembered row becomes 0, which MainGridEdited ignores.
    MainGridSelectCell(n > 0 ? 1 : 0);
}

// Starts the edit of a row by remembering its text, then clears the other picker rows that show
// text but have no value. When the dialog opens, this also clears a ShowText the caller gave
// without a Value, except in row 1.
void TfrmSimpleSelect_QX::MainGridSelectCell(int row)
{
    m_editRow = row;
    m_editText = row > 0 ? MainGrid->GetGridCell(1, row) : QString();
    // Text typed into a picker or list row without a pick does not stay.
    for (int r = 1; r < MainGrid->RowCount(); ++r) {
        const QString kind = RowKind(r);
        if ((isRepairPicker(kind) || isStandardPicker(kind)) && RowValue(r).isEmpty() && r != row)
            MainGrid->SetGridCell(1, r, QString());
    }
}

void TfrmSimpleSelect_QX::MainGridEdited()
{
    // Row 0 is the header and also the initial m_editRow, so a call before a row is selected does
    // nothing.
    const int row = m_editRow;
    if (row <= 0 || row >= MainGrid->RowCount())
        return;
    QString text = MainGrid->GetGridCell(1, row);
    // Makes repeated calls harmless: Enter, the grid's edit event and OK may all end the same
    // edit.
    if (text == m_editText)
        return;
    const QString kind = RowKind(row);
    if (isTypedKind(kind)) {
        if (isDateKind(kind)) {
            // The normalized date goes back into the cell, because that cell is what StoreValues
            // reads.
            text = dateCellText(text);
            MainGrid->SetGridCell(1, row, text);
        }
        MainGrid->LinkGrid()->SetGridCell(1, row, text);
    } else if (text.trimmed().isEmpty()) {
        // Blanking the text is how the user removes a pick, so the hidden value has to go with it.
        MainGrid->SetGridCell(1, row, QString());
        MainGrid->LinkGrid()->SetGridCell(1, row, QString());
    } else {
        // A picked or listed value changes only by picking.
        MainGrid->SetGridCell(1, row, m_editText);
        text = m_editText;
    }
    m_editText = text;
}

void TfrmSimpleSelect_QX::AllGridDblClick()
{
    const int row = MainGrid->Row();
    if (row <= 0 || row >= MainGrid->RowCount())
        return;
    const QString kind = RowKind(row);
    const QString shown = MainGrid->GetGridCell(1, row);
    // Writes name and value together and makes the name the accepted text. Without the last step
    // the next MainGridEdited would take the new name for loose typing and put the old one back
    // over the new value.
    const auto took = [&](const QString& name, const QString& value) {
        MainGrid->SetGridCell(1, row, name);
        MainGrid->LinkGrid()->SetGridCell(1, row, value);
        m_editRow = row;
        m_editText = name;
    };
    if (isRepairPicker(kind)) {
        std::unique_ptr<TBasicFilter> filter;
        // The kinds without a case here (N, V, W, 3, 4 and 5) pass a null filter, so the text on
        // show does not reach their picker.
        switch (kind.at(0).unicode()) {
        case 'Y': filter = std::make_unique<TCarFilter>(QString(), QString(), shown); break;
        case 'J': filter = std::make_unique<TRepairFilter>(QString(), QString(), shown); break;
        case 'Q': filter = std::make_unique<TTroubleFilter>(QString(), QString(), shown); break;
        case 'X': filter = std::make_unique<TPlusFilter>(QString(), QString(), shown); break;
        default: break;
        }
        TBaseArray_QX picks;
        // The stored value differs by kind: W keeps SelfID, the other repair kinds keep IndexID as
        // decimal text. Code that reads the value must expect the right one. An empty result
        // leaves the row unchanged.
        if (SelectBasic_QX(kind.at(0), filter.get(), 1, picks) && !picks.isEmpty())
            took(picks.first().LongName, kind == QLatin1String("W") ? picks.first().SelfID : QString::number(picks.first().IndexID));
    } else if (isStandardPicker(kind)) {
        ycb::TBaseArray picks;
        if (SelectBasic(kind.at(0), QLatin1Char('2'), shown, QStringLiteral("00000"), QString(), 0, 7, picks) && !picks.isEmpty())
            took(picks.first().LongName, picks.first().SelfID);
    } else if (listKind(kind)) {
        pickList(row, kind);
    } else if (kind == QLatin1String("CK")) {
        // Anything but "1", a blank included, turns into "1"; "1" turns into "0".
        const QString now = shown == QLatin1String("1") ? QStringLiteral("0") : QStringLiteral("1");
        MainGrid->SetGridCell(1, row, now);
        MainGrid->LinkGrid()->SetGridCell(1, row, now);
        m_editRow = row;
        m_editText = now;
    }
}

// Needs a kind that listKind knows, as k is used without a test; AllGridDblClick checks this
// first.
void TfrmSimpleSelect_QX::pickList(int row, const QString& kind)
{
    const ListKind* k = listKind(kind);
    TClientDataSet* data = LoadBasicInfo_QX(kind, QLatin1Char('C'));
    QStringList names;
    // Without an open data set the list still appears, but empty. If the name column is missing,
    // each record gives a blank name, which ChooseRow refuses.
    if (data && data->Active()) {
        const QString column = QString::fromUtf8(k->nameColumn);
        const bool has = data->FindField(column) != nullptr;
        for (data->First(); !data->Eof(); data->Next())
            names << (has ? data->FieldByName(column).AsString() : QString());
    }
    TfrmSimpleListPick_QX pick(MainGrid->GetGridCell(0, row), names, this);
    if (ExecModal(pick) != QDialog::Accepted || pick.Chosen.isNull())
        return;
    // A basic list has no separate key here: the chosen name is both the text and the value.
    MainGrid->SetGridCell(1, row, pick.Chosen);
    MainGrid->LinkGrid()->SetGridCell(1, row, pick.Chosen);
    m_editRow = row;
    m_editText = pick.Chosen;
}

// Relies on the list having the same items in the same order as when FillConditionGrid ran. Only
// Value is replaced; ShowText keeps what the caller gave.
void TfrmSimpleSelect_QX::StoreValues()
{
    for (int i = 0; i < m_list->Count(); ++i) {
        const int r = i + 1;
        m_list->SetValue(i, isDateKind(m_list->GetItem(i).KindCode) ? MainGrid->GetGridCell(1, r) : RowValue(r));
    }
}

void TfrmSimpleSelect_QX::OkActionExecute()
{
    // Commits an edit still open in the grid; otherwise StoreValues would miss the last typed text
    // or take a date that is not yet normalized.
    MainGridEdited();
    Confirmed = true;
    accept();
}

void TfrmSimpleSelect_QX::CloseActionExecute()
{
    Confirmed = false;
    reject();
}

// Handles Escape that reaches the form itself; the grid's own key handler has the same case.
void TfrmSimpleSelect_QX::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        CloseActionExecute();
        return;
    }
    TfrmBaseForm::keyPressEvent(e);
}

// ---- the list pick --------------------------------------------------------------------------

TfrmSimpleListPick_QX::TfrmSimpleListPick_QX(const QString& caption, const QStringList& names, QWidget* parent)
    : TfrmBaseForm(parent)
{
    setObjectName(QStringLiteral("frmSimpleListPick_QX"));
    setWindowTitle(caption);
    auto* root = new QVBoxLayout(this);
    ListGrid = new TStringExGrid(this);
    ListGrid->setObjectName(QStringLiteral("ListGrid"));
    ListGrid->SetupGridCols(1, {QStringLiteral("Name")}, {caption}, {200}, {}, {}, {}, {});
    ListGrid->SetOptions({goFixedHorzLine, goHorzLine, goRowSelect});
    // Keeps at least one row below the header: no names still give 2 rows, three names give 4.
    ListGrid->SetRowCount(qMax(2, int(names.size()) + 1));
    for (int i = 0; i < names.size(); ++i)
        ListGrid->SetGridCell(0, i + 1, names[i]);
    root->addWidget(ListGrid, 1);
    ListGrid->OnDblClick = [this](QObject*) { ChooseRow(ListGrid->Row()); };
    ListGrid->OnKeyDown = [this](QObject*, int& key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            key = 0;
            ChooseRow(ListGrid->Row());
        }
    };
    FormCreate();
}

// The header and blank rows are refused and the dialog stays open. Chosen is set before accept, so
// an accepted dialog has a non-empty name.
void TfrmSimpleListPick_QX::ChooseRow(int row)
{
    if (row <= 0 || row >= ListGrid->RowCount() || ListGrid->GetGridCell(0, row).isEmpty())
        return;
    Chosen = ListGrid->GetGridCell(0, row);
    accept();
}
