#pragma once
// TfrmQueryCommBuyAndSals: the source-bill picker. One window class serves both steps: the bill
// step ("选择单据列表") lists the bills of a source kind and returns the chosen ones with their
// header values; the line step ("选择商品列表") lists their still-open goods lines and writes
// the ticked ones into the caller's hand-over grid.
#include "forms/BaseEditForm.h"

class QAction;
class QComboBox;
class QLabel;
class QToolBar;
class TExEdit;
class TStringExGrid;

// What the caller passes in and gets back; the out values are written only when the picker was
// confirmed (the bill numbers, bill IDs and source type are emptied in any case).
struct TSourceBillPick {
    int rightNumber = 405;
    int mode = 1;      // 1 bills then lines, 2 bills only
    int askPeriod = 0; // 1 asks "请输入统计时间段" first
    QString kind;      // the source kind, upper-cased on entry
    QString companyId;
    TStringExGrid* handOver = nullptr; // receives the lines in mode 1
    // In: the calling bill's values (the first one given filters); out: the chosen bill's.
    QString clientId, personId, stockId;
    QString billNumbers, clientName, payeeId, payeeName, freightId, freightName, personName, stockName,
        branchId, branchName, additionalNote, summary, memo, couponNumber;
    double couponTotal = 0;
    int shopState = 0;
    QString billIds;
    int sourceBillType = 0;
    int gridMode = 1; // 1 merged, 2 size columns, 3 colour columns, 4 colour-and-size rows
};

class TfrmQueryCommBuyAndSals : public TfrmBaseEditForm {
    Q_OBJECT
public:
    explicit TfrmQueryCommBuyAndSals(QWidget* parent = nullptr);
    ~TfrmQueryCommBuyAndSals() override;

    QString Mode; // "SELECT_BILL" or "SELECT_WARE"
    int RightNumber = 405;
    int BillsOnly = 0; // 2: the bill step returns without the line step
    QString SourceKind, CompanyID;
    QString ClientFilter, PersonFilter, StockFilter;
    QString DateFrom, DateTo;
    TStringExGrid* HandOverGrid = nullptr;
    QString BillIDs; // the bills of the line step; the chosen ones of the bill step
    int ShowAllLines = 0;
    bool Confirmed = false;
    TSourceBillPick Chosen; // the header values of the bill step's choice

    QToolBar* ToolBar = nullptr;
    QAction *tbDate = nullptr, *tbSelect = nullptr, *tbOpen = nullptr, *tbAll = nullptr, *tbDel = nullptr,
            *tbExit = nullptr;
    QLabel* lblWareName = nullptr;
    TExEdit* edtWareName = nullptr;
    QLabel* lblOverFilter = nullptr;
    QComboBox* cbxOverFilter = nullptr; // "未完成单据", "所有的单据"
    TStringExGrid* MainGrid = nullptr;  // with its link grid

    void SetupBillColumns();
    void SetupLineColumns();
    // Bill step: the bills of the kind, with goods of that name when one is given.
    void LoadSourceBills(const QString& wareName = QString());
    // Line step: the lines of BillIDs.
    void LoadSourceLines();
    // 选择 of the bill step.
    void tbSelectClick();
    void tbDateClick();
    // Line step: tick or untick a row with goods; 全选, 全清, 确定.
    void ToggleTick(int row);
    void tbAllClick();
    void tbDelClick();
    void tbOpenClick();
    void tbExitClick();
    void UpdateToolbar();
    int ListedRows() const { return m_rows; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // Every way out (confirm, Esc, 退出, the close button) keeps the window's place.
    void done(int result) override;
    void showEvent(QShowEvent* event) override;

private:
    bool orderKind() const;
    bool prescriptions() const; // the pharmacy profiles list the prescription of a quotation
    int m_rows = 0;
};

// The bill step (and, in mode 1, the line step); true when the user confirmed.
bool SelectSourceBills(TSourceBillPick& pick);
// The line step alone: fills the hand-over grid when true.
bool SelectSourceWares(int rightNumber, const QString& billIds, const QString& kind, TStringExGrid& handOver,
                       int showAll, const QString& companyId);

// The source kinds the picker serves ("JHX" ... "SMFW").
bool IsSourceBillKind(const QString& kind);
