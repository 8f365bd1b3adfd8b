/*
 * Offers the reports that belong to a goods item, partner, employee, stock or department of a
 * bill, and starts the chosen one. Static tables give each menu item its tag, rights, opener name
 * and arguments; windows register under the opener names with SetRelatedReportOpener.
 * BuildRelatedReportMenu shows the items that have an opener, and a click goes through
 * RunRelatedReport, which checks the rights, fills in the arguments and calls the opener. The
 * form's methods at the end build these menus and supply the ids, read at the moment of the click.
 */
#include "bills/framework/BillRelatedReports.h"

#include "bills/framework/BaseBillForm.h"
#include "bills/framework/BillColorSize.h"
#include "controls/grid/StringExGrid.h"
#include "core/login/Rights.h"

#include <QtCore/QHash>
#include <QtWidgets/QMenu>


namespace ycb::bills {
namespace relatedreports {

// One row of a menu table. Argument texts "$id", "$name", "$code" and "$client" stand for the
// thing's id, the goods name and code and the bill's partner.
struct Entry {
    // Unique within one table only, since findEntry takes the first match; tag 1 exists in all
    // five menus.
    int tag;
    const char* caption; // null: dispatched, but no item on the base form
    // Slots not given are 0, so a single right needs no explicit end.
    int rights[3];       // all must be held; 0 ends the list
    const char* opener;
    // An entry that uses all five, such as ShowStockStatus, has no null at the end; the loop over
    // the array stops there by its size.
    const char* args[5]; // null ends the list
};

// This tag and the next stand in every table. Their arguments do not name the thing, so
// RunRelatedReport passes it in a filter.
constexpr int FareCourseTag = 101;
constexpr int DraftsTag = 102;
// Exists in the goods table only. Its row there is empty because right, opener and argument depend
// on the bill type and come from statisticsFor.
constexpr int BillStatisticsTag = 30;
constexpr int ColorSizeDistributeTag = 45; // the colour x size distribution exists only in the apparel profiles

// The order of the rows is the order of the menu. Rows without a caption, such as 18 to 20, can be
// run by tag but are not shown. Several rows share one opener and differ in the first argument, so
// that letter is part of what the row means.
const std::vector<Entry>& wareTable()
{
    static const std::vector<Entry> t = {
        {1, "商品保质期查询", {423}, "ShowWareShelfLife", {"$id", "1"}},
        {2, "商品库存状况", {421}, "ShowStockStatus", {"1", "K", "$name", "$code", "$id"}},
        {3, "商品库存分布", {435}, "ShowStockWareDistribute", {"P", "$id"}},
        {4, "借出商品状况", {427}, "ShowLendBorrowStock", {"9999999999", "0", "$id"}},
        {5, "借进商品状况", {427}, "ShowLendBorrowStock", {"9999999998", "0", "$id"}},
        {6, "商品物价管理", {521}, "ShowWarePriceManage", {"$id"}},
        {7, "商品盘点查询", {424}, "ShowStockCheckSheet", {"1", "$id"}},
        {8, "商品价格跟踪", {522}, "ShowWareCustomerPrice", {"$id", "$client"}},
        {9, "单商品多编号管理", {409}, "ShowWareMultiNumber", {"$id"}},
        {12, "库存商品上限报警", {422}, "ShowStockWarning", {"C", "0", "$id"}},
        {13, "库存商品下限报警", {422}, "ShowStockWarning", {"C", "1", "$id"}},
        {14, "商品序列号查询", {454}, "ShowWareSerialNo", {"2", "$id"}},
        {15, "商品进货统计", {432}, "ShowWareSaleStatList", {"B", "$id"}},
        {16, "商品进货退货统计", {475}, "ShowSellAndBuyAnalyse", {"B", "$id"}},
        {17, "商品销售统计", {431}, "ShowWareSaleStatList", {"S", "$id"}},
        {18, nullptr, {445}, "ShowGoodsSaleStat", {"Y", "$id"}},
        {19, nullptr, {445}, "ShowGoodsSaleStat", {"M", "$id"}},
        {20, nullptr, {445}, "ShowGoodsSaleStat", {"D", "$id"}},
        {21, "商品销售退货统计", {474}, "ShowSellAndBuyAnalyse", {"W", "$id"}},
        {22, "商品进货明细汇总表", {477}, "ShowSellAndBuyAnalyse", {"0", "$id"}},
        {23, "商品销售明细汇总表", {478}, "ShowSellAndBuyAnalyse", {"M", "$id"}},
        {24, "库存积压统计", {479}, "ShowSellAndBuyAnalyse", {"E", "$id"}},
        {25, "进销存变动表", {435}, "ShowWareChangeList", {"$id"}},
        {26, "商品换货统计", {476}, "ShowSellAndBuyAnalyse", {"G", "$id"}},
        {27, "商品销售排行榜", {494}, "ShowSaleRanking", {"P", "$id"}},
        {28, "商品经营日统计", {443}, "ShowWareWorkingDayReport", {"$id"}},
        {29, "商品综合统计", {421, 432, 431}, "ShowWareSaleStatList", {"A", "$id"}},
        {BillStatisticsTag, "通用单据统计", {}, "", {}},
        {32, "动态库存状况", {444}, "ShowVirtualStock", {"$id"}},
        {33, "委托库存状况", {449}, "ShowConsignmentStock", {"1", "$id"}},
        {34, "受托库存状况", {450}, "ShowConsignmentStock", {"5", "$id"}},
        {35, "维修商品库存", {463}, "ShowLendBorrowStock", {"9999999996", "0", "$id"}},
        {36, "待修商品库存", {463}, "ShowLendBorrowStock", {"9999999997", "0", "$id"}},
        {37, "库存序列号状况", {454}, "ShowSerialNoStatus", {"1", "$id"}},
        {38, "序列号跟踪查询", {454}, "ShowSerialNoStatus", {"2", "$id"}},
        {39, "商品进价波动表", {461}, "ShowWarePriceWave", {"B", "$id"}},
        {40, "商品进货类型分析", {473}, "ShowSellAndBuyAnalyse", {"X", "$id"}},
        {41, "商品智能补货计划", {480}, "ShowSellAndBuyAnalyse", {"D", "$id"}},
        {42, "销售流水报表", {431}, "ShowSellWasteBook", {"1"}},
        {43, "销售分布统计", {495}, "ShowSaleDistributeStat", {}},
        {44, "商品销售类型分析", {472}, "ShowSellAndBuyAnalyse", {"S", "$id"}},
        {ColorSizeDistributeTag, "库存商品分布II", {435}, "ShowStockColorSizeDistribute", {"P", "$id"}},
        {FareCourseTag, "经营历程查询", {405}, "ShowFareCourse", {"O"}},
        {DraftsTag, "草稿单据查询", {401}, "ShowDraftBills", {"1"}},
    };
    return t;
}

// In this table $id is the partner's id, because the form hands over ClientID as the target of
// this menu.
const std::vector<Entry>& clientTable()
{
    static const std::vector<Entry> t = {
        {1, "单位进货统计", {432}, "ShowWareSaleStatList", {"I", "$id"}},
        {2, "单位进货退货统计", {475}, "ShowSellAndBuyAnalyse", {"A", "$id"}},
        {3, "进货明细汇总表", {477}, "ShowSellAndBuyAnalyse", {"4", "$id"}},
        {4, "单位销售统计", {431}, "ShowWareSaleStatList", {"O", "$id"}},
        {5, "单位利润统计", {433}, "ShowClientProfitStat", {"B", "$id", "0", "00000"}},
        {6, "单位销售退货统计", {474}, "ShowSellAndBuyAnalyse", {"T", "$id"}},
        {7, "销售明细汇总表", {478}, "ShowSellAndBuyAnalyse", {"N", "$id"}},
        {8, "单位进货分布表", {432}, "ShowSellAndBuyAnalyse", {"J", "$id"}},
        {9, "单位销售分布表", {431}, "ShowSellAndBuyAnalyse", {"F", "$id"}},
        {10, "单位换货统计", {476}, "ShowSellAndBuyAnalyse", {"Q", "$id"}},
        {11, "客户销售排行榜", {494}, "ShowSaleRanking", {"B", "$id"}},
        {12, "单位销售优惠统计", {462}, "ShowSalePreferentialStat", {"B", "$id"}},
        {13, "往来账龄分析", {447}, "ShowAccountAging", {"101", "$id"}},
        {14, "单位回款统计", {433}, "ShowClientReceiveAnalyse", {"B", "$id"}},
        {15, "单位应收应付", {438}, "ShowClientReceivePay", {"B", "$id"}},
        {16, "往来单位分析", {437}, "ShowComeAndGoAnalyse", {"$id"}},
        {FareCourseTag, "经营历程查询", {405}, "ShowFareCourse", {"O"}},
        {DraftsTag, "草稿单据查询", {401}, "ShowDraftBills", {"1"}},
    };
    return t;
}

const std::vector<Entry>& employeeTable()
{
    static const std::vector<Entry> t = {
        {1, "职员进货退货统计", {475}, "ShowSellAndBuyAnalyse", {"1", "$id"}},
        {2, "职员进货明细汇总表", {477}, "ShowSellAndBuyAnalyse", {"9", "$id"}},
        {3, "职员销售统计", {433}, "ShowClientProfitStat", {"E", "$id", "0", "00000"}},
        {4, "职员销售退货统计", {474}, "ShowSellAndBuyAnalyse", {"Y", "$id"}},
        {5, "职员换货统计", {476}, "ShowSellAndBuyAnalyse", {"P", "$id"}},
        {6, "职员销售排行榜", {494}, "ShowSaleRanking", {"E", "$id"}},
        {7, "职员销售优惠统计", {462}, "ShowSalePreferentialStat", {"E", "$id"}},
        {8, "职员应收应付统计", {433}, "ShowPersonnelReceivePay", {"$id"}},
        {9, "职员费用统计", {428}, "ShowPersonnelChargeStat", {"$id"}},
        {FareCourseTag, "经营历程查询", {405}, "ShowFareCourse", {"O"}},
        {DraftsTag, "草稿单据查询", {401}, "ShowDraftBills", {"1"}},
    };
    return t;
}

// The two common rows have no caption here or in the department table: RunRelatedReport accepts
// their tags, but the built menu leaves them out.
const std::vector<Entry>& stockTable()
{
    static const std::vector<Entry> t = {
        {1, "仓库进货分布", {432}, "ShowSellAndBuyAnalyse", {"H", "$id"}},
        {2, "仓库进货退货统计", {475}, "ShowSellAndBuyAnalyse", {"2", "$id"}},
        {3, "仓库进货明细汇总表", {477}, "ShowSellAndBuyAnalyse", {"V", "$id"}},
        {4, "仓库销售分布", {431}, "ShowSellAndBuyAnalyse", {"C", "$id"}},
        {5, "仓库销售排行榜", {494}, "ShowSaleRanking", {"K", "$id"}},
        {6, "库存积压统计", {479}, "ShowSellAndBuyAnalyse", {"E", "$id"}},
        {7, "仓库换货统计", {476}, "ShowSellAndBuyAnalyse", {"R", "$id"}},
        {FareCourseTag, nullptr, {405}, "ShowFareCourse", {"O"}},
        {DraftsTag, nullptr, {401}, "ShowDraftBills", {"1"}},
    };
    return t;
}

const std::vector<Entry>& departmentTable()
{
    static const std::vector<Entry> t = {
        {1, "部门销售统计", {431}, "ShowDepartmentSaleStat", {"$id"}},
        {2, "部门销售优惠统计", {462}, "ShowSalePreferentialStat", {"D", "$id"}},
        {3, "部门费用统计", {452}, "ShowDepartmentFareDetail", {"$id"}},
        {FareCourseTag, nullptr, {405}, "ShowFareCourse", {"O"}},
        {DraftsTag, nullptr, {401}, "ShowDraftBills", {"1"}},
    };
    return t;
}

const std::vector<Entry>& tableOf(RelatedMenu menu)
{
    switch (menu) {
    case RelatedMenu::Ware: return wareTable();
    case RelatedMenu::Client: return clientTable();
    case RelatedMenu::Employee: return employeeTable();
    case RelatedMenu::Stock: return stockTable();
    case RelatedMenu::Department: return departmentTable();
    }
    // Reached only by a value outside the enumeration, which is treated as the goods menu.
    return wareTable();
}

// The pointer leads into a static table that is never changed, so it stays valid; null means the
// menu has no such tag.
const Entry* findEntry(RelatedMenu menu, int tag)
{
    for (const Entry& e : tableOf(menu))
        if (e.tag == tag)
            return &e;
    return nullptr;
}

// Keyed by opener name, not by tag, so one registration serves every row that names the opener, in
// all menus.
QHash<QString, RelatedReportOpener>& openers()
{
    static QHash<QString, RelatedReportOpener> table;
    return table;
}

// The bill statistics item follows the bill type: its right, its opener and the opener's mode.
struct StatisticsChoice {
    int right;
    const char* opener;
    QString mode;
};
// Types 152 and 156 share the settlement opener and are told apart by the mode 1 or 2. The rest
// send their own number as text: type 106 gives right 459 and mode 106, and a type not listed
// falls to right 434.
StatisticsChoice statisticsFor(int billType)
{
    if (billType == 152)
        return {449, "ShowConsignmentSettleStat", QStringLiteral("1")};
    if (billType == 156)
        return {450, "ShowConsignmentSettleStat", QStringLiteral("2")};
    if (billType == 105 || billType == 106 || billType == 111)
        return {459, "ShowBillStatistics", QString::number(billType)};
    if (billType == 107 || billType == 114)
        return {460, "ShowBillStatistics", QString::number(billType)};
    if (billType == 481)
        return {481, "ShowBillStatistics", QString::number(billType)};
    return {434, "ShowBillStatistics", QString::number(billType)};
}

// Never empty for the present tables, which RunRelatedReport relies on when it takes the front
// element. A new row needs at least one right; the bill statistics row alone may leave it out.
std::vector<int> rightsOf(const Entry& e, int billType)
{
    if (e.tag == BillStatisticsTag && e.rights[0] == 0)
        return {statisticsFor(billType).right};
    std::vector<int> r;
    for (int n : e.rights)
        if (n != 0)
            r.push_back(n);
    return r;
}

// Puts the bill type and the id into the filter field of the menu's thing.
RelatedReportFilter filterFor(RelatedMenu menu, const RelatedReportTarget& target)
{
    RelatedReportFilter f;
    // A blank id returns before the bill type is set, so the filter is then wholly at its
    // defaults.
    if (target.id.trimmed().isEmpty())
        return f;
    f.BillType = target.billType;
    switch (menu) {
    case RelatedMenu::Ware: f.WareID = target.id; break;
    case RelatedMenu::Client: f.ClientID = target.id; break;
    case RelatedMenu::Employee: f.PersonID = target.id; break;
    case RelatedMenu::Stock: f.StockID = target.id; break;
    case RelatedMenu::Department: f.BranchID = target.id; break;
    }
    return f;
}

} // namespace relatedreports


// An empty function removes the entry instead of being stored, so whatever is found in the table
// can be called without a further test.
void SetRelatedReportOpener(const QString& name, RelatedReportOpener opener)
{
    if (opener)
        relatedreports::openers().insert(name, std::move(opener));
    else
        relatedreports::openers().remove(name);
}

bool HasRelatedReportOpener(const QString& name) { return relatedreports::openers().contains(name); }

// Used by the menu and by RunRelatedReport alike, so an item is shown under the same opener name
// that a click will look up.
QString RelatedReportOpenerName(RelatedMenu menu, int tag, int billType)
{
    const relatedreports::Entry* e = relatedreports::findEntry(menu, tag);
    if (!e)
        return {};
    if (e->tag == relatedreports::BillStatisticsTag && menu == RelatedMenu::Ware)
        return QString::fromLatin1(relatedreports::statisticsFor(billType).opener);
    return QString::fromLatin1(e->opener);
}

// Returns true once the opener has been called. An unknown tag, a missing right and an
// unregistered opener all give false, and the rights are asked before the opener is looked up.
bool RunRelatedReport(RelatedMenu menu, int tag, const RelatedReportTarget& target)
{
    const relatedreports::Entry* e = relatedreports::findEntry(menu, tag);
    if (!e)
        return false;
    // All rights are needed and the first one missing ends the loop: goods item 29 asks 421, then
    // 432, then 431.
    for (int right : relatedreports::rightsOf(*e, target.billType))
        if (!CheckRight(right, 1, true))
            return false;
    RelatedReportCall call;
    call.opener = RelatedReportOpenerName(menu, tag, target.billType);
    const auto found = relatedreports::openers().constFind(call.opener);
    if (found == relatedreports::openers().constEnd())
        return false;
    // The opener is told one right only, the first of the row; item 29 passes 421.
    call.rightNo = relatedreports::rightsOf(*e, target.billType).front();
    // The statistics row has no arguments in the table; its mode is the single argument and the
    // goods id is not passed.
    if (menu == RelatedMenu::Ware && tag == relatedreports::BillStatisticsTag) {
        call.args << relatedreports::statisticsFor(target.billType).mode;
    } else {
        // Placeholders are replaced whole and in place, so the opener can read by position. Goods
        // item 2 with id W1, name Tea and code T01 sends 1, K, Tea, T01, W1.
        for (const char* a : e->args) {
            if (!a)
                break;
            const QString arg = QString::fromUtf8(a);
            if (arg == QLatin1String("$id"))
                call.args << target.id;
            else if (arg == QLatin1String("$name"))
                call.args << target.wareName;
            else if (arg == QLatin1String("$code"))
                call.args << target.wareCode;
            else if (arg == QLatin1String("$client"))
                call.args << target.clientId;
            else
                call.args << arg;
        }
    }
    // The filter carries the id for these two reports, and blankId tells the opener that there was
    // none.
    if (tag == relatedreports::FareCourseTag || tag == relatedreports::DraftsTag) {
        call.filter = relatedreports::filterFor(menu, target);
        call.blankId = target.id.trimmed().isEmpty();
    }
    (*found)(call);
    return true;
}

// The target function is copied into each item's handler and called at the click, not here. The
// menu belongs to the parent widget and can come back empty, so callers should test isEmpty before
// showing it.
QMenu* BuildRelatedReportMenu(QWidget* parent, RelatedMenu menu, int billType,
                              std::function<RelatedReportTarget()> target)
{
    auto* m = new QMenu(parent);
    for (const relatedreports::Entry& e : relatedreports::tableOf(menu)) {
        // Leaves out items that a click could not start. Rights are not looked at here; they are
        // asked when the item is chosen.
        if (!e.caption || !HasRelatedReportOpener(RelatedReportOpenerName(menu, e.tag, billType)))
            continue;
        if (menu == RelatedMenu::Ware && e.tag == relatedreports::ColorSizeDistributeTag && !IsColorSizeProfile())
            continue;
        // Sets the common reports apart from the special ones, but not as the first thing in a
        // menu that has no items yet.
        if (e.tag == relatedreports::FareCourseTag && !m->isEmpty())
            m->addSeparator();
        QAction* a = m->addAction(QString::fromUtf8(e.caption));
        a->setData(e.tag);
        const int tag = e.tag;
        // The menu is the context object, so the connection ends with it and the captured target
        // function is released.
        QObject::connect(a, &QAction::triggered, m, [menu, tag, target] { RunRelatedReport(menu, tag, target()); });
    }
    return m;
}

} // namespace ycb::bills

