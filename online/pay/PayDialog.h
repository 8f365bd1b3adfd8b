#pragma once
// What the payment dialogs share: a dialog that refuses to close while a request is in flight
// and the two message forms they show.
#include <QtWidgets/QDialog>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace ycb::pay {

class TPayDialog : public QDialog {
    Q_OBJECT
public:
    explicit TPayDialog(QWidget* parent = nullptr);
    bool Closeable = true;

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

    // The scan-pay page of the wallets: order number, amount, the customer's pay code, the pay
    // and the manual query buttons (the latter named `queryName`) and the state lines.
    struct ScanPayPage {
        QLineEdit *ordNum, *totalFee, *authCode;
        QPushButton *pay, *query;
        QPlainTextEdit* status;
    };
    ScanPayPage buildScanPayPage(const QString& queryName);
};

void PayTip(const QString& text);   // caption "提示"
void PayError(const QString& text); // the standard error box
// Yes/no question (caption "提示"); true on yes.
bool PayAsk(const QString& text);
// The number in an amount edit; 0 when it is not one.
double AmountOf(const QString& text);

} // namespace ycb::pay
