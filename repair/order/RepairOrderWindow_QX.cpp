/*
 * Builds the window shared by bill types 251 to 255: header fields, one grid page per kind, the
 * right-click menus and the printed total. Opening runs through the openers set by
 * InstallRepairOrderWindows into OpenRepairBill, which creates the type's window, loads the bill
 * and then shows it. A right-click first stores its target in m_menuSender or m_menuGrid, and the
 * chosen menu action reads it back. Extracting, merging, packages and the order picker come from
 * two shared tables of functions, where an empty entry switches its command off. The window looks
 * at showWorkshopItems and pickStored while it is being built, so those two must be filled before
 * it is created.
 */
#include "repair/order/RepairOrderWindow_QX.h"

#include "repair/order/RepairReception_QX.h"
#include "repair/order/RepairFast_QX.h"
#include "repair/order/RepairClaim_QX.h"

#include "controls/edit/ExComboBox.h"
#include "controls/edit/ExEdit.h"
#include "controls/grid/StringExGrid.h"
#include "core/login/Rights.h"
#include "core/util/NumberUtils.h"
#include "repair/SysPublic_QX.h"
#include "repair/order/RepairBillMenus_QX.h"
#include "repair/order/RepairBillOpener.h"
#include "repair/order/RepairGridLayout_QX.h"
#include "controls/print/PrintMenu.h"
#include "controls/print/PrintTypes.h"

#include <QtGui/QAction>

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>

namespace repairwindow {

// Type 255 has no case of its own: it takes the default, as would a number outside 251 to 254.
QString captionOf(int billType)
{
    switch (billType) {
    case 251: return QStringLiteral("汽修接车单");
    case 252: return QStringLiteral("维修报销单");
    case 253: return QStringLiteral("三包索赔单");
    case 254: return QStringLiteral("保险理赔单");
    default: return QStringLiteral("美容快修单");
    }
}

// One detail page: the kind doubles as the index into m_grids and as the key the grid is
// registered under. The caption is UTF-8 and has to go through QString::fromUtf8.
struct TPage {
    int kind;
    const char* caption;
};

// The list order is the order in which the constructor adds the pages. A kind missing from a
// type's list gets no grid, so code that reads m_grids has to allow for a null slot.
QList<TPage> pagesOf(int billType)
{
    if (billType == 251)
        return {{rgCheckIn, "接车检测"},   {rgRepairItems, "维修项目"}, {rgRequiredParts, "需求配件"},
                {rgIssuedParts, "领用配件"}, {rgPlusItems, "附加项目"},   {rgAccessories, "随车附件"},
                {rgCompletion, "完工检测"}};
    // The quick order stacks its four item grids in a panel; the other pages stay in its hidden
    // page control, loaded and printed all the same.
    if (billType == 255)
        return {{rgRepairItems, "维修项目"}, {rgIssuedParts, "领用配件"}, {rgPlusItems, "附加项目"},
                {rgFreeItems, "会员免费项目"}, {rgCheckIn, "进厂检测"}, {rgRequiredParts, "需求配件"},
                {rgAccessories, "随车附件"}, {rgCompletion, "完工检测"}};
    // Types 252, 253 and 254 share these three pages.
    return {{rgRepairItems, "维修项目"}, {rgIssuedParts, "领用配件"}, {rgPlusItems, "附加项目"}};
}

} // namespace repairwindow

using namespace repairwindow;

