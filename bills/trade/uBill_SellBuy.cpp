// The trading bill window: creation, the set-up per bill type, opening and loading a bill,
// and header entry. Grid entry and pricing are in uBill_SellBuyGrid.cpp, checks and saving in
// uBill_SellBuySave.cpp.
#include "bills/trade/uBill_SellBuy.h"

#include "bills/entry/lines/uQuerySerialNo.h"
#include "bills/framework/StoredFields.h"
#include "bills/framework/BillTypeFamilies.h"
#include "bills/trade/SellBuyPayload.h"
#include "bills/trade/SellBuyTypes.h"
#include "bills/trade/TradeCalls.h"
#include "core/lookup/RecordLookups.h"
#include "controls/edit/ExEdit.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/DateRangeDialog.h"
#include "forms/MessageForm.h"
#include "core/login/AppInfo.h"
#include "core/login/LoginContext.h"
#include "core/login/Rights.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "core/login/WorkLog.h"
#include "core/lookup/BillTypes.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/util/DateUtils.h"
#include "core/util/NumberUtils.h"
#include "masterdata/select/SelectRules.h"
#include "masterdata/select/uSelectBasic.h"

#include <QtCore/QTimer>
#include <QtGui/QCloseEvent>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

using namespace ycb::bills;

namespace {

// The selection filter of a header pick: accounts by the bill's payment rule, partners narrowed
// to the bill's side.
int headerPickFilter(QChar kind, int billType)
{
    if (kind == QLatin1Char('A'))
        return BillAccountFilter(billType);
    return GetBillSelectFilter(kind, billType, 0);
}

// Pickers start from this node, except the account picker, which starts at the cash-and-bank
// class.
const QString kRoot = QStringLiteral("00000");

// Null stands for a text a bill type does not define and becomes an empty string.
QString txt(const char16_t* s) { return s ? QString::fromUtf16(s) : QString(); }

} // namespace

// The order matters: FormCreate sizes the row records and reads widgets that buildControls has to
// make first. The window deletes itself on closing, so a caller must not use its pointer after
// that.
TfrmBillSellBuy::TfrmBillSellBuy(QWidget* parent) : TfrmBaseBillForm(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmBillSellBuy"));
    setWindowTitle(QStringLiteral("进货销售类单据"));
    buildControls();
    FormCreate();
    InstallGridEvents();
    RowCellsReader = [this](int row) { readCellsIntoRow(row); };
}

TfrmBillSellBuy::~TfrmBillSellBuy() = default;

void TfrmBillSellBuy::buildControls()
{
    // The tag says which header field a pick fills: 1 StockID2, 2 the partner, 3 StockID, 4
    // PersonID, 5 AccountID, 6 ifcheck, 7 projectid, 8 FreightID, 9 PayeeID. Edits without a
    // picked id keep -1, and the summary has 0. The two pick handlers switch on this number, so a
    // changed tag would send the picked id to another field.
    auto edit = [this](QWidget* parent, const char* name, int tag = -1) {
        return NewHeaderEdit(parent, name, tag, [this](TExEdit* e) { edtBillDateDblClick(e); });
    };
    auto label = &TfrmBaseBillForm::NewHeaderLabel;

    // The base form may not provide every header control yet; those missing are made here.
    QGridLayout* grid = NewHeaderGrid();
    QWidget* top = grid->parentWidget();

    Label_Supplier = label(top, "Label_Supplier", QStringLiteral("收货单位"));
    Client_Edit = edit(top, "Client_Edit", 2);
    LabelClient = label(top, "LabelClient", QStringLiteral("配送门店"));
    Label_Stock2 = label(top, "Label_Stock2", QStringLiteral("发货仓库"));
    begin_stock_edit = edit(top, "begin_stock_edit", 1);
    LabelPayeeName = label(top, "LabelPayeeName", QStringLiteral("结算单位"));
    Payee_edit = edit(top, "Payee_edit", 9);
    Label_Person = label(top, "Label_Person", QStringLiteral("经手人"));
    person_edit = edit(top, "person_edit", 4);
    Label_Branch = label(top, "Label_Branch", QStringLiteral("销售部门"));
    project_edit = edit(top, "project_edit", 7);
    Label_Stock = label(top, "Label_Stock", QStringLiteral("发货仓库"));
    stock_edit = edit(top, "stock_edit", 3);
    Label7 = label(top, "Label7", QStringLiteral("收款期限"));
    Edit_GatheringDate = edit(top, "Edit_GatheringDate");
    lblFreight = label(top, "lblFreight", QStringLiteral("运输单位"));
    Freight_Edit = edit(top, "Freight_Edit", 8);
    subject_edit = edit(top, "subject_edit", 6);
    lblDefDiscount = label(top, "lblDefDiscount", QStringLiteral("整单折扣"));
    edt_DefDiscount = edit(top, "edt_DefDiscount");
    lblDefTaxRate = label(top, "lblDefTaxRate", QStringLiteral("默认税率"));
    edt_DefTaxRate = edit(top, "edt_DefTaxRate");
    lblSummaryCaption = label(top, "lblSummaryCaption", QStringLiteral("摘要"));
    base_edit = edit(top, "base_edit", 0);
    lblMemo = label(top, "lblMemo", QStringLiteral("附加说明"));
    comment_edit = edit(top, "comment_edit");
    lbl_MemoOne = label(top, "lbl_MemoOne", QStringLiteral("送货员"));
    edt_MemoOne = edit(top, "edt_MemoOne");
    lbl_MemoTwo = label(top, "lbl_MemoTwo", QStringLiteral("其它备注"));
    edt_MemoTwo = edit(top, "edt_MemoTwo");
    int r = 0;
    // Each call fills one grid row from column 0 on and then moves to the next row, so the order
    // within a list is the order on screen.
    auto row = [&](std::initializer_list<QWidget*> ws) {
        int c = 0;
        for (QWidget* w : ws)
            grid->addWidget(w, r, c++);
        ++r;
    };
    row({lblBillDate, edtBillDate, lblBillNumber, edtBillNumber, Label_Supplier, Client_Edit,
         LabelClient, Label_Stock2, begin_stock_edit});
    row({Label_Person, person_edit, Label_Branch, project_edit, Label_Stock, stock_edit, Label7,
         Edit_GatheringDate});
    row({LabelPayeeName, Payee_edit, lblFreight, Freight_Edit, lblDefDiscount, edt_DefDiscount,
         lblDefTaxRate, edt_DefTaxRate});
    row({lblSummaryCaption, base_edit, lblMemo, comment_edit, lbl_MemoOne, edt_MemoOne,
         lbl_MemoTwo, edt_MemoTwo});
    sbShowMemo = new QToolButton(top);
    sbShowMemo->setObjectName(QStringLiteral("sbShowMemo"));
    sbShowMemo->setText(QStringLiteral("…"));
    // After four calls r is 4, so r - 1 is the last row; its eight widgets take columns 0 to 7 and
    // the button goes right after them.
    grid->addWidget(sbShowMemo, r - 1, 8);
    connect(sbShowMemo, &QToolButton::clicked, this, [this] { sbShowMemoClick(); });
    // This edit is in none of the rows above; left visible it would float at the panel's corner.
    // The memo fields are placed but stay hidden until a bill is opened, when the stored setting
    // or a stored memo decides.
    subject_edit->hide();
    lbl_MemoOne->hide();
    edt_MemoOne->hide();
    lbl_MemoTwo->hide();
    edt_MemoTwo->hide();

    // Panels above the bottom: invoice, service, settlement, income grid.
    // Above the base's bottom bar.
    auto* bottom = new QFrame(this);
    bottom->setObjectName(QStringLiteral("pnlBillBottom"));
    if (auto* vl = qobject_cast<QVBoxLayout*>(layout())) {
        // indexOf gives -1 when the base bar is not in this layout; the panel then goes to the
        // end.
        const int at = vl->indexOf(pnlBottom);
        vl->insertWidget(at < 0 ? vl->count() : at, bottom);
    }
    auto* bl = new QVBoxLayout(bottom);
    bl->setContentsMargins(0, 0, 0, 0);
    pnlInvoicePlus = new QFrame(bottom);
    pnlInvoicePlus->setObjectName(QStringLiteral("pnlInvoicePlus"));
    {
        auto* h = new QHBoxLayout(pnlInvoicePlus);
        cbxInvoiceType = new QComboBox(pnlInvoicePlus);
        cbxInvoiceType->setObjectName(QStringLiteral("cbxInvoiceType"));
        // Item 0 is the blank choice. resetHeader selects it, and loadStoredBill falls back to it
        // when the stored type is not in the list.
        cbxInvoiceType->addItem(QString());
        edtInvoiceNo = edit(pnlInvoicePlus, "edtInvoiceNo");
        edtInvoiceSumTo = edit(pnlInvoicePlus, "edtInvoiceSumTo");
        dtpInvoiceDate = new QDateEdit(pnlInvoicePlus);
        dtpInvoiceDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        h->addWidget(new QLabel(QStringLiteral("发票类型"), pnlInvoicePlus));
        h->addWidget(cbxInvoiceType);
        h->addWidget(new QLabel(QStringLiteral("发票号码"), pnlInvoicePlus));
        h->addWidget(edtInvoiceNo);
        h->addWidget(new QLabel(QStringLiteral("发票金额"), pnlInvoicePlus));
        h->addWidget(edtInvoiceSumTo);
        h->addWidget(new QLabel(QStringLiteral("开票日期"), pnlInvoicePlus));
        h->addWidget(dtpInvoiceDate);
    }
    // This panel and the service, settlement and income panels start hidden; SetupBillType shows
    // those the bill type and the system options call for.
    pnlInvoicePlus->hide();
    pnlCallService = new QFrame(bottom);
    pnlCallService->setObjectName(QStringLiteral("pnlCallService"));
    {
        auto* h = new QHBoxLayout(pnlCallService);
        edtServeRate = edit(pnlCallService, "edtServeRate");
        dtpServeTerm = new QDateEdit(pnlCallService);
        dtpServeTerm->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        edtServeCount = edit(pnlCallService, "edtServeCount");
        edtServeDone = edit(pnlCallService, "edtServeDone");
        h->addWidget(new QLabel(QStringLiteral("服务比率"), pnlCallService));
        h->addWidget(edtServeRate);
        h->addWidget(dtpServeTerm);
        h->addWidget(new QLabel(QStringLiteral("服务总数"), pnlCallService));
        h->addWidget(edtServeCount);
        h->addWidget(edtServeDone);
    }
    pnlCallService->hide();
    jiepanel = new QFrame(bottom);
    jiepanel->setObjectName(QStringLiteral("jiepanel"));
    {
        auto* h = new QHBoxLayout(jiepanel);
        jieSumTo = edit(jiepanel, "jieSumTo");
        jiecostSumTo = edit(jiepanel, "jiecostSumTo");
        jietax = edit(jiepanel, "jietax");
        h->addWidget(new QLabel(QStringLiteral("结算含税金额"), jiepanel));
        h->addWidget(jieSumTo);
        h->addWidget(new QLabel(QStringLiteral("成本金额"), jiepanel));
        h->addWidget(jiecostSumTo);
        h->addWidget(new QLabel(QStringLiteral("税率"), jiepanel));
        h->addWidget(jietax);
    }
    jiepanel->hide();
    pnlMoneyBottom = new QFrame(bottom);
    pnlMoneyBottom->setObjectName(QStringLiteral("pnlMoneyBottom"));
    {
        auto* h = new QVBoxLayout(pnlMoneyBottom);
        MoneyGrid = new TStringExGrid(pnlMoneyBottom);
        MoneyGrid->setObjectName(QStringLiteral("MoneyGrid"));
        MoneyGrid->SetColCount(5);
        // One header row and 15 income lines. FormCreate sizes MoneyRows from this count and
        // loadStoredBill stops at it, so both keep the same index.
        MoneyGrid->SetRowCount(16);
        MoneyGrid->setToolTip(QStringLiteral("收入明细"));
        h->addWidget(MoneyGrid);
        MoneyGrid->OnDblClick = [this](QObject*) { MoneyGridDblClick(); };
        MoneyGrid->OnButtonClick = [this](QObject*) { MoneyGridDblClick(); };
        MoneyGrid->OnKeyDown = [this](QObject*, int& key, Qt::KeyboardModifiers shift) { MoneyGridKeyDown(key, shift); };
        MoneyGrid->OnSelectCell = [this](QObject*, int col, int row, bool&) { MoneyGridSelectCell(col, row); };
        MoneyGrid->OnExit = [this](QObject*) { MoneyGridExit(); };
    }
    pnlMoneyBottom->hide();
    pnlPayment = new QFrame(bottom);
    pnlPayment->setObjectName(QStringLiteral("pnlPayment"));
    {
        auto* h = new QHBoxLayout(pnlPayment);
        Label_PayAccount = label(pnlPayment, "Label_PayAccount", QStringLiteral("付款账户"));
        Label_PayAccount->setCursor(Qt::PointingHandCursor);
        // A label has no click signal, so the window watches its mouse events; eventFilter turns a
        // button release into Label_PayAccountClick.
        Label_PayAccount->installEventFilter(this);
        Account_edit = edit(pnlPayment, "Account_edit", 5);
        sbMultiPay = new QToolButton(pnlPayment);
        sbMultiPay->setObjectName(QStringLiteral("sbMultiPay"));
        sbMultiPay->setText(QStringLiteral("..."));
        sbMultiPay->setToolTip(QStringLiteral("多账户支付"));
        connect(sbMultiPay, &QToolButton::clicked, this, [this] { sbMultiPayClick(); });
        Label_PayTotal = label(pnlPayment, "Label_PayTotal", QStringLiteral("实付金额"));
        Money_edit = edit(pnlPayment, "Money_edit");
        lblCarriage = label(pnlPayment, "lblCarriage", QStringLiteral("代垫运费"));
        edtCarriage = edit(pnlPayment, "edtCarriage");
        cbxCarriage = new QCheckBox(QStringLiteral("代收款"), pnlPayment);
        cbxCarriage->setObjectName(QStringLiteral("cbxCarriage"));
        lblPreferential = label(pnlPayment, "lblPreferential", QStringLiteral("优惠金额"));
        edtPreferentialRate = edit(pnlPayment, "edtPreferentialRate");
        Preferential_Edit = edit(pnlPayment, "Preferential_Edit");
        cbxPricePursue = new QCheckBox(QStringLiteral("价格跟踪"), pnlPayment);
        cbxPricePursue->setObjectName(QStringLiteral("cbxPricePursue"));
        edtCardOdd = edit(pnlPayment, "edtCardOdd");
        // Kept out of the layout; loadStoredBill places the stored VIPCardOdd text here.
        edtCardOdd->hide();
        for (QWidget* w : std::initializer_list<QWidget*>{Label_PayAccount, Account_edit, sbMultiPay, Label_PayTotal,
                                                          Money_edit, lblCarriage, edtCarriage, cbxCarriage,
                                                          lblPreferential, edtPreferentialRate, Preferential_Edit,
                                                          cbxPricePursue})
            h->addWidget(w);
    }
    bl->addWidget(pnlInvoicePlus);
    bl->addWidget(pnlCallService);
    bl->addWidget(jiepanel);
    bl->addWidget(pnlMoneyBottom);
    bl->addWidget(pnlPayment);
    // The balance fields are made here only if the base has not made them; lblReceive is tested on
    // behalf of all four.
    if (!lblReceive) {
        lblReceive = label(bottom, "lblReceive", QStringLiteral("应收款"));
        edtReceive = edit(bottom, "edtReceive");
        lblPreReceive = label(bottom, "lblPreReceive", QStringLiteral("预收款"));
        edtPreReceive = edit(bottom, "edtPreReceive");
        auto* h = new QHBoxLayout;
        h->addWidget(lblReceive);
        h->addWidget(edtReceive);
        h->addWidget(lblPreReceive);
        h->addWidget(edtPreReceive);
        bl->addLayout(h);
    }
    lblLinkBillTotal = label(bottom, "lblLinkBillTotal", QStringLiteral("本单收款"));
    lblLinkBillTotal->hide();

    // Toolbar: the items this window adds to the base's.
    auto item = [this](QAction*& slot, const char* name, const QString& caption) {
        return AddToolbarItem(slot, name, caption);
    };
    item(tbSave, "tbSave", QStringLiteral("审核"));
    item(tbDraft, "tbDraft", QStringLiteral("草稿"));
    item(tbExit, "tbExit", QStringLiteral("退出"));
    tbSave->setProperty(kTagProperty, 1);
    tbDraft->setProperty(kTagProperty, 2);
    item(tbProgress, "tbProgress", QStringLiteral("收款过程"));
    item(tbAccount, "tbAccount", QStringLiteral("科目详情"));
    item(tbBillGain, "tbBillGain", QStringLiteral("本单利润"));
    item(tbMultiNumber, "tbMultiNumber", QStringLiteral("多编号"));
    item(tbWebPay, "tbWebPay", QStringLiteral("移动支付"));
    InstallOnlinePayMenu();
    item(tbTaxExport, "tbTaxExport", QStringLiteral("金穗"));
    item(tbGiveLargess, "tbGiveLargess", QStringLiteral("促销赠品"));
    item(tbChargePro, "tbChargePro", QStringLiteral("费用分摊"));
    item(tbToBuy, "tbToBuy", QStringLiteral("转进货"));
    item(tbCashBox, "tbCashBox", QStringLiteral("钱箱"));
    item(tbMemo, "tbMemo", QStringLiteral("备忘"));
    item(tbDefaultBill, "tbDefaultBill", QStringLiteral("默认单头"));
    item(tbCheckQty, "tbCheckQty", QStringLiteral("库存检查"));
    tbCheckQty->setShortcut(QKeySequence(QStringLiteral("Alt+Q")));
    addAction(tbCheckQty);
    // These depend on the bill. SetupBillType shows the ones tied to the type, resetHeader those
    // tied to the posted state.
    for (QAction* a : {tbProgress, tbAccount, tbBillGain, tbTaxExport, tbGiveLargess, tbChargePro, tbToBuy})
        a->setVisible(false);
    auto* charge = new QMenu(this);
    tbChargeRow = charge->addAction(QStringLiteral("按行分摊"));
    tbChargeRow->setObjectName(QStringLiteral("tbChargeRow"));
    tbChargeQty = charge->addAction(QStringLiteral("按量分摊"));
    tbChargeQty->setObjectName(QStringLiteral("tbChargeQty"));
    tbChargePro->setMenu(charge);
    connect(tbChargeRow, &QAction::triggered, this, [this] { tbChargeRowClick(1); });
    connect(tbChargeQty, &QAction::triggered, this, [this] { tbChargeRowClick(2); });
    connect(tbBillGain, &QAction::triggered, this, [this] { tbBillGainClick(); });
    connect(tbMultiNumber, &QAction::triggered, this, [this] { tbMultiNumberClick(); });
    tbCashBox->setShortcut(QKeySequence(QStringLiteral("Ctrl+F11")));
    connect(tbCashBox, &QAction::triggered, this, [this] { tbCashBoxClick(); });
    connect(tbToBuy, &QAction::triggered, this, [this] { tbToBuyClick(); });
    connect(tbProgress, &QAction::triggered, this, [this] { tbProgressClick(); });
    connect(tbAccount, &QAction::triggered, this, [this] { tbAccountClick(); });
    connect(tbMemo, &QAction::triggered, this, [this] { tbMemoClick(); });
    connect(tbDefaultBill, &QAction::triggered, this, [this] { tbDefaultBillClick(); });
    connect(tbCheckQty, &QAction::triggered, this, [this] { tbCheckQtyClick(); });
    buildProcessControls();
    buildPromotionControls();
    buildEntryControls();

    // A grid supplied by the base is used as it is, and only its handlers are set below.
    if (!MainGrid)
        MainGrid = new TStringExGrid(this);
    MainGrid->setObjectName(QStringLiteral("MainGrid"));
    MainGrid->installEventFilter(this);
    MainGrid->OnKeyDown = [this](QObject*, int& key, Qt::KeyboardModifiers shift) { MainGridKeyDown(key, shift); };
    MainGrid->OnDblClick = [this](QObject*) { MainGridDblClick(); };
    MainGrid->OnButtonClick = [this](QObject*) { MainGridDblClick(); };
    MainGrid->OnExit = [this](QObject*) { MainGridExit(); };
    // Column positions shift when columns are moved, so the position is translated to ColIndex,
    // the fixed number the sbcol constants use. A position outside the grid is passed on
    // unchanged.
    MainGrid->OnSelectCell = [this](QObject*, int col, int row, bool& canSelect) {
        const TGridCol* c = col >= 0 && col < MainGrid->ColCount() ? MainGrid->GridCol(col) : nullptr;
        MainGridSelectCell(c ? c->ColIndex : col, row, canSelect);
    };
    // Used to close the window shortly after opening: OpenBill starts it for mode T, and the first
    // tick ends in Timer1Timer.
    if (!Timer1) {
        Timer1 = new QTimer(this);
        Timer1->setInterval(100);
    }
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
}

