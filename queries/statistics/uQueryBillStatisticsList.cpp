/*
 * Shows goods statistics for one bill type over a period, with filters for partner, employee,
 * department and warehouse. BillType drives the whole window: its type definition decides the
 * title, the columns, the filter page and whether a ledger can be opened. ShowBillStatistics sets
 * it and starts ShowQuery. AskQueryCondition gathers the filters and dates, LoadData sends them to
 * the server, and AfterFillRow computes the cells that depend on other cells of the row. The link
 * grid carries ids and child counts that the click handlers read.
 */
#include "queries/statistics/uQueryBillStatisticsList.h"

#include "controls/grid/StringExGrid.h"
#include "forms/DateRangeDialog.h"
#include "core/login/AppInfo.h"
#include "core/login/LoginContext.h"
#include "core/login/Rights.h"
#include "core/login/SysParams.h"
#include "core/lookup/RecordLookups.h"
#include "core/util/NumberUtils.h"
#include "queries/ledgers/uQueryDetailAccountBook.h"
#include "queries/statistics/BillStatKinds.h"
#include "queries/statistics/StatisticsCommon.h"
#include "queries/stock/StockReportCommon.h"
#include "queries/stock/uFilterSelectType.h"
#include "queries/stock/uQuerySingleWareAnaly.h"

#include <QtCore/QPointer>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>

namespace {

constexpr int kSrvWareTradeStat = 1109;
constexpr int kBillStatCostRight = 529;

bool billStatAmong(std::initializer_list<int> list, int v) { return std::find(list.begin(), list.end(), v) != list.end(); }

} // namespace

