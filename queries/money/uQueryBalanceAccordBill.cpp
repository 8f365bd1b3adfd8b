/*
 * Shows the bills of a date range with their settled or invoiced amounts, and unfolds a bill into
 * the rows that settled it. ShowSettleByBill sets the conditions and calls LoadData, which pulls
 * the bills into QueryDataSet and ends in FillGrid. FillGrid writes no bill cells: it maps grid
 * rows to records, and a BillCells source makes the texts on demand. The link grid runs parallel
 * to the main grid and holds ID, type, level and open state per row; folding, unfolding and the
 * toolbar handlers read it to know what a row is.
 */
#include "queries/money/uQueryBalanceAccordBill.h"

#include "bills/framework/BillOpener.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/DateRangeDialog.h"
#include "forms/MessageForm.h"
#include "core/login/AppInfo.h"
#include "core/login/LoginContext.h"
#include "core/lookup/RecordLookups.h"
#include "core/server/Calls.h"
#include "core/util/NumberUtils.h"
#include "forms/QueryCellSource.h"
#include "masterdata/select/uSelectBasic.h"
#include "queries/money/uQueryMakeInvoice.h"

#include <QtCore/QPointer>
#include <QtCore/QSet>
#include <QtWidgets/QApplication>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QStyle>

#include <array>
#include <iterator>
#include <utility>

