/*
 * Shows the stock of one goods spread over the positions of a warehouse, in a modal window drawn
 * as a class tree. ShowWareStockByPosition fills in the search values, LoadStock fetches the rows,
 * writes the headings and shows the root level, and the data set is closed once the window ends.
 */
#include "queries/stock/uQueryWareInfoPositionEquip.h"

#include "controls/grid/StringExGrid.h"
#include "forms/ModalHook.h"
#include "core/login/LoginContext.h"
#include "core/login/Settings.h"
#include "core/lookup/RecordLookups.h"

#include <QtWidgets/QLabel>

namespace {
// The word for a position is a system parameter, so the title and column captions are built from
// it; 货位 is the default passed.
QString positionWord() { return GetSysParam(QStringLiteral("PosName"), QStringLiteral("货位")); }
} // namespace

TfrmQueryWareInfoPositionEquip::TfrmQueryWareInfoPositionEquip(QWidget* parent) : TfrmWareStockTree(parent)
{
    setObjectName(QStringLiteral("frmQueryWareInfoPositionEquip"));
    NameCols = 2;
    TotalsRow = false;
    MinRows = 28;
    ExtraRows = 2;
    const QString p = positionWord();
    SetupColumns({QStringLiteral("行号"), p + QStringLiteral("编号"), p + QStringLiteral("名称"), QStringLiteral("库存数量"),
                  QStringLiteral("参考库存数量"), QStringLiteral("库存金额")});
    FormCreate();
}

bool TfrmQueryWareInfoPositionEquip::LoadStock()
{
    SrvWareStockByPosition(GetUserID(), CompanyID, StockID, GoodsID, ModeText, StockDataSet);
    const QString p = positionWord();
    setWindowTitle((ModeText.isEmpty() ? QStringLiteral("库存商品") : QStringLiteral("期初库存商品")) + p + QStringLiteral("分布表"));
    QString stockName;
    // Empty and "%" both mean all warehouses, so neither is looked up. A lookup that yields no
    // name also ends in 全部仓库.
    if (!StockID.isEmpty() && StockID != QLatin1String("%"))
        stockName = ycb::GetLongNameByID(QStringLiteral("AAAAAEO"), StockID);
    if (stockName.isEmpty())
        stockName = QStringLiteral("全部仓库");
    lblName->setText(QStringLiteral("仓库名称：【") + stockName + QStringLiteral("】    商品名称：【") + GoodsName
                     + QStringLiteral("】           "));
    ShowLevel(QStringLiteral("00000"));
    return StockDataSet.Active();
}

void ShowWareStockByPosition(const QString& stockId, const QString& goodsId, const QString& goodsName,
                             const QString& modeText, const QString&, const QString& companyId)
{
    TfrmQueryWareInfoPositionEquip w;
    // LoadStock reads these fields for its query and headings, so they are set before it runs.
    w.StockID = stockId;
    w.GoodsID = goodsId;
    w.GoodsName = goodsName;
    w.ModeText = modeText;
    w.CompanyID = companyId;
    w.LoadStock();
    ExecModal(w);
    w.StockDataSet.SetFilter(QString());
    w.StockDataSet.Close();
}
