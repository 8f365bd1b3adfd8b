/*
 * Builds and runs one ranking window whose columns, captions, buttons and filters depend on the
 * one-letter Basis. ShowSaleRanking sets Basis first, then SetupQueryGrid derives the column
 * indexes from it, AskConditions collects filters and period, LoadData pulls the rows from the
 * server into QueryDataSet, and ShowQueryData writes them to MainGrid with totals and shares.
 * MainGrid's link grid carries the record number and IDs of the same row, which the detail and
 * edit actions read back. Drilling down, going up and picking a tree node work alike: they change
 * the ID behind OwnID() and then load and draw again.
 */
#include "queries/statistics/uQuerySalsOrderList.h"

#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/DateRangeDialog.h"
#include "forms/MessageForm.h"
#include "forms/gridutil/GridFunctions.h"
#include "core/login/LoginContext.h"
#include "core/login/Rights.h"
#include "core/lookup/RecordLookups.h"
#include "core/util/TextUtils.h"
#include "core/server/Calls.h"
#include "core/util/NumberUtils.h"
#include "masterdata/RecordEdit.h"
#include "queries/ledgers/uQueryDetailAccountBook.h"
#include "queries/stock/uSelectAccountType.h"
#include "queries/statistics/StatisticsCommon.h"
#include "queries/statistics/uEditInputComboBox.h"
#include "queries/statistics/uQueryProvideClientSell.h"
#include "queries/stock/StockReportCommon.h"
#include "queries/stock/uFilterSelectType.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QTreeWidget>

#include <cmath>

namespace salerank {
namespace {

constexpr int kSrvSaleRanking = 1097;
// Amounts closer to 0 than this count as zero, so floating-point remainders of sums that cancel
// out do not turn into odd percentages.
constexpr double kShareTolerance = 0.00001;

// cols has to equal 1 row-number column + descriptive + the eight shared data columns + further.
// For 'E' that is 1 + 5 + 8 + 2 = 16. Adding a caption means raising cols as well.
struct RankLayout {
    char basis;
    const char* caption;
    int cols;
    std::vector<const char*> descriptive; // columns 1 on
    std::vector<const char*> further;     // after the eight data columns
};

// Shared captions of the partner bases, in the order in which the default case of ShowQueryData
// lists the fields. partnerDesc replaces the first two with customer or supplier wording.
const char* const kPartnerDesc[] = {"编号", "名称", "联系电话", "单位邮编", "联系人", "单位税号", "银行及账号"};

std::vector<const char*> partnerDesc(bool supplier)
{
    static const char* const customer[] = {"客户编号", "客户名称"};
    static const char* const supply[] = {"供应商编号", "供应商名称"};
    std::vector<const char*> out{supplier ? supply[0] : customer[0], supplier ? supply[1] : customer[1]};
    // Starts at 2 because the number and name captions have already been chosen above.
    for (int i = 2; i < 7; ++i)
        out.push_back(kPartnerDesc[i]);
    return out;
}

// The default branch serves 'S', the last basis ShowSaleRanking lets through. The caption order
// here must match the order of the desc lists in ShowQueryData, as cells are filled by position.
RankLayout rankLayout(char basis)
{
    switch (basis) {
    case 'P': return {basis, "商品销售排行榜", 17, {"商品编号", "商品名称", "商品规格", "商品型号", "商品产地", "商品单位", "辅助单位", "单位关系"}, {}};
    case 'B': return {basis, "客户销售排行榜", 17, partnerDesc(false), {"销售数据|抽成额"}};
    case 'E': return {basis, "职员销售排行榜", 16, {"职员编号", "职员全名", "电话", "地址", "备注"}, {"利润额提成", "销售额提成"}};
    case 'K': return {basis, "仓库销售排行榜", 12, {"仓库编号", "仓库全名", "备注"}, {}};
    case 'C':
        return {basis, "会员卡销售排行榜", 20,
                {"会员卡号", "卡类型", "发卡日期", "有效止期", "卡状态", "持有者", "会员电话", "会员地址", "证件号码", "往来单位全名", "单据类型"}, {}};
    case 'G': return {basis, "供应商销售排行榜", 16, partnerDesc(true), {}};
    case 'T': return {basis, "联销供应商销售结款统计表", 20, partnerDesc(true), {"累计扣款金额", "累计应付金额", "累计已付金额", "已销未付"}};
    default: return {basis, "受托供应商销售结款统计表", 20, partnerDesc(true), {"优惠金额", "累计应付金额", "累计已付金额", "已销未付"}};
    }
}

// The order is binding: SetupQueryGrid assigns ColQty to ColProfitShare as fixed offsets 0 to 7
// from the first of these captions.
const char* const kRankData[] = {"销售数据|销售数量", "销售数据|销售金额", "销售数据|价税合计", "销售数据|成本金额",
                                 "销售数据|税额",     "销售数据|销售比重%", "销售数据|利润额",   "销售数据|利润比重%"};

QString u8(const char* s) { return QString::fromUtf8(s); }

} // namespace
} // namespace salerank

