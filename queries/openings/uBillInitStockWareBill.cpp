/*
 * Records opening quantities and amounts of stocked goods for one company, warehouse and position,
 * one goods to a grid row. The main grid shows the figures, while its link grid holds the goods
 * ID, costing mode and serial text at the same row number; a row without a goods ID counts as
 * empty. PickGoods fills both grids, then ReloadRow fetches the figures. The costing mode divides
 * the work: rows with mode 0 are entered through EnterValues and sent by SaveAll, the others are
 * handled through tbBatchClick and skipped when saving. Changing the warehouse or position saves
 * first and then reloads the rows.
 */
#include "queries/openings/uBillInitStockWareBill.h"

#include "bills/entry/checks/uEditCustomerPriceModify.h"
#include "bills/entry/lines/uQueryWareStockBlock.h"
#include "queries/openings/OpeningCalls.h"
#include "queries/openings/OpeningFrame.h"
#include "queries/openings/OpeningShared.h"
#include "controls/edit/ExEdit.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "core/login/LoginContext.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "core/lookup/RecordLookups.h"
#include "core/lookup/WareLookups.h"
#include "core/util/NumberUtils.h"
#include "masterdata/select/uSelectBasic.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QCloseEvent>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolBar>

#include <cmath>

namespace {

using Entry = TfrmBillInitStockWareBill;

void tellEntryHint(const QString& caption, const QString& text, const QString& icon = QString())
{
    QString answer;
    ShowMessageForm(caption, text, QStringLiteral("myok"), answer, icon);
}

// True only for the confirming button; any other answer counts as no.
bool askEntry(const QString& text)
{
    QString answer;
    ShowMessageForm(QStringLiteral("提示信息"), text, QStringLiteral("myokcancel"), answer);
    return answer == QLatin1String("myok");
}

} // namespace

TfrmBillInitStockWareBill::TfrmBillInitStockWareBill(QWidget* parent) : TfrmBaseBillForm(parent)
{
    setObjectName(QStringLiteral("frmBillInitStockWareBill"));
    setWindowTitle(QStringLiteral("库存商品期初数量录入"));
    lblCaption->setText(QStringLiteral("库存商品期初数量录入"));
    tbWarehouse = AddToolbarItem(tbWarehouse, "tbOpenStock", QStringLiteral("仓库"));
    tbBatch = AddToolbarItem(tbBatch, "tbBatch", QStringLiteral("批次"));
    tbAutoAssign = AddToolbarItem(tbAutoAssign, "tbAutoAssign", QStringLiteral("货位"));
    // The header: warehouse and position only; the bill's own fields stay out of sight.
    ycb::openings::KeepBillFrameOnly(*this, {tbWarehouse, tbBatch, tbAutoAssign, tbSave, tbExit});
    tbSave->setText(QStringLiteral("保存"));
    connect(tbWarehouse, &QAction::triggered, this, &Entry::tbWarehouseClick);
    connect(tbBatch, &QAction::triggered, this, &Entry::tbBatchClick);
    connect(tbAutoAssign, &QAction::triggered, this, &Entry::tbAutoAssignClick);

    QGridLayout* header = NewHeaderGrid();
    lblStock = NewHeaderLabel(this, "lblStock", QStringLiteral("仓库："));
    edtStock = NewHeaderEdit(this, "edtStock", -1, {});
    // The edit shows only a name. The ID that counts is in WarehouseID and changes through
    // PickWarehouse, so typing here would have no effect on it.
    edtStock->setReadOnly(true);
    Label1 = NewHeaderLabel(this, "Label1", QStringLiteral("货位："));
    edtPosition = NewHeaderEdit(this, "edtPosition", -1, {});
    edtPosition->setReadOnly(true);
    // Read once, before the widgets are added: the row count grows with the first addWidget, and
    // asking again would spread the four widgets over several rows.
    const int r = header->rowCount();
    header->addWidget(lblStock, r, 0);
    header->addWidget(edtStock, r, 1);
    header->addWidget(Label1, r, 2);
    header->addWidget(edtPosition, r, 3);

    // Removes the base class connections to this window, so that the menu items run only the
    // handlers below.
    nMenuInsertRow->disconnect(this);
    nMenuDeleteRow->disconnect(this);
    // The new row is added at the end of the grid, not at the cursor.
    connect(nMenuInsertRow, &QAction::triggered, this, [this] { MainGrid->SetRowCount(MainGrid->RowCount() + 1); });
    connect(nMenuDeleteRow, &QAction::triggered, this, [this] {
        // Row 0 is the header and must stay.
        if (MainGrid->Row() > 0)
            MainGrid->DeleteRow(MainGrid->Row());
    });
    setupGrid();
    InitDone = true;
}

