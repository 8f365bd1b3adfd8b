/*
 * Shows goods and classes with their prices, price differences and margins, and changes prices by
 * hand, by formula or from a workbook. The handlers only set state (class, search conditions,
 * compare mode, period, margin range) and ask for a refresh; RefreshMessage then runs LoadData,
 * which turns that state into server arguments, and FillGrid, which filters and computes the rows.
 * ClassLevel and ClassStack remember the way down through the classes. Prices travel as a list in
 * the editor's order, so kEditColumns, kImportHeaders and warePriceArgs have to agree position by
 * position.
 */
#include "queries/prices/uQueryWarePriceManage.h"

#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/DateRangeDialog.h"
#include "forms/MessageForm.h"
#include "forms/gridutil/GridFunctions.h"
#include "core/login/LoginContext.h"
#include "core/login/Rights.h"
#include "core/login/SysParams.h"
#include "core/lookup/RecordLookups.h"
#include "core/lookup/WareUtils.h"
#include "core/server/Calls.h"
#include "core/server/DataModule.h"
#include "core/util/NumberUtils.h"
#include "core/util/XlsxSheet.h"
#include "masterdata/goods/PriceEditors.h"
#include "masterdata/select/uSelectBasic.h"
#include "queries/prices/PriceDialogs.h"
#include "queries/prices/PriceFormulas.h"
#include "queries/stock/StockReportCommon.h"
#include "queries/stock/uQuerySingleWareAnaly.h"

#include <QtCore/QPointer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtCore/QTimer>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QTreeWidget>

namespace {

// 1120 lists with mode R and stores with W and B; 1333 takes its place for the listing while
// CompareMode is on.
enum : int { kSrvWarePrices = 1120, kSrvWarePriceCompare = 1333 };
constexpr int kCostRight = 529, kAnalyseRight = 439;

// The listing's fields by design column.
struct PriceColumn {
    int col;
    const char* caption;
    const char* field;
    TDataTypePro type;
};
// Columns 25 and 26 are declared as text although they hold prices, so FillGrid picks them out by
// number to round them like the others.
const PriceColumn kPriceColumns[] = {
    {1, "商品编号", "CodeName", dpString},          {2, "商品名称", "LongName", dpString},
    {3, "商品型号", "WareTYPE", dpString},          {4, "商品产地", "ProducingArea", dpString},
    {5, "商品规格", "STANDARD", dpString},          {6, "商品价格|零售价", "PriceRetail", dpPrice},
    {7, "商品价格|预设售价1", "PrepPrice1", dpPrice}, {8, "商品价格|预设售价2", "PrepPrice2", dpPrice},
    {9, "商品价格|预设售价3", "PrepPrice3", dpPrice}, {10, "商品价格|预设售价4", "PrepPrice4", dpPrice},
    {11, "商品价格|预设售价5", "PrepPrice5", dpPrice}, {12, "商品价格|预设售价6", "PrepPrice6", dpPrice},
    {13, "商品价格|最低售价", "MINPRICE", dpPrice},  {14, "商品价格|自营配送价", "ShopPrice", dpPrice},
    {15, "商品价格|加盟配送价", "AllotPrice", dpPrice}, {16, "商品价格|商品成本", "COSTPRICE", dpPrice},
    {17, "商品价格|最近进价", "IntoPrice", dpPrice}, {18, "商品价格|上次进价", "IntoPriceHis", dpPrice},
    {19, "商品价格|最近进价1", "IntoPrice1", dpPrice}, {20, "商品价格|最近进价2", "IntoPrice2", dpPrice},
    {21, "商品价格|最近进价3", "IntoPrice3", dpPrice}, {22, "商品价格|会员价1", "MemberPrice1", dpPrice},
    {23, "商品价格|会员价2", "MemberPrice2", dpPrice}, {24, "商品价格|会员价3", "MemberPrice3", dpPrice},
    {25, "商品价格|会员价4", "MemberPrice4", dpString}, {26, "商品价格|市场价", "MemberPrice5", dpString},
};

// The nineteen editable prices in the editor's order, by design column.
const int kEditColumns[kSalePriceCount] = {6, 7, 8, 9, 10, 11, 12, 17, 19, 20, 21, 13, 14, 15, 22, 23, 24, 25, 26};
// The import's column names in the same order.
const char* const kImportHeaders[kSalePriceCount] = {"零售价", "预设售价1", "预设售价2", "预设售价3", "预设售价4",
                                                     "预设售价5", "预设售价6", "最近进价", "最近进价1", "最近进价2",
                                                     "最近进价3", "最低售价", "自营配送价", "加盟配送价", "会员价1",
                                                     "会员价2", "会员价3", "会员价4", "市场价"};
// The fifteen formula targets by design column.
const int kFormulaColumns[15] = {6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 22, 23, 24, 25, 26};

void priceSay(const QString& caption, const QString& text, const QString& icon = QString())
{
    QString answer;
    ShowMessageForm(caption, text, QStringLiteral("myok"), answer, icon);
}

// The 32 arguments of 1120 for mode W or B; `v` in the editor's order.
QVariantList warePriceArgs(const QString& company, const QString& mode, const QString& goods, const TWareSalePrices& v,
                           const QString& from, const QString& to)
{
    // The six empty texts are arguments 5 to 10, the places where LoadData passes the search
    // conditions for mode R.
    QVariantList a{GetUserID(), company, mode, goods, QString(), QString(), QString(), QString(), QString(), QString()};
    a << v[0] << v[1] << v[2] << v[3] << v[4] << v[5] << v[6]; // 11-17
    a << v[7] << v[8] << v[9] << v[10];                        // 18-21
    a << from << to;                                           // 22-23
    // The period splits the price list at index 11: v[11], the lowest sale price, lands at
    // position 24 and v[18], the market price, at 31. The closing 0 is the 32nd.
    a << v[11] << v[12] << v[13] << v[14] << v[15] << v[16] << v[17] << v[18] << 0; // 24-32
    return a;
}

// An exception is turned into -1, so callers compare one number: the editor and the formulas
// insist on 0, the import stops only below 0.
int callWarePrices(const QVariantList& args)
{
    try {
        return ResultCode(CallServer(kSrvWarePrices, args));
    } catch (const std::exception&) {
        return -1;
    }
}

} // namespace

