#pragma once
// TfrmQueryStockCheckedBill (库存商品盘点单): one employee's count of one warehouse, entered
// against the book stock, kept on the server as the employee's stored counted rows and turned
// into loss and gain drafts. Mode 0 counts; mode 1 is the read-only profit and loss view.
//
// The hidden GridTemp is the backing table: row k of the visible grid always shows its row k,
// and handlers address the backing row by the visible row number. WareJobGrid holds the stored
// rows while a whole-stock list is merged with them.
#include "forms/BaseQueryForm.h"

#include <utility>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class TStringExGrid;

namespace chk {

// Columns of the backing table (GridTemp, WareJobGrid).
enum BackCol : int {
    bRow = 0, bWare = 1, bStock = 2, bPrice = 3, bRetail = 4, bBook = 5, bBookMixed = 6, bReferBook = 7, bAmount = 8,
    bCounted = 9, bCountedMixed = 10, bReferCounted = 11, bCode = 12, bName = 13, bBarcode = 14, bStandard = 15,
    bModel = 16, bOrigin = 17, bUnit = 18, bBatch = 19, bStoredId = 20, bCosting = 21, bStoredDate = 22, bBook2 = 23,
    bReferBook2 = 24, bBatchCode = 25, bProduceDate = 26, bExpiry = 27, bSerial = 28, bSerialText = 29,
    bSerialLoaded = 30, bPairs = 31, bPairCount = 32, bPosition = 33, bPositionName = 34, bProfile = 35,
};

// Columns of the visible grid.
enum ViewCol : int {
    vRow = 0, vCode = 1, vName = 2, vBarcode = 3, vBook = 4, vBookMixed = 5, vReferBook = 6, vPrice = 7, vAmount = 8,
    vCounted = 9, vCountedMixed = 10, vReferCounted = 11, vDiff = 12, vDiffMixed = 13, vReferDiff = 14,
    vDiffAmount = 15, vRetail = 16, vBatch = 17, vBatchCode = 18, vProduceDate = 19, vExpiry = 20, vStandard = 21,
    vModel = 22, vOrigin = 23, vUnit = 24, vPositionName = 25, vProfile = 26,
};

// Twin (link grid) columns: the goods and its four units.
enum TwinCol : int { tWare = 1, tUnitName0 = 9, tTwinCount = 19 };

} // namespace chk

class TfrmQueryStockCheckedBill : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmQueryStockCheckedBill(QWidget* parent = nullptr);

    QLabel* lblStock;
    QLabel* lblCheckDate;
    QLabel* Label_Position;
    QLabel* lblPosition;
    QLabel* lblPersonCaption;
    QLabel* lblPerson;
    QComboBox* cbxStockNumber;
    QCheckBox* cbxShowSecquantity;
    TStringExGrid* GridTemp;
    TStringExGrid* WareJobGrid;
    QAction* tbAdd;
    QAction* tbDel;
    QAction* tbSerialNo;
    QAction* tbAll;
    QAction* tbClear;
    QAction* tbNoCheck;
    QAction* tbCheck;
    QAction* tbDraft;
    QAction* tbConversion;
    QAction* tbDate;
    QAction* tbSave;

    bool ViewMode = false;
    QString StockID, StockName, PersonID, PersonName, PositionID, PositionName;
    QString CheckDate;
    bool PendingSave = true;
    bool ReplaceOnSave = true;
    bool WholeStockShown = false;
    int DraftRowLimit = 50;
    int DraftsCreated = 0;

    int BackColCount() const;
    int ViewColCount() const;
    int ProfileColCount() const;

    // The sheet.
    void ReloadCheckSheet(const QString& personId, const QString& stockId, const QString& positionId);
    bool LoadCheckRows(TStringExGrid* grid, const QString& personId, const QString& stockId, const QString& positionId);
    void RefreshSheetView();
    void RecalcCheckRow(int row);
    QString FormatCheckUnitQty(TStringExGrid* grid, int row, const QString& qtyText) const;
    bool SaveCheckSheet();
    // (not found, row) over rows 1 .. last; keys of 0 are not compared.
    std::pair<bool, int> FindCheckRow(TStringExGrid* grid, const int (&cols)[5], const QString (&values)[5]) const;
    bool IsFilledRow(int row) const;
    void SetupSheet();
    void ApplyPositionLabel();
    void LeaveCell(int col, int row);
    void EnterCell(int col, int row);
    void ActivateCell(int col, int row);
    void tbDelClick();
    void tbClearClick();
    void tbSaveClick();
    void tbDateClick();
    void cbxStockNumberChange();
    void RefreshMessage() override;

    // Goods lists and serials.
    bool AddCheckWareByPick();
    void tbEditClick();
    bool AddCheckWare(const QString& batchCode, const QString& stockId, const QString& wareId, const QString& positionId,
                      int targetRow, int batch, const QString& produceDate);
    int FindWareBatchRow(const QString& wareId, int batch) const;
    bool IsWareClass(const QString& wareId) const;
    void tbAllClick();
    void tbCheckClick();
    void tbNoCheckClick();
    void tbConversionClick();
    bool LoadWholeStockList();
    void LoadUncountedList();
    bool CorrectToCheckDate(int row, const QString& batchText, bool reformatBook, bool recomputePrice);
    std::pair<bool, QString> LoadSavedSerials(const QString& storedRowId) const;
    std::pair<bool, QString> LoadStockSerials(const QString& wareId, const QString& stockId, const QString& checkDate,
                                              int batch) const;
    void tbSerialNoClick();

    // Loss and gain drafts.
    void tbDraftClick();
    bool GenerateCheckDrafts(int billType);
    bool CreateCheckDraft();
    bool AddCheckDraftRow(int row, double quantity, double referQuantity, double referRatio, const QString& pairs);
    static std::pair<int, QString> PickSerialsByStatus(const QString& serialText, int billType);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool listLineSkipped(double bookQuantity) const;
    bool loadStockList(int kind);
    void writeTwin(TStringExGrid* grid, int row, TClientDataSet& ds) const;
    void writeProfile(TStringExGrid* grid, int row, TClientDataSet& ds) const;
    void setEditorMode(bool counted);

    bool m_costMasked = false; // right 529 missing: price and amounts show "..."

    // One draft run.
    int m_runType = 0;
    int m_rowCounter = 0;
    qint64 m_draftId = 0;
    QString m_draftDate;
    int m_detailValue = 0;
};

// Opens the options dialog and then the sheet (right 424; mode 0 counting, 1 the profit and
// loss view); the focus goods of the report menus is kept as the filter value.
TfrmQueryStockCheckedBill* ShowStockCheckSheet(int rightNo, int viewMode, const QString& focusId);
