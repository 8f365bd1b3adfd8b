// The till window: its form, the settings it reads, opening and closing, preparing a new bill
// and loading a stored one, and the save that keeps the bill as a retail bill.
#include "retail/till/uBill_PosRetail.h"

#include "bills/framework/BillColorSize.h"
#include "bills/framework/BillFrameCalls.h"
#include "bills/framework/BillGridColumns.h"
#include "bills/framework/NegativeStock.h"
#include "bills/framework/PostErrors.h"
#include "bills/trade/SellBuyPayload.h"
#include "bills/trade/TradeCalls.h"
#include "controls/print/PrintMenu.h"
#include "controls/edit/ExEdit.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"

#include <QtCore/QScopeGuard>
#include "core/login/LoginContext.h"
#include "core/login/Rights.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "core/login/WorkLog.h"
#include "core/lookup/BillTypes.h"
#include "core/lookup/RecordLookups.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/server/DataModule.h"
#include "core/util/NumberUtils.h"
#include "masterdata/cards/CardReader.h"
#include "masterdata/cards/MemberCardData.h"
#include "online/sms/uEditSMSSendSmall.h"
#include "devices/PosDriver.h"
#include "forms/EditInputBox.h"
#include "retail/till/TillCalls.h"
#include "retail/till/uBill_RetailMoneyBox.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace ycb;
using namespace ycb::bills;

namespace {

// Runs a retail sale or return in one window, from its settings and entry boxes to the stored
// bill. OpenBill sets the mode and has InitBill prepare a blank bill or load a stored one; Rows
// and MainGrid hold the same goods under the same row number, the grid as text and Rows as values.
// Saving goes from tbSaveClick through SaveRetailBill's checks to PostRetailBill, which has the
// master sent first and then goods, payment and rounding lines. Ready, Live and Saving tell a
// loaded, an active and a busy bill apart, and InitBill clears all three first.
const QString kTillRoundingAccount = QStringLiteral("000040000300006");

// Tag is stored as a dynamic property, and some boxes share a number: EditPrice and EditDisPrice
// both get 11, EditDiscount and pnlSumTo both 12. Code that needs one particular box has to
// compare the pointer or the object name.
TExEdit* tillEdit(QWidget* parent, const QString& name, int tag)
{
    auto* e = new TExEdit(parent);
    e->setObjectName(name);
    e->setProperty("Tag", tag);
    return e;
}

QLabel* tillLabel(QWidget* parent, const QString& name, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

QToolButton* tillButton(QWidget* parent, const QString& name, const QString& text)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    return b;
}

// Puts the account database's name into the section, so a workstation that works with several
// databases keeps separate defaults for each. A database called Shop1 reads and writes under
// RetailShop1, while the section RetailConfig is shared between them.
QString tillRetailSection() { return QStringLiteral("Retail") + GetAccountDBName(); }

// 零售配置 of a set that names no default buyer or warehouse yet takes the set's first customer
// and its first warehouse usable at the till, so that a new set's first sale needs no set-up;
// the cashier or 零售配置 changes them as before.
void fillRetailDefaults(const QString& section)
{
    const struct {
        const char* key;
        QString sql;
    } defaults[] = {
        {"RETAIL_Clientinfo_ID",
         QStringLiteral("Select Top 1 SelfID From AAAAABY Where NodeSum = 0 And deleted = 0 And IsNull(isStop, 0) = 0 "
                        "And SelfID <> '00000' And isClient = 1 Order By SelfID")},
        {"RETAIL_Stockinfo_ID", QStringLiteral("Select Top 1 SelfID From AAAAAEO Where NodeSum = 0 And deleted = 0 And ForRetail <> 0 "
                                               "And SelfID <> '00000' Order By SelfID")},
    };
    for (const auto& d : defaults) {
        // A value already set is left alone, so a query runs just for an empty key. A query that
        // fails or finds no row writes nothing, and the next call tries again.
        if (!ReadClientIni(QLatin1String(d.key), QString(), section).trimmed().isEmpty())
            continue;
        TClientDataSet ds;
        if (PrepareSQLInto(ds, d.sql) >= 0 && ds.RecordCount() > 0)
            WriteClientIni(QLatin1String(d.key), FieldText(ds, "SelfID"), section);
    }
}

// Makes a SQL text literal by doubling each quote before wrapping: O'Neil becomes 'O''Neil'. The
// quotes around the value are part of the result, so the statement must not add its own.
QString tillQuoted(const QString& v)
{
    QString t = v;
    t.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + t + QLatin1Char('\'');
}

} // namespace

TfrmBillPosRetail::TfrmBillPosRetail(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmBillPosRetail"));
    setWindowTitle(QStringLiteral("零售单"));
    buildForm();
    SaveOption = 0;
    Ready = false;
    ClearHeaderOnNewBill = true;
    if (const QScreen* s = QGuiApplication::primaryScreen())
        setGeometry(0, 0, s->geometry().width(), s->geometry().height());
    m_billNumberMax = ReadClientIni(QStringLiteral("POS_BillNumberMax"), QStringLiteral("0"), QStringLiteral("RetailConfig"));
    // At least one goods row is kept even if the parameter is 0 or no number. Row 0 is the caption
    // row, so a count of 50 gives 51 grid rows and 51 entries in Rows; the two sizes have to stay
    // equal because both are indexed by the grid's row number.
    const int rowCount = std::max(1, GetSysParam(QStringLiteral("BillRowCount"), QStringLiteral("50")).toInt());
    MainGrid->SetRowCount(rowCount + 1);
    Rows.assign(size_t(rowCount + 1), BillRow());
}

TfrmBillPosRetail::~TfrmBillPosRetail()
{
    // The value read in the constructor goes back under the same key when the window is destroyed,
    // together with the short-letter choice, so both outlive the window.
    WriteClientIni(QStringLiteral("POS_BillNumberMax"), m_billNumberMax, QStringLiteral("RetailConfig"));
    WriteClientIni(QStringLiteral("POS_IsShortLetter"), QString::number(cbxIsShortLetter->currentIndex()), QStringLiteral("RetailConfig"));
}

