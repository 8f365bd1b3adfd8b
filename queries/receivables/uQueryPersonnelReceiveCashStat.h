#pragma once
// TfrmQueryPersonnelReceiveCashStat: what each cashier collected in a period on one family of
// bills ('R' retail, 'S' sales, 'X' repair; 'P' the chosen family on the business day), in value
// columns the server names; a row opens the cashier's bills.
#include "forms/BaseQueryForm.h"

class QComboBox;
class QLabel;

class TfrmQueryPersonnelReceiveCashStat : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmQueryPersonnelReceiveCashStat(QWidget* parent = nullptr);

    QChar Kind = QLatin1Char('S');
    QChar Family = QLatin1Char('S');
    int SettleState = 0;
    QString CashierFilter;
    QString DateFrom, DateTo;
    QStringList ValueFields;
    QLabel* lblSettle;
    QComboBox* cbxSettle;
    QComboBox* cbxDataFilter;
    QLabel* lblPeriod;

    void SetupQueryGrid() override;
    bool LoadData() override;
    bool ShowQueryData() override;
    void RefreshMessage() override;
    void ShowPeriod();
    void tbDateClick();
    void tbSelectClick();
    void tbDetailClick();
};

TfrmQueryPersonnelReceiveCashStat* ShowPersonnelReceiveCashStat(int rightNo, QChar kind, const QString& focusId);