QString SaleRankingShare(double amount, double total)
{
    // The amount is tested before the total, so a zero amount gives "0.00%" even when the total is
    // 0 too. The total is compared exactly and guards the division below. An amount of 25 in a
    // total of 200 gives "12.50%".
    if (std::fabs(amount) < salerank::kShareTolerance)
        return QStringLiteral("0.00%");
    if (total == 0)
        return RoundByKindText(dkAmount, amount);
    return QString::number(amount / total * 100.0, 'f', 2) + QLatin1Char('%');
}

// Creates the controls of every basis at once, since Basis is assigned only after construction.
// What depends on the basis stays hidden here until SetupQueryGrid or AskConditions shows it.
TfrmQuerySalsOrderList::TfrmQuerySalsOrderList(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    setObjectName(QStringLiteral("frmQuerySalsOrderList"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("销售排行榜"));
    QueryOptions = 0;
    UseToolItems(*this, {{"tbDetail", "明细账", [this] { DetailOfRow(); }},
                         {"tbList", "列表", [this] { tbListToggle(); }},
                         {"tbQuery", "查询条件", [this] { tbQueryClick(); }},
                         {"tbRefresh", nullptr, {}},
                         {"tbExit", "退出", [this] { close(); }}});
    for (const char* n : {"tbDetail", "tbPicture", "tbPrice", "tbEdit"})
        ToolItem(QLatin1String(n))->setVisible(false);
    // Adds a hidden action in front of the exit button. The object name matters, because
    // SetupQueryGrid finds the action again with findChild by that name, and the parent `this`
    // makes that search succeed.
    const auto extra = [this](const char* name, const char* caption, std::function<void()> f) {
        auto* a = new QAction(QString::fromUtf8(caption), this);
        a->setObjectName(QLatin1String(name));
        a->setVisible(false);
        TBToolbar1->insertAction(ToolItem(QStringLiteral("tbExit")), a);
        connect(a, &QAction::triggered, this, std::move(f));
        return a;
    };
    extra("tbSellDetail", "销售明细", [this] { tbSellDetailClick(); });
    extra("tbPayDetail", "付款明细", [this] { tbPayDetailClick(); });
    connect(ToolItem(QStringLiteral("tbEdit")), &QAction::triggered, this, [this] { tbEditClick(); });
    connect(ToolItem(QStringLiteral("tbPrice")), &QAction::triggered, this, [this] { tbPriceClick(); });

    auto* title = qobject_cast<QHBoxLayout*>(pnlTitle->layout());
    // Creates a label and box, hands both back through the reference parameters and places them
    // before the last item of the title layout, so successive calls appear from left to right.
    // Without a QHBoxLayout they are created but not placed.
    const auto combo = [&](QLabel*& label, QComboBox*& box, const char* text, const char* name, std::initializer_list<const char*> items) {
        label = new QLabel(QString::fromUtf8(text), pnlTitle);
        box = new QComboBox(pnlTitle);
        box->setObjectName(QLatin1String(name));
        for (const char* i : items)
            box->addItem(QString::fromUtf8(i));
        if (title) {
            title->insertWidget(title->count() - 1, label);
            title->insertWidget(title->count() - 1, box);
        }
    };
    combo(Label_TC, cbxTcPrice, "提成方式：", "cbxTcPrice", {"0.实际售价", "1.预设售价1", "2.预设售价2", "3.预设售价3", "4.零售价", "5.预设售价4", "6.预设售价5"});
    Label_TC->setVisible(false);
    cbxTcPrice->setVisible(false);
    AddStatLabelPair(*this, Label_Dtype, Dtype_Label, "Label_Dtype", "Dtype_Label", "部门：");
    combo(Label2, cbx_gl, "过滤选项：", "cbx_gl", {"显示所有", "显示 <> 0", "显示  >  0", "显示  <  0", "显示  =  0"});
    combo(Label1, cbx_hs, "是否含税：", "cbx_hs", {"所有销售", "含税销售", "不含税销售"});
    AddStatLabelPair(*this, Label_Client, ClientInfo_Label, "Label_Client", "ClientInfo_Label", "单位：");
    AddStatLabelPair(*this, Label_Etype, Etype_Label, "Label_Etype", "Etype_Label", "职员：");
    AddStatLabelPair(*this, Label_Ktype, Ktype_Label, "Label_Ktype", "Ktype_Label", "仓库：");
    AddStatLabelPair(*this, Label_Ware, WareInfo_Label, "Label_Ware", "WareInfo_Label", "商品：");
    for (QLabel* l : {Label_Dtype, Dtype_Label, Label_Client, ClientInfo_Label, Label_Etype, Etype_Label, Label_Ktype, Ktype_Label,
                      Label_Ware, WareInfo_Label})
        l->setVisible(true);
    // The activated signal comes from a user's choice and not from setCurrentIndex, so
    // AskConditions can reset the three boxes without starting a load.
    connect(cbx_hs, &QComboBox::activated, this, [this](int i) {
        TaxMode = i;
        if (LoadData())
            ShowQueryData();
    });
    connect(cbxTcPrice, &QComboBox::activated, this, [this] {
        if (LoadData())
            ShowQueryData();
    });
    // Unlike the two boxes above, this one filters rows already fetched: it sets BaseFilter and
    // redraws without calling the server. Index 0 gives an empty filter, index 2 gives
    // "Quantity>0". The totals and shares are then computed again from the rows drawn.
    connect(cbx_gl, &QComboBox::activated, this, [this](int i) {
        QtyOption = i;
        static const char* const filters[] = {"", "Quantity<>0", "Quantity>0", "Quantity<0", "Quantity=0"};
        if (i >= 0 && i < 5)
            BaseFilter = QLatin1String(filters[i]);
        ShowQueryData();
    });
    // Member cards ('C') form no class levels and have no ledger here, so opening a row does
    // nothing for them.
    MainGrid->OnDblClick = [this](QObject*) {
        if (Basis != QLatin1Char('C'))
            OpenRankRow();
    };
    MainGrid->OnKeyDown = [this](QObject*, int& key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (Basis != QLatin1Char('C'))
                OpenRankRow();
            // Clearing the key marks it as handled, so the grid does not act on it as well.
            key = 0;
        } else if (key == Qt::Key_Escape) {
            GoUp();
            key = 0;
        } else {
            MainGridKeyDown(key);
        }
    };
    MainGrid->OnMouseDown = [this](QObject*, Qt::MouseButton b, Qt::KeyboardModifiers, int x, int y) {
        // Row 0 holds the headings, so a right click there does not leave the level.
        if (b == Qt::RightButton && MainGrid->MouseCoord(x, y).y() >= 1)
            GoUp();
    };
    // All receivers of the timer are dropped first, so one tick runs TreeTimerFired alone. That
    // method calls the inherited TimerTreeTimer itself, which would otherwise run twice if it was
    // connected.
    disconnect(TimerTree, &QTimer::timeout, nullptr, nullptr);
    connect(TimerTree, &QTimer::timeout, this, &TfrmQuerySalsOrderList::TreeTimerFired);
    LoadCompanySelector(QString());
    // Connected after LoadCompanySelector because currentIndexChanged also fires on changes made
    // by code, and filling the box must not post a refresh.
    connect(cbxCompany, &QComboBox::currentIndexChanged, this, [this] { PostRefresh(); });
}

