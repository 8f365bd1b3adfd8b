// The accounting voucher window: header, the subject and partner picks of its lines, the cell
// rules that keep one amount a line, the checks, and the post and draft through the server.
#include "bills/money/uBillAccountVoucher.h"

#include "bills/entry/memo/uBasicInfoMemo.h"
#include "bills/money/MoneyBillTypes.h"
#include "bills/money/MoneyFormCommon.h"
#include "bills/trade/SellBuyPayload.h"
#include "bills/trade/TradeCalls.h"
#include "controls/edit/ExEdit.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/BillMessageBox.h"
#include "forms/DateRangeDialog.h"
#include "forms/MessageForm.h"
#include "core/login/AppInfo.h"
#include "core/login/LoginContext.h"
#include "core/login/Rights.h"
#include "bills/framework/BillFrameCalls.h"
#include "core/login/SysParams.h"
#include "core/login/WorkLog.h"
#include "core/lookup/BaseRecord.h"
#include "core/lookup/BillTypes.h"
#include "core/server/ClientDataSet.h"
#include "core/util/DateUtils.h"
#include "core/util/NumberUtils.h"
#include "masterdata/RecordEdit.h"
#include "masterdata/select/uSelectBasic.h"

#include <QtCore/QTimer>
#include <QtGui/QCloseEvent>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>

#include <cmath>

using namespace ycb::bills;

namespace voucherform {

const QString kVoucherCaption = QStringLiteral("会 计 凭 证");
// Amounts are doubles, so a difference up to this size counts as zero. A debit of 100 against a
// credit of 99.99 differs by 0.01, well above it, and is refused.
constexpr double kVoucherTolerance = 0.00001;

} // namespace voucherform

// The window deletes itself when it closes, so a pointer kept outside should be a QPointer. The
// controls are built before FormCreate and PrepareMoneyForm run, so both get a form whose widgets
// already exist.
TfrmBillAccountVoucher::TfrmBillAccountVoucher(QWidget* parent) : TfrmBaseBillForm(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmBillAccountVoucher"));
    setWindowTitle(voucherform::kVoucherCaption);
    buildControls();
    FormCreate();
    ycb::bills::money::PrepareMoneyForm(*this);
}

TfrmBillAccountVoucher::~TfrmBillAccountVoucher() = default;

void TfrmBillAccountVoucher::buildControls()
{
    // The header edits made here share one double-click handler, which returns at once for any
    // sender other than person_edit and base_edit.
    auto edit = [this](QWidget* parent, const char* name, int tag = -1) {
        return NewHeaderEdit(parent, name, tag, [this](TExEdit* e) { edtBillDateDblClick(e); });
    };
    auto label = &TfrmBaseBillForm::NewHeaderLabel;
    QGridLayout* grid = NewHeaderGrid();
    QWidget* top = grid->parentWidget();
    Panel4 = label(top, "Panel4", QStringLiteral("经手人"));
    person_edit = edit(top, "person_edit", 4);
    Panel5 = label(top, "Panel5", QStringLiteral("摘要"));
    base_edit = edit(top, "base_edit", 0);
    Panel6 = label(top, "Panel6", QStringLiteral("附加说明"));
    comment_edit = edit(top, "comment_edit");
    lbl_MemoOne = label(top, "lbl_MemoOne", QStringLiteral("备　注"));
    edt_MemoOne = edit(top, "edt_MemoOne");
    lbl_MemoTwo = label(top, "lbl_MemoTwo", QStringLiteral("其它备注"));
    edt_MemoTwo = edit(top, "edt_MemoTwo");
    // Never shown, but BuildMaster still parses its text into position 31 of the master.
    edtCardOdd = edit(top, "edtCardOdd");
    edtCardOdd->hide();
    sbShowMemo = new QToolButton(top);
    sbShowMemo->setObjectName(QStringLiteral("sbShowMemo"));
    sbShowMemo->setText(QStringLiteral("…"));
    // The tag is 1 here; loadStoredVoucher sets it to 2 when the stored first memo has text, then
    // lets sbShowMemoClick arrange the memo edits without a user click.
    sbShowMemo->setProperty(TagProperty, 1);
    connect(sbShowMemo, &QToolButton::clicked, this, [this] { sbShowMemoClick(true); });
    int r = 0;
    // Each call fills one layout row from column 0; r is captured by reference, so the next call
    // lands one row lower.
    auto row = [&](std::initializer_list<QWidget*> ws) {
        int c = 0;
        for (QWidget* w : ws)
            grid->addWidget(w, r, c++);
        ++r;
    };
    row({lblBillDate, edtBillDate, lblBillNumber, edtBillNumber, Panel4, person_edit});
    row({Panel5, base_edit, Panel6, comment_edit, sbShowMemo});
    row({lbl_MemoOne, edt_MemoOne, lbl_MemoTwo, edt_MemoTwo});
    // A label has no click signal; eventFilter catches the mouse release on it and opens the
    // record of the chosen person.
    Panel4->installEventFilter(this);

    AddToolbarItem(tbSave, "tbSave", QStringLiteral("审核"));
    AddToolbarItem(tbDraft, "tbDraft", QStringLiteral("草稿"));
    AddToolbarItem(tbExit, "tbExit", QStringLiteral("退出"));
    AddToolbarItem(tbMemo, "tbMemo", QStringLiteral("备忘"));
    tbSave->setProperty(TagProperty, 1);
    tbDraft->setProperty(TagProperty, 2);
    tbSave->setShortcut(QKeySequence(QStringLiteral("Alt+S")));
    tbDraft->setShortcut(QKeySequence(QStringLiteral("Alt+F")));
    connect(tbMemo, &QAction::triggered, this, [this] { tbMemoClick(); });
    connect(tbExit, &QAction::triggered, this, [this] { close(); });
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    if (bbExit)
        connect(bbExit, &QPushButton::clicked, this, [this] { close(); });

    MainGrid->BeginUpdate();
    MainGrid->ResetCols();
    MainGrid->SetColCount(6);
    MainGrid->SetFixedCols(1);
    MainGrid->SetFixedRows(1);
    const QStringList captions{QStringLiteral("行号"), QStringLiteral("摘要"), QStringLiteral("总账科目"), QStringLiteral("明细科目"),
                               QStringLiteral("借方金额;"), QStringLiteral("贷方金额;")};
    const int widths[] = {28, 137, 94, 107, 111, 121};
    for (int i = 0; i < 6; ++i) {
        TGridCol* c = MainGrid->GridCol(i);
        // ColIndex is the fixed number that the vchcol constants refer to. Code that needs the
        // place of a column in the grid must translate it with GetColByColIndex, as ledgerShown
        // does.
        c->ColIndex = i;
        c->ColName = QStringLiteral("VoucherCol%1").arg(i);
        c->SetCaption(captions[i]);
        MainGrid->SetColWidths(i, widths[i]);
    }
    MainGrid->GridCol(vchcol::No)->SetReadOnly(true);
    MainGrid->GridCol(vchcol::Ledger)->SetControlType(ctButton);
    for (int c : {vchcol::Debit, vchcol::Credit}) {
        MainGrid->GridCol(c)->SetControlType(ctCurrency);
        MainGrid->GridCol(c)->SetDataTypePro(dpCurrency);
        MainGrid->GridCol(c)->Alignment = taRightJustify;
    }
    // Row 0 is the fixed header, which leaves 50 lines to type in. loadStoredVoucher adds rows
    // when a stored voucher needs more.
    MainGrid->SetRowCount(51);
    MainGrid->EndUpdate();
    money::ConnectDetailGrid(*this, {[this](int& key, Qt::KeyboardModifiers shift) { MainGridKeyDown(key, shift); },
                                     [this] { MainGridDblClick(); }, [this] { MainGridExit(); },
                                     [this](int col, int row) { MainGridSelectCell(col, row); }});
}

