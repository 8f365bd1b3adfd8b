/*
 * Puts a picked record into one row of a repair-order grid and works out the hours, prices,
 * discounts and amounts that follow from it. FillRowFromSelection_QX branches on the grid kind and
 * leans on the helpers in repairfill; for issued parts PickIssuedParts_QX runs the picker,
 * FillPartRowFromWare_QX fills one row per pick and PickPartStockBatch_QX then uses what that fill
 * stored. Shown texts stand in the cells, while ids, payer letters and sequence numbers stand in
 * the twin cells of the same row, where later steps read them back. Repair records and price rows
 * pass through the shared data sets of DataModule1.
 */
#include "repair/order/RepairRowFill_QX.h"
#include "repair/order/RepairOrderWindow_QX.h"

#include "controls/grid/StringExGrid.h"
#include "core/login/LoginContext.h"
#include "core/login/Settings.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/server/DataModule.h"
#include "core/lookup/RecordLookups.h"
#include "core/util/NumberUtils.h"
#include "core/util/TextUtils.h"
#include "core/login/SysParams.h"
#include "bills/entry/lines/uQueryWareStockBlock.h"
#include "bills/framework/BillWareLookup.h"
#include "masterdata/select/uSelectBasic.h"
#include "masterdata/cards/MemberPrices.h"
#include "repair/RepairGridCells.h"
#include "repair/RepairPicker_QX.h"
#include "repair/SysPublic_QX.h"
#include "repair/order/RepairGridLayout_QX.h"
#include "repair/order/RepairGridLoad_QX.h"
#include "repair/order/RepairMaster_QX.h"
#include "repair/order/RepairOrderSave_QX.h"

#include <cmath>

