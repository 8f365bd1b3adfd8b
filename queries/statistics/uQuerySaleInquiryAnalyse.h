#pragma once
// TfrmQuerySaleInquiryAnalyse (销售调拨分析): per goods and goods class the sales of the week, the
// month and the year of a day beside the week's and the month's transfers out of a warehouse,
// with the stock and the latest prices; browsed class by class or as a flat list.
#include "forms/BaseQueryForm.h"

class QLabel;

class TfrmQuerySaleInquiryAnalyse : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmQuerySaleInquiryAnalyse(QWidget* parent = nullptr);

    QString DateText, StockID = QStringLiteral("00000");
    int BillType = 136;
    QString WeekFirst, WeekLast, MonthFirst, MonthLast;
    QString CurrentClass = QStringLiteral("00000");
    int ListMode = 0;
    QLabel *lab_ck, *lab_vt;

    void SetupQueryGrid() override;
    void ApplyGridFilter() override;
    bool LoadData() override;
    void RefreshMessage() override;
    // The week (Sunday to Saturday) and the month of the day.
    void ComputePeriods();
    // The bill-type and warehouse labels from the conditions.
    void ShowConditionLabels();
    void ShowClass(const QString& classId);
    void OpenRowClass();
    void ClassLevelUp();
    void tbListClick();
    void tbQueryClick();
};

TfrmQuerySaleInquiryAnalyse* ShowSaleInquiryAnalyse(int rightNo, const QString& focusId);
