/*
 * Shows the aging of receivables (kind 101), payables (102) or stock (103) in one query window.
 * BuildAgingColumns fetches the sections of the kind, lays out the columns and writes each
 * section's dates into the hidden GridDateList. The loaders then send those start dates to the
 * server in one call and fill the grid by column position. Account kinds are written cell by cell
 * with their own total and share rows, while stock cells are produced on demand and summed by the
 * grid's footer. GroupCount and GridDateList are shared state, so Reload rebuilds the columns
 * before each load.
 */
#include "queries/money/uQueryAccountYearRep.h"

#include "controls/grid/GridCol.h"
#include "controls/print/PrintMenu.h"
#include "controls/grid/StringExGrid.h"
#include "forms/QueryCellSource.h"
#include "core/login/LoginContext.h"
#include "core/login/Settings.h"
#include "core/lookup/RecordLookups.h"
#include "core/server/Calls.h"
#include "core/util/NumberUtils.h"
#include "core/util/TextUtils.h"
#include "queries/ledgers/uQueryDetailAccountBook.h"
#include "queries/money/uEditAccountYearAnalyse.h"

#include <QtCore/QPointer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>

#include <memory>
#include <numeric>
#include <vector>

namespace agingwindow {
namespace {

constexpr int kSrvListAgingGroups = 1153, kSrvAgingAmounts = 1154;
// The column setup keeps the grid at this many rows or more, so a short result is followed by
// blank rows. The account loader has to skip them when summing.
constexpr int kMinRows = 28;

QString kindCaption(int kind)
{
    switch (kind) {
    case 102: return QStringLiteral("应付款账龄分析");
    case 103: return QStringLiteral("商品库龄分析");
    default: return QStringLiteral("应收款账龄分析");
    }
}

// Only the account loader uses this; the stock loader passes 0 itself.
int modeOfKind(int kind) { return kind == 101 ? 1 : kind == 102 ? 2 : 0; }

} // namespace

// The stock age's cells, made when first read from the rows of the load: a field's text, a
// number rounded by its kind, the running number or the warehouse label.
class StockAgeCells final : public TRowsCellSource {
public:
    // Zero and the negative values name special cells. Any other kind is handed to RoundByKindText
    // as its number kind; the stock load uses 1 for quantities and 3 for amounts.
    enum Kind { kText = 0, kRowNo = -1, kStockName = -2 };
    // The field is an index into the record, or -1 when the cell does not come from a field or the
    // dataset lacks it.
    struct Column {
        int field, kind;
    };
    // Indexed by the source column number that the grids receive through SetColumnSource.
    std::vector<Column> columns;
    QString stockName;

protected:
    QString RecordText(int record, int sourceCol) const override
    {
        // Grid columns that were reset to source -1 end up blank through this check.
        if (sourceCol < 0 || sourceCol >= int(columns.size()))
            return QString();
        const Column& c = columns[size_t(sourceCol)];
        switch (c.kind) {
        // Records count from 0, so record 0 shows as row number 1.
        case kRowNo: return QString::number(record + 1);
        case kStockName: return stockName;
        case kText: return c.field < 0 ? QString() : TField::ValueText(rows->cell(record, c.field));
        default: return c.field < 0 ? QString() : RoundByKindText(c.kind, TField::ValueFloat(rows->cell(record, c.field)));
        }
    }
};

namespace {

// Reads the number back from the cell's text, so sums are made of the rounded amounts the user
// sees.
double cellValue(const TStringExGrid& g, int col, int row) { return ParseFloat(g.Cells(col, row)); }

} // namespace
} // namespace agingwindow

using namespace agingwindow;

