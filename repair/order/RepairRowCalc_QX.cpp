/*
 * Recalculates one row of a repair-order grid after a cell edit, and removes rows whose key was
 * erased or that hold nothing. RecalcGridRow_QX picks the rule for the grid kind; that rule reads
 * the edited cell and its text from before the edit, then writes the dependent cells back rounded.
 * No state is kept between calls: visible values live in the grid, while ids and remembered values
 * live at the same row of its link grid. Row removal collects the ids of stored lines in the
 * caller's list and closes the gap, so a row index may stand for another line afterwards.
 */
#include "repair/order/RepairRowCalc_QX.h"

#include "bills/framework/BillWareLookup.h"
#include "controls/grid/StringExGrid.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/util/NumberUtils.h"
#include "core/util/TextUtils.h"
#include "repair/RepairGridCells.h"
#include "repair/SysPublic_QX.h"
#include "repair/order/RepairGridLayout_QX.h"
#include "repair/order/RepairRowFill_QX.h"

#include <cmath>
#include <initializer_list>

namespace rowcalc {

using repairgrid::setCell;
using repairgrid::setTwin;
using repairgrid::twin;

// Quantities, amounts and discounts below this size count as zero, since values parsed from text
// and multiplied as doubles need not hit 0 exactly.
constexpr double kTiny = 0.00001;
const QString kOn = QStringLiteral("1");

bool tiny(double v) { return std::fabs(v) < kTiny; }

// A light view of one grid row, holding no values of its own: each read goes to the grid, so a put
// is seen by the next num or text. Cells come from the visible grid, link and putLink from the
// twin column in the link grid.
struct Row {
    TStringExGrid* g;
    int row;
    QString text(int c) const { return g->GetGridCell(c, row); }
    double num(int c) const { return ParseFloat(text(c)); }
    QString link(int c) const { return twin(g, c, row); }
    void put(int c, const QString& t) const { setCell(g, c, row, t); }
    // The kind chooses the rounding; here 1 is used for quantities and hours, 2 for prices, 3 for
    // amounts and 4 for discounts.
    void putNum(int c, int kind, double v) const { put(c, RoundByKindText(kind, v)); }
    void putLink(int c, const QString& t) const { setTwin(g, c, row, t); }
    void clear(std::initializer_list<int> cols) const
    {
        for (int c : cols)
            put(c, QString());
    }
    // Link column 0 carries the id of the stored line; blank or "0" means the line is not stored
    // yet.
    bool saved() const { return !IsBlank(link(0)) && link(0).trimmed() != QLatin1String("0"); }
};

// A zero quantity gives 0 instead of a division by zero, so a line with an amount but no quantity
// gets unit price 0.
double ratio(double a, double q, int kind) { return q == 0 ? 0 : RoundByKind(kind, a / q); }

// Erasing a name unlinks: the cells and the link column are cleared.
void unlinkOnErase(const Row& r, int col, int edited, int linkCol, std::initializer_list<int> cells)
{
    // Acts when the erased cell is the one just edited and a link is still set; a second pass over
    // the same row therefore changes nothing.
    if (edited != col || !IsBlank(r.text(col)) || IsBlank(r.link(linkCol)))
        return;
    r.clear(cells);
    r.putLink(linkCol, QString());
}

// Erasing the key deletes the row; true when it did.
bool deleteOnErase(const Row& r, int gridKind, int col, int edited, const QString& before, QStringList& deleted)
{
    // A cell that was blank before the edit does not count as erased, so leaving an untouched
    // empty row deletes nothing.
    if (edited != col || !IsBlank(r.text(col)) || IsBlank(before))
        return false;
    // Later lines can move up into this row, so after true the caller must not go on working with
    // it: the rules here either return or make this their last step.
    DeleteGridRow_QX(r.g, gridKind, r.row, deleted);
    return true;
}

// Amount, discount and discounted values of a line from the edited cell: columns of quantity,
// price, amount, discount, discounted price and discounted amount.
struct AmountCols {
    int q, p, a, d, dp, da;
};

// Three directions: a typed discounted amount sets the discount, a given amount sets the price,
// and otherwise price times quantity sets the amount. The discounted price is derived from the
// discounted amount at the end, so the columns agree.
void discountedFromEdit(const Row& r, const AmountCols& c, int edited, double d, bool amountGiven)
{
    const double q = r.num(c.q);
    double p = r.num(c.p), a = r.num(c.a), da = 0;
    if (edited == c.da) {
        da = r.num(c.da);
        // With amount 200 and discounted amount 150 the discount becomes 0.75. Without an amount
        // the sum runs backwards: 80 at discount 0.8 gives amount 100, and with quantity 4 a price
        // of 25.
        if (std::fabs(a) > kTiny) {
            d = RoundByKind(4, da / a);
        } else {
            a = RoundByKind(3, da / d);
            p = ratio(a, q, 2);
        }
    } else if (amountGiven) {
        p = ratio(a, q, 2);
        da = d * a;
    } else {
        a = RoundByKind(3, p * q);
        da = d * a;
    }
    r.putNum(c.p, 2, p);
    r.putNum(c.a, 3, a);
    r.putNum(c.d, 4, d);
    r.putNum(c.dp, 2, ratio(da, q, 2));
    r.putNum(c.da, 3, da);
}

// With the automatic discount on, the member rate, a percentage, replaces what the cell holds: 85
// gives 0.85. A discount of zero reads as none and becomes 1, which also keeps the later division
// by it valid.
double partDiscount(const Row& r, int col, const TRepairRowContext& ctx)
{
    double d = r.num(col);
    if (ctx.AutoDiscount)
        d = ctx.MemberPartRate / 100.0;
    return tiny(d) ? 1 : d;
}

void checkIn(const Row& r, int col, const QString& before, QStringList& deleted)
{
    unlinkOnErase(r, 7, col, 2, {6, 7});
    unlinkOnErase(r, 10, col, 3, {9, 10, 11, 12, 14, 15});
    // Column 13 set to "1" ties price and amount through the quantity: amount 90 with quantity 2
    // gives price 45, while price 50 gives amount 100. Without it both stand as typed. The
    // discount is stored beside them and does not reduce the amount here.
    if (col >= 11 && col <= 15 && r.text(col) != before) {
        const double q = r.num(11);
        const bool times = r.text(13) == kOn;
        if (!tiny(q)) {
            double p = r.num(12), a = r.num(14);
            if (col == 14 && times)
                p = RoundByKind(2, a / q);
            else if (col != 14 && times)
                a = RoundByKind(3, p * q);
            double d = r.num(15);
            if (tiny(d))
                d = 1;
            r.putNum(12, 2, p);
            r.putNum(11, 1, q);
            r.putNum(14, 3, a);
            r.putNum(15, 4, d);
        } else {
            // Without a quantity the price stays, the discount returns to 1, and the amount
            // survives where it does not depend on the quantity.
            r.putNum(12, 2, r.num(12));
            r.put(11, QString());
            r.put(14, times ? QString() : RoundByKindText(3, r.num(14)));
            r.put(15, kOn);
        }
    }
    // Comes last because the row may hold another line once it is deleted.
    deleteOnErase(r, rgCheckIn, 2, col, before, deleted);
}

QString stamp(const QString& text)
{
    return ReformatDateTimeText(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

double hoursFrom(const Row& r, int from, int to)
{
    return HoursBetween_QX(StrToDateTimeOrNow(r.text(to)), StrToDateTimeOrNow(r.text(from)));
}

// Column 18 is the common start of two spans: to column 20 with its hours in 16, and to column 19
// with its hours in 17. Changing the start recalculates both; changing an end recalculates its
// own. An erased time clears the hours that depend on it but leaves the other times standing.
void workTimes(const Row& r, int col)
{
    if (col == 18) {
        if (IsBlank(r.text(18))) {
            r.clear({16, 17});
            return;
        }
        r.put(18, stamp(r.text(18)));
        if (!IsBlank(r.text(20)))
            r.putNum(16, 1, hoursFrom(r, 18, 20));
        if (!IsBlank(r.text(19)))
            r.putNum(17, 1, hoursFrom(r, 18, 19));
    } else if (col == 19 || col == 20) {
        const int hours = col == 19 ? 17 : 16;
        if (IsBlank(r.text(col))) {
            r.put(hours, QString());
            return;
        }
        r.put(col, stamp(r.text(col)));
        if (!IsBlank(r.text(18)))
            r.putNum(hours, 1, hoursFrom(r, 18, col));
    }
}

void repairItems(const Row& r, int billType, int col, const QString& before, QStringList& deleted,
                 const TRepairRowContext& ctx)
{
    if (col == 2) {
        if (deleteOnErase(r, rgRepairItems, 2, col, before, deleted))
            return;
        const bool newLine = !r.saved();
        if (newLine && ParseInt(r.link(2)) == 0) {
            // A typed name of a new line stands with the default repair item, where one is set.
            if (!IsBlank(r.text(2)) && r.text(2) != before)
                PickDefaultRepairItem_QX(r.g, billType, r.row, r.text(2), ctx.Master);
        } else {
            // A line with a line id, a linked item and a name in link column 3 can be renamed, and
            // the new name is kept in that link column too. Otherwise the earlier name returns, so
            // the text does not drift away from the linked item.
            if (r.text(2) != before && !IsBlank(r.text(2)) && !IsBlank(r.link(0)) && ParseInt(r.link(2)) != 0
                && !IsBlank(r.link(3)))
                r.putLink(3, r.text(2));
            else
                r.put(2, before);
        }
        return;
    }
    if (col >= 6 && col <= 13 && r.text(col) != before) {
        const double q = r.num(6);
        const bool times = r.text(13) == kOn;
        // A line priced by quantity loses quantity and amounts when the quantity goes, but keeps
        // price and discount for the next entry. A line without the flag in column 13 is
        // calculated even at quantity 0, from its own amount.
        if (tiny(q) && times) {
            r.clear({6, 8, 12});
        } else {
            double d = r.num(10);
            // A line flagged in column 9 starts from full price, as does one whose discount lies
            // outside 0 to 1: a typed 1.5 is stored as 1.
            if (r.text(9) == kOn || d < 0 || d > 1)
                d = 1;
            double p = r.num(7), a = r.num(8), da = 0;
            if (col == 8) {
                if (times)
                    p = ratio(a, q, 2);
                da = d * a;
            } else if (col == 12) {
                da = r.num(12);
                if (std::fabs(a) > kTiny) {
                    d = RoundByKind(4, da / a);
                } else {
                    a = RoundByKind(3, da / d);
                    p = ratio(a, q, 2);
                }
            } else {
                if (times)
                    a = RoundByKind(3, p * q);
                da = d * a;
            }
            r.putNum(7, 2, p);
            r.putNum(6, 1, q);
            r.putNum(8, 3, a);
            r.putNum(10, 4, d);
            r.putNum(11, 2, ratio(da, q, 2));
            r.putNum(12, 3, da);
        }
    }
    unlinkOnErase(r, 15, col, 6, {15});
    unlinkOnErase(r, 25, col, 7, {24, 25});
    workTimes(r, col);
}

void freeItems(const Row& r, int col, const QString& before, QStringList& deleted)
{
    unlinkOnErase(r, 10, col, 5, {10});
    // This grid has no flag and no discount: amount 90 with quantity 3 gives price 30, and any
    // other edit in this range recalculates the amount.
    if (col >= 16 && col <= 18 && r.text(col) != before) {
        const double q = r.num(16);
        if (!tiny(q)) {
            double p = r.num(17), a = r.num(18);
            if (col == 18)
                p = RoundByKind(2, a / q);
            else
                a = RoundByKind(3, p * q);
            r.putNum(17, 2, p);
            r.putNum(16, 1, q);
            r.putNum(18, 3, a);
        } else {
            r.clear({16, 18});
        }
    }
    deleteOnErase(r, rgFreeItems, 2, col, before, deleted);
}

void requiredParts(const Row& r, int col, const QString& before, QStringList& deleted, const TRepairRowContext& ctx)
{
    if (deleteOnErase(r, rgRequiredParts, 2, col, before, deleted))
        return;
    const bool changed = r.text(col) != before;
    const bool amountCol = col == 10 || col == 11 || col == 13 || col == 14 || col == 15 || col == 17 || col == 18;
    // Column 5 recalculates even when its text is unchanged; the other columns need a real change.
    if (col == 5 || (amountCol && changed)) {
        discountedFromEdit(r, {10, 11, 12, 13, 14, 15}, col, partDiscount(r, 13, ctx), false);
        // The open quantity is the required one less columns 17 and 18, never below zero: 10 - 4 -
        // 3 leaves 3, while 5 - 4 - 3 leaves 0.
        r.putNum(19, 1, qMax(0.0, r.num(10) - r.num(17) - r.num(18)));
        if ((col == 5 || col == 10) && !IsBlank(r.link(6)))
            r.put(16, GetAuxQuantityText(r.link(6), ParseInt(r.link(12)), r.num(10)));
    }
    unlinkOnErase(r, 24, col, 7, {24});
    unlinkOnErase(r, 26, col, 8, {26});
}

void issuedParts(const Row& r, int billType, int col, const QString& before, QStringList& deleted,
                 const TRepairRowContext& ctx)
{
    // An edit of the key on a line without a stored id ends here, whether or not the row was
    // deleted.
    if (col == 2 && ParseInt(r.link(0)) == 0) {
        deleteOnErase(r, rgIssuedParts, 2, col, before, deleted);
        return;
    }
    const bool repairIssue = billType == 251 || billType == 255;
    if (repairIssue && ParseInt(r.link(11)) != 0) {
        // A line issued from stock keeps its part, warehouse, position and unit.
        if (col == 1 || col == 2) {
            r.put(1, r.link(17));
            r.put(2, r.link(18));
            return;
        }
        // The link columns hold the values the line was issued with; the edited cell is set back
        // from them and nothing is recalculated.
        const int restoredFrom = col == 5 ? 19 : col == 6 ? 20 : col == 11 ? 26 : -1;
        if (restoredFrom >= 0) {
            r.put(col, r.link(restoredFrom));
            return;
        }
    }
    // Quantity and unit of a stored line, or one with link column 28 set, also return to their
    // remembered values: 3 in link column 7 undoes a typed 5. Unlike above, control goes on to the
    // calculation, which then works with the restored value.
    if (repairIssue && (ParseInt(r.link(0)) != 0 || ParseInt(r.link(28)) != 0)) {
        if (col == 14)
            r.put(14, r.link(7));
        else if (col == 11)
            r.put(11, r.link(26));
    }
    if (col == 11 || (col >= 14 && col <= 19 && r.text(col) != before)) {
        discountedFromEdit(r, {14, 15, 16, 17, 18, 19}, col, partDiscount(r, 17, ctx), col == 16);
        r.putNum(14, 1, r.num(14));
        // Link columns 7 and 26 follow the accepted quantity and unit. They must be written after
        // the restore above, or a refused entry would become the value to restore next time.
        r.putLink(7, RoundByKindText(1, r.num(14)));
        r.putLink(26, r.text(11));
    }
    unlinkOnErase(r, 22, col, 8, {22});
}

void plusItems(const Row& r, int col, const QString& before, QStringList& deleted)
{
    if (deleteOnErase(r, rgPlusItems, 2, col, before, deleted))
        return;
    // Two totals share one quantity: with quantity 3, column 7 at 12, price 20 and discount 0.9,
    // column 8 becomes 36, column 10 becomes 60 and column 12 becomes 54.
    if ((col == 6 || col == 7 || col == 9 || col == 11) && r.text(col) != before) {
        const double q = r.num(6);
        if (!tiny(q)) {
            const double p = r.num(9), c = r.num(7);
            double d = r.num(11);
            if (tiny(d))
                d = 1;
            r.putNum(9, 2, p);
            r.putNum(6, 1, q);
            r.putNum(8, 3, c * q);
            r.putNum(10, 3, p * q);
            r.putNum(11, 4, d);
            r.putNum(12, 3, p * q * d);
        } else {
            r.putNum(7, 2, r.num(7));
            r.putNum(9, 2, r.num(9));
            r.clear({6, 8, 10, 12});
            r.put(11, kOn);
        }
    }
    unlinkOnErase(r, 13, col, 3, {13});
}

// Moves rather than copies: each source cell is blanked right after it is read, so from and to
// must differ. The link grid moves along, as ids left behind would attach to the wrong line.
void copyRow(TStringExGrid* g, int from, int to)
{
    for (TStringExGrid* grid : {g, g->LinkGrid()}) {
        if (!grid)
            continue;
        for (int c = 0; c < grid->ColCount(); ++c) {
            grid->SetCells(c, to, grid->Cells(c, from));
            grid->SetCells(c, from, QString());
        }
    }
}

// Column 0 is left out, so a row with text in that column alone still counts as empty.
bool rowEmpty(const TStringExGrid* g, int row)
{
    for (int c = 1; c < g->ColCount(); ++c)
        if (!IsBlank(g->Cells(c, row)))
            return false;
    return true;
}

} // namespace rowcalc

// Returns the whole-number percentage of the band that contains the parts sum, both limits
// included. 0 stands alike for no card, automatic discount off, a failed query and no matching
// band; partDiscount treats a zero rate as full price.
int GetMemberPartDiscountRate_QX(int vipCardId, bool autoDiscount, double partsSum)
{
    if (vipCardId <= 0 || !autoDiscount)
        return 0;
    // Only numbers enter the text: the card's id and the sum written with the discount decimals.
    const QString sum = RoundByKindText(4, partsSum);
    const QString sql = QStringLiteral("SELECT A.DiscountRate FROM AAAAACY A INNER JOIN AAAAACW M ON M.MemberTypeID = "
                                       "A.MemberTypeID WHERE M.CardID = %1 AND A.DiscountBegin <= %2 AND A.DiscountEnd >= %2")
                            .arg(vipCardId)
                            .arg(sum);
    TClientDataSet rows;
    if (PrepareSQLInto(AttachToServer(rows), sql) < 0 || !rows.Active() || rows.RecordCount() == 0)
        return 0;
    // Should several bands match, the first row returned decides.
    rows.First();
    return int(std::lround(rows.FieldByName(QStringLiteral("DiscountRate")).AsFloat()));
}

// The row's content is cleared in both grids, but the row count stays the same. False means the
// row is a heading or out of range and nothing was touched.
bool DeleteGridRow_QX(TStringExGrid* grid, int, int row, QStringList& deletedLines)
{
    if (!grid || row < grid->FixedRows() || row >= grid->RowCount())
        return false;
    // The id must be taken before the link grid is cleared below. A line that was never stored
    // adds nothing to the list, and an id is not entered twice.
    const QString id = repairgrid::twin(grid, 0, row).trimmed();
    if (!IsBlank(id) && id != QLatin1String("0") && !deletedLines.contains(id))
        deletedLines << id;
    for (int c = 1; c < grid->ColCount(); ++c)
        repairgrid::setCell(grid, c, row, QString());
    if (TStringExGrid* link = grid->LinkGrid())
        for (int c = 0; c < link->ColCount(); ++c)
            link->SetCells(c, row, QString());
    // The later saved lines move up into the freed places; unsaved lines with content stay.
    QList<int> freed{row};
    // The freed rows stay in ascending order, so the topmost gap is filled first. If row 2 is
    // deleted, row 3 is unsaved with content and row 4 is saved, row 4 moves to 2, row 3 stays and
    // row 4 becomes free.
    for (int r = row + 1; r < grid->RowCount(); ++r) {
        if (!IsBlank(repairgrid::twin(grid, 0, r))) {
            const int to = freed.takeFirst();
            rowcalc::copyRow(grid, r, to);
            freed << r;
        } else if (rowcalc::rowEmpty(grid, r)) {
            freed << r;
        }
    }
    return true;
}

// What counts as empty depends on the grid: cells 1 and 2 for check-in and completion, the linked
// id for parts, plus and free items, and both id and name for repair items. Other kinds are
// refused. After true the same row may hold a later line, so a loop running downwards has to look
// at it again.
bool DeleteEmptyGridRow_QX(TStringExGrid* grid, int gridKind, int row, QStringList& deletedLines)
{
    if (!grid || row < grid->FixedRows() || row >= grid->RowCount())
        return false;
    const auto blank = [&](int c) { return IsBlank(grid->GetGridCell(c, row)); };
    const auto linkBlank = [&](int c) { return IsBlank(repairgrid::twin(grid, c, row)); };
    bool empty = false;
    switch (gridKind) {
    case rgCheckIn:
    case rgCompletion: empty = blank(1) && blank(2); break;
    case rgRepairItems: empty = linkBlank(2) && blank(2); break;
    case rgRequiredParts:
    case rgIssuedParts: empty = linkBlank(6); break;
    case rgPlusItems:
    case rgFreeItems: empty = linkBlank(2); break;
    default: return false;
    }
    return empty && DeleteGridRow_QX(grid, gridKind, row, deletedLines);
}

// Expects the new text already in the cell and the old text in before; the rules compare the two
// to tell a real change or an erased key from a mere visit. Grid kinds without a rule are left as
// they are.
void RecalcGridRow_QX(TStringExGrid* grid, int billType, int gridKind, int col, int row, const QString& before,
                      QStringList& deletedLines, const TRepairRowContext& context)
{
    using namespace rowcalc;
    if (!grid || row < grid->FixedRows() || row >= grid->RowCount())
        return;
    const Row r{grid, row};
    switch (gridKind) {
    case rgCheckIn: checkIn(r, col, before, deletedLines); break;
    case rgRepairItems: repairItems(r, billType, col, before, deletedLines, context); break;
    case rgRequiredParts: requiredParts(r, col, before, deletedLines, context); break;
    case rgIssuedParts: issuedParts(r, billType, col, before, deletedLines, context); break;
    case rgPlusItems: plusItems(r, col, before, deletedLines); break;
    case rgAccessories: deleteOnErase(r, gridKind, 2, col, before, deletedLines); break;
    case rgCompletion:
        unlinkOnErase(r, 5, col, 2, {4, 5});
        unlinkOnErase(r, 8, col, 3, {7, 8});
        deleteOnErase(r, gridKind, 2, col, before, deletedLines);
        break;
    case rgFreeItems: freeItems(r, col, before, deletedLines); break;
    default: break;
    }
}
