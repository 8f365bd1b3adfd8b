/*
 * Lists the goods lines of bills in a period with their settled and open parts, and leads from a
 * line to its bill or to its link details. ShowSettleByWare sets Kind before ShowQuery, since
 * DefineColumns takes the captions from it and LoadData sends it to the server. AskQueryCondition
 * stores the period, LoadData reads it together with the two combo boxes, and AfterFillGrid masks
 * the cost columns for users without the right. Opening a bill or its details relies on the link
 * values that DefineColumns places at 19 and 20.
 */
#include "queries/money/uQueryMoneyLinkWare.h"

#include "bills/framework/BillOpener.h"
#include "controls/grid/StringExGrid.h"
#include "forms/DateRangeDialog.h"
#include "forms/gridutil/GridFunctions.h"
#include "core/login/LoginContext.h"
#include "core/login/Rights.h"
#include "core/server/Calls.h"
#include "core/util/NumberUtils.h"
#include "queries/money/uQueryMakeInvoice.h"

#include <QtCore/QPointer>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>

namespace moneylinkware {
namespace {

constexpr int kSrvLoadOpenGoods = 30019;
// The right that AfterFillGrid checks before it leaves the cost and profit columns readable.
constexpr int kCostRight = 529;

// Caption for kind 'M', caption for kind 'I' (null: the same), field, data type.
struct WareCol {
    const char* caption;
    const char* invoiceCaption;
    const char* field;
    TDataTypePro type;
};
// The position in this table is the column number, counted from 1. The four cost and profit
// columns must stay together at the end, at 19 to 22, because AfterFillGrid masks them as one run.
const WareCol kWareCols[] = {
    {"单据编号", nullptr, "Number", dpString},         {"日期", nullptr, "Date", dpString},
    {"往来单位", nullptr, "ClientName", dpString},     {"经手人", nullptr, "PersonName", dpString},
    {"结算单编号", nullptr, "FKNumber", dpString},     {"商品编号", nullptr, "WareCode", dpString},
    {"商品名称", nullptr, "WareName", dpString},       {"批号", nullptr, "BlockNumber", dpString},
    {"生产日期", nullptr, "ProduceDate", dpString},    {"保质期", nullptr, "OverdueDate", dpString},
    {"库存数量", nullptr, "StockQuantity", dpString},  {"数量", nullptr, "VchQuantity", dpQuantity},
    {"单价", nullptr, "VchPrice", dpPrice},            {"金额", nullptr, "VchSumTo", dpCurrency},
    {"未结数量", "未开票数量", "NoQuantity", dpQuantity}, {"未结金额", "未开票金额", "NoSumTo", dpCurrency},
    {"已结数量", "已开票数量", "JieQuantity", dpQuantity}, {"已结金额", "已开票金额", "JieSumTo", dpCurrency},
    {"已结成本金额", "已开票成本金额", "CostSumTo1", dpCurrency}, {"已结利润", "已开票利润", "GainSumTo1", dpCurrency},
    {"未结成本金额", "未开票成本金额", "CostSumTo2", dpCurrency}, {"未结利润", "未开票利润", "GainSumTo2", dpCurrency},
};
// The number of 已结成本金额 in the table above; it has to be raised by one when a column is inserted
// before that entry.
constexpr int kFirstCostCol = 19;

} // namespace
} // namespace moneylinkware

using namespace moneylinkware;

