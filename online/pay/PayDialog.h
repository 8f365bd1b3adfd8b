#pragma once
// What the payment dialogs share: a dialog that refuses to close while a request is in flight
// and the two message forms they show.
#include <QtWidgets/QDialog>

namespace ycb::pay {

class TPayDialog : public QDialog {
    Q_OBJECT
public:
    explicit TPayDialog(QWidget* parent = nullptr);
    bool Closeable = true;

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
};

void PayTip(const QString& text);   // caption "提示"
void PayError(const QString& text); // the standard error box
// Yes/no question (caption "提示"); true on yes.
bool PayAsk(const QString& text);
// The number in an amount edit; 0 when it is not one.
double AmountOf(const QString& text);

} // namespace ycb::pay