TfrmQueryWarePriceManage::TfrmQueryWarePriceManage(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    setObjectName(QStringLiteral("frmQueryWarePriceManage"));
    // The window frees itself on closing, so ShowWarePriceManage must not use a plain pointer
    // after ShowQuery.
    setAttribute(Qt::WA_DeleteOnClose);
    FormStyle = fsMDIChild;
    QueryOptions = qoAskCondition | qoCloseOnLoadFail;
    // 商品 is this window's own item, before 刷新.
    auto* select = new QAction(this);
    select->setObjectName(QStringLiteral("tbSelect"));
    TBToolbar1->insertAction(ToolItem(QStringLiteral("tbRefresh")), select);
    UseToolItems(*this, {{"tbAdd", "生成物价", [this] { tbAddClick(); }},
                         {"tbEdit", "修改物价", [this] { tbEditClick(); }},
                         {"tbCommit", "导入物价", [this] { tbCommitClick(); }},
                         {"tbJob", "毛利查询", [this] { tbJobClick(); }},
                         {"tbAnalyse", "单品分析", [this] { tbAnalyseClick(); }},
                         {"tbQuery", "查询商品", [this] { tbQueryClick(); }},
                         {"tbCompare", "进价比对", [this] { tbCompareClick(); }},
                         {"tbDate", "日期段", [this] { tbDateClick(); }},
                         {"tbRefresh", nullptr, {}}});
    select->setText(QStringLiteral("商品"));
    connect(select, &QAction::triggered, this, [this] { tbSelectClick(); });
    // 日期段 keeps its handler but stays hidden.
    ToolItem(QStringLiteral("tbDate"))->setVisible(false);
    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("过滤条件："), pnlTitle));
    cbxFiltrate = new QComboBox(pnlTitle);
    cbxFiltrate->setObjectName(QStringLiteral("cbxFiltrate"));
    cbxFiltrate->addItems({QStringLiteral("全部商品"), QStringLiteral("进价差异商品")});
    bar->addWidget(cbxFiltrate);
    if (auto* l = qobject_cast<QBoxLayout*>(pnlTitle->layout()))
        l->addLayout(bar);
    LoadCompanySelector(QString());
    CurClassID.clear();
    // Both selectors are filled before their signals are connected; otherwise filling them would
    // ask for a refresh while the window is still being built and no goods has been chosen.
    connect(cbxCompany, &QComboBox::currentIndexChanged, this, [this] { PostRefresh(); });
    connect(cbxFiltrate, &QComboBox::currentIndexChanged, this, [this] { PostRefresh(); });
    connect(TimerTree, &QTimer::timeout, this, [this] { TreeChosen(); });
}

