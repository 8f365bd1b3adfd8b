/*
 * Lists the goods prices of a chosen shop, lets the user walk the goods classes or filter the
 * list, and writes prices back. Handlers change the shared state (ShopID, CurWareID, Level,
 * WareConditions, the dates) and call PostRefresh; PriceCall packs that state into the server
 * call. LoadData fetches the rows, and ShowQueryData puts prices in the grid and ids in its link
 * grid, where the edit, open and rights code looks them up by current row. Level and ClassPath
 * move together so that ClassBack can return. ShowShopPriceManage sets the rights and filter
 * fields before it builds grid and tree.
 */
#include "chain/uQueryShopPriceManage.h"

#include "chain/ChainCalls.h"
#include "chain/ChainDialogs.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/DateRangeDialog.h"
#include "forms/MessageForm.h"
#include "core/login/LoginContext.h"
#include "core/login/Rights.h"
#include "core/lookup/RecordLookups.h"
#include "core/util/NumberUtils.h"
#include "core/util/TextUtils.h"
#include "masterdata/goods/PriceEditors.h"
#include "masterdata/select/uSelectBasic.h"
#include "queries/prices/PriceDialogs.h"
#include "queries/stock/StockReportCommon.h"

#include <QtCore/QDate>
#include <QtCore/QPointer>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtCore/QTimer>
#include <QtWidgets/QTreeWidget>

namespace {

constexpr int kPriceColCount = 27;
constexpr int kFirstPrice = 7;
constexpr int kPriceCount = 19;
// The order matters: entry i fills grid column kFirstPrice + i and a.prices[i], so MINPRICE at 7
// lands in column 14. The captions in SetupQueryGrid have to follow the same order.
const char* const kPriceFields[kPriceCount] = {"PriceRetail", "PrepPrice1", "PrepPrice2", "PrepPrice3", "PrepPrice4",
                                               "PrepPrice5", "PrepPrice6", "MINPRICE", "ShopPrice", "AllotPrice",
                                               "IntoPrice", "IntoPrice1", "IntoPrice2", "IntoPrice3", "MemberPrice1",
                                               "MemberPrice2", "MemberPrice3", "MemberPrice4", "MemberPrice5"};
// The price editor keeps the latest purchase prices before the minimum and delivery prices:
// its index of each grid price.
constexpr int kEditorIndex[kPriceCount] = {0, 1, 2, 3, 4, 5, 6, 11, 12, 13, 7, 8, 9, 10, 14, 15, 16, 17, 18};

// Turns an id into a prefix pattern: blank or the root id 00000 gives a bare percent sign, which
// matches everything, while 0000100002 gives 0000100002%, matching that id and the ids that start
// with it.
QString pattern(const QString& id)
{
    return IsBlank(id) || id == QLatin1String("00000") ? QStringLiteral("%") : id.trimmed() + QLatin1Char('%');
}

void say(const QString& text)
{
    QString answer;
    ShowMessageForm(QStringLiteral("提示信息"), text, QStringLiteral("myok"), answer);
}

} // namespace

TfrmQueryShopPriceManage::TfrmQueryShopPriceManage(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    QHBoxLayout* row = ycb::chain::SetUpChainWindow(*this, "frmQueryShopPriceManage", QStringLiteral("门店物价管理"));
    BName_Label = new QLabel(pnlTitle);
    BName_Label->setObjectName(QStringLiteral("BName_Label"));
    Pname_Label = new QLabel(pnlTitle);
    Pname_Label->setObjectName(QStringLiteral("Pname_Label"));
    row->addWidget(BName_Label);
    row->addWidget(Pname_Label);
    UseToolItems(*this, {{"tbClient", "门店", [this] { tbShopClick(); }},
                         {"tbSelect", "商品", [this] { tbSelectClick(); }},
                         {"tbEdit", "修改物价", [this] { tbEditClick(); }},
                         {"tbCopy", "导入物价", [this] { tbCopyClick(); }},
                         {"tbQuery", "查询商品", [this] { tbQueryClick(); }},
                         {"tbDate", "日期段", [this] { tbDateClick(); }},
                         {"tbRefresh", nullptr, {}}});
    LoadCompanySelector(QString());
    // Connected after LoadCompanySelector, so filling the box does not reach this handler and
    // cause a refresh while the window is still being built.
    connect(cbxCompany, &QComboBox::currentIndexChanged, this, [this] { PostRefresh(); });
    // The rule reads MainGrid->Row(), so it is queued to run from the event loop after the grid
    // has finished handling the selection. With this as the context object, Qt drops the call if
    // the window is gone by then.
    MainGrid->OnSelectCell = [this](QObject*, int, int, bool&) {
        QMetaObject::invokeMethod(this, [this] { ApplyRightRule(); }, Qt::QueuedConnection);
    };
    connect(TimerTree, &QTimer::timeout, this, [this] {
        QTreeWidgetItem* node = TreeView->currentItem();
        if (!node || !TreeReady)
            return;
        // Level becomes the number of ancestors: a top node gives 0, its child 1, a grandchild 2.
        int depth = 0;
        for (QTreeWidgetItem* p = node->parent(); p; p = p->parent())
            ++depth;
        CurWareID = TreeRecord(node).SelfID;
        Level = depth;
        PostRefresh();
    });
    const QDate today = QDate::currentDate();
    // On the 17th, addDays(1 - 17) goes back 16 days to the 1st, so the period starts out as the
    // current month up to today.
    FromDate = today.addDays(1 - today.day()).toString(Qt::ISODate);
    ToDate = today.toString(Qt::ISODate);
}

