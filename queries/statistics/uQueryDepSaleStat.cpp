/*
 * Shows one row per department with quantities, amounts, cost, profit and share of the profit for
 * a chosen period. LoadDepartmentSales fills SQLDataSet from the server and ShowQueryData rebuilds
 * the grid from it. A change of the filter option therefore redraws without a new request, while a
 * company change or refresh repeats both steps for the kept period. The department's SelfID goes
 * into a link grid beside the row, and the detail ledger is opened with it.
 */
#include "queries/statistics/uQueryDepSaleStat.h"

#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/DateRangeDialog.h"
#include "forms/gridutil/GridFunctions.h"
#include "core/login/LoginContext.h"
#include "core/login/Rights.h"
#include "core/login/SysParams.h"
#include "core/server/ClientDataSet.h"
#include "core/util/NumberUtils.h"
#include "core/util/TextUtils.h"
#include "queries/ledgers/uQueryDetailAccountBook.h"
#include "queries/statistics/SalesStatsMore.h"
#include "queries/stock/StockReportCommon.h"

#include <QtCore/QPointer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>

namespace depsalestat {
constexpr int kCols = 11;
}

TfrmQueryDepSaleStat::TfrmQueryDepSaleStat(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    setObjectName(QStringLiteral("frmQueryDepSaleStat"));
    setAttribute(Qt::WA_DeleteOnClose);
    QueryOptions = 0;
    FilterDataSet = &SQLDataSet;
    UseToolItems(*this, {{"tbDetail", "明细账", [this] { tbDetailClick(); }},
                         {"tbRefresh", nullptr, [this] { PostRefresh(); }},
                         {"tbExit", "退出", [this] { close(); }}});
    auto* title = qobject_cast<QHBoxLayout*>(pnlTitle->layout());
    lblFiltrate = new QLabel(QStringLiteral("过滤选项："), pnlTitle);
    cbxFiltrate = new QComboBox(pnlTitle);
    cbxFiltrate->setObjectName(QStringLiteral("cbxFiltrate"));
    cbxFiltrate->addItems({QStringLiteral("显示全部"), QStringLiteral("显示销售<>0"), QStringLiteral("显示销售= 0")});
    if (title) {
        title->insertWidget(1, lblFiltrate);
        title->insertWidget(2, cbxFiltrate);
    }
    // activated fires on a user's choice alone, so setCurrentIndex in ShowDepartmentSaleStat does
    // not draw the grid ahead of the load.
    connect(cbxFiltrate, &QComboBox::activated, this, [this](int) { ShowQueryData(); });
    MainGrid->OnDblClick = [this](QObject*) { tbDetailClick(); };
    OnGridKeys(*MainGrid, nullptr, [this] { close(); });
    // Connecting after the fill keeps the added companies from posting a refresh before a period
    // exists.
    LoadCompanySelector(QString());
    connect(cbxCompany, &QComboBox::currentIndexChanged, this, [this] { PostRefresh(); });
}

void TfrmQueryDepSaleStat::SetupQueryGrid()
{
    TfrmBaseQueryForm::SetupQueryGrid();
    lblCaption->setText(QStringLiteral("部门销售统计"));
    const char* const captions[depsalestat::kCols] = {"行号", "部门编号", "部门名称", "销售数据|销售数量", "销售数据|销售参考数量",
                                                      "销售数据|销售金额", "销售数据|税额", "销售数据|价税合计", "销售数据|成本",
                                                      "销售数据|利润", "销售数据|利润比重(%)"};
    QStringList names, caps;
    for (int i = 0; i < depsalestat::kCols; ++i) {
        names << QStringLiteral("C%1").arg(i);
        caps << QString::fromUtf8(captions[i]);
    }
    MainGrid->SetupGridCols(depsalestat::kCols, names, caps, {}, {}, {}, {}, {});
    MainGrid->SetHeaderHeight(36);
    // Positions equal column numbers up to LoadColCustom; afterwards a saved layout may have moved
    // them, hence the GetColByColIndex lookups below and in ShowQueryData.
    for (int c : {3, 4})
        MainGrid->GridCol(c)->SetDataTypePro(dpQuantity);
    for (int c : {6, 8})
        MainGrid->GridCol(c)->SetDataTypePro(dpPrice);
    for (int c : {5, 7, 9})
        MainGrid->GridCol(c)->SetControlType(ctCurrency);
    MainGrid->GridCol(10)->Alignment = taRightJustify;
    if (TStringExGrid* link = MainGrid->LinkGrid())
        link->SetColCount(2);
    MainGrid->LoadColCustom(QString());
    // Reference quantities stay hidden without their option, whatever layout was saved.
    if (!SysOption(24)) {
        const int pos = MainGrid->GetColByColIndex(4);
        MainGrid->GridCol(pos)->IsSystemID = true;
        MainGrid->HideCol(pos);
    }
}