// Link columns: 1 the row's own id, 2 its parent, 3 NodeIndex, 4 NodeSum, where a value above 0
// marks a class. Padding rows give an empty text, which callers use to recognise them.
QString TfrmQueryWarePriceManage::linkCell(int col, int row) const
{
    const TStringExGrid* link = MainGrid->LinkGrid();
    return link ? link->Cells(col, row).trimmed() : QString();
}

void TfrmQueryWarePriceManage::DefineColumns()
{
    QueryTitle = QStringLiteral("商品物价管理");
    for (int i = 1; i < 34; ++i)
        ClearColumnDef(i);
    for (const PriceColumn& c : kPriceColumns) {
        Columns[size_t(c.col)].ColCaption = QString::fromUtf8(c.caption);
        Columns[size_t(c.col)].ColDataType = c.type;
    }
    // These columns are not in kPriceColumns because FillGrid computes 27 to 30 and writes 31 to
    // 33 separately.
    const std::pair<int, const char*> rest[] = {{27, "进价差额"},     {28, "进零差额"}, {29, "批发毛利率％"},
                                                {30, "零售毛利率％"}, {31, "数量"},     {32, "商品单位"},
                                                {33, "备注"}};
    for (const auto& [col, caption] : rest) {
        Columns[size_t(col)].ColCaption = QString::fromUtf8(caption);
        Columns[size_t(col)].ColDataType = col <= 30 ? dpPrice : col == 31 ? dpQuantity : dpString;
    }
    // Without option 50 the preset prices 4-6 and purchase prices 1-3 are not shown at all.
    for (const int col : {10, 11, 12, 19, 20, 21})
        Columns[size_t(col)].ColSystem = !SysOption(50);
    // The two differences start hidden; FillGrid shows them while CompareMode is on.
    Columns[27].ColSystem = Columns[28].ColSystem = true;
    // Counts column 0 as well, hence 34 for columns 0 to 33.
    DefColCount = 34;
    LinkColCount = 5;
    TfrmBaseQueryForm::DefineColumns();
}

// Replaces CurClassID only after a real choice, which may be a class or a single goods; on false
// the current class is untouched.
bool TfrmQueryWarePriceManage::ChooseGoods()
{
    ycb::TBaseArray picks;
    if (!SelectBasic(QLatin1Char('P'), QLatin1Char('0'), QString(), QStringLiteral("00000"), QString(), 0, 280, picks, 0,
                     QString(), QString(), QString(), GetSelectedCompanyID())
        || picks.isEmpty())
        return false;
    CurClassID = picks.first().SelfID;
    return true;
}

bool TfrmQueryWarePriceManage::AskQueryCondition()
{
    LoadClassTree(QStringLiteral("00000"), QLatin1Char('P'), QString());
    if (!ChooseGoods())
        return false;
    // The chosen entry becomes level 1, the level above which ClassUp does not go.
    ClassLevel = 1;
    ClassStack[1] = CurClassID;
    return true;
}

