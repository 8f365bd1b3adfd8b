#pragma once
// TfrmFilterEditDraftBillPrice (草稿单据过滤条件): the period, partner, goods and bill type of the
// batch price editing.
#include "forms/BaseForm.h"

class QDateEdit;
class QLabel;
class QPushButton;
class TExEdit;

class TfrmFilterEditDraftBillPrice : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TfrmFilterEditDraftBillPrice(QWidget* parent = nullptr);

    QLabel *Label1, *Label2, *Label3, *Label4, *Label5;
    QDateEdit *StartDate, *EndDate;
    TExEdit *EditClientName, *EditWareName, *EditBillType;
    QPushButton *cmdEnsure, *cmdCancel;
    QString ClientID, WareID;
    int BillType = 0;
    bool Confirmed = false;

    void EditClientNameButtonClick();
    void EditWareNameButtonClick();
    void EditBillTypeButtonClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void FormShow() override;
};

// Empty dates start as yesterday to today; only a confirmed dialog writes the values back.
bool AskDraftPriceCondition(QString& beginDate, QString& endDate, QString& partnerId, QString& billTypeName, QString& partnerName,
                            int& billType, QString& goodsId, QString& goodsName);
