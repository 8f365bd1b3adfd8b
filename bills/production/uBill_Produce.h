#pragma once
// TfrmBillProduce: the window of the bills that take goods out of stock and put other goods in
// within one document: the production assembly bill (135, materials out, products in) and the
// purchase and sales exchange bills (119, 120). Grid one holds the goods going out (returned
// by the customer in 120), grid two the goods coming in; the base form's grid serves as grid
// one and the base form's rows follow whichever grid is active.
#include "bills/framework/BaseBillForm.h"
#include "bills/framework/BillRowRecalc.h"
#include "bills/production/ProduceBills.h"
#include "core/lookup/BaseRecord.h"

#include <QtCore/QHash>
#include <QtCore/QVariantList>
#include <memory>
#include <vector>

class TPrintTable;

class QComboBox;
class QEvent;
class QSplitter;
class QToolButton;

// Logical columns of both grids that this window names.
namespace prdcol {
enum : int {
    Code = 1, Name = 2, Stock = 3, Pos = 4, Pos2 = 5, Barcode = 6, Standard = 7, Type = 8, Brand = 9,
    Area = 10, Unit = 11, ProduceDate = 12, Block = 13, Colour = 14, ColourSize = 15, AuxQty = 16,
    Qty = 17, Relation = 18, ReferQty = 19, Price = 20, Amount = 21, Discount = 22, DiscountPrice = 23,
    DiscountAmount = 24, Tax = 25, TaxAmount = 26, TaxPrice = 27, TaxSum = 28, Retail = 35, CostPrice = 37,
    FigureLength = 39, FigureColor = 42, Custom1 = 43, Custom2 = 44, Memo = 45, State = 47, StockQty = 48,
    VirtualQty = 49, LifeDays = 50, ValidDate = 51, Germ = 52, Inspect = 53, Sampling = 54, Issuing = 55,
    MinQty = 57, UnitRelations = 58, Serial = 59, Coupon = 60, CouponSum = 61
};
}

class TfrmBillProduce : public TfrmBaseBillForm {
    Q_OBJECT
public:
    explicit TfrmBillProduce(QWidget* parent = nullptr);
    ~TfrmBillProduce() override;

    bool FKeepOpen = false;
    bool FBuildColumns = false;
    QWidget* FLastControl = nullptr;
    double FTotal1 = 0, FTotal2 = 0;
    ycb::TBaseArray FPicked;
    TBillChangedEvent FOnBillSaved;
    QStringList AccountLines; // "科目：金额" of a posted bill
    QString PayAccountID;

    // ---- the two grids; grid one is the base form's grid
    TStringExGrid *MainGrid1 = nullptr, *MainGrid2 = nullptr;
    QSplitter* Splitter1 = nullptr;
    // Grid 1 or 2 becomes the one the base form's grid and rows stand for.
    void ActivateGrid(int gridNo);
    int ActiveGrid() const { return m_active; }
    TStringExGrid* GridOf(int gridNo) const { return gridNo == 2 ? MainGrid2 : MainGrid1; }
    int GridNoOf(const TStringExGrid* grid) const { return grid == MainGrid2 ? 2 : 1; }
    ycb::bills::BillRows& RowsOf(int gridNo);
    // Cells of a grid by logical column, whichever grid is active.
    QString GridCell(int gridNo, int col, int row) const;
    void SetGridCell(int gridNo, int col, int row, const QString& text);
    bool GridRowUsed(int gridNo, int row);
    // The cells of a row by logical column for the number chain, and back.
    ycb::bills::BillRowCells RowCells(TStringExGrid* grid, int row) const;
    static void StoreRowCells(TStringExGrid* grid, int row, const ycb::bills::BillRowCells& cells);

