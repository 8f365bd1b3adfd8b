#pragma once
// TfrmQueryDrawBarCompare (图形界面比较框): the twelve months of one account, goods or partner in
// one fiscal year, quantity and amount, with a fiscal-year list and the year chart of a row.
#include "forms/BaseQueryForm.h"

class QComboBox;
class QLabel;
class TStringExGrid;

class TfrmQueryDrawBarCompare : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmQueryDrawBarCompare(QWidget* parent = nullptr);

    // 'A' an account, 'B' purchases of a goods, 'I' purchases from a partner, 'O' sales to a
    // partner, 'S' sales of a goods ('J' and 'M' of the goods statistics count as 'B' and 'S').
    QChar Kind = QLatin1Char('A');
    QString AccountID, WareID, ClientID, EmployeeID, StockID, CompanyID, DepartmentID;

    QLabel* lblFiscalYear;
    QComboBox* cbxFiscalYear;
    QLabel* WareInfo_Label;
    TStringExGrid* GridTemp;

    // Looks up the names, sets the title, loads and fills; false (window to close) when the
    // names cannot be read or the server refuses.
    bool OpenCompare();
    void SetupGrids();
    bool LoadMonths();
    void FillMonths();
    QString ChartTitle() const;
    void tbGraphClick();
    void RefreshMessage() override;
};

TfrmQueryDrawBarCompare* ShowGraphCompare(QChar kind, const QString& accountId, const QString& goodsId, const QString& partnerId,
                                          const QString& employeeId, const QString& stockId, const QString& companyId);
