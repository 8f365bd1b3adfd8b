/*
 * Lists the bills with collected money, taking the cells from the pulled rows only when the grid
 * reads them. LoadData can fetch a first part of the list; ShowQueryData then gives the grid its
 * full length anyway, with footers taken from whole-list sums, and the remaining rows come when
 * first needed. GatheringCells serves both the visible grid and the link grid, whose column 1 is
 * the bill's number in the listing. tbEditClick uses that number to walk QueryDataSet to the bill
 * and open it, so the listing and the data set must keep the same order and filter.
 */
#include "queries/receivables/uQueryDetailGathering.h"

#include "bills/framework/BillOpener.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/NumberText.h"
#include "controls/grid/StringExGrid.h"
#include "core/login/LoginContext.h"
#include "core/login/ResultCode.h"
#include "core/login/SysParams.h"
#include "core/lookup/RecordLookups.h"
#include "core/server/Calls.h"
#include "core/util/NumberUtils.h"
#include "core/util/TextUtils.h"
#include "forms/QueryCellSource.h"
#include "queries/receivables/ReceivableLinks.h"
#include "queries/stock/StockReportCommon.h"

#include <QtCore/QPointer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>

#include <algorithm>
#include <utility>

namespace {
constexpr int kSrvCashCollectionDetail = 1317;

QString detailTitle(QChar kind)
{
    switch (kind.toLatin1()) {
    case 'R': return QStringLiteral("零售收款明细表");
    case 'S': return QStringLiteral("销售收款明细表");
    case 'X': return QStringLiteral("汽修收款明细表");
    // Any other kind, including a character outside Latin-1, gets the cashier title.
    default: return QStringLiteral("收银员收款明细表");
    }
}

// One grid column; its place in the table is its column number. Columns 2 and 4 to 9 are addressed
// by number elsewhere, for the date and the amounts, so inserting an entry means changing those
// ranges in RecordText, SetupQueryGrid and ShowQueryData as well.
struct DetailCol {
    const char* caption;
    const char* field;
};
const DetailCol kDetailCols[] = {{"", ""},
                                 {"单据类型", "BillTypeName"},
                                 {"单据日期", "Date"},
                                 {"单据编号", "Number"},
                                 {"单据金额", "BillTotal"},
                                 {"收款合计", "SumTo"},
                                 {"收款账户|现金", "CashSumTo"},
                                 {"收款账户|银行存款", "DepositSumTo"},
                                 {"收款账户|优惠金额", "PreferSumTo"},
                                 {"收款账户|卡消费额", "BankCarSumTo"},
                                 {"卡号", "CardNo"},
                                 {"往来单位", "ClientName"},
                                 {"操作员", "ShroffMan"},
                                 {"经手人", "AuditingMan"},
                                 {"仓库", "Stock"},
                                 {"摘要", "Summary"}};
// The bills' cells made when first read: a year's bills are a hundred thousand and more, and a
// screen of them is seen. Source column c is grid column c; 0 is the row's number.
class GatheringCells final : public TRowsCellSource {
public:
    // The field index is looked up once per showing instead of once per cell. The two negative
    // marks are tested in RecordText before the rows are touched.
    std::vector<int> fields;  // per source column the field, -1 the number, -2 none
    // Indexed by the record's place in the rows, not by its place in the grid, because a filter
    // makes the two differ.
    std::vector<int> numbers; // per record its row as listed

protected:
    QString RecordText(int record, int c) const override
    {
        // A column outside the list is treated like one without a field and gives an empty text;
        // the link grid's unused columns are set to source -1.
        const int f = c >= 0 && c < int(fields.size()) ? fields[size_t(c)] : -2;
        if (f == -1)
            return QString::number(numbers[size_t(record)]);
        if (f < 0)
            return QString();
        const QVariant& v = rows->cell(record, f);
        // Columns 4 to 9 are the amounts and are rounded as such; the others are shown as the
        // field's text.
        return c >= 4 && c <= 9 ? RoundByKindText(3, TField::ValueFloat(v)) : TField::ValueText(v);
    }
};

} // namespace

TfrmQueryDetailGathering::TfrmQueryDetailGathering(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    setObjectName(QStringLiteral("frmQueryDetailGathering"));
    setAttribute(Qt::WA_DeleteOnClose);
    QueryOptions = 0;
    auto* caption = new QLabel(QStringLiteral("收银员："), pnlTitle);
    lblCashier = new QLabel(pnlTitle);
    lblCashier->setObjectName(QStringLiteral("lblCashier"));
    // The two labels are placed only if the title panel has a box layout; they belong to the panel
    // either way.
    if (auto* row = qobject_cast<QBoxLayout*>(pnlTitle->layout())) {
        row->addWidget(caption);
        row->addWidget(lblCashier);
    }
    UseToolItems(*this, {{"tbEdit", "查看单据", [this] { tbEditClick(); }}, {"tbRefresh", nullptr, {}}, {"tbExit", "退出", [this] { close(); }}});
    MainGrid->OnDblClick = [this](QObject*) { tbEditClick(); };
}

