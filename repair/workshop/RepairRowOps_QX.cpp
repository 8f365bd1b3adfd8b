/*
 * Merges, issues and fills the rows of the repair order's grids. Each grid has the visible cells
 * and a parallel link grid holding ids; link column 0 tells whether a row is in use: blank means
 * free, "0" a line without a stored id, and a positive number a stored line. The row searches rely
 * on that mark, so code that fills a row must also set it. InstallRepairRowCommands puts these
 * operations into the shared command table, through which they can be called without naming this
 * code.
 */
#include "repair/workshop/RepairRowOps_QX.h"

#include "bills/framework/BillWareLookup.h"
#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "core/login/LoginContext.h"
#include "core/login/SysParams.h"
#include "core/lookup/BaseRecord.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/server/DataModule.h"
#include "core/util/NumberUtils.h"
#include "core/util/TextUtils.h"
#include "repair/RepairPicker_QX.h"
#include "repair/SysPublic_QX.h"
#include "repair/order/RepairGridLayout_QX.h"
#include "repair/order/RepairMaster_QX.h"
#include "repair/order/RepairRowCalc_QX.h"
#include "repair/order/RepairOrderWindow_QX.h"
#include "repair/workshop/RepairExtract_QX.h"
#include "repair/order/RepairRowFill_QX.h"

#include <vector>

namespace repairrowops {

// The cells a merge compares and adds, by grid kind (design columns; link columns for the keys).
struct TMergeKeys {
    // The first four are columns of the link grid, the rest columns of the visible grid. The same
    // number can therefore appear in both groups and mean different cells, as 14 does for issued
    // parts.
    int part, account, third, fourth;
    int price, discount, quantity, amount, discPrice, discAmount;
};

// Only the two parts grids can be merged; any other kind gives null, which the caller must test.
// The tables are static, so the pointer stays valid.
const TMergeKeys* mergeKeysOf(int kind)
{
    static const TMergeKeys required{6, 9, 8, 11, 11, 13, 10, 12, 14, 15};
    static const TMergeKeys issued{6, 9, 13, 14, 15, 17, 14, 16, 18, 19};
    return kind == rgRequiredParts ? &required : kind == rgIssuedParts ? &issued : nullptr;
}

struct TGridRowCopy {
    QStringList cells, links;
};

// A missing link grid, or a link row that does not exist yet, reads as blank, which the searches
// below take to mean a free row.
QString linkCell(TStringExGrid* g, int col, int row)
{
    TStringExGrid* link = g->LinkGrid();
    return link && row < link->RowCount() ? link->GetGridCell(col, row) : QString();
}

void setLinkCell(TStringExGrid* g, int col, int row, const QString& text)
{
    if (TStringExGrid* link = g->LinkGrid()) {
        // The link grid may have fewer rows than the visible one, so it is grown before the write.
        // Without a link grid the text is dropped.
        if (link->RowCount() <= row)
            link->SetRowCount(row + 1);
        link->SetGridCell(col, row, text);
    }
}

// Taken together with writeRow: both go through Cells and SetCells with the same column index, so
// a row returns to the columns it was read from, ids included.
TGridRowCopy copyRow(TStringExGrid* g, int row)
{
    TGridRowCopy r;
    for (int c = 0; c < g->ColCount(); ++c)
        r.cells << g->Cells(c, row);
    if (TStringExGrid* link = g->LinkGrid())
        for (int c = 0; c < link->ColCount(); ++c)
            r.links << link->Cells(c, row);
    return r;
}

void writeRow(TStringExGrid* g, int row, const TGridRowCopy& r)
{
    for (int c = 0; c < r.cells.size() && c < g->ColCount(); ++c)
        g->SetCells(c, row, r.cells[c]);
    if (TStringExGrid* link = g->LinkGrid())
        for (int c = 0; c < r.links.size() && c < link->ColCount(); ++c)
            link->SetCells(c, row, r.links[c]);
}

// Amount, discounted price and discounted amount of a merged row from its quantity, price and
// discount.
void recomputeMergedRow(TStringExGrid* g, int row, const TMergeKeys& k)
{
    const double q = ParseFloat(g->GetGridCell(k.quantity, row));
    const double p = ParseFloat(g->GetGridCell(k.price, row));
    const double d = RoundByKind(4, ParseFloat(g->GetGridCell(k.discount, row)));
    // The amount is rounded before the discount is applied, and the discounted amount comes from
    // that rounded figure, not from the discounted price times the quantity. Quantity 3, price 10
    // and discount 0.9 give amount 30, discounted price 9 and discounted amount 27. With quantity
    // 0 the discounted price stays the undiscounted price.
    const double a = RoundByKind(3, p * q);
    g->SetGridCell(k.price, row, RoundByKindText(2, p));
    g->SetGridCell(k.amount, row, RoundByKindText(3, a));
    g->SetGridCell(k.discount, row, RoundByKindText(4, d));
    g->SetGridCell(k.discPrice, row, RoundByKindText(2, q != 0 ? RoundByKind(2, p * d) : p));
    g->SetGridCell(k.discAmount, row, RoundByKindText(3, a * d));
}

void say(const QString& text)
{
    QString answer;
    ShowMessageForm(QStringLiteral("提示"), text, QStringLiteral("myok"), answer);
}

// Makes an SQL text literal, doubling inner quotes so the text cannot end the literal early: AB'1
// becomes 'AB''1'.
QString quoted(const QString& text)
{
    QString t = text;
    t.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + t + QLatin1Char('\'');
}

// The first row from 1 whose link column 0 is blank, the grid grown by one row when all are used.
int firstFreeRow(TStringExGrid* g)
{
    for (int r = 1; r < g->RowCount(); ++r)
        if (IsBlank(linkCell(g, 0, r)))
            return r;
    g->SetRowCount(g->RowCount() + 1);
    return g->RowCount() - 1;
}

} // namespace repairrowops

