// The production and exchange bill window: creation, the two grids, the layout per bill type,
// opening and loading a bill, and header entry. Grid entry is in uBill_ProduceGrid.cpp, checks,
// saving and the cost commands in uBill_ProduceSave.cpp.
#include "bills/production/uBill_Produce.h"

#include "bills/entry/lines/uQuerySerialNo.h"
#include "bills/framework/BillPrintSets.h"
#include "bills/framework/StoredFields.h"
#include "bills/framework/BillColorSize.h"
#include "bills/framework/BillGridColumns.h"
#include "bills/framework/BillRowRecalc.h"
#include "bills/production/ProductionCalls.h"
#include "bills/trade/TradeCalls.h"
#include "controls/edit/ExEdit.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "controls/print/PrintMenu.h"
#include "forms/MessageForm.h"
#include "forms/gridutil/GridFunctions.h"
#include "forms/gridutil/PrintDataSets.h"
#include "core/login/LoginContext.h"
#include "core/login/Rights.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "core/login/WorkLog.h"
#include "core/lookup/BillTypes.h"
#include "core/lookup/RecordLookups.h"
#include "core/lookup/WareLookups.h"
#include "core/server/ClientDataSet.h"
#include "core/util/DateUtils.h"
#include "core/util/NumberUtils.h"
#include "masterdata/select/SelectRules.h"
#include "masterdata/select/uSelectBasic.h"

#include <QtCore/QTimer>
#include <QtGui/QCloseEvent>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>

#include <cmath>

using namespace ycb::bills;

namespace {

// Starting node passed to SelectBasic when a header field opens the picker window. The pay account
// starts at its own branch instead, and the typed search in edtBillDateKeyDown passes an empty
// root.
const QString kProduceRoot = QStringLiteral("00000");
// Name of the dynamic property that carries a control's number. On header edits it selects which
// ID member a pick fills; on sbShowMemo it holds the memo state, 1 hidden and 2 shown; on the four
// mode buttons it holds 1 to 4.
const char* const kProduceTag = TfrmBaseBillForm::TagProperty;

// The per-type layout of the window.
struct ProduceLayout {
    // The brace initialisers in produceLayoutOf fill these members by position. Adding, removing
    // or reordering one means changing the three return statements there as well, since the
    // strings would otherwise land silently under the wrong name.
    QString caption, stockLabel, endStockLabel, qty1, qty2, payAccount, payTotal;
    bool exchange = false;
};

// Grid one goes with stockLabel and qty1, grid two with endStockLabel and qty2. The two exchange
// types mirror each other: in 119 the goods of grid one leave and those of grid two come in, in
// 120 it is the other way round. Other types get the assembly layout, whose payment captions are
// empty because setupType reads them for exchange bills only.
ProduceLayout produceLayoutOf(int billType)
{
    switch (billType) {
    case 119:
        return {QStringLiteral("进 货 换 货 单"), QStringLiteral("换出仓库"), QStringLiteral("换入仓库"), QStringLiteral("换出数量"),
                QStringLiteral("换入数量"), QStringLiteral("付款账户"), QStringLiteral("实付金额"), true};
    case 120:
        return {QStringLiteral("销 售 换 货 单"), QStringLiteral("换入仓库"), QStringLiteral("换出仓库"), QStringLiteral("换入数量"),
                QStringLiteral("换出数量"), QStringLiteral("收款账户"), QStringLiteral("实收金额"), true};
    default:
        return {QStringLiteral("生产组装单"), QStringLiteral("发货仓库"), QStringLiteral("入货仓库"), QStringLiteral("出库数量"),
                QStringLiteral("入库数量"), QString(), QString(), false};
    }
}

} // namespace

TfrmBillProduce::TfrmBillProduce(QWidget* parent) : TfrmBaseBillForm(parent)
{
    // Closing the window also destroys it, so a caller must not keep using the pointer once the
    // window may have closed.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmBillProduce"));
    // The controls have to exist before FormCreate runs, because that override sets the text of
    // mnOrderNo and sizes both grids.
    buildControls();
    FormCreate();
}

TfrmBillProduce::~TfrmBillProduce()
{
    // The base form clears its own grid with the rows it holds: grid one's.
    ActivateGrid(1);
    if (MainGrid2)
        MainGrid2->ClearAllRows();
}

// ---------------------------------------------------------------------------------------------
// The two grids

void TfrmBillProduce::ActivateGrid(int gridNo)
{
    // Any number other than 2 means grid one, the same reading as in RowsOf.
    gridNo = gridNo == 2 ? 2 : 1;
    // Switching to the grid that is already active does nothing, so callers may ask for a grid
    // without checking first. Before buildGrid2 has made the second grid there is nothing to
    // switch to.
    if (gridNo == m_active || !MainGrid2)
        return;
    // BillRows, MainGrid, CurRow, CurCol and CellText must describe the same grid, since the
    // inherited code works on these members without knowing that there are two grids. Going from
    // grid one to grid two, BillRows receives the second grid's records and m_parkedRows keeps the
    // first grid's until the next switch. Changing one of these members alone would pair the cells
    // of one grid with the records of the other.
    std::swap(BillRows, m_parkedRows);
    // Each grid keeps its own entry cursor.
    m_cursor[m_active] = {CurRow, CurCol, CellText};
    CurRow = m_cursor[gridNo].row;
    CurCol = m_cursor[gridNo].col;
    CellText = m_cursor[gridNo].text;
    MainGrid = GridOf(gridNo);
    // Set last, because the cursor of the outgoing grid was stored above under the old value of
    // m_active.
    m_active = gridNo;
}

// Reaches the records of either grid without switching. The reference names one of the two
// containers, not a grid: after the next ActivateGrid that really switches, the same reference
// shows the other grid's rows. Fetch it again after a switch rather than keeping it.
ycb::bills::BillRows& TfrmBillProduce::RowsOf(int gridNo)
{
    return (gridNo == 2 ? 2 : 1) == m_active ? BillRows : m_parkedRows;
}

// The column is a design index, not a position on screen. A column that the grid does not have
// reads as empty text, so a caller cannot tell a missing column from a blank cell by the result.
QString TfrmBillProduce::GridCell(int gridNo, int col, int row) const
{
    TStringExGrid* g = GridOf(gridNo);
    return g && g->GetColByColIndex(col) >= 0 ? g->GetGridCell(col, row) : QString();
}

// Writing to a column the grid lacks is silently skipped, so callers can fill optional columns
// without asking whether this layout has them.
void TfrmBillProduce::SetGridCell(int gridNo, int col, int row, const QString& text)
{
    TStringExGrid* g = GridOf(gridNo);
    if (g && g->GetColByColIndex(col) >= 0)
        g->SetGridCell(col, row, text);
}

// Row 0 is the heading and never counts as used. Whether a row is used is decided by the SelfID in
// its record, not by the text in its cells, and a grid row beyond the end of the records counts as
// free.
bool TfrmBillProduce::GridRowUsed(int gridNo, int row)
{
    const ycb::bills::BillRows& rows = RowsOf(gridNo);
    return row > 0 && size_t(row) < rows.size() && !rows[size_t(row)].SelfID.isEmpty();
}

// The handlers capture the grid number, so an event is attributed to the grid it came from even if
// the other one is active at that moment. Grid one and grid two get the same set, which means a
// handler added here applies to both.
void TfrmBillProduce::wireGrid(int gridNo)
{
    TStringExGrid* g = GridOf(gridNo);
    // The event filter is what makes a grid active when it receives the focus; see the FocusIn
    // branch of eventFilter.
    g->installEventFilter(this);
    g->OnKeyDown = [this, gridNo](QObject*, int& key, Qt::KeyboardModifiers shift) { MainGridKeyDown(gridNo, key, shift); };
    g->OnDblClick = [this, gridNo](QObject*) { MainGridDblClick(gridNo); };
    g->OnButtonClick = [this, gridNo](QObject*) { MainGridDblClick(gridNo); };
    g->OnExit = [this, gridNo](QObject*) { MainGridExit(gridNo); };
    g->OnSelectCell = [this, gridNo, g](QObject*, int col, int row, bool&) {
        // The grid reports a screen position, while the entry code works with design indexes that
        // stay the same when columns are moved. A position outside the columns is passed on
        // unchanged.
        const TGridCol* c = col >= 0 && col < g->ColCount() ? g->GridCol(col) : nullptr;
        MainGridSelectCell(gridNo, c ? c->ColIndex : col, row);
    };
    g->OnSetEditText = [this](QObject*, int, int, const QString&) { BillChanged = true; };
    // A right click goes to the bill windows' menus (goods reports on the code and name cells,
    // the row menu elsewhere) for the grid clicked, whichever grid was active before.
    g->setContextMenuPolicy(Qt::CustomContextMenu);
    // Drops whatever was connected earlier from this signal to this window, so that one right
    // click runs just the handler below and does not open a second menu.
    disconnect(g, &QWidget::customContextMenuRequested, this, nullptr);
    connect(g, &QWidget::customContextMenuRequested, this, [this, gridNo](const QPoint& pos) {
        ActivateGrid(gridNo);
        MainGridContextMenu(pos);
    });
    // A sort swaps two grid rows at a time: the row records of that grid swap with them.
    g->OnCustomSort = [this, gridNo](QObject*, int, int row, int next) {
        ycb::bills::BillRows& rows = RowsOf(gridNo);
        // Record index and grid row number must stay equal, since the goods ID, stock and cost of
        // a row live in the record and not in a visible cell. Without this swap a sorted grid
        // would show one product and save or price another. The heading row and rows without a
        // record are left alone.
        if (row > 0 && next > 0 && size_t(std::max(row, next)) < rows.size())
            std::swap(rows[size_t(row)], rows[size_t(next)]);
    };
}