namespace repairfill {

using repairgrid::setCell;
using repairgrid::setTwin;
using repairgrid::twin;

QString fieldOf(const TClientDataSet& ds, const char* name)
{
    // A column the data set lacks and a null value both come back as an empty text, so callers can
    // parse the result without a check of their own.
    const TField* f = ds.FindField(QString::fromLatin1(name));
    return f && !f->IsNull() ? f->AsString() : QString();
}

// The row's account class; the customer's ("C") when it has none. The account letter.
QString ensureAccount(TStringExGrid* g, int row, int codeCol, int nameCol, int idLink, int codeLink,
                      const QString& letterOfType = QStringLiteral("C"))
{
    // Only a row whose class id reads as 0 is given a class, so a payer chosen earlier survives a
    // new pick. Code, name, id and letter are written together, which keeps the shown class and
    // the stored one in step.
    if (ParseInt(twin(g, idLink, row)) == 0) {
        int id = 0;
        QString code, name;
        if (GetAccountTypeByCode_QX(letterOfType, id, code, name) && id != 0) {
            setCell(g, codeCol, row, code);
            setCell(g, nameCol, row, name);
            setTwin(g, idLink, row, QString::number(id));
            setTwin(g, codeLink, row, letterOfType);
        }
    }
    // The letter is read back from the row and not taken from letterOfType, because the row may
    // already carry another payer. A stored "w1" gives "W"; a blank letter counts as the
    // customer's.
    const QString letter = twin(g, codeLink, row).trimmed().toUpper();
    return letter.isEmpty() ? QStringLiteral("C") : letter.left(1);
}

// Quantity, price and amount with no discount yet: q, p, a = q × p at (qCol, pCol, aCol), the
// discount 1 at dCol, the discounted price and amount at dpCol and daCol (negative: none).
void writeAmounts(TStringExGrid* g, int row, double q, double p, int qCol, int pCol, int aCol, int dCol, int dpCol,
                  int daCol)
{
    // The amount is taken from the quantity and price as passed in and rounded afterwards. With q
    // = 3 and p = 20 the row gets 3, 20 and 60, then discount 1, discounted price 20 and
    // discounted amount 60.
    const double a = RoundByKind(3, q * p);
    setCell(g, qCol, row, RoundByKindText(1, q));
    setCell(g, pCol, row, RoundByKindText(2, p));
    setCell(g, aCol, row, RoundByKindText(3, a));
    if (dCol >= 0)
        setCell(g, dCol, row, RoundByKindText(4, 1));
    if (dpCol >= 0)
        setCell(g, dpCol, row, RoundByKindText(2, p));
    if (daCol >= 0)
        setCell(g, daCol, row, RoundByKindText(3, a));
}

// The work-hour row of the item for the car class (else the one for every class, else the first):
// the settled hours of the payer letter, the price and its flag. False without rows.
struct ItemHours {
    // The defaults are what a row gets when the item has no price row for the car: hours and price
    // 0, discount 1, and flag "1", with which the caller computes the amount as hours times price,
    // here 0.
    double hours = 0, checkHours = 0, price = 0, sumTo = 0, discount = 1;
    QString flag = QStringLiteral("1");
    int noDiscount = 0;
    int priceRowId = 0; // the price row's IndexID; 0 when the item has none for the car
};

// The auto-repair record `id` of the kind, current in the basic data set.
bool pullRepairRecord(QChar kind, int id)
{
    // The record stays open in the shared BasicDataSet, on its first row, and the caller must read
    // it before anything else is pulled into that set. A negative code, an exception, an inactive
    // set and an empty answer all end as false.
    TClientDataSet& ds = DataModule1->BasicDataSet;
    int code = -1;
    try {
        code = PullPrepared(AttachToServer(ds), QStringLiteral("BasicProvider"),
                            [&] { return SrvRepairRecords(kind, id, 3, QString()); });
    } catch (const std::exception&) {
        return false;
    }
    if (code < 0 || !ds.Active() || ds.IsEmpty())
        return false;
    ds.First();
    return true;
}

// The repair item's work type and whether its price rows fit every car class.
bool itemRecord(int id, QString& workType, bool& allFit)
{
    if (!pullRepairRecord(QLatin1Char('J'), id))
        return false;
    TClientDataSet& ds = DataModule1->BasicDataSet;
    workType = fieldOf(ds, "WorkTypeName");
    allFit = ParseInt(fieldOf(ds, "AllFit")) == 1;
    ds.Close();
    return true;
}

// The item's first price row: any when it fits every class, else the first of the car's class;
// without one the hours and prices are 0 at the full rate. False when the rows cannot be read.
bool itemHours(int itemId, const QString& carClass, bool allFit, const QString& letter, ItemHours& out)
{
    TClientDataSet& ds = DataModule1->QueryDataSet;
    int code = -1;
    try {
        code = PullPrepared(AttachToServer(ds), QStringLiteral("QueryProvider"), [&] {
            return ResultCode(CallServer(10064, {GetUserID(), GetCompanyID(), QString::number(itemId), 0}));
        });
    } catch (const std::exception&) {
        return false;
    }
    if (code < 0 || !ds.Active())
        return false;
    bool found = false;
    // The loop header has no step: the cursor moves only past a row that does not fit, so it still
    // stands on the match when the fields are read below. With allFit set the first row matches
    // whatever its class.
    for (ds.First(); !ds.Eof() && !found; ) {
        if (allFit || fieldOf(ds, "CarClassName") == carClass)
            found = true;
        else
            ds.Next();
    }
    // Finding no row is still a success: `out` keeps its defaults and the caller goes on to fill
    // the grid row.
    if (!found) {
        ds.Close();
        return true;
    }
    const QString column = (QStringList{QStringLiteral("C"), QStringLiteral("I"), QStringLiteral("W"), QStringLiteral("P")}
                                .contains(letter)
                                ? letter
                                : QStringLiteral("C"))
                           + QStringLiteral("Quantity");
    out.hours = ParseFloat(fieldOf(ds, column.toLatin1().constData()));
    out.checkHours = ParseFloat(fieldOf(ds, "TQuantity"));
    out.price = ParseFloat(fieldOf(ds, "Price"));
    out.sumTo = ParseFloat(fieldOf(ds, "SumTo"));
    out.flag = fieldOf(ds, "PriceFlag");
    out.priceRowId = ParseInt(fieldOf(ds, "IndexID"));
    // Whatever the column name suggests, a value other than 0 makes FillRowFromSelection_QX treat
    // the item as one without discount, unless a member rate applies.
    out.noDiscount = ParseInt(fieldOf(ds, "IsDiscount"));
    // A price row without a discount of its own gives none.
    const double d = ParseFloat(fieldOf(ds, "Discount"));
    out.discount = d > 0.00001 ? d : 1;
    ds.Close();
    return true;
}

// The additional item's record: cost, price, model, unit and mark-up.
bool plusItem(int id, double& cost, double& price, QString& wareType, QString& unit, QString& addRate)
{
    if (!pullRepairRecord(QLatin1Char('X'), id))
        return false;
    TClientDataSet& ds = DataModule1->BasicDataSet;
    cost = ParseFloat(fieldOf(ds, "CostPrice"));
    price = ParseFloat(fieldOf(ds, "Price"));
    wareType = fieldOf(ds, "WareType");
    unit = fieldOf(ds, "Unit");
    addRate = fieldOf(ds, "AddRate");
    return true;
}

// What a picked part shows beside its picker record: its attributes (original code, drawing
// number, maker, car type, part type, source, common number and car type), the name of its
// default shelf position and its stock over all warehouses.
struct PartFacts {
    // The order is shared by the field list in readPartFacts and the eight columns of
    // writePartAttributes. Index 4 is an id and not a text to show, which is why partType keeps it
    // as a number too.
    QString attributes[8];
    int partType = 0;
    QString positionName;
    double stock = 0;
};

bool readPartFacts(const QString& wareId, PartFacts& out)
{
    // The left join keeps a part that has no default shelf position; its position name is then
    // empty. Stock is summed over the part's rows without regard to the warehouse chosen in the
    // grid row.
    const QString sql =
        QStringLiteral("SELECT A.OCodeName, A.TrueCode, A.FactoryName, A.CarTypeName, A.PartTypeID, A.WareSourceCode, "
                       "A.CurrencyCode, A.CurrencyCarType, P.LongName AS PositionName, (SELECT SUM(S.Quantity) FROM "
                       "AAAAAEY S WHERE S.WareID = A.SelfID) AS StockQuantity FROM AAAAAFT A LEFT JOIN AAAAADI P ON "
                       "P.SelfID = A.PositionID WHERE A.SelfID = ")
        + QuotedSql(wareId);
    // A data set of its own leaves the shared ones of DataModule1 undisturbed.
    TClientDataSet ds;
    try {
        if (PrepareSQLInto(AttachToServer(ds), sql) < 0 || !ds.Active() || ds.IsEmpty())
            return false;
    } catch (const std::exception&) {
        return false;
    }
    ds.First();
    int i = 0;
    for (const char* f : {"OCodeName", "TrueCode", "FactoryName", "CarTypeName", "PartTypeID", "WareSourceCode",
                          "CurrencyCode", "CurrencyCarType"})
        out.attributes[i++] = fieldOf(ds, f);
    out.partType = ParseInt(out.attributes[4]);
    out.positionName = fieldOf(ds, "PositionName");
    out.stock = ParseFloat(fieldOf(ds, "StockQuantity"));
    return true;
}

// The attributes into eight columns from `first`; a part type of no known name leaves its cell.
void writePartAttributes(TStringExGrid* g, int row, int first, const PartFacts& f)
{
    for (int i = 0; i < 8; ++i) {
        if (i == 4) {
            bool known = false;
            const QString name = PartTypeName_QX(f.partType, &known);
            if (known)
                setCell(g, first + i, row, name);
        } else {
            setCell(g, first + i, row, f.attributes[i]);
        }
    }
}

// The account-class picker of the bill type into the row; false when nothing was picked.
bool pickRowAccount(TStringExGrid* g, int billType, int row, int codeCol, int nameCol, int idLink, int codeLink)
{
    // Nothing is written before a class has been picked, so a cancelled picker leaves the row as
    // it was.
    TBaseArray_QX picks;
    if (!SelectBasic_QX(QLatin1Char('V'), nullptr, 1, picks, GetSelectBasicFilter_QX(billType, QLatin1Char('V'))) ||
        picks.isEmpty())
        return false;
    setCell(g, codeCol, row, picks.front().CodeName);
    setCell(g, nameCol, row, picks.front().LongName);
    setTwin(g, idLink, row, QString::number(picks.front().IndexID));
    setTwin(g, codeLink, row, picks.front().ExtraCode);
    return true;
}

// A part's price and discount on the order: the ware's sale discount, the client's last price
// and discount by options 8 and 47, else the retail price; a member card's price and discount
// over all; no discount reads as 1.
void partPrice(const ycb::TBaseRecord& w, const TBillMasterRecord* master, double& price, double& discount)
{
    price = 0;
    // Until the end of the function 0 means that no discount has been found; only the last step
    // turns it into 1. A sale discount of 0 therefore still lets the client's last discount or the
    // card supply one.
    discount = w.SaleDiscount > 0.00001 ? RoundByKind(4, w.SaleDiscount) : 0;
    // Without an order or a client there is no last sale to ask for. One call answers both values,
    // and each option admits its own: 8 the price, 47 the discount. With only 47 on, the price
    // still comes from PriceRetail.
    if ((SysOption(8) || SysOption(47)) && master && !IsBlank(master->ClientID)) {
        const QVariantList out =
            CallServer(1112, {GetUserID(), GetCompanyID(), w.SelfID, master->ClientID, w.UnitID, 0.0, 0.0, 0.0, 0.0});
        const double last = out.value(6).toDouble(), lastDiscount = out.value(8).toDouble();
        if (SysOption(8))
            price = std::fabs(last) > 0.00001 ? RoundByKind(2, last) : 0;
        if (SysOption(47) && std::fabs(lastDiscount) >= 0.00001)
            discount = RoundByKind(4, lastDiscount);
    }
    if (RoundByKind(2, price) == 0)
        price = RoundByKind(2, w.PriceRetail);
    // The card comes last because it starts from the price and discount found so far. The discount
    // travels as a percentage: 0.9 goes out as 90, and an answer of 85 comes back as 0.85.
    if (master && (master->VipSaveFlag || master->VipDiscFlag)) {
        price = RoundByKind(2, ycb::members::GetMemberWarePrice(master->VipCardID, w.SelfID, w.UnitID, 0, price));
        discount = RoundByKind(4, ycb::members::GetMemberWarePrice(master->VipCardID, w.SelfID, w.UnitID, 1, discount * 100) / 100);
    }
    if (RoundByKind(4, discount) == 0)
        discount = 1;
}

} // namespace repairfill

