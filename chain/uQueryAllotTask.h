#pragma once
// TfrmQueryAllotTask (数据传送任务): the bills of a date range with their transfer state; the
// chosen bills are allowed or forbidden to go to their shop, and a bill whose partner,
// warehouse, handler or goods were made at this site is never allowed.
#include "forms/BaseQueryForm.h"

#include <QtCore/QStringList>

#include <functional>

class QComboBox;
class QLabel;

class TfrmQueryAllotTask : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmQueryAllotTask(QWidget* parent = nullptr);

    QComboBox *cmbBillType, *CmbTaskState;
    QLabel* lab_dw;
    QString ClientID, FromDate, ToDate, ShopID;
    QStringList BillTypeCodes; // parallel to cmbBillType's items

    void SetupQueryGrid() override;
    bool LoadData() override;
    void ApplyGridFilter() override;
    bool ShowQueryData() override;
    void RefreshMessage() override;

    bool OpenAllotTaskList();
    void FillAllotBillTypes();
    void LockAllotTaskButtons();
    void UpdateAllotTaskButtons(int row);
    // The reason the row's bill may not go (the last check that hit), empty when it may; only a
    // shop's workstation (franchise or store deployment) refuses anything.
    QString CheckSelfBuiltRecords(int row);
    void tbAddClick();
    void tbClearClick();
    void tbBillModeClick();
    QString Link(int col, int row) const;
    // Each row marked in the grid's selection with a bill type and ID.
    void ForChosenBills(const std::function<void(int row, int billType, int billId)>& each);
};

// False (and the window closed) when the conditions were refused.
bool ShowAllotTask(int rightNo, const QString& parentClass);
