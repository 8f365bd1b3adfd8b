#pragma once
// The opened books with a second warehouse and the production window: the production and
// exchange bills are typed into it.
#include "bills/framework/tests/OpenedBooksFixture.h"
#include "bills/production/uBill_Produce.h"

namespace producetest {

class ProduceFixture : public billtest::OpenedBooksFixture<TfrmBillProduce> {
protected:
    void startProduce(const QString& set) { startOpenedBooks(set, InstallProduceBills); }

    TfrmBillProduce* openProduce(int billType, int billId = 0, QChar state = QLatin1Char('B'), QChar action = QLatin1Char('E'))
    {
        return keepWindow(OpenProduceBill(billType, billId, state, action));
    }

    // Enters a cell of grid `g`, types its text and leaves it for the memo column.
    static void typeCell(TfrmBillProduce& f, int g, int row, int col, const QString& text)
    {
        TStringExGrid* grid = f.GridOf(g);
        grid->SetRow(row);
        grid->SetColByColIndex(col);
        f.MainGridSelectCell(g, col, row);
        grid->SetGridCell(col, row, text);
        const int away = col == prdcol::Memo ? prdcol::Name : prdcol::Memo;
        grid->SetColByColIndex(away);
        f.MainGridSelectCell(g, away, row);
    }

    // The goods code typed and Enter (the picker takes the one goods of that code), then the
    // quantity and, unless null, the price.
    static void goodsLine(TfrmBillProduce& f, int g, int row, const QString& code, const QString& qty,
                          const QString& price = QString())
    {
        TStringExGrid* grid = f.GridOf(g);
        grid->SetRow(row);
        grid->SetColByColIndex(prdcol::Code);
        f.MainGridSelectCell(g, prdcol::Code, row);
        grid->SetGridCell(prdcol::Code, row, code);
        int key = Qt::Key_Return;
        f.MainGridKeyDown(g, key, Qt::NoModifier);
        typeCell(f, g, row, prdcol::Qty, qty);
        if (!price.isNull())
            typeCell(f, g, row, prdcol::Price, price);
    }

    QList<QPointer<TfrmBillProduce>>& produceWindows = billWindows;
};

} // namespace producetest
