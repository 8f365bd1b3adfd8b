/*
 * Fills the grids of a repair order and the order list from server datasets. For an order's grid,
 * a spec string names the dataset field of each grid and link column; the loader pulls the rows,
 * binds the fields, writes the records, adds the serial numbers of issued parts and, in the merged
 * view, folds equal issued lines together. The order list is either written cell by cell or handed
 * to a cell source that makes a text when it is read. The order's grids load through shared
 * datasets of the data module, so one load must be finished before the next begins.
 */
#include "repair/order/RepairGridLoad_QX.h"

#include "bills/entry/lines/uQuerySerialNo.h"
#include "bills/framework/BillWareLookup.h"
#include "controls/grid/StringExGrid.h"
#include "forms/QueryCellSource.h"
#include "forms/gridutil/GridFunctions.h"
#include "core/login/LoginContext.h"
#include "core/login/Rights.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/server/DataModule.h"
#include "core/util/NumberUtils.h"
#include "core/util/TextUtils.h"
#include "repair/SysPublic_QX.h"
#include "repair/order/RepairGridLayout_QX.h"

#include <QStringList>
#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace repairgridload {

// Dataset columns by grid (or link) column: tokens in column order, "n=" restarting the count at
// n; "@part" is the part attribute of PartTypeID, "@free" the free-item kind of FreeType.
struct KindColumns {
    int kind;
    const char* grid;
    const char* link;
};

// The argument becomes text joined to the list: YCB_WORK_IDS(11) begins with 11=Work1AID and puts
// the twelve ids in link columns 11 to 22. The space after Work4CID keeps it apart from the name
// that follows.
#define YCB_WORK_IDS(first) #first "=Work1AID Work2AID Work3AID Work4AID Work1BID Work2BID Work3BID Work4BID Work1CID Work2CID Work3CID Work4CID "
#define YCB_WORK_REST "Work2ANAME Work3ANAME Work4ANAME Work1BNAME Work2BNAME Work3BNAME Work4BNAME Work1CNAME Work2CNAME " \
    "Work3CNAME Work4CNAME Work2AQuantity Work3AQuantity Work4AQuantity Work1BQuantity Work2BQuantity Work3BQuantity " \
    "Work4BQuantity Work1CQuantity Work2CQuantity Work3CQuantity Work4CQuantity"

