#pragma once
// TfrmBasicInfoPackage_QX: a repair package: its header on a property sheet, its repair items and
// its parts on two row grids, at a package price with discounts and totals.
#include "repair/RepairSheets_QX.h"

class QTabWidget;

class TfrmBasicInfoPackage_QX : public TfrmBasicInfoSheet_QX {
    Q_OBJECT
public:
    explicit TfrmBasicInfoPackage_QX(QWidget* parent = nullptr);

    QTabWidget* pagegrid;
    TStringExGrid *GridRepair, *GridPart;
    TGridHelper *GridCarClass2Repair, *GridCarClass2Part;

    void SetupGridColumns() override;
    bool LoadRecord() override;
    bool SaveRecord() override;
    void SetViewOnly() override;
    void MainGridButtonClick(bool byEnter) override;
    void RowGridButtonClick(TStringExGrid* grid, bool byEnter);
    void RowGridSelectCell(TStringExGrid* grid, int col, int row);
    void MainGridSelectCell(int col, int row) override;

private:
    TRepairDropDataSet m_rowLookup;
};

bool ShowPackageEdit(int recNo, int copyFlag, QChar mode, TClientDataSet* dataSet);