TfrmRepairOrder_QX::TfrmRepairOrder_QX(int billType, QWidget* parent) : TfrmBaseBillForm_QX(parent)
{
    BillType = billType;
    setObjectName(QStringLiteral("TfrmRepairOrder_QX"));
    setWindowTitle(captionOf(billType));
    AddHeaderEdit(1001, QStringLiteral("单号"), 0, 0);
    AddHeaderEdit(1002, QStringLiteral("车牌号"), 0, 1, true);
    AddHeaderEdit(1003, QStringLiteral("VIN码"), 0, 2, true);
    AddHeaderEdit(1004, QStringLiteral("车型"), 0, 3);
    AddHeaderEdit(1035, QStringLiteral("车主"), 1, 0);
    AddHeaderEdit(1036, QStringLiteral("手机"), 1, 1);
    AddHeaderEdit(1012, QStringLiteral("进厂时间"), 1, 2);
    AddHeaderEdit(1013, QStringLiteral("进厂里程"), 1, 3);
    AddHeaderCombo(1016, QStringLiteral("业务类别"), 2, 0);
    AddHeaderCombo(1017, QStringLiteral("维修类别"), 2, 1);
    AddHeaderEdit(1018, QStringLiteral("接车员"), 2, 2, true);
    AddHeaderCombo(1024, QStringLiteral("车辆进程"), 2, 3);
    AddHeaderEdit(1025, QStringLiteral("计划完工"), 3, 0);
    AddHeaderEdit(1026, QStringLiteral("自编号"), 3, 1);
    AddHeaderEdit(1011, QStringLiteral("客户陈述"), 3, 2);
    AddHeaderEdit(1034, QStringLiteral("备注"), 3, 3);
    if (billType >= 252 && billType <= 254) {
        TExEdit* source = AddHeaderEdit(1069, QStringLiteral("原工单号"), 4, 0, true);
        // The extracting edit of each type: 1069 insurance claim, 1085 warranty claim, 1086 reimbursement.
        const int tag = billType == 254 ? 1069 : billType == 253 ? 1085 : 1086;
        // Extraction works only in edit state. A window without a stored bill (BillID 0) passes
        // the typed number on; with a stored bill the text passed is empty, so the number in the
        // field is not used. A result of 0 or less leaves the window as it is. Otherwise the found
        // order is loaded with action 'E', and edit state is set again only if that load succeeds.
        source->OnButtonClick = [this, source, tag](QObject*) {
            const auto& extract = RepairRowCommands().extract;
            if (!extract || EditState != 1)
                return;
            const int id = extract(tag, BillID != 0 ? QString() : source->text());
            if (id > 0 && LoadBill(id, BillType, QLatin1Char('E')))
                SetEditState(1);
        };
    }
    if (billType == 253) {
        AddHeaderEdit(1046, QStringLiteral("索赔单位"), 4, 1, true);
        AddHeaderEdit(1049, QStringLiteral("保修证号"), 4, 2);
    }
    if (billType == 254) {
        AddHeaderEdit(1047, QStringLiteral("保险公司"), 4, 1, true);
        AddHeaderEdit(1019, QStringLiteral("保险单号"), 4, 2);
        AddHeaderEdit(1081, QStringLiteral("定损金额"), 5, 0);
        AddHeaderEdit(1051, QStringLiteral("实赔金额"), 5, 1);
        AddHeaderEdit(1082, QStringLiteral("差额"), 5, 2);
    }
    for (const TPage& p : pagesOf(billType)) {
        TStringExGrid* g = AddDetailPage(p.kind, QString::fromUtf8(p.caption));
        // The slot is the kind itself, not the page's position: GrandTotal, AssignGrids and the
        // label check below find a grid by its kind.
        m_grids[size_t(p.kind)] = g;
        // The order prints its items and its parts whichever page is in front (print Tag 102),
        // each with the totals its footer shows.
        if (p.kind == rgRepairItems || p.kind == rgIssuedParts) {
            g->setProperty("Tag", 102);
            g->SetDrawFooter(true);
        }
        g->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(g, &QWidget::customContextMenuRequested, this, [this, g](const QPoint& at) {
            if (QMenu* menu = RowCommandMenu(g))
                menu->popup(g->mapToGlobal(at));
        });
    }
    // Index 0 is the caption and index 1 the amount. Both are made only when the type has an items
    // or an issued parts grid; PlacePrintedTotal takes a null amount label to mean there is no
    // total to place.
    for (int i = 0; i < 2 && (m_grids[rgRepairItems] || m_grids[rgIssuedParts]); ++i) {
        m_printedTotal[i] = new QLabel(i == 0 ? QStringLiteral("总金额") : QString(), this);
        m_printedTotal[i]->setObjectName(i == 0 ? QStringLiteral("lblPrintedTotalCaption") : QStringLiteral("lblPrintedTotal"));
        m_printedTotal[i]->setProperty("Tag", 102);
        m_printedTotal[i]->hide();
    }
    // Has to follow the header fields, because it attaches the header menu to the labels that
    // exist in pnlTop at this moment.
    BuildPopupMenus();
    for (TExComboBox* combo : findChildren<TExComboBox*>())
        combo->OnBeforLoadData = [this, combo](QObject*) { AllBeforLoadData(combo); };
    // The window begins in browse state: 打开 is there once the step list is.
    tbOpen->setEnabled(HasStoredOrderCommands());
    if (RepairOrderQueries().showWorkshopItems) {
        // Drops the handlers already tied to this window first; otherwise one click would run both
        // the earlier handler and the new one.
        disconnect(tbQueryInFactoryItem, &QAction::triggered, this, nullptr);
        tbQueryInFactoryItem->setEnabled(true);
        connect(tbQueryInFactoryItem, &QAction::triggered, this, [this] {
            if (CheckRight(925, 1, true))
                RepairOrderQueries().showWorkshopItems(Master.CarID);
        });
    }
    connect(tbUniteSameRow, &QAction::triggered, this, [this] {
        // The table is read at the click, so a merge function installed after the window was built
        // still works. The grid is marked modified only when merge reports a change.
        const auto& merge = RepairRowCommands().merge;
        if (EditState != 1 || !CurGrid || !merge)
            return;
        const int kind = CurGrid->PositionTag;
        if (merge(CurGrid, kind, GetGridRowList(kind)))
            SetGridModified(kind, true);
    });
    // Comes last, when fields, grids and menus exist. This is still the constructor, so a virtual
    // call made from here reaches this class's overrides at most, not those of a derived window.
    FormCreate();
}