void TfrmQueryDetailGathering::SetupQueryGrid()
{
    TfrmBaseQueryForm::SetupQueryGrid();
    // Kind and the dates must be set before this, since the title is made from them. Without a
    // start date the title has no period.
    QueryTitle = detailTitle(Kind);
    lblCaption->setText(QueryTitle);
    setWindowTitle(DateFrom.isEmpty() ? QueryTitle
                                      : QueryTitle + QStringLiteral("【日期:") + DateFrom + QStringLiteral("至") + DateTo + QStringLiteral("】"));
    QStringList names, captions;
    for (const DetailCol& c : kDetailCols) {
        names << QStringLiteral("C%1").arg(names.size());
        captions << QString::fromUtf8(c.caption);
    }
    MainGrid->SetupGridCols(int(captions.size()), names, captions, {}, {}, {}, {}, {});
    MainGrid->SetHeaderHeight(40);
    // The same option decides in ShowQueryData whether the date or the date with time is read, so
    // the two places have to agree.
    MainGrid->GridCol(2)->SetDataTypePro(SysOption(98) ? dpDateTime : dpDate);
    for (int c = 4; c <= 9; ++c) {
        MainGrid->GridCol(c)->SetDataTypePro(dpCurrency);
        MainGrid->GridCol(c)->SetControlType(ctCurrency);
    }
    // The second link column carries the number that tbEditClick reads back.
    if (TStringExGrid* link = MainGrid->LinkGrid())
        if (link->ColCount() < 2)
            link->SetColCount(2);
}

bool TfrmQueryDetailGathering::LoadData()
{
    TfrmBaseQueryForm::LoadData();
    QueryDataSet.Close();
    QueryDataSet.Params.Clear();
    int r = -1;
    try {
        // A year's bills are a hundred thousand and more: the first screen comes first.
        const QVariantList args{GetUserID(), GetSelectedCompanyID(), QString(Kind), CashierID, DateFrom, DateTo};
        // `args` is captured by value, so the function stays valid if it is kept and called after
        // LoadData has returned. The row limit is appended to a copy at each call, leaving the
        // captured list unchanged for the next.
        r = PullQueryList(QStringLiteral("QueryProvider"), [args](int firstRows) {
            return ResultCode(CallServer(kSrvCashCollectionDetail, QVariantList(args) << firstRows << 0));
        });
    } catch (const std::exception&) {
        r = -1;
    }
    if (!ShowResultCodeMessage(r))
        return false;
    // The name is looked up only after a successful load; an empty id stands for all cashiers.
    lblCashier->setText(CashierID.isEmpty() ? QStringLiteral("全部收银员") : ycb::GetLongNameByID(QStringLiteral("AAAAADG"), CashierID));
    return true;
}

bool TfrmQueryDetailGathering::ShowQueryData()
{
    // The retail detail keeps the bills of the chosen settle state.
    BaseFilter = Kind == QLatin1Char('R') && SettleState != 0 ? QStringLiteral(" Draft = ") + QString::number(SettleState) : QString();
    FilterDataSet = &QueryDataSet;
    // A filter over the first part would miss matching bills further on, so the whole list is
    // taken before the base class shows the data.
    if (!BaseFilter.isEmpty())
        pullWholeList();
    TfrmBaseQueryForm::ShowQueryData();
    MainGrid->ClearAllRows();
    // Footers fixed by an earlier showing are released first, or they would keep the sums of the
    // old list. The exchange empties the record of them at the same time.
    for (int p : std::exchange(FixedSumCols, {}))
        MainGrid->GridCol(p)->FixColSumValue = false;
    if (!QueryDataSet.Active())
        return false;
    TStringExGrid* link = MainGrid->LinkGrid();
    const bool times = SysOption(98);
    std::vector<TField*> fields;
    // An entry without a field name, as for the number column, gets a null pointer; below, such a
    // column becomes -1 if it is the first and -2 otherwise.
    for (const DetailCol& c : kDetailCols)
        fields.push_back(*c.field ? QueryDataSet.FindField(QLatin1String(c.field)) : nullptr);
    // Replaces the date field by the one with the time, keeping the column where it is.
    if (times)
        fields[2] = QueryDataSet.FindField(QStringLiteral("DateTimes"));
    auto source = std::make_shared<GatheringCells>();
    source->rows = QueryDataSet.Rows();
    for (size_t c = 0; c < fields.size(); ++c)
        source->fields.push_back(c == 0 ? -1 : fields[c] ? fields[c]->Index() : -2);
    // One record a row, numbered as listed (a filter leaves some out).
    std::vector<int> records;
    records.reserve(size_t(QueryDataSet.RecordCount()));
    // CurrentRow gives the place in the underlying rows, so filtered-out bills leave gaps: the
    // list may hold 0, 3 and 7. The cursor is put back to the start afterwards.
    for (QueryDataSet.First(); !QueryDataSet.Eof(); QueryDataSet.Next())
        records.push_back(QueryDataSet.CurrentRow());
    QueryDataSet.First();
    const int loaded = QueryDataSet.RecordCount();
    if (ListRows > loaded) {
        // The rest of a list in two parts, made from the whole list when first read; the footers
        // are the whole list's.
        source->fetchWhole = FetchWholeList;
        // Adds the places of rows not loaded yet: with 500 loaded out of 2000 it adds 500 to 1999,
        // which gives the grid its full length at once.
        for (int r = loaded; r < ListRows; ++r)
            records.push_back(r);
        for (int c = 4; c <= 9; ++c) {
            const TField* f = fields[size_t(c)];
            int decimals = 0;
            bool fixed = false;
            MainGrid->ColumnPattern(c, decimals, fixed);
            // The grid cannot add up rows it does not have, so the sum is set as ready text, in
            // the column's own number of decimals. The column is noted for release at the next
            // showing; a missing field gives 0.
            MainGrid->GridCol(c)->FixColSumValue = true;
            MainGrid->GridCol(c)->ColSumValue = gridnum::formatDecimals(f ? WholeListSums.value(f->Index()).toDouble() : 0.0, decimals, fixed);
            FixedSumCols.push_back(c);
        }
    }
    // Sized for the larger of the two cases. With a filter the places can exceed the number
    // listed: 3 bills out of 10 can include place 9. With a list in two parts there are more
    // places than rows loaded.
    source->numbers.assign(std::max(size_t(source->rows ? source->rows->size() : 0), records.size()), 0);
    // Numbers start at 1 in listed order: places 0, 3 and 7 get 1, 2 and 3.
    for (size_t i = 0; i < records.size(); ++i)
        source->numbers[size_t(records[i])] = int(i) + 1;
    MainGrid->SetRowCount(qMax(28, int(records.size()) + 1));
    for (int c = 0; c < int(fields.size()) && c < MainGrid->ColCount(); ++c)
        MainGrid->SetColumnSource(c, c);
    MainGrid->SetCellSource(source);
    MainGrid->SetRowRecords(1, records);
    if (link) {
        // Link column 1 shows source column 0, the number, and the others show nothing. It shares
        // the source and the records with the visible grid, so a row means the same bill in both.
        for (int c = 0; c < link->ColCount(); ++c)
            link->SetColumnSource(c, c == 1 ? 0 : -1);
        link->SetCellSource(source);
        link->SetRowRecords(1, records);
    }
    MainGrid->InvalidateTotals();
    return true;
}