void TfrmQueryDepSaleStat::ApplyGridFilter()
{
    // Option 1 keeps departments whose sales amount differs from zero, negative amounts included;
    // option 2 keeps those at zero. Showing all, or no selection, clears the condition.
    const int i = cbxFiltrate->currentIndex();
    BaseFilter = i == 1 ? QStringLiteral("SumTo<>0") : i == 2 ? QStringLiteral("SumTo=0") : QString();
    TfrmBaseQueryForm::ApplyGridFilter();
}

void TfrmQueryDepSaleStat::LoadDepartmentSales(const QString& first, const QString& last)
{
    TStockWaitCursor wait;
    // A refused or failed request shows no rows; the window stays as it is.
    SalesStatPull(QStringLiteral("SrvDepartmentSaleStat"), {GetUserID(), GetSelectedCompanyID(), first, last, 0}, SQLDataSet,
                  QStringLiteral("QueryProvider2"));
}

bool TfrmQueryDepSaleStat::ShowQueryData()
{
    TfrmBaseQueryForm::ShowQueryData();
    setWindowTitle(QStringLiteral("部门销售统计【日期:") + BeginDate + QStringLiteral("至") + EndDate + QStringLiteral("】"));
    MainGrid->BeginUpdate();
    MainGrid->ClearAllRows();
    TStringExGrid* link = MainGrid->LinkGrid();
    int n = 0;
    double totalProfit = 0;
    if (SQLDataSet.Active() && SQLDataSet.RecordCount() > 0) {
        MainGrid->SetRowCount(MaxInteger(28, SQLDataSet.RecordCount() + 1));
        // FieldByName hands back a reference, so these columns are required in the rows; they are
        // looked up once, ahead of the loop, and only when there are records.
        const auto field = [this](const char* name) { return &SQLDataSet.FieldByName(QLatin1String(name)); };
        TField* const fCode = field("CodeName");
        TField* const fSelf = field("SelfID");
        TField* const fName = field("LongName");
        TField* const fQty = field("Quantity");
        TField* const fRefer = field("ReferQuantity");
        TField* const fSum = field("SumTo");
        TField* const fTax = field("TaxAtion");
        TField* const fTaxSum = field("TaxSumTo");
        TField* const fCost = field("costSumTo");
        for (SQLDataSet.First(); !SQLDataSet.Eof(); SQLDataSet.Next()) {
            const int row = ++n;
            const double sum = fSum->AsFloat(), cost = fCost->AsFloat();
            // Profit is the amount before tax less cost: 500 and 420 give 80. It is rounded here
            // because the same text is shown and added to the total.
            const QString profit = RoundByKindText(dkAmount, sum - cost);
            // Ten of the eleven columns are filled in this pass; the share in column 10 has to
            // wait until the total over the rows is known.
            const QString cells[10] = {QString::number(row), fCode->AsString(), fName->AsString(),
                                       RoundByKindText(dkQuantity, fQty->AsFloat()), RoundByKindText(dkQuantity, fRefer->AsFloat()),
                                       RoundByKindText(dkAmount, sum), RoundByKindText(dkAmount, fTax->AsFloat()),
                                       RoundByKindText(dkAmount, fTaxSum->AsFloat()), RoundByKindText(dkTaxRate, cost), profit};
            for (int c = 0; c < 10; ++c)
                MainGrid->SetCells(MainGrid->GetColByColIndex(c), row, cells[c]);
            totalProfit += ParseFloat(profit);
            if (link)
                link->SetCells(0, row, fSelf->AsString());
        }
    }
    // Second pass, for the shares. Profits of 150 and -50 total 100 and read 150.00% and -50.00%,
    // so a share can exceed 100 or be negative. A total of zero leaves the column blank and avoids
    // the division; a row without a SelfID gets no share though its profit is in the total.
    if (totalProfit != 0 && link)
        for (int r = 1; r <= n; ++r)
            if (!IsBlank(link->Cells(0, r)))
                MainGrid->SetCells(MainGrid->GetColByColIndex(10), r,
                                   QString::number(ParseFloat(MainGrid->GetGridCell(9, r)) / totalProfit * 100.0, 'f', 2) + QLatin1Char('%'));
    if (n > 0)
        MainGrid->SetRow(1);
    // Cost, profit and share are masked together: the amount stays readable, so profit alone would
    // give the cost away by subtraction. This has to follow the share pass, which reads the profit
    // back from the grid.
    if (!CheckRight(529, 1, false))
        for (int c : {8, 9, 10})
            ycb::MaskGridColumn(*MainGrid, c, 1);
    MainGrid->EndUpdate();
    return true;
}

