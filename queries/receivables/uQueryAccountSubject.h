#pragma once
// TfrmQueryAccountSubject (会计科目): one of eight statements over the account tree that the
// server computes (balance sheets, cash and bank, expenses, fixed assets, other income, the
// profit statement); the window lays the lines out by tree level, adds the profit line and the
// balance sheet's totals, and opens the ledgers and the monthly comparison of a line. Beside it
// the accounting periods: the month-close choice, the period dates and the monthly books.
#include "forms/BaseForm.h"
#include "forms/BaseQueryForm.h"

#include <optional>

class QComboBox;
class QLabel;
class QPushButton;

class TfrmQueryAccountSubject : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmQueryAccountSubject(QWidget* parent = nullptr);

    QChar Letter = QLatin1Char('A');
    QString FiscalYear;
    int StartPeriod = 0, EndPeriod = 0;
    int RangeMode = 0; // 0 the periods, 1 the dates
    QComboBox* cbxNodeIndex;
    QLabel* edtFiscalYear;
    QLabel* edtPeriod;
    QLabel* edt_BillDate;
    QLabel* edtOperatorName;

    void LayOut();
    bool Start();
    bool LoadStatement();
    void FillStatement();
    void Reload();
    QString RowAccount(int row) const;
    void tbDetailClick(QChar kind);
    void tbCompareClick();
    void tbDistributionClick();
    void tbLogClick();
    void tbDateClick();
    void OpenRow() override;
    void RefreshMessage() override;

private:
    void setHeaderLabels();
    void setRangeCaption();
    void setFooter(int col, std::optional<double> sum);
    QString m_baseCaption;
};

TfrmQueryAccountSubject* ShowAccountSubjectReport(int rightNo, QChar letter);

class TfrmSelectAccountMonth : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TfrmSelectAccountMonth(QWidget* parent = nullptr);
    QComboBox* cbxFiscalYear;
    TStringExGrid* MainGrid1;
    TStringExGrid* MainGrid2;
    QPushButton* tbYes;
    QPushButton* tbExit;
    TClientDataSet* SubDataSet;
    bool OkFlag = false;
    void LoadMonths();
    void Confirm();
    ~TfrmSelectAccountMonth() override;
};

bool SelectAccountMonth(QString& fiscalYear, int& startPeriod, int& endPeriod);
// The dates of a period from the period table kept while the program runs; false outside 1..12.
bool GetPeriodDates(int fiscalYear, int& period, QString& startDate, QString& endDate);
// Empties the period table (a new account set).
void ResetPeriodTable();

class TfrmQueryMonthAccountBookInfo : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmQueryMonthAccountBookInfo(QWidget* parent = nullptr);
    QComboBox* cbxFiscalYear;
    bool LoadData() override;
    void RefreshMessage() override;
};

TfrmQueryMonthAccountBookInfo* ShowMonthCloseInfo();
