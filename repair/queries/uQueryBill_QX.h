#pragma once
// The repair-order query (工单查询, and 保险单查询 for insurance orders): the posted orders that
// match the filter, and for the order chosen its repair items, issued parts and charges by payer
// account, or the charges totalled over every listed order.
#include "repair/queries/uBaseSimpleQueryForm_QX.h"
#include "repair/queries/uFnostrum_QX.h"

#include <functional>
#include <memory>

class QLabel;
class QRadioButton;
struct TBillMasterRecord;

class TfrmQueryBill_QX : public TfrmBaseQueryForm_QX {
    Q_OBJECT
public:
    explicit TfrmQueryBill_QX(QWidget* parent = nullptr);
    ~TfrmQueryBill_QX() override;

    int QueryBillType = 251;
    TFilterRecord_QX Filter;
    int CurrentBillID = 0, CurrentBillType = 0;
    std::unique_ptr<TBillMasterRecord> CurrentMaster, TotalsMaster;
    int LastRow = 0;

    TStringExGrid *RepairGrid, *PartGrid, *PayGrid;
    // The grid that last had the focus; find, filter, set-up and export act on it when it is the
    // items or the parts grid, else on the list.
    TStringExGrid* ActiveGrid = nullptr;
    TStringExGrid* ToolGrid() const;
    QRadioButton *rbThisBill, *rbTotals;
    QLabel *lblHint, *lblInvoiceKinde, *lblInvoiceNo, *lblBillCount;

    void SetupQueryWindow();
    bool QueryRepairBills(bool ask);
    void FillOrderList();
    void ClearOrderDetails();
    void LoadOrderDetails(int recNo);
    void ShowFeeBreakdown();
    void FillFeeGrid(const TBillMasterRecord& master);
    void UpdateOrderButtons(int row);
    void RefreshAfterChange();
    void MainGridSelectCell(int row);
    void OpenCurrentOrder();
    void ShowPage(int pageKind);
    void tbLogClick();
    void tbAnalyseClick();
    void mnDetailBuyClick();
    // 上传电子档: the selected orders not yet uploaded go to the car-repair record platform; the
    // number accepted.
    int tbUploadWWWClick();
    // 设置为未传: the selected uploaded orders are marked as not uploaded.
    void tbSetNoUploadClick();
    QAction *tbUploadWWW, *tbSetNoUpload;
};

TfrmQueryBill_QX* ShowRepairBillQuery(int rightNo, int billType);
// The upload timer's round: every order in the mobile-app cloud not yet on the car-repair record
// platform is uploaded there, without messages.
void UploadPendingRepairRecords(TClientDataSet& dataSet);

// What the order query opens of other areas once they are built: the sales and purchase analysis
// of a kind, and a car's record. Without them their items stay disabled.
using TSellAndBuyAnalyseOpener = std::function<void(int rightNo, QChar kind, const QString& focusId)>;
void SetSellAndBuyAnalyseOpener(TSellAndBuyAnalyseOpener opener);
bool OpenSellAndBuyAnalyse_QX(int rightNo, QChar kind, const QString& focusId);
