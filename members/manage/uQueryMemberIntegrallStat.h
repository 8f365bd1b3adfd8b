#pragma once
// TfrmQueryMemberIntegrallStat (会员卡积分查询): the points of every card the operator may see,
// with the points adjustment and the points log of a card, and the super user's points clear.
#include "forms/BaseQueryForm.h"

namespace ycb::members {

class TfrmQueryMemberIntegrallStat : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmQueryMemberIntegrallStat(int rightNo, QWidget* parent = nullptr);

    bool LoadPointsList();
    bool ClearCardPoints(int row);
    void tbnSetIntegalClick();
    void tbDelClick();
    void tbAllClick();
    void tbDetailClick();
    void OpenRow() override;
    QString LinkCell(int col, int row) const;

private:
    bool mayClear();
};

TfrmQueryMemberIntegrallStat* ShowPointsQuery(int rightNo);

} // namespace ycb::members
