#pragma once
// TfrmQueryCashDateReport (现金银行经营日报表): the money accounts for a period with their opening,
// receipts, payments, the receivable and payable adjustments entered by hand, and the closing
// after the adjustments. The server computes the figures and keeps the adjustments per account,
// company and period.
#include "forms/BaseQueryForm.h"

class QComboBox;
class QLabel;

class TfrmQueryCashDateReport : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmQueryCashDateReport(QWidget* parent = nullptr);

    QString FocusID;
    QString DateFrom, DateTo;
    double ReceiveAdjust = 0, PayableAdjust = 0;
    QLabel* Time_Label;
    QComboBox* cbRedMode;

    void SetupQueryGrid() override;
    void RefreshMessage() override;
    // 'R' loads the accounts under `accountId`, 'W' saves the current adjustments of it.
    bool LoadCashReport(QChar operation, const QString& accountId);
    void tbDateClick();
    void tbEditClick();
    void ShowPeriod();
};

TfrmQueryCashDateReport* ShowCashDailyReport(int rightNo, const QString& focusId);
