/*
 * Runs one dialog in two ways: as the editor of a single memo, with the list page hidden, and as a
 * picker whose list page leads to the edit page. The entry functions at the end set the operation,
 * the IDs and the filters, show the dialog and read the result from its Saved flag rather than
 * from the dialog's return code. Moving from list to edit page loads the memo of the current row,
 * and coming back clears the edit page. The edit page is checked and sent to the server by
 * SaveMemo, which then lets the opener update its own list through a callback. The partner and
 * goods IDs are kept beside the edit fields and have to change together with the names shown
 * there.
 */
#include "bills/entry/memo/uBasicInfoMemo.h"

#include "bills/entry/EntryCalls.h"
#include "controls/edit/ExEdit.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/LoginContext.h"
#include "core/login/Rights.h"
#include "core/login/WorkLog.h"
#include "core/server/Connection.h"
#include "core/util/DateUtils.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

namespace {

// Stands in the label when a memo has no person's name yet.
const QString kNoPerson = QStringLiteral("_________________");
// Counted in QString characters, as the text box handler and its left() cut do.
constexpr int kMemoContentLength = 256;
constexpr int kMemoRightModule = 318;

// The memo grid's design indices and its link columns.
enum MemoCol { mcInput = 1, mcMemoDate, mcStop, mcClient, mcWare, mcContent, mcPrivate, mcExecute, mcPerson };
// Numbered from 1, as link column 0 is not used. An empty mlSelf marks a row without a memo; the
// page change and the choose button both rely on that.
enum MemoLink { mlRow = 1, mlSelf, mlClient, mlWare };

// A plain warning with one button; the answer is required by the call and not looked at.
void warnMemo(const QString& caption, const QString& text)
{
    QString answer;
    ShowMessageForm(caption, text, QStringLiteral("myok"), answer, QStringLiteral("warning"));
}

} // namespace

