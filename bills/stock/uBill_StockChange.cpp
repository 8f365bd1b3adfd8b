// The stock adjustment bill window: creation, the set-up per bill type, opening and loading a
// bill, and header entry. Grid entry is in uBill_StockChangeGrid.cpp, checks and saving in
// uBill_StockChangeSave.cpp.
#include "bills/stock/uBill_StockChange.h"

#include "bills/entry/lines/uQuerySerialNo.h"
#include "bills/trade/TradeCalls.h"
#include "controls/edit/ExEdit.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "core/login/LoginContext.h"
#include "core/login/Rights.h"
#include "core/login/SysParams.h"
#include "core/login/Settings.h"
#include "core/login/WorkLog.h"
#include "core/lookup/BillTypes.h"
#include "core/lookup/RecordLookups.h"
#include "core/lookup/WareLookups.h"
#include "core/server/ClientDataSet.h"
#include "core/util/DateUtils.h"
#include "core/util/NumberUtils.h"
#include "forms/BaseForm.h"
#include "forms/gridutil/GridFunctions.h"
#include "bills/framework/StoredFields.h"
#include "bills/framework/BillGridColumns.h"
#include "masterdata/select/SelectRules.h"
#include "masterdata/select/uSelectBasic.h"

#include <QtCore/QTimer>
#include <QtGui/QCloseEvent>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>

#include <cmath>

using namespace ycb::bills;

namespace {

const QString kRoot = QStringLiteral("00000");
const char* const kTagProperty = TfrmBaseBillForm::TagProperty;

} // namespace

// The order of the three calls matters: FormCreate rewrites the caption of mnOrderNo, which
// buildControls has to create first. Because of WA_DeleteOnClose the window destroys itself after
// a close, so a pointer to it must not be used after that.
TfrmBillStockChange::TfrmBillStockChange(QWidget* parent) : TfrmBaseBillForm(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmBillStockChange"));
    setWindowTitle(QStringLiteral("库存调整类单据"));
    buildControls();
    FormCreate();
    buildCommands();
}

TfrmBillStockChange::~TfrmBillStockChange() = default;

// Creates every control once and wires its signals. Nothing here depends on the bill type, which
// is still unknown; captions and visibility per type are set later by setupType.
void TfrmBillStockChange::buildControls()
{
    // The tag links an edit to the id behind its text. edtBillDateExit and applyHeaderPick switch
    // on it: 1 is ClientID, 2 StockID2, 3 StockID, 4 PersonID and 7 projectid. An edit whose tag
    // is changed or left out loses its stored id without any compile error.
    auto edit = [this](QWidget* parent, const char* name, int tag = -1) {
        return NewHeaderEdit(parent, name, tag, [this](TExEdit* e) { edtBillDateDblClick(e); });
    };
    auto label = &TfrmBaseBillForm::NewHeaderLabel;
    QGridLayout* grid = NewHeaderGrid();
    QWidget* top = grid->parentWidget();

    Label_Supplier = label(top, "Label_Supplier", QStringLiteral("收货单位"));
    Client_Edit = edit(top, "Client_Edit", 1);
    LabelClient = label(top, "LabelClient", QStringLiteral("配送门店"));
    Label_Stock2 = label(top, "Label_Stock2", QStringLiteral("发货仓库"));
    begin_stock_edit = edit(top, "begin_stock_edit", 2);
    Label_Person = label(top, "Label_Person", QStringLiteral("经手人"));
    person_edit = edit(top, "person_edit", 4);
    Label_Branch = label(top, "Label_Branch", QStringLiteral("部门"));
    project_edit = edit(top, "project_edit", 7);
    Label_Stock = label(top, "Label_Stock", QStringLiteral("发货仓库"));
    stock_edit = edit(top, "stock_edit", 3);
    Label_Summary = label(top, "Label_Summary", QStringLiteral("摘要"));
    base_edit = edit(top, "base_edit", 0);
    Label_Memo = label(top, "Label_Memo", QStringLiteral("附加说明"));
    comment_edit = edit(top, "comment_edit");
    subject_edit = edit(top, "subject_edit", 6);
    lbl_MemoOne = label(top, "lbl_MemoOne", QStringLiteral("备　　注"));
    edt_MemoOne = edit(top, "edt_MemoOne");
    lbl_MemoTwo = label(top, "lbl_MemoTwo", QStringLiteral("其它备注"));
    edt_MemoTwo = edit(top, "edt_MemoTwo");
    edtCardOdd = edit(top, "edtCardOdd");
    int r = 0;
    // Fills one grid row from column 0 and then steps r on, so after a call r - 1 is the row just
    // filled. After the partner row r is 2, which puts LabelClient in row 1, column 0, on top of
    // Label_Supplier; only one of the two may be visible at a time.
    auto row = [&](std::initializer_list<QWidget*> ws) {
        int c = 0;
        for (QWidget* w : ws)
            grid->addWidget(w, r, c++);
        ++r;
    };
    row({lblBillDate, edtBillDate, lblBillNumber, edtBillNumber});
    row({Label_Supplier, Client_Edit, Label_Stock2, begin_stock_edit, Label_Person, person_edit, Label_Branch,
         project_edit});
    // The shop distribution names its partner 配送门店 in the partner's own caption cell.
    grid->addWidget(LabelClient, r - 1, 0);
    row({Label_Stock, stock_edit, Label_Summary, base_edit, Label_Memo, comment_edit});
    row({lbl_MemoOne, edt_MemoOne, lbl_MemoTwo, edt_MemoTwo});
    sbShowMemo = new QToolButton(top);
    sbShowMemo->setObjectName(QStringLiteral("sbShowMemo"));
    sbShowMemo->setText(QStringLiteral("…"));
    sbShowMemo->setProperty(kTagProperty, 1);
    // The third row holds six widgets in columns 0 to 5, so the button lands in column 6, right
    // after comment_edit. The position is fixed and has to follow if that row gains or loses a
    // widget.
    grid->addWidget(sbShowMemo, 2, 6);
    connect(sbShowMemo, &QToolButton::clicked, this, [this] { sbShowMemoClick(true); });
    // These start hidden. The memo row comes up through sbShowMemoClick and LabelClient through
    // setupType for type 222.
    for (QWidget* w : std::initializer_list<QWidget*>{subject_edit, edtCardOdd, LabelClient, lbl_MemoOne, edt_MemoOne,
                                                      lbl_MemoTwo, edt_MemoTwo})
        w->hide();

    auto item = [this](QAction*& slot, const char* name, const QString& caption) {
        return AddToolbarItem(slot, name, caption);
    };
    item(tbSave, "tbSave", QStringLiteral("审核"));
    item(tbDraft, "tbDraft", QStringLiteral("草稿"));
    item(tbExit, "tbExit", QStringLiteral("退出"));
    tbSave->setShortcut(QKeySequence(QStringLiteral("Alt+S")));
    tbDraft->setShortcut(QKeySequence(QStringLiteral("Alt+F")));
    item(tbAccount, "tbAccount", QStringLiteral("科目详情"));
    item(tbMemo, "tbMemo", QStringLiteral("备忘"));
    tbAccount->setVisible(false);
    connect(tbAccount, &QAction::triggered, this, [this] { tbAccountClick(); });
    connect(tbMemo, &QAction::triggered, this, [this] { tbMemoClick(); });

    // The base form may already have made the menu, the grid or the timer. Each is created only
    // when missing, so whatever the base attached to it stays in use.
    if (!GridPopupMenu)
        GridPopupMenu = new QMenu(this);
    mnOrderNo = GridPopupMenu->addAction(QStringLiteral("商品序列号"));
    mnOrderNo->setObjectName(QStringLiteral("mnOrderNo"));
    mnOrderNo->setShortcut(QKeySequence(Qt::Key_F5));
    connect(mnOrderNo, &QAction::triggered, this, [this] { mnOrderNoClick(); });
    connect(GridPopupMenu, &QMenu::aboutToShow, this, [this] { GridPopupMenuPopup(); });

    if (!MainGrid)
        MainGrid = new TStringExGrid(this);
    MainGrid->setObjectName(QStringLiteral("MainGrid"));
    MainGrid->installEventFilter(this);
    MainGrid->OnKeyDown = [this](QObject*, int& key, Qt::KeyboardModifiers shift) { MainGridKeyDown(key, shift); };
    MainGrid->OnDblClick = [this](QObject*) { MainGridDblClick(); };
    MainGrid->OnButtonClick = [this](QObject*) { MainGridDblClick(); };
    MainGrid->OnExit = [this](QObject*) { MainGridExit(); };
    // The grid reports the displayed position of a column, while the stcol constants are ColIndex
    // values that stay with the column. The position is translated before it is passed on; a
    // position outside the grid goes through unchanged.
    MainGrid->OnSelectCell = [this](QObject*, int col, int row, bool&) {
        const TGridCol* c = col >= 0 && col < MainGrid->ColCount() ? MainGrid->GridCol(col) : nullptr;
        MainGridSelectCell(c ? c->ColIndex : col, row);
    };
    MainGrid->OnSetEditText = [this](QObject*, int, int, const QString&) { BillChanged = true; };
    if (!Timer1) {
        Timer1 = new QTimer(this);
        Timer1->setInterval(100);
    }
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
}