void TfrmBillProduce::buildGrid2()
{
    // The inherited grid becomes grid one, so MainGrid1 and MainGrid point to the same object
    // until ActivateGrid(2) moves MainGrid on.
    MainGrid1 = MainGrid;
    MainGrid1->setObjectName(QStringLiteral("MainGrid1"));
    MainGrid1->setToolTip(QStringLiteral("明细数据1"));
    MainGrid1->Tag = 11;
    MainGrid2 = new TStringExGrid(pnlClient);
    MainGrid2->setObjectName(QStringLiteral("MainGrid2"));
    MainGrid2->setToolTip(QStringLiteral("明细数据2"));
    MainGrid2->BusinessMode = bmBillGrid;
    // The hidden link grid is needed for printing: PrintPopupMenuBeforePrint writes the goods IDs
    // into its column 1.
    MainGrid2->SetCreateLinkGrid(true);
    MainGrid2->Tag = 12;
    // The splitter takes the layout slot of grid one, so it has to be inserted while grid one is
    // still in that layout. Adding the grid to the splitter takes it out of the box; done first,
    // indexOf would give -1 and the splitter would be appended at the end.
    Splitter1 = new QSplitter(Qt::Vertical, pnlClient);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    if (auto* box = qobject_cast<QBoxLayout*>(pnlClient->layout()))
        box->insertWidget(box->indexOf(MainGrid1), Splitter1, 1);
    Splitter1->addWidget(MainGrid1);
    Splitter1->addWidget(MainGrid2);
    wireGrid(1);
    wireGrid(2);
}

void TfrmBillProduce::buildControls()
{
    // Comes first because the payment strip further down is placed relative to Splitter1, which is
    // made in here.
    buildGrid2();
    // The tag decides which ID a pick fills: 1 ClientID, 2 StockID, 3 StockID2, 4 PersonID, 5
    // ifcheck, 7 projectid, 8 PayAccountID, 9 PayeeID. The default -1 marks a plain text field
    // without an ID. The numbers are repeated in the switches of edtBillDateExit and
    // applyHeaderPick, and edtBillDateKeyDown treats 1 to 9 as picker fields, so the places must
    // change together.
    auto edit = [this](QWidget* parent, const char* name, int tag = -1) {
        return NewHeaderEdit(parent, name, tag, [this](TExEdit* e) { edtBillDateDblClick(e); });
    };
    auto label = &TfrmBaseBillForm::NewHeaderLabel;
    QGridLayout* grid = NewHeaderGrid();
    QWidget* top = grid->parentWidget();

    Client_Label = label(top, "Client_Label", QStringLiteral("换货单位"));
    Client_Edit = edit(top, "Client_Edit", 1);
    lblChangeType = label(top, "lblChangeType", QStringLiteral("换货类型"));
    cbxChangeType = new QComboBox(top);
    cbxChangeType->setObjectName(QStringLiteral("cbxChangeType"));
    // The order matters: loadStoredBill selects index 1 when the stored NormalChange is 1 and
    // index 0 for anything else.
    cbxChangeType->addItems({QStringLiteral("正常换货"), QStringLiteral("损坏换货")});
    lblChangeSumTo = label(top, "lblChangeSumTo", QStringLiteral("换货限额"));
    edtChangeSumTo = label(top, "edtChangeSumTo", QStringLiteral("0"));
    lblMarginTotal = label(top, "lblMarginTotal", QStringLiteral("换货差额"));
    edtMarginTotal = label(top, "edtMarginTotal", QStringLiteral("0"));
    LabelPayeeName = label(top, "LabelPayeeName", QStringLiteral("结算单位"));
    Payee_edit = edit(top, "Payee_edit", 9);
    Label_In_Stock = label(top, "Label_In_Stock", QStringLiteral("发货仓库"));
    stock_edit = edit(top, "stock_edit", 2);
    Label_Person = label(top, "Label_Person", QStringLiteral("经手人"));
    person_edit = edit(top, "person_edit", 4);
    Label_Branch = label(top, "Label_Branch", QStringLiteral("部门"));
    project_edit = edit(top, "project_edit", 7);
    Label_Out_Stock = label(top, "Label_Out_Stock", QStringLiteral("入货仓库"));
    end_stock_edit = edit(top, "end_stock_edit", 3);
    lbl_DefDiscount = label(top, "lbl_DefDiscount", QStringLiteral("整单折扣"));
    edt_DefDiscount = edit(top, "edt_DefDiscount");
    lbl_DefTaxRate = label(top, "lbl_DefTaxRate", QStringLiteral("默认税率"));
    edt_DefTaxRate = edit(top, "edt_DefTaxRate");
    Label_Summary = label(top, "Label_Summary", QStringLiteral("摘　要"));
    base_edit = edit(top, "base_edit", 0);
    Label_Memo = label(top, "Label_Memo", QStringLiteral("附加说明"));
    comment_edit = edit(top, "comment_edit");
    lbl_MemoOne = label(top, "lbl_MemoOne", QStringLiteral("备　　注"));
    edt_MemoOne = edit(top, "edt_MemoOne");
    lbl_MemoTwo = label(top, "lbl_MemoTwo", QStringLiteral("其它备注"));
    edt_MemoTwo = edit(top, "edt_MemoTwo");
    edtCardOdd = edit(top, "edtCardOdd");
    edtCardOdd->hide();
    int r = 0;
    // Each call fills the next layout row from column 0 on. The row and column numbers given for
    // sbShowMemo and the mode buttons below count on this order, so inserting a row above the
    // summary line shifts them.
    auto row = [&](std::initializer_list<QWidget*> ws) {
        int c = 0;
        for (QWidget* w : ws)
            grid->addWidget(w, r, c++);
        ++r;
    };
    row({lblBillDate, edtBillDate, lblBillNumber, edtBillNumber, lblChangeSumTo, edtChangeSumTo, lblMarginTotal, edtMarginTotal});
    row({Client_Label, Client_Edit, lblChangeType, cbxChangeType, LabelPayeeName, Payee_edit});
    row({Label_In_Stock, stock_edit, Label_Person, person_edit, Label_Branch, project_edit});
    row({Label_Out_Stock, end_stock_edit, lbl_DefDiscount, edt_DefDiscount, lbl_DefTaxRate, edt_DefTaxRate});
    row({Label_Summary, base_edit, Label_Memo, comment_edit});
    row({lbl_MemoOne, edt_MemoOne, lbl_MemoTwo, edt_MemoTwo});
    sbShowMemo = new QToolButton(top);
    sbShowMemo->setObjectName(QStringLiteral("sbShowMemo"));
    sbShowMemo->setText(QStringLiteral("…"));
    sbShowMemo->setProperty(kProduceTag, 1);
    // Row 4 is the summary line, whose four widgets take columns 0 to 3, so column 4 is the first
    // free one.
    grid->addWidget(sbShowMemo, 4, 4);
    connect(sbShowMemo, &QToolButton::clicked, this, [this] { sbShowMemoClick(true); });
    if (PrintPopupMenu) {
        PrintPopupMenu->OnBeforePrint = [this](QObject*, bool& canPrint) { canPrint = PrintPopupMenuBeforePrint(); };
        PrintPopupMenu->OnAfterPrint = [this](QObject*, bool succeeded) { PrintPopupMenuAfterPrint(succeeded); };
    }
    // The colour/size grid modes of both grids.
    auto* modes = new QWidget(top);
    auto* modeRow = new QHBoxLayout(modes);
    modeRow->setContentsMargins(0, 0, 0, 0);
    const std::pair<const char*, const char*> modeButtons[] = {{"sbStandardGrid", "合并数量模式"},
                                                               {"sbMoreSizeGrid", "尺码多列模式"},
                                                               {"sbMoreColorGrid", "颜色多列模式"},
                                                               {"sbColorSzieGrid", "颜色尺码明细模式"}};
    // Runs parallel to modeButtons: entry i names the button stored in slot i, and i + 1 is the
    // mode number passed to sbStandardGridClick. Reordering one array without the other would swap
    // the modes behind the captions.
    QToolButton** modeSlots[] = {&sbStandardGrid, &sbMoreSizeGrid, &sbMoreColorGrid, &sbColorSzieGrid};
    for (int i = 0; i < 4; ++i) {
        auto* b = new QToolButton(modes);
        b->setObjectName(QString::fromLatin1(modeButtons[i].first));
        b->setText(QString::fromUtf8(modeButtons[i].second));
        b->setProperty(kProduceTag, i + 1);
        modeRow->addWidget(b);
        connect(b, &QToolButton::clicked, this, [this, i] { sbStandardGridClick(i + 1); });
        *modeSlots[i] = b;
    }
    grid->addWidget(modes, 0, 8, 1, 4);
    modes->setVisible(IsColorSizeProfile());
    // Starts hidden to agree with the 1 stored on sbShowMemo above.
    for (QWidget* w : std::initializer_list<QWidget*>{lbl_MemoOne, edt_MemoOne, lbl_MemoTwo, edt_MemoTwo})
        w->hide();

    // The payment strip under the grids.
    pnlClientBottom = new QFrame(pnlClient);
    pnlClientBottom->setObjectName(QStringLiteral("pnlClientBottom"));
    auto* bottom = new QHBoxLayout(pnlClientBottom);
    bottom->setContentsMargins(2, 2, 2, 2);
    PanelSubject = label(pnlClientBottom, "PanelSubject", QStringLiteral("差额对应科目"));
    MarginAcc_edit = edit(pnlClientBottom, "MarginAcc_edit", 5);
    Label_PayAccount = label(pnlClientBottom, "Label_PayAccount", QStringLiteral("付款账户"));
    // A label has no double click signal, so the window watches its events; eventFilter turns the
    // double click into Label_PayAccountDblClick.
    Label_PayAccount->installEventFilter(this);
    account_edit = edit(pnlClientBottom, "account_edit", 8);
    Label_PayTotal = label(pnlClientBottom, "Label_PayTotal", QStringLiteral("实付金额"));
    money_edit = edit(pnlClientBottom, "money_edit");
    sbMultiPay = new QToolButton(pnlClientBottom);
    sbMultiPay->setObjectName(QStringLiteral("sbMultiPay"));
    sbMultiPay->setText(QStringLiteral("多账户"));
    connect(sbMultiPay, &QToolButton::clicked, this, [this] { sbMultiPayClick(); });
    lblPreferential = label(pnlClientBottom, "lblPreferential", QStringLiteral("优惠金额"));
    Preferential_Edit = edit(pnlClientBottom, "Preferential_Edit");
    for (QWidget* w : std::initializer_list<QWidget*>{PanelSubject, MarginAcc_edit, Label_PayAccount, account_edit, Label_PayTotal,
                                                      money_edit, sbMultiPay, lblPreferential, Preferential_Edit})
        bottom->addWidget(w);
    bottom->addStretch(1);
    if (auto* box = qobject_cast<QBoxLayout*>(pnlClient->layout()))
        box->insertWidget(box->indexOf(Splitter1) + 1, pnlClientBottom);

    auto item = [this](QAction*& slot, const char* name, const QString& caption) { return AddToolbarItem(slot, name, caption); };
    item(tbSave, "tbSave", QStringLiteral("审核"));
    item(tbDraft, "tbDraft", QStringLiteral("草稿"));
    item(tbAutoAssign, "tbAutoAssign", QStringLiteral("自动合计"));
    item(tbStuffAllot, "tbStuffAllot", QStringLiteral("原料分配"));
    item(tbQuantityCol, "tbQuantityCol", QStringLiteral("库存数量"));
    item(tbCheckQty, "tbCheckQty", QStringLiteral("库存检查"));
    item(tbMemo, "tbMemo", QStringLiteral("备忘"));
    tbAutoAssign->setToolTip(QStringLiteral("入库商品只为一个时计算"));
    tbStuffAllot->setToolTip(QStringLiteral("注意：该功能只按原料单价相同来分配"));
    item(tbAccount, "tbAccount", QStringLiteral("科目详情"));
    item(tbExit, "tbExit", QStringLiteral("退出"));
    tbSave->setShortcut(QKeySequence(QStringLiteral("Alt+S")));
    tbDraft->setShortcut(QKeySequence(QStringLiteral("Alt+F")));
    tbAccount->setVisible(false);
    connect(tbAutoAssign, &QAction::triggered, this, [this] { tbAutoAssignClick(); });
    connect(tbStuffAllot, &QAction::triggered, this, [this] { tbStuffAllotClick(); });
    connect(tbQuantityCol, &QAction::triggered, this, [this] { tbQuantityColClick(); });
    connect(tbMemo, &QAction::triggered, this, [this] { tbMemoClick(); });
    connect(tbCheckQty, &QAction::triggered, this, [this] { tbCheckQtyClick(); });
    // A click on one of these captions reaches HeaderLabelClick through eventFilter.
    for (QLabel* l : {Client_Label, Label_Person, Label_In_Stock, Label_Out_Stock})
        l->installEventFilter(this);
    connect(tbAccount, &QAction::triggered, this, [this] { tbAccountClick(); });

    // The base form's grid commands act on the grid the user was last in, and only there.
    auto onFocusedGrid = [this](QAction* a, const QString& refusal, const std::function<void()>& run) {
        if (!a)
            return;
        // Removes the connections this action already has to the window. Left in place, the
        // command would also run directly, without the check below and on whichever grid happened
        // to be active.
        disconnect(a, &QAction::triggered, this, nullptr);
        connect(a, &QAction::triggered, this, [this, refusal, run] {
            // FLastControl follows the focus through edtBillDateEnter and eventFilter. After entry
            // in a header field it is not a grid, and the user is asked to choose one instead of
            // the command guessing. The same holds right after InitBill, which sets it to the date
            // field.
            if (FLastControl != MainGrid1 && FLastControl != MainGrid2) {
                QString answer;
                ShowMessageForm(QStringLiteral("提示"), refusal, QStringLiteral("myok"), answer);
                return;
            }
            ActivateGrid(FLastControl == MainGrid2 ? 2 : 1);
            run();
        });
    };
    onFocusedGrid(tbSetup, QStringLiteral("请先选择表格再点配置！"), [this] { tbSetupClick(); });
    onFocusedGrid(tbFind, QStringLiteral("请先选择表格再点查找！"), [this] { tbFindClick(); });
    onFocusedGrid(tbFiltrate, QStringLiteral("请先选择表格再点过滤！"), [this] { tbFiltrateClick(); });
    onFocusedGrid(mSaveToExcel, QStringLiteral("请先选择表格再点导出！"), [this] { mSaveToExcelClick(); });
    onFocusedGrid(mSaveToDoc, QStringLiteral("请先选择表格再点导出！"), [this] { mSaveToDocClick(); });
    if (mSaveToHTML) {
        // The HTML export always writes grid one.
        disconnect(mSaveToHTML, &QAction::triggered, this, nullptr);
        connect(mSaveToHTML, &QAction::triggered, this, [this] {
            ActivateGrid(1);
            mSaveToHTMLClick();
        });
    }

    if (!GridPopupMenu)
        GridPopupMenu = new QMenu(this);
    mnOrderNo = GridPopupMenu->addAction(QStringLiteral("商品序列号"));
    mnOrderNo->setObjectName(QStringLiteral("mnOrderNo"));
    mnOrderNo->setShortcut(QKeySequence(Qt::Key_F5));
    connect(mnOrderNo, &QAction::triggered, this, [this] { mnOrderNoClick(); });
    // An existing timer is reused with its own interval; only one created here gets 100 ms. The
    // connection is made in either case.
    if (!Timer1) {
        Timer1 = new QTimer(this);
        Timer1->setInterval(100);
    }
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
}

