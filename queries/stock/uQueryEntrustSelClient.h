#pragma once
// TfrmQueryEntrustSelClient: per consignment partner the opening, delivered, settled, returned,
// adjusted and unsettled amounts with their costs, for one business kind; a row opens the
// partner's detail ledger.
#include "forms/BaseQueryForm.h"

class QAction;
class QComboBox;

enum TEntrustClientCol : int { ecRowNo = 0, ecCode, ecName, ecInit, ecSend, ecCheck, ecQuit, ecAdjust, ecNotCheck, ecInitCost,
                               ecSendCost, ecQuitCost, ecCheckCost, ecNotCheckCost, ecColCount };

class TfrmQueryEntrustSelClient : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmQueryEntrustSelClient(int kind, QWidget* parent = nullptr);

    int Kind;
    bool CostShown = false;
    QComboBox* cmbShowMode = nullptr;
    QAction *tbDetail = nullptr, *tbAnalyse = nullptr;

    void DefineColumns() override;
    bool LoadData() override;
    void ApplyGridFilter() override;
    bool CanOpenRow() override;
    void OpenRowDetail() override;

    // The partner's ledger of the kind ('W', 'C', 'R'), or with `settlements` the 结算明细 ('N').
    void OpenPartnerLedger(bool settlements);
};

int ShowConsignmentClients(int rightNo, int kind, const QString& focusId);
