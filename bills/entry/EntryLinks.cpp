#include "bills/entry/EntryLinks.h"

#include "bills/entry/lines/uQuerySerialNo.h"
#include "bills/entry/lines/uQueryWareStockBlock.h"
#include "queries/stock/StockLinks.h"

void InstallBillEntryLinks()
{
    TStockReportLinks& links = StockReportLinks();
    links.ShowSerialNoSelect = [](const QString& tableKind, const QString& goodsId, const QString& companyId,
                                  const QString& stockId) {
        QString chosen;
        ShowSerialNoSelect(tableKind, 0, goodsId, stockId, QString(), 0, 0, chosen, companyId);
    };
    // The reports pass the batch kind first and the view mode second.
    links.SelectWareStockBlock = [](const QString& goodsId, const QString& stockId, const QString& positionId,
                                    const QString& companyId, QChar kind, QChar mode, int costingMode) {
        TStockBlockRecord block;
        SelectWareStockBlock(goodsId, stockId, positionId, QString(), costingMode, mode, kind, companyId, block);
    };
}
