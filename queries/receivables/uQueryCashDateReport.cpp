/*
 * Lists money accounts for a period with opening, receipts, payments and closing, and lets the
 * user store two adjustments per account. LoadCashReport does both jobs over one server call: 'R'
 * fills QueryDataSet and the grid, 'W' sends ReceiveAdjust and PayableAdjust and loads nothing. An
 * edit therefore sets these two members, writes, and then reads again. DateFrom and DateTo go into
 * both kinds of call, so they must be set before the first load, as ShowCashDailyReport does.
 */
#include "queries/receivables/uQueryCashDateReport.h"

#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/DateRangeDialog.h"
#include "core/login/LoginContext.h"
#include "core/login/ResultCode.h"
#include "core/login/WorkLog.h"
#include "core/lookup/RecordLookups.h"
#include "core/server/Calls.h"
#include "core/util/NumberUtils.h"
#include "core/util/TextUtils.h"
#include "queries/receivables/ReceivableLinks.h"
#include "queries/receivables/uEditCashDateReport2.h"
#include "queries/stock/StockReportCommon.h"

#include <QtCore/QPointer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>

namespace {
constexpr int kSrvCashDailyReport = 1180;

// Account under which the first load, a refresh and a date change list. After an edit the list is
// read under the edited account's ParentID instead, so a later refresh returns here.
QString fundsRoot() { return ycb::SystemAccountID(QStringLiteral("ACCOUNT_ROOT_CAPITAL_ID")); }
} // namespace

TfrmQueryCashDateReport::TfrmQueryCashDateReport(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    setObjectName(QStringLiteral("frmQueryCashDateReport"));
    setAttribute(Qt::WA_DeleteOnClose);
    QueryOptions = 0;
    QueryTitle = QStringLiteral("现金银行经营日报表");
    setWindowTitle(QueryTitle);
    lblCaption->setText(QueryTitle);
    Time_Label = new QLabel(pnlTitle);
    Time_Label->setObjectName(QStringLiteral("Time_Label"));
    auto* redCaption = new QLabel(QStringLiteral("红冲过滤："), pnlTitle);
    cbRedMode = new QComboBox(pnlTitle);
    cbRedMode->setObjectName(QStringLiteral("cbRedMode"));
    cbRedMode->addItems({QStringLiteral("全部显示"), QStringLiteral("不显示红冲单据"), QStringLiteral("只显示红冲单据")});
    if (auto* row = qobject_cast<QBoxLayout*>(pnlTitle->layout())) {
        // Position 1 puts the period right after the first item of the title row.
        row->insertWidget(1, Time_Label);
        row->addWidget(redCaption);
        row->addWidget(cbRedMode);
    }
    UseToolItems(*this, {{"tbEdit", "修改", [this] { tbEditClick(); }},
                         {"tbDate", "日期", [this] { tbDateClick(); }},
                         {"tbRefresh", nullptr, {}},
                         {"tbExit", "退出", [this] { close(); }}});
    MainGrid->OnDblClick = [this](QObject*) { tbEditClick(); };
    OnGridKeys(*MainGrid, [this] { tbEditClick(); }, [this] { close(); });
    LoadCompanySelector(QString());
    connect(cbxCompany, qOverload<int>(&QComboBox::activated), this, [this] { PostRefresh(); });
    connect(cbRedMode, qOverload<int>(&QComboBox::activated), this, [this] { PostRefresh(); });
}

void TfrmQueryCashDateReport::SetupQueryGrid()
{
    // The base sets up its part first, and the nine columns are defined on top of it.
    // LoadCashReport and tbEditClick address them by number, so their order is fixed.
    TfrmBaseQueryForm::SetupQueryGrid();
    QStringList names;
    for (int i = 0; i < 9; ++i)
        names << QStringLiteral("C%1").arg(i);
    MainGrid->SetupGridCols(9, names,
                            {QStringLiteral("行号"), QStringLiteral("科目编号"), QStringLiteral("科目全名"), QStringLiteral("期初金额"),
                             QStringLiteral("收款金额"), QStringLiteral("应收调整金额"), QStringLiteral("付款金额"), QStringLiteral("应付调整金额"),
                             QStringLiteral("期末调整后金额")},
                            {}, {}, {}, {}, {});
    for (int c = 3; c <= 8; ++c) {
        MainGrid->GridCol(c)->SetDataTypePro(dpCurrency);
        MainGrid->GridCol(c)->SetControlType(ctCurrency);
    }
}