// Closing with at least one used line goes through SaveBill(2), and a false result keeps the
// window open. The question is skipped when m_closing is already set, as after a failed load, or
// when AuditLock is not 0. For a posted or read-only voucher SaveBill returns true before any
// choice is offered.
void TfrmBillAccountVoucher::closeEvent(QCloseEvent* event)
{
    if (!m_closing && usedLines() > 0 && AuditLock == 0 && !SaveBill(2)) {
        event->ignore();
        return;
    }
    m_closing = true;
    Timer1->stop();
    TfrmBaseBillForm::closeEvent(event);
}

// OpenBill starts the timer only for mode 'T'. It is stopped before close() so that it cannot tick
// again while closeEvent waits for an answer.
void TfrmBillAccountVoucher::Timer1Timer()
{
    Timer1->stop();
    close();
}

// A column that is not found or has a negative width counts as hidden. The Detail column then
// takes over the subject pick, which is why the picking and cell rules ask this first.
bool TfrmBillAccountVoucher::ledgerShown() const
{
    const int pos = MainGrid->GetColByColIndex(vchcol::Ledger);
    return pos >= 0 && MainGrid->GetColWidths(pos) >= 0;
}

// A line counts once it has a subject; a summary or an amount alone does not make it used. Both
// bounds are tested because the grid and BillRows have their own sizes, and counting starts at 1
// to pass over the header row.
int TfrmBillAccountVoucher::usedLines() const
{
    int n = 0;
    for (int r = 1; r < MainGrid->RowCount() && size_t(r) < BillRows.size(); ++r)
        if (!BillRows[size_t(r)].AccountID.isEmpty())
            ++n;
    return n;
}

// Turns the requested mode into OpenMode around InitBill. Modes 'D' and 'T' load as 'E';
// SetBillReadOnly(true) then makes 'D' end as 'I', while 'T' is put back by hand and starts the
// timer. SetBillReadOnly has to follow InitBill, because it depends on the AuditLock that InitBill
// reads.
void TfrmBillAccountVoucher::OpenBill(int billType, int billId, QChar state, QChar mode)
{
    TfrmBaseBillForm::OpenBill(billType, billId, state, mode);
    // Set after the base class has run, so that this caption is the one that stays.
    setWindowTitle(voucherform::kVoucherCaption);
    if (lblCaption)
        lblCaption->setText(voucherform::kVoucherCaption);
    TfrmBaseBillForm::SetupBillType(billType);
    RequestedMode = mode;
    if (mode == QLatin1Char('I')) {
        OpenMode = QLatin1Char('I');
        InitBill(billType, billId, state);
        SetBillReadOnly(true);
    } else if (mode == QLatin1Char('D')) {
        OpenMode = QLatin1Char('E');
        InitBill(billType, billId, state);
        SetBillReadOnly(true);
    } else if (mode == QLatin1Char('T')) {
        OpenMode = QLatin1Char('E');
        InitBill(billType, billId, state);
        SetBillReadOnly(false);
        OpenMode = QLatin1Char('T');
    } else {
        OpenMode = mode;
        InitBill(billType, billId, state);
        SetBillReadOnly(false);
    }
    if (mode == QLatin1Char('T'))
        Timer1->start();
    else
        Timer1->stop();
    MainGrid->LoadColCustom(QString());
    // Asked only after LoadColCustom, so the answer reflects the column widths in force from now
    // on. With the Ledger column hidden, Detail needs the button that opens the subject picker.
    if (!ledgerShown())
        MainGrid->GridCol(MainGrid->GetColByColIndex(vchcol::Detail))->SetControlType(ctButton);
    SetupLabelPopups();
    if (HandlerIsOperator())
        comment_edit->setFocus();
    else
        person_edit->setFocus();
    // The close is deferred to the event loop because this form is still inside OpenBill, and
    // OpenAccountVoucher reads BillLoaded after it returns. Setting m_closing keeps closeEvent
    // from offering to save a voucher that was never loaded.
    if (!BillLoaded) {
        m_closing = true;
        QTimer::singleShot(0, this, [this] { close(); });
    }
}

void TfrmBillAccountVoucher::SetAbolishedLook(bool abolished)
{
    money::PaintAbolished(*this, abolished, false);
    Abolished = abolished;
}

