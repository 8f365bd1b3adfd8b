#pragma once
// TfrmQuerySellBillStat (销售单据统计): the sales bills of a period with what is settled and open,
// ticked and handed to the goods invoicing summary under one selection key.
#include "forms/BaseQueryForm.h"

class QComboBox;
class QLabel;

class TfrmQuerySellBillStat : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmQuerySellBillStat(QWidget* parent = nullptr);

    QString PartnerID, BeginDate, EndDate;
    int StateFilter = 0; // 0 all, 1 open, 2 settled
    QLabel *Label1, *Label2, *Label_dw, *lab_dw;
    QComboBox *cbInvoiceState, *cbSelect;

    void SetupQueryGrid() override;
    bool LoadData() override;
    bool ShowQueryData() override;
    void RefreshMessage() override;
    bool AskSellBillCondition();
    void ToggleTick(int row);
    void cbSelectChange(int item);
    void tbEditClick();
    // 明细汇总: the ticked bills recorded under a new key and their goods summary opened; the
    // bills recorded.
    int tbCommitClick();
};

TfrmQuerySellBillStat* ShowSellBillStat(int rightNo, const QString& focusId);
