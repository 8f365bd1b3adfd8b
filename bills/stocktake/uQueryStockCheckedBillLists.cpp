// The rows of the counting sheet: goods added or changed, the counted, whole-stock and
// uncounted lists and the conversion of the uncounted ones, book figures taken back to the check
// date, and serial-managed goods counted serial by serial.
#include "bills/entry/lines/uQuerySerialNo.h"
#include "bills/entry/lines/uQueryWareStockBlock.h"
#include "bills/stocktake/StocktakeCalls.h"
#include "bills/stocktake/uQueryStockCheckedBill.h"
#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "core/login/LoginContext.h"
#include "core/login/Settings.h"
#include "core/login/WorkLog.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/server/Connection.h"
#include "core/util/NumberUtils.h"
#include "core/util/TextUtils.h"
#include "masterdata/select/uSelectBasic.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>

#include <cmath>

using namespace chk;

namespace {

// Shown by listLostConnection, for every ServerError caught in this unit.
const char* const kListsLostConnection = "连接服务器失败，请检查网络是否正确连接。";

// A field that the query lacks and a field that is null both come back as empty text, so callers
// can test for blank without knowing which queries carry the field. Names go through fromUtf8
// because some of them are Chinese.
QString listField(TClientDataSet& ds, const char* name)
{
    TField* f = ds.FindField(QString::fromUtf8(name));
    return f && !f->IsNull() ? f->AsString() : QString();
}

// The same leniency for numbers: a missing or null field counts as 0. Where null and 0 must be
// told apart, test the text from listField instead, as loadStockList does for CheckedNumber.
double listNumber(TClientDataSet& ds, const char* name)
{
    TField* f = ds.FindField(QString::fromUtf8(name));
    return f && !f->IsNull() ? f->AsFloat() : 0.0;
}

// Doubles single quotes so that a value can stand inside an SQL string literal: A'1 becomes A''1.
// The text is taken by value, so the caller's string stays as it is.
QString listQuoted(QString s)
{
    return s.replace(QLatin1Char('\''), QLatin1String("''"));
}

void listLostConnection()
{
    QString answer;
    ShowMessageForm(QStringLiteral("错误"), QString::fromUtf8(kListsLostConnection), QStringLiteral("myok"), answer, QStringLiteral("stop"));
}

// Which server fields fill which backing columns of a list line and of an added goods line.
struct ListSource {
    // Backing column in GridTemp, not a column of the visible grid.
    int col;
    const char* list;
    // Null where the query for added goods supplies no such value; writeListSources then leaves
    // the cell alone.
    const char* added;
    // 0 copies the field as text; any other value is the kind handed to RoundByKindText, here 1
    // for quantities, 2 for prices and 3 for amounts.
    int kind;
};
// A column that both queries deliver belongs in this table. The unit price has no source for added
// goods, which is why AddCheckWare derives it with setBookPrice.
const ListSource kListSources[] = {
    {bWare, "SelfID", "SelfID", 0},         {bPrice, "Price", nullptr, 2},           {bRetail, "PriceRetail", "零售价", 2},
    {bBook, "Quantity", "库存量", 1},       {bReferBook, "ReferQuantity", "参考库存量", 1}, {bAmount, "SumTo", "金额", 3},
    {bCode, "CodeName", "CodeName", 0},     {bName, "LongName", "LongName", 0},      {bBarcode, "BarCode", "BarCode", 0},
    {bStandard, "Standard", "规格", 0},      {bModel, "WareType", "型号", 0},          {bOrigin, "ProducingArea", "ProducingArea", 0},
    {bUnit, "UnitName0", "UnitName0", 0},   {bBatch, "WareOrder", "WareOrder", 0},   {bCosting, "CostingMode", "CostingMode", 0},
    {bBatchCode, "BlockNumber", "BlockNumber", 0}, {bProduceDate, "ProduceDate", "ProduceDate", 0},
    {bExpiry, "OverdueDate", "OverdueDate", 0}, {bSerial, "StrictSerial", "StrictSerial", 0},
    {bPosition, "PositionID", "PositionID", 0}, {bPositionName, "PositionName", "PositionName", 0},
};

// The flag picks which of the two field names is read. Numeric kinds write a rounded 0 for a null
// field, while text kinds write an empty cell.
void writeListSources(TStringExGrid* grid, int row, TClientDataSet& ds, bool added)
{
    for (const ListSource& s : kListSources) {
        const char* name = added ? s.added : s.list;
        if (!name)
            continue;
        grid->SetCells(s.col, row, s.kind ? RoundByKindText(s.kind, listNumber(ds, name)) : listField(ds, name));
    }
}

// Serial lines of a query: serial, memo and status, each ended by a carriage return.
QString serialTextOf(TClientDataSet& ds)
{
    // One serial S1 with memo m and status 0 gives S1, m and 0, each followed by a carriage
    // return, so the pieces always come in threes and an empty memo still holds its place.
    QString text;
    for (ds.First(); !ds.Eof(); ds.Next())
        text += listField(ds, "SerialNo") + QLatin1Char('\r') + listField(ds, "Memo") + QLatin1Char('\r') + listField(ds, "Status") +
                QLatin1Char('\r');
    return text;
}

// The unit price of a line: its book amount over its book quantity.
void setBookPrice(TStringExGrid* grid, int row)
{
    // With a book quantity of 10 and an amount of 25 the price becomes 2.5. If either figure is
    // practically zero the price is 0, which also keeps the division away from a zero quantity.
    const double qty = ParseFloat(grid->Cells(bBook, row));
    const double amount = ParseFloat(grid->Cells(bAmount, row));
    grid->SetCells(bPrice, row, std::fabs(qty) > 1e-9 && std::fabs(amount) > 1e-9 ? RoundByKindText(2, amount / qty) : QStringLiteral("0"));
}

} // namespace