void TfrmBillPosRetail::buildForm()
{
    auto* root = new QVBoxLayout(this);
    auto* tools = new QHBoxLayout;
    tbNewBill = tillButton(this, QStringLiteral("tbNewBill"), QStringLiteral("新单"));
    tbSave = tillButton(this, QStringLiteral("tbSave"), QStringLiteral("保存(F10)"));
    tbPrint = tillButton(this, QStringLiteral("tbPrint"), QStringLiteral("打印"));
    tbExitBill = tillButton(this, QStringLiteral("tbExitBill"), QStringLiteral("退货"));
    sbMultiPay = tillButton(this, QStringLiteral("sbMultiPay"), QStringLiteral("多账户"));
    tbCashBox = tillButton(this, QStringLiteral("tbCashBox"), QStringLiteral("钱箱(F11)"));
    tbWebPay = tillButton(this, QStringLiteral("tbWebPay"), QStringLiteral("移动支付"));
    tbWebPay->setPopupMode(QToolButton::InstantPopup);
    auto* webPay = new QMenu(tbWebPay);
    // Adds one menu entry and connects it with this window as context. run may be a member
    // function pointer or a lambda; two entries use lambdas because they hand a fixed pay account
    // to OnlinePayClick, the method a double click in MultiPayGrid calls with the row's account.
    const auto webPayItem = [this, webPay](const char* name, const QString& text, auto run) {
        QAction* a = webPay->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, run);
        return a;
    };
    tbBstPay = webPayItem("tbBstPay", QStringLiteral("联盟支付　　　(L)"), &TfrmBillPosRetail::tbBstPayClick);
    tbBstRefund = webPayItem("tbBstRefund", QStringLiteral("联盟退款　　　(R)"), &TfrmBillPosRetail::tbBstRefundClick);
    tbALiBaPay = webPayItem("tbALiBaPay", QStringLiteral("支付宝支付　　(Z)"),
                            [this] { OnlinePayClick(QStringLiteral("000010000400501")); });
    tbWeiXinPay = webPayItem("tbWeiXinPay", QStringLiteral("微信支付　　　(W)"),
                             [this] { OnlinePayClick(QStringLiteral("000010000400502")); });
    tbKanLinPay = webPayItem("tbKanLinPay", QStringLiteral("康邻支付　　　(K)"), &TfrmBillPosRetail::tbKanLinPayClick);
    tbQingKaPay = webPayItem("tbQingKaPay", QStringLiteral("青卡支付　　　(Q)"), &TfrmBillPosRetail::tbQingKaPayClick);
    tbWebPay->setMenu(webPay);
    for (QToolButton* b : {tbNewBill, tbSave, tbPrint, tbExitBill, sbMultiPay, tbCashBox, tbWebPay})
        tools->addWidget(b);
    buildCardPanel(tools, root);
    buildCommands(tools, root);
    tools->addStretch();
    lblAuditingPic = tillLabel(this, QStringLiteral("lblAuditingPic"), QStringLiteral("已过账"));
    pnlPrintState = tillLabel(this, QStringLiteral("pnlPrintState"), QStringLiteral("手工"));
    tools->addWidget(lblAuditingPic);
    tools->addWidget(pnlPrintState);
    root->addLayout(tools);

    auto* head = new QGridLayout;
    edtBillDate = tillEdit(this, QStringLiteral("edtBillDate"), 0);
    edtBillNumber = tillEdit(this, QStringLiteral("edtBillNumber"), 0);
    Client_Edit = tillEdit(this, QStringLiteral("Client_Edit"), 2);
    stock_edit = tillEdit(this, QStringLiteral("stock_edit"), 3);
    person_edit = tillEdit(this, QStringLiteral("person_edit"), 4);
    Branch_Edit = tillEdit(this, QStringLiteral("Branch_Edit"), 9);
    comment_edit = tillEdit(this, QStringLiteral("comment_edit"), 18);
    Label10 = tillLabel(this, QStringLiteral("Label10"), QStringLiteral("购买单位"));
    const QList<QPair<QWidget*, QWidget*>> heads{
        {tillLabel(this, {}, QStringLiteral("日期")), edtBillDate}, {tillLabel(this, {}, QStringLiteral("单号")), edtBillNumber},
        {Label10, Client_Edit},                                      {tillLabel(this, {}, QStringLiteral("仓库")), stock_edit},
        {tillLabel(this, {}, QStringLiteral("经手人")), person_edit}, {tillLabel(this, {}, QStringLiteral("部门")), Branch_Edit},
        {tillLabel(this, {}, QStringLiteral("摘要")), comment_edit},
    };
    // Four label and box pairs go on a line, each pair taking two layout columns. Item 5, the
    // department, gets row 5 / 4 = 1 and columns (5 % 4) * 2 = 2 and 3.
    for (int i = 0; i < heads.size(); ++i) {
        head->addWidget(heads[i].first, i / 4, (i % 4) * 2);
        head->addWidget(heads[i].second, i / 4, (i % 4) * 2 + 1);
    }
    root->addLayout(head);

    MainGrid = new TStringExGrid(this);
    MainGrid->setObjectName(QStringLiteral("MainGrid"));
    MainGrid->setToolTip(QStringLiteral("明细数据"));
    root->addWidget(MainGrid, 1);

    auto* bar = new QHBoxLayout;
    EditName = tillEdit(this, QStringLiteral("EditName"), 6);
    EditName->setToolTip(QStringLiteral("条码\\拼音简码（大写）\\编号(F2)"));
    EditQuantity = tillEdit(this, QStringLiteral("EditQuantity"), 10);
    EditPrice = tillEdit(this, QStringLiteral("EditPrice"), 11);
    EditDisPrice = tillEdit(this, QStringLiteral("EditDisPrice"), 11);
    EditDiscount = tillEdit(this, QStringLiteral("EditDiscount"), 12);
    pnlSumTo = tillEdit(this, QStringLiteral("pnlSumTo"), 12);
    const QList<QPair<QString, TExEdit*>> boxes{{QStringLiteral("(请输入条码/编号/小写拼音简码)(F2)"), EditName},
                                                {QStringLiteral("数量(←)"), EditQuantity},
                                                {QStringLiteral("单价(→)"), EditPrice},
                                                {QStringLiteral("折后单价"), EditDisPrice},
                                                {QStringLiteral("折扣(Y)"), EditDiscount},
                                                {QStringLiteral("合计"), pnlSumTo}};
    for (const auto& b : boxes) {
        bar->addWidget(tillLabel(this, {}, b.first));
        bar->addWidget(b.second);
    }
    root->addLayout(bar);

    auto* totals = new QGridLayout;
    lblQuantity = tillLabel(this, QStringLiteral("lblQuantity"), QStringLiteral("0"));
    lblSumTo = tillLabel(this, QStringLiteral("lblSumTo"), QStringLiteral("0"));
    lblPreferential = tillLabel(this, QStringLiteral("lblPreferential"), QStringLiteral("0"));
    lblRealSumTo = tillLabel(this, QStringLiteral("lblRealSumTo"), QStringLiteral("0"));
    lblChange = tillLabel(this, QStringLiteral("lblChange"), QStringLiteral("0"));
    lblFactSumTo = tillLabel(this, QStringLiteral("lblFactSumTo"), QStringLiteral("0"));
    edt_DefDiscount = tillEdit(this, QStringLiteral("edt_DefDiscount"), 102);
    edtRasureChiao = tillEdit(this, QStringLiteral("edtRasureChiao"), 101);
    money_edit = tillEdit(this, QStringLiteral("money_edit"), 13);
    money_edit->setToolTip(QStringLiteral("快捷键(F9)"));
    Label3 = tillLabel(this, QStringLiteral("Label3"), QStringLiteral("应收金额"));
    Label5 = tillLabel(this, QStringLiteral("Label5"), QStringLiteral("实收金额"));
    Lable_FactSumTo = tillLabel(this, QStringLiteral("Lable_FactSumTo"), QStringLiteral("实际收款"));
    const QList<QPair<QWidget*, QWidget*>> sums{
        {tillLabel(this, {}, QStringLiteral("合计数量")), lblQuantity}, {Label3, lblSumTo},
        {tillLabel(this, {}, QStringLiteral("优　　惠")), lblPreferential}, {Label5, lblRealSumTo},
        {tillLabel(this, {}, QStringLiteral("整单折扣(K)")), edt_DefDiscount},
        {tillLabel(this, {}, QStringLiteral("抹零优惠(M)")), edtRasureChiao},
        {tillLabel(this, {}, QStringLiteral("收款")), money_edit}, {tillLabel(this, {}, QStringLiteral("找　　零")), lblChange},
        {Lable_FactSumTo, lblFactSumTo},
    };
    // The totals use five pairs a line, so item 7, the change, lands in row 1, columns 4 and 5.
    for (int i = 0; i < sums.size(); ++i) {
        totals->addWidget(sums[i].first, i / 5, (i % 5) * 2);
        totals->addWidget(sums[i].second, i / 5, (i % 5) * 2 + 1);
    }
    root->addLayout(totals);
    MultiPayGrid = new TStringExGrid(this);
    MultiPayGrid->setObjectName(QStringLiteral("MultiPayGrid"));
    MultiPayGrid->SetColCount(2);
    // Two columns wide enough for an account's name and an amount, not the window's width.
    MultiPayGrid->SetColWidths(0, 200);
    MultiPayGrid->SetColWidths(1, 160);
    MultiPayGrid->setFixedWidth(200 + 160 + 40);
    root->addWidget(MultiPayGrid, 0, Qt::AlignLeft);
    MultiPayGrid->OnSetEditText = [this](QObject*, int, int row, const QString&) { MultiPayGridSetEditText(row); };
    // PayAccounts is indexed by the grid's row number, with row 0 as the caption row. The bounds
    // test covers a grid row that has no account behind it.
    MultiPayGrid->OnDblClick = [this](QObject*) {
        const int row = MultiPayGrid->Row();
        if (row > 0 && size_t(row) < PayAccounts.size())
            OnlinePayClick(PayAccounts[size_t(row)]);
    };
    MultiPayGrid->OnSelectCell = [this](QObject*, int, int row, bool&) { MultiPayGridSelectCell(row); };
    // Enter on a payment row whose amount is still blank does the same as a double click and
    // starts the online payment for that account. Once an amount stands there, Enter starts
    // nothing here.
    MultiPayGrid->OnKeyDown = [this](QObject*, int& key, Qt::KeyboardModifiers) {
        const int row = MultiPayGrid->Row();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && row > 0 && MultiPayGrid->Cells(1, row).trimmed().isEmpty()
            && MultiPayGrid->OnDblClick)
            MultiPayGrid->OnDblClick(MultiPayGrid);
    };
    MultiPayGrid->OnExit = [this](QObject*) { LockGoodsAfterPayment(); };
    connect(sbMultiPay, &QToolButton::clicked, this, [this] { sbMultiPayClickClick(); });
    connect(tbCashBox, &QToolButton::clicked, this, [this] { tbCashBoxClick(); });
    connect(tbPrint, &QToolButton::clicked, this, [this] { tbPrintClick(); });
    // The print menu under 打印: the print framework's entries, then the port printer's.
    PrintPopupMenu = new TPrintPopupMenu(this);
    PrintPopupMenu->setObjectName(QStringLiteral("PrintPopupMenu"));
    PrintPopupMenu->OnBeforePrint = [this](QObject*, bool& canPrint) { canPrint = PrintPopupMenuBeforePrint(); };
    PrintPopupMenu->addSeparator();
    PrintPopupMenu->addAction(QStringLiteral("端口打印(F12)"), this, [this] { nPostPrintClick(); });
    PrintPopupMenu->addAction(QStringLiteral("端口打印设计"), this, [this] { N3Click(); });
    tbPrint->setMenu(PrintPopupMenu);
    tbPrint->setPopupMode(QToolButton::MenuButtonPopup);

    // Events of these boxes, and of both grids further down, pass through this window's
    // eventFilter first. A new entry box has to be added to the list to get the same treatment.
    for (TExEdit* e : {edtBillDate, edtBillNumber, Client_Edit, stock_edit, person_edit, Branch_Edit, comment_edit, EditName,
                       EditQuantity, EditPrice, EditDisPrice, EditDiscount, pnlSumTo, edt_DefDiscount, edtRasureChiao, money_edit})
        e->installEventFilter(this);
    connect(tbSave, &QToolButton::clicked, this, [this] { tbSaveClick(); });
    connect(tbNewBill, &QToolButton::clicked, this, [this] { ClearBillOrDeleteRow(true); });
    for (QWidget* w : std::initializer_list<QWidget*>{MainGrid, MultiPayGrid})
        w->installEventFilter(this);
    buildRowMenu(root);
    // m_gridLink is switched off while tbSaveClick rebuilds the form; otherwise the row selection
    // made by InitBill could load a row into the entry boxes in the middle of the reset.
    MainGrid->OnSelectCell = [this](QObject*, int, int row, bool&) {
        if (m_gridLink)
            LoadRowIntoEntryBoxes(row);
    };
}

