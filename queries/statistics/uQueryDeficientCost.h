#pragma once
// TfrmQueryDeficientCost (销售亏损报表): the sales of a period sold below cost per goods and goods
// class, with the average prices and the loss, narrowed by the goods class of the tree and by
// partner, employee, department and warehouse; 明细账 opens the goods' sales ledger.
#include "forms/BaseQueryForm.h"

class TfrmQueryDeficientCost : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmQueryDeficientCost(QWidget* parent = nullptr);

    QString BeginDate, EndDate;
    QString ClassID; // the tree's class; empty until a node is chosen
    QString ClientID, EmployeeID, DepartmentID, StockID;

    void SetupQueryGrid() override;
    bool LoadData() override;
    bool ShowQueryData() override;
    void RefreshMessage() override;
    void TimerTreeFired();
    void tbDetailClick();
    void tbQueryClick();
    void tbDateClick();
};

TfrmQueryDeficientCost* ShowSaleLossReport(int rightNo, const QString& focusId);