TfrmQueryMoneyLinkWare::TfrmQueryMoneyLinkWare(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    setObjectName(QStringLiteral("frmQueryMoneyLinkWare"));
    QueryOptions = qoAskCondition;
    FilterDataSet = &QueryDataSet;
    // The underscores hold the place of the dates until AskQueryCondition writes the chosen period
    // into both labels.
    lblStartDate = new QLabel(QStringLiteral("开始日期 _______"), pnlTitle);
    lblEndDate = new QLabel(QStringLiteral("结束日期 _______"), pnlTitle);
    cbxTabMode = new QComboBox(pnlTitle);
    // LoadData uses the index of the chosen item to pick the side, so the order of these texts
    // must match its sides array.
    cbxTabMode->addItems({QStringLiteral("全部单据"), QStringLiteral("采购类单据"), QStringLiteral("销售类单据")});
    cbShowMode = new QComboBox(pnlTitle);
    // The index itself goes to the server as the show mode, so reordering these texts would change
    // what is asked for.
    cbShowMode->addItems({QStringLiteral("显示结算商品"), QStringLiteral("显示未结商品"), QStringLiteral("显示全部商品")});
    // If the title panel has no box layout the cast gives null: the labels and combo boxes made
    // above still exist as children of the panel, but are not put into a row.
    if (auto* row = qobject_cast<QBoxLayout*>(pnlTitle->layout()))
        for (QWidget* w : std::initializer_list<QWidget*>{lblStartDate, lblEndDate, new QLabel(QStringLiteral("单据类型"), pnlTitle), cbxTabMode,
                                                          new QLabel(QStringLiteral("显示模式"), pnlTitle), cbShowMode})
            row->addWidget(w);
    // activated is sent for a choice made by the user, not when code sets the index, so filling
    // the boxes above asks for no refresh.
    for (QComboBox* combo : {cbxTabMode, cbShowMode})
        connect(combo, qOverload<int>(&QComboBox::activated), this, [this] { PostRefresh(); });
    connect(cbxCompany, qOverload<int>(&QComboBox::activated), this, [this] { PostRefresh(); });
    QAction* query = ToolItem(QStringLiteral("tbQuery"));
    query->setText(QStringLiteral("查询"));
    query->setVisible(true);
    connect(query, &QAction::triggered, this, [this] {
        if (AskQueryCondition())
            PostRefresh();
    });
    QAction* open = ToolItem(QStringLiteral("tbOpen"));
    open->setText(QStringLiteral("查看单据"));
    open->setVisible(true);
    connect(open, &QAction::triggered, this, [this] { tbOpenClick(); });
    QAction* detail = ToolItem(QStringLiteral("tbDetail"));
    detail->setText(QStringLiteral("开票明细"));
    detail->setVisible(true);
    connect(detail, &QAction::triggered, this, [this] { tbDetailClick(); });
    for (const char* name : {"tbRefresh", "tbExit"})
        ToolItem(QLatin1String(name))->setVisible(true);
    MainGrid->OnDblClick = [this](QObject*) { tbDetailClick(); };
}

void TfrmQueryMoneyLinkWare::DefineColumns()
{
    const bool invoicing = Kind == QLatin1Char('I');
    QueryTitle = invoicing ? QStringLiteral("按商品开票状况查询") : QStringLiteral("按商品结算查询");
    int n = 1;
    for (const WareCol& c : kWareCols) {
        ClearColumnDef(n);
        TQueryColumn& col = Columns[size_t(n)];
        // A null invoiceCaption means that the wording suits both kinds. For kind 'I' column 15
        // reads 未开票数量 instead of 未结数量, while column 12 stays 数量.
        col.ColCaption = QString::fromUtf8(invoicing && c.invoiceCaption ? c.invoiceCaption : c.caption);
        col.ColField = QLatin1String(c.field);
        col.ColDataType = c.type;
        if (c.type == dpCurrency)
            col.ColControlType = ctCurrency;
        ++n;
    }
    // The 22 columns take the numbers 1 to 22, so n ends at 23, one past the last.
    DefColCount = n;
    LinkColCount = 22;
    for (QString& f : LinkField)
        f.clear();
    // Link columns are numbered apart from the visible ones: link column 19 holds BillID, while
    // grid column 19 is 已结成本金额. LinkColCount is 22 so that index 21 is still within the range.
    LinkField[19] = QStringLiteral("BillID");
    LinkField[20] = QStringLiteral("BillType");
    LinkField[21] = QStringLiteral("WareID");
    TfrmBaseQueryForm::DefineColumns();
}

bool TfrmQueryMoneyLinkWare::AskQueryCondition()
{
    // Copies go to the dialog, so a cancelled question leaves the dates and the labels as they
    // were.
    QString from = DateFrom, to = DateTo;
    if (!SelectDateRange(QStringLiteral("请选择查询日期范围"), from, to, false))
        return false;
    // The period is kept twice: LoadData sends DateFrom and DateTo, and StartDateText and
    // EndDateText get the same values. A text such as "2024-03-05 00:00:00" would be cut to
    // "2024-03-05".
    DateFrom = StartDateText = from.left(10);
    DateTo = EndDateText = to.left(10);
    lblStartDate->setText(QStringLiteral("开始日期 ") + DateFrom);
    lblEndDate->setText(QStringLiteral("结束日期 ") + DateTo);
    return true;
}

