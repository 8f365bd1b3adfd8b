// The units-and-prices grid of the goods dialog: row 1 the base unit, rows 2-4 the auxiliary
// units; cells are addressed by design column, the link grid keeps each row's unit SelfID
// (column 1), row number (2), the purchase prices as loaded (3, 4) and the unit as loaded (5).
#include "forms/MessageForm.h"
#include "core/login/SysParams.h"
#include "core/lookup/RecordLookups.h"
#include "core/util/NumberUtils.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "masterdata/MasterCalls.h"
#include "masterdata/RecordEdit.h"
#include "masterdata/goods/GoodsCalls.h"
#include "masterdata/goods/GoodsEditForm.h"
#include "masterdata/goods/PriceSettings.h"

#include <QCheckBox>

using namespace masterdata::goods;

namespace {

// The bound matches kRoles entry for entry: WriteUnitRoles indexes that array by row, so raising
// one without the other would read past its end.
constexpr int kUnitRows = 5;     // header, base unit, three auxiliary units
constexpr int kServiceRows = 100; // service goods take up to 98 auxiliary units

const char* const kRoles[] = {"单位类型", "基本单位", "辅助单位一", "辅助单位二", "辅助单位三"};

void tell(const QString& caption, const QString& text)
{
    QString answer;
    ShowMessageForm(caption, text, QStringLiteral("myok"), answer);
}

} // namespace

// Translates a design column into its present position in the grid. Both numberings are in use
// here: the uc constants are design columns, while Col(), GridCol(), FocusCell and the column
// passed to the select handler are positions.
int TfrmBasicInfoWare::UnitPos(int column) const
{
    return WarePriceGrid->GetColByColIndex(column);
}

QString TfrmBasicInfoWare::UnitCell(int column, int row) const
{
    return WarePriceGrid->GetGridCell(column, row);
}

void TfrmBasicInfoWare::SetUnitCell(int column, int row, const QString& text)
{
    WarePriceGrid->SetGridCell(column, row, text);
}

// The link grid is addressed by its own plain column numbers, without the design-column
// translation UnitCell goes through.
QString TfrmBasicInfoWare::UnitLink(int column, int row) const
{
    return WarePriceGrid->LinkGrid()->GetCells(column, row);
}

void TfrmBasicInfoWare::SetUnitLink(int column, int row, const QString& text)
{
    WarePriceGrid->LinkGrid()->SetCells(column, row, text);
}

