/*
 * Base for payment dialogs that must stay open while a payment runs, plus message and amount
 * helpers. A derived dialog sets Closeable to false for the duration of a request and back to true
 * afterwards; reject() and closeEvent() both test that flag and show a tip instead of closing.
 */
#include "online/pay/PayDialog.h"

#include "forms/MessageForm.h"

#include <QtGui/QCloseEvent>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace ycb::pay {

TPayDialog::TPayDialog(QWidget* parent) : QDialog(parent) {}

// Escape ends up here without a close event, so the flag has to be tested here as well as in
// closeEvent().
void TPayDialog::reject()
{
    if (!Closeable) {
        PayTip(QStringLiteral("正在支付中，请稍后..."));
        return;
    }
    QDialog::reject();
}

// Creates the widgets and installs the dialog's top layout, so it can be used once per dialog and
// only while no other layout is set. No signals are connected; the caller does that through the
// returned pointers, which the dialog owns.
TPayDialog::ScanPayPage TPayDialog::buildScanPayPage(const QString& queryName)
{
    auto edit = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        return e;
    };
    ScanPayPage p;
    p.ordNum = edit("edtOrdNum");
    p.totalFee = edit("edtTotalFee");
    p.authCode = edit("edtAuthCode");
    p.pay = new QPushButton(QStringLiteral("确认支付(&Y)"), this);
    p.pay->setObjectName(QStringLiteral("btnPay"));
    p.pay->setDefault(true);
    p.query = new QPushButton(QStringLiteral("手动查询订单(&Q)"), this);
    p.query->setObjectName(queryName);
    // Keeps the query button from taking over as the default when it gets the focus.
    p.query->setAutoDefault(false);
    p.status = new QPlainTextEdit(QStringLiteral("支付状态"), this);
    p.status->setObjectName(QStringLiteral("lbl_status"));
    p.status->setReadOnly(true);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("订单号"), p.ordNum);
    form->addRow(QStringLiteral("支付金额"), p.totalFee);
    form->addRow(QStringLiteral("付款码"), p.authCode);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(p.pay);
    buttons->addWidget(p.query);
    auto* top = new QVBoxLayout(this);
    top->addLayout(form);
    top->addLayout(buttons);
    top->addWidget(p.status);
    return p;
}

void TPayDialog::closeEvent(QCloseEvent* event)
{
    if (!Closeable) {
        event->ignore();
        PayTip(QStringLiteral("正在支付中，请稍后..."));
        return;
    }
    QDialog::closeEvent(event);
}

void PayTip(const QString& text)
{
    QString answer;
    ShowMessageForm(QStringLiteral("提示"), text, QStringLiteral("myok"), answer, QStringLiteral("info"));
}

void PayError(const QString& text)
{
    QString answer;
    ShowMessageForm(QStringLiteral("错误"), text, QStringLiteral("myok"), answer, QStringLiteral("stop"));
}

// The form reports yes as "myok" even with the yes/no buttons; another answer, or none, counts as
// no.
bool PayAsk(const QString& text)
{
    QString answer;
    ShowMessageForm(QStringLiteral("提示"), text, QStringLiteral("myyesno"), answer, QStringLiteral("question"));
    return answer == QLatin1String("myok");
}

// " 12.50 " gives 12.5, while "" and "1,200" give 0, so a caller cannot tell bad input from a real
// zero.
double AmountOf(const QString& text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok ? v : 0.0;
}

} // namespace ycb::pay
