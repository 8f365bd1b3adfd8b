#pragma once
// What the distribution and movement reports share: the goods search box, the warehouse picker,
// the goods detail ledger, the stock owner of the distribution methods and the display of
// report values.
#include "forms/QueryToolItems.h"
#include "forms/BaseForm.h"

#include <QtCore/QList>
#include <QtCore/QVariant>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>
#include <initializer_list>

class QAction;
class QRadioButton;
class TfrmBaseQueryForm;

struct TStockSearch;
class TStringExGrid;

inline constexpr int kStockCostRight = 529; // 查看成本的权限
inline const QString kStockRoot = QStringLiteral("00000");

// The search box of the goods (the installed one, else the report's own); true on 确定.
bool AskGoodsSearch(TStockSearch& search, bool showSupplier);
// The warehouse picker (kind 'K'); true with a non-empty ID chosen.
bool AskWarehouse(QString& stockId, QString& stockName, const QString& companyId = QString());
// The detail ledger of a goods in a warehouse ("00000" for all) for the period of `PERIOD`.
void OpenGoodsLedger(int rightNo, const QString& goodsId, const QString& stockId, const QString& companyId);
// "00000" when system option 176 pools the stock of every operator, else the operator.
QString StockOwner();
// A value for a report cell: empty for 0, else rounded by kind (0 quantity, 2 amount ...).
QString ReportValueText(int kind, double value);
// What ParseFloat and ParseInt read from a value's text (TField::AsString), without the text
// where it is not needed: fills read tens of thousands of figures this way.
double FigureOfValue(const QVariant& value);
int IntegerOfValue(const QVariant& value);
// The design index of the column of `grid` whose caption is `caption`, -1 when none.
int ColumnOfCaption(const TStringExGrid& grid, const QString& caption);
// The column at design index `designCol` wherever it stands now (hiding moves a column to the
// end), and hiding it by that index.
class TGridCol* DesignCol(TStringExGrid& grid, int designCol);
void HideDesignCol(TStringExGrid& grid, int designCol);


// A refusal or hint with one OK button, through the program's message box.
void StockReportMessage(const QString& caption, const QString& text, const QString& icon);

// The hourglass cursor while a report is fetched and filled.
struct TStockWaitCursor {
    TStockWaitCursor();
    ~TStockWaitCursor();
};

// Enter (and Return) and Esc on the grid; a null handler leaves the key alone.
void OnGridKeys(TStringExGrid& grid, std::function<void()> enter, std::function<void()> escape);
// Link column 1 (the SelfID) of the grid's current row; empty without one.
QString CurrentLinkID(const TStringExGrid& grid);
// The memo list of a goods and its serial numbers in stock in every warehouse (right 587).
void OpenGoodsMemo(const QString& goodsId);
void OpenGoodsSerials(const QString& goodsId, const QString& companyId);
