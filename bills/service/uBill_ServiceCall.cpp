// The on-site service bill window: creation, opening, loading and browsing stored bills, the
// header, the money grid and the client's sales lines. The material grid is in
// uBill_ServiceCallGrid.cpp, saving and posting in uBill_ServiceCallSave.cpp.
#include "bills/service/uBill_ServiceCall.h"

#include "bills/entry/memo/uBasicInfoMemo.h"
#include "bills/framework/StoredFields.h"
#include "bills/framework/BillFrameCalls.h"
#include "bills/framework/BillOpener.h"
#include "bills/trade/TradeCalls.h"
#include "controls/edit/ExEdit.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/BillMessageBox.h"
#include "forms/EditInputBox.h"
#include "forms/MessageForm.h"
#include "core/login/LoginContext.h"
#include "core/login/Rights.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "core/login/WorkLog.h"
#include "core/lookup/BillTypes.h"
#include "core/lookup/WareUtils.h"
#include "core/server/ClientDataSet.h"
#include "core/util/NumberUtils.h"
#include "masterdata/select/SelectRules.h"
#include "masterdata/select/uSelectBasic.h"

#include <QtCore/QDate>
#include <QtGui/QCloseEvent>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QVBoxLayout>

using namespace ycb::bills;

namespace servicecall {

// Starting class for the header pickers. companyLike also compares the login company with it,
// because a company equal to the root stands for its whole subtree.
const QString kRootClass = QStringLiteral("00000");
// Counts the header row too, so a short grid shows 27 lines below its header.
constexpr int kMinGridRows = 28;

// Sizes a grid for its header plus the used lines, but not below the minimum: 5 lines give 28
// rows, 27 lines still give 28, and 40 lines give 41. Loaders must call it before they write
// cells, so that the rows they fill exist.
void setRows(TStringExGrid* g, int used)
{
    g->SetRowCount(std::max(kMinGridRows, used + 1));
}

} // namespace servicecall

namespace servicegrid {
// Called at the very end of SetupServiceGrids, once the columns and row count of MainGrid2 are
// set.
void wireMaterialGrid(TfrmBillServiceCall& f);
}

using namespace servicecall;

// Builds the controls and the row store only. The caller still has to set Mode, BillID and
// BillState and then run SetupServiceForm, SetupServiceGrids and InitServiceBill in that order, as
// OpenServiceCallBill does.
TfrmBillServiceCall::TfrmBillServiceCall(QWidget* parent) : TfrmBaseBillForm(parent)
{
    // Qt deletes the form once a close is accepted, so it must be created with new, and a pointer
    // to it must not be used after closing.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmBillServiceCall"));
    buildControls();
    FormCreate();
    const int capacity = GetSysParam(QStringLiteral("BillRowCount"), QStringLiteral("50")).toInt();
    // A missing, non-numeric, zero or negative setting ends up as 50, since toInt gives 0 for text
    // that is not a number.
    RowCapacity = capacity > 0 ? capacity : 50;
    // One entry more than the capacity, so that a material grid row number can index BillRows
    // directly, row 0 being the header: capacity 50 needs indexes 0 to 50. The store is only
    // enlarged here, never cut.
    if (BillRows.size() < size_t(RowCapacity + 1))
        BillRows.resize(size_t(RowCapacity + 1));
    RowsAllocated = true;
}

TfrmBillServiceCall::~TfrmBillServiceCall() = default;

