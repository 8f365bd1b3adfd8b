// The money bill window: creation, the set-up per bill type, opening and loading a bill, and
// header entry. The detail and settlement grids are in uBillMoneyExesGrid.cpp, the checks and
// the saving in uBillMoneyExesSave.cpp.
#include "bills/money/uBillMoneyExes.h"

#include "bills/entry/memo/uBasicInfoMemo.h"
#include "bills/money/MoneyCalls.h"
#include "bills/money/MoneyFormCommon.h"
#include "bills/source/uQueryCommBuyAndSals.h"
#include "bills/trade/TradeCalls.h"
#include "controls/edit/ExEdit.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "controls/print/PrintMenu.h"
#include "forms/MessageForm.h"
#include "core/login/LoginContext.h"
#include "core/login/WorkLog.h"
#include "core/login/Rights.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "core/lookup/BillTypes.h"
#include "core/lookup/RecordLookups.h"
#include "core/server/ClientDataSet.h"
#include "core/util/DateUtils.h"
#include "core/lookup/WareUtils.h"
#include "core/util/NumberUtils.h"
#include "masterdata/RecordEdit.h"
#include "masterdata/select/uSelectBasic.h"

#include <QtCore/QDate>
#include <QtCore/QTimer>
#include <QtGui/QCloseEvent>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <cmath>

using namespace ycb::bills;
using ycb::GetBillTypeName;
using ycb::IsInputOutOfRange;

namespace moneyform {

// Starting node handed to the record pickers; pickerRoot swaps it for a narrower one only when
// account_edit is being filled.
const QString kRoot = QStringLiteral("00000");

} // namespace moneyform

using moneyform::kRoot;

// The builders run before FormCreate and PrepareMoneyForm, so the controls exist by then. No bill
// type is known yet: captions and visibility stay generic until OpenBill calls SetupBillType, and
// data arrives only with InitBill.
TfrmBillMoneyExes::TfrmBillMoneyExes(QWidget* parent) : TfrmBaseBillForm(parent)
{
    // The window frees itself once a close is accepted. Code that still needs the form after
    // asking for a close must therefore put that close off, as OpenBill does.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmBillMoneyExes"));
    setWindowTitle(QStringLiteral("收款付款类单据"));
    buildHeader();
    buildDetailGrid();
    buildBottom();
    buildCommands();
    FormCreate();
    ycb::bills::money::PrepareMoneyForm(*this);
}

TfrmBillMoneyExes::~TfrmBillMoneyExes() = default;

// Creates the controls for every money bill type at once and lays them out in rows. Nothing is
// left out by type here; SetupBillType hides what a type does not use, so the member pointers set
// here can be used whatever the type.
void TfrmBillMoneyExes::buildHeader()
{
    // All edits made here share one double-click handler. It tells them apart by pointer, so a new
    // edit that should open a picker also needs a branch in pickerKind and, to get an id, in
    // applyHeaderPick and edtBillDateExit.
    auto edit = [this](QWidget* parent, const char* name, int tag = -1) {
        return NewHeaderEdit(parent, name, tag, [this](TExEdit* e) { edtBillDateDblClick(e); });
    };
    auto label = &TfrmBaseBillForm::NewHeaderLabel;
    QGridLayout* grid = NewHeaderGrid();
    QWidget* top = grid->parentWidget();
    Panel3 = label(top, "Panel3", QStringLiteral("收费单位"));
    Client_Edit = edit(top, "Client_Edit", 1);
    Panel4 = label(top, "Panel4", QStringLiteral("经手人"));
    person_edit = edit(top, "person_edit", 4);
    Label8 = label(top, "Label8", QStringLiteral("部门"));
    project_edit = edit(top, "project_edit", 7);
    lblFreight = label(top, "lblFreight", QStringLiteral("运输单位"));
    Freight_Edit = edit(top, "Freight_Edit", 8);
    LabelPayeeName = label(top, "LabelPayeeName", QStringLiteral("结算单位"));
    Payee_edit = edit(top, "Payee_edit", 9);
    lblRelateBill = label(top, "lblRelateBill", QStringLiteral("关联单据"));
    edtRelateBill = edit(top, "edtRelateBill", 10);
    Panel6 = label(top, "Panel6", QStringLiteral("摘　　要"));
    base_edit = edit(top, "base_edit", 0);
    Panel5 = label(top, "Panel5", QStringLiteral("附加说明"));
    comment_edit = edit(top, "comment_edit");
    lbl_MemoOne = label(top, "lbl_MemoOne", QStringLiteral("备　　注"));
    edt_MemoOne = edit(top, "edt_MemoOne");
    lbl_MemoTwo = label(top, "lbl_MemoTwo", QStringLiteral("其它备注"));
    edt_MemoTwo = edit(top, "edt_MemoTwo");
    edtCardOdd = edit(top, "edtCardOdd");
    lblWageYear = label(top, "lblWageYear", QStringLiteral("年度"));
    SpinEditYear = new QSpinBox(top);
    SpinEditYear->setObjectName(QStringLiteral("SpinEditYear"));
    SpinEditYear->setRange(1990, 2999);
    lblWageMonth = label(top, "lblWageMonth", QStringLiteral("月份"));
    SpinEditMonth = new QSpinBox(top);
    SpinEditMonth->setObjectName(QStringLiteral("SpinEditMonth"));
    SpinEditMonth->setRange(1, 12);
    lblPersonLend = label(top, "lblPersonLend", QStringLiteral("这里职员是单位模拟的"));
    sbShowMemo = new QToolButton(top);
    sbShowMemo->setObjectName(QStringLiteral("sbShowMemo"));
    sbShowMemo->setText(QStringLiteral("…"));
    sbShowMemo->setProperty(TagProperty, 1);
    connect(sbShowMemo, &QToolButton::clicked, this, [this] { sbShowMemoClick(true); });

    pnlInvoicePlus = new QFrame(top);
    pnlInvoicePlus->setObjectName(QStringLiteral("pnlInvoicePlus"));
    auto* inv = new QHBoxLayout(pnlInvoicePlus);
    inv->setContentsMargins(0, 0, 0, 0);
    cbxInvoiceType = new QComboBox(pnlInvoicePlus);
    cbxInvoiceType->setObjectName(QStringLiteral("cbxInvoiceType"));
    // Editable, because the text need not be one of the listed items: InitBill puts in a default
    // that is not in the list, and loadStoredBill shows whatever type the stored bill holds.
    cbxInvoiceType->setEditable(true);
    cbxInvoiceType->addItems({QStringLiteral("无"), QStringLiteral("收据"), QStringLiteral("增值税普通发票"),
                              QStringLiteral("增值税专业发票\n"), QStringLiteral("增值税普通电子发票"), QStringLiteral("其它")});
    edtInvoiceNo = edit(pnlInvoicePlus, "edtInvoiceNo");
    edtInvoiceSumTo = edit(pnlInvoicePlus, "edtInvoiceSumTo");
    edtInvoiceSumTo->setText(QStringLiteral("0"));
    dtpInvoiceDate = new QDateEdit(pnlInvoicePlus);
    dtpInvoiceDate->setObjectName(QStringLiteral("dtpInvoiceDate"));
    dtpInvoiceDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    cbxInvoiceMode = new QComboBox(pnlInvoicePlus);
    cbxInvoiceMode->setObjectName(QStringLiteral("cbxInvoiceMode"));
    cbxInvoiceMode->addItems({QStringLiteral("按单据开发票"), QStringLiteral("单据商品开票")});
    for (QWidget* w : std::initializer_list<QWidget*>{cbxInvoiceType, edtInvoiceNo, edtInvoiceSumTo, dtpInvoiceDate, cbxInvoiceMode})
        inv->addWidget(w);
    // Connected after addItems, since filling an empty combo box selects its first item and would
    // already fire the change handler while the form is half built.
    connect(cbxInvoiceMode, &QComboBox::currentIndexChanged, this, [this] { cbxInvoiceModeChange(); });

    // The row counter is captured by reference and grows with each call. After the four calls
    // below r is 4, so the invoice panel lands in the fifth grid row and spans eight columns.
    int r = 0;
    auto row = [&](std::initializer_list<QWidget*> ws) {
        int c = 0;
        for (QWidget* w : ws)
            grid->addWidget(w, r, c++);
        ++r;
    };
    row({lblBillDate, edtBillDate, lblBillNumber, edtBillNumber, lblWageYear, SpinEditYear, lblWageMonth, SpinEditMonth});
    row({Panel3, Client_Edit, Panel4, person_edit, Label8, project_edit, lblRelateBill, edtRelateBill, LabelPayeeName, Payee_edit,
         lblFreight, Freight_Edit});
    row({Panel6, base_edit, Panel5, comment_edit, sbShowMemo, lblPersonLend});
    row({lbl_MemoOne, edt_MemoOne, lbl_MemoTwo, edt_MemoTwo});
    grid->addWidget(pnlInvoicePlus, r, 0, 1, 8);
    edtCardOdd->hide();
    // Both spin boxes are connected after setRange. Raising the minimum to 1990 moves the value
    // from 0 and emits valueChanged, which must not reach the salary handler during construction.
    connect(SpinEditYear, &QSpinBox::valueChanged, this, [this] { SpinEditYearChange(); });
    connect(SpinEditMonth, &QSpinBox::valueChanged, this, [this] { SpinEditYearChange(); });
    // These labels act as links: eventFilter opens the matching record when the mouse is released
    // on one of them. Panel7 gets its filter in buildBottom.
    for (QLabel* l : {Panel3, Panel4, Label8, lblFreight, lblRelateBill})
        l->installEventFilter(this);
}