// Sizes the row records to match the grid. Grid row numbers index BillRows directly and goods
// start at row 1, so a capacity of 50 needs 51 entries and entry 0 holds no goods. The vector is
// only ever enlarged here.
void TfrmBillStockChange::FormCreate()
{
    TfrmBaseBillForm::FormCreate();
    mnOrderNo->setText(QStringLiteral("商品") + BillGridSettings::FromSession().serialWord);
    // A text that is no number converts to 0, so it ends up at 50 just like a zero or negative
    // setting.
    const int capacity = GetSysParam(QStringLiteral("BillRowCount"), QStringLiteral("50")).toInt();
    RowCapacity = capacity > 0 ? capacity : 50;
    if (BillRows.size() < size_t(RowCapacity + 1))
        BillRows.resize(size_t(RowCapacity + 1));
    RowsAllocated = true;
}

// The save question appears only if the close was not already decided, the grid holds goods and
// AuditLock is 0. A false result from SaveBill(2) keeps the window open.
void TfrmBillStockChange::closeEvent(QCloseEvent* event)
{
    // Leaving an unposted bill with goods: post, keep or drop it first.
    if (!m_closing && HasBillRows(RowGrid(), BillRows) && AuditLock == 0) {
        if (!SaveBill(2)) {
            event->ignore();
            return;
        }
    }
    // Set before the base handler runs, so a further close of the same window does not ask again.
    // Stopping the timer keeps a pending tick from calling close once more.
    m_closing = true;
    Timer1->stop();
    TfrmBaseBillForm::closeEvent(event);
}

// Runs once per start, since the tick stops the timer before closing. The close goes through
// closeEvent, so goods that are not saved can still bring up the save question.
void TfrmBillStockChange::Timer1Timer()
{
    Timer1->stop();
    close();
}

// ---------------------------------------------------------------------------------------------
// Opening

void TfrmBillStockChange::OpenBill(int billType, int billId, QChar state, QChar mode)
{
    TfrmBaseBillForm::OpenBill(billType, billId, state, mode);
    // Makes the coming InitBill run setupType. InitBill resets the flag, so later calls that only
    // reload or empty the bill keep the columns as they are.
    FBuildColumns = true;
    RequestedMode = mode;
    // D and T are loaded as if for editing, and their own behaviour is applied after InitBill.
    // RequestedMode keeps the letter that was asked for, because OpenMode is overwritten several
    // times from here on.
    const QChar formAction = mode == QLatin1Char('D') || mode == QLatin1Char('T') ? QLatin1Char('E') : mode;
    OpenMode = formAction;
    if (mode == QLatin1Char('I'))
        SetBillReadOnly(true);
    InitBill(billType, billId, state);
    if (mode == QLatin1Char('D')) {
        SetBillReadOnly(true);
    } else if (mode == QLatin1Char('T')) {
        SetBillReadOnly(false);
        OpenMode = QLatin1Char('T');
    } else if (mode == QLatin1Char('P')) {
        // Printing needs the bill loaded, and the window is not kept afterwards: clearing
        // FKeepOpen leads to the close at the end of this method. Mode G loads the bill and closes
        // the same way without printing.
        if (tbPrint)
            tbPrint->trigger();
        FKeepOpen = false;
    } else if (mode == QLatin1Char('G')) {
        FKeepOpen = false;
    } else if (mode != QLatin1Char('I')) {
        SetBillReadOnly(false);
    }
    // Mode T closes the window by itself after one timer interval, 100 ms if the timer was made in
    // buildControls.
    if (mode == QLatin1Char('T'))
        Timer1->start();
    else
        Timer1->stop();
    MainGrid->SetReadOnly(OpenMode == QLatin1Char('I'));
    SetupLabelPopups();
    FocusFirstEdit();
    // Reached when the bill was not found or the mode does not keep the window. The close is
    // queued rather than made here, because it destroys the form and the caller still reads
    // FKeepOpen. Setting m_closing first suppresses the save question.
    if (!FKeepOpen) {
        m_closing = true;
        QTimer::singleShot(0, this, [this] { close(); });
    }
}

