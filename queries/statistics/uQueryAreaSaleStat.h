#pragma once
// TfrmQueryAreaSaleStat (地区销售统计): the sales of a period summed per sales area, with a row
// "其它地区" for the partners without one and each area's share of the profit; 详情 lists the
// partners of the chosen area.
#include "forms/BaseQueryForm.h"
#include "core/server/ClientDataSet.h"
#include "queries/statistics/SalesStatsMore.h"

class TfrmQueryAreaSaleStat : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmQueryAreaSaleStat(QWidget* parent = nullptr);

    QString BeginDate, EndDate;
    TClientDataSet BasicDataSet; // BasicProvider: the areas, filtered by the focus area
    std::vector<TAreaSaleRow> SaleRows; // the partner rows of the last load

    void SetupQueryGrid() override;
    bool LoadData() override;
    bool ShowQueryData() override;
    // The company selector and 刷新: LoadData for the kept period, then the caption and the grid.
    void RefreshMessage() override;
    bool LoadAreaList();
    bool LoadAreaSales();
    // 详情: the partners of the current row's area, not for a row without quantity and amount.
    void tbListClick();
    void SetPeriodCaption();
};

TfrmQueryAreaSaleStat* ShowAreaSaleStat(int rightNo, const QString& focusId);
