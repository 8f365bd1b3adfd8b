/*
 * Lists the receivables, payables, sales and purchases of partners over a period, with marks where
 * a partner is over a limit. LoadData only fills QueryDataSet; ShowQueryData builds the grid from
 * it in two steps, a filter expression on the data set and then tests row by row. reloadAndFill
 * joins both, while the filter controls run only the second on the rows already loaded. The link
 * grid keeps the partner ID of each row, which the toolbar handlers read through RowPartner.
 */
#include "queries/money/uQueryComeAndGoAnaly.h"

#include "bills/entry/memo/uBasicInfoMemo.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/DateRangeDialog.h"
#include "forms/MessageForm.h"
#include "core/login/AppInfo.h"
#include "core/login/LoginContext.h"
#include "core/server/Calls.h"
#include "core/util/NumberUtils.h"
#include "core/util/TextUtils.h"
#include "queries/money/uEditComeAndGoClient.h"
#include "queries/money/uEditPayReceiveUpperSetup.h"
#include "queries/receivables/ReceivableLinks.h"

#include <QtCore/QDate>
#include <QtCore/QPointer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>

namespace comeandgo {
namespace {

constexpr int kSrvPartnerAnalysis = 1071, kSrvSetPartnerLimits = 1041, kCollateRight = 437;

// Caption and source field by grid column. A null field means ShowQueryData fills the column
// itself. The positions are fixed: the code uses 17 and 18 for receivable and payable, 21 and 22
// for the limits, 23 and 24 for the marks, so a column put in between shifts them.
const char* const kColumns[][2] = {
    {"行号", nullptr},
    {"单位编号", "CodeName"},
    {"单位全名", "LongName"},
    {"期初应收", "InitReceiveSumToD"},
    {"期初应付", "InitPayableSumToD"},
    {"销售|销售金额", "SellSumTo"},
    {"销售|其它收入", "OtherIncomeSumTo"},
    {"销售|收款金额", "SellReceiveSumTo"},
    {"销售|收款优惠", "SellPreferentialSumTo"},
    {"销售|收款调帐", "ReceiveAddSumTo"},
    {"销售|预收款　", "SellPreReceiveSumTo"},
    {"采购|采购金额", "BuySumTo"},
    {"采购|费用支出", "ExpenseSumTo"},
    {"采购|付款金额", "BuyPayoutSumTo"},
    {"采购|付款优惠", "BuyPreferentialSumTo"},
    {"采购|付款调帐", "PayoutAddSumTo"},
    {"采购|预付款　", "BuyPrePayableSumTo"},
    {"应收应付|应收款", "ReceiveSumTo"},
    {"应收应付|应付款", "PayableSumTo"},
    {"应收应付|预收款", "PreReceiveSumTo"},
    {"应收应付|预付款", "PrePayableSumTo"},
    {"应收应付|应收上限", "ReceiveLimit"},
    {"应收应付|应付上限", "PayableLimit"},
    {"应收应付|应收越限", nullptr},
    {"应收应付|应付越限", nullptr},
};
constexpr int kColCount = int(std::size(kColumns));

// The text filters' fields, in the order the filters are tested.
const char* const kTextFields[] = {"LongName", "ShortName", "CodeName", "BankAcount", "Telephone", "Linkman", "Address", "Memo"};

} // namespace
} // namespace comeandgo

using namespace comeandgo;

