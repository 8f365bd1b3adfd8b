#pragma once
// The insurance agency record (kind 'I') and the return-visit rule (kind 'B'): two-column sheets
// side by side, ids of picked people and cars in the twin grids.
#include "repair/RepairSheets_QX.h"

// An insurance sold as the workshop's agency: the car and the insured (Insure_Grid1), the
// premium of each cover with the discount, rebate and commission (Insure_Grid2), the policies,
// dates and salesman (Insure_Grid3).
class TfrmBasicInfoInsure_QX : public TfrmBasicInfoSheet_QX {
    Q_OBJECT
public:
    explicit TfrmBasicInfoInsure_QX(QWidget* parent = nullptr);

    TStringExGrid *Insure_Grid1, *Insure_Grid2, *Insure_Grid3;

    void SetupGridColumns() override;
    bool LoadRecord() override;
    bool SaveRecord() override;
    // The 49 values of a save, after the user and company.
    QVariantList SaveArguments() const;
    // The amounts that follow from the others when the cursor enters `row` of `grid`.
    void Recalculate(TStringExGrid* grid, int row);

protected:
    void GridButtonClick(TStringExGrid* grid, bool byEnter) override;
    void GridSelectCell(TStringExGrid* grid, int col, int row) override;
    void GridKeyPress(TStringExGrid* grid, QChar& key) override;

private:
    void PickCar(int row);
    QString m_loadedCar;
    QString m_expiryBefore;
    int m_lastRow[3] = {0, 0, 0};
};

class TfrmBasicInfoBackVisitRule_QX : public TfrmBasicInfoSheet_QX {
    Q_OBJECT
public:
    explicit TfrmBasicInfoBackVisitRule_QX(QWidget* parent = nullptr);

    TStringExGrid *ReturnVisit_Grid1, *ReturnVisit_Grid2;

    bool SaveRecord() override;
};

bool ShowInsureEdit_QX(int recNo, int copyFlag, QChar mode, TClientDataSet* dataSet);
bool ShowBackVisitRuleEdit_QX(int recNo, int copyFlag, QChar mode, TClientDataSet* dataSet);