namespace {
// Fills what all menus need; names, stock and partner stay at their defaults unless the caller
// adds them.
ycb::bills::RelatedReportTarget relatedTargetOf(int billType, const QString& id)
{
    ycb::bills::RelatedReportTarget t;
    t.billType = billType;
    t.id = id;
    return t;
}
} // namespace

// Replaces the menu held by the form, which HeaderReportMenu shares, so a pointer returned earlier
// by either method is invalid after this call. The form remains the owner.
QMenu* TfrmBaseBillForm::WareReportMenu(int row)
{
    delete RelatedReportMenu;
    RelatedReportMenu = ycb::bills::BuildRelatedReportMenu(this, ycb::bills::RelatedMenu::Ware, BillType, [this, row] {
        // Read at the click: the row may have changed while the menu was open.
        ycb::bills::RelatedReportTarget t = relatedTargetOf(BillType, RowHasWare(row) ? BillRows[size_t(row)].SelfID : QString());
        // An empty id means that the row holds no goods by the time of the click, so its name and
        // code cells are not read.
        if (!t.id.isEmpty() && MainGrid) {
            t.wareName = MainGrid->Cells(2, row);
            t.wareCode = MainGrid->Cells(1, row);
        }
        t.stockId = StockID;
        t.clientId = ClientID;
        return t;
    });
    return RelatedReportMenu;
}