// Sets up the filter box, the toolbar and the grid events. The link grid is requested here because
// the partner IDs live in it.
TfrmQueryComeAndGoAnaly::TfrmQueryComeAndGoAnaly(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    setObjectName(QStringLiteral("frmQueryComeAndGoAnaly"));
    QueryOptions = 0;
    FilterDataSet = &QueryDataSet;
    MainGrid->SetCreateLinkGrid(true);
    lblFiltrate = new QLabel(QStringLiteral("过滤选项："), pnlTitle);
    cbxFiltrate = new QComboBox(pnlTitle);
    cbxFiltrate->setObjectName(QStringLiteral("cbxFiltrate"));
    cbxFiltrate->addItems({QStringLiteral("显示全部的单位"), QStringLiteral("显示有销售的单位"), QStringLiteral("显示没销售的单位")});
    if (auto* row = qobject_cast<QBoxLayout*>(pnlTitle->layout())) {
        row->addWidget(lblFiltrate);
        row->addWidget(cbxFiltrate);
    }
    // activated fires on user choice only, so the reset of the index in ResetState does not refill
    // the grid.
    connect(cbxFiltrate, qOverload<int>(&QComboBox::activated), this, [this] { cbxFiltrateChange(); });
    connect(cbxCompany, qOverload<int>(&QComboBox::activated), this, [this] { PostRefresh(); });
    MainGrid->OnDblClick = [this](QObject*) { ToolItem(QStringLiteral("tbDetail"))->trigger(); };
    // Queued, so that UpdateButtons runs after the grid has finished moving and reads the new row,
    // not the one being left.
    MainGrid->OnSelectCell = [this](QObject*, int, int, bool&) { QMetaObject::invokeMethod(this, [this] { UpdateButtons(); }, Qt::QueuedConnection); };

    const struct {
        const char* name;
        const char* caption;
        void (TfrmQueryComeAndGoAnaly::*click)();
    } items[] = {
        {"tbEdit", "修改", &TfrmQueryComeAndGoAnaly::tbEditClick},       {"tbBalance", "往来对账", &TfrmQueryComeAndGoAnaly::tbBalanceClick},
        {"tbDetail", "明细账", &TfrmQueryComeAndGoAnaly::tbDetailClick}, {"tbCompare", "应收应付", &TfrmQueryComeAndGoAnaly::tbCompareClick},
        {"tbMemo", "备忘录", &TfrmQueryComeAndGoAnaly::tbMemoClick},     {"tbDate", "日期", &TfrmQueryComeAndGoAnaly::tbDateClick},
    };
    for (const auto& it : items) {
        QAction* a = ToolItem(QLatin1String(it.name));
        a->setText(QString::fromUtf8(it.caption));
        a->setVisible(true);
        // A copy the lambda can capture by value; the items table is local and gone when the
        // button is clicked.
        auto click = it.click;
        // The enabled state is tested at the time of the click, so a handler does not run for a
        // button that UpdateButtons or ApplyViewOnly has disabled.
        connect(a, &QAction::triggered, this, [this, a, click] {
            if (a->isEnabled())
                (this->*click)();
        });
    }
    ToolItem(QStringLiteral("tbRefresh"))->setVisible(true);
    ToolItem(QStringLiteral("tbExit"))->setVisible(true);
    LoadCompanySelector(QString());
}

// Puts filters, range and dates back to the start: from 1990-01-01 to today, partners with zero
// balances included. It clears TextFilters, so it has to run before the filter dialog fills them.
void TfrmQueryComeAndGoAnaly::ResetState()
{
    TextFilters = {};
    Range = TPayReceiveRange();
    Range.showZero = true;
    DateFrom = QStringLiteral("1990-01-01");
    DateTo = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    StartDateText = DateFrom;
    EndDateText = DateTo;
    cbxFiltrate->setCurrentIndex(0);
}

void TfrmQueryComeAndGoAnaly::SetupQueryGrid()
{
    QStringList names, captions;
    for (int i = 0; i < kColCount; ++i) {
        names << QStringLiteral("Col%1").arg(i);
        captions << QString::fromUtf8(kColumns[i][0]);
    }
    MainGrid->SetupGridCols(kColCount, names, captions, {}, {}, {}, {}, {});
    MainGrid->SetRowHeights(0, 30);
    for (int i = 3; i < kColCount; ++i)
        MainGrid->GridCol(i)->SetControlType(ctCurrency);
    // Column 1 takes the partner ID, so at least two columns are needed.
    if (TStringExGrid* link = MainGrid->LinkGrid())
        if (link->ColCount() < 2)
            link->SetColCount(2);
    QueryTitle = QStringLiteral("往来分析");
    setWindowTitle(QueryTitle);
    lblCaption->setText(QueryTitle);
}

