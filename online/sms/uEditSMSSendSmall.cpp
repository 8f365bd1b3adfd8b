/*
 * Builds the SMS compose window and the three entry points that open it: a member-card notice, a
 * single message from a bill or list, and a group send over a grid. An entry point fills the
 * window's fields, runs it as a modal dialog and returns its Sent flag. Within the window,
 * SendClick cleans the text and hands it to the internal, group or single send. Templates and the
 * chosen message mode are kept in the client's ini file under TemplatePrefix, so the prefix has to
 * be set before either is read.
 */
#include "online/sms/uEditSMSSendSmall.h"

#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "core/login/WorkLog.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/server/DataModule.h"
#include "core/util/NumberUtils.h"
#include "core/util/TextUtils.h"
#include "controls/grid/StringExGrid.h"
#include "controls/print/PrintSource.h"
#include "core/login/LoginContext.h"
#include "core/lookup/RecordLookups.h"
#include "masterdata/select/uSelectBasic.h"
#include "online/sms/SmsGateway.h"

#include <QtCore/QDateTime>
#include <cmath>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace ycb::sms {

namespace {
// Member-card notices read their tail from this same section, so the two names have to stay equal.
const QString kSection = QStringLiteral("SMSConfig");
constexpr int kAmountKind = 3;

// Both outcomes use the same window caption and differ by icon alone. The answer is dropped
// because there is nothing to decide.
void say(const QString& text, bool failure)
{
    QString answer;
    ShowMessageForm(QStringLiteral("错误"), text, QStringLiteral("myok"), answer,
                    failure ? QStringLiteral("stop") : QStringLiteral("info"));
}

QString money(double v)
{
    // Money and points in the notices go through the same rounding kind, so figures within one
    // message are written alike.
    return RoundByKindText(kAmountKind, v);
}
} // namespace