void TfrmBillServiceCall::buildControls()
{
    // The tag decides how an edit behaves later: 1 to 5 select the picker kind in HeaderPick and
    // the ID and name pair in HeaderLeave. The -1 of tx_PayStandard keeps it out of both.
    auto edit = [this](QWidget* parent, const char* name, int tag) {
        return NewHeaderEdit(parent, name, tag, [this](TExEdit* e) { HeaderPick(e, false); });
    };
    auto label = &TfrmBaseBillForm::NewHeaderLabel;
    QGridLayout* grid = NewHeaderGrid();
    QWidget* top = grid->parentWidget();
    tx_Client = edit(top, "tx_Client", 1);
    tx_Person = edit(top, "tx_Person", 2);
    tx_Branch = edit(top, "tx_Branch", 3);
    tx_Brief = edit(top, "tx_Brief", 4);
    stock_edit = edit(top, "stock_edit", 5);
    tx_PayStandard = edit(top, "tx_PayStandard", -1);
    tx_PayStandard->setEnabled(false);
    tx_PayStandard->setAlignment(Qt::AlignRight);
    LblPayStandard = label(top, "LblPayStandard", QStringLiteral("单次应收"));
    Ck_AllBill = new QCheckBox(QStringLiteral("所有业务单据"), top);
    Ck_AllBill->setObjectName(QStringLiteral("Ck_AllBill"));
    connect(Ck_AllBill, &QCheckBox::clicked, this, [this] { Ck_AllBillClick(); });
    edit_Print_Auditing = label(top, "edit_Print_Auditing", QStringLiteral("未过账"));
    int r = 0;
    // Each call fills one grid row from column 0 and moves on to the next row, so the order of the
    // calls below is the order on screen.
    auto row = [&](std::initializer_list<QWidget*> ws) {
        int c = 0;
        for (QWidget* w : ws)
            grid->addWidget(w, r, c++);
        ++r;
    };
    row({lblBillDate, edtBillDate, lblBillNumber, edtBillNumber, edit_Print_Auditing});
    row({label(top, "lblClient", QStringLiteral("客　　户")), tx_Client, label(top, "lblPerson", QStringLiteral("经手人")), tx_Person,
         label(top, "lblBranch", QStringLiteral("部门")), tx_Branch});
    row({label(top, "lblBrief", QStringLiteral("摘　要")), tx_Brief, label(top, "lblStock", QStringLiteral("领料仓库")), stock_edit,
         LblPayStandard, tx_PayStandard, Ck_AllBill});
    // The date is not typed by the operator; it is written by NewServiceBill and LoadServiceBill.
    edtBillDate->setEnabled(false);

    // Money, sales lines and materials, then the service texts.
    MoneyGrid = new TStringExGrid(this);
    MoneyGrid->setObjectName(QStringLiteral("MoneyGrid"));
    SaleBillGrid = new TStringExGrid(this);
    SaleBillGrid->setObjectName(QStringLiteral("SaleBillGrid"));
    SaleBillGrid->setToolTip(QStringLiteral("单据明细"));
    // A second name for the grid of the base form, not another widget: changes made through
    // MainGrid2 show in MainGrid too.
    MainGrid2 = MainGrid;
    MainGrid2->setToolTip(QStringLiteral("领料数据"));
    auto* panel1 = new QFrame(this);
    panel1->setObjectName(QStringLiteral("Panel1"));
    auto* texts = new QGridLayout(panel1);
    tx_requir = new QPlainTextEdit(panel1);
    tx_requir->setObjectName(QStringLiteral("tx_requir"));
    tx_Method = new QPlainTextEdit(panel1);
    tx_Method->setObjectName(QStringLiteral("tx_Method"));
    for (QPlainTextEdit* m : {tx_requir, tx_Method})
        connect(m, &QPlainTextEdit::textChanged, m, [m] {
            // At most 256 characters, as the server stores them.
            if (m->toPlainText().size() > 256) {
                // setPlainText would emit textChanged again and re-enter this handler. It also
                // puts the cursor at the start, hence the move to the end. A pasted text of 300
                // characters keeps its first 256, and the undo history of the field is reset by
                // the replacement.
                const QSignalBlocker block(m);
                m->setPlainText(m->toPlainText().left(256));
                m->moveCursor(QTextCursor::End);
            }
        });
    tx_CustomerIdea = new TExEdit(panel1);
    tx_CustomerIdea->setObjectName(QStringLiteral("tx_CustomerIdea"));
    tx_CustomerIdea->setMaxLength(255);
    tx_Memo = new TExEdit(panel1);
    tx_Memo->setObjectName(QStringLiteral("tx_Memo"));
    tx_Memo->setMaxLength(255);
    texts->addWidget(new QLabel(QStringLiteral("客户问题"), panel1), 0, 0);
    texts->addWidget(tx_requir, 0, 1);
    texts->addWidget(new QLabel(QStringLiteral("解决方法"), panel1), 0, 2);
    texts->addWidget(tx_Method, 0, 3);
    texts->addWidget(new QLabel(QStringLiteral("客户意见"), panel1), 1, 0);
    texts->addWidget(tx_CustomerIdea, 1, 1);
    texts->addWidget(new QLabel(QStringLiteral("备注"), panel1), 1, 2);
    texts->addWidget(tx_Memo, 1, 3);
    // Both grids are inserted at the old position of MainGrid, the later one pushing the earlier
    // one down. The result from top to bottom is money, sales lines, materials, service texts, so
    // swapping the two inserts would swap the grids. Without a vertical box around MainGrid the
    // three widgets are appended to the form's own layout.
    if (auto* box = qobject_cast<QVBoxLayout*>(MainGrid->parentWidget() ? MainGrid->parentWidget()->layout() : nullptr)) {
        const int at = box->indexOf(MainGrid);
        box->insertWidget(at, SaleBillGrid);
        box->insertWidget(at, MoneyGrid);
        box->insertWidget(box->indexOf(MainGrid) + 1, panel1);
    } else if (QLayout* l = layout()) {
        l->addWidget(MoneyGrid);
        l->addWidget(SaleBillGrid);
        l->addWidget(panel1);
    }

    // The member pointer is passed by reference and filled by the call, so the shortcuts and
    // connections below may use the actions only after these lines.
    auto item = [this](QAction*& slot, const char* name, const QString& caption) { return AddToolbarItem(slot, name, caption); };
    item(tbOpen, "tbOpen", QStringLiteral("打开单据"));
    item(tbLast, "tbLast", QStringLiteral("前一张"));
    item(tbNext, "tbNext", QStringLiteral("后一张"));
    item(tbLastDraft, "tbLastDraft", QStringLiteral("前一张草稿"));
    item(tbNextDraft, "tbNextDraft", QStringLiteral("后一张草稿"));
    item(tbDraft, "tbDraft", QStringLiteral("草稿"));
    item(tbSave, "tbSave", QStringLiteral("审核"));
    item(tbQuantityCol, "tbQuantityCol", QStringLiteral("库存数量"));
    item(tbMemo, "tbMemo", QStringLiteral("备忘"));
    item(tbExit, "tbExit", QStringLiteral("退出"));
    tbOpen->setShortcut(QKeySequence(QStringLiteral("Alt+O")));
    tbLast->setShortcut(QKeySequence(QStringLiteral("Alt+L")));
    tbNext->setShortcut(QKeySequence(QStringLiteral("Alt+N")));
    tbLastDraft->setShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+L")));
    tbNextDraft->setShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+N")));
    tbDraft->setShortcut(QKeySequence(QStringLiteral("Alt+F")));
    tbSave->setShortcut(QKeySequence(QStringLiteral("Alt+S")));
    tbQuantityCol->setShortcut(QKeySequence(QStringLiteral("Alt+T")));
    tbMemo->setShortcut(QKeySequence(QStringLiteral("Alt+M")));
    // The base may have connected its own handlers: this form's replace them.
    for (QAction* a : {tbOpen, tbLast, tbNext, tbLastDraft, tbNextDraft, tbDraft, tbSave})
        disconnect(a, &QAction::triggered, nullptr, nullptr);
    connect(tbOpen, &QAction::triggered, this, [this] { OpenServiceBillByNumber(); });
    // The first argument of BrowseServiceBills is the direction, 0 for back and 1 for forward; the
    // second is the Draft value to look for, 1 for drafts and 2 for posted bills. The four browse
    // actions differ only in these and in the matching state they set first.
    connect(tbLast, &QAction::triggered, this, [this] {
        BillState = QLatin1Char('D');
        IsDraft = false;
        BrowseServiceBills(0, 2);
    });
    connect(tbNext, &QAction::triggered, this, [this] {
        BillState = QLatin1Char('D');
        IsDraft = false;
        BrowseServiceBills(1, 2);
    });
    connect(tbLastDraft, &QAction::triggered, this, [this] {
        BillState = QLatin1Char('B');
        IsDraft = true;
        BrowseServiceBills(0, 1);
    });
    connect(tbNextDraft, &QAction::triggered, this, [this] {
        BillState = QLatin1Char('B');
        IsDraft = true;
        BrowseServiceBills(1, 1);
    });
    connect(tbDraft, &QAction::triggered, this, [this] { tbDraftClick(); });
    connect(tbSave, &QAction::triggered, this, [this] { tbSaveClick(); });
    connect(tbMemo, &QAction::triggered, this, [this] { tbMemoClick(); });
    connect(tbQuantityCol, &QAction::triggered, this, [this] { tbQuantityColClick(); });
    if (bbSave) {
        bbSave->setText(QStringLiteral("审核(&S)"));
        // Drops every existing connection of the signal. A handler left over from the base would
        // run on the same click in addition to tbSaveClick.
        disconnect(bbSave, &QPushButton::clicked, nullptr, nullptr);
        connect(bbSave, &QPushButton::clicked, this, [this] { tbSaveClick(); });
    }
    if (tbExit) {
        disconnect(tbExit, &QAction::triggered, nullptr, nullptr);
        connect(tbExit, &QAction::triggered, this, [this] { close(); });
    }
    // The two grids are watched because eventFilter records which of them got the focus last. The
    // text fields have no header tag, so their events pass on to the base filter.
    for (QWidget* w : std::initializer_list<QWidget*>{tx_CustomerIdea, tx_Memo, tx_requir, tx_Method, MoneyGrid, MainGrid2})
        w->installEventFilter(this);
    // The grid popup: serial numbers of a material line, and a delete that works on the grid
    // that last had the focus.
    if (!GridPopupMenu)
        GridPopupMenu = new QMenu(this);
    mnOrderNo = GridPopupMenu->addAction(QStringLiteral("商品序列号"));
    mnOrderNo->setObjectName(QStringLiteral("mnOrderNo"));
    mnOrderNo->setShortcut(QKeySequence(Qt::Key_F3));
    // The action is added to the form as well as to the menu, so that F3 works in the window
    // without opening the popup.
    addAction(mnOrderNo);
    connect(mnOrderNo, &QAction::triggered, this, [this] { mnOrderNoClick(); });
    if (nMenuDeleteRow) {
        disconnect(nMenuDeleteRow, &QAction::triggered, nullptr, nullptr);
        connect(nMenuDeleteRow, &QAction::triggered, this, [this] { DeleteCurrentRow(); });
    }
    if (tbSetup) {
        disconnect(tbSetup, &QAction::triggered, nullptr, nullptr);
        connect(tbSetup, &QAction::triggered, this, [this] {
            MoneyGrid->ShowColCustom();
            MainGrid2->ShowColCustom();
        });
    }
}

