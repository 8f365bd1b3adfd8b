/*
 * Shows purchase and sales figures for a date range in two blocks, each with an all-goods total,
 * the listed goods and their subtotal. User actions go through Refresh, whose letter picks reload,
 * add or delete; the first two then run LoadTotals, whose result decides which fill method draws
 * the grid. LoadTotals keeps the overall totals in fields because both server answers use the one
 * QueryDataSet, which FillSection then reads for the goods rows. FillSection also tags goods rows
 * in the link grid, and RemoveSelected uses those tags to tell which rows can be deleted and with
 * which flag.
 */
#include "queries/statistics/uQueryWareWorkingDayReport.h"

#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/DateRangeDialog.h"
#include "forms/MessageForm.h"
#include "core/login/LoginContext.h"
#include "core/login/ResultCode.h"
#include "core/login/WorkLog.h"
#include "core/server/Calls.h"
#include "core/util/NumberUtils.h"
#include "core/util/TextUtils.h"
#include "masterdata/select/uSelectBasic.h"
#include "queries/statistics/SalesReportsCommon.h"
#include "queries/stock/StockReportCommon.h"
#include "queries/stock/uSelectAccountType.h"

#include <QtCore/QPointer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>

#include <algorithm>
#include <vector>

namespace {
constexpr int kSrvWorkingDayReport = 1181;
}

TfrmQueryWareWorkingDayReport::TfrmQueryWareWorkingDayReport(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    setObjectName(QStringLiteral("frmQueryWareWorkingDayReport"));
    setWindowTitle(QStringLiteral("商品经营日统计"));
    setAttribute(Qt::WA_DeleteOnClose);
    QueryOptions = 0;
    UseToolItems(*this, {{"tbAdd", "增加", [this] { tbAddClick(); }},
                         {"tbDel", "删除", [this] { tbDelClick(); }},
                         {"tbDate", "日期", [this] { tbDateClick(); }},
                         {"tbRefresh", "刷新", [this] { PostRefresh(); }},
                         {"tbExit", "退出", [this] { close(); }}});
    Time_Label = AddTitleLabel(*this, "Time_Label", "时间：");
    // Escape, Insert and Delete are consumed by zeroing the key; the early return leaves other
    // keys unchanged.
    MainGrid->OnKeyDown = [this](QObject*, int& key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Escape)
            close();
        else if (key == Qt::Key_Insert)
            tbAddClick();
        else if (key == Qt::Key_Delete)
            tbDelClick();
        else
            return;
        key = 0;
    };
    MainGrid->SetOptions(MainGrid->Options() + goRowSelect + goMoreRowSelect);
    LoadCompanySelector(QString());
    // Connected after the selector is filled, so filling it posts no refresh before
    // ShowWareWorkingDayReport has set the dates and columns.
    connect(cbxCompany, &QComboBox::currentIndexChanged, this, [this] { PostRefresh(); });
}

void TfrmQueryWareWorkingDayReport::SetupQueryGrid()
{
    TfrmBaseQueryForm::SetupQueryGrid();
    lblCaption->setText(QStringLiteral("商品经营日统计"));
    const QStringList captions = {QStringLiteral("行号"), QStringLiteral("项目"), QStringLiteral("商品编号"), QStringLiteral("商品名称"),
                                  QStringLiteral("规格"), QStringLiteral("型号"), QStringLiteral("数量"),     QStringLiteral("金额")};
    QStringList names;
    for (int i = 0; i < captions.size(); ++i)
        names << QStringLiteral("C%1").arg(i);
    MainGrid->SetupGridCols(int(captions.size()), names, captions, {}, {}, {}, {}, {});
    MainGrid->GridCol(6)->SetDataTypePro(dpQuantity);
    MainGrid->GridCol(7)->SetControlType(ctCurrency);
    // The rows are totals of different kinds (goods rows and their sums): a footer adding them
    // all would count each amount twice.
    MainGrid->SetDrawFooter(false);
    if (TStringExGrid* link = MainGrid->LinkGrid()) {
        // The link columns carry what a deletion needs: 1 is the goods ID and 2 the flag, 0 for
        // purchases or 1 for sales. Column 0 holds the dataset record number, which FillSection
        // writes for goods rows but not for totals.
        link->SetColCount(3);
        link->SetCells(0, 0, QStringLiteral("对应的行号"));
        link->SetCells(1, 0, QStringLiteral("WareId"));
        link->SetCells(2, 0, QStringLiteral("IsSell"));
    }
}

