// The order bill window: creation, the set-up per bill type, opening and loading a bill, the
// read-only switch and header entry. Grid entry is in uBill_OrderFormGrid.cpp, the checks and
// storing in uBill_OrderFormSave.cpp.
#include "bills/order/uBill_OrderForm.h"

#include "bills/entry/lines/uQuerySerialNo.h"
#include "bills/framework/StoredFields.h"
#include "bills/framework/BillColorSize.h"
#include "bills/framework/BillGridModes.h"
#include "bills/framework/BillGridColumns.h"
#include "bills/trade/TradeCalls.h"
#include "controls/edit/ExEdit.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/BaseForm.h"
#include "forms/MessageForm.h"
#include "forms/gridutil/GridFunctions.h"
#include "core/login/AppInfo.h"
#include "core/login/LoginContext.h"
#include "core/login/Rights.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "core/login/WorkLog.h"
#include "core/lookup/BillLookups.h"
#include "core/lookup/BillTypes.h"
#include "core/lookup/RecordLookups.h"
#include "core/lookup/WareLookups.h"
#include "core/lookup/WareUtils.h"
#include "core/server/ClientDataSet.h"
#include "core/util/DateUtils.h"
#include "core/util/NumberUtils.h"
#include "masterdata/select/SelectRules.h"
#include "masterdata/select/uSelectBasic.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QSignalBlocker>
#include <QtCore/QTimer>
#include <QtGui/QCloseEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QCalendarWidget>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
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

const QString kOrderRoot = QStringLiteral("00000");
// The number stored under this property links a header edit to its ID member, because headerId()
// switches on it. The memo button sbShowMemo uses the same property for its own state, where 1
// means closed and 2 means open.
const char* const kOrderTag = TfrmBaseBillForm::TagProperty;

} // namespace

// The order matters: FormCreate() writes to mnOrderNo and cbxPricePursue, which exist only after
// buildControls(). With WA_DeleteOnClose the window frees itself when it closes, so whoever
// creates it must not delete it and must not use the pointer after a close.
TfrmBillOrderForm::TfrmBillOrderForm(QWidget* parent) : TfrmBaseBillForm(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmBillOrderForm"));
    setWindowTitle(QStringLiteral("计划订货类单据"));
    buildControls();
    FormCreate();
    installPrintHooks();
    InstallGridEvents();
}

TfrmBillOrderForm::~TfrmBillOrderForm() = default;

// Creates the controls for all order types at once and leaves the type-specific ones hidden;
// setupType() later decides by bill type what appears. The grid, its menu and the timer are
// created only if the base class has not already done so, while the signal connections are made
// either way.
void TfrmBillOrderForm::buildControls()
{
    // An edit made without a tag gets -1, for which headerId() returns null, so such an edit holds
    // plain text with no record behind it. A double click on any edit made here ends in
    // edtBillDateDblClick(), which ignores those without a picker kind.
    auto edit = [this](QWidget* parent, const char* name, int tag = -1) {
        return NewHeaderEdit(parent, name, tag, [this](TExEdit* e) { edtBillDateDblClick(e); });
    };
    auto label = &TfrmBaseBillForm::NewHeaderLabel;
    QGridLayout* grid = NewHeaderGrid();
    QWidget* top = grid->parentWidget();

    Label_Supplier = label(top, "Label_Supplier", QStringLiteral("供货单位"));
    // The last argument is the tag that headerId() translates, here 2 for ClientID. The tags of
    // the edits below must stay in step with that switch, otherwise a picked record would be
    // written into the ID of another field.
    Client_Edit = edit(top, "Client_Edit", 2);
    Label_Stock2 = label(top, "Label_Stock2", QStringLiteral("发货仓库"));
    begin_stock_edit = edit(top, "begin_stock_edit", 1);
    LabelPayeeName = label(top, "LabelPayeeName", QStringLiteral("结算单位"));
    Payee_edit = edit(top, "Payee_edit", 9);
    Label_Person = label(top, "Label_Person", QStringLiteral("经手人"));
    person_edit = edit(top, "person_edit", 4);
    Label_Branch = label(top, "Label_Branch", QStringLiteral("部门"));
    project_edit = edit(top, "project_edit", 7);
    Label_Stock = label(top, "Label_Stock", QStringLiteral("发货仓库"));
    stock_edit = edit(top, "stock_edit", 3);
    lblFreight = label(top, "lblFreight", QStringLiteral("运输单位"));
    Freight_Edit = edit(top, "Freight_Edit", 8);
    Label7 = label(top, "Label7", QStringLiteral("交货日期"));
    Edit_ToDate = edit(top, "Edit_ToDate");
    Edit_ToDate->Button().SetVisible(true);
    Edit_ToDate->OnButtonClick = [this](QObject*) { Edit_ToDateButtonClick(); };
    // This date edit is only the carrier of the drop-down calendar. It joins no layout row and
    // stays hidden until Edit_ToDateButtonClick() places it behind Edit_ToDate, and its tag 99
    // matches no case in headerId().
    DateTodate = new QDateEdit(top);
    DateTodate->setObjectName(QStringLiteral("DateTodate"));
    DateTodate->setProperty(kOrderTag, 99);
    DateTodate->setCalendarPopup(true);
    DateTodate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    DateTodate->hide();
    DateTodate->installEventFilter(this);
    connect(DateTodate, &QDateEdit::dateChanged, this, [this] { DateTodateChange(); });
    Label_Summary = label(top, "Label_Summary", QStringLiteral("摘要"));
    base_edit = edit(top, "base_edit", 0);
    Label_Memo = label(top, "Label_Memo", QStringLiteral("说明"));
    comment_edit = edit(top, "comment_edit");
    lblDefDiscount = label(top, "lblDefDiscount", QStringLiteral("整单折扣"));
    edt_DefDiscount = edit(top, "edt_DefDiscount");
    lblDefTaxRate = label(top, "lblDefTaxRate", QStringLiteral("默认税率"));
    edt_DefTaxRate = edit(top, "edt_DefTaxRate");
    cbx_DefTaxRate = new QComboBox(top);
    cbx_DefTaxRate->setObjectName(QStringLiteral("cbx_DefTaxRate"));
    cbx_DefTaxRate->addItems({QString(), QStringLiteral("3%"), QStringLiteral("4%"), QStringLiteral("6%"), QStringLiteral("13%"),
                              QStringLiteral("17%")});
    // The activated signal comes only from a choice by the user. The setCurrentText() call while a
    // stored bill loads therefore does not run cbx_DefTaxRateChange() and cannot overwrite the
    // loaded rate.
    connect(cbx_DefTaxRate, &QComboBox::activated, this, [this] { cbx_DefTaxRateChange(); });
    lblAuditorMan = label(top, "lblAuditorMan", QStringLiteral("审核人"));
    edtAuditorMan = edit(top, "edtAuditorMan", 11);
    lbl_MemoOne = label(top, "lbl_MemoOne", QStringLiteral("备　　注"));
    edt_MemoOne = edit(top, "edt_MemoOne");
    lbl_MemoTwo = label(top, "lbl_MemoTwo", QStringLiteral("其它备注"));
    edt_MemoTwo = edit(top, "edt_MemoTwo");
    edtCardOdd = edit(top, "edtCardOdd");
    int r = 0;
    // Places the widgets in consecutive columns and moves to the next grid row with each call. The
    // fourth call fills columns 0 to 10 of row 3, which is why sbShowMemo is put at row 3, column
    // 11; adding a widget to that call means moving the button too.
    auto row = [&](std::initializer_list<QWidget*> ws) {
        int c = 0;
        for (QWidget* w : ws)
            grid->addWidget(w, r, c++);
        ++r;
    };
    row({lblBillDate, edtBillDate, lblBillNumber, edtBillNumber, Label7, Edit_ToDate});
    row({Label_Supplier, Client_Edit, Label_Stock2, begin_stock_edit, LabelPayeeName, Payee_edit});
    row({Label_Person, person_edit, Label_Branch, project_edit, Label_Stock, stock_edit, lblFreight, Freight_Edit});
    row({Label_Summary, base_edit, Label_Memo, comment_edit, lblDefDiscount, edt_DefDiscount, lblDefTaxRate, edt_DefTaxRate,
         cbx_DefTaxRate, lblAuditorMan, edtAuditorMan});
    row({lbl_MemoOne, edt_MemoOne, lbl_MemoTwo, edt_MemoTwo});
    // QLabel has no click signal, so mouse events on these labels are caught in eventFilter() and
    // handed to labelClicked(). Label_PayAccount gets the same filter further down for its double
    // click.
    for (QLabel* l : {Label_Supplier, Label_Person, lblAuditorMan, Label_Stock, lblFreight})
        l->installEventFilter(this);
    sbShowMemo = new QToolButton(top);
    sbShowMemo->setObjectName(QStringLiteral("sbShowMemo"));
    sbShowMemo->setText(QStringLiteral("…"));
    sbShowMemo->setProperty(kOrderTag, 1);
    grid->addWidget(sbShowMemo, 3, 11);
    connect(sbShowMemo, &QToolButton::clicked, this, [this] { sbShowMemoClick(true); });

    // The bottom strip: prepaid money, preferential amount and ratio, freight, completion.
    QWidget* bottom = pnlBottom ? static_cast<QWidget*>(pnlBottom) : this;
    auto* strip = new QFrame(bottom);
    strip->setObjectName(QStringLiteral("pnlOrderMoney"));
    auto* sg = new QGridLayout(strip);
    sg->setContentsMargins(0, 0, 0, 0);
    Label_PayAccount = label(strip, "Label_PayAccount", QStringLiteral("预付账户"));
    Label_PayAccount->installEventFilter(this);
    account_edit = edit(strip, "account_edit", 5);
    Label_PayTotal = label(strip, "Label_PayTotal", QStringLiteral("预付金额"));
    money_edit = edit(strip, "money_edit");
    lblPreferential = label(strip, "lblPreferential", QStringLiteral("优惠金额"));
    Preferential_Edit = edit(strip, "Preferential_Edit");
    lblPreferentialRate = label(strip, "lblPreferentialRate", QStringLiteral("优惠比率"));
    edtPreferentialRate = edit(strip, "edtPreferentialRate");
    lblCarriage = label(strip, "lblCarriage", QStringLiteral("运输费用"));
    edtCarriage = edit(strip, "edtCarriage");
    cbxCheckOver = new QCheckBox(QStringLiteral("订单完成"), strip);
    cbxCheckOver->setObjectName(QStringLiteral("cbxCheckOver"));
    cbxPricePursue = new QCheckBox(QStringLiteral("价格跟踪"), strip);
    cbxPricePursue->setObjectName(QStringLiteral("cbxPricePursue"));
    lblMoneyHint = label(strip, "lblMoneyHint", QStringLiteral("提示:请到收款单中做预收工作"));
    int c = 0;
    for (QWidget* w : std::initializer_list<QWidget*>{Label_PayAccount, account_edit, Label_PayTotal, money_edit, lblPreferential,
                                                      Preferential_Edit, lblPreferentialRate, edtPreferentialRate, lblCarriage,
                                                      edtCarriage, cbxCheckOver, cbxPricePursue, lblMoneyHint})
        sg->addWidget(w, 0, c++);
    if (auto* lay = bottom->layout())
        lay->addWidget(strip);

    // Design state: shown by the type set-up when the type has them.
    for (QWidget* w : std::initializer_list<QWidget*>{lblCarriage, edtCarriage, lblAuditorMan, edtAuditorMan, lbl_MemoOne,
                                                      edt_MemoOne, lbl_MemoTwo, edt_MemoTwo, cbx_DefTaxRate, edtCardOdd,
                                                      Label_Stock2, begin_stock_edit})
        w->hide();
    // The prepaid account and amount are display fields in this window. SetBillReadOnly() disables
    // them again after its loop, because that loop switches the read-only state of the edits it
    // finds.
    money_edit->setReadOnly(true);
    money_edit->setEnabled(false);
    account_edit->setReadOnly(true);
    account_edit->setEnabled(false);
    cbxCheckOver->setEnabled(false);

    auto item = [this](QAction*& slot, const char* name, const QString& caption) { return AddToolbarItem(slot, name, caption); };
    item(tbSave, "tbSave", QStringLiteral("保存"));
    item(tbDraft, "tbDraft", QStringLiteral("存模版"));
    tbDraft->setToolTip(QStringLiteral("保存为模版"));
    item(tbMemo, "tbMemo", QStringLiteral("备忘"));
    item(tbExit, "tbExit", QStringLiteral("退出"));
    tbSave->setShortcut(QKeySequence(QStringLiteral("Alt+S")));
    connect(tbMemo, &QAction::triggered, this, [this] { tbMemoClick(); });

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
    // The grid reports the position of a column on screen, while the bill code works with design
    // indexes. The position is translated through GridCol() first; a position outside the grid is
    // passed on unchanged, since there is no column to ask.
    MainGrid->OnSelectCell = [this](QObject*, int col, int row, bool&) {
        const TGridCol* gc = col >= 0 && col < MainGrid->ColCount() ? MainGrid->GridCol(col) : nullptr;
        MainGridSelectCell(gc ? gc->ColIndex : col, row);
    };
    // Any typing in the grid marks the bill as changed. A memo of 260 characters is cut to its
    // first 250, and the check for memo >= 0 covers a grid that has no memo column. The cut text
    // is exactly at the limit, so it would not be cut a second time.
    MainGrid->OnSetEditText = [this](QObject*, int col, int row, const QString& text) {
        BillChanged = true;
        // A row's memo holds 250 characters.
        const int memo = MainGrid->GetColByColIndex(ordcol::Memo);
        if (col == memo && memo >= 0 && text.size() > 250)
            MainGrid->SetCells(col, row, text.left(250));
    };
    // This timer does one job: it closes the window through Timer1Timer(). Only OpenBill() starts
    // it, and only for mode T.
    if (!Timer1) {
        Timer1 = new QTimer(this);
        Timer1->setInterval(100);
    }
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
}

