/*
 * Each menu goes through three steps: a Build function creates hidden, numbered items, a Show
 * function reveals those that suit the clicked label or row, and a Run function acts on the number
 * of the chosen item. The Show step also leaves the payer's id in g_payer or the id column in
 * g_idColumn, and the Run step reads it back, so Show has to come first for the same label or
 * grid. Row ids are read from the link grid behind the visible grid. Windows of other areas are
 * reached through the function slots of RepairMenuLinks, which are tested before each call.
 */
#include "repair/order/RepairBillMenus_QX.h"

#include "bills/entry/drafts/uQueryDraftBill.h"
#include "bills/entry/lines/uQuerySerialNo.h"
#include "controls/grid/StringExGrid.h"
#include "core/login/Rights.h"
#include "core/util/NumberUtils.h"
#include "masterdata/RecordEdit.h"
#include "queries/stock/uQueryOrderStockRep.h"
#include "queries/stock/uQueryStockWare.h"
#include "repair/BasicInfoList_QX.h"
#include "repair/order/RepairBatchAllot_QX.h"
#include "repair/order/RepairGridLayout_QX.h"
#include "repair/order/RepairMaster_QX.h"
#include "repair/order/RepairOrderWindow_QX.h"
#include "repair/order/RepairRowCalc_QX.h"

#include <QAction>
#include <QMenu>

namespace {

constexpr int kLabelTagOffset = 10000;
constexpr char kTagProperty[] = "ycbTag";

// Shared by a menu's visibility step and its action, as the window has one pop-up open at a time.
QString g_payer;
// Link-grid column from which RunDetailMenuItem_QX takes the row's id: ShowDetailMenuItems_QX sets
// 2 for kinds 2, 5 and 11, and 6 for kinds 3 and 4.
int g_idColumn = 2;

// A label carries its field tag plus 10000, so a property of 11035 gives tag 1035. A null sender
// or a missing property gives 0, so a rule entry of 0 must not be compared without a guard.
int labelTag(const QObject* sender)
{
    const QVariant v = sender ? sender->property(kTagProperty) : QVariant();
    return v.isValid() ? v.toInt() - kLabelTagOffset : 0;
}

void show(QMenu* menu, std::initializer_list<int> numbers)
{
    // Items are only turned on here, and a number without an item is passed over.
    for (int n : numbers)
        if (QAction* a = FindMenuItemByTag_QX(menu, n))
            a->setVisible(true);
}

QString linkCell(TStringExGrid* grid, int col, int row) { return RepairLinkCell_QX(grid, col, row); }

bool rowHasId(TStringExGrid* grid, int row) { return RepairRowHasId_QX(grid, row); }

// toInt gives 0 for a blank or non-numeric id, so such a row counts as unsaved just like one that
// holds 0.
bool rowUnsaved(TStringExGrid* grid, int row) { return linkCell(grid, 0, row).trimmed().toInt() == 0; }

void fill(QMenu* menu, const char* name, std::initializer_list<const char*> captions)
{
    // The name has to be set before the items are made, because NewMenuItem_QX builds their object
    // names from it. A name the menu already has is kept.
    if (menu->objectName().isEmpty())
        menu->setObjectName(QLatin1String(name));
    int n = 0;
    // Separators are counted too, so the place in the list is the item number: in the detail menu
    // the first "-" is 5 and 查看维修项目 is 6. A caption inserted in the middle shifts the numbers that
    // the Show and Run functions use.
    for (const char* c : captions)
        NewMenuItem_QX(menu, ++n, QString::fromUtf8(c))->setVisible(false);
}

} // namespace

QString RepairLinkCell_QX(TStringExGrid* grid, int col, int row)
{
    TStringExGrid* link = grid ? grid->LinkGrid() : nullptr;
    // Row 0 counts as outside, like a row past the end or a grid without a link grid. Callers can
    // therefore pass the current row unchecked and get a blank.
    return link && row > 0 && row < link->RowCount() ? link->GetGridCell(col, row) : QString();
}

bool RepairRowHasId_QX(TStringExGrid* grid, int row) { return !RepairLinkCell_QX(grid, 0, row).trimmed().isEmpty(); }

QAction* NewMenuItem_QX(QMenu* menu, int number, const QString& caption)
{
    QAction* a = caption == QLatin1String("-") ? menu->addSeparator() : menu->addAction(caption);
    a->setObjectName(menu->objectName() + QLatin1Char('_') + QString::number(number));
    // Separators get their number as well, which lets the Show functions reveal them by number
    // like any command.
    a->setData(number);
    return a;
}

QAction* FindMenuItemByTag_QX(QMenu* menu, int tag)
{
    if (!menu)
        return nullptr;
    // The isValid test matters for tag 0: an action without data would also convert to 0 and
    // match.
    for (QAction* a : menu->actions())
        if (a->data().isValid() && a->data().toInt() == tag)
            return a;
    return nullptr;
}