// One server call serves four operations by letter: 'G' fetches the overall totals, 'R' the goods
// rows, 'A' adds a goods item and 'D' removes it. Company and dates are read at call time, so a
// change takes effect on the next call.
int TfrmQueryWareWorkingDayReport::CallReport(QChar op, const QString& goodsId, int flag)
{
    return PullReportRows(kSrvWorkingDayReport,
                          {GetUserID(), GetSelectedCompanyID(), QString(op), goodsId, flag, StartDateText, EndDateText, 0}, QueryDataSet);
}

TfrmQueryWareWorkingDayReport::Rows TfrmQueryWareWorkingDayReport::LoadTotals()
{
    const int g = CallReport(QLatin1Char('G'), QStringLiteral("00000"), 0);
    if (!ShowResultCodeMessage(g) || !QueryDataSet.Active())
        return Rows::Failed;
    QueryDataSet.First();
    BuyQuantity = QueryDataSet.FieldByName(QStringLiteral("BUYQUANTITY")).AsFloat();
    BuySumTo = QueryDataSet.FieldByName(QStringLiteral("BUYSumTo")).AsFloat();
    SellQuantity = QueryDataSet.FieldByName(QStringLiteral("SellQUANTITY")).AsFloat();
    SellSumTo = QueryDataSet.FieldByName(QStringLiteral("SellSumTo")).AsFloat();
    // Closed before the same dataset is reused for the goods rows; the totals survive in the four
    // fields.
    QueryDataSet.Close();
    const int r = CallReport(QLatin1Char('R'), QStringLiteral("00000"), 0);
    if (r == 0)
        return Rows::Ready;
    // -108 is the first use: its message, and the totals alone.
    return ShowResultCodeMessage(r) ? Rows::Empty : Rows::Failed;
}

// Writes one block from the given row and returns the row after its subtotal. Three purchased
// goods from row 1 give the total in 1, goods in 2 to 4, the subtotal in 5 and a return value of
// 6, where the sales block starts. The first line is the server's total, the subtotal just the sum
// of the goods listed, so the two can differ.
int TfrmQueryWareWorkingDayReport::FillSection(int row, int flag)
{
    const bool sell = flag == 1;
    const auto put = [this](int col, int r, const QString& text) { MainGrid->SetCells(MainGrid->GetColByColIndex(col), r, text); };
    put(0, row, QString::number(row));
    put(1, row, sell ? QStringLiteral("销售") : QStringLiteral("进货"));
    put(3, row, QStringLiteral("所有商品"));
    put(6, row, RoundByKindText(dkQuantity, sell ? SellQuantity : BuyQuantity));
    put(7, row, RoundByKindText(dkAmount, sell ? SellSumTo : BuySumTo));
    ++row;
    double qty = 0, sum = 0;
    TStringExGrid* link = MainGrid->LinkGrid();
    if (QueryDataSet.Active()) {
        const auto field = [this](const char* name) { return &QueryDataSet.FieldByName(QLatin1String(name)); };
        TField* const fFlag = field("IsSell");
        TField* const fQty = field(sell ? "SellQUANTITY" : "BUYQUANTITY");
        TField* const fSum = field(sell ? "SellSumTo" : "BUYSumTo");
        TField* const texts[4] = {field("CodeName"), field("LongName"), field("Standard"), field("WareType")};
        TField* const fSelf = field("SelfID");
        for (QueryDataSet.First(); !QueryDataSet.Eof(); QueryDataSet.Next()) {
            // Purchases and sales arrive in one dataset, so each call walks it from the start and
            // skips the other kind.
            if (fFlag->AsInteger() != flag)
                continue;
            if (MainGrid->RowCount() <= row + 1)
                MainGrid->SetRowCount(row + 2);
            if (link) {
                link->SetCells(0, row, QString::number(QueryDataSet.RecNo()));
                link->SetCells(1, row, fSelf->AsString());
                link->SetCells(2, row, QString::number(flag));
            }
            put(0, row, QString::number(row));
            for (int i = 0; i < 4; ++i)
                put(i + 2, row, texts[i]->AsString());
            put(6, row, RoundByKindText(dkQuantity, fQty->AsFloat()));
            put(7, row, RoundByKindText(dkAmount, fSum->AsFloat()));
            qty += fQty->AsFloat();
            sum += fSum->AsFloat();
            ++row;
        }
    }
    // Leaves a row below the subtotal: with the subtotal in row 27, 28 rows grow to 29, so the
    // next block's first line, written without a check of its own, has row 28 to go into.
    if (MainGrid->RowCount() <= row + 1)
        MainGrid->SetRowCount(row + 2);
    put(1, row, sell ? QStringLiteral("销售小计") : QStringLiteral("进货小计"));
    put(6, row, RoundByKindText(dkQuantity, qty));
    put(7, row, RoundByKindText(dkAmount, sum));
    return row + 1;
}