using namespace repairrowops;

// Unlike firstFreeRow this never grows the grid; it moves the grid's current row to the free one.
// Data rows start at 1, so 0 can safely stand for no free row or no grid.
int SelectFirstEmptyRow_QX(TStringExGrid* grid)
{
    if (!grid)
        return 0;
    for (int r = 1; r < grid->RowCount(); ++r)
        if (IsBlank(linkCell(grid, 0, r))) {
            grid->SetRow(r);
            return r;
        }
    return 0;
}

// Rebuilds the grid from a copy of its rows. Part A with quantity 2, B with 1 and A with 3 become
// A with 5 in row 1 and B with 1 in row 2, provided both A rows agree in all six key cells. The
// first row of a group keeps its place and its other cells; those of the later ones are lost.
bool MergeSameGridRows_QX(TStringExGrid* grid, int gridKind, QStringList* deletedLines)
{
    const TMergeKeys* k = mergeKeysOf(gridKind);
    if (!grid || !k) {
        say(QStringLiteral("此功能，只用用于需求配件表格和领用配件表格的合并！"));
        return false;
    }
    // All rows are copied before any is cleared, since the merged result is written back into the
    // same grid from the top.
    std::vector<TGridRowCopy> copies;
    for (int r = 1; r < grid->RowCount(); ++r)
        copies.push_back(copyRow(grid, r));
    grid->setUpdatesEnabled(false);
    for (int r = 1; r < grid->RowCount(); ++r) {
        grid->ClearRow(r);
        if (TStringExGrid* link = grid->LinkGrid(); link && r < link->RowCount())
            link->ClearRow(r);
    }
    // The cells are compared as text, so prices shown as 5 and 5.00 count as different and their
    // rows stay apart.
    const auto key = [&](int row) {
        return QStringList{linkCell(grid, k->part, row), linkCell(grid, k->account, row), linkCell(grid, k->third, row),
                           linkCell(grid, k->fourth, row), grid->GetGridCell(k->price, row),
                           grid->GetGridCell(k->discount, row)};
    };
    // Rows 1 to written are finished, and row written + 1 is the scratch row for the copy being
    // tested. Each copy adds at most one finished row, so the scratch row never lies beyond the
    // original row count.
    int written = 0;
    for (const TGridRowCopy& copy : copies) {
        // The copy is compared in the grid's own cells: put it in the next free row first.
        writeRow(grid, written + 1, copy);
        // A row without a part is dropped here, which also closes the gaps between used rows.
        if (IsBlank(linkCell(grid, k->part, written + 1))) {
            grid->ClearRow(written + 1);
            if (TStringExGrid* link = grid->LinkGrid())
                link->ClearRow(written + 1);
            continue;
        }
        const QStringList mine = key(written + 1);
        int target = 0;
        for (int r = 1; r <= written && target == 0; ++r)
            if (key(r) == mine)
                target = r;
        if (target == 0) {
            ++written;
            grid->SetGridCell(0, written, QString::number(written));
            continue;
        }
        // Only the quantity is added up; the money cells are worked out again from the sum, so the
        // rounding of the separate lines does not pile up.
        const double q = RoundByKind(1, ParseFloat(grid->GetGridCell(k->quantity, target)) +
                                            ParseFloat(grid->GetGridCell(k->quantity, written + 1)));
        grid->SetGridCell(k->quantity, target, RoundByKindText(1, q));
        recomputeMergedRow(grid, target, *k);
        // A stored line absorbed by another is deleted with the next save.
        const QString id = linkCell(grid, 0, written + 1);
        // Lines that were never stored carry "0" or blank and have nothing to delete. The contains
        // test keeps an id from being listed twice.
        if (deletedLines && ParseInt(id) > 0 && !deletedLines->contains(id))
            deletedLines->append(id);
        grid->ClearRow(written + 1);
        if (TStringExGrid* link = grid->LinkGrid())
            link->ClearRow(written + 1);
        // A merged row is stored as changed.
        if (IsBlank(linkCell(grid, 0, target)))
            setLinkCell(grid, 0, target, QStringLiteral("0"));
    }
    // Clearing the rows also emptied their number column, so the free rows below the result are
    // numbered again.
    for (int r = written + 1; r < grid->RowCount(); ++r)
        grid->SetGridCell(0, r, QString::number(r));
    grid->setUpdatesEnabled(true);
    // With option 173 on, part rows whose quantity is zero are removed. The loop runs from the
    // bottom so that taking out a row does not shift one still to be checked. The scratch list
    // receives the ids when the caller passed no list.
    if (SysOption(173)) {
        QStringList scratch;
        for (int r = grid->RowCount() - 1; r >= 1; --r)
            if (!IsBlank(linkCell(grid, k->part, r)) && ParseFloat(grid->GetGridCell(k->quantity, r)) == 0)
                DeleteGridRow_QX(grid, gridKind, r, deletedLines ? *deletedLines : scratch);
    }
    return true;
}

