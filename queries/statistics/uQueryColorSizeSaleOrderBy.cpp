/*
 * Shows sales rankings on seven bases, where Basis picks title and columns from a table and also
 * goes to the server. ShowColorSizeSaleRanking sets it before ShowQuery, because the columns, the
 * condition dialog and the request all depend on it. AskQueryCondition leaves the chosen ids and
 * dates in members, which LoadData sends and from which tbDetailClick narrows the ledger. The tax
 * choice and the list flag are part of the request, whereas the quantity choice becomes a filter
 * expression on the loaded rows.
 */
#include "queries/statistics/uQueryColorSizeSaleOrderBy.h"

#include "controls/grid/StringExGrid.h"
#include "forms/DateRangeDialog.h"
#include "core/login/LoginContext.h"
#include "core/login/Rights.h"
#include "core/lookup/RecordLookups.h"
#include "queries/ledgers/uQueryDetailAccountBook.h"
#include "queries/statistics/SalesReportsCommon.h"
#include "queries/statistics/StatisticsCommon.h"
#include "queries/stock/StockReportCommon.h"
#include "queries/stock/uFilterSelectType.h"

#include <QtCore/QPointer>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>

namespace {

constexpr int kSrvColorSizeSaleRanking = 30013;

// Types, currency and masking are not in the table; DefineColumns derives them from the field name
// and the column number.
struct RankColumn {
    const char* caption;
    const char* field;
};

// The basis is compared exactly, so it must arrive in capitals without blanks;
// ShowColorSizeSaleRanking turns " pcs " into "PCS". A basis not listed matches no layout, and
// DefineColumns then sets neither title nor columns itself.
struct RankLayout {
    const char* basis;
    const char* title;
    std::vector<RankColumn> cols; // from column 1
};

// In the "P" layout the position matters too: Quantity is column 9 and the amounts run from 10 to
// 14, the range that DefineColumns formats as currency.
const RankLayout kLayouts[] = {
    {"P", "商品销售排行榜",
     {{"商品编号", "CodeName"}, {"商品名称", "LongName"}, {"商品规格", "Standard"}, {"商品型号", "WareType"}, {"商品产地", "ProducingArea"},
      {"商品单位", "UNITNAME"}, {"辅助单位", "UNIT2"}, {"单位关系", "UNITRATE1"}, {"销售数据|销售数量", "Quantity"},
      {"销售数据|销售金额", "SumTo"}, {"销售数据|价税合计", "TaxSumTo"}, {"销售数据|成本金额", "CostSumTo"}, {"销售数据|税额", "TaxAtion"},
      {"销售数据|利润额", "ProfitSumTo"}}},
    {"C", "颜色销售排行榜", {{"颜色", "ColorName"}, {"数量", "Quantity"}}},
    {"S", "尺码销售排行榜", {{"尺码", "SizeName"}, {"数量", "Quantity"}}},
    {"CS", "颜色尺码销售排行榜", {{"颜色", "ColorName"}, {"尺码", "SizeName"}, {"数量", "Quantity"}}},
    {"PC", "商品颜色销售排行榜", {{"商品编码", "CodeName"}, {"商品名称", "LongName"}, {"颜色", "ColorName"}, {"数量", "Quantity"}}},
    {"PS", "商品尺码销售排行榜", {{"商品编码", "CodeName"}, {"商品名称", "LongName"}, {"尺码", "SizeName"}, {"数量", "Quantity"}}},
    {"PCS", "商品颜色尺码销售排行榜",
     {{"商品编码", "CodeName"}, {"商品名称", "LongName"}, {"颜色", "ColorName"}, {"尺码", "SizeName"}, {"数量", "Quantity"}}},
};

// The captions hold Chinese text and must be decoded as UTF-8; field and object names are plain
// ASCII and go through QLatin1String.
QString u8(const char* s) { return QString::fromUtf8(s); }

} // namespace

