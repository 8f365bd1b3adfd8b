#pragma once
// TfrmEditIntegralDispose (积分处理): raises or lowers a card's points by hand, converting between
// points and money with the rebate rule, optionally after an SMS code the holder reads back;
// the change is a card transaction with a memo.
#include "forms/BaseForm.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace ycb::members {

class TfrmEditIntegralDispose : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TfrmEditIntegralDispose(int mode, QWidget* parent = nullptr);

    int Mode;
    QLineEdit *edtCardNO, *edtCardTypeName, *edtHolderName, *edtHolderID, *edtHolderTel;
    QLineEdit *edtIntegalFrirst, *edtMoneyFirst, *edtIntagalInc, *edtMoneyInc, *edtIntegalDec, *edtMoneyDec,
        *edtIntegalLastSumto, *edtMoneyLastSumto, *edtIntegalSumto, *edtMoneySumto;
    QLineEdit *edtDisposeIntegral, *edtDisposeMoney;
    QRadioButton *rbIntegralDec, *rbIntegralAdd;
    QPlainTextEdit* ModalMemo;
    QPushButton *tbnSave, *tbnCancel, *ReadCardNo, *bbSmsVerify;
    int CardID = 0;
    QString ClientID;

    void LoadCard();
    void PointsToMoney();
    void MoneyToPoints();
    bool Save();
    void SmsVerify();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Opens the dialog for `cardNo` (empty: the user types it); nothing before the books are open.
void ShowPointsAdjust(int mode, const QString& cardNo);

} // namespace ycb::members
