/*
 * Turns a double-click or Enter in a cell of a repair order's detail grids into the right picker
 * and writes the result into the current row. Both entry points look up the grid kind and column
 * in one table and pass the entry found to a single switch, which opens the picker. Shown text
 * goes into grid cells, ids and other working values into the link grid of the same row. The picks
 * depend on each other through those link cells: unit, price, position and serial picks read the
 * part id from link column 6, which picking a part sets.
 */
#include "repair/order/RepairGridPick_QX.h"

#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "core/login/Rights.h"
#include "core/util/NumberUtils.h"
#include "core/util/TextUtils.h"
#include "masterdata/select/uSelectBasic.h"
#include "repair/RepairFilters.h"
#include "repair/RepairGridCells.h"
#include "repair/RepairPicker_QX.h"
#include "repair/order/RepairGridLayout_QX.h"
#include "repair/order/RepairMaster_QX.h"
#include "repair/order/RepairRowFill_QX.h"
#include "bills/entry/lines/uQuerySerialNo.h"
#include "bills/entry/lines/uSelectPrePrice.h"
#include "bills/framework/BillWareLookup.h"

#include <QDateTime>
#include <memory>

namespace gridpick {

using repairgrid::setCell;
using repairgrid::setTwin;
using repairgrid::twin;

// The *Row picks fill the whole row from the picked record.
enum class Pick { Account, Fault, RepairItem, Employee, Now, OrderItem, Warehouse, ItemRow, PartRow, PlusRow, FreeRow,
                  Unit, PrePrice, Position, Serial, IssuedParts };

// A column group and what its double-click picks: the code and name columns (code -1 when only
// a name is written), the link columns of the IndexID or SelfID and of the extra code.
struct PickColumn {
    // Matched together with the column, because one column means different things per grid: 22
    // picks an employee in rgRepairItems but an order item in rgIssuedParts.
    int kind;
    int first, last; // the columns that open it
    Pick pick;
    // The links are columns of the link grid, not of the visible one. Only `codeCol` and
    // `extraLink` may be -1 for a pick that ends in write(), which uses the other two unchecked.
    int codeCol, nameCol, idLink, extraLink;
};

// Ranges of one grid kind must not overlap, since the first match wins. Several cases of pickCell
// also use fixed column numbers (the unit number in link column 12 or 24, for example), so moving
// a column here means changing them too.
const PickColumn kPicks[] = {
    {rgCheckIn, 3, 4, Pick::Account, 3, 4, 4, 5},
    {rgCheckIn, 6, 7, Pick::Fault, 6, 7, 2, -1},
    {rgCheckIn, 9, 10, Pick::RepairItem, 9, 10, 3, -1},
    {rgRepairItems, 1, 2, Pick::ItemRow, 1, 2, 2, -1},
    {rgRepairItems, 3, 4, Pick::Account, 3, 4, 4, 5},
    {rgRepairItems, 15, 15, Pick::Employee, -1, 15, 6, -1},
    {rgRepairItems, 18, 20, Pick::Now, -1, -1, -1, -1},
    {rgRepairItems, 22, 22, Pick::Employee, -1, 22, 11, -1},
    {rgRepairItems, 24, 25, Pick::Fault, 24, 25, 7, -1},
    {rgRequiredParts, 1, 2, Pick::PartRow, 1, 2, 6, -1},
    {rgRequiredParts, 3, 4, Pick::Account, 3, 4, 9, 10},
    {rgRequiredParts, 5, 5, Pick::Unit, -1, 5, 11, 13},
    {rgRequiredParts, 11, 11, Pick::PrePrice, -1, 11, -1, -1},
    {rgRequiredParts, 24, 24, Pick::Employee, -1, 24, 7, -1},
    {rgRequiredParts, 26, 26, Pick::OrderItem, -1, 26, 8, -1},
    {rgIssuedParts, 1, 2, Pick::IssuedParts, 1, 2, 6, -1},
    {rgIssuedParts, 3, 4, Pick::Account, 3, 4, 9, 10},
    {rgIssuedParts, 5, 5, Pick::Warehouse, -1, 5, 13, 19},
    {rgIssuedParts, 6, 6, Pick::Position, -1, 6, 14, 20},
    {rgIssuedParts, 11, 11, Pick::Unit, -1, 11, 23, 25},
    {rgIssuedParts, 14, 14, Pick::Serial, -1, 14, -1, -1},
    {rgIssuedParts, 15, 15, Pick::PrePrice, -1, 15, -1, -1},
    {rgIssuedParts, 22, 22, Pick::OrderItem, -1, 22, 8, -1},
    {rgPlusItems, 1, 2, Pick::PlusRow, 1, 2, 2, -1},
    {rgPlusItems, 4, 5, Pick::Account, 4, 5, 4, 5},
    {rgPlusItems, 13, 13, Pick::Employee, -1, 13, 3, -1},
    {rgCompletion, 4, 5, Pick::Fault, 4, 5, 2, -1},
    {rgCompletion, 7, 8, Pick::RepairItem, 7, 8, 3, -1},
    {rgFreeItems, 1, 2, Pick::FreeRow, 1, 2, 3, -1},
    {rgFreeItems, 10, 10, Pick::Employee, -1, 10, 5, -1},
    {rgFreeItems, 14, 14, Pick::Employee, -1, 14, 8, -1},
};

// Column 4 of rgRequiredParts falls in the range 3 to 4 and gives the Account entry; column 7 is
// in no range and gives null, so nothing opens there.
const PickColumn* pickOf(int kind, int col)
{
    for (const PickColumn& p : kPicks)
        if (p.kind == kind && col >= p.first && col <= p.last)
            return &p;
    return nullptr;
}

// `typed` presets the search of the code or the name column.
bool pickRepairKind(QChar kind, const QString& extra, TBaseRecord_QX& out, const QString& typed = {}, bool byCode = true)
{
    // The filter stays null for blank text and for kinds without a branch below, such as 'V' and
    // 'F', whose typed text is therefore ignored. The unique_ptr keeps the filter alive until the
    // picker has returned.
    TBaseArray_QX picks;
    std::unique_ptr<TBasicFilter> filter;
    const QString code = byCode ? typed : QString(), name = byCode ? QString() : typed;
    if (!typed.isEmpty()) {
        if (kind == QLatin1Char('Q'))
            filter = std::make_unique<TTroubleFilter>(QString(), code, name);
        else if (kind == QLatin1Char('J') || kind == QLatin1Char('D'))
            filter = std::make_unique<TRepairFilter>(QString(), code, name);
        else if (kind == QLatin1Char('X'))
            filter = std::make_unique<TPlusFilter>(QString(), code, name);
    }
    if (!SelectBasic_QX(kind, filter.get(), 1, picks, extra) || picks.isEmpty())
        return false;
    // `out` changes only on success, and only the first picked record counts.
    out = picks.front();
    return true;
}

bool pickMaster(QChar kind, ycb::TBaseRecord& out, const QString& typed = {})
{
    // The mode stays '0' even with typed text, unlike the goods search in pickCell, which switches
    // to '1' or '2'.
    ycb::TBaseArray picks;
    if (!SelectBasic(kind, QLatin1Char('0'), typed, QStringLiteral("00000"), QString(), 0, 1, picks) || picks.isEmpty())
        return false;
    out = picks.front();
    return true;
}

// An Account pick in rgRequiredParts puts the code in cell 3, the name in cell 4, the IndexID in
// link column 9 and the ExtraCode in link column 10.
void write(TStringExGrid* g, int row, const PickColumn& p, const QString& code, const QString& name, const QString& id,
           const QString& extra)
{
    if (p.codeCol >= 0)
        setCell(g, p.codeCol, row, code);
    setCell(g, p.nameCol, row, name);
    setTwin(g, p.idLink, row, id);
    if (p.extraLink >= 0)
        setTwin(g, p.extraLink, row, extra);
}

} // namespace gridpick

