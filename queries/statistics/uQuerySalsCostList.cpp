/*
 * Lists the sales bills of a period and works out the profit of each one in the window. Opening
 * asks for the period and then for the filter ids; Load sends both and leaves the rows in
 * QueryDataSet, and the AfterFill hooks add profit and colour to the grid rows. An open
 * QueryDataSet counts as the answer to the current conditions, so code that changes them has to
 * close it before calling Load. The bill type is the exception: it narrows rows already held,
 * through BaseFilter. Link columns carry the bill type and id of a row to the buttons.
 */
#include "queries/statistics/uQuerySalsCostList.h"

#include "bills/framework/BillOpener.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/DateRangeDialog.h"
#include "forms/MessageForm.h"
#include "core/login/LoginContext.h"
#include "core/login/Rights.h"
#include "core/lookup/RecordLookups.h"
#include "core/server/Calls.h"
#include "core/util/NumberUtils.h"
#include "core/util/TextUtils.h"
#include "queries/statistics/uQuerySalsCostListDetial.h"
#include "queries/statistics/SalesReportsCommon.h"
#include "queries/stock/StockReportCommon.h"
#include "queries/stock/uFilterSelectType.h"

#include <QtCore/QPointer>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>

namespace {

constexpr int kSrvSaleCostBills = 1124;

// An empty field means that no server field feeds the column; its cells are written by markRow.
struct CostColumn {
    int col;
    const char* caption;
    const char* field;
    bool amount;
};
// The col numbers return as bare numbers further down: 2 for the date handed to the detail window,
// 5 to 7 for the cost mask, 7 for the profit. A column inserted here shifts them, and DefColCount
// too.
const CostColumn kCostColumns[] = {
    {1, "单据编号", "单据编号", false},          {2, "日期", "日期", false},
    {3, "摘要", "摘要", false},                  {4, "销售数据|销售金额", "销售金额", true},
    {5, "销售数据|销售成本", "销售成本", true},  {6, "销售数据|优惠金额", "优惠金额", true},
    {7, "销售数据|销售毛利", "", true},          {8, "往来单位", "往来单位", false},
    {9, "经手人", "经手人", false},              {10, "制单人", "制单人", false},
};

// Type 0 means no filter and has to stay first, because the dialogs reset the combo box to index 0
// together with BillTypeFilter = 0.
const std::pair<const char*, int> kBillTypes[] = {
    {"全部单据", 0},     {"销售单", 115},     {"销售退货单", 116}, {"借出转销售单", 166},   {"委托结算单", 152},
    {"销售组合单", 121}, {"销售换货单", 120}, {"配送出库单", 226}, {"配送出库退货单", 227},
};

} // namespace

