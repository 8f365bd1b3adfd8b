#pragma once
// The stock status report's ways in: the menu items that open it, and a reader of the rows it
// shows for tests that check stock through the report as a user would see it.
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>

class TfrmQueryStockWare;

// Registers what the stock menu items open (商品库存状况, 历史库存状况, 单个商品分析, 商品库存分布,
// 商品库存分布II, 进销存变动表, 出入库分类汇总表, 虚拟库存状况, 销售折扣统计); `add` binds an item
// name to its action (the main window's menu-command registry). The menu tests the item's
// rights before the action runs.
using TStockMenuRegistrar = std::function<void(const QString& itemName, std::function<void()> open)>;
void RegisterStockQueryMenus(const TStockMenuRegistrar& add);

// One grid row as the report shows it.
struct TStockStatusRow {
    QString GoodsID;   // link column 1: the goods' (or class's) SelfID
    bool IsClass = false;
    QStringList Cells; // the design columns 0 to 18 as shown (行号 ... 零售总额)
    QString Cell(int designCol) const { return designCol >= 0 && designCol < Cells.size() ? Cells[designCol] : QString(); }
    double Quantity() const;     // 数量|库存数量
    double Price() const;        // the price column of the price mode
    double Amount() const;       // 库存总额
    double RetailPrice() const;  // 零售单价
    double RetailAmount() const; // 零售总额
};

// The rows an open report shows, top down.
QList<TStockStatusRow> StockStatusRows(const TfrmQueryStockWare& window);

struct TStockStatusRequest {
    QChar Mode = QLatin1Char('K'); // 'H': the stock at the end of HistoryDate
    QString StockID = QStringLiteral("%");
    QString HistoryDate;           // "YYYY-MM-DD"
    QString FocusGoodsID;
    bool ListMode = true;          // every goods in one list, else the root class level
    int PriceMode = 1;
};

// Opens the report for the logged-in operator as the menu does, answering its warehouse and
// date dialogs from the request without a modal loop, reads the rows, closes the window.
QList<TStockStatusRow> ReadStockStatus(const TStockStatusRequest& request);
