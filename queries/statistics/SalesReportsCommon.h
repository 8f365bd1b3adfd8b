#pragma once
// What the goods sales, business analysis, distribution, profit and lookup windows share: the
// fiscal-year list of the title panel, the raw pull of a report method and the bar chart of
// one grid column.
#include <QtCore/QString>
#include <QtCore/QVariantList>

#include <functional>

class QAction;
class QComboBox;
class QLabel;
class QWidget;
class TClientDataSet;
class TStringExGrid;
class TfrmBaseQueryForm;
class TfrmQueryYearChart;
struct TLedgerRequest;

// The class tree of goods, partners or employees with their search (on BasicProvider).
inline constexpr int kSrvSearchWareTree = 1127;

// A toolbar item the base toolbar lacks, placed before 刷新 (named `name`, shown).
QAction* AddReportToolItem(TfrmBaseQueryForm& form, const char* name, const char* caption, std::function<void()> onClick);

// "年度" and the drop-down list of the account set's fiscal years on the title panel, the line of
// the system parameter FiscalYear selected (none when it is missing).
QComboBox* AddFiscalYearList(TfrmBaseQueryForm& form, QLabel*& label);
// The selected year, else the parameter FiscalYear; 0 when it is not a number.
int SelectedFiscalYear(const QComboBox* list);

// Calls method `dispId` and, for a result of 0 or more, pulls the rows of `provider` into
// `dataSet`. Answers the result (-9999 when the server refused the request, which is told);
// `reply` receives the arguments after the call.
int PullReportRows(int dispId, const QVariantList& args, TClientDataSet& dataSet, const QString& provider = QStringLiteral("QueryProvider"),
                   QVariantList* reply = nullptr);

// Fills `chart` with one bar per grid row from 1 while column `valueCol` is filled (rows whose
// label column reads "合计" left out when `skipTotals`): label from column `labelCol`, value the
// number in the cell. False when a cell is not a plain number.
bool FillChartFromGrid(TfrmQueryYearChart& chart, TStringExGrid& grid, int labelCol, int valueCol, bool stopAtBlank, bool skipTotals);
// The report word and the horizontal-axis note of a year, month or day report.
QString PeriodReportWord(QChar kind);
QString PeriodAxisNote(QChar kind);

// A widget, or a label named `name`, on the title panel after what it holds.
void AddTitleWidget(TfrmBaseQueryForm& form, QWidget* widget);
QLabel* AddTitleLabel(TfrmBaseQueryForm& form, const char* name, const char* text);

// The sales ledger of goods `goodsId` (account 销售收入, ledger kind `kind`) for report `form`:
// its right and selected company; the caller narrows it further.
TLedgerRequest GoodsSalesLedger(const TfrmBaseQueryForm& form, QChar kind, const QString& goodsId);
