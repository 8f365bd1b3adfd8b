#pragma once
// TfrmBillInitStockWareBill (库存商品期初数量录入): the opening stock of many goods of one
// warehouse (and position) entered in a grid like the lines of a bill, each line written by
// itself. Weighted-average goods take their figures in the opening value dialog, batch-costed
// goods their opening batches in the batch list. The bill frame only holds the grid: no number,
// draft or posting.
#include "bills/framework/BaseBillForm.h"

#include <functional>

class QLabel;
class TExEdit;

class TfrmBillInitStockWareBill : public TfrmBaseBillForm {
    Q_OBJECT
public:
    explicit TfrmBillInitStockWareBill(QWidget* parent = nullptr);
    ~TfrmBillInitStockWareBill() override;

    enum Col : int { cRowNo = 0, cCode, cName, cArea, cCosting, cQuantity, cReferQty, cAmount, cCount };
    // The hidden twin grid: goods ID, costing method, serial text.
    enum Link : int { lGoods = 0, lCosting = 1, lSerials = 3 };

    QLabel *lblStock = nullptr, *Label1 = nullptr;
    TExEdit *edtStock = nullptr, *edtPosition = nullptr;
    QAction *tbWarehouse = nullptr, *tbBatch = nullptr, *tbAutoAssign = nullptr;

    QChar Mode = QLatin1Char('P');
    QString CompanyID, WarehouseID, PositionID;
    bool Saved = true;
    std::function<void()> OnClosed;

    // Asks the warehouse; false when cancelled.
    bool PickWarehouse();
    // The goods picker for the current row (Enter with the typed text, or a double click).
    void PickGoods(int row, int col, const QString& text);
    void ReloadRow(int row);
    // Enter or a double click in the quantity, reference quantity or amount.
    void EnterValues(int row, int col);
    // 批次 on the current row.
    void tbBatchClick();
    // Every line in order; the first refusal stops and fails.
    bool SaveAll();
    void tbSaveClick() override;
    void tbWarehouseClick();
    void tbAutoAssignClick();

    QString LinkCell(int col, int row) const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void setupGrid();
    void gridKey(int& key);
    // The text a code or name cell had when it was entered: leaving it puts the text back.
    void rememberCell(int row, int col, const QString& text);
    int m_textRow = 0, m_textCol = 0;
    QString m_cellText;
    bool m_duplicate = false;
    int m_lastPickRow = 0;
    bool m_closing = false;
};

// Opens the window for the company after the warehouse choice (mode 'P'); `onClosed` runs when
// it closes. Null when the warehouse choice was cancelled.
TfrmBillInitStockWareBill* OpenOpeningStockEntry(QChar mode, const QString& companyId, std::function<void()> onClosed);
