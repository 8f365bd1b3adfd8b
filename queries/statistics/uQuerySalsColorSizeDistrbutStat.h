#pragma once
// TfrmQuerySalsColorSizeDistrbutStat (销售分布统计II): the quantities sold in a period per goods,
// colour and size from each of the operator's warehouses, their total, and what lent goods turned
// into sales and consignment settlements sold; 明细账 opens a goods' sales ledger in a warehouse.
#include "forms/BaseQueryForm.h"

#include <QtCore/QSet>

class TfrmQuerySalsColorSizeDistrbutStat : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmQuerySalsColorSizeDistrbutStat(QWidget* parent = nullptr);

    static constexpr int cFirstStock = 8;
    QString BeginDate, EndDate;
    // The goods search box's texts; a search keeps the rows of the goods it finds.
    QString AllField, CodeName, LongName, BarCode, Standard, WareType, SupplierID, Memo;
    int StockCount = 0;

    void SetupQueryGrid() override;
    bool LoadData() override;
    void FillRows();
    bool AskPeriod();
    bool AskSearch();
    void Reload();
    void tbDetailClick();

private:
    bool m_searched = false;
    QSet<QString> m_found;
};

TfrmQuerySalsColorSizeDistrbutStat* ShowSaleColorSizeDistribute(int rightNo, const QString& focusId);
