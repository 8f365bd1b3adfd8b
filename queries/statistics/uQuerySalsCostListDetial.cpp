/*
 * Shows the goods lines of a single bill, with the profit of each line computed here.
 * ShowSaleCostBillDetail has to set BillType, BillID and BillDate before ShowQuery, since LoadData
 * sends the first two to the server and AfterFillRow writes the date into each row. The window
 * asks no conditions of its own.
 */
#include "queries/statistics/uQuerySalsCostListDetial.h"

#include "controls/grid/StringExGrid.h"
#include "core/login/LoginContext.h"
#include "core/login/Rights.h"
#include "core/server/Calls.h"
#include "core/util/NumberUtils.h"
#include "queries/stock/StockReportCommon.h"

#include <QtCore/QPointer>

namespace {

constexpr int kSrvSaleCostBillLines = 1125;

// An empty field marks a column that AfterFillRow fills itself: the date and the profit.
struct LineColumn {
    int col;
    const char* caption;
    const char* field;
    TDataTypePro type;
    bool amount;
};
const LineColumn kLineColumns[] = {
    {1, "日期", "", dpString, false},
    {2, "商品编号", "CodeName", dpString, false},
    {3, "商品名称", "LongName", dpString, false},
    {4, "商品型号", "商品型号", dpString, false},
    {5, "销售数据|销售单价", "销售单价", dpPrice, false},
    {6, "销售数据|成本单价", "成本单价", dpPrice, false},
    {7, "销售数据|销售数量", "销售数量", dpQuantity, false},
    {8, "销售数据|单位", "单位", dpString, false},
    {9, "销售数据|销售金额", "销售金额", dpString, true},
    {10, "销售数据|成本金额", "成本金额", dpString, true},
    {11, "销售数据|销售毛利", "", dpString, true},
    {12, "往来单位", "往来单位", dpString, false},
    {13, "经手人", "经手人", dpString, false},
    {14, "仓库", "仓库", dpString, false},
};
// The quantities and prices are the goods' base unit's, named beside them.
constexpr int kProfitCol = 11;

} // namespace

TfrmQuerySalsCostListDetial::TfrmQuerySalsCostListDetial(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    setObjectName(QStringLiteral("frmQuerySalsCostListDetial"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("销售成本统计明细账"));
    QueryOptions = qoAskCondition | qoCloseOnLoadFail;
    UseToolItems(*this, {{"tbExit", "退出", [this] { close(); }}});
}

void TfrmQuerySalsCostListDetial::DefineColumns()
{
    QueryTitle = QStringLiteral("销售成本统计明细账");
    Columns[0] = TQueryColumn{};
    Columns[0].ColCaption = QStringLiteral("行号");
    const bool seesCost = CheckRight(529, 1, false);
    for (const LineColumn& c : kLineColumns) {
        TQueryColumn& q = Columns[size_t(c.col)];
        q = TQueryColumn{};
        q.ColCaption = QString::fromUtf8(c.caption);
        q.ColField = QString::fromUtf8(c.field);
        q.ColDataType = c.type;
        if (c.amount)
            q.ColControlType = ctCurrency;
        // Unit cost, cost amount and profit go together, since the sales figures stay visible and
        // any one of the three would reveal the others.
        q.ColMasked = !seesCost && (c.col == 6 || c.col == 10 || c.col == kProfitCol);
    }
    // The row number column and the 14 columns of kLineColumns.
    DefColCount = 15;
    LinkColCount = 1;
    TfrmBaseQueryForm::DefineColumns();
}

bool TfrmQuerySalsCostListDetial::LoadData()
{
    MainGrid->ClearAllRows();
    // A filter left from an earlier use would hide lines of the new bill.
    QueryDataSet.SetFilter(QString());
    QueryDataSet.Close();
    int r = -1;
    try {
        r = PullPrepared(QueryDataSet, QStringLiteral("QueryProvider"), [&] {
            return ResultCode(CallServer(kSrvSaleCostBillLines, {GetUserID(), GetCompanyID(), BillType, BillID, 0}));
        });
    } catch (const std::exception&) {
        r = -1;
    }
    // Both are needed: a good code without an open data set gives nothing to fill the grid from.
    return r >= 0 && QueryDataSet.Active();
}

// The profit is sales amount less cost amount, 300 - 180 = 120, with no discount taken off as in
// the bill list. A field missing from the answer counts as 0.
void TfrmQuerySalsCostListDetial::AfterFillRow(int row, const QString&, double)
{
    const auto num = [this](const char* f) {
        const TField* x = QueryDataSet.FindField(QString::fromUtf8(f));
        return x ? x->AsFloat() : 0.0;
    };
    MainGrid->SetGridCell(1, row, BillDate);
    MainGrid->SetGridCell(kProfitCol, row, RoundByKindText(dkAmount, num("销售金额") - num("成本金额")));
}

TfrmQuerySalsCostListDetial* ShowSaleCostBillDetail(int billType, const QString& billDate, int billId)
{
    QPointer<TfrmQuerySalsCostListDetial> w = new TfrmQuerySalsCostListDetial;
    w->BillType = billType;
    w->BillID = billId;
    w->BillDate = billDate;
    w->ShowQuery(0, QString(), QString(), QStringLiteral("00000"));
    // The window may already be deleted here, or merely hidden after a refused load; close
    // disposes of it in the second case.
    if (!w || !w->isVisible()) {
        if (w)
            w->close();
        return nullptr;
    }
    // Keeps two blank rows under the lines and at least 20 in all: 5 lines give 20 rows, 30 lines
    // give 32.
    w->MainGrid->SetRowCount(qMax(20, w->QueryDataSet.RecordCount() + 2));
    return w;
}