bool TfrmQueryWarePriceManage::LoadData()
{
    TfrmBaseQueryForm::LoadData();
    QueryDataSet.Close();
    QueryDataSet.Params.Clear();
    // The root 00000 becomes % alone. Another id is used as a beginning: 00001 gives 00001%, which
    // takes in the entry itself and the ids that continue it.
    const QString pattern = CurClassID == QLatin1String("00000") ? QStringLiteral("%") : CurClassID + QLatin1Char('%');
    QVariantList args{GetUserID(), GetSelectedCompanyID(), QStringLiteral("R"), pattern};
    for (int i = 0; i < 6; ++i)
        args << Conditions[size_t(i)];
    // The two calls differ in length. The comparison has 25 arguments with the period at 15 and
    // 16; the normal listing has 32 with the period at 22 and 23, the same places as in
    // warePriceArgs. The zeros only hold positions, so their number matters.
    if (CompareMode) {
        args << 0 << 0 << 0 << 0 << PriceFrom << PriceTo;
        for (int i = 0; i < 8; ++i)
            args << 0;
    } else {
        for (int i = 0; i < 11; ++i)
            args << 0;
        args << PriceFrom << PriceTo;
        for (int i = 0; i < 8; ++i)
            args << 0;
    }
    args << 0;
    int code = -1;
    try {
        code = PullPrepared(AttachToServer(QueryDataSet), QStringLiteral("QueryProvider"), [&] {
            return ResultCode(CallServer(CompareMode ? kSrvWarePriceCompare : kSrvWarePrices, args));
        });
    } catch (const std::exception&) {
        code = -1;
    }
    // -1 and -2 are reported here and give false, upon which RefreshMessage does not refill the
    // grid.
    if (code == -1 || code == -2) {
        priceSay(QStringLiteral("提示信息"), code == -1 ? QStringLiteral("数据库访问失败！") : QStringLiteral("数据库中没有数据！"));
        return false;
    }
    return true;
}

void TfrmQueryWarePriceManage::ApplyGridFilter()
{
    // Both purchase prices must be known, that is not 0, and differ: 12 after 10 passes, 12 after
    // 0 does not. The filter text is set first because the base method works from it.
    BaseFilter = cbxFiltrate->currentIndex() == 1
        ? QStringLiteral(" (IntoPrice <> 0) AND (IntoPriceHis <> 0) AND ((IntoPrice - IntoPriceHis) <> 0) ")
        : QString();
    TfrmBaseQueryForm::ApplyGridFilter();
}