// Builds both pages and the wiring. Grid columns are not set here but in SetupGrid, which only the
// picker needs.
TfrmBasicInfoMemo::TfrmBasicInfoMemo(QWidget* parent) : TfrmBaseEditForm(parent)
{
    setObjectName(QStringLiteral("frmBasicInfoMemo"));
    setWindowTitle(QStringLiteral("基本信息--备忘录录入框"));
    EditLabelKind = QLatin1Char('M');
    auto* v = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    v->addWidget(PageControl1, 1);

    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    auto* listLayout = new QVBoxLayout(TabSheet1);
    MainGrid = new TStringExGrid(TabSheet1);
    MainGrid->setObjectName(QStringLiteral("MainGrid"));
    MainGrid->SetCreateLinkGrid(true);
    listLayout->addWidget(MainGrid);
    PageControl1->addTab(TabSheet1, QStringLiteral("列表"));

    TabSheet2 = new QWidget;
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    auto* form = new QFormLayout(TabSheet2);
    Edit_Content = new QPlainTextEdit(TabSheet2);
    Edit_Content->setObjectName(QStringLiteral("Edit_Content"));
    form->addRow(QStringLiteral("备忘内容"), Edit_Content);
    date_MemoDate = new QDateEdit(TabSheet2);
    date_MemoDate->setObjectName(QStringLiteral("date_MemoDate"));
    date_MemoDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    date_MemoDate->setCalendarPopup(true);
    form->addRow(QStringLiteral("备忘日期"), date_MemoDate);
    Edit_Client = new TExEdit(TabSheet2);
    Edit_Client->setObjectName(QStringLiteral("Edit_Client"));
    form->addRow(QStringLiteral("关联单位"), Edit_Client);
    Edit_Ware = new TExEdit(TabSheet2);
    Edit_Ware->setObjectName(QStringLiteral("Edit_Ware"));
    form->addRow(QStringLiteral("关联商品"), Edit_Ware);
    Edit_Person = new QLabel(kNoPerson, TabSheet2);
    Edit_Person->setObjectName(QStringLiteral("Edit_Person"));
    form->addRow(QStringLiteral("备忘者"), Edit_Person);
    cbx_Private = new QCheckBox(QStringLiteral("私有(其它用户不可见)"), TabSheet2);
    cbx_Private->setObjectName(QStringLiteral("cbx_Private"));
    // New memos start private; resetEditPage sets the same state again.
    cbx_Private->setChecked(true);
    cbx_Execute = new QCheckBox(QStringLiteral("已执行"), TabSheet2);
    cbx_Execute->setObjectName(QStringLiteral("cbx_Execute"));
    auto* flags = new QHBoxLayout;
    flags->addWidget(cbx_Private);
    flags->addWidget(cbx_Execute);
    form->addRow(flags);
    PageControl1->addTab(TabSheet2, QStringLiteral("编辑备忘录"));

    auto* bottom = new QHBoxLayout;
    cbxShowExec = new QCheckBox(QStringLiteral("显示已执行的"), this);
    cbxShowExec->setObjectName(QStringLiteral("cbxShowExec"));
    bottom->addWidget(cbxShowExec);
    bottom->addStretch(1);
    bbYes = new QPushButton(QStringLiteral("选择(&Y)"), this);
    bbYes->setObjectName(QStringLiteral("bbYes"));
    bbCancel = new QPushButton(QStringLiteral("取消"), this);
    bbCancel->setObjectName(QStringLiteral("bbCancel"));
    for (QPushButton* b : {bbYes, bbCancel}) {
        // A QDialog makes its push buttons auto-default, and Enter would then press the focused
        // one. Switched off, Enter reaches keyPressEvent and moves the focus on.
        b->setAutoDefault(false);
        bottom->addWidget(b);
    }
    v->addLayout(bottom);

    // The content keeps to the column's length, whatever is typed or pasted.
    connect(Edit_Content, &QPlainTextEdit::textChanged, this, [this] {
        // Setting the shortened text raises textChanged once more, but its length is then exactly
        // 256 and the handler stops: 300 pasted characters become 256 in two rounds.
        const QString t = Edit_Content->toPlainText();
        if (t.size() > kMemoContentLength)
            Edit_Content->setPlainText(t.left(kMemoContentLength));
    });
    connect(bbYes, &QPushButton::clicked, this, [this] { bbYesClick(); });
    connect(bbCancel, &QPushButton::clicked, this, [this] {
        Saved = false;
        reject();
    });
    connect(cbxShowExec, &QCheckBox::clicked, this, [this] { LoadMemoList(); });
    // Leaving the list needs a memo in the current row, loaded into the edit page; without one
    // the list stays.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int index) {
        // Set while the handler itself turns the page back, so that the nested signal neither
        // loads a memo nor changes m_page.
        if (m_pageSwitch)
            return;
        // The signal arrives after the tab has changed, so a refused change has to be undone, and
        // m_page tells which page was left. With the list tab hidden no memo of a row is asked
        // for.
        if (m_page == 0 && index == 1 && PageControl1->isTabVisible(0) && !PageControl1Changing()) {
            m_pageSwitch = true;
            PageControl1->setCurrentIndex(0);
            m_pageSwitch = false;
            return;
        }
        m_page = index;
        PageControl1Change();
    });
    // Only changes the tab; the handler above loads the memo, or returns to the list when the row
    // is empty.
    MainGrid->OnDblClick = [this](QObject*) {
        if (OnListPage())
            PageControl1->setCurrentWidget(TabSheet2);
    };
    Edit_Client->OnButtonClick = [this](QObject*) { pick(Edit_Client, QLatin1Char('B'), QLatin1Char('0')); };
    Edit_Ware->OnButtonClick = [this](QObject*) { pick(Edit_Ware, QLatin1Char('P'), QLatin1Char('0')); };
    Edit_Client->PlaceButton(true);
    Edit_Ware->PlaceButton(true);
    FormCreate();
}

// In the single-memo editor the list tab is hidden, so this is false there and the button and keys
// act on the edit page.
bool TfrmBasicInfoMemo::OnListPage() const
{
    return PageControl1->isTabVisible(0) && PageControl1->currentWidget() == TabSheet1;
}

