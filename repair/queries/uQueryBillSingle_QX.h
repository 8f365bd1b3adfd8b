#pragma once
// One page (grid kind) of one repair order in a window of its own, editable while the order is a
// quote or checked in, and in list mode a car's repair orders (its repair history), each opened
// from its row.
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

    bool Modified = false;
    int EditCol = 0, EditRow = 0;
    QString EditText;
    QStringList DeletedIDs;
    QAction *tbSave, *tbClass, *tbConversion;

    void SetupPage();
    void LoadPage();
    void MainGridDblClick();
    // The remembered cell's edit taken in; then the selected cell is remembered.
    void MainGridSelectCell(int col, int row);
    void MainGridKeyDown(int& key);
    void mnDetailDelClick();
    // 保存: the page's lines and the order's header; true when the server took them.
    bool tbSaveClick();
    void tbClassClick();
    void tbConversionClick();

private:
    void takeEdit();
    void markRowNew(int row);
};

TfrmQueryBillSingle_QX* ShowRepairBillPage(int rightNo, int billId, int billType, int pageKind,
                                          const TBillMasterRecord& master, bool viewOnly);
TfrmQueryBillSingle_QX* ShowRepairBillList(int rightNo, int billType, TClientDataSet& dataSet);
// A car's repair orders; null after a message (none found, or only the current order).
TfrmQueryBillSingle_QX* ShowCarRepairHistory(int rightNo, int carId);