namespace settlebybill {
namespace {

constexpr int kSrvLoadOpenBills = 1159;
constexpr int kSrvBillSettlementRows = 1163;
// Least row count FillGrid gives the grid, so an empty or short list still shows empty rows.
constexpr int kBillMinRows = 28;
// Grid columns and LinkGrid columns.
constexpr int kColMark = 0, kColAmount = 9, kColSettled = 10, kColBalance = 11, kColDiscount = 12, kColState = 14;
// kLinkLevel is "1" on a bill row, "0" on a settlement row and empty on the spare rows; kLinkOpen
// is "0" folded and "1" unfolded. kLinkSumTo is written for settlement rows only.
constexpr int kLinkID = 0, kLinkType = 1, kLinkFinished = 2, kLinkLevel = 3, kLinkOpen = 4, kLinkBalance = 5, kLinkSumTo = 6;

// The position in this table is also the index in the combo box, so entries must not be reordered
// on one side only. Entry 0 stands for no restriction by type.
const char* const kBillTypes[][2] = {
    {"所有单据", "0"},       {"销售单", "115"},         {"销售退货单", "116"},     {"估价入库单", "122"},   {"进货单", "112"},
    {"进货退货单", "113"},   {"借转销售", "166"},       {"借转进货", "163"},       {"委托结算", "152"},     {"受托结算", "156"},
    {"销售组合单", "121"},   {"配送入库单", "224"},     {"配送入库退货单", "225"}, {"配送出库单", "226"},   {"配送出库退货单", "227"},
    {"汽修接车单", "251"},   {"汽修快修单", "255"},
};
// The first 15 entries are offered everywhere; the two after them, indexes 15 and 16, are added by
// ShowSettleByBill when isQX() holds.
constexpr int kStdBillTypes = 15;

bool isQX() { return AppInfo().IndustryCode == QLatin1String("QX"); }

void say(const QString& caption, const QString& text, const char* icon)
{
    QString answer;
    ShowMessageForm(caption, text, QStringLiteral("myok"), answer, QLatin1String(icon));
}

// The one rounding for amounts in this window. UnfoldRow parses these texts back, so its running
// balance is computed from the figures the user sees.
QString amountText(double v) { return RoundByKindText(3, v); }

// The cells of the bill rows, made when first read from the rows as the fill saw them: the texts
// the fill writes. Source columns are the grid's, the link grid's from kLinkSource on.
constexpr int kLinkSource = 100;
// One instance serves both grids: source columns below kLinkSource are main grid columns, those
// from 100 on are link grid columns, so 101 is the bill type. The field positions are looked up
// once in the constructor, because RecordText runs per cell.
class BillCells final : public TRowsCellSource {
public:
    explicit BillCells(const TClientDataSet& ds)
    {
        // A field the data set lacks gets index -1 instead of failing.
        const auto at = [&ds](const char* name) {
            const TField* f = ds.FindField(QLatin1String(name));
            return f ? f->Index() : -1;
        };
        // The eight names fill columns 1 to 8 in this order, so the list has to follow the
        // captions in SetupQueryGrid.
        int c = 1;
        for (const char* name : {"BillName", "Number", "Date", "ClientName", "AuditingManName", "PersonName", "Summary", "Memo"})
            texts[size_t(c++)] = at(name);
        // The same field feeds the discount column and the deduction in the settled column.
        texts[kColDiscount] = ignore = at("IgnoreSumTo");
        texts[13] = at("ConveySumTo");
        texts[15] = at("CheckOutMemo");
        amount = at("VchSumTo");
        settled = at("GatheringSumTo");
        balance = at("BalanceSumTo");
        finished = at("IsFinished");
        settlers = at("SubCount");
        billId = at("BillID");
        billType = at("BillType");
    }
    // Decides whether a bill shows the unfold mark and whether FillGrid reserves an empty row
    // below it.
    bool hasRows(int record) const { return FieldNumber(record, settlers) > 0; }

protected:
    QString RecordText(int record, int col) const override
    {
        switch (col) {
        case kColMark: return hasRows(record) ? QStringLiteral("＋") : QString();
        case kColAmount: return amountText(FieldNumber(record, amount));
        // The discount is contained in GatheringSumTo and is taken out here: 500 gathered with 20
        // ignored shows 480 settled, and 20 in the discount column.
        case kColSettled: return amountText(FieldNumber(record, settled) - FieldNumber(record, ignore));
        case kColBalance:
        case kLinkSource + kLinkBalance: return amountText(FieldNumber(record, balance));
        case kColState: return FieldNumber(record, finished) == 1 ? QStringLiteral("已完成") : QStringLiteral("未完成");
        case kLinkSource + kLinkID: return FieldText(record, billId);
        case kLinkSource + kLinkType: return FieldText(record, billType);
        case kLinkSource + kLinkFinished: return FieldText(record, finished);
        // A record is always a bill, hence the constant level 1 and the folded state. Settlement
        // rows have no record; UnfoldRow writes their cells directly.
        case kLinkSource + kLinkLevel: return QStringLiteral("1");
        case kLinkSource + kLinkOpen: return QStringLiteral("0");
        // Plain text columns come from the table; a column outside it gives an empty text.
        default: return col >= 0 && col < int(texts.size()) ? FieldText(record, texts[size_t(col)]) : QString();
        }
    }

private:
    // Sixteen entries, so that column 15, the extra memo column of SetupQueryGrid, has a place. -1
    // means the column has no field of its own here.
    std::array<int, 16> texts{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    int amount = -1, settled = -1, ignore = -1, balance = -1, finished = -1, settlers = -1, billId = -1, billType = -1;
};

} // namespace
} // namespace settlebybill

using namespace settlebybill;

// Index 1 gives 115. Index 0, a negative index and one past the table give 0, which
// ApplyBillFilter takes as no type condition.
int SettleBillTypeOfIndex(int index)
{
    if (index <= 0 || index >= int(std::size(kBillTypes)))
        return 0;
    return QString::fromLatin1(kBillTypes[index][1]).toInt();
}

// Gives +1 or -1 for the amount of a settlement row. The pairs of bill and row type are tested
// first, because they overrule the general set: row type 172 counts -1 under bill type 115 but +1
// under 113, and row type 171 counts +1 under 115 but -1 under 116.
int SettleRowSign(int billType, int rowType)
{
    static const QSet<int> negative{112, 116, 122, 156, 163, 172, 177, 224, 227, 228};
    if ((billType == 113 || billType == 225) && rowType == 172)
        return 1;
    if ((billType == 116 || billType == 227) && (rowType == 171 || rowType == 180))
        return -1;
    return negative.contains(rowType) ? -1 : 1;
}

// Builds the filter row, the toolbar and the fold menu and connects them. No data is loaded here;
// Kind and the conditions are set by ShowSettleByBill afterwards.
TfrmQueryBalanceAccordBill::TfrmQueryBalanceAccordBill(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    setObjectName(QStringLiteral("frmQueryBalanceAccordBill"));
    QueryOptions = 0;
    edtClient = new QLineEdit(pnlTitle);
    edtEmployee = new QLineEdit(pnlTitle);
    lblBillType = new QLabel(QStringLiteral("单据类型"), pnlTitle);
    cbBillType = new QComboBox(pnlTitle);
    // Only the standard types go in here; ShowSettleByBill appends the rest before it sets the
    // index.
    for (int i = 0; i < kStdBillTypes; ++i)
        cbBillType->addItem(QString::fromUtf8(kBillTypes[i][0]));
    cbUnfinished = new QCheckBox(QStringLiteral("只显示未完成单据"), pnlTitle);
    if (auto* row = qobject_cast<QBoxLayout*>(pnlTitle->layout()))
        for (QWidget* w : std::initializer_list<QWidget*>{new QLabel(QStringLiteral("往来单位"), pnlTitle), edtClient,
                                                          new QLabel(QStringLiteral("经手人"), pnlTitle), edtEmployee, lblBillType, cbBillType,
                                                          cbUnfinished})
            row->addWidget(w);
    // The names are picked, never typed: the button of the edit or Enter in it.
    const auto picker = [this](QLineEdit* edit, QChar kind) {
        edit->setReadOnly(true);
        edit->setObjectName(kind == QLatin1Char('B') ? QStringLiteral("edtClient") : QStringLiteral("edtEmployee"));
        connect(edit->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView), QLineEdit::TrailingPosition), &QAction::triggered, this,
                [this, kind] { PickPartner(kind); });
        connect(edit, &QLineEdit::returnPressed, this, [this, kind] { PickPartner(kind); });
    };
    picker(edtClient, QLatin1Char('B'));
    picker(edtEmployee, QLatin1Char('E'));
    // clicked, and activated on the combo boxes, fire on user action only, so ShowSettleByBill can
    // preset these controls without starting a load.
    connect(cbUnfinished, &QCheckBox::clicked, this, [this] { PostRefresh(); });
    connect(cbxCompany, qOverload<int>(&QComboBox::activated), this, [this] { PostRefresh(); });
    // A new bill type only narrows the rows already pulled. FillGrid fetches the rest first if the
    // list was pulled in part.
    connect(cbBillType, qOverload<int>(&QComboBox::activated), this, [this](int i) {
        BillTypeIndex = i;
        ApplyBillFilter();
        FillGrid();
    });
    QAction* edit = ToolItem(QStringLiteral("tbEdit"));
    edit->setText(QStringLiteral("查看单据"));
    edit->setVisible(true);
    connect(edit, &QAction::triggered, this, [this] { tbEditClick(); });
    QAction* detail = ToolItem(QStringLiteral("tbDetail"));
    detail->setText(QStringLiteral("开票明细"));
    detail->setVisible(true);
    connect(detail, &QAction::triggered, this, [this] { tbDetailClick(); });
    // Not made visible here: ShowSettleByBill shows it only when the window was opened for one
    // bill type.
    QAction* commit = ToolItem(QStringLiteral("tbCommit"));
    commit->setText(QStringLiteral("结算"));
    connect(commit, &QAction::triggered, this, [this] { tbCommitClick(); });
    for (const char* name : {"tbRefresh", "tbExit"})
        ToolItem(QLatin1String(name))->setVisible(true);
    for (const char* name : {"tbFind", "tbFiltrate", "tbSetup", "tbSmall"})
        ToolItem(QLatin1String(name))->setVisible(false);

    auto* popup = new QMenu(this);
    acUnfold = popup->addAction(QStringLiteral("展开"), this, [this] { UnfoldRow(MainGrid->Row()); });
    acUnfoldAll = popup->addAction(QStringLiteral("全部展开"), this, [this] { UnfoldAll(); });
    popup->addSeparator();
    acFold = popup->addAction(QStringLiteral("折叠"), this, [this] { FoldRow(MainGrid->Row()); });
    acFoldAll = popup->addAction(QStringLiteral("全部折叠"), this, [this] { FoldAll(); });
    MainGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(MainGrid, &QWidget::customContextMenuRequested, this, [this, popup](const QPoint& at) { popup->popup(MainGrid->mapToGlobal(at)); });
    // Handled keys are set to 0 so that the grid does not act on them as well; the default branch
    // returns before that and leaves the key to the grid.
    MainGrid->OnKeyDown = [this](QObject*, int& key, Qt::KeyboardModifiers) {
        const int row = MainGrid->Row();
        switch (key) {
        case Qt::Key_Right: UnfoldRow(row); break;
        case Qt::Key_Left: FoldRow(row); break;
        case Qt::Key_E: UnfoldAll(); break;
        case Qt::Key_C: FoldAll(); break;
        case Qt::Key_Return:
        case Qt::Key_Enter: tbEditClick(); break;
        default: return;
        }
        key = 0;
    };
    // Row 0 is the header and is ignored. A click outside the mark column makes the cell current,
    // with the right button too, so the context menu acts on the row under the mouse.
    MainGrid->OnMouseDown = [this](QObject*, Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y) {
        const QPoint cell = MainGrid->MouseToCell(x, y);
        if (cell.x() < 0 || cell.y() <= 0)
            return;
        if (cell.x() > 0 && (button == Qt::LeftButton || button == Qt::RightButton))
            MainGrid->MoveCurrent(cell.x(), cell.y(), true, true);
        TStringExGrid* link = MainGrid->LinkGrid();
        // Only a level 1 row toggles; settlement rows and spare rows have another level and ignore
        // the click.
        if (button == Qt::LeftButton && cell.x() == kColMark && link && link->Cells(kLinkLevel, cell.y()) == QLatin1String("1")) {
            if (link->Cells(kLinkOpen, cell.y()) == QLatin1String("1"))
                FoldRow(cell.y());
            else
                UnfoldRow(cell.y());
        }
    };
    MainGrid->OnDblClick = [this](QObject*) { tbDetailClick(); };
}

