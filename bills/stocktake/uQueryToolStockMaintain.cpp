/*
 * Shows the tool stock lines of one company in a grid and lets the user add a line, delete it, or
 * take part of it off as scrapped or lost. LoadLines fetches the rows into Lines and FillLines
 * paints them, so a grid row is always read back through Lines. A change passes the company check,
 * a dialog or question, and a stricter company check; then one server call changes the stock and
 * call 1306 writes the change record. The two dialogs only validate and hold the input; the main
 * window does the calling.
 */
#include "bills/stocktake/uQueryToolStockMaintain.h"

#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/LoginContext.h"
#include "core/login/ResultCode.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "core/lookup/WareUtils.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/util/NumberUtils.h"
#include "masterdata/select/uSelectBasic.h"

#include <QtCore/QDate>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>
#include <algorithm>
#include <exception>

namespace ycb::stocktake {

namespace {

// Stock type sent with every server call made here, so reads, changes and change records stay on
// the same kind of stock.
const QString kToolType = QStringLiteral("00002");
const QString kNoConnection = QStringLiteral("连接服务器失败，请检查网络是否正确连接。");

// Working columns (the fields of 1308 after the row number).
enum ToolCol { tRow, tPartner, tGoods, tCode, tProduced, tBatch, tType, tRefer, tQty, tB, tP, tR, tPartnerId, tGoodsId, tTypeId, tNegative };
// Must stay in the order of ToolCol, shifted by one because tRow has no field: kToolFields[0]
// fills tPartner (1) and kToolFields[7] fills tQty (8). A field added in one list only would move
// all later values to wrong positions.
const char* const kToolFields[] = {"单位名称", "商品名称", "商品编号", "生产日期", "批号", "库存类型", "参考数量", "数量",
                                   "BID",      "PID",      "RID",      "B_ID",     "P_ID", "R_ID",     "negative"};

// Message with a single confirm button; the answer is required by ShowMessageForm but has no
// meaning here and is dropped.
void toolBox(const QString& caption, const QString& text, const QString& icon = QString())
{
    QString answer;
    ShowMessageForm(caption, text, QStringLiteral("myok"), answer, icon);
}

// ISO form, for example 2024-03-05, which fits the 9999-99-99 input mask of the date edits.
QString today() { return QDate::currentDate().toString(Qt::ISODate); }

// A picked master record (kind B partner, P goods, E employee) into the edit; its SelfID.
bool pickRecord(QChar kind, QLineEdit* edit, QString& id)
{
    ycb::TBaseArray picks;
    // The text already in the edit goes to the picker as its starting text. When nothing is
    // picked, edit and id both keep their former values, so an earlier choice survives a cancelled
    // pick.
    if (!SelectBasic(kind, QLatin1Char('0'), edit->text().trimmed(), QStringLiteral("00000"), QString(), 0, 0, picks) || picks.isEmpty())
        return false;
    // Only the first picked record counts. Id and name are set together so that the edit shows the
    // record the id stands for.
    id = picks.first().SelfID;
    edit->setText(picks.first().LongName);
    return true;
}

// A read-only edit with a picker button beside it.
QLineEdit* pickerEdit(QWidget* parent, QFormLayout* form, const char* name, const QString& caption, const std::function<void()>& pick)
{
    auto* row = new QHBoxLayout;
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    auto* b = new QToolButton(parent);
    b->setText(QStringLiteral("..."));
    // The button is named after its edit, so "Edit1" gets "Edit1Button".
    b->setObjectName(QLatin1String(name) + QStringLiteral("Button"));
    row->addWidget(e);
    row->addWidget(b);
    form->addRow(caption, row);
    // The dialog is the context object of the connection, so the callback, which captures the
    // dialog, is dropped when the dialog is destroyed.
    QObject::connect(b, &QToolButton::clicked, parent, pick);
    return e;
}

QLineEdit* plainEdit(QWidget* parent, QFormLayout* form, const char* name, const QString& caption)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    form->addRow(caption, e);
    return e;
}

// Cancel is wired to reject here, but OK is left unconnected: each dialog connects its own
// btnOKClick, which calls accept only after its checks pass.
void addOkCancel(QDialog* d, QVBoxLayout* root, QPushButton*& ok, QPushButton*& cancel)
{
    auto* buttons = new QHBoxLayout;
    ok = new QPushButton(QStringLiteral("确认"), d);
    ok->setObjectName(QStringLiteral("btnOK"));
    cancel = new QPushButton(QStringLiteral("取消"), d);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    root->addLayout(buttons);
    QObject::connect(cancel, &QPushButton::clicked, d, &QDialog::reject);
}

// One server call of the list; the result, or nothing after the connection message.
std::optional<int> toolCall(int disp, const QVariantList& args)
{
    // Only an exception gives nullopt, and the user has then been told already, so callers just
    // return. A negative result code comes back as a normal value without a message; the caller
    // has to test for it.
    try {
        return ResultCode(CallServer(disp, args));
    } catch (const std::exception&) {
        toolBox(QStringLiteral("错误"), kNoConnection, QStringLiteral("stop"));
        return std::nullopt;
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------
// 新添加工具

TfrmInsertToolStockMaintain::TfrmInsertToolStockMaintain(const QString& negative, QWidget* parent)
    : TfrmBaseForm(parent), Negative(negative)
{
    setObjectName(QStringLiteral("frmInsertToolStockMaintain"));
    setWindowTitle(QStringLiteral("新添加工具"));
    auto* root = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    root->addLayout(form);
    // The numbers 1 to 3 are the tags PickField understands; eventFilter maps the same three edits
    // to the same tags.
    Edit1 = pickerEdit(this, form, "Edit1", QStringLiteral("往来单位："), [this] { PickField(1); });
    Edit2 = pickerEdit(this, form, "Edit2", QStringLiteral("商品全名："), [this] { PickField(2); });
    Edit3 = pickerEdit(this, form, "Edit3", QStringLiteral("经 办 人："), [this] { PickField(3); });
    Edit9 = plainEdit(this, form, "Edit9", QStringLiteral("购入日期："));
    Edit4 = plainEdit(this, form, "Edit4", QStringLiteral("生产日期："));
    for (QLineEdit* e : {Edit9, Edit4}) {
        e->setInputMask(QStringLiteral("9999-99-99"));
        e->setText(today());
    }
    Edit5 = plainEdit(this, form, "Edit5", QStringLiteral("批    号："));
    Edit5->setMaxLength(50);
    edtQuantity = plainEdit(this, form, "edtQuantity", QStringLiteral("数    量："));
    // Built by hand instead of with plainEdit because the label has to be kept in a member, so
    // that label and edit can be shown or hidden together.
    Edit7 = new QLineEdit(this);
    Edit7->setObjectName(QStringLiteral("Edit7"));
    lblReferQuantity = new QLabel(QStringLiteral("参考数量："), this);
    form->addRow(lblReferQuantity, Edit7);
    // Without reference quantities in use (option 24) their field is not offered.
    lblReferQuantity->setVisible(SysOption(24));
    Edit7->setVisible(SysOption(24));
    Edit8 = plainEdit(this, form, "Edit8", QStringLiteral("备注信息："));
    Edit8->setMaxLength(200);
    addOkCancel(this, root, btnOK, btnCancel);
    connect(btnOK, &QPushButton::clicked, this, &TfrmInsertToolStockMaintain::btnOKClick);
    // Lets eventFilter open the picker on a double click or Return inside these edits, besides the
    // button next to them.
    for (QLineEdit* e : {Edit1, Edit2, Edit3})
        e->installEventFilter(this);
    FormCreate();
}

bool TfrmInsertToolStockMaintain::eventFilter(QObject* watched, QEvent* event)
{
    // Tag 0 stands for any other watched object; its events go on to the base form.
    const int tag = watched == Edit1 ? 1 : watched == Edit2 ? 2 : watched == Edit3 ? 3 : 0;
    if (tag > 0 && (event->type() == QEvent::MouseButtonDblClick
                    || (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return))) {
        PickField(tag);
        // Returning true consumes the event, so the Return key that opened the picker does not
        // also act on the edit or the dialog.
        return true;
    }
    return TfrmBaseForm::eventFilter(watched, event);
}

// Each successful pick leads to the next field: starting at 1, the user is asked for partner,
// goods and employee in turn, and the focus then lands on Edit4. A cancelled pick ends the chain
// there and keeps what was chosen before. Starting at 2 or 3 runs only the rest of the chain.
void TfrmInsertToolStockMaintain::PickField(int tag)
{
    if (tag == 1 && pickRecord(QLatin1Char('B'), Edit1, PartnerID))
        PickField(2);
    else if (tag == 2 && pickRecord(QLatin1Char('P'), Edit2, WareID))
        PickField(3);
    else if (tag == 3 && pickRecord(QLatin1Char('E'), Edit3, EmployeeID))
        Edit4->setFocus();
}

void TfrmInsertToolStockMaintain::btnOKClick()
{
    // The range test uses the numbers as typed; rounding comes after it, and the results are kept
    // in members because the caller reads them once the dialog has closed.
    const double refer = ParseFloat(Edit7->text()), qty = ParseFloat(edtQuantity->text());
    if (IsInputOutOfRange(refer, qty))
        return;
    ReferQuantity = RoundByKind(1, refer);
    Quantity = RoundByKind(1, qty);
    const auto refuse = [this](const QString& text) {
        toolBox(QStringLiteral("错误"), text, QStringLiteral("stop"));
        edtQuantity->setFocus();
    };
    // Tested after rounding, so an entry so small that it rounds to nothing is refused as well.
    // The tolerance avoids comparing a double with exact zero.
    if (std::fabs(Quantity) < 1e-9)
        return refuse(QStringLiteral("【工具数量】不能为零!"));
    // Only the text "0" forbids negative quantities; with any other value of Negative, -2 is
    // accepted.
    if (Quantity < 0 && Negative.trimmed() == QLatin1String("0"))
        return refuse(QStringLiteral("【工具数量】不允许为负数!"));
    accept();
}

// ---------------------------------------------------------------------------------------------
// 工具报废 / 工具丢失

TfrmToolStockUselessAndLose::TfrmToolStockUselessAndLose(const QString& partnerName, const QString& goodsName, int kind,
                                                         double lineQuantity, QWidget* parent)
    : TfrmBaseForm(parent), Word(kind == 3 ? QStringLiteral("报废") : QStringLiteral("丢失")), LineQuantity(lineQuantity)
{
    // Word, already set in the initializer list, supplies the title, two labels and the start of
    // the error texts, so one form serves both operations. Kind 3 gives 报废, any other kind 丢失.
    setObjectName(QStringLiteral("frmToolStockUselessAndLose"));
    setWindowTitle(QStringLiteral("工具") + Word);
    auto* root = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    root->addLayout(form);
    Edit1 = plainEdit(this, form, "Edit1", QStringLiteral("往来单位："));
    Edit2 = plainEdit(this, form, "Edit2", QStringLiteral("商品全名："));
    Edit1->setText(partnerName);
    Edit2->setText(goodsName);
    // Partner and goods come from the selected line and are shown for information only, so they
    // cannot be edited.
    Edit1->setReadOnly(true);
    Edit2->setReadOnly(true);
    Edit3 = pickerEdit(this, form, "Edit3", QStringLiteral("责 任 人："), [this] { PickPerson(); });
    Edit3->installEventFilter(this);
    Edit9 = new QLineEdit(today(), this);
    Edit9->setObjectName(QStringLiteral("Edit9"));
    Edit9->setInputMask(QStringLiteral("9999-99-99"));
    Edit9->setText(today());
    lblDate = new QLabel(Word + QStringLiteral("日期："), this);
    form->addRow(lblDate, Edit9);
    Edit6 = new QLineEdit(this);
    Edit6->setObjectName(QStringLiteral("Edit6"));
    lblQuantity = new QLabel(Word + QStringLiteral("数量："), this);
    form->addRow(lblQuantity, Edit6);
    Edit8 = plainEdit(this, form, "Edit8", QStringLiteral("备注信息："));
    Edit8->setMaxLength(200);
    addOkCancel(this, root, btnOK, btnCancel);
    connect(btnOK, &QPushButton::clicked, this, &TfrmToolStockUselessAndLose::btnOKClick);
    FormCreate();
}

bool TfrmToolStockUselessAndLose::eventFilter(QObject* watched, QEvent* event)
{
    // Double click and Return in the person edit act like the picker button, and the event is
    // consumed so that Return does nothing further.
    if (watched == Edit3 && (event->type() == QEvent::MouseButtonDblClick
                             || (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return))) {
        PickPerson();
        return true;
    }
    return TfrmBaseForm::eventFilter(watched, event);
}

void TfrmToolStockUselessAndLose::PickPerson()
{
    // Focus moves on to the date only after a real pick; a cancelled one leaves PersonID and the
    // focus as they are.
    if (pickRecord(QLatin1Char('E'), Edit3, PersonID))
        Edit9->setFocus();
}

void TfrmToolStockUselessAndLose::btnOKClick()
{
    const auto refuse = [this](const QString& text, QWidget* focus) {
        toolBox(QStringLiteral("错误"), QStringLiteral("工具") + Word + text, QStringLiteral("stop"));
        focus->setFocus();
    };
    // PersonID is filled only by the picker, so a name merely typed into Edit3 does not pass.
    if (PersonID.isEmpty())
        return refuse(QStringLiteral("责任人不能为空!"), Edit3);
    Quantity = RoundByKind(1, ParseFloat(Edit6->text()));
    if (Quantity <= 0)
        return refuse(QStringLiteral("数量不能小于或等于零!"), Edit6);
    // The whole line may be taken: with 5 in stock, 5 passes and 6 is refused. The small tolerance
    // keeps floating-point noise from refusing the full quantity. For a line holding zero or less,
    // no positive quantity passes.
    if (Quantity > LineQuantity + 1e-9)
        return refuse(QStringLiteral("数量不能大于工具总数量!"), Edit6);
    accept();
}

// ---------------------------------------------------------------------------------------------
// 工具库维护

TfrmQueryToolStockMaintain::TfrmQueryToolStockMaintain(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    setObjectName(QStringLiteral("frmQueryToolStockMaintain"));
    // ShowToolStockMaintain creates the window with new and no parent; this attribute frees it on
    // close, so a pointer to it must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    FormStyle = fsMDIChild;
    QueryOptions = 0;
    QueryTitle = QStringLiteral("工具库维护");
    LoadCompanySelector(QString());
    // Connected after the selector is loaded, so index changes during the filling do not trigger a
    // refresh.
    connect(cbxCompany, &QComboBox::currentIndexChanged, this, [this] { PostRefresh(); });
    QAction* add = ToolItem(QStringLiteral("tbAdd"));
    QAction* del = ToolItem(QStringLiteral("tbDel"));
    tbUseless = new QAction(QStringLiteral("报废"), this);
    tbUseless->setObjectName(QStringLiteral("tbUseless"));
    tbLose = new QAction(QStringLiteral("丢失"), this);
    tbLose->setObjectName(QStringLiteral("tbLose"));
    // Both actions are inserted directly before the refresh button, so the order becomes 报废, 丢失,
    // refresh.
    TBToolbar1->insertAction(ToolItem(QStringLiteral("tbRefresh")), tbUseless);
    TBToolbar1->insertAction(ToolItem(QStringLiteral("tbRefresh")), tbLose);
    for (QAction* a : {add, del, ToolItem(QStringLiteral("tbRefresh"))})
        a->setVisible(true);
    // The base writes the work-log lines of 增加 and 删除 on the same trigger, before these.
    connect(add, &QAction::triggered, this, &TfrmQueryToolStockMaintain::tbAddClick);
    connect(del, &QAction::triggered, this, &TfrmQueryToolStockMaintain::tbDelClick);
    // Kinds 3 and 4 are also sent as the operation code of the change record, next to 1 for an
    // added and 2 for a deleted line.
    connect(tbUseless, &QAction::triggered, this, [this] { ScrapOrLose(3); });
    connect(tbLose, &QAction::triggered, this, [this] { ScrapOrLose(4); });
    ToolItem(QStringLiteral("tbDetail"))->setVisible(false);
}

void TfrmQueryToolStockMaintain::SetupQueryGrid()
{
    // The captions follow ToolCol from tRow to tQty, so an enum value is also the grid column
    // index.
    static const char* const kCaptions[] = {"序号", "单位名称", "商品名称", "商品编号", "生产日期", "批号", "库存类型", "参考数量", "数量"};
    for (int i = 0; i < 9; ++i) {
        ClearColumnDef(i);
        Columns[size_t(i)].ColCaption = QString::fromUtf8(kCaptions[i]);
    }
    Columns[tRefer].ColDataType = dpQuantity;
    Columns[tQty].ColDataType = dpQuantity;
    // Reference quantities not in use (option 24): their column is a hidden system column.
    Columns[tRefer].ColSystem = !SysOption(24);
    // Only the first nine positions become columns. The ids and the negative mark behind tQty stay
    // in Lines, where the delete and scrap calls pick up the ids.
    DefColCount = 9;
    LinkColCount = 0;
    BuildGrid();
    lblCaption->setText(QueryTitle);
    setWindowTitle(QueryTitle);
}

bool TfrmQueryToolStockMaintain::LoadLines()
{
    // Override cursors are stacked, so exactly one restore has to follow on the failing and on the
    // normal path; it comes before any message is shown.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QueryDataSet.Close();
    int result = 0;
    try {
        result = PullPrepared(QueryDataSet, QStringLiteral("QueryProvider"), [this] {
            return ResultCode(CallServer(1308, {GetUserID(), GetSelectedCompanyID(), kToolType, 0}));
        });
    } catch (const std::exception&) {
        QApplication::restoreOverrideCursor();
        toolBox(QStringLiteral("错误"), kNoConnection, QStringLiteral("stop"));
        return false;
    }
    QApplication::restoreOverrideCursor();
    if (result == -100) {
        toolBox(QStringLiteral("错误"), QStringLiteral("参数类型不正确。"), QStringLiteral("stop"));
        return false;
    }
    // Other negative codes end without a message. Up to here Lines is untouched, so after a
    // failure the old rows stay in memory and on screen.
    if (result < 0)
        return false;
    Lines.clear();
    if (QueryDataSet.Active())
        for (QueryDataSet.First(); !QueryDataSet.Eof(); QueryDataSet.Next()) {
            // Position 0 is the running number counted here from 1, not a server field.
            QStringList line{QString::number(Lines.size() + 1)};
            for (const char* f : kToolFields) {
                const TField* field = QueryDataSet.FindField(QString::fromUtf8(f));
                // A field missing from the result gives an empty text instead of being skipped,
                // since skipping would shift the later values away from their ToolCol positions.
                line << (field ? field->AsString().trimmed() : QString());
            }
            Lines << line;
        }
    QueryDataSet.Close();
    FillLines();
    return true;
}

void TfrmQueryToolStockMaintain::FillLines()
{
    MainGrid->ClearAllRows();
    // Keeps at least 28 rows and otherwise some blank ones below the data: 10 lines give 28 rows,
    // 40 lines give 43.
    MainGrid->SetRowCount(std::max(28, int(Lines.size()) + 3));
    for (int r = 0; r < Lines.size(); ++r) {
        // Grid row 0 is not used for data, so Lines[0] appears in grid row 1; CurrentLine reverses
        // this shift.
        MainGrid->SetCells(0, r + 1, QString::number(r + 1));
        for (int c = 1; c <= tQty; ++c)
            MainGrid->SetGridCell(c, r + 1, Lines[r].value(c));
    }
}

void TfrmQueryToolStockMaintain::RefreshMessage()
{
    if (LoadLines())
        MainGrid->setFocus();
}

bool TfrmQueryToolStockMaintain::OwnCompany(bool everyone)
{
    // With everyone false, user 00000 may go on with any company selected. With everyone true that
    // exception is gone and the selected company must be the login company. The handlers ask the
    // loose form before the dialog and the strict form just before the server is changed.
    if ((!everyone && GetUserID() == QLatin1String("00000")) || GetSelectedCompanyID() == GetCompanyID())
        return true;
    QString answer;
    ShowMessageForm(QStringLiteral("提示信息"), QStringLiteral("不可以操作其他公司资料，请选择本公司再试！"), QStringLiteral("myok"), answer);
    return false;
}

int TfrmQueryToolStockMaintain::CurrentLine() const
{
    const int row = MainGrid->Row();
    // Row 1 gives index 0. The blank rows below the data, and a row below 1, give -1, which
    // callers must check before using Lines.
    return row >= 1 && row <= Lines.size() ? row - 1 : -1;
}

void TfrmQueryToolStockMaintain::tbAddClick()
{
    if (!OwnCompany(false))
        return;
    // Negative quantities stay forbidden unless the stock type record says otherwise: the "0"
    // remains when the call throws, no record comes back or the field is empty.
    QString negative = QStringLiteral("0");
    TClientDataSet type;
    try {
        PullPrepared(AttachToServer(type), QStringLiteral("BasicProvider"), [] {
            return ResultCode(CallServer(1103, {GetUserID(), GetCompanyID(), QStringLiteral("T"), kToolType, 0}));
        });
        if (type.Active() && type.RecordCount() > 0)
            if (const TField* f = type.FindField(QStringLiteral("negative")); f && !f->AsString().trimmed().isEmpty())
                negative = f->AsString().trimmed();
    } catch (const std::exception&) {
    }
    TfrmInsertToolStockMaintain dialog(negative);
    if (ExecModal(dialog) != QDialog::Accepted)
        return;
    // Asked again because the first check lets user 00000 through for other companies.
    if (!OwnCompany(true))
        return;
    const std::optional<int> added = toolCall(1305, {GetUserID(), GetSelectedCompanyID(), dialog.WareID, dialog.PartnerID, dialog.Quantity,
                                                     dialog.ReferQuantity, dialog.Edit5->text().trimmed(), dialog.Edit4->text(), QString(),
                                                     QString(), QString(), kToolType, 0});
    if (!added)
        return;
    if (*added == -130)
        return toolBox(QStringLiteral("错误"), QStringLiteral("此种商品不可以使用参考数量功能！"), QStringLiteral("stop"));
    // After any refusal the handler ends before 1306, so no change record is written for a tool
    // that was not added.
    if (*added < 0)
        return;
    LoadLines();
    // Operation code 1 with the purchase date, employee and memo, which go only into the change
    // record and not into call 1305. The dialog is a local object, so its edits can still be read
    // after it has closed.
    const std::optional<int> logged =
        toolCall(1306, {GetUserID(), GetSelectedCompanyID(), 1, dialog.Edit9->text(), dialog.WareID, dialog.EmployeeID, dialog.Quantity,
                        dialog.ReferQuantity, dialog.Edit5->text().trimmed(), dialog.Edit4->text(), QString(), QString(), QString(),
                        dialog.Edit8->text(), kToolType, 0});
    if (logged && *logged == -101)
        toolBox(QStringLiteral("提示信息"), QStringLiteral("尚在期初，开账前不能删除。"));
}

void TfrmQueryToolStockMaintain::tbDelClick()
{
    const int i = CurrentLine();
    if (i < 0 || !OwnCompany(false))
        return;
    const QStringList line = Lines[i];
    QString answer;
    ShowMessageForm(QStringLiteral("删除商品"), QStringLiteral("确定要删除该商品吗？(") + line[tPartner] + QLatin1Char(')'),
                    QStringLiteral("myokcancel"), answer, QStringLiteral("warning"));
    if (answer != QLatin1String("myok") || !OwnCompany(true))
        return;
    // The line is named to the server by partner, goods, stock type, production date and batch,
    // not by a row number.
    const std::optional<int> r = toolCall(1304, {GetUserID(), GetSelectedCompanyID(), line[tPartnerId], line[tGoodsId], kToolType,
                                                 line[tProduced], QString(), QString(), QString(), line[tBatch], 0});
    if (!r)
        return;
    if (*r == -101)
        return toolBox(QStringLiteral("提示信息"), QStringLiteral("尚在期初，开账前不能删除。"));
    if (*r < 0)
        return;
    // Operation code 2, dated today, with the current user as the person. Quantities are negated
    // because stock leaves: deleting a line of 5 records -5.
    const std::optional<int> logged =
        toolCall(1306, {GetUserID(), GetCompanyID(), 2, today(), line[tGoodsId], GetUserID(), -ParseFloat(line[tQty]),
                        -ParseFloat(line[tRefer]), line[tBatch], line[tProduced], QString(), QString(), QString(), QString(), kToolType, 0});
    if (logged && *logged == -101)
        toolBox(QStringLiteral("提示信息"), QStringLiteral("尚在期初，开账前不能删除。"));
    Lines.removeAt(i);
    for (int k = 0; k < Lines.size(); ++k)
        Lines[k][tRow] = QString::number(k + 1);
    FillLines();
}

void TfrmQueryToolStockMaintain::ScrapOrLose(int kind)
{
    const QString word = kind == 3 ? QStringLiteral("报废") : QStringLiteral("丢失");
    const int i = CurrentLine();
    if (i < 0)
        return toolBox(QStringLiteral("错误"), QStringLiteral("请选择要") + word + QStringLiteral("的商品数据!"), QStringLiteral("stop"));
    if (!OwnCompany(false))
        return;
    // A copy is needed: LoadLines below clears and refills Lines before the change record is built
    // from this line.
    const QStringList line = Lines[i];
    const double total = ParseFloat(line[tQty]);
    TfrmToolStockUselessAndLose dialog(line[tPartner], line[tGoods], kind, total);
    if (ExecModal(dialog) != QDialog::Accepted || !OwnCompany(true))
        return;
    // Call 1307 gets the quantity that remains, not the quantity taken: with 10 in stock and 3
    // scrapped it is sent 7, while the change record gets -3.
    const std::optional<int> r = toolCall(1307, {GetUserID(), GetSelectedCompanyID(), line[tPartnerId], line[tGoodsId], kToolType,
                                                 line[tProduced], QString(), QString(), QString(), line[tBatch],
                                                 RoundByKind(1, total - dialog.Quantity), 0});
    if (!r)
        return;
    if (*r == -101)
        return toolBox(QStringLiteral("提示信息"), QStringLiteral("尚在期初，开账前不能操作。"));
    if (*r < 0)
        return;
    LoadLines();
    const std::optional<int> logged =
        toolCall(1306, {GetUserID(), GetCompanyID(), kind, dialog.Edit9->text(), line[tGoodsId], dialog.PersonID, -dialog.Quantity,
                        -ParseFloat(line[tRefer]), line[tBatch], line[tProduced], QString(), QString(), QString(), dialog.Edit8->text(),
                        kToolType, 0});
    if (logged && *logged == -101)
        toolBox(QStringLiteral("提示信息"), QStringLiteral("尚在期初，开账前不能删除。"));
}

TfrmQueryToolStockMaintain* ShowToolStockMaintain(int rightNo)
{
    auto* w = new TfrmQueryToolStockMaintain;
    w->RightNo = rightNo;
    // The columns have to exist before LoadLines paints the rows into them.
    w->SetupQueryGrid();
    w->LoadLines();
    // Changes are made only once the books are opened.
    const bool open = !IsOpeningPending();
    for (QAction* a : {w->ToolItem(QStringLiteral("tbAdd")), w->ToolItem(QStringLiteral("tbDel")), w->tbUseless, w->tbLose})
        a->setEnabled(open);
    w->MainGrid->LoadColCustom(QString());
    w->ShowForm();
    return w;
}

} // namespace ycb::stocktake
