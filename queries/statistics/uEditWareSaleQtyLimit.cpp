/*
 * Edits the sales quantity limits of one ware for one client: per bill, per day, per number of
 * days under real-name registration, and per bill for specially priced goods. EditWareSaleQtyLimit
 * copies the caller's values into the fields, runs the dialog and copies them back once bbYes has
 * set Confirmed. The constructor routes the keys of the input widgets and buttons through
 * eventFilter, which lets the user walk the form with Enter and leave it with Escape.
 */
#include "queries/statistics/uEditWareSaleQtyLimit.h"

#include "forms/ModalHook.h"
#include "core/util/NumberUtils.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QValidator>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {
// The server takes limits from 0 up to this; a limit cannot be typed below 0.
constexpr double kMaxLimit = 1e9;
constexpr int kMaxDays = 3660;
}

TfrmEditWareSaleQtyLimit::TfrmEditWareSaleQtyLimit(QWidget* parent) : TfrmBaseForm(parent)
{
    setObjectName(QStringLiteral("frmEditWareSaleQtyLimit"));
    setWindowTitle(QStringLiteral("设置销售数量限制"));
    // Creates a line edit owned by the dialog. The object name lets style sheets and findChild
    // address the field.
    const auto edit = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        return e;
    };
    edtClientName = edit("edtClientName");
    edtWareName = edit("edtWareName");
    for (QLineEdit* e : {edtClientName, edtWareName}) {
        // The two names are shown for reference. Being disabled, they take no focus, so Enter and
        // Tab skip them.
        e->setEnabled(false);
        e->setStyleSheet(QStringLiteral("QLineEdit { background: #e8e8e8; }"));
    }
    // Widgets join the focus chain in the order they are created, and Enter follows that chain.
    // After edtSpecPriceQty the focus therefore goes to edtRealNameDay and then to the checkbox,
    // whatever their grid rows.
    edtBillLimitQty = edit("edtBillLimitQty");
    edtDayLimitQty = edit("edtDayLimitQty");
    edtRealNameQty = edit("edtRealNameQty");
    edtSpecPriceQty = edit("edtSpecPriceQty");
    edtRealNameDay = edit("edtRealNameDay");
    auto* qty = new QDoubleValidator(0, kMaxLimit, 8, this);
    // Standard notation refuses an exponent, so text such as 1e5 cannot be typed. Up to eight
    // decimals are accepted.
    qty->setNotation(QDoubleValidator::StandardNotation);
    for (QLineEdit* e : {edtBillLimitQty, edtDayLimitQty, edtRealNameQty, edtSpecPriceQty}) {
        e->setValidator(qty);
        e->setAlignment(Qt::AlignRight);
        e->setText(QStringLiteral("0"));
    }
    edtRealNameDay->setValidator(new QIntValidator(0, kMaxDays, this));
    edtRealNameDay->setAlignment(Qt::AlignRight);
    cbxUseRealName = new QCheckBox(QStringLiteral("用实名登记来限制"), this);
    cbxUseRealName->setObjectName(QStringLiteral("cbxUseRealName"));
    auto* grid = new QGridLayout;
    // Puts a label in column 0 and its widget across columns 1 and 2. Row 4 is left out of these
    // calls because the day count sits inside a sentence, built as its own layout over all three
    // columns.
    const auto row = [&](int r, const char* label, QWidget* w) {
        grid->addWidget(new QLabel(QString::fromUtf8(label), this), r, 0);
        grid->addWidget(w, r, 1, 1, 2);
    };
    row(0, "客户全名：", edtClientName);
    row(1, "商品全名：", edtWareName);
    row(2, "每单限量：", edtBillLimitQty);
    row(3, "每日限量：", edtDayLimitQty);
    auto* days = new QHBoxLayout;
    days->addWidget(new QLabel(QStringLiteral("实名药品每"), this));
    days->addWidget(edtRealNameDay);
    days->addWidget(new QLabel(QStringLiteral("天"), this));
    grid->addLayout(days, 4, 0, 1, 3);
    row(5, "限购限量：", edtRealNameQty);
    row(6, "零售特价商品每单限量：", edtSpecPriceQty);
    grid->addWidget(cbxUseRealName, 7, 0, 1, 3);
    bbYes = new QPushButton(QStringLiteral("确定(&Y)"), this);
    bbYes->setObjectName(QStringLiteral("bbYes"));
    bbCancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    bbCancel->setObjectName(QStringLiteral("bbCancel"));
    // Push buttons in a dialog are auto-default from the start, which would let Enter in a field
    // press one of them. Switching that off leaves Enter to eventFilter.
    for (QPushButton* b : {bbYes, bbCancel})
        b->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bbYes);
    buttons->addWidget(bbCancel);
    auto* top = new QVBoxLayout(this);
    top->addLayout(grid);
    top->addLayout(buttons);
    // The element type is spelled out because the list mixes line edits, a checkbox and buttons,
    // from which no common type can be deduced. A new input field has to be added here to get the
    // Enter and Escape handling.
    for (QWidget* w : std::initializer_list<QWidget*>{edtBillLimitQty, edtDayLimitQty, edtRealNameDay, edtRealNameQty, edtSpecPriceQty,
                                                      cbxUseRealName, bbYes, bbCancel})
        w->installEventFilter(this);
    connect(bbYes, &QPushButton::clicked, this, [this] {
        Confirmed = true;
        accept();
    });
    connect(bbCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmEditWareSaleQtyLimit::FormShow()
{
    // The base form's own work runs first, so the focus set afterwards is the one that stays.
    // Selecting the text lets typing replace the old limit at once.
    TfrmBaseForm::FormShow();
    edtBillLimitQty->setFocus();
    edtBillLimitQty->selectAll();
}

bool TfrmEditWareSaleQtyLimit::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Escape) {
            reject();
            return true;
        }
        // Enter moves on as Tab does; on a button it presses it.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // click() emits clicked, so Enter on bbYes takes the same path as the mouse and sets
            // Confirmed. On the checkbox Enter moves on without toggling it; Space still toggles.
            if (auto* b = qobject_cast<QPushButton*>(watched))
                b->click();
            else
                focusNextChild();
            // Consuming the key keeps the widget and the dialog from acting on the same press
            // again.
            return true;
        }
    }
    return TfrmBaseForm::eventFilter(watched, event);
}