bool FillRowFromSelection_QX(TStringExGrid* g, int billType, int gridKind, int row, int col, const TBaseRecord_QX& r,
                             const QString& partId, const TBillMasterRecord* master)
{
    using namespace repairfill;
    // Row 0 is not a data row, so rows count from 1 here as in the other functions that fill a
    // row.
    if (!g || row < 1 || row >= g->RowCount())
        return false;
    switch (gridKind) {
    case rgRepairItems: {
        // A pick from the item columns names the item; the account-class columns keep it.
        if (col == 1 || col == 2) {
            setCell(g, 1, row, r.CodeName);
            setCell(g, 2, row, r.LongName);
            setTwin(g, 2, row, QString::number(r.IndexID));
            // This twin holds a freely typed item name, as PickDefaultRepairItem_QX stores it. A
            // fresh pick brings its own name, so the old text is dropped.
            setTwin(g, 3, row, QString());
        }
        AssignItemSequence_QX(g, row);
        const QString letter = ensureAccount(g, row, 3, 4, 4, 5, GetBillAccountCode_QX(billType));
        const int item = ParseInt(twin(g, 2, row));
        // A row with a payer but no item yet ends here; its sequence number and account class are
        // already in place.
        if (item == 0)
            return true;
        double trackedDiscount = 0, trackedPrice = 0;
        // The last price is asked for the client who pays this line, so the payer letter has to be
        // settled first. A letter other than C, W or P passes an empty client.
        if ((billType == 251 || billType == 255) && (SysOption(8) || SysOption(47)) && master) {
            const QString payer = letter == QLatin1String("C")   ? master->CClientID
                                  : letter == QLatin1String("W") ? master->WClientID
                                  : letter == QLatin1String("P") ? master->PClientID
                                                                 : QString();
            GetTrackedItemPrice_QX(item, payer, trackedDiscount, trackedPrice);
        }
        QString workType;
        bool allFit = false;
        ItemHours h;
        if (!itemRecord(item, workType, allFit) ||
            !itemHours(item, master ? master->CarClassName : QString(), allFit, letter, h))
            return true;
        // The work type must be in cell 5 before the discount is worked out, because
        // GetMemberRepairDiscount below is given that cell.
        setCell(g, 5, row, workType);
        setCell(g, 6, row, RoundByKindText(1, h.hours));
        setCell(g, 16, row, RoundByKindText(1, h.checkHours));
        // A tracked price replaces the price row's one only when it is not zero.
        const double price = std::fabs(trackedPrice) > 0.00001 ? RoundByKind(2, trackedPrice) : h.price;
        setCell(g, 7, row, RoundByKindText(2, price));
        setCell(g, 13, row, h.flag);
        double discount = 1, memberDiscount = 0;
        if (master && master->VipCardID != 0 && letter == QLatin1String("C") &&
            ycb::members::GetMemberRepairDiscount(master->VipCardID, item, g->GetGridCell(5, row), memberDiscount)) {
            // A member rate applies to customer lines only and beats the price row's no-discount
            // mark, hence the 0 in this column. The rate is a percentage: 90 becomes the factor
            // 0.9.
            setCell(g, 9, row, QStringLiteral("0"));
            discount = RoundByKind(4, memberDiscount / 100);
        } else {
            setCell(g, 9, row, QString::number(h.noDiscount));
            // Without a member rate the mark for no discount wins, then the tracked discount, then
            // the price row's own. The tracked one counts only strictly between 0 and 1, so
            // neither 0 nor 1 displaces the price row's discount.
            discount = h.noDiscount != 0                          ? 1
                       : trackedDiscount > 0 && trackedDiscount < 1 ? RoundByKind(4, trackedDiscount)
                                                                    : h.discount;
        }
        setCell(g, 10, row, RoundByKindText(4, discount));
        // Flag "1" prices by the hour, any other flag takes the fixed sum of the price row. For
        // 2.5 hours at 80 with discount 0.9 the amount is 200, the discounted price 72 and the
        // discounted amount 180; a fixed sum of 150 would give 150 and 135.
        const double amount = h.flag.trimmed() == QLatin1String("1") ? RoundByKind(3, h.hours * price) : h.sumTo;
        setCell(g, 8, row, RoundByKindText(3, amount));
        setCell(g, 11, row, RoundByKindText(3, price * discount));
        setCell(g, 12, row, RoundByKindText(3, amount * discount));
        // The parts of the price row are offered for the item of this row.
        if (const auto& offer = RepairRowCommands().offerParts; offer && master && h.priceRowId >= 1) {
            // The filled row is made the grid's current one before the offer runs, since the pick
            // may have gone into another row.
            if (g->Row() != row)
                g->SetRow(row);
            offer(billType, h.priceRowId, *master);
        }
        return true;
    }
    case rgRequiredParts: {
        ensureAccount(g, row, 3, 4, 9, 10, GetBillAccountCode_QX(billType));
        if (partId.isEmpty() || IsBlank(partId))
            return true;
        // The stock and attributes are those at pick time; the row keeps them until picked again.
        PartFacts f;
        if (!readPartFacts(partId, f))
            return true;
        // A quantity already entered is kept when the part is picked again; only a blank cell
        // starts at 1.
        const double q = IsBlank(g->GetGridCell(10, row)) ? 1 : ParseFloat(g->GetGridCell(10, row));
        writeAmounts(g, row, q, r.PriceRetail, 10, 11, 12, 13, 14, 15);
        // The stock is written first because the next step reads it back from cell 18. For a
        // quantity of 5, with 1 in cell 17 and a stock of 3, cell 19 gets 1; with a stock of 10 it
        // gets 0, never a negative number.
        setCell(g, 18, row, RoundByKindText(1, f.stock));
        setCell(g, 19, row, RoundByKindText(1, qMax(0.0, q - ParseFloat(g->GetGridCell(17, row)) -
                                                           ParseFloat(g->GetGridCell(18, row)))));
        writePartAttributes(g, row, 31, f);
        return true;
    }
    case rgIssuedParts:
        // Only the payer: the part itself comes through the parts picker.
        if (ParseInt(twin(g, 9, row)) == 0)
            pickRowAccount(g, billType, row, 3, 4, 9, 10);
        return true;
    case rgPlusItems: {
        setCell(g, 1, row, r.CodeName);
        setCell(g, 2, row, r.LongName);
        setCell(g, 3, row, r.ExtraCode);
        setTwin(g, 2, row, QString::number(r.IndexID));
        // Unlike repair items and required parts, these rows start with the customer's class
        // whatever the bill type.
        ensureAccount(g, row, 4, 5, 4, 5);
        double cost = 0, price = 0;
        QString wareType, unit, addRate;
        plusItem(r.IndexID, cost, price, wareType, unit, addRate);
        // With a cost of 40, a price of 60 and a quantity of 2 the row gets a cost amount of 80,
        // an amount of 120 and a discounted amount of 120. This grid has no discounted-price
        // column, hence the -1 below.
        const double q = IsBlank(g->GetGridCell(6, row)) ? 1 : ParseFloat(g->GetGridCell(6, row));
        setCell(g, 7, row, RoundByKindText(2, cost));
        setCell(g, 8, row, RoundByKindText(3, cost * q));
        writeAmounts(g, row, q, price, 6, 9, 10, 11, -1, 12);
        setCell(g, 14, row, wareType);
        setCell(g, 15, row, unit);
        setCell(g, 17, row, addRate);
        return true;
    }
    case rgFreeItems:
        setCell(g, 1, row, r.CodeName);
        setCell(g, 2, row, r.LongName);
        setCell(g, 3, row, GetFreeCountTypeName_QX(r.FreeType));
        setCell(g, 5, row, RoundByKindText(1, r.AlreadyQuantity));
        setCell(g, 6, row, RoundByKindText(1, r.CardQuantity));
        setCell(g, 7, row, r.LastDate);
        // Three ids are kept for a free item: the repair item it stands for, its own record and
        // the kind of free count shown as a name in cell 3.
        setTwin(g, 2, row, QString::number(r.RepairID));
        setTwin(g, 3, row, QString::number(r.IndexID));
        setTwin(g, 4, row, QString::number(r.FreeType));
        return true;
    default:
        return false;
    }
}