// Builds the grid in a fixed order: link grid and sizes first, then captions and design numbers,
// then per-column settings, and last the saved layout and the handlers.
void TfrmBasicInfoWare::SetupUnitGrid()
{
    TStringExGrid* g = WarePriceGrid;
    g->SetCreateLinkGrid(true);
    g->SetColCount(ucCount);
    g->SetRowCount(kUnitRows);
    g->SetFixedCols(1);
    g->SetFixedRows(1);
    // Columns 1 to 5 carry data, so six are needed counting the unused column 0.
    g->LinkGrid()->SetColCount(6);
    const QStringList captions{QString::fromUtf8(kRoles[0]), QStringLiteral("单位"), QStringLiteral("单据默认"),
                               QStringLiteral("换算率"), QStringLiteral("零售价"), QStringLiteral("批发价"),
                               QStringLiteral("售价2"), QStringLiteral("售价3"), QStringLiteral("售价4"),
                               QStringLiteral("售价5"), QStringLiteral("含税售价"), QStringLiteral("最近进价"),
                               QStringLiteral("进价1"), QStringLiteral("进价2"), QStringLiteral("含税进价"),
                               QStringLiteral("最近售价"), QStringLiteral("　　条码　　"), QStringLiteral("进价限额"),
                               QStringLiteral("最低售价"), QStringLiteral("标准进价"), QStringLiteral("会员价1"),
                               QStringLiteral("会员价2"), QStringLiteral("会员价3"), QStringLiteral("会员价4"),
                               QStringLiteral("市场价"), QStringLiteral("自营配送价"), QStringLiteral("加盟配送价"),
                               QStringLiteral("OSS图片")};
    std::vector<int> readOnly(ucCount, 0);
    readOnly[ucLastSale] = 1;
    g->SetupGridCols(ucCount, QStringList(), captions, {}, {}, {}, readOnly, {});
    g->GridCol(0)->SetCaption(captions[0]);
    // Must run before anything that addresses cells by design column, such as UnitPos, UnitCell
    // and SetUnitCell below; afterwards a column keeps this number wherever it stands.
    for (int c = 0; c < ucCount; ++c)
        g->GridCol(c)->ColIndex = c;
    WriteUnitRoles();
    // Link column 2 holds the row number counted from 0, so the base unit in row 1 gets 0 and the
    // first auxiliary unit in row 2 gets 1. DeleteUnitRow keeps the same numbering.
    SetUnitLink(2, 1, QStringLiteral("0"));
    // The base unit is the measure for the other rows, so its rate is fixed at 1; UnitCellLeft
    // restores it if it was edited.
    SetUnitCell(ucRate, 1, QStringLiteral("1"));
    g->GridCol(ucUnit)->SetControlType(ctButton);
    g->GridCol(ucRate)->SetDataTypePro(dpDecimal);
    g->GridCol(ucOssPic)->SetControlType(ctButton);
    g->GridCol(ucBillDefault)->SetControlType(ctCombo);
    g->GridCol(ucBillDefault)->ComboItems = QStringList{QStringLiteral("　"), QStringLiteral("全部"), QStringLiteral("销售"),
                                                        QStringLiteral("采购"), QStringLiteral("盘点")};
    // The barcode column lies among the price columns but holds text, so it must not get the price
    // data type.
    for (int c = ucPrep1; c <= ucAllot; ++c)
        if (c != ucBarCode)
            g->GridCol(c)->SetDataTypePro(dpPrice);
    // Without the extended prices their columns are system columns a saved layout cannot show.
    if (!SysOption(50))
        for (int c : {8, 9, 10, 12, 13, 14}) {
            g->GridCol(UnitPos(c))->IsSystemID = true;
            g->HideCol(UnitPos(c));
        }
    g->LoadColCustom(QString());
    g->HideEditor();

    // The select handler receives the grid position and translates it itself, whereas the edit
    // handler below passes on the design column.
    g->OnSelectCell = [this](QObject*, int col, int row, bool& canSelect) { UnitGridSelectCell(col, row, canSelect); };
    g->OnSetEditText = [this](QObject*, int col, int row, const QString& value) {
        const TGridCol* c = WarePriceGrid->GridCol(col);
        UnitGridSetEditText(c ? c->ColIndex : col, row, value);
    };
    g->OnKeyDown = [this](QObject*, int& key, Qt::KeyboardModifiers) { UnitGridKeyDown(key); };
    g->OnButtonClick = [this](QObject*) { UnitGridButtonClick(false); };
    g->OnDblClick = [this](QObject*) { UnitGridButtonClick(false); };
    g->installEventFilter(this);
}

// Role captions belong to the row position, not to the unit in it. The loop stops at the shorter
// of kRoles and the grid, so in a 100-row service grid the rows from 5 on get no caption here.
void TfrmBasicInfoWare::WriteUnitRoles()
{
    for (int r = 1; r < kUnitRows && r < WarePriceGrid->RowCount(); ++r)
        WarePriceGrid->SetCells(0, r, QString::fromUtf8(kRoles[r]));
}

bool TfrmBasicInfoWare::UnitUsed(int row) const
{
    // Only a stored record can have bills; in the other modes SelfID names a class or a sibling.
    return Operation == 'M' && ycb::IsWareUnitUsed(SelfID, UnitLink(1, row));
}

// Runs before the selection moves: col and row are the target, g->Col() and g->Row() still the
// cell being left. It first sets up the target column, then has UnitCellLeft check the old cell,
// which may refuse the move through canSelect.
void TfrmBasicInfoWare::UnitGridSelectCell(int col, int row, bool& canSelect)
{
    TStringExGrid* g = WarePriceGrid;
    WarePriceGrid->Tag = 1;
    if (col == g->Col() && row == g->Row())
        return;
    // Must be cleared before UnitCellLeft: for an empty unit name the lookup leaves this field
    // alone, and the empty value is what then removes the row's unit link.
    m_foundUnitId.clear();
    const int target = g->GridCol(col)->ColIndex;
    // EditReadOnly belongs to the whole column, so it has to be worked out again for the row about
    // to be entered; otherwise the state of the previous row would carry over.
    if (target == ucRate)
        g->GridCol(col)->EditReadOnly = row == 1;
    if (target == ucBarCode)
        g->GridCol(col)->EditReadOnly = row == 1;
    if ((target == ucUnit || target == ucRate) && row > 0 && Operation == 'M')
        g->GridCol(col)->EditReadOnly = UnitUsed(row);
    // Service goods skip the leaving checks, so moving off a cell neither looks up the unit nor
    // recalculates prices from the rate.
    if (cbxIsServiceWare->isChecked())
        return;
    if (g->Row() > 0 && g->Col() >= 0 && g->Col() < g->ColCount())
        UnitCellLeft(g->GridCol(g->Col())->ColIndex, g->Row(), canSelect);
}