// Stacks two parts in pnlClientBottom: the payment line, and JiePanel with the settlement controls
// and grid. JiePanel is a child of this frame, so hiding the frame for types 177 and 178 hides the
// settlement part too, whatever JiePanel's own setting.
void TfrmBillMoneyExes::buildBottom()
{
    pnlClientBottom = new QFrame(pnlClient);
    pnlClientBottom->setObjectName(QStringLiteral("pnlClientBottom"));
    if (auto* l = qobject_cast<QVBoxLayout*>(pnlClient->layout()))
        l->addWidget(pnlClientBottom);
    auto* v = new QVBoxLayout(pnlClientBottom);
    v->setContentsMargins(0, 0, 0, 0);
    auto* line = new QHBoxLayout;
    v->addLayout(line);
    auto label = &TfrmBaseBillForm::NewHeaderLabel;
    auto edit = [this](QWidget* parent, const char* name, int tag = -1) {
        return NewHeaderEdit(parent, name, tag, [this](TExEdit* e) { edtBillDateDblClick(e); });
    };
    Panel7 = label(pnlClientBottom, "Panel7", QStringLiteral("付款账户"));
    account_edit = edit(pnlClientBottom, "account_edit", 3);
    panel8 = label(pnlClientBottom, "panel8", QStringLiteral("实付金额"));
    money_edit = edit(pnlClientBottom, "money_edit");
    Label9 = label(pnlClientBottom, "Label9", QStringLiteral("优惠"));
    Preferential_Edit = edit(pnlClientBottom, "Preferential_Edit");
    cbxIsPrepare = new QCheckBox(QStringLiteral("预收预付"), pnlClientBottom);
    cbxIsPrepare->setObjectName(QStringLiteral("cbxIsPrepare"));
    for (QWidget* w : std::initializer_list<QWidget*>{Panel7, account_edit, panel8, money_edit, Label9, Preferential_Edit, cbxIsPrepare})
        line->addWidget(w);
    Panel7->installEventFilter(this);
    // The clicked signal comes only from the user, not from setChecked. InitBill and
    // loadStoredBill can thus set the box without running the check in cbxIsPrepareClick.
    connect(cbxIsPrepare, &QCheckBox::clicked, this, [this] { cbxIsPrepareClick(); });

    JiePanel = new QFrame(pnlClientBottom);
    JiePanel->setObjectName(QStringLiteral("JiePanel"));
    v->addWidget(JiePanel, 1);
    auto* jv = new QVBoxLayout(JiePanel);
    jv->setContentsMargins(0, 0, 0, 0);
    auto* jl = new QHBoxLayout;
    jv->addLayout(jl);
    lblArAp = label(JiePanel, "lblArAp", QStringLiteral("应收金额"));
    ArAPSumTo = edit(JiePanel, "ArAPSumTo");
    ArAPSumTo->setReadOnly(true);
    Labelno = label(JiePanel, "Labelno", QStringLiteral("可分配金额"));
    rgBalanceBWMode = new QGroupBox(JiePanel);
    rgBalanceBWMode->setObjectName(QStringLiteral("rgBalanceBWMode"));
    auto* rl = new QHBoxLayout(rgBalanceBWMode);
    rbByBill = new QRadioButton(QStringLiteral("按单结算"), rgBalanceBWMode);
    rbByGoods = new QRadioButton(QStringLiteral("按商品结算"), rgBalanceBWMode);
    // By bill is the default and equals mode 0 in BalanceMode. The handlers below hang on clicked,
    // so SetBalanceMode can switch the buttons from code without triggering rgBalanceBWModeClick.
    rbByBill->setChecked(true);
    rl->addWidget(rbByBill);
    rl->addWidget(rbByGoods);
    connect(rbByBill, &QRadioButton::clicked, this, [this] { rgBalanceBWModeClick(); });
    connect(rbByGoods, &QRadioButton::clicked, this, [this] { rgBalanceBWModeClick(); });
    for (QWidget* w : std::initializer_list<QWidget*>{lblArAp, ArAPSumTo, Labelno, rgBalanceBWMode})
        jl->addWidget(w);
    JieSuanGrid = new TStringExGrid(JiePanel);
    JieSuanGrid->setObjectName(QStringLiteral("JieSuanGrid"));
    JieSuanGrid->setToolTip(QStringLiteral("单据明细"));
    JieSuanGrid->SetCreateLinkGrid(true);
    JieSuanGrid->OnSelectCell = [this](QObject*, int col, int row, bool&) {
        // The handler is given the cell the grid reports as current at this moment; the callback's
        // own col and row arguments are not used.
        const int from = JieSuanGrid->GetCurColIndex();
        const int fromRow = JieSuanGrid->Row();
        JieSuanGridSelectCell(from, fromRow);
        Q_UNUSED(col);
        Q_UNUSED(row);
    };
    JieSuanGrid->OnExit = [this](QObject*) { ShowDistributable(); };
    JieSuanGrid->OnDblClick = [this](QObject*) { JieSuanGridDblClick(); };
    jv->addWidget(JieSuanGrid, 1);
}

// Creates the toolbar items, the online payment submenu with its shortcuts, and the print hooks.
// The payment and settlement-saving items start hidden, and the setup per type and per bill
// decides what appears.
void TfrmBillMoneyExes::buildCommands()
{
    auto item = [this](QAction*& slot, const char* name, const QString& caption) { return AddToolbarItem(slot, name, caption); };
    item(tbSave, "tbSave", QStringLiteral("审核"));
    item(tbDraft, "tbDraft", QStringLiteral("草稿"));
    item(tbExit, "tbExit", QStringLiteral("退出"));
    tbSave->setProperty(TagProperty, 1);
    tbDraft->setProperty(TagProperty, 2);
    item(tbAutoAssign, "tbAutoAssign", QStringLiteral("自动分配"));
    item(tbRecast, "tbRecast", QStringLiteral("重新结算"));
    item(tbBalance, "tbBalance", QStringLiteral("保存结算"));
    tbBalance->setToolTip(QStringLiteral("保存结算单据"));
    item(tbAccount, "tbAccount", QStringLiteral("科目详情"));
    item(tbMemo, "tbMemo", QStringLiteral("备忘"));
    tbWebPay = new QMenu(QStringLiteral("移动支付"), this);
    tbWebPay->setObjectName(QStringLiteral("tbWebPay"));
    tbBstPay = tbWebPay->addAction(QStringLiteral("联盟支付"));
    tbBstRefund = tbWebPay->addAction(QStringLiteral("联盟退款"));
    tbALiBaPay = tbWebPay->addAction(QStringLiteral("支付宝支付"));
    tbWeiXinPay = tbWebPay->addAction(QStringLiteral("微信支付"));
    tbALiBaPay->setShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+Z")));
    tbWeiXinPay->setShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+W")));
    tbBstPay->setShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+L")));
    tbBstRefund->setShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+T")));
    for (QAction* a : {tbBstPay, tbBstRefund, tbALiBaPay, tbWeiXinPay})
        addAction(a); // the shortcuts work while the submenu is hidden
    connect(tbALiBaPay, &QAction::triggered, this, [this] { tbALiBaPayClick(); });
    connect(tbWeiXinPay, &QAction::triggered, this, [this] { tbWeiXinPayClick(); });
    connect(tbBstPay, &QAction::triggered, this, [this] { tbBstPayClick(); });
    connect(tbBstRefund, &QAction::triggered, this, [this] { tbBstRefundClick(); });
    // The print menu is optional. Before printing, the form can veto the job through the canPrint
    // reference; afterwards it is told whether printing succeeded.
    if (PrintPopupMenu) {
        PrintPopupMenu->OnBeforePrint = [this](QObject*, bool& canPrint) { canPrint = PrintPopupMenuBeforePrint(); };
        PrintPopupMenu->OnAfterPrint = [this](QObject*, bool succeeded) { PrintPopupMenuAfterPrint(succeeded); };
    }
    tbWebPayItem = TBToolbar1->addAction(QStringLiteral("移动支付"));
    tbWebPayItem->setObjectName(QStringLiteral("tbWebPayItem"));
    tbWebPayItem->setMenu(tbWebPay);
    tbWebPayItem->setVisible(false);
    tbBalance->setVisible(false);
    connect(tbAutoAssign, &QAction::triggered, this, [this] { tbAutoAssignClick(); });
    connect(tbRecast, &QAction::triggered, this, [this] { tbRecastClick(); });
    connect(tbBalance, &QAction::triggered, this, [this] { tbBalanceClick(); });
    connect(tbAccount, &QAction::triggered, this, [this] { tbAccountClick(); });
    connect(tbMemo, &QAction::triggered, this, [this] { tbMemoClick(); });
    connect(tbExit, &QAction::triggered, this, [this] { close(); });
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    if (bbExit)
        connect(bbExit, &QPushButton::clicked, this, [this] { close(); });
}

