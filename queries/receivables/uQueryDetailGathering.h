#pragma once
// TfrmQueryDetailGathering (收银员收款明细表): the bills behind a cashier's collections, with the
// money split into cash, bank, preferential and card amounts; a row opens its bill for viewing.
#include "forms/BaseQueryForm.h"

class QLabel;

class TfrmQueryDetailGathering : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmQueryDetailGathering(QWidget* parent = nullptr);

    QChar Kind = QLatin1Char('S');
    int SettleState = 0;
    QString CashierID, DateFrom, DateTo;
    QLabel* lblCashier;

    void SetupQueryGrid() override;
    bool LoadData() override;
    bool ShowQueryData() override;
    void RefreshMessage() override;
    void tbEditClick();
    // A list held in part comes whole (its narrowing and a bill opened beyond the part want it).
    void pullWholeList();
};

TfrmQueryDetailGathering* ShowDetailGathering(int rightNo, QChar kind, int settleState, const QString& cashierId, const QString& dateFrom,
                                              const QString& dateTo, const QString& unused);