TfrmBillInitStockWareBill::~TfrmBillInitStockWareBill()
{
    ycb::openings::RestoreBillRowCount(MainGrid);
}

void TfrmBillInitStockWareBill::setupGrid()
{
    const QStringList captions{QString(), QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("产地"),
                               QStringLiteral("成本算法"), QStringLiteral("期初数量"), QStringLiteral("期初参考数量"), QStringLiteral("金额")};
    std::vector<int> shown(cCount, 1), system(cCount, 0), readOnly(cCount, 0), fixed(cCount, 0);
    // Area and costing method come from the goods record, quantity and amount from the entry
    // dialog or the batches, so none of them is typed in the cell.
    for (int c : {int(cArea), int(cCosting), int(cQuantity), int(cAmount)})
        readOnly[size_t(c)] = 1;
    system[cReferQty] = SysOption(24) ? 0 : 1;
    MainGrid->SetupGridCols(cCount, QStringList(), captions, {}, shown, system, readOnly, fixed);
    MainGrid->SetFixedCols(1);
    MainGrid->SetFixedRows(1);
    for (int c : {int(cCode), int(cName)})
        MainGrid->GridCol(MainGrid->GetColByColIndex(c))->SetControlType(ctButton);
    for (int c : {int(cQuantity), int(cReferQty)})
        MainGrid->GridCol(MainGrid->GetColByColIndex(c))->SetDataTypePro(dpQuantity);
    TGridCol* amount = MainGrid->GridCol(MainGrid->GetColByColIndex(cAmount));
    amount->SetDataTypePro(dpCurrency);
    amount->SetControlType(ctCurrency);
    if (!SysOption(24))
        MainGrid->HideCol(MainGrid->GetColByColIndex(cReferQty));
    // PickGoods clears link columns 0 to 3, so at least four must exist.
    if (TStringExGrid* link = MainGrid->LinkGrid())
        link->SetColCount(std::max(link->ColCount(), 4));
    // The extra row is the header.
    MainGrid->SetRowCount(RowCapacity + 1);

    MainGrid->OnKeyDown = [this](QObject*, int& key, Qt::KeyboardModifiers) { gridKey(key); };
    const auto pick = [this](QObject*) {
        const int row = MainGrid->Row(), col = MainGrid->GetCurColIndex();
        // Passing no text makes the picker open without a search; Enter in gridKey passes the
        // cell's text instead.
        if (col == cCode || col == cName)
            PickGoods(row, col, QString());
        else if (col >= cQuantity && col <= cAmount)
            EnterValues(row, col);
    };
    MainGrid->OnDblClick = pick;
    MainGrid->OnButtonClick = pick;
    MainGrid->OnSelectCell = [this](QObject*, int col, int row, bool&) {
        const int oldRow = MainGrid->Row(), oldCol = MainGrid->GetCurColIndex();
        // Text typed over a code or name without a completed pick is put back, because the goods
        // ID in the link grid still belongs to the old text. If the cell held A01 and A99 was
        // typed, moving away shows A01 again. The row and column test keeps the remembered text
        // from landing in another cell.
        if ((oldCol == cCode || oldCol == cName) && oldRow == m_textRow && oldCol == m_textCol)
            MainGrid->SetGridCell(oldCol, oldRow, m_cellText);
        // The col given here is a grid position, not a column index, so each index is translated
        // before comparing.
        for (int c : {int(cCode), int(cName)})
            if (MainGrid->GetColByColIndex(c) == col)
                rememberCell(row, c, MainGrid->GetGridCell(c, row));
    };
}

