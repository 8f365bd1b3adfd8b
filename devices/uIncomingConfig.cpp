/*
 * Builds the windows around the caller-ID box: a settings dialog, the black list with its editor,
 * and call counts by customer and by day. The line map goes through ReadCallerLines and
 * WriteCallerLines, while the other settings, the black list and the counts travel through
 * numbered server calls. Reads treat a negative result code as failure, writes accept nothing but
 * 0 as success. The black list loads into QueryDataSet, then copies it to MainGrid for display and
 * to its LinkGrid for the ids; editing and deleting look up those ids by grid row, so both grids
 * must stay aligned. The editor returns a dialog code that tells the list whether to reload.
 */
#include "devices/uIncomingConfig.h"

#include "controls/grid/StringExGrid.h"
#include "forms/DateRangeDialog.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/LoginContext.h"
#include "core/login/ResultCode.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "devices/uIncomingCall.h"
#include "devices/uTelBoxDriver.h"

#include <QtCore/QDate>
#include <QtCore/QPointer>
#include <QtGui/QAction>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

namespace callersetup {

// The reply lands in a local that is dropped, so this suits plain notices with the "myok" button,
// not questions whose answer matters.
void tell(const QString& caption, const QString& text)
{
    QString answer;
    ShowMessageForm(caption, text, QStringLiteral("myok"), answer);
}

// The parent widget owns the button; the layout merely places it. The object name lets other code
// find it by name.
QPushButton* button(QWidget* parent, QLayout* layout, const char* name, const char* caption)
{
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QLatin1String(name));
    // In a QDialog, push buttons are auto-default unless told otherwise, and Enter in an input
    // field would then press one of them.
    b->setAutoDefault(false);
    layout->addWidget(b);
    return b;
}

// The number after "线路"; 0 when there is none.
int lineNumber(const QString& line)
{
    // The prefix is two characters long, so "线路3" gives 3. Text after it that is not a number also
    // gives 0, because toInt fails to 0. Callers subtract 1 to get the zero-based channel.
    return line.startsWith(QStringLiteral("线路")) ? line.mid(2).toInt() : 0;
}

// Reads a cell whichever way it is filled. The line column holds a combo box as cell widget and
// has no item, so the widget must be tried first; a cell with neither gives an empty string.
QString cellText(const QTableWidget* g, int row, int col)
{
    if (auto* c = qobject_cast<QComboBox*>(g->cellWidget(row, col)))
        return c->currentText();
    const QTableWidgetItem* it = g->item(row, col);
    return it ? it->text() : QString();
}

// Counterpart of cellText. On a combo box that cannot be edited, setCurrentText selects a matching
// entry and changes nothing when there is none; an empty text clears the choice because addLineRow
// puts a blank entry first. For plain cells the grid takes ownership of the new item and deletes
// the old one.
void setCell(QTableWidget* g, int row, int col, const QString& text)
{
    if (auto* c = qobject_cast<QComboBox*>(g->cellWidget(row, col)))
        c->setCurrentText(text);
    else
        g->setItem(row, col, new QTableWidgetItem(text));
}

// Starts at column 1, since column 0 holds the row number: a row with a number and nothing else
// still counts as empty and is skipped on saving.
bool rowEmpty(const QTableWidget* g, int row)
{
    for (int c = 1; c < g->columnCount(); ++c)
        if (!cellText(g, row, c).trimmed().isEmpty())
            return false;
    return true;
}

// The rows of a server list into a plain grid, at least `minRows` of them.
void fillTable(QTableWidget* g, TClientDataSet& ds, const QStringList& fields, int minRows)
{
    g->clearContents();
    const int n = ds.Active() ? ds.RecordCount() : 0;
    // The extra row leaves a blank line below the data once the list outgrows the minimum: with
    // minRows 27, 10 records give 27 rows and 30 records give 31.
    g->setRowCount(std::max(minRows, n + 1));
    int row = 0;
    for (ds.First(); ds.Active() && !ds.Eof(); ds.Next(), ++row) {
        g->setItem(row, 0, new QTableWidgetItem(QString::number(row + 1)));
        // Field c goes to column c + 1, because column 0 is taken by the row number; the order of
        // `fields` is therefore the order of the columns.
        for (int c = 0; c < fields.size(); ++c)
            g->setItem(row, c + 1, new QTableWidgetItem(ds.FieldByName(fields[c]).AsString()));
    }
}

} // namespace callersetup