// A positive AuditLock without option 62 forces read-only whatever the caller asks, and disables
// the draft button too. OpenMode is rewritten here as well: read-only gives 'I', otherwise 'T'
// stays 'T' and every other mode becomes 'E'. A caller that needs another value must set it
// afterwards.
void TfrmBillAccountVoucher::SetBillReadOnly(bool readOnly)
{
    if (AuditLock > 0 && !SysOption(62)) {
        tbDraft->setEnabled(false);
        readOnly = true;
    }
    TfrmBaseBillForm::SetBillReadOnly(readOnly);
    OpenMode = readOnly ? QLatin1Char('I') : (OpenMode == QLatin1Char('T') ? QLatin1Char('T') : QLatin1Char('E'));
    for (TExEdit* e : findChildren<TExEdit*>())
        e->setReadOnly(readOnly);
    MainGrid->SetReadOnly(readOnly);
}

void TfrmBillAccountVoucher::FocusFirstHeaderEdit()
{
    if (pnlTopBottom && !pnlTopBottom->isEnabled())
        return;
    if (HandlerIsOperator())
        base_edit->setFocus();
    else
        person_edit->setFocus();
}

// Empties the window and then either loads a stored voucher or starts a blank one. Besides
// OpenBill, tbDraftClick calls it with id 0 after a successful save, so state left by the previous
// voucher must be reset here.
void TfrmBillAccountVoucher::InitBill(int billType, int billId, QChar state)
{
    TfrmBaseBillForm::InitBill(billType, billId, state);
    SaveAction = 0;
    const bool posted = state == QLatin1Char('D');
    money::ShowPostedState(*this, posted);
    if (lblVoucherNo)
        lblVoucherNo->hide();
    if (!CheckRight(billType, 1, true))
        SaveAction = 3;
    ClearAllBillRows();
    MainGrid->ClearAllRows();
    SetAbolishedLook(false);
    m_enterText.clear();
    PersonID.clear();
    ShopID = GetShopID();
    for (TExEdit* e : {person_edit, base_edit, comment_edit, edt_MemoOne, edt_MemoTwo})
        e->clear();
    // Stays false until the fields are filled, so the early return after a failed load leaves it
    // false and OpenBill closes the window.
    BillLoaded = false;
    if (billId > 0) {
        loadStoredVoucher(billId);
        if (!BillLoaded)
            return;
    } else if (HandlerIsOperator()) {
        // When the handler is the operator, a new voucher takes the current user as its person and
        // the edit is locked. PersonID and the shown name are set together, since posting reads
        // the id and not the text.
        person_edit->setEnabled(false);
        PersonID = GetUserID();
        person_edit->setText(GetUserName());
    }
    AuditLock = LoadBillAuditState();
    NumberGridRows(MainGrid);
    MainGrid->SetRow(1);
    MainGrid->SetColByColIndex(vchcol::Summary);
    // m_row, m_col and m_cellText describe the cell that MainGridSelectCell will treat as the one
    // being left. They must match the position just set in the grid, or the first move would apply
    // the rules to a cell of the previous voucher.
    m_row = 1;
    m_col = vchcol::Summary;
    m_cellText.clear();
    LastEntered = edtBillDate;
    BillLoaded = true;
    // Cleared last, so that nothing done while filling the window counts as a change by the user.
    BillChanged = false;
}

// Fills the header from the stored master and then the grid from the stored lines. A master that
// is not found leaves BillLoaded false and returns before the header edits are filled or the lines
// read.
void TfrmBillAccountVoucher::loadStoredVoucher(int billId)
{
    if (HandlerIsOperator())
        person_edit->setEnabled(false);
    TClientDataSet master;
    SrvLoadBillMaster(billId, master);
    if (!StoredMasterFound(master)) {
        BillLoaded = false;
        return;
    }
    auto s = [&master](const char* name) { return ycb::bills::money::FieldText(master, name); };
    ShowSavingOperator(s("AuditingMan"));
    edtBillNumber->setText(s("NUMBER"));
    comment_edit->setText(s("Memo"));
    edt_MemoOne->setText(s("MemoOne"));
    edt_MemoTwo->setText(s("MemoTwo"));
    sbShowMemo->setProperty(TagProperty, s("MemoOne").trimmed().isEmpty() ? 1 : 2);
    sbShowMemoClick(false);
    if (SysOption(98))
        edtBillDateTime->setText(s("DateTimes"));
    else
        edtBillDate->setText(s("DATE").left(10));
    base_edit->setText(s("SUMMARY"));
    PersonID = s("PersonID");
    person_edit->setText(s("ETYPE"));
    // edtBillDateExit writes this text back into person_edit, so it has to hold the stored name
    // even before the edit is first entered.
    m_enterText[person_edit] = person_edit->text();
    // An empty stored shop keeps the one InitBill took from GetShopID.
    if (!s("ShopID").isEmpty())
        ShopID = s("ShopID");
    ReadStoredEditFlags(master);
    if (edtPrintCount)
        edtPrintCount->setText(s("PrintCount"));
    MethodPay = s("MethodPay").toInt();
    NetPayNumber = s("NetPayNumber");
    LoadBillExtras(billId);
    if (s("Abolish") == QLatin1String("T"))
        SetAbolishedLook(true);

    TClientDataSet lines;
    ycb::bills::money::LoadStoredLines(*this, billId, lines);
    auto ls = [&lines](const char* name) { return ycb::bills::money::FieldText(lines, name); };
    int n = 1;
    for (lines.First(); lines.Active() && !lines.Eof(); lines.Next()) {
        // 1001 is the Orientation that BuildLines writes for voucher lines; other rows are
        // skipped, as are those beyond RowCapacity. n moves on only for a line that is kept, so
        // the grid shows no gaps.
        if (ls("Orientation").toInt() != 1001 || n >= RowCapacity)
            continue;
        if (n >= MainGrid->RowCount())
            MainGrid->SetRowCount(n + 1);
        const QString subject = ls("AccountID");
        BillRow& br = BillRows[size_t(n)];
        br.AccountID = subject;
        br.ClientID = ls("ClientID");
        MainGrid->SetCells(vchcol::No, n, QString::number(n));
        SetCell(vchcol::Summary, n, ls("Memo"));
        // The two name columns change meaning with the subject. A linked one shows its own name in
        // Ledger and the partner in Detail; any other shows its class in Ledger and its own name
        // in Detail.
        if (IsPartnerLinkedSubject(subject)) {
            SetCell(vchcol::Ledger, n, ls("ALongName"));
            SetCell(vchcol::Detail, n, ls("BLongName"));
        } else {
            SetCell(vchcol::Detail, n, ls("ALongName"));
            SetCell(vchcol::Ledger, n, GetSubjectClassName(subject));
        }
        // Reverses the sign rule of StoreRowAmounts. A receivable, class sign 1, stored as -70
        // gives v = -70 and shows 70 in Credit; an income subject, class sign -1, stored as 30
        // gives v = -30 and shows 30 in Credit. A line with Abolish 'T' has its sign turned once
        // more.
        const double sign = ls("Abolish") == QLatin1String("T") ? -1.0 : 1.0;
        const double v = sign * ParseFloat(ls("SumTo")) * GetSubjectClassSign(subject);
        SetCell(v > 0 ? vchcol::Debit : vchcol::Credit, n, RoundByKindText(3, std::fabs(v)));
        SetCell(v > 0 ? vchcol::Credit : vchcol::Debit, n, QString());
        ++n;
    }
    LoadRowExtras(MainGrid, BillRows, billId, 1001);
    BillLoaded = true;
}