// Gives both grids and their record lists the same length. One entry more than the capacity is
// needed because index 0 stands for the heading: a capacity of 50 makes 51 entries with goods in
// rows 1 to 50.
void TfrmBillProduce::FormCreate()
{
    TfrmBaseBillForm::FormCreate();
    mnOrderNo->setText(QStringLiteral("商品") + BillGridSettings::FromSession().serialWord);
    const int capacity = GetSysParam(QStringLiteral("BillRowCount"), QStringLiteral("50")).toInt();
    // A parameter that is not a number converts to 0, so text, zero and negative values all end at
    // 50.
    RowCapacity = capacity > 0 ? capacity : 50;
    for (int g = 1; g <= 2; ++g) {
        ycb::bills::BillRows& rows = RowsOf(g);
        // The record lists only grow here; a list that is already longer keeps its entries.
        if (rows.size() < size_t(RowCapacity + 1))
            rows.resize(size_t(RowCapacity + 1));
        GridOf(g)->SetRowCount(RowCapacity + 1);
    }
    RowsAllocated = true;
}

void TfrmBillProduce::resizeEvent(QResizeEvent* event)
{
    TfrmBaseBillForm::resizeEvent(event);
    // Grid one takes half the height of the grid panel.
    if (Splitter1 && Splitter1->height() > 0)
        Splitter1->setSizes({Splitter1->height() / 2, Splitter1->height() - Splitter1->height() / 2});
}

void TfrmBillProduce::closeEvent(QCloseEvent* event)
{
    // Leaving an unposted bill with goods: post, keep or drop it first.
    bool rows = false;
    // Stops at the first used row in either grid; how many there are does not matter here.
    for (int g = 1; g <= 2 && !rows; ++g)
        for (int r = 1; r < GridOf(g)->RowCount() && !rows; ++r)
            rows = GridRowUsed(g, r);
    // m_closing suppresses the question when the decision to close has already been taken, for
    // example by OpenBill after a failed load. A bill with a non-zero AuditLock closes without it
    // as well. When SaveBill(2) returns false the window stays open with its contents.
    if (!m_closing && rows && AuditLock == 0) {
        if (!SaveBill(2)) {
            event->ignore();
            return;
        }
    }
    m_closing = true;
    // A tick still pending must not ask to close again, and the base class gets grid one back as
    // its active grid before it does its own closing work.
    Timer1->stop();
    ActivateGrid(1);
    TfrmBaseBillForm::closeEvent(event);
}

void TfrmBillProduce::Timer1Timer()
{
    // Stopping first makes the repeating timer act once; otherwise it could fire again while
    // close() is waiting for an answer.
    Timer1->stop();
    close();
}

// ---------------------------------------------------------------------------------------------
// Opening

void TfrmBillProduce::OpenBill(int billType, int billId, QChar state, QChar mode)
{
    TfrmBaseBillForm::OpenBill(billType, billId, state, mode);
    // Asks the first InitBill of this opening to run setupType. InitBill clears the flag, so
    // further bills shown in the same window reuse the columns instead of building them again.
    FBuildColumns = true;
    FKeepOpen = true;
    const bool keep = OpenBillByMode(billType, billId, state, mode);
    // Two conditions have to hold: OpenBillByMode agrees, and no step has cleared the flag.
    // InitBill sets it to false while it works and back to true at its very end, so an early
    // return there is enough to close the window.
    FKeepOpen = FKeepOpen && keep;
    MainGrid2->SetReadOnly(OpenMode == QLatin1Char('I'));
    FocusFirstEdit();
    if (!FKeepOpen) {
        m_closing = true;
        // The close waits for the event loop because OpenProduceBill still reads FKeepOpen from
        // this object after OpenBill returns. m_closing is set first so that no save question
        // appears for a bill that never opened.
        QTimer::singleShot(0, this, [this] { close(); });
    }
}

