#pragma once
// TfrmQueryAccountWasteBook (收款流水报表 / 付款流水报表): the money lines of one direction in a
// period, filtered by partner, employee, warehouse and department; red-reversed bills in red,
// each line opening its bill for viewing.
#include "forms/BaseQueryForm.h"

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
    // The rows of the whole list from record `from` on (those the first part did not hold) get
    // their red marks as the fill gives the first rows theirs.
    void MarkRedRows(const wire::RowSet& rows, int redField, int from);

private:
    void markRow(int row, bool red);
    TField* m_redField = nullptr;
};

// The rows of the first part of a long journal: more than a screen, and the rows a window
// measures its columns on.
int& JournalFirstRows();

TfrmQueryAccountWasteBook* ShowAccountWasteBook(int rightNo, QChar kind, const QString& focusId);
