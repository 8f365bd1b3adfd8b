/*
 * Shows either one page of a repair order for editing or a read-only list of orders; a non-null
 * ListDataSet selects the list. In page mode the grid's events feed takeEdit, which compares the
 * remembered cell (EditCol, EditRow, EditText) with the grid and has the row recalculated when
 * they differ. Removed lines gather in DeletedIDs until tbSaveClick sends header and rows to the
 * server and reloads the page. The Show functions at the end build the windows: they fill the
 * public fields first, because SetupPage and LoadPage read them.
 */
#include "repair/queries/uQueryBillSingle_QX.h"

#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "core/server/DataModule.h"
#include "core/util/NumberUtils.h"
#include "core/login/LoginContext.h"
#include "core/login/Rights.h"
#include "core/login/WorkLog.h"
#include "core/server/Calls.h"
#include "repair/BasicInfoList_QX.h"
#include "repair/RepairResult_QX.h"
#include "repair/SysPublic_QX.h"
#include "repair/order/RepairBillOpener.h"
#include "repair/order/RepairGridHelper_QX.h"
#include "repair/order/RepairGridPick_QX.h"
#include "repair/order/RepairOrderSave_QX.h"
#include "repair/order/RepairRowCalc_QX.h"
#include "repair/order/RepairGridLayout_QX.h"
#include "repair/order/RepairGridLoad_QX.h"
#include "repair/order/RepairMaster_QX.h"
#include "repair/queries/RepairQueryCalls.h"

#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolBar>

namespace billsingle {

// The default text equals the title the constructor sets. SetupPage asks for a caption only for
// bill type 251, so kind 7 there reads 完工检测, while another bill type keeps the constructor's
// title.
QString pageCaption(int kind)
{
    switch (kind) {
    case 1: return QStringLiteral("进厂检测");
    case 2: return QStringLiteral("维修项目");
    case 3: return QStringLiteral("需求配件");
    case 4: return QStringLiteral("领用配件");
    case 5: return QStringLiteral("附加项目");
    case 6: return QStringLiteral("随车附件");
    case 7: return QStringLiteral("完工检测");
    case 29: return QStringLiteral("工单查询");
    default: return QStringLiteral("草稿单据查询");
    }
}

// The order query of 10030 with every value empty but the type and the car.
int queryCarOrders(TClientDataSet& dataSet, int billType, int carId)
{
    // The values go by position and must keep the order QueryRepairBills uses for the same query:
    // the 0 is the twelfth of fourteen, the BillStep place. A negative return is a failure code,
    // which ShowCarRepairHistory sorts out.
    return CallRepairQuery(10030,
                           {billType, carId, QString(), QString(), QString(), QString(), QString(), QString(), QString(),
                            QString(), QString(), 0, QString(), QString()},
                           dataSet);
}

} // namespace billsingle

// Only wires the window; nothing is loaded here, since the order, bill type and page kind are
// assigned after construction.
TfrmQueryBillSingle_QX::TfrmQueryBillSingle_QX(QWidget* parent)
    : TfrmBaseQueryForm_QX(parent), PageMaster(std::make_unique<TBillMasterRecord>())
{
    setObjectName(QStringLiteral("frmQueryBillSingle_QX"));
    setWindowTitle(QStringLiteral("草稿单据查询"));
    pnlTitle->show();
    // The link grid runs beside the visible rows. Its column 0 tells filled rows from blank ones
    // in page mode, and its column 2 holds the record number in list mode.
    MainGrid->SetCreateLinkGrid(true);
    MainGrid->OnDblClick = [this](QObject*) { MainGridDblClick(); };
    MainGrid->OnSelectCell = [this](QObject*, int col, int row, bool&) { MainGridSelectCell(col, row); };
    // Leaving the grid raises no cell change, so an edit in the last visited cell is taken in
    // here.
    MainGrid->OnExit = [this](QObject*) { takeEdit(); };
    MainGrid->OnKeyDown = [this](QObject*, int& key, Qt::KeyboardModifiers) { MainGridKeyDown(key); };
    const auto item = [this](const char* name, const char* caption) {
        QAction* a = TBToolbar1->addAction(QString::fromUtf8(caption));
        a->setObjectName(QLatin1String(name));
        // The buttons start hidden; SetupPage shows those that fit the page kind and ViewOnly.
        a->setVisible(false);
        return a;
    };
    tbSave = item("tbSavePage", "保存");
    tbClass = item("tbClassPage", "提取维修项目");
    tbConversion = item("tbConversionPage", "维修提醒");
    connect(tbSave, &QAction::triggered, this, &TfrmQueryBillSingle_QX::tbSaveClick);
    connect(tbClass, &QAction::triggered, this, &TfrmQueryBillSingle_QX::tbClassClick);
    connect(tbConversion, &QAction::triggered, this, &TfrmQueryBillSingle_QX::tbConversionClick);
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("mnDetail"));
    QAction* del = menu->addAction(QStringLiteral("删除当前行"));
    del->setObjectName(QStringLiteral("mnDetailDel"));
    connect(del, &QAction::triggered, this, &TfrmQueryBillSingle_QX::mnDetailDelClick);
    MainGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(MainGrid, &QWidget::customContextMenuRequested, this,
            [this, menu](const QPoint& at) { menu->popup(MainGrid->mapToGlobal(at)); });
    LoadCompanySelector(QString());
    // activated fires on a user's choice only, not when code changes the box. A list has no page
    // of its own to load, so it is left alone.
    connect(cbxCompany, &QComboBox::activated, this, [this] {
        if (!ListDataSet)
            LoadPage();
    });
}