// Kind must be set before this runs, since it picks the captions of the three amount columns and
// the title.
void TfrmQueryBalanceAccordBill::SetupQueryGrid()
{
    const bool invoicing = Kind == QLatin1Char('I');
    QStringList captions{QString(),
                         QStringLiteral("单据类型"),
                         QStringLiteral("单据编号"),
                         QStringLiteral("日期"),
                         QStringLiteral("往来单位"),
                         QStringLiteral("制单人"),
                         QStringLiteral("经手人"),
                         QStringLiteral("摘要"),
                         QStringLiteral("备注"),
                         invoicing ? QStringLiteral("单据金额") : QStringLiteral("应收金额"),
                         invoicing ? QStringLiteral("已开票金额") : QStringLiteral("已结金额"),
                         invoicing ? QStringLiteral("未开票金额") : QStringLiteral("余额"),
                         QStringLiteral("优惠金额"),
                         QStringLiteral("代垫运费"),
                         QStringLiteral("完成状态")};
    // Becomes column 15, the position BillCells and FillGrid use for CheckOutMemo.
    if (isQX())
        captions << QStringLiteral("结算备注");
    QStringList names;
    for (int i = 0; i < captions.size(); ++i)
        names << QStringLiteral("Col%1").arg(i);
    MainGrid->SetupGridCols(int(captions.size()), names, captions, {}, {}, {}, {}, {});
    // Columns 9 to 13 hold amounts; column 14, the state, stays text.
    for (int i = kColAmount; i <= 13; ++i)
        MainGrid->GridCol(i)->SetControlType(ctCurrency);
    // One column per kLink constant, 0 to 6.
    if (TStringExGrid* link = MainGrid->LinkGrid())
        link->SetColCount(7);
    QueryTitle = QStringLiteral("按单据结算查询");
    setWindowTitle(QueryTitle);
    lblCaption->setText(invoicing ? QStringLiteral("按整单开票状况查询") : QStringLiteral("按单结算查询"));
}