TfrmQuerySalsCostList::TfrmQuerySalsCostList(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    setObjectName(QStringLiteral("frmQuerySalsCostList"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("销售成本统计"));
    QueryOptions = qoAskCondition;
    UseToolItems(*this, {{"tbEdit", "查看凭证", [this] { tbEditClick(); }},
                         {"tbDetail", "明细账", [this] { tbDetailClick(); }},
                         {"tbQuery", "查询条件", [this] { tbQueryClick(); }},
                         {"tbRefresh", nullptr, [this] { PostRefresh(); }},
                         {"tbExit", "退出", [this] { close(); }}});
    const auto add = [this](QWidget* w) { AddTitleWidget(*this, w); };
    const auto label = [this](const char* name, const char* text) { return AddTitleLabel(*this, name, text); };
    Label2 = label("Label2", "单据类型：");
    cbBillType = new QComboBox(pnlTitle);
    cbBillType->setObjectName(QStringLiteral("cbBillType"));
    cbBillType->setMaxVisibleItems(20);
    // Caption and type are added in one pass, so a combo box index is also an index into
    // BillTypes: index 2 gives 116.
    for (const auto& [name, type] : kBillTypes) {
        cbBillType->addItem(QString::fromUtf8(name));
        BillTypes << type;
    }
    add(cbBillType);
    lab_dw = label("lab_dw", "单位: 所有单位");
    lab_zy = label("lab_zy", "职员: 所有职员");
    lab_ck = label("lab_ck", "仓库: 所有仓库");
    lab_sp = label("lab_sp", "商品: 所有商品");
    for (QLabel* l : {lab_dw, lab_zy, lab_ck, lab_sp})
        l->hide();
    // Filled before the signal is connected, so index changes during the filling do not post a
    // refresh.
    LoadCompanySelector(QString());
    connect(cbxCompany, &QComboBox::currentIndexChanged, this, [this] { PostRefresh(); });
    // activated fires on a choice by the user only, so the setCurrentIndex(0) calls after the
    // dialogs do not start a load of their own.
    connect(cbBillType, &QComboBox::activated, this, [this] { cbBillTypeChange(); });
    MainGrid->OnDblClick = [this](QObject*) { tbEditClick(); };
}

void TfrmQuerySalsCostList::DefineColumns()
{
    QueryTitle = QStringLiteral("销售成本统计");
    Columns[0] = TQueryColumn{};
    Columns[0].ColCaption = QStringLiteral("行号");
    const bool seesCost = CheckRight(529, 1, false);
    for (const CostColumn& c : kCostColumns) {
        TQueryColumn& q = Columns[size_t(c.col)];
        q = TQueryColumn{};
        q.ColCaption = QString::fromUtf8(c.caption);
        q.ColField = QString::fromUtf8(c.field);
        if (c.amount)
            q.ColControlType = ctCurrency;
        // Discount and profit are masked along with the cost: the sales amount stays visible, and
        // a visible profit beside it would give away cost plus discount.
        q.ColMasked = !seesCost && c.col >= 5 && c.col <= 7;
    }
    DefColCount = 11;
    LinkColCount = 3;
    // rowBill reads entries 1 and 2 back as link columns 1 and 2 of the row, so their order
    // matters.
    for (QString& f : LinkField)
        f.clear();
    LinkField[1] = QStringLiteral("BillType");
    LinkField[2] = QStringLiteral("BillID");
    TfrmBaseQueryForm::DefineColumns();
    MainGrid->SetDrawFooter(true);
}

// Starts from empty ids, so no condition of the previous query survives into the next one. An
// empty id stands for no restriction.
bool TfrmQuerySalsCostList::askFilter()
{
    WareID.clear();
    ClientID.clear();
    EmployeeID.clear();
    DepartmentID.clear();
    StockID.clear();
    StockID2.clear();
    return SelectQueryFilter(QLatin1Char('0'), QLatin1Char('B'), WareID, ClientID, EmployeeID, DepartmentID, StockID, StockID2, 1);
}

bool TfrmQuerySalsCostList::AskQueryCondition()
{
    // The window can be closed while a dialog is open and is then deleted (WA_DeleteOnClose). self
    // turns null in that case, and no member may be touched after that.
    QPointer<TfrmQuerySalsCostList> self(this);
    if (!SelectDateRange(QStringLiteral("请选择查询日期范围"), StartDateText, EndDateText, false) || !self) {
        if (self)
            close();
        return false;
    }
    BeginDate = StartDateText;
    EndDate = EndDateText;
    BillTypeFilter = 0;
    cbBillType->setCurrentIndex(0);
    if (!askFilter() || !self) {
        if (self)
            close();
        return false;
    }
    return true;
}

bool TfrmQuerySalsCostList::LoadData()
{
    // A failed read on opening leaves the window open and empty, without a message.
    Load();
    if (!ShowFilterNames())
        for (QLabel* l : {lab_zy, lab_ck, lab_dw})
            l->hide();
    return true;
}

void TfrmQuerySalsCostList::ApplyGridFilter()
{
    // For type 115 the filter reads (BillType=115); for 0 it is empty and lets all types through.
    BaseFilter = BillTypeFilter > 0 ? QStringLiteral("(BillType=%1)").arg(BillTypeFilter) : QString();
    TfrmBaseQueryForm::ApplyGridFilter();
}

bool TfrmQuerySalsCostList::Load()
{
    setWindowTitle(QStringLiteral("销售成本统计【日期:") + BeginDate + QStringLiteral("至") + EndDate + QStringLiteral("】"));
    MainGrid->ClearAllRows();
    QueryDataSet.Params.Clear();
    // The rows are still held: a change of bill type ends here, without a call to the server.
    if (QueryDataSet.Active())
        return true;
    TStockWaitCursor wait;
    int r = -9999;
    try {
        // A year's bills are a hundred thousand and more: the first screen comes first.
        const QVariantList args{GetUserID(), GetSelectedCompanyID(), CSGridMode, 0, 2, BeginDate, EndDate,
                                ClientID, EmployeeID, StockID, WareID, DepartmentID};
        r = PullQueryList(QStringLiteral("QueryProvider"), [args](int firstRows) {
            // The caller's row limit is added behind the fixed arguments. -1 has to become 0,
            // because the check below takes a negative code as a failure.
            const int code = ResultCode(CallServer(kSrvSaleCostBills, QVariantList(args) << firstRows << 0));
            // -1 still has rows to pull.
            return code == -1 ? 0 : code;
        });
    } catch (const std::exception&) {
        r = -9999;
    }
    if (r < 0 || !QueryDataSet.Active()) {
        // Left open, the set would pass for a good answer in the next Load, and the server would
        // not be asked again.
        QueryDataSet.Close();
        return false;
    }
    return true;
}

void TfrmQuerySalsCostList::markRow(int row, double profit, bool reversed)
{
    if (!Columns[7].ColMasked)
        MainGrid->SetGridCell(7, row, RoundByKindText(dkAmount, profit));
    // Black is set explicitly, so a grid row that showed a reversed bill loses its red when
    // another bill takes its place.
    MainGrid->SetRowFont(row, MainGrid->font(), reversed ? QColor(Qt::red) : QColor(Qt::black));
}

namespace {
// The fields of the profit (sales less cost less discount) and of the reversed mark.
struct ProfitFields {
    explicit ProfitFields(TClientDataSet& ds)
        : sale(ds.FindField(QStringLiteral("销售金额"))), cost(ds.FindField(QStringLiteral("销售成本"))),
          discount(ds.FindField(QStringLiteral("优惠金额"))), red(ds.FindField(QStringLiteral("OldAbolish")))
    {
    }
    // value supplies the number for a field, so one formula serves the current record, a fetched
    // row and the sums of the whole list. Sales 1000, cost 700 and discount 50 give 250. A field
    // missing from the answer counts as 0.
    template <class Value> double profit(Value&& value) const
    {
        double p = 0;
        for (const auto& [f, sign] : {std::pair{sale, 1.0}, {cost, -1.0}, {discount, -1.0}})
            if (f)
                p += sign * value(*f);
        return p;
    }
    TField *sale, *cost, *discount, *red;
};
} // namespace

void TfrmQuerySalsCostList::AfterFillRow(int row, const QString&, double)
{
    const ProfitFields f(QueryDataSet);
    markRow(row, f.profit([](const TField& x) { return x.AsFloat(); }), f.red && f.red->AsString().trimmed() == QLatin1String("T"));
}

// Reads the fetched rows directly instead of the current record of QueryDataSet. Their indexes
// start at 0 and the grid's data rows at 1, so with from = 200 the first row marked is 201. The
// loop also ends at the grid's last row, should the grid be the shorter one.
void TfrmQuerySalsCostList::AfterFetchWholeList(const wire::RowSet& rows, int from)
{
    const ProfitFields f(QueryDataSet);
    for (int i = from; i < int(rows.size()) && i + 1 < MainGrid->RowCount(); ++i)
        markRow(i + 1, f.profit([&](const TField& x) { return rows.cell(i, x.Index()).toDouble(); }),
                f.red && TField::ValueText(rows.cell(i, f.red->Index())).trimmed() == QLatin1String("T"));
    MainGrid->viewport()->update();
}

void TfrmQuerySalsCostList::AfterFillGrid()
{
    // The profit footer of a list held in part: from the whole list's sums.
    const int p = MainGrid->GetColByColIndex(7);
    // When the data set holds the whole list, or no sums came with it, the footer is left as it
    // is.
    if (WholeListSums.isEmpty() || ListRows <= QueryDataSet.RecordCount() || p < 0 || Columns[7].ColMasked)
        return;
    const ProfitFields f(QueryDataSet);
    FixColSum(p, f.profit([this](const TField& x) { return WholeListSums.value(x.Index()).toDouble(); }));
}

void TfrmQuerySalsCostList::loadFailed()
{
    QString answer;
    ShowMessageForm(QStringLiteral("中止"), QStringLiteral("数据查询错误。"), QStringLiteral("myok"), answer, QStringLiteral("error"));
    MainGrid->ClearAllRows();
    MainGrid->SetRow(1);
}

void TfrmQuerySalsCostList::cbBillTypeChange()
{
    const int i = cbBillType->currentIndex();
    BillTypeFilter = i >= 0 && i < BillTypes.size() ? BillTypes[i] : 0;
    if (Load())
        FillGrid();
    else
        loadFailed();
}

void TfrmQuerySalsCostList::RefreshMessage()
{
    // Without this Load would return at once with the old rows.
    QueryDataSet.Close();
    if (Load())
        FillGrid();
    else
        loadFailed();
}

bool TfrmQuerySalsCostList::ShowFilterNames()
{
    for (QLabel* l : {lab_dw, lab_zy, lab_ck, lab_sp})
        l->show();
    // Copies, because the ids go in and names come back in the same variables, while Load still
    // needs the ids in the members. Whether a condition is set is therefore judged by the member,
    // and the text is taken from the copy.
    QString account = QStringLiteral("00000"), ware = WareID, client = ClientID, employee = EmployeeID, branch = DepartmentID,
            stock = StockID;
    try {
        ycb::GetFilterNames(account, ware, client, employee, branch, stock, QLatin1Char('N'));
    } catch (const std::exception&) {
        return false;
    }
    lab_dw->setText(IsBlank(ClientID) ? QStringLiteral("单位: 所有单位") : QStringLiteral("单位: ") + client);
    lab_zy->setText(IsBlank(EmployeeID) ? QStringLiteral("职员: 所有职员") : QStringLiteral("职员: ") + employee);
    lab_ck->setText(IsBlank(StockID) ? QStringLiteral("仓库: 所有仓库") : QStringLiteral("仓库:") + stock);
    lab_sp->setText(IsBlank(WareID) ? QStringLiteral("商品: 所有商品") : QStringLiteral("商品:") + ware);
    return true;
}

void TfrmQuerySalsCostList::tbQueryClick()
{
    QPointer<TfrmQuerySalsCostList> self(this);
    // Edited as copies, so cancelling the date dialog leaves the period of the shown list alone.
    QString begin = StartDateText, end = EndDateText;
    if (!SelectDateRange(QStringLiteral("请选择查询日期范围"), begin, end, false) || !self)
        return;
    BeginDate = StartDateText = begin;
    EndDate = EndDateText = end;
    BillTypeFilter = 0;
    cbBillType->setCurrentIndex(0);
    if (!askFilter() || !self)
        return;
    MainGrid->ClearAllRows();
    QueryDataSet.Close();
    if (Load())
        FillGrid();
    if (!ShowFilterNames())
        for (QLabel* l : {lab_zy, lab_ck, lab_dw})
            l->hide();
}

// Header row and rows without a positive bill id give false, and the buttons then open nothing.
bool TfrmQuerySalsCostList::rowBill(int& billType, int& billId) const
{
    const TStringExGrid* link = MainGrid->LinkGrid();
    const int row = MainGrid->Row();
    if (!link || row < 1)
        return false;
    billType = ParseInt(link->Cells(1, row).trimmed());
    billId = ParseInt(link->Cells(2, row).trimmed());
    return billId > 0;
}

void TfrmQuerySalsCostList::tbDetailClick()
{
    int type = 0, id = 0;
    if (rowBill(type, id))
        ShowSaleCostBillDetail(type, MainGrid->GetGridCell(2, MainGrid->Row()), id);
}

void TfrmQuerySalsCostList::tbEditClick()
{
    tbWorkLogClick(ToolItem(QStringLiteral("tbEdit")));
    int type = 0, id = 0;
    if (rowBill(type, id))
        ycb::bills::OpenBillByType(nullptr, BillTypeFilter > 0 ? BillTypeFilter : type, id, QLatin1Char('D'), QLatin1Char('I'), 0, {});
}

TfrmQuerySalsCostList* ShowSaleCostStat(int rightNo, const QString& focusId)
{
    QPointer<TfrmQuerySalsCostList> w = new TfrmQuerySalsCostList;
    w->ShowQuery(rightNo, focusId, QString(), QStringLiteral("00000"));
    // A window still hidden after ShowQuery has been refused on the way. If it is already deleted,
    // w is null and null is returned.
    if (w && !w->isVisible()) {
        w->close();
        return nullptr;
    }
    return w;
}