// Defined here because the header only forward-declares TBillMasterRecord, and unique_ptr needs
// the complete type to delete it.
TfrmQueryBillSingle_QX::~TfrmQueryBillSingle_QX() = default;

// Needs PageKind, PageBillType and ViewOnly in their final state: columns, title, read-only mode
// and visible buttons all follow from them, and nothing updates them later.
void TfrmQueryBillSingle_QX::SetupPage()
{
    MainGrid->PositionTag = PageKind;
    if (PageBillType == 251)
        setWindowTitle(billsingle::pageCaption(PageKind));
    lblCaption->setText(windowTitle());
    InitBillGridColumns_QX(MainGrid, PageBillType, PageKind);
    MainGrid->SetReadOnly(ViewOnly);
    tbSave->setVisible(!ViewOnly);
    tbClass->setVisible(!ViewOnly && PageKind == 7);
    tbConversion->setVisible(!ViewOnly && PageKind == 7);
}

// Replaces the rows with the stored ones and drops the edit state with them: edits not yet saved
// and the collected deletions are gone afterwards.
void TfrmQueryBillSingle_QX::LoadPage()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    MainGrid->ClearAllRows();
    LoadBillGridRows_QX(MainGrid, PageBillID, PageBillType, PageKind);
    QApplication::restoreOverrideCursor();
    DeletedIDs.clear();
    Modified = false;
    // Row 0 makes takeEdit return at once, so the text remembered from the old rows is not
    // compared with a new row until a cell is selected again.
    EditRow = 0;
}

// Writes "0" into a blank link column 0 and leaves other text alone: "" becomes "0", "57" stays
// "57". MainGridKeyDown appends a line only when this cell of the last row is not blank.
void TfrmQueryBillSingle_QX::markRowNew(int row)
{
    if (MainGrid->LinkGrid()->GetGridCell(0, row).trimmed().isEmpty())
        MainGrid->LinkGrid()->SetGridCell(0, row, QStringLiteral("0"));
}

// Finds an edit by comparison, not by an edit event. If EditText is "2" and the cell now reads
// "3", the page becomes Modified and the row is recalculated, with "2" passed on as the former
// text. It can be called repeatedly, because a call without a new change ends at the comparison.
void TfrmQueryBillSingle_QX::takeEdit()
{
    // Row 0 is the heading, and the remembered row can lie past the end once rows have been
    // removed.
    if (ListDataSet || ViewOnly || EditRow <= 0 || EditRow >= MainGrid->RowCount())
        return;
    if (MainGrid->GetGridCell(EditCol, EditRow) == EditText)
        return;
    Modified = true;
    markRowNew(EditRow);
    TRepairRowContext context;
    // The context borrows the header record; PageMaster keeps ownership.
    context.Master = PageMaster.get();
    RecalcGridRow_QX(MainGrid, PageBillType, PageKind, EditCol, EditRow, EditText, DeletedIDs, context);
    // Read back after the recalculation, which may have rewritten the cell; otherwise the next
    // call would take the same edit in twice.
    EditText = MainGrid->GetGridCell(EditCol, EditRow);
}

void TfrmQueryBillSingle_QX::MainGridSelectCell(int col, int row)
{
    // Must come first: the next lines overwrite the position and text that the comparison needs.
    takeEdit();
    EditRow = row;
    // The event gives the column's position, while GetGridCell is asked by ColIndex, so the
    // position is translated before it is remembered. A position out of range becomes 0.
    EditCol = col >= 0 && col < MainGrid->ColCount() ? MainGrid->GridCol(col)->ColIndex : 0;
    EditText = row > 0 && row < MainGrid->RowCount() ? MainGrid->GetGridCell(EditCol, row) : QString();
}

