#pragma once
// The negative-stock question of option 83, one for every posting that takes goods out of a
// stock (sales, returns to suppliers, losses, transfers, production, the till, repair parts,
// the red reversal of a receipt). The server refuses such a post while the option is off and
// for goods not costed by moving average; with the option on the client asks first.
#include <QtCore/QList>
#include <QtCore/QString>

#include <functional>

namespace ycb::bills {

struct BillRow;

struct TStockOutLine {
    QString code, name; // as the question shows them
    QString wareId, stockId, positionId;
    double quantity = 0; // what leaves the stock, as the server's 1083 counts it
    int wareNumber = 0;
    int costingMode = 0;
};

// A bill row's line as the question counts it: the row's quantity in its unit times that unit's
// rate, so 1 箱 of 12 takes 12 个 from the stock.
TStockOutLine StockOutLineOf(const BillRow& r, const QString& code, const QString& name, const QString& stockId);

// Each moving-average line in turn, with what the lines before it take of the same goods and
// stock: one that would leave the stock below zero asks "商品出现负库存，请确定是否要继续过账？"
// with the goods and the stock now; false at the first answer that is not yes.
bool ConfirmNegativeStock(const QList<TStockOutLine>& lines, const std::function<bool(const QString& question)>& ask);
// The same asked by the standard box (caption "提示", 确定 / 取消); in ycb_bills_framework_forms.
bool AskNegativeStock(const QList<TStockOutLine>& lines);

} // namespace ycb::bills
