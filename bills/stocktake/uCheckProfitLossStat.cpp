/*
 * Shows one server-computed stock-taking summary in the base query grid and masks two cost columns
 * for users without the cost right. The condition dialog fills StockID, StartDate and EndDate, and
 * LoadData sends them to the server; the query button asks again and then posts a refresh. A
 * static column table drives DefineColumns, and the masking relies on the order of that table.
 */
#include "bills/stocktake/uCheckProfitLossStat.h"

#include "bills/stocktake/StocktakeCalls.h"
#include "bills/stocktake/uFilterAutoCheckProfitLoss.h"
#include "controls/grid/StringExGrid.h"
#include "core/login/Rights.h"
#include "core/server/ClientDataSet.h"

#include <QtCore/QPointer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <exception>

namespace {

constexpr int kSummaryCostRight = 529;
// Grid column numbers, with the row number in column 0: CostPrice is the fifth entry of
// kSummaryCols and StockTotal the seventh. Reordering the table means changing these too, or the
// wrong columns are masked.
constexpr int kSummaryCostPriceCol = 5, kSummaryCostAmountCol = 7;

struct SummaryCol {
    const char* caption;
    const char* field;
    TDataTypePro type;
    TControlType control;
};
const SummaryCol kSummaryCols[] = {
    {"商品编号", "CodeName", dpString, ctDefault},         {"商品名称", "LongName", dpString, ctDefault},
    {"商品条码", "BarCode", dpString, ctDefault},          {"基本单位", "UnitName", dpString, ctDefault},
    {"成本单价", "CostPrice", dpPrice, ctDefault},         {"原库数量", "StockQuantity", dpQuantity, ctDefault},
    {"成本金额", "StockTotal", dpString, ctCurrency},      {"实盘数量", "CheckQuantity", dpQuantity, ctDefault},
    {"实盘金额", "CheckTotal", dpString, ctCurrency},      {"盈亏数量", "YinKuiQty", dpQuantity, ctDefault},
    {"盈亏金额", "YinKuiTotal", dpString, ctCurrency},     {"零售单价", "PriceRetail", dpPrice, ctDefault},
    {"零售金额", "RetailSumTo", dpString, ctCurrency},
};

} // namespace

TfrmCheckProfitLossStat::TfrmCheckProfitLossStat(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    setObjectName(QStringLiteral("frmCheckProfitLossStat"));
    setAttribute(Qt::WA_DeleteOnClose);
    Condition.Add(pnlTitle);
    // Cost values are shown only to who may see costs.
    OnFormatCell = [this](int col, int row, bool& handled, const QString&, double, const QString&) {
        if ((col == kSummaryCostPriceCol || col == kSummaryCostAmountCol) && !m_showCost) {
            MainGrid->SetGridCell(col, row, QStringLiteral("..."));
            handled = true;
        }
    };
    QAction* query = ToolItem(QStringLiteral("tbQuery"));
    query->setVisible(true);
    connect(query, &QAction::triggered, this, &TfrmCheckProfitLossStat::tbQueryClick);
}

void TfrmCheckProfitLossStat::DefineColumns()
{
    QueryTitle = QStringLiteral("盘点汇总统计分析");
    ClearColumnDef(0);
    Columns[0].ColCaption = QStringLiteral("行号");
    int i = 1;
    // The table starts at column 1 because column 0 holds the row number; its 13 entries leave i,
    // and so DefColCount, at 14.
    for (const SummaryCol& c : kSummaryCols) {
        ClearColumnDef(i);
        Columns[size_t(i)].ColCaption = QString::fromUtf8(c.caption);
        Columns[size_t(i)].ColField = QString::fromLatin1(c.field);
        Columns[size_t(i)].ColDataType = c.type;
        Columns[size_t(i)].ColControlType = c.control;
        ++i;
    }
    DefColCount = i;
    LinkColCount = 19;
    TfrmBaseQueryForm::DefineColumns();
}

bool TfrmCheckProfitLossStat::AskQueryCondition()
{
    return Condition.Ask(true, StockID, StartDate, EndDate);
}

bool TfrmCheckProfitLossStat::LoadData()
{
    TfrmBaseQueryForm::LoadData();
    // Read again on each load and before the rows are fetched, since the cell formatter tests
    // m_showCost.
    m_showCost = CheckRight(kSummaryCostRight, 1, false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Closed before the call, so that a server failure, which is swallowed below, does not leave
    // the rows of the previous condition open.
    QueryDataSet.Close();
    try {
        ycb::stocktake::SrvStockCheckSummary(QueryDataSet, GetSelectedCompanyID(), CSGridMode, StartDate, EndDate, StockID);
    } catch (const std::exception&) {
    }
    QApplication::restoreOverrideCursor();
    return true;
}

void TfrmCheckProfitLossStat::tbQueryClick()
{
    if (AskQueryCondition())
        PostRefresh();
}

TfrmCheckProfitLossStat* ShowCheckProfitLossStat(int rightNo, const QString& parentClassId)
{
    // The form deletes itself on close, so the guarded pointer turns null if that happens inside
    // ShowQuery; the caller then gets null.
    QPointer<TfrmCheckProfitLossStat> w = new TfrmCheckProfitLossStat;
    w->ShowQuery(rightNo, parentClassId, QStringLiteral("SelfID"), QStringLiteral("00000"));
    if (w && !w->isVisible())
        w->ShowForm();
    return w;
}