TfrmQueryAccountAgingAnalysis::TfrmQueryAccountAgingAnalysis(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    setObjectName(QStringLiteral("frmQueryAccountAgingAnalysis"));
    QueryOptions = 0;
    // Never shown; it only stores the sections, one per row, with the start date in column 1 and
    // the end date in column 2.
    GridDateList = new TStringExGrid(this);
    GridDateList->setObjectName(QStringLiteral("GridDateList"));
    GridDateList->hide();
    lblEndDateTitle = new QLabel(QStringLiteral("截止日期："), pnlTitle);
    lblEndDate = new QLabel(pnlTitle);
    lblEndDate->setObjectName(QStringLiteral("lblEndDate"));
    lblStockTitle = new QLabel(QStringLiteral("仓库："), pnlTitle);
    lblStockName = new QLabel(pnlTitle);
    lblStockName->setObjectName(QStringLiteral("lblStockName"));
    if (auto* row = qobject_cast<QBoxLayout*>(pnlTitle->layout()))
        for (QLabel* l : {lblEndDateTitle, lblEndDate, lblStockTitle, lblStockName})
            row->addWidget(l);
    // The link grid holds what belongs to a stock row but is not shown in the main columns: the
    // goods ID in column 1 and the outflow left in columns 2 and 3.
    MainGrid->SetCreateLinkGrid(true);
    // The group captions print as one title row over their columns.
    PrintPopupMenu->SetTitleMode(tmCombine);
    connect(cbxCompany, qOverload<int>(&QComboBox::activated), this, [this] { PostRefresh(); });

    QAction* detail = ToolItem(QStringLiteral("tbDetail"));
    detail->setText(QStringLiteral("明细账"));
    connect(detail, &QAction::triggered, this, [this] { tbDetailClick(); });
    QAction* query = ToolItem(QStringLiteral("tbQuery"));
    query->setText(QStringLiteral("查询"));
    query->setVisible(true);
    connect(query, &QAction::triggered, this, [this] { tbQueryClick(); });
    ToolItem(QStringLiteral("tbRefresh"))->setVisible(true);
    ToolItem(QStringLiteral("tbExit"))->setVisible(true);
    ToolItem(QStringLiteral("tbSetup"))->setVisible(false);
    // The double click follows the button's visibility, which BuildAgingColumns turns on for stock
    // only.
    MainGrid->OnDblClick = [this](QObject*) {
        if (ToolItem(QStringLiteral("tbDetail"))->isVisible())
            tbDetailClick();
    };
    LoadCompanySelector(QString());
}

bool TfrmQueryAccountAgingAnalysis::AskQueryCondition()
{
    if (!AskAgingOption(Kind, CutOffDate, IdList, ClassCondition, WarehouseID))
        return false;
    lblEndDate->setText(CutOffDate);
    // An empty warehouse and "00000" both stand for all warehouses.
    lblStockName->setText(!WarehouseID.isEmpty() && WarehouseID != QLatin1String("00000")
                              ? ycb::GetLongNameByID(QStringLiteral("AAAAAEO"), WarehouseID)
                              : QStringLiteral("全部仓库"));
    return true;
}