// Looks up a partner (kind 'B') or goods (kind 'P') starting from the text typed. A cancelled
// choice or one without ID changes nothing; a good one sets ID and name together. The read-only
// test is needed because the field's button and Enter still lead here in view mode.
void TfrmBasicInfoMemo::pick(TExEdit* edit, QChar kind, QChar mode)
{
    if (edit->isReadOnly())
        return;
    QString id, name;
    if (!SelectBasicRecord(kind, mode, edit->text(), 0, id, name) || id.isEmpty())
        return;
    (kind == QLatin1Char('B') ? ClientID : WareID) = id;
    edit->setText(name);
}

// Must run before LoadMemoList, which writes into the columns and link columns set up here.
void TfrmBasicInfoMemo::SetupGrid()
{
    MainGrid->SetColCount(10);
    MainGrid->SetRowCount(10);
    MainGrid->SetFixedRows(1);
    MainGrid->SetOptions(MainGrid->Options() + goRowSelect - goEditing);
    const char16_t* captions[] = {u"行号", u"录入日期", u"备忘日期", u"停用",   u"关联单位",
                                  u"关联商品", u"备忘内容", u"是否私有", u"是否执行", u"备忘者"};
    const int widths[] = {36, 80, 80, 40, 110, 110, 220, 60, 60, 70};
    for (int c = 0; c < 10; ++c) {
        TGridCol* col = MainGrid->GridCol(c);
        col->SetCaption(QString::fromUtf16(captions[c]));
        col->SetReadOnly(true);
        col->Width = widths[c];
        MainGrid->SetColWidths(c, widths[c]);
    }
    MainGrid->GridCol(0)->SetDataTypePro(dpOrderNo);
    MainGrid->GridCol(mcPrivate)->SetControlType(ctCheck);
    MainGrid->GridCol(mcExecute)->SetControlType(ctCheck);
    TStringExGrid* link = MainGrid->LinkGrid();
    link->SetColCount(5);
    const char16_t* links[] = {u"", u"备忘录Row", u"备忘录ID", u"客户ID", u"商品ID"};
    for (int c = 1; c < 5; ++c)
        link->GridCol(c)->SetCaption(QString::fromUtf16(links[c]));
}

