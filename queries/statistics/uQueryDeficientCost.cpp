/*
 * Turns a period's loss rows from the server into an eighteen-column grid, working out the average
 * prices and the loss on the client. The period, goods class, partner, employee, department and
 * warehouse are kept on the form: the dialogs and the tree write them and LoadData sends them.
 * ShowQueryData then fills the cells from QueryDataSet and puts the identifiers into the link
 * grid, from which tbDetailClick opens the ledger. SetupQueryGrid has to run before the first
 * ShowQueryData, as it creates the columns.
 */
#include "queries/statistics/uQueryDeficientCost.h"

#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/DateRangeDialog.h"
#include "forms/gridutil/GridFunctions.h"
#include "core/login/LoginContext.h"
#include "core/login/Rights.h"
#include "core/login/SysParams.h"
#include "core/lookup/RecordLookups.h"
#include "core/server/ClientDataSet.h"
#include "core/util/NumberUtils.h"
#include "core/util/TextUtils.h"
#include "queries/ledgers/uQueryDetailAccountBook.h"
#include "queries/statistics/SalesReportsCommon.h"
#include "queries/statistics/StatisticsCommon.h"
#include "queries/stock/StockReportCommon.h"
#include "queries/stock/uFilterSelectType.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QTreeWidget>

namespace {
constexpr int kSrvSaleLossReport = 1329;
constexpr int kLossCols = 18;
const QString kLossPeriodTitle = QStringLiteral("请选择销售时间段");
} // namespace

TfrmQueryDeficientCost::TfrmQueryDeficientCost(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    setObjectName(QStringLiteral("frmQueryDeficientCost"));
    setAttribute(Qt::WA_DeleteOnClose);
    QueryOptions = 0;
    UseToolItems(*this, {{"tbDetail", "明细账", [this] { tbDetailClick(); }},
                         {"tbQuery", "查询条件", [this] { tbQueryClick(); }},
                         {"tbDate", "时间段", [this] { tbDateClick(); }},
                         {"tbRefresh", nullptr, [this] { PostRefresh(); }},
                         {"tbExit", "退出", [this] { close(); }}});
    MainGrid->OnDblClick = [this](QObject*) { tbDetailClick(); };
    // A null receiver drops whatever was connected to the timer's timeout before, so a tick runs
    // TimerTreeFired alone.
    disconnect(TimerTree, &QTimer::timeout, nullptr, nullptr);
    connect(TimerTree, &QTimer::timeout, this, &TfrmQueryDeficientCost::TimerTreeFired);
    // Filled before the signal is connected, so that putting the companies in does not itself ask
    // for a refresh.
    LoadCompanySelector(QString());
    connect(cbxCompany, &QComboBox::currentIndexChanged, this, [this] { PostRefresh(); });
}

void TfrmQueryDeficientCost::SetupQueryGrid()
{
    TfrmBaseQueryForm::SetupQueryGrid();
    setWindowTitle(QStringLiteral("销售亏损报表"));
    lblCaption->setText(QStringLiteral("销售亏损报表"));
    MainGrid->ClearAllRows();
    const char* const captions[kLossCols] = {"行号", "商品编号", "商品名称", "商品规格", "商品型号", "商品产地", "商品单位", "辅助单位", "单位关系",
                                             "销售数据|销售数量", "销售数据|参考销售数量", "销售数据|销售均价", "销售数据|销售金额",
                                             "销售数据|税额", "销售数据|含税单价", "销售数据|价税合计", "销售数据|成本合计", "销售数据|亏损金额"};
    QStringList names, caps;
    for (int i = 0; i < kLossCols; ++i) {
        names << QStringLiteral("C%1").arg(i);
        caps << QString::fromUtf8(captions[i]);
    }
    MainGrid->SetupGridCols(kLossCols, names, caps, {}, {}, {}, {}, {});
    MainGrid->SetHeaderHeight(30);
    // These are column numbers in caption order, which equal positions until LoadColCustom brings
    // in a saved layout; from then on a position is looked up with GetColByColIndex.
    for (int c : {9, 10})
        MainGrid->GridCol(c)->SetDataTypePro(dpQuantity);
    for (int c : {11, 14})
        MainGrid->GridCol(c)->SetDataTypePro(dpPrice);
    for (int c : {12, 13, 15, 16, 17})
        MainGrid->GridCol(c)->SetControlType(ctCurrency);
    if (TStringExGrid* link = MainGrid->LinkGrid())
        link->SetColCount(3);
    MainGrid->LoadColCustom(QString());
    // Reference quantities stay hidden without their option, whatever layout was saved.
    if (!SysOption(24)) {
        const int pos = MainGrid->GetColByColIndex(10);
        MainGrid->GridCol(pos)->IsSystemID = true;
        MainGrid->HideCol(pos);
    }
}