bool TfrmBillProduce::PrintPopupMenuBeforePrint()
{
    if (!TfrmBaseBillForm::PrintPopupMenuBeforePrint())
        return false;
    for (int g = 1; g <= 2; ++g) {
        TStringExGrid* grid = GridOf(g);
        const ycb::bills::BillRows& rows = RowsOf(g);
        // Copies the goods ID of each used row into the link grid, so that what is printed from
        // the grid can be tied to the goods. This has to precede the save and the building of the
        // data sets.
        if (TStringExGrid* link = grid->LinkGrid())
            for (int row = 1; row < grid->RowCount() && size_t(row) < rows.size(); ++row)
                if (!rows[size_t(row)].SelfID.isEmpty())
                    link->SetCells(1, row, rows[size_t(row)].SelfID);
    }
    // SaveBill gets 0 when the callback is asked to post and 1 otherwise; closeEvent uses 2. The
    // save counts as successful only if the bill also has an ID afterwards, since the data sets
    // below are requested by that ID.
    if (!SaveBeforePrint([this](bool post) { return SaveBill(post ? 0 : 1) && BillID > 0; }, QLatin1Char('D'),
                         QLatin1Char('B')))
        return false;
    // The data sets follow the save, so that they carry the stored bill.
    ycb::bills::PrintSetsBuilder add(m_printTables, PrintPopupMenu->PrintDataSets);
    // The second figure is what remains after the payment and the reduction: a total of 1000 with
    // 300 paid and 50 in Preferential_Edit gives 650. Both come from the text on screen, so they
    // match what the user sees.
    const double total = TotalWithTax;
    add(ycb::CreateReceivablePrintSet(ClientID, BillType, BillID, total,
                                      total - ParseFloat(money_edit->text()) - ParseFloat(Preferential_Edit->text())),
        QStringLiteral("应收应付"));
    add(ycb::CreateClientPrintSet(ShopID), QStringLiteral("门店信息"));
    // For printing, the colour and size columns are rebuilt with 1 in place of the window's
    // SizeHeaderMode. PrintPopupMenuAfterPrint must run to set the screen back.
    if (GridMode == 2 || GridMode == 3)
        for (int g = 1; g <= 2; ++g)
            RefreshColorSizeColumns(GridOf(g), RowsOf(g), GridMode, GridOf(g)->Row(), 1);
    return true;
}

void TfrmBillProduce::PrintPopupMenuAfterPrint(bool succeeded)
{
    if (NewBillAfterSavedPrint(succeeded)) {
        if (!Client_Edit->isHidden())
            Client_Edit->setFocus();
        else
            stock_edit->setFocus();
    }
    // Puts the columns back to the user's SizeHeaderMode. It does not depend on succeeded, since
    // the change made before printing has to be undone after a cancelled print as well.
    if (GridMode == 2 || GridMode == 3)
        for (int g = 1; g <= 2; ++g)
            RefreshColorSizeColumns(GridOf(g), RowsOf(g), GridMode, GridOf(g)->Row(), SizeHeaderMode);
}

void TfrmBillProduce::FocusFirstEdit()
{
    // A disabled header cannot take the focus, so the focus is left where it is.
    if (pnlTopBottom && !pnlTopBottom->isEnabled())
        return;
    // isHidden tells whether the field itself was hidden by the layout. isVisible would not do
    // here, because OpenBill calls this before ShowForm and nothing is visible yet.
    if (!Client_Edit->isHidden())
        Client_Edit->setFocus();
    else
        stock_edit->setFocus();
}

// Decides by the caption, so it has to be called after setupType has set Label_PayAccount, and the
// two strings must stay identical to those in produceLayoutOf. A receiving account needs right
// 171, a paying one right 172.
bool TfrmBillProduce::isPayRowHidden() const
{
    const QString caption = Label_PayAccount->text();
    return (caption == QStringLiteral("收款账户") && !CheckRight(171, 2, false))
           || (caption == QStringLiteral("付款账户") && !CheckRight(172, 2, false));
}

// Arranges the window for BillType, which InitBill therefore sets beforehand. Header visibility
// comes first, then each grid's columns, and finally the captions laid over them.
void TfrmBillProduce::setupType()
{
    const ProduceLayout t = produceLayoutOf(BillType);
    setWindowTitle(t.caption);
    if (lblCaption)
        lblCaption->setText(t.caption);
    Label_In_Stock->setText(t.stockLabel);
    Label_Out_Stock->setText(t.endStockLabel);
    for (QWidget* w : std::initializer_list<QWidget*>{Client_Label, Client_Edit, lblChangeType, cbxChangeType, lblChangeSumTo,
                                                      edtChangeSumTo, lblMarginTotal, edtMarginTotal, lbl_DefDiscount,
                                                      edt_DefDiscount, lbl_DefTaxRate, edt_DefTaxRate})
        w->setVisible(t.exchange);
    // The margin account is never offered on these bills.
    PanelSubject->hide();
    MarginAcc_edit->hide();
    for (QWidget* w : std::initializer_list<QWidget*>{Label_PayAccount, account_edit, Label_PayTotal, money_edit, sbMultiPay,
                                                      lblPreferential, Preferential_Edit})
        w->setVisible(t.exchange);
    if (t.exchange) {
        Label_PayAccount->setText(t.payAccount);
        Label_PayTotal->setText(t.payTotal);
        if (lblReceive)
            lblReceive->setText(QStringLiteral("应付款"));
        if (lblPreReceive)
            lblPreReceive->setText(QStringLiteral("预付款"));
        // Runs after the loop that showed the payment fields, since showing them afterwards would
        // undo it. The reduction field is not in this list and stays available.
        if (isPayRowHidden())
            for (QWidget* w : std::initializer_list<QWidget*>{Label_PayAccount, account_edit, Label_PayTotal, money_edit, sbMultiPay})
                w->hide();
    }
    const bool payee = SysOption(187) && t.exchange;
    LabelPayeeName->setVisible(payee);
    Payee_edit->setVisible(payee);
    SetupBillType(BillType);
    // The inherited column builders work on the active grid, so each grid is activated in turn.
    // Captions go last, because they can only be set on columns that exist. Grid one is made
    // active again after the loop, as the code that follows expects.
    for (int g = 1; g <= 2; ++g) {
        ActivateGrid(g);
        InitBillGridColumns(BillType);
        BuildColorSizeColumns();
        applyGridCaptions(g);
    }
    ActivateGrid(1);
}

// The family's captions of one grid's columns and its row numbers, after the columns are built.
void TfrmBillProduce::applyGridCaptions(int g)
{
    const ProduceLayout t = produceLayoutOf(BillType);
    {
        TStringExGrid* grid = GridOf(g);
        auto caption = [grid](int col, const QString& text) {
            // Translates the design index into the current position; a column that this layout
            // leaves out gives a negative position and is skipped.
            const int pos = grid->GetColByColIndex(col);
            if (pos >= 0)
                grid->GridCol(pos)->SetCaption(text);
        };
        caption(prdcol::Qty, g == 1 ? t.qty1 : t.qty2);
        // On assembly bills the price and amount columns carry cost, so they are named
        // accordingly, and the name column tells issued goods from received ones.
        if (!t.exchange) {
            caption(prdcol::Code, QStringLiteral("商品编号"));
            caption(prdcol::Name, g == 1 ? QStringLiteral("出库商品") : QStringLiteral("入库商品"));
            caption(prdcol::Price, QStringLiteral("成本单价"));
            caption(prdcol::Amount, QStringLiteral("成本金额"));
        }
        // Keeps at least one grid row per record plus the heading, so that row numbers valid in
        // the records are valid in the grid too.
        if (grid->RowCount() < RowCapacity + 1)
            grid->SetRowCount(RowCapacity + 1);
        NumberGridRows(grid);
    }
}

// Called with false by InitBill, because the window is reused and would otherwise keep the red of
// a previous bill. The dynamic property lets other code ask for the state without comparing
// colours.
void TfrmBillProduce::SetAbolishedLook(bool red)
{
    const QColor colour = red ? Qt::red : Qt::black;
    for (TExEdit* e : findChildren<TExEdit*>()) {
        QPalette p = e->palette();
        p.setColor(QPalette::Text, colour);
        e->setPalette(p);
    }
    for (TStringExGrid* g : {MainGrid1, MainGrid2}) {
        QPalette p = g->palette();
        p.setColor(QPalette::Text, colour);
        g->setPalette(p);
    }
    setProperty("abolished", red);
}

// Puts the window into a known state and then either loads a bill or fills in the defaults.
// FKeepOpen reports the result: it is false during the work and true only when the end is reached.
// Leftovers of the previous bill must be cleared here, since the same window can show several in
// turn.
void TfrmBillProduce::InitBill(int billType, int billId, QChar state)
{
    ActivateGrid(1);
    TfrmBaseBillForm::InitBill(billType, billId, state);
    AccountLines.clear();
    BillType = billType;
    BillID = billId;
    OpenedBillID = billId;
    BillState = state;
    ClientPriceMode = 0;
    SaveAction = 0;
    edtMarginTotal->setText(QStringLiteral("0"));
    CheckRight(billType, 1, true);
    // State 'D' is a posted bill: saving and drafting are switched off and the account details
    // become available.
    const bool posted = state == QLatin1Char('D');
    tbAccount->setVisible(posted);
    tbDraft->setEnabled(!posted);
    tbSave->setEnabled(!posted);
    if (bbSave)
        bbSave->setEnabled(!posted);
    if (lblAuditingPic)
        lblAuditingPic->setVisible(posted);
    if (lblVoucherNo)
        lblVoucherNo->hide();
    // ClearAllBillRows acts on the active grid, so it is called once for each, before any column
    // is built or any line loaded.
    for (int g = 1; g <= 2; ++g) {
        ActivateGrid(g);
        ClearAllBillRows();
        GridOf(g)->SetReadOnly(false);
    }
    ActivateGrid(1);
    if (FBuildColumns) {
        FBuildColumns = false;
        setupType();
    }
    // The IDs and the names shown for them are cleared together. An ID left behind an empty field
    // would still be used, for instance by GetExchangeLimit for the client.
    PayAccountID.clear();
    ClientID.clear();
    PayeeID.clear();
    PersonID.clear();
    StockID.clear();
    StockID2.clear();
    projectid.clear();
    ifcheck.clear();
    ShopID = GetShopID();
    for (TExEdit* e : {Client_Edit, Payee_edit, stock_edit, end_stock_edit, person_edit, base_edit, comment_edit, edt_MemoOne,
                       edt_MemoTwo, project_edit, account_edit, money_edit})
        e->clear();
    cbxChangeType->setCurrentIndex(0);
    edtChangeSumTo->setText(QStringLiteral("0"));
    Preferential_Edit->setText(QStringLiteral("0"));
    // Leaves the payment by several accounts properly before the flag is dropped; loadStoredBill
    // disables the account and amount fields in that mode, so they are enabled again below.
    if (MultiPay)
        SetMultiAccountPay(false);
    MultiPay = false;
    account_edit->setEnabled(true);
    money_edit->setEnabled(true);
    FTotal1 = FTotal2 = 0;
    // A factor of 1 means no discount. The tax rate comes from the purchase parameter for 119 and
    // from the sales parameter for 120, and is 0 for assembly bills. A stored bill may replace
    // these values.
    edt_DefDiscount->setText(QStringLiteral("1"));
    edt_DefTaxRate->setText(billType == 119   ? GetSysParam(QStringLiteral("BuyDefaultTaxRate"), QStringLiteral("0"))
                            : billType == 120 ? GetSysParam(QStringLiteral("SaleDefaultTaxRate"), QStringLiteral("0"))
                                              : QStringLiteral("0"));
    SetAbolishedLook(false);
    // These are the texts edtBillDateExit restores when a typed name was not confirmed. Kept from
    // the last bill, they could put an old name into the new one.
    m_enterText.clear();
    FKeepOpen = false;
    if (billId > 0) {
        loadStoredBill(billId);
        // loadStoredBill sets the flag only when it has finished, so a missing bill leaves here
        // with FKeepOpen false and the opening is abandoned.
        if (!FKeepOpen)
            return;
    } else {
        newBillDefaults();
    }
    AuditLock = LoadBillAuditState();
    for (TStringExGrid* g : {MainGrid1, MainGrid2}) {
        g->SetRow(1);
        g->SetColByColIndex(prdcol::Code);
    }
    CurRow = 1;
    CurCol = prdcol::Code;
    CellText.clear();
    // Resets the stored cursors of both grids; otherwise the next ActivateGrid would bring back a
    // row, column and cell text from the previous bill.
    m_cursor[1] = m_cursor[2] = {1, prdcol::Code, QString()};
    FLastControl = edtBillDate;
    FocusAfterError = edtBillDate;
    FKeepOpen = true;
    // Cleared after loading and defaults, so that nothing they set off counts as a change by the
    // user.
    BillChanged = false;
    AfterInitBill(billType);
}

