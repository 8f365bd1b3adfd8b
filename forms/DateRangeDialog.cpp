/*
 * Asks the user for a period and hands it back as yyyy-MM-dd texts, with times added on request.
 * SelectDateRange works out the starting dates, from the accounting month or the period kept from
 * an earlier call, fills the dialog, runs it and reads the editors back. Inside the dialog the
 * start never passes the end while the user edits, because each editor drags the other along.
 * CancelFlag carries the outcome: it is set before the dialog runs, OK clears it, and done() sets
 * it again on a cancel or a bad date.
 */
#include "forms/DateRangeDialog.h"

#include "forms/FormCalls.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/LoginContext.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "core/server/ClientDataSet.h"
#include "core/server/Connection.h"
#include "core/util/DateUtils.h"
#include "core/util/TextUtils.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTimeEdit>
#include <algorithm>

namespace {
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
const QString kTimeFormat = QStringLiteral("HH:mm:ss");

// Text that is no number, or is missing, reads as 0, which the month and day checks of
// IsInvalidDateText then refuse.
int numberAt(const QString& text, int from, int length)
{
    bool ok = false;
    const int v = text.mid(from, length).toInt(&ok);
    return ok ? v : 0;
}

// Where a period begins by default: the current accounting month's first day, the day after the
// last month close, as the close promises the user; the books' opening date (`opened`) while no
// month of the year is closed.
QString accountingMonthStart(const QString& opened)
{
    bool ok = false;
    const int period = GetSysParam(QStringLiteral("PERIOD"), QString()).trimmed().toInt(&ok);
    // Period 1 has no closed month before it, so the opening date stands. The same goes for a
    // missing or out-of-range period, and below for a failed or empty answer from the server.
    if (!ok || period <= 1 || period > 13)
        return opened;
    const int year = GetSysParam(QStringLiteral("FiscalYear"), QString()).trimmed().toInt();
    TClientDataSet rows;
    try {
        if (SrvAccountPeriods(GetUserID(), GetCompanyID(), year, rows) <= 0)
            return opened;
    } catch (const ServerError&) {
        return opened;
    }
    // The thirteenth "month" is the year's end after the twelfth close.
    const int row = std::min(period, 12);
    for (rows.First(); !rows.Eof(); rows.Next()) {
        if (rows.FieldByName(QStringLiteral("PERIOD")).AsString().toInt() != row)
            continue;
        // Period 4 takes the StartDate of row 4. Period 13 has no row of its own here, so it takes
        // the day after row 12's EndDate: 2024-12-31 gives 2025-01-01.
        const QDate start = period == 13
                                ? QDate::fromString(rows.FieldByName(QStringLiteral("EndDate")).AsString().trimmed().left(10), kDateFormat).addDays(1)
                                : QDate::fromString(rows.FieldByName(QStringLiteral("StartDate")).AsString().trimmed().left(10), kDateFormat);
        const QDate books = QDate::fromString(opened.left(10), kDateFormat);
        // The books' opening date is the lower limit: a month that starts on or before it gives
        // way to it. An unreadable opening date sets no limit.
        return start.isValid() && (!books.isValid() || start > books) ? start.toString(kDateFormat) : opened;
    }
    return opened;
}
} // namespace

// One instance for the whole run of the program, so a period kept in one window is offered in the
// next one that asks.
TSavedDateRange& SavedDateRange()
{
    static TSavedDateRange saved;
    return saved;
}

// The order matters: PresetDateRange works by position in this list. Entry 7 is a separator line
// without a range, so a new name needs its case there as well.
const QStringList& DatePresetNames()
{
    static const QStringList names{
        QStringLiteral("今天"), QStringLiteral("昨天"), QStringLiteral("一周"), QStringLiteral("一月"),
        QStringLiteral("三月"), QStringLiteral("半年"), QStringLiteral("一年"), QStringLiteral("-----"),
        QStringLiteral("本月"), QStringLiteral("本季"), QStringLiteral("本年"), QStringLiteral("上月")};
    return names;
}

// Both results keep the time of day of `now`; only the dates are moved. An unknown name or the
// separator returns false and leaves `start` and `end` as they were.
bool PresetDateRange(const QString& preset, const QDateTime& now, QDateTime& start, QDateTime& end)
{
    const int i = DatePresetNames().indexOf(preset);
    const QDate today = now.date();
    const QTime t = now.time();
    auto at = [&t](const QDate& d) { return QDateTime(d, t); };
    // Days back for entries 0 to 6. On 2024-05-10 the third entry starts at 2024-05-03 and ends
    // today.
    static const int backDays[] = {0, 1, 7, 30, 90, 180, 365};
    if (i >= 0 && i <= 6) {
        start = at(today.addDays(-backDays[i]));
        // Yesterday is a single day, so it ends where it starts; the others run up to now.
        end = i == 1 ? start : now;
        return true;
    }
    switch (i) {
    case 8:
        start = at(QDate(today.year(), today.month(), 1));
        // Calendar periods run to their last day, which may lie in the future.
        end = at(QDate(today.year(), today.month(), today.daysInMonth()));
        return true;
    case 9: {
        // Integer division finds the quarter's first month: May gives (5 - 1) / 3 * 3 + 1 = 4, so
        // the quarter runs from April 1 to June 30.
        const int first = (today.month() - 1) / 3 * 3 + 1;
        start = at(QDate(today.year(), first, 1));
        const QDate last(today.year(), first + 2, 1);
        end = at(QDate(today.year(), first + 2, last.daysInMonth()));
        return true;
    }
    case 10:
        start = at(QDate(today.year(), 1, 1));
        end = at(QDate(today.year(), 12, 31));
        return true;
    case 11: {
        // Stepping back from the first of the month avoids month-length trouble on days such as
        // the 31st, and January leads to December of the year before.
        const QDate prev = QDate(today.year(), today.month(), 1).addMonths(-1);
        start = at(prev);
        end = at(QDate(prev.year(), prev.month(), prev.daysInMonth()));
        return true;
    }
    default:
        return false;
    }
}