// OpenOrderBill() calls this before OpenBill(), so the grid mode is settled when setupType()
// builds the columns and loads the column settings stored under GridMode.
void TfrmBillOrderForm::SetupBillGridMode(int billType)
{
    TfrmBaseBillForm::SetupBillGridMode(billType);
    // The window names its logical columns by their design indexes (ordcol).
    ColorSizeBlockAtEnd = true;
    // The colour and size block is reset before SetupColorSizeGridMode() may fill it, so nothing
    // from a bill opened earlier carries over, even when the current profile does not use the
    // block.
    ycb::bills::ResetColorSizeBlock();
    if (ycb::bills::IsColorSizeProfile())
        SetupColorSizeGridMode(billType);
}

void TfrmBillOrderForm::FormCreate()
{
    TfrmBaseBillForm::FormCreate();
    mnOrderNo->setText(QStringLiteral("商品") + BillGridSettings::FromSession().serialWord);
    cbxPricePursue->setChecked(SysOption(8));
    // A missing, non-numeric, zero or negative BillRowCount falls back to 50, because toInt()
    // returns 0 for text that is no number.
    const int capacity = GetSysParam(QStringLiteral("BillRowCount"), QStringLiteral("50")).toInt();
    RowCapacity = capacity > 0 ? capacity : 50;
    // Index 0 stands for the heading row of the grid, so a capacity of 50 needs 51 entries and
    // goods use rows 1 to 50. The list only grows here and is never shortened.
    if (BillRows.size() < size_t(RowCapacity + 1))
        BillRows.resize(size_t(RowCapacity + 1));
    RowsAllocated = true;
}

void TfrmBillOrderForm::closeEvent(QCloseEvent* event)
{
    // Leaving a bill with goods: store it, keep it as a template or drop it first.
    if (!m_closing && tbSave->isVisible() && HasBillRows(RowGrid(), BillRows)) {
        if (!SaveOrderBill(2)) {
            event->ignore();
            return;
        }
    }
    // Set before the base class runs, so that a further close event does not ask about storing
    // again.
    m_closing = true;
    Timer1->stop();
    TfrmBaseBillForm::closeEvent(event);
}

void TfrmBillOrderForm::Timer1Timer()
{
    // The timer repeats every 100 ms, so it is stopped before close(). Otherwise it would fire
    // again while closeEvent() waits for an answer, or after the user has refused to close.
    Timer1->stop();
    close();
}

// ---------------------------------------------------------------------------------------------
// Opening

