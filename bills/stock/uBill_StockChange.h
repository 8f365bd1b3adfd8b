#pragma once
// TfrmBillStockChange: the window of the stock adjustment bills (gifts, losses and gains,
// transfers, off-book stock, material issue and return, consumables, consignment price changes,
// borrowing and lending, repair goods, batch changes, shop distribution, tool lending). One
// detail grid over the row records; the rows carry their cost from the server; the bill is
// checked, then posted or kept as a draft through the server.
#include "bills/framework/BaseBillForm.h"
#include "bills/stock/StockChangeBills.h"
#include "bills/stock/StockChangeTypes.h"
#include "core/lookup/BaseRecord.h"

#include <QtCore/QHash>
#include <QtCore/QVariantList>
#include <memory>
#include <vector>

class QEvent;
class QToolButton;
class TPrintTable;

namespace ycb::bills {
struct SellBuyHeader;
}

// Logical columns of the detail grid that this window names.
namespace stcol {
enum : int {
    Code = 1, Name = 2, Stock = 3, Pos = 4, Pos2 = 5, Barcode = 6, Standard = 7, Type = 8, Brand = 9,
    Area = 10, Unit = 11, ProduceDate = 12, Block = 13, Colour = 14, ColourSize = 15, AuxQty = 16,
    Qty = 17, Relation = 18, ReferQty = 19, Price = 20, Amount = 21, Retail = 35, CostPrice = 37,
    FigureLength = 39, FigureColor = 42, Custom1 = 43, Custom2 = 44, Memo = 45, StockQty = 48,
    VirtualQty = 49, LifeDays = 50, ValidDate = 51, Germ = 52, Inspect = 53, Sampling = 54,
    Issuing = 55, MinQty = 57, UnitRelations = 58, Serial = 59, Coupon = 60, CouponSum = 61
};
}

class TfrmBillStockChange : public TfrmBaseBillForm {
    Q_OBJECT
public:
    explicit TfrmBillStockChange(QWidget* parent = nullptr);
    ~TfrmBillStockChange() override;

    // Own fields.
    bool FKeepOpen = false;
    bool FBuildColumns = false;
    int FHeaderLayout = 0;
    ycb::TBaseArray FPicked;
    TBillChangedEvent FOnBillSaved;
    ycb::bills::StockChangeType TypeSetup;
    // "科目：金额" of each account line of a posted bill.
    QStringList AccountLines;

    // ---- header controls (Tag: 1 partner, 2 second warehouse, 3 warehouse, 4 handler,
    // 6 subject account, 7 department)
    QLabel *Label_Supplier = nullptr, *LabelClient = nullptr, *Label_Stock = nullptr, *Label_Person = nullptr,
           *Label_Branch = nullptr, *Label_Summary = nullptr, *Label_Memo = nullptr, *lbl_MemoOne = nullptr,
           *lbl_MemoTwo = nullptr, *Label_Stock2 = nullptr;
    TExEdit *Client_Edit = nullptr, *begin_stock_edit = nullptr, *stock_edit = nullptr, *person_edit = nullptr,
            *subject_edit = nullptr, *project_edit = nullptr, *base_edit = nullptr, *comment_edit = nullptr,
            *edt_MemoOne = nullptr, *edt_MemoTwo = nullptr, *edtCardOdd = nullptr;
    QToolButton* sbShowMemo = nullptr;
    QAction *tbAccount = nullptr, *tbMemo = nullptr, *mnOrderNo = nullptr;

    // ---- hooks of the base form
    void OpenBill(int billType, int billId, QChar state, QChar mode) override;
    void InitBill(int billType, int billId, QChar state) override;
    void SetBillReadOnly(bool readOnly) override;
    void GetNextHeaderEdit(QWidget* control, QWidget*& previous, int& kind, QWidget*& next) override;
    bool CheckBillBeforeSave(QChar saveKind) override;
    void RecalcBillRow(TStringExGrid* grid, ycb::bills::BillRows& rows, int col, bool keepInvoice) override;
    void FillRowFromWare(TStringExGrid* grid, int row, const ycb::TBaseRecord& ware) override;
    void FormCreate() override;

    void SetAbolishedLook(bool abolished);
    void FocusFirstEdit();

    // ---- header entry
    void edtBillDateEnter(QWidget* sender);
    void edtBillDateExit(QWidget* sender);
    // True when the key was consumed.
    bool edtBillDateKeyDown(QWidget* sender, int key);
    void edtBillDateDblClick(QWidget* sender);
    void sbShowMemoClick(bool fromUser = true);
    void tbAccountClick();
    // 备忘: a memo of the partner and the current goods; its partner, goods and text fill what the
    // bill still lacks.
    void tbMemoClick();

    // ---- grid entry
    void MainGridDblClick();
    void MainGridKeyDown(int& key, Qt::KeyboardModifiers shift);
    void MainGridSelectCell(int col, int row);
    void MainGridExit();
    void PickWares(QChar multi, QChar searchField, int searchColumn);
    void SelectRowBatch();
    void MoveToNextCell();
    void mnOrderNoClick();
    void GridPopupMenuPopup();
    void PickRowUnit();

    // ---- commands
    bool PrintPopupMenuBeforePrint();
    void PrintPopupMenuAfterPrint(bool succeeded);
    // The tables the print menu hands to the last run.
    std::vector<std::shared_ptr<TPrintTable>> PrintTables;

    // ---- saving: choice 0 post, 1 draft, 2 ask; true when the window may go on
    bool SaveBill(int choice);
    bool PostBill();
    bool SaveDraft();
    bool CheckNegativeStock();
    // 审核 (Tag 1) and 草稿 (Tag 2).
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

private:
    void buildControls();
    void buildCommands();
    void showImportItems();
    // A click on a header label opens the record behind its value; true when handled.
    bool labelClicked(QObject* watched, QEvent* event);
    void setupType();
    void loadStoredBill(int billId);
    void newBillDefaults();
    void readRows();
    bool sendLines(qint64 billId, bool post);
    bool refuse(const QString& text, bool beep, QWidget* focus = nullptr);
    QChar pickerKind(QWidget* edit) const;
    void applyHeaderPick(QWidget* edit, const ycb::TBaseRecord& rec);
    void focusNext(QWidget* next);
    quint16 headerPickFlags(QWidget* sender) const;
    void setRowsStock(const QString& stockId, const QString& stockName);
    QString rowWarehouse(int row) const;
    double serverCost(int row, const QString& stockId, double quantity);

    QHash<QWidget*, QString> m_enterText;
    bool m_closing = false;
};

// Opens a stock adjustment bill window (bill type, bill id, 'B' or 'D', action letter, the
// callback after a successful post). Null when the window closed itself.
TfrmBillStockChange* OpenStockChangeBill(int billType, int billId, QChar kind, QChar action,
                                         const TBillChangedEvent& onBillSaved = {});
// The last bill posted by a bill window of this program.
int& LastPostedBillID();