void TfrmBillMoneyExes::closeEvent(QCloseEvent* event)
{
    // Leaving an unposted bill with rows: post, keep or drop it first.
    if (!m_closing && HasBillRows(RowGrid(), BillRows) && AuditLock == 0) {
        // A false result from SaveBill cancels the close and keeps the window with its rows. In
        // the branch below, for a bill opened to view whose settlement was changed, the result is
        // not looked at and the window closes either way.
        if (!SaveBill(2)) {
            event->ignore();
            return;
        }
    } else if (!m_closing && OpenMode == QLatin1Char('I') && SettleChanged) {
        SaveBill(2);
    }
    // Set before the base class runs, so a further close event goes straight through without
    // offering to save again. OpenBill sets the same flag when a bill did not open, for the same
    // reason.
    m_closing = true;
    Timer1->stop();
    TfrmBaseBillForm::closeEvent(event);
}

// Ends a bill opened in mode 'T', the only mode for which OpenBill starts the timer. Stopping
// first makes it a single attempt: if closeEvent refuses the close, the user is not asked again at
// the next tick.
void TfrmBillMoneyExes::Timer1Timer()
{
    Timer1->stop();
    close();
}

// Turns a role key into an account id. An account mapped in the system settings wins; the built-in
// default is used only when the mapping is empty.
QString TfrmBillMoneyExes::MoneyAccount(const QString& roleKey)
{
    const QString mapped = ycb::SystemAccountID(roleKey);
    return mapped.isEmpty() ? MoneyAccountDefault(roleKey) : mapped;
}

// 0 settles by bill and 1 by goods, the same values that loadStoredBill reads from
// BalanceGridMode. SetBalanceMode takes any number other than 1 as by bill.
int TfrmBillMoneyExes::BalanceMode() const { return rbByGoods->isChecked() ? 1 : 0; }

void TfrmBillMoneyExes::SetBalanceMode(int index)
{
    (index == 1 ? rbByGoods : rbByBill)->setChecked(true);
}

// ---------------------------------------------------------------------------------------------
// Opening

void TfrmBillMoneyExes::OpenBill(int billType, int billId, QChar state, QChar mode)
{
    TfrmBaseBillForm::OpenBill(billType, billId, state, mode);
    // Cleared before SetupBillType, which raises it again for type 193 only. In the other order a
    // salary bill would not react to a change of year or month.
    SalaryFlag = false;
    SetupBillType(billType);
    RequestedMode = mode;
    m_keepOpen = true;
    if (mode == QLatin1Char('I')) {
        OpenMode = QLatin1Char('I');
        SetBillReadOnly(true);
        InitBill(billType, billId, state);
    } else if (mode == QLatin1Char('D')) {
        // InitBill runs as for an editable bill, and only then does the window drop to view mode.
        // Because OpenMode ends as 'I', the grid is locked further down just as for a plain view.
        OpenMode = QLatin1Char('E');
        InitBill(billType, billId, state);
        OpenMode = QLatin1Char('I');
        SetBillReadOnly(true);
    } else if (mode == QLatin1Char('T')) {
        // Loaded like an edit, then marked 'T' once everything is in place. The timer started
        // below closes the window by itself.
        OpenMode = QLatin1Char('E');
        InitBill(billType, billId, state);
        SetBillReadOnly(false);
        OpenMode = QLatin1Char('T');
    } else if (mode == QLatin1Char('P')) {
        OpenMode = QLatin1Char('P');
        InitBill(billType, billId, state);
        // Printing happens only if the bill really loaded. Ready is then taken down on purpose:
        // the end of this method closes a form that is not ready, so a print job leaves no window
        // behind. Mode 'G' uses the same means to load a bill and go away.
        if (Ready && tbPrint)
            tbPrint->trigger();
        Ready = false;
    } else if (mode == QLatin1Char('G')) {
        OpenMode = QLatin1Char('G');
        InitBill(billType, billId, state);
        Ready = false;
    } else {
        OpenMode = mode;
        InitBill(billType, billId, state);
        SetBillReadOnly(false);
    }
    SumBillTotals(MainGrid, BillRows);
    if (mode == QLatin1Char('T'))
        Timer1->start();
    else
        Timer1->stop();
    // Follows OpenMode, not the requested mode, because 'D' has become 'I' by now and must be
    // locked as well.
    MainGrid->SetReadOnly(OpenMode == QLatin1Char('I'));
    SetupLabelPopups();
    if (pnlTopBottom && pnlTopBottom->isEnabled()) {
        // isHidden is asked instead of isVisible, since the window is not on screen yet and
        // isVisible would be false for every child. Focus goes to the partner if the type has one,
        // else to the summary when the operator is the handler, else to the handler.
        if (!Client_Edit->isHidden() && Client_Edit->isEnabled())
            Client_Edit->setFocus();
        else if (HandlerIsOperator())
            base_edit->setFocus();
        else if (person_edit->isEnabled())
            person_edit->setFocus();
    }
    if (!Ready) {
        m_keepOpen = false;
        m_closing = true;
        // The close is queued, not called directly: the form deletes itself on close, and
        // OpenMoneyBill still has to read Ready after this method returns. m_closing makes
        // closeEvent skip the saving step.
        QTimer::singleShot(0, this, [this] { close(); });
    }
}

