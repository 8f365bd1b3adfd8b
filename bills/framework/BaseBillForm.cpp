/*
 * Builds the window shared by the bill types, with its toolbar, header, line grid and bottom bar,
 * and takes a bill through opening, loading, saving, posting and closing. OpenBillWindow sets the
 * grid mode and calls OpenBill; OpenBillByMode sets OpenMode around InitBill and tells through
 * d->keepOpen whether the window stays. A line exists twice, as cells of MainGrid and as the
 * record of the same index in BillRows, with row 0 as the header, so both must move and clear
 * together. RunSaveProtocol fixes the order of a save and takes the storing steps from its caller.
 * Hooks with small or empty bodies leave the rest to the family.
 */
#include "bills/framework/BaseBillForm.h"
#include "bills/entry/memo/uBasicInfoMemo.h"
#include "bills/framework/BillColorSize.h"

#include "bills/framework/BillFrameCalls.h"
#include "bills/framework/BillGridColumns.h"
#include "bills/framework/BillTypeFamilies.h"
#include "bills/framework/PostErrors.h"
#include "controls/edit/ExEdit.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "controls/print/PrintMenu.h"
#include "controls/print/SocketPrintServer.h"
#include "forms/EditInputBox.h"
#include "forms/FormsSetup.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/AppInfo.h"
#include "core/login/AppTitle.h"
#include "core/login/LoginContext.h"
#include "core/login/Rights.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "core/login/WorkLog.h"
#include "core/lookup/BillTypes.h"
#include "core/lookup/RecordLookups.h"
#include "bills/framework/BillSummary.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/server/DataModule.h"
#include "core/util/DateUtils.h"
#include "core/util/NumberUtils.h"
#include "masterdata/RecordEdit.h"

#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QRandomGenerator>
#include <QtCore/QTimer>
#include <QtGui/QCloseEvent>
#include <QtGui/QCursor>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <tuple>
#include <utility>

using ycb::bills::BillColumn;
using ycb::bills::BillRowGrid;
using Rows = ycb::bills::BillRows;
namespace frame = ycb::bills::frame;

namespace {

// The detail grid as the row operations see it.
class MainGridRows final : public BillRowGrid {
public:
    // Holds a reference to the form's grid pointer, not a copy: the form builds this object in its
    // initializer list, before the constructor body creates the grid. A copied pointer would stay
    // at its early value.
    explicit MainGridRows(TStringExGrid*& grid) : grid_(grid) {}
    // Zero rows while there is no grid. The cell methods below use the pointer unchecked, so a
    // loop bounded by this count does not reach them too early.
    int rowCount() const override { return grid_ ? grid_->RowCount() : 0; }
    QStringList rowTexts(int row) const override { return grid_->GetRows(row); }
    void setRowTexts(int row, const QStringList& texts) override { grid_->SetRows(row, texts); }
    void clearRow(int row) override { grid_->ClearRow(row); }
    // Columns are addressed by their design number, not by their place on screen; the grid
    // translates one into the other.
    QString cell(int designColumn, int row) const override
    {
        return grid_->GetGridCell(designColumn, row);
    }
    void setCell(int designColumn, int row, const QString& text) override
    {
        grid_->SetGridCell(designColumn, row, text);
    }
    // A column the grid does not have counts as hidden, and so does one with a negative width. A
    // width of 0 still counts as shown.
    bool columnHidden(int designColumn) const override
    {
        const int col = grid_->GetColByColIndex(designColumn);
        return col < 0 || grid_->GetColWidths(col) < 0;
    }
    bool hasColumn(int designColumn) const override { return grid_->GetColByColIndex(designColumn) >= 0; }
    int columnPosition(int designColumn) const override { return grid_->GetColByColIndex(designColumn); }
    // The link grid holds a line's hidden ids (the colour/size ids of modes 2 and 3): they move
    // with the line.
    bool hasLinkGrid() const override { return grid_ && grid_->LinkGrid(); }
    QStringList linkRowTexts(int row) const override { return grid_->LinkGrid()->GetRows(row); }
    void setLinkRowTexts(int row, const QStringList& texts) override
    {
        // The link grid has its own size and may be smaller than the line grid, so it grows before
        // the write. Writing row 9 needs a row count of 10. It is not shrunk, because other rows
        // may use the extra columns.
        TStringExGrid* link = grid_->LinkGrid();
        if (link->ColCount() < texts.size())
            link->SetColCount(int(texts.size()));
        if (link->RowCount() <= row)
            link->SetRowCount(row + 1);
        link->SetRows(row, texts);
    }
    void clearLinkRow(int row) override
    {
        // A row beyond the link grid's end holds no ids, so there is nothing to clear and no
        // reason to grow the grid.
        if (row < grid_->LinkGrid()->RowCount())
            grid_->LinkGrid()->ClearRow(row);
    }

private:
    TStringExGrid*& grid_;
};

// The bill types that open in state O rather than D or B, and that skip the date and number
// questions of CheckBeforePost. Its check of the line numbers still applies to them.
bool isOrderType(int t)
{
    switch (t) {
    case 105: case 106: case 107: case 111: case 114: case 220: return true;
    default: return false;
    }
}

// Returns the name of the button pressed. Callers compare it with myok and treat anything else,
// the initial empty text included, as a refusal.
QString ask(const QString& caption, const QString& text, const QString& buttons,
            const QString& icon = {}, const QString& defaults = {})
{
    QString answer;
    ShowMessageForm(caption, text, buttons, answer, icon, defaults);
    return answer;
}

// The standard Yes/No/Cancel box, through the modal hook; a box left open counts as Cancel.
QMessageBox::StandardButton askYesNoCancel(QWidget* parent, const QString& caption,
                                           const QString& text)
{
    QMessageBox box(QMessageBox::Question, caption, text,
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parent);
    ExecModal(box);
    QAbstractButton* clicked = box.clickedButton();
    const QMessageBox::StandardButton b = clicked ? box.standardButton(clicked) : QMessageBox::Cancel;
    return b == QMessageBox::NoButton ? QMessageBox::Cancel : b;
}

void tell(const QString& caption, const QString& text)
{
    ask(caption, text, QStringLiteral("myok"));
}

// The posting and save-row messages and the discard of a partly saved bill, once per program.
void installErrorHooks()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    auto& hooks = ycb::bills::ErrorHooks();
    // A hook that is already set stays, so a host or a test can put its own in place before the
    // first bill window opens. The summary resolver further down has no such test and is replaced.
    if (!hooks.showMessage)
        hooks.showMessage = [](const ycb::bills::ErrorMessage& m) {
            QString answer;
            ShowMessageForm(m.caption, m.text, QStringLiteral("myok"), answer,
                            QStringLiteral("stop"));
        };
    if (!hooks.resolveNames)
        hooks.resolveNames = [](ycb::bills::PostErrorNames& names, const QString& goodsId,
                                const QString& partnerId, const QString& warehouseId,
                                const QString& accountId) {
            // The lookup takes its arguments by reference and puts the names where the ids were,
            // so it works on copies. rawPartner is filled from the untouched parameter and still
            // carries the id.
            QString account = accountId, ware = goodsId, client = partnerId, employee, branch,
                    stock = warehouseId, code;
            ycb::GetFilterNamesWithCode(account, ware, client, employee, branch, stock, code,
                                        QLatin1Char('N'));
            names.goodsName = ware;
            names.goodsCode = code;
            names.partnerName = client;
            names.rawPartner = partnerId;
            names.warehouseName = stock;
            names.accountName = account;
        };
    ycb::bills::SetSummaryNameResolver([](ycb::bills::BillSummaryNames& n, const QString& accountId,
                                          const QString& wareId, const QString& partnerId,
                                          const QString& employeeId, const QString& stockId) {
        // Copies again, for the same reason: after the call these variables hold names, which are
        // then handed over in the order of the struct's members.
        QString account = accountId, ware = wareId, client = partnerId, employee = employeeId,
                branch, stock = stockId;
        ycb::GetFilterNames(account, ware, client, employee, branch, stock, QLatin1Char('N'));
        n = {account, ware, client, employee, stock};
    });
    if (!hooks.discard)
        hooks.discard = frame::DiscardPartlySaved;
}

// The tag is kept in the action's data, where the constructor reads it back for the four stepping
// commands. The parent owns the action. An empty key sets no shortcut.
QAction* makeItem(QObject* parent, const char* name, const QString& caption, int tag = 0,
                  const QKeySequence& key = {})
{
    auto* a = new QAction(caption, parent);
    a->setObjectName(QLatin1String(name));
    a->setData(tag);
    if (!key.isEmpty())
        a->setShortcut(key);
    return a;
}