void TfrmBillProduce::newBillDefaults()
{
    SetOperatorAsHandler(person_edit, project_edit, false);
}

void TfrmBillProduce::loadStoredBill(int billId)
{
    // The handler is tied to the operator in this setup, so the field is locked; GetNextHeaderEdit
    // skips it under the same condition.
    if (HandlerIsOperator())
        person_edit->setEnabled(false);
    TClientDataSet master;
    SrvLoadBillMaster(billId, master);
    if (!StoredMasterFound(master)) {
        FKeepOpen = false;
        return;
    }
    auto s = [&](const char* name) { return FieldText(master, name); };
    ShowSavingOperator(s("AuditingMan"));
    // Keeps the first ten characters, which is the length of the yyyy-MM-dd form that
    // edtBillDateExit parses.
    edtBillDate->setText(s("DATE").left(10));
    edtBillNumber->setText(s("NUMBER"));
    if (edt_DefDiscount->isVisible() && !s("DefDiscount").isEmpty())
        edt_DefDiscount->setText(s("DefDiscount"));
    if (edt_DefTaxRate->isVisible() && !s("DefTaxRate").isEmpty())
        edt_DefTaxRate->setText(s("DefTaxRate"));
    base_edit->setText(s("SUMMARY"));
    comment_edit->setText(s("Memo"));
    edt_MemoOne->setText(s("MemoOne"));
    edt_MemoTwo->setText(s("MemoTwo"));
    // Opens the extra memo line if the bill has text in MemoOne. The state is stored first and
    // then applied with false, because true would toggle it straight back.
    sbShowMemo->setProperty(kProduceTag, s("MemoOne").trimmed().isEmpty() ? 1 : 2);
    sbShowMemoClick(false);
    ClientID = s("ClientID");
    Client_Edit->setText(s("ClientName"));
    ClientPriceMode = s("ClientPriceMode").toInt();
    StockID = s("StockID");
    stock_edit->setText(s("KTYPE"));
    StockID2 = s("StockID2");
    end_stock_edit->setText(s("KTYPE2"));
    PersonID = s("PersonID");
    person_edit->setText(s("ETYPE"));
    ifcheck = s("ifcheck");
    projectid = s("projectid");
    PayeeID = s("PayeeID");
    Payee_edit->setText(s("PayeeName"));
    cbxChangeType->setCurrentIndex(s("NormalChange").toInt() == 1 ? 1 : 0);
    IsMobileBill = s("IsMobileBill").toInt();
    // An empty stored value leaves the shop that InitBill took from GetShopID.
    if (!s("ShopID").isEmpty())
        ShopID = s("ShopID");
    MethodPay = s("MethodPay").toInt();
    NetPayNumber = s("NetPayNumber");
    ReadStoredEditFlags(master);
    if (edtLinkBillTotal)
        edtLinkBillTotal->setText(s("LinkBillTotal"));
    if (edtPrintCount)
        edtPrintCount->setText(s("PrintCount"));
    // GetExchangeLimit reads ClientID and the date field, so both have to be filled from the
    // master record before this point.
    edtChangeSumTo->setText(RoundByKindText(dkAmount, GetExchangeLimit()));
    if (!projectid.trimmed().isEmpty())
        project_edit->setText(ycb::GetBasicNameByKind(QLatin1Char('D'), projectid));
    LoadBillExtras(billId);
    if (s("Abolish") == QLatin1String("T"))
        SetAbolishedLook(true);

    TClientDataSet lines;
    SrvLoadBillLines(ycb::GetBillTableTag(QString(BillState), BillType), billId, lines);
    // Sorting by the detail ID gives the rows a stable order, as the row numbers are handed out in
    // the order the lines are read.
    lines.SetIndexFieldNames(QStringLiteral("BillDetailID"));
    auto ls = [&](const char* name) { return FieldText(lines, name); };
    auto lf = [&](const char* name) { return FieldFloat(lines, name); };
    const bool posted = BillState == QLatin1Char('D');
    const bool sees529 = CheckRight(529, 1, false);
    // The next free row of each grid, indexed by grid number. Entry 0 is unused, and both grids
    // start at 1 because row 0 is the heading.
    int next[3] = {0, 1, 1};
    for (lines.First(); lines.Active() && !lines.Eof(); lines.Next()) {
        const int orientation = int(lines.FieldByName(QStringLiteral("Orientation")).AsInteger());
        // The reduction is stored as an account line, not as a field of the master record. On a
        // posted sales exchange that is not abolished the sign is turned, so a stored -20 shows as
        // 20; in other cases the value is shown as stored.
        if (orientation == 1011 && ls("AccountID") == QLatin1String("000040000300006")) {
            const double v = lf("SumTo");
            Preferential_Edit->setText(RoundByKindText(dkAmount, posted && s("Abolish") != QLatin1String("T") && BillType == 120 ? -v : v));
        }
        // Lines with an account but no goods are the bookings of a posted bill. They are gathered
        // as "name：amount" texts in AccountLines, which InitBill emptied.
        if (posted && ls("WareId").isEmpty() && !ls("AccountID").isEmpty())
            AccountLines << QStringLiteral("%1：%2").arg(ls("ALongName"), RoundByKindText(dkAmount, lf("SumTo")));
        // Orientation 1001 belongs to grid one and 1002 to grid two; other lines are not goods
        // rows. The limit keeps the row within the records, whose guaranteed last index is
        // RowCapacity.
        const int g = orientation == 1001 ? 1 : orientation == 1002 ? 2 : 0;
        if (g == 0 || next[g] >= RowCapacity + 1)
            continue;
        const int row = next[g]++;
        // The grid must be switched before br is taken, since BillRows holds the other grid's
        // records until then. SetCell and MainGrid below depend on the same switch.
        ActivateGrid(g);
        BillRow& br = BillRows[size_t(row)];
        ReadStoredLineRecord(br, lines);
        br.StockID = ls("StockID");
        MainGrid->SetCells(0, row, QString::number(row));
        // The sign in storage depends on the direction of the goods. Here the grid expresses the
        // direction, so quantities and amounts are shown without it.
        const double qty = std::fabs(lf("Quantity"));
        SetCell(prdcol::Code, row, ls("PCodeName"));
        SetCell(prdcol::Name, row, ls("PLongName"));
        SetCell(prdcol::Stock, row, ls("KLongName"));
        if (SessionSettings().PosSimpleMode != 0) {
            SetCell(prdcol::Pos, row, ls("PositName"));
            br.PositionID = ls("PositionID");
        }
        SetCell(prdcol::Qty, row, RoundByKindText(dkQuantity, qty));
        const double discount = lf("DISCOUNT");
        // A discount of zero means none was stored and is shown as the neutral factor 1.
        SetCell(prdcol::Discount, row, RoundByKindText(dkDiscount, discount < 0.00001 ? 1 : discount));
        SetCell(prdcol::DiscountPrice, row, RoundByKindText(dkPrice, lf("DISCOUNTPRICE")));
        SetCell(prdcol::DiscountAmount, row, RoundByKindText(dkAmount, std::fabs(lf("DiscountSumTo"))));
        // Stored as a fraction and shown as a percentage: 0.13 becomes 13.
        SetCell(prdcol::Tax, row, RoundByKindText(dkTaxRate, lf("TAX") * 100));
        SetCell(prdcol::TaxAmount, row, RoundByKindText(dkAmount, std::fabs(lf("TaxAtion"))));
        SetCell(prdcol::TaxPrice, row, RoundByKindText(dkPrice, lf("TAXPRICE")));
        SetCell(prdcol::TaxSum, row, RoundByKindText(dkAmount, std::fabs(lf("TaxSumTo"))));
        double price = lf("PRICE");
        const double amount = std::fabs(lf("SumTo"));
        // Grid one derives its price from amount and quantity instead of the stored PRICE: a SumTo
        // of -120 for a Quantity of -4 gives 30. The test for a zero quantity avoids a division by
        // zero.
        if (g == 1)
            price = qty != 0 ? std::fabs(lf("SumTo") / lf("Quantity")) : 0;
        SetCell(prdcol::Price, row, RoundByKindText(dkPrice, price));
        SetCell(prdcol::Amount, row, RoundByKindText(dkAmount, amount));
        SetCell(prdcol::AuxQty, row, ls("UnitQuantity"));
        SetCell(prdcol::Relation, row, RoundByKindText(dkConversionRate, std::fabs(lf("ReferUnitRate"))));
        SetCell(prdcol::ReferQty, row, RoundByKindText(dkQuantity, std::fabs(lf("ReferQuantity"))));
        SetCell(prdcol::FigureLength, row, ls("FigureLength"));
        SetCell(prdcol::FigureLength + 1, row, ls("FigureWidth"));
        SetCell(prdcol::FigureLength + 2, row, ls("FigureHeight"));
        SetCell(prdcol::FigureColor, row, ls("FigureColor"));
        SetCell(prdcol::Custom1, row, ls("FigureCustom1"));
        SetCell(prdcol::Custom2, row, ls("FigureCustom2"));
        SetCell(prdcol::MinQty, row, RoundByKindText(dkQuantity, std::fabs(lf("MinQuantity"))));
        SetCell(prdcol::Memo, row, ls("Memo"));
        SetCell(prdcol::ProduceDate, row, ls("ProduceDate"));
        SetCell(prdcol::Block, row, ls("BlockNumber"));
        SetCell(prdcol::Type, row, ls("WareType"));
        SetCell(prdcol::Brand, row, ls("BrandName"));
        SetCell(prdcol::Barcode, row, ls("PBARCODE"));
        SetCell(prdcol::Standard, row, ls("STANDARD"));
        SetCell(prdcol::Unit, row, ls("uLongName"));
        SetCell(prdcol::Area, row, ls("ProducingArea"));
        SetCell(prdcol::LifeDays, row, ls("UsefulLifeDay"));
        SetCell(prdcol::ValidDate, row, ls("OverdueDate"));
        SetCell(prdcol::Germ, row, ls("GermNumber"));
        SetCell(prdcol::Inspect, row, ls("InspectNO"));
        SetCell(prdcol::Coupon, row, ls("WXCouponNumber"));
        SetCell(prdcol::CouponSum, row, ls("WXCouponTotal"));
        SetCell(prdcol::Sampling, row, ls("SamplingDate"));
        SetCell(prdcol::Issuing, row, ls("IssuingDate"));
        SetCell(prdcol::Retail, row, RoundByKindText(dkPrice, lf("RetailPrice")));
        // Without right 529 the cell shows dots, but the record below keeps the real cost. Code
        // that needs the cost must read it from the record, because the cell text may not be a
        // number.
        SetCell(prdcol::CostPrice, row, sees529 ? RoundByKindText(dkPrice, lf("CostPrice")) : QStringLiteral("..."));
        br.CostPrice = lf("CostPrice");
        // Uses the quantity without its sign, so 4 pieces at a cost of 12.5 give 50 in either
        // grid.
        br.CostSumTo = br.CostPrice * qty;
        br.GiftFlag = price == 0 ? 1 : 0;
        SetCell(prdcol::State, row, price == 0 ? QStringLiteral("赠品") : QString());
        SetCell(prdcol::Serial, row, ycb::entry::FormatSerialNoText(br.SerialText));
        // Masks the price after the gift test above, which needs the number. This applies to grid
        // one of type 135 for users without right 529.
        if (BillType == 135 && g == 1 && !sees529) {
            SetCell(prdcol::Price, row, QStringLiteral("..."));
            SetCell(prdcol::Amount, row, QStringLiteral("..."));
        }
        LoadRowMemoFields(MainGrid, BillRows, row, lines);
    }
    lines.Close();
    // Done after the line loop, when the rows of both grids are in place. The grid is activated
    // first so that MainGrid and BillRows passed in belong together, and the orientation selects
    // the matching part of the bill.
    for (int g = 1; g <= 2; ++g) {
        ActivateGrid(g);
        LoadRowExtras(MainGrid, BillRows, billId, g == 1 ? 1001 : 1002);
    }
    loadColourSizeRows(billId, s("SizeGridMode").toInt());
    ActivateGrid(1);

    // The payment: the money lines of the cash, bank and advance accounts.
    TClientDataSet money;
    // A payment line is one with orientation 1010 whose account lies under one of four branches,
    // recognised by the first ten characters of its ID. State 'B' reads from one table, other
    // states from another. Lines with a zero amount are left out.
    const QString sql = QStringLiteral("select n.AccountID, a.LongName, n.SumTo from %1 n, AAAAAMF() a where a.SelfID = n.AccountID "
                                       "and n.BillID = %2 and n.Orientation = 1010 and n.SumTo <> 0.00 and substring(n.AccountID, 1, 10) in "
                                       "('0000100003', '0000100004', '0000100011', '0000200007')")
                            .arg(BillState == QLatin1Char('B') ? QStringLiteral("AAAAAAR") : QStringLiteral("AAAAAAN"))
                            .arg(billId);
    if (PrepareTradeSQL(money, sql) >= 0 && money.Active()) {
        QList<QStringList> accounts;
        for (money.First(); !money.Eof(); money.Next())
            accounts << QStringList{money.FieldByName(QStringLiteral("AccountID")).AsString(),
                                    RoundByKindText(dkAmount, std::fabs(money.FieldByName(QStringLiteral("SumTo")).AsFloat())),
                                    money.FieldByName(QStringLiteral("LongName")).AsString()};
        // One account goes straight into the two payment fields. No line, or a failed query,
        // leaves them as InitBill cleared them.
        if (accounts.size() == 1) {
            PayAccountID = accounts[0][0];
            money_edit->setText(accounts[0][1]);
            account_edit->setText(accounts[0][2]);
        } else if (accounts.size() > 1) {
            MultiPayGrid->SetRowCount(accounts.size() + 1);
            double sum = 0;
            for (int i = 0; i < accounts.size(); ++i) {
                // The list order ID, amount, name fixes the columns 1 to 3 of MultiPayGrid; row 0
                // and column 0 stay free for headings.
                for (int c = 0; c < 3; ++c)
                    MultiPayGrid->SetCells(c + 1, i + 1, accounts[i][c]);
                sum += ParseFloat(accounts[i][1]);
            }
            MultiPay = true;
            // A marker instead of a real account ID, telling that the accounts are in
            // MultiPayGrid. The amount field shows their sum, 300 and 200 as 500, and both fields
            // are locked because changing the sum would no longer agree with the single amounts.
            PayAccountID = QStringLiteral("00001Multi");
            account_edit->setText(QStringLiteral("现金银行多账户"));
            money_edit->setText(RoundByKindText(dkAmount, sum));
            account_edit->setEnabled(false);
            money_edit->setEnabled(false);
        }
    }
    if (OpenMode == QLatin1Char('I') && BillType == 135 && !sees529)
        for (int col : {prdcol::Price, prdcol::TaxPrice, prdcol::DiscountPrice, prdcol::Amount, prdcol::TaxSum,
                        prdcol::DiscountAmount, prdcol::TaxAmount})
            ycb::ClearGridColumn(*MainGrid1, col, 1);
    SumBillTotals(MainGrid1, RowsOf(1));
    SumBillTotals(MainGrid2, RowsOf(2));
    // Tells InitBill that the load ran to the end; see its test after the call.
    FKeepOpen = true;
}

