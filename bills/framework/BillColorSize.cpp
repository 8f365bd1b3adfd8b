/*
 * Carries colour and size quantities between the server tables, the bill rows and the detail grid,
 * and lays out the grid columns that show them. In grid modes 2 and 3 one 1-based number k ties
 * three places together: the quantity in design column ColorSizeColumn(k), the size or colour id
 * in link-grid column k + 10, and the heading in captions[k]. The ids must be in the link grid
 * before quantities can be matched to columns: LoadBillColorSizes fetches them when missing, while
 * SaveBillRowColorSize skips columns without one. Where the block starts is file-wide state shared
 * by every grid.
 */
#include "bills/framework/BillColorSize.h"

#include "bills/framework/BillGridColumns.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "core/login/AppInfo.h"
#include "core/login/LoginContext.h"
#include "core/lookup/WareLookups.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/util/NumberUtils.h"
#include "core/util/TextUtils.h"

#include <cmath>
#include <memory>

namespace ycb::bills {

namespace {

int g_blockFirst = 0; // 0: after logical column 15, N from the logical layout
// Read only while g_blockFirst is above 0. With a first column of 0 the count comes from
// ColorSizeColumnCount(), whatever was stored here.
int g_blockCount = 0;

// Key of the dynamic property in which RefreshColorSizeColumns keeps a grid's header height from
// before the name lines were added.
const char kBaseHeaderHeight[] = "ycbBaseHeaderHeight";

// Any mode other than 3 gets the size word, so callers check for modes 2 and 3 first.
QString word(int gridMode) { return gridMode == 3 ? QStringLiteral("颜色") : QStringLiteral("尺码"); }

// Builds the inside of an SQL IN list. No ids give an empty string, which is not valid between the
// brackets, so BuildColorSizeCaptions runs no query without wares.
QString idList(const QStringList& ids)
{
    QStringList quoted;
    for (const QString& id : ids)
        quoted << QuotedSql(id);
    return quoted.join(QLatin1Char(','));
}

// The argument order is fixed by call 1504: user, company, bill, line, colour, size, quantity,
// state, 0. A negative result means failure to the callers here.
int colorSizeCall(const QVariantList& args) { return ResultCode(CallServer(1504, args)); }

// Bill rows are counted from 1 like the grid rows, so index 0 gives null just as an index past the
// end does. The pointer is into the vector and must not be kept across a change of its size.
BillRow* rowOf(BillRows& rows, int row)
{
    return row > 0 && size_t(row) < rows.size() ? &rows[size_t(row)] : nullptr;
}

// A missing link grid or a cell beyond its counts reads as empty text, which the callers take as
// "no id". Only the upper bounds are tested, so col and row must not be negative.
QString linkCell(TStringExGrid* grid, int col, int row)
{
    TStringExGrid* link = grid ? grid->LinkGrid() : nullptr;
    return link && col < link->ColCount() && row < link->RowCount() ? link->Cells(col, row) : QString();
}

// Grows the link grid to reach the cell, so ids can be stored before it has been sized. Without a
// link grid the text is dropped, and later searches for it find nothing.
void setLinkCell(TStringExGrid* grid, int col, int row, const QString& text)
{
    TStringExGrid* link = grid ? grid->LinkGrid() : nullptr;
    if (!link)
        return;
    if (col >= link->ColCount())
        link->SetColCount(col + 1);
    if (row >= link->RowCount())
        link->SetRowCount(row + 1);
    link->SetCells(col, row, text);
}

} // namespace

bool IsColorSizeProfile()
{
    const QString code = AppInfo().IndustryCode;
    return code == QLatin1String("FZ") || code == QLatin1String("MY");
}

// With no block set, k = 1 gives design column 16. With a first column of 62, k = 3 gives 62 + 3 -
// 1 = 64.
int ColorSizeColumn(int k) { return (g_blockFirst > 0 ? g_blockFirst : 16) + k - 1; }
int ColorSizeBlockCount() { return g_blockFirst > 0 ? g_blockCount : ColorSizeColumnCount(); }
bool IsColorSizeColumn(int designColumn)
{
    const int n = ColorSizeBlockCount();
    return n > 0 && designColumn >= ColorSizeColumn(1) && designColumn <= ColorSizeColumn(n);
}

// Negative values become 0, and a first column of 0 means the default place. The setting is
// global: it moves the block for every grid that uses these functions until it is changed or
// reset.
void SetColorSizeBlock(int first, int count)
{
    g_blockFirst = std::max(0, first);
    g_blockCount = std::max(0, count);
}

void ResetColorSizeBlock() { SetColorSizeBlock(0, 0); }

// ---------------------------------------------------------------------------------------------
// Captions

int BuildColorSizeCaptionsFromRows(int gridMode, int n, const std::vector<ColorSizeCaptionRow>& rows,
                                   std::vector<QString>& captions)
{
    // Returning 0 leaves the captions untouched, and the caller then adds no name lines to the
    // header.
    if (n <= 0 || (gridMode != 2 && gridMode != 3))
        return 0;
    // Entry 0 stays unused so that the index equals k. A longer vector is not shortened, and
    // entries past n keep their old text.
    if (int(captions.size()) < n + 1)
        captions.resize(size_t(n + 1));
    const QString w = word(gridMode);
    for (int k = 1; k <= n; ++k)
        captions[size_t(k)] = w + QLatin1Char('|');
    // Without any rows, column 1 alone gets a general name for "one colour" or "one size". It
    // counts as one name line and keeps that column visible in RefreshColorSizeColumns.
    if (rows.empty()) {
        captions[1] = w + (gridMode == 3 ? QStringLiteral("|均色") : QStringLiteral("|均码"));
        return 1;
    }
    int line = 1;
    // Adds an empty name to the columns to the right of the last one filled, so that a name on a
    // later line still lands at its own height in them.
    auto padAfter = [&](int order) {
        for (int k = std::max(1, order + 1); k <= n; ++k)
            captions[size_t(k)] += QLatin1Char(';');
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        const ColorSizeCaptionRow& r = rows[i];
        // Orders outside 1 .. n have no column, so their names are left out, but they still take
        // part in the test for a new line below.
        if (r.colOrder >= 1 && r.colOrder <= n) {
            QString& c = captions[size_t(r.colOrder)];
            if (line == 1)
                c += r.name;
            else
                c += QLatin1Char(';') + r.name;
        }
        const bool last = i + 1 == rows.size();
        // The next ware's sizes begin again at its first column: a new name line. A ware of
        // one column only begins one too, so the test takes equal orders as well.
        if (!last && rows[i + 1].colOrder <= r.colOrder) {
            if (line >= 2)
                padAfter(r.colOrder);
            ++line;
        }
        if (last)
            padAfter(r.colOrder);
    }
    return line;
}

// Numbers the rows in ware and column order in a temporary table, then groups them so that a name
// shared by several wares at the same column appears once, at its first position. Wares with S, M
// and S, L therefore give S, M, L with orders 1, 2, 2, and the equal orders put L on a second
// line. The wares must not be empty.
QString ColorSizeCaptionSql(int gridMode, const QStringList& wareIds)
{
    const bool colours = gridMode == 3;
    return QStringLiteral(" SELECT Identity(Int,1,1) ID, A.ColOrder, B.SelfID, B.LongName into #TempGroup FROM %1 A "
                          "INNER JOIN %2 B ON A.%3 = B.SelfID WHERE A.WareID IN (%4) ORDER BY  A.WareID, A.ColOrder ")
               .arg(colours ? QStringLiteral("AAAACIA") : QStringLiteral("AAAACHZ"),
                    colours ? QStringLiteral("AAAAACC") : QStringLiteral("AAAAAEC"),
                    colours ? QStringLiteral("ColorID") : QStringLiteral("SizeID"), idList(wareIds))
           + QStringLiteral("\r\n select  Min(id)ID, ColOrder, SelfID, LongName from  #TempGroup group by ColOrder, "
                            "SelfID, LongName ORDER BY  Min(id), ColOrder ");
}

// With no wares the general one-colour or one-size caption is built. With wares that have no
// stored entries, or after a failed query, each caption ends at "|" and so every column is later
// hidden. Only the result tells them apart: 1 for no entries, 0 for failure.
int BuildColorSizeCaptions(int gridMode, const QStringList& wareIds, std::vector<QString>& captions)
{
    const int n = ColorSizeBlockCount();
    if (n <= 0 || (gridMode != 2 && gridMode != 3))
        return 0;
    std::vector<ColorSizeCaptionRow> rows;
    if (!wareIds.isEmpty()) {
        TClientDataSet ds;
        const bool ok = PrepareSQLInto(ds, ColorSizeCaptionSql(gridMode, wareIds)) >= 0 && ds.Active();
        if (!ok || ds.IsEmpty()) {
            if (int(captions.size()) < n + 1)
                captions.resize(size_t(n + 1));
            for (int k = 1; k <= n; ++k)
                captions[size_t(k)] = word(gridMode) + QLatin1Char('|');
            return ok ? 1 : 0;
        }
        for (ds.First(); !ds.Eof(); ds.Next())
            rows.push_back({int(ds.FieldByName(QStringLiteral("ColOrder")).AsInteger()),
                            ds.FieldByName(QStringLiteral("LongName")).AsString()});
    }
    return BuildColorSizeCaptionsFromRows(gridMode, n, rows, captions);
}

// ---------------------------------------------------------------------------------------------
// Ids of the colour/size columns

void LoadWareColorSizeIds(int gridMode, TStringExGrid* grid, const QString& wareId, int row)
{
    if (!grid || wareId.isEmpty() || (gridMode != 2 && gridMode != 3) || !IsColorSizeProfile())
        return;
    const bool colours = gridMode == 3;
    TClientDataSet ds;
    const QString sql = QStringLiteral("SELECT %1 AS SelfID, ColOrder FROM %2 WHERE WareID = %3 ORDER BY ColOrder")
                            .arg(colours ? QStringLiteral("ColorID") : QStringLiteral("SizeID"),
                                 colours ? QStringLiteral("AAAACIA") : QStringLiteral("AAAACHZ"), QuotedSql(wareId));
    // The old ids are cleared before the query, so a row whose ware has changed cannot match ids
    // of the former ware, even when the query fails or the new ware has fewer entries.
    for (int k = 1; k <= ColorSizeBlockCount(); ++k)
        setLinkCell(grid, k + 10, row, QString());
    if (PrepareSQLInto(ds, sql) < 0 || !ds.Active())
        return;
    for (ds.First(); !ds.Eof(); ds.Next()) {
        const int order = int(ds.FieldByName(QStringLiteral("ColOrder")).AsInteger());
        // An order above the block count is stored too, since the link grid grows, but the search
        // and the save only look at 1 .. ColorSizeBlockCount().
        if (order >= 1)
            setLinkCell(grid, order + 10, row, ds.FieldByName(QStringLiteral("SelfID")).AsString());
    }
}

int FindColorSizeColumn(TStringExGrid* grid, int row, const QString& selfId)
{
    // Columns without an id hold empty text, so an empty search would match the first of them.
    if (selfId.isEmpty())
        return -1;
    for (int k = 1; k <= ColorSizeBlockCount(); ++k)
        if (linkCell(grid, k + 10, row) == selfId)
            return k;
    return -1;
}

// ---------------------------------------------------------------------------------------------
// Stored bills

QString ColorSizeTableOfTag(const QString& placeholder)
{
    static const struct {
        const char* tag;
        const char* table;
    } tables[] = {{"<BILL_RETAIL>", "AAAAABA"}, {"<BILL_ORDER>", "AAAAAAY"}, {"<BILL_DRAFT>", "AAAAAAS"},
                  {"<BILL_SALE>", "AAAAABC"},   {"<BILL_BUY>", "AAAAAAQ"},   {"<BILL_STOCK>", "AAAAAAU"}};
    for (const auto& t : tables)
        if (placeholder == QLatin1String(t.tag))
            return QString::fromLatin1(t.table);
    return QString();
}

namespace {
// Must know the same placeholders as ColorSizeTableOfTag: LoadBillColorSizes joins the two tables
// and gives up when either name is empty.
QString lineTableOfTag(const QString& placeholder)
{
    static const struct {
        const char* tag;
        const char* table;
    } tables[] = {{"<BILL_RETAIL>", "AAAAAAZ"}, {"<BILL_ORDER>", "AAAAAAX"}, {"<BILL_DRAFT>", "AAAAAAR"},
                  {"<BILL_SALE>", "AAAAABB"},   {"<BILL_BUY>", "AAAAAAP"},   {"<BILL_STOCK>", "AAAAAAT"}};
    for (const auto& t : tables)
        if (placeholder == QLatin1String(t.tag))
            return QString::fromLatin1(t.table);
    return QString();
}
} // namespace

// The rows must already carry BillDetailID in ascending order, their ware and, for mode 1,
// MaxColorCount and MaxSizeCount. One pass over the records, sorted by line, walks the grid rows
// alongside.
void LoadBillColorSizes(int gridMode, int billId, const QString& placeholder, int remainingOnly, int orientation,
                        int firstRow, BillRows& rows, TStringExGrid* grid)
{
    if (!IsColorSizeProfile() || !grid)
        return;
    const QString table = ColorSizeTableOfTag(placeholder);
    const QString lineTable = lineTableOfTag(placeholder);
    if (table.isEmpty() || lineTable.isEmpty())
        return;
    // With remainingOnly = 1 the part already taken is subtracted: a stored -10 with ToQuantity 4
    // gives 6.
    const QString qty = remainingOnly == 1 ? QStringLiteral(" ,(Abs(B.Quantity)-B.ToQuantity) As Quantity ")
                                           : QStringLiteral(" ,B.Quantity ");
    // The size order comes from an inner join, so a record whose size is no longer listed for the
    // ware is not returned. A colour missing from the ware's list is kept and placed by its
    // general IndexID instead.
    const QString sql =
        QStringLiteral("SELECT D.BillDetailID, D.WareID, B.ColorID, B.SizeID, C.LongName AS ColorName, S.LongName AS "
                       "SizeName, IsNull(CG.ColOrder,C.IndexID) AS ColorCol, SG.ColOrder As SizeCol ")
        + qty + QStringLiteral("FROM ") + table + QStringLiteral(" B ") + QStringLiteral("INNER JOIN ") + lineTable
        + QStringLiteral(" D On B.BillID=D.BillID And B.DetailID=D.BillDetailID "
                         "INNER JOIN AAAAACC C ON B.ColorID = C.SelfID "
                         "INNER JOIN AAAAAEC S ON B.SizeID = S.SelfID "
                         "INNER JOIN AAAACHZ SG ON D.WareID=SG.WareID And SG.SizeID=B.SizeID "
                         "LEFT JOIN AAAACIA CG ON D.WareID=CG.WareID And CG.ColorID=B.ColorID "
                         "WHERE (B.BillID = %1) And D.Orientation=%2 Order By D.BillDetailID, B.ColorID, B.SizeID ")
              .arg(billId)
              .arg(orientation);
    TClientDataSet ds;
    if (PrepareSQLInto(ds, sql) < 0 || !ds.Active())
        return;
    int row = std::max(1, firstRow);
    // A new matrix is made rather than the old one emptied, so quantities from an earlier load do
    // not remain. Each row gets its own as the walk reaches it.
    auto newMatrix = [&](int r) {
        BillRow* br = rowOf(rows, r);
        if (br)
            br->SizeColorCells = std::make_shared<ColorSizeMatrix>(br->MaxColorCount, br->MaxSizeCount);
    };
    if (gridMode == 1)
        newMatrix(row);
    for (ds.First(); !ds.Eof(); ds.Next()) {
        const int detail = int(ds.FieldByName(QStringLiteral("BillDetailID")).AsInteger());
        // One grid row per stored line, in line order: advance to the row of this line.
        while (rowOf(rows, row) && rows[size_t(row)].BillDetailID < detail && row + 1 < grid->RowCount()
               && rowOf(rows, row + 1) && rows[size_t(row + 1)].BillDetailID <= detail) {
            ++row;
            if (gridMode == 1)
                newMatrix(row);
        }
        BillRow* br = rowOf(rows, row);
        if (!br || br->BillDetailID != detail)
            continue;
        // Guards the division below. The 1 is kept in the row, so later users of UnitRate see it
        // too.
        if (br->UnitRate == 0)
            br->UnitRate = 1;
        // Stored quantities are in base units and shown in the row's unit, without sign: -24 at a
        // rate of 12 shows as 2. SaveBillRowColorSize multiplies by the same rate.
        const double q = std::abs(ds.FieldByName(QStringLiteral("Quantity")).AsFloat()) / br->UnitRate;
        const QString colorId = ds.FieldByName(QStringLiteral("ColorID")).AsString();
        const QString sizeId = ds.FieldByName(QStringLiteral("SizeID")).AsString();
        const QString colorName = ds.FieldByName(QStringLiteral("ColorName")).AsString();
        const QString sizeName = ds.FieldByName(QStringLiteral("SizeName")).AsString();
        const int colorCol = int(ds.FieldByName(QStringLiteral("ColorCol")).AsInteger());
        const int sizeCol = int(ds.FieldByName(QStringLiteral("SizeCol")).AsInteger());
        // Rows imported from another bill have no column ids yet: their ware's are loaded.
        auto columnOf = [&](const QString& id) {
            int k = FindColorSizeColumn(grid, row, id);
            if (k <= 0 && !br->SelfID.isEmpty()) {
                LoadWareColorSizeIds(gridMode, grid, br->SelfID, row);
                k = FindColorSizeColumn(grid, row, id);
            }
            return k;
        };
        switch (gridMode) {
        case 1: {
            ColorSizeMatrix* m = br->SizeColorCells.get();
            // Column orders are 1-based and the matrix is 0-based. An order outside the matrix,
            // whose size was fixed by the row's maximum counts, is skipped.
            if (m && m->contains(colorCol - 1, sizeCol - 1)) {
                ColorSizeCell& c = m->at(colorCol - 1, sizeCol - 1);
                c.ColorID = colorId;
                c.SizeID = sizeId;
                c.ColorName = colorName;
                c.SizeName = sizeName;
                c.Quantity = q;
            }
            break;
        }
        // The row stands for one colour with its sizes spread across the block. Each record sets
        // the colour again, so if a line held several, the last one would remain.
        case 2: {
            grid->SetGridCell(15, row, colorName);
            br->ColorID = colorId;
            br->ColorColumn = colorCol - 1;
            const int k = columnOf(sizeId);
            if (k > 0)
                grid->SetGridCell(ColorSizeColumn(k), row, RoundByKindText(dkQuantity, q));
            break;
        }
        // The mirror of mode 2: one size for the row, colours across the block.
        case 3: {
            grid->SetGridCell(15, row, sizeName);
            br->SizeID = sizeId;
            br->SizeColumn = sizeCol - 1;
            const int k = columnOf(colorId);
            if (k > 0)
                grid->SetGridCell(ColorSizeColumn(k), row, RoundByKindText(dkQuantity, q));
            break;
        }
        // One colour and one size for the whole row. The quantity read here is not written to the
        // grid.
        case 4:
            br->ColorID = colorId;
            br->ColorColumn = colorCol - 1;
            br->SizeID = sizeId;
            br->SizeColumn = sizeCol - 1;
            grid->SetGridCell(14, row, colorName);
            grid->SetGridCell(15, row, sizeName);
            break;
        default: break;
        }
    }
}

// Sends one call per non-zero cell and stops at the first negative result. Cells sent before that
// are not taken back here, so the caller has to treat the whole save as failed.
int SaveBillRowColorSize(QChar state, int gridMode, int billId, BillRows& rows, TStringExGrid* grid, int row,
                         int lineId)
{
    BillRow* br = rowOf(rows, row);
    if (!IsColorSizeProfile() || !br || !grid)
        return 0;
    // Unlike the load, a missing rate is replaced only for this calculation and the row is left as
    // it is.
    const double rate = br->UnitRate != 0 ? br->UnitRate : 1.0;
    auto send = [&](const QString& color, const QString& size, double qty) {
        return colorSizeCall({GetUserID(), GetCompanyID(), billId, lineId, color, size, qty, QString(state), 0});
    };
    switch (gridMode) {
    case 1: {
        const ColorSizeMatrix* m = br->SizeColorCells.get();
        if (!m)
            return 0;
        for (const ColorSizeCell& c : m->cells) {
            if (std::abs(c.Quantity) < kZero)
                continue;
            if (const int code = send(c.ColorID, c.SizeID, c.Quantity * rate); code < 0)
                return code;
        }
        return 0;
    }
    case 2:
    case 3:
        // The id and the quantity of column k come from two grids and are paired by k alone. The
        // missing half, colour in mode 2 or size in mode 3, comes from the row.
        for (int k = 1; k <= ColorSizeBlockCount(); ++k) {
            const QString id = linkCell(grid, k + 10, row);
            const QString color = gridMode == 2 ? br->ColorID : id;
            const QString size = gridMode == 2 ? id : br->SizeID;
            const double q = ParseFloat(grid->GetGridCell(ColorSizeColumn(k), row));
            if (color.isEmpty() || size.isEmpty() || std::abs(q) < kZero)
                continue;
            if (const int code = send(color, size, q * rate); code < 0)
                return code;
        }
        return 0;
    case 4:
        if (br->ColorID.isEmpty() || br->SizeID.isEmpty())
            return 0;
        // Positive results become 0, so callers see only 0 or an error code. Unlike the other
        // modes, a zero quantity is sent as well.
        return std::min(0, send(br->ColorID, br->SizeID, ParseFloat(grid->GetGridCell(BillColumn(17), row)) * rate));
    default: return 0;
    }
}

// Takes the first record only, since a till row holds one colour and one size, and writes the same
// columns 14 and 15 as mode 4. When nothing is found the row keeps its values.
void LoadRetailRowColorSize(int billId, int detailId, BillRows& rows, TStringExGrid* grid, int row)
{
    BillRow* br = rowOf(rows, row);
    if (!IsColorSizeProfile() || !br || !grid)
        return;
    TClientDataSet ds;
    const QString sql = QStringLiteral("SELECT B.ColorID, B.SizeID, C.LongName AS ColorName, S.LongName AS SizeName, "
                                       "B.Quantity FROM AAAAABA B INNER JOIN AAAAACC C ON B.ColorID = C.SelfID INNER "
                                       "JOIN AAAAAEC S ON B.SizeID = S.SelfID WHERE (B.BillID = %1) AND (B.DetailID = "
                                       "%2) ")
                            .arg(billId)
                            .arg(detailId);
    if (PrepareSQLInto(ds, sql) < 0 || !ds.Active() || ds.IsEmpty())
        return;
    ds.First();
    br->ColorID = ds.FieldByName(QStringLiteral("ColorID")).AsString();
    br->SizeID = ds.FieldByName(QStringLiteral("SizeID")).AsString();
    grid->SetGridCell(14, row, ds.FieldByName(QStringLiteral("ColorName")).AsString());
    grid->SetGridCell(15, row, ds.FieldByName(QStringLiteral("SizeName")).AsString());
}

int SaveRetailRowColorSize(QChar state, int billId, int lineId, BillRows& rows, TStringExGrid* grid, int row)
{
    BillRow* br = rowOf(rows, row);
    if (!IsColorSizeProfile() || !br || !grid || br->ColorID.isEmpty() || br->SizeID.isEmpty())
        return 0;
    // A till line sends its quantity as entered: the till keeps no unit rate on the cell rows.
    const double q = ParseFloat(grid->GetGridCell(BillColumn(17), row));
    return std::min(0, colorSizeCall({GetUserID(), GetCompanyID(), billId, lineId, br->ColorID, br->SizeID, q,
                                      QString(state), 0}));
}

// The kind picks the master and cell tables and the filter: W and C by stock, B by stock and
// partner, E by partner only, R by type and partner. An unknown kind returns before the matrix is
// touched.
void LoadStockColorSizes(QChar kind, const QString& stockOrTypeId, const QString& partnerId,
                         std::shared_ptr<ColorSizeMatrix>& matrix, const QString& wareId)
{
    if (!IsColorSizeProfile() || wareId.isEmpty())
        return;
    QString master, cells, cond;
    const QString id = QuotedSql(stockOrTypeId), partner = QuotedSql(partnerId);
    switch (kind.unicode()) {
    case 'W': master = QStringLiteral("AAAAAFB"), cells = QStringLiteral("AAAAAFC");
        cond = QStringLiteral("And (A.StockID = %1)").arg(id);
        break;
    case 'C': master = QStringLiteral("AAAAAEH"), cells = QStringLiteral("AAAAAEI");
        cond = QStringLiteral("And (A.StockID = %1)").arg(id);
        break;
    case 'B': master = QStringLiteral("AAAAAEF"), cells = QStringLiteral("AAAAAEG");
        cond = QStringLiteral("And (A.StockID = %1) And (A.ClientID = %2)").arg(id, partner);
        break;
    case 'E': master = QStringLiteral("AAAAAEM"), cells = QStringLiteral("AAAAAEN");
        cond = QStringLiteral("And (A.ClientID = %1)").arg(partner);
        break;
    case 'R': master = QStringLiteral("AAAAAEU"), cells = QStringLiteral("AAAAAEV");
        cond = QStringLiteral("And (A.ReplaceType = %1) And (A.ClientID = %2)").arg(id, partner);
        break;
    default: return;
    }
    QStringList colors, sizes;
    // Takes ownership of the dataset and deletes it after reading the ids. A null dataset leaves
    // the list empty.
    auto list = [](TClientDataSet* ds, QStringList& out) {
        if (!ds)
            return;
        for (ds->First(); ds->Active() && !ds->Eof(); ds->Next())
            out << ds->FieldByName(QStringLiteral("SelfID")).AsString();
        delete ds;
    };
    list(LoadWareColors(wareId), colors);
    list(LoadWareSizes(wareId), sizes);
    // The position of an id in these lists is its matrix index, so both lists must be read before
    // any cell is placed. The new matrix is set before the query runs, so a failed query leaves it
    // with no quantities.
    if (!colors.isEmpty() && !sizes.isEmpty())
        matrix = std::make_shared<ColorSizeMatrix>(int(colors.size()), int(sizes.size()));
    TClientDataSet ds;
    // The condition is appended after the placeholders are filled, so its text is not searched for
    // markers again.
    const QString sql = QStringLiteral("SELECT A.WareID, B.ColorID, B.SizeID, B.Quantity, C.LongName AS ColorName, "
                                       "S.LongName AS SizeName FROM %1 A INNER JOIN %2 B ON A.IndexID = B.IndexID "
                                       "INNER JOIN AAAAACC C ON B.ColorID = C.SelfID INNER JOIN AAAAAEC S ON "
                                       "B.SizeID = S.SelfID WHERE (A.WareID = %3)")
                            .arg(master, cells, QuotedSql(wareId))
                        + cond;
    if (!matrix || PrepareSQLInto(ds, sql) < 0 || !ds.Active())
        return;
    for (ds.First(); !ds.Eof(); ds.Next()) {
        // An id missing from the ware's list gives -1, and the contains test stands between that
        // and the access to the cell.
        const int j = int(colors.indexOf(ds.FieldByName(QStringLiteral("ColorID")).AsString()));
        const int k = int(sizes.indexOf(ds.FieldByName(QStringLiteral("SizeID")).AsString()));
        if (!matrix->contains(j, k))
            continue;
        ColorSizeCell& c = matrix->at(j, k);
        c.ColorID = colors[j];
        c.SizeID = sizes[k];
        c.ColorName = ds.FieldByName(QStringLiteral("ColorName")).AsString();
        c.SizeName = ds.FieldByName(QStringLiteral("SizeName")).AsString();
        // Assigned, not added: if two records share a colour and size, the later one counts.
        c.Quantity = std::abs(ds.FieldByName(QStringLiteral("Quantity")).AsFloat());
    }
}

// Quantities go out as they stand, with no unit rate. Call 30008 takes the state and record id
// before the colour, an order different from that of call 1504. The first negative result ends the
// loop.
int SaveStockColorSizes(QChar state, int recordId, const ColorSizeMatrix* matrix)
{
    if (!IsColorSizeProfile() || !matrix)
        return 0;
    for (const ColorSizeCell& c : matrix->cells) {
        if (std::abs(c.Quantity) < kZero)
            continue;
        const int code = ResultCode(CallServer(
            30008, {GetUserID(), GetCompanyID(), QString(state), recordId, c.ColorID, c.SizeID, c.Quantity, 0}));
        if (code < 0)
            return code;
    }
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Columns

void RefreshColorSizeColumns(TStringExGrid* grid, const BillRows& rows, int gridMode, int row, int scope)
{
    const int n = ColorSizeBlockCount();
    if (!grid || n <= 0 || (gridMode != 2 && gridMode != 3))
        return;
    QStringList wares;
    // Scope 2 names the columns after the ware of one row. Otherwise each ware is taken once,
    // however many rows repeat it.
    if (scope == 2) {
        if (row > 0 && size_t(row) < rows.size() && !rows[size_t(row)].SelfID.isEmpty())
            wares << rows[size_t(row)].SelfID;
    } else {
        for (int r = 1; r < grid->RowCount() && size_t(r) < rows.size(); ++r)
            if (!rows[size_t(r)].SelfID.isEmpty() && !wares.contains(rows[size_t(r)].SelfID))
                wares << rows[size_t(r)].SelfID;
    }
    grid->BeginUpdate();
    std::vector<QString> captions(size_t(n + 1));
    const int lines = BuildColorSizeCaptions(gridMode, wares, captions);
    // The height is measured once and later calls start from that value. With a base of 20 and two
    // name lines the header becomes 20 + 24 + 1 = 45, and a second call gives 45 again instead of
    // growing further.
    QVariant base = grid->property(kBaseHeaderHeight);
    if (!base.isValid()) {
        base = grid->HeaderHeight();
        grid->setProperty(kBaseHeaderHeight, base);
    }
    grid->SetHeaderHeight(base.toInt() + lines * 12 + 1);
    // The block stands right after the colour/size column (logical 15). A column is shown
    // before it is moved: showing a column puts it after the visible ones.
    for (int k = 1; k <= n; ++k) {
        int pos = grid->GetColByColIndex(ColorSizeColumn(k));
        if (pos < 0)
            continue;
        TGridCol* col = grid->GridCol(pos);
        col->SetCaption(captions[size_t(k)]);
        // A column counts as used when something besides semicolons follows the "|": "S;" is used,
        // while ";;" is only padding and hides the column.
        const QString names = captions[size_t(k)].mid(captions[size_t(k)].indexOf(QLatin1Char('|')) + 1);
        const bool used = !QString(names).remove(QLatin1Char(';')).trimmed().isEmpty();
        col->IsSystemID = !used;
        col->IsFixedVisible = used;
        col->SaveColCustom = false;
        col->DoubleHeaderHeight = 14;
        col->SetDataTypePro(dpQuantity);
        col->SavedWidth = 25;
        if (!used) {
            grid->HideCol(pos);
            continue;
        }
        grid->ShowCol(pos);
        // The position is read again because showing the column may have moved it.
        pos = grid->GetColByColIndex(ColorSizeColumn(k));
        grid->SetColWidths(pos, 25);
        const int anchor = grid->GetColByColIndex(15);
        // Taking a column from the left of the anchor shifts the anchor one place left. With the
        // anchor at 8 and k = 2, a column from position 12 goes to 10, but one from position 3
        // goes to 9, since the anchor ends up at 7. Without an anchor the column stays where it
        // is.
        const int target = anchor < 0 ? pos : pos < anchor ? anchor + k - 1 : anchor + k;
        if (target != pos && target < grid->ColCount())
            grid->MoveColumn(pos, target);
    }
    grid->EndUpdate();
}

// A false result means the edited column is not part of the block or the row is outside the data
// rows, and the quantity cell is unchanged.
bool SumColorSizeQuantity(TStringExGrid* grid, int row, int designColumn)
{
    if (!grid || !IsColorSizeColumn(designColumn) || row <= 0 || row >= grid->RowCount())
        return false;
    QList<double> values;
    for (int k = 1; k <= ColorSizeBlockCount(); ++k)
        values << ParseFloat(grid->GetGridCell(ColorSizeColumn(k), row));
    grid->SetGridCell(BillColumn(17), row, RoundByKindText(dkQuantity, SumByKind(dkQuantity, values)));
    return true;
}

double SumColorSizeCells(const ColorSizeMatrix* matrix)
{
    if (!matrix)
        return 0;
    QList<double> values;
    for (const ColorSizeCell& c : matrix->cells)
        values << c.Quantity;
    return SumByKind(dkQuantity, values);
}

// The flag belongs to the column, not the cell, so it reflects the last row passed in and has to
// be set again when another row becomes current. With 10 columns and a MaxSizeCount of 4, columns
// 5 to 10 are locked. Other modes, or a row out of range, leave the whole block open.
void LockColorSizeColumns(TStringExGrid* grid, const BillRows& rows, int gridMode, int row)
{
    const int n = ColorSizeBlockCount();
    if (!grid || n <= 0)
        return;
    int open = n;
    if (row > 0 && size_t(row) < rows.size()) {
        if (gridMode == 2)
            open = rows[size_t(row)].MaxSizeCount;
        else if (gridMode == 3)
            open = rows[size_t(row)].MaxColorCount;
    }
    for (int k = 1; k <= n; ++k) {
        const int pos = grid->GetColByColIndex(ColorSizeColumn(k));
        if (pos >= 0)
            grid->GridCol(pos)->SetReadOnly(k > open);
    }
    // The auxiliary quantity and the quantity follow from the cells.
    for (int logical : {16, 17}) {
        const int pos = grid->GetColByColIndex(BillColumn(logical));
        if (pos >= 0)
            grid->GridCol(pos)->SetReadOnly(true);
    }
}

void CopyGrid(TStringExGrid* target, const TStringExGrid* source)
{
    if (!target || !source)
        return;
    // The counts come first, because the loops below address every source column and row in the
    // target.
    target->SetColCount(source->ColCount());
    target->SetRowCount(source->RowCount());
    for (int c = 0; c < source->ColCount(); ++c) {
        const TGridCol* from = source->GridCol(c);
        TGridCol* to = target->GridCol(c);
        to->ColIndex = from->ColIndex;
        to->SetCaption(from->Caption());
        to->IsSystemID = from->IsSystemID;
        to->IsFixedVisible = from->IsFixedVisible;
        to->SetControlType(from->ControlType());
        to->SetDataTypePro(from->DataTypePro());
        to->Width = from->Width;
    }
    for (int r = 0; r < source->RowCount(); ++r)
        target->SetRows(r, source->GetRows(r));
    // Link grids are copied by the same function, which ends at a grid without one. An existing
    // link grid of the target is reused, and it is left alone when the source has none.
    if (TStringExGrid* link = source->LinkGrid()) {
        if (!target->LinkGrid()) {
            // The target is passed as the parent, which ties the new grid's lifetime to it. It is
            // hidden because it only holds data.
            auto* copy = new TStringExGrid(target);
            copy->hide();
            target->SetLinkGrid(copy);
        }
        CopyGrid(target->LinkGrid(), link);
    }
}

// Row 0 is accepted here, unlike in rowOf. The target must already be large enough: an index out
// of range on either side copies nothing.
void CopyRowRecordFrom(BillRows& target, const BillRows& source, int targetRow, int sourceRow)
{
    if (targetRow < 0 || sourceRow < 0 || size_t(targetRow) >= target.size() || size_t(sourceRow) >= source.size())
        return;
    target[size_t(targetRow)] = source[size_t(sourceRow)];
}

} // namespace ycb::bills
