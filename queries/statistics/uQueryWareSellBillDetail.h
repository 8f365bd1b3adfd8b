#pragma once
// TfrmQueryWareSellBillDetail (商品明细汇总表): the goods lines of the ticked sales bills summed per
// goods for the invoice.
#include "forms/BaseQueryForm.h"

class QLabel;

class TfrmQueryWareSellBillDetail : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmQueryWareSellBillDetail(QWidget* parent = nullptr);

    QString BeginDate, EndDate;
    int SelectionKey = 0;
    QLabel *Label_dw, *lab_dw;

    void SetupQueryGrid() override;
    // False when the server failed (after its message) or no goods line was found.
    bool LoadData() override;
    void RefreshMessage() override;
};

TfrmQueryWareSellBillDetail* ShowWareSellBillDetail(int rightNo, const QString& startDate, const QString& endDate, const QString& partnerName,
                                                     int selectionKey);