// Must run after BillState is set, because the save time label and field are shown only for a
// posted bill. It must also run before NewServiceBill, which builds the bill number from the
// format, prefix and mode read here.
void TfrmBillServiceCall::SetupServiceForm()
{
    // Overrides whatever type the opener passed, so the rest of the form works with the service
    // bill type.
    BillType = kServiceCallBillType;
    BillNumberFormat = frame::BillNumberFormat(kServiceCallBillType);
    BillNumberNewBill = ParseInt(GetSysParam(QStringLiteral("BillNumberNewBill"), QStringLiteral("0")));
    BillNumberPrefix = frame::BillNumberPrefix();
    setWindowTitle(QStringLiteral("上门服务单"));
    if (lblCaption)
        lblCaption->setText(QStringLiteral("上门服务单"));
    tx_requir->clear();
    tx_Method->clear();
    const bool posted = BillState == QLatin1Char('D');
    if (lblSaveTimes)
        lblSaveTimes->setVisible(posted);
    if (edtSaveTimes)
        edtSaveTimes->setVisible(posted);
}

// Must run once before a bill is loaded or started, since those steps write into the columns
// created here. It fixes the use of the hidden link grids too: column 1 of the money link grid
// holds the account ID, and columns 0 and 1 of the sales link grid hold the sales bill ID and its
// type.
void TfrmBillServiceCall::SetupServiceGrids()
{
    // Money lines.
    MoneyGrid->SetColCount(svcol::MoneyCols);
    MoneyGrid->SetFixedCols(1);
    MoneyGrid->SetFixedRows(1);
    MoneyGrid->SetCreateLinkGrid(true);
    MoneyGrid->SetupGridCols(svcol::MoneyCols, QStringList(),
                             {QString(), QStringLiteral("账户编号"), QStringLiteral("账户名称"), QStringLiteral("金额"),
                              QStringLiteral("备注")},
                             {}, {}, {}, {}, {0, 1, 1, 1, 0});
    MoneyGrid->GridCol(svcol::MoneyAmount)->SetControlType(ctCurrency);
    MoneyGrid->GridCol(svcol::MoneyAmount)->SetDataTypePro(dpCurrency);
    MoneyGrid->LoadColCustom();
    setRows(MoneyGrid, 0);
    // Enter in the code or name column opens the account picker. A filled code searches with mode
    // 1, a name changed since the cell was entered searches with mode 2, and an empty code or an
    // unchanged name opens it with mode 0 and no search text. Other keys, other columns and posted
    // bills fall through untouched.
    MoneyGrid->OnKeyDown = [this](QObject*, int& key, Qt::KeyboardModifiers) {
        const int col = MoneyGrid->GetCurColIndex(), row = MoneyGrid->Row();
        if (Mode == 3 || (key != Qt::Key_Return && key != Qt::Key_Enter) || (col != svcol::MoneyCode && col != svcol::MoneyName))
            return;
        // Text still being typed lives in the cell editor; it has to be written to the cell before
        // GetGridCell can return it.
        if (MoneyGrid->EditorMode())
            MoneyGrid->UpdateText();
        const QString text = MoneyGrid->GetGridCell(col, row);
        if (col == svcol::MoneyCode && !text.isEmpty())
            MoneyGridPick(row, QLatin1Char('1'), text);
        else if (col == svcol::MoneyName && !text.isEmpty() && text != m_moneyCellText)
            MoneyGridPick(row, QLatin1Char('2'), text);
        else
            MoneyGridPick(row, QLatin1Char('0'), QString());
        // The key comes in by reference and is cleared because Enter has been used up by the
        // picker, which moves the cursor to the amount itself after a choice.
        key = 0;
    };
    // Shared by double click and the cell button: both open the picker without search text,
    // whatever the cell contains, and do nothing in the amount and memo columns.
    const auto moneyButton = [this](QObject*) {
        const int col = MoneyGrid->GetCurColIndex();
        if (col == svcol::MoneyCode || col == svcol::MoneyName)
            MoneyGridPick(MoneyGrid->Row(), QLatin1Char('0'), QString());
    };
    MoneyGrid->OnDblClick = moneyButton;
    MoneyGrid->OnButtonClick = moneyButton;
    MoneyGrid->OnSelectCell = [this](QObject*, int col, int row, bool&) {
        // The cell being left is checked, then the new one remembered. Removing a row moves the
        // cursor again: that move checks nothing.
        if (m_moneyRow > 0 && Mode != 3 && !m_inMoneyLeave) {
            m_inMoneyLeave = true;
            MoneyGridLeaveCell(m_moneyCol, m_moneyRow, m_moneyCellText);
            m_inMoneyLeave = false;
        }
        m_moneyRow = row;
        // The event reports a column position, while the svcol constants are compared with
        // ColIndex. The cell is therefore remembered by its ColIndex, which MoneyGridLeaveCell
        // receives later.
        m_moneyCol = col >= 0 && col < MoneyGrid->ColCount() ? MoneyGrid->GridCol(col)->ColIndex : col;
        m_moneyCellText = MoneyGrid->GetGridCell(m_moneyCol, row);
    };
    // The client's sales lines: all read-only but the check column.
    SaleBillGrid->SetColCount(svcol::SaleCols);
    SaleBillGrid->SetFixedCols(1);
    SaleBillGrid->SetFixedRows(1);
    SaleBillGrid->SetCreateLinkGrid(true);
    std::vector<int> readOnly(svcol::SaleCols, 1);
    readOnly[svcol::SaleChecked] = 0;
    SaleBillGrid->SetupGridCols(svcol::SaleCols, QStringList(),
                                {QString(), QStringLiteral("销售单号"), QStringLiteral("编号"), QStringLiteral("全名"),
                                 QStringLiteral("条码"), QStringLiteral("规格"), QStringLiteral("型号"), QStringLiteral("数量"),
                                 QStringLiteral("金额"), QStringLiteral("允许免费数"), QStringLiteral("已免费次数"),
                                 QStringLiteral("剩余免费次数"), QStringLiteral("收费服务数"), QStringLiteral("总服务次数"),
                                 QStringLiteral("选择")},
                                {}, {}, {}, readOnly, {});
    SaleBillGrid->GridCol(svcol::SaleQty)->SetDataTypePro(dpQuantity);
    SaleBillGrid->GridCol(svcol::SaleAmount)->SetControlType(ctCurrency);
    SaleBillGrid->GridCol(svcol::SaleChecked)->SetControlType(ctCheck);
    SaleBillGrid->LoadColCustom();
    setRows(SaleBillGrid, 0);
    // Works from the hidden IDs, not from the visible number. On the header or a blank row the ID
    // converts to 0 and nothing opens.
    SaleBillGrid->OnDblClick = [this](QObject*) {
        // The sales bill of the row, for viewing.
        const int row = SaleBillGrid->Row();
        const int id = row > 0 ? SaleBillGrid->LinkGrid()->Cells(0, row).toInt() : 0;
        if (id > 0)
            OpenBillProc(nullptr, SaleBillGrid->LinkGrid()->Cells(1, row).toInt(), id, QLatin1Char(' '), QLatin1Char('I'), 0, {});
    };
    // Only edits of the check column are passed on. The position is translated to ColIndex first,
    // as the column may not stand at its svcol number.
    SaleBillGrid->OnSetEditText = [this](QObject*, int col, int row, const QString& value) {
        if (col >= 0 && col < SaleBillGrid->ColCount() && SaleBillGrid->GridCol(col)->ColIndex == svcol::SaleChecked)
            SaleBillGridSetEditText(row, value);
    };
    // Materials: the requisition columns in the merged-quantity mode.
    GridMode = 1;
    InitBillGridColumns(141);
    MainGrid2->GridCol(svcol::Code)->SetCaption(QStringLiteral("领料编号"));
    MainGrid2->GridCol(svcol::Name)->SetCaption(QStringLiteral("领料名称"));
    MainGrid2->LoadColCustom(QStringLiteral("1"));
    // Matches the BillRows size set in the constructor: the header plus one row for each line of
    // the capacity.
    MainGrid2->SetRowCount(RowCapacity + 1);
    servicegrid::wireMaterialGrid(*this);
}