// ---------------------------------------------------------------------------------------------
// Header

void TfrmBillAccountVoucher::GetNextHeaderEdit(QWidget* c, QWidget*& previous, int& kind, QWidget*& next)
{
    // The base class answers first and the chain below overrides it for the edits of this window.
    // The letters in kind, 'E' and 'U', are the ones edtBillDateDblClick passes to SelectBasic for
    // the same edits.
    TfrmBaseBillForm::GetNextHeaderEdit(c, previous, kind, next);
    kind = ' ';
    if (c == edtBillDate) {
        previous = edtBillDate;
        next = edtBillNumber;
    } else if (c == edtBillNumber) {
        previous = edtBillDate;
        // person_edit is disabled when the handler is the operator and could not take the focus,
        // so it is passed over.
        next = HandlerIsOperator() ? static_cast<QWidget*>(comment_edit) : person_edit;
    } else if (c == person_edit) {
        previous = edtBillNumber;
        kind = 'E';
        next = base_edit;
    } else if (c == base_edit) {
        previous = person_edit;
        kind = 'U';
        next = comment_edit;
    } else if (c == comment_edit) {
        previous = base_edit;
        // isVisibleTo asks whether the edit would show with the form, so the answer holds even
        // before the window is on screen. With the memo edits hidden, the grid comes next.
        next = edt_MemoOne->isVisibleTo(this) ? static_cast<QWidget*>(edt_MemoOne) : MainGrid;
    } else if (c == edt_MemoOne) {
        previous = comment_edit;
        next = MainGrid;
    }
}

void TfrmBillAccountVoucher::edtBillDateEnter(QWidget* sender)
{
    if (auto* e = qobject_cast<QLineEdit*>(sender))
        m_enterText[sender] = e->text();
    LastEntered = sender;
}

void TfrmBillAccountVoucher::edtBillDateExit(QWidget* sender)
{
    if (sender == edtBillDate) {
        // The text goes through a day number and back, which gives every accepted way of typing a
        // date the same form. Text that yields no valid date is replaced by the business date.
        const QString day = DateToText(DayNumberToDate(DateTextToDay(edtBillDate->text(), true)));
        edtBillDate->setText(IsInvalidDateText(day) ? GetBusinessDateText() : day);
    } else if (sender == person_edit) {
        // Keeps the name and PersonID in step. Emptying the text drops the id as well, and a name
        // typed without a pick is replaced by the text remembered on entry or at the last pick, so
        // the edit never shows a person other than the stored id.
        if (person_edit->text().trimmed().isEmpty() || PersonID.isEmpty()) {
            person_edit->clear();
            PersonID.clear();
        } else {
            person_edit->setText(m_enterText.value(person_edit));
        }
    }
}

// Only the person and the summary have a picker. For the person the id is kept beside the name,
// while for the summary just the text is taken. m_enterText is renewed, otherwise edtBillDateExit
// would put the former name back when the focus moves on.
void TfrmBillAccountVoucher::edtBillDateDblClick(QWidget* sender)
{
    if (OpenMode == QLatin1Char('I') || (sender != person_edit && sender != base_edit))
        return;
    auto* e = qobject_cast<QLineEdit*>(sender);
    ycb::TBaseArray picks;
    if (!SelectBasic(sender == person_edit ? QLatin1Char('E') : QLatin1Char('U'), QLatin1Char('1'), e->text(), QStringLiteral("00000"),
                     QString(), BillType, quint16(PickerOptions | 0x0001), picks, 0) ||
        picks.isEmpty())
        return;
    if (sender == person_edit)
        PersonID = picks.first().SelfID;
    e->setText(picks.first().LongName);
    m_enterText[sender] = e->text();
    BillChanged = true;
    QWidget *previous = nullptr, *next = nullptr;
    int k = 0;
    GetNextHeaderEdit(sender, previous, k, next);
    if (next)
        next->setFocus();
}

// Returns true when the key has been dealt with. Up and Down walk the header, and Enter does the
// same as Down except in person_edit, where it picks a person.
bool TfrmBillAccountVoucher::edtBillDateKeyDown(QWidget* sender, int key)
{
    QWidget *previous = nullptr, *next = nullptr;
    int k = 0;
    GetNextHeaderEdit(sender, previous, k, next);
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (key == Qt::Key_Up) {
        if (previous)
            previous->setFocus();
        return true;
    }
    if (key == Qt::Key_Down || (enter && sender != person_edit)) {
        if (next)
            next->setFocus();
        return true;
    }
    if (!enter)
        return false;
    // Empty or unchanged text opens the picker as a double click does. Changed text is used as the
    // search text instead, and a cancelled search leaves the focus here and PersonID as it was.
    if (person_edit->text().trimmed().isEmpty() || person_edit->text() == m_enterText.value(person_edit)) {
        edtBillDateDblClick(person_edit);
        return true;
    }
    ycb::TBaseArray picks;
    if (SelectBasic(QLatin1Char('E'), QLatin1Char(' '), person_edit->text(), QStringLiteral("00000"), QString(), BillType,
                    quint16(PickerOptions | 0x0001), picks, 0) &&
        !picks.isEmpty()) {
        PersonID = picks.first().SelfID;
        person_edit->setText(picks.first().LongName);
        m_enterText[person_edit] = person_edit->text();
        if (next)
            next->setFocus();
    }
    return true;
}