void TfrmRepairOrder_QX::BuildPopupMenus()
{
    mnHeader = new QMenu(this);
    mnHeader->setObjectName(QStringLiteral("mnHeader"));
    BuildHeaderMenu_QX(this, mnHeader, BillType);
    for (QAction* item : mnHeader->actions())
        connect(item, &QAction::triggered, this, [this, item] {
            RunHeaderMenuItem_QX(this, m_menuSender, item, BillType, BillID, Master, EditState);
        });
    for (QLabel* label : pnlTop->findChildren<QLabel*>()) {
        // Only labels tagged above 10000 get the menu: 10001 passes, 10000 does not, and a label
        // without the property reads as 0 and is skipped.
        if (label->property(TagProperty).toInt() <= 10000)
            continue;
        label->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(label, &QWidget::customContextMenuRequested, this, [this, label](const QPoint& at) {
            if (QMenu* menu = HeaderMenu(label))
                menu->popup(label->mapToGlobal(at));
        });
    }
    mnDetail = new QMenu(this);
    mnDetail->setObjectName(QStringLiteral("mnDetail"));
    BuildDetailMenu_QX(this, mnDetail, BillType);
    // Connects the actions present so far. The package item is added further down with its own
    // handler, so it must stay below this loop or a click would also go to RunDetailMenuItem_QX.
    for (QAction* item : mnDetail->actions())
        connect(item, &QAction::triggered, this, [this, item] {
            TStringExGrid* grid = m_menuGrid;
            if (!grid)
                return;
            const int kind = grid->PositionTag;
            // An item whose data is 2 marks the issued parts as modified, whichever grid was
            // clicked. Chosen on the required parts grid, for example, it flags rgIssuedParts and
            // leaves the flag of rgRequiredParts alone.
            const bool issue = item->data().toInt() == 2;
            if (RunDetailMenuItem_QX(this, grid, item, BillType, BillID, Master, EditState, GetGridRowList(kind)))
                SetGridModified(issue ? int(rgIssuedParts) : kind, true);
        });
    // Taking a package in belongs to the order's own row commands, after the menu's items.
    m_packageSeparator = mnDetail->addSeparator();
    m_packageSeparator->setObjectName(QStringLiteral("mnDetail_100"));
    m_packageItem = mnDetail->addAction(QStringLiteral("从套餐提取"), this, [this] {
        TStringExGrid* grid = m_menuGrid;
        if (!grid || EditState != 1 || !RepairRowCommands().package)
            return;
        const int kind = grid->PositionTag;
        // The function's result counts as a number of rows taken in: 0 or less leaves the modified
        // flag untouched.
        if (RepairRowCommands().package(grid, BillType, kind, Master) > 0)
            SetGridModified(kind, true);
    });
    m_packageItem->setObjectName(QStringLiteral("mnDetail_101"));
}