// Shapes the form from the MoneyBillType entry of the type: captions, visible controls and grid
// columns. It must run before InitBill, which reads TypeSetup, and before loadStoredBill, which
// skips several stored fields when their controls are hidden.
void TfrmBillMoneyExes::SetupBillType(int billType)
{
    TfrmBaseBillForm::SetupBillType(billType);
    BillType = billType;
    TypeSetup = MoneyBillTypeOf(billType);
    const MoneyBillType& t = TypeSetup;
    JiePanel->hide();
    HeaderKind = t.headerKind;
    SettleLetter = t.settleLetter;
    RowClass = MoneyAccount(t.rowClassRole);
    setWindowTitle(t.caption.isEmpty() ? QStringLiteral("收款付款类单据") : t.caption);
    if (lblCaption)
        lblCaption->setText(windowTitle());
    // An empty label in the type entry means no change, so the caption already on the control
    // stays.
    if (!t.partnerLabel.isEmpty())
        Panel3->setText(t.partnerLabel);
    if (!t.accountLabel.isEmpty())
        Panel7->setText(t.accountLabel);
    if (!t.amountLabel.isEmpty())
        panel8->setText(t.amountLabel);
    if (!t.receiveLabel.isEmpty()) {
        lblReceive->setText(t.receiveLabel);
        lblPreReceive->setText(t.preReceiveLabel);
    }
    const bool settle = t.settle;
    JiePanel->setVisible(settle || t.invoice);
    Labelno->setVisible(settle);
    Label9->setVisible(settle);
    Preferential_Edit->setVisible(settle);
    cbxIsPrepare->setVisible(settle);
    rgBalanceBWMode->setVisible(t.settleMode);
    tbWebPayItem->setVisible(t.onlinePay);
    if (!t.arApLabel.isEmpty())
        lblArAp->setText(t.arApLabel);
    if (!t.prepareLabel.isEmpty())
        cbxIsPrepare->setText(t.prepareLabel);
    lblArAp->setVisible(!t.arApLabel.isEmpty());
    ArAPSumTo->setVisible(!t.arApLabel.isEmpty());

    // Only types 173 and 174 can point to a related bill. Hiding the edit also takes it out of the
    // keyboard order and makes loadStoredBill skip the stored link.
    const bool relate = billType == 173 || billType == 174;
    lblRelateBill->setVisible(relate);
    edtRelateBill->setVisible(relate);
    const bool lend = billType == 177 || billType == 178;
    pnlClientBottom->setVisible(!lend);
    lblPersonLend->setVisible(lend);
    lblFreight->setVisible(billType == 180);
    Freight_Edit->setVisible(billType == 180);
    if (billType == 180)
        Panel6->setText(QStringLiteral("摘　要"));
    const bool salary = billType == 193;
    for (QWidget* w : std::initializer_list<QWidget*>{lblWageYear, SpinEditYear, lblWageMonth, SpinEditMonth})
        w->setVisible(salary);
    if (salary) {
        // Preselects the business month: a date such as 2024-03-15 gives 2024 from the first four
        // characters and 3 from the two after the dash. Signals are blocked so that setting the
        // boxes does not fetch a salary total, and SalaryFlag goes up only afterwards.
        const QString day = GetBusinessDateText();
        SpinEditYear->blockSignals(true);
        SpinEditMonth->blockSignals(true);
        SpinEditYear->setValue(day.left(4).toInt());
        SpinEditMonth->setValue(day.mid(5, 2).toInt());
        SpinEditYear->blockSignals(false);
        SpinEditMonth->blockSignals(false);
        SalaryFlag = true;
    }
    // Type 194 works on a fixed account, the wage payable account that InitBill fills in, so the
    // edit is closed to entry.
    account_edit->setEnabled(billType != 194);

    pnlInvoicePlus->setVisible(t.invoice);
    if (t.invoice) {
        // The settlement grid takes the detail grid's place.
        MainGrid->hide();
        JiePanel->show();
        JieSuanGrid->setToolTip(QStringLiteral("明细数据"));
        // An invoice bill has no payment line and no settlement choice, only the grid. The null
        // test is there because the list mixes controls made by this class with pnlPlusInfo, which
        // it does not create.
        for (QWidget* w : std::initializer_list<QWidget*>{Labelno, Label9, Preferential_Edit, rgBalanceBWMode, cbxIsPrepare, Panel7,
                                                          account_edit, panel8, money_edit, lbl_MemoOne, edt_MemoOne, sbShowMemo,
                                                          pnlPlusInfo})
            if (w)
                w->hide();
        tbRecast->setVisible(false);
        tbBalance->setVisible(false);
        tbWebPayItem->setVisible(false);
    }
    // The payee shows only for the general expense and other income with option 187.
    const bool payee = SysOption(187) && HeaderKind != 1 && HeaderKind != 2 && (billType == 174 || billType == 175);
    LabelPayeeName->setVisible(payee);
    Payee_edit->setVisible(payee);

    // HeaderKind decides which halves of the header exist: 0 shows partner and account, 1 neither,
    // 2 only the account, 3 only the partner.
    const bool partner = HeaderKind == 0 || HeaderKind == 3;
    const bool account = HeaderKind == 0 || HeaderKind == 2;
    Panel3->setVisible(partner);
    Client_Edit->setVisible(partner);
    // For an invoice type the payment controls were hidden above and must not be brought back
    // here, even if HeaderKind would allow an account.
    if (!t.invoice)
        for (QWidget* w : std::initializer_list<QWidget*>{Panel7, account_edit, panel8, money_edit})
            w->setVisible(account);
    if (lblReceive) {
        lblReceive->setVisible(partner);
        edtReceive->setVisible(partner);
    }
    sbShowMemoClick(false);

    // Detail grid columns of this type.
    auto caption = [this](int col, const QString& text) {
        // The column is addressed by its design index and translated to its present position. A
        // negative position means there is no such column, and an empty text leaves the caption
        // alone.
        const int pos = MainGrid->GetColByColIndex(col);
        if (pos >= 0 && !text.isEmpty())
            MainGrid->GridCol(pos)->SetCaption(text);
    };
    caption(mncol::Code, t.col1);
    caption(mncol::Name, t.col2);
    caption(mncol::Amount, t.col3);
    caption(mncol::Memo, QStringLiteral("备注"));
    MainGrid->LoadColCustom(QString());
    // Starts with the columns for settling by bill. loadStoredBill sets them up again once it
    // knows the mode the bill was stored with.
    SetupSettleGridColumns(0, billType, JieSuanGrid);
}

// Besides the painting this keeps the Abolished flag, which loadStoredBill consults when it picks
// the sign of the discount. The flag must therefore be right before the lines are read.
void TfrmBillMoneyExes::SetAbolishedLook(bool abolished)
{
    ycb::bills::money::PaintAbolished(*this, abolished, true);
    Abolished = abolished;
}

// Switches the form between open and posted. A posted bill offers the account details and a new
// settlement, while automatic assignment is disabled and the settlement grid is locked. InitBill
// calls it a second time if the stored bill turns out to be posted.
void TfrmBillMoneyExes::showPosted(bool posted)
{
    ycb::bills::money::ShowPostedState(*this, posted);
    tbAccount->setVisible(posted);
    tbAutoAssign->setEnabled(!posted);
    JieSuanGrid->SetReadOnly(posted);
    tbRecast->setEnabled(posted);
}

// Empties the form, then either loads a stored bill or fills in the defaults of a new one, and
// finally sets the cursor and the flags. The clearing has to come first, because it wipes the ids
// and texts that loading puts in.
void TfrmBillMoneyExes::InitBill(int billType, int billId, QChar state)
{
    TfrmBaseBillForm::InitBill(billType, billId, state);
    AccountLines.clear();
    MonthSalaryTotal = 0;
    if (!CheckRight(billType, 1, true))
        SaveAction = 3;
    const bool posted = state == QLatin1Char('D');
    tbAutoAssign->setVisible(HasSettlementGrid(billType));
    tbRecast->setVisible(TypeSetup.settle);
    showPosted(posted);
    tbBalance->setVisible(false);
    if (lblVoucherNo)
        lblVoucherNo->hide();
    tbWebPayItem->setVisible(false);
    SettleChanged = false;
    ClearAllBillRows();
    SetAbolishedLook(false);
    ClientID.clear();
    PayeeID.clear();
    PersonID.clear();
    AccountID.clear();
    projectid.clear();
    FreightID.clear();
    ShopID = GetShopID();
    for (TExEdit* e : {Client_Edit, Payee_edit, person_edit, Freight_Edit, base_edit, comment_edit, edt_MemoOne, edt_MemoTwo,
                       project_edit, money_edit, account_edit, ArAPSumTo, Preferential_Edit, edtRelateBill})
        e->clear();
    m_enterText.clear();
    BillAmountTotal = 0;
    RelateBillID = 0;
    // Stays false until the end so that handlers which test it, such as SpinEditYearChange, ignore
    // the changes made while loading. If loading fails it remains false, and OpenBill then closes
    // the window.
    Ready = false;
    PrepareFlag = false;
    cbxInvoiceType->setEditText(QStringLiteral("普通发票"));
    edtInvoiceNo->clear();
    edtInvoiceSumTo->setText(QStringLiteral("0"));
    dtpInvoiceDate->setDate(GetBusinessDate());
    // Blocked so that going back to the first mode does not run cbxInvoiceModeChange for a bill
    // that is still being emptied.
    cbxInvoiceMode->blockSignals(true);
    cbxInvoiceMode->setCurrentIndex(0);
    cbxInvoiceMode->blockSignals(false);
    SetBalanceMode(0);
    cbxIsPrepare->setChecked(false);
    if (!TypeSetup.arApLabel.isEmpty())
        lblArAp->setText(TypeSetup.arApLabel);
    JieSuanGrid->ClearAllRows();
    // Wages are paid out of the payable account, so it is preset here. applyHeaderPick refuses any
    // other account for this type.
    if (billType == 194) {
        AccountID = MoneyAccount(QStringLiteral("ACCOUNT_SHOULD_WAGE_ID"));
        account_edit->setText(QStringLiteral("应付工资"));
    }
    if (billId != 0) {
        loadStoredBill(billId);
        if (!Ready)
            return;
        // A caller may open a posted bill under another letter (a view from a query): the stored
        // bill says whether it is posted.
        if (!posted && StoredPosted) {
            BillState = QLatin1Char('D');
            showPosted(true);
        }
    } else {
        newBillDefaults();
        // A new salary payment starts from what the month's salary sheet holds.
        if (billType == 193)
            FillMonthSalary(SpinEditYear->value(), SpinEditMonth->value());
    }
    // Read after the bill is in place. closeEvent offers to save only while this is 0.
    AuditLock = LoadBillAuditState();
    MainGrid->SetRow(1);
    MainGrid->SetColByColIndex(mncol::Code);
    m_cellRow = 1;
    m_cellCol = mncol::Code;
    m_cellText.clear();
    LastEntered = edtBillDate;
    Ready = true;
    // Cleared last, because filling the form can itself raise the flag: FillMonthSalary marks the
    // bill as changed when it writes the salary of a new bill.
    BillChanged = false;
    AfterInitBill(billType);
}