void TfrmBasicInfoWare::UnitCellLeft(int column, int row, bool& canSelect)
{
    switch (column) {
    case ucUnit: {
        // A result of 0 means the name is unknown and was not created, so the cursor stays.
        // Results 1 and 2 both go on to store the link, which is empty for an empty name.
        const int r = LookupOrCreateUnit(UnitCell(ucUnit, row).trimmed());
        if (r == 0) {
            canSelect = false;
            return;
        }
        SetUnitLink(1, row, m_foundUnitId);
        // The link is already written at this point; IsDuplicateUnit skips the row itself, so it
        // cannot match its own new value.
        if (IsDuplicateUnit(row, m_foundUnitId))
            canSelect = false;
        return;
    }
    case ucRate: {
        if (row == 1) {
            SetUnitCell(ucRate, 1, QStringLiteral("1"));
            return;
        }
        // Recalculates this row's rate-dependent prices from the base unit's prices in row 1,
        // replacing what was typed in those cells. It happens on each leaving of the rate cell,
        // changed or not.
        const double rate = ParseFloat(UnitCell(ucRate, row));
        for (int c = ucRetail; c <= ucAllot; ++c) {
            // Purchase columns the user may not see are left out, so their values do not change
            // unnoticed.
            if (!followsRate(c) || (!m_purchaseVisible && (c == ucInto || c == ucStandard)))
                continue;
            SetUnitCell(c, row, plainDecimalText(unitPrice(rate, ParseFloat(UnitCell(c, 1)))));
        }
        return;
    }
    case ucRetail:
        // Leaving the retail price overwrites the market price of the same row, so a different
        // market price has to be entered afterwards.
        SetUnitCell(ucMarket, row, UnitCell(ucRetail, row));
        return;
    default:
        return;
    }
}

void TfrmBasicInfoWare::UnitGridSetEditText(int column, int row, const QString& value)
{
    WarePriceGrid->Tag = 1;
    if (column == ucBillDefault) {
        if (row == 1) {
            // The combo's blank choice is a full-width space, which counts as no selection and
            // raises no message.
            if (!value.trimmed().isEmpty() && value != QStringLiteral("　")) {
                tell(QStringLiteral("提示"), QStringLiteral("所有单据都默认为基本单位，无需选择单据默认!"));
                SetUnitCell(ucBillDefault, 1, QString());
            }
            return;
        }
        // The lists count from 0 while rows count from 1, so row r is entry r - 1. With five grid
        // rows there are four codes; editing row 3 passes index 2, and entries 1 and 3 stand for
        // rows 2 and 4. The base unit takes part as 0.
        QList<int> codes;
        for (int r = 1; r < WarePriceGrid->RowCount(); ++r)
            codes << (r == 1 ? 0 : billDefaultCode(UnitCell(ucBillDefault, r)));
        const QList<int> resolved = resolveBillDefaults(codes, row - 1, billDefaultCode(value));
        // Rows whose default had to give way to the new choice are blanked. The edited row is left
        // out because its text is the user's own entry.
        for (int r = 2; r < WarePriceGrid->RowCount(); ++r)
            if (r != row && resolved.value(r - 1) != codes.value(r - 1))
                SetUnitCell(ucBillDefault, r, QString());
        return;
    }
    if (column == ucOssPic && row == 1 && !value.isEmpty()) {
        tell(QStringLiteral("提示"), QStringLiteral("基本单位使用商品表OSS图片,不能录入!"));
        SetUnitCell(ucOssPic, 1, QString());
    }
}