// In deploy mode 'c' the actions on a partner are disabled. It only disables and never enables,
// which is why UpdateButtons calls it last.
void TfrmQueryComeAndGoAnaly::ApplyViewOnly()
{
    if (AppInfo().DeployMode != QLatin1Char('c'))
        return;
    for (const char* name : {"tbAdd", "tbEdit", "tbDel", "tbDetail", "tbBalance", "tbCompare", "tbMemo"})
        ToolItem(QLatin1String(name))->setEnabled(false);
}

// Empty when there is no link grid or the row holds no partner; the handlers take that as nothing
// selected and return.
QString TfrmQueryComeAndGoAnaly::RowPartner(int row) const
{
    TStringExGrid* link = MainGrid->LinkGrid();
    return link ? link->Cells(1, row).trimmed() : QString();
}

// Enables the three actions that need a partner according to the current row, then lets
// ApplyViewOnly take them back where the mode demands it.
void TfrmQueryComeAndGoAnaly::UpdateButtons()
{
    const bool any = !RowPartner(MainGrid->Row()).isEmpty();
    for (const char* name : {"tbEdit", "tbDetail", "tbBalance"})
        ToolItem(QLatin1String(name))->setEnabled(any);
    ApplyViewOnly();
}

// Four conditions joined by "and", both ends included: a receivable range of 0 to 1000 keeps
// partners with exactly 0 and exactly 1000, provided the payable is within its own range too.
QString TfrmQueryComeAndGoAnaly::RangeFilter() const
{
    return QStringLiteral("ReceiveSumTo>=") + RoundByKindText(3, Range.receiveFrom) + QStringLiteral(" and ReceiveSumTo<=")
           + RoundByKindText(3, Range.receiveTo) + QStringLiteral(" and payableSumTo>=") + RoundByKindText(3, Range.payFrom)
           + QStringLiteral(" and payableSumTo<=") + RoundByKindText(3, Range.payTo);
}

// Fetches the rows for the selected company and period. It returns true even for an empty list and
// leaves the grid alone; ShowQueryData has to follow.
bool TfrmQueryComeAndGoAnaly::LoadData()
{
    TfrmBaseQueryForm::LoadData();
    QueryDataSet.Close();
    const QString company = GetSelectedCompanyID();
    PullPrepared(QueryDataSet, QStringLiteral("QueryProvider"), [&] {
        return ResultCode(CallServer(kSrvPartnerAnalysis, {GetUserID(), company, DateFrom, DateTo, 0}));
    });
    return true;
}

