#pragma once
// TfrmQueryWareWorkingDayReport (商品经营日统计): the purchases and the sales of a period, all
// goods first and then the goods each user keeps on a purchase list and a sales list on the
// server, with a subtotal of the listed goods per section.
#include "forms/BaseQueryForm.h"

class QLabel;

class TfrmQueryWareWorkingDayReport : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmQueryWareWorkingDayReport(QWidget* parent = nullptr);

    QLabel* Time_Label;
    double BuyQuantity = 0, BuySumTo = 0, SellQuantity = 0, SellSumTo = 0;

    void SetupQueryGrid() override;
    void RefreshMessage() override;
    // 'R' reload, 'A' add a goods (then reload), 'D' remove the selected rows (no reload).
    bool Refresh(QChar action);
    void tbAddClick();
    void tbDelClick();
    void tbDateClick();

private:
    enum class Rows { Failed, Empty, Ready };
    Rows LoadTotals();
    void FillReport();
    void FillTotalsOnly();
    // One section from row `row`: the total of all goods, the listed goods, the subtotal; the
    // row after the subtotal.
    int FillSection(int row, int flag);
    bool AddGoods();
    void RemoveSelected();
    int CallReport(QChar op, const QString& goodsId, int flag);
};

TfrmQueryWareWorkingDayReport* ShowWareWorkingDayReport(int rightNo, const QString& focusId);