    // ---- header
    QLabel *Client_Label = nullptr, *Label_In_Stock = nullptr, *Label_Out_Stock = nullptr, *Label_Person = nullptr,
           *Label_Branch = nullptr, *Label_Summary = nullptr, *Label_Memo = nullptr, *lbl_MemoOne = nullptr,
           *lbl_MemoTwo = nullptr, *lblChangeType = nullptr, *lblChangeSumTo = nullptr, *lblMarginTotal = nullptr,
           *LabelPayeeName = nullptr, *lbl_DefDiscount = nullptr, *lbl_DefTaxRate = nullptr, *Label_PayAccount = nullptr,
           *Label_PayTotal = nullptr, *lblPreferential = nullptr, *PanelSubject = nullptr;
    TExEdit *Client_Edit = nullptr, *stock_edit = nullptr, *end_stock_edit = nullptr, *person_edit = nullptr,
            *MarginAcc_edit = nullptr, *project_edit = nullptr, *account_edit = nullptr, *Payee_edit = nullptr,
            *base_edit = nullptr, *comment_edit = nullptr, *edt_MemoOne = nullptr, *edt_MemoTwo = nullptr,
            *edt_DefDiscount = nullptr, *edt_DefTaxRate = nullptr, *money_edit = nullptr, *Preferential_Edit = nullptr,
            *edtCardOdd = nullptr;
    QLabel *edtChangeSumTo = nullptr, *edtMarginTotal = nullptr;
    QComboBox* cbxChangeType = nullptr;
    QFrame* pnlClientBottom = nullptr;
    QToolButton *sbMultiPay = nullptr, *sbShowMemo = nullptr;
    // Grid modes 1 合并数量模式, 2 尺码多列模式, 3 颜色多列模式, 4 颜色尺码明细模式 (the Tag).
    QToolButton *sbStandardGrid = nullptr, *sbMoreSizeGrid = nullptr, *sbMoreColorGrid = nullptr, *sbColorSzieGrid = nullptr;
    void sbStandardGridClick(int tag);
    // Colour (grid mode 4) and colour/size cells: the goods' only colour or size, else the picker
    // (search field '0' and the direct choice from a double-click, '2' with the typed text on
    // Enter); several picks fill copies of the row downward, unless only the first is wanted.
    void PickColourSize(int gridNo, int col, QChar searchField, const QString& text, bool firstOnly = false);
    QAction *tbAccount = nullptr, *tbAutoAssign = nullptr, *tbStuffAllot = nullptr, *tbQuantityCol = nullptr,
            *tbCheckQty = nullptr, *tbMemo = nullptr, *mnOrderNo = nullptr;

    // ---- hooks of the base form
    void OpenBill(int billType, int billId, QChar state, QChar mode) override;
    void InitBill(int billType, int billId, QChar state) override;
    void SetBillReadOnly(bool readOnly) override;
    void GetNextHeaderEdit(QWidget* control, QWidget*& previous, int& kind, QWidget*& next) override;
    void SumBillTotals(TStringExGrid* grid, ycb::bills::BillRows& rows) override;
    bool CheckBillBeforeSave(QChar saveKind) override;
    void RecalcBillRow(TStringExGrid* grid, ycb::bills::BillRows& rows, int col, bool keepInvoice) override;
    void FillRowFromWare(TStringExGrid* grid, int row, const ycb::TBaseRecord& ware) override;
    void FormCreate() override;

    void SetAbolishedLook(bool red);
    void FocusFirstEdit();
    // Printing: with option 46 (post) or 48 (draft) the bill is saved first, and the print gets
    // the partner's receivables "应收应付" and the shop's data "门店信息" of the saved bill; a
    // print after such a save leaves a new empty bill.
    bool PrintPopupMenuBeforePrint();
    void PrintPopupMenuAfterPrint(bool succeeded);
    double GetExchangeLimit();

    // ---- header entry
    void edtBillDateEnter(QWidget* sender);
    void edtBillDateExit(QWidget* sender);
    bool edtBillDateKeyDown(QWidget* sender, int key); // true when consumed
    void edtBillDateDblClick(QWidget* sender);
    void sbShowMemoClick(bool fromUser = true);
    void Label_PayAccountDblClick();
    void Preferential_EditExit();

    // ---- grid entry (the grid is the sender's)
    void MainGridDblClick(int gridNo);
    void MainGridKeyDown(int gridNo, int& key, Qt::KeyboardModifiers shift);
    void MainGridSelectCell(int gridNo, int col, int row);
    void MainGridExit(int gridNo);
    void PickWares(int gridNo, QChar multi, QChar searchField, int searchColumn);
    void SelectRowBatch(int gridNo);
    void mnOrderNoClick();
    void PickRowUnit(int gridNo); // 单位 with double units (option 29)