// Grid tokens follow the captions of the layout one for one, counted from 1 because column 0 is
// the row number; link tokens count from 0. Each name must be a field of the pulled dataset, or
// binding raises an error. Link columns a list jumps over, such as 1 to 5 for issued parts, are
// not written by the row copy.
const KindColumns kKinds[] = {
    {rgCheckIn,
     "CheckInCode CheckInName acCodeName acLongName CheckState tCodeName tLongName TroubleReason rCodeName rLongName "
     "Quantity Price PriceFlag SumTo Discount",
     "0=BillDetailID 2=TroubleID RepairID AccountTypeID acAccountCode"},
    {rgRepairItems,
     "rCodeName rLongName acCodeName acLongName WorkTypeName Quantity Price SumTo NoDiscount Discount DiscountPrice "
     "DiscountSumTo PriceFlag RepairStep diLongName UseQuantity PlanQuantity StartDate PlanOverDate OverDate GroupAName "
     "Work1ANAME Work1AQuantity tCodeName tLongName TroubleReason GuestConfirm AddWork IsReRepair ComplaintNo Memo",
     "0=BillDetailID ItemSequence RepairID RepairName AccountTypeID acAccountCode DispatcherID TroubleID PlanID GroupBName "
     "GroupCName " YCB_WORK_IDS(11) YCB_WORK_REST},
    {rgFreeItems,
     "rCodeName rLongName @free FreeQuantity AlreadyQuantity CardQuantity LastDate WorkTypeName RepairStep diLongName "
     "UseQuantity PlanQuantity GroupAName Work1ANAME Work1AQuantity Quantity Price SumTo",
     "0=BillDetailID 2=RepairID FreeID FreeType DispatcherID GroupBName GroupCName " YCB_WORK_IDS(8) YCB_WORK_REST},
    {rgRequiredParts,
     "pCodeName pLongName acCodeName acLongName uLongName BarCode Standard WareType ProducingArea RequestQuantity Price "
     "SumTo Discount DiscountPrice DiscountSumTo UnitRequestQuantity TakeQuantity StockQuantity OrderQuantity "
     "ReceiveQuantity ReseQuantity BorrowQuantity RequestDate oLongName AffirmFlag rLongName BookBillID IsOrder "
     "OrderTime JobCode oCodeName TrueCode FactoryName CarTypeName @part WareSourceCode CurrencyCode CurrencyCarType Memo",
     "0=BillDetailID 6=PartID ActionerID RepairDetailID AccountTypeID acAccountCode UnitID UnitNo UnitRate"},
    {rgIssuedParts,
     "pCodeName pLongName acCodeName acLongName sLongName psLongName BarCode Standard WareType ProducingArea uLongName "
     "ProduceDate BlockNumber Quantity Price SumTo Discount DiscountPrice DiscountSumTo UnitQuantity Number rLongName "
     "oCodeName TrueCode FactoryName CarTypeName @part WareSourceCode CurrencyCode CurrencyCarType Memo",
     "0=BillDetailID 6=PartID Quantity RepairDetailID AccountTypeID acAccountCode STBillID STBillDETAILID StockID "
     "PositionID CostingMode WareNumber pCodeName pLongName sLongName psLongName CostPrice 23=UnitID UnitNo UnitRate "
     "uLongName SerialText StrictSerial"},
    {rgPlusItems,
     "pCodeName pLongName PlusCode acCodeName acLongName Quantity CostPrice CostSumTo Price SumTo Discount DiscountSumTo "
     "uLongName WareType Unit GroupName OriginAdd Memo",
     "0=BillDetailID 2=PlusID UserID AccountTypeID acAccountCode"},
    {rgAccessories, "AdjunctCode AdjunctName IsAdjunct Quantity Condition", "0=BillDetailID"},
    {rgCompletion,
     "CheckOverCode CheckOverName CheckState tCodeName tLongName TroubleReason rCodeName rLongName AdviseMileage "
     "AdviseDate",
     "0=BillDetailID 2=TroubleID RepairID"},
};

#undef YCB_WORK_IDS
#undef YCB_WORK_REST

// The column a value goes to, and where it comes from: a dataset field or a special token.
struct Mapping {
    int column;
    QString token;
    const TField* field = nullptr;
};

// With first column 0, the text "0=BillDetailID 2=TroubleID RepairID" yields columns 0, 2 and 3: a
// number before the sign moves the counter, then each token takes the counter's value and raises
// it by one.
std::vector<Mapping> mappingsOf(const char* spec, int firstColumn)
{
    std::vector<Mapping> out;
    int column = firstColumn;
    for (const QString& item : QString::fromLatin1(spec).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        QString token = item;
        const int eq = item.indexOf(QLatin1Char('='));
        if (eq > 0) {
            column = item.left(eq).toInt();
            token = item.mid(eq + 1);
        }
        out.push_back({column++, token});
    }
    return out;
}

const KindColumns* kindColumns(int kind)
{
    for (const KindColumns& k : kKinds)
        if (k.kind == kind)
            return &k;
    return nullptr;
}

// Field positions of the mapped columns; a missing field is the dataset's error.
void bindFields(std::vector<Mapping>& maps, const TClientDataSet& ds)
{
    // The bound fields read whichever record is current, so one binding serves the whole load.
    // They belong to the dataset and are of no use after its fields are gone.
    for (Mapping& m : maps) {
        QString name = m.token;
        if (name == QLatin1String("@part"))
            name = QStringLiteral("PartTypeID");
        else if (name == QLatin1String("@free"))
            name = QStringLiteral("FreeType");
        m.field = &ds.FieldByName(name); // raises when absent
    }
}