// Tests isHidden instead of isVisible, since this runs before the window is shown and isVisible
// would be false for every edit. When the handler is the operator, a stock edit that is not hidden
// takes the focus even from the partner edit.
void TfrmBillStockChange::FocusFirstEdit()
{
    if (pnlTopBottom && !pnlTopBottom->isEnabled())
        return;
    if (!Client_Edit->isHidden())
        Client_Edit->setFocus();
    else if (!begin_stock_edit->isHidden())
        begin_stock_edit->setFocus();
    if (HandlerIsOperator()) {
        if (!stock_edit->isHidden())
            stock_edit->setFocus();
    } else if (Client_Edit->isHidden() && begin_stock_edit->isHidden() && !person_edit->isHidden()) {
        person_edit->setFocus();
    }
}

// Applies the description that StockChangeTypeOf gives for BillType to labels, edits and columns.
// BillType must be set before the call, and TypeSetup stays in use afterwards for the picker
// kinds, the fixed stock kind and loading.
void TfrmBillStockChange::setupType()
{
    TypeSetup = StockChangeTypeOf(BillType);
    const StockChangeType& t = TypeSetup;
    FHeaderLayout = t.layout;
    setWindowTitle(t.caption.isEmpty() ? QStringLiteral("库存调整单据") : t.caption);
    if (lblCaption)
        lblCaption->setText(windowTitle());
    // A partner shows only if the type names one and has no second warehouse. Type 222 is the
    // exception: its partner edit is shown in any case, with LabelClient replacing Label_Supplier
    // in the shared cell.
    const bool partner = !t.partnerLabel.isEmpty() && !t.secondStock;
    Label_Supplier->setText(t.partnerLabel);
    Label_Supplier->setVisible(partner || BillType == 222);
    Client_Edit->setVisible(partner || BillType == 222);
    // The sending warehouse takes the partner's place; the shop distribution shows both.
    Label_Stock2->setVisible(t.secondStock);
    begin_stock_edit->setVisible(t.secondStock);
    if (BillType == 222) {
        Label_Supplier->hide();
        LabelClient->show();
    }
    Label_Stock->setText(t.stockLabel);
    Label_Stock->setVisible(!t.stockLabel.isEmpty());
    stock_edit->setVisible(!t.stockLabel.isEmpty());
    Label_Person->setText(t.personLabel.isEmpty() ? QStringLiteral("经手人") : t.personLabel);
    Label_Branch->setVisible(!t.hideDepartment);
    project_edit->setVisible(!t.hideDepartment);
    subject_edit->hide();
    SetupBillType(BillType);
    InitBillGridColumns(BillType);
    BuildColorSizeColumns();
    // Looks the column up by ColIndex, as its position in the grid can differ. A column this type
    // does not have gives a negative position and is skipped, and an empty text keeps the caption
    // the column already has.
    auto caption = [this](int col, const QString& text) {
        const int pos = MainGrid->GetColByColIndex(col);
        if (pos >= 0 && !text.isEmpty())
            MainGrid->GridCol(pos)->SetCaption(text);
    };
    showImportItems();
    caption(stcol::Price, t.priceCaption);
    caption(stcol::Retail, t.retailCaption);
    if (lblReceive)
        lblReceive->setVisible(Client_Edit->isVisible());
    if (edtReceive)
        edtReceive->setVisible(Client_Edit->isVisible());
    MainGrid->LoadColCustom(QString::number(GridMode));
    // One row more than the capacity, because row 0 is not a goods row. A grid that is already
    // longer is not cut.
    if (MainGrid->RowCount() < RowCapacity + 1)
        MainGrid->SetRowCount(RowCapacity + 1);
    NumberGridRows(MainGrid);
}

// Colours the text of all header edits and of the grid, red for an abolished bill. InitBill calls
// it with false before each load, so the red of a former bill does not stay on. The dynamic
// property keeps the state readable on the widget.
void TfrmBillStockChange::SetAbolishedLook(bool abolished)
{
    const QColor colour = abolished ? Qt::red : Qt::black;
    for (TExEdit* e : findChildren<TExEdit*>()) {
        QPalette ep = e->palette();
        ep.setColor(QPalette::Text, colour);
        e->setPalette(ep);
    }
    QPalette gp = MainGrid->palette();
    gp.setColor(QPalette::Text, colour);
    MainGrid->setPalette(gp);
    setProperty("abolished", abolished);
}

