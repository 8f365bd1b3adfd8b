#pragma once
// One page (grid kind) of one repair order in a window of its own, read-only, and in list mode a
// car's repair orders (its repair history), each opened from its row.
#include "repair/queries/uBaseSimpleQueryForm_QX.h"

struct TBillMasterRecord;

class TfrmQueryBillSingle_QX : public TfrmBaseQueryForm_QX {
    Q_OBJECT
public:
    explicit TfrmQueryBillSingle_QX(QWidget* parent = nullptr);
    ~TfrmQueryBillSingle_QX() override;
    int PageBillID = 0, PageBillType = 0, PageKind = 0;
    bool ViewOnly = true;
    // The list rows of list mode; null in page mode.
    TClientDataSet* ListDataSet = nullptr;
    std::unique_ptr<TBillMasterRecord> PageMaster;

    void SetupPage();
    void MainGridDblClick();
};

// Editing a page (quote or check-in orders) saves through the order window; here a page is shown.
TfrmQueryBillSingle_QX* ShowRepairBillPage(int rightNo, int billId, int billType, int pageKind,
                                          const TBillMasterRecord& master, bool viewOnly);
TfrmQueryBillSingle_QX* ShowRepairBillList(int rightNo, int billType, TClientDataSet& dataSet);
// A car's repair orders; null after a message (none found, or only the current order).
TfrmQueryBillSingle_QX* ShowCarRepairHistory(int rightNo, int carId);