void AssignItemSequence_QX(TStringExGrid* g, int row)
{
    // A number once given is never changed, because required parts refer to the row by it.
    if (!g || !IsBlank(repairfill::twin(g, 1, row)))
        return;
    // The largest number in use is taken and gaps are not refilled: with 1 and 3 present the next
    // is 4, so a number freed below the largest is not handed to a different item.
    int top = 0;
    for (int r = 1; r < g->RowCount(); ++r)
        top = qMax(top, ParseInt(repairfill::twin(g, 1, r)));
    repairfill::setTwin(g, 1, row, QString::number(top + 1));
}

bool PickDefaultRepairItem_QX(TStringExGrid* grid, int billType, int row, const QString& typedName,
                              const TBillMasterRecord* master)
{
    const int id = ParseInt(GetSysParam(QStringLiteral("REPAIR_DEFAULT_ID"), QString()));
    if (id == 0 || !grid)
        return false;
    TBaseArray_QX picks;
    const QString extra = GetSelectBasicFilter_QX(billType, QLatin1Char('J')) + QStringLiteral(" AND A.IndexID = %1").arg(id);
    if (!SelectBasic_QX(QLatin1Char('J'), nullptr, 4097, picks, extra) || picks.isEmpty())
        return false;
    // The fill is told column 2 so that it writes the item itself; it also overwrites the name and
    // empties the twin of column 3. The typed name can therefore go in only afterwards, while id,
    // hours and price remain those of the default item.
    FillRowFromSelection_QX(grid, billType, rgRepairItems, row, 2, picks.front(), QString(), master);
    repairgrid::setCell(grid, 2, row, typedName);
    repairgrid::setTwin(grid, 3, row, typedName);
    return true;
}

