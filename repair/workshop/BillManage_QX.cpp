/*
 * Runs a workshop board as an MDI child window: an order list on top and, in a splitter below it,
 * the repair items, an item panel, the issued parts and the plus items of the selected order.
 * LoadWorkshopOrders fetches the list into the shared QueryDataSet, FillWorkshopBoard shows it,
 * and LoadCurrentOrder reads the selected order into Master and the three detail grids. Cell edits
 * are found by comparing a cell with the text remembered on entering it, and are kept per grid in
 * GridModified and DeletedLines until a section is saved or cancelled. Reloads are requested
 * through postRefresh and carried out in event(). SetupWorkshopBoard has to run before the first
 * load, because it creates the columns and hands the grids to Master.
 */
#include "repair/workshop/BillManage_QX.h"

#include "controls/edit/ExEdit.h"
#include "controls/edit/GridHelper.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "core/login/LoginContext.h"
#include "core/login/Rights.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/server/DataModule.h"
#include "core/server/WindowMessage.h"
#include "core/util/TextUtils.h"
#include "repair/BasicInfoList_QX.h"
#include "repair/RepairResult_QX.h"
#include "repair/SysPublic_QX.h"
#include "repair/order/RepairBillOpener.h"
#include "repair/order/RepairGridHelper_QX.h"
#include "repair/order/RepairGridLayout_QX.h"
#include "repair/order/RepairGridLoad_QX.h"
#include "repair/order/RepairGridPick_QX.h"
#include "repair/order/RepairOrderSave_QX.h"
#include "repair/order/RepairRowCalc_QX.h"
#include "repair/order/RepairStepDialogs_QX.h"
#include "repair/queries/uQueryBillSingle_QX.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace workshopboard {

// LoadPanelLayout and SavePanelLayout have to use the same section, or stored heights and check
// marks are not found again.
const QString kSection = QStringLiteral("QX_ClientConfig");
// Number of the message that postRefresh posts and event() turns into RefreshBoard.
constexpr int kRefreshMessage = 1124;

// Shows a message with one button; the answer is dropped because there is nothing to choose.
void boardSay(const QString& text, const QString& icon = QStringLiteral("info"))
{
    QString answer;
    ShowMessageForm(QStringLiteral("提示信息"), text, QStringLiteral("myok"), answer, icon);
}

// The repair-grid columns the item panel edits: read-only in the grid.
constexpr int kPanelColumns[] = {14, 16, 17, 18, 19, 20, 21, 22};

struct TLayoutKey {
    const char* height;
    const char* visible; // none for the order list
};
// The order list, then the sections in the order of the 显示 items.
constexpr TLayoutKey kLayoutKeys[] = {{"QX_Manage_MainGrid_Height", nullptr},
                                      {"QX_Manage_Repair_Height", "QX_Manage_Repair_Visible"},
                                      {"QX_Manage_RepairItem_Height", "QX_Manage_RepairItem_Visible"},
                                      {"QX_Manage_Part_Height", "QX_Manage_Part_Visible"},
                                      {"QX_Manage_Plus_Height", "QX_Manage_Plus_Visible"}};

// SavePanelLayout stores these words, and LoadPanelLayout hides a section only when it reads
// "False", in any letter case.
QString boolText(bool on) { return on ? QStringLiteral("True") : QStringLiteral("False"); }

// The list row's dataset record made current when it is an order in the workshop; false after
// the message for an order in another step, and silently for a row without an order.
bool workshopRecordOfRow(TStringExGrid* list, TClientDataSet& ds)
{
    // Column 2 of the link grid holds the row's record number in the dataset, counted from 1.
    // Blank or non-numeric text becomes 0 through toInt and is refused below, as is a number
    // beyond the record count.
    TStringExGrid* link = list->LinkGrid();
    const int recNo = link ? link->GetGridCell(2, list->Row()).toInt() : 0;
    if (recNo <= 0 || !ds.Active() || recNo > ds.RecordCount())
        return false;
    // The caller reads its fields from this record afterwards, so the dataset is left standing on
    // it, even when the step is refused.
    ds.SetRecNo(recNo);
    if (ds.FieldByName(QStringLiteral("BillStep")).AsInteger() != 2) {
        boardSay(QStringLiteral("当前状态不能进行此操作！"));
        return false;
    }
    return true;
}

} // namespace workshopboard

using namespace workshopboard;

// One hook set shared by all boards, created on first use. While openStockBill is empty,
// UpdateCommandStates keeps the two material buttons disabled and StockBillClick returns early.
TfrmBillManage_QX::THooks& TfrmBillManage_QX::Hooks()
{
    static THooks hooks;
    return hooks;
}

// Builds the widgets first, since the loop at the end adds its items to the menu that buildForm
// creates. The form deletes itself when closed, so callbacks that may arrive later hold it through
// a QPointer.
TfrmBillManage_QX::TfrmBillManage_QX(QWidget* parent) : TfrmBaseForm(parent)
{
    setObjectName(QStringLiteral("frmBillManage_QX"));
    setAttribute(Qt::WA_DeleteOnClose);
    FormStyle = fsMDIChild;
    buildForm();
    FormCreate();
    ReRepairArmed = true;
    // 车辆进程: one item per entry of the vehicle-progress list.
    if (TClientDataSet* steps = LoadBasicInfo_QX(QStringLiteral("CarStepInfo"), QLatin1Char('E'))) {
        for (steps->First(); !steps->Eof(); steps->Next()) {
            // The caption is copied into the handler, because the dataset has moved to another
            // entry by the time the item is clicked.
            const QString caption = steps->FieldByName(QStringLiteral("进程名称")).AsString();
            CarStepMenu->addAction(caption, this, [this, caption] { CarStepMenuClick(caption); });
        }
    }
}

TfrmBillManage_QX::~TfrmBillManage_QX() = default;

