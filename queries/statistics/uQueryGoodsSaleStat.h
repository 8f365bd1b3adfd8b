#pragma once
// TfrmQueryGoodsSaleStat (商品年/月/日销售统计): the sales result of all goods per month of a fiscal
// year ('Y'), per day of an accounting period ('M') or per sales bill of a day ('D'): money
// received, income, cost, gross profit, its rate and share; the day adds the partner, cash and
// bank receipts and the invoiced amounts. 图形 draws the income.
#include "forms/BaseQueryForm.h"

class QComboBox;
class QLabel;
class QLineEdit;

class TfrmQueryGoodsSaleStat : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmQueryGoodsSaleStat(QWidget* parent = nullptr);

    QChar Kind = QLatin1Char('Y');
    int Year = 0, Month = 0, Day = 0;
    int ZeroRows = 1;
    double TotalIncome = 0;
    QString WareID, ClientID, EmployeeID, DepartmentID, StockID, StockID2;
    QString AccountID = QStringLiteral("00000");

    QLabel* lblFiscalYear;
    QComboBox* cbxFiscalYear;
    QLabel* lblDate;
    QLineEdit* edtDate;
    QLabel* lblAvgBillTotal;
    QLineEdit* edtAvgBillTotal;
    QLabel *lab_dw, *edtClient, *lab_zy, *edtPerson, *lab_ck, *edtStock, *lab_sp, *edtWare;

    void SetupQueryGrid() override;
    bool ShowQueryData() override;
    void RefreshMessage() override;
    bool ShowFilterNames();
    void WriteDateText();
    // The first and last bill day of accounting period `month`.
    void GetPeriodDateRange(int month, QDate& first, QDate& last);
    void tbQueryClick();
    void tbGraphClick();
};

TfrmQueryGoodsSaleStat* ShowGoodsSaleStat(int rightNo, QChar kind, const QString& focusId);