// The object name matters beyond looks: SetupBillType builds the key of a configured caption from
// it and skips labels without one.
QLabel* makeLabel(QWidget* parent, const char* name, const QString& caption)
{
    auto* l = new QLabel(caption, parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

TExEdit* makeEdit(QWidget* parent, const char* name)
{
    auto* e = new TExEdit(parent);
    e->setObjectName(QLatin1String(name));
    return e;
}

// The kind selects the rounding. The loader below uses 1 for quantities, 2 for prices, 3 for
// amounts, 4 for the discount, 5 for the tax rate in percent and 6 for the reference unit rate.
QString numberText(int kind, double v) { return RoundByKindText(kind, v); }

} // namespace

void InstallBillErrorHooks() { installErrorHooks(); }

struct TfrmBaseBillForm::Private {
    explicit Private(TStringExGrid*& grid) : rows(grid) {}
    MainGridRows rows;
    // One dataset serves both the master row and the lines, through VchDataSet. Each load replaces
    // the previous content, so values needed later must be copied out first.
    TClientDataSet vch;
    // Carries the result of OpenBillByMode back to OpenBillWindow, because OpenBill, which stands
    // between them, returns nothing.
    bool keepOpen = true;
    // Owned here; the print menu receives the bare pointer.
    std::unique_ptr<TPrintServer> printServer;
};

std::function<int(TfrmBaseBillForm*, int)>& TfrmBaseBillForm::PostedBillPicker()
{
    // One slot for the whole program, reached by reference so that another module can fill it.
    // While it is empty, tbOpenClick counts 0 as picked and does nothing.
    static std::function<int(TfrmBaseBillForm*, int)> picker;
    return picker;
}

std::function<TfrmBaseBillForm::TCardInfo(const QString&)>& TfrmBaseBillForm::MemberCardLookup()
{
    static std::function<TCardInfo(const QString&)> lookup;
    return lookup;
}

int TfrmBaseBillForm::NewBillEditLockId()
{
    // Gives an id from -109998 to -100000, since the upper bound is excluded. A negative id cannot
    // be mistaken for a stored bill, whose id is above 0, nor for the 0 that ReleaseEditLock reads
    // as no lock.
    return -int(QRandomGenerator::global()->bounded(100000, 109999));
}

QString TfrmBaseBillForm::OperatorFilter()
{
    // Passed to SrvFindBill when a bill is opened or stepped to. Without right 558 the search is
    // limited by the user's own id.
    return CheckRight(558, 1, false) ? QStringLiteral("00000") : GetUserID();
}

// ============================================================================ construction

TfrmBaseBillForm::TfrmBaseBillForm(QWidget* parent)
    : TfrmBaseForm(parent), d(std::make_unique<Private>(MainGrid))
{
    installErrorHooks();
    FormStyle = fsMDIChild;
    setObjectName(QStringLiteral("frmBaseBillForm"));
    // close() also disposes of the window, so code that closes it must return at once and tell its
    // caller, as OpenBillWindow does with false.
    setAttribute(Qt::WA_DeleteOnClose);
    VchDataSet = &d->vch;

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // ---- toolbar
    TBToolbar1 = new QToolBar(QStringLiteral("功能按钮窗口"), this);
    TBToolbar1->setObjectName(QStringLiteral("TBToolbar1"));
    layout->addWidget(TBToolbar1);
    tbOpenBillMenu = new QMenu(QStringLiteral("打开"), this);
    tbOpen = makeItem(this, "tbOpen", QStringLiteral("打开单据"), 0, QKeySequence(QStringLiteral("Alt+O")));
    tbCopyBill = makeItem(this, "tbCopyBill", QStringLiteral("复制单据"), 100);
    // The tags of these four are the argument of tbLastClick: 1 and 0 step back and forward
    // through posted bills, 3 and 2 do the same through drafts. A changed tag changes what the
    // command looks for.
    tbLast = makeItem(this, "tbLast", QStringLiteral("前一张"), 1, QKeySequence(QStringLiteral("Alt+L")));
    tbNext = makeItem(this, "tbNext", QStringLiteral("后一张"), 0, QKeySequence(QStringLiteral("Alt+N")));
    tbLastDraft = makeItem(this, "tbLastDraft", QStringLiteral("前一张草稿"), 3,
                           QKeySequence(QStringLiteral("Ctrl+Alt+L")));
    tbNextDraft = makeItem(this, "tbNextDraft", QStringLiteral("后一张草稿"), 2,
                           QKeySequence(QStringLiteral("Ctrl+Alt+N")));
    tbOpenBillMenu->addActions({tbOpen, tbCopyBill, tbLast, tbNext, tbLastDraft, tbNextDraft});
    tbOpenBill = tbOpenBillMenu->menuAction();
    tbOpenBill->setObjectName(QStringLiteral("tbOpenBill"));
    tbAdd = makeItem(this, "tbAdd", QStringLiteral("增加"));
    tbEdit = makeItem(this, "tbEdit", QStringLiteral("修改"));
    tbDel = makeItem(this, "tbDel", QStringLiteral("删除"));
    tbClear = makeItem(this, "tbClear", QStringLiteral("清空"));
    auto* cardMenu = new QMenu(QStringLiteral("会员"), this);
    tbDiscountCard = makeItem(this, "tbDiscountCard", QStringLiteral("会员卡消费"), 4, QKeySequence(Qt::Key_F4));
    tbSaveValueCard = makeItem(this, "tbSaveValueCard", QStringLiteral("储值卡消费"), 5, QKeySequence(Qt::Key_F5));
    cardMenu->addActions({tbDiscountCard, tbSaveValueCard});
    tbMemberCard = cardMenu->menuAction();
    tbMemberCard->setObjectName(QStringLiteral("tbMemberCard"));
    tbVoucher = makeItem(this, "tbVoucher", QStringLiteral("凭证"));
    tbInputBarCode = makeItem(this, "tbInputBarCode", QStringLiteral("条码"), 0, QKeySequence(Qt::Key_F3));
    tbInputBillMenu = new QMenu(QStringLiteral("调单据"), this);
    tbInputBill = tbInputBillMenu->menuAction();
    tbInputBill->setObjectName(QStringLiteral("tbInputBill"));
    tbDraft = makeItem(this, "tbDraft", QStringLiteral("草稿"), 2, QKeySequence(QStringLiteral("Alt+F")));
    tbSave = makeItem(this, "tbSave", QStringLiteral("审核"), 1, QKeySequence(QStringLiteral("Alt+S")));
    tbAnnexFile = makeItem(this, "tbAnnexFile", QStringLiteral("附件"));
    auto* otherMenu = new QMenu(QStringLiteral("其它配置"), this);
    tbFind = makeItem(this, "tbFind", QStringLiteral("查找"));
    tbSetup = makeItem(this, "tbSetup", QStringLiteral("配置"));
    tbFiltrate = makeItem(this, "tbFiltrate", QStringLiteral("过滤"));
    tbHelp = makeItem(this, "tbHelp", QStringLiteral("帮助"), 0, QKeySequence(Qt::Key_F1));
    tbBillContrast = makeItem(this, "tbBillContrast", QStringLiteral("单据对比"));
    tbSmall = makeItem(this, "tbSmall", QStringLiteral("短信"), 0, QKeySequence(QStringLiteral("Alt+M")));
    otherMenu->addActions({tbFind, tbSetup, tbFiltrate, tbBillContrast, tbSmall, tbHelp});
    tbOtherButton = otherMenu->menuAction();
    tbOtherButton->setObjectName(QStringLiteral("tbOtherButton"));
    PopupGridExport = new QMenu(QStringLiteral("导出"), this);
    mSaveToExcel = makeItem(this, "mSaveToExcel", QStringLiteral("导出到EXCEL"));
    mSaveToDoc = makeItem(this, "mSaveToDoc", QStringLiteral("导出到Word"));
    mSaveToHTML = makeItem(this, "mSaveToHTML", QStringLiteral("导出到HTML"));
    nExcelToInput = makeItem(this, "nExcelToInput", QStringLiteral("从EXCEL导入"));
    PopupGridExport->addActions({mSaveToExcel, mSaveToDoc, mSaveToHTML, nExcelToInput});
    tbExport = makeItem(this, "tbExport", QStringLiteral("导出"));
    tbExport->setMenu(PopupGridExport);
    PrintPopupMenu = new TPrintPopupMenu(this);
    PrintPopupMenu->setObjectName(QStringLiteral("PrintPopupMenu"));
    PrintPopupMenu->SetFormMode(fmBill);
    // The print looks the bill's partner, employee, goods and company up on the server.
    if (DataModule1) {
        // Without the data module there is no connection to hand over, and the print menu stays
        // without a server.
        d->printServer = std::make_unique<TSocketPrintServer>(&DataModule1->ComConnect);
        PrintPopupMenu->SetSotcketConnet(d->printServer.get());
    }
    tbPrint = makeItem(this, "tbPrint", QStringLiteral("打印"), 100000, QKeySequence(Qt::Key_F12));
    tbPrint->setMenu(PrintPopupMenu);
    tbBarCode = makeItem(this, "tbBarCode", QStringLiteral("标签"));
    auto* barMenu = new QMenu(this);
    barMenu->setObjectName(QStringLiteral("pmBarCode"));
    for (const auto& [tag, caption] : {std::pair{1, "TSC打印一行"}, {2, "TSC打印全部"}, {10, "TSC打印设置"}}) {
        QAction* item = barMenu->addAction(QString::fromUtf8(caption));
        item->setObjectName(QStringLiteral("mBarTSCPrint%1").arg(tag));
        // The tag is captured through an initializer because a structured binding cannot be
        // captured by name in every language version. The copy also outlives the loop.
        connect(item, &QAction::triggered, this, [this, tag = tag] { mBarTSCPrint1Click(tag); });
    }
    tbBarCode->setMenu(barMenu);
    tbExit = makeItem(this, "tbExit", QStringLiteral("退出"), 100000);
    TBToolbar1->addActions({tbOpenBill, tbAdd, tbEdit, tbDel, tbClear, tbMemberCard, tbVoucher,
                            tbInputBarCode, tbInputBill, tbDraft, tbSave, tbAnnexFile,
                            tbOtherButton, tbExport, tbPrint, tbBarCode, tbExit});
    for (QAction* a : TBToolbar1->actions())
        addAction(a); // shortcuts work while the focus is anywhere in the window
    addAction(tbHelp);
    addAction(tbSmall);
    // 打开 and 调单据 have no command of their own: a click on them opens their menu.
    for (QAction* item : {tbOpenBill, tbInputBill})
        if (auto* button = qobject_cast<QToolButton*>(TBToolbar1->widgetForAction(item)))
            button->setPopupMode(QToolButton::InstantPopup);

    // ---- header
    pnlTop = new QFrame(this);
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    layout->addWidget(pnlTop);
    auto* top = new QVBoxLayout(pnlTop);
    auto* captionRow = new QHBoxLayout;
    lblCaption = makeLabel(pnlTop, "lblCaption", QString());
    QFont big = lblCaption->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    lblCaption->setFont(big);
    lblAuditingPic = makeLabel(pnlTop, "lblAuditingPic", QStringLiteral("已过账"));
    lblAuditingPic->hide();
    lblVoucherNo = makeLabel(pnlTop, "lblVoucherNo", QString());
    captionRow->addStretch();
    captionRow->addWidget(lblCaption);
    captionRow->addStretch();
    captionRow->addWidget(lblAuditingPic);
    captionRow->addWidget(lblVoucherNo);
    top->addLayout(captionRow);
    auto* dateRow = new QHBoxLayout;
    lblBillDate = makeLabel(pnlTop, "lblBillDate", QStringLiteral("录单日期"));
    edtBillDate = makeEdit(pnlTop, "edtBillDate");
    edtBillDateTime = makeEdit(pnlTop, "edtBillDateTime");
    lblBillNumber = makeLabel(pnlTop, "lblBillNumber", QStringLiteral("单据编号"));
    edtBillNumber = makeEdit(pnlTop, "edtBillNumber");
    lblOperatorName = makeLabel(pnlTop, "lblOperatorName", QStringLiteral("制单人"));
    edtOperatorName = makeEdit(pnlTop, "edtOperatorName");
    edtOperatorName->setReadOnly(true);
    lblSaveTimes = makeLabel(pnlTop, "lblSaveTimes", QStringLiteral("审核日期"));
    edtSaveTimes = makeEdit(pnlTop, "edtSaveTimes");
    edtSaveTimes->setReadOnly(true);
    for (QWidget* w : std::initializer_list<QWidget*>{lblBillDate, edtBillDate, edtBillDateTime,
                                                      lblBillNumber, edtBillNumber,
                                                      lblOperatorName, edtOperatorName,
                                                      lblSaveTimes, edtSaveTimes})
        dateRow->addWidget(w);
    top->addLayout(dateRow);
    pnlTopBottom = new QFrame(pnlTop); // the family lays out its header edits here
    pnlTopBottom->setObjectName(QStringLiteral("pnlTopBottom"));
    top->addWidget(pnlTopBottom);
    pnlPlusInfo = new QFrame(pnlTop);
    pnlPlusInfo->setObjectName(QStringLiteral("pnlPlusInfo"));
    auto* plus = new QHBoxLayout(pnlPlusInfo);
    lblReceive = makeLabel(pnlPlusInfo, "lblReceive", QStringLiteral("应收款"));
    edtReceive = makeEdit(pnlPlusInfo, "edtReceive");
    lblPreReceive = makeLabel(pnlPlusInfo, "lblPreReceive", QStringLiteral("预收款"));
    edtPreReceive = makeEdit(pnlPlusInfo, "edtPreReceive");
    edtPrintCount = makeEdit(pnlPlusInfo, "edtPrintCount");
    edtLinkBillTotal = makeEdit(pnlPlusInfo, "edtLinkBillTotal");
    plus->addWidget(lblReceive);
    plus->addWidget(edtReceive);
    plus->addWidget(lblPreReceive);
    plus->addWidget(edtPreReceive);
    plus->addWidget(makeLabel(pnlPlusInfo, "lblPrintCount", QStringLiteral("打印次")));
    plus->addWidget(edtPrintCount);
    plus->addWidget(makeLabel(pnlPlusInfo, "lblLinkBillTotal", QStringLiteral("本单收款")));
    plus->addWidget(edtLinkBillTotal);
    top->addWidget(pnlPlusInfo);
    pnlCardInfo = new QFrame(pnlTop);
    pnlCardInfo->setObjectName(QStringLiteral("pnlCardInfo"));
    auto* card = new QHBoxLayout(pnlCardInfo);
    edtCardNO = makeEdit(pnlCardInfo, "edtCardNO");
    card->addWidget(edtCardNO);
    pnlCardInfo->hide();
    top->addWidget(pnlCardInfo);

    // ---- client
    pnlClient = new QFrame(this);
    pnlClient->setObjectName(QStringLiteral("pnlClient"));
    layout->addWidget(pnlClient, 1);
    auto* client = new QVBoxLayout(pnlClient);
    client->setContentsMargins(0, 0, 0, 0);
    MainGrid = new TStringExGrid(pnlClient);
    MainGrid->setObjectName(QStringLiteral("MainGrid"));
    MainGrid->setToolTip(QStringLiteral("明细数据"));
    // Business mode and link grid are set before any column or row exists, and InitBillGridColumns
    // later sizes the link grid to fit.
    MainGrid->BusinessMode = bmBillGrid;
    MainGrid->SetCreateLinkGrid(true);
    MainGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(MainGrid, &QWidget::customContextMenuRequested, this, &TfrmBaseBillForm::MainGridContextMenu);
    // A sort swaps two grid rows at a time: their row records swap with them.
    MainGrid->OnCustomSort = [this](QObject*, int, int row, int next) {
        // Row 0 is the header and must stay in place. Testing the larger index against the buffer
        // covers both rows, and grid rows beyond the records are left alone.
        if (row > 0 && next > 0 && size_t(std::max(row, next)) < BillRows.size())
            std::swap(BillRows[size_t(row)], BillRows[size_t(next)]);
    };
    // A cell still being typed in when a command runs (审核, 存草稿, 打印) counts as left: its row
    // is worked out again, as when the cursor moves on.
    MainGrid->OnEditCommitted = [this](QObject*) {
        // A bill opened for viewing has nothing to commit. Otherwise CellText is read again after
        // the row was worked out, so it matches what the cell now shows.
        if (OpenMode != QLatin1Char('I') && LeaveEnteredCell(true, true))
            CellText = Cell(CurCol, CurRow);
    };
    client->addWidget(MainGrid, 1);
    // Hidden here but still read: column 1 holds an account id and column 2 its amount.
    // FindCashPayRow and FindAdvanceReceiptRow search it, and the stored-value check takes the
    // amount due from it.
    MultiPayGrid = new TStringExGrid(pnlClient);
    MultiPayGrid->setObjectName(QStringLiteral("MultiPayGrid"));
    MultiPayGrid->SetColCount(4);
    MultiPayGrid->SetCreateLinkGrid(true);
    MultiPayGrid->hide();
    client->addWidget(MultiPayGrid);
    pnlCheckBottom = new QFrame(pnlClient);
    pnlCheckBottom->setObjectName(QStringLiteral("pnlCheckBottom"));
    pnlCheckBottom->hide();
    client->addWidget(pnlCheckBottom);
    pnlBillPicture = new QFrame(pnlClient);
    pnlBillPicture->setObjectName(QStringLiteral("pnlBillPicture"));
    pnlBillPicture->hide();
    client->addWidget(pnlBillPicture);
    MemoTextGrid = new TStringExGrid(pnlClient);
    MemoTextGrid->setObjectName(QStringLiteral("MemoTextGrid"));
    MemoTextGrid->setToolTip(QStringLiteral("扩展备注"));
    MemoTextGrid->SetColCount(11);
    MemoTextGrid->hide();
    client->addWidget(MemoTextGrid);
    GridPopupMenu = new QMenu(this);
    GridPopupMenu->setObjectName(QStringLiteral("GridPopupMenu"));
    nMenuInsertRow = makeItem(this, "nMenuInsertRow", QStringLiteral("插入一新行　Insert"));
    nMenuDeleteRow = makeItem(this, "nMenuDeleteRow", QStringLiteral("删除当前行　Delete"));
    nMenuInspectReport = makeItem(this, "nMenuInspectReport", QStringLiteral("录入商品检验报告"));
    nMenuInspectReport->setVisible(false);
    nMenuWareInfo = makeItem(this, "nMenuWareInfo", QStringLiteral("查看商品信息"), 0, QKeySequence(Qt::Key_F8));
    nMenuPrintReport = makeItem(this, "nMenuPrintReport", QStringLiteral("打印本单检验报告"), 1);
    nMenuPrintWarePic = makeItem(this, "nMenuPrintWarePic", QStringLiteral("打印商品增强图片"), 2);
    nWeiXinReviews = makeItem(this, "nWeiXinReviews", QStringLiteral("查看商城评价"));
    GridPopupMenu->addActions({nMenuInsertRow, nMenuDeleteRow, nMenuWareInfo, nMenuInspectReport, nMenuPrintReport,
                               nMenuPrintWarePic, nWeiXinReviews});
    addAction(nMenuWareInfo);
    ActionCostPrice = makeItem(this, "ActionCostPrice", QStringLiteral("成本单价"), 0, QKeySequence(Qt::Key_F6));
    addAction(ActionCostPrice);

    // ---- bottom
    pnlBottom = new QFrame(this);
    pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
    layout->addWidget(pnlBottom);
    auto* bottom = new QHBoxLayout(pnlBottom);
    lblSummary = makeLabel(pnlBottom, "lblSummary", QString());
    lblStatus = makeLabel(pnlBottom, "lblStatus", QString());
    bbVoucher = new QPushButton(QStringLiteral("凭证"), pnlBottom);
    bbVoucher->setObjectName(QStringLiteral("bbVoucher"));
    bbSave = new QPushButton(QStringLiteral("审核(&S)"), pnlBottom);
    bbSave->setObjectName(QStringLiteral("bbSave"));
    bbExit = new QPushButton(QStringLiteral("退出(&X)"), pnlBottom);
    bbExit->setObjectName(QStringLiteral("bbExit"));
    bottom->addWidget(lblSummary, 1);
    bottom->addWidget(lblStatus);
    bottom->addWidget(bbVoucher);
    bottom->addWidget(bbSave);
    bottom->addWidget(bbExit);

    // OpenBillByMode starts this timer in mode T and stops it in all others.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(100);

    // ---- commands
    connect(tbOpenBill, &QAction::triggered, this, [this] {
        // The action has no widget when it is not placed on the toolbar; the menu then opens at
        // the mouse pointer.
        QWidget* at = TBToolbar1->widgetForAction(tbOpenBill);
        tbOpenBillMenu->popup(at ? at->mapToGlobal(QPoint(0, at->height())) : QCursor::pos());
    });
    connect(tbOpen, &QAction::triggered, this, [this] { tbOpenClick(0); });
    connect(tbCopyBill, &QAction::triggered, this, [this] { tbOpenClick(100); });
    for (QAction* a : {tbLast, tbNext, tbLastDraft, tbNextDraft})
        connect(a, &QAction::triggered, this, [this, a] { tbLastClick(a->data().toInt()); });
    connect(tbSave, &QAction::triggered, this, [this] { tbSaveClick(); });
    connect(tbDraft, &QAction::triggered, this, [this] { tbDraftClick(); });
    connect(tbExit, &QAction::triggered, this, [this] { close(); });
    connect(tbAnnexFile, &QAction::triggered, this, [this] { tbAnnexFileClick(); });
    connect(nMenuInspectReport, &QAction::triggered, this, [this] { nMenuInspectReportClick(); });
    connect(nMenuPrintReport, &QAction::triggered, this, [this] { nMenuPrintReportClick(); });
    connect(nMenuPrintWarePic, &QAction::triggered, this, [this] { nMenuPrintWarePicClick(); });
    connect(nWeiXinReviews, &QAction::triggered, this, [this] { nWeiXinReviewsClick(); });
    connect(tbBillContrast, &QAction::triggered, this, [this] { tbBillContrastClick(); });
    connect(tbSmall, &QAction::triggered, this, [this] { tbSmallClick(); });
    // The bottom button goes through the toolbar action, so both share one handler and one enabled
    // state. Code that blocks saving must disable tbSave, not just the button.
    connect(bbSave, &QPushButton::clicked, this, [this] {
        if (tbSave->isEnabled())
            tbSave->trigger();
    });
    connect(bbExit, &QPushButton::clicked, this, [this] {
        if (tbExit->isEnabled())
            tbExit->trigger();
    });
    connect(bbVoucher, &QPushButton::clicked, this, [this] { bbVoucherClick(); });
    connect(tbFind, &QAction::triggered, this, [this] { tbFindClick(); });
    connect(tbHelp, &QAction::triggered, this, [this] { ShowWindowHelp(windowTitle()); });
    connect(nMenuWareInfo, &QAction::triggered, this, [this] { nMenuWareInfoClick(); });
    connect(ActionCostPrice, &QAction::triggered, this, [this] { ActionCostPriceExecute(); });
    connect(tbFiltrate, &QAction::triggered, this, [this] { tbFiltrateClick(); });
    connect(tbSetup, &QAction::triggered, this, [this] { tbSetupClick(); });
    connect(tbExport, &QAction::triggered, this, [this] { mSaveToExcelClick(); });
    connect(mSaveToExcel, &QAction::triggered, this, [this] { mSaveToExcelClick(); });
    connect(nExcelToInput, &QAction::triggered, this, [this] { nExcelToInputClick(); });
    connect(mSaveToDoc, &QAction::triggered, this, [this] { mSaveToDocClick(); });
    connect(mSaveToHTML, &QAction::triggered, this, [this] { mSaveToHTMLClick(); });
    connect(nMenuDeleteRow, &QAction::triggered, this, [this] { nMenuDeleteRowClick(); });
    InstallRowCommands();
    connect(tbPrint, &QAction::triggered, this, [this] { tbPrintClick(); });
    InstallMemberCardCommands();
    InstallBillExtras();
    // Runs before a print; false stops it. The same call fills in the ids the print needs, so it
    // is more than a check of rights.
    PrintPopupMenu->OnBeforePrint = [this](QObject*, bool& canPrint) {
        canPrint = PrintPopupMenuBeforePrint();
    };

    // ---- the creation steps that do not depend on the family
    setWindowTitle(QString());
    bool ok = false;
    // A missing, unreadable or non-positive setting gives 50 lines. With a setting of 30 the grid
    // gets 31 rows, because row 0 is the header.
    const int capacity = GetSysParam(QStringLiteral("BillRowCount"), QString()).trimmed().toInt(&ok);
    RowCapacity = ok && capacity > 0 ? capacity : 50;
    MainGrid->SetRowCount(RowCapacity + 1);
    // Sized like the grid, so that grid row r and BillRows[r] are the same line; slot 0 stays
    // unused. RowsAllocated then lets OpenBillWindow go on.
    BillRows.assign(size_t(RowCapacity + 1), ycb::bills::BillRow());
    RowsAllocated = true;
    CardLock = GetSysParam(QStringLiteral("MemberBalanceErrLockCard"), QString()).trimmed() ==
               QLatin1String("1");
    const QString industry = AppInfo().IndustryCode;
    bbVoucher->setVisible(industry == QLatin1String("CM"));
    tbVoucher->setVisible(industry == QLatin1String("CM"));
    // The colour/size profiles merge lines through their grid modes instead.
    tbUniteSameRow->setVisible(!ycb::bills::IsColorSizeProfile());
    tbInputBill->setVisible(false);
    ShopID = GetShopID();
    edtOperatorName->setText(GetUserName());
    const int toolShow =
        ReadClientIni(QStringLiteral("ToolShowMode"), QStringLiteral("0"), QStringLiteral("ClientConfig"))
            .toInt();
    if (toolShow == 1)
        TBToolbar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    else if (toolShow == 2)
        TBToolbar1->setToolButtonStyle(Qt::ToolButtonIconOnly); // the captions are not shown
    CashPayRow = FindCashPayRow();
    AdvanceReceiptRow = FindAdvanceReceiptRow();
    // One of the two date edits shows. edtBillDate is filled in either case and is the one
    // CheckBeforePost reads, so it must be kept right even while it is hidden.
    const bool withTime = SysOption(98);
    edtBillDate->setVisible(!withTime);
    edtBillDateTime->setVisible(withTime);
    edtBillDateTime->setEnabled(false);
    pnlPlusInfo->setVisible(SysOption(134));
}

TfrmBaseBillForm::~TfrmBaseBillForm()
{
    // ~QWidget moves the focus away and would call the grid-entry watcher on a half-destroyed form.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
    // Done here, while the grid still exists: the base class destroys the child widgets after this
    // body has run.
    if (MainGrid)
        ycb::bills::ClearBillRows(&BillRows, d->rows);
}

void TfrmBaseBillForm::FormCreate() { TfrmBaseForm::FormCreate(); }

// ============================================================================ hooks

void TfrmBaseBillForm::SetupBillGridMode(int)
{
    // The bill type is ignored at this level. A family that offers other modes has to set GridMode
    // before the columns are built, since InitBillGridColumns computes them from it.
    GridMode = 1;
    SizeHeaderMode = 1;
    // Only the plain mode is built: colour and size quantities stay in one column.
    ycb::bills::SetBillGridColumnLayout(GridMode, -1);
    // Has to follow the layout call above, because the number of size and colour columns depends
    // on the layout just chosen.
    SizeColorColumnCount = ycb::bills::ColorSizeColumnCount();
}

void TfrmBaseBillForm::SetupBillType(int billType)
{
    // The class name comes from the actual window, so each derived window can have its own
    // captions. For type 115 in TfrmBillSellBuy the date label's key is
    // TfrmBillSellBuy_115_lblBillDate. A key without a text leaves the built-in caption.
    const QString cls = QString::fromLatin1(metaObject()->className());
    for (QLabel* label : findChildren<QLabel*>()) {
        if (label->objectName().isEmpty())
            continue;
        const QString key = cls + QLatin1Char('_') + QString::number(billType) + QLatin1Char('_') +
                            label->objectName();
        const QString text = ReadLabelIni(key, QString(), QStringLiteral("BillLabelConfig"));
        if (!text.isEmpty())
            label->setText(text);
    }
}

void TfrmBaseBillForm::GetNextHeaderEdit(QWidget*, QWidget*&, int&, QWidget*&) {}

void TfrmBaseBillForm::SumBillTotals(TStringExGrid* grid, Rows& rows)
{
    if (!grid)
        return;
    // The totals are summed from the cells, not from the records, so cells must be written before
    // this runs. A blank or unreadable cell counts as 0. Columns 21, 24 and 28 are the amount, the
    // discounted amount and the amount with tax.
    QList<double> amounts, discounted, taxed;
    for (int r = 1; r < grid->RowCount() && r < int(rows.size()); ++r) {
        if (!rows[size_t(r)].isUsed())
            continue;
        amounts.append(grid->GetGridCell(BillColumn(21), r).toDouble());
        discounted.append(grid->GetGridCell(BillColumn(24), r).toDouble());
        taxed.append(grid->GetGridCell(BillColumn(28), r).toDouble());
    }
    if (amounts.isEmpty())
        return; // an empty sum keeps the previous totals
    AmountTotal = SumByKind(3, amounts);
    DiscountedTotal = SumByKind(3, discounted);
    TotalWithTax = SumByKind(3, taxed);
    // Comes after all three totals are set, since they are what a discount on the whole bill can
    // start from.
    ApplyTierDiscount();
}

void TfrmBaseBillForm::SetupLabelPopups() {}

// A number the books cannot take is named as the grid captions it, before the bill goes out:
// the server sees the bill's total first, which a quantity typed too large makes too large.
bool TfrmBaseBillForm::RefuseLineNumbers()
{
    // Returns true to refuse, after naming the first number that does not fit; later ones show up
    // on the next try. It reads the records, not the cells, and passes over rows without goods. A
    // wrong price in row 2 is reported as 第2行 单价.
    for (int r = 1; r < MainGrid->RowCount() && size_t(r) < BillRows.size(); ++r) {
        if (!RowHasWare(r))
            continue;
        const ycb::bills::BillRow& b = BillRows[size_t(r)];
        const std::pair<double, const char*> numbers[] = {{b.Quantity, "数量"},        {b.Price, "单价"},
                                                          {b.SumTo, "金额"},           {b.DiscountPrice, "折后单价"},
                                                          {b.DiscountSumTo, "折后金额"}, {b.TaxPrice, "含税单价"},
                                                          {b.TaxAtion, "税额"},         {b.TaxSumTo, "价税合计"}};
        for (const auto& [value, caption] : numbers)
            if (const QString why = TooLargeForTheBooks(value); !why.isEmpty()) {
                tell(QStringLiteral("提示信息"), QStringLiteral("第%1行 %2：").arg(r).arg(QString::fromUtf8(caption)) + why);
                return true;
            }
    }
    return false;
}

bool TfrmBaseBillForm::CheckBillBeforeSave(QChar saveKind)
{
    // True means stop, the reverse of CheckBeforePost. The kind is A for posting and P for a
    // draft, as RunSaveProtocol passes it.
    if (RefuseLineNumbers())
        return true;
    const bool sale = ycb::bills::IsSaleBillType(BillType);
    // With no lookup installed the result is a default card record, and the code below judges that
    // record like any other answer.
    auto lookUp = [this] {
        const QString cardNo = edtCardNO->text().trimmed();
        return MemberCardLookup() ? MemberCardLookup()(cardNo) : TCardInfo();
    };
    TCardInfo info;
    bool looked = false;
    // Automatic payment by stored-value card on sales bills: the card command first, then its card.
    if (SysOption(72) && !PaidByStoredValue && sale) {
        // 5 is the tag of the stored-value command on the toolbar, so this takes the same path as
        // F5. The card number edit is read after it.
        tbDiscountCardClick(5);
        info = lookUp();
        looked = true;
        if (!info.found) {
            tell(QStringLiteral("系统提示"), QStringLiteral("不能找到会员卡,请核实！"));
            return true;
        }
        if (!info.storedValue) {
            tell(QStringLiteral("提示信息"), QStringLiteral("该卡不是储值卡，不能自动付款！"));
            return true;
        }
        CardBalance = info.balance;
        CardOverdraft = info.overdraft;
        const int row = FindAdvanceReceiptRow();
        // The amount to take from the card is the one in the advance receipt row. Without such a
        // row it is 0, and a card that is not overdrawn passes.
        const double due = row > 0 ? MultiPayGrid->GetCells(2, row).toDouble() : 0.0;
        // The overdraft limit counts as money available: with a balance of 80 and an overdraft of
        // 20, an amount due of 100 passes and 100.01 is refused. Types 113 and 116 are exempt from
        // the limit.
        if (info.balance + info.overdraft < due && BillType != 113 && BillType != 116) {
            // The refused card is removed from the bill, which also resets PaidByStoredValue, so
            // the next save starts again with the card command.
            ClearMemberCard();
            tell(QStringLiteral("提示信息"), QStringLiteral("超过储值卡的余额和透支额度！"));
            return true;
        }
    }
    // A post paid by a stored-value card is the card holder's bill.
    if (saveKind == QLatin1Char('A') && sale && (SysOption(72) || PaidByStoredValue)) {
        // The automatic payment above has already fetched the card; a second lookup is needed only
        // when that part was skipped, as for a bill already paid by card.
        if (!looked)
            info = lookUp();
        if (!info.found)
            return true;
        // A card without a recorded holder goes through. A different holder needs the user's
        // consent, because the bill's partner is replaced; any answer but yes stops the save.
        if (!info.holderClientId.isEmpty() && info.holderClientId != ClientID) {
            const QString answer = ask(QStringLiteral("提示信息？"),
                                       QStringLiteral("储值卡持卡人和刷卡的往来单位不相同,是否改写为持卡人！"),
                                       QStringLiteral("myyesno"), QStringLiteral("Question"));
            if (answer != QLatin1String("myok"))
                return true;
            ClientID = info.holderClientId;
            // The partner edit shows the holder, never the partner the bill no longer has.
            SetHeaderEditText(QStringLiteral("Client_Edit"), ycb::GetLongNameByID(QStringLiteral("AAAAABY"), ClientID));
        }
    }
    return false;
}

bool TfrmBaseBillForm::CanSaveBill() { return true; }

void TfrmBaseBillForm::InitBill(int billType, int billId, QChar state)
{
    // InitBill brings the window to a blank state for the given bill and loads no header or lines
    // itself. OpenedBillID keeps the id the window was opened with, while BillID changes on
    // saving, and AfterPostBill needs the former to delete the posted draft.
    BillType = billType;
    BillID = billId;
    OpenedBillID = billId;
    BillState = state;

    EditLockHolder.clear();
    if (SysOption(25)) {
        // The old lock goes first, because the next line overwrites the one id by which it can be
        // released.
        ReleaseEditLock();
        EditLockID = NewBillEditLockId();
        // The lock keeps the line pictures taken under the key with this window; a stored bill
        // another window edits is named so the family can keep this one from writing it.
        frame::TakeBillEditLock(EditLockID, billType, billId, EditLockHolder);
    }

    // Cost shows when right 455 is held; the types listed below need right 529 as well. A user
    // with 455 alone sees it on type 115 but not on 112. LoadBillLineRows then leaves the price
    // and amount cells blank.
    CostHidden = !CheckRight(455, 1, false);
    switch (billType) {
    case 112: case 113: case 122: case 137: case 138: case 150: case 224: case 225:
        if (!CostHidden)
            CostHidden = !CheckRight(529, 1, false);
        break;
    default: break;
    }

    BillNumberPrefix = frame::BillNumberPrefix();
    BillNumberFormat = frame::BillNumberFormat(billType);
    BillNumberEffect = GetSysParam(QStringLiteral("BillNumberEffect"), QStringLiteral("0")).toInt();
    BillNumberNewBill = GetSysParam(QStringLiteral("BillNumberNewBill"), QStringLiteral("0")).toInt();

    AmountTotal = DiscountedTotal = TotalWithTax = 0;
    edtPrintCount->setText(QStringLiteral("0"));
    if (SysOption(98))
        edtBillDateTime->setText(GetServerTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    ShopID = GetShopID();
    edtBillDate->setText(GetBusinessDateText());
    edtSaveTimes->setText(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm")));
    edtBillNumber->clear();
    // A number is proposed here for a new bill when option 13 is on and BillNumberNewBill is 0.
    // Otherwise the field stays empty, which CheckBeforePost accepts without looking for
    // duplicates.
    if (billId == 0 && SysOption(13) && BillNumberNewBill == 0) {
        const int counter = frame::LastBillCounter(BillNumberPrefix, billType);
        edtBillNumber->setText(
            ycb::FormatBillNumber(counter, BillNumberFormat, QDateTime(GetBusinessDate(), QTime())));
    }

    // Everything is open to editing until ReadStoredEditFlags says otherwise, so this must come
    // before the stored flags are read and not after.
    CanEditHead = CanEditGrid = CanEditQty = CanEditPrice = CanEditPosition = true;
    // Card, memo, pictures and lines of the previous bill go before anything new is loaded,
    // because the same window and the same buffers are used again for the next bill.
    ClearMemberCard();
    MemoTextGrid->ClearAllRows();
    ResetBillPictures(billType);
    ClearAllBillRows();
    lblAuditingPic->setVisible(state == QLatin1Char('D'));
    MainGrid->SetReadOnly(false);
    PositionsChecked = false;

    const bool posted = state == QLatin1Char('D');
    tbInputBarCode->setEnabled(!posted);
    for (QWidget* w : std::initializer_list<QWidget*>{lblOperatorName, edtOperatorName,
                                                      lblSaveTimes, edtSaveTimes})
        w->setVisible(posted);
    // An unposted bill can be sorted only with option 58. The sort handler set in the constructor
    // swaps the row records along with the grid rows.
    MainGrid->SortOptions.CanSort = posted || SysOption(58);
}

void TfrmBaseBillForm::AfterInitBill(int billType)
{
    const QString caption = windowTitle();
    // Id 0 is logged as a new bill whatever its state; a stored bill counts as edited in state B
    // and as opened in any other.
    const QString action = BillID == 0 ? QStringLiteral("新建")
                           : BillState == QLatin1Char('B') ? QStringLiteral("编辑")
                                                           : QStringLiteral("打开");
    WriteWorkLog(caption, action,
                 GetUserName() + action + caption + QStringLiteral("，编号") + edtBillNumber->text());
    // A new bill begun over one that was never saved leaves its attachments behind.
    if (AnnexKey.startsWith(QLatin1Char('#')) && AnnexServices().drop)
        AnnexServices().drop(AnnexKey);
    // Comes after the drop above, which still needs the old key. A stored bill gets @, its type
    // name, an underscore and its id, for example @ + name + _120. A new bill has no key until its
    // attachments are first opened.
    AnnexKey = BillID > 0 ? QStringLiteral("@") + ycb::GetBillTypeName(billType) +
                                QLatin1Char('_') + QString::number(BillID)
                          : QString();
    nMenuInspectReport->setVisible(bool(InspectionReportEditor()));
    // From here on Escape closes the window; before that keyPressEvent swallows the key.
    InitDone = true;
}

TfrmBaseBillForm::TAnnexServices& TfrmBaseBillForm::AnnexServices()
{
    static TAnnexServices services;
    return services;
}

void TfrmBaseBillForm::tbAnnexFileClick()
{
    if (!AnnexServices().show)
        return;
    // The key of an unsaved bill is made on first use and kept, so opening the attachments again
    // finds the same ones. # marks it as temporary: AfterSaveBill renames it and closeEvent drops
    // it. The machine tag and an eight-digit random number keep keys of different windows apart.
    if (AnnexKey.isEmpty())
        AnnexKey = QLatin1Char('#') + GetMachineTag() + QLatin1Char('_')
            + QString::number(QRandomGenerator::global()->bounded(10000000, 100000000));
    AnnexServices().show(AnnexKey);
}

std::function<bool(TBillInspectionLine& line)>& TfrmBaseBillForm::InspectionReportEditor()
{
    static std::function<bool(TBillInspectionLine& line)> editor;
    return editor;
}

void TfrmBaseBillForm::nMenuInspectReportClick()
{
    // The row comes from the cursor and can be the header or an empty row, which RowHasWare
    // rejects. Without an installed editor the command does nothing, and its menu item is hidden
    // by AfterInitBill.
    const int row = MainGrid->Row();
    if (!InspectionReportEditor() || !RowHasWare(row) || row >= int(BillRows.size()))
        return;
    // The report belongs to a batch: only lines whose batch is assigned by hand have one.
    const auto refuse = [](const QString& text) {
        QString answer;
        ShowMessageForm(QStringLiteral("错误"), text, QStringLiteral("myok"), answer, QStringLiteral("error"));
    };
    // The report of an unsaved bill is filed under EditLockID further down, and InitBill creates
    // that id only with option 25.
    if (!SysOption(25))
        return refuse(QStringLiteral("需要启动系统配置[单据明细行允许录入多图片(不推荐)],才能使用该功能"));
    if (BillRows[size_t(row)].CostingMode != 3)
        return refuse(QStringLiteral("必须手工指定法商品才能使用,才能使用该功能"));
    TBillInspectionLine line;
    line.WareName = Cell(2, row);
    line.InspectNO = Cell(53, row);
    line.BlockNumber = Cell(13, row);
    line.SamplingDate = Cell(54, row);
    line.IssuingDate = Cell(55, row);
    line.ProduceDate = Cell(12, row);
    line.Memo = Cell(45, row);
    line.BillType = BillType;
    line.BillID = BillID != 0 ? BillID : EditLockID;
    line.BillDetailID = BillID != 0 ? BillRows[size_t(row)].BillDetailID : row;
    line.ReadOnly = BillState == QLatin1Char('D') || IsReadOnlyMode();
    // A cancelled editor and a read-only bill both leave the cells untouched, so a posted bill can
    // be looked at without being marked as changed.
    if (!InspectionReportEditor()(line) || line.ReadOnly)
        return;
    SetCell(53, row, line.InspectNO);
    SetCell(13, row, line.BlockNumber);
    SetCell(54, row, line.SamplingDate);
    SetCell(55, row, line.IssuingDate);
    SetCell(12, row, line.ProduceDate);
    SetCell(45, row, line.Memo);
    BillChanged = true;
}

void TfrmBaseBillForm::SetBillReadOnly(bool readOnly)
{
    // The argument governs the row commands and the header. Cell editing follows the CanEdit flags
    // below, and locking the whole grid for viewing is done by ApplyOpenModeToGrid, so a caller
    // that changes OpenMode has to call that one too.
    nMenuDeleteRow->setEnabled(!readOnly);
    for (QAction* a : {nMenuInsertRow, tbUniteSameRow, nMoreUnitQtyInput, tbScaleGross, tbScaleTare, tbScaleNet})
        if (a)
            a->setEnabled(!readOnly);
    // A view-only bill refuses header edits whatever the family's flag says.
    pnlTopBottom->setEnabled(CanEditHead && !readOnly);
    TGridOptions options = MainGrid->Options();
    // Three cases follow: full editing, no editing with whole rows selected, and partial editing,
    // where all columns are locked and then some are opened again. CanEditGrid wins over the three
    // finer flags.
    if (CanEditGrid) {
        MainGrid->SetOptions(options - goRowSelect + goEditing);
        return;
    }
    if (!CanEditQty && !CanEditPrice && !CanEditPosition) {
        MainGrid->SetOptions(options + goRowSelect - goEditing);
        return;
    }
    pnlClient->setEnabled(true);
    MainGrid->SetOptions(options - goRowSelect + goEditing);
    // Counts design columns and translates each to its place in the grid, so the lock also covers
    // columns the user has moved. Columns the grid lacks give a negative place and are passed
    // over.
    for (int c = 1; c < MainGrid->ColCount(); ++c) {
        const int pos = MainGrid->GetColByColIndex(c);
        if (pos >= 0)
            MainGrid->GridCol(pos)->SetReadOnly(true);
    }
    auto open = [this](std::initializer_list<int> cols) {
        for (int k : cols) {
            const int pos = MainGrid->GetColByColIndex(BillColumn(k));
            if (pos >= 0)
                MainGrid->GridCol(pos)->SetReadOnly(false);
        }
    };
    if (CanEditQty) {
        open({11, 12, 13, 14, 51, 52, 53});
        // The quantity flag opens the unit, date, batch and similar cells, but with option 168 the
        // quantity cell itself stays locked.
        if (!SysOption(168))
            open({17});
    }
    if (CanEditPrice)
        open({20});
    if (CanEditPosition)
        open({4, 5});
}

void TfrmBaseBillForm::OpenBill(int billType, int, QChar, QChar)
{
    // At this level opening means preparing the extended memo grid of types 115 and 116. It stays
    // hidden for other types and when no positive row count is configured.
    if (billType != 115 && billType != 116)
        return;
    bool ok = false;
    const int memoRows = GetSysParam(QStringLiteral("MemoGridRowCount"), QString()).toInt(&ok);
    if (!ok || memoRows <= 0)
        return;
    // The memo grid has 11 columns: column 0 is fixed and 1 to 10 get their number as heading.
    for (int c = 1; c <= 10; ++c)
        MemoTextGrid->SetCells(c, 0, QStringLiteral("　") + QString::number(c));
    MemoTextGrid->SetRowCount(memoRows + 1);
    // Up to 20 memo rows plus the heading the grid is given a fixed height based on its row count;
    // with more rows it keeps the height of the layout.
    if (memoRows + 1 <= 21)
        MemoTextGrid->setFixedHeight((memoRows + 1) * (MemoTextGrid->DefaultRowHeight() + 1) +
                                     MemoTextGrid->HeaderHeight() - 10);
    MemoTextGrid->show();
}

int TfrmBaseBillForm::AfterSaveBill(int billId)
{
    SaveMemoGrid(billId);
    // The attachments follow the bill to the folder of the saved one: a new bill's, and a
    // draft's to the bill posted from it.
    if (billId > 0 && !AnnexKey.isEmpty() && AnnexServices().rename) {
        const QString saved = QStringLiteral("@") + ycb::GetBillTypeName(BillType) + QLatin1Char('_') + QString::number(billId);
        // Saving the same stored bill again gives the same key, and no rename is needed. A # key,
        // or a draft's key after posting, differs and moves the attachments.
        if (saved != AnnexKey)
            AnnexServices().rename(AnnexKey, saved);
        AnnexKey = saved;
    }
    return 0;
}

int TfrmBaseBillForm::AfterPostBill(int billId)
{
    // The posted bill has its own id, which replaces the draft's here. From now on only
    // OpenedBillID still names the draft.
    BillID = billId;
    if (billId > 0)
        lblStatus->setText(QStringLiteral("已过账"));
    // The workstation opens its next bill of the type in the mode this one was posted in.
    if (ycb::bills::IsColorSizeProfile())
        WriteClientIni(QStringLiteral("GridSizeColorMode_") + QString::number(BillType), QString::number(GridMode),
                       QStringLiteral("ClientConfig"));
    // Applies to a bill that was opened from storage. Types whose state B leads to the order table
    // keep their row, since there it is no separate draft.
    if (OpenedBillID > 0 && ycb::GetBillTableTag(QStringLiteral("B"), BillType) !=
                                QLatin1String("<BILL_ORDER>")) {
        bool remove = true;
        // With option 85 the user decides; without it the draft is deleted unasked.
        if (SysOption(85))
            remove = ask(QStringLiteral("提示信息"), QStringLiteral("过账后删除草稿单据吗？"),
                         QStringLiteral("myyesno")) == QLatin1String("myok");
        // The conditions run from left to right: a declined question or a missing right 549 leaves
        // the draft without a message, and just a failed delete is reported.
        if (remove && CheckRight(549, 1, false) && frame::DeleteDraft(OpenedBillID, BillType) < 0)
            tell(QStringLiteral("提示"), QStringLiteral("草稿删除失败,请草稿查询中重试！"));
    }
    if (billId > 0) {
        if (PostedBillServices().upload)
            PostedBillServices().upload(billId, BillType, IsMobileBill);
        if (PostedBillServices().notify)
            PostedBillServices().notify(billId, BillType);
    }
    return 0;
}

TfrmBaseBillForm::TPostedBillServices& TfrmBaseBillForm::PostedBillServices()
{
    static TPostedBillServices services;
    return services;
}

int TfrmBaseBillForm::OnPostFailed(int) { return 0; }

void TfrmBaseBillForm::ShowBillPostError(int code, const QString& wareId, const QString& partnerId,
                                         const QString& warehouseId, const QString& fifth)
{
    ycb::bills::ShowPostError(code, wareId, partnerId, warehouseId, fifth);
}

void TfrmBaseBillForm::BeginImportSourceRows(TClientDataSet&) {}
void TfrmBaseBillForm::ImportSourceRow(TStringExGrid*, Rows&, const QVariantList&, int) {}
// Takes the column that changed but no row: AddWareToBill sets CurRow before it calls this. An
// implementation that needs the old text finds it in CellText.
void TfrmBaseBillForm::RecalcBillRow(TStringExGrid*, Rows&, int, bool) {}
// Called for each new row by AddWareToBill, which fetches its pointer into the rows again
// afterwards. An implementation may therefore resize the buffer, and other callers must not hold a
// reference across the call.
void TfrmBaseBillForm::FillRowFromWare(TStringExGrid*, int, const ycb::TBaseRecord&) {}

void TfrmBaseBillForm::ShowSaveRowError(QChar kind, int billType, int billId, int code,
                                        const QString& wareName)
{
    // A stored draft saved again is put back as it was by the server when a line is refused; when
    // it was not (the discard took the whole draft) the message says so, and the next save stores
    // a new one.
    const bool storedDraft =
        ycb::bills::SaveRowDiscardOf(kind) == ycb::bills::SaveDiscard::DeleteDraft && billId > 0 && billId == BillID;
    bool kept = false;
    const bool discarded = ycb::bills::ShowSaveRowError(kind, billType, billId, wareName, code,
                                                        storedDraft ? QStringLiteral("原来保存的这张草稿已一并删除。") : QString(), &kept);
    // Without this the next save would go to a draft that no longer exists.
    if (storedDraft && discarded && !kept)
        BillID = 0;
}

int TfrmBaseBillForm::SaveBillRowColorSize(QChar kind, int gridMode, int billId, int lineId, int row,
                                           TStringExGrid* grid, Rows& rows, int code)
{
    // Outside the colour and size profiles the line's own result passes through unchanged; inside
    // them the result of the extra save replaces it.
    if (!ycb::bills::IsColorSizeProfile())
        return code;
    return ycb::bills::SaveBillRowColorSize(kind, gridMode, billId, rows, grid, row, lineId);
}

// ============================================================================ other operations

int TfrmBaseBillForm::FindCashPayRow() const
{
    // The row is found by its account id, since its place depends on which payment rows are set
    // up. -1 means no such row or no grid; row 0 is the heading, so callers test for a row above
    // 0.
    const QString cash = QStringLiteral("0000100003");
    for (int r = 1; MultiPayGrid && r < MultiPayGrid->RowCount(); ++r)
        if (MultiPayGrid->GetCells(1, r) == cash)
            return r;
    return -1;
}

int TfrmBaseBillForm::FindAdvanceReceiptRow() const
{
    const QString advance = QStringLiteral("0000200007");
    for (int r = 1; MultiPayGrid && r < MultiPayGrid->RowCount(); ++r)
        if (MultiPayGrid->GetCells(1, r) == advance)
            return r;
    return -1;
}

QString TfrmBaseBillForm::GetCaptionBase() const
{
    const QString caption = windowTitle();
    // 0x3010 is the opening bracket 【, which ShowSavingOperator puts before the operator.
    // 销售单【操作员:…】 gives 销售单, and a title without the bracket comes back whole.
    const int cut = caption.indexOf(QChar(0x3010));
    return cut < 0 ? caption : caption.left(cut);
}

void TfrmBaseBillForm::CopyMenuItems(QMenu* target, QMenu* source)
{
    if (!target || !source)
        return;
    // The copies take over the text, visibility and enabled state as they are at this moment.
    // Later changes to the source are not followed, so a menu copied once must be copied again to
    // catch up.
    for (QAction* item : source->actions()) {
        if (item->isSeparator()) {
            target->addSeparator();
            continue;
        }
        // A submenu is copied through its menu action, which carries its state, and then filled by
        // recursion.
        if (QMenu* sub = item->menu()) {
            QMenu* copy = target->addMenu(item->text());
            copy->menuAction()->setVisible(item->isVisible());
            copy->menuAction()->setEnabled(item->isEnabled());
            copy->menuAction()->setData(item->data());
            CopyMenuItems(copy, sub);
            continue;
        }
        QAction* copy = target->addAction(item->text());
        copy->setVisible(item->isVisible());
        copy->setEnabled(item->isEnabled());
        copy->setData(item->data());
        copy->setShortcut(item->shortcut());
        // The copy triggers the original action, so there is one handler for both. The original is
        // the receiver, and Qt drops the connection when it is destroyed.
        QObject::connect(copy, &QAction::triggered, item, &QAction::trigger);
    }
}

void TfrmBaseBillForm::SetupExtraBillColumns(int, ycb::bills::BillGridColumnSet&) {}

void TfrmBaseBillForm::InitBillGridColumns(int billType)
{
    using namespace ycb::bills;
    BillGridSettings settings = BillGridSettings::FromSession();
    settings.gridTag = MainGrid->Tag;
    BillGridColumnSet set = ComputeBillGridColumns(billType, GridMode, settings);
    // The family changes the computed set before anything reaches the grid, so its changes go
    // through the same setup as the standard columns.
    SetupExtraBillColumns(billType, set);
    const int count = BillColumnCount();
    MainGrid->BeginUpdate();
    MainGrid->ResetCols();
    MainGrid->SetColCount(count);
    MainGrid->SetFixedCols(1);
    MainGrid->SetFixedRows(1);
    // An unknown bill type leaves a grid with the right number of columns but no setup. EndUpdate
    // is still needed on this path, or the grid would stay frozen.
    if (!set.known) {
        MainGrid->EndUpdate();
        return;
    }
    QStringList captions;
    const size_t n = size_t(count);
    std::vector<int> visible(n, 0), system(n, 0), readOnly(n, 0), fixed(n, 0);
    for (int i = 0; i < count; ++i) {
        captions << set.captions[size_t(i)];
        // The condition binds more loosely than ||, so this reads as (keepVisibility or shown) ? 1
        // : 0.
        visible[size_t(i)] = set.keepVisibility || set.shown[size_t(i)] ? 1 : 0;
        system[size_t(i)] = set.system[size_t(i)];
        readOnly[size_t(i)] = set.readOnly[size_t(i)];
        fixed[size_t(i)] = set.fixedVisible[size_t(i)];
    }
    MainGrid->SetupGridCols(count, QStringList(), captions, {}, visible, system, readOnly, fixed);
    // Starts at 1 because column 0 is the fixed one. The data kind is set first and the editor
    // second: a date editor brings its own data kind, which then replaces the first.
    for (int i = 1; i < count; ++i) {
        TGridCol* col = MainGrid->GridCol(MainGrid->GetColByColIndex(i));
        switch (set.data[size_t(i)]) {
        case BillColumnData::Quantity: col->SetDataTypePro(dpQuantity); break;
        case BillColumnData::Price: col->SetDataTypePro(dpPrice); break;
        case BillColumnData::Amount:
            col->SetDataTypePro(dpCurrency);
            col->SetControlType(ctCurrency);
            break;
        case BillColumnData::Discount: col->SetDataTypePro(dpDiscount); break;
        case BillColumnData::TaxRate: col->SetDataTypePro(dpTaxRate); break;
        default: break;
        }
        switch (set.editor[size_t(i)]) {
        case BillColumnEditor::Button: col->SetControlType(ctButton); break;
        case BillColumnEditor::Date: col->SetControlType(ctDate); col->SetDataTypePro(dpDate); break;
        case BillColumnEditor::DateMonth: col->SetControlType(ctDate); col->SetDataTypePro(dpDateMonth); break;
        case BillColumnEditor::CheckBox: col->SetControlType(ctCheck); break;
        case BillColumnEditor::Combo: col->SetControlType(ctCombo); break;
        case BillColumnEditor::None: break;
        }
    }
    // A line's unit is one of its goods' units, chosen in the unit picker (a double-click): a name
    // typed into the cell would name none.
    constexpr int kUnitColumn = 11;
    if (const int unit = MainGrid->GetColByColIndex(kUnitColumn); unit >= 0)
        MainGrid->GridCol(unit)->EditReadOnly = true;
    // System columns do not belong to this bill type: hidden unless always shown.
    for (int i = 1; i < count; ++i)
        if (set.system[size_t(i)] && !set.fixedVisible[size_t(i)])
            MainGrid->HideCol(MainGrid->GetColByColIndex(i));
    if (TStringExGrid* link = MainGrid->LinkGrid()) {
        // The link grid must hold the size and colour ids besides its own cells. It is widened
        // when needed and not narrowed, so wider content stays.
        link->SetColCount(std::max(link->ColCount(), ycb::bills::ColorSizeColumnCount() + 11));
        link->SetCells(1, 0, QStringLiteral("商品ID"));
        link->SetCells(2, 0, QStringLiteral("IndexID"));
        // The print takes the goods' IndexID from link column 2 to find each line's goods data.
        link->PrintFlag = 1;
        if (link->GridCols().Count() > 2) {
            link->GridCols().GetItem(1)->SetCaption(QStringLiteral("商品ID"));
            link->GridCols().GetItem(2)->SetCaption(QStringLiteral("IndexID"));
            link->GridCols().GetItem(2)->PrintFlag = 1;
        }
    }
    MainGrid->EndUpdate();
    // The user's saved layout of this window and grid mode (the grid leaves system columns out).
    MainGrid->LoadColCustom(QString::number(GridMode));
}

BillRowGrid& TfrmBaseBillForm::RowGrid() { return d->rows; }

void TfrmBaseBillForm::ClearAllBillRows() { ycb::bills::ClearBillRows(&BillRows, d->rows); }

bool TfrmBaseBillForm::RowHasWare(int row) const
{
    // Can be asked about any row number. The test for above 0 comes before the cast, because a
    // negative number cast to size_t would become huge; the header and rows past the buffer give
    // false.
    return row > 0 && size_t(row) < BillRows.size() && !BillRows[size_t(row)].SelfID.isEmpty();
}

QString TfrmBaseBillForm::Cell(int col, int row) const { return MainGrid->GetGridCell(col, row); }

void TfrmBaseBillForm::SetCell(int col, int row, const QString& text)
{
    // A write to a column this bill type does not have is dropped, so callers need not know the
    // layout.
    if (MainGrid->GetColByColIndex(col) >= 0)
        MainGrid->SetGridCell(col, row, text);
}

void TfrmBaseBillForm::SetBillChangeCallback(const std::function<void()>& onChange)
{
    // An empty function is not wrapped: the wrapper itself would count as set, NotifyBillChanged
    // would call it, and the empty function inside would throw.
    if (!onChange) {
        OnBillChanged = {};
        return;
    }
    OnBillChanged = [onChange](TfrmBaseBillForm*, int, int, int) { onChange(); };
}

void TfrmBaseBillForm::NotifyBillChanged(int saveAction)
{
    if (OnBillChanged)
        OnBillChanged(this, BillType, OpenedBillID, saveAction);
}

void TfrmBaseBillForm::UpdateBillSummary()
{
    QString firstWare;
    // The loop stops at the first row with goods; a bill without any passes an empty id to the
    // summary.
    for (int r = 1; r < int(BillRows.size()) && firstWare.isEmpty(); ++r)
        firstWare = BillRows[size_t(r)].SelfID;
    QString text;
    ycb::bills::BuildBillSummary(AccountID, firstWare, ClientID, text, TotalWithTax, BillType,
                                 StockID, PersonID);
    lblSummary->setText(text);
}

bool TfrmBaseBillForm::StepBill(int direction, bool drafts)
{
    // tbLastClick returns nothing, so a move is recognised by comparing before and after. The
    // state counts too, and so does the blank bill that opens after the newest one.
    const int before = BillID;
    const QChar stateBefore = BillState;
    // A negative direction steps back: it becomes 3 for drafts and 1 for posted bills, any other
    // direction 2 and 0.
    tbLastClick(drafts ? (direction < 0 ? 3 : 2) : (direction < 0 ? 1 : 0));
    return BillID != before || BillState != stateBefore;
}

void TfrmBaseBillForm::ReopenBill(int billId, QChar state) { InitBill(BillType, billId, state); }

// ============================================================================ opening

bool TfrmBaseBillForm::OpenBillWindow(int billType, int billId, QChar state, QChar mode)
{
    // Without the row buffers the bill cannot be shown. The window closes itself, and false tells
    // the caller that the pointer must not be used any more.
    if (!RowsAllocated) {
        close();
        return false;
    }
    // Reset on each opening, so an OpenBill that does not go through OpenBillByMode leaves the
    // window open.
    d->keepOpen = true;
    ChainRowKeys();
    // The grid mode has to be known before OpenBill, since the columns and the loading of the
    // lines depend on it.
    SetupBillGridMode(billType);
    OpenBill(billType, billId, state, mode);
    if (!d->keepOpen) {
        close();
        return false;
    }
    return true;
}

bool TfrmBaseBillForm::OpenBillByMode(int billType, int billId, QChar state, QChar mode)
{
    RequestedMode = mode;
    bool keepOpen = true;
    switch (mode.unicode()) {
    case 'I':
        OpenMode = QLatin1Char('I');
        InitBill(billType, billId, state);
        SetBillReadOnly(true);
        break;
    case 'D':
        // Loaded as for editing, then shown read-only.
        OpenMode = QLatin1Char('E');
        InitBill(billType, billId, state);
        SetBillReadOnly(true);
        OpenMode = QLatin1Char('I');
        break;
    case 'T':
        OpenMode = QLatin1Char('E');
        InitBill(billType, billId, state);
        SetBillReadOnly(false);
        // Switched after the load, so that InitBill sees an ordinary edit. A refused save turns T
        // back into E in RunSaveProtocol.
        OpenMode = QLatin1Char('T');
        break;
    case 'P':
        OpenMode = QLatin1Char('P');
        InitBill(billType, billId, state);
        tbPrintClick();
        keepOpen = false;
        break;
    case 'G':
        OpenMode = QLatin1Char('G');
        InitBill(billType, billId, state);
        keepOpen = false;
        break;
    default:
        OpenMode = mode;
        InitBill(billType, billId, state);
        SetBillReadOnly(false);
        break;
    }
    if (OpenMode == QLatin1Char('T'))
        Timer1->start();
    else
        Timer1->stop();
    // Waits for the final OpenMode: the branches for D and T change it after loading, and an
    // earlier call would judge the wrong mode.
    ApplyOpenModeToGrid();
    SetupLabelPopups();
    d->keepOpen = keepOpen;
    return keepOpen;
}

void TfrmBaseBillForm::ApplyOpenModeToGrid()
{
    const bool viewOnly = OpenMode == QLatin1Char('I');
    MainGrid->SetReadOnly(viewOnly);
    // Viewing and a posted state each block saving by themselves. In mode E with state D the grid
    // is not locked here, yet post and draft stay disabled.
    const bool canSave = !viewOnly && BillState != QLatin1Char('D');
    tbSave->setEnabled(canSave);
    tbDraft->setEnabled(canSave);
    bbSave->setEnabled(canSave);
}

// ============================================================================ loading

bool TfrmBaseBillForm::LoadBillMasterRow(int billId)
{
    TClientDataSet& m = *VchDataSet;
    // A failed call and an empty result end the same way, before any field is assigned, so the
    // header keeps what InitBill put there.
    if (frame::LoadBillMaster(billId, m) < 0 || m.RecordCount() == 0)
        return false;
    // A field the server did not send reads as an empty text, so one loader serves results with
    // different columns.
    auto text = [&m](const char* field) {
        TField* f = m.FindField(QLatin1String(field));
        return f ? f->AsString() : QString();
    };
    ClientID = text("ClientID");
    PayeeID = text("PayeeID");
    PersonID = text("PersonID");
    StockID = text("StockID");
    StockID2 = text("StockID2");
    ifcheck = text("ifcheck");
    projectid = text("projectid");
    FreightID = text("FreightID");
    AuditingMan = text("AuditingMan");
    // A bill stored without a shop keeps the current shop set by InitBill.
    if (!text("ShopID").isEmpty())
        ShopID = text("ShopID");
    edtBillNumber->setText(text("NUMBER"));
    const QString date = text("DATE");
    // A stored date may carry a time: 2024-05-06 10:20:30 is cut to 2024-05-06.
    edtBillDate->setText(date.left(10));
    if (TField* f = m.FindField(QStringLiteral("IsMobileBill")))
        IsMobileBill = int(f->AsInteger());
    // Without a stored count the 0 from InitBill stays.
    if (TField* f = m.FindField(QStringLiteral("PrintCount")); f && !f->IsNull())
        edtPrintCount->setText(QString::number(f->AsInteger()));
    return true;
}

int TfrmBaseBillForm::LoadBillLineRows(int billId, QChar state)
{
    TClientDataSet& lines = *VchDataSet;
    // The state chooses the table: the same id means different bills among drafts and posted ones,
    // so BillType and state must be right before this call.
    const QString tag = ycb::GetBillTableTag(QString(state), BillType);
    if (frame::LoadBillLines(tag, billId, lines) < 0)
        return 0;
    auto field = [&lines](const char* name) -> TField* {
        return lines.FindField(QLatin1String(name));
    };
    auto text = [&](const char* name) {
        TField* f = field(name);
        return f ? f->AsString() : QString();
    };
    auto num = [&](const char* name) {
        TField* f = field(name);
        return f ? f->AsFloat() : 0.0;
    };
    auto integer = [&](const char* name) {
        TField* f = field(name);
        return f ? int(f->AsInteger()) : 0;
    };
    int row = 0;
    for (lines.First(); !lines.Eof() && row + 1 < MainGrid->RowCount(); lines.Next()) {
        // Rows of another orientation are skipped. A missing or null orientation counts as
        // belonging to the bill.
        if (TField* o = field("Orientation"); o && !o->IsNull() && o->AsInteger() != 1001)
            continue;
        // Counted after the filter, so skipped records leave no empty rows between the lines.
        ++row;
        ycb::bills::BillRow& r = BillRows[size_t(row)];
        // The record may still hold an earlier line; clearing it gives the members not assigned
        // below their defaults.
        r.clear();
        r.SelfID = text("WareId");
        r.ParentID = text("ParentID");
        r.IndexID = integer("IndexID");
        r.BarCode = text("PBARCODE");
        r.StockID = text("StockID");
        r.PositionID = text("PositionID");
        r.PositionID2 = text("PositionID2");
        // Stored lines carry signs by stock direction; the bill shows magnitudes.
        r.Quantity = std::abs(num("Quantity"));
        r.ReferUnitRate = num("ReferUnitRate");
        r.ReferQuantity = std::abs(num("ReferQuantity"));
        r.Price = num("PRICE");
        r.SumTo = std::abs(num("SumTo"));
        // No stored discount means the full price, a factor of 1. Taking it as 0 would make the
        // line free.
        r.Discount = field("DISCOUNT") && !field("DISCOUNT")->IsNull() ? num("DISCOUNT") : 1.0;
        r.DiscountPrice = num("DISCOUNTPRICE");
        r.DiscountSumTo = std::abs(num("DiscountSumTo"));
        r.Tax = num("TAX");
        r.TaxAtion = std::abs(num("TaxAtion"));
        r.TaxPrice = num("TAXPRICE");
        r.TaxSumTo = std::abs(num("TaxSumTo"));
        r.CostPrice = num("CostPrice");
        r.CostSumTo = std::abs(num("COSTSumTo"));
        r.ProduceDate = text("ProduceDate");
        r.OverdueDate = text("OverdueDate");
        r.BlockNumber = text("BlockNumber");
        r.GermNumber = text("GermNumber");
        r.InspectNO = text("InspectNO");
        r.UnitNo = integer("UnitNo");
        r.UnitID = text("UnitID");
        // The rate converts between units, so 0 or a missing field becomes 1, which leaves
        // quantities as they are.
        r.UnitRate = field("UnitRate") && num("UnitRate") != 0 ? num("UnitRate") : 1.0;
        r.WareNumber = field("WareNumber") ? integer("WareNumber") : r.WareNumber;
        r.CostingMode = integer("CostingMode");
        r.StrictSerial = integer("StrictSerial");
        r.StrictReferQty = integer("StrictReferQty");
        r.EligibleProve = integer("EligibleProve");
        r.BillDetailID = integer("BillDetailID");
        r.OrderBillType = integer("OrderBillType");
        r.OrderMasterID = integer("OrderMasterID");
        r.OrderDetailID = integer("OrderDetailID");
        r.SourceBillType = integer("SourceBillType");
        r.SourceMasterID = integer("SourceMasterID");
        r.SourceDetailID = integer("SourceDetailID");

        // Writes by design column. The grid shows the rounded text while the record keeps the
        // number as stored.
        auto put = [&](int k, const QString& v) { MainGrid->SetGridCell(BillColumn(k), row, v); };
        put(1, text("PCodeName"));
        put(2, text("PLongName"));
        put(3, text("KLongName"));
        put(4, text("PositName"));
        put(5, text("PositName2"));
        put(6, r.BarCode);
        put(7, text("STANDARD"));
        put(8, text("WareType"));
        put(9, text("BrandName"));
        put(10, text("ProducingArea"));
        put(11, text("uLongName"));
        put(12, r.ProduceDate);
        put(13, r.BlockNumber);
        put(17, numberText(1, r.Quantity));
        // A line without a second unit shows blanks in both reference cells, not zeros.
        put(18, r.ReferUnitRate != 0 ? numberText(6, r.ReferUnitRate) : QString());
        put(19, r.ReferQuantity != 0 ? numberText(1, r.ReferQuantity) : QString());
        // With cost hidden the cells stay blank, but the record still holds the numbers, so other
        // code must not show them from there without asking CostHidden.
        if (!CostHidden) {
            put(20, numberText(2, r.Price));
            put(21, numberText(3, r.SumTo));
            put(23, numberText(2, r.DiscountPrice));
            put(24, numberText(3, r.DiscountSumTo));
            put(26, numberText(3, r.TaxAtion));
            put(27, numberText(2, r.TaxPrice));
            put(28, numberText(3, r.TaxSumTo));
            put(37, numberText(2, r.CostPrice));
            put(38, numberText(3, r.CostSumTo));
        }
        put(22, numberText(4, r.Discount));
        // The tax rate is stored as a fraction and shown in percent: 0.13 becomes 13.
        put(25, numberText(5, r.Tax * 100));
        put(45, text("Memo"));
        put(51, r.OverdueDate);
        put(52, r.GermNumber);
        put(53, r.InspectNO);
        if (TStringExGrid* link = MainGrid->LinkGrid()) {
            // The link cells carry the ids that the print looks for, the goods id in column 1 and
            // its IndexID in column 2.
            link->SetCells(1, row, r.SelfID);
            link->SetCells(2, row, QString::number(r.IndexID));
        }
        // Reads from the dataset's current record, so it must be called before the loop moves on.
        LoadRowMemoFields(MainGrid, BillRows, row, lines);
    }
    LoadRowExtras(MainGrid, BillRows, billId, 1001);
    // Needs the finished cells, since the totals are summed from them.
    SumBillTotals(MainGrid, BillRows);
    return row;
}

void TfrmBaseBillForm::ReadStoredLineRecord(ycb::bills::BillRow& r, TClientDataSet& lines)
{
    auto text = [&](const char* name) {
        const TField* f = lines.FindField(QString::fromLatin1(name));
        return f ? f->AsString() : QString();
    };
    auto num = [&](const char* name) {
        const TField* f = lines.FindField(QString::fromLatin1(name));
        return f ? f->AsFloat() : 0.0;
    };
    auto integer = [&](const char* name) {
        const TField* f = lines.FindField(QString::fromLatin1(name));
        return f ? int(f->AsInteger()) : 0;
    };
    // Fills the record alone and writes no cells. Quantity, selling price and amounts are not
    // touched, so the caller has to set them. Texts are cut to fixed lengths, 12 for the
    // production date, 40 for the batch and 30 for the barcode.
    r.PositionID2 = text("PositionID2");
    r.ProduceDate = text("ProduceDate").left(12);
    r.BlockNumber = text("BlockNumber").left(40);
    r.BarCode = text("PBARCODE").left(30);
    r.SelfID = text("WareId");
    r.ParentID = text("ParentID");
    r.IndexID = integer("IndexID");
    // -9999 is the value for no particular batch and is used when the result has no such field.
    r.WareNumber = lines.FindField(QStringLiteral("WareNumber")) ? integer("WareNumber") : -9999;
    r.CostingMode = integer("CostingMode");
    r.UnitNo = integer("UnitNo");
    r.UnitID = text("UnitID");
    r.UnitRate = lines.FindField(QStringLiteral("UnitRate")) ? num("UnitRate") : 1.0;
    r.StrictSerial = integer("StrictSerial");
    r.StrictReferQty = integer("StrictReferQty");
    r.MaxColorCount = integer("MaxColorCount");
    r.MaxSizeCount = integer("MaxSizeCount");
    r.BillDetailID = integer("BillDetailID");
    r.OrderBillType = integer("OrderBillType");
    r.OrderMasterID = integer("OrderMasterID");
    r.OrderDetailID = integer("OrderDetailID");
    r.SourceBillType = integer("SourceBillType");
    r.SourceMasterID = integer("SourceMasterID");
    r.SourceDetailID = integer("SourceDetailID");
    r.CostPrice = num("CostPrice");
    // Computed rather than read, and from the stored quantity without its sign: a cost of 8 and a
    // quantity of -5 give 40.
    r.CostSumTo = r.CostPrice * std::abs(num("Quantity"));
    r.SerialText = text("SerialList").left(10000);
}

void TfrmBaseBillForm::ReadStoredEditFlags(TClientDataSet& master)
{
    // The stored flags are inverted: 0 allows and any other number forbids. A missing field
    // allows, which matches the defaults set by InitBill.
    auto allowed = [&](const char* name) {
        const TField* f = master.FindField(QString::fromLatin1(name));
        return f ? int(f->AsInteger()) == 0 : true;
    };
    CanEditHead = allowed("CanEditHead");
    CanEditGrid = allowed("CanEditGrid");
    CanEditQty = allowed("CanEditQty");
    CanEditPrice = allowed("CanEditPrice");
    CanEditPosition = allowed("CanEditPosition");
}

void TfrmBaseBillForm::ShowSavingOperator(const QString& auditingMan)
{
    if (!SysOption(4))
        return;
    QString caption = windowTitle();
    // The earlier suffix is cut off first; otherwise each bill opened in the same window would add
    // another operator to the title.
    const int cut = caption.indexOf(QStringLiteral("【"));
    if (cut >= 0)
        caption = caption.left(cut);
    setWindowTitle(caption + QStringLiteral("【操作员:") + ycb::GetLongNameByID(QStringLiteral("AAAAADG"), auditingMan)
                   + QStringLiteral("】"));
}

bool TfrmBaseBillForm::AskAndApplyWareCost(const QString& wareId,
                                           const std::function<void(int row, double cost)>& alsoOnRow)
{
    const QString code = ycb::GetFieldByID(QStringLiteral("AAAAAFT"), wareId, QStringLiteral("CodeName"));
    const QString name = ycb::GetLongNameByID(QStringLiteral("AAAAAFT"), wareId);
    QString text;
    // Any result but 1 means the box was not confirmed, and no row has been changed by then.
    if (InputNumberBox(2, QStringLiteral("请输入成本价"), QStringLiteral("编号：") + code + QStringLiteral("；商品：") + name,
                       text)
        != 1)
        return false;
    const double cost = ParseFloat(text);
    // The cost belongs to the goods, so all rows with the same goods get it, not just the one the
    // user stood on.
    for (int row = 1; row < MainGrid->RowCount(); ++row) {
        if (!RowHasWare(row) || BillRows[size_t(row)].SelfID != wareId)
            continue;
        ycb::bills::BillRow& r = BillRows[size_t(row)];
        r.CostPrice = cost;
        // Each row multiplies by its own quantity: a cost of 2.5 gives 10 on a row of 4 and 5 on a
        // row of 2.
        r.CostSumTo = RoundByKind(dkAmount, cost * r.Quantity);
        // A cost of 0 typed here is deliberate and is marked as confirmed. Any other cost takes an
        // earlier mark away again.
        r.Extra.ZeroCostConfirmed = cost == 0 ? 1 : 0;
        if (alsoOnRow)
            alsoOnRow(row, cost);
    }
    return true;
}

// ============================================================================ family controls

TExEdit* TfrmBaseBillForm::NewHeaderEdit(QWidget* parent, const char* name, int tag,
                                         const std::function<void(TExEdit*)>& onPick)
{
    auto* e = new TExEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    // A negative tag makes a plain edit without a picker button, as for the bill date and number.
    // The callback is captured by copy, because the click comes long after this call has returned.
    if (tag >= 0) {
        e->setProperty(TagProperty, tag);
        e->Button().SetVisible(true);
        e->OnButtonClick = [onPick, e](QObject*) { onPick(e); };
    }
    e->installEventFilter(this);
    // The partner, warehouse, handler and department fields offer their reports on a right
    // click; with none installed the edit keeps its own menu.
    if (tag == 2 || tag == 3 || tag == 4 || tag == 7) {
        e->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(e, &QWidget::customContextMenuRequested, this, [this, e](const QPoint& pos) {
            // The tag is read at the time of the click. A standard menu belongs to whoever asked
            // for it and is therefore set to delete itself on closing; the report menu is not
            // created here and must not get that attribute.
            QMenu* m = HeaderReportMenu(e->property(TagProperty).toInt());
            if (!m || m->isEmpty()) {
                m = e->createStandardContextMenu();
                m->setAttribute(Qt::WA_DeleteOnClose);
            }
            m->popup(e->mapToGlobal(pos));
        });
    }
    return e;
}

QLabel* TfrmBaseBillForm::NewHeaderLabel(QWidget* parent, const char* name, const QString& caption)
{
    auto* l = new QLabel(caption, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

QGridLayout* TfrmBaseBillForm::NewHeaderGrid()
{
    QWidget* top = pnlTopBottom ? static_cast<QWidget*>(pnlTopBottom) : this;
    auto* grid = new QGridLayout(top);
    grid->setContentsMargins(2, 2, 2, 2);
    // A caption stands against its field: the print pairs a field with the caption that ends at
    // most 4 pixels left of it.
    grid->setHorizontalSpacing(3);
    if (!lblBillDate)
        lblBillDate = NewHeaderLabel(top, "lblBillDate", QStringLiteral("录单日期"));
    // The constructor normally has made these edits already, and then just the event filter is
    // missing. NewHeaderEdit installs the filter itself, so either way it is there once.
    if (!edtBillDate)
        edtBillDate = NewHeaderEdit(top, "edtBillDate", -1, {});
    else
        edtBillDate->installEventFilter(this);
    if (!lblBillNumber)
        lblBillNumber = NewHeaderLabel(top, "lblBillNumber", QStringLiteral("单据编号"));
    if (!edtBillNumber)
        edtBillNumber = NewHeaderEdit(top, "edtBillNumber", -1, {});
    else
        edtBillNumber->installEventFilter(this);
    return grid;
}

QAction* TfrmBaseBillForm::AddToolbarItem(QAction*& slot, const char* name, const QString& caption)
{
    if (!TBToolbar1)
        TBToolbar1 = new QToolBar(this);
    // An action already in the slot is returned as it is, with its old name and caption; calling
    // twice adds no second button.
    if (!slot) {
        slot = TBToolbar1->addAction(caption);
        slot->setObjectName(QString::fromLatin1(name));
    }
    return slot;
}

// ============================================================================ checks, navigation

bool TfrmBaseBillForm::CheckBeforePost(const QString& kind)
{
    // Here true means go on and false stops the save. The numbers are checked first, because the
    // return for order types below would skip the check.
    if (RefuseLineNumbers())
        return false;
    if (isOrderType(BillType))
        return true;
    if (SysOption(32)) {
        // An empty answer means there is no earlier date to compare with. The question comes from
        // a gap of 7 days on: after 2024-05-01 a bill of 05-08 asks and one of 05-07 does not.
        // Cancel is the preset button.
        const QString last = frame::SrvBillNumber(BillNumberPrefix, 3, 0, QString(), QString()).toString().trimmed();
        if (!last.isEmpty() &&
            DateTextToDay(edtBillDate->text(), true) - DateTextToDay(last, true) >= 7) {
            const QString answer =
                ask(QStringLiteral("提示信息"),
                    QStringLiteral("这张单据的日期比上次的过账日期超过7天，是否还要继续过账？"),
                    QStringLiteral("myokcancel"), QString(), QStringLiteral("initiatcancel"));
            if (answer != QLatin1String("myok"))
                return false;
        }
    }
    const QString number = edtBillNumber->text().trimmed();
    if (number.isEmpty())
        return true;
    // The kind is empty for posting and B for a draft, as RunSaveProtocol passes it. The answer is
    // compared without regard to case; anything but yes counts as free.
    auto taken = [&](const QString& n) {
        return frame::SrvBillNumber(BillNumberPrefix, 1, BillType, kind, n)
                   .toString()
                   .compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0;
    };
    if (!taken(number))
        return true;
    const QMessageBox::StandardButton answer = askYesNoCancel(
        this, QStringLiteral("系统提示"),
        QStringLiteral("在已过账的单据中已经有此单据编号，是否重新产生新编号？"));
    if (answer == QMessageBox::Yes) {
        auto next = [&] {
            return ycb::FormatBillNumber(frame::LastBillCounter(BillNumberPrefix, BillType),
                                         BillNumberFormat, QDateTime(GetBusinessDate(), QTime()));
        };
        edtBillNumber->setText(next());
        // The number formed from the counter can be in use too. Then command 4 goes to the server
        // first, and the number is formed a second time from the counter read afresh.
        if (taken(edtBillNumber->text()))
            frame::SrvBillNumber(BillNumberPrefix, 4, BillType, QString(), QString());
        edtBillNumber->setText(next());
        return false; // the user sees the new number and saves again
    }
    return answer == QMessageBox::No; // No keeps the duplicate number
}

void TfrmBaseBillForm::tbOpenClick(int tag)
{
    // The picker returns the id of the chosen bill; 0, a negative value or a missing picker ends
    // the command with the window unchanged.
    const int picked = PostedBillPicker() ? PostedBillPicker()(this, BillType) : 0;
    if (picked <= 0)
        return;
    // The chosen bill is looked up once more, which catches one that has disappeared since and
    // applies the operator filter to the choice.
    const int found = frame::SrvFindBill(BillType, frame::FindDirection::Exactly, picked,
                                         OperatorFilter(), frame::FindKind::Posted);
    if (found == 0) {
        tell(QStringLiteral("提示信息"), QStringLiteral("这张凭证不存在！"));
        return;
    }
    const QChar state = isOrderType(BillType) ? QLatin1Char('O') : QLatin1Char('D');
    // Moving the focus makes a cell or header edit handle its leaving while the old bill is still
    // loaded, not after its contents were replaced. A hidden or disabled button could not take the
    // focus.
    if (bbExit->isEnabled() && bbExit->isVisible())
        bbExit->setFocus();
    OpenMode = QLatin1Char('I');
    InitBill(BillType, found, state);
    if (tag != 100) {
        if (state == QLatin1Char('D'))
            SetBillReadOnly(true);
        ApplyOpenModeToGrid();
        return;
    }
    // A copy: the loaded rows, header and number become a new bill.
    SetBillReadOnly(false);
    // With id 0 the next save stores a new bill and does not touch the one copied from. This must
    // come after InitBill, which sets the id of the source.
    BillID = 0;
    lblAuditingPic->hide();
    for (QWidget* w : std::initializer_list<QWidget*>{lblOperatorName, edtOperatorName,
                                                      lblSaveTimes, edtSaveTimes})
        w->hide();
    BillState = QLatin1Char('B');
    OpenMode = QLatin1Char('E');
    // Judges OpenMode and BillState, so both are switched to editing a draft first; with the
    // loaded state D it would leave saving disabled.
    ApplyOpenModeToGrid();
    for (QAction* a : {tbDraft, tbSave, tbInputBarCode})
        a->setEnabled(true);
    if (bbSave)
        bbSave->setEnabled(true);
}

void TfrmBaseBillForm::tbLastClick(int tag)
{
    if (bbExit->isEnabled() && bbExit->isVisible())
        bbExit->setFocus();
    // Tags 2 and 3 mean drafts, and taking 2 off gives the same direction as for posted bills: 0
    // forward, 1 back.
    const bool drafts = tag == 2 || tag == 3;
    const auto kind = drafts ? frame::FindKind::Drafts : frame::FindKind::Posted;
    const int direction = drafts ? tag - 2 : tag;
    const int found = frame::SrvFindBill(BillType, frame::FindDirection(direction), BillID,
                                         OperatorFilter(), kind);
    if (found > 0) {
        QChar state;
        // Orders have one state for both kinds. Type 221 opens as posted even from the drafts,
        // except in deployment modes j and m, where it follows the kind like the remaining types.
        if (isOrderType(BillType))
            state = QLatin1Char('O');
        else if (BillType == 221 && AppInfo().DeployMode != QLatin1Char('j') &&
                 AppInfo().DeployMode != QLatin1Char('m'))
            state = QLatin1Char('D');
        else
            state = drafts ? QLatin1Char('B') : QLatin1Char('D');
        // Orders and drafts open for editing, posted bills for viewing. OpenMode is set before
        // InitBill, as in OpenBillByMode.
        OpenMode = (state == QLatin1Char('O') || state == QLatin1Char('B')) ? QLatin1Char('E')
                                                                           : QLatin1Char('I');
        InitBill(BillType, found, state);
        SetBillReadOnly(state == QLatin1Char('D'));
        ApplyOpenModeToGrid();
        return;
    }
    // Stepping back past the oldest bill does nothing, and neither does stepping forward from a
    // bill that is itself still new.
    if (direction != 0 || BillID == 0)
        return;
    // Stepping past the newest bill opens a new one.
    if (!ycb::bills::CanCreateBillType(BillType, AppInfo().DeployMode)) {
        tell(QStringLiteral("提示"), QStringLiteral("此单据为上传单据只能查看不能新建！"));
        return;
    }
    if (!CheckRight(BillType, 2, false)) {
        tell(QStringLiteral("提示"), QStringLiteral("你没有录入单据的权限，请与管理员联系！"));
        return;
    }
    OpenMode = QLatin1Char('E');
    InitBill(BillType, 0, QLatin1Char('B'));
    SetBillReadOnly(false);
    ApplyOpenModeToGrid();
}

// ============================================================================ saving

int TfrmBaseBillForm::RunSaveProtocol(int saveAction, const TBillSaveSteps& steps)
{
    const bool post = saveAction == 1;
    SaveAction = saveAction;
    // The checks run before anything is stored, so a refusal leaves no partial bill. This one
    // stops on true, the next on false.
    if (CheckBillBeforeSave(post ? QLatin1Char('A') : QLatin1Char('P'))) {
        if (OpenMode == QLatin1Char('T'))
            OpenMode = QLatin1Char('E');
        return -1;
    }
    if (!CheckBeforePost(post ? QString() : QStringLiteral("B"))) {
        if (OpenMode == QLatin1Char('T'))
            OpenMode = QLatin1Char('E');
        return -1;
    }
    if (!steps.saveMaster)
        return -1;
    const int billId = steps.saveMaster(saveAction);
    // A negative id is the server's error code and goes back to the caller without a message from
    // here. No line has been stored at this point.
    if (billId < 0)
        return billId;
    SaveBillExtras(billId);
    for (int row = 1; row < MainGrid->RowCount() && row < int(BillRows.size()); ++row) {
        // Empty rows between lines are skipped, and their numbers stay unused; the row number
        // passed on is the grid's, not a running count.
        if (!BillRows[size_t(row)].isUsed())
            continue;
        const int lineId = steps.saveLine ? steps.saveLine(billId, row) : 0;
        if (lineId < 0) {
            // The header and the earlier lines are already stored, so this reports the line by its
            // goods name and also discards the partly saved bill. It must run before the return.
            ShowSaveRowError(steps.discardKind, BillType, billId, lineId,
                             MainGrid->GetGridCell(BillColumn(2), row));
            return lineId;
        }
        // Pictures and reports of a new line are filed under its row number; with the line id
        // known they move to their final key.
        RekeyRowAttachments(billId, lineId, row, 1, BillRows);
    }
    AfterSaveBill(billId);
    if (post && steps.post) {
        QStringList values;
        const int code = steps.post(billId, values);
        if (code < 0) {
            // The step may return fewer values than the message needs; filling up to four keeps
            // the indexes below inside the list.
            while (values.size() < 4)
                values << QString();
            OnPostFailed(code);
            // The last two values are swapped on purpose: the fourth is the warehouse and the
            // third the extra text, while the message function takes the warehouse first.
            ShowBillPostError(code, values[0], values[1], values[3], values[2]);
            return code;
        }
        AfterPostBill(billId);
    } else {
        // A draft keeps its new id, so the next save changes it and does not store a second one.
        // For a post AfterPostBill sets the id.
        BillID = billId;
    }
    BillChanged = false;
    NotifyBillChanged(saveAction);
    return billId;
}

void TfrmBaseBillForm::tbSaveClick() {}
void TfrmBaseBillForm::tbDraftClick() {}

// ============================================================================ toolbar commands

void TfrmBaseBillForm::tbFindClick() { MainGrid->ShowFindDialog(); }

bool TfrmBaseBillForm::TakeBillMemo(QLineEdit* partnerEdit, QLineEdit* summaryEdit, int nameCol,
                                    const std::function<void()>& pickByName)
{
    // Returns true only when the partner was taken from the memo, so the caller knows to load what
    // depends on the partner. Goods or a summary taken alone give false.
    const int current = MainGrid->Row();
    const QString ware = RowHasWare(current) ? BillRows[size_t(current)].SelfID : QString();
    TMemoReturn memo;
    // The memo window opens in any mode, but a choice is taken over only while editing; in the
    // other modes it serves for reading.
    if (!SelectBasicInfoMemo(ClientID, ware, QString(), memo) || OpenMode != QLatin1Char('E'))
        return false;
    bool partnerTaken = false;
    // Existing entries win: the partner and, further down, the summary are filled only when they
    // are empty.
    if (ClientID.isEmpty() && !memo.ClientID.isEmpty()) {
        ClientID = memo.ClientID;
        if (partnerEdit)
            partnerEdit->setText(memo.ClientName);
        partnerTaken = true;
    }
    // With every row holding goods the title row must not take them, and a memo without goods
    // has nothing to pick.
    int row = 0;
    for (int r = 1; r < MainGrid->RowCount() && row == 0; ++r)
        if (!RowHasWare(r))
            row = r;
    if (row > 0 && !memo.WareName.isEmpty()) {
        // The cursor is moved before the pick, because the callback gets no arguments and has to
        // work on the current cell.
        MainGrid->SetRow(row);
        MainGrid->SetColByColIndex(nameCol);
        MainGrid->SetGridCell(nameCol, row, memo.WareName);
        if (pickByName)
            pickByName();
    }
    if (summaryEdit && summaryEdit->text().isEmpty())
        summaryEdit->setText(memo.Content);
    return partnerTaken;
}

void TfrmBaseBillForm::ActionCostPriceExecute()
{
    // Leaves without a message when the right is missing or the type is no trade bill, since F6
    // works anywhere in the window.
    if (!CheckRight(529, 1, false) || !ycb::bills::IsTradeBillType(BillType))
        return;
    const int row = MainGrid->Row();
    if (!RowHasWare(row))
        return;
    const ycb::bills::BillRow& b = BillRows[size_t(row)];
    QString account = ycb::SystemAccountID(QStringLiteral("ACCOUNT_STOCK_GOODS_ID"));
    // The account that the stock is looked up under when the system has none configured.
    if (account.isEmpty())
        account = QStringLiteral("0000100001");
    const QVariantList out = CallServer(30588, {GetUserID(), QString(), account, b.SelfID, QString(), QString(), b.StockID,
                                                QString(), QString(), QString(), 0.0, 0.0, 0.0, 0});
    // Index 12 is read below, so a list shorter than 13 counts as a failure.
    if (ResultCode(out) < 0 || out.size() < 13)
        return;
    const double quantity = out.value(10).toDouble();
    // The price is the total divided by the quantity: 40 over 5 shows 8. Without stock there is
    // nothing to divide by and no hint appears.
    if (quantity > 0)
        ShowTimedHint(RoundByKindText(2, out.value(12).toDouble() / quantity), 600);
}

void TfrmBaseBillForm::nMenuWareInfoClick()
{
    const int row = MainGrid->Row();
    if (RowHasWare(row))
        OpenBasicInfoFromBill(this, QLatin1Char('P'), BillRows[size_t(row)].SelfID);
}

void TfrmBaseBillForm::tbFiltrateClick()
{
    // Filtering is limited to posted bills; the row operations of a bill being edited rely on the
    // rows as they are.
    if (BillState == QLatin1Char('D'))
        MainGrid->FilterRows(false, QString());
}

namespace {
void logCommand(const QString& caption, const QString& command)
{
    WriteWorkLog(caption, command, GetUserName() + command);
}
} // namespace

void TfrmBaseBillForm::tbSetupClick()
{
    if (!CheckRight(BillType, 7, true))
        return;
    logCommand(windowTitle(), QStringLiteral("配置"));
    MainGrid->ShowColCustom();
}

QString TfrmBaseBillForm::mSaveToExcelClick()
{
    if (!CheckRight(BillType, 6, true))
        return {};
    logCommand(windowTitle(), QStringLiteral("导出到EXCEL"));
    return MainGrid->ExportToExcel();
}

QString TfrmBaseBillForm::mSaveToDocClick()
{
    if (!CheckRight(BillType, 6, true))
        return {};
    logCommand(windowTitle(), QStringLiteral("导出到Word"));
    return MainGrid->ExportToWord();
}

QString TfrmBaseBillForm::mSaveToHTMLClick(const QString& fileName)
{
    if (!CheckRight(BillType, 6, true))
        return {};
    logCommand(windowTitle(), QStringLiteral("导出到HTML"));
    // A given name skips the dialog. The result is the file written, or an empty text when the
    // right is missing, the dialog is cancelled or the export fails.
    QString target = fileName;
    if (target.isEmpty()) {
        QFileDialog dialog(this, QString(), GetExePath() + QStringLiteral("导出表格.Htm"),
                           QStringLiteral("Internet 超文本 (*.Htm *.Html)"));
        dialog.setObjectName(QStringLiteral("SaveDialog1"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // Keeps the dialog a Qt one, which ExecModal can run and its hook can answer.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        if (ExecModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {};
        target = dialog.selectedFiles().first();
    }
    return MainGrid->ExportToHtml(target) ? target : QString();
}

void TfrmBaseBillForm::nMenuDeleteRowClick()
{
    const int row = MainGrid->Row();
    if (row < 1)
        return;
    // Takes the record, the cells and the link cells together through the row adapter; deleting in
    // the grid alone would put the records one row off.
    ycb::bills::DeleteBillRow(BillRows, d->rows, row);
    // The cursor now stands on another line, so the remembered row, column and text are read
    // again. With the old text the next leave would compare against the deleted line.
    CurRow = row;
    CurCol = MainGrid->GetCurColIndex();
    CellText = MainGrid->GetGridCell(CurCol, row);
    SumBillTotals(MainGrid, BillRows);
}

void TfrmBaseBillForm::tbPrintClick() { PrintPopupMenu->PrintMenuClick(nullptr); }

TPrintServer* TfrmBaseBillForm::PrintServer() const { return d->printServer.get(); }

bool TfrmBaseBillForm::PrintPopupMenuBeforePrint()
{
    bool allowed = false;
    // A bill not yet saved needs the same right as a posted one or an order, 557, although its
    // state is B; a stored draft needs 556. Any other state is refused, and the type's own print
    // right 5 is needed on top.
    if (BillID == 0 || BillState == QLatin1Char('O') || BillState == QLatin1Char('D'))
        allowed = CheckRight(557, 1, false);
    else if (BillState == QLatin1Char('B'))
        allowed = CheckRight(556, 1, false);
    allowed = allowed && CheckRight(BillType, 5, false);
    if (!allowed) {
        tell(QStringLiteral("提示"),
             QStringLiteral("您没有打印草稿或打印单据的权限，请与管理员联系!"));
        return false;
    }
    WriteWorkLog(windowTitle(), QStringLiteral("打印"), GetUserName() + QStringLiteral("打印"));
    TPrintIDInfo info;
    info.PartnerID = ClientID;
    info.EmployeeID = PersonID;
    info.BillType = BillType;
    info.BillID = BillID;
    info.OperatorName = GetUserName();
    info.CanDesign = CheckRight(550, 1, false);
    info.CanRestore = CheckRight(560, 1, false);
    QStringList ids;
    TStringExGrid* link = MainGrid->LinkGrid();
    for (int r = 1; r < int(BillRows.size()) && r < MainGrid->RowCount(); ++r) {
        const ycb::bills::BillRow& row = BillRows[size_t(r)];
        if (!row.isUsed())
            continue;
        // The ids follow the order of the rows and repeat when goods repeat, as in 12,12,30.
        ids << QString::number(row.IndexID);
        if (link) {
            // Written again just before printing, because lines may have been added, moved or
            // changed since the bill was loaded.
            link->SetCells(1, r, row.SelfID);
            link->SetCells(2, r, QString::number(row.IndexID));
        }
    }
    info.WareIDs = ids.join(QLatin1Char(','));
    PrintPopupMenu->SetPrintIDInfo(info);
    if (BillID == 0 && (SysOption(46) || SysOption(48)))
        edtPrintCount->setText(QStringLiteral("0"));
    return true;
}

void TfrmBaseBillForm::bbVoucherClick()
{
    if (BillID == 0)
        tell(QStringLiteral("提示"), QStringLiteral("请先保存单据后再查看凭证！"));
}

void TfrmBaseBillForm::ClearMemberCard()
{
    ClearMemberCardView();
    VIPCardID.clear();
    // 1.0 is the neutral factor, so prices are not reduced without a card. Resetting
    // PaidByStoredValue below also lets the automatic payment run again for the next bill.
    VIPDisCount = 1.0;
    VIPDiscFlag = false;
    VIPSaveFlag = false;
    CardBalance = CardOverdraft = 0;
    PaidByStoredValue = false;
    if (edtCardNO)
        edtCardNO->clear();
}

// ============================================================================ closing

void TfrmBaseBillForm::closeEvent(QCloseEvent* event)
{
    if (SysOption(25))
        ReleaseEditLock();
    // A # key at this point means the bill was never saved, and its attachments belong to nothing.
    // The key is cleared so that a second close event does not drop them again.
    if (AnnexKey.startsWith(QLatin1Char('#')) && AnnexServices().drop) {
        AnnexServices().drop(AnnexKey);
        AnnexKey.clear();
    }
    TfrmBaseForm::closeEvent(event);
}

void TfrmBaseBillForm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        // Before AfterInitBill has finished, Escape is taken but has no effect. It is accepted in
        // both cases, so the base class does not see the key.
        if (InitDone)
            close();
        event->accept();
        return;
    }
    TfrmBaseForm::keyPressEvent(event);
}

void TfrmBaseBillForm::ReleaseEditLock()
{
    // Id 0 means no lock is held, which makes a repeated call harmless, for instance from InitBill
    // and then from closeEvent.
    if (EditLockID == 0)
        return;
    try {
        frame::ReleaseBillEditLock(EditLockID, BillType);
    } catch (...) {
        // The lock lapses on the server with the session; a failed release must not stop the
        // window from closing.
    }
    EditLockID = 0;
}

// ---- promos: a ware put into the rows ------------------------------------------------------

#include "bills/entry/lines/uQuerySerialNo.h"
#include "bills/framework/BillGridColumns.h"
#include "bills/framework/BillWareLookup.h"
#include "core/lookup/BaseRecord.h"
#include "core/lookup/WareLookups.h"
#include "core/lookup/WareUtils.h"

namespace {

// A row's serial list is pairs of lines: a serial, then its memo.
QStringList listedSerials(const QString& list)
{
    QStringList serials;
    const QStringList lines = list.split(QLatin1Char('\r'));
    // Steps by two to take the serials and leave out the memos. A1, note, B2 and an empty memo
    // give A1 and B2; the blank piece after a closing separator is skipped.
    for (int i = 0; i < lines.size(); i += 2)
        if (!lines[i].trimmed().isEmpty())
            serials << lines[i].trimmed();
    return serials;
}

void warnOnce(const QString& text)
{
    QString answer;
    ShowMessageForm(QStringLiteral("提示"), text, QStringLiteral("myok"), answer, QStringLiteral("warning"));
}

} // namespace

// Puts the first of the given wares into the bill, either onto a matching line or into the first
// free row. False means refused; an empty list has nothing to add and gives true. With silent set
// the messages are left out, but the refusals stay.
bool TfrmBaseBillForm::AddWareToBill(TStringExGrid* grid, Rows& rows, const ycb::TBaseArray& wares, double quantity,
                                     bool noMerge, bool zeroPrice, bool memberGift, int giftNumber,
                                     const QString& serialText, bool silent)
{
    using ycb::bills::BillColumn;
    const int kQty = BillColumn(17), kColorSize = BillColumn(15), kBatch = BillColumn(13), kSerial = BillColumn(59);
    const bool colorSize = ycb::bills::IsColorSizeProfile();
    if (!grid)
        return false;
    // In the merged mode there is no single cell a colour and size could go to.
    if (colorSize && GridMode == 1) {
        if (!silent)
            warnOnce(QStringLiteral("合并数量模式，不能使用条码直接录入数量。"));
        return false;
    }
    QString serial = serialText;
    // Serials arrive separated by bars. Each bar becomes two line ends, which gives every serial
    // an empty memo: A1|B2 turns into A1, empty, B2, the pair layout that listedSerials reads.
    serial.replace(QLatin1Char('|'), QStringLiteral("\r\r"));
    if (wares.isEmpty() || wares.first().SelfID.isEmpty() || wares.first().LongName.isEmpty()) {
        grid->InvalidateTotals();
        grid->update();
        return true;
    }
    ycb::TBaseRecord ware = wares.first();
    // Where the quantity lands: a size or colour column of the ware in grid modes 2 and 3.
    int placement = 0;
    if (colorSize) {
        const int n = SizeColorColumnCount;
        // An order number outside the columns on screen leaves the placement at 0, and the
        // quantity goes to the plain quantity column.
        if (GridMode == 2 && ware.SizeOrder >= 0 && ware.SizeOrder <= n)
            placement = 2;
        else if (GridMode == 3 && ware.ColorOrder >= 0 && ware.ColorOrder <= n)
            placement = 3;
        else if (GridMode == 4)
            placement = 4;
    }
    const bool inColorSizeCell = placement == 2 || placement == 3;
    const int offset = placement == 2 ? ware.SizeOrder : placement == 3 ? ware.ColorOrder : 0;
    // In mode 2 a ware with size order 3 goes to the third size column and one with order 0 to
    // column 15. Without a size or colour placement the quantity goes to column 17.
    const int qtyCell = !inColorSizeCell ? kQty : offset >= 1 ? ycb::bills::ColorSizeColumn(offset) : kColorSize;
    // The loop below indexes the records by grid row, so the buffer must be at least as long.
    // Growing it can move the records, hence it happens before any pointer is taken.
    if (rows.size() < size_t(grid->RowCount()))
        rows.resize(size_t(grid->RowCount()));

    // Works on the local copy and can change its batch and serial, so it must run before the rows
    // are compared by batch.
    if (ware.HasUdiCode && ApplyUdiBarcode(ware))
        serial = ware.SerialNo;
    int target = -1;
    bool isNew = false;
    // One pass looks for both a matching line and a free row, and the first free row ends it.
    // Lines below a gap are therefore not considered for merging. Without option 147, or with
    // noMerge, just the free row counts.
    for (int i = 1; i < grid->RowCount(); ++i) {
        ycb::bills::BillRow& r = rows[size_t(i)];
        if (!r.isUsed()) {
            target = i;
            isNew = true;
            break;
        }
        if (!SysOption(147) || noMerge)
            continue;
        // Goods, unit and batch must agree. When sizes stand in columns the line must have the
        // same colour, when colours do the same size, and in mode 4 both; otherwise the quantity
        // would land on another variant.
        bool same = r.SelfID == ware.SelfID && r.UnitID == ware.UnitID
                    && grid->GetGridCell(kBatch, i) == ware.BlockNumber;
        if (placement == 2)
            same = same && r.ColorID == ware.ColorID;
        else if (placement == 3)
            same = same && r.SizeID == ware.SizeID;
        else if (placement == 4)
            same = same && r.ColorID == ware.ColorID && r.SizeID == ware.SizeID;
        if (same) {
            target = i;
            break;
        }
    }
    if (target < 0) {
        if (!silent)
            warnOnce(QStringLiteral("录入的商品数目超出允许的最大数目！可到系统配置中增加。"));
        return false;
    }

    // The recalculation gets no row number, so the cursor and CurRow must point to the target
    // first.
    grid->SetRow(target);
    CurRow = target;
    ycb::bills::BillRow* r = &rows[size_t(target)];
    if (!isNew) {
        const QString before = grid->GetGridCell(qtyCell, target);
        if (!serial.isEmpty()) {
            // A serial can be listed once in a line. The test runs before any cell is changed, so
            // a refusal leaves the quantity as it was.
            const QStringList have = listedSerials(r->SerialText);
            for (const QString& s : listedSerials(serial))
                if (have.contains(s)) {
                    if (!silent)
                        warnOnce(ycb::bills::BillGridSettings::FromSession().serialWord
                                 + QStringLiteral("已存在，请检查后重新输入。"));
                    return false;
                }
        }
        // Adds to the cell's old value: 2 and 3 give 5. A blank cell has to count as 0 here, as
        // for a size not yet used in the line.
        grid->SetGridCell(qtyCell, target, RoundByKindText(dkQuantity, ParseFloat(before) + quantity));
        if (!serial.isEmpty()) {
            r->SerialText += serial + QStringLiteral("\r\r");
            const QStringList all = listedSerials(r->SerialText);
            // With serials the quantity is their number, not the sum from above: two listed and
            // one new give 3.
            grid->SetGridCell(kQty, target, QString::number(all.size()));
            grid->SetGridCell(kSerial, target, ycb::entry::FormatSerialNoText(r->SerialText));
        }
        // CellText holds the text from before the addition while the row is recalculated, as if
        // the user had typed the new quantity over it.
        CellText = before;
        RecalcBillRow(grid, rows, qtyCell, false);
    } else {
        FillRowFromWare(grid, target, ware);
        r = &rows[size_t(target)]; // the family may have grown the buffer
        // Comes after the row was filled, because the batch search reads the row's warehouse from
        // the record.
        if (ycb::bills::IsBillTypeInGroup(BillType, 1))
            FindRowStockBatch(grid, rows, target, ware);
        r = &rows[size_t(target)];
        if (GridMode == 2 || GridMode == 3)
            ycb::bills::RefreshColorSizeColumns(grid, rows, GridMode, target, 2);
        if (colorSize) {
            // In mode 2 the sizes are the columns, so the line stores the colour; mode 3 is the
            // reverse, and mode 4 shows both, in columns 14 and 15. The ids are stored beside the
            // names because later scans are merged by id.
            if (GridMode == 2 && !ware.ColorID.isEmpty()) {
                grid->SetGridCell(kColorSize, target, ycb::GetLongNameByID(QStringLiteral("AAAAACC"), ware.ColorID));
                r->ColorID = ware.ColorID;
                r->ColorColumn = ycb::GetColorColumn(ware.SelfID, ware.ColorID);
            } else if (GridMode == 3 && !ware.SizeID.isEmpty()) {
                grid->SetGridCell(kColorSize, target, ycb::GetLongNameByID(QStringLiteral("AAAAAEC"), ware.SizeID));
                r->SizeID = ware.SizeID;
            } else if (GridMode == 4 && !ware.ColorID.isEmpty() && !ware.SizeID.isEmpty()) {
                grid->SetGridCell(BillColumn(14), target, ycb::GetLongNameByID(QStringLiteral("AAAAACC"), ware.ColorID));
                grid->SetGridCell(kColorSize, target, ycb::GetLongNameByID(QStringLiteral("AAAAAEC"), ware.SizeID));
                r->ColorID = ware.ColorID;
                r->SizeID = ware.SizeID;
                r->ColorColumn = ycb::GetColorColumn(ware.SelfID, ware.ColorID);
            }
        }
        grid->SetGridCell(qtyCell, target, RoundByKindText(dkQuantity, quantity));
        r->Quantity = quantity;
        if (!serial.isEmpty()) {
            r->SerialText = serial + QStringLiteral("\r\r");
            r->Quantity = 1;
            grid->SetGridCell(kQty, target, QStringLiteral("1"));
            grid->SetGridCell(kSerial, target, ycb::entry::FormatSerialNoText(r->SerialText));
        }
        if (memberGift) {
            r->CardFreeItemNo = giftNumber;
            grid->SetGridCell(BillColumn(56), target, QString::number(giftNumber));
            grid->SetGridCell(BillColumn(45), target, QStringLiteral("会员赠送"));
        }
        CellText = QString();
        // A free line gets 0 in both the cells and the record, so neither can bring a price back
        // into the other, and the price recalculation is left out. For a size or colour cell the
        // row is still worked out to gather its quantity.
        if (zeroPrice) {
            for (int col : {20, 21, 27, 28, 26, 23, 24})
                grid->SetGridCell(BillColumn(col), target, QStringLiteral("0"));
            r->Price = r->SumTo = r->TaxPrice = r->TaxSumTo = r->TaxAtion = r->DiscountPrice = r->DiscountSumTo = 0;
            r->GiftFlag = 1;
            r->GiftFlag2 = 1;
            if (inColorSizeCell)
                RecalcBillRow(grid, rows, qtyCell, false);
        } else {
            // Starting from column 20, the price, lets the amounts follow from price and quantity;
            // a size or colour cell has to be gathered into the quantity first, so that cell is
            // the start there.
            RecalcBillRow(grid, rows, inColorSizeCell ? qtyCell : BillColumn(20), false);
        }
    }
    // After the work the remembered text is that of the cell under the cursor, so leaving it does
    // not look like an edit.
    CellText = grid->GetGridCell(grid->GetCurColIndex(), target);
    grid->InvalidateTotals();
    grid->update();
    return true;
}

void TfrmBaseBillForm::FindRowStockBatch(TStringExGrid* grid, Rows& rows, int row, const ycb::TBaseRecord& ware)
{
    TStringExGrid* view = grid;
    MainGridRows cells(view);
    // For these three types the batch is looked for in the bill's second warehouse. The others use
    // the row's own warehouse and fall back to the bill's when the row has none.
    const bool second = BillType == 136 || BillType == 137 || BillType == 222;
    QString stock = second ? StockID2 : rows[size_t(row)].StockID;
    if (!second && stock.isEmpty())
        stock = StockID;
    double quantity = 0;
    bool found = false;
    // One search is made, by the most exact mark the ware carries: UDI data, then the serial, then
    // the batch. A serial that is not found is not tried again by batch; AssignRowBatch takes over
    // instead.
    if (ware.HasUdiCode)
        found = ycb::bills::LoadStockBatchIntoRow(QLatin1Char('U'), stock, ware.SelfID, quantity, rows, cells, row,
                                                  ware.OverdueDate, ware.ProduceDate, ware.BlockNumber);
    else if (!ware.SerialNo.isEmpty())
        found = ycb::bills::LoadStockBatchIntoRow(QLatin1Char('S'), stock, ware.SelfID, quantity, rows, cells, row,
                                                  QString(), QString(), ware.SerialNo);
    else if (!ware.BlockNumber.isEmpty())
        found = ycb::bills::LoadStockBatchIntoRow(QLatin1Char('B'), stock, ware.SelfID, quantity, rows, cells, row,
                                                  QString(), QString(), ware.BlockNumber);
    if (!found)
        AssignRowBatch(row);
}

void TfrmBaseBillForm::AssignRowBatch(int) {}
