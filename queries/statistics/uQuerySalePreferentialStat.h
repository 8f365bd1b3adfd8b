#pragma once
// TfrmQuerySalePreferentialStat (销售优惠统计): the sales of a period with their preferential and
// receivable amounts per partner ("B"), employee ("E"), warehouse ("K") or department ("D"), and
// the preferential ledger of a row.
#include "forms/BaseQueryForm.h"
#include "queries/statistics/uFilterSalePreferentialCon.h"

#include <vector>

class QLabel;

// One row of the statistics.
struct TSPInfo {
    QString SelfID, CodeName, LongName;
    double TaxAtion = 0, PreferentialSumTo = 0, ReceiveSumTo = 0;
};
using TSPInfos = std::vector<TSPInfo>;

class TfrmQuerySalePreferentialStat : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmQuerySalePreferentialStat(QWidget* parent = nullptr);

    QString Kind;
    TSPConditions Conditions;
    TSPInfos Infos;
    bool NoRows = true;
    QLabel *lblClientInfo, *lblEType, *lblKType;

    void SetupQueryGrid() override;
    bool LoadData() override;
    bool ShowQueryData() override;
    void RefreshMessage() override;
    // The title labels and the window caption from the conditions and the period.
    void ShowConditions();
    // 查询条件: both dialogs again; only when both are confirmed is the report reloaded.
    void tbQueryClick();
    // 明细账: the preferential ledger of the current row.
    void tbDetailClick();
};

TfrmQuerySalePreferentialStat* ShowSalePreferentialStat(int rightNo, const QString& kind, const QString& focusId);