// Returns a reference, so callers move to another level by assigning to it, and the next LoadData
// sends the new value. The bases 'B', 'G', 'C', 'T' and 'S' share ClientID.
QString& TfrmQuerySalsOrderList::OwnID()
{
    switch (Basis.toLatin1()) {
    case 'P': return WareID;
    case 'E': return EmployeeID;
    case 'K': return StockID;
    default: return ClientID;
    }
}

// Needs the final Basis: it hides and shows controls for the current one but does not undo the
// choices of an earlier one. It also puts the caption into lblCaption, from which AskConditions
// builds the window title.
void TfrmQuerySalsOrderList::SetupQueryGrid()
{
    TfrmBaseQueryForm::SetupQueryGrid();
    const char b = char(Basis.toLatin1());
    const salerank::RankLayout l = salerank::rankLayout(b);
    QStringList names, captions{QStringLiteral("行号")};
    for (const char* d : l.descriptive)
        captions << salerank::u8(d);
    // The row number is column 0, so this is 1 + the number of descriptive captions. For 'K' with
    // three of them the data starts at column 4 and ColProfitShare becomes 11.
    const int first = captions.size();
    for (const char* d : salerank::kRankData)
        captions << salerank::u8(d);
    for (const char* d : l.further)
        captions << salerank::u8(d);
    for (int i = 0; i < captions.size(); ++i)
        names << QStringLiteral("C%1").arg(i);
    ColQty = first;
    ColSum = first + 1;
    ColTaxSum = first + 2;
    ColCost = first + 3;
    ColTax = first + 4;
    ColSaleShare = first + 5;
    ColProfit = first + 6;
    ColProfitShare = first + 7;
    // Columns after the shared eight. An index of 0 means the basis has no such column, which is
    // unambiguous because column 0 is always the row number. For 'T' next is 16, giving ColDeduct
    // 16, ColPayable 17, ColPaid 18 and ColUnpaid 19.
    const int next = first + 8;
    ColLevy = b == 'B' ? next : 0;
    ColProfitBounty = b == 'E' ? next : 0;
    ColSaleBounty = b == 'E' ? next + 1 : 0;
    ColDeduct = b == 'T' ? next : 0;
    ColDiscount = b == 'S' ? next : 0;
    ColPayable = b == 'T' || b == 'S' ? next + 1 : 0;
    ColPaid = ColPayable ? next + 2 : 0;
    ColUnpaid = ColPayable ? next + 3 : 0;
    MainGrid->SetupGridCols(l.cols, names, captions, {}, {}, {}, {}, {});
    if (MainGrid->HeaderHeight() < 36)
        MainGrid->SetHeaderHeight(36);
    MainGrid->GridCol(ColQty)->SetDataTypePro(dpQuantity);
    // ColLevy is 0 outside 'B', and the test keeps the row-number column from being formatted as
    // currency.
    for (int c : {ColSum, ColTaxSum, ColCost, ColProfit, ColLevy})
        if (c > 0)
            MainGrid->GridCol(c)->SetControlType(ctCurrency);
    MainGrid->GridCol(ColTax)->SetDataTypePro(dpPrice);
    setWindowTitle(salerank::u8(l.caption));
    lblCaption->setText(salerank::u8(l.caption));
    // The link grid runs parallel to MainGrid, row for row. Its column 1, SelfID, is what the
    // sales detail, partner and limit actions use to identify a row.
    if (TStringExGrid* link = MainGrid->LinkGrid()) {
        link->SetColCount(4);
        const char* const heads[] = {"数据集记录号", "SelfID", "IndexID", "儿子数"};
        for (int i = 0; i < 4; ++i)
            link->SetCells(i, 0, salerank::u8(heads[i]));
    }
    switch (b) {
    case 'P':
        ToolItem(QStringLiteral("tbPicture"))->setVisible(true);
        Label_Ware->setVisible(false);
        WareInfo_Label->setVisible(false);
        break;
    case 'G': Label_Ware->setVisible(false); WareInfo_Label->setVisible(false); break;
    case 'B': Label_Client->setVisible(false); ClientInfo_Label->setVisible(false); break;
    case 'E':
        for (QLabel* x : {Label_Etype, Etype_Label, Label_Dtype, Dtype_Label})
            x->setVisible(false);
        Label_TC->setVisible(true);
        cbxTcPrice->setVisible(true);
        break;
    case 'K':
        Label_Ktype->setVisible(false);
        Ktype_Label->setVisible(false);
        // The inherited edit and price buttons get a new meaning for warehouses: tbEditClick opens
        // the partner tied to the row's warehouse, and tbPriceClick writes receivable limits.
        ToolItem(QStringLiteral("tbEdit"))->setText(QStringLiteral("查看对应门店"));
        ToolItem(QStringLiteral("tbEdit"))->setVisible(true);
        ToolItem(QStringLiteral("tbPrice"))->setText(QStringLiteral("门店应收上限写入"));
        ToolItem(QStringLiteral("tbPrice"))->setVisible(true);
        break;
    case 'T': case 'S':
        // Both actions were created in the constructor under these names, so findChild does not
        // return null here.
        findChild<QAction*>(QStringLiteral("tbSellDetail"))->setVisible(true);
        findChild<QAction*>(QStringLiteral("tbPayDetail"))->setVisible(true);
        break;
    default: break;
    }
}