bool TfrmQueryStockCheckedBill::listLineSkipped(double bookQuantity) const
{
    // Selection 1 hides lines with no book quantity and selection 2 shows nothing but those; any
    // other selection skips no line. The tolerance lets a rounding remainder such as 0.0000000001
    // pass for zero, while a negative stock is not zero.
    const bool zero = std::fabs(bookQuantity) < 1e-9;
    return (cbxStockNumber->currentIndex() == 1 && zero) || (cbxStockNumber->currentIndex() == 2 && !zero);
}

// ---- adding and changing goods ----------------------------------------------------------------

bool TfrmQueryStockCheckedBill::AddCheckWareByPick()
{
    // Returns false when a choice is cancelled and also when the goods are already on the sheet,
    // where the cursor just moves to their row. True means that AddCheckWare succeeded and the
    // view was refreshed.
    const int col = MainGrid->GetCurColIndex();
    const QString search = col == vCode || col == vName ? MainGrid->GetGridCell(col, MainGrid->Row()) : QString();
    ycb::TBaseArray picks;
    if (!SelectBasic(QLatin1Char('P'), col == vCode ? QLatin1Char('1') : QLatin1Char('2'), search, QStringLiteral("00000"), StockID, 0, 8,
                     picks) ||
        picks.isEmpty())
        return false;
    ycb::TBaseRecord ware = picks.first();
    // The position is asked for only when UsePos is on and PosSimpleMode is 2 or 3. It must be
    // known before the batch is chosen, because the batch selection is narrowed by it.
    if (TextToBool(GetSysParam(QStringLiteral("UsePos"), QStringLiteral("False"))) &&
        (GetSysParam(QStringLiteral("PosSimpleMode"), QStringLiteral("0")).toInt() == 2 ||
         GetSysParam(QStringLiteral("PosSimpleMode"), QStringLiteral("0")).toInt() == 3)) {
        ycb::TBaseArray positions;
        if (!SelectBasic(QLatin1Char('O'), QLatin1Char('0'), QString(), QStringLiteral("00000"), StockID, 0, 272, positions, 0,
                         ware.SelfID, PositionID) ||
            positions.isEmpty())
            return false;
        ware.PositionID = positions.first().SelfID;
    }
    // Goods without batch costing keep batch 0 and empty texts, and these go to the server query
    // unchanged.
    int batch = 0;
    QString batchCode, produceDate;
    // The costing mode is tested first, so the server query in IsWareClass runs only for goods
    // that keep batches.
    if (ware.CostingMode != 0 && !IsWareClass(ware.SelfID)) {
        TStockBlockRecord block;
        // A selection that comes back with WareOrder -1 holds no batch and is treated like a
        // cancelled one.
        if (!SelectWareStockBlock(ware.SelfID, StockID, ware.PositionID, QString(), ware.CostingMode, QLatin1Char('S'), QLatin1Char('G'),
                                  GetCompanyID(), block) ||
            block.WareOrder == -1)
            return false;
        batch = block.WareOrder;
        batchCode = block.BlockNumber;
        produceDate = block.ProduceDate;
        // The position of the chosen batch replaces the earlier one, so the duplicate check below
        // and the new line both use the place where that batch lies.
        if (TextToBool(GetSysParam(QStringLiteral("UsePos"), QStringLiteral("False"))))
            ware.PositionID = block.PositionID;
    }
    // The first empty row takes the goods, unless the same line is already on the sheet.
    int target = 0;
    // The scan stops at the first empty row, so it relies on the sheet being filled from row 1
    // without gaps.
    for (int r = 1; r < MainGrid->RowCount(); ++r) {
        if (!IsFilledRow(r)) {
            target = r;
            break;
        }
        // Goods and position identify a line. For goods with a costing mode, batch number, batch
        // code and production date must agree too, so two batches of one goods at one position get
        // a row each.
        bool same = GridTemp->Cells(bWare, r) == ware.SelfID && GridTemp->Cells(bPosition, r) == ware.PositionID;
        if (same && ware.CostingMode != 0)
            same = MainGrid->GetGridCell(vBatch, r).toInt() == batch && MainGrid->GetGridCell(vBatchCode, r) == batchCode &&
                   MainGrid->GetGridCell(vProduceDate, r) == produceDate;
        if (same) {
            MainGrid->SetRow(r);
            return false;
        }
    }
    // Without an empty row the target lies one past the last row, and AddCheckWare enlarges the
    // grid when it writes there.
    if (target == 0)
        target = qMax(1, MainGrid->RowCount());
    // The target may not exist yet, so the cursor is held to the last row for now; it moves to the
    // target itself after the refresh.
    MainGrid->SetRow(qMin(target, MainGrid->RowCount() - 1));
    if (!AddCheckWare(batchCode, StockID, ware.SelfID, ware.PositionID, target, batch, produceDate))
        return false;
    RefreshSheetView();
    MainGrid->SetRow(target);
    MainGrid->SetColByColIndex(vCounted);
    return true;
}