void TfrmQueryWareWorkingDayReport::FillReport()
{
    MainGrid->ClearAllRows();
    MainGrid->SetRowCount(28);
    int row = FillSection(1, 0);
    row = FillSection(row, 1);
    QueryDataSet.Close();
    // Here row is one past the sales subtotal: 20 goods in each block put that subtotal in row 44,
    // so the grid gets 46 rows, the last one blank.
    MainGrid->SetRowCount(std::max(28, row + 1));
}

// Draws a fixed layout when there are no goods rows: totals in rows 1 and 4, and rows 3 and 6 with
// just their number and word.
void TfrmQueryWareWorkingDayReport::FillTotalsOnly()
{
    MainGrid->ClearAllRows();
    MainGrid->SetRowCount(28);
    const auto put = [this](int col, int r, const QString& text) { MainGrid->SetCells(MainGrid->GetColByColIndex(col), r, text); };
    const struct {
        int row;
        const char* word;
        double qty, sum;
    } rows[] = {{1, "进货", BuyQuantity, BuySumTo}, {4, "销售", SellQuantity, SellSumTo}};
    for (const auto& r : rows) {
        put(0, r.row, QString::number(r.row));
        put(1, r.row, QString::fromUtf8(r.word));
        put(3, r.row, QStringLiteral("所有商品"));
        put(6, r.row, RoundByKindText(dkQuantity, r.qty));
        put(7, r.row, RoundByKindText(dkAmount, r.sum));
        put(0, r.row + 2, QString::number(r.row + 2));
        put(1, r.row + 2, QString::fromUtf8(r.word));
    }
}

bool TfrmQueryWareWorkingDayReport::AddGoods()
{
    const int option = SelectQueryOption(2, QStringLiteral("请选择显示方式"), QStringLiteral("添加商品的进货统计"),
                                         QStringLiteral("添加商品的销售统计"), QString());
    if (option == 0)
        return false;
    ycb::TBaseArray picks;
    if (!SelectBasic(QLatin1Char('P'), QLatin1Char('0'), QString(), QString(), QString(), 0, 137, picks, 0, QString(), QString(), QString(),
                     GetSelectedCompanyID()) ||
        picks.isEmpty())
        return false;
    // Option 1 becomes flag 0 and option 2 flag 1, matching IsSell in the goods rows. Only the
    // first picked item is sent.
    return ShowResultCodeMessage(CallReport(QLatin1Char('A'), picks.first().SelfID, option == 1 ? 0 : 1));
}