// The lookup gets the IDs in local variables and replaces them with names, so PartnerID and
// EmployeeID keep the IDs that LoadData sends.
void TfrmQueryBalanceAccordBill::ShowNames()
{
    QString account, ware, client = PartnerID, employee = EmployeeID, branch, stock;
    ycb::GetFilterNames(account, ware, client, employee, branch, stock, QLatin1Char('N'));
    const auto name = [](const QString& id, const QString& found, const QString& all) {
        // Shows the "all" text for an empty ID, for the root ID 00000, and when the lookup gave no
        // name or left the ID as it was.
        return id.trimmed().isEmpty() || id == QLatin1String("00000") || found.trimmed().isEmpty() || found == id ? all : found;
    };
    edtClient->setText(name(PartnerID, client, QStringLiteral("所有单位")));
    edtEmployee->setText(name(EmployeeID, employee, QStringLiteral("所有经手人")));
}

// Kind 'B' sets the partner, any other kind the employee. Cancelling or picking nothing leaves the
// old condition and list; otherwise the list is loaded again at once.
void TfrmQueryBalanceAccordBill::PickPartner(QChar kind)
{
    ycb::TBaseArray picks;
    if (!SelectBasic(kind, QLatin1Char('0'), QString(), QStringLiteral("00000"), QString(), 0, 0, picks, 0, QString(), QString(), QString(),
                     GetSelectedCompanyID())
        || picks.isEmpty())
        return;
    const auto& pick = picks.constFirst();
    const bool partner = kind == QLatin1Char('B');
    (partner ? PartnerID : EmployeeID) = pick.SelfID;
    // The root 00000 stands for no restriction, so its own name is not shown.
    const QString all = partner ? QStringLiteral("所有单位") : QStringLiteral("所有经手人");
    (partner ? edtClient : edtEmployee)->setText(pick.SelfID == QLatin1String("00000") ? all : pick.LongName);
    RefreshMessage();
}

