#pragma once
// The small dialogs of the stock alarm windows: the alarm limits (修改报警上下限), the adjustment
// quantity (修改调整数量), the draft kind (选择草稿单据类型), the shelf-life conditions (报警天数)
// and the delay of an alarm (延期设定).
#include "forms/BaseForm.h"

#include <QtCore/QString>

class QDateEdit;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TfrmEditUpperAndLower : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TfrmEditUpperAndLower(QWidget* parent = nullptr);
    QLineEdit *Edit1, *Edit2;
    QPushButton *OkButton, *BitBtn2;
    bool Confirmed = false;
    // An upper limit of 0 takes any lower one; otherwise the lower must stay below the upper.
    void OkClick();
};
bool EditUpperAndLower(const QString& caption, double& upper, double& lower);

class TfrmEditModiQuantity : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TfrmEditModiQuantity(QWidget* parent = nullptr);
    QLineEdit* Edit1;
    QPushButton *BitBtn1, *BitBtn2;
};
bool EditAdjustQuantity(double& quantity);

class TfrmFilterBillType : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TfrmFilterBillType(QWidget* parent = nullptr);
    QRadioButton *RadioButton1, *RadioButton2;
    QPushButton *BitBtn1, *BitBtn2;
};
// "UP": only a transfer (2); otherwise the purchase receipt (1) is offered first.
bool ChooseDraftKind(const QString& side, int& kind);

class TfrmEditWarnDate : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TfrmEditWarnDate(int mode, QWidget* parent = nullptr);
    QLineEdit *edtPoliceDay, *edtStock;
    QPushButton *btnStock, *bbYes, *bbCanecl;
    QString StockID, StockName;
    bool Confirmed = false;
    void PickStock(const QString& searchText);
    void YesClick();
};
bool EditWarnDays(int mode, QString& stockId, QString& stockName, int& days);

class TfrmEditSetDelayDate : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TfrmEditSetDelayDate(QWidget* parent = nullptr);
    QRadioButton *rbDelay, *rbDelayTo;
    QLineEdit* edtDayNum;
    QDateEdit* dtpDelayTo;
    QPushButton *btnOK, *btnCancel;
    bool Confirmed = false;
    void UpdateControls();
    // The base date plus the days, or the picked date, as "YYYY-MM-DD"; empty for a bad base.
    QString GetDelayDate(const QString& baseDate) const;
};