bool PickIssuedParts_QX(TStringExGrid* g, int billId, int billType, const TBillMasterRecord* master, QChar searchMode,
                        const QString& search)
{
    using namespace repairfill;
    if (!g || g->Row() < 1)
        return false;
    const int first = g->Row();
    // The picker shows the stock of the row's warehouse, else of the default one.
    QString stockId = twin(g, 13, first);
    if (IsBlank(stockId))
        stockId = GetSysParam(QStringLiteral("BillDefStockID"), QString());
    ycb::TBaseArray picks;
    if (!SelectBasic(QLatin1Char('P'), searchMode, search, QStringLiteral("00000"), stockId, billType, 0x0008 | 0x0010, picks) ||
        picks.isEmpty())
        return false;
    // The first pick overwrites the current row even if that holds a part. Starting at row 2 with
    // row 3 taken and row 4 free, two picks land in rows 2 and 4.
    int row = first;
    for (const ycb::TBaseRecord& w : picks) {
        // The first pick takes the current row, the others the next rows without a part.
        while (row != first && row < g->RowCount() && !IsBlank(twin(g, 6, row)))
            ++row;
        // The grid grows one row at a time when the picks run past its end.
        if (row >= g->RowCount())
            g->SetRowCount(row + 1);
        FillPartRowFromWare_QX(g, billId, billType, w, row, master);
        // The batch comes after the fill, which stores the part, warehouse and costing mode the
        // batch choice depends on.
        PickPartStockBatch_QX(g, row);
        ++row;
    }
    return true;
}