// Creates the toolbar, the splitter and the sections and connects them. The splitter order is a
// contract: the order list is pane 0 and Sections[i] is pane i + 1, and the layout methods index
// the sizes, kLayoutKeys and ShowItems on that basis.
void TfrmBillManage_QX::buildForm()
{
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    Toolbar = new QToolBar(this);
    root->addWidget(Toolbar);
    // Takes the action pointer by reference so that one call both creates the action and fills the
    // member. An empty key sequence leaves the action without a shortcut.
    const auto item = [this](QAction*& a, const char* name, const QString& caption, const QKeySequence& key) {
        a = Toolbar->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        if (!key.isEmpty())
            a->setShortcut(key);
    };
    item(tbQuery, "tbQuery", QStringLiteral("查询"), QKeySequence(Qt::ALT | Qt::Key_Q));
    item(tbCarStep, "tbCarStep", QStringLiteral("车辆进程"), {});
    item(tbTree, "tbTree", QStringLiteral("完工"), QKeySequence(Qt::ALT | Qt::Key_T));
    item(tbMemo, "tbMemo", QStringLiteral("提醒"), QKeySequence(Qt::ALT | Qt::Key_M));
    item(tbLog, "tbLog", QStringLiteral("历史"), QKeySequence(Qt::ALT | Qt::Key_L));
    item(tbBillMode, "tbBillMode", QStringLiteral("进厂检测"), QKeySequence(Qt::ALT | Qt::Key_B));
    item(tbCompare, "tbCompare", QStringLiteral("完工检测"), {});
    item(tbShow, "tbShow", QStringLiteral("显示"), {});
    item(tbRefresh, "tbRefresh", QStringLiteral("刷新"), QKeySequence(Qt::Key_F5));
    item(tbExit, "tbExit", QStringLiteral("退出"), QKeySequence(Qt::CTRL | Qt::Key_X));
    CarStepMenu = new QMenu(this);
    tbCarStep->setMenu(CarStepMenu);
    ShowMenu = new QMenu(this);
    tbShow->setMenu(ShowMenu);
    // Same order as Sections, because item i shows and hides Sections[i].
    const char* showCaptions[] = {"维修项目", "项目状态", "领用配件", "附加项目"};
    for (int i = 0; i < 4; ++i) {
        ShowItems[size_t(i)] = ShowMenu->addAction(QString::fromUtf8(showCaptions[i]));
        ShowItems[size_t(i)]->setCheckable(true);
        ShowItems[size_t(i)]->setChecked(true);
        connect(ShowItems[size_t(i)], &QAction::triggered, this, [this, i] { ShowSectionClick(i); });
    }
    // A cancelled filter dialog returns false before anything is cleared, so the board then stays
    // as it was.
    connect(tbQuery, &QAction::triggered, this, [this] {
        if (LoadWorkshopOrders(true))
            FillWorkshopBoard();
    });
    // Clicking the button itself opens the menu too, not just its arrow.
    connect(tbCarStep, &QAction::triggered, this, [this] {
        if (auto* b = qobject_cast<QToolButton*>(Toolbar->widgetForAction(tbCarStep)))
            b->showMenu();
    });
    connect(tbTree, &QAction::triggered, this, &TfrmBillManage_QX::tbTreeClick);
    connect(tbMemo, &QAction::triggered, this, &TfrmBillManage_QX::tbMemoClick);
    connect(tbLog, &QAction::triggered, this, [this] {
        // The history belongs to the car, so an order without a car has none to show.
        if (BillID != 0 && Master.CarID != 0)
            ShowCarRepairHistory(904, Master.CarID);
    });
    connect(tbBillMode, &QAction::triggered, this, [this] {
        if (BillID != 0)
            ShowRepairBillPage(0, BillID, CurBillType, 1, Master, true);
    });
    connect(tbCompare, &QAction::triggered, this, [this] {
        // The last argument turns true once the order is in neither step 1 nor step 2: step 2
        // passes false, step 3 passes true. The page opened by 进厂检测 gets true whatever the step.
        if (BillID != 0)
            ShowRepairBillPage(0, BillID, CurBillType, 7, Master, Master.BillStep != 1 && Master.BillStep != 2);
    });
    connect(tbRefresh, &QAction::triggered, this, [this] { postRefresh(); });
    connect(tbExit, &QAction::triggered, this, &QWidget::close);

    Splitter = new QSplitter(Qt::Vertical, this);
    root->addWidget(Splitter, 1);
    MainGrid = new TStringExGrid(Splitter);
    MainGrid->setObjectName(QStringLiteral("MainGrid"));
    MainGrid->PositionTag = rgOrderList;
    Splitter->addWidget(MainGrid);
    MainGrid->OnEnter = [this](QObject*) { ActiveControl = MainGrid; };
    MainGrid->OnSelectCell = [this](QObject*, int, int row, bool&) { MainGridSelectCell(row); };
    MainGrid->OnDblClick = [this](QObject*) { MainGridDblClick(); };

    // Fills the member and also returns it, so the buttons can be listed directly in the
    // addSection call. addSection then moves them from the form into the section's frame.
    const auto button = [this](QPushButton*& b, const char* name, const QString& caption) {
        b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    // RepairGrid is still unset here; addSection creates the grid and stores it through the
    // reference.
    Sections[0] = addSection(QStringLiteral("维修项目"), RepairGrid, rgRepairItems,
                             {button(btnRepairSave, "btnRepairSave", QStringLiteral("保存")),
                              button(btnRepairClear, "btnRepairClear", QStringLiteral("取消")),
                              button(btnReairAdd, "btnReairAdd", QStringLiteral("增加")),
                              button(brnReairDel, "brnReairDel", QStringLiteral("删除"))});
    Sections[1] = new QFrame(Splitter);
    Sections[1]->setObjectName(QStringLiteral("pnlRepairItem"));
    Splitter->addWidget(Sections[1]);
    buildItemPanel(Sections[1]);
    Sections[2] = addSection(QStringLiteral("领用配件"), PartGrid, rgIssuedParts,
                             {button(btnPartSave, "btnPartSave", QStringLiteral("保存")),
                              button(btnPartClear, "btnPartClear", QStringLiteral("取消")),
                              button(btnPartGet, "btnPartGet", QStringLiteral("领料")),
                              button(btnPartBack, "btnPartBack", QStringLiteral("退料"))});
    Sections[3] = addSection(QStringLiteral("附加项目"), PlusGrid, rgPlusItems,
                             {button(btnPlusSave, "btnPlusSave", QStringLiteral("保存")),
                              button(btnPlusClear, "btnPlusClear", QStringLiteral("取消"))});
    connect(btnRepairSave, &QPushButton::clicked, this, [this] { SaveSectionClick(rgRepairItems); });
    connect(btnRepairClear, &QPushButton::clicked, this, [this] { CancelSectionClick(rgRepairItems); });
    connect(btnReairAdd, &QPushButton::clicked, this, &TfrmBillManage_QX::AddRepairRowClick);
    // 删除 removes the current repair row as the pop-up's 删除当前行 does.
    connect(brnReairDel, &QPushButton::clicked, this, [this] {
        // DeleteRowClick takes its grid from PopupOwner, which otherwise holds the grid last
        // right-clicked.
        PopupOwner = RepairGrid;
        DeleteRowClick();
    });
    connect(btnPartSave, &QPushButton::clicked, this, [this] { SaveSectionClick(rgIssuedParts); });
    connect(btnPartClear, &QPushButton::clicked, this, [this] { CancelSectionClick(rgIssuedParts); });
    connect(btnPartGet, &QPushButton::clicked, this, [this] { StockBillClick(141); });
    connect(btnPartBack, &QPushButton::clicked, this, [this] { StockBillClick(142); });
    connect(btnPlusSave, &QPushButton::clicked, this, [this] { SaveSectionClick(rgPlusItems); });
    connect(btnPlusClear, &QPushButton::clicked, this, [this] { CancelSectionClick(rgPlusItems); });

    mnDetail = new QMenu(this);
    mnDeleteRow = mnDetail->addAction(QStringLiteral("删除当前行"));
    mnDeleteRow->setData(1);
    connect(mnDeleteRow, &QAction::triggered, this, &TfrmBillManage_QX::DeleteRowClick);
    RepairHelper = new TGridHelper(this);
    // Possible only after addSection has created RepairGrid.
    RepairHelper->SetGrid(RepairGrid);
    RepairHelper->OnLoadData = [this](QObject*, TStringExGrid* g, TExComboBox* combo) {
        if (g)
            LoadGridHelperData_QX(g, combo, 251, rgRepairItems);
    };
    RepairHelper->OnSelectedData = [this](QObject*, TStringExGrid* g, TExComboBox* combo) {
        // Checked again at selection time, so a list offered for an order that cannot be edited
        // changes nothing and does not mark the grid as modified.
        if (g && DetailEditable(rgRepairItems)) {
            ApplyGridHelperSelection_QX(g, combo, 251, rgRepairItems);
            GridModified[rgRepairItems] = true;
        }
    };
    resize(1000, 720);
}

// Builds one titled pane with its buttons and a new grid, appends it to the splitter and returns
// its frame. The order of the calls therefore decides the pane index.
QFrame* TfrmBillManage_QX::addSection(const QString& caption, TStringExGrid*& grid, int kind, QList<QPushButton*> buttons)
{
    auto* frame = new QFrame(Splitter);
    Splitter->addWidget(frame);
    auto* l = new QVBoxLayout(frame);
    l->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(caption, frame));
    bar->addStretch(1);
    for (QPushButton* b : buttons) {
        b->setParent(frame);
        bar->addWidget(b);
    }
    l->addLayout(bar);
    grid = new TStringExGrid(frame);
    grid->setObjectName(kind == rgRepairItems ? QStringLiteral("RepairGrid")
                        : kind == rgIssuedParts ? QStringLiteral("PartGrid")
                                                : QStringLiteral("PlusGrid"));
    // Has to be set before wireDetailGrid, which reads the kind from it; the shared handlers use
    // it later to find the grid's slot in GridModified and DeletedLines.
    grid->PositionTag = kind;
    l->addWidget(grid, 1);
    wireDetailGrid(grid);
    return frame;
}