int TfrmQueryWarePriceManage::FillGrid()
{
    ApplyGridFilter();
    MainGrid->ClearAllRows();
    MainGrid->SetRowCount(2);
    // The filtered set is read when there is one, otherwise the full listing.
    TClientDataSet& ds = FilterDataSet ? *FilterDataSet : QueryDataSet;
    TStringExGrid* link = MainGrid->LinkGrid();
    const auto num = [&](const char* field) {
        const TField* f = ds.FindField(QString::fromLatin1(field));
        return f ? f->AsFloat() : 0.0;
    };
    const auto text = [&](const char* field) {
        const TField* f = ds.FindField(QString::fromLatin1(field));
        return f && !f->IsNull() ? f->AsString() : QString();
    };
    int row = 0;
    if (ds.Active())
        for (ds.First(); !ds.Eof(); ds.Next()) {
            // r is only a candidate: `row` advances at the end of the loop, after the margin test,
            // so the place of a dropped record is used again.
            const int r = row + 1;
            if (MainGrid->RowCount() <= r + 1)
                MainGrid->SetRowCount(r + 2);
            // A class gets an arrow beside its number, telling the user that OpenRow goes down
            // into it instead of editing.
            const bool isClass = num("NodeSum") > 0;
            MainGrid->SetCells(0, r, QString::number(r) + (isClass ? QStringLiteral(" ↓") : QString()));
            for (const PriceColumn& c : kPriceColumns)
                MainGrid->SetGridCell(c.col, r, c.type == dpPrice || c.col >= 25 ? RoundByKindText(2, num(c.field)) : text(c.field));
            const double into = num("IntoPrice"), intoHis = num("IntoPriceHis"), retail = num("PriceRetail");
            const double cost = num("COSTPRICE");
            // A difference needs both prices: 12 and 10 give 2, but 12 with no previous price
            // gives 0, not 12. The next column follows the same rule with the retail price.
            MainGrid->SetGridCell(27, r, RoundByKindText(2, into != 0 && intoHis != 0 ? into - intoHis : 0));
            MainGrid->SetGridCell(28, r, RoundByKindText(2, retail != 0 && into != 0 ? retail - into : 0));
            // Wholesale margin rests on the first preset price and retail margin on the retail
            // price, both against COSTPRICE.
            MainGrid->SetGridCell(29, r, MarginPercent(num("PrepPrice1"), cost));
            MainGrid->SetGridCell(30, r, MarginPercent(retail, cost));
            MainGrid->SetGridCell(31, r, text("Quantity"));
            MainGrid->SetGridCell(32, r, text("UnitName0"));
            MainGrid->SetGridCell(33, r, text("Memo"));
            if (link) {
                link->SetCells(1, r, text("SelfID").trimmed());
                link->SetCells(2, r, text("ParentID").trimmed());
                link->SetCells(3, r, text("NodeIndex").trimmed());
                link->SetCells(4, r, text("NodeSum").trimmed());
            }
            // A level that contains classes is recorded as the current step of the way down, so
            // that ClassUp can return to it.
            if (isClass)
                ClassStack[size_t(ClassLevel)] = CurClassID;
            // The margin filter drops a row outside its open range; the next row takes its place.
            if (MarginKind == QLatin1Char('P') || MarginKind == QLatin1Char('R')) {
                // The test uses the margin as displayed. Both ends are excluded: with a range of
                // 10 to 20, a row showing exactly 10 or 20 is dropped. A MarginKind other than P
                // or R means no filter.
                const double m = ParseFloat(MainGrid->GetGridCell(MarginKind == QLatin1Char('P') ? 29 : 30, r));
                if (!(m > MarginMin && m < MarginMax)) {
                    // The cells have to be emptied, since a dropped last record has no successor
                    // to overwrite them.
                    MainGrid->ClearRow(r);
                    if (link)
                        link->ClearRow(r);
                    continue;
                }
            }
            ++row;
        }
    MainGrid->SetRowCount(qMax(28, row + 2));
    // Masking waits until the margin filter has read columns 29 and 30. Derived columns are masked
    // too because they give the purchase price away: retail 15 with a difference of 3 means 12.
    if (!CheckRight(kCostRight, 1, false))
        for (const int col : {17, 16, 29, 18, 19, 20, 21, 27, 28, 30})
            ycb::MaskGridColumn(*MainGrid, col, 1);
    for (const int col : {27, 28}) {
        // The column's place on the screen is looked up by its design number; a negative place
        // means there is no such column to switch.
        const int pos = MainGrid->GetColByColIndex(col);
        if (pos < 0)
            continue;
        MainGrid->GridCol(pos)->IsSystemID = !CompareMode;
        CompareMode ? MainGrid->ShowCol(pos) : MainGrid->HideCol(pos);
    }
    return row;
}

void TfrmQueryWarePriceManage::RefreshMessage()
{
    // A closed window waiting for its deletion has nothing to refresh.
    if (!isVisible())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The grid is refilled only after a successful read, and BeginUpdate holds back the painting
    // while the many cells are written.
    if (LoadData()) {
        MainGrid->BeginUpdate();
        FillGrid();
        MainGrid->EndUpdate();
    }
    QApplication::restoreOverrideCursor();
}

// First sets the whole group by connection and right, then narrows 修改物价 and 单品分析 to a row that is
// filled. The second step has to follow, or the loop would switch them on again.
void TfrmQueryWarePriceManage::UpdatePriceManageButtons()
{
    const bool may = DataModule1 && DataModule1->IsOnline && CheckRight(RightNo, 3, false);
    for (const char* name : {"tbAdd", "tbEdit", "tbAnalyse", "tbDel", "tbJob", "tbCompare", "tbCommit"})
        if (QAction* a = ToolItem(QLatin1String(name)))
            a->setEnabled(may);
    if (may) {
        const bool row = !IsGridRowEmpty(MainGrid, MainGrid->Row());
        ToolItem(QStringLiteral("tbEdit"))->setEnabled(row);
        ToolItem(QStringLiteral("tbAnalyse"))->setEnabled(row);
    }
}