// Column positions set here are a contract with both loaders, which address cells by number. A
// column added or moved must be changed there as well.
void TfrmQueryAccountAgingAnalysis::BuildAgingColumns()
{
    QueryTitle = kindCaption(Kind);
    setWindowTitle(QueryTitle);
    lblCaption->setText(QueryTitle);
    GridDateList->ClearAllRows();
    GridDateList->SetColCount(3);
    const bool stock = Kind == 103;
    lblStockTitle->setVisible(stock);
    lblStockName->setVisible(stock);
    ToolItem(QStringLiteral("tbDetail"))->setVisible(stock);
    // Only stock uses the grid's footer; the account loader writes its totals as ordinary rows.
    MainGrid->SetDrawFooter(stock);

    TClientDataSet groups;
    const QString company = GetSelectedCompanyID();
    const int r = PullPrepared(groups, QStringLiteral("QueryProvider"), [&] {
        return ResultCode(CallServer(kSrvListAgingGroups, {GetUserID(), company, Kind, QString(), 0, QStringLiteral("S"), 0}));
    });
    struct Group {
        QString title;
        int days;
    };
    std::vector<Group> list;
    // A failed call leaves the list empty, so GroupCount becomes 0 and the columns are laid out
    // without sections.
    if (r >= 0) {
        TField* title = groups.FindField(QStringLiteral("Title"));
        TField* day = groups.FindField(QStringLiteral("Day"));
        for (groups.First(); !groups.Eof(); groups.Next())
            list.push_back({title ? title->AsString().trimmed() : QString(), day ? int(day->AsInteger()) : 0});
    }
    GroupCount = int(list.size());
    const int n = GroupCount;
    QStringList captions, names;
    std::vector<std::pair<TDataTypePro, TControlType>> types;
    const auto add = [&](const QString& caption, TDataTypePro type, TControlType control) {
        captions << caption;
        types.push_back({type, control});
    };
    add(QStringLiteral("行号"), dpString, ctDefault);
    if (stock) {
        add(QStringLiteral("仓库 "), dpString, ctDefault);
        add(QStringLiteral("商品大类"), dpString, ctDefault);
        add(QStringLiteral("商品分类"), dpString, ctDefault);
        add(QStringLiteral("商品编号"), dpString, ctDefault);
        add(QStringLiteral("商品名称"), dpString, ctDefault);
        // The six identity columns fill 0 to 5 and each section takes a pair from 6 on. With three
        // sections these are 6 to 11, the kept totals are 12 and 13, and the present stock is 14
        // and 15.
        for (const Group& g : list) {
            add(g.title + QStringLiteral("|数量"), dpQuantity, ctDefault);
            add(g.title + QStringLiteral("|金额"), dpCurrency, ctCurrency);
        }
        add(QStringLiteral("合计|数量"), dpQuantity, ctDefault);
        add(QStringLiteral("合计|金额"), dpCurrency, ctCurrency);
        add(QStringLiteral("当前库存|数量"), dpQuantity, ctDefault);
        add(QStringLiteral("当前库存|金额"), dpCurrency, ctCurrency);
    } else {
        // After number, code and name, the sections start at column 3, the opening is at n + 3 and
        // the total at n + 4. With three sections that is 3 to 5, 6 and 7.
        add(Kind == 102 ? QStringLiteral("供应商编号") : QStringLiteral("客户编号"), dpString, ctDefault);
        add(Kind == 102 ? QStringLiteral("供应商名称") : QStringLiteral("客户名称"), dpString, ctDefault);
        for (const Group& g : list)
            add(g.title, dpCurrency, ctCurrency);
        add(QStringLiteral("期初"), dpCurrency, ctCurrency);
        add(QStringLiteral("合计"), dpCurrency, ctCurrency);
    }
    for (int i = 0; i < captions.size(); ++i)
        names << QStringLiteral("Col%1").arg(i);
    MainGrid->ClearAllRows();
    MainGrid->SetupGridCols(int(captions.size()), names, captions, {}, {}, {}, {}, {});
    for (int i = 0; i < captions.size(); ++i) {
        TGridCol* c = MainGrid->GridCol(i);
        c->SetDataTypePro(types[size_t(i)].first);
        c->SetControlType(types[size_t(i)].second);
        // Text columns are left out of the footer sums, and account kinds have none.
        c->ColSumFooter = stock && types[size_t(i)].first != dpString;
    }
    // The stock loader maps link columns up to index 3 and silently skips columns that do not
    // exist, so four are needed.
    if (TStringExGrid* link = MainGrid->LinkGrid())
        if (link->ColCount() < 4)
            link->SetColCount(4);
    if (r < 0)
        return;
    GridDateList->SetRowCount(qMax(1, n));
    // The sections are walked back from the cut-off date, each one ending where the newer one
    // starts. If section 0 starts on 2024-03-01, section 1 gets 2024-03-01 as its end.
    QString to = CutOffDate;
    for (int k = 0; k < n; ++k) {
        const QString from = AgingSectionFrom(to, list[size_t(k)].days);
        GridDateList->SetCells(1, k, from);
        GridDateList->SetCells(2, k, to);
        to = from;
    }
    MainGrid->SetRowCount(qMax(kMinRows, MainGrid->RowCount()));
}