// Starts from cleared filters each time, then runs the filter dialog and the period dialog. It
// returns false as soon as one of them is not confirmed, and callers must not load in that case.
bool TfrmQuerySalsOrderList::AskConditions()
{
    cbxTcPrice->setCurrentIndex(0);
    cbx_hs->setCurrentIndex(0);
    TaxMode = 0;
    cbx_gl->setCurrentIndex(0);
    QtyOption = 0;
    BaseFilter.clear();
    // "00000" is the root ID and stands for no restriction. The labels below show it as "all".
    for (QString* id : {&WareID, &ClientID, &EmployeeID, &DepartmentID, &StockID})
        *id = QStringLiteral("00000");
    const bool suppliers = Basis == QLatin1Char('G') || Basis == QLatin1Char('T') || Basis == QLatin1Char('S');
    if (!SelectQueryFilter(Basis, QLatin1Char('B'), WareID, ClientID, EmployeeID, DepartmentID, StockID, Stock2ID, suppliers ? 5 : 1))
        return false;
    const bool settle = Basis == QLatin1Char('T') || Basis == QLatin1Char('S');
    if (!SelectDateRange(settle ? QStringLiteral("请选择结款统计时间") : QStringLiteral("请选择排行比较时间"), BeginDate, EndDate, false))
        return false;
    StartDateText = BeginDate;
    EndDateText = EndDate;
    // The locals go in as IDs and are used as display names after the call, so copies are passed
    // and the members keep the IDs that LoadData sends.
    QString account, goods = WareID, partner = ClientID, employee = EmployeeID, department = DepartmentID, stock = StockID;
    ycb::GetFilterNames(account, goods, partner, employee, department, stock, QLatin1Char('N'));
    const auto named = [](const QString& id, const QString& name, const char* all) {
        return id.trimmed().isEmpty() || id.trimmed() == QLatin1String("00000") ? QString::fromUtf8(all) : name;
    };
    WareInfo_Label->setText(named(WareID, goods, "全部商品"));
    ClientInfo_Label->setText(named(ClientID, partner, "全部单位"));
    Etype_Label->setText(named(EmployeeID, employee, "全部职员"));
    Dtype_Label->setText(named(DepartmentID, department, "全部部门"));
    Ktype_Label->setText(named(StockID, stock, "全部仓库"));
    if (settle)
        Label_Client->setText(QStringLiteral("供应商："));
    // Built from lblCaption and not from the current window title, otherwise each new query would
    // append another period to the last one.
    setWindowTitle(lblCaption->text() + QStringLiteral("【日期:") + BeginDate + QStringLiteral("至") + EndDate + QStringLiteral("】"));
    // These bases walk class levels, so their own ID restarts at the root. It happens after the
    // labels are written. For 'C', 'T' and 'S' the chosen partner stays in force as a filter.
    if (QByteArray("PBEKG").contains(char(Basis.toLatin1())))
        OwnID() = QStringLiteral("00000");
    ToolItem(QStringLiteral("tbDetail"))->setVisible(QByteArray("BEGP").contains(char(Basis.toLatin1())));
    return true;
}