void TfrmBillOrderForm::OpenBill(int billType, int billId, QChar state, QChar mode)
{
    TfrmBaseBillForm::OpenBill(billType, billId, state, mode);
    // InitBill() runs setupType() only while this flag is set and then clears it. The layout is
    // thus built once per OpenBill(), and a later InitBill() on the same window resets the data
    // but not the layout.
    TypeSetupPending = true;
    RequestedMode = mode;
    // InitBill() looks at OpenMode while loading, so modes D, T and C are loaded as E. The
    // branches below then set the final mode: D ends as I, T gets its letter back, and C takes
    // what SetBillReadOnly() decides. RequestedMode keeps the letter that was asked for.
    const bool loadsForEdit = mode == QLatin1Char('D') || mode == QLatin1Char('T') || mode == QLatin1Char('C');
    OpenMode = loadsForEdit ? QLatin1Char('E') : mode;
    // Must come before the branches below, because it sets BillID and AuditLock, and
    // SetBillReadOnly() decides by both of them.
    InitBill(billType, billId, state);
    if (mode == QLatin1Char('I')) {
        SetBillReadOnly(true);
    } else if (mode == QLatin1Char('D')) {
        SetBillReadOnly(true);
        OpenMode = QLatin1Char('I');
    } else if (mode == QLatin1Char('T')) {
        EnableBillEdit();
        OpenMode = QLatin1Char('T');
    } else if (mode == QLatin1Char('P')) {
        // Printing works on the bill just loaded, although the window has not been shown yet.
        // Clearing KeepOpen afterwards makes the end of this method close the window again.
        if (tbPrint)
            tbPrint->trigger();
        KeepOpen = false;
    } else if (mode == QLatin1Char('G')) {
        KeepOpen = false;
    } else if (mode == QLatin1Char('C')) {
        // A copy: the loaded bill stays as it is, saving stores a new one. The ID goes first,
        // so that a copy of a stored order is not taken for that order and locked.
        BillID = 0;
        SetBillReadOnly(false);
        if (lblAuditingPic)
            lblAuditingPic->hide();
    } else {
        EnableBillEdit();
    }
    // In mode T the window closes itself about a tenth of a second later. That close passes
    // through closeEvent() like one by the user, so a bill with goods still goes through
    // SaveOrderBill(2).
    if (mode == QLatin1Char('T'))
        Timer1->start();
    else
        Timer1->stop();
    MainGrid->SetReadOnly(OpenMode == QLatin1Char('I'));
    FocusFirstHeaderEdit();
    SetupLabelPopups();
    // Reached for modes P and G and also when the stored bill was not found. Setting m_closing
    // keeps closeEvent() from asking about storing. The close is queued instead of called
    // directly, so that the caller can still read KeepOpen from a living object.
    if (!KeepOpen) {
        m_closing = true;
        QTimer::singleShot(0, this, [this] { close(); });
    }
}

void TfrmBillOrderForm::FocusFirstHeaderEdit()
{
    if (pnlTopBottom && !pnlTopBottom->isEnabled())
        return;
    // isHidden() is used because the window itself is not shown yet while a bill opens;
    // isVisible() would be false for every edit at that point. The warehouse edit is chosen only
    // when it stands on the same line as the handler edit.
    if (!Client_Edit->isHidden())
        Client_Edit->setFocus();
    else if (!begin_stock_edit->isHidden())
        begin_stock_edit->setFocus();
    else if (!stock_edit->isHidden() && stock_edit->y() == person_edit->y())
        stock_edit->setFocus();
    else
        person_edit->setFocus();
}

void TfrmBillOrderForm::setupType()
{
    // The type's settings are copied into TypeSetup and then drive the captions and visibility
    // below. An empty caption in them means the field does not exist for this type: without a
    // carriageCaption, both the label and the freight amount stay hidden.
    TypeSetup = OrderTypeOf(BillType);
    const OrderType& t = TypeSetup;
    HeaderLayout = t.layout;
    PartnerKind = QLatin1Char('B');
    setWindowTitle(t.caption);
    Label_Supplier->setText(t.partnerLabel);
    Label_Stock->setText(t.stockLabel);
    Label_PayAccount->setText(t.payAccountLabel);
    Label_PayTotal->setText(t.payTotalLabel);
    Label_Branch->setText(t.branchLabel);
    if (lblReceive)
        lblReceive->setText(t.receiveLabel);
    if (lblPreReceive)
        lblPreReceive->setText(t.preReceiveLabel);
    const bool stockOnly = HeaderLayout == ohStockOnly;
    for (QWidget* w : std::initializer_list<QWidget*>{cbxCheckOver, Label_PayAccount, account_edit, Label_PayTotal, money_edit})
        w->setVisible(t.prepaid && !stockOnly);
    lblMoneyHint->setText(t.moneyHint);
    lblMoneyHint->setVisible(!t.moneyHint.isEmpty() && !stockOnly);
    lblCarriage->setVisible(!t.carriageCaption.isEmpty());
    edtCarriage->setVisible(!t.carriageCaption.isEmpty());
    lblCarriage->setText(t.carriageCaption);
    edtCarriage->setProperty(kOrderTag, t.carriageTag);
    ShowSourceBillItems(t.importTags);
    if (BillType == 300)
        Label7->setText(QStringLiteral("盘点日期"));
    SetupBillType(BillType);

    Label_Supplier->setVisible(!stockOnly);
    Client_Edit->setVisible(!stockOnly);
    Label_Stock2->hide();
    begin_stock_edit->hide();
    Label_Stock->setVisible(HeaderLayout != ohShop);
    stock_edit->setVisible(HeaderLayout != ohShop);
    if (stockOnly) {
        for (QWidget* w : std::initializer_list<QWidget*>{lblFreight, Freight_Edit, lblDefDiscount, edt_DefDiscount, lblDefTaxRate,
                                                          edt_DefTaxRate, cbx_DefTaxRate, cbxCheckOver, lblMoneyHint})
            w->hide();
    }
    // The settlement partner needs option 187 and a visible partner edit, so this must follow the
    // lines that decide on Client_Edit. isHidden() gives the right answer here even though the
    // window is not on screen yet.
    const bool payee = SysOption(187) && !Client_Edit->isHidden();
    LabelPayeeName->setVisible(payee);
    Payee_edit->setVisible(payee);
    if (lblCaption)
        lblCaption->setText(windowTitle());
    SetupBillType(BillType);
    // The columns must exist before LoadColCustom() can apply the settings kept for this grid
    // mode. The row count comes after that: with a capacity of 50 the grid needs 51 rows including
    // its heading, and a grid that is already larger is left alone.
    InitBillGridColumns(BillType);
    BuildColorSizeColumns();
    MainGrid->LoadColCustom(QString::number(GridMode));
    if (MainGrid->RowCount() < RowCapacity + 1)
        MainGrid->SetRowCount(RowCapacity + 1);
    NumberGridRows(MainGrid);
}

// ---------------------------------------------------------------------------------------------
// Loading