void TfrmQueryStockCheckedBill::tbEditClick()
{
    WriteWorkLog(windowTitle(), QStringLiteral("修改"), GetUserName() + QStringLiteral("修改"));
    const int row = MainGrid->Row();
    // A row without a row number holds no goods to change, so the click adds goods instead.
    if (row <= 0 || MainGrid->GetGridCell(vRow, row).trimmed().isEmpty()) {
        AddCheckWareByPick();
        return;
    }
    const int col = MainGrid->GetCurColIndex();
    const QString search = col == vCode || col == vName ? MainGrid->GetGridCell(col, row) : QString();
    ycb::TBaseArray picks;
    if (!SelectBasic(QLatin1Char('P'), col == vCode ? QLatin1Char('1') : QLatin1Char('2'), search, QStringLiteral("00000"), StockID, 0, 8,
                     picks, 0, QString(), PositionID) ||
        picks.isEmpty())
        return;
    const ycb::TBaseRecord ware = picks.first();
    int batch = 0;
    QString batchCode, produceDate;
    if (ware.CostingMode != 0 && !IsWareClass(ware.SelfID)) {
        TStockBlockRecord block;
        if (!SelectWareStockBlock(ware.SelfID, StockID, QString(), QString(), ware.CostingMode, QLatin1Char('S'), QLatin1Char('G'),
                                  GetCompanyID(), block) ||
            block.WareOrder == -1)
            return;
        batch = block.WareOrder;
        batchCode = block.BlockNumber;
        produceDate = block.ProduceDate;
    }
    // The whole sheet is searched, the edited row included: picking the same goods and batch again
    // only moves the cursor to the counted column and leaves the count untouched.
    const int found = FindWareBatchRow(ware.SelfID, batch);
    if (found > 0) {
        MainGrid->SetRow(found);
        MainGrid->SetColByColIndex(vCounted);
        return;
    }
    // The changed row's first line takes its place; further lines of the goods go to the end,
    // not over the rows that follow.
    GridTemp->DeleteRow(row);
    // The blank row keeps the place open. AddCheckWare finds it unfilled and writes its first line
    // there without another insert.
    GridTemp->InsertRow(row);
    if (AddCheckWare(batchCode, StockID, ware.SelfID, ware.PositionID, row, batch, produceDate)) {
        RefreshSheetView();
        MainGrid->SetRow(row);
        MainGrid->SetColByColIndex(vCounted);
    } else {
        GridTemp->DeleteRow(row);
        RefreshSheetView();
    }
}