// Holds the last valid text of one code or name cell. PickGoods must call it after each pick, or
// leaving the cell would bring back the text from before.
void TfrmBillInitStockWareBill::rememberCell(int row, int col, const QString& text)
{
    m_textRow = row;
    m_textCol = col;
    m_cellText = text;
}

// A grid without a link grid reads as empty text, which callers treat as a row without goods.
QString TfrmBillInitStockWareBill::LinkCell(int col, int row) const
{
    TStringExGrid* link = MainGrid->LinkGrid();
    return link ? link->Cells(col, row) : QString();
}

void TfrmBillInitStockWareBill::gridKey(int& key)
{
    // Escape goes through close, so the question about unsaved data still appears.
    if (key == Qt::Key_Escape) {
        key = 0;
        close();
        return;
    }
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return;
    key = 0;
    const int row = MainGrid->Row(), col = MainGrid->GetCurColIndex();
    if (col == cCode || col == cName) {
        // PickGoods moves the cursor to the quantity itself after a pick; when it is cancelled the
        // cursor stays where it is.
        PickGoods(row, col, MainGrid->GetGridCell(col, row).trimmed());
        return;
    }
    if (col >= cQuantity && col <= cAmount)
        EnterValues(row, col);
    // col was read before EnterValues ran, so the step counts from the cell where Enter was
    // pressed, even though that call may have selected another column.
    if (col < cAmount) {
        MainGrid->SetColByColIndex(col + 1);
        return;
    }
    if (row == MainGrid->RowCount() - 1)
        MainGrid->SetRowCount(MainGrid->RowCount() + 1);
    else
        MainGrid->SetRow(row + 1);
    MainGrid->SetColByColIndex(cCode);
}

// A cancelled pick returns false and leaves the current warehouse in place.
bool TfrmBillInitStockWareBill::PickWarehouse()
{
    ycb::TBaseArray picks;
    if (!SelectBasic(QLatin1Char('K'), QLatin1Char('0'), QString(), QString(), QString(), 0, 8, picks) || picks.isEmpty())
        return false;
    WarehouseID = picks[0].SelfID.trimmed();
    edtStock->setText(picks[0].LongName);
    return true;
}

void TfrmBillInitStockWareBill::PickGoods(int row, int col, const QString& text)
{
    if (row <= 0)
        return;
    // Mode 0 opens the picker without a search; 1 searches by the typed code and 2 by the typed
    // name.
    const QChar mode = text.isEmpty() ? QLatin1Char('0') : (col == cCode ? QLatin1Char('1') : QLatin1Char('2'));
    ycb::TBaseArray picks;
    if (!SelectBasic(QLatin1Char('P'), mode, text, QString(), WarehouseID, 0, 0, picks, 0, QString(), QString(), QString(), CompanyID)
        || picks.isEmpty())
        return;
    const ycb::TBaseRecord& g = picks[0];
    TStringExGrid* link = MainGrid->LinkGrid();
    link->SetCells(lGoods, row, g.SelfID.trimmed());
    link->SetCells(lCosting, row, QString::number(g.CostingMode));
    m_duplicate = false;
    // A goods already in the grid: its row takes the focus, the new one empties.
    for (int r = 1; r < MainGrid->RowCount(); ++r) {
        // Goods count as the same when both code and name match. The row being filled is skipped,
        // so picking its own goods again is not a duplicate.
        if (r == row || MainGrid->GetGridCell(cCode, r) != g.CodeName || MainGrid->GetGridCell(cName, r) != g.LongName)
            continue;
        for (int c = 0; c < cCount; ++c)
            MainGrid->SetGridCell(c, row, QString());
        // The link cells have to be emptied too: the goods ID was written above, and if it stayed
        // SaveAll would send the goods twice.
        for (int c = 0; c < 4; ++c)
            link->SetCells(c, row, QString());
        // Tells ReloadRow that the figures of the row found may be typed but not yet saved.
        m_duplicate = true;
        m_lastPickRow = r;
        // Must come before SetRow. Moving away from the cell restores the remembered text, and
        // this makes that text empty, like the cleared row.
        rememberCell(row, col, QString());
        MainGrid->SetRow(r);
        MainGrid->SetColByColIndex(cQuantity);
        ReloadRow(r);
        return;
    }
    MainGrid->SetGridCell(cRowNo, row, QString::number(row));
    MainGrid->SetGridCell(cCode, row, g.CodeName);
    MainGrid->SetGridCell(cName, row, g.LongName);
    MainGrid->SetGridCell(cArea, row, g.ProducingArea);
    MainGrid->SetGridCell(cCosting, row, GetCostingMethodName(g.CostingMode));
    m_lastPickRow = row;
    // The picked text becomes the valid one, so that leaving the cell does not undo the pick.
    rememberCell(row, col, col == cCode ? g.CodeName : g.LongName);
    MainGrid->SetColByColIndex(cQuantity);
    ReloadRow(row);
}