// Gives the login company as the start of a LIKE pattern. An empty company becomes "%" and the
// root becomes "00000%", while another one, say "0000100002", is returned as it is. The callers in
// this file append a further "%", so sub-companies match as well; a doubled "%" matches the same
// as a single one.
QString TfrmBillServiceCall::companyLike() const
{
    const QString c = GetCompanyID();
    return c.isEmpty() || c == kRootClass ? c + QLatin1Char('%') : c;
}

// Starts or loads the bill according to Mode, so the opener must have set Mode and BillID before.
void TfrmBillServiceCall::InitServiceBill()
{
    if (Mode == 1)
        NewServiceBill();
    else
        LoadServiceBill(BillID);
    // Mode is read after loading on purpose: LoadServiceBill sets it from the stored draft flag,
    // and it becomes 1 when the materials cannot be read and a new bill is started instead.
    edit_Print_Auditing->setText(Mode == 3 ? QStringLiteral("已过账") : QStringLiteral("未过账"));
}

// Empties the form for a bill that is not stored yet. BillID 0 marks that state:
// BrowseServiceBills then goes back to the newest bill and refuses to go forward. Besides the new
// button path, it is the fallback when browsing finds nothing or a load breaks off.
void TfrmBillServiceCall::NewServiceBill()
{
    Mode = 1;
    BillID = 0;
    ClientID.clear();
    PersonID.clear();
    BranchID.clear();
    m_clientName.clear();
    m_personName.clear();
    m_branchName.clear();
    OpenMode = QLatin1Char('E');
    for (TExEdit* e : {tx_Client, tx_Person, tx_Branch, tx_Memo, tx_Brief, tx_CustomerIdea})
        e->clear();
    tx_requir->clear();
    tx_Method->clear();
    edtBillDate->setText(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    // A number is proposed only when option 13 is on and BillNumberNewBill is 0; otherwise the
    // number field is left as it was. The number combines the last counter with the business date
    // and the current clock time.
    if (SysOption(13) && BillNumberNewBill == 0)
        edtBillNumber->setText(ycb::FormatBillNumber(frame::LastBillCounter(BillNumberPrefix, kServiceCallBillType), BillNumberFormat,
                                                QDateTime(GetBusinessDate(), QTime::currentTime())));
    MoneyGrid->ClearAllRows();
    SaleBillGrid->ClearAllRows();
    setRows(MoneyGrid, 0);
    setRows(SaleBillGrid, 0);
    // The previous bill may have been posted and locked, so the form is unlocked before the focus
    // is set; a disabled edit could not take it.
    SetServiceBillEditable(1);
    ClearAllBillRows();
    if (tx_Client->isEnabled())
        tx_Client->setFocus();
}

// 1 opens the bill for entry and any other value locks it; LoadServiceBill passes 2 for a posted
// bill. The grids become read-only instead of disabled, so a posted bill can still be scrolled and
// its sales bills opened by double click.
void TfrmBillServiceCall::SetServiceBillEditable(int how)
{
    const bool on = how == 1;
    for (TStringExGrid* g : {MoneyGrid, SaleBillGrid, MainGrid2})
        g->SetReadOnly(!on);
    if (pnlTopBottom)
        pnlTopBottom->setEnabled(on);
    for (QAction* a : {tbDraft, tbSave})
        a->setEnabled(on);
    if (bbSave)
        bbSave->setEnabled(on);
    for (QWidget* w : std::initializer_list<QWidget*>{tx_requir, tx_Method, tx_CustomerIdea, tx_Memo})
        w->setEnabled(on);
    if (lblAuditingPic)
        lblAuditingPic->setVisible(!on);
}

// Fills the form from a stored bill in the order header, money, sales lines, materials, and sets
// the mode last. If the header is not found it returns false before touching the form. If the
// materials fail it also returns false, but by then the form holds a new bill.
bool TfrmBillServiceCall::LoadServiceBill(int billId)
{
    TClientDataSet head;
    // The left joins keep the bill even when its client, person, department or warehouse no longer
    // has a master record; the name is then empty.
    const QString sql =
        QStringLiteral("Select A.*,isnull(C.Longname,'') as ClientName,isnull(P.LongName,'') as PersonName,"
                       "isnull(B.LongName,'') as BranchName,isnull(K.LongName,'') as StockName from AAAAABG A "
                       "left join AAAAABY C on A.ClientID=C.SelfID left join AAAAADG P on A.PersonID=P.SelfID "
                       "left join AAAAABS B on A.projectid=B.SelfID left join AAAAAEO K on A.StockID=K.SelfID "
                       "where A.BillType=179 and BillID=%1")
            .arg(billId);
    if (PrepareTradeSQL(head, sql) != 0 || !head.Active() || head.IsEmpty())
        return false;
    head.First();
    BillID = billId;
    ClientID = FieldText(head, "ClientID");
    PersonID = FieldText(head, "PersonID");
    BranchID = FieldText(head, "projectid");
    StockID = FieldText(head, "StockID");
    m_clientName = FieldText(head, "ClientName");
    m_personName = FieldText(head, "PersonName");
    m_branchName = FieldText(head, "BranchName");
    m_stockName = FieldText(head, "StockName");
    tx_Client->setText(m_clientName);
    tx_Person->setText(m_personName);
    tx_Branch->setText(m_branchName);
    stock_edit->setText(m_stockName);
    edtBillNumber->setText(FieldText(head, "Number"));
    edtBillDate->setText(FieldText(head, "Date").left(10));
    // SaveTimes holds seconds since the epoch, shown in local time. A zero or negative value
    // leaves the field blank.
    const qint64 saved = FieldFloat(head, "SaveTimes") > 0 ? qint64(FieldFloat(head, "SaveTimes")) : 0;
    if (edtSaveTimes)
        edtSaveTimes->setText(saved ? QDateTime::fromSecsSinceEpoch(saved).toString(QStringLiteral("yyyy-MM-dd hh:mm")) : QString());
    tx_requir->setPlainText(FieldText(head, "ServeRequire"));
    tx_Method->setPlainText(FieldText(head, "ServeMethod"));
    tx_CustomerIdea->setText(FieldText(head, "CustomerIdea"));
    tx_Brief->setText(FieldText(head, "summary"));
    tx_Memo->setText(FieldText(head, "ServeMemo"));
    // Draft 1 is a draft, and another value is loaded as posted. It must be known before the money
    // query, because drafts and posted bills keep their money lines in different tables.
    IsDraft = FieldFloat(head, "Draft") == 1;

    // Money lines, without the service income line.
    MoneyGrid->ClearAllRows();
    SaleBillGrid->ClearAllRows();
    TClientDataSet money;
    const QString moneySql =
        QStringLiteral("Select A.*,B.CodeName as ACodeName,B.LongName as ALongName From %1 A left join AAAAAAC B on "
                       "A.AccountID=B.SelfID where Orientation = 1001 And A.BillID=%2 Order By A.BillDetailID")
            .arg(IsDraft ? QStringLiteral("AAAAAAR") : QStringLiteral("AAAAAAN"))
            .arg(billId);
    int n = 0;
    if (PrepareTradeSQL(money, moneySql) == 0 && money.Active()) {
        setRows(MoneyGrid, money.RecordCount());
        for (money.First(); !money.Eof(); money.Next()) {
            ++n;
            MoneyGrid->SetGridCell(0, n, QString::number(n));
            // The hidden account ID is what makes this a valid money line: MoneyGridLeaveCell
            // rejects edits on a line without it.
            MoneyGrid->LinkGrid()->SetCells(1, n, FieldText(money, "AccountID"));
            MoneyGrid->SetGridCell(svcol::MoneyCode, n, FieldText(money, "ACodeName"));
            MoneyGrid->SetGridCell(svcol::MoneyName, n, FieldText(money, "ALongName"));
            // The sign of the stored sum is dropped for display: -120.5 appears as a positive
            // 120.5.
            MoneyGrid->SetGridCell(svcol::MoneyAmount, n, RoundByKindText(dkAmount, std::fabs(FieldFloat(money, "SumTo"))));
            MoneyGrid->SetGridCell(svcol::MoneyMemo, n, FieldText(money, "Memo"));
        }
    }
    // The sales lines the bill is booked against, all selected.
    TClientDataSet links;
    // Returns one row per goods line of each linked sales bill, so a bill with three goods appears
    // three times with the same service counts. Quantities and sums are negated because sales
    // details are stored with the opposite sign to the one shown.
    const QString linkSql =
        QStringLiteral("SELECT A.*, A.SumServeCount - A.ServiceDone AS ServeCharge, M.Number, M.BillType, W.CodeName, W.LongName, "
                       "W.BarCode, W.Standard, W.WareType, -D.Quantity as Quantity, -D.DiscountSumTo as DiscountSumTo FROM AAAAADT A "
                       "INNER JOIN AAAAABG M ON A.SellID = M.BillID INNER JOIN AAAAABB D ON M.BillID = D.BillID INNER JOIN AAAAAFT W "
                       "ON D.WareID = W.SelfID where A.ServiceID=%1 AND M.CompanyID LIKE %2 Order By A.SellID, D.BillDetailID")
            .arg(billId)
            .arg(QuotedSql(companyLike() + QLatin1Char('%')));
    if (PrepareTradeSQL(links, linkSql) == 0 && links.Active()) {
        setRows(SaleBillGrid, links.RecordCount());
        int k = 0;
        for (links.First(); !links.Eof(); links.Next()) {
            ++k;
            // The remaining free services cannot go below zero: 5 allowed and 3 done leave 2,
            // while 5 allowed and 7 done show 0.
            const int free = int(FieldFloat(links, "ServiceCount")), done = int(FieldFloat(links, "ServiceDone"));
            // The position in this list is the column the loop below writes to, so it must follow
            // the order of the sales grid headings. LoadClientSalesBills builds the same list; a
            // new column has to go into both.
            const QStringList cells{QString::number(k), FieldText(links, "Number"), FieldText(links, "CodeName"),
                                    FieldText(links, "LongName"), FieldText(links, "BarCode"), FieldText(links, "Standard"),
                                    FieldText(links, "WareType"), RoundByKindText(dkQuantity, FieldFloat(links, "Quantity")),
                                    RoundByKindText(dkAmount, FieldFloat(links, "DiscountSumTo")), QString::number(free),
                                    QString::number(done), QString::number(std::max(0, free - done)),
                                    QString::number(int(FieldFloat(links, "ServeCharge"))),
                                    QString::number(int(FieldFloat(links, "SumServeCount"))), QStringLiteral("1")};
            for (int c = 0; c < cells.size(); ++c)
            SaleBillGrid->SetGridCell(c, k, cells[c]);
            // Needed by the double click, which opens this bill, and by SaleBillGridSetEditText,
            // which finds the rows belonging together by this ID.
            SaleBillGrid->LinkGrid()->SetCells(0, k, FieldText(links, "SellID"));
            SaleBillGrid->LinkGrid()->SetCells(1, k, FieldText(links, "BillType"));
        }
    }
    if (!loadMaterialLines(billId)) {
        // Half a bill is not shown: the operator is told and gets a new one.
        Beep();
        QString answer;
        ShowMessageForm(QStringLiteral("提示"), QStringLiteral("您没有使用此项功能的权限！"), QStringLiteral("myok"), answer,
                        QStringLiteral("info"));
        NewServiceBill();
        return false;
    }
    // A draft gets Mode 2 and can be edited further. A posted bill gets Mode 3, which also
    // switches off the pickers, the money cell checks and the question on closing. BillState and
    // OpenMode are set along with it and have to stay in step.
    if (IsDraft) {
        SetServiceBillEditable(1);
        Mode = 2;
        BillState = QLatin1Char('B');
        OpenMode = QLatin1Char('E');
    } else {
        SetServiceBillEditable(2);
        Mode = 3;
        BillState = QLatin1Char('D');
        OpenMode = QLatin1Char('I');
    }
    if (lblSaveTimes)
        lblSaveTimes->setVisible(!IsDraft);
    if (edtSaveTimes)
        edtSaveTimes->setVisible(!IsDraft);
    AuditLock = LoadBillAuditState();
    return true;
}

// Goes to the neighbouring bill by ID within one draft state. With bill 40 open and posted bills
// 35, 38 and 52, back takes the largest ID below 40, which is 38, and forward the smallest above
// it, which is 52. From a new bill, back has no limit and finds the largest ID.
void TfrmBillServiceCall::BrowseServiceBills(int direction, int draft)
{
    const int id = BillID;
    // Nothing lies after a bill that has no ID yet.
    if (direction == 1 && id == 0)
        return;
    QString sql = QStringLiteral("Select %1(BillID) as BillID from AAAAABG where BillType=179 and Draft=%2")
                      .arg(direction == 0 ? QStringLiteral("Max") : QStringLiteral("Min"))
                      .arg(draft);
    if (id != 0)
        sql += QStringLiteral(" and BillID%1%2").arg(direction == 0 ? QLatin1Char('<') : QLatin1Char('>')).arg(id);
    sql += QStringLiteral(" AND CompanyID LIKE ") + QuotedSql(companyLike() + QLatin1Char('%'));
    TClientDataSet ds;
    int found = 0;
    if (PrepareTradeSQL(ds, sql) == 0 && ds.Active() && !ds.IsEmpty()) {
        ds.First();
        found = int(FieldFloat(ds, "BillID"));
    }
    // Max and Min return a row even when no bill matches, with NULL in it, so an empty result set
    // cannot be the only sign of failure; the ID is tested too. Running past either end shows a
    // new bill.
    if (found <= 0) {
        NewServiceBill();
        return;
    }
    LoadServiceBill(found);
}

void TfrmBillServiceCall::OpenServiceBillByNumber()
{
    // Moving the focus ends an entry in progress: a header edit gets its FocusOut, and HeaderLeave
    // settles its text before another bill is loaded over it.
    if (bbExit)
        bbExit->setFocus();
    QString number = edtBillNumber->text();
    if (InputTextBox(2, QStringLiteral("输入"), QStringLiteral("请输入要调入的单据的编号："), number) != 1)
        return;
    TClientDataSet ds;
    // Looks for posted bills only, so the number of a draft is reported as not existing. If
    // several bills share the number, the first row returned is opened.
    const QString sql = QStringLiteral("Select BillID from AAAAABG where BillType=179 and Draft=2 and Number=%1 AND CompanyID LIKE %2")
                            .arg(QuotedSql(number), QuotedSql(companyLike() + QLatin1Char('%')));
    if (PrepareTradeSQL(ds, sql) != 0 || !ds.Active() || ds.IsEmpty()) {
        QString answer;
        ShowMessageForm(QStringLiteral("提示信息"), QStringLiteral("这张服务单不存在！"), QStringLiteral("myok"), answer);
        return;
    }
    ds.First();
    BillState = QLatin1Char('D');
    IsDraft = false;
    LoadServiceBill(int(FieldFloat(ds, "BillID")));
}

// ---------------------------------------------------------------------------------------------
// Header

void TfrmBillServiceCall::HeaderPick(TExEdit* e, bool fromEnter)
{
    // Reached by the edit's button, by a double click and by Enter. Nothing on the bill changes
    // until a record is chosen; a cancelled or empty pick leaves the IDs as they were.
    if (Mode == 3 || !e)
        return;
    const int tag = e->property(TagProperty).toInt();
    // Indexed by the tag of the edit; the first entry only fills slot 0. The range check below
    // must stay ahead of the lookup, since a tag outside 1 to 5 would read past the array.
    static const QChar kinds[] = {QChar(), QLatin1Char('B'), QLatin1Char('E'), QLatin1Char('D'), QLatin1Char('U'), QLatin1Char('K')};
    if (tag < 1 || tag > 5)
        return;
    const QChar kind = kinds[tag];
    // Only text changed since the edit was entered is used as a search. With "Alpha" already
    // chosen, reopening the picker searches for nothing, while typing "Be" searches for "Be". It
    // is read before the picker opens, because losing the focus runs HeaderLeave, which puts the
    // old name back.
    QString search = e->text() != m_enterText.value(e) ? e->text() : QString();
    quint16 flags = quint16(PickerOptions | 0x0005);
    // Enter on a filled warehouse edit ignores its text and opens the picker without a search, and
    // without the extra 0x0004 option.
    if (e == stock_edit && fromEnter) {
        search.clear();
        flags = quint16(PickerOptions | 0x0001);
    }
    ycb::TBaseArray picks;
    if (!SelectBasic(kind, QLatin1Char('2'), search, kRootClass, QString(), kServiceCallBillType, flags, picks,
                     GetBillSelectFilter(kind, 171, 0))
        || picks.isEmpty())
        return;
    FPicked = picks;
    const ycb::TBaseRecord& rec = picks.first();
    BillChanged = true;
    switch (tag) {
    case 1: {
        // Must be set before the fee query and LoadClientSalesBills, both of which select by it. A
        // client without a matching service record returns no row and shows a fee of 0.
        ClientID = rec.SelfID;
        m_clientName = rec.LongName;
        TClientDataSet ds;
        const QString sql = QStringLiteral("select isnull(SvrCharge,0) as SvrCharge from AAAAABY A inner join AAAAADR B on "
                                           "A.ServiceID=B.SelfID Where A.SelfID=%1")
                                .arg(QuotedSql(ClientID));
        if (PrepareTradeSQL(ds, sql) == 0 && ds.Active()) {
            ds.First();
            tx_PayStandard->setText(RoundByKindText(dkAmount, ds.IsEmpty() ? 0 : FieldFloat(ds, "SvrCharge")));
        }
        e->setText(rec.LongName);
        LoadClientSalesBills();
        break;
    }
    case 2: PersonID = rec.SelfID; m_personName = rec.LongName; break;
    case 3: BranchID = rec.SelfID; m_branchName = rec.LongName; break;
    case 5: StockID = rec.SelfID; m_stockName = rec.LongName; break;
    // The brief has no ID behind it, so only its text is taken over below.
    default: break;
    }
    e->setText(rec.LongName);
    // The chosen name becomes the new starting text. Without this, opening the picker again would
    // treat the name as typed text and search for it.
    m_enterText[e] = rec.LongName;
}

// Keeps the text of an edit and its hidden ID in agreement when the focus leaves. With "Alpha"
// chosen, typing "Alp" and leaving brings back "Alpha"; if nothing was ever chosen, the remembered
// name is empty and so is the edit. The brief is free text and returns early, untouched.
void TfrmBillServiceCall::HeaderLeave(TExEdit* e)
{
    QString *id = nullptr, *name = nullptr;
    switch (e->property(TagProperty).toInt()) {
    case 1: id = &ClientID; name = &m_clientName; break;
    case 2: id = &PersonID; name = &m_personName; break;
    case 3: id = &BranchID; name = &m_branchName; break;
    case 5: id = &StockID; name = &m_stockName; break;
    default: return;
    }
    // Typed text that was never picked is dropped; an emptied edit clears the choice.
    if (e->text().trimmed().isEmpty()) {
        id->clear();
        name->clear();
        e->clear();
    } else {
        e->setText(*name);
    }
}

// The box changes the filter of the sales query, so the lines are read again, and ticks set before
// are lost with the old rows. Without a client only the visibility of the fee changes.
void TfrmBillServiceCall::Ck_AllBillClick()
{
    if (!ClientID.isEmpty())
        LoadClientSalesBills();
    LblPayStandard->setVisible(Ck_AllBill->isChecked());
    tx_PayStandard->setVisible(Ck_AllBill->isChecked());
}

// Takes over a memo without overwriting entries: the client only if none is chosen, and the memo
// text only if the brief is empty.
void TfrmBillServiceCall::tbMemoClick()
{
    TMemoReturn memo;
    if (!SelectBasicInfoMemo(ClientID, QString(), QString(), memo))
        return;
    if (ClientID.isEmpty() && !memo.ClientID.isEmpty()) {
        ClientID = memo.ClientID;
        m_clientName = memo.ClientName;
        tx_Client->setText(memo.ClientName);
    }
    if (tx_Brief->text().isEmpty())
        tx_Brief->setText(memo.Content);
}

// Replaces the sales lines with those of the current client. The grid is cleared first, so a
// failing query leaves it empty instead of showing the lines of the previous client. The lines
// come in unticked, unlike those LoadServiceBill reads for a stored bill.
void TfrmBillServiceCall::LoadClientSalesBills()
{
    SaleBillGrid->ClearAllRows();
    setRows(SaleBillGrid, 0);
    QString sql = QStringLiteral(
                      "SELECT M.BillID, M.Number, W.CodeName, W.LongName, W.BarCode, W.Standard, W.WareType, -D.Quantity as Quantity, "
                      "-D.DiscountSumTo as DiscountSumTo, ISNULL(M.ServeCount, 0) AS ServeCount, ISNULL(M.ServeDone, 0) AS ServeDone, "
                      "CASE WHEN (isnull(M.Servecount, 0) - isnull(M.ServeDone, 0)) < 0 THEN 0 ELSE (isnull(M.Servecount, 0) - "
                      "isnull(M.ServeDone, 0)) END AS ResidualCount, isnull(M.SumServeCount, 0) as SumServeCount, "
                      "isnull(M.ServeCharge, 0) as ServeCharge FROM AAAAABG M INNER JOIN AAAAABB D ON M.BillID = D.BillID "
                      "INNER JOIN AAAAAFT W ON D.WareID = W.SelfID WHERE M.Draft = 2 AND isnull(M.OldAbolish, 'F') = 'F' AND "
                      "M.BillType = 115 AND M.ClientID = %1 AND M.CompanyID LIKE %2")
                      .arg(QuotedSql(ClientID), QuotedSql(companyLike() + QLatin1Char('%')));
    // Without the box, only bills that still grant something are listed: free services left and a
    // filled service term not before the business date. A bill with 3 allowed and 3 done is
    // therefore hidden, and so is one whose term has ended; ticking the box shows both.
    if (!Ck_AllBill->isChecked())
        sql += QStringLiteral(" and (isnull(M.Servecount,0)-isnull(M.ServeDone,0))>0 and isnull(M.ServeTerm,'')<>'' and M.ServeTerm>=")
               + QuotedSql(GetBusinessDateText());
    sql += QStringLiteral(" Order By M.BillID, D.BillDetailID");
    TClientDataSet ds;
    if (PrepareTradeSQL(ds, sql) != 0 || !ds.Active())
        return;
    setRows(SaleBillGrid, ds.RecordCount());
    int k = 0;
    for (ds.First(); !ds.Eof(); ds.Next()) {
        ++k;
        const QStringList cells{QString::number(k), FieldText(ds, "Number"), FieldText(ds, "CodeName"), FieldText(ds, "LongName"),
                                FieldText(ds, "BarCode"), FieldText(ds, "Standard"), FieldText(ds, "WareType"),
                                RoundByKindText(dkQuantity, FieldFloat(ds, "Quantity")),
                                RoundByKindText(dkAmount, FieldFloat(ds, "DiscountSumTo")),
                                QString::number(int(FieldFloat(ds, "ServeCount"))), QString::number(int(FieldFloat(ds, "ServeDone"))),
                                QString::number(int(FieldFloat(ds, "ResidualCount"))),
                                QString::number(int(FieldFloat(ds, "ServeCharge"))),
                                QString::number(int(FieldFloat(ds, "SumServeCount"))), QString()};
        for (int c = 0; c < cells.size(); ++c)
            SaleBillGrid->SetGridCell(c, k, cells[c]);
        SaleBillGrid->LinkGrid()->SetCells(0, k, FieldText(ds, "BillID"));
        // The query selects type 115 only, so the type can be written as a constant for the double
        // click.
        SaleBillGrid->LinkGrid()->SetCells(1, k, QStringLiteral("115"));
    }
}

void TfrmBillServiceCall::SaleBillGridSetEditText(int row, const QString& value)
{
    // A sales bill is always served as a whole.
    const QString sell = SaleBillGrid->LinkGrid()->Cells(0, row);
    // A blank row has no sales bill, and its empty ID would match every other blank row in the
    // loop.
    if (sell.isEmpty())
        return;
    // Copies the tick to the other goods lines of the same bill: with bill 7 on rows 2 to 4,
    // ticking row 3 ticks rows 2 and 4. Rows that already hold the value are skipped, so the work
    // ends even if writing a cell were to raise the edit event again.
    for (int r = 1; r < SaleBillGrid->RowCount(); ++r)
        if (SaleBillGrid->LinkGrid()->Cells(0, r) == sell && SaleBillGrid->GetGridCell(svcol::SaleChecked, r) != value)
            SaleBillGrid->SetGridCell(svcol::SaleChecked, r, value);
}

// ---------------------------------------------------------------------------------------------
// Money grid

void TfrmBillServiceCall::MoneyGridPick(int row, QChar searchMode, const QString& text)
{
    // Row 0 is the header. On a valid row the picker is limited to the cash and bank accounts, and
    // code, name and hidden ID are then written together, so that the visible account and the
    // stored one cannot differ. A cancelled pick changes nothing.
    if (row <= 0 || Mode == 3)
        return;
    ycb::TBaseArray picks;
    if (!SelectBasic(QLatin1Char('A'), searchMode, text, TradeSystemAccounts().cashBank, QString(), kServiceCallBillType,
                     quint16(PickerOptions | 0x0001), picks)
        || picks.isEmpty())
        return;
    const ycb::TBaseRecord& a = picks.first();
    MoneyGrid->SetGridCell(0, row, QString::number(row));
    MoneyGrid->SetGridCell(svcol::MoneyCode, row, a.CodeName);
    MoneyGrid->SetGridCell(svcol::MoneyName, row, a.LongName);
    MoneyGrid->LinkGrid()->SetCells(1, row, a.SelfID);
    BillChanged = true;
    MoneyGrid->SetRow(row);
    MoneyGrid->SetColByColIndex(svcol::MoneyAmount);
    m_moneyCellText = MoneyGrid->GetGridCell(svcol::MoneyAmount, row);
}

// Checks a money cell when the cursor leaves it; before is the text the cell had on entry. An
// empty name deletes the line, account edits made by hand are undone, and an amount is calculated
// and rounded.
void TfrmBillServiceCall::MoneyGridLeaveCell(int col, int row, const QString& before)
{
    if (row <= 0 || row >= MoneyGrid->RowCount())
        return;
    const QString text = MoneyGrid->GetGridCell(col, row);
    if (col == svcol::MoneyName && text.trimmed().isEmpty()) {
        MoneyGrid->DeleteRow(row);
        // Deleting shortens the grid, so it is filled up again at the bottom: 28 rows drop to 27
        // and return to 28, while 35 rows simply become 34.
        MoneyGrid->SetRowCount(std::max(MoneyGrid->RowCount(), kMinGridRows));
        return;
    }
    // Accounts change only through the picker; other cells need an account first.
    if (col == svcol::MoneyCode || col == svcol::MoneyName || MoneyGrid->LinkGrid()->Cells(1, row).isEmpty()) {
        if (text != before)
            MoneyGrid->SetGridCell(col, row, before);
        return;
    }
    if (col != svcol::MoneyAmount)
        return;
    const double v = RoundByKind(dkQuantity, CalcExpression(text));
    // A value outside the permitted range is removed, and the grid keeps the focus so that it can
    // be entered again.
    if (ycb::IsInputOutOfRange(0, v)) {
        MoneyGrid->SetGridCell(col, row, QString());
        MoneyGrid->setFocus();
        return;
    }
    // Zero, a negative value or anything under 0.00001 leaves the cell blank instead of showing a
    // number.
    MoneyGrid->SetGridCell(col, row, v >= 0.00001 ? RoundByKindText(dkQuantity, v) : QString());
}

// ---------------------------------------------------------------------------------------------
// Events

bool TfrmBillServiceCall::eventFilter(QObject* watched, QEvent* event)
{
    // Remembered because DeleteCurrentRow runs from a menu and needs to know which grid the
    // operator was working in. The cast is valid as the test admits only these two grids.
    if ((watched == MoneyGrid || watched == MainGrid2) && event->type() == QEvent::FocusIn)
        m_lastGrid = static_cast<TStringExGrid*>(watched);
    auto* e = qobject_cast<TExEdit*>(watched);
    // Lets in the tagged header edits only. The customer opinion and memo fields are the same
    // class but get no tag in this form, and the fee field has -1.
    if (e && e->property(TagProperty).isValid() && e->property(TagProperty).toInt() >= 1) {
        switch (event->type()) {
        case QEvent::FocusIn:
            // HeaderPick compares with this text to tell a typed search from an unchanged name.
            m_enterText[e] = e->text();
            break;
        case QEvent::FocusOut:
            if (Mode != 3)
                HeaderLeave(e);
            break;
        case QEvent::MouseButtonDblClick:
            HeaderPick(e, false);
            return true;
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key != Qt::Key_Return && key != Qt::Key_Enter)
                break;
            // The brief may be typed freely, so Enter moves on to the money grid; its picker is
            // still reached by double click or the button.
            if (e == tx_Brief) {
                MoneyGrid->setFocus();
                return true;
            }
            // The second argument is true only for a warehouse edit that already has text; an
            // empty one takes the normal search path.
            HeaderPick(e, e == stock_edit && !e->text().isEmpty());
            return true;
        }
        default:
            break;
        }
    }
    return TfrmBaseBillForm::eventFilter(watched, event);
}