// Turns the two controls into a data set filter: the box checked and index 1 give "IsFinished = 0
// AND BillType = 115". With no condition filtering is switched off. The grid does not follow by
// itself; the caller has to run FillGrid.
void TfrmQueryBalanceAccordBill::ApplyBillFilter()
{
    QStringList parts;
    if (cbUnfinished->isChecked())
        parts << QStringLiteral("IsFinished = 0");
    if (const int type = SettleBillTypeOfIndex(BillTypeIndex))
        parts << QStringLiteral("BillType = %1").arg(type);
    QueryDataSet.SetFilter(parts.join(QStringLiteral(" AND ")));
    QueryDataSet.SetFiltered(!parts.isEmpty());
}

// Returns whether at least one bill is shown. When the pull throws, the data set is closed,
// FillGrid then empties the grid and the result is false.
bool TfrmQueryBalanceAccordBill::LoadData()
{
    // The old filter, rows and marks go first, so that nothing of the previous list is applied to
    // the new one.
    QueryDataSet.Params.Clear();
    QueryDataSet.SetFilter(QString());
    QueryDataSet.SetFiltered(false);
    QueryDataSet.Close();
    m_marks.clear();
    const QVariantList args{GetUserID(), GetSelectedCompanyID(), PartnerID, EmployeeID, DateFrom, DateTo, 0, 0, 0, QString(Kind)};
    // firstRows limits the answer to the first part of the list, 0 asks for the whole. The marks
    // come back at position 11 of the result, the place of the empty argument: ten values in args,
    // then firstRows, then this one.
    const auto call = [args](int firstRows, QByteArray* marks) {
        const QVariantList out = CallServer(kSrvLoadOpenBills, QVariantList(args) << firstRows << QVariant() << 0);
        if (marks)
            *marks = out.value(11).toByteArray();
        return ResultCode(out);
    };
    try {
        // Runs before the pull because Filtered() decides how to pull: a filter can only be right
        // over the whole list, so no first part is requested then.
        ApplyBillFilter();
        if (QueryDataSet.Filtered()) {
            // A list the window narrows itself comes whole.
            PullPrepared(QueryDataSet, QStringLiteral("QueryProvider"), [&] { return call(0, nullptr); });
        } else {
            // A year's bills are a hundred thousand and more: the first screen comes first, with
            // where the rest keep an empty row under a bill.
            auto marks = std::make_shared<QByteArray>();
            // The marks are held by a shared pointer, so the callback owns them for as long as it
            // is kept. A call for the whole list passes null and leaves them untouched.
            PullQueryList(QStringLiteral("QueryProvider"), [call, marks](int firstRows) { return call(firstRows, firstRows > 0 ? marks.get() : nullptr); });
            // Kept only if fewer rows arrived than the list has; with a complete list SubCount in
            // the rows tells the same.
            if (ListRows > QueryDataSet.RecordCount())
                m_marks = *marks;
        }
    } catch (const std::exception&) {
        QueryDataSet.Close();
    }
    ApplyBillFilter();
    return FillGrid() > 0;
}