void TfrmQueryWareWorkingDayReport::RemoveSelected()
{
    QString answer;
    ShowMessageForm(QStringLiteral("提示信息"), QStringLiteral("数据删除后不能恢复，确信要删除所选择的数据吗？"), QStringLiteral("myokcancel"),
                    answer);
    if (answer != QLatin1String("myok"))
        return;
    TStringExGrid* link = MainGrid->LinkGrid();
    if (!link)
        return;
    // Selected rows with an empty link column 0, such as totals, are passed over. The index
    // advances only past rows that stay: with 3 and 4 selected, deleting 3 brings 4 into its
    // place. This needs the link rows to move together with the grid rows.
    for (int row = 1; row < MainGrid->RowCount();) {
        if (!MainGrid->GetRowSelected(row) || link->Cells(0, row).trimmed().isEmpty()) {
            ++row;
            continue;
        }
        // Each row is its own server call; the first refusal stops the loop, and rows deleted
        // before it stay deleted.
        if (!ShowResultCodeMessage(CallReport(QLatin1Char('D'), link->Cells(1, row), ParseInt(link->Cells(2, row)))))
            return;
        // The next row moves into this one.
        MainGrid->DeleteRow(row);
    }
}

// Returns false when nothing was reloaded: the base load refused, the add was cancelled or failed,
// or the action was 'D', which edits the shown rows in place. A failed LoadTotals still gives
// true, so the window opens or stays with a cleared grid.
bool TfrmQueryWareWorkingDayReport::Refresh(QChar action)
{
    if (action == QLatin1Char('R') && !TfrmBaseQueryForm::LoadData())
        return false;
    if (action == QLatin1Char('A') && !AddGoods())
        return false;
    if (action == QLatin1Char('D')) {
        RemoveSelected();
        return false;
    }
    TStockWaitCursor wait;
    switch (LoadTotals()) {
    case Rows::Empty: FillTotalsOnly(); break;
    case Rows::Ready: FillReport(); break;
    case Rows::Failed: MainGrid->ClearAllRows(); break;
    }
    return true;
}

void TfrmQueryWareWorkingDayReport::RefreshMessage()
{
    Refresh(QLatin1Char('R'));
}

void TfrmQueryWareWorkingDayReport::tbAddClick()
{
    tbWorkLogClick(ToolItem(QStringLiteral("tbAdd")));
    Refresh(QLatin1Char('A'));
}

void TfrmQueryWareWorkingDayReport::tbDelClick()
{
    tbWorkLogClick(ToolItem(QStringLiteral("tbDel")));
    Refresh(QLatin1Char('D'));
}

void TfrmQueryWareWorkingDayReport::tbDateClick()
{
    // The dialog works on copies, so cancelling it keeps the current range.
    QString start = StartDateText, end = EndDateText;
    if (!SelectDateRange(QStringLiteral("请选择查询时间"), start, end, false))
        return;
    StartDateText = start;
    EndDateText = end;
    Time_Label->setText(QStringLiteral("时间：") + StartDateText + QStringLiteral("至") + EndDateText);
    Refresh(QLatin1Char('R'));
}

TfrmQueryWareWorkingDayReport* ShowWareWorkingDayReport(int rightNo, const QString& focusId)
{
    QPointer<TfrmQueryWareWorkingDayReport> w = new TfrmQueryWareWorkingDayReport;
    w->RightNo = rightNo;
    w->FilterValue = focusId;
    // Both ends start at the business date, so the first report covers a single day.
    w->StartDateText = w->EndDateText = GetBusinessDate().toString(Qt::ISODate);
    w->Time_Label->setText(QStringLiteral("时间：") + w->StartDateText + QStringLiteral("至") + w->EndDateText);
    w->SetupQueryGrid();
    w->MainGrid->LoadColCustom(QString());
    QCoreApplication::processEvents();
    // processEvents can handle a close request, which deletes the window; the QPointer is then
    // null and must be checked before further use.
    if (!w)
        return nullptr;
    if (!w->Refresh(QLatin1Char('R'))) {
        w->close();
        return nullptr;
    }
    w->ShowForm();
    return w;
}