void TfrmBillSellBuy::FormCreate()
{
    TfrmBaseBillForm::FormCreate();
    // Mode 0 makes the first memo field the delivery man, with a button in the edit; other modes
    // turn it into a plain remark.
    const int deliveryMode = GetSysParam(QStringLiteral("DeliveryManMode"), QStringLiteral("0")).toInt();
    if (deliveryMode != 0) {
        lbl_MemoOne->setText(QStringLiteral("备　　注"));
    } else {
        lbl_MemoOne->setText(QStringLiteral("送货员"));
        edt_MemoOne->Button().SetVisible(true);
    }
    cbxPricePursue->setChecked(SysOption(8));
    // Text that is not a number converts to 0, and 0 or a negative count falls back to 50 rows.
    const int capacity = GetSysParam(QStringLiteral("BillRowCount"), QStringLiteral("50")).toInt();
    RowCapacity = capacity > 0 ? capacity : 50;
    ensureRows();
    // One record per MoneyGrid row, header included, so a grid row number indexes the records
    // directly.
    MoneyRows.assign(size_t(MoneyGrid->RowCount()), BillRow());
}

void TfrmBillSellBuy::ensureRows()
{
    // Record 0 belongs to the header row, so 50 goods lines need 51 records. The store only grows
    // here; records already filled are kept.
    const size_t n = size_t(RowCapacity + 1);
    if (BillRows.size() < n)
        BillRows.resize(n);
    RowsAllocated = true;
}

// Gives the extra data of a row, making the record if needed; a negative row is treated as row 0.
// Growing the store may move the records, so a reference to a row taken earlier must not be used
// after a call with a row past the end.
TfrmBillSellBuy::RowExtra& TfrmBillSellBuy::extra(int row)
{
    if (row < 0)
        row = 0;
    if (size_t(row) >= BillRows.size())
        BillRows.resize(size_t(row) + 1);
    return BillRows[size_t(row)].Extra;
}

void TfrmBillSellBuy::closeEvent(QCloseEvent* event)
{
    // The leaving decision: an unposted bill with goods is posted, kept or dropped first.
    if (!m_closing && (!tbToBuy || !tbToBuy->isVisible()) && HasBillRows(RowGrid(), BillRows)) {
        // A false result keeps the window open. m_closing is still false then, so the next attempt
        // to close goes through the same step again. The step is passed over when m_closing is
        // already set, when 转进货 is visible, which resetHeader allows only for a posted bill of
        // type 122, or when there are no goods lines.
        if (!SaveBill(2)) {
            event->ignore();
            return;
        }
    }
    m_closing = true;
    Timer1->stop();
    // newBillDefaults and loadStoredBill read this setting, so the memo fields come back the way
    // this window left them.
    WriteClientIni(QStringLiteral("ShowBillMemoOne"), edt_MemoOne->isVisible() ? QStringLiteral("True")
                                                                               : QStringLiteral("False"),
                   QStringLiteral("ClientConfig"));
    TfrmBaseBillForm::closeEvent(event);
}