void BuildHeaderMenu_QX(QWidget*, QMenu* menu, int)
{
    fill(menu, "mnHeader",
         {"车辆信息", "车主信息", "车主应收应付", "保险公司信息", "保险公司应收应付", "索赔单位信息",
          "索赔单位应收应付", "车辆历史查询"});
}

void BuildDetailMenu_QX(QWidget*, QMenu* menu, int)
{
    fill(menu, "mnDetail",
         {"删除当前行", "领用配件", "维修派工", "批量派工", "-", "查看维修项目", "项目历史信息", "查看附加项目", "-",
          "编辑商品序号", "查看商品信息", "商品物价管理", "商品价格跟踪", "商品库存状况", "动态库存状况", "-",
          "经营历程查询", "单据草稿查询"});
}

void ShowHeaderMenuItems_QX(QObject* sender, QMenu* menu, int billType, int, const TBillMasterRecord& master, int)
{
    const int tag = labelTag(sender);
    // Field tags by role for one bill type; 0 means that the type has no such label.
    struct TRule {
        int car1, car2, owner, insurer, claim;
    };
    TRule r{};
    switch (billType) {
    case 251:
    case 255: r = {1002, 0, 1035, 1020, 1030}; break;
    case 252: r = {1002, 0, 0, 0, 0}; break;
    case 253: r = {1002, 1003, 1035, 0, 1046}; break;
    case 254: r = {1002, 1003, 1035, 1047, 0}; break;
    default: return;
    }
    // Reveals the two neighbouring items of one payer and remembers the id for the Run step. In
    // type 254 a click on tag 1047 with an insurer set shows items 4 and 5 and puts PClientID in
    // g_payer. The test for 0 keeps an untagged label from matching an unused role.
    auto payer = [&](int fieldTag, const QString& id, int first) {
        if (fieldTag != 0 && tag == fieldTag && !id.trimmed().isEmpty()) {
            show(menu, {first, first + 1});
            g_payer = id;
        }
    };
    if ((tag == r.car1 || (r.car2 != 0 && tag == r.car2)) && master.CarID != 0)
        show(menu, {1, 8});
    payer(r.owner, master.CClientID, 2);
    payer(r.insurer, master.PClientID, 4);
    payer(r.claim, master.WClientID, 6);
}

void ShowDetailMenuItems_QX(TStringExGrid* grid, QMenu* menu, int billType, int, const TBillMasterRecord& master,
                            int editState)
{
    if (!grid)
        return;
    const int kind = grid->PositionTag;
    const int row = grid->Row();
    const bool id = rowHasId(grid, row);
    if (editState == 1) {
        if (billType == 251) {
            // Kind 4 differs from the other kinds here: its row can be deleted only while its id
            // is still 0 or blank.
            if (kind == 1 || kind == 2 || kind == 3 || kind == 5 || kind == 6 || kind == 7 || kind == 11 ||
                (kind == 4 && rowUnsaved(grid, row)))
                show(menu, {1});
            if (kind == 3 && id && master.Grid(rgIssuedParts))
                show(menu, {2});
            if ((kind == 2 || kind == 11) && id)
                show(menu, {3, 4});
        } else if (billType >= 252 && billType <= 254) {
            if (kind == 2 || kind == 4 || kind == 5)
                show(menu, {1});
        } else if (billType == 255) {
            if (kind == 2 || kind == 5 || kind == 11 || (kind == 4 && rowUnsaved(grid, row)))
                show(menu, {1});
            if ((kind == 2 || kind == 11) && id)
                show(menu, {3, 4});
        }
    }
    // What follows needs a row id. Without one g_idColumn keeps its old value, which does no harm
    // because the commands shown above (1 to 4) do not use the id.
    if (!id)
        return;
    if (kind == 2 || kind == 11) {
        show(menu, {5, 6, 7});
        g_idColumn = 2;
    } else if (kind == 5) {
        show(menu, {5, 8});
        g_idColumn = 2;
    } else if (kind == 3 || kind == 4) {
        show(menu, {9, 11, 14, 15, 16, 17, 18});
        if (RepairMenuLinks().priceManage)
            show(menu, {12});
        if (RepairMenuLinks().customerPrice)
            show(menu, {13});
        g_idColumn = 6;
    }
    if (kind == 4)
        show(menu, {10});
}

void RunHeaderMenuItem_QX(QWidget* form, QObject*, QAction* item, int, int, const TBillMasterRecord& master, int)
{
    // A car is required for every header command, the payers' items included.
    if (!item || master.CarID == 0)
        return;
    switch (item->data().toInt()) {
    case 1: OpenBasicInfoFromBill_QX(QLatin1Char('Y'), master.CarID); break;
    case 2:
    case 4:
    case 6:
        if (CheckRight(304, 1, true))
            OpenBasicInfoFromBill(form, QLatin1Char('B'), g_payer, 0);
        break;
    case 3:
    case 5:
    case 7:
        if (CheckRight(438, 1, true) && RepairMenuLinks().receivePay)
            RepairMenuLinks().receivePay(g_payer);
        break;
    case 8:
        if (RepairOrderQueries().carHistory)
            RepairOrderQueries().carHistory(master.CarID);
        break;
    default: break;
    }
}