bool TfrmQueryMoneyLinkWare::LoadData()
{
    TfrmBaseQueryForm::LoadData();
    static const char* const sides[] = {"%", "Buy", "Sell"};
    // An index of -1, meaning no choice, is raised to 0 and so selects "%"; 1 gives "Buy" and 2
    // gives "Sell". The bound also keeps the index within the three entries.
    const QString side = QLatin1String(sides[qBound(0, cbxTabMode->currentIndex(), 2)]);
    try {
        QueryDataSet.Close();
        QueryDataSet.Params.Clear();
        PullPrepared(QueryDataSet, QStringLiteral("QueryProvider"), [&] {
            return ResultCode(CallServer(kSrvLoadOpenGoods, {GetUserID(), GetSelectedCompanyID(), side, 0, QString(), 0, 0, DateFrom, DateTo,
                                                             qMax(0, cbShowMode->currentIndex()), QString(Kind), 0}));
        });
    } catch (const std::exception&) {
        // The window shows what it has; the server's answer is not a condition of the fill.
    }
    // The result is true even after a caught exception, so RefreshMessage goes on to fill the
    // grid.
    return true;
}

void TfrmQueryMoneyLinkWare::AfterFillGrid()
{
    TfrmBaseQueryForm::AfterFillGrid();
    if (CheckRight(kCostRight, 1, false))
        return;
    // The loop runs over the column numbers 19 to 22. GetColByColIndex turns such a number into a
    // position in the grid, and a negative position is skipped.
    for (int c = kFirstCostCol; c <= kFirstCostCol + 3; ++c) {
        const int pos = MainGrid->GetColByColIndex(c);
        if (pos >= 0)
            ycb::MaskGridColumn(*MainGrid, pos, 1);
    }
}

void TfrmQueryMoneyLinkWare::RefreshMessage()
{
    if (LoadData())
        FillGrid();
}

void TfrmQueryMoneyLinkWare::tbOpenClick()
{
    TStringExGrid* link = MainGrid->LinkGrid();
    const int row = MainGrid->Row();
    if (!link || link->Cells(19, row).trimmed().isEmpty())
        return;
    // The type comes from link column 20 and the ID from 19; the call takes the type first.
    ycb::bills::OpenBillByType(this, ParseInt(link->Cells(20, row)), ParseInt(link->Cells(19, row)), QLatin1Char('I'), QLatin1Char('D'), 0, {});
}

void TfrmQueryMoneyLinkWare::tbDetailClick()
{
    TStringExGrid* link = MainGrid->LinkGrid();
    const int row = MainGrid->Row();
    if (!link || link->Cells(19, row).trimmed().isEmpty())
        return;
    // The details open by goods line and with this window's own Kind, so a settlement list leads
    // to settlement links and an invoicing list to invoicing links. With an ID above 0 the details
    // ask for no period.
    ShowInvoiceDetail(0, Kind, QLatin1Char('W'), QString(), ParseInt(link->Cells(19, row)), ParseInt(link->Cells(20, row)));
}

int ShowSettleByWare(int rightNo, const QString& focusID, const QString& kind)
{
    QPointer<TfrmQueryMoneyLinkWare> w = new TfrmQueryMoneyLinkWare;
    // Spaces and case do not matter: " i " gives 'I'. Other texts, the empty one included, give
    // 'M'.
    w->Kind = kind.trimmed().toUpper() == QLatin1String("I") ? QLatin1Char('I') : QLatin1Char('M');
    w->ShowQuery(rightNo, focusID, QStringLiteral("SelfID"), QStringLiteral("00000"));
    // ShowQuery may have destroyed the window, which makes w null, or left it hidden. A hidden one
    // is closed and deleted here, so that no unseen window remains.
    if (w && !w->isVisible()) {
        w->close();
        w->deleteLater();
    }
    return 1;
}