void TfrmBillSellBuy::Timer1Timer()
{
    // The timer repeats, so it is stopped before closing; if closeEvent refuses, no further tick
    // tries again.
    Timer1->stop();
    close();
}

// ---------------------------------------------------------------------------------------------
// Opening

void TfrmBillSellBuy::SetupBillGridMode(int billType)
{
    TfrmBaseBillForm::SetupBillGridMode(billType);
    SetupSellBuyColorSize(billType);
}

void TfrmBillSellBuy::setupGridColumns()
{
    // The columns are built once. When the window opens another bill they already exist, and
    // rebuilding would undo the column set-up made since.
    if (MainGrid->ColCount() > sbcol::Last)
        return;
    static const struct {
        int col;
        const char16_t* caption;
    } captions[] = {
        {1, u"商品编号"}, {2, u"商品名称"}, {3, u"仓库全名"}, {4, u"出库货位"}, {5, u"入库货位"},
        {6, u"条码"}, {7, u"规格"}, {8, u"型号"}, {9, u"品牌"}, {10, u"产地"}, {11, u"单位"},
        {12, u"生产日期"}, {13, u"批号"}, {14, u"到货日期"}, {15, u"颜色&尺码"}, {16, u"辅助数量"},
        {17, u"数量"}, {18, u"关系"}, {19, u"参考数量"}, {20, u"单价"}, {21, u"金额"}, {22, u"折扣"},
        {23, u"折后单价"}, {24, u"折后金额"}, {25, u"税率"}, {26, u"税额"}, {27, u"含税单价"},
        {28, u"含税金额"}, {29, u"到货数量"}, {30, u"票据金额"}, {31, u"开票数量"}, {32, u"开票单价"},
        {33, u"开票金额"}, {34, u"开票差额"}, {35, u"零售价"}, {36, u"零售金额"}, {37, u"成本单价　"},
        {38, u"成本金额　"}, {39, u"长"}, {40, u"宽"}, {41, u"高"}, {42, u"颜色"}, {43, u"自定义1"},
        {44, u"自定义2"}, {45, u"备注"}, {46, u"合格证"}, {47, u"状态"}, {48, u"库存数量"},
        {49, u"虚拟库存"}, {50, u"保质天数"}, {51, u"有效期至"}, {52, u"批准文号"}, {53, u"检验单号"},
        {54, u"抽样日期"}, {55, u"签发日期"}, {56, u"剩余次数"}, {57, u"基本数量"}, {58, u"辅助单位"},
        {59, u"序列号"}, {60, u"优惠卷码"}, {61, u"优惠卷金额"},
    };
    MainGrid->SetColCount(sbcol::Last + 1);
    MainGrid->SetRowCount(RowCapacity + 1);
    for (const auto& c : captions) {
        TGridCol* gc = MainGrid->GridCol(c.col);
        // ColIndex keeps the logical number with the column, so that GetColByColIndex finds it
        // after the columns have been moved.
        gc->ColIndex = c.col;
        gc->SetCaption(QString::fromUtf16(c.caption));
    }
    // Columns the trading bills do not show by default.
    for (int col : {14, 15, 16, 29, 39, 40, 41, 42, 51, 52, 53, 54, 55, 56, 58, 60, 61})
        MainGrid->HideCol(MainGrid->GetColByColIndex(col));
    NumberGridRows(MainGrid);
}

// Opens a bill in four stages: set-up for the type, grid columns and captions, loading through
// InitBill, and then the access the mode asks for. InitBill reports through KeepOpen whether the
// window is to stay; a stored bill that was not found leaves it false and the window closes itself
// at the end.
void TfrmBillSellBuy::OpenBill(int billType, int billId, QChar state, QChar mode)
{
    TfrmBaseBillForm::OpenBill(billType, billId, state, mode);
    if (!CheckRight(billType, 1, true))
        SaveAction = 3;
    SetupBillType(billType);
    InitBillGridColumns(billType);
    BuildColorSizeColumns();
    // The columns must exist before captions are changed by logical number, and LoadColCustom
    // follows both, so the saved layout is applied to a finished set of columns.
    setupGridColumns();
    // Column captions that differ by type.
    auto caption = [this](int col, const QString& text) {
        // A column that is not in the grid gives a negative position and keeps its caption out of
        // the way.
        const int pos = MainGrid->GetColByColIndex(col);
        if (pos >= 0)
            MainGrid->GridCol(pos)->SetCaption(text);
    };
    switch (billType) {
    case 113: case 116: case 225: case 227:
        caption(sbcol::Qty, QStringLiteral("退货数量"));
        caption(sbcol::Price, QStringLiteral("退货结算价"));
        break;
    case 137:
        caption(sbcol::Qty, QStringLiteral("调拨数量"));
        caption(sbcol::Price, QStringLiteral("收货单价"));
        break;
    case 138:
        caption(sbcol::Qty, QStringLiteral("调整数量"));
        caption(sbcol::Price, QStringLiteral("新成本单价"));
        break;
    case 163: case 166:
        caption(sbcol::Qty, QStringLiteral("结算数量"));
        caption(sbcol::Price, QStringLiteral("结算单价"));
        break;
    case 223:
        caption(sbcol::Qty, QStringLiteral("调拨数量"));
        caption(sbcol::Price, QStringLiteral("收货单价"));
        caption(sbcol::Retail, QStringLiteral("配送价"));
        break;
    default:
        break;
    }
    MainGrid->LoadColCustom(QString::number(GridMode));
    NumberGridRows(MainGrid);

    // Modes D and T load as E, while RequestedMode keeps what the caller asked for. The real
    // difference is applied after InitBill: D becomes read-only, and T is set again once editing
    // is enabled.
    const QChar loadMode = (mode == QLatin1Char('D') || mode == QLatin1Char('T')) ? QLatin1Char('E') : mode;
    OpenMode = loadMode;
    RequestedMode = mode;
    InitBill(billType, billId, state);
    if (mode == QLatin1Char('I') || mode == QLatin1Char('D')) {
        SetBillReadOnly(true);
    } else if (mode == QLatin1Char('T')) {
        EnableBillEdit();
        OpenMode = QLatin1Char('T');
        Timer1->start();
    } else if (mode == QLatin1Char('P')) {
        if (tbPrint)
            tbPrint->trigger();
        KeepOpen = false;
    } else if (mode == QLatin1Char('G')) {
        KeepOpen = false;
    } else {
        EnableBillEdit();
    }
    // A tick closes the window, so the timer may keep running for mode T alone.
    if (mode != QLatin1Char('T'))
        Timer1->stop();
    MainGrid->SetReadOnly(OpenMode == QLatin1Char('I'));
    FocusFirstHeaderEdit();
    SetupLabelPopups();
    if (!KeepOpen) {
        // Set before closing so that closeEvent does not go through SaveBill. The zero timer puts
        // the close off until control is back in the event loop; the window deletes itself on
        // closing, which must not happen while this method is running.
        m_closing = true;
        QTimer::singleShot(0, this, [this] { close(); });
    }
}

void TfrmBillSellBuy::FocusFirstHeaderEdit()
{
    // isHidden is used below instead of isVisible, since children of a window not yet shown all
    // count as not visible.
    if (pnlTopBottom && !pnlTopBottom->isEnabled())
        return;
    if (!Client_Edit->isHidden() && Client_Edit->isEnabled())
        Client_Edit->setFocus();
    else if (!begin_stock_edit->isHidden())
        begin_stock_edit->setFocus();
    else if (HandlerIsOperator())
        stock_edit->setFocus();
    else
        person_edit->setFocus();
}

void TfrmBillSellBuy::SetupBillType(int billType)
{
    // Action 3 marks a user without the right for this bill type.
    SaveAction = CheckRight(billType, 1, false) ? 0 : 3;
    IncomeAccountClass = billType == 121 ? TradeSystemAccounts().otherIncome : QString();
    Money_edit->clear();
    base_edit->clear();
    Freight_Edit->clear();
    Edit_GatheringDate->clear();

    const SellBuyTypeSetup* t = FindSellBuyType(billType);
    // A type missing from the table keeps its captions and visibility as they are, and the base
    // set-up is not run for it either.
    if (!t)
        return;
    setWindowTitle(txt(t->caption));
    HeaderLayout = t->headerLayout;
    // Layouts 2 and 5 hide Label_Supplier, so their partner wording goes on the label of the
    // second stock field, which they do show.
    if (t->partnerLabel) {
        if (HeaderLayout == 2 || HeaderLayout == 5)
            Label_Stock2->setText(txt(t->partnerLabel));
        else
            Label_Supplier->setText(txt(t->partnerLabel));
    }
    // A text the table leaves null does not overwrite the caption set before; this holds for the
    // tests that follow too.
    if (t->storeLabel)
        LabelClient->setText(txt(t->storeLabel));
    if (t->stockLabel)
        Label_Stock->setText(txt(t->stockLabel));
    if (t->branchLabel)
        Label_Branch->setText(txt(t->branchLabel));
    if (t->payAccount)
        Label_PayAccount->setText(txt(t->payAccount));
    if (t->payTotal)
        Label_PayTotal->setText(txt(t->payTotal));
    if (t->progress)
        tbProgress->setText(txt(t->progress));
    if (t->receive && lblReceive)
        lblReceive->setText(txt(t->receive));
    if (t->preReceive && lblPreReceive)
        lblPreReceive->setText(txt(t->preReceive));
    if (t->linkBill)
        lblLinkBillTotal->setText(txt(t->linkBill));
    if (t->dueDate)
        Label7->setText(txt(t->dueDate));

    // Controls each type shows.
    const bool discount = ShowsDiscountAmount(billType)
                          || ((billType == 152 || billType == 156) && !SysOption(88));
    // For types 152 and 156 option 88 works as a switch: while off it adds the discount fields
    // here, while on it shows jiepanel further down.
    lblPreferential->setVisible(discount);
    Preferential_Edit->setVisible(discount);
    edtPreferentialRate->setVisible(discount);
    QString carriageCaption;
    // Tag 0 means that the type has no carriage field; otherwise the call also supplies the
    // caption, which is why the field's label is set only for a non-zero tag.
    const int tag = CarriageTag(billType, &carriageCaption);
    lblCarriage->setVisible(tag != 0);
    edtCarriage->setVisible(tag != 0);
    edtCarriage->setProperty(kTagProperty, tag);
    if (tag != 0)
        lblCarriage->setText(carriageCaption);
    if (billType == 150)
        edtCarriage->setToolTip(QStringLiteral("费用合计只分摊时计算用不存储"));
    cbxCarriage->setVisible(ShowsCollectOnDelivery(billType) && Brand().BrandKind != 4);
    lblFreight->setVisible(ShowsCarrier(billType));
    Freight_Edit->setVisible(ShowsCarrier(billType));
    Label7->setVisible(ShowsDueDate(billType));
    Edit_GatheringDate->setVisible(ShowsDueDate(billType));
    auto in = [billType](std::initializer_list<int> set) {
        for (int v : set)
            if (v == billType)
                return true;
        return false;
    };
    if (tbMemberCard)
        tbMemberCard->setVisible(in({115, 116, 121, 226, 227}));
    tbTaxExport->setVisible(in({115, 121, 226}));
    tbBillGain->setVisible(in({115, 121, 151, 152, 166, 226}));
    tbGiveLargess->setVisible(in({115, 116, 121, 151, 152, 153, 166, 226, 227}));
    tbChargePro->setVisible(billType == 150);
    pnlCallService->setVisible(in({115, 226}) && SysOption(17));
    jiepanel->setVisible(in({152, 156}) && SysOption(88));
    pnlMoneyBottom->setVisible(billType == 121);
    tbCashBox->setVisible(!in({137, 138, 150, 223}));
    // source-bill import: the items of 调单据 each type offers
    {
        static const QHash<int, QList<int>> offered{
            {112, {101, 102, 103}}, {122, {101, 102, 103}}, {155, {101, 102, 103}}, {113, {101, 102, 103, 201}},
            {115, {104, 105}}, {121, {104, 105}}, {151, {104, 105}}, {116, {104, 105, 202}}, {150, {201, 202}},
            {152, {301}}, {153, {301}}, {156, {302}}, {157, {302}}, {163, {303}}, {166, {304}}, {223, {106, 107}},
            {224, {101, 102, 103, 106, 107, 204}}, {225, {203}}, {226, {104, 105, 106, 107}}, {227, {104, 105, 204}}};
        // A type without an entry gets an empty list and so offers no source bills.
        ShowSourceBillItems(offered.value(billType));
    }
    lblDefDiscount->setVisible(billType != 150);
    edt_DefDiscount->setVisible(billType != 150);
    lblDefTaxRate->setVisible(billType != 150);
    edt_DefTaxRate->setVisible(billType != 150);
    if (billType == 121) {
        const QStringList caps{QString(), QStringLiteral("收入编号"), QStringLiteral("收入名称"),
                               QStringLiteral("收入金额"), QStringLiteral("备注")};
        // Starts at column 1, since column 0 holds the line number; the empty first caption keeps
        // the list index equal to the column.
        for (int c = 1; c < 5; ++c)
            MoneyGrid->GridCol(c)->SetCaption(caps[c]);
    }
    pnlInvoicePlus->setVisible((HeaderLayout == 0 || HeaderLayout == 1) && SysOption(144));

    // Must follow the captions and the visibility set above: it reads the text of Label_PayAccount
    // to choose the right to check, and it hides cbxCarriage again when the payment fields are not
    // shown.
    layoutHeaderForType();
    TfrmBaseBillForm::SetupBillType(billType);
}