// ---- settings dialog

TfrmIncomingConfig::TfrmIncomingConfig(QWidget* parent) : TfrmBaseForm(parent)
{
    using callersetup::button;
    setObjectName(QStringLiteral("frmIncomingConfig"));
    setWindowTitle(QStringLiteral("电话盒设置"));
    auto* root = new QVBoxLayout(this);
    auto* pages = new QTabWidget(this);
    root->addWidget(pages);

    auto* basic = new QWidget(pages);
    auto* b = new QVBoxLayout(basic);
    rbAutoAnswer = new QRadioButton(QStringLiteral("来电自动接听"), basic);
    rbPopup = new QRadioButton(QStringLiteral("来电弹出提示"), basic);
    chkAutoRecord = new QCheckBox(QStringLiteral("接听电话时开始录音"), basic);
    chkBlackList = new QCheckBox(QStringLiteral("启用黑名单设置"), basic);
    rbPopup->setChecked(true);
    for (QWidget* w : std::initializer_list<QWidget*>{rbAutoAnswer, rbPopup, chkAutoRecord, chkBlackList})
        b->addWidget(w);
    auto* bb = new QHBoxLayout;
    btnSave = button(basic, bb, "btnSave", "保存(&S)");
    btnClose = button(basic, bb, "btnClose", "关闭");
    b->addLayout(bb);
    pages->addTab(basic, QStringLiteral("基本设置"));

    auto* lines = new QWidget(pages);
    auto* l = new QVBoxLayout(lines);
    LineGrid = new QTableWidget(0, 4, lines);
    LineGrid->setObjectName(QStringLiteral("LineGrid"));
    LineGrid->setHorizontalHeaderLabels({QStringLiteral("行号"), QStringLiteral("设备线路"), QStringLiteral("设备序列号"), QStringLiteral("对应电话")});
    LineGrid->setContextMenuPolicy(Qt::ActionsContextMenu);
    miAddLine = new QAction(QStringLiteral("增加线路"), LineGrid);
    miDeleteLine = new QAction(QStringLiteral("删除线路"), LineGrid);
    LineGrid->addActions({miAddLine, miDeleteLine});
    l->addWidget(LineGrid);
    auto* lb = new QHBoxLayout;
    btnSerial = button(lines, lb, "btnSerial", "...");
    btnSaveLines = button(lines, lb, "btnSaveLines", "保存");
    btnCloseLines = button(lines, lb, "btnCloseLines", "关闭");
    l->addLayout(lb);
    pages->addTab(lines, QStringLiteral("线路设置"));

    // Copies the widgets into the fields that btnSaveClick sends. AnswerMode is 0 for answering at
    // once and 1 for the pop-up.
    auto readFlags = [this] {
        AnswerMode = rbAutoAnswer->isChecked() ? 0 : 1;
        Record = chkAutoRecord->isChecked() ? 1 : 0;
        BlackList = chkBlackList->isChecked() ? 1 : 0;
    };
    // clicked fires on user action, not on setChecked. With toggled, the first setChecked in Load
    // could run readFlags while the check boxes still show old values, and overwrite the Record
    // and BlackList just read from the server.
    for (QAbstractButton* w : std::initializer_list<QAbstractButton*>{rbAutoAnswer, rbPopup, chkAutoRecord, chkBlackList})
        connect(w, &QAbstractButton::clicked, this, readFlags);
    connect(btnSave, &QPushButton::clicked, this, &TfrmIncomingConfig::btnSaveClick);
    connect(btnSaveLines, &QPushButton::clicked, this, &TfrmIncomingConfig::btnSaveLinesClick);
    connect(btnSerial, &QPushButton::clicked, this, &TfrmIncomingConfig::btnSerialClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnCloseLines, &QPushButton::clicked, this, &QDialog::reject);
    connect(miAddLine, &QAction::triggered, this, [this] { addLineRow({}, {}, {}); });
    connect(miDeleteLine, &QAction::triggered, this, [this] {
        // The last remaining row cannot be removed, and currentRow is -1 while no cell is current.
        if (LineGrid->rowCount() > 1 && LineGrid->currentRow() >= 0)
            LineGrid->removeRow(LineGrid->currentRow());
    });
    FormCreate();
}