namespace {

// Separators do not count, so a menu with nothing but a divider left is treated as empty and does
// not pop up.
bool anyVisible(QMenu* menu)
{
    for (QAction* a : menu->actions())
        if (a->isVisible() && !a->isSeparator())
            return true;
    return false;
}

void hideAll(QMenu* menu)
{
    for (QAction* a : menu->actions())
        a->setVisible(false);
}

} // namespace

// Starts from a fully hidden menu, because the same QMenu serves all labels and would otherwise
// keep items shown for the previous one. ShowHeaderMenuItems_QX then turns on what fits this
// label. Null means there is nothing to show, and the caller opens no menu.
QMenu* TfrmRepairOrder_QX::HeaderMenu(QObject* label)
{
    if (!mnHeader)
        return nullptr;
    hideAll(mnHeader);
    m_menuSender = label;
    ShowHeaderMenuItems_QX(label, mnHeader, BillType, BillID, Master, EditState);
    return anyVisible(mnHeader) ? mnHeader : nullptr;
}

// Works like HeaderMenu, but for a grid. The package entries are decided here, after
// ShowDetailMenuItems_QX, because the separator depends on whether that call left anything
// visible.
QMenu* TfrmRepairOrder_QX::RowCommandMenu(TStringExGrid* grid)
{
    if (!mnDetail || !grid)
        return nullptr;
    hideAll(mnDetail);
    m_menuGrid = grid;
    ShowDetailMenuItems_QX(grid, mnDetail, BillType, BillID, Master, EditState);
    // The repair order takes packages into its items and required parts, the quick order into its
    // items and issued parts.
    const int kind = grid->PositionTag;
    const bool packages = kind == rgRepairItems || (BillType == 251 && kind == rgRequiredParts) ||
                          (BillType == 255 && kind == rgIssuedParts);
    if (EditState == 1 && packages && RepairRowCommands().package) {
        // The divider appears only when there are items above it, so a menu holding just the
        // package item does not begin with a line.
        if (anyVisible(mnDetail))
            m_packageSeparator->setVisible(true);
        m_packageItem->setVisible(true);
    }
    return anyVisible(mnDetail) ? mnDetail : nullptr;
}

// Fills the header four to a row, left to right, from firstRow on. With firstRow 6 the sixth field
// has i = 5 and lands in row 6 + 5 / 4 = 7, column 5 % 4 = 1. Kind 'c' is a tick box, 'l' a list,
// 'd' a date; other kinds become an edit, and 'p' also sets the flag the constructor uses for
// field 1069.
void TfrmRepairOrder_QX::AddHeaderFields(std::initializer_list<THeaderFieldSpec> fields, int firstRow)
{
    int i = 0;
    for (const THeaderFieldSpec& f : fields) {
        const int row = firstRow + i / 4, col = i % 4;
        ++i;
        const QString caption = QString::fromUtf8(f.caption);
        if (f.kind == 'c') {
            QCheckBox* box = AddHeaderCheck(f.tag, caption, row, col);
            // A tick is an edit of its own: the record follows it at once.
            connect(box, &QCheckBox::toggled, this, [this, box] {
                // QCheckBox emits toggled for ticks set by code as well as by the user. The check
                // keeps a tick set outside edit state from being taken as an edit.
                if (EditState == 1)
                    AllEditExit(box);
            });
        } else if (f.kind == 'l') {
            TExComboBox* list = AddHeaderCombo(f.tag, caption, row, col);
            // Tags 1015 and 1040 have fixed choices; other lists get no items here.
            if (f.tag == 1015)
                list->SetItems({QStringLiteral("空"), QStringLiteral("1/4"), QStringLiteral("1/2"), QStringLiteral("3/4"),
                                QStringLiteral("满")});
            else if (f.tag == 1040)
                list->SetItems({QStringLiteral("男"), QStringLiteral("女")});
        } else if (f.kind == 'd') {
            AddHeaderDate(f.tag, caption, row, col);
        } else {
            AddHeaderEdit(f.tag, caption, row, col, f.kind == 'p');
        }
    }
}