// Gives the three detail grids the same handlers, each bound to its own grid. The kind is read
// once here for OnEnter, while the handlers called from the other events read PositionTag again.
void TfrmBillManage_QX::wireDetailGrid(TStringExGrid* grid)
{
    const int kind = grid->PositionTag;
    grid->OnEnter = [this, grid, kind](QObject*) {
        // The issued parts are wired to the item panel's handlers, which keep no grid.
        if (kind != rgIssuedParts)
            ActiveControl = grid;
    };
    grid->OnSelectCell = [this, grid](QObject*, int col, int row, bool&) { DetailSelectCell(grid, col, row); };
    // Leaving the issued parts recalculates as leaving the other two grids does.
    grid->OnExit = [this, grid](QObject*) { DetailExit(grid); };
    grid->OnDblClick = [this, grid](QObject*) { DetailDblClick(grid); };
    grid->OnButtonClick = [this, grid](QObject*) { DetailDblClick(grid); };
    // The key is passed by reference: DetailKeyDown sets it to 0 when it has dealt with the key
    // itself.
    grid->OnKeyDown = [this, grid](QObject*, int& key, Qt::KeyboardModifiers) { DetailKeyDown(grid, key); };
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid, &QWidget::customContextMenuRequested, this, [this, grid] { DetailContextPopup(grid); });
}

// Maps a kind to its grid and gives null for any other kind. The callers use the result unchecked,
// so they must pass one of the three detail kinds.
TStringExGrid* TfrmBillManage_QX::DetailGrid(int kind) const
{
    return kind == rgRepairItems ? RepairGrid : kind == rgIssuedParts ? PartGrid : kind == rgPlusItems ? PlusGrid : nullptr;
}

// ---- set-up and loading ------------------------------------------------------------------------