// Prepares an empty bill: the operator is proposed as handler with the matching department, and
// both grids are emptied and the detail rows numbered. It relies on InitBill having cleared the
// ids and texts already.
void TfrmBillMoneyExes::newBillDefaults()
{
    SetOperatorAsHandler(person_edit, project_edit, false);
    MainGrid->ClearAllRows();
    JieSuanGrid->ClearAllRows();
    Preferential_Edit->clear();
    NumberGridRows(MainGrid);
    // The bill posted before kept its amount in the label.
    ShowDistributable();
}

// Tells whether a line's account can be the one paid from or into. Cash must match exactly, while
// bank and advance accounts match by prefix, as ids below a root begin with the root's id: a root
// 00002 would cover 0000200001.
bool TfrmBillMoneyExes::isPayAccount(const QString& id) const
{
    if (id.isEmpty())
        return false;
    if (id == MoneyAccount(QStringLiteral("ACCOUNT_CASH_MONEY_ID")))
        return true;
    for (const char* role : {"ACCOUNT_CASH_BANK_ID", "ACCOUNT_PREPARE_PAYOUT_ID", "ACCOUNT_PREPARE_RECEIVE_ID"}) {
        const QString root = MoneyAccount(QString::fromLatin1(role));
        // The test for an empty root is needed, since every string starts with the empty string
        // and an account role without a mapping would otherwise match every id.
        if (!root.isEmpty() && id.startsWith(root))
            return true;
    }
    return false;
}

// Fills the form from the stored master record, then from the lines, then from the settlement
// rows. Header values come first because the lines depend on them for their signs and the
// settlement on its mode. Ready becomes true only at the very end; a master that is not found
// leaves it false and nothing else is read.
void TfrmBillMoneyExes::loadStoredBill(int billId)
{
    Preferential_Edit->clear();
    if (HandlerIsOperator())
        person_edit->setEnabled(false);
    TClientDataSet master;
    SrvLoadBillMaster(billId, master);
    if (!StoredMasterFound(master)) {
        Ready = false;
        return;
    }
    auto s = [&master](const char* name) { return ycb::bills::money::FieldText(master, name); };
    // A field that is absent from the result reads as 0, so it behaves like one that was not set.
    auto i = [&](const char* name) {
        const TField* f = master.FindField(QString::fromLatin1(name));
        return f ? int(f->AsInteger()) : 0;
    };
    // Draft 2 marks a posted bill. InitBill uses this to correct the state when the caller opened
    // the bill under another letter.
    StoredPosted = i("Draft") == 2;
    ShowSavingOperator(s("AuditingMan"));
    edtBillNumber->setText(s("NUMBER"));
    edtBillDate->setText(s("DATE").left(10));
    base_edit->setText(s("SUMMARY"));
    comment_edit->setText(s("Memo"));
    edt_MemoOne->setText(s("MemoOne"));
    edt_MemoTwo->setText(s("MemoTwo"));
    // The tag notes whether the bill carries a first memo text, 2 for yes and 1 for no. It has to
    // be set before the call below, which refreshes the memo lines without counting as a user's
    // click.
    sbShowMemo->setProperty(TagProperty, s("MemoOne").trimmed().isEmpty() ? 1 : 2);
    sbShowMemoClick(false);
    ClientID = s("ClientID");
    Client_Edit->setText(s("ClientName"));
    PayeeID = s("PayeeID");
    Payee_edit->setText(s("PayeeName"));
    PersonID = s("PersonID");
    person_edit->setText(s("ETYPE"));
    FreightID = s("FreightID");
    Freight_Edit->setText(s("FreightName"));
    projectid = s("projectid");
    if (!projectid.trimmed().isEmpty())
        project_edit->setText(ycb::GetBasicNameByKind(QLatin1Char('D'), projectid));
    IsMobileBill = i("IsMobileBill");
    // An empty stored shop keeps the current shop that InitBill has set.
    if (!s("ShopID").isEmpty())
        ShopID = s("ShopID");
    ReadStoredEditFlags(master);
    // The flag counts only for types that show the box. isVisibleTo is asked because the window
    // itself is not shown yet; it ignores that and looks only at what was hidden inside the form.
    PrepareFlag = i("IsPrepareBill") == 1 && cbxIsPrepare->isVisibleTo(this);
    cbxIsPrepare->setChecked(PrepareFlag);
    SetBalanceMode(i("BalanceGridMode"));
    if (edtPrintCount)
        edtPrintCount->setText(s("PrintCount"));
    MethodPay = i("MethodPay");
    NetPayNumber = s("NetPayNumber");
    if (edtRelateBill->isVisibleTo(this)) {
        RelateBillID = i("BackBillID");
        QString number;
        // The number is shown only if the related bill can still be looked up; the id is kept in
        // either case.
        if (RelateBillID > 0 && ycb::GetBillNumber(RelateBillID, number))
            edtRelateBill->setText(number);
    }
    if (SpinEditYear->isVisibleTo(this)) {
        // The salary year and month are held in VIPCardID and VIPDisCount. A value of 0 keeps the
        // business month preset by SetupBillType. Signals are blocked so that a stored amount is
        // not replaced by a freshly calculated month total.
        SpinEditYear->blockSignals(true);
        SpinEditMonth->blockSignals(true);
        if (i("VIPCardID") > 0)
            SpinEditYear->setValue(i("VIPCardID"));
        if (i("VIPDisCount") > 0)
            SpinEditMonth->setValue(i("VIPDisCount"));
        SpinEditYear->blockSignals(false);
        SpinEditMonth->blockSignals(false);
    }
    if (pnlInvoicePlus->isVisibleTo(this)) {
        // A known type also selects its list entry. The edit text is then set in any case, so a
        // type that is not in the list still appears as it was stored.
        const int found = cbxInvoiceType->findText(s("InvoiceType"));
        if (found >= 0)
            cbxInvoiceType->setCurrentIndex(found);
        cbxInvoiceType->setEditText(s("InvoiceType"));
        edtInvoiceNo->setText(s("InvoiceNo"));
        edtInvoiceSumTo->setText(s("InvoiceSumTo"));
        cbxInvoiceMode->setCurrentIndex(i("BalanceGridMode") == 1 ? 1 : 0);
        const QDate d = QDate::fromString(s("InvoiceDate").left(10), Qt::ISODate);
        dtpInvoiceDate->setDate(d.isValid() ? d : QDate::currentDate());
    }
    LoadBillExtras(billId);
    // Has to stand before the line loop, which reads Abolished for the discount.
    if (s("Abolish") == QLatin1String("T"))
        SetAbolishedLook(true);

    TClientDataSet lines;
    ycb::bills::money::LoadStoredLines(*this, billId, lines);
    auto ls = [&lines](const char* name) { return ycb::bills::money::FieldText(lines, name); };
    auto lf = [&](const char* name) {
        const TField* f = lines.FindField(QString::fromLatin1(name));
        return f ? f->AsFloat() : 0.0;
    };
    const bool posted = BillState == QLatin1Char('D');
    // Posted amounts are turned back to the sign used on entry. With a sign of -1, a posted
    // -120.00 shows as 120.00; a bill that is not posted is shown as stored.
    const int sign = posted ? PostedMoneyAmountSign(BillType) : 1;
    const QString wage = MoneyAccount(QStringLiteral("ACCOUNT_SHOULD_WAGE_ID"));
    const QString discount = MoneyAccount(QStringLiteral("ACCOUNT_PREFERENTIAL_ID"));
    double total = 0;
    int row = 0;
    for (lines.First(); lines.Active() && !lines.Eof(); lines.Next()) {
        const int orientation = ls("Orientation").toInt();
        const QString acc = ls("AccountID");
        const double sum = lf("SumTo");
        // Orientation says what a line is: 1001 a detail row, 1010 an account on the payment side,
        // 1011 the discount. Grid filling stops at RowCapacity. A 1010 line on some other account,
        // or a 1011 line on an account other than the discount one, changes no header field.
        if (orientation == 1001 && row < RowCapacity) {
            ++row;
            // Row 0 is the heading, so data row n needs n + 1 grid rows.
            if (row >= MainGrid->RowCount())
                MainGrid->SetRowCount(row + 1);
            BillRows[size_t(row)].AccountID = acc;
            MainGrid->SetCells(mncol::No, row, QString::number(row));
            SetCell(mncol::Code, row, ls("ACodeName"));
            SetCell(mncol::Name, row, ls("ALongName"));
            // A posted salary payment shows the plain size of the amount; other bills use the sign
            // worked out above. The value is rounded before it is added, so the total agrees with
            // the sum of the rows on screen.
            const double shown = RoundByKind(3, (posted && BillType == 193) ? std::fabs(sum) : sign * sum);
            SetCell(mncol::Amount, row, RoundByKindText(3, shown));
            SetCell(mncol::Memo, row, ls("Memo"));
            total += shown;
        } else if (orientation == 1010 && (isPayAccount(acc) || (BillType == 194 && acc == wage))) {
            // The payment account and amount are taken from the line, not from the master record.
            // The absolute value is shown, as the sign only tells whether money came in or went
            // out.
            AccountID = acc;
            money_edit->setText(RoundByKindText(3, std::fabs(sum)));
            account_edit->setText(ls("ALongName"));
        } else if (orientation == 1011 && acc == discount) {
            // Some types store the discount negated when they are posted; it is turned back for
            // display, except on an abolished bill, where it is shown as stored.
            const double d = posted && !Abolished && NegatesPostedDiscount(BillType) ? -sum : sum;
            Preferential_Edit->setText(RoundByKindText(3, d));
        }
        // Collects the text that tbAccountClick shows later: one entry for each account line
        // without goods, only for a posted bill, with the amount as posted and not in the sign of
        // the grid.
        if (posted && !acc.isEmpty() && ls("WareId").isEmpty())
            AccountLines << QStringLiteral("%1：%2").arg(ls("ALongName"), RoundByKindText(3, sum));
    }
    LoadRowExtras(MainGrid, BillRows, billId, 1001);
    BillAmountTotal = total;
    AmountTotal = total;
    if (HasSettlementGrid(BillType)) {
        SetupSettleGridColumns(BalanceMode(), BillType, JieSuanGrid);
        // Stored settlement rows come first. Only if there are none and the bill is in state 'B'
        // are the partner's bills offered for settlement again.
        if (!LoadSettleRows(QString(), QStringLiteral("LOAD_BILL"), billId) && BillState == QLatin1Char('B'))
            LoadPartnerSettlement();
    }
    Ready = true;
}