void TfrmQueryDepSaleStat::RefreshMessage()
{
    LoadDepartmentSales(BeginDate, EndDate);
    ShowQueryData();
}

void TfrmQueryDepSaleStat::tbDetailClick()
{
    const int row = MainGrid->Row();
    TStringExGrid* link = MainGrid->LinkGrid();
    // Column 3 is tested as displayed text, so a quantity that rounding turns into 0 is refused as
    // well. The blank first cell catches the padding rows below the data.
    if (!link || row < 1 || IsBlank(MainGrid->GetGridCell(0, row)) || MainGrid->GetGridCell(3, row) == QLatin1String("0"))
        return;
    TLedgerRequest req;
    req.RightNo = RightNo;
    req.Kind = QLatin1Char('D');
    req.PartnerID = QStringLiteral("00000");
    req.EmployeeID = QStringLiteral("00000");
    req.DepartmentID = link->Cells(0, row);
    req.StockID = QStringLiteral("00000");
    req.PositionID = QStringLiteral("00000");
    req.CompanyID = GetSelectedCompanyID();
    ShowDetailAccountBook(req);
}

void TfrmQueryDepSaleStat::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    TfrmBaseQueryForm::keyPressEvent(e);
}

TfrmQueryDepSaleStat* ShowDepartmentSaleStat(int rightNo, const QString& focusId)
{
    QPointer<TfrmQueryDepSaleStat> w = new TfrmQueryDepSaleStat;
    w->RightNo = rightNo;
    w->FilterValue = focusId;
    w->FilterField = QStringLiteral("SelfID");
    w->FilterDataSet = &w->SQLDataSet;
    w->SetupQueryGrid();
    if (!SelectDateRange(QStringLiteral("请输入统计时间段"), w->StartDateText, w->EndDateText, false)) {
        // Cancelling the period dialog closes the window, which also deletes it through
        // WA_DeleteOnClose, before a request for sales was sent.
        w->close();
        return nullptr;
    }
    w->BeginDate = w->StartDateText;
    w->EndDate = w->EndDateText;
    w->cbxFiltrate->setCurrentIndex(0);
    // The outcome of the load is not asked for: the window opens even with no rows, and the user
    // can refresh or switch the company there.
    w->LoadDepartmentSales(w->BeginDate, w->EndDate);
    w->ShowQueryData();
    w->ShowForm();
    return w;
}