bool RunDetailMenuItem_QX(QWidget* form, TStringExGrid* grid, QAction* item, int billType, int billId,
                          const TBillMasterRecord& master, int editState, QStringList& rowList)
{
    if (!item || !grid)
        return false;
    const int kind = grid->PositionTag;
    const int row = grid->Row();
    const QString id = linkCell(grid, g_idColumn, row);
    const TRepairMenuLinks& links = RepairMenuLinks();
    switch (item->data().toInt()) {
    // Commands 1 to 4 test the edit state again at the time of the click, and their result tells
    // the caller whether the rows changed.
    case 1: return editState == 1 && DeleteGridRow_QX(grid, kind, row, rowList);
    case 2: {
        const auto& issue = RepairRowCommands().issue;
        return editState == 1 && issue && issue(grid, billId, billType, master, row);
    }
    case 3:
    case 4:
        // Item 3 allots the current row; item 4 passes row 0 instead of a certain row.
        return editState == 1 && ShowBatchAllot(grid, item->data().toInt() == 3 ? row : 0, billId, billType, kind, master);
    case 6: OpenBasicInfoFromBill_QX(QLatin1Char('J'), id.toLongLong()); return false;
    case 8: OpenBasicInfoFromBill_QX(QLatin1Char('X'), id.toLongLong()); return false;
    case 7:
        if (CheckRight(964, 1, true) && RepairOrderQueries().itemHistory)
            RepairOrderQueries().itemHistory(billId);
        return false;
    case 10: {
        const QString goods = linkCell(grid, 6, row);
        if (goods.trimmed().isEmpty())
            return false;
        QString serials = linkCell(grid, 27, row);
        double count = ParseFloat(grid->GetGridCell(14, row));
        if (!InputBillSerialNo(QStringLiteral("StockWare"), billType, billId, serials, count, goods,
                               linkCell(grid, 13, row), master.ClientID, 0, 0, true, 0))
            return false;
        // The serials are kept twice in the link grid, raw in column 27 and formatted in column 2.
        // The count goes to column 14 of the visible grid and column 7 of the link grid, so that
        // both agree.
        TStringExGrid* link = grid->LinkGrid();
        link->SetGridCell(27, row, serials);
        link->SetGridCell(2, row, ycb::entry::FormatSerialNoText(serials));
        const QString qty = RoundByKindText(1, count);
        grid->SetGridCell(14, row, qty);
        link->SetGridCell(7, row, qty);
        // Both amounts follow the new count: with 12.5 in column 15 and a count of 3, column 16
        // gets 37.5 before rounding. Columns 18 and 19 work the same way.
        grid->SetGridCell(16, row, RoundByKindText(4, ParseFloat(grid->GetGridCell(15, row)) * count));
        grid->SetGridCell(19, row, RoundByKindText(4, ParseFloat(grid->GetGridCell(18, row)) * count));
        return true;
    }
    case 11:
        if (CheckRight(308, 1, true))
            OpenBasicInfoFromBill(form, QLatin1Char('P'), id, 1);
        return false;
    case 12:
        if (CheckRight(521, 1, true) && links.priceManage)
            links.priceManage(id);
        return false;
    case 13:
        if (CheckRight(522, 1, true) && links.customerPrice)
            links.customerPrice(id);
        return false;
    case 14:
        if (CheckRight(421, 1, true))
            ShowStockStatus(421, true, QLatin1Char('K'), id, QString(), QString());
        return false;
    case 15:
        if (CheckRight(444, 1, true))
            ShowVirtualStock(444, id);
        return false;
    case 17:
        // Without a goods id the bill type is dropped to 0 as well.
        if (CheckRight(405, 1, true) && links.fareCourse)
            links.fareCourse(id, id.trimmed().isEmpty() ? 0 : billType);
        return false;
    case 18:
        if (CheckRight(401, 1, true)) {
            TFilterRecord filter;
            // The filter is filled only when there is a goods id; otherwise it stays at its
            // defaults and the fourth argument of ShowDraftBills becomes true.
            if (!id.trimmed().isEmpty()) {
                filter.WareID = id;
                filter.BillType = billType;
            }
            ShowDraftBills(401, 1, filter, id.trimmed().isEmpty(), QString());
        }
        return false;
    default: return false;
    }
}

TRepairMenuLinks& RepairMenuLinks()
{
    // One shared object, created on the first call; an installer writes its slots through the
    // returned reference.
    static TRepairMenuLinks links;
    return links;
}