// Lays out the grid from QueryDataSet and returns the grid row of the last bill, 0 when there is
// none. Refilling replaces the rows, so unfolded bills come back folded.
int TfrmQueryBalanceAccordBill::FillGrid()
{
    TStringExGrid* link = MainGrid->LinkGrid();
    // A partly pulled list can be laid out only unfiltered and with one mark per bill of the whole
    // list. If either is not given, the whole list is taken and the filter set on it.
    if (ListRows > QueryDataSet.RecordCount() && (QueryDataSet.Filtered() || m_marks.size() != ListRows)) {
        // Narrowed, the list is filled from the rows it has: they come whole first.
        m_marks.clear();
        TakeWholeList();
        ApplyBillFilter();
    }
    MainGrid->BeginUpdate();
    MainGrid->ClearAllRows();
    // Fixed footers from an earlier partial list would otherwise stand over the new rows.
    ReleaseColSums();
    // Every bill a row, and a bill with settlement rows an empty one below it for them to unfold
    // above; the cells are made when first read.
    std::vector<int> records;
    // Entry i of records belongs to grid row i + 1, so the size right after a push is the bill's
    // grid row. Two bills with record numbers 0 and 1, the first with settlement rows, give {0,
    // -1, 1} and last = 3.
    int last = 0;
    const bool qx = isQX();
    auto source = QueryDataSet.Active() ? std::make_shared<BillCells>(QueryDataSet) : nullptr;
    if (source) {
        // The source keeps the rows of this fill, as its cells are read later.
        source->rows = QueryDataSet.Rows();
        const int loaded = QueryDataSet.RecordCount();
        records.reserve(size_t(qMax(loaded, ListRows)) + 1);
        for (QueryDataSet.First(); !QueryDataSet.Eof(); QueryDataSet.Next()) {
            records.push_back(QueryDataSet.CurrentRow());
            last = int(records.size());
            if (source->hasRows(QueryDataSet.CurrentRow()))
                records.push_back(-1);
        }
        if (ListRows > loaded) {
            // The rest of a list in two parts, laid out by its marks and made from the whole list
            // when first read; the footers are the whole list's.
            source->fetchWhole = FetchWholeList;
            // Record numbers continue after the loaded rows: with 100 loaded of 250, these are 100
            // to 249.
            for (int r = loaded; r < ListRows; ++r) {
                records.push_back(r);
                last = int(records.size());
                if (m_marks.at(r))
                    records.push_back(-1);
            }
            // Subtracted from the gathered total just as in the settled cells, so the footer
            // agrees with its column.
            const double ignored = WholeListSum("IgnoreSumTo");
            FixColSum(kColAmount, WholeListSum("VchSumTo"));
            FixColSum(kColSettled, WholeListSum("GatheringSumTo") - ignored);
            FixColSum(kColBalance, WholeListSum("BalanceSumTo"));
            FixColSum(kColDiscount, ignored);
            FixColSum(13, WholeListSum("ConveySumTo"));
        }
    }
    // Two more rows than records: the header and one empty row at the end. 40 bills without
    // settlement rows give 42 rows.
    MainGrid->SetRowCount(qMax(kBillMinRows, int(records.size()) + 2));
    // -1 cuts a column off from the source. This also happens to the columns when there is no
    // data, so they do not keep the mapping of the last fill.
    for (int c = 0; c < MainGrid->ColCount(); ++c)
        MainGrid->SetColumnSource(c, source && (c <= kColState || (qx && c == 15)) ? c : -1);
    MainGrid->SetCellSource(source);
    // Records start at row 1, below the header. The link grid gets the same list, so one row
    // number means the same bill in both grids.
    MainGrid->SetRowRecords(1, records);
    if (link) {
        // kLinkSumTo gets no source, because only settlement rows have a value there.
        for (int c = 0; c < link->ColCount(); ++c)
            link->SetColumnSource(c, source && c <= kLinkBalance ? kLinkSource + c : -1);
        link->SetCellSource(source);
        link->SetRowRecords(1, records);
    }
    MainGrid->EndUpdate();
    return last;
}

// Loads from the server again with the present conditions, also after PickPartner.
void TfrmQueryBalanceAccordBill::RefreshMessage() { LoadData(); }