void TfrmBillManage_QX::SetupWorkshopBoard()
{
    // Runs once, before the first load. The columns come first because the read-only loop looks
    // them up, and Master gets its grid pointers before an order is read into it.
    setWindowTitle(QStringLiteral("车间管理"));
    InitBillGridColumns_QX(MainGrid, 251, rgOrderList);
    InitBillGridColumns_QX(RepairGrid, 251, rgRepairItems);
    InitBillGridColumns_QX(PartGrid, 251, rgIssuedParts);
    InitBillGridColumns_QX(PlusGrid, 251, rgPlusItems);
    // The panel columns are given by column index, not by position on screen. A negative position
    // means the grid has no such column, and it is skipped.
    for (int col : kPanelColumns)
        if (const int pos = RepairGrid->GetColByColIndex(col); pos >= 0)
            RepairGrid->GridCol(pos)->SetReadOnly(true);
    // Nothing can be edited until LoadCurrentOrder has found an order in step 2 and
    // SetDetailReadOnly opens the detail grids.
    for (TStringExGrid* g : {MainGrid, RepairGrid, PartGrid, PlusGrid})
        g->SetReadOnly(true);
    Master.Grids[rgRepairItems] = RepairGrid;
    Master.Grids[rgIssuedParts] = PartGrid;
    Master.Grids[rgPlusItems] = PlusGrid;
    LoadPanelLayout();
    InitGridHelper_QX(RepairHelper, 251, rgRepairItems);
}

// Fetches the orders into QueryDataSet and tells whether that worked; showing them is left to
// FillWorkshopBoard. With askFilter the user sets the filter first, otherwise the last one is used
// again.
bool TfrmBillManage_QX::LoadWorkshopOrders(bool askFilter)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The destructor puts the cursor back on each way out, including the cancelled dialog and the
    // failed call.
    struct Restore {
        ~Restore() { QApplication::restoreOverrideCursor(); }
    } restore;
    Filter.BillType = BillType;
    if (askFilter) {
        // The dialog works on a copy, so cancelling leaves the criteria of the last query in place
        // for the next refresh.
        TFilterRecord_QX asked = Filter;
        asked.BillStep = 2;
        if (!ShowRepairBillFilter(asked, false))
            return false;
        Filter = asked;
    }
    // The board lists the workshop whatever the dialog held.
    Filter.BillStep = 2;
    // Cleared after the dialog is accepted and before the dataset is replaced, because the rows
    // hold record numbers of the old result.
    MainGrid->ClearAllRows();
    ClearCurrentOrder();
    TClientDataSet& ds = DataModule1->QueryDataSet;
    // A filter left on the shared dataset would hide records, and the record numbers kept in the
    // list would no longer match.
    ds.SetFilter(QString());
    ds.SetFiltered(false);
    ds.Close();
    const TFilterRecord_QX& f = Filter;
    int result = -1;
    try {
        result = PullPrepared(AttachToServer(ds), QStringLiteral("QueryProvider"), [&] {
            return ResultCode(CallServer(10030, {GetUserID(), GetCompanyID(), f.BillType, f.CarID, f.ClientID, f.PersonID,
                                                 f.FromDate, f.ToDate, f.VINNumber, f.RegisterNo, f.BillNumber, f.OwnNumber,
                                                 f.RepairStep, f.BillStep, f.ServiceType, f.RepairType, 0}));
        });
    } catch (const std::exception&) {
        // A closed dataset is inactive, and the methods that look up a row's record test Active()
        // before they move to it.
        ds.Close();
        return false;
    }
    // Starts at -1, so a call that yields no code counts as failed; zero and above mean the list
    // was fetched.
    return result != -2 && result >= 0;
}

// Expects a successful LoadWorkshopOrders. Shows the list, loads the order on its current row and
// fills the item panel from the first repair row.
void TfrmBillManage_QX::FillWorkshopBoard()
{
    FillBillListGrid_QX(MainGrid, DataModule1->QueryDataSet);
    LoadCurrentOrder(MainGrid->Row());
    RepairGrid->SetRow(1);
    ClearItemPanel();
    ShowItemPanel(RepairGrid->Row());
}

// Makes the order on a list row the current one. All checks come before the first change, so on
// false BillID, Master and the grids are as they were; callers clear them beforehand. With 10
// records, a row holding "3" moves to record 3, while "11" or a blank is refused.
bool TfrmBillManage_QX::LoadCurrentOrder(int row)
{
    TStringExGrid* link = MainGrid->LinkGrid();
    if (!link || row < 1 || row >= link->RowCount())
        return false;
    const QString recNo = link->GetGridCell(2, row);
    if (IsBlank(recNo) || recNo.toInt() <= 0)
        return false;
    TClientDataSet& ds = DataModule1->QueryDataSet;
    if (!ds.Active() || recNo.toInt() > ds.RecordCount())
        return false;
    ds.SetRecNo(recNo.toInt());
    BillID = int(ds.FieldByName(QStringLiteral("BillID")).AsInteger());
    CurBillType = int(ds.FieldByName(QStringLiteral("BillType")).AsInteger());
    // The list carries only its own columns; the order's header is read by itself.
    LoadBillMasterRecord_QX(Master, BillID);
    for (int kind : {int(rgRepairItems), int(rgIssuedParts), int(rgPlusItems)})
        LoadBillGridRows_QX(DetailGrid(kind), BillID, CurBillType, kind);
    // Needs the header read above, since the step is taken from Master and not from the list.
    SetDetailReadOnly(Master.BillStep != 2);
    return true;
}

// Leaves the board with no order: BillID 0 makes DetailEditable and requireOrder refuse. Unsaved
// changes in the detail grids are dropped.
void TfrmBillManage_QX::ClearCurrentOrder()
{
    BillID = 0;
    CurBillType = 0;
    // The grid pointers belong to the form, not to the order, so they are carried over the Clear()
    // and stay as SetupWorkshopBoard set them.
    const auto grids = Master.Grids;
    Master.Clear();
    Master.Grids = grids;
    for (int kind : {int(rgRepairItems), int(rgIssuedParts), int(rgPlusItems)})
        ClearDetailGrid(DetailGrid(kind), kind);
    // Column 0 makes applyCellChange return at once, so old cell text is not compared with the
    // next order's rows.
    CellCol = CellRow = 0;
    CellText.clear();
    ClearItemPanel();
}