void TfrmBillProduce::SetBillReadOnly(bool readOnly)
{
    // A bill under audit stays read-only whatever the caller asked for, unless option 62 allows
    // changes. AuditLock must be up to date, which InitBill ensures by reading it after the load.
    if (AuditLock > 0 && !SysOption(62)) {
        readOnly = true;
        tbDraft->setEnabled(false);
    }
    // Counts down so that grid one is the active grid when the loop ends.
    for (int g = 2; g >= 1; --g) {
        ActivateGrid(g);
        TfrmBaseBillForm::SetBillReadOnly(readOnly);
    }
    OpenMode = readOnly ? QLatin1Char('I') : QLatin1Char('E');
    // These fields only display values, so the loop must not make them editable when the bill is
    // opened for editing.
    const QList<TExEdit*> display{edtOperatorName, edtSaveTimes, edtReceive, edtPreReceive, edtBillDateTime};
    for (TExEdit* e : findChildren<TExEdit*>()) {
        if (display.contains(e))
            continue;
        e->setReadOnly(readOnly);
        e->Button().SetEnabled(!readOnly);
    }
    cbxChangeType->setEnabled(!readOnly);
    // Has to follow the loop, which has just made the date and number editable along with the
    // rest; this call takes that back for users without the right.
    LockDateAndNumberWithoutRight(readOnly);
    MainGrid1->SetReadOnly(readOnly);
    MainGrid2->SetReadOnly(readOnly);
}

// Without a client the limit is 0 and the server is not asked. The result depends on the client,
// the date on screen and the bill type, so it has to be fetched again when the client changes, as
// afterHeaderPick does.
double TfrmBillProduce::GetExchangeLimit()
{
    if (ClientID.isEmpty())
        return 0;
    return ycb::production::SrvExchangeLimit(ClientID, edtBillDate->text(), BillType);
}

// ---------------------------------------------------------------------------------------------
// Header entry

QChar TfrmBillProduce::pickerKind(QWidget* w) const
{
    // The letter tells SelectBasic which kind of record to offer. A null result means the field
    // has no picker, and edtBillDateDblClick then does nothing. base_edit has a kind although its
    // tag is 0: it can be picked from a list, but on Enter it behaves as free text.
    if (w == Client_Edit || w == Payee_edit)
        return QLatin1Char('B');
    if (w == stock_edit || w == end_stock_edit)
        return QLatin1Char('K');
    if (w == person_edit)
        return QLatin1Char('E');
    if (w == project_edit)
        return QLatin1Char('D');
    if (w == MarginAcc_edit || w == account_edit)
        return QLatin1Char('A');
    if (w == base_edit)
        return QLatin1Char('U');
    return QChar();
}