// Appends one row to the line grid, used for stored lines as well as for blank ones to fill in.
// Column 1 gets a combo box, the others plain items.
void TfrmIncomingConfig::addLineRow(const QString& line, const QString& serial, const QString& telephone)
{
    const int row = LineGrid->rowCount();
    LineGrid->insertRow(row);
    auto* combo = new QComboBox(LineGrid);
    combo->addItem(QString());
    for (int i = 1; i <= 8; ++i)
        combo->addItem(QStringLiteral("线路%1").arg(i));
    // Entries are blank and 线路1 to 线路8. A stored name outside these matches nothing, so the box
    // stays on the blank entry.
    combo->setCurrentText(line);
    LineGrid->setCellWidget(row, 1, combo);
    // The row is looked up when the choice is made, as a row number captured here would be wrong
    // once a row above is deleted. activated fires on user choice alone, so LineChosen can reset
    // the box without calling itself again.
    connect(combo, &QComboBox::activated, this, [this, combo] {
        for (int r = 0; r < LineGrid->rowCount(); ++r)
            if (LineGrid->cellWidget(r, 1) == combo)
                return LineChosen(r);
    });
    // A row without line and serial gets no number; others are numbered from 1.
    LineGrid->setItem(row, 0, new QTableWidgetItem(line.isEmpty() && serial.isEmpty() ? QString() : QString::number(row + 1)));
    LineGrid->setItem(row, 2, new QTableWidgetItem(serial));
    LineGrid->setItem(row, 3, new QTableWidgetItem(telephone));
}

// Fills both pages before the dialog is shown: the stored lines plus one blank row for a new
// entry, then the options from the server.
void TfrmIncomingConfig::Load()
{
    LineGrid->setRowCount(0);
    for (const TCallerLine& l : ReadCallerLines())
        addLineRow(l.line, l.serial, l.telephone);
    addLineRow({}, {}, {});
    TClientDataSet row;
    AttachToServer(row);
    const int rc = PullPrepared(row, QStringLiteral("QueryProvider"),
                                [] { return ResultCode(CallServer(1352, {GetUserID(), GetCompanyID(), 0})); });
    // Defaults come first, so a failed call or an empty answer leaves the pop-up on, recording and
    // black list off, and IndexID at 0.
    IndexID = 0, AnswerMode = 1, Record = 0, BlackList = 0;
    if (rc >= 0 && row.Active() && !row.IsEmpty()) {
        row.First();
        IndexID = row.FieldByName(QStringLiteral("IndexID")).AsString().toLongLong();
        // Any non-zero value is brought to 1, so the fields hold just 0 or 1 when they are sent
        // back.
        AnswerMode = row.FieldByName(QStringLiteral("IncomingConfigID")).AsString().toInt() != 0 ? 1 : 0;
        Record = row.FieldByName(QStringLiteral("AutoRecord")).AsString().toInt() != 0 ? 1 : 0;
        BlackList = row.FieldByName(QStringLiteral("AAAAABR")).AsString().toInt() != 0 ? 1 : 0;
    }
    (AnswerMode ? rbPopup : rbAutoAnswer)->setChecked(true);
    chkAutoRecord->setChecked(Record);
    chkBlackList->setChecked(BlackList);
}