TfrmQueryBillStatisticsList::TfrmQueryBillStatisticsList(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    setObjectName(QStringLiteral("frmQueryBillStatisticsList"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("单据统计表"));
    UseToolItems(*this, {{"tbQuery", "统计条件", [this] { tbQueryClick(); }},
                         {"tbDetail", "明细账", [this] { tbDetailClick(); }},
                         {"tbAnalyse", "分析", [this] { tbAnalyseClick(); }},
                         {"tbList", "列表", [this] { tbListClick(); }},
                         {"tbRefresh", nullptr, {}},
                         {"tbExit", "退出", [this] { close(); }}});
    auto* title = qobject_cast<QHBoxLayout*>(pnlTitle->layout());
    Label1 = new QLabel(QStringLiteral("过滤"), pnlTitle);
    cbxFilter = new QComboBox(pnlTitle);
    cbxFilter->setObjectName(QStringLiteral("cbxFilter"));
    cbxFilter->addItems({QStringLiteral("全部显示"), QStringLiteral("数量为0"), QStringLiteral("数量不为0")});
    if (title) {
        title->insertWidget(1, Label1);
        title->insertWidget(2, cbxFilter);
    }
    AddStatLabelPair(*this, Label_dw, lab_dw, "Label_dw", "lab_dw", "单位", "所有单位");
    AddStatLabelPair(*this, Label_zy, lab_zy, "Label_zy", "lab_zy", "职员", "所有职员");
    AddStatLabelPair(*this, Label_ck, lab_ck, "Label_ck", "lab_ck", "仓库", "所有仓库");
    AddStatLabelPair(*this, Label_bm, lab_bm, "Label_bm", "lab_bm", "部门", "所有部门");
    AddStatLabelPair(*this, Label_rkck, lab_rkck, "Label_rkck", "lab_rkck", "入库仓库", "所有仓库");
    // activated reports a choice by the user, so the index changes in DefineColumns do not fill
    // the grid.
    connect(cbxFilter, &QComboBox::activated, this, [this] { FillGrid(); });
    MainGrid->OnDblClick = [this](QObject*) { MainGridDblClick(); };
    // Filled before the connect below, so that loading the companies does not post a refresh.
    LoadCompanySelector(QString());
    connect(cbxCompany, &QComboBox::currentIndexChanged, this, [this] { PostRefresh(); });
}

// Looked up from BillType at every call. The result is null for an unknown type, so callers test
// it.
const TBillStatType* TfrmQueryBillStatisticsList::TypeDef() const { return FindBillStatType(BillType); }

// Sets up everything that depends on the bill type before the base class defines its columns. The
// visible columns come from the type's layout, the system option, the cost right and the grid
// mode. The link columns are chosen here by number, and other methods read them by the same
// numbers.
void TfrmQueryBillStatisticsList::DefineColumns()
{
    QueryOptions |= qoReloadOnClassMove | qoClassTree | qoUnitConvert | qoClassLike;
    LoadClassTree(QStringLiteral("00000"), QLatin1Char('P'), QString());
    ColorSizeEnabled = true;
    cbxFilter->setCurrentIndex(0);
    const TBillStatType* t = TypeDef();
    if (!t)
        return;
    QueryTitle = BillStatTitle(*t, AppInfo().IndustryCode, StatPositionWord());
    // Replaces the neutral index 0 set above with the filter this type starts with.
    cbxFilter->setCurrentIndex(t->startFilter);
    DefColCount = DefineBillStatColumns(*t, SysOption(24), CheckRight(kBillStatCostRight, 1, false), CSGridMode, Columns.data());
    // Covers link columns 0 to 21. The highest numbers in use are 20 and 21, set below for layouts
    // other than Order.
    LinkColCount = 22;
    // Pairs of link column and field name. Column 1 is read by tbAnalyseClick and column 19 by
    // MainGridDblClick, so a new number here needs a change there.
    const char* const links[][2] = {{"0", "RecNo"},      {"1", "SelfID"},     {"2", "IndexID"},    {"9", "UnitName0"},
                                    {"10", "UnitRate0"}, {"11", "UnitName1"}, {"12", "UnitRate1"}, {"13", "UnitName2"},
                                    {"14", "UnitRate2"}, {"15", "UnitName3"}, {"16", "UnitRate3"}, {"19", "NodeSum"}};
    // Cleared first, so columns without an entry, such as 20 and 21 in the Order layout, keep no
    // field from an earlier definition.
    for (QString& f : LinkField)
        f.clear();
    for (const auto& l : links)
        LinkField[size_t(QByteArray(l[0]).toInt())] = QLatin1String(l[1]);
    if (t->layout != TBillStatLayout::Order) {
        LinkField[20] = QStringLiteral("Price");
        LinkField[21] = QStringLiteral("TaxPrice");
    }
    WareColAnchor = DefColCount;
    TfrmBaseQueryForm::DefineColumns();
    // The quantity and amount columns sit at other positions in the Order layout: 9 and 15 instead
    // of 8 and 11. These numbers must follow the column definitions.
    if (t->layout == TBillStatLayout::Order) {
        CSQtyCol = 9;
        CSAmountCol = 15;
    } else {
        CSQtyCol = 8;
        CSAmountCol = 11;
        CSTaxAmountCol = 14;
    }
    ToolItem(QStringLiteral("tbDetail"))->setVisible(t->ledger != 0);
}

// Asks for the filters and then for the period. Refusing either closes the window and returns
// false, and since the window deletes itself on close, a caller must check that it still exists.
// On success the title and the filter labels show the new conditions.
bool TfrmQueryBillStatisticsList::AskQueryCondition()
{
    const TBillStatType* t = TypeDef();
    if (!t)
        return false;
    // The type's own partner kind counts only when it has a ledger. Otherwise partners are picked
    // with kind 'B'.
    PartnerKind = t->ledger ? QLatin1Char(t->partnerKind) : QLatin1Char('B');
    FilterPage = t->page;
    ToolItem(QStringLiteral("tbDetail"))->setVisible(t->ledger != 0);
    if (!SelectQueryFilter(QLatin1Char('P'), PartnerKind, WareID, ClientID, EmployeeID, DepartmentID, StockID, StockID2, FilterPage)) {
        close();
        return false;
    }
    if (!SelectDateRange(QStringLiteral("请输入统计时间段"), StartDateText, EndDateText, true)) {
        close();
        return false;
    }
    WareID = QStringLiteral("00000");
    setWindowTitle(QueryTitle + QStringLiteral("【日期:") + StartDateText + QStringLiteral("至") + EndDateText + QStringLiteral("】"));
    const auto hideFirst = [this] {
        for (QLabel* l : {lab_zy, Label_zy, lab_bm, Label_bm, lab_ck, Label_ck, lab_dw, Label_dw})
            l->setVisible(false);
    };
    // When the names cannot be read, the labels are hidden so that they do not show old
    // conditions.
    if (!ShowFilterNames(QLatin1Char('S')))
        hideFirst();
    // These types have two warehouses, so the second label pair is shown and filled from StockID2.
    if (billStatAmong({136, 137, 143, 222, 223}, BillType)) {
        lab_rkck->setVisible(true);
        Label_rkck->setVisible(true);
        // This second call also shows and rewrites the partner, employee and department labels,
        // with the same conditions.
        if (!ShowFilterNames(QLatin1Char('D'))) {
            lab_rkck->setVisible(false);
            Label_rkck->setVisible(false);
        }
    }
    return true;
}

// Fills the filter labels. 'S' writes the first warehouse from StockID, and another value writes
// the second from StockID2. It returns false when a name lookup throws, and leaves it to the
// caller to hide the labels.
bool TfrmQueryBillStatisticsList::ShowFilterNames(QChar which)
{
    for (QLabel* l : {lab_zy, Label_zy, lab_bm, Label_bm, lab_ck, Label_ck, lab_dw, Label_dw})
        l->setVisible(true);
    // GetFilterNames puts names in place of the ids it is given, so it works on copies. The fields
    // must keep the ids for LoadData.
    QString account = QStringLiteral("00000"), goods, partner = ClientID, employee = EmployeeID, department = DepartmentID;
    const QString stockId = which == QLatin1Char('S') ? StockID : StockID2;
    QString stock = stockId;
    try {
        ycb::GetFilterNames(account, goods, partner, employee, department, stock, QLatin1Char('N'));
        // Type 143 takes the name from a different lookup, which is skipped for a blank id.
        if (BillType == 143)
            stock = stockId.trimmed().isEmpty() ? QString() : ycb::GetLongNameByID(QStringLiteral("AAAAADI"), stockId);
    } catch (const std::exception&) {
        return false;
    }
    // A blank id means no restriction, so an empty ClientID shows "所有单位" whatever the lookup
    // returned.
    const auto orAll = [](const QString& id, const QString& name, const QString& all) { return id.trimmed().isEmpty() ? all : name; };
    lab_dw->setText(orAll(ClientID, partner, QStringLiteral("所有单位")));
    lab_zy->setText(orAll(EmployeeID, employee, QStringLiteral("所有职员")));
    lab_bm->setText(orAll(DepartmentID, department, QStringLiteral("所有部门")));
    const QString word = StatPositionWord();
    if (which == QLatin1Char('S')) {
        if (billStatAmong({136, 137, 222, 223}, BillType)) {
            Label_ck->setText(QStringLiteral("出库仓库"));
            lab_ck->setText(orAll(stockId, stock, QStringLiteral("所有仓库")));
        } else if (BillType == 143) {
            Label_ck->setText(QStringLiteral("出货") + word);
            lab_ck->setText(orAll(stockId, stock, QStringLiteral("所有") + word));
        } else {
            lab_ck->setText(orAll(stockId, stock, QStringLiteral("所有仓库")));
        }
    } else if (BillType == 143) {
        Label_rkck->setText(QStringLiteral("收货") + word);
        lab_rkck->setText(orAll(stockId, stock, QStringLiteral("所有") + word));
    } else {
        lab_rkck->setText(orAll(stockId, stock, QStringLiteral("所有仓库")));
    }
    return true;
}

bool TfrmQueryBillStatisticsList::LoadData()
{
    if (!TfrmBaseQueryForm::LoadData())
        return false;
    TStockWaitCursor wait;
    // The server reads these by position: the bill type is at index 4, the class and filters at 14
    // to 19 and the dates at 22 and 23.
    const QVariantList args{GetUserID(), GetSelectedCompanyID(), CSGridMode, QStringLiteral("A"), BillType, 0, 0, 0, 0, 0, 0, 0, 0,
                            ycb::SystemAccountID(QStringLiteral("ACCOUNT_STOCK_GOODS_ID")), CurClassID, ClientID, EmployeeID, DepartmentID,
                            StockID, StockID2, QStringLiteral("00000"), QString(), StartDateText, EndDateText, -1, ClassMode ? 0 : 1, 0};
    return PullStatRows(kSrvWareTradeStat, args, QueryDataSet);
}

void TfrmQueryBillStatisticsList::ApplyGridFilter()
{
    // BaseFilter has to be set before the base class applies it. The meaning of an index can
    // depend on the bill type, so both are passed.
    BaseFilter = BillStatQuantityFilter(BillType, cbxFilter->currentIndex());
    TfrmBaseQueryForm::ApplyGridFilter();
}

bool TfrmQueryBillStatisticsList::CanOpenRow() { return StatPositionOnRow(*this); }

// Computes column 13 from other cells of the same row, for the bill types that need it. Other
// types leave the row as it was filled.
void TfrmQueryBillStatisticsList::AfterFillRow(int row, const QString&, double)
{
    // With CSGridMode above 1, CSColCount extra columns push these to the right: with 5 of them,
    // column 13 is found at 18.
    const int n = CSGridMode > 1 ? CSColCount : 0;
    // For type 138 column 13 is column 12 minus column 11, so 120 and 100 give 20. The count check
    // makes sure column 13 is defined.
    if (BillType == 138 && DefColCount > 13) {
        const double d = ParseFloat(MainGrid->GetGridCell(12 + n, row)) - ParseFloat(MainGrid->GetGridCell(11 + n, row));
        MainGrid->SetGridCell(13 + n, row, RoundByKindText(dkAmount, d));
        return;
    }
    if (!billStatAmong({112, 113, 115, 116, 119, 120, 121, 122, 150, 224, 225, 226, 227}, BillType))
        return;
    const double q = ParseFloat(MainGrid->GetGridCell(8 + n, row));
    const QString total = MainGrid->GetGridCell(14 + n, row);
    // Total divided by quantity gives the unit price: 226 for 2 pieces gives 113. For quantity 0
    // the total is copied unchanged, which avoids dividing by zero.
    MainGrid->SetGridCell(13 + n, row, q != 0 ? RoundByKindText(dkPrice, ParseFloat(total) / q) : total);
}

void TfrmQueryBillStatisticsList::MainGridDblClick()
{
    TStringExGrid* link = MainGrid->LinkGrid();
    // Link column 19 holds NodeSum. A nonzero value opens the row's next level, otherwise the
    // double click shows the ledger.
    if (link && ParseInt(link->Cells(19, MainGrid->Row())) != 0)
        OpenRow();
    else
        tbDetailClick();
}

void TfrmQueryBillStatisticsList::tbDetailClick()
{
    const TBillStatType* t = TypeDef();
    // A double click gets here even when the ledger button is hidden, so the type must be checked
    // again.
    if (!t || !t->ledger)
        return;
    const QString self = StatRowSelfID(*this);
    if (self.isEmpty())
        return;
    // The ledger opens with the conditions of this window, narrowed to the goods of the current
    // row.
    TLedgerRequest req;
    req.RightNo = RightNo;
    req.Kind = QLatin1Char(t->ledger);
    req.Value = BillType;
    req.AccountID = ycb::SystemAccountID(QStringLiteral("ACCOUNT_SELL_INCOME_ID"));
    req.GoodsID = self;
    req.PartnerID = ClientID;
    req.EmployeeID = EmployeeID;
    req.StockID = StockID;
    req.DepartmentID = DepartmentID;
    req.PositionID = QStringLiteral("00000");
    req.CompanyID = GetSelectedCompanyID();
    ShowDetailAccountBook(req);
}

void TfrmQueryBillStatisticsList::tbAnalyseClick()
{
    TStringExGrid* link = MainGrid->LinkGrid();
    // Link column 1 is the SelfID field. It is blank on a row without data, and nothing opens
    // then.
    const QString id = link ? link->Cells(1, MainGrid->Row()).trimmed() : QString();
    if (!id.isEmpty())
        ShowSingleWareAnalyse(439, id, GetSelectedCompanyID());
}

void TfrmQueryBillStatisticsList::tbQueryClick()
{
    // AskQueryCondition closes the window on refusal, which can delete this object. The guard is
    // checked before a member is used again.
    QPointer<TfrmQueryBillStatisticsList> self(this);
    if (!AskQueryCondition() || !self)
        return;
    if (LoadData())
        FillGrid();
}

TfrmQueryBillStatisticsList* ShowBillStatistics(int rightNo, int billType, const QString& focusId)
{
    // Checked before the window is built, so an unknown type creates nothing.
    if (!FindBillStatType(billType))
        return nullptr;
    QPointer<TfrmQueryBillStatisticsList> w = new TfrmQueryBillStatisticsList;
    // Must come before ShowQuery, because the columns, the conditions and the load all depend on
    // it.
    w->BillType = billType;
    w->ShowQuery(rightNo, focusId, QString(), QStringLiteral("00000"));
    // A refused condition or a failed first load leaves nothing to show.
    if (w && !w->isVisible()) {
        w->close();
        return nullptr;
    }
    return w;
}