void TfrmBillProduce::GetNextHeaderEdit(QWidget* control, QWidget*& previous, int& kind, QWidget*& next)
{
    // The base class answers first, and the chain below replaces the neighbours for the fields it
    // lists. Other controls keep what the base class gave.
    TfrmBaseBillForm::GetNextHeaderEdit(control, previous, kind, next);
    kind = pickerKind(control).unicode();
    const bool option89 = SysOption(89);
    // Tests the hidden flag rather than real visibility, so the order is also right before the
    // window has been shown.
    auto visible = [](QWidget* w) { return w && !w->isHidden(); };
    if (control == edtBillDate) {
        previous = edtBillDate;
        next = edtBillNumber;
    } else if (control == edtBillNumber) {
        previous = edtBillDate;
        next = visible(Client_Edit) ? static_cast<QWidget*>(Client_Edit) : stock_edit;
    } else if (control == Client_Edit) {
        previous = edtBillNumber;
        next = stock_edit;
    } else if (control == Payee_edit) {
        previous = project_edit;
        next = stock_edit;
    } else if (control == project_edit) {
        previous = person_edit;
        next = visible(Payee_edit) ? static_cast<QWidget*>(Payee_edit) : stock_edit;
    } else if (control == person_edit) {
        previous = stock_edit;
        // The first field that applies wins: the department if option 89 is on, then the second
        // stock, then the discount, then the summary.
        next = visible(project_edit) && option89 ? static_cast<QWidget*>(project_edit)
               : visible(end_stock_edit)         ? static_cast<QWidget*>(end_stock_edit)
               : visible(edt_DefDiscount)        ? static_cast<QWidget*>(edt_DefDiscount)
                                                 : base_edit;
    } else if (control == stock_edit) {
        previous = visible(Client_Edit) ? static_cast<QWidget*>(Client_Edit) : edtBillNumber;
        // If the handler is the operator, that field needs no entry and is passed over.
        next = HandlerIsOperator() ? static_cast<QWidget*>(end_stock_edit) : person_edit;
    } else if (control == end_stock_edit) {
        previous = option89 ? static_cast<QWidget*>(project_edit) : person_edit;
        next = MainGrid1;
    } else if (control == edt_DefDiscount) {
        previous = person_edit;
        next = edt_DefTaxRate;
    } else if (control == edt_DefTaxRate) {
        previous = edt_DefDiscount;
        next = end_stock_edit;
    } else if (control == MarginAcc_edit) {
        previous = next = MarginAcc_edit;
    } else if (control == base_edit) {
        previous = end_stock_edit;
        next = comment_edit;
    } else if (control == comment_edit) {
        previous = base_edit;
        next = visible(edt_MemoOne) ? static_cast<QWidget*>(edt_MemoOne) : MainGrid1;
    } else if (control == edt_MemoOne) {
        previous = comment_edit;
        next = MainGrid1;
    } else if (control == account_edit) {
        previous = account_edit;
        next = money_edit;
    } else if (control == money_edit) {
        previous = account_edit;
        next = Preferential_Edit->isVisible() && Preferential_Edit->isEnabled() ? static_cast<QWidget*>(Preferential_Edit)
                                                                                : static_cast<QWidget*>(bbExit);
    } else if (control == Preferential_Edit) {
        previous = money_edit;
        next = bbExit;
    }
}

void TfrmBillProduce::edtBillDateEnter(QWidget* sender)
{
    // Remembers the text at entry. On leaving, it serves to detect a change and to bring back the
    // confirmed name; on a double click it tells whether the user typed a search.
    if (auto* e = qobject_cast<QLineEdit*>(sender))
        m_enterText[sender] = e->text();
    // Also makes the grid commands of the toolbar refuse until a grid has the focus again.
    FLastControl = sender;
    FocusAfterError = sender;
}

void TfrmBillProduce::edtBillDateExit(QWidget* sender)
{
    auto* e = qobject_cast<QLineEdit*>(sender);
    if (!e)
        return;
    if (sender == edtBillDate) {
        const QDate d = QDate::fromString(e->text().trimmed().left(10), QStringLiteral("yyyy-MM-dd"));
        // An empty or unreadable date is replaced by the business date, so the field holds a valid
        // date after it is left.
        e->setText((d.isValid() ? d : GetBusinessDate()).toString(QStringLiteral("yyyy-MM-dd")));
        return;
    }
    if (sender == Preferential_Edit) {
        Preferential_EditExit();
        return;
    }
    if (sender == edt_DefDiscount || sender == edt_DefTaxRate) {
        // Merely passing through the field must not reprice the goods, as that would overwrite
        // discounts entered for single rows.
        if (e->text() == m_enterText.value(sender))
            return;
        if (sender == edt_DefTaxRate) {
            e->setText(RoundByKindText(dkTaxRate, ParseFloat(e->text())));
            return;
        }
        // The rounded text is written back and then read again, so the rows are priced with
        // exactly the discount the field shows.
        e->setText(RoundByKindText(dkDiscount, ParseFloat(e->text())));
        applyWholeDiscount(ParseFloat(e->text()));
        return;
    }
    QString* id = nullptr;
    // Maps the field to its ID member by tag. The pay account, tag 8, is not in the list and so
    // keeps its text when left.
    switch (sender->property(kProduceTag).toInt()) {
    case 1: id = &ClientID; break;
    case 2: id = &StockID; break;
    case 3: id = &StockID2; break;
    case 4: id = &PersonID; break;
    case 5: id = &ifcheck; break;
    case 7: id = &projectid; break;
    case 9: id = &PayeeID; break;
    default: return;
    }
    if (sender == base_edit)
        return;
    // A typed name that was never confirmed by a pick goes back to the last pick.
    if (e->text().trimmed().isEmpty() || id->isEmpty()) {
        // An emptied field gives up its ID, and text that never had an ID is removed. The bill
        // counts as changed only if there was something to lose.
        if (!id->isEmpty() || !e->text().isEmpty())
            BillChanged = true;
        e->clear();
        id->clear();
        if (sender == Client_Edit)
            ClientPriceMode = 0;
        if (sender == Client_Edit || sender == Payee_edit) {
            if (edtReceive)
                edtReceive->setText(QStringLiteral("0"));
            if (edtPreReceive)
                edtPreReceive->setText(QStringLiteral("0"));
        }
    } else {
        // Example: the field held a picked "Alpha", the user typed "Alp" and moved on without
        // Enter. "Alpha" returns, so that the name keeps matching the unchanged ID.
        e->setText(m_enterText.value(sender, e->text()));
    }
}

ycb::bills::BillRowCells TfrmBillProduce::RowCells(TStringExGrid* grid, int row) const
{
    ycb::bills::BillRowCells cells;
    // Collects a row by design index for the recalculation, which works on values and not on a
    // grid. Missing columns are listed separately, since an absent column is not the same as an
    // empty cell.
    for (int c = 1; c < kBillLogicalColumns; ++c) {
        if (grid->GetColByColIndex(c) < 0)
            cells.absent.insert(c);
        else
            cells.set(c, grid->GetGridCell(c, row));
    }
    return cells;
}

void TfrmBillProduce::StoreRowCells(TStringExGrid* grid, int row, const ycb::bills::BillRowCells& cells)
{
    for (auto it = cells.text.cbegin(); it != cells.text.cend(); ++it)
        if (grid->GetGridCell(it.key(), row) != it.value())
            grid->SetGridCell(it.key(), row, it.value());
}

// The whole-bill discount re-prices the goods of grid two only.
void TfrmBillProduce::applyWholeDiscount(double discount)
{
    // Grid two stays active afterwards. Entering either grid activates the right one again through
    // eventFilter.
    ActivateGrid(2);
    // Zero is taken as no discount and becomes 1; applied as it is, it would bring the discounted
    // price of all the goods to nothing.
    const QString text = RoundByKindText(dkDiscount, discount == 0 ? 1 : discount);
    for (int row = 1; row < MainGrid->RowCount(); ++row) {
        if (!RowHasWare(row))
            continue;
        ycb::bills::BillRowCells cells = RowCells(MainGrid, row);
        cells.set(prdcol::Discount, text);
        // Naming the discount as the changed column lets the recalculation derive the dependent
        // prices and amounts from it.
        ycb::bills::RecalcRowAmounts(cells, prdcol::Discount);
        StoreRowCells(MainGrid, row, cells);
    }
    BillChanged = true;
    SumBillTotals(MainGrid, BillRows);
}

void TfrmBillProduce::showBalances(const ycb::TBaseRecord& rec)
{
    // The caption decides the point of view. Under a payable caption the sign is turned, so a
    // receivable balance of -500 appears as 500 owed. setupType must have set lblReceive before
    // this is called.
    const bool payable = lblReceive && lblReceive->text().contains(QStringLiteral("应付"));
    const double sign = payable ? -1 : 1;
    if (edtReceive)
        edtReceive->setText(RoundByKindText(dkAmount, sign * rec.ReceivableBalance));
    if (edtPreReceive)
        edtPreReceive->setText(RoundByKindText(dkAmount, sign * rec.PrepaidBalance));
}

void TfrmBillProduce::partnerSalesman()
{
    TClientDataSet ds;
    const QString sql = QStringLiteral("select c.SelfID as ClientID, w.ReceiveTimeLimit, c.EmployeeID, e.LongName as EmployeeName "
                                       "from AAAAABY c left join AAAAABW w on w.ClientID = c.SelfID and w.CompanyID = %2 "
                                       "left join AAAAADG e on e.SelfID = c.EmployeeID where c.SelfID = %1")
                            .arg(QuotedSql(ClientID), QuotedSql(GetCompanyID()));
    if (PrepareTradeSQL(ds, sql) < 0 || !ds.Active() || ds.IsEmpty())
        return;
    ds.First();
    const QString employee = ds.FieldByName(QStringLiteral("EmployeeID")).AsString();
    // A client without an assigned employee leaves the handler already entered in place, just as a
    // failed or empty query does.
    if (employee.isEmpty())
        return;
    PersonID = employee;
    person_edit->setText(ds.FieldByName(QStringLiteral("EmployeeName")).AsString());
}