void TfrmBasicInfoWare::UnitGridKeyDown(int& key)
{
    TStringExGrid* g = WarePriceGrid;
    // In a read-only column the key is left untouched, so Insert and Delete do not add or remove
    // rows from there either.
    if (g->Col() < 0 || g->Col() >= g->ColCount() || g->GridCol(g->Col())->EditReadOnly)
        return;
    const int column = g->GridCol(g->Col())->ColIndex;
    switch (key) {
    case Qt::Key_Insert:
        AddUnitRow();
        key = 0;
        return;
    case Qt::Key_Delete:
        DeleteUnitRow(g->Row());
        key = 0;
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        key = 0;
        if (column == ucUnit) {
            // A known name (2) opens the picker, an empty or newly created one (1) moves on, and a
            // refused one (0) keeps the cursor in place. The link is not written here but in
            // UnitCellLeft or by the picker.
            const int r = LookupOrCreateUnit(UnitCell(ucUnit, g->Row()).trimmed());
            if (r == 2)
                UnitGridButtonClick(true);
            else if (r == 1)
                MoveToNextPriceCell();
            return;
        }
        MoveToNextPriceCell();
        return;
    default:
        return;
    }
}

void TfrmBasicInfoWare::UnitGridButtonClick(bool fromKeyboard)
{
    TStringExGrid* g = WarePriceGrid;
    if (g->ReadOnly() || g->Row() < 1)
        return;
    const int row = g->Row();
    const int column = g->GridCol(g->Col())->ColIndex;
    const QString usedText = QStringLiteral("该商品的此行辅助单位已在单据中使用，不能修改!");
    if (g->GridCol(g->Col())->EditReadOnly && !UnitLink(1, row).isEmpty()) {
        tell(QStringLiteral("提示"), usedText);
        return;
    }
    if (column == ucUnit) {
        if (UnitUsed(row)) {
            tell(QStringLiteral("警告！"), usedText);
            return;
        }
        QString id, name;
        if (!SelectBasicRecord('3', fromKeyboard ? '2' : '0', UnitCell(ucUnit, row), 0, id, name) || id.isEmpty())
            return;
        // Checked before anything is written, so a duplicate choice leaves the row's old unit and
        // link intact.
        if (IsDuplicateUnit(row, id))
            return;
        // Link and name must change together: the name is what the user sees, the SelfID is what
        // the duplicate and usage checks compare.
        SetUnitLink(1, row, id);
        SetUnitCell(ucUnit, row, name);
        MoveToNextPriceCell();
        return;
    }
    if (column == ucOssPic) {
        if (row == 1)
            tell(QStringLiteral("提示"), QStringLiteral("基本单位OSS图不能上传，它就是上面的商品图形!"));
        else if (!SysOption(180))
            tell(QStringLiteral("提示"), QStringLiteral("须系统配置中勾选显示商品阿里OSS云存储图片！"));
    }
}

// Moves to the next visible column of the row, skipping hidden ones by their zero width, and from
// the last one to the unit cell of the next row. On the last row the cursor stays.
void TfrmBasicInfoWare::MoveToNextPriceCell()
{
    TStringExGrid* g = WarePriceGrid;
    for (int c = g->Col() + 1; c < g->ColCount(); ++c)
        if (g->GetColWidths(c) > 0) {
            g->FocusCell(c, g->Row(), true);
            return;
        }
    if (g->Row() + 1 < g->RowCount())
        g->FocusCell(UnitPos(ucUnit), g->Row() + 1, true);
}

// Fills two parallel lists, so a name's index also finds its SelfID. A result of -2 empties them,
// any other failure keeps the previous content, and a missing field leaves them empty.
void TfrmBasicInfoWare::LoadUnitList()
{
    TClientDataSet ds;
    const int r = PrepareBasicSQL(ds, QStringLiteral("Select * From AAAAAFN Where NodeSum = 0 AND Deleted = 0"));
    if (r == -2) {
        m_unitNames.clear();
        m_unitIds.clear();
        return;
    }
    if (r != 0)
        return;
    m_unitNames.clear();
    m_unitIds.clear();
    TField* name = ds.FindField(QStringLiteral("LongName"));
    TField* id = ds.FindField(QStringLiteral("SelfID"));
    if (!name || !id)
        return;
    for (ds.First(); !ds.Eof(); ds.Next()) {
        m_unitNames << name->AsString();
        m_unitIds << id->AsString();
    }
}