// Asks before losing entries, but only for an unposted bill with a client; without a client the
// window closes at once and what was typed is dropped.
void TfrmBillServiceCall::closeEvent(QCloseEvent* event)
{
    // An unposted bill with a client: post it, keep it as a draft, drop it or stay.
    if (!m_closing && Mode != 3 && !ClientID.isEmpty()) {
        // 0 keeps the window open, 1 posts and 2 stores a draft, which SaveServiceBill receives as
        // 2 and 1, the same values as the Draft column. If saving fails the close is refused and
        // the entries stay; another answer closes without saving.
        const int choice = AskBillSaveAction(QLatin1Char('B'));
        if (choice == 0 || ((choice == 1 || choice == 2) && !SaveServiceBill(choice == 1 ? 2 : 1))) {
            event->ignore();
            return;
        }
    }
    // Set before the base handles the event, so that a further close event does not ask the
    // question again.
    m_closing = true;
    TfrmBaseBillForm::closeEvent(event);
}

// ---------------------------------------------------------------------------------------------
// Opening

TfrmBillServiceCall* OpenServiceCallBill(int billType, int billId, const TBillChangedEvent& onChange)
{
    // Creates the window, decides its mode, prepares it, loads the bill and only then shows it.
    // The form is not owned by the caller: it deletes itself on closing.
    auto* form = new TfrmBillServiceCall;
    form->FOnBillSaved = onChange;
    form->BillType = billType > 0 ? billType : kServiceCallBillType;
    form->BillID = billId;
    form->IsDraft = false;
    if (billId != 0) {
        TClientDataSet ds;
        // The draft state is needed before loading, as SetupServiceForm depends on BillState. If
        // no draft with this ID is found, or the query fails, the bill is first taken as posted;
        // LoadServiceBill sets the state again from the header it reads.
        const int r = PrepareTradeSQL(ds, QStringLiteral("Select BillID From AAAAABG where Billtype=179 and Draft=1 and BillID=%1").arg(billId));
        form->IsDraft = r == 0 && ds.Active() && !ds.IsEmpty();
        form->Mode = form->IsDraft ? 2 : 3;
        form->BillState = form->IsDraft ? QLatin1Char('B') : QLatin1Char('D');
        form->OpenMode = form->IsDraft ? QLatin1Char('E') : QLatin1Char('I');
    } else {
        form->Mode = 1;
        form->BillState = QLatin1Char('B');
        form->OpenMode = QLatin1Char('E');
    }
    // The order matters: numbering settings first, then the grid columns, then the data that is
    // written into them.
    form->SetupServiceForm();
    form->SetupServiceGrids();
    form->InitServiceBill();
    form->ShowInMdiArea();
    return form;
}