QString TfrmQueryShopPriceManage::Cell(int col, int row) const { return MainGrid->GetGridCell(col, row); }

// Without a link grid the result is empty, which callers take as a row without goods. Columns, as
// ShowQueryData fills them: 1 WareID, 2 ParentID, 3 NodeIndex, 4 NodeSum.
QString TfrmQueryShopPriceManage::Link(int col, int row) const
{
    const TStringExGrid* link = MainGrid->LinkGrid();
    return link ? link->Cells(col, row) : QString();
}

void TfrmQueryShopPriceManage::SetupQueryGrid()
{
    TfrmBaseQueryForm::SetupQueryGrid();
    QStringList captions{QStringLiteral("行号"), QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("商品型号"),
                         QStringLiteral("商品产地"), QStringLiteral("商品规格"), QStringLiteral("商品单位"),
                         QStringLiteral("商品价格|零售价")};
    for (int i = 1; i <= 6; ++i)
        captions << QStringLiteral("商品价格|预设售价%1").arg(i);
    captions << QStringLiteral("商品价格|最低售价") << QStringLiteral("商品价格|自营配送价") << QStringLiteral("商品价格|加盟配送价")
             << QStringLiteral("商品价格|最近进价");
    for (int i = 1; i <= 3; ++i)
        captions << QStringLiteral("商品价格|最近进价%1").arg(i);
    for (int i = 1; i <= 4; ++i)
        captions << QStringLiteral("商品价格|会员价%1").arg(i);
    // Column 25 shows MemberPrice5 under a caption of its own, after MemberPrice1 to 4 in columns
    // 21 to 24; the memo takes column 26 and completes the 27 captions.
    captions << QStringLiteral("商品价格|市场价") << QStringLiteral("备注");
    QStringList names;
    for (int i = 0; i < kPriceColCount; ++i)
        names << QStringLiteral("Col%1").arg(i);
    MainGrid->SetupGridCols(kPriceColCount, names, captions, {}, {}, {}, {}, {});
    MainGrid->SetCreateLinkGrid(true);
    if (TStringExGrid* link = MainGrid->LinkGrid())
        link->SetColCount(5);
    for (int c = kFirstPrice; c < kFirstPrice + kPriceCount; ++c)
        MainGrid->GridCol(c)->SetDataTypePro(dpPrice);
    MainGrid->SetRowCount(28);
}

// On false, RefreshMessage skips ShowQueryData. Result -1 and an exception share one message, -2
// means no data, and any other result counts as loaded.
bool TfrmQueryShopPriceManage::LoadData()
{
    TStockWaitCursor cursor;
    TfrmBaseQueryForm::LoadData();
    BName_Label->setText(IsBlank(ShopID) ? QStringLiteral("全部门店") : ycb::GetLongNameByID(QStringLiteral("AAAAABY"), ShopID));
    Pname_Label->setText(IsBlank(CurWareID) || CurWareID == QLatin1String("00000")
                             ? QStringLiteral("全部商品")
                             : ycb::GetLongNameByID(QStringLiteral("AAAAAFT"), CurWareID));
    ycb::chain::ShopPriceCall a = PriceCall(QStringLiteral("R"));
    a.goods = pattern(CurWareID);
    // A read replaces the exact shop id from PriceCall with a pattern, so a blank ShopID reads all
    // shops, in line with the label text set above.
    a.shop = pattern(ShopID);
    int r = -1;
    try {
        r = ycb::chain::SrvShopPrice(a, QueryDataSet);
    } catch (const std::exception&) {
        r = -1;
    }
    if (r == -1) {
        say(QStringLiteral("数据库访问失败！"));
        return false;
    }
    if (r == -2) {
        say(QStringLiteral("数据库中没有数据！"));
        return false;
    }
    return true;
}