// The arguments are positional, so their order has to agree with what the server expects. The
// commission price index is sent for every basis, although its box is visible for employees only.
bool TfrmQuerySalsOrderList::LoadData()
{
    TfrmBaseQueryForm::LoadData();
    TStockWaitCursor wait;
    return PullStatRows(salerank::kSrvSaleRanking,
                        {GetUserID(), GetSelectedCompanyID(), CSGridMode, QString(Basis), WareID, ClientID, EmployeeID, DepartmentID,
                         StockID, BeginDate, EndDate, TaxMode, ListFlag, cbxTcPrice->currentIndex(), 0},
                        QueryDataSet);
}

// Works in two passes: the first writes the records and adds up the totals, the second computes
// the shares, which need the finished totals. The result is that of the inherited method and does
// not depend on the number of rows. BeginUpdate and EndUpdate must stay paired, so no return may
// be added between them.
bool TfrmQuerySalsOrderList::ShowQueryData()
{
    const bool ok = TfrmBaseQueryForm::ShowQueryData();
    TotalSum = TotalProfit = 0;
    MainGrid->ClearAllRows();
    TStringExGrid* link = MainGrid->LinkGrid();
    const char b = char(Basis.toLatin1());
    int n = 0;
    // Sized once for every record: a grid grown row by row repaints and relayouts each time.
    MainGrid->BeginUpdate();
    // One row for the headings and one spare row after the records, but at least 28. With 5
    // records the grid has 28 rows, with 40 it has 42.
    MainGrid->SetRowCount(MaxInteger(28, (QueryDataSet.Active() ? QueryDataSet.RecordCount() : 0) + 2));
    if (QueryDataSet.Active()) {
        // A field missing from the result reads as an empty text, or as 0 in num below. This lets
        // one loop handle the differing record sets of the bases.
        const auto text = [this](const char* name) {
            const TField* f = QueryDataSet.FindField(QLatin1String(name));
            return f ? f->AsString() : QString();
        };
        const auto num = [this](const char* name) {
            const TField* f = QueryDataSet.FindField(QLatin1String(name));
            return f ? f->AsFloat() : 0.0;
        };
        for (QueryDataSet.First(); !QueryDataSet.Eof(); QueryDataSet.Next()) {
            const int row = ++n;
            // A row with children is a class and gets an arrow after its number, the sign that
            // opening it leads one level down. Cards are excluded before NodeSum is looked at.
            const bool cls = b != 'C' && num("NodeSum") >= 1;
            // Written under the same row number as MainGrid, which keeps the two grids aligned.
            // Cards get "0" in place of the tree IDs.
            if (link) {
                link->SetCells(0, row, QString::number(QueryDataSet.RecNo()));
                link->SetCells(1, row, b == 'C' ? QStringLiteral("0") : text("SelfID"));
                link->SetCells(2, row, b == 'C' ? QStringLiteral("0") : text("IndexID"));
                link->SetCells(3, row, b == 'C' ? QStringLiteral("0") : text("NodeSum"));
            }
            MainGrid->SetGridCell(0, row, QString::number(row) + (cls ? QStringLiteral(" ↓") : QString()));
            QStringList desc;
            switch (b) {
            case 'P': desc = {text("CodeName"), text("LongName"), text("STANDARD"), text("WareTYPE"), text("ProducingArea"), text("UNITNAME"), text("UNIT2"), text("UNITRATE1")}; break;
            case 'E': desc = {text("CodeName"), text("LongName"), text("Telephone"), text("ADDRESS"), text("Memo")}; break;
            case 'K': desc = {text("CodeName"), text("LongName"), text("Memo")}; break;
            case 'C': {
                const int state = int(num("CardState"));
                // 0 is in use and 1 is stopped. Any other state is shown as reported lost.
                desc = {text("CardNo"), text("MemberTypeName"), text("HandOutDate"), text("ValidDate"),
                        state == 0 ? QStringLiteral("使用") : state == 1 ? QStringLiteral("停用") : QStringLiteral("挂失"),
                        text("HolderName"), text("HolderTel"), text("HolderAdd"), text("HolderID"), text("ClientName"), text("BillClass")};
                break;
            }
            default: desc = {text("CodeName"), text("LongName"), text("Telephone"), text("PostalCode"), text("Linkman"), text("TAXNUMBER"), text("BankAcount")}; break;
            }
            // Column 0 is the row number, so the descriptive values start at 1 and end right
            // before ColQty.
            for (int i = 0; i < desc.size(); ++i)
                MainGrid->SetGridCell(1 + i, row, desc[i]);
            const double sum = num("SumTo"), cost = num("COSTSumTo");
            MainGrid->SetGridCell(ColQty, row, RoundByKindText(dkQuantity, num("Quantity")));
            MainGrid->SetGridCell(ColSum, row, RoundByKindText(dkAmount, sum));
            MainGrid->SetGridCell(ColTaxSum, row, RoundByKindText(dkAmount, num("TaxSumTo")));
            MainGrid->SetGridCell(ColCost, row, RoundByKindText(dkAmount, cost));
            MainGrid->SetGridCell(ColTax, row, RoundByKindText(dkAmount, num("TaxAtion")));
            // Profit is not delivered by the server but computed from the unrounded amount and
            // cost. The rounding applies to the text shown, while the totals below add the
            // unrounded values.
            MainGrid->SetGridCell(ColProfit, row, RoundByKindText(dkAmount, sum - cost));
            if (b == 'T') {
                MainGrid->SetGridCell(ColDeduct, row, RoundByKindText(dkAmount, num("DeductSumTo")));
                MainGrid->SetGridCell(ColPayable, row, RoundByKindText(dkAmount, num("AllPaySumTo")));
                MainGrid->SetGridCell(ColPaid, row, RoundByKindText(dkAmount, num("PaySumTo")));
                MainGrid->SetGridCell(ColUnpaid, row, RoundByKindText(dkAmount, num("AllPaySumTo") - num("PaySumTo")));
            } else if (b == 'S') {
                // For commissioned suppliers the amount owed is the cost less the discount. Cost
                // 1000, discount 50 and 600 paid give 950 payable and 350 unpaid. For 'T' the
                // payable amount comes ready from the server.
                const double payable = cost - num("DisSumTo");
                MainGrid->SetGridCell(ColDiscount, row, RoundByKindText(dkAmount, num("DisSumTo")));
                MainGrid->SetGridCell(ColPayable, row, RoundByKindText(dkAmount, payable));
                MainGrid->SetGridCell(ColPaid, row, RoundByKindText(dkAmount, num("PaySumTo")));
                MainGrid->SetGridCell(ColUnpaid, row, RoundByKindText(dkAmount, payable - num("PaySumTo")));
            } else if (b == 'B') {
                MainGrid->SetGridCell(ColLevy, row, RoundByKindText(dkAmount, num("LevyRateSumTo")));
            } else if (b == 'E') {
                MainGrid->SetGridCell(ColProfitBounty, row, text("ProfitBounty"));
                MainGrid->SetGridCell(ColSaleBounty, row, text("SaleBounty"));
            }
            TotalSum += sum;
            TotalProfit += sum - cost;
        }
    }
    MainGrid->SetRowCount(MaxInteger(28, n + 2));
    // Ends at the first row without a number, so the spare rows at the bottom stay empty. The
    // amounts are parsed back from the cells, so a share rests on the rounded row amount and the
    // unrounded total.
    for (int r = 1; r < MainGrid->RowCount() && !IsBlank(MainGrid->GetGridCell(0, r)); ++r) {
        MainGrid->SetGridCell(ColSaleShare, r, SaleRankingShare(ParseFloat(MainGrid->GetGridCell(ColSum, r)), TotalSum));
        // With a total profit of about 0 the share column stays blank. Losses count with their
        // sign: profits of 100 and -20 total 80 and give 125.00% and -25.00%.
        if (std::fabs(TotalProfit) >= salerank::kShareTolerance) {
            const double profit = ParseFloat(MainGrid->GetGridCell(ColProfit, r));
            MainGrid->SetGridCell(ColProfitShare, r,
                                  std::fabs(profit) <= salerank::kShareTolerance ? QStringLiteral("0.00%") : SaleRankingShare(profit, TotalProfit));
        }
    }
    // Without this right, cost, profit and profit share are masked. It has to come after the share
    // loop, which parses the profit cells and could not read masked text.
    if (!CheckRight(529, 1, false))
        for (int c : {ColCost, ColProfit, ColProfitShare})
            ycb::MaskGridColumn(*MainGrid, c, 1);
    MainGrid->EndUpdate();
    return ok;
}