void TfrmQueryAccountAgingAnalysis::LoadAccountAging()
{
    // The wait cursor and BeginUpdate are undone only at the end of the method, so an early return
    // added in between must undo both.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // One repaint when the rows are all written.
    MainGrid->BeginUpdate();
    TStringExGrid* g = MainGrid;
    g->ClearAllRows();
    const int n = GroupCount;
    const QString company = GetSelectedCompanyID();
    // Every section and the opening in one call: the server reads the journal once for them.
    QStringList froms;
    // The position in this list is the section number: SumTo0 is read as the amount of the first
    // start date, SumTo1 of the second.
    for (int j = 0; j < n; ++j)
        froms << GridDateList->Cells(1, j);
    const int r = PullPrepared(QueryDataSet, QStringLiteral("QueryProvider"), [&] {
        return ResultCode(CallServer(kSrvAgingAmounts, {GetUserID(), company, Kind, QStringLiteral("AGES"), froms.join(QLatin1Char(',')),
                                                        CutOffDate, IdList, ClassCondition, modeOfKind(Kind), WarehouseID, 0}));
    });
    int dataRows = 0;
    // A failed call skips the rows, but the total and share rows below are still written.
    if (r >= 0) {
        TField* code = QueryDataSet.FindField(QStringLiteral("CodeName"));
        TField* name = QueryDataSet.FindField(QStringLiteral("LongName"));
        TField* opening = QueryDataSet.FindField(QStringLiteral("SumTo"));
        std::vector<TField*> sections;
        for (int j = 0; j < n; ++j)
            sections.push_back(QueryDataSet.FindField(QStringLiteral("SumTo%1").arg(j)));
        g->SetRowCount(qMax(g->RowCount(), QueryDataSet.RecordCount() + 1));
        for (QueryDataSet.First(); !QueryDataSet.Eof(); QueryDataSet.Next()) {
            ++dataRows;
            g->SetCells(0, dataRows, QString::number(dataRows));
            g->SetCells(1, dataRows, code ? code->AsString() : QString());
            g->SetCells(2, dataRows, name ? name->AsString() : QString());
            for (int j = 0; j < n; ++j)
                g->SetCells(3 + j, dataRows, RoundByKindText(3, sections[size_t(j)] ? sections[size_t(j)]->AsFloat() : 0.0));
            g->SetCells(n + 3, dataRows, RoundByKindText(3, opening ? opening->AsFloat() : 0.0));
        }
    }
    // Makes room for the heading row, the data and the two summary rows: 30 partners need 33 rows,
    // 0 to 32.
    g->SetRowCount(qMax(g->RowCount(), dataRows + 3));
    // SumAgingRow: the sections and the opening of each listed row.
    for (int row = 1; row < g->RowCount(); ++row) {
        if (g->Cells(0, row).isEmpty() && g->Cells(1, row).isEmpty())
            continue;
        double total = 0;
        // The range includes the total column n + 4 itself, which has not been written yet in this
        // load. The loop must therefore run only once per load.
        for (int c = 3; c <= n + 4; ++c)
            total += cellValue(*g, c, row);
        g->SetCells(n + 4, row, RoundByKindText(3, total));
    }
    // AddAgingFooter: the column totals and each column's share of the grand total.
    int p = 1;
    // Stops at the first row with neither number nor code, which is where the totals go. With five
    // partners p is 6 and the shares go to row 7; with none they are rows 1 and 2.
    while (p < g->RowCount() && !(g->Cells(0, p).isEmpty() && g->Cells(1, p).isEmpty()))
        ++p;
    g->SetRowCount(qMax(g->RowCount(), p + 1) + 1);
    g->SetCells(2, p, QStringLiteral("合计"));
    g->SetCells(2, p + 1, QStringLiteral("比率%"));
    const int last = g->ColCount() - 1;
    std::vector<double> totals(size_t(last + 1), 0.0);
    for (int c = 3; c <= last; ++c) {
        for (int row = 1; row < p; ++row)
            totals[size_t(c)] += cellValue(*g, c, row);
        g->SetCells(c, p, RoundByKindText(3, totals[size_t(c)]));
    }
    // The last column holds the row totals, so its sum is the grand total.
    const double grand = ParseFloat(g->Cells(last, p));
    // A column total of 250 in a grand total of 1000 gives 25. A grand total of zero writes "0"
    // instead of dividing by it.
    for (int c = 3; c <= last; ++c)
        g->SetCells(c, p + 1, grand == 0 ? QStringLiteral("0") : RoundByKindText(3, ParseFloat(g->Cells(c, p)) / grand * 100));
    g->InvalidateTotals();
    MainGrid->EndUpdate();
    QApplication::restoreOverrideCursor();
}