void TfrmBillAccountVoucher::sbShowMemoClick(bool fromUser)
{
    money::ShowMemoLines(sbShowMemo, fromUser, true, {lbl_MemoOne, edt_MemoOne, lbl_MemoTwo, edt_MemoTwo});
}

void TfrmBillAccountVoucher::tbMemoClick()
{
    TMemoReturn memo;
    // The picked memo fills the summary only while that is empty, so text already typed is not
    // overwritten.
    if (SelectBasicInfoMemo(QString(), QString(), QString(), memo) && base_edit->text().isEmpty())
        base_edit->setText(memo.Content);
}

bool TfrmBillAccountVoucher::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Panel4 && event->type() == QEvent::MouseButtonRelease) {
        OpenBasicInfoFromBill(this, QLatin1Char('E'), PersonID);
        return true;
    }
    if (FilterHeaderEditEvent(watched, event, false))
        return true;
    return TfrmBaseBillForm::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// Lines

void TfrmBillAccountVoucher::clearLine(int row)
{
    // The ids go together with the cells. If AccountID stayed, usedLines, the checks and
    // BuildLines would still treat a blank-looking row as a line.
    BillRows[size_t(row)].AccountID.clear();
    BillRows[size_t(row)].ClientID.clear();
    for (int c : {vchcol::Credit, vchcol::Debit, vchcol::Detail, vchcol::Ledger, vchcol::Summary})
        SetCell(c, row, QString());
}

// Picks the subject of a line. A cancelled pick or a barred subject returns before anything is
// written, so the line stays as it was; byEnterInLedger only selects the wording of the refusal.
void TfrmBillAccountVoucher::pickSubject(int row, const QString& text, bool byEnterInLedger)
{
    ycb::TBaseArray picks;
    if (!SelectBasic(QLatin1Char('A'), QLatin1Char('1'), text, QStringLiteral("00000"), QString(), BillType, quint16(PickerOptions | 0x0001),
                     picks, 0) ||
        picks.isEmpty())
        return;
    const ycb::TBaseRecord& rec = picks.first();
    if (!IsSubjectAllowed(rec.SelfID)) {
        QString answer;
        ShowMessageForm(QStringLiteral("错误"), byEnterInLedger ? QStringLiteral("所选的科目不能在凭证中使用!") : QStringLiteral("所选的科目不能在此使用!"),
                        QStringLiteral("myok"), answer, QStringLiteral("j"));
        return;
    }
    BillChanged = true;
    BillRows[size_t(row)].AccountID = rec.SelfID;
    if (!IsPartnerLinkedSubject(rec.SelfID)) {
        SetCell(vchcol::Detail, row, rec.LongName);
        if (ledgerShown())
            SetCell(vchcol::Ledger, row, GetSubjectClassName(rec.SelfID));
        // A partner left from an earlier linked subject must not stay on a line whose new subject
        // has none.
        BillRows[size_t(row)].ClientID.clear();
        return;
    }
    // The subject is stored before the partner picker opens, so closing that picker keeps the
    // subject. Such a line may be saved in a draft, but CheckBillBeforeSave refuses to post it
    // without a partner.
    SetCell(ledgerShown() ? vchcol::Ledger : vchcol::Detail, row, rec.LongName);
    pickPartner(row, QString());
}

void TfrmBillAccountVoucher::pickPartner(int row, const QString& text)
{
    ycb::TBaseArray picks;
    if (!SelectBasic(QLatin1Char('B'), QLatin1Char('1'), text, QStringLiteral("00000"), QString(), BillType, quint16(PickerOptions | 0x0001),
                     picks, 0) ||
        picks.isEmpty())
        return;
    BillRows[size_t(row)].ClientID = picks.first().SelfID;
    SetCell(vchcol::Detail, row, picks.first().LongName);
    BillChanged = true;
}

void TfrmBillAccountVoucher::MainGridDblClick()
{
    const int col = MainGrid->GetCurColIndex();
    const int row = MainGrid->Row();
    if (OpenMode == QLatin1Char('I') || row < 1 || row >= MainGrid->RowCount())
        return;
    if (col == vchcol::Ledger || (col == vchcol::Detail && !ledgerShown()))
        pickSubject(row, QString(), false);
    else if (col == vchcol::Detail && IsPartnerLinkedSubject(BillRows[size_t(row)].AccountID))
        pickPartner(row, QString());
    else
        return;
    // MainGridSelectCell writes m_cellText back when a name cell is left. It has to be taken again
    // after a pick, or leaving the cell would restore the name from before.
    m_cellText = Cell(col, row);
}

void TfrmBillAccountVoucher::MainGridKeyDown(int& key, Qt::KeyboardModifiers)
{
    if (!money::GridEntryKey(*this, key))
        return;
    const int col = MainGrid->GetCurColIndex();
    const int row = MainGrid->Row();
    const QString text = Cell(col, row);
    // Text equal to what the cell held on entry was not typed as a search, so Enter then opens the
    // picker without a search text. Only new text, such as a subject code, is passed on to it.
    const bool unchanged = text.trimmed().isEmpty() || text == m_cellText;
    if (col == vchcol::Ledger || (col == vchcol::Detail && !ledgerShown())) {
        if (unchanged)
            MainGridDblClick();
        else
            pickSubject(row, text, col == vchcol::Ledger);
        m_cellText = Cell(col, row);
        // A key of 0 tells the caller that Enter has been used up here.
        key = 0;
    } else if (col == vchcol::Detail) {
        if (IsPartnerLinkedSubject(BillRows[size_t(row)].AccountID))
            pickPartner(row, unchanged ? QString() : text);
        m_cellText = Cell(col, row);
        key = 0;
    }
}