bool EditWareSaleQtyLimit(const QString& clientName, const QString& wareName, double& billLimit, double& dayLimit, int& realNameDays,
                          double& realNameLimit, double& specialLimit, bool& realNameFlag)
{
    TfrmEditWareSaleQtyLimit dlg;
    dlg.edtClientName->setText(clientName);
    dlg.edtWareName->setText(wareName);
    dlg.edtBillLimitQty->setText(RoundByKindText(1, billLimit));
    dlg.edtDayLimitQty->setText(RoundByKindText(1, dayLimit));
    dlg.edtRealNameDay->setText(QString::number(realNameDays));
    dlg.edtRealNameQty->setText(RoundByKindText(1, realNameLimit));
    dlg.edtSpecPriceQty->setText(RoundByKindText(1, specialLimit));
    dlg.cbxUseRealName->setChecked(realNameFlag);
    ExecModal(dlg);
    // Confirmed is set by bbYes alone. After bbCancel, Escape or closing the window, none of the
    // six reference arguments is written, so the caller can go on using its old values.
    if (!dlg.Confirmed)
        return false;
    // The dialog lives on the stack until this function returns, so its fields can still be read
    // after it has closed.
    billLimit = ParseFloat(dlg.edtBillLimitQty->text());
    dayLimit = ParseFloat(dlg.edtDayLimitQty->text());
    realNameDays = ParseInt(dlg.edtRealNameDay->text());
    realNameLimit = ParseFloat(dlg.edtRealNameQty->text());
    specialLimit = ParseFloat(dlg.edtSpecPriceQty->text());
    realNameFlag = dlg.cbxUseRealName->isChecked();
    return true;
}