// Nothing is written cell by cell here: grid columns are mapped to dataset fields, and
// StockAgeCells makes the text when a cell is read. After a failed call both grids stay cleared.
void TfrmQueryAccountAgingAnalysis::LoadStockAge()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // One repaint when the rows are all written.
    MainGrid->BeginUpdate();
    TStringExGrid* g = MainGrid;
    TStringExGrid* link = g->LinkGrid();
    g->ClearAllRows();
    if (link)
        link->ClearAllRows();
    const int n = GroupCount;
    const QString company = GetSelectedCompanyID();
    // The server takes the outflow up to the cut-off from the oldest inflow first over all the
    // sections at once; the rows come with what each section keeps, the outflow left and the
    // stock now.
    QStringList froms;
    for (int j = 0; j < n; ++j)
        froms << GridDateList->Cells(1, j);
    const int r = PullPrepared(QueryDataSet, QStringLiteral("QueryProvider"), [&] {
        return ResultCode(CallServer(kSrvAgingAmounts, {GetUserID(), company, Kind, QStringLiteral("AGES"), froms.join(QLatin1Char(',')),
                                                        CutOffDate, IdList, ClassCondition, 0, WarehouseID, 0}));
    });
    if (r >= 0 && QueryDataSet.Rows()) {
        // A field missing from the result gives -1, which shows as a blank column and does not
        // stop the load.
        const auto index = [&](const QString& name) {
            TField* f = QueryDataSet.FindField(name);
            return f ? f->Index() : -1;
        };
        // The cells are made when first read (painting, the footer, Cells, exports): a grid
        // written cell by cell costs more than the load itself.
        auto source = std::make_shared<agingwindow::StockAgeCells>();
        source->rows = QueryDataSet.Rows();
        source->stockName = lblStockName->text();
        // Mappings from an earlier load may point to other fields, so every column is detached
        // before the new ones are set.
        for (int c = 0; c < g->ColCount(); ++c)
            g->SetColumnSource(c, -1);
        if (link)
            for (int c = 0; c < link->ColCount(); ++c)
                link->SetColumnSource(c, -1);
        const auto add = [&](TStringExGrid* grid, int col, int field, int kind) {
            if (!grid || col >= grid->ColCount())
                return;
            // The size before the push is the index the new entry will get, so these two
            // statements must stay in this order.
            grid->SetColumnSource(col, int(source->columns.size()));
            source->columns.push_back({field, kind});
        };
        using agingwindow::StockAgeCells;
        // The identity columns come with the newest section.
        if (n > 0) {
            add(g, 0, -1, StockAgeCells::kRowNo);
            add(g, 1, -1, StockAgeCells::kStockName);
            int col = 2;
            for (const char* f : {"WareClass2", "WareClass1", "CodeName", "LongName"})
                add(g, col++, index(QLatin1String(f)), StockAgeCells::kText);
            add(link, 1, index(QStringLiteral("SelfID")), StockAgeCells::kText);
        }
        // What each section keeps, their sums and the stock now, then the outflow left.
        int col = 6;
        for (int k = 0; k < n; ++k) {
            add(g, col++, index(QStringLiteral("Quantity%1").arg(k)), 1);
            add(g, col++, index(QStringLiteral("SumTo%1").arg(k)), 3);
        }
        for (const char* f : {"KeptQuantity", "KeptSumTo", "Quantity", "SumTo"}) {
            // The pairs start at column 6, so even columns are quantities and odd ones amounts. An
            // odd number of columns inserted before them would swap the two roundings.
            add(g, col, index(QLatin1String(f)), col % 2 == 0 ? 1 : 3);
            ++col;
        }
        add(link, 2, index(QStringLiteral("LeftQuantity")), 1);
        add(link, 3, index(QStringLiteral("LeftSumTo")), 3);
        const int count = int(source->rows->size());
        g->SetRowCount(qMax(g->RowCount(), count + 3));
        std::vector<int> records(static_cast<size_t>(count));
        // Record 0 goes to grid row 1, record 1 to row 2 and so on, below the heading row.
        std::iota(records.begin(), records.end(), 0);
        g->SetCellSource(source);
        g->SetRowRecords(1, records);
        if (link) {
            link->SetCellSource(source);
            // The link grid gets the same records in the same rows, so the goods ID of a main row
            // is found at the same row number.
            link->SetRowRecords(1, records);
        }
    }
    g->InvalidateTotals();
    MainGrid->EndUpdate();
    QApplication::restoreOverrideCursor();
}