// Brings the window to an empty state and then either loads bill billId or, for 0, fills in the
// defaults of a new bill. Every id is cleared together with its edit; an id left over from the
// previous bill would otherwise be paired with an empty text.
void TfrmBillStockChange::InitBill(int billType, int billId, QChar state)
{
    TfrmBaseBillForm::InitBill(billType, billId, state);
    AccountLines.clear();
    if (!CheckRight(billType, 1, true))
        SaveAction = 3;
    BillType = billType;
    BillID = billId;
    OpenedBillID = billId;
    BillState = state;
    // State D marks a posted bill, which can be neither saved as a draft nor posted again, so
    // those commands are switched off.
    const bool posted = state == QLatin1Char('D');
    tbDraft->setEnabled(!posted);
    tbSave->setEnabled(!posted);
    if (bbSave)
        bbSave->setEnabled(!posted);
    if (lblAuditingPic)
        lblAuditingPic->setVisible(posted);
    static const QList<int> accountTypes{131, 132, 133, 134, 136, 141, 142, 144, 145, 154,
                                         161, 162, 163, 164, 165, 166, 167, 168, 169, 170};
    tbAccount->setVisible(posted && accountTypes.contains(billType));
    ClearAllBillRows();
    // Has to follow the assignment of BillType above, which setupType reads.
    if (FBuildColumns) {
        FBuildColumns = false;
        setupType();
    }
    SetAbolishedLook(false);
    ClientID.clear();
    PersonID.clear();
    StockID.clear();
    StockID2.clear();
    projectid.clear();
    ifcheck.clear();
    PayeeID.clear();
    // Only a starting value: loadStoredBill replaces it if the stored bill carries a shop of its
    // own.
    ShopID = GetShopID();
    for (TExEdit* e : {Client_Edit, person_edit, stock_edit, begin_stock_edit, base_edit, comment_edit, edt_MemoOne,
                       edt_MemoTwo, project_edit, subject_edit})
        e->clear();
    m_enterText.clear();
    // A new bill takes the business date even when the edit still shows the date of the bill
    // before it.
    if (edtBillDate->text().isEmpty() || billId == 0)
        edtBillDate->setText(GetBusinessDateText());
    // Stays false until the load has succeeded. If the bill is not found, InitBill returns early
    // and OpenBill closes the window.
    FKeepOpen = false;
    if (billId > 0) {
        loadStoredBill(billId);
        if (!FKeepOpen)
            return;
    } else {
        newBillDefaults();
    }
    AuditLock = LoadBillAuditState();
    MainGrid->SetRow(1);
    MainGrid->SetColByColIndex(stcol::Code);
    TakeGridCell();
    FocusAfterError = edtBillDate;
    FKeepOpen = true;
    // Filling the edits and cells above can raise the flag through their change handlers, so it is
    // cleared once the bill is complete.
    BillChanged = false;
    AfterInitBill(billType);
    // Some types book to a fixed stock kind instead of a chosen warehouse. Only a new bill is
    // given it here; a stored bill keeps the StockID it was saved with.
    if (billId == 0 && !TypeSetup.fixedStockKind.isEmpty()) {
        StockID = TypeSetup.fixedStockKind;
        stock_edit->setText(TypeSetup.fixedStockKindName);
    }
}

void TfrmBillStockChange::newBillDefaults()
{
    SetOperatorAsHandler(person_edit, project_edit, true);
}

