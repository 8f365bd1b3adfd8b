/*
 * Shows the partners of one sales area, or those without an area, from sales rows handed over by
 * the caller. ShowAreaSaleClientStat stores the kind, the area and the rows, prepares the grid and
 * then calls FillRows. A change of the filter box calls FillRows again on the same stored rows.
 */
#include "queries/statistics/uQueryAreaSaleClientStat.h"

#include "controls/grid/StringExGrid.h"
#include "core/util/NumberUtils.h"
#include "queries/stock/StockReportCommon.h"

#include <QtCore/QPointer>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>

TfrmQueryAreaSaleClientStat::TfrmQueryAreaSaleClientStat(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    setObjectName(QStringLiteral("frmQueryAreaSaleClientStat"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("地区单位销售统计"));
    QueryOptions = 0;
    UseToolItems(*this, {{"tbExit", "退出", [this] { close(); }}});
    for (const char* name : {"tbRefresh", "tbSmall"})
        if (QAction* a = ToolItem(QLatin1String(name)))
            a->setVisible(false);
    auto* title = qobject_cast<QHBoxLayout*>(pnlTitle->layout());
    lblFiltrate = new QLabel(QStringLiteral("过滤："), pnlTitle);
    cbxFiltrate = new QComboBox(pnlTitle);
    cbxFiltrate->setObjectName(QStringLiteral("cbxFiltrate"));
    cbxFiltrate->addItems({QStringLiteral("显示全部往来单位"), QStringLiteral("只显示销售金额<>0")});
    if (title) {
        title->insertWidget(1, lblFiltrate);
        title->insertWidget(2, cbxFiltrate);
    }
    // activated fires on a choice by the user, not on setCurrentIndex, so presetting the filter
    // does not fill the grid early.
    connect(cbxFiltrate, &QComboBox::activated, this, [this](int) { FillRows(); });
    // The base grid keys, and Esc closes.
    auto baseKeys = MainGrid->OnKeyDown;
    // Wraps the handler that was there before, so the other keys still reach it. Setting key to 0
    // marks Esc as used before the window closes.
    MainGrid->OnKeyDown = [this, baseKeys](QObject* s, int& key, Qt::KeyboardModifiers m) {
        if (key == Qt::Key_Escape) {
            key = 0;
            close();
            return;
        }
        if (baseKeys)
            baseKeys(s, key, m);
    };
}

void TfrmQueryAreaSaleClientStat::SetupQueryGrid()
{
    TfrmBaseQueryForm::SetupQueryGrid();
    lblCaption->setText(QStringLiteral("地区单位销售统计"));
    SetupAreaSaleGrid(*this, {QStringLiteral("行号"), QStringLiteral("客户编号"), QStringLiteral("客户名称"), QStringLiteral("销售数量"),
                              QStringLiteral("参考销售数量"), QStringLiteral("销售金额"), QStringLiteral("税额"), QStringLiteral("价税合计"),
                              QStringLiteral("成本金额"), QStringLiteral("利润"), QStringLiteral("利润比重")});
}

void TfrmQueryAreaSaleClientStat::FillRows()
{
    MainGrid->BeginUpdate();
    MainGrid->ClearAllRows();
    const bool withSales = cbxFiltrate->currentIndex() == 1;
    // Partners without an area carry an empty AreaID, so kind 'O' looks for the empty string
    // whatever AreaID holds.
    const QString area = Kind == QLatin1Char('O') ? QString() : AreaID;
    int n = 0;
    MainGrid->SetRowCount(28);
    for (const TAreaSaleRow& r : SaleRows) {
        // The filter drops a row when both sums are zero. A row with quantity 0 and amount 50
        // stays.
        if (r.AreaID != area || (withSales && r.Sums[0] == 0 && r.Sums[2] == 0))
            continue;
        // Counts the rows that pass, so n serves as the grid row and the numbering has no gaps
        // after filtering.
        ++n;
        // Row 0 is the header, so data row n needs n + 1 rows.
        if (n + 1 > MainGrid->RowCount())
            MainGrid->SetRowCount(n + 1);
        WriteAreaSaleRow(*this, n, r.CodeName, r.LongName, r.Sums);
    }
    // Keeps at least 28 rows: 5 partners give 28, 40 partners give 42.
    MainGrid->SetRowCount(MaxInteger(28, n + 2));
    FinishAreaSaleGrid(*this, n);
    if (n > 0)
        MainGrid->SetRow(1);
    MainGrid->EndUpdate();
}

// The fields must be set before FillRows reads them. The window deletes itself on close, so the
// caller must not delete it or rely on the returned pointer afterwards.
TfrmQueryAreaSaleClientStat* ShowAreaSaleClientStat(QChar kind, const QString& areaId, const std::vector<TAreaSaleRow>& rows)
{
    auto* w = new TfrmQueryAreaSaleClientStat;
    w->Kind = kind;
    w->AreaID = areaId;
    w->SaleRows = rows;
    w->cbxFiltrate->setCurrentIndex(0);
    w->SetupQueryGrid();
    w->FillRows();
    w->ShowForm();
    return w;
}
