#pragma once
// TfrmQueryReplaceReceive (代收货款查询表): the sales bills a carrier delivers with the payment
// to collect, per bill what is to be collected, what came in and what is open, filtered by 全部,
// 已清 or 未清; 查看单据 opens the bill.
#include "forms/BaseQueryForm.h"

class QComboBox;
class QLabel;

class TfrmQueryReplaceReceive : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmQueryReplaceReceive(QWidget* parent = nullptr);

    QString DateFrom, DateTo, ClientID, FreightID;
    QLabel* lblShowMode;
    QComboBox* cbxShowMode; // 全部 / 已清 / 未清

    void DefineColumns() override;
    void SetupQueryGrid() override;
    bool AskQueryCondition() override;
    bool LoadData() override;
    void ApplyGridFilter() override;
    void RefreshMessage() override;
    void tbEditClick();
};

TfrmQueryReplaceReceive* ShowCollectionOnDelivery(int rightNo, const QString& focusId);