void TfrmBillOrderForm::InitBill(int billType, int billId, QChar state)
{
    TfrmBaseBillForm::InitBill(billType, billId, state);
    BillState = state;
    BillType = billType;
    BillID = billId;
    OpenedBillID = billId;
    SaveAction = 0;
    // CheckRight() with its last argument true decides between the two values: SaveAction stays 0
    // with the right and becomes 3 without it.
    if (!CheckRight(billType, 1, true))
        SaveAction = 3;
    // State D marks a posted bill. Saving is switched off for it at both the toolbar action and
    // the button, and the label names the state; for a new bill, with ID 0, the label is hidden.
    const bool posted = state == QLatin1Char('D');
    tbSave->setEnabled(!posted);
    if (bbSave)
        bbSave->setEnabled(!posted);
    if (tbMemberCard)
        tbMemberCard->setVisible(!posted);
    if (lblAuditingPic) {
        lblAuditingPic->setText(posted ? QStringLiteral("已过账") : QStringLiteral("未过账"));
        lblAuditingPic->setVisible(billId != 0);
    }
    ClearAllBillRows();
    if (TypeSetupPending) {
        TypeSetupPending = false;
        setupType();
    }
    // The IDs are emptied together with the visible texts below. If only the texts were cleared,
    // the window would show an empty partner or warehouse while still holding the ID from the bill
    // before.
    AccountID.clear();
    ClientID.clear();
    PayeeID.clear();
    FreightID.clear();
    PersonID.clear();
    StockID.clear();
    StockID2.clear();
    projectid.clear();
    AuditingMan.clear();
    AuditingMan1.clear();
    ShopID = GetShopID();
    ClientPriceMode = 0;
    for (TExEdit* e : {Client_Edit, Payee_edit, Freight_Edit, begin_stock_edit, person_edit, stock_edit, base_edit, comment_edit,
                       edt_MemoOne, edt_MemoTwo, account_edit, money_edit, project_edit, edtAuditorMan})
        e->clear();
    // The discount is a factor, so 1 means no discount. It stays at 1 for types that hide the
    // edit, since loadStoredBill() fills only an edit that is not hidden.
    edt_DefDiscount->setText(QStringLiteral("1"));
    for (TExEdit* e : {edtReceive, edtPreReceive, edtCarriage, edtPreferentialRate, Preferential_Edit})
        if (e)
            e->setText(QStringLiteral("0"));
    cbxCheckOver->setChecked(false);
    // The remembered texts belong to the bill shown before. If they were kept, edtBillDateExit()
    // could put a name from that bill back into an edit of this one.
    m_enterText.clear();
    if (edtBillDate->text().isEmpty() || billId == 0)
        edtBillDate->setText(GetBusinessDateText());
    // KeepOpen counts as false until the bill has proved loadable. loadStoredBill() sets it to
    // true at its end; if it does not, this method returns early and OpenBill() closes the window.
    // TotalWithTax is zeroed here because the loading loop adds to it.
    KeepOpen = false;
    TotalWithTax = 0;
    if (billId != 0) {
        loadStoredBill(billId);
        if (!KeepOpen)
            return;
    } else {
        newBillDefaults();
    }
    LoadRowExtras(MainGrid, BillRows, billId, 1001);
    // When the bill is shown read-only and the user lacks right 455, the price and amount columns
    // are emptied from row 1 on. This happens before SumBillTotals(), so the totals are taken from
    // the emptied cells.
    if (OpenMode == QLatin1Char('I') && !CheckRight(455, 1, false)) {
        for (int col : {ordcol::Price, ordcol::TaxPrice, ordcol::DiscPrice, ordcol::Amount, ordcol::DiscAmount, ordcol::Tax,
                        ordcol::TaxAmount})
            ycb::ClearGridColumn(*MainGrid, col, 1);
        TotalWithTax = 0;
    }
    // The audit strip of the levels set up for the type; signed levels lock the order.
    AuditLock = LoadBillAuditState();
    SumBillTotals(MainGrid, BillRows);
    // The cursor goes to the code column of the first goods row, and TakeGridCell() then takes
    // over that cell as the current one. The position has to be set first, or the bill code would
    // keep working with a cell from before.
    MainGrid->SetRow(1);
    MainGrid->SetColByColIndex(ordcol::Code);
    TakeGridCell();
    FocusAfterError = edtBillDate;
    KeepOpen = true;
    // Filling the edits and the grid above can itself set the flag, for instance through
    // OnSetEditText, so it is cleared only after the loading is finished.
    BillChanged = false;
    // A new order starts from the default header of its type (默认单头).
    if (billId == 0)
        ApplyDefaultHeader();
    AfterInitBill(billType);
}

// A sales quotation or order takes the partner's own salesman as its handler.
void TfrmBillOrderForm::partnerHandler()
{
    TClientDataSet ds;
    // The condition on C.CompanyID sits in the Where clause, so a partner without a AAAAABW row
    // for this company yields no record in spite of the outer join. The handler is then left as it
    // was.
    const QString sql = QStringLiteral("SELECT A.SelfID AS ClientID, C.ReceiveTimeLimit AS ReceiveTimeLimit,A.EmployeeID AS EmployeeID, "
                                       "B.LongName AS EmployeeName FROM AAAAABY A LEFT OUTER JOIN AAAAADG B ON A.EmployeeID = B.SelfID "
                                       "LEFT OUTER JOIN AAAAABW C ON A.SelfID = C.ClientID Where C.CompanyID =%1 AND A.SelfID = %2")
                            .arg(QuotedSql(GetCompanyID()), QuotedSql(ClientID));
    if (PrepareTradeSQL(ds, sql) != 0 || !ds.Active() || ds.IsEmpty())
        return;
    ds.First();
    const QString employee = ds.FieldByName(QStringLiteral("EmployeeID")).AsString();
    if (employee.isEmpty())
        return;
    PersonID = employee;
    person_edit->setText(ds.FieldByName(QStringLiteral("EmployeeName")).AsString());
    // The salesman's name is remembered like a pick by the user, so that edtBillDateExit() falls
    // back to this name and not to the handler who stood there before.
    m_enterText[person_edit] = person_edit->text();
}

void TfrmBillOrderForm::newBillDefaults()
{
    const QDate billDay = ParseDateText(edtBillDate->text().left(10));
    // The delivery date is the bill date plus OrderAddDate days: 7 puts it one week after the bill
    // date, and a missing or non-numeric setting leaves both on the same day. If the bill date
    // cannot be read, today is the base.
    const int addDays = GetSysParam(QStringLiteral("OrderAddDate"), QStringLiteral("0")).toInt();
    Edit_ToDate->setText(DateToText((billDay.isValid() ? billDay : QDate::currentDate()).addDays(addDays)));
    // The default tax rate follows the side of the order. Types that belong to neither the sales
    // nor the purchase side start with 0.
    if (IsOrderSaleSide(BillType))
        edt_DefTaxRate->setText(GetSysParam(QStringLiteral("SaleDefaultTaxRate"), QStringLiteral("0")));
    else if (IsOrderBuySide(BillType))
        edt_DefTaxRate->setText(GetSysParam(QStringLiteral("BuyDefaultTaxRate"), QStringLiteral("0")));
    else
        edt_DefTaxRate->setText(QStringLiteral("0"));
    SetOperatorAsHandler(person_edit, project_edit, false);
    NumberGridRows(MainGrid);
}

