#pragma once
// TfrmQueryAreaSaleClientStat (地区单位销售统计): the partners of one area (kind 'B') or without an
// area (kind 'O') from the rows the area window loaded, with their share of the listed profit.
#include "forms/BaseQueryForm.h"
#include "queries/statistics/SalesStatsMore.h"

class QComboBox;
class QLabel;

class TfrmQueryAreaSaleClientStat : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmQueryAreaSaleClientStat(QWidget* parent = nullptr);

    QChar Kind = QLatin1Char('B');
    QString AreaID;
    // Its own copy: the area window may reload or close while this one is open.
    std::vector<TAreaSaleRow> SaleRows;
    QLabel* lblFiltrate;
    QComboBox* cbxFiltrate; // 显示全部往来单位 / 只显示销售金额<>0

    void SetupQueryGrid() override;
    // The rows of the kind and area by the filter; no server call.
    void FillRows();
};

TfrmQueryAreaSaleClientStat* ShowAreaSaleClientStat(QChar kind, const QString& areaId, const std::vector<TAreaSaleRow>& rows);