// Rows, change flag and deleted lines go together. Deleted lines left behind would be handed to
// SaveGridRows_QX with the next save, possibly for another order.
void TfrmBillManage_QX::ClearDetailGrid(TStringExGrid* grid, int kind)
{
    ClearBillGridRows_QX(grid);
    GridModified[size_t(kind)] = false;
    DeletedLines[size_t(kind)].clear();
}

// Applies to the widgets the rule that DetailEditable applies to the handlers; the two have to
// stay in step. The issued parts also need option 201.
void TfrmBillManage_QX::SetDetailReadOnly(bool readOnly)
{
    RepairGrid->SetReadOnly(readOnly);
    PlusGrid->SetReadOnly(readOnly);
    PartGrid->SetReadOnly(readOnly || !SysOption(201));
    for (QWidget* w : std::initializer_list<QWidget*>{cbRepairStep, cbGroupName, edtPlanOverDate, cbxReRepair,
                                                      edtPlanQuantity, edtMemo})
        w->setEnabled(!readOnly);
    for (size_t n = 0; n < 4; ++n) {
        edtWork[n]->setEnabled(!readOnly);
        edtWorkQuantity[n]->setEnabled(!readOnly);
    }
}

// The gate for the editing handlers. For an order in step 2 with option 201 off, the repair and
// plus items can be edited and the issued parts cannot.
bool TfrmBillManage_QX::DetailEditable(int kind) const
{
    return BillID != 0 && Master.BillStep == 2 && (kind != rgIssuedParts || SysOption(201));
}

// Sets the buttons from the list record instead of Master, because MainGridSelectCell calls it
// before the new order is loaded. A row without an order leaves step at 0 and disables them all.
// Step 3 keeps the reminder, history and inspection commands but turns off editing; type 255
// disables progress, completion and both inspections.
void TfrmBillManage_QX::UpdateCommandStates(int row)
{
    int step = 0, type = 0;
    TStringExGrid* link = MainGrid->LinkGrid();
    TClientDataSet& ds = DataModule1->QueryDataSet;
    const int recNo = link && row > 0 && row < link->RowCount() ? link->GetGridCell(2, row).toInt() : 0;
    if (recNo > 0 && ds.Active() && recNo <= ds.RecordCount()) {
        // The lookup must not move the shared dataset for others, so the former record is made
        // current again when there was one.
        const int keep = ds.RecNo();
        ds.SetRecNo(recNo);
        step = int(ds.FieldByName(QStringLiteral("BillStep")).AsInteger());
        type = int(ds.FieldByName(QStringLiteral("BillType")).AsInteger());
        if (keep > 0)
            ds.SetRecNo(keep);
    }
    const bool open = step != 0 && step != 3;
    tbCarStep->setEnabled(open && type != 255);
    tbTree->setEnabled(open && type != 255);
    tbMemo->setEnabled(step != 0);
    tbLog->setEnabled(step != 0);
    tbBillMode->setEnabled(step != 0 && type != 255);
    tbCompare->setEnabled(step != 0 && type != 255);
    for (QPushButton* b : {btnRepairSave, btnRepairClear, btnReairAdd, brnReairDel, btnPartSave, btnPartClear, btnPlusSave,
                           btnPlusClear, btSave, btStart, btOver})
        b->setEnabled(open);
    // The material bills come with the auto-parts stock-change form.
    for (QPushButton* b : {btnPartGet, btnPartBack})
        b->setEnabled(open && bool(Hooks().openStockBill));
}

// Repeats the last query without asking. LoadWorkshopOrders clears the board before it calls the
// server, so after a failure no order is current.
void TfrmBillManage_QX::RefreshBoard()
{
    if (LoadWorkshopOrders(false))
        FillWorkshopBoard();
    // The command states follow the reloaded list.
    UpdateCommandStates(MainGrid->Row());
    // Stops the next selection on this row from loading the same order a second time.
    LastListRow = MainGrid->Row();
}

// Posted instead of called directly, so the handler or callback that asks for it can finish before
// the grids are emptied and refilled.
void TfrmBillManage_QX::postRefresh() { PostWindowMessage(this, kRefreshMessage, 0); }

bool TfrmBillManage_QX::event(QEvent* e)
{
    if (e->type() == TWindowMessageEvent::typeOf(kRefreshMessage)) {
        RefreshBoard();
        return true;
    }
    return TfrmBaseForm::event(e);
}

// ---- the order list ----------------------------------------------------------------------------

void TfrmBillManage_QX::MainGridSelectCell(int row)
{
    // Moving between the columns of one row must not reload, because ClearCurrentOrder would throw
    // away unsaved detail edits.
    if (row != LastListRow && row > 0) {
        UpdateCommandStates(row);
        ClearCurrentOrder();
        LoadCurrentOrder(row);
        RepairGrid->SetRow(1);
        ClearItemPanel();
        ShowItemPanel(RepairGrid->Row());
    }
    // Row 0 is remembered as well, so going from there back to the former order loads it again.
    LastListRow = row;
}

