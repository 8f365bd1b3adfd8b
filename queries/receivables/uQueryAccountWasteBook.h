#pragma once
// TfrmQueryAccountWasteBook (收款流水报表 / 付款流水报表): the money lines of one direction in a
// period, filtered by partner, employee, warehouse and department; red-reversed bills in red,
// each line opening its bill for viewing.
#include "core/forms/BaseQueryForm.h"

class QComboBox;

class TfrmQueryAccountWasteBook : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmQueryAccountWasteBook(QWidget* parent = nullptr);

    QChar Kind = QLatin1Char('S');
    QString GoodsID, PartnerID, EmployeeID, StockID, InStockID, DepartmentID;
    QComboBox* cbRed;

    void DefineColumns() override;
    bool AskQueryCondition() override;
    bool LoadData() override;
    void AfterFillRow(int row, const QString& unitName, double rate) override;
    void tbDetailClick();
    void tbQueryClick();

private:
    TField* m_redField = nullptr;
};

TfrmQueryAccountWasteBook* ShowAccountWasteBook(int rightNo, QChar kind, const QString& focusId);
