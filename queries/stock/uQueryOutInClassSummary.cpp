/*
 * Shows a period's stock movement by warehouse, class, goods and batch, with the figures taken
 * from the server as they come. DefineColumns lays out the columns and ties link columns to the
 * warehouse and goods ids. LoadData sends the period and the selected company, and a new period or
 * company posts a refresh. The detail action takes both ids of the current row from the link grid
 * to open the goods ledger.
 */
#include "queries/stock/uQueryOutInClassSummary.h"

#include "controls/grid/StringExGrid.h"
#include "forms/DateRangeDialog.h"
#include "core/login/LoginContext.h"
#include "queries/stock/StockCalls.h"
#include "queries/stock/StockReportCommon.h"

#include <QtCore/QPointer>
#include <QtWidgets/QComboBox>

TfrmQueryOutInClassSummary::TfrmQueryOutInClassSummary(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    setObjectName(QStringLiteral("frmQueryOutInClassSummary"));
    setAttribute(Qt::WA_DeleteOnClose);
    QueryOptions = qoAskCondition;
    UseToolItems(*this, {{"tbDate", "日期", [this] { tbDateClick(); }},
                         {"tbDetail", "明细账", [this] { tbDetailClick(); }},
                         {"tbRefresh", nullptr, {}}});
    for (const char* name : {"tbFind", "tbFiltrate", "tbSetup", "tbSmall"})
        ToolItem(QLatin1String(name))->setVisible(false);
    LoadCompanySelector(QString());
    // Connected after the selector is filled, so that the filling posts no refresh through this
    // handler.
    connect(cbxCompany, &QComboBox::currentIndexChanged, this, [this] { PostRefresh(); });
}

void TfrmQueryOutInClassSummary::DefineColumns()
{
    QueryTitle = QStringLiteral("出入库分类汇总表");
    // Each text is both caption and field name; they fill columns 1 to 7.
    const char* texts[] = {"仓库", "存货分类1", "存货分类2", "商品编号", "商品名称", "基本单位", "批号"};
    int i = 1;
    for (const char* t : texts) {
        Columns[size_t(i)].ColCaption = QString::fromUtf8(t);
        Columns[size_t(i)].ColField = QString::fromUtf8(t);
        ++i;
    }
    for (const char* group : {"期初", "本期", "本期", "期末"}) {
        // The groups start at columns 8, 11, 14 and 17. Both middle ones are named 本期, so the
        // start column tells receipts (11) from issues (14): column 11 gets the caption 本期|入库数量
        // and the field 本期入库数量.
        const bool in = i == 11, out = i == 14;
        const QString stem = in ? QStringLiteral("入库") : out ? QStringLiteral("出库") : QStringLiteral("库存");
        const struct {
            const char* kind;
            TDataTypePro type;
        } parts[] = {{"数量", dpQuantity}, {"均价", dpPrice}, {"金额", dpString}};
        for (const auto& p : parts) {
            const QString caption = stem + QString::fromUtf8(p.kind);
            Columns[size_t(i)].ColCaption = QString::fromUtf8(group) + QLatin1Char('|') + caption;
            Columns[size_t(i)].ColField = QString::fromUtf8(group) + caption;
            Columns[size_t(i)].ColDataType = p.type;
            if (p.type == dpString)
                Columns[size_t(i)].ColControlType = ctCurrency;
            ++i;
        }
    }
    // Column 0, seven texts and four groups of three make 20; change it together with the lists
    // above.
    DefColCount = 20;
    LinkColCount = 3;
    LinkField[1] = QStringLiteral("StockID");
    LinkField[2] = QStringLiteral("WareID");
    TfrmBaseQueryForm::DefineColumns();
}

bool TfrmQueryOutInClassSummary::AskQueryCondition()
{
    return SelectDateRange(QStringLiteral("请输入本期日期段"), StartDateText, EndDateText, false);
}

bool TfrmQueryOutInClassSummary::LoadData()
{
    TfrmBaseQueryForm::LoadData();
    QueryDataSet.Close();
    QueryDataSet.Params.Clear();
    const int r = SrvOutInClassSummary(GetUserID(), GetSelectedCompanyID(), StartDateText, EndDateText, *this);
    // Only a negative result brings the error message; an answer without rows returns false
    // silently.
    if (r < 0) {
        StockReportMessage(QStringLiteral("错误"), QStringLiteral("查询报表出错。请更新服务器或账套升级！"), QStringLiteral("error"));
        return false;
    }
    return QueryDataSet.Active() && !QueryDataSet.IsEmpty();
}

void TfrmQueryOutInClassSummary::tbDateClick()
{
    if (AskQueryCondition())
        PostRefresh();
}

void TfrmQueryOutInClassSummary::tbDetailClick()
{
    const TStringExGrid* link = MainGrid->LinkGrid();
    const int row = MainGrid->Row();
    if (!link || row <= 0)
        return;
    // Link column 2 is the goods and 1 the warehouse, as set in DefineColumns.
    OpenGoodsLedger(RightNo, link->Cells(2, row), link->Cells(1, row), GetSelectedCompanyID());
}

void TfrmQueryOutInClassSummary::OpenRowDetail() { tbDetailClick(); }

TfrmQueryOutInClassSummary* ShowOutInClassSummary(int rightNo, const QString& reportKind, const QString& focusValue)
{
    QPointer<TfrmQueryOutInClassSummary> w = new TfrmQueryOutInClassSummary;
    w->ReportKind = reportKind;
    w->ShowQuery(rightNo, focusValue, QString(), QStringLiteral("00000"));
    if (w && !w->isVisible())
        w->ShowForm();
    // Gives null if the window was destroyed while ShowQuery ran.
    return w;
}