// Applies the rules to the cell being left, held in m_row and m_col, and only then makes the new
// cell current. SaveBill calls it as well, so that the last cell typed in gets the same treatment
// without a move by the user.
void TfrmBillAccountVoucher::MainGridSelectCell(int col, int row)
{
    // Selecting the cell that is already current leaves nothing.
    if (col == m_col && row == m_row)
        return;
    if (MainGrid->ReadOnly() || m_row < 1 || size_t(m_row) >= BillRows.size()) {
        m_row = row;
        m_col = col;
        m_cellText = Cell(col, row);
        return;
    }
    BillRow& br = BillRows[size_t(m_row)];
    // Without a subject, text typed in the cell being left is dropped. The one exception is going
    // from Summary to Ledger in the same row, which lets a user type the summary first and pick
    // the subject next. The row number in column No is never cleared.
    if (br.AccountID.isEmpty() && m_col != vchcol::No && !(m_col == vchcol::Summary && col == vchcol::Ledger && row == m_row))
        SetCell(m_col, m_row, QString());
    if (m_col == vchcol::Ledger || m_col == vchcol::Detail) {
        // A line that lost its subject, or whose Ledger text was deleted while that column is
        // shown, is cleared whole. An emptied Detail costs a linked subject only its partner,
        // since a draft may lack one, but clears the line of any other subject.
        if (br.AccountID.isEmpty() || (ledgerShown() && Cell(vchcol::Ledger, m_row).trimmed().isEmpty())) {
            clearLine(m_row);
        } else if (Cell(vchcol::Detail, m_row).trimmed().isEmpty()) {
            if (IsPartnerLinkedSubject(br.AccountID))
                br.ClientID.clear();
            else
                clearLine(m_row);
        } else if (!(m_col == vchcol::Detail && !ledgerShown())) {
            // Text typed over a picked name is undone: with 现金 picked, typing 随便 and leaving the
            // cell brings 现金 back. Names change only through a pick, which keeps them matched to
            // the ids in BillRows.
            SetCell(m_col, m_row, m_cellText);
        }
    }
    // The side just left wins. With 100 in Debit, typing 50 in Credit and moving on clears the
    // 100. If the cell left is in neither amount column, both stay and CheckBillBeforeSave reports
    // the row.
    if (ParseFloat(Cell(vchcol::Debit, m_row)) > 0 && ParseFloat(Cell(vchcol::Credit, m_row)) > 0) {
        if (m_col == vchcol::Debit)
            SetCell(vchcol::Credit, m_row, QString());
        else if (m_col == vchcol::Credit)
            SetCell(vchcol::Debit, m_row, QString());
    }
    m_row = row;
    m_col = col;
    m_cellText = Cell(col, row);
}

// Runs when the focus leaves the grid, for the cell that stays current. Typed-over names are
// restored and a linked subject without a partner is kept, as on a move between cells. A line that
// loses its subject here also loses its amounts, but its summary remains, unlike in clearLine.
void TfrmBillAccountVoucher::MainGridExit()
{
    if (MainGrid->ReadOnly() || m_row < 1 || size_t(m_row) >= BillRows.size())
        return;
    BillRow& br = BillRows[size_t(m_row)];
    if (br.AccountID.isEmpty()) {
        SetCell(m_col, m_row, QString());
        return;
    }
    if (m_col != vchcol::Ledger && m_col != vchcol::Detail)
        return;
    const bool ledger = !Cell(vchcol::Ledger, m_row).trimmed().isEmpty();
    const bool detail = !Cell(vchcol::Detail, m_row).trimmed().isEmpty();
    if (ledger && detail) {
        SetCell(m_col, m_row, m_cellText);
    } else if (ledger && IsPartnerLinkedSubject(br.AccountID)) {
        br.ClientID.clear();
        SetCell(vchcol::Detail, m_row, QString());
    } else {
        br.AccountID.clear();
        br.ClientID.clear();
        for (int c : {vchcol::Ledger, vchcol::Detail, vchcol::Debit, vchcol::Credit})
            SetCell(c, m_row, QString());
    }
}

// Folds the two amount columns into one signed SumTo: debit positive, credit negative, times the
// class sign of the subject. Debit 100 on cash gives 100, credit 70 on a receivable gives -70, and
// credit 30 on income gives -30 * -1 = 30. BuildLines reads SumTo, so this must run after the last
// edit and before it.
void TfrmBillAccountVoucher::StoreRowAmounts()
{
    for (int r = 1; r < MainGrid->RowCount() && size_t(r) < BillRows.size(); ++r) {
        BillRow& br = BillRows[size_t(r)];
        if (br.AccountID.isEmpty())
            continue;
        const double d = ParseFloat(Cell(vchcol::Debit, r));
        const double amount = std::fabs(d) >= voucherform::kVoucherTolerance ? d : -ParseFloat(Cell(vchcol::Credit, r));
        br.SumTo = amount * GetSubjectClassSign(br.AccountID);
    }
}

// Adds up the typed columns rather than SumTo, whose class sign would mix the sides. Debit 100
// against credits 70 and 30 leaves 0 and passes. Rows without a subject are left out, just as
// BuildLines leaves them out.
bool TfrmBillAccountVoucher::IsVoucherBalanced() const
{
    double debit = 0, credit = 0;
    for (int r = 1; r < MainGrid->RowCount() && size_t(r) < BillRows.size(); ++r) {
        if (BillRows[size_t(r)].AccountID.isEmpty())
            continue;
        debit += ParseFloat(Cell(vchcol::Debit, r));
        credit += ParseFloat(Cell(vchcol::Credit, r));
    }
    return std::fabs(debit - credit) <= voucherform::kVoucherTolerance;
}

// ---------------------------------------------------------------------------------------------
// Checks and saving

bool TfrmBillAccountVoucher::refuse(const QString& text, QWidget* focus)
{
    return money::Refuse(text, focus);
}