// User 00000 may work on whichever company is selected, other users only on their own. It shows
// the message itself, so callers simply return on false.
bool TfrmQueryWarePriceManage::CompanyCheck()
{
    if (GetUserID() != QLatin1String("00000") && GetSelectedCompanyID() != GetCompanyID()) {
        priceSay(QStringLiteral("提示信息"), QStringLiteral("不可以操作其他公司资料，请选择本公司再试！"));
        return false;
    }
    return true;
}

void TfrmQueryWarePriceManage::OpenRow()
{
    const int row = MainGrid->Row();
    if (row < 1 || linkCell(1, row).isEmpty())
        return;
    // A row without children is a goods and opens the editor; a class is entered.
    if (linkCell(4, row).toInt() <= 0) {
        tbEditClick();
        return;
    }
    CurClassID = linkCell(1, row);
    // The level stops at 6: going deeper from there overwrites entry 6, so the index into
    // ClassStack stays within 1 to 6.
    if (ClassLevel < 6)
        ++ClassLevel;
    ClassStack[size_t(ClassLevel)] = CurClassID;
    PostRefresh();
    // CurClassID already holds the new class when the tree follows. TreeChosen ignores a node
    // equal to it, so no second refresh is requested.
    FindTreeNode(CurClassID, SelfField);
}

// From level 3 this goes to level 2 and lists whatever ClassStack[2] holds; at level 1 nothing
// happens.
void TfrmQueryWarePriceManage::ClassUp()
{
    if (ClassLevel <= 1)
        return;
    --ClassLevel;
    CurClassID = ClassStack[size_t(ClassLevel)];
    PostRefresh();
    FindTreeNode(CurClassID, SelfField);
}

void TfrmQueryWarePriceManage::TreeChosen()
{
    if (!TreeView->isVisible() || !TreeView->currentItem())
        return;
    const TTreeIDRec rec = TreeRecord(TreeView->currentItem());
    if (rec.SelfID.isEmpty() || rec.SelfID == CurClassID)
        return;
    CurClassID = rec.SelfID;
    // The level is the number of ancestors plus one: a node with two parents above it is level 3.
    // Deeper nodes are cut to 6, as in OpenRow.
    int level = 1;
    for (QTreeWidgetItem* p = TreeView->currentItem()->parent(); p; p = p->parent())
        ++level;
    ClassLevel = qMin(6, level);
    ClassStack[size_t(ClassLevel)] = CurClassID;
    PostRefresh();
    lblStatus->setText(GetClassPath());
}

void TfrmQueryWarePriceManage::tbSelectClick()
{
    if (!ChooseGoods())
        return;
    // A new choice of goods always starts in the normal listing, even when the comparison was on.
    CompareMode = false;
    PostRefresh();
}

void TfrmQueryWarePriceManage::tbEditClick()
{
    tbWorkLogClick(ToolItem(QStringLiteral("tbEdit")));
    if (!CompanyCheck())
        return;
    const int row = MainGrid->Row();
    if (IsGridRowEmpty(MainGrid, row))
        return;
    // The list is filled from the cells in the editor's order through kEditColumns, so v[7], for
    // instance, is column 17, the latest purchase price.
    TWareSalePrices v{};
    for (int i = 0; i < kSalePriceCount; ++i)
        v[size_t(i)] = ParseFloat(MainGrid->GetGridCell(kEditColumns[i], row));
    const QString goods = linkCell(1, row);
    if (!EditWareSalePrices(v) || goods.isEmpty())
        return;
    // Only 0 counts as stored. On another result the row keeps its former prices, since the cells
    // are rewritten after this test.
    if (callWarePrices(warePriceArgs(GetSelectedCompanyID(), QStringLiteral("W"), goods, v, PriceFrom, PriceTo)) != 0)
        return;
    for (int i = 0; i < kSalePriceCount; ++i)
        MainGrid->SetGridCell(kEditColumns[i], row, RoundByKindText(2, v[size_t(i)]));
}

