#pragma once
// 发卡统计表: the member cards issued in a period, by buying unit, with their count, par value,
// amount and bonus value.
#include "forms/BaseQueryForm.h"

namespace ycb::members {

class TfrmQuerySendCarStat : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmQuerySendCarStat(QWidget* parent = nullptr);

    void SetupQueryGrid() override;
    bool LoadData() override;
    bool ShowQueryData() override;
    void ApplyGridFilter() override {}
    void RefreshMessage() override;
    // Asks the period, loads and shows; false (the window closed) when cancelled or refused.
    bool RunCardIssueStat();
    void tbDateClick();
};

TfrmQuerySendCarStat* ShowCardIssueStat(int rightNo);

} // namespace ycb::members