// Returns true when the save must stop, the opposite of what SaveBill and PostVoucher return. Kind
// 'A' is a post and gets every check; a draft needs a valid date, no row with amounts on both
// sides and at least one line with a subject.
bool TfrmBillAccountVoucher::CheckBillBeforeSave(QChar saveKind)
{
    if (TfrmBaseBillForm::CheckBillBeforeSave(saveKind))
        return true;
    const bool post = saveKind == QLatin1Char('A');
    if (IsInvalidDateText(edtBillDate->text()))
        return refuse(QStringLiteral("输入日期错误！"), edtBillDate);
    if (post && PersonID.isEmpty() && SysOption(7))
        return refuse(QStringLiteral("必须输入经手人!"), person_edit);
    // Bounded by the smaller of the two sizes, since the loops below read both the grid and
    // BillRows.
    const int rows = std::min(MainGrid->RowCount(), int(BillRows.size()));
    for (int r = 1; r < rows; ++r)
        if (std::fabs(ParseFloat(Cell(vchcol::Debit, r))) > voucherform::kVoucherTolerance &&
            ParseFloat(Cell(vchcol::Credit, r)) > voucherform::kVoucherTolerance)
            return refuse(QStringLiteral("第 ") + QString::number(r) + QStringLiteral(" 行录入错误, 不能借贷方都有金额!"), MainGrid);
    if (!post) {
        if (usedLines() == 0)
            return refuse(QStringLiteral("表格无有效数据!"), MainGrid);
        return false;
    }
    bool any = false;
    for (int r = 1; r < rows; ++r) {
        BillRow& br = BillRows[size_t(r)];
        if (br.AccountID.isEmpty()) {
            br.ClientID.clear();
            continue;
        }
        if (IsPartnerLinkedSubject(br.AccountID)) {
            if (br.ClientID.isEmpty())
                return refuse(QStringLiteral("第 ") + QString::number(r) + QStringLiteral(" 行录入错误,应收应付款必须和单位挂钩！"), MainGrid);
        } else {
            br.ClientID.clear();
        }
        const double d = ParseFloat(Cell(vchcol::Debit, r));
        const double c = ParseFloat(Cell(vchcol::Credit, r));
        // Exactly one side must hold a positive amount and the other must be zero within the
        // tolerance. Debit 50 with an empty credit passes; two empty cells or a negative amount
        // are refused with the number of the row.
        const bool one = (std::fabs(d) < voucherform::kVoucherTolerance && c > 0) || (std::fabs(c) < voucherform::kVoucherTolerance && d > 0);
        if (!one)
            return refuse(QStringLiteral("第 ") + QString::number(r) + QStringLiteral(" 行录入错误!"), MainGrid);
        any = true;
    }
    if (!any)
        return refuse(QStringLiteral("没有有效数据!"), MainGrid);
    return false;
}

// Tag 1 becomes request 0 and any other tag request 1. After a successful save the window is reset
// for the next voucher, and state 'D' is changed to 'B' so that the blank one does not count as
// posted.
void TfrmBillAccountVoucher::tbDraftClick(int tag)
{
    if (OpenMode == QLatin1Char('D'))
        return;
    if (SaveBill(tag == 1 ? 0 : 1)) {
        InitBill(BillType, 0, BillState == QLatin1Char('D') ? QLatin1Char('B') : BillState);
        FocusFirstHeaderEdit();
    }
}

// Returns true when the caller may go on, which includes the cases with nothing to save, and false
// when the window should stay as it is. The request says where the call came from;
// ChooseSaveAction turns it into the action: 1 posts, 2 stores a draft, 3 goes on without saving,
// and a negative value stops.
bool TfrmBillAccountVoucher::SaveBill(int request)
{
    if (BillState == QLatin1Char('D') || BillState == QLatin1Char('G') || BillState == QLatin1Char('P') || OpenMode == QLatin1Char('P'))
        return true;
    MainGridSelectCell(vchcol::No, m_row); // the rules of the cell being left
    // Has to follow the cell rules above, which may still clear one of two amounts or a whole
    // line.
    StoreRowAmounts();
    if (OpenMode == QLatin1Char('I'))
        return true;
    const int action = ChooseSaveAction(request, QLatin1Char('A'));
    if (action < 0)
        return false;
    SaveAction = action;
    auto refocus = [this] {
        if (LastEntered && LastEntered->isEnabled())
            LastEntered->setFocus();
    };
    if (action == 1) {
        // The checks run first and true from them means refusal, so PostVoucher is reached only by
        // a voucher that passed. On either failure OpenMode returns to 'E', which leaves the typed
        // lines open for correction.
        if (CheckBillBeforeSave(QLatin1Char('A')) || !PostVoucher()) {
            OpenMode = QLatin1Char('E');
            refocus();
            return false;
        }
        if (FOnBillSaved)
            FOnBillSaved(this, BillType, OpenedBillID, SaveAction);
        NotifyBillChanged(1);
        return true;
    }
    if (action == 2) {
        if (CheckBillBeforeSave(QLatin1Char('P')) || !SaveVoucherDraft()) {
            refocus();
            return false;
        }
        return true;
    }
    if (action == 3)
        return true;
    refocus();
    return false;
}

// Builds the master as a list read by position. Every entry starts as an empty string so that none
// is left as a null variant, and the numeric ones are then given 0.
QVariantList TfrmBillAccountVoucher::BuildMaster(bool post) const
{
    QVariantList a(kMasterValueCount);
    for (int i = 0; i < kMasterValueCount; ++i)
        a[i] = QString();
    // Positions are counted from 1 and the list from 0, so set(4, ...) fills a[3].
    auto set = [&a](int pos, const QVariant& v) { a[pos - 1] = v; };
    set(1, GetUserID());
    set(2, GetCompanyID());
    set(3, post ? 0 : BillID);
    set(4, edtBillDate->text());
    set(5, edtBillNumber->text());
    set(6, 0);
    set(7, BillType);
    set(8, base_edit->text());
    set(9, comment_edit->text());
    set(12, PersonID);
    set(15, QStringLiteral("1"));
    set(16, QStringLiteral("checke"));
    set(17, 0);
    set(18, QStringLiteral("accounte"));
    set(19, GetUserID());
    set(20, post ? 3 : 1);
    set(21, QStringLiteral("F"));
    for (int p : {22, 23, 25, 30, 35, 36, 38, 40, 41, 42, 43, 44, 45, 46, 47, 48, 51, 58, 60})
        set(p, 0);
    set(27, 0);
    set(28, VIPDiscFlag);
    set(29, VIPSaveFlag);
    set(31, ParseFloat(edtCardOdd->text()));
    set(49, edt_MemoOne->text());
    set(50, edt_MemoTwo->text());
    set(52, ShopID);
    set(53, BillNumberPrefix);
    set(54, MethodPay);
    set(55, NetPayNumber);
    set(57, 0.0);
    set(59, GridMode);
    return a;
}