void TfrmBillSellBuy::layoutHeaderForType()
{
    const int l = HeaderLayout;
    // The layout number selects the header groups. 0 and 6 show partner, stock and payment; 1
    // shows partner and payment without stock; 2 shows two stock fields; 3 shows one stock field;
    // 4 shows partner and stock; 5 shows partner and two stock fields, with LabelClient in place
    // of Label_Supplier.
    const bool partner = l == 0 || l == 1 || l == 4 || l == 5 || l == 6;
    const bool second = l == 2 || l == 5;
    const bool stock = l != 1;
    bool payment = l == 0 || l == 1 || l == 6;
    Label_Supplier->setVisible(partner && l != 5);
    LabelClient->setVisible(l == 5);
    Client_Edit->setVisible(partner);
    Label_Stock2->setVisible(second);
    begin_stock_edit->setVisible(second);
    Label_Stock->setVisible(stock);
    stock_edit->setVisible(stock);
    // Without the enter right of the receipt or payment bill the payment does not show.
    if (Label_PayAccount->text() == QStringLiteral("收款账户") && !CheckRight(171, 2, false))
        payment = false;
    // Both tests compare the caption itself, so a changed wording in the type table or here would
    // silently skip the check. Right 171 goes with receiving, 172 with paying.
    if (Label_PayAccount->text() == QStringLiteral("付款账户") && !CheckRight(172, 2, false))
        payment = false;
    for (QWidget* w : {static_cast<QWidget*>(Label_PayAccount), static_cast<QWidget*>(Account_edit),
                       static_cast<QWidget*>(sbMultiPay), static_cast<QWidget*>(Label_PayTotal),
                       static_cast<QWidget*>(Money_edit)})
        w->setVisible(payment);
    // Collecting on delivery belongs to the payment group, so it goes with it even if
    // SetupBillType had shown it.
    if (!payment)
        cbxCarriage->setVisible(false);
    tbMultiNumber->setVisible(partner);
    tbWebPay->setVisible(payment);
    const bool payee = SysOption(187) && partner;
    LabelPayeeName->setVisible(payee);
    Payee_edit->setVisible(payee);
    if (lblCaption)
        lblCaption->setText(windowTitle());
}

// Locks or unlocks the whole window. The result can differ from the request in two ways: an audit
// lock without option 62 forces read-only and blocks drafts, and type 122 is then set back to
// editable whatever was decided before.
void TfrmBillSellBuy::SetBillReadOnly(bool readOnly)
{
    if (AuditLock > 0 && !SysOption(62)) {
        tbDraft->setEnabled(false);
        readOnly = true;
    }
    TfrmBaseBillForm::SetBillReadOnly(readOnly);
    // An estimated-price receipt stays editable: its prices are settled later.
    if (BillType == 122)
        readOnly = false;
    OpenMode = readOnly ? QLatin1Char('I') : QLatin1Char('E');
    // The base form's display edits stay read-only.
    const QList<TExEdit*> display{edtOperatorName, edtSaveTimes, edtReceive, edtPreReceive, edtBillDateTime};
    // The search covers nested panels, so edits made by the base form are reached too. The display
    // edits have to be left out by name, or unlocking a bill would make them editable.
    for (TExEdit* e : findChildren<TExEdit*>()) {
        if (display.contains(e))
            continue;
        e->setReadOnly(readOnly);
        e->Button().SetEnabled(!readOnly);
    }
    for (QComboBox* c : findChildren<QComboBox*>())
        c->setEnabled(!readOnly);
    for (QDateEdit* c : findChildren<QDateEdit*>())
        c->setEnabled(!readOnly);
    tbInputBill->setEnabled(!readOnly); // source-bill import
    MainGrid->SetReadOnly(readOnly);
    // Comes last because the loops above have just unlocked the date and number edits along with
    // the rest.
    LockDateAndNumberWithoutRight(readOnly);
}

// ---------------------------------------------------------------------------------------------
// Loading

void TfrmBillSellBuy::resetHeader()
{
    // Returns the window to an empty bill before either a new or a stored one is filled in. Values
    // that loadStoredBill sets only under a condition depend on this: VIPCardID, for example, is
    // written only for a positive card number and would otherwise keep the previous bill's card.
    PostedAccountTexts.clear();
    ClientPriceMode = 0;
    IncomeTotal = 0;
    IsMobileBill = 0;
    MethodPay = 0;
    NetPayNumber.clear();
    WXCouponNumber.clear();
    WXCouponTotal = 0;
    VIPCardID.clear();
    VIPDiscFlag = VIPSaveFlag = false;
    MultiPay = false;
    MultiPayGrid->ClearAllRows();
    // State D is a posted bill: it can no longer be saved or kept as a draft, but its accounts can
    // be viewed, and its settlement too for the types listed below.
    const bool posted = BillState == QLatin1Char('D');
    static const QList<int> progressTypes{112, 113, 115, 116, 121, 122, 150, 224, 225, 226, 227};
    tbProgress->setVisible(posted && progressTypes.contains(BillType));
    tbAccount->setVisible(posted);
    tbDraft->setEnabled(!posted);
    tbSave->setEnabled(!posted);
    // closeEvent also reads this visibility and lets such a bill close without the saving step.
    tbToBuy->setVisible(posted && BillType == 122);
    if (lblAuditingPic)
        lblAuditingPic->setVisible(posted);
    ClearAllBillRows();
    for (int r = 1; r < MoneyGrid->RowCount(); ++r)
        MoneyGrid->ClearRow(r);
    for (BillRow& m : MoneyRows)
        m.clear();
    AccountID.clear();
    ClientID.clear();
    PayeeID.clear();
    PersonID.clear();
    StockID.clear();
    StockID2.clear();
    projectid.clear();
    FreightID.clear();
    ifcheck.clear();
    // Starts with the shop of the login; a stored bill replaces it only if it names a shop.
    ShopID = GetShopID();
    for (TExEdit* e : {Client_Edit, Payee_edit, begin_stock_edit, person_edit, stock_edit, base_edit, comment_edit,
                       edt_MemoOne, edt_MemoTwo, Freight_Edit, Account_edit, project_edit, Money_edit})
        e->clear();
    if (edtReceive)
        edtReceive->setText(QStringLiteral("0"));
    if (edtPreReceive)
        edtPreReceive->setText(QStringLiteral("0"));
    cbxInvoiceType->setCurrentIndex(0);
    edtInvoiceNo->clear();
    edtInvoiceSumTo->setText(QStringLiteral("0"));
    dtpInvoiceDate->setDate(GetBusinessDate());
    cbxCarriage->setChecked(false);
    edtServeRate->setText(GetSysParam(QStringLiteral("ServeRate"), QStringLiteral("20")));
    const QDate today = GetBusinessDate();
    const double years = ParseFloat(GetSysParam(QStringLiteral("ServeTerm"), QStringLiteral("0")));
    // ServeTerm counts years and may be a fraction. In a year that is not a leap year 1 adds 364
    // days, so 2025-03-10 becomes 2026-03-09, and 0.5 adds 182; the cast cuts off a part of a day.
    dtpServeTerm->setDate(today.addDays(qint64(years * (QDate::isLeapYear(today.year()) ? 365 : 364))));
    edtServeCount->setText(QStringLiteral("0"));
    edtServeDone->setText(QStringLiteral("0"));
    // The discount is a factor, so 1 means the full price.
    edt_DefDiscount->setText(QStringLiteral("1"));
    auto in = [this](std::initializer_list<int> set) {
        for (int v : set)
            if (v == BillType)
                return true;
        return false;
    };
    // Sales types take the sales default, purchase types the purchase default, and the others
    // start at 0.
    if (in({115, 116, 120, 121, 226, 227}))
        edt_DefTaxRate->setText(GetSysParam(QStringLiteral("SaleDefaultTaxRate"), QStringLiteral("0")));
    else if (in({112, 113, 119, 122, 224, 225}))
        edt_DefTaxRate->setText(GetSysParam(QStringLiteral("BuyDefaultTaxRate"), QStringLiteral("0")));
    else
        edt_DefTaxRate->setText(QStringLiteral("0"));
    edtCarriage->setText(QStringLiteral("0"));
    edtPreferentialRate->setText(QStringLiteral("0"));
    Preferential_Edit->setText(QStringLiteral("0"));
    jieSumTo->clear();
    jiecostSumTo->clear();
    jietax->clear();
    // A bill paid from several accounts disables the account and amount edits; the next bill in
    // the same window needs them back.
    Client_Edit->setEnabled(true);
    Payee_edit->setEnabled(true);
    Account_edit->setEnabled(true);
    Money_edit->setEnabled(true);
    SetRedDisplay(false);
    // The remembered texts belong to the previous bill; edtBillDateExit could otherwise put one of
    // them back into the new one.
    m_enterText.clear();
}

void TfrmBillSellBuy::InitBill(int billType, int billId, QChar state)
{
    // Fills the window with a new bill for id 0 or with the stored bill otherwise. If the stored
    // bill is missing, the method stops halfway with KeepOpen false and AfterInitBill is not run.
    TfrmBaseBillForm::InitBill(billType, billId, state);
    BillState = state;
    BillType = billType;
    BillID = billId;
    OpenedBillID = billId;
    ensureRows();
    // resetHeader does not touch the date, and newBillDefaults copies it into the due date, so it
    // has to be set before both.
    if (edtBillDate->text().isEmpty() || billId == 0)
        edtBillDate->setText(GetBusinessDateText());
    resetHeader();
    // Assume failure first: loadStoredBill sets this to true only at its very end.
    KeepOpen = false;
    if (billId != 0) {
        loadStoredBill(billId);
        if (!KeepOpen)
            return;
    } else {
        newBillDefaults();
    }
    AuditLock = LoadBillAuditState();
    // Cleared after the filling, so that values put in by the loading code do not count as a
    // user's change.
    BillChanged = false;
    TakeGridCell();
    FocusAfterError = edtBillDate;
    KeepOpen = true;
    AfterInitBill(billType);
}