void TfrmBillOrderForm::loadStoredBill(int billId)
{
    // The handler edit is disabled here, not merely made read-only. The loop in SetBillReadOnly()
    // changes only the read-only state, so it does not open this edit again.
    if (HandlerIsOperator())
        person_edit->setEnabled(false);
    TClientDataSet master;
    // The order masters are asked for by the negated ID.
    SrvLoadBillMaster(-qint64(std::abs(billId)), master);
    // When the master is not found, nothing has been filled in yet. KeepOpen false makes
    // InitBill() return at once and OpenBill() close the window.
    if (!StoredMasterFound(master)) {
        KeepOpen = false;
        return;
    }
    auto s = [&](const char* name) { return FieldText(master, name); };
    auto i = [&](const char* name) { return FieldInt(master, name); };
    // Read now and kept for the end of the method, where LoadColorSizeRows() needs the grid mode
    // the bill was stored with, which may differ from the current one.
    const int storedGridMode = i("SizeGridMode");
    if (SysOption(4))
        ShowSavingOperator(s("AuditingMan"));
    edtBillNumber->setText(s("NUMBER"));
    comment_edit->setText(s("Memo"));
    edt_MemoOne->setText(s("MemoOne"));
    edt_MemoTwo->setText(s("MemoTwo"));
    // The memo lines open by themselves when the first memo holds text. The state is written into
    // the button's property and then applied with false, because true would toggle it at once. A
    // bill with only a second memo opens with the lines closed.
    sbShowMemo->setProperty(kOrderTag, s("MemoOne").trimmed().isEmpty() ? 1 : 2);
    sbShowMemoClick(false);
    if (SysOption(98))
        edtBillDateTime->setText(s("DateTimes"));
    else
        edtBillDate->setText(s("DATE").left(10));
    Edit_ToDate->setText(s("TODATE").left(10));
    base_edit->setText(s("Summary"));
    ClientID = s("ClientID");
    PayeeID = s("PayeeID");
    FreightID = s("FreightID");
    PersonID = s("PersonID");
    StockID = s("StockID");
    StockID2 = s("StockID2");
    AuditingMan1 = s("AuditingMan1");
    ifcheck = s("ifcheck");
    projectid = s("projectid");
    // InitBill() has already put the current shop in place; it is replaced only when the bill
    // names one itself.
    if (!s("ShopID").isEmpty())
        ShopID = s("ShopID");
    AuditingMan = s("AuditingMan");
    ClientPriceMode = i("ClientPriceMode");
    IsMobileBill = i("IsMobileBill");
    MethodPay = i("MethodPay");
    NetPayNumber = s("NetPayNumber");
    ReadStoredEditFlags(master);
    if (edtLinkBillTotal)
        edtLinkBillTotal->setText(s("LinkBillTotal"));
    if (edtPrintCount)
        edtPrintCount->setText(s("PrintCount"));
    Client_Edit->setText(s("ClientName"));
    Payee_edit->setText(s("PayeeName"));
    Freight_Edit->setText(s("FreightName"));
    person_edit->setText(s("ETYPE"));
    stock_edit->setText(s("KTYPE"));
    begin_stock_edit->setText(s("KTYPE2"));
    edtAuditorMan->setText(s("AuditingMan1Name"));
    // Either of the two flags is enough to show the order as completed.
    cbxCheckOver->setChecked(i("userover") == 1 || i("orderover") == 1);
    if (i("Draft") == 8 && lblAuditingPic)
        lblAuditingPic->setText(QStringLiteral("模版"));
    if (!edt_DefDiscount->isHidden())
        edt_DefDiscount->setText(s("DefDiscount"));
    if (!edt_DefTaxRate->isHidden()) {
        edt_DefTaxRate->setText(s("DefTaxRate"));
        cbx_DefTaxRate->setCurrentText(s("DefTaxRate"));
    }
    if (!projectid.trimmed().isEmpty())
        project_edit->setText(ycb::GetBasicNameByKind(QLatin1Char('D'), projectid));
    LoadBillExtras(billId);

    TClientDataSet lines;
    SrvLoadBillLines(ycb::GetBillTableTag(QStringLiteral("D"), BillType), std::abs(billId), lines);
    // The lines are read in the order of their BillDetailID. The goods rows get their grid numbers
    // in exactly that order.
    lines.SetIndexFieldNames(QStringLiteral("BillDetailID"));
    auto ls = [&](const char* name) { return FieldText(lines, name); };
    auto lf = [&](const char* name) { return FieldFloat(lines, name); };
    auto li = [&](const char* name) { return FieldInt(lines, name); };
    const SystemAccounts& acc = TradeSystemAccounts();
    const bool sees529 = CheckRight(529, 1, false);
    const bool tickets = BillType == 111 || BillType == 114;
    // Only goods lines advance this counter. Lines for the preferential amount, freight or
    // prepayment are handled with continue and leave no gap in the grid, so goods, freight, goods
    // become rows 1 and 2.
    int row = 1;
    for (lines.First(); lines.Active() && !lines.Eof(); lines.Next()) {
        const int orientation = li("Orientation");
        const QString account = ls("AccountID");
        if (orientation == 1011 && account == acc.preferential) {
            const double sum = lf("SumTo");
            Preferential_Edit->setText(RoundByKindText(dkAmount, sum));
            edtPreferentialRate->setText(std::fabs(TotalWithTax) > 1e-9 ? RoundByKindText(dkTaxRate, sum / TotalWithTax)
                                                                        : QStringLiteral("0"));
            continue;
        }
        // Orientation and account together identify a line that belongs in the header or the
        // bottom strip. Neither is enough alone, since a line with one of these orientations but
        // another account must not end up in the field.
        if (orientation == 1014 && (account == acc.conveyCharge || account == acc.shouldReceive)) {
            edtCarriage->setText(RoundByKindText(dkAmount, lf("SumTo")));
            continue;
        }
        if (orientation == 1010 && ycb::IsPayAccount(account)) {
            money_edit->setText(RoundByKindText(dkAmount, lf("SumTo")));
            AccountID = account;
            account_edit->setText(ls("ALongName"));
            continue;
        }
        // BillRows holds RowCapacity + 1 entries with index 0 for the heading, so the row number
        // must not pass RowCapacity. Lines with other orientations have no place in the grid.
        if (orientation != 1001 || row >= RowCapacity + 1)
            continue;
        if (row >= MainGrid->RowCount())
            MainGrid->SetRowCount(row + 1);
        BillRow& br = BillRows[size_t(row)];
        // Fills the row record before the cells are written, since code further down reads from
        // it, for example br.SerialText for the serial number column. The assignments to br below
        // replace or add single fields afterwards.
        ReadStoredLineRecord(br, lines);
        MainGrid->SetCells(0, row, QString::number(row));
        SetCell(ordcol::Code, row, ls("PCodeName"));
        SetCell(ordcol::Name, row, ls("PLongName"));
        SetCell(ordcol::Stock, row, ls("KLongName"));
        br.StockID = ls("StockID");
        // With PosSimpleMode the line's own position is shown and its ID kept. Otherwise the cell
        // shows the position GetWarePosition() finds for the ware in that warehouse, and the row's
        // PositionID stays empty, so the name is for display only.
        if (SessionSettings().PosSimpleMode != 0) {
            SetCell(ordcol::Pos, row, ls("PositName"));
            br.PositionID = ls("PositionID");
        } else {
            QString positionId, positionName;
            br.PositionID.clear();
            if (ycb::GetWarePosition(br.StockID, ls("WareId"), positionId, positionName))
                SetCell(ordcol::Pos, row, positionName);
        }
        // Quantities are shown without a sign, so a stored -5 appears as 5. The same value decides
        // about the price below: a quantity of practically zero leaves the price cell empty.
        const double qty = std::fabs(lf("Quantity"));
        SetCell(ordcol::Qty, row, RoundByKindText(dkQuantity, qty));
        SetCell(ordcol::AuxQty, row, ls("UnitQuantity"));
        SetCell(ordcol::Relation, row, RoundByKindText(dkConversionRate, std::fabs(lf("ReferUnitRate"))));
        SetCell(ordcol::ReferQty, row, RoundByKindText(dkQuantity, std::fabs(lf("ReferQuantity"))));
        SetCell(ordcol::Delivered, row, RoundByKindText(dkQuantity, lf("ToQuantity")));
        SetCell(ordcol::Price, row, qty <= 0.00001 ? QString() : RoundByKindText(dkPrice, lf("PRICE")));
        SetCell(ordcol::Amount, row, FloatToStr(lf("SumTo")));
        const double discount = lf("DISCOUNT");
        // A stored discount of 0 is shown as 1, meaning the full price, while 0.85 stays 0.85.
        // Without this step, a recalculation of the row would start from a factor of zero.
        SetCell(ordcol::Discount, row, RoundByKindText(dkDiscount, discount < 0.00001 ? 1.0 : discount));
        SetCell(ordcol::DiscPrice, row, RoundByKindText(dkPrice, lf("DISCOUNTPRICE")));
        SetCell(ordcol::DiscAmount, row, FloatToStr(lf("DiscountSumTo")));
        // The tax rate is stored as a fraction and shown as a percentage: 0.13 in the line becomes
        // 13 in the cell.
        SetCell(ordcol::TaxRate, row, RoundByKindText(dkTaxRate, lf("TAX") * 100));
        SetCell(ordcol::Tax, row, RoundByKindText(dkAmount, lf("TaxAtion")));
        SetCell(ordcol::TaxPrice, row, RoundByKindText(dkPrice, lf("TAXPRICE")));
        SetCell(ordcol::TaxAmount, row, FloatToStr(lf("TaxSumTo")));
        SetCell(ordcol::Memo, row, ls("Memo"));
        SetCell(ordcol::ProduceDate, row, ls("ProduceDate"));
        SetCell(ordcol::Block, row, ls("BlockNumber"));
        SetCell(ordcol::Barcode, row, ls("PBARCODE"));
        // The record fields have fixed maximum lengths, so the text is cut for them, while the
        // cells above keep the full text.
        br.ProduceDate = ls("ProduceDate").left(12);
        br.BlockNumber = ls("BlockNumber").left(40);
        br.BarCode = ls("PBARCODE").left(30);
        SetCell(ordcol::Standard, row, ls("STANDARD"));
        SetCell(ordcol::Type, row, ls("WareType"));
        SetCell(ordcol::Brand, row, ls("BrandName"));
        SetCell(ordcol::Unit, row, ls("uLongName"));
        SetCell(ordcol::Area, row, ls("ProducingArea"));
        SetCell(ordcol::LifeDays, row, ls("UsefulLifeDay"));
        SetCell(ordcol::ValidDate, row, ls("OverdueDate"));
        SetCell(ordcol::Germ, row, ls("GermNumber"));
        SetCell(ordcol::Inspect, row, ls("InspectNO"));
        br.OverdueDate = ls("OverdueDate").left(12);
        br.GermNumber = ls("GermNumber").left(20);
        br.InspectNO = ls("InspectNO").left(50);
        SetCell(ordcol::Coupon, row, ls("WXCouponNumber"));
        SetCell(ordcol::CouponSum, row, ls("WXCouponTotal"));
        SetCell(ordcol::Sampling, row, ls("SamplingDate"));
        SetCell(ordcol::Issuing, row, ls("IssuingDate"));
        SetCell(ordcol::Retail, row, RoundByKindText(dkPrice, lf("RetailPrice")));
        // Without right 529 the cell shows dots in place of the cost price. The right is checked
        // once before the loop, not for each line.
        SetCell(ordcol::CostPrice, row, sees529 ? RoundByKindText(dkPrice, lf("CostPrice")) : QStringLiteral("..."));
        if (tickets) {
            SetCell(ordcol::TicketQty, row, RoundByKindText(dkQuantity, lf("TicketQuantity")));
            SetCell(ordcol::TicketPrice, row, RoundByKindText(dkPrice, lf("TicketPrice")));
            SetCell(ordcol::TicketSum, row, RoundByKindText(dkAmount, lf("TicketSumTo")));
            // The difference compares absolute amounts: a ticket total of 90 against a taxed total
            // of 100 gives -10, whichever sign the stored amounts carry.
            SetCell(ordcol::TicketDiff, row, RoundByKindText(dkAmount, std::fabs(lf("TicketSumTo")) - std::fabs(lf("TaxSumTo"))));
        }
        // Length, width and height are addressed by adding 0, 1 and 2 to ordcol::FigureLength, so
        // these three design indexes must stay consecutive.
        for (int k = 0; k < 3; ++k)
            SetCell(ordcol::FigureLength + k, row, ls(k == 0 ? "FigureLength" : k == 1 ? "FigureWidth" : "FigureHeight"));
        SetCell(ordcol::FigureColor, row, ls("FigureColor"));
        SetCell(ordcol::Custom1, row, ls("FigureCustom1"));
        SetCell(ordcol::Custom2, row, ls("FigureCustom2"));
        SetCell(ordcol::MinQty, row, RoundByKindText(dkQuantity, std::fabs(lf("MinQuantity"))));
        SetCell(ordcol::Serial, row, ycb::entry::FormatSerialNoText(br.SerialText));
        LoadRowMemoFields(MainGrid, BillRows, row, lines);
        // Adds up the taxed amounts without their sign. The preferential ratio is worked out from
        // this total, both here while loading and later in the exit handlers.
        TotalWithTax += std::fabs(lf("TaxSumTo"));
        ++row;
    }
    lines.Close();
    // The apparel profiles keep each line's colour x size quantities beside it.
    if (ycb::bills::IsColorSizeProfile()) {
        // The colour and size counts are set for the loaded rows before LoadColorSizeRows() runs
        // on the window. The loop stops before row, which at this point is the first free number.
        for (int r = 1; r < row; ++r) {
            BillRow& br = BillRows[size_t(r)];
            br.MaxColorCount = ycb::GetWareColorCount(br.SelfID, true);
            br.MaxSizeCount = ycb::GetWareSizeCount(br.SelfID);
        }
        ycb::bills::LoadColorSizeRows(*this, billId, storedGridMode, ycb::GetBillTableTag(QStringLiteral("D"), BillType), {});
    }
    KeepOpen = true;
}

