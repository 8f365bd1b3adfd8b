/*
 * Binds the stock menu items to the query windows they open, and reads the stock status report
 * back as rows of displayed text. A read opens the real report window under a modal hook that
 * answers its dialogs, brings it to the requested list and price modes, copies the grid and closes
 * the window. The rows hold their own strings, so they outlive the window, and their figures are
 * parsed from that text on each call.
 */
#include "queries/stock/StockStatus.h"

#include "controls/grid/StringExGrid.h"
#include "forms/ModalHook.h"
#include "core/util/NumberUtils.h"
#include "masterdata/select/uSelectBasic.h"
#include "core/login/LoginContext.h"
#include "queries/stock/uQueryOrderStockRep.h"
#include "queries/stock/uQueryOutInClassSummary.h"
#include "queries/stock/uQuerySingleWareAnaly.h"
#include "queries/stock/uQueryStockColorSizeDistribute.h"
#include "queries/stock/uQueryStockWareDistribute.h"
#include "queries/stock/uQueryWareSelAndBuyChangeList.h"
#include "queries/stock/uQueryStockWare.h"
#include "forms/uSelectOneDate.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QPushButton>

void RegisterStockQueryMenus(const TStockMenuRegistrar& add)
{
    add(QStringLiteral("menu_bz_50"), [] { ShowStockStatus(421, true, QLatin1Char('K'), QString(), QString(), QString()); });
    add(QStringLiteral("menu_bz_534"), [] { ShowStockStatus(421, true, QLatin1Char('H'), QString(), QString(), QString()); });
    // The company is looked up when the item is opened, not at registration, so it follows the
    // current login.
    add(QStringLiteral("menu_bz_60"), [] { ShowSingleWareAnalyse(439, QString(), GetCompanyID()); });
    add(QStringLiteral("menu_bz_64"), [] { ShowStockWareDistribute(435, QLatin1Char('P'), QString()); });
    add(QStringLiteral("menu_bz_FZ018"), [] { ShowStockColorSizeDistribute(435, QLatin1Char('P'), QString()); });
    add(QStringLiteral("menu_bz_48"), [] { ShowWareChangeList(435, QString()); });
    add(QStringLiteral("menu_bz_724"), [] { ShowOutInClassSummary(421, QStringLiteral("S1"), QString()); });
    add(QStringLiteral("menu_bz_240"), [] { ShowVirtualStock(444, QString()); });
    add(QStringLiteral("menu_bz_59"), [] { ShowSaleDiscountStat(446, QString()); });
}

double TStockStatusRow::Quantity() const { return ParseFloat(Cell(swQuantity)); }
double TStockStatusRow::Price() const { return ParseFloat(Cell(swPrice)); }
double TStockStatusRow::Amount() const { return ParseFloat(Cell(swAmount)); }
double TStockStatusRow::RetailPrice() const { return ParseFloat(Cell(swRetailPrice)); }
double TStockStatusRow::RetailAmount() const { return ParseFloat(Cell(swRetailAmount)); }

QList<TStockStatusRow> StockStatusRows(const TfrmQueryStockWare& window)
{
    QList<TStockStatusRow> rows;
    const TStringExGrid* grid = window.MainGrid;
    const TStringExGrid* link = grid->LinkGrid();
    // Row 0 holds the captions; the first row without a row number ends the data, even if the grid
    // has more rows.
    for (int r = 1; r < grid->RowCount() && !grid->GetGridCell(swRowNo, r).isEmpty(); ++r) {
        TStockStatusRow row;
        row.GoodsID = link ? link->Cells(slSelfID, r) : QString();
        row.IsClass = grid->GetGridCell(swRowNo, r).contains(QStringLiteral(" ↓"));
        // Cells are stored by design index, so Cell(swAmount) finds its column directly.
        for (int c = 0; c < swColCount; ++c)
            row.Cells << grid->GetGridCell(c, r);
        rows << row;
    }
    return rows;
}

QList<TStockStatusRow> ReadStockStatus(const TStockStatusRequest& request)
{
    const bool allStock = request.StockID.isEmpty() || request.StockID == QLatin1String("%");
    // Must be in place before ShowStockStatus, whose dialogs run inside that call.
    ScopedModalHook hook([&request](QDialog& d) {
        if (auto* date = dynamic_cast<TfrmSelectOneDate*>(&d)) {
            // An empty or malformed HistoryDate parses to an invalid QDate, which QDateEdit
            // ignores, leaving the dialog's own date.
            date->dtpDate->setDate(QDate::fromString(request.HistoryDate, Qt::ISODate));
            date->btnOK->click();
        } else if (auto* pick = dynamic_cast<TfrmSelectBasic*>(&d)) {
            ycb::TBaseRecord rec;
            rec.SelfID = request.StockID;
            pick->Picked = {rec};
            pick->Chosen = true;
            pick->accept();
        }
    });
    QPointer<TfrmQueryStockWare> w = ShowStockStatus(421, allStock, request.Mode, request.FocusGoodsID, QString(), QString());
    QList<TStockStatusRow> rows;
    if (!w)
        return rows;
    // Equal flags mean the wrong view: ListMode true with ClassMode true needs the click, ListMode
    // true with ClassMode false is already a list. A focused goods skips this, so ListMode then
    // has no effect.
    if (request.ListMode == w->ClassMode && request.FocusGoodsID.isEmpty())
        w->tbListClick();
    // Setting the field alone does not redraw, so the grid is refilled before it is read.
    if (w->PriceMode != request.PriceMode) {
        w->PriceMode = request.PriceMode;
        w->FillGrid();
    }
    rows = StockStatusRows(*w);
    w->close();
    // Runs pending deferred deletions now instead of leaving them to the event loop, so a closed
    // window does not linger into the next read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return rows;
}
