#pragma once
// The 49 bill types of the bill statistics (单据统计表): layout, title, captions, condition page,
// detail ledger and the columns masked without the cost right, so that the window, its filter
// and its masking are driven by one table.
#include <QtCore/QList>
#include <QtCore/QString>

struct TQueryColumn;

enum class TBillStatLayout { Standard, Order, Transfer };

struct TBillStatType {
    int type;
    TBillStatLayout layout;
    const char* title;  // after "单据统计表-"; empty where the title is built (135, 143)
    int cols;           // column count of the layout
    const char* group;
    const char* words[4]; // captions of columns 8, 9, 10 and 11 (layout O: 8, 9, 10 and 15)
    char partnerKind;   // of the condition dialog
    int page;           // of the condition dialog
    char ledger;        // detail ledger kind, 0 for none
    int startFilter;    // item of 全部显示 / 数量为0 / 数量不为0 at opening
};

const QList<TBillStatType>& BillStatTypes();
const TBillStatType* FindBillStatType(int type);
// The window title: the table's, with the pharmacy word for 107 and the position word for 143.
QString BillStatTitle(const TBillStatType& t, const QString& tradeCode, const QString& positionWord);
// The right the main menu tests and passes for the type.
int BillStatMenuRight(int type);
// Design indexes of the columns filled with "..." without the cost right.
QList<int> BillStatMaskedColumns(int type);
// The dataset filter of the quantity filter item (1 数量为0, 2 数量不为0); empty for item 0.
QString BillStatQuantityFilter(int type, int item);
// The column definitions of the type into `cols` (indexes 0 to the column count - 1): captions,
// fields, data and editor types, unit modes, masks (without `seesCost`) and the hidden
// reference quantities (without `referQty`) and colour/size columns (`colorSizeMode` above 1).
// Returns the column count.
int DefineBillStatColumns(const TBillStatType& t, bool referQty, bool seesCost, int colorSizeMode, TQueryColumn* cols);