// Compares goods and batch number only. A blank batch cell reads as 0, so it matches goods picked
// without a batch. Returns -1 if there is no such row; row 0 is never examined.
int TfrmQueryStockCheckedBill::FindWareBatchRow(const QString& wareId, int batch) const
{
    for (int r = 1; r < GridTemp->RowCount(); ++r)
        if (GridTemp->Cells(bWare, r) == wareId && GridTemp->Cells(bBatch, r).trimmed().toInt() == batch)
            return r;
    return -1;
}

// Each call asks the server, and a negative result is taken as no. Callers use the answer to leave
// out the batch selection.
bool TfrmQueryStockCheckedBill::IsWareClass(const QString& wareId) const
{
    return SrvPrepareSQL(QStringLiteral("SELECT LongName FROM AAAAAFT  WHERE (SelfID='%1')and (NodeSum>0)").arg(listQuoted(wareId.trimmed()))) >= 0;
}

// True means that the query could be read, not that a row was written: lines dropped by the stock
// filter or by the key lookup do not make it fail. Several lines may be written for one goods,
// from the target row downwards.
bool TfrmQueryStockCheckedBill::AddCheckWare(const QString& batchCode, const QString& stockId, const QString& wareId,
                                             const QString& positionId, int targetRow, int batch, const QString& produceDate)
{
    // QueryDataSet is shared with loadStockList, so whatever it still held is closed before the
    // new query.
    QueryDataSet.Close();
    int rc = 0;
    try {
        rc = ycb::stocktake::SrvLoadCheckWare(QueryDataSet, CSGridMode, stockId, positionId, wareId, batch, batchCode, produceDate);
    } catch (const ServerError&) {
        listLostConnection();
        return false;
    }
    if (rc < 0 || !QueryDataSet.Active())
        return false;
    int r = targetRow;
    bool wrote = false;
    // Inserting at a filled row shifts the rows below; the lines then go in one after another.
    for (QueryDataSet.First(); !QueryDataSet.Eof(); QueryDataSet.Next()) {
        // The filter looks at the stock as the server returned it, before the correction to the
        // check date. Nothing has been inserted at this point, so a skipped line leaves no gap.
        const double book = listNumber(QueryDataSet, "库存量");
        if (listLineSkipped(book))
            continue;
        // Both arrays run in parallel: each key value belongs to the column at the same index, so
        // a change to one needs the same change in the other.
        const int keyCols[5]{bWare, bBatch, bBatchCode, bPosition, bProduceDate};
        const QString keyValues[5]{listField(QueryDataSet, "SelfID"), listField(QueryDataSet, "WareOrder"),
                                   listField(QueryDataSet, "BlockNumber"), listField(QueryDataSet, "PositionID"),
                                   listField(QueryDataSet, "ProduceDate")};
        if (!FindCheckRow(GridTemp, keyCols, keyValues).first)
            continue;
        // With an empty target row 3 and two lines, the first goes into row 3 and the second opens
        // a new row 4, pushing the old row 4 down to 5. Without the insert the second line would
        // overwrite it.
        if (wrote || IsFilledRow(r))
            GridTemp->InsertRow(r);
        // Leaves one empty row below the new line: if r is 5 and the grid has 5 rows, it grows to
        // 7, rows 0 to 6, and row 6 stays free.
        if (r >= GridTemp->RowCount())
            GridTemp->SetRowCount(r + 2);
        // The linked grid must have at least as many rows as GridTemp before the line is written.
        if (GridTemp->LinkGrid()->RowCount() < GridTemp->RowCount())
            GridTemp->LinkGrid()->SetRowCount(GridTemp->RowCount());
        writeListSources(GridTemp, r, QueryDataSet, true);
        GridTemp->SetCells(bStock, r, StockID);
        // An empty stored id marks a line that has no saved row; tbSerialNoClick then looks for
        // its serials in the stock instead of the saved sheet.
        GridTemp->SetCells(bStoredId, r, QString());
        writeTwin(GridTemp, r, QueryDataSet);
        GridTemp->SetCells(bBookMixed, r, FormatCheckUnitQty(GridTemp, r, GridTemp->Cells(bBook, r)));
        writeProfile(GridTemp, r, QueryDataSet);
        // Serials are fetched at once only for goods marked 1. If the query fails the loaded mark
        // stays unset, so tbSerialNoClick tries again when the user opens the serials.
        if (listField(QueryDataSet, "StrictSerial").trimmed() == QLatin1String("1")) {
            const auto [ok, text] = LoadStockSerials(wareId, stockId, CheckDate, listField(QueryDataSet, "WareOrder").toInt());
            if (ok) {
                GridTemp->SetCells(bSerialText, r, text);
                GridTemp->SetCells(bSerialLoaded, r, QStringLiteral("1"));
            }
        }
        // The mixed-unit text was built from the uncorrected quantity and is therefore formatted
        // again. The price is left to the next call, which is needed even when there is nothing to
        // correct.
        CorrectToCheckDate(r, QString::number(batch), true, false);
        setBookPrice(GridTemp, r);
        // A new line is counted at its book quantity until the user changes it.
        GridTemp->SetCells(bCounted, r, GridTemp->Cells(bBook, r));
        // Repeated here because CorrectToCheckDate sets the counts only when it finds a
        // correction; without a check date it returns before touching the row.
        GridTemp->SetCells(bCountedMixed, r, QString());
        GridTemp->SetCells(bReferCounted, r, GridTemp->Cells(bReferBook, r));
        wrote = true;
        ++r;
    }
    QueryDataSet.Close();
    return true;
}