// Refills the grid from the loaded rows without calling the server and returns whether any partner
// is shown.
bool TfrmQueryComeAndGoAnaly::ShowQueryData()
{
    // The base class applies the expression, so the loop below meets only rows that pass it.
    BaseFilter = m_listFilter;
    TfrmBaseQueryForm::ShowQueryData();
    TStringExGrid* g = MainGrid;
    TStringExGrid* link = g->LinkGrid();
    g->ClearAllRows();
    // Old partner IDs must go with the old rows, or an emptied row would still count as a partner.
    if (link)
        link->ClearAllRows();
    int n = 0;
    if (QueryDataSet.Active()) {
        std::vector<TField*> cols(kColCount, nullptr), texts;
        // Looked up once before the loop. A field that is missing stays null and shows as an empty
        // cell or counts as 0.
        for (int i = 0; i < kColCount; ++i)
            if (kColumns[i][1])
                cols[size_t(i)] = QueryDataSet.FindField(QLatin1String(kColumns[i][1]));
        for (const char* f : kTextFields)
            texts.push_back(QueryDataSet.FindField(QLatin1String(f)));
        TField* self = QueryDataSet.FindField(QStringLiteral("SelfID"));
        const auto real = [](TField* f) { return f ? f->AsFloat() : 0.0; };
        TField* receive = cols[17];
        TField* payable = cols[18];
        // Sized for the case that no row is skipped; cut back after the loop.
        g->SetRowCount(qMax(20, QueryDataSet.RecordCount() + 2));
        for (QueryDataSet.First(); !QueryDataSet.Eof(); QueryDataSet.Next()) {
            // Filter i belongs to kTextFields[i], so TextFilters may not be longer than that list.
            // Each filter that is set must be contained in its field, case included; a missing
            // field fails it.
            bool skip = false;
            for (size_t i = 0; i < TextFilters.size() && !skip; ++i)
                skip = !TextFilters[i].isEmpty() && !(texts[i] && texts[i]->AsString().contains(TextFilters[i], Qt::CaseSensitive));
            // Without showZero a partner is left out only if both receivable and payable are 0;
            // one of them is enough to stay.
            if (skip || (!Range.showZero && real(receive) == 0 && real(payable) == 0))
                continue;
            // Counts shown partners only, so the row numbers have no gaps.
            ++n;
            if (n + 1 >= g->RowCount())
                g->SetRowCount(n + 2);
            g->SetCells(0, n, QString::number(n));
            // Columns 23 and 24 have no field and are worked out below.
            for (int c = 1; c <= 22; ++c)
                g->SetCells(c, n, cols[size_t(c)] ? cols[size_t(c)]->AsString() : QString());
            // A limit of 0 means no limit, and reaching it is not exceeding it: with limit 5000 a
            // receivable of 5000 gets no mark, 5001 does.
            const double rLimit = real(cols[21]), pLimit = real(cols[22]);
            g->SetCells(23, n, rLimit != 0 && real(receive) > rLimit ? QStringLiteral("√") : QString());
            g->SetCells(24, n, pLimit != 0 && real(payable) > pLimit ? QStringLiteral("√") : QString());
            if (link)
                link->SetCells(1, n, self ? self->AsString() : QString());
        }
    }
    // At least 20 rows, otherwise the header, the partners and one empty row.
    g->SetRowCount(qMax(20, n + 2));
    g->InvalidateTotals();
    UpdateButtons();
    return n > 0;
}

// Loads again and makes the range the list filter, replacing an expression set by
// cbxFiltrateChange. The text filters stay in force, as ShowQueryData tests them itself.
void TfrmQueryComeAndGoAnaly::reloadAndFill()
{
    LoadData();
    m_listFilter = RangeFilter();
    ShowQueryData();
}

void TfrmQueryComeAndGoAnaly::RefreshMessage() { reloadAndFill(); }

// Works on the loaded rows only. Choices 1 and 2 are exact opposites: one nonzero value of the two
// puts a partner in the first. There is one list filter, so a choice here replaces the range from
// tbCompareClick until that is set again.
void TfrmQueryComeAndGoAnaly::cbxFiltrateChange()
{
    switch (cbxFiltrate->currentIndex()) {
    case 1: m_listFilter = QStringLiteral("Sell <> 0 or SumTo <> 0"); break;
    case 2: m_listFilter = QStringLiteral("Sell = 0 and SumTo = 0"); break;
    default: m_listFilter.clear(); break;
    }
    ShowQueryData();
}

// Changes the limits of the current partner or, if the dialog says so, of the partners listed in
// the grid.
void TfrmQueryComeAndGoAnaly::tbEditClick()
{
    QString answer;
    const QString company = GetSelectedCompanyID();
    // Users other than 00000 may change limits only in their own company.
    if (GetUserID() != QLatin1String("00000") && company != GetCompanyID()) {
        ShowMessageForm(QStringLiteral("提示信息"), QStringLiteral("不可以操作其他公司资料，请选择本公司再试！"), QStringLiteral("myok"), answer);
        return;
    }
    const int row = MainGrid->Row();
    const QString partner = RowPartner(row);
    if (partner.isEmpty())
        return;
    double receive = 0, pay = 0;
    bool all = false;
    if (!EditPayReceiveUpperLimits(partner, receive, pay, company, all))
        return;
    if (all) {
        // Goes through the grid rows, so partners the filters have hidden keep their limits.
        for (int r = 1; r < MainGrid->RowCount(); ++r)
            if (!RowPartner(r).isEmpty())
                CallServer(kSrvSetPartnerLimits, {GetUserID(), company, RowPartner(r), receive, pay, 0});
    } else if (ResultCode(CallServer(kSrvSetPartnerLimits, {GetUserID(), company, partner, receive, pay, 0})) < 0) {
        ShowMessageForm(QStringLiteral("错误!"), QStringLiteral("修改应付款上限出错，请重试！"), QStringLiteral("myok"), answer,
                        QStringLiteral("stop"));
    } else {
        MainGrid->SetCells(21, row, RoundByKindText(3, receive));
        MainGrid->SetCells(22, row, RoundByKindText(3, pay));
    }
    // Reads the rows back, so that limits and marks show what the server holds, also after an
    // error.
    reloadAndFill();
}

