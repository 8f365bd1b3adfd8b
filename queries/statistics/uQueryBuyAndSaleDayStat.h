#pragma once
// TfrmQueryBuyAndSaleDayStat (进销存日统计表): per goods the purchases, the sales with cost and
// gross profit and the stock of one day, filtered on the server by what moved.
#include "forms/BaseQueryForm.h"

class QComboBox;
class QLabel;

class TfrmQueryBuyAndSaleDayStat : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmQueryBuyAndSaleDayStat(QWidget* parent = nullptr);

    QString DateText;
    QLabel *Label2, *Label3;
    QComboBox* cbFilter;

    void DefineColumns() override;
    bool AskQueryCondition() override;
    bool LoadData() override;
    // 日期: another day, then a reload.
    void tbDateClick();
};

void ShowBuyAndSaleDayStat(int rightNo, const QString& focusId);