// ---- book figures at the check date -----------------------------------------------------------

bool TfrmQueryStockCheckedBill::CorrectToCheckDate(int row, const QString& batchText, bool reformatBook, bool recomputePrice)
{
    // Takes the server's figures for the check date off the book values of one row. Without a
    // check date the current figures stand. False is returned only for a lost connection.
    if (CheckDate.trimmed().isEmpty())
        return true;
    // The batch goes into the statement unquoted, so only text that survives the round trip
    // through a number is used: 12 passes, while 012, 1a or blank are sent as 0.
    const bool numeric = !batchText.trimmed().isEmpty() && QString::number(batchText.trimmed().toLongLong()) == batchText.trimmed();
    const QString sql = QStringLiteral("AAAAAWF '%1','%2','%3','%4',%5,'%6'")
                            .arg(listQuoted(GetUserID()), listQuoted(GetCompanyID()), listQuoted(StockID),
                                 listQuoted(GridTemp->Cells(bWare, row)), numeric ? batchText.trimmed() : QStringLiteral("0"),
                                 listQuoted(CheckDate));
    try {
        // No result row means that there is nothing to take off, so the figures stay and the call
        // counts as a success.
        if (PrepareSQLInto(SQLDataSet, sql) < 0 || !SQLDataSet.Active() || SQLDataSet.RecordCount() == 0)
            return true;
    } catch (const ServerError&) {
        listLostConnection();
        return false;
    }
    SQLDataSet.First();
    // The columns are read by position: quantity, reference quantity, amount. A book quantity of
    // 12 with a returned 5 becomes 7.
    const double q = SQLDataSet.Fields(0).AsFloat(), rq = SQLDataSet.Fields(1).AsFloat(), a = SQLDataSet.Fields(2).AsFloat();
    GridTemp->SetCells(bBook, row, RoundByKindText(1, ParseFloat(GridTemp->Cells(bBook, row)) - q));
    GridTemp->SetCells(bReferBook, row, RoundByKindText(1, ParseFloat(GridTemp->Cells(bReferBook, row)) - rq));
    GridTemp->SetCells(bAmount, row, RoundByKindText(3, ParseFloat(GridTemp->Cells(bAmount, row)) - a));
    if (reformatBook)
        GridTemp->SetCells(bBookMixed, row, FormatCheckUnitQty(GridTemp, row, GridTemp->Cells(bBook, row)));
    // Overwrites the counts as well, so a caller that has a real count must write it after this
    // call.
    GridTemp->SetCells(bCounted, row, GridTemp->Cells(bBook, row));
    GridTemp->SetCells(bReferCounted, row, GridTemp->Cells(bReferBook, row));
    if (recomputePrice)
        setBookPrice(GridTemp, row);
    SQLDataSet.Close();
    return true;
}

// ---- the lists --------------------------------------------------------------------------------

bool TfrmQueryStockCheckedBill::LoadWholeStockList()
{
    return loadStockList(0);
}