void TfrmQueryCashDateReport::ShowPeriod()
{
    // The label does not follow the dates by itself; call this after changing either of them.
    Time_Label->setText(QStringLiteral("日期：") + DateFrom + QStringLiteral(" 至 ") + DateTo);
}

bool TfrmQueryCashDateReport::LoadCashReport(QChar operation, const QString& accountId)
{
    TfrmBaseQueryForm::LoadData();
    TStockWaitCursor wait;
    QueryDataSet.Close();
    const QString company = GetSelectedCompanyID();
    // The write branch leaves before the grid is touched, so the old rows stay visible.
    // QueryDataSet is closed by then, and a caller must have copied what it needs from it.
    if (operation == QLatin1Char('W')) {
        int r = -1;
        try {
            r = ResultCode(CallServer(kSrvCashDailyReport, {GetUserID(), company, QStringLiteral("W"), accountId, ReceiveAdjust, PayableAdjust,
                                                            DateFrom, DateTo, QString(), 0}));
        } catch (const std::exception&) {
            r = -1;
        }
        return ShowResultCodeMessage(r);
    }
    // The order follows the items of cbRedMode: hiding red bills sends F, showing only red bills
    // sends T.
    static const char* const modes[] = {"", "F", "T"};
    // A combo with no selection reports -1, which the bound turns into 0, the show-all entry.
    const int i = qBound(0, cbRedMode->currentIndex(), 2);
    int r = -1;
    try {
        r = PullPrepared(QueryDataSet, QStringLiteral("QueryProvider"), [&] {
            return ResultCode(CallServer(kSrvCashDailyReport, {GetUserID(), company, QStringLiteral("R"), accountId, 0.0, 0.0, DateFrom, DateTo,
                                                               QLatin1String(modes[i]), 0}));
        });
    } catch (const std::exception&) {
        r = -1;
    }
    // With all companies chosen the answer is not tested: whatever was prepared is shown.
    if (!IsBlank(company) && !ShowResultCodeMessage(r))
        return false;
    MainGrid->ClearAllRows();
    int n = 0;
    if (QueryDataSet.Active()) {
        // Two rows more than the records, for the header and a spare one, but at least 28: 40
        // records give 42 rows, 5 give 28.
        MainGrid->SetRowCount(qMax(28, QueryDataSet.RecordCount() + 2));
        TCachedFields f(QueryDataSet);
        for (QueryDataSet.First(); !QueryDataSet.Eof(); QueryDataSet.Next()) {
            ++n;
            // The debit and lend fields are running totals at the start and end of the period.
            // With INISumTo 1000, debit 300 to 800, lend 100 to 250 and adjustments 50 and 20, the
            // opening is 1200, receipts 500, payments 150 and the closing 1580.
            const double ini = f.real("INISumTo"), db = f.real("DEBITBEGIN"), lb = f.real("LENDBEGIN"), de = f.real("DEBITEND"),
                         le = f.real("LENDEND"), ar = f.real("ReceiveSumTo"), ap = f.real("PayableSumTo");
            // An arrow after the number marks an account with accounts below it. tbEditClick reads
            // the record number back from this cell, so the number must stay first and be followed
            // by a space.
            MainGrid->SetGridCell(0, n, QString::number(n) + (f.real("NodeSum") > 0 ? QStringLiteral(" ↓") : QString()));
            MainGrid->SetGridCell(1, n, f.text("CodeName"));
            MainGrid->SetGridCell(2, n, f.text("LongName"));
            MainGrid->SetGridCell(3, n, RoundByKindText(3, ini + db - lb));
            MainGrid->SetGridCell(4, n, RoundByKindText(3, de - db));
            MainGrid->SetGridCell(5, n, RoundByKindText(3, ar));
            MainGrid->SetGridCell(6, n, RoundByKindText(3, le - lb));
            MainGrid->SetGridCell(7, n, RoundByKindText(3, ap));
            MainGrid->SetGridCell(8, n, RoundByKindText(3, ini + de - le + ar - ap));
        }
    }
    MainGrid->SetRow(1);
    MainGrid->SetRowCount(qMax(28, n + 2));
    MainGrid->InvalidateTotals();
    return true;
}

