#pragma once
// 会员免费项目查询: in mode 'L' the use statistics of every card's free items (免费项目使用
//统计), in mode 'C' the uses by repair order of a period (会员免费项目使用明细表), whose rows
// open their order.
#include "repair/queries/uBaseSimpleQueryForm_QX.h"

class TfrmQueryMemberCardFree_QX : public TfrmBaseSimpleQueryForm_QX {
    Q_OBJECT
public:
    explicit TfrmQueryMemberCardFree_QX(QWidget* parent = nullptr);

    QChar Mode = QLatin1Char('L');

    void DefineColumns() override;
    bool AskFilter() override;
    bool LoadData() override;
    void AfterFillGrid() override;
    void RunMemberFreeQuery();

private:
    QString m_cardNo, m_begin, m_end;
    int m_memberType = 0;
};

TfrmQueryMemberCardFree_QX* ShowMemberCardFree_QX(int rightNo, QChar mode);
