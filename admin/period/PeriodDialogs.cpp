/*
 * Runs the period work of the books from four modal dialogs: month close with its undo, year
 * close, system rebuild and system recalculation. The server does the work. A dialog gathers the
 * options, asks for confirmation, makes a numbered server call and decides from the result code
 * whether to close or stay open. The helpers in periodui carry what the dialogs share: message
 * boxes, reading of INIOVER and PERIOD, the guarded call and the backup offer. PERIOD links the
 * dialogs, since a month close that brings it to 13 leads on to the year close. After work that
 * changes the period state the system parameters are loaded again before they are next read.
 */
#include "admin/period/PeriodDialogs.h"

#include "admin/DataBaseAutoBak.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/AppInfo.h"
#include "core/lookup/BillTypes.h"
#include "core/login/LoginContext.h"
#include "core/login/ResultCode.h"
#include "core/login/Rights.h"
#include "core/login/SysParams.h"
#include "core/login/WorkLog.h"
#include "core/server/Calls.h"
#include "core/server/Connection.h"

#include <QtCore/QEvent>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

namespace periodui {

const QString kHint = QStringLiteral("提示");
const QString kRefusal = QStringLiteral("提示信息");
// Shown for result code -139, which call 1330 can return both to the year close up to a date and
// to the recalculation.
const QString kNonAverage = QStringLiteral("系统中有成本算法不是加权平均法的商品，不能执行此操作！");

// Returns the name of the button the user chose, such as "myok" or "mycancel". ShowMessageForm
// writes it into answer, which stays empty if nothing is written.
QString ask(const QString& caption, const QString& text, const QString& buttons = QStringLiteral("myok"),
            const QString& icon = QString())
{
    QString answer;
    ShowMessageForm(caption, text, buttons, answer, icon);
    return answer;
}

// Only "myok" counts as consent, so any other answer, an empty one included, is a no.
bool confirmed(const QString& caption, const QString& text, const QString& icon = QString())
{
    return ask(caption, text, QStringLiteral("myokcancel"), icon) == QLatin1String("myok");
}

// A missing INIOVER falls back to "0" and so counts as still in the opening period, which blocks
// the month close, the year close and the recalculation.
bool inOpeningPeriod()
{
    return GetSysParam(QStringLiteral("INIOVER"), QStringLiteral("0")).trimmed() == QLatin1String("0");
}

// The caller picks the fallback to suit its test. With 1, a missing or non-numeric PERIOD is
// treated as the first period; with 0, it matches neither the test for 12 nor the one for 13.
int paramPeriod(int fallback)
{
    bool ok = false;
    const int p = GetSysParam(QStringLiteral("PERIOD"), QString()).trimmed().toInt(&ok);
    return ok ? p : fallback;
}

// One server call with the wait cursor and the buttons disabled, both restored whatever happens;
// a failed connection answers -1.
int callWaiting(int disp, const QVariantList& args, std::initializer_list<QPushButton*> buttons)
{
    // Qt keeps override cursors on a stack, so this one needs exactly one restore below. The
    // ServerError is caught in between so that the restore and the enabling of the buttons are
    // still reached.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    for (QPushButton* b : buttons)
        b->setEnabled(false);
    int code = -1;
    try {
        // ResultCode reads the code out of the returned argument list, which is why the callers
        // end their arguments with a 0 as a place for it.
        code = ResultCode(CallServer(disp, args));
    } catch (const ServerError&) {
        code = -1;
    }
    for (QPushButton* b : buttons)
        b->setEnabled(true);
    QGuiApplication::restoreOverrideCursor();
    return code;
}

// The drafts a month close to `end` would leave behind, named for the user: false when there are
// some and he chose to post them first (or the server could not say which there are).
bool leaveDraftsBehind(const QString& end)
{
    QVariantList out;
    // Starts at -1 so that a connection failure ends in the same refusal as a negative code from
    // the server. The close must not go on while the drafts are unknown.
    int count = -1;
    try {
        out = CallServerByName(QStringLiteral("SrvMonthCloseDrafts"), {GetUserID(), GetCompanyID(), end, QString(), 0});
        count = ResultCode(out);
    } catch (const ServerError&) {
    }
    if (count < 0) {
        ask(kRefusal, QStringLiteral("读取本月的草稿单据失败，月结存没有进行。"));
        return false;
    }
    if (count == 0)
        return true;
    // The message box shows three lines: the first drafts are named, the rest counted.
    constexpr int kNamed = 3;
    QStringList named;
    // The text holds one draft per line with tab-separated fields, field 0 being the bill type
    // number. Field 2 is shown first, then the type name without blanks, then field 1. A short
    // line gives empty parts, because value() tolerates a missing index.
    for (const QString& line : out.value(3).toString().split(u'\n', Qt::SkipEmptyParts).mid(0, kNamed)) {
        const QStringList f = line.split(u'\t');
        named << QStringLiteral("%1 %2 %3").arg(f.value(2), ycb::GetBillTypeName(f.value(0).toInt()).remove(u' '), f.value(1));
    }
    QString list = named.join(QStringLiteral("、"));
    // The total comes from the result code, not from the lines. With 5 drafts three are named and
    // " 等5张" follows; with 3 or fewer named in full, nothing is added.
    if (count > named.size())
        list += QStringLiteral(" 等%1张").arg(count);
    return confirmed(kHint, QStringLiteral("以下草稿单据的日期在本月结束日期及以前，月结存后将不能再过账：\r%1\r"
                                           "选择“确定”继续月结存，“取消”先去过账这些草稿。")
                                .arg(list),
                     QStringLiteral("info"));
}

// Offers the backup before the work; false when the user wanted one and it failed.
bool backupFirst(const QString& work, bool recalculation)
{
    // Declining the backup returns true as well: the user may skip it and still go on with the
    // work. Only a backup that was wanted and failed stops the caller.
    if (!confirmed(kHint, QStringLiteral("    在做%1之前，系统提醒你做好数据备份工作!\r选择“确定”系统将自动备份数据，“取消”将忽略此步。").arg(work)))
        return true;
    if (BackupBeforePeriodWork(recalculation))
        return true;
    ask(kRefusal, QStringLiteral("自动备份不成功，请确定退出自动备份！"));
    return false;
}

QPlainTextEdit* notes(QWidget* parent, const QStringList& lines)
{
    auto* memo = new QPlainTextEdit(parent);
    memo->setReadOnly(true);
    memo->setPlainText(lines.join(u'\n'));
    return memo;
}

// Entering a memo moves the focus to the button that starts the work.
class FocusTo : public QObject {
public:
    // The filter belongs to the parent but only points at the target, so the target has to live as
    // long as the filtered memo can get focus. Here both are widgets of the same dialog.
    FocusTo(QObject* parent, QWidget* target) : QObject(parent), m_target(target) {}
    bool eventFilter(QObject*, QEvent* e) override
    {
        // A disabled or hidden target is passed over, and the focus then stays in the memo.
        if (e->type() == QEvent::FocusIn && m_target->isEnabled() && m_target->isVisible())
            m_target->setFocus();
        // The event is not consumed, so the memo still handles its own focus change.
        return false;
    }

private:
    QWidget* m_target;
};

// The stretch comes first and pushes the buttons to the right edge. The row has no parent yet; the
// caller's addLayout takes ownership of it.
QHBoxLayout* buttonRow(std::initializer_list<QPushButton*> buttons)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton* b : buttons)
        row->addWidget(b);
    return row;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

} // namespace periodui