// The build function is copied into the menu's callback and runs at each print that is allowed, so
// whatever it captures must live as long as the menu. Installing again replaces the earlier click
// handler, since the handlers tied to this window are disconnected first.
TPrintPopupMenu* TfrmRepairOrder_QX::InstallOrderPrintMenu(std::function<void(std::vector<TPrintDataSet>&)> build)
{
    auto* menu = new TPrintPopupMenu(this);
    menu->OnBeforePrint = [this, menu, build](QObject*, bool& canPrint) {
        canPrint = PrintPopupMenuBeforePrint();
        // A refused print stops here, before the ids, the total or the data sets are touched.
        if (!canPrint)
            return;
        TPrintIDInfo info;
        info.BillType = BillType;
        info.BillID = BillID;
        info.PartnerID = Master.ClientID;
        menu->SetPrintIDInfo(info);
        // Refreshes the total before the data sets are built, so the label holds the amounts of
        // this print and not of the previous one.
        PlacePrintedTotal();
        build(menu->PrintDataSets);
    };
    menu->OnAfterPrint = [this](QObject*, bool) { PrintPopupMenuAfterPrint(); };
    disconnect(tbPrint, &QAction::triggered, this, nullptr);
    tbPrint->setEnabled(true);
    connect(tbPrint, &QAction::triggered, this, [menu] { menu->PrintMenuClick(nullptr); });
    return menu;
}

// Adds the column sums of the items (column 12), issued parts (19) and additional items (10). Sums
// of 300, 120.5 and 30 give 450.5. A type without one of these grids skips it, and the quick
// order's free items are not counted. The figures are parsed from the sum text, so the total
// follows what the grid gives as its sum.
double TfrmRepairOrder_QX::GrandTotal() const
{
    const std::pair<int, int> charged[] = {{rgRepairItems, 12}, {rgIssuedParts, 19}, {rgPlusItems, 10}};
    double total = 0;
    for (const auto& [kind, col] : charged)
        if (const TStringExGrid* g = m_grids[size_t(kind)])
            total += ParseFloat(g->GetColSumText(g->GetColByColIndex(col)));
    return total;
}

void TfrmRepairOrder_QX::PlacePrintedTotal()
{
    if (!m_printedTotal[1])
        return;
    m_printedTotal[1]->setText(RoundByKindText(dkAmount, GrandTotal()));
    // Below the pages, whichever is in front: the print orders its lines by their place.
    const int y = PageDetail->mapTo(this, QPoint(0, PageDetail->height())).y() + 4;
    m_printedTotal[0]->setGeometry(8, y, 80, 20);
    m_printedTotal[1]->setGeometry(92, y, 160, 20);
}

// One table for the whole program, created at the first call and returned by reference: a function
// set here takes effect in windows that are already open. Callers test an entry before calling it,
// because calling an empty std::function throws.
TRepairRowCommands& RepairRowCommands()
{
    static TRepairRowCommands commands;
    return commands;
}

// Registers the grids under their kind; slots the bill type does not use are null and are skipped.
void TfrmRepairOrder_QX::AssignGrids()
{
    for (int k = 0; k < kGridSlots; ++k)
        if (m_grids[size_t(k)])
            RegisterGrid(k, m_grids[size_t(k)]);
}