bool TfrmQueryDeficientCost::LoadData()
{
    TfrmBaseQueryForm::LoadData();
    TStockWaitCursor wait;
    return PullStatRows(kSrvSaleLossReport,
                        {GetUserID(), GetSelectedCompanyID(), ClassID, ClientID, EmployeeID, DepartmentID, StockID, BeginDate, EndDate, 0},
                        QueryDataSet);
}

bool TfrmQueryDeficientCost::ShowQueryData()
{
    FilterDataSet = &QueryDataSet;
    if (!TfrmBaseQueryForm::ShowQueryData())
        return false;
    MainGrid->BeginUpdate();
    MainGrid->ClearAllRows();
    TStringExGrid* link = MainGrid->LinkGrid();
    int n = 0;
    if (QueryDataSet.Active()) {
        // Row 0 is the header, so 40 records give 42 rows, one of them spare; a short list is
        // padded to 28.
        MainGrid->SetRowCount(MaxInteger(28, QueryDataSet.RecordCount() + 2));
        // A column missing from the server's rows yields a null pointer, which text and num read
        // as an empty string and 0.
        const auto field = [this](const char* name) { return QueryDataSet.FindField(QLatin1String(name)); };
        const auto text = [](TField* f) { return f ? f->AsString() : QString(); };
        const auto num = [](TField* f) { return f ? f->AsFloat() : 0.0; };
        TField *fSelf = field("SelfID"), *fCode = field("CodeName"), *fName = field("LongName"), *fStd = field("STANDARD"),
               *fType = field("WareTYPE"), *fArea = field("ProducingArea"), *fUnit = field("UNITname"), *fUnit2 = field("UNIT2"),
               *fRate = field("UNITRATE1"), *fQty = field("Quantity"), *fRefer = field("ReferQuantity"), *fSum = field("SumTo"),
               *fNode = field("NodeSum"), *fTax = field("TaxAtion"), *fTaxSum = field("TaxSumTo"), *fCost = field("CostSumTo");
        for (QueryDataSet.First(); !QueryDataSet.Eof(); QueryDataSet.Next()) {
            const int row = ++n;
            // A NodeSum of 1 or more marks a goods class: its row number gets the arrow and its
            // unit relation stays blank.
            const bool cls = num(fNode) >= 1;
            if (link) {
                link->SetCells(0, row, QString::number(QueryDataSet.RecNo()));
                link->SetCells(1, row, text(fSelf));
                link->SetCells(2, row, text(fNode));
            }
            const QString unit = text(fUnit).trimmed(), unit2 = text(fUnit2).trimmed();
            const double qty = num(fQty), sum = num(fSum), taxSum = num(fTaxSum), cost = num(fCost);
            // Without a quantity the total itself stands in for the average, which avoids a
            // division by zero. With 4 pieces, 100 before tax and 113 with tax, the averages are
            // 25 and 28.25.
            const bool perUnit = qty != 0;
            // The order follows the captions. The unit relation needs both unit names: 箱, 12 and 个
            // give 1箱=12个. The loss is cost minus the total with tax, so a cost of 130 against 113
            // reads as 17, and a positive figure is money lost.
            const QString cells[kLossCols] = {
                QString::number(row) + (cls ? QStringLiteral(" ↓") : QString()), text(fCode), text(fName), text(fStd), text(fType),
                text(fArea), text(fUnit), text(fUnit2),
                !cls && !unit.isEmpty() && !unit2.isEmpty() ? QStringLiteral("1") + unit2 + QLatin1Char('=') + text(fRate) + unit : QString(),
                RoundByKindText(dkQuantity, qty), RoundByKindText(dkQuantity, num(fRefer)),
                RoundByKindText(dkPrice, perUnit ? sum / qty : sum), RoundByKindText(dkAmount, sum), RoundByKindText(dkAmount, num(fTax)),
                RoundByKindText(dkPrice, perUnit ? taxSum / qty : taxSum), RoundByKindText(dkAmount, taxSum), RoundByKindText(dkAmount, cost),
                RoundByKindText(dkAmount, cost - taxSum)};
            for (int c = 0; c < kLossCols; ++c)
                MainGrid->SetGridCell(c, row, cells[c]);
        }
    } else {
        MainGrid->SetRowCount(28);
    }
    if (n > 0)
        MainGrid->SetRow(1);
    // Users without this right get columns 11 to 17 masked, from average price to loss, while the
    // quantities stay readable. It runs once the cells are written and before the grid is released
    // for painting.
    if (!CheckRight(529, 1, false))
        for (int c = 11; c <= 17; ++c)
            ycb::MaskGridColumn(*MainGrid, c, 1);
    MainGrid->EndUpdate();
    return true;
}