bool IsInvalidDateText(const QString& text)
{
    // Fields are read by fixed position, as in 2024-05-10, and the separators are not looked at.
    const int year = numberAt(text, 0, 4);
    const int month = numberAt(text, 5, 2);
    const int day = numberAt(text, 8, 2);
    if (year < 1900 || year >= 3000 || month < 1 || month > 12)
        return true;
    // With this option on, the day is not checked, so 2024-02-30 passes; otherwise February 2024
    // ends at 29.
    if (SysOption(167))
        return false;
    return day <= 0 || day > GetDaysPerMonth(year, month);
}

TfrmSelectDateWindow::TfrmSelectDateWindow(QWidget* parent) : TfrmBaseForm(parent)
{
    setObjectName(QStringLiteral("frmSelectDateWindow"));
    setWindowTitle(QStringLiteral("选择日期段"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    auto* grid = new QGridLayout(this);
    Label1 = new QLabel(QStringLiteral("[日期范围]"), this);
    cbxPresetDate = new QComboBox(this);
    cbxPresetDate->setObjectName(QStringLiteral("cbxPresetDate"));
    cbxPresetDate->addItems(DatePresetNames());
    cbxPresetDate->setMaxVisibleItems(15);
    cbxPresetDate->setCurrentIndex(-1);
    Label2 = new QLabel(QStringLiteral("开始日期"), this);
    dtpStartDate = new QDateEdit(this);
    dtpStartDate->setObjectName(QStringLiteral("dtpStartDate"));
    dtpStartDate->setCalendarPopup(true);
    dtpStartDate->setDisplayFormat(QStringLiteral("yyyy年M月d日"));
    dtpStartTime = new QTimeEdit(this);
    dtpStartTime->setDisplayFormat(kTimeFormat);
    // The time editors stay hidden unless SelectDateRange is asked for times and shows them.
    dtpStartTime->hide();
    Label3 = new QLabel(QStringLiteral("结束日期"), this);
    dtpEndDate = new QDateEdit(this);
    dtpEndDate->setObjectName(QStringLiteral("dtpEndDate"));
    dtpEndDate->setCalendarPopup(true);
    dtpEndDate->setDisplayFormat(QStringLiteral("yyyy年M月d日"));
    dtpEndTime = new QTimeEdit(this);
    dtpEndTime->setDisplayFormat(kTimeFormat);
    dtpEndTime->hide();
    cbxSaveDate = new QCheckBox(QStringLiteral("保存时间条件"), this);
    btnOK = new QPushButton(QStringLiteral("确定(&O)"), this);
    btnOK->setDefault(true);
    bthCancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(cbxPresetDate, 0, 1, 1, 2);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(dtpStartDate, 1, 1);
    grid->addWidget(dtpStartTime, 1, 2);
    grid->addWidget(Label3, 2, 0);
    grid->addWidget(dtpEndDate, 2, 1);
    grid->addWidget(dtpEndTime, 2, 2);
    grid->addWidget(cbxSaveDate, 3, 0, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(bthCancel);
    grid->addLayout(buttons, 4, 0, 1, 3);

    connect(btnOK, &QPushButton::clicked, this, [this] {
        // Must be cleared before accept(), because done() treats a set flag as a cancel.
        CancelFlag = false;
        accept();
    });
    connect(bthCancel, &QPushButton::clicked, this, [this] {
        CancelFlag = true;
        reject();
    });
    // `activated` fires on the user's choice only, even when the same entry is picked again, so
    // code that sets the index applies no preset.
    connect(cbxPresetDate, qOverload<int>(&QComboBox::activated), this,
            [this](int index) { ApplyPreset(index, QDateTime::currentDateTime()); });
    connect(dtpStartDate, &QDateEdit::dateChanged, this, &TfrmSelectDateWindow::startChanged);
    connect(dtpEndDate, &QDateEdit::dateChanged, this, &TfrmSelectDateWindow::endChanged);
    dtpStartDate->setFocus();
    FormCreate();
}

void TfrmSelectDateWindow::ApplyPreset(int index, const QDateTime& now)
{
    QDateTime start, end;
    if (!PresetDateRange(DatePresetNames().value(index), now, start, end))
        return;
    // Both dates at once: the order rule must not drag one date while the other is set.
    QSignalBlocker a(dtpStartDate), b(dtpEndDate);
    dtpStartDate->setDate(start.date());
    dtpEndDate->setDate(end.date());
}

// A start moved past the end takes the end with it: with May 1 to May 10, a start of May 15 gives
// May 15 to May 15. The blocker keeps endChanged from answering this change.
void TfrmSelectDateWindow::startChanged(const QDate& d)
{
    if (d > dtpEndDate->date()) {
        QSignalBlocker b(dtpEndDate);
        dtpEndDate->setDate(d);
    }
}

void TfrmSelectDateWindow::endChanged(const QDate& d)
{
    if (d < dtpStartDate->date()) {
        QSignalBlocker b(dtpStartDate);
        dtpStartDate->setDate(d);
    }
}

void TfrmSelectDateWindow::done(int r)
{
    // Each way of closing the dialog passes here, ESC included. A cancel also resets the dates, so
    // the editors no longer hold what the user typed.
    if (r == QDialog::Rejected || CancelFlag) {
        CancelFlag = true;
        dtpStartDate->setDate(ParamStartDate.isValid() ? ParamStartDate : QDate::currentDate());
        dtpEndDate->setDate(QDate::currentDate());
        QDialog::done(QDialog::Rejected);
        return;
    }
    if (IsInvalidDateText(dtpStartDate->date().toString(kDateFormat))
        || IsInvalidDateText(dtpEndDate->date().toString(kDateFormat))) {
        QString answer;
        ShowMessageForm(QStringLiteral("错误"), QStringLiteral("输入日期错误!"), QStringLiteral("myok"),
                        answer, QStringLiteral("stop"));
        // The dialog stays open for a correction. With the flag set again, leaving it now counts
        // as a cancel until OK is pressed once more.
        CancelFlag = true;
        return;
    }
    QDialog::done(QDialog::Accepted);
}

bool SelectDateRange(const QString& caption, QString& startDate, QString& endDate, bool withTime)
{
    TfrmSelectDateWindow w;
    const QString paramStart = accountingMonthStart(GetSysParam(QStringLiteral("StartDate"), QString()));
    const QString paramEnd = GetSysParam(QStringLiteral("EndDate"), QString());
    const QDate today = QDate::currentDate();
    startDate = paramStart;
    const QDate end = QDate::fromString(paramEnd.left(10), kDateFormat);
    // The end defaults to today; the system's end date counts only when it is later.
    endDate = end.isValid() && end > today ? paramEnd : today.toString(kDateFormat);
    w.ParamStartDate = QDate::fromString(paramStart.left(10), kDateFormat);

    TSavedDateRange& saved = SavedDateRange();
    w.cbxSaveDate->setChecked(saved.Flag);
    // The flag can be set while the texts are still blank, when the box was ticked in a dialog
    // that was then cancelled.
    if (saved.Flag && !IsBlank(saved.StartDate) && !IsBlank(saved.EndDate)) {
        startDate = saved.StartDate;
        endDate = saved.EndDate;
    }
    {
        // Signals are blocked so that setting one date does not drag the other. Only the first ten
        // characters count, since a kept text may carry a time.
        QSignalBlocker a(w.dtpStartDate), b(w.dtpEndDate);
        const QDate s = QDate::fromString(startDate.left(10), kDateFormat);
        if (s.isValid()) {
            w.dtpStartDate->setDate(s);
            const QDate e = QDate::fromString(endDate.left(10), kDateFormat);
            if (e.isValid())
                w.dtpEndDate->setDate(e);
        }
    }
    const bool times = SysOption(98) && withTime;
    if (times) {
        // Whole days by default: the last second of the end day keeps that day inside the period.
        w.dtpStartTime->setTime(QTime(0, 0, 0));
        w.dtpEndTime->setTime(QTime(23, 59, 59));
        w.dtpStartTime->show();
        w.dtpEndTime->show();
    }
    w.CancelFlag = true;
    w.setWindowTitle(caption);
    ExecModal(w);
    const bool confirmed = !w.CancelFlag;
    // The texts are written after a cancel too, then with the reset dates, so callers must go by
    // the return value.
    startDate = w.dtpStartDate->date().toString(kDateFormat);
    endDate = w.dtpEndDate->date().toString(kDateFormat);
    if (times) {
        startDate += QLatin1Char(' ') + w.dtpStartTime->time().toString(kTimeFormat);
        endDate += QLatin1Char(' ') + w.dtpEndTime->time().toString(kTimeFormat);
    }
    // The tick is remembered even after a cancel, but the dates are replaced only by a confirmed
    // period.
    saved.Flag = w.cbxSaveDate->isChecked();
    if (saved.Flag && confirmed) {
        saved.StartDate = startDate;
        saved.EndDate = endDate;
    }
    return confirmed;
}
