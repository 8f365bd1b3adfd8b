#pragma once
// TfrmFilterSelectConsultBill (询价单统计表条件选择): the period, supplier, goods and bill number of
// the inquiry price comparison.
#include "forms/BaseForm.h"

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class TExEdit;

class TfrmFilterSelectConsultBill : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TfrmFilterSelectConsultBill(QWidget* parent = nullptr);

    QLabel *Label1, *Label2, *Label3, *Label4, *Label5;
    QDateEdit *StartDate, *EndDate;
    TExEdit *EditClientName, *EditWareName;
    QLineEdit* EditNumber;
    QPushButton *cmdEnsure, *cmdCancel;
    QString ClientID, WareID;
    bool Confirmed = false;

    void EditClientNameButtonClick();
    void EditWareNameButtonClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* e) override;
    void FormShow() override;
};

// Empty dates start as two days ago to today. Confirmed: the five values are written back (the
// dates as "YYYY-MM-DD").
bool AskInquiryCondition(QString& beginDate, QString& endDate, QString& supplierId, QString& billNumber, QString& goodsId);