void FillPartRowFromWare_QX(TStringExGrid* g, int, int billType, const ycb::TBaseRecord& w, int row,
                            const TBillMasterRecord* master)
{
    using namespace repairfill;
    if (!g || row < 1 || row >= g->RowCount())
        return;
    setCell(g, 15, row, QString());
    setCell(g, 1, row, w.CodeName);
    setCell(g, 2, row, w.LongName);
    setCell(g, 7, row, w.Barcode);
    setCell(g, 8, row, w.Standard);
    setCell(g, 9, row, w.WareType);
    setCell(g, 10, row, w.ProducingArea);
    setCell(g, 11, row, w.UnitName);
    // The part's id in this twin is what marks a row as taken when PickIssuedParts_QX looks for
    // the next free one.
    setTwin(g, 6, row, w.SelfID);
    setTwin(g, 15, row, QString::number(w.CostingMode));
    setTwin(g, 17, row, w.CodeName);
    setTwin(g, 18, row, w.LongName);
    setTwin(g, 21, row, RoundByKindText(2, w.IntoPrice));
    setTwin(g, 23, row, w.UnitID);
    setTwin(g, 24, row, QStringLiteral("0"));
    setTwin(g, 25, row, QStringLiteral("1"));
    setTwin(g, 26, row, w.UnitName);
    setTwin(g, 28, row, QString::number(w.StrictSerial));
    if (IsBlank(twin(g, 0, row)))
        setTwin(g, 0, row, QStringLiteral("0"));
    // A quantity already in the row survives a change of part. The same value goes into twin 7 and
    // into the auxiliary quantity text, so all three agree after the fill.
    const double q = IsBlank(g->GetGridCell(14, row)) ? 1 : ParseFloat(g->GetGridCell(14, row));
    setCell(g, 14, row, RoundByKindText(1, q));
    setTwin(g, 7, row, RoundByKindText(1, q));
    setCell(g, 20, row, ycb::bills::GetAuxQuantityText(w.SelfID, 0, q));

    PartFacts f;
    if (!readPartFacts(w.SelfID, f))
        return;
    // Without positions kept per line the goods' default one is shown only.
    if (SessionSettings().PosSimpleMode == 0) {
        setCell(g, 6, row, f.positionName);
        setTwin(g, 20, row, f.positionName);
    }
    writePartAttributes(g, row, 23, f);
    ensureAccount(g, row, 3, 4, 9, 10, GetBillAccountCode_QX(billType));
    // The class is still missing only when the bill type's own class could not be found; then the
    // user is asked.
    if (ParseInt(twin(g, 9, row)) == 0)
        pickRowAccount(g, billType, row, 3, 4, 9, 10);
    // A warehouse already on the row stays. Otherwise the default one is used, and with no default
    // the user picks; if that is cancelled too, the twin stays blank and PickPartStockBatch_QX
    // does nothing for the row.
    if (IsBlank(twin(g, 13, row))) {
        const QString stockId = GetSysParam(QStringLiteral("BillDefStockID"), QString());
        setTwin(g, 13, row, stockId);
        if (!IsBlank(stockId)) {
            const QString name = ycb::GetLongNameByID(QStringLiteral("AAAAAEO"), stockId);
            setCell(g, 5, row, name);
            setTwin(g, 19, row, name);
        } else {
            ycb::TBaseArray stocks;
            if (SelectBasic(QLatin1Char('K'), QLatin1Char('0'), QString(), QStringLiteral("00000"), QString(), 0, 16, stocks) &&
                !stocks.isEmpty()) {
                setTwin(g, 13, row, stocks.front().SelfID);
                setCell(g, 5, row, stocks.front().LongName);
                setTwin(g, 19, row, stocks.front().LongName);
            }
        }
    }
    double price = 0, discount = 0;
    partPrice(w, master, price, discount);
    // The discount columns are left out of the shared helper, which knows only discount 1, and are
    // written here with the real one. For 3 pieces at 100 with 0.9 the row gets 300, then 0.9, 90
    // and 270.
    writeAmounts(g, row, q, price, 14, 15, 16, -1, -1, -1);
    setCell(g, 17, row, RoundByKindText(4, discount));
    setCell(g, 18, row, RoundByKindText(2, price * discount));
    setCell(g, 19, row, RoundByKindText(3, RoundByKind(3, q * price) * discount));
}

void PickPartStockBatch_QX(TStringExGrid* g, int row)
{
    using namespace repairfill;
    // A batch is asked for only when the row has a warehouse and the costing mode stored by the
    // fill is 3; other rows keep the cost they were given.
    if (!g || row < 1 || row >= g->RowCount() || IsBlank(twin(g, 13, row)) || ParseInt(twin(g, 15, row)) != 3)
        return;
    // The batch is written as the list answers: no choice is batch -1 with empty texts.
    TStockBlockRecord b;
    SelectWareStockBlock(twin(g, 6, row), twin(g, 13, row), twin(g, 14, row), QString(), 3, QLatin1Char('S'),
                         QLatin1Char('G'), GetCompanyID(), b);
    setTwin(g, 16, row, QString::number(b.WareOrder));
    setCell(g, 12, row, b.ProduceDate);
    setCell(g, 13, row, b.BlockNumber);
    // The cost set from the part's record gives way to the price of the batch.
    setTwin(g, 21, row, RoundByKindText(2, b.Price));
}
