#include "online/pay/PayDialog.h"

#include "core/forms/MessageForm.h"

#include <QtGui/QCloseEvent>

namespace ycb::pay {

TPayDialog::TPayDialog(QWidget* parent) : QDialog(parent) {}

void TPayDialog::reject()
{
    if (!Closeable) {
        PayTip(QStringLiteral("正在支付中，请稍后..."));
        return;
    }
    QDialog::reject();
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

bool PayAsk(const QString& text)
{
    QString answer;
    ShowMessageForm(QStringLiteral("提示"), text, QStringLiteral("myyesno"), answer, QStringLiteral("question"));
    return answer == QLatin1String("myok");
}

double AmountOf(const QString& text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok ? v : 0.0;
}

} // namespace ycb::pay