void TfrmBillInitStockWareBill::ReloadRow(int row)
{
    const QString goods = LinkCell(lGoods, row);
    if (goods.isEmpty())
        return;
    // When a pick lands on goods already in the grid, a row with costing mode 0 keeps the figures
    // on screen, since fetching would overwrite unsaved entry. Rows with another mode are fetched
    // again, as their figures come from batches.
    if (LinkCell(lCosting, row).toInt() == 0 && m_duplicate)
        return;
    const ycb::openings::TOpeningFigures f = ycb::openings::GetOpeningBalance(
        CompanyID, ycb::SystemAccountID(QStringLiteral("ACCOUNT_STOCK_GOODS_ID")), goods, QString(), WarehouseID, PositionID);
    MainGrid->SetGridCell(cQuantity, row, RoundByKindText(dkQuantity, f.Quantity));
    MainGrid->SetGridCell(cReferQty, row, RoundByKindText(dkQuantity, f.ReferQuantity));
    MainGrid->SetGridCell(cAmount, row, RoundByKindText(dkAmount, f.Amount));
}

void TfrmBillInitStockWareBill::EnterValues(int row, int col)
{
    const QString goods = LinkCell(lGoods, row);
    if (goods.isEmpty())
        return;
    // For other costing modes the quantity and amount are the result of batches, so both columns
    // lead to the batch choice and the reference quantity does nothing.
    if (LinkCell(lCosting, row).toInt() != 0) {
        if (col == cQuantity || col == cAmount) {
            tbBatchClick();
        }
        return;
    }
    MainGrid->SetColByColIndex(cAmount);
    double qty = ParseFloat(MainGrid->GetGridCell(cQuantity, row)), refer = ParseFloat(MainGrid->GetGridCell(cReferQty, row));
    double amount = ParseFloat(MainGrid->GetGridCell(cAmount, row));
    // The price is not stored in the grid and is derived each time: a quantity of 10 with an
    // amount of 250 gives 25. A zero quantity gives 0 and avoids the division.
    double price = qty != 0 ? amount / qty : 0.0, unused = 0;
    const bool strict = ycb::IsStrictSerialWare(goods);
    QString serials = LinkCell(lSerials, row);
    // Serial numbers are loaded only while the row has none, so numbers entered earlier and not
    // yet saved are kept.
    if (serials.isEmpty())
        ycb::LoadStockSerialNos(QStringLiteral("StockWare"), 0, WarehouseID, goods, QString(), 0, CompanyID, 0, serials);
    std::shared_ptr<ycb::bills::ColorSizeMatrix> cells;
    // If the dialog is not confirmed, neither grid changes and Saved keeps its value.
    if (!EditOpeningBalance(QLatin1Char('P'), goods, WarehouseID, qty, refer, unused, amount, price, strict, serials, cells))
        return;
    MainGrid->LinkGrid()->SetCells(lSerials, row, serials);
    // Marks the window as changed, so that closeEvent asks before leaving.
    Saved = false;
    MainGrid->SetGridCell(cQuantity, row, RoundByKindText(dkQuantity, qty));
    MainGrid->SetGridCell(cReferQty, row, RoundByKindText(dkQuantity, refer));
    MainGrid->SetGridCell(cAmount, row, RoundByKindText(dkAmount, amount));
}

