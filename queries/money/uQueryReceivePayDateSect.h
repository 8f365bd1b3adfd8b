#pragma once
// TfrmQueryReceivePayDateSect (单位往来查询): every partner and partner class with its receivable
// and payable around a period — the openings, the balances before it, the movements within it,
// the balances after it and now, the advances, the credit limit and what the receivable is over
// it. The server prepares the period's rows at once; the class walk, the filters and the row
// commands are those of the receivables query.
#include "queries/receivables/uQueryClientReceivePay.h"

class TfrmQueryReceivePayDateSect : public TfrmQueryClientReceivePay {
    Q_OBJECT
public:
    explicit TfrmQueryReceivePayDateSect(QWidget* parent = nullptr);

    QString DateFrom, DateTo;

    void SetupQueryGrid() override;
    bool LoadData() override;
    bool ShowQueryData() override;
    // 日期: the period again, then a reload; false when it is cancelled.
    bool AskPeriod();
};

// Opens the window after its period, limited to one partner when a focus ID is given; null when
// the period is cancelled.
TfrmQueryReceivePayDateSect* ShowClientTransactions(int rightNo, const QString& focusPartnerID);