// Sends the fields, not the widgets; Load and readFlags keep the two in step. The dialog stays
// open whatever the result.
void TfrmIncomingConfig::btnSaveClick()
{
    const int rc = ResultCode(CallServer(1351, {GetUserID(), GetCompanyID(), IndexID, AnswerMode, Record, BlackList, QString(), 0}));
    QString answer;
    ShowMessageForm(QStringLiteral("系统提示！"), rc == 0 ? QStringLiteral("数据保存成功！") : QStringLiteral("数据保存失败！"),
                    QStringLiteral("myok"), answer);
}

// Keeps each line to one row. If row 0 already has 线路1 and the user picks 线路1 in row 2, row 2 goes
// back to blank after the message. Blank choices may repeat and return early.
void TfrmIncomingConfig::LineChosen(int row)
{
    using namespace callersetup;
    const QString line = cellText(LineGrid, row, 1);
    if (line.trimmed().isEmpty())
        return;
    for (int r = 0; r < LineGrid->rowCount(); ++r) {
        if (r != row && !rowEmpty(LineGrid, r) && cellText(LineGrid, r, 1) == line) {
            tell(QStringLiteral("提示信息"), QStringLiteral("设备线路不允许重复！"));
            setCell(LineGrid, row, 1, QString());
            return;
        }
    }
}

// Reads the serial number of the box behind the current row's line. The driver must be loaded and
// initialised before a channel can be asked, so these tests precede the look at the row; without a
// current row nothing happens.
void TfrmIncomingConfig::btnSerialClick()
{
    using namespace callersetup;
    if (!TelBoxDriverExists() || !LoadTelBoxDriver()) {
        tell(QStringLiteral("提示信息"), QStringLiteral("加载动态连接库失败！"));
        return;
    }
    TTelBoxDriver* box = TelBox();
    if (box->TV_Initialize() < 1) {
        tell(QStringLiteral("提示！"), QStringLiteral("设备初始化失败！"));
        return;
    }
    const int row = LineGrid->currentRow();
    if (row < 0)
        return;
    const QString line = cellText(LineGrid, row, 1);
    if (line.trimmed().isEmpty()) {
        tell(QStringLiteral("提示信息"), QStringLiteral("请先选择设备线路！"));
        return;
    }
    // The driver counts channels from 0 and the captions from 1: 线路3 is channel 2.
    const int channel = lineNumber(line) - 1;
    // TV_ReInit runs just when the channel does not report itself initialised; the serial is read
    // if either call succeeds.
    if (!box->TV_GetInitState(channel) && !box->TV_ReInit(channel)) {
        tell(QStringLiteral("提示信息"), QStringLiteral("设备初始化失败,不能取得板卡序列号！"));
        // Clearing the cell keeps an old serial from being stored for a channel that did not
        // answer, since btnSaveLinesClick refuses a row without serial.
        setCell(LineGrid, row, 2, QString());
        return;
    }
    setCell(LineGrid, row, 2, FormatTelSerial(box->TV_GetSerial(channel)));
}

// Collects every filled row before writing, so a fault in any row leaves the stored line map
// untouched. Rows that are wholly empty are passed over.
void TfrmIncomingConfig::btnSaveLinesClick()
{
    using namespace callersetup;
    QList<TCallerLine> lines;
    for (int r = 0; r < LineGrid->rowCount(); ++r) {
        if (rowEmpty(LineGrid, r))
            continue;
        const QString line = cellText(LineGrid, r, 1).trimmed(), serial = cellText(LineGrid, r, 2).trimmed(),
                      tel = cellText(LineGrid, r, 3).trimmed();
        // The first missing value from left to right decides the message: a row with nothing but a
        // telephone is told about the line, not about the serial.
        const char* fault = line.isEmpty() ? "设备线路是必选项！" : serial.isEmpty() ? "设备序列号不能为空！" : tel.isEmpty() ? "电话号不能为空！" : nullptr;
        if (fault) {
            tell(QStringLiteral("提示信息"), QString::fromUtf8(fault));
            return;
        }
        // The zero-based channel is stored beside the caption, so 线路1 is saved with 0 and 线路8 with
        // 7.
        lines << TCallerLine{lineNumber(line) - 1, line, serial, tel};
    }
    WriteCallerLines(lines);
    tell(QStringLiteral("提示信息"), QStringLiteral("设置保存成功！"));
}