void TfrmBillSellBuy::newBillDefaults()
{
    // closeEvent writes this setting; without it the memo fields stay hidden.
    const bool showMemo = ReadClientIni(QStringLiteral("ShowBillMemoOne"), QStringLiteral("False"),
                                        QStringLiteral("ClientConfig")) == QLatin1String("True");
    lbl_MemoOne->setVisible(showMemo);
    edt_MemoOne->setVisible(showMemo);
    lbl_MemoTwo->setVisible(showMemo);
    edt_MemoTwo->setVisible(showMemo);
    MultiPay = false;
    Account_edit->setEnabled(true);
    Money_edit->setEnabled(true);
    // A caller may preset the partner of a new bill; the name is looked up because only the id is
    // given.
    if (!PresetClientID.isEmpty()) {
        ClientID = PresetClientID;
        Client_Edit->setText(ycb::GetLongNameByID(QStringLiteral("AAAAABY"), ClientID));
    }
    // The due date starts as the bill date. Picking a partner on a sales bill later replaces it
    // with one based on the partner's time limit.
    if (!Edit_GatheringDate->isHidden())
        Edit_GatheringDate->setText(edtBillDate->text());
    // A handler without a department keeps the one shown.
    SetOperatorAsHandler(person_edit, project_edit, false);
}

// Fills the window from a stored bill: first the header record, then the goods and money lines,
// then the payment accounts. It expects resetHeader to have run, since empty stored values often
// leave the default in place. KeepOpen becomes true only when the end is reached.
void TfrmBillSellBuy::loadStoredBill(int billId)
{
    if (HandlerIsOperator())
        person_edit->setEnabled(false);
    TClientDataSet master;
    SrvLoadBillMaster(billId, master);
    if (!StoredMasterFound(master)) {
        KeepOpen = false;
        return;
    }
    auto s = [&](const char* name) { return FieldText(master, name); };
    auto i = [&](const char* name) { return FieldInt(master, name); };
    edtBillNumber->setText(s("NUMBER"));
    comment_edit->setText(s("Memo"));
    edtBillDate->setText(s("DATE").left(10));
    if (!Edit_GatheringDate->isHidden()) {
        QString g = s("GATHERINGDATE").left(10);
        // An empty date can arrive as blanks between two dashes. With the blanks removed only "--"
        // is left, and the field is cleared instead of showing dashes.
        if (QString(g).remove(QLatin1Char(' ')) == QLatin1String("--"))
            g.clear();
        Edit_GatheringDate->setText(g);
    }
    // An empty stored value keeps the default that resetHeader put in; the same holds for the tax
    // rate below.
    if (!edt_DefDiscount->isHidden() && !s("DefDiscount").isEmpty())
        edt_DefDiscount->setText(s("DefDiscount"));
    if (!edt_DefTaxRate->isHidden() && !s("DefTaxRate").isEmpty())
        edt_DefTaxRate->setText(s("DefTaxRate"));
    base_edit->setText(s("Summary"));
    ClientID = s("ClientID");
    PayeeID = s("PayeeID");
    PersonID = s("PersonID");
    StockID = s("StockID");
    StockID2 = s("StockID2");
    FreightID = s("FreightID");
    ifcheck = s("ifcheck");
    projectid = s("projectid");
    if (!s("ShopID").isEmpty())
        ShopID = s("ShopID");
    ClientPriceMode = i("ClientPriceMode");
    IsMobileBill = i("IsMobileBill");
    MethodPay = i("MethodPay");
    NetPayNumber = s("NetPayNumber");
    Client_Edit->setText(s("ClientName"));
    Payee_edit->setText(s("PayeeName"));
    Freight_Edit->setText(s("FreightName"));
    person_edit->setText(s("ETYPE"));
    stock_edit->setText(s("KTYPE"));
    begin_stock_edit->setText(s("KTYPE2"));
    cbxCarriage->setChecked(i("IsConveyBill") == 1);
    edt_MemoOne->setText(s("MemoOne"));
    edt_MemoTwo->setText(s("MemoTwo"));
    // A stored first memo is shown even if the user normally hides these fields, so existing text
    // does not go unseen.
    const bool showMemo = !s("MemoOne").trimmed().isEmpty()
                          || ReadClientIni(QStringLiteral("ShowBillMemoOne"), QStringLiteral("False"),
                                           QStringLiteral("ClientConfig")) == QLatin1String("True");
    for (QWidget* w : {static_cast<QWidget*>(lbl_MemoOne), static_cast<QWidget*>(edt_MemoOne),
                       static_cast<QWidget*>(lbl_MemoTwo), static_cast<QWidget*>(edt_MemoTwo)})
        w->setVisible(showMemo);
    ReadStoredEditFlags(master);
    ShowSavingOperator(s("AuditingMan"));
    WXCouponNumber = s("WXCouponNumber");
    if (!WXCouponNumber.isEmpty())
        WXCouponTotal = ParseFloat(s("WXCouponTotal"));
    if (SysOption(144)) {
        // findText gives -1 for a type that is no longer in the list; the blank item 0 is chosen
        // then.
        const int item = cbxInvoiceType->findText(s("InvoiceType"));
        cbxInvoiceType->setCurrentIndex(item >= 0 ? item : 0);
        edtInvoiceNo->setText(s("InvoiceNo"));
        edtInvoiceSumTo->setText(s("InvoiceSumTo"));
        const QDate d = QDate::fromString(s("InvoiceDate").left(10), QStringLiteral("yyyy-MM-dd"));
        dtpInvoiceDate->setDate(d.isValid() ? d : QDate::currentDate());
    }
    if ((BillType == 115 || BillType == 121 || BillType == 226) && SysOption(17)) {
        edtServeRate->setText(s("ServeRate"));
        const QDate term = QDate::fromString(s("ServeTerm").left(10), QStringLiteral("yyyy-MM-dd"));
        dtpServeTerm->setDate(term.isValid() ? term : GetBusinessDate());
        edtServeCount->setText(s("ServeCount"));
        edtServeDone->setText(s("ServeDone"));
    }
    if (BillType == 115 || BillType == 116 || BillType == 121 || BillType == 226 || BillType == 227) {
        // A card id of 0 or less means that no card was used, and the card fields keep their
        // cleared state.
        const int card = i("VIPCardID");
        if (card > 0) {
            VIPCardID = QString::number(card);
            VIPDisCount = i("VIPDisCount");
            VIPDiscFlag = i("VIPDiscFlag") != 0;
            VIPSaveFlag = i("VIPSaveFlag") != 0;
            if (pnlCardInfo)
                pnlCardInfo->show();
            if (edtCardNO)
                edtCardNO->setText(s("VIPCardNO"));
            edtCardOdd->setText(s("VIPCardOdd"));
        }
    }
    // The department's name is looked up separately from its id, unlike the partner, stock and
    // handler names above.
    if (!projectid.trimmed().isEmpty())
        project_edit->setText(ycb::GetLongNameByID(QStringLiteral("AAAAABS"), projectid));
    if (s("Abolish") == QLatin1String("T") || s("Abolish") == QLatin1String("1"))
        SetRedDisplay(true);
    // Remembered for the money lines below, where a cancelled bill keeps the stored sign of its
    // discount.
    const bool abolished = RedDisplay;
    LoadBillExtras(billId);

    TClientDataSet lines;
    SrvLoadBillLines(ycb::GetBillTableTag(QString(BillState), BillType), billId, lines);
    // Reads the lines in the order of their detail ids, so each takes the same grid position at
    // every load.
    lines.SetIndexFieldNames(QStringLiteral("BillDetailID"));
    double taxSum = 0;
    int row = 1, moneyRow = 1;
    const SystemAccounts& acc = TradeSystemAccounts();
    const bool posted = BillState == QLatin1Char('D');
    // Posting keeps the goods lines in the family's table and the money lines (discount,
    // carriage, income) in the account journal with the journal's signs: a posted bill reads both.
    TClientDataSet journal;
    // For a draft the journal set is never opened, and the loop below passes over it as inactive.
    if (posted)
        SrvLoadBillLines(QStringLiteral("<BILL_ACC>"), billId, journal);
    TClientDataSet* set = &lines;
    // These readers go through the set pointer, so one loop body serves both sets; the pointer has
    // to be moved at the start of each pass.
    auto ls = [&](const char* name) { return FieldText(*set, name); };
    auto lf = [&](const char* name) { return FieldFloat(*set, name); };
    auto li = [&](const char* name) { return FieldInt(*set, name); };
    for (TClientDataSet* s : {&lines, &journal}) {
        set = s;
        if (!s->Active())
            continue;
        for (s->First(); !s->Eof(); s->Next()) {
            const int orientation = li("Orientation");
            // Goods have already come from the lines set, so journal entries that are goods or
            // name a ware are left out; otherwise they would be treated twice.
            if (s == &journal && (orientation == lkGoods || !ls("WareId").isEmpty()))
                continue;
            // Collects name and amount of each account entry of a posted bill, in the form
            // "name：amount".
            if (posted && ls("WareId").isEmpty() && !ls("AccountID").isEmpty())
                PostedAccountTexts << QStringLiteral("%1：%2").arg(ls("ALongName"), RoundByKindText(dkAmount, lf("SumTo")));
            // The limit keeps row inside BillRows, which ensureRows gave RowCapacity + 1 records,
            // so the direct index below holds. It also means that extra(row) does not grow the
            // store while br refers to it.
            if (orientation == lkGoods && row < RowCapacity + 1) {
                if (row >= MainGrid->RowCount())
                    MainGrid->SetRowCount(row + 1);
                BillRow& br = BillRows[size_t(row)];
                // Fills the record first, because the cost price and serial text shown further
                // down are read from br and not from the data set.
                ReadStoredLineRecord(br, lines);
                MainGrid->SetCells(0, row, QString::number(row));
                SetCell(sbcol::Code, row, ls("PCodeName"));
                SetCell(sbcol::Name, row, ls("PLongName"));
                SetCell(sbcol::Stock, row, ls("KLongName"));
                br.StockID = ls("StockID");
                SetCell(sbcol::PosOut, row, ls("PositName"));
                br.PositionID = ls("PositionID");
                SetCell(sbcol::PosIn, row, ls("PositName2"));
                // Stored quantities and amounts may carry a sign for the direction of the goods;
                // the grid shows them without it, while prices keep theirs.
                SetCell(sbcol::Qty, row, RoundByKindText(dkQuantity, std::abs(lf("Quantity"))));
                SetCell(sbcol::Relation, row, RoundByKindText(dkConversionRate, std::abs(lf("ReferUnitRate"))));
                SetCell(sbcol::ReferQty, row, RoundByKindText(dkQuantity, std::abs(lf("ReferQuantity"))));
                SetCell(sbcol::Price, row, RoundByKindText(dkPrice, lf("PRICE")));
                SetCell(sbcol::Amount, row, FloatToStr(std::abs(lf("SumTo"))));
                const double disc = lf("DISCOUNT");
                // A stored discount of 0 means none was set and is shown as 1, so the line does
                // not look free; 0.9 stays 0.9.
                SetCell(sbcol::Discount, row, RoundByKindText(dkDiscount, disc < 0.00001 ? 1.0 : disc));
                SetCell(sbcol::DiscPrice, row, RoundByKindText(dkPrice, lf("DISCOUNTPRICE")));
                SetCell(sbcol::DiscAmount, row, FloatToStr(std::abs(lf("DiscountSumTo"))));
                // The rate is stored as a fraction and shown as a percentage: 0.13 becomes 13.
                SetCell(sbcol::TaxRate, row, RoundByKindText(dkTaxRate, lf("TAX") * 100));
                SetCell(sbcol::Tax, row, RoundByKindText(dkAmount, std::abs(lf("TaxAtion"))));
                SetCell(sbcol::TaxPrice, row, RoundByKindText(dkPrice, lf("TAXPRICE")));
                SetCell(sbcol::TaxAmount, row, FloatToStr(std::abs(lf("TaxSumTo"))));
                SetCell(sbcol::Memo, row, ls("Memo"));
                SetCell(sbcol::ProduceDate, row, ls("ProduceDate"));
                SetCell(sbcol::Block, row, ls("BlockNumber"));
                SetCell(sbcol::Barcode, row, ls("PBARCODE"));
                SetCell(sbcol::Standard, row, ls("STANDARD"));
                SetCell(sbcol::Type, row, ls("WareType"));
                SetCell(sbcol::Brand, row, ls("BrandName"));
                SetCell(sbcol::Unit, row, ls("uLongName"));
                SetCell(sbcol::Area, row, ls("ProducingArea"));
                SetCell(sbcol::Retail, row, RoundByKindText(dkPrice, lf("RetailPrice")));
                // Without right 529 the cost price shows as dots; the record still holds the
                // number.
                SetCell(sbcol::CostPrice, row,
                        CheckRight(529, 1, false) ? RoundByKindText(dkPrice, br.CostPrice) : QStringLiteral("..."));
                // A price of practically zero marks the line as a gift, both in the state column
                // and in the record.
                const bool gift = std::abs(lf("PRICE")) < 0.00001;
                SetCell(sbcol::State, row, gift ? QStringLiteral("赠品") : QString());
                br.GiftFlag = gift ? 1 : 0;
                br.EligibleProve = li("EligibleProve");
                SetCell(sbcol::Serial, row, ycb::entry::FormatSerialNoText(br.SerialText));
                extra(row).IsCardFreeWare = li("IsCardFreeWare");
                LoadRowMemoFields(MainGrid, BillRows, row, lines);
                // The base for the discount rate and, after the loop, for TotalWithTax. Type 138
                // uses SumTo, the other types the amount with tax.
                taxSum += std::abs(BillType == 138 ? lf("SumTo") : lf("TaxSumTo"));
                // Has to follow the SetCell calls, because it takes the row's values from the
                // cells just written.
                readCellsIntoRow(row);
                ++row;
            } else if (orientation == lkPreferential && ls("AccountID") == acc.preferential) {
                double v = lf("SumTo");
                // The journal holds the discount of these types with the opposite sign, so a
                // posted -15 is shown as 15. Drafts and cancelled bills are shown as stored.
                if (posted && !abolished && (BillType == 112 || BillType == 116 || BillType == 122 || BillType == 150
                                             || BillType == 156 || BillType == 163 || BillType == 224 || BillType == 227))
                    v = -v;
                Preferential_Edit->setText(RoundByKindText(dkAmount, v));
                // Uses the goods total gathered so far, so the goods lines have to come before
                // this one. A discount of 20 on 400 gives the rate 0.05; a total of 0 gives 0
                // instead of a division by zero.
                edtPreferentialRate->setText(taxSum == 0 ? QStringLiteral("0") : RoundByKindText(dkTaxRate, v / taxSum));
            } else if (orientation == lkCarriage
                       && (ls("AccountID") == acc.conveyCharge || ls("AccountID") == acc.shouldReceive)) {
                // The direction sign of the journal is dropped for a posted bill; a draft shows
                // exactly what was entered.
                edtCarriage->setText(RoundByKindText(dkAmount, posted ? std::abs(lf("SumTo")) : lf("SumTo")));
            } else if (orientation == lkSettlement) {
                jietax->setText(RoundByKindText(dkTaxRate, lf("TAX") * 100));
                jiecostSumTo->setText(ls("COSTSumTo"));
                jieSumTo->setText(ls("TaxSumTo"));
            } else if (orientation == lkIncome && moneyRow < MoneyGrid->RowCount()) {
                const double v = lf("SumTo");
                MoneyGrid->SetCells(0, moneyRow, QString::number(moneyRow));
                MoneyGrid->SetCells(1, moneyRow, ls("ACodeName"));
                MoneyGrid->SetCells(2, moneyRow, ls("ALongName"));
                MoneyGrid->SetCells(3, moneyRow, RoundByKindText(dkAmount, posted ? std::abs(v) : v));
                MoneyGrid->SetCells(4, moneyRow, ls("Memo"));
                // The account id has no column of its own in MoneyGrid; it is kept in the record
                // with the same row number.
                MoneyRows[size_t(moneyRow)].AccountID = ls("AccountID");
                IncomeTotal += v;
                ++moneyRow;
            }
        }
    }
    lines.Close();
    journal.Close();
    LoadRowExtras(MainGrid, BillRows, billId, lkGoods);
    LoadColorSizeRows(billId);

    // Payment accounts.
    TClientDataSet pay;
    // Looks for payment lines under the cash, bank and two advance classes, in one table for
    // posted bills and another for the rest. The first arg call fills %1 to %5 in order, and the
    // second fills the remaining %6 with the bill id. Abs removes the direction of the payment.
    const QString sql = QStringLiteral("Select AccountID, LongName, Abs(da.SumTo) As SumTo From %1 da, AAAAAMF() a "
                                       "Where da.AccountID = a.SelfID And Left(Da.AccountID, 10) In ('%2', '%3', '%4', "
                                       "'%5') And da.SumTo <> 0.00 And BillID = %6 And da.Orientation = 1010")
                            .arg(posted ? QStringLiteral("AAAAAAN") : QStringLiteral("AAAAAAR"), acc.cashMoney,
                                 acc.cashBank, acc.preparePayout.left(10), acc.prepareReceive.left(10))
                            .arg(billId);
    if (PrepareTradeSQL(pay, sql) >= 0 && pay.Active()) {
        // The number of lines decides the form: one fills the account and amount edits, several
        // fill the split grid, and none leaves the payment as resetHeader cleared it.
        const int n = pay.RecordCount();
        if (n == 1) {
            pay.First();
            AccountID = pay.FieldByName(QStringLiteral("AccountID")).AsString();
            Account_edit->setText(pay.FieldByName(QStringLiteral("LongName")).AsString());
            Money_edit->setText(RoundByKindText(dkAmount, pay.FieldByName(QStringLiteral("SumTo")).AsFloat()));
        } else if (n > 1) {
            double sum = 0;
            MultiPayGrid->ClearAllRows();
            // One row for each account plus the header; n lines fill rows 1 to n.
            MultiPayGrid->SetRowCount(n + 1);
            int r = 1;
            for (pay.First(); !pay.Eof(); pay.Next(), ++r) {
                // Trimmed because the split dialog compares this column with its own trimmed ids;
                // trailing blanks would make the amount fail to match.
                const QString id = pay.FieldByName(QStringLiteral("AccountID")).AsString().trimmed();
                const double v = pay.FieldByName(QStringLiteral("SumTo")).AsFloat();
                MultiPayGrid->SetCells(1, r, id);
                MultiPayGrid->LinkGrid()->SetCells(1, r, id);
                MultiPayGrid->SetCells(2, r, RoundByKindText(dkAmount, v));
                MultiPayGrid->SetCells(3, r, pay.FieldByName(QStringLiteral("LongName")).AsString());
                sum += v;
            }
            CashPayRow = FindCashPayRow();
            AdvanceReceiptRow = FindAdvanceReceiptRow();
            // A marker takes the place of an account id, while the actual accounts are in
            // MultiPayGrid. It must not be empty, since code that finds no account id sets the
            // payment to 0.
            AccountID = QStringLiteral("00001Multi");
            Account_edit->setText(QStringLiteral("现金银行多账户"));
            Money_edit->setText(RoundByKindText(dkAmount, sum));
            MultiPay = true;
            // The amount is now the sum of the split, so typing over it or over the account is
            // blocked; otherwise the edits and the split could disagree.
            Account_edit->setEnabled(false);
            Money_edit->setEnabled(false);
        }
    }
    // The discount handlers convert between rate and amount with this total.
    TotalWithTax = taxSum;
    // CollectRows is called while the price cells still hold their text; only then are the price
    // and amount columns blanked for a user who may not see them.
    if (CostHidden) {
        CollectRows(true);
        for (int col : {sbcol::Price, sbcol::TaxPrice, sbcol::DiscPrice, sbcol::Amount, sbcol::DiscAmount, sbcol::Tax,
                        sbcol::TaxAmount, sbcol::TicketPrice, sbcol::TicketSum, sbcol::TicketDiff})
            for (int r = 1; r < MainGrid->RowCount(); ++r)
                SetCell(col, r, QString());
        TotalWithTax = 0;
    }
    KeepOpen = true;
}