// Setting key to 0 marks the key as handled, so the grid does not act on it as well.
void TfrmQueryBillSingle_QX::MainGridKeyDown(int& key)
{
    if (ListDataSet || ViewOnly)
        return;
    const int row = MainGrid->Row();
    const bool last = row == MainGrid->RowCount() - 1;
    // A new line is added only below a filled last row, so blank lines do not pile up; kind 4 gets
    // none this way. With RowCount 5 and the cursor on row 4, the count becomes 6 and the cursor
    // goes to row 5.
    if ((key == Qt::Key_Down || key == Qt::Key_Insert) && last && PageKind != 4 &&
        !MainGrid->LinkGrid()->GetGridCell(0, row).trimmed().isEmpty()) {
        MainGrid->SetRowCount(MainGrid->RowCount() + 1);
        MainGrid->SetRow(row + 1);
        MainGrid->SetColByColIndex(1);
        key = 0;
        return;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (EnterGridCell_QX(MainGrid, PageBillID, PageBillType, PageKind, PageMaster.get())) {
            Modified = true;
            markRowNew(MainGrid->Row());
            // The cell is remembered with its new text before the cursor moves on. A cell change
            // raised by the move would otherwise find a difference in takeEdit and recalculate the
            // entry again.
            EditRow = MainGrid->Row();
            EditCol = MainGrid->GetCurColIndex();
            EditText = MainGrid->GetGridCell(EditCol, EditRow);
            MoveToNextGridCell_QX(MainGrid);
        }
        // Enter is consumed even when EnterGridCell_QX took nothing.
        key = 0;
    }
}

// Stricter than the edit rule: ViewOnly also lets step 1 be edited, but lines are removed here
// only at BillStep 2 and only when the page has a bill id.
void TfrmQueryBillSingle_QX::mnDetailDelClick()
{
    if (PageBillID == 0 || PageMaster->BillStep != 2 || ViewOnly)
        return;
    // DeletedIDs is handed over to be filled and is passed to SaveGridRows_QX at the next save, so
    // the removal reaches the server only then.
    if (DeleteGridRow_QX(MainGrid, PageKind, MainGrid->Row(), DeletedIDs))
        Modified = true;
}

// Saves in three steps: the header, which yields a staged id, then the rows under that id, then
// call 10018, which gets the staged id together with PageBillID. A failing step returns false
// without a reload, so the grid, Modified and DeletedIDs stay as they are and the save can be
// repeated.
bool TfrmQueryBillSingle_QX::tbSaveClick()
{
    if (ViewOnly)
        return false;
    // A click on the toolbar need not take the focus from the grid, so OnExit may not have run for
    // the cell being edited.
    takeEdit();
    const int staged = SaveBillMaster_QX(PageBillType, *PageMaster);
    // 0 means that no header was staged, and the rows would have no id to go under.
    if (staged == 0)
        return false;
    if (!SaveGridRows_QX(MainGrid, staged, PageBillType, PageKind, DeletedIDs, PageMaster.get()))
        return false;
    QVariantList out;
    try {
        // An exception from this call ends the save with false and no message from here.
        out = CallServer(10018, {GetUserID(), GetCompanyID(), staged, PageBillID, CheckRight(590, 1, false) ? 1 : 0, QString(),
                                 QString(), QString(), QString(), 0});
    } catch (const std::exception&) {
        return false;
    }
    const int result = ResultCode(out);
    if (result < 0) {
        // value() gives an empty variant for an index beyond the reply, so a short reply yields
        // empty texts. Mind the order below: 5, 6, 8, 7.
        const auto text = [&](int i) { return out.value(i).toString(); };
        ShowPostError_QX(result, text(5), text(6), text(8), text(7));
        return false;
    }
    // The reload also empties DeletedIDs and Modified, so a second save does not send the same
    // deletions again.
    LoadPage();
    return true;
}

void TfrmQueryBillSingle_QX::tbClassClick()
{
    // The click is logged before the conditions are tested, so the log also holds clicks that
    // changed nothing.
    WriteWorkLog(windowTitle(), tbClass->text(), GetUserName() + tbClass->text());
    // The page is read again only when the operation returns true; unsaved edits in the grid are
    // replaced by that reload.
    if (!ViewOnly && PageKind == 7 && ExecBillOperation_QX(PageBillID, 6))
        LoadPage();
}

void TfrmQueryBillSingle_QX::tbConversionClick()
{
    if (CheckRight(812, 1, true))
        ShowBasicInfoList_QX(812, QLatin1Char('N'), QStringLiteral("00000"), MainMdiArea());
}