// Returns 2 for an existing unit, 1 for an empty name or a unit just created, and 0 when the user
// declines or creation fails. m_foundUnitId is set only when a unit was found or created, so
// callers relying on it must clear it beforehand.
int TfrmBasicInfoWare::LookupOrCreateUnit(const QString& name)
{
    // Reloaded on each call, so units added since the last lookup are found and not offered for
    // creation again.
    LoadUnitList();
    const int at = m_unitNames.indexOf(name);
    if (!name.isEmpty() && at >= 0) {
        m_foundUnitId = m_unitIds.value(at);
        return 2;
    }
    if (name.isEmpty())
        return 1;
    QString answer;
    ShowMessageForm(QStringLiteral("没有找到相应的单位，是否录入？"),
                    QStringLiteral("是：保存此单位，继续录入。\r否：不保存此单位重新输入"), QStringLiteral("myyesno"),
                    answer, QStringLiteral("Question"));
    if (answer != QLatin1String("myok"))
        return 0;
    QString newId;
    if (SrvCreateMeasureUnit(name, newId) < 0)
        return 0;
    m_foundUnitId = newId;
    LoadUnitList();
    return 1;
}

bool TfrmBasicInfoWare::IsDuplicateUnit(int row, const QString& unitId)
{
    // Rows without a unit all have an empty link; without this test two blank rows would count as
    // duplicates.
    if (unitId.isEmpty())
        return false;
    for (int r = 1; r < WarePriceGrid->RowCount(); ++r)
        if (r != row && UnitLink(1, r) == unitId) {
            tell(QStringLiteral("警告！"), QStringLiteral("同一商品不能选择相同的单位!"));
            return true;
        }
    return false;
}

bool TfrmBasicInfoWare::AddUnitRow()
{
    TStringExGrid* g = WarePriceGrid;
    if (g->RowCount() == kUnitRows) {
        tell(QStringLiteral("警告！"), QStringLiteral("一个商品辅助单位不能超过3个!"));
        return false;
    }
    g->SetRowCount(g->RowCount() + 1);
    g->Tag = 1;
    g->FocusCell(UnitPos(ucUnit), g->RowCount() - 1, true);
    g->SetCells(0, g->RowCount() - 1, QStringLiteral("辅助单位"));
    return true;
}

// Closes the gap by moving the following rows up and blanking the last one; the row count stays
// the same. Deleting row 2 of five copies row 3 to 2 and row 4 to 3, then clears row 4. The base
// unit cannot be deleted.
void TfrmBasicInfoWare::DeleteUnitRow(int row)
{
    TStringExGrid* g = WarePriceGrid;
    TStringExGrid* link = g->LinkGrid();
    if (row <= 1 || row >= g->RowCount())
        return;
    if (UnitUsed(row)) {
        tell(QStringLiteral("警告！"), QStringLiteral("该商品的此辅助单位已在单据中使用，不能删除!"));
        return;
    }
    g->Tag = 1;
    const int last = g->RowCount() - 1;
    for (int r = row; r < last; ++r) {
        // Column 0 is left out because the role captions stay with their positions.
        for (int c = 1; c < g->ColCount(); ++c)
            g->SetCells(c, r, g->GetCells(c, r + 1));
        // The link rows must move along with the visible ones, or a unit name would end up beside
        // another unit's SelfID and loaded prices.
        for (int c = 1; c < link->ColCount(); ++c)
            link->SetCells(c, r, link->GetCells(c, r + 1));
        // The copy brought along the number of the row below, so it is set again: the unit now in
        // row 2 gets 1, not 2.
        link->SetCells(2, r, QString::number(r - 1));
    }
    for (int c = 1; c < g->ColCount(); ++c)
        g->SetCells(c, last, QString());
    for (int c = 1; c < link->ColCount(); ++c)
        link->SetCells(c, last, QString());
    WriteUnitRoles();
}

void TfrmBasicInfoWare::ServiceWareClick()
{
    WarePriceGrid->SetRowCount(cbxIsServiceWare->isChecked() ? kServiceRows : kUnitRows);
    // Changing the row count can bring back rows without captions, so the roles are written again.
    WriteUnitRoles();
}