void TfrmQuerySalsOrderList::RefreshMessage()
{
    if (LoadData())
        ShowQueryData();
}

// A class row becomes the new level, while a row without children opens its detail. NodeSum is
// read from the current record, so StatRowSelfID has to have placed QueryDataSet on the selected
// row.
void TfrmQuerySalsOrderList::OpenRankRow()
{
    const QString self = StatRowSelfID(*this);
    if (self.isEmpty())
        return;
    if (QueryDataSet.FieldByName(QStringLiteral("NodeSum")).AsInteger() != 0) {
        OwnID() = self;
        if (!LoadData())
            return;
        ShowQueryData();
        if (QTreeWidgetItem* node = FindTreeNode(self, QStringLiteral("SelfID")))
            TreeView->setCurrentItem(node);
        TreeReady = true;
    } else {
        DetailOfRow();
    }
    SavedTopRow = MainGrid->TopRow();
    SavedRow = MainGrid->Row();
}

// Finds the level above from the SelfID of the first row shown, since rows of one level have IDs
// of equal length. For member cards there is no level to leave, and the window closes instead.
void TfrmQuerySalsOrderList::GoUp()
{
    MainGrid->SetRow(1);
    if (Basis == QLatin1Char('C')) {
        QueryDataSet.Close();
        close();
        return;
    }
    // A blank name in the first row means nothing is listed, so there is no ID from which to
    // derive a parent.
    if (IsBlank(MainGrid->GetGridCell(2, 1)) || !QueryDataSet.Active())
        return;
    QueryDataSet.SetRecNo(1);
    const QString self = QueryDataSet.FieldByName(QStringLiteral("SelfID")).AsString();
    // IDs grow by five characters per level, so a length of 5 is already the top level.
    if (self.size() <= 5)
        return;
    // Cutting five characters gives the class now open, cutting ten gives the one above it, whose
    // children are to be listed. "000010000200003" leads to "00001". With ten characters nothing
    // would remain, so the root ID is used.
    OwnID() = self.size() == 10 ? QStringLiteral("00000") : self.left(self.size() - 10);
    if (!LoadData())
        return;
    ShowQueryData();
    if (QTreeWidgetItem* node = FindTreeNode(OwnID(), QStringLiteral("SelfID")))
        TreeView->setCurrentItem(node);
    TreeReady = true;
    MainGrid->SetTopRow(SavedTopRow);
    // The level now shown can have fewer rows than the saved position, so the row is limited to
    // the last one in the grid.
    MainGrid->SetRow(qMin(SavedRow, MainGrid->RowCount() - 1));
}