// ---------------------------------------------------------------------------------------------
// Read-only switch

void TfrmBillOrderForm::SetBillReadOnly(bool readOnly)
{
    // A signed audit level overrides the caller: even SetBillReadOnly(false) leaves the bill
    // locked unless option 62 is on. Storing as a template is blocked as well.
    if (AuditLock > 0 && !SysOption(62)) {
        readOnly = true;
        tbDraft->setEnabled(false);
    }
    TfrmBaseBillForm::SetBillReadOnly(readOnly);
    // A stored order stands as agreed unless option 94 lets it be changed.
    if (!SysOption(94) && BillID > 0 && (BillType == 111 || BillType == 114))
        readOnly = true;
    // OpenMode is derived from the final decision, after the locks above, because header entry
    // checks it before it opens a picker.
    OpenMode = readOnly ? QLatin1Char('I') : QLatin1Char('E');
    const QList<TExEdit*> display{edtOperatorName, edtSaveTimes, edtReceive, edtPreReceive, edtBillDateTime};
    // findChildren() searches the whole window, including the money strip at the bottom. The edits
    // in the list above are left out because they only display values.
    for (TExEdit* e : findChildren<TExEdit*>()) {
        if (display.contains(e))
            continue;
        e->setReadOnly(readOnly);
        e->Button().SetEnabled(!readOnly);
    }
    // Has to follow the loop, which may just have made the date and number edits writable,
    // whatever the user's rights are.
    LockDateAndNumberWithoutRight(readOnly);
    MainGrid->SetReadOnly(readOnly);
    // The completion box can be ticked on a stored order too; the prepaid amount is only shown.
    cbxCheckOver->setEnabled(true);
    account_edit->setEnabled(false);
    money_edit->setEnabled(false);
}

// ---------------------------------------------------------------------------------------------
// Header entry

QChar TfrmBillOrderForm::pickerKind(QWidget* w) const
{
    // The letter tells SelectBasic() which kind of record to offer. An edit not named here gets a
    // null QChar; a double click on it then does nothing, and Enter merely moves to the next edit.
    if (w == Client_Edit || w == Payee_edit)
        return PartnerKind;
    if (w == person_edit || w == edtAuditorMan)
        return QLatin1Char('E');
    if (w == project_edit)
        return QLatin1Char('D');
    if (w == stock_edit || w == begin_stock_edit)
        return QLatin1Char('K');
    if (w == Freight_Edit)
        return QLatin1Char('F');
    if (w == base_edit)
        return QLatin1Char('U');
    return QChar();
}

// Returns a pointer to the member itself, so callers read and also change the ID through it. Null
// means that the edit has no ID; the tags 0, -1 and 99 given in buildControls() all end there.
QString* TfrmBillOrderForm::headerId(QWidget* w)
{
    switch (w->property(kOrderTag).toInt()) {
    case 1: return &StockID2;
    case 2: return &ClientID;
    case 3: return &StockID;
    case 4: return &PersonID;
    case 5: return &AccountID;
    case 7: return &projectid;
    case 8: return &FreightID;
    case 9: return &PayeeID;
    case 11: return &AuditingMan1;
    default: return nullptr;
    }
}

QWidget* TfrmBillOrderForm::nextHeaderEdit(QWidget* w) const
{
    const QList<QWidget*> order{edtBillDate, edtBillNumber, Edit_ToDate, Client_Edit, Payee_edit, person_edit, project_edit,
                                stock_edit, Freight_Edit, base_edit, comment_edit, edt_DefDiscount, edt_DefTaxRate, edt_MemoOne,
                                edt_MemoTwo};
    // An edit missing from the list gives indexOf() -1 and so k = 0, which ends the loop before it
    // starts; money_edit, for example, leads straight to the grid. Hidden and disabled edits are
    // passed over, and the grid follows the last one.
    for (qsizetype k = order.indexOf(w) + 1; k > 0 && k < order.size(); ++k)
        if (order[k]->isVisible() && order[k]->isEnabled())
            return order[k];
    return MainGrid;
}

void TfrmBillOrderForm::edtBillDateEnter(QWidget* sender)
{
    // This text is the reference for the rest of header entry: the exit handler and the pickers
    // compare with it to tell whether the user has typed something new. A pick replaces it.
    if (auto* e = qobject_cast<QLineEdit*>(sender))
        m_enterText[sender] = e->text();
    FocusAfterError = sender;
}

void TfrmBillOrderForm::edtBillDateExit(QWidget* sender)
{
    auto* e = qobject_cast<QLineEdit*>(sender);
    if (!e)
        return;
    if (sender == edtBillDate || sender == Edit_ToDate) {
        // The day the text denotes, written year-month-day; what names no day becomes today.
        const QDate d = ParseDateText(e->text().trimmed().left(10));
        e->setText(DateToText(d.isValid() ? d : QDate::currentDate()));
        return;
    }
    if (sender == edt_DefDiscount || sender == edt_DefTaxRate) {
        // The text is rounded even when nothing changed, but the typed value decides about the
        // rest, so merely passing through does not re-price the bill. The rounded text then
        // becomes the new reference, since otherwise the next exit would see a change again.
        const QString typed = e->text();
        e->setText(RoundByKindText(sender == edt_DefDiscount ? dkDiscount : dkTaxRate, ParseFloat(typed)));
        if (typed == m_enterText.value(sender))
            return;
        BillChanged = true;
        if (sender == edt_DefDiscount)
            applyBillDiscount(ParseFloat(typed));
        m_enterText[sender] = e->text();
        return;
    }
    if (sender == money_edit) {
        const double amount = ParseFloat(e->text());
        // An amount out of range is cleared, and the focus returns to the edit so that the user
        // can enter it again.
        if (ycb::IsInputOutOfRange(amount, 0)) {
            e->clear();
            e->setFocus();
            return;
        }
        e->setText(RoundByKindText(dkAmount, amount));
        return;
    }
    if (sender == Preferential_Edit) {
        Preferential_EditExit();
        return;
    }
    if (sender == edtPreferentialRate) {
        edtPreferentialRateExit();
        return;
    }
    QString* id = sender == base_edit ? nullptr : headerId(sender);
    if (!id)
        return;
    // A typed name that was never confirmed by a pick goes back to the last pick.
    if (sender == Freight_Edit || sender == edtAuditorMan)
        return; // left as typed
    // Text and ID must agree. An emptied edit drops its ID, and typed text without any earlier
    // pick is removed; with a pick behind it, the last confirmed name comes back. Dropping a
    // partner also resets the balances shown, as they belong to that partner.
    if (e->text().trimmed().isEmpty() || id->isEmpty()) {
        BillChanged = true;
        id->clear();
        e->clear();
        if (sender == Client_Edit)
            ClientPriceMode = 0;
        if (sender == Client_Edit || sender == Payee_edit)
            for (TExEdit* balance : {edtReceive, edtPreReceive})
                if (balance)
                    balance->setText(QStringLiteral("0"));
    } else {
        e->setText(m_enterText.value(sender, e->text()));
    }
}