void TfrmBillSellBuy::SetRedDisplay(bool red)
{
    RedDisplay = red;
    // An empty style sheet removes the red again, so the same call also restores the normal look.
    const QString style = red ? QStringLiteral("color: red;") : QString();
    for (TExEdit* e : findChildren<TExEdit*>())
        e->setStyleSheet(style);
    QPalette p = MainGrid->palette();
    p.setColor(QPalette::Text, red ? Qt::red : Qt::black);
    MainGrid->setPalette(p);
}

// ---------------------------------------------------------------------------------------------
// Header entry

bool TfrmBillSellBuy::isReferenceEdit(QWidget* w) const
{
    // Edits whose text must come from a pick, so that an id stands behind it. The summary edit is
    // not among them although it has a picker: its text may be typed freely.
    return w == Client_Edit || w == begin_stock_edit || w == stock_edit || w == person_edit || w == Account_edit
           || w == subject_edit || w == project_edit || w == Freight_Edit || w == Payee_edit;
}

QChar TfrmBillSellBuy::pickerKind(QWidget* w) const
{
    if (w == Client_Edit || w == Payee_edit)
        return QLatin1Char('B');
    if (w == begin_stock_edit || w == stock_edit)
        return QLatin1Char('K');
    if (w == person_edit || w == Edit_GatheringDate)
        return QLatin1Char('E');
    if (w == Account_edit || w == subject_edit)
        return QLatin1Char('A');
    if (w == project_edit)
        return QLatin1Char('D');
    if (w == Freight_Edit)
        return QLatin1Char('F');
    if (w == base_edit)
        return QLatin1Char('U');
    // A null kind means that the edit has no picker; the double-click handler stops on it.
    return QChar();
}

