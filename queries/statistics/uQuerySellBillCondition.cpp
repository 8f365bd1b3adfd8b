/*
 * Asks for a period and then a customer and hands both back once both dialogs are confirmed.
 * SelectSellBillCondition runs the date dialog, then this window modally; the picker sets the
 * edit's text and PartnerID together, and OK sets Confirmed, which decides whether the caller's
 * strings are written.
 */
#include "queries/statistics/uQuerySellBillCondition.h"

#include "controls/edit/ExEdit.h"
#include "forms/DateRangeDialog.h"
#include "forms/ModalHook.h"
#include "masterdata/select/uSelectBasic.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

TfrmQuerySellBillCondition::TfrmQuerySellBillCondition(QWidget* parent) : TfrmBaseForm(parent)
{
    setObjectName(QStringLiteral("frmQuerySellBillCondition"));
    setWindowTitle(QStringLiteral("查询条件"));
    Label1 = new QLabel(QStringLiteral("客户："), this);
    edtCustomer = new TExEdit(this);
    edtCustomer->setObjectName(QStringLiteral("edtCustomer"));
    edtCustomer->Button().SetVisible(true);
    edtCustomer->setMinimumWidth(240);
    edtCustomer->OnButtonClick = [this](QObject*) { edtCustomerButtonClick(); };
    edtCustomer->installEventFilter(this);
    btnOk = new QPushButton(QStringLiteral("确定"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnCancel = new QPushButton(QStringLiteral("取消"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // In a QDialog, Enter in a field presses an auto-default button; here Enter in the edit is
    // meant to open the picker.
    for (QPushButton* b : {btnOk, btnCancel})
        b->setAutoDefault(false);
    auto* row = new QHBoxLayout;
    row->addWidget(Label1);
    row->addWidget(edtCustomer);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    auto* top = new QVBoxLayout(this);
    top->addLayout(row);
    top->addLayout(buttons);
    connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// A cancelled or empty pick leaves the text and PartnerID as they were.
void TfrmQuerySellBillCondition::edtCustomerButtonClick()
{
    ycb::TBaseArray picks;
    if (!SelectBasic(QLatin1Char('B'), QLatin1Char('0'), QString(), QStringLiteral("00000"), QString(), 0, 0, picks) || picks.isEmpty())
        return;
    edtCustomer->setText(picks.first().LongName);
    PartnerID = picks.first().SelfID;
}

void TfrmQuerySellBillCondition::btnOkClick()
{
    // Emptying the text drops the customer picked before; the statistics window takes an empty id
    // as all units.
    if (edtCustomer->text().trimmed().isEmpty())
        PartnerID.clear();
    Confirmed = true;
    accept();
}

// Enter opens the picker and then moves the focus on, even after a cancelled pick. Returning true
// keeps the key from the edit and the dialog.
bool TfrmQuerySellBillCondition::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edtCustomer && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            edtCustomerButtonClick();
            focusNextChild();
            return true;
        }
    }
    return TfrmBaseForm::eventFilter(watched, event);
}

bool SelectSellBillCondition(QString& partnerId, QString& startDate, QString& endDate)
{
    // Copies, so that refusing the second dialog leaves the caller's dates unchanged.
    QString start = startDate, end = endDate;
    if (!SelectDateRange(QStringLiteral("商品开票查询"), start, end, false))
        return false;
    TfrmQuerySellBillCondition dlg;
    ExecModal(dlg);
    // Just btnOkClick sets Confirmed; Cancel leaves it false.
    if (!dlg.Confirmed)
        return false;
    partnerId = dlg.PartnerID;
    startDate = start;
    endDate = end;
    return true;
}