void TfrmQueryStockCheckedBill::LoadUncountedList()
{
    loadStockList(1);
}

// Kind 0 the whole stock, counted as stored; kind 1 the goods nobody counted, each at its book
// quantity. The book figures go back to the check date before the employee's stored counts are
// laid over them, so that a later movement never overwrites a count.
bool TfrmQueryStockCheckedBill::loadStockList(int kind)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Both kinds use the same server call; the kind decides what is returned.
    ycb::stocktake::SrvLoadCheckStockList(QueryDataSet, StockID, PositionID, kind);
    const int records = QueryDataSet.Active() ? QueryDataSet.RecordCount() : 0;
    // An empty whole-stock list returns before GridTemp is touched, so the present sheet stays. An
    // empty uncounted list goes on and clears the sheet. The wait cursor is lifted for the message
    // and set again, because Qt stacks override cursors and the restore at the end needs its
    // partner.
    if (records == 0) {
        QApplication::restoreOverrideCursor();
        if (kind == 0)
            return false;
        QString answer;
        ShowMessageForm(QStringLiteral("提示"), QStringLiteral("无未盘点商品"), QStringLiteral("myok"), answer);
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    GridTemp->ClearAllRows();
    // Data starts at row 1, so two extra rows leave row 0 and one empty row at the end.
    GridTemp->SetRowCount(records + 2);
    GridTemp->LinkGrid()->SetRowCount(records + 2);
    GridTemp->SetColCount(BackColCount());
    int r = 0;
    bool ok = true;
    for (QueryDataSet.First(); records > 0 && !QueryDataSet.Eof() && ok; QueryDataSet.Next()) {
        if (listLineSkipped(listNumber(QueryDataSet, "Quantity")))
            continue;
        // The row advances only for lines that pass the filter, which keeps the sheet free of
        // gaps.
        ++r;
        writeListSources(GridTemp, r, QueryDataSet, false);
        GridTemp->SetCells(bStock, r, StockID);
        writeTwin(GridTemp, r, QueryDataSet);
        GridTemp->SetCells(bBookMixed, r, FormatCheckUnitQty(GridTemp, r, GridTemp->Cells(bBook, r)));
        writeProfile(GridTemp, r, QueryDataSet);
        if (listField(QueryDataSet, "StrictSerial").trimmed() == QLatin1String("1")) {
            const auto [found, text] = LoadStockSerials(GridTemp->Cells(bWare, r), StockID, CheckDate, GridTemp->Cells(bBatch, r).toInt());
            if (found) {
                GridTemp->SetCells(bSerialText, r, text);
                GridTemp->SetCells(bSerialLoaded, r, QStringLiteral("1"));
            }
        }
        // This must come before the counts below, since it sets them to the corrected book
        // quantity. A lost connection ends the loop once the current row is finished.
        ok = CorrectToCheckDate(r, GridTemp->Cells(bBatch, r), kind == 1, true);
        // A goods nobody counted stands at its book quantity, as a converted uncounted line does:
        // leaving it uncounted is no count of zero, and it makes no difference.
        const bool counted = kind == 0 && !listField(QueryDataSet, "CheckedNumber").trimmed().isEmpty();
        GridTemp->SetCells(bCounted, r, counted ? RoundByKindText(1, listNumber(QueryDataSet, "CheckedNumber")) : GridTemp->Cells(bBook, r));
        GridTemp->SetCells(bReferCounted, r,
                           counted ? RoundByKindText(1, listNumber(QueryDataSet, "CheckedReferNumber")) : GridTemp->Cells(bReferBook, r));
        // Counts in WareJobGrid, filled by tbAllClick beforehand, take precedence over the
        // server's figure. Goods, batch and position must all match, and rows without goods are
        // passed over.
        for (int s = 1; kind == 0 && s < WareJobGrid->RowCount(); ++s)
            if (!WareJobGrid->Cells(bWare, s).isEmpty() && WareJobGrid->Cells(bWare, s) == GridTemp->Cells(bWare, r) &&
                WareJobGrid->Cells(bBatch, s) == GridTemp->Cells(bBatch, r) && WareJobGrid->Cells(bPosition, s) == GridTemp->Cells(bPosition, r)) {
                GridTemp->SetCells(bCounted, r, WareJobGrid->Cells(bCounted, s));
                GridTemp->SetCells(bReferCounted, r, WareJobGrid->Cells(bReferCounted, s));
            }
        if (kind == 0)
            GridTemp->SetCells(bCountedMixed, r, FormatCheckUnitQty(GridTemp, r, GridTemp->Cells(bCounted, r)));
    }
    QueryDataSet.Close();
    QApplication::restoreOverrideCursor();
    return true;
}