bool TfrmQueryShopPriceManage::ShowQueryData()
{
    if (!TfrmBaseQueryForm::ShowQueryData())
        return false;
    const bool filled = ycb::chain::FillRecordRows(*this, [this](int row, TStringExGrid& link, const ycb::chain::RecordField& f) {
        const bool isClass = QueryDataSet.FieldByName(QStringLiteral("NodeSum")).AsInteger() > 0;
        MainGrid->SetGridCell(0, row, QString::number(row) + (isClass ? QStringLiteral(" ↓") : QString()));
        int c = 1;
        for (const char* name : {"CodeName", "LongName", "WareTYPE", "ProducingArea", "STANDARD", "UNIT1"})
            MainGrid->SetGridCell(c++, row, f(name));
        for (int i = 0; i < kPriceCount; ++i)
            MainGrid->SetGridCell(kFirstPrice + i, row,
                                  RoundByKindText(2, QueryDataSet.FieldByName(QLatin1String(kPriceFields[i])).AsFloat()));
        MainGrid->SetGridCell(26, row, f("Memo"));
        link.SetCells(1, row, f("WareID").trimmed());
        c = 2;
        for (const char* name : {"ParentID", "NodeIndex", "NodeSum"})
            link.SetCells(c++, row, f(name));
        // Remembers the class being listed so that ClassBack can return to it. A list without
        // class rows is not recorded, and index 0 is left alone.
        if (isClass && Level >= 1 && Level <= 5)
            ClassPath[size_t(Level)] = CurWareID;
    });
    ApplyRightRule();
    return filled;
}

void TfrmQueryShopPriceManage::RefreshMessage()
{
    if (!LoadData())
        return;
    setUpdatesEnabled(false);
    ShowQueryData();
    setUpdatesEnabled(true);
}

ycb::chain::ShopPriceCall TfrmQueryShopPriceManage::PriceCall(const QString& op) const
{
    ycb::chain::ShopPriceCall a;
    a.companyId = GetSelectedCompanyID();
    a.op = op;
    a.shop = ShopID;
    a.conditions = WareConditions;
    a.fromDate = FromDate;
    a.toDate = ToDate;
    return a;
}

// Runs on opening, after a fill and when the selection moves. It does not tell classes from goods,
// so tbEdit is also on for a class row when the right is held; tbEditClick turns that case away.
void TfrmQueryShopPriceManage::ApplyRightRule()
{
    QAction* edit = ToolItem(QStringLiteral("tbEdit"));
    edit->setEnabled(!IsBlank(Link(1, MainGrid->Row())) && CheckRight(RightNo, 2, false));
}

void TfrmQueryShopPriceManage::showClass(const QString& id)
{
    CurWareID = id;
    PostRefresh();
    if (QTreeWidgetItem* node = FindTreeNode(id, QStringLiteral("SelfID"))) {
        // The old value is put back instead of plain true, so a caller that had already switched
        // the tree off keeps it off.
        const bool ready = TreeReady;
        TreeReady = false; // the list follows the window here, not the tree
        TreeView->setCurrentItem(node);
        TreeReady = ready;
    }
}

void TfrmQueryShopPriceManage::OpenCurrentRow()
{
    const int row = MainGrid->Row();
    if (IsBlank(Link(1, row)))
        return;
    if (ParseInt(Link(4, row)) <= 0) {
        tbEditClick();
        return;
    }
    // The cap of 6 goes with ClassPath, which holds levels 1 to 5: from level 6 the way back still
    // starts at ClassPath[5].
    if (Level < 6)
        ++Level;
    showClass(Link(1, row));
}

// At level 3 this lists ClassPath[2]. The range test matters because the tree timer sets Level
// from the node's depth, which may lie past the array; then the current class is listed again.
void TfrmQueryShopPriceManage::ClassBack()
{
    if (Level <= 1)
        return;
    --Level;
    showClass(Level >= 1 && Level <= 5 ? ClassPath[size_t(Level)] : CurWareID);
}

void TfrmQueryShopPriceManage::tbShopClick()
{
    ycb::TBaseArray picks;
    if (SelectBasic(QLatin1Char('B'), QLatin1Char('0'), QString(), QStringLiteral("00000"), QString(), 0, 280, picks, 3) && !picks.isEmpty()) {
        ShopID = picks.front().SelfID.trimmed();
        // Another shop starts at the root: an empty CurWareID lists all goods, and Level 1 blocks
        // ClassBack.
        CurWareID.clear();
        Level = 1;
        PostRefresh();
        return;
    }
    // If the pick is cancelled while the first data row holds no goods, as when the window has
    // just opened without a shop, there is nothing to show and the window closes.
    if (IsBlank(Link(1, 1)))
        close();
}

