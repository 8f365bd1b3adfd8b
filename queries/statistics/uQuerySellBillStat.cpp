/*
 * Lists a period's sales bills and records the ticked ones on the server under one key for the
 * goods summary. AskSellBillCondition sets the customer and dates, LoadData pulls the list, and
 * ShowQueryData binds the grid to a SellBillCells source that makes texts from the rows on
 * reading. The main grid and its link grid share that source and the same record list, so a row
 * number means the same bill in both; ticking, opening and committing rely on it. A change of
 * StateFilter refills from the rows held, after fetching the rest of a partial list.
 */
#include "queries/statistics/uQuerySellBillStat.h"

#include "bills/framework/BillOpener.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "core/login/LoginContext.h"
#include "core/lookup/RecordLookups.h"
#include "core/server/Calls.h"
#include "core/util/NumberUtils.h"
#include "core/util/TextUtils.h"
#include "forms/QueryCellSource.h"
#include "queries/statistics/uQuerySellBillCondition.h"
#include "queries/statistics/uQueryWareSellBillDetail.h"
#include "queries/statistics/SalesReportsCommon.h"
#include "queries/stock/StockReportCommon.h"

#include <QtCore/QPointer>
#include <QtCore/QRandomGenerator>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>

#include <array>
#include <cmath>

namespace {

constexpr int kSrvSaleBillSettleList = 1301;
constexpr int kSrvMarkInvoiceBill = 1302;
// The last of the twelve columns set up in SetupQueryGrid. Its cells hold "1" for ticked and "0"
// for unticked.
constexpr int kTickCol = 11;
// Balances are floating-point sums, so one this close to zero counts as settled.
constexpr double kSettled = 0.00001;

void stop(const QString& text)
{
    QString answer;
    ShowMessageForm(QStringLiteral("错误"), text, QStringLiteral("myok"), answer, QStringLiteral("stop"));
}

// The bill rows' cells, made when first read from the rows as the fill saw them: the texts the
// fill writes, by design column; the link grid's from kLinkSource on.
constexpr int kLinkSource = kTickCol + 1;
// One object serves both grids because their source columns do not overlap: 0 to 11 are the main
// grid's, 13 and 14 the link grid's bill type and bill id.
class SellBillCells final : public TRowsCellSource {
public:
    explicit SellBillCells(const TClientDataSet& ds)
    {
        // Resolves the names to field indexes once, instead of for each cell. The order matters:
        // RecordText derives positions from the column number and the enum below names the others.
        // A field the data set lacks is stored as -1.
        int i = 0;
        for (const char* name : {"Number", "Date", "Summary", "Memo", "VchSumTo", "InComeSumTo", "ExpenseSumTo", "IgnoreSumTo", "GatheringSumTo",
                                 "BalanceSumTo", "BillType", "BillID"}) {
            const TField* f = ds.FindField(QLatin1String(name));
            fields[size_t(i++)] = f ? f->Index() : -1;
        }
    }
    // By record the row number of a list narrowed by state; empty: the record's own.
    std::vector<int> numbers;
    // The sign does not matter: a balance of -5 is as open as 5, while 0.000001 is settled.
    bool open(int record) const { return std::fabs(FieldNumber(record, fields[kBalance])) > kSettled; }

protected:
    // Columns 1 to 8 read the field one place before them: column 1 takes Number at 0, column 5
    // takes VchSumTo at 4. The first four are trimmed texts, the other four rounded amounts. A
    // column without a rule gives an empty text.
    QString RecordText(int record, int col) const override
    {
        const auto amount = [&](int f) { return RoundByKindText(3, FieldNumber(record, fields[size_t(f)])); };
        switch (col) {
        // In the full list record 4 is numbered 5; if it is the second bill to pass the state
        // filter, it is numbered 2.
        case 0: return QString::number(numbers.empty() ? record + 1 : numbers[size_t(record)]);
        case 1:
        case 2:
        case 3:
        case 4: return FieldText(record, fields[size_t(col - 1)]).trimmed();
        // GatheringSumTo 100 with IgnoreSumTo 5 shows 95, as the 5 already stands in column 8. The
        // fixed footer in ShowQueryData subtracts the same way.
        case 9: return RoundByKindText(3, FieldNumber(record, fields[kGathering]) - FieldNumber(record, fields[kIgnore]));
        case 10: return amount(kBalance);
        // No field holds the tick, so bills start unticked.
        case kTickCol: return QStringLiteral("0");
        case kLinkSource + 1: return FieldText(record, fields[kBillType]).trimmed();
        case kLinkSource + 2: return FieldText(record, fields[kBillId]).trimmed();
        default: return col >= 5 && col <= 8 ? amount(col - 1) : QString();
        }
    }

private:
    // Positions in the constructor's name list; inserting a name there shifts these and the column
    // arithmetic in RecordText.
    enum : size_t { kIgnore = 7, kGathering = 8, kBalance = 9, kBillType = 10, kBillId = 11 };
    std::array<int, 12> fields{};
};

} // namespace