// Columns are addressed by logical numbers; BillColumn turns one into the grid's column index, and
// m_present records which of them the till may use. They all start as present, and if the column
// set is not known they stay so, with no captions or hiding applied.
void TfrmBillPosRetail::layoutGridColumns()
{
    BillGridSettings settings = BillGridSettings::FromSession();
    // The apparel profiles show a line's colour and size in their own two columns.
    ColorSizeGridMode = ycb::bills::IsColorSizeProfile() ? 4 : 1;
    const BillGridColumnSet set = ComputeBillGridColumns(BillType, ColorSizeGridMode, settings);
    const int count = BillColumnCount();
    MainGrid->BeginUpdate();
    MainGrid->ResetCols();
    MainGrid->SetColCount(count);
    MainGrid->SetFixedCols(1);
    MainGrid->SetFixedRows(1);
    m_present.assign(size_t(kBillLogicalColumns), 1);
    if (set.known) {
        QStringList captions;
        const size_t n = size_t(count);
        std::vector<int> visible(n, 0), system(n, 0), readOnly(n, 0), fixed(n, 0);
        for (int i = 0; i < count; ++i) {
            captions << set.captions[size_t(i)];
            visible[size_t(i)] = set.shown[size_t(i)] ? 1 : 0;
            system[size_t(i)] = set.system[size_t(i)];
            readOnly[size_t(i)] = set.readOnly[size_t(i)];
            fixed[size_t(i)] = set.fixedVisible[size_t(i)];
        }
        MainGrid->SetupGridCols(count, QStringList(), captions, {}, visible, system, readOnly, fixed);
        // A system column that is not fixed is hidden and marked absent, except 22 and 23, which
        // are hidden but stay present. hasColumn(22) therefore still holds, and ReadRetailSettings
        // can enable the discount boxes for a column the cashier does not see.
        for (int k = 1; k < kBillLogicalColumns; ++k)
            if (set.isSystem(k) && !set.isFixed(k)) {
                // The discount and discounted price are kept unseen: a member card's discount
                // prices the lines whatever columns the till shows.
                if (k != 22 && k != 23)
                    m_present[size_t(k)] = 0;
                MainGrid->HideCol(MainGrid->GetColByColIndex(BillColumn(k)));
            }
    }
    MainGrid->EndUpdate();
    if (MainGrid->GridCols().Count() > 0)
        MainGrid->GridCols().GetItem(0)->Alignment = taCenter;
    MainGrid->LoadColCustom(QString());
}

// If m_present is still empty, as before a first layout, the range test makes the answer false
// instead of reading past the end.
bool TfrmBillPosRetail::hasColumn(int logical) const
{
    return logical >= 0 && size_t(logical) < m_present.size() && m_present[size_t(logical)];
}

QString TfrmBillPosRetail::cell(int logical, int row) const { return MainGrid->GetGridCell(BillColumn(logical), row); }

void TfrmBillPosRetail::setCell(int logical, int row, const QString& text)
{
    MainGrid->SetGridCell(BillColumn(logical), row, text);
}

// Reads the figure as the grid shows it, which can be rounded more than the value in Rows: loading
// a bill writes the quantity rounded to the cell and as stored to Rows.
double TfrmBillPosRetail::num(int logical, int row) const { return ParseFloat(cell(logical, row)); }

// Finds the highest row with a goods ID and looks past gaps: goods in rows 1 and 4 give 4. The
// result 0 means that the bill has no goods, which lets closeEvent skip the save question.
int TfrmBillPosRetail::lastGoodsRow() const
{
    int last = 0;
    for (int r = 1; r < MainGrid->RowCount(); ++r)
        if (size_t(r) < Rows.size() && !Rows[size_t(r)].SelfID.isEmpty())
            last = r;
    return last;
}

bool TfrmBillPosRetail::OpenBill(int billType, int billId, QChar state, QChar action, bool modal)
{
    OpenedBillType = billType;
    OpenedBillID = billId;
    // The old letter is kept because tbSaveClick passes it to InitBill. InitBill leaves that
    // argument unnamed and takes the posted mark from StateLetter.
    PrevStateLetter = StateLetter;
    StateLetter = state;
    FoundWares = {ycb::TBaseRecord()};
    // Set to true to ask for a column layout: InitBill builds the columns when it finds the flag
    // set and then clears it. The bills that follow after a save reuse that layout.
    ColumnsBuilt = true;
    ActionLetter = action;
    SetupReportMenus();
    EditMode = action == QLatin1Char('I') || action == QLatin1Char('D') ? QLatin1Char('I') : QLatin1Char('E');
    // This first read runs before the columns are laid out. InitBill leads to a second one
    // afterwards, when hasColumn can answer from the new layout.
    ReadRetailSettings();
    if (action == QLatin1Char('I') || action == QLatin1Char('D')) {
        if (action == QLatin1Char('I'))
            for (QToolButton* b : {tbSave, tbNewBill, tbExitBill})
                b->setEnabled(false);
        SetBillReadOnly(true);
    } else {
        SetBillReadOnly(false);
    }
    InitBill(billType, billId, state, false);
    // SetBillReadOnly has put E into EditMode, so T can be set only after it.
    if (action == QLatin1Char('T'))
        EditMode = QLatin1Char('T');
    if (!CheckRight(billType, 5, false))
        tbPrint->hide();
    // InitBill reports through Ready: it stays false if the stored bill was not found, and the
    // window is then not shown.
    if (!Ready)
        return false;
    if (action == QLatin1Char('E') && GetUserID() == QLatin1String("00000")) {
        tbSave->setEnabled(false);
        MultiPayGrid->setEnabled(false);
        QString answer;
        ShowMessageForm(QStringLiteral("提示"),
                        QStringLiteral("管理员不能录入零售单，你可以测试零售单或修改零售配置，但不能保存单据！\r你是否确定要以管理员身份进入零售单？"),
                        QStringLiteral("myyesno"), answer, QStringLiteral("Question"));
        if (answer != QLatin1String("myok"))
            return false;
    }
    // Live goes on after the whole bill is in place, and the totals, first worked out inside
    // InitBill with Live off, are worked out again.
    Live = true;
    RecalcRetailTotals();
    // Loaded to be saved again at once: the close question offers the save.
    if (action == QLatin1Char('T'))
        QTimer::singleShot(100, this, [this] { close(); });
    // ExecModal holds this call until the window closes, and the timer above fires inside its
    // event loop. The focus is therefore set before it; the modeless branch can set it after show.
    if (modal) {
        EditName->setFocus();
        ExecModal(*this);
    } else {
        show();
        EditName->setFocus();
    }
    return true;
}

void TfrmBillPosRetail::ReadRetailSettings()
{
    // The scale layout is loaded for viewing too. Everything below concerns entry and is skipped
    // under EditMode I.
    ScaleLayout = ycb::retail::LoadScaleBarcodeConfig();
    if (EditMode == QLatin1Char('I'))
        return;
    edtBillDate->setEnabled(SysOption(101));
    person_edit->setEnabled(SysOption(105));
    Client_Edit->setEnabled(SysOption(102));
    stock_edit->setEnabled(SysOption(103));
    EditPrice->setEnabled(SysOption(106));
    // Both discount boxes need options 11 and 107 together with column 22; the whole-bill discount
    // further down needs 114 and 11. Option 11 off thus closes all three, whatever the others say.
    const bool discountBoxes = SysOption(11) && SysOption(107) && hasColumn(22);
    EditDiscount->setEnabled(discountBoxes);
    EditDisPrice->setEnabled(discountBoxes);
    pnlSumTo->setEnabled(SysOption(121));
    edtRasureChiao->setReadOnly(SysOption(111));
    edt_DefDiscount->setEnabled(SysOption(114) && SysOption(11));
    edtRasureChiao->setEnabled(SysOption(115));
    pnlPrintState->setText(SysOption(109) ? QStringLiteral("打印") : QStringLiteral("手工"));
    // Failures of the reads below keep what was read before them.
    try {
        SearchMode = GetSysParam(QStringLiteral("RETAIL_SearchMode_ID"), QStringLiteral("3")).toInt();
        SortGroupMode = GetSysParam(QStringLiteral("RETAIL_SortGroupMode_ID"), QStringLiteral("0")).toInt();
        const QString section = tillRetailSection();
        // Runs before the reads, so that a value it has just written is picked up by them in the
        // same pass.
        fillRetailDefaults(section);
        // Without a default the buyer and warehouse the cashier picked serve the next sales too.
        if (const QString client = ReadClientIni(QStringLiteral("RETAIL_Clientinfo_ID"), QString(), section);
            !client.isEmpty() || ClearHeaderOnNewBill)
            ClientID = client;
        Client_Edit->setText(ClientID.isEmpty() ? QString() : GetLongNameByID(QStringLiteral("AAAAABY"), ClientID));
        bool ok = false;
        // A buyer without a numeric price mode gets -1, which keeps that case apart from a stored
        // mode 0.
        const int mode = GetFieldByID(QStringLiteral("AAAAABY"), ClientID, QStringLiteral("ApplyPriceMode")).toInt(&ok);
        ClientPriceMode = ok ? mode : -1;
        if (const QString stock = ReadClientIni(QStringLiteral("RETAIL_Stockinfo_ID"), QString(), section);
            !stock.isEmpty() || ClearHeaderOnNewBill)
            StockID = stock;
        stock_edit->setText(StockID.isEmpty() ? QString() : GetLongNameByID(QStringLiteral("AAAAAEO"), StockID));
        // A workstation without a default buyer or warehouse has the cashier pick them: a sale
        // needs both, and nothing else would give them.
        Client_Edit->setEnabled(SysOption(102) || ClientID.isEmpty());
        stock_edit->setEnabled(SysOption(103) || StockID.isEmpty());
        CashAccountID = ReadClientIni(QStringLiteral("RETAIL_Accountinfo_ID"), QStringLiteral("0000100003"), section);
        if (CashAccountID.isEmpty())
            CashAccountID = QStringLiteral("0000100003");
        BranchID = ReadClientIni(QStringLiteral("RETAIL_Branchinfo_ID"), QString(), section);
        Branch_Edit->setText(BranchID.isEmpty() ? QString() : GetLongNameByID(QStringLiteral("AAAAABS"), BranchID));
        if (!SysOption(118)) {
            PersonID = GetUserID();
            person_edit->setText(GetUserName());
        }
        // The ID and the text belonging to each box are kept beside it, so both are refreshed when
        // the code fills a box itself; otherwise they would still describe the previous entry.
        for (TExEdit* e : {Client_Edit, stock_edit, person_edit, Branch_Edit}) {
            m_pickedId[e] = e == Client_Edit ? ClientID : e == stock_edit ? StockID : e == person_edit ? PersonID : BranchID;
            m_enterText[e] = e->text();
        }
        // The value later steers the save: 1 posts a sales bill with a retail copy, 2 stores a
        // sales-bill draft, and other values save the till's own bill.
        SaveOption = GetSysParam(QStringLiteral("RETAIL_SAVE_OPTION"), QStringLiteral("0")).toInt();
        if (SaveOption == 2 && !SysOption(97)) {
            QString answer;
            ShowMessageForm(QStringLiteral("提示信息"), QStringLiteral("不允许零售单保存为草稿，请修改系统配置！"), QStringLiteral("myok"), answer);
            tbSave->setEnabled(false);
        }
    } catch (const std::exception&) {
    }
}