// Copies one required part into the first free row of the issued grid. It returns false when the
// row is out of range, the issued grid is full, or the part is blank or cannot be read; up to that
// point only the issued grid's current row may have moved.
bool IssueRequiredPart_QX(TStringExGrid* required, int billId, int billType, const TBillMasterRecord& master, int row)
{
    TStringExGrid* issued = master.Grid(rgIssuedParts);
    if (!required || !issued || row < 1 || row >= required->RowCount())
        return false;
    const int target = SelectFirstEmptyRow_QX(issued);
    if (target == 0)
        return false;
    const QString partId = linkCell(required, 6, row);
    TClientDataSet ds;
    if (IsBlank(partId) ||
        PrepareSQLInto(ds, QStringLiteral("SELECT * FROM AAAAAFT WHERE SelfID = %1").arg(quoted(partId))) < 0 ||
        ds.RecordCount() == 0)
        return false;
    const auto text = [&](const char* f) { return ds.FieldByName(QString::fromLatin1(f)).AsString(); };
    const auto number = [&](const char* f) { return ds.FieldByName(QString::fromLatin1(f)).AsFloat(); };
    // The part is read afresh from its own table rather than taken from the grid, because the
    // filler needs codes, units, costing mode and prices that the required row does not hold.
    ycb::TBaseRecord ware;
    ware.SelfID = text("SelfID");
    ware.IndexID = int(ds.FieldByName(QStringLiteral("IndexID")).AsInteger());
    ware.LongName = text("LongName");
    ware.CodeName = text("CodeName");
    ware.Barcode = text("BarCode");
    ware.Standard = text("Standard");
    ware.WareType = text("WareType");
    ware.UnitID = text("UnitID");
    ware.UnitName = text("UnitName0");
    ware.ProducingArea = text("ProducingArea");
    ware.CostingMode = int(number("CostingMode"));
    ware.IntoPrice = number("IntoPrice");
    ware.PrepPrice1 = number("prepPrice1");
    ware.PrepPrice2 = number("prepPrice2");
    ware.PrepPrice3 = number("prepPrice3");
    ware.PriceRetail = number("PriceRetail");
    ware.BuyDiscount = number("BuyDiscount");
    ware.SaleDiscount = number("SaleDiscount");
    ware.StrictSerial = int(number("StrictSerial"));
    issued->SetColByColIndex(1);
    // Marks the row as in use, so the next search for a free row passes it by.
    setLinkCell(issued, 0, target, QStringLiteral("0"));
    for (int c : {3, 4})
        issued->SetGridCell(c, target, required->GetGridCell(c, row));
    issued->SetGridCell(22, target, required->GetGridCell(26, row));
    for (int c : {9, 10, 8})
        setLinkCell(issued, c, target, linkCell(required, c, row));
    FillPartRowFromWare_QX(issued, billId, billType, ware, target, &master);
    PickPartStockBatch_QX(issued, target);
    // The required row's quantity, prices and amounts win over what the filler found.
    const std::pair<int, int> cells[] = {{14, 10}, {15, 11}, {16, 12}, {17, 13}, {18, 14}, {19, 15}, {11, 5}, {20, 16}};
    // Each pair is target column, then source column. Quantity goes from 10 to 14, price from 11
    // to 15 and amount from 12 to 16. This must stay after the filler and the batch pick, which
    // would otherwise have the last word.
    for (const auto& [to, from] : cells)
        issued->SetGridCell(to, target, required->GetGridCell(from, row));
    const std::pair<int, int> links[] = {{23, 11}, {24, 12}, {25, 13}, {27, 14}};
    for (const auto& [to, from] : links)
        setLinkCell(issued, to, target, linkCell(required, from, row));
    return true;
}