// For 'T' and 'S' it opens the supplier's goods statistics if right 431 is granted, and for 'K'
// and 'C' it does nothing. The other bases open the ledger of the sales income account.
void TfrmQuerySalsOrderList::DetailOfRow()
{
    const QString self = StatRowSelfID(*this);
    if (self.isEmpty())
        return;
    const char b = char(Basis.toLatin1());
    if (b == 'T' || b == 'S') {
        if (CheckRight(431, 1, true))
            ShowSupplierWareSaleStat(431, self, WareID);
        return;
    }
    if (b == 'K' || b == 'C')
        return;
    TLedgerRequest req;
    req.RightNo = RightNo;
    req.Kind = QLatin1Char('S');
    req.AccountID = ycb::SystemAccountID(QStringLiteral("ACCOUNT_SELL_INCOME_ID"));
    // The selected row replaces the filter of its own basis, and the other filters pass through
    // unchanged. A supplier goes into Selector2 and not into PartnerID, which keeps the partner
    // filter.
    req.GoodsID = b == 'P' ? self : WareID;
    req.PartnerID = b == 'B' ? self : ClientID;
    req.EmployeeID = b == 'E' ? self : EmployeeID;
    req.StockID = StockID;
    req.PositionID = QStringLiteral("00000");
    req.DepartmentID = QStringLiteral("00000");
    req.Selector2 = b == 'G' ? self : QString();
    req.CompanyID = GetSelectedCompanyID();
    ShowDetailAccountBook(req);
}

void TfrmQuerySalsOrderList::TreeTimerFired()
{
    TimerTreeTimer();
    QTreeWidgetItem* node = TreeView->currentItem();
    // Checked when the timer fires, as the tree may have been hidden or emptied since it was
    // started. 'C', 'T' and 'S' have no class tree to follow.
    if (TreeView->isHidden() || TreeView->topLevelItemCount() == 0 || !node || QByteArray("CTS").contains(char(Basis.toLatin1())))
        return;
    TStockWaitCursor wait;
    OwnID() = TreeRecord(node).SelfID;
    if (LoadData())
        ShowQueryData();
}

void TfrmQuerySalsOrderList::tbListToggle()
{
    ListFlag = 1 - ListFlag;
    // The button names the mode that the next click brings, not the current one: with ListFlag 1
    // it offers the standard view.
    ToolItem(QStringLiteral("tbList"))->setText(ListFlag == 1 ? QStringLiteral("标准") : QStringLiteral("列表"));
    if (LoadData())
        ShowQueryData();
}

void TfrmQuerySalsOrderList::tbQueryClick()
{
    if (AskConditions() && LoadData())
        ShowQueryData();
}

// Offered for 'T' and 'S'. The supplier's ID is taken from the link grid and passed in Selector2,
// so the ledger shows the sales income account restricted to that supplier.
void TfrmQuerySalsOrderList::tbSellDetailClick()
{
    const int row = MainGrid->Row();
    TStringExGrid* link = MainGrid->LinkGrid();
    if (!link || IsBlank(MainGrid->GetGridCell(0, row)))
        return;
    TLedgerRequest req;
    req.RightNo = RightNo;
    req.Kind = QLatin1Char('S');
    req.AccountID = ycb::SystemAccountID(QStringLiteral("ACCOUNT_SELL_INCOME_ID"));
    req.PartnerID = ClientID;
    req.EmployeeID = EmployeeID;
    req.StockID = StockID;
    req.PositionID = QStringLiteral("00000");
    req.DepartmentID = QStringLiteral("00000");
    req.Selector2 = link->Cells(1, row);
    req.CompanyID = GetSelectedCompanyID();
    ShowDetailAccountBook(req);
}