void ShowIncomingCallSetup()
{
    TfrmIncomingConfig dialog;
    // Must come before ExecModal, which runs until the dialog closes; the constructor alone leaves
    // the line grid empty.
    dialog.Load();
    ExecModal(dialog);
}

// ---- black list

TfrmQueryBlackList::TfrmQueryBlackList(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    setObjectName(QStringLiteral("frmQueryBlackList"));
    // The form deletes itself when closed, so whoever keeps it needs a QPointer rather than a
    // plain pointer.
    setAttribute(Qt::WA_DeleteOnClose);
    QueryOptions = qoAskCondition | qoCloseOnLoadFail;
    struct Item {
        const char* name;
        void (TfrmQueryBlackList::*slot)();
    };
    for (const Item& it : {Item{"tbAdd", &TfrmQueryBlackList::tbAddClick}, Item{"tbEdit", &TfrmQueryBlackList::tbEditClick},
                           Item{"tbDel", &TfrmQueryBlackList::tbDelClick}}) {
        QAction* a = ToolItem(QLatin1String(it.name));
        if (!a)
            continue;
        a->setVisible(true);
        a->setEnabled(true);
        // Drops whatever this form already had connected to the action; otherwise one click would
        // run the earlier handler as well as the new slot.
        disconnect(a, &QAction::triggered, this, nullptr);
        connect(a, &QAction::triggered, this, it.slot);
    }
}

void TfrmQueryBlackList::DefineColumns()
{
    QueryTitle = QStringLiteral("黑名单设置");
    if (lblCaption)
        lblCaption->setText(QueryTitle);
    setWindowTitle(QueryTitle);
    const char* captions[] = {"行号", "客户类型", "公司名称", "备注"};
    for (int i = 0; i < 4; ++i)
        Columns[size_t(i)].ColCaption = QString::fromUtf8(captions[i]);
    // Four visible columns and four in the link grid, which ShowQueryData fills with IndexID,
    // ClientType, ClientID and a blank.
    DefColCount = 4;
    LinkColCount = 4;
    TfrmBaseQueryForm::DefineColumns();
}

// Loads the list for the selected company into QueryDataSet without touching the grid;
// ShowQueryData must follow to display it. On a negative code the user sees the message and the
// rows on screen stay as they were.
bool TfrmQueryBlackList::LoadData()
{
    TfrmBaseQueryForm::LoadData();
    const int rc = PullPrepared(QueryDataSet, QStringLiteral("QueryProvider"),
                                [this] { return ResultCode(CallServer(1353, {GetUserID(), GetSelectedCompanyID(), 0})); });
    if (rc < 0) {
        ShowResultCodeMessage(rc);
        return false;
    }
    return true;
}

bool TfrmQueryBlackList::ShowQueryData()
{
    TStringExGrid* link = MainGrid->LinkGrid();
    MainGrid->ClearAllRows();
    const int n = QueryDataSet.Active() ? QueryDataSet.RecordCount() : 0;
    // Data starts at row 1, so n + 2 leaves room for row 0 and one blank row at the end: 30
    // entries give 32 rows, and up to 26 keep the minimum of 28.
    MainGrid->SetRowCount(std::max(28, n + 2));
    int row = 1;
    auto f = [this](const char* name) { return QueryDataSet.FieldByName(QLatin1String(name)).AsString(); };
    for (QueryDataSet.First(); QueryDataSet.Active() && !QueryDataSet.Eof(); QueryDataSet.Next(), ++row) {
        MainGrid->SetRows(row, {QString::number(row), f("TypeName"), f("ClientName"), f("Remark")});
        // The ids go to the same row number as the visible texts; tbEditClick and tbDelClick rely
        // on this match.
        if (link)
            link->SetRows(row, {f("IndexID"), f("ClientType"), f("ClientID"), QString()});
    }
    return true;
}

