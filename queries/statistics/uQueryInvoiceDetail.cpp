/*
 * Shows the bill lines behind one goods or class in a window that is configured from outside
 * before its first load. ShowConsignmentDetail sets the public fields, builds the columns from
 * them, then loads and fills; the window is shown only if there are lines. LoadLines puts the
 * server's rows in QueryDataSet, and FillLines writes them to the visible grid and writes each
 * bill's type and ID to the link grid at the same row number. Opening a bill reads those hidden
 * cells back, so both grids must stay in step.
 */
#include "queries/statistics/uQueryInvoiceDetail.h"

#include "bills/framework/BillOpener.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "core/login/LoginContext.h"
#include "core/login/Rights.h"
#include "core/server/Calls.h"
#include "core/util/NumberUtils.h"
#include "queries/statistics/SalesReportsCommon.h"
#include "queries/stock/StockReportCommon.h"

#include <QtCore/QPointer>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>

namespace {
constexpr int kSrvConsignmentSettleDetail = 1174;
}

TfrmQueryInvoiceDetail::TfrmQueryInvoiceDetail(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    setObjectName(QStringLiteral("frmQueryInvoiceDetail"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("销售发货查询明细"));
    QueryOptions = 0;
    UseToolItems(*this, {{"tbEdit", "查看单据", [this] { tbEditClick(); }},
                         {"tbRefresh", nullptr, [this] { PostRefresh(); }},
                         {"tbExit", "退出", [this] { close(); }}});
    ComboBoxSet = new QComboBox(pnlTitle);
    ComboBoxSet->setObjectName(QStringLiteral("ComboBoxSet"));
    ComboBoxSet->addItems({QStringLiteral("全部显示"), QStringLiteral("过滤红冲")});
    AddTitleLabel(*this, nullptr, "过滤：");
    AddTitleWidget(*this, ComboBoxSet);
    // activated fires only on a choice by the user, so setting the index in ShowConsignmentDetail
    // starts no extra load.
    connect(ComboBoxSet, &QComboBox::activated, this, [this] { ComboBoxSetChange(); });
    MainGrid->OnDblClick = [this](QObject*) { tbEditClick(); };
    OnGridKeys(*MainGrid, [this] { tbEditClick(); }, [this] { close(); });
}

// Reads Mode and SeesCost, so both must be set first. The number of captions decides the number of
// columns: eight, or nine with the cost column, which exists only in mode 1 and with the cost
// right.
void TfrmQueryInvoiceDetail::SetupColumns()
{
    const bool cost = SeesCost && Mode == 1;
    QStringList caps{QStringLiteral("序号"), QStringLiteral("仓库名称"), QStringLiteral("商品编号"), QStringLiteral("商品名称"),
                     Mode == 2 ? QStringLiteral("供应商名称") : QStringLiteral("客户名称"), QStringLiteral("单据编号"), QStringLiteral("数量"),
                     QStringLiteral("结算金额")};
    if (cost)
        caps << QStringLiteral("成本金额");
    QStringList names;
    for (int i = 0; i < caps.size(); ++i)
        names << QStringLiteral("C%1").arg(i);
    MainGrid->SetupGridCols(int(caps.size()), names, caps, {}, {}, {}, {}, {});
    // The set-up leaves the fixed column's caption to the window.
    MainGrid->GridCol(0)->SetCaption(caps[0]);
    // Formats are set by design number, translated to the column's present place: 6 is the
    // quantity, 7 and up are money.
    MainGrid->GridCol(MainGrid->GetColByColIndex(6))->SetDataTypePro(dpQuantity);
    for (int c = 7; c < caps.size(); ++c)
        MainGrid->GridCol(MainGrid->GetColByColIndex(c))->SetControlType(ctCurrency);
    // Link columns used here: 0 bill type, 1 bill ID, 3 the reversed flag.
    if (TStringExGrid* link = MainGrid->LinkGrid())
        link->SetColCount(4);
}

// The parameters go by position, so their order must not change. False also when the call succeeds
// with no rows, as the result must be above zero. The grid is not touched here.
bool TfrmQueryInvoiceDetail::LoadLines()
{
    TStockWaitCursor wait;
    QueryDataSet.Params.Clear();
    const int r = PullReportRows(kSrvConsignmentSettleDetail,
                                 {GetUserID(), CompanyID, BeginDate, EndDate, WareID, PartnerID, EmployeeID, Code, Mode, 0, 0}, QueryDataSet);
    return r > 0 && QueryDataSet.Active();
}

void TfrmQueryInvoiceDetail::FillLines()
{
    MainGrid->ClearAllRows();
    const bool hideRed = ComboBoxSet->currentIndex() == 1;
    // One row for the header and one spare below the lines, but at least 28: 40 records give 42
    // rows, 10 records give 28.
    MainGrid->SetRowCount(qMax(28, QueryDataSet.RecordCount() + 2));
    TStringExGrid* link = MainGrid->LinkGrid();
    // Must be the same condition as in SetupColumns, otherwise the ninth cell would be written to
    // a column that was not made.
    const bool cost = SeesCost && Mode == 1;
    const auto text = [this](const char* f) { return QueryDataSet.FieldByName(QLatin1String(f)).AsString().trimmed(); };
    const auto num = [this](const char* f) { return QueryDataSet.FieldByName(QLatin1String(f)).AsFloat(); };
    int n = 0;
    for (QueryDataSet.First(); !QueryDataSet.Eof(); QueryDataSet.Next()) {
        const bool red = text("OldAbolish") == QLatin1String("T");
        // Skipped before the counter moves, so numbers stay without gaps: of three records with
        // the second reversed, the filter shows the first as 1 and the third as 2.
        if (red && hideRed)
            continue;
        ++n;
        const QString cells[] = {QString::number(n),  text("KName"), text("CodeName"), text("pName"), text("bName"), text("Number"),
                                 RoundByKindText(1, num("Quantity")), RoundByKindText(3, num("TaxSumTo")), RoundByKindText(3, num("costSumTo"))};
        for (int c = 0; c < (cost ? 9 : 8); ++c)
            MainGrid->SetGridCell(c, n, cells[c]);
        if (link) {
            link->SetCells(0, n, text("BillType"));
            link->SetCells(1, n, text("BillID"));
            link->SetCells(3, n, red ? QStringLiteral("T") : QStringLiteral("F"));
        }
        // Both colours are set outright, so a row never depends on the colour an earlier fill gave
        // it.
        MainGrid->SetRowFont(n, MainGrid->font(), red ? QColor(Qt::red) : QColor(Qt::black));
    }
}

// The grid is cleared only inside FillLines, so a load without result leaves the shown lines
// standing.
void TfrmQueryInvoiceDetail::RefreshMessage()
{
    if (LoadLines())
        FillLines();
}

// Loads again from the server rather than refilling. The grid is cleared first, so here a load
// without result leaves it empty.
void TfrmQueryInvoiceDetail::ComboBoxSetChange()
{
    MainGrid->ClearAllRows();
    if (LoadLines())
        FillLines();
}

// Serves the button, the double click and the grid key. Padding rows below the last line have no
// bill ID in the link grid and open nothing.
void TfrmQueryInvoiceDetail::tbEditClick()
{
    tbWorkLogClick(ToolItem(QStringLiteral("tbEdit")));
    const TStringExGrid* link = MainGrid->LinkGrid();
    const int row = MainGrid->Row();
    if (!link || row < 1 || link->Cells(1, row).trimmed().isEmpty())
        return;
    ycb::bills::OpenBillByType(nullptr, ParseInt(link->Cells(0, row)), ParseInt(link->Cells(1, row)), QLatin1Char(' '), QLatin1Char('D'), 0, {});
}

bool ShowConsignmentDetail(const QString& startDate, const QString& endDate, const QString& partnerId, const QString& employeeId,
                           const QString& code, const QString& wareId, int mode, const QString& companyId)
{
    QPointer<TfrmQueryInvoiceDetail> w = new TfrmQueryInvoiceDetail;
    w->BeginDate = startDate;
    w->EndDate = endDate;
    w->PartnerID = partnerId;
    w->EmployeeID = employeeId;
    w->Code = code;
    w->WareID = wareId;
    // Any value other than 2 counts as mode 1.
    w->Mode = mode == 2 ? 2 : 1;
    w->CompanyID = companyId;
    w->SeesCost = CheckRight(529, 1, false);
    const QString caption = w->Mode == 2 ? QStringLiteral("受托收货查询明细") : QStringLiteral("委托代销查询明细");
    w->setWindowTitle(caption);
    w->lblCaption->setText(caption);
    // Comes after Mode and SeesCost are set and before the saved layout is applied, which needs
    // the columns to exist.
    w->SetupColumns();
    w->MainGrid->LoadColCustom(QString());
    w->ComboBoxSet->setCurrentIndex(0);
    if (!w->LoadLines()) {
        QString answer;
        ShowMessageForm(caption, QStringLiteral("该类商品无明细！"), QStringLiteral("myok"), answer);
        // The window deletes itself on close, and the message may have let that happen already;
        // the QPointer is then null.
        if (w)
            w->close();
        return false;
    }
    w->FillLines();
    w->ShowForm();
    return true;
}