// Fetches the settlement rows of one bill and inserts them below it with a running balance. Only a
// folded bill row passes the first test, so a bill cannot be unfolded twice. The rows are fetched
// before the grid is touched; on an error the list stays as it was.
bool TfrmQueryBalanceAccordBill::UnfoldRow(int row)
{
    TStringExGrid* link = MainGrid->LinkGrid();
    if (!link || row <= 0 || link->Cells(kLinkLevel, row) != QLatin1String("1") || link->Cells(kLinkOpen, row) != QLatin1String("0"))
        return false;
    m_rows.Params.Clear();
    m_rows.SetFilter(QString());
    m_rows.SetFiltered(false);
    m_rows.Close();
    try {
        PullPrepared(m_rows, QStringLiteral("QueryProvider"), [&] {
            return ResultCode(CallServer(kSrvBillSettlementRows, {GetUserID(), GetSelectedCompanyID(), ParseInt(link->Cells(kLinkID, row)),
                                                                  QString(Kind), 0}));
        });
    } catch (const std::exception&) {
        say(QStringLiteral("错误"), QStringLiteral("装入数据时出错!"), "error");
        return false;
    }
    // The figures are taken from the cells, already rounded for display. They are read before any
    // row is inserted.
    const double bill = ParseFloat(MainGrid->Cells(kColAmount, row));
    const int billType = ParseInt(link->Cells(kLinkType, row));
    const double discount = ParseFloat(MainGrid->Cells(kColDiscount, row));
    const QString billBalance = MainGrid->Cells(kColBalance, row);
    // Remembered for the MoveCurrent at the end.
    const int col = MainGrid->Col();
    MainGrid->BeginUpdate();
    int k = 0;
    // Runs down the rows: a bill of 1000 with discount 10 and two rows of 300 and 690, sign +1,
    // shows 1000 - 300 - 10 = 690 and then 690 - 690 = 0.
    double balance = bill;
    if (m_rows.Active()) {
        for (m_rows.First(); !m_rows.Eof(); m_rows.Next()) {
            const auto f = [this](const char* name) { return m_rows.FieldByName(QLatin1String(name)).AsString(); };
            // k counts the inserted rows, so they stand in the order the server gave them and the
            // bill's own row number does not change.
            const int at = row + ++k;
            MainGrid->InsertRow(at);
            MainGrid->SetCells(kColMark, at, QStringLiteral("　￥"));
            MainGrid->SetCells(1, at, QStringLiteral("  ─ ") + f("BillName"));
            int c = 2;
            for (const char* name : {"Number", "Date", "ClientName", "AuditingManName", "PersonName", "Summary", "Memo"})
                MainGrid->SetCells(c++, at, f(name));
            const int type = int(m_rows.FieldByName(QStringLiteral("BillType")).AsInteger());
            const int s = SettleRowSign(billType, type);
            // The sign is applied first, then the amount is rounded through its text, so that the
            // balances add up with the amounts on screen.
            const double amount = ParseFloat(amountText(m_rows.FieldByName(QStringLiteral("GatheringSumTo")).AsFloat() * s));
            MainGrid->SetCells(kColAmount, at, amountText(amount));
            // The first row takes the bill's discount once, in its own sign.
            balance = k == 1 ? bill - amount - s * discount : balance - amount;
            MainGrid->SetCells(kColBalance, at, amountText(balance));
            // ID and type are those of the settling bill, so opening or detailing this row leads
            // to that bill and not to the one above.
            link->SetCells(kLinkID, at, f("GatheringBillID"));
            link->SetCells(kLinkType, at, QString::number(type));
            // Level 0 is what FoldRow looks for when it removes these rows, and what keeps them
            // from being unfolded themselves.
            for (int col : {kLinkFinished, kLinkLevel, kLinkOpen})
                link->SetCells(col, at, QStringLiteral("0"));
            // The balance of the bill above, not the running balance of this row; tbCommitClick
            // reads this cell.
            link->SetCells(kLinkBalance, at, billBalance);
            link->SetCells(kLinkSumTo, at, f("SumTo"));
        }
    }
    if (k > 0) {
        // The footers count the unfolded rows too: from the cells from now on.
        ReleaseColSums();
        MainGrid->SetCells(kColMark, row, QStringLiteral("－"));
        link->SetCells(kLinkOpen, row, QStringLiteral("1"));
    } else {
        // The server had no rows: the mark goes, and the open state stays "0".
        MainGrid->SetCells(kColMark, row, QString());
    }
    // Inserting moved the current cell; the bill row stays current.
    MainGrid->MoveCurrent(col, row, true, true);
    MainGrid->EndUpdate();
    return k > 0;
}

// Removes the settlement rows below an open bill. Nothing is kept of them; unfolding again asks
// the server again.
void TfrmQueryBalanceAccordBill::FoldRow(int row)
{
    TStringExGrid* link = MainGrid->LinkGrid();
    if (!link || row <= 0 || link->Cells(kLinkLevel, row) != QLatin1String("1") || link->Cells(kLinkOpen, row) != QLatin1String("1"))
        return;
    MainGrid->BeginUpdate();
    // Deletes the row right below until its level is no longer 0; the next bill or an empty row
    // ends the loop. It relies on the link grid losing the same row, since the level is tested
    // there.
    while (row + 1 < MainGrid->RowCount() && link->Cells(kLinkLevel, row + 1) == QLatin1String("0"))
        MainGrid->DeleteRow(row + 1);
    MainGrid->SetCells(kColMark, row, QStringLiteral("＋"));
    link->SetCells(kLinkOpen, row, QStringLiteral("0"));
    MainGrid->EndUpdate();
}

void TfrmQueryBalanceAccordBill::UnfoldAll()
{
    const int rows = MainGrid->RowCount() - 1;
    for (int r = 1; r < rows; ++r)
        UnfoldRow(r);
}