// Works on every TExEdit below the window, so boxes made by the other build methods are covered as
// well. Opening for entry still locks date and number for an operator without right 552, the
// administrator excepted. It also rewrites EditMode, so a caller that wants another mode sets it
// afterwards.
void TfrmBillPosRetail::SetBillReadOnly(bool readOnly)
{
    EditMode = readOnly ? QLatin1Char('I') : QLatin1Char('E');
    for (TExEdit* e : findChildren<TExEdit*>())
        e->setReadOnly(readOnly);
    MainGrid->SetReadOnly(readOnly);
    if (!readOnly && GetUserID() != QLatin1String("00000") && !CheckRight(552, 1, false)) {
        edtBillDate->setReadOnly(true);
        edtBillNumber->setReadOnly(true);
    }
}

// Clears both copies of the goods together and keeps the size of Rows, since a row left in one
// copy would no longer match the other.
void TfrmBillPosRetail::clearBill()
{
    for (BillRow& r : Rows)
        r.clear();
    MainGrid->ClearAllRows();
}

// Prepares the form for billId, or for a new bill if it is 0. The flags go down first, so the
// early return on a failed load leaves Ready false. The card, discount and goods of the previous
// bill are cleared before anything is filled in.
void TfrmBillPosRetail::InitBill(int billType, int billId, QChar, bool asReturnSource)
{
    Saving = false;
    Live = false;
    Ready = false;
    BranchID.clear();
    BillType = billType;
    BillID = billId;
    SourceAwareBillID = billId;
    ClearMemberCardOnTill();
    VIPCardID = VIPDiscount = 0;
    MemberCard = StoredValueCard = false;
    // Two scales are in use: CurrentDiscount and EditDiscount stand at 100 for the full price,
    // edt_DefDiscount at 1. The tillApplied property goes back to 1.0 with its box, so the new
    // bill does not start from the factor of the last one.
    CurrentDiscount = 100;
    CardBalanceLock = GetSysParam(QStringLiteral("MemberBalanceErrLockCard"), QStringLiteral("0")).trimmed() == QLatin1String("1");
    EditDiscount->setText(QStringLiteral("100"));
    edt_DefDiscount->setText(QStringLiteral("1"));
    edt_DefDiscount->setProperty("tillApplied", 1.0);
    SaveKind = CheckRight(billType, 1, true) ? 0 : 3;
    ClientPriceMode = 0;
    BillNumberFormat = frame::BillNumberFormat(billType);
    BillNumberPrefix = frame::BillNumberPrefix();
    BillNumberEffect = GetSysParam(QStringLiteral("BillNumberEffect"), QStringLiteral("0")).toInt();
    BillNumberNewBill = GetSysParam(QStringLiteral("BillNumberNewBill"), QStringLiteral("0")).toInt();
    clearBill();
    IsMobileBill = 0;
    if (billType == 117) {
        setWindowTitle(QStringLiteral("零售单"));
        tbExitBill->setVisible(true);
    } else {
        setWindowTitle(QStringLiteral("零售退货单"));
        Label10->setText(QStringLiteral("退货单位"));
        Label3->setText(QStringLiteral("应付金额"));
        Label5->setText(QStringLiteral("实付金额"));
        Lable_FactSumTo->setText(QStringLiteral("实际付款"));
        tbExitBill->setVisible(false);
        setStyleSheet(QStringLiteral("QLabel { color: maroon; }"));
    }
    lblAuditingPic->setVisible(StateLetter == QLatin1Char('D'));
    if (ColumnsBuilt) {
        ColumnsBuilt = false;
        layoutGridColumns();
    }
    if (billId != 0) {
        if (!loadStoredBill(billId, asReturnSource))
            return;
    } else {
        // After a save tbSaveClick calls with this flag off, so the buyer and warehouse of the
        // last sale carry over where no default replaces them, and the shop stays. On opening a
        // window the flag is on and they start afresh.
        if (ClearHeaderOnNewBill) {
            CashAccountID.clear();
            ClientID.clear();
            StockID.clear();
            StockID2.clear();
            ShopID = GetShopID();
            edtBillNumber->clear();
        }
        // A number is proposed from the last counter with option 13 on and BillNumberNewBill at 0.
        // The date handed to the format is the business date with the clock's time, so a sale
        // after midnight still gets the day it is booked on.
        if (SysOption(13) && BillNumberNewBill == 0) {
            const int counter = frame::LastBillCounter(BillNumberPrefix, billType);
            edtBillNumber->setText(FormatBillNumber(counter, BillNumberFormat, QDateTime(GetBusinessDate(), QTime::currentTime())));
        }
        comment_edit->clear();
        edtBillDate->setText(GetBusinessDate().toString(QStringLiteral("yyyy-MM-dd")));
        money_edit->setText(QStringLiteral("0"));
        lblChange->setText(QStringLiteral("0"));
        edtRasureChiao->setText(QStringLiteral("0"));
        InvoiceNo.clear();
        MethodPay = 0;
        // closeEvent refuses to close while NetPayNumber or one of the two memos holds something,
        // so emptying them here is what lets the window close after an online-paid bill has been
        // saved.
        NetPayNumber.clear();
        MemoOne.clear();
        MemoTwo.clear();
        SourceNumber.clear();
        SourceNetPayNumber.clear();
        SourceMemoOne.clear();
        SourceMemoTwo.clear();
        if (SysOption(118)) {
            PersonID.clear();
            person_edit->clear();
        }
        MainGrid->ClearAllRows();
        // Fills what was just cleared: default buyer, warehouse and department, and the operator
        // as seller unless option 118 is on, in which case the seller was emptied above.
        ReadRetailSettings();
        // The operator sells as himself; with option 89 in his own department.
        if (SysOption(41) && GetUserID() != QLatin1String("00000")) {
            person_edit->setEnabled(false);
            // The lookup comes after the settings because it replaces the default department; if
            // it finds no row, the default stays. m_pickedId is updated with it so that the box
            // and its ID agree.
            if (SysOption(89) && !PersonID.isEmpty()) {
                TClientDataSet dept;
                if (PrepareSQLInto(dept, QStringLiteral("select d.SelfID,d.LongName from AAAAABS d,AAAAADG e where d.SelfID = e.BranchID and e.SelfID =")
                                             + tillQuoted(PersonID)) >= 0
                    && !dept.IsEmpty()) {
                    BranchID = FieldText(dept, "SelfID");
                    Branch_Edit->setText(FieldText(dept, "LongName"));
                    m_pickedId[Branch_Edit] = BranchID;
                }
            }
        }
    }
    MainGrid->SetRow(1);
    MainGrid->SetColByColIndex(BillColumn(1));
    RecalcRetailTotals();
    // Needed for a stored bill opened for viewing, where ReadRetailSettings returns before it
    // reads the account. An entry that is present but empty falls back to the same account as a
    // missing one.
    CashAccountID = ReadClientIni(QStringLiteral("RETAIL_Accountinfo_ID"), QStringLiteral("0000100003"), tillRetailSection());
    if (CashAccountID.isEmpty())
        CashAccountID = QStringLiteral("0000100003");
    if (billId != 0) {
        LoadRetailPayLines(billId);
    } else {
        BuildPayGrid();
        FillDefaultPayRow(true);
    }
    Ready = true;
}