// ---- month close ----

TfrmEditmonth_close::TfrmEditmonth_close(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmEditmonth_close"));
    setWindowTitle(QStringLiteral("月结存"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMaxLength(20);
    // The date is only a placeholder; prepare() writes the real start of the month before the
    // dialog is shown.
    Label6 = new QLabel(QStringLiteral("本月开始：1998/01/01"), this);
    DateTimePicker1 = new QDateEdit(this);
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker1->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    DateTimePicker1->setCalendarPopup(true);
    start_button = periodui::button(this, "start_button", QStringLiteral("月结存"));
    bbUnStart = periodui::button(this, "bbUnStart", QStringLiteral("反结存"));
    close_button = periodui::button(this, "close_button", QStringLiteral("退　出"));
    Memo1 = periodui::notes(this, {QStringLiteral("月结存只在账本中做一个会计月的结束标记，不改变任何余额；"),
                         QStringLiteral("查询和月末会计报表可以按会计月截取。")});
    // In this dialog the memo hands the focus to the name field, not to a button.
    Memo1->installEventFilter(new periodui::FocusTo(this, Edit1));

    auto* name = new QGroupBox(QStringLiteral("请录入本月名称"), this);
    (new QVBoxLayout(name))->addWidget(Edit1);
    auto* dates = new QGridLayout;
    dates->addWidget(Label6, 0, 0, 1, 2);
    dates->addWidget(new QLabel(QStringLiteral("本月结束："), this), 1, 0);
    dates->addWidget(DateTimePicker1, 1, 1);
    auto* top = new QVBoxLayout(this);
    top->addWidget(name);
    top->addLayout(dates);
    top->addWidget(new QLabel(QStringLiteral("注: 系统每年只允许做12次月结存!"), this));
    top->addWidget(Memo1, 1);
    top->addLayout(periodui::buttonRow({start_button, bbUnStart, close_button}));
    resize(380, 320);

    connect(start_button, &QPushButton::clicked, this, &TfrmEditmonth_close::start_buttonClick);
    connect(bbUnStart, &QPushButton::clicked, this, &TfrmEditmonth_close::bbUnStartClick);
    connect(close_button, &QPushButton::clicked, this, &QDialog::reject);

    // Suggests the month of the business date as the name, so a business date in March gives "3月".
    // The user may overwrite it with up to 20 characters.
    Edit1->setText(QStringLiteral("%1月").arg(GetBusinessDate().month()));
    DateTimePicker1->setDate(GetBusinessDate());
    Edit1->setFocus();
}

// Must succeed before the dialog is shown: it turns the user away in the opening period and sets
// m_start, against which start_buttonClick checks the end date.
bool TfrmEditmonth_close::prepare()
{
    if (periodui::inOpeningPeriod()) {
        periodui::ask(periodui::kHint, QStringLiteral("尚在期初，不能做月结存！"));
        return false;
    }
    // The date comes back in the third argument. If the call fails, args keeps its initial values,
    // the date does not parse and the business date is used instead.
    QVariantList args{GetUserID(), GetCompanyID(), QString(), 0};
    try {
        args = CallServer(1070, args);
    } catch (const ServerError&) {
    }
    // Only the first ten characters are parsed, which drops a time part that would make the ISO
    // date invalid.
    QDate day = QDate::fromString(args.value(2).toString().left(10), Qt::ISODate);
    if (!day.isValid())
        day = GetBusinessDate();
    // From the second period on, the month starts on the day after the date found above: with
    // PERIOD 3 and 2024-02-29 it starts on 2024-03-01. In period 1 the date itself is the start.
    if (periodui::paramPeriod(1) != 1)
        day = day.addDays(1);
    m_start = day.toString(Qt::ISODate);
    Label6->setText(QStringLiteral("本月开始: ") + m_start);
    return true;
}

// Each question can end the method with nothing changed on the server; the call that closes the
// month is made only after the last of them.
void TfrmEditmonth_close::start_buttonClick()
{
    const QDate end = DateTimePicker1->date();
    const QString endText = end.toString(Qt::ISODate);
    // Asked only at the first close and only if the end date is not in January, because the
    // accounting months would then be shifted against the calendar for the rest of the year.
    if (periodui::paramPeriod(1) == 1 && end.month() != 1
        && !periodui::confirmed(periodui::kHint, QStringLiteral("你这是第一次做月结存，但是本月结束日期不是一月底。\r这样将造成实际月与会计月不相同，请确定是否强制结存！")))
        return;
    // Both are yyyy-MM-dd texts, whose alphabetical order is also their date order. An end equal
    // to the start passes, so a month of a single day is accepted.
    if (endText < m_start) {
        periodui::ask(QStringLiteral("错误"), QStringLiteral("月结存时结束时间小于开始时间"));
        return;
    }
    if (!periodui::confirmed(QStringLiteral("确认"),
                   QStringLiteral("月结存后，为适应您的查询效率和习惯，本系统将所有查询的起始\r日期自动设置为新的月份的起始日。当然，如果您将时间段放宽，\r"
                                  "您依然可以查询到以前所有的账本。请确认!"),
                   QStringLiteral("info")))
        return;
    // PERIOD 12 means that this is the twelfth and last close, and the user is told that he can go
    // straight to the year close instead.
    if (periodui::paramPeriod(0) == 12
        && !periodui::confirmed(periodui::kHint,
                      QStringLiteral("系统最多只能做12次月结存，这是最后一次月结存。\r做完这次结存后代表本年已完结，请立刻做年结存。\r"
                                     "你也可以不做该月的月结存，直接做本年的年结存。\r请确定是否继续做最后一月的月结存？"),
                      QStringLiteral("info")))
        return;
    if (!periodui::leaveDraftsBehind(endText))
        return;
    // The server gets the last day of the month and the day after it, for example 2024-01-31 and
    // 2024-02-01. addDays carries over month and year ends.
    const int code = periodui::callWaiting(1034, {GetUserID(), GetCompanyID(), Edit1->text(), endText, end.addDays(1).toString(Qt::ISODate), 0},
                                 {start_button, bbUnStart, close_button});
    // Zero and positive codes are success here. On a negative one the dialog stays open, so the
    // user can correct the date and try again.
    if (code >= 0) {
        // Has to come before PERIOD is tested below, which looks for the value after the close,
        // not the one before it.
        LoadSysParams();
        accept();
        // The twelfth close moves PERIOD to 13, and the year close then opens in place of the
        // completion message, provided the user has the right for it. accept() has already hidden
        // this dialog, but its handler returns only after the year close has ended.
        if (periodui::paramPeriod(0) == 13) {
            if (CheckRight(525, 1, true))
                ShowYearClose();
        } else {
            periodui::ask(QStringLiteral("完成"), QStringLiteral("月结存已正确完成, 请确认退出!"), QStringLiteral("myok"), QStringLiteral("info"));
        }
        return;
    }
    // Codes without a text of their own, among them the -1 of a failed connection, leave the
    // reason empty.
    const QString reason = code == -23   ? QStringLiteral("结存日期小于已过账单据的日期！")
                           : code == -21 ? QStringLiteral("一年只能结存12次！")
                           : code == -20 ? QStringLiteral("数据库操作失败，请稍后重试！")
                           : code == -24 ? QStringLiteral("本月还有零售单据没有做零售业务结存，请先结存！")
                                         : QString();
    periodui::ask(QStringLiteral("错误"), QStringLiteral("月结存时发现错误，不能继续进行。\r原因：") + reason);
}

void TfrmEditmonth_close::bbUnStartClick()
{
    if (periodui::ask(periodui::kHint,
            QStringLiteral("反月结存是月结存的反向工程，该操作将从会计本月的上月开始，取消有关月结存标记。\r"
                           "一次反月结存操作只能处理一个会计月标记，你可以做多次反月结存来回到第一会计月。\r请确定是否要做反月结存操作？"),
            QStringLiteral("myokcancel"), QStringLiteral("info"))
        == QLatin1String("mycancel"))
        return;
    // Takes back one month mark per call, so returning several months means repeating the
    // operation.
    const int code = periodui::callWaiting(1266, {GetUserID(), GetCompanyID(), 0}, {start_button, bbUnStart, close_button});
    // Success is exactly 1 here, unlike the month close: 0 and the -1 of a failed connection both
    // lead to the failure message, and the dialog stays open.
    if (code == 1) {
        LoadSysParams();
        periodui::ask(QStringLiteral("完成"), QStringLiteral("反结存成功, 请确认退出!"), QStringLiteral("myok"), QStringLiteral("info"));
        accept();
        return;
    }
    periodui::ask(QStringLiteral("失败"), QStringLiteral("反结存失败, 未开账或者没有做过月结过！"), QStringLiteral("myok"), QStringLiteral("info"));
}

void ShowMonthClose()
{
    TfrmEditmonth_close dialog;
    if (dialog.prepare())
        ExecModal(dialog);
}

// ---- year close ----

namespace periodui {

// The texts for type 3 speak of the chosen date, those for type 1 of the whole year; the last two
// lines are common to both.
QStringList yearCloseNotes(bool toDate)
{
    return {QStringLiteral("年结存是非常重要的操作，请用户根据需要选择年结存选项："),
            QString(),
            toDate ? QStringLiteral("  1 指定日期前的明细账和单据将不再存在！") : QStringLiteral("  1 所有明细账和单据将不再存在！"),
            toDate ? QStringLiteral("  2 将指定日期前的结存值做为期初值写入账套！") : QStringLiteral("  2 将本年的结存值做为期初值写入账套！"),
            toDate ? QStringLiteral("  3 不能查询以前的明细账和往来！") : QStringLiteral("  3 年结存不能查询年结存以前的明细账和往来！"),
            QStringLiteral("  4 在做年结存前，请先做数据备份！"),
            QStringLiteral("  5 在年结存期请不要使用机器和账套，不要按动键盘！")};
}

// The server calls take 1 for a ticked box and -1, not 0, for an empty one.
int flagOf(const QCheckBox* box)
{
    return box->isChecked() ? 1 : -1;
}

} // namespace periodui

TfrmEditSystemYearRebuild::TfrmEditSystemYearRebuild(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmEditSystemYearRebuild"));
    setWindowTitle(QStringLiteral("年结存"));
    auto* choice = new QGroupBox(QStringLiteral("请先选择年结存类型"), this);
    auto* choiceLayout = new QVBoxLayout(choice);
    RadioGroup1 = new QButtonGroup(this);
    const QString captions[] = {QStringLiteral("1.将去年数据转入今年的期初中，并删除去年所有单据(单据量大时推荐)。"),
                                QStringLiteral("2.保留去年所有单据，使用多年度账套管理(会经常查询往年业务时推荐)。"),
                                QStringLiteral("3.将指定日期前的数据转入期初，并删除指定日期前的单据(加权平均法适用)。")};
    // The button ids run from 0 to 2 while the captions count from 1 to 3, so caption 3 is id 2.
    // showTypeNotes() and run() both work with the ids; reordering the captions would change what
    // is carried out.
    for (int i = 0; i < 3; ++i) {
        type[i] = new QRadioButton(captions[i], choice);
        RadioGroup1->addButton(type[i], i);
        choiceLayout->addWidget(type[i]);
    }
    Ok_Button = periodui::button(this, "Ok_Button", QStringLiteral("开始年结存"));
    Cancel_Button = periodui::button(this, "Cancel_Button", QStringLiteral("退出(&X)"));

    GroupBox1 = new QGroupBox(QStringLiteral("提示：使用年结存类型1时请注意"), this);
    auto* memo1 = periodui::notes(GroupBox1, periodui::yearCloseNotes(false));
    memo1->installEventFilter(new periodui::FocusTo(this, Ok_Button));
    Draft_Box1 = new QCheckBox(QStringLiteral("清除草稿和已完成订单"), GroupBox1);
    auto* g1 = new QVBoxLayout(GroupBox1);
    g1->addWidget(memo1);
    g1->addWidget(Draft_Box1);

    GroupBox3 = new QGroupBox(QStringLiteral("提示：使用年结存类型3时请注意"), this);
    auto* memo3 = periodui::notes(GroupBox3, periodui::yearCloseNotes(true));
    memo3->installEventFilter(new periodui::FocusTo(this, Ok_Button));
    dtpDate = new QDateEdit(GroupBox3);
    dtpDate->setObjectName(QStringLiteral("dtpDate"));
    dtpDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dtpDate->setCalendarPopup(true);
    dtpDate->setDate(GetBusinessDate());
    Draft_Box3 = new QCheckBox(QStringLiteral("清除草稿和已完成订单"), GroupBox3);
    auto* g3 = new QVBoxLayout(GroupBox3);
    g3->addWidget(memo3);
    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(new QLabel(QStringLiteral("日期："), GroupBox3));
    dateRow->addWidget(dtpDate);
    dateRow->addStretch();
    g3->addLayout(dateRow);
    g3->addWidget(Draft_Box3);

    auto* top = new QVBoxLayout(this);
    top->addWidget(choice);
    top->addWidget(GroupBox1, 1);
    top->addWidget(GroupBox3, 1);
    top->addLayout(periodui::buttonRow({Ok_Button, Cancel_Button}));
    resize(520, 420);

    // For this industry code only the first type is left to choose. It is also the default set
    // below, so the hidden types cannot be the checked ones.
    if (AppInfo().IndustryCode == QLatin1String("CM")) {
        type[1]->hide();
        type[2]->hide();
    }
    type[0]->setChecked(true);
    // Called directly because idClicked is emitted for clicks, not for setChecked, and is
    // connected only afterwards. Without it both groups of notes would show at first.
    showTypeNotes();
    connect(RadioGroup1, &QButtonGroup::idClicked, this, [this](int) { showTypeNotes(); });
    connect(Ok_Button, &QPushButton::clicked, this, &TfrmEditSystemYearRebuild::Ok_ButtonClick);
    connect(Cancel_Button, &QPushButton::clicked, this, &QDialog::reject);
}

// Id 1 shares the first group with id 0, but run() does not read its check box for that type.
void TfrmEditSystemYearRebuild::showTypeNotes()
{
    const bool toDate = RadioGroup1->checkedId() == 2;
    GroupBox1->setVisible(!toDate);
    GroupBox3->setVisible(toDate);
}

// Carries out the type with the given id and returns true only when the server reported success;
// the caller then closes the dialog.
bool TfrmEditSystemYearRebuild::run(int chosen)
{
    const QString user = GetUserID(), company = GetCompanyID();
    int code = 0;
    // Type 2, which keeps the bills, takes no options and is called directly, without the wait
    // cursor. It therefore catches the connection error itself and turns it into -1 as callWaiting
    // does.
    if (chosen == 1) {
        try {
            code = ResultCode(CallServer(1248, {user, company, 0}));
        } catch (const ServerError&) {
            code = -1;
        }
    } else if (chosen == 0) {
        code = periodui::callWaiting(1215, {user, company, periodui::flagOf(Draft_Box1), 1, 0}, {Ok_Button, Cancel_Button});
    } else {
        // Only this type sends the date from dtpDate, as ISO text, along with the draft check box
        // of its own group.
        code = periodui::callWaiting(1330, {user, company, periodui::flagOf(Draft_Box3), 1, dtpDate->date().toString(Qt::ISODate), 0},
                           {Ok_Button, Cancel_Button});
        // Answered here with its own message, ahead of the general one for result codes, so that
        // the user sees only one box.
        if (code == -139) {
            periodui::ask(periodui::kRefusal, periodui::kNonAverage);
            return false;
        }
    }
    // A false result ends the work: the parameters are not loaded again and the dialog stays open.
    if (!ShowResultCodeMessage(code))
        return false;
    periodui::ask(QStringLiteral("确认"), QStringLiteral("年结存已正确完成, 确认退出!"));
    LoadSysParams();
    return true;
}

void TfrmEditSystemYearRebuild::Ok_ButtonClick()
{
    // The backup is offered only once the user has confirmed, and the year close starts only after
    // the backup has succeeded or been declined.
    if (!periodui::confirmed(periodui::kHint, QStringLiteral("请再次确认<<年结存>>!")) || !periodui::backupFirst(QStringLiteral("年结存"), false))
        return;
    if (run(RadioGroup1->checkedId()))
        accept();
}

// Reached from outside as well as from the twelfth month close, so the check for the opening
// period sits here and not with the callers.
void ShowYearClose()
{
    if (periodui::inOpeningPeriod()) {
        periodui::ask(periodui::kHint, QStringLiteral("尚在期初，不能做年结存！"));
        return;
    }
    TfrmEditSystemYearRebuild dialog;
    ExecModal(dialog);
}

// ---- system rebuild ----

TfrmEditSystemReBuild::TfrmEditSystemReBuild(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmEditSystemReBuild"));
    setWindowTitle(QStringLiteral("系统重建"));
    auto* options = new QGroupBox(QStringLiteral("重建选项："), this);
    auto* optionsLayout = new QVBoxLayout(options);
    // Creates a check box and adds it to the layout at once, so the order of the calls below is
    // the order on the screen.
    auto box = [&](const char* name, const QString& caption) {
        auto* b = new QCheckBox(caption, options);
        b->setObjectName(QLatin1String(name));
        optionsLayout->addWidget(b);
        return b;
    };
    Begin_Box = box("Begin_Box", QStringLiteral("清除期初库存、会计科目"));
    Draft_Box = box("Draft_Box", QStringLiteral("清除所有草稿单据"));
    Basic_Box = box("Basic_Box", QStringLiteral("清除已删除的基本信息"));
    OrderBill_Box = box("OrderBill_Box", QStringLiteral("清除进货、销售订单"));
    VipCard_Box = box("VipCard_Box", QStringLiteral("清除会员卡基本资料"));
    cbxPriceTracking = box("cbxPriceTracking", QStringLiteral("清除价格折扣跟踪"));
    // Hidden from the user, but it keeps its place in the argument list, where Ok_ButtonClick
    // sends -1 for it whatever its state.
    Basic_Box->hide();
    Ok_Button = periodui::button(this, "Ok_Button", QStringLiteral("确定(&S)"));
    Cancel_Button = periodui::button(this, "Cancel_Button", QStringLiteral("退出"));
    auto* hints = new QGroupBox(QStringLiteral("重建提示："), this);
    auto* memo = periodui::notes(hints, {QStringLiteral("系统重建是非常重要的操作，请用户根据需要选择重建选项："),
                               QStringLiteral("  1 所有明细账和单据将不再存在！"),
                               QStringLiteral("  2 重建后不能查询重建以前的明细账和往来账！"),
                               QStringLiteral("  3 在做系统重建前, 请先做数据备份！"),
                               QStringLiteral("  4 在重建期请不要使用机器和账套，不要按动键盘！")});
    memo->installEventFilter(new periodui::FocusTo(this, Ok_Button));
    (new QVBoxLayout(hints))->addWidget(memo);
    auto* top = new QVBoxLayout(this);
    top->addWidget(options);
    top->addWidget(hints, 1);
    top->addLayout(periodui::buttonRow({Ok_Button, Cancel_Button}));
    resize(460, 380);
    connect(Ok_Button, &QPushButton::clicked, this, &TfrmEditSystemReBuild::Ok_ButtonClick);
    connect(Cancel_Button, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmEditSystemReBuild::Ok_ButtonClick()
{
    if (!periodui::confirmed(periodui::kHint, QStringLiteral("请再次确认做系统重建！")))
        return;
    QVariantList args{GetUserID(), GetCompanyID()};
    // The order of this list is the order of the server's arguments and must not follow a change
    // of the layout. With only Draft_Box ticked the flags are -1, 1, -1, -1, -1, -1, and the 0 for
    // the result comes after them.
    for (const QCheckBox* b : {Begin_Box, Draft_Box, Basic_Box, OrderBill_Box, VipCard_Box, cbxPriceTracking})
        args << (b == Basic_Box ? -1 : periodui::flagOf(b));
    args << 0;
    // callWaiting has enabled the buttons again by now, so after a failure the user can change the
    // options and repeat the rebuild.
    if (!ShowResultCodeMessage(periodui::callWaiting(1213, args, {Ok_Button, Cancel_Button})))
        return;
    periodui::ask(QStringLiteral("确认"), QStringLiteral("系统重建已正确完成, 确认退出!"));
    LoadSysParams();
    accept();
}

void ShowSystemRebuild()
{
    TfrmEditSystemReBuild dialog;
    ExecModal(dialog);
}

// ---- system recalculation ----

TfrmEditSystemAverageRebuild::TfrmEditSystemAverageRebuild(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmEditSystemAverageRebuild"));
    setWindowTitle(QStringLiteral("系统重算"));
    Ok_Button = periodui::button(this, "Ok_Button", QStringLiteral("开始重算"));
    Cancel_Button = periodui::button(this, "Cancel_Button", QStringLiteral("退出(&X)"));
    auto* group = new QGroupBox(QStringLiteral("提示：使用系统重算时请注意"), this);
    auto* memo = periodui::notes(group, {QStringLiteral("系统重算是非常重要的操作，请用户根据需要选择结算选项："), QString(),
                               QStringLiteral("  1 所有会计科目的余额将按账簿明细重新汇总！"),
                               QStringLiteral("  2 所有单位的往来账余额将按往来明细重新汇总！"),
                               QStringLiteral("  3 所有库存的数量和金额将按库存明细重新汇总，单据过账时的成本不重新计算！"),
                               QStringLiteral("  4 在做系统重算前，请先做数据备份！"),
                               QStringLiteral("  5 在系统重算期请不要使用机器和账套，不要按动键盘！")});
    memo->installEventFilter(new periodui::FocusTo(this, Ok_Button));
    (new QVBoxLayout(group))->addWidget(memo);
    auto* top = new QVBoxLayout(this);
    top->addWidget(group, 1);
    top->addLayout(periodui::buttonRow({Ok_Button, Cancel_Button}));
    resize(440, 300);
    connect(Ok_Button, &QPushButton::clicked, this, &TfrmEditSystemAverageRebuild::Ok_ButtonClick);
    connect(Cancel_Button, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmEditSystemAverageRebuild::Ok_ButtonClick()
{
    // The true tells BackupBeforePeriodWork that the backup precedes a recalculation; the year
    // close passes false.
    if (!periodui::confirmed(periodui::kHint, QStringLiteral("请再次确认<<系统重算>>!")) || !periodui::backupFirst(QStringLiteral("系统重算"), true))
        return;
    // The same server call as the year close up to a date. Here -1 stands where that one sends the
    // draft flag, and QString() where it sends the chosen date.
    const int code = periodui::callWaiting(1330, {GetUserID(), GetCompanyID(), -1, 1, QString(), 0}, {Ok_Button, Cancel_Button});
    // Handled before the general message, as in the year close, because this code has its own
    // explanation about the costing method.
    if (code == -139) {
        periodui::ask(periodui::kRefusal, periodui::kNonAverage);
        return;
    }
    if (!ShowResultCodeMessage(code))
        return;
    periodui::ask(QStringLiteral("确认"), QStringLiteral("系统重算已正确完成, 确认退出!"));
    accept();
}

// Checks the opening period before the dialog is built, so in that state the user sees only the
// refusal.
void ShowSystemRecalc()
{
    if (periodui::inOpeningPeriod()) {
        periodui::ask(periodui::kHint, QStringLiteral("尚在期初，不能做此操作！"));
        return;
    }
    TfrmEditSystemAverageRebuild dialog;
    ExecModal(dialog);
}