void TfrmBillSellBuy::GetNextHeaderEdit(QWidget* control, QWidget*& previous, int& kind, QWidget*& next)
{
    // The base answers first and the chain below replaces that for the controls it knows. Previous
    // and next of other controls stay as the base gave them, while the kind is set here for each
    // control.
    TfrmBaseBillForm::GetNextHeaderEdit(control, previous, kind, next);
    // Two tests are used: shown looks at visibility alone, focusable also needs the edit to be
    // enabled, so that focus does not go to an edit that cannot take it.
    auto shown = [](QWidget* w) { return w && !w->isHidden(); };
    auto focusable = [](QWidget* w) { return w && !w->isHidden() && w->isEnabled(); };
    const bool opt41 = HandlerIsOperator();
    const int l = HeaderLayout;
    // The stop after the partner: the second stock if shown, else the handler. When the operator
    // is the handler that edit is skipped in favour of the stock, or of the summary if there is no
    // stock field.
    QWidget* afterPartner = shown(begin_stock_edit) ? static_cast<QWidget*>(begin_stock_edit)
                            : opt41 ? (shown(stock_edit) ? static_cast<QWidget*>(stock_edit) : base_edit)
                                    : static_cast<QWidget*>(person_edit);
    const bool deptFirst = shown(project_edit) && SysOption(89);
    kind = pickerKind(control).unicode();
    if (control == edtBillDate) {
        // The first field names itself as the previous one, so the Up key stays put; Account_edit
        // does the same at the start of the payment fields.
        previous = edtBillDate;
        next = edtBillNumber;
    } else if (control == edtBillNumber) {
        previous = edtBillDate;
        if (l == 2 || l == 5)
            next = begin_stock_edit;
        else if (l == 3)
            next = opt41 ? (shown(stock_edit) ? static_cast<QWidget*>(stock_edit) : base_edit) : person_edit;
        else
            next = focusable(Client_Edit) ? static_cast<QWidget*>(Client_Edit) : person_edit;
    } else if (control == Client_Edit) {
        previous = edtBillNumber;
        next = afterPartner;
    } else if (control == person_edit) {
        previous = (l == 2 || l == 5) ? static_cast<QWidget*>(begin_stock_edit)
                   : l == 3           ? static_cast<QWidget*>(edtBillNumber)
                   : focusable(Client_Edit) ? static_cast<QWidget*>(Client_Edit)
                                            : static_cast<QWidget*>(edtBillNumber);
        // Takes the first field shown, in the order department, due date, stock, carrier,
        // discount, and falls back to the summary, which is shown for each type.
        if (deptFirst)
            next = project_edit;
        else if (shown(Edit_GatheringDate))
            next = Edit_GatheringDate;
        else if (shown(stock_edit))
            next = stock_edit;
        else if (shown(Freight_Edit))
            next = Freight_Edit;
        else if (shown(edt_DefDiscount))
            next = edt_DefDiscount;
        else
            next = base_edit;
    } else if (control == Edit_GatheringDate) {
        previous = person_edit;
        next = shown(Payee_edit) ? static_cast<QWidget*>(Payee_edit)
               : shown(stock_edit) ? static_cast<QWidget*>(stock_edit)
                                   : static_cast<QWidget*>(base_edit);
    } else if (control == Payee_edit) {
        previous = Edit_GatheringDate;
        next = shown(stock_edit) ? static_cast<QWidget*>(stock_edit) : base_edit;
    } else if (control == stock_edit) {
        previous = deptFirst ? static_cast<QWidget*>(project_edit) : person_edit;
        // The stock ends the usual path through the header and leads straight to the goods; the
        // carrier, discount and memo fields are reached by other ways.
        next = MainGrid;
    } else if (control == Freight_Edit) {
        previous = shown(stock_edit) ? static_cast<QWidget*>(stock_edit)
                   : deptFirst       ? static_cast<QWidget*>(project_edit)
                                     : static_cast<QWidget*>(person_edit);
        next = edt_DefDiscount;
    } else if (control == edt_DefDiscount) {
        previous = shown(Freight_Edit) ? static_cast<QWidget*>(Freight_Edit)
                   : shown(stock_edit) ? static_cast<QWidget*>(stock_edit)
                                       : static_cast<QWidget*>(person_edit);
        next = edt_DefTaxRate;
    } else if (control == edt_DefTaxRate) {
        previous = edt_DefDiscount;
        next = base_edit;
    } else if (control == base_edit) {
        previous = shown(Freight_Edit) ? static_cast<QWidget*>(Freight_Edit)
                   : shown(stock_edit) ? static_cast<QWidget*>(stock_edit)
                                       : static_cast<QWidget*>(person_edit);
        next = comment_edit;
    } else if (control == comment_edit) {
        previous = base_edit;
        next = shown(edt_MemoOne) ? static_cast<QWidget*>(edt_MemoOne) : MainGrid;
    } else if (control == edt_MemoOne) {
        previous = comment_edit;
        next = MainGrid;
    } else if (control == begin_stock_edit) {
        previous = shown(Client_Edit) ? static_cast<QWidget*>(Client_Edit) : edtBillNumber;
        next = opt41 ? (shown(stock_edit) ? static_cast<QWidget*>(stock_edit) : base_edit)
                     : static_cast<QWidget*>(person_edit);
    } else if (control == Account_edit) {
        previous = Account_edit;
        next = Money_edit;
    } else if (control == project_edit) {
        previous = person_edit;
        next = shown(stock_edit) ? static_cast<QWidget*>(stock_edit)
               : shown(Freight_Edit) ? static_cast<QWidget*>(Freight_Edit)
               : shown(edt_DefDiscount) ? static_cast<QWidget*>(edt_DefDiscount)
                                        : static_cast<QWidget*>(base_edit);
    } else if (control == Money_edit) {
        previous = Account_edit;
        // The payment fields follow one another and end at bbExit when none of the later ones can
        // take the focus.
        next = focusable(edtCarriage) ? static_cast<QWidget*>(edtCarriage)
               : focusable(edtPreferentialRate) ? static_cast<QWidget*>(edtPreferentialRate)
                                                : static_cast<QWidget*>(bbExit);
    } else if (control == edtPreferentialRate) {
        previous = focusable(edtCarriage) ? static_cast<QWidget*>(edtCarriage) : Money_edit;
        next = Preferential_Edit;
    } else if (control == edtCarriage) {
        previous = Money_edit;
        next = focusable(Preferential_Edit) ? static_cast<QWidget*>(Preferential_Edit) : bbExit;
    } else if (control == Preferential_Edit) {
        previous = focusable(edtCarriage) ? static_cast<QWidget*>(edtPreferentialRate) : Money_edit;
        next = focusable(edtServeRate) ? static_cast<QWidget*>(edtServeRate) : bbExit;
    }
}

// Remembers the text on entry. The pick handler uses it to tell typed search text from an
// untouched name, and the exit handler to restore a name or to notice a change.
void TfrmBillSellBuy::edtBillDateEnter(QWidget* sender)
{
    if (auto* e = qobject_cast<QLineEdit*>(sender))
        m_enterText[sender] = e->text();
    FocusAfterError = sender;
}

// Takes over what the partner's record brings along: price mode, balances, carrier and paying
// unit. The carrier and paying unit replace earlier picks. A full pick, made by double click, also
// takes the partner's tax rate, though only if it is not zero.
void TfrmBillSellBuy::applyPartnerPick(const ycb::TBaseRecord& rec, bool fullPick)
{
    ClientID = rec.SelfID;
    ClientPriceMode = rec.ApplyPriceMode;
    if (fullPick && std::abs(rec.BillTaxRate) > 0.00001)
        edt_DefTaxRate->setText(RoundByKindText(dkTaxRate, rec.BillTaxRate));
    // Whether the window speaks of payables is read from the caption. Balances are kept from the
    // receivable side, so a debt to a supplier of -500 is then shown as 500.
    const bool payable = lblReceive && lblReceive->text().contains(QStringLiteral("应付"));
    if (edtReceive)
        edtReceive->setText(RoundByKindText(dkAmount, payable ? -rec.ReceivableBalance : rec.ReceivableBalance));
    if (edtPreReceive)
        edtPreReceive->setText(RoundByKindText(dkAmount, payable ? -rec.PrepaidBalance : rec.PrepaidBalance));
    FreightID = rec.FreightID;
    Freight_Edit->setText(ycb::GetLongNameByID(QStringLiteral("AAAAACL"), FreightID));
    PayeeID = rec.PayeeSetID;
    Payee_edit->setText(ycb::GetLongNameByID(QStringLiteral("AAAAABY"), PayeeID));
}

// Fetches defaults that depend on the partner. It uses ClientID, so applyPartnerPick must have run
// before it.
void TfrmBillSellBuy::partnerFollowUps(bool fullPick)
{
    const int t = BillType;
    if (t == 115 || t == 116 || t == 121 || t == 226) {
        TClientDataSet ds;
        const QString sql =
            QStringLiteral("SELECT A.SelfID AS ClientID, C.ReceiveTimeLimit AS ReceiveTimeLimit,A.EmployeeID AS EmployeeID, "
                           "B.LongName AS EmployeeName FROM AAAAABY A LEFT OUTER JOIN AAAAADG B ON A.EmployeeID = B.SelfID "
                           "LEFT OUTER JOIN AAAAABW C ON A.SelfID = C.ClientID Where C.CompanyID =%1 AND A.SelfID = %2")
                .arg(QuotedSql(GetCompanyID()), QuotedSql(ClientID));
        PrepareTradeSQL(ds, sql);
        // Stays 0 if the partner has no terms for this company, which makes the due date the
        // business date itself. A limit of 30 on 2025-03-01 gives 2025-03-31.
        int days = 0;
        if (ds.Active() && !ds.IsEmpty()) {
            ds.First();
            const QString emp = ds.FieldByName(QStringLiteral("EmployeeID")).AsString();
            // A partner without a handler of its own leaves the one already entered.
            if (!emp.isEmpty()) {
                PersonID = emp;
                person_edit->setText(ds.FieldByName(QStringLiteral("EmployeeName")).AsString());
            }
            days = int(ds.FieldByName(QStringLiteral("ReceiveTimeLimit")).AsInteger());
        }
        Edit_GatheringDate->setText(DateToText(GetBusinessDate().addDays(days)));
    }
    // A full pick looks up the partner's default stock for six bill types, a pick by key only for
    // types 223 and 225.
    const bool lookStock = fullPick ? (t == 112 || t == 113 || t == 115 || t == 116 || t == 223 || t == 225)
                                    : (t == 223 || t == 225);
    if (lookStock) {
        TClientDataSet ds;
        const QString sql = QStringLiteral("select k.SelfID,k.LongName,k.NodeSum from AAAAAEO k INNER JOIN AAAAABY c On "
                                           "k.SelfID = c.StockID where c.SelfID =%1")
                                .arg(QuotedSql(ClientID));
        if (PrepareTradeSQL(ds, sql) == 0 && !ds.IsEmpty()) {
            ds.First();
            // Only a stock without nodes below it is taken; a group is not a place goods can be
            // booked to.
            if (ds.FieldByName(QStringLiteral("NodeSum")).AsInteger() == 0) {
                StockID = ds.FieldByName(QStringLiteral("SelfID")).AsString();
                stock_edit->setText(ds.FieldByName(QStringLiteral("LongName")).AsString());
            }
        }
    }
}

// Opens the picker that belongs to an edit and puts the first record chosen into the matching
// header field. Enter in an empty edit leads here too. Nothing changes when the window is
// read-only, the edit has no picker or the pick is cancelled.
void TfrmBillSellBuy::edtBillDateDblClick(QWidget* sender)
{
    if (OpenMode == QLatin1Char('I'))
        return;
    auto* e = qobject_cast<QLineEdit*>(sender);
    if (!e)
        return;
    QWidget* previous = nullptr;
    QWidget* next = nullptr;
    int kindCode = 0;
    GetNextHeaderEdit(sender, previous, kindCode, next);
    const QChar kind = pickerKind(sender);
    if (kind.isNull())
        return;
    // Text typed since the focus came in becomes the search term. An unchanged name gives an empty
    // search, so the picker is not narrowed to the entry that is already there.
    const QString search = e->text() != m_enterText.value(sender) ? e->text() : QString();
    ycb::TBaseArray picks;
    bool chosen = false;
    if (sender == project_edit) {
        chosen = SelectBasic(QLatin1Char('D'), QChar(50), search, kRoot, QString(), BillType,
                             quint16(PickerOptions | 0x0005), picks, 0);
    } else {
        // Account picks start at the cash-and-bank class, so the user does not have to search the
        // whole account tree.
        const QString root = sender == Account_edit ? TradeSystemAccounts().cashBank : kRoot;
        quint16 options = quint16(0x0007 | PickerOptions);
        if (sender == stock_edit && (BillType == 137 || BillType == 223) && SysOption(171))
            options |= 0x4000;
        chosen = SelectBasic(kind, QChar(32), search, root, StockID, BillType, options, picks,
                             headerPickFilter(kind, BillType));
    }
    if (!chosen || picks.isEmpty())
        return;
    SelectedRecords = picks;
    const ycb::TBaseRecord& rec = picks.first();
    BillChanged = true;
    const int tag = sender->property(kTagProperty).toInt();
    // The department is recognised by its widget here; its tag 7 has no case in the switch below.
    if (sender == project_edit) {
        // The summary branch that follows has no id to store: it only takes the text, moves on and
        // returns.
        projectid = rec.SelfID;
    } else if (sender == base_edit) {
        e->setText(rec.LongName);
        m_enterText[sender] = rec.LongName;
        if (next)
            next->setFocus();
        return;
    } else {
        switch (tag) {
        case 1: StockID2 = rec.SelfID; break;
        case 2: applyPartnerPick(rec, true); break;
        case 3:
            StockID = rec.SelfID;
            // Goods lines that have no stock yet get the new one; a line with a stock of its own
            // keeps it.
            for (int r = 1; r < MainGrid->RowCount(); ++r)
                if (RowHasWare(r) && BillRows[size_t(r)].StockID.isEmpty()) {
                    BillRows[size_t(r)].StockID = StockID;
                    SetCell(sbcol::Stock, r, rec.LongName);
                }
            break;
        case 4: PersonID = rec.SelfID; break;
        case 5: AccountID = rec.SelfID; break;
        case 6: ifcheck = rec.SelfID; break;
        case 8: FreightID = rec.SelfID; break;
        case 9: PayeeID = rec.SelfID; break;
        default: break;
        }
    }
    e->setText(rec.LongName);
    // The remembered text must follow the pick. Otherwise the exit handler would take the new name
    // for typed text and put the old one back.
    m_enterText[sender] = rec.LongName;
    if (tag == 2)
        partnerFollowUps(true);
    if (next)
        next->setFocus();
}

