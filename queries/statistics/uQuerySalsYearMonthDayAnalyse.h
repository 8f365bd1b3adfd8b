#pragma once
// TfrmQuerySalsYearMonthDayAnalyse (业务年/月/日报分析): the business of a fiscal year by month, of
// a month by day or of a day by bill: sales, cost, profit and their shares, bills and goods
// counted, receipts, purchases, payments, income and expenses; 图形 charts a chosen column.
#include "forms/BaseQueryForm.h"

class QComboBox;
class QLabel;
class QLineEdit;

class TfrmQuerySalsYearMonthDayAnalyse : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmQuerySalsYearMonthDayAnalyse(QWidget* parent = nullptr);

    QChar Kind = QLatin1Char('Y');
    QString DateText, ClientID, EmployeeID, StockID, ClientName, EmployeeName, StockName;
    int MonthNo = 1;
    QLabel* lblDate;
    QLineEdit* edt_Date;
    QLabel* lblFiscalYear;
    QComboBox* cbxFiscalYear;

    void SetupQueryGrid() override;
    bool LoadData() override;
    bool ShowQueryData() override;
    void RefreshMessage() override;
    void tbQueryClick();
    void tbGraphClick();
};

TfrmQuerySalsYearMonthDayAnalyse* ShowSalePeriodAnalyse(int rightNo, QChar kind, const QString& focusId);