void TfrmQueryWarePriceManage::tbAddClick()
{
    tbWorkLogClick(ToolItem(QStringLiteral("tbAdd")));
    if (!CompanyCheck())
        return;
    TExpParms parms;
    if (!EditPriceCreator(parms))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString company = GetSelectedCompanyID();
    // p follows kFormulaColumns, which is kEditColumns without the four purchase prices. That is
    // why p[7], the lowest sale price, goes to v[11] and not to v[7].
    const TFormulaWriter write = [&company](const QString& goods, const std::array<double, 15>& p) {
        // Positions 18-21 (the purchase prices) stay 0: mode B stores sale prices only.
        const TWareSalePrices v{p[0], p[1], p[2], p[3], p[4], p[5], p[6], 0, 0, 0, 0,
                                p[7], p[8], p[9], p[10], p[11], p[12], p[13], p[14]};
        return callWarePrices(warePriceArgs(company, QStringLiteral("B"), goods, v, QString(), QString())) == 0;
    };
    // Collects what the formulas start from, as the texts shown in the grid. ApplyPriceFormulas
    // works on this copy, so the cells change only when it is written back further down.
    const auto rowTexts = [this](int r) {
        TPriceRowTexts t;
        t.intoPrice = MainGrid->GetGridCell(17, r);
        t.costPrice = MainGrid->GetGridCell(16, r);
        for (int i = 0; i < 15; ++i)
            t.targets[size_t(i)] = MainGrid->GetGridCell(kFormulaColumns[i], r);
        t.wholesaleMargin = MainGrid->GetGridCell(29, r);
        return t;
    };
    const auto fail = [this](int r, const char* format) {
        // The wait cursor is taken back before the message appears. As the caller returns right
        // after, it is restored once on this way out and once on the normal one.
        QApplication::restoreOverrideCursor();
        priceSay(QStringLiteral("错误"),
                 QString::fromUtf8(format).arg(MainGrid->GetGridCell(2, r), MainGrid->GetGridCell(1, r)),
                 QStringLiteral("error"));
    };
    // Two passes over the same rows. With apply false no cell is changed and the first row whose
    // prices would go wrong ends the whole action; only when all rows have passed does the second
    // round apply the formulas.
    for (const bool apply : {false, true}) {
        for (int r = 1; r < MainGrid->RowCount(); ++r) {
            const QString goods = linkCell(1, r);
            // Padding rows have no id and class rows carry no prices of their own to set, so both
            // are left out.
            if (goods.isEmpty() || linkCell(4, r).toInt() > 0)
                continue;
            TPriceRowTexts t = rowTexts(r);
            if (!ApplyPriceFormulas(goods, t, apply, parms, write)) {
                // In the test pass the cursor moves to the offending row, where the user can look
                // at it before changing the formula.
                if (!apply)
                    MainGrid->SetRow(r);
                fail(r, apply ? "当物价公式应用到商品“%1”(商品编号%2)时发生错误！\r\n该商品及其列表中排列其后的商品未能应用价格公式！"
                              : "商品“%1”(商品编号%2)的售价将在应用物价公式后发生错误！\r\n请重新修改物价公式或者过滤掉该商品！");
                // A failure in the second pass leaves the rows above with their new prices; this
                // row and those after it keep the old ones.
                return;
            }
            if (!apply)
                continue;
            for (int i = 0; i < 15; ++i)
                MainGrid->SetGridCell(kFormulaColumns[i], r, t.targets[size_t(i)]);
            // The wholesale margin depends on the first preset price, which a formula may have
            // changed, so its text is written back as well.
            MainGrid->SetGridCell(29, r, t.wholesaleMargin);
        }
    }
    QApplication::restoreOverrideCursor();
}