// Loads in a fixed order: master record, extras, lines, account texts, row extras. Prices are
// blanked last. If the master is missing it returns with FKeepOpen false and leaves the lines
// unread.
void TfrmBillStockChange::loadStoredBill(int billId)
{
    if (HandlerIsOperator())
        person_edit->setEnabled(false);
    TClientDataSet master;
    SrvLoadBillMaster(billId, master);
    if (!StoredMasterFound(master)) {
        FKeepOpen = false;
        return;
    }
    auto s = [&](const char* name) { return FieldText(master, name); };
    auto i = [&](const char* name) { return FieldInt(master, name); };
    ShowSavingOperator(s("AuditingMan"));
    edtBillNumber->setText(s("NUMBER"));
    comment_edit->setText(s("Memo"));
    edt_MemoOne->setText(s("MemoOne"));
    edt_MemoTwo->setText(s("MemoTwo"));
    // A first memo that is not blank opens the memo row. The tag is set to 2 and the handler is
    // called with false, which applies that state instead of toggling it.
    if (!s("MemoOne").trimmed().isEmpty()) {
        sbShowMemo->setProperty(kTagProperty, 2);
        sbShowMemoClick(false);
    }
    // Ten characters are exactly yyyy-MM-dd, so a time part after the date is dropped.
    edtBillDate->setText(s("DATE").left(10));
    base_edit->setText(s("SUMMARY"));
    ClientID = s("ClientID");
    PersonID = s("PersonID");
    StockID = s("StockID");
    StockID2 = s("StockID2");
    projectid = s("projectid");
    ifcheck = s("ifcheck");
    Client_Edit->setText(s("ClientName"));
    person_edit->setText(s("ETYPE"));
    stock_edit->setText(s("KTYPE"));
    begin_stock_edit->setText(s("KTYPE2"));
    IsMobileBill = i("IsMobileBill");
    if (!s("ShopID").isEmpty())
        ShopID = s("ShopID");
    MethodPay = i("MethodPay");
    NetPayNumber = s("NetPayNumber");
    ReadStoredEditFlags(master);
    if (edtLinkBillTotal)
        edtLinkBillTotal->setText(s("LinkBillTotal"));
    if (edtPrintCount)
        edtPrintCount->setText(s("PrintCount"));
    // The department name is looked up from its id, unlike the partner, person and warehouse
    // names, which come with the master record.
    if (!projectid.trimmed().isEmpty())
        project_edit->setText(ycb::GetBasicNameByKind(QLatin1Char('D'), projectid));
    if (!TypeSetup.fixedStockKind.isEmpty())
        stock_edit->setText(ycb::GetBasicNameByKind(QLatin1Char('T'), StockID));
    LoadBillExtras(billId);
    if (s("Abolish") == QLatin1String("T"))
        SetAbolishedLook(true);

    TClientDataSet lines;
    // State and type together choose the table the lines are read from, so BillState must already
    // be that of the bill being opened.
    SrvLoadBillLines(ycb::GetBillTableTag(QString(BillState), BillType), billId, lines);
    lines.SetIndexFieldNames(QStringLiteral("BillDetailID"));
    auto ls = [&](const char* name) { return FieldText(lines, name); };
    auto lf = [&](const char* name) { return FieldFloat(lines, name); };
    auto li = [&](const char* name) { return FieldInt(lines, name); };
    const bool posted = BillState == QLatin1Char('D');
    const bool sees529 = CheckRight(529, 1, false);
    // A posted bill of type 136 or 222 takes the row's warehouse name and id from the second-stock
    // fields; a draft of the same types takes them from the first. Name and id must switch
    // together, or the cell would show one warehouse and the record hold another.
    const bool sendingStock = posted && (BillType == 136 || BillType == 222);
    int row = 1;
    for (lines.First(); lines.Active() && !lines.Eof(); lines.Next()) {
        // Lines with an account but no goods are collected for tbAccountClick. This stands before
        // the filter below, so they are collected even after the grid is full.
        if (posted && ls("WareId").isEmpty() && !ls("AccountID").isEmpty())
            AccountLines << QStringLiteral("%1：%2").arg(ls("ALongName"), RoundByKindText(dkAmount, lf("SumTo")));
        // Only lines with Orientation 1001 become grid rows. The second test keeps row inside
        // BillRows: with a capacity of 50, rows 1 to 50 are filled and a line arriving at row 51
        // is passed over.
        if (li("Orientation") != 1001 || row >= RowCapacity + 1)
            continue;
        if (row >= MainGrid->RowCount())
            MainGrid->SetRowCount(row + 1);
        BillRow& br = BillRows[size_t(row)];
        ReadStoredLineRecord(br, lines);
        MainGrid->SetCells(0, row, QString::number(row));
        SetCell(stcol::Code, row, ls("PCodeName"));
        SetCell(stcol::Name, row, ls("PLongName"));
        SetCell(stcol::Stock, row, sendingStock ? ls("KLongName2") : ls("KLongName"));
        br.StockID = sendingStock ? ls("StockID2") : ls("StockID");
        // With PosSimpleMode on, the position saved in the line is shown and its id kept.
        // Otherwise the position is looked up for this warehouse and these goods, and only its
        // name goes into the cell. The lookup uses br.StockID, so it has to follow that
        // assignment.
        if (SessionSettings().PosSimpleMode != 0) {
            SetCell(stcol::Pos, row, ls("PositName"));
            br.PositionID = ls("PositionID");
        } else {
            QString positionId, positionName;
            if (ycb::GetWarePosition(br.StockID, ls("WareId"), positionId, positionName))
                SetCell(stcol::Pos, row, positionName);
        }
        SetCell(stcol::Pos2, row, ls("PositName2"));
        // The grid shows magnitudes, so the sign of a stored quantity is dropped: a line stored as
        // -12 appears as 12. The amount is treated alike further down but is not rounded.
        SetCell(stcol::Qty, row, RoundByKindText(dkQuantity, std::abs(lf("Quantity"))));
        SetCell(stcol::AuxQty, row, ls("UnitQuantity"));
        SetCell(stcol::Relation, row, RoundByKindText(dkConversionRate, std::abs(lf("ReferUnitRate"))));
        SetCell(stcol::ReferQty, row, RoundByKindText(dkQuantity, std::abs(lf("ReferQuantity"))));
        SetCell(stcol::Price, row, RoundByKindText(dkPrice, lf("PRICE")));
        SetCell(stcol::Amount, row, FloatToStr(std::abs(lf("SumTo"))));
        for (int k = 0; k < 3; ++k)
            SetCell(stcol::FigureLength + k, row, ls(k == 0 ? "FigureLength" : k == 1 ? "FigureWidth" : "FigureHeight"));
        SetCell(stcol::FigureColor, row, ls("FigureColor"));
        SetCell(stcol::Custom1, row, ls("FigureCustom1"));
        SetCell(stcol::Custom2, row, ls("FigureCustom2"));
        SetCell(stcol::MinQty, row, RoundByKindText(dkQuantity, std::abs(lf("MinQuantity"))));
        SetCell(stcol::Memo, row, ls("Memo"));
        SetCell(stcol::ProduceDate, row, ls("ProduceDate"));
        SetCell(stcol::Block, row, ls("BlockNumber"));
        SetCell(stcol::Barcode, row, ls("PBARCODE"));
        SetCell(stcol::Standard, row, ls("STANDARD"));
        SetCell(stcol::Type, row, ls("WareType"));
        // Type 195 shows the colour and the two custom fields in the brand, area and unit columns,
        // and keeps its promotion index in the row record.
        if (BillType == 195) {
            br.Extra.PromotionIndex = li("PromotionIndex");
            SetCell(stcol::Brand, row, ls("FigureColor"));
            SetCell(stcol::Area, row, ls("FigureCustom1"));
            SetCell(stcol::Unit, row, ls("FigureCustom2"));
        } else {
            SetCell(stcol::Brand, row, ls("BrandName"));
            SetCell(stcol::Area, row, ls("ProducingArea"));
            SetCell(stcol::Unit, row, ls("uLongName"));
        }
        SetCell(stcol::Retail, row, RoundByKindText(dkPrice, lf("RetailPrice")));
        // Without right 529 the cost is replaced by dots before it reaches the grid, so the cell
        // never holds the figure.
        SetCell(stcol::CostPrice, row, sees529 ? RoundByKindText(dkPrice, lf("CostPrice")) : QStringLiteral("..."));
        SetCell(stcol::LifeDays, row, ls("UsefulLifeDay"));
        SetCell(stcol::ValidDate, row, ls("OverdueDate"));
        SetCell(stcol::Germ, row, ls("GermNumber"));
        SetCell(stcol::Inspect, row, ls("InspectNO"));
        SetCell(stcol::Coupon, row, ls("WXCouponNumber"));
        SetCell(stcol::CouponSum, row, ls("WXCouponTotal"));
        SetCell(stcol::Sampling, row, ls("SamplingDate"));
        SetCell(stcol::Issuing, row, ls("IssuingDate"));
        br.OverdueDate = ls("OverdueDate").left(12);
        br.GermNumber = ls("GermNumber");
        br.InspectNO = ls("InspectNO");
        SetCell(stcol::Serial, row, ycb::entry::FormatSerialNoText(br.SerialText));
        LoadRowMemoFields(MainGrid, BillRows, row, lines);
        ++row;
    }
    lines.Close();
    if (posted && AccountLines.isEmpty()) {
        // The stock and counter accounts a post books are the server's own journal rows, which
        // the line loader leaves out.
        TClientDataSet acc;
        // Grouping by account gives one text per account: postings of 30 and 20 to the same
        // account appear as a single entry of 50.
        const QString sql = QStringLiteral("select a.LongName as ALongName, sum(n.SumTo) as SumTo from AAAAAAN n, AAAAAAC a "
                                           "where a.SelfID = n.AccountID and n.BillID = %1 group by a.LongName, n.AccountID "
                                           "order by n.AccountID")
                                .arg(billId);
        if (PrepareTradeSQL(acc, sql) >= 0 && acc.Active())
            for (acc.First(); !acc.Eof(); acc.Next())
                AccountLines << QStringLiteral("%1：%2").arg(acc.FieldByName(QStringLiteral("ALongName")).AsString(),
                                                           RoundByKindText(dkAmount, acc.FieldByName(QStringLiteral("SumTo")).AsFloat()));
    }
    LoadRowExtras(MainGrid, BillRows, billId, 1001);
    // Either right missing is enough to blank price and amount. This must follow the line loop and
    // LoadRowExtras, which could otherwise write into the cleared columns again. The argument 1
    // leaves out the caption row.
    if (!CheckRight(529, 1, false) || !CheckRight(455, 1, false)) {
        ycb::ClearGridColumn(*MainGrid, stcol::Price, 1);
        ycb::ClearGridColumn(*MainGrid, stcol::Amount, 1);
    }
    FKeepOpen = true;
}