void TfrmQueryStockCheckedBill::tbAllClick()
{
    // The button switches between the counted goods and the whole stock. The flag changes only
    // after a successful load, so it keeps matching what the sheet shows.
    if (WholeStockShown) {
        if (LoadCheckRows(GridTemp, PersonID, StockID, PositionID)) {
            RefreshSheetView();
            WholeStockShown = false;
        }
        return;
    }
    // The employee's rows are loaded first, and with an empty position, because loadStockList lays
    // them over the stock lines while it builds them.
    if (LoadCheckRows(WareJobGrid, PersonID, StockID, QString()) && LoadWholeStockList()) {
        RefreshSheetView();
        WholeStockShown = true;
    }
}

void TfrmQueryStockCheckedBill::tbCheckClick()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    setWindowTitle(QStringLiteral("库存商品盘点【已盘点商品】"));
    PendingSave = true;
    // Set so that tbAllClick takes its first branch, loads the counted rows and clears the flag
    // again; with false it would bring up the whole stock.
    WholeStockShown = true;
    tbAllClick();
    tbCheck->setEnabled(false);
    tbNoCheck->setEnabled(true);
    tbAdd->setEnabled(true);
    tbDraft->setEnabled(true);
    tbConversion->setEnabled(false);
    setEditorMode(true);
    QApplication::restoreOverrideCursor();
}

void TfrmQueryStockCheckedBill::tbNoCheckClick()
{
    // The question appears only if the sheet has a first row and changes are pending. Cancelling
    // leaves list, title and buttons as they were.
    if (IsFilledRow(1) && PendingSave) {
        QString answer;
        ShowMessageForm(QStringLiteral("提示"), QStringLiteral("点击\"确定\"保存并进入未盘点商品表，反之点\"取消\"！"), QStringLiteral("myokcancel"),
                        answer);
        if (answer != QLatin1String("myok"))
            return;
        SaveCheckSheet();
    }
    setWindowTitle(QStringLiteral("库存商品盘点【未盘点商品】"));
    LoadUncountedList();
    RefreshSheetView();
    tbCheck->setEnabled(true);
    tbNoCheck->setEnabled(false);
    tbAdd->setEnabled(false);
    tbDraft->setEnabled(false);
    tbConversion->setEnabled(true);
    // The uncounted list is only displayed, so leaving it must not ask for saving;
    // tbConversionClick sets the flag again before it saves.
    PendingSave = false;
    setEditorMode(false);
}

void TfrmQueryStockCheckedBill::tbConversionClick()
{
    // Looking at row 1 is enough, because loadStockList fills the rows without gaps.
    if (!IsFilledRow(1)) {
        QString answer;
        ShowMessageForm(QStringLiteral("提示"), QStringLiteral("没有未盘点数据需要转换成盘点数据。"), QStringLiteral("myok"), answer,
                        QStringLiteral("stop"));
        return;
    }
    QString answer;
    ShowMessageForm(QStringLiteral("盘点"), QStringLiteral("确信把未盘点数据转换成盘点数据"), QStringLiteral("myokcancel"), answer);
    if (answer != QLatin1String("myok"))
        return;
    // The uncounted lines are saved beside the stored rows, each at its book quantity.
    ReplaceOnSave = false;
    PendingSave = true;
    tbConversion->setEnabled(false);
    SaveCheckSheet();
    // Returns to the counted goods and loads them anew from the server, including button states
    // and editor mode.
    tbCheckClick();
}

// ---- serial numbers ---------------------------------------------------------------------------

std::pair<bool, QString> TfrmQueryStockCheckedBill::LoadSavedSerials(const QString& storedRowId) const
{
    // The id passes through a number before it enters the statement, so blank or non-numeric text
    // becomes 0. The first member of the result is false if the query fails, which keeps failure
    // apart from a row without serials.
    const QString id = QString::number(storedRowId.trimmed().toLongLong());
    TClientDataSet rows;
    if (PrepareSQLInto(rows, QStringLiteral("Select * from AAAAAEJ where CheckedID = %1 AND CompanyID = '%2'").arg(id, listQuoted(GetCompanyID()))) < 0)
        return {false, QString()};
    return {true, serialTextOf(rows)};
}