// Opens the order under the cursor in its own form, whatever its step; type and id come from the
// list record.
void TfrmBillManage_QX::MainGridDblClick()
{
    TStringExGrid* link = MainGrid->LinkGrid();
    const int row = MainGrid->Row();
    if (!link || row < 1 || row >= link->RowCount())
        return;
    const QString recNo = link->GetGridCell(2, row);
    TClientDataSet& ds = DataModule1->QueryDataSet;
    if (IsBlank(recNo) || recNo.toInt() <= 0 || !ds.Active() || recNo.toInt() > ds.RecordCount())
        return;
    ds.SetRecNo(recNo.toInt());
    const int type = int(ds.FieldByName(QStringLiteral("BillType")).AsInteger());
    const int id = int(ds.FieldByName(QStringLiteral("BillID")).AsInteger());
    // The board may be closed and deleted while the opened bill is still in use; the guarded
    // pointer is null then and the refresh is skipped.
    QPointer<TfrmBillManage_QX> self(this);
    OpenBillByType_QX(this, type, id, QLatin1Char('B'), QLatin1Char('E'), 0, [self] {
        if (self)
            self->postRefresh();
    });
}

void TfrmBillManage_QX::tbTreeClick()
{
    if (!CheckRight(1004, 1, true))
        return;
    TClientDataSet& ds = DataModule1->QueryDataSet;
    if (!workshopRecordOfRow(MainGrid, ds))
        return;
    // The id comes from the record that workshopRecordOfRow has just made current, not from the
    // BillID member.
    if (ShowBillCheckOver(int(ds.FieldByName(QStringLiteral("BillID")).AsInteger()))) {
        boardSay(QStringLiteral("工单完工成功！"));
        postRefresh();
    }
}

void TfrmBillManage_QX::CarStepMenuClick(const QString& caption)
{
    TClientDataSet& ds = DataModule1->QueryDataSet;
    // This tests the step in the loaded list, which may be out of date. The server checks again
    // and answers -1 for an order that has moved on.
    if (!workshopRecordOfRow(MainGrid, ds))
        return;
    // The progress goes as a bound value: a caption with a quote cannot change the statement.
    int result = -1;
    try {
        result = ResultCode(CallServerByName(QStringLiteral("SetRepairCarStep"),
                                             {GetUserID(), GetCompanyID(), ds.FieldByName(QStringLiteral("BillID")).AsInteger(),
                                              caption, 0}));
    } catch (const std::exception&) {
        return;
    }
    if (result == 0) {
        boardSay(QStringLiteral("更新成功！"));
        postRefresh();
    } else if (result == -1) {
        // The order left the workshop at another workstation meanwhile: the board catches up.
        boardSay(QStringLiteral("当前状态不能进行此操作！"));
        postRefresh();
    } else if (result == -2) {
        boardSay(QStringLiteral("车辆进程的内容太长（最多50个字），没有更新！"));
    }
}

void TfrmBillManage_QX::tbMemoClick()
{
    if (!CheckRight(812, 1, true))
        return;
    ShowBasicInfoList_QX(812, QLatin1Char('N'), QStringLiteral("00000"), MainMdiArea());
}

// ---- the detail grids --------------------------------------------------------------------------

void TfrmBillManage_QX::rememberCell(TStringExGrid* grid, int col, int row)
{
    // Stores the cell being entered as the baseline for applyCellChange. The column is kept as its
    // column index, because that is what GetGridCell expects: position 3 showing column 14 is
    // remembered as 14. A position outside the grid is stored as it is.
    CellGrid = grid;
    CellRow = row;
    CellCol = col >= 0 && col < grid->GridCols().Count() ? grid->GridCol(col)->ColIndex : col;
    CellText = grid->GetGridCell(CellCol, CellRow);
}

// Compares the remembered cell with its present text, marks the grid as modified if they differ,
// and recalculates the row in either case. It must run before rememberCell replaces the baseline.
// Column 0 and a row that no longer exists are ignored.
void TfrmBillManage_QX::applyCellChange(TStringExGrid* grid)
{
    const int kind = grid->PositionTag;
    // A cell remembered in another grid is no edit of this one.
    if (grid != CellGrid || CellCol <= 0 || CellRow < 1 || CellRow >= grid->RowCount())
        return;
    if (grid->GetGridCell(CellCol, CellRow) != CellText) {
        GridModified[size_t(kind)] = true;
        // A non-blank link column 0 marks a row as filled, which DetailKeyDown requires of the
        // last row before it appends another. A value already there is kept.
        if (TStringExGrid* link = grid->LinkGrid(); link && IsBlank(link->GetGridCell(0, grid->Row())))
            link->SetGridCell(0, grid->Row(), QStringLiteral("0"));
    }
    TRepairRowContext context;
    context.Master = &Master;
    RecalcGridRow_QX(grid, CurBillType, kind, CellCol, CellRow, CellText, DeletedLines[size_t(kind)], context);
}

// Finishes the cell being left, then takes up the new one. If "1" was remembered and the cell now
// reads "2", the grid is marked modified and the row recalculated before the new cell's text
// becomes the baseline.
void TfrmBillManage_QX::DetailSelectCell(TStringExGrid* grid, int col, int row)
{
    const int kind = grid->PositionTag;
    if (!DetailEditable(kind))
        return;
    applyCellChange(grid);
    // CellGrid and CellRow still describe the old cell here, so the panel is refilled when the row
    // or grid changes and left alone when moving within a row.
    if (grid == RepairGrid && (CellGrid != grid || row != CellRow) && row > 0) {
        ClearItemPanel();
        ShowItemPanel(row);
    }
    rememberCell(grid, col, row);
}

// The remembered cell is kept, so a save that follows directly still has it to check.
void TfrmBillManage_QX::DetailExit(TStringExGrid* grid)
{
    if (DetailEditable(grid->PositionTag))
        applyCellChange(grid);
}

// Offers the pick list for the current cell, on double-click as well as on the cell's button.
void TfrmBillManage_QX::DetailDblClick(TStringExGrid* grid)
{
    const int kind = grid->PositionTag;
    if (!DetailEditable(kind))
        return;
    if (PickGridCell_QX(grid, BillID, CurBillType, kind, &Master)) {
        GridModified[size_t(kind)] = true;
        // The picked text becomes the baseline before the cursor moves on, so leaving the cell
        // does not treat it as typed input.
        CellText = grid->GetGridCell(grid->GetCurColIndex(), grid->Row());
        MoveToNextGridCell_QX(grid);
        if (TStringExGrid* link = grid->LinkGrid(); link && IsBlank(link->GetGridCell(0, grid->Row())))
            link->SetGridCell(0, grid->Row(), QStringLiteral("0"));
    }
}

