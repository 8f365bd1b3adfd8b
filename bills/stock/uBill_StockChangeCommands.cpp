// Commands beside entry in the stock adjustment window: printing (with the save that options 46
// and 48 ask for first), the source bills a type imports, the unit of a row, and the header
// labels that open the record behind a header value.
#include "bills/stock/uBill_StockChange.h"

#include "bills/entry/lines/uSelectPrePrice.h"
#include "bills/framework/BillPrintSets.h"
#include "bills/framework/BillPrintData.h"
#include "bills/framework/BillWareLookup.h"
#include "controls/edit/ExEdit.h"
#include "controls/grid/StringExGrid.h"
#include "controls/print/PrintMenu.h"
#include "forms/MessageForm.h"
#include "forms/gridutil/PrintDataSets.h"
#include "core/login/Rights.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "core/util/NumberUtils.h"
#include "masterdata/RecordEdit.h"

#include <QtGui/QMouseEvent>
#include <QtWidgets/QLabel>

using namespace ycb::bills;

// Ties the window's side commands to the shared save, picker and price code. A print passes a
// before hook, which may refuse it, may store the bill first and only then collects the data sets,
// and an after hook, which can start a new bill. A unit change fills the row record first and then
// has RecalcBillRow work out the figures again, so the record and CurRow must be right before that
// call. QLabel has no click signal, so the header labels are watched through an event filter.
void TfrmBillStockChange::buildCommands()
{
    if (PrintPopupMenu) {
        PrintPopupMenu->OnBeforePrint = [this](QObject*, bool& canPrint) { canPrint = PrintPopupMenuBeforePrint(); };
        PrintPopupMenu->OnAfterPrint = [this](QObject*, bool succeeded) { PrintPopupMenuAfterPrint(succeeded); };
    }
    for (QLabel* l : {Label_Supplier, Label_Person, Label_Stock}) {
        l->setCursor(Qt::PointingHandCursor);
        l->installEventFilter(this);
    }
}

// The 调单据 item of the types that take their lines from a source bill.
void TfrmBillStockChange::showImportItems()
{
    // The default still makes the call, with an empty list, so no bill type skips it.
    switch (BillType) {
    case 162: ShowSourceBillItems({303}); break;      // 借　进　单
    case 165: ShowSourceBillItems({304}); break;      // 借　出　单
    case 168: case 169: ShowSourceBillItems({305}); break; // 维修入库单
    case 170: ShowSourceBillItems({306}); break;      // 维修出库单
    case 222: ShowSourceBillItems({106}); break;      // 门店请货单
    default: ShowSourceBillItems({}); break;
    }
}

bool TfrmBillStockChange::PrintPopupMenuBeforePrint()
{
    if (!TfrmBaseBillForm::PrintPopupMenuBeforePrint())
        return false;
    // SaveBill takes 0 for a post and 1 for a draft, so the flag is turned round here. The BillID
    // test is needed because SaveBill also answers true without storing anything, as for a bill in
    // state G.
    if (!SaveBeforePrint([this](bool post) { return SaveBill(post ? 0 : 1) && BillID > 0; }, QLatin1Char('D'),
                         QLatin1Char('B')))
        return false;
    ycb::bills::PrintSetsBuilder add(PrintTables, PrintPopupMenu->PrintDataSets);
    add(ycb::CreateClientPrintSet(ShopID), QStringLiteral("门店信息"));
    const QString sumField = GetSysParam(QStringLiteral("PrintSumField"), QString()).trimmed();
    // The merged set is built from the grid's rows and is added only when PrintSumField is not
    // blank.
    if (!sumField.isEmpty())
        add(BuildMergedPrintData(*MainGrid, sumField), QStringLiteral("合并明细"));
    return true;
}

void TfrmBillStockChange::PrintPopupMenuAfterPrint(bool succeeded)
{
    if (!NewBillAfterSavedPrint(succeeded))
        return;
    FocusFirstEdit();
}

// 单位 (column 11): another unit of the row's goods, with its prices.
void TfrmBillStockChange::PickRowUnit()
{
    const int row = MainGrid->Row();
    if (!RowHasWare(row))
        return;
    if (!SysOption(29)) {
        QString answer;
        ShowMessageForm(QStringLiteral("错误"), QStringLiteral("系统配置中没有启动双单位功能！"), QStringLiteral("myok"), answer,
                        QStringLiteral("stop"));
        return;
    }
    BillRow& r = BillRows[size_t(row)];
    int unitNo = r.UnitNo;
    // The picker works on these copies, so a cancelled choice leaves the row as it was.
    QString unitId = r.UnitID, unitName = Cell(stcol::Unit, row), barcode;
    double rate = r.UnitRate;
    double price = ParseFloat(Cell(stcol::Price, row)), retail = ParseFloat(Cell(stcol::Retail, row)), cost = 0;
    if (!SelectWareUnit(BillType, r.SelfID, ClientID, unitNo, unitId, unitName, rate, price, retail, cost, barcode))
        return;
    r.UnitNo = unitNo;
    r.UnitID = unitId;
    // A rate of 0 is stored as 1.0, and MinQty below keeps to the same rule: quantity 3 at rate 12
    // gives 36, at rate 0 it stays 3.
    r.UnitRate = rate != 0 ? rate : 1.0;
    SetCell(stcol::Unit, row, unitName);
    SetCell(stcol::Barcode, row, barcode);
    r.BarCode = barcode.left(30);
    SetCell(stcol::Price, row, RoundByKindText(dkPrice, price));
    SetCell(stcol::Retail, row, RoundByKindText(dkPrice, retail));
    if (CheckRight(529, 1, false))
        SetCell(stcol::CostPrice, row, RoundByKindText(dkPrice, cost));
    // RecalcBillRow finds its row through CurRow, and serverCost multiplies by the record's
    // UnitRate, so both must be set before the call. Naming Qty as the changed column makes the
    // costed types ask the server for a price in the new unit.
    CurRow = row;
    CellText = Cell(stcol::Unit, row);
    RecalcBillRow(MainGrid, BillRows, stcol::Qty, false);
    const double qty = ParseFloat(Cell(stcol::Qty, row));
    SetCell(stcol::MinQty, row, RoundByKindText(dkQuantity, rate != 0 ? qty * rate : qty));
    double stock = 0, available = 0;
    // Where the second warehouse field is on view, the stock is read from StockID2. If the query
    // fails, both stock cells keep their old figures.
    if (GetWareStockQuantities(r.SelfID, begin_stock_edit->isVisible() ? StockID2 : StockID, r.PositionID, r.WareNumber, 0,
                               BillID, r.UnitRate, stock, available)) {
        SetCell(stcol::StockQty, row, RoundByKindText(dkQuantity, stock));
        SetCell(stcol::VirtualQty, row, RoundByKindText(dkQuantity, available));
    }
    BillChanged = true;
}

bool TfrmBillStockChange::labelClicked(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::MouseButtonRelease)
        return false;
    const QString* id = watched == Label_Supplier ? &ClientID
                        : watched == Label_Person ? &PersonID
                        : watched == Label_Stock  ? &StockID
                                                  : nullptr;
    if (!id)
        return false;
    const QChar kind = watched == Label_Supplier ? QLatin1Char('B') : watched == Label_Person ? QLatin1Char('E') : QLatin1Char('K');
    if (!id->isEmpty())
        OpenBasicInfoFromBill(this, kind, *id, 0);
    // A click on a label whose id is empty opens nothing but still counts as handled.
    return true;
}
