#pragma once
// 保养计划项目: the due maintenance-plan lines of the order's car, the picked ones put into the
// repair-item grid as new rows. Shown automatically after a car was picked only when something is
// due.
#include "forms/BaseForm.h"
#include "core/server/ClientDataSet.h"

class QComboBox;
class QLabel;
class TStringExGrid;
struct TBillMasterRecord;

class TfrmMainPlanSelect_QX : public TfrmBaseForm {
    Q_OBJECT
public:
    TfrmMainPlanSelect_QX(TStringExGrid* target, int billId, int billType, const TBillMasterRecord& master,
                          bool automatic, QWidget* parent = nullptr);

    // The due lines of the filter into the grid; false when none (or the server refused).
    bool LoadData();
    void tbSelectClick();

    TStringExGrid* MainGrid = nullptr;
    QComboBox* cbxFiltrate = nullptr;
    QLabel* lblFiltrate = nullptr;
    QAction *tbSelect = nullptr, *tbExit = nullptr;
    TClientDataSet BasicDataSet;
    bool Result = false;

private:
    void takeLine(int row);

    TStringExGrid* m_target;
    int m_billType;
    const TBillMasterRecord& m_master;
    bool m_automatic;
};

bool ShowMainPlanSelect(TStringExGrid* grid, int billId, int billType, const TBillMasterRecord& master, bool automatic);