void TfrmQueryCashDateReport::RefreshMessage() { LoadCashReport(QLatin1Char('R'), fundsRoot()); }

void TfrmQueryCashDateReport::tbDateClick()
{
    // Copies go to the dialog, so cancelling keeps the current period and its label.
    QString from = DateFrom, to = DateTo;
    if (!SelectDateRange(QStringLiteral("请选择查询时间"), from, to, false))
        return;
    DateFrom = from;
    DateTo = to;
    ShowPeriod();
    LoadCashReport(QLatin1Char('R'), fundsRoot());
}

void TfrmQueryCashDateReport::tbEditClick()
{
    tbWorkLogClick(ToolItem(QStringLiteral("tbEdit")));
    const QString company = GetSelectedCompanyID();
    // User 00000 may edit for whichever company is selected; other users need the selector on
    // their own company.
    if (GetUserID() != QLatin1String("00000") && company != GetCompanyID()) {
        MoneyMessage("提示信息", QStringLiteral("不可以操作其他公司资料，请选择本公司再试！"));
        return;
    }
    const int row = MainGrid->Row();
    const QString number = MainGrid->GetGridCell(0, row).trimmed();
    if (row < 1 || number.isEmpty() || !QueryDataSet.Active())
        return;
    // Takes the part before the space, so "12 ↓" gives record 12. Rows past the data have a blank
    // cell and returned above.
    const int record = ParseInt(number.section(QLatin1Char(' '), 0, 0));
    if (record < 1 || record > QueryDataSet.RecordCount())
        return;
    // The data set is moved to the record by stepping: record 12 takes 11 steps from the first.
    QueryDataSet.First();
    for (int i = 1; i < record; ++i)
        QueryDataSet.Next();
    // Both IDs are copied out now because the write below closes QueryDataSet.
    const QString id = QueryDataSet.FieldByName(QStringLiteral("SelfID")).AsString();
    const QString parent = QueryDataSet.FieldByName(QStringLiteral("ParentID")).AsString();
    // The dialog starts from the amounts shown in the row, so they carry the grid's rounding.
    double ar = ParseFloat(MainGrid->GetGridCell(5, row)), ap = ParseFloat(MainGrid->GetGridCell(7, row));
    if (!EditCashAdjustments(ar, ap))
        return;
    ReceiveAdjust = ar;
    PayableAdjust = ap;
    // The read happens only after a successful write and lists the accounts that share the edited
    // account's parent.
    if (LoadCashReport(QLatin1Char('W'), id))
        LoadCashReport(QLatin1Char('R'), parent);
}

TfrmQueryCashDateReport* ShowCashDailyReport(int rightNo, const QString& focusId)
{
    QPointer<TfrmQueryCashDateReport> w = new TfrmQueryCashDateReport;
    w->RightNo = rightNo;
    w->FocusID = focusId;
    // The period starts as a single day, the business date, in ISO form.
    w->DateFrom = w->DateTo = GetBusinessDate().toString(Qt::ISODate);
    w->ShowPeriod();
    w->SetupQueryGrid();
    w->MainGrid->LoadColCustom();
    QApplication::processEvents();
    // Handling pending events can close the window, so the pointer is tested before the load.
    if (!w)
        return nullptr;
    // A failed first load closes the window before it was shown, and the caller gets null.
    if (!w->LoadCashReport(QLatin1Char('R'), fundsRoot())) {
        w->close();
        return nullptr;
    }
    w->ShowForm();
    return w;
}