void TfrmQueryDetailGathering::pullWholeList()
{
    // Does nothing when the list is already complete or no whole-list fetch is set.
    if (PullWholeList && ListRows > QueryDataSet.RecordCount())
        TakeWholeList();
}

void TfrmQueryDetailGathering::RefreshMessage()
{
    if (LoadData())
        ShowQueryData();
}

void TfrmQueryDetailGathering::tbEditClick()
{
    tbWorkLogClick(ToolItem(QStringLiteral("tbEdit")));
    TStringExGrid* link = MainGrid->LinkGrid();
    const int row = MainGrid->Row();
    if (!link || row < 1 || IsBlank(MainGrid->Cells(0, row)))
        return;
    // The number is a 1-based place in the listing, not a key of the bill.
    const int record = ParseInt(link->Cells(1, row));
    // A number beyond the loaded part means the row is from the rest of the list, so that is taken
    // first. The count is then tested again, because the fetch may not have brought the row.
    if (record > QueryDataSet.RecordCount())
        pullWholeList();
    if (record <= 0 || !QueryDataSet.Active() || record > QueryDataSet.RecordCount())
        return;
    // Steps through the data set in listed order, so number 3 is reached by First and two calls of
    // Next; with a filter on, these visit the same bills that were numbered.
    QueryDataSet.First();
    for (int i = 1; i < record; ++i)
        QueryDataSet.Next();
    ycb::bills::OpenBillProc(this, QueryDataSet.FieldByName(QStringLiteral("BillType")).AsInteger(),
                             QueryDataSet.FieldByName(QStringLiteral("BillID")).AsInteger(), QLatin1Char(' '), QLatin1Char('I'), 0, {});
}

TfrmQueryDetailGathering* ShowDetailGathering(int rightNo, QChar kind, int settleState, const QString& cashierId, const QString& dateFrom,
                                              const QString& dateTo, const QString&)
{
    QPointer<TfrmQueryDetailGathering> w = new TfrmQueryDetailGathering;
    w->RightNo = rightNo;
    w->Kind = kind;
    w->SettleState = settleState;
    w->CashierID = cashierId;
    w->DateFrom = dateFrom;
    w->DateTo = dateTo;
    // The window may be closed while events run, which deletes it, so the guarded pointer is
    // tested before further use.
    QApplication::processEvents();
    if (!w)
        return nullptr;
    w->SetupQueryGrid();
    w->MainGrid->LoadColCustom();
    TStockWaitCursor wait;
    // The data is loaded and laid out before the form is shown. On failure, closing also frees the
    // window through WA_DeleteOnClose.
    if (!w->LoadData()) {
        w->close();
        return nullptr;
    }
    w->ShowQueryData();
    w->ShowForm();
    return w;
}