// Works on the grid's current row. Goods with costing mode 0 have no batch to choose and get a
// hint instead.
void TfrmBillInitStockWareBill::tbBatchClick()
{
    const int row = MainGrid->Row();
    const QString goods = LinkCell(lGoods, row);
    if (goods.isEmpty())
        return;
    const int costing = LinkCell(lCosting, row).toInt();
    if (costing == 0)
        return tellEntryHint(QStringLiteral("提示"), QStringLiteral("成本算法为加权平均法的商品不能选择批次！"));
    TStockBlockRecord block;
    SelectWareStockBlock(goods, WarehouseID, PositionID, QString(), costing, QLatin1Char('W'), QLatin1Char('I'), CompanyID, block);
    m_duplicate = false;
    // The returned block is not used here; the row simply shows the balance as it stands after the
    // batch window.
    ReloadRow(row);
}

// Checks and sends row by row, so when row 3 is refused, rows 1 and 2 have already been sent.
// Returns false at the first refusal, after a message.
bool TfrmBillInitStockWareBill::SaveAll()
{
    const QString fail = QStringLiteral("提示信息");
    // The window keeps the company it was opened for; if the login has since moved to another one,
    // nothing is saved.
    if (CompanyID != GetCompanyID()) {
        ycb::openings::TellOtherCompany();
        return false;
    }
    TStringExGrid* link = MainGrid->LinkGrid();
    for (int row = 1; row < MainGrid->RowCount(); ++row) {
        const QString goods = LinkCell(lGoods, row);
        if (goods.isEmpty()) {
            // Without a goods ID the visible text belongs to nothing, so it is wiped and not
            // reported.
            MainGrid->ClearRow(row);
            continue;
        }
        if (LinkCell(lCosting, row).toInt() != 0)
            continue;
        const double qty = ParseFloat(MainGrid->GetGridCell(cQuantity, row));
        const double refer = ParseFloat(MainGrid->GetGridCell(cReferQty, row));
        const double amount = ParseFloat(MainGrid->GetGridCell(cAmount, row));
        // Quantity and amount must be both positive or both zero, with 0.00001 as the tolerance.
        // 10 with 250 passes and so does 0 with 0; 10 with 0 is neither and is refused, as is -5
        // with -50.
        const bool bothSet = qty > 0.00001 && amount > 0.00001;
        const bool bothZero = std::abs(qty) < 0.00001 && std::abs(amount) < 0.00001;
        if (!bothSet && !bothZero) {
            tellEntryHint(fail, QStringLiteral("数量或金额不合法，不允许只有一个为零！"));
            return false;
        }
        ycb::openings::TOpeningBalance b;
        b.CompanyID = CompanyID;
        b.AccountID = ycb::SystemAccountID(QStringLiteral("ACCOUNT_STOCK_GOODS_ID"));
        b.WareID = goods;
        b.StockID = WarehouseID;
        b.PositionID = PositionID;
        b.Quantity = qty, b.ReferQuantity = refer, b.Amount = amount, b.Price = qty != 0 ? amount / qty : 0.0;
        // Takes the serial text left in the link grid by EnterValues; it is empty if that dialog
        // was never confirmed for the row.
        b.SerialText = link->Cells(lSerials, row);
        switch (ycb::openings::SaveOpeningBalance(b)) {
        case -1: tellEntryHint(fail, QStringLiteral("库存数量不够！")); return false;
        case -2: tellEntryHint(fail, QStringLiteral("failure！")); return false;
        case -3: tellEntryHint(fail, QStringLiteral("数量为零！")); return false;
        case -130: tellEntryHint(QStringLiteral("错误"), QStringLiteral("此种商品不可以使用参考数量功能！"), QStringLiteral("stop")); return false;
        default: Saved = true; break;
        }
    }
    return true;
}