// The first row holds the headings. A row whose goods is not found by barcode, code or name is
// passed over and not counted; the result is the number of rows stored.
int TfrmQueryWarePriceManage::ImportPriceRows(const QList<QStringList>& rows)
{
    if (rows.isEmpty())
        return 0;
    const QStringList header = rows.first();
    const auto cell = [&header](const QStringList& row, const char* name) { return ImportCell(header, row, name); };
    int written = 0;
    for (int i = 1; i < rows.size(); ++i) {
        const QStringList& row = rows[i];
        const QString goods = FindImportGoods(cell(row, "商品条码"), cell(row, "商品编号"), cell(row, "商品名称"));
        if (goods.isEmpty())
            continue;
        TWareSalePrices v{};
        // kImportHeaders runs in the editor's order, so index k is the same price here, in the
        // editor and in warePriceArgs.
        for (int k = 0; k < kSalePriceCount; ++k)
            v[size_t(k)] = ParseFloat(cell(row, kImportHeaders[k]));
        // Each row is a call of its own: on a negative result the import ends, and the rows stored
        // before it remain.
        if (callWarePrices(warePriceArgs(GetSelectedCompanyID(), QStringLiteral("W"), goods, v, QString(), QString())) < 0)
            break;
        ++written;
    }
    return written;
}

void TfrmQueryWarePriceManage::tbCommitClick()
{
    QList<QStringList> rows;
    if (!AskImportWorkbook(this,
                           QStringLiteral("该操作会从Excel文件中导入新的价格数据到对应商品中，\r\n提示选择的Excel文件列头必须和当前表格中的列名相同。\r\n是否确定要执行该操作？"),
                           rows))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ImportPriceRows(rows);
    QApplication::restoreOverrideCursor();
    // The grid is read anew whatever the count, because some rows may have been stored even if the
    // import stopped part-way.
    PostRefresh();
}

// The range is not sent to the server; FillGrid applies it to the margins it has computed, after
// the refresh has read the listing.
void TfrmQueryWarePriceManage::tbJobClick()
{
    if (FilterGainRange(MarginKind, MarginMin, MarginMax))
        PostRefresh();
}

void TfrmQueryWarePriceManage::tbQueryClick()
{
    TWareConditions c;
    // The dialog's order: code, standard, name, type, area, unit, supply, memo.
    const bool ok = SelectWareCondition(QStringLiteral("商品选择条件"), c);
    // The server expects code, name, type, standard, while the dialog gives the standard second.
    // So c[1] moves to the fourth place, and c[2] and c[3] each move up one.
    Conditions = {c[0], c[2], c[3], c[1], c[4], c[5], c[6], c[7]};
    if (ok)
        PostRefresh();
}

// The same button switches the comparison on and off. The flag decides which call LoadData makes
// and whether FillGrid shows columns 27 and 28.
void TfrmQueryWarePriceManage::tbCompareClick()
{
    CompareMode = !CompareMode;
    PostRefresh();
}

void TfrmQueryWarePriceManage::tbAnalyseClick()
{
    if (!CompanyCheck())
        return;
    const QString goods = linkCell(1, MainGrid->Row());
    // The id is tested before the right, so an empty row ends quietly without a check of right
    // 439.
    if (!goods.isEmpty() && CheckRight(kAnalyseRight, 1, true))
        ShowSingleWareAnalyse(kAnalyseRight, goods, GetCompanyID());
}

void TfrmQueryWarePriceManage::tbDateClick()
{
    if (!SelectDateRange(QStringLiteral("请输入进价的统计时间段"), PriceFrom, PriceTo, false))
        return;
    // The period is kept twice: PriceFrom and PriceTo go to the server, and the two text members
    // of the window are kept equal to them.
    StartDateText = PriceFrom;
    EndDateText = PriceTo;
    PostRefresh();
}

TfrmQueryWarePriceManage* ShowWarePriceManage(int rightNo, const QString& goodsId)
{
    QPointer<TfrmQueryWarePriceManage> w = new TfrmQueryWarePriceManage;
    w->ShowQuery(rightNo, goodsId, goodsId.isEmpty() ? QString() : QStringLiteral("SelfID"), QStringLiteral("00000"));
    // After a cancelled opening w is null if the window has already deleted itself, or points to
    // one that was never shown and is closed here. The caller gets null either way.
    if (w && !w->isVisible()) {
        w->close();
        return nullptr;
    }
    if (!w)
        return nullptr;
    // This comes after ShowQuery because two of the buttons depend on the row the filled grid
    // stands on.
    w->UpdatePriceManageButtons();
    return w;
}