void writeRow(TStringExGrid* grid, TStringExGrid* link, int row, const TClientDataSet& ds,
              const std::vector<Mapping>& cells, const std::vector<Mapping>& links)
{
    grid->SetGridCell(0, row, QString::number(row));
    for (const Mapping& m : cells) {
        const TField& f = *m.field;
        if (m.token == QLatin1String("@part")) {
            bool known = false;
            const QString name = PartTypeName_QX(int(f.AsInteger()), &known);
            // An id outside the table leaves the cell as it is, while id 0 is known and writes an
            // empty text.
            if (known)
                grid->SetGridCell(m.column, row, name);
        } else if (m.token == QLatin1String("@free")) {
            grid->SetGridCell(m.column, row, GetFreeCountTypeName_QX(int(f.AsInteger())));
        } else {
            grid->SetGridCell(m.column, row, f.AsString());
        }
    }
    if (link)
        for (const Mapping& m : links)
            link->SetGridCell(m.column, row, m.field->AsString());
}

// The merged view of issued parts: the earlier row of the same part, account class, warehouse,
// position, price and discount, or 0.
int sameIssuedRow(TStringExGrid* grid, TStringExGrid* link, int before, const TClientDataSet& ds)
{
    // Part, account class, warehouse and position are compared as ids from the link grid, price
    // and discount as the text shown in the grid. The unit is not part of the match. The search
    // stops short of before, so the caller passes row + 1 to include the last row written.
    const auto text = [&](const char* name) { return ds.FieldByName(QString::fromLatin1(name)).AsString(); };
    const QString part = text("PartID"), account = text("AccountTypeID"), stock = text("StockID"),
                  position = text("PositionID"), price = text("Price"), discount = text("Discount");
    for (int r = 1; r < before; ++r)
        if (link->GetGridCell(6, r) == part && link->GetGridCell(9, r) == account && link->GetGridCell(13, r) == stock &&
            link->GetGridCell(14, r) == position && grid->GetGridCell(15, r) == price &&
            grid->GetGridCell(17, r) == discount)
            return r;
    return 0;
}

// The order list's cells made when first read: a field's own text, or the step name of the
// row's type and step, as the list written at once shows them.
class OrderListCellSource final : public TGridCellSource {
public:
    // Shared ownership keeps the rows alive for as long as a grid holds this source, even after
    // the dataset is closed.
    std::shared_ptr<const wire::RowSet> rows;
    // By source column: a field, kStep for the step name or kNumber for the row number.
    static constexpr int kStep = -1, kNumber = -2;
    // Field positions are zero or more, so the negative special values cannot collide with one.
    std::vector<int> fields;
    // Each record's bill type, step and row number, as the fill read them.
    struct Line {
        int type = 0, step = 0, number = 0;
    };
    // Indexed by record, not by grid row, because CellText is asked by record.
    std::vector<Line> lines;

    QString CellText(int sourceCol, int record) const override
    {
        if (!rows || sourceCol < 0 || sourceCol >= int(fields.size()) || record < 0 || record >= rows->size())
            return QString();
        const int f = fields[size_t(sourceCol)];
        if (f >= 0)
            return TField::ValueText(TClientDataSet::RowValue(rows->row(record), f));
        const Line line = record < int(lines.size()) ? lines[size_t(record)] : Line{};
        return f == kNumber ? QString::number(line.number) : GetBillStepName_QX(line.type, line.step);
    }
};

} // namespace repairgridload