// Handles appending a row and the Enter key; other keys pass through to the grid unchanged.
void TfrmBillManage_QX::DetailKeyDown(TStringExGrid* grid, int& key)
{
    const int kind = grid->PositionTag;
    if (!DetailEditable(kind))
        return;
    const int last = grid->RowCount() - 1;
    // Down or Insert on the last row appends a row if that row is filled; otherwise the key is
    // swallowed and blank rows do not pile up. With 4 rows including the heading, last is 3: the
    // count becomes 5, and row 4 is numbered "4" and selected.
    if ((key == Qt::Key_Down || key == Qt::Key_Insert) && grid->Row() == last) {
        TStringExGrid* link = grid->LinkGrid();
        if (link && !IsBlank(link->GetGridCell(0, last))) {
            grid->SetRowCount(grid->RowCount() + 1);
            grid->SetGridCell(0, last + 1, QString::number(last + 1));
            grid->SetRow(last + 1);
            grid->SetCol(grid->FixedCols());
        }
        key = 0;
        return;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        key = 0;
        // Enter first lets the typed text be resolved. When that succeeds, the cell is remembered
        // with its resulting text, so the move that follows does not see a further change.
        if (EnterGridCell_QX(grid, BillID, CurBillType, kind, &Master)) {
            GridModified[size_t(kind)] = true;
            if (TStringExGrid* link = grid->LinkGrid(); link && IsBlank(link->GetGridCell(0, grid->Row())))
                link->SetGridCell(0, grid->Row(), QStringLiteral("0"));
            rememberCell(grid, grid->Col(), grid->Row());
        }
        MoveToNextGridCell_QX(grid);
    }
}

void TfrmBillManage_QX::DetailContextPopup(TStringExGrid* grid)
{
    // Recorded for DeleteRowClick, which has no other way to know the grid.
    PopupOwner = grid;
    mnDeleteRow->setVisible(DetailEditable(grid->PositionTag));
    // Deleting is the menu's single entry, so for an order that cannot be edited no menu opens.
    if (mnDeleteRow->isVisible())
        mnDetail->popup(QCursor::pos());
}

// Serves the pop-up menu and the 删除 button. It checks DetailEditable itself, since the button
// arrives here without the check made for the menu.
void TfrmBillManage_QX::DeleteRowClick()
{
    TStringExGrid* grid = PopupOwner;
    if (!grid || !DetailEditable(grid->PositionTag))
        return;
    const int kind = grid->PositionTag;
    if (DeleteGridRow_QX(grid, kind, grid->Row(), DeletedLines[size_t(kind)]))
        GridModified[size_t(kind)] = true;
    // The rows below may have moved up; without this reset another row's cell would be compared
    // with the deleted row's text.
    CellCol = CellRow = 0;
    if (grid == RepairGrid) {
        ClearItemPanel();
        ShowItemPanel(RepairGrid->Row());
    }
}

// Goes to the last row and then acts as if Down had been pressed, so the rule of DetailKeyDown
// holds: a blank last row is used instead of adding another.
void TfrmBillManage_QX::AddRepairRowClick()
{
    if (!requireOrder() || !DetailEditable(rgRepairItems))
        return;
    RepairGrid->setFocus();
    RepairGrid->SetRow(RepairGrid->RowCount() - 1);
    int key = Qt::Key_Down;
    DetailKeyDown(RepairGrid, key);
}

// ---- saving ------------------------------------------------------------------------------------

bool TfrmBillManage_QX::requireOrder()
{
    if (BillID != 0)
        return true;
    boardSay(QStringLiteral("请选择单据！"));
    return false;
}

// Saves one section in three stages: SaveBillMaster_QX yields a staging number, SaveGridRows_QX
// writes the rows under it, and call 10018 posts them to BillID. True means the posting succeeded.
// The order must be in step 2; parts and plus items without changes are turned away, while repair
// items go on even when unmodified.
bool TfrmBillManage_QX::SaveDetailGrid(TStringExGrid* grid, int kind)
{
    if (BillID == 0 || Master.BillStep != 2 || (kind != rgRepairItems && !GridModified[size_t(kind)]))
        return false;
    // The cell being edited counts as entered.
    applyCellChange(grid);
    if (kind == rgRepairItems && !planTimesValid(grid))
        return false;
    // 0 means the header was not staged, so there is no number to store rows under.
    const int staged = SaveBillMaster_QX(CurBillType, Master);
    if (staged == 0)
        return false;
    if (!SaveGridRows_QX(grid, staged, CurBillType, kind, DeletedLines[size_t(kind)], &Master))
        return false;
    QVariantList out;
    try {
        // The four empty strings at positions 5 to 8 are places for the server's error texts, read
        // back below from the same positions. Right 590 is passed on as 1 or 0 without a prompt.
        out = CallServer(10018, {GetUserID(), GetCompanyID(), staged, BillID, CheckRight(590, 1, false) ? 1 : 0, QString(),
                                 QString(), QString(), QString(), 0});
    } catch (const std::exception&) {
        return false;
    }
    const int result = ResultCode(out);
    if (result < 0) {
        // An index beyond the returned list gives an empty string, so a short answer does no harm.
        const auto text = [&](int i) { return out.value(i).toString(); };
        ShowPostError_QX(result, text(5), text(6), text(8), text(7));
        return false;
    }
    return true;
}

// Saves a section and, on success, reloads it through CancelSectionClick so that the grid shows
// what the server stored.
void TfrmBillManage_QX::SaveSectionClick(int kind)
{
    if (!requireOrder())
        return;
    TStringExGrid* grid = DetailGrid(kind);
    // A refused save keeps what was typed for the user to put right.
    if (SaveDetailGrid(grid, kind) || !GridModified[size_t(kind)])
        CancelSectionClick(kind);
}