namespace gridpick {

// Runs the column's pick; `typed`, when given, presets its search.
bool pickCell(TStringExGrid* grid, const PickColumn* p, int col, int billId, int billType, const QString& typed,
              const TBillMasterRecord* master)
{
    const int row = grid->Row();
    // Entries with `codeCol` -1 never match here, so their typed text counts as a name.
    const bool byCode = col == p->codeCol;
    switch (p->pick) {
    case Pick::Now:
        // Written to the clicked column, as 18 to 20 share one entry that has no name column.
        setCell(grid, col, row, QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        return true;
    case Pick::Account:
    case Pick::Fault:
    case Pick::RepairItem: {
        const QChar kind = p->pick == Pick::Account ? QLatin1Char('V') : p->pick == Pick::Fault ? QLatin1Char('Q') : QLatin1Char('J');
        TBaseRecord_QX r;
        // Typed text is dropped for Account because pickRepairKind builds no filter for 'V'.
        if (!pickRepairKind(kind, GetSelectBasicFilter_QX(billType, kind), r, p->pick == Pick::Account ? QString() : typed,
                            byCode))
            return false;
        write(grid, row, *p, r.CodeName, r.LongName, QString::number(r.IndexID), r.ExtraCode);
        // The payer decides a repair item's hours: the row is priced again, under its own name.
        if (p->pick == Pick::Account && p->kind == rgRepairItems) {
            // Read before the refill and put back after it: the record handed to the fill is the
            // payer's, not the repair item's. A blank link cell leaves column 2 as the fill left
            // it.
            const QString ownName = twin(grid, 3, row);
            FillRowFromSelection_QX(grid, billType, rgRepairItems, row, col, r, QString(), master);
            if (!IsBlank(ownName))
                setCell(grid, 2, row, ownName);
        }
        return true;
    }
    case Pick::ItemRow:
    case Pick::PlusRow: {
        const QChar kind = p->pick == Pick::ItemRow ? QLatin1Char('J') : QLatin1Char('X');
        TBaseRecord_QX r;
        if (!pickRepairKind(kind, GetSelectBasicFilter_QX(billType, kind), r, typed, byCode))
            return false;
        return FillRowFromSelection_QX(grid, billType, p->kind, row, col, r, QString(), master);
    }
    case Pick::FreeRow: {
        // Free items are the member card's: without a card there is nothing to pick.
        if (!master || master->VipCardID == 0)
            return false;
        TBaseRecord_QX r;
        // Card 7 with member type 2 gives " AND M.CardID = 7 AND A.MemberTypeID = 2 ", so the list
        // holds that card's items only.
        if (!pickRepairKind(QLatin1Char('F'), QStringLiteral(" AND M.CardID = %1 AND A.MemberTypeID = %2 ")
                                                  .arg(master->VipCardID)
                                                  .arg(master->MemberTypeID),
                            r, QString(), byCode))
            return false;
        return FillRowFromSelection_QX(grid, billType, rgFreeItems, row, col, r, QString(), master);
    }
    case Pick::PartRow: {
        // The goods picker of the bill type, so that the part comes with its prices.
        const QChar mode = typed.isEmpty() ? QLatin1Char('0') : byCode ? QLatin1Char('1') : QLatin1Char('2');
        // Mode '0' goes with no typed text, '1' with text typed in the code column, '2' with text
        // typed in the name column.
        ycb::TBaseArray goods;
        if (!SelectBasic(QLatin1Char('P'), mode, typed, QStringLiteral("00000"), QString(), billType, 1, goods) ||
            goods.isEmpty())
            return false;
        // The goods picker returns another record type than the row fill takes, so the fields are
        // copied one by one. A field that the fill starts to need must be added here as well.
        TBaseRecord_QX r;
        r.SelfID = goods.front().SelfID;
        r.CodeName = goods.front().CodeName;
        r.LongName = goods.front().LongName;
        r.Barcode = goods.front().Barcode;
        r.Standard = goods.front().Standard;
        r.WareType = goods.front().WareType;
        r.ProducingArea = goods.front().ProducingArea;
        r.UnitID = goods.front().UnitID;
        r.UnitName = goods.front().UnitName;
        r.PriceRetail = goods.front().PriceRetail;
        setCell(grid, 1, row, r.CodeName);
        setCell(grid, 2, row, r.LongName);
        setCell(grid, 5, row, r.UnitName);
        setCell(grid, 6, row, r.Barcode);
        setCell(grid, 7, row, r.Standard);
        setCell(grid, 8, row, r.WareType);
        setCell(grid, 9, row, r.ProducingArea);
        setTwin(grid, 6, row, r.SelfID);
        setTwin(grid, 11, row, r.UnitID);
        // A new part starts at unit number 0 and rate 1; otherwise the unit pick would later start
        // from the previous part's values.
        setTwin(grid, 12, row, QStringLiteral("0"));
        setTwin(grid, 13, row, QStringLiteral("1"));
        // The quantity already in column 10 is kept, and its auxiliary text is worked out again
        // for the new part.
        setCell(grid, 16, row, GetAuxQuantityText(r.SelfID, 0, ParseFloat(grid->GetGridCell(10, row))));
        return FillRowFromSelection_QX(grid, billType, rgRequiredParts, row, col, r, r.SelfID, master);
    }
    case Pick::IssuedParts: {
        // Parts are issued with right 1013; a line issued by a stock bill keeps its part.
        if (!CheckRight(1013, 2, false))
            return false;
        // Link column 11 holds the line's stock bill. Here any nonzero value blocks the pick, even
        // this bill's own id.
        if ((billType == 251 || billType == 255) && ParseInt(twin(grid, 11, row)) != 0)
            return false;
        const QChar mode = typed.isEmpty() ? QLatin1Char('0') : byCode ? QLatin1Char('1') : QLatin1Char('2');
        return PickIssuedParts_QX(grid, billId, billType, master, mode, typed);
    }
    case Pick::Unit: {
        // Issued lines of a stock bill keep their unit.
        const bool issued = p->kind == rgIssuedParts;
        if (issued && (billType == 251 || billType == 255) && ParseInt(twin(grid, 11, row)) != 0)
            return false;
        // The row's present unit, rate and price are the picker's starting values, and the same
        // variables are written back below. Required parts keep the unit number in link column 12
        // and the price in cell 11; issued parts use 24 and 15.
        int unitNo = ParseInt(twin(grid, issued ? 24 : 12, row));
        QString unitId = twin(grid, p->idLink, row), unitName, barcode;
        double rate = ParseFloat(twin(grid, p->extraLink, row)), price = ParseFloat(grid->GetGridCell(issued ? 15 : 11, row)),
               retail = 0, cost = 0;
        if (!SelectWareUnit(billType, twin(grid, 6, row), master ? master->ClientID : QString(), unitNo, unitId, unitName,
                            rate, price, retail, cost, barcode))
            return false;
        setTwin(grid, p->idLink, row, unitId);
        setCell(grid, p->nameCol, row, unitName);
        // For units the extra link carries the rate and is used unchecked, so a Unit entry always
        // needs one.
        setTwin(grid, p->extraLink, row, RoundByKindText(4, rate));
        setTwin(grid, issued ? 24 : 12, row, QString::number(unitNo));
        setCell(grid, issued ? 15 : 11, row, RoundByKindText(2, price));
        return true;
    }
    case Pick::PrePrice: {
        const bool issued = p->kind == rgIssuedParts;
        double price = ParseFloat(grid->GetGridCell(col, row));
        // `price` goes in with the cell's value and comes back as the chosen one; on a false
        // result the cell is left alone.
        if (!SelectWarePrePrice(twin(grid, 6, row), twin(grid, 13, row), twin(grid, issued ? 23 : 11, row), 0, price))
            return false;
        setCell(grid, col, row, RoundByKindText(2, price));
        return true;
    }
    case Pick::Position: {
        const int stockBill = ParseInt(twin(grid, 11, row));
        // Looser than the part pick: with bill 40 open, a line whose stock bill is 40 may still
        // change its position, while one of stock bill 41 may not.
        if ((billType == 251 || billType == 255) && stockBill != 0 && stockBill != billId)
            return false;
        ycb::TBaseArray picks;
        // The warehouse id from link column 13 and the part id from link column 6 go to the
        // picker, so both belong in the row before a position is chosen.
        if (!SelectBasic(QLatin1Char('O'), QLatin1Char('0'), QString(), QStringLiteral("00000"), twin(grid, 13, row), 0, 1,
                         picks, 0, twin(grid, 6, row))
            || picks.isEmpty())
            return false;
        write(grid, row, *p, QString(), picks.front().LongName, picks.front().SelfID, picks.front().LongName);
        return true;
    }
    case Pick::Serial: {
        // Strict-serial parts count their serial numbers; other parts take a typed quantity.
        if (ParseInt(twin(grid, 28, row)) == 0 || IsBlank(twin(grid, 6, row)))
            return false;
        QString serials = twin(grid, 27, row);
        double count = ParseFloat(grid->GetGridCell(14, row));
        if (InputBillSerialNo(QStringLiteral("StockWare"), billType, billId, serials, count, twin(grid, 6, row),
                              twin(grid, 13, row), master ? master->ClientID : QString(), 0, 0, true, 0)) {
            // Link column 27 keeps the raw list that the next opening starts from; link column 2
            // gets the formatted text.
            setTwin(grid, 27, row, serials);
            setTwin(grid, 2, row, ycb::entry::FormatSerialNoText(serials));
            setCell(grid, 14, row, RoundByKindText(1, count));
            setTwin(grid, 7, row, RoundByKindText(1, count));
            // The count replaces the quantity, so both amounts must follow it: a price of 12.5 in
            // column 15 with 3 serial numbers gives 37.5 in column 16, before rounding.
            setCell(grid, 16, row, RoundByKindText(3, ParseFloat(grid->GetGridCell(15, row)) * count));
            setCell(grid, 19, row, RoundByKindText(3, ParseFloat(grid->GetGridCell(18, row)) * count));
        }
        // True even when the dialog gave no result; the row is then unchanged.
        return true;
    }
    case Pick::OrderItem: {
        // The item list is selected by this bill's id, which is 0 until the order is saved.
        if (billId == 0) {
            QString answer;
            ShowMessageForm(QStringLiteral("错误"), QStringLiteral("必须保存接车单后.才能选择此维修项目！"), QStringLiteral("myok"),
                            answer, QStringLiteral("stop"));
            return false;
        }
        TBaseRecord_QX r;
        // The entry has no code column, so typed text searches by name.
        if (!pickRepairKind(QLatin1Char('D'), QStringLiteral(" AND A.BillID = %1").arg(billId), r, typed, false))
            return false;
        write(grid, row, *p, QString(), r.LongName, QString::number(r.IndexID), QString());
        return true;
    }
    case Pick::Warehouse: {
        // A line that a stock bill of another bill issued keeps its warehouse.
        const int stockBill = ParseInt(twin(grid, 11, row));
        if ((billType == 251 || billType == 255) && stockBill != 0 && stockBill != billId)
            return false;
        ycb::TBaseRecord r;
        if (!pickMaster(QLatin1Char('K'), r))
            return false;
        // The id in link column 13 is what the position and serial picks read later; the name goes
        // into link column 19 as well as the cell.
        write(grid, row, *p, QString(), r.LongName, r.SelfID, r.LongName);
        return true;
    }
    case Pick::Employee: {
        ycb::TBaseRecord r;
        if (!pickMaster(QLatin1Char('E'), r, typed))
            return false;
        write(grid, row, *p, QString(), r.LongName, r.SelfID, QString());
        return true;
    }
    }
    // Every enumerator has a case that returns, so none of them gets here.
    return false;
}

} // namespace gridpick

bool PickGridCell_QX(TStringExGrid* grid, int billId, int billType, int gridKind, const TBillMasterRecord* master)
{
    using namespace gridpick;
    // Picks write to the grid's current row, so a header row must be refused first.
    if (!grid || grid->Row() < grid->FixedRows())
        return false;
    const int col = grid->GetCurColIndex();
    const PickColumn* p = pickOf(gridKind, col);
    return p && pickCell(grid, p, col, billId, billType, QString(), master);
}

bool EnterGridCell_QX(TStringExGrid* grid, int billId, int billType, int gridKind, const TBillMasterRecord* master)
{
    using namespace gridpick;
    if (!grid)
        return false;
    const int row = grid->Row();
    const int col = grid->GetCurColIndex();
    // Enter in the last cell of the last row acts as the Down key. This comes before the lookup,
    // so no picker opens from that cell by Enter.
    if (row == grid->RowCount() - 1 && grid->Col() == grid->ColCount() - 1) {
        int down = Qt::Key_Down;
        grid->KeyDown(down, Qt::NoModifier);
        return false;
    }
    const PickColumn* p = pickOf(gridKind, col);
    // Without the Now test, pressing Enter on a time cell would overwrite its time with the
    // current one.
    if (!p || row < grid->FixedRows() || p->pick == Pick::Now)
        return false;
    const QString typed = grid->GetGridCell(col, row).trimmed();
    // A blank cell opens the picker as a double-click would; a typed one searches with its text.
    const bool pickAtOnce = (gridKind == rgRepairItems && col == 22) || (gridKind == rgFreeItems && col == 14);
    // The warehouse and the two employee columns named above open unfiltered even when the cell
    // has text; the other employee columns search with it.
    if (typed.isEmpty() || p->pick == Pick::Warehouse || pickAtOnce)
        return pickCell(grid, p, col, billId, billType, QString(), master);
    // A typed item name searches nothing: the row keeps what was typed for its recalculation.
    if (gridKind == rgRepairItems && col == 2)
        return false;
    // Units and preset prices answer a double-click only; the serials of a line always open.
    if (p->pick == Pick::Unit || p->pick == Pick::PrePrice)
        return false;
    // Free items always open the card's list.
    if (p->pick == Pick::FreeRow || p->pick == Pick::Serial || p->pick == Pick::Position)
        return pickCell(grid, p, col, billId, billType, QString(), master);
    // Typing 123 in column 1 of rgRequiredParts ends here and searches the goods by code with that
    // text.
    return pickCell(grid, p, col, billId, billType, typed, master);
}