// Finds the fields, decides whether the cells can be made on reading, then walks the records once.
// In the lazy way the walk notes type, step and number and ties each grid row to its record;
// otherwise it writes the cells themselves. The dataset is left at its end, and the result is true
// either way.
bool FillBillListGrid_QX(TStringExGrid* grid, TClientDataSet& dataSet, bool lazyCells)
{
    static const char* const columns[] = {"Number", "OwnNumber", "cLongName", "mLongName", "Telephone", "FactoryName",
                                          "ServiceType", "RepairType", "adLongName", nullptr /* step name */,
                                          "RepairStep", "CarTypeName", "InMileage", "InDate", "PlanOverDate",
                                          "CheckOverDate", "OutDate", "SumTo", "RepairBillNumber", "InsureNO",
                                          "InsurePersonName", "IsWWWUpload", "WWWNumber"};
    static const char* const linkColumns[] = {"BillID", "BillStep", "CarID", "BillType"};
    TStringExGrid* link = grid->LinkGrid();
    // Fields are found once per fill, not per cell; a missing one still fails at the first row,
    // through FieldByName, as the per-cell lookup did.
    std::array<TField*, 23> cells{};
    std::array<TField*, 4> links{};
    const auto field = [&](TField*& slot, const char* name) -> TField& {
        if (!slot)
            slot = &dataSet.FieldByName(QString::fromLatin1(name));
        return *slot;
    };
    dataSet.First();
    if (!dataSet.Eof()) {
        for (int c = 0; c < 23; ++c)
            if (columns[c])
                cells[size_t(c)] = dataSet.FindField(QString::fromLatin1(columns[c]));
        for (size_t i = 0; i < links.size(); ++i)
            links[i] = dataSet.FindField(QString::fromLatin1(linkColumns[i]));
    }
    // With every field present the cells are made when first read; a missing one keeps the
    // eager path, so it fails where it always did.
    bool lazy = lazyCells && !dataSet.Eof() && std::all_of(links.begin(), links.end(), [](TField* f) { return f; });
    // A negative index means the design column has no place in the grid, so no source can be tied
    // to it. One such column sends the whole fill the eager way.
    lazy = lazy && grid->GetColByColIndex(0) >= 0;
    for (int c = 0; c < 23 && lazy; ++c)
        lazy = (!columns[c] || cells[size_t(c)]) && grid->GetColByColIndex(c + 1) >= 0;
    // Pairs of link column and index into links: {3, 1} puts BillStep in link column 3. The
    // order's id goes to both 0 and 5. Column 2 holds the row number, which comes from no field
    // and is handled apart.
    const std::pair<int, int> linkSources[] = {{0, 0}, {3, 1}, {4, 2}, {5, 0}, {6, 3}};
    if (link)
        for (const auto& linkSource : linkSources)
            lazy = lazy && link->GetColByColIndex(linkSource.first) >= 0 && link->GetColByColIndex(2) >= 0;
    // An earlier fill may have tied columns to a source. The ties are undone whichever way this
    // fill goes, so that an eager fill does not inherit old positions.
    for (int c = 0; c < grid->ColCount(); ++c)
        grid->SetColumnSource(c, -1);
    if (link)
        for (int c = 0; c < link->ColCount(); ++c)
            link->SetColumnSource(c, -1);
    std::shared_ptr<repairgridload::OrderListCellSource> lazySource;
    if (lazy) {
        auto source = std::make_shared<repairgridload::OrderListCellSource>();
        lazySource = source;
        source->rows = dataSet.Rows();
        source->lines.resize(size_t(source->rows ? source->rows->size() : 0));
        // The size is read before the push, so it is the position the new entry will get: 0 for
        // the row number, then 1 to 23 for the list's columns. Swapping the two steps would tie
        // each column to the entry after its own.
        grid->SetColumnSource(grid->GetColByColIndex(0), int(source->fields.size()));
        source->fields.push_back(repairgridload::OrderListCellSource::kNumber);
        for (int c = 0; c < 23; ++c) {
            grid->SetColumnSource(grid->GetColByColIndex(c + 1), int(source->fields.size()));
            source->fields.push_back(columns[c] ? cells[size_t(c)]->Index() : repairgridload::OrderListCellSource::kStep);
        }
        if (link) {
            link->SetColumnSource(link->GetColByColIndex(2), int(source->fields.size()));
            source->fields.push_back(repairgridload::OrderListCellSource::kNumber);
            for (const auto& [col, which] : linkSources) {
                link->SetColumnSource(link->GetColByColIndex(col), int(source->fields.size()));
                source->fields.push_back(links[size_t(which)]->Index());
            }
            link->SetCellSource(source);
        }
        // The move empties source, so the link grid had to be served first, and the walk below
        // reaches the lines through lazySource.
        grid->SetCellSource(std::move(source));
    } else {
        grid->SetCellSource(nullptr);
        if (link)
            link->SetCellSource(nullptr);
    }
    int n = 0;
    // Sized once: a row count set per row lays out the scroll bars again each time.
    if (grid->RowCount() < dataSet.RecordCount() + 2)
        grid->SetRowCount(dataSet.RecordCount() + 2);
    for (dataSet.First(); !dataSet.Eof(); dataSet.Next()) {
        ++n;
        if (grid->RowCount() <= n + 1)
            grid->SetRowCount(n + 2);
        if (lazy) {
            // The record is a position in the row set, n the row on screen. If a sorted dataset
            // brings record 7 first, lines[7] gets number 1 and grid row 1 points to record 7.
            const int record = dataSet.CurrentRow();
            if (record >= 0 && record < int(lazySource->lines.size()))
                lazySource->lines[size_t(record)] = {int(links[3]->AsInteger()), int(links[1]->AsInteger()), n};
            grid->SetRowRecord(n, record);
            if (link)
                link->SetRowRecord(n, record);
            continue;
        }
        grid->SetGridCell(0, n, QString::number(n));
        for (int c = 0; c < 23; ++c) {
            if (columns[c])
                grid->SetGridCell(c + 1, n, field(cells[size_t(c)], columns[c]).AsString());
            else
                grid->SetGridCell(c + 1, n,
                                  GetBillStepName_QX(int(field(links[3], "BillType").AsInteger()),
                                                     int(field(links[1], "BillStep").AsInteger())));
        }
        if (link) {
            const QString billId = field(links[0], "BillID").AsString();
            link->SetGridCell(0, n, billId);
            link->SetGridCell(2, n, QString::number(n));
            link->SetGridCell(3, n, field(links[1], "BillStep").AsString());
            link->SetGridCell(4, n, field(links[2], "CarID").AsString());
            link->SetGridCell(5, n, billId);
            link->SetGridCell(6, n, field(links[3], "BillType").AsString());
        }
    }
    // Counts the header and leaves a blank row at the end: 30 orders give 32 rows, 5 orders the
    // minimum of 20.
    grid->SetRowCount(qMax(20, n + 2));
    // Column 18 is SumTo, the order's total, which is masked for a user without right 455.
    if (!CheckRight(455, 1, false))
        ycb::MaskGridColumn(*grid, 18, 1);
    return true;
}