// Fills header and goods from a stored bill. With asReturnSource the same data starts a new return
// instead: the old number goes to SourceNumber and into the summary, and SourceAwareBillID becomes
// 0, so the return is not taken for the bill it came from.
bool TfrmBillPosRetail::loadStoredBill(int billId, bool asReturnSource)
{
    // Read first, because the header below has to overwrite the default buyer, warehouse and
    // department.
    ReadRetailSettings();
    TClientDataSet head;
    if (ycb::retail::SrvLoadRetailBillHeader(billId, head) < 0 || head.IsEmpty()) {
        QString answer;
        ShowMessageForm(QStringLiteral("提示信息"), QStringLiteral("这张单据不存在,可能已经被其他用户删除！"), QStringLiteral("myok"), answer);
        Ready = false;
        return false;
    }
    const auto f = [&head](const char* name) { return FieldText(head, name); };
    if (asReturnSource) {
        SourceAwareBillID = 0;
        SourceNumber = f("NUMBER");
        comment_edit->setText(QStringLiteral("原零售单:") + f("NUMBER") + QStringLiteral("| ") + f("SUMMARY"));
    } else {
        edtBillNumber->setText(f("NUMBER"));
        comment_edit->setText(f("SUMMARY"));
    }
    edtBillDate->setText(f("DATE").left(10));
    ClientID = f("ClientID");
    PersonID = f("PersonID");
    StockID = f("StockID");
    StockID2 = f("StockID2");
    BranchID = f("BranchID");
    Client_Edit->setText(f("ClientName"));
    ClientPriceMode = f("ClientPriceMode").toInt();
    person_edit->setText(f("ETYPE"));
    stock_edit->setText(f("KTYPE"));
    ShopID = f("ShopID");
    IsMobileBill = f("IsMobileBill").toInt();
    MethodPay = f("MethodPay").toInt();
    InvoiceNo = f("InvoiceNo");
    // The sale's payment references must not become those of the return: closeEvent would see an
    // online payment that has to be saved and keep the window open. They go to the Source fields
    // instead.
    if (asReturnSource) {
        SourceNetPayNumber = f("NetPayNumber");
        SourceMemoOne = f("MemoOne");
        SourceMemoTwo = f("MemoTwo");
        InvoiceNo.clear();
    } else {
        NetPayNumber = f("NetPayNumber");
        MemoOne = f("MemoOne");
        MemoTwo = f("MemoTwo");
    }
    if (!BranchID.trimmed().isEmpty())
        Branch_Edit->setText(GetBasicNameByKind(QLatin1Char('D'), BranchID));
    // An abolished bill is shown in red when it is viewed; opened in another mode it keeps the
    // normal colours.
    if (f("Abolish") == QLatin1String("T") && EditMode == QLatin1Char('I'))
        for (QWidget* w : std::initializer_list<QWidget*>{edtBillDate, edtBillNumber, Client_Edit, person_edit, Branch_Edit, comment_edit,
                                                          stock_edit, money_edit, MainGrid, edtRasureChiao})
            w->setStyleSheet(QStringLiteral("color: red;"));
    VIPCardID = f("VIPCardID").toInt();
    VIPDiscount = f("VIPDiscount").toInt();
    // The card a stored bill was sold on shows with it; its prices stay as they were stored.
    if (VIPCardID > 0 && !f("VIPCardNo").isEmpty()) {
        edtCardNO->setText(f("VIPCardNo"));
        pnlCardInfo->setVisible(!asReturnSource);
    }
    for (TExEdit* e : {Client_Edit, stock_edit, person_edit, Branch_Edit})
        m_pickedId[e] = e == Client_Edit ? ClientID : e == stock_edit ? StockID : e == person_edit ? PersonID : BranchID;

    TClientDataSet lines;
    ycb::retail::SrvLoadRetailBillLines(billId, lines);
    // Sorting by BillDetailID fixes the order of the rows, so the goods appear in the same
    // sequence at each loading.
    lines.SetIndexFieldNames(QStringLiteral("BillDetailID"));
    int row = 1;
    // Quantities are shown without their sign: a stored -3 appears as 3. The quantity and the
    // totals kept in Rows lose their sign too, though not their decimals.
    const auto q = [](double v) { return RoundByKindText(1, std::abs(v)); };
    for (lines.First(); !lines.Eof(); lines.Next()) {
        const auto t = [&lines](const char* name) { return FieldText(lines, name); };
        const auto d = [&lines](const char* name) { return ParseFloat(FieldText(lines, name)); };
        const int orientation = t("Orientation").toInt();
        // 1001 marks goods, and 1011 with the rounding account marks the rounding, the same codes
        // that goodsLines and sendLines write. The pay rows are loaded separately by
        // LoadRetailPayLines once InitBill goes on.
        if (orientation == 1001) {
            if (row >= MainGrid->RowCount()) {
                // Grid and Rows grow together; growing the grid alone would leave Rows[row] below
                // out of range. With 51 grid rows, the 51st goods line arrives at row 51 and
                // raises both to 52.
                MainGrid->SetRowCount(row + 1);
                Rows.resize(size_t(row + 1));
            }
            setCell(0, row, QString::number(row));
            setCell(1, row, t("PCodeName"));
            setCell(2, row, t("PLongName"));
            setCell(17, row, q(d("Quantity")));
            setCell(20, row, RoundByKindText(2, d("PRICE")));
            setCell(21, row, FloatToStr(d("SumTo")));
            // A discount of 0 or nearly so counts as none given and becomes 1, the full price,
            // both in the cell and in Rows.
            setCell(22, row, RoundByKindText(4, d("DISCOUNT") < 0.00001 ? 1 : d("DISCOUNT")));
            if (std::abs(d("Quantity")) > 0.00001)
                setCell(23, row, RoundByKindText(2, d("DISCOUNTPRICE")));
            setCell(24, row, FloatToStr(d("DiscountSumTo")));
            // The tax rate is stored as a fraction and shown as a percentage: 0.13 becomes 13 in
            // the cell, while Rows keeps 0.13.
            setCell(25, row, RoundByKindText(5, d("TAX") * 100));
            setCell(26, row, RoundByKindText(3, d("TaxAtion")));
            setCell(27, row, RoundByKindText(2, d("TAXPRICE")));
            setCell(28, row, FloatToStr(d("TaxSumTo")));
            setCell(45, row, t("Memo"));
            setCell(6, row, t("PBarCode"));
            setCell(11, row, t("uLongName"));
            BillRow& r = Rows[size_t(row)];
            r.SelfID = t("WareId");
            r.ParentID = t("ParentID");
            r.IndexID = t("IndexID").toInt();
            r.CostPrice = d("CostPrice");
            r.WareNumber = t("WareNumber").toInt();
            r.BlockNumber = t("BlockNumber");
            r.ProduceDate = t("ProduceDate");
            r.OverdueDate = t("OverdueDate");
            r.CostingMode = t("CostingMode").toInt();
            r.UnitNo = t("UnitNo").toInt();
            r.UnitID = t("UnitID");
            // A unit rate of 0 is read as 1, so a line stored without one is not converted.
            r.UnitRate = d("UnitRate") == 0 ? 1 : d("UnitRate");
            r.SpecialPrice = t("SpecialPrice").toInt();
            r.StrictSerial = t("StrictSerial").toInt();
            r.BillDetailID = t("BillDetailID").toInt();
            r.Quantity = std::abs(d("Quantity"));
            r.Price = d("PRICE");
            r.SumTo = std::abs(d("SumTo"));
            r.Discount = d("DISCOUNT") < 0.00001 ? 1 : d("DISCOUNT");
            r.DiscountPrice = d("DISCOUNTPRICE");
            r.DiscountSumTo = std::abs(d("DiscountSumTo"));
            r.Tax = d("TAX");
            r.TaxAtion = std::abs(d("TaxAtion"));
            r.TaxPrice = d("TAXPRICE");
            r.TaxSumTo = std::abs(d("TaxSumTo"));
            // The return's line remembers the sale it came from by type, bill and line; goodsLines
            // sends these as positions 45 to 47. A line without a usable type counts as coming
            // from a 117.
            if (asReturnSource) {
                r.SourceBillType = t("BillType").toInt() > 0 ? t("BillType").toInt() : 117;
                r.SourceMasterID = billId;
                r.SourceDetailID = r.BillDetailID;
            }
            LoadRowMemoFields(row, lines);
            ycb::bills::LoadRetailRowColorSize(billId, r.BillDetailID, Rows, MainGrid, row);
            ++row;
        } else if (orientation == 1011 && t("AccountID") == kTillRoundingAccount) {
            edtRasureChiao->setText(RoundByKindText(3, d("SumTo")));
        }
        if (!t("AccountID").isEmpty() && t("WareId").isEmpty() && EditMode == QLatin1Char('I'))
            lblRealSumTo->setText(RoundByKindText(3, d("SumTo")));
    }
    lines.Close();
    return true;
}

int TfrmBillPosRetail::LoadRowMemoFields(int row, const TClientDataSet& lines)
{
    // Entry i takes MemoField i + 1, cut to 100 characters, so MemoField1 lands in LineFields[0]
    // and MemoField10 in LineFields[9]. Row 0 and rows beyond the end of Rows are passed over.
    // sendLines sends the fields back in the same order.
    if (row <= 0 || size_t(row) >= Rows.size())
        return 0;
    for (int i = 0; i < 10; ++i)
        Rows[size_t(row)].LineFields[size_t(i)] = FieldText(lines, QStringLiteral("MemoField%1").arg(i + 1).toLatin1().constData()).left(100);
    return 0;
}

// Counts the operator's own parked bills of this type in the current company; 4 is the state that
// sendMaster and goodsLines treat as parked. A query that fails with a negative code counts as 0,
// and closeEvent then closes without the reminder.
int TfrmBillPosRetail::CountParkedBills(int billType)
{
    TClientDataSet ds;
    const QString sql = QStringLiteral("SELECT COUNT(*) AS HangUpCount FROM AAAAABK WHERE Draft = %1 AND BillType = %2 And AuditingMan = %3 AND CompanyID =  %4")
                            .arg(4)
                            .arg(billType)
                            .arg(tillQuoted(GetUserID()), tillQuoted(GetCompanyID()));
    if (PrepareSQLInto(ds, sql) < 0)
        return 0;
    return FieldText(ds, "HangUpCount").toInt();
}

// Turns a negative result and a thrown call error alike into false, so a caller needs no try of
// its own but cannot tell the two apart.
bool TfrmBillPosRetail::DeleteParkedBill(qint64 billId)
{
    try {
        return ycb::retail::SrvDeleteRetailBill(billId) >= 0;
    } catch (const std::exception&) {
        return false;
    }
}