void TfrmQueryDeficientCost::RefreshMessage()
{
    if (LoadData())
        ShowQueryData();
}

void TfrmQueryDeficientCost::TimerTreeFired()
{
    // Stopped first, so that one selection leads to one request instead of a repeating one.
    TimerTree->stop();
    QTreeWidgetItem* node = TreeView->currentItem();
    if (TreeView->isHidden() || TreeView->topLevelItemCount() == 0 || !node)
        return;
    ClassID = TreeRecord(node).SelfID;
    PostRefresh();
}

void TfrmQueryDeficientCost::tbDetailClick()
{
    const int row = MainGrid->Row();
    TStringExGrid* link = MainGrid->LinkGrid();
    // The padding rows below the data have an empty first cell, so a click there, like one on the
    // header, opens nothing.
    if (!link || row < 1 || IsBlank(MainGrid->GetGridCell(0, row)))
        return;
    TLedgerRequest req = GoodsSalesLedger(*this, QLatin1Char('0'), link->Cells(1, row));
    req.PartnerID = ClientID;
    req.EmployeeID = EmployeeID;
    req.StockID = StockID;
    req.DepartmentID = QStringLiteral("00000");
    req.Selector1 = QStringLiteral("00000");
    req.Selector2 = QStringLiteral("00000");
    ShowDetailAccountBook(req);
}

void TfrmQueryDeficientCost::tbQueryClick()
{
    // The dialog answers into locals, so cancelling leaves the current filter whole. The goods
    // class comes from the tree, not from here.
    QString goods, partner, employee, department, stock, stock2;
    if (!SelectQueryFilter(QLatin1Char('P'), QLatin1Char('B'), goods, partner, employee, department, stock, stock2, 1))
        return;
    ClientID = partner;
    EmployeeID = employee;
    DepartmentID = department;
    StockID = stock;
    PostRefresh();
}

void TfrmQueryDeficientCost::tbDateClick()
{
    // The dialog edits StartDateText and EndDateText; BeginDate and EndDate, which the request
    // uses, follow on acceptance.
    if (!SelectDateRange(kLossPeriodTitle, StartDateText, EndDateText, false))
        return;
    BeginDate = StartDateText;
    EndDate = EndDateText;
    if (LoadData())
        ShowQueryData();
}

TfrmQueryDeficientCost* ShowSaleLossReport(int rightNo, const QString& focusId)
{
    QPointer<TfrmQueryDeficientCost> w = new TfrmQueryDeficientCost;
    w->RightNo = rightNo;
    w->FilterValue = focusId;
    w->FilterField = QStringLiteral("SelfID");
    w->SetupQueryGrid();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // Handling pending events may close and thereby delete the window; the QPointer is then null
    // and nothing of it may be touched.
    if (!w)
        return nullptr;
    w->LoadClassTree(QStringLiteral("00000"), QLatin1Char('P'), QString());
    if (!SelectDateRange(kLossPeriodTitle, w->StartDateText, w->EndDateText, false)) {
        w->close();
        return nullptr;
    }
    w->BeginDate = w->StartDateText;
    w->EndDate = w->EndDateText;
    // If the load or the display fails, the form is closed before it was put up with ShowForm, and
    // the caller gets null.
    if (!w->LoadData() || !w->ShowQueryData()) {
        w->close();
        return nullptr;
    }
    w->ShowForm();
    return w;
}