void TfrmQuerySalsOrderList::tbPayDetailClick()
{
    // QueryDataSet has to stand on the selected row, because both the name for the dialog and the
    // partner ID below come from its current record.
    if (!StatPositionOnRow(*this))
        return;
    const int choice = SelectQueryOptionByKind(1, QueryDataSet.FieldByName(QStringLiteral("LongName")).AsString());
    static const char* const accounts[] = {"ACCOUNT_SHOULD_RECEIVE_ID", "ACCOUNT_PAYOUT_ARREAR_ID", "ACCOUNT_PREPARE_RECEIVE_ID",
                                           "ACCOUNT_PREPARE_PAYOUT_ID"};
    // The choices count from 1 and the array from 0, so choice 2 takes ACCOUNT_PAYOUT_ARREAR_ID.
    // Any other answer ends here before the array is indexed.
    if (choice < 1 || choice > 4)
        return;
    TLedgerRequest req;
    req.RightNo = RightNo;
    req.Kind = QLatin1Char('B');
    req.AccountID = ycb::SystemAccountID(QLatin1String(accounts[choice - 1]));
    req.PartnerID = QueryDataSet.FieldByName(QStringLiteral("SelfID")).AsString();
    req.CompanyID = GetSelectedCompanyID();
    ShowDetailAccountBook(req);
}

// Looks up the partner whose StockID is the selected warehouse and opens that record for editing.
// If no partner is assigned to the warehouse, a message says so.
void TfrmQuerySalsOrderList::tbEditClick()
{
    TStringExGrid* link = MainGrid->LinkGrid();
    const QString stock = link ? link->Cells(1, MainGrid->Row()).trimmed() : QString();
    if (stock.isEmpty())
        return;
    const QString partner = ycb::GetIDByField(QStringLiteral("AAAAABY"), QStringLiteral("StockID"), stock);
    if (partner.isEmpty()) {
        QString answer;
        ShowMessageForm(QStringLiteral("提示"), QStringLiteral("没往来单位设置了该仓库，无对应单位！"), QStringLiteral("myok"), answer);
        return;
    }
    QString saved;
    EditBasicInfoRecord(this, partner, 0, QLatin1Char('B'), QLatin1Char('M'), {}, 0, saved);
}

// Multiplies each listed warehouse's sales amount by one ratio and sends the result as the
// receivable limit. It covers the rows now in the grid, so the current level, period and quantity
// filter decide which warehouses are written. An amount of 1000 and a ratio of 1.21 give 1210.
void TfrmQuerySalsOrderList::tbPriceClick()
{
    double ratio = 0;
    if (InputComboValue(2, QStringLiteral("修改所有单位应收上限"), QStringLiteral("请输入计算比率(销售金额*比率=应收上限)"),
                        {QStringLiteral("0.81"), QStringLiteral("1.00"), QStringLiteral("1.10"), QStringLiteral("1.21"), QStringLiteral("1.50"),
                         QStringLiteral("2.00")},
                        ratio) != 1)
        return;
    TStringExGrid* link = MainGrid->LinkGrid();
    for (int r = 1; link && r < MainGrid->RowCount(); ++r) {
        const QString stock = link->Cells(1, r).trimmed();
        const double amount = ParseFloat(MainGrid->GetGridCell(ColSum, r));
        // Rows without a warehouse or with an amount of 0 or less are passed over, so returns
        // exceeding sales do not write a negative limit.
        if (stock.isEmpty() || ratio <= 0 || amount <= 0)
            continue;
        // The limits are partner balances: the server writes them, with the values bound.
        try {
            CallServerByName(QStringLiteral("SrvStoreReceiveLimit"),
                             {GetUserID(), GetSelectedCompanyID(), stock, RoundByKind(dkAmount, ratio * amount), 0});
        } catch (const std::exception&) {
        }
    }
    QString answer;
    ShowMessageForm(QStringLiteral("提示"), QStringLiteral("成功修改所有销售金额不为0的仓库对应的往来单位！"), QStringLiteral("myok"), answer);
}

// Returns null for an unknown basis, when a dialog is cancelled or when the first load fails. The
// window appears only after its rows have been drawn.
TfrmQuerySalsOrderList* ShowSaleRanking(int rightNo, QChar basis, const QString& focusId)
{
    if (!QByteArray("PBEKCGTS").contains(char(basis.toLatin1())))
        return nullptr;
    // The window deletes itself on close, and the dialogs in AskConditions run while it can be
    // closed. QPointer turns null in that case, hence the tests of w before it is used again.
    QPointer<TfrmQuerySalsOrderList> w = new TfrmQuerySalsOrderList;
    w->ToolItem(QStringLiteral("tbDetail"))->setVisible(false);
    w->RightNo = rightNo;
    w->FilterValue = focusId;
    w->FilterField = QStringLiteral("SelfID");
    w->FilterDataSet = &w->QueryDataSet;
    w->Basis = basis;
    w->ListFlag = 0;
    if (QByteArray("CTS").contains(char(basis.toLatin1())))
        w->TreeView->setVisible(false);
    else
        w->LoadClassTree(QStringLiteral("00000"), basis == QLatin1Char('G') ? QLatin1Char('B') : basis, QString());
    // Basis must be set before this call, and the grid must have its columns before LoadColCustom
    // applies the saved column settings to them.
    w->SetupQueryGrid();
    w->MainGrid->LoadColCustom(QString());
    if (!w->AskConditions() || !w || !w->LoadData()) {
        if (w)
            w->close();
        return nullptr;
    }
    w->ShowQueryData();
    w->ShowForm();
    return w;
}