// The checks go from strict to mild: a viewed bill closes at once, a bill with an online payment
// cannot be closed, goods bring the save question, and parked bills a reminder. Returning as soon
// as the event is ignored keeps later questions from appearing for a window that stays open.
void TfrmBillPosRetail::closeEvent(QCloseEvent* event)
{
    if (EditMode == QLatin1Char('I')) {
        event->accept();
        return;
    }
    if (!NetPayNumber.isEmpty() || !MemoOne.isEmpty() || !MemoTwo.isEmpty()) {
        QString answer;
        ShowMessageForm(QStringLiteral("提示"), QStringLiteral("手机支付成功，请先保存单据或挂单再退出！"), QStringLiteral("myok"), answer);
        event->ignore();
        return;
    }
    if (lastGoodsRow() > 0) {
        if (Ready && PosLineDisplay)
            PosLineDisplay->ShowAmount(lblChange->text(), 4);
        askToSaveOnClose(event);
        if (!event->isAccepted())
            return;
    }
    // The reminder comes after a save and with an empty grid too. Confirming it keeps the window
    // open so that the parked bills can be dealt with; any other answer closes it.
    const int parked = CountParkedBills(BillType);
    if (parked > 0) {
        QString answer;
        ShowMessageForm(QStringLiteral("单据处理"),
                        QStringLiteral("您还有 %d 张挂起的零售单未处理，选确定打开挂单查询,选取消强制退出?").replace(QStringLiteral("%d"), QString::number(parked)),
                        QStringLiteral("myokcancel"), answer);
        if (answer == QLatin1String("myok")) {
            event->ignore();
            return;
        }
    }
    event->accept();
}

// 是 saves, 否 closes without saving, 取消 or Esc leave the bill as it was.
void TfrmBillPosRetail::askToSaveOnClose(QCloseEvent* event)
{
    switch (AskYesNoCancel(this, QStringLiteral("单据处理"), QStringLiteral("是否保存录入的数据？按 ESC 取消。"))) {
    case 1: {
        const int r = SaveRetailBill();
        // Closes only if the save went through: SaveRetailBill gives 1 or 2 for a stored bill and
        // -1 for a refusal. After a refusal the window stays, with the goods still in it.
        event->setAccepted(r != -1 && r != 0);
        break;
    }
    case 2: event->accept(); break;
    default: event->ignore(); break;
    }
}

void TfrmBillPosRetail::tbSaveClick()
{
    // Saving stops a second key press from starting another save while the first one is in a
    // message box, which runs the event loop and can deliver the key.
    if (Saving || EditMode == QLatin1Char('I'))
        return;
    // The save keys reach here past the disabled button: the administrator only tests the till.
    if (GetUserID() == QLatin1String("00000")) {
        QString answer;
        ShowMessageForm(QStringLiteral("提示"),
                        QStringLiteral("管理员不能保存零售单！请在\"用户权限设置\"中增加收银员并授予零售单权限，"
                                       "再用\"更换用户\"以收银员登录后录入零售单。"),
                        QStringLiteral("myok"), answer);
        return;
    }
    Saving = true;
    // A server call that fails under the save ends it through the event loop's catch: the till
    // must still take the next save.
    const auto unlock = qScopeGuard([this] { Saving = false; });
    // The money is raised to the amount due but not cut down: with 87.50 due, an entry of 0
    // becomes 87.50 and one of 100 stays. The 0.00001 absorbs floating-point noise, so an exact
    // payment is not rewritten.
    const double due = CashDue();
    if (ParseFloat(money_edit->text()) < due - 0.00001)
        money_edit->setText(RoundByKindText(3, due));
    UpdateReceivedAndChange();
    FillDefaultPayRow(true);
    // The save's checks put the paid total into 收款; the prompt shows what was handed over.
    const QString tendered = money_edit->text();
    const int r = SaveRetailBill();
    Saving = false;
    if (r != 1 && r != 2) {
        // Refused: the cashier puts the field right and saves again with the money handed over.
        money_edit->setText(tendered);
        UpdateReceivedAndChange();
        return;
    }
    // Printing and the change prompt come before InitBill, which clears the goods and sets the
    // change back to 0.
    if (SysOption(109))
        tbPrintClick();
    ShowChangeDuePrompt(OpenedBillType, lblFactSumTo->text(), tendered, lblChange->text());
    // The link is off while InitBill moves the grid's row, and the header flag is off so that a
    // buyer picked for this sale can serve the next one. Both are put back afterwards. InitBill
    // leaves Live off, so it is set again here before the totals.
    const bool link = m_gridLink;
    m_gridLink = false;
    ClearHeaderOnNewBill = false;
    InitBill(OpenedBillType, OpenedBillID, PrevStateLetter, false);
    ClearHeaderOnNewBill = true;
    m_gridLink = link;
    Live = true;
    RecalcRetailTotals();
    EditName->setFocus();
}

// Runs the checks in turn and posts if none of them refuses. The result is -1 for a refusal,
// otherwise SaveKind: 2 for a draft and 1 for the other saves. PostRetailBill stands last because
// from there on the server holds data that would have to be removed again.
int TfrmBillPosRetail::SaveRetailBill()
{
    if (PosLineDisplay)
        PosLineDisplay->ShowAmount(lblChange->text(), 4);
    // Option 72: every sale is paid by a stored-value card.
    if (SysOption(72) && !StoredValueCard) {
        tbDiscountCardClick(true);
        TClientDataSet card;
        if (!ycb::members::LoadMemberCard(card, edtCardNO->text().trimmed()) || card.RecordCount() == 0)
            return -1;
        // The card covers its balance plus the overdraft limit. A balance of 50 with a limit of 20
        // lets 70 through; at 70.01 the sale is refused and the card is taken off the till.
        const double covers = card.FieldByName(QStringLiteral("BalanceMoney")).AsFloat() + card.FieldByName(QStringLiteral("LimitOverdrawMoney")).AsFloat();
        if (ParseFloat(lblFactSumTo->text()) > covers + 0.00001) {
            QString answer;
            ShowMessageForm(QStringLiteral("提示信息"), QStringLiteral("超过储值卡的余额和透支额度！"), QStringLiteral("myok"), answer);
            ClearMemberCardOnTill();
            sbMultiPayClickClick();
            return -1;
        }
    }
    SaveKind = SaveOption == 2 ? 2 : 1;
    // ValidateRetailBill returns true when the bill must not be saved, the opposite sense of the
    // checks after it. P is passed for a draft, A for the other saves.
    if (ValidateRetailBill(SaveKind == 2 ? QLatin1Char('P') : QLatin1Char('A'))) {
        if (SaveKind == 1)
            EditMode = QLatin1Char('E');
        if (MultiPayGrid->isVisible())
            MultiPayGrid->setFocus();
        return -1;
    }
    if (BillType == 117 && (SysOption(86) || SysOption(87)) && !CheckRetailPrices()) {
        if (SaveKind == 1)
            EditMode = QLatin1Char('E');
        return -1;
    }
    if (HasCardOnBill() && MemberCard && !CheckMemberCardLimits())
        return -1;
    // A sale beyond stock asks as every posting that takes goods out does (option 83).
    if (BillType == 117 && SaveKind == 1 && SysOption(83)) {
        // Service goods are left out of the stock question. A line without its own warehouse takes
        // the bill's, as goodsLines does when sending, so the question concerns the same warehouse
        // the goods will leave.
        QList<ycb::bills::TStockOutLine> out;
        for (int row = 1; row < MainGrid->RowCount() && size_t(row) < Rows.size(); ++row) {
            const BillRow& r = Rows[size_t(row)];
            if (!r.SelfID.isEmpty() && r.IsServiceWare != 1)
                out << ycb::bills::TStockOutLine{cell(1, row), cell(2, row), r.SelfID, r.StockID.isEmpty() ? StockID : r.StockID,
                                                 r.PositionID, std::abs(num(17, row)), r.WareNumber, r.CostingMode};
        }
        if (!ycb::bills::AskNegativeStock(out)) {
            EditMode = QLatin1Char('E');
            return -1;
        }
    }
    qint64 id = 0;
    if (!PostRetailBill(id)) {
        EditMode = QLatin1Char('E');
        return -1;
    }
    // The callback hears of saves of kind 1, not of drafts. It gets OpenedBillID, the ID the
    // window was opened with, which is 0 for a new bill; the stored ID is in SavedBillID.
    if (SaveKind == 1 && OnChange)
        OnChange(this, BillType, SaveKind, OpenedBillID);
    return SaveKind;
}