// Returns the number of rows added; 0 also covers a wrong grid kind, a failed call and an empty
// package. Only item, required part and issued part grids are accepted.
int AddRowsFromPackage_QX(TStringExGrid* grid, int billType, int gridKind, const QString& packageId,
                          const TBillMasterRecord* master)
{
    const bool items = gridKind == rgRepairItems;
    if (!grid || (!items && gridKind != rgRequiredParts && gridKind != rgIssuedParts))
        return 0;
    // The rows' own dataset: the row fill reads its records through the data module's.
    TClientDataSet ds;
    try {
        PullPrepared(AttachToServer(ds), QStringLiteral("QueryProvider"), [&] {
            return ResultCode(CallServer(items ? 10066 : 10067, {GetUserID(), GetCompanyID(), packageId, 0}));
        });
    } catch (const std::exception&) {
        ds.Close();
        return 0;
    }
    if (!ds.Active() || ds.RecordCount() == 0)
        return 0;
    const auto text = [&](const char* f) { return ds.FieldByName(QString::fromLatin1(f)).AsString(); };
    // Rows in use are never written over: the package goes into free rows, the grid grows.
    int added = 0;
    for (ds.First(); !ds.Eof(); ds.Next()) {
        const int row = firstFreeRow(grid);
        grid->SetGridCell(0, row, QString::number(row));
        TBaseRecord_QX pick;
        if (items) {
            pick.IndexID = ParseInt(text("RepairID"));
            pick.SelfID = text("SelfID");
            pick.CodeName = text("CodeName");
            pick.LongName = text("LongName");
            // The general fill comes first and the package's own work type, quantity and prices
            // are written over it; in the other order the fill could replace them.
            FillRowFromSelection_QX(grid, billType, gridKind, row, 1, pick, QString(), master);
            grid->SetGridCell(5, row, text("WorkTypeName"));
            grid->SetGridCell(6, row, text("Quantity"));
            grid->SetGridCell(7, row, text("Price"));
            grid->SetGridCell(8, row, text("SumTo"));
            grid->SetGridCell(10, row, QStringLiteral("1"));
            grid->SetGridCell(11, row, text("Price"));
            grid->SetGridCell(12, row, text("SumTo"));
            grid->SetGridCell(31, row, text("Memo"));
            setLinkCell(grid, 2, row, text("RepairID"));
        } else {
            grid->SetGridCell(1, row, text("CodeName"));
            grid->SetGridCell(2, row, text("LongName"));
            int accountId = 0;
            QString accountCode, accountName;
            const QString letter = GetBillAccountCode_QX(billType);
            // When no account is found for the bill type, the row is still added and its account
            // cells are left as they are.
            if (GetAccountTypeByCode_QX(letter, accountId, accountCode, accountName)) {
                grid->SetGridCell(3, row, accountCode);
                grid->SetGridCell(4, row, accountName);
                setLinkCell(grid, 9, row, QString::number(accountId));
                setLinkCell(grid, 10, row, letter);
            }
            pick.IndexID = ParseInt(text("PartID"));
            pick.SelfID = text("SelfID");
            FillRowFromSelection_QX(grid, billType, gridKind, row, 1, pick, pick.SelfID, master);
            // The two parts grids hold the same figures in different columns: quantity is 10 for
            // required and 14 for issued, price 11 and 15. The discount is set to 1, so the
            // discounted price and amount equal the plain ones.
            const bool need = gridKind == rgRequiredParts;
            grid->SetGridCell(need ? 10 : 14, row, text("Quantity"));
            grid->SetGridCell(need ? 11 : 15, row, text("Price"));
            grid->SetGridCell(need ? 13 : 17, row, QStringLiteral("1"));
            grid->SetGridCell(need ? 14 : 18, row, text("Price"));
            grid->SetGridCell(need ? 12 : 16, row, text("SumTo"));
            grid->SetGridCell(need ? 15 : 19, row, text("SumTo"));
            setLinkCell(grid, 6, row, text("SelfID"));
            setLinkCell(grid, need ? 13 : 25, row, QStringLiteral("1"));
            setLinkCell(grid, need ? 12 : 24, row, QStringLiteral("0"));
        }
        // Marks the row as taken; firstFreeRow looks at this cell when it places the next record.
        setLinkCell(grid, 0, row, QStringLiteral("0"));
        ++added;
    }
    return added;
}