// Copies the car and its owner into the record and the header. A failed read or an IndexID of 0
// returns before anything is changed, so the previous car stays complete. The order's client is
// replaced as well, by the owner stored with the car.
void TfrmRepairOrder_QX::LoadCarInfo(int carId)
{
    TCarInfoRecord car;
    if (!LoadCarInfoRecord(carId, car) || car.IndexID == 0)
        return;
    Master.CarID = car.IndexID;
    Master.VINNumber = car.VinNumber;
    // The prefixes change sides between the records: the car's own LongName goes to cLongName and
    // is shown as the plate in 1002, while the owner's cLongName goes to mLongName and is shown in
    // 1035.
    Master.cLongName = car.LongName;
    Master.mCodeName = car.cCodeName;
    Master.mLongName = car.cLongName;
    Master.ClientID = car.ClientID;
    Master.CarTypeName = car.CarTypeName;
    Master.FactoryName = car.FactoryName;
    Master.BrandName = car.BrandName;
    Master.CarClassName = car.CarClassName;
    Master.CarColorName = car.CarColorName;
    Master.CarYearName = car.CarYearName;
    Master.EngineType = car.EngineType;
    Master.EngineNo = car.EngineNo;
    Master.ApplyPriceMode = car.ApplyPriceMode;
    SetHeaderText(1002, car.LongName);
    SetHeaderText(1003, car.VinNumber);
    SetHeaderText(1004, car.CarTypeName);
    SetHeaderText(1035, car.cLongName);
    SetHeaderText(1036, car.Movephone);
}

// Returns the open window, or null when the bill could not be loaded; the window is then closed
// already. Types other than 251 and 255 go to the claim window.
TfrmRepairOrder_QX* OpenRepairBill(int billType, int billId, QChar action, const std::function<void()>& onChange)
{
    // The reception order keeps the step workflow of its own window.
    auto* form = billType == 251 ? CreateReceptionWindow()
        : billType == 255        ? CreateFastRepairWindow()
                                 : CreateClaimWindow(billType);
    // The callback's four arguments are dropped, as the caller only learns that the window closed.
    // An empty onChange leaves CloseCallback alone.
    if (onChange)
        form->CloseCallback = [onChange](TfrmBaseBillForm_QX*, int, int, int) { onChange(); };
    if (!form->LoadBill(billId, billType, action)) {
        form->close();
        return nullptr;
    }
    form->ShowForm();
    // Action 'I' is for viewing and wins over the id: editing is disabled even for id 0. With
    // another action, id 0 starts in edit state at once, and a stored bill keeps the state that
    // loading gave it.
    const bool view = action == QLatin1Char('I');
    if (view)
        form->tbEdit->setEnabled(false);
    else if (billId == 0)
        form->SetEditState(1);
    return form;
}

// Must run before a bill of types 251 to 255 is opened through the opener registry. One function
// serves all five, as the type is passed on with each call.
void InstallRepairOrderWindows()
{
    for (int type = 251; type <= 255; ++type)
        RegisterRepairBillOpener(type, [](int billType, int billId, QChar action,
                                          const ycb::bills::BillChangeCallback& onChange) {
            // A missing callback is handed on as an empty function, which OpenRepairBill tests
            // for.
            OpenRepairBill(billType, billId, action, onChange ? std::function<void()>(onChange) : std::function<void()>());
        });
}

// Shared and created at first use in the same way as RepairRowCommands.
TRepairOrderQueries& RepairOrderQueries()
{
    static TRepairOrderQueries queries;
    return queries;
}

bool TfrmRepairOrder_QX::HasStoredOrderCommands() const { return bool(RepairOrderQueries().pickStored); }

// False means that no picker is installed. True means the command was handled, including when the
// picker returned 0 or less and the current bill stayed in place.
bool TfrmRepairOrder_QX::OpenCommand()
{
    if (!RepairOrderQueries().pickStored)
        return false;
    const int billId = RepairOrderQueries().pickStored(BillType, GetBillStatus());
    if (billId > 0)
        LoadBill(billId, BillType, OpenMode);
    return true;
}