// Chooses the menu and the form field for a header tag: 2 is the partner, 3 the stock, 4 the
// employee and 7 the department.
QMenu* TfrmBaseBillForm::HeaderReportMenu(int headerTag)
{
    using ycb::bills::RelatedMenu;
    RelatedMenu kind;
    // A pointer to the member rather than a copy of the id, so the handler reads the value the
    // form has when the item is clicked.
    QString TfrmBaseBillForm::*field = nullptr;
    switch (headerTag) {
    case 2: kind = RelatedMenu::Client, field = &TfrmBaseBillForm::ClientID; break;
    case 3: kind = RelatedMenu::Stock, field = &TfrmBaseBillForm::StockID; break;
    case 4: kind = RelatedMenu::Employee, field = &TfrmBaseBillForm::PersonID; break;
    case 7: kind = RelatedMenu::Department, field = &TfrmBaseBillForm::projectid; break;
    // Leaves before the delete below, so the menu built last stays alive for an unknown tag.
    default: return nullptr;
    }
    delete RelatedReportMenu;
    RelatedReportMenu = ycb::bills::BuildRelatedReportMenu(this, kind, BillType,
                                                           [this, field] { return relatedTargetOf(BillType, this->*field); });
    return RelatedReportMenu;
}

void TfrmBaseBillForm::MainGridContextMenu(const QPoint& pos)
{
    if (!MainGrid)
        return;
    // The result holds the column in x and the row in y.
    const QPoint cell = MainGrid->MouseToCell(pos.x(), pos.y());
    const QPoint global = MainGrid->viewport()->mapToGlobal(pos);
    // A click on the fixed rows, or one whose row number is negative, opens no menu.
    if (cell.y() < MainGrid->FixedRows())
        return;
    // Columns 1 and 2 show the goods code and name, the cells that WareReportMenu reads.
    if (cell.x() == 1 || cell.x() == 2) {
        // Without any registered goods report the menu is empty, and the grid's general menu opens
        // instead.
        if (QMenu* m = WareReportMenu(cell.y()); m && !m->isEmpty()) {
            // popup returns at once, so the menu has to outlive this method; the form keeps it
            // until the next one is built.
            m->popup(global);
            return;
        }
    }
    if (GridPopupMenu)
        GridPopupMenu->popup(global);
}
