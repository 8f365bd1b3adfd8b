#pragma once
// TfrmBillServiceCall: the on-site service bill (type 179). One visit at a client's site booked
// against the client's sales bills that still give free service: the header, the money taken
// (money grid), the sales lines served (sales-line grid), the materials issued (the base form's
// goods grid) and the four service texts. It opens, loads and saves itself; the server keeps
// the sales bills' service counters when the bill is posted.
#include "bills/framework/BaseBillForm.h"
#include "core/lookup/BaseRecord.h"

#include <QtCore/QHash>
#include <QtCore/QVariantList>

class QCheckBox;
class QEvent;
class QPlainTextEdit;

inline constexpr int kServiceCallBillType = 179;

// Logical columns of the material grid that this window names.
namespace svcol {
enum : int {
    Code = 1, Name = 2, Stock = 3, Pos = 4, Barcode = 6, Standard = 7, Type = 8, Brand = 9, Area = 10,
    Unit = 11, ProduceDate = 12, Block = 13, Colour = 15, AuxQty = 16, Qty = 17, Relation = 18, Price = 20, Amount = 21, Discount = 22,
    DiscPrice = 23, DiscAmount = 24, TaxRate = 25, Tax = 26, TaxPrice = 27, TaxAmount = 28, Retail = 35,
    Memo = 45, Gift = 47, StockQty = 48, VirtualQty = 49, LifeDays = 50, ValidDate = 51, Germ = 52, Inspect = 53,
    BaseQty = 57, UnitRelation = 58, Serial = 59, Last = 61
};
// Money grid and sales-line grid columns.
enum : int { MoneyCode = 1, MoneyName = 2, MoneyAmount = 3, MoneyMemo = 4, MoneyCols = 5 };
enum : int {
    SaleNumber = 1, SaleCode = 2, SaleName = 3, SaleQty = 7, SaleAmount = 8, SaleFree = 9, SaleDone = 10, SaleLeft = 11,
    SaleCharged = 12, SaleTotal = 13, SaleChecked = 14, SaleCols = 15
};
} // namespace svcol

class TfrmBillServiceCall : public TfrmBaseBillForm {
    Q_OBJECT
public:
    explicit TfrmBillServiceCall(QWidget* parent = nullptr);
    ~TfrmBillServiceCall() override;

    // 1 new bill, 2 a stored draft, 3 a posted bill (read-only).
    int Mode = 1;
    bool IsDraft = false;
    QString BranchID;
    ycb::TBaseArray FPicked;
    TBillChangedEvent FOnBillSaved;

    // ---- controls
    TExEdit *tx_Client = nullptr, *tx_Person = nullptr, *tx_Branch = nullptr, *tx_Brief = nullptr, *stock_edit = nullptr,
            *tx_PayStandard = nullptr, *tx_CustomerIdea = nullptr, *tx_Memo = nullptr;
    QLabel* LblPayStandard = nullptr;
    QLabel* edit_Print_Auditing = nullptr;
    QCheckBox* Ck_AllBill = nullptr;
    QPlainTextEdit *tx_requir = nullptr, *tx_Method = nullptr;
    TStringExGrid* MoneyGrid = nullptr;    // the money lines
    TStringExGrid* SaleBillGrid = nullptr; // the client's sales lines
    TStringExGrid* MainGrid2 = nullptr;    // the material lines: the base form's goods grid
    QAction *tbMemo = nullptr, *tbQuantityCol = nullptr, *mnOrderNo = nullptr;

    // ---- opening, loading, browsing
    void SetupServiceForm();
    void SetupServiceGrids();
    void InitServiceBill();
    void NewServiceBill();
    bool LoadServiceBill(int billId);
    void BrowseServiceBills(int direction, int draft);
    void SetServiceBillEditable(int how);
    void LoadClientSalesBills();
    void OpenServiceBillByNumber();

    // ---- header entry
    void HeaderPick(TExEdit* edit, bool fromEnter);
    void HeaderLeave(TExEdit* edit);
    void Ck_AllBillClick();
    void tbMemoClick();

    // ---- grids
    void SaleBillGridSetEditText(int row, const QString& value);
    void MoneyGridPick(int row, QChar searchMode, const QString& text);
    void MoneyGridLeaveCell(int col, int row, const QString& before);
    void MainGrid2KeyDown(int& key, Qt::KeyboardModifiers shift = Qt::NoModifier);
    void MainGrid2LeaveCell(int col, int row);
    // From Ctrl+Insert the picker begins with a new goods record.
    void PickMaterialWares(int searchColumn, QChar searchMode, bool fromCtrlInsert = false);
    void PickMaterialBatch(int row);
    // Double-click or cell button of the material grid.
    void MainGrid2ButtonClick();
    // The cursor after a pick: the position when the row lacks one, else the quantity.
    void NextMaterialCell();
    void PickMaterialUnit(int row);
    // 'K' warehouse (column 3), 'O' position (4), 'L' colour (15); the search text with mode '2'.
    void PickMaterialPlace(QChar kind, int row, QChar searchMode = QLatin1Char('0'), const QString& text = QString());
    // The colour x size quantities of a row in the colour/size profiles; false when not entered.
    bool EnterMaterialColorSizes(int row, int mode);
    void tbQuantityColClick();
    void mnOrderNoClick();
    // 删除当前行: a money row goes and the rows below move up; a material row is emptied.
    void DeleteCurrentRow();
    TStringExGrid* m_lastGrid = nullptr;
    void RecalcBillRow(TStringExGrid* grid, ycb::bills::BillRows& rows, int col, bool keepInvoice) override;
    void FillRowFromWare(TStringExGrid* grid, int row, const ycb::TBaseRecord& ware) override;

    // ---- saving: 1 draft, 2 post
    bool SaveServiceBill(int kind);
    bool CheckServiceBillHeader();
    bool PostServiceCallBill();
    bool SaveServiceCallDraft();
    void tbSaveClick() override;
    void tbDraftClick() override;
    // The records the next save sends, for the window and its tests.
    double MoneyTotal(bool* hasMoney = nullptr) const;
    QVariantList BuildServiceMaster(bool post) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    bool writeServiceBill(int billId, bool post, const QString& failText);
    bool sendServiceLines(int billId, bool post);
    void rollback(int billId);
    // False when the server refuses the operator the bill's lines.
    bool loadMaterialLines(int billId);
    bool saveMaterialExtras(int billId, const QList<QVariantList>& lines, qsizetype firstMaterial);
    QString companyLike() const;

    QHash<QWidget*, QString> m_enterText;
    QString m_clientName, m_personName, m_branchName, m_stockName;
    QString m_moneyCellText;
    int m_moneyRow = 0, m_moneyCol = 0;
    bool m_inMoneyLeave = false;
    bool m_closing = false;
};

// Opens the service bill window: bill 0 a new bill, else the stored draft or posted bill.
TfrmBillServiceCall* OpenServiceCallBill(int billType, int billId, const TBillChangedEvent& onChange = {});
// Registers the window with the bill opener and the record lists with the main menu.
void InstallServiceCallBills();