TfrmQueryColorSizeSaleOrderBy::TfrmQueryColorSizeSaleOrderBy(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    setObjectName(QStringLiteral("frmQueryColorSizeSaleOrderBy"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("商品销售排行榜"));
    UseToolItems(*this, {{"tbDetail", "明细账", [this] { tbDetailClick(); }},
                         {"tbList", "列表", [this] { tbListToggle(); }},
                         {"tbQuery", "查询条件", [this] { tbQueryClick(); }},
                         {"tbExit", "退出", [this] { close(); }}});
    auto* title = qobject_cast<QHBoxLayout*>(pnlTitle->layout());
    const auto combo = [&](QLabel*& label, QComboBox*& box, const char* text, const char* name, std::initializer_list<const char*> items) {
        label = new QLabel(u8(text), pnlTitle);
        box = new QComboBox(pnlTitle);
        box->setObjectName(QLatin1String(name));
        for (const char* i : items)
            box->addItem(u8(i));
        if (title) {
            // Inserting at count() - 1 keeps the layout's last item at the end. With 3 items the
            // label goes to index 2, then with 4 the box goes to index 3, and the old last item
            // ends at 4.
            title->insertWidget(title->count() - 1, label);
            title->insertWidget(title->count() - 1, box);
        }
    };
    combo(Label2, cbx_gl, "过滤选项：", "cbx_gl", {"显示所有", "显示大于0", "显示等于0"});
    combo(Label1, cbx_hs, "是否含税：", "cbx_hs", {"所有销售", "含税销售", "不含税销售"});
    AddStatLabelPair(*this, Label_Client, ClientInfo_Label, "Label_Client", "ClientInfo_Label", "单位：");
    AddStatLabelPair(*this, Label_Etype, Etype_Label, "Label_Etype", "Etype_Label", "职员：");
    AddStatLabelPair(*this, Label_Ktype, Ktype_Label, "Label_Ktype", "Ktype_Label", "仓库：");
    for (QLabel* l : {Label_Client, ClientInfo_Label, Label_Etype, Etype_Label, Label_Ktype, Ktype_Label})
        l->setVisible(true);
    // The activated signal comes only from the user's choice, so setting an index in code starts
    // no reload.
    connect(cbx_gl, &QComboBox::activated, this, [this] { Reload(); });
    connect(cbx_hs, &QComboBox::activated, this, [this] { Reload(); });
    LoadCompanySelector(QString());
    // Connected after LoadCompanySelector, so that filling the selector does not post a refresh.
    connect(cbxCompany, &QComboBox::currentIndexChanged, this, [this] { PostRefresh(); });
}

void TfrmQueryColorSizeSaleOrderBy::DefineColumns()
{
    QAction* detail = ToolItem(QStringLiteral("tbDetail"));
    QAction* list = ToolItem(QStringLiteral("tbList"));
    // Ledger and list need a goods row with its links, so both buttons start hidden and only the
    // "P" basis shows them again.
    detail->setVisible(false);
    list->setVisible(false);
    for (const RankLayout& l : kLayouts) {
        if (Basis != QLatin1String(l.basis))
            continue;
        QueryTitle = u8(l.title);
        // One more than the table holds, for column 0: basis "C" has 2 entries and gets 3 columns,
        // and the loop clears 0 to 2 before they are filled.
        DefColCount = int(l.cols.size()) + 1;
        for (int i = 0; i < DefColCount; ++i)
            ClearColumnDef(i);
        const bool goods = Basis == QLatin1String("P");
        // Only the "P" layout has cost and profit fields, so the right is asked for that basis
        // alone.
        const bool masked = goods && !CheckRight(529, 1, false);
        for (size_t i = 0; i < l.cols.size(); ++i) {
            TQueryColumn& c = Columns[i + 1];
            c.ColCaption = u8(l.cols[i].caption);
            c.ColField = QLatin1String(l.cols[i].field);
            if (c.ColField == QLatin1String("Quantity"))
                c.ColDataType = dpQuantity;
            // The index i starts at 0, so i + 1 is the column number: Quantity at 9 keeps its
            // quantity type, and SumTo at 10 is the first currency column.
            if (goods && i + 1 >= 10)
                c.ColControlType = ctCurrency;
            c.ColMasked = masked && (c.ColField == QLatin1String("CostSumTo") || c.ColField == QLatin1String("ProfitSumTo"));
        }
        // The goods basis needs 20 link columns because NodeSum sits at index 19; the other bases
        // set no link field.
        LinkColCount = goods ? 20 : 19;
        for (int i = 0; i < LinkColCount; ++i)
            LinkField[size_t(i)].clear();
        if (goods) {
            LinkField[1] = QStringLiteral("SelfID");
            LinkField[2] = QStringLiteral("IndexID");
            LinkField[19] = QStringLiteral("NodeSum");
            MainGrid->SetHeaderHeight(30);
            detail->setVisible(true);
            list->setVisible(true);
        }
    }
    TfrmBaseQueryForm::DefineColumns();
}

bool TfrmQueryColorSizeSaleOrderBy::AskQueryCondition()
{
    // Each asking starts from the id that stands for everything, so an earlier choice does not
    // carry over into the new conditions.
    for (QString* id : {&WareID, &ClientID, &EmployeeID, &DepartmentID, &StockID})
        *id = QStringLiteral("00000");
    if (!SelectDateRange(QStringLiteral("请选择排行比较时间"), StartDateText, EndDateText, false))
        return false;
    QString stock2;
    // The goods bases rank the goods themselves: only the colour and size bases take a goods.
    const bool goodsBasis = Basis.startsWith(QLatin1Char('P'));
    if (!SelectQueryFilter(goodsBasis ? QLatin1Char('P') : QChar(), QLatin1Char('B'), WareID, ClientID, EmployeeID, DepartmentID, StockID,
                           stock2, 1))
        return false;
    // Set back whatever the dialog returned, so requests for P, PC, PS and PCS carry no
    // restriction to one goods.
    if (goodsBasis)
        WareID = QStringLiteral("00000");
    // GetFilterNames puts names in place of the ids it is given, so it works on copies; the
    // members must keep the ids for the request and the ledger.
    QString account, goods = WareID, partner = ClientID, employee = EmployeeID, department = DepartmentID, stock = StockID;
    ycb::GetFilterNames(account, goods, partner, employee, department, stock, QLatin1Char('N'));
    // An empty id or "00000" shows the text for all: ClientID "00000" gives 全部单位, while any other
    // id gives the name looked up.
    const auto named = [](const QString& id, const QString& name, const char* all) {
        return id.trimmed().isEmpty() || id.trimmed() == QLatin1String("00000") ? u8(all) : name;
    };
    ClientInfo_Label->setText(named(ClientID, partner, "全部单位"));
    Etype_Label->setText(named(EmployeeID, employee, "全部职员"));
    Ktype_Label->setText(named(StockID, stock, "全部仓库"));
    setWindowTitle(lblCaption->text() + QStringLiteral("【日期:") + StartDateText + QStringLiteral("至") + EndDateText + QStringLiteral("】"));
    return true;
}

// The tax choice travels as its index: 0 all sales, 1 with tax, 2 without. Since the result is
// true in every case, Reload goes on to fill the grid even after a refusal, which clears rows of
// the former conditions.
bool TfrmQueryColorSizeSaleOrderBy::LoadData()
{
    TfrmBaseQueryForm::LoadData();
    TStockWaitCursor wait;
    // The rows are shown whatever the result: a refused request leaves none.
    PullStatRows(kSrvColorSizeSaleRanking,
                 {GetUserID(), GetSelectedCompanyID(), CSGridMode, Basis, WareID, ClientID, EmployeeID, StockID, StartDateText, EndDateText,
                  QString(), QString(), cbx_hs->currentIndex(), ListFlag, 0},
                 QueryDataSet);
    return true;
}

void TfrmQueryColorSizeSaleOrderBy::ApplyGridFilter()
{
    const int i = cbx_gl->currentIndex();
    // Rows with a negative quantity match neither expression and appear only under the first
    // choice, which sets no filter.
    BaseFilter = i == 1 ? QStringLiteral("Quantity>0") : i == 2 ? QStringLiteral("Quantity=0") : QString();
    TfrmBaseQueryForm::ApplyGridFilter();
}

// Loads and fills at once with the conditions already chosen; no dialog is opened and the columns
// stay as defined.
void TfrmQueryColorSizeSaleOrderBy::Reload()
{
    if (LoadData())
        FillGrid();
}

void TfrmQueryColorSizeSaleOrderBy::tbQueryClick()
{
    if (AskQueryCondition())
        PostRefresh();
}

void TfrmQueryColorSizeSaleOrderBy::tbListToggle()
{
    tbListClick();
    // Flips between 0 and 1, and must do so before Reload, which sends the flag. The button names
    // the mode that the next click brings: with the flag at 1 it reads 标准.
    ListFlag = 1 - ListFlag;
    ToolItem(QStringLiteral("tbList"))->setText(ListFlag == 1 ? QStringLiteral("标准") : QStringLiteral("列表"));
    Reload();
}

void TfrmQueryColorSizeSaleOrderBy::tbDetailClick()
{
    const QString goods = CurrentLinkID(*MainGrid);
    if (goods.isEmpty())
        return;
    TLedgerRequest req = GoodsSalesLedger(*this, QLatin1Char('S'), goods);
    // Partner, employee and stock are those of the ranking, so the ledger is narrowed to them in
    // the same way; the remaining conditions get the id for all.
    req.PartnerID = ClientID;
    req.EmployeeID = EmployeeID;
    req.StockID = StockID;
    req.DepartmentID = QStringLiteral("00000");
    req.Selector1 = QStringLiteral("00000");
    req.Selector2 = QStringLiteral("00000");
    ShowDetailAccountBook(req);
}

TfrmQueryColorSizeSaleOrderBy* ShowColorSizeSaleRanking(int rightNo, const QString& focusId, const QString& basis)
{
    // The pointer turns null if the window is destroyed while ShowQuery runs. That is why it is
    // tested before use, and why a caller can get null back.
    QPointer<TfrmQueryColorSizeSaleOrderBy> w = new TfrmQueryColorSizeSaleOrderBy;
    w->Basis = basis.trimmed().toUpper();
    w->ShowQuery(rightNo, focusId, QStringLiteral("SelfID"), QStringLiteral("00000"));
    // A refused condition leaves the empty window open: 查询条件 asks again.
    if (w && !w->isVisible())
        w->ShowForm();
    return w;
}