TClientDataSet& PullRepairGridRows_QX(int billId, int billType, int gridKind)
{
    TClientDataSet& ds = DataModule1->VchDataSet;
    // The dataset is shared, so a filter or sort order left by its last user would hide or reorder
    // the new rows.
    ds.SetFilter(QString());
    ds.SetFiltered(false);
    ds.SetIndexFieldNames(QString());
    try {
        PullPrepared(AttachToServer(ds), QStringLiteral("VchProvider"), [&] {
            return ResultCode(CallServer(10009, {GetUserID(), GetCompanyID(), billId, billType, gridKind, 0}));
        });
    } catch (const std::exception&) {
        // A failed pull ends as a closed dataset instead of an exception, so a caller has to test
        // Active before reading. The rows of a good pull last until the next use of this dataset.
        ds.Close();
    }
    return ds;
}

void LoadBillGridRows_QX(TStringExGrid* grid, int billId, int billType, int gridKind)
{
    using namespace repairgridload;
    // Kinds without a field list, such as the cashier and charges forms, end here before the
    // server is called.
    const KindColumns* kind = kindColumns(gridKind);
    if (!grid || !kind)
        return;
    TClientDataSet& ds = PullRepairGridRows_QX(billId, billType, gridKind);
    TStringExGrid* link = grid->LinkGrid();
    if (ds.Active() && ds.RecordCount() > 0) {
        std::vector<Mapping> cells = mappingsOf(kind->grid, 1);
        std::vector<Mapping> links = mappingsOf(kind->link, 0);
        bindFields(cells, ds);
        bindFields(links, ds);
        // The extra row is the header. The count only grows and rows below the loaded ones are not
        // emptied, nor is the grid when nothing comes back; ClearBillGridRows_QX does the
        // emptying.
        grid->SetRowCount(qMax(ds.RecordCount() + 1, grid->RowCount()));
        const bool issued = gridKind == rgIssuedParts;
        const bool merged = issued && grid->GradingTag != 0 && link;
        // The serial loader walks the whole grid and adds to the text it finds in column 27, so
        // text from an earlier load would be continued on rows this fill has not reached yet.
        if (issued && link)
            for (int r = 1; r < link->RowCount(); ++r)
                link->SetGridCell(27, r, QString());
        int row = 0;
        for (ds.First(); !ds.Eof(); ds.Next()) {
            if (merged && row > 0) {
                if (const int same = sameIssuedRow(grid, link, row + 1, ds)) {
                    const auto add = [&](int col, const char* field, int roundKind) {
                        const double sum = ParseFloat(grid->GetGridCell(col, same)) +
                                           ds.FieldByName(QString::fromLatin1(field)).AsFloat();
                        // The cell keeps the rounded sum, and the next equal line adds to that.
                        // The unrounded sum is returned for the zero test below, which does its
                        // own rounding.
                        grid->SetGridCell(col, same, RoundByKindText(roundKind, sum));
                        return sum;
                    };
                    const double quantity = add(14, "Quantity", 1);
                    add(16, "SumTo", 3);
                    add(19, "DiscountSumTo", 3);
                    // The match ignores the unit, so the joined lines may be counted in different
                    // ones. Neither the auxiliary quantity in column 20 nor the unit in column 11
                    // would then describe the sum.
                    grid->SetGridCell(20, same, QString());
                    grid->SetGridCell(11, same, QString());
                    // Lines of 3 and -3 cancel out and their row goes. Rounding first keeps a tiny
                    // floating-point remainder from holding the row. Lowering row makes the next
                    // new line follow directly on the rows that moved up.
                    if (RoundByKind(1, quantity) == 0) {
                        grid->DeleteRow(same);
                        --row;
                    }
                    continue;
                }
            }
            ++row;
            writeRow(grid, link, row, ds, cells, links);
            // The auxiliary quantity is not stored: spelt from the line's quantity in its unit, as
            // the entry spells it.
            if (link && (gridKind == rgRequiredParts || issued))
                grid->SetGridCell(issued ? 20 : 16, row,
                                  ycb::bills::GetAuxQuantityText(link->GetGridCell(6, row), ParseInt(link->GetGridCell(issued ? 24 : 12, row)),
                                                                 ParseFloat(grid->GetGridCell(issued ? 14 : 10, row))));
            // The name stored with the line replaces the one from rLongName, which stays only
            // where the line has none.
            if (gridKind == rgRepairItems && link && !IsBlank(link->GetGridCell(3, row)))
                grid->SetGridCell(2, row, link->GetGridCell(3, row));
            // Must follow writeRow: the serial loader finds its row by the STBillDETAILID that
            // writeRow has just put in link column 12.
            if (issued)
                LoadLineSerialNumbers_QX(grid, int(ds.FieldByName(QStringLiteral("STBillID")).AsInteger()),
                                         int(ds.FieldByName(QStringLiteral("STBillDETAILID")).AsInteger()), 'D');
        }
        // The serials' display text beside the serials of each line.
        if (issued && link)
            for (int r = 1; r <= row && r < link->RowCount(); ++r)
                if (!IsBlank(link->GetGridCell(27, r)))
                    link->SetGridCell(2, r, ycb::entry::FormatSerialNoText(link->GetGridCell(27, r)));
        // Rows a merge removed are numbered again.
        if (merged)
            for (int r = 1; r <= row; ++r)
                grid->SetGridCell(0, r, QString::number(r));
    }
    // The dataset and its parameters are shared, so neither is left behind for the next user.
    ds.Close();
    ds.Params.Clear();
}