void TfrmBillStockChange::SetBillReadOnly(bool readOnly)
{
    if (AuditLock > 0 && !SysOption(62)) {
        readOnly = true;
        tbDraft->setEnabled(false);
    }
    TfrmBaseBillForm::SetBillReadOnly(readOnly);
    OpenMode = readOnly ? QLatin1Char('I') : QLatin1Char('E');
    // These edits only display information, so the loop leaves their state alone.
    const QList<TExEdit*> display{edtOperatorName, edtSaveTimes, edtReceive, edtPreReceive, edtBillDateTime};
    for (TExEdit* e : findChildren<TExEdit*>()) {
        if (display.contains(e))
            continue;
        e->setReadOnly(readOnly);
        e->Button().SetEnabled(!readOnly);
    }
    // Comes after the loop, which resets the date and number edits as well and would undo a lock
    // placed on them earlier.
    LockDateAndNumberWithoutRight(readOnly);
    MainGrid->SetReadOnly(readOnly);
}

// ---------------------------------------------------------------------------------------------
// Header entry

QChar TfrmBillStockChange::pickerKind(QWidget* w) const
{
    // Returns the kind letter that SelectBasic expects for each edit. A null QChar means the edit
    // has no picker, and edtBillDateDblClick then does nothing.
    if (w == Client_Edit)
        return QLatin1Char('B');
    if (w == person_edit)
        return QLatin1Char('E');
    if (w == project_edit)
        return QLatin1Char('D');
    // For types with a fixed stock kind this edit picks from kind T instead of warehouses.
    // loadStoredBill looks the name up under the same letter, so the two have to agree.
    if (w == stock_edit)
        return TypeSetup.fixedStockKind.isEmpty() ? QLatin1Char('K') : QLatin1Char('T');
    if (w == begin_stock_edit)
        return QLatin1Char('K');
    if (w == base_edit)
        return QLatin1Char('U');
    return QChar();
}

// Decides where the focus goes from each header edit, leaving out what the type or the options
// hide. For a partner layout with a free handler and option 89 off the chain is date, number,
// partner, person, stock, grid. A control not named here keeps the answer of the base form.
void TfrmBillStockChange::GetNextHeaderEdit(QWidget* control, QWidget*& previous, int& kind, QWidget*& next)
{
    TfrmBaseBillForm::GetNextHeaderEdit(control, previous, kind, next);
    const bool option41User = HandlerIsOperator();
    const bool option89 = SysOption(89) && !project_edit->isHidden();
    // The three helpers settle the optional stops once: a hidden stock edit gives way to the
    // summary, a handler who is the operator is skipped, and the department counts only with
    // option 89 on and its edit not hidden.
    QWidget* stockOrSummary = stock_edit->isHidden() ? static_cast<QWidget*>(base_edit) : stock_edit;
    QWidget* afterPartner = option41User ? stockOrSummary : person_edit;
    QWidget* beforeStock = option89 ? static_cast<QWidget*>(project_edit) : person_edit;
    const int layout = FHeaderLayout;
    kind = pickerKind(control).unicode();
    if (control == edtBillDate) {
        previous = edtBillDate;
        next = edtBillNumber;
    } else if (control == edtBillNumber) {
        previous = edtBillDate;
        next = layout == shPartner || layout == shShopTwoStocks ? static_cast<QWidget*>(Client_Edit)
               : layout == shTwoStocks                      ? static_cast<QWidget*>(begin_stock_edit)
                                                             : afterPartner;
    } else if (control == Client_Edit) {
        previous = edtBillNumber;
        next = layout == shShopTwoStocks ? static_cast<QWidget*>(begin_stock_edit) : afterPartner;
    } else if (control == begin_stock_edit) {
        previous = layout == shShopTwoStocks ? static_cast<QWidget*>(Client_Edit) : edtBillNumber;
        next = afterPartner;
    } else if (control == person_edit) {
        previous = layout == shPartner ? static_cast<QWidget*>(Client_Edit)
                   : layout == shNoPartner ? static_cast<QWidget*>(edtBillNumber)
                                           : begin_stock_edit;
        next = option89 ? static_cast<QWidget*>(project_edit) : stockOrSummary;
    } else if (control == project_edit) {
        previous = person_edit;
        next = stockOrSummary;
    } else if (control == stock_edit) {
        previous = beforeStock;
        next = MainGrid;
    } else if (control == base_edit) {
        previous = stock_edit->isHidden() ? beforeStock : stock_edit;
        next = comment_edit;
    } else if (control == comment_edit) {
        previous = base_edit;
        next = edt_MemoOne->isVisible() ? static_cast<QWidget*>(edt_MemoOne) : MainGrid;
    } else if (control == edt_MemoOne) {
        previous = comment_edit;
        next = MainGrid;
    }
}

// Remembers the text at entry. edtBillDateExit returns to it, and edtBillDateDblClick compares
// with it to see whether the user has typed something.
void TfrmBillStockChange::edtBillDateEnter(QWidget* sender)
{
    if (auto* e = qobject_cast<QLineEdit*>(sender))
        m_enterText[sender] = e->text();
    FocusAfterError = sender;
}