void TfrmBillOrderForm::applyHeaderPick(QWidget* sender, const ycb::TBaseRecord& rec)
{
    auto* e = qobject_cast<QLineEdit*>(sender);
    QString* id = headerId(sender);
    if (!id)
        return;
    // From here the ID, the visible name and the remembered name change together. If the
    // remembered name were left out, edtBillDateExit() would put the previous name back while the
    // new ID stayed.
    BillChanged = true;
    *id = rec.SelfID;
    e->setText(rec.LongName);
    m_enterText[sender] = rec.LongName;
    if (sender == Client_Edit) {
        ClientPriceMode = rec.ApplyPriceMode;
        // The purchase side shows what is owed to the supplier.
        const double sign = lblReceive && lblReceive->text().contains(QStringLiteral("应付")) ? -1.0 : 1.0;
        // On a type whose label contains 应付 the sign is turned round, so a receivable balance of
        // -500 is shown as 500 owed to the supplier. Both edits are checked for null because they
        // may be absent.
        if (edtReceive)
            edtReceive->setText(RoundByKindText(dkAmount, sign * rec.ReceivableBalance));
        if (edtPreReceive)
            edtPreReceive->setText(RoundByKindText(dkAmount, sign * rec.PrepaidBalance));
        // A new partner replaces the carrier too, and one without a carrier empties that edit. The
        // settlement partner is the one set for the partner or, if none is set, the partner
        // itself.
        FreightID = rec.FreightID;
        Freight_Edit->setText(FreightID.isEmpty() ? QString() : ycb::GetLongNameByID(QStringLiteral("AAAAACL"), FreightID));
        PayeeID = rec.PayeeSetID.isEmpty() ? rec.SelfID : rec.PayeeSetID;
        Payee_edit->setText(ycb::GetLongNameByID(QStringLiteral("AAAAABY"), PayeeID));
        // Runs after the partner's ID is set, because partnerHandler() queries by ClientID. It
        // replaces a handler already entered if the partner has a salesman.
        if (BillType == 107 || BillType == 114)
            partnerHandler();
    }
    if (sender == stock_edit) {
        // The header warehouse is copied into all rows that hold goods, record and cell together.
        // A warehouse chosen earlier for a single row is overwritten by this.
        for (int r = 1; r < MainGrid->RowCount(); ++r) {
            if (!RowHasWare(r))
                continue;
            BillRows[size_t(r)].StockID = rec.SelfID;
            SetCell(ordcol::Stock, r, rec.LongName);
        }
    }
    if (sender == person_edit && SysOption(89))
        FillHandlerDepartment(project_edit, false);
}

namespace orderform {

void tellRefusal(const QString& caption, const QString& text)
{
    QString answer;
    ShowMessageForm(caption, text, QStringLiteral("myok"), answer);
}

} // namespace orderform

// A partner picked by double click must hold a valid licence, certificates and (purchase
// orders) quality agreement; a prescription's handler and auditor must be licensed physicians,
// by double click only with option 201, by Enter always.
bool TfrmBillOrderForm::headerPickRefused(QWidget* edit, const ycb::TBaseRecord& rec, bool byEnter)
{
    // The checks below apply to these two industry codes only; for any other code the pick is
    // accepted without further queries.
    const QString industry = AppInfo().IndustryCode;
    if (industry != QLatin1String("YY") && industry != QLatin1String("YX"))
        return false;
    if (edit == Client_Edit) {
        const bool buying = BillType == 105 || BillType == 106 || BillType == 111;
        if (byEnter || !(buying || BillType == 107 || BillType == 114))
            return false;
        if (ycb::IsClientLicenceExpired(rec.SelfID)) {
            orderform::tellRefusal(QStringLiteral("提示"), buying ? QStringLiteral("供应商的营业执照已过期，不能对他进行采购，请及时更改营业执照！")
                                                                  : QStringLiteral("客户的营业执照已过期，不能对他进行销售，请及时更改营业执照！"));
            return true;
        }
        if (ycb::CheckClientCertificates(rec.SelfID))
            return true;
        if (BillType == 111 && ycb::IsClientProtocolExpired(rec.SelfID)) {
            orderform::tellRefusal(QStringLiteral("提示"), QStringLiteral("供应商的质量保证协议已过期，不能进行采购，请及时更新质量保证协议！"));
            return true;
        }
        return false;
    }
    if ((edit != person_edit && edit != edtAuditorMan) || BillType != 107 || (!byEnter && !SysOption(201)))
        return false;
    if (ycb::IsPhysicianEmployee(rec.SelfID))
        return false;
    orderform::tellRefusal(QStringLiteral("提示信息"), edit == person_edit ? QStringLiteral("处方单经手人必须为执业医师，请重新选择！")
                                                                           : QStringLiteral("处方单审核人必须为执业医师，请重新选择！"));
    return true;
}

// A new whole-bill discount re-prices every row; 0 counts as none.
void TfrmBillOrderForm::applyBillDiscount(double discount)
{
    // A discount of 0 or below becomes 1, so emptying the field restores full prices; 0.9 stays
    // 0.9.
    const QString text = RoundByKindText(dkDiscount, discount > 0.00001 ? discount : 1.0);
    // RecalcBillRow() is given no row number, so the row is passed through CurRow, with CellText
    // emptied for it. Both are put back afterwards, or the next grid entry would go to the last
    // row handled here.
    const int keepRow = CurRow;
    for (int r = 1; r < MainGrid->RowCount(); ++r) {
        if (!RowHasWare(r))
            continue;
        SetCell(ordcol::Discount, r, text);
        BillRows[size_t(r)].Discount = ParseFloat(text);
        CurRow = r;
        CellText = QString();
        RecalcBillRow(MainGrid, BillRows, ordcol::Discount, false);
    }
    CurRow = keepRow;
    CellText = keepRow > 0 && keepRow < MainGrid->RowCount() ? Cell(CurCol, keepRow) : QString();
    SumBillTotals(MainGrid, BillRows);
}

void TfrmBillOrderForm::edtBillDateDblClick(QWidget* sender)
{
    if (OpenMode == QLatin1Char('I'))
        return;
    auto* e = qobject_cast<QLineEdit*>(sender);
    const QChar kind = pickerKind(sender);
    if (!e || kind.isNull())
        return;
    sender->setFocus();
    // Only text that differs from the last pick is used as a search. With the name unchanged the
    // search is empty, so a double click offers the full choice instead of just the record already
    // chosen.
    const QString search = e->text() != m_enterText.value(sender) ? e->text() : QString();
    ycb::TBaseArray picks;
    bool chosen = false;
    if (sender == project_edit)
        chosen = SelectBasic(QLatin1Char('D'), QLatin1Char('2'), search, kOrderRoot, QString(), BillType,
                             quint16(PickerOptions | 0x0005), picks, 0);
    else
        chosen = SelectBasic(kind, QLatin1Char(' '), search, kOrderRoot, QString(), BillType, quint16(PickerOptions | 0x0001), picks,
                             GetBillSelectFilter(kind, BillType, 0));
    if (!chosen || picks.isEmpty())
        return;
    // Kept even if the pick is refused on the next line; the header itself changes only after the
    // check.
    SelectedRecords = picks;
    if (headerPickRefused(sender, picks.first(), false))
        return;
    // base_edit has no ID member, so applyHeaderPick() would return without doing anything. Its
    // text is set here and remembered as confirmed.
    if (sender == base_edit) {
        e->setText(picks.first().LongName);
        m_enterText[sender] = e->text();
    } else {
        applyHeaderPick(sender, picks.first());
    }
    if (QWidget* next = nextHeaderEdit(sender))
        next->setFocus();
}