// ---------------------------------------------------------------------------------------------
// Header entry

QChar TfrmBillMoneyExes::pickerKind(QWidget* e) const
{
    // Gives the record kind to pick for an edit, or a null character when the edit has no record
    // picker. Partner and payee share kind 'B'. edtRelateBill is not listed, as it chooses a bill
    // and is handled separately in edtBillDateDblClick.
    if (e == Client_Edit || e == Payee_edit)
        return QLatin1Char('B');
    if (e == account_edit)
        return QLatin1Char('A');
    if (e == person_edit)
        return QLatin1Char('E');
    if (e == project_edit)
        return QLatin1Char('D');
    if (e == Freight_Edit)
        return QLatin1Char('F');
    if (e == base_edit)
        return QLatin1Char('U');
    return QChar();
}

QString TfrmBillMoneyExes::pickerRoot(QWidget* e) const
{
    return e == account_edit ? MoneyAccount(QStringLiteral("ACCOUNT_CASH_BANK_ID")) : kRoot;
}

// Works out where Up, Down and Enter lead from an edit, and which kind it picks. The base class
// answers first, so an edit without a branch here keeps that answer. Optional edits are passed
// over while hidden: on type 173 with option 89 off, the handler leads straight to the related
// bill.
void TfrmBillMoneyExes::GetNextHeaderEdit(QWidget* c, QWidget*& previous, int& kind, QWidget*& next)
{
    TfrmBaseBillForm::GetNextHeaderEdit(c, previous, kind, next);
    const bool partnerKinds = HeaderKind == 0 || HeaderKind == 3;
    auto shown = [this](QWidget* w) { return w && w->isVisibleTo(this); };
    const QChar k = pickerKind(c);
    kind = k.isNull() ? ' ' : k.toLatin1();
    if (c == edtBillDate) {
        previous = edtBillDate;
        next = edtBillNumber;
    } else if (c == edtBillNumber) {
        previous = edtBillDate;
        next = partnerKinds ? static_cast<QWidget*>(Client_Edit) : person_edit;
    } else if (c == Client_Edit) {
        previous = edtBillNumber;
        // When the operator is the handler there is nothing to choose, so the handler edit is
        // skipped.
        next = HandlerIsOperator() ? static_cast<QWidget*>(base_edit) : person_edit;
    } else if (c == person_edit) {
        previous = partnerKinds ? static_cast<QWidget*>(Client_Edit) : edtBillNumber;
        if (shown(project_edit) && SysOption(89))
            next = project_edit;
        else if (shown(edtRelateBill))
            next = edtRelateBill;
        else if (shown(Freight_Edit))
            next = Freight_Edit;
        else if (shown(base_edit))
            next = base_edit;
        else if (shown(comment_edit))
            next = comment_edit;
        else
            next = MainGrid;
    } else if (c == project_edit) {
        previous = person_edit;
        next = shown(edtRelateBill) ? static_cast<QWidget*>(edtRelateBill) : shown(Freight_Edit) ? static_cast<QWidget*>(Freight_Edit) : base_edit;
    } else if (c == edtRelateBill) {
        previous = person_edit;
        next = shown(Payee_edit) ? static_cast<QWidget*>(Payee_edit) : base_edit;
    } else if (c == Payee_edit) {
        previous = shown(edtRelateBill) ? static_cast<QWidget*>(edtRelateBill) : person_edit;
        next = base_edit;
    } else if (c == Freight_Edit) {
        previous = project_edit;
        next = base_edit;
    } else if (c == base_edit) {
        previous = shown(Freight_Edit) ? static_cast<QWidget*>(Freight_Edit)
                   : shown(edtRelateBill) ? static_cast<QWidget*>(edtRelateBill)
                   : shown(project_edit) ? static_cast<QWidget*>(project_edit)
                                         : person_edit;
        next = comment_edit;
    } else if (c == comment_edit) {
        previous = base_edit;
        next = shown(edt_MemoOne) ? static_cast<QWidget*>(edt_MemoOne) : shown(pnlInvoicePlus) ? static_cast<QWidget*>(cbxInvoiceType) : MainGrid;
    } else if (c == edt_MemoOne) {
        previous = comment_edit;
        next = MainGrid;
    } else if (c == account_edit) {
        // Pointing back to itself keeps Up from leaving the payment line.
        previous = account_edit;
        next = money_edit;
    } else if (c == money_edit) {
        previous = account_edit;
        next = bbExit;
    } else if (c == edtInvoiceNo) {
        previous = cbxInvoiceType;
        next = edtInvoiceSumTo;
    } else if (c == edtInvoiceSumTo) {
        previous = edtInvoiceNo;
        next = dtpInvoiceDate;
    }
}

void TfrmBillMoneyExes::focusNext(QWidget* next)
{
    if (!next)
        return;
    // Entering the detail grid from the header starts at the first row's code column, wherever the
    // cursor was before.
    if (next == MainGrid) {
        MainGrid->SetRow(1);
        MainGrid->SetColByColIndex(mncol::Code);
    }
    next->setFocus();
}

void TfrmBillMoneyExes::edtBillDateEnter(QWidget* sender)
{
    if (auto* e = qobject_cast<QLineEdit*>(sender)) {
        // Only the first visit stores the text. From then on the entry is the last confirmed name,
        // renewed by each pick, and overwriting it on every visit could take over text that no
        // picker had confirmed.
        if (!m_enterText.contains(sender))
            m_enterText[sender] = e->text();
    }
    LastEntered = sender;
}

// Settles what was typed when an edit loses focus. The date is normalised, a record edit ends up
// either with both name and id or with neither, and an amount is rounded. This keeps the visible
// name and the id that belongs to it from drifting apart.
void TfrmBillMoneyExes::edtBillDateExit(QWidget* sender)
{
    auto* e = qobject_cast<QLineEdit*>(sender);
    if (!e)
        return;
    if (sender == edtBillDate) {
        e->setText(DateToText(DayNumberToDate(DateTextToDay(e->text(), true))));
        return;
    }
    QString* id = nullptr;
    if (sender == Client_Edit)
        id = &ClientID;
    else if (sender == person_edit)
        id = &PersonID;
    else if (sender == account_edit)
        id = &AccountID;
    else if (sender == project_edit)
        id = &projectid;
    else if (sender == Freight_Edit)
        id = &FreightID;
    else if (sender == Payee_edit)
        id = &PayeeID;
    if (id || sender == edtRelateBill) {
        // Without an id the text means nothing, and without text the id is no longer wanted; in
        // both cases the pair is cleared. If a confirmed name was North and only Nor is left in
        // the edit, the other branch puts North back.
        const bool noId = sender == edtRelateBill ? RelateBillID == 0 : id->isEmpty();
        if (e->text().trimmed().isEmpty() || noId) {
            // Leaving an edit that was empty all along does not count as a change; only wiping a
            // text or an id does.
            BillChanged = BillChanged || !e->text().isEmpty() || (id && !id->isEmpty());
            e->clear();
            if (id)
                id->clear();
            else
                RelateBillID = 0;
            m_enterText[sender] = QString();
        } else {
            // Typed text the picker did not confirm goes back to the chosen name.
            e->setText(m_enterText.value(sender));
        }
        if (sender == account_edit && !AccountID.isEmpty())
            SumBillTotals(MainGrid, BillRows);
        return;
    }
    if (sender == money_edit) {
        // An amount needs an account to go to, so without one it is removed.
        if (AccountID.isEmpty()) {
            e->clear();
            return;
        }
        const double v = RoundByKind(3, ParseFloat(e->text()));
        e->setText(RoundByKindText(3, v));
        BillChanged = true;
        return;
    }
    if (sender == Preferential_Edit)
        SumBillTotals(MainGrid, BillRows);
}

