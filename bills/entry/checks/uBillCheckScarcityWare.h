#pragma once
// The stock check of a bill's lines (商品库存状况): each goods line beside the stock at its
// warehouse and shelf position, red where the lines of one goods and place need more than the
// stock holds. Nothing is changed.
#include "bills/framework/BillRowOps.h"

#include <QtWidgets/QDialog>

class QPushButton;
class TStringExGrid;
class TfrmBaseBillForm;

class TfrmBillCheckScarcityWare : public QDialog {
    Q_OBJECT
public:
    // Columns of the list.
    enum { colNo, colCode, colName, colStock, colBillQty, colStockQty, colCount };

    explicit TfrmBillCheckScarcityWare(QWidget* parent = nullptr);

    TStringExGrid* MainGrid = nullptr;
    QPushButton* btnExit = nullptr;

    // Lists the goods lines of `bill` (its link cells: 1 goods, 3 warehouse, 4 position,
    // 5 batch order, 6 costing method) and marks the short ones; the number of lines listed.
    int FillLines(const QString& defaultStockId, const QString& defaultPositionId, const TStringExGrid& bill);
    int LineCount() const { return lines_; }
    bool IsShort(int line) const;

private:
    void markShortLines();
    int lines_ = 0;
};

void ShowBillScarcityWare(const QString& defaultStockId, const QString& defaultPositionId, const TStringExGrid& bill);

// 库存检查 of a bill window: its used rows' goods, warehouse, position, batch order and costing
// mode into the grid's link cells (the second warehouse for the transfer types), then the list.
void CheckBillLinesStock(TfrmBaseBillForm& form);
// The same for one grid of a window and its rows, listed against `stockId`; a `lineStockId`
// stands for every line's own warehouse and its name goes into the lines' warehouse cells.
void CheckGridLinesStock(TStringExGrid& grid, const ycb::bills::BillRows& rows, const QString& stockId,
                         const QString& lineStockId = QString(), const QString& lineStockName = QString());