// Drops one section's unsaved changes and reads its rows again; edits in the other sections stay.
// The item panel is emptied before the reload and filled after it, because it shows the current
// repair row.
void TfrmBillManage_QX::CancelSectionClick(int kind)
{
    if (!requireOrder())
        return;
    TStringExGrid* grid = DetailGrid(kind);
    ClearDetailGrid(grid, kind);
    CellCol = CellRow = 0;
    if (kind == rgRepairItems)
        ClearItemPanel();
    LoadBillGridRows_QX(grid, BillID, CurBillType, kind);
    if (kind == rgRepairItems)
        ShowItemPanel(RepairGrid->Row());
}

void TfrmBillManage_QX::StockBillClick(int billType)
{
    if (!requireOrder())
        return;
    // RepairGrid's read-only state stands for an order outside step 2. PartGrid would not do here,
    // since it is also read-only when option 201 is off.
    if (RepairGrid->ReadOnly() || !Hooks().openStockBill)
        return;
    // The stock bill may outlive the board, so its callback tests the guarded pointer before
    // asking for a refresh.
    QPointer<TfrmBillManage_QX> self(this);
    Hooks().openStockBill(billType, BillID, [self] {
        if (self)
            self->postRefresh();
    });
}

// ---- sections ----------------------------------------------------------------------------------

void TfrmBillManage_QX::ArrangePanels(bool equalize)
{
    // Starts at 1 for the order list, which has no check mark. This also keeps the division below
    // from dividing by zero.
    int count = 1;
    for (QAction* a : ShowItems)
        count += a->isChecked() ? 1 : 0;
    for (size_t i = 0; i < 4; ++i)
        Sections[i]->setVisible(ShowItems[i]->isChecked());
    if (equalize) {
        // With a height of 600 and two sections checked, count is 3 and each visible pane gets
        // 200. Hidden ones get 0, so the list still has five entries in pane order.
        const int each = qMax(1, Splitter->height() / count);
        QList<int> sizes{each};
        for (size_t i = 0; i < 4; ++i)
            sizes << (ShowItems[i]->isChecked() ? each : 0);
        Splitter->setSizes(sizes);
    }
}

void TfrmBillManage_QX::ShowSectionClick(int) { ArrangePanels(true); }

// Restores pane heights and check marks. setChecked does not emit triggered, so restoring a mark
// does not run ShowSectionClick and even out the heights.
void TfrmBillManage_QX::LoadPanelLayout()
{
    QList<int> sizes = Splitter->sizes();
    QWidget* panes[] = {MainGrid, Sections[0], Sections[1], Sections[2], Sections[3]};
    for (int i = 0; i < 5; ++i) {
        const QString h = ReadClientIni(QString::fromLatin1(kLayoutKeys[i].height), QString(), kSection);
        // A missing, non-numeric or zero height leaves the present size; a pane that has no size
        // yet falls back to its size hint.
        if (!h.isEmpty() && h.toInt() > 0 && i < sizes.size())
            sizes[i] = h.toInt();
        else if (i < sizes.size() && sizes[i] <= 0)
            sizes[i] = panes[i]->sizeHint().height();
        if (kLayoutKeys[i].visible) {
            const QString v = ReadClientIni(QString::fromLatin1(kLayoutKeys[i].visible), boolText(true), kSection);
            // Keys are shifted by one against ShowItems because key 0 is the order list: key 2
            // sets item 1.
            ShowItems[size_t(i - 1)]->setChecked(v.compare(QLatin1String("False"), Qt::CaseInsensitive) != 0);
        }
    }
    Splitter->setSizes(sizes);
    // Called without equalizing, which would overwrite the heights just restored.
    ArrangePanels(false);
}

void TfrmBillManage_QX::SavePanelLayout()
{
    const QList<int> sizes = Splitter->sizes();
    for (int i = 0; i < 5; ++i) {
        // A hidden pane reports size 0. Skipping it keeps its stored height for when the section
        // is shown again.
        if (i < sizes.size() && sizes[i] > 0)
            WriteClientIni(QString::fromLatin1(kLayoutKeys[i].height), QString::number(sizes[i]), kSection);
        if (kLayoutKeys[i].visible)
            WriteClientIni(QString::fromLatin1(kLayoutKeys[i].visible), boolText(ShowItems[size_t(i - 1)]->isChecked()),
                           kSection);
    }
}

// The layout is written before the base class handles the close, while the panes still have their
// sizes.
void TfrmBillManage_QX::closeEvent(QCloseEvent* e)
{
    SavePanelLayout();
    TfrmBaseForm::closeEvent(e);
}

void TfrmBillManage_QX::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    // Enter moves to the next field as Tab does, except in a grid, where DetailKeyDown uses it to
    // complete the cell.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !qobject_cast<TStringExGrid*>(focusWidget())) {
        focusNextChild();
        return;
    }
    TfrmBaseForm::keyPressEvent(e);
}

// Opens a board and returns it, or null when the right is missing. The board deletes itself on
// closing, so callers must not delete it or rely on the pointer afterwards.
TfrmBillManage_QX* ShowBillManage_QX(int rightsNumber, int billType)
{
    if (!CheckRight(rightsNumber, 1, true))
        return nullptr;
    auto* board = new TfrmBillManage_QX;
    board->setUpdatesEnabled(false);
    board->RightsNumber = rightsNumber;
    // Must be set before LoadWorkshopOrders, which copies it into the filter.
    board->BillType = billType;
    board->SetupWorkshopBoard();
    board->setUpdatesEnabled(true);
    if (board->LoadWorkshopOrders(false))
        board->FillWorkshopBoard();
    board->MainGrid->setFocus();
    // The selection made while filling the board may not have updated the buttons, so their state
    // and LastListRow are set from the current row, as RefreshBoard does.
    board->UpdateCommandStates(board->MainGrid->Row());
    board->LastListRow = board->MainGrid->Row();
    board->ShowForm();
    return board;
}