TfrmQuerySellBillStat::TfrmQuerySellBillStat(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    setObjectName(QStringLiteral("frmQuerySellBillStat"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("销售单据统计"));
    QueryOptions = 0;
    UseToolItems(*this, {{"tbEdit", "查看凭证", [this] { tbEditClick(); }},
                         {"tbCommit", "明细汇总", [this] { tbCommitClick(); }},
                         {"tbQuery", "查询条件", [this] { AskSellBillCondition(); }},
                         {"tbRefresh", nullptr, [this] { PostRefresh(); }},
                         {"tbExit", "退出", [this] { close(); }}});
    const auto add = [this](QWidget* w) { AddTitleWidget(*this, w); };
    const auto label = [this](const char* name, const char* text) { return AddTitleLabel(*this, name, text); };
    Label1 = label("Label1", "单据状态：");
    cbInvoiceState = new QComboBox(pnlTitle);
    cbInvoiceState->setObjectName(QStringLiteral("cbInvoiceState"));
    cbInvoiceState->addItems({QStringLiteral("全部单据"), QStringLiteral("未结清单据"), QStringLiteral("已结清单据")});
    add(cbInvoiceState);
    Label2 = label("Label2", "选择：");
    cbSelect = new QComboBox(pnlTitle);
    cbSelect->setObjectName(QStringLiteral("cbSelect"));
    cbSelect->addItems({QStringLiteral("全选"), QStringLiteral("全清"), QStringLiteral("反选")});
    add(cbSelect);
    Label_dw = label("Label_dw", "单位");
    lab_dw = label("lab_dw", "所有单位");
    LoadCompanySelector(QString());
    connect(cbxCompany, &QComboBox::currentIndexChanged, this, [this] { PostRefresh(); });
    // activated fires even when the same item is chosen again. The comparison spares that refill,
    // which would start the ticks afresh.
    connect(cbInvoiceState, &QComboBox::activated, this, [this](int i) {
        if (i != StateFilter) {
            StateFilter = i;
            ShowQueryData();
        }
    });
    connect(cbSelect, &QComboBox::activated, this, [this](int i) { cbSelectChange(i); });
    MainGrid->OnDblClick = [this](QObject*) { ToggleTick(MainGrid->Row()); };
    // Enter works like a double click; the key is blanked once it has been used.
    MainGrid->OnKeyPress = [this](QObject*, QChar& key) {
        if (key == QLatin1Char('\r')) {
            ToggleTick(MainGrid->Row());
            key = QChar();
        }
    };
}

void TfrmQuerySellBillStat::SetupQueryGrid()
{
    TfrmBaseQueryForm::SetupQueryGrid();
    lblCaption->setText(QStringLiteral("销售单据统计"));
    const QStringList caps{QStringLiteral("行号"),     QStringLiteral("单据编号"),     QStringLiteral("单据日期"),  QStringLiteral("单据摘要"),
                           QStringLiteral("单据备注"), QStringLiteral("单据金额"),     QStringLiteral("其它收入金额"), QStringLiteral("费用单金额"),
                           QStringLiteral("优惠金额"), QStringLiteral("已结金额"),     QStringLiteral("未结金额"),  QStringLiteral("选择")};
    QStringList names;
    for (int i = 0; i < caps.size(); ++i)
        names << QStringLiteral("C%1").arg(i);
    // The position of each caption is the design column that SellBillCells::RecordText answers
    // for, so the two must change together.
    MainGrid->SetupGridCols(int(caps.size()), names, caps, {}, {}, {}, {}, {});
    // The set-up leaves the fixed column's caption to the window.
    MainGrid->GridCol(0)->SetCaption(caps[0]);
    for (int c = 5; c <= 10; ++c)
        MainGrid->GridCol(MainGrid->GetColByColIndex(c))->SetControlType(ctCurrency);
    MainGrid->GridCol(MainGrid->GetColByColIndex(kTickCol))->SetControlType(ctCheck);
    // Column 1 of the link grid takes the bill type and column 2 the bill id; column 0 gets no
    // text.
    if (TStringExGrid* link = MainGrid->LinkGrid())
        link->SetColCount(3);
}

// False when the condition is refused or the customer's name cannot be fetched. An empty list
// still counts as success, since LoadData's result is not used.
bool TfrmQuerySellBillStat::AskSellBillCondition()
{
    // The dialogs work on copies, so a refusal keeps the condition of the list on show.
    QString partner = PartnerID, begin = BeginDate, end = EndDate;
    if (!SelectSellBillCondition(partner, begin, end))
        return false;
    PartnerID = partner;
    // StartDateText and EndDateText belong to the base form and are kept equal to the pair
    // LoadData sends.
    BeginDate = StartDateText = begin;
    EndDate = EndDateText = end;
    if (PartnerID.isEmpty()) {
        lab_dw->setText(QStringLiteral("所有单位"));
    } else {
        // GetFilterNames replaces the ids it is given by names in place: client goes in as the id
        // and comes out as the label's text. The other arguments are fillers whose results are
        // dropped.
        QString account = QStringLiteral("00000"), ware = account, client = PartnerID, employee = account, branch = account, stock = account;
        try {
            ycb::GetFilterNames(account, ware, client, employee, branch, stock, QLatin1Char('N'));
        } catch (const std::exception&) {
            return false;
        }
        lab_dw->setText(client);
    }
    // setCurrentIndex does not emit activated, so StateFilter has to be reset by hand; it is done
    // before LoadData, which fills the grid by it.
    StateFilter = 0;
    cbInvoiceState->setCurrentIndex(0);
    LoadData();
    setWindowTitle(lblCaption->text() + QStringLiteral("【日期:") + BeginDate + QStringLiteral("至") + EndDate + QStringLiteral("】"));
    return true;
}

// An exception is shown as a warning and the data set closed, so that ShowQueryData clears the
// grid and returns false.
bool TfrmQuerySellBillStat::LoadData()
{
    TfrmBaseQueryForm::LoadData();
    // The result is not tested: a failed preparation gives an empty grid. A year's bills are a
    // hundred thousand and more: the first screen comes first.
    const QVariantList args{GetUserID(), GetSelectedCompanyID(), PartnerID, BeginDate, EndDate};
    try {
        // The lambda holds its own args and appends the row count to a copy, so it can be called
        // again with another count without the list growing.
        PullQueryList(QStringLiteral("QueryProvider"),
                      [args](int firstRows) { return ResultCode(CallServer(kSrvSaleBillSettleList, QVariantList(args) << firstRows << 0)); });
    } catch (const std::exception& e) {
        StockReportMessage(QStringLiteral("提示"), QString::fromUtf8(e.what()), QStringLiteral("warning"));
        QueryDataSet.Close();
    }
    return ShowQueryData();
}

// Works out which records are listed and in what order, then hands both grids the source and that
// list instead of writing cells. Returns whether a bill is listed.
bool TfrmQuerySellBillStat::ShowQueryData()
{
    TfrmBaseQueryForm::ShowQueryData();
    // Narrowed by state, the list is listed from the rows it has: they come whole first.
    if (StateFilter != 0 && ListRows > QueryDataSet.RecordCount())
        TakeWholeList();
    MainGrid->ClearAllRows();
    // Footers fixed by an earlier fill of a partial list would otherwise stay on over a narrowed
    // one.
    ReleaseColSums();
    if (!QueryDataSet.Active())
        return false;
    auto source = std::make_shared<SellBillCells>(QueryDataSet);
    source->rows = QueryDataSet.Rows();
    const int loaded = QueryDataSet.RecordCount();
    std::vector<int> records;
    records.reserve(size_t(qMax(loaded, ListRows)));
    for (QueryDataSet.First(); !QueryDataSet.Eof(); QueryDataSet.Next()) {
        const int record = QueryDataSet.CurrentRow();
        // State 1 passes over the settled bills, state 2 the open ones, state 0 none.
        if (StateFilter != 0 && (StateFilter == 1) != source->open(record))
            continue;
        records.push_back(record);
    }
    if (StateFilter != 0) {
        // Indexed by record, not by grid row: if records 1 and 4 pass, numbers[1] is 1 and
        // numbers[4] is 2. Records left out keep 0 and are not asked for.
        source->numbers.assign(size_t(loaded), 0);
        for (size_t i = 0; i < records.size(); ++i)
            source->numbers[size_t(records[i])] = int(i) + 1;
    } else if (ListRows > loaded) {
        // The rest of a list in two parts: made from the whole list when first read, the footers
        // the whole list's.
        source->fetchWhole = FetchWholeList;
        // Rows not loaded yet are listed by the record numbers they will have, which gives the
        // grid its full length at once.
        for (int r = loaded; r < ListRows; ++r)
            records.push_back(r);
        // Six sums for design columns 5 to 10 in order. They come from the whole list because the
        // rows at hand would give too small a total; column 9 is a difference, hence the reuse of
        // ignored.
        const double ignored = WholeListSum("IgnoreSumTo");
        int c = 5;
        for (const double sum : {WholeListSum("VchSumTo"), WholeListSum("InComeSumTo"), WholeListSum("ExpenseSumTo"), ignored,
                                 WholeListSum("GatheringSumTo") - ignored, WholeListSum("BalanceSumTo")})
            FixColSum(MainGrid->GetColByColIndex(c++), sum);
    }
    // One row for the header and one spare: 100 bills give 102 rows, and a short list still gets
    // 28.
    MainGrid->SetRowCount(qMax(28, int(records.size()) + 2));
    // Detaches all columns first, then ties the twelve design columns to wherever they now stand,
    // so a moved column keeps its own text and a surplus one stays empty.
    for (int c = 0; c < MainGrid->ColCount(); ++c)
        MainGrid->SetColumnSource(c, -1);
    for (int c = 0; c <= kTickCol; ++c)
        MainGrid->SetColumnSource(MainGrid->GetColByColIndex(c), c);
    MainGrid->SetCellSource(source);
    // Grid row 1 shows records[0]; the link grid below must start at the same row with the same
    // list.
    MainGrid->SetRowRecords(1, records);
    if (TStringExGrid* link = MainGrid->LinkGrid()) {
        for (int c = 0; c < link->ColCount(); ++c)
            link->SetColumnSource(c, c == 1 || c == 2 ? kLinkSource + c : -1);
        link->SetCellSource(source);
        link->SetRowRecords(1, records);
    }
    return !records.empty();
}

void TfrmQuerySellBillStat::RefreshMessage()
{
    LoadData();
}

// The header row and rows outside the grid are ignored. A spare row can be ticked, but
// tbCommitClick passes it over because its link cell has no bill id.
void TfrmQuerySellBillStat::ToggleTick(int row)
{
    if (row < 1 || row >= MainGrid->RowCount())
        return;
    MainGrid->SetGridCell(kTickCol, row, MainGrid->GetGridCell(kTickCol, row) == QLatin1String("1") ? QStringLiteral("0") : QStringLiteral("1"));
}

// Item 0 ticks all bills, 1 clears them, 2 inverts them. Rows without a bill id in the link grid
// are left alone.
void TfrmQuerySellBillStat::cbSelectChange(int item)
{
    const TStringExGrid* link = MainGrid->LinkGrid();
    for (int r = 1; link && r < MainGrid->RowCount(); ++r) {
        if (link->Cells(2, r).trimmed().isEmpty())
            continue;
        const bool ticked = MainGrid->GetGridCell(kTickCol, r) == QLatin1String("1");
        const bool on = item == 0 || (item == 2 && !ticked);
        MainGrid->SetGridCell(kTickCol, r, on ? QStringLiteral("1") : QStringLiteral("0"));
    }
}

void TfrmQuerySellBillStat::tbEditClick()
{
    tbWorkLogClick(ToolItem(QStringLiteral("tbEdit")));
    const int row = MainGrid->Row();
    const TStringExGrid* link = MainGrid->LinkGrid();
    // An empty bill date marks a row without a bill.
    if (!link || row < 1 || IsBlank(MainGrid->GetGridCell(2, row)))
        return;
    ycb::bills::OpenBillByType(nullptr, ParseInt(link->Cells(1, row)), ParseInt(link->Cells(2, row)), QLatin1Char(' '), QLatin1Char('I'), 0, {});
}

// Empties the key on the server, records the ticked bills under it one call at a time, then opens
// the summary for that key. A failing call stops the run with the count reached so far, and the
// summary is not opened.
int TfrmQuerySellBillStat::tbCommitClick()
{
    QString answer;
    ShowMessageForm(QStringLiteral("提示"),
                    QStringLiteral("汇总当前选择的单据信息。\r\n在同一时刻系统只允许一人做开票！\r\n您确实要继续吗？"),
                    QStringLiteral("myyesno"), answer, QStringLiteral("info"));
    // The yes/no box reports yes as myok; any other answer ends here.
    if (answer != QLatin1String("myok"))
        return 0;
    // A number from 0 to 9999: bounded excludes its upper limit.
    const int key = int(QRandomGenerator::global()->bounded(10000));
    // Turns an exception into -1, so callers have one test: anything but 0 is a failure. Bill 0 is
    // the call that empties the key.
    const auto mark = [&](double bill) {
        try {
            return ResultCode(CallServer(kSrvMarkInvoiceBill, {GetUserID(), GetCompanyID(), key, bill, 0}));
        } catch (const std::exception&) {
            return -1;
        }
    };
    // The key starts empty: what an earlier run recorded under it is not this run's.
    if (mark(0) != 0) {
        stop(QStringLiteral("开票发生错误!"));
        return 0;
    }
    const TStringExGrid* link = MainGrid->LinkGrid();
    int recorded = 0;
    for (int r = 1; link && r < MainGrid->RowCount(); ++r) {
        // A row counts when it is ticked and has a bill id, so rows below the list are passed
        // over.
        if (MainGrid->GetGridCell(kTickCol, r) != QLatin1String("1") || link->Cells(2, r).trimmed().isEmpty())
            continue;
        if (mark(ParseFloat(link->Cells(2, r))) != 0) {
            stop(QStringLiteral("开票发生错误!"));
            return recorded;
        }
        ++recorded;
    }
    if (recorded > 0)
        ShowWareSellBillDetail(RightNo, BeginDate, EndDate, lab_dw->text(), key);
    else
        stop(QStringLiteral("请选择单据再试!"));
    return recorded;
}

// The grid and its saved column layout come before the condition, because AskSellBillCondition
// already loads and fills the list and takes the window title from the caption label. Null when it
// returns false; the window is then closed and thereby deleted.
TfrmQuerySellBillStat* ShowSellBillStat(int rightNo, const QString& focusId)
{
    QPointer<TfrmQuerySellBillStat> w = new TfrmQuerySellBillStat;
    w->RightNo = rightNo;
    w->FilterValue = focusId;
    w->SetupQueryGrid();
    w->MainGrid->LoadColCustom(QString());
    if (!w->AskSellBillCondition()) {
        if (w)
            w->close();
        return nullptr;
    }
    w->ShowForm();
    return w;
}