// Returns the number of part rows written for the selected repair item. Nothing is asked unless
// option 207 is on, the bill type is 251, both grids exist and the price row id is positive.
int OfferItemRequiredParts_QX(int billType, int priceRowId, const TBillMasterRecord& master)
{
    TStringExGrid* items = master.Grid(rgRepairItems);
    TStringExGrid* need = master.Grid(rgRequiredParts);
    if (!SysOption(207) || billType != 251 || priceRowId <= 0 || !need || !items)
        return 0;
    int filled = 0;
    try {
        TClientDataSet ds;
        // The left join keeps a line whose part record is missing, with blank code and name. Stock
        // is the sum over all stock rows of the part, and 0 when there are none.
        const QString sql = QStringLiteral(
                                "SELECT A.PartID, A.Quantity, A.Price, ISNULL(G.CodeName, '') AS PartCode, "
                                "ISNULL(G.LongName, '') AS PartName, ISNULL(G.UnitName0, '') AS UnitName0, "
                                "ISNULL(G.UnitID, '') AS UnitID, ISNULL((SELECT SUM(S.Quantity) FROM AAAAAEY S "
                                "WHERE S.WareID = A.PartID), 0) AS StockQuantity FROM AAAACAK A "
                                "LEFT JOIN AAAAAFT G ON G.SelfID = A.PartID WHERE A.RepairTimeID = %1 ORDER BY A.IndexID")
                                .arg(priceRowId);
        // The read comes before the question, so the user is not asked when it fails.
        if (PrepareSQLInto(ds, sql) < 0)
            return 0;
        QString answer;
        ShowMessageForm(QStringLiteral("提示"), QStringLiteral("您是否提取此项目的需求配件？"), QStringLiteral("myyesno"), answer,
                        QStringLiteral("question"));
        if (answer != QLatin1String("myok"))
            return 0;
        // The parts take their account and name cells from the item selected at this moment. The
        // loop moves the current row of the parts grid only, so this row stays right for all
        // records.
        const int itemRow = items->Row();
        const auto text = [&](const char* f) { return ds.FieldByName(QString::fromLatin1(f)).AsString(); };
        for (ds.First(); !ds.Eof(); ds.Next()) {
            const int row = SelectFirstEmptyRow_QX(need);
            // A full grid is not extended; a record without a free row is passed over and not
            // counted.
            if (row == 0)
                continue;
            need->SetColByColIndex(1);
            const double q = ds.FieldByName(QStringLiteral("Quantity")).AsFloat();
            const double p = ds.FieldByName(QStringLiteral("Price")).AsFloat();
            // Used for both the plain and the discounted amount, as the discount is fixed at 1:
            // price 12.5 and quantity 4 give 50 in columns 12 and 15.
            const QString amount = RoundByKindText(3, p * q);
            setLinkCell(need, 0, row, QStringLiteral("0"));
            need->SetGridCell(1, row, text("PartCode"));
            need->SetGridCell(2, row, text("PartName"));
            need->SetGridCell(5, row, text("UnitName0"));
            need->SetGridCell(3, row, items->GetGridCell(3, itemRow));
            need->SetGridCell(4, row, items->GetGridCell(4, itemRow));
            need->SetGridCell(10, row, text("Quantity"));
            need->SetGridCell(11, row, text("Price"));
            need->SetGridCell(12, row, amount);
            need->SetGridCell(13, row, QStringLiteral("1"));
            need->SetGridCell(14, row, text("Price"));
            need->SetGridCell(15, row, amount);
            need->SetGridCell(19, row, text("Quantity"));
            need->SetGridCell(25, row, QStringLiteral("1"));
            need->SetGridCell(26, row, items->GetGridCell(2, itemRow));
            need->SetGridCell(18, row, text("StockQuantity"));
            setLinkCell(need, 6, row, text("PartID"));
            // The item's link value is stored with a minus sign in front, so 15 becomes -15.
            // IssueRequiredPart_QX copies this cell unchanged to the issued row, and the merge of
            // required parts compares it, so equal parts of different items stay apart.
            setLinkCell(need, 8, row, QStringLiteral("-") + linkCell(items, 1, itemRow));
            setLinkCell(need, 9, row, linkCell(items, 4, itemRow));
            setLinkCell(need, 10, row, linkCell(items, 5, itemRow));
            setLinkCell(need, 11, row, text("UnitID"));
            setLinkCell(need, 12, row, QStringLiteral("0"));
            setLinkCell(need, 13, row, QStringLiteral("1"));
            need->SetGridCell(16, row, ycb::bills::GetAuxQuantityText(text("PartID"), 0, q));
            ++filled;
        }
    } catch (const std::exception&) {
        // The rows already filled stay.
    }
    return filled;
}

// Has to run before anything calls through RepairRowCommands(). The merge entry is wrapped because
// the table passes the list of deleted ids by reference while the function takes a pointer.
void InstallRepairRowCommands()
{
    RepairRowCommands().merge = [](TStringExGrid* grid, int kind, QStringList& deleted) {
        return MergeSameGridRows_QX(grid, kind, &deleted);
    };
    RepairRowCommands().extract = ExtractRepairBill_QX;
    RepairRowCommands().issue = IssueRequiredPart_QX;
    RepairRowCommands().offerParts = OfferItemRequiredParts_QX;
    RepairRowCommands().package = [](TStringExGrid* grid, int billType, int kind, const TBillMasterRecord& master) {
        TBaseArray_QX picks;
        // Cancelling the package picker adds no rows and returns 0. If several packages come back,
        // only the first is used.
        if (!SelectBasic_QX(QLatin1Char('4'), nullptr, 0, picks) || picks.isEmpty())
            return 0;
        return AddRowsFromPackage_QX(grid, billType, kind, QString::number(picks.first().IndexID), &master);
    };
}