// The columns must come first: the loaders depend on the GroupCount and section dates it sets for
// the selected company and cut-off date.
void TfrmQueryAccountAgingAnalysis::Reload()
{
    BuildAgingColumns();
    if (Kind == 103)
        LoadStockAge();
    else
        LoadAccountAging();
}

// Repeats the load with the conditions already chosen, without asking again.
void TfrmQueryAccountAgingAnalysis::RefreshMessage() { Reload(); }

void TfrmQueryAccountAgingAnalysis::tbQueryClick()
{
    if (AskQueryCondition())
        Reload();
}

void TfrmQueryAccountAgingAnalysis::tbDetailClick()
{
    TStringExGrid* link = MainGrid->LinkGrid();
    // The goods ID is taken from the link grid at the current row. It is blank on rows without a
    // record, and the click then does nothing.
    const QString goods = link ? link->Cells(1, MainGrid->Row()).trimmed() : QString();
    if (goods.isEmpty())
        return;
    TLedgerRequest q;
    q.RightNo = RightNo;
    q.Kind = QLatin1Char('P');
    q.AccountID = ycb::SystemAccountID(QStringLiteral("ACCOUNT_STOCK_GOODS_ID"));
    q.GoodsID = goods;
    // An empty warehouse or "%" is turned into "00000", the form in which the ledger request is
    // given all warehouses.
    q.StockID = WarehouseID.isEmpty() || WarehouseID == QLatin1String("%") ? QStringLiteral("00000") : WarehouseID;
    q.DepartmentID = QStringLiteral("00000");
    q.Selector1 = QStringLiteral("00000");
    q.Selector2 = GetSysParam(QStringLiteral("PERIOD"), QString());
    q.CompanyID = GetSelectedCompanyID();
    ShowDetailAccountBook(q);
}

TfrmQueryAccountAgingAnalysis* ShowAccountAging(int rightNo, int kind, const QString& focusID)
{
    Q_UNUSED(focusID);
    // The pointer turns null if the window is deleted in the meantime, so the return after
    // ShowForm cannot hand out a dangling address.
    QPointer<TfrmQueryAccountAgingAnalysis> w = new TfrmQueryAccountAgingAnalysis;
    w->RightNo = rightNo;
    // Any kind other than 102 and 103 opens as receivables.
    w->Kind = kind == 102 || kind == 103 ? kind : 101;
    // This first layout gives AutoFitColWidths its columns before any data is there. Reload builds
    // them again once the dialog has set the cut-off date.
    w->BuildAgingColumns();
    w->MainGrid->AutoFitColWidths();
    // A cancelled dialog discards the window before it is shown, and the caller receives null.
    if (!w->AskQueryCondition()) {
        w->close();
        w->deleteLater();
        return nullptr;
    }
    w->Reload();
    w->ShowForm();
    return w;
}