    // ---- commands
    void tbAutoAssignClick();  // 自动合计
    void tbStuffAllotClick();  // 原料分配
    void sbMultiPayClick();
    void tbAccountClick();
    void tbQuantityColClick(); // 库存数量 of both grids
    void tbMemoClick();
    void nMenuWareInfoClick() override;
    // 库存检查: the stock of the lines of the grid in use.
    void tbCheckQtyClick();
    // The preset price of the current row into its price cell (price column, mode 'E', right 413).
    void PickPresetPrice(int gridNo);
    // A header label opens the record behind its value; true when handled.
    bool HeaderLabelClick(QObject* label);

    // ---- saving: choice 0 post, 1 draft, 2 ask; true when the window may go on
    bool SaveBill(int choice);
    bool PostBill();
    bool SaveDraft();
    bool CheckOutgoingStock();
    void tbDraftClick(int tag);
    void tbSaveClick() override { tbDraftClick(1); }
    void tbDraftClick() override { tbDraftClick(2); }
    void Timer1Timer();

    // The records the next save sends, for the window and its tests.
    QVariantList BuildMaster(bool post);
    QList<QVariantList> BuildLines(qint64 billId, bool post);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void HeaderEditEnter(QWidget* edit) override { edtBillDateEnter(edit); }
    void HeaderEditExit(QWidget* edit) override { edtBillDateExit(edit); }
    void HeaderEditDblClick(QWidget* edit) override { edtBillDateDblClick(edit); }
    bool HeaderEditKeyDown(QWidget* edit, int key, Qt::KeyboardModifiers) override { return edtBillDateKeyDown(edit, key); }
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildControls();
    void buildGrid2();
    void wireGrid(int gridNo);
    void setupType();
    void loadStoredBill(int billId);
    void newBillDefaults();
    void readRows(int gridNo);
    bool sendLines(qint64 billId, bool post);
    void applyGridCaptions(int gridNo);
    std::vector<std::shared_ptr<TPrintTable>> m_printTables;
    void applyColourSizePick(int row, int col, const ycb::TBaseRecord& pick);
    // The merged row's colour x size quantities in their dialog (view only in mode 'I'); the
    // quantity becomes their total. Not handled outside the colour/size profiles' merged mode.
    enum class ColourSizeQty { NotHere, Cancelled, Confirmed };
    ColourSizeQty inputRowColourSizes(int gridNo);
    // The barcode cells after a grid-mode switch: the colour/size barcode of each row in the
    // detail mode, the goods' own barcode in the others.
    void fillRowBarcodes();
    // A stored bill's colour/size quantities into the rows of both grids; a bill stored in
    // another grid mode is read as merged rows and shown in the window's mode.
    void loadColourSizeRows(int billId, int storedMode);
    bool refuse(const QString& text, bool beep, QWidget* focus = nullptr);
    bool checkGridRows(int gridNo);
    QChar pickerKind(QWidget* edit) const;
    void applyHeaderPick(QWidget* edit, const ycb::TBaseRecord& rec);
    void afterHeaderPick(QWidget* edit);
    void partnerSalesman();
    void focusNext(QWidget* next);
    void setGridRowsStock(int gridNo, const QString& stockId, const QString& stockName);
    QString gridStock(int gridNo) const;
    void moveToNextCell(int gridNo);
    void pickRowStock(int gridNo, QChar searchField, const QString& search, const QString& stockId, quint16 flags);
    void showBalances(const ycb::TBaseRecord& rec);
    void applyWholeDiscount(double discount);
    void refreshPayAmount();
    bool isPayRowHidden() const;

    QHash<QWidget*, QString> m_enterText;
    ycb::bills::BillRows m_parkedRows; // the rows of the grid that is not active
    int m_active = 1;
    struct GridCursor {
        int row = 0, col = 0;
        QString text;
    };
    GridCursor m_cursor[3];
    bool m_closing = false;
};

// Opens a production or exchange bill window (bill type, bill id, 'B' or 'D', action letter,
// the callback after a successful post). Null when the window closed itself.
TfrmBillProduce* OpenProduceBill(int billType, int billId, QChar state, QChar action,
                                 const TBillChangedEvent& onBillSaved = {});