// AskQueryCondition is the default "yes", so ShowQuery loads and fills at once.
void TfrmQueryBlackList::tbAddClick()
{
    // The list is read again after an accepted editor and redrawn if that load succeeds; a
    // cancelled editor costs no server call.
    if (ShowBlacklistEditor(489, QStringLiteral("A"), 0, 0, QString(), QString(), QString()) == QDialog::Accepted && LoadData())
        ShowQueryData();
}

void TfrmQueryBlackList::tbEditClick()
{
    TStringExGrid* link = MainGrid->LinkGrid();
    const int row = MainGrid->Row();
    // Filler rows below the data have no IndexID in the link grid, so a blank cell there means
    // there is nothing to edit.
    if (!link || row < 1 || link->Cells(0, row).trimmed().isEmpty())
        return;
    if (ShowBlacklistEditor(489, QStringLiteral("M"), link->Cells(0, row).toLongLong(), link->Cells(1, row).toInt(), link->Cells(2, row),
                            MainGrid->Cells(2, row), MainGrid->Cells(3, row))
            == QDialog::Accepted
        && LoadData())
        ShowQueryData();
}

void TfrmQueryBlackList::OpenRowDetail() { tbEditClick(); }

// Deletes through the same server call as the editor, with "D" as operation. The IndexID picks the
// entry; type, client and remark are sent as 0 and blanks.
void TfrmQueryBlackList::tbDelClick()
{
    TStringExGrid* link = MainGrid->LinkGrid();
    const int row = MainGrid->Row();
    if (!link || row < 1 || link->Cells(0, row).trimmed().isEmpty())
        return;
    const int rc = ResultCode(CallServer(1354, {GetUserID(), GetCompanyID(), link->Cells(0, row).toLongLong(), QStringLiteral("D"), 0,
                                                QString(), QString(), 0}));
    if (rc != 0) {
        callersetup::tell(QStringLiteral("提示！"), QStringLiteral("数据删除失败！"));
        return;
    }
    callersetup::tell(QStringLiteral("提示！"), QStringLiteral("数据删除成功！"));
    MainGrid->DeleteRow(row);
    // Removes the id row unless deleting from MainGrid already took it along. From 28 rows each,
    // MainGrid drops to 27: a link grid still at 28 loses its row here, one at 27 is left alone. A
    // row too many or too few would shift the ids below, and the next edit or delete would hit
    // another entry.
    if (link->RowCount() > MainGrid->RowCount())
        link->DeleteRow(row);
}

TfrmQueryBlackList* ShowCallBlackList(int rightNo)
{
    // The QPointer turns null if the form is destroyed during ShowQuery, so the caller gets null
    // instead of a dangling pointer.
    QPointer<TfrmQueryBlackList> w = new TfrmQueryBlackList;
    w->ShowQuery(rightNo, QString(), QString(), QStringLiteral("00000"));
    return w;
}