void TfrmQueryShopPriceManage::tbSelectClick()
{
    ycb::TBaseArray picks;
    if (!SelectBasic(QLatin1Char('P'), QLatin1Char('0'), QString(), QStringLiteral("00000"), QString(), 0, 280, picks, 0, QString(),
                     QString(), QString(), GetSelectedCompanyID())
        || picks.isEmpty())
        return;
    CurWareID = picks.front().SelfID.trimmed();
    PostRefresh();
}

void TfrmQueryShopPriceManage::tbEditClick()
{
    tbWorkLogClick(ToolItem(QStringLiteral("tbEdit")));
    if (!ycb::chain::OwnCompanyChosen(GetSelectedCompanyID()))
        return;
    const int row = MainGrid->Row();
    const QString ware = Link(1, row);
    if (IsBlank(ware) || ParseInt(Link(4, row)) > 0)
        return;
    TWareSalePrices prices{};
    // Editor slot kEditorIndex[i] receives grid price i: the minimum price, i = 7, goes from
    // column 14 to prices[11], and the latest purchase price, i = 10, to prices[7]. The table
    // holds each index from 0 to 18 once, so the loop after the dialog reverses it without loss.
    for (int i = 0; i < kPriceCount; ++i)
        prices[size_t(kEditorIndex[i])] = ParseFloat(Cell(kFirstPrice + i, row));
    if (!EditWareSalePrices(prices))
        return;
    ycb::chain::ShopPriceCall a = PriceCall(QStringLiteral("W"));
    a.goods = ware;
    for (int i = 0; i < kPriceCount; ++i)
        a.prices[size_t(i)] = prices[size_t(kEditorIndex[i])];
    int r = -1;
    TClientDataSet answer;
    try {
        r = ycb::chain::SrvShopPrice(a, answer);
    } catch (const std::exception&) {
        r = -1;
    }
    if (r != 0)
        return;
    // After a result of 0 the row is rewritten with the values sent, in the same rounding as a
    // load, so no refresh is needed.
    for (int i = 0; i < kPriceCount; ++i)
        MainGrid->SetGridCell(kFirstPrice + i, row, RoundByKindText(2, a.prices[size_t(i)]));
}

void TfrmQueryShopPriceManage::tbCopyClick()
{
    tbWorkLogClick(ToolItem(QStringLiteral("tbCopy")));
    if (!ycb::chain::OwnCompanyChosen(GetSelectedCompanyID()))
        return;
    QString answer;
    ShowMessageForm(QStringLiteral("询问"), QStringLiteral("您确定要复制所有商品物价到本门店吗？"), QStringLiteral("myyesno"), answer,
                    QStringLiteral("question"));
    if (answer != QLatin1String("myok"))
        return;
    ycb::chain::ShopPriceCall a = PriceCall(QStringLiteral("C"));
    // Filters set in tbQueryClick must not narrow a copy that the question announced for all
    // goods.
    a.conditions = {};
    TClientDataSet ignored;
    try {
        ycb::chain::SrvShopPrice(a, ignored);
    } catch (const std::exception&) {
    }
    PostRefresh();
}

void TfrmQueryShopPriceManage::tbQueryClick()
{
    TWareConditions c;
    // The dialog's order: code, standard, full name, type, producing area, unit, ...
    c[0] = WareConditions[0];
    c[1] = WareConditions[3];
    c[2] = WareConditions[1];
    c[3] = WareConditions[2];
    c[4] = WareConditions[4];
    c[5] = WareConditions[5];
    if (!SelectWareCondition(QStringLiteral("商品选择条件"), c))
        return;
    // Exact inverse of the mapping above: the standard sits at 3 in WareConditions and at 1 in the
    // dialog, and comes back to 3. Changing one side alone would mix up the filters.
    WareConditions = {c[0], c[2], c[3], c[1], c[4], c[5]};
    PostRefresh();
}

void TfrmQueryShopPriceManage::tbDateClick()
{
    QString from = FromDate, to = ToDate;
    if (!SelectDateRange(QStringLiteral("请输入统计时间段"), from, to, false))
        return;
    FromDate = from;
    ToDate = to;
    StartDateText = from;
    EndDateText = to;
    PostRefresh();
}

void ShowShopPriceManage(int rightNo, const QString& parentClass)
{
    // The window can be closed and destroyed while ShowForm runs; QPointer then turns null and the
    // shop question is skipped.
    QPointer<TfrmQueryShopPriceManage> w = new TfrmQueryShopPriceManage;
    w->RightNo = rightNo;
    w->FilterField = QStringLiteral("SelfID");
    w->FilterValue = parentClass;
    w->Level = 1;
    w->ApplyRightRule();
    w->SetupQueryGrid();
    w->LoadClassTree(QStringLiteral("00000"), QLatin1Char('P'), QString());
    w->MainGrid->LoadColCustom(QString());
    w->ShowForm();
    if (w)
        w->tbShopClick();
}