// Returns true when the key has been dealt with. Down always moves on, while Enter on an edit with
// a picker first settles the typed text.
bool TfrmBillOrderForm::edtBillDateKeyDown(QWidget* sender, int key)
{
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (!enter && key != Qt::Key_Down)
        return false;
    QWidget* next = nextHeaderEdit(sender);
    const QChar kind = pickerKind(sender);
    auto* e = qobject_cast<QLineEdit*>(sender);
    if (!enter || kind.isNull() || sender == base_edit || !e || OpenMode == QLatin1Char('I')) {
        if (next) {
            // Moving into the grid starts at the code column of the first goods row, not at the
            // cell used last.
            if (next == MainGrid) {
                MainGrid->SetRow(1);
                MainGrid->SetColByColIndex(ordcol::Code);
            }
            next->setFocus();
        }
        return true;
    }
    // Enter on an empty edit opens the picker, and on an unchanged name it just moves on, so a
    // filled header can be passed through with Enter alone.
    if (e->text().isEmpty() || e->text() == m_enterText.value(sender)) {
        if (e->text().isEmpty())
            edtBillDateDblClick(sender);
        else if (next)
            next->setFocus();
        return true;
    }
    ycb::TBaseArray picks;
    if (SelectBasic(kind, QLatin1Char(' '), e->text(), kOrderRoot, QString(), BillType, quint16(PickerOptions | 0x0001), picks,
                    GetBillSelectFilter(kind, BillType, 0))
        && !picks.isEmpty()) {
        SelectedRecords = picks;
        // After a refusal or a cancelled choice the focus stays where it is. The typed text also
        // remains until the edit is left, when edtBillDateExit() restores the last pick or clears
        // it.
        if (headerPickRefused(sender, picks.first(), true))
            return true;
        applyHeaderPick(sender, picks.first());
        if (next)
            next->setFocus();
    }
    return true;
}

void TfrmBillOrderForm::sbShowMemoClick(bool fromUser)
{
    // Only a click toggles the state between 1 and 2. loadStoredBill() sets the state itself and
    // passes false, so that it is merely applied.
    if (fromUser)
        sbShowMemo->setProperty(kOrderTag, sbShowMemo->property(kOrderTag).toInt() == 2 ? 1 : 2);
    const bool shown = sbShowMemo->property(kOrderTag).toInt() == 2;
    for (QWidget* w : std::initializer_list<QWidget*>{lbl_MemoOne, edt_MemoOne, lbl_MemoTwo, edt_MemoTwo})
        w->setVisible(shown);
}

void TfrmBillOrderForm::Label_PayAccountDblClick()
{
    // A posted bill keeps its account. Otherwise the double click sets the cash account, and ID
    // and name have to change together here as they do after a pick.
    if (BillState == QLatin1Char('D'))
        return;
    AccountID = TradeSystemAccounts().cashMoney;
    account_edit->setText(QStringLiteral("现金"));
    m_enterText[account_edit] = account_edit->text();
    SumBillTotals(MainGrid, BillRows);
}

void TfrmBillOrderForm::edtPreferentialRateExit()
{
    const double rate = ParseFloat(edtPreferentialRate->text());
    // The ratio is a fraction of the taxed total: 0.05 on a total of 2000 gives 100.
    // Preferential_EditExit() works the other way round, so whichever field was left last
    // determines the other.
    Preferential_Edit->setText(RoundByKindText(dkAmount, rate * TotalWithTax));
}

void TfrmBillOrderForm::Preferential_EditExit()
{
    // The sign is dropped, so -100 counts as 100. On a taxed total of 2000 the ratio becomes 0.05;
    // with a total of practically zero it is set to 0, which avoids the division.
    const double amount = std::fabs(ParseFloat(Preferential_Edit->text()));
    if (ycb::IsInputOutOfRange(amount, 0)) {
        Preferential_Edit->clear();
        Preferential_Edit->setFocus();
        return;
    }
    Preferential_Edit->setText(RoundByKindText(dkAmount, amount));
    edtPreferentialRate->setText(std::fabs(TotalWithTax) > 1e-9 ? RoundByKindText(dkTaxRate, amount / TotalWithTax)
                                                                : QStringLiteral("0"));
}

void TfrmBillOrderForm::cbx_DefTaxRateChange()
{
    QString text = cbx_DefTaxRate->currentText();
    // The list entries carry a percent sign, while the rate edit holds a bare number: 13% becomes
    // 13. The empty first entry clears the rate.
    text.remove(QLatin1Char('%'));
    edt_DefTaxRate->setText(text);
}

void TfrmBillOrderForm::Edit_ToDateButtonClick()
{
    if (!Edit_ToDate->isEnabled() || Edit_ToDate->isReadOnly())
        return;
    const QDate shown = ParseDateText(Edit_ToDate->text().trimmed().left(10));
    {
        // Without the blocker, setDate() would run DateTodateChange(), which would write the date
        // back and mark the bill as changed although the user has only opened the calendar.
        const QSignalBlocker quiet(DateTodate);
        DateTodate->setDate(shown.isValid() ? shown : QDate::currentDate());
    }
    // The calendar sits behind the edit and opens as a click on its drop-down arrow opens it.
    DateTodate->setGeometry(Edit_ToDate->geometry());
    DateTodate->stackUnder(Edit_ToDate);
    DateTodate->show();
    // Closed, the calendar goes back out of sight, whatever the header's layout does later.
    if (QWidget* popup = DateTodate->calendarWidget() ? DateTodate->calendarWidget()->window() : nullptr;
        popup && popup != window())
        popup->installEventFilter(this);
    // The point lies 12 pixels inside the right edge at half height, where the drop-down arrow is.
    // Press and release are both sent so that the date edit sees a complete click and does not
    // stay pressed.
    const QPointF at(DateTodate->width() - 12, DateTodate->height() / 2.0);
    const QPointF global = DateTodate->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(DateTodate, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(DateTodate, &release);
}

void TfrmBillOrderForm::DateTodateChange()
{
    const QString text = DateTodate->date().toString(QStringLiteral("yyyy-MM-dd"));
    // Choosing the day that is already shown leaves the bill unchanged.
    if (text == Edit_ToDate->text())
        return;
    Edit_ToDate->setText(text);
    BillChanged = true;
}

bool TfrmBillOrderForm::eventFilter(QObject* watched, QEvent* event)
{
    // The calendar never keeps the focus: the date is worked in its edit.
    if (watched == DateTodate && event->type() == QEvent::FocusIn) {
        Edit_ToDate->setFocus();
        return false;
    }
    // The popup calendar is a window of its own, and its hiding ends the use of DateTodate. The
    // comparison with window() prevents the hiding of the bill window itself from being taken for
    // it.
    if (event->type() == QEvent::Hide && DateTodate && DateTodate->calendarWidget()
        && watched == DateTodate->calendarWidget()->window() && watched != window()) {
        DateTodate->hide();
        return false;
    }
    // Must stand before the general label branch, because Label_PayAccount is a QLabel too and
    // labelClicked() would otherwise get the event first.
    if (watched == Label_PayAccount && event->type() == QEvent::MouseButtonDblClick) {
        Label_PayAccountDblClick();
        return true;
    }
    if (qobject_cast<QLabel*>(watched) && labelClicked(watched, event))
        return true;
    if (FilterHeaderEditEvent(watched, event, false))
        return true;
    return TfrmBaseBillForm::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// Opening from the bill openers

TfrmBillOrderForm* OpenOrderBill(int billType, int billId, QChar billState, QChar openMode, const TBillChangedEvent& onBillChanged)
{
    // Done before the window loads anything, because loadStoredBill() compares the accounts of the
    // stored lines with these to recognise the preferential amount and the freight.
    TradeSystemAccounts(true);
    auto* form = new TfrmBillOrderForm;
    form->OnBillChanged = onBillChanged;
    form->SetupBillGridMode(billType);
    form->OpenBill(billType, billId, billState, openMode);
    // Null means there is no window to use: the bill was not found, or mode P or G has finished
    // its work. The form must not be deleted here, since OpenBill() has already queued its close
    // and WA_DeleteOnClose frees it then.
    if (!form->KeepOpen)
        return nullptr;
    form->ShowInMdiArea();
    return form;
}
