/*
 * Builds the day report on the base query form: ShowBuyAndSaleDayStat creates the window and hands
 * over to ShowQuery, while the overrides supply the date, the columns and the rows. DateText is
 * the state they share, passed to SelectOneDate by AskQueryCondition and tbDateClick and sent to
 * the server by LoadData. The columns come from one table, whose cost figures are masked according
 * to the user's rights.
 */
#include "queries/statistics/uQueryBuyAndSaleDayStat.h"

#include "core/login/LoginContext.h"
#include "core/login/Rights.h"
#include "queries/statistics/StatisticsCommon.h"
#include "queries/statistics/SalesReportsCommon.h"
#include "queries/stock/StockReportCommon.h"
#include "forms/uSelectOneDate.h"

#include <QtCore/QPointer>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>

namespace {
constexpr int kSrvBuySaleDayStat = 1358;

// The masked flag only marks a column as a cost figure; DefineColumns hides it when the user lacks
// the right.
struct DayCol {
    const char* caption;
    const char* field;
    TDataTypePro type;
    bool currency, masked;
};
// The order here is the column order, starting at column 1: CodeName is column 1, iQuantity 6 and
// sPrice 16. Moving an entry moves its column.
const DayCol kDayCols[] = {
    {"商品编号", "CodeName", dpString, false, false},      {"商品名称", "LongName", dpString, false, false},
    {"商品规格", "Standard", dpString, false, false},      {"商品型号", "WareType", dpString, false, false},
    {"商品产地", "ProducingArea", dpString, false, false}, {"进货|进货数量", "iQuantity", dpQuantity, false, false},
    {"进货|进货金额", "iSumTo", dpString, true, true},     {"进货|进货均价", "iPrice", dpPrice, false, true},
    {"销售|销售数量", "oQuantity", dpQuantity, false, false}, {"销售|销售金额", "oSumTo", dpString, true, false},
    {"销售|销售成本", "oCost", dpPrice, false, true},      {"销售|销售毛利", "oGrossProfit", dpQuantity, false, true},
    {"销售|销售均价", "oPrice", dpPrice, false, false},    {"库存|库存总量", "sQuantity", dpQuantity, false, false},
    {"库存|库存金额", "sSumTo", dpString, true, true},     {"库存|库存均价", "sPrice", dpPrice, false, true},
};
} // namespace

TfrmQueryBuyAndSaleDayStat::TfrmQueryBuyAndSaleDayStat(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    setObjectName(QStringLiteral("frmQueryBuyAndSaleDayStat"));
    setAttribute(Qt::WA_DeleteOnClose);
    UseToolItems(*this, {{"tbDate", "日期", [this] { tbDateClick(); }},
                         {"tbRefresh", nullptr, [this] { PostRefresh(); }},
                         {"tbExit", "退出", [this] { close(); }}});
    Label2 = AddTitleLabel(*this, "Label2", "日期：");
    Label2->setVisible(false);
    Label3 = AddTitleLabel(*this, "Label3", "过滤选项：");
    Label3->setVisible(true);
    cbFilter = new QComboBox(pnlTitle);
    cbFilter->setObjectName(QStringLiteral("cbFilter"));
    // LoadData sends the position of the choice, from 0 for all goods to 4 for goods with stock,
    // so the order of these texts is part of the request.
    cbFilter->addItems({QStringLiteral("显示全部商品"), QStringLiteral("不显示全为空的商品"), QStringLiteral("显示进货不为空的商品"),
                        QStringLiteral("显示销售不为空的商品"), QStringLiteral("显示库存不为空的商品")});
    AddTitleWidget(*this, cbFilter);
    // The filter is the server's: a new choice reloads.
    connect(cbFilter, &QComboBox::activated, this, [this](int) { tbRefreshClick(); });
    // The company selector is never filled here: the day's figures are the login company's.
    cbxCompany->setVisible(false);
    lblCompany->setVisible(false);
}

void TfrmQueryBuyAndSaleDayStat::DefineColumns()
{
    QueryTitle = QStringLiteral("进销存日统计表");
    int n = 1;
    for (const DayCol& c : kDayCols) {
        ClearColumnDef(n);
        TQueryColumn& col = Columns[size_t(n)];
        col.ColCaption = QString::fromUtf8(c.caption);
        col.ColField = QLatin1String(c.field);
        col.ColDataType = c.type;
        if (c.currency)
            col.ColControlType = ctCurrency;
        // Without the right, quantities, the sales amount and the sales price stay readable;
        // purchase amount and price, sales cost, gross profit, stock amount and stock price are
        // masked.
        col.ColMasked = c.masked && !CheckRight(kStockCostRight, 1, false);
        ++n;
    }
    // The loop leaves n one past the last column, 17 for 16 entries, so the count includes column
    // 0.
    DefColCount = n;
    LinkColCount = 17;
    for (QString& f : LinkField)
        f.clear();
    LinkField[1] = QStringLiteral("SelfID");
    WareColAnchor = 5;
    TfrmBaseQueryForm::DefineColumns();
}

bool TfrmQueryBuyAndSaleDayStat::AskQueryCondition()
{
    if (SelectOneDate(DateText))
        return true;
    // Cancelling the first date closes the window, and WA_DeleteOnClose then destroys it.
    close();
    return false;
}

bool TfrmQueryBuyAndSaleDayStat::LoadData()
{
    if (!TfrmBaseQueryForm::LoadData())
        return false;
    TStockWaitCursor wait;
    // A refusal is told and leaves the grid empty; the window stays open.
    PullStatRows(kSrvBuySaleDayStat, {GetUserID(), GetCompanyID(), DateText, cbFilter->currentIndex(), 0}, QueryDataSet);
    return true;
}

void TfrmQueryBuyAndSaleDayStat::tbDateClick()
{
    // A cancelled date here reloads nothing and, unlike in AskQueryCondition, keeps the window
    // open.
    if (SelectOneDate(DateText))
        PostRefresh();
}

void ShowBuyAndSaleDayStat(int rightNo, const QString& focusId)
{
    QPointer<TfrmQueryBuyAndSaleDayStat> w = new TfrmQueryBuyAndSaleDayStat;
    w->ShowQuery(rightNo, focusId, QStringLiteral("SelfID"), QStringLiteral("00000"));
}
