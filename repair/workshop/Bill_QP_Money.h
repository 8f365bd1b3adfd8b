#pragma once
// The auto-parts receipt and payment: settled by bill, each open bill shows the repair order it
// came from, the insured person and the plate in three read-only columns after the bill memo.
#include "bills/money/uBillMoneyExes.h"

#include <functional>

class TfrmBill_QP_MoneyExes : public TfrmBillMoneyExes {
    Q_OBJECT
public:
    using TfrmBillMoneyExes::TfrmBillMoneyExes;

    // The three repair columns of the settle-by-bill grid.
    static constexpr int kRepairBillColumn = 14, kInsuredColumn = 15, kPlateColumn = 16;

    void SetupSettleGridColumns(int mode, int billType, TStringExGrid* grid) override;
    void LoadSettleRowExtras(const QString& source, TStringExGrid* grid, TClientDataSet& data, int row) override;
};

TfrmBill_QP_MoneyExes* OpenMoneyBill_QP(int billType, int billId, QChar state, QChar action,
                                        const std::function<void()>& onChanged = {});
