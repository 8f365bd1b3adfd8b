/*
 * Asks for a receivable and a payable range, whether to show partners with zero balances, and
 * whether to filter the current or all partners. The four amount boxes share a key filter that
 * limits typing and passes the focus along with Enter, ending at the OK button.
 * InstallAmountEditKeys offers the same filter to other forms. AskPayAndReceiveRange runs the
 * dialog and converts the texts into numbers.
 */
#include "queries/money/uEditPayAndReceiveRange.h"

#include "forms/ModalHook.h"
#include "core/util/NumberUtils.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

namespace amountkeys {
namespace {

// Key filter for one amount box. Returning true swallows a key, returning false lets the box
// handle it as usual.
class AmountKeys : public QObject {
public:
    // The box is the filter's parent, so Qt deletes the filter together with it and nobody else
    // has to.
    AmountKeys(QLineEdit* edit, QWidget* next) : QObject(edit), m_edit(edit), m_next(next) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        auto* k = static_cast<QKeyEvent*>(event);
        switch (k->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Without a next widget the focus stays, yet Enter is still swallowed, so it can't
            // reach the dialog's default button.
            if (m_next)
                m_next->setFocus();
            return true;
        case Qt::Key_Escape:
            // Escape empties the box here; since it is swallowed, it doesn't close the dialog
            // while an amount box has the focus.
            m_edit->clear();
            return true;
        case Qt::Key_Backspace:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_Delete:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return false;
        default:
            break;
        }
        // Other keys pass only if they produce a single digit, minus sign or point; the rest beep
        // and are dropped.
        const QString t = k->text();
        if (t.size() == 1 && (t[0].isDigit() || t[0] == QLatin1Char('-') || t[0] == QLatin1Char('.')))
            return false;
        QApplication::beep();
        return true;
    }

private:
    QLineEdit* m_edit;
    QWidget* m_next;
};

} // namespace
} // namespace amountkeys

using namespace amountkeys;

void InstallAmountEditKeys(QLineEdit* edit, QWidget* next) { edit->installEventFilter(new AmountKeys(edit, next)); }

TfrmEditPayAndReceiveRange::TfrmEditPayAndReceiveRange(QWidget* parent) : TfrmBaseForm(parent)
{
    setObjectName(QStringLiteral("frmEditPayAndReceiveRange"));
    setWindowTitle(QStringLiteral("应收应付款范围"));
    auto* root = new QVBoxLayout(this);
    root->addWidget(new QLabel(QStringLiteral("请输入应收应付款范围："), this));
    auto* grid = new QGridLayout;
    const char* const rows[] = {"应收款：", "应付款："};
    for (int r = 0; r < 2; ++r) {
        grid->addWidget(new QLabel(QString::fromUtf8(rows[r]), this), r, 0);
        for (int c = 0; c < 2; ++c) {
            // Index 2 * r + c puts receivable from and to at 0 and 1, payable from and to at 2 and
            // 3, the order in which AskPayAndReceiveRange reads them. The reference lets the new
            // box be stored straight in the array.
            QLineEdit*& e = Edits[size_t(2 * r + c)];
            e = new QLineEdit(c == 0 ? QStringLiteral("-999999999") : QStringLiteral("999999999"), this);
            e->setObjectName(QStringLiteral("edtRange%1").arg(2 * r + c + 1));
            e->setMaxLength(12);
            grid->addWidget(e, r, c == 0 ? 1 : 3);
        }
        grid->addWidget(new QLabel(QStringLiteral("至"), this), r, 2);
    }
    root->addLayout(grid);
    cbShowZero = new QCheckBox(QStringLiteral("显示应收应付款均为零的单位"), this);
    root->addWidget(cbShowZero);
    rbCurrent = new QRadioButton(QStringLiteral("从当前单位中筛选"), this);
    rbAll = new QRadioButton(QStringLiteral("从所有单位中筛选"), this);
    rbCurrent->setChecked(true);
    auto* radios = new QHBoxLayout;
    radios->addWidget(rbCurrent);
    radios->addWidget(rbAll);
    root->addLayout(radios);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOK = new QPushButton(QStringLiteral("确 定"), this);
    btnCancel = new QPushButton(QStringLiteral("取 消"), this);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    root->addLayout(buttons);
    // Has to follow the creation of all boxes and of btnOK, because each filter keeps a pointer to
    // its successor; box 3 leads to btnOK.
    for (size_t i = 0; i < Edits.size(); ++i)
        InstallAmountEditKeys(Edits[i], i + 1 < Edits.size() ? static_cast<QWidget*>(Edits[i + 1]) : btnOK);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    FormCreate();
    Edits[0]->setFocus();
}

bool AskPayAndReceiveRange(TPayReceiveRange& range)
{
    TfrmEditPayAndReceiveRange dlg;
    const bool ok = ExecModal(dlg) == QDialog::Accepted;
    // The range is filled in even after a cancel, so callers must check the result. Its incoming
    // values are not shown: the dialog starts from its own defaults.
    range.receiveFrom = ParseFloat(dlg.Edits[0]->text());
    range.receiveTo = ParseFloat(dlg.Edits[1]->text());
    range.payFrom = ParseFloat(dlg.Edits[2]->text());
    range.payTo = ParseFloat(dlg.Edits[3]->text());
    range.showZero = dlg.cbShowZero->isChecked();
    range.fromAll = dlg.rbAll->isChecked();
    return ok;
}