void TfrmQueryBillSingle_QX::MainGridDblClick()
{
    // In page mode a double click picks a value for the cell; in list mode it opens the row's
    // order.
    if (!ListDataSet) {
        if (!ViewOnly && PickGridCell_QX(MainGrid, PageBillID, PageBillType, PageKind, PageMaster.get())) {
            Modified = true;
            MoveToNextGridCell_QX(MainGrid);
            markRowNew(MainGrid->Row());
        }
        return;
    }
    const int rec = ParseInt(MainGrid->LinkGrid()->GetGridCell(2, MainGrid->Row()));
    // Record numbers count from 1. With 5 records, 3 opens the third order, while 0 or 6 is
    // ignored.
    if (rec <= 0 || rec > ListDataSet->RecordCount())
        return;
    ListDataSet->SetRecNo(rec);
    OpenBillByType_QX(this, int(ListDataSet->FieldByName(QStringLiteral("BillType")).AsInteger()),
                      int(ListDataSet->FieldByName(QStringLiteral("BillID")).AsInteger()), QLatin1Char('B'),
                      QLatin1Char('I'), 0, {});
}

// The order of steps matters: fields, then SetupPage, then the user's column settings, then the
// rows. The master is copied, so later changes to the caller's record do not reach this window.
TfrmQueryBillSingle_QX* ShowRepairBillPage(int rightNo, int billId, int billType, int pageKind,
                                          const TBillMasterRecord& master, bool viewOnly)
{
    auto* w = new TfrmQueryBillSingle_QX;
    w->RightNo = rightNo;
    w->PageBillID = billId;
    w->PageBillType = billType;
    w->PageKind = pageKind;
    *w->PageMaster = master;
    // The copied record still points at the caller's grids. They are cleared and only this
    // window's grid is entered, under its own kind, so that work on this record cannot touch the
    // other window's grids.
    w->PageMaster->Grids.fill(nullptr);
    if (pageKind >= 0 && pageKind < 30)
        w->PageMaster->Grids[size_t(pageKind)] = w->MainGrid;
    // Only a quote or a checked-in order changes its pages.
    w->ViewOnly = viewOnly || (master.BillStep != 1 && master.BillStep != 2);
    // ViewOnly has to be settled by now, since it decides here about read-only mode and buttons.
    w->SetupPage();
    w->MainGrid->LoadColCustom(QString());
    w->LoadPage();
    w->MainGrid->setFocus();
    w->ShowForm();
    return w;
}

// The window keeps a pointer to dataSet, not a copy, and its rows refer to records by number; the
// data set has to outlive the window.
TfrmQueryBillSingle_QX* ShowRepairBillList(int rightNo, int billType, TClientDataSet& dataSet)
{
    auto* w = new TfrmQueryBillSingle_QX;
    w->RightNo = rightNo;
    w->PageBillType = billType;
    w->PageKind = 29;
    w->ViewOnly = true;
    w->SetupPage();
    w->MainGrid->LoadColCustom(QString());
    FillBillListGrid_QX(w->MainGrid, dataSet);
    // From here on the list branches apply: double clicks open orders, and choosing a company no
    // longer calls LoadPage.
    w->ListDataSet = &dataSet;
    w->MainGrid->setFocus();
    w->ShowForm();
    return w;
}

// Returns null without a message for negative codes other than -2; the caller gets no reason in
// that case.
TfrmQueryBillSingle_QX* ShowCarRepairHistory(int rightNo, int carId)
{
    TClientDataSet& shared = DataModule1->QueryDataSet;
    // The data set is shared, so a filter left by an earlier use could hide rows and falsify the
    // record count tested below.
    shared.SetFilter(QString());
    const int code = billsingle::queryCarOrders(shared, 251, carId);
    QString answer;
    if (code == -2) {
        ShowMessageForm(QStringLiteral("提示信息"), QStringLiteral("对不起，找不到符合条件的过账单据！"), QStringLiteral("myok"),
                        answer, QStringLiteral("info"));
        return nullptr;
    }
    if (code < 0)
        return nullptr;
    shared.SetIndexFieldNames(QString());
    // The car's current order is itself in the result, so one record means no earlier visit. Four
    // records open a list of four rows, the current order included.
    if (shared.RecordCount() == 1) {
        ShowMessageForm(QStringLiteral("提示信息"), QStringLiteral("当前车辆没有进厂历史！"), QStringLiteral("myok"), answer,
                        QStringLiteral("info"));
        return nullptr;
    }
    return ShowRepairBillList(rightNo, 251, shared);
}