// Builds one list of 72 positions per goods row. The order is what the server call expects, so a
// value must not move. lineRows receives the grid row of each line sent, which sendLines needs
// because skipped rows make list index and grid row differ.
QList<QVariantList> TfrmBillPosRetail::goodsLines(qint64 billId, int state, const QString& date, std::vector<int>* lineRows) const
{
    QList<QVariantList> out;
    for (int row = 1; row < MainGrid->RowCount() && size_t(row) < Rows.size(); ++row) {
        const BillRow& r = Rows[size_t(row)];
        // A row with neither goods nor quantity ends the bill, whatever stands below it, while a
        // row with a quantity but no goods is passed over. With goods in rows 1 and 3 and a bare
        // quantity in row 2, lineRows becomes 1, 3.
        if (r.SelfID.isEmpty() && std::abs(num(17, row)) < 0.00001)
            break;
        if (r.SelfID.isEmpty())
            continue;
        const double qty = num(17, row);
        QVariantList a(72, 0);
        a[0] = GetUserID();
        a[1] = GetCompanyID();
        a[2] = billId;
        a[3] = QStringLiteral("0000100001");
        a[4] = ClientID;
        a[5] = PersonID;
        a[6] = r.StockID.isEmpty() ? StockID : r.StockID;
        a[7] = StockID2;
        a[8] = r.SelfID;
        // A parked bill keeps no shelf positions.
        a[9] = state == 4 ? QString() : r.PositionID;
        a[10] = state == 4 ? QString() : r.PositionID2;
        a[11] = RoundByKind(1, qty);
        a[12] = RoundByKind(6, r.ReferUnitRate);
        a[13] = RoundByKind(1, r.ReferQuantity);
        a[14] = RoundByKind(4, r.Discount);
        a[15] = RoundByKind(2, r.DiscountPrice);
        // The cost total is worked out from the grid's quantity, the same figure that goes out at
        // position 11, and not from a total kept in Rows.
        a[16] = RoundByKind(3, qty * r.CostPrice);
        a[17] = RoundByKind(2, r.CostPrice);
        a[18] = r.BlockNumber;
        a[19] = r.WareNumber;
        a[20] = RoundByKind(2, r.Price);
        a[21] = RoundByKind(3, r.SumTo);
        a[22] = r.ProduceDate;
        a[23] = r.OverdueDate;
        a[24] = r.GermNumber;
        a[25] = r.InspectNO;
        a[26] = RoundByKind(2, r.TaxPrice);
        a[27] = RoundByKind(3, r.TaxAtion);
        a[28] = cell(45, row);
        a[29] = date;
        a[30] = 1001;
        a[31] = 1;
        a[32] = RoundByKind(3, r.TaxSumTo);
        a[33] = RoundByKind(5, r.Tax);
        a[34] = RoundByKind(3, r.DiscountSumTo);
        a[35] = r.SerialText;
        a[36] = state;
        a[37] = BillType;
        a[38] = r.CostingMode;
        a[39] = r.UnitNo;
        a[40] = r.UnitID;
        a[41] = r.UnitRate;
        a[42] = r.OrderBillType;
        a[43] = r.OrderMasterID;
        a[44] = r.OrderDetailID;
        a[45] = r.SourceBillType;
        a[46] = r.SourceMasterID;
        a[47] = r.SourceDetailID;
        for (int i = 55; i <= 57; ++i)
            a[i] = QString();
        a[58] = BranchID;
        // A line priced at 0 is sent with the gift flag 1, whatever GiftFlag holds.
        a[60] = std::abs(r.Price) < 0.00001 ? 1 : r.GiftFlag;
        a[61] = VIPCardID;
        a[62] = r.Extra.IsCardFreeWare;
        a[66] = cell(60, row);
        a[67] = num(61, row);
        a[68] = cell(54, row);
        a[69] = cell(55, row);
        a[70] = QVariant();
        a[71] = QVariant();
        out << a;
        if (lineRows)
            lineRows->push_back(row);
    }
    return out;
}

QVariantList TfrmBillPosRetail::moneyLine(qint64 billId, const QString& account, double amount, int orientation,
                                          int state, const QString& date) const
{
    // Payments and rounding travel in the same 72 positions as goods, so they can share one list
    // with them. The account stands at 3 and the amount at both 21 and 34. The list starts as
    // zeros, so the positions that hold text are emptied one by one.
    QVariantList a(72, 0);
    a[0] = GetUserID();
    a[1] = GetCompanyID();
    a[2] = billId;
    a[3] = account;
    a[4] = ClientID;
    a[5] = PersonID;
    a[6] = StockID;
    for (int i : {7, 8, 9, 10, 18, 22, 23, 24, 25, 28, 55, 56, 57, 66, 68, 69})
        a[i] = QString();
    a[21] = RoundByKind(3, amount);
    a[34] = RoundByKind(3, amount);
    a[29] = date;
    a[30] = orientation;
    a[35] = QString();
    a[36] = state;
    a[37] = BillType;
    a[41] = 1.0;
    a[58] = BranchID;
    a[70] = QVariant();
    a[71] = QVariant();
    return a;
}

bool TfrmBillPosRetail::PostRetailBill(qint64& billId)
{
    billId = 0;
    try {
        // billId goes in by reference and is set as soon as the master is stored, so the handler
        // below knows which bill to remove even though this call did not return.
        return sendRetailBill(billId);
    } catch (const std::exception& e) {
        // A call the server refused (a right it decides, a malformed value): the half-sent bill
        // goes, and the cashier keeps the bill on the till.
        if (billId > 0)
            ycb::retail::SrvDeleteRetailBill(billId);
        QString answer;
        ShowMessageForm(QStringLiteral("保存错误"), QStringLiteral("在保存单据时发生下列错误，不能保存。\r错误类型：") + QString::fromUtf8(e.what()),
                        QStringLiteral("myok"), answer);
        billId = 0;
        return false;
    }
}

// The master call of the save modes: the till's own bill (-100), a sales bill or its draft
// (0), or the retail copy of a posted sales bill (state -100, linked by position 6).
qint64 TfrmBillPosRetail::sendMaster(int storedType, int arg3, int state, qint64 linkedId)
{
    // Returns the new bill's ID; the callers take 0 or less as a refusal. The three uses fill the
    // same 60 positions and differ in type, arg3, state and the link in m[5].
    const QString date = edtBillDate->text().trimmed();
    QVariantList m(60, 0);
    m[0] = GetUserID();
    m[1] = GetCompanyID();
    m[2] = arg3;
    m[3] = date;
    m[4] = edtBillNumber->text();
    m[5] = linkedId;
    m[6] = storedType;
    m[7] = QStringLiteral("零售业务：") + comment_edit->text();
    m[8] = QString();
    m[9] = ClientID;
    m[10] = ClientID;
    m[11] = state == 4 ? GetUserID() : PersonID; // a parked bill belongs to its operator
    m[12] = StockID;
    m[13] = StockID2;
    m[14] = QStringLiteral("1");
    m[15] = QString();
    m[17] = QString();
    m[18] = GetUserID();
    m[19] = state;
    m[20] = QStringLiteral("F");
    m[23] = state == 4 ? QString() : date;
    m[25] = BranchID;
    m[26] = VIPCardID;
    // Both card marks also need a card ID, so a mark that is on without a card goes out as false.
    m[27] = MemberCard && VIPCardID > 0;
    m[28] = StoredValueCard && VIPCardID > 0;
    m[29] = double(VIPDiscount);
    m[31] = QString();
    m[32] = InvoiceNo;
    m[33] = QString();
    // Read from the label and not summed again, so the totals must be up to date before the save
    // starts.
    m[35] = ParseFloat(lblRealSumTo->text());
    m[36] = QString();
    m[38] = QString();
    m[42] = 1;
    m[43] = IsMobileBill;
    m[48] = MemoOne;
    m[49] = MemoTwo;
    m[51] = ShopID;
    m[52] = BillNumberPrefix;
    m[53] = MethodPay;
    m[54] = NetPayNumber;
    m[55] = QString();
    m[58] = 1;
    m[59] = QVariant();
    return SrvSaveBillMaster(m);
}

// Goods lines, the paid pay-grid rows and the rounding; a refused line removes the bill as
// `removeAs` says ('R' the till's bill, 'B' a sales bill).
bool TfrmBillPosRetail::sendLines(qint64 id, int storedType, int state, QChar removeAs)
{
    const QString date = edtBillDate->text().trimmed();
    std::vector<int> lineRows;
    // Goods come first in the list, then payments, then the rounding. The code below depends on
    // this: an index under goodsCount is a goods line and can be looked up in lineRows.
    QList<QVariantList> lines = goodsLines(id, state, date, &lineRows);
    // goodsLines writes the window's own type, but the lines must match their master: a sale kept
    // as a sales bill needs 115 here in place of 117.
    for (QVariantList& l : lines)
        l[37] = storedType;
    const int goodsCount = int(lines.size());
    lines << SaveRetailPayLines(id, storedType, state, date);
    if (!edtRasureChiao->text().trimmed().isEmpty())
        edtRasureChiao->setText(RoundByKindText(3, ParseFloat(edtRasureChiao->text())));
    const double rasure = RoundByKind(3, ParseFloat(edtRasureChiao->text()));
    // The rounding is a money line on its own account, and loadStoredBill finds it again by that
    // account and 1011. An amount within 0.00001 of zero gets no line.
    if (std::abs(rasure) > 0.00001) {
        QVariantList r = moneyLine(id, kTillRoundingAccount, rasure, 1011, state, date);
        r[37] = storedType;
        lines << r;
    }
    int failedAt = -1;
    int code = SrvSaveBillLines(lines, &failedAt);
    // Each goods line's colour and size and its custom fields go with it; a refused one refuses
    // the line.
    const QChar library = storedType == 117 || storedType == 118 ? QLatin1Char('R') : QLatin1Char('D');
    // Runs after the lines are stored, because it needs each line's ID. The loop ends at the first
    // negative code with failedAt at that line, so the message can name its goods.
    for (int i = 0; code >= 0 && i < goodsCount; ++i) {
        const int lineId = lines[i].value(kLineIdIndex).toInt();
        const int row = lineRows[size_t(i)];
        code = ycb::bills::SaveRetailRowColorSize(library, int(id), lineId, Rows, MainGrid, row);
        const auto& fields = Rows[size_t(row)].LineFields;
        // Custom fields take one more call per line, so a line whose ten fields are all empty is
        // skipped. A server error becomes -1 here and takes the same way out as a refused line.
        if (code >= 0 && std::any_of(fields.begin(), fields.end(), [](const QString& f) { return !f.isEmpty(); })) {
            QVariantList args{GetUserID(), GetCompanyID(), id, lineId, storedType};
            for (const QString& f : fields)
                args << f;
            try {
                code = ResultCode(CallServer(30041, args << 0));
            } catch (const ServerCallError&) {
                code = -1;
            }
        }
        if (code < 0)
            failedAt = i;
    }
    if (code < 0) {
        // Goods alone have a name to show; if a payment or the rounding was refused, the name
        // stays empty.
        const QString name = failedAt >= 0 && failedAt < goodsCount ? cell(2, lineRows[size_t(failedAt)]) : QString();
        ShowSaveRowError(removeAs, BillType, int(id), name, code);
        return false;
    }
    return true;
}

