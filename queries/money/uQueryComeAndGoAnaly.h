#pragma once
// TfrmQueryComeAndGoAnaly (往来分析): per partner its opening receivable and payable, its sales
// and purchase side movements in a period, its balances now and its credit limits with a mark
// where a balance is over its limit. The text filter, the balance ranges and the sales filter
// narrow the loaded rows on the client; the limits are set per partner and company.
#include "forms/BaseQueryForm.h"
#include "queries/money/uEditPayAndReceiveRange.h"

#include <array>

class QComboBox;
class QLabel;

class TfrmQueryComeAndGoAnaly : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmQueryComeAndGoAnaly(QWidget* parent = nullptr);

    std::array<QString, 8> TextFilters; // full name, short name, code, bank, phone, contact, address, memo
    TPayReceiveRange Range;
    QString DateFrom, DateTo;
    QLabel* lblFiltrate;
    QComboBox* cbxFiltrate;

    void ResetState();
    void SetupQueryGrid() override;
    bool LoadData() override;
    bool ShowQueryData() override;
    void RefreshMessage() override;
    QString RangeFilter() const;
    void UpdateButtons();
    void ApplyViewOnly();
    QString RowPartner(int row) const;

    void cbxFiltrateChange();
    void tbEditClick();
    void tbBalanceClick();
    void tbDetailClick();
    void tbCompareClick();
    void tbMemoClick();
    void tbDateClick();

    // Reload, the range filter, fill: after opening, a refresh, the period or the limits.
    void reloadAndFill();

private:
    QString m_listFilter;
};

// Opens the analysis after its partner text filter; null when that is cancelled. A focus
// partner limits the list to that partner for the window's life.
TfrmQueryComeAndGoAnaly* ShowComeAndGoAnalyse(int rightNo, const QString& focusPartnerID);