// Takes over a picked record: id, shown name and remembered name are set together. If m_enterText
// were left behind, edtBillDateExit would put the former name back on leaving the edit.
void TfrmBillMoneyExes::applyHeaderPick(QWidget* edit, const ycb::TBaseRecord& rec, bool followUps)
{
    auto* e = qobject_cast<QLineEdit*>(edit);
    BillChanged = true;
    if (edit == Client_Edit) {
        ClientID = rec.SelfID;
        // The balance is held as a receivable, so it is negated when the label speaks of a
        // payable: a balance of -500 then reads as 500 owed. The label text itself is the switch,
        // so changing its wording changes the sign shown.
        const bool payable = lblReceive && lblReceive->text().contains(QStringLiteral("应付"));
        edtReceive->setText(RoundByKindText(3, payable ? -rec.ReceivableBalance : rec.ReceivableBalance));
        edtPreReceive->setText(RoundByKindText(3, payable ? -rec.PrepaidBalance : rec.PrepaidBalance));
        // A partner may settle through another one. If none is set, the partner is its own payee,
        // and its name is at hand without a further lookup.
        const QString payee = rec.PayeeSetID.isEmpty() ? rec.SelfID : rec.PayeeSetID;
        PayeeID = payee;
        Payee_edit->setText(payee == rec.SelfID ? rec.LongName : ycb::GetBasicNameByKind(QLatin1Char('B'), payee));
        m_enterText[Payee_edit] = Payee_edit->text();
    } else if (edit == account_edit) {
        if (BillType == 194 && rec.SelfID != MoneyAccount(QStringLiteral("ACCOUNT_SHOULD_WAGE_ID"))) {
            QString answer;
            ShowMessageForm(QStringLiteral("提示"), QStringLiteral("请选择正确的工资科目，默认请选择应付工资！"), QStringLiteral("myok"), answer);
            return;
        }
        AccountID = rec.SelfID;
    } else if (edit == person_edit) {
        PersonID = rec.SelfID;
    } else if (edit == project_edit) {
        projectid = rec.SelfID;
    } else if (edit == Freight_Edit) {
        FreightID = rec.SelfID;
    } else if (edit == Payee_edit) {
        PayeeID = rec.SelfID;
    }
    if (e) {
        e->setText(rec.LongName);
        m_enterText[edit] = rec.LongName;
    }
    // Comes after the id and name are set, since the follow-ups query by ClientID.
    if (edit == Client_Edit && followUps)
        partnerFollowUps();
    if (edit == account_edit)
        SumBillTotals(MainGrid, BillRows);
}

// Brings in what depends on the chosen partner: for three bill types the employee assigned to it
// as handler, then its preferred settlement mode, then its open settlement rows. If no employee is
// found, the handler stays as it was.
void TfrmBillMoneyExes::partnerFollowUps()
{
    if (BillType == 171 || BillType == 178 || BillType == 180) {
        TClientDataSet ds;
        const QString sql = QStringLiteral("select e.SelfID,e.LongName from AAAAABY b,AAAAADG e where b.EmployeeID = e.SelfID "
                                           "and b.SelfID =%1")
                                .arg(QuotedSql(ClientID));
        if (PrepareTradeSQL(ds, sql) == 0 && ds.Active() && !ds.IsEmpty()) {
            ds.First();
            PersonID = ds.FieldByName(QStringLiteral("SelfID")).AsString();
            person_edit->setText(ds.FieldByName(QStringLiteral("LongName")).AsString());
            m_enterText[person_edit] = person_edit->text();
        }
    }
    // Ready goes down while the modes are switched, as during loading. The former value is put
    // back instead of true, so a call made while a bill is still loading does not declare it
    // finished.
    const bool wasReady = Ready;
    Ready = false;
    // The preference is kept per bill type and partner, as the key joins both. A value other than
    // 1 means by bill. The mode is set before the settlement is loaded below, so the rows are read
    // for the right one.
    const int mode = ReadClientIni(QStringLiteral("BillWareBalance%1%2").arg(BillType).arg(ClientID), QStringLiteral("0"),
                                   QStringLiteral("ClientConfig"))
                         .toInt();
    cbxInvoiceMode->setCurrentIndex(mode == 1 ? 1 : 0);
    SetBalanceMode(mode == 1 ? 1 : 0);
    LoadPartnerSettlement();
    Ready = wasReady;
}

void TfrmBillMoneyExes::edtBillDateDblClick(QWidget* sender)
{
    if (OpenMode == QLatin1Char('I'))
        return;
    auto* e = qobject_cast<QLineEdit*>(sender);
    if (!e)
        return;
    sender->setFocus();
    QWidget* previous = nullptr;
    QWidget* next = nullptr;
    int k = 0;
    GetNextHeaderEdit(sender, previous, k, next);
    // Text that still equals the confirmed name is not used as a filter. The full list then opens,
    // instead of one narrowed down to the record already chosen.
    const QString search = e->text() != m_enterText.value(sender) ? e->text() : QString();
    if (sender == edtRelateBill) {
        TSourceBillPick pick;
        pick.kind = QStringLiteral("SELL");
        pick.mode = 2;
        pick.companyId = GetCompanyID();
        TStringExGrid temp;
        pick.handOver = &temp;
        if (!SelectSourceBills(pick))
            return;
        // The picker can return several bills separated by commas; only the first is linked, so
        // 812,815 gives 812. The number is cut the same way, which keeps id and number on the same
        // bill.
        RelateBillID = pick.billIds.section(QLatin1Char(','), 0, 0).toInt();
        edtRelateBill->setText(pick.billNumbers.section(QLatin1Char(','), 0, 0));
        m_enterText[sender] = edtRelateBill->text();
        BillChanged = true;
        focusNext(next);
        return;
    }
    const QChar kind = pickerKind(sender);
    if (kind.isNull())
        return;
    ycb::TBaseArray picks;
    bool chosen = false;
    if (sender == project_edit)
        chosen = SelectBasic(QLatin1Char('D'), QLatin1Char('2'), search, kRoot, QString(), BillType, quint16(PickerOptions | 0x0005),
                             picks, 0);
    else
        chosen = SelectBasic(kind, QLatin1Char(' '), search, pickerRoot(sender), QString(), BillType, quint16(PickerOptions | 0x0005),
                             picks,
                             kind == QLatin1Char('A')   ? MoneyAccountFilter(BillType, cbxIsPrepare->isVisibleTo(this) && PrepareFlag)
                             : kind == QLatin1Char('B') ? MoneyPartnerFilter(BillType)
                                                        : 0);
    if (!chosen || picks.isEmpty())
        return;
    // The summary is plain text with no id behind it, so it does not go through applyHeaderPick.
    if (sender == base_edit) {
        base_edit->setText(picks.first().LongName);
        m_enterText[sender] = base_edit->text();
    } else {
        applyHeaderPick(sender, picks.first(), true);
        // With option 89 the department follows the handler, so it is filled in after each choice
        // of handler.
        if (sender == person_edit && SysOption(89))
            FillHandlerDepartment(project_edit, false);
    }
    focusNext(next);
}