TfrmEditBlacklist::TfrmEditBlacklist(QWidget* parent) : TfrmBaseForm(parent)
{
    using callersetup::button;
    setObjectName(QStringLiteral("frmEditBlacklist"));
    setWindowTitle(QStringLiteral("黑名单设置"));
    auto* root = new QFormLayout(this);
    auto* kinds = new QHBoxLayout;
    rbFormal = new QRadioButton(QStringLiteral("正式客户"), this);
    rbSorted = new QRadioButton(QStringLiteral("分类客户"), this);
    rbFormal->setChecked(true);
    kinds->addWidget(rbFormal);
    kinds->addWidget(rbSorted);
    root->addRow(QStringLiteral("客户分类"), kinds);
    auto* client = new QHBoxLayout;
    edtClient = new QLineEdit(this);
    edtClient->setObjectName(QStringLiteral("edtClient"));
    // The name can be entered through the picker alone, so the text shown always comes with a
    // matching ClientID.
    edtClient->setReadOnly(true);
    client->addWidget(edtClient);
    btnClient = button(this, client, "btnClient", "...");
    root->addRow(QStringLiteral("单位名称"), client);
    mmRemark = new QPlainTextEdit(this);
    root->addRow(QStringLiteral("备注"), mmRemark);
    auto* buttons = new QHBoxLayout;
    btnSave = button(this, buttons, "btnSave", "保存");
    btnCancel = button(this, buttons, "btnCancel", "取消");
    root->addRow(buttons);
    connect(btnClient, &QPushButton::clicked, this, &TfrmEditBlacklist::btnClientClick);
    connect(btnSave, &QPushButton::clicked, this, &TfrmEditBlacklist::btnSaveClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    FormCreate();
}

void TfrmEditBlacklist::btnClientClick()
{
    QString id, name;
    // The picker is a std::function that may be unset, and calling an empty one throws, hence the
    // test first. When the pick is cancelled, type, id and name all keep their values.
    if (!IncomingCallPicker() || !IncomingCallPicker()(rbFormal->isChecked() ? QLatin1Char('B') : QLatin1Char('C'), id, name))
        return;
    // The type is fixed together with the id: 1 for a pick of kind 'B', 2 for kind 'C'. Switching
    // the radio button afterwards changes neither until the next pick.
    ClientType = rbFormal->isChecked() ? 1 : 2;
    ClientID = id;
    edtClient->setText(name);
}

// Serves adding and changing alike: Operation is "A" with IndexID 0 for a new entry, or "M" with
// the id of an existing one. The client name is tested because it is blank until a client has been
// picked.
void TfrmEditBlacklist::btnSaveClick()
{
    if (edtClient->text().trimmed().isEmpty()) {
        callersetup::tell(QStringLiteral("提示！"), QStringLiteral("请选择要加入黑名单的往来单位！"));
        edtClient->setFocus();
        return;
    }
    const int rc = ResultCode(CallServer(1354, {GetUserID(), GetCompanyID(), IndexID, Operation, ClientType, ClientID,
                                                mmRemark->toPlainText().trimmed(), 0}));
    callersetup::tell(QStringLiteral("提示！"), rc == 0 ? QStringLiteral("数据保存成功！") : QStringLiteral("数据保存失败！"));
    accept();
}

// The first argument is unnamed and has no effect. The client arguments count for "M" alone; with
// "A" the dialog opens blank.
int ShowBlacklistEditor(int, const QString& operation, qint64 indexId, int clientType, const QString& clientId,
                        const QString& clientName, const QString& remark)
{
    TfrmEditBlacklist dialog;
    dialog.Operation = operation;
    dialog.IndexID = indexId;
    if (operation == QLatin1String("M")) {
        dialog.ClientType = clientType;
        dialog.ClientID = clientId;
        (clientType == 2 ? dialog.rbSorted : dialog.rbFormal)->setChecked(true);
        dialog.edtClient->setText(clientName);
        dialog.mmRemark->setPlainText(remark);
        // When changing an entry its client is locked, which leaves the remark as the one thing to
        // edit.
        for (QWidget* w : std::initializer_list<QWidget*>{dialog.rbFormal, dialog.rbSorted, dialog.edtClient, dialog.btnClient})
            w->setEnabled(false);
    }
    return ExecModal(dialog);
}

// ---- call counts

TfrmIncomingTelegramStat::TfrmIncomingTelegramStat(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    setObjectName(QStringLiteral("frmIncomingTelegramStat"));
    setAttribute(Qt::WA_DeleteOnClose);
    QueryOptions = 0;
    DateStatGrid = new QTableWidget(0, 3, this);
    DateStatGrid->setObjectName(QStringLiteral("DateStatGrid"));
    DateStatGrid->setHorizontalHeaderLabels({QStringLiteral("行号"), QStringLiteral("日期"), QStringLiteral("次数")});
    if (layout())
        layout()->addWidget(DateStatGrid);
    if (QAction* q = ToolItem(QStringLiteral("tbQuery"))) {
        q->setVisible(true);
        q->setEnabled(true);
        // As in the black list, earlier connections to this form are dropped so that one click
        // asks for the date range once.
        disconnect(q, &QAction::triggered, this, nullptr);
        connect(q, &QAction::triggered, this, [this] { Query(); });
    }
}

void TfrmIncomingTelegramStat::DefineColumns()
{
    QueryTitle = QStringLiteral("来电查询");
    if (lblCaption)
        lblCaption->setText(QueryTitle);
    setWindowTitle(QueryTitle);
    const char* captions[] = {"行号", "客户类型", "公司名称", "次数"};
    for (int i = 0; i < 4; ++i)
        Columns[size_t(i)].ColCaption = QString::fromUtf8(captions[i]);
    DefColCount = 4;
    TfrmBaseQueryForm::DefineColumns();
}

// Asks for a date range, then fills the upper grid per client and DateStatGrid per day. Returns
// false if the range is cancelled or the client counts fail to load, which ShowIncomingCallQuery
// uses to discard the form.
bool TfrmIncomingTelegramStat::Query()
{
    QString start = StartDateText, end = EndDateText;
    if (!SelectDateRange(QStringLiteral("请选择统计时间"), start, end, false))
        return false;
    // Ten characters are exactly yyyy-MM-dd, so a time part is cut off; the fromString below needs
    // that form. The texts are kept as the preset for the next query.
    StartDateText = start.left(10);
    EndDateText = end.left(10);
    setWindowTitle(QStringLiteral("来电查询【日期:%1至%2】").arg(StartDateText, EndDateText));
    const QString from = StartDateText;
    // The title shows the chosen end, but the server is given the following day: an end on the
    // 31st is sent as the 1st of the next month.
    const QString to = QDate::fromString(EndDateText, QStringLiteral("yyyy-MM-dd")).addDays(1).toString(QStringLiteral("yyyy-MM-dd"));
    // Both counts share QueryDataSet, so the rows of "C" must be copied to MainGrid before "D" is
    // loaded over them.
    auto load = [&](const char* kind) {
        return PullPrepared(QueryDataSet, QStringLiteral("QueryProvider"), [&] {
            return ResultCode(CallServer(1350, {GetUserID(), GetSelectedCompanyID(), QLatin1String(kind), from, to, 0}));
        });
    };
    int rc = load("C");
    if (rc < 0) {
        ShowResultCodeMessage(rc);
        return false;
    }
    MainGrid->ClearAllRows();
    const int n = QueryDataSet.RecordCount();
    MainGrid->SetRowCount(std::max(28, n + 2));
    int row = 1;
    for (QueryDataSet.First(); !QueryDataSet.Eof(); QueryDataSet.Next(), ++row)
        MainGrid->SetRows(row, {QString::number(row), QueryDataSet.FieldByName(QStringLiteral("ClientType")).AsString(),
                                QueryDataSet.FieldByName(QStringLiteral("ClientName")).AsString(),
                                QueryDataSet.FieldByName(QStringLiteral("IncomingCount")).AsString()});
    rc = load("D");
    if (rc >= 0)
        callersetup::fillTable(DateStatGrid, QueryDataSet, {QStringLiteral("DateTimes"), QStringLiteral("IncomingCount")}, 27);
    return true;
}

TfrmIncomingTelegramStat* ShowIncomingCallQuery(int rightNo)
{
    QPointer<TfrmIncomingTelegramStat> w = new TfrmIncomingTelegramStat;
    // Query offers these two texts as the preset range, so they must be set before it runs.
    w->StartDateText = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    w->EndDateText = QDate::currentDate().addDays(1).toString(QStringLiteral("yyyy-MM-dd"));
    w->ShowQuery(rightNo, QString(), QString(), QStringLiteral("00000"));
    // Keeps the still empty form out of sight while the date range is asked; ShowForm brings it up
    // once there are counts to show.
    w->hide();
    if (!w->Query()) {
        // The form is deleted by hand, because it is not closed on this path and WA_DeleteOnClose
        // would not act.
        delete w.data();
        return nullptr;
    }
    w->ShowForm();
    return w;
}
