#pragma once
// The opened books with a second warehouse and the stock adjustment window: the adjustment bills
// are typed into it.
#include "bills/framework/tests/OpenedBooksFixture.h"
#include "bills/stock/uBill_StockChange.h"

namespace stocktest {

class StockFixture : public billtest::OpenedBooksFixture<TfrmBillStockChange> {
protected:
    void startStock(const QString& set) { startOpenedBooks(set, InstallStockChangeBills); }

    TfrmBillStockChange* openStock(int billType, int billId = 0, QChar kind = QLatin1Char('B'), QChar action = QLatin1Char('E'))
    {
        return keepWindow(OpenStockChangeBill(billType, billId, kind, action));
    }

    // Enters a cell, types its text and leaves it for the memo column.
    static void typeCell(TfrmBillStockChange& f, int row, int col, const QString& text)
    {
        TStringExGrid* g = f.MainGrid;
        g->SetRow(row);
        g->SetColByColIndex(col);
        g->SetGridCell(col, row, text);
        g->SetColByColIndex(col == stcol::Memo ? stcol::Name : stcol::Memo);
    }

    // The goods code typed and Enter (the picker takes the one goods of that code), then the quantity.
    static void stockRow(TfrmBillStockChange& f, int row, const QString& code, const QString& qty)
    {
        TStringExGrid* g = f.MainGrid;
        g->SetRow(row);
        g->SetColByColIndex(stcol::Code);
        g->SetGridCell(stcol::Code, row, code);
        int key = Qt::Key_Return;
        f.MainGridKeyDown(key, Qt::NoModifier);
        g->SetRow(row);
        g->SetColByColIndex(stcol::Qty);
        f.MainGridSelectCell(stcol::Qty, row);
        g->SetGridCell(stcol::Qty, row, qty);
        g->SetColByColIndex(stcol::Memo);
        f.MainGridSelectCell(stcol::Memo, row);
    }

    QList<QPointer<TfrmBillStockChange>>& stockWindows = billWindows;
};

} // namespace stocktest
