#pragma once
// TfrmQuerySalsCostListDetial (销售成本统计明细账): the goods lines of one posted sales bill with
// their sales and cost prices and amounts.
#include "forms/BaseQueryForm.h"

class TfrmQuerySalsCostListDetial : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmQuerySalsCostListDetial(QWidget* parent = nullptr);

    int BillType = 0, BillID = 0;
    QString BillDate;

    void DefineColumns() override;
    bool AskQueryCondition() override { return true; }
    // The server's rows of the bill; false when it refused them.
    bool LoadData() override;
    void AfterFillRow(int row, const QString& unitName, double rate) override;
};

// Null when the server gives no lines for the bill (no message).
TfrmQuerySalsCostListDetial* ShowSaleCostBillDetail(int billType, const QString& billDate, int billId);