// Makes one list of values for each row with a subject. Blank rows are skipped, so the index in
// the result is not the grid row: with rows 1 and 3 used, row 3 becomes lines[1].
QList<QVariantList> TfrmBillAccountVoucher::BuildLines(qint64 billId, bool post)
{
    QList<QVariantList> out;
    for (int r = 1; r < MainGrid->RowCount() && size_t(r) < BillRows.size(); ++r) {
        const BillRow& br = BillRows[size_t(r)];
        if (br.AccountID.isEmpty())
            continue;
        QVariantList a(kLineValueCount);
        for (int i = 0; i < kLineValueCount; ++i)
            a[i] = 0;
        // These positions count from 1 and hold text, so their 0 is replaced by an empty string.
        // The assignments further down use indexes from 0: position 37 is a[36].
        for (int pos : {7, 8, 9, 10, 11, 19, 23, 24, 25, 26, 36, 41, 56, 57, 58, 59, 67, 69, 70})
            a[pos - 1] = QString();
        // SumTo is a copy made by StoreRowAmounts, not a live view of the cells. An amount edited
        // after that call would be missing here.
        const double amount = RoundByKind(3, br.SumTo);
        a[0] = GetUserID();
        a[1] = GetCompanyID();
        a[2] = billId;
        a[3] = br.AccountID;
        a[4] = br.ClientID;
        a[5] = PersonID;
        a[21] = amount;
        a[28] = Cell(vchcol::Summary, r);
        a[29] = edtBillDate->text();
        // loadStoredVoucher and LoadRowExtras select the lines by this same value, so a change
        // here must be made there too.
        a[30] = 1001;
        // A draft carries its amount in a[21] alone; this second place is filled only when
        // posting.
        a[34] = post ? amount : 0.0;
        a[36] = post ? 3 : 1;
        a[37] = BillType;
        a[41] = 1;
        out << a;
    }
    return out;
}

// The permission, the checks and the balance come before the first write, so an unbalanced voucher
// stores nothing. The master is saved next because each line needs the bill id it returns, and
// PostStoredBill comes last, when master and lines are both stored.
bool TfrmBillAccountVoucher::PostVoucher()
{
    if (!money::MayPostBill(*this))
        return false;
    if (!CheckBeforePost(QString()))
        return false;
    if (!IsVoucherBalanced()) {
        QString answer;
        ShowMessageForm(QStringLiteral("提示"), QStringLiteral("借方代方金额不等，请检查后重新录入！"), QStringLiteral("myok"), answer);
        return false;
    }
    const int billId = money::SavePostedMaster(*this, BuildMaster(true));
    if (billId < 0)
        return false;
    QList<QVariantList> lines = BuildLines(billId, true);
    int failed = -1;
    const int code = SrvSaveBillLines(lines, &failed);
    if (code < 0) {
        ShowSaveRowError(QLatin1Char('B'), BillType, billId, code, QString());
        return false;
    }
    // k walks the stored lines while r walks the grid, and k advances only on rows with a subject,
    // the same rule BuildLines used. This pairs each row with the id of its own line, so the loop
    // must skip exactly the rows that BuildLines skips.
    int k = 0;
    for (int r = 1; r < MainGrid->RowCount() && size_t(r) < BillRows.size() && k < lines.size(); ++r)
        if (!BillRows[size_t(r)].AccountID.isEmpty())
            RekeyRowAttachments(billId, lines[k++].value(kLineIdIndex).toInt(), r, 1, BillRows);
    AfterSaveBill(billId);
    if (!money::PostStoredBill(*this, billId, 0))
        return false;
    // Reached only after PostStoredBill succeeded, so a failed post does not count a bill number.
    money::CountSavedBillNumber(*this, true);
    return true;
}

// StoreDraft is given two callbacks: one builds the master when asked, the other stores the lines
// under the id handed to it and returns false on failure. The balance is not tested on this path,
// so a half-finished voucher can be kept.
bool TfrmBillAccountVoucher::SaveVoucherDraft()
{
    return money::StoreDraft(*this, false, [this] { return BuildMaster(false); }, [this](int billId) {
        QList<QVariantList> lines = BuildLines(billId, false);
        int failed = -1;
        if (SrvSaveBillLines(lines, &failed) < 0) {
            QString answer;
            ShowMessageForm(QStringLiteral("提示信息"), QStringLiteral("数据保存失败，请稍候重试！"), QStringLiteral("myok"), answer);
            return false;
        }
        if (SysOption(40))
            ycb::bills::frame::SrvBillAuditDraft(BillType, billId);
        AfterSaveBill(billId);
        return true;
    });
}

// The callback and the grid mode are set before OpenBill, so they are in place while it loads.
// When loading fails the result is null and nothing has to be deleted, because OpenBill has
// already scheduled the close that destroys the form. Otherwise the pointer is good only until the
// window is closed.
TfrmBillAccountVoucher* OpenAccountVoucher(int billType, int billId, QChar state, QChar action, const TBillChangedEvent& onBillSaved)
{
    auto* form = new TfrmBillAccountVoucher;
    form->FOnBillSaved = onBillSaved;
    form->SetupBillGridMode(billType);
    form->OpenBill(billType, billId, state, action);
    if (!form->BillLoaded)
        return nullptr;
    form->ShowInMdiArea();
    return form;
}