void TfrmBillStockChange::edtBillDateExit(QWidget* sender)
{
    auto* e = qobject_cast<QLineEdit*>(sender);
    if (!e)
        return;
    if (sender == edtBillDate) {
        // A date that cannot be read as yyyy-MM-dd is replaced by the business date, so the edit
        // never keeps an invalid or empty text on leaving.
        const QDate d = QDate::fromString(e->text().trimmed().left(10), QStringLiteral("yyyy-MM-dd"));
        e->setText((d.isValid() ? d : GetBusinessDate()).toString(QStringLiteral("yyyy-MM-dd")));
        return;
    }
    QString* id = nullptr;
    switch (sender->property(kTagProperty).toInt()) {
    case 1: id = &ClientID; break;
    case 2: id = &StockID2; break;
    case 3: id = &StockID; break;
    case 4: id = &PersonID; break;
    case 7: id = &projectid; break;
    default: return;
    }
    if (sender == base_edit)
        return;
    // A typed name that was never confirmed by a pick goes back to the last pick.
    if (e->text().trimmed().isEmpty() || id->isEmpty()) {
        // Leaving an edit that was empty all along is not a change.
        if (!id->isEmpty() || !e->text().isEmpty())
            BillChanged = true;
        e->clear();
        id->clear();
    } else {
        e->setText(m_enterText.value(sender, e->text()));
    }
}

// Stores the id of the picked record, shows its name and updates whatever depends on it. All picks
// of edits with an id come through here, from double click and from Enter alike.
void TfrmBillStockChange::applyHeaderPick(QWidget* sender, const ycb::TBaseRecord& rec)
{
    auto* e = qobject_cast<QLineEdit*>(sender);
    const int tag = sender->property(kTagProperty).toInt();
    // A type 136 transfer needs two different warehouses. The test works from both edits and
    // stands before any assignment, so a refused pick leaves the earlier id and text as they were.
    if (BillType == 136 && ((sender == stock_edit && rec.SelfID == StockID2) || (sender == begin_stock_edit && rec.SelfID == StockID))) {
        QString answer;
        ShowMessageForm(QStringLiteral("提示"), QStringLiteral("同价调拨单发货仓库和收货仓库不能相同,请重新选择！"),
                        QStringLiteral("myok"), answer);
        return;
    }
    BillChanged = true;
    switch (tag) {
    case 1: ClientID = rec.SelfID; break;
    case 2: StockID2 = rec.SelfID; break;
    case 3:
        StockID = rec.SelfID;
        setRowsStock(rec.SelfID, rec.LongName);
        break;
    case 4: PersonID = rec.SelfID; break;
    case 7: projectid = rec.SelfID; break;
    default: break;
    }
    e->setText(rec.LongName);
    // The remembered text must follow the pick; otherwise edtBillDateExit would put the former
    // name back while the new id is already stored.
    m_enterText[sender] = rec.LongName;
    if (sender == person_edit && SysOption(89))
        FillHandlerDepartment(project_edit, true);
    if (sender == Client_Edit && BillType == 222) {
        // The shop's own warehouse receives the goods.
        TClientDataSet ds;
        const QString sql = QStringLiteral("select k.SelfID,k.LongName,k.NodeSum from AAAAAEO k,AAAAABY c where k.SelfID = "
                                           "c.StockID and c.SelfID =%1")
                                .arg(QuotedSql(ClientID));
        // The shop's warehouse is taken over only if the query finds one and its NodeSum is 0.
        // Otherwise the stock edit keeps what it had.
        if (PrepareTradeSQL(ds, sql) == 0 && ds.Active() && !ds.IsEmpty()) {
            ds.First();
            if (ds.FieldByName(QStringLiteral("NodeSum")).AsInteger() == 0) {
                StockID = ds.FieldByName(QStringLiteral("SelfID")).AsString();
                stock_edit->setText(ds.FieldByName(QStringLiteral("LongName")).AsString());
            }
        }
    }
}

void TfrmBillStockChange::setRowsStock(const QString& stockId, const QString& stockName)
{
    // Rows of another warehouse change only when the user says so.
    bool others = false;
    // A row without a warehouse does not count as another one and raises no question. Picking K2
    // with row 1 empty and row 2 on K1 does ask: no gives K2 to row 1 only, yes gives it to both.
    for (int r = 1; r < MainGrid->RowCount(); ++r)
        if (RowHasWare(r) && !BillRows[size_t(r)].StockID.isEmpty() && BillRows[size_t(r)].StockID != stockId)
            others = true;
    bool all = false;
    if (others) {
        QString answer;
        ShowMessageForm(QStringLiteral("提示"), QStringLiteral("当前启用了多仓库，是否改变所有行的仓库！"), QStringLiteral("myyesno"),
                        answer, QStringLiteral("question"));
        // The yes button of the myyesno form answers with myok, so any other answer leaves the
        // rows that have a warehouse untouched.
        all = answer == QLatin1String("myok");
    }
    for (int r = 1; r < MainGrid->RowCount(); ++r) {
        if (!RowHasWare(r) || (!all && !BillRows[size_t(r)].StockID.isEmpty()))
            continue;
        BillRows[size_t(r)].StockID = stockId;
        SetCell(stcol::Stock, r, stockName);
    }
}

void TfrmBillStockChange::edtBillDateDblClick(QWidget* sender)
{
    if (OpenMode == QLatin1Char('I'))
        return;
    auto* e = qobject_cast<QLineEdit*>(sender);
    const QChar kind = pickerKind(sender);
    if (!e || kind.isNull())
        return;
    sender->setFocus();
    QWidget* previous = nullptr;
    QWidget* next = nullptr;
    int k = 0;
    // The next edit is worked out before the picker opens and used only after a successful pick.
    // After a cancel the focus stays where it is.
    GetNextHeaderEdit(sender, previous, k, next);
    // Only text typed since the edit was entered is used as a search. If it still shows the former
    // name, the search is empty and the picker is not narrowed to that one record.
    const QString search = e->text() != m_enterText.value(sender) ? e->text() : QString();
    ycb::TBaseArray picks;
    bool chosen = false;
    if (sender == project_edit) {
        chosen = SelectBasic(QLatin1Char('D'), QLatin1Char('2'), search, kRoot, QString(), BillType,
                             quint16(PickerOptions | 0x0005), picks, 0);
    } else {
        chosen = SelectBasic(kind, QLatin1Char(' '), search, kRoot, QString(), BillType, headerPickFlags(sender), picks,
                             GetBillSelectFilter(kind, BillType, 0));
    }
    if (!chosen || picks.isEmpty())
        return;
    FPicked = picks;
    // The summary has no id behind it; the picked name is just text that the user may go on
    // editing.
    if (sender == base_edit) {
        e->setText(picks.first().LongName);
        m_enterText[sender] = e->text();
    } else {
        applyHeaderPick(sender, picks.first());
    }
    focusNext(next);
}