void TfrmBillProduce::applyHeaderPick(QWidget* sender, const ycb::TBaseRecord& rec)
{
    auto* e = qobject_cast<QLineEdit*>(sender);
    BillChanged = true;
    switch (sender->property(kProduceTag).toInt()) {
    case 1: {
        ClientID = rec.SelfID;
        ClientPriceMode = rec.ApplyPriceMode;
        showBalances(rec);
        // The client settles for itself unless its record names another party. The name is looked
        // up because the picked record carries only the ID of that party.
        PayeeID = rec.PayeeSetID.isEmpty() ? rec.SelfID : rec.PayeeSetID;
        Payee_edit->setText(ycb::GetLongNameByID(QStringLiteral("AAAAABY"), PayeeID));
        break;
    }
    case 2:
        StockID = rec.SelfID;
        // Choosing the header stock also moves the rows of the matching grid, the first stock
        // those of grid one and the second those of grid two, so that header and lines do not
        // disagree.
        setGridRowsStock(1, rec.SelfID, rec.LongName);
        break;
    case 3:
        StockID2 = rec.SelfID;
        setGridRowsStock(2, rec.SelfID, rec.LongName);
        break;
    case 4: PersonID = rec.SelfID; break;
    case 5: ifcheck = rec.SelfID; break;
    case 7: projectid = rec.SelfID; break;
    case 8: PayAccountID = rec.SelfID; break;
    case 9:
        PayeeID = rec.SelfID;
        showBalances(rec);
        break;
    default: break;
    }
    e->setText(rec.LongName);
    // Records the name as confirmed. Without this, edtBillDateExit would put back the text from
    // before the pick while the ID is already the new one.
    m_enterText[sender] = rec.LongName;
    if (sender == Client_Edit && BillType == 120)
        partnerSalesman();
}

void TfrmBillProduce::setGridRowsStock(int gridNo, const QString& stockId, const QString& stockName)
{
    // The previously active grid is restored, so a stock choice in the header does not shift the
    // user's place in the other grid.
    const int was = m_active;
    ActivateGrid(gridNo);
    SetRowsStock(prdcol::Stock, stockId, stockName);
    ActivateGrid(was);
}

QString TfrmBillProduce::gridStock(int gridNo) const { return gridNo == 2 ? StockID2 : StockID; }

void TfrmBillProduce::refreshPayAmount()
{
    // An amount that is already entered is left alone when the account changes.
    if (ParseFloat(money_edit->text()) != 0)
        return;
    SumBillTotals(MainGrid1, RowsOf(1));
    money_edit->clear();
    SumBillTotals(MainGrid2, RowsOf(2));
}

void TfrmBillProduce::edtBillDateDblClick(QWidget* sender)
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
    GetNextHeaderEdit(sender, previous, k, next);
    // Text that is unchanged since entry is the current name and not a search, so the picker opens
    // with the full list. Only newly typed text narrows it.
    const QString search = e->text() != m_enterText.value(sender) ? e->text() : QString();
    ycb::TBaseArray picks;
    if (sender == project_edit) {
        if (!SelectBasic(QLatin1Char('D'), QLatin1Char('2'), search, kProduceRoot, QString(), BillType,
                         quint16(PickerOptions | 0x0005), picks, 0)
            || picks.isEmpty())
            return;
    } else {
        // The pay account is offered from its own branch of the accounts instead of from the top.
        const QString root = sender == account_edit ? QStringLiteral("0000100004") : kProduceRoot;
        if (!SelectBasic(kind, QLatin1Char(' '), search, root, QString(), BillType, quint16(PickerOptions | 0x0001), picks,
                         GetBillSelectFilter(kind, BillType, 0))
            || picks.isEmpty())
            return;
    }
    FPicked = picks;
    if (sender == MarginAcc_edit && !ycb::IsSelectableAccount(picks.first().SelfID)) {
        QString answer;
        ShowMessageForm(QStringLiteral("提示"), QStringLiteral("所选的科目不能在这使用"), QStringLiteral("myok"), answer);
        return;
    }
    // The summary takes just the text of the chosen record; there is no ID to keep, so
    // applyHeaderPick is not used.
    if (sender == base_edit) {
        e->setText(picks.first().LongName);
        m_enterText[sender] = e->text();
    } else {
        applyHeaderPick(sender, picks.first());
    }
    afterHeaderPick(sender);
    focusNext(next);
}

// A pick by typing follows the same chain as one from the picker's window: the limit checked
// at the post is the one the header shows.
void TfrmBillProduce::afterHeaderPick(QWidget* sender)
{
    // Each step depends on the pick just stored: the department follows the handler if option 89
    // is on, the limit follows the client, and the amount follows the pay account. That is why
    // this runs after applyHeaderPick.
    if (sender == person_edit && SysOption(89))
        FillHandlerDepartment(project_edit, false);
    if (sender == Client_Edit)
        edtChangeSumTo->setText(RoundByKindText(dkAmount, GetExchangeLimit()));
    if (sender == account_edit)
        refreshPayAmount();
}

// Returns true when the key has been dealt with and must not reach the edit. Up and Down only
// move; Enter in a picker field has to find a record before it moves on.
bool TfrmBillProduce::edtBillDateKeyDown(QWidget* sender, int key)
{
    QWidget* previous = nullptr;
    QWidget* next = nullptr;
    int k = 0;
    GetNextHeaderEdit(sender, previous, k, next);
    const int tag = sender->property(kProduceTag).toInt();
    const bool picker = tag >= 1 && tag <= 9 && sender != base_edit;
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    // Up is consumed even where there is no previous field.
    if (key == Qt::Key_Up) {
        if (previous)
            previous->setFocus();
        return true;
    }
    if (!picker) {
        if (key == Qt::Key_Down || enter) {
            if (sender == sbShowMemo || sender == edt_MemoTwo)
                return false;
            // The amount is processed here before the focus moves, so its effects are in place
            // when the next control is entered.
            if (sender == Preferential_Edit)
                Preferential_EditExit();
            focusNext(next);
            return true;
        }
        return false;
    }
    // Down leaves without searching; text that was typed but not confirmed is then reset by
    // edtBillDateExit.
    if (key == Qt::Key_Down) {
        if (next)
            next->setFocus();
        return true;
    }
    if (!enter || OpenMode != QLatin1Char('E'))
        return false;
    auto* e = qobject_cast<QLineEdit*>(sender);
    if (e->text().isEmpty()) {
        edtBillDateDblClick(sender);
        return true;
    }
    const QChar kind = pickerKind(sender);
    ycb::TBaseArray picks;
    // Unlike the double click, this searches for the typed text without a starting branch. A
    // cancelled or empty result returns false, so the focus stays and the ID is not touched.
    if (!SelectBasic(kind, QLatin1Char(' '), e->text(), QString(), QString(), BillType, quint16(PickerOptions | 0x0001), picks,
                     GetBillSelectFilter(kind, BillType, 0))
        || picks.isEmpty())
        return false;
    if (sender == MarginAcc_edit && !ycb::IsSelectableAccount(picks.first().SelfID)) {
        QString answer;
        ShowMessageForm(QStringLiteral("提示"), QStringLiteral("所选的科目不能在这使用"), QStringLiteral("myok"), answer);
        return false;
    }
    FPicked = picks;
    applyHeaderPick(sender, picks.first());
    afterHeaderPick(sender);
    if (next && next->isEnabled() && next->isVisible())
        focusNext(next);
    return true;
}

void TfrmBillProduce::focusNext(QWidget* next)
{
    if (!next)
        return;
    // Moving from the header into the goods always starts at the code cell of row 1, and grid one
    // is made active before it receives the focus.
    if (next == MainGrid1) {
        ActivateGrid(1);
        MainGrid1->SetRow(1);
        MainGrid1->SetColByColIndex(prdcol::Code);
    }
    next->setFocus();
}

void TfrmBillProduce::sbShowMemoClick(bool fromUser)
{
    // A click by the user flips the stored state; a call with false only applies it, as
    // loadStoredBill needs after it has chosen the state itself.
    if (fromUser)
        sbShowMemo->setProperty(kProduceTag, sbShowMemo->property(kProduceTag).toInt() == 2 ? 1 : 2);
    const bool shown = sbShowMemo->property(kProduceTag).toInt() == 2;
    for (QWidget* w : std::initializer_list<QWidget*>{lbl_MemoOne, edt_MemoOne, lbl_MemoTwo, edt_MemoTwo})
        w->setVisible(shown);
}

bool TfrmBillProduce::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Label_PayAccount && event->type() == QEvent::MouseButtonDblClick) {
        Label_PayAccountDblClick();
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease && qobject_cast<QLabel*>(watched) && HeaderLabelClick(watched))
        return true;
    auto* w = qobject_cast<QWidget*>(watched);
    // The active grid follows the focus here, for mouse and keyboard alike. The event is not
    // consumed but goes on to the base class, so the grid still handles its own focus change.
    if (w && (w == MainGrid1 || w == MainGrid2) && event->type() == QEvent::FocusIn) {
        ActivateGrid(GridNoOf(static_cast<TStringExGrid*>(w)));
        FLastControl = w;
    } else if (FilterHeaderEditEvent(watched, event, false)) {
        return true;
    }
    return TfrmBaseBillForm::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// Opening from the bill openers

TfrmBillProduce* OpenProduceBill(int billType, int billId, QChar state, QChar action, const TBillChangedEvent& onBillSaved)
{
    // Created without a parent; the window destroys itself on closing, so the caller never deletes
    // it.
    auto* form = new TfrmBillProduce;
    form->FOnBillSaved = onBillSaved;
    // The grid mode has to be chosen before OpenBill, because the columns are built during the
    // opening.
    form->SetupBillGridMode(billType);
    form->OpenBill(billType, billId, state, action);
    // The window has already scheduled its own close in this case. The caller gets null and has
    // nothing to clean up, and the window is never shown.
    if (!form->FKeepOpen)
        return nullptr;
    form->FormStyle = TfrmBaseForm::fsMDIChild;
    form->ShowForm();
    return form;
}