// The window stays open after saving and is emptied for the next goods. On failure the grid is
// left as it is, so the entry can be corrected.
void TfrmBillInitStockWareBill::tbSaveClick()
{
    if (!SaveAll()) {
        tellEntryHint(QStringLiteral("提示"), QStringLiteral("保存失败，请检查录入数据是否正确！"));
        return;
    }
    TStringExGrid* link = MainGrid->LinkGrid();
    for (int row = 1; row < MainGrid->RowCount(); ++row) {
        MainGrid->ClearRow(row);
        // The goods IDs must go as well, or the blank-looking rows would still count as filled and
        // be saved again.
        for (int c = 0; c < link->ColCount(); ++c)
            link->SetCells(c, row, QString());
    }
    tellEntryHint(QStringLiteral("提示"), QStringLiteral("保存成功，请继续录入数据！"));
}

void TfrmBillInitStockWareBill::tbWarehouseClick()
{
    if (!askEntry(QStringLiteral("请确认您要选择仓库吗?")))
        return;
    // Saving has to come before the choice: SaveAll stamps WarehouseID on each row, and after a
    // change the figures of the old warehouse would be stored under the new one.
    if (!SaveAll()) {
        tellEntryHint(QStringLiteral("提示"), QStringLiteral("数据保存失败！"));
        return;
    }
    if (!PickWarehouse())
        return;
    // Without this reset ReloadRow could skip the rows with costing mode 0 and leave the figures
    // of the former warehouse on screen.
    m_duplicate = false;
    for (int row = 1; row < MainGrid->RowCount(); ++row)
        ReloadRow(row);
    MainGrid->SetRow(1);
}

// Follows the same order as the warehouse change: ask, save under the old position, pick, then
// reload. The positions offered are those of the current warehouse.
void TfrmBillInitStockWareBill::tbAutoAssignClick()
{
    if (!askEntry(QStringLiteral("请确认您要选择货位吗?")))
        return;
    if (!SaveAll()) {
        tellEntryHint(QStringLiteral("提示"), QStringLiteral("数据保存失败！"));
        return;
    }
    ycb::TBaseArray picks;
    if (!SelectBasic(QLatin1Char('O'), QLatin1Char('0'), QString(), QString(), WarehouseID, 0, 272, picks) || picks.isEmpty())
        return;
    PositionID = picks[0].SelfID.trimmed();
    // The record 00000 is held as an empty PositionID, and that empty value is what later balance
    // queries and saves receive.
    if (PositionID == QLatin1String("00000"))
        PositionID.clear();
    edtPosition->setText(picks[0].LongName);
    m_duplicate = false;
    for (int row = 1; row < MainGrid->RowCount(); ++row)
        ReloadRow(row);
    MainGrid->SetRow(1);
}

void TfrmBillInitStockWareBill::closeEvent(QCloseEvent* event)
{
    const auto mayClose = [this] {
        if (Saved)
            return true;
        QString answer;
        ShowMessageForm(QStringLiteral("提示"), QStringLiteral("你修改了数据，还未保存，是否保存后退出！"), QStringLiteral("myyesno"), answer,
                        QStringLiteral("information"));
        // Declining closes without saving; agreeing closes only if SaveAll succeeds, so refused
        // data keeps the window open.
        return answer != QLatin1String("myok") || SaveAll();
    };
    if (ycb::openings::AllowClose(event, mayClose, m_closing, OnClosed))
        TfrmBaseBillForm::closeEvent(event);
}

// A warehouse must be chosen before the window is shown, because fetching and saving both depend
// on WarehouseID. If the choice is cancelled, the window is deleted and null returned.
TfrmBillInitStockWareBill* OpenOpeningStockEntry(QChar mode, const QString& companyId, std::function<void()> onClosed)
{
    auto* w = new TfrmBillInitStockWareBill;
    w->Mode = mode;
    w->CompanyID = companyId;
    w->OnClosed = std::move(onClosed);
    QCoreApplication::processEvents();
    if (!w->PickWarehouse()) {
        // Emptied first, so that the caller is not told of the closing of a window that never
        // opened.
        w->OnClosed = nullptr;
        delete w;
        return nullptr;
    }
    w->ShowForm();
    return w;
}