// Returns true when the key has been dealt with. Up and Down move through the chain in any mode,
// while Enter in an edit with a picker searches first and moves on only after a pick.
bool TfrmBillStockChange::edtBillDateKeyDown(QWidget* sender, int key)
{
    QWidget* previous = nullptr;
    QWidget* next = nullptr;
    int k = 0;
    GetNextHeaderEdit(sender, previous, k, next);
    // base_edit is left out although it has a picker kind, so Enter there accepts free text and
    // moves on. Its picker opens by double click.
    const bool picker = sender == Client_Edit || sender == person_edit || sender == stock_edit || sender == begin_stock_edit
                        || sender == project_edit;
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (key == Qt::Key_Up) {
        if (previous)
            previous->setFocus();
        return true;
    }
    if (!picker) {
        if (key == Qt::Key_Down || enter) {
            if (sender == sbShowMemo || sender == edt_MemoTwo)
                return false;
            focusNext(next);
            return true;
        }
        return false;
    }
    if (key == Qt::Key_Down) {
        if (next)
            next->setFocus();
        return true;
    }
    if (!enter || OpenMode != QLatin1Char('E'))
        return false;
    auto* e = qobject_cast<QLineEdit*>(sender);
    // An empty edit opens the picker without a search. Any text, even an unchanged name, is
    // searched again, and without a pick the focus stays in the edit.
    if (e->text().isEmpty()) {
        edtBillDateDblClick(sender);
        return true;
    }
    const QChar kind = pickerKind(sender);
    ycb::TBaseArray picks;
    if (SelectBasic(kind, QLatin1Char(' '), e->text(), kRoot, QString(), BillType, headerPickFlags(sender), picks,
                    GetBillSelectFilter(kind, BillType, 0))
        && !picks.isEmpty()) {
        FPicked = picks;
        applyHeaderPick(sender, picks.first());
        focusNext(next);
    }
    return true;
}

void TfrmBillStockChange::focusNext(QWidget* next)
{
    if (!next)
        return;
    // Entry into the grid starts at the code cell of the first row, whatever cell was current
    // before.
    if (next == MainGrid) {
        MainGrid->SetRow(1);
        MainGrid->SetColByColIndex(stcol::Code);
    }
    next->setFocus();
}

// Adds to the user's PickerOptions the flags for header picks. With PickerOptions 0 the result is
// 0x0001; with option 171 on, the stock edit of types 136 and 222 gets 0x4001. begin_stock_edit
// never gets the extra flag.
quint16 TfrmBillStockChange::headerPickFlags(QWidget* sender) const
{
    quint16 flags = quint16(PickerOptions | 0x0001);
    if (SysOption(171) && (BillType == 136 || BillType == 222) && sender == stock_edit)
        flags |= 0x4000;
    return flags;
}

// The button's tag holds the state: 2 is shown, anything else hidden. A user click flips it
// between 1 and 2, while a call with false only brings the memo row in line with the tag.
void TfrmBillStockChange::sbShowMemoClick(bool fromUser)
{
    if (fromUser)
        sbShowMemo->setProperty(kTagProperty, sbShowMemo->property(kTagProperty).toInt() == 2 ? 1 : 2);
    const bool shown = sbShowMemo->property(kTagProperty).toInt() == 2;
    for (QWidget* w : std::initializer_list<QWidget*>{lbl_MemoOne, edt_MemoOne, lbl_MemoTwo, edt_MemoTwo})
        w->setVisible(shown);
}

void TfrmBillStockChange::tbMemoClick()
{
    // Enter on the name cell searches the goods, as typed.
    const bool partner = TakeBillMemo(Client_Edit, base_edit, stcol::Name, [this] {
        // MainGridKeyDown takes the key by reference and may change it, hence the local variable.
        int key = Qt::Key_Return;
        MainGridKeyDown(key, {});
    });
    // The text just put into the partner edit becomes the remembered one, as if the edit had been
    // entered with it. edtBillDateExit then returns to this text and not to the one before the
    // memo.
    if (partner && Client_Edit->hasFocus())
        m_enterText[Client_Edit] = Client_Edit->text();
}

void TfrmBillStockChange::tbAccountClick()
{
    QString answer;
    // Account texts exist only for a posted bill whose load found some; every other case gets the
    // hint to save first. Right 529 is checked only when there is something to show, and without
    // it the texts are held back.
    if (BillState == QLatin1Char('D') && !AccountLines.isEmpty()) {
        if (CheckRight(529, 1, true))
            ShowMessageForm(QStringLiteral("科目"), AccountLines.join(QLatin1Char('\n')), QStringLiteral("myok"), answer,
                            QStringLiteral("information"));
        return;
    }
    ShowMessageForm(QStringLiteral("提示"), QStringLiteral("只有先保存数据后才能查看科目详情。"), QStringLiteral("myok"), answer,
                    QStringLiteral("information"));
}

bool TfrmBillStockChange::eventFilter(QObject* watched, QEvent* event)
{
    // The first handler that returns true ends the event: labels come first, then header edits,
    // and the base form gets the rest.
    if (qobject_cast<QLabel*>(watched) && labelClicked(watched, event))
        return true;
    if (FilterHeaderEditEvent(watched, event, false))
        return true;
    return TfrmBaseBillForm::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// Opening from the bill openers

TfrmBillStockChange* OpenStockChangeBill(int billType, int billId, QChar kind, QChar action,
                                         const TBillChangedEvent& onBillSaved)
{
    // The form has no parent and no owner here; it deletes itself on closing. The returned pointer
    // is for use while the window is open, not for deleting.
    auto* form = new TfrmBillStockChange;
    form->FOnBillSaved = onBillSaved;
    // Must come before OpenBill, during which setupType loads the column settings under GridMode.
    // The save callback is also set beforehand, so it is in place if something is saved while
    // opening.
    form->SetupBillGridMode(billType);
    form->OpenBill(billType, billId, kind, action);
    // The form has already queued its own close, so it is neither shown nor handed out. The caller
    // gets a null pointer for a bill that was not found and for the modes P and G, which makes
    // null no sure sign of an error.
    if (!form->FKeepOpen)
        return nullptr;
    form->ShowInMdiArea();
    return form;
}