// Folding takes rows away, so the present row count is tested along with the one from the start.
void TfrmQueryBalanceAccordBill::FoldAll()
{
    const int rows = MainGrid->RowCount() - 1;
    for (int r = 1; r < rows && r < MainGrid->RowCount(); ++r)
        FoldRow(r);
}

// On a settlement row this opens the settling bill, as the link grid holds its ID and type there.
// Rows without an ID get the message.
void TfrmQueryBalanceAccordBill::tbEditClick()
{
    TStringExGrid* link = MainGrid->LinkGrid();
    const int row = MainGrid->Row();
    if (!link || link->Cells(kLinkID, row).trimmed().isEmpty())
        return say(QStringLiteral("提示"), QStringLiteral("请选择一张单据！"), "information");
    ycb::bills::OpenBillByType(this, ParseInt(link->Cells(kLinkType, row)), ParseInt(link->Cells(kLinkID, row)), QLatin1Char('I'), QLatin1Char(' '),
                               0, {});
}

// Returns silently on a row without a bill, since a double click anywhere in the grid ends up here
// too.
void TfrmQueryBalanceAccordBill::tbDetailClick()
{
    TStringExGrid* link = MainGrid->LinkGrid();
    const int row = MainGrid->Row();
    if (!link || link->Cells(kLinkID, row).trimmed().isEmpty())
        return;
    ShowInvoiceDetail(0, Kind, QLatin1Char('B'), QString(), ParseInt(link->Cells(kLinkID, row)), ParseInt(link->Cells(kLinkType, row)));
}

// Stores balance and ID of the current row in the form; it calls no server and does not close the
// window.
void TfrmQueryBalanceAccordBill::tbCommitClick()
{
    TStringExGrid* link = MainGrid->LinkGrid();
    const int row = MainGrid->Row();
    if (!link || link->Cells(kLinkID, row).trimmed().isEmpty())
        return say(QStringLiteral("提示"), QStringLiteral("请选择一张单据！"), "information");
    PickedBalance = ParseFloat(link->Cells(kLinkBalance, row));
    PickedBillID = ParseInt(link->Cells(kLinkID, row));
}

// Asks for the date range, prepares the window and shows it. Cancelling the dates creates no
// window. The result is -1 on every path.
double ShowSettleByBill(int rightNo, const QString& partnerID, const QString& employeeID, int billTypeIndex, int unfinishedMode,
                        const QString& focusID, const QString& kind)
{
    QString from, to;
    if (!SelectDateRange(QStringLiteral("请选择查询日期范围"), from, to, false))
        return -1;
    QPointer<TfrmQueryBalanceAccordBill> w = new TfrmQueryBalanceAccordBill;
    w->RightNo = rightNo;
    // Only "I", in either case and with blanks around it, selects the invoice view; any other text
    // means settlement.
    w->Kind = kind.trimmed().toUpper() == QLatin1String("I") ? QLatin1Char('I') : QLatin1Char('M');
    w->FilterValue = focusID;
    // Ten characters keep the date and drop a time behind it.
    w->DateFrom = w->StartDateText = from.left(10);
    w->DateTo = w->EndDateText = to.left(10);
    w->PartnerID = partnerID;
    w->EmployeeID = employeeID;
    w->ShowNames();
    if (isQX())
        for (int i = kStdBillTypes; i < int(std::size(kBillTypes)); ++i)
            w->cbBillType->addItem(QString::fromUtf8(kBillTypes[i][0]));
    // Bounded after the extra types were added; before that, indexes 15 and 16 would be cut to 14.
    w->BillTypeIndex = qBound(0, billTypeIndex, w->cbBillType->count() - 1);
    w->cbBillType->setCurrentIndex(w->BillTypeIndex);
    // A window opened for one type hides the selector and offers the settle button; one opened for
    // all types does the opposite.
    w->cbBillType->setVisible(w->BillTypeIndex == 0);
    w->lblBillType->setVisible(w->BillTypeIndex == 0);
    w->ToolItem(QStringLiteral("tbCommit"))->setVisible(w->BillTypeIndex != 0);
    w->cbUnfinished->setChecked(unfinishedMode == 0);
    w->SetupQueryGrid();
    w->MainGrid->LoadColCustom();
    // Handling events may destroy the window; the QPointer is then null and the function leaves
    // before touching it.
    QApplication::processEvents();
    if (!w)
        return -1;
    const bool any = w->LoadData();
    w->ShowForm();
    // Told after ShowForm, so the message comes over the open, empty window.
    if (!any)
        say(QStringLiteral("提示"), QStringLiteral("这段时间无任何单据!"), "information");
    return -1;
}
