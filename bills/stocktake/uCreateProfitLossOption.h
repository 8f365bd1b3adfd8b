#pragma once
// TfrmCreateProfitLossOption (生成报损报溢单): the stock-taking bills of a warehouse compared
// with its snapshot on the server, the differences made into loss and overflow bills.
#include "forms/BaseForm.h"

class QButtonGroup;
class QDateEdit;
class QGroupBox;
class QPushButton;
class TStockPickEdit;

class TfrmCreateProfitLossOption : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TfrmCreateProfitLossOption(QWidget* parent = nullptr);

    QDateEdit* dtpCheckDate;
    TStockPickEdit* stock_edit;
    QGroupBox* rgpCheckType;
    QButtonGroup* rgpCheckTypeItems;
    QPushButton* bbCreateBill;
    QPushButton* bbCancel;

    QString CheckDateText;
    int GridMode = 1;
    bool Succeeded = false;

    void bbCreateBillClick();
};

// The next tag of a bill type: the largest stored tag plus one, 1 when there is none; 0 when
// the server refuses.
int GetNextBillTag(int billType);
// True when bills were made.
bool CreateProfitLossBillsDialog(const QString& stockId, const QString& checkDate);