void ClearBillGridRows_QX(TStringExGrid* grid, int, int, int, const TBillMasterRecord*)
{
    if (!grid)
        return;
    TStringExGrid* link = grid->LinkGrid();
    // The caption row and the row count stay. The number is written after the clearing, which may
    // take column 0 with it.
    for (int r = 1; r < grid->RowCount(); ++r) {
        grid->ClearRow(r);
        if (link && r < link->RowCount())
            link->ClearRow(r);
        grid->SetGridCell(0, r, QString::number(r));
    }
}

// Source 'D' reads the serials by bill and line; another source reads them by the id alone, and
// lineNumber plays no part. Either way the results are matched by LineNumber against link column
// 12, so in the second case that column must hold the id. A negative query result leaves the grid
// unchanged.
void LoadLineSerialNumbers_QX(TStringExGrid* grid, int stockBillId, int lineNumber, char source)
{
    TStringExGrid* link = grid ? grid->LinkGrid() : nullptr;
    if (!link || stockBillId <= 0)
        return;
    const QString sql =
        source == 'D'
            ? QStringLiteral("Select LineNumber,SerialNo,Memo from AAAAABP where BillID = %1 And LineNumber = %2 "
                             "Order by LineNumber,ID")
                  .arg(stockBillId)
                  .arg(lineNumber)
            : QStringLiteral("SELECT IndexID AS LineNumber, SerialNo, Memo FROM AAAABZB where IndexID = %1 Order by ID")
                  .arg(stockBillId);
    TClientDataSet& ds = DataModule1->QueryDataSet2;
    if (PrepareSQLInto(ds, sql) < 0)
        return;
    for (int r = 1; r < grid->RowCount() && r < link->RowCount(); ++r) {
        const QString line = link->GetGridCell(12, r);
        if (IsBlank(line) || !ds.Locate(QStringLiteral("LineNumber"), line, loPartialKey))
            continue;
        QString serials = link->GetGridCell(27, r);
        for (; !ds.Eof() && ds.FieldByName(QStringLiteral("LineNumber")).AsString() == line; ds.Next()) {
            const QString serial = ds.FieldByName(QStringLiteral("SerialNo")).AsString();
            // Serial and memo each end with a carriage return: serial A1 with memo new adds A1,
            // return, new, return. An empty memo still adds its return, so the pairs stay in step;
            // a blank serial adds neither part.
            if (!IsBlank(serial))
                serials += serial + QLatin1Char('\r') + ds.FieldByName(QStringLiteral("Memo")).AsString() + QLatin1Char('\r');
        }
        link->SetGridCell(27, r, serials);
    }
    ds.Close();
}

// The flag tells an unlisted id from a listed one without a name: id 0 gives an empty text and
// true, id 5 an empty text and false. The flag is written in both cases, so the pointer must not
// be null.
QString PartTypeName_QX(int id, bool* known)
{
    static const QStringList names{QString(), QStringLiteral("主厂"), QStringLiteral("副厂"), QStringLiteral("配套"),
                                   QStringLiteral("旧车拆装件")};
    *known = id >= 0 && id < names.size();
    return *known ? names[id] : QString();
}