// Handles the keys of a header edit and returns true when the key is used up. Up and Down move
// along the chain of GetNextHeaderEdit. Enter leaves a plain edit, but in a reference edit it
// looks up the typed text.
bool TfrmBillSellBuy::edtBillDateKeyDown(QWidget* sender, int key, Qt::KeyboardModifiers)
{
    QWidget* previous = nullptr;
    QWidget* next = nullptr;
    int kindCode = 0;
    GetNextHeaderEdit(sender, previous, kindCode, next);
    if (key == Qt::Key_Up) {
        if (previous)
            previous->setFocus();
        return true;
    }
    if (key == Qt::Key_Down) {
        if (next)
            next->setFocus();
        return true;
    }
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    const bool reference = isReferenceEdit(sender);
    if (!reference) {
        if (enter) {
            // The exit handler runs before the focus moves, so the value is checked and formatted
            // first.
            edtBillDateExit(sender);
            if (next)
                next->setFocus();
            return true;
        }
        return false;
    }
    // Picking by key needs mode E. Returning false hands the key on to whoever handles it next.
    if (OpenMode != QLatin1Char('E') || !(enter || key == Qt::Key_Insert))
        return false;
    auto* e = qobject_cast<QLineEdit*>(sender);
    if (enter && e->text().isEmpty()) {
        edtBillDateDblClick(sender);
        return true;
    }
    const QChar kind = pickerKind(sender);
    const QString root = sender == Account_edit ? TradeSystemAccounts().cashBank : kRoot;
    // Enter and Insert start the same picker with different option bits; the bits of PickerOptions
    // are added to both.
    quint16 options = quint16((enter ? 0x0001 : 0x0800) | PickerOptions);
    if (sender == stock_edit && (BillType == 137 || BillType == 223) && SysOption(171))
        options |= 0x4000;
    ycb::TBaseArray picks;
    if (!SelectBasic(kind, QChar(32), e->text(), root, QString(), BillType, options, picks,
                     headerPickFilter(kind, BillType))
        || picks.isEmpty())
        return true;
    SelectedRecords = picks;
    const ycb::TBaseRecord& rec = picks.first();
    BillChanged = true;
    const int tag = sender->property(kTagProperty).toInt();
    switch (tag) {
    case 1: StockID2 = rec.SelfID; break;
    // Passing false keeps the entered tax rate, which a double-click pick may replace.
    case 2: applyPartnerPick(rec, false); break;
    case 3: StockID = rec.SelfID; break;
    case 4: PersonID = rec.SelfID; break;
    case 5: AccountID = rec.SelfID; break;
    case 7: projectid = rec.SelfID; break;
    case 8: FreightID = rec.SelfID; break;
    case 9: PayeeID = rec.SelfID; break;
    default: break;
    }
    // The edit with tag 6 has no case above, so no id is stored for it and its text is left alone.
    if (tag != 6) {
        e->setText(rec.LongName);
        m_enterText[sender] = rec.LongName;
    }
    if (tag == 2)
        partnerFollowUps(false);
    if (next)
        next->setFocus();
    return true;
}

// Checks and formats an edit when it is left. Dates are parsed, reference edits are brought in
// line with their id, and amounts are rounded and limited. Finally the change flag is set if the
// text differs from the one remembered on entry.
void TfrmBillSellBuy::edtBillDateExit(QWidget* sender)
{
    if (OpenMode == QLatin1Char('I'))
        return;
    auto* e = qobject_cast<QLineEdit*>(sender);
    if (!e)
        return;
    // If nothing was remembered, the current text stands in for it, and the edit counts as
    // unchanged.
    const QString entered = m_enterText.value(sender, e->text());
    if (sender == edtBillDate || sender == Edit_GatheringDate) {
        const QString t = e->text().trimmed();
        if (!t.isEmpty()) {
            // The pattern takes one or two digits for month and day, so 2025-3-5 is accepted. Text
            // that is not a date becomes the business date, while an empty field stays empty.
            const QDate d = QDate::fromString(t, QStringLiteral("yyyy-M-d"));
            e->setText(d.isValid() ? DateToText(d) : GetBusinessDateText());
        }
    } else if (sender == Client_Edit || sender == person_edit || sender == stock_edit || sender == Account_edit
               || sender == begin_stock_edit || sender == project_edit || sender == Payee_edit) {
        QString* value = sender == Client_Edit       ? &ClientID
                         : sender == person_edit     ? &PersonID
                         : sender == stock_edit      ? &StockID
                         : sender == Account_edit    ? &AccountID
                         : sender == begin_stock_edit ? &StockID2
                         : sender == project_edit    ? &projectid
                                                     : &PayeeID;
        // Text and id belong together: if either is empty, both are cleared. Emptying the edit
        // thus removes the pick, and typing a name without ever picking leaves nothing.
        if (e->text().trimmed().isEmpty() || value->isEmpty()) {
            e->clear();
            value->clear();
            if (sender == Client_Edit) {
                // Balances and price mode came with the partner and must not outlive it.
                ClientPriceMode = 0;
                if (edtReceive)
                    edtReceive->setText(QStringLiteral("0"));
                if (edtPreReceive)
                    edtPreReceive->setText(QStringLiteral("0"));
            } else if (sender == Payee_edit) {
                if (edtReceive)
                    edtReceive->setText(QStringLiteral("0"));
                if (edtPreReceive)
                    edtPreReceive->setText(QStringLiteral("0"));
            }
            BillChanged = true;
        } else {
            // Typed text that was not picked never stays.
            e->setText(entered);
        }
        // The totals are worked out again now that an account is set.
        if (sender == Account_edit && !AccountID.isEmpty())
            SumBillTotals(MainGrid, BillRows);
    } else if (sender == Money_edit) {
        // Money needs an account to go to; without one the amount becomes 0.
        double v = AccountID.isEmpty() ? 0 : ParseFloat(e->text());
        if (std::abs(v) > 99999999.9999) {
            QString answer;
            ShowMessageForm(QStringLiteral("提示信息"), QStringLiteral("输入的数据太大, 超出系统允许范围!"),
                            QStringLiteral("myok"), answer);
            e->clear();
            e->setFocus();
            // Returns before the remembered text is updated, so the rejected number is not
            // recorded as the accepted one.
            return;
        }
        e->setText(RoundByKindText(dkAmount, v));
    } else if (sender == edt_DefDiscount) {
        // The lines are touched only when the discount really changed; merely passing through the
        // field must not overwrite discounts entered line by line.
        if (e->text() != entered) {
            e->setText(RoundByKindText(dkDiscount, ParseFloat(e->text())));
            const double d = ParseFloat(e->text());
            for (int r = 1; r < MainGrid->RowCount(); ++r)
                if (RowHasWare(r) && d != 0) {
                    SetCell(sbcol::Discount, r, RoundByKindText(dkDiscount, d));
                    // RecalcBillRow takes the column but no row, so CurRow has to name the line
                    // before each call.
                    CellText = QStringLiteral("\x01");
                    CurRow = r;
                    RecalcBillRow(MainGrid, BillRows, sbcol::Discount, false);
                }
            // Summed once after the loop, when each line has its new amounts.
            SumBillTotals(MainGrid, BillRows);
        }
    } else if (sender == edt_DefTaxRate) {
        // Only the text is rounded here; unlike the discount above, a new default rate does not
        // change existing lines.
        if (e->text() != entered)
            e->setText(RoundByKindText(dkTaxRate, ParseFloat(e->text())));
    } else if (sender == Preferential_Edit) {
        Preferential_EditExit();
    } else if (sender == edtPreferentialRate) {
        edtPreferentialRateExit();
    }
    if (e->text() != entered)
        BillChanged = true;
    // The final text becomes the new starting point, so leaving the edit again without typing is
    // not a change.
    m_enterText[sender] = e->text();
    if (sender == edtServeRate)
        UpdateServiceCount();
}

void TfrmBillSellBuy::Label_PayAccountClick()
{
    // A posted bill keeps its account; otherwise a click on the caption is a short way to choose
    // cash.
    if (BillState == QLatin1Char('D'))
        return;
    AccountID = TradeSystemAccounts().cashMoney;
    Account_edit->setText(QStringLiteral("现金"));
    // Kept in step so that leaving the edit later does not bring back the earlier account name.
    m_enterText[Account_edit] = Account_edit->text();
    SumBillTotals(MainGrid, BillRows);
}

void TfrmBillSellBuy::edtPreferentialRateExit()
{
    // The rate is a fraction of the total with tax: 0.05 on 400 gives 20.
    Preferential_Edit->setText(RoundByKindText(dkAmount, ParseFloat(edtPreferentialRate->text()) * TotalWithTax));
}

void TfrmBillSellBuy::Preferential_EditExit()
{
    // The sign is dropped, so a discount typed as -20 counts as 20.
    const double v = std::abs(ParseFloat(Preferential_Edit->text()));
    if (v > 99999999.9999) {
        QString answer;
        ShowMessageForm(QStringLiteral("提示信息"), QStringLiteral("输入的数据太大, 超出系统允许范围!"),
                        QStringLiteral("myok"), answer);
        Preferential_Edit->clear();
        Preferential_Edit->setFocus();
        return;
    }
    Preferential_Edit->setText(RoundByKindText(dkAmount, v));
    // Keeps the rate in step with the amount: 20 on 400 shows 0.05. An empty bill has a total of 0
    // and gets 0, which avoids the division.
    edtPreferentialRate->setText(TotalWithTax == 0 ? QStringLiteral("0") : RoundByKindText(dkTaxRate, v / TotalWithTax));
    // A payment equal to the full total was made before the discount counted, so it is cleared
    // ahead of SumBillTotals. A payment of any other amount is the user's own and stays.
    if (!AccountID.isEmpty() && v != 0 && ParseFloat(Money_edit->text()) == TotalWithTax) {
        Money_edit->clear();
        SumBillTotals(MainGrid, BillRows);
    }
}

bool TfrmBillSellBuy::eventFilter(QObject* watched, QEvent* event)
{
    // Acts on the release and swallows it, so the label does not handle the click a second time.
    if (watched == Label_PayAccount && event->type() == QEvent::MouseButtonRelease) {
        Label_PayAccountClick();
        return true;
    }
    // The header edits are left even in view mode.
    if (FilterHeaderEditEvent(watched, event, true))
        return true;
    return TfrmBaseBillForm::eventFilter(watched, event);
}
