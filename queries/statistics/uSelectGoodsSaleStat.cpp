/*
 * Asks for the month or the day of a sales statistic. The constructor creates the inputs for all
 * kinds, hides them and then reveals those the given kind needs. SelectGoodsSaleStatCondition
 * loads the caller's values into the edits, hidden ones included, so that values the user cannot
 * see travel through unchanged. bbYesClick checks and parses the inputs into the result fields,
 * which are copied back to the caller only after acceptance.
 */
#include "queries/statistics/uSelectGoodsSaleStat.h"

#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/Settings.h"
#include "core/login/WorkLog.h"
#include "core/util/NumberUtils.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

TfrmSelectGoodsSaleStat::TfrmSelectGoodsSaleStat(QChar kind, QWidget* parent) : TfrmBaseForm(parent), Kind(kind)
{
    setObjectName(QStringLiteral("frmSelectGoodsSaleStat"));
    setWindowTitle(QStringLiteral("销售统计条件"));
    auto* root = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral("选择日期"), this);
    auto* grid = new QGridLayout(group);
    Label4 = new QLabel(QStringLiteral("请输入统计日期："), group);
    grid->addWidget(Label4, 0, 0, 1, 3);
    // Puts an edit and its unit label side by side in row 1: number 1, the month, takes grid
    // columns 2 and 3. The label is stored as a property of the edit so that both can be shown or
    // hidden together.
    const auto edit = [&](const char* name, const char* unit, int col) {
        auto* e = new QLineEdit(group);
        e->setObjectName(QLatin1String(name));
        grid->addWidget(e, 1, col * 2);
        auto* l = new QLabel(QString::fromUtf8(unit), group);
        grid->addWidget(l, 1, col * 2 + 1);
        e->setProperty("unitLabel", QVariant::fromValue<QObject*>(l));
        return e;
    };
    edYear = edit("edYear", "年", 0);
    edMonth = edit("edMonth", "月", 1);
    edDay = edit("edDay", "日", 2);
    DateTimePicker1 = new QDateEdit(group);
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker1->setCalendarPopup(true);
    DateTimePicker1->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    grid->addWidget(DateTimePicker1, 2, 0, 1, 3);
    cbx1 = new QCheckBox(group);
    cbx1->setObjectName(QStringLiteral("cbx1"));
    grid->addWidget(cbx1, 3, 0, 1, 4);
    root->addWidget(group);
    auto* buttons = new QHBoxLayout;
    bbYes = new QPushButton(QStringLiteral("确　定"), this);
    bbYes->setObjectName(QStringLiteral("bbYes"));
    bbExit = new QPushButton(QStringLiteral("退　出"), this);
    bbExit->setObjectName(QStringLiteral("bbExit"));
    buttons->addStretch();
    buttons->addWidget(bbYes);
    buttons->addWidget(bbExit);
    root->addLayout(buttons);
    connect(bbYes, &QPushButton::clicked, this, &TfrmSelectGoodsSaleStat::bbYesClick);
    connect(bbExit, &QPushButton::clicked, this, &QDialog::reject);
    // The property holds a plain QObject pointer; the cast back gives null when there is no label,
    // and then only the edit changes.
    const auto show = [](QLineEdit* e, bool on) {
        e->setVisible(on);
        if (auto* l = qobject_cast<QWidget*>(e->property("unitLabel").value<QObject*>()))
            l->setVisible(on);
    };
    // Hiding everything first means that a kind other than 'M' or 'D' shows no input at all.
    for (QLineEdit* e : {edYear, edMonth, edDay})
        show(e, false);
    DateTimePicker1->setVisible(false);
    Label4->setVisible(false);
    cbx1->setVisible(false);
    if (kind == QLatin1Char('M')) {
        setWindowTitle(QStringLiteral("月销售统计条件"));
        Label4->setVisible(true);
        show(edMonth, true);
        cbx1->setVisible(true);
        cbx1->setText(QStringLiteral("显示数据为零的日"));
    } else if (kind == QLatin1Char('D')) {
        setWindowTitle(QStringLiteral("日销售统计条件"));
        Label4->setVisible(true);
        // The picker starts on the business date; the year, month and day passed by the caller go
        // to the hidden edits and do not move it.
        DateTimePicker1->setDate(GetBusinessDate());
        DateTimePicker1->setVisible(true);
    }
    FormCreate();
}

void TfrmSelectGoodsSaleStat::bbYesClick()
{
    // The month edit is visible for kind 'M' only, so the day report skips this check. An entry
    // such as 13 is cleared and focused again, and the early return keeps the dialog open.
    if (edMonth->isVisible()) {
        const int m = ParseInt(edMonth->text().trimmed());
        if (m < 1 || m > 12) {
            QString answer;
            ShowMessageForm(QStringLiteral("提示信息"), QStringLiteral("请输入正确的月！"), QStringLiteral("myok"), answer);
            edMonth->clear();
            edMonth->setFocus();
            return;
        }
    }
    // All three edits are parsed for every kind: in the month report the year and day come back as
    // the caller gave them.
    Year = ParseInt(edYear->text().trimmed());
    Month = ParseInt(edMonth->text().trimmed());
    Day = ParseInt(edDay->text().trimmed());
    // In the day report the picker replaces all three parsed numbers, so a date is never mixed
    // from two sources.
    if (Kind == QLatin1Char('D')) {
        const QDate d = DateTimePicker1->date();
        Year = d.year();
        Month = d.month();
        Day = d.day();
    }
    // Hidden or not, the box is read: in the day report a caller's 1 comes back as 1, and any
    // other value as 0.
    ZeroRows = cbx1->isChecked() ? 1 : 0;
    accept();
}

void TfrmSelectGoodsSaleStat::keyPressEvent(QKeyEvent* e)
{
    // Enter moves to the next control, Esc leaves without a result.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // QDialog itself answers Enter with a click on the default button. Returning before the
        // base handler keeps Enter in an edit from confirming the dialog early.
        if (focusWidget() == bbYes)
            bbYesClick();
        else
            focusNextChild();
        return;
    }
    TfrmBaseForm::keyPressEvent(e);
}

bool SelectGoodsSaleStatCondition(QChar kind, int& year, int& month, int& day, int& zeroRows)
{
    // The year report has no condition to ask for: it succeeds at once with the arguments
    // untouched.
    if (kind == QLatin1Char('Y'))
        return true;
    TfrmSelectGoodsSaleStat dlg(kind);
    // The edits must be filled even when they stay hidden, as bbYesClick reads them regardless; an
    // empty year edit would lose the caller's year in the month report.
    dlg.edYear->setText(QString::number(year));
    dlg.edMonth->setText(QString::number(month));
    dlg.edDay->setText(QString::number(day));
    // The month report always opens on the current accounting period.
    if (kind == QLatin1Char('M'))
        dlg.edMonth->setText(GetSysParam(QStringLiteral("Period"), QString()).trimmed());
    dlg.cbx1->setChecked(zeroRows == 1);
    // Leaving without acceptance returns before the assignments, so the caller keeps its former
    // condition.
    if (ExecModal(dlg) != QDialog::Accepted)
        return false;
    year = dlg.Year;
    month = dlg.Month;
    day = dlg.Day;
    zeroRows = dlg.ZeroRows;
    return true;
}