// Fills the list for the stored filters; it runs at opening and again whenever 显示已执行的 is clicked.
// If the call fails, the list is left without memos.
void TfrmBasicInfoMemo::LoadMemoList()
{
    MainGrid->ClearAllRows();
    QueryDataSet.Close();
    int memos = 0;
    if (ycb::entry::SrvListMemos(QueryDataSet, FilterClient, FilterWare, FilterText, cbxShowExec->isChecked()) >= 0
        && QueryDataSet.Active()) {
        for (QueryDataSet.First(); !QueryDataSet.Eof(); QueryDataSet.Next())
            ++memos;
        // Header, memos and one blank row, but at least 10 rows: 3 memos give 10 rows, 20 memos
        // give 22.
        MainGrid->SetRowCount(std::max(memos + 2, 10));
        TStringExGrid* link = MainGrid->LinkGrid();
        int row = 1;
        for (QueryDataSet.First(); !QueryDataSet.Eof(); QueryDataSet.Next(), ++row) {
            MainGrid->SetCells(0, row, QString::number(row));
            MainGrid->SetGridCell(mcInput, row, FieldText(QueryDataSet, "InputDate"));
            MainGrid->SetGridCell(mcMemoDate, row, FieldText(QueryDataSet, "MemoDate"));
            MainGrid->SetGridCell(mcClient, row, FieldText(QueryDataSet, "ClientName"));
            MainGrid->SetGridCell(mcWare, row, FieldText(QueryDataSet, "WareName"));
            MainGrid->SetGridCell(mcContent, row, FieldText(QueryDataSet, "Content"));
            // The check columns work with "1" and "0"; anything the server sends other than "1"
            // counts as not ticked.
            MainGrid->SetGridCell(mcPrivate, row, FieldText(QueryDataSet, "Private") == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0"));
            MainGrid->SetGridCell(mcExecute, row, FieldText(QueryDataSet, "Execute") == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0"));
            MainGrid->SetGridCell(mcPerson, row, FieldText(QueryDataSet, "PersonName"));
            link->SetCells(mlRow, row, QString::number(row));
            // The ID the edit page loads by; PageControl1Changing hands it to LoadMemo.
            link->SetCells(mlSelf, row, FieldText(QueryDataSet, "SelfID"));
            link->SetCells(mlClient, row, FieldText(QueryDataSet, "ClientID"));
            link->SetCells(mlWare, row, FieldText(QueryDataSet, "WareID"));
        }
    }
    QueryDataSet.Close();
    if (MainGrid->RowCount() > 1)
        MainGrid->SetRow(1);
}

// Loads one memo into the edit page. All checks come before the first field is set, so on false
// the page, SelfID and ParentID are as they were.
bool TfrmBasicInfoMemo::LoadMemo(const QString& selfId)
{
    TClientDataSet ds;
    ds.ProviderName = QStringLiteral("BasicProvider");
    if (!LoadBasicInfoRecord(QLatin1Char('M'), selfId, ds, GetUserID()) || !ds.Active() || ds.IsEmpty())
        return false;
    ds.First();
    // Ten characters are the length of a yyyy-MM-dd date, so a time behind it is cut off. A blank
    // date becomes the business date.
    const QString memoDate = FieldText(ds, "MemoDate").left(10);
    date_MemoDate->setDate(memoDate.trimmed().isEmpty() ? GetBusinessDate()
                                                         : DayNumberToDate(DateTextToDay(memoDate, true)));
    const QString person = FieldText(ds, "PersonName");
    Edit_Person->setText(person.isEmpty() ? kNoPerson : person);
    Edit_Client->setText(FieldText(ds, "ClientName"));
    ClientID = FieldText(ds, "ClientID");
    Edit_Ware->setText(FieldText(ds, "WareName"));
    WareID = FieldText(ds, "WareID");
    Edit_Content->setPlainText(FieldText(ds, "Content"));
    cbx_Private->setChecked(FieldText(ds, "Private") == QLatin1String("1"));
    cbx_Execute->setChecked(FieldText(ds, "Execute") == QLatin1String("1"));
    SelfID = selfId;
    // IDs grow by five characters per level, so the parent is the ID without its last five:
    // 0000100002 lies under 00001. An ID of five characters or fewer lies under the root 00000.
    ParentID = selfId.size() <= 5 ? QStringLiteral("00000") : selfId.left(selfId.size() - 5);
    if (Operation == QLatin1Char('R'))
        setViewOnly();
    return true;
}

// Disabling the button blocks saving by mouse, and the read-only state of the two link fields is
// what pick tests.
void TfrmBasicInfoMemo::setViewOnly()
{
    date_MemoDate->setEnabled(false);
    Edit_Client->setReadOnly(true);
    Edit_Ware->setReadOnly(true);
    Edit_Content->setReadOnly(true);
    bbYes->setEnabled(false);
}

// Brings the edit page to the state of a new memo. The two IDs are cleared with their names,
// otherwise the next save could link a partner or goods no longer shown.
void TfrmBasicInfoMemo::resetEditPage()
{
    date_MemoDate->setDate(GetBusinessDate());
    Edit_Person->setText(kNoPerson);
    Edit_Client->clear();
    Edit_Ware->clear();
    ClientID.clear();
    WareID.clear();
    Edit_Content->clear();
    cbx_Private->setChecked(true);
    cbx_Execute->setChecked(false);
}

// Fits the window to the page now showing. The clearing happens on arrival at the list, not on
// leaving it, because the memo has already been loaded by the time the edit page appears.
void TfrmBasicInfoMemo::PageControl1Change()
{
    const bool list = OnListPage();
    cbxShowExec->setVisible(list);
    if (list)
        resetEditPage();
    bbYes->setText(list ? QStringLiteral("选择(&Y)") : QStringLiteral("保存(&S)"));
}

// Answers whether the list may be left. Row 0 is the header, and a blank row has no ID, so both
// keep the list, as does a memo that cannot be loaded.
bool TfrmBasicInfoMemo::PageControl1Changing()
{
    const int row = MainGrid->Row();
    const QString self = row > 0 ? MainGrid->LinkGrid()->Cells(mlSelf, row).trimmed() : QString();
    if (self.isEmpty())
        return false;
    return LoadMemo(self);
}

// One button with two jobs: on the list it chooses the current memo, on the edit page it saves. An
// empty row or a failed save leaves the dialog open.
void TfrmBasicInfoMemo::bbYesClick()
{
    if (OnListPage()) {
        const int row = MainGrid->Row();
        if (row > 0 && !MainGrid->LinkGrid()->Cells(mlSelf, row).trimmed().isEmpty()) {
            Saved = true;
            accept();
        }
        return;
    }
    if (SaveMemo()) {
        Saved = true;
        accept();
    }
}

// Checks the input, asks for the right, sends the memo and reports the result. Each failing step
// returns false with the entries still in place, so the operator can correct and try again.
bool TfrmBasicInfoMemo::SaveMemo()
{
    // An add goes under the parent, any other operation passes SelfID itself. Opened on
    // 0000100002, 'A' sends 00001 and 'M' sends 0000100002.
    const QString position = Operation == QLatin1Char('A') ? ParentID : SelfID;
    if (Edit_Content->toPlainText().trimmed().isEmpty()) {
        warnMemo(QStringLiteral("警告！"), QStringLiteral("备忘内容不能为空！"));
        Edit_Content->setFocus();
        return false;
    }
    // Text without an ID was typed but never chosen through pick. It is refused, since only the ID
    // links the memo to the partner.
    if (!Edit_Client->text().trimmed().isEmpty() && ClientID.isEmpty()) {
        warnMemo(QStringLiteral("警告！"), QStringLiteral("请选择正确的客户！"));
        Edit_Client->setFocus();
        return false;
    }
    if (!Edit_Ware->text().trimmed().isEmpty() && WareID.isEmpty()) {
        warnMemo(QStringLiteral("警告！"), QStringLiteral("请选择正确的商品！"));
        Edit_Ware->setFocus();
        return false;
    }
    // A field emptied by hand drops its link.
    if (Edit_Client->text().trimmed().isEmpty())
        ClientID.clear();
    if (Edit_Ware->text().trimmed().isEmpty())
        WareID.clear();
    // The input date is the current business date on each save, also when an existing memo is
    // changed.
    ycb::entry::TMemoValues memo;
    memo.InputDate = GetBusinessDateText();
    memo.MemoDate = DateToText(date_MemoDate->date());
    memo.ClientID = ClientID;
    memo.WareID = WareID;
    memo.Content = Edit_Content->toPlainText();
    memo.Private = cbx_Private->isChecked();
    memo.Execute = cbx_Execute->isChecked();
    // The server decides; asked first, an operator without the right is told so instead of
    // meeting a refusal that says nothing.
    if (!CheckRight(kMemoRightModule, ModifyFlag == 1 ? 3 : 2, true))
        return false;
    // Starts as a failure; only a call that returns normally can change it.
    int rc = -1;
    try {
        // NewID is passed for the call to fill; GetRowValue and EditBasicInfoMemo read it
        // afterwards.
        rc = ycb::entry::SrvSaveMemo(ModifyFlag == 1, position, memo, RowNo, NewID);
    } catch (const ServerCallError& e) {
        // A memo of another operator, or a right taken away meanwhile.
        qWarning("memo save refused: %s", e.what());
        // A refusal by exception then goes the same way as an error code and shows the general
        // message for -1.
        rc = -1;
    }
    if (rc < 0) {
        // Codes missing from the table get the text of -1: a result of -7 shows 数据库操作失败！.
        static const QHash<int, QString> messages{{-8, QStringLiteral("此记录已经过账，不能再分类！")},
                                                  {-4, QStringLiteral("编号不能为空或相同或全名不能相同！")},
                                                  {-3, QStringLiteral("父亲ID号不存在！")},
                                                  {-2, QStringLiteral("此记录还有库存商品或草稿中有数据,不能再分类！")},
                                                  {-1, QStringLiteral("数据库操作失败！")}};
        QString answer;
        ShowMessageForm(QStringLiteral("提示信息"), messages.value(rc, messages.value(-1)), QStringLiteral("myok"), answer,
                        QStringLiteral("info"));
        return false;
    }
    // Called while the dialog is still alive, because the function passed along reads its fields.
    // The receiver has to fetch its values during this call and not keep the function for later.
    if (OnSaved)
        OnSaved(Operation, SelfID, [this](bool hidden, int column, QString& text) { return GetRowValue(hidden, column, text); });
    return true;
}

// Gives the opener's list the values of the saved memo without a reload. Visible columns follow
// MemoCol and hidden ones have numbers of their own; false means there is no value for that
// column, as for mcStop.
bool TfrmBasicInfoMemo::GetRowValue(bool hidden, int column, QString& text) const
{
    if (hidden) {
        switch (column) {
        case 1: text = NewID; return true;
        // The depth of the record, at five characters per level: 0000100002 has ten characters and
        // is on level 2.
        case 3: text = QString::number(NewID.size() / 5); return true;
        case 4: case 6: text = QStringLiteral("0"); return true;
        case 5: text = NewID.size() <= 5 ? QStringLiteral("00000") : NewID.left(NewID.size() - 5); return true;
        default: return false;
        }
    }
    switch (column) {
    case mcInput: text = GetBusinessDateText(); return true;
    case mcMemoDate: text = DateToText(date_MemoDate->date()); return true;
    case mcClient: text = Edit_Client->text(); return true;
    case mcWare: text = Edit_Ware->text(); return true;
    case mcContent: text = Edit_Content->toPlainText(); return true;
    // As the list shows the stored flags after a reload.
    case mcPrivate: text = cbx_Private->isChecked() ? QStringLiteral("1") : QStringLiteral("0"); return true;
    case mcExecute: text = cbx_Execute->isChecked() ? QStringLiteral("1") : QStringLiteral("0"); return true;
    case mcPerson: text = Edit_Person->text(); return true;
    default: return false;
    }
}

// Escape and Enter are handled before the base class, as a QDialog would close at once on Escape
// and lose the entries.
void TfrmBasicInfoMemo::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (key == Qt::Key_Escape) {
        event->accept();
        // Nothing can have been edited in view mode, so it closes without asking.
        if (Operation == QLatin1Char('R')) {
            reject();
            return;
        }
        QString answer;
        ShowMessageForm(QStringLiteral("是否保存才编辑的基本信息？"),
                        QStringLiteral("是：保存基本信息，继续录入。\r否：不保存基本信息，并退出。"), QStringLiteral("myyesno"),
                        answer, QStringLiteral("Question"));
        // "myok" is the yes answer. On the list it chooses the current memo, on the edit page it
        // saves; if that does not succeed, the dialog stays open.
        if (answer == QLatin1String("myok")) {
            if (OnListPage())
                bbYesClick();
            else if (SaveMemo()) {
                Saved = true;
                accept();
            }
        } else {
            reject();
        }
        return;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        event->accept();
        // In the two link fields Enter looks up the typed text, with mode '2' instead of the '0'
        // of the field's button. Elsewhere it moves to the next field; an editable QPlainTextEdit
        // takes Enter itself as a line break.
        QWidget* f = focusWidget();
        if (f == Edit_Client)
            pick(Edit_Client, QLatin1Char('B'), QLatin1Char('2'));
        else if (f == Edit_Ware)
            pick(Edit_Ware, QLatin1Char('P'), QLatin1Char('2'));
        else
            focusNextChild();
        return;
    }
    TfrmBaseEditForm::keyPressEvent(event);
}

// Opens one memo by operation: 'M' changes it, 'R' shows it, 'A' adds beside it and 'F' starts
// blank at SelfID. The result is true only after a save, and newId stays empty otherwise.
bool EditBasicInfoMemo(const QString& selfId, int copyFlag, QChar op, int rowNo, const TRecordSavedEvent& onSaved,
                       QString& newId)
{
    newId.clear();
    TfrmBasicInfoMemo dlg(QApplication::activeWindow());
    dlg.Operation = op;
    dlg.CopyFlag = copyFlag;
    dlg.RowNo = rowNo;
    dlg.SelfID = selfId;
    // Set here as well as in LoadMemo, because an add without copy loads nothing and still needs
    // the parent.
    dlg.ParentID = selfId.size() <= 5 ? QStringLiteral("00000") : selfId.left(selfId.size() - 5);
    dlg.OnSaved = onSaved;
    dlg.PageControl1->setTabVisible(0, false);
    dlg.PageControl1->setCurrentWidget(dlg.TabSheet2);
    dlg.date_MemoDate->setDate(GetBusinessDate());
    // Called directly so that the button caption and the hidden check box are right even if no
    // page signal was raised.
    dlg.PageControl1Change();
    dlg.ClientID.clear();
    dlg.WareID.clear();
    dlg.ModifyFlag = 0;
    // 'F' and a plain add start with a blank page. Everything else needs the stored memo first,
    // and if that cannot be loaded the dialog is not shown at all.
    if (!(op == QLatin1Char('F') || (op == QLatin1Char('A') && copyFlag == 0))) {
        if (!dlg.LoadMemo(selfId))
            return false;
        // LoadMemo names the memo loaded; an add of a copy still goes under the opening class.
        dlg.SelfID = selfId;
        // Only 'M' overwrites. An add with copy loads the old values too but keeps the flag at 0,
        // so it is saved as a new memo and needs the right to add.
        if (op == QLatin1Char('M'))
            dlg.ModifyFlag = 1;
    }
    dlg.date_MemoDate->setFocus();
    ExecModal(dlg);
    if (dlg.Saved)
        newId = dlg.NewID;
    return dlg.Saved;
}

// Lists the memos for a partner, goods and text, and returns the chosen one. The record is emptied
// first, so after a cancel it holds nothing from an earlier call.
bool SelectBasicInfoMemo(const QString& clientId, const QString& wareId, const QString& text, TMemoReturn& memo)
{
    memo = TMemoReturn();
    TfrmBasicInfoMemo dlg(QApplication::activeWindow());
    dlg.Operation = QLatin1Char('M');
    // A memo opened from the list is an existing one, so saving it from the edit page has to
    // change it and not add another.
    dlg.ModifyFlag = 1;
    dlg.CopyFlag = 0;
    dlg.FilterClient = clientId;
    dlg.FilterWare = wareId;
    dlg.FilterText = text;
    dlg.date_MemoDate->setDate(GetBusinessDate());
    // Columns first, then the filters' memos, then the page: LoadMemoList needs the grid laid out
    // and the Filter fields already set.
    dlg.SetupGrid();
    dlg.LoadMemoList();
    dlg.PageControl1->setCurrentWidget(dlg.TabSheet1);
    // The list is already the current page after construction, so setting it raises no signal and
    // the caption and check box have to be set by this call.
    dlg.PageControl1Change();
    ExecModal(dlg);
    if (!dlg.Saved)
        return false;
    const int row = dlg.MainGrid->Row();
    const TStringExGrid* link = dlg.MainGrid->LinkGrid();
    // The IDs come from the link grid and the names from the visible cells of the same row.
    memo.ClientID = link->Cells(mlClient, row);
    memo.ClientName = dlg.MainGrid->GetGridCell(mcClient, row);
    memo.WareID = link->Cells(mlWare, row);
    memo.WareName = dlg.MainGrid->GetGridCell(mcWare, row);
    memo.Content = dlg.MainGrid->GetGridCell(mcContent, row);
    return true;
}

// Makes this dialog the editor for records of kind 'M'; run it before such a record is opened
// through the registry.
void InstallMemoEditor()
{
    // The registry passes onSaved before rowNo while EditBasicInfoMemo takes them the other way
    // round, so the lambda reorders them. The last two arguments are not used for memos.
    RegisterBasicInfoEditor('M', [](const QString& selfId, int copyFlag, QChar op, const TRecordSavedEvent& onSaved,
                                    int rowNo, QString& newId, int, const QString&) {
        return EditBasicInfoMemo(selfId, copyFlag, op, rowNo, onSaved, newId);
    });
}