// Creates the controls first, then the layouts, and connects the signals last, so that filling the
// lists here does not set off their handlers. Controls that belong to a single use of the window
// start hidden, and the entry points show or hide what they need.
TfrmEditSMSSendSmall::TfrmEditSMSSendSmall(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmEditSMSSendSmall"));
    setWindowTitle(QStringLiteral("手机短信发送窗口"));
    const auto edit = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        return e;
    };
    edtClient = edit("edtClient");
    edtPerson = edit("edtPerson");
    // The name is display only: the message is addressed by PersonID, which the picker sets
    // together with this text. Typing a name here would leave the two out of step.
    edtPerson->setReadOnly(true);
    edtMovePhone = edit("edtMovePhone");
    btnClient = new QPushButton(QStringLiteral("..."), this);
    btnClient->setObjectName(QStringLiteral("btnClient"));
    btnPerson = new QPushButton(QStringLiteral("..."), this);
    btnPerson->setObjectName(QStringLiteral("btnPerson"));
    lblClient = new QLabel(QStringLiteral("往来单位"), this);
    lblPerson = new QLabel(QStringLiteral("内部职员"), this);
    lblMovePhone = new QLabel(QStringLiteral("手机号码"), this);
    auto* group = new QGroupBox(QStringLiteral("短信息内容"), this);
    mMessage = new QPlainTextEdit(group);
    mMessage->setObjectName(QStringLiteral("mMessage"));
    (new QVBoxLayout(group))->addWidget(mMessage);
    lblColumns = new QLabel(QStringLiteral("生成短信表格列"), this);
    const auto combo = [this](const char* name) {
        auto* c = new QComboBox(this);
        c->setObjectName(QLatin1String(name));
        return c;
    };
    cbxColumn1 = combo("cbxColumn1");
    cbxColumn2 = combo("cbxColumn2");
    cbxColumn3 = combo("cbxColumn3");
    cbxColumn4 = combo("cbxColumn4");
    cbxGetBillMaster = combo("cbxGetBillMaster");
    cbxGetBillMaster->hide();
    cbxSendCount = combo("cbxSendCount");
    // The order matters: sendGroup takes index 0 as the selected rows and treats index 1 as the
    // whole grid.
    cbxSendCount->addItems({QStringLiteral("群发选中行"), QStringLiteral("群发所有行")});
    cbxSendCount->hide();
    lblVipHint = new QLabel(QStringLiteral("提示:##后面可定制信息,如公司和电话,发送后##不会显示!"), this);
    lblVipHint->hide();
    rbSms = new QRadioButton(QStringLiteral("手机短信"), this);
    rbSms->setObjectName(QStringLiteral("rbSms"));
    // The two radio buttons share this window as parent, so Qt lets just one be checked at a time.
    // That is why MessageMode can look at rbInternal alone.
    rbSms->setChecked(true);
    rbInternal = new QRadioButton(QStringLiteral("内网消息"), this);
    rbInternal->setObjectName(QStringLiteral("rbInternal"));
    cbxNumber = combo("cbxNumber");
    // The first item added moves the index from -1 to 0. The signal is not connected yet, so no
    // template is loaded before the caller has set the prefix.
    for (int i = 1; i <= 10; ++i)
        cbxNumber->addItem(QString::number(i));
    Animate1 = new QLabel(QStringLiteral("正在发送，请稍候……"), this);
    Animate1->hide();
    btnSend = new QPushButton(QStringLiteral("发送"), this);
    btnSend->setObjectName(QStringLiteral("btnSend"));
    btnCancel = new QPushButton(QStringLiteral("取消"), this);
    btnSave = new QPushButton(QStringLiteral("保存"), this);
    btnSave->setObjectName(QStringLiteral("btnSave"));

    auto* grid = new QGridLayout;
    grid->addWidget(lblClient, 0, 0);
    grid->addWidget(edtClient, 0, 1);
    grid->addWidget(btnClient, 0, 2);
    grid->addWidget(lblPerson, 1, 0);
    grid->addWidget(edtPerson, 1, 1);
    grid->addWidget(btnPerson, 1, 2);
    grid->addWidget(lblMovePhone, 2, 0);
    grid->addWidget(edtMovePhone, 2, 1, 1, 2);
    auto* columns = new QHBoxLayout;
    columns->addWidget(lblColumns);
    for (QComboBox* c : {cbxColumn1, cbxColumn2, cbxColumn3, cbxColumn4, cbxGetBillMaster, cbxSendCount})
        columns->addWidget(c);
    auto* modes = new QHBoxLayout;
    modes->addWidget(rbSms);
    modes->addWidget(rbInternal);
    modes->addStretch();
    modes->addWidget(Animate1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(new QLabel(QStringLiteral("模板"), this));
    buttons->addWidget(cbxNumber);
    buttons->addWidget(btnSave);
    buttons->addStretch();
    buttons->addWidget(btnSend);
    buttons->addWidget(btnCancel);
    auto* top = new QVBoxLayout(this);
    top->addLayout(grid);
    top->addLayout(columns);
    top->addWidget(group);
    top->addWidget(lblVipHint);
    top->addLayout(modes);
    top->addLayout(buttons);

    // List indexes run from 0 to 9 and template numbers from 1 to 10. Switching replaces the text
    // in the message box without asking.
    connect(cbxNumber, &QComboBox::currentIndexChanged, this, [this](int i) { LoadTemplate(i + 1); });
    // activated fires for a user's choice and not when the lists are refilled, so
    // FillColumnPickers cannot overwrite the message.
    for (QComboBox* c : {cbxColumn1, cbxColumn2, cbxColumn3, cbxColumn4})
        connect(c, &QComboBox::activated, this, [this] { columnChosen(); });
    connect(cbxGetBillMaster, &QComboBox::activated, this, [this] { billFieldChosen(); });
    // clicked is used because RestoreMessageMode checks a button from code; that does not emit
    // clicked, so the handler is not entered again.
    connect(rbSms, &QRadioButton::clicked, this, [this] { messageModeChosen(); });
    connect(rbInternal, &QRadioButton::clicked, this, [this] { messageModeChosen(); });
    connect(btnClient, &QPushButton::clicked, this, [this] { pickClient(); });
    connect(btnPerson, &QPushButton::clicked, this, [this] { pickPerson(); });
    connect(edtClient, &QLineEdit::returnPressed, this, [this] { pickClient(); });
    connect(btnSave, &QPushButton::clicked, this, [this] { SaveTemplate(); });
    connect(btnSend, &QPushButton::clicked, this, [this] { SendClick(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// The number is part of the stored template keys and is also saved as the mode itself, so changing
// 0 and 1 would detach existing templates.
int TfrmEditSMSSendSmall::MessageMode() const
{
    return rbInternal->isChecked() ? 1 : 0;
}

// For the prefix 往来单位 in SMS mode, template 3 is stored as 往来单位0_3. The mode in the key gives SMS
// and internal messages separate sets of ten templates.
QString TfrmEditSMSSendSmall::TemplateKey(int number) const
{
    return TemplatePrefix + QString::number(MessageMode()) + QLatin1Char('_') + QString::number(number);
}

// A number without a saved template falls back to DefaultMessage. For a member-card notice that is
// the finished notice, so trying an empty number does not lose it.
void TfrmEditSMSSendSmall::LoadTemplate(int number)
{
    mMessage->setPlainText(ReadClientIni(TemplateKey(number), DefaultMessage, kSection));
}

void TfrmEditSMSSendSmall::SaveTemplate()
{
    WriteClientIni(TemplateKey(cbxNumber->currentIndex() + 1), mMessage->toPlainText(), kSection);
}

// Reads the stored mode and shows the partner and phone controls just for a single SMS. Mode and
// TemplatePrefix must both be set beforehand, since one decides the layout and the other the key.
void TfrmEditSMSSendSmall::RestoreMessageMode()
{
    const bool internal = ReadClientIni(TemplatePrefix + QStringLiteral("_rgMsgMode"), QStringLiteral("0"), kSection)
        == QLatin1String("1");
    (internal ? rbInternal : rbSms)->setChecked(true);
    // In the group window these controls stay hidden whichever message mode is chosen, so this
    // call does not undo SetupGroupLayout.
    const bool single = Mode == 1;
    for (QWidget* w : {static_cast<QWidget*>(lblClient), static_cast<QWidget*>(edtClient), static_cast<QWidget*>(btnClient),
                       static_cast<QWidget*>(lblMovePhone), static_cast<QWidget*>(edtMovePhone)})
        w->setVisible(single && !internal);
}

void TfrmEditSMSSendSmall::messageModeChosen()
{
    // Stored first because RestoreMessageMode reads the mode back from the ini file; the other way
    // round it would return to the previous choice.
    WriteClientIni(TemplatePrefix + QStringLiteral("_rgMsgMode"), QString::number(MessageMode()), kSection);
    RestoreMessageMode();
}

// Needs Grid and BillHeader to be set already. Without a grid the pickers hold just the blank
// entry.
void TfrmEditSMSSendSmall::FillColumnPickers()
{
    // The blank entry takes the place of grid column 0, which is left out. A picker's index
    // therefore equals the grid's column number, and columnChosen uses it without conversion.
    QStringList captions{QString()};
    if (Grid)
        for (int col = 1; col < Grid->ColCount(); ++col)
            captions << Grid->Cells(col, 0);
    for (QComboBox* c : {cbxColumn1, cbxColumn2, cbxColumn3, cbxColumn4}) {
        c->clear();
        c->addItems(captions);
    }
    cbxGetBillMaster->clear();
    cbxGetBillMaster->addItem(QString());
    for (const auto& [name, value] : BillHeader)
        cbxGetBillMaster->addItem(name);
    // A window opened without header fields does not show an empty list.
    cbxGetBillMaster->setVisible(!BillHeader.isEmpty());
}

// Turns the window into its group form: the recipients come from the grid, so the controls for one
// partner, one employee and the column text go away and the choice of rows appears.
void TfrmEditSMSSendSmall::SetupGroupLayout()
{
    for (QWidget* w : {static_cast<QWidget*>(lblClient), static_cast<QWidget*>(edtClient), static_cast<QWidget*>(btnClient),
                       static_cast<QWidget*>(lblPerson), static_cast<QWidget*>(edtPerson), static_cast<QWidget*>(btnPerson),
                       static_cast<QWidget*>(lblMovePhone), static_cast<QWidget*>(edtMovePhone),
                       static_cast<QWidget*>(cbxColumn1), static_cast<QWidget*>(cbxColumn2),
                       static_cast<QWidget*>(cbxColumn3), static_cast<QWidget*>(cbxColumn4)})
        w->hide();
    lblColumns->setText(QStringLiteral("选择发送数据量"));
    cbxSendCount->show();
    cbxSendCount->setCurrentIndex(0);
}

// The sender's greeting, then "header:cell" of each chosen column of the current row.
void TfrmEditSMSSendSmall::columnChosen()
{
    // The text is built anew at each choice, so words typed by hand and bill fields added earlier
    // are replaced.
    QString text = GetUserName() + QStringLiteral("发来信息") + QLatin1Char('\n');
    const QComboBox* pickers[] = {cbxColumn1, cbxColumn2, cbxColumn3, cbxColumn4};
    for (int i = 0; i < 4; ++i) {
        // Index 0 is the blank entry and -1 an empty list; both mean that this picker adds
        // nothing.
        const int col = pickers[i]->currentIndex();
        if (col <= 0 || !Grid)
            continue;
        text += Grid->Cells(col, 0) + QLatin1Char(':') + Grid->Cells(col, Grid->Row());
        // The first three pickers end their line, the fourth does not. Choosing two columns thus
        // leaves a line break at the end, and a bill field picked next starts on a new line.
        if (i < 3)
            text += QLatin1Char('\n');
    }
    mMessage->setPlainText(text);
}

void TfrmEditSMSSendSmall::billFieldChosen()
{
    // The list has a blank entry in front, so entry 1 is BillHeader[0]. The blank gives -1 and
    // changes nothing.
    const int i = cbxGetBillMaster->currentIndex() - 1;
    if (i < 0 || i >= BillHeader.size())
        return;
    // Adds to the present text instead of rebuilding it, so several fields can be collected one
    // after another.
    mMessage->setPlainText(mMessage->toPlainText() + QLatin1Char(' ') + BillHeader[i].first + QLatin1Char(':')
                           + BillHeader[i].second);
}

// What is typed in the edit goes to the selection as its search text. When the selection is
// cancelled or comes back empty, the name and phone stay as they were; otherwise both come from
// the first pick.
void TfrmEditSMSSendSmall::pickClient()
{
    ycb::TBaseArray picks;
    if (!SelectBasic(QLatin1Char('B'), QLatin1Char('0'), edtClient->text().trimmed(), QStringLiteral("00000"), QString(), 0,
                     0x0001, picks)
        || picks.isEmpty())
        return;
    edtClient->setText(picks.first().LongName);
    edtMovePhone->setText(ycb::GetFieldBySelfID(QStringLiteral("AAAAABY"), picks.first().SelfID, QStringLiteral("MovePhone")));
}

void TfrmEditSMSSendSmall::pickPerson()
{
    ycb::TBaseArray picks;
    if (!SelectBasic(QLatin1Char('E'), QLatin1Char('0'), QString(), QStringLiteral("00000"), QString(), 0, 0x0001, picks)
        || picks.isEmpty())
        return;
    edtPerson->setText(picks.first().LongName);
    // Kept together with the name shown, as sendInternal addresses the message by this ID.
    PersonID = picks.first().SelfID;
}

void TfrmEditSMSSendSmall::SendClick()
{
    // Text after "##" is the template's own tail (company, telephone): sent without the marks.
    QString text = mMessage->toPlainText();
    // Removes the marks wherever they stand and keeps the words around them, so 通知##车宝 goes out as
    // 通知车宝. Doing this before the check makes a text of marks alone count as empty.
    text.remove(QStringLiteral("##"));
    if (text.trimmed().isEmpty()) {
        say(QStringLiteral("发送内容不能为空，请重新填写！"), true);
        return;
    }
    // The message mode is asked before the window's Mode, so an internal message takes the same
    // path from a single and from a group window.
    if (MessageMode() == 1)
        sendInternal(text);
    else if (Mode == 2)
        sendGroup(text);
    else
        sendSingle(text);
}

void TfrmEditSMSSendSmall::sendSingle(const QString& text)
{
    QString error;
    const bool ok = SendSmsMessage(edtMovePhone->text().trimmed(), text, &error);
    // With an error text the window stays open, so that the user can correct the phone number or
    // try again. Without one the result is shown and the window closes.
    if (!error.isEmpty()) {
        QString answer;
        ShowMessageForm(QStringLiteral("错误"), error, QStringLiteral("myok"), answer, QStringLiteral("stop"));
        return;
    }
    say(ok ? QStringLiteral("发送短信成功！") : QStringLiteral("发送短信失败！"), !ok);
    Sent = true;
    accept();
}

void TfrmEditSMSSendSmall::sendGroup(const QString& text)
{
    // The phone column is the right-most whose header names a telephone.
    int phoneCol = -1;
    // Later matches replace earlier ones: with 电话 in column 2 and 移动电话 in column 3 the result is
    // 3. A missing grid skips the loop and ends in the same refusal as a grid without such a
    // header.
    for (int col = 1; Grid && col < Grid->ColCount(); ++col)
        if (Grid->Cells(col, 0).contains(QStringLiteral("电话")))
            phoneCol = col;
    if (phoneCol < 0) {
        say(QStringLiteral("在表格中没找到移动电话列，不能批量发送！"), true);
        return;
    }
    const bool selectedOnly = cbxSendCount->currentIndex() == 0;
    QStringList numbers;
    // Runs in step with numbers: entry i is the grid row that number i came from. Rows that are
    // not selected or have no phone are left out of both lists, so the answers can be traced back
    // to their rows.
    QList<int> rows;
    for (int row = Grid->FixedRows(); row < Grid->RowCount(); ++row) {
        if (selectedOnly && !Grid->GetRowSelected(row))
            continue;
        const QString phone = Grid->Cells(phoneCol, row).trimmed();
        if (phone.isEmpty())
            continue;
        numbers << phone;
        rows << row;
    }
    const QString lines = numbers.join(QLatin1Char('\n'));
    // Measures the joined text and not the count of numbers. One 11-digit mobile number passes; an
    // empty list or a lone short number is refused here, before the server is called.
    if (lines.size() <= 10) {
        say(QStringLiteral("没选中正确的行，或者没有手机号可发送！"), true);
        return;
    }
    Animate1->show();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString reply, error;
    const bool ok = SendGroupSmsMessage(lines, text, reply, &error);
    QApplication::restoreOverrideCursor();
    Animate1->hide();
    if (ok) {
        // Splitting an empty string gives one empty entry, which would colour the first sent row
        // as failed; hence the separate case.
        const QStringList answers = reply.isEmpty() ? QStringList() : reply.split(QLatin1Char('\n'));
        // Stops at the shorter of the two lists, so a reply with too few or too many lines cannot
        // reach past the remembered rows.
        for (int i = 0; i < answers.size() && i < rows.size(); ++i) {
            const int row = rows[i];
            // The header and the grid's last row keep their colour.
            if (row == 0 || row == Grid->RowCount() - 1)
                continue;
            // An answer of 1 resets the row to white, which also clears the red left by an earlier
            // failed send. Anything else counts as not sent.
            Grid->SetRowColor(row, answers[i].trimmed() == QLatin1String("1") ? QColor(Qt::white) : QColor(252, 160, 170));
        }
        Grid->InvalidateGrid();
        say(QStringLiteral("发送短信成功，表格中红色的行未发送成功！"), false);
    } else {
        say(QStringLiteral("发送短信失败，请检查短信设备是否准备成功！"), true);
    }
    Sent = true;
    accept();
}

// Hands the message to the server, which stores it for the employee; the SMS gateway is not
// involved. Sender, recipient, the server's time and the text go as separate values of one call.
void TfrmEditSMSSendSmall::sendInternal(const QString& text)
{
    const QString user = GetUserID();
    const QString time = GetServerTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    int code = -1;
    try {
        const QVariantList args = CallServer(3061, {user, GetCompanyID(), user, PersonID, time, 0,
                                                    ycb::GetEmployeeClientID(PersonID), 0, 0, QStringLiteral("消息内容"),
                                                    QString(), QString(), QString(), QString(), text, QString(), QString(),
                                                    QString(), QString(), 0});
        // The call takes 20 values and gives them back; the last one, index 19, went in as 0 and
        // returns as the result. A negative value means that the message was refused.
        code = args.value(19).toInt();
    } catch (const std::exception&) {
        // A call that throws is treated like a refusal, so the user gets one failure notice for
        // both.
        code = -1;
    }
    if (code < 0)
        say(QStringLiteral("发送失败，请检查该职员是否已经删除！"), true);
    else
        say(QStringLiteral("发送成功，消息也成功发送到职员[") + edtPerson->text() + QStringLiteral("]!"), false);
    Sent = true;
    accept();
}

// Turns the controls of a bill window into pairs of caption and value. A check box names itself;
// other controls need a label beside them and are dropped without one. With no window the list is
// empty and lacks the operator too.
QList<QPair<QString, QString>> BuildBillHeaderFields(QWidget* billWindow, const QString& userName)
{
    QList<QPair<QString, QString>> fields;
    if (!billWindow)
        return fields;
    const TPrintFormData form = CollectPrintForm(billWindow);
    const auto centre = [](const TPrintControl& c) { return c.Top + c.Height / 2; };
    for (const TPrintControl& c : form.Controls) {
        if (!c.Printable || c.Kind == TPrintControlKind::Grid)
            continue;
        // An ordinary label serves as a caption for its neighbour. Labels with one of these two
        // tags count as values in their own right.
        if (c.Kind == TPrintControlKind::Label && c.Tag != 88 && c.Tag != 113)
            continue;
        QString caption;
        if (c.Kind == TPrintControlKind::CheckBox) {
            caption = c.Text;
        } else {
            for (const TPrintControl& l : form.Controls) {
                if (l.Kind != TPrintControlKind::Label || !l.Printable || l.Tag == 1013 || l.ParentKey != c.ParentKey)
                    continue;
                // Distance from the label's right edge to the control's left edge. A label at 10
                // with width 60 and an edit at 72 give 2, which is accepted; 5 or more, or an
                // overlap, is not. A label cannot match itself, as its own gap is minus its width.
                const int gap = c.Left - (l.Left + l.Width);
                // The vertical centres may differ by one pixel, which allows for a label and an
                // edit of slightly different heights. The first label that fits is taken.
                if (gap >= 0 && gap <= 4 && std::abs(centre(l) - centre(c)) <= 1) {
                    caption = l.Text;
                    break;
                }
            }
        }
        if (caption.trimmed().isEmpty())
            continue;
        // An unchecked box yields a full-width space rather than an empty value, so the field
        // still takes up its place in the text.
        const QString value = c.Kind == TPrintControlKind::CheckBox ? (c.Checked ? QStringLiteral("√") : QStringLiteral("　"))
                                                                   : c.Text;
        fields << qMakePair(caption, value.left(1000));
    }
    fields << qMakePair(QStringLiteral("操作员"), userName.left(100));
    return fields;
}

// The name appears in the message and is also part of the template key, so rewording one detaches
// the templates saved under it. The pay kind matters for event 1 alone, and an unknown event gives
// an empty name.
QString MemberCardEventName(int payKind, int event)
{
    switch (event) {
    case 1: return payKind == 2 ? QStringLiteral("储值消费") : QStringLiteral("积分消费");
    case 2: return QStringLiteral("充值");
    case 3: return QStringLiteral("取款");
    case 4: return QStringLiteral("发卡");
    case 5: return QStringLiteral("回收");
    case 6: return QStringLiteral("积分增加");
    case 7: return QStringLiteral("积分减少");
    default: return {};
    }
}

QString BuildMemberCardSmsText(int payKind, int event, const TMemberCardData& c, const QString& time,
                               double pointsAmount, double amount, double giftAmount, const QString& tail)
{
    const QString name = MemberCardEventName(payKind, event);
    // Empty for a gift of zero or less, so it can be placed in a sentence without a further check.
    // For 10 it reads ,赠送金额为[10].
    const QString gift = giftAmount > 0 ? QStringLiteral(",赠送金额为[") + money(giftAmount) + QLatin1Char(']') : QString();
    const QString head = QStringLiteral("尊敬的[") + c.holderName + QStringLiteral("]：您的卡号为[") + c.cardNo
        + QStringLiteral("]的会员卡于[") + time + QStringLiteral("]发生[") + name + QStringLiteral("]，");
    const QString thanks = QStringLiteral("，谢谢您的光临。");
    // Issue and recovery have their own sentences without the shared opening or the gift. Events 6
    // and 7 end with the points left; the remaining ones end with the balance, except event 1 paid
    // by points.
    switch (event) {
    case 4:
        return QStringLiteral("尊敬的[") + c.holderName + QStringLiteral("]会员，欢迎您成为我公司尊贵的VIP客户，您的卡号是[")
            + c.cardNo + QStringLiteral("]，本次充值金额为[") + money(amount) + QStringLiteral("],卡上余额为[")
            + money(c.balance) + QStringLiteral("],祝您用卡愉快！") + tail;
    case 5:
        return QStringLiteral("尊敬的[") + c.holderName + QStringLiteral("]会员，您的卡号为[") + c.cardNo
            + QStringLiteral("]的VIP卡已经回收，谢谢！") + tail;
    case 6:
    case 7:
        return head + QStringLiteral("发生额为[") + money(amount) + QLatin1Char(']') + gift + QStringLiteral(",剩余积分为[")
            + money(c.integralSumValue) + QLatin1Char(']') + thanks + tail;
    case 1:
        // A purchase on points reports pointsAmount, the points of this bill and those left. With
        // pay kind 2 the case falls through to the balance wording: an amount of 20 and a balance
        // of 80 give 发生额为[20],余额为[80].
        if (payKind != 2)
            return head + QStringLiteral("发生额为[") + money(pointsAmount) + QLatin1Char(']') + gift
                + QStringLiteral(",本单积分[") + money(c.integralSumTo) + QStringLiteral("],剩余积分为[")
                + money(c.integralSumValue) + QLatin1Char(']') + thanks + tail;
        [[fallthrough]];
    default:
        return head + QStringLiteral("发生额为[") + money(amount) + QLatin1Char(']') + gift + QStringLiteral(",余额为[")
            + money(c.balance) + QLatin1Char(']') + thanks + tail;
    }
}

} // namespace ycb::sms

bool SendMemberCardSms(int payKind, const QString& cardId, int event, double pointsAmount, double amount,
                       double giftAmount)
{
    using namespace ycb::sms;
    // With the option off the caller gets false and the user sees nothing.
    if (!SysOption(159))
        return false;
    TClientDataSet ds;
    // The points left are summed by the database and come back under the alias read below. The ID
    // is quoted, so text that is not a card number simply finds no row.
    const int code = PrepareSQLInto(ds, QStringLiteral("SELECT CardNo, HolderTel, HolderName, BalanceMoney, IntegralSumTo, "
                                                       "(IntegralFirst + IntegralIncSumTo + IntegralDecSumTo) As IntegralSumValue "
                                                       "FROM AAAAACW WHERE CardID = ")
                                            + QuotedSql(cardId));
    if (code < 0 || ds.RecordCount() == 0) {
        QString answer;
        ShowMessageForm(QStringLiteral("错误"), QStringLiteral("读取会员卡信息出错，请检查该客户的会员卡资料！"),
                        QStringLiteral("myok"), answer, QStringLiteral("stop"));
        return false;
    }
    TMemberCardData card;
    card.cardNo = ds.FieldByName(QStringLiteral("CardNo")).AsString();
    card.holderTel = ds.FieldByName(QStringLiteral("HolderTel")).AsString();
    card.holderName = ds.FieldByName(QStringLiteral("HolderName")).AsString();
    card.balance = ds.FieldByName(QStringLiteral("BalanceMoney")).AsFloat();
    card.integralSumTo = ds.FieldByName(QStringLiteral("IntegralSumTo")).AsFloat();
    card.integralSumValue = ds.FieldByName(QStringLiteral("IntegralSumValue")).AsFloat();

    const QString prefix = QStringLiteral("会员卡") + MemberCardEventName(payKind, event) + QStringLiteral("短信");
    // The key equals what TemplateKey gives for SMS mode and template 1, so a tail saved in this
    // window is picked up by the next notice of the same event.
    QString tail = ReadClientIni(prefix + QStringLiteral("0_1"), QStringLiteral("##公司名称"), QStringLiteral("SMSConfig"));
    const int marks = tail.indexOf(QStringLiteral("##"));
    // Drops what stands before the marks, which is the old notice when the whole text was saved as
    // a template. For 模板##车宝 the marks are at 2 and ##车宝 remains. A text without marks is used
    // whole.
    if (marks > 0)
        tail = tail.mid(marks);
    const QString time = GetServerTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    const QString text = BuildMemberCardSmsText(payKind, event, card, time, pointsAmount, amount, giftAmount, tail);

    TfrmEditSMSSendSmall dlg;
    dlg.TemplatePrefix = prefix;
    dlg.DefaultMessage = text;
    // Set directly instead of through LoadTemplate(1), which would put the saved text of an
    // earlier notice in place of this one.
    dlg.mMessage->setPlainText(text);
    dlg.edtClient->setText(card.holderName);
    // The recipient is the card's holder, so the name is fixed, while the phone number can still
    // be corrected before sending.
    dlg.edtClient->setEnabled(false);
    dlg.edtMovePhone->setText(card.holderTel);
    dlg.lblVipHint->show();
    for (QWidget* w : {static_cast<QWidget*>(dlg.lblPerson), static_cast<QWidget*>(dlg.edtPerson),
                       static_cast<QWidget*>(dlg.btnPerson), static_cast<QWidget*>(dlg.btnClient),
                       static_cast<QWidget*>(dlg.lblColumns), static_cast<QWidget*>(dlg.cbxColumn1),
                       static_cast<QWidget*>(dlg.cbxColumn2), static_cast<QWidget*>(dlg.cbxColumn3),
                       static_cast<QWidget*>(dlg.cbxColumn4)})
        w->hide();
    ExecModal(dlg);
    return dlg.Sent;
}

namespace {
// The caption of the list the grid lies in: inside the main window that is the frame's child,
// not the main window itself.
QString gridWindowCaption(TStringExGrid* grid)
{
    // Climbs from the grid to the first widget that is a top-level window or sits directly in a
    // sub-window frame. Without a grid the loop does not start and the caption is empty.
    for (QWidget* w = grid; w; w = w->parentWidget())
        if (w->isWindow() || qobject_cast<QMdiSubWindow*>(w->parentWidget()))
            return w->windowTitle();
    return {};
}
} // namespace

// Grid, Mode, the header fields and the prefix are set before the pickers are filled and the
// message mode is restored, because those two calls read them. The window, grid and partner may
// each be absent; what depends on them then stays empty.
bool ShowSmsSend(QWidget* billWindow, TStringExGrid* grid, const QString& partnerId)
{
    using namespace ycb::sms;
    TfrmEditSMSSendSmall dlg;
    dlg.Mode = 1;
    dlg.Grid = grid;
    if (!partnerId.isEmpty()) {
        dlg.edtClient->setText(ycb::GetLongNameByID(QStringLiteral("AAAAABY"), partnerId));
        // Preset from the partner's record, and still editable in the window.
        dlg.edtMovePhone->setText(ycb::GetFieldBySelfID(QStringLiteral("AAAAABY"), partnerId, QStringLiteral("MovePhone")));
    }
    dlg.BillHeader = BuildBillHeaderFields(billWindow, GetUserName());
    if (!billWindow)
        dlg.BillHeader.clear();
    dlg.TemplatePrefix = gridWindowCaption(grid);
    dlg.FillColumnPickers();
    dlg.RestoreMessageMode();
    ExecModal(dlg);
    return dlg.Sent;
}

bool ShowGroupSmsSend(TStringExGrid* grid)
{
    using namespace ycb::sms;
    TfrmEditSMSSendSmall dlg;
    dlg.Mode = 2;
    dlg.Grid = grid;
    dlg.TemplatePrefix = gridWindowCaption(grid);
    // Hides the single-message controls; Mode is already 2, so restoring the message mode on the
    // next line leaves them hidden.
    dlg.SetupGroupLayout();
    dlg.RestoreMessageMode();
    // Comes after the mode is restored because the template key contains it. The template list
    // already stands at its first entry, so no change signal would load the text without this
    // call.
    dlg.LoadTemplate(1);
    ExecModal(dlg);
    return dlg.Sent;
}