std::pair<bool, QString> TfrmQueryStockCheckedBill::LoadStockSerials(const QString& wareId, const QString& stockId,
                                                                    const QString& checkDate, int batch) const
{
    // A batch above 0 narrows the serials to that batch by a join on IndexID; 0 or less reads the
    // serials of the goods in every batch.
    const QString source = batch > 0 ? QStringLiteral("(SELECT b.* FROM AAAAAEY a INNER JOIN AAAAAEW b ON a.IndexID = b.IndexID AND "
                                                      "a.WareOrder =%1) SSTab")
                                           .arg(batch)
                                     : QStringLiteral("AAAAAEW");
    const QString where = QStringLiteral(" WHERE WareID = '%1' AND StockID = '%2' AND CompanyID = '%3'")
                              .arg(listQuoted(wareId), listQuoted(stockId), listQuoted(GetCompanyID()));
    QString sql;
    if (checkDate.trimmed().isEmpty()) {
        sql = QStringLiteral("SELECT SerialNo, Memo, 0 AS Status FROM ") + source + where;
    } else {
        const QString date = listQuoted(checkDate.trimmed());
        // Rebuilds the serials as of the check date. With A and B in stock now, a later record
        // with TAG 3 for C and one with TAG 2 for B, the union gives A, B and C, and the exclusion
        // leaves A and C. UNION also drops identical rows. Records dated exactly at the check date
        // do not count as later.
        sql = QStringLiteral("SELECT * FROM (SELECT SerialNo, Memo, 0 AS Status FROM ") + source + where + QStringLiteral("UNION ") +
              QStringLiteral("SELECT SerialNo, Memo, 0 AS Status FROM AAAAABP") + where + QStringLiteral("  AND BillDate > '") + date +
              QStringLiteral("' AND TAG = 3) TempTable ") + QStringLiteral("WHERE SerialNo NOT IN(SELECT SerialNo FROM AAAAABP") + where +
              QStringLiteral("  AND BillDate > '") + date + QStringLiteral("' AND TAG = 2) ");
    }
    TClientDataSet rows;
    if (PrepareSQLInto(rows, sql) < 0)
        return {false, QString()};
    return {true, serialTextOf(rows)};
}

void TfrmQueryStockCheckedBill::tbSerialNoClick()
{
    const int row = MainGrid->Row();
    if (!tbSerialNo->isEnabled() || !tbSerialNo->isVisible() || !IsFilledRow(row))
        return;
    QString text;
    // Serials already held in the row win, so earlier entries are not replaced by server data. The
    // loaded mark is tested rather than the text, because an empty list may be a valid result.
    // Next come the serials of the saved row, and last those in stock.
    if (GridTemp->Cells(bSerialLoaded, row) == QLatin1String("1"))
        text = GridTemp->Cells(bSerialText, row);
    else if (!GridTemp->Cells(bStoredId, row).trimmed().isEmpty())
        text = LoadSavedSerials(GridTemp->Cells(bStoredId, row)).second;
    else
        text = LoadStockSerials(GridTemp->Cells(bWare, row), GridTemp->Cells(bStock, row), CheckDate, GridTemp->Cells(bBatch, row).toInt())
                   .second;
    // The counted quantity is rounded to a whole number for the dialog, so 2.6 is passed as 3.
    int count = int(std::lround(ParseFloat(MainGrid->GetGridCell(vCounted, row))));
    if (!InputCheckSerialNo(text, count))
        return;
    const QString serial = GridTemp->Cells(bSerial, row).trimmed();
    // For goods marked 1 or 0 the number from the dialog becomes the counted quantity. With any
    // other mark the serials are kept but the count stays as the user typed it.
    if (serial == QLatin1String("1") || serial == QLatin1String("0")) {
        MainGrid->SetGridCell(vCounted, row, QString::number(count));
        RecalcCheckRow(row);
        // Copied back after the recalculation, so the backing grid gets the value as the visible
        // cell now shows it.
        GridTemp->SetCells(bCounted, row, MainGrid->GetGridCell(vCounted, row));
    }
    GridTemp->SetCells(bSerialText, row, text);
    GridTemp->SetCells(bSerialLoaded, row, QStringLiteral("1"));
}
