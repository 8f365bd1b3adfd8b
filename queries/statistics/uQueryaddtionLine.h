#pragma once
// TfrmQueryAddtionLine (委托代销统计列表 / 受托代销统计列表): the goods rows of the consignment
// settlement statistics as a flat list, whole or of one class, filtered by delivery and
// settlement.
#include "forms/BaseQueryForm.h"

#include <QtCore/QList>
#include <array>

class QCheckBox;
class QComboBox;
class QLabel;

// One row of the consignment settlement statistics: a goods, or a class with its members' sums.
struct TConsignRow {
    QString SelfID, CodeName, LongName, ParentID, Standard, WareType;
    int NodeSum = 0, NodeIndex = 0;
    // 发货总数量, 发货均价, 发货总金额, 退货数量, 结算数量, 结算均价, 结算金额, 结余数量, 未结算金额,
    // 成本金额, 退货金额: the server's field order.
    std::array<double, 11> Values{};
};
enum TConsignValue : int { cvDeliveredQty, cvDeliveredPrice, cvDeliveredAmount, cvReturnedQty, cvSettledQty, cvSettledPrice,
                           cvSettledAmount, cvHeldQty, cvUnsettledAmount, cvCost, cvReturnedAmount };
// The server's field names in that order.
const char* ConsignValueField(int i);

class TfrmQueryAddtionLine : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmQueryAddtionLine(QWidget* parent = nullptr);

    QList<TConsignRow> Rows;
    QString Mode = QStringLiteral("1");
    QString ClassPrefix; // the goods or class the list keeps ("" all)
    QLabel *lblDateStart, *lblDateEnd, *lblCName;
    QComboBox* cbFilter;
    QCheckBox* ckbFilterZero;

    // The filter last set: by the box (0 none, 1 delivered goods) or by the combo (2 open, 3 settled).
    int ActiveFilter = 0;

    void SetupColumns();
    void FillList();
    void ckbFilterZeroClick();
    void cbFilterChange();
};

void ShowConsignmentList(const QList<TConsignRow>& rows, const QString& startText, const QString& endText, const QString& partnerText,
                         const QString& modeText, const QString& classPrefix);