// The link is a function that may not be set; without it the button does nothing.
void TfrmQueryComeAndGoAnaly::tbBalanceClick()
{
    const QString partner = RowPartner(MainGrid->Row());
    if (!partner.isEmpty() && ReceivableLinks().ShowComeAndGoClientCollate)
        ReceivableLinks().ShowComeAndGoClientCollate(kCollateRight, partner, GetSelectedCompanyID(), QString());
}

void TfrmQueryComeAndGoAnaly::tbDetailClick()
{
    const int row = MainGrid->Row();
    const QString partner = RowPartner(row);
    // Column 2 is the partner's full name, passed along with the ID.
    if (!partner.isEmpty())
        OpenPartnerLedger(RightNo, partner, MainGrid->Cells(2, row), GetSelectedCompanyID());
}

// The range is asked into a local value, so cancelling keeps the one in force. With fromAll the
// text filters are dropped and the range applies to the whole loaded list.
void TfrmQueryComeAndGoAnaly::tbCompareClick()
{
    TPayReceiveRange range;
    if (!AskPayAndReceiveRange(range))
        return;
    Range = range;
    if (range.fromAll)
        TextFilters = {};
    m_listFilter = RangeFilter();
    ShowQueryData();
}

void TfrmQueryComeAndGoAnaly::tbMemoClick()
{
    const QString partner = RowPartner(MainGrid->Row());
    if (partner.isEmpty())
        return;
    // Filled by the memo dialog and not used afterwards.
    TMemoReturn memo;
    SelectBasicInfoMemo(partner, QString(), QString(), memo);
}

// The dialog works on copies, so cancelling keeps the period. New dates need a new load, since the
// amounts are computed by the server for the period.
void TfrmQueryComeAndGoAnaly::tbDateClick()
{
    QString from = DateFrom, to = DateTo;
    if (!SelectDateRange(QStringLiteral("请输入统计时间段"), from, to, false))
        return;
    DateFrom = from.left(10);
    DateTo = to.left(10);
    StartDateText = DateFrom;
    EndDateText = DateTo;
    reloadAndFill();
}

// Opens the window after the filter dialog; null when the dialog is cancelled or the window is
// gone before it appears.
TfrmQueryComeAndGoAnaly* ShowComeAndGoAnalyse(int rightNo, const QString& focusPartnerID)
{
    QPointer<TfrmQueryComeAndGoAnaly> w = new TfrmQueryComeAndGoAnaly;
    w->RightNo = rightNo;
    w->FilterField = QStringLiteral("SelfID");
    w->FilterValue = focusPartnerID;
    w->ApplyViewOnly();
    w->ResetState();
    w->SetupQueryGrid();
    w->MainGrid->LoadColCustom();
    // The window may be destroyed while events are handled, which the QPointer shows as null.
    QApplication::processEvents();
    if (!w)
        return nullptr;
    // Asked before the first load, so cancelling costs no server query; the unused window is
    // closed and deleted later.
    if (!AskComeAndGoClientFilter(w->TextFilters)) {
        w->close();
        w->deleteLater();
        return nullptr;
    }
    w->reloadAndFill();
    w->ShowForm();
    return w;
}
