#pragma once
// TfrmQueryMoneyLinkWare (按商品结算查询 / 按商品开票状况查询): the goods lines of the trade bills of
// a period with what of them was settled ('M') or invoiced ('I') and what is open, with cost and
// profit of both parts.
#include "forms/BaseQueryForm.h"

class QComboBox;
class QLabel;

class TfrmQueryMoneyLinkWare : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmQueryMoneyLinkWare(QWidget* parent = nullptr);

    QChar Kind = QLatin1Char('M');
    QString DateFrom, DateTo;
    QLabel* lblStartDate;
    QLabel* lblEndDate;
    QComboBox* cbxTabMode;
    QComboBox* cbShowMode;

    void DefineColumns() override;
    bool AskQueryCondition() override;
    bool LoadData() override;
    void AfterFillGrid() override;
    void RefreshMessage() override;
    void tbOpenClick();
    void tbDetailClick();
};

int ShowSettleByWare(int rightNo, const QString& focusID, const QString& kind);