// Returns true when the key has been dealt with and false to let the edit have it. Up and Down
// count as handled even without a neighbour to go to.
bool TfrmBillMoneyExes::edtBillDateKeyDown(QWidget* sender, int key)
{
    QWidget* previous = nullptr;
    QWidget* next = nullptr;
    int k = 0;
    GetNextHeaderEdit(sender, previous, k, next);
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (key == Qt::Key_Up) {
        if (previous)
            previous->setFocus();
        return true;
    }
    if (key == Qt::Key_Down) {
        if (next)
            focusNext(next);
        return true;
    }
    if (!enter)
        return false;
    const bool picker = sender == Client_Edit || sender == person_edit || sender == account_edit || sender == project_edit ||
                        sender == Freight_Edit || sender == Payee_edit || sender == edtRelateBill;
    // The discount has no neighbours in GetNextHeaderEdit, so its Enter is handled here:
    // recalculate, then move to the exit button.
    if (sender == Preferential_Edit) {
        SumBillTotals(MainGrid, BillRows);
        focusNext(bbExit);
        return true;
    }
    // Enter opens a picker only while the bill is being edited; in the other modes, and on plain
    // edits, it just moves on.
    if (!picker || OpenMode != QLatin1Char('E')) {
        focusNext(next);
        return true;
    }
    auto* e = qobject_cast<QLineEdit*>(sender);
    if (e->text().isEmpty() || sender == edtRelateBill) {
        edtBillDateDblClick(sender);
        return true;
    }
    const QChar kind = pickerKind(sender);
    ycb::TBaseArray picks;
    // Searches by the typed text. If nothing is chosen the focus stays here, so the text can be
    // corrected; the key still counts as handled.
    if (SelectBasic(kind, QLatin1Char(' '), e->text(), pickerRoot(sender), QString(), BillType, quint16(PickerOptions | 0x0001), picks,
                    kind == QLatin1Char('A')   ? MoneyAccountFilter(BillType, cbxIsPrepare->isVisibleTo(this) && PrepareFlag)
                    : kind == QLatin1Char('B') ? MoneyPartnerFilter(BillType)
                                               : 0) &&
        !picks.isEmpty()) {
        applyHeaderPick(sender, picks.first(), true);
        focusNext(next);
    }
    return true;
}

void TfrmBillMoneyExes::Panel7DblClick()
{
    // Shortcut to the cash account. It is closed for posted bills, for viewing, and for type 194
    // with its fixed account.
    if (BillState == QLatin1Char('D') || BillType == 194 || OpenMode == QLatin1Char('I'))
        return;
    AccountID = MoneyAccount(QStringLiteral("ACCOUNT_CASH_MONEY_ID"));
    account_edit->setText(QStringLiteral("现金"));
    m_enterText[account_edit] = account_edit->text();
    BillChanged = true;
    SumBillTotals(MainGrid, BillRows);
}

void TfrmBillMoneyExes::sbShowMemoClick(bool fromUser)
{
    money::ShowMemoLines(sbShowMemo, fromUser, !TypeSetup.invoice, {lbl_MemoOne, edt_MemoOne, lbl_MemoTwo, edt_MemoTwo});
}

void TfrmBillMoneyExes::cbxIsPrepareClick()
{
    // The kind of bill governs which accounts may be picked, so it is frozen once a partner or
    // rows are entered. The click has already flipped the box, which is why it is set back from
    // PrepareFlag before the message.
    if (!ClientID.isEmpty() || HasBillRows(RowGrid(), BillRows)) {
        cbxIsPrepare->setChecked(PrepareFlag);
        QString answer;
        ShowMessageForm(QStringLiteral("提示"),
                        QStringLiteral("录入往来单位或录入表格内容后，不能改变") + cbxIsPrepare->text() + QStringLiteral("状态！"),
                        QStringLiteral("myok"), answer);
        return;
    }
    PrepareFlag = cbxIsPrepare->isChecked();
    QString text = lblArAp->text();
    // Only the matching words in the label are swapped, in either direction; a label without them
    // stays as it is.
    if (PrepareFlag)
        text.replace(QStringLiteral("应收金额"), QStringLiteral("预收金额")).replace(QStringLiteral("应付金额"), QStringLiteral("预付金额"));
    else
        text.replace(QStringLiteral("预收金额"), QStringLiteral("应收金额")).replace(QStringLiteral("预付金额"), QStringLiteral("应付金额"));
    lblArAp->setText(text);
}

// Writes the month's salary total into the wage payable row and returns it. An existing wage row
// is reused, the last one if there are several; otherwise row 1 becomes the wage row.
double TfrmBillMoneyExes::FillMonthSalary(int year, int month)
{
    const double total = money::SrvMonthSalaryTotal(year, month);
    const QString wage = MoneyAccount(QStringLiteral("ACCOUNT_SHOULD_WAGE_ID"));
    int row = -1;
    for (int r = 1; r < MainGrid->RowCount() && size_t(r) < BillRows.size(); ++r)
        if (BillRows[size_t(r)].AccountID == wage)
            row = r;
    if (row < 0) {
        row = 1;
        BillRows[1].AccountID = wage;
        QString code, name;
        TClientDataSet ds;
        // If the account cannot be read, code and name stay empty but the amount is still entered.
        if (PrepareTradeSQL(ds, QStringLiteral("select CodeName,LongName from AAAAAAC where SelfID =%1").arg(QuotedSql(wage))) == 0 &&
            ds.Active() && !ds.IsEmpty()) {
            ds.First();
            code = ds.FieldByName(QStringLiteral("CodeName")).AsString();
            name = ds.FieldByName(QStringLiteral("LongName")).AsString();
        }
        SetCell(mncol::Code, 1, code);
        SetCell(mncol::Name, 1, name);
    }
    SetCell(mncol::Amount, row, RoundByKindText(3, total));
    BillChanged = true;
    // The remembered cell is moved to the amount just written, so that its stored text matches the
    // grid.
    m_cellRow = row;
    m_cellCol = mncol::Amount;
    m_cellText = Cell(mncol::Amount, row);
    MonthSalaryTotal = total;
    SumBillTotals(MainGrid, BillRows);
    return total;
}

void TfrmBillMoneyExes::SpinEditYearChange()
{
    // Fetches a new total only for a salary bill that is fully loaded; changes made by code during
    // loading are ignored.
    if (SalaryFlag && Ready)
        FillMonthSalary(SpinEditYear->value(), SpinEditMonth->value());
}

void TfrmBillMoneyExes::tbAccountClick()
{
    QString answer;
    if (BillState != QLatin1Char('D')) {
        ShowMessageForm(QStringLiteral("提示"), QStringLiteral("只有先保存数据后才能查看科目详情。"), QStringLiteral("myok"), answer);
        return;
    }
    if (!CheckRight(529, 1, true))
        return;
    // The lines were gathered by loadStoredBill. They are empty if the bill had no account lines
    // without goods, and a notice is shown instead.
    if (AccountLines.isEmpty())
        ShowMessageForm(QStringLiteral("提示"), QStringLiteral("该单据没有可显示的科目详情。"), QStringLiteral("myok"), answer);
    else
        ShowMessageForm(QStringLiteral("科目"), AccountLines.join(QLatin1Char('\n')), QStringLiteral("myok"), answer);
}

void TfrmBillMoneyExes::tbMemoClick()
{
    TMemoReturn memo;
    if (!SelectBasicInfoMemo(ClientID, QString(), QString(), memo))
        return;
    // The memo fills gaps only: a partner already chosen and a summary already typed are kept.
    if (ClientID.isEmpty() && !memo.ClientID.isEmpty()) {
        ClientID = memo.ClientID;
        Client_Edit->setText(memo.ClientName);
        // While the edit has the focus, its remembered name must follow, or leaving it would bring
        // back the former text.
        if (Client_Edit->hasFocus())
            m_enterText[Client_Edit] = memo.ClientName;
    }
    if (base_edit->text().isEmpty())
        base_edit->setText(memo.Content);
}

bool TfrmBillMoneyExes::eventFilter(QObject* watched, QEvent* event)
{
    if (auto* l = qobject_cast<QLabel*>(watched)) {
        if (l == Panel7 && event->type() == QEvent::MouseButtonDblClick) {
            // The double click on the account label is used up here. Single clicks on the other
            // labels open the record and are still passed on to the base class.
            Panel7DblClick();
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease) {
            if (l == Panel3 || l == lblRelateBill)
                OpenBasicInfoFromBill(this, QLatin1Char('B'), ClientID);
            else if (l == Panel4)
                OpenBasicInfoFromBill(this, QLatin1Char('E'), PersonID);
            else if (l == Label8)
                OpenBasicInfoFromBill(this, QLatin1Char('D'), projectid);
            else if (l == lblFreight)
                OpenBasicInfoFromBill(this, QLatin1Char('F'), FreightID);
        }
        return TfrmBaseBillForm::eventFilter(watched, event);
    }
    if (FilterHeaderEditEvent(watched, event, false))
        return true;
    return TfrmBaseBillForm::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// Opening from the bill openers

TfrmBillMoneyExes* OpenMoneyBill(int billType, int billId, QChar state, QChar action, const TBillChangedEvent& onBillSaved)
{
    // No owner is needed because the form frees itself on closing. The callback and the grid mode
    // are set before OpenBill, so they are in place when the bill loads.
    auto* form = new TfrmBillMoneyExes;
    form->FOnBillSaved = onBillSaved;
    form->SetupBillGridMode(billType);
    form->OpenBill(billType, billId, state, action);
    // Null does not have to mean a failure: the modes 'P' and 'G' end this way after doing their
    // work. The close queued by OpenBill frees the form, so it must not be deleted here.
    if (!form->Ready)
        return nullptr;
    form->ShowInMdiArea();
    return form;
}
