#pragma once
// TfrmEditVIPCardNowSumto (会员消费初始化设置): sets the initial points of one card through a
// points initialisation card transaction.
#include "forms/BaseForm.h"

class QLineEdit;
class QPushButton;

namespace ycb::members {

class TfrmEditVIPCardNowSumto : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TfrmEditVIPCardNowSumto(QWidget* parent = nullptr);

    QLineEdit *edtCardNo, *edtCardClass, *edtSumto, *edtIntegral, *edtHolderName, *edtTele;
    QPushButton *spbQuery, *btnOK, *btnCancel;
    int CardID = 0;
    QString ClientID;

    // Full: every field (at opening); otherwise the card and its points only. False without a card.
    bool LoadCardForInit(bool full);
    void IntegralLeft();
    // OK: true when the points were set.
    bool Ok();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Opens the dialog for the card (nothing without one); true when points were set.
bool ShowSpendingInit(const QString& cardNo);

} // namespace ycb::members
