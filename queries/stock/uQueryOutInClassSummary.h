#pragma once
// TfrmQueryOutInClassSummary: the stock in/out class summary (出入库分类汇总表): for a period,
// per warehouse, goods class, goods and batch the opening stock, the receipts and issues of the
// period and the closing stock, each as quantity, average price and amount, all prepared by the
// server.
#include "forms/BaseQueryForm.h"

class TfrmQueryOutInClassSummary : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmQueryOutInClassSummary(QWidget* parent = nullptr);

    QString ReportKind = QStringLiteral("S1");

    void DefineColumns() override;
    bool AskQueryCondition() override;
    bool LoadData() override;
    void OpenRowDetail() override;
    void tbDateClick();
    void tbDetailClick();
};

// Opens the summary; the menu item tests the rights 421, 432 and 431 first.
TfrmQueryOutInClassSummary* ShowOutInClassSummary(int rightNo, const QString& reportKind, const QString& focusValue);