bool TfrmBillPosRetail::sendRetailBill(qint64& billId)
{
    const auto failed = [] {
        QString answer;
        ShowMessageForm(QStringLiteral("提示信息"), QStringLiteral("保存数据失败，请稍候重试！"), QStringLiteral("myok"), answer);
        return false;
    };
    // Mode 1 posts a sales bill, so it asks for two further rights. Both are checked before
    // anything is stored.
    if (SaveOption == 1 && (!CheckRight(BillType, 3, true) || !CheckRight(404, 1, true)))
        return false;
    if (!CheckRetailBillNumber())
        return false;
    if (SaveOption == 1 || SaveOption == 2)
        return sendSalesBill(billId);
    // The order matters: master, lines, card, completion, posting. The lines need the master's ID,
    // and the card is written before the completion so that no money is booked for a card that
    // could not be charged.
    const qint64 id = sendMaster(BillType, -100, 3, 0);
    if (id <= 0)
        return failed();
    SavedBillID = id;
    billId = id;
    if (!sendLines(id, BillType, 3, QLatin1Char('R')))
        return false;
    if (!writeStoredValueToCard(id, false))
        return false;
    // The completion books the money; a refusal there must not read as a saved bill.
    const int completed = ycb::retail::SrvCompleteRetailBill(BillType, id);
    if (completed < 0) {
        ShowSaveRowError(QLatin1Char('R'), BillType, int(id), QString(), completed);
        return false;
    }
    ycb::retail::SrvPostRetailBill(id, BillType);
    sendCardNotice();
    // The number service is called for a bill that was entered new; one opened from storage
    // already has its number.
    if (OpenedBillID == 0)
        SrvBillNumber(BillNumberPrefix, 4, BillType);
    return true;
}

// A goods the posting found no cost for: the cashier types one, every line of the goods takes
// it, and the bill is saved again from the start.
bool TfrmBillPosRetail::askCostAndSaveAgain(const QString& wareId, qint64& billId)
{
    // The server names the goods by ID alone, so the name for the prompt is looked up in the grid.
    QString name;
    for (int row = 1; row < MainGrid->RowCount() && size_t(row) < Rows.size(); ++row)
        if (Rows[size_t(row)].SelfID == wareId)
            name = cell(2, row);
    QString typed;
    // A result of 0 or less means that no cost was given, and the save ends as refused.
    if (InputNumberBox(2, QStringLiteral("请输入成本价"), QStringLiteral("商品：") + name, typed) <= 0)
        return false;
    const double cost = ParseFloat(typed);
    for (int row = 1; row < MainGrid->RowCount() && size_t(row) < Rows.size(); ++row) {
        if (std::abs(num(17, row)) < 0.00001 && cell(1, row).isEmpty())
            break;
        BillRow& r = Rows[size_t(row)];
        if (r.SelfID == wareId) {
            // The same goods may stand on several rows, so the loop goes on after the first match.
            // At a cost of 2.5, a row of 4 gets a cost total of 10.
            r.CostPrice = cost;
            r.CostSumTo = RoundByKind(3, cost * r.Quantity);
        }
    }
    // The next pass creates its own master and sets the ID anew. Posting reports one goods at a
    // time, so with two goods lacking a cost the cashier is asked twice, one pass after the other.
    billId = 0;
    return sendRetailBill(billId);
}

// Save modes 1 and 2: the bill goes as a sales bill (117 as 115, 118 as 116), posted with its
// retail copy beside it, or kept as a sales-bill draft. Stock and cost move by the posting.
bool TfrmBillPosRetail::sendSalesBill(qint64& billId)
{
    const bool post = SaveOption == 1;
    const int salesType = BillType == 117 ? 115 : BillType == 118 ? 116 : 0;
    if (salesType == 0)
        return false;
    // The state is 3 for a bill to be posted and 1 for a draft; master and lines get the same
    // value.
    const int state = post ? 3 : 1;
    const qint64 id = sendMaster(salesType, 0, state, 0);
    if (id <= 0) {
        QString answer;
        ShowMessageForm(QStringLiteral("提示信息"), QStringLiteral("保存数据失败，请稍候重试！"), QStringLiteral("myok"), answer);
        return false;
    }
    SavedBillID = id;
    billId = id;
    if (!sendLines(id, salesType, state, QLatin1Char('B')))
        return false;
    if (post) {
        // The card is charged before posting, so a failed write stops the sale while it is still
        // unposted. If posting fails, the charge is taken back below.
        if (!writeStoredValueToCard(id, false))
            return false;
        QStringList values;
        const int code = SrvPostBill(id, salesType, CheckRight(590, 1, false), IsMobileBill, values);
        // The code below reads values[0] to values[3], and the server may return fewer; padding
        // keeps the indexes in range.
        while (values.size() < 4)
            values << QString();
        // Stands before the -5 branch, because saving again charges the card once more: with 30
        // paid, a sale that needs a cost writes -30, then +30, then -30.
        if (code != 0)
            writeStoredValueToCard(id, true);
        if (code == -5)
            return askCostAndSaveAgain(values[0], billId);
        if (code != 0) {
            ShowPostError(code, values[0], values[1], values[3], values[2]);
            return false;
        }
        // The retail copy: its lines beside the posted sales bill, linked to it by the server.
        const qint64 copy = sendMaster(BillType, -100, -100, id);
        // From here on the sales bill is posted, so a copy refused by its code is reported but the
        // save still counts as done. Returning false would have the cashier save, and so post, the
        // same sale twice.
        bool copied = copy > 0 && sendLines(copy, BillType, -100, QLatin1Char('R'));
        if (copied && ycb::retail::SrvCompleteRetailBill(BillType, copy) < 0) {
            ShowSaveRowError(QLatin1Char('R'), BillType, int(copy), QString(), -1);
            copied = false;
        }
        // A refused line or completion has already shown its own message; this one covers a copy
        // whose master was refused.
        if (!copied && copy <= 0) {
            QString answer;
            ShowMessageForm(QStringLiteral("提示信息"), QStringLiteral("销售单已过账，零售单副本保存失败！"), QStringLiteral("myok"), answer);
        }
        // The retail copy becomes the saved bill once it is complete; otherwise the ID of the
        // sales bill stays.
        if (copied)
            billId = SavedBillID = copy;
        sendCardNotice();
    }
    if (OpenedBillID == 0)
        SrvBillNumber(BillNumberPrefix, 4, BillType);
    return true;
}

// The stored value paid goes onto the card in the reader (sale -1, return +1); `reverse` takes
// it back after a posting that failed. A write that fails removes the bill being stored.
bool TfrmBillPosRetail::writeStoredValueToCard(qint64 billId, bool reverse)
{
    // Without a stored-value card or a pay row for it there is nothing to write, which counts as
    // success, as does an amount of zero below. False therefore means that a needed write failed.
    if (!StoredValueCard || StoredValuePayRow <= 0)
        return true;
    const double paid = RoundByKind(3, ParseFloat(MultiPayGrid->Cells(1, StoredValuePayRow)));
    if (std::abs(paid) < 0.00001)
        return true;
    // A sale takes money off the card: 30 paid writes -30, and +30 when reversed. A return of 30
    // writes +30, and -30 when reversed.
    const double sign = BillType == 117 ? -1 : 1;
    bool written = false;
    try {
        written = ycb::members::ApplyIcCardPayment(edtCardNO->text().trimmed(), reverse ? -sign * paid : sign * paid);
    } catch (const std::exception&) {
        written = false;
    }
    // The bill is removed for a failed forward write alone. On the way back the posting has
    // already failed, and sendSalesBill deals with that result itself.
    if (!written && !reverse)
        ShowSaveRowError(QLatin1Char('R'), BillType, int(billId), QString(), -1);
    return written;
}

// The member-card notice of a posted sale (option 159, checked by the notice itself): what the
// stored value paid, or the net total of a discount card.
void TfrmBillPosRetail::sendCardNotice()
{
    if (VIPCardID <= 0 || (!MemberCard && !StoredValueCard))
        return;
    const double net = ParseFloat(lblRealSumTo->text());
    // With a stored-value card the notice carries the net total and the part paid from the card,
    // for instance 100 and 30, or 0 if no pay row belongs to the card. With a discount card the
    // net total stands in both places.
    if (StoredValueCard) {
        const double paid = StoredValuePayRow > 0 ? ParseFloat(MultiPayGrid->Cells(1, StoredValuePayRow)) : 0.0;
        SendMemberCardSms(2, QString::number(VIPCardID), 1, net, paid, 0);
    } else {
        SendMemberCardSms(1, QString::number(VIPCardID), 1, net, net, 0);
    }
}

// Runs one window from opening to deletion. The form is deleted as soon as OpenBill returns, so
// that call has to last until the window is closed. Action and state change places between this
// function and OpenBill; both are QChar, so a swap would go unnoticed.
void RunRetailBill(TfrmBillPosRetail* f, int billType, int billId, QChar action, QChar state,
                   const RetailChangeCallback& onChange)
{
    f->EditPrice->setText(QStringLiteral("0"));
    f->EditDisPrice->setText(QStringLiteral("0"));
    f->OnChange = onChange;
    f->OpenBill(billType, billId, state, action);
    delete f;
}

void OpenRetailBill(int billType, int billId, QChar action, QChar state, const RetailChangeCallback& onChange)
{
    // RunRetailBill takes ownership and deletes the form, so the form has to come from new and
    // must not be used after the call.
    RunRetailBill(new TfrmBillPosRetail, billType, billId, action, state, onChange);
}
